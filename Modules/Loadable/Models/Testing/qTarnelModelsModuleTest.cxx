// Tests of the Models module in a running application: model files read in
// LPS and RAS (points placed accordingly, a system named in the file winning),
// refused files adding nothing, the reader's confidence, names and messages,
// the coordinate-system option, the module's registrations and the panel.
#include "qTarnelGUITestIO.h"

#include <qTarnelModelsIOOptionsWidget.h>
#include <qTarnelModelsModule.h>
#include <qTarnelModelsModuleWidget.h>
#include <qTarnelModelsReader.h>

#include <vtkTarnelModelsLogic.h>

#include <qKSDLSubjectHierarchyTreeView.h>

#include <qTarnelSubjectHierarchyPluginHandler.h>
#include <qTarnelSubjectHierarchyPluginLogic.h>

#include <qTarnelApplication.h>
#include <qTarnelFileDialog.h>
#include <qTarnelIOManager.h>

#include <qKSDLDisplayNodeWidget.h>

#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLStorageNode.h>

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace
{
vtkKSDLScene* scene()
{
  return qTarnelApplication::application()->ksdlScene();
}

bool writeText(const QString& path, const QByteArray& text)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

/// The second point of the tetrahedron of the GUI test files (10 0 0 in
/// the file) as the scene has it.
QList<double> secondPoint(vtkKSDLModelNode* model)
{
  double point[3];
  model->GetPolyData()->GetPoint(1, point);
  return QList<double>() << point[0] << point[1] << point[2];
}
} // namespace

//-----------------------------------------------------------------------------
class qTarnelModelsModuleTest : public QObject
{
  Q_OBJECT
private slots:
  void init();
  void logicReadsInTheChosenCoordinateSystem();
  void logicRefusesDamagedFiles();
  void readerConfidence_data();
  void readerConfidence();
  void readerLoadsNamesAndMessages();
  void optionsWidgetCoordinateSystem();
  void moduleRegistrationsAndPanel();

private:
  QTemporaryDir Folder;
};

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::init()
{
  scene()->Clear(false);
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::logicReadsInTheChosenCoordinateSystem()
{
  const QString file = this->Folder.filePath("tetra.vtk");
  QVERIFY(qTarnelGUITestFiles::writeModel(file));
  vtkNew<vtkTarnelModelsLogic> logic;
  logic->SetKSDLScene(scene());
  vtkKSDLModelNode* lps = logic->AddModel(file.toUtf8().constData(), vtkKSDLStorageNode::CoordinateSystemLPS);
  QVERIFY(lps);
  QCOMPARE(QString(lps->GetName()), QString("tetra"));
  QCOMPARE(secondPoint(lps), QList<double>() << -10.0 << -0.0 << 0.0);
  QVERIFY(lps->GetDisplayNode());
  QVERIFY(lps->GetStorageNode());

  vtkKSDLModelNode* ras = logic->AddModel(file.toUtf8().constData(), vtkKSDLStorageNode::CoordinateSystemRAS);
  QVERIFY(ras);
  QCOMPARE(secondPoint(ras), QList<double>() << 10.0 << 0.0 << 0.0);
  QVERIFY(QString(ras->GetName()) != "tetra");

  // A file naming its system is read in it whatever was chosen.
  const QString marked = this->Folder.filePath("marked.vtk");
  QVERIFY(writeText(marked, "# vtk DataFile Version 3.0\n3D output. SPACE=RAS\nASCII\nDATASET POLYDATA\n"
                            "POINTS 3 float\n0 0 0\n10 0 0\n0 20 0\nPOLYGONS 1 4\n3 0 1 2\n"));
  vtkKSDLModelNode* named = logic->AddModel(marked.toUtf8().constData(), vtkKSDLStorageNode::CoordinateSystemLPS);
  QVERIFY(named);
  QCOMPARE(secondPoint(named), QList<double>() << 10.0 << 0.0 << 0.0);
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::logicRefusesDamagedFiles()
{
  vtkNew<vtkTarnelModelsLogic> logic;
  logic->SetKSDLScene(scene());
  const int before = scene()->GetNumberOfNodes();
  vtkNew<vtkKSDLMessageCollection> messages;
  QVERIFY(!logic->AddModel(this->Folder.filePath("missing.vtk").toUtf8().constData(), 1, messages));
  QVERIFY(messages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) > 0);
  const QString damaged = this->Folder.filePath("damaged.vtk");
  QVERIFY(writeText(damaged, "# vtk DataFile Version 3.0\nx\nASCII\nDATASET POLYDATA\nPOINTS 3 float\n0 0 0\n"
                             "POLYGONS 1 4\n3 0 1 9\n"));
  messages->ClearMessages();
  QVERIFY(!logic->AddModel(damaged.toUtf8().constData(), 1, messages));
  QVERIFY(messages->GetNumberOfMessages() > 0);
  QCOMPARE(scene()->GetNumberOfNodes(), before);
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::readerConfidence_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<double>("confidence");
  QTest::newRow("polydata") << "mesh.vtk" << QByteArray("# vtk DataFile Version 3.0\nx\nASCII\nDATASET POLYDATA\n")
                            << 0.6;
  QTest::newRow("structured points")
    << "image.vtk" << QByteArray("# vtk DataFile Version 3.0\nx\nASCII\nDATASET STRUCTURED_POINTS\n") << 0.0;
  QTest::newRow("stl") << "mesh.stl" << QByteArray("solid x\n") << 0.54;
  QTest::newRow("other") << "mesh.txt" << QByteArray("x") << 0.0;
}

void qTarnelModelsModuleTest::readerConfidence()
{
  QFETCH(QString, name);
  QFETCH(QByteArray, content);
  QFETCH(double, confidence);
  const QString path = this->Folder.filePath(name);
  QVERIFY(writeText(path, content));
  qTarnelModelsReader reader;
  QCOMPARE(reader.canLoadFileConfidence(path), confidence);
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::readerLoadsNamesAndMessages()
{
  const QString file = this->Folder.filePath("tetra.vtk");
  QVERIFY(qTarnelGUITestFiles::writeModel(file));
  qTarnelModelsReader noLogic;
  qTarnelIO::IOProperties properties;
  properties["fileName"] = file;
  QVERIFY(!noLogic.load(properties));

  vtkNew<vtkTarnelModelsLogic> logic;
  logic->SetKSDLScene(scene());
  qTarnelModelsReader reader(logic);
  reader.setKSDLScene(scene());
  QCOMPARE(reader.fileType(), QString("ModelFile"));
  // Default: LPS.
  QVERIFY(reader.load(properties));
  vtkKSDLModelNode* first =
    vtkKSDLModelNode::SafeDownCast(scene()->GetNodeByID(reader.loadedNodes().first().toUtf8().constData()));
  QVERIFY(first);
  QCOMPARE(secondPoint(first)[0], -10.0);
  // RAS, and a name taken already.
  properties["coordinateSystem"] = vtkKSDLStorageNode::CoordinateSystemRAS;
  properties["name"] = "tetra";
  QVERIFY(reader.load(properties));
  vtkKSDLModelNode* second =
    vtkKSDLModelNode::SafeDownCast(scene()->GetNodeByID(reader.loadedNodes().first().toUtf8().constData()));
  QVERIFY(second && second != first);
  QCOMPARE(secondPoint(second)[0], 10.0);
  QVERIFY(QString(second->GetName()) != "tetra");
  QVERIFY(QString(second->GetName()).startsWith("tetra"));

  // Only the latest load's messages are kept.
  properties["fileName"] = this->Folder.filePath("missing.vtk");
  QVERIFY(!reader.load(properties));
  QVERIFY(reader.loadedNodes().isEmpty());
  const int failures = reader.userMessages()->GetNumberOfMessages();
  QVERIFY(failures > 0);
  properties["fileName"] = file;
  QVERIFY(reader.load(properties));
  QCOMPARE(reader.userMessages()->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent), 0);
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::optionsWidgetCoordinateSystem()
{
  qTarnelModelsIOOptionsWidget widget;
  QVERIFY(!widget.properties().contains("coordinateSystem"));
  QComboBox* box = widget.findChild<QComboBox*>("coordinateSystemComboBox");
  QVERIFY(box);
  QCOMPARE(box->count(), 3);
  box->setCurrentIndex(2);
  QCOMPARE(widget.properties().value("coordinateSystem").toInt(), int(vtkKSDLStorageNode::CoordinateSystemRAS));
  box->setCurrentIndex(1);
  QCOMPARE(widget.properties().value("coordinateSystem").toInt(), int(vtkKSDLStorageNode::CoordinateSystemLPS));
  box->setCurrentIndex(0);
  QVERIFY(widget.properties().contains("coordinateSystem"));
  QCOMPARE(widget.properties().value("coordinateSystem").toInt(),
    vtkKSDLStorageNode::GetCoordinateSystemTypeFromString("Default"));
}

//-----------------------------------------------------------------------------
void qTarnelModelsModuleTest::moduleRegistrationsAndPanel()
{
  qTarnelModelsModule module;
  module.initialize(qTarnelApplication::application()->applicationLogic());
  module.setKSDLScene(scene());
  QCOMPARE(module.associatedNodeTypes(), QStringList() << "vtkKSDLModelNode" << "vtkKSDLModelDisplayNode");
  qTarnelIOManager* ioManager = qTarnelApplication::application()->ioManager();
  bool readerFound = false;
  for (qTarnelFileReader* reader : ioManager->readers("ModelFile"))
  {
    readerFound = readerFound || qobject_cast<qTarnelModelsReader*>(reader);
  }
  QVERIFY(readerFound);
  QVERIFY(!ioManager->writers("ModelFile").isEmpty());

  const QString file = this->Folder.filePath("tetra.vtk");
  QVERIFY(qTarnelGUITestFiles::writeModel(file));
  qTarnelIO::IOProperties properties;
  properties["fileName"] = file;
  vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(ioManager->loadNodesAndGetFirst("ModelFile", properties));
  QVERIFY(model);

  qTarnelModelsModuleWidget* panel = dynamic_cast<qTarnelModelsModuleWidget*>(module.widgetRepresentation());
  QVERIFY(panel);
  panel->enter();
  qKSDLSubjectHierarchyTreeView* tree = panel->findChild<qKSDLSubjectHierarchyTreeView*>("SubjectHierarchyTreeView");
  QVERIFY(tree);
  QVERIFY(tree->currentNode() == model);
  qKSDLDisplayNodeWidget* display = panel->findChild<qKSDLDisplayNodeWidget*>("ModelDisplayWidget");
  QVERIFY(display);
  display->setVisibility(false);
  QCOMPARE(model->GetDisplayNode()->GetVisibility(), 0);
  display->setVisibility(true);
  QCOMPARE(model->GetDisplayNode()->GetVisibility(), 1);
  tree->setCurrentNode(nullptr);
  QVERIFY(panel->setEditedNode(model->GetDisplayNode()));
  QVERIFY(tree->currentNode() == model);
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  QCoreApplication::setOrganizationName("TarnelModelsModuleTest");
  QCoreApplication::setApplicationName("TarnelModelsModuleTest");
  char program[] = "qTarnelModelsModuleTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  char* appArgv[] = { program, testing, noPython, nullptr };
  int appArgc = 3;
  qTarnelApplication app(appArgc, appArgv);
  // The subject hierarchy follows the scene as the Subject Hierarchy module
  // makes it do in the application.
  qTarnelSubjectHierarchyPluginLogic* pluginLogic = new qTarnelSubjectHierarchyPluginLogic();
  qTarnelSubjectHierarchyPluginHandler::instance()->setPluginLogic(pluginLogic);
  pluginLogic->setKSDLScene(app.ksdlScene());
  int status = 0;
  {
    qTarnelModelsModuleTest tester;
    status = QTest::qExec(&tester, argc, argv);
  }
  pluginLogic->setKSDLScene(nullptr);
  delete pluginLogic;
  qTarnelSubjectHierarchyPluginHandler::cleanup();
  return status;
}

#include "qTarnelModelsModuleTest.moc"
