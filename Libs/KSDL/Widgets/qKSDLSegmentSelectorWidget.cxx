/*
 * Implements a widget that pairs a segmentation node selector with a list of that node's segments,
 * offered either as a single choice or as a set of check boxes. A node change moves the event
 * observers to the new node and rebuilds the list in populateSegmentCombobox(), which also runs
 * when segments are added, removed or modified. User choices arrive through the boxes' signals,
 * are stored in the private class and are then emitted. The stored IDs, not the boxes, are what
 * survives a rebuild, so signals are blocked wherever clearing or filling a box would overwrite
 * them. The two selection modes keep separate state, and accessors of the inactive mode log an
 * error.
 */
#include "qKSDLSegmentSelectorWidget.h"

#include "ui_qKSDLSegmentSelectorWidget.h"

#include <ctkCheckableComboBox.h>

#include <QSet>
#include <QDebug>
#include <QStandardItemModel>

#include <vtkKSDLSegmentationNode.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>
#include <vtkWeakPointer.h>

// Holds the generated form together with the selection state that outlives each rebuild of the
// boxes.
class qKSDLSegmentSelectorWidgetPrivate : public Ui_qKSDLSegmentSelectorWidget
{
  Q_DECLARE_PUBLIC(qKSDLSegmentSelectorWidget);

protected:
  qKSDLSegmentSelectorWidget* const q_ptr;

public:
  qKSDLSegmentSelectorWidgetPrivate(qKSDLSegmentSelectorWidget& object)
    : q_ptr(&object)
  {
  }
  void init();
  // An empty text hides the label, so setMessage(QString()) is the way to clear a message.
  void setMessage(const QString& message)
  {
    this->label_Message->setVisible(!message.isEmpty());
    this->label_Message->setText(message);
  }

  // Weak, so the widget does not keep the node alive; the pointer turns null when the node is
  // deleted, and the slots test it before use.
  vtkWeakPointer<vtkKSDLSegmentationNode> SegmentationNode;
  // Used in single selection; empty means that no segment is chosen, which is also how the "None"
  // item is stored.
  QString CurrentSegmentID;
  // Used in multi-selection; holds segment IDs, not the displayed names.
  QStringList SelectedSegmentIDs;
  bool MultiSelection = false;
};

//-----------------------------------------------------------------------------
void qKSDLSegmentSelectorWidgetPrivate::init()
{
  Q_Q(qKSDLSegmentSelectorWidget);
  this->setupUi(q);
  // Connected before the forwarding of the same signal below. Qt calls slots in connection order,
  // so listeners of this widget's currentNodeChanged() find the segment list already rebuilt for
  // the new node.
  QObject::connect(this->KSDLNodeComboBox_Segmentation, SIGNAL(currentNodeChanged(vtkKSDLNode*)), q,
    SLOT(onCurrentNodeChanged(vtkKSDLNode*)));
  QObject::connect(this->KSDLNodeComboBox_Segmentation, SIGNAL(currentNodeChanged(vtkKSDLNode*)), q,
    SIGNAL(currentNodeChanged(vtkKSDLNode*)));
  QObject::connect(this->KSDLNodeComboBox_Segmentation, SIGNAL(currentNodeChanged(bool)), q,
    SIGNAL(currentNodeChanged(bool)));
  QObject::connect(this->KSDLNodeComboBox_Segmentation, SIGNAL(nodeAboutToBeEdited(vtkKSDLNode*)), q,
    SIGNAL(nodeAboutToBeEdited(vtkKSDLNode*)));
  QObject::connect(this->comboBox_Segment, SIGNAL(currentIndexChanged(int)), q, SLOT(onCurrentSegmentChanged(int)));
  QObject::connect(this->CheckableComboBox_Segment, SIGNAL(checkedIndexesChanged()), q,
    SLOT(onSegmentMultiSelectionChanged()));
  // Matches the initial MultiSelection value of false. Populating once with no node shows the "No
  // node is selected" message from the start.
  this->CheckableComboBox_Segment->setVisible(false);
  q->populateSegmentCombobox();
}

//-----------------------------------------------------------------------------
qKSDLSegmentSelectorWidget::qKSDLSegmentSelectorWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLSegmentSelectorWidgetPrivate(*this))
{
  Q_D(qKSDLSegmentSelectorWidget);
  d->init();
}

qKSDLSegmentSelectorWidget::~qKSDLSegmentSelectorWidget() = default;

//-----------------------------------------------------------------------------
void qKSDLSegmentSelectorWidget::onCurrentNodeChanged(vtkKSDLNode* node)
{
  Q_D(qKSDLSegmentSelectorWidget);
  // A node of another type casts to null and is treated like no node.
  vtkKSDLSegmentationNode* segmentationNode = vtkKSDLSegmentationNode::SafeDownCast(node);
  if (d->SegmentationNode == segmentationNode)
  {
    return;
  }
  const unsigned long events[] = { vtkSegmentation::SegmentAdded, vtkSegmentation::SegmentRemoved,
    vtkSegmentation::SegmentModified };
  for (unsigned long event : events)
  {
    // Must run while SegmentationNode still names the old node: each call drops the observer there
    // and adds one on the new node. Assigning the member first would leave the old node's events
    // connected.
    this->qvtkReconnect(d->SegmentationNode, segmentationNode, event, this, SLOT(populateSegmentCombobox()));
  }
  d->SegmentationNode = segmentationNode;
  this->populateSegmentCombobox();
}

//-----------------------------------------------------------------------------
void qKSDLSegmentSelectorWidget::populateSegmentCombobox()
{
  Q_D(qKSDLSegmentSelectorWidget);
  // Clearing an unblocked box would emit currentIndexChanged(-1), and onCurrentSegmentChanged()
  // would then replace the stored ID with an empty one. The previous block state is restored,
  // rather than set to false, so that a block placed by a caller holds.
  const bool wasBlocked = d->comboBox_Segment->blockSignals(true);
  d->comboBox_Segment->clear();
  d->comboBox_Segment->blockSignals(wasBlocked);
  // Blocked for the same reason: a change of the checked items would make
  // onSegmentMultiSelectionChanged() rebuild the stored list from an empty box.
  const bool wasCheckableBlocked = d->CheckableComboBox_Segment->blockSignals(true);
  d->CheckableComboBox_Segment->clear();
  d->CheckableComboBox_Segment->blockSignals(wasCheckableBlocked);

  vtkSegmentation* segmentation = d->SegmentationNode ? d->SegmentationNode->GetSegmentation() : nullptr;
  // With nothing to list, the label and both boxes make way for a message that tells a missing
  // node from a node without segments.
  if (!segmentation || segmentation->GetNumberOfSegments() == 0)
  {
    d->setMessage(!d->SegmentationNode ? tr("No node is selected") + " " : tr("No segments in segmentation") + " ");
    d->label_Segment->setVisible(false);
    d->comboBox_Segment->setVisible(false);
    d->CheckableComboBox_Segment->setVisible(false);
    return;
  }
  d->label_Segment->setVisible(true);
  d->setMessage(QString());

  std::vector<std::string> segmentIDs;
  segmentation->GetSegmentIDs(segmentIDs);
  if (d->MultiSelection)
  {
    d->CheckableComboBox_Segment->setVisible(true);
    const bool wasBlocked = d->CheckableComboBox_Segment->blockSignals(true);
    for (const std::string& id : segmentIDs)
    {
      vtkSegment* segment = segmentation->GetSegment(id);
      // The name is for display and the ID goes into the item data, so segments with equal or
      // missing names can still be told apart.
      d->CheckableComboBox_Segment->addItem(QString::fromUtf8(segment && segment->GetName() ? segment->GetName() : ""),
        QString::fromUtf8(id.c_str()));
    }
    d->CheckableComboBox_Segment->blockSignals(wasBlocked);
    const QStringList selected = d->SelectedSegmentIDs;
    // Ticks the stored IDs again in the fresh items, drops those whose segment is gone and, if any
    // were dropped, emits the change once.
    this->setSelectedSegmentIDs(selected);
    return;
  }
  d->comboBox_Segment->setVisible(true);
  const bool wasComboBlocked = d->comboBox_Segment->blockSignals(true);
  // "None" takes row 0 and moves the segments down by one, which segmentIDs() and the fallback
  // index below account for.
  if (this->noneEnabled())
  {
    d->comboBox_Segment->addItem("None", "None");
  }
  QStringList ids;
  for (const std::string& id : segmentIDs)
  {
    vtkSegment* segment = segmentation->GetSegment(id);
    ids << QString::fromUtf8(id.c_str());
    d->comboBox_Segment->addItem(QString::fromUtf8(segment && segment->GetName() ? segment->GetName() : ""),
      QString::fromUtf8(id.c_str()));
  }
  d->comboBox_Segment->blockSignals(wasComboBlocked);
  // The earlier choice still holds if its segment is listed, or if it was empty and "None" is
  // offered. The row is then restored with signals blocked, because the selection itself has not
  // changed.
  if (ids.contains(d->CurrentSegmentID) || (d->CurrentSegmentID.isEmpty() && this->noneEnabled()))
  {
    const bool blocked = d->comboBox_Segment->blockSignals(true);
    this->setCurrentSegmentID(d->CurrentSegmentID);
    d->comboBox_Segment->blockSignals(blocked);
  }
  else
  {
    const bool blocked = d->comboBox_Segment->blockSignals(true);
    // Filling an empty combo box makes its first item current while signals are blocked. Going
    // back to -1 quietly ensures that the next call is a real change, so it emits, stores the new
    // ID and informs listeners. With "None", A and B listed and a removed segment C stored, row 1
    // (A) is chosen; without "None", A is at row 0.
    d->comboBox_Segment->setCurrentIndex(-1);
    d->comboBox_Segment->blockSignals(blocked);
    d->comboBox_Segment->setCurrentIndex(this->noneEnabled() ? 1 : 0);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSegmentSelectorWidget::setCurrentSegmentID(QString segmentID)
{
  Q_D(qKSDLSegmentSelectorWidget);
  if (d->MultiSelection)
  {
    qCritical().nospace() << Q_FUNC_INFO << ": Multi-selection is on, use setSelectedSegmentIDs instead";
    return;
  }
  // An empty ID stands for "None", which sits at row 0 when it is offered.
  if (segmentID.isEmpty() && this->noneEnabled())
  {
    d->comboBox_Segment->setCurrentIndex(0);
    return;
  }
  const int index = d->comboBox_Segment->findData(segmentID);
  // An ID that is not listed leaves the selection as it is. The stored ID is not written here; it
  // follows through the box's signal and onCurrentSegmentChanged().
  if (index >= 0 && index != d->comboBox_Segment->currentIndex())
  {
    d->comboBox_Segment->setCurrentIndex(index);
  }
}

QString qKSDLSegmentSelectorWidget::currentSegmentID()
{
  Q_D(qKSDLSegmentSelectorWidget);
  if (d->MultiSelection)
  {
    qCritical().nospace() << Q_FUNC_INFO << ": Multi-selection is on, use selectedSegmentIDs instead";
    return QString();
  }
  return d->CurrentSegmentID;
}

void qKSDLSegmentSelectorWidget::onCurrentSegmentChanged(int index)
{
  Q_D(qKSDLSegmentSelectorWidget);
  d->setMessage(QString());
  if (!d->SegmentationNode)
  {
    return;
  }
  // Index -1 has no item data and yields an empty ID, the same result as choosing "None".
  const QString id = d->comboBox_Segment->itemData(index).toString();
  d->CurrentSegmentID = (id == "None") ? QString() : id;
  emit currentSegmentChanged(d->CurrentSegmentID);
}

//-----------------------------------------------------------------------------
void qKSDLSegmentSelectorWidget::setSelectedSegmentIDs(QStringList segmentIDList)
{
  Q_D(qKSDLSegmentSelectorWidget);
  if (!d->MultiSelection)
  {
    qCritical().nospace() << Q_FUNC_INFO << ": Multi-selection is off, use setCurrentSegmentID instead";
    return;
  }
  if (!d->SegmentationNode)
  {
    return;
  }
  vtkSegmentation* segmentation = d->SegmentationNode->GetSegmentation();
  QStringList valid;
  for (const QString& id : segmentIDList)
  {
    // IDs without a segment in the current segmentation are dropped silently; the others keep the
    // order given.
    if (segmentation->GetSegment(id.toUtf8().constData()))
    {
      valid << id;
    }
  }
  // The comparison depends on order, so B, A counts as a change from A, B even though the same
  // boxes are ticked.
  const bool changed = (valid != d->SelectedSegmentIDs);
  d->SelectedSegmentIDs = valid;
  const QSet<QString> ticked(valid.begin(), valid.end());
  // Without the block, each ticked box could emit and have the stored list rebuilt from a
  // half-updated state.
  const bool wasBlocked = d->CheckableComboBox_Segment->blockSignals(true);
  QAbstractItemModel* model = d->CheckableComboBox_Segment->checkableModel();
  for (int row = 0; model && row < model->rowCount(); ++row)
  {
    const QModelIndex index = model->index(row, 0);
    const Qt::CheckState state = ticked.contains(index.data(Qt::UserRole).toString()) ? Qt::Checked : Qt::Unchecked;
    if (d->CheckableComboBox_Segment->checkState(index) != state)
    {
      d->CheckableComboBox_Segment->setCheckState(index, state);
    }
  }
  d->CheckableComboBox_Segment->blockSignals(wasBlocked);
  d->CheckableComboBox_Segment->update();
  // The boxes are ticked quietly; a selection that differs from the stored
  // one (a vanished segment dropped, another list given) is reported once.
  if (changed && !wasBlocked)
  {
    this->onSegmentMultiSelectionChanged();
  }
}

QStringList qKSDLSegmentSelectorWidget::selectedSegmentIDs()
{
  Q_D(qKSDLSegmentSelectorWidget);
  if (!d->MultiSelection)
  {
    qCritical().nospace() << Q_FUNC_INFO << ": Multi-selection is off, use currentSegmentID instead";
    return QStringList();
  }
  return d->SelectedSegmentIDs;
}

void qKSDLSegmentSelectorWidget::onSegmentMultiSelectionChanged()
{
  Q_D(qKSDLSegmentSelectorWidget);
  d->setMessage(QString());
  if (!d->SegmentationNode)
  {
    return;
  }
  // The list is rebuilt from the checked items, so after a change it follows the order given by
  // checkedIndexes(), not the order passed to setSelectedSegmentIDs().
  d->SelectedSegmentIDs.clear();
  for (const QModelIndex& index : d->CheckableComboBox_Segment->checkedIndexes())
  {
    d->SelectedSegmentIDs << index.data(Qt::UserRole).toString();
  }
  emit segmentSelectionChanged(d->SelectedSegmentIDs);
}

QStringList qKSDLSegmentSelectorWidget::segmentIDs()
{
  Q_D(qKSDLSegmentSelectorWidget);
  // The segments are listed by the box of the current selection mode; the
  // "None" item of the single-selection box is no segment.
  QStringList ids;
  QComboBox* box = d->MultiSelection ? static_cast<QComboBox*>(d->CheckableComboBox_Segment) : d->comboBox_Segment;
  // Example: with "None", A and B in the single box the loop starts at 1 and returns A and B. The
  // checkable box gets no "None" item, so it is read from row 0.
  const int first = (!d->MultiSelection && this->noneEnabled() && box->count() > 0) ? 1 : 0;
  for (int i = first; i < box->count(); ++i)
  {
    ids << box->itemData(i).toString();
  }
  return ids;
}

//-----------------------------------------------------------------------------
vtkKSDLNode* qKSDLSegmentSelectorWidget::currentNode()
{
  Q_D(qKSDLSegmentSelectorWidget);
  return d->KSDLNodeComboBox_Segmentation->currentNode();
}

QString qKSDLSegmentSelectorWidget::currentNodeID()
{
  Q_D(qKSDLSegmentSelectorWidget);
  return d->KSDLNodeComboBox_Segmentation->currentNodeID();
}

void qKSDLSegmentSelectorWidget::setCurrentNode(vtkKSDLNode* node)
{
  Q_D(qKSDLSegmentSelectorWidget);
  // Just moves the selector; the segment list and the observers follow through its
  // currentNodeChanged() signal.
  d->KSDLNodeComboBox_Segmentation->setCurrentNode(node);
}

void qKSDLSegmentSelectorWidget::setCurrentNodeID(const QString& nodeID)
{
  Q_D(qKSDLSegmentSelectorWidget);
  d->KSDLNodeComboBox_Segmentation->setCurrentNodeID(nodeID);
}

//-----------------------------------------------------------------------------
bool qKSDLSegmentSelectorWidget::noneEnabled() const
{
  Q_D(const qKSDLSegmentSelectorWidget);
  // The flag lives in the node selector and governs two things: whether no node may be chosen
  // there, and whether the single-selection segment box gets a "None" item.
  return d->KSDLNodeComboBox_Segmentation->noneEnabled();
}

void qKSDLSegmentSelectorWidget::setNoneEnabled(bool enable)
{
  Q_D(qKSDLSegmentSelectorWidget);
  d->KSDLNodeComboBox_Segmentation->setNoneEnabled(enable);
  // The rebuild adds or removes the "None" item. If "None" was chosen and is now disabled, the
  // first segment is selected and currentSegmentChanged() is emitted.
  this->populateSegmentCombobox();
}

bool qKSDLSegmentSelectorWidget::editEnabled() const
{
  Q_D(const qKSDLSegmentSelectorWidget);
  return d->KSDLNodeComboBox_Segmentation->editEnabled();
}

void qKSDLSegmentSelectorWidget::setEditEnabled(bool enable)
{
  Q_D(qKSDLSegmentSelectorWidget);
  d->KSDLNodeComboBox_Segmentation->setEditEnabled(enable);
}

bool qKSDLSegmentSelectorWidget::segmentationNodeSelectorVisible() const
{
  Q_D(const qKSDLSegmentSelectorWidget);
  return d->KSDLNodeComboBox_Segmentation->isVisible();
}

void qKSDLSegmentSelectorWidget::setSegmentationNodeSelectorVisible(bool visible)
{
  Q_D(qKSDLSegmentSelectorWidget);
  d->KSDLNodeComboBox_Segmentation->setVisible(visible);
}

bool qKSDLSegmentSelectorWidget::selectNodeUponCreation() const
{
  Q_D(const qKSDLSegmentSelectorWidget);
  return d->KSDLNodeComboBox_Segmentation->selectNodeUponCreation();
}

void qKSDLSegmentSelectorWidget::setSelectNodeUponCreation(bool value)
{
  Q_D(qKSDLSegmentSelectorWidget);
  d->KSDLNodeComboBox_Segmentation->setSelectNodeUponCreation(value);
}

QString qKSDLSegmentSelectorWidget::message() const
{
  Q_D(const qKSDLSegmentSelectorWidget);
  // isHidden() reflects the label's own state, so a message can be read even while the widget or
  // its window is not yet shown.
  return d->label_Message->isHidden() ? QString() : d->label_Message->text();
}

//-----------------------------------------------------------------------------
bool qKSDLSegmentSelectorWidget::multiSelection() const
{
  Q_D(const qKSDLSegmentSelectorWidget);
  return d->MultiSelection;
}

void qKSDLSegmentSelectorWidget::setMultiSelection(bool multi)
{
  Q_D(qKSDLSegmentSelectorWidget);
  d->MultiSelection = multi;
  // The visibility is switched before populating: with segments present, populateSegmentCombobox()
  // shows the active box but does not hide the other, and without segments it hides both.
  d->CheckableComboBox_Segment->setVisible(multi);
  d->comboBox_Segment->setVisible(!multi);
  if (multi)
  {
    // The selection of the mode being left is dropped, so nothing is carried over. Going back to
    // single selection starts from "None" if that is enabled, otherwise from the first segment.
    d->CurrentSegmentID.clear();
  }
  else
  {
    d->SelectedSegmentIDs.clear();
  }
  this->populateSegmentCombobox();
}

//-----------------------------------------------------------------------------
bool qKSDLSegmentSelectorWidget::horizontalLayout() const
{
  Q_D(const qKSDLSegmentSelectorWidget);
  const int index = d->gridLayout->indexOf(d->frame_Segment);
  // If the frame is not in the grid, row keeps -1 and the layout counts as vertical.
  int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
  if (index >= 0)
  {
    d->gridLayout->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
  }
  return row == 0;
}

void qKSDLSegmentSelectorWidget::setHorizontalLayout(bool horizontal)
{
  Q_D(qKSDLSegmentSelectorWidget);
  // The frame is taken out of its old cell first, so that the grid holds it once, either at row 0,
  // column 1 or at row 1, column 0. horizontalLayout() derives its answer from that row.
  d->gridLayout->removeWidget(d->frame_Segment);
  if (horizontal)
  {
    d->gridLayout->addWidget(d->frame_Segment, 0, 1);
    // Side by side, the label is emptied to save width and the boxes may vary in height; stacked,
    // the label returns and the Fixed vertical policies keep each box at its natural height.
    d->label_Segment->setText("");
    d->KSDLNodeComboBox_Segmentation->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    d->comboBox_Segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    d->CheckableComboBox_Segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  }
  else
  {
    d->gridLayout->addWidget(d->frame_Segment, 1, 0);
    d->label_Segment->setText("Segment: ");
    d->KSDLNodeComboBox_Segmentation->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    d->comboBox_Segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    d->CheckableComboBox_Segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
}
