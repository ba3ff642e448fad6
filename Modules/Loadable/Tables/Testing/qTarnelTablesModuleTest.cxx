// Tests of the Tables module in a running application (testing mode, Python
// off): the module loaded from the application home, its reader (file
// type, confidence, names, the database password question, messages), the
// table writer, the "Tables" subject hierarchy plug-in showing tables in the
// first table view, and the panel (lock states, header buttons, edited
// nodes, no change to a node merely shown).

#include <qTarnelTablesModuleWidget.h>
#include <qTarnelTablesReader.h>

#include <qTarnelTableColumnPropertiesWidget.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>
#include <qTarnelSubjectHierarchyTablesPlugin.h>
#include <vtkTarnelTablesLogic.h>

#include <qTarnelAbstractModule.h>
#include <qTarnelApplication.h>
#include <qTarnelCoreIOManager.h>
#include <qTarnelLayoutManager.h>
#include <qTarnelLoadableModuleFactory.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>

#include <qKSDLNodeComboBox.h>
#include <qKSDLPlotView.h>
#include <qKSDLPlotWidget.h>
#include <qKSDLTableView.h>
#include <qKSDLWidget.h>

#include <ctkCollapsibleButton.h>

#include <vtkKSDLLayoutNode.h>
#include <vtkKSDLPlotChartNode.h>
#include <vtkKSDLPlotSeriesNode.h>
#include <vtkKSDLPlotViewNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLTableNode.h>
#include <vtkKSDLTableViewNode.h>

#include <vtkAbstractArray.h>
#include <vtkAxis.h>
#include <vtkDataArray.h>
#include <vtkChartXY.h>
#include <vtkPlot.h>
#include <vtkPlotBar.h>
#include <vtkPlotLine.h>
#include <vtkTable.h>
#include <vtkVariant.h>
#include <vtkTarnelApplicationLogic.h>

#include <sqlite3.h>

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QFile>
#include <QFrame>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// Qt Test runs the private slots in the order of their declaration, and a slot ending in "_data"
// supplies the rows for the test of the same name. All tests share one application and one scene,
// and most leave their nodes behind, so they compare node counts with a count taken just before
// and not with fixed numbers.
class qTarnelTablesModuleTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  // Runs once before all the tests. If it fails, Qt Test runs none of them, so the others can rely
  // on the module being there.
  void initTestCase();
  // Runs after every test, and after each row of a test with data.
  void cleanup();
  void moduleDescription();
  void readerAndWriterRegistered();
  void confidence_data();
  void confidence();
  void loadMakesTheActiveTable();
  void loadNames_data();
  void loadNames();
  void noExtension();
  void databaseOpensWithoutPassword();
  void cancelledPasswordStillAsksTheLogic();
  void savedTableMatchesTheFile();
  void panelLockStates();
  void firstRowLockFromNode();
  void editedNode();
  void newColumnDefaultsEditTheDefaultColumn();
  void showingInThePanelDoesNotModify();
  void subjectHierarchyVisibility();
  void plottedColumnsAreDrawn_data();
  void plottedColumnsAreDrawn();

private:
  QString write(const QString& name, const QByteArray& content);
  qTarnelTablesModuleWidget* panel();

  // Holds the files of all the tests and is deleted with the tester. A name used twice is
  // overwritten, so tests that need different content need different names.
  QTemporaryDir Dir;
};

namespace
{
qTarnelApplication* app()
{
  return qTarnelApplication::application();
}

qTarnelAbstractModule* tablesModule()
{
  // Null when the module is not loaded or not of this type. Only initTestCase checks this for the
  // tests that follow.
  return qobject_cast<qTarnelAbstractModule*>(app()->moduleManager()->module("Tables"));
}

qTarnelTablesReader* reader()
{
  // Finds the reader by its class among those registered for the file type, so the tests talk to
  // the very object the application uses when it loads a file.
  for (qTarnelFileReader* candidate : app()->coreIOManager()->readers("TableFile"))
  {
    if (qTarnelTablesReader* tablesReader = qobject_cast<qTarnelTablesReader*>(candidate))
    {
      return tablesReader;
    }
  }
  return nullptr;
}

vtkKSDLTableNode* load(const QString& file, const QVariantMap& extra = QVariantMap())
{
  // The file name is set after the extra properties are copied, so it wins over a "fileName" among
  // them.
  qTarnelIO::IOProperties properties = extra;
  properties["fileName"] = file;
  vtkNew<vtkKSDLMessageCollection> messages;
  // Goes through the IO manager as a load by the user would. The messages are dropped with the
  // local collection, so a test that looks at messages calls the reader itself. A failed load
  // gives null.
  return vtkKSDLTableNode::SafeDownCast(
    app()->coreIOManager()->loadNodesAndGetFirst("TableFile", properties, messages));
}
} // namespace

//-----------------------------------------------------------------------------
QString qTarnelTablesModuleTester::write(const QString& name, const QByteArray& content)
{
  const QString path = this->Dir.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
  {
    // QVERIFY can only leave a function that returns nothing, so a failed write aborts the whole
    // run here instead of failing a single test.
    qFatal("cannot write %s", qPrintable(path));
  }
  return path;
}

//-----------------------------------------------------------------------------
qTarnelTablesModuleWidget* qTarnelTablesModuleTester::panel()
{
  // Gives the application's one panel, not a new one, so the current table and other settings
  // carry over from test to test. Each test therefore sets the node it needs.
  return dynamic_cast<qTarnelTablesModuleWidget*>(tablesModule()->widgetRepresentation());
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleTester::initTestCase()
{
  QVERIFY(app());
  qTarnelModuleFactoryManager* factoryManager = app()->moduleManager()->factoryManager();
  // The order matters: the factory must be known before modules are registered with it, and
  // registering needs the search paths. Only registered modules can be instantiated, and only
  // instantiated ones loaded.
  factoryManager->registerFactory(new qTarnelLoadableModuleFactory);
  factoryManager->setSearchPaths(qTarnelModuleFactoryManager::modulePaths(app()->tarnelHome()));
  factoryManager->registerModules();
  factoryManager->instantiateModules();
  factoryManager->loadModules();
  QVERIFY(tablesModule());
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleTester::cleanup()
{
  // The prompts set by the tests refer to local counters by reference. One left in place would
  // write to a variable that is gone when a later load asks for a password.
  qTarnelTablesReader::setPasswordPrompt(nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleTester::moduleDescription()
{
  qTarnelAbstractModule* module = tablesModule();
  QCOMPARE(module->title(), QString("Tables"));
  QCOMPARE(module->categories(), QStringList() << "Informatics");
  QCOMPARE(module->associatedNodeTypes(), QStringList() << "vtkKSDLTableNode");
  QVERIFY(module->dependencies().isEmpty());
  QVERIFY(!module->icon().isNull());
  QVERIFY(module->helpText().endsWith("<br>" + module->defaultDocumentationLink()));
  QCOMPARE(module->contributors().size(), 1);
  QVERIFY(vtkTarnelTablesLogic::SafeDownCast(module->logic()));
  // The logic must also be found through the application by the module's name, not just through
  // the module.
  QVERIFY(vtkTarnelTablesLogic::SafeDownCast(app()->moduleLogic("Tables")));
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleTester::readerAndWriterRegistered()
{
  QCOMPARE(app()->coreIOManager()->readers("TableFile").size(), 1);
  qTarnelTablesReader* tablesReader = reader();
  QVERIFY(tablesReader);
  // The reader works with the module's own logic, not with a second one, so both act on the same
  // scene.
  QCOMPARE(tablesReader->logic(), vtkTarnelTablesLogic::SafeDownCast(tablesModule()->logic()));
  QCOMPARE(tablesReader->description(), QString("Table"));
  // The whole list is compared, so the order of the filters counts as well as their content.
  QCOMPARE(tablesReader->extensions(), QStringList() << "Table (*.tsv)"
                                                     << "Table (*.csv)"
                                                     << "Table (*.txt)"
                                                     << "Table (*.db)"
                                                     << "Table (*.db3)"
                                                     << "Table (*.sqlite)"
                                                     << "Table (*.sqlite3)");
  // The type is worked out from a real file with nothing else given, as happens when a file is
  // dropped or opened without choosing a type.
  QCOMPARE(app()->coreIOManager()->fileType(this->write("a.csv", "x\n1\n")), QString("TableFile"));
  QVERIFY(qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Tables"));
  // A table node can be written as a table file.
  vtkKSDLNode* node = app()->ksdlScene()->AddNewNodeByClass("vtkKSDLTableNode", "w");
  QCOMPARE(app()->coreIOManager()->fileWriterFileType(node), QString("TableFile"));
  // Removed again because the scene is shared with the tests that follow.
  app()->ksdlScene()->RemoveNode(node);
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleTester::confidence_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<double>("expected");
  QTest::newRow("txt") << "table.txt" << 0.4;
  // The extension is matched whatever its case: this row expects the same value as the one above.
  QTest::newRow("TXT in capitals") << "TABLE.TXT" << 0.4;
  QTest::newRow("tsv") << "table.tsv" << 0.54;
  QTest::newRow("csv") << "table.csv" << 0.54;
  QTest::newRow("sqlite3") << "table.sqlite3" << 0.58;
  QTest::newRow("no filter") << "table.xyz" << 0.0;
  // The extension must be at the end of the name; one in the middle does not count.
  QTest::newRow("txt inside the name only") << "table.txt.xyz" << 0.0;
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleTester::confidence()
{
  QFETCH(QString, fileName);
  QFETCH(double, expected);
  // Every row writes the same short text, even the one for a database. The confidence expected
  // there thus follows from the name, not from what the file holds.
  const QString file = this->write(fileName, "a\n1\n");
  QCOMPARE(reader()->canLoadFileConfidence(file), expected);
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleTester::loadMakesTheActiveTable()
{
  // The view exists before the load, so the test can see that loading makes the table active and
  // also passes it on to a view.
  vtkKSDLTableViewNode* view =
    vtkKSDLTableViewNode::SafeDownCast(app()->ksdlScene()->AddNewNodeByClass("vtkKSDLTableViewNode", "TableView9"));
  const QString file = this->write("scores.tsv", "name\tscore\nann\t3\nbo\t4.5\n");
  // Counted after the view is added, so that the difference below comes from the load alone.
  const int nodes = app()->ksdlScene()->GetNumberOfNodes();
  vtkKSDLTableNode* node = load(file);
  QVERIFY(node);
  QCOMPARE(reader()->loadedNodes(), QStringList() << QString(node->GetID()));
  // Rows count from zero without the header line, so row 1 is "bo" with 4.5.
  QCOMPARE(node->GetTable()->GetValueByName(1, "score").ToDouble(), 4.5);
  // The table and its storage node.
  QCOMPARE(app()->ksdlScene()->GetNumberOfNodes(), nodes + 2);
  vtkKSDLSelectionNode* selection = app()->applicationLogic()->GetSelectionNode();
  QCOMPARE(QString(selection->GetActiveTableID()), QString(node->GetID()));
  QCOMPARE(QString(view->GetTableNodeID()), QString(node->GetID()));
  // Taken away so that later tests do not find a table view that they did not make.
  app()->ksdlScene()->RemoveNode(view);
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleTester::loadNames_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("expected");
  // Nodes of earlier rows stay in the scene, so each expected name must be new to it. If another
  // test had already loaded a "results" table, the first load here would get a changed name and
  // the row would fail.
  QTest::newRow("base name before the first dot") << "results.final.csv" << QString() << "results";
  QTest::newRow("name property") << "results.final.csv"
                                 << "Summary"
                                 << "Summary";
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleTester::loadNames()
{
  QFETCH(QString, fileName);
  QFETCH(QString, name);
  QFETCH(QString, expected);
  const QString file = this->write(fileName, "a,b\n1,2\n");
  QVariantMap extra;
  if (!name.isEmpty())
  {
    // The property is only set when a name is given, so the first row tests the case where it is
    // missing, not one where it is empty.
    extra["name"] = name;
  }
  vtkKSDLTableNode* first = load(file, extra);
  // The same file is loaded twice on purpose: the first node gets the plain name, and the second
  // must get a different one that still starts with it.
  vtkKSDLTableNode* second = load(file, extra);
  QVERIFY(first && second);
  QCOMPARE(QString(first->GetName()), expected);
  QVERIFY(QString(second->GetName()) != expected);
  QVERIFY(QString(second->GetName()).startsWith(expected));
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleTester::noExtension()
{
  const QString file = this->write("noextension", "a,b\n1,2\n");
  const int nodes = app()->ksdlScene()->GetNumberOfNodes();
  qTarnelIO::IOProperties properties;
  properties["fileName"] = file;
  // The reader is called directly, since the checks below need the nodes and messages it keeps
  // from its latest load.
  QVERIFY(!reader()->load(properties));
  QCOMPARE(app()->ksdlScene()->GetNumberOfNodes(), nodes);
  QVERIFY(reader()->loadedNodes().isEmpty());
  // One message in all and one error together mean that nothing else, such as a warning, was
  // added.
  QCOMPARE(reader()->userMessages()->GetNumberOfMessages(), 1);
  QCOMPARE(reader()->userMessages()->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent), 1);
  QCOMPARE(QString::fromStdString(reader()->userMessages()->GetAllMessagesAsString()).trimmed(),
    QString("Error: Table reading failed: no file extension specified: %1").arg(file));
  // The next load starts with no messages.
  QVERIFY(reader()->load({ { "fileName", this->write("next.csv", "a\n1\n") } }));
  // Messages of the failed load must not linger, or a good load would look like a failed one.
  QCOMPARE(reader()->userMessages()->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent), 0);
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleTester::databaseOpensWithoutPassword()
{
  const QString file = this->Dir.filePath("open.db");
  sqlite3* db = nullptr;
  // SQLite takes file names as UTF-8, whatever the encoding of the system.
  QCOMPARE(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
  QCOMPARE(sqlite3_exec(db, "CREATE TABLE m (v REAL); INSERT INTO m VALUES (2.5);", nullptr, nullptr, nullptr),
    SQLITE_OK);
  // Closed before the load, so the reader meets a finished file and no open connection.
  sqlite3_close(db);
  int asked = 0;
  // Only counts the calls. Giving false stands for a cancelled dialog, so a wrongly asked question
  // would also show up in the count.
  qTarnelTablesReader::setPasswordPrompt([&asked](QString&) {
    ++asked;
    return false;
  });
  vtkKSDLTableNode* node = load(file);
  QVERIFY(node);
  // A database that opens is read without any question.
  QCOMPARE(asked, 0);
  QCOMPARE(node->GetTable()->GetValue(0, 0).ToDouble(), 2.5);
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleTester::cancelledPasswordStillAsksTheLogic()
{
  // A database file that is not there does not open: the password is asked
  // for, and the logic then fails to read it.
  const QString file = this->Dir.filePath("absent.sqlite");
  int asked = 0;
  qTarnelTablesReader::setPasswordPrompt([&asked](QString& password) {
    ++asked;
    // A password is filled in although the prompt is cancelled, so that the check below can tell
    // whether it turns up in the messages.
    password = "secret";
    return false;
  });
  const int nodes = app()->ksdlScene()->GetNumberOfNodes();
  QVERIFY(!reader()->load({ { "fileName", file } }));
  // Asked exactly once: a failure must not bring the question up again.
  QCOMPARE(asked, 1);
  QCOMPARE(app()->ksdlScene()->GetNumberOfNodes(), nodes);
  const QString messages = QString::fromStdString(reader()->userMessages()->GetAllMessagesAsString());
  // This text comes from the logic's check that the file exists, which shows that the logic was
  // called even after the cancelled prompt.
  QVERIFY2(messages.contains("does not exist"), qPrintable(messages));
  // The two spaces before the quoted name are part of the expected message.
  QVERIFY(messages.contains(QString("Failed to read table from  '%1'").arg(file)));
  QVERIFY(!messages.contains("secret"));
  // Trying to read a missing database must not leave an empty one behind.
  QVERIFY(!QFile::exists(file));
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleTester::savedTableMatchesTheFile()
{
  // The scores mix a whole number and a fraction. Comparing the bytes shows that 3 is written back
  // as "3" and not as "3.0", and that the separators and line ends are kept.
  const QByteArray content = "name\tscore\nann\t3\nbo\t4.5\n";
  vtkKSDLTableNode* node = load(this->write("save.tsv", content));
  QVERIFY(node);
  const QString out = this->Dir.filePath("saved.tsv");
  vtkNew<vtkKSDLMessageCollection> messages;
  QVERIFY2(app()->coreIOManager()->saveNodes("TableFile", { { "nodeID", QString(node->GetID()) }, { "fileName", out } },
             messages),
    messages->GetAllMessagesAsString().c_str());
  QFile saved(out);
  QVERIFY(saved.open(QIODevice::ReadOnly));
  // Saved without any edit, the table must come out as it was read, byte for byte.
  QCOMPARE(saved.readAll(), content);
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleTester::panelLockStates()
{
  qTarnelTablesModuleWidget* widget = this->panel();
  QVERIFY(widget);
  // The widgets are found by object name, so renaming one in the panel's form makes the check
  // below fail.
  auto* selector = widget->findChild<qKSDLNodeComboBox*>("TableNodeSelector");
  auto* lock = widget->findChild<QPushButton*>("LockTableButton");
  auto* copy = widget->findChild<QToolButton*>("CopyButton");
  auto* paste = widget->findChild<QToolButton*>("PasteButton");
  auto* controls = widget->findChild<QFrame*>("EditControlsFrame");
  auto* edit = widget->findChild<ctkCollapsibleButton*>("DisplayEditCollapsibleWidget");
  QVERIFY(selector && lock && copy && paste && controls && edit);

  // Without a table there is nothing to copy or to lock, so even these two are disabled.
  widget->setCurrentTableNode(nullptr);
  QVERIFY(!edit->isEnabled());
  QVERIFY(!lock->isEnabled());
  QVERIFY(!copy->isEnabled());

  vtkKSDLTableNode* node = load(this->write("locked.csv", "a,b\n1,2\n"));
  // Locked before the panel sees it, so the states below come from reading the node and not from a
  // click.
  node->SetLocked(true);
  widget->setCurrentTableNode(node);
  QCOMPARE(selector->currentNode(), node);
  // A lock forbids changes, not reading: the section and the copy button stay enabled, while
  // pasting and the edit controls do not.
  QVERIFY(edit->isEnabled());
  QVERIFY(copy->isEnabled());
  QVERIFY(!paste->isEnabled());
  QVERIFY(!controls->isEnabled());
  QCOMPARE(lock->toolTip(), QString("Click to unlock this table so that values can be modified"));

  // The click has to go through to the node, and the panel then has to follow the node's new
  // state.
  lock->click();
  QVERIFY(!node->GetLocked());
  QVERIFY(paste->isEnabled());
  QVERIFY(controls->isEnabled());
  QCOMPARE(lock->toolTip(),
    QString("Click to lock this table to prevent modification of the values in the user interface"));
  // The actions of the copy, paste and plot buttons have standard keys.
  QCOMPARE(copy->defaultAction()->shortcut(), QKeySequence(QKeySequence::Copy));
  QCOMPARE(widget->findChild<QToolButton*>("PlotButton")->defaultAction()->shortcut(),
    QKeySequence(QKeySequence::Print));
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleTester::firstRowLockFromNode()
{
  qTarnelTablesModuleWidget* widget = this->panel();
  auto* firstRow = widget->findChild<QToolButton*>("LockFirstRowButton");
  auto* firstColumn = widget->findChild<QToolButton*>("LockFirstColumnButton");
  vtkKSDLTableNode* node = load(this->write("header.csv", "a,b\n1,2\n3,4\n"));
  widget->setCurrentTableNode(node);
  // A text table is loaded with its first line as column names, so the button starts checked.
  QVERIFY(firstRow->isChecked());
  // The node is changed behind the panel's back, and the button must follow without being touched.
  node->SetUseColumnNameAsColumnHeader(false);
  QVERIFY(!firstRow->isChecked());
  node->SetUseFirstColumnAsRowHeader(true);
  QVERIFY(firstColumn->isChecked());
  // The button tells the view, which sets the node.
  firstColumn->click();
  // The opposite direction: here the click changes the node.
  QVERIFY(!node->GetUseFirstColumnAsRowHeader());
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleTester::editedNode()
{
  qTarnelTablesModuleWidget* widget = this->panel();
  auto* selector = widget->findChild<qKSDLNodeComboBox*>("TableNodeSelector");
  vtkKSDLTableNode* node = load(this->write("edited.csv", "a\n1\n"));
  // Emptied first, so that the selection checked below can only come from setEditedNode.
  widget->setCurrentTableNode(nullptr);
  QVERIFY(widget->setEditedNode(node));
  QCOMPARE(selector->currentNode(), node);
  vtkKSDLNode* volume = app()->ksdlScene()->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "v");
  // A node of another class and null are both refused, and a refusal leaves the current table
  // selected, as the last comparison shows.
  QVERIFY(!widget->setEditedNode(volume));
  QVERIFY(!widget->setEditedNode(nullptr));
  QCOMPARE(selector->currentNode(), node);
  app()->ksdlScene()->RemoveNode(volume);
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleTester::newColumnDefaultsEditTheDefaultColumn()
{
  qTarnelTablesModuleWidget* widget = this->panel();
  auto* defaults = widget->findChild<qTarnelTableColumnPropertiesWidget*>("NewColumnPropertiesWidget");
  QVERIFY(defaults);
  // Hiding the column name and not asking before a change of type make sense here because the
  // widget edits the defaults and no existing column.
  QVERIFY(!defaults->columnNameVisible());
  QVERIFY(!defaults->confirmTypeChange());
  vtkKSDLTableNode* node = load(this->write("defaults.csv", "a\n1\n"));
  widget->setCurrentTableNode(node);
  QCOMPARE(defaults->ksdlTableNode(), node);
  // The widget works on the node's default column, a name under which the properties for new
  // columns are stored.
  QCOMPARE(defaults->ksdlTableColumnNames(), QStringList() << vtkKSDLTableNode::GetDefaultColumnName());
  // Set through the widget and read back from the node, so the test covers the way from one to the
  // other.
  defaults->setColumnProperty("type", "int");
  QCOMPARE(QString::fromStdString(node->GetColumnProperty(vtkKSDLTableNode::GetDefaultColumnName(), "type")),
    QString("int"));
  vtkAbstractArray* added = node->AddColumn();
  QVERIFY(added);
  // The default type must really be used: a column added afterwards is an integer array.
  QCOMPARE(added->GetDataType(), VTK_INT);
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleTester::showingInThePanelDoesNotModify()
{
  qTarnelTablesModuleWidget* widget = this->panel();
  // The long fraction would show a panel that writes its displayed text back, since any rounding
  // would change the cell and with it the table's modification time.
  vtkKSDLTableNode* node = load(this->write("shown.csv", "x,y\n0.1234567890123,2\n3,4\n"));
  node->SetColumnTitle("x", "X");
  node->SetLocked(true);
  // Taken after the title and the lock are set, as those two calls change the node themselves.
  const vtkMTimeType before = node->GetMTime();
  const vtkMTimeType tableBefore = node->GetTable()->GetMTime();
  // Going through null makes sure that the next call really changes the current node.
  widget->setCurrentTableNode(nullptr);
  widget->setCurrentTableNode(node);
  auto* view = widget->findChild<qKSDLTableView*>("TableView");
  view->selectColumn(0);
  // Lets queued updates run first; a change made by one of them would otherwise come after the
  // comparison and be missed.
  QApplication::processEvents();
  QCOMPARE(node->GetMTime(), before);
  QCOMPARE(node->GetTable()->GetMTime(), tableBefore);
  // Unlocked only after the comparisons, since this modifies the node.
  node->SetLocked(false);
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleTester::subjectHierarchyVisibility()
{
  vtkKSDLScene* scene = app()->ksdlScene();
  auto* plugin = qobject_cast<qTarnelSubjectHierarchyTablesPlugin*>(
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Tables"));
  QVERIFY(plugin);
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  QVERIFY(shNode);
  if (!qTarnelSubjectHierarchyPluginHandler::instance()->ksdlScene())
  {
    // Set only when the handler has no scene yet, so a scene given to it elsewhere is not
    // replaced.
    qTarnelSubjectHierarchyPluginHandler::instance()->setKSDLScene(scene);
  }
  vtkKSDLTableNode* a = load(this->write("A.csv", "a\n1\n"));
  vtkKSDLTableNode* b = load(this->write("B.csv", "b\n2\n"));
  // Without the subject hierarchy module nothing makes the items by itself.
  auto itemOf = [shNode](vtkKSDLNode* node) {
    // An existing item is used again, so a node never gets two.
    const vtkIdType item = shNode->GetItemByDataNode(node);
    return item != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID
             ? item
             : shNode->CreateItem(shNode->GetSceneItemID(), node, "Tables");
  };
  // Both items are made before the times are taken below, so making them does not count as a
  // change by the plug-in.
  const vtkIdType itemA = itemOf(a);
  const vtkIdType itemB = itemOf(b);
  // What the data tree asks of the plug-in to show a table leaves it as it was.
  const vtkMTimeType tableTime = a->GetMTime();
  const vtkMTimeType cellsTime = a->GetTable()->GetMTime();
  QVERIFY(!plugin->icon(itemA).isNull());
  plugin->tooltip(itemA);
  plugin->visibilityIcon(plugin->getDisplayVisibility(itemA));
  plugin->displayedItemName(itemA);
  QCOMPARE(a->GetMTime(), tableTime);
  QCOMPARE(a->GetTable()->GetMTime(), cellsTime);
  QCOMPARE(plugin->canOwnSubjectHierarchyItem(itemA), 0.5);
  QCOMPARE(plugin->roleForPlugin(), QString("Table"));
  QCOMPARE(plugin->canAddNodeToSubjectHierarchy(a), 0.5);
  vtkKSDLNode* volume = scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "v");
  // A node of another class gives zero, so the plug-in makes no claim to it.
  QCOMPARE(plugin->canAddNodeToSubjectHierarchy(volume), 0.0);
  scene->RemoveNode(volume);
  // No layout manager: no table is visible.
  QCOMPARE(plugin->getDisplayVisibility(itemA), 0);

  QWidget viewport;
  viewport.resize(800, 600);
  // Made here and not in initTestCase, so the checks above run without any table view.
  qTarnelLayoutManager* layoutManager = new qTarnelLayoutManager(&viewport);
  app()->setLayoutManager(layoutManager);
  layoutManager->setKSDLScene(scene);
  // Starts from a layout without a table view, as the next check confirms, so that showing a table
  // has to switch it.
  layoutManager->setLayout(vtkKSDLLayoutNode::LayoutConventionalView);
  QCOMPARE(layoutManager->tableViewCount(), 0);

  // One call must do three things: change the layout, find the view that comes with it and show
  // the table there.
  plugin->setDisplayVisibility(itemA, 1);
  QCOMPARE(layoutManager->layout(), int(vtkKSDLLayoutNode::LayoutFourUpTableView));
  QVERIFY(layoutManager->tableViewCount() > 0);
  QCOMPARE(plugin->getDisplayVisibility(itemA), 1);
  QCOMPARE(plugin->getDisplayVisibility(itemB), 0);

  // There is one view for both tables, so showing B takes it away from A without a call to hide A.
  plugin->setDisplayVisibility(itemB, 1);
  QCOMPARE(plugin->getDisplayVisibility(itemA), 0);
  QCOMPARE(plugin->getDisplayVisibility(itemB), 1);
  // Hiding a table that is not shown changes nothing.
  plugin->setDisplayVisibility(itemA, 0);
  QCOMPARE(plugin->getDisplayVisibility(itemB), 1);
  // Hiding the shown one empties the view and keeps the layout.
  plugin->setDisplayVisibility(itemB, 0);
  QCOMPARE(plugin->getDisplayVisibility(itemB), 0);
  QCOMPARE(layoutManager->layout(), int(vtkKSDLLayoutNode::LayoutFourUpTableView));
  // The application lets go of the manager before it is deleted and so never holds a pointer to a
  // dead object. It is deleted by hand while the viewport, a local variable, still exists.
  app()->setLayoutManager(nullptr);
  delete layoutManager;
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleTester::plottedColumnsAreDrawn_data()
{
  // Column numbers refer to the header written by the test: 0 is time, 1 signal, 2 noise and 3
  // name. The x column is left empty in the rows that plot over the row index, where it is not
  // compared.
  QTest::addColumn<QList<int>>("columns");
  QTest::addColumn<QString>("xColumn");
  QTest::addColumn<QStringList>("yColumns");
  QTest::addColumn<bool>("indexForX");
  QTest::newRow("two numeric columns: the first is x")
    << (QList<int>() << 0 << 1) << "time" << (QStringList() << "signal") << false;
  QTest::newRow("three numeric columns: two series over the first") << (QList<int>() << 0 << 1 << 2) << "time"
                                                                    << (QStringList() << "signal"
                                                                                      << "noise")
                                                                    << false;
  QTest::newRow("one numeric column: over the row index")
    << (QList<int>() << 2) << "" << (QStringList() << "noise") << true;
  // With a text column and a single numeric one, no numeric column is left over for x, so the row
  // index is used.
  QTest::newRow("a text column labels a numeric one")
    << (QList<int>() << 3 << 1) << "" << (QStringList() << "signal") << true;
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleTester::plottedColumnsAreDrawn()
{
  QFETCH(QList<int>, columns);
  QFETCH(QString, xColumn);
  QFETCH(QStringList, yColumns);
  QFETCH(bool, indexForX);
  vtkKSDLScene* scene = app()->ksdlScene();
  QWidget viewport;
  viewport.resize(900, 600);
  qTarnelLayoutManager* layoutManager = new qTarnelLayoutManager(&viewport);
  app()->setLayoutManager(layoutManager);
  layoutManager->setKSDLScene(scene);
  layoutManager->setLayout(vtkKSDLLayoutNode::LayoutFourUpView);
  // Shown so that the views made for the plot belong to a visible window.
  viewport.show();

  QByteArray csv = "time,signal,noise,name\n";
  for (int row = 0; row < 20; ++row)
  {
    // Row 5 gives "5,25,1,p5". Signal thus runs from 0 to 361 and noise from -1 to 1, two ranges
    // that cannot be mixed up when the bounds are compared.
    csv += QByteArray::number(row) + "," + QByteArray::number(row * row) + "," + QByteArray::number(row % 3 - 1) +
           ",p" + QByteArray::number(row) + "\n";
  }
  vtkKSDLTableNode* node = load(this->write("plotted.csv", csv));
  QVERIFY(node);
  qTarnelTablesModuleWidget* widget = this->panel();
  widget->setCurrentTableNode(node);
  auto* view = widget->findChild<qKSDLTableView*>("TableView");
  // The panel is shared, so a selection left by an earlier row of the test would add columns to
  // the plot.
  view->clearSelection();
  for (int column : columns)
  {
    // One cell is named, and the Columns flag widens it to the whole column. Select adds to what
    // is selected already, so the loop gathers the columns.
    view->selectionModel()->select(view->model()->index(0, column),
      QItemSelectionModel::Select | QItemSelectionModel::Columns);
  }
  widget->findChild<QToolButton*>("PlotButton")->click();

  // The layout gets a plot view showing a chart of one series per y column.
  QVERIFY(layoutManager->plotViewCount() > 0);
  qKSDLPlotView* plotView = layoutManager->plotWidget(0)->plotView();
  vtkKSDLPlotChartNode* chart = vtkKSDLPlotChartNode::SafeDownCast(
    scene->GetNodeByID(layoutManager->plotWidget(0)->ksdlPlotViewNode()->GetPlotChartNodeID()));
  QVERIFY(chart);
  QCOMPARE(chart->GetNumberOfPlotSeriesNodes(), yColumns.size());
  vtkChartXY* drawn = plotView->chart();
  // Counted in the nodes above and in the drawn chart here: a series could exist in the scene
  // without being drawn.
  QCOMPARE(int(drawn->GetNumberOfPlots()), yColumns.size());
  for (int index = 0; index < yColumns.size(); ++index)
  {
    vtkPlot* plot = drawn->GetPlot(index);
    vtkKSDLPlotSeriesNode* series = chart->GetNthPlotSeriesNode(index);
    QCOMPARE(QString::fromStdString(plot->GetLabel()), yColumns[index]);
    // The same table object, not a copy with equal values, so the plot draws from the node's own
    // data.
    QCOMPARE(plot->GetInput(), node->GetTable());
    QCOMPARE(plot->GetUseIndexForXSeries(), indexForX);
    if (!indexForX)
    {
      QCOMPARE(QString::fromUtf8(series->GetXColumnName()), xColumn);
    }
    // The plot has the series' colour and gives the bounds of the column.
    unsigned char rgb[3] = { 0, 0, 0 };
    plot->GetColor(rgb);
    const double* colour = series->GetColor();
    for (int c = 0; c < 3; ++c)
    {
      // The node holds colours from 0 to 1 and the plot bytes from 0 to 255. The tolerance of 1
      // allows for rounding either way: 0.5 gives 127.5, and both 127 and 128 pass.
      QVERIFY(qAbs(rgb[c] - colour[c] * 255.) <= 1.);
    }
    // The order is lowest and highest x, then lowest and highest y.
    double bounds[4] = { 0., 0., 0., 0. };
    // Brings the plot up to date first, as the bounds are worked out from its prepared points.
    plot->Update();
    plot->GetBounds(bounds);
    vtkAbstractArray* y = node->GetTable()->GetColumnByName(yColumns[index].toUtf8().constData());
    double range[2] = { 0., 0. };
    vtkDataArray::SafeDownCast(y)->GetRange(range);
    QCOMPARE(bounds[2], range[0]);
    QCOMPARE(bounds[3], range[1]);
    // There are 20 rows counted from 0, and time equals the row number, so x ends at 19 over the
    // time column and over the index alike.
    QCOMPARE(bounds[1], 19.);
  }

  // The chart's properties reach the view; so does a series made a bar.
  chart->SetTitle("Results");
  chart->SetTitleVisibility(true);
  chart->SetXAxisTitle("seconds");
  chart->SetXAxisTitleVisibility(true);
  // Read straight after the change with no events processed in between, so the view must take over
  // the chart's properties at once.
  QCOMPARE(QString::fromStdString(drawn->GetTitle()), QString("Results"));
  QCOMPARE(QString::fromStdString(drawn->GetAxis(vtkAxis::BOTTOM)->GetTitle()), QString("seconds"));
  chart->GetNthPlotSeriesNode(0)->SetPlotType(vtkKSDLPlotSeriesNode::PlotTypeBar);
  // The bar may take the place of the old plot or be added at the end, so both the last and the
  // first plot are accepted.
  QVERIFY(vtkPlotBar::SafeDownCast(drawn->GetPlot(drawn->GetNumberOfPlots() - 1)) ||
          vtkPlotBar::SafeDownCast(drawn->GetPlot(0)));

  // The views go before the nodes they show, so removing the nodes below does not have to update a
  // chart.
  app()->setLayoutManager(nullptr);
  delete layoutManager;
  vtkSmartPointer<vtkCollection> charts =
    vtkSmartPointer<vtkCollection>::Take(scene->GetNodesByClass("vtkKSDLPlotChartNode"));
  for (const char* className : { "vtkKSDLPlotChartNode", "vtkKSDLPlotSeriesNode" })
  {
    // The scene hands over a collection that the caller must release, which Take sees to without
    // adding a second reference. The collection is separate from the scene's own list, so removing
    // nodes in the loop does not shift the indices.
    vtkSmartPointer<vtkCollection> nodes = vtkSmartPointer<vtkCollection>::Take(scene->GetNodesByClass(className));
    for (int i = 0; i < nodes->GetNumberOfItems(); ++i)
    {
      scene->RemoveNode(vtkKSDLNode::SafeDownCast(nodes->GetItemAsObject(i)));
    }
  }
  // The table goes last, after the series that refer to it. The next row of the test loads its
  // own.
  scene->RemoveNode(node);
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  // Set up before the application starts, so that settings, caches and temporary files go to a
  // folder deleted at the end and a user's own settings neither affect the tests nor are changed
  // by them.
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  qputenv("TARNEL_HOME", TARNEL_TABLES_FIXTURE_HOME);
  QCoreApplication::setOrganizationName("TarnelTablesTest");
  QCoreApplication::setApplicationName("TarnelTablesTest");
  // Has to come before the application object is made, as its name says; Qt reads some of its
  // settings only at that moment.
  qKSDLWidget::preInitializeApplication();
  // Writable arrays, because the arguments are passed as plain char pointers, which must not point
  // to string literals.
  char program[] = "qTarnelTablesModuleTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  // Ends with a null pointer as argv does by convention; the count of 3 leaves it out.
  char* appArgv[] = { program, testing, noPython, nullptr };
  int appArgc = 3;
  // Gets the fixed arguments above, while the real command line goes to Qt Test below, so a test's
  // name or option given there is not taken for one of the application's.
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    // The inner block ends the tester, and with it its temporary folder, while the application
    // still exists.
    qTarnelTablesModuleTester tester;
    status = QTest::qExec(&tester, argc, argv);
  }
  // Qt Test gives the number of failed tests, so zero means that all passed.
  return status;
}

#include "qTarnelTablesModuleTest.moc"
