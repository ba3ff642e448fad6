/*
 * Keeps check states consistent between a header section, its items and their descendants in an
 * item model. A change enters through the setters or through the model's signals, is pushed down
 * to the children as far as PropagateDepth allows, then combined upward through the parents to the
 * header. The states live in the model; writes made here raise Updating, so the signals they cause
 * do not start another round. A section is a column for a horizontal header and a row for a
 * vertical one.
 */
#include "ctkCheckableModelHelper.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <QStandardItemModel>

class ctkCheckableModelHelperPrivate
{
  Q_DECLARE_PUBLIC(ctkCheckableModelHelper);

protected:
  ctkCheckableModelHelper* const q_ptr;

public:
  explicit ctkCheckableModelHelperPrivate(ctkCheckableModelHelper& object)
    : q_ptr(&object)
  {
  }

  /// The item of a header section at the first level (row/column 'section'
  /// under the root index).
  QModelIndex sectionIndex(int section, int i) const;
  int sectionItemCount() const;
  /// Children of index that carry its column (vertical: its row).
  QList<QModelIndex> children(const QModelIndex& index) const;
  Qt::CheckState combined(const QList<QModelIndex>& items, bool& any) const;
  void setIndexState(const QModelIndex& index, Qt::CheckState state);
  void propagateToChildren(const QModelIndex& index, Qt::CheckState state, int depth);
  void updateFromChildren(const QModelIndex& index);
  /// The header's state from the items of its section, read outward from
  /// the item at \a near (the one that changed) and only until the state is
  /// known: an item checked next to an unchecked one makes it partial, so a
  /// change in a long list mostly reads a few items, not all.
  void updateHeader(int section, int near = 0);
  int sectionOf(const QModelIndex& index) const;
  void forceCheckability(const QModelIndex& parent, int start, int end);

  Qt::Orientation Orientation;
  QPointer<QAbstractItemModel> Model;
  // Persistent, so it follows its item when rows are inserted or removed before it; invalid means
  // the top level.
  QPersistentModelIndex RootIndex;
  // Levels of descendants a state is passed to: 0 turns off propagation down, up and to the
  // header, a negative value means no limit.
  int PropagateDepth = 1;
  bool ForceCheckability = false;
  Qt::CheckState DefaultCheckState = Qt::Unchecked;
  // Above 0 while this class writes to the model; a count, so that a nested write does not end the
  // outer one's protection.
  int Updating = 0;
};

QModelIndex ctkCheckableModelHelperPrivate::sectionIndex(int section, int i) const
{
  return Orientation == Qt::Horizontal ? Model->index(i, section, RootIndex) : Model->index(section, i, RootIndex);
}

int ctkCheckableModelHelperPrivate::sectionItemCount() const
{
  return Orientation == Qt::Horizontal ? Model->rowCount(RootIndex) : Model->columnCount(RootIndex);
}

int ctkCheckableModelHelperPrivate::sectionOf(const QModelIndex& index) const
{
  return Orientation == Qt::Horizontal ? index.column() : index.row();
}

// Follows index's own column, so a child in another column does not affect the state.
QList<QModelIndex> ctkCheckableModelHelperPrivate::children(const QModelIndex& index) const
{
  QList<QModelIndex> result;
  const int rows = Model->rowCount(index);
  for (int r = 0; r < rows; ++r)
  {
    const QModelIndex child = Model->index(r, index.column(), index);
    if (child.isValid())
    {
      result << child;
    }
  }
  return result;
}

// Items without a state are passed over. With none left, any is false and the returned Unchecked
// means nothing, so any has to be tested first. Checked together with Unchecked, or one partial
// item, gives PartiallyChecked at once.
Qt::CheckState ctkCheckableModelHelperPrivate::combined(const QList<QModelIndex>& items, bool& any) const
{
  bool checked = false;
  bool unchecked = false;
  any = false;
  for (const QModelIndex& item : items)
  {
    const QVariant v = item.data(Qt::CheckStateRole);
    if (!v.isValid())
    {
      continue;
    }
    any = true;
    switch (static_cast<Qt::CheckState>(v.toInt()))
    {
      case Qt::Checked: checked = true; break;
      case Qt::Unchecked: unchecked = true; break;
      default: return Qt::PartiallyChecked;
    }
    if (checked && unchecked)
    {
      return Qt::PartiallyChecked;
    }
  }
  return checked ? Qt::Checked : Qt::Unchecked;
}

void ctkCheckableModelHelperPrivate::setIndexState(const QModelIndex& index, Qt::CheckState state)
{
  if (index.data(Qt::CheckStateRole) == QVariant(static_cast<int>(state)))
  {
    return;
  }
  // setData() normally emits dataChanged before it returns, and onDataChanged() must ignore it:
  // the caller does the propagating itself.
  ++Updating;
  Model->setData(index, static_cast<int>(state), Qt::CheckStateRole);
  --Updating;
}

void ctkCheckableModelHelperPrivate::propagateToChildren(const QModelIndex& index, Qt::CheckState state, int depth)
{
  // A partial state describes a mix and cannot be given to the children, which keep theirs.
  if (depth == 0 || state == Qt::PartiallyChecked)
  {
    return;
  }
  for (const QModelIndex& child : children(index))
  {
    if (child.data(Qt::CheckStateRole).isValid() || ForceCheckability)
    {
      setIndexState(child, state);
    }
    // Goes on below a child that has no state itself. Depth 2 reaches children and grandchildren
    // and stops when it gets to 0; a negative depth is passed on unchanged and ends at the leaves.
    propagateToChildren(child, state, depth < 0 ? depth : depth - 1);
  }
}

void ctkCheckableModelHelperPrivate::updateFromChildren(const QModelIndex& index)
{
  if (PropagateDepth == 0)
  {
    return;
  }
  // Works from the nearest parent outward, since each level reads the states just written one
  // level below. The root item is not written, as the header takes its place.
  for (QModelIndex parent = index.parent(); parent.isValid() && parent != RootIndex; parent = parent.parent())
  {
    bool any = false;
    const Qt::CheckState state = combined(children(parent), any);
    if (!any)
    {
      break;
    }
    setIndexState(parent, state);
  }
  // For an item directly under the root its own position is the place to start reading; for a
  // deeper one the search starts at 0.
  updateHeader(sectionOf(index),
    index.parent() == RootIndex ? (Orientation == Qt::Horizontal ? index.row() : index.column()) : 0);
}

void ctkCheckableModelHelperPrivate::updateHeader(int section, int near)
{
  if (PropagateDepth == 0 || !Model)
  {
    return;
  }
  const QVariant headerState = Model->headerData(section, Orientation, Qt::CheckStateRole);
  if (!headerState.isValid())
  {
    return;
  }
  const int count = sectionItemCount();
  near = qBound(0, near, qMax(0, count - 1));
  bool any = false;
  bool checked = false;
  bool unchecked = false;
  bool partial = false;
  // near, near + 1, near - 1, near + 2...: every item once.
  for (int step = 0; step < 2 * count && !partial && !(checked && unchecked); ++step)
  {
    // Steps 0 to 4 add 0, 1, -1, 2, -2. Starting at the last of 5 items, the even steps read 4, 3,
    // 2, 1, 0 and the odd ones fall outside; 2 * count steps are therefore enough from any start.
    const int i = near + ((step % 2) ? (step + 1) / 2 : -step / 2);
    if (i < 0 || i >= count)
    {
      continue;
    }
    const QVariant value = sectionIndex(section, i).data(Qt::CheckStateRole);
    if (!value.isValid())
    {
      continue;
    }
    any = true;
    switch (static_cast<Qt::CheckState>(value.toInt()))
    {
      case Qt::Checked: checked = true; break;
      case Qt::Unchecked: unchecked = true; break;
      default: partial = true; break;
    }
  }
  const Qt::CheckState state =
    (partial || (checked && unchecked)) ? Qt::PartiallyChecked : (checked ? Qt::Checked : Qt::Unchecked);
  // With no state among its items the header keeps its own.
  if (!any || headerState.toInt() == static_cast<int>(state))
  {
    return;
  }
  // Otherwise onHeaderDataChanged() would send a full state straight back down to the items.
  ++Updating;
  Model->setHeaderData(section, Orientation, static_cast<int>(state), Qt::CheckStateRole);
  --Updating;
}

// Walks the given rows and everything below them, writing a state to items that lack one. A state
// already there is kept, so running it again over the same rows resets nothing.
void ctkCheckableModelHelperPrivate::forceCheckability(const QModelIndex& parent, int start, int end)
{
  if (!ForceCheckability || !Model)
  {
    return;
  }
  QStandardItemModel* standardModel = qobject_cast<QStandardItemModel*>(Model.data());
  const int columns = Model->columnCount(parent);
  for (int r = start; r <= end; ++r)
  {
    for (int c = 0; c < columns; ++c)
    {
      const QModelIndex index = Model->index(r, c, parent);
      if (standardModel)
      {
        // Standard items also need their checkable flag, or the user could not tick them in a
        // view; for other models the flags are up to the model.
        if (QStandardItem* item = standardModel->itemFromIndex(index))
        {
          item->setCheckable(true);
        }
      }
      if (!index.data(Qt::CheckStateRole).isValid())
      {
        setIndexState(index, DefaultCheckState);
      }
      if (Model->hasChildren(index))
      {
        forceCheckability(index, 0, Model->rowCount(index) - 1);
      }
    }
  }
}

//-----------------------------------------------------------------------------
ctkCheckableModelHelper::ctkCheckableModelHelper(Qt::Orientation orientation, QObject* parent)
  : QObject(parent)
  , d_ptr(new ctkCheckableModelHelperPrivate(*this))
{
  Q_D(ctkCheckableModelHelper);
  d->Orientation = orientation;
}

ctkCheckableModelHelper::~ctkCheckableModelHelper() = default;

Qt::Orientation ctkCheckableModelHelper::orientation() const
{
  Q_D(const ctkCheckableModelHelper);
  return d->Orientation;
}

QAbstractItemModel* ctkCheckableModelHelper::model() const
{
  Q_D(const ctkCheckableModelHelper);
  return d->Model;
}

void ctkCheckableModelHelper::setModel(QAbstractItemModel* newModel)
{
  Q_D(ctkCheckableModelHelper);
  if (d->Model == newModel)
  {
    return;
  }
  if (d->Model)
  {
    disconnect(d->Model, nullptr, this, nullptr);
  }
  d->Model = newModel;
  // An index belongs to one model, so the old root is meaningless in the new one; callers set
  // theirs after this.
  d->RootIndex = QModelIndex();
  if (!newModel)
  {
    return;
  }
  connect(newModel, &QAbstractItemModel::headerDataChanged, this, &ctkCheckableModelHelper::onHeaderDataChanged);
  connect(newModel, &QAbstractItemModel::dataChanged, this,
    [this](const QModelIndex& a, const QModelIndex& b) { onDataChanged(a, b); });
  connect(newModel, &QAbstractItemModel::columnsInserted, this, &ctkCheckableModelHelper::onColumnsInserted);
  connect(newModel, &QAbstractItemModel::rowsInserted, this, &ctkCheckableModelHelper::onRowsInserted);
  d->forceCheckability(QModelIndex(), 0, newModel->rowCount() - 1);
}

QModelIndex ctkCheckableModelHelper::rootIndex() const
{
  Q_D(const ctkCheckableModelHelper);
  return d->RootIndex;
}

void ctkCheckableModelHelper::setRootIndex(const QModelIndex& index)
{
  Q_D(ctkCheckableModelHelper);
  d->RootIndex = index;
}

int ctkCheckableModelHelper::propagateDepth() const
{
  Q_D(const ctkCheckableModelHelper);
  return d->PropagateDepth;
}

void ctkCheckableModelHelper::setPropagateDepth(int depth)
{
  Q_D(ctkCheckableModelHelper);
  d->PropagateDepth = depth;
}

bool ctkCheckableModelHelper::forceCheckability() const
{
  Q_D(const ctkCheckableModelHelper);
  return d->ForceCheckability;
}

void ctkCheckableModelHelper::setForceCheckability(bool force)
{
  Q_D(ctkCheckableModelHelper);
  // Switching it on fills in the states of the present model; switching it off leaves those
  // already written.
  d->ForceCheckability = force;
  if (force && d->Model)
  {
    d->forceCheckability(QModelIndex(), 0, d->Model->rowCount() - 1);
  }
}

Qt::CheckState ctkCheckableModelHelper::defaultCheckState() const
{
  Q_D(const ctkCheckableModelHelper);
  return d->DefaultCheckState;
}

void ctkCheckableModelHelper::setDefaultCheckState(Qt::CheckState state)
{
  Q_D(ctkCheckableModelHelper);
  d->DefaultCheckState = state;
}

bool ctkCheckableModelHelper::isHeaderCheckable(int section) const
{
  Q_D(const ctkCheckableModelHelper);
  return d->Model && d->Model->headerData(section, d->Orientation, Qt::CheckStateRole).isValid();
}

bool ctkCheckableModelHelper::isCheckable(const QModelIndex& index) const
{
  return index.isValid() && index.data(Qt::CheckStateRole).isValid();
}

// On false, state is left untouched, so callers preset it or test the result first; checkState()
// works the same way.
bool ctkCheckableModelHelper::headerCheckState(int section, Qt::CheckState& state) const
{
  Q_D(const ctkCheckableModelHelper);
  if (!isHeaderCheckable(section))
  {
    return false;
  }
  state = static_cast<Qt::CheckState>(d->Model->headerData(section, d->Orientation, Qt::CheckStateRole).toInt());
  return true;
}

bool ctkCheckableModelHelper::checkState(const QModelIndex& index, Qt::CheckState& state) const
{
  const QVariant v = index.data(Qt::CheckStateRole);
  if (!v.isValid())
  {
    return false;
  }
  state = static_cast<Qt::CheckState>(v.toInt());
  return true;
}

void ctkCheckableModelHelper::setCheckState(const QModelIndex& index, Qt::CheckState state)
{
  Q_D(ctkCheckableModelHelper);
  if (!d->Model || !index.isValid())
  {
    return;
  }
  d->setIndexState(index, state);
  d->propagateToChildren(index, state, d->PropagateDepth);
  d->updateFromChildren(index);
}

void ctkCheckableModelHelper::toggleCheckState(const QModelIndex& index)
{
  Qt::CheckState state = Qt::Unchecked;
  if (!checkState(index, state) && !forceCheckability())
  {
    return;
  }
  // A partial state goes to Checked, not to Unchecked.
  setCheckState(index, state == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void ctkCheckableModelHelper::setHeaderCheckState(int section, Qt::CheckState state)
{
  Q_D(ctkCheckableModelHelper);
  if (!d->Model)
  {
    return;
  }
  // Guards against the header's own signal; the items are updated by the loop below rather than by
  // onHeaderDataChanged().
  ++d->Updating;
  d->Model->setHeaderData(section, d->Orientation, static_cast<int>(state), Qt::CheckStateRole);
  --d->Updating;
  if (d->PropagateDepth == 0 || state == Qt::PartiallyChecked)
  {
    return;
  }
  const int count = d->sectionItemCount();
  for (int i = 0; i < count; ++i)
  {
    const QModelIndex index = d->sectionIndex(section, i);
    if (index.data(Qt::CheckStateRole).isValid() || d->ForceCheckability)
    {
      d->setIndexState(index, state);
    }
    // The section's items are themselves the first level, so one level is used up: depth 1 stops
    // here, depth 3 reaches two more levels.
    d->propagateToChildren(index, state, d->PropagateDepth < 0 ? -1 : d->PropagateDepth - 1);
  }
}

void ctkCheckableModelHelper::toggleHeaderCheckState(int section)
{
  Qt::CheckState state = Qt::Unchecked;
  if (!headerCheckState(section, state))
  {
    return;
  }
  setHeaderCheckState(section, state == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void ctkCheckableModelHelper::onHeaderDataChanged(Qt::Orientation orient, int first, int last)
{
  Q_D(ctkCheckableModelHelper);
  if (d->Updating || orient != d->Orientation)
  {
    return;
  }
  // A header state set on the model directly propagates like setHeaderCheckState.
  for (int section = first; section <= last; ++section)
  {
    Qt::CheckState state;
    // state is read after headerCheckState() returned true, so it is set by then. A partial header
    // has nothing to pass down.
    if (headerCheckState(section, state) && state != Qt::PartiallyChecked)
    {
      setHeaderCheckState(section, state);
    }
  }
}

void ctkCheckableModelHelper::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
  Q_D(ctkCheckableModelHelper);
  if (d->Updating || !topLeft.isValid())
  {
    return;
  }
  const QModelIndex parent = topLeft.parent();
  for (int r = topLeft.row(); r <= bottomRight.row(); ++r)
  {
    for (int c = topLeft.column(); c <= bottomRight.column(); ++c)
    {
      const QModelIndex index = d->Model->index(r, c, parent);
      Qt::CheckState state;
      if (checkState(index, state))
      {
        d->propagateToChildren(index, state, d->PropagateDepth);
        d->updateFromChildren(index);
      }
    }
  }
}

void ctkCheckableModelHelper::onColumnsInserted(const QModelIndex& parent, int, int)
{
  Q_D(ctkCheckableModelHelper);
  if (d->Model)
  {
    // New columns cut across the existing rows, so all rows under parent are walked; the old cells
    // keep their states.
    d->forceCheckability(parent, 0, d->Model->rowCount(parent) - 1);
  }
}

void ctkCheckableModelHelper::onRowsInserted(const QModelIndex& parent, int start, int end)
{
  Q_D(ctkCheckableModelHelper);
  // Comes first, so that the new rows have a state when the headers are combined from them.
  d->forceCheckability(parent, start, end);
  if (d->Model)
  {
    for (int section = 0; section < (d->Orientation == Qt::Horizontal ? d->Model->columnCount(parent) : 1); ++section)
    {
      d->updateHeader(section, (parent == d->RootIndex && d->Orientation == Qt::Horizontal) ? start : 0);
    }
  }
}
