/*
 * Swaps the style's check indicator for an icon while one is set; without one, drawing, hit
 * testing and the size hint fall through to QCheckBox. Painting and the size hint both take the
 * icon's size from indicatorIconSize(), so the drawn icon and the reserved room agree.
 */
#include "ctkCheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

class ctkCheckBoxPrivate
{
public:
  QIcon IndicatorIcon;
  QSize IndicatorIconSize;
};

ctkCheckBox::ctkCheckBox(QWidget* parent)
  : QCheckBox(parent)
  , d_ptr(new ctkCheckBoxPrivate)
{
}

ctkCheckBox::~ctkCheckBox() = default;

void ctkCheckBox::setIndicatorIcon(const QIcon& icon)
{
  Q_D(ctkCheckBox);
  d->IndicatorIcon = icon;
  updateGeometry();
  update();
}

QIcon ctkCheckBox::indicatorIcon() const
{
  Q_D(const ctkCheckBox);
  return d->IndicatorIcon;
}

void ctkCheckBox::setIndicatorIconSize(const QSize& newSize)
{
  Q_D(ctkCheckBox);
  d->IndicatorIconSize = newSize;
  updateGeometry();
  update();
}

QSize ctkCheckBox::indicatorIconSize() const
{
  Q_D(const ctkCheckBox);
  // An unset QSize is invalid; the style's indicator width then serves for both sides of a square.
  if (d->IndicatorIconSize.isValid())
  {
    return d->IndicatorIconSize;
  }
  const int extent = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
  return QSize(extent, extent);
}

QSize ctkCheckBox::sizeHint() const
{
  Q_D(const ctkCheckBox);
  QSize hint = QCheckBox::sizeHint();
  if (!d->IndicatorIcon.isNull())
  {
    const QSize indicator = indicatorIconSize();
    const int styleIndicator = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    // The base hint already counts the style's indicator, so just the difference is added: a hint
    // of 100 x 20 with a 16 pixel indicator and a 32 x 32 icon becomes 116 x 32.
    hint.rwidth() += indicator.width() - styleIndicator;
    hint.setHeight(qMax(hint.height(), indicator.height()));
  }
  return hint;
}

void ctkCheckBox::paintEvent(QPaintEvent* event)
{
  Q_D(ctkCheckBox);
  if (d->IndicatorIcon.isNull())
  {
    QCheckBox::paintEvent(event);
    return;
  }
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QSize iconSize = indicatorIconSize();
  const QRect iconRect(0, (height() - iconSize.height()) / 2, iconSize.width(), iconSize.height());
  const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
  d->IndicatorIcon.paint(&painter, iconRect, Qt::AlignCenter, mode, isChecked() ? QIcon::On : QIcon::Off);
  const int spacing = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
  QRect textRect = rect();
  // QRect::right() is the last column inside the icon, hence the + 1.
  textRect.setLeft(iconRect.right() + 1 + spacing);
  style()->drawItemText(&painter, textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(),
    isEnabled(), text(), QPalette::WindowText);
}

bool ctkCheckBox::hitButton(const QPoint& pos) const
{
  Q_D(const ctkCheckBox);
  if (d->IndicatorIcon.isNull())
  {
    return QCheckBox::hitButton(pos);
  }
  // With an icon the whole widget reacts to clicks, not just the icon and the text.
  return rect().contains(pos);
}
