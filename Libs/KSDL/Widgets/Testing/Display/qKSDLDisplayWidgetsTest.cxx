// Scene-aware display and value widgets against real nodes: the
// collapsible button, the event logger and its widget, the event broker
// widget, the model info widget, the range and ROI widgets, the coordinates
// and matrix widgets and the linear transform slider.

#include "qKSDLDisplayWidgetsTestHelpers.h"

#include "qKSDLCollapsibleButton.h"
#include "qKSDLConnectionFactory.h"
#include "qKSDLCoordinatesWidget.h"
#include "qKSDLDoubleRangeSlider.h"
#include "qKSDLEventBrokerWidget.h"
#include "qKSDLEventLogger.h"
#include "qKSDLEventLoggerWidget.h"
#include "qKSDLLinearTransformSlider.h"
#include "qKSDLMatrixWidget.h"
#include "qKSDLModelInfoWidget.h"
#include "qKSDLROIWidget.h"
#include "qKSDLRangeWidget.h"
#include "qKSDLSpinBox.h"

#include <ctkDoubleSpinBox.h>
#include <ctkVTKConnectionFactory.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidgetAction>

#include <vtkCallbackCommand.h>
#include <vtkCellData.h>
#include <vtkDoubleArray.h>
#include <vtkPointData.h>
#include <vtkCellArray.h>
#include <vtkEventBroker.h>
#include <vtkKSDLGridTransformNode.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLModelStorageNode.h>
#include <vtkKSDLROINode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTransformNode.h>
#include <vtkMatrix4x4.h>
#include <vtkObservation.h>
#include <vtkPoints.h>
#include <vtkTetra.h>
#include <vtkTransform.h>
#include <vtkUnstructuredGrid.h>

#include <cmath>

// Drives a set of scene-aware widgets against real scenes and nodes and checks both directions of
// each link: what a widget shows when its node changes, and what reaches the node when the widget
// is edited. Qt Test runs initTestCase first, which installs the connection factory that the
// broker tests rely on, because they look for widget and logger connections as observations of the
// event broker. Each test then builds its own scene, nodes and widgets on the stack. The event
// broker is the exception: it is one shared instance that outlives a test, so observations added
// by hand are removed at the end. The two metatype declarations let the signal spies hand back
// node and scene pointers from recorded arguments.
Q_DECLARE_METATYPE(vtkObject*)
Q_DECLARE_METATYPE(vtkKSDLScene*)

using namespace qKSDLDisplayWidgetsTest;

namespace
{
// Compares with an absolute tolerance, bounds included, for values that went through trigonometry
// or a rounding spin box. Near zero this is stricter to reason about than a relative comparison:
// 6e-17 against 0 passes. A NaN on either side makes the comparison false, so it fails the check.
bool fuzzy(double a, double b, double tolerance = 1e-6)
{
  return std::fabs(a - b) <= tolerance;
}

// The pointer is borrowed: the scene holds the node, callers do not delete it, and it must not be
// used after the scene is gone. SafeDownCast gives null when the created node is of another class.
vtkKSDLLinearTransformNode* addLinearTransform(vtkKSDLScene* scene, const char* name)
{
  return vtkKSDLLinearTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", name));
}

// Replaces the whole matrix, not just its translation: a new vtkMatrix4x4 is the identity, and
// only the last column is filled here. A rotation the node had before is therefore lost, so (1, 2,
// 3) always gives an unrotated node at that position.
void setTranslation(vtkKSDLTransformNode* node, double x, double y, double z)
{
  vtkNew<vtkMatrix4x4> matrix;
  matrix->SetElement(0, 3, x);
  matrix->SetElement(1, 3, y);
  matrix->SetElement(2, 3, z);
  node->SetMatrixTransformToParent(matrix);
}

// Returns a snapshot in a matrix of its own. It does not follow the node, so tests must call this
// again after each change, as the rotation test does before its second comparison.
vtkSmartPointer<vtkMatrix4x4> matrixOf(vtkKSDLTransformNode* node)
{
  vtkSmartPointer<vtkMatrix4x4> matrix = vtkSmartPointer<vtkMatrix4x4>::New();
  node->GetMatrixTransformToParent(matrix);
  return matrix;
}

} // namespace

//-----------------------------------------------------------------------------
class qKSDLDisplayWidgetsTester : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  // Qt Test calls this slot by its reserved name before the first test function, so the connection
  // factory is in place before any widget or logger connects to a scene.
  void initTestCase();

  void collapsibleButtonHandsSceneDown();

  void eventLoggerListensToElevenEvents();
  void eventLoggerConsoleLines();
  void eventLoggerSwitchesSingleEvents();
  void eventLoggerSceneChanges();
  void eventLoggerWidgetLines();

  void eventBrokerWidgetEmptyUntilRefresh();
  void eventBrokerWidgetListsLoggerConnections();
  void eventBrokerWidgetNodeRowsAndTimes();
  // The _data suffix ties this slot to the test of the same name: Qt Test runs it to fill a table
  // and then runs the test once for each row.
  void eventBrokerWidgetEditsTimes_data();
  void eventBrokerWidgetEditsTimes();
  void eventBrokerWidgetResetAndExpand();
  void eventBrokerWidgetCurrentObject();

  void modelInfoCube();
  void modelInfoLinesAndGrid();
  void modelInfoHiddenAndNoMesh();

  void rangeWidgetSceneAndQuantity();
  void rangeWidgetLimitsAndSymmetry();

  void roiWidgetShowsAndEditsNode();
  void roiWidgetShowingKeepsNode();
  void roiWidgetInteractiveMode();

  void coordinatesWidgetFollowsUnit();

  void matrixWidgetEditsNode();
  void matrixWidgetNonLinearAndNone();

  void linearTransformSliderGlobalTranslation();
  void linearTransformSliderLocalTranslation();
  void linearTransformSliderRotation();
  void linearTransformSliderNonLinear();
};

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::initTestCase()
{
  // The names must match the argument types as written in the SIGNAL() strings. QSignalSpy looks
  // the types up by name to copy the arguments, and without the registration the recorded pointers
  // could not be read back.
  qRegisterMetaType<vtkObject*>("vtkObject*");
  qRegisterMetaType<vtkKSDLScene*>("vtkKSDLScene*");
  // As the application does: every VTK-to-Qt connection is an observation
  // of the event broker.
  ctkVTKConnectionFactory::setInstance(new qKSDLConnectionFactory);
}

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::collapsibleButtonHandsSceneDown()
{
  vtkSmartPointer<vtkKSDLScene> scene = vtkSmartPointer<vtkKSDLScene>::New();
  qKSDLCollapsibleButton button;
  QSignalSpy spy(&button, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)));
  QVERIFY(!button.ksdlScene());
  // The baseline for ownership. The button takes one reference however often the same scene is
  // set, here 1 before and 2 after both calls, and gives it back when the scene is set to null.
  const int references = scene->GetReferenceCount();
  button.setKSDLScene(scene);
  button.setKSDLScene(scene);
  QCOMPARE(spy.count(), 1);
  QCOMPARE(button.ksdlScene(), scene.GetPointer());
  QCOMPARE(scene->GetReferenceCount(), references + 1);
  button.setKSDLScene(nullptr);
  QCOMPARE(spy.count(), 2);
  // The second emission carries the new scene, which is null, so a receiver of the signal has to
  // accept a null pointer.
  QVERIFY(!spy.at(1).at(0).value<vtkKSDLScene*>());
  QCOMPARE(scene->GetReferenceCount(), references);
}

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::eventLoggerListensToElevenEvents()
{
  qKSDLEventLogger logger;
  // A new logger listens to all eleven events before it has a scene. The flags are settings of the
  // logger and do not depend on a connection existing.
  QVERIFY(logger.listeningNodeAddedEvent());
  QVERIFY(logger.listeningNodeRemovedEvent());
  QVERIFY(logger.listeningNewSceneEvent());
  QVERIFY(logger.listeningSceneClosedEvent());
  QVERIFY(logger.listeningSceneAboutToBeClosedEvent());
  QVERIFY(logger.listeningMetadataAddedEvent());
  QVERIFY(logger.listeningImportProgressFeedbackEvent());
  QVERIFY(logger.listeningSaveProgressFeedbackEvent());
  QVERIFY(logger.listeningSceneAboutToBeImportedEvent());
  QVERIFY(logger.listeningSceneImportedEvent());
  QVERIFY(logger.listeningSceneRestoredEvent());
  // Listening twice keeps the event in the list once: one "off" removes it.
  logger.listenNodeAddedEvent(true);
  logger.listenNodeAddedEvent(false);
  QVERIFY(!logger.listeningNodeAddedEvent());
  logger.listenNodeAddedEvent(true);
  QVERIFY(logger.listeningNodeAddedEvent());
}

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::eventLoggerConsoleLines()
{
  vtkNew<vtkKSDLScene> scene;
  qKSDLEventLogger logger;
  QSignalSpy added(&logger, SIGNAL(signalNodeAddedEvent(vtkObject*, vtkObject*)));
  QSignalSpy closed(&logger, SIGNAL(signalSceneClosedEvent()));
  {
    // Nothing is printed while there is no scene.
    StdoutCapture capture;
    // This node is added before the logger knows the scene, so it must leave neither a console
    // line nor a signal. It stays in the scene and is still there when Clear() runs further down.
    vtkNew<vtkKSDLModelNode> model;
    scene->AddNode(model);
    QCOMPARE(capture.text(), QByteArray());
  }
  QCOMPARE(added.count(), 0);

  logger.setKSDLScene(scene);
  vtkNew<vtkKSDLModelNode> model;
  QByteArray text;
  {
    StdoutCapture capture;
    scene->AddNode(model);
    scene->Clear();
    // The text is copied out while the capture still exists. The checks on it run after the block,
    // when the capture has been destroyed.
    text = capture.text();
  }
  // The checks look for single lines inside the text, so they do not fix the order of the lines or
  // forbid others between them. For removed nodes only the start of the line is checked.
  QVERIFY2(text.contains("onNodeAddedEvent: vtkKSDLModelNode\n"), text.constData());
  QVERIFY2(text.contains("qKSDLEventLogger::onSceneClosedEvent\n"), text.constData());
  QVERIFY2(text.contains("qKSDLEventLogger::onNewSceneEvent\n"), text.constData());
  QVERIFY2(text.contains("onNodeRemovedEvent: "), text.constData());
  QCOMPARE(added.count(), 1);
  // The signal passes the object that fired the event first, here the scene, and the node
  // concerned second. The casts give both sides of QCOMPARE the same type.
  QCOMPARE(added.at(0).at(0).value<vtkObject*>(), static_cast<vtkObject*>(scene.GetPointer()));
  QCOMPARE(added.at(0).at(1).value<vtkObject*>(), static_cast<vtkObject*>(model.GetPointer()));
  QCOMPARE(closed.count(), 1);

  // Console output off: only the signals.
  logger.setConsoleOutputEnabled(false);
  {
    StdoutCapture capture;
    vtkNew<vtkKSDLModelNode> other;
    scene->AddNode(other);
    QCOMPARE(capture.text(), QByteArray());
  }
  // Turning the console off stops the printing but not the signals: one node was counted before
  // and the second one is counted now. The node added before the scene was set is not part of the
  // count.
  QCOMPARE(added.count(), 2);
}

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::eventLoggerSwitchesSingleEvents()
{
  vtkNew<vtkKSDLScene> scene;
  qKSDLEventLogger logger;
  logger.setConsoleOutputEnabled(false);
  logger.setKSDLScene(scene);
  QSignalSpy closed(&logger, SIGNAL(signalSceneClosedEvent()));
  QSignalSpy aboutToClose(&logger, SIGNAL(signalSceneAboutToBeClosedEvent()));
  QSignalSpy newScene(&logger, SIGNAL(signalNewSceneEvent()));
  // Switching one event off on a connected logger must take effect at once and leave the others
  // alone. The first Clear() gives 0 closed, 1 about to close and 1 new scene; after switching it
  // on again the second Clear() gives 1 closed and 2 about to close.
  logger.listenSceneClosedEvent(false);
  QVERIFY(!logger.listeningSceneClosedEvent());
  scene->Clear();
  QCOMPARE(closed.count(), 0);
  QCOMPARE(aboutToClose.count(), 1);
  QCOMPARE(newScene.count(), 1);
  logger.listenSceneClosedEvent(true);
  scene->Clear();
  QCOMPARE(closed.count(), 1);
  QCOMPARE(aboutToClose.count(), 2);
}

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::eventLoggerSceneChanges()
{
  vtkNew<vtkKSDLScene> first;
  vtkNew<vtkKSDLScene> second;
  qKSDLEventLogger logger;
  logger.setConsoleOutputEnabled(false);
  QSignalSpy added(&logger, SIGNAL(signalNodeAddedEvent(vtkObject*, vtkObject*)));
  QSignalSpy closed(&logger, SIGNAL(signalSceneClosedEvent()));
  logger.setKSDLScene(first);
  // Setting the same scene again must not connect a second time, otherwise the single AddNode()
  // below would be counted twice.
  logger.setKSDLScene(first);
  vtkNew<vtkKSDLModelNode> a;
  first->AddNode(a);
  QCOMPARE(added.count(), 1);
  // An event switched off stays off on the next scene.
  logger.listenSceneClosedEvent(false);
  logger.setKSDLScene(second);
  vtkNew<vtkKSDLModelNode> b;
  // The old scene is still alive and still fires events. The unchanged count shows that changing
  // the scene dropped the connections to it.
  first->AddNode(b);
  QCOMPARE(added.count(), 1);
  vtkNew<vtkKSDLModelNode> c;
  second->AddNode(c);
  QCOMPARE(added.count(), 2);
  second->Clear();
  QCOMPARE(closed.count(), 0);
  // Switched on while the second scene is set, the event is connected to that scene right away;
  // the scene does not have to be set again.
  logger.listenSceneClosedEvent(true);
  second->Clear();
  QCOMPARE(closed.count(), 1);
  // No scene: the connections of the old scene are gone.
  logger.setKSDLScene(nullptr);
  vtkNew<vtkKSDLModelNode> d;
  second->AddNode(d);
  QCOMPARE(added.count(), 2);
}

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::eventLoggerWidgetLines()
{
  vtkNew<vtkKSDLScene> first;
  vtkNew<vtkKSDLScene> second;
  qKSDLEventLoggerWidget widget;
  QCOMPARE(widget.objectName(), QString("qKSDLEventLoggerWidget"));
  QCOMPARE(widget.windowTitle(), QString("KSDL Event logger"));
  QTextEdit* text = widget.findChild<QTextEdit*>("TextEdit");
  QVERIFY(text);
  QVERIFY(text->toPlainText().isEmpty());
  // Only the console is silenced. The text box still receives its lines, which is why the capture
  // below stays empty while the text grows.
  widget.setConsoleOutputEnabled(false);
  widget.setKSDLScene(first);
  vtkNew<vtkKSDLModelNode> model;
  {
    StdoutCapture capture;
    first->AddNode(model);
    first->RemoveNode(model);
    QCOMPARE(capture.text(), QByteArray());
  }
  QCOMPARE(text->toPlainText(), QString("NodeAdded: vtkKSDLModelNode\nNodeRemoved: vtkKSDLModelNode"));
  widget.setKSDLScene(second);
  vtkNew<vtkKSDLModelNode> other;
  // The widget has moved on to the second scene, so this node adds no line. The lines logged from
  // the first scene stay, and the three lines caused by Clear() are appended after them.
  first->AddNode(other);
  second->Clear();
  QCOMPARE(text->toPlainText().split('\n'), QStringList() << "NodeAdded: vtkKSDLModelNode"
                                                          << "NodeRemoved: vtkKSDLModelNode"
                                                          << "SceneAboutToBeClosed"
                                                          << "SceneClosed"
                                                          << "NewScene");
}

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::eventBrokerWidgetEmptyUntilRefresh()
{
  // Building the widget does not read the broker. The tree has its headers but no rows until
  // refresh() or another call that fills it, so the other broker tests call one of these before
  // looking up rows.
  qKSDLEventBrokerWidget widget;
  QTreeWidget* tree = widget.findChild<QTreeWidget*>();
  QVERIFY(tree);
  QCOMPARE(tree->topLevelItemCount(), 0);
  QCOMPARE(tree->headerItem()->text(0), QString("Object/Type"));
  QCOMPARE(tree->headerItem()->text(1), QString("Elapsed"));
  QCOMPARE(tree->headerItem()->text(2), QString("Total"));
  QCOMPARE(tree->headerItem()->text(3), QString("Comment"));
}

//-----------------------------------------------------------------------------
namespace
{
// Finds a top-level row by the address stored under Qt::UserRole in its first column, not by its
// text, since names can repeat or be empty. Returns null when the object has no row. Tests call
// this again after each refresh() instead of keeping an old row pointer.
QTreeWidgetItem* subjectRow(QTreeWidget* tree, const void* object)
{
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
  {
    if (tree->topLevelItem(i)->data(0, Qt::UserRole).toULongLong() ==
        static_cast<qulonglong>(reinterpret_cast<quintptr>(object)))
    {
      return tree->topLevelItem(i);
    }
  }
  return nullptr;
}

// Finds an event row below a subject by the event id written as decimal text. A null subject is
// accepted and gives null, so the result of subjectRow() can be passed in directly; the caller
// still has to test the result before using it.
QTreeWidgetItem* eventRow(QTreeWidgetItem* subject, unsigned long event)
{
  for (int i = 0; subject && i < subject->childCount(); ++i)
  {
    if (subject->child(i)->text(0) == QString::number(event))
    {
      return subject->child(i);
    }
  }
  return nullptr;
}
} // namespace

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::eventBrokerWidgetListsLoggerConnections()
{
  vtkNew<vtkKSDLScene> scene;
  qKSDLEventLogger logger;
  logger.setConsoleOutputEnabled(false);
  logger.setKSDLScene(scene);
  qKSDLEventBrokerWidget widget;
  widget.refresh();
  QTreeWidget* tree = widget.findChild<QTreeWidget*>();
  QTreeWidgetItem* sceneRow = subjectRow(tree, scene.GetPointer());
  QVERIFY(sceneRow);
  QCOMPARE(sceneRow->text(0), QString("vtkKSDLScene"));
  // One id for each of the eleven events of the logger. Each is looked up by its number, and the
  // tool tip must then show the name that VTK itself gives for that id.
  const unsigned long events[] = { 8193, 8195, 66030, 8707, 8451, 66032, 66033, 66034, 8453, 8709, 8713 };
  // The tool tip of an observer row is its address in lower-case hexadecimal with a leading 0x.
  // Comparing it together with the class name makes sure that the row belongs to this logger and
  // not to another one alive at the same time.
  const QString loggerAddress = QString("0x") + QString::number(reinterpret_cast<quintptr>(&logger), 16);
  for (unsigned long event : events)
  {
    QTreeWidgetItem* row = eventRow(sceneRow, event);
    QVERIFY2(row, qPrintable(QString::number(event)));
    QCOMPARE(row->toolTip(0), QString::fromLatin1(vtkCommand::GetStringFromEventId(event)));
    // Other observers may be listed under the same event, so one matching row anywhere among the
    // children is enough.
    bool found = false;
    for (int i = 0; i < row->childCount(); ++i)
    {
      found = found || (row->child(i)->text(0) == "qKSDLEventLogger" && row->child(i)->toolTip(0) == loggerAddress);
    }
    QVERIFY2(found, qPrintable(QString::number(event)));
  }
  // The logger gone, its connections are gone after the next refresh.
  logger.setKSDLScene(nullptr);
  widget.refresh();
  sceneRow = subjectRow(tree, scene.GetPointer());
  // Without the logger the scene or the event may have no row left at all. Both lookups may give
  // null here, and then the loop has nothing to check.
  QTreeWidgetItem* row = sceneRow ? eventRow(sceneRow, 8713) : nullptr;
  for (int i = 0; row && i < row->childCount(); ++i)
  {
    QVERIFY(row->child(i)->text(0) != "qKSDLEventLogger");
  }
}

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::eventBrokerWidgetNodeRowsAndTimes()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLModelNode"));
  // With an empty name the row falls back to the class name, and the node ID appears as the tool
  // tip. The name set at the end of the test then replaces the class name.
  model->SetName("");
  qKSDLModelInfoWidget info;
  // Setting the node makes the info widget observe it. That connection is what the test looks for
  // under the ModifiedEvent row of the model; the widget does not have to be shown for it.
  info.setKSDLModelNode(model);
  qKSDLEventBrokerWidget widget;
  widget.refresh();
  QTreeWidget* tree = widget.findChild<QTreeWidget*>();
  QTreeWidgetItem* modelRow = subjectRow(tree, model);
  QVERIFY(modelRow);
  QCOMPARE(modelRow->text(0), QString("vtkKSDLModelNode"));
  QCOMPARE(modelRow->toolTip(0), QString::fromLatin1(model->GetID()));
  QTreeWidgetItem* modifiedRow = eventRow(modelRow, vtkCommand::ModifiedEvent);
  QVERIFY(modifiedRow);
  QTreeWidgetItem* connection = nullptr;
  for (int i = 0; i < modifiedRow->childCount(); ++i)
  {
    if (modifiedRow->child(i)->text(0) == "qKSDLModelInfoWidget")
    {
      connection = modifiedRow->child(i);
    }
  }
  QVERIFY(connection);
  QVERIFY(connection->flags() & Qt::ItemIsEditable);
  // The times are measured while events are handled, so their values are not predictable. Setting
  // them to zero on the observations gives fixed texts after the next refresh().
  vtkEventBroker::ObservationVector observations =
    vtkEventBroker::GetInstance()->GetObservations(model, vtkCommand::ModifiedEvent);
  QVERIFY(!observations.empty());
  for (vtkObservation* observation : observations)
  {
    observation->SetElapsedTime(0.);
    observation->SetTotalElapsedTime(0.);
  }
  widget.refresh();
  modifiedRow = eventRow(subjectRow(tree, model), vtkCommand::ModifiedEvent);
  QCOMPARE(modifiedRow->child(0)->text(1), QString("0 s"));
  // The tool tip turns the elapsed time into a rate of 1 / time. For 0 seconds that is infinity,
  // so the expected text is "inf fps".
  QCOMPARE(modifiedRow->child(0)->toolTip(1), QString::number(qInf(), 'g', 6) + " fps");
  QCOMPARE(modifiedRow->child(0)->text(2), QString("0 s"));
  // A node with a name shows the name.
  model->SetName("Liver");
  widget.refresh();
  QCOMPARE(subjectRow(tree, model)->text(0), QString("Liver"));
}

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::eventBrokerWidgetEditsTimes_data()
{
  // Each row names the edited column, the text typed in, whether the observation must change and
  // the value it must then hold. Spaces around the number and one lower-case "s" are accepted; a
  // word or a capital "S" is refused and leaves the time at 0. Column 3 is the comment, so a
  // number typed there must not become a time.
  QTest::addColumn<int>("column");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("changes");
  QTest::addColumn<double>("value");
  QTest::newRow("elapsed with unit") << 1 << "0.25 s" << true << 0.25;
  QTest::newRow("elapsed with letter") << 1 << "0.25s" << true << 0.25;
  QTest::newRow("elapsed plain") << 1 << " 1.5 " << true << 1.5;
  QTest::newRow("elapsed word") << 1 << "slow" << false << 0.;
  QTest::newRow("elapsed capital S") << 1 << "0.25S" << false << 0.;
  QTest::newRow("total") << 2 << "3 s" << true << 3.;
  QTest::newRow("comment") << 3 << "4" << false << 0.;
}

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::eventBrokerWidgetEditsTimes()
{
  QFETCH(int, column);
  QFETCH(QString, text);
  QFETCH(bool, changes);
  QFETCH(double, value);
  // An observation with an observer object of its own.
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLModelNode", "M"));
  vtkNew<vtkKSDLModelNode> observer;
  vtkNew<vtkCallbackCommand> callback;
  callback->SetCallback([](vtkObject*, unsigned long, void*, void*) {});
  // The callback does nothing; the observation exists to get a row of its own. Only this one
  // observes the id on the model, so the event row has exactly one child, labelled with the class
  // of the observer object.
  vtkObservation* observation = vtkEventBroker::GetInstance()->AddObservation(model, 12345, observer, callback, 0.f);
  QVERIFY(observation);
  observation->SetElapsedTime(0.);
  observation->SetTotalElapsedTime(0.);
  qKSDLEventBrokerWidget widget;
  widget.refresh();
  QTreeWidget* tree = widget.findChild<QTreeWidget*>();
  QTreeWidgetItem* row = eventRow(subjectRow(tree, model), 12345);
  QVERIFY(row);
  QCOMPARE(row->childCount(), 1);
  QCOMPARE(row->child(0)->text(0), QString("vtkKSDLModelNode"));
  // Changing the text of an item makes the tree emit itemChanged, as a finished edit by the user
  // does. The widget has to parse the text and write the time to the observation at that moment,
  // without a refresh.
  row->child(0)->setText(column, text);
  // Column 2 edits the total time; for the other columns, the comment included, the elapsed time
  // is read. Both start at 0, so a refused text must leave 0.
  const double written = column == 2 ? observation->GetTotalElapsedTime() : observation->GetElapsedTime();
  QCOMPARE(written, changes ? value : 0.);
  // The broker is shared by all tests and outlives the scene, so the observation is taken out by
  // hand. The pointer must not be used afterwards.
  vtkEventBroker::GetInstance()->RemoveObservation(observation);
}

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::eventBrokerWidgetResetAndExpand()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLModelNode", "M"));
  vtkNew<vtkKSDLModelNode> observer;
  vtkNew<vtkCallbackCommand> callback;
  callback->SetCallback([](vtkObject*, unsigned long, void*, void*) {});
  vtkEventBroker* broker = vtkEventBroker::GetInstance();
  vtkObservation* timed = broker->AddObservation(model, 23456, observer, callback, 0.f);
  // This observation runs a script text instead of calling an observer object. Its row is labelled
  // "Script" and the text itself is the tool tip.
  vtkObservation* script = broker->AddObservation(model, 23457, "print('hi')");
  qKSDLEventBrokerWidget widget;
  // No refresh() comes first: this call also fills the tree, as the rows read below show. It acts
  // on everything listed by the broker, not just on the two observations made here.
  widget.resetElapsedTimes();
  QTreeWidget* tree = widget.findChild<QTreeWidget*>();
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
  {
    // An item with a parent and a grandparent is on the third level, which holds the observations.
    // Subject and event rows above them are skipped because the times belong to single
    // observations.
    if ((*it)->parent() && (*it)->parent()->parent())
    {
      QCOMPARE((*it)->text(1), QString("0 s"));
      QCOMPARE((*it)->text(2), QString("0 s"));
    }
  }
  // With all totals at zero there is nothing to point out, so no row may be open after this call.
  widget.expandElapsedTimeItems();
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
  {
    QVERIFY(!(*it)->isExpanded());
  }
  QTreeWidgetItem* scriptRow = eventRow(subjectRow(tree, model), 23457)->child(0);
  QCOMPARE(scriptRow->text(0), QString("Script"));
  QCOMPARE(scriptRow->toolTip(0), QString("print('hi')"));

  timed->SetTotalElapsedTime(0.5);
  script->SetTotalElapsedTime(0.5);
  // The totals were changed on the observations directly, so the call has to read the current
  // times itself. A total above zero opens the whole path to it: the model, the event and the
  // observation row.
  widget.expandElapsedTimeItems();
  QTreeWidgetItem* modelRow = subjectRow(tree, model);
  QVERIFY(modelRow->isExpanded());
  QVERIFY(eventRow(modelRow, 23456)->isExpanded());
  QVERIFY(eventRow(modelRow, 23456)->child(0)->isExpanded());
  QVERIFY(eventRow(modelRow, 23457)->isExpanded());
  broker->RemoveObservation(timed);
  broker->RemoveObservation(script);
}

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::eventBrokerWidgetCurrentObject()
{
  vtkNew<vtkKSDLScene> scene;
  qKSDLEventLogger logger;
  logger.setConsoleOutputEnabled(false);
  logger.setKSDLScene(scene);
  qKSDLEventBrokerWidget widget;
  widget.refresh();
  QTreeWidget* tree = widget.findChild<QTreeWidget*>();
  // The spy is created after the tree was filled, so that the counts cover only the two selections
  // made below.
  QSignalSpy spy(&widget, SIGNAL(currentObjectChanged(vtkObject*)));
  QTreeWidgetItem* sceneRow = subjectRow(tree, scene.GetPointer());
  tree->setCurrentItem(sceneRow);
  QCOMPARE(spy.count(), 1);
  QCOMPARE(spy.at(0).at(0).value<vtkObject*>(), static_cast<vtkObject*>(scene.GetPointer()));
  // An event row stands for no object. The signal is still emitted, with a null pointer, so that a
  // receiver can drop the object selected before.
  tree->setCurrentItem(sceneRow->child(0));
  QCOMPARE(spy.count(), 2);
  QVERIFY(!spy.at(1).at(0).value<vtkObject*>());
}

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::modelInfoCube()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLModelNode", "Cube"));
  model->SetAndObservePolyData(triangulatedCube());
  qKSDLModelInfoWidget widget;
  // Shown before the node is set, because a hidden widget does not compute its values;
  // modelInfoHiddenAndNoMesh() covers that case.
  widget.show();
  // The node is passed as its base class, so the widget has to find out for itself whether it is a
  // model.
  widget.setKSDLModelNode(static_cast<vtkKSDLNode*>(model));
  QVERIFY(widget.isEnabled());
  QCOMPARE(widget.ksdlModelNode(), model);
  QCOMPARE(widget.findChild<QLineEdit*>("MeshTypeLineEdit")->text(), QString("Surface Mesh (vtkPolyData)"));
  // The expected values describe a cube of edge 10: surface 6 * 10 * 10 = 600 and volume 10 * 10 *
  // 10 = 1000. Its 8 corners are shared by 12 triangles, two for each of the 6 faces, and the
  // largest cell has 3 points.
  QVERIFY(fuzzy(widget.findChild<ctkDoubleSpinBox*>("SurfaceAreaDoubleSpinBox")->value(), 600., 1e-6));
  QVERIFY(fuzzy(widget.findChild<ctkDoubleSpinBox*>("VolumeAreaDoubleSpinBox")->value(), 1000., 1e-6));
  QCOMPARE(widget.findChild<QSpinBox*>("NumberOfPointsSpinBox")->value(), 8);
  QCOMPARE(widget.findChild<QSpinBox*>("NumberOfCellsSpinBox")->value(), 12);
  QCOMPARE(widget.findChild<QLabel*>("NumberOfPolysValueLabel")->text(), QString("12"));
  QCOMPARE(widget.findChild<QLabel*>("NumberOfVertsValueLabel")->text(), QString("0"));
  QCOMPARE(widget.findChild<QLabel*>("NumberOfLinesValueLabel")->text(), QString("0"));
  QCOMPARE(widget.findChild<QLabel*>("NumberOfStripsValueLabel")->text(), QString("0"));
  QCOMPARE(widget.findChild<QLabel*>("MaxCellSizeValueLabel")->text(), QString("3"));
  // The details start hidden and follow the expand button.
  QWidget* details = widget.findChild<QWidget*>("widget");
  QVERIFY(!details->isVisible());
  widget.findChild<QToolButton*>("ExpandButton")->click();
  QVERIFY(details->isVisible());
  // Scalars: a point array of 3 components and a cell array of 1.
  vtkNew<vtkDoubleArray> normals;
  // The tuple counts match the mesh, 8 for the points and 12 for the cells. One array with 3
  // components must give 3 for the points, which shows that components are counted and not arrays.
  normals->SetNumberOfComponents(3);
  normals->SetNumberOfTuples(8);
  normals->SetName("n");
  vtkNew<vtkDoubleArray> labels;
  labels->SetNumberOfTuples(12);
  labels->SetName("l");
  model->GetPolyData()->GetPointData()->AddArray(normals);
  model->GetPolyData()->GetCellData()->AddArray(labels);
  // Fires the node's ModifiedEvent, which the widget observes, so that the new arrays are counted
  // without setting the node again.
  model->Modified();
  QCOMPARE(widget.findChild<QSpinBox*>("NumberOfPointsScalarsSpinBox")->value(), 3);
  QCOMPARE(widget.findChild<QSpinBox*>("NumberOfCellsScalarsSpinBox")->value(), 1);
  // A node that is not a model shows none.
  widget.setKSDLModelNode(scene->GetNodeByID("vtkKSDLSelectionNodeSingleton"));
  QVERIFY(!widget.isEnabled());
  QCOMPARE(widget.findChild<QSpinBox*>("NumberOfPointsSpinBox")->value(), 0);
  QCOMPARE(widget.findChild<QLineEdit*>("FileNameLineEdit")->text(), QString());
}

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::modelInfoLinesAndGrid()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLModelNode", "Lines"));
  vtkNew<vtkPolyData> lines;
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(0, 0, 0);
  points->InsertNextPoint(1, 0, 0);
  points->InsertNextPoint(1, 1, 0);
  vtkNew<vtkCellArray> cells;
  const vtkIdType first[2] = { 0, 1 };
  const vtkIdType second[3] = { 0, 1, 2 };
  // Two polylines of 2 and 3 points: the widget must report 2 lines and a largest cell of 3
  // points. Without polygons both surface and volume are 0.
  cells->InsertNextCell(2, first);
  cells->InsertNextCell(3, second);
  lines->SetPoints(points);
  lines->SetLines(cells);
  model->SetAndObservePolyData(lines);
  qKSDLModelInfoWidget widget;
  widget.show();
  widget.setKSDLModelNode(model);
  QCOMPARE(widget.findChild<ctkDoubleSpinBox*>("SurfaceAreaDoubleSpinBox")->value(), 0.);
  QCOMPARE(widget.findChild<ctkDoubleSpinBox*>("VolumeAreaDoubleSpinBox")->value(), 0.);
  QCOMPARE(widget.findChild<QLabel*>("NumberOfLinesValueLabel")->text(), QString("2"));
  QCOMPARE(widget.findChild<QLabel*>("MaxCellSizeValueLabel")->text(), QString("3"));

  // A tetrahedron of edge 1 on the axes: volume 1/6, surface from its 4 faces.
  vtkNew<vtkUnstructuredGrid> grid;
  vtkNew<vtkPoints> gridPoints;
  gridPoints->InsertNextPoint(0, 0, 0);
  gridPoints->InsertNextPoint(1, 0, 0);
  gridPoints->InsertNextPoint(0, 1, 0);
  gridPoints->InsertNextPoint(0, 0, 1);
  grid->SetPoints(gridPoints);
  const vtkIdType tetra[4] = { 0, 1, 2, 3 };
  grid->InsertNextCell(VTK_TETRA, 4, tetra);
  // The node stays the same and only its mesh is replaced. The widget is not told directly, so the
  // new values must arrive through its observation of the node, and the counts of lines and
  // polygons fall back to 0.
  model->SetAndObserveMesh(grid);
  QCOMPARE(widget.findChild<QLineEdit*>("MeshTypeLineEdit")->text(), QString("Volumetric Mesh (vtkUnstructuredGrid)"));
  QCOMPARE(widget.findChild<QLabel*>("NumberOfLinesValueLabel")->text(), QString("0"));
  QCOMPARE(widget.findChild<QLabel*>("NumberOfPolysValueLabel")->text(), QString("0"));
  QCOMPARE(widget.findChild<QSpinBox*>("NumberOfCellsSpinBox")->value(), 1);
  QCOMPARE(widget.findChild<QLabel*>("MaxCellSizeValueLabel")->text(), QString("4"));
  // The volume is 1/6, about 0.167. The surface is three right triangles of area 0.5 and one
  // equilateral triangle of edge sqrt(2) with area sqrt(3)/2, about 2.366 in all. The tolerance is
  // wide because a spin box rounds its value to the decimals it shows.
  QVERIFY(fuzzy(widget.findChild<ctkDoubleSpinBox*>("VolumeAreaDoubleSpinBox")->value(), 1. / 6., 0.01));
  QVERIFY(
    fuzzy(widget.findChild<ctkDoubleSpinBox*>("SurfaceAreaDoubleSpinBox")->value(), 1.5 + std::sqrt(3.) / 2., 0.01));
}

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::modelInfoHiddenAndNoMesh()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLModelNode", "Cube"));
  model->SetAndObservePolyData(triangulatedCube());
  qKSDLModelInfoWidget widget;
  widget.setKSDLModelNode(model);
  // Hidden: stored and observed only.
  QCOMPARE(widget.findChild<QSpinBox*>("NumberOfPointsSpinBox")->value(), 0);
  // Showing the widget makes up for the update that was skipped while it was hidden; the node is
  // not set again.
  widget.show();
  QCOMPARE(widget.findChild<QSpinBox*>("NumberOfPointsSpinBox")->value(), 8);

  // A node with a storage node but no mesh: zeros and the file name.
  vtkKSDLModelNode* empty = vtkKSDLModelNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLModelNode", "Empty"));
  vtkKSDLModelStorageNode* storage =
    vtkKSDLModelStorageNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLModelStorageNode"));
  storage->SetFileName("/tmp/empty model.vtk");
  // The link is made by ID, so the storage node has to be in the scene first, where it gets that
  // ID.
  empty->SetAndObserveStorageNodeID(storage->GetID());
  widget.setKSDLModelNode(empty);
  QVERIFY(widget.isEnabled());
  QCOMPARE(widget.findChild<QSpinBox*>("NumberOfPointsSpinBox")->value(), 0);
  QCOMPARE(widget.findChild<ctkDoubleSpinBox*>("SurfaceAreaDoubleSpinBox")->value(), 0.);
  QCOMPARE(widget.findChild<QLabel*>("MaxCellSizeValueLabel")->text(), QString("0"));
  QCOMPARE(widget.findChild<QLineEdit*>("FileNameLineEdit")->text(), QString("/tmp/empty model.vtk"));
  // The mesh type keeps its last text.
  QCOMPARE(widget.findChild<QLineEdit*>("MeshTypeLineEdit")->text(), QString("Surface Mesh (vtkPolyData)"));
}

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::rangeWidgetSceneAndQuantity()
{
  vtkNew<vtkKSDLScene> scene;
  addLengthUnit(scene);
  qKSDLRangeWidget widget;
  // The tests rely on the order in which the children are found: index 0 is the minimum and index
  // 1 the maximum. The two prefixes checked next confirm it.
  QList<qKSDLSpinBox*> limits = widget.findChildren<qKSDLSpinBox*>();
  QCOMPARE(limits.size(), 2);
  QCOMPARE(limits[0]->prefix(), QString("Min: "));
  QCOMPARE(limits[1]->prefix(), QString("Max: "));
  QVERIFY(qobject_cast<qKSDLDoubleRangeSlider*>(widget.slider()));
  // Both handles start as the application palette.
  QCOMPARE(widget.minimumHandlePalette(), QPalette());
  QCOMPARE(widget.maximumHandlePalette(), QPalette());
  QPalette red;
  red.setColor(QPalette::Button, Qt::red);
  // Each handle has its own palette: colouring the minimum handle must not touch the maximum one.
  widget.setMinimumHandlePalette(red);
  QCOMPARE(widget.minimumHandlePalette().color(QPalette::Button), QColor(Qt::red));
  QCOMPARE(widget.maximumHandlePalette(), QPalette());

  // The quantity is passed on to both limit spin boxes. Their prefix, suffix and decimals change
  // only once a scene supplies the unit for it.
  widget.setQuantity("length");
  QCOMPARE(widget.quantity(), QString("length"));
  QCOMPARE(limits[1]->quantity(), QString("length"));
  widget.setKSDLScene(scene);
  QCOMPARE(widget.ksdlScene(), scene.GetPointer());
  // The unit's (empty) prefix replaces "Min: "; suffix and decimals follow.
  QCOMPARE(limits[0]->prefix(), QString());
  QCOMPARE(limits[0]->suffix(), QString("mm"));
  QCOMPARE(limits[1]->decimals(), 3);
  QVERIFY(widget.isEnabled());
  // A null scene disables the widget, and setting a scene again does not undo that. Code that
  // clears the scene for a while has to enable the widget itself afterwards.
  widget.setKSDLScene(nullptr);
  QVERIFY(!widget.isEnabled());
  widget.setKSDLScene(scene);
  QVERIFY(!widget.isEnabled());
  widget.setEnabled(true);
  QVERIFY(widget.isEnabled());
}

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::rangeWidgetLimitsAndSymmetry()
{
  qKSDLRangeWidget widget;
  widget.setDecimals(2);
  QList<qKSDLSpinBox*> limits = widget.findChildren<qKSDLSpinBox*>();
  QToolButton* button = widget.findChild<QToolButton*>("OptionsButton");
  QVERIFY(button);
  QCOMPARE(button->popupMode(), QToolButton::InstantPopup);
  QAction* symmetric = nullptr;
  for (QAction* action : button->menu()->actions())
  {
    if (action->text() == "Symmetric handles")
    {
      symmetric = action;
    }
  }
  QVERIFY(symmetric);
  QVERIFY(symmetric->isCheckable());
  QVERIFY(!symmetric->isChecked());
  // Setting the property updates the check mark without emitting toggled, so the change is not
  // sent back to the widget. The opposite direction has to work too: unchecking the action turns
  // the property off.
  QSignalSpy toggled(symmetric, SIGNAL(toggled(bool)));
  widget.setSymmetricMoves(true);
  QVERIFY(widget.symmetricMoves());
  QVERIFY(symmetric->isChecked());
  QCOMPARE(toggled.count(), 0);
  symmetric->setChecked(false);
  QVERIFY(!widget.symmetricMoves());

  // A limit edited sets the range.
  limits[0]->setValue(-20.);
  limits[1]->setValue(30.);
  QCOMPARE(widget.minimum(), -20.);
  QCOMPARE(widget.maximum(), 30.);
  // A slider range with more decimals than the limit spin boxes show is
  // replaced by the range they hold.
  limits[0]->setDecimals(1);
  limits[1]->setDecimals(1);
  // With one decimal the limits hold -1.2 for -1.234 and 5.7 for 5.678. These rounded values are
  // then written back, so minimum() and maximum() differ from what was passed in.
  widget.setRange(-1.234, 5.678);
  QCOMPARE(limits[0]->value(), -1.2);
  QCOMPARE(limits[1]->value(), 5.7);
  QCOMPARE(widget.minimum(), -1.2);
  QCOMPARE(widget.maximum(), 5.7);
}

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::roiWidgetShowsAndEditsNode()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLROINode* roi = vtkKSDLROINode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLROINode", "Box"));
  roi->SetXYZ(10., 0., -5.);
  roi->SetRadiusXYZ(20., 30., 40.);
  qKSDLROIWidget widget;
  QVERIFY(!widget.isEnabled());
  qKSDLRangeWidget* lr = widget.findChild<qKSDLRangeWidget*>("LRRangeWidget");
  qKSDLRangeWidget* pa = widget.findChild<qKSDLRangeWidget*>("PARangeWidget");
  qKSDLRangeWidget* is = widget.findChild<qKSDLRangeWidget*>("ISRangeWidget");
  QCOMPARE(lr->quantity(), QString("length"));
  QCOMPARE(lr->minimumHandlePalette().color(QPalette::Button), QColor("#b4a0dc"));
  QCOMPARE(is->maximumHandlePalette().color(QPalette::Button), QColor("#57b1b8"));
  // Without a node the ranges show defaults, limits from -100 and an upper value of 50, while the
  // widget itself is disabled.
  QCOMPARE(lr->minimum(), -100.);
  QCOMPARE(lr->maximumValue(), 50.);
  {
    // Showing a node must not change it. The counter would catch the widget writing back its own
    // slider values while it takes over those of the node.
    ModifiedCounter modified(roi);
    widget.setKSDLROINode(static_cast<vtkKSDLNode*>(roi));
    QCOMPARE(modified.Count, 0);
  }
  QVERIFY(widget.isEnabled());
  QCOMPARE(widget.ksdlROINode(), roi);
  // Each axis shows centre minus radius to centre plus radius. For x that is 10 - 20 = -10 to 10 +
  // 20 = 30, for y 0 - 30 to 0 + 30, and for z -5 - 40 = -45 to -5 + 40 = 35.
  QCOMPARE(lr->minimumValue(), -10.);
  QCOMPARE(lr->maximumValue(), 30.);
  QCOMPARE(pa->minimumValue(), -30.);
  QCOMPARE(pa->maximumValue(), 30.);
  QCOMPARE(is->minimumValue(), -45.);
  QCOMPARE(is->maximumValue(), 35.);
  QToolButton* display = widget.findChild<QToolButton*>("DisplayClippingBoxButton");
  QVERIFY(display->isChecked());

  // Moving the L-R minimum handle: one modified event, only x changes.
  {
    ModifiedCounter modified(roi);
    // The range becomes 0 to 30, which gives centre (0 + 30) / 2 = 15 and radius (30 - 0) / 2 =
    // 15. Centre and radius both change, yet observers must see a single event and never a box
    // with only one of them updated.
    lr->setMinimumValue(0.);
    QCOMPARE(modified.Count, 1);
  }
  QCOMPARE(roi->GetXYZ()[0], 15.);
  QCOMPARE(roi->GetRadiusXYZ()[0], 15.);
  QCOMPARE(roi->GetXYZ()[1], 0.);
  QCOMPARE(roi->GetRadiusXYZ()[2], 40.);

  display->click();
  QCOMPARE(roi->GetVisibility(), 0);
  // Visibility works both ways: the button wrote 0 to the node, and the node set back to 1 must
  // check the button again.
  roi->SetVisibility(1);
  QVERIFY(display->isChecked());

  // The node moved elsewhere refreshes the ranges.
  roi->SetXYZ(0., 0., 0.);
  QCOMPARE(lr->minimumValue(), -15.);
  QCOMPARE(is->maximumValue(), 40.);

  // Another class counts as none.
  widget.setKSDLROINode(scene->GetNodeByID("vtkKSDLSelectionNodeSingleton"));
  QVERIFY(!widget.isEnabled());
  QVERIFY(!widget.ksdlROINode());
  // The widget has let go of the region, so its button must no longer reach it: the visibility
  // stays 1.
  widget.setDisplayClippingBox(false);
  QCOMPARE(roi->GetVisibility(), 1);
}

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::roiWidgetShowingKeepsNode()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLROINode* roi = vtkKSDLROINode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLROINode", "Far"));
  roi->SetXYZ(500., 0., 0.);
  // With the default limits of -100 to 100 neither axis fits: x spans 490 to 510 and y spans -250
  // to 250. A widget that wrote its clamped values back would move and shrink the region.
  roi->SetRadiusXYZ(10., 250., 1.);
  roi->SetInteractiveMode(0);
  qKSDLROIWidget widget;
  {
    ModifiedCounter modified(roi);
    widget.setKSDLROINode(roi);
    QCOMPARE(modified.Count, 0);
  }
  // The box lies outside the ranges: shown clamped, kept as it is.
  QCOMPARE(roi->GetXYZ()[0], 500.);
  QCOMPARE(roi->GetRadiusXYZ()[1], 250.);
  QCOMPARE(roi->GetInteractiveMode(), 0);
  qKSDLRangeWidget* lr = widget.findChild<qKSDLRangeWidget*>("LRRangeWidget");
  QCOMPARE(lr->maximumValue(), 100.);
  // A wider extent and an edit of the user then write the box.
  widget.setExtent(-1000., 1000.);
  QCOMPARE(roi->GetXYZ()[0], 500.);
  // Both ends are set in one call: 480 to 520 gives centre 500 and radius 20, where the radius was
  // 10 before.
  lr->setValues(480., 520.);
  QCOMPARE(roi->GetXYZ()[0], 500.);
  QCOMPARE(roi->GetRadiusXYZ()[0], 20.);
}

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::roiWidgetInteractiveMode()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLROINode* roi = vtkKSDLROINode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLROINode", "Box"));
  qKSDLROIWidget widget;
  widget.setKSDLROINode(roi);
  QCheckBox* interactive = widget.findChild<QCheckBox*>("InteractiveModeCheckBox");
  // A new region is interactive, and the mode is carried over to the tracking of all three range
  // widgets. The check box, the node and the tracking have to agree whichever side was changed, as
  // the click and the later change on the node show.
  QVERIFY(interactive->isChecked());
  QList<qKSDLRangeWidget*> ranges = widget.findChildren<qKSDLRangeWidget*>();
  QCOMPARE(ranges.size(), 3);
  for (qKSDLRangeWidget* range : ranges)
  {
    QVERIFY(range->hasTracking());
  }
  interactive->click();
  QCOMPARE(roi->GetInteractiveMode(), 0);
  for (qKSDLRangeWidget* range : ranges)
  {
    QVERIFY(!range->hasTracking());
  }
  roi->SetInteractiveMode(1);
  QVERIFY(interactive->isChecked());
  QVERIFY(ranges[0]->hasTracking());
}

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::coordinatesWidgetFollowsUnit()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLUnitNode* unit = addLengthUnit(scene);
  qKSDLCoordinatesWidget widget;
  QCOMPARE(int(widget.unitAwareProperties()), 31);
  QSignalSpy quantitySpy(&widget, SIGNAL(quantityChanged(QString)));
  QSignalSpy sceneSpy(&widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)));
  widget.setQuantity("length");
  // Setting the same quantity again must not emit a second signal.
  widget.setQuantity("length");
  QCOMPARE(quantitySpy.count(), 1);
  // Unlike the range widget, which becomes disabled without a scene, this widget leaves its
  // enabled state alone when a scene is set.
  widget.setEnabled(false);
  widget.setKSDLScene(scene);
  QCOMPARE(sceneSpy.count(), 1);
  QVERIFY(!widget.isEnabled());
  // Decimals, step and limits come from the unit node. The step of 0.001 is one unit of the last
  // of the 3 decimals.
  QCOMPARE(widget.decimals(), 3);
  QCOMPARE(widget.singleStep(), 0.001);
  QCOMPARE(widget.minimum(), -1000.);
  QCOMPARE(widget.maximum(), 1000.);
  for (int i = 0; i < widget.dimension(); ++i)
  {
    QCOMPARE(widget.spinBox(i)->suffix(), QString("mm"));
  }
  // No scaling until it is asked for, and flags apply at the next trigger.
  QVERIFY(!widget.valueProxy());
  widget.setUnitAwareProperties(qKSDLCoordinatesWidget::All);
  QVERIFY(!widget.valueProxy());
  // Any change of the unit node makes the widget apply the unit again. Here that brings in the new
  // suffix and also the scaling asked for by the flags above, which had no effect until now.
  unit->SetSuffix("cm");
  QVERIFY(widget.valueProxy());
  QCOMPARE(widget.spinBox(2)->suffix(), QString("cm"));
  widget.setCoordinates(1., 2., 3.);
  // The stored value stays 2 while the spin box displays 20: the proxy multiplies by the factor of
  // the unit, here 10, for display only.
  QCOMPARE(widget.spinBox(1)->displayedValue(), 20.);
  // A quantity without a unit node leaves the spin boxes as they were.
  widget.setQuantity("time");
  QCOMPARE(widget.decimals(), 3);
  QCOMPARE(widget.spinBox(0)->suffix(), QString("cm"));
  // Clearing the scene undoes nothing.
  widget.setKSDLScene(nullptr);
  QCOMPARE(widget.spinBox(0)->suffix(), QString("cm"));
}

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::matrixWidgetEditsNode()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLLinearTransformNode* node = addLinearTransform(scene, "T");
  setTranslation(node, 1., 2., 3.);
  qKSDLMatrixWidget widget;
  {
    // Counts just the transform event, the one that stands for a changed matrix. Loading the
    // matrix into the table must not write it back to the node.
    ModifiedCounter modified(node, vtkKSDLTransformNode::TransformModifiedEvent);
    widget.setKSDLTransformNode(static_cast<vtkKSDLNode*>(node));
    QCOMPARE(modified.Count, 0);
  }
  QVERIFY(widget.isEnabled());
  QCOMPARE(widget.ksdlTransformNode(), node);
  // Indices are row and column from 0, so (1, 3) is the y translation and (0, 0) the first
  // diagonal element.
  QCOMPARE(widget.value(1, 3), 2.);
  QCOMPARE(widget.value(0, 0), 1.);
  // A cell edited by the user reaches the node once.
  {
    ModifiedCounter modified(node, vtkKSDLTransformNode::TransformModifiedEvent);
    // Setting the text of an item goes through the same change signal as an edit in the table. The
    // node answers with its own event, which reloads the table; the count of 1 shows that this
    // does not start a second write.
    widget.item(0, 3)->setText("7.5");
    QCOMPARE(modified.Count, 1);
  }
  QCOMPARE(matrixOf(node)->GetElement(0, 3), 7.5);
  // Node changes reload the table.
  setTranslation(node, -4., 2., 3.);
  QCOMPARE(widget.value(0, 3), -4.);
  // The same matrix for either coordinate reference.
  widget.setCoordinateReference(qKSDLMatrixWidget::LOCAL);
  QCOMPARE(widget.coordinateReference(), qKSDLMatrixWidget::LOCAL);
  QCOMPARE(widget.value(0, 3), -4.);
  QCOMPARE(widget.value(2, 3), 3.);
}

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::matrixWidgetNonLinearAndNone()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLLinearTransformNode* node = addLinearTransform(scene, "T");
  setTranslation(node, 5., 0., 0.);
  vtkKSDLNode* grid = scene->AddNewNodeByClass("vtkKSDLGridTransformNode", "Grid");
  qKSDLMatrixWidget widget;
  widget.setKSDLTransformNode(node);
  // A grid transform cannot be shown as a single matrix, so the widget is disabled and keeps the
  // last table, still showing 5. Setting no node is different: the matrix is dropped and the table
  // shows 0.
  widget.setKSDLTransformNode(grid);
  QVERIFY(!widget.isEnabled());
  QCOMPARE(widget.value(0, 3), 5.);
  widget.setKSDLTransformNode(static_cast<vtkKSDLTransformNode*>(nullptr));
  QVERIFY(!widget.matrix());
  QCOMPARE(widget.value(0, 3), 0.);
  // A node that is not a transform counts as none.
  widget.setKSDLTransformNode(node);
  widget.setKSDLTransformNode(scene->GetNodeByID("vtkKSDLSelectionNodeSingleton"));
  QVERIFY(!widget.ksdlTransformNode());
}

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::linearTransformSliderGlobalTranslation()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLLinearTransformNode* node = addLinearTransform(scene, "T");
  setTranslation(node, 12.5, 0., 0.);
  qKSDLLinearTransformSlider slider;
  QCOMPARE(slider.quantity(), QString("length"));
  QCOMPARE(int(slider.unitAwareProperties()), 39);
  QCOMPARE(slider.typeOfTransform(), qKSDLLinearTransformSlider::TRANSLATION_LR);
  QCOMPARE(slider.coordinateReference(), qKSDLLinearTransformSlider::GLOBAL);
  // The range is set before the node because the value shown is limited to it.
  slider.setRange(-100., 100.);
  slider.setKSDLTransformNode(node);
  QVERIFY(slider.isEnabled());
  QCOMPARE(slider.value(), 12.5);
  // In global mode the argument is the position to reach, not a step: from 12.5 the node goes to
  // 20 and not to 32.5.
  slider.applyTransformation(20.);
  QCOMPARE(matrixOf(node)->GetElement(0, 3), 20.);
  // The same position again changes nothing.
  {
    ModifiedCounter modified(node, vtkKSDLTransformNode::TransformModifiedEvent);
    slider.applyTransformation(20.);
    QCOMPARE(modified.Count, 0);
  }
  // Outside the range: shown at the end without a value change.
  QSignalSpy changed(&slider, SIGNAL(valueChanged(double)));
  // The slider can only show 100, and the missing valueChanged signal is essential: a receiver
  // that applied that value would pull the node from 250 back to 100.
  setTranslation(node, 250., 0., 0.);
  QCOMPARE(slider.value(), 100.);
  QCOMPARE(changed.count(), 0);
  QCOMPARE(matrixOf(node)->GetElement(0, 3), 250.);
  // Another axis reads its own component.
  qKSDLLinearTransformSlider is;
  is.setRange(-100., 100.);
  // The type is chosen before the node is set, so the value is read straight from the z
  // translation, -30, and not from x.
  is.setTypeOfTransform(qKSDLLinearTransformSlider::TRANSLATION_IS);
  setTranslation(node, 1., 2., -30.);
  is.setKSDLTransformNode(node);
  QCOMPARE(is.value(), -30.);
  QVERIFY(is.isTranslation());
  QVERIFY(!is.isRotation());
}

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::linearTransformSliderLocalTranslation()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLLinearTransformNode* node = addLinearTransform(scene, "T");
  // The node is turned 90 degrees about z: its own x axis is the parent's y.
  vtkNew<vtkTransform> turned;
  // The matrix turns (1, 0, 0) into (0, 1, 0). A move along the node's own x axis therefore has to
  // appear in element (1, 3), the y translation, and leave (0, 3) at 0.
  turned->RotateZ(90.);
  node->SetMatrixTransformToParent(turned->GetMatrix());
  qKSDLLinearTransformSlider slider;
  slider.setRange(-100., 100.);
  slider.setCoordinateReference(qKSDLLinearTransformSlider::LOCAL);
  slider.setKSDLTransformNode(node);
  // A local translation cannot be read back from the matrix, so the slider starts at 0 when the
  // node is set.
  QCOMPARE(slider.value(), 0.);
  slider.setValue(5.);
  slider.applyTransformation(5.);
  QVERIFY(fuzzy(matrixOf(node)->GetElement(0, 3), 0.));
  QVERIFY(fuzzy(matrixOf(node)->GetElement(1, 3), 5.));
  slider.setValue(3.);
  // The node moves by the difference to the last position, 3 - 5 = -2 along its own axis. That
  // gives y = 3; adding the slider value itself would give 8.
  slider.applyTransformation(3.);
  QVERIFY(fuzzy(matrixOf(node)->GetElement(1, 3), 3.));
  // A node change leaves the slider where it is.
  QCOMPARE(slider.value(), 3.);
}

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::linearTransformSliderRotation()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLLinearTransformNode* node = addLinearTransform(scene, "T");
  // The centre lies away from the origin, so that the test can tell a turn about the centre from
  // one about the origin, which would leave the origin in place.
  node->SetCenterOfTransformation(10., 0., 0.);
  qKSDLLinearTransformSlider slider;
  slider.setRange(-180., 180.);
  slider.setTypeOfTransform(qKSDLLinearTransformSlider::ROTATION_IS);
  QCOMPARE(slider.suffix(), QString::fromUtf8("\xC2\xB0"));
  // A rotation takes nothing from the length unit, so all unit flags are cleared; otherwise the
  // unit could replace the degree suffix and the limits.
  QCOMPARE(int(slider.unitAwareProperties()), 0);
  slider.setKSDLTransformNode(node);
  slider.setValue(90.);
  slider.applyTransformation(90.);
  // A quarter turn about z through (10, 0, 0): the origin goes to (10, -10, 0).
  vtkSmartPointer<vtkMatrix4x4> m = matrixOf(node);
  // The fourth component is 1 so that the translation of the matrix takes part. Relative to the
  // centre the origin is (-10, 0, 0); a quarter turn makes it (0, -10, 0), and adding the centre
  // back gives (10, -10, 0). Element (1, 0) is sin 90 = 1.
  double origin[4] = { 0., 0., 0., 1. };
  double moved[4];
  m->MultiplyPoint(origin, moved);
  QVERIFY(fuzzy(moved[0], 10.));
  QVERIFY(fuzzy(moved[1], -10.));
  QVERIFY(fuzzy(m->GetElement(1, 0), 1.));
  QCOMPARE(slider.value(), 90.);
  // Global rotation about the centre mapped into the parent: the centre
  // (10, 0, 0) is a fixed point of the node's transform, so turning back
  // by 90 degrees restores the identity.
  slider.setCoordinateReference(qKSDLLinearTransformSlider::GLOBAL);
  // Switching the reference keeps the rotation reached so far, so going from 90 to 0 turns the
  // node by -90 degrees. The identity results only if both turns use the same centre; otherwise a
  // translation would remain.
  slider.setValue(0.);
  slider.applyTransformation(0.);
  m = matrixOf(node);
  for (int i = 0; i < 4; ++i)
  {
    for (int j = 0; j < 4; ++j)
    {
      QVERIFY(fuzzy(m->GetElement(i, j), i == j ? 1. : 0.));
    }
  }
  // Back to a translation: the degree suffix stays until the unit applies.
  slider.setTypeOfTransform(qKSDLLinearTransformSlider::TRANSLATION_PA);
  // The unit flags are back at the value that a new slider starts with.
  QCOMPARE(int(slider.unitAwareProperties()), 39);
}

//-----------------------------------------------------------------------------
void qKSDLDisplayWidgetsTester::linearTransformSliderNonLinear()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTransformNode* grid =
    vtkKSDLTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLGridTransformNode", "Grid"));
  qKSDLLinearTransformSlider slider;
  slider.setKSDLTransformNode(grid);
  QVERIFY(!slider.isEnabled());
  {
    ModifiedCounter modified(grid, vtkKSDLTransformNode::TransformModifiedEvent);
    // Called directly although the slider is disabled: a transform that is not linear must be left
    // untouched, without even an event.
    slider.applyTransformation(10.);
    QCOMPARE(modified.Count, 0);
  }
  slider.setKSDLTransformNode(nullptr);
  QVERIFY(!slider.isEnabled());
  // There is no node to compare here; the check is that the call returns normally when nothing is
  // set.
  slider.applyTransformation(10.);
}

//-----------------------------------------------------------------------------
int runDisplayWidgetsTest(int argc, char** argv)
{
  // The widgets need a QApplication, which has to exist before this call. The result is that of
  // qExec, 0 when all tests passed, so the caller can use it as an exit code.
  qKSDLDisplayWidgetsTester test;
  return QTest::qExec(&test, argc, argv);
}

#include "qKSDLDisplayWidgetsTest.moc"
