/*
 * Puts a QTreeView in the combo box's popup and translates between the combo's flat current row
 * and an index at any depth. The position is held as a pair, the root model index for the parent
 * and the current index for the row, which setCurrentModelIndex() writes and currentModelIndex()
 * reads back. Mouse presses and releases on the tree pass through eventFilter(), which toggles a
 * branch or picks an item. showPopup() points the tree back at the whole model, and resizePopup()
 * then fits the popup to its rows.
 */
#include "ctkTreeComboBox.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyleOptionComboBox>
#include <QTreeView>

class ctkTreeComboBoxPrivate
{
  Q_DECLARE_PUBLIC(ctkTreeComboBox);

protected:
  ctkTreeComboBox* const q_ptr;

public:
  explicit ctkTreeComboBoxPrivate(ctkTreeComboBox& object)
    : q_ptr(&object)
  {
  }
  void init();
  void updateVisibleColumns();
  /// True when pos (viewport coordinates) is on the expand arrow of index.
  bool isOnBranchIndicator(const QModelIndex& index, const QPoint& pos) const;

  QTreeView* Tree = nullptr;
  int VisibleModelColumn = -1;
  // One-shot: the hidePopup() call that finds it set clears it and leaves the list open.
  bool SkipNextHide = false;
  bool ResetPopup = false;
};

void ctkTreeComboBoxPrivate::init()
{
  Q_Q(ctkTreeComboBox);
  Tree = new QTreeView(q);
  Tree->setObjectName(QStringLiteral("TreeView"));
  Tree->setHeaderHidden(true);
  Tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  Tree->setRootIsDecorated(true);
  Tree->setItemsExpandable(true);
  q->setView(Tree);
  // Mouse events over the rows are delivered to the viewport, not to the tree itself, so the
  // filter has to sit there.
  Tree->viewport()->installEventFilter(q);
  QObject::connect(Tree, &QTreeView::collapsed, q, &ctkTreeComboBox::resizePopup);
  QObject::connect(Tree, &QTreeView::expanded, q, &ctkTreeComboBox::resizePopup);
}

void ctkTreeComboBoxPrivate::updateVisibleColumns()
{
  Q_Q(ctkTreeComboBox);
  if (!q->model())
  {
    return;
  }
  const int columns = q->model()->columnCount();
  for (int c = 0; c < columns; ++c)
  {
    // With three columns, VisibleModelColumn 1 hides columns 0 and 2, while -1 unhides all three.
    Tree->setColumnHidden(c, VisibleModelColumn >= 0 && c != VisibleModelColumn);
  }
}

bool ctkTreeComboBoxPrivate::isOnBranchIndicator(const QModelIndex& index, const QPoint& pos) const
{
  // Children hang from column 0 by the usual convention of Qt models, so the test goes through
  // that sibling whichever column was hit.
  if (!index.isValid() || !index.model()->hasChildren(index.sibling(index.row(), 0)))
  {
    return false;
  }
  const QRect itemRect = Tree->visualRect(index);
  // The branch decoration lies left of the item's text, one indentation wide.
  QRect indicator(itemRect.left() - Tree->indentation(), itemRect.top(), Tree->indentation(), itemRect.height());
  // With the item at x = 40 and an indentation of 20, x from 20 to 39 counts as the arrow.
  return indicator.contains(pos);
}

//-----------------------------------------------------------------------------
ctkTreeComboBox::ctkTreeComboBox(QWidget* parent)
  : ctkComboBox(parent)
  , d_ptr(new ctkTreeComboBoxPrivate(*this))
{
  Q_D(ctkTreeComboBox);
  d->init();
}

ctkTreeComboBox::~ctkTreeComboBox() = default;

int ctkTreeComboBox::visibleModelColumn() const
{
  Q_D(const ctkTreeComboBox);
  return d->VisibleModelColumn;
}

void ctkTreeComboBox::setVisibleModelColumn(int index)
{
  Q_D(ctkTreeComboBox);
  d->VisibleModelColumn = index;
  if (index >= 0)
  {
    setModelColumn(index);
  }
  d->updateVisibleColumns();
}

QTreeView* ctkTreeComboBox::treeView() const
{
  Q_D(const ctkTreeComboBox);
  return d->Tree;
}

void ctkTreeComboBox::setCurrentModelIndex(const QModelIndex& index)
{
  if (!index.isValid())
  {
    setRootModelIndex(QModelIndex());
    setCurrentIndex(-1);
    return;
  }
  // The root must come first, because setCurrentIndex() counts rows under it. For row 2 below
  // top-level row 1, the root becomes that top-level item and the current index becomes 2.
  setRootModelIndex(index.parent());
  setCurrentIndex(index.row());
}

QModelIndex ctkTreeComboBox::currentModelIndex() const
{
  if (currentIndex() < 0 || !model())
  {
    return QModelIndex();
  }
  return model()->index(currentIndex(), modelColumn(), rootModelIndex());
}

bool ctkTreeComboBox::eventFilter(QObject* object, QEvent* event)
{
  Q_D(ctkTreeComboBox);
  if (object == d->Tree->viewport() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease))
  {
    QMouseEvent* mouseEvent = static_cast<QMouseEvent*>(event);
    const QModelIndex index = d->Tree->indexAt(mouseEvent->pos());
    if (d->isOnBranchIndicator(index, mouseEvent->pos()))
    {
      // Let the tree expand or collapse the branch; keep the list open.
      if (event->type() == QEvent::MouseButtonPress)
      {
        d->Tree->setExpanded(index.sibling(index.row(), 0), !d->Tree->isExpanded(index.sibling(index.row(), 0)));
      }
      d->SkipNextHide = true;
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && index.isValid() && (index.flags() & Qt::ItemIsSelectable) &&
        (index.flags() & Qt::ItemIsEnabled))
    {
      d->ResetPopup = true;
      setCurrentModelIndex(index.sibling(index.row(), modelColumn()));
      d->Tree->setCurrentIndex(index);
      hidePopup();
      return true;
    }
  }
  return ctkComboBox::eventFilter(object, event);
}

void ctkTreeComboBox::showPopup()
{
  Q_D(ctkTreeComboBox);
  // The model may have been set or replaced since the last call, so column hiding is applied
  // again.
  d->updateVisibleColumns();
  const QModelIndex current = currentModelIndex();
  ctkComboBox::showPopup();
  // The tree shows the whole model, whatever the current root.
  d->Tree->setRootIndex(QModelIndex());
  if (current.isValid())
  {
    d->Tree->setCurrentIndex(current);
    d->Tree->scrollTo(current);
  }
  // Has to follow the base class call, since resizePopup() returns early while the tree is hidden.
  resizePopup();
  emit popupShow();
}

void ctkTreeComboBox::hidePopup()
{
  Q_D(ctkTreeComboBox);
  if (d->SkipNextHide)
  {
    d->SkipNextHide = false;
    return;
  }
  ctkComboBox::hidePopup();
  emit popupHide();
}

void ctkTreeComboBox::resizePopup()
{
  Q_D(ctkTreeComboBox);
  if (!d->Tree->isVisible())
  {
    return;
  }
  QWidget* container = d->Tree->window();
  // Every row the tree shows (expanded branches included), from the top of
  // the model whatever row the list is scrolled to, each with its own
  // height (rows with icons are taller than text rows).
  int rows = 0;
  int rowsHeight = 0;
  const QAbstractItemModel* treeModel = d->Tree->model();
  QModelIndex index = treeModel ? treeModel->index(0, 0, d->Tree->rootIndex()) : QModelIndex();
  for (; index.isValid() && rows < maxVisibleItems(); index = d->Tree->indexBelow(index))
  {
    rowsHeight += qMax(d->Tree->sizeHintForIndex(index).height(), d->Tree->visualRect(index).height());
    ++rows;
  }
  // The frame is the height the container needs around the viewport. Three rows of 20 in a
  // container 110 high with a viewport of 100 give 60 + 10 = 70. An empty model has a row hint of
  // -1, so the height falls back to 1 plus the frame.
  const int frame = container->height() - d->Tree->viewport()->height();
  const int height = qMax(rowsHeight, qMax(d->Tree->sizeHintForRow(0), 1)) + qMax(frame, 0);
  container->resize(container->width(), height);
}

void ctkTreeComboBox::paintEvent(QPaintEvent* event)
{
  ctkComboBox::paintEvent(event);
}
