/*
 * Gives a frame a corner grip whose dragging turns into a size hint. The grip notes where the drag
 * began and the owner's size then, and hands the wanted size to setSizeHintByUser(), which stores
 * it in UserSize and asks for a new layout pass. sizeHint() and minimumSizeHint() then report that
 * size in the enabled directions, and the resize that follows puts the grip back in its corner.
 * Orientations and grip margins both feed the contents margins, so their setters go back through
 * setSizeGripInside().
 */
#include "ctkExpandableWidget.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSizeGrip>

namespace
{
/// The grip: dragging it resizes the expandable widget.
class ctkExpandableWidgetGrip : public QWidget
{
public:
  explicit ctkExpandableWidgetGrip(ctkExpandableWidget* parent)
    : QWidget(parent)
    , Owner(parent)
  {
    setObjectName(QStringLiteral("SizeGrip"));
    setFixedSize(12, 12);
  }

  void updateCursor(Qt::Orientations orientations)
  {
    if (orientations == (Qt::Horizontal | Qt::Vertical))
    {
      setCursor(Qt::SizeFDiagCursor);
    }
    else
    {
      setCursor(orientations & Qt::Vertical ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    }
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    QStyleOptionSizeGrip option;
    option.initFrom(this);
    option.corner = Qt::BottomRightCorner;
    style()->drawControl(QStyle::CE_SizeGrip, &option, &painter, this);
  }
  void mousePressEvent(QMouseEvent* event) override
  {
    // Global coordinates are used because the grip moves with the corner while it is dragged; a
    // local position would shift under a still mouse.
    PressPos = event->globalPos();
    StartSize = Owner->size();
    event->accept();
  }
  void mouseMoveEvent(QMouseEvent* event) override
  {
    if (!(event->buttons() & Qt::LeftButton))
    {
      return;
    }
    // The change is measured from the press, not from the last move, so clamping on the way does
    // not build up an error. With a start of 200 by 100 and a delta of (30, -10), both directions
    // give 230 by 90, horizontal alone gives 230 by 100.
    const QPoint delta = event->globalPos() - PressPos;
    QSize size = StartSize;
    if (Owner->orientations() & Qt::Horizontal)
    {
      size.rwidth() += delta.x();
    }
    if (Owner->orientations() & Qt::Vertical)
    {
      size.rheight() += delta.y();
    }
    Owner->setSizeHintByUser(size);
    event->accept();
  }

private:
  ctkExpandableWidget* Owner;
  QPoint PressPos;
  QSize StartSize;
};
} // namespace

class ctkExpandableWidgetPrivate
{
public:
  ctkExpandableWidgetGrip* Grip = nullptr;
  Qt::Orientations Orientations = Qt::Horizontal | Qt::Vertical;
  bool SizeGripInside = true;
  QSize SizeGripMargins = QSize(0, 0);
  // Invalid until a size is set by the user; sizeHint() tests this to fall back to the contents.
  QSize UserSize;
};

ctkExpandableWidget::ctkExpandableWidget(QWidget* parent)
  : QFrame(parent)
  , d_ptr(new ctkExpandableWidgetPrivate)
{
  Q_D(ctkExpandableWidget);
  d->Grip = new ctkExpandableWidgetGrip(this);
  d->Grip->updateCursor(d->Orientations);
  updateGripGeometry();
}

ctkExpandableWidget::~ctkExpandableWidget() = default;

void ctkExpandableWidget::setOrientations(Qt::Orientations orientations)
{
  Q_D(ctkExpandableWidget);
  d->Orientations = orientations;
  d->Grip->updateCursor(orientations);
  setSizeGripInside(d->SizeGripInside);
}

Qt::Orientations ctkExpandableWidget::orientations() const
{
  Q_D(const ctkExpandableWidget);
  return d->Orientations;
}

void ctkExpandableWidget::setSizeGripInside(bool inside)
{
  Q_D(ctkExpandableWidget);
  d->SizeGripInside = inside;
  if (inside)
  {
    setContentsMargins(0, 0, 0, 0);
  }
  else
  {
    // A margin for the grip along the edges it drags.
    const QSize grip = d->Grip->size() + d->SizeGripMargins;
    // With the 12 by 12 grip, margins of 2 by 3 and horizontal only, the right margin becomes 14
    // and the bottom one 0.
    setContentsMargins(0, 0, (d->Orientations & Qt::Horizontal) ? grip.width() : 0,
      (d->Orientations & Qt::Vertical) ? grip.height() : 0);
  }
  updateGripGeometry();
}

bool ctkExpandableWidget::isSizeGripInside() const
{
  Q_D(const ctkExpandableWidget);
  return d->SizeGripInside;
}

void ctkExpandableWidget::setSizeGripMargins(QSize margins)
{
  Q_D(ctkExpandableWidget);
  d->SizeGripMargins = margins;
  setSizeGripInside(d->SizeGripInside);
}

QSize ctkExpandableWidget::sizeGripMargins() const
{
  Q_D(const ctkExpandableWidget);
  return d->SizeGripMargins;
}

QWidget* ctkExpandableWidget::sizeGrip() const
{
  Q_D(const ctkExpandableWidget);
  return d->Grip;
}

QSize ctkExpandableWidget::sizeHint() const
{
  Q_D(const ctkExpandableWidget);
  QSize hint = QFrame::sizeHint();
  if (d->UserSize.isValid())
  {
    if (d->Orientations & Qt::Horizontal)
    {
      hint.setWidth(d->UserSize.width());
    }
    if (d->Orientations & Qt::Vertical)
    {
      hint.setHeight(d->UserSize.height());
    }
  }
  return hint;
}

QSize ctkExpandableWidget::minimumSizeHint() const
{
  Q_D(const ctkExpandableWidget);
  QSize hint = QFrame::minimumSizeHint();
  // The height is the user's (or, until the user drags the grip, the
  // contents'): a panel short of room scrolls rather than squeezing the
  // frame (a tree would keep its header row only). The width follows the
  // panel unless the user chose one.
  if (d->Orientations & Qt::Vertical)
  {
    hint.setHeight(this->sizeHint().height());
  }
  if ((d->Orientations & Qt::Horizontal) && d->UserSize.isValid())
  {
    hint.setWidth(d->UserSize.width());
  }
  return hint;
}

void ctkExpandableWidget::updateSizeHint()
{
  Q_D(ctkExpandableWidget);
  d->UserSize = QSize();
  updateGeometry();
}

// The stored size is at least the grip's in both directions: a request of 5 by 40 is kept as 12 by
// 40. UserSize is thus valid from here on, until updateSizeHint() clears it.
void ctkExpandableWidget::setSizeHintByUser(const QSize& size)
{
  Q_D(ctkExpandableWidget);
  // The user may shrink it below its contents, down to the grip.
  d->UserSize = size.expandedTo(d->Grip->size());
  updateGeometry();
  // A parent's layout answers updateGeometry() by resizing the frame; without one nothing would,
  // so the frame resizes itself.
  if (!parentWidget() || !parentWidget()->layout())
  {
    resize(sizeHint());
  }
}

void ctkExpandableWidget::resizeEvent(QResizeEvent* event)
{
  QFrame::resizeEvent(event);
  updateGripGeometry();
}

void ctkExpandableWidget::updateGripGeometry()
{
  Q_D(ctkExpandableWidget);
  d->Grip->move(width() - d->Grip->width() - d->SizeGripMargins.width(),
    height() - d->Grip->height() - d->SizeGripMargins.height());
  // Children added after the grip are stacked above it; raising it keeps it visible and within
  // reach of the mouse.
  d->Grip->raise();
}
