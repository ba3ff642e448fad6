/*
 * Draws a checkable tool button whose arrow depends on orientation, checked state and the mirror
 * option. Whatever changes one of these ends in updateIcon(), which asks currentArrow() for the
 * direction.
 */
#include "ctkExpandButton.h"

#include <QStyle>

class ctkExpandButtonPrivate
{
public:
  bool MirrorOnExpand = false;
  Qt::Orientation Orientation = Qt::Horizontal;
};

ctkExpandButton::ctkExpandButton(QWidget* parent)
  : QToolButton(parent)
  , d_ptr(new ctkExpandButtonPrivate)
{
  setAutoRaise(true);
  setCheckable(true);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Covers the checked state; the two setters call updateIcon() themselves.
  connect(this, &QToolButton::toggled, this, &ctkExpandButton::updateIcon);
  updateIcon();
}

ctkExpandButton::~ctkExpandButton() = default;

void ctkExpandButton::setMirrorOnExpand(bool mirror)
{
  Q_D(ctkExpandButton);
  d->MirrorOnExpand = mirror;
  updateIcon();
}

bool ctkExpandButton::mirrorOnExpand() const
{
  Q_D(const ctkExpandButton);
  return d->MirrorOnExpand;
}

void ctkExpandButton::setOrientation(Qt::Orientation orientation)
{
  Q_D(ctkExpandButton);
  d->Orientation = orientation;
  updateIcon();
}

Qt::Orientation ctkExpandButton::orientation() const
{
  Q_D(const ctkExpandButton);
  return d->Orientation;
}

Qt::ArrowType ctkExpandButton::currentArrow() const
{
  Q_D(const ctkExpandButton);
  // Without MirrorOnExpand the arrow stays the same when toggled. With it, a checked horizontal
  // button turns from right to left.
  const bool mirrored = d->MirrorOnExpand && isChecked();
  if (d->Orientation == Qt::Horizontal)
  {
    return mirrored ? Qt::LeftArrow : Qt::RightArrow;
  }
  return mirrored ? Qt::UpArrow : Qt::DownArrow;
}

void ctkExpandButton::updateIcon()
{
  setArrowType(currentArrow());
}

QSize ctkExpandButton::sizeHint() const
{
  // A style icon size of 16 gives an 18 by 18 square, which the fixed size policy then holds.
  const int extent = style()->pixelMetric(QStyle::PM_SmallIconSize) + 2;
  return QSize(extent, extent);
}
