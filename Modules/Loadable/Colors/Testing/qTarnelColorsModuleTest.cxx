// Tests of the Colors module in a running application (testing mode, Python
// off): the module plug-in loaded after the Terminologies module from the
// application home, its colour logic linked with the application logic, the
// colour table reader's confidence and loads of ".ctbl", ".txt", ".csv" and
// ".tsv" tables (damaged ones give a clear error and add nothing), the colour
// node writer, the user's extra colour files and the panel.

#include "qTarnelColorsReader.h"

#include "qTarnelGUITestApplication.h"
#include "qTarnelGUITestModal.h"

#include <vtkTarnelColorLogic.h>

#include <qTarnelAbstractModule.h>
#include <qTarnelAbstractModuleWidget.h>
#include <qTarnelApplication.h>
#include <qTarnelCoreIOManager.h>
#include <qTarnelFileWriter.h>
#include <qTarnelLoadableModuleFactory.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>
#include <qTarnelSaveDataDialog.h>

#include <qKSDLColorLegendDisplayNodeWidget.h>
#include <qKSDLColorListView.h>
#include <qKSDLColorModel.h>
#include <qKSDLColorPickerWidget.h>
#include <qKSDLColorTableComboBox.h>
#include <qKSDLColorTableView.h>
#include <qKSDLItemDelegate.h>
#include <qKSDLSortFilterColorProxyModel.h>

#include <ctkCollapsibleButton.h>
#include <ctkColorDialog.h>
#include <ctkDynamicSpacer.h>
#include <ctkSearchBox.h>
#include <qKSDLNodeComboBox.h>
#include <qKSDLRangeWidget.h>
#include <vtkLookupTable.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include <QSignalSpy>
#include <qTarnelSubjectHierarchyAbstractPlugin.h>
#include <qTarnelSubjectHierarchyColorLegendPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <vtkKSDLColorLegendDisplayNode.h>
#include <vtkKSDLLabelMapVolumeDisplayNode.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>

#include <QAction>
#include <qKSDLWidget.h>

#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLProceduralColorNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLStorageNode.h>
#include <vtkTarnelApplicationLogic.h>

#include <ctkVTKScalarsToColorsView.h>
#include <ctkVTKScalarsToColorsWidget.h>
#include <vtkColorTransferFunction.h>
#include <vtkChartXY.h>
#include <vtkColorTransferFunctionItem.h>
#include <vtkCodedEntry.h>
#include <vtkCollection.h>
#include <vtkNew.h>

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cmath>
#include <sstream>
#include <QRegularExpression>
#include <QTest>

// Declared before the helpers: moc does not read past their raw strings.
class qTarnelColorsModuleTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  // Qt Test runs initTestCase first and then the other slots in the order declared here, feeding a
  // test from the slot of the same name ending in "_data". The order matters: the tests share one
  // application and one scene, so tables loaded by an early test are still there for a later one.
  // Tests therefore compare counts before and after, or fetch nodes by name or ID.
  void initTestCase();
  void moduleDescription();
  void logicLinkedWithApplicationLogic();
  void readerAndWriterRegistered();
  void readerConfidence_data();
  void readerConfidence();
  void loadColorTables_data();
  void loadColorTables();
  void damagedColorTables_data();
  void damagedColorTables();
  void colorTablesThatMayBeCutShort_data();
  void colorTablesThatMayBeCutShort();
  void readerWithoutLogic();
  void writeAndReadBack();
  void userColorFiles();
  void panelShowsTheChosenTable();
  void colorLegendFromVisibilityMenu();
  void colorLegendInViews();
  void pickerWaitsForTheDefaultTable();
  void pickerSearchAndSignals();
  void colorDialogLabelsTab();
  void listViewShowsEntries();
  void tableViewFiltersUndefinedEntries();
  void tableViewEditableOnlyForUserType_data();
  void tableViewEditableOnlyForUserType();
  void tableViewRows_data();
  void tableViewRows();
  void colorTypeKeptByCopyAndScene();
  void panelEditsOnlyUserTables_data();
  void panelEditsOnlyUserTables();
  void panelScalarRangeLimits_data();
  void panelScalarRangeLimits();
  void panelRangeWrittenOnlyToCurrentTable();
  void panelAddsColors_data();
  void panelAddsColors();
  void panelEditedNodeIsAColorNode();
  void panelColorLegendButtons();
  void panelCopiesColorNode_data();
  void panelCopiesColorNode();
  void panelCopyOfNodeRemovedWhileNaming();
  void panelCopyOfBuiltInSavedWithScene_data();
  void panelCopyOfBuiltInSavedWithScene();
  void panelAddsColorTable_data();
  void panelAddsColorTable();
  void panelRemovesCurrentEntry();
  void panelContinuousScale_data();
  void panelContinuousScale();

private:
  // Holds the files the tests write and is deleted with the tester. One of the user colour paths
  // stored in initTestCase lies in it, so it has to live as long as the tests run. File names are
  // reused between rows, each row writing its content again before it loads.
  QTemporaryDir Folder;
};

namespace
{
// Valid only once main has constructed the application, which it does before the tester exists.
qTarnelApplication* app()
{
  return qTarnelApplication::application();
}

vtkKSDLScene* scene()
{
  return app()->ksdlScene();
}

// Null when the Colors module is not loaded or its logic has another type. Callers use the result
// without a check of their own, except where a test verifies it, so they depend on initTestCase
// having succeeded.
vtkTarnelColorLogic* colorLogic()
{
  return vtkTarnelColorLogic::SafeDownCast(app()->moduleLogic("Colors"));
}

// The key here is "Color", not the file type "ColorTableFile" that loadNodes and saveNodes take.
// It is the manager's own reader, so loadedNodes() on it reflects the last load made through the
// manager.
qTarnelFileReader* reader()
{
  return app()->coreIOManager()->reader("Color");
}

// True only when the file could be opened and the whole content was accepted; write returns -1 on
// an error, which differs from any size. Opening with WriteOnly truncates, so a reused name keeps
// nothing of its former content. QFile closes when it goes out of scope, so the bytes are flushed
// before the caller loads the file.
bool writeFile(const QString& path, const QByteArray& content)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Label values 0, 1 and 4 leave a gap, so the table loads with five entries, of which 2 and 3 are
// undefined. The last line has no fourth component, and its alpha is expected to be 1.0. The first
// line is the header that readerConfidence looks for in ".txt" files.
const QByteArray TextTable = "# Color table file abdomen.txt\n"
                             "# 3 values\n"
                             "0 Background 0 0 0 0\n"
                             "1 liver 221 130 101 255\n"
                             "4 left kidney 185 102 83\n";
// The name with a comma sits in quotes, so a reader that merely splits at commas would shift the
// colour columns of entry 4. The damaged rows are made from this table by replacing text in a
// copy.
const QByteArray CsvTable = "LabelValue,Name,Color_R,Color_G,Color_B,Color_A\n"
                            "0,Background,0,0,0,0\n"
                            "1,liver,221,130,101,255\n"
                            "4,\"kidney, left\",185,102,83,255\n";
// With tabs as separators the comma in "kidney, left" needs no quotes, yet the name has to come
// out the same as from the CSV table.
const QByteArray TsvTable = "LabelValue\tName\tColor_R\tColor_G\tColor_B\tColor_A\n"
                            "0\tBackground\t0\t0\t0\t0\n"
                            "1\tliver\t221\t130\t101\t255\n"
                            "4\tkidney, left\t185\t102\t83\t255\n";

// Counts in the application's scene, which already holds the default tables and whatever earlier
// tests left. The number by itself says little; callers take it before and after an action and
// compare the two.
int nodeCount(const char* className)
{
  std::vector<vtkKSDLNode*> nodes;
  scene()->GetNodesByClass(className, nodes);
  return static_cast<int>(nodes.size());
}
} // namespace

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::initTestCase()
{
  // When a check in initTestCase fails, Qt Test skips the test functions, so the helpers above are
  // not called without an application or a loaded module.
  QVERIFY(app());
  // Two extra colour files of the user: one relative to the application
  // home, one folder holding a table.
  QVERIFY(writeFile(QString(TARNEL_COLORS_FIXTURE_HOME) + "/colors/Spine.ctbl",
    "0 Background 0 0 0 0\n1 vertebra 241 214 145 255\n"));
  QVERIFY(QDir().mkpath(this->Folder.filePath("more")));
  QVERIFY(writeFile(this->Folder.filePath("more/Brain.txt"), "1 cortex 200 200 200 255\n"));
  // Stored before the modules load further down, because userColorFiles expects the logic to hold
  // both paths without setting them itself. The first entry is relative and resolves against the
  // application home, which main points at the folder Spine.ctbl was just written to; the second
  // is an absolute path to a folder rather than a file.
  app()->userSettings()->setValue("QTCoreModules/Colors/ColorFilePaths",
    QStringList() << "colors/Spine.ctbl" << this->Folder.filePath("more"));
  qTarnelModuleFactoryManager* factoryManager = app()->moduleManager()->factoryManager();
  // The steps build on each other: the factory and the search paths have to be in place before
  // modules are registered, and modules are registered before they are instantiated and loaded.
  factoryManager->registerFactory(new qTarnelLoadableModuleFactory);
  factoryManager->setSearchPaths(qTarnelModuleFactoryManager::modulePaths(app()->tarnelHome()));
  factoryManager->registerModules();
  factoryManager->instantiateModules();
  factoryManager->loadModules();
  // Terminologies is the dependency that the Colors module declares, so its absence would explain
  // a missing Colors module and is checked first.
  QVERIFY(app()->moduleManager()->module("Terminologies"));
  QVERIFY(app()->moduleManager()->module("Colors"));
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::moduleDescription()
{
  qTarnelAbstractModule* module = qobject_cast<qTarnelAbstractModule*>(app()->moduleManager()->module("Colors"));
  QVERIFY(module);
  QCOMPARE(module->title(), QString("Colors"));
  QCOMPARE(module->categories(), QStringList() << "Informatics");
  QCOMPARE(module->dependencies(), QStringList() << "Terminologies");
  QCOMPARE(module->associatedNodeTypes(), QStringList() << "vtkKSDLColorNode");
  QVERIFY(module->helpText().startsWith("The <b>Colors Module</b> manages color look up tables"));
  QVERIFY(module->helpText().endsWith(module->defaultDocumentationLink()));
  QVERIFY(!module->icon().isNull());
  // Paths starting with ":/" name Qt resources held in the program or a loaded library, not files
  // on disk. The checks thus depend on the modules that initTestCase loaded, and would notice an
  // icon left out of the resources.
  QVERIFY(!QIcon(":/Icons/TarnelCopyColor.png").isNull());
  QVERIFY(!QIcon(":/Icons/TarnelNewColor.png").isNull());
  // The entry buttons of the colour table section have their icons.
  QVERIFY(QFile::exists(":/Icons/Add.png"));
  QVERIFY(QFile::exists(":/Icons/Remove.png"));
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::logicLinkedWithApplicationLogic()
{
  vtkTarnelColorLogic* logic = colorLogic();
  QVERIFY(logic);
  // Compares addresses: the module's logic has to be the very object the application logic hands
  // out, not a second one with equal settings. The cast to the base class gives both sides of
  // QCOMPARE the same type, which its template needs.
  QCOMPARE(static_cast<vtkKSDLColorLogic*>(logic), app()->applicationLogic()->GetColorLogic());
  QCOMPARE(logic->GetKSDLApplicationLogic(), static_cast<vtkKSDLApplicationLogic*>(app()->applicationLogic()));
  QCOMPARE(logic->GetKSDLScene(), scene());
  // The scene has its default tables.
  QVERIFY(scene()->GetNodeByID(vtkKSDLColorLogic::GetDefaultLabelMapColorNodeID()));
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::readerAndWriterRegistered()
{
  QVERIFY(reader());
  QCOMPARE(reader()->fileType(), QString("ColorTableFile"));
  QCOMPARE(reader()->extensions(), QStringList() << "Color (*.csv *.tsv *.txt *.ctbl *.cxml)");
  // Exactly one reader and one writer: registering the module's pair twice would show here as 2.
  QCOMPARE(app()->coreIOManager()->registeredFileReaderCount("ColorTableFile"), 1);
  QCOMPARE(app()->coreIOManager()->registeredFileWriterCount("ColorTableFile"), 1);
  // This table is in no scene and has no storage node, so the writer is found from the node
  // itself.
  vtkNew<vtkKSDLColorTableNode> table;
  qTarnelFileWriter* writer = app()->coreIOManager()->writer(table);
  QVERIFY(writer);
  QCOMPARE(writer->description(), QString("Colors"));
  QCOMPARE(writer->fileType(), QString("ColorTableFile"));
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::readerConfidence_data()
{
  // The values form a ranking that other readers of the same extension compete with: 0.6 for text
  // with the header, 0.55 for ".ctbl" and ".cxml", 0.54 for colour columns, 0.4 for a matching
  // extension without such evidence and 0.0 for a file that cannot be read as colours.
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<double>("confidence");
  QTest::newRow("txt with the header") << "a.txt" << TextTable << 0.6;
  QTest::newRow("TXT with the header") << "b.TXT" << TextTable << 0.6;
  QTest::newRow("txt without the header") << "c.txt" << QByteArray("1 liver 221 130 101 255\n") << 0.4;
  // The 120 '#' characters and the line break put the header at offset 121, past the first 100
  // characters, so it no longer counts and the value falls from 0.6 to 0.4.
  QTest::newRow("txt with the header after 100 characters")
    << "d.txt" << QByteArray(120, '#') + "\n" + TextTable << 0.4;
  QTest::newRow("txt with the header in other letter case")
    << "e.txt" << QByteArray("# color table file\n1 a 1 2 3\n") << 0.4;
  QTest::newRow("ctbl, whatever its content") << "f.ctbl" << QByteArray("anything") << 0.55;
  QTest::newRow("cxml, whatever its content") << "g.cxml" << QByteArray("anything") << 0.55;
  QTest::newRow("csv") << "h.csv" << CsvTable << 0.54;
  QTest::newRow("tsv") << "i.tsv" << TsvTable << 0.54;
  // A table of plain measurements shares the extension with a colour table. Without colour columns
  // it drops from 0.54 to 0.4, which leaves room for a reader meant for such tables.
  QTest::newRow("csv of values, no colour columns") << "k.csv" << QByteArray("time,signal\n0,1.5\n1,2.5\n") << 0.4;
  QTest::newRow("tsv of values, no colour columns") << "l.tsv" << QByteArray("time\tsignal\n0\t1.5\n") << 0.4;
  QTest::newRow("csv with a quoted colour header")
    << "m.csv" << QByteArray("\"LabelValue\",\"Name\",\"Color_R\",\"Color_G\",\"Color_B\"\n1,a,1,2,3\n") << 0.54;
  QTest::newRow("another extension") << "j.nrrd" << TextTable << 0.0;
  // An empty name tells readerConfidence to write nothing and to ask about a path that does not
  // exist.
  QTest::newRow("missing file") << "" << QByteArray() << 0.0;
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::readerConfidence()
{
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);
  QFETCH(double, confidence);
  // No test writes "missing.txt". Its extension is one the reader supports, so the expected 0.0
  // comes from the missing file and not from an unknown extension.
  QString path = this->Folder.filePath("missing.txt");
  if (!fileName.isEmpty())
  {
    path = this->Folder.filePath(fileName);
    QVERIFY(writeFile(path, content));
  }
  // The value is a double, hence the small tolerance. On failure the reader is asked once more
  // just to print what it answered.
  QVERIFY2(qAbs(reader()->canLoadFileConfidence(path) - confidence) < 1e-9,
    qPrintable(QString::number(reader()->canLoadFileConfidence(path))));
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::loadColorTables_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  // The kidney's name differs by format: the plain text rows use "left kidney", the separated ones
  // "kidney, left" with its comma. An empty liverType means that the file has no terminology for
  // the entry.
  QTest::addColumn<QString>("kidneyName");
  QTest::addColumn<QString>("liverType");
  QTest::newRow("ctbl") << "abdomen.ctbl" << TextTable << "left kidney" << QString();
  QTest::newRow("txt") << "abdomen.txt" << TextTable << "left kidney" << QString();
  QTest::newRow("csv") << "abdomen.csv" << CsvTable << "kidney, left" << QString();
  QTest::newRow("tsv") << "abdomen.tsv" << TsvTable << "kidney, left" << QString();
  // The header has twelve columns. The Background line gives six values and then six commas, that
  // is six empty terminology fields, so entry 0 must end up with no category although the columns
  // exist.
  QTest::newRow("csv with terminology")
    << "abdomen.csv"
    << QByteArray("LabelValue,Name,Color_R,Color_G,Color_B,Color_A,Category_CodeValue,Category_CodingSchemeDesignator,"
                  "Category_CodeMeaning,Type_CodeValue,Type_CodingSchemeDesignator,Type_CodeMeaning\n"
                  "0,Background,0,0,0,0,,,,,,\n"
                  "1,liver,221,130,101,255,123037004,SCT,Anatomical Structure,10200004,SCT,Liver\n"
                  "4,\"kidney, left\",185,102,83,255,123037004,SCT,Anatomical Structure,64033007,SCT,Kidney\n")
    << "kidney, left"
    << "Liver";
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::loadColorTables()
{
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);
  QFETCH(QString, kidneyName);
  QFETCH(QString, liverType);
  const QString path = this->Folder.filePath(fileName);
  QVERIFY(writeFile(path, content));
  // Asks the manager which type it would choose for the path, before the load names that type
  // explicitly. This fails when another reader claims the file with a higher confidence.
  QCOMPARE(app()->coreIOManager()->fileType(path), QString("ColorTableFile"));
  const int tables = nodeCount("vtkKSDLColorTableNode");
  qTarnelIO::IOProperties properties;
  properties["fileName"] = path;
  vtkNew<vtkCollection> loaded;
  QVERIFY(app()->coreIOManager()->loadNodes("ColorTableFile", properties, loaded));
  QCOMPARE(nodeCount("vtkKSDLColorTableNode"), tables + 1);
  QCOMPARE(loaded->GetNumberOfItems(), 1);
  vtkKSDLColorTableNode* table = vtkKSDLColorTableNode::SafeDownCast(loaded->GetItemAsObject(0));
  QVERIFY(table);
  // The reader reports IDs, the manager fills the collection with nodes; both have to name the
  // same single table.
  QCOMPARE(reader()->loadedNodes(), QStringList() << table->GetID());
  // Only the beginning is compared, since the five rows load files called "abdomen" into the same
  // scene and the tables of earlier rows are not removed, so a later one may get a suffix.
  QVERIFY(QString(table->GetName()).startsWith("abdomen"));
  // Entries 0, 1 and 4; 2 and 3 are gaps.
  QCOMPARE(table->GetNumberOfColors(), 5);
  QVERIFY(table->GetColorDefined(1));
  QVERIFY(!table->GetColorDefined(2));
  QCOMPARE(QString(table->GetColorName(1)), QString("liver"));
  QCOMPARE(QString(table->GetColorName(4)), kidneyName);
  double rgba[4];
  QVERIFY(table->GetColor(1, rgba));
  // File components run from 0 to 255 and those of the node from 0 to 1, so 221 becomes 221 / 255
  // = 0.8667. The tolerance covers rounding.
  QVERIFY(qAbs(rgba[0] - 221 / 255.0) < 1e-6);
  QVERIFY(qAbs(rgba[2] - 101 / 255.0) < 1e-6);
  QVERIFY(table->GetColor(0, rgba));
  QCOMPARE(rgba[3], 0.0);
  QVERIFY(table->GetColor(4, rgba));
  // Alpha 1.0 is reached in two ways: from a written 255 in the separated tables and from the
  // left-out component in the text table.
  QCOMPARE(rgba[3], 1.0);
  // Terminology columns give the entries their terminology.
  vtkCodedEntry* type = table->GetTerminologyType(1);
  // A missing type and a type without a meaning both become an empty string, so one comparison
  // serves the rows with and without terminology.
  QCOMPARE(type && type->GetCodeMeaning() ? QString(type->GetCodeMeaning()) : QString(), liverType);
  // The text the colour model shows has to be empty exactly when the row expects no type for the
  // liver.
  QCOMPARE(qKSDLColorModel::terminologyTextForColor(table, 1).isEmpty(), liverType.isEmpty());
  QVERIFY(!table->GetTerminologyCategory(0));
  // The table keeps its file, so that it is saved with the scene.
  QVERIFY(table->GetStorageNode());
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::colorTablesThatMayBeCutShort_data()
{
  // Both rows expect a successful load: the stated count gives the table its size of 6, even
  // though the last label value is 3. The warning column holds a piece of the message that tells
  // the two cases apart.
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<int>("colors");
  QTest::addColumn<QString>("warning");
  const QByteArray table = "# Color table file cut.ctbl\n# 6 values\n0 Background 0 0 0 0\n1 liver 221 130 101 255\n"
                           "2 spleen 157 108 162 255\n3 kidney 185 102 83 255\n";
  QTest::newRow("cut at a line") << "cut.ctbl" << table << 6
                                 << "states 6 values (line 2) but its last label value is 3";
  // The last five bytes are a space, "255" and the line break. The file then ends in "3 kidney 185
  // 102 83" without a line break: a line that still parses, since alpha may be left out, but whose
  // end cannot be told from a cut. chopped returns a copy, so the first row's content is
  // unaffected.
  QTest::newRow("cut inside a line") << "cut.ctbl" << table.chopped(5) << 6 << "ends inside a line";
}

/// A table read whole that may be cut short is loaded with its warning,
/// and the warning reaches whoever asked for the load.
void qTarnelColorsModuleTester::colorTablesThatMayBeCutShort()
{
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);
  QFETCH(int, colors);
  QFETCH(QString, warning);
  const QString path = this->Folder.filePath(fileName);
  QVERIFY(writeFile(path, content));
  qTarnelIO::IOProperties properties;
  properties["fileName"] = path;
  vtkNew<vtkKSDLMessageCollection> messages;
  vtkNew<vtkCollection> loaded;
  // The collection is passed in so that messages of the reader reach the caller; the checks below
  // rely on that, not on the application's log.
  QVERIFY(app()->coreIOManager()->loadNodes("ColorTableFile", properties, loaded, messages));
  QCOMPARE(loaded->GetNumberOfItems(), 1);
  vtkKSDLColorTableNode* table = vtkKSDLColorTableNode::SafeDownCast(loaded->GetItemAsObject(0));
  QVERIFY(table);
  QCOMPARE(table->GetNumberOfColors(), colors);
  const QString text = QString::fromStdString(messages->GetAllMessagesAsString());
  // At least one warning and no error: the load succeeded, and the user is told about the doubt. A
  // second warning would be accepted, an error would not.
  QVERIFY2(messages->GetNumberOfMessagesOfType(vtkCommand::WarningEvent) >= 1, qPrintable(text));
  QCOMPARE(messages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent), 0);
  // The message has to give the reason, say that the file may be cut short and name the full path,
  // so that a user loading several files knows which one is meant.
  QVERIFY2(text.contains(warning) && text.contains("cut short") && text.contains(path), qPrintable(text));
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::damagedColorTables_data()
{
  // Each row breaks one rule of the format, and damagedColorTables expects every one of them to be
  // refused as a whole. Lines that are valid by themselves do not save the file: "short.ctbl"
  // starts with a good liver entry and is still refused for its second line.
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  QTest::newRow("empty") << "empty.ctbl" << QByteArray();
  QTest::newRow("comments only") << "comments.txt" << QByteArray("# Color table file x\n# nothing\n");
  QTest::newRow("a line without colour") << "short.ctbl" << QByteArray("1 liver 221 130 101\n2 kidney\n");
  QTest::newRow("a component out of range") << "range.ctbl" << QByteArray("1 liver 300 130 101 255\n");
  QTest::newRow("a negative index") << "index.txt" << QByteArray("# Color table file\n-1 liver 1 2 3 255\n");
  // The length 14 is given because the text holds a zero byte after "1 liver". Without it,
  // QByteArray would stop at that byte and the row would hold the seven characters before it.
  QTest::newRow("binary") << "binary.ctbl" << QByteArray("1 liver\0 1 2 3", 14);
  QTest::newRow("csv without colour columns") << "columns.csv" << QByteArray("LabelValue,Name\n1,liver\n");
  // replace changes the array it is called on, so the constant is copied first. The liver's red
  // component becomes the word "red" while the columns stay complete.
  QTest::newRow("csv with a word for a colour") << "word.csv" << QByteArray(CsvTable).replace("221", "red");
  // The quote opened before "liver" is never closed, so the field runs on to the end of the file.
  QTest::newRow("tsv cut in a quote") << "quote.tsv" << QByteArray(TsvTable).replace("liver", "\"liver");
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::damagedColorTables()
{
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);
  const QString path = this->Folder.filePath(fileName);
  QVERIFY(writeFile(path, content));
  // Counts nodes of every class, not just tables, so that a storage node left behind by a failed
  // load is noticed too.
  const int nodes = scene()->GetNumberOfNodes();
  qTarnelIO::IOProperties properties;
  properties["fileName"] = path;
  vtkNew<vtkKSDLMessageCollection> messages;
  vtkNew<vtkCollection> loaded;
  QVERIFY(!app()->coreIOManager()->loadNodes("ColorTableFile", properties, loaded, messages));
  // Nothing is added, not even a storage node; the reason names the file.
  QCOMPARE(scene()->GetNumberOfNodes(), nodes);
  // The collection and the reader's own list both have to be empty. The reader is the same object
  // in each test, so IDs of an earlier successful load must not remain in it.
  QCOMPARE(loaded->GetNumberOfItems(), 0);
  QVERIFY(reader()->loadedNodes().isEmpty());
  QVERIFY(messages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) > 0);
  // Looks for the file name rather than the whole path, so the wording of the error stays free.
  QVERIFY2(QString::fromStdString(messages->GetAllMessagesAsString()).contains(fileName),
    messages->GetAllMessagesAsString().c_str());
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::readerWithoutLogic()
{
  const QString path = this->Folder.filePath("orphan.ctbl");
  QVERIFY(writeFile(path, TextTable));
  // Made by hand on the stack, apart from the manager's registered reader, because that one
  // already has its logic.
  qTarnelColorsReader orphan(nullptr);
  QVERIFY(!orphan.colorLogic());
  qTarnelIO::IOProperties properties;
  properties["fileName"] = path;
  const int nodes = scene()->GetNumberOfNodes();
  // Without a logic the load has to return false instead of using a null pointer, and to leave the
  // scene as it was.
  QVERIFY(!orphan.load(properties));
  QCOMPARE(scene()->GetNumberOfNodes(), nodes);
  orphan.setColorLogic(colorLogic());
  QCOMPARE(orphan.colorLogic(), colorLogic());
  // The same reader and the same properties succeed once the logic is set, which shows that the
  // missing logic was the sole reason for the refusal.
  QVERIFY(orphan.load(properties));
  QCOMPARE(orphan.loadedNodes().size(), 1);
  // The node is looked up in the application's scene by the reported ID. Its name comes from the
  // file name without folder and extension: "orphan.ctbl" gives "orphan".
  QCOMPARE(QString(scene()->GetNodeByID(orphan.loadedNodes()[0].toUtf8().constData())->GetName()), QString("orphan"));
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::writeAndReadBack()
{
  vtkNew<vtkKSDLColorTableNode> table;
  table->SetName("Written");
  table->SetNumberOfColors(3);
  table->SetColor(1, "bone", 241 / 255.0, 214 / 255.0, 145 / 255.0);
  table->SetColor(2, "soft tissue", 0.5, 0.25, 0.125, 0.5);
  // The table needs a scene to have an ID, and saveNodes receives the node by that ID and not by
  // pointer.
  scene()->AddNode(table);
  // Both formats carry the same table, so a loss of the name, the number of entries or the alpha
  // in either one shows up in the same checks.
  for (const QString& extension : { QString("ctbl"), QString("csv") })
  {
    const QString path = this->Folder.filePath("written." + extension);
    qTarnelIO::IOProperties properties;
    properties["nodeID"] = QString(table->GetID());
    properties["fileName"] = path;
    QVERIFY(app()->coreIOManager()->saveNodes("ColorTableFile", properties));
    // Reads through the logic directly instead of the manager, with a name of its own, so the
    // result cannot be confused with the table that was written.
    vtkKSDLColorTableNode* read = colorLogic()->LoadColorFile(path.toUtf8().constData(), "Read back");
    QVERIFY(read);
    // "Read back" has nine characters. The table of the first pass stays in the scene, so the one
    // of the second pass may carry a suffix after them.
    QCOMPARE(QString(read->GetName()).left(9), QString("Read back"));
    QCOMPARE(read->GetNumberOfColors(), 3);
    QCOMPARE(QString(read->GetColorName(2)), QString("soft tissue"));
    double rgba[4];
    QVERIFY(read->GetColor(2, rgba));
    // Colour files hold whole numbers from 0 to 255, and 0.5 lies between 127 / 255 = 0.498 and
    // 128 / 255 = 0.502. A tolerance of 0.01 accepts either rounding.
    QVERIFY(qAbs(rgba[3] - 0.5) < 0.01);
  }
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::userColorFiles()
{
  // The paths were put into the settings by initTestCase before the modules loaded; nothing in
  // this test sets them beforehand. Their order is that of the setting.
  const std::vector<std::string> paths = colorLogic()->GetUserColorFilePaths();
  QCOMPARE(int(paths.size()), 2);
  // The relative entry is below the application home.
  QCOMPARE(QDir::cleanPath(QString::fromStdString(paths[0])),
    QDir::cleanPath(app()->tarnelHome() + "/colors/Spine.ctbl"));
  QCOMPARE(QString::fromStdString(paths[1]), this->Folder.filePath("more"));
  vtkKSDLColorTableNode* spine = vtkKSDLColorTableNode::SafeDownCast(scene()->GetFirstNodeByName("Spine"));
  QVERIFY(spine);
  QCOMPARE(QString(spine->GetColorName(1)), QString("vertebra"));
  // Unlike a table loaded by the user, which keeps its storage node, a table from the extra paths
  // has none and so no file to be saved to with a scene.
  QVERIFY(!spine->GetStorageNode());
  vtkKSDLColorTableNode* brain = vtkKSDLColorTableNode::SafeDownCast(scene()->GetFirstNodeByName("Brain"));
  QVERIFY(brain);
  // Once per scene: setting the paths again adds nothing.
  const int tables = nodeCount("vtkKSDLColorTableNode");
  // Emptying the list and setting it again is the case that could load the files twice. The count
  // must stay the same after both calls.
  colorLogic()->SetUserColorFilePaths(std::vector<std::string>());
  colorLogic()->SetUserColorFilePaths(paths);
  QCOMPARE(nodeCount("vtkKSDLColorTableNode"), tables);
  // A scene close keeps them, filled again.
  scene()->StartState(vtkKSDLScene::CloseState);
  scene()->Clear(false);
  scene()->EndState(vtkKSDLScene::CloseState);
  // Looked up again by name because the pointer from before the close may no longer be valid. The
  // entry name is then checked as well, since a table that survived but was left empty would still
  // be found.
  spine = vtkKSDLColorTableNode::SafeDownCast(scene()->GetFirstNodeByName("Spine"));
  QVERIFY(spine);
  QCOMPARE(QString(spine->GetColorName(1)), QString("vertebra"));
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::panelShowsTheChosenTable()
{
  qTarnelAbstractModule* module = qobject_cast<qTarnelAbstractModule*>(app()->moduleManager()->module("Colors"));
  QWidget* panel = dynamic_cast<QWidget*>(module->widgetRepresentation());
  QVERIFY(panel);
  qKSDLColorTableComboBox* selector = panel->findChild<qKSDLColorTableComboBox*>("ColorTableComboBox");
  QTableView* view = panel->findChild<QTableView*>("ColorView");
  QVERIFY(selector && view);
  vtkKSDLNode* spine = scene()->GetFirstNodeByName("Spine");
  QVERIFY(spine);
  selector->setCurrentNode(spine);
  // Spine.ctbl has entries 0 "Background" and 1 "vertebra" without a gap, so the two rows match
  // the entries one to one.
  QCOMPARE(view->model()->rowCount(), 2);
  bool found = false;
  // Searches the columns of row 1 instead of naming one, so the test holds when columns of the
  // view are reordered.
  for (int column = 0; column < view->model()->columnCount(); ++column)
  {
    found = found || view->model()->index(1, column).data().toString() == "vertebra";
  }
  QVERIFY(found);
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::colorLegendFromVisibilityMenu()
{
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  qTarnelSubjectHierarchyAbstractPlugin* plugin = handler->pluginByName("ColorLegend");
  QVERIFY(plugin);
  QCOMPARE(plugin->visibilityContextMenuActions().size(), 1);
  QAction* show = plugin->visibilityContextMenuActions()[0];
  QCOMPARE(show->text(), QString("Show color legend"));
  // The handler needs the scene before items are resolved, because the plug-in works on item IDs
  // of that scene's subject hierarchy.
  handler->setKSDLScene(scene());
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene());
  QVERIFY(shNode);
  // A label map drawn with a colour table.
  vtkNew<vtkKSDLLabelMapVolumeNode> volume;
  volume->SetName("labels");
  scene()->AddNode(volume);
  // The display node goes into the scene before it is referred to, as the volume points to it by
  // ID and the ID is given by the scene. The colour node is what makes the plug-in offer its
  // action for this item.
  vtkNew<vtkKSDLLabelMapVolumeDisplayNode> display;
  scene()->AddNode(display);
  display->SetAndObserveColorNodeID(vtkKSDLColorLogic::GetDefaultLabelMapColorNodeID());
  volume->SetAndObserveDisplayNodeID(display->GetID());
  vtkIdType item = shNode->GetItemByDataNode(volume);
  // An item ID of 0 means there is none. An item may already have been made when the volume
  // entered the scene; creating one only when it is missing avoids a second item for the same
  // volume.
  if (!item)
  {
    item = shNode->CreateItem(shNode->GetSceneItemID(), volume);
  }
  QVERIFY(item);
  // Both calls are needed: the toggle slot works on the handler's current item, while the menu is
  // prepared for the item passed to it.
  handler->setCurrentItem(item);
  plugin->showVisibilityContextMenuActionsForItem(item);
  QVERIFY(show->isVisible());
  QVERIFY(!show->isChecked());
  // The first trigger checks the action, which creates the legend and shows it. The second one
  // below unchecks it, which hides the same legend: the node stays, with its visibility off and
  // its show mode set to ignore.
  show->trigger();
  vtkKSDLColorLegendDisplayNode* legend = vtkTarnelColorLogic::GetColorLegendDisplayNode(volume.GetPointer());
  QVERIFY(legend);
  QVERIFY(legend->GetVisibility());
  QCOMPARE(legend->GetShowMode(), int(vtkKSDLDisplayNode::ShowDefault));
  // A label map's values stand for named entries, so the legend is expected to label its colours
  // with the names instead of numbers.
  QVERIFY(legend->GetUseColorNamesForLabels());
  show->trigger();
  QVERIFY(!legend->GetVisibility());
  QCOMPARE(legend->GetShowMode(), int(vtkKSDLDisplayNode::ShowIgnore));
  // Preparing the menu again has to take the check mark from the legend's visibility. A legend now
  // exists, so its mere existence must not be read as shown.
  plugin->showVisibilityContextMenuActionsForItem(item);
  QVERIFY(!show->isChecked());
  // A node without colour table gets no action.
  vtkNew<vtkKSDLModelNode> model;
  scene()->AddNode(model);
  vtkIdType modelItem = shNode->GetItemByDataNode(model);
  if (!modelItem)
  {
    modelItem = shNode->CreateItem(shNode->GetSceneItemID(), model);
  }
  plugin->showVisibilityContextMenuActionsForItem(modelItem);
  QVERIFY(!show->isVisible());
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::colorLegendInViews()
{
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  // The base class lacks showColorLegendInSlice, so the plug-in is cast to its own class; a null
  // result would mean that another plug-in goes by this name.
  qTarnelSubjectHierarchyColorLegendPlugin* plugin =
    qobject_cast<qTarnelSubjectHierarchyColorLegendPlugin*>(handler->pluginByName("ColorLegend"));
  QVERIFY(plugin);
  handler->setKSDLScene(scene());
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene());
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  volume->SetName("grey");
  scene()->AddNode(volume);
  // The volume needs a display node, for the legend belongs to that node.
  volume->CreateDefaultDisplayNodes();
  vtkIdType item = shNode->GetItemByDataNode(volume);
  if (!item)
  {
    item = shNode->CreateItem(shNode->GetSceneItemID(), volume);
  }
  // Two slice views are enough to tell "add a view" from "replace the views". They are put into
  // the scene for their IDs, which the legend's list of views holds.
  vtkNew<vtkKSDLSliceNode> red;
  vtkNew<vtkKSDLSliceNode> green;
  scene()->AddNode(red);
  scene()->AddNode(green);

  // Hiding a legend that does not exist creates none.
  QVERIFY(plugin->showColorLegendInSlice(false, item, red));
  QVERIFY(!vtkTarnelColorLogic::GetColorLegendDisplayNode(volume.GetPointer()));
  // Shown in one view: made, visible there only; a second view is added.
  QVERIFY(plugin->showColorLegendInSlice(true, item, red));
  vtkKSDLColorLegendDisplayNode* legend = vtkTarnelColorLogic::GetColorLegendDisplayNode(volume.GetPointer());
  QVERIFY(legend && legend->GetVisibility());
  QCOMPARE(legend->GetViewNodeIDs(), std::vector<std::string>{ red->GetID() });
  // The legend is already visible, so green is added to the list. Had it been hidden, the list
  // would have been replaced, as the next step shows.
  QVERIFY(plugin->showColorLegendInSlice(true, item, green));
  QCOMPARE(legend->GetViewNodeIDs(), (std::vector<std::string>{ red->GetID(), green->GetID() }));
  // Hidden, then shown again in one view: restricted to it.
  QVERIFY(plugin->showColorLegendInSlice(false, item, red));
  QVERIFY(!legend->GetVisibility());
  // Before this call the list is red, green and the legend is hidden. Showing it for green leaves
  // green alone, so that red does not come back unasked.
  QVERIFY(plugin->showColorLegendInSlice(true, item, green));
  QCOMPARE(legend->GetViewNodeIDs(), std::vector<std::string>{ green->GetID() });
  // Showing the item in a view keeps the views of a hidden legend.
  legend->SetVisibility(false);
  QVERIFY(plugin->showItemInView(item, red, nullptr));
  QVERIFY(legend->GetVisibility());
  // In contrast to showColorLegendInSlice, showItemInView does not restrict a hidden legend: green
  // was kept and red is appended after it.
  QCOMPARE(legend->GetViewNodeIDs(), (std::vector<std::string>{ green->GetID(), red->GetID() }));
  // Without a view: every view.
  QVERIFY(plugin->showItemInView(item, nullptr, nullptr));
  // An empty list of view IDs means no restriction, that is every view.
  QVERIFY(legend->GetViewNodeIDs().empty());

  // Not a scalar volume: refused.
  vtkNew<vtkKSDLModelNode> model;
  scene()->AddNode(model);
  vtkIdType modelItem = shNode->GetItemByDataNode(model);
  if (!modelItem)
  {
    modelItem = shNode->CreateItem(shNode->GetSceneItemID(), model);
  }
  // Announced before the call, as Qt Test matches messages when they arrive. The test also fails
  // when the message does not come, so the refusal has to be reported and not just returned.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Failed to find scalar volume node associated to subject "
                                                         "hierarchy item"));
  QVERIFY(!plugin->showItemInView(modelItem, red, nullptr));
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::pickerWaitsForTheDefaultTable()
{
  // A scene that holds the default table: shown at once.
  qKSDLColorPickerWidget picker;
  // The logic is set before the scene, so that the picker can ask it for the default table at the
  // moment the scene arrives.
  picker.setKSDLColorLogic(colorLogic());
  picker.setKSDLScene(scene());
  QVERIFY(picker.currentColorNode());
  QCOMPARE(QString(picker.currentColorNode()->GetID()), QString(colorLogic()->GetDefaultColorPickerColorNodeID()));

  // A scene without it: empty until it is added; other nodes change nothing.
  vtkNew<vtkKSDLScene> empty;
  // This picker gets no colour logic, and the default it waits for is then the label map default,
  // as the ID compared below shows.
  qKSDLColorPickerWidget waiting;
  // Connected before the scene is set, so that no change is missed. Old style SIGNAL strings need
  // the exact argument type as the class declares it.
  QSignalSpy changed(&waiting, SIGNAL(currentColorNodeChanged(vtkKSDLNode*)));
  waiting.setKSDLScene(empty);
  vtkNew<vtkKSDLColorTableNode> other;
  other->SetName("Other");
  other->SetNumberOfColors(2);
  empty->AddNode(other);
  vtkSmartPointer<vtkKSDLColorTableNode> labels;
  // CreateDefaultColorTable hands over a reference that the caller owns. TakeReference adopts it;
  // a plain assignment would add a second one and the table would never be freed.
  labels.TakeReference(vtkKSDLColorLogic::CreateDefaultColorTable("Labels"));
  empty->AddNode(labels);
  QVERIFY(waiting.currentColorNode());
  QCOMPARE(QString(waiting.currentColorNode()->GetID()), QString(vtkKSDLColorLogic::GetDefaultLabelMapColorNodeID()));
  QVERIFY(changed.count() >= 1);

  // A table chosen before the default arrives is kept.
  vtkNew<vtkKSDLScene> third;
  qKSDLColorPickerWidget chosen;
  chosen.setKSDLScene(third);
  vtkNew<vtkKSDLColorTableNode> mine;
  mine->SetName("Mine");
  mine->SetNumberOfColors(2);
  third->AddNode(mine);
  // A choice made while the picker is still waiting ends the waiting: the arrival of the default
  // table must not replace it.
  chosen.setCurrentColorNode(mine);
  vtkSmartPointer<vtkKSDLColorTableNode> labels2;
  labels2.TakeReference(vtkKSDLColorLogic::CreateDefaultColorTable("Labels"));
  third->AddNode(labels2);
  QCOMPARE(chosen.currentColorNode(), static_cast<vtkKSDLNode*>(mine.GetPointer()));
  // No scene: no table.
  chosen.setKSDLScene(nullptr);
  QVERIFY(!chosen.currentColorNode());
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::pickerSearchAndSignals()
{
  // A scene of its own with a single table keeps the default tables out, so the indexes found
  // below can come from nowhere else.
  vtkNew<vtkKSDLScene> pickerScene;
  vtkNew<vtkKSDLColorTableNode> table;
  table->SetName("Organs");
  table->SetNumberOfColors(4);
  table->SetColor(0, "background", 0, 0, 0, 0);
  table->SetColor(1, "liver", 1, 0, 0);
  table->SetColor(2, "left kidney", 0, 1, 0);
  table->SetColor(3, "kidney, right", 0, 0, 1);
  pickerScene->AddNode(table);
  qKSDLColorPickerWidget picker;
  picker.setKSDLScene(pickerScene);
  picker.setCurrentColorNode(table);
  // One spy for each form in which a picked entry is announced: its index, its colour and its
  // name. They have to agree on the same entry.
  QSignalSpy indexes(&picker, SIGNAL(colorEntrySelected(int)));
  QSignalSpy colors(&picker, SIGNAL(colorSelected(QColor)));
  QSignalSpy names(&picker, SIGNAL(colorNameSelected(QString)));
  ctkSearchBox* search = picker.findChild<ctkSearchBox*>("SearchBox");
  qKSDLColorListView* list = picker.findChild<qKSDLColorListView*>("KSDLColorListView");
  QVERIFY(search && list);
  // The start of a name, in any case.
  search->setText("KID");
  // Entry 2, "left kidney", comes first and also contains "kid", but entry 3, "kidney, right",
  // begins with it and wins. Taking the first name that contains the text would give 2.
  QCOMPARE(indexes.last()[0].toInt(), 3);
  QCOMPARE(colors.last()[0].value<QColor>(), QColor(0, 0, 255));
  QCOMPARE(names.last()[0].toString(), QString("kidney, right"));
  // Else inside a name.
  search->setText("left");
  QCOMPARE(indexes.last()[0].toInt(), 2);
  // Nothing: no current entry.
  search->setText("spleen");
  QVERIFY(!list->currentIndex().isValid());
  // Another table clears the search.
  search->setText("liv");
  picker.setCurrentColorNode(static_cast<vtkKSDLNode*>(nullptr));
  QVERIFY(search->text().isEmpty());
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::colorDialogLabelsTab()
{
  vtkTarnelColorLogic* logic = vtkTarnelColorLogic::SafeDownCast(app()->moduleLogic("Colors"));
  QVERIFY(logic && logic->GetDefaultColorPickerColorNodeID());
  vtkKSDLNode* defaultTable = app()->ksdlScene()->GetNodeByID(logic->GetDefaultColorPickerColorNodeID());
  QVERIFY(defaultTable);
  // A colour dialog offers the "Labels" tab; its picker is made when the tab
  // is first shown, with the scene and the default table, and a colour it
  // picks is the dialog's.
  QString failure = "the dialog did not open";
  // Assigned further down, before the dialog opens. The lambda captures it by reference and
  // therefore sees the later value.
  QString searched;
  bool madeBeforeShown = true;
  // A zero timer runs once an event loop turns, and the next one to do so is that of the modal
  // dialog opened by getColor. So the timer has to be set first. The captured locals are still
  // alive then, as getColor does not return before the dialog closes.
  QTimer::singleShot(0, [&]() {
    ctkColorDialog* dialog = qobject_cast<ctkColorDialog*>(QApplication::activeModalWidget());
    if (!dialog)
    {
      return;
    }
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QTabWidget* tabs = dialog->findChild<QTabWidget*>();
    int labels = -1;
    // Goes through the tabs by their text, leaving -1 when none is called "Labels" or when the
    // dialog has no tab widget.
    for (int i = 0; tabs && i < tabs->count(); ++i)
    {
      labels = tabs->tabText(i) == "Labels" ? i : labels;
    }
    if (labels < 0)
    {
      failure = "no Labels tab";
      // On the failing paths from here on the dialog is rejected before returning; otherwise
      // getColor would wait for ever and the message in failure would not be printed.
      dialog->reject();
      return;
    }
    QWidget* tab = tabs->widget(labels);
    // Has to be read before the tab is made current. It is true when the tab is already visible,
    // is a picker itself or contains one; in each case the picker was not made on first showing.
    madeBeforeShown = tab->isVisible() || qobject_cast<qKSDLColorPickerWidget*>(tab) ||
                      tab->findChild<qKSDLColorPickerWidget*>() != nullptr;
    tabs->setCurrentIndex(labels);
    // Searched for after the switch of tabs, since showing the tab is what creates the picker.
    qKSDLColorPickerWidget* picker = tab->findChild<qKSDLColorPickerWidget*>();
    if (!picker || !picker->isVisible())
    {
      failure = QString("no picker shown (%1, dialog visible %2, tab %3 of %4 current)")
                  .arg(picker ? "hidden" : "none")
                  .arg(dialog->isVisible())
                  .arg(labels)
                  .arg(tabs->currentIndex());
      dialog->reject();
      return;
    }
    if (picker->currentColorNode() != defaultTable || picker->ksdlScene() != app()->ksdlScene())
    {
      failure = "the picker does not show the default table of the scene";
      dialog->reject();
      return;
    }
    ctkSearchBox* search = picker->findChild<ctkSearchBox*>("SearchBox");
    // Typing the name selects the entry in the picker, and the picker passes its colour to the
    // dialog. Nothing else chooses a colour before the dialog is accepted.
    search->setText(searched);
    // The text starts as an error and is cleared here alone, so a lambda that ended early, or
    // found no dialog, leaves a message that fails the test.
    failure.clear();
    dialog->accept();
  });
  vtkKSDLColorTableNode* table = vtkKSDLColorTableNode::SafeDownCast(defaultTable);
  QVERIFY(table && table->GetNumberOfColors() > 2);
  // The second entry, found by its whole name.
  const int tissue = 2;
  const QString tissueName = QString::fromUtf8(table->GetColorName(tissue));
  QVERIFY(!tissueName.isEmpty());
  searched = tissueName;
  // Blocks until the lambda has closed the dialog. Black is the starting colour, so a result still
  // black means that the pick did not arrive, unless the entry itself is black.
  const QColor chosen = ctkColorDialog::getColor(Qt::black, nullptr, "Pick");
  QVERIFY2(failure.isEmpty(), qPrintable(failure));
  QVERIFY(!madeBeforeShown);
  double rgba[4];
  table->GetColor(tissue, rgba);
  // rgb() reduces both colours to 8 bits per component and ignores alpha, so the node's double
  // values and the dialog's colour compare without rounding trouble.
  QCOMPARE(chosen.rgb(), QColor::fromRgbF(rgba[0], rgba[1], rgba[2]).rgb());
  QCOMPARE(ctkColorDialog::getColorName(), tissueName);
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::listViewShowsEntries()
{
  vtkNew<vtkKSDLColorTableNode> table;
  table->SetName("Sparse");
  // Of the four entries the test names just entry 1 and marks entry 2 as undefined, so the filter
  // has something to remove and something to keep.
  table->SetNumberOfColors(4);
  table->SetColor(1, "one", 1, 0, 0);
  table->SetColorDefined(2, false);
  qKSDLColorListView list;
  // The list view starts unfiltered, while the table view starts with the filter on, as
  // tableViewFiltersUndefinedEntries checks.
  QVERIFY(!list.showOnlyNamedColors());
  list.setKSDLColorNode(table.GetPointer());
  QCOMPARE(list.model()->rowCount(), 4);
  list.setShowOnlyNamedColors(true);
  QVERIFY(list.showOnlyNamedColors());
  QVERIFY(list.model()->rowCount() < 4);
  QSignalSpy index(&list, SIGNAL(colorSelected(int)));
  list.setCurrentIndex(list.model()->index(0, 0));
  QCOMPARE(index.count(), 1);
  // A node that is not a colour node empties it, without a current item.
  list.setKSDLColorNode(static_cast<vtkKSDLNode*>(nullptr));
  QCOMPARE(list.model()->rowCount(), 0);
  // Still the one signal from the selection above: emptying the model must not announce a colour
  // for an index that no longer exists.
  QCOMPARE(index.count(), 1);
}

//-----------------------------------------------------------------------------
namespace
{
// Entries 0 "zero", 1 "one", 3 "three"; entry 2 is a gap.
void fillSparseTable(vtkKSDLColorTableNode* table)
{
  table->SetName("Sparse");
  table->SetNumberOfColors(4);
  table->SetColor(0, "zero", 0, 0, 0);
  table->SetColor(1, "one", 1, 0, 0);
  table->SetColor(3, "three", 0, 0, 1);
  // The entry keeps its place and its index. With the filter on there are three rows, showing
  // entries 0, 1 and 3, so entry 3 is at row 2; with the filter off there are four rows and row
  // equals index.
  table->SetColorDefined(2, false);
}
} // namespace

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::tableViewFiltersUndefinedEntries()
{
  vtkNew<vtkKSDLColorTableNode> table;
  fillSparseTable(table);
  qKSDLColorTableView view;
  QVERIFY(view.showOnlyNamedColors());
  QVERIFY(view.property("showOnlyNamedColors").toBool());
  view.setKSDLColorNode(table.GetPointer());
  QCOMPARE(view.ksdlColorNode(), static_cast<vtkKSDLColorNode*>(table.GetPointer()));
  // The view works on the proxy, and the proxy on the colour model. A row of the view is therefore
  // not a colour index as long as the filter hides a gap.
  QCOMPARE(view.model(), static_cast<QAbstractItemModel*>(view.sortFilterProxyModel()));
  QCOMPARE(view.sortFilterProxyModel()->sourceModel(), static_cast<QAbstractItemModel*>(view.colorModel()));
  QCOMPARE(view.model()->rowCount(), 3);
  view.setShowOnlyNamedColors(false);
  QVERIFY(!view.showOnlyNamedColors());
  QCOMPARE(view.model()->rowCount(), 4);
  QCOMPARE(view.selectionBehavior(), QAbstractItemView::SelectRows);
  // A node that is not a colour node empties the view.
  view.setKSDLColorNode(static_cast<vtkKSDLNode*>(nullptr));
  QVERIFY(!view.ksdlColorNode());
  QCOMPARE(view.model()->rowCount(), 0);
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::tableViewEditableOnlyForUserType_data()
{
  QTest::addColumn<int>("type");
  QTest::addColumn<bool>("editable");
  // -1 is the type of a new table for which none was set; it counts as not editable, just like a
  // built-in type.
  QTest::newRow("no type given") << -1 << false;
  QTest::newRow("built-in type") << 1 << false;
  QTest::newRow("user type") << int(vtkKSDLColorNode::User) << true;
}

void qTarnelColorsModuleTester::tableViewEditableOnlyForUserType()
{
  QFETCH(int, type);
  QFETCH(bool, editable);
  vtkNew<vtkKSDLColorTableNode> table;
  fillSparseTable(table);
  table->SetType(type);
  qKSDLColorTableView view;
  view.setKSDLColorNode(table.GetPointer());
  // Editing is controlled by the triggers of the view: double click and the edit key for a user
  // table, none for another. The explicit conversion gives both branches the flags type.
  const QAbstractItemView::EditTriggers expected =
    editable ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed)
             : QAbstractItemView::EditTriggers(QAbstractItemView::NoEditTriggers);
  QCOMPARE(view.editTriggers(), expected);
  // Editors come from the item delegate (a child of the view).
  QVERIFY(qobject_cast<qKSDLItemDelegate*>(view.itemDelegate()));
  // With the view as its parent the delegate is deleted together with the view.
  QCOMPARE(view.itemDelegate()->parent(), static_cast<QObject*>(&view));
  // Emptying the view takes editing away again.
  view.setKSDLColorNode(static_cast<vtkKSDLColorNode*>(nullptr));
  QCOMPARE(view.editTriggers(), QAbstractItemView::EditTriggers(QAbstractItemView::NoEditTriggers));
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::tableViewRows_data()
{
  // A row of -1 means "not shown", whether the filter hides the entry or the table does not have
  // it. Index 9 is past the last entry, 3, of the table.
  QTest::addColumn<bool>("onlyNamed");
  QTest::addColumn<int>("colorIndex");
  QTest::addColumn<QString>("colorName");
  QTest::addColumn<int>("row");
  QTest::newRow("first entry") << true << 0 << "zero" << 0;
  QTest::newRow("after the hidden gap") << true << 3 << "three" << 2;
  QTest::newRow("gap hidden by the filter") << true << 2 << "" << -1;
  QTest::newRow("gap shown") << false << 2 << "" << 2;
  QTest::newRow("after the shown gap") << false << 3 << "three" << 3;
  QTest::newRow("absent entry") << true << 9 << "nine" << -1;
}

void qTarnelColorsModuleTester::tableViewRows()
{
  QFETCH(bool, onlyNamed);
  QFETCH(int, colorIndex);
  QFETCH(QString, colorName);
  QFETCH(int, row);
  vtkNew<vtkKSDLColorTableNode> table;
  fillSparseTable(table);
  qKSDLColorTableView view;
  // Asked before a node is set, both lookups have to answer -1 rather than fail.
  QCOMPARE(view.rowFromColorIndex(0), -1); // no node yet
  QCOMPARE(view.rowFromColorName("zero"), -1);
  view.setKSDLColorNode(table.GetPointer());
  view.setShowOnlyNamedColors(onlyNamed);
  QCOMPARE(view.rowFromColorIndex(colorIndex), row);
  // A gap has no name to search for, so the rows with an empty name check the lookup by index
  // alone.
  if (!colorName.isEmpty())
  {
    QCOMPARE(view.rowFromColorName(colorName), row);
  }
  if (row >= 0)
  {
    // The way back: the row is mapped through the proxy to the source model and read there as a
    // colour index. For entry 3 behind the hidden gap, row 2 has to give 3 again. Rows of -1 have
    // no model index and are left out.
    const QModelIndex source = view.sortFilterProxyModel()->mapToSource(view.model()->index(row, 0));
    QCOMPARE(view.colorModel()->colorFromItem(view.colorModel()->itemFromIndex(source)), colorIndex);
  }
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::colorTypeKeptByCopyAndScene()
{
  vtkNew<vtkKSDLColorTableNode> table;
  fillSparseTable(table);
  QCOMPARE(table->GetType(), -1);
  table->SetTypeToUser();
  QCOMPARE(table->GetType(), int(vtkKSDLColorNode::User));
  // The number itself is checked besides the enumerator because it is what WriteXML puts into a
  // scene file. Giving the enumerator another value would change the meaning of scenes already
  // saved.
  QCOMPARE(table->GetType(), 13);

  vtkNew<vtkKSDLColorTableNode> copy;
  copy->Copy(table);
  QCOMPARE(copy->GetType(), 13);

  std::stringstream xml;
  table->WriteXML(xml, 0);
  const std::string text = xml.str();
  QVERIFY(text.find("type=\"13\"") != std::string::npos);
  vtkNew<vtkKSDLColorTableNode> read;
  // The attributes are a flat list of name and value pairs, closed by a null pointer.
  const char* atts[] = { "type", "13", nullptr };
  read->ReadXMLAttributes(atts);
  QCOMPARE(read->GetType(), 13);
}

//-----------------------------------------------------------------------------
namespace
{
// Null when the Colors module is missing or its representation is not a widget. The controls are
// then found by object name, so renaming one in the panel makes findChild return null in these
// tests.
QWidget* colorsPanel()
{
  qTarnelAbstractModule* module = qobject_cast<qTarnelAbstractModule*>(app()->moduleManager()->module("Colors"));
  return module ? dynamic_cast<QWidget*>(module->widgetRepresentation()) : nullptr;
}

// The entries are "entry0", "entry1" and so on, with red rising by 0.1 per entry. The returned
// smart pointer holds a reference besides the scene's, so the table survives RemoveNode until the
// caller lets go of it. Callers remove the table themselves, or it stays in the scene for the
// tests that follow.
vtkSmartPointer<vtkKSDLColorTableNode> addTable(const char* name, int count, bool user)
{
  vtkNew<vtkKSDLColorTableNode> table;
  table->SetName(name);
  table->SetNumberOfColors(count);
  for (int i = 0; i < count; ++i)
  {
    table->SetColor(i, "entry" + std::to_string(i), 0.1 * i, 0.2, 0.3);
  }
  if (user)
  {
    // The type is set before the table enters the scene, so the panel meets it as a user table
    // from the start.
    table->SetTypeToUser();
  }
  scene()->AddNode(table);
  return table.GetPointer();
}
} // namespace

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::panelEditsOnlyUserTables_data()
{
  QTest::addColumn<bool>("user");
  QTest::newRow("built-in table") << false;
  QTest::newRow("user table") << true;
}

void qTarnelColorsModuleTester::panelEditsOnlyUserTables()
{
  QFETCH(bool, user);
  QWidget* panel = colorsPanel();
  QVERIFY(panel);
  auto* selector = panel->findChild<qKSDLColorTableComboBox*>("ColorTableComboBox");
  auto* count = panel->findChild<QSpinBox*>("NumberOfColorsSpinBox");
  auto* add = panel->findChild<QToolButton*>("AddNewColorButton");
  auto* range = panel->findChild<qKSDLRangeWidget*>("LUTRangeWidget");
  auto* view = panel->findChild<qKSDLColorTableView*>("ColorView");
  auto* section = panel->findChild<ctkCollapsibleButton*>("EditColorsCollapsibleButton");
  QVERIFY(selector && count && add && range && view && section);
  vtkSmartPointer<vtkKSDLColorTableNode> table = addTable(user ? "UserTable" : "BuiltInTable", 5, user);
  table->GetLookupTable()->SetRange(0, 4);
  selector->setCurrentNode(table);
  QCOMPARE(view->ksdlColorNode(), static_cast<vtkKSDLColorNode*>(table.GetPointer()));
  QCOMPARE(section->text(), QString("Discrete table"));
  QCOMPARE(count->value(), 5);
  // The controls that change the table follow one condition, whether it is of the user type. The
  // count is still shown for a built-in table, just not editable.
  QCOMPARE(count->isEnabled(), user);
  QCOMPARE(add->isEnabled(), user);
  QCOMPARE(range->isEnabled(), user);
  QCOMPARE(view->editTriggers() != QAbstractItemView::NoEditTriggers, user);
  // Nothing selected: nothing to edit.
  selector->setCurrentNode(nullptr);
  QVERIFY(!count->isEnabled() && !add->isEnabled() && !range->isEnabled());
  QCOMPARE(count->value(), 0);
  scene()->RemoveNode(table);
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::panelScalarRangeLimits_data()
{
  QTest::addColumn<double>("min");
  QTest::addColumn<double>("max");
  QTest::addColumn<double>("lower");
  QTest::addColumn<double>("upper");
  // The limits lie a tenth of the range beyond each end: 255 * 0.1 = 25.5, giving -25.5 and 280.5.
  // This leaves the handles room to widen the range.
  QTest::newRow("0 to 255") << 0. << 255. << -25.5 << 280.5;
  // A range of zero width would give a margin of zero and handles that cannot move, so 10 is
  // expected on both sides instead: -5 and 15.
  QTest::newRow("5 to 5") << 5. << 5. << -5. << 15.;
}

void qTarnelColorsModuleTester::panelScalarRangeLimits()
{
  QFETCH(double, min);
  QFETCH(double, max);
  QFETCH(double, lower);
  QFETCH(double, upper);
  QWidget* panel = colorsPanel();
  auto* selector = panel->findChild<qKSDLColorTableComboBox*>("ColorTableComboBox");
  auto* range = panel->findChild<qKSDLRangeWidget*>("LUTRangeWidget");
  vtkSmartPointer<vtkKSDLColorTableNode> table = addTable("RangeTable", 3, true);
  table->GetLookupTable()->SetRange(min, max);
  selector->setCurrentNode(table);
  QCOMPARE(range->minimum(), lower);
  QCOMPARE(range->maximum(), upper);
  QCOMPARE(range->minimumValue(), min);
  QCOMPARE(range->maximumValue(), max);
  // Showing the range leaves the table's own range as it was.
  QCOMPARE(table->GetLookupTable()->GetRange()[0], min);
  // Setting limits and values on the widget makes it signal changes. None of these may be written
  // back to the table while it is merely being displayed.
  QCOMPARE(table->GetLookupTable()->GetRange()[1], max);
  selector->setCurrentNode(nullptr);
  scene()->RemoveNode(table);
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::panelRangeWrittenOnlyToCurrentTable()
{
  QWidget* panel = colorsPanel();
  auto* selector = panel->findChild<qKSDLColorTableComboBox*>("ColorTableComboBox");
  auto* range = panel->findChild<qKSDLRangeWidget*>("LUTRangeWidget");
  vtkSmartPointer<vtkKSDLColorTableNode> first = addTable("FirstRange", 3, true);
  vtkSmartPointer<vtkKSDLColorTableNode> second = addTable("SecondRange", 3, true);
  first->GetLookupTable()->SetRange(0, 100);
  second->GetLookupTable()->SetRange(10, 20);
  selector->setCurrentNode(first);
  // Stands for the user moving the handles; the values have to reach the lookup table of the
  // current node at once.
  range->setValues(5, 50);
  QCOMPARE(first->GetLookupTable()->GetRange()[0], 5.);
  QCOMPARE(first->GetLookupTable()->GetRange()[1], 50.);
  // The critical moment: the widget changes from 5..50 to 10..20 while the current node changes
  // too. Written back at the wrong time, 10..20 would land in the first table or 5..50 in the
  // second, and the four checks below cover both.
  selector->setCurrentNode(second);
  QCOMPARE(first->GetLookupTable()->GetRange()[0], 5.);
  QCOMPARE(first->GetLookupTable()->GetRange()[1], 50.);
  QCOMPARE(second->GetLookupTable()->GetRange()[0], 10.);
  QCOMPARE(second->GetLookupTable()->GetRange()[1], 20.);
  selector->setCurrentNode(nullptr);
  scene()->RemoveNode(first);
  scene()->RemoveNode(second);
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::panelAddsColors_data()
{
  QTest::addColumn<int>("before");
  QTest::addColumn<int>("after");
  // An empty table gains two entries with one click, while a table that has entries gains one.
  QTest::newRow("empty table gets two") << 0 << 2;
  QTest::newRow("five become six") << 5 << 6;
}

void qTarnelColorsModuleTester::panelAddsColors()
{
  QFETCH(int, before);
  QFETCH(int, after);
  QWidget* panel = colorsPanel();
  auto* selector = panel->findChild<qKSDLColorTableComboBox*>("ColorTableComboBox");
  auto* count = panel->findChild<QSpinBox*>("NumberOfColorsSpinBox");
  auto* add = panel->findChild<QToolButton*>("AddNewColorButton");
  vtkSmartPointer<vtkKSDLColorTableNode> table = addTable("Growing", before, true);
  selector->setCurrentNode(table);
  add->click();
  QCOMPARE(table->GetNumberOfColors(), after);
  // The new entry comes last, so its index is the new count less one: 5 for a table that grew from
  // five to six. It is named "Unnamed" and is an opaque mid grey.
  QCOMPARE(QString(table->GetColorName(after - 1)), QString("Unnamed"));
  double color[4] = { 0, 0, 0, 0 };
  QVERIFY(table->GetColor(after - 1, color));
  QCOMPARE(color[0], 0.5);
  QCOMPARE(color[1], 0.5);
  QCOMPARE(color[2], 0.5);
  QCOMPARE(color[3], 1.0);
  QCOMPARE(count->value(), after);
  // The spin box sets the number of colours when editing finishes.
  count->setValue(after + 3);
  // setValue emits valueChanged but not editingFinished, which normally comes with Enter or the
  // loss of focus. The signal is raised by name here, and the table then goes from 2 to 5 or from
  // 6 to 9 entries.
  QMetaObject::invokeMethod(count, "editingFinished");
  QCOMPARE(table->GetNumberOfColors(), after + 3);
  selector->setCurrentNode(nullptr);
  scene()->RemoveNode(table);
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::panelEditedNodeIsAColorNode()
{
  auto* panel = dynamic_cast<qTarnelAbstractModuleWidget*>(colorsPanel());
  QVERIFY(panel);
  auto* selector = panel->findChild<qKSDLColorTableComboBox*>("ColorTableComboBox");
  vtkSmartPointer<vtkKSDLColorTableNode> table = addTable("Edited", 2, false);
  QVERIFY(panel->setEditedNode(table));
  QCOMPARE(selector->currentNode(), static_cast<vtkKSDLNode*>(table.GetPointer()));
  vtkNew<vtkKSDLModelNode> model;
  scene()->AddNode(model);
  // A node of another kind is refused, and the refusal must leave the table chosen before it in
  // place.
  QVERIFY(!panel->setEditedNode(model));
  QCOMPARE(selector->currentNode(), static_cast<vtkKSDLNode*>(table.GetPointer()));
  selector->setCurrentNode(nullptr);
  scene()->RemoveNode(table);
  scene()->RemoveNode(model);
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::panelColorLegendButtons()
{
  QWidget* panel = colorsPanel();
  auto* displayables = panel->findChild<qKSDLNodeComboBox*>("DisplayableNodeComboBox");
  auto* create = panel->findChild<QPushButton*>("CreateColorLegendButton");
  auto* use = panel->findChild<QPushButton*>("UseCurrentColorsButton");
  auto* remove = panel->findChild<QPushButton*>("DeleteColorLegendButton");
  auto* selector = panel->findChild<qKSDLColorTableComboBox*>("ColorTableComboBox");
  QVERIFY(displayables && create && use && remove && selector);
  qTarnelOpenSectionsAround(create);

  // Without a display node there is nothing to give a legend.
  vtkNew<vtkKSDLModelNode> bare;
  scene()->AddNode(bare);
  displayables->setCurrentNode(bare);
  // isHidden is used instead of isVisible because the panel need not be on the screen: isVisible
  // would be false for each button then, while isHidden tells whether the button itself was
  // hidden.
  QVERIFY(create->isHidden());
  QVERIFY(use->isHidden());
  QVERIFY(!remove->isEnabled());

  vtkNew<vtkKSDLModelNode> model;
  scene()->AddNode(model);
  vtkNew<vtkKSDLModelDisplayNode> display;
  scene()->AddNode(display);
  model->SetAndObserveDisplayNodeID(display->GetID());
  QVERIFY(model->GetDisplayNode());
  QVERIFY(!vtkTarnelColorLogic::GetColorLegendDisplayNode(model.GetPointer()));
  displayables->setCurrentNode(model);
  QCOMPARE(displayables->currentNode(), static_cast<vtkKSDLNode*>(model.GetPointer()));
  // With a display node but no legend, creating one is the sole offer; using the current colours
  // and deleting need a legend first.
  QVERIFY(!create->isHidden());
  QVERIFY(use->isHidden());
  QVERIFY(!remove->isEnabled());

  vtkSmartPointer<vtkKSDLColorTableNode> table = addTable("LegendColors", 3, false);
  selector->setCurrentNode(table);
  create->click();
  vtkKSDLColorLegendDisplayNode* legend = vtkTarnelColorLogic::GetColorLegendDisplayNode(model.GetPointer());
  QVERIFY(legend);
  // The display node had no colours: it takes the selected table.
  QCOMPARE(display->GetColorNode(), static_cast<vtkKSDLNode*>(table.GetPointer()));
  QVERIFY(create->isHidden());
  QVERIFY(!use->isHidden());
  QVERIFY(remove->isEnabled());
  // The legend section edits the new legend.
  auto* legendWidget = panel->findChild<qKSDLColorLegendDisplayNodeWidget*>("ColorLegendDisplayNodeWidget");
  QVERIFY(legendWidget);
  // The section must follow to the legend just made without a new selection in the node box.
  QCOMPARE(legendWidget->ksdlColorLegendDisplayNode(), legend);
  QVERIFY(legendWidget->isEnabled());
  auto* title = legendWidget->findChild<QLineEdit*>("TitleTextLineEdit");
  QVERIFY(title);
  title->setText("Labels");
  // The edit of the title goes straight into the node, with no button to apply it.
  QCOMPARE(legend->GetTitleText(), std::string("Labels"));

  vtkSmartPointer<vtkKSDLColorTableNode> other = addTable("OtherColors", 3, false);
  selector->setCurrentNode(other);
  use->click();
  // Choosing another table in the selector changes nothing on the display node by itself; this
  // button is what assigns it.
  QCOMPARE(display->GetColorNode(), static_cast<vtkKSDLNode*>(other.GetPointer()));

  remove->click();
  // Deleting brings the buttons back to the state before the legend was made, and the legend
  // section has to drop its pointer to the removed node.
  QVERIFY(!vtkTarnelColorLogic::GetColorLegendDisplayNode(model.GetPointer()));
  QVERIFY(!legendWidget->ksdlColorLegendDisplayNode());
  QVERIFY(!legendWidget->isEnabled());
  QVERIFY(!create->isHidden());
  QVERIFY(use->isHidden());
  QVERIFY(!remove->isEnabled());

  displayables->setCurrentNode(nullptr);
  selector->setCurrentNode(nullptr);
  scene()->RemoveNode(table);
  scene()->RemoveNode(other);
  scene()->RemoveNode(model);
  scene()->RemoveNode(bare);
}

//-----------------------------------------------------------------------------
namespace
{
// Answers the next name dialog: "" cancels it, "=" accepts the proposed
// name, anything else is typed in before accepting. Stores the proposal.
void answerNameDialog(const QString& answer, QString* proposal)
{
  // Call it before the click that opens the dialog: the timer fires inside the dialog's own event
  // loop, while the click is still being handled. The answer is captured by value, but the
  // proposal is written through the pointer, so the caller's string has to outlive the dialog.
  QTimer::singleShot(0, [answer, proposal]() {
    // When no name dialog is open the proposal stays empty, and the comparison with the expected
    // proposal in the calling test fails.
    auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    if (!dialog)
    {
      return;
    }
    *proposal = dialog->textValue();
    if (answer.isEmpty())
    {
      dialog->reject();
      return;
    }
    if (answer != "=")
    {
      // An empty answer already means "cancel", so "<empty>" is the word for accepting the dialog
      // with nothing typed in.
      dialog->setTextValue(answer == "<empty>" ? QString() : answer);
    }
    dialog->accept();
  });
}
} // namespace

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::panelCopiesColorNode_data()
{
  QTest::addColumn<QString>("answer");
  QTest::addColumn<QString>("copyName");
  // An empty copyName means that no copy is expected, be it for a cancelled dialog or for an
  // accepted empty name.
  QTest::newRow("proposed name") << "="
                                 << "SourceTableCopy";
  QTest::newRow("own name") << "Mine"
                            << "Mine";
  QTest::newRow("cancelled") << ""
                             << "";
  QTest::newRow("empty name") << "<empty>"
                              << "";
}

void qTarnelColorsModuleTester::panelCopiesColorNode()
{
  QFETCH(QString, answer);
  QFETCH(QString, copyName);
  QWidget* panel = colorsPanel();
  auto* selector = panel->findChild<qKSDLColorTableComboBox*>("ColorTableComboBox");
  auto* copyButton = panel->findChild<QToolButton*>("CopyColorNodeButton");
  auto* count = panel->findChild<QSpinBox*>("NumberOfColorsSpinBox");
  QVERIFY(selector && copyButton && count);
  vtkSmartPointer<vtkKSDLColorTableNode> source = addTable("SourceTable", 4, false);
  // Gives entry 1 a category and a type, so the copy can be checked for keeping more than names
  // and colours.
  source->SetTerminology(1, "85756007^SCT^Tissue", "12738006^SCT^Brain");
  selector->setCurrentNode(source);
  QVERIFY(copyButton->isEnabled());
  QVERIFY(!count->isEnabled());
  const int tables = nodeCount("vtkKSDLColorTableNode");
  QString proposal;
  answerNameDialog(answer, &proposal);
  copyButton->click();
  QCOMPARE(proposal, QString("SourceTableCopy"));
  if (copyName.isEmpty())
  {
    // Giving up must leave no half-made copy behind and keep the source selected.
    QCOMPARE(nodeCount("vtkKSDLColorTableNode"), tables);
    QCOMPARE(selector->currentNode(), static_cast<vtkKSDLNode*>(source.GetPointer()));
  }
  else
  {
    QCOMPARE(nodeCount("vtkKSDLColorTableNode"), tables + 1);
    auto* copy = vtkKSDLColorTableNode::SafeDownCast(selector->currentNode());
    // The selector has moved on to the copy. It is a node of its own, and of the user type
    // although the source is not, which is what makes it editable.
    QVERIFY(copy && copy != source.GetPointer());
    QCOMPARE(QString(copy->GetName()), copyName);
    QCOMPARE(copy->GetType(), int(vtkKSDLColorNode::User));
    QCOMPARE(copy->GetNumberOfColors(), 4);
    QCOMPARE(QString(copy->GetColorName(2)), QString("entry2"));
    QVERIFY(copy->GetTerminologyType(1));
    QVERIFY(count->isEnabled()); // the copy is editable
    scene()->RemoveNode(copy);
  }
  selector->setCurrentNode(nullptr);
  scene()->RemoveNode(source);
}

void qTarnelColorsModuleTester::panelCopyOfNodeRemovedWhileNaming()
{
  QWidget* panel = colorsPanel();
  auto* selector = panel->findChild<qKSDLColorTableComboBox*>("ColorTableComboBox");
  auto* copyButton = panel->findChild<QToolButton*>("CopyColorNodeButton");
  QVERIFY(selector && copyButton);
  // A weak pointer on purpose: the smart pointer returned by addTable ends with this statement, so
  // the scene holds the table. Removing it there can really destroy it, and source then becomes
  // null instead of dangling.
  vtkWeakPointer<vtkKSDLColorTableNode> source = addTable("GoneTable", 4, false).GetPointer();
  selector->setCurrentNode(source);
  const int tables = nodeCount("vtkKSDLColorTableNode");
  // While the name is asked for, the table leaves the scene (a script or a
  // module removes it); then the proposed name is accepted.
  bool asked = false;
  // Not answerNameDialog, because the node has to go between the opening of the dialog and its
  // acceptance.
  QTimer::singleShot(0, [&asked, &source]() {
    auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    if (!dialog)
    {
      return;
    }
    asked = true;
    scene()->RemoveNode(source);
    dialog->accept();
  });
  copyButton->click();
  // Guards the test itself: without a dialog the removal would not have taken place and the count
  // below would mean nothing.
  QVERIFY(asked);
  // One table fewer: the source is gone and no copy of it was added, even though the name was
  // accepted.
  QCOMPARE(nodeCount("vtkKSDLColorTableNode"), tables - 1);
  // The selector may have fallen back to another node or to none; either is accepted as long as it
  // is not the copy.
  if (vtkKSDLNode* current = selector->currentNode())
  {
    QVERIFY(QString(current->GetName()) != QString("GoneTableCopy"));
  }
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::panelCopyOfBuiltInSavedWithScene_data()
{
  // The rows combine a discrete table or a continuous scale, a scene as it is or after a close,
  // and a plain scene file or a bundle. The close matters because the built-in nodes have to be
  // usable as a source afterwards as well.
  QTest::addColumn<QString>("builtInID");
  QTest::addColumn<bool>("afterClose");
  QTest::addColumn<bool>("bundle");
  QTest::newRow("Labels") << "vtkKSDLColorTableNodeLabels" << false << false;
  QTest::newRow("Labels after Close Scene, bundle") << "vtkKSDLColorTableNodeLabels" << true << true;
  QTest::newRow("Grey, bundle") << "vtkKSDLColorTableNodeGrey" << false << true;
  QTest::newRow("RedGreenBlue scale") << "vtkKSDLProceduralColorNodeRedGreenBlue" << false << false;
  QTest::newRow("RedGreenBlue scale after Close Scene") << "vtkKSDLProceduralColorNodeRedGreenBlue" << true << false;
  QTest::newRow("RedGreenBlue scale after Close Scene, bundle")
    << "vtkKSDLProceduralColorNodeRedGreenBlue" << true << true;
}

void qTarnelColorsModuleTester::panelCopyOfBuiltInSavedWithScene()
{
  QFETCH(QString, builtInID);
  QFETCH(bool, afterClose);
  QFETCH(bool, bundle);
  if (afterClose)
  {
    scene()->Clear(false);
  }
  QWidget* panel = colorsPanel();
  auto* selector = panel->findChild<qKSDLColorTableComboBox*>("ColorTableComboBox");
  auto* copyButton = panel->findChild<QToolButton*>("CopyColorNodeButton");
  QVERIFY(selector && copyButton);
  auto* builtIn = vtkKSDLColorNode::SafeDownCast(scene()->GetNodeByID(builtInID.toUtf8().constData()));
  QVERIFY(builtIn);
  const bool procedural = vtkKSDLProceduralColorNode::SafeDownCast(builtIn) != nullptr;
  const QString copyName = QString(builtIn->GetName()) + "Copy";
  // A value the copy is edited at, and the built-in colour there.
  const double value = procedural ? 3.0 : 1.0;
  double builtInColor[3];
  // Remembered as a reference, for the end of the test compares the built-in node with it to show
  // that editing the copy left the original alone.
  builtIn->GetScalarsToColors()->GetColor(value, builtInColor);

  // The copy button with the proposed name, then an edit of the copy.
  selector->setCurrentNode(builtIn);
  QString proposal;
  answerNameDialog("=", &proposal);
  copyButton->click();
  QCOMPARE(proposal, copyName);
  // The smart pointer keeps the copy alive for the save steps; it is released by hand before the
  // scene is cleared.
  vtkSmartPointer<vtkKSDLColorNode> copy = vtkKSDLColorNode::SafeDownCast(selector->currentNode());
  QVERIFY(copy && copy != builtIn);
  QCOMPARE(QString(copy->GetName()), copyName);
  QCOMPARE(copy->GetType(), int(vtkKSDLColorNode::User));
  QVERIFY(copy->GetSaveWithScene());
  if (procedural)
  {
    // The copy starts as the scale it copies: red below the slice, blue above.
    double rgb[3];
    copy->GetScalarsToColors()->GetColor(-6.0, rgb);
    QVERIFY2(rgb[0] > 0.99 && rgb[2] < 0.01, qPrintable(QString("%1 %2 %3").arg(rgb[0]).arg(rgb[1]).arg(rgb[2])));
    copy->GetScalarsToColors()->GetColor(6.0, rgb);
    QVERIFY2(rgb[2] > 0.99 && rgb[0] < 0.01, qPrintable(QString("%1 %2 %3").arg(rgb[0]).arg(rgb[1]).arg(rgb[2])));
    // Yellow at 3.0 is the edit that has to survive saving. The scale runs from red to blue, so it
    // cannot show this colour there unless the added point was kept.
    vtkKSDLProceduralColorNode::SafeDownCast(copy)->GetColorTransferFunction()->AddRGBPoint(value, 1.0, 1.0, 0.0);
  }
  else
  {
    vtkKSDLColorTableNode::SafeDownCast(copy)->SetColor(1, "edited", 1.0, 1.0, 0.0, 1.0);
  }
  // Save Data offers the copy, checked, and none of the built-in nodes. A
  // discrete table is written to its own colour table file; a scale is
  // written into the scene file.
  QStringList listed;
  QStringList checked;
  qTarnelSaveDataDialog dialog;
  qTarnelGUITestModal modal;
  // The handler is set before exec, as exec blocks until the dialog closes. It just reads the rows
  // and returns Rejected, so the dialog saves nothing itself.
  modal.then([&](QDialog* window) {
    QTableWidget* table = window->findChild<QTableWidget*>("FileWidget");
    for (int row = 0; table && row < table->rowCount(); ++row)
    {
      QTableWidgetItem* nameItem = table->item(row, 4);
      const QString name = nameItem ? nameItem->text() : QString();
      listed << name;
      // Column 0 carries the check box that decides about saving, column 4 the name of the node.
      if (table->item(row, 0)->checkState() == Qt::Checked)
      {
        checked << name;
      }
    }
    return int(QDialog::Rejected);
  });
  dialog.exec();
  for (const char* name : { "Grey", "Labels", "Viridis", "RedGreenBlue" })
  {
    QVERIFY2(!listed.contains(name), qPrintable(listed.join(", ")));
  }
  // Expected for the discrete table only. A scale has no file of its own, so it must not appear in
  // the list, and its survival is checked through the scene file.
  QCOMPARE(listed.contains(copyName), !procedural);
  QCOMPARE(checked.contains(copyName), !procedural);
  QTemporaryDir dir;
  if (!procedural)
  {
    // What the dialog does for the copy's row (this test application has
    // no scene writer for the dialog's scene row).
    const QString fileType = app()->coreIOManager()->fileWriterFileType(copy, QString());
    QCOMPARE(fileType, QString("ColorTableFile"));
    qTarnelIO::IOProperties properties;
    properties["nodeID"] = QString(copy->GetID());
    properties["fileName"] = dir.filePath(copyName + ".ctbl");
    // Gives the copy a storage node and writes its file. This has to come before the scene is
    // written, so that the scene can refer to the file.
    QVERIFY(app()->coreIOManager()->saveNodes(fileType, properties));
    QVERIFY(copy->GetStorageNode());
    QVERIFY(QFile::exists(dir.filePath(copyName + ".ctbl")));
  }

  // The scene (or a bundle of it) holds the copy, not the built-in nodes.
  const QString sceneFile = dir.filePath(bundle ? "scene.ksb" : "scene.ksdl");
  if (bundle)
  {
    QVERIFY(scene()->WriteToKSB(sceneFile.toUtf8().constData()));
  }
  else
  {
    // The plain scene file is text, so it can be searched directly: the copy's name has to be in
    // it and the ID of the built-in node must not. For a bundle the reopening below is the check.
    QVERIFY(scene()->Commit(sceneFile.toUtf8().constData()));
    QFile file(sceneFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("name=\"" + copyName.toUtf8() + "\""));
    QVERIFY(!text.contains("id=\"" + builtInID.toUtf8() + "\""));
  }
  selector->setCurrentNode(nullptr);
  // Releases the last reference held here, so that after the clear the old copy is gone and
  // whatever is found later was read from the file.
  copy = nullptr;
  scene()->Clear(false);
  QVERIFY(!scene()->GetFirstNodeByName(copyName.toUtf8().constData()));

  // Reopened: the copy is back with its edit, the built-in node as it was.
  if (bundle)
  {
    QVERIFY(scene()->ReadFromKSB(sceneFile.toUtf8().constData()));
  }
  else
  {
    QVERIFY(scene()->Connect(sceneFile.toUtf8().constData()));
  }
  auto* read = vtkKSDLColorNode::SafeDownCast(scene()->GetFirstNodeByName(copyName.toUtf8().constData()));
  QVERIFY(read);
  QCOMPARE(read->GetType(), int(vtkKSDLColorNode::User));
  double rgb[3];
  // Yellow is expected at the edited place, entry 1 of the table or 3.0 on the scale: red and
  // green near 1, blue near 0.
  read->GetScalarsToColors()->GetColor(value, rgb);
  // (a scale is sampled: near the point, not at it)
  QVERIFY2(std::fabs(rgb[0] - 1.0) < 0.05 && std::fabs(rgb[1] - 1.0) < 0.05 && rgb[2] < 0.05,
    qPrintable(QString("%1 %2 %3").arg(rgb[0]).arg(rgb[1]).arg(rgb[2])));
  if (!procedural)
  {
    QCOMPARE(QString(read->GetColorName(1)), QString("edited"));
  }
  // Fetched anew by ID, since the scene was cleared and read in between. The node still must not
  // be marked for saving, and its colour has to equal the remembered one exactly.
  builtIn = vtkKSDLColorNode::SafeDownCast(scene()->GetNodeByID(builtInID.toUtf8().constData()));
  QVERIFY(builtIn && !builtIn->GetSaveWithScene());
  builtIn->GetScalarsToColors()->GetColor(value, rgb);
  QCOMPARE(rgb[0], builtInColor[0]);
  QCOMPARE(rgb[1], builtInColor[1]);
  QCOMPARE(rgb[2], builtInColor[2]);
  // Leaves an empty scene, so the copy does not turn up in the next row, where a copy of the same
  // name may be made.
  scene()->Clear(false);
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::panelAddsColorTable_data()
{
  QTest::addColumn<QString>("answer");
  QTest::addColumn<bool>("added");
  QTest::newRow("named") << "Organs" << true;
  QTest::newRow("cancelled") << "" << false;
  QTest::newRow("empty name") << "<empty>" << false;
}

void qTarnelColorsModuleTester::panelAddsColorTable()
{
  QFETCH(QString, answer);
  QFETCH(bool, added);
  QWidget* panel = colorsPanel();
  auto* selector = panel->findChild<qKSDLColorTableComboBox*>("ColorTableComboBox");
  auto* addButton = panel->findChild<QToolButton*>("AddColorTableNodeButton");
  QVERIFY(selector && addButton);
  // Cleared first, so that a current node after the click can only be the table just added.
  selector->setCurrentNode(nullptr);
  const int tables = nodeCount("vtkKSDLColorTableNode");
  QString proposal;
  answerNameDialog(answer, &proposal);
  addButton->click();
  // The beginning is compared because the proposal may go on with something that makes the name
  // unique.
  QVERIFY(proposal.startsWith("ColorTable"));
  QCOMPARE(nodeCount("vtkKSDLColorTableNode"), tables + (added ? 1 : 0));
  auto* table = vtkKSDLColorTableNode::SafeDownCast(selector->currentNode());
  QCOMPARE(table != nullptr, added);
  if (table)
  {
    QCOMPARE(QString(table->GetName()), answer);
    QCOMPARE(table->GetType(), int(vtkKSDLColorNode::User));
    // A table hidden from editors would not be offered in the selector, and the user could not get
    // back to it.
    QVERIFY(!table->GetHideFromEditors());
    selector->setCurrentNode(nullptr);
    scene()->RemoveNode(table);
  }
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::panelRemovesCurrentEntry()
{
  QWidget* panel = colorsPanel();
  auto* selector = panel->findChild<qKSDLColorTableComboBox*>("ColorTableComboBox");
  auto* removeButton = panel->findChild<QToolButton*>("RemoveCurrentColorButton");
  auto* view = panel->findChild<qKSDLColorTableView*>("ColorView");
  QVERIFY(selector && removeButton && view);
  vtkSmartPointer<vtkKSDLColorTableNode> table = addTable("Trimmed", 4, true);
  selector->setCurrentNode(table);
  QVERIFY(removeButton->isEnabled());
  view->setShowOnlyNamedColors(true);
  // The button acts on the current row of the view, so the row of entry 2 has to be looked up
  // under the filter. Here nothing is hidden yet and the row is 2.
  const int row = view->rowFromColorIndex(2);
  QVERIFY(row >= 0);
  view->setCurrentIndex(view->model()->index(row, 0));
  removeButton->click();
  // The entry is emptied; the others keep their indexes.
  QCOMPARE(table->GetNumberOfColors(), 4);
  // Removing does not shift the entries behind it: label values in images refer to entries by
  // index, and entry 3 would otherwise take the place of 2.
  QVERIFY(!table->GetColorDefined(2));
  QCOMPARE(QString(table->GetColorName(2)), QString());
  QCOMPARE(QString(table->GetColorName(3)), QString("entry3"));
  QVERIFY(table->GetColorDefined(3));
  selector->setCurrentNode(nullptr);
  scene()->RemoveNode(table);
}

//-----------------------------------------------------------------------------
//-----------------------------------------------------------------------------
void qTarnelColorsModuleTester::panelContinuousScale_data()
{
  QTest::addColumn<bool>("user");
  QTest::newRow("built-in scale") << false;
  QTest::newRow("user scale") << true;
}

void qTarnelColorsModuleTester::panelContinuousScale()
{
  QFETCH(bool, user);
  QWidget* panel = colorsPanel();
  auto* selector = panel->findChild<qKSDLColorTableComboBox*>("ColorTableComboBox");
  auto* frame = panel->findChild<QWidget*>("ColorTableFrame");
  auto* scale = panel->findChild<ctkVTKScalarsToColorsWidget*>("ContinuousScalarsToColorsWidget");
  auto* section = panel->findChild<ctkCollapsibleButton*>("EditColorsCollapsibleButton");
  auto* count = panel->findChild<QSpinBox*>("NumberOfColorsSpinBox");
  auto* range = panel->findChild<qKSDLRangeWidget*>("LUTRangeWidget");
  auto* copy = panel->findChild<QToolButton*>("CopyColorNodeButton");
  QVERIFY(selector && frame && scale && section && count && range && copy);
  QCOMPARE(scale->minimumHeight(), 120);
  // The spacer below fills the panel while the colour section is collapsed.
  auto* spacer = panel->findChild<ctkDynamicSpacer*>("DynamicSpacer", Qt::FindDirectChildrenOnly);
  QVERIFY(spacer);
  section->setCollapsed(true);
  QVERIFY(spacer->isActive());
  section->setCollapsed(false);
  QVERIFY(!spacer->isActive());
  // Together with the minimum checked above this fixes the height at 120.
  QCOMPARE(scale->maximumHeight(), 120);

  vtkNew<vtkKSDLProceduralColorNode> procedural;
  procedural->SetName("Heat");
  double hue[2] = { 0, 0.16 }, one[2] = { 1, 1 };
  procedural->SetRamp(16, hue, one, one, one);
  if (user)
  {
    procedural->SetTypeToUser();
  }
  scene()->AddNode(procedural);
  selector->setCurrentNode(procedural);
  QCOMPARE(section->text(), QString("Continuous scale"));
  QVERIFY(frame->isHidden());
  QVERIFY(!scale->isHidden());
  // Both kinds of scale are displayed, but the widget accepts changes for the user type alone.
  // Copying is possible in either case, which is the way to an editable scale.
  QCOMPARE(scale->isEnabled(), user);
  QVERIFY(copy->isEnabled());
  QVERIFY(!count->isEnabled());
  // The controls for discrete entries have no meaning for a scale, so the count falls to 0 and the
  // range is disabled even for a user scale.
  QCOMPARE(count->value(), 0);
  QVERIFY(!range->isEnabled());

  // The chart shows the node's own function: a change through it is a
  // change of the node's colours.
  vtkColorTransferFunction* shown = nullptr;
  vtkChartXY* chart = scale->view()->chart();
  // The chart may hold further plots besides the colour function; the cast picks out the item that
  // shows one.
  for (vtkIdType i = 0; i < chart->GetNumberOfPlots(); ++i)
  {
    if (auto* item = vtkColorTransferFunctionItem::SafeDownCast(chart->GetPlot(i)))
    {
      shown = item->GetColorTransferFunction();
    }
  }
  QCOMPARE(shown, procedural->GetColorTransferFunction());
  // Adds a blue point through the pointer taken from the chart. Reading blue back from the node
  // proves that the two share one function, since a copy would leave the node unchanged.
  shown->AddRGBPoint(15, 0, 0, 1);
  double rgba[4];
  QVERIFY(procedural->GetColor(15, rgba));
  QCOMPARE(rgba[2], 1.0);

  // A discrete table shows its table frame again.
  vtkSmartPointer<vtkKSDLColorTableNode> table = addTable("AfterScale", 3, user);
  selector->setCurrentNode(table);
  QCOMPARE(section->text(), QString("Discrete table"));
  QVERIFY(!frame->isHidden());
  QVERIFY(scale->isHidden());
  selector->setCurrentNode(nullptr);
  QVERIFY(!scale->isEnabled());
  scene()->RemoveNode(table);
  scene()->RemoveNode(procedural);
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  // Declared before the application and so deleted after it, which lets the application write its
  // settings while it shuts down.
  QTemporaryDir home;
  // The environment has to be set before the application is constructed and reads it. Home,
  // settings and cache thus lie in the temporary folder, and a run neither sees nor changes the
  // settings of the user who starts it.
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  // The same folder that initTestCase writes Spine.ctbl to; the relative user path resolves
  // against it.
  qputenv("TARNEL_HOME", TARNEL_COLORS_FIXTURE_HOME);
  QCoreApplication::setOrganizationName("TarnelColorsTest");
  QCoreApplication::setApplicationName("TarnelColorsTest");
  // Must come before the application object, since it prepares settings that Qt reads at
  // construction.
  qKSDLWidget::preInitializeApplication();
  // Writable arrays, because argv takes char* and string literals are constant. They stay in scope
  // with appArgc for the whole of main, as Qt keeps referring to both after the constructor.
  char program[] = "qTarnelColorsModuleTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  char* appArgv[] = { program, testing, noPython, nullptr };
  int appArgc = 3;
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    qTarnelColorsModuleTester tester;
    // The command line of the program goes to Qt Test, for example to run a single function, while
    // the application gets its own fixed arguments above. The inner block destroys the tester and
    // its folder while the application still exists.
    status = QTest::qExec(&tester, argc, argv);
  }
  // qExec returns the number of failed tests, so the exit code is 0 when none failed.
  return status;
}

#include "qTarnelColorsModuleTest.moc"
