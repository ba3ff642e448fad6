// Rules of the table model, view and controller bar on real table nodes:
// bit and char columns, typed write-back, column tool tips, the column-names
// row, row headers, removal of the names row, header locks of a transposed
// view and the controller's "None".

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
  explicit ModifiedCount(vtkObject* object)
    : Object(object)
  {
    this->Callback->SetClientData(this);
    this->Callback->SetCallback(
      [](vtkObject*, unsigned long, void* clientData, void*) { ++static_cast<ModifiedCount*>(clientData)->Count; });
    this->Tag = object->AddObserver(vtkCommand::ModifiedEvent, this->Callback);
  }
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
  for (int i = 0; i < 3; ++i)
  {
    flag->InsertNextValue(i != 1);
    u8->InsertNextValue(static_cast<unsigned char>(10 * (i + 1)));
    s8->InsertNextValue(static_cast<signed char>(i - 1));
    v->InsertNextValue(1.5 + i);
    label->InsertNextValue(std::string(1, char('a' + i)));
  }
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
};

//-----------------------------------------------------------------------------
void qKSDLTableModelRulesTester::bitColumns()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTableNode* node = addTypedTable(scene);
  qKSDLTableView view;
  view.setKSDLTableNode(node);
  qKSDLTableModel* model = view.tableModel();
  QStandardItem* checked = model->item(0, 0);
  QStandardItem* unchecked = model->item(1, 0);
  QCOMPARE(checked->data(qKSDLTableModel::SortRole).toInt(), 1);
  QVERIFY(checked->isCheckable());
  QCOMPARE(checked->checkState(), Qt::Checked);
  QCOMPARE(unchecked->checkState(), Qt::Unchecked);
  QVERIFY(checked->text().isEmpty());
  QVERIFY(checked->flags() & Qt::ItemIsUserCheckable);
  QVERIFY(!(checked->flags() & Qt::ItemIsEditable));
  // Other cells: no sort role, not checkable, editable.
  QVERIFY(!model->item(0, 3)->data(qKSDLTableModel::SortRole).isValid());
  QVERIFY(model->item(0, 3)->flags() & Qt::ItemIsEditable);
  // Unchecking writes 0.
  unchecked->setCheckState(Qt::Checked);
  QCOMPARE(node->GetTable()->GetValue(1, 0).ToInt(), 1);
  model->item(0, 0)->setCheckState(Qt::Unchecked);
  QCOMPARE(node->GetTable()->GetValue(0, 0).ToInt(), 0);
  // Locked: no user check marks, no editing.
  node->SetLocked(true);
  QVERIFY(!(model->item(1, 0)->flags() & Qt::ItemIsUserCheckable));
  QVERIFY(!(model->item(0, 3)->flags() & Qt::ItemIsEditable));
  // A checked cell copies as "1", also while locked.
  view.selectionModel()->select(view.model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
  view.copySelection();
  QCOMPARE(QApplication::clipboard()->text(), QString("1"));
  node->SetLocked(false);
  QVERIFY(model->item(1, 0)->flags() & Qt::ItemIsUserCheckable);
}

//-----------------------------------------------------------------------------
void qKSDLTableModelRulesTester::charColumns_data()
{
  QTest::addColumn<int>("column");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");
  QTest::newRow("unsigned 300") << 1 << "300"
                                << "10";
  QTest::newRow("unsigned -1") << 1 << "-1"
                               << "10";
  QTest::newRow("unsigned 255") << 1 << "255"
                                << "255";
  QTest::newRow("unsigned word") << 1 << "x"
                                 << "10";
  QTest::newRow("signed 200") << 2 << "200"
                              << "-1";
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
  QCOMPARE(model.item(0, 2)->text(), QString("-1"));
  const bool accepted = typed == shown;
  ModifiedCount modified(node);
  model.item(0, column)->setText(typed);
  QCOMPARE(model.item(0, column)->text(), shown);
  QCOMPARE(node->GetTable()->GetValue(0, column).ToInt(), shown.toInt());
  QCOMPARE(modified.Count > 0, accepted);
}

//-----------------------------------------------------------------------------
void qKSDLTableModelRulesTester::numericAndTextWriteBack()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTableNode* node = addTypedTable(scene);
  qKSDLTableModel model;
  model.setKSDLTableNode(node);
  QCOMPARE(model.item(0, 3)->text(), QString("1.5"));
  {
    // The same value in another form: nothing written, shown as before.
    ModifiedCount modified(node);
    model.item(0, 3)->setText("1.50");
    QCOMPARE(modified.Count, 0);
    QCOMPARE(model.item(0, 3)->text(), QString("1.5"));
  }
  // Text a number column cannot take disappears; the value stays.
  model.item(1, 3)->setText("abc");
  QCOMPARE(model.item(1, 3)->text(), QString("2.5"));
  QCOMPARE(node->GetTable()->GetValue(1, 3).ToDouble(), 2.5);
  // A new value is written and shown with six significant digits.
  model.item(2, 3)->setText("3.14159265");
  QCOMPARE(node->GetTable()->GetValue(2, 3).ToDouble(), 3.14159265);
  QCOMPARE(model.item(2, 3)->text(), QString("3.14159"));
  model.item(2, 4)->setText("zed");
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
  node->SetColumnProperty("v", "nullValue", "");
  qKSDLTableModel model;
  model.setKSDLTableNode(node);
  QCOMPARE(model.item(0, 3)->toolTip(), QString("<b>Volume</b> <code>&lt;v&gt;</code><p>Unit: mL<p>Measured volume"
                                                "<p>Properties:<ul><li>componentNames: left</li></ul>"));
  QCOMPARE(model.item(0, 4)->toolTip(), QString("<b>label</b>"));
  // The column header shows the title and the unit.
  QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QString("Volume [mL]"));
}

//-----------------------------------------------------------------------------
void qKSDLTableModelRulesTester::columnNamesRow()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTableNode* node = addTypedTable(scene);
  node->SetUseColumnNameAsColumnHeader(false);
  qKSDLTableModel model;
  model.setKSDLTableNode(node);
  QCOMPARE(model.rowCount(), 4);
  QCOMPARE(model.item(0, 3)->text(), QString("v"));
  QVERIFY(model.item(0, 3)->font().bold());
  QVERIFY(!model.item(1, 3)->font().bold());
  QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("A"));
  QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QString("1"));
  QCOMPARE(model.ksdlTableRowIndex(model.index(0, 0)), -1);
  {
    ModifiedCount modified(node);
    model.item(0, 3)->setText("v");
    QCOMPARE(modified.Count, 0);
  }
  model.item(0, 3)->setText("volume");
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
  node->SetUseFirstColumnAsRowHeader(true);
  qKSDLTableModel model;
  model.setKSDLTableNode(node);
  QCOMPARE(model.columnCount(), 1);
  QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QString("liver"));
  QCOMPARE(model.headerData(1, Qt::Vertical).toString(), QString("spleen"));
  QCOMPARE(model.ksdlTableColumnIndex(model.index(0, 0)), 1);
  // Names as a first row too: its row header is the first column's name.
  node->SetUseColumnNameAsColumnHeader(false);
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
  selection << model.index(0, 3) << model.index(1, 3) << model.index(2, 3) << model.index(2, 4);
  ModifiedCount modified(node);
  QCOMPARE(model.removeSelectionFromKSDL(selection, true), 3);
  QCOMPARE(modified.Count, 1);
  QCOMPARE(node->GetTable()->GetNumberOfRows(), vtkIdType(0));
  // Every column, the bit column too, lost its rows.
  for (int c = 0; c < 5; ++c)
  {
    QCOMPARE(node->GetTable()->GetColumn(c)->GetNumberOfTuples(), vtkIdType(0));
  }
  QCOMPARE(QString::fromStdString(node->GetColumnName(3)), QString("3.5"));
  QCOMPARE(QString::fromStdString(node->GetColumnName(4)), QString("c"));
}

//-----------------------------------------------------------------------------
void qKSDLTableModelRulesTester::headerLocksOfTransposedView()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTableNode* node = addTypedTable(scene);
  node->SetUseFirstColumnAsRowHeader(false);
  qKSDLTableView view;
  view.setKSDLTableNode(node);
  view.setTransposed(true);
  QVERIFY(view.transposed());
  // Transposed, the first row on screen is the first table column.
  view.setFirstRowLocked(true);
  QVERIFY(node->GetUseFirstColumnAsRowHeader());
  QVERIFY(view.firstRowLocked());
  view.setFirstColumnLocked(false);
  QVERIFY(!node->GetUseColumnNameAsColumnHeader());
  view.setTransposed(false);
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
  qKSDLNodeComboBox* combo = widget.tableController()->findChild<qKSDLNodeComboBox*>("tableComboBox");
  QVERIFY(combo);
  QCOMPARE(combo->currentNode(), static_cast<vtkKSDLNode*>(node));
  combo->setCurrentNode(nullptr);
  QVERIFY(!viewNode->GetTableNodeID());
  QVERIFY(!widget.tableView()->ksdlTableNode());
  QCOMPARE(widget.tableView()->model()->rowCount(), 0);
  widget.setKSDLScene(nullptr);
}

//-----------------------------------------------------------------------------
int runTableModelRulesTest(int argc, char** argv)
{
  qKSDLTableModelRulesTester tester;
  return QTest::qExec(&tester, argc, argv);
}

#include "qKSDLTableModelRulesTest.moc"
