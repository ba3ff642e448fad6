// Tests of the logic bases: scene and application logic links, module logics
// by name, scene event dispatch, remote data IO logic.

#include <vtkDataIOManager.h>
#include <vtkKSDLAbstractLogic.h>
#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLRemoteDataIOLogic.h>
#include <vtkKSDLSceneEventDispatch_p.h>

#include <vtkCacheManager.h>
#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>

#include <vtkCallbackCommand.h>
#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>

#include <QTest>

#include <functional>
#include <vector>

namespace
{
/// Logic that observes node additions and removals of its scene.
class TestObservingLogic : public vtkKSDLAbstractLogic
{
public:
  static TestObservingLogic* New();
  vtkTypeMacro(TestObservingLogic, vtkKSDLAbstractLogic);
  std::vector<std::string> Added;
  int Removed = 0;
  int SceneChanges = 0;

protected:
  // Only the two events listed here are asked for; the list given to SetAndObserveKSDLSceneEvents
  // decides which hooks below can run.
  void SetKSDLSceneInternal(vtkKSDLScene* newScene) override
  {
    vtkNew<vtkIntArray> events;
    events->InsertNextValue(vtkKSDLScene::NodeAddedEvent);
    events->InsertNextValue(vtkKSDLScene::NodeRemovedEvent);
    this->SetAndObserveKSDLSceneEvents(newScene, events);
  }
  // Stores the class name rather than the node, which the test removes later. The node is used
  // without a null check, relying on node events without a node being dropped before the hooks.
  void OnKSDLSceneNodeAdded(vtkKSDLNode* node) override { this->Added.push_back(node->GetClassName()); }
  void OnKSDLSceneNodeRemoved(vtkKSDLNode*) override { ++this->Removed; }
  void OnKSDLSceneChanged() override { ++this->SceneChanges; }
};
vtkStandardNewMacro(TestObservingLogic);

/// Logic that observes every scene event that has a hook, and records the hooks called.
class TestHookLogic : public vtkKSDLAbstractLogic
{
public:
  static TestHookLogic* New();
  vtkTypeMacro(TestHookLogic, vtkKSDLAbstractLogic);
  // Hook names in call order, so that a test can compare the sequence as well as the number of
  // calls.
  QStringList Hooks;

protected:
  void SetKSDLSceneInternal(vtkKSDLScene* newScene) override
  {
    vtkNew<vtkIntArray> events;
    // Takes the events from the dispatcher itself, so an event added there is observed here
    // without an edit. The cast is needed because vtkIntArray holds int.
    for (unsigned long event : vtkKSDLSceneEventDispatch::Events())
    {
      events->InsertNextValue(static_cast<int>(event));
    }
    this->SetAndObserveKSDLSceneEvents(newScene, events);
  }
  void OnKSDLSceneNodeAdded(vtkKSDLNode*) override { this->Hooks << "added"; }
  void OnKSDLSceneNodeRemoved(vtkKSDLNode*) override { this->Hooks << "removed"; }
  void OnKSDLSceneStartClose() override { this->Hooks << "start close"; }
  void OnKSDLSceneEndClose() override { this->Hooks << "end close"; }
  void OnKSDLSceneEndImport() override { this->Hooks << "end import"; }
  void OnKSDLSceneEndRestore() override { this->Hooks << "end restore"; }
  void OnKSDLSceneEndBatchProcess() override { this->Hooks << "end batch"; }
};
vtkStandardNewMacro(TestHookLogic);

// Runs the action with a temporary observer on the object and returns how often the event fired.
// When lastCallData is given, it receives the call data of the last firing, or null if there was
// none.
int countEvents(vtkObject* object, unsigned long event, const std::function<void()>& action, void** lastCallData)
{
  struct Counter
  {
    int Count = 0;
    void* CallData = nullptr;
  } counter;
  vtkNew<vtkCallbackCommand> command;
  command->SetClientData(&counter);
  // The callback is a plain function pointer, so the lambda can capture nothing and reaches the
  // counter through the client data.
  command->SetCallback([](vtkObject*, unsigned long, void* clientData, void* callData) {
    Counter* c = static_cast<Counter*>(clientData);
    ++c->Count;
    c->CallData = callData;
  });
  object->AddObserver(event, command);
  action();
  // The counter lives on this stack frame: an observer left behind would write to dead memory at
  // the next event.
  object->RemoveObserver(command);
  if (lastCallData)
  {
    *lastCallData = counter.CallData;
  }
  return counter.Count;
}
} // namespace

// Qt Test runs the private slots as separate tests. Each builds its own logics and scenes, so none
// depends on what another left behind.
class KSDLLogicTest : public QObject
{
  Q_OBJECT
private slots:
  void testSceneAndApplicationLogic();
  void testModuleLogics();
  void testSceneEventsDispatched();
  void testSceneEventHooks();
  void testRenderAndEditRequests();
  void testRemoteDataIOLogic();
};

void KSDLLogicTest::testSceneAndApplicationLogic()
{
  vtkNew<vtkKSDLAbstractLogic> logic;
  QVERIFY(!logic->GetKSDLScene());
  vtkNew<vtkKSDLScene> scene;
  const vtkMTimeType before = logic->GetMTime();
  logic->SetKSDLScene(scene);
  QCOMPARE(logic->GetKSDLScene(), scene.GetPointer());
  QVERIFY(logic->GetMTime() > before);
  const vtkMTimeType same = logic->GetMTime();
  // Setting the same scene again must leave the modification time alone, or a change would be
  // reported where there was none.
  logic->SetKSDLScene(scene);
  QCOMPARE(logic->GetMTime(), same);

  // The application logic is held weakly.
  vtkSmartPointer<vtkKSDLApplicationLogic> appLogic = vtkSmartPointer<vtkKSDLApplicationLogic>::New();
  logic->SetKSDLApplicationLogic(appLogic);
  QCOMPARE(logic->GetKSDLApplicationLogic(), appLogic.GetPointer());
  // Drops the test's strong reference, after which the getter must answer null and not a dangling
  // pointer.
  appLogic = nullptr;
  QVERIFY(!logic->GetKSDLApplicationLogic());
}

void KSDLLogicTest::testModuleLogics()
{
  vtkNew<vtkKSDLApplicationLogic> appLogic;
  QVERIFY(!appLogic->GetModuleLogic("Volumes"));
  QVERIFY(!appLogic->GetModuleLogic(nullptr));
  // A smart pointer instead of vtkNew, so that the logic can be deleted midway through the test.
  vtkSmartPointer<vtkKSDLAbstractLogic> volumes = vtkSmartPointer<vtkKSDLAbstractLogic>::New();
  vtkNew<vtkKSDLAbstractLogic> models;
  appLogic->SetModuleLogic("Volumes", volumes);
  appLogic->SetModuleLogic("Models", models);
  QCOMPARE(appLogic->GetModuleLogic("Volumes"), volumes.GetPointer());
  QCOMPARE(appLogic->GetNumberOfModuleLogics(), 2);
  // Setting null takes the name out again.
  appLogic->SetModuleLogic("Models", nullptr);
  QVERIFY(!appLogic->GetModuleLogic("Models"));
  // A logic deleted by its module is no longer answered.
  volumes = nullptr;
  QVERIFY(!appLogic->GetModuleLogic("Volumes"));
  // Models was unset and the Volumes logic was deleted, so a dead entry must not be counted
  // either.
  QCOMPARE(appLogic->GetNumberOfModuleLogics(), 0);
}

void KSDLLogicTest::testSceneEventsDispatched()
{
  vtkNew<TestObservingLogic> logic;
  vtkNew<vtkKSDLScene> scene;
  logic->SetKSDLScene(scene);
  QCOMPARE(logic->SceneChanges, 1);
  vtkKSDLNode* node = scene->AddNewNodeByClass("vtkKSDLCrosshairNode");
  QVERIFY2(node, "the scene library knows the crosshair node class");
  QCOMPARE(logic->Added.size(), size_t(1));
  QCOMPARE(logic->Added[0], std::string("vtkKSDLCrosshairNode"));
  scene->RemoveNode(node);
  QCOMPARE(logic->Removed, 1);

  // After the scene changed, the old scene is no longer observed.
  vtkNew<vtkKSDLScene> other;
  logic->SetKSDLScene(other);
  scene->AddNewNodeByClass("vtkKSDLCrosshairNode");
  QCOMPARE(logic->Added.size(), size_t(1));
  logic->SetKSDLScene(nullptr);
  // Three changes: from none to the first scene, from that to the other, and from the other to
  // none.
  QCOMPARE(logic->SceneChanges, 3);
}

void KSDLLogicTest::testSceneEventHooks()
{
  vtkNew<TestHookLogic> logic;
  vtkNew<vtkKSDLScene> scene;
  logic->SetKSDLScene(scene);
  vtkKSDLNode* node = scene->AddNewNodeByClass("vtkKSDLTextNode");
  QVERIFY(node);
  scene->RemoveNode(node);
  // The exact list also shows that adding or removing a single node does not count as a batch.
  QCOMPARE(logic->Hooks, QStringList({ "added", "removed" }));
  logic->Hooks.clear();
  // No hook recorded by this logic answers the start of these states, so three pairs give five
  // entries: one for the batch, two for the restore and two for the import.
  scene->StartState(vtkKSDLScene::BatchProcessState);
  scene->EndState(vtkKSDLScene::BatchProcessState);
  scene->StartState(vtkKSDLScene::RestoreState);
  scene->EndState(vtkKSDLScene::RestoreState);
  scene->StartState(vtkKSDLScene::ImportState);
  scene->EndState(vtkKSDLScene::ImportState);
  // Every state is also a batch, which ends after it.
  QCOMPARE(logic->Hooks, QStringList({ "end batch", "end restore", "end batch", "end import", "end batch" }));
  logic->Hooks.clear();
  scene->Clear(false);
  // Clearing may call further hooks in between, so only the first entry and the last two are
  // fixed. The size is checked beforehand because first() must not be called on an empty list.
  QVERIFY(logic->Hooks.size() >= 3);
  QCOMPARE(logic->Hooks.first(), QString("start close"));
  QCOMPARE(logic->Hooks.mid(logic->Hooks.size() - 2), QStringList({ "end close", "end batch" }));
  // A node event without a node reaches no hook.
  logic->Hooks.clear();
  scene->InvokeEvent(vtkKSDLScene::NodeAddedEvent, nullptr);
  QVERIFY(logic->Hooks.isEmpty());
}

void KSDLLogicTest::testRenderAndEditRequests()
{
  vtkNew<vtkKSDLApplicationLogic> appLogic;
  QCOMPARE(countEvents(
             appLogic, vtkKSDLApplicationLogic::PauseRenderEvent, [&]() { appLogic->PauseRender(); }, nullptr),
    1);
  QCOMPARE(countEvents(
             appLogic, vtkKSDLApplicationLogic::ResumeRenderEvent, [&]() { appLogic->ResumeRender(); }, nullptr),
    1);
  // Fixes the event numbers, so that inserting or reordering events in the enum fails here instead
  // of shifting them unnoticed.
  QCOMPARE(int(vtkKSDLApplicationLogic::PauseRenderEvent), 1101);
  QCOMPARE(int(vtkKSDLApplicationLogic::EditNodeEvent), 1103);
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLNode* node = scene->AddNewNodeByClass("vtkKSDLCrosshairNode");
  void* callData = nullptr;
  QCOMPARE(countEvents(
             appLogic, vtkKSDLApplicationLogic::EditNodeEvent, [&]() { appLogic->EditNode(node); }, &callData),
    1);
  // The call data is the node pointer itself, which an observer can cast back.
  QCOMPARE(callData, static_cast<void*>(node));
}

void KSDLLogicTest::testRemoteDataIOLogic()
{
  vtkNew<vtkKSDLRemoteDataIOLogic> remote;
  // Both managers must exist from construction, before a scene is set.
  QVERIFY(remote->GetCacheManager());
  QVERIFY(remote->GetDataIOManager());
  // One cache is shared: the data IO manager must use the logic's cache manager, not one of its
  // own.
  QCOMPARE(remote->GetDataIOManager()->GetCacheManager(), remote->GetCacheManager());
  // The getter has to return a non-null text even before a path is set, since std::string cannot
  // be built from null.
  QCOMPARE(std::string(remote->GetCaCertificatesPath()), std::string());
  remote->SetCaCertificatesPath("/home/share/Tarnel-5.12/Tarnel.crt");
  QCOMPARE(std::string(remote->GetCaCertificatesPath()), std::string("/home/share/Tarnel-5.12/Tarnel.crt"));

  // The scene gets the cache and data IO managers, and loses them again.
  vtkNew<vtkKSDLScene> scene;
  remote->SetKSDLScene(scene);
  // The cast gives both sides the same pointer type, which QCOMPARE needs.
  QCOMPARE(scene->GetCacheManager(), static_cast<vtkObject*>(remote->GetCacheManager()));
  QCOMPARE(scene->GetDataIOManager(), static_cast<vtkObject*>(remote->GetDataIOManager()));
  // Here the scene outlives its link to the logic, so leaving it must also clear the managers that
  // the logic had given it.
  remote->SetKSDLScene(nullptr);
  QVERIFY(!scene->GetCacheManager());
  QVERIFY(!scene->GetDataIOManager());
}

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(KSDLLogicTest)
#include "KSDLLogicTest.moc"
