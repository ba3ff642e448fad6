/*
 * Turns a QSlider into one with two handles that select a span. It keeps two pairs of numbers: the
 * positions, where the handles are drawn, and the values, the committed span; the setters keep
 * both pairs ordered and within the slider's range. A mouse press picks one handle or both, moves
 * go through setPositions(), and the release commits the positions with setValues(). With tracking
 * on, setPositions() commits at once; with it off, the values wait for the release.
 */
#include "ctkRangeSlider_p.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QStyleOptionSlider>
#include <QStylePainter>
#include <QToolTip>

ctkRangeSliderPrivate::ctkRangeSliderPrivate(ctkRangeSlider& object)
  : q_ptr(&object)
{
}

ctkRangeSliderPrivate::~ctkRangeSliderPrivate() = default;

// Starts with the whole range selected, which is 0 to 99 for a fresh QSlider. It reads the public
// slider, so it runs from the constructor bodies, once the QSlider base exists.
void ctkRangeSliderPrivate::init()
{
  Q_Q(ctkRangeSlider);
  MinimumValue = q->minimum();
  MaximumValue = q->maximum();
  MinimumPosition = q->minimum();
  MaximumPosition = q->maximum();
  QObject::connect(q, &QSlider::rangeChanged, q, &ctkRangeSlider::onRangeChanged);
}

// Asks the style where each handle lies and returns the one under pos, with its rectangle in
// handleRect.
ctkRangeSliderPrivate::Handle ctkRangeSliderPrivate::handleAtPos(const QPoint& pos, QRect& handleRect) const
{
  Q_Q(const ctkRangeSlider);
  QStyleOptionSlider option;
  q->initMinimumSliderStyleOption(&option);
  // Set after the option is filled, because initStyleOption() writes QSlider's own single position
  // there. The same holds for the maximum below.
  option.sliderPosition = MinimumPosition;
  const QRect minRect = q->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, q);
  q->initMaximumSliderStyleOption(&option);
  option.sliderPosition = MaximumPosition;
  const QRect maxRect = q->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, q);
  const bool onMin = minRect.contains(pos);
  const bool onMax = maxRect.contains(pos);
  if (onMin && onMax)
  {
    // Stacked handles: take the one that can still move toward the click.
    const int value = pixelPosToRangeValue(q->orientation() == Qt::Horizontal ? pos.x() : pos.y());
    // At the start of the range the minimum handle cannot go lower, so the maximum is taken. With
    // both handles at the end of the range no value is greater, so the minimum is taken and the
    // pair cannot get stuck.
    if (MinimumPosition == q->minimum() || value > MinimumPosition)
    {
      handleRect = maxRect;
      return MaximumHandle;
    }
    handleRect = minRect;
    return MinimumHandle;
  }
  if (onMin)
  {
    handleRect = minRect;
    return MinimumHandle;
  }
  if (onMax)
  {
    handleRect = maxRect;
    return MaximumHandle;
  }
  // Without a hit the rectangle spans both handles; the callers in this class use it only after a
  // hit.
  handleRect = minRect.united(maxRect);
  return NoHandle;
}

// Converts the left (or top) edge of a handle, in widget pixels, to a value. The edge can travel
// the groove length minus the handle length: with a groove 200 wide from 0 and a 20 pixel handle,
// sliderMax is 180, so in a range of 0 to 90 pixel 60 gives 30. Pixels beyond either end give the
// value at that end.
int ctkRangeSliderPrivate::pixelPosToRangeValue(int pos) const
{
  Q_Q(const ctkRangeSlider);
  QStyleOptionSlider option;
  q->initStyleOption(&option);
  const QRect groove = q->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, q);
  const QRect handle = q->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, q);
  int sliderMin, sliderMax, sliderLength;
  if (option.orientation == Qt::Horizontal)
  {
    sliderLength = handle.width();
    sliderMin = groove.x();
    sliderMax = groove.right() - sliderLength + 1;
  }
  else
  {
    sliderLength = handle.height();
    sliderMin = groove.y();
    sliderMax = groove.bottom() - sliderLength + 1;
  }
  // upsideDown reverses the axis, as for a vertical slider whose minimum is at the bottom.
  return QStyle::sliderValueFromPosition(q->minimum(), q->maximum(), pos - sliderMin, sliderMax - sliderMin,
    option.upsideDown);
}

// The inverse of pixelPosToRangeValue(), which must use the same geometry: there, value 30 gives
// pixel 60. The result is the edge of the handle, not its middle.
int ctkRangeSliderPrivate::pixelPosFromRangeValue(int val) const
{
  Q_Q(const ctkRangeSlider);
  QStyleOptionSlider option;
  q->initStyleOption(&option);
  const QRect groove = q->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, q);
  const QRect handle = q->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, q);
  int sliderMin, sliderMax, sliderLength;
  if (option.orientation == Qt::Horizontal)
  {
    sliderLength = handle.width();
    sliderMin = groove.x();
    sliderMax = groove.right() - sliderLength + 1;
  }
  else
  {
    sliderLength = handle.height();
    sliderMin = groove.y();
    sliderMax = groove.bottom() - sliderLength + 1;
  }
  return QStyle::sliderPositionFromValue(q->minimum(), q->maximum(), val, sliderMax - sliderMin, option.upsideDown) +
         sliderMin;
}

void ctkRangeSliderPrivate::drawMinimumSlider(QStylePainter* painter) const
{
  Q_Q(const ctkRangeSlider);
  QStyleOptionSlider option;
  q->initMinimumSliderStyleOption(&option);
  // Only the handle is drawn, so the groove and the span already painted stay visible.
  option.subControls = QStyle::SC_SliderHandle;
  option.sliderValue = MinimumValue;
  option.sliderPosition = MinimumPosition;
  // When the whole span is dragged both flags are set, and both handles look pressed.
  if (q->isSliderDown() && (SelectedHandles & MinimumHandle))
  {
    option.activeSubControls = QStyle::SC_SliderHandle;
    option.state |= QStyle::State_Sunken;
  }
  painter->drawComplexControl(QStyle::CC_Slider, option);
}

void ctkRangeSliderPrivate::drawMaximumSlider(QStylePainter* painter) const
{
  Q_Q(const ctkRangeSlider);
  QStyleOptionSlider option;
  q->initMaximumSliderStyleOption(&option);
  option.subControls = QStyle::SC_SliderHandle;
  option.sliderValue = MaximumValue;
  option.sliderPosition = MaximumPosition;
  if (q->isSliderDown() && (SelectedHandles & MaximumHandle))
  {
    option.activeSubControls = QStyle::SC_SliderHandle;
    option.state |= QStyle::State_Sunken;
  }
  painter->drawComplexControl(QStyle::CC_Slider, option);
}

//-----------------------------------------------------------------------------
ctkRangeSlider::ctkRangeSlider(QWidget* parent)
  : ctkRangeSlider(Qt::Horizontal, parent)
{
}

ctkRangeSlider::ctkRangeSlider(Qt::Orientation o, QWidget* parent)
  : QSlider(o, parent)
  , d_ptr(new ctkRangeSliderPrivate(*this))
{
  Q_D(ctkRangeSlider);
  d->init();
}

// Lets a derived class bring its own private part. impl must not be null, as init() is called on
// it at once.
ctkRangeSlider::ctkRangeSlider(ctkRangeSliderPrivate* impl, Qt::Orientation o, QWidget* parent)
  : QSlider(o, parent)
  , d_ptr(impl)
{
  Q_D(ctkRangeSlider);
  d->init();
}

ctkRangeSlider::ctkRangeSlider(ctkRangeSliderPrivate* impl, QWidget* parent)
  : ctkRangeSlider(impl, Qt::Horizontal, parent)
{
}

ctkRangeSlider::~ctkRangeSlider() = default;

int ctkRangeSlider::minimumValue() const
{
  Q_D(const ctkRangeSlider);
  return d->MinimumValue;
}

int ctkRangeSlider::maximumValue() const
{
  Q_D(const ctkRangeSlider);
  return d->MaximumValue;
}

// A minimum above the current maximum pushes the maximum along: with 20 to 60, setting 70 gives 70
// to 70.
void ctkRangeSlider::setMinimumValue(int min)
{
  Q_D(ctkRangeSlider);
  setValues(min, qMax(d->MaximumValue, min));
}

// The mirror case: a maximum below the current minimum pulls the minimum down with it.
void ctkRangeSlider::setMaximumValue(int max)
{
  Q_D(ctkRangeSlider);
  setValues(qMin(d->MinimumValue, max), max);
}

// Accepts the bounds in either order and clamps them: in a range of 0 to 99, setValues(120, 30)
// stores 30 and 99. The positions are set to the same numbers, so a move not yet committed is
// dropped.
void ctkRangeSlider::setValues(int l, int u)
{
  Q_D(ctkRangeSlider);
  const int minValue = qBound(minimum(), qMin(l, u), maximum());
  const int maxValue = qBound(minimum(), qMax(l, u), maximum());
  // The changes are noted before the fields are overwritten, and all four fields are stored before
  // the first signal, so that a slot reading the slider sees a consistent span.
  const bool emitMinValChanged = minValue != d->MinimumValue;
  const bool emitMaxValChanged = maxValue != d->MaximumValue;
  d->MinimumValue = minValue;
  d->MaximumValue = maxValue;
  const bool emitMinPosChanged = minValue != d->MinimumPosition;
  const bool emitMaxPosChanged = maxValue != d->MaximumPosition;
  d->MinimumPosition = minValue;
  d->MaximumPosition = maxValue;
  // Position signals report a drag in progress; a change made from code while no handle is held
  // sends only the value signals.
  if (isSliderDown())
  {
    if (emitMinPosChanged || emitMaxPosChanged)
    {
      emit positionsChanged(d->MinimumPosition, d->MaximumPosition);
    }
    if (emitMinPosChanged)
    {
      emit minimumPositionChanged(d->MinimumPosition);
    }
    if (emitMaxPosChanged)
    {
      emit maximumPositionChanged(d->MaximumPosition);
    }
  }
  if (emitMinValChanged || emitMaxValChanged)
  {
    emit valuesChanged(d->MinimumValue, d->MaximumValue);
  }
  if (emitMinValChanged)
  {
    emit minimumValueChanged(d->MinimumValue);
  }
  if (emitMaxValChanged)
  {
    emit maximumValueChanged(d->MaximumValue);
  }
  if (emitMinPosChanged || emitMaxPosChanged || emitMinValChanged || emitMaxValChanged)
  {
    update();
  }
}

int ctkRangeSlider::minimumPosition() const
{
  Q_D(const ctkRangeSlider);
  return d->MinimumPosition;
}

int ctkRangeSlider::maximumPosition() const
{
  Q_D(const ctkRangeSlider);
  return d->MaximumPosition;
}

void ctkRangeSlider::setMinimumPosition(int l)
{
  Q_D(ctkRangeSlider);
  setPositions(l, qMax(l, d->MaximumPosition));
}

void ctkRangeSlider::setMaximumPosition(int u)
{
  Q_D(ctkRangeSlider);
  setPositions(qMin(d->MinimumPosition, u), u);
}

// Orders and clamps like setValues(), but leaves the values alone unless tracking is on.
void ctkRangeSlider::setPositions(int min, int max)
{
  Q_D(ctkRangeSlider);
  const int minPosition = qBound(minimum(), qMin(min, max), maximum());
  const int maxPosition = qBound(minimum(), qMax(min, max), maximum());
  const bool emitMinPosChanged = minPosition != d->MinimumPosition;
  const bool emitMaxPosChanged = maxPosition != d->MaximumPosition;
  if (!emitMinPosChanged && !emitMaxPosChanged)
  {
    return;
  }
  d->MinimumPosition = minPosition;
  d->MaximumPosition = maxPosition;
  // With tracking on, the repaint comes from setValues() below.
  if (!hasTracking())
  {
    update();
  }
  if (isSliderDown())
  {
    if (emitMinPosChanged)
    {
      emit minimumPositionChanged(d->MinimumPosition);
    }
    if (emitMaxPosChanged)
    {
      emit maximumPositionChanged(d->MaximumPosition);
    }
    emit positionsChanged(d->MinimumPosition, d->MaximumPosition);
  }
  if (hasTracking())
  {
    // The positions are already stored, so setValues() finds them unchanged and does not send the
    // position signals again.
    setValues(d->MinimumPosition, d->MaximumPosition);
  }
}

// Read only in mouseMoveEvent(): setting a bound from code does not move the other one
// symmetrically.
void ctkRangeSlider::setSymmetricMoves(bool symmetry)
{
  Q_D(ctkRangeSlider);
  d->SymmetricMoves = symmetry;
}

bool ctkRangeSlider::symmetricMoves() const
{
  Q_D(const ctkRangeSlider);
  return d->SymmetricMoves;
}

QString ctkRangeSlider::handleToolTip() const
{
  Q_D(const ctkRangeSlider);
  return d->HandleToolTip;
}

// The text is a template: event() puts the value of the handle in place of %1.
void ctkRangeSlider::setHandleToolTip(const QString& toolTip)
{
  Q_D(ctkRangeSlider);
  d->HandleToolTip = toolTip;
}

// The arguments are not needed, since minimum() and maximum() already return the new range when
// this runs. Setting the same values again clamps them: 20 to 80 becomes 20 to 50 when the range
// shrinks to 0 to 50. Widening the range later does not bring 80 back.
void ctkRangeSlider::onRangeChanged(int, int)
{
  Q_D(ctkRangeSlider);
  setValues(d->MinimumValue, d->MaximumValue);
}

// Fills in QSlider's state, whose value and position belong to neither handle; the callers replace
// them afterwards.
void ctkRangeSlider::initMinimumSliderStyleOption(QStyleOptionSlider* option) const
{
  initStyleOption(option);
}

void ctkRangeSlider::initMaximumSliderStyleOption(QStyleOptionSlider* option) const
{
  initStyleOption(option);
}

void ctkRangeSlider::paintEvent(QPaintEvent*)
{
  Q_D(ctkRangeSlider);
  QStylePainter painter(this);
  QStyleOptionSlider option;
  initStyleOption(&option);
  option.sliderValue = 0;
  option.sliderPosition = 0;
  // The handle is left out, as QSlider's single one must not appear.
  option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderTickmarks;
  painter.drawComplexControl(QStyle::CC_Slider, option);

  // The span between the handles.
  option.sliderPosition = d->MinimumPosition;
  const QRect lr = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
  option.sliderPosition = d->MaximumPosition;
  const QRect ur = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
  const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
  QRect rangeBox;
  // The box runs from handle centre to handle centre and is 4 pixels thick, since both corners are
  // inside a QRect. qMin and qMax keep it valid when the axis is reversed and the minimum lies to
  // the right or below.
  if (option.orientation == Qt::Horizontal)
  {
    rangeBox = QRect(QPoint(qMin(lr.center().x(), ur.center().x()), groove.center().y() - 2),
      QPoint(qMax(lr.center().x(), ur.center().x()), groove.center().y() + 1));
  }
  else
  {
    rangeBox = QRect(QPoint(groove.center().x() - 2, qMin(lr.center().y(), ur.center().y())),
      QPoint(groove.center().x() + 1, qMax(lr.center().y(), ur.center().y())));
  }
  // Clipping to the groove less one pixel on each side keeps the groove's border visible.
  painter.fillRect(rangeBox.intersected(groove.adjusted(1, 1, -1, -1)), palette().color(QPalette::Highlight));

  // The pressed handle last, so it is on top.
  if (isSliderDown() && (d->SelectedHandles & ctkRangeSliderPrivate::MinimumHandle))
  {
    d->drawMaximumSlider(&painter);
    d->drawMinimumSlider(&painter);
  }
  else
  {
    d->drawMinimumSlider(&painter);
    d->drawMaximumSlider(&painter);
  }
}

void ctkRangeSlider::mousePressEvent(QMouseEvent* mouseEvent)
{
  Q_D(ctkRangeSlider);
  // buttons() includes the button just pressed, so the exclusive or leaves those held before it: a
  // second button does not start a new drag.
  if (minimum() == maximum() || (mouseEvent->buttons() ^ mouseEvent->button()))
  {
    mouseEvent->ignore();
    return;
  }
  const int mepos = orientation() == Qt::Horizontal ? mouseEvent->pos().x() : mouseEvent->pos().y();
  QRect handleRect;
  const ctkRangeSliderPrivate::Handle handle = d->handleAtPos(mouseEvent->pos(), handleRect);
  if (handle != ctkRangeSliderPrivate::NoHandle)
  {
    d->SubclassPosition = handle == ctkRangeSliderPrivate::MinimumHandle ? d->MinimumPosition : d->MaximumPosition;
    // Remembers where in the handle the press fell, so that it does not jump under the pointer: a
    // handle at pixel 60 pressed at 67 gives 7, and moving to 77 then puts its edge at 70.
    d->SubclassClickOffset = mepos - (orientation() == Qt::Horizontal ? handleRect.left() : handleRect.top());
    d->SelectedHandles = handle;
    (handle == ctkRangeSliderPrivate::MinimumHandle ? d->MinimumSliderSelected : d->MaximumSliderSelected) =
      QStyle::SC_SliderHandle;
    // Drawing and the position signals depend on isSliderDown(), so it has to be set before the
    // first move.
    setSliderDown(true);
    emit sliderPressed();
    mouseEvent->accept();
    return;
  }
  // Between the handles: both move together.
  const int minCenter = d->pixelPosFromRangeValue(d->MinimumPosition);
  const int maxCenter = d->pixelPosFromRangeValue(d->MaximumPosition);
  // The order of the two pixels depends on the direction of the axis, hence qMin and qMax.
  if (mepos > qMin(minCenter, maxCenter) && mepos < qMax(minCenter, maxCenter))
  {
    // Measured from the minimum handle, because mouseMoveEvent() places the span by its minimum.
    d->SubclassClickOffset = mepos - minCenter;
    d->SubclassWidth = (d->MaximumPosition - d->MinimumPosition) / 2.f;
    d->SubclassPosition = d->MinimumPosition + static_cast<int>(d->SubclassWidth);
    d->SelectedHandles = ctkRangeSliderPrivate::MinimumHandle | ctkRangeSliderPrivate::MaximumHandle;
    setSliderDown(true);
    emit sliderPressed();
    mouseEvent->accept();
    return;
  }
  // A press elsewhere on the groove does nothing here, and QSlider's own paging or jumping is not
  // reached.
  mouseEvent->ignore();
}

void ctkRangeSlider::mouseMoveEvent(QMouseEvent* mouseEvent)
{
  Q_D(ctkRangeSlider);
  if (!d->SelectedHandles)
  {
    mouseEvent->ignore();
    return;
  }
  const int mepos = orientation() == Qt::Horizontal ? mouseEvent->pos().x() : mouseEvent->pos().y();
  // Taking the click offset off turns the pointer's pixel into the handle edge that the conversion
  // expects.
  const int newPosition = d->pixelPosToRangeValue(mepos - d->SubclassClickOffset);
  if (d->SelectedHandles == ctkRangeSliderPrivate::MinimumHandle)
  {
    const int newMin = qMin(newPosition, d->MaximumPosition);
    // A symmetric move shifts the other handle by the same amount the opposite way: with 40 to 60,
    // dragging the minimum to 30 gives 60 + (40 - 30) = 70. The dragged handle stops at the other
    // one, and the qMax below keeps the pair in order when both move inward.
    const int newMax = d->SymmetricMoves ? d->MaximumPosition + (d->MinimumPosition - newMin) : d->MaximumPosition;
    setPositions(newMin, qMax(newMin, newMax));
  }
  else if (d->SelectedHandles == ctkRangeSliderPrivate::MaximumHandle)
  {
    const int newMax = qMax(d->MinimumPosition, newPosition);
    // The same for the maximum: with 40 to 60, dragging it to 70 gives 40 - (70 - 60) = 30.
    const int newMin = d->SymmetricMoves ? d->MinimumPosition - (newMax - d->MaximumPosition) : d->MinimumPosition;
    setPositions(qMin(newMin, newMax), newMax);
  }
  else
  {
    // Move the whole span, keeping its width, within the range.
    const int width = d->MaximumPosition - d->MinimumPosition;
    // Bounding the minimum by maximum() - width stops the span as a whole: in 0 to 99, a span 20
    // wide stops at 79 to 99. Left to the clamping in setPositions(), it would be squeezed
    // instead.
    int newMin = qBound(minimum(), newPosition, maximum() - width);
    setPositions(newMin, newMin + width);
  }
  mouseEvent->accept();
}

void ctkRangeSlider::mouseReleaseEvent(QMouseEvent* mouseEvent)
{
  Q_D(ctkRangeSlider);
  QSlider::mouseReleaseEvent(mouseEvent);
  setSliderDown(false);
  d->SelectedHandles = ctkRangeSliderPrivate::NoHandle;
  d->MinimumSliderSelected = QStyle::SC_None;
  d->MaximumSliderSelected = QStyle::SC_None;
  // With tracking off, this is where a drag reaches the values and their signals are sent. The
  // slider is no longer down at this point, so no position signals go out.
  setValues(d->MinimumPosition, d->MaximumPosition);
  emit sliderReleased();
  update();
}

bool ctkRangeSlider::event(QEvent* event)
{
  Q_D(ctkRangeSlider);
  // Without a template, or away from the handles, the event goes on to QSlider, which can show the
  // widget's ordinary tool tip.
  if (event->type() == QEvent::ToolTip && !d->HandleToolTip.isEmpty())
  {
    QHelpEvent* helpEvent = static_cast<QHelpEvent*>(event);
    QRect handleRect;
    const ctkRangeSliderPrivate::Handle handle = d->handleAtPos(helpEvent->pos(), handleRect);
    if (handle != ctkRangeSliderPrivate::NoHandle)
    {
      // The committed value is shown, so with tracking off it can differ from where a dragged
      // handle is.
      const int value = handle == ctkRangeSliderPrivate::MinimumHandle ? d->MinimumValue : d->MaximumValue;
      // The tip disappears once the pointer leaves handleRect.
      QToolTip::showText(helpEvent->globalPos(), d->HandleToolTip.arg(value), this, handleRect);
      return true;
    }
  }
  return QSlider::event(event);
}
