// Displayable managers: factories and groups, what managers draw in a real
// render window (Mesa under Xvfb), and interactor styles driven by
// simulated events.

#include <vtkKSDLAbstractThreeDViewDisplayableManager.h>
#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLModelDisplayableManager.h>
#include <vtkKSDLSliceViewDisplayableManagerFactory.h>
#include <vtkKSDLThreeDViewDisplayableManagerFactory.h>
#include <vtkKSDLViewDisplayableManager.h>

#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLViewNode.h>

#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkFollower.h>
#include <vtkCommand.h>
#include <vtkCubeSource.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkUnsignedCharArray.h>

#include <QtTest>

#include <array>

namespace
{
// A manager that records what the framework tells it.
class vtkTestCountingDisplayableManager : public vtkKSDLAbstractThreeDViewDisplayableManager
{
public:
  static vtkTestCountingDisplayableManager* New();
  vtkTypeMacro(vtkTestCountingDisplayableManager, vtkKSDLAbstractThreeDViewDisplayableManager);
  void UpdateFromKSDL() override { ++this->Updates; }
  int Creates = 0;
  int Updates = 0;
  int Added = 0;
  int Removed = 0;
  int ViewModified = 0;
  bool Wants = false;
  double Distance2 = 0.0;
  int Processed = 0;
  bool CanProcessInteractionEvent(unsigned long, double& distance2) override
  {
    distance2 = this->Distance2;
    return this->Wants;
  }
  bool ProcessInteractionEvent(unsigned long) override
  {
    ++this->Processed;
    return true;
  }

protected:
  void Create() override { ++this->Creates; }
  void OnKSDLSceneNodeAdded(vtkKSDLNode*) override { ++this->Added; }
  void OnKSDLSceneNodeRemoved(vtkKSDLNode*) override { ++this->Removed; }
  void OnKSDLDisplayableNodeModifiedEvent(vtkObject*) override { ++this->ViewModified; }
};
vtkStandardNewMacro(vtkTestCountingDisplayableManager);

class vtkTestOtherDisplayableManager : public vtkTestCountingDisplayableManager
{
public:
  static vtkTestOtherDisplayableManager* New();
  vtkTypeMacro(vtkTestOtherDisplayableManager, vtkTestCountingDisplayableManager);
};
vtkStandardNewMacro(vtkTestOtherDisplayableManager);

vtkKSDLAbstractDisplayableManager* newCounting() { return vtkTestCountingDisplayableManager::New(); }
vtkKSDLAbstractDisplayableManager* newOther() { return vtkTestOtherDisplayableManager::New(); }

struct RenderSetup
{
  vtkNew<vtkRenderWindow> Window;
  vtkNew<vtkRenderer> Renderer;
  vtkNew<vtkRenderWindowInteractor> Interactor;
  RenderSetup(int width = 120, int height = 100)
  {
    this->Window->SetOffScreenRendering(1);
    this->Window->SetSize(width, height);
    this->Window->SetMultiSamples(0);
    this->Window->AddRenderer(this->Renderer);
    this->Interactor->SetRenderWindow(this->Window);
  }
  std::array<int, 3> pixel(int x, int y)
  {
    vtkNew<vtkUnsignedCharArray> data;
    this->Window->GetPixelData(x, y, x, y, 0, data);
    return { data->GetValue(0), data->GetValue(1), data->GetValue(2) };
  }
};

vtkKSDLModelNode* addCube(vtkKSDLScene* scene, const double color[3], double side = 10.0)
{
  vtkNew<vtkCubeSource> cube;
  cube->SetXLength(side);
  cube->SetYLength(side);
  cube->SetZLength(side);
  cube->Update();
  vtkNew<vtkPolyData> polyData;
  polyData->DeepCopy(cube->GetOutput());
  vtkNew<vtkKSDLModelNode> model;
  scene->AddNode(model);
  model->SetAndObservePolyData(polyData);
  vtkNew<vtkKSDLModelDisplayNode> display;
  scene->AddNode(display);
  display->SetColor(color[0], color[1], color[2]);
  display->SetLighting(0);
  model->SetAndObserveDisplayNodeID(display->GetID());
  return model;
}
}

class vtkKSDLDisplayableManagerTester : public QObject
{
  Q_OBJECT
private slots:
  void initTestCase();
  void factoryRegistration_data();
  void factoryRegistration();
  void singletons();
  void groupInstantiation();
  void groupFollowsFactory();
  void managerFollowsScene();
  void requestRenderRaisesUpdate();
  void modelColorAtCentre_data();
  void modelColorAtCentre();
  void modelVisibilityAndOpacity();
  void viewBackgroundAndBox();
};

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::initTestCase()
{
  QVERIFY(vtkKSDLDisplayableManagerGroup::RegisterDisplayableManagerClass("vtkTestCountingDisplayableManager", &newCounting));
  QVERIFY(vtkKSDLDisplayableManagerGroup::RegisterDisplayableManagerClass("vtkTestOtherDisplayableManager", &newOther));
  QVERIFY(!vtkKSDLDisplayableManagerGroup::RegisterDisplayableManagerClass("", &newOther));
  QVERIFY(!vtkKSDLDisplayableManagerGroup::RegisterDisplayableManagerClass("vtkX", nullptr));
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::factoryRegistration_data()
{
  QTest::addColumn<QString>("className");
  QTest::addColumn<bool>("accepted");
  QTest::newRow("own test manager") << "vtkTestCountingDisplayableManager" << true;
  QTest::newRow("library model manager") << "vtkKSDLModelDisplayableManager" << true;
  QTest::newRow("library view manager") << "vtkKSDLViewDisplayableManager" << true;
  QTest::newRow("unknown class") << "vtkNoSuchDisplayableManager" << false;
  QTest::newRow("VTK class that is no manager") << "vtkRenderer" << false;
  QTest::newRow("empty") << "" << false;
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::factoryRegistration()
{
  QFETCH(QString, className);
  QFETCH(bool, accepted);
  vtkNew<vtkKSDLDisplayableManagerFactory> factory;
  const QByteArray name = className.toLatin1();
  QCOMPARE(factory->RegisterDisplayableManager(name.constData()), accepted);
  QCOMPARE(factory->IsDisplayableManagerRegistered(name.constData()), accepted);
  QCOMPARE(factory->GetRegisteredDisplayableManagerCount(), accepted ? 1 : 0);
  if (accepted)
  {
    // Twice is once.
    QVERIFY(factory->RegisterDisplayableManager(name.constData()));
    QCOMPARE(factory->GetRegisteredDisplayableManagerCount(), 1);
    QCOMPARE(QString::fromStdString(factory->GetRegisteredDisplayableManagerName(0)), className);
    QVERIFY(factory->UnRegisterDisplayableManager(name.constData()));
    QVERIFY(!factory->IsDisplayableManagerRegistered(name.constData()));
  }
  QVERIFY(!factory->UnRegisterDisplayableManager(name.constData()));
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::singletons()
{
  vtkKSDLSliceViewDisplayableManagerFactory* slice = vtkKSDLSliceViewDisplayableManagerFactory::GetInstance();
  vtkKSDLThreeDViewDisplayableManagerFactory* threeD = vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance();
  QVERIFY(slice);
  QVERIFY(threeD);
  QCOMPARE(vtkKSDLSliceViewDisplayableManagerFactory::GetInstance(), slice);
  QVERIFY(static_cast<vtkObject*>(slice) != static_cast<vtkObject*>(threeD));
  vtkSmartPointer<vtkKSDLThreeDViewDisplayableManagerFactory> again =
    vtkSmartPointer<vtkKSDLThreeDViewDisplayableManagerFactory>::Take(vtkKSDLThreeDViewDisplayableManagerFactory::New());
  QCOMPARE(again.GetPointer(), threeD);
  // Registrations are per kind of view.
  QVERIFY(threeD->RegisterDisplayableManager("vtkTestOtherDisplayableManager"));
  QVERIFY(!slice->IsDisplayableManagerRegistered("vtkTestOtherDisplayableManager"));
  QVERIFY(threeD->UnRegisterDisplayableManager("vtkTestOtherDisplayableManager"));
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::groupInstantiation()
{
  vtkNew<vtkKSDLDisplayableManagerFactory> factory;
  QVERIFY(factory->RegisterDisplayableManager("vtkTestCountingDisplayableManager"));
  QVERIFY(factory->RegisterDisplayableManager("vtkTestOtherDisplayableManager"));
  QVERIFY(factory->InstantiateDisplayableManagers(nullptr) == nullptr);

  RenderSetup setup;
  vtkSmartPointer<vtkKSDLDisplayableManagerGroup> group =
    vtkSmartPointer<vtkKSDLDisplayableManagerGroup>::Take(factory->InstantiateDisplayableManagers(setup.Renderer));
  QVERIFY(group);
  QCOMPARE(group->GetDisplayableManagerCount(), 2);
  QCOMPARE(QString(group->GetNthDisplayableManager(0)->GetClassName()), QString("vtkTestCountingDisplayableManager"));
  QCOMPARE(QString(group->GetNthDisplayableManager(1)->GetClassName()), QString("vtkTestOtherDisplayableManager"));
  QVERIFY(group->GetNthDisplayableManager(2) == nullptr);
  QVERIFY(group->GetNthDisplayableManager(-1) == nullptr);
  QCOMPARE(group->GetRenderer(), setup.Renderer.GetPointer());
  QCOMPARE(group->GetInteractor(), setup.Interactor.GetPointer());

  auto* counting = vtkTestCountingDisplayableManager::SafeDownCast(
    group->GetDisplayableManagerByClassName("vtkTestCountingDisplayableManager"));
  QVERIFY(counting);
  QVERIFY(group->GetDisplayableManagerByClassName("vtkNoSuch") == nullptr);
  QCOMPARE(counting->GetKSDLDisplayableManagerGroup(), group.GetPointer());
  QCOMPARE(counting->GetRenderer(), setup.Renderer.GetPointer());
  QCOMPARE(counting->GetInteractor(), setup.Interactor.GetPointer());
  QVERIFY(!counting->IsCreated());

  // Adding the same class again keeps one manager.
  group->AddDisplayableManager("vtkTestCountingDisplayableManager");
  QCOMPARE(group->GetDisplayableManagerCount(), 2);
  QVERIFY(group->AddDisplayableManager("vtkNoSuch") == nullptr);

  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewNode> viewNode;
  viewNode->SetLayoutName("1");
  scene->AddNode(viewNode);
  group->SetKSDLDisplayableNode(viewNode);
  QCOMPARE(group->GetKSDLDisplayableNode(), static_cast<vtkKSDLNode*>(viewNode.GetPointer()));
  QCOMPARE(counting->GetKSDLDisplayableNode(), static_cast<vtkKSDLNode*>(viewNode.GetPointer()));
  QCOMPARE(counting->GetKSDLScene(), scene.GetPointer());
  QVERIFY(counting->IsCreated());
  QCOMPARE(counting->Creates, 1);
  QVERIFY(counting->Updates >= 1);
  const int updates = counting->Updates;
  group->UpdateFromKSDL();
  QCOMPARE(counting->Updates, updates + 1);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::groupFollowsFactory()
{
  vtkNew<vtkKSDLDisplayableManagerFactory> factory;
  QVERIFY(factory->RegisterDisplayableManager("vtkTestCountingDisplayableManager"));
  RenderSetup setup;
  vtkSmartPointer<vtkKSDLDisplayableManagerGroup> group =
    vtkSmartPointer<vtkKSDLDisplayableManagerGroup>::Take(factory->InstantiateDisplayableManagers(setup.Renderer));
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewNode> viewNode;
  scene->AddNode(viewNode);
  group->SetKSDLDisplayableNode(viewNode);

  // A module registering later reaches views that already exist.
  QVERIFY(factory->RegisterDisplayableManager("vtkTestOtherDisplayableManager"));
  QCOMPARE(group->GetDisplayableManagerCount(), 2);
  auto* other = vtkTestOtherDisplayableManager::SafeDownCast(group->GetDisplayableManagerByClassName("vtkTestOtherDisplayableManager"));
  QVERIFY(other);
  QVERIFY(other->IsCreated());
  QCOMPARE(other->GetKSDLScene(), scene.GetPointer());
  QVERIFY(factory->UnRegisterDisplayableManager("vtkTestCountingDisplayableManager"));
  QCOMPARE(group->GetDisplayableManagerCount(), 1);
  QVERIFY(group->GetDisplayableManagerByClassName("vtkTestCountingDisplayableManager") == nullptr);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::managerFollowsScene()
{
  RenderSetup setup;
  vtkNew<vtkKSDLDisplayableManagerGroup> group;
  QVERIFY(group->Initialize(nullptr, setup.Renderer));
  vtkNew<vtkTestCountingDisplayableManager> counting;
  group->AddDisplayableManager(counting);
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewNode> viewNode;
  scene->AddNode(viewNode);
  group->SetKSDLDisplayableNode(viewNode);

  vtkNew<vtkKSDLModelNode> model;
  scene->AddNode(model);
  QCOMPARE(counting->Added, 1);
  scene->RemoveNode(model);
  QCOMPARE(counting->Removed, 1);
  viewNode->SetBoxVisible(0);
  QVERIFY(counting->ViewModified >= 1);

  // Removed from the group: no more notifications.
  group->RemoveDisplayableManager(counting);
  QCOMPARE(group->GetDisplayableManagerCount(), 0);
  QVERIFY(counting->GetKSDLDisplayableManagerGroup() == nullptr);
  vtkNew<vtkKSDLModelNode> model2;
  scene->AddNode(model2);
  QCOMPARE(counting->Added, 1);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::requestRenderRaisesUpdate()
{
  RenderSetup setup;
  vtkNew<vtkKSDLDisplayableManagerGroup> group;
  group->Initialize(nullptr, setup.Renderer);
  vtkNew<vtkTestCountingDisplayableManager> counting;
  group->AddDisplayableManager(counting);
  int updates = 0;
  vtkNew<vtkCallbackCommand> callback;
  callback->SetClientData(&updates);
  callback->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  group->AddObserver(vtkCommand::UpdateEvent, callback);
  counting->RequestRender();
  group->RequestRender();
  QCOMPARE(updates, 2);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::modelColorAtCentre_data()
{
  QTest::addColumn<double>("r");
  QTest::addColumn<double>("g");
  QTest::addColumn<double>("b");
  QTest::newRow("red") << 1.0 << 0.0 << 0.0;
  QTest::newRow("green") << 0.0 << 1.0 << 0.0;
  QTest::newRow("mixed") << 0.2 << 0.4 << 0.8;
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::modelColorAtCentre()
{
  QFETCH(double, r);
  QFETCH(double, g);
  QFETCH(double, b);
  vtkKSDLThreeDViewDisplayableManagerFactory* factory = vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance();
  QVERIFY(factory->RegisterDisplayableManager("vtkKSDLModelDisplayableManager"));
  RenderSetup setup;
  vtkSmartPointer<vtkKSDLDisplayableManagerGroup> group =
    vtkSmartPointer<vtkKSDLDisplayableManagerGroup>::Take(factory->InstantiateDisplayableManagers(setup.Renderer));
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewNode> viewNode;
  scene->AddNode(viewNode);
  group->SetKSDLDisplayableNode(viewNode);
  setup.Renderer->SetBackground(0, 0, 0);
  const double color[3] = { r, g, b };
  vtkKSDLModelNode* model = addCube(scene, color);
  auto* manager = vtkKSDLModelDisplayableManager::SafeDownCast(group->GetDisplayableManagerByClassName("vtkKSDLModelDisplayableManager"));
  QVERIFY(manager);
  QCOMPARE(manager->GetNumberOfActors(), 1);
  setup.Renderer->ResetCamera();
  setup.Window->Render();
  std::array<int, 3> centre = setup.pixel(60, 50);
  QVERIFY2(std::abs(centre[0] - int(r * 255 + 0.5)) <= 2 && std::abs(centre[1] - int(g * 255 + 0.5)) <= 2 &&
             std::abs(centre[2] - int(b * 255 + 0.5)) <= 2,
           qPrintable(QString("centre %1 %2 %3").arg(centre[0]).arg(centre[1]).arg(centre[2])));
  std::array<int, 3> corner = setup.pixel(1, 1);
  QCOMPARE(corner[0] + corner[1] + corner[2], 0);

  // Color edits follow.
  model->GetDisplayNode()->SetColor(1.0, 1.0, 1.0);
  setup.Window->Render();
  centre = setup.pixel(60, 50);
  QVERIFY(centre[0] > 250 && centre[1] > 250 && centre[2] > 250);
  QVERIFY(factory->UnRegisterDisplayableManager("vtkKSDLModelDisplayableManager"));
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::modelVisibilityAndOpacity()
{
  RenderSetup setup;
  vtkNew<vtkKSDLDisplayableManagerGroup> group;
  group->Initialize(nullptr, setup.Renderer);
  QVERIFY(group->AddDisplayableManager("vtkKSDLModelDisplayableManager"));
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewNode> viewNode;
  scene->AddNode(viewNode);
  vtkNew<vtkKSDLViewNode> otherView;
  scene->AddNode(otherView);
  const double red[3] = { 1.0, 0.0, 0.0 };
  // The model exists before the view node is set: picked up by the rebuild.
  vtkKSDLModelNode* model = addCube(scene, red);
  group->SetKSDLDisplayableNode(viewNode);
  setup.Renderer->ResetCamera();
  setup.Window->Render();
  QCOMPARE(setup.pixel(60, 50)[0], 255);

  vtkKSDLDisplayNode* display = model->GetDisplayNode();
  display->SetOpacity(0.5);
  setup.Window->Render();
  QVERIFY(std::abs(setup.pixel(60, 50)[0] - 128) <= 3);
  display->SetOpacity(1.0);

  display->SetVisibility(0);
  setup.Window->Render();
  QCOMPARE(setup.pixel(60, 50)[0], 0);
  display->SetVisibility(1);
  display->SetVisibility3D(0);
  setup.Window->Render();
  QCOMPARE(setup.pixel(60, 50)[0], 0);
  display->SetVisibility3D(1);
  // Shown only in another view.
  display->AddViewNodeID(otherView->GetID());
  setup.Window->Render();
  QCOMPARE(setup.pixel(60, 50)[0], 0);
  display->AddViewNodeID(viewNode->GetID());
  setup.Window->Render();
  QCOMPARE(setup.pixel(60, 50)[0], 255);

  // Removing the model removes its actor.
  scene->RemoveNode(model);
  auto* manager = vtkKSDLModelDisplayableManager::SafeDownCast(group->GetDisplayableManagerByClassName("vtkKSDLModelDisplayableManager"));
  QCOMPARE(manager->GetNumberOfActors(), 0);
  setup.Window->Render();
  QCOMPARE(setup.pixel(60, 50)[0], 0);
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerTester::viewBackgroundAndBox()
{
  RenderSetup setup;
  vtkNew<vtkKSDLDisplayableManagerGroup> group;
  group->Initialize(nullptr, setup.Renderer);
  QVERIFY(group->AddDisplayableManager("vtkKSDLViewDisplayableManager"));
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewNode> viewNode;
  scene->AddNode(viewNode);
  viewNode->SetBackgroundColor(0.0, 0.0, 1.0);
  viewNode->SetBackgroundColor2(0.0, 0.0, 1.0);
  viewNode->SetBoxVisible(0);
  viewNode->SetAxisLabelsVisible(0);
  group->SetKSDLDisplayableNode(viewNode);
  setup.Window->Render();
  std::array<int, 3> p = setup.pixel(60, 50);
  QCOMPARE(p[2], 255);
  QCOMPARE(p[0], 0);
  viewNode->SetBackgroundColor(1.0, 0.0, 0.0);
  viewNode->SetBackgroundColor2(1.0, 0.0, 0.0);
  setup.Window->Render();
  p = setup.pixel(60, 50);
  QCOMPARE(p[0], 255);
  QCOMPARE(p[2], 0);

  auto* manager = vtkKSDLViewDisplayableManager::SafeDownCast(group->GetDisplayableManagerByClassName("vtkKSDLViewDisplayableManager"));
  QVERIFY(!manager->GetBoxActor()->GetVisibility());
  viewNode->SetBoxVisible(1);
  viewNode->SetAxisLabelsVisible(1);
  QVERIFY(manager->GetBoxActor()->GetVisibility());
  QVERIFY(manager->GetAxisLabelActor(0)->GetVisibility());
  // Box around the model.
  const double white[3] = { 1, 1, 1 };
  addCube(scene, white, 20.0);
  double bounds[6];
  manager->GetBoxActor()->GetBounds(bounds);
  QVERIFY2(std::abs(bounds[0] + 10.0) < 1e-6 && std::abs(bounds[1] - 10.0) < 1e-6, qPrintable(QString("%1 %2").arg(bounds[0]).arg(bounds[1])));
}

QTEST_GUILESS_MAIN(vtkKSDLDisplayableManagerTester)
#include "vtkKSDLDisplayableManagerTest.moc"
