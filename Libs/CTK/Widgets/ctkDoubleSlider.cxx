/*
 * Wraps an integer QSlider and keeps the exact double value and handle position beside it. Calls
 * from code go from double to integer, with the inner slider's signals blocked where a rounded
 * position would otherwise come back and replace the exact value. Moves by the user go the other
 * way, through onValueChanged() and onSliderMoved(). Range, step and proxy live in Map, and a
 * change to one of them has to be followed by updateIntegerRange() so that the inner slider
 * matches again.
 */
#include "ctkDoubleSlider.h"

#include "ctkDoubleSliderMapping_p.h"
#include "ctkValueProxy.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPointer>
#include <QStyleOptionSlider>
#include <QToolTip>

#include <climits>
#include <cmath>

class ctkDoubleSliderPrivate
{
  Q_DECLARE_PUBLIC(ctkDoubleSlider);

protected:
  ctkDoubleSlider* const q_ptr;

public:
  explicit ctkDoubleSliderPrivate(ctkDoubleSlider& object)
    : q_ptr(&object)
  {
  }
  void init(Qt::Orientation orientation);
  int toInt(double value) const { return Map.toInt(value); }
  double fromInt(int position) const { return Map.fromInt(position); }
  double proxy(double value) const { return Map.proxy(value); }
  void updateIntegerRange();
  void showHandleToolTip();

  // Created in init() as a child of the public widget, which deletes it. The other methods use it
  // without a null check, so init() has to run first.
  QSlider* Slider = nullptr;
  /// Range, single step and value proxy, and how they map onto the integer slider.
  ctkDoubleSliderMapping Map;
  // Counted in the same unit as Map.SingleStep: 10 is 10 positions at a step of 1 and 20 positions
  // at a step of 0.5.
  double PageStep = 10.;
  // The committed value. It may lie between two steps: with a minimum of 0 and a step of 1, a
  // value of 2.3 is kept while the handle sits at 2.
  double Value = 0.;
  // Where the handle stands. It runs ahead of Value while the handle is dragged with tracking off.
  double Position = 0.;
  // True while updateIntegerRange() works on the inner slider; onValueChanged() then ignores what
  // it hears.
  bool SettingRange = false;
  // Text with a "%1" place for the number; an empty text turns both tool tips off.
  QString HandleToolTip;
};

void ctkDoubleSliderPrivate::init(Qt::Orientation orientation)
{
  Q_Q(ctkDoubleSlider);
  Slider = new QSlider(orientation, q);
  Slider->setObjectName(QStringLiteral("Slider"));
  QHBoxLayout* layout = new QHBoxLayout(q);
  layout->addWidget(Slider);
  layout->setContentsMargins(0, 0, 0, 0);
  q->setFocusProxy(Slider);
  q->setSizePolicy(Slider->sizePolicy());
  Slider->installEventFilter(q);
  // Gives the inner slider its first range, 0 to 100 with the defaults of Map, before the
  // connections below exist.
  updateIntegerRange();
  QObject::connect(Slider, &QSlider::valueChanged, q, &ctkDoubleSlider::onValueChanged);
  QObject::connect(Slider, &QSlider::sliderMoved, q, &ctkDoubleSlider::onSliderMoved);
  QObject::connect(Slider, &QSlider::sliderPressed, q, &ctkDoubleSlider::sliderPressed);
  QObject::connect(Slider, &QSlider::sliderReleased, q, &ctkDoubleSlider::sliderReleased);
  QObject::connect(Slider, &QSlider::rangeChanged, q, &ctkDoubleSlider::onRangeChanged);
}

// Fits the inner slider to Map and puts the handle where Value belongs, without touching Value.
// Moving the range can make QSlider clamp its own position, and a report of that would overwrite
// Value with a rounded number, hence the blocked signals and the flag. Both are put back to their
// earlier state, not simply cleared, so a caller that had set them keeps them.
void ctkDoubleSliderPrivate::updateIntegerRange()
{
  const bool wasSettingRange = SettingRange;
  SettingRange = true;
  const bool wasBlocked = Slider->blockSignals(true);
  Slider->setRange(0, Map.lastPosition());
  Slider->setSingleStep(1);
  // A page of less than half a step would round to 0 and the page keys would do nothing, so at
  // least one position is kept. A page of 10 at a step of 4 gives 2.5, rounded to 3.
  Slider->setPageStep(qMax(1, static_cast<int>(std::round(PageStep / Map.SingleStep))));
  // Comes after setRange() because QSlider clamps a new value to the range it has at that moment.
  Slider->setValue(toInt(Value));
  Slider->blockSignals(wasBlocked);
  SettingRange = wasSettingRange;
}

void ctkDoubleSliderPrivate::showHandleToolTip()
{
  Q_Q(ctkDoubleSlider);
  if (HandleToolTip.isEmpty() || !Slider->isSliderDown())
  {
    return;
  }
  // Filled by hand because QSlider's own initStyleOption() is protected. The style needs it to
  // tell where the handle is drawn.
  QStyleOptionSlider option;
  option.initFrom(Slider);
  option.orientation = Slider->orientation();
  option.minimum = Slider->minimum();
  option.maximum = Slider->maximum();
  option.sliderPosition = Slider->sliderPosition();
  option.sliderValue = Slider->value();
  const QRect handle = Slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, Slider);
  // Shows the handle's position, not Value, as seen through the proxy; onSliderMoved() has to
  // store Position before it calls this.
  QToolTip::showText(Slider->mapToGlobal(handle.bottomRight()), HandleToolTip.arg(proxy(q->sliderPosition())), Slider);
}

//-----------------------------------------------------------------------------
ctkDoubleSlider::ctkDoubleSlider(QWidget* parent)
  : ctkDoubleSlider(Qt::Horizontal, parent)
{
}

ctkDoubleSlider::ctkDoubleSlider(Qt::Orientation orientation, QWidget* parent)
  : QWidget(parent)
  , d_ptr(new ctkDoubleSliderPrivate(*this))
{
  Q_D(ctkDoubleSlider);
  // Runs once d_ptr is set, because the event filter installed by init() reads its state through
  // it.
  d->init(orientation);
}

ctkDoubleSlider::~ctkDoubleSlider()
{
  Q_D(ctkDoubleSlider);
  // A proxy that outlives this part of the widget (a child of a subclass,
  // deleted with the QWidget's children) must not call back into it.
  if (d->Map.Proxy)
  {
    disconnect(d->Map.Proxy, nullptr, this, nullptr);
  }
}

// A minimum above the current maximum takes the maximum along: on a range of 0 to 100,
// setMinimum(150) gives 150 to 150.
void ctkDoubleSlider::setMinimum(double min)
{
  Q_D(ctkDoubleSlider);
  setRange(min, qMax(min, d->Map.Maximum));
}

double ctkDoubleSlider::minimum() const
{
  Q_D(const ctkDoubleSlider);
  return d->Map.Minimum;
}

// Mirrors setMinimum(): on a range of 0 to 100, setMaximum(-5) gives -5 to -5.
void ctkDoubleSlider::setMaximum(double max)
{
  Q_D(ctkDoubleSlider);
  setRange(qMin(max, d->Map.Minimum), max);
}

double ctkDoubleSlider::maximum() const
{
  Q_D(const ctkDoubleSlider);
  return d->Map.Maximum;
}

void ctkDoubleSlider::setRange(double min, double max)
{
  Q_D(ctkDoubleSlider);
  if (std::isnan(min) || std::isnan(max))
  {
    qWarning() << "ctkDoubleSlider::setRange: NaN bound, ignored";
    return;
  }
  // Swapped bounds collapse onto the minimum, so setRange(5, 2) gives 5 to 5.
  if (max < min)
  {
    max = min;
  }
  const bool changed = min != d->Map.Minimum || max != d->Map.Maximum;
  d->Map.Minimum = min;
  d->Map.Maximum = max;
  // The value is clamped but not snapped to a step: 7.3 stays 7.3 in a range of 0 to 10 and
  // becomes 7 when the maximum drops to 7.
  const double clamped = qBound(min, d->Value, max);
  const bool valueChangedNow = clamped != d->Value;
  d->Value = clamped;
  d->Position = qBound(min, d->Position, max);
  // Done before the signals, so that a connected slot finds the double state and the inner slider
  // in agreement.
  d->updateIntegerRange();
  if (changed)
  {
    emit rangeChanged(d->Map.Minimum, d->Map.Maximum);
  }
  if (valueChangedNow)
  {
    emit valueChanged(d->Value);
  }
}

double ctkDoubleSlider::value() const
{
  Q_D(const ctkDoubleSlider);
  return d->Value;
}

void ctkDoubleSlider::setValue(double newValue)
{
  Q_D(ctkDoubleSlider);
  if (std::isnan(newValue))
  {
    qWarning() << "ctkDoubleSlider::setValue: NaN is not a valid value, ignored";
    return;
  }
  newValue = qBound(d->Map.Minimum, newValue, d->Map.Maximum);
  d->Position = newValue;
  // With a minimum of 0 and a step of 1, setValue(2.4) puts the inner slider at 2. Unblocked, that
  // change would reach onValueChanged() and turn the stored value into 2.
  const bool wasBlocked = d->Slider->blockSignals(true);
  d->Slider->setValue(d->toInt(newValue));
  d->Slider->blockSignals(wasBlocked);
  if (newValue != d->Value)
  {
    d->Value = newValue;
    emit valueChanged(d->Value);
  }
}

bool ctkDoubleSlider::isValidStep(double step) const
{
  Q_D(const ctkDoubleSlider);
  return d->Map.isValidStep(step);
}

void ctkDoubleSlider::setSingleStep(double step)
{
  Q_D(ctkDoubleSlider);
  if (!isValidStep(step))
  {
    qWarning() << "ctkDoubleSlider::setSingleStep(" << step << "): the step must be positive and leave fewer than"
               << INT_MAX << "positions; ignored";
    return;
  }
  // Value stays the same and its position is counted anew: with a minimum of 0, going from a step
  // of 1 to 0.5 moves a value of 3 from position 3 to 6.
  d->Map.SingleStep = step;
  d->updateIntegerRange();
}

double ctkDoubleSlider::singleStep() const
{
  Q_D(const ctkDoubleSlider);
  return d->Map.SingleStep;
}

void ctkDoubleSlider::setPageStep(double step)
{
  Q_D(ctkDoubleSlider);
  d->PageStep = step;
  d->updateIntegerRange();
}

double ctkDoubleSlider::pageStep() const
{
  Q_D(const ctkDoubleSlider);
  return d->PageStep;
}

void ctkDoubleSlider::setTickInterval(double ti)
{
  Q_D(ctkDoubleSlider);
  // Stored as a whole number of positions at the current step, so the step should be set first. An
  // interval of 3 at a step of 2 rounds to 2 positions and reads back as 4.
  d->Slider->setTickInterval(qMax(0, static_cast<int>(std::round(ti / d->Map.SingleStep))));
}

double ctkDoubleSlider::tickInterval() const
{
  Q_D(const ctkDoubleSlider);
  return d->Slider->tickInterval() * d->Map.SingleStep;
}

void ctkDoubleSlider::setTickPosition(QSlider::TickPosition position)
{
  Q_D(ctkDoubleSlider);
  d->Slider->setTickPosition(position);
}

QSlider::TickPosition ctkDoubleSlider::tickPosition() const
{
  Q_D(const ctkDoubleSlider);
  return d->Slider->tickPosition();
}

double ctkDoubleSlider::sliderPosition() const
{
  Q_D(const ctkDoubleSlider);
  return d->Position;
}

void ctkDoubleSlider::setSliderPosition(double position)
{
  Q_D(ctkDoubleSlider);
  position = qBound(d->Map.Minimum, position, d->Map.Maximum);
  d->Position = position;
  d->Slider->setSliderPosition(d->toInt(position));
  // While the handle is held with tracking off, the value waits for the release. Otherwise
  // setValue() commits it and also restores the exact number if the inner slider has just reported
  // a rounded one.
  if (d->Slider->hasTracking() || !d->Slider->isSliderDown())
  {
    setValue(position);
  }
}

void ctkDoubleSlider::setTracking(bool enable)
{
  Q_D(ctkDoubleSlider);
  d->Slider->setTracking(enable);
}

bool ctkDoubleSlider::hasTracking() const
{
  Q_D(const ctkDoubleSlider);
  return d->Slider->hasTracking();
}

void ctkDoubleSlider::triggerAction(QAbstractSlider::SliderAction action)
{
  Q_D(ctkDoubleSlider);
  d->Slider->triggerAction(action);
}

Qt::Orientation ctkDoubleSlider::orientation() const
{
  Q_D(const ctkDoubleSlider);
  return d->Slider->orientation();
}

void ctkDoubleSlider::setOrientation(Qt::Orientation newOrientation)
{
  Q_D(ctkDoubleSlider);
  // The size policy is transposed on each change, so a repeated call with the same orientation
  // would swap it the wrong way.
  if (newOrientation == d->Slider->orientation())
  {
    return;
  }
  QSizePolicy sp = sizePolicy();
  sp.transpose();
  setSizePolicy(sp);
  d->Slider->setOrientation(newOrientation);
}

bool ctkDoubleSlider::invertedAppearance() const
{
  Q_D(const ctkDoubleSlider);
  return d->Slider->invertedAppearance();
}

void ctkDoubleSlider::setInvertedAppearance(bool inverted)
{
  Q_D(ctkDoubleSlider);
  d->Slider->setInvertedAppearance(inverted);
}

bool ctkDoubleSlider::invertedControls() const
{
  Q_D(const ctkDoubleSlider);
  return d->Slider->invertedControls();
}

void ctkDoubleSlider::setInvertedControls(bool inverted)
{
  Q_D(ctkDoubleSlider);
  d->Slider->setInvertedControls(inverted);
}

bool ctkDoubleSlider::isSliderDown() const
{
  Q_D(const ctkDoubleSlider);
  return d->Slider->isSliderDown();
}

QString ctkDoubleSlider::handleToolTip() const
{
  Q_D(const ctkDoubleSlider);
  return d->HandleToolTip;
}

void ctkDoubleSlider::setHandleToolTip(const QString& toolTip)
{
  Q_D(ctkDoubleSlider);
  d->HandleToolTip = toolTip;
}

QSlider* ctkDoubleSlider::slider() const
{
  Q_D(const ctkDoubleSlider);
  return d->Slider;
}

// The proxy is watched, not owned. Null removes it, and the mapping then works on plain values.
void ctkDoubleSlider::setValueProxy(ctkValueProxy* proxy)
{
  Q_D(ctkDoubleSlider);
  if (proxy == d->Map.Proxy)
  {
    return;
  }
  if (d->Map.Proxy)
  {
    disconnect(d->Map.Proxy, nullptr, this, nullptr);
  }
  d->Map.Proxy = proxy;
  if (d->Map.Proxy)
  {
    connect(d->Map.Proxy, &ctkValueProxy::proxyModified, this, &ctkDoubleSlider::onValueProxyModified);
    // QPointer is already null when destroyed() is emitted, so the slot lays the positions out
    // again without a proxy.
    connect(d->Map.Proxy, &QObject::destroyed, this, &ctkDoubleSlider::onValueProxyModified);
  }
  onValueProxyModified();
}

ctkValueProxy* ctkDoubleSlider::valueProxy() const
{
  Q_D(const ctkDoubleSlider);
  return d->Map.Proxy;
}

// A proxy changes how values are laid out and shown, not the value itself, so the handle is placed
// anew and valueChanged() stays silent.
void ctkDoubleSlider::onValueProxyModified()
{
  Q_D(ctkDoubleSlider);
  d->updateIntegerRange();
}

void ctkDoubleSlider::onValueChanged(int newValue)
{
  Q_D(ctkDoubleSlider);
  if (d->SettingRange)
  {
    return;
  }
  // Here the value does land on a step: with a minimum of 0, a step of 0.5 and no proxy, position
  // 3 becomes 1.5.
  const double doubleValue = d->fromInt(newValue);
  d->Position = doubleValue;
  if (doubleValue == d->Value)
  {
    return;
  }
  d->Value = doubleValue;
  emit valueChanged(d->Value);
}

// Reports the drag and leaves Value alone; committing it is up to onValueChanged().
void ctkDoubleSlider::onSliderMoved(int newPosition)
{
  Q_D(ctkDoubleSlider);
  d->Position = d->fromInt(newPosition);
  emit sliderMoved(d->Position);
  d->showHandleToolTip();
}

void ctkDoubleSlider::onRangeChanged(int, int)
{
  // The integer range follows the double range; nothing to report here.
}

bool ctkDoubleSlider::eventFilter(QObject* watched, QEvent* event)
{
  Q_D(ctkDoubleSlider);
  if (watched == d->Slider && event->type() == QEvent::ToolTip && !d->HandleToolTip.isEmpty())
  {
    QHelpEvent* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), d->HandleToolTip.arg(d->proxy(d->Value)), d->Slider);
    // Consumes the event, so the inner slider doesn't go on to handle the tool tip itself.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
