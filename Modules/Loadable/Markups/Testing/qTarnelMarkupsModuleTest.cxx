// Tests of the Markups module in a running application (Python off) whose
// Subject Hierarchy module is loaded from a fixture application home: the
// module's registrations and its tool bar without a main window, markups
// files through the IO manager (JSON markups files and point-list files read
// back whole, damaged files refused with a message and nothing added), the
// reader's confidence, the writer's storage node switch, annotation files
// with their options widget, and the default display settings.
#include <qTarnelAnnotationsIOOptionsWidget.h>
#include <qTarnelAnnotationsReader.h>
#include <qTarnelMarkupsModule.h>
#include <qTarnelMarkupsReader.h>
#include <qTarnelMarkupsWriter.h>

#include <qKSDLMarkupsToolBar.h>
#include <qTarnelSubjectHierarchyMarkupsPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>
#include <vtkTarnelMarkupsLogic.h>

#include <qTarnelApplication.h>
#include "qTarnelGUITestSettingsFile.h"
#include <qTarnelCoreApplication.h>
#include <qTarnelIOManager.h>
#include <qTarnelLoadableModuleFactory.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>

#include <qKSDLWidget.h>

#include <vtkKSDLMarkupsAngleNode.h>
#include <vtkKSDLMarkupsCurveNode.h>
#include <vtkKSDLMarkupsDisplayNode.h>
#include <vtkKSDLMarkupsFiducialNode.h>
#include <vtkKSDLMarkupsFiducialStorageNode.h>
#include <vtkKSDLMarkupsJsonStorageNode.h>
#include <vtkKSDLMarkupsLineNode.h>
#include <vtkKSDLMarkupsPlaneNode.h>
#include <vtkKSDLMarkupsROINode.h>
#include <vtkKSDLMeasurement.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceViewDisplayableManagerFactory.h>
#include <vtkKSDLThreeDViewDisplayableManagerFactory.h>

#include <vtkCollection.h>
#include <vtkNew.h>
#include <vtkStringArray.h>
#include <vtkTextProperty.h>
#include <vtkVectorOperators.h>

#include <QButtonGroup>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace
{
// Gives the one application that main() builds. It must exist before this is called, so
// initTestCase() checks the result before any other step uses it.
qTarnelApplication* app()
{
  return qTarnelApplication::application();
}

// The scene belongs to the application, not to a test: all tests share this one object, which is
// why init() clears it before each of them.
vtkKSDLScene* scene()
{
  return app()->ksdlScene();
}

// Creates the file or overwrites an older one of that name, so data rows can reuse a path. The
// result is false when the file can't be opened or takes fewer bytes than given. The file is
// closed on return, so its content is complete before a reader opens it.
bool writeText(const QString& path, const QByteArray& text)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// A file that can't be opened gives an empty array, so the callers' contains() and startsWith()
// checks fail like those on wrong content.
QByteArray readAll(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Searches the readers registered for the file type and returns the first that is a T, or null.
// The tests thus work on the object the module registered, not on one of their own. The cast
// relies on Qt's meta-object data, so T has to be a class declared with Q_OBJECT.
template <class T>
T* reader(const char* fileType)
{
  for (qTarnelFileReader* candidate : app()->ioManager()->readers(fileType))
  {
    if (T* found = qobject_cast<T*>(candidate))
    {
      return found;
    }
  }
  return nullptr;
}

// The counterpart of reader() for writing: the first markups writer registered for "MarkupsFile",
// or null when the module registered none.
qTarnelMarkupsWriter* markupsWriter()
{
  for (qTarnelFileWriter* writer : app()->ioManager()->writers("MarkupsFile"))
  {
    if (qTarnelMarkupsWriter* found = qobject_cast<qTarnelMarkupsWriter*>(writer))
    {
      return found;
    }
  }
  return nullptr;
}

// Copies the position into a vector, so that tests can subtract the expected point and compare the
// length of the difference with a tolerance. The array has no starting values, so n must be the
// index of an existing control point.
vtkVector3d worldOf(vtkKSDLMarkupsNode* node, int n)
{
  double p[3];
  node->GetNthControlPointPositionWorld(n, p);
  return vtkVector3d(p[0], p[1], p[2]);
}

/// The writer's protected storage node switch, for the tests.
class TestWriter : public qTarnelMarkupsWriter
{
public:
  using qTarnelMarkupsWriter::setStorageNodeClass;
};
} // namespace

//-----------------------------------------------------------------------------
class qTarnelMarkupsModuleTest : public QObject
{
  Q_OBJECT
  QTemporaryDir Folder;
  // Created in initTestCase() and deleted in cleanupTestCase(). All tests share it, so a change to
  // its logic, such as to the default display node, lasts into the following tests unless it is
  // put back.
  qTarnelMarkupsModule* Module = nullptr;

  // Reads through Module, so it may be called only after initTestCase() has created the module. A
  // logic of another type comes back as null.
  vtkTarnelMarkupsLogic* logic() { return vtkTarnelMarkupsLogic::SafeDownCast(this->Module->logic()); }
  // Places a file in the temporary folder, which lives as long as the test object. Files stay
  // there from one test to the next, since init() clears only the scene; a reused name means an
  // overwritten file.
  QString path(const QString& name) { return this->Folder.filePath(name); }

private slots:
  // Qt Test calls this once before the tests, init() before each test function and each data row,
  // and cleanupTestCase() at the end. The other slots are tests and run in the order of their
  // declaration.
  void initTestCase();
  void init();
  void cleanupTestCase();

  void moduleDescription();
  void moduleRegistrations();
  void toolBarWithoutMainWindow();
  void showMarkupsFollowsAutoShow();

  // A slot whose name ends in _data is not a test itself: it fills the table of rows, and the slot
  // of the same name without the ending runs once for each row.
  void readerConfidence_data();
  void readerConfidence();
  void readerNeedsLogic();
  void jsonRoundTrip();
  void jsonSavedByDefault();
  void jsonKeepsDisplayAndStates();
  void jsonKeepsTypeSettings_data();
  void jsonKeepsTypeSettings();
  void jsonTypeSettingsChecked();
  void pointListRoundTrip();
  void damagedFileRefused_data();
  void damagedFileRefused();

  void writerExtensions();
  void writerSwitchesStorageNode();
  void writerStorageSwitchEdges();

  void annotationKinds_data();
  void annotationKinds();
  void annotationNames();
  void annotationOptionsGuessKind_data();
  void annotationOptionsGuessKind();
  void annotationOptionsNames();

  void defaultDisplaySettingsWritten();
  void defaultDisplaySettingsRead();
  void defaultDisplaySettingsUnknownGlyph();
  void defaultDisplaySettingsNullNode();
  void defaultDisplaySettingsLeaveTheSettingsFileAlone();
  void sceneChangeReadsAndWritesDefaults();
};

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleTest::initTestCase()
{
  // A failed check returns from this function and Qt Test then skips the tests, so none of them
  // runs without an application, a folder or a module.
  QVERIFY(app());
  QVERIFY(this->Folder.isValid());
  qTarnelModuleFactoryManager* factoryManager = app()->moduleManager()->factoryManager();
  // The steps build on one another: the factory and the search paths have to be in place before
  // modules are registered, and only registered modules can be instantiated and then loaded.
  factoryManager->registerFactory(new qTarnelLoadableModuleFactory);
  factoryManager->setSearchPaths(qTarnelModuleFactoryManager::modulePaths(app()->tarnelHome()));
  factoryManager->registerModules();
  factoryManager->instantiateModules();
  factoryManager->loadModules();
  // Subject Hierarchy has to be loaded before the Markups module below is initialized;
  // moduleRegistrations() later looks for the "Markups" plug-in in the subject hierarchy's plug-in
  // handler.
  QVERIFY(app()->moduleManager()->module("SubjectHierarchy"));

  // The module is created directly and not by the factory, so the test owns it and has to delete
  // it. It gets the application logic first and the scene after that.
  this->Module = new qTarnelMarkupsModule;
  this->Module->initialize(app()->applicationLogic());
  this->Module->setKSDLScene(scene());
  QVERIFY(this->logic());
}

void qTarnelMarkupsModuleTest::init()
{
  // Starts each test and each data row with a cleared scene. Tests that count nodes of a class, or
  // expect a node name to be free, depend on it.
  scene()->Clear(false);
}

void qTarnelMarkupsModuleTest::cleanupTestCase()
{
  scene()->Clear(false);
  // The pointer is still null when initTestCase() stopped before it created the module.
  if (this->Module)
  {
    // The application and its scene outlive the test object in main(), so the module lets go of
    // the scene before it is deleted.
    this->Module->setKSDLScene(nullptr);
  }
  delete this->Module;
  this->Module = nullptr;
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleTest::moduleDescription()
{
  QCOMPARE(this->Module->title(), QString("Markups"));
  QCOMPARE(this->Module->categories().size(), 2);
  QVERIFY(this->Module->categories().first().isEmpty());
  QCOMPARE(this->Module->associatedNodeTypes(), QStringList() << "vtkKSDLMarkupsNode");
  QVERIFY(this->Module->helpText().startsWith("A module to create and manage markups in 2D and 3D."));
  QVERIFY(!this->Module->acknowledgementText().isEmpty());
  QVERIFY(!this->Module->icon().isNull());
}

void qTarnelMarkupsModuleTest::moduleRegistrations()
{
  // Checks what the setup in initTestCase() left in the application's registries. The reader must
  // hold the very logic of this module, hence the comparison of pointers: with another logic it
  // would load files using other defaults.
  qTarnelMarkupsReader* markups = reader<qTarnelMarkupsReader>("MarkupsFile");
  QVERIFY(markups);
  QCOMPARE(markups->markupsLogic(), this->logic());
  QCOMPARE(markups->description(), QString("Markups"));
  // Lists are equal only with the same entries in the same order, so this also fixes that
  // *.mrk.json is offered before the plain *.json.
  QCOMPARE(markups->extensions(), QStringList() << "Markups (*.mrk.json)"
                                                << "Markups (*.json)"
                                                << "Markups Fiducials (*.fcsv)");
  qTarnelAnnotationsReader* annotations = reader<qTarnelAnnotationsReader>("AnnotationFile");
  QVERIFY(annotations);
  QCOMPARE(annotations->markupsLogic(), this->logic());
  QCOMPARE(annotations->extensions(), QStringList() << "Annotations (*.acsv)");
  QVERIFY(markupsWriter());
  // Slice views and 3D views have separate factories. The same displayable manager must be
  // registered with both, or markups would be missing from one kind of view.
  QVERIFY(vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->IsDisplayableManagerRegistered(
    "vtkKSDLMarkupsDisplayableManager"));
  QVERIFY(vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance()->IsDisplayableManagerRegistered(
    "vtkKSDLMarkupsDisplayableManager"));
  QVERIFY(qobject_cast<qTarnelSubjectHierarchyMarkupsPlugin*>(
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Markups")));
}

void qTarnelMarkupsModuleTest::toolBarWithoutMainWindow()
{
  // No main window here: the tool bar stays the module's, hidden, under its
  // first name.
  qKSDLMarkupsToolBar* toolBar = this->Module->toolBar();
  QVERIFY(toolBar);
  QCOMPARE(toolBar->objectName(), QString("MarkupsToolbar"));
  QCOMPARE(toolBar->windowTitle(), QString("Markups"));
  QVERIFY(!toolBar->parentWidget());
  QVERIFY(!this->Module->isToolBarVisible());
}

void qTarnelMarkupsModuleTest::showMarkupsFollowsAutoShow()
{
  // The module found by the module manager is the loaded one; this test's
  // module is not registered, so the call reports that no module is there.
  QTest::ignoreMessage(QtCriticalMsg, "Markups module is not available");
  // The expected message has to be announced before the call. It then stays out of the log, and
  // the test fails if it does not arrive.
  QVERIFY(!qTarnelMarkupsModule::showMarkups(nullptr));
  // The flag is set both ways, so the test does not depend on its starting value. It ends as true.
  this->Module->setAutoShowToolBar(false);
  QVERIFY(!this->Module->autoShowToolBar());
  this->Module->setAutoShowToolBar(true);
  QVERIFY(this->Module->autoShowToolBar());
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleTest::readerConfidence_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<double>("expected");
  // A small file that names the schema near its start. Three rows share it under different
  // extensions, so their results differ by the extension alone.
  const QByteArray marker = "{\"@schema\": \"https://example.org/markups-schema-v1.0.3.json#\", \"markups\": []}";
  // The content is no JSON, yet the confidence is 0.59: for this extension it does not depend on
  // the text. The value lies just below the 0.6 of a .json file that names the schema.
  QTest::newRow("mrk.json not opened") << "a.mrk.json" << QByteArray("no json at all") << 0.59;
  QTest::newRow("json naming the schema") << "a.json" << marker << 0.6;
  // The 301 spaces push the schema name wholly behind the first 300 characters, so it is not found
  // and the file gets the 0.4 of any other JSON file.
  QTest::newRow("schema after 300 characters") << "b.json" << QByteArray(301, ' ') + "/markups-schema-v1." << 0.4;
  // The schema text has 19 characters. After 300 - 19 = 281 spaces it ends exactly at character
  // 300, the last place at which it still counts. Together with the row above this pins the limit
  // from both sides.
  QTest::newRow("schema ending at 300 characters")
    << "c.json" << QByteArray(300 - 19, ' ') + "/markups-schema-v1." << 0.6;
  QTest::newRow("empty json") << "d.json" << QByteArray() << 0.4;
  QTest::newRow("upper-case JSON") << "E.JSON" << marker << 0.6;
  QTest::newRow("fcsv") << "a.fcsv" << QByteArray("# Markups fiducial file version = 4.11\n") << 0.55;
  // The content names the schema, but the extension is not one of the reader's, so the confidence
  // is 0 whatever the file holds.
  QTest::newRow("txt") << "a.txt" << marker << 0.0;
}

void qTarnelMarkupsModuleTest::readerConfidence()
{
  QFETCH(QString, name);
  QFETCH(QByteArray, content);
  QFETCH(double, expected);
  // The file must exist before the reader is asked, because for .json names the answer depends on
  // the content.
  QVERIFY(writeText(this->path(name), content));
  qTarnelMarkupsReader reader(this->logic());
  // The tolerance is far smaller than the 0.01 between 0.59 and 0.6, the closest two values in the
  // table.
  QVERIFY(std::fabs(reader.canLoadFileConfidence(this->path(name)) - expected) < 1e-9);
}

void qTarnelMarkupsModuleTest::readerNeedsLogic()
{
  // The line is written by a storage node directly and never enters the scene. The file itself is
  // therefore good, and the missing logic is the one reason left for the load to fail.
  vtkNew<vtkKSDLMarkupsLineNode> line;
  line->AddControlPoint(vtkVector3d(1, 2, 3));
  line->AddControlPoint(vtkVector3d(4, 5, 6));
  vtkNew<vtkKSDLMarkupsJsonStorageNode> storage;
  storage->SetFileName(this->path("noLogic.mrk.json").toUtf8().constData());
  QVERIFY(storage->WriteData(line));
  // Built without a logic, unlike the registered reader. load() must then return false, report no
  // loaded nodes and leave the scene without a line.
  qTarnelMarkupsReader reader;
  qTarnelIO::IOProperties properties;
  properties["fileName"] = this->path("noLogic.mrk.json");
  QVERIFY(!reader.load(properties));
  QVERIFY(reader.loadedNodes().isEmpty());
  QCOMPARE(scene()->GetNumberOfNodesByClass("vtkKSDLMarkupsLineNode"), 0);
}

void qTarnelMarkupsModuleTest::jsonRoundTrip()
{
  vtkKSDLMarkupsNode* line = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsLineNode", "ruler");
  QVERIFY(line);
  // The coordinates differ in size and sign on the axes, so a swapped axis or a lost sign change
  // shows when the points are read back.
  line->AddControlPointWorld(vtkVector3d(10, -20, 30), "start");
  line->AddControlPointWorld(vtkVector3d(-5.25, 7.5, 1e-3), "end");
  line->SetNthControlPointDescription(1, "tip of the needle");
  // The states are set on one point each and read back for the right index, so a state stored for
  // the wrong point or for the whole node would be noticed.
  line->SetNthControlPointLocked(0, true);
  line->SetNthControlPointSelected(1, false);
  line->SetLocked(1);
  const QString file = this->path("ruler.mrk.json");
  qTarnelIO::IOProperties save;
  save["nodeID"] = QString(line->GetID());
  save["fileName"] = file;
  QVERIFY(app()->coreIOManager()->saveNodes("MarkupsFile", save));
  QVERIFY(line->GetStorageNode()->IsA("vtkKSDLMarkupsJsonStorageNode"));
  QVERIFY(readAll(file).contains("markups-schema-v1."));

  // From here on the line above no longer exists in the scene and must not be used. What the load
  // returns can come only from the file.
  scene()->Clear(false);
  vtkNew<vtkCollection> loaded;
  qTarnelIO::IOProperties load;
  load["fileName"] = file;
  QVERIFY(app()->coreIOManager()->loadNodes("MarkupsFile", load, loaded));
  QCOMPARE(loaded->GetNumberOfItems(), 1);
  vtkKSDLMarkupsLineNode* read = vtkKSDLMarkupsLineNode::SafeDownCast(loaded->GetItemAsObject(0));
  QVERIFY(read);
  QCOMPARE(QString(read->GetName()), QString("ruler"));
  QCOMPARE(read->GetNumberOfControlPoints(), 2);
  QVERIFY((worldOf(read, 0) - vtkVector3d(10, -20, 30)).Norm() < 1e-9);
  QVERIFY((worldOf(read, 1) - vtkVector3d(-5.25, 7.5, 1e-3)).Norm() < 1e-9);
  QCOMPARE(QString::fromStdString(read->GetNthControlPointLabel(0)), QString("start"));
  QCOMPARE(QString::fromStdString(read->GetNthControlPointDescription(1)), QString("tip of the needle"));
  QVERIFY(read->GetNthControlPointLocked(0));
  QVERIFY(!read->GetNthControlPointLocked(1));
  QVERIFY(!read->GetNthControlPointSelected(1));
  QCOMPARE(read->GetLocked(), 1);
  QVERIFY(read->GetMarkupsDisplayNode());
  // The expected length is the distance between the two points: their difference is (15.25, -27.5,
  // 29.999), which gives about 43.46.
  QVERIFY(std::fabs(read->GetMeasurement("length")->GetValue() -
                    (vtkVector3d(10, -20, 30) - vtkVector3d(-5.25, 7.5, 1e-3)).Norm()) < 1e-9);
}

void qTarnelMarkupsModuleTest::jsonSavedByDefault()
{
  // A new markups node saved under any name but .fcsv gets a JSON file.
  vtkKSDLMarkupsNode* points = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode", "targets");
  QCOMPARE(points->GetDefaultStorageNodeClassName(), std::string("vtkKSDLMarkupsJsonStorageNode"));
  // The file name decides the storage class, and its extension is compared without regard to case:
  // "x.FCSV" leads to the point-list class.
  QCOMPARE(points->GetDefaultStorageNodeClassName("x.FCSV"), std::string("vtkKSDLMarkupsFiducialStorageNode"));
  // The same node class created outside the scene still answers with the point-list class, so JSON
  // as the default is not built into the class itself.
  vtkNew<vtkKSDLMarkupsFiducialNode> outside;
  QCOMPARE(outside->GetDefaultStorageNodeClassName(), std::string("vtkKSDLMarkupsFiducialStorageNode"));
  points->AddControlPointWorld(vtkVector3d(1, 2, 3));
  qTarnelIO::IOProperties save;
  save["nodeID"] = QString(points->GetID());
  save["fileName"] = this->path("targets.json");
  QVERIFY(app()->coreIOManager()->saveNodes("MarkupsFile", save));
  QVERIFY2(points->GetStorageNode()->IsA("vtkKSDLMarkupsJsonStorageNode"), points->GetStorageNode()->GetClassName());
  qTarnelMarkupsReader reader(this->logic());
  // The file ends in .json without .mrk, so a confidence of 0.6 shows that the writer puts the
  // schema name within the part of the file the reader looks at; without it the result would be
  // 0.4.
  QCOMPARE(reader.canLoadFileConfidence(this->path("targets.json")), 0.6);
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleTest::jsonKeepsDisplayAndStates()
{
  vtkKSDLMarkupsNode* points = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode", "styled");
  for (int i = 0; i < 3; ++i)
  {
    points->AddControlPointWorld(vtkVector3d(i, 2 * i, 3 * i));
  }
  // The three points end up in three different states: point 0 keeps its position, point 1 becomes
  // undefined and point 2 missing. The file has to keep undefined and missing apart.
  points->UnsetNthControlPointPosition(1);
  points->SetNthControlPointPositionMissing(2);
  points->SetControlPointLabelFormat("T%d");
  vtkKSDLMarkupsDisplayNode* display = points->GetMarkupsDisplayNode();
  display->SetGlyphType(vtkKSDLMarkupsDisplayNode::GetGlyphTypeFromString("Diamond2D"));
  display->SetGlyphScale(7.25);
  display->SetTextScale(1.5);
  display->SetOpacity(0.4);
  // The selected and the normal colour differ in every channel, so mixing up the two when writing
  // or reading can't go unnoticed.
  display->SetSelectedColor(0.1, 0.2, 0.3);
  display->SetColor(0.9, 0.8, 0.7);
  display->SetPointLabelsVisibility(true);
  display->SetSliceProjection(true);
  display->SetSnapMode(vtkKSDLMarkupsDisplayNode::SnapModeUnconstrained);
  display->GetTextProperty()->SetBold(true);
  const QString file = this->path("styled.mrk.json");
  qTarnelIO::IOProperties save;
  save["nodeID"] = QString(points->GetID());
  save["fileName"] = file;
  QVERIFY(app()->coreIOManager()->saveNodes("MarkupsFile", save));

  scene()->Clear(false);
  vtkNew<vtkCollection> loaded;
  qTarnelIO::IOProperties load;
  load["fileName"] = file;
  QVERIFY(app()->coreIOManager()->loadNodes("MarkupsFile", load, loaded));
  vtkKSDLMarkupsNode* read = vtkKSDLMarkupsNode::SafeDownCast(loaded->GetItemAsObject(0));
  QVERIFY(read);
  QCOMPARE(read->GetNumberOfControlPoints(), 3);
  QCOMPARE(read->GetNthControlPointPositionStatus(0), int(vtkKSDLMarkupsNode::PositionDefined));
  QCOMPARE(read->GetNthControlPointPositionStatus(1), int(vtkKSDLMarkupsNode::PositionUndefined));
  QCOMPARE(read->GetNthControlPointPositionStatus(2), int(vtkKSDLMarkupsNode::PositionMissing));
  QCOMPARE(QString(read->GetControlPointLabelFormat()), QString("T%d"));
  QVERIFY(!read->GetFixedNumberOfControlPoints());
  vtkKSDLMarkupsDisplayNode* readDisplay = read->GetMarkupsDisplayNode();
  QVERIFY(readDisplay);
  QCOMPARE(QString(readDisplay->GetGlyphTypeAsString()), QString("Diamond2D"));
  QCOMPARE(readDisplay->GetGlyphScale(), 7.25);
  QCOMPARE(readDisplay->GetTextScale(), 1.5);
  QCOMPARE(readDisplay->GetOpacity(), 0.4);
  double color[3];
  readDisplay->GetSelectedColor(color);
  // Vectors are compared without a tolerance here, so the colour values must come through the text
  // of the file unchanged.
  QCOMPARE(vtkVector3d(color[0], color[1], color[2]), vtkVector3d(0.1, 0.2, 0.3));
  readDisplay->GetColor(color);
  QCOMPARE(vtkVector3d(color[0], color[1], color[2]), vtkVector3d(0.9, 0.8, 0.7));
  QVERIFY(readDisplay->GetPointLabelsVisibility());
  QVERIFY(readDisplay->GetSliceProjection());
  QCOMPARE(readDisplay->GetSnapMode(), int(vtkKSDLMarkupsDisplayNode::SnapModeUnconstrained));
  QVERIFY(readDisplay->GetTextProperty()->GetBold());
  // A fixed number of points is kept too.
  vtkKSDLMarkupsNode* fixed = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode", "fixed");
  // The scene was cleared before the first load, so this second node is created now. It uses the
  // save and load properties again with a new node ID and file name.
  fixed->AddControlPointWorld(vtkVector3d(1, 1, 1));
  fixed->SetFixedNumberOfControlPoints(true);
  save["nodeID"] = QString(fixed->GetID());
  save["fileName"] = this->path("fixed.mrk.json");
  QVERIFY(app()->coreIOManager()->saveNodes("MarkupsFile", save));
  load["fileName"] = this->path("fixed.mrk.json");
  // Emptied first, so that item 0 below is the node of this load and not the one read before.
  loaded->RemoveAllItems();
  QVERIFY(app()->coreIOManager()->loadNodes("MarkupsFile", load, loaded));
  QVERIFY(vtkKSDLMarkupsNode::SafeDownCast(loaded->GetItemAsObject(0))->GetFixedNumberOfControlPoints());
}

void qTarnelMarkupsModuleTest::jsonKeepsTypeSettings_data()
{
  QTest::addColumn<bool>("lps");
  // The same settings are written in both coordinate systems and must read back the same. LPS and
  // RAS differ in the sign of the first two axes, so a normal (1, 2, 2) converted on only one of
  // the two ways would return as (-1, -2, 2).
  QTest::newRow("LPS file") << true;
  QTest::newRow("RAS file") << false;
}

void qTarnelMarkupsModuleTest::jsonKeepsTypeSettings()
{
  QFETCH(bool, lps);
  vtkKSDLMarkupsPlaneNode* plane =
    vtkKSDLMarkupsPlaneNode::SafeDownCast(this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsPlaneNode", "plane"));
  plane->AddControlPointWorld(vtkVector3d(5, 6, 7));
  // The normal given has length 3. It is read back below as the unit vector (1/3, 2/3, 2/3).
  plane->SetNormal(1, 2, 2);
  plane->SetSizeMode(vtkKSDLMarkupsPlaneNode::SizeModeAbsolute);
  // The bounds are not symmetric, so swapped limits or axes would change the first and the last
  // value, which are the two checked below.
  plane->SetPlaneBounds(-10, 20, -5, 15);
  vtkKSDLMarkupsROINode* roi =
    vtkKSDLMarkupsROINode::SafeDownCast(this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsROINode", "box"));
  roi->SetCenter(1, 2, 3);
  roi->SetSize(10, 20, 30);
  roi->SetInsideOut(true);
  vtkKSDLMarkupsAngleNode* angle =
    vtkKSDLMarkupsAngleNode::SafeDownCast(this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsAngleNode", "angle"));
  // The middle point is the corner of the angle: its arms run along the first and the second axis
  // and form a right angle.
  for (const vtkVector3d& p : { vtkVector3d(1, 0, 0), vtkVector3d(0, 0, 0), vtkVector3d(0, 1, 0) })
  {
    angle->AddControlPointWorld(p);
  }
  angle->SetAngleMeasurementMode(vtkKSDLMarkupsAngleNode::OrientedSigned);
  // The axis points along the first coordinate, whose sign differs between LPS and RAS, so the
  // axis too has to be converted in both directions.
  angle->SetOrientationRotationAxis(1, 0, 0);
  vtkKSDLMarkupsCurveNode* curve =
    vtkKSDLMarkupsCurveNode::SafeDownCast(this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsCurveNode", "curve"));
  curve->AddControlPointWorld(vtkVector3d(0, 0, 0));
  curve->AddControlPointWorld(vtkVector3d(10, 0, 0));
  curve->SetCurveTypeToLinear();
  // The casts to the common base class are needed because the elements of the braced list must all
  // have one type.
  for (vtkKSDLMarkupsNode* node : { static_cast<vtkKSDLMarkupsNode*>(plane), static_cast<vtkKSDLMarkupsNode*>(roi),
         static_cast<vtkKSDLMarkupsNode*>(angle), static_cast<vtkKSDLMarkupsNode*>(curve) })
  {
    // Each node is written with a storage node of the test's own and not through the IO manager,
    // because the coordinate system has to be set for each data row.
    vtkNew<vtkKSDLMarkupsJsonStorageNode> storage;
    storage->SetCoordinateSystem(
      lps ? vtkKSDLStorageNode::CoordinateSystemLPS : vtkKSDLStorageNode::CoordinateSystemRAS);
    // The file takes the node's name, which is how the load function below finds it. The second
    // data row overwrites the files of the first.
    storage->SetFileName(this->path(QString("%1.mrk.json").arg(node->GetName())).toUtf8().constData());
    QVERIFY(storage->WriteData(node));
  }
  scene()->Clear(false);
  // Returns the single node read from the file, or null if the load fails or yields another number
  // of nodes. The collection goes away at the end of the call; the returned pointer stays usable
  // because the scene holds the node.
  auto load = [this](const char* name) {
    vtkNew<vtkCollection> loaded;
    qTarnelIO::IOProperties properties;
    properties["fileName"] = this->path(QString("%1.mrk.json").arg(name));
    return app()->coreIOManager()->loadNodes("MarkupsFile", properties, loaded) && loaded->GetNumberOfItems() == 1
             ? vtkKSDLMarkupsNode::SafeDownCast(loaded->GetItemAsObject(0))
             : nullptr;
  };
  vtkKSDLMarkupsPlaneNode* readPlane = vtkKSDLMarkupsPlaneNode::SafeDownCast(load("plane"));
  QVERIFY(readPlane);
  QCOMPARE(readPlane->GetPlaneType(), int(vtkKSDLMarkupsPlaneNode::PlaneTypePointNormal));
  QCOMPARE(readPlane->GetSizeMode(), int(vtkKSDLMarkupsPlaneNode::SizeModeAbsolute));
  double normal[3], bounds[4];
  QVERIFY(readPlane->GetNormalWorld(normal));
  QVERIFY((vtkVector3d(normal[0], normal[1], normal[2]) - vtkVector3d(1, 2, 2) * (1.0 / 3.0)).Norm() < 1e-9);
  readPlane->GetPlaneBounds(bounds);
  QCOMPARE(bounds[0], -10.0);
  QCOMPARE(bounds[3], 15.0);
  QVERIFY((worldOf(readPlane, 0) - vtkVector3d(5, 6, 7)).Norm() < 1e-9);

  vtkKSDLMarkupsROINode* readROI = vtkKSDLMarkupsROINode::SafeDownCast(load("box"));
  QVERIFY(readROI);
  double center[3], size[3];
  readROI->GetCenter(center);
  readROI->GetSize(size);
  // On failure the message shows the centre that was read and the number of control points, which
  // tells a wrong position from a missing point.
  QVERIFY2((vtkVector3d(center[0], center[1], center[2]) - vtkVector3d(1, 2, 3)).Norm() < 1e-9,
    qPrintable(QString("%1 %2 %3 of %4 points")
                 .arg(center[0])
                 .arg(center[1])
                 .arg(center[2])
                 .arg(readROI->GetNumberOfControlPoints())));
  QCOMPARE(vtkVector3d(size[0], size[1], size[2]), vtkVector3d(10, 20, 30));
  QVERIFY(readROI->GetInsideOut());

  vtkKSDLMarkupsAngleNode* readAngle = vtkKSDLMarkupsAngleNode::SafeDownCast(load("angle"));
  QVERIFY(readAngle);
  QCOMPARE(readAngle->GetAngleMeasurementMode(), int(vtkKSDLMarkupsAngleNode::OrientedSigned));
  double axis[3];
  readAngle->GetOrientationRotationAxis(axis);
  QCOMPARE(vtkVector3d(axis[0], axis[1], axis[2]), vtkVector3d(1, 0, 0));

  vtkKSDLMarkupsCurveNode* readCurve = vtkKSDLMarkupsCurveNode::SafeDownCast(load("curve"));
  QVERIFY(readCurve);
  QCOMPARE(readCurve->GetCurveType(), int(vtkKSDLMarkupsCurveNode::Linear));
}

void qTarnelMarkupsModuleTest::jsonTypeSettingsChecked()
{
  // A size that is no list of numbers: the file is refused, nothing added.
  QVERIFY(writeText(this->path("badroi.mrk.json"),
    "{\"markups\": [{\"type\": \"ROI\", \"coordinateSystem\": \"RAS\", \"size\": [10, \"wide\", 30], "
    "\"controlPoints\": [{\"position\": [1, 2, 3]}]}]}"));
  // A normal with two numbers instead of three. As with the size above, a wrong type setting
  // refuses the whole file; it is not replaced by a default.
  QVERIFY(writeText(this->path("bigplane.mrk.json"),
    "{\"markups\": [{\"type\": \"Plane\", \"coordinateSystem\": \"RAS\", \"normal\": [0, 0], "
    "\"controlPoints\": [{\"position\": [1, 2, 3]}]}]}"));
  for (const char* name : { "badroi.mrk.json", "bigplane.mrk.json" })
  {
    // Counted anew for each file, so a node left behind by one refused file can't hide behind the
    // other. The count takes in nodes of every class, so a leftover display or storage node would
    // show as well.
    const int before = scene()->GetNumberOfNodes();
    qTarnelMarkupsReader* markups = reader<qTarnelMarkupsReader>("MarkupsFile");
    qTarnelIO::IOProperties load;
    load["fileName"] = this->path(name);
    QVERIFY2(!markups->load(load), name);
    QCOMPARE(scene()->GetNumberOfNodes(), before);
  }
  // Display values of other types are passed over; the rest is read.
  QVERIFY(writeText(this->path("oddDisplay.mrk.json"),
    "{\"markups\": [{\"type\": \"Fiducial\", \"coordinateSystem\": \"RAS\", \"controlPoints\": "
    "[{\"position\": [1, 2, 3]}], \"display\": {\"glyphScale\": \"big\", \"opacity\": 0.5, "
    "\"glyphType\": 12, \"selectedColor\": [2, -1, 0.5]}}]}"));
  vtkNew<vtkCollection> loaded;
  qTarnelIO::IOProperties load;
  load["fileName"] = this->path("oddDisplay.mrk.json");
  QVERIFY(app()->coreIOManager()->loadNodes("MarkupsFile", load, loaded));
  vtkKSDLMarkupsDisplayNode* display =
    vtkKSDLMarkupsNode::SafeDownCast(loaded->GetItemAsObject(0))->GetMarkupsDisplayNode();
  // The opacity is valid and is taken over although other values next to it are not: a bad display
  // value does not stop the rest from being read.
  QCOMPARE(display->GetOpacity(), 0.5);
  // The scale in the file is a text, so the node keeps the default. It is compared with the
  // logic's default display node and not with a fixed number, because the user's settings can
  // change that default.
  QCOMPARE(display->GetGlyphScale(), this->logic()->GetDefaultMarkupsDisplayNode()->GetGlyphScale());
  double color[3];
  display->GetSelectedColor(color);
  // Colour channels are limited to the range 0 to 1 and not rejected: [2, -1, 0.5] becomes (1, 0,
  // 0.5).
  QCOMPARE(vtkVector3d(color[0], color[1], color[2]), vtkVector3d(1, 0, 0.5));
}

void qTarnelMarkupsModuleTest::pointListRoundTrip()
{
  vtkKSDLMarkupsNode* points = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode", "targets");
  points->AddControlPointWorld(vtkVector3d(1.5, 2.5, 3.5), "first");
  // The file separates its columns by commas, so a label with a comma tests that it is protected
  // when written and put together again when read.
  points->AddControlPointWorld(vtkVector3d(-4, -5, -6), "second, with a comma");
  points->AddControlPointWorld(vtkVector3d(0, 0, 100), "third");
  // Only the last point is hidden. The checks at the end look at a hidden and a visible point, so
  // one value applied to all points would fail.
  points->SetNthControlPointVisibility(2, false);
  points->SetNthControlPointDescription(0, "entry");
  const QString file = this->path("targets.fcsv");
  qTarnelIO::IOProperties save;
  save["nodeID"] = QString(points->GetID());
  save["fileName"] = file;
  QVERIFY(app()->coreIOManager()->saveNodes("MarkupsFile", save));
  QVERIFY(points->GetStorageNode()->IsA("vtkKSDLMarkupsFiducialStorageNode"));
  QVERIFY(readAll(file).startsWith("#"));

  scene()->Clear(false);
  vtkNew<vtkCollection> loaded;
  qTarnelIO::IOProperties load;
  load["fileName"] = file;
  // A name passed with the load wins over the one the file would give: the node is called
  // "reloaded" although the file is targets.fcsv.
  load["name"] = QString("reloaded");
  QVERIFY(app()->coreIOManager()->loadNodes("MarkupsFile", load, loaded));
  QCOMPARE(loaded->GetNumberOfItems(), 1);
  vtkKSDLMarkupsFiducialNode* read = vtkKSDLMarkupsFiducialNode::SafeDownCast(loaded->GetItemAsObject(0));
  QVERIFY(read);
  QCOMPARE(QString(read->GetName()), QString("reloaded"));
  QCOMPARE(read->GetNumberOfControlPoints(), 3);
  QVERIFY((worldOf(read, 1) - vtkVector3d(-4, -5, -6)).Norm() < 1e-9);
  QCOMPARE(QString::fromStdString(read->GetNthControlPointLabel(1)), QString("second, with a comma"));
  QCOMPARE(QString::fromStdString(read->GetNthControlPointDescription(0)), QString("entry"));
  QVERIFY(!read->GetNthControlPointVisibility(2));
  QVERIFY(read->GetNthControlPointVisibility(0));
}

void qTarnelMarkupsModuleTest::damagedFileRefused_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("content");
  // Breaks off in the middle of the list, so it can't be parsed. The next row is valid JSON but
  // holds no markup; both must be refused.
  QTest::newRow("not JSON") << "broken.mrk.json" << QByteArray("{\"markups\": [");
  QTest::newRow("no markups") << "empty.mrk.json" << QByteArray("{\"markups\": []}");
  QTest::newRow("unknown type")
    << "unknown.mrk.json"
    << QByteArray("{\"markups\": [{\"type\": \"Spiral\", \"controlPoints\": [{\"position\": [1, 2, 3]}]}]}");
  // The first point is good and the second has only a label. The file is refused as a whole; the
  // good point is not kept.
  QTest::newRow("point without position")
    << "noposition.mrk.json"
    << QByteArray("{\"markups\": [{\"type\": \"Fiducial\", \"controlPoints\": [{\"position\": [1, 2, 3]}, {\"label\": "
                  "\"x\"}]}]}");
  // A line holds two control points at most, so a third one refuses the file instead of being
  // dropped.
  QTest::newRow("three points of a line")
    << "line3.mrk.json"
    << QByteArray("{\"markups\": [{\"type\": \"Line\", \"controlPoints\": [{\"position\": [1, 2, 3]}, {\"position\": "
                  "[1, 2, 4]}, {\"position\": [1, 2, 5]}]}]}");
  // The header names the columns, and the x value of the one data line is the text "abc". It must
  // not be read as 0.
  QTest::newRow("point list line without a number") << "bad.fcsv" << QByteArray("# columns = id,x,y,z\n1,abc,2,3\n");
}

void qTarnelMarkupsModuleTest::damagedFileRefused()
{
  QFETCH(QString, name);
  QFETCH(QByteArray, content);
  QVERIFY(writeText(this->path(name), content));
  // Taken before the load and compared at the end, to show that nodes created before the error was
  // found do not stay behind.
  const int before = scene()->GetNumberOfNodes();
  qTarnelMarkupsReader* markups = reader<qTarnelMarkupsReader>("MarkupsFile");
  qTarnelIO::IOProperties load;
  load["fileName"] = this->path(name);
  QVERIFY(!markups->load(load));
  QVERIFY(markups->loadedNodes().isEmpty());
  // The user is told why, and the scene is as it was.
  QVERIFY(markups->userMessages()->GetNumberOfMessages() > 0);
  // The message has to contain the file name, so that the user can tell which file failed when
  // several are loaded together.
  QVERIFY(QString::fromStdString(markups->userMessages()->GetAllMessagesAsString()).contains(name));
  QCOMPARE(scene()->GetNumberOfNodes(), before);
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleTest::writerExtensions()
{
  qTarnelMarkupsWriter* writer = markupsWriter();
  vtkNew<vtkKSDLMarkupsJsonStorageNode> json;
  vtkNew<vtkKSDLMarkupsFiducialStorageNode> pointList;
  QStringList expected;
  // Collects the expected list from the storage nodes themselves, JSON first and then the point
  // list. A file type added to either class is expected from the writer without a change here, but
  // the order of the two must stay.
  for (vtkKSDLStorageNode* storage :
    { static_cast<vtkKSDLStorageNode*>(json), static_cast<vtkKSDLStorageNode*>(pointList) })
  {
    vtkStringArray* types = storage->GetSupportedWriteFileTypes();
    for (vtkIdType i = 0; i < types->GetNumberOfValues(); ++i)
    {
      expected << QString::fromStdString(types->GetValue(i));
    }
  }
  vtkNew<vtkKSDLMarkupsLineNode> line;
  // A line and a null node get the same list, so the extensions offered do not depend on the type
  // of the node.
  QCOMPARE(writer->extensions(line), expected);
  QCOMPARE(writer->extensions(nullptr), expected);
  QVERIFY(expected.first().contains(".mrk.json"));
  QVERIFY(expected.last().contains(".fcsv"));
}

void qTarnelMarkupsModuleTest::writerSwitchesStorageNode()
{
  vtkKSDLMarkupsNode* points = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode", "switching");
  points->AddControlPointWorld(vtkVector3d(1, 2, 3), "a");
  points->AddControlPointWorld(vtkVector3d(4, 5, 6), "b");
  qTarnelIO::IOProperties save;
  save["nodeID"] = QString(points->GetID());
  save["fileName"] = this->path("switching.mrk.json");
  QVERIFY(app()->coreIOManager()->saveNodes("MarkupsFile", save));
  vtkKSDLStorageNode* json = points->GetStorageNode();
  QVERIFY(json && json->IsA("vtkKSDLMarkupsJsonStorageNode"));
  // The ID is copied because the next save removes this storage node from the scene. The pointer
  // must not be used after that, while the ID can still be looked up to show that the node is
  // gone.
  const std::string jsonID = json->GetID();

  // To a point-list file: a point-list storage node replaces the JSON one.
  save["fileName"] = this->path("switching.fcsv");
  QVERIFY(app()->coreIOManager()->saveNodes("MarkupsFile", save));
  QVERIFY(points->GetStorageNode()->IsA("vtkKSDLMarkupsFiducialStorageNode"));
  QVERIFY(!scene()->GetNodeByID(jsonID));
  // The label stands between two commas, as a column of its own: the content follows the new
  // storage class and not just the file name.
  QVERIFY(readAll(this->path("switching.fcsv")).contains(",a,"));
  const std::string pointListID = points->GetStorageNode()->GetID();

  // And back to JSON.
  save["fileName"] = this->path("switching2.mrk.json");
  QVERIFY(app()->coreIOManager()->saveNodes("MarkupsFile", save));
  QVERIFY(points->GetStorageNode()->IsA("vtkKSDLMarkupsJsonStorageNode"));
  QVERIFY(!scene()->GetNodeByID(pointListID));
  // After two switches exactly one storage node is left, so nodes that have been replaced do not
  // pile up in the scene.
  QCOMPARE(scene()->GetNumberOfNodesByClass("vtkKSDLMarkupsJsonStorageNode"), 1);
  QCOMPARE(scene()->GetNumberOfNodesByClass("vtkKSDLMarkupsFiducialStorageNode"), 0);

  // The same class again: nothing is created or removed.
  const std::string sameID = points->GetStorageNode()->GetID();
  save["fileName"] = this->path("switching3.mrk.json");
  QVERIFY(app()->coreIOManager()->saveNodes("MarkupsFile", save));
  // The same ID means the storage node was kept; a new one of the same class would have another
  // ID.
  QCOMPARE(std::string(points->GetStorageNode()->GetID()), sameID);
}

void qTarnelMarkupsModuleTest::writerStorageSwitchEdges()
{
  TestWriter writer;
  // Each expected message is announced right before the call that causes it. Both refusals only
  // log: the first for a null node, the second for a node that is in no scene.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("failed: invalid storable node"));
  writer.setStorageNodeClass(nullptr, "vtkKSDLMarkupsJsonStorageNode");
  vtkNew<vtkKSDLMarkupsFiducialNode> outside;
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("failed: invalid scene"));
  writer.setStorageNodeClass(outside, "vtkKSDLMarkupsJsonStorageNode");
  QVERIFY(!outside->GetStorageNode());

  // A node without a storage node gets one; a class that is no storage node
  // leaves the node as it was and adds nothing.
  vtkKSDLMarkupsNode* points = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  writer.setStorageNodeClass(points, "vtkKSDLMarkupsFiducialStorageNode");
  QVERIFY(points->GetStorageNode() && points->GetStorageNode()->IsA("vtkKSDLMarkupsFiducialStorageNode"));
  // Counted after the successful switch, so the comparison below covers the failed one alone.
  const int nodes = scene()->GetNumberOfNodes();
  QTest::ignoreMessage(QtCriticalMsg,
    QRegularExpression("failed: cannot create new storage node of class +\"vtkKSDLMarkupsLineNode\""));
  // The class exists and is a node class, but not a storage node. The check has to come before the
  // old storage node is given up, since the points must still have it afterwards.
  writer.setStorageNodeClass(points, "vtkKSDLMarkupsLineNode");
  QVERIFY(points->GetStorageNode()->IsA("vtkKSDLMarkupsFiducialStorageNode"));
  QCOMPARE(scene()->GetNumberOfNodes(), nodes);
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleTest::annotationKinds_data()
{
  QTest::addColumn<QVariantMap>("options");
  QTest::addColumn<QString>("className");
  QTest::addColumn<int>("points");
  // With two kinds chosen the point list wins over the ROI, so the order in which the reader tests
  // the kinds matters.
  QTest::newRow("fiducial and roi: fiducial")
    << QVariantMap{ { "fiducial", true }, { "roi", true } } << "vtkKSDLMarkupsFiducialNode" << 2;
  QTest::newRow("ruler") << QVariantMap{ { "fiducial", false }, { "ruler", true } } << "vtkKSDLMarkupsLineNode" << 2;
  // The -1 tells the test not to compare the number of control points for this row, as the second
  // point of the file gives the size of the box.
  QTest::newRow("roi") << QVariantMap{ { "roi", true } } << "vtkKSDLMarkupsROINode" << -1;
  // An empty class name marks the row in which the load must fail. Its point count is not used.
  QTest::newRow("none chosen") << QVariantMap{} << "" << 0;
}

void qTarnelMarkupsModuleTest::annotationKinds()
{
  QFETCH(QVariantMap, options);
  QFETCH(QString, className);
  QFETCH(int, points);
  // A comment line and two point lines, whose first three numbers are the coordinates. All rows
  // load this same file, so the options alone decide which node comes of it.
  QVERIFY(writeText(this->path("two.acsv"), "# annotation\npoint|10|20|30|1|1\npoint|15|25|35|0|1\n"));
  qTarnelAnnotationsReader* annotations = reader<qTarnelAnnotationsReader>("AnnotationFile");
  // The options become the properties of the load, and the file name is added to them, just as the
  // options widget supplies both together.
  qTarnelIO::IOProperties load = options;
  load["fileName"] = this->path("two.acsv");
  const int before = scene()->GetNumberOfNodes();
  if (className.isEmpty())
  {
    QVERIFY(!annotations->load(load));
    QVERIFY(annotations->loadedNodes().isEmpty());
    QCOMPARE(scene()->GetNumberOfNodes(), before);
    // The user is told why.
    const QString told = QString::fromStdString(annotations->userMessages()->GetAllMessagesAsString());
    QVERIFY2(told.contains("no annotation kind (fiducial, ruler or ROI) chosen"), qPrintable(told));
    return;
  }
  QVERIFY(annotations->load(load));
  QCOMPARE(annotations->loadedNodes().size(), 1);
  vtkKSDLMarkupsNode* node =
    vtkKSDLMarkupsNode::SafeDownCast(scene()->GetNodeByID(annotations->loadedNodes()[0].toUtf8()));
  QVERIFY(node);
  QCOMPARE(QString(node->GetClassName()), className);
  if (points >= 0)
  {
    QCOMPARE(node->GetNumberOfControlPoints(), points);
  }
  // No name is given, so the node is named after the file without its extension.
  QCOMPARE(QString(node->GetName()), QString("two"));
  if (vtkKSDLMarkupsROINode* roi = vtkKSDLMarkupsROINode::SafeDownCast(node))
  {
    double center[3];
    roi->GetCenter(center);
    QCOMPARE(vtkVector3d(center[0], center[1], center[2]), vtkVector3d(10, 20, 30));
    // The second point holds the radii.
    double size[3];
    roi->GetSize(size);
    // A radius is half a side, so the second point (15, 25, 35) doubles to the size (30, 50, 70).
    // The first point is the centre.
    QCOMPARE(vtkVector3d(size[0], size[1], size[2]), vtkVector3d(30, 50, 70));
  }
}

void qTarnelMarkupsModuleTest::annotationNames()
{
  // The file name has two dots, and the node's name ends at the first of them: "ab.cd.acsv" gives
  // "ab".
  QVERIFY(writeText(this->path("ab.cd.acsv"), "point|1|2|3\n"));
  qTarnelAnnotationsReader* annotations = reader<qTarnelAnnotationsReader>("AnnotationFile");
  qTarnelIO::IOProperties load;
  load["fileName"] = this->path("ab.cd.acsv");
  load["fiducial"] = true;
  QVERIFY(annotations->load(load));
  vtkKSDLNode* first = scene()->GetNodeByID(annotations->loadedNodes()[0].toUtf8());
  QCOMPARE(QString(first->GetName()), QString("ab"));
  // With a name, the node gets the scene's unique name for it; its own name
  // does not count as taken.
  load["name"] = QString("ab");
  // The first node already has the name "ab" in this scene, so the second must get another one
  // that still begins with "ab".
  QVERIFY(annotations->load(load));
  vtkKSDLNode* second = scene()->GetNodeByID(annotations->loadedNodes()[0].toUtf8());
  // The reader reports only the nodes of its latest load, so entry 0 now stands for the second
  // node and not for the first.
  QVERIFY(second != first);
  QVERIFY(QString(second->GetName()) != QString("ab"));
  QVERIFY(QString(second->GetName()).startsWith("ab"));
  load["name"] = QString("brand new");
  QVERIFY(annotations->load(load));
  QCOMPARE(QString(scene()->GetNodeByID(annotations->loadedNodes()[0].toUtf8())->GetName()), QString("brand new"));
  // A name list from the options widget names the node by its first entry.
  load["name"] = QStringList() << "listed"
                               << "other";
  QVERIFY(annotations->load(load));
  QCOMPARE(QString(scene()->GetNodeByID(annotations->loadedNodes()[0].toUtf8())->GetName()), QString("listed"));
}

void qTarnelMarkupsModuleTest::annotationOptionsGuessKind_data()
{
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<QString>("checked");
  // A capital letter counts when it stands alone between separators: the M in "study_M_3" selects
  // the ruler, the R in the next row the ROI.
  QTest::newRow("ruler") << (QStringList() << "study_M_3.acsv") << "ruler";
  QTest::newRow("roi") << (QStringList() << "R.acsv") << "roi";
  // "FM" holds two capital letters but neither stands alone. The expected "fiducial" is the
  // widget's starting choice and not a match of the F.
  QTest::newRow("letters together: nothing") << (QStringList() << "FM.acsv") << "fiducial";
  QTest::newRow("lower case: nothing") << (QStringList() << "case_m.acsv") << "fiducial";
  // With several files the names are gone through in order: the F of the first selects the point
  // list, then the R of the second changes it to the ROI.
  QTest::newRow("last match decides") << (QStringList() << "a_F.acsv"
                                                        << "b_R_c.acsv")
                                      << "roi";
}

void qTarnelMarkupsModuleTest::annotationOptionsGuessKind()
{
  QFETCH(QStringList, names);
  QFETCH(QString, checked);
  QStringList paths;
  for (const QString& name : names)
  {
    // The files are really created, because the widget passes over paths that do not exist, as
    // annotationOptionsNames() shows.
    QVERIFY(writeText(this->path(name), "point|1|2|3\n"));
    paths << this->path(name);
  }
  qTarnelAnnotationsIOOptionsWidget widget;
  QCOMPARE(widget.objectName(), QString("qTarnelAnnotationModuleIOOptionsWidget"));
  // A fresh widget: a point list, no name.
  QCOMPARE(widget.properties().value("fiducial").toBool(), true);
  QCOMPARE(widget.properties().value("ruler").toBool(), false);
  QVERIFY(!widget.properties().contains("name"));
  widget.setFileNames(paths);
  // Checks all three kinds and not just the expected one, so exactly one of them is on.
  for (const char* kind : { "fiducial", "ruler", "roi" })
  {
    QCOMPARE(widget.properties().value(kind).toBool(), checked == kind);
  }
  QCOMPARE(widget.properties().value("fileName").toStringList(), paths);
}

void qTarnelMarkupsModuleTest::annotationOptionsNames()
{
  QVERIFY(writeText(this->path("one.x.acsv"), "point|1|2|3\n"));
  QVERIFY(writeText(this->path("two.acsv"), "point|1|2|3\n"));
  qTarnelAnnotationsIOOptionsWidget widget;
  // The file in the middle does not exist. It adds no name, so the line edit shows "one; two".
  widget.setFileNames(
    QStringList() << this->path("one.x.acsv") << this->path("missing.acsv") << this->path("two.acsv"));
  QLineEdit* name = widget.findChild<QLineEdit*>("NameLineEdit");
  QVERIFY(name);
  QCOMPARE(name->text(), QString("one; two"));
  QCOMPARE(widget.properties().value("name").toStringList(), QStringList() << "one"
                                                                           << "two");
  // The text is split at each semicolon and the parts are trimmed. The empty part in the middle is
  // kept, so " a ;; b" gives three entries and "b" stays the third.
  name->setText(" a ;; b");
  QCOMPARE(widget.properties().value("name").toStringList(), QStringList() << "a"
                                                                           << ""
                                                                           << "b");
  // An empty line edit gives no "name" property at all, which a reader can tell from a list with
  // one empty name.
  name->clear();
  QVERIFY(!widget.properties().contains("name"));
  QRadioButton* roi = widget.findChild<QRadioButton*>("ROIRadioButton");
  QVERIFY(roi);
  // A click as the user would make it. The radio buttons exclude one another, so choosing the ROI
  // also takes back the point list.
  roi->click();
  QCOMPARE(widget.properties().value("roi").toBool(), true);
  QCOMPARE(widget.properties().value("fiducial").toBool(), false);
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleTest::defaultDisplaySettingsWritten()
{
  // Opens the store that belongs to the organization and application names set in main(), under
  // the temporary home folder, so the settings of the person running the tests are not touched.
  QSettings settings;
  settings.remove("Markups");
  vtkNew<vtkKSDLMarkupsDisplayNode> display;
  display->SetGlyphScale(2.5);
  display->SetLineColorFadingHueOffset(0.125);
  display->SetSelectedColor(0.2, 0.4, 0.6);
  display->SetSnapMode(vtkKSDLMarkupsDisplayNode::SnapModeUnconstrained);
  qTarnelMarkupsModule::writeDefaultMarkupsDisplaySettings(display);
  // Takes in what was written through other settings objects before the keys are counted.
  settings.sync();
  settings.beginGroup("Markups");
  // The writer stores 30 display settings. Whoever adds or removes one has to change this number,
  // and also the one in sceneChangeReadsAndWritesDefaults().
  QCOMPARE(settings.childKeys().size(), 30);
  settings.endGroup();
  QCOMPARE(settings.value("Markups/GlyphScale").toDouble(), 2.5);
  QCOMPARE(settings.value("Markups/LineColorFadingHueOffset").toDouble(), 0.125);
  // The glyph type and the snap mode are stored by name and not by number, so stored settings stay
  // valid if the numbers change.
  QCOMPARE(settings.value("Markups/GlyphType").toString(), QString(display->GetGlyphTypeAsString()));
  QCOMPARE(settings.value("Markups/SnapMode").toString(),
    QString(vtkKSDLMarkupsDisplayNode::GetSnapModeAsString(vtkKSDLMarkupsDisplayNode::SnapModeUnconstrained)));
  const QColor color = settings.value("Markups/SelectedColor").value<QColor>();
  // QColor keeps each channel as a 16-bit integer, so 0.2 does not return exactly. The tolerance
  // allows for this rounding.
  QVERIFY(std::fabs(color.redF() - 0.2) < 1e-3 && std::fabs(color.greenF() - 0.4) < 1e-3 &&
          std::fabs(color.blueF() - 0.6) < 1e-3);
  QCOMPARE(color.alphaF(), 1.0);

  // Read back into another node: the same values.
  vtkNew<vtkKSDLMarkupsDisplayNode> other;
  qTarnelMarkupsModule::readDefaultMarkupsDisplaySettings(other);
  QCOMPARE(other->GetGlyphScale(), 2.5);
  QCOMPARE(other->GetLineColorFadingHueOffset(), 0.125);
  QCOMPARE(other->GetSnapMode(), int(vtkKSDLMarkupsDisplayNode::SnapModeUnconstrained));
  double rgb[3];
  other->GetSelectedColor(rgb);
  QVERIFY(std::fabs(rgb[0] - 0.2) < 1e-3 && std::fabs(rgb[1] - 0.4) < 1e-3 && std::fabs(rgb[2] - 0.6) < 1e-3);
  // Removes the whole group, because stored values would otherwise reach the tests that follow.
  settings.remove("Markups");
}

void qTarnelMarkupsModuleTest::defaultDisplaySettingsRead()
{
  QSettings settings;
  settings.remove("Markups");
  vtkNew<vtkKSDLMarkupsDisplayNode> display;
  // A second new node serves as the reference, so the test needs no fixed numbers and still holds
  // when the defaults of the class change.
  vtkNew<vtkKSDLMarkupsDisplayNode> untouched;
  // Empty settings change nothing.
  qTarnelMarkupsModule::readDefaultMarkupsDisplaySettings(display);
  QCOMPARE(display->GetGlyphScale(), untouched->GetGlyphScale());
  QCOMPARE(display->GetOpacity(), untouched->GetOpacity());
  // Only the glyph scale stored: only it changes.
  settings.setValue("Markups/GlyphScale", 7.5);
  // A text property is stored as well, but with the value of a new node, so the glyph scale is the
  // one setting that differs.
  settings.setValue("Markups/TextProperty",
    QString::fromStdString(vtkKSDLMarkupsDisplayNode::GetTextPropertyAsString(untouched->GetTextProperty())));
  qTarnelMarkupsModule::readDefaultMarkupsDisplaySettings(display);
  QCOMPARE(display->GetGlyphScale(), 7.5);
  QCOMPARE(display->GetTextScale(), untouched->GetTextScale());
  QCOMPARE(display->GetGlyphType(), untouched->GetGlyphType());
  // A value that is no number reads as 0.
  settings.setValue("Markups/Opacity", "much");
  qTarnelMarkupsModule::readDefaultMarkupsDisplaySettings(display);
  // The stored text turns into the number 0 and is applied. This differs from the JSON reader,
  // which passes over a display value of the wrong type.
  QCOMPARE(display->GetOpacity(), 0.0);
  settings.remove("Markups");
}

void qTarnelMarkupsModuleTest::defaultDisplaySettingsLeaveTheSettingsFileAlone()
{
  // Read and written through the application's settings object: what it
  // holds that is not written yet stays so (a settings object of the
  // module's own would rewrite the file at once).
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  QVERIFY(app);
  // The application's own settings object, shared with the module. Only through it can values that
  // are not yet in the file be seen by both sides.
  QSettings* settings = app->userSettings();
  settings->setValue("Markups/GlyphScale", 4.5);
  // Set up after the glyph scale is stored and before the marker key below, so the marker is a
  // change the file does not have yet.
  const qTarnelGUITestSettingsFile file(settings);
  settings->setValue("MarkupsTest/NotWrittenYet", 3);
  vtkNew<vtkKSDLMarkupsDisplayNode> display;
  qTarnelMarkupsModule::readDefaultMarkupsDisplaySettings(display);
  QCOMPARE(display->GetGlyphScale(), 4.5);
  display->SetGlyphScale(1.5);
  qTarnelMarkupsModule::writeDefaultMarkupsDisplaySettings(display);
  QCOMPARE(settings->value("Markups/GlyphScale").toDouble(), 1.5);
  QVERIFY(file.unchanged());
  // Once the settings are synced, the file must hold both the marker and the new scale: the
  // module's values were waiting together with the rest and none was lost.
  const QByteArray after = file.synced();
  QVERIFY(after.contains("NotWrittenYet=3"));
  QVERIFY(after.contains("GlyphScale=1.5"));
  // Written again with nothing changed (as at every start), the defaults
  // leave the file as it is.
  const qTarnelGUITestSettingsFile written(settings);
  qTarnelMarkupsModule::writeDefaultMarkupsDisplaySettings(display);
  QVERIFY(written.notRewritten());
  // Both groups are removed, the marker's too, since the settings object lives on after this test.
  settings->remove("MarkupsTest");
  settings->remove("Markups");
}

void qTarnelMarkupsModuleTest::defaultDisplaySettingsUnknownGlyph()
{
  QSettings settings;
  settings.remove("Markups");
  settings.setValue("Markups/GlyphType", "NoSuchGlyph");
  vtkNew<vtkKSDLMarkupsDisplayNode> display;
  qTarnelMarkupsModule::readDefaultMarkupsDisplaySettings(display);
  // The stored name matches no glyph, and the node is expected at type 6. The type is given as a
  // number here, so the check depends on the numbering of the glyph types.
  QCOMPARE(display->GetGlyphType(), 6);
  settings.remove("Markups");
}

void qTarnelMarkupsModuleTest::defaultDisplaySettingsNullNode()
{
  QSettings settings;
  settings.remove("Markups");
  QTest::ignoreMessage(QtCriticalMsg,
    QRegularExpression("readDefaultMarkupsDisplaySettings.* failed: markupsDisplayNode is invalid"));
  // Both functions log a null node and return. The group was removed before, so the missing key at
  // the end shows that the second one stored nothing.
  qTarnelMarkupsModule::readDefaultMarkupsDisplaySettings(nullptr);
  QTest::ignoreMessage(QtCriticalMsg,
    QRegularExpression("writeDefaultMarkupsDisplaySettings.* failed: markupsDisplayNode is invalid"));
  qTarnelMarkupsModule::writeDefaultMarkupsDisplaySettings(nullptr);
  settings.sync();
  QVERIFY(!settings.contains("Markups/GlyphScale"));
}

void qTarnelMarkupsModuleTest::sceneChangeReadsAndWritesDefaults()
{
  QSettings settings;
  settings.remove("Markups");
  // Stored before the scene is set, because setting the scene is what makes the module read the
  // settings.
  settings.setValue("Markups/GlyphScale", 4.25);
  // The module reads the user's defaults into the logic's default display
  // node on every scene, then writes every key.
  this->Module->setKSDLScene(scene());
  QCOMPARE(this->logic()->GetDefaultMarkupsDisplayNode()->GetGlyphScale(), 4.25);
  settings.sync();
  settings.beginGroup("Markups");
  // One key was there before, and now there are 30: the module has added the current value of each
  // of the others.
  QCOMPARE(settings.childKeys().size(), 30);
  settings.endGroup();
  // New markups take the defaults.
  vtkKSDLMarkupsNode* points = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  QCOMPARE(points->GetMarkupsDisplayNode()->GetGlyphScale(), 4.25);
  settings.remove("Markups");
  vtkNew<vtkKSDLMarkupsDisplayNode> fresh;
  // The logic and its default display node are shared by all tests, so the glyph scale is put back
  // to that of a new node.
  this->logic()->GetDefaultMarkupsDisplayNode()->SetGlyphScale(fresh->GetGlyphScale());
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  // Declared before the application, so the folder is removed only after the application has been
  // destroyed and has written its last files.
  QTemporaryDir home;
  // The home, configuration, cache and temporary folders all move into the test's folder. This has
  // to come before the application is created, since paths worked out earlier would still lead to
  // the user's own folders.
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  // The fixture application home comes from a macro of the build. The modules that initTestCase()
  // loads are searched for under the application's home.
  qputenv("TARNEL_HOME", TARNEL_MARKUPS_FIXTURE_HOME);
  // These two names decide which file a QSettings object without arguments opens, so they are set
  // before any settings are used.
  QCoreApplication::setOrganizationName("TarnelMarkupsTest");
  QCoreApplication::setApplicationName("TarnelMarkupsTest");
  qKSDLWidget::preInitializeApplication();
  // Arrays and not string literals, because the arguments are passed as pointers to characters
  // that may be changed.
  char program[] = "qTarnelMarkupsModuleTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  char* appArgv[] = { program, testing, noPython, nullptr };
  // Counts the three arguments without the closing null pointer. Qt keeps a reference to this
  // variable, so it has to live as long as the application.
  int appArgc = 3;
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    // The inner block destroys the test object, and with it the temporary folder, while the
    // application still exists.
    qTarnelMarkupsModuleTest tester;
    // The command line of the program goes to Qt Test and not to the application, which has its
    // own fixed arguments. The result is 0 only when no test failed.
    status = QTest::qExec(&tester, argc, argv);
  }
  return status;
}

#include "qTarnelMarkupsModuleTest.moc"
