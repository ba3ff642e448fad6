// The table widget of the layout: the table model's mapping of a table node,
// the table view's editing (copy, paste, rows and columns, header locks,
// plot of columns) and the controller bar over it.

#include "qKSDLTestTableCell.h"

#include <qKSDLNodeComboBox.h>
#include <qKSDLTableModel.h>
#include <qKSDLTableView.h>
#include <qKSDLTableViewControllerWidget.h>
#include <qKSDLTableWidget.h>

#include <vtkKSDLLayoutNode.h>
#include <vtkKSDLPlotChartNode.h>
#include <vtkKSDLPlotSeriesNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLTableNode.h>
#include <vtkKSDLTableViewNode.h>

#include <vtkAbstractArray.h>
#include <vtkDoubleArray.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>
#include <vtkTable.h>
#include <vtkUnsignedCharArray.h>

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QMessageBox>
#include <QTimer>
#include <QLabel>
#include <QVBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QTest>
#include <QToolButton>

namespace
{
/// A table node of 3 rows: "x" (double 1,2,3), "y" (double 10,20,30),
/// "name" (string a,b,c).
vtkKSDLTableNode* addTable(vtkKSDLScene* scene)
{
  // The local reference ends with this function. The returned raw pointer stays valid because the
  // scene took its own reference, so it may be used as long as the node is in a living scene.
  vtkNew<vtkKSDLTableNode> node;
  scene->AddNode(node);
  vtkTable* table = node->GetTable();
  vtkNew<vtkDoubleArray> x;
  x->SetName("x");
  vtkNew<vtkDoubleArray> y;
  y->SetName("y");
  vtkNew<vtkStringArray> name;
  name->SetName("name");
  // For i = 2 the row is 3, 30, "c". The values differ between columns and rows, so a cell read
  // from the wrong place is noticed.
  for (int i = 0; i < 3; ++i)
  {
    x->InsertNextValue(i + 1);
    y->InsertNextValue(10.0 * (i + 1));
    name->InsertNextValue(std::string(1, char('a' + i)));
  }
  // This order gives the column numbers used throughout the tests: 0 x, 1 y, 2 name. A column
  // added later by a test becomes number 3.
  table->AddColumn(x);
  table->AddColumn(y);
  table->AddColumn(name);
  table->Modified();
  return node;
}

// A complete table widget with its scene, view node and table. The order of the members matters:
// the widget is declared last and so destroyed first, while the nodes it shows still exist. Table
// is a plain pointer into the scene.
struct TableWidgetSetup
{
  vtkNew<vtkKSDLScene> Scene;
  vtkNew<vtkKSDLTableViewNode> ViewNode;
  vtkKSDLTableNode* Table = nullptr;
  qKSDLTableWidget Widget;
  // The table is in the scene but not yet chosen in the view node. A test that wants it shown
  // calls SetTableNodeID() itself; the others start with an empty view.
  TableWidgetSetup()
  {
    this->ViewNode->SetSingletonTag("TableView1");
    this->ViewNode->SetLayoutLabel("T1");
    this->Scene->AddNode(this->ViewNode);
    this->Table = addTable(this->Scene);
    this->Widget.setKSDLScene(this->Scene);
    this->Widget.setKSDLTableViewNode(this->ViewNode);
  }
  // Runs before the members are destroyed, so the widget lets go of the scene while that is still
  // whole.
  ~TableWidgetSetup() { this->Widget.setKSDLScene(nullptr); }
  qKSDLTableView* view() { return this->Widget.tableView(); }
  // Finds a control of the bar by its object name. An unknown name gives null, and most callers
  // use the result unchecked, so a renamed control ends the run in a crash.
  QWidget* control(const char* name) { return this->Widget.tableController()->findChild<QWidget*>(name); }
  // Selects exactly the given cells, as pairs of row and column in the view's model. The old
  // selection is cleared once and the cells are then added one by one; clearing at each cell would
  // leave just the last one.
  void select(const QList<QPair<int, int>>& cells)
  {
    this->view()->clearSelection();
    for (const auto& cell : cells)
    {
      this->view()->selectionModel()->select(this->view()->model()->index(cell.first, cell.second),
        QItemSelectionModel::Select);
    }
  }
};
} // namespace

// Most tests go through TableWidgetSetup and check a change at the other end of the chain from bar
// to view node to view to table. The mapping tests use a bare model, which needs no window.
class qKSDLTableWidgetTester : public QObject
{
  Q_OBJECT
private slots:
  void modelMapping_data();
  void modelMapping();
  void columnLetters();
  void widgetParts();
  void refusesOtherViewNodes();
  void viewFollowsViewNode();
  void controllerWithoutTable();
  void lockingTable();
  void headerSwitchesFromElsewhere();
  void copyCrossings();
  void pasteAppendsRowsAndColumns();
  void pasteConvertsNumbers();
  void insertRowKeepsNumbers();
  void insertRowIntoEmptyTable();
  void pasteIntoEmptyTable();
  void charColumnRejects();
  void deleteRows();
  void deleteNamesRow();
  void pasteRefusedWhenLocked();
  void arrowKeysStayInside_data();
  void arrowKeysStayInside();
  void plotSelection_data();
  void plotSelection();
  void plotRefused_data();
  void plotRefused();
  void operationsWithoutNode();
  void deletedViewNodeAndScene();
};

//-----------------------------------------------------------------------------
void qKSDLTableWidgetTester::modelMapping_data()
{
  // The first three columns are the switches; the rest are the shape, the first cell and the first
  // header of either kind that the model must then give.
  QTest::addColumn<bool>("namesAsHeader");
  QTest::addColumn<bool>("firstColumnAsHeader");
  QTest::addColumn<bool>("transposed");
  QTest::addColumn<int>("rows");
  QTest::addColumn<int>("columns");
  QTest::addColumn<QString>("cell00");
  QTest::addColumn<QString>("columnHeader0");
  QTest::addColumn<QString>("rowHeader0");
  QTest::newRow("names as header") << true << false << false << 3 << 3 << "1"
                                   << "x"
                                   << "1";
  // The names take a row of their own, so three data rows become four and the first cell is "x".
  // The column header falls back to the letter "A".
  QTest::newRow("names as first row") << false << false << false << 4 << 3 << "x"
                                      << "A"
                                      << "1";
  // Column x has become the row header, leaving y and name. The row header "1" is here the first
  // value of x, not a row number.
  QTest::newRow("first column as header") << true << true << false << 3 << 2 << "10"
                                          << "y"
                                          << "1";
  QTest::newRow("transposed") << true << false << true << 3 << 3 << "1"
                              << "x"
                              << "1";
  // The names row is a column on the transposed screen, so the extra one is added to the columns:
  // 3 by 4.
  QTest::newRow("transposed, names as first row") << false << false << true << 3 << 4 << "x"
                                                  << "A"
                                                  << "1";
}

void qKSDLTableWidgetTester::modelMapping()
{
  QFETCH(bool, namesAsHeader);
  QFETCH(bool, firstColumnAsHeader);
  QFETCH(bool, transposed);
  QFETCH(int, rows);
  QFETCH(int, columns);
  QFETCH(QString, cell00);
  QFETCH(QString, columnHeader0);
  QFETCH(QString, rowHeader0);
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTableNode* node = addTable(scene);
  node->SetUseColumnNameAsColumnHeader(namesAsHeader);
  node->SetUseFirstColumnAsRowHeader(firstColumnAsHeader);
  qKSDLTableModel model;
  model.setTransposed(transposed);
  model.setKSDLTableNode(node);
  QCOMPARE(model.rowCount(), rows);
  QCOMPARE(model.columnCount(), columns);
  QCOMPARE(cellOf(model, 0, 0)->text(), cell00);
  // The expected headers are given in terms of the table. Transposed, the header of the table's
  // columns runs down the side, so the orientations are swapped here and not in the data.
  const Qt::Orientation columnHeader = transposed ? Qt::Vertical : Qt::Horizontal;
  const Qt::Orientation rowHeader = transposed ? Qt::Horizontal : Qt::Vertical;
  QCOMPARE(model.headerData(0, columnHeader).toString(), columnHeader0);
  QCOMPARE(model.headerData(0, rowHeader).toString(), rowHeader0);
  // the names row is bold, data is not
  if (!namesAsHeader)
  {
    // The cell at 0, 0 belongs to the names row in either orientation, so one check serves both.
    QVERIFY(cellOf(model, 0, 0)->font().bold());
    QCOMPARE(model.ksdlTableRowIndex(model.index(0, 0)), -1);
  }
  // every model cell maps back to its table cell
  const QModelIndex last = model.index(rows - 1, columns - 1);
  // The last cell maps to table row 2 and column 2 in all five cases. With the first column as
  // header, model column 1 is table column 1 + 1 = 2; transposed with names, model column 3 is
  // table row 3 - 1 = 2.
  QCOMPARE(model.ksdlTableRowIndex(last), 2);
  QCOMPARE(model.ksdlTableColumnIndex(last), 2);
  // an edit goes back into the table and returns as a rebuild
  auto data = cellOf(model, last.row(), last.column());
  // The last cell lies in the string column, so it can take a text; a number column would refuse
  // "zz".
  data->setText("zz");
  QCOMPARE(QString::fromStdString(node->GetTable()->GetValue(2, 2).ToString()), QString("zz"));
  QCOMPARE(cellOf(model, last.row(), last.column())->text(), QString("zz"));
  // a null node empties the model
  model.setKSDLTableNode(nullptr);
  QCOMPARE(model.rowCount(), 0);
  QCOMPARE(model.columnCount(), 0);
}

void qKSDLTableWidgetTester::columnLetters()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLTableNode> node;
  scene->AddNode(node);
  // 28 columns go just past the single letters: index 25 is "Z", 26 starts again with "AA" and 27
  // is "AB".
  for (int i = 0; i < 28; ++i)
  {
    node->AddColumn();
  }
  // The tool tip check below reads model row 1, the first data row under the names row, which
  // would not exist without this.
  node->AddEmptyRow();
  node->SetUseColumnNameAsColumnHeader(false);
  qKSDLTableModel model;
  model.setKSDLTableNode(node);
  QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("A"));
  QCOMPARE(model.headerData(25, Qt::Horizontal).toString(), QString("Z"));
  QCOMPARE(model.headerData(26, Qt::Horizontal).toString(), QString("AA"));
  QCOMPARE(model.headerData(27, Qt::Horizontal).toString(), QString("AB"));
  // a plain column's tool tip is its name in bold
  QCOMPARE(cellOf(model, 1, 0)->toolTip(), QString("<b>Column 1</b>"));
}

void qKSDLTableWidgetTester::widgetParts()
{
  TableWidgetSetup setup;
  // QCOMPARE needs the same type on both sides, so the derived pointers in this test are cast to
  // the type that the getter returns.
  QCOMPARE(setup.Widget.ksdlAbstractViewNode(), static_cast<vtkKSDLAbstractViewNode*>(setup.ViewNode.GetPointer()));
  QCOMPARE(setup.Widget.viewWidget(), static_cast<QWidget*>(setup.view()));
  QCOMPARE(setup.Widget.controllerWidget(), static_cast<qKSDLViewControllerBar*>(setup.Widget.tableController()));
  // A table widget has no view logic, so code that handles views of all kinds must expect null
  // here.
  QVERIFY(!setup.Widget.logic());
  QCOMPARE(setup.view()->ksdlScene(), setup.Scene.GetPointer());
  QCOMPARE(setup.Widget.tableController()->ksdlScene(), setup.Scene.GetPointer());
  QCOMPARE(setup.Widget.tableController()->ksdlTableViewNode(), setup.ViewNode.GetPointer());
  auto* layout = qobject_cast<QVBoxLayout*>(setup.Widget.layout());
  QVERIFY(layout);
  QCOMPARE(layout->spacing(), 0);
  // The bar comes first in the vertical layout and so stands above the view.
  QCOMPARE(layout->itemAt(0)->widget(), static_cast<QWidget*>(setup.Widget.tableController()));
  QCOMPARE(layout->itemAt(1)->widget(), static_cast<QWidget*>(setup.view()));
  // the bar shows the view node's label, in its color
  QCOMPARE(setup.Widget.tableController()->viewLabel(), QString("T1"));
  QCOMPARE(setup.Widget.tableController()->findChild<QLabel*>("ViewLabel")->text(), QString("T1"));
  // pausing does nothing to a table view
  setup.Widget.pauseRender();
  QVERIFY(setup.view()->updatesEnabled());
  setup.Widget.resumeRender();
}

void qKSDLTableWidgetTester::refusesOtherViewNodes()
{
  TableWidgetSetup setup;
  vtkNew<vtkKSDLSliceNode> sliceNode;
  // The expected message is announced before the call that causes it. The test also fails if the
  // message does not come, so this checks the warning as well as hiding it.
  QTest::ignoreMessage(QtWarningMsg,
    QRegularExpression(
      "setKSDLAbstractViewNode.*failed: Invalid view node type.*vtkKSDLSliceNode.*Expected node type: vtkKSDLTableViewNode"));
  setup.Widget.setKSDLAbstractViewNode(sliceNode);
  // The bar had a valid view node from the setup. The refused one does not leave that in place;
  // the bar ends up with none.
  QVERIFY(!setup.Widget.tableController()->ksdlTableViewNode());
  // the view keeps nothing of the refused node either
  QVERIFY(setup.Widget.ksdlTableViewNode() != static_cast<vtkKSDLAbstractViewNode*>(sliceNode.GetPointer()));
}

void qKSDLTableWidgetTester::viewFollowsViewNode()
{
  TableWidgetSetup setup;
  // The view node has no table yet, so the view must be empty and not pick the scene's table by
  // itself.
  QVERIFY(!setup.view()->ksdlTableNode());
  QCOMPARE(setup.view()->model()->rowCount(), 0);
  // Just the view node is changed. The view, its model and the combo box of the bar have to follow
  // from that.
  setup.ViewNode->SetTableNodeID(setup.Table->GetID());
  QCOMPARE(setup.view()->ksdlTableNode(), setup.Table);
  QCOMPARE(setup.view()->model()->rowCount(), 3);
  auto* combo = qobject_cast<qKSDLNodeComboBox*>(setup.control("tableComboBox"));
  QVERIFY(combo);
  QCOMPARE(combo->currentNode(), static_cast<vtkKSDLNode*>(setup.Table));
  // choosing None in the bar clears the view node's table
  combo->setCurrentNode(nullptr);
  QVERIFY(!setup.ViewNode->GetTableNodeID());
  QVERIFY(!setup.view()->ksdlTableNode());
  QCOMPARE(setup.view()->model()->rowCount(), 0);
  // choosing a table writes it into the view node
  combo->setCurrentNode(setup.Table);
  QCOMPARE(QString(setup.ViewNode->GetTableNodeID()), QString(setup.Table->GetID()));
  QCOMPARE(setup.view()->ksdlTableNode(), setup.Table);
}

void qKSDLTableWidgetTester::controllerWithoutTable()
{
  TableWidgetSetup setup;
  // These two stay usable without a table: the combo box is the way to choose one, and the plot
  // button answers with a warning.
  QVERIFY(setup.control("tableComboBox")->isEnabled());
  QVERIFY(setup.control("PlotButton")->isEnabled());
  for (const char* name : { "LockTableButton", "CopyButton", "PasteButton", "EditControlsFrame" })
  {
    // The name is the failure message, since the line alone would not tell which control of the
    // loop was enabled.
    QVERIFY2(!setup.control(name)->isEnabled(), name);
  }
  // plotting without a table: the view's verification warning
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("plotSelection\\(\\)  failed: invalid node"));
  // The click is handled inside this call, so the warning announced above has come before the next
  // one is announced.
  qobject_cast<QToolButton*>(setup.control("PlotButton"))->click();
  QTest::ignoreMessage(QtWarningMsg,
    "qKSDLTableViewControllerWidgetPrivate::onLockTableButtonClicked failed: tableNode is invalid");
  QObject* barPrivate = nullptr;
  // The lock button is disabled here and a click on it would do nothing, so the slot is called
  // directly. Its object is a child of the bar and is recognised by its class name, as its type is
  // not declared in the included headers used here.
  for (QObject* child : setup.Widget.tableController()->children())
  {
    if (QString(child->metaObject()->className()) == "qKSDLTableViewControllerWidgetPrivate")
    {
      barPrivate = child;
    }
  }
  QVERIFY(barPrivate);
  // invokeMethod() returns false when no slot of that name exists, so a renamed slot fails here
  // and is not passed over.
  QVERIFY(QMetaObject::invokeMethod(barPrivate, "onLockTableButtonClicked"));
}

void qKSDLTableWidgetTester::lockingTable()
{
  TableWidgetSetup setup;
  setup.ViewNode->SetTableNodeID(setup.Table->GetID());
  auto* lock = qobject_cast<QPushButton*>(setup.control("LockTableButton"));
  QVERIFY(lock->isEnabled());
  QVERIFY(setup.control("PasteButton")->isEnabled());
  QVERIFY(setup.control("EditControlsFrame")->isEnabled());
  QCOMPARE(lock->toolTip(),
    QString("Click to lock this table to prevent modification of the values in the user interface"));
  // The key identifies the icon's content, so it is saved before the click to show later that the
  // picture was really exchanged.
  const qint64 unlockedIcon = lock->icon().cacheKey();
  lock->click();
  QVERIFY(setup.Table->GetLocked());
  QVERIFY(!setup.control("PasteButton")->isEnabled());
  QVERIFY(!setup.control("EditControlsFrame")->isEnabled());
  // Copying reads the table and changes nothing, so it stays available under a lock.
  QVERIFY(setup.control("CopyButton")->isEnabled());
  QCOMPARE(lock->toolTip(), QString("Click to unlock this table so that values can be modified"));
  QVERIFY(lock->icon().cacheKey() != unlockedIcon);
  // locked cells are not editable
  QVERIFY(!(cellOf(*setup.view()->tableModel(), 0, 0)->flags() & Qt::ItemIsEditable));
  // The same button unlocks again, and both the node and the cells' flags have to return to their
  // former state.
  lock->click();
  QVERIFY(!setup.Table->GetLocked());
  QVERIFY(cellOf(*setup.view()->tableModel(), 0, 0)->flags() & Qt::ItemIsEditable);
}

void qKSDLTableWidgetTester::headerSwitchesFromElsewhere()
{
  TableWidgetSetup setup;
  setup.ViewNode->SetTableNodeID(setup.Table->GetID());
  auto* firstRow = qobject_cast<QToolButton*>(setup.control("LockFirstRowButton"));
  auto* firstColumn = qobject_cast<QToolButton*>(setup.control("LockFirstColumnButton"));
  // The starting state of a new table: names in the header, first column as ordinary data. The
  // changes below reverse both.
  QVERIFY(firstRow->isChecked());
  QVERIFY(!firstColumn->isChecked());
  // The switches are changed on the node, behind the back of view and bar, so the buttons can be
  // right only if they follow the node.
  setup.Table->SetUseColumnNameAsColumnHeader(false);
  setup.Table->SetUseFirstColumnAsRowHeader(true);
  QVERIFY(!firstRow->isChecked());
  QVERIFY(firstColumn->isChecked());
  // Setting the buttons from the node must not be taken for a click and written back, which would
  // undo the change just made.
  QVERIFY(!setup.Table->GetUseColumnNameAsColumnHeader());
  // the buttons write the view's switches; transposed, they swap
  firstRow->click();
  QVERIFY(setup.Table->GetUseColumnNameAsColumnHeader());
  setup.view()->setTransposed(true);
  // Transposed, the first row on screen is the table's first column, so this clears that switch
  // and leaves the column name switch as the click set it.
  setup.view()->setFirstRowLocked(false);
  QVERIFY(!setup.Table->GetUseFirstColumnAsRowHeader());
  QVERIFY(setup.Table->GetUseColumnNameAsColumnHeader());
}

void qKSDLTableWidgetTester::copyCrossings()
{
  TableWidgetSetup setup;
  setup.ViewNode->SetTableNodeID(setup.Table->GetID());
  // Two cells in different rows and columns. The copy covers every crossing of the rows 0 and 2
  // with the columns 0 and 1, so 10 and 3 come along although they are not selected, and row 1 is
  // left out.
  setup.select({ { 0, 0 }, { 2, 1 } });
  setup.view()->copySelection();
  QCOMPARE(QApplication::clipboard()->text(), QString("1\t10\n3\t30"));
}

void qKSDLTableWidgetTester::pasteAppendsRowsAndColumns()
{
  TableWidgetSetup setup;
  setup.ViewNode->SetTableNodeID(setup.Table->GetID());
  // The paste starts at the current cell. From 2, 2 a block of two by two reaches row 3 and column
  // 3, one beyond the table each way, so 3 by 3 grows to 4 by 4.
  setup.view()->setCurrentIndex(setup.view()->model()->index(2, 2));
  // Tabs separate cells and line feeds end rows. The last line feed closes row "r, s" and must not
  // open a third, empty one.
  QApplication::clipboard()->setText("p\tq\nr\ts\n");
  setup.view()->pasteSelection();
  // one row and one column appended, no extra empty row for the final line feed
  QCOMPARE(setup.Table->GetNumberOfRows(), 4);
  QCOMPARE(setup.Table->GetNumberOfColumns(), 4);
  vtkTable* table = setup.Table->GetTable();
  QCOMPARE(QString::fromStdString(table->GetValue(2, 2).ToString()), QString("p"));
  QCOMPARE(QString::fromStdString(table->GetValue(2, 3).ToString()), QString("q"));
  QCOMPARE(QString::fromStdString(table->GetValue(3, 2).ToString()), QString("r"));
  QCOMPARE(QString::fromStdString(table->GetValue(3, 3).ToString()), QString("s"));
  QCOMPARE(setup.view()->model()->rowCount(), 4);
  // the text cells above the pasted block are kept
  QCOMPARE(QString::fromStdString(table->GetValue(1, 2).ToString()), QString("b"));
}

void qKSDLTableWidgetTester::pasteConvertsNumbers()
{
  TableWidgetSetup setup;
  setup.ViewNode->SetTableNodeID(setup.Table->GetID());
  vtkTable* table = setup.Table->GetTable();
  // a number typed into a double column converts; text that does not is dropped
  setup.view()->setCurrentIndex(setup.view()->model()->index(0, 0));
  // Two lines of one cell go into rows 0 and 1 of the double column. One refused cell does not
  // stop the paste or undo the other: 7.5 is stored, and "abc" leaves the 2 in row 1.
  QApplication::clipboard()->setText("7.5\nabc");
  setup.view()->pasteSelection();
  QCOMPARE(table->GetValue(0, 0).ToDouble(), 7.5);
  QCOMPARE(table->GetValue(1, 0).ToDouble(), 2.0);
  QCOMPARE(cellOf(*setup.view()->tableModel(), 1, 0)->text(), QString("2"));
}

void qKSDLTableWidgetTester::insertRowKeepsNumbers()
{
  TableWidgetSetup setup;
  setup.ViewNode->SetTableNodeID(setup.Table->GetID());
  setup.view()->insertRow();
  QCOMPARE(setup.Table->GetNumberOfRows(), 4);
  // Row 1 still holds 2 and "b", so the new row was not put in front of it and the old values were
  // carried over.
  QCOMPARE(QString::fromStdString(setup.Table->GetTable()->GetValue(1, 2).ToString()), QString("b"));
  QCOMPARE(setup.Table->GetTable()->GetValue(1, 0).ToDouble(), 2.0);
}

void qKSDLTableWidgetTester::insertRowIntoEmptyTable()
{
  // "Insert row" on a table without columns adds a row (and the column it
  // needs), shown as one cell.
  TableWidgetSetup setup;
  // The node comes without columns. A row needs at least one column to exist in, so the first
  // insert has to make both.
  vtkKSDLTableNode* empty = vtkKSDLTableNode::SafeDownCast(setup.Scene->AddNewNodeByClass("vtkKSDLTableNode"));
  setup.ViewNode->SetTableNodeID(empty->GetID());
  setup.view()->insertRow();
  QCOMPARE(empty->GetNumberOfRows(), 1);
  QCOMPARE(empty->GetNumberOfColumns(), 1);
  QCOMPARE(setup.view()->model()->rowCount(), 1);
  QCOMPARE(setup.view()->model()->columnCount(), 1);
  // The column exists by now, so the second insert has just a row to add.
  setup.view()->insertRow();
  QCOMPARE(setup.view()->model()->rowCount(), 2);
}

void qKSDLTableWidgetTester::pasteIntoEmptyTable()
{
  TableWidgetSetup setup;
  vtkNew<vtkKSDLTableNode> empty;
  setup.Scene->AddNode(empty);
  setup.ViewNode->SetTableNodeID(empty->GetID());
  // The view has no cells and thus no current one to start from, so the block goes to 0, 0 and the
  // table gets its two columns and one row from the text.
  QApplication::clipboard()->setText("a\tb");
  setup.view()->pasteSelection();
  QCOMPARE(empty->GetNumberOfColumns(), 2);
  QCOMPARE(empty->GetNumberOfRows(), 1);
  QCOMPARE(QString::fromStdString(empty->GetTable()->GetValue(0, 1).ToString()), QString("b"));
}

void qKSDLTableWidgetTester::charColumnRejects()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLTableNode> node;
  scene->AddNode(node);
  vtkNew<vtkUnsignedCharArray> bytes;
  bytes->SetName("bytes");
  // 65 is the code of the letter A, so the text "65" proves that the byte is shown as a number.
  bytes->InsertNextValue(65);
  node->GetTable()->AddColumn(bytes);
  node->GetTable()->Modified();
  qKSDLTableModel model;
  model.setKSDLTableNode(node);
  QCOMPARE(cellOf(model, 0, 0)->text(), QString("65"));
  // Too large, too small and not a number. The cell returns to 65 after each refusal, so the next
  // input starts from the same value.
  for (const char* typed : { "300", "-1", "x" })
  {
    cellOf(model, 0, 0)->setText(typed);
    QCOMPARE(node->GetTable()->GetValue(0, 0).ToInt(), 65);
    QCOMPARE(cellOf(model, 0, 0)->text(), QString("65"));
  }
  // 200 lies above the signed limit of 127, so it is accepted only if the column is treated as
  // unsigned.
  cellOf(model, 0, 0)->setText("200");
  QCOMPARE(node->GetTable()->GetValue(0, 0).ToInt(), 200);
}

void qKSDLTableWidgetTester::deleteRows()
{
  TableWidgetSetup setup;
  setup.ViewNode->SetTableNodeID(setup.Table->GetID());
  // One selected cell is enough to mark its whole row, whatever its column. Rows 0 and 2 go, and
  // the middle row with 2 moves up to row 0.
  setup.select({ { 0, 1 }, { 2, 0 } });
  setup.view()->deleteRow();
  QCOMPARE(setup.Table->GetNumberOfRows(), 1);
  QCOMPARE(setup.Table->GetTable()->GetValue(0, 0).ToDouble(), 2.0);
  // A selection that survived would now point at other rows, and a second delete would remove
  // those.
  QVERIFY(!setup.view()->selectionModel()->hasSelection());
  // The same rule for columns: one cell in column 2 removes "name" and leaves x and y.
  setup.select({ { 0, 2 } });
  setup.view()->deleteColumn();
  QCOMPARE(setup.Table->GetNumberOfColumns(), 2);
  setup.view()->insertRow();
  // The view is left with one row and two columns by the deletions; inserting one of each must
  // work from there and give two by three.
  setup.view()->insertColumn();
  QCOMPARE(setup.Table->GetNumberOfRows(), 2);
  QCOMPARE(setup.Table->GetNumberOfColumns(), 3);
}

void qKSDLTableWidgetTester::deleteNamesRow()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTableNode* node = addTable(scene);
  node->SetUseColumnNameAsColumnHeader(false);
  qKSDLTableModel model;
  model.setKSDLTableNode(node);
  QCOMPARE(model.rowCount(), 4);
  // the names row and the first two data rows: the data rows go first, then
  // the first remaining row becomes the names
  const int removed = model.removeSelectionFromKSDL({ model.index(0, 0), model.index(1, 1), model.index(2, 0) }, true);
  QCOMPARE(removed, 3);
  QCOMPARE(node->GetNumberOfRows(), 0);
  QCOMPARE(QString::fromStdString(node->GetColumnName(0)), QString("3"));
  QCOMPARE(QString::fromStdString(node->GetColumnName(2)), QString("c"));
}

void qKSDLTableWidgetTester::pasteRefusedWhenLocked()
{
  TableWidgetSetup setup;
  setup.ViewNode->SetTableNodeID(setup.Table->GetID());
  setup.Table->SetLocked(true);
  setup.view()->setCurrentIndex(setup.view()->model()->index(0, 2));
  QApplication::clipboard()->setText("changed");
  QTest::ignoreMessage(QtWarningMsg, "qKSDLTableView::pasteSelection failed: the table is locked");
  // The current cell is a text cell that would otherwise take the clipboard's text, so the lock is
  // the one reason for it to stay "a".
  setup.view()->pasteSelection();
  QCOMPARE(QString::fromStdString(setup.Table->GetTable()->GetValue(0, 2).ToString()), QString("a"));
  // copying from a locked table still works
  setup.select({ { 0, 2 } });
  // The selection is made after the lock, so both selecting and copying are shown to work on a
  // locked table.
  setup.view()->copySelection();
  QCOMPARE(QApplication::clipboard()->text(), QString("a"));
}

void qKSDLTableWidgetTester::arrowKeysStayInside_data()
{
  QTest::addColumn<int>("row");
  QTest::addColumn<int>("column");
  // The key is passed as an int and cast back to Qt::Key where it is pressed.
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("expectedRow");
  QTest::addColumn<int>("expectedColumn");
  // At an edge the current cell must stay where it is, without wrapping to the other side or
  // leaving the cells.
  QTest::newRow("up in the first row") << 0 << 1 << int(Qt::Key_Up) << 0 << 1;
  QTest::newRow("left in the first column") << 1 << 0 << int(Qt::Key_Left) << 1 << 0;
  QTest::newRow("right in the last column") << 1 << 2 << int(Qt::Key_Right) << 1 << 2;
  QTest::newRow("down in the last row") << 2 << 1 << int(Qt::Key_Down) << 2 << 1;
  // The counterpart to the edge cases: without a move that succeeds, a view that ignored the keys
  // altogether would pass as well.
  QTest::newRow("down inside") << 0 << 1 << int(Qt::Key_Down) << 1 << 1;
}

void qKSDLTableWidgetTester::arrowKeysStayInside()
{
  QFETCH(int, row);
  QFETCH(int, column);
  QFETCH(int, key);
  QFETCH(int, expectedRow);
  QFETCH(int, expectedColumn);
  TableWidgetSetup setup;
  setup.ViewNode->SetTableNodeID(setup.Table->GetID());
  // The widget is shown and the view focused first, so that the key press meets the view in the
  // state a user would have it in.
  setup.Widget.show();
  setup.view()->setFocus();
  setup.view()->setCurrentIndex(setup.view()->model()->index(row, column));
  QTest::keyClick(setup.view(), Qt::Key(key));
  QCOMPARE(setup.view()->currentIndex().row(), expectedRow);
  QCOMPARE(setup.view()->currentIndex().column(), expectedColumn);
}

void qKSDLTableWidgetTester::plotSelection_data()
{
  // Columns are given by number, 0 x, 1 y and 2 name; the rest describes the series that the plot
  // must then contain.
  QTest::addColumn<QList<int>>("columns");
  QTest::addColumn<QStringList>("series");
  QTest::addColumn<QString>("xColumn");
  QTest::addColumn<QString>("labelColumn");
  QTest::addColumn<int>("plotType");
  QTest::newRow("one numeric") << QList<int>{ 1 } << QStringList{ "y" } << ""
                               << "" << 0;
  // The string column supplies the labels and does not become a series. Both number columns are
  // then plotted on their own, without an X column.
  QTest::newRow("string and numeric") << QList<int>{ 2, 0, 1 } << QStringList{ "x", "y" } << ""
                                      << "name" << 0;
  // With two number columns and no string column, the first one becomes the X axis of the other,
  // so two selected columns give one series. This is also the case with a different plot type.
  QTest::newRow("numeric X") << QList<int>{ 0, 1 } << QStringList{ "y" } << "x"
                             << "" << 2;
}

void qKSDLTableWidgetTester::plotSelection()
{
  QFETCH(QList<int>, columns);
  QFETCH(QStringList, series);
  QFETCH(QString, xColumn);
  QFETCH(QString, labelColumn);
  QFETCH(int, plotType);
  TableWidgetSetup setup;
  setup.ViewNode->SetTableNodeID(setup.Table->GetID());
  // The plot needs the layout and selection nodes, which the setup itself does not create.
  setup.Scene->AddDefaultSingletons();
  auto* layoutNode = vtkKSDLLayoutNode::SafeDownCast(setup.Scene->GetFirstNodeByClass("vtkKSDLLayoutNode"));
  QVERIFY(layoutNode);
  // Starts from another arrangement, so that finding the plot layout afterwards proves that
  // plotSelection() switched to it.
  layoutNode->SetViewArrangement(vtkKSDLLayoutNode::LayoutFourUpView);
  QList<QPair<int, int>> cells;
  for (int column : columns)
  {
    // One cell in row 0 stands for its whole column.
    cells << qMakePair(0, column);
  }
  setup.select(cells);
  setup.view()->plotSelection();
  QCOMPARE(layoutNode->GetViewArrangement(), int(vtkKSDLLayoutNode::LayoutConventionalPlotView));
  // The new chart is found the way the application would find it: the selection node holds its ID,
  // the scene resolves that, and the chart lists its series.
  auto* selection = vtkKSDLSelectionNode::SafeDownCast(setup.Scene->GetNodeByID("vtkKSDLSelectionNodeSingleton"));
  QVERIFY(selection && selection->GetActivePlotChartID());
  auto* chart = vtkKSDLPlotChartNode::SafeDownCast(setup.Scene->GetNodeByID(selection->GetActivePlotChartID()));
  QVERIFY(chart);
  // The count is checked before the loop, so that a surplus series cannot go unnoticed.
  QCOMPARE(chart->GetNumberOfPlotSeriesNodes(), series.size());
  for (int i = 0; i < series.size(); ++i)
  {
    vtkKSDLPlotSeriesNode* seriesNode = chart->GetNthPlotSeriesNode(i);
    QVERIFY(seriesNode);
    // A series is named after its Y column, so one expected text serves both checks.
    QCOMPARE(QString(seriesNode->GetName()), series.at(i));
    QCOMPARE(QString::fromStdString(seriesNode->GetYColumnName()), series.at(i));
    QCOMPARE(QString::fromStdString(seriesNode->GetXColumnName()), xColumn);
    QCOMPARE(QString::fromStdString(seriesNode->GetLabelColumnName()), labelColumn);
    QCOMPARE(seriesNode->GetPlotType(), plotType);
    QCOMPARE(QString(seriesNode->GetTableNodeID()), QString(setup.Table->GetID()));
  }
}

void qKSDLTableWidgetTester::plotRefused_data()
{
  QTest::addColumn<QString>("secondColumn");
  QTest::addColumn<QString>("message");
  // The table already has the string column "name"; a second one leaves it open which should
  // supply the labels.
  QTest::newRow("two string columns") << "string"
                                      << "Multiple 'string' type of columns are selected";
  // The message must name the offending column, "flags", and not just its type.
  QTest::newRow("bit column") << "bit"
                              << "Type of column flags is 'bit'";
}

void qKSDLTableWidgetTester::plotRefused()
{
  QFETCH(QString, secondColumn);
  QFETCH(QString, message);
  TableWidgetSetup setup;
  setup.Scene->AddDefaultSingletons();
  // CreateArray() returns an object that the caller owns. Take() adopts that reference without
  // adding another, so the array is released with its last user.
  vtkSmartPointer<vtkAbstractArray> extra = vtkSmartPointer<vtkAbstractArray>::Take(
    vtkAbstractArray::CreateArray(secondColumn == "bit" ? VTK_BIT : VTK_STRING));
  extra->SetName(secondColumn == "bit" ? "flags" : "label");
  // Three tuples match the three rows of the other columns, as the table needs columns of one
  // length.
  extra->SetNumberOfTuples(3);
  setup.Table->GetTable()->AddColumn(extra);
  setup.Table->GetTable()->Modified();
  setup.ViewNode->SetTableNodeID(setup.Table->GetID());
  auto* layoutNode = vtkKSDLLayoutNode::SafeDownCast(setup.Scene->GetFirstNodeByClass("vtkKSDLLayoutNode"));
  layoutNode->SetViewArrangement(vtkKSDLLayoutNode::LayoutFourUpView);
  std::vector<vtkKSDLNode*> before;
  // The number of nodes before the attempt, compared at the end to show that no half-made chart or
  // series stays in the scene.
  const int nodesBefore = setup.Scene->GetNodesByClass("vtkKSDLNode", before);
  // Column 2 is "name" and column 3 is the one added above, so the refused pair is selected.
  setup.select({ { 0, 2 }, { 0, 3 } });
  // the refusal is shown in a message box: close it when it comes
  QString shown;
  // The message box runs its own event loop and holds up plotSelection() until it is closed. The
  // timer is therefore started beforehand and fires inside that loop, where it notes the text and
  // closes the box.
  QTimer::singleShot(0, [&shown]() {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
    {
      shown = box->windowTitle() + ": " + box->text();
      box->accept();
    }
  });
  // The message contains characters that have a meaning in a pattern, so it is escaped and matched
  // literally.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QRegularExpression::escape(message)));
  setup.view()->plotSelection();
  // If no box was open when the timer fired, the text is still empty and the test fails here.
  QVERIFY2(shown.startsWith("Failed to create Plot: "), qPrintable(shown));
  QVERIFY2(shown.contains(message), qPrintable(shown));
  // nothing changed in the scene
  QCOMPARE(layoutNode->GetViewArrangement(), int(vtkKSDLLayoutNode::LayoutFourUpView));
  std::vector<vtkKSDLNode*> after;
  QCOMPARE(setup.Scene->GetNodesByClass("vtkKSDLNode", after), nodesBefore);
}

void qKSDLTableWidgetTester::operationsWithoutNode()
{
  // The view has neither scene nor node. Its operations must then warn and return without touching
  // a table.
  qKSDLTableView view;
  QTest::ignoreMessage(QtWarningMsg,
    QRegularExpression("void qKSDLTableView::insertColumn\\(\\)  failed: invalid node"));
  view.insertColumn();
  QTest::ignoreMessage(QtWarningMsg,
    QRegularExpression("bool qKSDLTableView::transposed\\(\\) const  failed: invalid node"));
  // Besides the warning, the call needs a definite result: false.
  QVERIFY(!view.transposed());
  qKSDLTableViewControllerWidget bar;
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("viewLabel\\(\\) const  failed: must set view node first"));
  QCOMPARE(bar.viewLabel(), QString());
  QTest::ignoreMessage(QtWarningMsg,
    "qKSDLTableViewControllerWidgetPrivate::insertColumn failed: TableView is invalid");
  // The click goes through the bar's own slot, which has no view to pass the request to and must
  // notice that itself.
  bar.findChild<QToolButton*>("ColumnInsertButton")->click();
}

//-----------------------------------------------------------------------------
void qKSDLTableWidgetTester::deletedViewNodeAndScene()
{
  // A view node deleted while the view still shows it is forgotten: moving
  // the view to another scene afterwards must not reach the deleted node.
  vtkNew<vtkKSDLScene> other;
  // Declared outside the block of the first scene, so the view outlives that scene, but after the
  // other one, which outlives the view.
  qKSDLTableView view;
  {
    vtkNew<vtkKSDLScene> scene;
    view.setKSDLScene(scene);
    {
      vtkNew<vtkKSDLTableViewNode> viewNode;
      scene->AddNode(viewNode);
      view.setKSDLTableViewNode(viewNode);
      QCOMPARE(view.ksdlTableViewNode(), viewNode.GetPointer());
      // The scene gives up its reference here and the local one ends with the block, so the node
      // is really destroyed while the view lives on.
      scene->RemoveNode(viewNode);
    }
    QVERIFY(!view.ksdlTableViewNode());
    view.setKSDLScene(other);
    QCOMPARE(view.ksdlScene(), other.GetPointer());
    // Back to the first scene, so that this is the one the view holds when the block ends and the
    // scene is destroyed.
    view.setKSDLScene(scene);
  }
  // The scene is gone as well: the view holds none.
  QVERIFY(!view.ksdlScene());
}

// Defined in the source file of the model rules and declared here by hand, so the two signatures
// have to be kept alike or the program will not link.
int runTableModelRulesTest(int argc, char** argv);

int main(int argc, char** argv)
{
  // Must exist before any widget is made, and serves both testers.
  QApplication app(argc, argv);
  // plotSelection_data() has a column of this type; the name is registered before either tester
  // runs.
  qRegisterMetaType<QList<int>>("QList<int>");
  qKSDLTableWidgetTester tester;
  int status = QTest::qExec(&tester, argc, argv);
  // The second tester runs even if the first one failed. Joining the results with a bitwise or
  // keeps a failure of either: 0 means that both passed, but 2 and 1 give 3, and 1 and 1 give 1,
  // so the value is not a count.
  status |= runTableModelRulesTest(argc, argv);
  return status;
}

#include "qKSDLTableWidgetTest.moc"
