/*
 * Wraps one segment editor widget in a module panel and keeps it bound to the scene's parameter
 * node. A new scene, the end of a close, import or restore, and entering the panel all lead to
 * onSceneChanged(), which finds or makes that node, binds it if it differs from the current one
 * and, while the panel is entered, fills in a missing segmentation and source volume. The editor
 * exists from setup() on; before that the scene is just recorded and the other entry points return
 * early. Nodes are borrowed from the scene, while Qt parenting owns the editor.
 */
#include "qTarnelSegmentEditorModuleWidget.h"

#include <qKSDLSegmentEditorWidget.h>

#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentEditorNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLSliceCompositeNode.h>

#include <vtkCollection.h>
#include <vtkSmartPointer.h>

#include <QDebug>
#include <QVBoxLayout>

namespace
{
/// Tag of the scene's segment editor parameter node.
const char* const ParameterNodeTag = "SegmentEditor";

/// The volume to segment when none is chosen: the background of the red
/// slice view, else the scene's first volume that is not a label map.
vtkKSDLScalarVolumeNode* defaultSourceVolume(vtkKSDLScene* scene)
{
  // Take() adopts the reference that comes with the collection instead of adding another, so the
  // collection is released on each return path. The volume returned is a borrowed pointer that the
  // scene keeps alive.
  vtkSmartPointer<vtkCollection> composites =
    vtkSmartPointer<vtkCollection>::Take(scene->GetNodesByClass("vtkKSDLSliceCompositeNode"));
  for (int i = 0; i < composites->GetNumberOfItems(); ++i)
  {
    vtkKSDLSliceCompositeNode* composite = vtkKSDLSliceCompositeNode::SafeDownCast(composites->GetItemAsObject(i));
    const char* layoutName = composite ? composite->GetLayoutName() : nullptr;
    // The name is tested for null before std::string is built from it, as constructing a string
    // from a null pointer is undefined.
    if (!layoutName || std::string(layoutName) != "Red" || !composite->GetBackgroundVolumeID())
    {
      continue;
    }
    vtkKSDLScalarVolumeNode* volume =
      vtkKSDLScalarVolumeNode::SafeDownCast(scene->GetNodeByID(composite->GetBackgroundVolumeID()));
    // A background that is a label map, or whose ID no longer resolves to a volume, does not end
    // the search. With a label map in the red view and a scene holding that label map and a scan,
    // the loop falls through and the second search returns the scan.
    if (volume && !vtkKSDLLabelMapVolumeNode::SafeDownCast(volume))
    {
      return volume;
    }
  }
  vtkSmartPointer<vtkCollection> volumes =
    vtkSmartPointer<vtkCollection>::Take(scene->GetNodesByClass("vtkKSDLScalarVolumeNode"));
  for (int i = 0; i < volumes->GetNumberOfItems(); ++i)
  {
    vtkKSDLScalarVolumeNode* volume = vtkKSDLScalarVolumeNode::SafeDownCast(volumes->GetItemAsObject(i));
    if (volume && !vtkKSDLLabelMapVolumeNode::SafeDownCast(volume))
    {
      return volume;
    }
  }
  // Null tells chooseDefaultNodes() that there is nothing to segment, so it neither makes a
  // segmentation nor sets a source volume.
  return nullptr;
}
} // namespace

//-----------------------------------------------------------------------------
class qTarnelSegmentEditorModuleWidgetPrivate
{
public:
  // Null until setup() creates it as a child of the panel; Qt deletes it with the panel, so this
  // class must not.
  qKSDLSegmentEditorWidget* Editor = nullptr;

  /// The scene's parameter node, made and added when the scene has none.
  vtkKSDLSegmentEditorNode* parameterNode(vtkKSDLScene* scene) const;
  /// Chooses a segmentation and a source volume when the editor has none.
  void chooseDefaultNodes(vtkKSDLScene* scene);
};

//-----------------------------------------------------------------------------
vtkKSDLSegmentEditorNode* qTarnelSegmentEditorModuleWidgetPrivate::parameterNode(vtkKSDLScene* scene) const
{
  if (!scene)
  {
    return nullptr;
  }
  vtkKSDLSegmentEditorNode* node =
    vtkKSDLSegmentEditorNode::SafeDownCast(scene->GetSingletonNode(ParameterNodeTag, "vtkKSDLSegmentEditorNode"));
  if (node)
  {
    return node;
  }
  // No parameter node may be added while the scene is being closed or
  // loaded: the end of the batch binds the editor again.
  if (scene->IsClosing() || scene->IsImporting() || scene->IsRestoring())
  {
    return nullptr;
  }
  vtkSmartPointer<vtkKSDLSegmentEditorNode> created = vtkSmartPointer<vtkKSDLSegmentEditorNode>::New();
  // The tag is set before the node is added, so that the next lookup by tag finds this node
  // instead of making a second one.
  created->SetSingletonTag(ParameterNodeTag);
  created->SetName("SegmentEditor");
  // The caller gets the node that AddNode() reports, not the local one, whose smart pointer lets
  // go on return; from then on the scene holds the reference.
  return vtkKSDLSegmentEditorNode::SafeDownCast(scene->AddNode(created));
}

//-----------------------------------------------------------------------------
void qTarnelSegmentEditorModuleWidgetPrivate::chooseDefaultNodes(vtkKSDLScene* scene)
{
  // The choices are made through the editor, so without a bound parameter node, as can happen in
  // the middle of a load, nothing is picked or created.
  if (!scene || !this->Editor || !this->Editor->ksdlSegmentEditorNode())
  {
    return;
  }
  if (!this->Editor->segmentationNode())
  {
    vtkKSDLSegmentationNode* segmentation =
      vtkKSDLSegmentationNode::SafeDownCast(scene->GetFirstNodeByClass("vtkKSDLSegmentationNode"));
    // A segmentation is made only when there is something to segment.
    if (!segmentation && defaultSourceVolume(scene))
    {
      segmentation =
        vtkKSDLSegmentationNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Segmentation"));
      if (segmentation)
      {
        // Just a segmentation made here gets default display nodes; one found in the scene keeps
        // the display it has.
        segmentation->CreateDefaultDisplayNodes();
      }
    }
    if (!segmentation)
    {
      return;
    }
    this->Editor->setSegmentationNode(segmentation);
  }
  // A volume already chosen is left alone, even if the red view now shows another one.
  if (!this->Editor->sourceVolumeNode())
  {
    if (vtkKSDLScalarVolumeNode* volume = defaultSourceVolume(scene))
    {
      this->Editor->setSourceVolumeNode(volume);
    }
  }
}

//-----------------------------------------------------------------------------
qTarnelSegmentEditorModuleWidget::qTarnelSegmentEditorModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSegmentEditorModuleWidgetPrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelSegmentEditorModuleWidget::~qTarnelSegmentEditorModuleWidget() = default;

//-----------------------------------------------------------------------------
void qTarnelSegmentEditorModuleWidget::setup()
{
  Q_D(qTarnelSegmentEditorModuleWidget);
  this->Superclass::setup();
  // A repeated call would otherwise put a second layout and a second editor on the panel.
  if (d->Editor)
  {
    return;
  }
  QVBoxLayout* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  d->Editor = new qKSDLSegmentEditorWidget(this);
  d->Editor->setObjectName("SegmentEditorWidget");
  layout->addWidget(d->Editor);
  QObject::connect(this, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), d->Editor, SLOT(setKSDLScene(vtkKSDLScene*)));
  // The connection covers later scene changes alone, so a scene set before setup() has to be
  // handed over here. The parameter node is not bound yet; onSceneChanged() does that, at the
  // latest on enter().
  d->Editor->setKSDLScene(this->ksdlScene());
}

//-----------------------------------------------------------------------------
qKSDLSegmentEditorWidget* qTarnelSegmentEditorModuleWidget::editor() const
{
  Q_D(const qTarnelSegmentEditorModuleWidget);
  return d->Editor;
}

//-----------------------------------------------------------------------------
vtkKSDLSegmentEditorNode* qTarnelSegmentEditorModuleWidget::parameterNode() const
{
  Q_D(const qTarnelSegmentEditorModuleWidget);
  return d->Editor ? d->Editor->ksdlSegmentEditorNode() : nullptr;
}

//-----------------------------------------------------------------------------
void qTarnelSegmentEditorModuleWidget::setKSDLScene(vtkKSDLScene* scene)
{
  // Read before the superclass call replaces it, because qvtkReconnect() needs the old scene to
  // move the observations from it to the new one.
  vtkKSDLScene* previous = this->ksdlScene();
  this->Superclass::setKSDLScene(scene);
  if (previous != scene)
  {
    for (unsigned long event : { (unsigned long)vtkKSDLScene::EndCloseEvent,
           (unsigned long)vtkKSDLScene::EndImportEvent, (unsigned long)vtkKSDLScene::EndRestoreEvent })
    {
      this->qvtkReconnect(previous, scene, event, this, SLOT(onSceneChanged()));
    }
  }
  // Runs even when the scene is the same, where the observations are left as they are and just the
  // binding is checked again.
  this->onSceneChanged();
}

//-----------------------------------------------------------------------------
void qTarnelSegmentEditorModuleWidget::onSceneChanged()
{
  Q_D(qTarnelSegmentEditorModuleWidget);
  if (!d->Editor)
  {
    return;
  }
  vtkKSDLSegmentEditorNode* node = d->parameterNode(this->ksdlScene());
  // Node may be null, for no scene or during a batch without a parameter node, and then the editor
  // is unbound until a later call. Comparing first avoids binding the same node again.
  if (d->Editor->ksdlSegmentEditorNode() != node)
  {
    d->Editor->setKSDLSegmentEditorNode(node);
  }
  // A hidden panel must not choose for the user: loading a scene with one volume while another
  // module is shown adds no segmentation to it.
  if (this->isEntered())
  {
    d->chooseDefaultNodes(this->ksdlScene());
  }
}

//-----------------------------------------------------------------------------
void qTarnelSegmentEditorModuleWidget::enter()
{
  Q_D(qTarnelSegmentEditorModuleWidget);
  this->Superclass::enter();
  if (!d->Editor)
  {
    return;
  }
  // Comes after the superclass call because the default choice in onSceneChanged() depends on
  // isEntered(). It also does the first binding when the scene was set before the editor existed.
  this->onSceneChanged();
  d->Editor->installKeyboardShortcuts();
  d->Editor->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelSegmentEditorModuleWidget::exit()
{
  Q_D(qTarnelSegmentEditorModuleWidget);
  if (d->Editor)
  {
    d->Editor->setActiveEffect(nullptr);
    d->Editor->uninstallKeyboardShortcuts();
    d->Editor->removeViewObservations();
  }
  this->Superclass::exit();
}

//-----------------------------------------------------------------------------
bool qTarnelSegmentEditorModuleWidget::setEditedNode(vtkKSDLNode* node, QString role, QString context)
{
  Q_D(qTarnelSegmentEditorModuleWidget);
  if (!d->Editor)
  {
    return false;
  }
  if (vtkKSDLSegmentEditorNode* editorNode = vtkKSDLSegmentEditorNode::SafeDownCast(node))
  {
    d->Editor->setKSDLSegmentEditorNode(editorNode);
    return true;
  }
  if (vtkKSDLSegmentationNode::SafeDownCast(node))
  {
    // The segmentation is set through the bound parameter node, so a missing one is looked up or
    // made first.
    if (!d->Editor->ksdlSegmentEditorNode())
    {
      this->onSceneChanged();
    }
    d->Editor->setSegmentationNode(node);
    // The segment is selected after its segmentation is set, since the ID names a segment within
    // it. An empty context leaves the selection to the editor.
    if (role == "SegmentID" && !context.isEmpty())
    {
      d->Editor->setCurrentSegmentID(context);
    }
    // Read back from the editor, so true means that it really holds this node now.
    return d->Editor->segmentationNode() == node;
  }
  return false;
}

//-----------------------------------------------------------------------------
double qTarnelSegmentEditorModuleWidget::nodeEditable(vtkKSDLNode* node)
{
  if (vtkKSDLSegmentEditorNode::SafeDownCast(node))
  {
    return 0.9;
  }
  if (vtkKSDLSegmentationNode::SafeDownCast(node))
  {
    return 0.4;
  }
  // A null node fails both casts and ends up here too, just as setEditedNode() answers false for
  // it.
  return 0.0;
}
