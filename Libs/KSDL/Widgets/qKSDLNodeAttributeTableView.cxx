/*
 * Shows the attributes of a node as an editable table of names and values.
 * populateAttributeTable() rebuilds the rows from the node whenever it is modified, and
 * onAttributeChanged() writes cell edits back. Code that fills cells itself blocks the table's
 * signals, so that its own changes are not taken for edits. Name cells also hold the name under
 * Qt::UserRole, which lets a rename find the attribute it started from. Since a rebuild deletes
 * the table's items, item pointers must not be used after the node has reported a change.
 */
#include "qKSDLNodeAttributeTableView.h"

#include "ui_qKSDLNodeAttributeTableView.h"

#include <QSet>
#include <QTimer>
#include <QToolTip>

#include <vtkCommand.h>
#include <vtkKSDLNode.h>

class qKSDLNodeAttributeTableViewPrivate : public Ui_qKSDLNodeAttributeTableView
{
  Q_DECLARE_PUBLIC(qKSDLNodeAttributeTableView);

protected:
  qKSDLNodeAttributeTableView* const q_ptr;

public:
  qKSDLNodeAttributeTableViewPrivate(qKSDLNodeAttributeTableView& object)
    : q_ptr(&object)
  {
  }
  void init();

  // Not owned. It is a plain pointer, cleared by onInspectedNodeDeleted() when the node goes away.
  vtkKSDLNode* InspectedNode = nullptr;
  QPoint MessagePosition;
  // Text of the last refused rename; it stays readable through lastMessage() after the tooltip is
  // gone.
  QString Message;
  QTimer MessageTimer;
};

//-----------------------------------------------------------------------------
void qKSDLNodeAttributeTableViewPrivate::init()
{
  Q_Q(qKSDLNodeAttributeTableView);
  this->setupUi(q);
  // One tooltip for each start of the timer.
  this->MessageTimer.setSingleShot(true);
  QObject::connect(this->NodeAttributesTable, SIGNAL(itemChanged(QTableWidgetItem*)), q,
    SLOT(onAttributeChanged(QTableWidgetItem*)));
  QObject::connect(&this->MessageTimer, SIGNAL(timeout()), q, SLOT(showMessage()));
  // Sets the headers and column widths even though there is no node yet.
  q->populateAttributeTable();
}

//-----------------------------------------------------------------------------
qKSDLNodeAttributeTableView::qKSDLNodeAttributeTableView(QWidget* parent)
  : QWidget(parent)
  , d_ptr(new qKSDLNodeAttributeTableViewPrivate(*this))
{
  Q_D(qKSDLNodeAttributeTableView);
  d->init();
}

qKSDLNodeAttributeTableView::~qKSDLNodeAttributeTableView() = default;

//-----------------------------------------------------------------------------
void qKSDLNodeAttributeTableView::setInspectedNode(vtkKSDLNode* node)
{
  Q_D(qKSDLNodeAttributeTableView);
  // Both connections are moved while InspectedNode still names the old node, which has to be
  // disconnected.
  this->qvtkReconnect(d->InspectedNode, node, vtkCommand::ModifiedEvent, this, SLOT(populateAttributeTable()));
  // A node deleted while inspected must not be used afterwards.
  this->qvtkReconnect(d->InspectedNode, node, vtkCommand::DeleteEvent, this, SLOT(onInspectedNodeDeleted()));
  d->InspectedNode = node;
  this->populateAttributeTable();
}

vtkKSDLNode* qKSDLNodeAttributeTableView::inspectedNode() const
{
  Q_D(const qKSDLNodeAttributeTableView);
  return d->InspectedNode;
}

//-----------------------------------------------------------------------------
int qKSDLNodeAttributeTableView::attributeCount() const
{
  Q_D(const qKSDLNodeAttributeTableView);
  // Counts table rows, which can include rows added by setAttribute() while no node is inspected.
  return d->NodeAttributesTable->rowCount();
}

QStringList qKSDLNodeAttributeTableView::attributes() const
{
  Q_D(const qKSDLNodeAttributeTableView);
  QStringList names;
  for (int row = 0; row < d->NodeAttributesTable->rowCount(); ++row)
  {
    QTableWidgetItem* item = d->NodeAttributesTable->item(row, 0);
    // A row without a name item still adds an entry, so that list positions match row numbers.
    names << (item ? item->text() : QString());
  }
  return names;
}

QString qKSDLNodeAttributeTableView::attributeValue(const QString& attributeName) const
{
  Q_D(const qKSDLNodeAttributeTableView);
  QTableWidgetItem* nameItem = this->findAttributeNameItem(attributeName);
  if (!nameItem)
  {
    // A null string means that no single row matched. A matched row without a value item gives an
    // empty string that is not null, so callers can tell the two apart.
    return QString();
  }
  QTableWidgetItem* valueItem = d->NodeAttributesTable->item(nameItem->row(), 1);
  return valueItem ? valueItem->text() : QString("");
}

QItemSelectionModel* qKSDLNodeAttributeTableView::selectionModel() const
{
  Q_D(const qKSDLNodeAttributeTableView);
  return d->NodeAttributesTable->selectionModel();
}

void qKSDLNodeAttributeTableView::selectItemRange(int topRow, int leftColumn, int bottomRow, int rightColumn)
{
  Q_D(qKSDLNodeAttributeTableView);
  // The bounds are inclusive: 0, 0, 1, 1 selects four cells. The range is added to the current
  // selection.
  d->NodeAttributesTable->setRangeSelected(QTableWidgetSelectionRange(topRow, leftColumn, bottomRow, rightColumn),
    true);
}

QString qKSDLNodeAttributeTableView::lastMessage() const
{
  Q_D(const qKSDLNodeAttributeTableView);
  return d->Message;
}

//-----------------------------------------------------------------------------
void qKSDLNodeAttributeTableView::populateAttributeTable()
{
  Q_D(qKSDLNodeAttributeTableView);
  // Without the block, filling the cells would emit itemChanged, and onAttributeChanged() would
  // write to the node that is being read.
  const bool wasBlocked = d->NodeAttributesTable->blockSignals(true);
  // Deletes the header items as well as the cells, which is why the labels are set again. The row
  // count is not changed by this call and is set below.
  d->NodeAttributesTable->clear();
  d->NodeAttributesTable->setHorizontalHeaderLabels(QStringList() << tr("Attribute name") << tr("Attribute value"));
  // Half the table's width less a small margin: a table 420 wide gets two columns of 200.
  const int width = d->NodeAttributesTable->width() / 2 - 10;
  d->NodeAttributesTable->setColumnWidth(0, width);
  d->NodeAttributesTable->setColumnWidth(1, width);
  if (!d->InspectedNode)
  {
    d->NodeAttributesTable->setRowCount(0);
  }
  else
  {
    const std::vector<std::string> names = d->InspectedNode->GetAttributeNames();
    d->NodeAttributesTable->setRowCount(static_cast<int>(names.size()));
    int row = 0;
    for (const std::string& name : names)
    {
      QTableWidgetItem* nameItem = new QTableWidgetItem(QString::fromUtf8(name.c_str()));
      // The visible text changes with an edit, while this copy keeps the name the node knows.
      nameItem->setData(Qt::UserRole, QString::fromUtf8(name.c_str()));
      d->NodeAttributesTable->setItem(row, 0, nameItem);
      const char* value = d->InspectedNode->GetAttribute(name.c_str());
      d->NodeAttributesTable->setItem(row, 1, new QTableWidgetItem(QString::fromUtf8(value ? value : "")));
      ++row;
    }
  }
  // Restores the earlier state, so a caller that had already blocked signals keeps them blocked.
  d->NodeAttributesTable->blockSignals(wasBlocked);
}

//-----------------------------------------------------------------------------
void qKSDLNodeAttributeTableView::onAttributeChanged(QTableWidgetItem* changedItem)
{
  Q_D(qKSDLNodeAttributeTableView);
  // With no node there is nothing to write to, so edits then stay in the table.
  if (!changedItem || !d->InspectedNode || changedItem->tableWidget() != d->NodeAttributesTable)
  {
    return;
  }
  const int row = changedItem->row();
  if (changedItem->column() == 1)
  {
    QTableWidgetItem* nameItem = d->NodeAttributesTable->item(row, 0);
    const QString name = nameItem ? nameItem->text() : QString();
    // The write can rebuild the table and delete changedItem, so nothing may use the item after
    // this line.
    d->InspectedNode->SetAttribute(name.toUtf8().constData(), changedItem->text().toUtf8().constData());
  }
  else if (changedItem->column() == 0)
  {
    // The cell already shows the new text; the old name comes from the copy stored with the item.
    const QString oldName = changedItem->data(Qt::UserRole).toString();
    const QString newName = changedItem->text();
    QTableWidgetItem* valueItem = d->NodeAttributesTable->item(row, 1);
    const QString value = valueItem ? valueItem->text() : QString();
    // With attributes A and B, renaming B to A finds A in the node: the cell goes back to B and
    // the node is not touched.
    if (d->InspectedNode->GetAttribute(newName.toUtf8().constData()))
    {
      // Blocked so that putting the old name back is not handled as another rename.
      const bool wasBlocked = d->NodeAttributesTable->blockSignals(true);
      changedItem->setText(oldName);
      d->NodeAttributesTable->blockSignals(wasBlocked);
      d->Message = tr("There is already an attribute with the same name");
      d->MessagePosition =
        d->NodeAttributesTable->mapToGlobal(d->NodeAttributesTable->visualItemRect(changedItem).bottomLeft());
      // A zero timeout shows the tooltip once control is back in the event loop, after the edit
      // has been dealt with.
      d->MessageTimer.start(0);
    }
    else
    {
      // A rename is a removal followed by an addition under the new name. The value was read from
      // the table beforehand, as the removal discards it in the node.
      const int wasModifying = d->InspectedNode->StartModify();
      d->InspectedNode->RemoveAttribute(oldName.toUtf8().constData());
      d->InspectedNode->SetAttribute(newName.toUtf8().constData(), value.toUtf8().constData());
      // Storing the new name emits itemChanged. Unblocked, the slot would run again, find the new
      // name already in the node and report it as a duplicate.
      const bool wasBlocked = d->NodeAttributesTable->blockSignals(true);
      changedItem->setData(Qt::UserRole, newName);
      d->NodeAttributesTable->blockSignals(wasBlocked);
      // Comes last because a ModifiedEvent rebuilds the table, and changedItem would not survive
      // that.
      d->InspectedNode->EndModify(wasModifying);
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLNodeAttributeTableView::showMessage()
{
  Q_D(qKSDLNodeAttributeTableView);
  QToolTip::showText(d->MessagePosition, d->Message);
}

//-----------------------------------------------------------------------------
QString qKSDLNodeAttributeTableView::generateNewAttributeName() const
{
  Q_D(const qKSDLNodeAttributeTableView);
  const QString baseName("NewAttributeName");
  QString name = baseName;
  int i = 0;
  // Tries the bare name first, then numbers from 1: if NewAttributeName and NewAttributeName1
  // exist, the result is NewAttributeName2. Without a node the bare name is returned at once.
  while (d->InspectedNode && d->InspectedNode->GetAttribute(name.toUtf8().constData()))
  {
    name = QString("%1%2").arg(baseName).arg(++i);
  }
  return name;
}

QTableWidgetItem* qKSDLNodeAttributeTableView::findAttributeNameItem(const QString& attributeName) const
{
  Q_D(const qKSDLNodeAttributeTableView);
  // MatchFixedString ignores letter case, so "color" also finds "Color". Callers that need the
  // exact name compare the text themselves.
  const QList<QTableWidgetItem*> found = d->NodeAttributesTable->findItems(attributeName, Qt::MatchFixedString);
  QTableWidgetItem* nameItem = nullptr;
  int nameItems = 0;
  for (QTableWidgetItem* item : found)
  {
    // The search covers both columns; a value that happens to equal the name is not counted.
    if (item->column() == 0)
    {
      nameItem = item;
      ++nameItems;
    }
  }
  // Rows "Color" and "color" both match either spelling; null is returned rather than picking one
  // of them.
  return nameItems == 1 ? nameItem : nullptr;
}

//-----------------------------------------------------------------------------
void qKSDLNodeAttributeTableView::addAttribute()
{
  Q_D(qKSDLNodeAttributeTableView);
  if (!d->InspectedNode)
  {
    return;
  }
  const QString name = this->generateNewAttributeName();
  // The row goes in before the node is written. The other way round, the node's event would
  // rebuild the table with the new attribute and this insertion would make a second row for it.
  const bool wasBlocked = d->NodeAttributesTable->blockSignals(true);
  const int row = d->NodeAttributesTable->rowCount();
  d->NodeAttributesTable->insertRow(row);
  QTableWidgetItem* nameItem = new QTableWidgetItem(name);
  nameItem->setData(Qt::UserRole, name);
  d->NodeAttributesTable->setItem(row, 0, nameItem);
  d->NodeAttributesTable->setItem(row, 1, new QTableWidgetItem(QString()));
  d->NodeAttributesTable->blockSignals(wasBlocked);
  d->InspectedNode->SetAttribute(name.toUtf8().constData(), "");
}

//-----------------------------------------------------------------------------
void qKSDLNodeAttributeTableView::removeSelectedAttributes()
{
  Q_D(qKSDLNodeAttributeTableView);
  if (!d->InspectedNode)
  {
    return;
  }
  QList<int> rows;
  for (QTableWidgetItem* item : d->NodeAttributesTable->selectedItems())
  {
    // Selected cells are listed one by one, so a row with both cells selected would otherwise
    // appear twice.
    if (!rows.contains(item->row()))
    {
      rows << item->row();
    }
  }
  // Names are collected before anything is removed, because a rebuild of the table would delete
  // the items and shift the rows.
  QStringList names;
  for (int row : rows)
  {
    QTableWidgetItem* nameItem = d->NodeAttributesTable->item(row, 0);
    if (nameItem)
    {
      names << nameItem->text();
    }
  }
  const int wasModifying = d->InspectedNode->StartModify();
  for (const QString& name : names)
  {
    d->InspectedNode->RemoveAttribute(name.toUtf8().constData());
  }
  // Marks the node modified so that the table is rebuilt without the removed rows.
  d->InspectedNode->Modified();
  d->InspectedNode->EndModify(wasModifying);
}

//-----------------------------------------------------------------------------
void qKSDLNodeAttributeTableView::setAttribute(const QString& attributeName, const QString& attributeValue)
{
  Q_D(qKSDLNodeAttributeTableView);
  // A null name is ignored. An empty one can still match an existing row, but it does not create a
  // new one further down.
  if (attributeName.isNull())
  {
    return;
  }
  // Attribute names are case-sensitive in the node: a row whose name
  // differs in letter case names another attribute and must not be changed.
  QTableWidgetItem* nameItem = this->findAttributeNameItem(attributeName);
  if (nameItem && nameItem->text() != attributeName)
  {
    nameItem = nullptr;
  }
  if (nameItem)
  {
    // A null value asks for removal; an empty string is an ordinary value. The row itself goes
    // when the node's event rebuilds the table.
    if (attributeValue.isNull())
    {
      if (d->InspectedNode)
      {
        d->InspectedNode->RemoveAttribute(attributeName.toUtf8().constData());
      }
      return;
    }
    QTableWidgetItem* valueItem = d->NodeAttributesTable->item(nameItem->row(), 1);
    if (!valueItem)
    {
      valueItem = new QTableWidgetItem;
      d->NodeAttributesTable->setItem(nameItem->row(), 1, valueItem);
    }
    // Signals are not blocked here: itemChanged takes the new value to the node through
    // onAttributeChanged().
    valueItem->setText(attributeValue);
    return;
  }
  if (attributeName.isEmpty() || attributeValue.isNull())
  {
    return;
  }
  // As in addAttribute(), the row is inserted silently before the node is written, which avoids a
  // second row. Without a node the row exists in the table alone.
  const bool wasBlocked = d->NodeAttributesTable->blockSignals(true);
  const int row = d->NodeAttributesTable->rowCount();
  d->NodeAttributesTable->insertRow(row);
  QTableWidgetItem* newNameItem = new QTableWidgetItem(attributeName);
  newNameItem->setData(Qt::UserRole, attributeName);
  d->NodeAttributesTable->setItem(row, 0, newNameItem);
  d->NodeAttributesTable->setItem(row, 1, new QTableWidgetItem(attributeValue));
  d->NodeAttributesTable->blockSignals(wasBlocked);
  if (d->InspectedNode)
  {
    d->InspectedNode->SetAttribute(attributeName.toUtf8().constData(), attributeValue.toUtf8().constData());
  }
}

//-----------------------------------------------------------------------------
void qKSDLNodeAttributeTableView::renameAttribute(const QString& oldName, const QString& newName)
{
  // Only the row of exactly that (case-sensitive) name is renamed.
  QTableWidgetItem* nameItem = this->findAttributeNameItem(oldName);
  if (nameItem && nameItem->text() == oldName)
  {
    // The edit runs through onAttributeChanged(), which renames the attribute in the node, or puts
    // the old name back if the new one is taken.
    nameItem->setText(newName);
  }
}

//-----------------------------------------------------------------------------
void qKSDLNodeAttributeTableView::onInspectedNodeDeleted()
{
  Q_D(qKSDLNodeAttributeTableView);
  this->qvtkDisconnect(d->InspectedNode);
  // Cleared before the rebuild, which would otherwise read attributes from the node being deleted.
  d->InspectedNode = nullptr;
  this->populateAttributeTable();
}
