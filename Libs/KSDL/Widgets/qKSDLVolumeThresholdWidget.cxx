/*
 * Keeps the threshold editor and the scalar volume's display node in step, in both directions.
 * Moves of the range widget and picks in the combo box reach setThreshold and setAutoThreshold,
 * which write to the node; a modified node then leads to updateWidgetFromKSDLDisplayNode, which
 * fills the widgets again. The node holds the mode as two flags, apply and automatic, while the
 * combo box shows it as one index. Ranges go through the private part's setRange, so that the
 * popup, decimals and steps follow, except in setMinimum and setMaximum.
 */
#include "qKSDLVolumeThresholdWidget.h"
#include "qKSDLVolumeWidget_p.h"
#include "ui_qKSDLVolumeThresholdWidget.h"

#include <ctkDoubleSpinBox.h>

#include <vtkKSDLScalarVolumeDisplayNode.h>

#include <QMenu>

#include <algorithm>

//-----------------------------------------------------------------------------
class qKSDLVolumeThresholdWidgetPrivate : public qKSDLVolumeWidgetPrivate, public Ui_qKSDLVolumeThresholdWidget
{
  Q_DECLARE_PUBLIC(qKSDLVolumeThresholdWidget);

public:
  explicit qKSDLVolumeThresholdWidgetPrivate(qKSDLVolumeThresholdWidget& object)
    : qKSDLVolumeWidgetPrivate(object)
  {
  }
  // The overrides of init, blockSignals and setRange call the base version for the shared popup.
  // The base setDecimals and setSingleStep are empty, so these two replace them outright.
  void init() override;
  bool blockSignals(bool block) override;
  void setRange(double min, double max) override;
  void setDecimals(int decimals) override;
  void setSingleStep(double singleStep) override;
};

//-----------------------------------------------------------------------------
void qKSDLVolumeThresholdWidgetPrivate::init()
{
  Q_Q(qKSDLVolumeThresholdWidget);
  // The base init creates RangeMenu, which the button takes below. setupUi creates the widgets, so
  // nothing that touches the range widget may run before it.
  this->qKSDLVolumeWidgetPrivate::init();
  this->setupUi(q);
  // Decimals chosen from the keyboard last until the next setRange, which derives them from the
  // range again.
  this->VolumeThresholdRangeWidget->minimumSpinBox()->setDecimalsOption(
    ctkDoubleSpinBox::DecimalsByShortcuts | ctkDoubleSpinBox::DecimalsByKey);
  this->VolumeThresholdRangeWidget->maximumSpinBox()->setDecimalsOption(
    ctkDoubleSpinBox::DecimalsByShortcuts | ctkDoubleSpinBox::DecimalsByKey);
  QObject::connect(this->VolumeThresholdRangeWidget, SIGNAL(valuesChanged(double, double)), q,
    SLOT(setThreshold(double, double)));
  // The index is taken as a ControlMode, so the combo box entries must stay in the order Auto (0),
  // Manual (1), Off (2).
  QObject::connect(this->AutoManualComboBox, SIGNAL(currentIndexChanged(int)), q, SLOT(setAutoThreshold(int)));
  this->RangeButton->setMenu(this->RangeMenu);
  this->RangeButton->setPopupMode(QToolButton::InstantPopup);
}

//-----------------------------------------------------------------------------
bool qKSDLVolumeThresholdWidgetPrivate::blockSignals(bool block)
{
  // The state returned is that of the private object alone. The combo box is not blocked here.
  const bool previous = this->qKSDLVolumeWidgetPrivate::blockSignals(block);
  this->VolumeThresholdRangeWidget->blockSignals(block);
  return previous;
}

//-----------------------------------------------------------------------------
void qKSDLVolumeThresholdWidgetPrivate::setRange(double min, double max)
{
  // The base call comes back through setDecimals and setSingleStep, so the range widget has its
  // new decimals and step before its new range. A range of 0 to 255 has order 2, which gives no
  // decimals and a step of 1.
  this->qKSDLVolumeWidgetPrivate::setRange(min, max);
  this->VolumeThresholdRangeWidget->setRange(min, max);
}

//-----------------------------------------------------------------------------
void qKSDLVolumeThresholdWidgetPrivate::setDecimals(int decimals)
{
  this->VolumeThresholdRangeWidget->setDecimals(decimals);
}

//-----------------------------------------------------------------------------
void qKSDLVolumeThresholdWidgetPrivate::setSingleStep(double singleStep)
{
  this->VolumeThresholdRangeWidget->setSingleStep(singleStep);
}

//-----------------------------------------------------------------------------
qKSDLVolumeThresholdWidget::qKSDLVolumeThresholdWidget(QWidget* parent)
  : Superclass(new qKSDLVolumeThresholdWidgetPrivate(*this), parent)
{
  Q_D(qKSDLVolumeThresholdWidget);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLVolumeThresholdWidget::~qKSDLVolumeThresholdWidget() = default;

//-----------------------------------------------------------------------------
int qKSDLVolumeThresholdWidget::autoThreshold() const
{
  Q_D(const qKSDLVolumeThresholdWidget);
  // Read from the combo box, not from the node: without a display node it is the last mode shown.
  return d->AutoManualComboBox->currentIndex();
}

//-----------------------------------------------------------------------------
bool qKSDLVolumeThresholdWidget::isOff() const
{
  return this->autoThreshold() == Off;
}

//-----------------------------------------------------------------------------
void qKSDLVolumeThresholdWidget::setAutoThreshold(int autoThreshold)
{
  Q_D(qKSDLVolumeThresholdWidget);
  vtkKSDLScalarVolumeDisplayNode* displayNode = d->VolumeDisplayNode;
  if (!displayNode)
  {
    return;
  }
  // The old flags are kept to tell, after the change, whether the mode really changed.
  const int oldAuto = displayNode->GetAutoThreshold();
  const int oldApply = displayNode->GetApplyThreshold();
  int wasModifying = displayNode->StartModify();
  if (autoThreshold == Off)
  {
    // Only the apply flag is cleared; the automatic flag and both thresholds stay in the node.
    displayNode->SetApplyThreshold(0);
  }
  else
  {
    displayNode->SetApplyThreshold(1);
    displayNode->SetAutoThreshold(autoThreshold == Auto ? 1 : 0);
    if (autoThreshold == Manual && !oldApply)
    {
      // An unapplied threshold may hold old values, so Manual starts from the scalar range cached
      // by the last display node update. When a threshold was already applied, as in a change from
      // Auto to Manual, its values are kept.
      displayNode->SetThreshold(d->DisplayScalarRange[0], d->DisplayScalarRange[1]);
    }
  }
  displayNode->EndModify(wasModifying);
  // The node is read back, so choosing the mode it already has emits nothing. This also ends the
  // round trip from the combo box when the widget is being updated.
  if (displayNode->GetAutoThreshold() != oldAuto || displayNode->GetApplyThreshold() != oldApply)
  {
    emit this->autoThresholdValueChanged(autoThreshold);
  }
}

//-----------------------------------------------------------------------------
void qKSDLVolumeThresholdWidget::setThreshold(double lowerThreshold, double upperThreshold)
{
  Q_D(qKSDLVolumeThresholdWidget);
  vtkKSDLScalarVolumeDisplayNode* displayNode = d->VolumeDisplayNode;
  if (!displayNode)
  {
    return;
  }
  const double oldLower = displayNode->GetLowerThreshold();
  const double oldUpper = displayNode->GetUpperThreshold();
  int wasModifying = displayNode->StartModify();
  displayNode->SetLowerThreshold(lowerThreshold);
  displayNode->SetUpperThreshold(upperThreshold);
  // Thresholds equal to the node's own leave the mode alone; otherwise a repeated value would turn
  // Auto or Off into Manual.
  if (displayNode->GetLowerThreshold() != oldLower || displayNode->GetUpperThreshold() != oldUpper)
  {
    // Switching to Manual from Off starts from the scalar range: the
    // thresholds asked for are set again on top of it.
    this->setAutoThreshold(Manual);
    // With the threshold off and a scalar range of 0 to 255, a request for 50 to 100 has just been
    // replaced by 0 to 255; this brings back 50 to 100.
    displayNode->SetThreshold(lowerThreshold, upperThreshold);
    emit this->thresholdValuesChanged(lowerThreshold, upperThreshold);
  }
  displayNode->EndModify(wasModifying);
}

//-----------------------------------------------------------------------------
void qKSDLVolumeThresholdWidget::setLowerThreshold(double lowerThreshold)
{
  Q_D(qKSDLVolumeThresholdWidget);
  if (d->VolumeDisplayNode)
  {
    // The other threshold comes from the node, because the range widget shows the scalar range
    // while the threshold is off.
    this->setThreshold(lowerThreshold, d->VolumeDisplayNode->GetUpperThreshold());
  }
}

//-----------------------------------------------------------------------------
void qKSDLVolumeThresholdWidget::setUpperThreshold(double upperThreshold)
{
  Q_D(qKSDLVolumeThresholdWidget);
  if (d->VolumeDisplayNode)
  {
    this->setThreshold(d->VolumeDisplayNode->GetLowerThreshold(), upperThreshold);
  }
}

//-----------------------------------------------------------------------------
double qKSDLVolumeThresholdWidget::lowerThreshold() const
{
  Q_D(const qKSDLVolumeThresholdWidget);
  // While the threshold is off this is the low end of the scalar range, not the node's lower
  // threshold.
  return d->VolumeThresholdRangeWidget->minimumValue();
}

//-----------------------------------------------------------------------------
double qKSDLVolumeThresholdWidget::upperThreshold() const
{
  Q_D(const qKSDLVolumeThresholdWidget);
  return d->VolumeThresholdRangeWidget->maximumValue();
}

//-----------------------------------------------------------------------------
double qKSDLVolumeThresholdWidget::lowerThresholdBound() const
{
  Q_D(const qKSDLVolumeThresholdWidget);
  return d->VolumeThresholdRangeWidget->minimum();
}

//-----------------------------------------------------------------------------
double qKSDLVolumeThresholdWidget::upperThresholdBound() const
{
  Q_D(const qKSDLVolumeThresholdWidget);
  return d->VolumeThresholdRangeWidget->maximum();
}

//-----------------------------------------------------------------------------
void qKSDLVolumeThresholdWidget::setLowerThresholdBound(double lowerThresholdBound)
{
  Q_D(qKSDLVolumeThresholdWidget);
  // Goes through the private setRange, so the popup, decimals and steps are renewed with the
  // bound.
  d->setRange(lowerThresholdBound, d->VolumeThresholdRangeWidget->maximum());
}

//-----------------------------------------------------------------------------
void qKSDLVolumeThresholdWidget::setUpperThresholdBound(double upperThresholdBound)
{
  Q_D(qKSDLVolumeThresholdWidget);
  d->setRange(d->VolumeThresholdRangeWidget->minimum(), upperThresholdBound);
}

//-----------------------------------------------------------------------------
void qKSDLVolumeThresholdWidget::setThresholdBounds(double min, double max)
{
  Q_D(qKSDLVolumeThresholdWidget);
  d->setRange(min, max);
}

//-----------------------------------------------------------------------------
void qKSDLVolumeThresholdWidget::setMinimum(double min)
{
  Q_D(qKSDLVolumeThresholdWidget);
  // Changes the range widget alone: the popup, decimals and steps stay as they are.
  d->VolumeThresholdRangeWidget->setMinimum(min);
}

//-----------------------------------------------------------------------------
void qKSDLVolumeThresholdWidget::setMaximum(double max)
{
  Q_D(qKSDLVolumeThresholdWidget);
  d->VolumeThresholdRangeWidget->setMaximum(max);
}

//-----------------------------------------------------------------------------
void qKSDLVolumeThresholdWidget::updateWidgetFromKSDLDisplayNode()
{
  Q_D(qKSDLVolumeThresholdWidget);
  // The base refreshes DisplayScalarRange, which is used below, and disables the editor when a
  // node is lacking.
  this->Superclass::updateWidgetFromKSDLDisplayNode();
  vtkKSDLScalarVolumeDisplayNode* displayNode = d->VolumeDisplayNode;
  if (!displayNode)
  {
    return;
  }
  // Unblocked, the values set below would reach setThreshold. With the threshold off, that would
  // write the scalar range into the node and switch it to Manual.
  const bool blocked = d->VolumeThresholdRangeWidget->blockSignals(true);
  // The combo box's change reaches setAutoThreshold, which then re-applies
  // the mode the node already has.
  if (!displayNode->GetApplyThreshold())
  {
    d->AutoManualComboBox->setCurrentIndex(Off);
  }
  else if (displayNode->GetAutoThreshold())
  {
    d->AutoManualComboBox->setCurrentIndex(Auto);
  }
  else
  {
    d->AutoManualComboBox->setCurrentIndex(Manual);
  }
  if (displayNode->GetApplyThreshold())
  {
    // The range only grows here, and does so before the values are set, so that they fit.
    // Thresholds of 50 to 300 in a range of 0 to 255 give a range of 0 to 300.
    d->setRange(std::min(displayNode->GetLowerThreshold(), d->VolumeThresholdRangeWidget->minimum()),
      std::max(displayNode->GetUpperThreshold(), d->VolumeThresholdRangeWidget->maximum()));
    d->VolumeThresholdRangeWidget->setValues(displayNode->GetLowerThreshold(), displayNode->GetUpperThreshold());
  }
  else
  {
    // With nothing applied the range is reset to the scalar range, so growth from earlier
    // thresholds is dropped. Without image data both ends are 0.
    d->setRange(d->DisplayScalarRange[0], d->DisplayScalarRange[1]);
    d->VolumeThresholdRangeWidget->setValues(d->DisplayScalarRange[0], d->DisplayScalarRange[1]);
  }
  d->VolumeThresholdRangeWidget->blockSignals(blocked);
}
