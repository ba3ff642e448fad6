/*
 * Presents a pair of double values, a minimum and a maximum, on a two-handle slider that works in
 * integers. The doubles kept here are the reference, and Map converts between them and the handle
 * positions. A change made by the program is stored first, then pushed to the integer slider with
 * its signals blocked, and the widget emits its own signals. A move by the user takes the opposite
 * path: the integer slider's signals reach the on...Changed() slots, which convert the positions
 * back, store them and emit. Setting positions is the exception, as it leaves the slider's signals
 * on.
 */
#include "ctkDoubleRangeSlider.h"

#include "ctkDoubleSliderMapping_p.h"
#include "ctkRangeSlider.h"
#include "ctkValueProxy.h"

#include <QDebug>
#include <QHBoxLayout>

#include <cmath>

class ctkDoubleRangeSliderPrivate
{
  Q_DECLARE_PUBLIC(ctkDoubleRangeSlider);

protected:
  ctkDoubleRangeSlider* const q_ptr;

public:
  explicit ctkDoubleRangeSliderPrivate(ctkDoubleRangeSlider& object)
    : q_ptr(&object)
  {
  }
  void init(Qt::Orientation orientation);
  void connectSlider();
  int toInt(double value) const { return Map.toInt(value); }
  double fromInt(int position) const { return Map.fromInt(position); }
  /// The integer slider's lower and upper handle positions of a pair of
  /// values: under a reversing proxy the maximum value is the lower handle.
  void toIntPair(double minValue, double maxValue, int& lower, int& upper) const;
  /// The pair of values (minimum first) of the integer slider's handles.
  void fromIntPair(int lower, int upper, double& minValue, double& maxValue) const;
  // Derives the integer range and both handles anew from the stored doubles. It has to follow each
  // change of the range, the step, the proxy or the slider object, since each alters what an
  // integer position means.
  void updateIntegerSlider();

  ctkRangeSlider* Slider = nullptr;
  QHBoxLayout* Layout = nullptr;
  /// Range, single step and value proxy, and how they map onto the integer slider.
  ctkDoubleSliderMapping Map;
  // The values as reported to callers. setValues() and setRange() keep them ordered and inside the
  // range, without rounding them to the step.
  double MinValue = 0.;
  double MaxValue = 99.;
  // Where the handles are. They can differ from the values while tracking is off, because
  // setPositions() then leaves the values alone.
  double MinPosition = 0.;
  double MaxPosition = 99.;
  // True while updateIntegerSlider() moves the slider; onValuesChanged() ignores calls during that
  // time.
  bool SettingRange = false;
};

void ctkDoubleRangeSliderPrivate::init(Qt::Orientation orientation)
{
  Q_Q(ctkDoubleRangeSlider);
  // Matches the initial MaxValue and MaxPosition of 99, and must be set before
  // updateIntegerSlider() reads the map.
  Map.Maximum = 99.;
  Layout = new QHBoxLayout(q);
  Layout->setContentsMargins(0, 0, 0, 0);
  Slider = new ctkRangeSlider(orientation, q);
  Slider->setObjectName(QStringLiteral("Slider"));
  Layout->addWidget(Slider);
  q->setSizePolicy(Slider->sizePolicy());
  q->setFocusProxy(Slider);
  updateIntegerSlider();
  connectSlider();
}

// Connects the current Slider object, so it has to be called once for each new slider; setSlider()
// does this after a replacement.
void ctkDoubleRangeSliderPrivate::connectSlider()
{
  Q_Q(ctkDoubleRangeSlider);
  QObject::connect(Slider, &ctkRangeSlider::valuesChanged, q, &ctkDoubleRangeSlider::onValuesChanged);
  QObject::connect(Slider, &ctkRangeSlider::minimumPositionChanged, q, &ctkDoubleRangeSlider::onMinPosChanged);
  QObject::connect(Slider, &ctkRangeSlider::maximumPositionChanged, q, &ctkDoubleRangeSlider::onMaxPosChanged);
  QObject::connect(Slider, &ctkRangeSlider::positionsChanged, q, &ctkDoubleRangeSlider::onPositionsChanged);
  QObject::connect(Slider, &ctkRangeSlider::sliderPressed, q, &ctkDoubleRangeSlider::sliderPressed);
  QObject::connect(Slider, &ctkRangeSlider::sliderReleased, q, &ctkDoubleRangeSlider::sliderReleased);
}

void ctkDoubleRangeSliderPrivate::toIntPair(double minValue, double maxValue, int& lower, int& upper) const
{
  const bool reversed = Map.isReversed();
  // With values 20 and 30 under a reversing proxy, the lower handle is computed from 30 and the
  // upper one from 20, which keeps lower from exceeding upper.
  lower = Map.toInt(reversed ? maxValue : minValue);
  upper = Map.toInt(reversed ? minValue : maxValue);
}

void ctkDoubleRangeSliderPrivate::fromIntPair(int lower, int upper, double& minValue, double& maxValue) const
{
  const double a = Map.fromInt(lower);
  const double b = Map.fromInt(upper);
  // Sorting the converted values handles both directions without asking the map: under a reversing
  // proxy the lower handle yields the larger value.
  minValue = qMin(a, b);
  maxValue = qMax(a, b);
}

void ctkDoubleRangeSliderPrivate::updateIntegerSlider()
{
  SettingRange = true;
  // If these signals got through, values would return converted from integer positions and replace
  // the exact doubles. The previous blocking state is kept so that a block set by someone else
  // survives this call.
  const bool wasBlocked = Slider->blockSignals(true);
  // The range goes first because the handle positions computed below refer to it.
  Slider->setRange(0, Map.lastPosition());
  int lower = 0;
  int upper = 0;
  toIntPair(MinValue, MaxValue, lower, upper);
  Slider->setValues(lower, upper);
  Slider->blockSignals(wasBlocked);
  SettingRange = false;
}

//-----------------------------------------------------------------------------
ctkDoubleRangeSlider::ctkDoubleRangeSlider(QWidget* parent)
  : ctkDoubleRangeSlider(Qt::Horizontal, parent)
{
}

ctkDoubleRangeSlider::ctkDoubleRangeSlider(Qt::Orientation o, QWidget* parent)
  : QWidget(parent)
  , d_ptr(new ctkDoubleRangeSliderPrivate(*this))
{
  Q_D(ctkDoubleRangeSlider);
  d->init(o);
}

ctkDoubleRangeSlider::~ctkDoubleRangeSlider() = default;

void ctkDoubleRangeSlider::setMinimum(double min)
{
  Q_D(ctkDoubleRangeSlider);
  // A minimum above the current maximum pushes the maximum along: with a range of 0 to 99,
  // setMinimum(150) gives 150 to 150.
  setRange(min, qMax(min, d->Map.Maximum));
}

double ctkDoubleRangeSlider::minimum() const
{
  Q_D(const ctkDoubleRangeSlider);
  return d->Map.Minimum;
}

void ctkDoubleRangeSlider::setMaximum(double max)
{
  Q_D(ctkDoubleRangeSlider);
  // The mirror case: with a range of 0 to 99, setMaximum(-5) gives -5 to -5.
  setRange(qMin(max, d->Map.Minimum), max);
}

double ctkDoubleRangeSlider::maximum() const
{
  Q_D(const ctkDoubleRangeSlider);
  return d->Map.Maximum;
}

void ctkDoubleRangeSlider::setRange(double min, double max)
{
  Q_D(ctkDoubleRangeSlider);
  // NaN has to be caught first, because each ordered comparison with it is false and the check for
  // reversed bounds would let it pass.
  if (std::isnan(min) || std::isnan(max))
  {
    qWarning() << "ctkDoubleRangeSlider::setRange: NaN bound, ignored";
    return;
  }
  // Reversed bounds collapse onto the minimum instead of being swapped: setRange(10, 5) gives 10
  // to 10. setValues() treats its arguments differently and does swap them.
  if (max < min)
  {
    max = min;
  }
  const bool changed = min != d->Map.Minimum || max != d->Map.Maximum;
  d->Map.Minimum = min;
  d->Map.Maximum = max;
  const double oldMin = d->MinValue;
  const double oldMax = d->MaxValue;
  // Values outside the new range move to its nearest bound: 20 and 80 become 30 and 50 under
  // setRange(30, 50), and both value signals follow.
  d->MinValue = qBound(min, d->MinValue, max);
  d->MaxValue = qBound(min, d->MaxValue, max);
  // The positions fall back to the values, so a handle position not yet taken over as a value is
  // dropped.
  d->MinPosition = d->MinValue;
  d->MaxPosition = d->MaxValue;
  // Runs before the signals, so that slots find the handles and the stored values in agreement.
  d->updateIntegerSlider();
  if (changed)
  {
    emit rangeChanged(min, max);
  }
  if (oldMin != d->MinValue || oldMax != d->MaxValue)
  {
    emit valuesChanged(d->MinValue, d->MaxValue);
    if (oldMin != d->MinValue)
    {
      emit minimumValueChanged(d->MinValue);
    }
    if (oldMax != d->MaxValue)
    {
      emit maximumValueChanged(d->MaxValue);
    }
  }
}

double ctkDoubleRangeSlider::minimumValue() const
{
  Q_D(const ctkDoubleRangeSlider);
  return d->MinValue;
}

double ctkDoubleRangeSlider::maximumValue() const
{
  Q_D(const ctkDoubleRangeSlider);
  return d->MaxValue;
}

void ctkDoubleRangeSlider::setMinimumValue(double newMinValue)
{
  Q_D(ctkDoubleRangeSlider);
  // Raising the minimum past the maximum takes the maximum with it: from 20 and 30,
  // setMinimumValue(50) gives 50 and 50.
  setValues(newMinValue, qMax(newMinValue, d->MaxValue));
}

void ctkDoubleRangeSlider::setMaximumValue(double newMaxValue)
{
  Q_D(ctkDoubleRangeSlider);
  // Likewise, from 20 and 30, setMaximumValue(10) gives 10 and 10.
  setValues(qMin(newMaxValue, d->MinValue), newMaxValue);
}

void ctkDoubleRangeSlider::setValues(double newMinValue, double newMaxValue)
{
  Q_D(ctkDoubleRangeSlider);
  if (std::isnan(newMinValue) || std::isnan(newMaxValue))
  {
    qWarning() << "ctkDoubleRangeSlider::setValues: NaN value, ignored";
    return;
  }
  // The arguments may come in either order and are sorted, then clamped: in a range of 0 to 99,
  // setValues(120, -5) stores 0 and 99.
  const double minValue = qBound(d->Map.Minimum, qMin(newMinValue, newMaxValue), d->Map.Maximum);
  const double maxValue = qBound(d->Map.Minimum, qMax(newMinValue, newMaxValue), d->Map.Maximum);
  const bool minChanged = minValue != d->MinValue;
  const bool maxChanged = maxValue != d->MaxValue;
  d->MinValue = minValue;
  d->MaxValue = maxValue;
  d->MinPosition = minValue;
  d->MaxPosition = maxValue;
  // Blocked so that onValuesChanged() does not overwrite the doubles just stored with values
  // converted from the integer positions. The signals below are emitted from here instead.
  const bool wasBlocked = d->Slider->blockSignals(true);
  int lower = 0;
  int upper = 0;
  d->toIntPair(minValue, maxValue, lower, upper);
  d->Slider->setValues(lower, upper);
  d->Slider->blockSignals(wasBlocked);
  // The combined signal comes before the individual ones, and both members are already updated
  // when the first slot runs. Setting the same pair again emits nothing.
  if (minChanged || maxChanged)
  {
    emit valuesChanged(d->MinValue, d->MaxValue);
  }
  if (minChanged)
  {
    emit minimumValueChanged(d->MinValue);
  }
  if (maxChanged)
  {
    emit maximumValueChanged(d->MaxValue);
  }
}

double ctkDoubleRangeSlider::minimumPosition() const
{
  Q_D(const ctkDoubleRangeSlider);
  return d->MinPosition;
}

void ctkDoubleRangeSlider::setMinimumPosition(double minPos)
{
  Q_D(ctkDoubleRangeSlider);
  // Pushes the other handle along in the same way as setMinimumValue().
  setPositions(minPos, qMax(minPos, d->MaxPosition));
}

double ctkDoubleRangeSlider::maximumPosition() const
{
  Q_D(const ctkDoubleRangeSlider);
  return d->MaxPosition;
}

void ctkDoubleRangeSlider::setMaximumPosition(double maxPos)
{
  Q_D(ctkDoubleRangeSlider);
  setPositions(qMin(maxPos, d->MinPosition), maxPos);
}

void ctkDoubleRangeSlider::setPositions(double minPos, double maxPos)
{
  Q_D(ctkDoubleRangeSlider);
  d->MinPosition = qBound(d->Map.Minimum, qMin(minPos, maxPos), d->Map.Maximum);
  d->MaxPosition = qBound(d->Map.Minimum, qMax(minPos, maxPos), d->Map.Maximum);
  int lower = 0;
  int upper = 0;
  d->toIntPair(d->MinPosition, d->MaxPosition, lower, upper);
  // Signals stay on here, unlike in setValues(), because this widget's own position signals are
  // emitted solely by the slots connected to the slider. Those slots also rewrite MinPosition and
  // MaxPosition from the integer positions.
  d->Slider->setPositions(lower, upper);
  // With tracking off, the values stay behind until the integer slider reports new ones through
  // onValuesChanged().
  if (hasTracking())
  {
    setValues(d->MinPosition, d->MaxPosition);
  }
}

bool ctkDoubleRangeSlider::isValidStep(double step) const
{
  Q_D(const ctkDoubleRangeSlider);
  return d->Map.isValidStep(step);
}

void ctkDoubleRangeSlider::setSingleStep(double newStep)
{
  Q_D(ctkDoubleRangeSlider);
  // An invalid step is refused as a whole, and the previous one stays in force.
  if (!isValidStep(newStep))
  {
    qWarning() << "ctkDoubleRangeSlider::setSingleStep(" << newStep << "): invalid step, ignored";
    return;
  }
  d->Map.SingleStep = newStep;
  // A new step changes how many integer positions the range has, so the handles are placed again;
  // the double values do not change and no signal is emitted.
  d->updateIntegerSlider();
}

double ctkDoubleRangeSlider::singleStep() const
{
  Q_D(const ctkDoubleRangeSlider);
  return d->Map.SingleStep;
}

void ctkDoubleRangeSlider::setTickInterval(double newTickInterval)
{
  Q_D(ctkDoubleRangeSlider);
  // The interval is kept as a whole number of steps: with a step of 0.5, an interval of 10 is
  // stored as 20, while 1.3 becomes 3 and reads back as 1.5. Negative intervals become 0. Set the
  // step first, since a later setSingleStep() changes the interval that this count stands for.
  d->Slider->setTickInterval(qMax(0, static_cast<int>(std::round(newTickInterval / d->Map.SingleStep))));
}

double ctkDoubleRangeSlider::tickInterval() const
{
  Q_D(const ctkDoubleRangeSlider);
  return d->Map.SingleStep * d->Slider->tickInterval();
}

void ctkDoubleRangeSlider::setTickPosition(QSlider::TickPosition newTickPosition)
{
  Q_D(ctkDoubleRangeSlider);
  d->Slider->setTickPosition(newTickPosition);
}

QSlider::TickPosition ctkDoubleRangeSlider::tickPosition() const
{
  Q_D(const ctkDoubleRangeSlider);
  return d->Slider->tickPosition();
}

void ctkDoubleRangeSlider::setTracking(bool enable)
{
  Q_D(ctkDoubleRangeSlider);
  d->Slider->setTracking(enable);
}

bool ctkDoubleRangeSlider::hasTracking() const
{
  Q_D(const ctkDoubleRangeSlider);
  return d->Slider->hasTracking();
}

void ctkDoubleRangeSlider::triggerAction(QAbstractSlider::SliderAction action)
{
  Q_D(ctkDoubleRangeSlider);
  d->Slider->triggerAction(action);
}

Qt::Orientation ctkDoubleRangeSlider::orientation() const
{
  Q_D(const ctkDoubleRangeSlider);
  return d->Slider->orientation();
}

void ctkDoubleRangeSlider::setOrientation(Qt::Orientation newOrientation)
{
  Q_D(ctkDoubleRangeSlider);
  // Needed because the size policy is transposed below: doing so without a real change of
  // orientation would swap the horizontal and vertical policies by mistake.
  if (newOrientation == orientation())
  {
    return;
  }
  QSizePolicy sp = sizePolicy();
  sp.transpose();
  setSizePolicy(sp);
  d->Slider->setOrientation(newOrientation);
}

bool ctkDoubleRangeSlider::symmetricMoves() const
{
  Q_D(const ctkDoubleRangeSlider);
  return d->Slider->symmetricMoves();
}

void ctkDoubleRangeSlider::setSymmetricMoves(bool symmetry)
{
  Q_D(ctkDoubleRangeSlider);
  d->Slider->setSymmetricMoves(symmetry);
}

bool ctkDoubleRangeSlider::isSliderDown() const
{
  Q_D(const ctkDoubleRangeSlider);
  return d->Slider->isSliderDown();
}

ctkRangeSlider* ctkDoubleRangeSlider::slider() const
{
  Q_D(const ctkDoubleRangeSlider);
  return d->Slider;
}

void ctkDoubleRangeSlider::setSlider(ctkRangeSlider* newSlider)
{
  Q_D(ctkDoubleRangeSlider);
  // Passing the current slider must be a no-op, as it would otherwise be deleted and then used.
  if (!newSlider || newSlider == d->Slider)
  {
    return;
  }
  // The new slider takes over the old one's settings.
  newSlider->setOrientation(d->Slider->orientation());
  newSlider->setTracking(d->Slider->hasTracking());
  newSlider->setTickPosition(d->Slider->tickPosition());
  newSlider->setTickInterval(d->Slider->tickInterval());
  newSlider->setSymmetricMoves(d->Slider->symmetricMoves());
  newSlider->setHandleToolTip(d->Slider->handleToolTip());
  newSlider->setObjectName(d->Slider->objectName());
  d->Layout->removeWidget(d->Slider);
  // Pointers obtained earlier from slider() become invalid here. Deleting the old slider also
  // removes its connections to this widget, and it has to wait until the settings above are
  // copied.
  delete d->Slider;
  d->Slider = newSlider;
  d->Slider->setParent(this);
  d->Layout->addWidget(d->Slider);
  setFocusProxy(d->Slider);
  // Range and handle positions come from the stored doubles rather than from the old slider. This
  // is done before connecting, so placing the handles cannot reach the slots.
  d->updateIntegerSlider();
  d->connectSlider();
}

void ctkDoubleRangeSlider::setValueProxy(ctkValueProxy* proxy)
{
  Q_D(ctkDoubleRangeSlider);
  if (proxy == d->Map.Proxy)
  {
    return;
  }
  // Without this, a replaced proxy would go on triggering updates. A null proxy is accepted and
  // leaves the widget with none.
  if (d->Map.Proxy)
  {
    disconnect(d->Map.Proxy, nullptr, this, nullptr);
  }
  d->Map.Proxy = proxy;
  if (d->Map.Proxy)
  {
    connect(d->Map.Proxy, &ctkValueProxy::proxyModified, this, &ctkDoubleRangeSlider::onValueProxyModified);
  }
  onValueProxyModified();
}

ctkValueProxy* ctkDoubleRangeSlider::valueProxy() const
{
  Q_D(const ctkDoubleRangeSlider);
  return d->Map.Proxy;
}

void ctkDoubleRangeSlider::onValueProxyModified()
{
  Q_D(ctkDoubleRangeSlider);
  // The double values stay the same under a new or modified proxy; just the handles move to where
  // the map now places them.
  d->updateIntegerSlider();
}

void ctkDoubleRangeSlider::onValuesChanged(int newMinValue, int newMaxValue)
{
  Q_D(ctkDoubleRangeSlider);
  if (d->SettingRange)
  {
    return;
  }
  double minValue = 0.;
  double maxValue = 0.;
  // Both values are computed from the handle pair, in whichever direction the proxy runs. The
  // stored positions are left to the three position slots.
  d->fromIntPair(newMinValue, newMaxValue, minValue, maxValue);
  const bool minChanged = minValue != d->MinValue;
  const bool maxChanged = maxValue != d->MaxValue;
  d->MinValue = minValue;
  d->MaxValue = maxValue;
  if (minChanged || maxChanged)
  {
    emit valuesChanged(d->MinValue, d->MaxValue);
  }
  if (minChanged)
  {
    emit minimumValueChanged(d->MinValue);
  }
  if (maxChanged)
  {
    emit maximumValueChanged(d->MaxValue);
  }
}

void ctkDoubleRangeSlider::onMinPosChanged(int newPosition)
{
  Q_D(ctkDoubleRangeSlider);
  // The lower handle holds the maximum under a reversing proxy.
  if (d->Map.isReversed())
  {
    d->MaxPosition = d->fromInt(newPosition);
    emit maximumPositionChanged(d->MaxPosition);
    return;
  }
  d->MinPosition = d->fromInt(newPosition);
  emit minimumPositionChanged(d->MinPosition);
}

void ctkDoubleRangeSlider::onMaxPosChanged(int newPosition)
{
  Q_D(ctkDoubleRangeSlider);
  // The upper handle holds the minimum under a reversing proxy, so its movement is reported as a
  // change of the minimum position.
  if (d->Map.isReversed())
  {
    d->MinPosition = d->fromInt(newPosition);
    emit minimumPositionChanged(d->MinPosition);
    return;
  }
  d->MaxPosition = d->fromInt(newPosition);
  emit maximumPositionChanged(d->MaxPosition);
}

void ctkDoubleRangeSlider::onPositionsChanged(int min, int max)
{
  Q_D(ctkDoubleRangeSlider);
  // The arguments are handle positions, lower first; the conversion puts the smaller value into
  // MinPosition even if the proxy reverses the order.
  d->fromIntPair(min, max, d->MinPosition, d->MaxPosition);
  emit positionsChanged(d->MinPosition, d->MaxPosition);
}
