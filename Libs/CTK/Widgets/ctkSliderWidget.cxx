/*
 * Couples a slider and a spin box so that they act as one number input. The spin box is the
 * reference: value, range and decimals are read from it, and the slider is adjusted to it with its
 * signals blocked. A slider move goes through setSpinBoxValue() and a spin box edit through
 * setSliderValue(), and each then emits the widget's own signals. With tracking off,
 * startChanging() and stopChanging() bracket a drag and hold valueChanged() back until the
 * release. Widgets under the same parent also reach into each other to align spin box widths and
 * decimals.
 */
#include "ctkSliderWidget.h"

#include "ctkDoubleSlider.h"
#include "ctkDoubleSpinBox.h"
#include "ctkPopupWidget.h"
#include "ctkValueProxy.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>

class ctkSliderWidgetPrivate
{
  Q_DECLARE_PUBLIC(ctkSliderWidget);

protected:
  ctkSliderWidget* const q_ptr;

public:
  explicit ctkSliderWidgetPrivate(ctkSliderWidget& object)
    : q_ptr(&object)
  {
  }
  void init();
  QList<ctkSliderWidget*> siblings() const;
  void updateSpinBoxWidth();
  int synchronizedSpinBoxWidth() const;
  void syncSliderFromSpinBox();

  ctkDoubleSlider* Slider = nullptr;
  ctkDoubleSpinBox* SpinBox = nullptr;
  QHBoxLayout* Layout = nullptr;
  ctkPopupWidget* SliderPopup = nullptr;
  bool Tracking = true;
  // On from press to release of the handle when tracking is off.
  bool Changing = false;
  // Has a meaning only while Changing is on.
  double ValueBeforeChange = 0.;
  // On while the widget itself sets the spin box, so that setSliderValue() ignores the signal this
  // causes; the caller emits instead.
  bool BlockSetSliderValue = false;
  bool AutoSpinBoxWidth = true;
  ctkSliderWidget::SynchronizeSiblings SyncSiblings = ctkSliderWidget::SynchronizeWidth;
  // Weak and not owned: it turns null when the proxy is destroyed.
  QPointer<ctkValueProxy> Proxy;
};

// Ranges and steps are set before the connections are made, so the defaults set off none of the
// slots below.
void ctkSliderWidgetPrivate::init()
{
  Q_Q(ctkSliderWidget);
  Slider = new ctkDoubleSlider(Qt::Horizontal, q);
  Slider->setObjectName(QStringLiteral("Slider"));
  SpinBox = new ctkDoubleSpinBox(q);
  SpinBox->setObjectName(QStringLiteral("SpinBox"));
  Layout = new QHBoxLayout(q);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(Slider);
  Layout->addWidget(SpinBox);
  // Same defaults for both parts.
  SpinBox->setRange(0., 99.);
  SpinBox->setSingleStep(1.);
  SpinBox->setDecimals(2);
  Slider->setRange(0., 99.);
  Slider->setSingleStep(1.);
  Slider->setPageStep(10.);
  q->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Focus given to the widget goes to the spin box, where a value can be typed.
  q->setFocusProxy(SpinBox);

  // These two connections form a circle. It is broken by BlockSetSliderValue on the way to the
  // spin box and by blocked signals on the way to the slider.
  QObject::connect(Slider, &ctkDoubleSlider::valueChanged, q, &ctkSliderWidget::setSpinBoxValue);
  QObject::connect(SpinBox, QOverload<double>::of(&ctkDoubleSpinBox::valueChanged), q,
    &ctkSliderWidget::setSliderValue);
  QObject::connect(SpinBox, &ctkDoubleSpinBox::decimalsChanged, q, [this, q](int decimals) {
    updateSpinBoxWidth();
    if (SyncSiblings & ctkSliderWidget::SynchronizeDecimals)
    {
      for (ctkSliderWidget* sibling : siblings())
      {
        // Skipping siblings that already have this number keeps two widgets that both synchronize
        // from setting each other without end.
        if (sibling->decimals() != decimals)
        {
          sibling->setDecimals(decimals);
        }
      }
    }
    emit q->decimalsChanged(decimals);
  });
  QObject::connect(Slider, &ctkDoubleSlider::sliderPressed, q, &ctkSliderWidget::startChanging);
  QObject::connect(Slider, &ctkDoubleSlider::sliderReleased, q, &ctkSliderWidget::stopChanging);
  // Lets eventFilter() see when the spin box is shown or gets another font.
  SpinBox->installEventFilter(q);
}

// Looks at direct children of the parent only, so sliders nested in other containers do not count.
// Without a parent the list is empty.
QList<ctkSliderWidget*> ctkSliderWidgetPrivate::siblings() const
{
  Q_Q(const ctkSliderWidget);
  QList<ctkSliderWidget*> result;
  if (!q->parent())
  {
    return result;
  }
  for (ctkSliderWidget* sibling : q->parent()->findChildren<ctkSliderWidget*>(QString(), Qt::FindDirectChildrenOnly))
  {
    if (sibling != q)
    {
      result << sibling;
    }
  }
  return result;
}

// Takes the widest size hint among the widgets that take part: hints of 60, 80 and 70 give 80.
// Hints are used instead of current widths, so the result can also shrink again.
int ctkSliderWidgetPrivate::synchronizedSpinBoxWidth() const
{
  int width = SpinBox->sizeHint().width();
  if (!(SyncSiblings & ctkSliderWidget::SynchronizeWidth))
  {
    return width;
  }
  for (ctkSliderWidget* sibling : siblings())
  {
    if (sibling->synchronizeSiblings() & ctkSliderWidget::SynchronizeWidth && sibling->isAutoSpinBoxWidth())
    {
      width = qMax(width, sibling->d_func()->SpinBox->sizeHint().width());
    }
  }
  return width;
}

// A minimum width of 0 lifts the limit when automatic width is off.
void ctkSliderWidgetPrivate::updateSpinBoxWidth()
{
  const int width = AutoSpinBoxWidth ? synchronizedSpinBoxWidth() : 0;
  SpinBox->setMinimumWidth(width);
  if (AutoSpinBoxWidth && (SyncSiblings & ctkSliderWidget::SynchronizeWidth))
  {
    for (ctkSliderWidget* sibling : siblings())
    {
      ctkSliderWidgetPrivate* sd = sibling->d_func();
      if (sd->AutoSpinBoxWidth && (sd->SyncSiblings & ctkSliderWidget::SynchronizeWidth))
      {
        // Set directly instead of through the sibling's updateSpinBoxWidth(), which would call
        // back here and recurse.
        sd->SpinBox->setMinimumWidth(width);
      }
    }
  }
}

// Without the block, the slider's valueChanged() would come back through setSpinBoxValue(). The
// former block state is restored, not simply cleared, so that calls can nest.
void ctkSliderWidgetPrivate::syncSliderFromSpinBox()
{
  const bool wasBlocked = Slider->blockSignals(true);
  Slider->setValue(SpinBox->value());
  Slider->blockSignals(wasBlocked);
}

//-----------------------------------------------------------------------------
ctkSliderWidget::ctkSliderWidget(QWidget* parent)
  : QWidget(parent)
  , d_ptr(new ctkSliderWidgetPrivate(*this))
{
  Q_D(ctkSliderWidget);
  d->init();
}

ctkSliderWidget::~ctkSliderWidget()
{
  Q_D(ctkSliderWidget);
  if (d->Proxy)
  {
    // QObject would drop the connections only in its own destructor, after d_ptr is gone, and
    // onValueProxyModified() needs d_ptr.
    disconnect(d->Proxy, nullptr, this, nullptr);
  }
  // The popup is a window of its own: it goes with the widget.
  delete d->SliderPopup;
}

double ctkSliderWidget::minimum() const
{
  Q_D(const ctkSliderWidget);
  return d->SpinBox->minimum();
}

double ctkSliderWidget::maximum() const
{
  Q_D(const ctkSliderWidget);
  return d->SpinBox->maximum();
}

// During a drag with tracking off this is still the value from before the drag; valueIsChanging()
// carries the live one.
double ctkSliderWidget::value() const
{
  Q_D(const ctkSliderWidget);
  return d->Changing ? d->ValueBeforeChange : d->SpinBox->value();
}

// Pushes the maximum up if needed: with a range of 0 to 99, a minimum of 120 gives 120 to 120.
void ctkSliderWidget::setMinimum(double min)
{
  Q_D(ctkSliderWidget);
  setRange(min, qMax(min, d->SpinBox->maximum()));
}

// Pushes the minimum down if needed: with a range of 0 to 99, a maximum of -5 gives -5 to -5.
void ctkSliderWidget::setMaximum(double max)
{
  Q_D(ctkSliderWidget);
  setRange(qMin(max, d->SpinBox->minimum()), max);
}

// A maximum below the minimum is raised to it. The widget's signals go out last, when both parts
// agree again.
void ctkSliderWidget::setRange(double min, double max)
{
  Q_D(ctkSliderWidget);
  if (max < min)
  {
    max = min;
  }
  const double oldMin = minimum();
  const double oldMax = maximum();
  const double oldValue = d->SpinBox->value();
  {
    const bool spinBlocked = d->SpinBox->blockSignals(true);
    d->SpinBox->setRange(min, max);
    d->SpinBox->blockSignals(spinBlocked);
    const bool sliderBlocked = d->Slider->blockSignals(true);
    // Taken back from the spin box, so any adjustment it made to the limits holds for the slider
    // too.
    d->Slider->setRange(d->SpinBox->minimum(), d->SpinBox->maximum());
    d->Slider->blockSignals(sliderBlocked);
  }
  d->syncSliderFromSpinBox();
  // Limits with more digits can need a wider spin box.
  d->updateSpinBoxWidth();
  if (oldMin != minimum() || oldMax != maximum())
  {
    emit rangeChanged(minimum(), maximum());
  }
  // The new range can clamp the value: 80 becomes 50 when the range shrinks to 0 to 50, and this
  // is reported although nobody set a value.
  if (oldValue != d->SpinBox->value())
  {
    emit valueChanged(d->SpinBox->value());
  }
}

// With tracking on, Changing stays off and each step of a drag emits valueChanged() directly.
void ctkSliderWidget::startChanging()
{
  Q_D(ctkSliderWidget);
  if (d->Tracking)
  {
    return;
  }
  d->ValueBeforeChange = d->SpinBox->value();
  d->Changing = true;
}

void ctkSliderWidget::stopChanging()
{
  Q_D(ctkSliderWidget);
  // Tests Changing and not Tracking, so a drag begun with tracking off is still finished properly
  // if tracking is turned on before the release.
  if (!d->Changing)
  {
    return;
  }
  // Cleared before the signal, so that a slot calling value() gets the new value and not the one
  // from before the drag.
  d->Changing = false;
  // A drag from 10 to 30 and back to 20 emits valueChanged(20) once; a drag that ends at 10 again
  // emits nothing here.
  if (d->SpinBox->value() != d->ValueBeforeChange)
  {
    emit valueChanged(d->SpinBox->value());
  }
}

// Handles changes made in the spin box itself, by typing or stepping. Those the widget causes are
// reported by the method that made them, and passing them on here would emit twice.
void ctkSliderWidget::setSliderValue(double spinBoxValue)
{
  Q_D(ctkSliderWidget);
  if (d->BlockSetSliderValue)
  {
    return;
  }
  d->syncSliderFromSpinBox();
  emit valueIsChanging(spinBoxValue);
  emit valueChanged(spinBoxValue);
}

void ctkSliderWidget::setSpinBoxValue(double sliderValue)
{
  Q_D(ctkSliderWidget);
  const double oldValue = d->SpinBox->value();
  // Also keeps a dragged slider from being moved to the spin box's rounded value under the user's
  // hand.
  d->BlockSetSliderValue = true;
  d->SpinBox->setValue(sliderValue);
  d->BlockSetSliderValue = false;
  const double newValue = d->SpinBox->value();
  // Compared after the spin box has rounded: with 2 decimals, a slider going from 10.001 to 10.003
  // leaves 10.00, and nothing is emitted.
  if (newValue == oldValue)
  {
    return;
  }
  emit valueIsChanging(newValue);
  if (!d->Changing)
  {
    emit valueChanged(newValue);
  }
}

// Signals depend on the spin box's value alone. With 2 decimals, 3.14159 shows as 3.14 while the
// slider is given 3.14159; 120 in a range of 0 to 99 becomes 99 in both.
void ctkSliderWidget::setValue(double newValue)
{
  Q_D(ctkSliderWidget);
  // Keep the exact value for the slider when it lies between spin box steps.
  const double oldValue = d->SpinBox->value();
  d->BlockSetSliderValue = true;
  d->SpinBox->setValue(newValue);
  d->BlockSetSliderValue = false;
  // An unblocked slider would call setSpinBoxValue() in the middle of this update.
  const bool wasBlocked = d->Slider->blockSignals(true);
  d->Slider->setValue(qBound(minimum(), newValue, maximum()));
  d->Slider->blockSignals(wasBlocked);
  if (oldValue != d->SpinBox->value())
  {
    emit valueIsChanging(d->SpinBox->value());
    if (!d->Changing)
    {
      emit valueChanged(d->SpinBox->value());
    }
  }
}

// Zero may lie outside the range: with 5 to 10 the value becomes 5.
void ctkSliderWidget::reset()
{
  setValue(0.);
}

double ctkSliderWidget::singleStep() const
{
  Q_D(const ctkSliderWidget);
  return d->SpinBox->singleStep();
}

void ctkSliderWidget::setSingleStep(double newStep)
{
  Q_D(ctkSliderWidget);
  // Checked before either part is touched, so a refused step leaves both with their old one.
  if (!d->Slider->isValidStep(newStep))
  {
    qWarning() << "ctkSliderWidget::setSingleStep(" << newStep << ") is outside the valid range, ignored";
    return;
  }
  d->SpinBox->setSingleStep(newStep);
  d->Slider->setSingleStep(newStep);
}

double ctkSliderWidget::pageStep() const
{
  Q_D(const ctkSliderWidget);
  return d->Slider->pageStep();
}

void ctkSliderWidget::setPageStep(double step)
{
  Q_D(ctkSliderWidget);
  d->Slider->setPageStep(step);
}

int ctkSliderWidget::decimals() const
{
  Q_D(const ctkSliderWidget);
  return d->SpinBox->decimals();
}

// Fewer decimals can change the value: 1.26 becomes 1.3 with one decimal, the slider follows, and
// valueChanged(1.3) is sent. decimalsChanged() comes from the connection made in init(), which the
// flag does not hold back.
void ctkSliderWidget::setDecimals(int newDecimals)
{
  Q_D(ctkSliderWidget);
  const double oldValue = d->SpinBox->value();
  d->BlockSetSliderValue = true;
  d->SpinBox->setDecimals(newDecimals);
  d->BlockSetSliderValue = false;
  d->syncSliderFromSpinBox();
  d->updateSpinBoxWidth();
  if (oldValue != d->SpinBox->value())
  {
    emit valueChanged(d->SpinBox->value());
  }
}

QString ctkSliderWidget::prefix() const
{
  Q_D(const ctkSliderWidget);
  return d->SpinBox->prefix();
}

// The prefix counts in the spin box's size hint, so its width, and that of synchronized siblings,
// is worked out again. The same goes for the suffix.
void ctkSliderWidget::setPrefix(const QString& newPrefix)
{
  Q_D(ctkSliderWidget);
  d->SpinBox->setPrefix(newPrefix);
  d->updateSpinBoxWidth();
}

QString ctkSliderWidget::suffix() const
{
  Q_D(const ctkSliderWidget);
  return d->SpinBox->suffix();
}

void ctkSliderWidget::setSuffix(const QString& newSuffix)
{
  Q_D(ctkSliderWidget);
  d->SpinBox->setSuffix(newSuffix);
  d->updateSpinBoxWidth();
}

double ctkSliderWidget::tickInterval() const
{
  Q_D(const ctkSliderWidget);
  return d->Slider->tickInterval();
}

void ctkSliderWidget::setTickInterval(double ti)
{
  Q_D(ctkSliderWidget);
  d->Slider->setTickInterval(ti);
}

QSlider::TickPosition ctkSliderWidget::tickPosition() const
{
  Q_D(const ctkSliderWidget);
  return d->Slider->tickPosition();
}

void ctkSliderWidget::setTickPosition(QSlider::TickPosition position)
{
  Q_D(ctkSliderWidget);
  d->Slider->setTickPosition(position);
}

void ctkSliderWidget::setSpinBoxAlignment(Qt::Alignment alignment)
{
  Q_D(ctkSliderWidget);
  d->SpinBox->setAlignment(alignment);
}

Qt::Alignment ctkSliderWidget::spinBoxAlignment() const
{
  Q_D(const ctkSliderWidget);
  return d->SpinBox->alignment();
}

// Read when the handle is pressed, so a change in the middle of a drag takes effect with the next
// one.
void ctkSliderWidget::setTracking(bool enable)
{
  Q_D(ctkSliderWidget);
  d->Tracking = enable;
}

bool ctkSliderWidget::hasTracking() const
{
  Q_D(const ctkSliderWidget);
  return d->Tracking;
}

bool ctkSliderWidget::isAutoSpinBoxWidth() const
{
  Q_D(const ctkSliderWidget);
  return d->AutoSpinBoxWidth;
}

void ctkSliderWidget::setAutoSpinBoxWidth(bool autoWidth)
{
  Q_D(ctkSliderWidget);
  d->AutoSpinBoxWidth = autoWidth;
  d->updateSpinBoxWidth();
}

// Asks relative to this widget, so the answer is right even while the widget itself is not on
// screen; isVisible() would then be false.
bool ctkSliderWidget::isSpinBoxVisible() const
{
  Q_D(const ctkSliderWidget);
  return d->SpinBox->isVisibleTo(const_cast<ctkSliderWidget*>(this));
}

void ctkSliderWidget::setSpinBoxVisible(bool visible)
{
  Q_D(ctkSliderWidget);
  d->SpinBox->setVisible(visible);
}

bool ctkSliderWidget::hasPopupSlider() const
{
  Q_D(const ctkSliderWidget);
  return d->SliderPopup != nullptr;
}

void ctkSliderWidget::setPopupSlider(bool popup)
{
  Q_D(ctkSliderWidget);
  if (popup == hasPopupSlider())
  {
    return;
  }
  if (popup)
  {
    d->SliderPopup = new ctkPopupWidget(this);
    d->SliderPopup->setObjectName(QStringLiteral("DoubleSliderPopup"));
    QHBoxLayout* popupLayout = new QHBoxLayout(d->SliderPopup);
    popupLayout->setContentsMargins(0, 0, 0, 0);
    d->Layout->removeWidget(d->Slider);
    // Adding the slider to this layout makes it a child of the popup. A change of parent hides a
    // widget, hence the show() below.
    popupLayout->addWidget(d->Slider);
    d->SliderPopup->setBaseWidget(d->SpinBox);
    d->SliderPopup->setActive(true);
    d->Slider->show();
  }
  else
  {
    qobject_cast<QBoxLayout*>(d->SliderPopup->layout())->removeWidget(d->Slider);
    // The slider must leave the popup before the popup is deleted, or it would be deleted along
    // with it as its child.
    d->Slider->setParent(this);
    // Position 0 puts the slider back in front of the spin box.
    d->Layout->insertWidget(0, d->Slider);
    d->Slider->show();
    delete d->SliderPopup;
    d->SliderPopup = nullptr;
  }
}

ctkPopupWidget* ctkSliderWidget::popup() const
{
  Q_D(const ctkSliderWidget);
  return d->SliderPopup;
}

bool ctkSliderWidget::invertedAppearance() const
{
  Q_D(const ctkSliderWidget);
  return d->Slider->invertedAppearance();
}

void ctkSliderWidget::setInvertedAppearance(bool invertedAppearance)
{
  Q_D(ctkSliderWidget);
  d->Slider->setInvertedAppearance(invertedAppearance);
}

// True only when both parts are inverted, so it turns false if one was changed alone through
// slider() or spinBox().
bool ctkSliderWidget::invertedControls() const
{
  Q_D(const ctkSliderWidget);
  return d->Slider->invertedControls() && d->SpinBox->invertedControls();
}

void ctkSliderWidget::setInvertedControls(bool invertedControls)
{
  Q_D(ctkSliderWidget);
  d->Slider->setInvertedControls(invertedControls);
  d->SpinBox->setInvertedControls(invertedControls);
}

ctkSliderWidget::SynchronizeSiblings ctkSliderWidget::synchronizeSiblings() const
{
  Q_D(const ctkSliderWidget);
  return d->SyncSiblings;
}

// Width is brought in line at once; decimals are passed on only when they next change.
void ctkSliderWidget::setSynchronizeSiblings(SynchronizeSiblings options)
{
  Q_D(ctkSliderWidget);
  d->SyncSiblings = options;
  d->updateSpinBoxWidth();
}

QString ctkSliderWidget::handleToolTip() const
{
  Q_D(const ctkSliderWidget);
  return d->Slider->handleToolTip();
}

void ctkSliderWidget::setHandleToolTip(const QString& toolTip)
{
  Q_D(ctkSliderWidget);
  d->Slider->setHandleToolTip(toolTip);
}

// The widget does not own the proxy, and null removes it. The old proxy is disconnected first, as
// its changes must no longer reach this widget.
void ctkSliderWidget::setValueProxy(ctkValueProxy* proxy)
{
  Q_D(ctkSliderWidget);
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
    connect(d->Proxy, &ctkValueProxy::proxyAboutToBeModified, this, &ctkSliderWidget::onValueProxyAboutToBeModified);
    connect(d->Proxy, &ctkValueProxy::proxyModified, this, &ctkSliderWidget::onValueProxyModified);
  }
  d->Slider->setValueProxy(proxy);
  d->SpinBox->setValueProxy(proxy);
  // Called by hand so that slider position and width are up to date now, not only after the
  // proxy's first change.
  onValueProxyModified();
}

ctkValueProxy* ctkSliderWidget::valueProxy() const
{
  Q_D(const ctkSliderWidget);
  return d->Proxy;
}

// Nothing has to be saved before a proxy change: onValueProxyModified() takes what it needs from
// the spin box.
void ctkSliderWidget::onValueProxyAboutToBeModified() {}

void ctkSliderWidget::onValueProxyModified()
{
  Q_D(ctkSliderWidget);
  d->syncSliderFromSpinBox();
  d->updateSpinBoxWidth();
}

// The widget keeps ownership. A range set directly on the spin box does not reach the slider;
// setRange() updates both.
ctkDoubleSpinBox* ctkSliderWidget::spinBox()
{
  Q_D(ctkSliderWidget);
  return d->SpinBox;
}

ctkDoubleSlider* ctkSliderWidget::slider()
{
  Q_D(ctkSliderWidget);
  return d->Slider;
}

// Being shown or getting another font can change the size hint. The event is only observed and
// still reaches the spin box.
bool ctkSliderWidget::eventFilter(QObject* obj, QEvent* event)
{
  Q_D(ctkSliderWidget);
  if (obj == d->SpinBox && (event->type() == QEvent::Show || event->type() == QEvent::FontChange))
  {
    d->updateSpinBoxWidth();
  }
  return QWidget::eventFilter(obj, event);
}
