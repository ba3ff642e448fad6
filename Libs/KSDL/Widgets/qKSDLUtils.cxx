#include "qKSDLUtils.h"

#include <QPainter>
#include <QStyle>

//-----------------------------------------------------------------------------
QPixmap qKSDLUtils::createColorPixmap(QStyle* style, const QColor& color)
{
  if (!style)
  {
    return QPixmap();
  }
  const int size = style->pixelMetric(QStyle::PM_SmallIconSize) - 4;
  if (size <= 0)
  {
    return QPixmap();
  }
  QPixmap pixmap(size, size);
  pixmap.fill(color);
  QPainter painter(&pixmap);
  painter.drawRect(0, 0, size - 1, size - 1);
  return pixmap;
}
