#include "ctkMenuButton.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

class ctkMenuButtonPrivate
{
public:
  bool ShowingMenu = false;
};

ctkMenuButton::ctkMenuButton(QWidget* parent)
  : QPushButton(parent)
  , d_ptr(new ctkMenuButtonPrivate)
{
}

ctkMenuButton::ctkMenuButton(const QString& title, QWidget* parent)
  : QPushButton(title, parent)
  , d_ptr(new ctkMenuButtonPrivate)
{
}

ctkMenuButton::~ctkMenuButton() = default;

QRect ctkMenuButton::indicatorRect() const
{
  QStyleOptionButton option;
  initStyleOption(&option);
  const int indicatorWidth = style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this);
  const int margin = 4;
  return QRect(width() - indicatorWidth - 2 * margin, 0, indicatorWidth + 2 * margin, height());
}

QSize ctkMenuButton::minimumSizeHint() const
{
  QSize hint = QPushButton::minimumSizeHint();
  if (!menu())
  {
    hint.rwidth() += indicatorRect().width();
  }
  return hint;
}

QSize ctkMenuButton::sizeHint() const
{
  QSize hint = QPushButton::sizeHint();
  if (!menu())
  {
    hint.rwidth() += indicatorRect().width();
  }
  return hint;
}

void ctkMenuButton::showMenu()
{
  Q_D(ctkMenuButton);
  QMenu* m = menu();
  if (!m)
  {
    return;
  }
  d->ShowingMenu = true;
  m->popup(mapToGlobal(QPoint(0, height())));
  d->ShowingMenu = false;
}

void ctkMenuButton::paintEvent(QPaintEvent*)
{
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // The button without the built-in menu indicator, then a separator and
  // our own arrow.
  option.features &= ~QStyleOptionButton::HasMenu;
  painter.drawControl(QStyle::CE_PushButton, option);
  const QRect arrowArea = indicatorRect();
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(arrowArea.left(), 4, arrowArea.left(), height() - 5);
  QStyleOption arrow;
  arrow.initFrom(this);
  const int size = style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this);
  arrow.rect = QRect(arrowArea.center().x() - size / 2 + 1, arrowArea.center().y() - size / 2, size, size);
  painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, arrow);
}

void ctkMenuButton::connectNotify(const QMetaMethod& signal)
{
  this->QPushButton::connectNotify(signal);
  // QPushButton::setMenu connects pressed() to a slot that runs the menu
  // modally on any press (mouse, keyboard or click()): only the arrow and
  // the menu keys open it here.
  if (signal == QMetaMethod::fromSignal(&QAbstractButton::pressed))
  {
    disconnect(this, SIGNAL(pressed()), this, SLOT(_q_popupPressed()));
  }
}

void ctkMenuButton::keyPressEvent(QKeyEvent* event)
{
  const bool menuKey = (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) ||
                       (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier);
  if (menu() && menuKey)
  {
    showMenu();
    event->accept();
    return;
  }
  this->QPushButton::keyPressEvent(event);
}

void ctkMenuButton::mousePressEvent(QMouseEvent* event)
{
  // QPushButton opens (and runs) its menu on any press: only the arrow does here.
  if (menu() && event->button() == Qt::LeftButton && indicatorRect().contains(event->pos()))
  {
    showMenu();
    event->accept();
    return;
  }
  // Skip QPushButton's own menu handling: a click is a click.
  QAbstractButton::mousePressEvent(event);
}

bool ctkMenuButton::hitButton(const QPoint& pos) const
{
  return rect().contains(pos) && !(menu() && indicatorRect().contains(pos));
}
