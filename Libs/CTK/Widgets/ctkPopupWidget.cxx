#include "ctkPopupWidget.h"
#include "ctkBasePopupWidget_p.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace
{
/// The popup opened last by the pointer: opening another one closes it, so
/// that popups of neighbouring widgets do not pile up.
QPointer<ctkPopupWidget> LastAutoOpened;
} // namespace

class ctkPopupWidgetPrivate : public ctkBasePopupWidgetPrivate
{
  Q_DECLARE_PUBLIC(ctkPopupWidget);

public:
  explicit ctkPopupWidgetPrivate(ctkPopupWidget& object)
    : ctkBasePopupWidgetPrivate(object)
  {
  }
  void init() override;
  void watchBaseWidget(bool watch);
  /// True when the mouse is over the base widget, the popup or one of the
  /// popup's own popups (menus, combo lists).
  bool isMouseOver() const;
  /// True when the popup's window must step aside: a modal dialog runs, or
  /// another window of the application (a dialog, a floating panel) has the
  /// focus.
  bool isCovered() const;
  /// Checks, while the popup is open (or a pinned one waits), that it still
  /// belongs where it is: next to its shown base widget (which may have moved
  /// with a layout change), under no dialog, and under the pointer unless
  /// pinned. Leave events alone miss a pointer that jumps, a base widget
  /// whose parent moved or was hidden, and dialogs opened over it.
  void watch();

  bool Active = true;
  bool AutoShow = true;
  int ShowDelay = 20;
  bool AutoHide = true;
  int HideDelay = 200;
  bool Pinned = false;
  QTimer* ShowTimer = nullptr;
  QTimer* HideTimer = nullptr;
  QTimer* WatchTimer = nullptr;
  /// Since when the pointer is away from the base and the popup.
  QElapsedTimer AwaySince;
  /// A pinned popup hidden while its base is hidden or a dialog covers it:
  /// it opens again when they are gone.
  bool Suspended = false;
};

void ctkPopupWidgetPrivate::init()
{
  Q_Q(ctkPopupWidget);
  ctkBasePopupWidgetPrivate::init();
  ShowTimer = new QTimer(q);
  ShowTimer->setSingleShot(true);
  HideTimer = new QTimer(q);
  HideTimer->setSingleShot(true);
  QObject::connect(ShowTimer, &QTimer::timeout, q, &ctkPopupWidget::updatePopup);
  QObject::connect(HideTimer, &QTimer::timeout, q, &ctkPopupWidget::updatePopup);
  WatchTimer = new QTimer(q);
  WatchTimer->setInterval(100);
  QObject::connect(WatchTimer, &QTimer::timeout, q, [this]() { this->watch(); });
  // Active from the start: the popup follows the pointer over its base.
  watchBaseWidget(true);
}

void ctkPopupWidgetPrivate::watchBaseWidget(bool watch)
{
  Q_Q(ctkPopupWidget);
  if (!BaseWidget)
  {
    return;
  }
  if (watch)
  {
    BaseWidget->installEventFilter(q);
  }
  else
  {
    BaseWidget->removeEventFilter(q);
  }
}

bool ctkPopupWidgetPrivate::isMouseOver() const
{
  Q_Q(const ctkPopupWidget);
  const QPoint global = QCursor::pos();
  if (q->isVisible() && q->frameGeometry().contains(global))
  {
    return true;
  }
  if (BaseWidget && BaseWidget->isVisible() && baseGlobalRect().contains(global))
  {
    return true;
  }
  // A menu or list opened from the popup counts as the popup.
  QWidget* popup = QApplication::activePopupWidget();
  for (QWidget* w = popup; w; w = w->parentWidget())
  {
    if (w == q)
    {
      return true;
    }
  }
  return false;
}

bool ctkPopupWidgetPrivate::isCovered() const
{
  Q_Q(const ctkPopupWidget);
  // The windows the popup belongs to: its own, its base widget's, and on
  // through the parents (a popup opened from a widget in another popup).
  auto belongs = [q](const QWidget* window) {
    for (const QWidget* w = q; w; w = w->parentWidget())
    {
      if (w == window)
      {
        return true;
      }
    }
    return false;
  };
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && !belongs(modal))
  {
    return true;
  }
  if (QApplication::activePopupWidget())
  {
    // A menu or list is open (perhaps from the popup): it has the focus.
    return false;
  }
  QWindow* focus = QGuiApplication::focusWindow();
  while (focus && focus->parent())
  {
    focus = focus->parent();
  }
  if (!focus || !focus->isVisible())
  {
    // No window of the application, or a closed one, has the focus.
    return false;
  }
  for (const QWidget* w = q; w; w = w->parentWidget())
  {
    if (w->isWindow() && w->windowHandle() == focus)
    {
      return false;
    }
  }
  return true;
}

void ctkPopupWidgetPrivate::watch()
{
  Q_Q(ctkPopupWidget);
  if (!q->isWindow() || (!q->isOpen() && !Suspended))
  {
    WatchTimer->stop();
    Suspended = false;
    return;
  }
  const bool baseShown = BaseWidget && BaseWidget->isVisible() && !BaseWidget->window()->isMinimized();
  if (!baseShown || this->isCovered())
  {
    if (Pinned)
    {
      if (q->isOpen())
      {
        Suspended = true;
        q->ctkBasePopupWidget::hidePopup();
      }
    }
    else
    {
      q->hidePopup();
    }
    return;
  }
  if (Suspended)
  {
    Suspended = false;
    q->ctkBasePopupWidget::showPopup();
  }
  const QRect wanted = q->desiredOpenGeometry();
  if (q->geometry() != wanted)
  {
    q->setGeometry(wanted);
  }
  if (!Active || !AutoHide || Pinned || this->isMouseOver())
  {
    AwaySince.invalidate();
  }
  else if (!AwaySince.isValid())
  {
    AwaySince.start();
  }
  else if (AwaySince.elapsed() >= HideDelay)
  {
    q->hidePopup();
  }
}

//-----------------------------------------------------------------------------
ctkPopupWidget::ctkPopupWidget(QWidget* parent)
  : ctkBasePopupWidget(new ctkPopupWidgetPrivate(*this), parent)
{
  Q_D(ctkPopupWidget);
  d->init();
}

ctkPopupWidget::~ctkPopupWidget() = default;

bool ctkPopupWidget::isActive() const
{
  Q_D(const ctkPopupWidget);
  return d->Active;
}

void ctkPopupWidget::setActive(bool active)
{
  Q_D(ctkPopupWidget);
  if (active == d->Active)
  {
    return;
  }
  d->Active = active;
  d->watchBaseWidget(active);
  if (!active)
  {
    d->ShowTimer->stop();
    d->HideTimer->stop();
  }
}

bool ctkPopupWidget::autoShow() const
{
  Q_D(const ctkPopupWidget);
  return d->AutoShow;
}

void ctkPopupWidget::setAutoShow(bool autoShow)
{
  Q_D(ctkPopupWidget);
  d->AutoShow = autoShow;
}

int ctkPopupWidget::showDelay() const
{
  Q_D(const ctkPopupWidget);
  return d->ShowDelay;
}

void ctkPopupWidget::setShowDelay(int delay)
{
  Q_D(ctkPopupWidget);
  d->ShowDelay = qMax(0, delay);
}

bool ctkPopupWidget::autoHide() const
{
  Q_D(const ctkPopupWidget);
  return d->AutoHide;
}

void ctkPopupWidget::setAutoHide(bool autoHide)
{
  Q_D(ctkPopupWidget);
  d->AutoHide = autoHide;
}

int ctkPopupWidget::hideDelay() const
{
  Q_D(const ctkPopupWidget);
  return d->HideDelay;
}

void ctkPopupWidget::setHideDelay(int delay)
{
  Q_D(ctkPopupWidget);
  d->HideDelay = qMax(0, delay);
}

void ctkPopupWidget::setBaseWidget(QWidget* widget)
{
  Q_D(ctkPopupWidget);
  if (d->Active)
  {
    d->watchBaseWidget(false);
  }
  ctkBasePopupWidget::setBaseWidget(widget);
  if (d->Active)
  {
    d->watchBaseWidget(true);
  }
}

bool ctkPopupWidget::eventFilter(QObject* obj, QEvent* event)
{
  Q_D(ctkPopupWidget);
  if (obj == d->BaseWidget && d->Active)
  {
    switch (event->type())
    {
      case QEvent::Enter:
        d->HideTimer->stop();
        if (d->AutoShow && !isOpen())
        {
          d->ShowTimer->start(d->ShowDelay);
        }
        break;
      case QEvent::Leave:
        d->ShowTimer->stop();
        if (d->AutoHide && isOpen() && !d->Pinned)
        {
          d->HideTimer->start(d->HideDelay);
        }
        break;
      case QEvent::Hide:
        if (!d->Pinned)
        {
          hidePopup();
        }
        break;
      case QEvent::Move:
      case QEvent::Resize:
        if (isOpen())
        {
          setGeometry(desiredOpenGeometry());
        }
        break;
      default: break;
    }
  }
  return ctkBasePopupWidget::eventFilter(obj, event);
}

void ctkPopupWidget::enterEvent(QEvent* event)
{
  Q_D(ctkPopupWidget);
  d->HideTimer->stop();
  ctkBasePopupWidget::enterEvent(event);
}

void ctkPopupWidget::leaveEvent(QEvent* event)
{
  Q_D(ctkPopupWidget);
  if (d->Active && d->AutoHide && !d->Pinned)
  {
    d->HideTimer->start(d->HideDelay);
  }
  ctkBasePopupWidget::leaveEvent(event);
}

void ctkPopupWidget::updatePopup()
{
  Q_D(ctkPopupWidget);
  const bool over = d->isMouseOver();
  if (!isOpen())
  {
    // Opening is decided by the show timer, started on entering the base.
    if (d->AutoShow && (over || sender() == d->ShowTimer))
    {
      showPopup();
    }
  }
  else if (d->AutoHide && !d->Pinned && !over)
  {
    hidePopup();
  }
}

void ctkPopupWidget::pinPopup(bool pin)
{
  Q_D(ctkPopupWidget);
  d->Pinned = pin;
  if (pin)
  {
    d->HideTimer->stop();
    showPopup();
  }
  else if (d->AutoHide && d->Active)
  {
    d->HideTimer->start(d->HideDelay);
  }
}

void ctkPopupWidget::showPopup()
{
  Q_D(ctkPopupWidget);
  d->ShowTimer->stop();
  if (isWindow() && d->isCovered())
  {
    // Not over a dialog; a pinned popup opens once the dialog is gone.
    d->Suspended = d->Pinned;
    if (d->Suspended)
    {
      d->WatchTimer->start();
    }
    return;
  }
  if (d->Active && !d->Pinned && isWindow())
  {
    if (LastAutoOpened && LastAutoOpened != this && !LastAutoOpened->d_func()->Pinned)
    {
      LastAutoOpened->hidePopup();
    }
    LastAutoOpened = this;
  }
  ctkBasePopupWidget::showPopup();
  if (isOpen() && isWindow())
  {
    d->AwaySince.invalidate();
    d->WatchTimer->start();
  }
}

void ctkPopupWidget::hidePopup()
{
  Q_D(ctkPopupWidget);
  d->HideTimer->stop();
  d->WatchTimer->stop();
  d->Suspended = false;
  d->Pinned = false;
  ctkBasePopupWidget::hidePopup();
}
