// Tests of the Cameras module in a running GUI application: which camera a
// 3D view uses, the panel that shows a view's camera and gives a chosen
// camera to the chosen view, the nodes the panel edits, and the plug-in.

#include "qTarnelCamerasModule.h"
#include "qTarnelCamerasModuleWidget.h"

#include <vtkTarnelCamerasModuleLogic.h>

#include "qTarnelGUITestApplication.h"

#include <qTarnelApplication.h>

#include <qKSDLNodeComboBox.h>

#include <vtkKSDLCameraNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLViewNode.h>

#include <vtkNew.h>

#include <QPluginLoader>
#include <QtTest>

namespace
{
// The layout name also serves as the node name. The local reference ends with this function, so
// the returned pointer is borrowed from the scene and is valid only while the scene keeps the
// node.
vtkKSDLViewNode* addView(vtkKSDLScene* scene, const char* layoutName)
{
  vtkNew<vtkKSDLViewNode> view;
  view->SetLayoutName(layoutName);
  view->SetName(layoutName);
  return vtkKSDLViewNode::SafeDownCast(scene->AddNode(view));
}

// Passing an empty layout name makes a camera that belongs to no view. The name is set before the
// node is added, so the scene receives the camera with its view already decided.
vtkKSDLCameraNode* addCamera(vtkKSDLScene* scene, const char* layoutName, const char* name)
{
  vtkNew<vtkKSDLCameraNode> camera;
  camera->SetName(name);
  camera->SetLayoutName(layoutName);
  return vtkKSDLCameraNode::SafeDownCast(scene->AddNode(camera));
}

/// A loaded Cameras module on \a scene with its panel and selectors.
struct CamerasPanel
{
  // The module is named and initialized and has its scene before the panel is requested, so the
  // panel starts with the test's nodes available.
  explicit CamerasPanel(vtkKSDLScene* scene)
  {
    this->Module.setName("Cameras");
    this->Module.initialize(nullptr);
    this->Module.setKSDLScene(scene);
    // A missing panel or one of another type gives null here; the selectors then stay null too,
    // and isValid() reports it to the test.
    this->Panel = dynamic_cast<qTarnelCamerasModuleWidget*>(this->Module.widgetRepresentation());
    if (this->Panel)
    {
      // The selectors are looked up by object name, so these strings must match the names used in
      // the panel.
      this->Views = this->Panel->findChild<qKSDLNodeComboBox*>("ViewNodeSelector");
      this->Cameras = this->Panel->findChild<qKSDLNodeComboBox*>("CameraNodeSelector");
    }
  }
  // Tests declare the scene before the fixture, so the fixture is destroyed first and the module
  // lets go of the scene while it still exists.
  ~CamerasPanel() { this->Module.setKSDLScene(nullptr); }
  // Tests check this before using the pointers, since a constructor cannot make a QtTest function
  // fail and return.
  bool isValid() const { return this->Panel && this->Views && this->Cameras; }

  qTarnelCamerasModule Module;
  qTarnelCamerasModuleWidget* Panel = nullptr;
  qKSDLNodeComboBox* Views = nullptr;
  qKSDLNodeComboBox* Cameras = nullptr;
};
} // namespace

// Qt Test runs the private slots as separate tests in the order declared here, not in the order of
// their definitions below. The class has no data members, so each test builds what it needs.
class qTarnelCamerasModuleTester : public QObject
{
  Q_OBJECT

private slots:
  void logicFindsTheViewsCamera();
  void moduleDescription();
  void panelShowsAndAssignsCameras();
  void showingInThePanelNeverModifies();
  void cameraWithoutViewChangesNothing();
  void editedNodes();
  void newSceneRereadsTheCamera();
  void pluginInstance();
};

//-----------------------------------------------------------------------------
void qTarnelCamerasModuleTester::logicFindsTheViewsCamera()
{
  vtkNew<vtkTarnelCamerasModuleLogic> logic;
  vtkNew<vtkKSDLViewNode> looseView;
  looseView->SetLayoutName("1");
  // Without a scene there is no camera.
  QVERIFY(!logic->GetViewActiveCameraNode(looseView));
  QVERIFY(!logic->GetViewActiveCameraNode(nullptr));

  vtkNew<vtkKSDLScene> scene;
  logic->SetKSDLScene(scene);
  vtkKSDLViewNode* view1 = addView(scene, "1");
  vtkKSDLViewNode* view2 = addView(scene, "2");
  // The scene now has views but no cameras, so the search finds nothing to return.
  QVERIFY(!logic->GetViewActiveCameraNode(view1));
  vtkKSDLCameraNode* camera1 = addCamera(scene, "1", "Camera one");
  vtkKSDLCameraNode* camera2 = addCamera(scene, "2", "Camera two");
  QCOMPARE(logic->GetViewActiveCameraNode(view1), camera1);
  QCOMPARE(logic->GetViewActiveCameraNode(view2), camera2);
  // Giving the first view's name to the second camera moves it there.
  camera2->SetLayoutName("1");
  // The search returns the first match and camera1 was added first, so this passes only if camera1
  // lost the name "1" when camera2 took it.
  QCOMPARE(logic->GetViewActiveCameraNode(view1), camera2);
  // View 2 is left without a camera, as the only one that carried "2" now carries "1".
  QVERIFY(!logic->GetViewActiveCameraNode(view2));
  // Locals are destroyed in reverse order, so the scene goes before the logic; the logic is
  // detached while the scene still exists.
  logic->SetKSDLScene(nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelCamerasModuleTester::moduleDescription()
{
  qTarnelCamerasModule module;
  QCOMPARE(module.title(), QString("Cameras"));
  QCOMPARE(module.categories(), QStringList() << "Developer Tools");
  QCOMPARE(module.associatedNodeTypes(), QStringList() << "vtkKSDLCameraNode"
                                                       << "vtkKSDLViewNode");
  QCOMPARE(module.contributors().size(), 2);
  QVERIFY(!module.helpText().isEmpty());
  QVERIFY(!module.acknowledgementText().isEmpty());
  QVERIFY(!module.icon().isNull());
  QVERIFY(module.dependencies().isEmpty());
}

//-----------------------------------------------------------------------------
void qTarnelCamerasModuleTester::panelShowsAndAssignsCameras()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLViewNode* view1 = addView(scene, "1");
  vtkKSDLViewNode* view2 = addView(scene, "2");
  // One view is hidden so that the count of 2 below proves hidden views are listed; a selector
  // that skipped them would count 1.
  view2->SetHideFromEditors(1);
  vtkKSDLCameraNode* camera1 = addCamera(scene, "1", "Camera one");
  vtkKSDLCameraNode* camera2 = addCamera(scene, "2", "Camera two");

  CamerasPanel fixture(scene);
  QVERIFY(fixture.isValid());
  qKSDLNodeComboBox* views = fixture.Views;
  qKSDLNodeComboBox* cameras = fixture.Cameras;
  // Views hidden from editors are offered; views are neither made nor
  // deleted here.
  QVERIFY(views->showHidden());
  QVERIFY(!views->addEnabled());
  QVERIFY(!views->removeEnabled());
  QCOMPARE(views->nodeCount(), 2);
  // Cameras are hidden from editors; the camera selector still lists them.
  QVERIFY(camera1->GetHideFromEditors());
  QCOMPARE(cameras->nodeCount(), 2);

  // The first view is chosen with the scene, and its camera is shown.
  views->setCurrentNode(view1);
  QCOMPARE(cameras->currentNode(), static_cast<vtkKSDLNode*>(camera1));
  views->setCurrentNode(view2);
  QCOMPARE(cameras->currentNode(), static_cast<vtkKSDLNode*>(camera2));

  // Choosing the first camera while the second view is chosen gives it to
  // the second view; the first view has no camera left.
  cameras->setCurrentNode(camera1);
  // The names move as follows: camera1 goes from "1" to "2", and camera2, which had "2", ends with
  // none. So one choice in the panel changes two cameras.
  QCOMPARE(QString(camera1->GetLayoutName()), QString("2"));
  // Comparing with an empty QString accepts both a null and an empty layout name.
  QCOMPARE(QString(camera2->GetLayoutName()), QString());
  views->setCurrentNode(view1);
  QVERIFY(!cameras->currentNode());

  // A camera that takes the chosen view's name from a script is shown.
  camera2->SetLayoutName("1");
  // View 1 is still the chosen view and nothing was selected by hand, so the panel must have
  // reacted to the change of the camera itself.
  QCOMPARE(cameras->currentNode(), static_cast<vtkKSDLNode*>(camera2));
  // A camera made later is followed too.
  vtkKSDLCameraNode* camera3 = addCamera(scene, "", "Camera three");
  // Camera three starts without a view and takes "1" from camera2, so the selector has to move
  // from camera2 to it.
  camera3->SetLayoutName("1");
  QCOMPARE(cameras->currentNode(), static_cast<vtkKSDLNode*>(camera3));
}

//-----------------------------------------------------------------------------
void qTarnelCamerasModuleTester::cameraWithoutViewChangesNothing()
{
  vtkNew<vtkKSDLScene> scene;
  // No view in this scene has the layout name "7", so a panel that wrote to the camera without a
  // chosen view would show up as a changed name.
  vtkKSDLCameraNode* camera = addCamera(scene, "7", "Camera");
  CamerasPanel fixture(scene);
  QVERIFY(fixture.isValid());
  qKSDLNodeComboBox* views = fixture.Views;
  qKSDLNodeComboBox* cameras = fixture.Cameras;
  QVERIFY(!views->currentNode());
  cameras->setCurrentNode(camera);
  QCOMPARE(QString(camera->GetLayoutName()), QString("7"));
}

//-----------------------------------------------------------------------------
void qTarnelCamerasModuleTester::editedNodes()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLViewNode* view1 = addView(scene, "1");
  vtkKSDLViewNode* view2 = addView(scene, "2");
  vtkKSDLCameraNode* camera1 = addCamera(scene, "1", "Camera one");
  vtkKSDLCameraNode* camera2 = addCamera(scene, "2", "Camera two");
  // No view is called "nowhere", which makes this a valid camera that the panel still has to
  // refuse.
  vtkKSDLCameraNode* stray = addCamera(scene, "nowhere", "Stray camera");
  // A model is neither a view nor a camera, so it stands for node types the panel does not edit.
  vtkNew<vtkKSDLModelNode> model;
  scene->AddNode(model);

  CamerasPanel fixture(scene);
  QVERIFY(fixture.isValid());
  qTarnelCamerasModuleWidget* panel = fixture.Panel;
  qKSDLNodeComboBox* views = fixture.Views;
  qKSDLNodeComboBox* cameras = fixture.Cameras;
  // Starting from a known view lets the refused calls below be checked for leaving the selection
  // alone.
  views->setCurrentNode(view1);

  QVERIFY(!panel->setEditedNode(nullptr));
  QVERIFY(!panel->setEditedNode(model));
  // A camera of no view selects nothing.
  QVERIFY(!panel->setEditedNode(stray));
  QCOMPARE(views->currentNode(), static_cast<vtkKSDLNode*>(view1));
  // A camera of a view selects that view and then that camera.
  QVERIFY(panel->setEditedNode(camera2));
  QCOMPARE(views->currentNode(), static_cast<vtkKSDLNode*>(view2));
  QCOMPARE(cameras->currentNode(), static_cast<vtkKSDLNode*>(camera2));
  // The panel is on view 2 at this point, so choosing view 1 must also bring its camera back into
  // the camera selector.
  QVERIFY(panel->setEditedNode(view1));
  QCOMPARE(cameras->currentNode(), static_cast<vtkKSDLNode*>(camera1));
}

//-----------------------------------------------------------------------------
void qTarnelCamerasModuleTester::newSceneRereadsTheCamera()
{
  // Both scenes use the layout name "1", so the views look alike by name and only the camera node
  // tells whether the panel reads the new scene.
  vtkNew<vtkKSDLScene> first;
  addView(first, "1");
  addCamera(first, "1", "First camera");
  vtkNew<vtkKSDLScene> second;
  addView(second, "1");
  vtkKSDLCameraNode* secondCamera = addCamera(second, "1", "Second camera");

  CamerasPanel fixture(first);
  QVERIFY(fixture.isValid());
  // The scene is replaced with the panel already built, and no view is chosen by hand afterwards;
  // the panel must pick the view and its camera itself.
  fixture.Module.setKSDLScene(second);
  QCOMPARE(fixture.Cameras->currentNode(), static_cast<vtkKSDLNode*>(secondCamera));
}

//-----------------------------------------------------------------------------
void qTarnelCamerasModuleTester::pluginInstance()
{
  // instance() loads the library when needed and returns null on failure, in which case the
  // loader's error text becomes the test's message.
  QPluginLoader loader(TARNEL_CAMERAS_PLUGIN);
  QObject* instance = loader.instance();
  QVERIFY2(instance, qPrintable(loader.errorString()));
  QVERIFY(qobject_cast<qTarnelLoadableModule*>(instance));
  QCOMPARE(QString(instance->metaObject()->className()), QString("qTarnelCamerasModule"));
  // Asking again must return the same object, as a plug-in has a single root instance while it
  // stays loaded.
  QCOMPARE(loader.instance(), instance);
}

//-----------------------------------------------------------------------------
void qTarnelCamerasModuleTester::showingInThePanelNeverModifies()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLViewNode* view1 = addView(scene, "1");
  vtkKSDLViewNode* view2 = addView(scene, "2");
  vtkKSDLCameraNode* camera1 = addCamera(scene, "1", "Camera one");
  vtkKSDLCameraNode* camera2 = addCamera(scene, "2", "Camera two");
  // VTK raises a node's modification time whenever it is marked modified, so equal times mean
  // untouched nodes. They are read before the panel exists, so that changes made while building it
  // are caught too.
  const vtkMTimeType times[4] = { view1->GetMTime(), view2->GetMTime(), camera1->GetMTime(), camera2->GetMTime() };

  CamerasPanel fixture(scene);
  QVERIFY(fixture.isValid());
  // Choosing views only shows their cameras.
  fixture.Views->setCurrentNode(view2);
  fixture.Views->setCurrentNode(view1);
  fixture.Views->setCurrentNode(view2);
  QCOMPARE(fixture.Cameras->currentNode(), static_cast<vtkKSDLNode*>(camera2));
  // Pending events are handled before the comparison, so a change that was queued instead of made
  // at once is also detected.
  QApplication::processEvents();
  QCOMPARE(view1->GetMTime(), times[0]);
  QCOMPARE(view2->GetMTime(), times[1]);
  QCOMPARE(camera1->GetMTime(), times[2]);
  QCOMPARE(camera2->GetMTime(), times[3]);
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  return qTarnelRunGUITest<qTarnelCamerasModuleTester>("TarnelCamerasTest", argc, argv);
}

#include "qTarnelCamerasModuleTest.moc"
