/*
 * Checks the widget that picks a segmentation node and then one or several of its segments. The
 * slots attach a scene and a node, change the choice through the widget, through its inner combo
 * box or by editing the segmentation, and compare the segment IDs and the signals. Single and
 * multiple selection each have their own getter and setter, and calling those of the other mode is
 * reported as a critical message. The counts in the multiple selection slot build on one another,
 * so its steps can't be reordered.
 */
#include "qKSDLSegmentSelectorWidget.h"

#include <ctkCheckableComboBox.h>

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkNew.h>
#include <vtkSegmentation.h>

class qKSDLSegmentSelectorWidgetTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void testMessages();
  void testSingleSelection();
  void testNoneEntry();
  void testMultiSelection();
  void testModeMismatch();
  void testLayout();
};

namespace
{
// The scene keeps the node and the returned pointer is borrowed, good only while the scene holds
// it. AddNode returns the base type, hence the cast. Segments get an ID and a different name
// ("S1", "First"), so a comparison shows which of the two the widget gives back.
vtkKSDLSegmentationNode* addSegmentation(vtkKSDLScene* scene, bool withSegments)
{
  vtkNew<vtkKSDLSegmentationNode> node;
  node->SetName("Seg");
  if (withSegments)
  {
    node->GetSegmentation()->AddEmptySegment("S1", "First");
    node->GetSegmentation()->AddEmptySegment("S2", "Second");
  }
  return vtkKSDLSegmentationNode::SafeDownCast(scene->AddNode(node));
}
} // namespace

//-----------------------------------------------------------------------------
void qKSDLSegmentSelectorWidgetTester::testMessages()
{
  qKSDLSegmentSelectorWidget widget;
  // The trailing space is part of the message.
  QCOMPARE(widget.message(), QString("No node is selected "));
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSegmentationNode* empty = addSegmentation(scene, false);
  widget.setKSDLScene(scene);
  widget.setCurrentNode(empty);
  QCOMPARE(widget.currentNode(), empty);
  QCOMPARE(widget.message(), QString("No segments in segmentation "));
  // Added behind the widget's back: the message must clear and the new segment become current
  // without another call on the widget.
  empty->GetSegmentation()->AddEmptySegment("S1", "First");
  QVERIFY(widget.message().isEmpty());
  QCOMPARE(widget.currentSegmentID(), QString("S1"));
}

//-----------------------------------------------------------------------------
void qKSDLSegmentSelectorWidgetTester::testSingleSelection()
{
  vtkNew<vtkKSDLScene> scene;
  qKSDLSegmentSelectorWidget widget;
  widget.setKSDLScene(scene);
  // Created before the node is chosen, to catch the signal for the first segment.
  QSignalSpy segmentSpy(&widget, SIGNAL(currentSegmentChanged(QString)));
  vtkKSDLSegmentationNode* node = addSegmentation(scene, true);
  widget.setCurrentNode(node);
  QCOMPARE(widget.currentSegmentID(), QString("S1"));
  // Choosing a node may report more than once on the way; what counts is that the last report
  // carries the final ID.
  QVERIFY(segmentSpy.count() >= 1);
  QCOMPARE(segmentSpy.last().at(0).toString(), QString("S1"));
  widget.setCurrentSegmentID("S2");
  QCOMPARE(widget.currentSegmentID(), QString("S2"));
  // An ID that isn't in the segmentation is ignored and the present choice stays.
  widget.setCurrentSegmentID("Nope");
  QCOMPARE(widget.currentSegmentID(), QString("S2"));
  // Removing the current segment selects the first one left.
  node->GetSegmentation()->RemoveSegment("S2");
  QCOMPARE(widget.currentSegmentID(), QString("S1"));
  QCOMPARE(segmentSpy.last().at(0).toString(), QString("S1"));
}

//-----------------------------------------------------------------------------
void qKSDLSegmentSelectorWidgetTester::testNoneEntry()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSegmentationNode* node = addSegmentation(scene, true);
  qKSDLSegmentSelectorWidget widget;
  // Set before the node, so that "None" is there when the first choice is made.
  widget.setNoneEnabled(true);
  widget.setKSDLScene(scene);
  widget.setCurrentNode(node);
  // The choice starts on "None", given as an empty ID; without that entry it would start on S1, as
  // in testSingleSelection.
  QCOMPARE(widget.currentSegmentID(), QString());
  widget.setCurrentSegmentID("S2");
  QCOMPARE(widget.currentSegmentID(), QString("S2"));
  node->GetSegmentation()->RemoveSegment("S2");
  // The first segment, not "None".
  QCOMPARE(widget.currentSegmentID(), QString("S1"));
}

//-----------------------------------------------------------------------------
void qKSDLSegmentSelectorWidgetTester::testMultiSelection()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSegmentationNode* node = addSegmentation(scene, true);
  qKSDLSegmentSelectorWidget widget;
  widget.setMultiSelection(true);
  widget.setKSDLScene(scene);
  widget.setCurrentNode(node);
  // Lists every segment of the node, ticked or not.
  QCOMPARE(widget.segmentIDs(), QStringList({ "S1", "S2" }));
  QSignalSpy selectionSpy(&widget, SIGNAL(segmentSelectionChanged(QStringList)));
  // Set by the caller: only the listed segments that exist are ticked, and the
  // changed selection is reported once.
  widget.setSelectedSegmentIDs(QStringList({ "Nope", "S2" }));
  QCOMPARE(widget.selectedSegmentIDs(), QStringList({ "S2" }));
  // Found by object name, so renaming the inner combo box breaks this lookup.
  ctkCheckableComboBox* box = widget.findChild<ctkCheckableComboBox*>("CheckableComboBox_Segment");
  QVERIFY(box);
  // Row 0 is S1 and row 1 is S2, in the order they were added.
  QCOMPARE(box->checkState(box->checkableModel()->index(0, 0)), Qt::Unchecked);
  QCOMPARE(box->checkState(box->checkableModel()->index(1, 0)), Qt::Checked);
  QCOMPARE(selectionSpy.count(), 1);
  QCOMPARE(selectionSpy.last().at(0).toStringList(), QStringList({ "S2" }));
  // The same list again changes nothing and reports nothing.
  widget.setSelectedSegmentIDs(QStringList({ "S2", "Nope" }));
  // The order of the list and the unknown ID make no difference: it still comes down to S2 alone.
  QCOMPARE(selectionSpy.count(), 1);
  widget.setSelectedSegmentIDs(QStringList({ "S1", "S2" }));
  QCOMPARE(widget.selectedSegmentIDs(), QStringList({ "S1", "S2" }));
  QCOMPARE(selectionSpy.count(), 2);
  // A tick by the user is reported with the ticked segments.
  box->setCheckState(box->checkableModel()->index(0, 0), Qt::Unchecked);
  QCOMPARE(selectionSpy.count(), 3);
  QCOMPARE(selectionSpy.last().at(0).toStringList(), QStringList({ "S2" }));
  QCOMPARE(widget.selectedSegmentIDs(), QStringList({ "S2" }));
  // Both are ticked again, so that removing S2 below changes the selection and leaves S1.
  widget.setSelectedSegmentIDs(QStringList({ "S1", "S2" }));
  QCOMPARE(selectionSpy.count(), 4);
  // A ticked segment removed leaves the others ticked, and says so.
  node->GetSegmentation()->RemoveSegment("S2");
  QCOMPARE(widget.segmentIDs(), QStringList({ "S1" }));
  QCOMPARE(widget.selectedSegmentIDs(), QStringList({ "S1" }));
  // The removal changes the selection without anyone touching a tick, and that is reported once
  // too.
  QCOMPARE(selectionSpy.count(), 5);
  QCOMPARE(selectionSpy.last().at(0).toStringList(), QStringList({ "S1" }));
  // With the widget's signals blocked nothing is reported.
  widget.blockSignals(true);
  widget.setSelectedSegmentIDs(QStringList());
  widget.blockSignals(false);
  // Still the 5 reports from before the block; none is made up for afterwards.
  QCOMPARE(selectionSpy.count(), 5);
  // Leaving multi-selection clears its choice.
  widget.setMultiSelection(false);
  widget.setMultiSelection(true);
  QCOMPARE(widget.selectedSegmentIDs(), QStringList());
}

//-----------------------------------------------------------------------------
void qKSDLSegmentSelectorWidgetTester::testModeMismatch()
{
  qKSDLSegmentSelectorWidget widget;
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSegmentationNode* node = addSegmentation(scene, true);
  widget.setKSDLScene(scene);
  widget.setCurrentNode(node);
  QCOMPARE(widget.currentSegmentID(), QString("S1"));
  // The expectation has to stand before the call, and the slot fails if the message never comes.
  // Given as a string, it must match the whole text, signature included; the regular expressions
  // further down need to match only a part.
  QTest::ignoreMessage(QtCriticalMsg, "void qKSDLSegmentSelectorWidget::setSelectedSegmentIDs(QStringList): "
                                      "Multi-selection is off, use setCurrentSegmentID instead");
  // Refused in single selection, so S1 stays current and S2 isn't taken over.
  widget.setSelectedSegmentIDs(QStringList({ "S2" }));
  QCOMPARE(widget.currentSegmentID(), QString("S1"));
  // The single-selection list gives the segment IDs too, without "None".
  QCOMPARE(widget.segmentIDs(), QStringList({ "S1", "S2" }));
  // Adds an entry to the list that isn't a segment, which segmentIDs() must leave out.
  widget.setNoneEnabled(true);
  QCOMPARE(widget.segmentIDs(), QStringList({ "S1", "S2" }));
  widget.setNoneEnabled(false);
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Multi-selection is off, use currentSegmentID instead"));
  // The getter of the wrong mode reports the misuse and returns an empty list, though S1 is
  // current.
  QVERIFY(widget.selectedSegmentIDs().isEmpty());
  widget.setMultiSelection(true);
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Multi-selection is on, use setSelectedSegmentIDs instead"));
  widget.setCurrentSegmentID("S1");
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Multi-selection is on, use selectedSegmentIDs instead"));
  // The same in the other mode: a message and an empty ID.
  QVERIFY(widget.currentSegmentID().isEmpty());
}

//-----------------------------------------------------------------------------
void qKSDLSegmentSelectorWidgetTester::testLayout()
{
  qKSDLSegmentSelectorWidget widget;
  // The layout is vertical unless told otherwise, and can be switched both ways at run time.
  QVERIFY(!widget.horizontalLayout());
  widget.setHorizontalLayout(true);
  QVERIFY(widget.horizontalLayout());
  widget.setHorizontalLayout(false);
  QVERIFY(!widget.horizontalLayout());
  // As long as the window is hidden, Qt counts its children as not visible, so it is shown before
  // the selector's visibility is read.
  widget.show();
  QVERIFY(widget.segmentationNodeSelectorVisible());
  widget.setSegmentationNodeSelectorVisible(false);
  QVERIFY(!widget.segmentationNodeSelectorVisible());
}

//-----------------------------------------------------------------------------
int runSegmentSelectorWidgetTest(int argc, char** argv)
{
  qKSDLSegmentSelectorWidgetTester test;
  return QTest::qExec(&test, argc, argv);
}

#include "qKSDLSegmentSelectorWidgetTest.moc"
