/*
 * Keeps a panel of display controls in step with one segmentation display node. Edits travel from
 * a control through a slot straight to the node. A modified event from the node travels back
 * through updateWidgetFromKSDL, which refills the controls. The private class holds the state
 * shared by both directions: the weakly held node, the ID of the current segment, a local material
 * property and a flag that marks a refresh in progress. A separate section edits the display
 * properties of the current segment, chosen by ID or by selection in a segments table, and is
 * disabled when that segment cannot be found.
 */
#include "qKSDLSegmentationDisplayNodeWidget.h"
#include "ui_qKSDLSegmentationDisplayNodeWidget.h"

#include "qKSDLSegmentsTableView.h"

#include <qKSDLClipNodeDisplayWidget.h>
#include <qKSDLClipNodeWidget.h>
#include <qKSDLDisplayNodeViewComboBox.h>
#include <qKSDLNodeComboBox.h>

#include <vtkKSDLClipNode.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>

#include <ctkCollapsibleGroupBox.h>
#include <ctkSliderWidget.h>
#include <ctkVTKSurfaceMaterialPropertyWidget.h>

#include <vtkCommand.h>
#include <vtkProperty.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>
#include <vtkSegmentationConverter.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpacerItem>
#include <QSpinBox>

#include <set>

//----------------------------------------------------------------------------
class qKSDLSegmentationDisplayNodeWidgetPrivate : public Ui_qKSDLSegmentationDisplayNodeWidget
{
  Q_DECLARE_PUBLIC(qKSDLSegmentationDisplayNodeWidget);

protected:
  // Set once in the constructor and never reseated; Q_Q reads it to reach the public widget, which
  // owns this object through d_ptr.
  qKSDLSegmentationDisplayNodeWidget* const q_ptr;

public:
  qKSDLSegmentationDisplayNodeWidgetPrivate(qKSDLSegmentationDisplayNodeWidget& object)
    : q_ptr(&object)
  {
  }
  // Must run once the public object's QWidget base exists, because it parents the generated
  // controls to that widget; the public constructor calls it from its body.
  void init();
  /// Refreshes the selected-segment section from the node.
  void updateSelectedSegmentSection();
  /// The segmentation of the edited node's displayable node (null when the
  /// displayable node is not a segmentation node).
  vtkSegmentation* segmentation() const;

  // Weak, so the panel does not keep the node alive. The pointer turns null when the node is
  // deleted, which is why the slots test it before each use.
  vtkWeakPointer<vtkKSDLSegmentationDisplayNode> SegmentationDisplayNode;
  // Kept even when it names no segment of the present node, so it can be set before the node and
  // takes effect at a later refresh. Empty means no current segment.
  QString CurrentSegmentID;
  // Local copy of the node's material values. The material editor works on this object rather than
  // on the node, and its modified event carries edits to onMaterialPropertiesChanged.
  vtkSmartPointer<vtkProperty> MaterialProperty = vtkSmartPointer<vtkProperty>::New();
  // True while updateWidgetFromKSDL runs. It stops nested refreshes caused by slots that write to
  // the node, and stops half-copied material values from being written back.
  bool IsUpdatingWidget = false;
};

void qKSDLSegmentationDisplayNodeWidgetPrivate::init()
{
  Q_Q(qKSDLSegmentationDisplayNodeWidget);
  // Has to come first: it creates the child controls that the connections below dereference.
  this->setupUi(q);
  // The nested clip widgets do not learn of the scene by themselves, so each scene change of this
  // widget is forwarded to the three of them.
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->KSDLNodeComboBox_Clip,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->TarnelWidget_ClipNodeDisplayProperties,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->TarnelWidget_ClipNodeProperties,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  this->MaterialPropertyWidget->setProperty(this->MaterialProperty);

  // From here on, a value set in code also reaches the node through these slots unless the
  // control's signals are blocked, so the refresh methods block them where a write-back is not
  // wanted.
  QObject::connect(this->checkBox_Visible, SIGNAL(stateChanged(int)), q, SLOT(onVisibilityChanged(int)));
  QObject::connect(this->SliderWidget_Opacity, SIGNAL(valueChanged(double)), q, SLOT(onOpacityChanged(double)));
  QObject::connect(this->checkBox_VisibilitySliceFill, SIGNAL(stateChanged(int)), q,
    SLOT(onVisibilitySliceFillChanged(int)));
  QObject::connect(this->checkBox_VisibilitySliceOutline, SIGNAL(stateChanged(int)), q,
    SLOT(onVisibilitySliceOutlineChanged(int)));
  QObject::connect(this->checkBox_Visibility3D, SIGNAL(stateChanged(int)), q, SLOT(onVisibility3DChanged(int)));
  QObject::connect(this->SliderWidget_OpacitySliceFill, SIGNAL(valueChanged(double)), q,
    SLOT(onOpacitySliceFillChanged(double)));
  QObject::connect(this->SliderWidget_OpacitySliceOutline, SIGNAL(valueChanged(double)), q,
    SLOT(onOpacitySliceOutlineChanged(double)));
  QObject::connect(this->SliderWidget_Opacity3D, SIGNAL(valueChanged(double)), q, SLOT(onOpacity3DChanged(double)));
  QObject::connect(this->spinBox_SliceIntersectionThickness, SIGNAL(valueChanged(int)), q,
    SLOT(onSliceIntersectionThicknessChanged(int)));
  QObject::connect(this->comboBox_DisplayedRepresentation3D, SIGNAL(currentIndexChanged(int)), q,
    SLOT(onRepresentation3DChanged(int)));
  QObject::connect(this->comboBox_DisplayedRepresentation2D, SIGNAL(currentIndexChanged(int)), q,
    SLOT(onRepresentation2DChanged(int)));
  QObject::connect(this->checkBox_VisibilitySliceFill_SelectedSegment, SIGNAL(stateChanged(int)), q,
    SLOT(onSegmentVisibilitySliceFillChanged(int)));
  QObject::connect(this->checkBox_VisibilitySliceOutline_SelectedSegment, SIGNAL(stateChanged(int)), q,
    SLOT(onSegmentVisibilitySliceOutlineChanged(int)));
  QObject::connect(this->checkBox_Visibility3D_SelectedSegment, SIGNAL(stateChanged(int)), q,
    SLOT(onSegmentVisibility3DChanged(int)));
  QObject::connect(this->SliderWidget_OpacitySliceFill_SelectedSegment, SIGNAL(valueChanged(double)), q,
    SLOT(onSegmentOpacitySliceFillChanged(double)));
  QObject::connect(this->SliderWidget_OpacitySliceOutline_SelectedSegment, SIGNAL(valueChanged(double)), q,
    SLOT(onSegmentOpacitySliceOutlineChanged(double)));
  QObject::connect(this->SliderWidget_Opacity3D_SelectedSegment, SIGNAL(valueChanged(double)), q,
    SLOT(onSegmentOpacity3DChanged(double)));
  QObject::connect(this->KSDLNodeComboBox_Clip, SIGNAL(currentNodeChanged(vtkKSDLNode*)), q,
    SLOT(onClipNodeChanged(vtkKSDLNode*)));
  // A vtkProperty is not a QObject and has no Qt signals, so its VTK modified event is bridged to
  // the slot.
  q->qvtkConnect(this->MaterialProperty, vtkCommand::ModifiedEvent, q, SLOT(onMaterialPropertiesChanged()));

  // Called separately because updateWidgetFromKSDL returns early while no node is set and would
  // leave the section's title and enabled state as the form defines them.
  this->updateSelectedSegmentSection();
  q->updateWidgetFromKSDL();
}

// Looked up afresh at each call rather than cached, so a change of the displayable node is picked
// up. The result is borrowed, and is null when there is no display node or when its displayable
// node has another type.
vtkSegmentation* qKSDLSegmentationDisplayNodeWidgetPrivate::segmentation() const
{
  vtkKSDLSegmentationNode* segmentationNode =
    this->SegmentationDisplayNode
      ? vtkKSDLSegmentationNode::SafeDownCast(this->SegmentationDisplayNode->GetDisplayableNode())
      : nullptr;
  return segmentationNode ? segmentationNode->GetSegmentation() : nullptr;
}

// Works in two stages: it first establishes that the current ID names a segment with stored
// display properties, then copies those properties into the controls with signals blocked. When
// the first stage fails, the controls keep their last values but the group is disabled.
void qKSDLSegmentationDisplayNodeWidgetPrivate::updateSelectedSegmentSection()
{
  vtkKSDLSegmentationDisplayNode::SegmentDisplayProperties properties;
  bool found = false;
  vtkSegmentation* segmentation = this->segmentation();
  const std::string segmentID = this->CurrentSegmentID.toStdString();
  // The order of the tests matters: the node and the segmentation are checked before GetSegment is
  // called, and the empty ID that means no selection is never looked up.
  if (this->SegmentationDisplayNode && !this->CurrentSegmentID.isEmpty() && segmentation &&
      segmentation->GetSegment(segmentID))
  {
    // The segment may exist while the display node has no properties for it; found is then false
    // and the section is treated as if nothing were selected.
    found = this->SegmentationDisplayNode->GetSegmentDisplayProperties(segmentID, properties);
    this->groupBox_SelectedSegment->setEnabled(found);
  }
  if (!found)
  {
    this->groupBox_SelectedSegment->setEnabled(false);
    this->groupBox_SelectedSegment->setTitle(
      QCoreApplication::translate("qKSDLSegmentationDisplayNodeWidget", "Selected segment: none"));
    return;
  }
  auto setChecked = [](QCheckBox* box, bool checked) {
    // Without blocking, filling the box would run the matching onSegment slot and write to the
    // node during a mere refresh. The earlier blocked state is restored instead of plain false, so
    // a caller that had already blocked the control is not undone.
    const bool wasBlocked = box->blockSignals(true);
    box->setChecked(checked);
    box->blockSignals(wasBlocked);
  };
  auto setValue = [](ctkSliderWidget* slider, double value) {
    const bool wasBlocked = slider->blockSignals(true);
    slider->setValue(value);
    slider->blockSignals(wasBlocked);
  };
  setChecked(this->checkBox_VisibilitySliceFill_SelectedSegment, properties.Visible2DFill);
  setChecked(this->checkBox_VisibilitySliceOutline_SelectedSegment, properties.Visible2DOutline);
  setChecked(this->checkBox_Visibility3D_SelectedSegment, properties.Visible3D);
  setValue(this->SliderWidget_OpacitySliceFill_SelectedSegment, properties.Opacity2DFill);
  setValue(this->SliderWidget_OpacitySliceOutline_SelectedSegment, properties.Opacity2DOutline);
  setValue(this->SliderWidget_Opacity3D_SelectedSegment, properties.Opacity3D);

  vtkSegmentation* current = this->segmentation();
  vtkSegment* segment = current ? current->GetSegment(segmentID) : nullptr;
  if (!current)
  {
    qCritical().noquote().nospace() << "void qKSDLSegmentationDisplayNodeWidget::updateSelectedSegmentSection()"
                                    << ": Invalid segmentation node!";
    return;
  }
  if (!segment)
  {
    vtkKSDLNode* segmentationNode = this->SegmentationDisplayNode->GetDisplayableNode();
    qCritical().noquote().nospace() << "void qKSDLSegmentationDisplayNodeWidget::updateSelectedSegmentSection()"
                                    << ": Unable to access segment " << this->CurrentSegmentID << " in segmentation "
                                    << (segmentationNode ? segmentationNode->GetName() : "");
    return;
  }
  // The name may be null, in which case an empty string is used; a segment named "Liver" gives
  // "Selected segment: Liver".
  this->groupBox_SelectedSegment->setTitle(
    QCoreApplication::translate("qKSDLSegmentationDisplayNodeWidget", "Selected segment: %1")
      .arg(QString::fromUtf8(segment->GetName() ? segment->GetName() : "")));
}

//----------------------------------------------------------------------------
qKSDLSegmentationDisplayNodeWidget::qKSDLSegmentationDisplayNodeWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLSegmentationDisplayNodeWidgetPrivate(*this))
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  d->init();
}

// Defaulted here rather than in the header because QScopedPointer needs the complete private class
// to delete it, and the header only forward declares that class.
qKSDLSegmentationDisplayNodeWidget::~qKSDLSegmentationDisplayNodeWidget() = default;

//----------------------------------------------------------------------------
void qKSDLSegmentationDisplayNodeWidget::setSegmentationDisplayNode(vtkKSDLSegmentationDisplayNode* node)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  // Setting the same node again does nothing, so the observer is not reconnected and the controls
  // are not refilled.
  if (node == d->SegmentationDisplayNode)
  {
    return;
  }
  vtkKSDLSegmentationDisplayNode* displayNode = vtkKSDLSegmentationDisplayNode::SafeDownCast(node);
  // Moves the observer from the old node to the new one, so it must run while the member still
  // holds the old node. Otherwise changes of the previous node would go on refreshing this panel.
  this->qvtkReconnect(d->SegmentationDisplayNode, displayNode, vtkCommand::ModifiedEvent, this,
    SLOT(updateWidgetFromKSDL()));
  d->SegmentationDisplayNode = displayNode;
  // Needs the member to hold the new node already. With a null node it disables the whole widget
  // and leaves the control values as they were.
  this->updateWidgetFromKSDL();
}

// Convenience entry that edits the segmentation's display node. A null segmentation, or one
// without a segmentation display node, ends up as null and so disables the panel. The display node
// is resolved at this moment only, so a display node assigned later is not followed.
void qKSDLSegmentationDisplayNodeWidget::setSegmentationNode(vtkKSDLSegmentationNode* node)
{
  this->setSegmentationDisplayNode(
    node ? vtkKSDLSegmentationDisplayNode::SafeDownCast(node->GetDisplayNode()) : nullptr);
}

vtkKSDLSegmentationDisplayNode* qKSDLSegmentationDisplayNodeWidget::segmentationDisplayNode()
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  return d->SegmentationDisplayNode;
}

QString qKSDLSegmentationDisplayNodeWidget::segmentationDisplayNodeID()
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  // Both the node and its ID can be null, and building a QString is kept to the case where neither
  // is.
  return d->SegmentationDisplayNode && d->SegmentationDisplayNode->GetID()
           ? QString(d->SegmentationDisplayNode->GetID())
           : QString("");
}

QString qKSDLSegmentationDisplayNodeWidget::currentSegmentID()
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  return d->CurrentSegmentID;
}

void qKSDLSegmentationDisplayNodeWidget::setCurrentSegmentID(QString segmentID)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  // Stored without checking that the segment exists; the refresh below decides that and disables
  // the section for an unknown or empty ID.
  d->CurrentSegmentID = segmentID;
  d->updateSelectedSegmentSection();
}

//----------------------------------------------------------------------------
void qKSDLSegmentationDisplayNodeWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  vtkKSDLSegmentationDisplayNode* displayNode = d->SegmentationDisplayNode;
  // Placed before the early return so that the widget is also greyed out when the node goes away.
  this->setEnabled(displayNode != nullptr);
  // Some controls below are set with signals active. Their slots can modify the node, whose
  // modified event leads back here; the flag ends that loop at the first nested call.
  if (!displayNode || d->IsUpdatingWidget)
  {
    return;
  }
  // Each return after this point has to clear the flag, or later refreshes and material edits
  // would be ignored for good.
  d->IsUpdatingWidget = true;
  // The display node can exist before it is attached to a segmentation node; the remaining
  // controls are then left as they are.
  if (!vtkKSDLSegmentationNode::SafeDownCast(displayNode->GetDisplayableNode()))
  {
    d->IsUpdatingWidget = false;
    return;
  }

  // A change of this box is written back through its slot.
  d->checkBox_Visible->setChecked(displayNode->GetVisibility() != 0);

  auto setChecked = [](QCheckBox* box, bool checked) {
    // Blocks the slots for programmatic changes, so that showing a node's value does not count as
    // an edit of it.
    const bool wasBlocked = box->blockSignals(true);
    box->setChecked(checked);
    box->blockSignals(wasBlocked);
  };
  auto setValue = [](ctkSliderWidget* slider, double value) {
    const bool wasBlocked = slider->blockSignals(true);
    slider->setValue(value);
    slider->blockSignals(wasBlocked);
  };
  setValue(d->SliderWidget_Opacity, displayNode->GetOpacity());
  setChecked(d->checkBox_VisibilitySliceFill, displayNode->GetVisibility2DFill());
  setChecked(d->checkBox_VisibilitySliceOutline, displayNode->GetVisibility2DOutline());
  setChecked(d->checkBox_Visibility3D, displayNode->GetVisibility3D() != 0);
  setValue(d->SliderWidget_OpacitySliceFill, displayNode->GetOpacity2DFill());
  setValue(d->SliderWidget_OpacitySliceOutline, displayNode->GetOpacity2DOutline());
  setValue(d->SliderWidget_Opacity3D, displayNode->GetOpacity3D());

  // The spin box writes a value it had to clamp back to the node.
  d->spinBox_SliceIntersectionThickness->setValue(displayNode->GetSliceIntersectionThickness());

  // The lists are rebuilt before the displayed names are selected, since the choices can differ
  // from one node to the next and findText only finds entries already in the box.
  this->populate3DRepresentationsCombobox();
  this->populate2DRepresentationsCombobox();
  const QString name3D = QString::fromStdString(displayNode->GetDisplayRepresentationName3D());
  // An empty name means there is nothing to select, and the box then keeps the entry it got while
  // being filled.
  if (!name3D.isEmpty())
  {
    d->comboBox_DisplayedRepresentation3D->setCurrentIndex(
      d->comboBox_DisplayedRepresentation3D->findText(name3D, Qt::MatchExactly | Qt::MatchCaseSensitive));
  }
  const QString name2D = QString::fromStdString(displayNode->GetDisplayRepresentationName2D());
  if (!name2D.isEmpty())
  {
    d->comboBox_DisplayedRepresentation2D->setCurrentIndex(
      d->comboBox_DisplayedRepresentation2D->findText(name2D, Qt::MatchExactly | Qt::MatchCaseSensitive));
  }

  d->DisplayNodeViewComboBox->setKSDLDisplayNode(displayNode);

  // Keeps onClipNodeChanged from running, which would write the clip node just read back to the
  // same display node.
  const bool wasBlocked = d->KSDLNodeComboBox_Clip->blockSignals(true);
  d->KSDLNodeComboBox_Clip->setCurrentNode(displayNode->GetClipNode());
  d->KSDLNodeComboBox_Clip->blockSignals(wasBlocked);
  d->TarnelWidget_ClipNodeDisplayProperties->setKSDLDisplayNode(displayNode);
  d->TarnelWidget_ClipNodeProperties->setKSDLClipNode(displayNode->GetClipNode());

  // IsUpdatingWidget keeps these from being written back.
  d->MaterialProperty->SetInterpolation(displayNode->GetInterpolation());
  d->MaterialProperty->SetAmbient(displayNode->GetAmbient());
  d->MaterialProperty->SetDiffuse(displayNode->GetDiffuse());
  d->MaterialProperty->SetSpecular(displayNode->GetSpecular());
  d->MaterialProperty->SetSpecularPower(displayNode->GetPower());
  d->MaterialProperty->SetMetallic(displayNode->GetMetallic());
  d->MaterialProperty->SetRoughness(displayNode->GetRoughness());

  // The node's modified event may stem from a change to a single segment, so the per-segment
  // section is refreshed along with the node-wide controls.
  d->updateSelectedSegmentSection();
  d->IsUpdatingWidget = false;
}

// Rebuilds the 3D choices from the poly data representation names the display node reports, a
// different source from the 2D list, which asks the segmentation's converter.
void qKSDLSegmentationDisplayNodeWidget::populate3DRepresentationsCombobox()
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  vtkKSDLSegmentationDisplayNode* displayNode = d->SegmentationDisplayNode;
  if (!displayNode)
  {
    return;
  }
  QComboBox* combo = d->comboBox_DisplayedRepresentation3D;
  // Clearing the box and adding the first entry both change the current index. Unblocked, those
  // steps would reach onRepresentation3DChanged and store a passing choice as the preferred one.
  const bool wasBlocked = combo->blockSignals(true);
  combo->clear();
  // The set delivers the names sorted and without duplicates, so the order of the entries is
  // stable between refreshes.
  std::set<std::string> names;
  displayNode->GetPolyDataRepresentationNames(names);
  for (const std::string& name : names)
  {
    combo->addItem(QString::fromStdString(name));
  }
  combo->blockSignals(wasBlocked);
  // Runs with signals active again. With entries A and B, filling leaves A current; if B is
  // displayed, the index moves from 0 to 1 and the slot stores B as the preferred name. If A is
  // displayed, the index stays and no signal is sent.
  const QString current = QString::fromStdString(displayNode->GetDisplayRepresentationName3D());
  if (!current.isEmpty())
  {
    combo->setCurrentIndex(combo->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive));
  }
}

// Same scheme as the 3D list, but the names come from the converter of the segmentation, so a
// display node alone is not enough to fill it.
void qKSDLSegmentationDisplayNodeWidget::populate2DRepresentationsCombobox()
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  vtkKSDLSegmentationDisplayNode* displayNode = d->SegmentationDisplayNode;
  if (!displayNode)
  {
    return;
  }
  QComboBox* combo = d->comboBox_DisplayedRepresentation2D;
  const bool wasBlocked = combo->blockSignals(true);
  combo->clear();
  vtkSegmentation* segmentation = d->segmentation();
  if (!segmentation)
  {
    // The box is left empty here, and its signals must be restored on this path too, or later user
    // choices would never reach the slot.
    combo->blockSignals(wasBlocked);
    return;
  }
  std::set<std::string> names;
  segmentation->GetConverter()->GetAvailableRepresentationNames(names);
  for (const std::string& name : names)
  {
    combo->addItem(QString::fromStdString(name));
  }
  combo->blockSignals(wasBlocked);
  const QString current = QString::fromStdString(displayNode->GetDisplayRepresentationName2D());
  if (!current.isEmpty())
  {
    combo->setCurrentIndex(combo->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive));
  }
}

//----------------------------------------------------------------------------
void qKSDLSegmentationDisplayNodeWidget::onVisibilityChanged(int state)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode)
  {
    // A checked box sends Qt::Checked, which is 2, so the state is reduced to 1 or 0 before it is
    // stored. updateWidgetFromKSDL makes the reverse step by testing for non-zero.
    d->SegmentationDisplayNode->SetVisibility(state > 0 ? 1 : 0);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onOpacityChanged(double opacity)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode)
  {
    // This is the opacity of the whole node; fill, outline and 3D opacity have their own slots and
    // are stored apart from it.
    d->SegmentationDisplayNode->SetOpacity(opacity);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onVisibilitySliceFillChanged(int state)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode)
  {
    // Any non-zero check state counts as visible, so a partially checked box would be stored as
    // true.
    d->SegmentationDisplayNode->SetVisibility2DFill(state != 0);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onVisibilitySliceOutlineChanged(int state)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode)
  {
    d->SegmentationDisplayNode->SetVisibility2DOutline(state != 0);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onVisibility3DChanged(int state)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode)
  {
    d->SegmentationDisplayNode->SetVisibility3D(state);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onOpacitySliceFillChanged(double opacity)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode)
  {
    d->SegmentationDisplayNode->SetOpacity2DFill(opacity);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onOpacitySliceOutlineChanged(double opacity)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode)
  {
    d->SegmentationDisplayNode->SetOpacity2DOutline(opacity);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onOpacity3DChanged(double opacity)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode)
  {
    d->SegmentationDisplayNode->SetOpacity3D(opacity);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onSliceIntersectionThicknessChanged(int thickness)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode)
  {
    // Also reached during a refresh, because the spin box is set with its signals active; a value
    // the box had to limit to its range thus replaces the one in the node.
    d->SegmentationDisplayNode->SetSliceIntersectionThickness(thickness);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onRepresentation3DChanged(int index)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode)
  {
    // Qt sends index -1 when the box has no current entry. The name is then empty, and the setter
    // receives an empty C string rather than a null pointer.
    const QString name = index >= 0 ? d->comboBox_DisplayedRepresentation3D->itemText(index) : QString();
    // The byte array behind constData is a temporary that lives until the end of this statement,
    // so the pointer must not be kept for later use.
    d->SegmentationDisplayNode->SetPreferredDisplayRepresentationName3D(name.toUtf8().constData());
  }
}

void qKSDLSegmentationDisplayNodeWidget::onRepresentation2DChanged(int index)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode)
  {
    const QString name = index >= 0 ? d->comboBox_DisplayedRepresentation2D->itemText(index) : QString();
    // Stores the preference for slice views only; the 3D preference is separate, so the two views
    // can show different representations.
    d->SegmentationDisplayNode->SetPreferredDisplayRepresentationName2D(name.toUtf8().constData());
  }
}

void qKSDLSegmentationDisplayNodeWidget::onSegmentVisibilitySliceFillChanged(int state)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  // The segment slots need a current segment as well as a node. Without the ID test, an edit would
  // be addressed to an empty segment ID.
  if (d->SegmentationDisplayNode && !d->CurrentSegmentID.isEmpty())
  {
    // Changes only the current segment's entry and leaves the node-wide fill visibility set by
    // onVisibilitySliceFillChanged alone.
    d->SegmentationDisplayNode->SetSegmentVisibility2DFill(d->CurrentSegmentID.toStdString(), state != 0);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onSegmentVisibilitySliceOutlineChanged(int state)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode && !d->CurrentSegmentID.isEmpty())
  {
    d->SegmentationDisplayNode->SetSegmentVisibility2DOutline(d->CurrentSegmentID.toStdString(), state != 0);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onSegmentVisibility3DChanged(int state)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode && !d->CurrentSegmentID.isEmpty())
  {
    d->SegmentationDisplayNode->SetSegmentVisibility3D(d->CurrentSegmentID.toStdString(), state != 0);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onSegmentOpacitySliceFillChanged(double opacity)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode && !d->CurrentSegmentID.isEmpty())
  {
    // Per-segment opacity is kept apart from the node-wide fill opacity, so both sliders can hold
    // different values at the same time.
    d->SegmentationDisplayNode->SetSegmentOpacity2DFill(d->CurrentSegmentID.toStdString(), opacity);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onSegmentOpacitySliceOutlineChanged(double opacity)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode && !d->CurrentSegmentID.isEmpty())
  {
    d->SegmentationDisplayNode->SetSegmentOpacity2DOutline(d->CurrentSegmentID.toStdString(), opacity);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onSegmentOpacity3DChanged(double opacity)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode && !d->CurrentSegmentID.isEmpty())
  {
    d->SegmentationDisplayNode->SetSegmentOpacity3D(d->CurrentSegmentID.toStdString(), opacity);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onEnableClippingChanged(int state)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode)
  {
    d->SegmentationDisplayNode->SetClipping(state);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onEnableCappingChanged(int state)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode)
  {
    d->SegmentationDisplayNode->SetClippingCapSurface(state != 0);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onCappingOpacityChanged(double opacity)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode)
  {
    d->SegmentationDisplayNode->SetClippingCapOpacity(opacity);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onClipNodeChanged(vtkKSDLNode* node)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (!d->SegmentationDisplayNode)
  {
    return;
  }
  // The combo box hands over a generic node. Null or a node of another type gives a null clip
  // node, and a null ID is then passed on.
  vtkKSDLClipNode* clipNode = vtkKSDLClipNode::SafeDownCast(node);
  d->SegmentationDisplayNode->SetAndObserveClipNodeID(clipNode ? clipNode->GetID() : nullptr);
}

void qKSDLSegmentationDisplayNodeWidget::onMaterialPropertiesChanged()
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  vtkKSDLSegmentationDisplayNode* displayNode = d->SegmentationDisplayNode;
  // While a refresh copies node values into the property one at a time, each setter can fire this
  // slot. Writing then would put values not yet refreshed back into the node.
  if (d->IsUpdatingWidget || !displayNode)
  {
    return;
  }
  // Groups the seven writes into one notification. If the node signalled after SetInterpolation,
  // updateWidgetFromKSDL would overwrite the local property with the node's old ambient, diffuse
  // and other values before they were read below, and the user's edit would be lost.
  const int wasModifying = displayNode->StartModify();
  displayNode->SetInterpolation(d->MaterialProperty->GetInterpolation());
  displayNode->SetAmbient(d->MaterialProperty->GetAmbient());
  displayNode->SetDiffuse(d->MaterialProperty->GetDiffuse());
  displayNode->SetSpecular(d->MaterialProperty->GetSpecular());
  displayNode->SetPower(d->MaterialProperty->GetSpecularPower());
  displayNode->SetMetallic(d->MaterialProperty->GetMetallic());
  displayNode->SetRoughness(d->MaterialProperty->GetRoughness());
  // Must receive the value StartModify returned, so that a grouping already opened by a caller
  // stays in force.
  displayNode->EndModify(wasModifying);
}

void qKSDLSegmentationDisplayNodeWidget::onSegmentSelectionChanged(const QItemSelection&, const QItemSelection&)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  // The selection arguments are ignored and the table itself is asked for IDs, so the signal has
  // to be sent by the table view. A direct call, or a signal from another object such as a
  // selection model, yields null here and changes nothing.
  qKSDLSegmentsTableView* table = qobject_cast<qKSDLSegmentsTableView*>(this->sender());
  if (!table)
  {
    return;
  }
  const QStringList selected = table->selectedSegmentIDs();
  // The section shows a single segment, so with several selected, for example IDs "a" and "b" in
  // that order, "a" is used. An empty selection clears the ID, which disables the section below.
  d->CurrentSegmentID = selected.isEmpty() ? QString() : selected.first();
  d->updateSelectedSegmentSection();
}
