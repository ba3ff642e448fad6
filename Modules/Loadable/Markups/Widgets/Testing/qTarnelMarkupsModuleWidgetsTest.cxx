// Tests of the markups widgets in a running application (Python off) with a
// markups logic registered as the "Markups" module logic: the option widget
// factory and the angle, curve, plane and ROI option widgets, the projection
// and interaction handle widgets, the display node widget, the place widget,
// the markups tool bar and the simple markups widget.
#include <qKSDLMarkupsAngleMeasurementsWidget.h>
#include <qKSDLMarkupsCurveSettingsWidget.h>
#include <qKSDLMarkupsDisplayNodeWidget.h>
#include <qKSDLMarkupsFiducialProjectionPropertyWidget.h>
#include <qKSDLMarkupsInteractionHandleWidget.h>
#include <qKSDLMarkupsOptionsWidgetsFactory.h>
#include <qKSDLMarkupsPlaneWidget.h>
#include <qKSDLMarkupsROIWidget.h>
#include <qKSDLMarkupsToolBar.h>
#include <qTarnelMarkupsPlaceWidget.h>
#include <qTarnelSimpleMarkupsWidget.h>

#include <vtkTarnelMarkupsLogic.h>

#include <qTarnelApplication.h>

#include "qTarnelGUITestApplication.h"

#include <qKSDLNodeComboBox.h>
#include <qKSDLWidget.h>

#include <ctkColorPickerButton.h>
#include <ctkCoordinatesWidget.h>
#include <ctkDoubleSpinBox.h>
#include <ctkRangeWidget.h>
#include <ctkSliderWidget.h>

#include <vtkKSDLInteractionNode.h>
#include <vtkKSDLMarkupsAngleNode.h>
#include <vtkKSDLMarkupsClosedCurveNode.h>
#include <vtkKSDLMarkupsCurveNode.h>
#include <vtkKSDLMarkupsDisplayNode.h>
#include <vtkKSDLMarkupsFiducialNode.h>
#include <vtkKSDLMarkupsLineNode.h>
#include <vtkKSDLMarkupsPlaneNode.h>
#include <vtkKSDLMarkupsROINode.h>
#include <vtkKSDLMeasurement.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLTableNode.h>
#include <vtkTarnelApplicationLogic.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkVectorOperators.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <cmath>

namespace
{
// Usable only while the application object built in main() lives; initTestCase() checks it before
// any test relies on it.
qTarnelApplication* app()
{
  return qTarnelApplication::application();
}

// One scene serves the whole run. Nodes a test leaves in it stay until init() clears it for the
// next test, so raw node pointers are good for the length of one test.
vtkKSDLScene* scene()
{
  return app()->ksdlScene();
}

vtkKSDLInteractionNode* interaction()
{
  return app()->applicationLogic()->GetInteractionNode();
}

vtkKSDLSelectionNode* selection()
{
  return app()->applicationLogic()->GetSelectionNode();
}

/// Counts the modified events of an object.
struct ModifiedCounter
{
  // The counter keeps a bare pointer and takes no reference, so the object has to outlive it. The
  // tests meet this by watching nodes held by the scene, which is cleared only after the local
  // counter is gone.
  explicit ModifiedCounter(vtkObject* object)
    : Object(object)
  {
    // The callback is a plain function pointer made from a lambda without captures, so the counter
    // can reach it only as client data.
    this->Callback->SetClientData(this);
    this->Callback->SetCallback(
      [](vtkObject*, unsigned long, void* clientData, void*) { ++static_cast<ModifiedCounter*>(clientData)->Count; });
    this->Tag = object->AddObserver(vtkCommand::ModifiedEvent, this->Callback);
  }
  // Without the removal the object would keep the callback, and its next modified event would
  // write to a counter that no longer exists.
  ~ModifiedCounter() { this->Object->RemoveObserver(this->Tag); }
  vtkObject* Object;
  vtkNew<vtkCallbackCommand> Callback;
  unsigned long Tag = 0;
  int Count = 0;
};

/// Triggers the action of text \a text of the next popup menu shown.
void triggerNextMenuAction(const QString& text)
{
  // Call this before the call that opens the menu. A menu run with exec() blocks its caller in a
  // nested event loop, and the timer fires inside that loop. The text is captured by value because
  // the caller's string may be gone by then.
  QTimer::singleShot(50, [text]() {
    QMenu* menu = nullptr;
    // The search runs to the end of the list, so with more than one menu visible the last one
    // found is used.
    for (QWidget* widget : QApplication::topLevelWidgets())
    {
      if (qobject_cast<QMenu*>(widget) && widget->isVisible())
      {
        menu = static_cast<QMenu*>(widget);
      }
    }
    if (!menu)
    {
      qWarning("no menu shown");
      return;
    }
    for (QAction* action : menu->actions())
    {
      if (action->text() == text)
      {
        // Chosen as a user does, so that the menu's exec() returns it.
        menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
        return;
      }
    }
    // With no action of that text the menu is closed, so that the blocked exec() returns and the
    // test goes on to fail at its own checks rather than hang.
    menu->close();
  });
}

// Searches the whole subtree of the parent by type and object name and gives null when nothing
// matches. The names passed by the tests are therefore part of what the widgets must keep.
template <class T>
T* child(QObject* parent, const char* name)
{
  return parent->findChild<T*>(name);
}
} // namespace

//-----------------------------------------------------------------------------
class qTarnelMarkupsModuleWidgetsTest : public QObject
{
  Q_OBJECT
  vtkSmartPointer<vtkTarnelMarkupsLogic> Logic;

  // Nodes made through the logic come with a display node, which many tests use straight away.
  // Tests that need a node without one add it to the scene directly instead.
  vtkKSDLMarkupsNode* addNode(const char* className, const char* name = "")
  {
    return this->Logic->AddNewMarkupsNode(className, name);
  }

private slots:
  // QtTest finds these slots by name: initTestCase() runs once before the tests, init() before
  // each test function and each of its data rows, and cleanupTestCase() once at the end. The other
  // slots run as tests in the order declared, so a new test has to be declared here as well as
  // defined.
  void initTestCase();
  void init();
  void cleanupTestCase();

  void factoryRegistersOnce();
  void factoryUnregisters();
  void factoryCreates();
  void optionsWidgetIgnoresOtherNodes();

  void angleModesEnableAxis();
  void angleAxisWrittenWhole();
  // The _data suffix ties this slot to curveResampledBySpacing(): it supplies the rows and is not
  // run as a test itself.
  void curveResampledBySpacing_data();
  void curveResampledBySpacing();
  void curveResampledIntoOtherNode();
  void planeBoundsOrdered();
  void planeSizeModeEnablesFields();
  void planeWidgetHidesForOtherTypes();
  void roiSlidersMoveCenterAndRadius();
  void roiExtentWidens();
  void roiInteractiveModeMakesDisplayNode();

  void projectionUsesMarkupColor();
  void interactionHandlesOneModification();
  void displayNodeWidgetDefaults();
  void displayNodeWidgetWritesNode();

  void placeWidgetWithoutMarkupsNode();
  void placeWidgetPlaceMode();
  void placeWidgetDeleteOnFixedList();
  void placeWidgetColors();

  void toolBarCreateButtons();
  void toolBarFollowsSelection();
  void toolBarShortcuts();

  void simpleWidgetRows();
  void simpleWidgetEdits();
  void simpleWidgetStatusCycle();
  void simpleWidgetDeleteAndMove();
  void simpleWidgetHighlight();
};

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidgetsTest::initTestCase()
{
  // A failed check here makes QtTest skip all the tests, which could do nothing without an
  // application.
  QVERIFY(app());
  // The markups logic is the application's "Markups" module logic.
  this->Logic = vtkSmartPointer<vtkTarnelMarkupsLogic>::New();
  // No line here registers the logic by name. The check below proves that, once it has its
  // application logic and scene, the lookup under "Markups" gives back this very object.
  this->Logic->SetKSDLApplicationLogic(app()->applicationLogic());
  this->Logic->SetKSDLScene(scene());
  QCOMPARE(vtkTarnelMarkupsLogic::SafeDownCast(app()->applicationLogic()->GetModuleLogic("Markups")),
    this->Logic.Get());
}

void qTarnelMarkupsModuleWidgetsTest::init()
{
  // Mode and persistence are reset separately because they sit on the interaction node, which the
  // tests go on using after the clear. Some tests end in place mode, and the next one must not
  // start there.
  scene()->Clear(false);
  interaction()->SetCurrentInteractionMode(vtkKSDLInteractionNode::ViewTransform);
  interaction()->SetPlaceModePersistence(0);
}

void qTarnelMarkupsModuleWidgetsTest::cleanupTestCase()
{
  // The order matters: the nodes go first, then the prototype widgets, which must be deleted while
  // the application still lives, and last the logic, which lets go of the scene before its
  // reference is dropped.
  scene()->Clear(false);
  qKSDLMarkupsOptionsWidgetsFactory::instance()->unregisterAll();
  this->Logic->SetKSDLScene(nullptr);
  this->Logic = nullptr;
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidgetsTest::factoryRegistersOnce()
{
  qKSDLMarkupsOptionsWidgetsFactory* factory = qKSDLMarkupsOptionsWidgetsFactory::instance();
  // The factory is a single shared instance, so entries left by earlier tests are dropped first.
  // The spy is set up afterwards and counts from a known state.
  factory->unregisterAll();
  QSignalSpy registered(factory, SIGNAL(optionsWidgetRegistered()));
  QVERIFY(factory->registerOptionsWidget(new qKSDLMarkupsPlaneWidget));
  QCOMPARE(registered.count(), 1);
  // The expected message has to be announced before the call that prints it. QtTest also reports a
  // failure if it never comes, so this checks the warning as well as keeping it out of the log.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("already registered"));
  QVERIFY(!factory->registerOptionsWidget(new qKSDLMarkupsPlaneWidget));
  QCOMPARE(registered.count(), 1);
  QCOMPARE(factory->registeredOptionsWidgetsClassNames(), QStringList() << "qKSDLMarkupsPlaneWidget");
  factory->unregisterAll();
  QVERIFY(factory->registeredOptionsWidgetsClassNames().isEmpty());
  // Emptying the factory must not be announced as a registration, so the count is still that of
  // the one accepted widget.
  QCOMPARE(registered.count(), 1);
}

void qTarnelMarkupsModuleWidgetsTest::factoryUnregisters()
{
  qKSDLMarkupsOptionsWidgetsFactory* factory = qKSDLMarkupsOptionsWidgetsFactory::instance();
  factory->unregisterAll();
  // A QPointer turns null when its object is destroyed, which is how the test sees that the
  // factory deleted a widget it no longer holds.
  QPointer<qKSDLMarkupsAbstractOptionsWidget> plane = new qKSDLMarkupsPlaneWidget;
  QVERIFY(factory->registerOptionsWidget(plane));
  QSignalSpy unregistered(factory, SIGNAL(optionsWidgetUnregistered()));
  QVERIFY(factory->unregisterOptionsWidget("qKSDLMarkupsPlaneWidget"));
  // Removal by class name sends no signal, while each removal by instance sends one. The same spy
  // therefore reads 0 here, 1 after the ROI widget and 2 after the angle widget.
  QCOMPARE(unregistered.count(), 0);
  // The factory owned the prototype: it goes with its entry.
  QVERIFY(plane.isNull());
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not registered"));
  QVERIFY(!factory->unregisterOptionsWidget("qKSDLMarkupsPlaneWidget"));
  // By an instance of the class: the class's entry goes, with a signal, and
  // both the instance and the registered prototype are deleted.
  QPointer<qKSDLMarkupsAbstractOptionsWidget> roi = new qKSDLMarkupsROIWidget;
  QVERIFY(factory->registerOptionsWidget(roi));
  // A second instance of the same class, never registered itself. The factory matches on the
  // class, so this stranger is enough to remove the entry of the first one.
  QPointer<qKSDLMarkupsAbstractOptionsWidget> other = new qKSDLMarkupsROIWidget;
  QVERIFY(factory->unregisterOptionsWidget(other));
  QCOMPARE(unregistered.count(), 1);
  QVERIFY(other.isNull());
  QVERIFY(roi.isNull());
  QVERIFY(factory->registeredOptionsWidgetsClassNames().isEmpty());
  // By the registered prototype itself: deleted once.
  QPointer<qKSDLMarkupsAbstractOptionsWidget> angle = new qKSDLMarkupsAngleMeasurementsWidget;
  QVERIFY(factory->registerOptionsWidget(angle));
  QVERIFY(factory->unregisterOptionsWidget(angle.data()));
  QVERIFY(angle.isNull());
  QCOMPARE(unregistered.count(), 2);
}

void qTarnelMarkupsModuleWidgetsTest::factoryCreates()
{
  qKSDLMarkupsOptionsWidgetsFactory* factory = qKSDLMarkupsOptionsWidgetsFactory::instance();
  factory->unregisterAll();
  QVERIFY(factory->registerOptionsWidget(new qKSDLMarkupsAngleMeasurementsWidget));
  // The widget made is a new instance that belongs to the caller, apart from the prototype that
  // the factory keeps and deletes. The scoped pointer frees it here.
  QScopedPointer<qKSDLMarkupsAbstractOptionsWidget> made(factory->createWidget("qKSDLMarkupsAngleMeasurementsWidget"));
  QVERIFY(qobject_cast<qKSDLMarkupsAngleMeasurementsWidget*>(made.data()));
  // The two failures differ in severity: an empty name is reported as critical, an unknown class
  // as a warning. Both give null.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("options widget has no class name"));
  QVERIFY(!factory->createWidget(""));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("qKSDLMarkupsNoSuchWidget.* not registered"));
  QVERIFY(!factory->createWidget("qKSDLMarkupsNoSuchWidget"));
  factory->unregisterAll();
}

void qTarnelMarkupsModuleWidgetsTest::optionsWidgetIgnoresOtherNodes()
{
  qKSDLMarkupsAngleMeasurementsWidget widget;
  widget.setKSDLScene(scene());
  vtkKSDLMarkupsAngleNode* angle = vtkKSDLMarkupsAngleNode::SafeDownCast(this->addNode("vtkKSDLMarkupsAngleNode"));
  // The upcast hands the angle over as a plain scene node, in the same way as the table further
  // down, so both calls take the same path.
  widget.setKSDLMarkupsNode(static_cast<vtkKSDLNode*>(angle));
  QComboBox* mode = child<QComboBox>(&widget, "angleMeasurementModeComboBox");
  mode->setCurrentIndex(mode->findText("Oriented signed"));
  QCOMPARE(angle->GetAngleMeasurementMode(), int(vtkKSDLMarkupsAngleNode::OrientedSigned));
  // A scene node that is no markups node leaves the widget without a node.
  vtkKSDLNode* table = scene()->AddNewNodeByClass("vtkKSDLTableNode");
  widget.setKSDLMarkupsNode(table);
  // Had the widget kept the angle node, this choice would write Minimal to it. The mode staying at
  // OrientedSigned shows that the table displaced the old node instead of being ignored.
  mode->setCurrentIndex(mode->findText("Minimal"));
  QCOMPARE(angle->GetAngleMeasurementMode(), int(vtkKSDLMarkupsAngleNode::OrientedSigned));
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidgetsTest::angleModesEnableAxis()
{
  qKSDLMarkupsAngleMeasurementsWidget widget;
  widget.setKSDLScene(scene());
  vtkKSDLMarkupsAngleNode* angle = vtkKSDLMarkupsAngleNode::SafeDownCast(this->addNode("vtkKSDLMarkupsAngleNode"));
  // Set before the widget gets the node, so that the first checks prove the widget reads the
  // node's state when it is attached and not only when it changes later.
  angle->SetAngleMeasurementMode(vtkKSDLMarkupsAngleNode::OrientedPositive);
  widget.setKSDLMarkupsNode(angle);
  QComboBox* mode = child<QComboBox>(&widget, "angleMeasurementModeComboBox");
  ctkCoordinatesWidget* axis = child<ctkCoordinatesWidget>(&widget, "rotationAxisCoordinatesWidget");
  QVERIFY(mode && axis);
  QCOMPARE(mode->currentText(), QString("Oriented positive"));
  QVERIFY(axis->isEnabled());
  // Minimal is the mode that turns the axis editor off; the two oriented modes need an axis. Going
  // oriented, minimal, oriented checks both the disabling and the enabling.
  mode->setCurrentIndex(mode->findText("Minimal"));
  QCOMPARE(angle->GetAngleMeasurementMode(), int(vtkKSDLMarkupsAngleNode::Minimal));
  QVERIFY(!axis->isEnabled());
  mode->setCurrentIndex(mode->findText("Oriented signed"));
  QCOMPARE(angle->GetAngleMeasurementMode(), int(vtkKSDLMarkupsAngleNode::OrientedSigned));
  QVERIFY(axis->isEnabled());
  // With a plane node the slots leave everything alone.
  vtkKSDLMarkupsNode* plane = this->addNode("vtkKSDLMarkupsPlaneNode");
  widget.setKSDLMarkupsNode(plane);
  // The angle node is still in the scene but is no longer the widget's node, so an edit made now
  // must not reach it.
  mode->setCurrentIndex(mode->findText("Minimal"));
  QCOMPARE(angle->GetAngleMeasurementMode(), int(vtkKSDLMarkupsAngleNode::OrientedSigned));
}

void qTarnelMarkupsModuleWidgetsTest::angleAxisWrittenWhole()
{
  qKSDLMarkupsAngleMeasurementsWidget widget;
  widget.setKSDLScene(scene());
  vtkKSDLMarkupsAngleNode* angle = vtkKSDLMarkupsAngleNode::SafeDownCast(this->addNode("vtkKSDLMarkupsAngleNode"));
  angle->SetAngleMeasurementMode(vtkKSDLMarkupsAngleNode::OrientedSigned);
  widget.setKSDLMarkupsNode(angle);
  ctkCoordinatesWidget* axis = child<ctkCoordinatesWidget>(&widget, "rotationAxisCoordinatesWidget");
  // Created after the node is attached, so modifications from the set-up do not count.
  ModifiedCounter counter(angle);
  axis->setCoordinates(0.0, 1.0, 0.0);
  double written[3];
  angle->GetOrientationRotationAxis(written);
  QCOMPARE(vtkVector3d(written[0], written[1], written[2]), vtkVector3d(0, 1, 0));
  // Only a lower limit is checked: the node must have announced the change at least once, while
  // the values read back above show that all three components arrived.
  QVERIFY(counter.Count >= 1);
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidgetsTest::curveResampledBySpacing_data()
{
  QTest::addColumn<QString>("className");
  QTest::addColumn<double>("length");
  // The lengths are chosen so that 20 points lie 10 mm apart in both rows. The open curve has 19
  // gaps between 20 points, 190 / 19 = 10; the closed one has a twentieth gap back to its start,
  // 200 / 20 = 10.
  QTest::newRow("open curve of 190 mm") << "vtkKSDLMarkupsCurveNode" << 190.0;
  QTest::newRow("closed curve of 200 mm") << "vtkKSDLMarkupsClosedCurveNode" << 200.0;
}

void qTarnelMarkupsModuleWidgetsTest::curveResampledBySpacing()
{
  QFETCH(QString, className);
  QFETCH(double, length);
  qKSDLMarkupsCurveSettingsWidget widget;
  widget.setKSDLScene(scene());
  // The closed curve is a kind of curve node, so one cast serves both rows; a class name that is
  // not a curve would give null and stop at the next check.
  vtkKSDLMarkupsCurveNode* curve = vtkKSDLMarkupsCurveNode::SafeDownCast(this->addNode(className.toUtf8().constData()));
  QVERIFY(curve);
  // With straight segments the length is simply the sum of the sides. A smoothed curve through the
  // same points would have another length, and the expected spacing would be off.
  curve->SetCurveTypeToLinear();
  if (className.contains("Closed"))
  {
    // A square of side 50.
    for (const vtkVector3d& p :
      { vtkVector3d(0, 0, 0), vtkVector3d(50, 0, 0), vtkVector3d(50, 50, 0), vtkVector3d(0, 50, 0) })
    {
      curve->AddControlPointWorld(p);
    }
  }
  else
  {
    // Two legs at a right angle, 100 + 90 = 190 mm. The end points stay apart, so no closing
    // segment is counted.
    curve->AddControlPointWorld(vtkVector3d(0, 0, 0));
    curve->AddControlPointWorld(vtkVector3d(100, 0, 0));
    curve->AddControlPointWorld(vtkVector3d(100, 90, 0));
  }
  // Checks the fixture before the widget is involved: if this length were wrong, the spacing check
  // below would fail for a reason that has nothing to do with resampling.
  QVERIFY(std::fabs(curve->GetCurveLengthWorld() - length) < 1e-6);
  widget.setKSDLMarkupsNode(curve);
  ctkDoubleSpinBox* points = child<ctkDoubleSpinBox>(&widget, "resampleCurveNumerOfOutputPointsSpinBox");
  QPushButton* resample = child<QPushButton>(&widget, "resampleCurveButton");
  QVERIFY(points && resample);
  points->setValue(20);
  resample->click();
  QCOMPARE(curve->GetNumberOfControlPoints(), className.contains("Closed") ? 20 : 20);
  // Evenly spaced at 10 mm.
  double p0[3], p1[3];
  // The first gap stands for the spacing. For the open curve, dividing 190 by 20 points instead of
  // 19 gaps would give 9.5 mm and fail here.
  curve->GetNthControlPointPositionWorld(0, p0);
  curve->GetNthControlPointPositionWorld(1, p1);
  QVERIFY2(std::fabs(std::sqrt(vtkMath::Distance2BetweenPoints(p0, p1)) - 10.0) < 1e-6,
    qPrintable(QString::number(std::sqrt(vtkMath::Distance2BetweenPoints(p0, p1)))));
  // One point or none: nothing.
  points->setValue(1);
  resample->click();
  QCOMPARE(curve->GetNumberOfControlPoints(), 20);
}

void qTarnelMarkupsModuleWidgetsTest::curveResampledIntoOtherNode()
{
  qKSDLMarkupsCurveSettingsWidget widget;
  widget.setKSDLScene(scene());
  vtkKSDLMarkupsCurveNode* curve =
    vtkKSDLMarkupsCurveNode::SafeDownCast(this->addNode("vtkKSDLMarkupsCurveNode", "source"));
  curve->SetCurveTypeToLinear();
  curve->AddControlPointWorld(vtkVector3d(0, 0, 0));
  curve->AddControlPointWorld(vtkVector3d(90, 0, 0));
  // The output starts empty and its curve type is not set here. The resampling has to fill it and
  // give it the type of the source.
  vtkKSDLMarkupsCurveNode* output =
    vtkKSDLMarkupsCurveNode::SafeDownCast(this->addNode("vtkKSDLMarkupsCurveNode", "output"));
  widget.setKSDLMarkupsNode(curve);
  qKSDLNodeComboBox* selector = child<qKSDLNodeComboBox>(&widget, "resampleCurveOutputNodeSelector");
  QVERIFY(selector);
  // With an output node chosen, the result goes there and the source keeps its 2 points. In the
  // test above nothing is chosen, and the curve is resampled in place.
  selector->setCurrentNode(output);
  child<ctkDoubleSpinBox>(&widget, "resampleCurveNumerOfOutputPointsSpinBox")->setValue(10);
  child<QPushButton>(&widget, "resampleCurveButton")->click();
  QCOMPARE(curve->GetNumberOfControlPoints(), 2);
  QCOMPARE(output->GetNumberOfControlPoints(), 10);
  QCOMPARE(output->GetCurveType(), curve->GetCurveType());
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidgetsTest::planeBoundsOrdered()
{
  qKSDLMarkupsPlaneWidget widget;
  widget.setKSDLScene(scene());
  vtkKSDLMarkupsPlaneNode* plane = vtkKSDLMarkupsPlaneNode::SafeDownCast(this->addNode("vtkKSDLMarkupsPlaneNode"));
  // The bounds are edited with the size mode fixed to absolute, as the automatic mode turns size
  // fields off (see planeSizeModeEnablesFields()).
  plane->SetSizeMode(vtkKSDLMarkupsPlaneNode::SizeModeAbsolute);
  widget.setKSDLMarkupsNode(plane);
  ctkDoubleSpinBox* xMin = child<ctkDoubleSpinBox>(&widget, "boundsXMinSpinBox");
  ctkDoubleSpinBox* xMax = child<ctkDoubleSpinBox>(&widget, "boundsXMaxSpinBox");
  QVERIFY(xMin && xMax);
  xMin->setValue(5.0);
  // This edit makes the pair 5 and -5, which is the wrong way round. The widget must sort it to -5
  // and 5 before it reaches the node, and must then show the sorted values in both boxes, so that
  // what is displayed matches what is stored.
  xMax->setValue(-5.0);
  double bounds[4];
  plane->GetPlaneBounds(bounds);
  QCOMPARE(bounds[0], -5.0);
  QCOMPARE(bounds[1], 5.0);
  QCOMPARE(xMin->value(), -5.0);
  QCOMPARE(xMax->value(), 5.0);
}

void qTarnelMarkupsModuleWidgetsTest::planeSizeModeEnablesFields()
{
  qKSDLMarkupsPlaneWidget widget;
  widget.setKSDLScene(scene());
  vtkKSDLMarkupsPlaneNode* plane = vtkKSDLMarkupsPlaneNode::SafeDownCast(this->addNode("vtkKSDLMarkupsPlaneNode"));
  plane->SetSizeMode(vtkKSDLMarkupsPlaneNode::SizeModeAuto);
  widget.setKSDLMarkupsNode(plane);
  ctkDoubleSpinBox* sizeX = child<ctkDoubleSpinBox>(&widget, "sizeXSpinBox");
  QVERIFY(sizeX && !sizeX->isEnabled());
  QComboBox* sizeMode = child<QComboBox>(&widget, "planeSizeModeComboBox");
  // Found by item data, so the check does not depend on the item's wording. The choice goes to the
  // node, and the size fields are enabled to match.
  sizeMode->setCurrentIndex(sizeMode->findData(int(vtkKSDLMarkupsPlaneNode::SizeModeAbsolute)));
  QCOMPARE(plane->GetSizeMode(), int(vtkKSDLMarkupsPlaneNode::SizeModeAbsolute));
  QVERIFY(sizeX->isEnabled());
  // The plane type by its item data, and the normal flipped by the button.
  QComboBox* type = child<QComboBox>(&widget, "planeTypeComboBox");
  // The type is first moved to three points and then back, so that each choice is a real change.
  // Point normal has to be the final one, because the plane then needs just the single control
  // point added below.
  type->setCurrentIndex(type->findText("Three points"));
  QCOMPARE(plane->GetPlaneType(), int(vtkKSDLMarkupsPlaneNode::PlaneType3Points));
  type->setCurrentIndex(type->findText("Point normal"));
  plane->AddControlPointWorld(vtkVector3d(0, 0, 0));
  double before[3], after[3];
  plane->GetNormalWorld(before);
  child<QAbstractButton>(&widget, "flipPlaneNormalButton")->click();
  plane->GetNormalWorld(after);
  // A flipped normal is the exact opposite, so the two add up to the zero vector: (0, 0, 1) + (0,
  // 0, -1) = (0, 0, 0). The tolerance allows for rounding.
  QVERIFY((vtkVector3d(before[0], before[1], before[2]) + vtkVector3d(after[0], after[1], after[2])).Norm() < 1e-9);
}

void qTarnelMarkupsModuleWidgetsTest::planeWidgetHidesForOtherTypes()
{
  qKSDLMarkupsPlaneWidget widget;
  widget.setKSDLScene(scene());
  // Shown first, because a widget that was never shown is not visible anyway and the check below
  // would prove nothing.
  widget.show();
  vtkKSDLMarkupsNode* line = this->addNode("vtkKSDLMarkupsLineNode");
  widget.setKSDLMarkupsNode(line);
  QVERIFY(!widget.isVisible());
  QVERIFY(!widget.isEnabled());
  QVERIFY(!widget.canManageKSDLMarkupsNode(line));
  QVERIFY(!widget.ksdlPlaneNode());
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidgetsTest::roiSlidersMoveCenterAndRadius()
{
  qKSDLMarkupsROIWidget widget;
  widget.setKSDLScene(scene());
  vtkKSDLMarkupsROINode* roi = vtkKSDLMarkupsROINode::SafeDownCast(this->addNode("vtkKSDLMarkupsROINode"));
  roi->SetCenter(0, 0, 0);
  roi->SetSize(20, 30, 40);
  widget.setKSDLMarkupsNode(roi);
  ctkRangeWidget* lr = child<ctkRangeWidget>(&widget, "LRRangeWidget");
  QVERIFY(lr);
  ModifiedCounter counter(roi);
  // The box spans -10 to 10 on this axis. The new range 0 to 20 gives a centre of (0 + 20) / 2 =
  // 10 and a size of 20 - 0 = 20, so the box moves without growing. Both ends are set in one call;
  // setting them one after the other could pass through a box that was never asked for.
  lr->setValues(0.0, 20.0);
  double center[3], size[3];
  roi->GetCenter(center);
  roi->GetSize(size);
  QCOMPARE(center[0], 10.0);
  QCOMPARE(size[0], 20.0);
  QCOMPARE(size[1], 30.0);
  QCOMPARE(size[2], 40.0);
  // Centre and size are two writes to the node, but observers must be told just once, or they
  // would see the new centre with the old size.
  QCOMPARE(counter.Count, 1);
}

void qTarnelMarkupsModuleWidgetsTest::roiExtentWidens()
{
  qKSDLMarkupsROIWidget widget;
  widget.setKSDLScene(scene());
  vtkKSDLMarkupsROINode* roi = vtkKSDLMarkupsROINode::SafeDownCast(this->addNode("vtkKSDLMarkupsROINode"));
  roi->SetCenter(0, 0, 0);
  // A size of 300 about the origin reaches from -150 to 150. The slider has to widen its limits to
  // hold that, since it would otherwise clamp the values and show a smaller box than the node has.
  roi->SetSize(300, 10, 10);
  widget.setKSDLMarkupsNode(roi);
  ctkRangeWidget* lr = child<ctkRangeWidget>(&widget, "LRRangeWidget");
  QVERIFY(lr->minimum() <= -150.0 && lr->maximum() >= 150.0);
  // An extent given by the caller is taken as it is, even though the box reaches beyond it.
  widget.setExtent(-10.0, 10.0);
  QCOMPARE(lr->minimum(), -10.0);
  QCOMPARE(lr->maximum(), 10.0);
}

void qTarnelMarkupsModuleWidgetsTest::roiInteractiveModeMakesDisplayNode()
{
  qKSDLMarkupsROIWidget widget;
  widget.setKSDLScene(scene());
  // Added to the scene directly and not through addNode(), so that it starts without a display
  // node, as the check below confirms.
  vtkNew<vtkKSDLMarkupsROINode> roi;
  scene()->AddNode(roi);
  QVERIFY(!roi->GetDisplayNode());
  widget.setKSDLMarkupsNode(roi);
  QCheckBox* interactive = child<QCheckBox>(&widget, "InteractiveModeCheckBox");
  QVERIFY(interactive && !interactive->isChecked());
  // Writing false is enough to create the display node. The setting is stored there, so it has to
  // exist even when the value to store is "off".
  widget.setInteractiveMode(false);
  vtkKSDLMarkupsDisplayNode* display = vtkKSDLMarkupsDisplayNode::SafeDownCast(roi->GetDisplayNode());
  QVERIFY(display);
  QVERIFY(!display->GetHandlesInteractive());
  widget.setInteractiveMode(true);
  QVERIFY(display->GetHandlesInteractive());
  // The inside-out box follows the node.
  widget.setInsideOut(true);
  QVERIFY(roi->GetInsideOut());
  QVERIFY(widget.insideOut());
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidgetsTest::projectionUsesMarkupColor()
{
  qKSDLMarkupsFiducialProjectionPropertyWidget widget;
  QVERIFY(!widget.isEnabled());
  vtkKSDLMarkupsNode* points = this->addNode("vtkKSDLMarkupsFiducialNode");
  vtkKSDLMarkupsDisplayNode* display = points->GetMarkupsDisplayNode();
  // Set before the widget gets the node, so the check box below must take its first state from the
  // node.
  display->SetSliceProjectionUseFiducialColor(true);
  widget.setKSDLMarkupsNode(points);
  QVERIFY(widget.isEnabled());
  QCheckBox* useColor = child<QCheckBox>(&widget, "pointUseFiducialColorCheckBox");
  ctkColorPickerButton* color = child<ctkColorPickerButton>(&widget, "pointProjectionColorPickerButton");
  QVERIFY(useColor && color);
  QVERIFY(useColor->isChecked());
  // While the projection uses the markup's own colour, a separate colour has no effect, so its
  // button is disabled. Clearing the box enables it.
  QVERIFY(!color->isEnabled());
  useColor->click();
  QVERIFY(!display->GetSliceProjectionUseFiducialColor());
  QVERIFY(color->isEnabled());
  // A refresh leaves the node's projection colour as it was.
  display->SetSliceProjectionColor(1.0, 0.5, 0.0);
  double rgb[3];
  display->GetSliceProjectionColor(rgb);
  QCOMPARE(vtkVector3d(rgb[0], rgb[1], rgb[2]), vtkVector3d(1.0, 0.5, 0.0));
  QCOMPARE(color->color(), QColor::fromRgbF(1.0, 0.5, 0.0));
  // Ticking projection on.
  child<QCheckBox>(&widget, "point2DProjectionCheckBox")->click();
  QVERIFY(display->GetSliceProjection());
  widget.setKSDLMarkupsNode(nullptr);
  QVERIFY(!widget.isEnabled());
}

void qTarnelMarkupsModuleWidgetsTest::interactionHandlesOneModification()
{
  qKSDLMarkupsInteractionHandleWidget widget;
  QVERIFY(!widget.isEnabled());
  vtkKSDLMarkupsNode* roi = this->addNode("vtkKSDLMarkupsROINode");
  vtkKSDLMarkupsDisplayNode* display = roi->GetMarkupsDisplayNode();
  display->SetInteractionHandleScale(25.0);
  widget.setKSDLDisplayNode(display);
  QVERIFY(widget.isEnabled());
  ctkSliderWidget* scale = child<ctkSliderWidget>(&widget, "interactionHandleScaleSlider");
  QVERIFY(scale);
  // The slider clamps its value to its range, so the widget has to raise the maximum before it
  // sets a larger scale. The two checks together show that 25 was neither cut off nor left outside
  // the range.
  QCOMPARE(scale->value(), 25.0);
  QVERIFY(scale->maximum() >= 25.0);
  QCheckBox* overall = child<QCheckBox>(&widget, "overallVisibilityCheckBox");
  QVERIFY(overall);
  // The starting state is read and not assumed, so the test holds whichever way the display node
  // is set up by default.
  const bool before = display->GetHandlesInteractive();
  ModifiedCounter counter(display);
  overall->click();
  QCOMPARE(display->GetHandlesInteractive(), !before);
  QCOMPARE(counter.Count, 1);
  // Programmatic check changes write nothing.
  overall->setChecked(before);
  QCOMPARE(display->GetHandlesInteractive(), !before);
}

void qTarnelMarkupsModuleWidgetsTest::displayNodeWidgetDefaults()
{
  qKSDLMarkupsDisplayNodeWidget widget;
  QVERIFY(!widget.isEnabled());
  QSignalSpy changed(&widget, SIGNAL(displayNodeChanged()));
  // Null when null already: nothing happens.
  widget.setKSDLMarkupsDisplayNode(static_cast<vtkKSDLMarkupsDisplayNode*>(nullptr));
  QCOMPARE(changed.count(), 0);
  vtkKSDLMarkupsNode* first = this->addNode("vtkKSDLMarkupsFiducialNode");
  widget.setKSDLMarkupsNode(first);
  QVERIFY(widget.isEnabled());
  QVERIFY(widget.visibility());
  // The count is kept for comparison because only "at least one" signal is required for the first
  // node; the later check asks for more than this number.
  const int afterFirst = changed.count();
  QVERIFY(afterFirst >= 1);
  widget.setKSDLMarkupsDisplayNode(static_cast<vtkKSDLMarkupsDisplayNode*>(nullptr));
  QVERIFY(!widget.isEnabled());
  QVERIFY(!widget.visibility());
  QVERIFY(changed.count() > afterFirst);
  QComboBox* glyph = child<QComboBox>(&widget, "glyphTypeComboBox");
  // With no node attached, the panel shows the defaults of a newly made display node. Comparing
  // with a fresh one follows those defaults if they change.
  vtkNew<vtkKSDLMarkupsDisplayNode> fresh;
  QCOMPARE(glyph->currentText(), QString(fresh->GetGlyphTypeAsString()));
  // A point list: the line row is off; a line shows the direction markers.
  vtkKSDLMarkupsNode* points = this->addNode("vtkKSDLMarkupsFiducialNode");
  widget.setKSDLMarkupsNode(points);
  QVERIFY(widget.isEnabled());
  QVERIFY(!child<QWidget>(&widget, "curveLineThicknessSliderWidget")->isEnabled());
  vtkKSDLMarkupsNode* line = this->addNode("vtkKSDLMarkupsLineNode");
  // What the panel shows in a closed section appears once the section opens.
  qTarnelOpenSectionsAround(child<QWidget>(&widget, "LineDirectionMarkersCollapsibleGroupBox"));
  widget.setKSDLMarkupsNode(line);
  QVERIFY(child<QWidget>(&widget, "curveLineThicknessSliderWidget")->isEnabled());
  // isHidden() is asked and not isVisible(): the panel itself is never shown in this test, so
  // isVisible() would be false either way.
  QVERIFY(!child<QWidget>(&widget, "LineDirectionMarkersCollapsibleGroupBox")->isHidden());
  // The same node again: nothing.
  const int count = changed.count();
  widget.setKSDLMarkupsNode(line);
  QCOMPARE(changed.count(), count);
}

void qTarnelMarkupsModuleWidgetsTest::displayNodeWidgetWritesNode()
{
  qKSDLMarkupsDisplayNodeWidget widget;
  vtkKSDLMarkupsNode* line = this->addNode("vtkKSDLMarkupsLineNode");
  vtkKSDLMarkupsDisplayNode* display = line->GetMarkupsDisplayNode();
  display->SetGlyphScale(45.0);
  display->SetLineThickness(0.2);
  widget.setKSDLMarkupsNode(line);
  ctkSliderWidget* glyphScale = child<ctkSliderWidget>(&widget, "glyphScaleSliderWidget");
  // The widget must widen the slider to take in the node's scale. If it did not, the slider would
  // clamp 45 and the widget could no longer show the node's real value.
  QVERIFY(glyphScale->maximum() >= 45.0);
  QCOMPARE(glyphScale->value(), 45.0);
  ctkSliderWidget* thickness = child<ctkSliderWidget>(&widget, "curveLineThicknessSliderWidget");
  // The slider works in percent: a thickness of 0.2 shows as 20, and a slider value of 35 is
  // stored as 0.35. The second conversion is compared with a tolerance because of the
  // floating-point division.
  QCOMPARE(thickness->value(), 20.0);
  thickness->setValue(35.0);
  QVERIFY(std::fabs(display->GetLineThickness() - 0.35) < 1e-9);
  // Glyph size made absolute.
  QAbstractButton* absolute = child<QAbstractButton>(&widget, "glyphSizeIsAbsoluteButton");
  absolute->click();
  // The node holds the opposite flag: an absolute size means that the glyph scale, relative to the
  // view, is not used.
  QVERIFY(!display->GetUseGlyphScale());
  QVERIFY(widget.glyphSizeIsAbsolute());
  // Glyph type and visibility.
  QComboBox* glyph = child<QComboBox>(&widget, "glyphTypeComboBox");
  glyph->setCurrentIndex(glyph->findText("Diamond2D"));
  QCOMPARE(display->GetGlyphType(), vtkKSDLMarkupsDisplayNode::GetGlyphTypeFromString("Diamond2D"));
  widget.setVisibility(false);
  QVERIFY(!display->GetVisibility());
  // A change of the node shows in the widget without writing back.
  ModifiedCounter counter(display);
  display->SetOpacity(0.25);
  QCOMPARE(counter.Count, 1);
  QCOMPARE(child<ctkSliderWidget>(&widget, "opacitySliderWidget")->value(), 0.25);
  QCOMPARE(counter.Count, 1);
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidgetsTest::placeWidgetWithoutMarkupsNode()
{
  qTarnelMarkupsPlaceWidget widget;
  widget.setKSDLScene(scene());
  vtkKSDLNode* table = scene()->AddNewNodeByClass("vtkKSDLTableNode");
  widget.setCurrentNode(table);
  // A node that is no markups node is dropped, not kept as current. Without a current node there
  // is nothing to place into, so the button is disabled and the colour falls back to the default
  // green.
  QVERIFY(!widget.currentNode());
  QVERIFY(!widget.placeButton()->isEnabled());
  QCOMPARE(widget.nodeColor(), QColor(0, 255, 0));
  QCOMPARE(widget.defaultNodeColor(), QColor(0, 255, 0));
}

void qTarnelMarkupsModuleWidgetsTest::placeWidgetPlaceMode()
{
  qTarnelMarkupsPlaceWidget widget;
  widget.setKSDLScene(scene());
  vtkKSDLMarkupsNode* points = this->addNode("vtkKSDLMarkupsFiducialNode");
  widget.setCurrentNode(points);
  QVERIFY(widget.placeButton()->isEnabled());
  widget.setPlaceModeEnabled(true);
  QCOMPARE(interaction()->GetCurrentInteractionMode(), int(vtkKSDLInteractionNode::Place));
  // Place mode alone does not say where points go. The widget must also make its node the active
  // one, or clicks would add points to some other node.
  QCOMPARE(QString(selection()->GetActivePlaceNodeID()), QString(points->GetID()));
  QVERIFY(widget.placeModeEnabled());
  QVERIFY(widget.placeButton()->isChecked());
  widget.setPlaceModePersistency(true);
  QCOMPARE(interaction()->GetPlaceModePersistence(), 1);
  // Clearing the node ends place mode once.
  QSignalSpy placeMode(&widget, SIGNAL(activeMarkupsPlaceModeChanged(bool)));
  widget.setCurrentNode(nullptr);
  QCOMPARE(placeMode.count(), 1);
  QCOMPARE(placeMode.first().first().toBool(), false);
  widget.setCurrentNode(points);
  widget.setPlaceModeEnabled(true);
  widget.setPlaceModeEnabled(false);
  QCOMPARE(interaction()->GetCurrentInteractionMode(), int(vtkKSDLInteractionNode::ViewTransform));
  // Forced single placement turns persistency off.
  widget.setPlaceModePersistency(true);
  widget.setPlaceMultipleMarkups(qTarnelMarkupsPlaceWidget::ForcePlaceSingleMarkup);
  widget.setPlaceModeEnabled(true);
  QCOMPARE(interaction()->GetPlaceModePersistence(), 0);
  widget.setPlaceModeEnabled(false);
}

void qTarnelMarkupsModuleWidgetsTest::placeWidgetDeleteOnFixedList()
{
  qTarnelMarkupsPlaceWidget widget;
  widget.setKSDLScene(scene());
  vtkKSDLMarkupsNode* points = this->addNode("vtkKSDLMarkupsFiducialNode");
  widget.setCurrentNode(points);
  // No points: nothing.
  widget.deleteButton()->click();
  QCOMPARE(points->GetNumberOfControlPoints(), 0);
  for (int i = 0; i < 4; ++i)
  {
    points->AddControlPointWorld(vtkVector3d(i, 0, 0));
  }
  // Leaves points 0 to 2 defined and 3 undefined. The delete button must then skip index 3 and
  // unset index 2, the last point that still has a position, while index 1 stays untouched.
  points->UnsetNthControlPointPosition(3);
  points->SetFixedNumberOfControlPoints(true);
  widget.deleteButton()->click();
  // The last defined point is unset; none is removed.
  QCOMPARE(points->GetNumberOfControlPoints(), 4);
  QCOMPARE(points->GetNthControlPointPositionStatus(2), int(vtkKSDLMarkupsNode::PositionUndefined));
  QCOMPARE(points->GetNthControlPointPositionStatus(1), int(vtkKSDLMarkupsNode::PositionDefined));
  // A free list loses its last point.
  points->SetFixedNumberOfControlPoints(false);
  widget.deleteButton()->click();
  QCOMPARE(points->GetNumberOfControlPoints(), 3);
}

void qTarnelMarkupsModuleWidgetsTest::placeWidgetColors()
{
  qTarnelMarkupsPlaceWidget widget;
  widget.setKSDLScene(scene());
  // Without a display node there is nowhere to store a colour, so setting one has no effect and
  // the widget goes on reporting its default.
  vtkNew<vtkKSDLMarkupsFiducialNode> bare;
  scene()->AddNode(bare);
  widget.setCurrentNode(bare);
  widget.setNodeColor(QColor(10, 20, 30));
  QCOMPARE(widget.nodeColor(), widget.defaultNodeColor());
  vtkKSDLMarkupsNode* points = this->addNode("vtkKSDLMarkupsFiducialNode");
  widget.setCurrentNode(points);
  vtkKSDLMarkupsDisplayNode* display = points->GetMarkupsDisplayNode();
  // setNodeColor() writes both the normal and the selected colour, unlike the button below. Pure
  // colours are used because 0 and 255 convert to exactly 0.0 and 1.0.
  widget.setNodeColor(QColor(255, 0, 0));
  double color[3], selected[3];
  display->GetColor(color);
  display->GetSelectedColor(selected);
  QCOMPARE(vtkVector3d(color[0], color[1], color[2]), vtkVector3d(1, 0, 0));
  QCOMPARE(vtkVector3d(selected[0], selected[1], selected[2]), vtkVector3d(1, 0, 0));
  // The colour button changes the selected colour only.
  child<ctkColorPickerButton>(&widget, "ColorButton")->setColor(QColor(0, 0, 255));
  display->GetColor(color);
  display->GetSelectedColor(selected);
  QCOMPARE(vtkVector3d(color[0], color[1], color[2]), vtkVector3d(1, 0, 0));
  QCOMPARE(vtkVector3d(selected[0], selected[1], selected[2]), vtkVector3d(0, 0, 1));
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidgetsTest::toolBarCreateButtons()
{
  qKSDLMarkupsToolBar toolBar;
  // The tool bar gets the application logic and the scene before its layout is built, as the
  // buttons come from the types registered with the markups logic.
  toolBar.setApplicationLogic(app()->applicationLogic());
  toolBar.setKSDLScene(scene());
  toolBar.initializeToolBarLayout();
  int expected = 0;
  for (const std::string& type : this->Logic->GetRegisteredMarkupsTypes())
  {
    // Some registered types may ask for no button, so the expected number is counted from the
    // logic and not written down. The lower limit below keeps the comparison from passing with 0
    // on both sides.
    expected += this->Logic->GetCreateMarkupsPushButton(type.c_str()) ? 1 : 0;
  }
  QVERIFY(expected >= 7);
  auto createButtons = [&toolBar]() {
    int count = 0;
    for (QObject* object : toolBar.findChildren<QObject*>())
    {
      // The buttons are recognised by name, "Create", the type and "PushButton", so the count is
      // taken anew at every call from what the tool bar then holds.
      count += object->objectName().startsWith("Create") && object->objectName().endsWith("PushButton") ? 1 : 0;
    }
    return count;
  };
  QCOMPARE(createButtons(), expected);
  // A second pass over the layout must not add buttons for types that already have one.
  toolBar.updateToolBarLayout();
  QCOMPARE(createButtons(), expected);
  QVERIFY(toolBar.findChild<QObject*>("CreateLinePushButton"));
  QVERIFY(child<qKSDLNodeComboBox>(&toolBar, "MarkupsNodeSelector"));
  QVERIFY(child<qTarnelMarkupsPlaceWidget>(&toolBar, "MarkupsPlaceWidget"));
}

void qTarnelMarkupsModuleWidgetsTest::toolBarFollowsSelection()
{
  qKSDLMarkupsToolBar toolBar;
  toolBar.setApplicationLogic(app()->applicationLogic());
  toolBar.setKSDLScene(scene());
  toolBar.initializeToolBarLayout();
  qKSDLNodeComboBox* selector = child<qKSDLNodeComboBox>(&toolBar, "MarkupsNodeSelector");
  vtkNew<vtkKSDLMarkupsLineNode> line;
  // Added directly to the scene, so that the call to SetActivePlaceNodeID() below is the one
  // change the spy is meant to see.
  scene()->AddNode(line);
  line->CreateDefaultDisplayNodes();
  // The spy can record the argument only if its pointer type is known to the meta-type system, so
  // it is registered before the spy is created.
  qRegisterMetaType<vtkKSDLNode*>("vtkKSDLNode*");
  QSignalSpy active(&toolBar, SIGNAL(activeMarkupsNodeChanged(vtkKSDLNode*)));
  selection()->SetActivePlaceNodeID(line->GetID());
  QCOMPARE(selector->currentNode(), static_cast<vtkKSDLNode*>(line));
  QCOMPARE(active.count(), 1);
  QCOMPARE(toolBar.activeMarkupsNode(), static_cast<vtkKSDLMarkupsNode*>(line));
  // A pick in the selector writes the selection node.
  vtkKSDLMarkupsNode* points = this->addNode("vtkKSDLMarkupsFiducialNode");
  // Makes the line active again whatever adding the points did to the selection, so that the pick
  // below is a real change of node.
  selection()->SetActivePlaceNodeID(line->GetID());
  selector->setCurrentNode(points);
  QCOMPARE(QString(selection()->GetActivePlaceNodeID()), QString(points->GetID()));
  // An active node of another kind leaves the selector empty.
  vtkKSDLNode* table = scene()->AddNewNodeByClass("vtkKSDLTableNode");
  selection()->SetActivePlaceNodeID(table->GetID());
  QVERIFY(!selector->currentNode());
}

void qTarnelMarkupsModuleWidgetsTest::toolBarShortcuts()
{
  qKSDLMarkupsToolBar toolBar;
  toolBar.setApplicationLogic(app()->applicationLogic());
  toolBar.setKSDLScene(scene());
  toolBar.initializeToolBarLayout();
  selection()->SetActivePlaceNodeID(nullptr);
  // With no active node the shortcut falls back to a point list. Since init() emptied the scene,
  // the count of 1 is the new list alone, and place mode is entered so that points can follow at
  // once.
  toolBar.onCreateNodeShortcut();
  QCOMPARE(scene()->GetNumberOfNodesByClass("vtkKSDLMarkupsFiducialNode"), 1);
  QCOMPARE(interaction()->GetCurrentInteractionMode(), int(vtkKSDLInteractionNode::Place));
  // With an active curve, a new curve.
  vtkKSDLMarkupsNode* curve = this->addNode("vtkKSDLMarkupsCurveNode");
  selection()->SetActivePlaceNodeID(curve->GetID());
  toolBar.onCreateNodeShortcut();
  // One curve was added above and the other by the shortcut, which takes its type from the active
  // node.
  QCOMPARE(scene()->GetNumberOfNodesByClass("vtkKSDLMarkupsCurveNode"), 2);
  // Persistence flips; place mode toggles back.
  const int persistence = interaction()->GetPlaceModePersistence();
  toolBar.onTogglePersistenceShortcut();
  QCOMPARE(interaction()->GetPlaceModePersistence(), persistence ? 0 : 1);
  toolBar.onTogglePersistenceShortcut();
  QCOMPARE(interaction()->GetPlaceModePersistence(), persistence);
  const int mode = interaction()->GetCurrentInteractionMode();
  // Only the round trip is checked: each call toggles place mode, so two calls end in the mode
  // they started from, whichever that was.
  toolBar.onPlacePointShortcut();
  toolBar.onPlacePointShortcut();
  QCOMPARE(interaction()->GetCurrentInteractionMode(), mode);
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidgetsTest::simpleWidgetRows()
{
  qTarnelSimpleMarkupsWidget widget;
  widget.setKSDLScene(scene());
  widget.setPositionStatusColumnVisible(true);
  vtkKSDLMarkupsNode* points = this->addNode("vtkKSDLMarkupsFiducialNode", "targets");
  for (int i = 0; i < 3; ++i)
  {
    // Coordinates of i, 2i and 3i differ between columns and between rows, so a mix-up shows. Row
    // 2 has z = 3 * 2 = 6, displayed with three decimals as 6.000.
    points->AddControlPointWorld(vtkVector3d(i, 2 * i, 3 * i), QString("p%1").arg(i).toStdString());
  }
  QSignalSpy changed(&widget, SIGNAL(markupsNodeChanged()));
  widget.setCurrentNode(points);
  QCOMPARE(changed.count(), 1);
  QTableWidget* table = widget.tableWidget();
  QCOMPARE(table->rowCount(), 3);
  QCOMPARE(table->columnCount(), CONTROL_POINT_COLUMNS);
  QCOMPARE(table->item(2, CONTROL_POINT_LABEL_COLUMN)->text(), QString("p2"));
  QCOMPARE(table->item(2, CONTROL_POINT_Z_COLUMN)->text(), QString("6.000"));
  // The status is kept as item data under Qt::UserRole, so it is read as a number and not from the
  // cell's text.
  QCOMPARE(table->item(1, CONTROL_POINT_STATE_COLUMN)->data(Qt::UserRole).toInt(),
    int(vtkKSDLMarkupsNode::PositionDefined));
  // Undefined and missing points show no coordinates.
  points->UnsetNthControlPointPosition(0);
  points->SetNthControlPointPositionMissing(1);
  QVERIFY(table->item(0, CONTROL_POINT_X_COLUMN)->text().isEmpty());
  QVERIFY(table->item(1, CONTROL_POINT_Y_COLUMN)->text().isEmpty());
  QCOMPARE(table->item(1, CONTROL_POINT_STATE_COLUMN)->data(Qt::UserRole).toInt(),
    int(vtkKSDLMarkupsNode::PositionMissing));
  // A new point adds a row.
  points->AddControlPointWorld(vtkVector3d(9, 9, 9), "new");
  QCOMPARE(table->rowCount(), 4);
  QCOMPARE(table->item(3, CONTROL_POINT_LABEL_COLUMN)->text(), QString("new"));
  // Another kind of node clears the table.
  widget.setCurrentNode(nullptr);
  QCOMPARE(table->rowCount(), 0);
}

void qTarnelMarkupsModuleWidgetsTest::simpleWidgetEdits()
{
  qTarnelSimpleMarkupsWidget widget;
  widget.setKSDLScene(scene());
  vtkKSDLMarkupsNode* points = this->addNode("vtkKSDLMarkupsFiducialNode");
  points->AddControlPointWorld(vtkVector3d(1, 2, 3), "a");
  points->AddControlPointWorld(vtkVector3d(4, 5, 6), "b");
  widget.setCurrentNode(points);
  QTableWidget* table = widget.tableWidget();
  // Text that is no number counts as 0. Only the edited coordinate changes, so (1, 2, 3) becomes
  // (0, 2, 3). Setting the item's text sends the same change signal as typing into the cell.
  table->item(0, CONTROL_POINT_X_COLUMN)->setText("not a number");
  double position[3];
  points->GetNthControlPointPosition(0, position);
  QCOMPARE(vtkVector3d(position[0], position[1], position[2]), vtkVector3d(0, 2, 3));
  table->item(1, CONTROL_POINT_Y_COLUMN)->setText("-7.5");
  points->GetNthControlPointPosition(1, position);
  QCOMPARE(position[1], -7.5);
  // A new label leaves an undefined point undefined.
  points->UnsetNthControlPointPosition(1);
  table->item(1, CONTROL_POINT_LABEL_COLUMN)->setText("renamed");
  QCOMPARE(QString::fromStdString(points->GetNthControlPointLabel(1)), QString("renamed"));
  QCOMPARE(points->GetNthControlPointPositionStatus(1), int(vtkKSDLMarkupsNode::PositionUndefined));
  // A typed coordinate defines it.
  table->item(1, CONTROL_POINT_Z_COLUMN)->setText("2");
  QCOMPARE(points->GetNthControlPointPositionStatus(1), int(vtkKSDLMarkupsNode::PositionDefined));
}

void qTarnelMarkupsModuleWidgetsTest::simpleWidgetStatusCycle()
{
  qTarnelSimpleMarkupsWidget widget;
  widget.setKSDLScene(scene());
  widget.setPositionStatusColumnVisible(true);
  vtkKSDLMarkupsNode* points = this->addNode("vtkKSDLMarkupsFiducialNode");
  points->AddControlPointWorld(vtkVector3d(1, 2, 3), "a");
  widget.setCurrentNode(points);
  QTableWidget* table = widget.tableWidget();
  // The slot is called by name as a click would call it. Caller and widget share a thread, so it
  // runs directly and the new status can be read at once. The item is looked up on each call
  // because the row may have been refreshed since the last one.
  auto clickStatus = [&]() {
    QMetaObject::invokeMethod(&widget, "onMarkupsControlPointClicked",
      Q_ARG(QTableWidgetItem*, table->item(0, CONTROL_POINT_STATE_COLUMN)));
    return points->GetNthControlPointPositionStatus(0);
  };
  QCOMPARE(clickStatus(), int(vtkKSDLMarkupsNode::PositionUndefined));
  // The cycle is defined, undefined, preview, missing and back to defined. Preview means that the
  // point is about to be placed, which is why this step also enters place mode.
  QCOMPARE(clickStatus(), int(vtkKSDLMarkupsNode::PositionPreview));
  QCOMPARE(interaction()->GetCurrentInteractionMode(), int(vtkKSDLInteractionNode::Place));
  QCOMPARE(clickStatus(), int(vtkKSDLMarkupsNode::PositionMissing));
  QCOMPARE(clickStatus(), int(vtkKSDLMarkupsNode::PositionDefined));
  double position[3];
  // The coordinates survive the whole cycle: a point that was merely clicked through its states
  // comes back at (1, 2, 3) and not at the origin.
  points->GetNthControlPointPosition(0, position);
  QCOMPARE(vtkVector3d(position[0], position[1], position[2]), vtkVector3d(1, 2, 3));
}

void qTarnelMarkupsModuleWidgetsTest::simpleWidgetDeleteAndMove()
{
  qTarnelSimpleMarkupsWidget widget;
  widget.setKSDLScene(scene());
  vtkKSDLMarkupsNode* points = this->addNode("vtkKSDLMarkupsFiducialNode");
  for (int i = 0; i < 5; ++i)
  {
    points->AddControlPointWorld(vtkVector3d(i, 0, 0), QString("p%1").arg(i).toStdString());
  }
  widget.setCurrentNode(points);
  QTableWidget* table = widget.tableWidget();
  table->clearSelection();
  // In this mode selectRow() adds to the selection; in extended mode the second call would replace
  // the first row. The usual mode is restored before the menu opens.
  table->setSelectionMode(QAbstractItemView::MultiSelection);
  table->selectRow(1);
  table->selectRow(3);
  table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Armed before the slot is invoked, since that call does not return until the menu has closed.
  // Deleting rows 1 and 3 from p0 to p4 leaves p0, p2 and p4, so index 1 is p2 afterwards.
  triggerNextMenuAction("Delete highlighted control points");
  QMetaObject::invokeMethod(&widget, "onMarkupsControlPointsTableContextMenu", Q_ARG(QPoint, QPoint(5, 5)));
  QCOMPARE(points->GetNumberOfControlPoints(), 3);
  QCOMPARE(QString::fromStdString(points->GetNthControlPointLabel(1)), QString("p2"));
  QCOMPARE(table->rowCount(), 3);
  // Up on the first row changes nothing; down on the first swaps it.
  table->setCurrentCell(0, 0);
  triggerNextMenuAction("Move current control point up");
  QMetaObject::invokeMethod(&widget, "onMarkupsControlPointsTableContextMenu", Q_ARG(QPoint, QPoint(5, 5)));
  QCOMPARE(QString::fromStdString(points->GetNthControlPointLabel(0)), QString("p0"));
  // The current cell is set again because the menu works on the current row, and an update of the
  // table may have moved it. The list is p0, p2, p4 and becomes p2, p0, p4.
  table->setCurrentCell(0, 0);
  triggerNextMenuAction("Move current control point down");
  QMetaObject::invokeMethod(&widget, "onMarkupsControlPointsTableContextMenu", Q_ARG(QPoint, QPoint(5, 5)));
  QCOMPARE(QString::fromStdString(points->GetNthControlPointLabel(0)), QString("p2"));
  QCOMPARE(QString::fromStdString(points->GetNthControlPointLabel(1)), QString("p0"));
}

void qTarnelMarkupsModuleWidgetsTest::simpleWidgetHighlight()
{
  qTarnelSimpleMarkupsWidget widget;
  widget.setKSDLScene(scene());
  vtkKSDLMarkupsNode* points = this->addNode("vtkKSDLMarkupsFiducialNode");
  points->AddControlPointWorld(vtkVector3d(0, 0, 0));
  points->AddControlPointWorld(vtkVector3d(1, 0, 0));
  widget.setCurrentNode(points);
  QSignalSpy selected(&widget, SIGNAL(currentMarkupsControlPointSelectionChanged(int)));
  widget.highlightNthControlPoint(1);
  QVERIFY(widget.tableWidget()->item(1, 0)->isSelected());
  QVERIFY(selected.count() >= 1);
  QCOMPARE(selected.last().first().toInt(), 1);
  // A negative index is the way to highlight nothing, so the selection must end up empty.
  widget.highlightNthControlPoint(-1);
  QVERIFY(widget.tableWidget()->selectedItems().isEmpty());
  widget.highlightNthControlPoint(1);
  // With two points the valid indexes are 0 and 1, so 2 is the first one out of range. Row 1 is
  // highlighted just before, so that the empty selection proves it was cleared and not merely left
  // empty.
  widget.highlightNthControlPoint(2);
  QVERIFY(widget.tableWidget()->selectedItems().isEmpty());
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  // The environment is redirected before the application is built, as settings and temporary files
  // are located from it. This keeps a run from touching the user's own settings. The directory is
  // declared first, so it is removed last, after the application has shut down.
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  QCoreApplication::setOrganizationName("TarnelMarkupsWidgetsTest");
  QCoreApplication::setApplicationName("TarnelMarkupsWidgetsTest");
  // Has to run before the application object is constructed.
  qKSDLWidget::preInitializeApplication();
  // Writable arrays, because argv is an array of non-const char pointers. Qt keeps referring to
  // argc and argv for the life of the application, so all of these are declared before it and
  // outlive it.
  char program[] = "qTarnelMarkupsModuleWidgetsTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  char noModules[] = "--disable-modules";
  char* appArgv[] = { program, testing, noPython, noModules, nullptr };
  // Counts the four arguments and not the closing null pointer.
  int appArgc = 4;
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    // The inner block destroys the tester, with any reference it still holds to the logic, while
    // the application is alive.
    qTarnelMarkupsModuleWidgetsTest tester;
    // The real command line goes to QtTest, so single tests can be chosen there, while the
    // application sees its fixed arguments only. The result is the number of failures, which makes
    // the exit status 0 when all pass.
    status = QTest::qExec(&tester, argc, argv);
  }
  return status;
}

#include "qTarnelMarkupsModuleWidgetsTest.moc"
