/*
 * Lets the user apply a preset to a volume property node and then shift it with a slider.
 * Activating a preset copies its content into the target node held by a weak pointer; moving the
 * slider emits presetOffsetChanged with the difference from the last position, and the shift
 * itself is left to whoever receives that signal. OldPresetPosition and the slider must be reset
 * together, position first, whenever the target or its content is replaced. The slider's press,
 * move and release also become interaction events on the target's vtkVolumeProperty.
 */
#include "qTarnelVolumeRenderingPresetComboBox.h"

#include "ui_qTarnelVolumeRenderingPresetComboBox.h"

#include <vtkKSDLVolumePropertyNode.h>

#include <ctkUtils.h>

#include <vtkColorTransferFunction.h>
#include <vtkCommand.h>
#include <vtkVolumeProperty.h>
#include <vtkWeakPointer.h>

#include <QDebug>
#include <QSignalBlocker>

//-----------------------------------------------------------------------------
class qTarnelVolumeRenderingPresetComboBoxPrivate : public Ui_qTarnelVolumeRenderingPresetComboBox
{
  Q_DECLARE_PUBLIC(qTarnelVolumeRenderingPresetComboBox);

protected:
  qTarnelVolumeRenderingPresetComboBox* const q_ptr;

public:
  explicit qTarnelVolumeRenderingPresetComboBoxPrivate(qTarnelVolumeRenderingPresetComboBox& object)
    : q_ptr(&object)
  {
  }
  void init();

  // The slider position already announced through presetOffsetChanged; offsetPreset subtracts it
  // to get the next step.
  double OldPresetPosition = 0.0;
  // Does not keep the node alive and turns null when the node is deleted, which is why each use
  // tests it first.
  vtkWeakPointer<vtkKSDLVolumePropertyNode> VolumePropertyNode;
};

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingPresetComboBoxPrivate::init()
{
  Q_Q(qTarnelVolumeRenderingPresetComboBox);
  this->setupUi(q);
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->PresetComboBox, SLOT(setKSDLScene(vtkKSDLScene*)));
  // Applying hangs on nodeActivated, while the currentNodeChanged signals below are merely passed
  // on to users of this widget.
  QObject::connect(this->PresetComboBox, SIGNAL(nodeActivated(vtkKSDLNode*)), q, SLOT(applyPreset(vtkKSDLNode*)));
  QObject::connect(this->PresetComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), q,
    SIGNAL(currentNodeChanged(vtkKSDLNode*)));
  QObject::connect(this->PresetComboBox, SIGNAL(currentNodeIDChanged(QString)), q,
    SIGNAL(currentNodeIDChanged(QString)));
  // Slots run in the order of connection, so the offset is announced before interaction() sends
  // its event for the same move.
  QObject::connect(this->PresetOffsetSlider, SIGNAL(valueChanged(double)), q, SLOT(offsetPreset(double)));
  QObject::connect(this->PresetOffsetSlider, SIGNAL(valueChanged(double)), q, SLOT(interaction()));
  QObject::connect(this->PresetOffsetSlider, SIGNAL(sliderPressed()), q, SLOT(startInteraction()));
  QObject::connect(this->PresetOffsetSlider, SIGNAL(sliderReleased()), q, SLOT(endInteraction()));
  this->PresetComboBox->setKSDLScene(nullptr);
  this->PresetComboBox->setCurrentNode(nullptr);
}

//-----------------------------------------------------------------------------
qTarnelVolumeRenderingPresetComboBox::qTarnelVolumeRenderingPresetComboBox(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelVolumeRenderingPresetComboBoxPrivate(*this))
{
  Q_D(qTarnelVolumeRenderingPresetComboBox);
  d->init();
}

//-----------------------------------------------------------------------------
qTarnelVolumeRenderingPresetComboBox::~qTarnelVolumeRenderingPresetComboBox() = default;

//-----------------------------------------------------------------------------
vtkKSDLNode* qTarnelVolumeRenderingPresetComboBox::currentNode() const
{
  Q_D(const qTarnelVolumeRenderingPresetComboBox);
  return d->PresetComboBox->currentNode();
}

//-----------------------------------------------------------------------------
QString qTarnelVolumeRenderingPresetComboBox::currentNodeID() const
{
  Q_D(const qTarnelVolumeRenderingPresetComboBox);
  return d->PresetComboBox->currentNodeID();
}

//-----------------------------------------------------------------------------
vtkKSDLVolumePropertyNode* qTarnelVolumeRenderingPresetComboBox::ksdlVolumePropertyNode() const
{
  Q_D(const qTarnelVolumeRenderingPresetComboBox);
  // Null when no node was set, when the one set was of another type, or when it has since been
  // deleted.
  return d->VolumePropertyNode;
}

//-----------------------------------------------------------------------------
bool qTarnelVolumeRenderingPresetComboBox::showIcons() const
{
  Q_D(const qTarnelVolumeRenderingPresetComboBox);
  return d->PresetComboBox->showIcons();
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingPresetComboBox::setShowIcons(bool show)
{
  Q_D(qTarnelVolumeRenderingPresetComboBox);
  d->PresetComboBox->setShowIcons(show);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingPresetComboBox::setCurrentNode(vtkKSDLNode* node)
{
  Q_D(qTarnelVolumeRenderingPresetComboBox);
  // Changes the selection in the inner box; copying into the target is the work of applyPreset.
  d->PresetComboBox->setCurrentNode(node);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingPresetComboBox::setCurrentNodeID(const QString& nodeID)
{
  Q_D(qTarnelVolumeRenderingPresetComboBox);
  d->PresetComboBox->setCurrentNodeID(nodeID);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingPresetComboBox::setKSDLVolumePropertyNode(vtkKSDLNode* node)
{
  Q_D(qTarnelVolumeRenderingPresetComboBox);
  d->VolumePropertyNode = vtkKSDLVolumePropertyNode::SafeDownCast(node);
  // Cleared before the slider moves: setValue(0) runs offsetPreset at once, and with the old
  // position already 0 it emits a difference of 0. In the reverse order a slider at 30 would emit
  // -30 and shift the new node.
  d->OldPresetPosition = 0.0;
  d->PresetOffsetSlider->setValue(0.0);
  this->updatePresetSliderRange();
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingPresetComboBox::resetOffset()
{
  Q_D(qTarnelVolumeRenderingPresetComboBox);
  // Makes the present state the new zero point without undoing the shift: a slider at 30 returns
  // to 0 with an emitted difference of 0, so the functions stay where they are.
  d->OldPresetPosition = 0.0;
  d->PresetOffsetSlider->setValue(0.0);
  this->updatePresetSliderRange();
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingPresetComboBox::updatePresetSliderRange()
{
  Q_D(qTarnelVolumeRenderingPresetComboBox);
  vtkKSDLVolumePropertyNode* target = d->VolumePropertyNode;
  // While the user holds the slider its range stays fixed, as a new range would change what the
  // handle's position means in the middle of a drag.
  if (!target || !target->GetVolumeProperty() || d->PresetOffsetSlider->isSliderDown())
  {
    return;
  }
  double range[2];
  target->GetEffectiveRange(range);
  // A minimum above the maximum marks a range not yet computed. It is calculated once and read
  // again; if that fails, the slider keeps its former range.
  if (range[0] > range[1])
  {
    if (!target->CalculateEffectiveRange(0))
    {
      return;
    }
    target->GetEffectiveRange(range);
  }
  const double width = range[1] - range[0];
  // A new range can clamp the value, and the blocker keeps such a change from reaching
  // offsetPreset as if the user had moved the slider.
  const QSignalBlocker blocker(d->PresetOffsetSlider);
  // The shift may go one full width either way. A range of 0 to 1000 gives a slider from -1000 to
  // 1000 with a step of 1000 / 500 = 2.
  d->PresetOffsetSlider->setRange(-width, width);
  const double step = ctk::closestPowerOfTen(width) / 500.0;
  // A range of one value (an empty or constant property) has no step: the
  // slider keeps its steps rather than being given none.
  if (step > 0.0)
  {
    d->PresetOffsetSlider->setSingleStep(step);
    d->PresetOffsetSlider->setPageStep(step);
  }
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingPresetComboBox::offsetPreset(double newPosition)
{
  Q_D(qTarnelVolumeRenderingPresetComboBox);
  if (!d->VolumePropertyNode)
  {
    return;
  }
  // Emits steps, not totals: moving from 0 to 10 and on to 25 emits 10 and then 15. A receiver has
  // to add each step to the present state.
  emit this->presetOffsetChanged(newPosition - d->OldPresetPosition, 0.0, false);
  d->OldPresetPosition = newPosition;
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingPresetComboBox::startInteraction()
{
  Q_D(qTarnelVolumeRenderingPresetComboBox);
  if (d->VolumePropertyNode && d->VolumePropertyNode->GetVolumeProperty())
  {
    // The event is sent from the vtkVolumeProperty, so observers of the property learn of the drag
    // without knowing this widget.
    d->VolumePropertyNode->GetVolumeProperty()->InvokeEvent(vtkCommand::StartInteractionEvent);
  }
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingPresetComboBox::interaction()
{
  Q_D(qTarnelVolumeRenderingPresetComboBox);
  // Runs on every value change, so setting the slider from code also sends this event, without a
  // start or end around it.
  if (d->VolumePropertyNode && d->VolumePropertyNode->GetVolumeProperty())
  {
    d->VolumePropertyNode->GetVolumeProperty()->InvokeEvent(vtkCommand::InteractionEvent);
  }
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingPresetComboBox::endInteraction()
{
  Q_D(qTarnelVolumeRenderingPresetComboBox);
  if (d->VolumePropertyNode && d->VolumePropertyNode->GetVolumeProperty())
  {
    d->VolumePropertyNode->GetVolumeProperty()->InvokeEvent(vtkCommand::EndInteractionEvent);
  }
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingPresetComboBox::applyPreset(vtkKSDLNode* node)
{
  Q_D(qTarnelVolumeRenderingPresetComboBox);
  // The inner box's signals arrive even while this widget's own are blocked, so blocking them is
  // checked here to keep the target unchanged.
  if (!node || this->signalsBlocked())
  {
    return;
  }
  vtkKSDLVolumePropertyNode* preset = vtkKSDLVolumePropertyNode::SafeDownCast(node);
  vtkKSDLVolumePropertyNode* target = d->VolumePropertyNode;
  if (!preset || !target)
  {
    return;
  }
  vtkColorTransferFunction* color =
    preset->GetVolumeProperty() ? preset->GetVolumeProperty()->GetRGBTransferFunction(0) : nullptr;
  const double* range = color ? color->GetRange() : nullptr;
  // A preset without colours or with an inverted colour range is refused before the target is
  // touched.
  if (!range || range[0] > range[1])
  {
    qCritical() << "void qTarnelVolumeRenderingPresetComboBox::applyPreset(vtkKSDLNode *)"
                << ": Invalid volume property preset node";
    return;
  }
  // Groups the copy and the renaming into one modification; handing wasModifying back to EndModify
  // respects a grouping already begun by a caller.
  int wasModifying = target->StartModify();
  target->CopyContent(preset);
  target->SetName(preset->GetName());
  target->EndModify(wasModifying);
  // The copied content is unshifted, so the slider restarts at zero, position first as in
  // setKSDLVolumePropertyNode. The range follows last, because it is derived from the content just
  // copied.
  d->OldPresetPosition = 0.0;
  d->PresetOffsetSlider->setValue(0.0);
  this->updatePresetSliderRange();
}
