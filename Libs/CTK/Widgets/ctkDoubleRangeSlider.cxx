#include "ctkDoubleRangeSlider.h"

#include "ctkRangeSlider.h"
#include "ctkValueProxy.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPointer>

#include <climits>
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
  int toInt(double value) const;
  double fromInt(int position) const;
  double proxy(double value) const { return Proxy ? Proxy->proxyValueFromValue(value) : value; }
  double unproxy(double value) const { return Proxy ? Proxy->valueFromProxyValue(value) : value; }
  void updateIntegerSlider();

  ctkRangeSlider* Slider = nullptr;
  QHBoxLayout* Layout = nullptr;
  double Minimum = 0.;
  double Maximum = 99.;
  double SingleStep = 1.;
  double MinValue = 0.;
  double MaxValue = 99.;
  double MinPosition = 0.;
  double MaxPosition = 99.;
  bool SettingRange = false;
  QPointer<ctkValueProxy> Proxy;
};

void ctkDoubleRangeSliderPrivate::init(Qt::Orientation orientation)
{
  Q_Q(ctkDoubleRangeSlider);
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

int ctkDoubleRangeSliderPrivate::toInt(double value) const
{
  const double lo = qMin(proxy(Minimum), proxy(Maximum));
  const double steps = std::round((proxy(value) - lo) / SingleStep);
  return static_cast<int>(qBound(0., steps, static_cast<double>(INT_MAX)));
}

double ctkDoubleRangeSliderPrivate::fromInt(int position) const
{
  const double lo = qMin(proxy(Minimum), proxy(Maximum));
  const double hi = qMax(proxy(Minimum), proxy(Maximum));
  return qBound(Minimum, unproxy(qMin(hi, lo + position * SingleStep)), Maximum);
}

void ctkDoubleRangeSliderPrivate::updateIntegerSlider()
{
  SettingRange = true;
  const bool wasBlocked = Slider->blockSignals(true);
  Slider->setRange(0, toInt(Maximum));
  Slider->setValues(toInt(MinValue), toInt(MaxValue));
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
  setRange(min, qMax(min, d->Maximum));
}

double ctkDoubleRangeSlider::minimum() const
{
  Q_D(const ctkDoubleRangeSlider);
  return d->Minimum;
}

void ctkDoubleRangeSlider::setMaximum(double max)
{
  Q_D(ctkDoubleRangeSlider);
  setRange(qMin(max, d->Minimum), max);
}

double ctkDoubleRangeSlider::maximum() const
{
  Q_D(const ctkDoubleRangeSlider);
  return d->Maximum;
}

void ctkDoubleRangeSlider::setRange(double min, double max)
{
  Q_D(ctkDoubleRangeSlider);
  if (std::isnan(min) || std::isnan(max))
  {
    qWarning() << "ctkDoubleRangeSlider::setRange: NaN bound, ignored";
    return;
  }
  if (max < min)
  {
    max = min;
  }
  const bool changed = min != d->Minimum || max != d->Maximum;
  d->Minimum = min;
  d->Maximum = max;
  const double oldMin = d->MinValue;
  const double oldMax = d->MaxValue;
  d->MinValue = qBound(min, d->MinValue, max);
  d->MaxValue = qBound(min, d->MaxValue, max);
  d->MinPosition = d->MinValue;
  d->MaxPosition = d->MaxValue;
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
  setValues(newMinValue, qMax(newMinValue, d->MaxValue));
}

void ctkDoubleRangeSlider::setMaximumValue(double newMaxValue)
{
  Q_D(ctkDoubleRangeSlider);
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
  const double minValue = qBound(d->Minimum, qMin(newMinValue, newMaxValue), d->Maximum);
  const double maxValue = qBound(d->Minimum, qMax(newMinValue, newMaxValue), d->Maximum);
  const bool minChanged = minValue != d->MinValue;
  const bool maxChanged = maxValue != d->MaxValue;
  d->MinValue = minValue;
  d->MaxValue = maxValue;
  d->MinPosition = minValue;
  d->MaxPosition = maxValue;
  const bool wasBlocked = d->Slider->blockSignals(true);
  d->Slider->setValues(d->toInt(minValue), d->toInt(maxValue));
  d->Slider->blockSignals(wasBlocked);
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
  d->MinPosition = qBound(d->Minimum, qMin(minPos, maxPos), d->Maximum);
  d->MaxPosition = qBound(d->Minimum, qMax(minPos, maxPos), d->Maximum);
  d->Slider->setPositions(d->toInt(d->MinPosition), d->toInt(d->MaxPosition));
  if (hasTracking())
  {
    setValues(d->MinPosition, d->MaxPosition);
  }
}

bool ctkDoubleRangeSlider::isValidStep(double step) const
{
  Q_D(const ctkDoubleRangeSlider);
  if (!(step > 0.) || std::isinf(step))
  {
    return false;
  }
  return std::fabs(d->proxy(d->Maximum) - d->proxy(d->Minimum)) / step < static_cast<double>(INT_MAX);
}

void ctkDoubleRangeSlider::setSingleStep(double newStep)
{
  Q_D(ctkDoubleRangeSlider);
  if (!isValidStep(newStep))
  {
    qWarning() << "ctkDoubleRangeSlider::setSingleStep(" << newStep << "): invalid step, ignored";
    return;
  }
  d->SingleStep = newStep;
  d->updateIntegerSlider();
}

double ctkDoubleRangeSlider::singleStep() const
{
  Q_D(const ctkDoubleRangeSlider);
  return d->SingleStep;
}

void ctkDoubleRangeSlider::setTickInterval(double newTickInterval)
{
  Q_D(ctkDoubleRangeSlider);
  d->Slider->setTickInterval(qMax(0, static_cast<int>(std::round(newTickInterval / d->SingleStep))));
}

double ctkDoubleRangeSlider::tickInterval() const
{
  Q_D(const ctkDoubleRangeSlider);
  return d->SingleStep * d->Slider->tickInterval();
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
  delete d->Slider;
  d->Slider = newSlider;
  d->Slider->setParent(this);
  d->Layout->addWidget(d->Slider);
  setFocusProxy(d->Slider);
  d->updateIntegerSlider();
  d->connectSlider();
}

void ctkDoubleRangeSlider::setValueProxy(ctkValueProxy* proxy)
{
  Q_D(ctkDoubleRangeSlider);
  if (proxy == d->Proxy)
  {
    return;
  }
  if (d->Proxy)
  {
    disconnect(d->Proxy, nullptr, this, nullptr);
  }
  d->Proxy = proxy;
  if (d->Proxy)
  {
    connect(d->Proxy, &ctkValueProxy::proxyModified, this, &ctkDoubleRangeSlider::onValueProxyModified);
  }
  onValueProxyModified();
}

ctkValueProxy* ctkDoubleRangeSlider::valueProxy() const
{
  Q_D(const ctkDoubleRangeSlider);
  return d->Proxy;
}

void ctkDoubleRangeSlider::onValueProxyModified()
{
  Q_D(ctkDoubleRangeSlider);
  d->updateIntegerSlider();
}

void ctkDoubleRangeSlider::onValuesChanged(int newMinValue, int newMaxValue)
{
  Q_D(ctkDoubleRangeSlider);
  if (d->SettingRange)
  {
    return;
  }
  const double minValue = d->fromInt(newMinValue);
  const double maxValue = d->fromInt(newMaxValue);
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
  d->MinPosition = d->fromInt(newPosition);
  emit minimumPositionChanged(d->MinPosition);
}

void ctkDoubleRangeSlider::onMaxPosChanged(int newPosition)
{
  Q_D(ctkDoubleRangeSlider);
  d->MaxPosition = d->fromInt(newPosition);
  emit maximumPositionChanged(d->MaxPosition);
}

void ctkDoubleRangeSlider::onPositionsChanged(int min, int max)
{
  Q_D(ctkDoubleRangeSlider);
  d->MinPosition = d->fromInt(min);
  d->MaxPosition = d->fromInt(max);
  emit positionsChanged(d->MinPosition, d->MaxPosition);
}
