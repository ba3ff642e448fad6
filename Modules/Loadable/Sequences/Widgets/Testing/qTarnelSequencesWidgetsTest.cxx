// Tests of the sequence browser play and seek widgets and the browser tool
// bar: what they enable and show for a browser node, what their controls
// write to it, and the keyboard shortcuts when two play widgets are shown.

#include <qKSDLSequenceBrowserPlayWidget.h>
#include <qKSDLSequenceBrowserSeekWidget.h>
#include <qKSDLSequenceBrowserToolBar.h>
#include <qKSDLSequenceEditWidget.h>

#include <ctkDoubleSpinBox.h>
#include <vtkKSDLSequenceBrowserNode.h>

#include <qKSDLNodeComboBox.h>

#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSequenceNode.h>

#include <vtkNew.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QVBoxLayout>
#include <QtTest>

// Runs Qt Test cases that drive real widgets against a small in-memory scene. Most cases build the
// nodes, attach a widget, change either the node or a control, and then check the other side,
// usually right after the call and without running the event loop. Browser cases share the
// Browsing fixture, edit cases fill their own scene, and Child reaches the inner controls by
// object name. Scenes are declared before the widgets that observe them, so the widgets are
// destroyed first. The metatype declared here lets a node pointer be read back from the signal
// arguments a spy records.
Q_DECLARE_METATYPE(vtkKSDLNode*)

namespace
{
// Scene with one sequence and a browser whose master is that sequence. Item i has the index value
// i * 0.5, so Browsing(10) covers 0 to 4.5 and its last item number is 9.
struct Browsing
{
  // Holds the nodes; the two plain pointers below refer into it and are not deleted here, so they
  // must not be used after the fixture is gone.
  vtkNew<vtkKSDLScene> Scene;
  vtkKSDLSequenceNode* Sequence = nullptr;
  vtkKSDLSequenceBrowserNode* Browser = nullptr;

  explicit Browsing(int items)
  {
    // The scene creates nodes from a class name, so the browser class is registered before the
    // AddNewNodeByClass call that names it.
    this->Scene->RegisterNodeClass(vtkSmartPointer<vtkKSDLSequenceBrowserNode>::New());
    this->Sequence = vtkKSDLSequenceNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLSequenceNode", "Motion"));
    this->Sequence->SetIndexName("time");
    this->Sequence->SetIndexUnit("s");
    vtkNew<vtkKSDLLinearTransformNode> transform;
    // std::to_string writes six decimals, so the stored values are "0.000000", "0.500000",
    // "1.000000" and so on. The same transform is passed each time; the items differ by index
    // value only.
    for (int i = 0; i < items; ++i)
    {
      this->Sequence->SetDataNodeAtValue(transform, std::to_string(i * 0.5));
    }
    this->Browser = vtkKSDLSequenceBrowserNode::SafeDownCast(
      this->Scene->AddNewNodeByClass("vtkKSDLSequenceBrowserNode", "Motion browser"));
    // Set last, once the sequence has its items. Tests count on the browser standing at item 0
    // after this: a single step forward is expected to reach item 1.
    this->Browser->SetAndObserveMasterSequenceNodeID(this->Sequence->GetID());
  }
};

// Looks through all descendants for a child with this object name that is also a T. It gives null
// if either does not match, and the warning then names the control, which a null pointer alone
// would not.
template <typename T>
T* Child(QWidget* widget, const char* name)
{
  T* child = widget->findChild<T*>(name);
  if (!child)
  {
    qWarning() << "missing child" << name;
  }
  return child;
}
} // namespace

// Qt Test runs the private slots as test functions in the order declared. A slot ending in _data
// is not a test: it fills the table of rows for the slot of the same name without the suffix,
// which then runs once per row. Each test builds its own nodes and widgets, so none depends on
// what another left behind.
class qTarnelSequencesWidgetsTest : public QObject
{
  Q_OBJECT

private slots:
  // Covers the direction from node to widget. The browser is taken through its states one after
  // another and the widget is checked after each, so a state has to be undone before the next one
  // is tested.
  void playWidgetFollowsTheBrowser();
  // Covers the direction from widget to node, first through the buttons and the spin box, then
  // through the widget's own setters.
  void playWidgetControlsWriteTheBrowser();
  void playWidgetRecordingControls_data();
  void playWidgetRecordingControls();
  // Sends key presses to the window, not to a button, and reads the result from the browser's
  // selected item.
  void playWidgetShortcuts();
  // Puts two play widgets with the same key sequences into one window, then hides, deletes and
  // shows them to see which one holds the shortcuts.
  void onlyOnePlayWidgetTakesTheShortcuts();
  void seekWidgetShowsThePosition_data();
  void seekWidgetShowsThePosition();
  void seekWidgetSelectsItems_data();
  void seekWidgetSelectsItems();
  // The value label keeps its width from item to item and gets narrower only when a new display
  // format makes the text shorter.
  void seekWidgetLabelShrinksOnlyWithTheFormat();
  // Switches the active browser between one without a master, one with a master and none, and
  // checks that both inner widgets and the change signal follow.
  void toolBarPointsItsWidgetsAtTheBrowser();
  // Takes one sequence through adding, index edits, renaming and removal. Later steps depend on
  // the item order that earlier ones left.
  void editWidgetAddsEditsAndRemovesItems();
  void editWidgetAddsSeveralCandidatesAtOnce();
  void editWidgetAutoIncrementKeepsEveryDigit_data();
  void editWidgetAutoIncrementKeepsEveryDigit();
  // With a text index the candidate's name serves as the index value, so nothing is typed and
  // nothing is incremented.
  void editWidgetTextIndexTakesTheNodeNames();
  // Checks how the candidate list keeps up with the scene in three situations: single changes, a
  // batch, and changes made while the section is hidden.
  void editWidgetCandidatesFollowTheScene();
};

//-----------------------------------------------------------------------------
void qTarnelSequencesWidgetsTest::playWidgetFollowsTheBrowser()
{
  Browsing browsing(5);
  qKSDLSequenceBrowserPlayWidget widget;
  QVERIFY(!widget.isEnabled());
  // A node of another class counts as none.
  widget.setKSDLSequenceBrowserNode(static_cast<vtkKSDLNode*>(browsing.Sequence));
  QVERIFY(!widget.isEnabled());
  widget.setKSDLSequenceBrowserNode(browsing.Browser);
  QVERIFY(widget.isEnabled());
  QPushButton* play = Child<QPushButton>(&widget, "pushButton_VcrPlayPause");
  QPushButton* first = Child<QPushButton>(&widget, "pushButton_VcrFirst");
  QDoubleSpinBox* rate = Child<QDoubleSpinBox>(&widget, "doubleSpinBox_VcrPlaybackRate");
  QVERIFY(play && first && rate);
  QVERIFY(first->isEnabled());
  // Set on the node only; the spin box has to pick it up from the node's change.
  browsing.Browser->SetPlaybackRateFps(24);
  QCOMPARE(rate->value(), 24.0);
  browsing.Browser->SetPlaybackActive(true);
  QVERIFY(play->isChecked());
  // Recording disables the step-and-play controls and keeps their state.
  browsing.Browser->SetRecordingActive(true);
  QVERIFY(!first->isEnabled());
  // Recording was started on the node itself, so the play button is disabled yet stays checked.
  // The widget's setRecordingEnabled behaves differently: it stops playback first, as the next
  // test shows.
  QVERIFY(!play->isEnabled());
  QVERIFY(play->isChecked());
  // Ended here so that the disabled buttons checked next can only come from the empty sequence,
  // not from recording.
  browsing.Browser->SetRecordingActive(false);
  // An empty master sequence: the controls are disabled, the rate still shows.
  browsing.Sequence->RemoveAllDataNodes();
  // The master is still set, so the widget as a whole stays enabled and only the stepping controls
  // go off.
  QVERIFY(widget.isEnabled());
  QVERIFY(!first->isEnabled());
  QVERIFY(rate->isEnabled());
  // No master at all: the whole widget is disabled.
  browsing.Browser->SetAndObserveMasterSequenceNodeID(nullptr);
  QVERIFY(!widget.isEnabled());
}

//-----------------------------------------------------------------------------
void qTarnelSequencesWidgetsTest::playWidgetControlsWriteTheBrowser()
{
  Browsing browsing(5);
  qKSDLSequenceBrowserPlayWidget widget;
  widget.setKSDLSequenceBrowserNode(browsing.Browser);
  Child<QPushButton>(&widget, "pushButton_VcrLast")->click();
  QCOMPARE(browsing.Browser->GetSelectedItemNumber(), 4);
  // Steps wrap at both ends: with five items, next from item 4 gives 0, and previous from item 0
  // gives 4. These steps run before the loop button is cleared below.
  Child<QPushButton>(&widget, "pushButton_VcrNext")->click();
  QCOMPARE(browsing.Browser->GetSelectedItemNumber(), 0);
  Child<QPushButton>(&widget, "pushButton_VcrPrevious")->click();
  QCOMPARE(browsing.Browser->GetSelectedItemNumber(), 4);
  Child<QPushButton>(&widget, "pushButton_VcrFirst")->click();
  QCOMPARE(browsing.Browser->GetSelectedItemNumber(), 0);
  Child<QDoubleSpinBox>(&widget, "doubleSpinBox_VcrPlaybackRate")->setValue(37.5);
  QCOMPARE(browsing.Browser->GetPlaybackRateFps(), 37.5);
  // setChecked emits toggled but not clicked, so the node must be written on the toggled signal
  // for this to pass.
  Child<QPushButton>(&widget, "pushButton_VcrLoop")->setChecked(false);
  QVERIFY(!browsing.Browser->GetPlaybackLooped());
  Child<QPushButton>(&widget, "pushButton_VcrPlayPause")->click();
  QVERIFY(browsing.Browser->GetPlaybackActive());
  // Writing the values the node has does not modify it.
  const vtkMTimeType before = browsing.Browser->GetMTime();
  // These are the values the controls above left in the node. An equal modification time means no
  // change was recorded, so observers are not notified and a refresh from the node cannot set off
  // another write.
  widget.setPlaybackRateFps(37.5);
  widget.setPlaybackLoopEnabled(false);
  widget.setPlaybackEnabled(true);
  QCOMPARE(browsing.Browser->GetMTime(), before);
  // Recording stops playback first, whichever control is used.
  widget.setRecordingEnabled(true);
  // Playback was still active from the click on the play button, so this checks a real switch from
  // playing to recording; the next call checks the way back.
  QVERIFY(browsing.Browser->GetRecordingActive());
  QVERIFY(!browsing.Browser->GetPlaybackActive());
  widget.setPlaybackEnabled(true);
  QVERIFY(!browsing.Browser->GetRecordingActive());
  QVERIFY(browsing.Browser->GetPlaybackActive());
  // Without a node nothing happens (and nothing crashes).
  widget.setKSDLSequenceBrowserNode(static_cast<vtkKSDLSequenceBrowserNode*>(nullptr));
  // The widget is detached, so these calls have no browser to act on. The old browser is still
  // playing afterwards although playback was switched off in the widget.
  widget.onVcrNext();
  widget.setPlaybackEnabled(false);
  QVERIFY(browsing.Browser->GetPlaybackActive());
}

//-----------------------------------------------------------------------------
void qTarnelSequencesWidgetsTest::playWidgetRecordingControls_data()
{
  // The first three columns are the set-up, the last three the expected result; the values in each
  // row must follow this order. In the rows below the buttons are shown when a sequence records
  // and the controls are visible, and they are enabled when nothing plays.
  QTest::addColumn<bool>("sequenceRecords");
  QTest::addColumn<bool>("controlsVisible");
  QTest::addColumn<bool>("playing");
  QTest::addColumn<bool>("recordShown");
  QTest::addColumn<bool>("recordEnabled");
  QTest::addColumn<bool>("snapshotEnabled");
  // The buttons are hidden here and still count as enabled, since isEnabled does not depend on
  // being visible.
  QTest::newRow("no sequence records") << false << true << false << false << true << true;
  QTest::newRow("a sequence records") << true << true << false << true << true << true;
  QTest::newRow("controls hidden") << true << false << false << false << true << true;
  QTest::newRow("during playback") << true << true << true << true << false << false;
}

void qTarnelSequencesWidgetsTest::playWidgetRecordingControls()
{
  QFETCH(bool, sequenceRecords);
  QFETCH(bool, controlsVisible);
  QFETCH(bool, playing);
  QFETCH(bool, recordShown);
  QFETCH(bool, recordEnabled);
  QFETCH(bool, snapshotEnabled);
  Browsing browsing(3);
  // Both states are set before the widget gets the node, so the widget has to read them when it is
  // attached and cannot rely on a later change event.
  browsing.Browser->SetRecording(browsing.Sequence, sequenceRecords);
  browsing.Browser->SetPlaybackActive(playing);
  qKSDLSequenceBrowserPlayWidget widget;
  widget.setRecordingControlsVisible(controlsVisible);
  widget.setKSDLSequenceBrowserNode(browsing.Browser);
  // isVisible is false for a child until its top-level widget is shown, so without this the rows
  // that expect visible buttons would fail.
  widget.show();
  QPushButton* record = Child<QPushButton>(&widget, "pushButton_VcrRecord");
  QPushButton* snapshot = Child<QPushButton>(&widget, "pushButton_Snapshot");
  QCOMPARE(record->isVisible(), recordShown);
  QCOMPARE(snapshot->isVisible(), recordShown);
  QCOMPARE(record->isEnabled(), recordEnabled);
  QCOMPARE(snapshot->isEnabled(), snapshotEnabled);
}

//-----------------------------------------------------------------------------
void qTarnelSequencesWidgetsTest::playWidgetShortcuts()
{
  Browsing browsing(4);
  QMainWindow window;
  // Created with new because setCentralWidget hands it to the window, which deletes it.
  qKSDLSequenceBrowserPlayWidget* widget = new qKSDLSequenceBrowserPlayWidget;
  window.setCentralWidget(widget);
  widget->setKSDLSequenceBrowserNode(browsing.Browser);
  QCOMPARE(Child<QPushButton>(widget, "pushButton_VcrPlayPause")->toolTip(), QString("Play/Pause (Ctrl+Shift+Down)"));
  QCOMPARE(Child<QPushButton>(widget, "pushButton_VcrPrevious")->toolTip(),
    QString("Previous frame (Ctrl+Shift+Left)"));
  QCOMPARE(Child<QPushButton>(widget, "pushButton_VcrNext")->toolTip(), QString("Next frame (Ctrl+Shift+Right)"));
  window.show();
  // Shortcuts fire only in the active window, so the keys must not be sent before the window has
  // become active.
  QApplication::setActiveWindow(&window);
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(browsing.Browser->GetSelectedItemNumber(), 1);
  QTest::keyClick(&window, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
  // Two steps back from item 1 go to 0 and then wrap to 3, the last of four items.
  QTest::keyClick(&window, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(browsing.Browser->GetSelectedItemNumber(), 3);
  // While recording, the play/pause key still works and stops recording first.
  browsing.Browser->SetRecordingActive(true);
  // The play button is disabled during recording and clicking it would do nothing, so the key has
  // to work without going through the button.
  QTest::keyClick(&window, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
  QVERIFY(!browsing.Browser->GetRecordingActive());
  QVERIFY(browsing.Browser->GetPlaybackActive());
  // A new key sequence replaces the old one.
  widget->setNextFrameShortcut("Ctrl+N");
  QCOMPARE(widget->nextFrameShortcut(), QString("Ctrl+N"));
  // Playback is stopped and the selection reset, so that a change of item can only come from the
  // keys pressed next.
  browsing.Browser->SetPlaybackActive(false);
  browsing.Browser->SetSelectedItemNumber(0);
  // The former key sequence must no longer act: the selection stays at 0 here and moves to 1 only
  // with Ctrl+N.
  QTest::keyClick(&window, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(browsing.Browser->GetSelectedItemNumber(), 0);
  QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
  QCOMPARE(browsing.Browser->GetSelectedItemNumber(), 1);
}

//-----------------------------------------------------------------------------
void qTarnelSequencesWidgetsTest::onlyOnePlayWidgetTakesTheShortcuts()
{
  // Six items leave room for the three single steps of this test (1, 2, 3) without wrapping, so a
  // double step would show.
  Browsing browsing(6);
  QMainWindow window;
  QWidget* central = new QWidget;
  QVBoxLayout* layout = new QVBoxLayout(central);
  qKSDLSequenceBrowserPlayWidget* toolBarWidget = new qKSDLSequenceBrowserPlayWidget;
  qKSDLSequenceBrowserPlayWidget* panelWidget = new qKSDLSequenceBrowserPlayWidget;
  layout->addWidget(toolBarWidget);
  layout->addWidget(panelWidget);
  window.setCentralWidget(central);
  toolBarWidget->setKSDLSequenceBrowserNode(browsing.Browser);
  panelWidget->setKSDLSequenceBrowserNode(browsing.Browser);
  window.show();
  QApplication::setActiveWindow(&window);
  QVERIFY(QTest::qWaitForWindowActive(&window));
  // Exactly one of the two holds the shortcuts. Which one is left open, so the test looks up the
  // owner below.
  QCOMPARE(int(toolBarWidget->shortcutsEnabled()) + int(panelWidget->shortcutsEnabled()), 1);
  // Both shown: one key press moves one item (an ambiguous shortcut moves none).
  QTest::keyClick(&window, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(browsing.Browser->GetSelectedItemNumber(), 1);
  // Hiding the owner hands the shortcuts to the other one.
  qKSDLSequenceBrowserPlayWidget* owner = panelWidget->shortcutsEnabled() ? panelWidget : toolBarWidget;
  qKSDLSequenceBrowserPlayWidget* other = owner == panelWidget ? toolBarWidget : panelWidget;
  owner->hide();
  QVERIFY(other->shortcutsEnabled());
  QTest::keyClick(&window, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(browsing.Browser->GetSelectedItemNumber(), 2);
  // Deleted while it holds the shortcuts. The remaining widget must be able to take them when it
  // is shown again, so no claim of the deleted one may remain.
  delete other;
  owner->show();
  QVERIFY(owner->shortcutsEnabled());
  QTest::keyClick(&window, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(browsing.Browser->GetSelectedItemNumber(), 3);
}

//-----------------------------------------------------------------------------
void qTarnelSequencesWidgetsTest::seekWidgetShowsThePosition_data()
{
  // Mode 0 shows the position counted from 1, with the number of items and no unit; mode 1 shows
  // the index value with its unit.
  QTest::addColumn<int>("displayMode");
  QTest::addColumn<int>("item");
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("unit");
  QTest::newRow("position of the first") << 0 << 0 << "1/10"
                                         << "";
  QTest::newRow("position of the last") << 0 << 9 << "10/10"
                                        << "";
  // Item 3 has the index 3 * 0.5 = 1.5, stored as "1.500000". The label shows "1.50", so it
  // formats the number and does not copy the stored text.
  QTest::newRow("index value") << 1 << 3 << "1.50"
                               << "s";
}

void qTarnelSequencesWidgetsTest::seekWidgetShowsThePosition()
{
  QFETCH(int, displayMode);
  QFETCH(int, item);
  QFETCH(QString, value);
  QFETCH(QString, unit);
  Browsing browsing(10);
  browsing.Browser->SetIndexDisplayMode(displayMode);
  qKSDLSequenceBrowserSeekWidget widget;
  QVERIFY(!widget.isEnabled());
  widget.setKSDLSequenceBrowserNode(browsing.Browser);
  // Selected after the widget is attached, so the labels and the slider must follow a change and
  // not just the state at attachment.
  browsing.Browser->SetSelectedItemNumber(item);
  QVERIFY(widget.isEnabled());
  QCOMPARE(Child<QLabel>(&widget, "label_IndexName")->text(), QString("time"));
  QCOMPARE(Child<QLabel>(&widget, "label_IndexValue")->text(), value);
  QCOMPARE(Child<QLabel>(&widget, "label_IndexUnit")->text(), unit);
  // The slider counts from 0, unlike the position label: item 9 of ten is slider value 9 and label
  // "10/10".
  QCOMPARE(widget.slider()->minimum(), 0);
  QCOMPARE(widget.slider()->maximum(), 9);
  QCOMPARE(widget.slider()->value(), item);
  // During recording the slider is disabled but follows the selection.
  browsing.Browser->SetRecordingActive(true);
  QVERIFY(!widget.slider()->isEnabled());
}

//-----------------------------------------------------------------------------
void qTarnelSequencesWidgetsTest::seekWidgetSelectsItems_data()
{
  // A request outside 0 to 9 is not moved to the nearest item; it leaves no item selected, which
  // reads as -1.
  QTest::addColumn<int>("requested");
  QTest::addColumn<int>("selected");
  QTest::newRow("inside") << 4 << 4;
  QTest::newRow("last") << 9 << 9;
  QTest::newRow("past the end") << 10 << -1;
  QTest::newRow("negative") << -3 << -1;
}

void qTarnelSequencesWidgetsTest::seekWidgetSelectsItems()
{
  QFETCH(int, requested);
  QFETCH(int, selected);
  Browsing browsing(10);
  qKSDLSequenceBrowserSeekWidget widget;
  widget.setKSDLSequenceBrowserNode(browsing.Browser);
  widget.setSelectedItemNumber(requested);
  QCOMPARE(browsing.Browser->GetSelectedItemNumber(), selected);
  if (selected < 0)
  {
    // The labels are emptied; the slider, at the start already, selects
    // nothing.
    QCOMPARE(Child<QLabel>(&widget, "label_IndexValue")->text(), QString());
    QCOMPARE(widget.slider()->value(), 0);
    QCOMPARE(browsing.Browser->GetSelectedItemNumber(), -1);
    // From another item the slider goes back to the start, and its
    // notification selects the first item.
    browsing.Browser->SetSelectedItemNumber(6);
    QCOMPARE(widget.slider()->value(), 6);
    browsing.Browser->SetSelectedItemNumber(-1);
    QCOMPARE(widget.slider()->value(), 0);
    QCOMPARE(browsing.Browser->GetSelectedItemNumber(), 0);
  }
  else
  {
    // The opposite direction: moving the slider selects the item. The value differs from the 4 or
    // 9 set before, so valueChanged is emitted.
    widget.slider()->setValue(2);
    QCOMPARE(browsing.Browser->GetSelectedItemNumber(), 2);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSequencesWidgetsTest::seekWidgetLabelShrinksOnlyWithTheFormat()
{
  Browsing browsing(3);
  browsing.Browser->SetIndexDisplayFormat("%.6f");
  qKSDLSequenceBrowserSeekWidget widget;
  widget.setKSDLSequenceBrowserNode(browsing.Browser);
  // The label gets its real width from the layout, which needs the widget to be shown before
  // widths are compared.
  widget.show();
  QLabel* value = Child<QLabel>(&widget, "label_IndexValue");
  QCOMPARE(value->text(), QString("0.000000"));
  const int wide = value->width();
  browsing.Browser->SetSelectedItemNumber(1);
  QCOMPARE(value->width(), wide);
  browsing.Browser->SetIndexDisplayFormat("%.0f");
  // Item 1 has the index 0.5, an exact tie that "%.0f" rounds to the even digit, so the text is
  // "0" and not "1".
  QCOMPARE(value->text(), QString("0"));
  QVERIFY(value->width() < wide);
}

//-----------------------------------------------------------------------------
void qTarnelSequencesWidgetsTest::toolBarPointsItsWidgetsAtTheBrowser()
{
  Browsing browsing(4);
  qKSDLSequenceBrowserToolBar toolBar;
  QVERIFY(!toolBar.activeBrowserNode());
  QVERIFY(!toolBar.playWidget()->isEnabled());
  // The spy is connected by signature text and can record the argument only if the type is
  // registered under that same name.
  qRegisterMetaType<vtkKSDLNode*>("vtkKSDLNode*");
  QSignalSpy spy(&toolBar, SIGNAL(activeBrowserNodeChanged(vtkKSDLNode*)));
  vtkKSDLSequenceBrowserNode* other = vtkKSDLSequenceBrowserNode::SafeDownCast(
    browsing.Scene->AddNewNodeByClass("vtkKSDLSequenceBrowserNode", "Other browser"));
  // The scene comes first, as the active browser is chosen among its nodes.
  toolBar.setKSDLScene(browsing.Scene);
  toolBar.setActiveBrowserNode(other);
  QCOMPARE(toolBar.activeBrowserNode(), other);
  QVERIFY(!toolBar.playWidget()->isEnabled()); // no master sequence
  // Earlier calls may have emitted the signal; the count below is to cover the one switch alone.
  spy.clear();
  toolBar.setActiveBrowserNode(browsing.Browser);
  QCOMPARE(toolBar.activeBrowserNode(), browsing.Browser);
  QCOMPARE(spy.count(), 1);
  QCOMPARE(spy.first().first().value<vtkKSDLNode*>(), static_cast<vtkKSDLNode*>(browsing.Browser));
  QVERIFY(toolBar.playWidget()->isEnabled());
  QVERIFY(toolBar.seekWidget()->isEnabled());
  QCOMPARE(toolBar.playWidget()->ksdlSequenceBrowserNode(), browsing.Browser);
  // The selector lets users rename browsers but neither add one nor pick none.
  QVERIFY(toolBar.browserNodeSelector()->renameEnabled());
  QVERIFY(!toolBar.browserNodeSelector()->addEnabled());
  QVERIFY(!toolBar.browserNodeSelector()->noneEnabled());
  QCOMPARE(toolBar.browserNodeSelector()->nodeTypes(), QStringList() << "vtkKSDLSequenceBrowserNode");
  spy.clear();
  // Null can be set from code even though the selector offers users no such entry; it counts as
  // one change and disables the play widget again.
  toolBar.setActiveBrowserNode(nullptr);
  QVERIFY(!toolBar.activeBrowserNode());
  QVERIFY(!toolBar.playWidget()->isEnabled());
  QCOMPARE(spy.count(), 1);
}

//-----------------------------------------------------------------------------
void qTarnelSequencesWidgetsTest::editWidgetAddsEditsAndRemovesItems()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSequenceNode* sequence =
    vtkKSDLSequenceNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSequenceNode", "Poses"));
  for (const char* name : { "pose A", "pose B", "pose C" })
  {
    scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", name);
  }
  qKSDLSequenceEditWidget widget;
  widget.setKSDLScene(scene);
  widget.setKSDLScene(scene); // a second call does not double the candidates
  widget.setKSDLSequenceNode(sequence);
  widget.setCandidateNodesSectionVisible(true);
  QListWidget* candidates = Child<QListWidget>(&widget, "ListWidget_CandidateNodes");
  // The scene holds four nodes, but the sequence being edited is not among its own candidates.
  QCOMPARE(candidates->count(), 3);
  // Switched off so that the typed index value is used and not the node's name.
  Child<QCheckBox>(&widget, "CheckBox_UseNodeNameAsIndexValue")->setChecked(false);
  Child<QLineEdit>(&widget, "LineEdit_NewCandidateNodeIndexValue")->setText("10");
  Child<ctkDoubleSpinBox>(&widget, "DoubleSpinBox_IndexValueAutoIncrement")->setValue(2.5);
  candidates->setCurrentRow(0, QItemSelectionModel::ClearAndSelect); // the user clicks it
  QPushButton* add = Child<QPushButton>(&widget, "PushButton_AddCandidateNode");
  add->click();
  add->click(); // auto-advance took the next candidate
  // Pose A was stored at 10 and pose B at 10 + 2.5 = 12.5; the increment was applied to the field
  // between the two clicks.
  QCOMPARE(sequence->GetNumberOfDataNodes(), 2);
  QCOMPARE(QString::fromStdString(sequence->GetNthIndexValue(1)), QString("12.5"));
  QCOMPARE(QString(sequence->GetNthDataNode(1)->GetName()), QString("pose B"));
  QTableWidget* table = Child<QTableWidget>(&widget, "TableWidget_DataNodes");
  QCOMPARE(table->rowCount(), 2);
  // The header names the index with its unit.
  QCOMPARE(table->horizontalHeaderItem(0)->text(), QString("time (s)"));
  QCOMPARE(table->horizontalHeaderItem(1)->text(), QString("Name"));
  QCOMPARE(table->item(0, 0)->textAlignment(), int(Qt::AlignHCenter | Qt::AlignVCenter));
  // A cell the program fills is no edit: only the user's edit of the
  // current cell is written.
  table->item(1, 1)->setText("not an edit");
  QCOMPARE(QString(sequence->GetNthDataNode(1)->GetName()), QString("pose B"));
  // An index value taken by another item is refused; a free one is taken.
  table->setCurrentCell(1, 0);
  table->item(1, 0)->setText("10");
  // The value 10 belongs to item 0, so the sequence keeps 12.5. QTRY_COMPARE then runs the event
  // loop until the cell shows the old value again, as the table may be refreshed after setText has
  // returned.
  QCOMPARE(QString::fromStdString(sequence->GetNthIndexValue(1)), QString("12.5"));
  QTRY_COMPARE(table->item(1, 0)->text(), QString("12.5"));
  table->setCurrentCell(1, 0);
  table->item(1, 0)->setText("5");
  // Items are ordered by index value, so moving pose B from 12.5 to 5 puts it before pose A at 10.
  // Row 1 is pose A from here on, which is why the rename below gives that name.
  QCOMPARE(QString::fromStdString(sequence->GetNthIndexValue(0)), QString("5"));
  // Renaming an item's node in its cell.
  QTRY_COMPARE(table->rowCount(), 2);
  table->setCurrentCell(1, 1);
  table->item(1, 1)->setText("pose A, renamed");
  QCOMPARE(QString(sequence->GetNthDataNode(1)->GetName()), QString("pose A, renamed"));
  // The index name typed is the sequence's.
  QLineEdit* indexName = Child<QLineEdit>(&widget, "LineEdit_IndexName");
  indexName->setText("phase");
  // setText does not emit textEdited, which Qt sends for user input only, so the signal is emitted
  // by hand to stand for typing.
  emit indexName->textEdited("phase");
  QCOMPARE(QString(sequence->GetIndexName()), QString("phase"));
  QTRY_COMPARE(table->horizontalHeaderItem(0)->text(), QString("phase (s)"));
  // Removing the selected rows.
  table->selectionModel()->select(table->model()->index(0, 0),
    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
  Child<QPushButton>(&widget, "PushButton_RemoveDataNode")->click();
  QCOMPARE(sequence->GetNumberOfDataNodes(), 1);
  // Row 0 was the item at 5, so the one at 10 remains.
  QCOMPARE(QString::fromStdString(sequence->GetNthIndexValue(0)), QString("10"));
}

//-----------------------------------------------------------------------------
void qTarnelSequencesWidgetsTest::editWidgetAddsSeveralCandidatesAtOnce()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSequenceNode* sequence =
    vtkKSDLSequenceNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSequenceNode", "Poses"));
  for (const char* name : { "pose A", "pose B", "pose C", "pose D" })
  {
    scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", name);
  }
  qKSDLSequenceEditWidget widget;
  widget.setKSDLScene(scene);
  widget.setKSDLSequenceNode(sequence);
  widget.setCandidateNodesSectionVisible(true);
  widget.show();
  QListWidget* candidates = Child<QListWidget>(&widget, "ListWidget_CandidateNodes");
  QLineEdit* indexValue = Child<QLineEdit>(&widget, "LineEdit_NewCandidateNodeIndexValue");
  // A numeric index starts with a proposed value of "0", so this test can add without typing one.
  QCOMPARE(indexValue->text(), QString("0"));
  QCOMPARE(candidates->count(), 4);
  // The user selects three of the candidates and adds them together.
  for (int row = 0; row < 3; ++row)
  {
    candidates->item(row)->setSelected(true);
  }
  Child<QPushButton>(&widget, "PushButton_AddCandidateNode")->click();
  QCOMPARE(sequence->GetNumberOfDataNodes(), 3);
  for (int item = 0; item < 3; ++item)
  {
    // One click gives the three nodes the values 0, 1 and 2 in list order, and the field moves on
    // to 3.
    QCOMPARE(QString::fromStdString(sequence->GetNthIndexValue(item)), QString::number(item));
    QCOMPARE(QString(sequence->GetNthDataNode(item)->GetName()), QString("pose %1").arg(QChar('A' + item)));
  }
  QCOMPARE(indexValue->text(), QString("3"));
  // The table shows the last item added.
  QTableWidget* table = Child<QTableWidget>(&widget, "TableWidget_DataNodes");
  QCOMPARE(table->rowCount(), 3);
  QCOMPARE(table->currentRow(), 2);
  QCOMPARE(table->currentColumn(), 0);

  // Fractional increments count as the field shows them.
  indexValue->setText("0.1");
  // In binary floating point 0.1 + 0.2 is 0.30000000000000004; the field has to show 0.3.
  Child<ctkDoubleSpinBox>(&widget, "DoubleSpinBox_IndexValueAutoIncrement")->setValue(0.2);
  candidates->clearSelection();
  candidates->item(3)->setSelected(true);
  Child<QPushButton>(&widget, "PushButton_AddCandidateNode")->click();
  // The second argument asks for an exact match, so a neighbouring item would not satisfy this
  // check.
  QVERIFY(sequence->GetDataNodeAtValue("0.1", true));
  QCOMPARE(indexValue->text(), QString("0.3"));

  // Removing three selected rows at once.
  QTRY_COMPARE(table->rowCount(), 4);
  // The selection covers six cells, two in each of three rows, yet each row must be removed once
  // only. The values are 0, 0.1, 1 and 2, so the item at 2 is left.
  table->selectionModel()->select(QItemSelection(table->model()->index(0, 0), table->model()->index(2, 1)),
    QItemSelectionModel::ClearAndSelect);
  Child<QPushButton>(&widget, "PushButton_RemoveDataNode")->click();
  QCOMPARE(sequence->GetNumberOfDataNodes(), 1);
  QTRY_COMPARE(table->rowCount(), 1);

  // Nothing to add at: refused with the reason, nothing added.
  indexValue->clear();
  candidates->item(0)->setSelected(true);
  // Must come before the click. It also makes the test fail if this message is not logged, so the
  // refusal itself is checked.
  QTest::ignoreMessage(QtCriticalMsg, "QString qKSDLSequenceEditWidget::onAddCurrentCandidateNode() failed: Cannot add "
                                      "new data node, as Index value is not specified");
  Child<QPushButton>(&widget, "PushButton_AddCandidateNode")->click();
  QCOMPARE(sequence->GetNumberOfDataNodes(), 1);
}

//-----------------------------------------------------------------------------
void qTarnelSequencesWidgetsTest::editWidgetAutoIncrementKeepsEveryDigit_data()
{
  QTest::addColumn<QString>("typed");
  QTest::addColumn<double>("increment");
  QTest::addColumn<QString>("next");
  // The result needs seven significant digits; formatting with the usual six would turn 100001.5
  // into 100002.
  QTest::newRow("large value, half step") << "100000.5" << 1.0 << "100001.5";
  // The result has as many decimals as the typed value: 123456.25 + 0.25 is proposed as
  // "123456.50", not "123456.5".
  QTest::newRow("large value, small step") << "123456.25" << 0.25 << "123456.50";
  QTest::newRow("tenths") << "0.1" << 0.2 << "0.3";
  QTest::newRow("whole numbers") << "7" << 1.0 << "8";
  QTest::newRow("decimals as typed") << "1.50" << 1.0 << "2.50";
}

void qTarnelSequencesWidgetsTest::editWidgetAutoIncrementKeepsEveryDigit()
{
  // The index value proposed after an Add is the one typed advanced by the
  // increment, to the last digit: the next Add stores it as it is shown.
  QFETCH(QString, typed);
  QFETCH(double, increment);
  QFETCH(QString, next);
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSequenceNode* sequence =
    vtkKSDLSequenceNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSequenceNode", "Poses"));
  // Two candidates are needed, because the selection moves on after the first add and the second
  // add takes the next node.
  for (const char* name : { "pose A", "pose B" })
  {
    scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", name);
  }
  qKSDLSequenceEditWidget widget;
  widget.setKSDLScene(scene);
  widget.setKSDLSequenceNode(sequence);
  widget.setCandidateNodesSectionVisible(true);
  QListWidget* candidates = Child<QListWidget>(&widget, "ListWidget_CandidateNodes");
  QLineEdit* indexValue = Child<QLineEdit>(&widget, "LineEdit_NewCandidateNodeIndexValue");
  Child<ctkDoubleSpinBox>(&widget, "DoubleSpinBox_IndexValueAutoIncrement")->setValue(increment);
  indexValue->setText(typed);
  candidates->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
  QPushButton* add = Child<QPushButton>(&widget, "PushButton_AddCandidateNode");
  add->click();
  QCOMPARE(indexValue->text(), next);
  add->click();
  QCOMPARE(sequence->GetNumberOfDataNodes(), 2);
  // Compared as text, so "1.50" must be stored as typed and not as "1.5".
  QCOMPARE(QString::fromStdString(sequence->GetNthIndexValue(0)), typed);
  QCOMPARE(QString::fromStdString(sequence->GetNthIndexValue(1)), next);
}

//-----------------------------------------------------------------------------
void qTarnelSequencesWidgetsTest::editWidgetTextIndexTakesTheNodeNames()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSequenceNode* sequence =
    vtkKSDLSequenceNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSequenceNode", "Views"));
  // Set before the widget gets the sequence, so the widget has to choose the controls for a text
  // index when it is attached.
  sequence->SetIndexType(vtkKSDLSequenceNode::TextIndex);
  for (const char* name : { "front", "side" })
  {
    scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", name);
  }
  qKSDLSequenceEditWidget widget;
  widget.setKSDLScene(scene);
  widget.setKSDLSequenceNode(sequence);
  widget.setCandidateNodesSectionVisible(true);
  QLineEdit* indexValue = Child<QLineEdit>(&widget, "LineEdit_NewCandidateNodeIndexValue");
  QCOMPARE(indexValue->text(), QString());
  // The widget is never shown in this test, so isVisible would be false for both controls;
  // isHidden tells which one was hidden explicitly.
  QVERIFY(Child<QWidget>(&widget, "DoubleSpinBox_IndexValueAutoIncrement")->isHidden());
  QVERIFY(!Child<QWidget>(&widget, "CheckBox_UseNodeNameAsIndexValue")->isHidden());
  QListWidget* candidates = Child<QListWidget>(&widget, "ListWidget_CandidateNodes");
  // A click takes the candidate's name as the index value.
  candidates->setCurrentRow(0);
  // setCurrentRow does not emit itemClicked, so the click is signalled by hand.
  emit candidates->itemClicked(candidates->item(0));
  QCOMPARE(indexValue->text(), QString("front"));
  // Adding it moves on to the next candidate and its name.
  emit candidates->itemDoubleClicked(candidates->item(0));
  QCOMPARE(sequence->GetNumberOfDataNodes(), 1);
  QCOMPARE(QString::fromStdString(sequence->GetNthIndexValue(0)), QString("front"));
  QCOMPARE(candidates->currentRow(), 1);
  QCOMPARE(indexValue->text(), QString("side"));
  emit candidates->itemDoubleClicked(candidates->item(1));
  QCOMPARE(sequence->GetNumberOfDataNodes(), 2);
  // After the last candidate there is nothing to move on to, so no row is current.
  QCOMPARE(candidates->currentRow(), -1);
}

//-----------------------------------------------------------------------------
void qTarnelSequencesWidgetsTest::editWidgetCandidatesFollowTheScene()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSequenceNode* sequence =
    vtkKSDLSequenceNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSequenceNode", "Poses"));
  scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "pose A");
  qKSDLSequenceEditWidget widget;
  widget.setKSDLScene(scene);
  widget.setKSDLSequenceNode(sequence);
  widget.setCandidateNodesSectionVisible(true);
  QListWidget* candidates = Child<QListWidget>(&widget, "ListWidget_CandidateNodes");
  QCOMPARE(candidates->count(), 1);
  candidates->setCurrentRow(0);

  // Outside a batch a node added or removed is one entry more or less; the
  // current entry stays current.
  vtkKSDLNode* second = scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "pose B");
  QCOMPARE(candidates->count(), 2);
  QCOMPARE(candidates->item(1)->text(), QString("pose B"));
  QCOMPARE(candidates->currentRow(), 0);
  vtkKSDLNode* hidden = scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "hidden");
  // The node is flagged after it was added, then removed. Whether or not the flag drops its entry
  // at once, none may be left after the removal.
  hidden->SetHideFromEditors(1);
  scene->RemoveNode(hidden);
  scene->RemoveNode(second);
  QCOMPARE(candidates->count(), 1);
  QCOMPARE(candidates->currentRow(), 0);

  // While a scene loads, the list waits for the end of the batch and is
  // then built once.
  scene->StartState(vtkKSDLScene::BatchProcessState);
  for (const char* name : { "pose C", "pose D", "pose E" })
  {
    scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", name);
    // Still the one entry from before the batch; the three new nodes appear together when the
    // batch ends, which makes 1 + 3 = 4.
    QCOMPARE(candidates->count(), 1);
  }
  scene->EndState(vtkKSDLScene::BatchProcessState);
  QCOMPARE(candidates->count(), 4);
  QCOMPARE(candidates->item(3)->text(), QString("pose E"));

  // A node added while the section is hidden is listed when it is shown.
  widget.setCandidateNodesSectionVisible(false);
  scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "pose F");
  widget.setCandidateNodesSectionVisible(true);
  QCOMPARE(candidates->count(), 5);
  QCOMPARE(candidates->item(4)->text(), QString("pose F"));
}

// Generates a main function with a QApplication, which widgets need. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(qTarnelSequencesWidgetsTest)
#include "qTarnelSequencesWidgetsTest.moc"
