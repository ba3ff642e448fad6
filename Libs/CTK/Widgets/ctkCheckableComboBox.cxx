/*
 * Shows a combo box whose rows can be ticked and whose closed face lists the ticked texts. A click
 * in the popup is caught by eventFilter(), which toggles the row through the helper; the helper
 * writes to the model, and the model's dataChanged signal brings the change back into Checked, the
 * cached list that painting and checkedIndexes() read. Insertions and ordinary data changes read
 * just the affected rows, while resets and layout changes rebuild the list.
 */
#include "ctkCheckableComboBox.h"

#include "ctkCheckableModelHelper.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QEvent>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>

class ctkCheckableComboBoxPrivate
{
  Q_DECLARE_PUBLIC(ctkCheckableComboBox);

protected:
  ctkCheckableComboBox* const q_ptr;

public:
  explicit ctkCheckableComboBoxPrivate(ctkCheckableComboBox& object)
    : q_ptr(&object)
  {
  }
  void init();
  QModelIndexList computeCheckedIndexes() const;
  void updateCheckedList();
  /// Rows \a first to \a last of the list (under the root index) may have
  /// changed their check state: only they are read. A list of many rows
  /// filled or ticked one row at a time stays linear.
  void updateCheckedRows(const QModelIndex& parent, int first, int last);
  /// Drops the rows that left the model.
  void dropInvalidChecked();
  void checkedListChanged();
  QList<QModelIndex> rowIndexes() const;
  /// The helper's root is the list's parent (the combo box's root index): a
  /// row's check state is not carried up to the item the list hangs from,
  /// which would read every row of the list for each row checked.
  void syncHelperRoot();

  ctkCheckableModelHelper* Helper = nullptr;
  // Kept in row order without duplicates, which the bisection in updateCheckedRows() depends on.
  // Persistent indexes follow their rows when others are inserted or removed above them.
  QList<QPersistentModelIndex> Checked;
  QModelIndex PressedIndex;
  bool MouseButtonPressed = false;
};

void ctkCheckableComboBoxPrivate::init()
{
  Q_Q(ctkCheckableComboBox);
  Helper = new ctkCheckableModelHelper(Qt::Horizontal, q);
  Helper->setForceCheckability(true);
  q->setCheckableModel(q->model());
  q->view()->installEventFilter(q);
  q->view()->viewport()->installEventFilter(q);
}

// QComboBox::setRootModelIndex() is not virtual, so the root can change without the helper hearing
// of it; this therefore runs before the combo box has the helper write a state.
void ctkCheckableComboBoxPrivate::syncHelperRoot()
{
  Q_Q(ctkCheckableComboBox);
  if (Helper->rootIndex() != q->rootModelIndex())
  {
    Helper->setRootIndex(q->rootModelIndex());
  }
}

QList<QModelIndex> ctkCheckableComboBoxPrivate::rowIndexes() const
{
  Q_Q(const ctkCheckableComboBox);
  QList<QModelIndex> result;
  QAbstractItemModel* model = q->model();
  if (!model)
  {
    return result;
  }
  const int rows = model->rowCount(q->rootModelIndex());
  for (int r = 0; r < rows; ++r)
  {
    result << model->index(r, q->modelColumn(), q->rootModelIndex());
  }
  return result;
}

QModelIndexList ctkCheckableComboBoxPrivate::computeCheckedIndexes() const
{
  QModelIndexList result;
  for (const QModelIndex& index : rowIndexes())
  {
    // A partially checked row does not count, and a row without a state reads as 0, which is
    // Unchecked.
    if (index.data(Qt::CheckStateRole).toInt() == Qt::Checked)
    {
      result << index;
    }
  }
  return result;
}

void ctkCheckableComboBoxPrivate::checkedListChanged()
{
  Q_Q(ctkCheckableComboBox);
  q->update();
  emit q->checkedIndexesChanged();
}

// Brings Checked up to date for a range of rows and emits the signal at most once for the range.
// Rows under another parent are not in the list and are ignored.
void ctkCheckableComboBoxPrivate::updateCheckedRows(const QModelIndex& parent, int first, int last)
{
  Q_Q(ctkCheckableComboBox);
  QAbstractItemModel* model = q->model();
  if (!model || parent != q->rootModelIndex())
  {
    return;
  }
  bool changed = false;
  for (int row = first; row <= last; ++row)
  {
    const QModelIndex index = model->index(row, q->modelColumn(), parent);
    if (!index.isValid())
    {
      continue;
    }
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // Checked holds the checked rows in row order: the row's place is found
    // by bisection, so ticking every row of a long list one by one stays
    // near linear.
    const auto place = std::lower_bound(Checked.cbegin(), Checked.cend(), row,
      [](const QPersistentModelIndex& index, int r) { return index.row() < r; });
    const int position = static_cast<int>(place - Checked.cbegin());
    // The bisection gives the first entry at or after the row, so it must still be compared. With
    // rows 1, 4 and 7 checked, row 5 lands on position 2, the entry for 7: it is not listed, and
    // if checked it is inserted there, giving 1, 4, 5, 7.
    const bool listed = place != Checked.cend() && place->row() == row && place->parent() == parent;
    if (checked && !listed)
    {
      Checked.insert(position, QPersistentModelIndex(index));
      changed = true;
    }
    else if (!checked && listed)
    {
      Checked.removeAt(position);
      changed = true;
    }
  }
  if (changed)
  {
    this->checkedListChanged();
  }
}

void ctkCheckableComboBoxPrivate::dropInvalidChecked()
{
  const int before = Checked.size();
  // Walks backward so that a removal does not shift the entries still to be visited.
  for (int i = Checked.size() - 1; i >= 0; --i)
  {
    if (!Checked[i].isValid())
    {
      Checked.removeAt(i);
    }
  }
  if (Checked.size() != before)
  {
    this->checkedListChanged();
  }
}

void ctkCheckableComboBoxPrivate::updateCheckedList()
{
  Q_Q(ctkCheckableComboBox);
  const QModelIndexList now = computeCheckedIndexes();
  QList<QPersistentModelIndex> persistent;
  for (const QModelIndex& index : now)
  {
    persistent << QPersistentModelIndex(index);
  }
  // Equal lists mean nothing changed for the listeners, so no signal is sent. A sort may reorder
  // the checked rows; the list then differs and is replaced in the new row order.
  if (persistent == Checked)
  {
    return;
  }
  Checked = persistent;
  this->checkedListChanged();
}

//-----------------------------------------------------------------------------
ctkCheckableComboBox::ctkCheckableComboBox(QWidget* parent)
  : QComboBox(parent)
  , d_ptr(new ctkCheckableComboBoxPrivate(*this))
{
  Q_D(ctkCheckableComboBox);
  d->init();
}

ctkCheckableComboBox::~ctkCheckableComboBox() = default;

void ctkCheckableComboBox::setCheckableModel(QAbstractItemModel* newModel)
{
  Q_D(ctkCheckableComboBox);
  if (model())
  {
    disconnect(model(), nullptr, this, nullptr);
  }
  if (newModel != model())
  {
    setModel(newModel);
  }
  // Comes before the connections below: slots run in the order they were connected, so on an
  // insertion the helper makes the new rows checkable first and updateCheckedRows() then reads
  // their state.
  d->Helper->setModel(newModel);
  // The helper drops its root index when it gets another model, so it is set again.
  d->syncHelperRoot();
  if (newModel)
  {
    connect(newModel, &QAbstractItemModel::dataChanged, this,
      [this](const QModelIndex& a, const QModelIndex& b, const QVector<int>& roles) {
        if (roles.isEmpty() || roles.contains(Qt::CheckStateRole))
        {
          onDataChanged(a, b);
        }
      });
    // Rows come and go one by one while a list is filled: only they are read.
    connect(newModel, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
      Q_D(ctkCheckableComboBox);
      d->updateCheckedRows(parent, first, last);
    });
    connect(newModel, &QAbstractItemModel::rowsRemoved, this, [this]() {
      Q_D(ctkCheckableComboBox);
      d->dropInvalidChecked();
    });
    connect(newModel, &QAbstractItemModel::modelReset, this, &ctkCheckableComboBox::onRowsChanged);
    connect(newModel, &QAbstractItemModel::layoutChanged, this, &ctkCheckableComboBox::onRowsChanged);
  }
  d->Checked.clear();
  d->updateCheckedList();
}

QAbstractItemModel* ctkCheckableComboBox::checkableModel() const
{
  return model();
}

QModelIndexList ctkCheckableComboBox::checkedIndexes() const
{
  Q_D(const ctkCheckableComboBox);
  QModelIndexList result;
  for (const QPersistentModelIndex& index : d->Checked)
  {
    if (index.isValid())
    {
      result << index;
    }
  }
  return result;
}

// An empty list counts as all checked, and noneChecked() is true for it as well.
bool ctkCheckableComboBox::allChecked() const
{
  Q_D(const ctkCheckableComboBox);
  for (const QModelIndex& index : d->rowIndexes())
  {
    if (index.data(Qt::CheckStateRole).toInt() != Qt::Checked)
    {
      return false;
    }
  }
  return true;
}

bool ctkCheckableComboBox::noneChecked() const
{
  Q_D(const ctkCheckableComboBox);
  return d->Checked.isEmpty();
}

void ctkCheckableComboBox::setCheckState(const QModelIndex& index, Qt::CheckState check)
{
  Q_D(ctkCheckableComboBox);
  d->syncHelperRoot();
  d->Helper->setCheckState(index, check);
}

Qt::CheckState ctkCheckableComboBox::checkState(const QModelIndex& index) const
{
  Q_D(const ctkCheckableComboBox);
  Qt::CheckState state = Qt::Unchecked;
  d->Helper->checkState(index, state);
  return state;
}

ctkCheckableModelHelper* ctkCheckableComboBox::checkableModelHelper() const
{
  Q_D(const ctkCheckableComboBox);
  return d->Helper;
}

void ctkCheckableComboBox::onDataChanged(const QModelIndex& start, const QModelIndex& end)
{
  Q_D(ctkCheckableComboBox);
  // A usable range limits the work to its rows; anything else falls back to reading the whole
  // list.
  if (start.isValid() && end.isValid() && start.parent() == end.parent())
  {
    d->updateCheckedRows(start.parent(), start.row(), end.row());
    return;
  }
  d->updateCheckedList();
}

void ctkCheckableComboBox::onRowsChanged()
{
  Q_D(ctkCheckableComboBox);
  d->updateCheckedList();
}

bool ctkCheckableComboBox::eventFilter(QObject* o, QEvent* e)
{
  Q_D(ctkCheckableComboBox);
  if (o != view()->viewport())
  {
    return QComboBox::eventFilter(o, e);
  }
  switch (e->type())
  {
    case QEvent::MouseButtonPress:
    {
      QMouseEvent* m = static_cast<QMouseEvent*>(e);
      d->PressedIndex = view()->indexAt(m->pos());
      d->MouseButtonPressed = true;
      break;
    }
    case QEvent::MouseButtonRelease:
    {
      QMouseEvent* m = static_cast<QMouseEvent*>(e);
      const QModelIndex index = view()->indexAt(m->pos());
      // Read before it is reset, because it decides the return value at the end: a release without
      // a press is swallowed, one that follows a press on another row is passed on.
      const bool wasPressed = d->MouseButtonPressed;
      d->MouseButtonPressed = false;
      // The press and the release must hit the same enabled row. Returning true below keeps the
      // release from the combo box's own handling, which would select the row and close the list.
      if (wasPressed && index.isValid() && index == d->PressedIndex && (model()->flags(index) & Qt::ItemIsEnabled))
      {
        // Toggle and keep the list open.
        d->syncHelperRoot();
        d->Helper->toggleCheckState(index);
        return true;
      }
      // A release without a press here (e.g. the click that opened the list)
      // must not close the list either.
      return !wasPressed;
    }
    default: break;
  }
  return QComboBox::eventFilter(o, e);
}

void ctkCheckableComboBox::paintEvent(QPaintEvent*)
{
  Q_D(ctkCheckableComboBox);
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  QStringList texts;
  for (const QPersistentModelIndex& index : d->Checked)
  {
    texts << index.data(Qt::DisplayRole).toString();
  }
  // Checked is in row order, so the texts are too; with nothing checked the combo box shows an
  // empty text.
  option.currentText = texts.join(QStringLiteral(", "));
  // The style would otherwise draw the current item's icon beside the joined texts.
  option.currentIcon = QIcon();
  const QRect textRect = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, textRect.width());
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
