// Tests of the table column properties widget: common values of several
// columns, type changes with and without confirmation, property edits
// written to every listed column, the component rows, following the
// selection of a table view, and that showing a table never modifies it.

#include <qTarnelTableColumnPropertiesWidget.h>

#include <qKSDLTableView.h>

#include <vtkKSDLScene.h>
#include <vtkKSDLTableNode.h>

#include <vtkDoubleArray.h>
#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkTable.h>

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Drives one column properties widget against a small two-column table and checks both directions:
// what the widget shows for the table, and what edits in the widget write back. init() builds a
// new scene, table and shown widget for every test run and cleanup() takes them down, so no test
// depends on what another left behind. Tests reach the inner controls by object name through the
// small accessors, act on them as a user would, then read the table node back. The last tests swap
// in a second widget that takes its node and columns from a table view, and compare modification
// times to detect unwanted writes.
class qTarnelTablesModuleWidgetsTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  // Qt Test calls init() and cleanup() around each test function, and around each data row of
  // componentRows(), so five rows mean five separate fixtures.
  void init();
  void cleanup();
  void differentTypesShowNoType();
  void typeChangeWaitsForConvert();
  void cancelKeepsTheType();
  void typeChangeWithoutConfirmation();
  void titleEditWritesAllColumns();
  // Qt Test pairs this with componentRows() by the _data suffix; renaming one without the other
  // leaves the test without its rows.
  void componentRows_data();
  void componentRows();
  void unknownTypeSelectsNothing();
  void noColumnsWritesNothing();
  void hiddenNameRowStillEdits();
  void followsTableViewSelection();
  void viewDestroyedReleasesNode();
  void showingDoesNotModify();

private:
  // Looks the control up by type and object name on each call. findChild() returns null when
  // either does not match, so renaming a control in the widget's form breaks these tests at run
  // time, not at compile time.
  QComboBox* typeBox() { return this->Widget->findChild<QComboBox*>("DataTypeComboBox"); }
  QPushButton* convert() { return this->Widget->findChild<QPushButton*>("ApplyTypeChangeButton"); }
  QPushButton* cancel() { return this->Widget->findChild<QPushButton*>("CancelTypeChangeButton"); }
  QLineEdit* edit(const char* name) { return this->Widget->findChild<QLineEdit*>(name); }

  vtkSmartPointer<vtkKSDLScene> Scene;
  // Not owned here: the scene holds the node, so this pointer is good only while Scene keeps it.
  vtkKSDLTableNode* Table = nullptr;
  qTarnelTableColumnPropertiesWidget* Widget = nullptr;
};

//-----------------------------------------------------------------------------
void qTarnelTablesModuleWidgetsTester::init()
{
  this->Scene = vtkSmartPointer<vtkKSDLScene>::New();
  this->Table = vtkKSDLTableNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLTableNode", "T"));
  vtkNew<vtkIntArray> counts;
  counts->SetName("count");
  vtkNew<vtkDoubleArray> weights;
  weights->SetName("weight");
  for (int i = 0; i < 3; ++i)
  {
    // Rows 0 to 2 give count the values 0, 2, 4 and weight the values 0, 1.5, 3. The type change
    // test relies on the 4 in row 2.
    counts->InsertNextValue(i * 2);
    weights->InsertNextValue(i * 1.5);
  }
  vtkNew<vtkTable> table;
  table->AddColumn(counts);
  table->AddColumn(weights);
  this->Table->SetAndObserveTable(table);
  // The type is held twice, as a column property and as the class of the array itself. Both start
  // out in agreement here, and the type tests check both after a conversion.
  this->Table->SetColumnProperty("count", "type", "int");
  this->Table->SetColumnProperty("weight", "type", "double");
  this->Widget = new qTarnelTableColumnPropertiesWidget;
  this->Widget->setKSDLScene(this->Scene);
  this->Widget->setKSDLTableNode(this->Table);
  // isVisible() is true only when all ancestors are shown too, so without this call each check
  // that a button or row is visible would fail.
  this->Widget->show();
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleWidgetsTester::cleanup()
{
  // The widget goes first, while the scene and the table node it was given still exist.
  delete this->Widget;
  this->Widget = nullptr;
  this->Scene = nullptr;
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleWidgetsTester::differentTypesShowNoType()
{
  this->Widget->setKSDLTableColumnNames(QStringList() << "count"
                                                      << "weight");
  QVERIFY(this->Widget->isEnabled());
  // "int" and "double" have no common value, so the combo box has no current item, which Qt
  // reports as index -1.
  QCOMPARE(this->typeBox()->currentIndex(), -1);
  QCOMPARE(this->edit("NameLineEdit")->text(), QString("count, weight"));
  this->Widget->setKSDLTableColumnName("weight");
  QCOMPARE(this->typeBox()->currentText(), QString("double"));
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleWidgetsTester::typeChangeWaitsForConvert()
{
  this->Widget->setKSDLTableColumnNames(QStringList() << "count"
                                                      << "weight");
  QVERIFY(!this->convert()->isVisible());
  // The box starts at no selection because the types differ, so choosing "double" is a real change
  // even though weight already has that type.
  this->typeBox()->setCurrentText("double");
  QVERIFY(this->convert()->isVisible());
  QVERIFY(this->cancel()->isVisible());
  // Nothing written yet.
  QCOMPARE(QString::fromStdString(this->Table->GetColumnProperty("count", "type")), QString("int"));
  // The property alone could stay "int" while the data was converted, so the array is checked as
  // well.
  QCOMPARE(this->Table->GetTable()->GetColumnByName("count")->GetDataType(), VTK_INT);
  QTest::mouseClick(this->convert(), Qt::LeftButton);
  QCOMPARE(QString::fromStdString(this->Table->GetColumnProperty("count", "type")), QString("double"));
  QCOMPARE(this->Table->GetTable()->GetColumnByName("count")->GetDataType(), VTK_DOUBLE);
  // Row 2 held the integer 2 * 2 = 4; it must survive the conversion as 4.0.
  QCOMPARE(this->Table->GetTable()->GetValueByName(2, "count").ToDouble(), 4.0);
  QVERIFY(!this->convert()->isVisible());
  QVERIFY(!this->cancel()->isVisible());
  QCOMPARE(this->typeBox()->currentText(), QString("double"));
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleWidgetsTester::cancelKeepsTheType()
{
  this->Widget->setKSDLTableColumnName("count");
  this->typeBox()->setCurrentText("string");
  QVERIFY(this->cancel()->isVisible());
  QTest::mouseClick(this->cancel(), Qt::LeftButton);
  // Cancelling has to put the box back to the stored type, not just hide the buttons; otherwise it
  // would go on showing "string" for an int column.
  QCOMPARE(this->typeBox()->currentText(), QString("int"));
  QCOMPARE(QString::fromStdString(this->Table->GetColumnProperty("count", "type")), QString("int"));
  QVERIFY(!this->convert()->isVisible());
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleWidgetsTester::typeChangeWithoutConfirmation()
{
  this->Widget->setConfirmTypeChange(false);
  this->Widget->setKSDLTableColumnName("count");
  this->typeBox()->setCurrentText("float");
  // With confirmation off, the selection itself converts the column, so property and array have
  // already changed when setCurrentText() returns.
  QVERIFY(!this->convert()->isVisible());
  QCOMPARE(QString::fromStdString(this->Table->GetColumnProperty("count", "type")), QString("float"));
  QCOMPARE(this->Table->GetTable()->GetColumnByName("count")->GetDataType(), VTK_FLOAT);
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleWidgetsTester::titleEditWritesAllColumns()
{
  this->Widget->setKSDLTableColumnNames(QStringList() << "count"
                                                      << "weight");
  QLineEdit* title = this->edit("TitleLineEdit");
  title->setFocus();
  // Keys arrive one at a time, with no Enter and no loss of focus afterwards, so the title must be
  // written as the text changes.
  QTest::keyClicks(title, "Mass");
  QCOMPARE(QString::fromStdString(this->Table->GetColumnTitle("count")), QString("Mass"));
  QCOMPARE(QString::fromStdString(this->Table->GetColumnTitle("weight")), QString("Mass"));
  // The field must still hold the full text after the table has been changed by each key; a
  // refresh that disturbed the typing would show up here.
  QCOMPARE(title->text(), QString("Mass"));
  QLineEdit* unit = this->edit("UnitLabelLineEdit");
  QTest::keyClicks(unit, "kg");
  QCOMPARE(QString::fromStdString(this->Table->GetColumnUnitLabel("weight")), QString("kg"));
  // Different values show an empty field.
  this->Table->SetColumnUnitLabel("count", "g");
  // Now count has "g" and weight has "kg". Nothing calls the widget in between, so it has to
  // refresh from the table's own change.
  QCOMPARE(unit->text(), QString());
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleWidgetsTester::componentRows_data()
{
  QTest::addColumn<QString>("componentCount");
  QTest::addColumn<bool>("shown");
  QTest::newRow("3") << "3" << true;
  // Guards against judging the count by its first character: "10" must show the rows although "1"
  // hides them.
  QTest::newRow("10") << "10" << true;
  QTest::newRow("1") << "1" << false;
  QTest::newRow("0") << "0" << false;
  QTest::newRow("empty") << "" << false;
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleWidgetsTester::componentRows()
{
  // The names and types must match those declared with addColumn().
  QFETCH(QString, componentCount);
  QFETCH(bool, shown);
  this->Table->SetColumnProperty("weight", "componentCount", componentCount.toStdString());
  this->Table->SetColumnProperty("weight", "componentNames", "x y z");
  this->Widget->setKSDLTableColumnName("weight");
  QCOMPARE(this->edit("ComponentCountLineEdit")->isVisible(), shown);
  QCOMPARE(this->edit("ComponentNamesLineEdit")->isVisible(), shown);
  QCOMPARE(this->Widget->findChild<QLabel*>("ComponentCountLabel")->isVisible(), shown);
  QVERIFY(this->edit("ComponentCountLineEdit")->isReadOnly());
  // The fields are filled even in the cases where the rows are hidden.
  QCOMPARE(this->edit("ComponentCountLineEdit")->text(), componentCount);
  QCOMPARE(this->edit("ComponentNamesLineEdit")->text(), QString("x y z"));
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleWidgetsTester::unknownTypeSelectsNothing()
{
  this->Widget->setKSDLTableColumnName("weight");
  QCOMPARE(this->typeBox()->count(), 18);
  // Indexes start at 0, so 17 is the last of the 18 entries.
  QCOMPARE(this->typeBox()->itemText(17), QString("unsigned __int64"));
  // Selecting weight first leaves "double" in the box, so this shows that an unknown column clears
  // an earlier choice.
  this->Widget->setKSDLTableColumnName("no such column");
  QCOMPARE(this->typeBox()->currentIndex(), -1);
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleWidgetsTester::noColumnsWritesNothing()
{
  this->Widget->setKSDLTableColumnNames(QStringList());
  QVERIFY(!this->Widget->isEnabled());
  const vtkMTimeType before = this->Table->GetMTime();
  // Must come before the call that warns. The text has to match exactly, including the method
  // signature and the two spaces, and the test fails if the message never appears.
  QTest::ignoreMessage(QtWarningMsg,
    "void qTarnelTableColumnPropertiesWidget::setColumnProperty(QString, QString)  failed: table column names are not "
    "specified");
  this->Widget->setColumnProperty("title", "X");
  QCOMPARE(this->Table->GetMTime(), before);
  this->Widget->setKSDLTableNode(static_cast<vtkKSDLTableNode*>(nullptr));
  QVERIFY(!this->Widget->isEnabled());
  QTest::ignoreMessage(QtWarningMsg,
    "QString qTarnelTableColumnPropertiesWidget::columnProperty(QString) const  failed: table node is not selected");
  // Reading without a node gives an empty string along with the warning.
  QCOMPARE(this->Widget->columnProperty("title"), QString());
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleWidgetsTester::hiddenNameRowStillEdits()
{
  this->Widget->setColumnNameVisible(false);
  this->Widget->setKSDLTableColumnName(QString::fromUtf8(vtkKSDLTableNode::GetDefaultColumnName()));
  QVERIFY(!this->edit("NameLineEdit")->isVisible());
  QVERIFY(!this->Widget->findChild<QLabel*>("NameLabel")->isVisible());
  // Hiding the name row affects display only; the edit must still reach the default column.
  QTest::keyClicks(this->edit("NullValueLineEdit"), "-9");
  QCOMPARE(
    QString::fromStdString(this->Table->GetColumnProperty(vtkKSDLTableNode::GetDefaultColumnName(), "nullValue")),
    QString("-9"));
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleWidgetsTester::followsTableViewSelection()
{
  // Declared before the view, so it is destroyed after it.
  qTarnelTableColumnPropertiesWidget follower;
  qKSDLTableView view;
  view.setKSDLScene(this->Scene);
  view.setKSDLTableNode(this->Table);
  follower.setSelectionFromKSDLTableView(&view);
  QCOMPARE(follower.ksdlTableNode(), this->Table);
  QVERIFY(follower.ksdlTableColumnNames().isEmpty());
  // Column 1 is weight, the second array added in init().
  view.selectColumn(1);
  QCOMPARE(follower.ksdlTableColumnNames(), QStringList() << "weight");
  QCOMPARE(follower.columnProperty("type"), QString("double"));
  QVERIFY(follower.isEnabled());
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleWidgetsTester::viewDestroyedReleasesNode()
{
  qTarnelTableColumnPropertiesWidget follower;
  // Created on the heap so that it can be deleted while the follower is still alive.
  qKSDLTableView* view = new qKSDLTableView;
  view->setKSDLScene(this->Scene);
  view->setKSDLTableNode(this->Table);
  follower.setSelectionFromKSDLTableView(view);
  QCOMPARE(follower.ksdlTableNode(), this->Table);
  delete view;
  // Calls the slot by name, which is resolved at run time, so renaming it would not cause a
  // compile error. With the view gone, the follower must drop its node instead of using the old
  // view.
  QMetaObject::invokeMethod(&follower, "tableViewSelectionChanged");
  QVERIFY(!follower.ksdlTableNode());
  QVERIFY(!follower.isEnabled());
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleWidgetsTester::showingDoesNotModify()
{
  // Fifteen digits expose any round trip through a number: printed with six significant digits
  // this would become 0.123457.
  this->Table->SetColumnProperty("weight", "nullValue", "0.123456789012345");
  this->Table->SetColumnTitle("weight", "Weight");
  // Taken after the setup writes, so any later increase comes from the widget calls below.
  const vtkMTimeType before = this->Table->GetMTime();
  this->Widget->setKSDLTableColumnNames(QStringList() << "count"
                                                      << "weight");
  this->Widget->setKSDLTableColumnName("weight");
  this->Widget->setColumnNameVisible(false);
  this->Widget->setConfirmTypeChange(false);
  QCOMPARE(this->Table->GetMTime(), before);
  // Marks the table as changed without altering its content, which makes observers refresh.
  this->Table->Modified();
  const vtkMTimeType afterRefresh = this->Table->GetMTime();
  // Lets queued work run, so that a delayed write back to the table would also be noticed.
  QApplication::processEvents();
  QCOMPARE(this->edit("NullValueLineEdit")->text(), QString("0.123456789012345"));
  QCOMPARE(this->Table->GetMTime(), afterRefresh);
  QVERIFY(afterRefresh > before);
  QCOMPARE(QString::fromStdString(this->Table->GetColumnProperty("weight", "nullValue")), QString("0.123456789012345"));
}

// Supplies main() with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_MAIN(qTarnelTablesModuleWidgetsTester)
#include "qTarnelTablesModuleWidgetsTest.moc"
