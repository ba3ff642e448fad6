#include "qKSDLTableModel.h"

#include <vtkKSDLTableNode.h>

#include <vtkAbstractArray.h>
#include <vtkBitArray.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>
#include <vtkTable.h>
#include <vtkVariant.h>

#include <QDebug>
#include <QFont>
#include <QSet>
#include <QSignalBlocker>

#include <algorithm>

//-----------------------------------------------------------------------------
class qKSDLTableModelPrivate
{
  Q_DECLARE_PUBLIC(qKSDLTableModel);

protected:
  qKSDLTableModel* const q_ptr;

public:
  explicit qKSDLTableModelPrivate(qKSDLTableModel& object)
    : q_ptr(&object)
  {
  }
  virtual ~qKSDLTableModelPrivate()
  {
    if (this->TableNode)
    {
      this->TableNode->RemoveObserver(this->CallBack);
    }
  }
  void init();
  /// Letters of a model column: 0 A, 25 Z, 26 AA.
  static QString columnNameFromIndex(int index);
  QString columnTooltipText(int tableColumn);
  static bool isCharType(int dataType) { return dataType == VTK_CHAR || dataType == VTK_UNSIGNED_CHAR || dataType == VTK_SIGNED_CHAR; }

  vtkSmartPointer<vtkCallbackCommand> CallBack;
  vtkSmartPointer<vtkKSDLTableNode> TableNode;
  bool Transposed = false;
};

//-----------------------------------------------------------------------------
void qKSDLTableModelPrivate::init()
{
  Q_Q(qKSDLTableModel);
  this->CallBack = vtkSmartPointer<vtkCallbackCommand>::New();
  this->CallBack->SetClientData(q);
  this->CallBack->SetCallback(qKSDLTableModel::onKSDLNodeEvent);
  q->setColumnCount(0);
  QObject::connect(q, SIGNAL(itemChanged(QStandardItem*)), q, SLOT(onItemChanged(QStandardItem*)));
}

//-----------------------------------------------------------------------------
QString qKSDLTableModelPrivate::columnNameFromIndex(int index)
{
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  QString name;
  for (int n = index; n >= 0; n = n / 26 - 1)
  {
    name.prepend(QChar(letters[n % 26]));
  }
  return name;
}

//-----------------------------------------------------------------------------
QString qKSDLTableModelPrivate::columnTooltipText(int tableColumn)
{
  if (!this->TableNode)
  {
    return QString();
  }
  const std::string columnName = this->TableNode->GetColumnName(tableColumn);
  const QString name = QString::fromStdString(columnName);
  const QString title = QString::fromStdString(this->TableNode->GetColumnTitle(columnName));
  const QString description = QString::fromStdString(this->TableNode->GetColumnDescription(columnName));
  const QString unitLabel = QString::fromStdString(this->TableNode->GetColumnUnitLabel(columnName));
  QStringList parts;
  if (title == name || title.isEmpty())
  {
    parts << QString("<b>%1</b>").arg(name);
  }
  else
  {
    parts << QString("<b>%1</b> <code>&lt;%2&gt;</code>").arg(title, name);
  }
  if (!unitLabel.isEmpty())
  {
    parts << qKSDLTableModel::tr("Unit: %1").arg(unitLabel);
  }
  if (!description.isEmpty())
  {
    parts << description;
  }
  vtkNew<vtkStringArray> propertyNames;
  this->TableNode->GetAllColumnPropertyNames(propertyNames);
  QString items;
  for (vtkIdType i = 0; i < propertyNames->GetNumberOfValues(); ++i)
  {
    const std::string propertyName = propertyNames->GetValue(i);
    if (propertyName.empty() || propertyName == "title" || propertyName == "description" || propertyName == "unitLabel")
    {
      continue;
    }
    const std::string value = this->TableNode->GetColumnProperty(columnName, propertyName);
    if (!value.empty())
    {
      items += QString("<li>%1: %2</li>").arg(QString::fromStdString(propertyName), QString::fromStdString(value));
    }
  }
  if (!items.isEmpty())
  {
    parts << qKSDLTableModel::tr("Properties:") + "<ul>" + items + "</ul>";
  }
  return parts.join("<p>");
}

//-----------------------------------------------------------------------------
qKSDLTableModel::qKSDLTableModel(QObject* parent)
  : qKSDLTableModel(new qKSDLTableModelPrivate(*this), parent)
{
}

//-----------------------------------------------------------------------------
qKSDLTableModel::qKSDLTableModel(qKSDLTableModelPrivate* pimpl, QObject* parent)
  : Superclass(parent)
  , d_ptr(pimpl)
{
  Q_D(qKSDLTableModel);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLTableModel::~qKSDLTableModel() = default;

//-----------------------------------------------------------------------------
vtkKSDLTableNode* qKSDLTableModel::ksdlTableNode() const
{
  Q_D(const qKSDLTableModel);
  return d->TableNode;
}

//-----------------------------------------------------------------------------
void qKSDLTableModel::setKSDLTableNode(vtkKSDLTableNode* node)
{
  Q_D(qKSDLTableModel);
  if (d->TableNode)
  {
    d->TableNode->RemoveObserver(d->CallBack);
  }
  if (node)
  {
    node->AddObserver(vtkCommand::ModifiedEvent, d->CallBack, 0.0);
  }
  d->TableNode = node;
  this->updateModelFromKSDL();
}

//-----------------------------------------------------------------------------
bool qKSDLTableModel::transposed() const
{
  Q_D(const qKSDLTableModel);
  return d->Transposed;
}

//-----------------------------------------------------------------------------
void qKSDLTableModel::setTransposed(bool transposed)
{
  Q_D(qKSDLTableModel);
  if (d->Transposed == transposed)
  {
    return;
  }
  d->Transposed = transposed;
  this->updateModelFromKSDL();
}

//-----------------------------------------------------------------------------
void qKSDLTableModel::updateModelFromKSDL()
{
  Q_D(qKSDLTableModel);
  QObject::disconnect(this, SIGNAL(itemChanged(QStandardItem*)), this, SLOT(onItemChanged(QStandardItem*)));
  vtkTable* table = d->TableNode ? d->TableNode->GetTable() : nullptr;
  if (!table || table->GetNumberOfColumns() == 0)
  {
    this->beginResetModel();
    this->setRowCount(0);
    this->setColumnCount(0);
    this->endResetModel();
    QObject::connect(this, SIGNAL(itemChanged(QStandardItem*)), this, SLOT(onItemChanged(QStandardItem*)));
    return;
  }
  const bool locked = d->TableNode->GetLocked();
  const int C = d->TableNode->GetUseFirstColumnAsRowHeader() ? 1 : 0;
  const int H = d->TableNode->GetUseColumnNameAsColumnHeader() ? 1 : 0;
  const int K = static_cast<int>(table->GetNumberOfColumns());
  const int R = static_cast<int>(table->GetNumberOfRows());
  const int dataRows = std::max(0, R + 1 - H);
  const int dataColumns = std::max(0, K - C);
  const bool transposed = d->Transposed;
  // A table of another shape (a new table, rows or columns added or
  // removed) is filled as a reset, without a signal per cell: every cell
  // change would otherwise make the views and proxies over the model
  // re-examine all rows, which takes minutes for a large table.
  const int modelRows = transposed ? dataColumns : dataRows;
  const int modelColumns = transposed ? dataRows : dataColumns;
  const bool reshaped = this->rowCount() != modelRows || this->columnCount() != modelColumns;
  if (reshaped)
  {
    this->beginResetModel();
    this->blockSignals(true);
  }
  this->setRowCount(modelRows);
  this->setColumnCount(modelColumns);
  QFont boldFont;
  boldFont.setWeight(75);
  const QFont normalFont;

  for (int t = C; t < K; ++t)
  {
    const int m = t - C;
    vtkAbstractArray* column = table->GetColumn(t);
    // column header
    QString header;
    if (H)
    {
      const std::string name = column && column->GetName() ? column->GetName() : "";
      header = QString::fromStdString(d->TableNode->GetColumnTitle(name));
      if (header.isEmpty())
      {
        header = QString::fromStdString(name);
      }
      const QString unit = QString::fromStdString(d->TableNode->GetColumnUnitLabel(name));
      if (!unit.isEmpty())
      {
        header += " [" + unit + "]";
      }
    }
    else
    {
      header = qKSDLTableModelPrivate::columnNameFromIndex(m);
    }
    this->setHeaderData(m, transposed ? Qt::Vertical : Qt::Horizontal, header, Qt::EditRole);

    const bool bitColumn = vtkBitArray::SafeDownCast(column) != nullptr;
    const bool charColumn = column && qKSDLTableModelPrivate::isCharType(column->GetDataType());
    for (int j = 0; j < dataRows; ++j)
    {
      const int tableRow = j - 1 + H;
      const int modelRow = transposed ? m : j;
      const int modelColumn = transposed ? j : m;
      QStandardItem* item = this->item(modelRow, modelColumn);
      const bool created = !item;
      if (created)
      {
        item = new QStandardItem();
      }
      if (tableRow < 0)
      {
        item->setData(QString::fromUtf8(column && column->GetName() ? column->GetName() : ""), Qt::DisplayRole);
        item->setData(boldFont, Qt::FontRole);
        item->setData(QVariant(), SortRole);
        item->setCheckable(false);
        item->setData(QVariant(), Qt::CheckStateRole);
      }
      else
      {
        const vtkVariant value = table->GetValue(tableRow, t);
        if (bitColumn)
        {
          item->setData(1, SortRole);
          item->setCheckable(true);
          item->setCheckState(value.ToInt() != 0 ? Qt::Checked : Qt::Unchecked);
          item->setData(QString(), Qt::DisplayRole);
        }
        else
        {
          if (charColumn)
          {
            item->setData(QString::number(value.ToInt()), Qt::DisplayRole);
          }
          else
          {
            item->setData(QString::fromStdString(value.ToString(vtkVariant::DEFAULT_FORMATTING, 6)), Qt::DisplayRole);
          }
          item->setData(QVariant(), SortRole);
          item->setCheckable(false);
          item->setData(QVariant(), Qt::CheckStateRole);
        }
        if (tableRow == 0)
        {
          item->setData(normalFont, Qt::FontRole);
        }
      }
      Qt::ItemFlags flags = item->flags();
      if (item->data(SortRole).toInt() == 1)
      {
        flags &= ~Qt::ItemIsEditable;
        flags = locked ? (flags & ~Qt::ItemIsUserCheckable) : (flags | Qt::ItemIsUserCheckable);
      }
      else
      {
        flags = locked ? (flags & ~Qt::ItemIsEditable) : (flags | Qt::ItemIsEditable);
      }
      item->setFlags(flags);
      if (created)
      {
        this->setItem(modelRow, modelColumn, item);
      }
    }
  }

  // row headers
  for (int j = 0; j < dataRows; ++j)
  {
    QString header;
    if (C)
    {
      const int tableRow = j - 1 + H;
      vtkAbstractArray* first = table->GetColumn(0);
      header = tableRow < 0 ? QString::fromUtf8(first && first->GetName() ? first->GetName() : "")
                            : QString::fromStdString(table->GetValue(tableRow, 0).ToString(vtkVariant::DEFAULT_FORMATTING, 6));
    }
    else
    {
      header = QString::number(j + 1);
    }
    this->setHeaderData(j, transposed ? Qt::Horizontal : Qt::Vertical, header, Qt::EditRole);
  }

  // tool tips
  for (int t = C; t < K; ++t)
  {
    const QString tip = d->columnTooltipText(t);
    const int m = t - C;
    for (int j = 0; j < dataRows; ++j)
    {
      QStandardItem* item = transposed ? this->item(m, j) : this->item(j, m);
      if (item)
      {
        item->setToolTip(tip);
      }
    }
  }
  if (reshaped)
  {
    this->blockSignals(false);
    this->endResetModel();
  }
  QObject::connect(this, SIGNAL(itemChanged(QStandardItem*)), this, SLOT(onItemChanged(QStandardItem*)));
}

//-----------------------------------------------------------------------------
int qKSDLTableModel::ksdlTableRowIndex(QModelIndex modelIndex) const
{
  Q_D(const qKSDLTableModel);
  if (!d->TableNode)
  {
    qWarning() << "qKSDLTableModel::ksdlTableRowIndex failed: invalid table node";
    return -1;
  }
  const int H = d->TableNode->GetUseColumnNameAsColumnHeader() ? 1 : 0;
  return (d->Transposed ? modelIndex.column() : modelIndex.row()) - (H ? 0 : 1);
}

//-----------------------------------------------------------------------------
int qKSDLTableModel::ksdlTableColumnIndex(QModelIndex modelIndex) const
{
  Q_D(const qKSDLTableModel);
  if (!d->TableNode)
  {
    qWarning() << "qKSDLTableModel::ksdlTableColumnIndex failed: invalid table node";
    return -1;
  }
  const int C = d->TableNode->GetUseFirstColumnAsRowHeader() ? 1 : 0;
  return (d->Transposed ? modelIndex.row() : modelIndex.column()) + C;
}

//-----------------------------------------------------------------------------
void qKSDLTableModel::updateKSDLFromModel(QStandardItem* item)
{
  Q_D(qKSDLTableModel);
  if (!item)
  {
    qCritical() << "qKSDLTableModel::updateKSDLFromModel failed: item is invalid";
    return;
  }
  if (!d->TableNode)
  {
    qCritical() << "qKSDLTableModel::updateKSDLFromModel failed: tableNode is invalid";
    return;
  }
  vtkTable* table = d->TableNode->GetTable();
  if (!table)
  {
    qCritical() << "qKSDLTableModel::updateKSDLFromModel failed: table is invalid";
    return;
  }
  const int row = this->ksdlTableRowIndex(item->index());
  const int column = this->ksdlTableColumnIndex(item->index());
  vtkAbstractArray* array = table->GetColumn(column);
  if (row < 0)
  {
    if (!array)
    {
      return;
    }
    const QString text = item->text();
    if (text != QString::fromUtf8(array->GetName() ? array->GetName() : ""))
    {
      d->TableNode->RenameColumn(column, text.toUtf8().constData());
    }
    return;
  }
  if (!array || row >= table->GetNumberOfRows())
  {
    return;
  }
  if (item->data(SortRole).toInt() == 1)
  {
    bool ok = false;
    int checkState = item->data(Qt::CheckStateRole).toInt(&ok);
    if (!ok)
    {
      checkState = 0;
    }
    const int stored = table->GetValue(row, column).ToInt();
    if (checkState == stored)
    {
      QSignalBlocker blocker(this);
      item->setCheckState(static_cast<Qt::CheckState>(checkState));
      item->setData(QString(), Qt::DisplayRole);
      return;
    }
    table->SetValue(row, column, vtkVariant(checkState));
    array->Modified();
    table->Modified();
    return;
  }
  if (qKSDLTableModelPrivate::isCharType(array->GetDataType()))
  {
    bool ok = false;
    const int value = item->text().toInt(&ok, 10);
    bool accepted = ok;
    if (array->GetDataType() == VTK_UNSIGNED_CHAR)
    {
      accepted = accepted && value >= 0 && value < 256;
    }
    else
    {
      accepted = accepted && value >= -128 && value <= 127;
    }
    if (accepted)
    {
      table->SetValue(row, column, vtkVariant(value));
      table->Modified();
      return;
    }
    QSignalBlocker blocker(this);
    item->setText(QString::number(table->GetValue(row, column).ToInt()));
    return;
  }
  const vtkVariant previous = table->GetValue(row, column);
  const vtkVariant typed(item->text().toUtf8().constData());
  // A text that a numeric column cannot take leaves the value as it is
  // (the table itself would store 0).
  bool convertible = true;
  if (vtkDataArray::SafeDownCast(array))
  {
    typed.ToDouble(&convertible);
  }
  if (convertible)
  {
    table->SetValue(row, column, typed);
  }
  const vtkVariant current = table->GetValue(row, column);
  if (current == previous)
  {
    QSignalBlocker blocker(this);
    item->setText(QString::fromStdString(previous.ToString(vtkVariant::DEFAULT_FORMATTING, 6)));
    return;
  }
  table->Modified();
}

//-----------------------------------------------------------------------------
int qKSDLTableModel::removeSelectionFromKSDL(QModelIndexList selection, bool removeModelRows)
{
  Q_D(qKSDLTableModel);
  if (!d->TableNode)
  {
    return 0;
  }
  const bool removeTableRows = removeModelRows != d->Transposed;
  QList<int> indices;
  for (const QModelIndex& index : selection)
  {
    const int value = removeTableRows ? this->ksdlTableRowIndex(index) : this->ksdlTableColumnIndex(index);
    if (!indices.contains(value))
    {
      indices << value;
    }
  }
  std::sort(indices.begin(), indices.end(), std::greater<int>());
  const int wasModifying = d->TableNode->StartModify();
  for (int value : indices)
  {
    if (!removeTableRows)
    {
      d->TableNode->RemoveColumn(value);
      continue;
    }
    if (value >= 0)
    {
      d->TableNode->RemoveRow(value);
      continue;
    }
    // the column-names row: the first data row becomes the names
    vtkTable* table = d->TableNode->GetTable();
    if (!table)
    {
      qCritical() << "qKSDLTableModel::removeSelectionFromKSDL failed: table is invalid";
      continue;
    }
    for (int c = 0; c < table->GetNumberOfColumns(); ++c)
    {
      if (!table->GetColumn(c))
      {
        qCritical() << "qKSDLTableModel::removeSelectionFromKSDL failed: column" << c << "is invalid";
        continue;
      }
      d->TableNode->RenameColumn(c, table->GetValue(0, c).ToString(vtkVariant::DEFAULT_FORMATTING, 6).c_str());
    }
    d->TableNode->RemoveRow(0);
  }
  d->TableNode->EndModify(wasModifying);
  return indices.size();
}

//-----------------------------------------------------------------------------
void qKSDLTableModel::onItemChanged(QStandardItem* item)
{
  if (item == this->invisibleRootItem())
  {
    return;
  }
  this->updateKSDLFromModel(item);
}

//-----------------------------------------------------------------------------
void qKSDLTableModel::onKSDLTableNodeModified(vtkObject* /*node*/)
{
  this->updateModelFromKSDL();
}

//-----------------------------------------------------------------------------
void qKSDLTableModel::onKSDLNodeEvent(vtkObject* /*caller*/, unsigned long /*event*/, void* clientData, void* /*callData*/)
{
  if (auto* model = reinterpret_cast<qKSDLTableModel*>(clientData))
  {
    model->updateModelFromKSDL();
  }
}
