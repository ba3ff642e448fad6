/*
 * Connects a panel of display controls to scene display nodes, in both directions. One node is
 * shown, and its values fill the controls in updateWidgetFromKSDL(), which runs when another node
 * is set, when that node changes and when a scene batch ends. Edits take the other way: a
 * control's signal calls a setter, and most setters write to the display nodes of the selected
 * subject hierarchy items, not just to the shown node. Lighting and material values pass through a
 * private vtkProperty, whose change event copies them to the selected nodes. A flag raised during
 * a refresh stops nested refreshes and keeps the half-filled vtkProperty from being written back.
 */
#include "qKSDLModelDisplayNodeWidget.h"
#include "ui_qKSDLModelDisplayNodeWidget.h"

#include <qKSDLColorTableComboBox.h>
#include <qKSDLDisplayNodeViewComboBox.h>
#include <qKSDLScalarsDisplayWidget.h>

#include <qTarnelSubjectHierarchyFolderPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <ctkCollapsibleGroupBox.h>
#include <ctkColorPickerButton.h>
#include <ctkDoubleSpinBox.h>
#include <ctkSliderWidget.h>
#include <ctkVTKSurfaceMaterialPropertyWidget.h>

#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyNode.h>

#include <vtkCommand.h>
#include <vtkProperty.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
QColor opaqueColor(const double rgb[3])
{
  return QColor::fromRgbF(std::min(1.0, std::max(0.0, rgb[0])), std::min(1.0, std::max(0.0, rgb[1])),
    std::min(1.0, std::max(0.0, rgb[2])));
}
} // namespace

//-----------------------------------------------------------------------------
class qKSDLModelDisplayNodeWidgetPrivate : public Ui_qKSDLModelDisplayNodeWidget
{
  Q_DECLARE_PUBLIC(qKSDLModelDisplayNodeWidget);

public:
  // Stores the back pointer and creates the property, but touches no control. init() must follow
  // once the public object holds its d_ptr, since the slots it connects reach this object through
  // that pointer.
  explicit qKSDLModelDisplayNodeWidgetPrivate(qKSDLModelDisplayNodeWidget& object)
    : q_ptr(&object)
  {
    this->Property = vtkSmartPointer<vtkProperty>::New();
  }

  // Builds the controls and makes the connections. It is called once, from the public constructor;
  // a second call would connect each signal twice.
  void init();

  /// For each current item: its data node when that is a display node (a
  /// folder's display node), else the first display node of a displayable
  /// data node.
  QList<vtkKSDLDisplayNode*> displayNodesFromSelection() const;
  /// For each current item that is a model with a model display node, that
  /// display node.
  QList<vtkKSDLModelDisplayNode*> modelDisplayNodesFromSelection() const;
  // Gives null when the widget has no scene, so callers have to check the result.
  vtkKSDLSubjectHierarchyNode* subjectHierarchyNode() const;

  qKSDLModelDisplayNodeWidget* q_ptr;
  // True while updateWidgetFromKSDL() fills the controls. It is tested there and in
  // updateDisplayNodesFromProperty(); the other setters don't test it, so they still write to the
  // nodes during a refresh unless the control's signals are blocked.
  bool IsUpdatingWidgetFromKSDL = false;
  // The same node as KSDLDisplayNode when that is a model display node, else null.
  // setKSDLDisplayNode() sets both, and they must change together. Being weak, the pointers don't
  // keep the node alive and turn null when it is deleted.
  vtkWeakPointer<vtkKSDLModelDisplayNode> KSDLModelDisplayNode;
  vtkWeakPointer<vtkKSDLDisplayNode> KSDLDisplayNode;
  // Working copy of the lighting and material values, owned here and shared with
  // MaterialPropertyWidget. It isn't the property of a rendered actor; its values reach the nodes
  // by way of its ModifiedEvent.
  vtkSmartPointer<vtkProperty> Property;
  // The items that edits are written to. The first one decides which display node is shown.
  QList<vtkIdType> CurrentSubjectHierarchyItemIDs;
};

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidgetPrivate::init()
{
  Q_Q(qKSDLModelDisplayNodeWidget);
  // The controls have to exist before the connections below, and values set while the form is
  // built then call no slot.
  this->setupUi(q);
  this->MaterialPropertyWidget->setProperty(this->Property);
  // Single route from the property to the nodes: changes made in MaterialPropertyWidget and those
  // made by setLighting() and setInterpolation() both arrive through this event.
  q->qvtkConnect(this->Property, vtkCommand::ModifiedEvent, q, SLOT(updateDisplayNodesFromProperty()));

  QObject::connect(this->VisibilityCheckBox, SIGNAL(toggled(bool)), q, SLOT(setVisibility(bool)));
  QObject::connect(this->ClippingCheckBox, SIGNAL(toggled(bool)), q, SLOT(setClipping(bool)));
  QObject::connect(this->ConfigureClippingPushButton, SIGNAL(clicked()), q,
    SIGNAL(clippingConfigurationButtonClicked()));
  QObject::connect(this->SliceIntersectionVisibilityCheckBox, SIGNAL(toggled(bool)), q,
    SLOT(setSliceIntersectionVisible(bool)));
  QObject::connect(this->SliceIntersectionThicknessSpinBox, SIGNAL(valueChanged(int)), q,
    SLOT(setSliceIntersectionThickness(int)));
  QObject::connect(this->SliceIntersectionOpacitySlider, SIGNAL(valueChanged(double)), q,
    SLOT(setSliceIntersectionOpacity(double)));
  // The index is passed on as the mode itself, so the order of the combo box entries must match
  // the slice display mode values of vtkKSDLModelDisplayNode.
  QObject::connect(this->SliceDisplayModeComboBox, SIGNAL(currentIndexChanged(int)), q, SLOT(setSliceDisplayMode(int)));
  QObject::connect(this->DistanceToColorNodeComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), q,
    SLOT(setDistanceToColorNode(vtkKSDLNode*)));
  QObject::connect(this->RepresentationComboBox, SIGNAL(currentIndexChanged(int)), q, SLOT(setRepresentation(int)));
  QObject::connect(this->PointSizeSliderWidget, SIGNAL(valueChanged(double)), q, SLOT(setPointSize(double)));
  QObject::connect(this->LineWidthSliderWidget, SIGNAL(valueChanged(double)), q, SLOT(setLineWidth(double)));
  QObject::connect(this->ShowFacesComboBox, SIGNAL(currentIndexChanged(int)), q, SLOT(setShowFaces(int)));
  QObject::connect(this->ColorPickerButton, SIGNAL(colorChanged(QColor)), q, SLOT(setColor(QColor)));
  QObject::connect(this->BackfaceHueOffsetSpinBox, SIGNAL(valueChanged(double)), q, SLOT(setBackfaceHueOffset(double)));
  QObject::connect(this->BackfaceSaturationOffsetSpinBox, SIGNAL(valueChanged(double)), q,
    SLOT(setBackfaceSaturationOffset(double)));
  QObject::connect(this->BackfaceBrightnessOffsetSpinBox, SIGNAL(valueChanged(double)), q,
    SLOT(setBackfaceBrightnessOffset(double)));
  QObject::connect(this->OpacitySliderWidget, SIGNAL(valueChanged(double)), q, SLOT(setOpacity(double)));
  QObject::connect(this->EdgeColorPickerButton, SIGNAL(colorChanged(QColor)), q, SLOT(setEdgeColor(QColor)));
  QObject::connect(this->LightingCheckBox, SIGNAL(toggled(bool)), q, SLOT(setLighting(bool)));
  QObject::connect(this->InterpolationComboBox, SIGNAL(currentIndexChanged(int)), q, SLOT(setInterpolation(int)));

  // The range mode and change signals of the scalars widget are passed on as this widget's own, so
  // that users of the panel need not know about the inner widget.
  QObject::connect(this->ScalarsDisplayWidget,
    SIGNAL(scalarRangeModeValueChanged(vtkKSDLDisplayNode::ScalarRangeFlagType)), q,
    SIGNAL(scalarRangeModeValueChanged(vtkKSDLDisplayNode::ScalarRangeFlagType)));
  QObject::connect(this->ScalarsDisplayWidget, SIGNAL(displayNodeChanged()), q, SIGNAL(displayNodeChanged()));
  // These two child widgets follow the scene by signal. DistanceToColorNodeComboBox isn't
  // connected here; it gets its scene in updateWidgetFromKSDL(), where its signals can be blocked.
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ScalarsDisplayWidget,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->DisplayNodeViewComboBox,
    SLOT(setKSDLScene(vtkKSDLScene*)));

  // Hidden unless a caller asks for it with setClippingConfigurationButtonVisible().
  this->ConfigureClippingPushButton->setVisible(false);
}

//-----------------------------------------------------------------------------
vtkKSDLSubjectHierarchyNode* qKSDLModelDisplayNodeWidgetPrivate::subjectHierarchyNode() const
{
  Q_Q(const qKSDLModelDisplayNodeWidget);
  vtkKSDLScene* scene = q->ksdlScene();
  return scene ? vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene) : nullptr;
}

//-----------------------------------------------------------------------------
QList<vtkKSDLDisplayNode*> qKSDLModelDisplayNodeWidgetPrivate::displayNodesFromSelection() const
{
  QList<vtkKSDLDisplayNode*> nodes;
  vtkKSDLSubjectHierarchyNode* shNode = this->subjectHierarchyNode();
  // Without a scene or hierarchy node the list is empty, and the setters that loop over it then do
  // nothing.
  if (!shNode)
  {
    return nodes;
  }
  for (vtkIdType itemID : this->CurrentSubjectHierarchyItemIDs)
  {
    vtkKSDLNode* dataNode = shNode->GetItemDataNode(itemID);
    // SafeDownCast gives null for a null pointer too, so an item without a data node fails both
    // casts and is skipped.
    if (vtkKSDLDisplayNode* displayNode = vtkKSDLDisplayNode::SafeDownCast(dataNode))
    {
      nodes << displayNode;
    }
    else if (vtkKSDLDisplayableNode* displayable = vtkKSDLDisplayableNode::SafeDownCast(dataNode))
    {
      if (vtkKSDLDisplayNode* displayNode = displayable->GetDisplayNode())
      {
        nodes << displayNode;
      }
    }
  }
  return nodes;
}

//-----------------------------------------------------------------------------
QList<vtkKSDLModelDisplayNode*> qKSDLModelDisplayNodeWidgetPrivate::modelDisplayNodesFromSelection() const
{
  QList<vtkKSDLModelDisplayNode*> nodes;
  vtkKSDLSubjectHierarchyNode* shNode = this->subjectHierarchyNode();
  if (!shNode)
  {
    return nodes;
  }
  for (vtkIdType itemID : this->CurrentSubjectHierarchyItemIDs)
  {
    // Stricter than displayNodesFromSelection(): the item's data node must be a model. A folder's
    // display node is therefore left out, even though it can be the node shown.
    vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(shNode->GetItemDataNode(itemID));
    if (vtkKSDLModelDisplayNode* displayNode =
          model ? vtkKSDLModelDisplayNode::SafeDownCast(model->GetDisplayNode()) : nullptr)
    {
      nodes << displayNode;
    }
  }
  return nodes;
}

//-----------------------------------------------------------------------------
qKSDLModelDisplayNodeWidget::qKSDLModelDisplayNodeWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLModelDisplayNodeWidgetPrivate(*this))
{
  Q_D(qKSDLModelDisplayNodeWidget);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLModelDisplayNodeWidget::~qKSDLModelDisplayNodeWidget() = default;

//-----------------------------------------------------------------------------
vtkKSDLModelDisplayNode* qKSDLModelDisplayNodeWidget::ksdlModelDisplayNode() const
{
  Q_D(const qKSDLModelDisplayNodeWidget);
  // Null when nothing is shown and also when the shown node is of another display type;
  // ksdlDisplayNode() tells the two cases apart.
  return d->KSDLModelDisplayNode;
}

//-----------------------------------------------------------------------------
vtkKSDLDisplayNode* qKSDLModelDisplayNodeWidget::ksdlDisplayNode() const
{
  Q_D(const qKSDLModelDisplayNodeWidget);
  return d->KSDLDisplayNode;
}

//-----------------------------------------------------------------------------
vtkIdType qKSDLModelDisplayNodeWidget::currentSubjectHierarchyItemID() const
{
  Q_D(const qKSDLModelDisplayNodeWidget);
  return d->CurrentSubjectHierarchyItemIDs.isEmpty() ? vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID
                                                     : d->CurrentSubjectHierarchyItemIDs.first();
}

//-----------------------------------------------------------------------------
QList<vtkIdType> qKSDLModelDisplayNodeWidget::currentSubjectHierarchyItemIDs() const
{
  Q_D(const qKSDLModelDisplayNodeWidget);
  return d->CurrentSubjectHierarchyItemIDs;
}

//-----------------------------------------------------------------------------
bool qKSDLModelDisplayNodeWidget::visibility() const
{
  Q_D(const qKSDLModelDisplayNodeWidget);
  // This getter and the four like it below read the control and not the node, so they give the
  // last loaded or entered state even when no node is shown.
  return d->VisibilityCheckBox->isChecked();
}

//-----------------------------------------------------------------------------
bool qKSDLModelDisplayNodeWidget::clipping() const
{
  Q_D(const qKSDLModelDisplayNodeWidget);
  return d->ClippingCheckBox->isChecked();
}

//-----------------------------------------------------------------------------
bool qKSDLModelDisplayNodeWidget::sliceIntersectionVisible() const
{
  Q_D(const qKSDLModelDisplayNodeWidget);
  return d->SliceIntersectionVisibilityCheckBox->isChecked();
}

//-----------------------------------------------------------------------------
int qKSDLModelDisplayNodeWidget::sliceIntersectionThickness() const
{
  Q_D(const qKSDLModelDisplayNodeWidget);
  return d->SliceIntersectionThicknessSpinBox->value();
}

//-----------------------------------------------------------------------------
double qKSDLModelDisplayNodeWidget::sliceIntersectionOpacity() const
{
  Q_D(const qKSDLModelDisplayNodeWidget);
  return d->SliceIntersectionOpacitySlider->value();
}

//-----------------------------------------------------------------------------
bool qKSDLModelDisplayNodeWidget::clippingConfigurationButtonVisible() const
{
  Q_D(const qKSDLModelDisplayNodeWidget);
  // Not isVisible(): the button counts as shown while the widget is hidden.
  return !d->ConfigureClippingPushButton->isHidden();
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::setClippingConfigurationButtonVisible(bool visible)
{
  Q_D(qKSDLModelDisplayNodeWidget);
  d->ConfigureClippingPushButton->setVisible(visible);
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::setKSDLScene(vtkKSDLScene* newScene)
{
  // The old scene must be read before the superclass call replaces it, because the reconnections
  // need it to drop their observers.
  vtkKSDLScene* oldScene = this->ksdlScene();
  if (oldScene == newScene)
  {
    return;
  }
  // Brings the controls up to date once a batch of scene changes is over.
  this->qvtkReconnect(oldScene, newScene, vtkKSDLScene::EndBatchProcessEvent, this, SLOT(updateWidgetFromKSDL()));
  this->qvtkReconnect(oldScene, newScene, vtkKSDLScene::NodeRemovedEvent, this,
    SLOT(onNodeRemoved(vtkObject*, vtkObject*)));
  this->Superclass::setKSDLScene(newScene);
  if (newScene)
  {
    this->updateWidgetFromKSDL();
  }
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::onNodeRemoved(vtkObject* scene, vtkObject* node)
{
  Q_D(qKSDLModelDisplayNodeWidget);
  Q_UNUSED(scene);
  // Removals of other nodes are ignored. The check for null matters: with no node shown, a null
  // argument would otherwise compare equal. The weak pointer doesn't cover this case, since a node
  // taken out of the scene can live on while something else holds it.
  if (node && node == d->KSDLDisplayNode.GetPointer())
  {
    this->setKSDLDisplayNode(nullptr);
  }
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::setKSDLModelDisplayNode(vtkKSDLModelDisplayNode* node)
{
  this->setKSDLDisplayNode(node);
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::setKSDLModelDisplayNode(vtkKSDLNode* node)
{
  // Overload for signals that carry a general node. A node of another type becomes null here,
  // which clears and disables the panel.
  this->setKSDLDisplayNode(vtkKSDLModelDisplayNode::SafeDownCast(node));
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::setKSDLDisplayNode(vtkKSDLDisplayNode* displayNode)
{
  Q_D(qKSDLModelDisplayNodeWidget);
  if (d->KSDLDisplayNode == displayNode)
  {
    return;
  }
  // Must come before the assignment, while the field still names the node whose observer is to be
  // dropped. From here on a change to the new node, from this panel or elsewhere, triggers a
  // refresh.
  this->qvtkReconnect(d->KSDLDisplayNode, displayNode, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  d->KSDLDisplayNode = displayNode;
  d->KSDLModelDisplayNode = vtkKSDLModelDisplayNode::SafeDownCast(displayNode);
  // The scalars widget gets the node before the refresh, as the refresh ends by asking that widget
  // to update itself.
  d->ScalarsDisplayWidget->setKSDLDisplayNode(displayNode);
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::setCurrentSubjectHierarchyItemID(vtkIdType currentItemID)
{
  Q_D(qKSDLModelDisplayNodeWidget);
  // The size is tested as well, so going from a selection of several items to its first item alone
  // isn't taken for no change.
  if (d->CurrentSubjectHierarchyItemIDs.size() == 1 && d->CurrentSubjectHierarchyItemIDs.first() == currentItemID)
  {
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = d->subjectHierarchyNode();
  if (!shNode)
  {
    // The earlier selection and shown node are kept in this case.
    qCritical("%s: Failed to access subject hierarchy node", Q_FUNC_INFO);
    return;
  }
  // The selection is stored before the display node is set: the refresh this causes fires setters
  // that write to the selection, which would otherwise still be the previous items.
  d->CurrentSubjectHierarchyItemIDs = QList<vtkIdType>() << currentItemID;
  if (currentItemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return;
  }
  vtkKSDLDisplayNode* candidate = nullptr;
  if (vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(shNode->GetItemDataNode(currentItemID)))
  {
    candidate = model->GetDisplayNode();
  }
  qTarnelSubjectHierarchyFolderPlugin* folderPlugin = qobject_cast<qTarnelSubjectHierarchyFolderPlugin*>(
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Folder"));
  // A folder takes precedence over the model lookup and gets its display node from the plugin. For
  // an item that is neither model nor folder the candidate stays null, and the panel is disabled.
  if (folderPlugin && folderPlugin->canOwnSubjectHierarchyItem(currentItemID) > 0.0)
  {
    candidate = folderPlugin->createDisplayNodeForItem(currentItemID);
  }
  this->setKSDLDisplayNode(candidate);
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::setCurrentSubjectHierarchyItemIDs(QList<vtkIdType> currentItemIDs)
{
  Q_D(qKSDLModelDisplayNodeWidget);
  if (!currentItemIDs.isEmpty())
  {
    // Shows the first item's node while the selection holds just that item, so the values written
    // by this refresh go to that item alone. The whole list is put in place afterwards; in the
    // other order, showing a node could at once overwrite the properties of the others.
    this->setCurrentSubjectHierarchyItemID(currentItemIDs.first());
  }
  d->CurrentSubjectHierarchyItemIDs = currentItemIDs;
  // The scalars widget is handed the nodes of the whole selection, replacing the single node it
  // got from setKSDLDisplayNode().
  d->ScalarsDisplayWidget->setKSDLDisplayNodes(d->displayNodesFromSelection());
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::setVisibility(bool visible)
{
  Q_D(qKSDLModelDisplayNodeWidget);
  // Runs for a user's click and also when a refresh changes the check box, as its signals aren't
  // blocked there. Most of the setters below share this pattern.
  for (vtkKSDLDisplayNode* node : d->displayNodesFromSelection())
  {
    node->SetVisibility(visible ? 1 : 0);
  }
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::setClipping(bool clip)
{
  Q_D(qKSDLModelDisplayNodeWidget);
  for (vtkKSDLDisplayNode* node : d->displayNodesFromSelection())
  {
    node->SetClipping(clip ? 1 : 0);
  }
  // Sent once per call, whatever the number of nodes, and also when a refresh switches the check
  // box or the selection is empty.
  emit clippingToggled(clip);
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::setSliceIntersectionVisible(bool visible)
{
  Q_D(qKSDLModelDisplayNodeWidget);
  for (vtkKSDLDisplayNode* node : d->displayNodesFromSelection())
  {
    node->SetVisibility2D(visible ? 1 : 0);
  }
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::setSliceIntersectionThickness(int thickness)
{
  Q_D(qKSDLModelDisplayNodeWidget);
  for (vtkKSDLDisplayNode* node : d->displayNodesFromSelection())
  {
    node->SetSliceIntersectionThickness(thickness);
  }
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::setSliceIntersectionOpacity(double opacity)
{
  Q_D(qKSDLModelDisplayNodeWidget);
  for (vtkKSDLDisplayNode* node : d->displayNodesFromSelection())
  {
    node->SetSliceIntersectionOpacity(opacity);
  }
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::setSliceDisplayMode(int mode)
{
  Q_D(qKSDLModelDisplayNodeWidget);
  for (vtkKSDLModelDisplayNode* node : d->modelDisplayNodesFromSelection())
  {
    // Joins the colour table and mode changes into one notification, so observers don't see the
    // state between them. EndModify() gets the earlier state back, which lets such pairs be
    // nested.
    const int wasModifying = node->StartModify();
    // The default table is given just on entry into this mode and when the node has none, so a
    // table picked earlier survives switching modes back and forth.
    if (mode == vtkKSDLModelDisplayNode::SliceDisplayDistanceEncodedProjection &&
        node->GetSliceDisplayMode() != vtkKSDLModelDisplayNode::SliceDisplayDistanceEncodedProjection &&
        !node->GetDistanceEncodedProjectionColorNodeID())
    {
      // A distance-encoded projection needs a colour table: start with the
      // red-green-blue one.
      node->SetAndObserveDistanceEncodedProjectionColorNodeID("vtkKSDLProceduralColorNodeRedGreenBlue");
    }
    node->SetSliceDisplayMode(mode);
    node->EndModify(wasModifying);
  }
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::setDistanceToColorNode(vtkKSDLNode* colorNode)
{
  Q_D(qKSDLModelDisplayNodeWidget);
  if (!d->KSDLModelDisplayNode)
  {
    return;
  }
  // Applies to the shown node and not to the selection; a null colorNode clears the reference.
  d->KSDLModelDisplayNode->SetAndObserveDistanceEncodedProjectionColorNodeID(colorNode ? colorNode->GetID() : nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::setRepresentation(int index)
{
  Q_D(qKSDLModelDisplayNodeWidget);
  for (vtkKSDLDisplayNode* node : d->displayNodesFromSelection())
  {
    // Indexes 2 and 3 are both surfaces and differ in edge visibility; points and wireframe leave
    // the edge flag as it is. updateWidgetFromKSDL() holds the reverse mapping, so the two must
    // change together.
    switch (index)
    {
      case 0: node->SetRepresentation(vtkKSDLDisplayNode::PointsRepresentation); break;
      case 1: node->SetRepresentation(vtkKSDLDisplayNode::WireframeRepresentation); break;
      case 2:
      case 3:
      {
        // Both values have to change as one. For index 3, a refresh between the two calls could
        // read a surface with edges still off and move the combo box to 2.
        const int wasModifying = node->StartModify();
        node->SetRepresentation(vtkKSDLDisplayNode::SurfaceRepresentation);
        node->SetEdgeVisibility(index == 3 ? 1 : 0);
        node->EndModify(wasModifying);
        break;
      }
      default: break;
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::setPointSize(double size)
{
  Q_D(qKSDLModelDisplayNodeWidget);
  for (vtkKSDLDisplayNode* node : d->displayNodesFromSelection())
  {
    node->SetPointSize(size);
  }
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::setLineWidth(double width)
{
  Q_D(qKSDLModelDisplayNodeWidget);
  for (vtkKSDLDisplayNode* node : d->displayNodesFromSelection())
  {
    node->SetLineWidth(width);
  }
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::setShowFaces(int index)
{
  Q_D(qKSDLModelDisplayNodeWidget);
  for (vtkKSDLDisplayNode* node : d->displayNodesFromSelection())
  {
    const int wasModifying = node->StartModify();
    // Culling hides faces, so the flags are the reverse of what is shown: index 1 culls back faces
    // and leaves the front ones, index 2 does the opposite, and 0 shows both. Another index, such
    // as -1 for no entry, changes nothing.
    switch (index)
    {
      case 0:
        node->SetFrontfaceCulling(0);
        node->SetBackfaceCulling(0);
        break;
      case 1:
        node->SetFrontfaceCulling(0);
        node->SetBackfaceCulling(1);
        break;
      case 2:
        node->SetFrontfaceCulling(1);
        node->SetBackfaceCulling(0);
        break;
      default: break;
    }
    node->EndModify(wasModifying);
  }
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::setColor(QColor color)
{
  Q_D(qKSDLModelDisplayNodeWidget);
  // Built without alpha, like the result of opaqueColor(), so the comparison below looks at the
  // three colour components alone and both sides carry the same rounding.
  const QColor wanted = QColor::fromRgbF(color.redF(), color.greenF(), color.blueF());
  for (vtkKSDLDisplayNode* node : d->displayNodesFromSelection())
  {
    // More than a shortcut: going on would turn off scalar colouring on a node whose colour isn't
    // changing.
    if (opaqueColor(node->GetColor()) == wanted)
    {
      continue;
    }
    const int wasModifying = node->StartModify();
    node->SetColor(color.redF(), color.greenF(), color.blueF());
    // A colour chosen by hand replaces the scalar colouring.
    node->SetScalarVisibility(0);
    node->EndModify(wasModifying);
  }
}

namespace
{
// Changes one of the three backface offsets (0 hue, 1 saturation, 2 brightness) on each model
// display node in the list and skips nodes of other types. The index isn't checked, so it must be
// 0 to 2.
void setBackfaceOffsetComponent(const QList<vtkKSDLDisplayNode*>& nodes, int component, double value)
{
  for (vtkKSDLDisplayNode* node : nodes)
  {
    vtkKSDLModelDisplayNode* modelDisplay = vtkKSDLModelDisplayNode::SafeDownCast(node);
    if (!modelDisplay)
    {
      continue;
    }
    double offset[3];
    // The three offsets are set as a group, so each node's own values are read first. With {0.1,
    // 0.2, 0.3}, component 1 and value 0.5, the node ends with {0.1, 0.5, 0.3}.
    modelDisplay->GetBackfaceColorHSVOffset(offset);
    offset[component] = value;
    modelDisplay->SetBackfaceColorHSVOffset(offset);
  }
}
} // namespace

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::setBackfaceHueOffset(double newOffset)
{
  Q_D(qKSDLModelDisplayNodeWidget);
  setBackfaceOffsetComponent(d->displayNodesFromSelection(), 0, newOffset);
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::setBackfaceSaturationOffset(double newOffset)
{
  Q_D(qKSDLModelDisplayNodeWidget);
  setBackfaceOffsetComponent(d->displayNodesFromSelection(), 1, newOffset);
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::setBackfaceBrightnessOffset(double newOffset)
{
  Q_D(qKSDLModelDisplayNodeWidget);
  setBackfaceOffsetComponent(d->displayNodesFromSelection(), 2, newOffset);
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::setOpacity(double opacity)
{
  Q_D(qKSDLModelDisplayNodeWidget);
  for (vtkKSDLDisplayNode* node : d->displayNodesFromSelection())
  {
    node->SetOpacity(opacity);
  }
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::setEdgeVisibility(bool visible)
{
  Q_D(qKSDLModelDisplayNodeWidget);
  if (!d->KSDLDisplayNode)
  {
    return;
  }
  d->Property->SetEdgeVisibility(visible);
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::setEdgeColor(QColor color)
{
  Q_D(qKSDLModelDisplayNodeWidget);
  for (vtkKSDLDisplayNode* node : d->displayNodesFromSelection())
  {
    node->SetEdgeColor(color.redF(), color.greenF(), color.blueF());
  }
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::setLighting(bool lighting)
{
  Q_D(qKSDLModelDisplayNodeWidget);
  if (!d->KSDLDisplayNode)
  {
    return;
  }
  // Doesn't write to a node directly: a changed value fires the property's ModifiedEvent, and
  // updateDisplayNodesFromProperty() copies it to the selected nodes. During a refresh that slot
  // returns at once, so just the property is loaded.
  d->Property->SetLighting(lighting);
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::setInterpolation(int mode)
{
  Q_D(qKSDLModelDisplayNodeWidget);
  if (!d->KSDLDisplayNode)
  {
    return;
  }
  // The combo box index arrives here as the mode, so its entries must follow the numbering of
  // these constants. An unknown value, such as -1 when no entry is current, leaves the property
  // unchanged and logs a warning.
  switch (mode)
  {
    case vtkKSDLDisplayNode::FlatInterpolation: d->Property->SetInterpolationToFlat(); break;
    case vtkKSDLDisplayNode::GouraudInterpolation: d->Property->SetInterpolationToGouraud(); break;
    case vtkKSDLDisplayNode::PhongInterpolation: d->Property->SetInterpolationToPhong(); break;
    case vtkKSDLDisplayNode::PBRInterpolation: d->Property->SetInterpolationToPBR(); break;
    default: qWarning("%s failed: invalid interpolation mode %d", Q_FUNC_INFO, mode); break;
  }
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::updateDisplayNodesFromProperty()
{
  Q_D(qKSDLModelDisplayNodeWidget);
  // A refresh sets the property value by value. Copying it now would put values left from the
  // previous node into the selected nodes.
  if (d->IsUpdatingWidgetFromKSDL)
  {
    return;
  }
  // The whole group is copied whichever value changed, so editing the ambient term alone also
  // gives the selected nodes the property's diffuse, specular and other values listed here.
  for (vtkKSDLDisplayNode* node : d->displayNodesFromSelection())
  {
    const int wasModifying = node->StartModify();
    node->SetLighting(d->Property->GetLighting() ? 1 : 0);
    // The number is passed on unconverted, which relies on vtkProperty and vtkKSDLDisplayNode
    // numbering their interpolation modes alike.
    node->SetInterpolation(d->Property->GetInterpolation());
    node->SetShading(d->Property->GetShading() ? 1 : 0);
    node->SetAmbient(d->Property->GetAmbient());
    node->SetDiffuse(d->Property->GetDiffuse());
    node->SetSpecular(d->Property->GetSpecular());
    node->SetPower(d->Property->GetSpecularPower());
    node->SetMetallic(d->Property->GetMetallic());
    node->SetRoughness(d->Property->GetRoughness());
    node->EndModify(wasModifying);
  }
}

//-----------------------------------------------------------------------------
void qKSDLModelDisplayNodeWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLModelDisplayNodeWidget);
  vtkKSDLDisplayNode* node = d->KSDLDisplayNode;
  vtkKSDLModelDisplayNode* modelNode = d->KSDLModelDisplayNode;
  this->setEnabled(node != nullptr);
  // With no node the controls keep their last values, but the panel is disabled and listeners are
  // still told that the node is gone.
  if (!node)
  {
    emit displayNodeChanged();
    return;
  }
  // Needed because some controls below write to the shown node, whose ModifiedEvent calls this
  // slot again. The nested call returns here, and the outer one goes on to fill the remaining
  // controls and sends a single displayNodeChanged().
  if (d->IsUpdatingWidgetFromKSDL)
  {
    return;
  }
  d->IsUpdatingWidgetFromKSDL = true;
  // The controls below (but those with blocked signals) write their new value
  // to every selected node: with several items selected, the shown node's
  // properties so reach the others.

  d->VisibilityCheckBox->setChecked(node->GetVisibility() != 0);
  d->DisplayNodeViewComboBox->setKSDLDisplayNode(node);
  d->ClippingCheckBox->setChecked(node->GetClipping() != 0);
  d->SliceIntersectionVisibilityCheckBox->setChecked(node->GetVisibility2D() != 0);

  d->SliceIntersectionThicknessSpinBox->setValue(node->GetSliceIntersectionThickness());
  // Thickness can be edited in intersection mode; display nodes that aren't model display nodes
  // have no such mode and leave it enabled.
  d->SliceIntersectionThicknessSpinBox->setEnabled(
    !modelNode || modelNode->GetSliceDisplayMode() == vtkKSDLModelDisplayNode::SliceDisplayIntersection);
  d->SliceIntersectionOpacitySlider->setValue(node->GetSliceIntersectionOpacity());

  d->SliceDisplayModeComboBox->setEnabled(modelNode != nullptr);
  if (modelNode)
  {
    d->SliceDisplayModeComboBox->setCurrentIndex(modelNode->GetSliceDisplayMode());
  }

  {
    // Changing the scene or the current node of the combo box could emit currentNodeChanged, and
    // setDistanceToColorNode() would then replace the table of the very node being read.
    QSignalBlocker blocker(d->DistanceToColorNodeComboBox);
    if (d->DistanceToColorNodeComboBox->ksdlScene() != this->ksdlScene())
    {
      d->DistanceToColorNodeComboBox->setKSDLScene(this->ksdlScene());
    }
    if (modelNode)
    {
      // fromUtf8() accepts the null ID of a node that has no colour table and gives a null string.
      const QString colorNodeID = QString::fromUtf8(modelNode->GetDistanceEncodedProjectionColorNodeID());
      if (colorNodeID != d->DistanceToColorNodeComboBox->currentNodeID())
      {
        d->DistanceToColorNodeComboBox->setCurrentNodeID(colorNodeID);
      }
    }
    d->DistanceToColorNodeComboBox->setEnabled(
      modelNode && modelNode->GetSliceDisplayMode() == vtkKSDLModelDisplayNode::SliceDisplayDistanceEncodedProjection);
  }

  // Reverse of setRepresentation(): a surface with its edges on selects entry 3, without them
  // entry 2. An unknown representation leaves the combo box where it was.
  switch (node->GetRepresentation())
  {
    case vtkKSDLDisplayNode::PointsRepresentation: d->RepresentationComboBox->setCurrentIndex(0); break;
    case vtkKSDLDisplayNode::WireframeRepresentation: d->RepresentationComboBox->setCurrentIndex(1); break;
    case vtkKSDLDisplayNode::SurfaceRepresentation:
      d->RepresentationComboBox->setCurrentIndex(node->GetEdgeVisibility() ? 3 : 2);
      break;
    default: break;
  }
  const int representation = node->GetRepresentation();
  d->PointSizeSliderWidget->setValue(node->GetPointSize());
  d->PointSizeSliderWidget->setEnabled(representation == vtkKSDLDisplayNode::PointsRepresentation);
  d->LineWidthSliderWidget->setValue(node->GetLineWidth());
  d->LineWidthSliderWidget->setEnabled(representation == vtkKSDLDisplayNode::WireframeRepresentation ||
                                       representation == vtkKSDLDisplayNode::SurfaceRepresentation);

  // Reverse of setShowFaces(). Entry 0 stands for no culling, and a node with both flags on also
  // ends up here, as it has no entry of its own.
  int showFaces = 0;
  if (node->GetBackfaceCulling() && !node->GetFrontfaceCulling())
  {
    showFaces = 1;
  }
  else if (!node->GetBackfaceCulling() && node->GetFrontfaceCulling())
  {
    showFaces = 2;
  }
  d->ShowFacesComboBox->setCurrentIndex(showFaces);

  {
    // If the signal got through, setColor() would give this colour to the other selected nodes and
    // switch off the scalar colouring of those whose colour differs.
    QSignalBlocker blocker(d->ColorPickerButton);
    d->ColorPickerButton->setColor(opaqueColor(node->GetColor()));
  }
  d->OpacitySliderWidget->setValue(node->GetOpacity());
  {
    // Blocked so that showing a node doesn't copy its edge colour to the rest of the selection,
    // nor write the value clamped and rounded by QColor back to the node.
    QSignalBlocker blocker(d->EdgeColorPickerButton);
    d->EdgeColorPickerButton->setColor(opaqueColor(node->GetEdgeColor()));
  }
  // Edges have a colour of their own to show just on a surface with edge visibility on.
  d->EdgeColorPickerButton->setEnabled(
    node->GetRepresentation() == vtkKSDLDisplayNode::SurfaceRepresentation && node->GetEdgeVisibility());

  if (modelNode)
  {
    // With the signals blocked, the other selected models keep their own offsets, and values
    // rounded to the decimals of the spin boxes aren't written back.
    QSignalBlocker hue(d->BackfaceHueOffsetSpinBox);
    QSignalBlocker saturation(d->BackfaceSaturationOffsetSpinBox);
    QSignalBlocker brightness(d->BackfaceBrightnessOffsetSpinBox);
    const double* offset = modelNode->GetBackfaceColorHSVOffset();
    d->BackfaceHueOffsetSpinBox->setValue(offset[0]);
    d->BackfaceSaturationOffsetSpinBox->setValue(offset[1]);
    d->BackfaceBrightnessOffsetSpinBox->setValue(offset[2]);
  }
  d->BackfaceHueOffsetSpinBox->setEnabled(modelNode != nullptr);
  d->BackfaceSaturationOffsetSpinBox->setEnabled(modelNode != nullptr);
  d->BackfaceBrightnessOffsetSpinBox->setEnabled(modelNode != nullptr);

  // These two load the property through their signals: setLighting() and setInterpolation() pass
  // on the new value, and the flag keeps it from going on to the nodes.
  d->LightingCheckBox->setChecked(node->GetLighting() != 0);
  d->InterpolationComboBox->setCurrentIndex(node->GetInterpolation());

  // This order of reading works because of the flag. Say the node has diffuse 0.9 and the property
  // still 1.0: without the flag, a changed ambient value would copy the property to the node at
  // once, and the next line would read back 1.0.
  d->Property->SetAmbient(node->GetAmbient());
  d->Property->SetDiffuse(node->GetDiffuse());
  d->Property->SetSpecular(node->GetSpecular());
  d->Property->SetSpecularPower(node->GetPower());
  d->Property->SetMetallic(node->GetMetallic());
  d->Property->SetRoughness(node->GetRoughness());

  // Called by name through the meta-object, so the method must stay a slot or invokable. The
  // direct connection runs it right here, before the flag is lowered and listeners are told.
  QMetaObject::invokeMethod(d->ScalarsDisplayWidget, "updateWidgetFromKSDL", Qt::DirectConnection);

  // Lowered before the signal is sent, so that a listener that changes the node gets a full
  // refresh instead of being turned away as a nested call.
  d->IsUpdatingWidgetFromKSDL = false;
  emit displayNodeChanged();
}
