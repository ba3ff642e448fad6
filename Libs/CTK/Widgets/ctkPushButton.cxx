/*
 * Draws a push button in two steps: the style paints the bevel alone, then the icon and the text
 * are placed by their own alignments. layoutContents() computes both rectangles from the
 * alignments in the private part, and paintEvent() paints into them. Changing an alignment only
 * asks for a repaint, as the size hints stay those of QPushButton.
 */
#include "ctkPushButton_p.h"

#include <QStyleOptionButton>
#include <QStylePainter>

ctkPushButton::ctkPushButton(QWidget* parent)
  : QPushButton(parent)
  , d_ptr(new ctkPushButtonPrivate)
{
}

ctkPushButton::ctkPushButton(const QString& title, QWidget* parent)
  : QPushButton(title, parent)
  , d_ptr(new ctkPushButtonPrivate)
{
}

ctkPushButton::ctkPushButton(const QIcon& icon, const QString& title, QWidget* parent)
  : QPushButton(icon, title, parent)
  , d_ptr(new ctkPushButtonPrivate)
{
}

// For derived buttons: d_ptr takes ownership of pimpl, which must not be null because the
// alignment methods read it unchecked.
ctkPushButton::ctkPushButton(ctkPushButtonPrivate* pimpl, QWidget* parent)
  : QPushButton(parent)
  , d_ptr(pimpl)
{
}

// Defined here, where ctkPushButtonPrivate is a complete type, as QScopedPointer needs that to
// delete it.
ctkPushButton::~ctkPushButton() = default;

void ctkPushButton::setButtonTextAlignment(Qt::Alignment textAlignment)
{
  Q_D(ctkPushButton);
  d->ButtonTextAlignment = textAlignment;
  update();
}

Qt::Alignment ctkPushButton::buttonTextAlignment() const
{
  Q_D(const ctkPushButton);
  return d->ButtonTextAlignment;
}

void ctkPushButton::setIconAlignment(Qt::Alignment iconAlignment)
{
  Q_D(ctkPushButton);
  d->IconAlignment = iconAlignment;
  update();
}

Qt::Alignment ctkPushButton::iconAlignment() const
{
  Q_D(const ctkPushButton);
  return d->IconAlignment;
}

QSize ctkPushButton::minimumSizeHint() const
{
  return QPushButton::minimumSizeHint();
}

QSize ctkPushButton::sizeHint() const
{
  return QPushButton::sizeHint();
}

// Takes reservedLeft pixels off the left of the contents before placing anything; paintEvent()
// here leaves it at 0.
void ctkPushButton::layoutContents(QRect& iconRect, QRect& textRect, int reservedLeft) const
{
  Q_D(const ctkPushButton);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QRect contents =
    style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).adjusted(reservedLeft, 0, 0, 0);
  const int spacing = 4;
  const QSize iconSize = icon().isNull() ? QSize(0, 0) : option.iconSize;
  const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, text());
  const bool centred = (d->IconAlignment & Qt::AlignHCenter) && (d->ButtonTextAlignment & Qt::AlignHCenter);
  if (centred)
  {
    // Icon and text side by side in the middle.
    const int total = iconSize.width() + (iconSize.isEmpty() || text().isEmpty() ? 0 : spacing) + textSize.width();
    // With contents 100 wide from 0, a 16 pixel icon and 40 pixels of text, total is 60 and left
    // is 20: the icon starts at 20 and the text at 40.
    const int left = contents.left() + (contents.width() - total) / 2;
    iconRect = QRect(QPoint(left, contents.center().y() - iconSize.height() / 2), iconSize);
    textRect = QRect(left + total - textSize.width(), contents.top(), textSize.width(), contents.height());
    return;
  }
  iconRect = QStyle::alignedRect(layoutDirection(), d->IconAlignment, iconSize, contents);
  QRect remaining = contents;
  // Only a visible icon takes room from the text. right() is the last pixel inside, so a 16 pixel
  // icon at 0 has right() 15 and the text starts at 19.
  if (!iconSize.isEmpty())
  {
    if (d->IconAlignment & Qt::AlignRight)
    {
      remaining.setRight(iconRect.left() - spacing);
    }
    else if (d->IconAlignment & Qt::AlignLeft)
    {
      remaining.setLeft(iconRect.right() + spacing);
    }
  }
  textRect = remaining;
}

void ctkPushButton::paintEvent(QPaintEvent*)
{
  Q_D(ctkPushButton);
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // Bevel first, then our own placement of the label.
  option.text.clear();
  // layoutContents() fills its own option, so emptying this one does not change the measured
  // sizes.
  option.icon = QIcon();
  painter.drawControl(QStyle::CE_PushButtonBevel, option);
  QRect iconRect;
  QRect textRect;
  layoutContents(iconRect, textRect);
  if (!icon().isNull())
  {
    const QIcon::Mode mode = isEnabled() ? (underMouse() ? QIcon::Active : QIcon::Normal) : QIcon::Disabled;
    icon().paint(&painter, iconRect, Qt::AlignCenter, mode, isChecked() ? QIcon::On : QIcon::Off);
  }
  // In the centred case textRect is already as wide as the text, so aligning left inside it keeps
  // the computed place.
  const Qt::Alignment textAlignment =
    (d->IconAlignment & Qt::AlignHCenter) && (d->ButtonTextAlignment & Qt::AlignHCenter)
      ? Qt::AlignLeft | Qt::AlignVCenter
      : d->ButtonTextAlignment;
  style()->drawItemText(&painter, textRect, static_cast<int>(textAlignment) | Qt::TextShowMnemonic, palette(),
    isEnabled(), text(), QPalette::ButtonText);
}
