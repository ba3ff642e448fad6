/*
 * Claims label map volume nodes in the subject hierarchy and has the "Volumes" plug-in show and
 * hide them. Showing goes to the label layer, while the state is read back from the volumes
 * collected over all layers, so no visibility is stored here. The plug-in's own action is a
 * checkable outline toggle whose real state lives in the slice nodes: it is read from the first
 * one when the menu is prepared and written to all of them when toggled.
 */
#include "qTarnelSubjectHierarchyLabelMapsPlugin.h"

#include "qTarnelSubjectHierarchyVolumesPlugin.h"

#include <qTarnelSubjectHierarchyDefaultPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>

#include <QAction>
#include <QDebug>

namespace
{
// The cast gives null when the plug-in of that name is of another class, and each caller has its
// own answer for that case.
qTarnelSubjectHierarchyVolumesPlugin* volumesPlugin()
{
  return qobject_cast<qTarnelSubjectHierarchyVolumesPlugin*>(
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Volumes"));
}
} // namespace

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyLabelMapsPluginPrivate : public QObject
{
  Q_DECLARE_PUBLIC(qTarnelSubjectHierarchyLabelMapsPlugin);

protected:
  // Back pointer for Q_Q; the plug-in owns this object, not the reverse.
  qTarnelSubjectHierarchyLabelMapsPlugin* const q_ptr;

public:
  explicit qTarnelSubjectHierarchyLabelMapsPluginPrivate(qTarnelSubjectHierarchyLabelMapsPlugin& object)
    : q_ptr(&object)
  {
  }
  /// Creates the outline action.
  void init();

  QIcon LabelMapIcon = QIcon(":Icons/Labelmap.png");
  // A single action serves all label map items, since the outline flag belongs to the slice nodes
  // and not to a volume. The plug-in is its parent and deletes it.
  QAction* ToggleOutlineVisibilityAction = nullptr;
};

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyLabelMapsPluginPrivate::init()
{
  Q_Q(qTarnelSubjectHierarchyLabelMapsPlugin);
  this->ToggleOutlineVisibilityAction =
    new QAction(qTarnelSubjectHierarchyLabelMapsPlugin::tr("2D outline visibility"), q);
  this->ToggleOutlineVisibilityAction->setCheckable(true);
  // The initial state is set before the connection is made, so building the action cannot write to
  // the slice nodes.
  this->ToggleOutlineVisibilityAction->setChecked(false);
  // toggled(bool) hands the new state straight to the slot, but it is also emitted when code
  // changes the check mark, which showVisibilityContextMenuActionsForItem() has to suppress.
  QObject::connect(this->ToggleOutlineVisibilityAction, SIGNAL(toggled(bool)), q,
    SLOT(toggle2DOutlineVisibility(bool)));
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyLabelMapsPlugin::qTarnelSubjectHierarchyLabelMapsPlugin(QObject* parent)
  : Superclass("LabelMaps", "Label map volume", parent)
  , d_ptr(new qTarnelSubjectHierarchyLabelMapsPluginPrivate(*this))
{
  Q_D(qTarnelSubjectHierarchyLabelMapsPlugin);
  // Above the Volumes plug-in, which adds every scalar volume.
  this->setNullNodeMessage(": Input node is nullptr!");
  // The icon comes from the private object, so d_ptr must exist before this call; the initialiser
  // list sees to that.
  this->addNodeClass("vtkKSDLLabelMapVolumeNode", d->LabelMapIcon, 0.7);
  this->setVisibilityIconsOf("Volumes");
  d->init();
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyLabelMapsPlugin::~qTarnelSubjectHierarchyLabelMapsPlugin() = default;

//-----------------------------------------------------------------------------
QString qTarnelSubjectHierarchyLabelMapsPlugin::tooltip(vtkIdType itemID) const
{
  qTarnelSubjectHierarchyVolumesPlugin* volumes = volumesPlugin();
  return volumes ? volumes->tooltip(itemID) : QString();
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyLabelMapsPlugin::setDisplayVisibility(vtkIdType itemID, int visible)
{
  // A null result ends the call with nothing changed. Q_FUNC_INFO passes the name of the calling
  // method to the helper.
  vtkKSDLSubjectHierarchyNode* shNode = hierarchyOfItem(itemID, Q_FUNC_INFO);
  if (!shNode)
  {
    return;
  }
  // The cast gives null both for an item without a data node and for a node of another class;
  // either way the default plug-in takes over.
  vtkKSDLLabelMapVolumeNode* labels = vtkKSDLLabelMapVolumeNode::SafeDownCast(shNode->GetItemDataNode(itemID));
  if (!labels)
  {
    qTarnelSubjectHierarchyPluginHandler::instance()->defaultPlugin()->setDisplayVisibility(itemID, visible);
    return;
  }
  // Any non-zero value counts as a request to show.
  if (visible)
  {
    this->showLabelMapInAllViews(labels);
    return;
  }
  qTarnelSubjectHierarchyVolumesPlugin* volumes = volumesPlugin();
  if (!volumes)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access Volumes subject hierarchy plugin";
    return;
  }
  volumes->hideVolumeFromAllViews(labels);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyLabelMapsPlugin::showLabelMapInAllViews(vtkKSDLLabelMapVolumeNode* node)
{
  qTarnelSubjectHierarchyVolumesPlugin* volumes = volumesPlugin();
  if (!volumes)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access Volumes subject hierarchy plugin";
    return;
  }
  // Naming the layer here makes every show request made through this plug-in's visibility methods
  // end up in the label layer.
  volumes->showVolumeInAllViews(node, qTarnelSubjectHierarchyVolumesPlugin::LabelLayer);
}

//-----------------------------------------------------------------------------
int qTarnelSubjectHierarchyLabelMapsPlugin::getDisplayVisibility(vtkIdType itemID) const
{
  vtkKSDLSubjectHierarchyNode* shNode = hierarchyOfItem(itemID, Q_FUNC_INFO);
  if (!shNode)
  {
    return -1;
  }
  qTarnelSubjectHierarchyVolumesPlugin* volumes = volumesPlugin();
  if (!volumes)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access Volumes subject hierarchy plugin";
    return -1;
  }
  // An item without a label map node has no state to report, so it gives -1 rather than 0.
  if (!vtkKSDLLabelMapVolumeNode::SafeDownCast(shNode->GetItemDataNode(itemID)))
  {
    return -1;
  }
  QSet<vtkIdType> shown;
  // The set is filled with item IDs. All layers are searched, so a label map placed outside the
  // label layer still counts as shown: with 5 and 8 collected, item 8 gives 1 and item 6 gives 0.
  volumes->collectShownVolumes(shown, qTarnelSubjectHierarchyVolumesPlugin::AllLayers);
  return shown.contains(itemID) ? 1 : 0;
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyLabelMapsPlugin::visibilityContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyLabelMapsPlugin);
  return QList<QAction*>() << d->ToggleOutlineVisibilityAction;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyLabelMapsPlugin::showVisibilityContextMenuActionsForItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyLabelMapsPlugin);
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID || this->canOwnSubjectHierarchyItem(itemID) == 0.0)
  {
    return;
  }
  vtkKSDLScene* scene = qTarnelSubjectHierarchyPluginHandler::instance()->ksdlScene();
  // The first slice node stands for all of them, as toggle2DOutlineVisibility() gives each the
  // same value. Without a scene or a slice node the action appears unchecked.
  vtkKSDLSliceNode* sliceNode =
    scene ? vtkKSDLSliceNode::SafeDownCast(scene->GetNthNodeByClass(0, "vtkKSDLSliceNode")) : nullptr;
  const bool outline = sliceNode && sliceNode->GetUseLabelOutline();
  // Unblocked, setChecked() would emit toggled() on a change, and merely preparing the menu would
  // copy the first slice node's flag to all the others. The previous blocking state is kept and
  // put back afterwards.
  const bool blocked = d->ToggleOutlineVisibilityAction->blockSignals(true);
  d->ToggleOutlineVisibilityAction->setChecked(outline);
  d->ToggleOutlineVisibilityAction->blockSignals(blocked);
  d->ToggleOutlineVisibilityAction->setVisible(true);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyLabelMapsPlugin::toggle2DOutlineVisibility(bool checked)
{
  vtkKSDLScene* scene = qTarnelSubjectHierarchyPluginHandler::instance()->ksdlScene();
  if (!scene)
  {
    return;
  }
  const int count = scene->GetNumberOfNodesByClass("vtkKSDLSliceNode");
  for (int i = 0; i < count; ++i)
  {
    // The index counts within the class, not over the whole scene, which is why the loop runs to
    // the number of slice nodes.
    if (vtkKSDLSliceNode* sliceNode = vtkKSDLSliceNode::SafeDownCast(scene->GetNthNodeByClass(i, "vtkKSDLSliceNode")))
    {
      sliceNode->SetUseLabelOutline(checked ? 1 : 0);
    }
  }
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyLabelMapsPlugin::showItemInView(vtkIdType itemID, vtkKSDLAbstractViewNode* viewNode,
  vtkIdList* allItemsToShow)
{
  qTarnelSubjectHierarchyVolumesPlugin* volumes = volumesPlugin();
  if (!volumes)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access Volumes subject hierarchy plugin";
    return false;
  }
  // The item is passed on unchecked, and the answer is the "Volumes" plug-in's own.
  return volumes->showItemInView(itemID, viewNode, allItemsToShow);
}
