/*
 * Joins a double range slider and two spin boxes into one editor for a pair of values. The slider
 * holds the range and the values: an edit in a spin box goes to the slider first, and
 * syncSpinBoxes() then copies the slider's state back into both boxes. Slider signals pass through
 * the change slots, which refresh the boxes and emit the widget's own signals. With tracking off,
 * startChanging() and stopChanging() bracket a drag, during which the value getters return the old
 * values and the value signals are held back.
 */
#include "ctkRangeWidget.h"

#include "ctkDoubleRangeSlider.h"
#include "ctkDoubleSpinBox.h"
#include "ctkValueProxy.h"

#include <QEvent>
#include <QGridLayout>
#include <QPointer>

class ctkRangeWidgetPrivate
{
  Q_DECLARE_PUBLIC(ctkRangeWidget);

protected:
  ctkRangeWidget* const q_ptr;

public:
  explicit ctkRangeWidgetPrivate(ctkRangeWidget& object)
    : q_ptr(&object)
  {
  }
  void init();
  void connectSlider();
  void updateSpinBoxWidth();
  void relayout();
  void syncSpinBoxes();

  // The child widgets are created with the public widget as parent, so Qt deletes them with it and
  // these pointers own nothing.
  ctkDoubleRangeSlider* Slider = nullptr;
  ctkDoubleSpinBox* MinimumSpinBox = nullptr;
  ctkDoubleSpinBox* MaximumSpinBox = nullptr;
  QGridLayout* Layout = nullptr;
  bool Tracking = true;
  // True only between startChanging() and stopChanging() of a drag begun with tracking off. While
  // it is set, the two BeforeChange fields below are what callers see as the current values.
  bool Changing = false;
  bool SettingSliderRange = false;
  bool BlockSliderUpdate = false;
  double MinimumValueBeforeChange = 0.;
  double MaximumValueBeforeChange = 0.;
  bool AutoSpinBoxWidth = true;
  Qt::Alignment SpinBoxAlignment = Qt::AlignVCenter;
  // A guarded pointer, since the proxy is not owned here: it turns null if the proxy is destroyed
  // elsewhere.
  QPointer<ctkValueProxy> Proxy;
};

// Ranges and values are set before any signal is connected, so building the widget neither calls
// its slots nor emits its signals.
void ctkRangeWidgetPrivate::init()
{
  Q_Q(ctkRangeWidget);
  Layout = new QGridLayout(q);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(4);
  MinimumSpinBox = new ctkDoubleSpinBox(q);
  MinimumSpinBox->setObjectName(QStringLiteral("MinimumSpinBox"));
  MaximumSpinBox = new ctkDoubleSpinBox(q);
  MaximumSpinBox->setObjectName(QStringLiteral("MaximumSpinBox"));
  Slider = new ctkDoubleRangeSlider(Qt::Horizontal, q);
  Slider->setObjectName(QStringLiteral("Slider"));
  MinimumSpinBox->setRange(0., 99.);
  MaximumSpinBox->setRange(0., 99.);
  MinimumSpinBox->setValue(0.);
  MaximumSpinBox->setValue(99.);
  Slider->setRange(0., 99.);
  Slider->setValues(0., 99.);
  relayout();
  q->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  connectSlider();
  // A user edit enters through the same public setters that callers use. syncSpinBoxes() blocks
  // these two signals while it writes to the boxes, otherwise each refresh would come back here as
  // a new edit.
  QObject::connect(MinimumSpinBox, QOverload<double>::of(&ctkDoubleSpinBox::valueChanged), q,
    &ctkRangeWidget::setMinimumValue);
  QObject::connect(MaximumSpinBox, QOverload<double>::of(&ctkDoubleSpinBox::valueChanged), q,
    &ctkRangeWidget::setMaximumValue);
  MinimumSpinBox->installEventFilter(q);
  MaximumSpinBox->installEventFilter(q);
}

// Kept apart from init() because setSlider() has to make the same connections again for a
// replacement slider.
void ctkRangeWidgetPrivate::connectSlider()
{
  Q_Q(ctkRangeWidget);
  QObject::connect(Slider, &ctkDoubleRangeSlider::valuesChanged, q, &ctkRangeWidget::changeValues);
  QObject::connect(Slider, &ctkDoubleRangeSlider::minimumValueChanged, q, &ctkRangeWidget::changeMinimumValue);
  QObject::connect(Slider, &ctkDoubleRangeSlider::maximumValueChanged, q, &ctkRangeWidget::changeMaximumValue);
  QObject::connect(Slider, &ctkDoubleRangeSlider::sliderPressed, q, &ctkRangeWidget::startChanging);
  QObject::connect(Slider, &ctkDoubleRangeSlider::sliderReleased, q, &ctkRangeWidget::stopChanging);
  QObject::connect(Slider, &ctkDoubleRangeSlider::rangeChanged, q, &ctkRangeWidget::onSliderRangeChanged);
  // Forwarded signal to signal, without a look at Changing, so listeners can follow a drag live
  // even when tracking is off.
  QObject::connect(Slider, &ctkDoubleRangeSlider::minimumPositionChanged, q, &ctkRangeWidget::minimumValueIsChanging);
  QObject::connect(Slider, &ctkDoubleRangeSlider::maximumPositionChanged, q, &ctkRangeWidget::maximumValueIsChanging);
}

// Rebuilds the grid from SpinBoxAlignment. Top is tested first and so wins if both top and bottom
// are set; an alignment with neither flag gives a single row. Removing a widget from the layout
// does not delete it.
void ctkRangeWidgetPrivate::relayout()
{
  Layout->removeWidget(MinimumSpinBox);
  Layout->removeWidget(Slider);
  Layout->removeWidget(MaximumSpinBox);
  if (SpinBoxAlignment & Qt::AlignTop)
  {
    Layout->addWidget(MinimumSpinBox, 0, 0);
    Layout->addWidget(MaximumSpinBox, 0, 2);
    // The slider spans all three columns, with the boxes above its two ends in columns 0 and 2.
    Layout->addWidget(Slider, 1, 0, 1, 3);
  }
  else if (SpinBoxAlignment & Qt::AlignBottom)
  {
    Layout->addWidget(Slider, 0, 0, 1, 3);
    Layout->addWidget(MinimumSpinBox, 1, 0);
    Layout->addWidget(MaximumSpinBox, 1, 2);
  }
  else
  {
    Layout->addWidget(MinimumSpinBox, 0, 0);
    Layout->addWidget(Slider, 0, 1);
    Layout->addWidget(MaximumSpinBox, 0, 2);
  }
}

void ctkRangeWidgetPrivate::updateSpinBoxWidth()
{
  // Both boxes get the wider of the two hints: with hints of 60 and 74 pixels, each gets a minimum
  // width of 74. Without automatic width, 0 lifts the minimum again.
  const int width = AutoSpinBoxWidth ? qMax(MinimumSpinBox->sizeHint().width(), MaximumSpinBox->sizeHint().width()) : 0;
  MinimumSpinBox->setMinimumWidth(width);
  MaximumSpinBox->setMinimumWidth(width);
}

// Copies range and values from the slider into the boxes. The boxes' signals are blocked
// meanwhile, and the earlier blocking state is restored at the end rather than simply cleared, so
// a caller that had blocked them keeps that.
void ctkRangeWidgetPrivate::syncSpinBoxes()
{
  const bool minBlocked = MinimumSpinBox->blockSignals(true);
  const bool maxBlocked = MaximumSpinBox->blockSignals(true);
  // Each spin box cannot pass the other's value.
  MinimumSpinBox->setRange(Slider->minimum(), Slider->maximum());
  // The boxes are opened to the full range before their values are set, because a spin box clamps
  // a new value to its current limits. If the values go from 10 and 20 to 50 and 60, the minimum
  // box still has the limit 20 and would turn 50 into 20.
  MaximumSpinBox->setRange(Slider->minimum(), Slider->maximum());
  MinimumSpinBox->setValue(Slider->minimumValue());
  MaximumSpinBox->setValue(Slider->maximumValue());
  // The limits are narrowed last, once both values are in place: with values 50 and 60, the
  // minimum box stops at 60 and the maximum box starts at 50.
  MinimumSpinBox->setMaximum(Slider->maximumValue());
  MaximumSpinBox->setMinimum(Slider->minimumValue());
  MinimumSpinBox->blockSignals(minBlocked);
  MaximumSpinBox->blockSignals(maxBlocked);
}

//-----------------------------------------------------------------------------
ctkRangeWidget::ctkRangeWidget(QWidget* parent)
  : QWidget(parent)
  , d_ptr(new ctkRangeWidgetPrivate(*this))
{
  // Runs in the constructor body because d_ptr must be set first: the slots connected in init()
  // reach the private part through it.
  Q_D(ctkRangeWidget);
  d->init();
}

// Defined here, where ctkRangeWidgetPrivate is a complete type, as QScopedPointer needs in order
// to delete it.
ctkRangeWidget::~ctkRangeWidget() = default;

double ctkRangeWidget::minimum() const
{
  Q_D(const ctkRangeWidget);
  return d->Slider->minimum();
}

double ctkRangeWidget::maximum() const
{
  Q_D(const ctkRangeWidget);
  return d->Slider->maximum();
}

void ctkRangeWidget::setMinimum(double min)
{
  // A minimum above the current maximum pulls the maximum up with it: on a range of 0 to 99,
  // setMinimum(150) gives 150 to 150. The call goes through the virtual setRange(), so an override
  // sees it too.
  setRange(min, qMax(min, maximum()));
}

void ctkRangeWidget::setMaximum(double max)
{
  // The mirror case: on a range of 0 to 99, setMaximum(-5) gives -5 to -5.
  setRange(qMin(max, minimum()), max);
}

void ctkRangeWidget::setRange(double min, double max)
{
  Q_D(ctkRangeWidget);
  d->Slider->setRange(min, max);
  d->syncSpinBoxes();
  // New bounds can have more digits, which changes the size hints of the boxes.
  d->updateSpinBoxWidth();
}

void ctkRangeWidget::range(double range[2]) const
{
  range[0] = minimum();
  range[1] = maximum();
}

void ctkRangeWidget::onSliderRangeChanged(double min, double max)
{
  Q_D(ctkRangeWidget);
  // Also covers a range set directly on the object returned by slider(). The boxes are refreshed
  // before the signal, so a listener that reads them finds the new limits.
  d->syncSpinBoxes();
  emit rangeChanged(min, max);
}

double ctkRangeWidget::minimumValue() const
{
  Q_D(const ctkRangeWidget);
  // During an untracked drag this is the value from before the drag, which agrees with the last
  // value announced by signal.
  return d->Changing ? d->MinimumValueBeforeChange : d->Slider->minimumValue();
}

double ctkRangeWidget::maximumValue() const
{
  Q_D(const ctkRangeWidget);
  return d->Changing ? d->MaximumValueBeforeChange : d->Slider->maximumValue();
}

void ctkRangeWidget::values(double& minValue, double& maxValue) const
{
  minValue = minimumValue();
  maxValue = maximumValue();
}

void ctkRangeWidget::setMinimumValue(double value)
{
  Q_D(ctkRangeWidget);
  d->Slider->setMinimumValue(value);
  // Needed even though a slider signal also triggers a sync: if the slider keeps its old value and
  // emits nothing, this puts the box back on what the slider really holds.
  d->syncSpinBoxes();
}

void ctkRangeWidget::setMaximumValue(double value)
{
  Q_D(ctkRangeWidget);
  d->Slider->setMaximumValue(value);
  d->syncSpinBoxes();
}

void ctkRangeWidget::setValues(double newMinValue, double newMaxValue)
{
  Q_D(ctkRangeWidget);
  // Both values go to the slider in one call, so the pair does not depend on which of them would
  // be set first.
  d->Slider->setValues(newMinValue, newMaxValue);
  d->syncSpinBoxes();
}

void ctkRangeWidget::setMinimumToMaximumSpinBox(double minimum)
{
  Q_D(ctkRangeWidget);
  d->MaximumSpinBox->setMinimum(minimum);
}

void ctkRangeWidget::setMaximumToMinimumSpinBox(double maximum)
{
  Q_D(ctkRangeWidget);
  d->MinimumSpinBox->setMaximum(maximum);
}

void ctkRangeWidget::startChanging()
{
  Q_D(ctkRangeWidget);
  // With tracking on no snapshot is taken, Changing stays false and the change slots emit at once.
  if (d->Tracking)
  {
    return;
  }
  // The snapshot is complete before Changing is set, since from then on the getters read it.
  d->MinimumValueBeforeChange = d->Slider->minimumValue();
  d->MaximumValueBeforeChange = d->Slider->maximumValue();
  d->Changing = true;
}

void ctkRangeWidget::stopChanging()
{
  Q_D(ctkRangeWidget);
  // Tests Changing rather than Tracking, so a drag that began untracked is still closed properly
  // if tracking is switched on before the release.
  if (!d->Changing)
  {
    return;
  }
  // Cleared before the signals go out, so a slot that calls minimumValue() or values() gets the
  // new values and not the snapshot.
  d->Changing = false;
  const bool minChanged = d->Slider->minimumValue() != d->MinimumValueBeforeChange;
  const bool maxChanged = d->Slider->maximumValue() != d->MaximumValueBeforeChange;
  // Only the net effect of the drag counts: a handle dragged from 10 to 30 and back to 10 emits
  // nothing here.
  if (minChanged || maxChanged)
  {
    emit valuesChanged(d->Slider->minimumValue(), d->Slider->maximumValue());
  }
  if (minChanged)
  {
    emit minimumValueChanged(d->Slider->minimumValue());
  }
  if (maxChanged)
  {
    emit maximumValueChanged(d->Slider->maximumValue());
  }
}

void ctkRangeWidget::changeMinimumValue(double newValue)
{
  Q_D(ctkRangeWidget);
  // The boxes follow the slider even while the outgoing signal is held back.
  d->syncSpinBoxes();
  if (!d->Changing)
  {
    emit minimumValueChanged(newValue);
  }
}

void ctkRangeWidget::changeMaximumValue(double newValue)
{
  Q_D(ctkRangeWidget);
  d->syncSpinBoxes();
  if (!d->Changing)
  {
    emit maximumValueChanged(newValue);
  }
}

void ctkRangeWidget::changeValues(double newMinValue, double newMaxValue)
{
  Q_D(ctkRangeWidget);
  d->syncSpinBoxes();
  if (!d->Changing)
  {
    emit valuesChanged(newMinValue, newMaxValue);
  }
}

double ctkRangeWidget::singleStep() const
{
  Q_D(const ctkRangeWidget);
  return d->Slider->singleStep();
}

void ctkRangeWidget::setSingleStep(double step)
{
  Q_D(ctkRangeWidget);
  // Checked before anything is written, so a rejected step leaves the slider and both boxes on the
  // same old step.
  if (!d->Slider->isValidStep(step))
  {
    qWarning("ctkRangeWidget::setSingleStep: %g is not a valid step, ignored", step);
    return;
  }
  d->Slider->setSingleStep(step);
  d->MinimumSpinBox->setSingleStep(step);
  d->MaximumSpinBox->setSingleStep(step);
}

int ctkRangeWidget::decimals() const
{
  Q_D(const ctkRangeWidget);
  return d->MinimumSpinBox->decimals();
}

void ctkRangeWidget::setDecimals(int newDecimals)
{
  Q_D(ctkRangeWidget);
  d->MinimumSpinBox->setDecimals(newDecimals);
  d->MaximumSpinBox->setDecimals(newDecimals);
  // The spin boxes may have rounded the values: the slider follows.
  d->Slider->setValues(d->MinimumSpinBox->value(), d->MaximumSpinBox->value());
  // The number of digits shown affects how wide the boxes need to be.
  d->updateSpinBoxWidth();
}

QString ctkRangeWidget::prefix() const
{
  Q_D(const ctkRangeWidget);
  return d->MinimumSpinBox->prefix();
}

void ctkRangeWidget::setPrefix(const QString& newPrefix)
{
  Q_D(ctkRangeWidget);
  d->MinimumSpinBox->setPrefix(newPrefix);
  d->MaximumSpinBox->setPrefix(newPrefix);
  d->updateSpinBoxWidth();
}

QString ctkRangeWidget::suffix() const
{
  Q_D(const ctkRangeWidget);
  return d->MinimumSpinBox->suffix();
}

void ctkRangeWidget::setSuffix(const QString& newSuffix)
{
  Q_D(ctkRangeWidget);
  d->MinimumSpinBox->setSuffix(newSuffix);
  d->MaximumSpinBox->setSuffix(newSuffix);
  d->updateSpinBoxWidth();
}

double ctkRangeWidget::tickInterval() const
{
  Q_D(const ctkRangeWidget);
  return d->Slider->tickInterval();
}

void ctkRangeWidget::setTickInterval(double ti)
{
  Q_D(ctkRangeWidget);
  d->Slider->setTickInterval(ti);
}

void ctkRangeWidget::reset()
{
  setValues(minimum(), maximum());
}

void ctkRangeWidget::setSpinBoxAlignment(Qt::Alignment alignment)
{
  Q_D(ctkRangeWidget);
  d->SpinBoxAlignment = alignment;
  d->relayout();
}

Qt::Alignment ctkRangeWidget::spinBoxAlignment() const
{
  Q_D(const ctkRangeWidget);
  return d->SpinBoxAlignment;
}

void ctkRangeWidget::setSpinBoxTextAlignment(Qt::Alignment alignment)
{
  Q_D(ctkRangeWidget);
  d->MinimumSpinBox->setAlignment(alignment);
  d->MaximumSpinBox->setAlignment(alignment);
}

Qt::Alignment ctkRangeWidget::spinBoxTextAlignment() const
{
  Q_D(const ctkRangeWidget);
  return d->MinimumSpinBox->alignment();
}

void ctkRangeWidget::setTracking(bool enable)
{
  Q_D(ctkRangeWidget);
  // Sets only this widget's own flag; the slider's tracking is left as it is. The flag is read
  // when a drag starts, so a change during a drag takes effect with the next one.
  d->Tracking = enable;
}

bool ctkRangeWidget::hasTracking() const
{
  Q_D(const ctkRangeWidget);
  return d->Tracking;
}

bool ctkRangeWidget::isAutoSpinBoxWidth() const
{
  Q_D(const ctkRangeWidget);
  return d->AutoSpinBoxWidth;
}

void ctkRangeWidget::setAutoSpinBoxWidth(bool autoWidth)
{
  Q_D(ctkRangeWidget);
  d->AutoSpinBoxWidth = autoWidth;
  d->updateSpinBoxWidth();
}

bool ctkRangeWidget::symmetricMoves() const
{
  Q_D(const ctkRangeWidget);
  return d->Slider->symmetricMoves();
}

void ctkRangeWidget::setSymmetricMoves(bool symmetry)
{
  Q_D(ctkRangeWidget);
  d->Slider->setSymmetricMoves(symmetry);
}

ctkDoubleRangeSlider* ctkRangeWidget::slider() const
{
  Q_D(const ctkRangeWidget);
  return d->Slider;
}

void ctkRangeWidget::setSlider(ctkDoubleRangeSlider* newSlider)
{
  Q_D(ctkRangeWidget);
  // The current slider must be turned away here: further down it would be deleted and then used.
  if (!newSlider || newSlider == d->Slider)
  {
    return;
  }
  // The settings are copied while the new slider is still unconnected, so none of this reaches the
  // widget's slots or signals. The range goes in before the values, which have to lie within it.
  newSlider->setOrientation(d->Slider->orientation());
  newSlider->setRange(d->Slider->minimum(), d->Slider->maximum());
  newSlider->setSingleStep(d->Slider->singleStep());
  newSlider->setValues(d->Slider->minimumValue(), d->Slider->maximumValue());
  newSlider->setTracking(d->Slider->hasTracking());
  newSlider->setSymmetricMoves(d->Slider->symmetricMoves());
  newSlider->setObjectName(d->Slider->objectName());
  newSlider->setValueProxy(d->Proxy);
  // Deleting the old slider also drops its connections. The slider must come from new, since the
  // widget now owns it, and pointers obtained earlier from slider() are invalid from here on.
  delete d->Slider;
  d->Slider = newSlider;
  d->Slider->setParent(this);
  d->relayout();
  d->connectSlider();
  // The boxes take over what the new slider actually holds, in case it adjusted the copied values.
  d->syncSpinBoxes();
}

ctkDoubleSpinBox* ctkRangeWidget::minimumSpinBox() const
{
  Q_D(const ctkRangeWidget);
  return d->MinimumSpinBox;
}

ctkDoubleSpinBox* ctkRangeWidget::maximumSpinBox() const
{
  Q_D(const ctkRangeWidget);
  return d->MaximumSpinBox;
}

void ctkRangeWidget::setValueProxy(ctkValueProxy* proxy)
{
  Q_D(ctkRangeWidget);
  // Remembered so that setSlider() can hand the same proxy to a replacement slider.
  d->Proxy = proxy;
  d->Slider->setValueProxy(proxy);
  // The boxes get the same proxy as the slider, because values are passed between them in both
  // directions and must mean the same thing on each side.
  d->MinimumSpinBox->setValueProxy(proxy);
  d->MaximumSpinBox->setValueProxy(proxy);
  d->updateSpinBoxWidth();
}

ctkValueProxy* ctkRangeWidget::valueProxy() const
{
  Q_D(const ctkRangeWidget);
  return d->Proxy;
}

bool ctkRangeWidget::eventFilter(QObject* obj, QEvent* event)
{
  Q_D(ctkRangeWidget);
  if ((obj == d->MinimumSpinBox || obj == d->MaximumSpinBox) && event->type() == QEvent::Show)
  {
    // Size hints may have changed while a box was hidden, so the common width is worked out again
    // when it appears.
    d->updateSpinBoxWidth();
  }
  // The event is only observed; the base class decides whether it is filtered.
  return QWidget::eventFilter(obj, event);
}
