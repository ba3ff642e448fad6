/*
 * Keeps a Qt item table, with a row for each segment, in step with a segmentation node in both
 * directions. Node events arrive in the static onEvent callback, which picks the handler that
 * inserts, removes, reorders or refreshes rows; updateItemFromSegment then copies segment and
 * display properties into item roles. Edits travel the other way: itemChanged leads through
 * onItemChanged to updateSegmentFromItemData, which writes the roles back to the segment or
 * display node. IsUpdatingItemFromSegment keeps the first direction from setting off the second.
 * Rows are found by the segment ID stored in their cells, so that role must be set before a lookup
 * can succeed.
 */
#include "qKSDLSegmentsModel_p.h"

#include <qTarnelCoreApplication.h>
#include <qTarnelUtils.h>

#include <vtkTarnelSegmentationsModuleLogic.h>
#include <vtkTarnelTerminologiesModuleLogic.h>
#include <vtkTarnelTerminologyEntry.h>

#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>

#include <vtkNew.h>

#include <QColor>
#include <QDebug>
#include <QMetaType>

#include <algorithm>

namespace
{
// "<signature>: <reason>" as a critical message.
#define SEGMENTS_MODEL_CRITICAL(reason) qCritical().noquote() << QString(Q_FUNC_INFO) + (reason)

// Event of the segmentation node after which the model is rebuilt.
const unsigned long RebuildEvent = 23001;
// Leads to a refresh of the visibility and opacity cells. Its number shares one switch in onEvent
// with the vtkSegmentation events and RebuildEvent, so it must differ from all of those.
const unsigned long DisplayModifiedEvent = 17000;

// Clamps each component to 0..1, the range setRgbF expects: 1.2 becomes 1.0 and -0.1 becomes 0.0.
// The same conversion serves for filling the cells and for detecting a changed colour, so both
// sides round alike.
QColor ColorOfSegment(vtkSegment* segment)
{
  double color[3];
  segment->GetColor(color);
  QColor result;
  result.setRgbF(std::min(1.0, std::max(0.0, color[0])), std::min(1.0, std::max(0.0, color[1])),
    std::min(1.0, std::max(0.0, color[2])));
  return result;
}

} // namespace

//----------------------------------------------------------------------------
qKSDLSegmentsModelPrivate::qKSDLSegmentsModelPrivate(qKSDLSegmentsModel& object)
  : q_ptr(&object)
{
  this->Callback = vtkSmartPointer<vtkCallbackCommand>::New();
  this->VisibleOnIcon = QIcon(":Icons/VisibleOn.png");
  this->VisibleOffIcon = QIcon(":Icons/VisibleOff.png");
  this->NotStartedIcon = QIcon(":Icons/NotStarted.png");
  this->InProgressIcon = QIcon(":Icons/InProgress.png");
  this->FlaggedIcon = QIcon(":Icons/Flagged.png");
  this->CompletedIcon = QIcon(":Icons/Completed.png");
}

// The node may outlive the model, and the callback's client data is a raw pointer to the model.
// Removing the observers here keeps a later node event from reaching a destroyed object.
qKSDLSegmentsModelPrivate::~qKSDLSegmentsModelPrivate()
{
  if (this->SegmentationNode)
  {
    this->SegmentationNode->RemoveObserver(this->Callback);
  }
  this->SegmentationNode = nullptr;
}

// Must run after the public object's d_ptr has been set, because the column setters called here go
// back through it. That is why the public constructors call it and the constructor of this class
// does not.
void qKSDLSegmentsModelPrivate::init()
{
  Q_Q(qKSDLSegmentsModel);
  this->Callback->SetClientData(q);
  this->Callback->SetCallback(qKSDLSegmentsModel::onEvent);
  QObject::connect(q, SIGNAL(itemChanged(QStandardItem*)), q, SLOT(onItemChanged(QStandardItem*)));

  // Each setter also resizes the table, so the column count grows from 0 to 6 over these calls.
  // The labels below are built from the final count and positions, and so have to come afterwards.
  q->setVisibilityColumn(0);
  q->setColorColumn(1);
  q->setOpacityColumn(2);
  q->setNameColumn(3);
  q->setLayerColumn(4);
  q->setStatusColumn(5);

  QStringList labels;
  // One label is appended per column, in column order, since setHorizontalHeaderLabels assigns
  // them by position. Leaving a column out would shift the labels after it.
  for (int column = 0; column < q->columnCount(); ++column)
  {
    if (column == this->VisibilityColumn || column == this->ColorColumn || column == this->StatusColumn)
    {
      labels << "";
    }
    else if (column == this->OpacityColumn)
    {
      labels << qKSDLSegmentsModel::tr("Opacity");
    }
    else if (column == this->NameColumn)
    {
      labels << qKSDLSegmentsModel::tr("Name");
    }
    else if (column == this->LayerColumn)
    {
      labels << qKSDLSegmentsModel::tr("Layer");
    }
  }
  q->setHorizontalHeaderLabels(labels);

  // Header items exist only once setHorizontalHeaderLabels has created them, so this helper is
  // used after that call. A column that is negative or has no header item is passed over, and an
  // empty tooltip or icon path leaves that role unset.
  auto header = [q](int column, const QString& tooltip, const QString& icon) {
    QStandardItem* item = column >= 0 ? q->horizontalHeaderItem(column) : nullptr;
    if (!item)
    {
      return;
    }
    if (!tooltip.isEmpty())
    {
      item->setData(tooltip, Qt::ToolTipRole);
    }
    if (!icon.isEmpty())
    {
      item->setData(QIcon(icon), Qt::DecorationRole);
    }
  };
  header(this->VisibilityColumn, qKSDLSegmentsModel::tr("Segment visibility"),
    ":/Icons/Small/TarnelVisibleInvisible.png");
  header(this->ColorColumn, qKSDLSegmentsModel::tr("Segment color"), ":/Icons/Colors.png");
  header(this->OpacityColumn, qKSDLSegmentsModel::tr("Segment opacity (3D views)"), QString());
  header(this->NameColumn, qKSDLSegmentsModel::tr("Segment name"), QString());
  header(this->StatusColumn, qKSDLSegmentsModel::tr("Segment status"), ":/Icons/Flagged.png");
}

// Inserting an ID that already has a row returns the existing item, so repeated notifications for
// one segment do not give duplicate rows. The result is the first item of the row, or null when
// the table has no columns or the check after the insertion fails.
QStandardItem* qKSDLSegmentsModelPrivate::insertSegment(QString segmentID, int row)
{
  Q_Q(qKSDLSegmentsModel);
  QStandardItem* existing = q->itemFromSegmentID(segmentID);
  if (existing)
  {
    return existing;
  }
  vtkSegmentation* segmentation = this->SegmentationNode ? this->SegmentationNode->GetSegmentation() : nullptr;
  QList<QStandardItem*> items;
  for (int column = 0; column < q->columnCount(); ++column)
  {
    // The item is filled before it belongs to the model, so the row enters the table complete,
    // with the segment ID that lookups depend on already in place.
    QStandardItem* item = new QStandardItem();
    q->updateItemFromSegment(item, segmentID, column);
    items << item;
  }
  if (items.isEmpty())
  {
    return nullptr;
  }
  if (row < 0)
  {
    // Without an explicit row the segment's index in the segmentation is used, limited to the rows
    // present. In a table of 3 rows, index 5 becomes 3 and appends, while an index of -1 becomes
    // 0.
    row = segmentation ? segmentation->GetSegmentIndex(segmentID.toStdString()) : q->rowCount();
    row = std::max(0, std::min(row, q->rowCount()));
  }
  q->insertRow(row, items);
  // Looks the new row up by ID as a check: the lookup has to arrive at the first cell just
  // inserted. Another result means that the ID role is missing or that some other row carries the
  // same ID.
  QStandardItem* found = q->itemFromSegmentID(segmentID);
  if (found != items[0])
  {
    SEGMENTS_MODEL_CRITICAL(": Item mismatch when inserting segment item with ID " + segmentID);
    return nullptr;
  }
  return items[0];
}

QString qKSDLSegmentsModelPrivate::getTerminologyUserDataForSegment(vtkSegment* segment)
{
  if (!segment)
  {
    SEGMENTS_MODEL_CRITICAL(": Invalid segment given");
    return QString();
  }
  return QString::fromUtf8(segment->GetTerminology().c_str());
}

//----------------------------------------------------------------------------
qKSDLSegmentsModel::qKSDLSegmentsModel(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLSegmentsModelPrivate(*this))
{
  // Registers the pointer type with Qt's meta-object system, so that itemChanged can pass it as a
  // signal argument where arguments have to be stored, as in queued connections.
  qRegisterMetaType<QStandardItem*>("QStandardItem*");
  Q_D(qKSDLSegmentsModel);
  d->init();
}

// For subclasses that bring an extended private object. init() runs before the subclass
// constructor body, so any virtual call made from it resolves to this class and not to the
// subclass.
qKSDLSegmentsModel::qKSDLSegmentsModel(qKSDLSegmentsModelPrivate* pimpl, QObject* parent)
  : Superclass(parent)
  , d_ptr(pimpl)
{
  qRegisterMetaType<QStandardItem*>("QStandardItem*");
  Q_D(qKSDLSegmentsModel);
  d->init();
}

qKSDLSegmentsModel::~qKSDLSegmentsModel() = default;

//----------------------------------------------------------------------------
#define SEGMENTS_MODEL_COLUMN(Name, Field)     \
  int qKSDLSegmentsModel::Name##Column() const \
  {                                            \
    Q_D(const qKSDLSegmentsModel);             \
    return d->Field;                           \
  }
// The getters return the stored position, which starts as -1 for a column that has not been placed
// in the table.
SEGMENTS_MODEL_COLUMN(name, NameColumn)
SEGMENTS_MODEL_COLUMN(visibility, VisibilityColumn)
SEGMENTS_MODEL_COLUMN(color, ColorColumn)
SEGMENTS_MODEL_COLUMN(opacity, OpacityColumn)
SEGMENTS_MODEL_COLUMN(status, StatusColumn)
SEGMENTS_MODEL_COLUMN(layer, LayerColumn)

void qKSDLSegmentsModel::setNameColumn(int column)
{
  // The setters do not check whether another column already holds the position. A negative
  // position takes the column out: maxColumnId then ignores it and updateItemsFromColumnIndex
  // returns at once for it.
  Q_D(qKSDLSegmentsModel);
  d->NameColumn = column;
  this->updateColumnCount();
}

void qKSDLSegmentsModel::setVisibilityColumn(int column)
{
  Q_D(qKSDLSegmentsModel);
  d->VisibilityColumn = column;
  this->updateColumnCount();
}

void qKSDLSegmentsModel::setColorColumn(int column)
{
  Q_D(qKSDLSegmentsModel);
  d->ColorColumn = column;
  this->updateColumnCount();
}

void qKSDLSegmentsModel::setOpacityColumn(int column)
{
  Q_D(qKSDLSegmentsModel);
  d->OpacityColumn = column;
  this->updateColumnCount();
}

void qKSDLSegmentsModel::setStatusColumn(int column)
{
  Q_D(qKSDLSegmentsModel);
  d->StatusColumn = column;
  this->updateColumnCount();
}

void qKSDLSegmentsModel::setLayerColumn(int column)
{
  Q_D(qKSDLSegmentsModel);
  d->LayerColumn = column;
  this->updateColumnCount();
}

int qKSDLSegmentsModel::maxColumnId() const
{
  Q_D(const qKSDLSegmentsModel);
  // The -1 in the list is the floor: with no column placed the result is -1, and updateColumnCount
  // turns that into a count of 0.
  return std::max(
    { d->NameColumn, d->VisibilityColumn, d->ColorColumn, d->OpacityColumn, d->StatusColumn, d->LayerColumn, -1 });
}

void qKSDLSegmentsModel::updateColumnCount()
{
  Q_D(qKSDLSegmentsModel);
  const int oldColumnCount = this->columnCount();
  this->setColumnCount(this->maxColumnId() + 1);
  // Without columns insertSegment cannot make rows, so the first column to appear calls for a full
  // rebuild. Later changes keep the rows and refill their cells, because a cell's content depends
  // on which column its position now stands for.
  if (oldColumnCount == 0)
  {
    this->rebuildFromSegments();
    return;
  }
  vtkSegmentation* segmentation = d->SegmentationNode ? d->SegmentationNode->GetSegmentation() : nullptr;
  if (!segmentation)
  {
    return;
  }
  std::vector<std::string> segmentIDs;
  segmentation->GetSegmentIDs(segmentIDs);
  for (const std::string& id : segmentIDs)
  {
    this->updateItemsFromSegmentID(QString::fromStdString(id));
  }
}

//----------------------------------------------------------------------------
void qKSDLSegmentsModel::setSegmentationNode(vtkKSDLSegmentationNode* segmentationNode)
{
  Q_D(qKSDLSegmentsModel);
  if (segmentationNode == d->SegmentationNode)
  {
    return;
  }
  if (d->SegmentationNode)
  {
    // All the events share one callback object, so this single call drops every observer that was
    // added below. It must happen before the pointer is replaced, while the old node is still at
    // hand.
    d->SegmentationNode->RemoveObserver(d->Callback);
  }
  d->SegmentationNode = segmentationNode;
  // Runs for a null node too, which empties the table. It comes before the observers are added, so
  // the model starts from the node's current segments and the events then report the changes that
  // follow.
  this->rebuildFromSegments();
  if (segmentationNode)
  {
    // VTK calls observers with a higher priority first. Rows are therefore added or removed ahead
    // of observers at the default priority 0, while refreshes of content, order and display run
    // after them.
    segmentationNode->AddObserver(vtkSegmentation::SegmentAdded, d->Callback, 10.0);
    segmentationNode->AddObserver(vtkSegmentation::SegmentRemoved, d->Callback, 10.0);
    segmentationNode->AddObserver(vtkSegmentation::SegmentModified, d->Callback, -10.0);
    segmentationNode->AddObserver(vtkSegmentation::SegmentsOrderModified, d->Callback, -15.0);
    segmentationNode->AddObserver(DisplayModifiedEvent, d->Callback, -15.0);
    segmentationNode->AddObserver(RebuildEvent, d->Callback, 0.0);
  }
}

vtkKSDLSegmentationNode* qKSDLSegmentsModel::segmentationNode() const
{
  Q_D(const qKSDLSegmentsModel);
  return d->SegmentationNode;
}

//----------------------------------------------------------------------------
QString qKSDLSegmentsModel::segmentIDFromIndex(const QModelIndex& index) const
{
  return this->segmentIDFromItem(this->itemFromIndex(index));
}

QString qKSDLSegmentsModel::segmentIDFromItem(QStandardItem* item) const
{
  Q_D(const qKSDLSegmentsModel);
  // An item keeps its ID role after the node has gone, but the ID means nothing without a
  // segmentation, so the answer is then empty.
  if (!item || !d->SegmentationNode)
  {
    return QString();
  }
  const QVariant id = item->data(SegmentIDRole);
  if (!id.isValid())
  {
    return QString();
  }
  return id.toString();
}

QModelIndex qKSDLSegmentsModel::indexFromSegmentID(QString segmentID, int column) const
{
  if (segmentID.isEmpty())
  {
    return QModelIndex();
  }
  // The search runs down column 0 and stops at the first hit. That is enough because each cell of
  // a row carries the ID; cells of other columns are then reached as siblings of the hit.
  const QModelIndexList hits =
    this->match(this->index(0, 0), SegmentIDRole, segmentID, 1, Qt::MatchExactly | Qt::MatchRecursive);
  if (hits.isEmpty())
  {
    return QModelIndex();
  }
  const QModelIndex hit = hits[0];
  if (column == 0)
  {
    return hit;
  }
  if (column > 0 && column < this->columnCount(hit.parent()))
  {
    return hit.sibling(hit.row(), column);
  }
  SEGMENTS_MODEL_CRITICAL(": Invalid column " + QString::number(column));
  return QModelIndex();
}

QStandardItem* qKSDLSegmentsModel::itemFromSegmentID(QString segmentID, int column) const
{
  const QModelIndex index = this->indexFromSegmentID(segmentID, column);
  if (!index.isValid())
  {
    return nullptr;
  }
  QStandardItem* item = this->itemFromIndex(index);
  return item;
}

QModelIndexList qKSDLSegmentsModel::indexes(QString segmentID) const
{
  QModelIndexList result;
  if (segmentID.isEmpty())
  {
    return result;
  }
  // Finds the row once and derives the remaining cells from it, instead of searching again for
  // each column. The result is in column order and is empty for an unknown ID.
  const QModelIndexList hits =
    this->match(this->index(0, 0), SegmentIDRole, segmentID, 1, Qt::MatchExactly | Qt::MatchRecursive);
  if (hits.isEmpty())
  {
    return result;
  }
  const QModelIndex hit = hits[0];
  result << hit;
  for (int column = 1; column < this->columnCount(hit.parent()); ++column)
  {
    result << hit.sibling(hit.row(), column);
  }
  return result;
}

//----------------------------------------------------------------------------
QString qKSDLSegmentsModel::terminologyTooltipForSegment(vtkSegment* segment)
{
  // An empty string means the text could not be worked out (no segment or no terminologies logic),
  // and this is logged. Missing or unreadable terminology on a valid segment is an ordinary case
  // and gives a readable message instead.
  if (!segment)
  {
    SEGMENTS_MODEL_CRITICAL(": Invalid segment");
    return QString();
  }
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  vtkTarnelTerminologiesModuleLogic* logic =
    app ? vtkTarnelTerminologiesModuleLogic::SafeDownCast(app->moduleLogic("Terminologies")) : nullptr;
  if (!logic)
  {
    SEGMENTS_MODEL_CRITICAL(": Terminologies logic is not found");
    return QString();
  }
  const std::string text = segment->GetTerminology();
  if (text.empty())
  {
    return tr("No terminology information");
  }
  vtkNew<vtkTarnelTerminologyEntry> entry;
  if (!vtkTarnelTerminologiesModuleLogic::DeserializeTerminologyEntry(text, entry))
  {
    return tr("Invalid terminology information");
  }
  return QString::fromUtf8(vtkTarnelTerminologiesModuleLogic::GetInfoStringFromTerminologyEntry(entry).c_str());
}

//----------------------------------------------------------------------------
void qKSDLSegmentsModel::rebuildFromSegments()
{
  Q_D(qKSDLSegmentsModel);
  // The reset pair tells proxies and views to drop what they hold and read the model again. The
  // table view also relies on its two signals to save and restore the selection.
  this->beginResetModel();
  this->invisibleRootItem()->setFlags(Qt::ItemIsEnabled);
  // Removing the rows, in place of clearing the model, keeps the columns and the header labels and
  // icons set up in init().
  this->removeRows(0, this->rowCount());
  vtkSegmentation* segmentation = d->SegmentationNode ? d->SegmentationNode->GetSegmentation() : nullptr;
  if (segmentation)
  {
    std::vector<std::string> segmentIDs;
    segmentation->GetSegmentIDs(segmentIDs);
    for (const std::string& id : segmentIDs)
    {
      d->insertSegment(QString::fromStdString(id), -1);
    }
  }
  this->endResetModel();
}

void qKSDLSegmentsModel::updateFromSegments()
{
  Q_D(qKSDLSegmentsModel);
  vtkSegmentation* segmentation = d->SegmentationNode ? d->SegmentationNode->GetSegmentation() : nullptr;
  if (!segmentation)
  {
    return;
  }
  std::vector<std::string> segmentIDs;
  segmentation->GetSegmentIDs(segmentIDs);
  for (const std::string& id : segmentIDs)
  {
    this->updateItemsFromSegmentID(QString::fromStdString(id));
  }
}

void qKSDLSegmentsModel::updateItemsFromSegmentID(QString segmentID)
{
  for (const QModelIndex& index : this->indexes(segmentID))
  {
    this->updateItemFromSegment(this->itemFromIndex(index), segmentID, index.column());
  }
}

void qKSDLSegmentsModel::updateItemsFromColumnIndex(int column)
{
  Q_D(qKSDLSegmentsModel);
  // A column that is not in the table has a negative position. Stopping here spares
  // indexFromSegmentID from logging an invalid column for each segment.
  if (column < 0)
  {
    return;
  }
  vtkSegmentation* segmentation = d->SegmentationNode ? d->SegmentationNode->GetSegmentation() : nullptr;
  if (!segmentation)
  {
    return;
  }
  std::vector<std::string> segmentIDs;
  segmentation->GetSegmentIDs(segmentIDs);
  for (const std::string& id : segmentIDs)
  {
    const QString segmentID = QString::fromStdString(id);
    const QModelIndex index = this->indexFromSegmentID(segmentID, column);
    QStandardItem* item = index.isValid() ? this->itemFromIndex(index) : nullptr;
    if (item)
    {
      this->updateItemFromSegment(item, segmentID, column);
    }
  }
}

Qt::ItemFlags qKSDLSegmentsModel::segmentFlags(QString segmentID, int column) const
{
  Q_D(const qKSDLSegmentsModel);
  Q_UNUSED(segmentID);
  if (!d->SegmentationNode)
  {
    SEGMENTS_MODEL_CRITICAL(": Invalid segmentation node");
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  }
  // These cells are not typed into; the table view puts buttons into the first three kinds of them
  // or shows a plain number. Name and opacity fall through to the editable flags below.
  if (column == d->VisibilityColumn || column == d->StatusColumn || column == d->LayerColumn ||
      column == d->ColorColumn)
  {
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  }
  return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

void qKSDLSegmentsModel::updateItemFromSegment(QStandardItem* item, QString segmentID, int column)
{
  Q_D(qKSDLSegmentsModel);
  if (!item)
  {
    SEGMENTS_MODEL_CRITICAL(": Invalid item");
    return;
  }
  // Each setFlags or setData below may fire itemChanged, and without the flag onItemChanged would
  // write half-updated items back to the segment. The earlier value is restored, not simply false,
  // because updates can be nested inside one another.
  const bool wasUpdating = d->IsUpdatingItemFromSegment;
  d->IsUpdatingItemFromSegment = true;
  item->setFlags(this->segmentFlags(segmentID, column));
  item->setData(segmentID, SegmentIDRole);
  this->updateItemDataFromSegment(item, segmentID, column);
  d->IsUpdatingItemFromSegment = wasUpdating;
}

void qKSDLSegmentsModel::updateItemDataFromSegment(QStandardItem* item, QString segmentID, int column)
{
  Q_D(qKSDLSegmentsModel);
  if (!d->SegmentationNode)
  {
    SEGMENTS_MODEL_CRITICAL(": Invalid segmentation node");
    return;
  }
  vtkSegmentation* segmentation = d->SegmentationNode->GetSegmentation();
  if (!segmentation)
  {
    SEGMENTS_MODEL_CRITICAL(": Invalid segmentation");
    return;
  }
  const std::string id = segmentID.toStdString();
  vtkSegment* segment = segmentation->GetSegment(id);
  if (!segment)
  {
    SEGMENTS_MODEL_CRITICAL(": Invalid segment " + segmentID);
    return;
  }
  // Stored for each column, before the branches that return early, so every refreshed cell carries
  // the segment's current index.
  item->setData(segmentation->GetSegmentIndex(id), SegmentIndexRole);

  if (column == d->NameColumn)
  {
    const QString name = qTarnelUtils::safeQStringFromUtf8Ptr(segment->GetName());
    item->setData(name, NameRole);
    item->setData(segment->GetNameAutoGenerated(), NameAutoGeneratedRole);
    item->setData(ColorOfSegment(segment), ColorRole);
    item->setData(segment->GetColorAutoGenerated(), ColorAutoGeneratedRole);
    const QString terminology = d->getTerminologyUserDataForSegment(segment);
    // Building the tooltip means parsing the terminology, so it is redone only when the text has
    // changed. The comparison with the role must come before the role is overwritten.
    if (terminology != item->data(TerminologyRole).toString())
    {
      item->setData(terminology, TerminologyRole);
      item->setToolTip(qKSDLSegmentsModel::terminologyTooltipForSegment(segment));
    }
    const QString defaultEntry = QString::fromUtf8(
      vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyEntryAsString(d->SegmentationNode).c_str());
    if (defaultEntry != item->data(DefaultTerminologyEntryRole).toString())
    {
      item->setData(defaultEntry, DefaultTerminologyEntryRole);
    }
    item->setText(name);
    return;
  }
  if (column == d->StatusColumn)
  {
    const int status = vtkTarnelSegmentationsModuleLogic::GetSegmentStatus(segment);
    QString text = tr("Not started");
    QIcon icon = d->NotStartedIcon;
    switch (status)
    {
      case vtkTarnelSegmentationsModuleLogic::InProgress:
        text = tr("In progress");
        icon = d->InProgressIcon;
        break;
      case vtkTarnelSegmentationsModuleLogic::Completed:
        text = tr("Completed");
        icon = d->CompletedIcon;
        break;
      case vtkTarnelSegmentationsModuleLogic::Flagged:
        text = tr("Flagged");
        icon = d->FlaggedIcon;
        break;
      default: break;
    }
    // Validity is tested as well as the value, because an unset role converts to 0 and could pass
    // for a real status. A new cell would then be left without its icon and tooltip.
    const QVariant previous = item->data(StatusRole);
    if (previous.isValid() && previous.toInt() == status)
    {
      return;
    }
    item->setData(status, StatusRole);
    item->setToolTip(text);
    item->setData(icon, StatusIconRole);
    return;
  }
  if (column == d->LayerColumn)
  {
    item->setText(QString::number(segmentation->GetLayerIndex(id, "Binary labelmap")));
    item->setData(int(Qt::AlignHCenter | Qt::AlignVCenter), Qt::TextAlignmentRole);
    return;
  }

  // The name, status and layer branches have returned by now, so those cells are filled even if
  // the node has no display node.
  vtkKSDLSegmentationDisplayNode* displayNode =
    vtkKSDLSegmentationDisplayNode::SafeDownCast(d->SegmentationNode->GetDisplayNode());
  if (!displayNode)
  {
    SEGMENTS_MODEL_CRITICAL(": Invalid segmentation display node");
    return;
  }
  vtkKSDLSegmentationDisplayNode::SegmentDisplayProperties properties;
  displayNode->GetSegmentDisplayProperties(id, properties);
  if (column == d->ColorColumn)
  {
    item->setData(ColorOfSegment(segment), ColorRole);
  }
  else if (column == d->VisibilityColumn)
  {
    // The cell shows what can be seen, not just the main switch: with Visible on but 3D, 2D fill
    // and 2D outline all off, the segment counts as hidden. Turning it on from there makes the
    // table view switch the three modes on as well.
    const bool visible =
      properties.Visible && (properties.Visible3D || properties.Visible2DFill || properties.Visible2DOutline);
    const QVariant previous = item->data(VisibilityRole);
    // An unset role would read as false, so without the validity test a new cell of a hidden
    // segment would get no icon.
    if (previous.isValid() && previous.toBool() == visible)
    {
      return;
    }
    item->setData(visible, VisibilityRole);
    item->setData(visible ? d->VisibleOnIcon : d->VisibleOffIcon, VisibilityIconRole);
  }
  else if (column == d->OpacityColumn)
  {
    // Two decimals, so 0.456 is shown as 0.46. updateSegmentFromItemData formats the stored value
    // in the same way to tell whether the text was edited.
    item->setData(QString::number(properties.Opacity3D, 'f', 2), Qt::EditRole);
  }
}

//----------------------------------------------------------------------------
void qKSDLSegmentsModel::onItemChanged(QStandardItem* item)
{
  Q_D(qKSDLSegmentsModel);
  // Changes that come from the segment itself end here; what passes is an edit made through the
  // view, a delegate or other code using the model.
  if (d->IsUpdatingItemFromSegment)
  {
    return;
  }
  const QString segmentID = this->segmentIDFromItem(item);
  this->updateSegmentFromItem(segmentID, item);
}

void qKSDLSegmentsModel::updateSegmentFromItem(QString segmentID, QStandardItem* item)
{
  this->updateSegmentFromItemData(segmentID, item);
}

void qKSDLSegmentsModel::updateSegmentFromItemData(QString segmentID, QStandardItem* item)
{
  Q_D(qKSDLSegmentsModel);
  if (!d->SegmentationNode)
  {
    SEGMENTS_MODEL_CRITICAL(": Invalid segmentation node");
    return;
  }
  if (!item)
  {
    SEGMENTS_MODEL_CRITICAL(": Invalid item");
    return;
  }
  vtkSegmentation* segmentation = d->SegmentationNode->GetSegmentation();
  const std::string id = segmentID.toStdString();
  auto findSegment = [&]() -> vtkSegment* {
    vtkSegment* segment = segmentation ? segmentation->GetSegment(id) : nullptr;
    if (!segment)
    {
      SEGMENTS_MODEL_CRITICAL(": Segment with ID '" + segmentID + "' not found in segmentation node " +
                              qTarnelUtils::safeQStringFromUtf8Ptr(d->SegmentationNode->GetName()));
    }
    return segment;
  };
  // Compares after conversion to QColor, whose channels are coarser than the segment's doubles. An
  // unchanged colour is thus left alone and does not replace the stored components with rounded
  // ones. Invalid colours, such as an unset role, are ignored.
  auto updateColor = [](vtkSegment* segment, const QVariant& value) {
    const QColor color = value.value<QColor>();
    if (color.isValid() && color != ColorOfSegment(segment))
    {
      segment->SetColor(color.redF(), color.greenF(), color.blueF());
    }
  };

  const int column = item->column();
  if (column == d->NameColumn)
  {
    vtkSegment* segment = findSegment();
    if (!segment)
    {
      return;
    }
    segment->SetTerminology(item->data(TerminologyRole).toString().toStdString());
    vtkTarnelTerminologiesModuleLogic::SetDefaultTerminologyEntryAsString(d->SegmentationNode,
      item->data(DefaultTerminologyEntryRole).toString().toStdString());
    updateColor(segment, item->data(ColorRole));
    segment->SetColorAutoGenerated(item->data(ColorAutoGeneratedRole).toBool());
    const QString name = item->data(NameRole).toString();
    // The signal goes out before the name is replaced, so receivers can still read the old one. It
    // is not sent when the name is unchanged, for example when only the terminology role was set.
    if (name != qTarnelUtils::safeQStringFromUtf8Ptr(segment->GetName()))
    {
      emit segmentAboutToBeModified(segmentID);
      segment->SetName(name.toUtf8().constData());
    }
    segment->SetNameAutoGenerated(item->data(NameAutoGeneratedRole).toBool());
    // Setting the tooltip changes the item and fires itemChanged again; the flag keeps that from
    // starting another write to the segment.
    const bool wasUpdating = d->IsUpdatingItemFromSegment;
    d->IsUpdatingItemFromSegment = true;
    item->setToolTip(qKSDLSegmentsModel::terminologyTooltipForSegment(segment));
    d->IsUpdatingItemFromSegment = wasUpdating;
    return;
  }
  if (column == d->StatusColumn)
  {
    vtkSegment* segment = findSegment();
    if (!segment)
    {
      return;
    }
    vtkTarnelSegmentationsModuleLogic::SetSegmentStatus(segment, item->data(StatusRole).toInt());
    return;
  }

  vtkKSDLSegmentationDisplayNode* displayNode =
    vtkKSDLSegmentationDisplayNode::SafeDownCast(d->SegmentationNode->GetDisplayNode());
  if (!displayNode)
  {
    SEGMENTS_MODEL_CRITICAL(": No display node for segmentation!");
    return;
  }
  vtkKSDLSegmentationDisplayNode::SegmentDisplayProperties properties;
  displayNode->GetSegmentDisplayProperties(id, properties);
  if (column == d->VisibilityColumn)
  {
    const QVariant visible = item->data(VisibilityRole);
    // A cell that has not been filled yet has no visibility role. Reading that as false would hide
    // the segment, so it is skipped.
    if (visible.isValid())
    {
      displayNode->SetSegmentVisibility(id, visible.toBool());
    }
  }
  else if (column == d->ColorColumn)
  {
    vtkSegment* segment = findSegment();
    if (segment)
    {
      updateColor(segment, item->data(ColorRole));
    }
  }
  else if (column == d->OpacityColumn)
  {
    const QString text = item->data(Qt::EditRole).toString();
    // Unchanged text leaves the exact value alone: a stored 0.456 shown as 0.46 stays 0.456 when
    // the editor is closed without a change.
    if (text != QString::number(properties.Opacity3D, 'f', 2))
    {
      properties.Opacity3D = text.toDouble();
      displayNode->SetSegmentDisplayProperties(id, properties);
    }
  }
}

//----------------------------------------------------------------------------
void qKSDLSegmentsModel::onEvent(vtkObject* caller, unsigned long event, void* clientData, void* callData)
{
  // VTK calls a plain function, so the model comes back through the client data that init()
  // registered.
  qKSDLSegmentsModel* self = static_cast<qKSDLSegmentsModel*>(clientData);
  if (!caller || !self)
  {
    SEGMENTS_MODEL_CRITICAL(": Invalid event parameters");
    return;
  }
  const char* segmentID = "";
  // Call data is read as a segment ID for the added, removed and modified events alone; this
  // relies on their numbers being consecutive. For other events it stays untouched, since it may
  // point to something else.
  if (event >= vtkSegmentation::SegmentAdded && event <= vtkSegmentation::SegmentModified && callData)
  {
    segmentID = static_cast<const char*>(callData);
  }
  switch (event)
  {
    case vtkSegmentation::SegmentAdded: self->onSegmentAdded(segmentID); break;
    case vtkSegmentation::SegmentRemoved: self->onSegmentRemoved(segmentID); break;
    case vtkSegmentation::SegmentModified:
      // An empty ID means that the event does not say which segment changed, so all rows are
      // refreshed. The added and removed handlers make the same distinction themselves.
      if (!*segmentID)
      {
        self->updateFromSegments();
      }
      else
      {
        self->onSegmentModified(segmentID);
      }
      break;
    case vtkSegmentation::SegmentsOrderModified: self->onSegmentOrderModified(); break;
    case DisplayModifiedEvent: self->onDisplayNodeModified(); break;
    case RebuildEvent: self->rebuildFromSegments(); break;
    default: break;
  }
}

void qKSDLSegmentsModel::onSegmentAdded(const char* segmentID)
{
  Q_D(qKSDLSegmentsModel);
  vtkSegmentation* segmentation = d->SegmentationNode ? d->SegmentationNode->GetSegmentation() : nullptr;
  if (!segmentation)
  {
    return;
  }
  if (segmentID && *segmentID)
  {
    d->insertSegment(QString::fromUtf8(segmentID), -1);
    return;
  }
  std::vector<std::string> segmentIDs;
  segmentation->GetSegmentIDs(segmentIDs);
  for (const std::string& id : segmentIDs)
  {
    const QString qid = QString::fromStdString(id);
    // With no ID given, the segments that have no row yet are the new ones; rows that exist are
    // not touched.
    if (!this->indexFromSegmentID(qid).isValid())
    {
      d->insertSegment(qid, -1);
    }
  }
  this->updateItemsFromColumnIndex(d->LayerColumn);
}

void qKSDLSegmentsModel::onSegmentRemoved(const char* segmentID)
{
  Q_D(qKSDLSegmentsModel);
  vtkSegmentation* segmentation = d->SegmentationNode ? d->SegmentationNode->GetSegmentation() : nullptr;
  if (!segmentation)
  {
    return;
  }
  if (segmentID && *segmentID)
  {
    // The segment may have left the segmentation by now, so the row is found through the ID kept
    // in the model.
    const QModelIndex index = this->indexFromSegmentID(QString::fromUtf8(segmentID), 0);
    if (index.isValid())
    {
      this->removeRow(index.row());
    }
    return;
  }
  // Runs from the bottom up because removing a row shifts those below it. Going down, removing row
  // 1 would move the old row 2 into its place and the loop would step past it.
  for (int row = this->rowCount() - 1; row >= 0; --row)
  {
    const QString id = this->segmentIDFromItem(this->item(row, 0));
    if (!segmentation->GetSegment(id.toStdString()))
    {
      this->removeRow(row);
    }
  }
  this->updateItemsFromColumnIndex(d->LayerColumn);
}

void qKSDLSegmentsModel::onSegmentModified(const char* segmentID)
{
  Q_D(qKSDLSegmentsModel);
  if (!d->SegmentationNode || !d->SegmentationNode->GetSegmentation())
  {
    return;
  }
  this->updateItemsFromSegmentID(QString::fromUtf8(segmentID ? segmentID : ""));
  // The layer number is refreshed for all segments, as a change to one segment can alter the
  // layers of others.
  this->updateItemsFromColumnIndex(d->LayerColumn);
}

void qKSDLSegmentsModel::onSegmentOrderModified()
{
  Q_D(qKSDLSegmentsModel);
  this->reorderItems();
  this->updateItemsFromColumnIndex(d->LayerColumn);
}

void qKSDLSegmentsModel::onDisplayNodeModified()
{
  Q_D(qKSDLSegmentsModel);
  // Both columns are read from the display node. Colour is stored in the segment and is refreshed
  // through the segment-modified event.
  this->updateItemsFromColumnIndex(d->VisibilityColumn);
  this->updateItemsFromColumnIndex(d->OpacityColumn);
}

void qKSDLSegmentsModel::reorderItems()
{
  Q_D(qKSDLSegmentsModel);
  vtkSegmentation* segmentation = d->SegmentationNode ? d->SegmentationNode->GetSegmentation() : nullptr;
  if (!segmentation)
  {
    return;
  }
  emit layoutAboutToBeChanged();
  // With signals blocked, the moves below do not report a removal and an insertion for each row.
  // Listeners see one layout change, and its closing signal can go out only after the old blocking
  // state is back.
  const bool wasBlocked = this->blockSignals(true);
  // Settles the rows from the top. To get from A, B, C to C, A, B, step 0 finds C at row 2 and
  // moves it to row 0; A and B are then already at rows 1 and 2, so nothing else moves.
  for (int i = 0; i < segmentation->GetNumberOfSegments(); ++i)
  {
    const QString id = QString::fromStdString(segmentation->GetNthSegmentID(i));
    const QModelIndex index = this->indexFromSegmentID(id, 0);
    if (!index.isValid() || index.row() == i)
    {
      continue;
    }
    QList<QStandardItem*> row = this->takeRow(index.row());
    this->insertRow(i, row);
  }
  this->blockSignals(wasBlocked);
  emit layoutChanged();
}
