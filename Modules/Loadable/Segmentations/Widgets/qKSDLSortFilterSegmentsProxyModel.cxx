/*
 * Decides which segments of a segments model reach a view. The setters store the criteria in the
 * private object, make the base class re-run the filter and then emit filterModified. That re-run
 * calls filterAcceptsRow, which turns a source row into a segment ID and leaves the verdict to
 * filterAcceptsItem; flags asks the same question, so selectability follows the same rules.
 * Segment data is read from the segmentation node at the time of the test and not cached here. A
 * source that is not a segments model yields no rows, IDs or node.
 */
#include "qKSDLSortFilterSegmentsProxyModel.h"

#include "qKSDLSegmentsModel.h"

#include <vtkTarnelSegmentationsModuleLogic.h>

#include <vtkKSDLSegmentationNode.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>

#include <QStandardItem>

class qKSDLSortFilterSegmentsProxyModelPrivate
{
public:
  // Off by default: name, text and status criteria can be set beforehand but take effect only once
  // this is true. HideSegments applies regardless.
  bool FilterEnabled = false;
  QString NameFilter;
  QString TextFilter;
  // Indexed by status value. All false means no status restriction, not that every segment is
  // rejected.
  bool ShowStatus[vtkTarnelSegmentationsModuleLogic::LastStatus] = { false, false, false, false };
  QStringList HideSegments;
};

//----------------------------------------------------------------------------
qKSDLSortFilterSegmentsProxyModel::qKSDLSortFilterSegmentsProxyModel(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLSortFilterSegmentsProxyModelPrivate)
{
  // Lets the base class re-run the filter when source data changes, without a call to a setter
  // here.
  this->setDynamicSortFilter(true);
}

// Defined here because QScopedPointer needs the complete private class to delete it; the header
// only forward-declares it.
qKSDLSortFilterSegmentsProxyModel::~qKSDLSortFilterSegmentsProxyModel() = default;

qKSDLSegmentsModel* qKSDLSortFilterSegmentsProxyModel::sourceSegmentsModel() const
{
  return qobject_cast<qKSDLSegmentsModel*>(this->sourceModel());
}

vtkKSDLSegmentationNode* qKSDLSortFilterSegmentsProxyModel::segmentationNode() const
{
  qKSDLSegmentsModel* model = this->sourceSegmentsModel();
  return model ? model->segmentationNode() : nullptr;
}

bool qKSDLSortFilterSegmentsProxyModel::filterEnabled() const
{
  Q_D(const qKSDLSortFilterSegmentsProxyModel);
  return d->FilterEnabled;
}

QString qKSDLSortFilterSegmentsProxyModel::nameFilter() const
{
  Q_D(const qKSDLSortFilterSegmentsProxyModel);
  return d->NameFilter;
}

QString qKSDLSortFilterSegmentsProxyModel::textFilter() const
{
  Q_D(const qKSDLSortFilterSegmentsProxyModel);
  return d->TextFilter;
}

void qKSDLSortFilterSegmentsProxyModel::setFilterEnabled(bool filterEnabled)
{
  Q_D(qKSDLSortFilterSegmentsProxyModel);
  if (d->FilterEnabled == filterEnabled)
  {
    return;
  }
  d->FilterEnabled = filterEnabled;
  // Re-filtering comes before the signal, so slots connected directly to filterModified already
  // see the new rows. The other setters keep this order.
  this->invalidateFilter();
  emit filterModified();
}

void qKSDLSortFilterSegmentsProxyModel::setNameFilter(QString filter)
{
  Q_D(qKSDLSortFilterSegmentsProxyModel);
  if (d->NameFilter == filter)
  {
    return;
  }
  d->NameFilter = filter;
  this->invalidateFilter();
  emit filterModified();
}

void qKSDLSortFilterSegmentsProxyModel::setTextFilter(QString filter)
{
  Q_D(qKSDLSortFilterSegmentsProxyModel);
  if (d->TextFilter == filter)
  {
    return;
  }
  d->TextFilter = filter;
  this->invalidateFilter();
  emit filterModified();
}

bool qKSDLSortFilterSegmentsProxyModel::showStatus(int status) const
{
  Q_D(const qKSDLSortFilterSegmentsProxyModel);
  if (status < 0 || status >= vtkTarnelSegmentationsModuleLogic::LastStatus)
  {
    return false;
  }
  return d->ShowStatus[status];
}

void qKSDLSortFilterSegmentsProxyModel::setShowStatus(int status, bool shown)
{
  Q_D(qKSDLSortFilterSegmentsProxyModel);
  // The range test must come first: it keeps the array access that follows within bounds.
  // Out-of-range and unchanged values cause no re-filtering and no signal.
  if (status < 0 || status >= vtkTarnelSegmentationsModuleLogic::LastStatus || d->ShowStatus[status] == shown)
  {
    return;
  }
  d->ShowStatus[status] = shown;
  this->invalidateFilter();
  emit filterModified();
}

void qKSDLSortFilterSegmentsProxyModel::setHideSegments(const QStringList& segmentIDs)
{
  Q_D(qKSDLSortFilterSegmentsProxyModel);
  // Replaces the whole list rather than adding to it. There is no equality test, so each call
  // re-filters and emits.
  d->HideSegments = segmentIDs;
  this->invalidateFilter();
  emit filterModified();
}

QStringList qKSDLSortFilterSegmentsProxyModel::hideSegments() const
{
  Q_D(const qKSDLSortFilterSegmentsProxyModel);
  return d->HideSegments;
}

QString qKSDLSortFilterSegmentsProxyModel::segmentIDFromIndex(const QModelIndex& index) const
{
  qKSDLSegmentsModel* model = this->sourceSegmentsModel();
  // Expects an index of this proxy, not of the source model, since it is mapped to the source
  // first.
  return model ? model->segmentIDFromIndex(this->mapToSource(index)) : QString();
}

QModelIndex qKSDLSortFilterSegmentsProxyModel::indexFromSegmentID(QString segmentID, int column) const
{
  qKSDLSegmentsModel* model = this->sourceSegmentsModel();
  if (!model)
  {
    return QModelIndex();
  }
  // A segment that is filtered out has no proxy row, so the result is then an invalid index, as it
  // is without a model.
  return this->mapFromSource(model->indexFromSegmentID(segmentID, column));
}

//----------------------------------------------------------------------------
QStandardItem* qKSDLSortFilterSegmentsProxyModel::sourceItem(const QModelIndex& sourceIndex) const
{
  qKSDLSegmentsModel* model = this->sourceSegmentsModel();
  if (!model)
  {
    return nullptr;
  }
  // An invalid index stands for the parent of top-level rows, which is why it maps to the root
  // item.
  return sourceIndex.isValid() ? model->itemFromIndex(sourceIndex) : model->invisibleRootItem();
}

bool qKSDLSortFilterSegmentsProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
  qKSDLSegmentsModel* model = this->sourceSegmentsModel();
  QStandardItem* parentItem = this->sourceItem(sourceParent);
  if (!model || !parentItem)
  {
    return false;
  }
  // The row is judged by its first item that exists; a row without items
  // is no segment.
  for (int column = 0; column < parentItem->columnCount(); ++column)
  {
    if (QStandardItem* item = parentItem->child(sourceRow, column))
    {
      return this->filterAcceptsItem(model->segmentIDFromItem(item));
    }
  }
  return false;
}

bool qKSDLSortFilterSegmentsProxyModel::filterAcceptsItem(QString segmentID) const
{
  Q_D(const qKSDLSortFilterSegmentsProxyModel);
  // Tested before FilterEnabled so that hidden segments stay out even with filtering off.
  if (d->HideSegments.contains(segmentID))
  {
    return false;
  }
  if (!d->FilterEnabled)
  {
    return true;
  }
  vtkKSDLSegmentationNode* node = this->segmentationNode();
  vtkSegmentation* segmentation = node ? node->GetSegmentation() : nullptr;
  if (!segmentation)
  {
    return false;
  }
  vtkSegment* segment = segmentation->GetSegment(segmentID.toUtf8().constData());
  if (!segment)
  {
    return false;
  }
  const QString name = QString::fromUtf8(segment->GetName() ? segment->GetName() : "");
  // Name and text filters must both pass. With name filter "left" and text filter "lung", "Left
  // Lung" passes both, while "Right Lung" is rejected here.
  if (!d->NameFilter.isEmpty() && !name.contains(d->NameFilter, Qt::CaseInsensitive))
  {
    return false;
  }
  if (!d->TextFilter.isEmpty() && !name.contains(d->TextFilter, Qt::CaseInsensitive))
  {
    bool inTag = false;
    for (const auto& tag : segment->GetTags())
    {
      // Only tag values are searched, not tag keys; one match is enough to keep a segment whose
      // name does not match.
      if (QString::fromUtf8(tag.second.c_str()).contains(d->TextFilter, Qt::CaseSensitive))
      {
        inTag = true;
        break;
      }
    }
    if (!inTag)
    {
      return false;
    }
  }
  bool anyStatus = false;
  for (bool shown : d->ShowStatus)
  {
    anyStatus = anyStatus || shown;
  }
  // With only ShowStatus[1] set, status 1 passes and status 2 is rejected; with none set, both
  // pass. A status outside the array's range is never rejected here.
  if (anyStatus)
  {
    const int status = vtkTarnelSegmentationsModuleLogic::GetSegmentStatus(segment);
    if (status >= 0 && status < vtkTarnelSegmentationsModuleLogic::LastStatus && !d->ShowStatus[status])
    {
      return false;
    }
  }
  return true;
}

Qt::ItemFlags qKSDLSortFilterSegmentsProxyModel::flags(const QModelIndex& index) const
{
  qKSDLSegmentsModel* model = this->sourceSegmentsModel();
  const QModelIndex sourceIndex = this->mapToSource(index);
  QStandardItem* item = model && sourceIndex.isValid() ? model->itemFromIndex(sourceIndex) : nullptr;
  if (!item)
  {
    return Qt::ItemFlags();
  }
  // Starts from the source item's flags and overrides only the selectable bit, in both directions,
  // whatever the item itself says.
  Qt::ItemFlags flags = item->flags();
  if (this->filterAcceptsItem(model->segmentIDFromItem(item)))
  {
    flags |= Qt::ItemIsSelectable;
  }
  else
  {
    flags &= ~Qt::ItemIsSelectable;
  }
  return flags;
}
