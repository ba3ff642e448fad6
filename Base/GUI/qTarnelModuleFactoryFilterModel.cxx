/*
 * Decides which rows of a modules list are visible and in what order. A row must pass the state
 * flags, read from the item's check state, text colour and roles, and then the base proxy's single
 * text pattern. setShowModules() turns a list of names into that pattern, while lessThan() sorts
 * by the positions in the same list. A drop from another list is decoded into names, merged into
 * that list and passed back through setShowModules(), so filter, order and signal follow one path.
 */
#include "qTarnelModuleFactoryFilterModel.h"

#include <QBrush>
#include <QDataStream>
#include <QMap>
#include <QPair>
#include <QMimeData>
#include <QRegularExpression>
#include <QStandardItem>

// Filter state behind the proxy. With the defaults no flag hides a row, and the empty ShowModules
// list means no restriction by name.
class qTarnelModuleFactoryFilterModelPrivate
{
public:
  bool ShowToLoad = true;
  bool ShowToIgnore = true;
  bool ShowLoaded = true;
  bool ShowIgnored = true;
  bool ShowFailed = true;
  bool ShowBuiltIn = true;
  bool ShowTesting = true;
  bool ShowHidden = true;
  QStringList ShowModules;
  bool HideAllWhenShowModulesIsEmpty = false;
};

namespace
{
const char* ItemListFormat = "application/x-qstandarditemmodeldatalist";

/// Reads one item of Qt's item-list format and its children; false when the
/// data ends early or holds impossible counts (data from other programs).
bool decodeDataRecursive(QDataStream& stream, QStandardItem* item, int depth = 0)
{
  // Nesting depth comes from the dropped data, so it is capped to keep the recursion from
  // exhausting the stack.
  if (depth > 64)
  {
    return false;
  }
  item->read(stream);
  qint32 columns = 0;
  qint32 children = 0;
  stream >> columns >> children;
  // Children without columns would cause a division by zero below, and the cap on the count bounds
  // the loop.
  if (stream.status() != QDataStream::Ok || columns < 0 || children < 0 || (children > 0 && columns == 0) ||
      children > 1000000)
  {
    return false;
  }
  // Children arrive last first, numbered row by row. With 4 children in 2 columns the first one
  // read has position 3 and goes to row 1, column 1; the last has position 0 and goes to row 0,
  // column 0.
  int position = children - 1;
  while (children-- > 0)
  {
    QStandardItem* child = new QStandardItem;
    if (!decodeDataRecursive(stream, child, depth + 1))
    {
      // This child has no parent yet and must be freed here; those already set belong to the item
      // and go with it.
      delete child;
      return false;
    }
    item->setChild(position / columns, position % columns, child);
    --position;
  }
  return stream.status() == QDataStream::Ok;
}
} // namespace

//-----------------------------------------------------------------------------
qTarnelModuleFactoryFilterModel::qTarnelModuleFactoryFilterModel(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelModuleFactoryFilterModelPrivate)
{
  this->setFilterCaseSensitivity(Qt::CaseInsensitive);
  this->setDynamicSortFilter(true);
}

qTarnelModuleFactoryFilterModel::~qTarnelModuleFactoryFilterModel() = default;

// Defines a getter and setter pair for one flag. The setter filters the rows again at once, even
// when the value is unchanged.
#define TARNEL_FILTER_FLAG(getter, setter, member)        \
  bool qTarnelModuleFactoryFilterModel::getter() const    \
  {                                                       \
    Q_D(const qTarnelModuleFactoryFilterModel);           \
    return d->member;                                     \
  }                                                       \
  void qTarnelModuleFactoryFilterModel::setter(bool show) \
  {                                                       \
    Q_D(qTarnelModuleFactoryFilterModel);                 \
    d->member = show;                                     \
    this->invalidateFilter();                             \
  }

TARNEL_FILTER_FLAG(showToLoad, setShowToLoad, ShowToLoad)
TARNEL_FILTER_FLAG(showToIgnore, setShowToIgnore, ShowToIgnore)
TARNEL_FILTER_FLAG(showLoaded, setShowLoaded, ShowLoaded)
TARNEL_FILTER_FLAG(showIgnored, setShowIgnored, ShowIgnored)
TARNEL_FILTER_FLAG(showFailed, setShowFailed, ShowFailed)
TARNEL_FILTER_FLAG(showBuiltIn, setShowBuiltIn, ShowBuiltIn)
TARNEL_FILTER_FLAG(showTesting, setShowTesting, ShowTesting)
TARNEL_FILTER_FLAG(showHidden, setShowHidden, ShowHidden)
#undef TARNEL_FILTER_FLAG

QStringList qTarnelModuleFactoryFilterModel::showModules() const
{
  Q_D(const qTarnelModuleFactoryFilterModel);
  return d->ShowModules;
}

bool qTarnelModuleFactoryFilterModel::hideAllWhenShowModulesIsEmpty() const
{
  Q_D(const qTarnelModuleFactoryFilterModel);
  return d->HideAllWhenShowModulesIsEmpty;
}

void qTarnelModuleFactoryFilterModel::setHideAllWhenShowModulesIsEmpty(bool hide)
{
  Q_D(qTarnelModuleFactoryFilterModel);
  d->HideAllWhenShowModulesIsEmpty = hide;
}

void qTarnelModuleFactoryFilterModel::setShowModules(const QStringList& modules)
{
  Q_D(qTarnelModuleFactoryFilterModel);
  if (modules == d->ShowModules)
  {
    return;
  }
  d->ShowModules = modules;
  // The proxy has one filter role and one pattern, so a changed list replaces a text search set on
  // the same proxy.
  this->setFilterRole(ModuleNameRole);
  if (d->HideAllWhenShowModulesIsEmpty && modules.isEmpty())
  {
    // Hides each row whose module name does not contain this phrase.
    this->setFilterWildcard("hide all modules");
  }
  else if (modules.isEmpty())
  {
    this->setFilterRegularExpression(QString());
  }
  else
  {
    // Whole names: a name such as "C++" or "a.b" matches itself only.
    QStringList escaped;
    for (const QString& module : modules)
    {
      escaped << QRegularExpression::escape(module);
    }
    // The names "Data" and "C++" give ^(Data|C\+\+)$, which accepts "Data" but not "DataProbe".
    // Without the anchors any name containing "Data" would pass.
    this->setFilterRegularExpression(QRegularExpression(QString("^(%1)$").arg(escaped.join("|"))));
  }
  this->sort(0, Qt::AscendingOrder);
  emit this->showModulesChanged(d->ShowModules);
}

bool qTarnelModuleFactoryFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
  Q_D(const qTarnelModuleFactoryFilterModel);
  const QModelIndex index = this->sourceModel()->index(sourceRow, 0, sourceParent);
  // An item without a check state yields 0, which is Qt::Unchecked, so it counts as a module to
  // ignore.
  const int checkState = index.data(Qt::CheckStateRole).toInt();
  if (!d->ShowToLoad && checkState == Qt::Checked)
  {
    return false;
  }
  if (!d->ShowToIgnore && checkState == Qt::Unchecked)
  {
    return false;
  }
  // The load result is read from the text colour: no brush or a default one means loaded, plain
  // red means failed, and another colour, such as gray, means ignored. A change of colours in the
  // source model therefore changes what these flags hide.
  const QVariant foreground = index.data(Qt::ForegroundRole);
  const QBrush brush = foreground.value<QBrush>();
  const bool defaultBrush = !foreground.isValid() || brush == QBrush();
  const bool failed = !defaultBrush && brush == QBrush(Qt::red);
  if (!d->ShowLoaded && defaultBrush)
  {
    return false;
  }
  if (!d->ShowIgnored && !defaultBrush && !failed)
  {
    return false;
  }
  if (!d->ShowFailed && failed)
  {
    return false;
  }
  if (!d->ShowBuiltIn && index.data(IsBuiltInRole).toBool())
  {
    return false;
  }
  if (!d->ShowTesting && index.data(IsTestingRole).toBool())
  {
    return false;
  }
  if (!d->ShowHidden && index.data(IsHiddenRole).toBool())
  {
    return false;
  }
  // The text pattern is applied last and can only hide more rows, never bring back one rejected
  // above.
  return this->Superclass::filterAcceptsRow(sourceRow, sourceParent);
}

bool qTarnelModuleFactoryFilterModel::lessThan(const QModelIndex& leftIndex, const QModelIndex& rightIndex) const
{
  Q_D(const qTarnelModuleFactoryFilterModel);
  const int leftPosition = d->ShowModules.indexOf(leftIndex.data(ModuleNameRole).toString());
  const int rightPosition = d->ShowModules.indexOf(rightIndex.data(ModuleNameRole).toString());
  // With ShowModules holding "B", "A", module B (0) sorts before A (1). If either name is not in
  // the list, the base class compares the items.
  if (leftPosition >= 0 && rightPosition >= 0)
  {
    return leftPosition < rightPosition;
  }
  return this->Superclass::lessThan(leftIndex, rightIndex);
}

Qt::DropActions qTarnelModuleFactoryFilterModel::supportedDropActions() const
{
  // A move would make the dragging view remove its own rows after the drop; copying leaves the
  // other list intact.
  return Qt::CopyAction;
}

bool qTarnelModuleFactoryFilterModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
  const QModelIndex& parent)
{
  Q_D(qTarnelModuleFactoryFilterModel);
  if (!data || action != Qt::CopyAction)
  {
    return false;
  }
  if (!data->hasFormat(ItemListFormat))
  {
    // Calls the base model directly, since the proxy's own version would forward the drop to the
    // source model.
    return this->QAbstractItemModel::dropMimeData(data, action, row, column, parent);
  }
  QByteArray encoded = data->data(ItemListFormat);
  QDataStream stream(&encoded, QIODevice::ReadOnly);
  // Records by their source position: Qt's item models write the dragged
  // items last first.
  QMap<QPair<qint32, qint32>, QStandardItem*> records;
  bool valid = true;
  while (!stream.atEnd())
  {
    qint32 itemRow = 0;
    qint32 itemColumn = 0;
    stream >> itemRow >> itemColumn;
    QStandardItem* item = new QStandardItem;
    if (stream.status() != QDataStream::Ok || !decodeDataRecursive(stream, item))
    {
      delete item;
      valid = false;
      break;
    }
    // Two records may claim the same position; the earlier item is freed because insert() would
    // overwrite the only pointer to it.
    delete records.value(qMakePair(itemRow, itemColumn), nullptr);
    records.insert(qMakePair(itemRow, itemColumn), item);
  }
  // The map returns its values by row, then column: records read as rows 5, 2 come out as 2, 5.
  const QList<QStandardItem*> items = records.values();
  // One unreadable record rejects the whole drop, and ShowModules stays as it was.
  if (!valid)
  {
    qDeleteAll(items);
    return false;
  }
  QStringList modules = d->ShowModules;
  // A drop on a row starts at that row's position; a drop on no row starts at the front.
  int position = parent.isValid() ? qBound(0, parent.row(), modules.size()) : 0;
  for (QStandardItem* item : items)
  {
    const QString name = item->data(ModuleNameRole).toString();
    // Removing the name first moves a listed module instead of repeating it. The position is
    // clamped again because the removal can shorten the list. With A, B, C and A dropped on C, the
    // position is 2, the list shrinks to B, C, and A goes in at the end.
    modules.removeAll(name);
    modules.insert(qBound(0, position, modules.size()), name);
    ++position;
  }
  qDeleteAll(items);
  modules.removeDuplicates();
  this->setShowModules(modules);
  return true;
}
