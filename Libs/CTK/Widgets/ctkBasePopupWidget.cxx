/*
 * Places a frameless, tooltip-style window next to a base widget and reports when it opens or
 * closes. The placement settings are only stored by their setters; desiredOpenGeometry() combines
 * them with the base's current rectangle on screen, and showPopup() applies the result. All
 * geometry here is in global coordinates, because the popup is a window of its own even when it
 * has a parent. Visibility is the sole record of being open, and popupOpened() is emitted only
 * when showPopup() or hidePopup() changes it.
 */
#include "ctkBasePopupWidget_p.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>

ctkBasePopupWidgetPrivate::ctkBasePopupWidgetPrivate(ctkBasePopupWidget& object)
  : q_ptr(&object)
{
}

ctkBasePopupWidgetPrivate::~ctkBasePopupWidgetPrivate() = default;

void ctkBasePopupWidgetPrivate::init()
{
  Q_Q(ctkBasePopupWidget);
  // Keeps the keyboard focus in the window the user is working in when the popup appears.
  q->setAttribute(Qt::WA_ShowWithoutActivating);
  q->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
}

QRect ctkBasePopupWidgetPrivate::baseGlobalRect() const
{
  if (!BaseWidget)
  {
    // The null rectangle is invalid, which desiredOpenGeometry() uses to detect that there is
    // nothing to align to.
    return QRect();
  }
  return QRect(BaseWidget->mapToGlobal(QPoint(0, 0)), BaseWidget->size());
}

//-----------------------------------------------------------------------------
ctkBasePopupWidget::ctkBasePopupWidget(QWidget* parent)
  : ctkBasePopupWidget(new ctkBasePopupWidgetPrivate(*this), parent)
{
  Q_D(ctkBasePopupWidget);
  // Runs here and not in the delegated constructor, so a subclass passing its own private object
  // can do its own initialisation once.
  d->init();
}

ctkBasePopupWidget::ctkBasePopupWidget(ctkBasePopupWidgetPrivate* pimpl, QWidget* parent)
  : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint)
  , d_ptr(pimpl)
{
  // The subclass that made the private part calls its init().
  Q_D(ctkBasePopupWidget);
  // The parent serves as the base until setBaseWidget() names another one; that call does not
  // reparent the popup.
  d->BaseWidget = parent;
}

ctkBasePopupWidget::~ctkBasePopupWidget() = default;

QWidget* ctkBasePopupWidget::baseWidget() const
{
  Q_D(const ctkBasePopupWidget);
  return d->BaseWidget;
}

void ctkBasePopupWidget::setBaseWidget(QWidget* widget)
{
  Q_D(ctkBasePopupWidget);
  d->BaseWidget = widget;
}

ctkBasePopupWidget::AnimationEffect ctkBasePopupWidget::animationEffect() const
{
  Q_D(const ctkBasePopupWidget);
  return d->Effect;
}

void ctkBasePopupWidget::setAnimationEffect(AnimationEffect effect)
{
  Q_D(ctkBasePopupWidget);
  d->Effect = effect;
}

int ctkBasePopupWidget::effectDuration() const
{
  Q_D(const ctkBasePopupWidget);
  return d->EffectDuration;
}

void ctkBasePopupWidget::setEffectDuration(int duration)
{
  Q_D(ctkBasePopupWidget);
  // Negative durations become 0.
  d->EffectDuration = qMax(0, duration);
}

QEasingCurve::Type ctkBasePopupWidget::easingCurve() const
{
  Q_D(const ctkBasePopupWidget);
  return d->Easing;
}

void ctkBasePopupWidget::setEasingCurve(QEasingCurve::Type easingCurve)
{
  Q_D(ctkBasePopupWidget);
  d->Easing = easingCurve;
}

Qt::Alignment ctkBasePopupWidget::alignment() const
{
  Q_D(const ctkBasePopupWidget);
  return d->Alignment;
}

void ctkBasePopupWidget::setAlignment(Qt::Alignment alignment)
{
  Q_D(ctkBasePopupWidget);
  d->Alignment = alignment;
  if (isOpen())
  {
    // An open popup moves at once. The orientation and direction setters only store their value,
    // which counts the next time the geometry is computed.
    setGeometry(desiredOpenGeometry());
  }
}

Qt::Orientations ctkBasePopupWidget::orientation() const
{
  Q_D(const ctkBasePopupWidget);
  return d->Orientations;
}

void ctkBasePopupWidget::setOrientation(Qt::Orientations orientation)
{
  Q_D(ctkBasePopupWidget);
  d->Orientations = orientation;
}

Qt::LayoutDirection ctkBasePopupWidget::horizontalDirection() const
{
  Q_D(const ctkBasePopupWidget);
  return d->HorizontalDirection;
}

void ctkBasePopupWidget::setHorizontalDirection(Qt::LayoutDirection direction)
{
  Q_D(ctkBasePopupWidget);
  d->HorizontalDirection = direction;
}

ctkBasePopupWidget::VerticalDirection ctkBasePopupWidget::verticalDirection() const
{
  Q_D(const ctkBasePopupWidget);
  return d->VerticalDirection;
}

void ctkBasePopupWidget::setVerticalDirection(VerticalDirection direction)
{
  Q_D(ctkBasePopupWidget);
  d->VerticalDirection = direction;
}

bool ctkBasePopupWidget::isOpen() const
{
  return isVisible();
}

QRect ctkBasePopupWidget::desiredOpenGeometry() const
{
  Q_D(const ctkBasePopupWidget);
  // The maximum is applied last, so it wins over the hints and over the minimum size.
  QSize size = sizeHint().expandedTo(minimumSizeHint()).expandedTo(minimumSize()).boundedTo(maximumSize());
  const QRect base = d->baseGlobalRect();
  // Also true for a base of zero width or height. The popup then keeps its position and only takes
  // the computed size.
  if (!base.isValid())
  {
    return QRect(pos(), size);
  }
  QRect geometry(QPoint(0, 0), size);
  const Qt::Alignment a = d->Alignment;
  // Vertical wins when both orientations are set, and the other branch also handles an empty
  // value. The examples below use a base at (100, 200) of 80 by 20 and a popup of 50 by 30.
  if (d->Orientations & Qt::Vertical)
  {
    // Horizontal placement by alignment, vertical placement outside the base.
    if (a & Qt::AlignJustify)
    {
      // The width must be set before the moves, since aligning by the right edge or the centre
      // depends on it.
      geometry.setWidth(base.width());
    }
    if (a & Qt::AlignRight)
    {
      // QRect::right() is left + width - 1, here 179, so the popup starts at 130 and both right
      // edges coincide.
      geometry.moveRight(base.right());
    }
    else if (a & Qt::AlignHCenter)
    {
      geometry.moveLeft(base.center().x() - geometry.width() / 2);
    }
    else
    {
      geometry.moveLeft(base.left());
    }
    const bool down = d->VerticalDirection == TopToBottom;
    // AlignTop measures from the base's top edge, so a popup opening downwards starts at 200 and
    // covers the base.
    if (a & Qt::AlignTop)
    {
      down ? geometry.moveTop(base.top()) : geometry.moveBottom(base.top());
    }
    else if (a & Qt::AlignVCenter)
    {
      geometry.moveTop(base.center().y() - geometry.height() / 2);
    }
    else
    {
      // The offsets of 1 make the popup touch the base without overlapping it. Downwards its top
      // is 219 + 1 = 220; upwards its bottom is 199 and its top 170.
      down ? geometry.moveTop(base.bottom() + 1) : geometry.moveBottom(base.top() - 1);
    }
  }
  else
  {
    if (a & Qt::AlignJustify)
    {
      geometry.setHeight(base.height());
    }
    if (a & Qt::AlignBottom)
    {
      geometry.moveBottom(base.bottom());
    }
    else if (a & Qt::AlignVCenter)
    {
      geometry.moveTop(base.center().y() - geometry.height() / 2);
    }
    else
    {
      geometry.moveTop(base.top());
    }
    // Mirrors the vertical case with the axes swapped: by default the popup starts at 180 when
    // opening to the right, or ends at 99 when opening to the left.
    const bool right = d->HorizontalDirection == Qt::LeftToRight;
    if (a & Qt::AlignLeft)
    {
      right ? geometry.moveLeft(base.left()) : geometry.moveRight(base.left());
    }
    else if (a & Qt::AlignHCenter)
    {
      geometry.moveLeft(base.center().x() - geometry.width() / 2);
    }
    else
    {
      right ? geometry.moveLeft(base.right() + 1) : geometry.moveRight(base.left() - 1);
    }
  }
  return geometry;
}

void ctkBasePopupWidget::showPopup()
{
  Q_D(ctkBasePopupWidget);
  // A popup whose base is hidden does not open. Without any base it opens at its own position.
  if (d->BaseWidget && !d->BaseWidget->isVisible())
  {
    return;
  }
  const bool wasOpen = isOpen();
  // Set before show(), so the window does not flash at its old place. Calling this on an open
  // popup realigns and raises it without a second signal.
  setGeometry(desiredOpenGeometry());
  show();
  raise();
  if (!wasOpen)
  {
    emit popupOpened(true);
  }
}

void ctkBasePopupWidget::hidePopup()
{
  if (!isOpen())
  {
    return;
  }
  hide();
  emit popupOpened(false);
}
