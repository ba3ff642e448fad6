/*
 * Places items in lines that wrap at the edge of the given rectangle, along rows or, when
 * vertical, along columns. doLayout() does the walk for both purposes: setGeometry() lets it move
 * the items, while heightForWidth() and sizeHint() have it measure, so both follow the same
 * wrapping rules. Setters and changes to the item list call invalidate() so that sizes are worked
 * out again. The layout owns its items and deletes those left in its destructor.
 */
#include "ctkFlowLayout.h"

#include <QStyle>
#include <QWidget>

class ctkFlowLayoutPrivate
{
  Q_DECLARE_PUBLIC(ctkFlowLayout);

protected:
  ctkFlowLayout* const q_ptr;

public:
  explicit ctkFlowLayoutPrivate(ctkFlowLayout& object)
    : q_ptr(&object)
  {
  }
  int spacing(Qt::Orientation direction) const;
  QSize maxSizeHint() const;
  /// Lays the items out in rect (or only measures); returns the used size.
  QSize doLayout(const QRect& rect, bool testOnly) const;

  QList<QLayoutItem*> ItemList;
  Qt::Orientation Orientation = Qt::Horizontal;
  Qt::Orientations PreferredDirections = Qt::Horizontal | Qt::Vertical;
  bool AlignItems = true;
  int HorizontalSpacing = -1;
  int VerticalSpacing = -1;
};

// The first value that is not negative wins: the direction's own, the layout's common spacing, the
// parent style's, then 6. The defaults of -1 thus mean unset, and a style may report a negative
// value too.
int ctkFlowLayoutPrivate::spacing(Qt::Orientation direction) const
{
  Q_Q(const ctkFlowLayout);
  const int own = direction == Qt::Horizontal ? HorizontalSpacing : VerticalSpacing;
  if (own >= 0)
  {
    return own;
  }
  if (q->spacing() >= 0)
  {
    return q->spacing();
  }
  QWidget* parent = q->parentWidget();
  if (!parent)
  {
    return 6;
  }
  const int styleSpacing = parent->style()->pixelMetric(direction == Qt::Horizontal ? QStyle::PM_LayoutHorizontalSpacing
                                                                                    : QStyle::PM_LayoutVerticalSpacing,
    nullptr, parent);
  return styleSpacing >= 0 ? styleSpacing : 6;
}

QSize ctkFlowLayoutPrivate::maxSizeHint() const
{
  QSize size;
  for (QLayoutItem* item : ItemList)
  {
    if (!item->isEmpty())
    {
      // Width and height grow separately: hints of 30 by 50 and 60 by 20 give 60 by 50, which fits
      // both items though neither asked for it.
      size = size.expandedTo(item->sizeHint());
    }
  }
  return size;
}

QSize ctkFlowLayoutPrivate::doLayout(const QRect& rect, bool testOnly) const
{
  Q_Q(const ctkFlowLayout);
  int left, top, right, bottom;
  q->getContentsMargins(&left, &top, &right, &bottom);
  const QRect area = rect.adjusted(left, top, -right, -bottom);
  const int hSpace = spacing(Qt::Horizontal);
  const int vSpace = spacing(Qt::Vertical);
  const QSize aligned = AlignItems ? maxSizeHint() : QSize();
  int x = area.x();
  int y = area.y();
  int lineExtent = 0;
  QSize used(0, 0);
  for (QLayoutItem* item : ItemList)
  {
    // Empty items, such as hidden widgets, take neither room nor spacing.
    if (item->isEmpty())
    {
      continue;
    }
    const QSize size = AlignItems ? aligned : item->sizeHint();
    if (Orientation == Qt::Horizontal)
    {
      // The first item of a line is placed even if it is too wide, so no blank line comes before
      // it. QRect::right() is one less than the true edge, hence the + 1. With a width of 100,
      // items of 40 by 20 and spacings of 10 and 5, the second item ends at 90 and stays; the
      // third would end at 140 and goes to (0, 25).
      if (x > area.x() && x + size.width() > area.right() + 1)
      {
        x = area.x();
        y += lineExtent + vSpace;
        lineExtent = 0;
      }
      if (!testOnly)
      {
        item->setGeometry(QRect(QPoint(x, y), size));
      }
      x += size.width() + hSpace;
      lineExtent = qMax(lineExtent, size.height());
      // x already includes the space after this item, which is not part of the used size. Those
      // three items give 90 by 45.
      used = used.expandedTo(QSize(x - hSpace - area.x(), y + lineExtent - area.y()));
    }
    else
    {
      // The same walk with the axes swapped: the widest item of a column sets where the next one
      // starts.
      if (y > area.y() && y + size.height() > area.bottom() + 1)
      {
        y = area.y();
        x += lineExtent + hSpace;
        lineExtent = 0;
      }
      if (!testOnly)
      {
        item->setGeometry(QRect(QPoint(x, y), size));
      }
      y += size.height() + vSpace;
      lineExtent = qMax(lineExtent, size.width());
      used = used.expandedTo(QSize(x + lineExtent - area.x(), y - vSpace - area.y()));
    }
  }
  return used + QSize(left + right, top + bottom);
}

//-----------------------------------------------------------------------------
ctkFlowLayout::ctkFlowLayout(Qt::Orientation orientation, QWidget* parent)
  : QLayout(parent)
  , d_ptr(new ctkFlowLayoutPrivate(*this))
{
  setOrientation(orientation);
}

ctkFlowLayout::ctkFlowLayout(QWidget* parent)
  : ctkFlowLayout(Qt::Horizontal, parent)
{
}

ctkFlowLayout::ctkFlowLayout()
  : ctkFlowLayout(Qt::Horizontal, nullptr)
{
}

ctkFlowLayout::~ctkFlowLayout()
{
  // takeAt() gives null once the list is empty, which ends the loop. Deleting a widget's item
  // leaves the widget alone, as it belongs to its parent widget.
  while (QLayoutItem* item = takeAt(0))
  {
    delete item;
  }
}

void ctkFlowLayout::setOrientation(Qt::Orientation orientation)
{
  Q_D(ctkFlowLayout);
  d->Orientation = orientation;
  invalidate();
}

Qt::Orientation ctkFlowLayout::orientation() const
{
  Q_D(const ctkFlowLayout);
  return d->Orientation;
}

void ctkFlowLayout::setPreferredExpandingDirections(Qt::Orientations directions)
{
  Q_D(ctkFlowLayout);
  d->PreferredDirections = directions;
  invalidate();
}

Qt::Orientations ctkFlowLayout::preferredExpandingDirections() const
{
  Q_D(const ctkFlowLayout);
  return d->PreferredDirections;
}

void ctkFlowLayout::setAlignItems(bool align)
{
  Q_D(ctkFlowLayout);
  d->AlignItems = align;
  invalidate();
}

bool ctkFlowLayout::alignItems() const
{
  Q_D(const ctkFlowLayout);
  return d->AlignItems;
}

int ctkFlowLayout::horizontalSpacing() const
{
  Q_D(const ctkFlowLayout);
  return d->spacing(Qt::Horizontal);
}

void ctkFlowLayout::setHorizontalSpacing(int spacing)
{
  Q_D(ctkFlowLayout);
  d->HorizontalSpacing = spacing;
  invalidate();
}

int ctkFlowLayout::verticalSpacing() const
{
  Q_D(const ctkFlowLayout);
  return d->spacing(Qt::Vertical);
}

void ctkFlowLayout::setVerticalSpacing(int spacing)
{
  Q_D(ctkFlowLayout);
  d->VerticalSpacing = spacing;
  invalidate();
}

// A null widget gives null; a widget without a layout gets a new, empty horizontal flow.
ctkFlowLayout* ctkFlowLayout::replaceLayout(QWidget* widget)
{
  if (!widget)
  {
    return nullptr;
  }
  QLayout* oldLayout = widget->layout();
  if (!oldLayout)
  {
    ctkFlowLayout* flow = new ctkFlowLayout(widget);
    return flow;
  }
  ctkFlowLayout* flow = new ctkFlowLayout;
  int left, top, right, bottom;
  oldLayout->getContentsMargins(&left, &top, &right, &bottom);
  flow->setContentsMargins(left, top, right, bottom);
  if (QBoxLayout* box = qobject_cast<QBoxLayout*>(oldLayout))
  {
    flow->setOrientation(box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop
                           ? Qt::Vertical
                           : Qt::Horizontal);
  }
  flow->setSpacing(oldLayout->spacing());
  QList<QLayoutItem*> items;
  while (QLayoutItem* item = oldLayout->takeAt(0))
  {
    // Spacers make no sense in a flow: they are dropped.
    if (item->spacerItem())
    {
      delete item;
      continue;
    }
    items << item;
  }
  // A widget takes a new layout only once the old one is gone, and Qt's layouts delete the items
  // still in them. Hence the order: take the items out, delete the old layout, install the flow,
  // then fill it.
  delete oldLayout;
  widget->setLayout(flow);
  for (QLayoutItem* item : items)
  {
    if (QWidget* w = item->widget())
    {
      flow->addWidget(w);
      delete item;
    }
    else
    {
      flow->addItem(item);
    }
  }
  return flow;
}

void ctkFlowLayout::addItem(QLayoutItem* item)
{
  Q_D(ctkFlowLayout);
  d->ItemList << item;
  invalidate();
}

Qt::Orientations ctkFlowLayout::expandingDirections() const
{
  Q_D(const ctkFlowLayout);
  return d->PreferredDirections;
}

bool ctkFlowLayout::hasHeightForWidth() const
{
  Q_D(const ctkFlowLayout);
  // Rows need more height when they get narrower; columns wrap by the height instead, so a height
  // for a width has no meaning there.
  return d->Orientation == Qt::Horizontal;
}

int ctkFlowLayout::heightForWidth(int width) const
{
  Q_D(const ctkFlowLayout);
  return d->doLayout(QRect(0, 0, width, 0), true).height();
}

int ctkFlowLayout::count() const
{
  Q_D(const ctkFlowLayout);
  return d->ItemList.size();
}

QLayoutItem* ctkFlowLayout::itemAt(int index) const
{
  Q_D(const ctkFlowLayout);
  return d->ItemList.value(index, nullptr);
}

QSize ctkFlowLayout::minimumSize() const
{
  Q_D(const ctkFlowLayout);
  QSize size;
  for (QLayoutItem* item : d->ItemList)
  {
    if (!item->isEmpty())
    {
      // With AlignItems, doLayout() gives items the largest hint, so the minimum has to hold that
      // rather than the items' own minimum sizes.
      size = size.expandedTo(d->AlignItems ? item->sizeHint() : item->minimumSize());
    }
  }
  int left, top, right, bottom;
  getContentsMargins(&left, &top, &right, &bottom);
  return size + QSize(left + right, top + bottom);
}

void ctkFlowLayout::setGeometry(const QRect& rect)
{
  Q_D(ctkFlowLayout);
  QLayout::setGeometry(rect);
  d->doLayout(rect, false);
}

QSize ctkFlowLayout::sizeHint() const
{
  Q_D(const ctkFlowLayout);
  // All items on one line (or column), unless the layout prefers to grow
  // across its lines: then it asks for the room of its widest item, one
  // item a line, and takes more lines where it is narrow.
  const bool horizontal = d->Orientation == Qt::Horizontal;
  if (!(d->PreferredDirections & d->Orientation))
  {
    const QSize narrow = this->minimumSize();
    // Three items of 40 by 20 with spacings of 10 and 5 and no margins give 40 by 70: three rows
    // of 20 and two gaps of 5.
    return horizontal ? QSize(narrow.width(), this->heightForWidth(narrow.width())) : narrow;
  }
  // The length along the line is so large that items do not wrap in practice; the same three items
  // give 140 by 20.
  const QRect huge = horizontal ? QRect(0, 0, QWIDGETSIZE_MAX, 0) : QRect(0, 0, 0, QWIDGETSIZE_MAX);
  return d->doLayout(huge, true);
}

QLayoutItem* ctkFlowLayout::takeAt(int index)
{
  Q_D(ctkFlowLayout);
  if (index < 0 || index >= d->ItemList.size())
  {
    return nullptr;
  }
  // The caller owns the item from here on.
  QLayoutItem* item = d->ItemList.takeAt(index);
  invalidate();
  return item;
}
