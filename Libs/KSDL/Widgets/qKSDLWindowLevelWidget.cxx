/*
 * Edits a display node's window and level, either as such or as the minimum and maximum of the
 * window. Each input widget ends in setWindowLevel, which writes to the node and leaves automatic
 * mode; updates from the node fill the widgets with their signals blocked, so that values rounded
 * for display do not return to the node. The node only knows automatic or not: whether manual mode
 * shows window and level or minimum and maximum is kept in the combo box. The popup's spin boxes
 * remember the range between updates.
 */
#include "qKSDLWindowLevelWidget.h"
#include "qKSDLSpinBox.h"
#include "qKSDLVolumeWidget_p.h"
#include "ui_qKSDLWindowLevelWidget.h"

#include <vtkKSDLScalarVolumeDisplayNode.h>

#include <QMenu>

#include <algorithm>
#include <cmath>
#include <limits>

//-----------------------------------------------------------------------------
class qKSDLWindowLevelWidgetPrivate : public qKSDLVolumeWidgetPrivate, public Ui_qKSDLWindowLevelWidget
{
  Q_DECLARE_PUBLIC(qKSDLWindowLevelWidget);

public:
  explicit qKSDLWindowLevelWidgetPrivate(qKSDLWindowLevelWidget& object)
    : qKSDLVolumeWidgetPrivate(object)
  {
  }
  void init() override;
  bool blockSignals(bool block) override;
  void setRange(double min, double max) override;
  void setDecimals(int decimals) override;
  void setSingleStep(double singleStep) override;
  // The boxes that share decimals, steps and signal blocking. A box added to the form needs to be
  // listed here to follow the others.
  QList<ctkDoubleSpinBox*> spinBoxes() const
  {
    return QList<ctkDoubleSpinBox*>() << this->WindowSpinBox << this->LevelSpinBox << this->MinSpinBox
                                      << this->MaxSpinBox;
  }
};

//-----------------------------------------------------------------------------
void qKSDLWindowLevelWidgetPrivate::init()
{
  Q_Q(qKSDLWindowLevelWidget);
  // The base init creates RangeMenu, needed for the button below, and setupUi creates the widgets
  // that the overrides use.
  this->qKSDLVolumeWidgetPrivate::init();
  this->setupUi(q);
  for (ctkDoubleSpinBox* spinBox : this->spinBoxes())
  {
    spinBox->setDecimalsOption(ctkDoubleSpinBox::DecimalsByShortcuts | ctkDoubleSpinBox::DecimalsByKey);
  }
  // Matches the Auto and Manual modes, where window and level are shown; setAutoWindowLevel swaps
  // the pairs.
  this->MinSpinBox->hide();
  this->MaxSpinBox->hide();
  QObject::connect(this->WindowLevelRangeSlider, SIGNAL(valuesChanged(double, double)), q,
    SLOT(setMinMaxRangeValue(double, double)));
  QObject::connect(this->WindowSpinBox, SIGNAL(valueChanged(double)), q, SLOT(setWindow(double)));
  QObject::connect(this->LevelSpinBox, SIGNAL(valueChanged(double)), q, SLOT(setLevel(double)));
  QObject::connect(this->MinSpinBox, SIGNAL(valueChanged(double)), q, SLOT(setMinimumValue(double)));
  QObject::connect(this->MaxSpinBox, SIGNAL(valueChanged(double)), q, SLOT(setMaximumValue(double)));
  // Connects to the int overload, which checks the index before it becomes a ControlMode.
  QObject::connect(this->AutoManualComboBox, SIGNAL(currentIndexChanged(int)), q, SLOT(setAutoWindowLevel(int)));
  this->RangeButton->setMenu(this->RangeMenu);
  this->RangeButton->setPopupMode(QToolButton::InstantPopup);
}

//-----------------------------------------------------------------------------
bool qKSDLWindowLevelWidgetPrivate::blockSignals(bool block)
{
  // The combo box is left out on purpose of the callers below: its change must still reach
  // setAutoWindowLevel, which switches the visible boxes.
  const bool previous = this->qKSDLVolumeWidgetPrivate::blockSignals(block);
  this->WindowLevelRangeSlider->blockSignals(block);
  for (ctkDoubleSpinBox* spinBox : this->spinBoxes())
  {
    spinBox->blockSignals(block);
  }
  return previous;
}

//-----------------------------------------------------------------------------
void qKSDLWindowLevelWidgetPrivate::setRange(double min, double max)
{
  // The slider takes the range before the step rule runs, so that the step
  // computed for the new range is valid for it.
  this->WindowLevelRangeSlider->setRange(min, max);
  this->qKSDLVolumeWidgetPrivate::setRange(min, max);
  // The widest window is the whole range: -600 to 600 allows windows from 0 to 1200. The base call
  // above has already set the decimals with which the boxes take these limits.
  this->WindowSpinBox->setRange(0., max - min);
  this->LevelSpinBox->setRange(min, max);
  this->MinSpinBox->setRange(min, max);
  this->MaxSpinBox->setRange(min, max);
}

//-----------------------------------------------------------------------------
void qKSDLWindowLevelWidgetPrivate::setDecimals(int decimals)
{
  // Called from updateSingleStep each time the range is set, so decimals chosen by the user last
  // until then.
  for (ctkDoubleSpinBox* spinBox : this->spinBoxes())
  {
    spinBox->setDecimals(decimals);
  }
}

//-----------------------------------------------------------------------------
void qKSDLWindowLevelWidgetPrivate::setSingleStep(double singleStep)
{
  // Keeps the slider's step above zero and in proportion to very large bounds. For a maximum of
  // 600 the quotient is far below epsilon, so epsilon is the floor; for a maximum at the largest
  // double the floor is 1. The spin boxes take the step without it.
  const double sliderFloor = std::max(std::numeric_limits<double>::epsilon(),
    this->WindowLevelRangeSlider->maximum() / std::numeric_limits<double>::max());
  this->WindowLevelRangeSlider->setSingleStep(std::max(singleStep, sliderFloor));
  for (ctkDoubleSpinBox* spinBox : this->spinBoxes())
  {
    spinBox->setSingleStep(singleStep);
  }
}

//-----------------------------------------------------------------------------
qKSDLWindowLevelWidget::qKSDLWindowLevelWidget(QWidget* parent)
  : Superclass(new qKSDLWindowLevelWidgetPrivate(*this), parent)
{
  Q_D(qKSDLWindowLevelWidget);
  // Registered by name so that queued connections and QVariant can carry the mode.
  qRegisterMetaType<qKSDLWindowLevelWidget::ControlMode>("qKSDLWindowLevelWidget::ControlMode");
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLWindowLevelWidget::~qKSDLWindowLevelWidget() = default;

//-----------------------------------------------------------------------------
qKSDLWindowLevelWidget::ControlMode qKSDLWindowLevelWidget::autoWindowLevel() const
{
  Q_D(const qKSDLWindowLevelWidget);
  const int index = d->AutoManualComboBox->currentIndex();
  // An index outside the enumerators, such as that of a combo box without selection, reads as
  // Manual.
  return index >= Auto && index <= ManualMinMax ? static_cast<ControlMode>(index) : Manual;
}

//-----------------------------------------------------------------------------
void qKSDLWindowLevelWidget::setAutoWindowLevel(int autoWindowLevel)
{
  if (autoWindowLevel < Auto || autoWindowLevel > ManualMinMax)
  {
    return;
  }
  this->setAutoWindowLevel(static_cast<ControlMode>(autoWindowLevel));
}

//-----------------------------------------------------------------------------
void qKSDLWindowLevelWidget::setAutoWindowLevel(ControlMode autoWindowLevel)
{
  Q_D(qKSDLWindowLevelWidget);
  vtkKSDLScalarVolumeDisplayNode* displayNode = d->VolumeDisplayNode;
  if (!displayNode || autoWindowLevel < Auto || autoWindowLevel > ManualMinMax)
  {
    return;
  }
  // The combo box is set before the node changes. A node leaving automatic mode triggers an update
  // that turns a combo box still at Auto to Manual, which would lose a request for ManualMinMax.
  // Signals are blocked so that the index change does not call this method again.
  if (d->AutoManualComboBox->currentIndex() != autoWindowLevel)
  {
    const bool blocked = d->AutoManualComboBox->blockSignals(true);
    d->AutoManualComboBox->setCurrentIndex(autoWindowLevel);
    d->AutoManualComboBox->blockSignals(blocked);
  }
  const int wasAuto = displayNode->GetAutoWindowLevel();
  // Manual and ManualMinMax are the same to the node; they differ only in the widgets below.
  displayNode->SetAutoWindowLevel(autoWindowLevel == Auto ? 1 : 0);
  const bool minMax = autoWindowLevel == ManualMinMax;
  // With symmetric moves both handles move about the level, so dragging one changes the window
  // only. In minimum and maximum mode each handle moves alone.
  d->WindowLevelRangeSlider->setSymmetricMoves(!minMax);
  d->WindowSpinBox->setVisible(!minMax);
  d->LevelSpinBox->setVisible(!minMax);
  d->MinSpinBox->setVisible(minMax);
  d->MaxSpinBox->setVisible(minMax);
  const int isAuto = displayNode->GetAutoWindowLevel();
  // Going from Manual to ManualMinMax emits nothing, and leaving Auto for either of them is
  // announced as Manual.
  if (isAuto != wasAuto)
  {
    emit this->autoWindowLevelValueChanged(isAuto ? Auto : Manual);
  }
}

//-----------------------------------------------------------------------------
void qKSDLWindowLevelWidget::setWindowLevel(double window, double level)
{
  Q_D(qKSDLWindowLevelWidget);
  vtkKSDLScalarVolumeDisplayNode* displayNode = d->VolumeDisplayNode;
  if (!displayNode)
  {
    return;
  }
  const double oldWindow = displayNode->GetWindow();
  const double oldLevel = displayNode->GetLevel();
  int wasModifying = displayNode->StartModify();
  displayNode->SetWindowLevel(window, level);
  // The node is read back and compared with a relative tolerance of about 1e-12, so rounding in
  // the conversion from minimum and maximum does not count as a change: 400 and 400.0000000001 are
  // equal here.
  if (!qFuzzyCompare(displayNode->GetWindow(), oldWindow) || !qFuzzyCompare(displayNode->GetLevel(), oldLevel))
  {
    // Only Auto is left; ManualMinMax stays, so an edit does not swap the visible boxes.
    if (d->AutoManualComboBox->currentIndex() == Auto)
    {
      this->setAutoWindowLevel(Manual);
    }
    emit this->windowLevelValuesChanged(window, level);
  }
  displayNode->EndModify(wasModifying);
}

//-----------------------------------------------------------------------------
void qKSDLWindowLevelWidget::setWindow(double window)
{
  Q_D(qKSDLWindowLevelWidget);
  if (d->VolumeDisplayNode)
  {
    // The level comes from the node, since the spin box may hold a rounded one.
    this->setWindowLevel(window, d->VolumeDisplayNode->GetLevel());
  }
}

//-----------------------------------------------------------------------------
void qKSDLWindowLevelWidget::setLevel(double level)
{
  Q_D(qKSDLWindowLevelWidget);
  if (d->VolumeDisplayNode)
  {
    this->setWindowLevel(d->VolumeDisplayNode->GetWindow(), level);
  }
}

//-----------------------------------------------------------------------------
void qKSDLWindowLevelWidget::setMinMaxRangeValue(double min, double max)
{
  // Ends at 100 and 500 give a window of 400 and a level of 300.
  this->setWindowLevel(max - min, 0.5 * (max + min));
}

//-----------------------------------------------------------------------------
void qKSDLWindowLevelWidget::setMinimumValue(double min)
{
  Q_D(qKSDLWindowLevelWidget);
  // The other end is the slider's and stays put. With the slider at 100 to 500, a minimum of 200
  // gives window 300 and level 350, which still ends at 500.
  const double max = d->WindowLevelRangeSlider->maximumValue();
  this->setWindowLevel(max - min, 0.5 * (min + max));
}

//-----------------------------------------------------------------------------
void qKSDLWindowLevelWidget::setMaximumValue(double max)
{
  Q_D(qKSDLWindowLevelWidget);
  // Mirror case: with the slider at 100 to 500, a maximum of 300 gives window 200 and level 200,
  // which still starts at 100.
  const double min = d->WindowLevelRangeSlider->minimumValue();
  this->setWindowLevel(max - min, 0.5 * (max + min));
}

//-----------------------------------------------------------------------------
void qKSDLWindowLevelWidget::setMinimumBound(double min)
{
  Q_D(qKSDLWindowLevelWidget);
  // The private setRange also renews the popup, the steps and the limits of the four spin boxes.
  d->setRange(min, d->WindowLevelRangeSlider->maximum());
}

//-----------------------------------------------------------------------------
void qKSDLWindowLevelWidget::setMaximumBound(double max)
{
  Q_D(qKSDLWindowLevelWidget);
  d->setRange(d->WindowLevelRangeSlider->minimum(), max);
}

//-----------------------------------------------------------------------------
void qKSDLWindowLevelWidget::setMinMaxBounds(double min, double max)
{
  Q_D(qKSDLWindowLevelWidget);
  d->setRange(min, max);
}

//-----------------------------------------------------------------------------
double qKSDLWindowLevelWidget::window() const
{
  Q_D(const qKSDLWindowLevelWidget);
  // Derived from the slider's handles, the inverse of setMinMaxRangeValue, so it is the value
  // shown and not read from the node.
  return d->WindowLevelRangeSlider->maximumValue() - d->WindowLevelRangeSlider->minimumValue();
}

//-----------------------------------------------------------------------------
double qKSDLWindowLevelWidget::level() const
{
  Q_D(const qKSDLWindowLevelWidget);
  return 0.5 * (d->WindowLevelRangeSlider->maximumValue() + d->WindowLevelRangeSlider->minimumValue());
}

//-----------------------------------------------------------------------------
double qKSDLWindowLevelWidget::minimumValue() const
{
  Q_D(const qKSDLWindowLevelWidget);
  return d->WindowLevelRangeSlider->minimumValue();
}

//-----------------------------------------------------------------------------
double qKSDLWindowLevelWidget::maximumValue() const
{
  Q_D(const qKSDLWindowLevelWidget);
  return d->WindowLevelRangeSlider->maximumValue();
}

//-----------------------------------------------------------------------------
double qKSDLWindowLevelWidget::minimumBound() const
{
  Q_D(const qKSDLWindowLevelWidget);
  return d->WindowLevelRangeSlider->minimum();
}

//-----------------------------------------------------------------------------
double qKSDLWindowLevelWidget::maximumBound() const
{
  Q_D(const qKSDLWindowLevelWidget);
  return d->WindowLevelRangeSlider->maximum();
}

//-----------------------------------------------------------------------------
void qKSDLWindowLevelWidget::updateWidgetFromKSDLVolumeNode()
{
  Q_D(qKSDLWindowLevelWidget);
  // The base looks up the display node and refreshes the values; the range chosen below then
  // replaces the one that refresh left.
  this->Superclass::updateWidgetFromKSDLVolumeNode();
  vtkKSDLScalarVolumeDisplayNode* displayNode = d->VolumeDisplayNode;
  if (!displayNode)
  {
    return;
  }
  const double window = displayNode->GetWindow();
  // A margin of a tenth of the window on each side leaves room to drag. Window 2000 at level 500
  // spans -500 to 1500 and gives -700 to 1700.
  double lo = displayNode->GetWindowLevelMin() - 0.1 * window;
  double hi = displayNode->GetWindowLevelMax() + 0.1 * window;
  // Windows from 10 up get at least -600 to 600: window 400 at level 40 gives -200 to 280, widened
  // to -600 to 600. A window of 1 at level 0.5 keeps its fine range of -0.1 to 1.1.
  if (window >= 10. || std::isnan(window))
  {
    lo = std::min(lo, -600.);
    hi = std::max(hi, 600.);
  }
  // New limits and decimals can alter the values in the boxes, and unblocked these would be
  // written to the node.
  const bool blocked = d->blockSignals(true);
  d->setRange(lo, hi);
  d->blockSignals(blocked);
}

//-----------------------------------------------------------------------------
void qKSDLWindowLevelWidget::updateWidgetFromKSDLDisplayNode()
{
  Q_D(qKSDLWindowLevelWidget);
  // Disables the editor when a node is lacking; the widgets then keep their last values.
  this->Superclass::updateWidgetFromKSDLDisplayNode();
  vtkKSDLScalarVolumeDisplayNode* displayNode = d->VolumeDisplayNode;
  if (!displayNode)
  {
    return;
  }
  const double windowMin = displayNode->GetWindowLevelMin();
  const double windowMax = displayNode->GetWindowLevelMax();
  // The range only grows to take the window in; before any range was set
  // (the popup at the lowest and highest doubles) it is the window's.
  const double largest = std::numeric_limits<double>::max();
  const bool noRange = d->MinRangeSpinBox->value() == -largest && d->MaxRangeSpinBox->value() == largest;
  // A popup range of -600 to 600 and a window from -1000 to 200 give -1000 to 600.
  const double rangeMin = noRange ? windowMin : std::min(d->MinRangeSpinBox->value(), windowMin);
  const double rangeMax = noRange ? windowMax : std::max(d->MaxRangeSpinBox->value(), windowMax);
  const bool blocked = d->blockSignals(true);
  // The range goes before the values, which the widgets would otherwise clamp to the old limits.
  d->setRange(rangeMin, rangeMax);
  d->WindowSpinBox->setValue(displayNode->GetWindow());
  d->LevelSpinBox->setValue(displayNode->GetLevel());
  d->WindowLevelRangeSlider->setValues(windowMin, windowMax);
  d->MinSpinBox->setValue(windowMin);
  d->MaxSpinBox->setValue(windowMax);
  d->blockSignals(blocked);
  // Signals are on again here, so an index change runs setAutoWindowLevel and shows the right
  // boxes. The node already has that mode, so no mode signal follows.
  if (displayNode->GetAutoWindowLevel())
  {
    d->AutoManualComboBox->setCurrentIndex(Auto);
  }
  else if (d->AutoManualComboBox->currentIndex() == Auto)
  {
    // Only a combo box still at Auto is moved, so that ManualMinMax survives updates of a node in
    // manual mode.
    d->AutoManualComboBox->setCurrentIndex(Manual);
  }
}
