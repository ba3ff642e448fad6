// Tests of the sequences logic: proxies following the selected item, playback
// at a rate with and without item skipping on a driven clock, recording of a
// moving transform, and reading sequence files into the scene.

#include <vtkTarnelSequencesLogic.h>

#include <vtkKSDLSequenceBrowserNode.h>
#include <vtkKSDLVolumeSequenceStorageNode.h>

#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSequenceNode.h>

#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace
{
// Builds a 6 x 5 x 4 volume whose voxel n holds frame * 1000 + n, so a value tells both its frame
// and its place: voxel 7 of frame 3 is 3007. With 120 voxels the frames never share a value, and
// frames up to 32 still fit in a short (32119).
vtkSmartPointer<vtkKSDLScalarVolumeNode> MakeFrame(int frame)
{
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(6, 5, 4);
  // AllocateScalars leaves the memory unset, so the loop below has to write every voxel.
  image->AllocateScalars(VTK_SHORT, 1);
  short* voxels = static_cast<short*>(image->GetScalarPointer());
  for (vtkIdType n = 0; n < image->GetNumberOfPoints(); ++n)
  {
    voxels[n] = static_cast<short>(frame * 1000 + n);
  }
  auto volume = vtkSmartPointer<vtkKSDLScalarVolumeNode>::New();
  volume->SetAndObserveImageData(image);
  return volume;
}

// A scene with one sequence and the browser that plays it, on a clock that moves only when a test
// sets it. Scene is declared before Logic, so Logic is destroyed first and can take its observers
// off the browser while the scene is still held here.
struct Fixture
{
  vtkNew<vtkKSDLScene> Scene;
  vtkNew<vtkTarnelSequencesLogic> Logic;
  vtkKSDLSequenceNode* Sequence = nullptr;
  vtkKSDLSequenceBrowserNode* Browser = nullptr;

  // Builds the sequence before the browser gets it as master, then updates the proxies once, so
  // that tests start with a proxy in the scene and item 0 selected.
  explicit Fixture(int frames)
  {
    this->Logic->SetKSDLScene(this->Scene);
    this->Logic->SetUseManualClock(true);
    this->Sequence = vtkKSDLSequenceNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSequenceNode", "Cine"));
    for (int f = 0; f < frames; ++f)
    {
      // std::to_string writes six decimals, so the index values read "0.000000", "0.100000" and so
      // on.
      this->Sequence->SetDataNodeAtValue(MakeFrame(f), std::to_string(f * 0.1), false);
    }
    this->Browser = vtkKSDLSequenceBrowserNode::SafeDownCast(
      this->Scene->AddNewNodeByClass("vtkKSDLSequenceBrowserNode", "Cine browser"));
    this->Browser->SetAndObserveMasterSequenceNodeID(this->Sequence->GetID());
    this->Logic->UpdateProxyNodesFromSequences(this->Browser);
  }

  // Asks the browser anew on each call, so a test that compares the result with an earlier pointer
  // notices when the proxy node has been replaced.
  vtkKSDLScalarVolumeNode* Proxy()
  {
    return vtkKSDLScalarVolumeNode::SafeDownCast(this->Browser->GetProxyNode(this->Sequence));
  }

  /// Ticks of the module's update loop, \a interval seconds apart; returns
  /// the item selected after each tick.
  QList<int> Play(double interval, int ticks)
  {
    QList<int> visited;
    for (int t = 0; t < ticks; ++t)
    {
      // The clock moves before the update, so the first tick already lies one interval after the
      // time the clock had. Later calls go on from where the last one ended.
      this->Logic->SetManualClockTime(this->Logic->GetManualClockTime() + interval);
      this->Logic->UpdateAllProxyNodes();
      visited << this->Browser->GetSelectedItemNumber();
    }
    return visited;
  }
};
} // namespace

// Qt Test runs a slot once per row of the slot with the same name and the ending "_data"; slots
// without such a partner run once. A renamed test needs its data slot renamed with it.
class vtkTarnelSequencesLogicTest : public QObject
{
  Q_OBJECT

private slots:
  void seekingPutsTheFrameIntoTheProxy_data();
  void seekingPutsTheFrameIntoTheProxy();
  void playbackVisitsItemsAtTheRate_data();
  void playbackVisitsItemsAtTheRate();
  void playbackWithoutLoopingStopsAtTheLastItem();
  void timeUntilTheNextItem_data();
  void timeUntilTheNextItem();
  void recordingMakesOneItemPerChange();
  void recordingLimitedToThePlaybackRate();
  void addSequenceReadsOrAddsNothing();
};

//-----------------------------------------------------------------------------
void vtkTarnelSequencesLogicTest::seekingPutsTheFrameIntoTheProxy_data()
{
  QTest::addColumn<int>("item");
  QTest::newRow("first") << 0;
  QTest::newRow("middle") << 4;
  QTest::newRow("last") << 9;
}

// Selecting an item is enough to refresh the proxy: the browser's modified event reaches the
// logic's callback, so no UpdateAllProxyNodes call is made here.
void vtkTarnelSequencesLogicTest::seekingPutsTheFrameIntoTheProxy()
{
  QFETCH(int, item);
  Fixture fixture(10);
  vtkKSDLScalarVolumeNode* proxy = fixture.Proxy();
  QVERIFY(proxy);
  QVERIFY(proxy->GetScene() == fixture.Scene.GetPointer());
  QVERIFY(proxy->GetDisplayNode());
  // The sequence has no "Sequences.BaseName" attribute, so the proxy takes the name of the
  // sequence itself.
  QCOMPARE(QString(proxy->GetName()), QString("Cine"));
  // In the row "first" item 0 is selected already, so that row checks what the fixture's own
  // update left in the proxy.
  fixture.Browser->SetSelectedItemNumber(item);
  // The proxy follows at once, with the frame's voxels (shared, not copied).
  vtkKSDLScalarVolumeNode* frame = vtkKSDLScalarVolumeNode::SafeDownCast(fixture.Sequence->GetNthDataNode(item));
  // The update has to fill the existing node. A new node for each item would lose whatever refers
  // to the proxy.
  QCOMPARE(fixture.Proxy(), proxy);
  QCOMPARE(proxy->GetImageData(), frame->GetImageData());
  const short* voxels = static_cast<short*>(proxy->GetImageData()->GetScalarPointer());
  for (vtkIdType n = 0; n < proxy->GetImageData()->GetNumberOfPoints(); ++n)
  {
    // For item 4 the values run from 4000 to 4119, so a voxel from another frame would fail the
    // comparison.
    QCOMPARE(static_cast<int>(voxels[n]), item * 1000 + static_cast<int>(n));
  }
  // The frame in the sequence is untouched by later selections.
  fixture.Browser->SelectNextItem();
  // The proxy shares its image with the frame, so moving on has to swap the proxy's image and not
  // write into it. Voxel 0 would otherwise hold the next frame's value.
  QCOMPARE(static_cast<int>(static_cast<short*>(frame->GetImageData()->GetScalarPointer())[0]), item * 1000);
}

//-----------------------------------------------------------------------------
void vtkTarnelSequencesLogicTest::playbackVisitsItemsAtTheRate_data()
{
  QTest::addColumn<double>("rate");
  QTest::addColumn<bool>("skipping");
  QTest::addColumn<double>("interval");
  QTest::addColumn<int>("ticks");
  QTest::addColumn<QList<int>>("visited");
  // The first tick starts the clock of the playback.
  QTest::newRow("10 fps, ticks of 20 ms")
    << 10.0 << true << 0.02 << 16 << QList<int>{ 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3 };
  QTest::newRow("25 fps, ticks of 40 ms") << 25.0 << true << 0.04 << 5 << QList<int>{ 0, 1, 2, 3, 4 };
  // The first tick sets the reference time, here called 0. At 0.25 two periods of 0.1 have passed:
  // item 2, reference 0.2. At 0.5 it is three: item 5, reference 0.5. At 0.75 two: item 7,
  // reference 0.7. At 1.0 three: 7 + 3 = 10, which wraps to 0.
  QTest::newRow("10 fps, slow ticks skip items") << 10.0 << true << 0.25 << 5 << QList<int>{ 0, 2, 5, 7, 0 };
  // Two periods are due at each tick, yet the selection moves by one and the reference restarts at
  // the current time, so no backlog builds up.
  QTest::newRow("10 fps, slow ticks without skipping") << 10.0 << false << 0.25 << 5 << QList<int>{ 0, 1, 2, 3, 4 };
  QTest::newRow("50 fps, ticks of 20 ms, loops")
    << 50.0 << true << 0.02 << 12 << QList<int>{ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1 };
}

// Runs one row of rate, tick length and skipping, and compares the item after every tick, not just
// the last one, so that a step taken too early or too late shows up.
void vtkTarnelSequencesLogicTest::playbackVisitsItemsAtTheRate()
{
  QFETCH(double, rate);
  QFETCH(bool, skipping);
  QFETCH(double, interval);
  QFETCH(int, ticks);
  QFETCH(QList<int>, visited);
  Fixture fixture(10);
  // The rate and skipping are set before playback starts, so the first period is already measured
  // with them.
  fixture.Browser->SetPlaybackRateFps(rate);
  fixture.Browser->SetPlaybackItemSkippingEnabled(skipping);
  fixture.Browser->SetPlaybackActive(true);
  QCOMPARE(fixture.Play(interval, ticks), visited);
  // The proxy shows the item reached.
  QCOMPARE(fixture.Proxy()->GetImageData(),
    vtkKSDLScalarVolumeNode::SafeDownCast(fixture.Sequence->GetNthDataNode(visited.last()))->GetImageData());
  // Paused, the selection stays however much time passes.
  fixture.Browser->SetPlaybackActive(false);
  QCOMPARE(fixture.Play(1.0, 3), (QList<int>{ visited.last(), visited.last(), visited.last() }));
}

//-----------------------------------------------------------------------------
void vtkTarnelSequencesLogicTest::timeUntilTheNextItem_data()
{
  QTest::addColumn<bool>("skipping");
  QTest::addColumn<double>("after"); // seconds after the first step
  QTest::addColumn<double>("wait");
  QTest::newRow("just stepped") << true << 0.0 << 0.04;
  QTest::newRow("part of the period gone") << true << 0.015 << 0.025;
  QTest::newRow("due, without skipping") << false << 0.05 << 0.0;
  QTest::newRow("late, with skipping") << true << 0.3 << 0.0;
}

// Checks the wait at each stage: -1 when nothing plays, 0 before the first update, the rest of the
// period after it. Then it checks that the wait agrees with what UpdateAllProxyNodes does.
void vtkTarnelSequencesLogicTest::timeUntilTheNextItem()
{
  QFETCH(bool, skipping);
  QFETCH(double, after);
  QFETCH(double, wait);
  Fixture fixture(10);
  // Nothing plays: nothing to wait for.
  QCOMPARE(fixture.Logic->GetTimeUntilNextPlaybackItem(), -1.0);
  fixture.Browser->SetPlaybackRateFps(25);
  fixture.Browser->SetPlaybackItemSkippingEnabled(skipping);
  fixture.Browser->SetPlaybackActive(true);
  // Not started yet: the first update is due at once.
  QCOMPARE(fixture.Logic->GetTimeUntilNextPlaybackItem(), 0.0);
  // This update only sets the reference time to 10.0 and leaves item 0 selected. At 25 fps the
  // period is 0.04 s, so 0.015 s later 0.025 s remain.
  fixture.Logic->SetManualClockTime(10.0);
  fixture.Logic->UpdateAllProxyNodes();
  fixture.Logic->SetManualClockTime(10.0 + after);
  // The clock values near 10 are rounded in binary, so the wait is compared with a tolerance.
  QVERIFY2(std::fabs(fixture.Logic->GetTimeUntilNextPlaybackItem() - wait) < 1e-9,
    QByteArray::number(fixture.Logic->GetTimeUntilNextPlaybackItem()).constData());
  // An update when the wait has passed moves on by an item.
  const int before = fixture.Browser->GetSelectedItemNumber();
  fixture.Logic->SetManualClockTime(10.0 + after + wait);
  fixture.Logic->UpdateAllProxyNodes();
  // In the row "late, with skipping" 0.3 s hold seven whole periods of 0.04 s, so the selection
  // goes from 0 to 7. With ten items it doesn't wrap back to where it was.
  QVERIFY(fixture.Browser->GetSelectedItemNumber() != before);
  fixture.Browser->SetPlaybackActive(false);
  QCOMPARE(fixture.Logic->GetTimeUntilNextPlaybackItem(), -1.0);
}

//-----------------------------------------------------------------------------
void vtkTarnelSequencesLogicTest::playbackWithoutLoopingStopsAtTheLastItem()
{
  Fixture fixture(4);
  fixture.Browser->SetPlaybackLooped(false);
  fixture.Browser->SetPlaybackRateFps(10);
  fixture.Browser->SetPlaybackActive(true);
  // The fourth tick reaches item 3 with playback still active. The fifth would go to item 4, so it
  // is held at 3 and ends playback; the sixth finds playback off.
  QCOMPARE(fixture.Play(0.1, 6), (QList<int>{ 0, 1, 2, 3, 3, 3 }));
  QVERIFY(!fixture.Browser->GetPlaybackActive());
}

//-----------------------------------------------------------------------------
void vtkTarnelSequencesLogicTest::recordingMakesOneItemPerChange()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelSequencesLogic> logic;
  logic->SetKSDLScene(scene);
  logic->SetUseManualClock(true);
  // A start time other than 0 shows that index values count from the start of the recording and
  // are not clock times.
  logic->SetManualClockTime(100.0);
  vtkKSDLLinearTransformNode* probe =
    vtkKSDLLinearTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "Probe"));
  vtkKSDLSequenceBrowserNode* browser =
    vtkKSDLSequenceBrowserNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSequenceBrowserNode", "Recorder"));
  // With no sequence given, the logic makes one, names it after the probe and makes it the
  // browser's master, because the browser has none yet.
  vtkKSDLSequenceNode* sequence = logic->AddSynchronizedNode(nullptr, probe, browser);
  QVERIFY(sequence);
  QCOMPARE(browser->GetMasterSequenceNode(), sequence);
  QCOMPARE(QString(sequence->GetName()), QString("Probe-Sequence"));
  browser->SetRecording(sequence, true);
  browser->SetRecordingSamplingMode(vtkKSDLSequenceBrowserNode::SamplingAll);
  browser->SetRecordingActive(true);
  logic->UpdateAllProxyNodes(); // starts the recording clock; nothing changed yet
  QCOMPARE(sequence->GetNumberOfDataNodes(), 0);
  // Uneven gaps: each change must be recorded at its own time, whatever the spacing.
  const double times[] = { 0.02, 0.06, 0.5, 0.52, 1.5 };
  for (int move = 0; move < 5; ++move)
  {
    vtkNew<vtkMatrix4x4> matrix;
    // Each move gets its own pose, (3, 0, 0), then (6, 0, -1), then (9, 0, -2), so a lost,
    // repeated or swapped item is found below.
    matrix->SetElement(0, 3, 3.0 * (move + 1));
    matrix->SetElement(2, 3, -1.0 * move);
    probe->SetMatrixTransformToParent(matrix);
    logic->SetManualClockTime(100.0 + times[move]);
    logic->UpdateAllProxyNodes();
    // A tick without a change records nothing.
    logic->UpdateAllProxyNodes();
  }
  QCOMPARE(sequence->GetNumberOfDataNodes(), 5);
  for (int move = 0; move < 5; ++move)
  {
    // The index values went through text on their way into the sequence, so they are compared with
    // a tolerance.
    QVERIFY(qAbs(sequence->GetNthNumericIndexValue(move) - times[move]) < 1e-9);
    vtkKSDLLinearTransformNode* item = vtkKSDLLinearTransformNode::SafeDownCast(sequence->GetNthDataNode(move));
    QVERIFY(item);
    vtkNew<vtkMatrix4x4> matrix;
    item->GetMatrixTransformToParent(matrix);
    QCOMPARE(matrix->GetElement(0, 3), 3.0 * (move + 1));
    QCOMPARE(matrix->GetElement(2, 3), -1.0 * move);
  }
  // Stopped, further moves are not recorded; the proxy keeps its last pose.
  browser->SetRecordingActive(false);
  // The last recorded pose had 15 in x, so the identity is a real change, and only the stopped
  // recording keeps it out of the sequence.
  vtkNew<vtkMatrix4x4> identity;
  probe->SetMatrixTransformToParent(identity);
  logic->SetManualClockTime(110.0);
  logic->UpdateAllProxyNodes();
  QCOMPARE(sequence->GetNumberOfDataNodes(), 5);
}

//-----------------------------------------------------------------------------
void vtkTarnelSequencesLogicTest::recordingLimitedToThePlaybackRate()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelSequencesLogic> logic;
  logic->SetKSDLScene(scene);
  logic->SetUseManualClock(true);
  vtkKSDLLinearTransformNode* probe =
    vtkKSDLLinearTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "Probe"));
  vtkKSDLSequenceBrowserNode* browser =
    vtkKSDLSequenceBrowserNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSequenceBrowserNode", "Recorder"));
  vtkKSDLSequenceNode* sequence = logic->AddSynchronizedNode(nullptr, probe, browser);
  browser->SetRecording(sequence, true);
  browser->SetPlaybackRateFps(5); // at most one item every 0.2 s
  browser->SetRecordingSamplingMode(vtkKSDLSequenceBrowserNode::SamplingLimitedToPlaybackFrameRate);
  browser->SetRecordingActive(true);
  // The pose changes at every tick, the first one included (tick + 1 is never 0), so a change is
  // there to record each time and the rate alone decides. The first change is recorded at once,
  // then one at every tenth tick.
  for (int tick = 0; tick <= 50; ++tick)
  {
    vtkNew<vtkMatrix4x4> matrix;
    matrix->SetElement(1, 3, tick + 1);
    probe->SetMatrixTransformToParent(matrix);
    logic->SetManualClockTime(tick * 0.02);
    logic->UpdateAllProxyNodes();
  }
  // One second of changes every 20 ms: items at 0, 0.2, ..., 1.0.
  QCOMPARE(sequence->GetNumberOfDataNodes(), 6);
  QVERIFY(qAbs(sequence->GetNthNumericIndexValue(5) - 1.0) < 1e-9);
}

//-----------------------------------------------------------------------------
void vtkTarnelSequencesLogicTest::addSequenceReadsOrAddsNothing()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelSequencesLogic> logic;
  logic->SetKSDLScene(scene);
  // This sequence never enters the scene; it only serves to write the file that is then loaded.
  vtkNew<vtkKSDLSequenceNode> sequence;
  for (int f = 0; f < 3; ++f)
  {
    sequence->SetDataNodeAtValue(MakeFrame(f), std::to_string(f), false);
  }
  QTemporaryDir dir;
  const QString path = dir.filePath("cine.seq.nrrd");
  vtkNew<vtkKSDLVolumeSequenceStorageNode> writer;
  writer->SetFileName(path.toUtf8().constData());
  QVERIFY(writer->WriteData(sequence));

  vtkNew<vtkKSDLMessageCollection> messages;
  // The name comes from the file without the whole ".seq.nrrd" ending, so it is "cine" and not
  // "cine.seq".
  vtkKSDLSequenceNode* loaded = logic->AddSequence(path.toUtf8().constData(), messages);
  QVERIFY2(loaded, messages->GetAllMessagesAsString().c_str());
  QCOMPARE(QString(loaded->GetName()), QString("cine"));
  QCOMPARE(loaded->GetNumberOfDataNodes(), 3);
  QVERIFY(loaded->GetStorageNode());
  // The items are named after the sequence, which is named after the file;
  // a second copy gets a name of its own, and so do its items.
  vtkKSDLSequenceNode* again = logic->AddSequence(path.toUtf8().constData(), messages);
  QVERIFY(again);
  QCOMPARE(QString(again->GetName()), QString("cine_1"));
  for (int f = 0; f < 3; ++f)
  {
    QCOMPARE(QString(loaded->GetNthDataNode(f)->GetName()), QString("cine_%1").arg(f));
    QCOMPARE(QString(again->GetNthDataNode(f)->GetName()), QString("cine_1_%1").arg(f));
  }
  // Counted after both loads, so the two failing calls below must leave the scene exactly as it is
  // now.
  const int nodes = scene->GetNumberOfNodes();
  // This name has a sequence extension, so the failure comes from reading. The next one is turned
  // down by its extension before a storage node is made.
  QVERIFY(!logic->AddSequence(dir.filePath("missing.seq.nrrd").toUtf8().constData(), messages));
  QVERIFY(!logic->AddSequence(dir.filePath("notes.txt").toUtf8().constData(), messages));
  QCOMPARE(scene->GetNumberOfNodes(), nodes);
  QVERIFY(messages->GetNumberOfMessages() > 0);
}

// Needs no display, as nothing here opens a window. The Q_OBJECT class is declared in this source
// file, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(vtkTarnelSequencesLogicTest)
#include "vtkTarnelSequencesLogicTest.moc"
