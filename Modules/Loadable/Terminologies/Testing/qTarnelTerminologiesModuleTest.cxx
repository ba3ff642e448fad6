// Tests of the Terminologies module in a running application (testing mode,
// Python off): the module plug-in found and loaded from the application home,
// its logic known as "Terminologies" with the stored contexts folder beside
// the settings file, the reader's confidence and loads (shipped files, a
// user file, damaged files) through the IO manager, and the panel's tree of
// the loaded contexts.

#include <qTarnelAbstractModule.h>
#include <qTarnelAbstractModuleWidget.h>
#include <qTarnelApplication.h>
#include <qTarnelCoreIOManager.h>
#include <qTarnelFileReader.h>
#include <qTarnelLoadableModuleFactory.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>

#include <qKSDLWidget.h>

#include "qTarnelTerminologiesReader.h"

#include <vtkTarnelTerminologiesModuleLogic.h>

#include <vtkCollection.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkNew.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

// Declared before the helpers: moc does not read past their raw strings.
class qTarnelTerminologiesModuleTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void moduleDescription();
  void logicWithStoredContextsFolder();
  void readerDescription();
  void readerConfidence_data();
  void readerConfidence();
  void loadShippedAndUserFiles();
  void damagedFileAddsNothing();
  void readerWithoutLogic();
  void panelShowsLoadedContexts();

private:
  QTemporaryDir Folder;
};

namespace
{
qTarnelApplication* app()
{
  return qTarnelApplication::application();
}

vtkTarnelTerminologiesModuleLogic* terminologies()
{
  return vtkTarnelTerminologiesModuleLogic::SafeDownCast(app()->moduleLogic("Terminologies"));
}

qTarnelFileReader* reader()
{
  return app()->coreIOManager()->reader("Terminology");
}

bool writeFile(const QString& path, const QByteArray& content)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray terminologyText(const QByteArray& name, int padding = 0)
{
  return "{" + QByteArray(padding, ' ') +
    R"("$schema": "https://example.org/segment-context-schema.json#",
  "SegmentationCategoryTypeContextName": ")" + name + R"(",
  "SegmentationCodes": { "Category": [
    { "CodingSchemeDesignator": "SCT", "CodeValue": "85756007", "CodeMeaning": "Tissue", "showAnatomy": true,
      "Type": [ { "CodingSchemeDesignator": "SCT", "CodeValue": "272673000", "CodeMeaning": "Bone",
                  "recommendedDisplayRGBValue": [241, 214, 145] } ] } ] } })";
}

QStringList childTexts(QTreeWidgetItem* item)
{
  QStringList texts;
  for (int i = 0; item && i < item->childCount(); ++i)
  {
    texts << item->child(i)->text(0);
  }
  return texts;
}
} // namespace


//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::initTestCase()
{
  QVERIFY(app());
  qTarnelModuleFactoryManager* factoryManager = app()->moduleManager()->factoryManager();
  factoryManager->registerFactory(new qTarnelLoadableModuleFactory);
  factoryManager->setSearchPaths(qTarnelModuleFactoryManager::modulePaths(app()->tarnelHome()));
  factoryManager->registerModules();
  factoryManager->instantiateModules();
  factoryManager->loadModules();
  QVERIFY(app()->moduleManager()->module("Terminologies"));
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::moduleDescription()
{
  qTarnelAbstractModule* module =
    qobject_cast<qTarnelAbstractModule*>(app()->moduleManager()->module("Terminologies"));
  QVERIFY(module);
  QCOMPARE(module->title(), QString("Terminologies"));
  QCOMPARE(module->categories(), QStringList() << "Informatics");
  QVERIFY(module->helpText().startsWith("The Terminologies module enables viewing and editing terminology "
                                        "dictionaries used for segmentation."));
  QVERIFY(module->helpText().endsWith(module->defaultDocumentationLink()));
  QVERIFY(module->dependencies().isEmpty());
  QVERIFY(!module->contributors().isEmpty());
  QVERIFY(!module->acknowledgementText().isEmpty());
  QVERIFY(!module->isHidden());
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::logicWithStoredContextsFolder()
{
  vtkTarnelTerminologiesModuleLogic* logic = terminologies();
  QVERIFY(logic);
  const QString expected =
    QFileInfo(app()->tarnelUserSettingsFilePath()).absoluteDir().absolutePath() + "/Terminologies";
  QCOMPARE(QString::fromStdString(logic->GetUserContextsPath()), expected);
  QVERIFY(logic->IsTerminologyContextLoaded(vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyName()));
  QVERIFY(logic->IsRegionContextLoaded(vtkTarnelTerminologiesModuleLogic::GetDefaultRegionContextName()));
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::readerDescription()
{
  QVERIFY(reader());
  QCOMPARE(reader()->fileType(), QString("TerminologyFile"));
  QCOMPARE(reader()->extensions(), QStringList() << "Terminology (*.term.json)"
                                                 << "Terminology (*.json)");
  QCOMPARE(app()->coreIOManager()->registeredFileReaderCount("TerminologyFile"), 1);
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::readerConfidence_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<double>("confidence");
  QTest::newRow("term.json, whatever its content") << "a.term.json" << QByteArray("not JSON at all") << 0.60;
  QTest::newRow("json with the segment schema") << "b.json" << terminologyText("B") << 0.6;
  QTest::newRow("json with the anatomic schema")
    << "c.json" << QByteArray(R"({"$schema": "x/anatomic-context-schema.json", "AnatomicContextName": "C"})") << 0.6;
  QTest::newRow("json with the schema after 400 characters") << "d.json" << terminologyText("D", 450) << 0.4;
  QTest::newRow("other json") << "e.json" << QByteArray(R"({"a": 1})") << 0.4;
  QTest::newRow("capital extension") << "f.JSON" << terminologyText("F") << 0.6;
  QTest::newRow("another extension") << "g.txt" << terminologyText("G") << 0.0;
  QTest::newRow("missing file") << "" << QByteArray() << 0.0;
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::readerConfidence()
{
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);
  QFETCH(double, confidence);
  QString path = this->Folder.filePath("missing.json");
  if (!fileName.isEmpty())
  {
    path = this->Folder.filePath(fileName);
    QVERIFY(writeFile(path, content));
  }
  QVERIFY(qAbs(reader()->canLoadFileConfidence(path) - confidence) < 1e-9);
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::loadShippedAndUserFiles()
{
  vtkTarnelTerminologiesModuleLogic* logic = terminologies();
  vtkKSDLScene* scene = app()->ksdlScene();
  const int nodes = scene->GetNumberOfNodes();
  // The shipped files as a user would load them.
  const QString shipped = QString(TARNEL_TERMINOLOGIES_RESOURCES) + "/TarnelGeneralAnatomyList.term.json";
  QCOMPARE(app()->coreIOManager()->fileType(shipped), QString("TerminologyFile"));
  const QString regions = QString(TARNEL_TERMINOLOGIES_RESOURCES) + "/TarnelAnatomicRegions.json";
  QCOMPARE(app()->coreIOManager()->fileType(regions), QString("TerminologyFile"));
  qTarnelIO::IOProperties properties;
  properties["fileName"] = shipped;
  vtkNew<vtkCollection> loaded;
  QVERIFY(app()->coreIOManager()->loadNodes("TerminologyFile", properties, loaded));
  properties["fileName"] = regions;
  QVERIFY(app()->coreIOManager()->loadNodes("TerminologyFile", properties, loaded));
  QCOMPARE(loaded->GetNumberOfItems(), 0);
  QVERIFY(reader()->loadedNodes().isEmpty());

  // A user file adds its context and no node.
  const QString user = this->Folder.filePath("mine.term.json");
  QVERIFY(writeFile(user, terminologyText("My terminology")));
  properties["fileName"] = user;
  QVERIFY(app()->coreIOManager()->loadNodes("TerminologyFile", properties, loaded));
  QVERIFY(logic->IsTerminologyContextLoaded("My terminology"));
  QCOMPARE(scene->GetNumberOfNodes(), nodes);
  std::vector<std::string> names;
  logic->GetLoadedTerminologyNames(names);
  QCOMPARE(int(names.size()), 2);
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::damagedFileAddsNothing()
{
  vtkTarnelTerminologiesModuleLogic* logic = terminologies();
  std::vector<std::string> before;
  logic->GetLoadedTerminologyNames(before);
  const QString path = this->Folder.filePath("broken.term.json");
  QVERIFY(writeFile(path, terminologyText("Broken").replace("\"272673000\"", "272673000")));
  qTarnelIO::IOProperties properties;
  properties["fileName"] = path;
  vtkNew<vtkKSDLMessageCollection> messages;
  QVERIFY(!app()->coreIOManager()->loadNodes("TerminologyFile", properties, nullptr, messages));
  QVERIFY(messages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) > 0);
  QVERIFY(QString::fromStdString(messages->GetAllMessagesAsString()).contains("broken.term.json"));
  std::vector<std::string> after;
  logic->GetLoadedTerminologyNames(after);
  QCOMPARE(after.size(), before.size());
  QVERIFY(!logic->IsTerminologyContextLoaded("Broken"));
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::readerWithoutLogic()
{
  const QString path = this->Folder.filePath("again.term.json");
  QVERIFY(writeFile(path, terminologyText("Again")));
  qTarnelIO::IOProperties properties;
  properties["fileName"] = path;
  // A reader without logic claims the file but loads nothing.
  qTarnelTerminologiesReader orphan(nullptr);
  QVERIFY(!orphan.terminologiesLogic());
  QVERIFY(qAbs(orphan.canLoadFileConfidence(path) - 0.60) < 1e-9);
  QVERIFY(!orphan.load(properties));
  QVERIFY(orphan.loadedNodes().isEmpty());
  QVERIFY(!terminologies()->IsTerminologyContextLoaded("Again"));
  // Given the logic, it loads into it.
  orphan.setTerminologiesLogic(terminologies());
  QCOMPARE(orphan.terminologiesLogic(), terminologies());
  QVERIFY(orphan.load(properties));
  QVERIFY(terminologies()->IsTerminologyContextLoaded("Again"));
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleTester::panelShowsLoadedContexts()
{
  qTarnelAbstractModule* module =
    qobject_cast<qTarnelAbstractModule*>(app()->moduleManager()->module("Terminologies"));
  QWidget* panel = dynamic_cast<QWidget*>(module->widgetRepresentation());
  QVERIFY(panel);
  QTreeWidget* tree = panel->findChild<QTreeWidget*>("ContextTree");
  QLineEdit* search = panel->findChild<QLineEdit*>("SearchBox");
  QVERIFY(tree && search);
  std::vector<std::string> names;
  terminologies()->GetLoadedTerminologyNames(names);
  std::vector<std::string> regionNames;
  terminologies()->GetLoadedRegionContextNames(regionNames);
  QCOMPARE(tree->topLevelItemCount(), int(names.size() + regionNames.size()));
  QTreeWidgetItem* shipped = tree->topLevelItem(0);
  QCOMPARE(shipped->text(0), QString(vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyName()));
  QVERIFY(childTexts(shipped).contains("Anatomical Structure"));

  // A search keeps the types that match, under their categories.
  search->setText("kidney");
  shipped = tree->topLevelItem(0);
  QCOMPARE(childTexts(shipped), QStringList() << "Anatomical Structure");
  QTreeWidgetItem* kidney = shipped->child(0)->child(0);
  QCOMPARE(kidney->text(0), QString("Kidney"));
  QCOMPARE(kidney->text(1), QString("SCT:64033007"));
  QCOMPARE(childTexts(kidney), QStringList() << "Right" << "Left" << "Bilateral");
  QVERIFY(kidney->data(0, Qt::DecorationRole).value<QColor>().isValid());
  QTreeWidgetItem* regions = tree->topLevelItem(int(names.size()));
  QCOMPARE(childTexts(regions), QStringList() << "Kidney");
  search->clear();

  // A context loaded later appears at once.
  const QString path = this->Folder.filePath("late.term.json");
  QVERIFY(writeFile(path, terminologyText("Late terminology")));
  QVERIFY(!terminologies()->LoadTerminologyFromFile(path.toStdString()).empty());
  bool found = false;
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
  {
    found = found || tree->topLevelItem(i)->text(0) == "Late terminology";
  }
  QVERIFY(found);
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  qputenv("TARNEL_HOME", TARNEL_TERMINOLOGIES_FIXTURE_HOME);
  QCoreApplication::setOrganizationName("TarnelTerminologiesTest");
  QCoreApplication::setApplicationName("TarnelTerminologiesTest");
  qKSDLWidget::preInitializeApplication();
  char program[] = "qTarnelTerminologiesModuleTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  char* appArgv[] = { program, testing, noPython, nullptr };
  int appArgc = 3;
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    qTarnelTerminologiesModuleTester tester;
    status = QTest::qExec(&tester, argc, argv);
  }
  return status;
}

#include "qTarnelTerminologiesModuleTest.moc"
