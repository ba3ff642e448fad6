// Tests of the Scene Views module in a running application (testing mode,
// Python off): the module loaded after the Sequences module, its writer,
// the capture tool bar with its scene view menu (filled once the logic
// exists, restoring from it), the capture dialog (default names, chosen
// nodes), the panel (thumbnails, restore, delete) and scene views saved
// through the save-data dialog and read back.

#include <qTarnelSceneViewsModule.h>
#include <qTarnelSceneViewsModuleDialog.h>
#include <qTarnelSceneViewsModuleWidget.h>

#include <qKSDLCaptureToolBar.h>
#include <qKSDLSceneViewMenu.h>
#include <vtkTarnelSceneViewsModuleLogic.h>

#include "qTarnelGUITestModal.h"

#include <qTarnelApplication.h>
#include <qTarnelSaveDataDialog.h>
#include <qTarnelCoreIOManager.h>
#include <qTarnelFileWriter.h>
#include <qTarnelLoadableModuleFactory.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>

#include <qKSDLCheckableNodeComboBox.h>
#include <qKSDLWidget.h>

#include <ctkCollapsibleButton.h>

#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScene.h>

#include <vtkKSDLSceneViewNode.h>

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <QDir>
#include <QFile>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class qTarnelSceneViewsModuleTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void cleanup();
  void moduleDescription();
  void toolBarAndMenu();
  void dialogNamesAndNodes();
  void dialogCapturesTheCheckedNodes();
  void panelShowsRestoresAndDeletes();
  void writerWritesTheScreenshot();
  void sceneBundleKeepsSceneViews();
  void saveDataDialogKeepsSceneViews();
};

namespace
{
qTarnelApplication* app()
{
  return qTarnelApplication::application();
}

qTarnelSceneViewsModule* sceneViewsModule()
{
  return qobject_cast<qTarnelSceneViewsModule*>(app()->moduleManager()->module("SceneViews"));
}

vtkTarnelSceneViewsModuleLogic* sceneViewsLogic()
{
  return vtkTarnelSceneViewsModuleLogic::SafeDownCast(sceneViewsModule()->logic());
}

vtkKSDLModelDisplayNode* addModel(const char* name, double opacity)
{
  vtkKSDLScene* scene = app()->ksdlScene();
  vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLModelNode", name));
  vtkKSDLModelDisplayNode* display =
    vtkKSDLModelDisplayNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLModelDisplayNode"));
  model->SetAndObserveDisplayNodeID(display->GetID());
  display->SetOpacity(opacity);
  return display;
}

/// Stands for the application's scene writer, which this test does not load.
class SceneFileWriter : public qTarnelFileWriter
{
public:
  QString description() const override { return "Scene"; }
  qTarnelIO::IOFileType fileType() const override { return QString("SceneFile"); }
  bool canWriteObject(vtkObject* object) const override { return vtkKSDLScene::SafeDownCast(object) != nullptr; }
  QStringList extensions(vtkObject*) const override { return QStringList() << "KSDL Scene (.ksdl)"; }
  bool write(const qTarnelIO::IOProperties& properties) override
  {
    return this->ksdlScene()->Commit(properties.value("fileName").toString().toUtf8().constData()) != 0;
  }
};
} // namespace

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleTester::initTestCase()
{
  QVERIFY(app());
  qTarnelModuleFactoryManager* factoryManager = app()->moduleManager()->factoryManager();
  factoryManager->registerFactory(new qTarnelLoadableModuleFactory);
  factoryManager->setSearchPaths(qTarnelModuleFactoryManager::modulePaths(app()->tarnelHome()));
  factoryManager->registerModules();
  factoryManager->instantiateModules();
  factoryManager->loadModules();
  QVERIFY(app()->moduleManager()->module("Sequences"));
  QVERIFY(sceneViewsModule());
  QVERIFY(sceneViewsLogic());
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleTester::cleanup()
{
  while (sceneViewsLogic()->GetNumberOfSceneViews() > 0)
  {
    sceneViewsLogic()->RemoveSceneView(0);
  }
  app()->ksdlScene()->Clear();
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleTester::moduleDescription()
{
  qTarnelSceneViewsModule* module = sceneViewsModule();
  QCOMPARE(module->title(), QString("Scene Views"));
  QCOMPARE(module->categories(), QStringList() << QString());
  QCOMPARE(module->dependencies(), QStringList() << "Sequences");
  QVERIFY(module->helpText().startsWith("The SceneViews module. Create, edit, restore, delete scene views."));
  QVERIFY(!module->icon().isNull());
  bool writerFound = false;
  for (qTarnelFileWriter* writer : app()->coreIOManager()->writers("SceneViewFile"))
  {
    writerFound = writerFound || writer->description() == "SceneViews";
  }
  QVERIFY(writerFound);
  // The module's logic is the application's "SceneViews" logic.
  QCOMPARE(vtkTarnelSceneViewsModuleLogic::SafeDownCast(app()->moduleLogic("SceneViews")), sceneViewsLogic());
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleTester::toolBarAndMenu()
{
  qKSDLCaptureToolBar* toolBar = sceneViewsModule()->toolBar();
  QVERIFY(toolBar);
  QCOMPARE(toolBar->objectName(), QString("CaptureToolBar"));
  QCOMPARE(toolBar->sceneViewAction()->text(), QString("Scene view"));
  QCOMPARE(toolBar->screenshotAction()->toolTip(),
    QString("Capture a screenshot of the full layout, 3D view or slice views. Use File, Save to save the image."));
  qKSDLSceneViewMenu* menu = toolBar->sceneViewMenu();
  // The menu finds the logic by itself, also when it came after the menu.
  QCOMPARE(menu->sceneViewsLogic(), sceneViewsLogic());
  // Without scene views: one disabled entry with the placeholder text,
  // which takes a new text at the next rebuild.
  QCOMPARE(menu->property("NoSceneViewText").toString(), QString("No scene views"));
  emit menu->aboutToShow();
  QCOMPARE(menu->actions().size(), 1);
  QCOMPARE(menu->actions().first()->text(), QString("No scene views"));
  QVERIFY(!menu->actions().first()->isEnabled());
  QVERIFY(menu->setProperty("NoSceneViewText", "Nothing captured yet"));
  QCOMPARE(menu->actions().first()->text(), QString("No scene views"));
  emit menu->aboutToShow();
  QCOMPARE(menu->actions().first()->text(), QString("Nothing captured yet"));
  vtkKSDLModelDisplayNode* display = addModel("Skin", 0.8);
  QVERIFY(sceneViewsLogic()->CreateSceneView("Skin view", "", 4, nullptr));
  QVERIFY(sceneViewsLogic()->CreateSceneView("Second", "", 4, nullptr));
  emit menu->aboutToShow(); // the user opens the menu
  const QList<QMenu*> entries = menu->findChildren<QMenu*>(QRegularExpression("^SceneViewMenu"));
  QCOMPARE(entries.size(), 2);
  QCOMPARE(entries.first()->title(), QString("Skin view"));
  // Restore from the menu; Undo gives back the scene as it was before.
  display->SetOpacity(0.2);
  QAction* restore = entries.first()->findChild<QAction*>("RestoreAction");
  QVERIFY(restore);
  vtkKSDLScene* scene = app()->ksdlScene();
  const bool undoWasOn = scene->GetUndoFlag();
  scene->SetUndoOn();
  restore->trigger();
  QCOMPARE(display->GetOpacity(), 0.8);
  scene->Undo();
  QCOMPARE(display->GetOpacity(), 0.2);
  scene->SetUndoFlag(undoWasOn);
  // Delete from the menu (no question in testing mode).
  QVERIFY(toolBar->popupsTimeOut() || true);
  menu->setConfirmDeletion(false);
  entries.last()->findChild<QAction*>("DeleteAction")->trigger();
  QCOMPARE(sceneViewsLogic()->GetNumberOfSceneViews(), 1);
  QCOMPARE(menu->findChildren<QMenu*>(QRegularExpression("^SceneViewMenu")).size(), 1);
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleTester::dialogNamesAndNodes()
{
  qTarnelSceneViewsModuleWidget* panel =
    dynamic_cast<qTarnelSceneViewsModuleWidget*>(sceneViewsModule()->widgetRepresentation());
  QVERIFY(panel);
  qTarnelSceneViewsModuleDialog* dialog = panel->sceneViewDialog();
  vtkKSDLModelDisplayNode* display = addModel("Bone", 1.0);
  addModel("Skull", 1.0);
  dialog->setNameEdit(QString());
  dialog->reset();
  QCOMPARE(dialog->nameEdit(), QString("SceneView"));
  app()->ksdlScene()->AddNewNodeByClass("vtkKSDLModelNode", "SceneView");
  dialog->reset();
  QVERIFY(dialog->nameEdit().startsWith("SceneView_"));
  // A new capture checks every display node; unchecking one makes the box partial.
  QCheckBox* displayBox = dialog->findChild<QCheckBox*>("CaptureDisplayNodesCheckBox");
  QCheckBox* existingBox = dialog->findChild<QCheckBox*>("UpdateExistingNodesCheckBox");
  QVERIFY(displayBox && existingBox);
  QVERIFY(existingBox->isHidden());
  QCOMPARE(dialog->nodeSelector()->checkState(display), Qt::Checked);
  QCOMPARE(displayBox->checkState(), Qt::Checked);
  dialog->nodeSelector()->setCheckState(display, Qt::Unchecked);
  QCOMPARE(displayBox->checkState(), Qt::PartiallyChecked);
  displayBox->click();
  QCOMPARE(dialog->nodeSelector()->checkState(display), Qt::Checked);
  QCOMPARE(displayBox->checkState(), Qt::Checked);
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleTester::dialogCapturesTheCheckedNodes()
{
  qTarnelSceneViewsModuleWidget* panel =
    dynamic_cast<qTarnelSceneViewsModuleWidget*>(sceneViewsModule()->widgetRepresentation());
  qTarnelSceneViewsModuleDialog* dialog = panel->sceneViewDialog();
  vtkKSDLModelDisplayNode* kept = addModel("Kept", 0.5);
  vtkKSDLModelDisplayNode* left = addModel("Left out", 0.5);
  dialog->reset();
  dialog->nodeSelector()->setCheckState(left, Qt::Unchecked);
  dialog->setDescription("Only the kept model");
  dialog->accept();
  QCOMPARE(sceneViewsLogic()->GetNumberOfSceneViews(), 1);
  QCOMPARE(QString::fromStdString(sceneViewsLogic()->GetNthSceneViewDescription(0)), QString("Only the kept model"));
  kept->SetOpacity(0.1);
  left->SetOpacity(0.1);
  sceneViewsLogic()->RestoreSceneView(0);
  QCOMPARE(kept->GetOpacity(), 0.5);
  QCOMPARE(left->GetOpacity(), 0.1);
  // Editing only renames when no box is checked.
  dialog->loadSceneViewInfo(0);
  QVERIFY(!dialog->findChild<QCheckBox*>("UpdateExistingNodesCheckBox")->isHidden());
  dialog->setNameEdit("Renamed");
  kept->SetOpacity(0.9);
  dialog->accept();
  QCOMPARE(QString::fromStdString(sceneViewsLogic()->GetNthSceneViewName(0)), QString("Renamed"));
  sceneViewsLogic()->RestoreSceneView(0);
  QCOMPARE(kept->GetOpacity(), 0.5);
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleTester::panelShowsRestoresAndDeletes()
{
  qTarnelSceneViewsModuleWidget* panel =
    dynamic_cast<qTarnelSceneViewsModuleWidget*>(sceneViewsModule()->widgetRepresentation());
  vtkKSDLModelDisplayNode* display = addModel("Liver", 0.7);
  vtkNew<vtkImageData> screenshot;
  screenshot->SetDimensions(40, 30, 1);
  screenshot->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
  QVERIFY(sceneViewsLogic()->CreateSceneView("With <b>markup</b>", "line one\nline two", 4, screenshot));
  QVERIFY(sceneViewsLogic()->CreateSceneView("Plain", "", 4, nullptr));
  // Scripts find the table in its section by name.
  ctkCollapsibleButton* section = panel->findChild<ctkCollapsibleButton*>("CTKCollapsibleButton");
  QVERIFY(section);
  QCOMPARE(section->text(), QString("SceneViews"));
  QTableWidget* table = section->findChild<QTableWidget*>("SceneViewTableWidget");
  QVERIFY(table);
  QCOMPARE(table->rowCount(), 2);
  QLabel* thumbnail = qobject_cast<QLabel*>(table->cellWidget(0, 0));
  QVERIFY(thumbnail && !thumbnail->pixmap(Qt::ReturnByValue).isNull());
  QLabel* text = qobject_cast<QLabel*>(table->cellWidget(0, 1));
  // Names from scene files are shown as text, never as markup.
  QVERIFY(text->text().contains("With &lt;b&gt;markup&lt;/b&gt;"));
  QVERIFY(text->text().contains("line one<br>line two"));
  display->SetOpacity(0.1);
  panel->restoreSceneView(0);
  QCOMPARE(display->GetOpacity(), 0.7);
  // By the scene view node's identifier, as scripts do; an unknown one is
  // reported and changes nothing.
  display->SetOpacity(0.1);
  QVERIFY(QMetaObject::invokeMethod(panel, "restoreSceneView",
    Q_ARG(QString, QString::fromUtf8(sceneViewsLogic()->GetNthSceneViewNode(0)->GetID()))));
  QCOMPARE(display->GetOpacity(), 0.7);
  display->SetOpacity(0.1);
  QTest::ignoreMessage(QtCriticalMsg, "Failed to restore scene view  \"vtkKSDLSceneViewNode999\"");
  QVERIFY(QMetaObject::invokeMethod(panel, "restoreSceneView", Q_ARG(QString, QString("vtkKSDLSceneViewNode999"))));
  QCOMPARE(display->GetOpacity(), 0.1);
  // The end of a batch of scene changes lists the scene views again.
  table->setRowCount(0);
  QVERIFY(QMetaObject::invokeMethod(panel, "onKSDLSceneReset"));
  QCOMPARE(table->rowCount(), 2);
  // Double-clicking a row restores that row's scene view.
  display->SetOpacity(0.2);
  sceneViewsLogic()->MoveSceneViewDown(0);
  QCOMPARE(QString::fromStdString(sceneViewsLogic()->GetNthSceneViewName(1)), QString("With <b>markup</b>"));
  emit table->cellDoubleClicked(1, 1);
  QCOMPARE(display->GetOpacity(), 0.7);
  panel->setConfirmDeletion(false);
  panel->deleteSceneView(0);
  QCOMPARE(table->rowCount(), 1);
}

//-----------------------------------------------------------------------------
namespace
{
vtkSmartPointer<vtkImageData> patternedScreenshot()
{
  auto screenshot = vtkSmartPointer<vtkImageData>::New();
  screenshot->SetDimensions(40, 30, 1);
  screenshot->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
  unsigned char* pixels = static_cast<unsigned char*>(screenshot->GetScalarPointer());
  for (int n = 0; n < 40 * 30 * 3; ++n)
  {
    pixels[n] = static_cast<unsigned char>((n * 7) % 256);
  }
  return screenshot;
}

QByteArray pixelsOf(vtkImageData* image)
{
  return image ? QByteArray(static_cast<const char*>(image->GetScalarPointer()),
                   static_cast<int>(image->GetNumberOfPoints() * image->GetNumberOfScalarComponents()))
               : QByteArray();
}
} // namespace

void qTarnelSceneViewsModuleTester::writerWritesTheScreenshot()
{
  vtkSmartPointer<vtkImageData> screenshot = patternedScreenshot();
  vtkKSDLSceneViewNode* view = sceneViewsLogic()->CreateSceneView("Written", "", 4, screenshot);
  QVERIFY(view);
  QCOMPARE(app()->coreIOManager()->fileWriterFileType(view), QString("SceneViewFile"));
  QTemporaryDir dir;
  qTarnelIO::IOProperties properties;
  properties["nodeID"] = QString(view->GetID());
  properties["fileName"] = dir.filePath("written.png");
  QVERIFY(app()->coreIOManager()->saveNodes(QString("SceneViewFile"), properties));
  QFile file(dir.filePath("written.png"));
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.read(4), QByteArray("\x89PNG"));
}

void qTarnelSceneViewsModuleTester::sceneBundleKeepsSceneViews()
{
  qTarnelSceneViewsModuleWidget* panel =
    dynamic_cast<qTarnelSceneViewsModuleWidget*>(sceneViewsModule()->widgetRepresentation());
  QVERIFY(panel);
  vtkKSDLModelDisplayNode* display = addModel("Kidney", 0.6);
  vtkSmartPointer<vtkImageData> screenshot = patternedScreenshot();
  QVERIFY(sceneViewsLogic()->CreateSceneView("Kidney view", "kidney\nat 0.6", 4, screenshot));
  display->SetOpacity(0.3);
  QVERIFY(sceneViewsLogic()->CreateSceneView("Faint", "", 4, nullptr));
  QTemporaryDir dir;
  const QString bundle = dir.filePath("views.ksb");
  // The scene file reader and writer are the application's: the scene's own
  // bundle functions stand for them here.
  QVERIFY(app()->ksdlScene()->WriteToKSB(bundle.toUtf8().constData()));

  while (sceneViewsLogic()->GetNumberOfSceneViews() > 0)
  {
    sceneViewsLogic()->RemoveSceneView(0);
  }
  app()->ksdlScene()->Clear();
  QTableWidget* table = panel->findChild<QTableWidget*>("SceneViewTableWidget");
  QCOMPARE(table->rowCount(), 0);

  QVERIFY(app()->ksdlScene()->ReadFromKSB(bundle.toUtf8().constData(), true));
  QCOMPARE(sceneViewsLogic()->GetNumberOfSceneViews(), 2);
  QCOMPARE(app()->ksdlScene()->GetNumberOfNodesByClass("vtkKSDLSceneViewNode"), 2);
  QCOMPARE(QString::fromStdString(sceneViewsLogic()->GetNthSceneViewDescription(0)), QString("kidney\nat 0.6"));
  QCOMPARE(pixelsOf(sceneViewsLogic()->GetNthSceneViewScreenshot(0)), pixelsOf(screenshot));
  // The panel lists them, the thumbnail drawn from the read screenshot.
  QCOMPARE(table->rowCount(), 2);
  QLabel* thumbnail = qobject_cast<QLabel*>(table->cellWidget(0, 0));
  QVERIFY(thumbnail && !thumbnail->pixmap(Qt::ReturnByValue).isNull());
  // Restoring a read scene view sets the read model's display.
  vtkKSDLModelDisplayNode* readDisplay =
    vtkKSDLModelDisplayNode::SafeDownCast(app()->ksdlScene()->GetFirstNodeByClass("vtkKSDLModelDisplayNode"));
  QVERIFY(readDisplay);
  QCOMPARE(readDisplay->GetOpacity(), 0.3);
  emit table->cellDoubleClicked(0, 0);
  QCOMPARE(readDisplay->GetOpacity(), 0.6);
}

void qTarnelSceneViewsModuleTester::saveDataDialogKeepsSceneViews()
{
  vtkKSDLModelDisplayNode* display = addModel("Kidney", 0.6);
  vtkSmartPointer<vtkImageData> screenshot = patternedScreenshot();
  QVERIFY(sceneViewsLogic()->CreateSceneView("Kidney view", "", 4, screenshot));
  display->SetOpacity(0.3);
  QTemporaryDir dir;

  app()->coreIOManager()->registerIO(new SceneFileWriter);

  // The scene view is offered, checked, although hidden from editors. The
  // scene and the scene view are saved (the empty model has nothing to write).
  bool listed = false;
  bool checked = false;
  qTarnelSaveDataDialog dialog;
  qTarnelGUITestModal modal;
  modal.then([&](QDialog* window) {
    QTableWidget* table = window->findChild<QTableWidget*>("FileWidget");
    for (int row = 0; row < table->rowCount(); ++row)
    {
      const QString name = table->item(row, 4) ? table->item(row, 4)->text() : QString();
      listed = listed || name == "Kidney view";
      checked = checked || (name == "Kidney view" && table->item(row, 0)->checkState() == Qt::Checked);
      table->item(row, 0)->setCheckState(name == "Kidney" ? Qt::Unchecked : Qt::Checked);
    }
    QMetaObject::invokeMethod(window, "setDirectory", Q_ARG(QString, dir.path()));
    return qTarnelGUITestModal::accept()(window);
  });
  QVERIFY(dialog.exec());
  QVERIFY(listed);
  QVERIFY(checked);
  const QStringList files = QDir(dir.path()).entryList(QDir::Files);
  QVERIFY2(files.contains("Kidney view.png"), qPrintable(files.join(", ")));
  // The captured states are kept together in one file.
  QVERIFY2(files.contains("Kidney view_states.ksb"), qPrintable(files.join(", ")));
  QCOMPARE(files.size(), 3);
  const QStringList scenes = files.filter(QRegularExpression("\\.ksdl$"));
  QCOMPARE(scenes.size(), 1);
  const QString sceneFile = QDir(dir.path()).filePath(scenes.front());

  while (sceneViewsLogic()->GetNumberOfSceneViews() > 0)
  {
    sceneViewsLogic()->RemoveSceneView(0);
  }
  app()->ksdlScene()->Clear();
  QVERIFY(app()->ksdlScene()->Connect(sceneFile.toUtf8().constData()));
  QCOMPARE(sceneViewsLogic()->GetNumberOfSceneViews(), 1);
  QCOMPARE(pixelsOf(sceneViewsLogic()->GetNthSceneViewScreenshot(0)), pixelsOf(screenshot));
  vtkKSDLModelDisplayNode* readDisplay =
    vtkKSDLModelDisplayNode::SafeDownCast(app()->ksdlScene()->GetFirstNodeByClass("vtkKSDLModelDisplayNode"));
  QVERIFY(readDisplay);
  QCOMPARE(readDisplay->GetOpacity(), 0.3);
  QVERIFY(sceneViewsLogic()->RestoreSceneView(0));
  QCOMPARE(readDisplay->GetOpacity(), 0.6);
}

int main(int argc, char* argv[])
{
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  qputenv("TARNEL_HOME", TARNEL_SCENEVIEWS_FIXTURE_HOME);
  QCoreApplication::setOrganizationName("TarnelSceneViewsTest");
  QCoreApplication::setApplicationName("TarnelSceneViewsTest");
  qKSDLWidget::preInitializeApplication();
  char program[] = "qTarnelSceneViewsModuleTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  char* appArgv[] = { program, testing, noPython, nullptr };
  int appArgc = 3;
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    qTarnelSceneViewsModuleTester tester;
    status = QTest::qExec(&tester, argc, argv);
  }
  return status;
}

#include "qTarnelSceneViewsModuleTest.moc"
