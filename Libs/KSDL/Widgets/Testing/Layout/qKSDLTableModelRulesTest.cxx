// Rules of the table model, view and controller bar on real table nodes:
// bit and char columns, typed write-back, column tool tips, the column-names
// row, row headers, removal of the names row, header locks of a transposed
// view and the controller's "None".

#include "qKSDLTestTableCell.h"

#include <qKSDLNodeComboBox.h>
#include <qKSDLTableModel.h>
#include <qKSDLTableView.h>
#include <qKSDLTableViewControllerWidget.h>
#include <qKSDLTableWidget.h>

#include <vtkBitArray.h>
#include <vtkCallbackCommand.h>
#include <vtkCharArray.h>
#include <vtkDoubleArray.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTableNode.h>
#include <vtkKSDLTableViewNode.h>
#include <vtkNew.h>
#include <vtkSignedCharArray.h>
#include <vtkStringArray.h>
#include <vtkTable.h>
#include <vtkUnsignedCharArray.h>

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QItemSelectionModel>
#include <QSortFilterProxyModel>
#include <QTest>

namespace
{
/// Counts the modified events of a node.
struct ModifiedCount
{
  // The raw pointer is kept without a reference, so the watched object must outlive the counter,
  // whose destructor still calls it. The callback also holds this counter's address, so the
  // counter has to stay where it was built.
  explicit ModifiedCount(vtkObject* object)
    : Object(object)
  {
    this->Callback->SetClientData(this);
    // A lambda without captures converts to the plain function pointer that SetCallback() takes,
    // so the counter has to arrive through the client data.
    this->Callback->SetCallback(
      [](vtkObject*, unsigned long, void* clientData, void*) { ++static_cast<ModifiedCount*>(clientData)->Count; });
    // Counting starts here: events raised before construction are not included, which lets a test
    // set up its node first and then measure a single edit.
    this->Tag = object->AddObserver(vtkCommand::ModifiedEvent, this->Callback);
  }
  // Removal by tag takes off just this observer. Without it, a later modified event would write
  // into a counter that no longer exists.
  ~ModifiedCount() { this->Object->RemoveObserver(this->Tag); }
  vtkObject* Object;
  vtkNew<vtkCallbackCommand> Callback;
  unsigned long Tag = 0;
  int Count = 0;
};

/// A table of 3 rows: "flag" (bit 1,0,1), "u8" (unsigned char 10,20,30),
/// "s8" (signed char -1,0,1), "v" (double 1.5, 2.5, 3.5), "label" (string).
vtkKSDLTableNode* addTypedTable(vtkKSDLScene* scene)
{
  // The pointer is handed to the caller without ownership; the tests use it while their scene is
  // alive and do not delete it.
  vtkKSDLTableNode* node = vtkKSDLTableNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTableNode", "Typed"));
  vtkTable* table = node->GetTable();
  vtkNew<vtkBitArray> flag;
  flag->SetName("flag");
  vtkNew<vtkUnsignedCharArray> u8;
  u8->SetName("u8");
  vtkNew<vtkSignedCharArray> s8;
  s8->SetName("s8");
  vtkNew<vtkDoubleArray> v;
  v->SetName("v");
  vtkNew<vtkStringArray> label;
  label->SetName("label");
  // One value goes into each array per pass, so the columns end up equally long, as a vtkTable
  // needs. For i = 2 the row is 1, 30, 1, 3.5, "c".
  for (int i = 0; i < 3; ++i)
  {
    flag->InsertNextValue(i != 1);
    u8->InsertNextValue(static_cast<unsigned char>(10 * (i + 1)));
    s8->InsertNextValue(static_cast<signed char>(i - 1));
    v->InsertNextValue(1.5 + i);
    label->InsertNextValue(std::string(1, char('a' + i)));
  }
  // The order of these calls fixes the column numbers that the tests use as literals: 0 flag, 1
  // u8, 2 s8, 3 v, 4 label.
  table->AddColumn(flag);
  table->AddColumn(u8);
  table->AddColumn(s8);
  table->AddColumn(v);
  table->AddColumn(label);
  table->Modified();
  node->Modified();
  return node;
}
} // namespace

// QTest runs the private slots in the order of declaration, and a slot with a matching "_data"
// slot runs once per data row. The tests build their own scene and node, so none depends on what
// another left behind.
class qKSDLTableModelRulesTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void bitColumns();
  void charColumns_data();
  void charColumns();
  void numericAndTextWriteBack();
  void columnToolTips();
  void columnNamesRow();
  void rowHeadersFromFirstColumn();
  void removeNamesRowAndDataRows();
  void headerLocksOfTransposedView();
  void controllerNoneClearsTable();
  void largeTableReadWhereShown_data();
  void largeTableReadWhereShown();
  void sortedViewEditsTheRightCell();
  void changesOfTheTableReachTheViews();
};

//-----------------------------------------------------------------------------
void qKSDLTableModelRulesTester::bitColumns()
{
  // The scene is declared before the view, so it is destroyed after it, and the node stays valid
  // for as long as the view can refer to it.
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTableNode* node = addTypedTable(scene);
  qKSDLTableView view;
  view.setKSDLTableNode(node);
  qKSDLTableModel* model = view.tableModel();
  // Rows 0 and 1 of "flag" hold 1 and 0, which gives one cell of either state to start from.
  auto checked = cellOf(*model, 0, 0);
  auto unchecked = cellOf(*model, 1, 0);
  // A bit cell shows no text, so its value has to be read from the sort role or the check state.
  QCOMPARE(checked->data(qKSDLTableModel::SortRole).toInt(), 1);
  QVERIFY(checked->isCheckable());
  QCOMPARE(checked->checkState(), Qt::Checked);
  QCOMPARE(unchecked->checkState(), Qt::Unchecked);
  QVERIFY(checked->text().isEmpty());
  QVERIFY(checked->flags() & Qt::ItemIsUserCheckable);
  // A bit changes through its check mark alone; a text editor on the cell would be a second way
  // in.
  QVERIFY(!(checked->flags() & Qt::ItemIsEditable));
  // Other cells: no sort role, not checkable, editable.
  QVERIFY(!cellOf(*model, 0, 3)->data(qKSDLTableModel::SortRole).isValid());
  QVERIFY(cellOf(*model, 0, 3)->flags() & Qt::ItemIsEditable);
  // Unchecking writes 0.
  unchecked->setCheckState(Qt::Checked);
  // Row 1 goes from 0 to 1 here and row 0 from 1 to 0 below, so the column then reads 0, 1, 1. The
  // copy further down relies on row 1 being checked.
  QCOMPARE(node->GetTable()->GetValue(1, 0).ToInt(), 1);
  cellOf(*model, 0, 0)->setCheckState(Qt::Unchecked);
  QCOMPARE(node->GetTable()->GetValue(0, 0).ToInt(), 0);
  // Locked: no user check marks, no editing.
  node->SetLocked(true);
  // The cell is fetched again after the lock, so the flags tested are those of the model's present
  // state.
  QVERIFY(!(cellOf(*model, 1, 0)->flags() & Qt::ItemIsUserCheckable));
  QVERIFY(!(cellOf(*model, 0, 3)->flags() & Qt::ItemIsEditable));
  // A checked cell copies as "1", also while locked.
  view.selectionModel()->select(view.model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
  // The selected cell has an empty text, so the "1" on the clipboard must come from the bit's
  // value and not from what the cell displays.
  view.copySelection();
  QCOMPARE(QApplication::clipboard()->text(), QString("1"));
  node->SetLocked(false);
  QVERIFY(cellOf(*model, 1, 0)->flags() & Qt::ItemIsUserCheckable);
}

//-----------------------------------------------------------------------------
void qKSDLTableModelRulesTester::charColumns_data()
{
  // The data rows give the column, the text typed into row 0 and the text expected afterwards. Row
  // 0 starts at 10 in column 1 and at -1 in column 2, so those two texts mean that the input was
  // refused.
  QTest::addColumn<int>("column");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");
  // 300 does not fit into 0 to 255. A plain cast would store 300 - 256 = 44, so finding 10 shows a
  // refusal and not a wrapped value.
  QTest::newRow("unsigned 300") << 1 << "300"
                                << "10";
  // Cast to unsigned char, -1 would become 255, a valid looking value; the range has to be checked
  // before the conversion.
  QTest::newRow("unsigned -1") << 1 << "-1"
                               << "10";
  // The upper limit itself is accepted.
  QTest::newRow("unsigned 255") << 1 << "255"
                                << "255";
  QTest::newRow("unsigned word") << 1 << "x"
                                 << "10";
  // The signed range ends at 127; a cast would turn 200 into 200 - 256 = -56.
  QTest::newRow("signed 200") << 2 << "200"
                              << "-1";
  // Both ends of the signed range, -128 here and 127 below, must still be taken.
  QTest::newRow("signed -128") << 2 << "-128"
                               << "-128";
  QTest::newRow("signed 127") << 2 << "127"
                              << "127";
}

//-----------------------------------------------------------------------------
void qKSDLTableModelRulesTester::charColumns()
{
  QFETCH(int, column);
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTableNode* node = addTypedTable(scene);
  qKSDLTableModel model;
  model.setKSDLTableNode(node);
  // Shown as numbers, never as characters.
  QCOMPARE(cellOf(model, 0, 2)->text(), QString("-1"));
  // A row counts as accepted when the typed text is also the expected one. This holds as long as
  // no row types the value already in the cell: "10" in column 1 would look accepted although
  // nothing is written.
  const bool accepted = typed == shown;
  // Created after the model was attached and first read, so that just the events of the edit are
  // counted.
  ModifiedCount modified(node);
  cellOf(model, 0, column)->setText(typed);
  QCOMPARE(cellOf(model, 0, column)->text(), shown);
  QCOMPARE(node->GetTable()->GetValue(0, column).ToInt(), shown.toInt());
  // An accepted value may raise more than one event, but a refused one must raise none.
  QCOMPARE(modified.Count > 0, accepted);
}

//-----------------------------------------------------------------------------
void qKSDLTableModelRulesTester::numericAndTextWriteBack()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTableNode* node = addTypedTable(scene);
  qKSDLTableModel model;
  model.setKSDLTableNode(node);
  QCOMPARE(cellOf(model, 0, 3)->text(), QString("1.5"));
  {
    // The same value in another form: nothing written, shown as before.
    ModifiedCount modified(node);
    // "1.50" parses to the stored 1.5, so the comparison is by number and not by text. The cell
    // then drops the typed form and goes back to "1.5".
    cellOf(model, 0, 3)->setText("1.50");
    QCOMPARE(modified.Count, 0);
    QCOMPARE(cellOf(model, 0, 3)->text(), QString("1.5"));
  }
  // Text a number column cannot take disappears; the value stays.
  cellOf(model, 1, 3)->setText("abc");
  QCOMPARE(cellOf(model, 1, 3)->text(), QString("2.5"));
  QCOMPARE(node->GetTable()->GetValue(1, 3).ToDouble(), 2.5);
  // A new value is written and shown with six significant digits.
  cellOf(model, 2, 3)->setText("3.14159265");
  // The table keeps the full typed value; rounding belongs to the display. Writing the displayed
  // text back would lose the digits after 3.14159.
  QCOMPARE(node->GetTable()->GetValue(2, 3).ToDouble(), 3.14159265);
  QCOMPARE(cellOf(model, 2, 3)->text(), QString("3.14159"));
  cellOf(model, 2, 4)->setText("zed");
  QCOMPARE(QString::fromStdString(node->GetTable()->GetValue(2, 4).ToString()), QString("zed"));
}

//-----------------------------------------------------------------------------
void qKSDLTableModelRulesTester::columnToolTips()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTableNode* node = addTypedTable(scene);
  node->SetColumnTitle("v", "Volume");
  node->SetColumnUnitLabel("v", "mL");
  node->SetColumnDescription("v", "Measured volume");
  node->SetColumnProperty("v", "componentNames", "left");
  // A property with an empty value is left out: the tip expected below lists componentNames but
  // not nullValue.
  node->SetColumnProperty("v", "nullValue", "");
  qKSDLTableModel model;
  model.setKSDLTableNode(node);
  // The tip is rich text, so the angle brackets around the column name are escaped; a raw <v>
  // would be taken for a tag. The name appears beside the title because the two differ.
  QCOMPARE(cellOf(model, 0, 3)->toolTip(), QString("<b>Volume</b> <code>&lt;v&gt;</code><p>Unit: mL<p>Measured volume"
                                                   "<p>Properties:<ul><li>componentNames: left</li></ul>"));
  // With no title, unit, description or property set, the tip shrinks to the bold column name.
  QCOMPARE(cellOf(model, 0, 4)->toolTip(), QString("<b>label</b>"));
  // The column header shows the title and the unit.
  QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QString("Volume [mL]"));
}

//-----------------------------------------------------------------------------
void qKSDLTableModelRulesTester::columnNamesRow()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTableNode* node = addTypedTable(scene);
  // With the names out of the header they take model row 0. Three data rows then make four model
  // rows, data row r sits at model row r + 1, and the headers fall back to letters and numbers.
  node->SetUseColumnNameAsColumnHeader(false);
  qKSDLTableModel model;
  model.setKSDLTableNode(node);
  QCOMPARE(model.rowCount(), 4);
  QCOMPARE(cellOf(model, 0, 3)->text(), QString("v"));
  QVERIFY(cellOf(model, 0, 3)->font().bold());
  QVERIFY(!cellOf(model, 1, 3)->font().bold());
  QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("A"));
  QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QString("1"));
  // -1 stands for the names row, which has no row in the table. Code that uses the result as a
  // table row must test for it first.
  QCOMPARE(model.ksdlTableRowIndex(model.index(0, 0)), -1);
  {
    ModifiedCount modified(node);
    // Typing the name the column already has must not count as a change of the node.
    cellOf(model, 0, 3)->setText("v");
    QCOMPARE(modified.Count, 0);
  }
  cellOf(model, 0, 3)->setText("volume");
  QCOMPARE(QString::fromStdString(node->GetColumnName(3)), QString("volume"));
}

//-----------------------------------------------------------------------------
void qKSDLTableModelRulesTester::rowHeadersFromFirstColumn()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTableNode* node = vtkKSDLTableNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTableNode", "T"));
  vtkNew<vtkStringArray> names;
  names->SetName("organ");
  vtkNew<vtkDoubleArray> values;
  values->SetName("mass");
  names->InsertNextValue("liver");
  names->InsertNextValue("spleen");
  values->InsertNextValue(1.2);
  values->InsertNextValue(0.15);
  node->GetTable()->AddColumn(names);
  node->GetTable()->AddColumn(values);
  // Column 0 leaves the cells and supplies the vertical header, so model column c is table column
  // c + 1 and two table columns leave one in the model.
  node->SetUseFirstColumnAsRowHeader(true);
  qKSDLTableModel model;
  model.setKSDLTableNode(node);
  QCOMPARE(model.columnCount(), 1);
  QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QString("liver"));
  QCOMPARE(model.headerData(1, Qt::Vertical).toString(), QString("spleen"));
  QCOMPARE(model.ksdlTableColumnIndex(model.index(0, 0)), 1);
  // Names as a first row too: its row header is the first column's name.
  node->SetUseColumnNameAsColumnHeader(false);
  // The model was attached before this switch, so it also has to follow the node. The names row
  // pushes the data down by one: "liver" moves from header 0 to header 1.
  QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QString("organ"));
  QCOMPARE(model.headerData(1, Qt::Vertical).toString(), QString("liver"));
}

//-----------------------------------------------------------------------------
void qKSDLTableModelRulesTester::removeNamesRowAndDataRows()
{
  {
    // One data row out of a table with a bit column: the bits move up.
    vtkNew<vtkKSDLScene> scene;
    vtkKSDLTableNode* node = addTypedTable(scene);
    // vtkBitArray packs its bits, so closing the gap means shifting bits and not whole elements.
    // The values 1, 0, 1 must become 0, 1, and the column's own tuple count must drop to 2.
    QVERIFY(node->RemoveRow(0));
    QCOMPARE(node->GetTable()->GetColumn(0)->GetNumberOfTuples(), vtkIdType(2));
    QCOMPARE(node->GetTable()->GetValue(0, 0).ToInt(), 0);
    QCOMPARE(node->GetTable()->GetValue(1, 0).ToInt(), 1);
    QCOMPARE(node->GetTable()->GetValue(0, 3).ToDouble(), 2.5);
  }
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTableNode* node = addTypedTable(scene);
  node->SetUseColumnNameAsColumnHeader(false);
  qKSDLTableModel model;
  model.setKSDLTableNode(node);
  // The names row and the first two data rows: data rows removed highest
  // first, then the first remaining row becomes the column names.
  QModelIndexList selection;
  // Model rows 1 and 2 are data rows 0 and 1. The last two indexes lie in the same row, which is
  // counted once, so four indexes give a result of 3.
  selection << model.index(0, 3) << model.index(1, 3) << model.index(2, 3) << model.index(2, 4);
  ModifiedCount modified(node);
  QCOMPARE(model.removeSelectionFromKSDL(selection, true), 3);
  // Observers hear of the whole removal once; an event for every removed row would give three.
  QCOMPARE(modified.Count, 1);
  // Data row 1 goes before data row 0, since removing row 0 first would shift the others and make
  // index 1 mean the row with 3.5. That row is left over, turns into the column names and leaves
  // the data, so no row remains.
  QCOMPARE(node->GetTable()->GetNumberOfRows(), vtkIdType(0));
  // Every column, the bit column too, lost its rows.
  for (int c = 0; c < 5; ++c)
  {
    QCOMPARE(node->GetTable()->GetColumn(c)->GetNumberOfTuples(), vtkIdType(0));
  }
  // The number 3.5 becomes the text "3.5" when its row turns into names.
  QCOMPARE(QString::fromStdString(node->GetColumnName(3)), QString("3.5"));
  QCOMPARE(QString::fromStdString(node->GetColumnName(4)), QString("c"));
}

//-----------------------------------------------------------------------------
void qKSDLTableModelRulesTester::headerLocksOfTransposedView()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTableNode* node = addTypedTable(scene);
  // Set off explicitly, so that finding it on after setFirstRowLocked() proves that the call wrote
  // it.
  node->SetUseFirstColumnAsRowHeader(false);
  qKSDLTableView view;
  view.setKSDLTableNode(node);
  view.setTransposed(true);
  QVERIFY(view.transposed());
  // Transposed, the first row on screen is the first table column.
  view.setFirstRowLocked(true);
  QVERIFY(node->GetUseFirstColumnAsRowHeader());
  QVERIFY(view.firstRowLocked());
  // On a transposed screen the column names stand in the first column, so this lock acts on the
  // node's column name switch.
  view.setFirstColumnLocked(false);
  QVERIFY(!node->GetUseColumnNameAsColumnHeader());
  view.setTransposed(false);
  // Turning the view back leaves the node's two switches alone and changes which side of the
  // screen they stand for. First column as header is on and names as header is off, hence these
  // two results.
  QVERIFY(view.firstColumnLocked());
  QVERIFY(!view.firstRowLocked());
}

//-----------------------------------------------------------------------------
void qKSDLTableModelRulesTester::controllerNoneClearsTable()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLTableViewNode> viewNode;
  viewNode->SetSingletonTag("TableView1");
  scene->AddNode(viewNode);
  vtkKSDLTableNode* node = addTypedTable(scene);
  viewNode->SetTableNodeID(node->GetID());
  qKSDLTableWidget widget;
  widget.setKSDLScene(scene);
  widget.setKSDLTableViewNode(viewNode);
  QCOMPARE(widget.tableView()->ksdlTableNode(), node);
  // The combo box is looked up by its object name, so renaming it in the controller would end in a
  // null pointer; that is why it is checked before use.
  qKSDLNodeComboBox* combo = widget.tableController()->findChild<qKSDLNodeComboBox*>("tableComboBox");
  QVERIFY(combo);
  QCOMPARE(combo->currentNode(), static_cast<vtkKSDLNode*>(node));
  // A null node is the "None" entry. The change has to travel from the combo box to the view
  // node's table ID, and from there to the view and its model.
  combo->setCurrentNode(nullptr);
  QVERIFY(!viewNode->GetTableNodeID());
  QVERIFY(!widget.tableView()->ksdlTableNode());
  QCOMPARE(widget.tableView()->model()->rowCount(), 0);
  // Detaches the widget while the scene and both nodes still exist.
  widget.setKSDLScene(nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLTableModelRulesTester::largeTableReadWhereShown_data()
{
  QTest::addColumn<bool>("transposed");
  QTest::addColumn<bool>("namesAsHeader");
  QTest::newRow("plain") << false << true;
  QTest::newRow("names row") << false << false;
  QTest::newRow("transposed") << true << true;
}

//-----------------------------------------------------------------------------
void qKSDLTableModelRulesTester::largeTableReadWhereShown()
{
  QFETCH(bool, transposed);
  QFETCH(bool, namesAsHeader);
  const int rows = 100000;
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTableNode* node = vtkKSDLTableNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTableNode", "Large"));
  for (int c = 0; c < 4; ++c)
  {
    vtkNew<vtkDoubleArray> column;
    column->SetName(("c" + std::to_string(c)).c_str());
    // SetValue() does not grow the array, so the full length has to be set before the loop.
    column->SetNumberOfValues(rows);
    for (int r = 0; r < rows; ++r)
    {
      // The whole part tells the row and the fraction the column, so a cell mapped to the wrong
      // place shows a wrong number. Row 7 of column 2 holds 7.5.
      column->SetValue(r, r + 0.25 * c);
    }
    node->GetTable()->AddColumn(column);
  }
  node->SetUseColumnNameAsColumnHeader(namesAsHeader);
  // Both times are taken after the last change of the setup and before a view exists, so any later
  // difference comes from showing the table.
  const vtkMTimeType nodeTime = node->GetMTime();
  const vtkMTimeType tableTime = node->GetTable()->GetMTime();
  qKSDLTableView view;
  view.tableModel()->setTransposed(transposed);
  view.setKSDLTableNode(node);
  view.resize(600, 400);
  view.show();
  // Lets the pending show and paint events run, so that the view has asked the model for cells
  // before the checks begin.
  QApplication::processEvents();
  qKSDLTableModel* model = view.tableModel();
  const int dataRows = rows + (namesAsHeader ? 0 : 1);
  QCOMPARE(transposed ? model->columnCount() : model->rowCount(), dataRows);
  QCOMPARE(transposed ? model->rowCount() : model->columnCount(), 4);
  // The last cell and one in the middle, and the headers that go with them.
  const int lastRow = transposed ? 3 : dataRows - 1;
  const int lastColumn = transposed ? dataRows - 1 : 3;
  // QString::number() rounds to six significant digits as the cells do, so 99999.75 becomes
  // "99999.8" on both sides.
  QCOMPARE(cellOf(*model, lastRow, lastColumn)->text(), QString::number(rows - 1 + 0.75));
  QCOMPARE(model->ksdlTableRowIndex(model->index(lastRow, lastColumn)), rows - 1);
  // With the names row in front, table row 65432 is found at model position 65433.
  const int middle = 65432 + (namesAsHeader ? 0 : 1);
  QCOMPARE(cellOf(*model, transposed ? 1 : middle, transposed ? middle : 1)->text(), QString("65432.2")); // 65432.25
  QCOMPARE(model->headerData(2, transposed ? Qt::Vertical : Qt::Horizontal).toString(),
    namesAsHeader ? QString("c2") : QString("C"));
  // The numbers count model rows from 1 and include the names row, so the header reads 65433
  // without that row and 65434 with it.
  QCOMPARE(model->headerData(middle, transposed ? Qt::Horizontal : Qt::Vertical).toString(),
    QString::number(middle + 1));
  // Showing it, scrolled to the end, leaves the node and its table as they were.
  view.scrollToBottom();
  QApplication::processEvents();
  QCOMPARE(node->GetMTime(), nodeTime);
  QCOMPARE(node->GetTable()->GetMTime(), tableTime);
}

//-----------------------------------------------------------------------------
void qKSDLTableModelRulesTester::sortedViewEditsTheRightCell()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTableNode* node = addTypedTable(scene);
  qKSDLTableView view;
  view.setKSDLTableNode(node);
  QSortFilterProxyModel* proxy = view.sortFilterProxyModel();
  // Sorted by "v" descending: 3.5 (table row 2) comes first.
  proxy->sort(3, Qt::DescendingOrder);
  // Sorting rearranges the proxy alone: 3.5 is shown first but stays in row 2 of the table, which
  // the following writes depend on.
  QCOMPARE(proxy->index(0, 3).data().toString(), QString("3.5"));
  QVERIFY(proxy->setData(proxy->index(0, 4), "third", Qt::EditRole));
  QCOMPARE(QString::fromStdString(node->GetTable()->GetValue(2, 4).ToString()), QString("third"));
  QCOMPARE(QString::fromStdString(node->GetTable()->GetValue(0, 4).ToString()), QString("a"));
  // An edit of the sorted column moves the row; the value lands in its row.
  QVERIFY(proxy->setData(proxy->index(0, 3), "0.5", Qt::EditRole));
  // With 3.5 replaced by 0.5 the descending order is 2.5, 1.5, 0.5. The edited row therefore moves
  // from proxy row 0 to proxy row 2 and takes its "third" along.
  QCOMPARE(node->GetTable()->GetValue(2, 3).ToDouble(), 0.5);
  QCOMPARE(proxy->index(2, 3).data().toString(), QString("0.5"));
  QCOMPARE(proxy->index(2, 4).data().toString(), QString("third"));
  // A bit cell is checked through the proxy too.
  const QModelIndex flag = proxy->index(0, 0);
  // ksdlTableRowIndex() belongs to the table model, so the proxy's index is mapped to the source
  // first. After the edit above, proxy row 0 is the row with 2.5, table row 1.
  const int tableRow = view.tableModel()->ksdlTableRowIndex(proxy->mapToSource(flag));
  const int before = node->GetTable()->GetValue(tableRow, 0).ToInt();
  // The new state is the opposite of the stored bit, so the check proves a write whichever row the
  // sorting put first.
  QVERIFY(proxy->setData(flag, before ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole));
  QCOMPARE(node->GetTable()->GetValue(tableRow, 0).ToInt(), before ? 0 : 1);
  // A refused value reports so and leaves the cell.
  QVERIFY(!proxy->setData(proxy->index(0, 3), "not a number", Qt::EditRole));
}

//-----------------------------------------------------------------------------
void qKSDLTableModelRulesTester::changesOfTheTableReachTheViews()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTableNode* node = addTypedTable(scene);
  qKSDLTableModel model;
  model.setKSDLTableNode(node);
  int resets = 0;
  int changes = 0;
  // Connected after the node was set, so the reset caused by attaching the model is not counted.
  connect(&model, &QAbstractItemModel::modelReset, [&resets]() { ++resets; });
  connect(&model, &QAbstractItemModel::dataChanged, [&changes]() { ++changes; });
  // A value changed in the table, then the node told: shown, without a reset.
  node->GetTable()->SetValue(1, 3, vtkVariant(9.25));
  // Storing the value and announcing it are separate steps; this event is what makes the model
  // read the cell again.
  node->GetTable()->Modified();
  QCOMPARE(cellOf(model, 1, 3)->text(), QString("9.25"));
  QCOMPARE(resets, 0);
  // The number of signals is left open; what matters is that views are told without losing their
  // state to a reset.
  QVERIFY(changes > 0);
  // A row added: the model takes the new shape in a reset.
  node->AddEmptyRow();
  // Exactly one reset, as a second one would make attached views rebuild twice for a single new
  // row.
  QCOMPARE(resets, 1);
  QCOMPARE(model.rowCount(), 4);
  // A column renamed: its header follows.
  node->RenameColumn(3, "volume");
  QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QString("volume"));
  // Locked: no cell can be edited or checked any longer.
  node->SetLocked(true);
  QVERIFY(!(cellOf(model, 0, 3)->flags() & Qt::ItemIsEditable));
  QVERIFY(!(cellOf(model, 0, 0)->flags() & Qt::ItemIsUserCheckable));
}

//-----------------------------------------------------------------------------
int runTableModelRulesTest(int argc, char** argv)
{
  // The caller must have created the application object already, because several of these tests
  // build widgets.
  qKSDLTableModelRulesTester tester;
  // The result is 0 when every test passed, which lets the caller combine it with the status of
  // its own tester.
  return QTest::qExec(&tester, argc, argv);
}

#include "qKSDLTableModelRulesTest.moc"
