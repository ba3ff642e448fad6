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

#include <vtkCollection.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <QDir>
#include <QFile>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <vtkKSDLViewNode.h>
#include <ctkFittedTextBrowser.h>
#include <QToolButton>
#include <QSignalSpy>
#include <QTimer>

class qTarnelSceneViewsModuleTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void cleanup();
  void moduleDescription();
  void toolBarAndMenu();
  void toolBarFollowsTheScene();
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
  // Without a main window the module hands the tool bar no scene: given
  // here as the main window's set-up does.
  toolBar->setKSDLScene(app()->ksdlScene());
  QCOMPARE(menu->ksdlScene(), app()->ksdlScene());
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
  // The menu follows the logic without being opened.
  const QList<QMenu*> entries = menu->findChildren<QMenu*>("sceneViewMenu", Qt::FindDirectChildrenOnly);
  QCOMPARE(entries.size(), 2);
  QCOMPARE(entries.first()->title(), QString("Skin view"));
  QCOMPARE(entries.first()->actions().size(), 2);
  QCOMPARE(entries.first()->actions().at(0)->text(), QString("Restore"));
  QCOMPARE(entries.first()->actions().at(1)->text(), QString("Delete"));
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
  // Delete from the menu: no question, and Undo brings it back.
  scene->SetUndoOn();
  entries.last()->findChild<QAction*>("DeleteAction")->trigger();
  QCOMPARE(sceneViewsLogic()->GetNumberOfSceneViews(), 1);
  QCOMPARE(menu->findChildren<QMenu*>("sceneViewMenu", Qt::FindDirectChildrenOnly).size(), 1);
  scene->SetUndoFlag(undoWasOn);
  // Entries removed by a script; the last one leaves the placeholder.
  QVERIFY(QMetaObject::invokeMethod(menu, "removeMenuItem", Q_ARG(int, 5)));
  QCOMPARE(menu->actions().size(), 1);
  QVERIFY(QMetaObject::invokeMethod(menu, "removeMenuItem", Q_ARG(int, 0)));
  QCOMPARE(menu->actions().size(), 1);
  QCOMPARE(menu->actions().first()->text(), QString("Nothing captured yet"));
  bool placeholder = false;
  QVERIFY(QMetaObject::invokeMethod(menu, "hasNoSceneViewItem", Q_RETURN_ARG(bool, placeholder)));
  QVERIFY(placeholder);
  // A browser node that keeps no scene view changes nothing.
  QVERIFY(QMetaObject::invokeMethod(menu, "resetMenu"));
  QCOMPARE(menu->actions().size(), 1);
  QAction* kept = menu->actions().first();
  QVERIFY(kept->menu());
  QCOMPARE(kept->text(), QString("Skin view"));
  scene->AddNewNodeByClass("vtkKSDLSequenceBrowserNode", "Not a scene view");
  QCOMPARE(menu->actions().size(), 1);
  QCOMPARE(menu->actions().first(), kept);
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleTester::toolBarFollowsTheScene()
{
  qKSDLCaptureToolBar toolBar("Capture");
  // Without a scene: disabled.
  QVERIFY(!toolBar.isEnabled());
  vtkKSDLScene* scene = app()->ksdlScene();
  QSignalSpy sceneChanged(toolBar.sceneViewMenu(), SIGNAL(ksdlSceneChanged(vtkKSDLScene*)));
  toolBar.setKSDLScene(scene);
  QCOMPARE(sceneChanged.count(), 1);
  toolBar.setKSDLScene(scene);
  QCOMPARE(sceneChanged.count(), 1);
  // A scene without an active 3D view: only the screenshot waits.
  QVERIFY(toolBar.isEnabled());
  QVERIFY(!toolBar.screenshotAction()->isEnabled());
  QVERIFY(toolBar.sceneViewAction()->isEnabled());
  vtkKSDLViewNode* view = vtkKSDLViewNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLViewNode"));
  toolBar.setActiveKSDLThreeDViewNode(view);
  QVERIFY(toolBar.screenshotAction()->isEnabled());
  // While the scene processes a batch of changes (a scene loading) the tool
  // bar is disabled; the end of the batch enables it again.
  scene->StartState(vtkKSDLScene::BatchProcessState);
  QVERIFY(!toolBar.isEnabled());
  QVERIFY(!toolBar.restoreViewButton()->isEnabled());
  scene->EndState(vtkKSDLScene::BatchProcessState);
  QVERIFY(toolBar.isEnabled());
  QVERIFY(toolBar.screenshotAction()->isEnabled());
  toolBar.setActiveKSDLThreeDViewNode(nullptr);
  QVERIFY(!toolBar.screenshotAction()->isEnabled());
  toolBar.setKSDLScene(nullptr);
  QVERIFY(!toolBar.isEnabled());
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
  // A screenshot of a wide layout (the red view alone) and none at all.
  vtkNew<vtkImageData> screenshot;
  screenshot->SetDimensions(400, 40, 1);
  screenshot->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
  QVERIFY(sceneViewsLogic()->CreateSceneView("With <b>markup</b>", "line one\nline two", 4, screenshot));
  QVERIFY(sceneViewsLogic()->CreateSceneView("Plain", "", 4, nullptr));
  QMetaObject::invokeMethod(panel, "enter");
  // Scripts find the table in its section by name.
  ctkCollapsibleButton* section = panel->findChild<ctkCollapsibleButton*>("CTKCollapsibleButton");
  QVERIFY(section);
  QCOMPARE(section->text(), QString("SceneViews"));
  QVERIFY(panel->findChild<QWidget*>("CTKSpacer"));
  QTableWidget* table = section->findChild<QTableWidget*>("SceneViewTableWidget");
  QVERIFY(table);
  QCOMPARE(table->rowCount(), 2);
  QCOMPARE(table->selectionMode(), QAbstractItemView::NoSelection);
  // The thumbnail keeps its size whatever the screenshot's shape, so the
  // row has room for its buttons.
  QLabel* thumbnail = qobject_cast<QLabel*>(table->cellWidget(0, 0));
  QVERIFY(thumbnail && !thumbnail->pixmap(Qt::ReturnByValue).isNull());
  QCOMPARE(thumbnail->pixmap(Qt::ReturnByValue).width(), 100);
  QCOMPARE(thumbnail->pixmap(Qt::ReturnByValue).height(), 10);
  QCOMPARE(thumbnail->size(), QSize(100, 100));
  QVERIFY(table->rowHeight(0) >= 100);
  for (QToolButton* button : table->cellWidget(0, 2)->findChildren<QToolButton*>())
  {
    QVERIFY2(button->sizeHint().height() <= button->height(), qPrintable(button->objectName()));
  }
  // Without a screenshot: the placeholder picture.
  QLabel* noScreenshot = qobject_cast<QLabel*>(table->cellWidget(1, 0));
  QVERIFY(noScreenshot && !noScreenshot->pixmap(Qt::ReturnByValue).isNull());
  QCOMPARE(noScreenshot->pixmap(Qt::ReturnByValue).toImage(), QPixmap(":/Icons/Extension.png").toImage());
  // Name as a heading, the description's lines apart; names from scene
  // files are shown as text, never as markup.
  ctkFittedTextBrowser* text = qobject_cast<ctkFittedTextBrowser*>(table->cellWidget(0, 1));
  QVERIFY(text);
  QVERIFY(text->openExternalLinks());
  QVERIFY(text->toPlainText().startsWith("With <b>markup</b>"));
  QVERIFY(text->toHtml().contains("<h3"));
  QVERIFY(text->toPlainText().contains("line one\nline two") ||
          text->toPlainText().contains(QString("line one") + QChar(0x2028) + "line two"));
  // The row buttons, each with its row.
  auto button = [table](int row, const char* name) {
    QWidget* frame = table->cellWidget(row, 2);
    return frame ? frame->findChild<QToolButton*>(name) : nullptr;
  };
  QToolButton* restore = button(0, "RestoreButton");
  QVERIFY(restore && button(0, "EditButton") && button(0, "DeleteButton"));
  QCOMPARE(restore->text(), QString("Restore"));
  QCOMPARE(button(1, "DeleteButton")->property("RowIndex").toInt(), 1);
  display->SetOpacity(0.1);
  restore->click();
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
  // Moved by a script, by identifier; the first cannot move up.
  const QString firstID = QString::fromUtf8(sceneViewsLogic()->GetNthSceneViewNode(0)->GetID());
  QVERIFY(QMetaObject::invokeMethod(panel, "moveUpSelected", Q_ARG(QString, firstID)));
  QCOMPARE(QString::fromStdString(sceneViewsLogic()->GetNthSceneViewName(0)), QString("With <b>markup</b>"));
  QVERIFY(QMetaObject::invokeMethod(panel, "moveDownSelected", Q_ARG(QString, firstID)));
  QCOMPARE(QString::fromStdString(sceneViewsLogic()->GetNthSceneViewName(1)), QString("With <b>markup</b>"));
  QVERIFY(qobject_cast<ctkFittedTextBrowser*>(table->cellWidget(1, 1))->toPlainText().startsWith("With"));
  // Double-clicking a row restores the scene view that row shows, also
  // after the order was changed: "Plain", captured second, is now first.
  display->SetOpacity(0.4);
  QVERIFY(sceneViewsLogic()->UpdateNthSceneView(0, nullptr, true));
  QCOMPARE(QString::fromStdString(sceneViewsLogic()->GetNthSceneViewName(0)), QString("Plain"));
  display->SetOpacity(0.2);
  emit table->cellDoubleClicked(0, 1);
  QCOMPARE(display->GetOpacity(), 0.4);
  emit table->cellDoubleClicked(1, 0);
  QCOMPARE(display->GetOpacity(), 0.7);

  // Three scene views; deleting the middle one (no question, no undo
  // state) leaves two rows numbered 0 and 1.
  QVERIFY(sceneViewsLogic()->CreateSceneView("Third", "", 4, nullptr));
  QTRY_COMPARE(table->rowCount(), 3);
  vtkKSDLScene* scene = app()->ksdlScene();
  const bool undoWasOn = scene->GetUndoFlag();
  scene->SetUndoOn();
  const int undoLevels = scene->GetNumberOfUndoLevels();
  button(1, "DeleteButton")->click();
  scene->SetUndoFlag(undoWasOn);
  QCOMPARE(sceneViewsLogic()->GetNumberOfSceneViews(), 2);
  QCOMPARE(table->rowCount(), 2);
  QCOMPARE(scene->GetNumberOfUndoLevels(), undoLevels);
  QCOMPARE(button(0, "DeleteButton")->property("RowIndex").toInt(), 0);
  QCOMPARE(button(1, "DeleteButton")->property("RowIndex").toInt(), 1);
  QCOMPARE(QString::fromStdString(sceneViewsLogic()->GetNthSceneViewName(1)), QString("Third"));
  QMetaObject::invokeMethod(panel, "exit");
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
  QMetaObject::invokeMethod(panel, "enter"); // the panel is shown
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
  QMetaObject::invokeMethod(panel, "exit");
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
  // Just saved, the scene view and the sequences keeping its states are not
  // modified: closing the scene now asks nothing about them.
  for (bool storable : { true, false })
  {
    vtkNew<vtkCollection> modified;
    if (storable)
    {
      app()->ksdlScene()->GetStorableNodesModifiedSinceRead(modified);
    }
    else
    {
      app()->ksdlScene()->GetModifiedSinceRead(modified);
    }
    for (int i = 0; i < modified->GetNumberOfItems(); ++i)
    {
      vtkKSDLNode* node = vtkKSDLNode::SafeDownCast(modified->GetItemAsObject(i));
      QVERIFY2(node && !node->IsA("vtkKSDLSequenceNode") && !node->IsA("vtkKSDLSequenceBrowserNode") &&
                 !vtkTarnelSceneViewsModuleLogic::IsSceneViewNode(node),
        node ? node->GetName() : "null");
    }
  }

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
