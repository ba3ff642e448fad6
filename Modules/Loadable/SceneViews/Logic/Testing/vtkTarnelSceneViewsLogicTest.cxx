// Tests of the scene views logic: capturing display and view nodes with a
// screenshot, changing window/level, layout and visibility and restoring
// each exactly; updating, renaming, reordering and removing scene views;
// and scene views kept through a scene file (their screenshot and captured
// states written as the save dialog writes them, by the scene view's
// storage node), also those saved in the earlier form (browser nodes
// alone).

#include <vtkTarnelSceneViewsModuleLogic.h>

#include <vtkKSDLSceneViewNode.h>
#include <vtkKSDLSceneViewStorageNode.h>
#include <vtkKSDLSequenceBrowserNode.h>
#include <vtkKSDLSequenceStorageNode.h>

#include <vtkKSDLLayoutNode.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSequenceNode.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLVectorVolumeNode.h>

#include <vtkCallbackCommand.h>
#include <vtkCollection.h>
#include <vtkImageData.h>
#include <vtkNew.h>

#include <vtkKSDLMessageCollection.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
// Holds a scene with the logic attached and one node of each kind the tests change. The
// constructor's values (four-up layout, window 400, level 40, skin shown at opacity 0.8) are the
// ones tests expect back after a restore, so changing one here means changing those checks too.
// The plain pointers are borrowed from the scene, which keeps the nodes alive while they are in
// it.
struct Fixture
{
  // Declared before the logic, so it is destroyed after it: members go in reverse order of
  // declaration.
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
    // The layout node is looked up first among the default singletons, and one is added only if
    // they brought none, so the fixture sets the node the scene already uses.
    if (!this->Layout)
    {
      this->Layout = vtkKSDLLayoutNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLLayoutNode"));
    }
    this->Layout->SetViewArrangement(vtkKSDLLayoutNode::LayoutFourUpView);
    vtkKSDLScalarVolumeNode* volume =
      vtkKSDLScalarVolumeNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "MRI"));
    this->VolumeDisplay =
      vtkKSDLScalarVolumeDisplayNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLScalarVolumeDisplayNode"));
    volume->SetAndObserveDisplayNodeID(this->VolumeDisplay->GetID());
    // Automatic window/level is switched off before the values are set, so 400 and 40 stand as
    // manual values that can be compared exactly after a restore.
    this->VolumeDisplay->SetAutoWindowLevel(0);
    this->VolumeDisplay->SetWindowLevel(400, 40);
    vtkKSDLModelNode* model =
      vtkKSDLModelNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLModelNode", "Skin"));
    this->ModelDisplay =
      vtkKSDLModelDisplayNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLModelDisplayNode"));
    model->SetAndObserveDisplayNodeID(this->ModelDisplay->GetID());
    this->ModelDisplay->SetVisibility(1);
    this->ModelDisplay->SetOpacity(0.8);
    // The name matters beyond this fixture: the storage node builds "View1_Red.seq.ksb" from it,
    // and a scene read back is searched for a node called "Red". The layout name set next is what
    // the red composite node in another test shares.
    this->RedSlice = vtkKSDLSliceNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSliceNode", "Red"));
    this->RedSlice->SetLayoutName("Red");
    // The layout shows the red view.
    this->RedSlice->SetMappedInLayout(1);
  }
};

// Makes an 8 by 6 RGB image with all bytes equal to the given value. One slice of 8-bit values
// with three components passes the storage node's Writable check, and its size and components keep
// it from being taken for the one-pixel placeholder, even when the value is 0.
vtkSmartPointer<vtkImageData> Screenshot(unsigned char value)
{
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(8, 6, 1);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
  // Newly allocated scalars have no defined content, so all 8 * 6 * 3 = 144 bytes are filled.
  std::fill_n(static_cast<unsigned char*>(image->GetScalarPointer()), 8 * 6 * 3, value);
  return image;
}

/// Writes \a view's files as the save dialog does: through its default
/// storage node, under \a fileName.
bool WriteSceneViewFiles(vtkKSDLSceneViewNode* view, const QString& fileName, std::string* messages = nullptr)
{
  // Some tests call this helper twice for one scene view, or add the storage node beforehand, so
  // this step has to succeed when a storage node is already there.
  if (!view->AddDefaultStorageNode())
  {
    return false;
  }
  vtkKSDLStorageNode* storage = view->GetStorageNode();
  storage->SetFileName(fileName.toUtf8().constData());
  const bool written = storage->WriteData(view) != 0;
  // The messages are copied whether or not the write succeeded: tests of failing writes look for
  // the reason in them, and the others print them when a check fails.
  if (messages)
  {
    *messages = storage->GetUserMessages()->GetAllMessagesAsString();
  }
  return written;
}

// Gives empty bytes when the file cannot be opened. The caller compares with a text that is not
// empty, so a file that has gone fails that comparison as well.
QByteArray Contents(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in "_data" supplies the
// rows for the slot of the same name. Each test builds its own scene and logic, so none depends on
// what another left behind.
class vtkTarnelSceneViewsLogicTest : public QObject
{
  Q_OBJECT

private slots:
  void restoreBringsEachSettingBack_data();
  void restoreBringsEachSettingBack();
  void onlyTheChosenNodesAreCaptured();
  void onlyWhatCanBeRestoredIsCapturedByDefault();
  void sceneViewsAreListedRenamedMovedAndRemoved();
  void updateCapturesAgain();
  void sceneViewsSurviveTheSceneFile();
  void sceneViewsSurviveSavingTheirFiles_data();
  void sceneViewsSurviveSavingTheirFiles();
  void failedWriteLeavesTheOldFiles();
  void statesSavedOneFileEachKeepTheirFiles();
  void damagedStatesFileChangesNothing();
  void statesOfAnotherSequenceChangeNothing();
  void writeReportsItsProgress();
  void sceneViewsSurviveASceneBundle_data();
  void sceneViewsSurviveASceneBundle();
  void removingASceneViewRemovesItsNodes();
  void earlierSceneViewsAreListedAndRestored_data();
  void earlierSceneViewsAreListedAndRestored();
};

//-----------------------------------------------------------------------------
void vtkTarnelSceneViewsLogicTest::restoreBringsEachSettingBack_data()
{
  // Each row names what is disturbed between capturing and restoring. The test checks all the
  // settings in each row, so restoring one setting may not upset another that had not changed.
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
  // The lambda captures nothing, so it converts to the plain function pointer the command takes;
  // the counter reaches it as client data instead.
  counter->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  fixture.Logic->AddObserver(vtkTarnelSceneViewsModuleLogic::SceneViewsModifiedEvent, counter);
  vtkKSDLSceneViewNode* view = fixture.Logic->CreateSceneView("Overview", "Four views, skin shown", 4, Screenshot(200));
  QVERIFY(view);
  QCOMPARE(fixture.Scene->GetNumberOfNodesByClass("vtkKSDLSceneViewNode"), 1);
  QVERIFY(view->GetSceneViewBrowserNode());
  // The browser node counts as a scene view node as well, and asking for its index gives the place
  // of the scene view it belongs to, here 0.
  QVERIFY(vtkTarnelSceneViewsModuleLogic::IsSceneViewNode(view->GetSceneViewBrowserNode()));
  QCOMPARE(fixture.Logic->GetSceneViewIndex(view->GetSceneViewBrowserNode()), 0);
  // Only that the event came is checked, not how often: creating one scene view may raise it more
  // than once.
  QVERIFY(events > 0);
  QCOMPARE(fixture.Logic->GetNumberOfSceneViews(), 1);
  QVERIFY(vtkTarnelSceneViewsModuleLogic::IsSceneViewNode(view));
  QVERIFY(view->GetHideFromEditors());

  if (change == "window" || change == "all")
  {
    // The disturbed values differ from the fixture's, so a restore that did nothing would fail the
    // checks below. Settings a row leaves alone must still have the fixture's values afterwards.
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
  // A scene view can be named by its index, by the ID of its node or by the ID of its browser
  // node; the window is disturbed before each call so that each has something to bring back.
  QVERIFY(fixture.Logic->RestoreSceneView(view->GetID()));
  QCOMPARE(fixture.VolumeDisplay->GetWindow(), 400.0);
  fixture.VolumeDisplay->SetWindowLevel(20, 20);
  QVERIFY(fixture.Logic->RestoreSceneView(view->GetSceneViewBrowserNode()->GetID()));
  QCOMPARE(fixture.VolumeDisplay->GetWindow(), 400.0);
  // The ID of an ordinary node is refused, even though the state of that very node is part of the
  // scene view.
  QVERIFY(!fixture.Logic->RestoreSceneView(fixture.VolumeDisplay->GetID()));
  // The screenshot is kept.
  vtkImageData* screenshot = fixture.Logic->GetNthSceneViewScreenshot(0);
  QVERIFY(screenshot);
  // Any byte would do, since the screenshot is filled with 200 throughout. The casts give both
  // sides the type int, which QCOMPARE needs.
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
  // Passing a collection limits the capture to its items, here the model display node alone,
  // instead of the default choice of nodes.
  QVERIFY(fixture.Logic->CreateSceneView(nodes, "Skin only"));
  vtkNew<vtkCollection> captured;
  fixture.Logic->GetNthSceneViewNodes(0, captured);
  QCOMPARE(captured->GetNumberOfItems(), 1);
  fixture.ModelDisplay->SetOpacity(0.1);
  // This node is not in the scene view, so the restore has to leave it as it is: the check below
  // expects the window 1 set here and not the fixture's 400.
  fixture.VolumeDisplay->SetWindowLevel(1, 1);
  QVERIFY(fixture.Logic->RestoreSceneView(0));
  QCOMPARE(fixture.ModelDisplay->GetOpacity(), 0.8);
  QCOMPARE(fixture.VolumeDisplay->GetWindow(), 1.0);
  // A captured node that has left the scene: the others are restored, the
  // result says it was not complete.
  nodes->AddItem(fixture.VolumeDisplay);
  // The collection now holds both display nodes. The model's opacity is back at 0.8 from the
  // restore above, so that is the value captured again.
  QVERIFY(fixture.Logic->UpdateNthSceneView(0, nodes, true));
  fixture.ModelDisplay->SetOpacity(0.3);
  // The collection still holds a reference to the display node, so removing it from the scene does
  // not delete it.
  fixture.Scene->RemoveNode(fixture.VolumeDisplay);
  QVERIFY(!fixture.Logic->RestoreSceneView(0));
  QCOMPARE(fixture.ModelDisplay->GetOpacity(), 0.8);
}

//-----------------------------------------------------------------------------
void vtkTarnelSceneViewsLogicTest::onlyWhatCanBeRestoredIsCapturedByDefault()
{
  Fixture fixture;
  // A view that left the layout, with its compositing and camera, and a
  // display node that is not saved with the scene.
  vtkKSDLSliceNode* hidden =
    vtkKSDLSliceNode::SafeDownCast(fixture.Scene->AddNewNodeByClass("vtkKSDLSliceNode", "Slice4"));
  hidden->SetLayoutName("Slice4");
  vtkKSDLSliceCompositeNode* hiddenComposite =
    vtkKSDLSliceCompositeNode::SafeDownCast(fixture.Scene->AddNewNodeByClass("vtkKSDLSliceCompositeNode"));
  // The composite node has no mark of its own for being shown. It shares the layout name "Slice4"
  // with the slice node, and the checks expect the two to be captured or left out together.
  hiddenComposite->SetLayoutName("Slice4");
  vtkKSDLSliceCompositeNode* redComposite =
    vtkKSDLSliceCompositeNode::SafeDownCast(fixture.Scene->AddNewNodeByClass("vtkKSDLSliceCompositeNode"));
  redComposite->SetLayoutName("Red");
  vtkKSDLModelDisplayNode* transient =
    vtkKSDLModelDisplayNode::SafeDownCast(fixture.Scene->AddNewNodeByClass("vtkKSDLModelDisplayNode"));
  // Left out for a reason of its own: this node stays uncaptured in the second scene view too,
  // after the hidden view has come back into the layout.
  transient->SetSaveWithScene(0);
  QVERIFY(fixture.Logic->CreateSceneView("Default", "", 4, nullptr));
  vtkNew<vtkCollection> captured;
  fixture.Logic->GetNthSceneViewNodes(0, captured);
  // IsItemPresent gives the position of the item counted from 1, and 0 when it is absent, hence
  // the comparison with 0. The collection is captured by reference, so the same lambda serves
  // again after the collection is filled for the second scene view.
  auto contains = [&captured](vtkKSDLNode* node) { return captured->IsItemPresent(node) != 0; };
  QVERIFY(contains(fixture.RedSlice));
  QVERIFY(contains(redComposite));
  QVERIFY(contains(fixture.Layout));
  QVERIFY(contains(fixture.VolumeDisplay));
  QVERIFY(contains(fixture.ModelDisplay));
  QVERIFY(!contains(hidden));
  QVERIFY(!contains(hiddenComposite));
  QVERIFY(!contains(transient));
  // Back in the layout, the view is captured again.
  hidden->SetMappedInLayout(1);
  QVERIFY(fixture.Logic->CreateSceneView("Five views", "", 4, nullptr));
  fixture.Logic->GetNthSceneViewNodes(1, captured);
  QVERIFY(contains(hidden));
  QVERIFY(contains(hiddenComposite));
  QVERIFY(!contains(transient));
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
  // The list goes from first, second, third to first, third, second, and the move down from index
  // 1 then brings it back to first, second, third.
  QVERIFY(fixture.Logic->MoveSceneViewUp(2));
  QCOMPARE(QString::fromStdString(fixture.Logic->GetNthSceneViewName(1)), QString("third"));
  QVERIFY(fixture.Logic->MoveSceneViewDown(1));
  QCOMPARE(QString::fromStdString(fixture.Logic->GetNthSceneViewName(2)), QString("third"));
  // The first entry cannot go up nor the last one down; both moves report failure instead of
  // wrapping round.
  QVERIFY(!fixture.Logic->MoveSceneViewUp(0));
  QVERIFY(!fixture.Logic->MoveSceneViewDown(2));
  // Sets name, description, screenshot type and screenshot in one call. The scene view had type 1
  // and no screenshot before, so the checks below can tell that both were replaced.
  QVERIFY(fixture.Logic->ModifyNthSceneView(0, "renamed", "text", 3, Screenshot(7)));
  QCOMPARE(QString::fromStdString(fixture.Logic->GetNthSceneViewName(0)), QString("renamed"));
  QCOMPARE(fixture.Logic->GetNthSceneViewScreenshotType(0), 3);
  QVERIFY(fixture.Logic->GetNthSceneViewScreenshot(0));
  // Removing takes its sequences out of the scene too.
  const int sequences = fixture.Scene->GetNumberOfNodesByClass("vtkKSDLSequenceNode");
  QVERIFY(fixture.Logic->RemoveSceneView(0));
  QCOMPARE(fixture.Logic->GetNumberOfSceneViews(), 2);
  // Compared with "less than" because the number of sequences in a scene view depends on how many
  // nodes were captured.
  QVERIFY(fixture.Scene->GetNumberOfNodesByClass("vtkKSDLSequenceNode") < sequences);
  // The entries behind a removed one move up, so "second" now has index 0.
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
  // Set to a value that is neither the captured 400 nor the 900 in use during the update, so the
  // window after the restore tells which state the scene view kept.
  fixture.VolumeDisplay->SetWindowLevel(1, 1);
  fixture.Logic->RestoreSceneView(0);
  QCOMPARE(fixture.VolumeDisplay->GetWindow(), 400.0);
  fixture.VolumeDisplay->SetWindowLevel(900, 90);
  // With the flag set and no collection given, the nodes the scene view already holds are captured
  // again, now at 900 and 90.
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
  // Written to a string and not to disk, so only what the scene's XML itself carries is tested
  // here: name, description, screenshot type and captured nodes. The files of the storage node
  // play no part.
  QVERIFY(fixture.Scene->WriteToKSDL(xml));
  vtkNew<vtkKSDLScene> reread;
  vtkNew<vtkTarnelSceneViewsModuleLogic> logic;
  // The logic gets the scene while it is still empty and has to take in the scene view as the
  // scene is read.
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
  // At least the fixture's layout, volume display, model display and red slice nodes; the scene's
  // default singletons may add to them.
  QVERIFY(nodes->GetNumberOfItems() >= 4);
}

//-----------------------------------------------------------------------------
void vtkTarnelSceneViewsLogicTest::sceneViewsSurviveSavingTheirFiles_data()
{
  // The rows differ in what happened before the save under test: an earlier save into another
  // folder, an earlier save into the same folder followed by a new capture, or a scene view that
  // never had a screenshot.
  QTest::addColumn<QString>("before");
  QTest::newRow("saved once") << "";
  QTest::newRow("saved before into another folder") << "elsewhere";
  QTest::newRow("saved before, then updated") << "updated";
  QTest::newRow("made without a screenshot") << "no screenshot";
}

void vtkTarnelSceneViewsLogicTest::sceneViewsSurviveSavingTheirFiles()
{
  QFETCH(QString, before);
  Fixture fixture;
  // An offset of its own for the captured view: it is moved to 40 in the scene read back, and the
  // restore has to bring 128 again.
  fixture.RedSlice->SetSliceOffset(128);
  // Without a screenshot the storage node writes a one-pixel image that carries a marker text, so
  // this row expects the same two files on disk as the others and no screenshot after reading.
  vtkKSDLSceneViewNode* view =
    fixture.Logic->CreateSceneView("View1", "", 4, before == "no screenshot" ? nullptr : Screenshot(90));
  QVERIFY(view);
  QTemporaryDir dir;
  QVERIFY(QDir(dir.path()).mkpath("first"));
  QVERIFY(QDir(dir.path()).mkpath("saved"));
  const QString first = dir.filePath("first/View1.png");
  const QString saved = dir.filePath("saved/View1.png");
  std::string messages;
  if (before == "elsewhere" || before == "updated")
  {
    // After this first save nothing is modified. The second save must still write all the states
    // into the new folder, which works because the storage node gathers states without a storage
    // node of their own whether or not they are modified.
    QVERIFY2(WriteSceneViewFiles(view, before == "updated" ? saved : first, &messages), messages.c_str());
    QVERIFY(!view->GetModifiedSinceRead());
  }
  if (before == "updated")
  {
    // Capturing again is a change to save.
    fixture.VolumeDisplay->SetWindowLevel(500, 50);
    QVERIFY(fixture.Logic->UpdateNthSceneView(0, nullptr, true));
    QVERIFY(view->GetModifiedSinceRead());
  }
  QVERIFY2(WriteSceneViewFiles(view, saved, &messages), messages.c_str());
  // The screenshot and one file with all the captured states, however
  // many they are.
  const QStringList files = QDir(dir.filePath("saved")).entryList(QDir::Files | QDir::Hidden);
  // The list is sorted by name and includes hidden files, so any further file left beside these
  // two would fail the comparison. The scene file is written into this folder only later.
  QCOMPARE(files, QStringList() << "View1.png"
                                << "View1_states.ksb");
  std::vector<vtkKSDLSequenceNode*> sequences;
  view->GetSceneViewBrowserNode()->GetSynchronizedSequenceNodes(sequences, true);
  QVERIFY(sequences.size() >= 4);
  // Written into the states file, the states are saved: nothing of the
  // scene view is left to save.
  QVERIFY(!view->GetModifiedSinceRead());
  for (vtkKSDLSequenceNode* sequence : sequences)
  {
    QVERIFY2(!sequence->GetModifiedSinceRead(), sequence->GetName());
  }
  const QString sceneFile = dir.filePath("saved/scene.ksdl");
  // Set before the commit, so that the scene is written with the folder of the screenshot and the
  // states file as its root.
  fixture.Scene->SetRootDirectory(dir.filePath("saved").toUtf8().constData());
  QVERIFY(fixture.Scene->Commit(sceneFile.toUtf8().constData()));

  vtkNew<vtkKSDLScene> reread;
  vtkNew<vtkTarnelSceneViewsModuleLogic> logic;
  logic->SetKSDLScene(reread);
  vtkNew<vtkKSDLMessageCollection> readMessages;
  // The states file is found through the storage node's file list, which a successful write fills
  // with that one name. Reading goes through the list and puts the states back into the sequences.
  QVERIFY2(reread->Connect(sceneFile.toUtf8().constData(), readMessages),
    readMessages->GetAllMessagesAsString().c_str());
  QCOMPARE(logic->GetNumberOfSceneViews(), 1);
  // Read back, nothing is modified either.
  vtkNew<vtkCollection> modified;
  // Reading refills the sequences, which by itself is a change to them. The storage node marks
  // each one as read when it is done, and without that they would turn up in this collection.
  reread->GetStorableNodesModifiedSinceRead(modified);
  for (int i = 0; i < modified->GetNumberOfItems(); ++i)
  {
    vtkKSDLNode* node = vtkKSDLNode::SafeDownCast(modified->GetItemAsObject(i));
    // Other nodes may be reported as modified, since the fixture's volume and model were not saved
    // to files; only scene view nodes and sequences are ruled out.
    QVERIFY2(!vtkTarnelSceneViewsModuleLogic::IsSceneViewNode(node) && !node->IsA("vtkKSDLSequenceNode"),
      node->GetName());
  }
  vtkImageData* screenshot = logic->GetNthSceneViewScreenshot(0);
  if (before == "no screenshot")
  {
    QVERIFY(!screenshot);
  }
  else
  {
    QVERIFY(screenshot);
    QCOMPARE(static_cast<int>(static_cast<unsigned char*>(screenshot->GetScalarPointer())[7]), 90);
  }
  vtkKSDLLayoutNode* layout = vtkKSDLLayoutNode::SafeDownCast(reread->GetFirstNodeByClass("vtkKSDLLayoutNode"));
  vtkKSDLSliceNode* red = vtkKSDLSliceNode::SafeDownCast(reread->GetFirstNodeByName("Red"));
  vtkKSDLScalarVolumeDisplayNode* display =
    vtkKSDLScalarVolumeDisplayNode::SafeDownCast(reread->GetFirstNodeByClass("vtkKSDLScalarVolumeDisplayNode"));
  // Checked before use: a node that was not found, or has another class, would give a null pointer
  // here.
  QVERIFY(layout && red && display);
  layout->SetViewArrangement(vtkKSDLLayoutNode::LayoutOneUpRedSliceView);
  red->SetSliceOffset(40);
  display->SetWindowLevel(1, 1);
  QVERIFY(logic->RestoreSceneView(0));
  QCOMPARE(layout->GetViewArrangement(), int(vtkKSDLLayoutNode::LayoutFourUpView));
  QCOMPARE(red->GetSliceOffset(), 128.0);
  // The window is 500 only where the scene view was captured again after the first save; the other
  // rows keep the fixture's 400.
  QCOMPARE(display->GetWindow(), before == "updated" ? 500.0 : 400.0);
  QCOMPARE(display->GetLevel(), before == "updated" ? 50.0 : 40.0);
}

//-----------------------------------------------------------------------------
void vtkTarnelSceneViewsLogicTest::failedWriteLeavesTheOldFiles()
{
  Fixture fixture;
  vtkKSDLSceneViewNode* view = fixture.Logic->CreateSceneView("View1", "", 4, Screenshot(90));
  QVERIFY(view);
  QTemporaryDir dir;
  const QString png = dir.filePath("View1.png");
  QFile old(png);
  QVERIFY(old.open(QIODevice::WriteOnly));
  // Plain text and not an image, so it cannot be confused with a screenshot written by the test.
  old.write("the old screenshot");
  old.close();
  // A folder where the captured states are to go: they cannot be written.
  QVERIFY(QDir(dir.path()).mkpath("View1_states.ksb"));
  std::string messages;
  // The storage node checks its targets before it creates the staging folder. It finds that
  // "View1_states.ksb" exists but is not a file, reports it and returns before anything is
  // written.
  QVERIFY(!WriteSceneViewFiles(view, png, &messages));
  QVERIFY2(messages.find("View1_states.ksb") != std::string::npos, messages.c_str());
  QCOMPARE(Contents(png), QByteArray("the old screenshot"));
  // Folders and hidden entries are listed as well here, so a staging folder left behind would
  // show.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
    QStringList() << "View1.png"
                  << "View1_states.ksb");
  // Nothing is taken as saved.
  std::vector<vtkKSDLSequenceNode*> sequences;
  view->GetSceneViewBrowserNode()->GetSynchronizedSequenceNodes(sequences, true);
  // States that are saved together get no storage node of their own, and they are marked as saved
  // only when the whole write has succeeded. After this failure they must still count as modified,
  // or the next save could pass them over.
  for (vtkKSDLSequenceNode* sequence : sequences)
  {
    QVERIFY(!sequence->GetStorageNode());
    QVERIFY(sequence->GetModifiedSinceRead());
  }
  QVERIFY(view->GetModifiedSinceRead());
}

//-----------------------------------------------------------------------------
void vtkTarnelSceneViewsLogicTest::statesSavedOneFileEachKeepTheirFiles()
{
  // A scene saved while each captured state had a file of its own: those
  // files are written as before, and only they.
  Fixture fixture;
  vtkKSDLSceneViewNode* view = fixture.Logic->CreateSceneView("View1", "", 4, Screenshot(90));
  QVERIFY(view);
  std::vector<vtkKSDLSequenceNode*> sequences;
  view->GetSceneViewBrowserNode()->GetSynchronizedSequenceNodes(sequences, true);
  for (vtkKSDLSequenceNode* sequence : sequences)
  {
    // A sequence with a storage node is written to a file of its own and left out of the common
    // states file, so this one step selects the other way of saving for all the states.
    QVERIFY(sequence->AddDefaultStorageNode());
  }
  QTemporaryDir dir;
  std::string messages;
  QVERIFY2(WriteSceneViewFiles(view, dir.filePath("View1.png"), &messages), messages.c_str());
  const QStringList files = QDir(dir.path()).entryList(QDir::Files);
  // The name is put together from the screenshot's "View1", the captured node's name "Red" and the
  // extension "seq.ksb" of the sequence's storage node.
  QVERIFY2(files.contains("View1_Red.seq.ksb"), qPrintable(files.join(", ")));
  QVERIFY(!files.contains("View1_states.ksb"));
  // One file for each sequence and one for the screenshot. The count holds because the storage
  // node adds a number to a name already taken: a second "View1_Red" would become "View1_Red_1".
  QCOMPARE(files.size(), static_cast<int>(sequences.size()) + 1);
  const QString sceneFile = dir.filePath("scene.ksdl");
  fixture.Scene->SetRootDirectory(dir.path().toUtf8().constData());
  QVERIFY(fixture.Scene->Commit(sceneFile.toUtf8().constData()));
  vtkNew<vtkKSDLScene> reread;
  vtkNew<vtkTarnelSceneViewsModuleLogic> logic;
  logic->SetKSDLScene(reread);
  // The scene view's storage node has an empty file list here, so it reads the screenshot alone;
  // the states come back through the storage nodes of the sequences.
  QVERIFY(reread->Connect(sceneFile.toUtf8().constData()));
  vtkKSDLScalarVolumeDisplayNode* display =
    vtkKSDLScalarVolumeDisplayNode::SafeDownCast(reread->GetFirstNodeByClass("vtkKSDLScalarVolumeDisplayNode"));
  QVERIFY(display);
  display->SetWindowLevel(1, 1);
  QVERIFY(logic->RestoreSceneView(0));
  QCOMPARE(display->GetWindow(), 400.0);
}

//-----------------------------------------------------------------------------
void vtkTarnelSceneViewsLogicTest::damagedStatesFileChangesNothing()
{
  Fixture fixture;
  vtkKSDLSceneViewNode* view = fixture.Logic->CreateSceneView("View1", "", 4, Screenshot(90));
  QVERIFY(view);
  QTemporaryDir dir;
  std::string messages;
  QVERIFY2(WriteSceneViewFiles(view, dir.filePath("View1.png"), &messages), messages.c_str());
  // Read again over a scene view with other states and no screenshot: a
  // states file cut short gives nothing back.
  QFile states(dir.filePath("View1_states.ksb"));
  // Opened for reading and writing because opening for writing alone would empty the file first,
  // and the cut to half its size needs the real size.
  QVERIFY(states.open(QIODevice::ReadWrite));
  QVERIFY(states.resize(states.size() / 2));
  states.close();
  // Cleared so that a screenshot set by the refused read would be noticed: the PNG itself is
  // intact and is decoded before the states file is tried.
  view->SetScreenShot(nullptr);
  fixture.VolumeDisplay->SetWindowLevel(7, 7);
  // The scene view now holds window 7 while the file was written with 400, so the restore at the
  // end shows whose state the sequence has.
  QVERIFY(fixture.Logic->UpdateNthSceneView(0, nullptr, true));
  vtkKSDLStorageNode* storage = view->GetStorageNode();
  QVERIFY(storage);
  // The list names the states file alone; the screenshot is the storage node's own file name.
  QCOMPARE(storage->GetNumberOfFileNames(), 1);
  QVERIFY(!storage->ReadData(view));
  QVERIFY(!view->GetScreenShot());
  fixture.VolumeDisplay->SetWindowLevel(1, 1);
  QVERIFY(fixture.Logic->RestoreSceneView(0));
  QCOMPARE(fixture.VolumeDisplay->GetWindow(), 7.0);
}

//-----------------------------------------------------------------------------
void vtkTarnelSceneViewsLogicTest::statesOfAnotherSequenceChangeNothing()
{
  Fixture fixture;
  vtkKSDLSceneViewNode* view = fixture.Logic->CreateSceneView("View1", "", 4, Screenshot(90));
  QVERIFY(view);
  QTemporaryDir dir;
  std::string messages;
  QVERIFY2(WriteSceneViewFiles(view, dir.filePath("View1.png"), &messages), messages.c_str());
  // The states file rewritten so that the state of the layout names the
  // place of another node's sequence.
  std::vector<vtkKSDLSequenceNode*> sequences;
  vtkKSDLSequenceBrowserNode* browser = view->GetSceneViewBrowserNode();
  browser->GetSynchronizedSequenceNodes(sequences, true);
  int volumeDisplayPlace = -1;
  for (size_t i = 0; i < sequences.size(); ++i)
  {
    // The place counted here is the number the storage node wrote for each state, because both
    // take the sequences from the same call in the same order.
    if (browser->GetProxyNode(sequences[i]) == fixture.VolumeDisplay)
    {
      volumeDisplayPlace = static_cast<int>(i);
    }
  }
  QVERIFY(volumeDisplayPlace >= 0);
  const QString statesFile = dir.filePath("View1_states.ksb");
  vtkNew<vtkKSDLScene> states;
  // The scene used for editing needs the same registered node classes to create the nodes in the
  // bundle, as in the storage node's own reading.
  fixture.Scene->CopyRegisteredNodesToScene(states);
  QVERIFY(states->ReadFromKSB(statesFile.toUtf8().constData(), true));
  vtkKSDLNode* layoutState = states->GetFirstNodeByClass("vtkKSDLLayoutNode");
  QVERIFY(layoutState);
  // Only the place is changed. It stays within the list and the index value is kept, so the state
  // passes the checks of its attributes and is refused only because a layout node does not fit a
  // sequence of volume display nodes.
  layoutState->SetAttribute("SceneViews.StateNumber", std::to_string(volumeDisplayPlace).c_str());
  QVERIFY(states->WriteToKSB(statesFile.toUtf8().constData()));

  vtkKSDLSequenceNode* volumeDisplaySequence = sequences[static_cast<size_t>(volumeDisplayPlace)];
  // Counted beforehand, because an accepted read empties each sequence before filling it; a
  // refused one must not get that far.
  const int items = volumeDisplaySequence->GetNumberOfDataNodes();
  view->SetScreenShot(nullptr);
  vtkKSDLStorageNode* storage = view->GetStorageNode();
  QVERIFY(!storage->ReadData(view));
  const std::string reason = storage->GetUserMessages()->GetAllMessagesAsString();
  QVERIFY2(reason.find("do not match the scene view's nodes") != std::string::npos, reason.c_str());
  // A place outside the list gives a message with the same wording as the check above. The class
  // name appears only when the classes differ, so this shows which check refused the file.
  QVERIFY2(reason.find("vtkKSDLLayoutNode") != std::string::npos, reason.c_str());
  // Nothing changed: the sequence whole, no screenshot set, the scene view
  // restores as captured.
  QCOMPARE(volumeDisplaySequence->GetNumberOfDataNodes(), items);
  QVERIFY(!view->GetScreenShot());
  fixture.VolumeDisplay->SetWindowLevel(1, 1);
  QVERIFY(fixture.Logic->RestoreSceneView(0));
  QCOMPARE(fixture.VolumeDisplay->GetWindow(), 400.0);
}

//-----------------------------------------------------------------------------
void vtkTarnelSceneViewsLogicTest::writeReportsItsProgress()
{
  Fixture fixture;
  vtkKSDLSceneViewNode* view = fixture.Logic->CreateSceneView("View1", "", 4, Screenshot(90));
  // The storage node is added ahead of the write so that the observer can be attached to it. The
  // helper must then go on using this same node, or no event would be recorded.
  QVERIFY(view && view->AddDefaultStorageNode());
  std::vector<double> fractions;
  vtkNew<vtkCallbackCommand> progress;
  progress->SetClientData(&fractions);
  progress->SetCallback([](vtkObject*, unsigned long, void* clientData, void* callData) {
    // The call data points to a local value of the code that raises the event, so the number is
    // copied at once and the pointer is not kept.
    static_cast<std::vector<double>*>(clientData)->push_back(*static_cast<double*>(callData));
  });
  view->GetStorageNode()->AddObserver(vtkCommand::ProgressEvent, progress);
  QTemporaryDir dir;
  std::string messages;
  QVERIFY2(WriteSceneViewFiles(view, dir.filePath("View1.png"), &messages), messages.c_str());
  // From 0 to 1, a step for every captured state, never back.
  std::vector<vtkKSDLSequenceNode*> sequences;
  view->GetSceneViewBrowserNode()->GetSynchronizedSequenceNodes(sequences, true);
  // One event at the start, one after each state and one at the end. With four states the
  // fractions are 0, 0.2, 0.4, 0.6, 0.8 and 1. Checking the size first also makes sure that there
  // is a front and a back to look at.
  QVERIFY(fractions.size() >= sequences.size() + 2);
  QCOMPARE(fractions.front(), 0.0);
  QCOMPARE(fractions.back(), 1.0);
  QVERIFY(std::is_sorted(fractions.begin(), fractions.end()));
}

//-----------------------------------------------------------------------------
void vtkTarnelSceneViewsLogicTest::sceneViewsSurviveASceneBundle_data()
{
  QTest::addColumn<bool>("zipped");
  // The same scene is written either as a single bundle file or as a folder with the scene file
  // and its data in it, and both have to give the same result when read.
  QTest::newRow("scene bundle file") << true;
  QTest::newRow("data bundle folder") << false;
}

void vtkTarnelSceneViewsLogicTest::sceneViewsSurviveASceneBundle()
{
  QFETCH(bool, zipped);
  Fixture fixture;
  vtkSmartPointer<vtkImageData> shot = Screenshot(0);
  unsigned char* pixels = static_cast<unsigned char*>(shot->GetScalarPointer());
  for (int n = 0; n < 8 * 6 * 3; ++n)
  {
    // Wraps at 256: byte 51 is 255 and byte 52 is 4. Since 5 is odd, no value occurs twice among
    // the 144 bytes, so rows or colours in the wrong order would fail the comparison.
    pixels[n] = static_cast<unsigned char>(n * 5);
  }
  QVERIFY(fixture.Logic->CreateSceneView("First", "with a screenshot", 1, shot));
  fixture.VolumeDisplay->SetWindowLevel(900, 90);
  QVERIFY(fixture.Logic->CreateSceneView("Second", "none", 4, nullptr));
  // Now "Second" (window 900, no screenshot) is at index 0 and "First" (window 400, with the
  // screenshot) at index 1, which is no longer the order in which they were made.
  QVERIFY(fixture.Logic->MoveSceneViewUp(1));

  QTemporaryDir dir;
  vtkNew<vtkKSDLMessageCollection> messages;
  const std::string target = dir.filePath(zipped ? "views.ksb" : "ViewsBundle").toStdString();
  const bool written = zipped ? fixture.Scene->WriteToKSB(target.c_str(), messages)
                              : fixture.Scene->WriteToDataBundleDirectory(target.c_str(), true, messages);
  QVERIFY2(written, messages->GetAllMessagesAsString().c_str());

  vtkNew<vtkKSDLScene> restored;
  // What the scene puts into its temporary directory stays in the test's own folder, which is
  // deleted with the QTemporaryDir.
  restored->SetTemporaryDirectory(dir.path().toUtf8().constData());
  vtkNew<vtkTarnelSceneViewsModuleLogic> logic;
  logic->SetKSDLScene(restored);
  const bool read = zipped ? restored->ReadFromKSB(target.c_str(), true, messages)
                           : restored->Connect((target + "/ViewsBundle.ksdl").c_str(), messages);
  QVERIFY2(read, messages->GetAllMessagesAsString().c_str());
  QCOMPARE(logic->GetNumberOfSceneViews(), 2);
  // The order of the list is kept.
  QCOMPARE(QString::fromStdString(logic->GetNthSceneViewName(0)), QString("Second"));
  QCOMPARE(QString::fromStdString(logic->GetNthSceneViewName(1)), QString("First"));
  QCOMPARE(QString::fromStdString(logic->GetNthSceneViewDescription(1)), QString("with a screenshot"));
  QCOMPARE(logic->GetNthSceneViewScreenshotType(1), 1);
  QVERIFY(!logic->GetNthSceneViewScreenshot(0));
  // The screenshot comes back voxel for voxel.
  vtkImageData* screenshot = logic->GetNthSceneViewScreenshot(1);
  QVERIFY(screenshot);
  int dims[3];
  screenshot->GetDimensions(dims);
  QCOMPARE(dims[0], 8);
  QCOMPARE(dims[1], 6);
  QCOMPARE(screenshot->GetNumberOfScalarComponents(), 3);
  QCOMPARE(QByteArray(static_cast<const char*>(screenshot->GetScalarPointer()), 8 * 6 * 3),
    QByteArray(reinterpret_cast<const char*>(pixels), 8 * 6 * 3));
  // Restoring the read scene views sets the read nodes.
  vtkKSDLScalarVolumeDisplayNode* display =
    vtkKSDLScalarVolumeDisplayNode::SafeDownCast(restored->GetFirstNodeByClass("vtkKSDLScalarVolumeDisplayNode"));
  QVERIFY(display);
  // A window of 1 belongs to neither scene view. Restoring index 1 and then index 0 has to give
  // 400 and then 900, so each entry must have kept its own states.
  display->SetWindowLevel(1, 1);
  QVERIFY(logic->RestoreSceneView(1));
  QCOMPARE(display->GetWindow(), 400.0);
  QVERIFY(logic->RestoreSceneView(0));
  QCOMPARE(display->GetWindow(), 900.0);
}

//-----------------------------------------------------------------------------
void vtkTarnelSceneViewsLogicTest::removingASceneViewRemovesItsNodes()
{
  Fixture fixture;
  const int nodesBefore = fixture.Scene->GetNumberOfNodes();
  vtkSmartPointer<vtkKSDLSceneViewNode> view = fixture.Logic->CreateSceneView("Gone", "", 4, Screenshot(7));
  QVERIFY(view);
  // More than two new nodes: beside the scene view node and its browser there must be sequences
  // for the captured states.
  QVERIFY(fixture.Scene->GetNumberOfNodes() > nodesBefore + 2);
  QVERIFY(view->AddDefaultStorageNode());
  // As after saving: the captured states have storage nodes too; they go
  // with the scene view.
  std::vector<vtkKSDLSequenceNode*> sequences;
  view->GetSceneViewBrowserNode()->GetSynchronizedSequenceNodes(sequences, true);
  QVERIFY(!sequences.empty());
  for (vtkKSDLSequenceNode* sequence : sequences)
  {
    QVERIFY(sequence->AddDefaultStorageNode());
  }
  QVERIFY(fixture.Logic->RemoveSceneView(0));
  QCOMPARE(fixture.Logic->GetNumberOfSceneViews(), 0);
  // The exact count from before the capture: the scene view node, its browser, the sequences and
  // all the storage nodes added above have to be gone, and nothing else.
  QCOMPARE(fixture.Scene->GetNumberOfNodes(), nodesBefore);
  QVERIFY(!fixture.Logic->RemoveSceneView(0));
}

//-----------------------------------------------------------------------------
void vtkTarnelSceneViewsLogicTest::earlierSceneViewsAreListedAndRestored_data()
{
  // The conversion has to work in both orders: while the scene is being read with the logic
  // attached, and when the logic is given a scene that already holds the earlier nodes.
  QTest::addColumn<bool>("logicFirst");
  QTest::newRow("scene read with the logic observing") << true;
  QTest::newRow("logic given the read scene") << false;
}

void vtkTarnelSceneViewsLogicTest::earlierSceneViewsAreListedAndRestored()
{
  // EarlierSceneViews.ksb holds a layout node, a model display node and two
  // scene views as they were saved before scene views had nodes of their
  // own: "Red only" (order 1, red view screenshot type, no screenshot,
  // captured with one red view and the skin hidden at opacity 0.3) and
  // "Four-up" (order 0, full layout, an 8x6 RGB screenshot whose n-th byte
  // is 5n mod 256, captured with four views and the skin shown at 0.8); the
  // scene itself was saved with the conventional layout and opacity 0.5.
  QFETCH(bool, logicFirst);
  QTemporaryDir dir;
  vtkNew<vtkKSDLScene> scene;
  scene->SetTemporaryDirectory(dir.path().toUtf8().constData());
  vtkNew<vtkTarnelSceneViewsModuleLogic> logic;
  // As the sequences logic does in the application.
  vtkNew<vtkKSDLSequenceBrowserNode> browserPrototype;
  vtkNew<vtkKSDLSequenceStorageNode> storagePrototype;
  // The classes must be registered before the bundle is read, since a scene creates the nodes of a
  // file from its registered classes. In the second row no logic is attached at that point that
  // could do it.
  scene->RegisterNodeClass(browserPrototype);
  scene->RegisterNodeClass(storagePrototype);
  if (logicFirst)
  {
    logic->SetKSDLScene(scene);
  }
  vtkNew<vtkKSDLMessageCollection> messages;
  const QByteArray fixture = QByteArray(SCENE_VIEWS_TEST_DATA) + "/EarlierSceneViews.ksb";
  QVERIFY2(scene->ReadFromKSB(fixture.constData(), true, messages), messages->GetAllMessagesAsString().c_str());
  if (!logicFirst)
  {
    QCOMPARE(logic->GetNumberOfSceneViews(), 0);
    // Two scene views with a layout and a model display state each make four sequences, and the
    // one screenshot makes the fifth. Only the four remain after the conversion.
    QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLSequenceNode"), 5);
    logic->SetKSDLScene(scene);
  }
  QCOMPARE(logic->GetNumberOfSceneViews(), 2);
  // The list follows the saved order numbers: "Four-up" has 0 and "Red only" has 1.
  QCOMPARE(QString::fromStdString(logic->GetNthSceneViewName(0)), QString("Four-up"));
  QCOMPARE(QString::fromStdString(logic->GetNthSceneViewName(1)), QString("Red only"));
  QCOMPARE(QString::fromStdString(logic->GetNthSceneViewDescription(0)), QString("Skin at 80 %"));
  QCOMPARE(QString::fromStdString(logic->GetNthSceneViewDescription(1)), QString("Skin hidden"));
  QCOMPARE(logic->GetNthSceneViewScreenshotType(0), 4);
  QCOMPARE(logic->GetNthSceneViewScreenshotType(1), 1);
  QVERIFY(!logic->GetNthSceneViewScreenshot(1));
  vtkImageData* screenshot = logic->GetNthSceneViewScreenshot(0);
  QVERIFY(screenshot);
  int dims[3];
  screenshot->GetDimensions(dims);
  QCOMPARE(dims[0], 8);
  QCOMPARE(dims[1], 6);
  QCOMPARE(screenshot->GetNumberOfScalarComponents(), 3);
  QCOMPARE(screenshot->GetScalarType(), VTK_UNSIGNED_CHAR);
  const unsigned char* pixels = static_cast<const unsigned char*>(screenshot->GetScalarPointer());
  for (int n = 0; n < 8 * 6 * 3; ++n)
  {
    QCOMPARE(int(pixels[n]), (n * 5) % 256);
  }
  // The screenshot now lives in the scene view node: its sequence and the
  // image it held are gone, the captured states stay.
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLSequenceNode"), 4);
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLVectorVolumeNode"), 0);
  vtkNew<vtkCollection> captured;
  logic->GetNthSceneViewNodes(0, captured);
  // The layout and the model display node; the screenshot is not among the captured nodes.
  QCOMPARE(captured->GetNumberOfItems(), 2);

  vtkKSDLLayoutNode* layout = vtkKSDLLayoutNode::SafeDownCast(scene->GetFirstNodeByClass("vtkKSDLLayoutNode"));
  vtkKSDLModelDisplayNode* display =
    vtkKSDLModelDisplayNode::SafeDownCast(scene->GetFirstNodeByClass("vtkKSDLModelDisplayNode"));
  QVERIFY(layout && display);
  // The conversion only rearranges the stored states. The scene keeps the layout and opacity it
  // was saved with until a scene view is restored.
  QCOMPARE(layout->GetViewArrangement(), int(vtkKSDLLayoutNode::LayoutConventionalView));
  QCOMPARE(display->GetOpacity(), 0.5);
  QVERIFY(logic->RestoreSceneView(1));
  QCOMPARE(layout->GetViewArrangement(), int(vtkKSDLLayoutNode::LayoutOneUpRedSliceView));
  QCOMPARE(display->GetVisibility(), 0);
  QCOMPARE(display->GetOpacity(), 0.3);
  QVERIFY(logic->RestoreSceneView(0));
  QCOMPARE(layout->GetViewArrangement(), int(vtkKSDLLayoutNode::LayoutFourUpView));
  QCOMPARE(display->GetVisibility(), 1);
  QCOMPARE(display->GetOpacity(), 0.8);
  // Converted once: nothing is left in the earlier form.
  QCOMPARE(logic->ConvertEarlierSceneViews(), 0);
  QCOMPARE(logic->GetNumberOfSceneViews(), 2);

  // Saved again, they are saved in the current form and read back the same.
  const std::string resaved = dir.filePath("resaved.ksb").toStdString();
  QVERIFY2(scene->WriteToKSB(resaved.c_str(), messages), messages->GetAllMessagesAsString().c_str());
  vtkNew<vtkKSDLScene> reread;
  reread->SetTemporaryDirectory(dir.path().toUtf8().constData());
  vtkNew<vtkTarnelSceneViewsModuleLogic> rereadLogic;
  rereadLogic->SetKSDLScene(reread);
  QVERIFY2(reread->ReadFromKSB(resaved.c_str(), true, messages), messages->GetAllMessagesAsString().c_str());
  // Scene view nodes exist only in the current form, so finding two right after the read shows how
  // the scene was saved.
  QCOMPARE(reread->GetNumberOfNodesByClass("vtkKSDLSceneViewNode"), 2);
  QCOMPARE(rereadLogic->GetNumberOfSceneViews(), 2);
  QCOMPARE(QString::fromStdString(rereadLogic->GetNthSceneViewName(0)), QString("Four-up"));
  QVERIFY(rereadLogic->GetNthSceneViewScreenshot(0));
  // The expected bytes belong to the screenshot in the first scene, which is still alive and was
  // not changed by the save.
  QCOMPARE(
    QByteArray(static_cast<const char*>(rereadLogic->GetNthSceneViewScreenshot(0)->GetScalarPointer()), 8 * 6 * 3),
    QByteArray(reinterpret_cast<const char*>(pixels), 8 * 6 * 3));
  QVERIFY(rereadLogic->RestoreSceneView(1));
  vtkKSDLLayoutNode* rereadLayout = vtkKSDLLayoutNode::SafeDownCast(reread->GetFirstNodeByClass("vtkKSDLLayoutNode"));
  QCOMPARE(rereadLayout->GetViewArrangement(), int(vtkKSDLLayoutNode::LayoutOneUpRedSliceView));
}

// Runs the tests with a core application and no display. The moc output is included after it
// because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_GUILESS_MAIN(vtkTarnelSceneViewsLogicTest)
#include "vtkTarnelSceneViewsLogicTest.moc"
