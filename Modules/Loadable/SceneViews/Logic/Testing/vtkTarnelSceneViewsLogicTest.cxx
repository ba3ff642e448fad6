// Tests of the scene views logic: capturing display and view nodes with a
// screenshot, changing window/level, layout and visibility and restoring
// each exactly; updating, renaming, reordering and removing scene views;
// and scene views kept through a scene file.

#include <vtkTarnelSceneViewsModuleLogic.h>

#include <vtkKSDLSequenceBrowserNode.h>

#include <vtkKSDLLayoutNode.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSequenceNode.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceNode.h>

#include <vtkCallbackCommand.h>
#include <vtkCollection.h>
#include <vtkImageData.h>
#include <vtkNew.h>

#include <QtTest>

namespace
{
struct Fixture
{
  vtkNew<vtkKSDLScene> Scene;
  vtkNew<vtkTarnelSceneViewsModuleLogic> Logic;
  vtkKSDLLayoutNode* Layout = nullptr;
  vtkKSDLScalarVolumeDisplayNode* VolumeDisplay = nullptr;
  vtkKSDLModelDisplayNode* ModelDisplay = nullptr;
  vtkKSDLSliceNode* RedSlice = nullptr;

  Fixture()
  {
    this->Scene->AddDefaultSingletons();
    this->Logic->SetKSDLScene(this->Scene);
    this->Layout = vtkKSDLLayoutNode::SafeDownCast(this->Scene->GetFirstNodeByClass("vtkKSDLLayoutNode"));
    if (!this->Layout)
    {
      this->Layout = vtkKSDLLayoutNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLLayoutNode"));
    }
    this->Layout->SetViewArrangement(vtkKSDLLayoutNode::LayoutFourUpView);
    vtkKSDLScalarVolumeNode* volume =
      vtkKSDLScalarVolumeNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "MRI"));
    this->VolumeDisplay = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(
      this->Scene->AddNewNodeByClass("vtkKSDLScalarVolumeDisplayNode"));
    volume->SetAndObserveDisplayNodeID(this->VolumeDisplay->GetID());
    this->VolumeDisplay->SetAutoWindowLevel(0);
    this->VolumeDisplay->SetWindowLevel(400, 40);
    vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLModelNode", "Skin"));
    this->ModelDisplay =
      vtkKSDLModelDisplayNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLModelDisplayNode"));
    model->SetAndObserveDisplayNodeID(this->ModelDisplay->GetID());
    this->ModelDisplay->SetVisibility(1);
    this->ModelDisplay->SetOpacity(0.8);
    this->RedSlice = vtkKSDLSliceNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSliceNode", "Red"));
    this->RedSlice->SetLayoutName("Red");
  }
};

vtkSmartPointer<vtkImageData> Screenshot(unsigned char value)
{
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(8, 6, 1);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
  std::fill_n(static_cast<unsigned char*>(image->GetScalarPointer()), 8 * 6 * 3, value);
  return image;
}
} // namespace

class vtkTarnelSceneViewsLogicTest : public QObject
{
  Q_OBJECT

private slots:
  void restoreBringsEachSettingBack_data();
  void restoreBringsEachSettingBack();
  void onlyTheChosenNodesAreCaptured();
  void sceneViewsAreListedRenamedMovedAndRemoved();
  void updateCapturesAgain();
  void sceneViewsSurviveTheSceneFile();
};

//-----------------------------------------------------------------------------
void vtkTarnelSceneViewsLogicTest::restoreBringsEachSettingBack_data()
{
  QTest::addColumn<QString>("change");
  QTest::newRow("window/level") << "window";
  QTest::newRow("layout") << "layout";
  QTest::newRow("visibility") << "visibility";
  QTest::newRow("everything") << "all";
}

void vtkTarnelSceneViewsLogicTest::restoreBringsEachSettingBack()
{
  QFETCH(QString, change);
  Fixture fixture;
  int events = 0;
  vtkNew<vtkCallbackCommand> counter;
  counter->SetClientData(&events);
  counter->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  fixture.Logic->AddObserver(vtkTarnelSceneViewsModuleLogic::SceneViewsModifiedEvent, counter);
  vtkKSDLSequenceBrowserNode* view =
    fixture.Logic->CreateSceneView("Overview", "Four views, skin shown", 4, Screenshot(200));
  QVERIFY(view);
  QVERIFY(events > 0);
  QCOMPARE(fixture.Logic->GetNumberOfSceneViews(), 1);
  QVERIFY(vtkTarnelSceneViewsModuleLogic::IsSceneViewNode(view));
  QVERIFY(view->GetHideFromEditors());

  if (change == "window" || change == "all")
  {
    fixture.VolumeDisplay->SetWindowLevel(1200, -300);
  }
  if (change == "layout" || change == "all")
  {
    fixture.Layout->SetViewArrangement(vtkKSDLLayoutNode::LayoutOneUpRedSliceView);
  }
  if (change == "visibility" || change == "all")
  {
    fixture.ModelDisplay->SetVisibility(0);
    fixture.ModelDisplay->SetOpacity(0.25);
  }
  QVERIFY(fixture.Logic->RestoreSceneView(0));
  QCOMPARE(fixture.VolumeDisplay->GetWindow(), 400.0);
  QCOMPARE(fixture.VolumeDisplay->GetLevel(), 40.0);
  QCOMPARE(fixture.Layout->GetViewArrangement(), int(vtkKSDLLayoutNode::LayoutFourUpView));
  QCOMPARE(fixture.ModelDisplay->GetVisibility(), 1);
  QCOMPARE(fixture.ModelDisplay->GetOpacity(), 0.8);
  // Restoring again after another change restores the same state: the
  // snapshot is not tied to the nodes it came from.
  fixture.VolumeDisplay->SetWindowLevel(10, 10);
  QVERIFY(fixture.Logic->RestoreSceneView(view->GetID()));
  QCOMPARE(fixture.VolumeDisplay->GetWindow(), 400.0);
  // The screenshot is kept.
  vtkImageData* screenshot = fixture.Logic->GetNthSceneViewScreenshot(0);
  QVERIFY(screenshot);
  QCOMPARE(static_cast<int>(static_cast<unsigned char*>(screenshot->GetScalarPointer())[5]), 200);
  QCOMPARE(fixture.Logic->GetNthSceneViewScreenshotType(0), 4);
  QCOMPARE(QString::fromStdString(fixture.Logic->GetNthSceneViewDescription(0)), QString("Four views, skin shown"));
  // Bad indices are refused.
  QVERIFY(!fixture.Logic->RestoreSceneView(1));
  QVERIFY(!fixture.Logic->RestoreSceneView(-1));
}

//-----------------------------------------------------------------------------
void vtkTarnelSceneViewsLogicTest::onlyTheChosenNodesAreCaptured()
{
  Fixture fixture;
  vtkNew<vtkCollection> nodes;
  nodes->AddItem(fixture.ModelDisplay);
  QVERIFY(fixture.Logic->CreateSceneView(nodes, "Skin only"));
  vtkNew<vtkCollection> captured;
  fixture.Logic->GetNthSceneViewNodes(0, captured);
  QCOMPARE(captured->GetNumberOfItems(), 1);
  fixture.ModelDisplay->SetOpacity(0.1);
  fixture.VolumeDisplay->SetWindowLevel(1, 1);
  QVERIFY(fixture.Logic->RestoreSceneView(0));
  QCOMPARE(fixture.ModelDisplay->GetOpacity(), 0.8);
  QCOMPARE(fixture.VolumeDisplay->GetWindow(), 1.0);
  // A captured node that has left the scene: the others are restored, the
  // result says it was not complete.
  nodes->AddItem(fixture.VolumeDisplay);
  QVERIFY(fixture.Logic->UpdateNthSceneView(0, nodes, true));
  fixture.ModelDisplay->SetOpacity(0.3);
  fixture.Scene->RemoveNode(fixture.VolumeDisplay);
  QVERIFY(!fixture.Logic->RestoreSceneView(0));
  QCOMPARE(fixture.ModelDisplay->GetOpacity(), 0.8);
}

//-----------------------------------------------------------------------------
void vtkTarnelSceneViewsLogicTest::sceneViewsAreListedRenamedMovedAndRemoved()
{
  Fixture fixture;
  for (const char* name : { "first", "second", "third" })
  {
    QVERIFY(fixture.Logic->CreateSceneView(name, "", 1, nullptr));
  }
  QCOMPARE(fixture.Logic->GetNumberOfSceneViews(), 3);
  QCOMPARE(QString::fromStdString(fixture.Logic->GetNthSceneViewName(2)), QString("third"));
  QVERIFY(!fixture.Logic->GetNthSceneViewScreenshot(0));
  QVERIFY(fixture.Logic->MoveSceneViewUp(2));
  QCOMPARE(QString::fromStdString(fixture.Logic->GetNthSceneViewName(1)), QString("third"));
  QVERIFY(fixture.Logic->MoveSceneViewDown(1));
  QCOMPARE(QString::fromStdString(fixture.Logic->GetNthSceneViewName(2)), QString("third"));
  QVERIFY(!fixture.Logic->MoveSceneViewUp(0));
  QVERIFY(!fixture.Logic->MoveSceneViewDown(2));
  QVERIFY(fixture.Logic->ModifyNthSceneView(0, "renamed", "text", 3, Screenshot(7)));
  QCOMPARE(QString::fromStdString(fixture.Logic->GetNthSceneViewName(0)), QString("renamed"));
  QCOMPARE(fixture.Logic->GetNthSceneViewScreenshotType(0), 3);
  QVERIFY(fixture.Logic->GetNthSceneViewScreenshot(0));
  // Removing takes its sequences out of the scene too.
  const int sequences = fixture.Scene->GetNumberOfNodesByClass("vtkKSDLSequenceNode");
  QVERIFY(fixture.Logic->RemoveSceneView(0));
  QCOMPARE(fixture.Logic->GetNumberOfSceneViews(), 2);
  QVERIFY(fixture.Scene->GetNumberOfNodesByClass("vtkKSDLSequenceNode") < sequences);
  QCOMPARE(QString::fromStdString(fixture.Logic->GetNthSceneViewName(0)), QString("second"));
  QVERIFY(!fixture.Logic->RemoveSceneView(5));
}

//-----------------------------------------------------------------------------
void vtkTarnelSceneViewsLogicTest::updateCapturesAgain()
{
  Fixture fixture;
  QVERIFY(fixture.Logic->CreateSceneView("view", "", 4, nullptr));
  fixture.VolumeDisplay->SetWindowLevel(900, 90);
  // Without updating the existing nodes, nothing is captured anew.
  QVERIFY(fixture.Logic->UpdateNthSceneView(0, nullptr, false));
  fixture.VolumeDisplay->SetWindowLevel(1, 1);
  fixture.Logic->RestoreSceneView(0);
  QCOMPARE(fixture.VolumeDisplay->GetWindow(), 400.0);
  fixture.VolumeDisplay->SetWindowLevel(900, 90);
  QVERIFY(fixture.Logic->UpdateNthSceneView(0, nullptr, true));
  fixture.VolumeDisplay->SetWindowLevel(1, 1);
  fixture.Logic->RestoreSceneView(0);
  QCOMPARE(fixture.VolumeDisplay->GetWindow(), 900.0);
  QCOMPARE(fixture.VolumeDisplay->GetLevel(), 90.0);
}

//-----------------------------------------------------------------------------
void vtkTarnelSceneViewsLogicTest::sceneViewsSurviveTheSceneFile()
{
  Fixture fixture;
  QVERIFY(fixture.Logic->CreateSceneView("kept", "described", 2, nullptr));
  std::string xml;
  QVERIFY(fixture.Scene->WriteToKSDL(xml));
  vtkNew<vtkKSDLScene> reread;
  vtkNew<vtkTarnelSceneViewsModuleLogic> logic;
  logic->SetKSDLScene(reread);
  reread->SetSceneXMLString(xml);
  reread->SetLoadFromXMLString(1);
  QVERIFY(reread->Connect());
  QCOMPARE(logic->GetNumberOfSceneViews(), 1);
  QCOMPARE(QString::fromStdString(logic->GetNthSceneViewName(0)), QString("kept"));
  QCOMPARE(QString::fromStdString(logic->GetNthSceneViewDescription(0)), QString("described"));
  QCOMPARE(logic->GetNthSceneViewScreenshotType(0), 2);
  vtkNew<vtkCollection> nodes;
  logic->GetNthSceneViewNodes(0, nodes);
  QVERIFY(nodes->GetNumberOfItems() >= 4);
}

QTEST_GUILESS_MAIN(vtkTarnelSceneViewsLogicTest)
#include "vtkTarnelSceneViewsLogicTest.moc"
