/*
 * Shows one table node in a table view and lets the user copy, paste, insert, delete and plot its
 * cells. Data runs from the table node through a table model and a sort proxy to the view, so
 * indexes taken from the view go through mapToSource() before they reach the model. The node
 * arrives directly or from a view node, whose modified event makes the view read its table again.
 * Edits go to the table node or through the model's setData(), and the model then follows the
 * node. Plotting turns the selected columns into series nodes of the scene's active chart, so it
 * also needs a scene to be set.
 */
#include "qKSDLTableView_p.h"

#include "qKSDLTableModel.h"

#include <vtkKSDLLayoutNode.h>
#include <vtkKSDLPlotChartNode.h>
#include <vtkKSDLPlotSeriesNode.h>
#include <vtkKSDLPlotViewNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLTableNode.h>
#include <vtkKSDLTableViewNode.h>

#include <vtkAbstractArray.h>
#include <vtkCollection.h>
#include <vtkCommand.h>
#include <vtkSmartPointer.h>
#include <vtkTable.h>

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSet>
#include <QSortFilterProxyModel>

#include <algorithm>

#include <string>

namespace
{
const unsigned long StartBatchProcessEvent = vtkKSDLScene::StartBatchProcessEvent;
const unsigned long EndBatchProcessEvent = vtkKSDLScene::EndBatchProcessEvent;
/// The selection's active plot chart; a new one, made active, when there is
/// none. Null when the scene refuses the new chart.
vtkKSDLPlotChartNode* ActivePlotChart(vtkKSDLScene* scene, vtkKSDLSelectionNode* selectionNode)
{
  vtkKSDLPlotChartNode* chartNode = nullptr;
  // The stored ID may be unset, or name a node that is gone or of another class; in these cases
  // chartNode stays null and a new chart is made below.
  if (selectionNode->GetActivePlotChartID())
  {
    chartNode = vtkKSDLPlotChartNode::SafeDownCast(scene->GetNodeByID(selectionNode->GetActivePlotChartID()));
  }
  if (!chartNode)
  {
    vtkSmartPointer<vtkKSDLPlotChartNode> newChart = vtkSmartPointer<vtkKSDLPlotChartNode>::New();
    // The node returned by the scene is used from here on, because newChart gives up its own
    // reference at the end of this block.
    chartNode = vtkKSDLPlotChartNode::SafeDownCast(scene->AddNode(newChart));
    if (!chartNode)
    {
      return nullptr;
    }
    selectionNode->SetActivePlotChartID(chartNode->GetID());
  }
  return chartNode;
}

/// The first plot series of that name; a new one of a colour of its own
/// when there is none. Null when the scene refuses the new series.
vtkKSDLPlotSeriesNode* PlotSeriesNamed(vtkKSDLScene* scene, const std::string& name)
{
  // Take() adopts the reference that comes with the returned collection, so the collection is
  // released when the function returns. The name is the only key: a column of the same name in
  // another table finds the same series, which plotSelection() then points to the current table.
  vtkSmartPointer<vtkCollection> named =
    vtkSmartPointer<vtkCollection>::Take(scene->GetNodesByClassByName("vtkKSDLPlotSeriesNode", name.c_str()));
  if (named && named->GetNumberOfItems() > 0)
  {
    if (vtkKSDLPlotSeriesNode* found = vtkKSDLPlotSeriesNode::SafeDownCast(named->GetItemAsObject(0)))
    {
      return found;
    }
  }
  vtkKSDLPlotSeriesNode* seriesNode =
    vtkKSDLPlotSeriesNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLPlotSeriesNode", name));
  if (seriesNode)
  {
    // Only a new series gets a colour; one that was found keeps its own, so plotting a column
    // again does not recolour it.
    seriesNode->SetUniqueColor();
  }
  return seriesNode;
}
/// Sorts the selected columns into one optional string column and the
/// numeric ones. The refusal (and its title) when the selection cannot be
/// plotted: a column that is invalid or of bits, two string columns, no
/// numeric one.
QString PlotColumns(vtkTable* table, const QList<int>& selected, int& stringColumn, QList<int>& numericColumns,
  QString& title)
{
  // Set first because the early returns below share this title; only the refusal for a missing
  // numeric column replaces it. On success the title is filled too, so callers must test the
  // returned text and not the title.
  title = qKSDLTableView::tr("Failed to create Plot");
  for (int column : selected)
  {
    // Relies on the caller passing stringColumn as -1 and an empty list. Without this test, a
    // string column listed twice would be refused as two string columns.
    if (column == stringColumn || numericColumns.contains(column))
    {
      continue;
    }
    // A null table gives a null array, so its first column is refused as invalid. The name is
    // required because the plot refers to columns by name.
    vtkAbstractArray* array = table ? table->GetColumn(column) : nullptr;
    if (!array || !array->GetName())
    {
      return qKSDLTableView::tr("Column %1 is invalid. Failed to generate a plot").arg(column);
    }
    if (array->GetDataType() == VTK_STRING)
    {
      // With string columns 0 and 3 selected, column 0 is stored first, and column 3 then finds
      // stringColumn at 0 and is refused with both names in the message.
      if (stringColumn >= 0)
      {
        return qKSDLTableView::tr(
          "Multiple 'string' type of columns are selected for plotting (%1, %2) but only one is allowed. "
          "Please change selection or convert data type of this column to numeric using Table module's "
          "'Column properties' section.")
          .arg(QString::fromUtf8(table->GetColumn(stringColumn)->GetName()), QString::fromUtf8(array->GetName()));
      }
      stringColumn = column;
    }
    else if (array->GetDataType() == VTK_BIT)
    {
      return qKSDLTableView::tr(
        "Type of column %1 is 'bit'. Plotting of these types are currently not supported. Please convert the "
        "data type of this column to numeric using Table module's Column properties section, or select "
        "different columns for plotting.")
        .arg(QString::fromUtf8(array->GetName()));
    }
    else
    {
      // Whatever is neither string nor bit counts as numeric. The order of the selection is kept,
      // since the caller may take the first entry as the x axis.
      numericColumns << column;
    }
  }
  if (numericColumns.isEmpty())
  {
    title = qKSDLTableView::tr("Failed to plot data");
    return qKSDLTableView::tr(
      "A single 'string' type column is selected. Please change selection or convert data type of this column to "
      "numeric using Table module's 'Column properties' section.");
  }
  return QString();
}
} // namespace

//-----------------------------------------------------------------------------
qKSDLTableViewPrivate::qKSDLTableViewPrivate(qKSDLTableView& object)
  : q_ptr(&object)
{
}

//-----------------------------------------------------------------------------
void qKSDLTableViewPrivate::init()
{
  Q_Q(qKSDLTableView);
  // Model and proxy are children of the view and are deleted with it. The accessors tableModel()
  // and sortFilterProxyModel() find them again through the view's model(), so replacing that model
  // makes them return null.
  auto* tableModel = new qKSDLTableModel(q);
  auto* proxy = new QSortFilterProxyModel(q);
  proxy->setSourceModel(tableModel);
  q->setModel(proxy);
  q->horizontalHeader()->setStretchLastSection(false);
  q->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

//-----------------------------------------------------------------------------
bool qKSDLTableViewPrivate::verifyTableModel(const char* signature) const
{
  // A true result promises a proxy, a table model and a table node, which headerSwitch(),
  // setHeaderSwitch() and deleteSelection() use without testing. The signature only labels the
  // warning.
  Q_Q(const qKSDLTableView);
  qKSDLTableModel* tableModel = q->tableModel();
  if (!q->sortFilterProxyModel() || !tableModel)
  {
    qWarning() << "qKSDLTableView:: " << signature << " failed: invalid model";
    return false;
  }
  if (!tableModel->ksdlTableNode())
  {
    qWarning() << "qKSDLTableView::" << signature << " failed: invalid node";
    return false;
  }
  return true;
}

//-----------------------------------------------------------------------------
void qKSDLTableViewPrivate::startProcessing() {}

//-----------------------------------------------------------------------------
void qKSDLTableViewPrivate::endProcessing()
{
  // Once a batch ends, the view node is asked again which table it refers to.
  this->updateWidgetFromViewNode();
}

//-----------------------------------------------------------------------------
void qKSDLTableViewPrivate::updateWidgetFromViewNode()
{
  Q_Q(qKSDLTableView);
  // Without a view node, a table that was set directly stays on show.
  if (!this->TableViewNode)
  {
    return;
  }
  q->setKSDLTableNode(this->TableViewNode->GetTableNode());
}

//-----------------------------------------------------------------------------
qKSDLTableView::qKSDLTableView(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLTableViewPrivate(*this))
{
  Q_D(qKSDLTableView);
  // Must run after the base view is built and d_ptr is set, because init() calls back into the
  // view to set its model, header and size policy.
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLTableView::~qKSDLTableView() = default;

//-----------------------------------------------------------------------------
vtkKSDLScene* qKSDLTableView::ksdlScene() const
{
  Q_D(const qKSDLTableView);
  return d->KSDLScene;
}

//-----------------------------------------------------------------------------
vtkKSDLTableViewNode* qKSDLTableView::ksdlTableViewNode() const
{
  Q_D(const qKSDLTableView);
  return d->TableViewNode;
}

//-----------------------------------------------------------------------------
qKSDLTableModel* qKSDLTableView::tableModel() const
{
  QSortFilterProxyModel* proxy = this->sortFilterProxyModel();
  // The cast gives null when the proxy has another kind of source model, so callers test the
  // result.
  return proxy ? qobject_cast<qKSDLTableModel*>(proxy->sourceModel()) : nullptr;
}

//-----------------------------------------------------------------------------
QSortFilterProxyModel* qKSDLTableView::sortFilterProxyModel() const
{
  return qobject_cast<QSortFilterProxyModel*>(this->model());
}

//-----------------------------------------------------------------------------
vtkKSDLTableNode* qKSDLTableView::ksdlTableNode() const
{
  qKSDLTableModel* tableModel = this->tableModel();
  if (!tableModel)
  {
    qCritical() << "qKSDLTableView::ksdlTableNode failed: model is invalid";
    return nullptr;
  }
  return tableModel->ksdlTableNode();
}

//-----------------------------------------------------------------------------
void qKSDLTableView::setKSDLScene(vtkKSDLScene* newScene)
{
  Q_D(qKSDLTableView);
  if (d->KSDLScene == newScene)
  {
    return;
  }
  // Both reconnects need the old scene to drop its connections, so they come before the member is
  // overwritten.
  d->qvtkReconnect(d->KSDLScene, newScene, StartBatchProcessEvent, d, SLOT(startProcessing()));
  d->qvtkReconnect(d->KSDLScene, newScene, EndBatchProcessEvent, d, SLOT(endProcessing()));
  d->KSDLScene = newScene;
  // A view node that does not belong to the new scene is let go, and its modified event is
  // disconnected first. The model is not touched, so the table it shows remains until another one
  // is set.
  if (d->TableViewNode && d->TableViewNode->GetScene() != newScene)
  {
    d->qvtkDisconnect(d->TableViewNode, vtkCommand::ModifiedEvent, d, SLOT(updateWidgetFromViewNode()));
    d->TableViewNode = nullptr;
  }
  emit ksdlSceneChanged(newScene);
}

//-----------------------------------------------------------------------------
void qKSDLTableView::setKSDLTableViewNode(vtkKSDLTableViewNode* newTableViewNode)
{
  Q_D(qKSDLTableView);
  if (d->TableViewNode == newTableViewNode)
  {
    return;
  }
  // The old view node is passed to drop its connection, so this must come before the member
  // changes.
  d->qvtkReconnect(d->TableViewNode, newTableViewNode, vtkCommand::ModifiedEvent, d, SLOT(updateWidgetFromViewNode()));
  d->TableViewNode = newTableViewNode;
  // Setting a null view node ends the tracking but leaves the current table on show.
  if (newTableViewNode)
  {
    this->setKSDLTableNode(newTableViewNode->GetTableNode());
  }
}

//-----------------------------------------------------------------------------
void qKSDLTableView::setKSDLTableNode(vtkKSDLTableNode* tableNode)
{
  qKSDLTableModel* tableModel = this->tableModel();
  if (!tableModel)
  {
    qCritical() << "qKSDLTableView::setKSDLTableNode failed: invalid model";
    return;
  }
  // The order matters: the model takes the node first, then the proxy drops its old sorting and
  // filtering, and only then are the column widths measured on the new contents. The minimum of 60
  // is set before the resize, which treats it as a lower bound.
  tableModel->setKSDLTableNode(tableNode);
  this->sortFilterProxyModel()->invalidate();
  this->horizontalHeader()->setMinimumSectionSize(60);
  this->resizeColumnsToContents();
  // Emitted by hand so that listeners read the selection again after the table was set, even if no
  // selection change was reported.
  emit selectionChanged();
}

//-----------------------------------------------------------------------------
void qKSDLTableView::setKSDLTableNode(vtkKSDLNode* tableNode)
{
  // A node of another class casts to null and is passed on as no table.
  this->setKSDLTableNode(vtkKSDLTableNode::SafeDownCast(tableNode));
}

//-----------------------------------------------------------------------------
bool qKSDLTableView::transposed() const
{
  Q_D(const qKSDLTableView);
  if (!d->verifyTableModel("bool qKSDLTableView::transposed() const"))
  {
    // False therefore means either not transposed or no valid model and node; the warning in the
    // log tells them apart.
    return false;
  }
  return this->tableModel()->transposed();
}

//-----------------------------------------------------------------------------
void qKSDLTableView::setTransposed(bool transposed)
{
  Q_D(qKSDLTableView);
  if (!d->verifyTableModel("void qKSDLTableView::setTransposed(bool)"))
  {
    return;
  }
  this->tableModel()->setTransposed(transposed);
}

//-----------------------------------------------------------------------------
bool qKSDLTableViewPrivate::headerSwitch(bool firstRow) const
{
  // Precondition: verifyTableModel() has returned true, since neither the model nor the node is
  // tested here.
  Q_Q(const qKSDLTableView);
  vtkKSDLTableNode* node = q->tableModel()->ksdlTableNode();
  // on a transposed view the first row holds the first table column
  const bool columnNames = firstRow != q->tableModel()->transposed();
  // Not transposed, the first row asks for the column names (true != false) and the first column
  // for the row header switch. Transposed, they swap: the first row gives true != true, so it asks
  // for the row header switch, and the first column gives false != true, so it asks for the column
  // names.
  return columnNames ? node->GetUseColumnNameAsColumnHeader() : node->GetUseFirstColumnAsRowHeader();
}

//-----------------------------------------------------------------------------
void qKSDLTableViewPrivate::setHeaderSwitch(bool firstRow, bool locked)
{
  Q_Q(qKSDLTableView);
  // An unchanged switch returns early, which spares the node a modification and keeps column
  // widths the user has set.
  if (this->headerSwitch(firstRow) == locked)
  {
    return;
  }
  vtkKSDLTableNode* node = q->tableModel()->ksdlTableNode();
  // This test must match the one in headerSwitch(); otherwise the early return above would compare
  // one switch while this code writes the other.
  if (firstRow != q->tableModel()->transposed())
  {
    node->SetUseColumnNameAsColumnHeader(locked);
  }
  else
  {
    node->SetUseFirstColumnAsRowHeader(locked);
  }
  // The switch moves text between the header and the cells, so the widths are measured again.
  q->resizeColumnsToContents();
}

//-----------------------------------------------------------------------------
void qKSDLTableViewPrivate::deleteSelection(bool rows)
{
  Q_Q(qKSDLTableView);
  // The indexes are collected in source coordinates before anything is removed, because the proxy
  // may be sorted and the removal changes the model under the selection.
  QModelIndexList selection;
  for (const QModelIndex& index : q->selectionModel()->selectedIndexes())
  {
    selection << q->sortFilterProxyModel()->mapToSource(index);
  }
  q->tableModel()->removeSelectionFromKSDL(selection, rows);
  q->clearSelection();
}

//-----------------------------------------------------------------------------
bool qKSDLTableView::firstRowLocked() const
{
  Q_D(const qKSDLTableView);
  // The check has to stand on the left: && stops there when it fails, and headerSwitch() would
  // otherwise use a null node.
  return d->verifyTableModel("bool qKSDLTableView::firstRowLocked() const") && d->headerSwitch(true);
}

//-----------------------------------------------------------------------------
void qKSDLTableView::setFirstRowLocked(bool locked)
{
  Q_D(qKSDLTableView);
  if (d->verifyTableModel("void qKSDLTableView::setFirstRowLocked(bool)"))
  {
    d->setHeaderSwitch(true, locked);
  }
}

//-----------------------------------------------------------------------------
bool qKSDLTableView::firstColumnLocked() const
{
  Q_D(const qKSDLTableView);
  return d->verifyTableModel("bool qKSDLTableView::firstColumnLocked() const") && d->headerSwitch(false);
}

//-----------------------------------------------------------------------------
void qKSDLTableView::setFirstColumnLocked(bool locked)
{
  Q_D(qKSDLTableView);
  if (d->verifyTableModel("void qKSDLTableView::setFirstColumnLocked(bool)"))
  {
    d->setHeaderSwitch(false, locked);
  }
}

//-----------------------------------------------------------------------------
QList<int> qKSDLTableView::selectedKSDLTableColumnIndices() const
{
  QList<int> columns;
  qKSDLTableModel* tableModel = this->tableModel();
  if (!tableModel || !this->selectionModel())
  {
    return columns;
  }
  // Gives distinct table columns in the order in which the selection first meets them: cells in
  // columns 2, 2, 0 give [2, 0]. plotSelection() depends on this order for its x axis. On a
  // transposed view the model does the translation, so the result still holds table columns.
  for (const QModelIndex& index : this->selectionModel()->selectedIndexes())
  {
    const int column = tableModel->ksdlTableColumnIndex(this->sortFilterProxyModel()->mapToSource(index));
    if (!columns.contains(column))
    {
      columns << column;
    }
  }
  return columns;
}

//-----------------------------------------------------------------------------
void qKSDLTableView::insertColumn()
{
  Q_D(qKSDLTableView);
  if (!d->verifyTableModel("void qKSDLTableView::insertColumn()"))
  {
    return;
  }
  vtkKSDLTableNode* node = this->tableModel()->ksdlTableNode();
  // A column of a transposed view is a row of the table, so the kind of insertion is swapped;
  // insertRow() mirrors this.
  if (this->tableModel()->transposed())
  {
    node->AddEmptyRow();
  }
  else
  {
    node->AddColumn();
  }
}

//-----------------------------------------------------------------------------
void qKSDLTableView::insertRow()
{
  Q_D(qKSDLTableView);
  if (!d->verifyTableModel("void qKSDLTableView::insertRow()"))
  {
    return;
  }
  vtkKSDLTableNode* node = this->tableModel()->ksdlTableNode();
  if (this->tableModel()->transposed())
  {
    node->AddColumn();
  }
  else
  {
    node->AddEmptyRow();
  }
}

//-----------------------------------------------------------------------------
void qKSDLTableView::deleteColumn()
{
  Q_D(qKSDLTableView);
  if (d->verifyTableModel("void qKSDLTableView::deleteColumn()"))
  {
    d->deleteSelection(false);
  }
}

//-----------------------------------------------------------------------------
void qKSDLTableView::deleteRow()
{
  Q_D(qKSDLTableView);
  if (d->verifyTableModel("void qKSDLTableView::deleteRow()"))
  {
    d->deleteSelection(true);
  }
}

//-----------------------------------------------------------------------------
void qKSDLTableView::copySelection()
{
  Q_D(qKSDLTableView);
  if (!d->verifyTableModel("void qKSDLTableView::copySelection()"))
  {
    return;
  }
  if (!this->selectionModel() || !this->selectionModel()->hasSelection())
  {
    return;
  }
  qKSDLTableModel* tableModel = this->tableModel();
  // Rows and columns are collected separately, so a scattered selection is copied as a full grid.
  // With cells (0,0) and (2,3) selected, rows {0,2} and columns {0,3} give two lines of two
  // fields, including (0,3) and (2,0), which were not selected.
  QSet<int> rows;
  QSet<int> columns;
  for (const QModelIndex& index : this->selectionModel()->selectedIndexes())
  {
    const QModelIndex source = this->sortFilterProxyModel()->mapToSource(index);
    rows.insert(source.row());
    columns.insert(source.column());
  }
  QStringList lines;
  // Walks the source model from the top, so the text follows the table's order and not the sorting
  // of the view.
  for (int row = 0; row < tableModel->rowCount(); ++row)
  {
    if (!rows.contains(row))
    {
      continue;
    }
    QStringList fields;
    for (int column = 0; column < tableModel->columnCount(); ++column)
    {
      if (!columns.contains(column))
      {
        continue;
      }
      const QModelIndex cell = tableModel->index(row, column);
      if (!cell.isValid())
      {
        // An empty field keeps the fields after it in their columns.
        fields << QString();
      }
      else if (cell.data(qKSDLTableModel::SortRole).toInt() == 1)
      {
        // Cells of bit columns have an empty display text, so their check state is written as 1 or
        // 0, a form that pasteSelection() reads back.
        fields << (cell.data(Qt::CheckStateRole).toInt() == Qt::Checked ? "1" : "0");
      }
      else
      {
        fields << cell.data().toString();
      }
    }
    lines << fields.join('\t');
  }
  QApplication::clipboard()->setText(lines.join('\n'), QClipboard::Clipboard);
}

//-----------------------------------------------------------------------------
void qKSDLTableView::pasteSelection()
{
  Q_D(qKSDLTableView);
  if (!d->verifyTableModel("void qKSDLTableView::pasteSelection()"))
  {
    return;
  }
  if (this->tableModel()->ksdlTableNode()->GetLocked())
  {
    // a locked table keeps its values, whatever the clipboard holds
    qWarning() << "qKSDLTableView::pasteSelection failed: the table is locked";
    return;
  }
  const QString text = QApplication::clipboard()->text(QClipboard::Clipboard);
  if (text.isEmpty())
  {
    return;
  }
  QStringList lines = text.split('\n');
  // Text that ends in a line break, such as "a\tb\n", splits into a last empty line; without this
  // step that line would count as one more row to paste. Only one such line is dropped, so further
  // blank lines still count as rows.
  if (!lines.isEmpty() && lines.last().isEmpty())
  {
    lines.removeLast();
  }
  if (lines.isEmpty())
  {
    return;
  }
  qKSDLTableModel* tableModel = this->tableModel();
  vtkKSDLTableNode* node = tableModel->ksdlTableNode();
  const QModelIndex current = this->sortFilterProxyModel()->mapToSource(this->currentIndex());
  // Without a current cell the index is invalid and its row and column are -1, so the paste starts
  // at (0, 0). The position is in source coordinates, so the lines fill consecutive table model
  // rows even when the view is sorted.
  const int startRow = std::max(0, current.row());
  const int startColumn = std::max(0, current.column());

  // Groups the whole paste into one modification of the node. The model does not hear of
  // insertions in the meantime, which is why updateModelFromKSDL() is called by hand after them;
  // without it the row and column counts below would be stale.
  const int wasModifying = node->StartModify();
  if (!node->GetTable() || node->GetTable()->GetNumberOfColumns() == 0)
  {
    this->insertColumn();
    tableModel->updateModelFromKSDL();
  }
  // Starting at row 3 with 4 lines in a model of 5 rows gives 3 + 4 - 5 = 2 rows to add; zero or
  // less means the lines fit.
  const int missingRows = startRow + lines.size() - tableModel->rowCount();
  if (missingRows > 0)
  {
    for (int i = 0; i < missingRows; ++i)
    {
      this->insertRow();
    }
    tableModel->updateModelFromKSDL();
  }
  int row = startRow;
  for (const QString& line : lines)
  {
    const QStringList fields = line.split('\t');
    int column = startColumn;
    for (const QString& field : fields)
    {
      if (column >= tableModel->columnCount())
      {
        // Columns are added when a line first runs past the edge, and then for the whole line at
        // once: start column 1, 4 fields and 3 columns give 1 + 4 - 3 = 2 new ones. Lines may
        // differ in length, and a short one leaves the cells to its right untouched.
        const int missingColumns = startColumn + fields.size() - tableModel->columnCount();
        for (int i = 0; i < missingColumns; ++i)
        {
          this->insertColumn();
        }
        tableModel->updateModelFromKSDL();
      }
      // The index is made after a possible growth, since an index from before the model update
      // could no longer be used.
      const QModelIndex cell = tableModel->index(row, column);
      if (!cell.isValid())
      {
        qWarning() << "Failed to set " << field << " in table cell (" << row << ", " << column << ")";
        // The column advances here too, so that the remaining fields of the line keep their
        // places.
        ++column;
        continue;
      }
      // A valid check state marks a cell of a bit column. Only text that reads as a nonzero whole
      // number checks it: "1" and "-3" do, while "0", an empty field, "yes" and "1.0" uncheck it.
      if (cell.data(Qt::CheckStateRole).isValid())
      {
        bool ok = false;
        const int value = field.toInt(&ok, 10);
        tableModel->setData(cell, ok && value != 0 ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
      }
      else
      {
        // The result is not tested: a value the column refuses leaves the stored one in place, and
        // the paste goes on with the next field.
        tableModel->setData(cell, field, Qt::EditRole);
      }
      ++column;
    }
    ++row;
  }
  // Each path after StartModify() must reach this line with the value it returned; a return added
  // in between would leave the node's modification open.
  node->EndModify(wasModifying);
}

//-----------------------------------------------------------------------------
void qKSDLTableView::plotSelection()
{
  Q_D(qKSDLTableView);
  const char* signature = "void qKSDLTableView::plotSelection()";
  if (!d->verifyTableModel(signature))
  {
    return;
  }
  // The check above covers the model and the node only; the scene is set separately and may still
  // be null.
  if (!d->KSDLScene)
  {
    qWarning() << "qKSDLTableView::plotSelection failed: no ksdlScene available";
    return;
  }
  vtkKSDLTableNode* tableNode = this->tableModel()->ksdlTableNode();
  vtkTable* table = tableNode->GetTable();
  // Logs the message and shows it in a dialog that blocks until it is closed. It serves refusals
  // the user can resolve by changing the selection; the other failures here are only logged.
  auto fail = [signature](const QString& title, const QString& message) {
    qCritical() << signature << ": " << message;
    QMessageBox::warning(nullptr, title, message, QMessageBox::Ok);
  };

  // columns of the selection: one optional string column, the numeric ones
  int stringColumn = -1;
  QList<int> numericColumns;
  QString title;
  const QString refusal =
    PlotColumns(table, this->selectedKSDLTableColumnIndices(), stringColumn, numericColumns, title);
  // Past this test the table is not null and the listed columns have names, because PlotColumns()
  // accepts a column only after finding both and refuses when no numeric one is left. The code
  // below relies on this when it calls GetName().
  if (!refusal.isEmpty())
  {
    fail(title, refusal);
    return;
  }

  // Three cases follow. A string column gives the labels, and the numeric ones are plotted. A lone
  // numeric column is plotted with xName left empty. Two or more numeric columns without a string
  // column use the first as x, with another plot type.
  std::string xName;
  bool labelMode = true;
  int plotType = 0;
  if (stringColumn >= 0)
  {
    xName = table->GetColumn(stringColumn)->GetName();
  }
  else if (numericColumns.size() >= 2)
  {
    // takeFirst() also removes the x column from the list, so it is not plotted against itself:
    // [4, 1, 2] leaves column 4 as x and plots 1 and 2.
    xName = table->GetColumn(numericColumns.takeFirst())->GetName();
    labelMode = false;
    plotType = 2;
  }

  // The selection and layout nodes are both looked up before the scene is changed, so a return
  // here or below for the layout leaves the scene as it was.
  vtkKSDLSelectionNode* selectionNode =
    vtkKSDLSelectionNode::SafeDownCast(d->KSDLScene->GetNodeByID("vtkKSDLSelectionNodeSingleton"));
  if (!selectionNode)
  {
    qWarning() << "qKSDLTableView::plotSelection failed: invalid selection Node";
    return;
  }
  vtkKSDLLayoutNode* layoutNode =
    vtkKSDLLayoutNode::SafeDownCast(d->KSDLScene->GetFirstNodeByClass("vtkKSDLLayoutNode"));
  if (!layoutNode)
  {
    qCritical() << signature << ": Unable to get layout node!";
    return;
  }
  const int arrangement = layoutNode->GetViewArrangement();
  // A layout within this range is kept; one outside it is replaced, so that a plot view is on
  // show. The test depends on the order of the layout values.
  if (arrangement < vtkKSDLLayoutNode::LayoutConventionalPlotView ||
      arrangement > vtkKSDLLayoutNode::LayoutThreeOverThreePlotView)
  {
    layoutNode->SetViewArrangement(vtkKSDLLayoutNode::LayoutConventionalPlotView);
  }

  vtkKSDLPlotChartNode* chartNode = ActivePlotChart(d->KSDLScene, selectionNode);
  if (!chartNode)
  {
    qCritical() << signature << ": the scene refused the plot chart";
    return;
  }
  if (auto* plotViewNode =
        vtkKSDLPlotViewNode::SafeDownCast(d->KSDLScene->GetSingletonNode("PlotView1", "vtkKSDLPlotViewNode")))
  {
    // The view takes the chart only when it is set to follow the chart selection; a missing view
    // does not stop the plot.
    if (plotViewNode->GetDoPropagatePlotChartSelection())
    {
      plotViewNode->SetPlotChartNodeID(chartNode->GetID());
    }
  }
  // Read before the chart's series are removed, because the style comes from them. An empty text
  // means there is no style to carry over to the new series.
  std::string markerStyle;
  if (!chartNode->GetPropertyFromAllPlotSeriesNodes(vtkKSDLPlotChartNode::PlotMarkerStyle, markerStyle))
  {
    markerStyle.clear();
  }
  // The chart is emptied so that it ends up with the series of this selection only.
  chartNode->RemoveAllPlotSeriesNodeIDs();

  for (int column : numericColumns)
  {
    const std::string yName = table->GetColumn(column)->GetName();
    vtkKSDLPlotSeriesNode* seriesNode = PlotSeriesNamed(d->KSDLScene, yName);
    if (!seriesNode)
    {
      qCritical() << signature << ": the scene refused the plot series" << QString::fromStdString(yName);
      // One refused series is skipped and the other columns are still plotted.
      continue;
    }
    if (labelMode)
    {
      // With a lone numeric column xName is empty, which clears a label column that a reused
      // series may still have.
      seriesNode->SetLabelColumnName(xName);
      // A starting value only: a style carried over from the chart replaces it further down, so
      // this must come first.
      seriesNode->SetMarkerStyle(3);
    }
    else
    {
      seriesNode->SetXColumnName(xName);
    }
    seriesNode->SetYColumnName(yName);
    seriesNode->SetAndObserveTableNodeID(tableNode->GetID());
    // The name may be null, and building a std::string from a null pointer is undefined.
    const std::string seriesName = seriesNode->GetName() ? seriesNode->GetName() : "";
    // A series with this word in its name is not plotted but removed: first from the chart, then
    // the reference held by the node it points to, and last from the scene. The pointer must not
    // be used after that, hence the continue.
    if (seriesName.find("Markups") != std::string::npos)
    {
      chartNode->RemovePlotSeriesNodeID(seriesNode->GetID());
      if (vtkKSDLNode* markups = seriesNode->GetNodeReference("Markups"))
      {
        markups->RemoveNodeReferenceIDs("Markups");
      }
      d->KSDLScene->RemoveNode(seriesNode);
      continue;
    }
    seriesNode->SetPlotType(plotType);
    if (!markerStyle.empty())
    {
      const int style = vtkKSDLPlotSeriesNode::GetMarkerStyleFromString(markerStyle.c_str());
      // A negative value means the text names no known style; the series then keeps the one it
      // has.
      if (style >= 0)
      {
        seriesNode->SetMarkerStyle(style);
      }
    }
    // Added last, so the chart receives a series whose columns, table and style are already set.
    chartNode->AddAndObservePlotSeriesNodeID(seriesNode->GetID());
  }
}

//-----------------------------------------------------------------------------
void qKSDLTableView::keyPressEvent(QKeyEvent* event)
{
  // Copy and paste are handled before the base class, whose own copy would put only the current
  // cell's text on the clipboard.
  if (event->matches(QKeySequence::Copy))
  {
    this->copySelection();
    return;
  }
  if (event->matches(QKeySequence::Paste))
  {
    this->pasteSelection();
    return;
  }
  if (this->model())
  {
    const QModelIndex current = this->currentIndex();
    const int lastRow = this->model()->rowCount() - 1;
    const int lastColumn = this->model()->columnCount() - 1;
    // Arrow keys that would leave the grid are swallowed: with 5 columns, Right in column 4 does
    // nothing. The event stays accepted, so it does not pass to the parent widget. Modifiers are
    // not looked at, so Shift with an arrow stops at the edge too.
    if ((event->key() == Qt::Key_Left && current.column() == 0) || (event->key() == Qt::Key_Up && current.row() == 0) ||
        (event->key() == Qt::Key_Right && current.column() == lastColumn) ||
        (event->key() == Qt::Key_Down && current.row() == lastRow))
    {
      return;
    }
  }
  this->Superclass::keyPressEvent(event);
}

//-----------------------------------------------------------------------------
void qKSDLTableView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
  // The base class runs first to update the view. The emit below is the signal without arguments,
  // a different overload, so it does not call this method again.
  this->Superclass::selectionChanged(selected, deselected);
  emit selectionChanged();
}
