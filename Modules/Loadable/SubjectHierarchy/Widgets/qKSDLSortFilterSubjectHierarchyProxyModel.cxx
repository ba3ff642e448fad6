/*
 * Decides which rows of a subject hierarchy model a view shows and which of them can be selected.
 * The setters store a filter in the private class and call refilter(), which drops the stored
 * answers and invalidates the proxy; Qt then calls filterAcceptsRow(), which hands the row's item
 * to filterAcceptsItem(). The verdict there has three values: accepted, rejected, or kept only as
 * the ancestor of an accepted item, which flags() turns into a row that shows but cannot be
 * selected. flags() and subjectHierarchyItemFromIndex() share answers stored per source cell, so a
 * new filter setting must also go through refilter(), or old answers would survive it.
 */
#include "qKSDLSortFilterSubjectHierarchyProxyModel.h"

#include <QHash>

#include "qKSDLSubjectHierarchyModel.h"

#include <QDebug>
#include <QStandardItem>

#include <vtkKSDLNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>

#include <algorithm>
#include <vector>

namespace
{
// Only the presence of this attribute on a data node counts: a non-null value, whatever its text,
// rejects the item, even if it has accepted descendants.
const char* const ExcludeFromPotentialNodesListAttribute = "SubjectHierarchy.ExcludeFromPotentialNodesList";
// Items whose data node is of this class are treated like items without a data node when the
// empty-hierarchy setting is applied.
const char* const FolderDisplayNodeClass = "vtkKSDLFolderDisplayNode";
} // namespace

//-----------------------------------------------------------------------------
class qKSDLSortFilterSubjectHierarchyProxyModelPrivate
{
public:
  // One attribute condition, used for item attributes as well as node attributes. Brace lists in
  // this file fill the fields by position (name, value, include, class), so the field order must
  // not change without them.
  struct AttributeFilter
  {
    QString AttributeName;
    // Compared as text when matching; a value whose text is empty asks only that the attribute
    // exists.
    QVariant AttributeValue;
    // True: an item needs to match at least one such filter. False: a single match rejects the
    // item.
    bool Include = true;
    // Limits a node filter to data nodes of this class or a derived one; empty means no limit.
    // Item attribute filters leave it empty.
    QString ClassName;

    bool operator==(const AttributeFilter& other) const
    {
      // The include flag and class take part, so the same name and value can stand in a list once
      // as include and once as exclude.
      return this->AttributeName == other.AttributeName && this->AttributeValue == other.AttributeValue &&
             this->Include == other.Include && this->ClassName == other.ClassName;
    }
  };

  /// First index of a filter equal in all four fields, -1 when none.
  static int findAttributeFilter(const QList<AttributeFilter>& filters, const AttributeFilter& filter)
  {
    return filters.indexOf(filter);
  }
  int findItemAttributeFilter(const QString& name, const QVariant& value, bool include) const
  {
    // Item filters are stored with an empty class name, so the search must use an empty one too in
    // order to find them.
    return findAttributeFilter(this->ItemAttributeFilters, AttributeFilter{ name, value, include, QString() });
  }
  int findNodeAttributeFilter(const QString& name, const QVariant& value, bool include, const QString& className) const
  {
    return findAttributeFilter(this->NodeAttributeFilters, AttributeFilter{ name, value, include, className });
  }
  /// Indexes, ascending, of the filters with the include flag and name (any
  /// name when empty); class names are not looked at.
  static QList<int> findAttributeFilters(const QList<AttributeFilter>& filters, const QString& name, bool include)
  {
    QList<int> found;
    for (int i = 0; i < filters.size(); ++i)
    {
      // An empty name turns this into a search by include flag alone, so the removal by name with
      // an empty name takes out each filter with that flag.
      if (filters[i].Include == include && (name.isEmpty() || filters[i].AttributeName == name))
      {
        found << i;
      }
    }
    return found;
  }
  QList<int> findItemAttributeFilters(const QString& name, bool include) const
  {
    return findAttributeFilters(this->ItemAttributeFilters, name, include);
  }
  QList<int> findNodeAttributeFilters(const QString& name, bool include) const
  {
    return findAttributeFilters(this->NodeAttributeFilters, name, include);
  }
  static void removeFiltersByIncludeFlag(QList<AttributeFilter>& filters, bool include)
  {
    // Runs from the back so that a removal does not shift entries still to be visited. With flags
    // [true, true, false] and include true, index 1 goes, then index 0, leaving the last entry.
    for (int i = filters.size() - 1; i >= 0; --i)
    {
      if (filters[i].Include == include)
      {
        filters.removeAt(i);
      }
    }
  }
  static QStringList names(const QList<AttributeFilter>& filters, bool include)
  {
    QStringList result;
    for (const AttributeFilter& filter : filters)
    {
      if (filter.Include == include)
      {
        // Values and class names are left out, and a name added with two different values is
        // listed twice.
        result << filter.AttributeName;
      }
    }
    return result;
  }

  // Searched for anywhere in the item name, ignoring case; empty switches the test off.
  QString NameFilter;
  // Accepted level names, compared exactly; an empty list lets each level through.
  QStringList LevelFilter;
  // Classes of which the data node must match one, derived classes included. Items without a data
  // node are not tested against it.
  QStringList NodeTypes;
  // Classes whose nodes fail the filter even when NodeTypes lets them through. Such an item can
  // still show as the ancestor of an accepted one.
  QStringList HideChildNodeTypes;
  // INVALID_ITEM_ID switches this filter off. Otherwise an item not affiliated with this one is
  // rejected outright.
  vtkIdType HideItemsUnaffiliatedWithItemID = vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  // When false, folders and items without a data node show only if some descendant is accepted.
  bool ShowEmptyHierarchyItems = true;
  // Order matters to attributeNameFilter() and attributeValueFilter(), which read the first entry.
  QList<AttributeFilter> ItemAttributeFilters;
  QList<AttributeFilter> NodeAttributeFilters;

  /// What filterAcceptsItem(itemID, true) said of the items flags() was
  /// asked about. The view asks for the flags of every row it lays out,
  /// measures or draws, each time; the answer holds until a filter or the
  /// rows or data of either model change.
  mutable QHash<vtkIdType, int> FlagsFilterResults;

  /// A cell of the source model: its parent item (the index's internal
  /// pointer), row and column.
  struct SourceCell
  {
    // Serves only as part of the key: it is compared and hashed, never followed.
    const void* Parent;
    int Row;
    int Column;
    bool operator==(const SourceCell& other) const
    {
      return this->Parent == other.Parent && this->Row == other.Row && this->Column == other.Column;
    }
  };
  // QHash finds this through argument-dependent lookup on SourceCell.
  friend uint qHash(const SourceCell& cell, uint seed)
  {
    // Different cells may share a hash: row 0, column 16 and row 1, column 0 both mix to 16 under
    // the same parent. operator== then tells them apart, so this costs time but gives no wrong
    // answer.
    return ::qHash(cell.Parent, seed) ^ ::qHash((cell.Row << 4) ^ cell.Column, seed);
  }
  /// The flags flags() gave each source cell. Every layout of a view asks
  /// for the flags of each of its rows (and an expand-all for those of every
  /// expanded row twice more): the item's ID and the cell's flags are data
  /// of the source items, each found by a search of the item's data. The
  /// answers are forgotten with FlagsFilterResults, and also before any rows
  /// of either model are inserted, removed or moved (the cells are known by
  /// their position).
  /// The item's ID is kept too: the view asks for it (an expand-all, for
  /// every row it expands) right after it asked for the flags.
  struct CellAnswer
  {
    Qt::ItemFlags Flags;
    // INVALID_ITEM_ID is stored as well, for a cell that has no item ID, so that answer is not
    // looked up again either.
    vtkIdType ItemID;
  };
  // Mutable because the const flags() fills it while answering the view.
  mutable QHash<SourceCell, CellAnswer> CellFlags;

  static SourceCell cellOf(const QModelIndex& sourceIndex)
  {
    return SourceCell{ sourceIndex.internalPointer(), sourceIndex.row(), sourceIndex.column() };
  }
  /// The flags of the cell of a source index of \a proxy's source model,
  /// and the ID of its item.
  Qt::ItemFlags cellFlags(const qKSDLSortFilterSubjectHierarchyProxyModel& proxy, qKSDLSubjectHierarchyModel* model,
    const QModelIndex& sourceIndex, vtkIdType& itemID) const;
};

namespace
{
bool nodeIsAnyOf(vtkKSDLNode* node, const QStringList& classNames)
{
  // An empty list gives false. filterAcceptsItem() therefore guards NodeTypes with an isEmpty()
  // test, while HideChildNodeTypes needs none.
  for (const QString& className : classNames)
  {
    if (node->IsA(className.toUtf8().constData()))
    {
      return true;
    }
  }
  return false;
}

/// Whether the node has the filter's attribute with an empty filter value or an equal value.
bool nodeMatches(vtkKSDLNode* node, const qKSDLSortFilterSubjectHierarchyProxyModelPrivate::AttributeFilter& filter)
{
  const std::string name = filter.AttributeName.toUtf8().constData();
  const std::vector<std::string> attributeNames = node->GetAttributeNames();
  // Presence is settled through the list of names first, so a filter with an empty value does not
  // match a node that lacks the attribute.
  if (std::find(attributeNames.begin(), attributeNames.end(), name) == attributeNames.end())
  {
    return false;
  }
  const QString value = filter.AttributeValue.toString();
  const char* nodeValue = node->GetAttribute(name.c_str());
  // A null value is read as empty text, which cannot equal a filter value that is not empty.
  return value.isEmpty() || value == QString::fromUtf8(nodeValue ? nodeValue : "");
}

bool itemMatches(vtkKSDLSubjectHierarchyNode* shNode, vtkIdType itemID,
  const qKSDLSortFilterSubjectHierarchyProxyModelPrivate::AttributeFilter& filter)
{
  // The item counterpart of nodeMatches(): the attribute must exist, and its text must equal the
  // filter value unless that is empty. For a filter "Kind" = "A", an item with Kind "B" does not
  // match, but it would if the filter value were empty.
  const std::string name = filter.AttributeName.toUtf8().constData();
  if (!shNode->HasItemAttribute(itemID, name))
  {
    return false;
  }
  const QString value = filter.AttributeValue.toString();
  return value.isEmpty() || value == QString::fromStdString(shNode->GetItemAttribute(itemID, name));
}
} // namespace

//-----------------------------------------------------------------------------
qKSDLSortFilterSubjectHierarchyProxyModel::qKSDLSortFilterSubjectHierarchyProxyModel(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLSortFilterSubjectHierarchyProxyModelPrivate)
{
  this->setDynamicSortFilter(true);
  // Any change of rows or data, here or in the source model, may change
  // what the filters say of an item.
  auto forgetFilterResults = [this]() {
    // Both go together, because the selectable flag in each stored cell was worked out from a
    // stored filter result.
    this->d_ptr->FlagsFilterResults.clear();
    this->d_ptr->CellFlags.clear();
  };
  // Both the signal before a change and the one after it are needed: a flags() call between the
  // two would store answers under positions that are about to shift. With this object as context,
  // the connections end when the proxy is destroyed.
  auto watch = [this, forgetFilterResults](QAbstractItemModel* model) {
    connect(model, &QAbstractItemModel::dataChanged, this, forgetFilterResults);
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, forgetFilterResults);
    connect(model, &QAbstractItemModel::rowsInserted, this, forgetFilterResults);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, forgetFilterResults);
    connect(model, &QAbstractItemModel::rowsRemoved, this, forgetFilterResults);
    connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, forgetFilterResults);
    connect(model, &QAbstractItemModel::rowsMoved, this, forgetFilterResults);
    connect(model, &QAbstractItemModel::columnsAboutToBeInserted, this, forgetFilterResults);
    connect(model, &QAbstractItemModel::columnsInserted, this, forgetFilterResults);
    connect(model, &QAbstractItemModel::columnsAboutToBeRemoved, this, forgetFilterResults);
    connect(model, &QAbstractItemModel::columnsRemoved, this, forgetFilterResults);
    connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, forgetFilterResults);
    connect(model, &QAbstractItemModel::layoutChanged, this, forgetFilterResults);
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, forgetFilterResults);
    connect(model, &QAbstractItemModel::modelReset, this, forgetFilterResults);
  };
  // The proxy's own signals are watched too, since its rows can change without a change in the
  // source, as on a new sort or filter.
  watch(this);
  connect(this, &QAbstractProxyModel::sourceModelChanged, this, [this, watch, forgetFilterResults]() {
    // Stored cells are keyed by pointers into the previous source model and mean nothing in the
    // new one, so they are dropped before anything else.
    forgetFilterResults();
    if (this->sourceModel())
    {
      watch(this->sourceModel());
    }
  });
}

//-----------------------------------------------------------------------------
qKSDLSortFilterSubjectHierarchyProxyModel::~qKSDLSortFilterSubjectHierarchyProxyModel() = default;

//-----------------------------------------------------------------------------
void qKSDLSortFilterSubjectHierarchyProxyModel::refilter()
{
  Q_D(qKSDLSortFilterSubjectHierarchyProxyModel);
  // A new filter value is no change in either model, so the stored answers are dropped here by
  // hand. It must come before invalidate(), as views may ask for flags again while that runs.
  d->FlagsFilterResults.clear();
  d->CellFlags.clear();
  // One layout change for the whole tree: taking out and putting back rows
  // range by range would update every persistent index of the views (row
  // buttons, expanded rows, selection) once per range.
  this->invalidate();
}

//-----------------------------------------------------------------------------
vtkKSDLSubjectHierarchyNode* qKSDLSortFilterSubjectHierarchyProxyModel::subjectHierarchyNode() const
{
  // The cast gives null when no source is set or when it is a model of another type; callers must
  // expect a null result.
  qKSDLSubjectHierarchyModel* model = qobject_cast<qKSDLSubjectHierarchyModel*>(this->sourceModel());
  return model ? model->subjectHierarchyNode() : nullptr;
}

//-----------------------------------------------------------------------------
vtkKSDLScene* qKSDLSortFilterSubjectHierarchyProxyModel::ksdlScene() const
{
  qKSDLSubjectHierarchyModel* model = qobject_cast<qKSDLSubjectHierarchyModel*>(this->sourceModel());
  return model ? model->ksdlScene() : nullptr;
}

//-----------------------------------------------------------------------------
// Plain filters
//-----------------------------------------------------------------------------
QString qKSDLSortFilterSubjectHierarchyProxyModel::nameFilter() const
{
  Q_D(const qKSDLSortFilterSubjectHierarchyProxyModel);
  return d->NameFilter;
}

void qKSDLSortFilterSubjectHierarchyProxyModel::setNameFilter(QString filter)
{
  Q_D(qKSDLSortFilterSubjectHierarchyProxyModel);
  // Setting an equal value stops here, since refilter() makes the views lay out the whole tree
  // again. The other plain filters do the same.
  if (d->NameFilter == filter)
  {
    return;
  }
  d->NameFilter = filter;
  this->refilter();
}

vtkIdType qKSDLSortFilterSubjectHierarchyProxyModel::hideItemsUnaffiliatedWithItemID() const
{
  Q_D(const qKSDLSortFilterSubjectHierarchyProxyModel);
  return d->HideItemsUnaffiliatedWithItemID;
}

void qKSDLSortFilterSubjectHierarchyProxyModel::setHideItemsUnaffiliatedWithItemID(vtkIdType itemID)
{
  Q_D(qKSDLSortFilterSubjectHierarchyProxyModel);
  if (d->HideItemsUnaffiliatedWithItemID == itemID)
  {
    return;
  }
  d->HideItemsUnaffiliatedWithItemID = itemID;
  this->refilter();
}

bool qKSDLSortFilterSubjectHierarchyProxyModel::showEmptyHierarchyItems() const
{
  Q_D(const qKSDLSortFilterSubjectHierarchyProxyModel);
  return d->ShowEmptyHierarchyItems;
}

void qKSDLSortFilterSubjectHierarchyProxyModel::setShowEmptyHierarchyItems(bool show)
{
  Q_D(qKSDLSortFilterSubjectHierarchyProxyModel);
  if (d->ShowEmptyHierarchyItems == show)
  {
    return;
  }
  d->ShowEmptyHierarchyItems = show;
  this->refilter();
}

QStringList qKSDLSortFilterSubjectHierarchyProxyModel::levelFilter() const
{
  Q_D(const qKSDLSortFilterSubjectHierarchyProxyModel);
  return d->LevelFilter;
}

void qKSDLSortFilterSubjectHierarchyProxyModel::setLevelFilter(QStringList filter)
{
  Q_D(qKSDLSortFilterSubjectHierarchyProxyModel);
  // The comparison looks at order: {"A", "B"} after {"B", "A"} filters again although the accepted
  // rows are the same.
  if (d->LevelFilter == filter)
  {
    return;
  }
  d->LevelFilter = filter;
  this->refilter();
}

QStringList qKSDLSortFilterSubjectHierarchyProxyModel::nodeTypes() const
{
  Q_D(const qKSDLSortFilterSubjectHierarchyProxyModel);
  return d->NodeTypes;
}

void qKSDLSortFilterSubjectHierarchyProxyModel::setNodeTypes(const QStringList& types)
{
  Q_D(qKSDLSortFilterSubjectHierarchyProxyModel);
  // As with the levels, the same classes in another order count as a change.
  if (d->NodeTypes == types)
  {
    return;
  }
  d->NodeTypes = types;
  this->refilter();
}

QStringList qKSDLSortFilterSubjectHierarchyProxyModel::hideChildNodeTypes() const
{
  Q_D(const qKSDLSortFilterSubjectHierarchyProxyModel);
  return d->HideChildNodeTypes;
}

void qKSDLSortFilterSubjectHierarchyProxyModel::setHideChildNodeTypes(const QStringList& types)
{
  Q_D(qKSDLSortFilterSubjectHierarchyProxyModel);
  if (d->HideChildNodeTypes == types)
  {
    return;
  }
  d->HideChildNodeTypes = types;
  this->refilter();
}

//-----------------------------------------------------------------------------
// Attribute filters
//-----------------------------------------------------------------------------
QStringList qKSDLSortFilterSubjectHierarchyProxyModel::includeItemAttributeNamesFilter() const
{
  Q_D(const qKSDLSortFilterSubjectHierarchyProxyModel);
  // Only names come back, even where a filter also has a value; reading them does not touch the
  // filters.
  return d->names(d->ItemAttributeFilters, true);
}

QStringList qKSDLSortFilterSubjectHierarchyProxyModel::includeNodeAttributeNamesFilter() const
{
  Q_D(const qKSDLSortFilterSubjectHierarchyProxyModel);
  return d->names(d->NodeAttributeFilters, true);
}

QStringList qKSDLSortFilterSubjectHierarchyProxyModel::excludeItemAttributeNamesFilter() const
{
  Q_D(const qKSDLSortFilterSubjectHierarchyProxyModel);
  return d->names(d->ItemAttributeFilters, false);
}

QStringList qKSDLSortFilterSubjectHierarchyProxyModel::excludeNodeAttributeNamesFilter() const
{
  Q_D(const qKSDLSortFilterSubjectHierarchyProxyModel);
  return d->names(d->NodeAttributeFilters, false);
}

namespace
{
void setNamesFilter(QList<qKSDLSortFilterSubjectHierarchyProxyModelPrivate::AttributeFilter>& filters,
  const QStringList& names, bool include)
{
  // Entries with the other flag stay where they are, but those with this flag go even if they were
  // added with a value or class. Starting from [A include, B exclude], setting the include names
  // {"C", "C"} gives [B exclude, C include].
  qKSDLSortFilterSubjectHierarchyProxyModelPrivate::removeFiltersByIncludeFlag(filters, include);
  for (const QString& name : names)
  {
    qKSDLSortFilterSubjectHierarchyProxyModelPrivate::AttributeFilter filter{ name, QString(), include, QString() };
    // Skips a name that the caller's list holds more than once.
    if (!filters.contains(filter))
    {
      filters << filter;
    }
  }
}
} // namespace

void qKSDLSortFilterSubjectHierarchyProxyModel::setIncludeItemAttributeNamesFilter(QStringList filter)
{
  Q_D(qKSDLSortFilterSubjectHierarchyProxyModel);
  // Unlike the plain setters, the four name-list setters do not compare with the current list, so
  // each call filters again.
  setNamesFilter(d->ItemAttributeFilters, filter, true);
  this->refilter();
}

void qKSDLSortFilterSubjectHierarchyProxyModel::setIncludeNodeAttributeNamesFilter(QStringList filter)
{
  Q_D(qKSDLSortFilterSubjectHierarchyProxyModel);
  // The filters made here have no class name, so they apply to data nodes of each class.
  setNamesFilter(d->NodeAttributeFilters, filter, true);
  this->refilter();
}

void qKSDLSortFilterSubjectHierarchyProxyModel::setExcludeItemAttributeNamesFilter(QStringList filter)
{
  Q_D(qKSDLSortFilterSubjectHierarchyProxyModel);
  setNamesFilter(d->ItemAttributeFilters, filter, false);
  this->refilter();
}

void qKSDLSortFilterSubjectHierarchyProxyModel::setExcludeNodeAttributeNamesFilter(QStringList filter)
{
  Q_D(qKSDLSortFilterSubjectHierarchyProxyModel);
  setNamesFilter(d->NodeAttributeFilters, filter, false);
  this->refilter();
}

//-----------------------------------------------------------------------------
void qKSDLSortFilterSubjectHierarchyProxyModel::addItemAttributeFilter(QString attributeName, QVariant attributeValue,
  bool include)
{
  Q_D(qKSDLSortFilterSubjectHierarchyProxyModel);
  // Only an exact duplicate is ignored. Adding the same name with another value adds a second
  // filter, and for include filters matching either one is enough.
  if (d->findItemAttributeFilter(attributeName, attributeValue, include) >= 0)
  {
    return;
  }
  d->ItemAttributeFilters << qKSDLSortFilterSubjectHierarchyProxyModelPrivate::AttributeFilter{ attributeName,
    attributeValue, include, QString() };
  this->refilter();
}

//-----------------------------------------------------------------------------
void qKSDLSortFilterSubjectHierarchyProxyModel::removeItemAttributeFilter(QString attributeName,
  QVariant attributeValue, bool include)
{
  Q_D(qKSDLSortFilterSubjectHierarchyProxyModel);
  // The value and flag must be those given when the filter was added; on a miss the list and the
  // rows stay as they are.
  const int index = d->findItemAttributeFilter(attributeName, attributeValue, include);
  if (index < 0)
  {
    qWarning("%s: Failed to remove item attribute filter by exact match", Q_FUNC_INFO);
    return;
  }
  d->ItemAttributeFilters.removeAt(index);
  this->refilter();
}

//-----------------------------------------------------------------------------
void qKSDLSortFilterSubjectHierarchyProxyModel::removeItemAttributeFilter(QString attributeName, bool include)
{
  Q_D(qKSDLSortFilterSubjectHierarchyProxyModel);
  const QList<int> indexes = d->findItemAttributeFilters(attributeName, include);
  if (indexes.isEmpty())
  {
    qWarning("%s: Failed to remove item attribute filter by name and include flag", Q_FUNC_INFO);
    return;
  }
  // The indexes are ascending, so going from the back keeps the remaining ones right: for [0, 2],
  // entry 2 goes first and then entry 0. The other way round, removing entry 0 would move entry 2
  // to index 1.
  for (int i = indexes.size() - 1; i >= 0; --i)
  {
    d->ItemAttributeFilters.removeAt(indexes[i]);
  }
  this->refilter();
}

//-----------------------------------------------------------------------------
void qKSDLSortFilterSubjectHierarchyProxyModel::addNodeAttributeFilter(QString attributeName, QVariant attributeValue,
  bool include, QString className)
{
  Q_D(qKSDLSortFilterSubjectHierarchyProxyModel);
  // The class name is part of the identity: the same name and value for two classes makes two
  // filters, each removed by naming its own class.
  if (d->findNodeAttributeFilter(attributeName, attributeValue, include, className) >= 0)
  {
    return;
  }
  d->NodeAttributeFilters << qKSDLSortFilterSubjectHierarchyProxyModelPrivate::AttributeFilter{ attributeName,
    attributeValue, include, className };
  this->refilter();
}

//-----------------------------------------------------------------------------
void qKSDLSortFilterSubjectHierarchyProxyModel::removeNodeAttributeFilter(QString attributeName,
  QVariant attributeValue, bool include, QString className)
{
  Q_D(qKSDLSortFilterSubjectHierarchyProxyModel);
  // Without the class name used when adding, a filter limited to a class is not found here; the
  // overload that takes only a name and flag does find it.
  const int index = d->findNodeAttributeFilter(attributeName, attributeValue, include, className);
  if (index < 0)
  {
    qWarning("%s: Failed to remove node attribute filter by exact match", Q_FUNC_INFO);
    return;
  }
  d->NodeAttributeFilters.removeAt(index);
  this->refilter();
}

//-----------------------------------------------------------------------------
void qKSDLSortFilterSubjectHierarchyProxyModel::removeNodeAttributeFilter(QString attributeName, bool include)
{
  Q_D(qKSDLSortFilterSubjectHierarchyProxyModel);
  const QList<int> indexes = d->findNodeAttributeFilters(attributeName, include);
  if (indexes.isEmpty())
  {
    qWarning("%s: Failed to remove node attribute filter by name and include flag", Q_FUNC_INFO);
    return;
  }
  // From the back, for the same reason as with the item filters.
  for (int i = indexes.size() - 1; i >= 0; --i)
  {
    d->NodeAttributeFilters.removeAt(indexes[i]);
  }
  this->refilter();
}

//-----------------------------------------------------------------------------
QString qKSDLSortFilterSubjectHierarchyProxyModel::attributeNameFilter() const
{
  Q_D(const qKSDLSortFilterSubjectHierarchyProxyModel);
  // Looks at the first entry whatever its include flag, so the result is useful only while a
  // single filter is set.
  return d->ItemAttributeFilters.isEmpty() ? QString() : d->ItemAttributeFilters.first().AttributeName;
}

//-----------------------------------------------------------------------------
void qKSDLSortFilterSubjectHierarchyProxyModel::setAttributeNameFilter(QString attributeName)
{
  Q_D(qKSDLSortFilterSubjectHierarchyProxyModel);
  // Drops each item attribute filter, exclude ones and those added by addItemAttributeFilter()
  // included. With an empty name none is left; node attribute filters are not touched.
  d->ItemAttributeFilters.clear();
  if (!attributeName.isEmpty())
  {
    // Starts with an empty value, which matches on presence until setAttributeValueFilter()
    // narrows it.
    d->ItemAttributeFilters << qKSDLSortFilterSubjectHierarchyProxyModelPrivate::AttributeFilter{ attributeName,
      QString(), true, QString() };
  }
  this->refilter();
  qWarning("qKSDLSortFilterSubjectHierarchyProxyModel::setAttributeNameFilter is deprecated, use "
           "addItemAttributeFilter or removeItemAttributeFilter instead");
}

//-----------------------------------------------------------------------------
QString qKSDLSortFilterSubjectHierarchyProxyModel::attributeValueFilter() const
{
  Q_D(const qKSDLSortFilterSubjectHierarchyProxyModel);
  return d->ItemAttributeFilters.isEmpty() ? QString() : d->ItemAttributeFilters.first().AttributeValue.toString();
}

//-----------------------------------------------------------------------------
void qKSDLSortFilterSubjectHierarchyProxyModel::setAttributeValueFilter(QString attributeValue)
{
  Q_D(qKSDLSortFilterSubjectHierarchyProxyModel);
  // There must be exactly one item filter, or it would be unclear which one gets the value.
  // Calling setAttributeNameFilter() with a non-empty name first ensures this.
  if (d->ItemAttributeFilters.size() != 1)
  {
    qCritical("%s: Attribute value filter must be set after setting name filter using attributeNameFilter",
      Q_FUNC_INFO);
    return;
  }
  // Changes the entry in place, so its name and include flag are kept.
  d->ItemAttributeFilters.first().AttributeValue = attributeValue;
  this->refilter();
  qWarning("qKSDLSortFilterSubjectHierarchyProxyModel::setAttributeValueFilter is deprecated, use "
           "addItemAttributeFilter or removeItemAttributeFilter instead");
}

//-----------------------------------------------------------------------------
// Indexes
//-----------------------------------------------------------------------------
QModelIndex qKSDLSortFilterSubjectHierarchyProxyModel::subjectHierarchySceneIndex() const
{
  qKSDLSubjectHierarchyModel* model = qobject_cast<qKSDLSubjectHierarchyModel*>(this->sourceModel());
  // Also invalid when the proxy currently has no row for the source index.
  return model ? this->mapFromSource(model->subjectHierarchySceneIndex()) : QModelIndex();
}

//-----------------------------------------------------------------------------
vtkIdType qKSDLSortFilterSubjectHierarchyProxyModel::subjectHierarchyItemFromIndex(const QModelIndex& index) const
{
  Q_D(const qKSDLSortFilterSubjectHierarchyProxyModel);
  qKSDLSubjectHierarchyModel* model = qobject_cast<qKSDLSubjectHierarchyModel*>(this->sourceModel());
  if (!model)
  {
    return vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  }
  const QModelIndex sourceIndex = this->mapToSource(index);
  if (sourceIndex.isValid())
  {
    // A hit saves searching the source item's data for the ID. flags() is what fills the table.
    auto answered = d->CellFlags.constFind(qKSDLSortFilterSubjectHierarchyProxyModelPrivate::cellOf(sourceIndex));
    if (answered != d->CellFlags.constEnd())
    {
      return answered.value().ItemID;
    }
  }
  // The ID found here is not stored, because an entry must hold the cell's flags as well and these
  // have not been worked out.
  return model->subjectHierarchyItemFromIndex(sourceIndex);
}

//-----------------------------------------------------------------------------
QModelIndex qKSDLSortFilterSubjectHierarchyProxyModel::indexFromSubjectHierarchyItem(vtkIdType itemID, int column) const
{
  qKSDLSubjectHierarchyModel* model = qobject_cast<qKSDLSubjectHierarchyModel*>(this->sourceModel());
  // An item that is filtered out has no proxy index, so the result is invalid for it as well as
  // for an unknown source model.
  return model ? this->mapFromSource(model->indexFromSubjectHierarchyItem(itemID, column)) : QModelIndex();
}

//-----------------------------------------------------------------------------
QStandardItem* qKSDLSortFilterSubjectHierarchyProxyModel::sourceItem(const QModelIndex& sourceIndex) const
{
  qKSDLSubjectHierarchyModel* model = qobject_cast<qKSDLSubjectHierarchyModel*>(this->sourceModel());
  if (!model)
  {
    return nullptr;
  }
  // An invalid index stands for the top of the tree, as is usual in Qt models.
  return sourceIndex.isValid() ? model->itemFromIndex(sourceIndex) : model->invisibleRootItem();
}

//-----------------------------------------------------------------------------
int qKSDLSortFilterSubjectHierarchyProxyModel::acceptedItemCount(vtkIdType rootItemID) const
{
  vtkKSDLSubjectHierarchyNode* shNode = this->subjectHierarchyNode();
  if (!shNode)
  {
    return 0;
  }
  // With no root given, counting starts at the scene item. The root itself is not part of the
  // count.
  if (rootItemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    rootItemID = shNode->GetSceneItemID();
  }
  std::vector<vtkIdType> descendants;
  shNode->GetItemChildren(rootItemID, descendants, true);
  int count = 0;
  for (vtkIdType itemID : descendants)
  {
    // Items kept only as ancestors count too. If empty hierarchy items are hidden and a folder
    // holds one accepted data node, the result is 2, not 1.
    if (this->filterAcceptsItem(itemID, true) != Rejected)
    {
      ++count;
    }
  }
  return count;
}

//-----------------------------------------------------------------------------
// Acceptance
//-----------------------------------------------------------------------------
qKSDLSortFilterSubjectHierarchyProxyModel::FilterResult qKSDLSortFilterSubjectHierarchyProxyModel::filterAcceptsItem(
  vtkIdType itemID, bool acceptIfDescendantAccepted) const
{
  // Tests run in turn, and a failure is one of two kinds. A hard one returns Rejected at once. A
  // soft one goes through failed(): it rejects if acceptIfDescendantAccepted is false; otherwise
  // it is only noted, the later tests still run, and the descendants decide at the end. A new test
  // has to pick one of the two kinds.
  Q_D(const qKSDLSortFilterSubjectHierarchyProxyModel);
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return Accepted;
  }
  qKSDLSubjectHierarchyModel* model = qobject_cast<qKSDLSubjectHierarchyModel*>(this->sourceModel());
  vtkKSDLSubjectHierarchyNode* shNode = model ? model->subjectHierarchyNode() : nullptr;
  if (!shNode)
  {
    return Accepted;
  }
  // The scene item passes before the filters are looked at, so that the tree keeps its top.
  if (itemID == shNode->GetSceneItemID())
  {
    return Accepted;
  }
  // A hard failure, so an unaffiliated item is not kept for the sake of its descendants.
  if (d->HideItemsUnaffiliatedWithItemID != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID &&
      !model->isAffiliatedItem(itemID, d->HideItemsUnaffiliatedWithItemID))
  {
    return Rejected;
  }

  // Set when the item is shown only if one of its descendants is accepted.
  bool onlyWithAcceptedDescendant = false;
  // True tells the caller to reject now; false means the failure has been noted. Because of this
  // side effect it must come last in a condition, after the tests that establish the failure.
  auto failed = [&]() {
    if (!acceptIfDescendantAccepted)
    {
      return true;
    }
    onlyWithAcceptedDescendant = true;
    return false;
  };

  vtkKSDLNode* dataNode = shNode->GetItemDataNode(itemID);
  if (dataNode)
  {
    if (dataNode->GetHideFromEditors())
    {
      return Rejected;
    }
    if (dataNode->GetAttribute(ExcludeFromPotentialNodesListAttribute))
    {
      return Rejected;
    }
    // A node that fails NodeTypes is not tested against HideChildNodeTypes. If NodeTypes is empty
    // or matches, the second list is tested, so it can take a derived class back out of a base
    // class that NodeTypes allows.
    if (!d->NodeTypes.isEmpty() && !nodeIsAnyOf(dataNode, d->NodeTypes))
    {
      if (failed())
      {
        return Rejected;
      }
    }
    else if (nodeIsAnyOf(dataNode, d->HideChildNodeTypes))
    {
      if (failed())
      {
        return Rejected;
      }
    }
    // Exclude filters go first and are hard: one match rejects the item, whatever the include
    // filters would say.
    for (const auto& filter : d->NodeAttributeFilters)
    {
      if (filter.Include)
      {
        continue;
      }
      // A filter for another class says nothing about this node, so it cannot exclude it.
      if (!filter.ClassName.isEmpty() && !dataNode->IsA(filter.ClassName.toUtf8().constData()))
      {
        continue;
      }
      if (nodeMatches(dataNode, filter))
      {
        return Rejected;
      }
    }
    bool hasIncludeFilter = false;
    bool includeSatisfied = false;
    for (const auto& filter : d->NodeAttributeFilters)
    {
      if (!filter.Include)
      {
        continue;
      }
      // Set even if the filter's class does not fit the node: a node outside the class has not met
      // the filter and needs another include filter to pass.
      hasIncludeFilter = true;
      if ((filter.ClassName.isEmpty() || dataNode->IsA(filter.ClassName.toUtf8().constData())) &&
          nodeMatches(dataNode, filter))
      {
        // Include filters are alternatives. With filters A = "1" and B with an empty value, a node
        // that has only B = "5" passes on the second.
        includeSatisfied = true;
        break;
      }
    }
    // failed() is reached only if include filters exist and none matched; calling it earlier would
    // mark passing items as failed.
    if (hasIncludeFilter && !includeSatisfied && failed())
    {
      return Rejected;
    }
  }
  else
  {
    // Without a data node there are no node attributes to match, so the presence of an include
    // filter is already a soft failure, while exclude filters have nothing to reject.
    const bool hasIncludeFilter = std::any_of(d->NodeAttributeFilters.begin(), d->NodeAttributeFilters.end(),
      [](const auto& filter) { return filter.Include; });
    if (hasIncludeFilter && failed())
    {
      return Rejected;
    }
  }

  // The level text must equal a list entry, upper and lower case included.
  if (!d->LevelFilter.isEmpty() && !d->LevelFilter.contains(QString::fromStdString(shNode->GetItemLevel(itemID))))
  {
    if (failed())
    {
      return Rejected;
    }
  }

  const vtkIdType parentID = shNode->GetItemParent(itemID);
  // The parent is asked with false, so its own soft failures reject it even if it has accepted
  // descendants. With the name filter "seg", a child "seg1" in the virtual branch of "Heart" is
  // rejected because "Heart" does not match.
  if (parentID != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID && shNode->IsItemVirtualBranchParent(parentID) &&
      this->filterAcceptsItem(parentID, false) == Rejected)
  {
    return Rejected;
  }

  for (const auto& filter : d->ItemAttributeFilters)
  {
    // Applied to items with and without a data node; one match is a hard failure.
    if (!filter.Include && itemMatches(shNode, itemID, filter))
    {
      return Rejected;
    }
  }
  bool hasIncludeItemFilter = false;
  bool includeItemSatisfied = false;
  for (const auto& filter : d->ItemAttributeFilters)
  {
    if (!filter.Include)
    {
      continue;
    }
    hasIncludeItemFilter = true;
    // As with node attributes, one matching include filter is enough and ends the search.
    if (itemMatches(shNode, itemID, filter))
    {
      includeItemSatisfied = true;
      break;
    }
  }
  if (hasIncludeItemFilter && !includeItemSatisfied && failed())
  {
    return Rejected;
  }

  // With the filter "ct", "Chest CT" passes and "MR" is a soft failure.
  if (!d->NameFilter.isEmpty() &&
      !QString::fromStdString(shNode->GetItemName(itemID)).contains(d->NameFilter, Qt::CaseInsensitive))
  {
    if (failed())
    {
      return Rejected;
    }
  }

  // Folder-like items follow the empty-hierarchy setting whatever the filters said.
  if (!dataNode || dataNode->IsA(FolderDisplayNodeClass))
  {
    // Assigned, not combined, so it replaces soft failures noted above. If empty items are shown,
    // such an item is accepted even when its name did not match; if not, it needs an accepted
    // descendant even when it passed each test. Hard failures have already returned.
    onlyWithAcceptedDescendant = !d->ShowEmptyHierarchyItems;
  }
  // An item that passed by itself is accepted without a search below it, and this is the result
  // that leaves it selectable.
  if (!onlyWithAcceptedDescendant)
  {
    return Accepted;
  }
  std::vector<vtkIdType> descendants;
  shNode->GetItemChildren(itemID, descendants, true);
  for (vtkIdType descendant : descendants)
  {
    // Each descendant goes through the full set of tests, its own descendants included; the first
    // one not rejected settles the answer.
    if (this->filterAcceptsItem(descendant, true) != Rejected)
    {
      return AcceptedAsAncestor;
    }
  }
  // Also reached by an item with no descendants at all, such as an empty folder while empty items
  // are hidden.
  return Rejected;
}

//-----------------------------------------------------------------------------
bool qKSDLSortFilterSubjectHierarchyProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
  qKSDLSubjectHierarchyModel* model = qobject_cast<qKSDLSubjectHierarchyModel*>(this->sourceModel());
  if (!model)
  {
    return false;
  }
  QStandardItem* parentItem = sourceParent.isValid() ? model->itemFromIndex(sourceParent) : model->invisibleRootItem();
  if (!parentItem)
  {
    return false;
  }
  // Cells of a row may have no item, so the first one that exists stands for the row. If column 0
  // is empty and column 1 is filled, the item ID comes from column 1.
  for (int column = 0; column < parentItem->columnCount(); ++column)
  {
    if (QStandardItem* child = parentItem->child(sourceRow, column))
    {
      return this->filterAcceptsItem(model->subjectHierarchyItemFromItem(child), true) != Rejected;
    }
  }
  // A row without a single item has nothing to judge and is hidden.
  return false;
}

//-----------------------------------------------------------------------------
Qt::ItemFlags qKSDLSortFilterSubjectHierarchyProxyModel::flags(const QModelIndex& index) const
{
  qKSDLSubjectHierarchyModel* model = qobject_cast<qKSDLSubjectHierarchyModel*>(this->sourceModel());
  if (!model)
  {
    return Superclass::flags(index);
  }
  Q_D(const qKSDLSortFilterSubjectHierarchyProxyModel);
  const QModelIndex sourceIndex = this->mapToSource(index);
  const auto cell = qKSDLSortFilterSubjectHierarchyProxyModelPrivate::cellOf(sourceIndex);
  // An invalid index is not a cell and gets no entry; its flags are worked out on each call.
  if (sourceIndex.isValid())
  {
    auto answered = d->CellFlags.constFind(cell);
    if (answered != d->CellFlags.constEnd())
    {
      return answered.value().Flags;
    }
  }
  vtkIdType itemID = vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  // Fills itemID as well, so that one computation supplies both halves of the stored answer.
  const Qt::ItemFlags flags = d->cellFlags(*this, model, sourceIndex, itemID);
  if (sourceIndex.isValid())
  {
    d->CellFlags.insert(cell, { flags, itemID });
  }
  return flags;
}

//-----------------------------------------------------------------------------
Qt::ItemFlags qKSDLSortFilterSubjectHierarchyProxyModelPrivate::cellFlags(
  const qKSDLSortFilterSubjectHierarchyProxyModel& proxy, qKSDLSubjectHierarchyModel* model,
  const QModelIndex& sourceIndex, vtkIdType& itemID) const
{
  // Set before the first return, so the caller gets the ID on each path.
  itemID = model->subjectHierarchyItemFromIndex(sourceIndex);
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    // A cell without an item ID is not subject to the filters and gets fixed flags.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  }
  auto known = this->FlagsFilterResults.constFind(itemID);
  // The filter result is kept per item and the flags per cell, so an item with five cells in its
  // row goes through the filters once while its flags are read five times.
  if (known == this->FlagsFilterResults.constEnd())
  {
    known = this->FlagsFilterResults.insert(itemID, proxy.filterAcceptsItem(itemID, true));
  }
  const auto result = static_cast<qKSDLSortFilterSubjectHierarchyProxyModel::FilterResult>(known.value());
  // The cell's own item, found through its parent (itemFromIndex() would
  // fill an empty cell) rather than by a look-up of the item's ID.
  QStandardItem* parentItem =
    sourceIndex.parent().isValid() ? model->itemFromIndex(sourceIndex.parent()) : model->invisibleRootItem();
  QStandardItem* item = parentItem ? parentItem->child(sourceIndex.row(), sourceIndex.column()) : nullptr;
  // An empty cell gets no flags, so it can be neither selected nor edited.
  if (!item)
  {
    return Qt::NoItemFlags;
  }
  Qt::ItemFlags flags = item->flags();
  // Only an item accepted by itself is selectable. One kept as an ancestor loses that flag but
  // keeps its others, such as enabled, so it can still serve to reach its children.
  if (result == qKSDLSortFilterSubjectHierarchyProxyModel::Accepted)
  {
    flags |= Qt::ItemIsSelectable;
  }
  else
  {
    flags &= ~Qt::ItemIsSelectable;
  }
  return flags;
}
