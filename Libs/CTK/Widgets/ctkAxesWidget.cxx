/*
 * Draws six labelled axes around a centre and turns mouse positions into a choice among them.
 * Painting and hit testing share the same centre, radius and label positions, all computed from
 * the current widget size and font, so what is clicked matches what is drawn. Moving or pressing
 * the mouse changes only the highlighted axis; releasing it commits the axis under the pointer and
 * emits the change signal. The Axis values index the direction table directly and the label list
 * with an offset of one, so the enum, the table and the labels must keep the same order.
 */
#include "ctkAxesWidget.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace
{
/// Screen directions of the axes, in a view from the front-right-top.
const QPointF Directions[7] = {
  QPointF(0., 0.),    // None
  QPointF(1., 0.),    // Right
  QPointF(-1., 0.),   // Left
  QPointF(0., -1.),   // Superior (up on screen)
  QPointF(0., 1.),    // Inferior
  QPointF(-0.6, 0.6), // Anterior
  QPointF(0.6, -0.6), // Posterior
};
} // namespace

class ctkAxesWidgetPrivate
{
  Q_DECLARE_PUBLIC(ctkAxesWidget);

protected:
  ctkAxesWidget* const q_ptr;

public:
  explicit ctkAxesWidgetPrivate(ctkAxesWidget& object)
    : q_ptr(&object)
  {
    // The static runs the registration once for all instances. Queued connections need it to carry
    // the axis argument of currentAxisChanged().
    static const int registered = qRegisterMetaType<ctkAxesWidget::Axis>("ctkAxesWidget::Axis");
    Q_UNUSED(registered);
  }
  QPointF center() const;
  double radius() const;
  QPointF labelPosition(ctkAxesWidget::Axis axis) const;

  ctkAxesWidget::Axis CurrentAxis = ctkAxesWidget::None;
  // The axis under the mouse, which may differ from the committed CurrentAxis until the button is
  // released.
  ctkAxesWidget::Axis HighlightAxis = ctkAxesWidget::None;
  bool AutoReset = false;
  QStringList AxesLabels = { "R", "L", "S", "I", "A", "P" };
};

QPointF ctkAxesWidgetPrivate::center() const
{
  Q_Q(const ctkAxesWidget);
  return QPointF(q->width() / 2., q->height() / 2.);
}

double ctkAxesWidgetPrivate::radius() const
{
  Q_Q(const ctkAxesWidget);
  // Leaves one text height around the axes for the labels. A 100 by 100 widget with a text height
  // of 15 gives 50 - 15 = 35. The minimum of 1 keeps the radius positive in tiny widgets.
  return qMax(1., qMin(q->width(), q->height()) / 2. - q->fontMetrics().height());
}

QPointF ctkAxesWidgetPrivate::labelPosition(ctkAxesWidget::Axis axis) const
{
  Q_Q(const ctkAxesWidget);
  const double labelOffset = q->fontMetrics().height() * 0.6;
  const QPointF direction = Directions[axis];
  const double length = qSqrt(direction.x() * direction.x() + direction.y() * direction.y());
  if (length == 0.)
  {
    return center();
  }
  // Dividing by the length puts the label the same distance beyond the line's end on every axis,
  // although the diagonals are shorter than 1. With radius 35 and offset 9, Right is at 35 + 9 =
  // 44 from the centre and Posterior at about 29.7 + 9 = 38.7.
  return center() + direction * (radius() + labelOffset / length);
}

//-----------------------------------------------------------------------------
ctkAxesWidget::ctkAxesWidget(QWidget* parent)
  : QWidget(parent)
  , d_ptr(new ctkAxesWidgetPrivate(*this))
{
  // Without tracking, move events would arrive only while a button is held and hovering would
  // highlight nothing.
  setMouseTracking(true);
}

ctkAxesWidget::~ctkAxesWidget() = default;

ctkAxesWidget::Axis ctkAxesWidget::currentAxis() const
{
  Q_D(const ctkAxesWidget);
  return d->CurrentAxis;
}

void ctkAxesWidget::setCurrentAxis(ctkAxesWidget::Axis newAxis)
{
  Q_D(ctkAxesWidget);
  d->HighlightAxis = newAxis;
  if (newAxis == d->CurrentAxis)
  {
    return;
  }
  d->CurrentAxis = newAxis;
  // Paints immediately instead of queuing an update, so the new axis is on screen before any
  // connected slot runs.
  repaint();
  emit currentAxisChanged(d->CurrentAxis);
}

bool ctkAxesWidget::autoReset() const
{
  Q_D(const ctkAxesWidget);
  return d->AutoReset;
}

void ctkAxesWidget::setAutoReset(bool newAutoReset)
{
  Q_D(ctkAxesWidget);
  d->AutoReset = newAutoReset;
  if (newAutoReset)
  {
    // Emits currentAxisChanged(None) if another axis was current.
    setCurrentAxis(None);
  }
}

QStringList ctkAxesWidget::axesLabels() const
{
  Q_D(const ctkAxesWidget);
  return d->AxesLabels;
}

void ctkAxesWidget::setAxesLabels(const QStringList& labels)
{
  Q_D(ctkAxesWidget);
  if (labels.size() != 6)
  {
    qWarning() << "ctkAxesWidget::setAxesLabels: 6 labels are needed, got" << labels.size();
    return;
  }
  d->AxesLabels = labels;
  update();
}

ctkAxesWidget::Axis ctkAxesWidget::axisAtPos(QPoint pos) const
{
  Q_D(const ctkAxesWidget);
  const QPointF p(pos);
  // With radius 35 the centre zone reaches 8.75 pixels; the minimum of 3 keeps it clickable in
  // small widgets.
  const double centerRadius = qMax(3., d->radius() * 0.25);
  const QPointF fromCenter = p - d->center();
  if (fromCenter.x() * fromCenter.x() + fromCenter.y() * fromCenter.y() <= centerRadius * centerRadius)
  {
    return None;
  }
  Axis best = None;
  // A label must be nearer than this to count, and the strict comparison below keeps the earlier
  // axis on a tie. In the 100 by 100 example the limit is 21: (80, 50) is 14 from the Right label
  // and gives Right, while (60, 50) is outside the centre zone but 32 or more from every label and
  // gives None.
  double bestDistance = d->radius() * 0.6;
  for (int axis = Right; axis <= Posterior; ++axis)
  {
    const QPointF delta = p - d->labelPosition(static_cast<Axis>(axis));
    const double distance = qSqrt(delta.x() * delta.x() + delta.y() * delta.y());
    if (distance < bestDistance)
    {
      bestDistance = distance;
      best = static_cast<Axis>(axis);
    }
  }
  return best;
}

QSize ctkAxesWidget::sizeHint() const
{
  return QSize(100, 100);
}

QSize ctkAxesWidget::minimumSizeHint() const
{
  return QSize(30, 30);
}

bool ctkAxesWidget::hasHeightForWidth() const
{
  // Together with heightForWidth() this asks layouts for a square.
  return true;
}

int ctkAxesWidget::heightForWidth(int width) const
{
  return width;
}

void ctkAxesWidget::paintEvent(QPaintEvent*)
{
  Q_D(ctkAxesWidget);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPointF center = d->center();
  const double radius = d->radius();
  for (int axis = Right; axis <= Posterior; ++axis)
  {
    // Two axes can be lit at once: the current one and the one being hovered.
    const bool highlighted = axis == d->HighlightAxis || axis == d->CurrentAxis;
    QPen pen(highlighted ? palette().color(QPalette::Highlight) : palette().color(QPalette::WindowText));
    pen.setWidthF(highlighted ? 2. : 1.);
    painter.setPen(pen);
    painter.drawLine(center, center + Directions[axis] * radius);
    const QPointF label = d->labelPosition(static_cast<Axis>(axis));
    // The labels start at Right, which is 1, hence the offset.
    const QString text = d->AxesLabels.value(axis - 1);
    const QRectF box(label.x() - fontMetrics().horizontalAdvance(text) / 2. - 2,
      label.y() - fontMetrics().height() / 2., fontMetrics().horizontalAdvance(text) + 4, fontMetrics().height());
    painter.drawText(box, Qt::AlignCenter, text);
  }
  // A highlight of None also occurs before the mouse has ever entered, so underMouse() is needed
  // to light the centre only on a real hover.
  painter.setBrush(d->HighlightAxis == None && underMouse() ? palette().color(QPalette::Highlight)
                                                            : palette().color(QPalette::Button));
  painter.drawEllipse(center, qMax(3., radius * 0.15), qMax(3., radius * 0.15));
}

void ctkAxesWidget::mousePressEvent(QMouseEvent* mouseEvent)
{
  Q_D(ctkAxesWidget);
  d->HighlightAxis = axisAtPos(mouseEvent->pos());
  update();
}

void ctkAxesWidget::mouseMoveEvent(QMouseEvent* mouseEvent)
{
  Q_D(ctkAxesWidget);
  d->HighlightAxis = axisAtPos(mouseEvent->pos());
  update();
}

void ctkAxesWidget::mouseReleaseEvent(QMouseEvent* mouseEvent)
{
  Q_D(ctkAxesWidget);
  const Axis axis = axisAtPos(mouseEvent->pos());
  // The signal is emitted inside this call, so slots see the chosen axis as current before the
  // reset below. The choice depends on where the button is released, not on where it was pressed.
  setCurrentAxis(axis);
  if (d->AutoReset)
  {
    // Back to none without telling: the choice has been reported.
    d->CurrentAxis = None;
    d->HighlightAxis = None;
    update();
  }
}
