/*
 * Draws a check box in the header sections that have a check state in the model, and toggles it on
 * a click. The states live in the model, not here: a click goes to the helper, which writes the
 * header state and hands it down to the items, and headerDataChanged then repaints the section.
 * Painting, hit testing and the size hint each work out the box from the same 3 pixel margins, so
 * these must change together.
 */
#include "ctkCheckableHeaderView.h"

#include "ctkCheckableModelHelper.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

class ctkCheckableHeaderViewPrivate
{
public:
  ctkCheckableModelHelper* Helper = nullptr;
  // Logical index of the section whose box is held down, or -1 for none.
  int Pressed = -1;
};

ctkCheckableHeaderView::ctkCheckableHeaderView(Qt::Orientation orient, QWidget* parent)
  : QHeaderView(orient, parent)
  , d_ptr(new ctkCheckableHeaderViewPrivate)
{
  Q_D(ctkCheckableHeaderView);
  // Created before setModel() is called below, which passes the model on to it.
  d->Helper = new ctkCheckableModelHelper(orient, this);
  if (parent)
  {
    // Take over the parent view's model, like the header it replaces.
    if (QAbstractItemView* view = qobject_cast<QAbstractItemView*>(parent))
    {
      if (view->model())
      {
        setModel(view->model());
      }
    }
  }
}

ctkCheckableHeaderView::~ctkCheckableHeaderView() = default;

void ctkCheckableHeaderView::setModel(QAbstractItemModel* newModel)
{
  Q_D(ctkCheckableHeaderView);
  if (model())
  {
    // Cuts this one connection and leaves those of QHeaderView alone; setting the same model twice
    // still yields a single connection.
    disconnect(model(), &QAbstractItemModel::headerDataChanged, this, &ctkCheckableHeaderView::onHeaderDataChanged);
  }
  QHeaderView::setModel(newModel);
  d->Helper->setModel(newModel);
  if (newModel)
  {
    connect(newModel, &QAbstractItemModel::headerDataChanged, this, &ctkCheckableHeaderView::onHeaderDataChanged);
  }
}

void ctkCheckableHeaderView::setRootIndex(const QModelIndex& index)
{
  Q_D(ctkCheckableHeaderView);
  QHeaderView::setRootIndex(index);
  d->Helper->setRootIndex(index);
}

ctkCheckableModelHelper* ctkCheckableHeaderView::checkableModelHelper() const
{
  Q_D(const ctkCheckableHeaderView);
  return d->Helper;
}

bool ctkCheckableHeaderView::isCheckable(int section) const
{
  Q_D(const ctkCheckableHeaderView);
  return d->Helper->isHeaderCheckable(section);
}

Qt::CheckState ctkCheckableHeaderView::checkState(int section) const
{
  Q_D(const ctkCheckableHeaderView);
  Qt::CheckState state = Qt::Unchecked;
  d->Helper->headerCheckState(section, state);
  return state;
}

void ctkCheckableHeaderView::setCheckState(int section, Qt::CheckState state)
{
  Q_D(ctkCheckableHeaderView);
  d->Helper->setHeaderCheckState(section, state);
}

void ctkCheckableHeaderView::toggleCheckState(int section)
{
  Q_D(ctkCheckableHeaderView);
  d->Helper->toggleHeaderCheckState(section);
}

// In viewport coordinates, as mouse positions are: 3 pixels from the section's left edge and
// centred vertically. A horizontal section at 100 in a header 24 high, with a 13 x 13 indicator,
// gives x 103 and y (24 - 13) / 2 = 5.
QRect ctkCheckableHeaderView::checkBoxRect(int section) const
{
  QStyleOptionButton option;
  option.initFrom(this);
  const int w = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this);
  const int h = style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);
  const int position = sectionViewportPosition(section);
  const int size = sectionSize(section);
  if (orientation() == Qt::Horizontal)
  {
    return QRect(position + 3, (height() - h) / 2, w, h);
  }
  return QRect(3, position + (size - h) / 2, w, h);
}

void ctkCheckableHeaderView::onHeaderDataChanged(Qt::Orientation orient, int first, int last)
{
  // The model reports rows and columns through one signal; changes meant for the other orientation
  // are skipped.
  if (orient != orientation())
  {
    return;
  }
  for (int section = first; section <= last; ++section)
  {
    updateSection(section);
  }
}

void ctkCheckableHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
  if (!isCheckable(logicalIndex))
  {
    QHeaderView::paintSection(painter, rect, logicalIndex);
    return;
  }
  // The section with room for the box, then the box.
  QStyleOptionHeader header;
  initStyleOption(&header);
  header.rect = rect;
  header.section = logicalIndex;
  header.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
  // The 6 is the 3 pixels on either side of the box; a 13 pixel indicator moves the label 19
  // pixels to the right.
  const int indicator = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 6;
  painter->save();
  style()->drawControl(QStyle::CE_HeaderSection, &header, painter, this);
  header.rect = rect.adjusted(indicator, 0, 0, 0);
  style()->drawControl(QStyle::CE_HeaderLabel, &header, painter, this);
  QStyleOptionButton box;
  box.initFrom(this);
  const int w = style()->pixelMetric(QStyle::PM_IndicatorWidth, &box, this);
  const int h = style()->pixelMetric(QStyle::PM_IndicatorHeight, &box, this);
  box.rect = QRect(rect.left() + 3, rect.top() + (rect.height() - h) / 2, w, h);
  const Qt::CheckState state = checkState(logicalIndex);
  box.state |= state == Qt::Checked            ? QStyle::State_On
               : state == Qt::PartiallyChecked ? QStyle::State_NoChange
                                               : QStyle::State_Off;
  style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, this);
  painter->restore();
}

QSize ctkCheckableHeaderView::sectionSizeFromContents(int logicalIndex) const
{
  QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
  if (isCheckable(logicalIndex))
  {
    // The same width as paintSection() takes from the label, so the text still fits beside the
    // box.
    size.rwidth() += style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 6;
  }
  return size;
}

void ctkCheckableHeaderView::mousePressEvent(QMouseEvent* e)
{
  Q_D(ctkCheckableHeaderView);
  const int section = logicalIndexAt(e->pos());
  // A press on the box is kept from QHeaderView, so it neither selects the section nor starts a
  // resize or a move.
  if (e->button() == Qt::LeftButton && section >= 0 && isCheckable(section) && checkBoxRect(section).contains(e->pos()))
  {
    d->Pressed = section;
    e->accept();
    return;
  }
  d->Pressed = -1;
  QHeaderView::mousePressEvent(e);
}

void ctkCheckableHeaderView::mouseReleaseEvent(QMouseEvent* e)
{
  Q_D(ctkCheckableHeaderView);
  const int section = logicalIndexAt(e->pos());
  if (d->Pressed >= 0)
  {
    // Releasing anywhere in the pressed section toggles it; over another section the press is
    // dropped. The event is consumed in both cases, as QHeaderView did not see the press.
    if (section == d->Pressed)
    {
      toggleCheckState(section);
    }
    d->Pressed = -1;
    e->accept();
    return;
  }
  QHeaderView::mouseReleaseEvent(e);
}
