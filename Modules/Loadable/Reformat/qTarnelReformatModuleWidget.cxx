/*
 * Keeps the controls of the panel and one chosen slice node in step, in both directions. Choosing
 * a node makes the panel observe it and look up its slice logic; the controls then change the node
 * or that logic, and the node's modified event refreshes the controls through updateUi(). Controls
 * filled during a refresh have their signals blocked, or the refresh would write back to the node.
 * The rotation sliders are incremental: the panel remembers the value already applied and turns
 * the plane by the difference. setup() has to run before the other methods, since it creates the
 * controls they use.
 */
#include "qTarnelReformatModuleWidget.h"

#include "ui_qTarnelReformatModuleWidget.h"

#include <vtkTarnelReformatLogic.h>

#include <qKSDLSliceControllerWidget_p.h>

#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLCameraNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>

#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkMatrix4x4.h>

#include <QButtonGroup>
#include <QMenu>
#include <QSignalBlocker>

#include <cmath>

//-----------------------------------------------------------------------------
class qTarnelReformatModuleWidgetPrivate : public Ui_qTarnelReformatModuleWidget
{
  Q_DECLARE_PUBLIC(qTarnelReformatModuleWidget);

public:
  explicit qTarnelReformatModuleWidgetPrivate(qTarnelReformatModuleWidget& object)
    : q_ptr(&object)
  {
  }

  // Null when the panel has no logic of this type, so callers that need the logic or its scene
  // test the result first.
  vtkTarnelReformatLogic* logic() const
  {
    Q_Q(const qTarnelReformatModuleWidget);
    return vtkTarnelReformatLogic::SafeDownCast(q->logic());
  }

  void setupReformatOptionsMenu();
  void updateUi();
  void updateVisibilityControllers();
  void updateOffsetSlidersGroupBox();
  void updateOriginCoordinates();
  void updateOrientationGroupBox();
  void resetSlider(qKSDLLinearTransformSlider* slider);

  qTarnelReformatModuleWidget* q_ptr;
  QButtonGroup* OriginCoordinateReferenceButtonGroup = nullptr;
  // The chosen node, observed but not owned; null while nothing is chosen.
  vtkKSDLSliceNode* KSDLSliceNode = nullptr;
  // Looked up once per chosen node. Null without a node or an application logic, and then the
  // offset, centring and rotate-to-volume controls do nothing.
  vtkKSDLSliceLogic* KSDLSliceLogic = nullptr;
  // For X, Y and Z, the slider value already applied to the plane. A slider moved from 10 to 25
  // turns it by 15. Every reset of a slider must update its entry here, which is why resets go
  // through resetSlider().
  double LastRotationValues[3] = { 0.0, 0.0, 0.0 };
};

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidgetPrivate::setupReformatOptionsMenu()
{
  Q_Q(qTarnelReformatModuleWidget);
  // The button is the menu's parent because setMenu() does not take ownership.
  QMenu* menu = new QMenu(qTarnelReformatModuleWidget::tr("Reformat"), this->ShowReformatWidgetToolButton);
  menu->addAction(this->actionLockNormalToCamera);
  // triggered() comes from the user's choice and not from setChecked(), so showing the node's
  // state in the menu does not set the lock again.
  QObject::connect(this->actionLockNormalToCamera, SIGNAL(triggered(bool)), q,
    SLOT(onLockReformatWidgetToCamera(bool)));
  this->ShowReformatWidgetToolButton->setMenu(menu);
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidgetPrivate::updateUi()
{
  // Each part copes with a missing node: the first disables and unchecks its controls, the last
  // clears the orientation selector, and the two between leave their fields as they are.
  this->updateVisibilityControllers();
  this->updateOffsetSlidersGroupBox();
  this->updateOriginCoordinates();
  this->updateOrientationGroupBox();
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidgetPrivate::updateVisibilityControllers()
{
  vtkKSDLSliceNode* node = this->KSDLSliceNode;
  {
    // Without the blocker, setChecked() would emit toggled() and the slot would write to the node
    // in the middle of its own refresh.
    QSignalBlocker blocker(this->VisibilityCheckBox);
    this->VisibilityCheckBox->setEnabled(node != nullptr);
    this->VisibilityCheckBox->setChecked(node && node->GetSliceVisible());
  }
  {
    QSignalBlocker blocker(this->ShowReformatWidgetToolButton);
    this->ShowReformatWidgetToolButton->setEnabled(node != nullptr);
    this->ShowReformatWidgetToolButton->setChecked(node && node->GetWidgetVisible());
  }
  // The lock is shown twice, in the menu and as the check box on the camera button. Both are set
  // from the node, so changing one brings the other along.
  const bool locked = node && node->GetWidgetNormalLockedToCamera();
  {
    QSignalBlocker blocker(this->actionLockNormalToCamera);
    this->actionLockNormalToCamera->setChecked(locked);
  }
  {
    QSignalBlocker blocker(this->NormalToCameraCheckablePushButton);
    this->NormalToCameraCheckablePushButton->setCheckState(locked ? Qt::Checked : Qt::Unchecked);
  }
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidgetPrivate::updateOffsetSlidersGroupBox()
{
  if (!this->KSDLSliceNode || !this->KSDLSliceLogic)
  {
    return;
  }
  // Setting the range or value would otherwise move the slice. The blocker also covers the queued
  // connections, since a signal that is not emitted queues nothing.
  QSignalBlocker blocker(this->OffsetSlider);
  const double* spacing = this->KSDLSliceLogic->GetLowestVolumeSliceSpacing();
  // The third component is the distance between slices along the normal: 2.5 for an axial view of
  // a volume with slices 2.5 mm apart.
  const double step = spacing ? spacing[2] : 0.0;
  // Without a volume there is no spacing: the slider keeps its step (a step
  // of 0 is no step at all, and the slider would only warn about it).
  if (step > 0.0)
  {
    this->OffsetSlider->setSingleStep(step);
    this->OffsetSlider->setPageStep(step);
  }
  // Starts as an empty range, with each minimum above its maximum. The last pair holds the limits
  // along the normal, the direction in which the offset moves.
  double bounds[6] = { 0, -1, 0, -1, 0, -1 };
  this->KSDLSliceLogic->GetLowestVolumeSliceBounds(bounds, false);
  // The range comes before the value; in the other order the new offset could be cut to the limits
  // of the previous volume.
  this->OffsetSlider->setRange(bounds[4], bounds[5]);
  this->OffsetSlider->setValue(this->KSDLSliceLogic->GetSliceOffset());
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidgetPrivate::updateOriginCoordinates()
{
  if (!this->logic() || !this->KSDLSliceNode)
  {
    return;
  }
  QSignalBlocker blocker(this->InVolumeCoordinatesWidget);
  double bounds[6] = { 0, 0, 0, 0, 0, 0 };
  if (!vtkTarnelReformatLogic::GetVolumeBounds(this->KSDLSliceNode, bounds))
  {
    // No volume shown: any origin may be typed.
    for (int i = 0; i < 3; ++i)
    {
      bounds[2 * i] = -100000.0;
      bounds[2 * i + 1] = 100000.0;
    }
  }
  // The widget has one range for all three coordinates, so it must span the lowest minimum and the
  // highest maximum. Bounds of 0 to 100, -50 to 50 and 10 to 200 give -50 to 200, and a first
  // coordinate of -50 can be typed although the volume starts at 0 there.
  this->InVolumeCoordinatesWidget->setMinimum(std::min({ bounds[0], bounds[2], bounds[4] }));
  this->InVolumeCoordinatesWidget->setMaximum(std::max({ bounds[1], bounds[3], bounds[5] }));
  // Column 3 of the matrix is the plane's origin; column 2, used for the normal field, is its
  // normal.
  vtkMatrix4x4* sliceToRAS = this->KSDLSliceNode->GetSliceToRAS();
  this->InVolumeCoordinatesWidget->setCoordinates(sliceToRAS->GetElement(0, 3), sliceToRAS->GetElement(1, 3),
    sliceToRAS->GetElement(2, 3));
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidgetPrivate::updateOrientationGroupBox()
{
  if (!this->KSDLSliceNode)
  {
    QSignalBlocker blocker(this->SliceOrientationSelector);
    this->SliceOrientationSelector->setCurrentIndex(-1);
    return;
  }
  // The slice controller's own function fills the selector, so the entries here follow the same
  // rules as in the slice views.
  qKSDLSliceControllerWidgetPrivate::updateSliceOrientationSelector(this->KSDLSliceNode,
    this->SliceOrientationSelector);
  // Needed while a rotation slider is dragged: each turn refreshes this field, and an unblocked
  // change would call setSliceNormal(), which resets the slider under the user's hand.
  QSignalBlocker blocker(this->NormalCoordinatesWidget);
  vtkMatrix4x4* sliceToRAS = this->KSDLSliceNode->GetSliceToRAS();
  this->NormalCoordinatesWidget->setCoordinates(sliceToRAS->GetElement(0, 2), sliceToRAS->GetElement(1, 2),
    sliceToRAS->GetElement(2, 2));
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidgetPrivate::resetSlider(qKSDLLinearTransformSlider* slider)
{
  // Puts the slider back without turning the plane. With its signals on, a reset from 30 to 0
  // would reach onSliderRotationChanged() and undo the 30 degrees.
  QSignalBlocker blocker(slider);
  slider->reset();
  const qKSDLLinearTransformSlider* sliders[3] = { this->RotateXSlider, this->RotateYSlider, this->RotateZSlider };
  for (int i = 0; i < 3; ++i)
  {
    if (slider == sliders[i])
    {
      // Takes the value the slider really has after the reset. If the old one stayed, a slider
      // reset from 30 and moved to 7 would turn the plane by -23 degrees instead of 7.
      this->LastRotationValues[i] = slider->value();
    }
  }
}

//-----------------------------------------------------------------------------
qTarnelReformatModuleWidget::qTarnelReformatModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelReformatModuleWidgetPrivate(*this))
{
}

//-----------------------------------------------------------------------------
qTarnelReformatModuleWidget::~qTarnelReformatModuleWidget() = default;

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidget::setup()
{
  Q_D(qTarnelReformatModuleWidget);
  this->Superclass::setup();
  // Creates the controls and the action, so everything below, the options menu included, has to
  // come after it.
  d->setupUi(this);

  QIcon visibility;
  // The open eye while the slice is shown in the 3D views.
  visibility.addFile(":/Icons/VisibleOff.png", QSize(), QIcon::Normal, QIcon::Off);
  visibility.addFile(":/Icons/VisibleOn.png", QSize(), QIcon::Normal, QIcon::On);
  d->VisibilityCheckBox->setIndicatorIcon(visibility);
  d->VisibilityCheckBox->setIndicatorIconSize(QSize(21, 21));
  // The check box sits at the left of the button. It switches the lock to the camera, while the
  // rest of the button aligns the plane once.
  d->NormalToCameraCheckablePushButton->setIndicatorAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  d->setupReformatOptionsMenu();

  connect(d->VisibilityCheckBox, SIGNAL(toggled(bool)), this, SLOT(onSliceVisibilityChanged(bool)));
  connect(d->ShowReformatWidgetToolButton, SIGNAL(toggled(bool)), this, SLOT(onReformatWidgetVisibilityChanged(bool)));
  connect(d->SliceNodeSelector, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this, SLOT(onNodeSelected(vtkKSDLNode*)));
  // Both offset signals are queued, so the slice moves from the event loop after the slider has
  // finished its own handling. valueIsChanging() leads to a slot that leaves the interaction open,
  // valueChanged() to one that also ends it.
  connect(d->OffsetSlider, SIGNAL(valueChanged(double)), this, SLOT(setSliceOffsetValue(double)), Qt::QueuedConnection);
  connect(d->OffsetSlider, SIGNAL(valueIsChanging(double)), this, SLOT(onTrackSliceOffsetValueChanged(double)),
    Qt::QueuedConnection);
  // Connected by function: the slots take arrays of three, the signal a pointer.
  connect(d->InVolumeCoordinatesWidget, &ctkCoordinatesWidget::coordinatesChanged, this,
    &qTarnelReformatModuleWidget::setWorldPosition);
  connect(d->SliceOrientationSelector, SIGNAL(currentTextChanged(QString)), this,
    SLOT(onSliceOrientationChanged(QString)));
  // This and the other plain buttons act on pressed(), so the plane changes as the mouse goes down
  // and dragging off the button does not cancel it.
  connect(d->CenterPushButton, SIGNAL(pressed()), this, SLOT(centerSliceNode()));
  // setSliceNormal() has two forms, and qOverload picks the one that takes an array.
  connect(d->NormalCoordinatesWidget, &ctkCoordinatesWidget::coordinatesChanged, this,
    qOverload<double*>(&qTarnelReformatModuleWidget::setSliceNormal));
  connect(d->RotateToVolumePlanePushButton, SIGNAL(pressed()), this, SLOT(rotateToVolumePlane()));
  connect(d->FlipHorizontalPushButton, SIGNAL(pressed()), this, SLOT(flipHorizontal()));
  connect(d->FlipVerticalPushButton, SIGNAL(pressed()), this, SLOT(flipVertical()));
  connect(d->RotateClockwisePushButton, SIGNAL(pressed()), this, SLOT(rotateClockwise()));
  connect(d->RotateCounterClockwisePushButton, SIGNAL(pressed()), this, SLOT(rotateCounterClockwise()));
  connect(d->NormalToLRPushButton, SIGNAL(pressed()), this, SLOT(setNormalToAxisLR()));
  connect(d->NormalToPAPushButton, SIGNAL(pressed()), this, SLOT(setNormalToAxisPA()));
  connect(d->NormalToISPushButton, SIGNAL(pressed()), this, SLOT(setNormalToAxisIS()));
  // The button has two separate effects: clicked() aligns the plane once, and checkBoxToggled()
  // switches the lasting lock.
  connect(d->NormalToCameraCheckablePushButton, SIGNAL(clicked()), this, SLOT(setNormalToCamera()));
  connect(d->NormalToCameraCheckablePushButton, SIGNAL(checkBoxToggled(bool)), this,
    SLOT(onLockReformatWidgetToCamera(bool)));
  // One slot serves the three sliders and tells them apart by sender().
  for (qKSDLLinearTransformSlider* slider : { d->RotateXSlider, d->RotateYSlider, d->RotateZSlider })
  {
    connect(slider, SIGNAL(valueChanged(double)), this, SLOT(onSliderRotationChanged(double)));
  }

  // The ids 0 and 1 are the numbers onOriginCoordinateReferenceButtonPressed() receives; there 1
  // shows the volume coordinates and anything else the on-plane box.
  d->OriginCoordinateReferenceButtonGroup = new QButtonGroup(this);
  d->OriginCoordinateReferenceButtonGroup->addButton(d->OnPlaneRadioButton, 0);
  d->OriginCoordinateReferenceButtonGroup->addButton(d->InVolumeRadioButton, 1);
  // The choice itself is hidden, so the panel starts and stays with volume coordinates unless code
  // shows the box again.
  d->CoordinateReferenceGroupBox->hide();
  d->InVolumeRadioButton->setChecked(true);
  // Hidden by hand, because setChecked() does not emit buttonPressed() and the slot that would do
  // it is not called.
  d->OnPlaneGroupBox->hide();
  connect(d->OriginCoordinateReferenceButtonGroup, SIGNAL(buttonPressed(int)), this,
    SLOT(onOriginCoordinateReferenceButtonPressed(int)));
  // Nothing chosen yet: the controls say so.
  d->updateUi();
}

//-----------------------------------------------------------------------------
bool qTarnelReformatModuleWidget::setEditedNode(vtkKSDLNode* node, QString role, QString context)
{
  Q_D(qTarnelReformatModuleWidget);
  Q_UNUSED(role);
  Q_UNUSED(context);
  vtkKSDLSliceNode* sliceNode = vtkKSDLSliceNode::SafeDownCast(node);
  if (!sliceNode)
  {
    // A composite node stands for the slice view it belongs to, so its slice node is edited. If
    // none is found, the call returns false and the current choice stays.
    if (vtkKSDLSliceCompositeNode* composite = vtkKSDLSliceCompositeNode::SafeDownCast(node))
    {
      sliceNode = vtkKSDLSliceLogic::GetSliceNode(composite);
    }
  }
  if (!sliceNode)
  {
    return false;
  }
  // Goes through the selector, whose signal calls onNodeSelected(), so a choice by code and one by
  // the user take the same path.
  d->SliceNodeSelector->setCurrentNode(sliceNode);
  return true;
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidget::onNodeSelected(vtkKSDLNode* node)
{
  Q_D(qTarnelReformatModuleWidget);
  // Null or a node of another type becomes null, which leaves the panel without a node and its
  // controls disabled.
  vtkKSDLSliceNode* sliceNode = vtkKSDLSliceNode::SafeDownCast(node);
  // Moves the observation from the old node to the new one. This has to come before the member is
  // overwritten, since the old pointer is needed to disconnect.
  this->qvtkReconnect(d->KSDLSliceNode, sliceNode, vtkCommand::ModifiedEvent, this,
    SLOT(onKSDLSliceNodeModified(vtkObject*)));
  d->KSDLSliceNode = sliceNode;
  vtkKSDLApplicationLogic* appLogic = this->logic() ? this->logic()->GetKSDLApplicationLogic() : nullptr;
  // Found again for each node, as every slice view has its own logic. updateUi() follows because
  // the offset slider reads from it.
  d->KSDLSliceLogic = appLogic && sliceNode ? appLogic->GetSliceLogic(sliceNode) : nullptr;
  d->updateUi();
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidget::onKSDLSliceNodeModified(vtkObject* caller)
{
  Q_D(qTarnelReformatModuleWidget);
  if (!vtkKSDLSliceNode::SafeDownCast(caller))
  {
    return;
  }
  // Any change of the node, from this panel or elsewhere, refreshes all the controls.
  d->updateUi();
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidget::onSliceVisibilityChanged(bool visible)
{
  Q_D(qTarnelReformatModuleWidget);
  if (d->KSDLSliceNode)
  {
    d->KSDLSliceNode->SetSliceVisible(visible);
  }
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidget::onReformatWidgetVisibilityChanged(bool visible)
{
  Q_D(qTarnelReformatModuleWidget);
  if (!d->KSDLSliceNode)
  {
    return;
  }
  // Showing the widget shows the slice as well; hiding it leaves the slice alone. If the first
  // setter triggers a refresh, the button briefly goes back to unchecked, as the widget is still
  // off, and the second setter puts it right. The parameter is not touched by that.
  if (visible)
  {
    d->KSDLSliceNode->SetSliceVisible(true);
  }
  d->KSDLSliceNode->SetWidgetVisible(visible);
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidget::onLockReformatWidgetToCamera(bool lock)
{
  Q_D(qTarnelReformatModuleWidget);
  if (!d->KSDLSliceNode)
  {
    return;
  }
  // The lock acts on the reformat widget, so locking shows it. Unlocking does not hide it, since
  // it may have been shown for its own sake.
  if (lock)
  {
    d->KSDLSliceNode->SetWidgetVisible(true);
  }
  d->KSDLSliceNode->SetWidgetNormalLockedToCamera(lock);
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidget::setSliceOffsetValue(double offset)
{
  Q_D(qTarnelReformatModuleWidget);
  if (!d->KSDLSliceLogic)
  {
    return;
  }
  // The move is enclosed in a start and an end, so that the final value also closes an interaction
  // left open by onTrackSliceOffsetValueChanged().
  d->KSDLSliceLogic->StartSliceOffsetInteraction();
  d->KSDLSliceLogic->SetSliceOffset(offset);
  d->KSDLSliceLogic->EndSliceOffsetInteraction();
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidget::onTrackSliceOffsetValueChanged(double offset)
{
  Q_D(qTarnelReformatModuleWidget);
  if (!d->KSDLSliceLogic)
  {
    return;
  }
  // Called repeatedly during a drag and starts without ending; setSliceOffsetValue() ends the
  // interaction.
  d->KSDLSliceLogic->StartSliceOffsetInteraction();
  d->KSDLSliceLogic->SetSliceOffset(offset);
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidget::setWorldPosition(double newWorldPosition[3])
{
  Q_D(qTarnelReformatModuleWidget);
  if (!d->logic() || !d->KSDLSliceNode || !newWorldPosition)
  {
    return;
  }
  vtkTarnelReformatLogic::SetSliceOrigin(d->KSDLSliceNode, newWorldPosition);
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidget::centerSliceNode()
{
  Q_D(qTarnelReformatModuleWidget);
  if (!d->logic() || !d->KSDLSliceNode || !d->KSDLSliceLogic)
  {
    return;
  }
  double bounds[6];
  // With no volume shown there is no centre to move to, and bounds holds nothing usable, so the
  // plane stays where it is.
  if (!vtkTarnelReformatLogic::GetVolumeBounds(d->KSDLSliceNode, bounds))
  {
    return;
  }
  double centre[3];
  vtkTarnelReformatLogic::GetCenterFromBounds(bounds, centre);
  vtkTarnelReformatLogic::SetSliceOrigin(d->KSDLSliceNode, centre);
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidget::setSliceNormal(double x, double y, double z)
{
  double normal[3] = { x, y, z };
  this->setSliceNormal(normal);
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidget::setSliceNormal(double normal[3])
{
  Q_D(qTarnelReformatModuleWidget);
  if (!d->logic() || !d->KSDLSliceNode || !normal)
  {
    return;
  }
  // A new normal makes the angles shown by the sliders meaningless, so all three go back first,
  // without turning the plane.
  d->resetSlider(d->RotateXSlider);
  d->resetSlider(d->RotateYSlider);
  d->resetSlider(d->RotateZSlider);
  // Works on a copy, since the array belongs to the caller and may be the coordinates widget's
  // own.
  double unit[3] = { normal[0], normal[1], normal[2] };
  const double length = std::sqrt(unit[0] * unit[0] + unit[1] * unit[1] + unit[2] * unit[2]);
  // A typed (0, 0, 2) has length 2 and becomes (0, 0, 1). A zero length is not divided by, which
  // would fill the normal with NaN.
  if (length != 0.0)
  {
    for (double& component : unit)
    {
      component /= length;
    }
  }
  // The logic refuses a zero normal; the plane stays as it is.
  vtkTarnelReformatLogic::SetSliceNormal(d->KSDLSliceNode, unit);
  // Called directly and not left to the node's event, because a refused or unchanged normal may
  // cause none. After (0, 0, 2) is typed on an axial plane, the field must still go back to (0, 0,
  // 1).
  d->updateOrientationGroupBox();
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidget::setNormalToAxisLR()
{
  // The normals follow the RAS axes: the first points to the right, the second to the front, the
  // third to the head.
  this->setSliceNormal(1.0, 0.0, 0.0);
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidget::setNormalToAxisPA()
{
  this->setSliceNormal(0.0, 1.0, 0.0);
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidget::setNormalToAxisIS()
{
  this->setSliceNormal(0.0, 0.0, 1.0);
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidget::onSliceNormalToAxisChanged(AxesReferenceType axis)
{
  double normal[3] = { 0.0, 0.0, 0.0 };
  // The axis is used as an index, so it is checked first. Any other value leaves a zero normal:
  // the plane stays, though the sliders are still reset.
  if (axis >= axisX && axis <= axisZ)
  {
    normal[axis] = 1.0;
  }
  this->setSliceNormal(normal);
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidget::setNormalToCamera()
{
  Q_D(qTarnelReformatModuleWidget);
  vtkKSDLScene* scene = d->logic() ? d->logic()->GetKSDLScene() : nullptr;
  // Takes the first camera in the scene, whichever 3D view it belongs to. Without one nothing
  // changes, not even the lock.
  vtkKSDLCameraNode* camera =
    scene ? vtkKSDLCameraNode::SafeDownCast(scene->GetFirstNodeByClass("vtkKSDLCameraNode")) : nullptr;
  if (!camera || !camera->GetCamera())
  {
    return;
  }
  // Aligning once replaces the lasting lock. Unchecking emits checkBoxToggled(), which unlocks the
  // node through onLockReformatWidgetToCamera(false) before the new normal is set.
  if (d->NormalToCameraCheckablePushButton->checkState() == Qt::Checked)
  {
    d->NormalToCameraCheckablePushButton->setCheckState(Qt::Unchecked);
  }
  double normal[3];
  // The vector points from the focal point back to the camera and has length 1. A camera at (100,
  // 50, 20) looking at the origin gives about (0.880, 0.440, 0.176), so the plane faces the
  // viewer.
  camera->GetCamera()->GetViewPlaneNormal(normal);
  this->setSliceNormal(normal);
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidget::rotateToVolumePlane()
{
  Q_D(qTarnelReformatModuleWidget);
  if (!d->KSDLSliceNode || !d->KSDLSliceLogic)
  {
    return;
  }
  // The flag names the kind of change for the interaction, and the end call has to follow the
  // rotation to close it.
  d->KSDLSliceLogic->StartSliceNodeInteraction(vtkKSDLSliceNode::RotateToBackgroundVolumePlaneFlag);
  d->KSDLSliceLogic->RotateSliceToLowestVolumeAxes(true);
  d->KSDLSliceLogic->EndSliceNodeInteraction();
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidget::flipHorizontal()
{
  Q_D(qTarnelReformatModuleWidget);
  // A half-turn about the slice's vertical axis: left and right change places and the normal is
  // reversed, while the origin stays.
  vtkTarnelReformatLogic::RotateSlice(d->KSDLSliceNode, 1, 180.0);
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidget::flipVertical()
{
  Q_D(qTarnelReformatModuleWidget);
  // The same about the horizontal axis, so up and down change places.
  vtkTarnelReformatLogic::RotateSlice(d->KSDLSliceNode, 0, 180.0);
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidget::rotateClockwise()
{
  Q_D(qTarnelReformatModuleWidget);
  // The plane's axes turn by +90 degrees about the normal, so the new horizontal axis is the old
  // vertical one. What was at the top of the picture moves to the right, which looks clockwise.
  vtkTarnelReformatLogic::RotateSlice(d->KSDLSliceNode, 2, 90.0);
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidget::rotateCounterClockwise()
{
  Q_D(qTarnelReformatModuleWidget);
  vtkTarnelReformatLogic::RotateSlice(d->KSDLSliceNode, 2, -90.0);
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidget::onSliceOrientationChanged(const QString& orientation)
{
  Q_D(qTarnelReformatModuleWidget);
  if (!d->KSDLSliceNode)
  {
    return;
  }
  // The preset replaces any earlier turn, so the sliders start again from their reset values.
  d->resetSlider(d->RotateXSlider);
  d->resetSlider(d->RotateYSlider);
  d->resetSlider(d->RotateZSlider);
  // The byte array made by toUtf8() lives until the end of this statement, long enough for the
  // call but not for a pointer kept afterwards.
  d->KSDLSliceNode->SetOrientation(orientation.toUtf8().constData());
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidget::onOriginCoordinateReferenceButtonPressed(int reference)
{
  Q_D(qTarnelReformatModuleWidget);
  d->OnPlaneGroupBox->setVisible(reference != 1);
  d->InVolumeCoordinatesWidget->setVisible(reference == 1);
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleWidget::onSliderRotationChanged(double value)
{
  Q_D(qTarnelReformatModuleWidget);
  // sender() is set only while a signal is being delivered. If the slot is called directly, no
  // slider matches, axis stays -1 and the plane is not turned.
  QObject* sender = this->sender();
  int axis = -1;
  if (sender == d->RotateXSlider)
  {
    axis = 0;
    // The other two sliders go back, because each turn is about the slice's current axes, and
    // these have moved since those sliders were used.
    d->resetSlider(d->RotateYSlider);
    d->resetSlider(d->RotateZSlider);
  }
  else if (sender == d->RotateYSlider)
  {
    axis = 1;
    d->resetSlider(d->RotateXSlider);
    d->resetSlider(d->RotateZSlider);
  }
  else if (sender == d->RotateZSlider)
  {
    axis = 2;
    d->resetSlider(d->RotateXSlider);
    d->resetSlider(d->RotateYSlider);
  }
  if (axis < 0)
  {
    return;
  }
  // Turns by the change since the last value, so 10, 20 and then 15 give turns of 10, 10 and -5
  // degrees. The new value is stored afterwards; stored before, the difference would always be 0.
  vtkTarnelReformatLogic::RotateSlice(d->KSDLSliceNode, axis, value - d->LastRotationValues[axis]);
  d->LastRotationValues[axis] = value;
}
