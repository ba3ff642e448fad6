// Tests of the Reformat panel in a running GUI application: choosing a slice
// node, the flip and quarter-turn buttons, the incremental rotation sliders,
// the normal buttons and fields, the orientation presets, the reformat
// widget and camera-lock flags, normal to camera, and the plug-in.

#include "qTarnelReformatModule.h"
#include "qTarnelReformatModuleWidget.h"

#include <vtkTarnelApplicationLogic.h>
#include <vtkTarnelReformatLogic.h>

#include "qTarnelGUITestApplication.h"

#include <qKSDLLinearTransformSlider.h>
#include <qKSDLNodeComboBox.h>

#include <ctkCheckablePushButton.h>
#include <ctkCheckBox.h>
#include <ctkCollapsibleButton.h>
#include <ctkComboBox.h>
#include <ctkCoordinatesWidget.h>

#include <vtkKSDLCameraNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>

#include <vtkCamera.h>
#include <vtkCollection.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkTransform.h>

#include <QPluginLoader>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace
{
// The pointer returned is borrowed. The vtkNew gives up its reference when the function ends, so
// the node lives on through the scene, which has to outlive every use of it.
vtkKSDLSliceNode* AddSlice(vtkKSDLScene* scene, const char* layoutName)
{
  vtkNew<vtkKSDLSliceNode> slice;
  slice->SetLayoutName(layoutName);
  slice->SetName(layoutName);
  // The presets are added before the orientation is set, so that the node has an Axial orientation
  // to take and the selector later finds Sagittal and Coronal too.
  vtkKSDLSliceNode::AddDefaultSliceOrientationPresets(slice);
  slice->SetOrientationToAxial();
  scene->AddNode(slice);
  return slice;
}

// Compares absolute differences element by element. The tolerance is there because a turn goes
// through sines and cosines, so equal planes may differ in the last digits.
bool SameMatrix(vtkMatrix4x4* a, vtkMatrix4x4* b, double tolerance = 1e-9)
{
  for (int r = 0; r < 4; ++r)
  {
    for (int c = 0; c < 4; ++c)
    {
      if (std::fabs(a->GetElement(r, c) - b->GetElement(r, c)) > tolerance)
      {
        return false;
      }
    }
  }
  return true;
}

/// \a sliceToRAS turned about its own axis \a axis by \a degrees.
void Turned(vtkMatrix4x4* sliceToRAS, int axis, double degrees, vtkMatrix4x4* result)
{
  // The rotation stands on the right of the product, so it acts in the slice's own coordinates and
  // the origin column is unchanged. For axis 2 and 90 degrees the new column 0 is the old column
  // 1, and the new column 1 is the old column 0 negated. The result may be the input matrix
  // itself, as the slider test passes it, since Multiply4x4 completes the product before storing
  // it.
  vtkNew<vtkTransform> rotation;
  const double axes[3][3] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
  rotation->RotateWXYZ(degrees, axes[axis]);
  vtkMatrix4x4::Multiply4x4(sliceToRAS, rotation->GetMatrix(), result);
}

/// Counts the warnings logged while it lives.
struct WarningCounter
{
  // A Qt message handler is a plain function without an object, so the count and the previous
  // handler are static. Only one counter may live at a time: a second one would store handle() as
  // its own predecessor, and handle() would then call itself without end.
  WarningCounter()
  {
    Previous = qInstallMessageHandler(&WarningCounter::handle);
    Count = 0;
  }
  ~WarningCounter() { qInstallMessageHandler(Previous); }
  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
  {
    // Warnings, critical and fatal messages all count; debug and info messages do not.
    if (type != QtDebugMsg && type != QtInfoMsg)
    {
      ++Count;
    }
    // The message is still passed on, so the test log stays complete. Qt returns its default
    // handler when none was installed, so there is a function to call.
    Previous(type, context, message);
  }
  static inline QtMessageHandler Previous = nullptr;
  static inline int Count = 0;
};

// Builds the module and its panel around a scene for the length of one test. The scene must be
// declared before the fixture, because the destructor still uses the module while the scene
// exists.
struct ReformatPanel
{
  // The application logic may be left out. Only offsetSliderStepIsTheVolumeSpacing passes one,
  // since the panel needs it to find the slice logic behind the offset slider.
  explicit ReformatPanel(vtkKSDLScene* scene, vtkTarnelApplicationLogic* appLogic = nullptr)
  {
    this->Module.setName("Reformat");
    this->Module.initialize(appLogic);
    this->Module.setKSDLScene(scene);
    // The cast gives null if the module made no panel of this type; child() then returns null as
    // well instead of searching.
    this->Panel = dynamic_cast<qTarnelReformatModuleWidget*>(this->Module.widgetRepresentation());
  }
  // The scene is taken away before the members are destroyed, so the module and panel let go of
  // its nodes first.
  ~ReformatPanel() { this->Module.setKSDLScene(nullptr); }
  template <typename T>
  T* child(const char* name) const
  {
    // Finds a control by its object name and type together, so a renamed control or a changed
    // class gives null.
    return this->Panel ? this->Panel->findChild<T*>(name) : nullptr;
  }
  // Sends a press and a release, because the panel listens to pressed() on some buttons and to
  // clicked() on the camera button, which needs both.
  void press(const char* name) const
  {
    QPushButton* button = this->child<QPushButton>(name);
    // A failed check leaves press() only. The test is marked as failed, but the calling function
    // goes on with its next line.
    QVERIFY(button);
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
  }

  qTarnelReformatModule Module;
  qTarnelReformatModuleWidget* Panel = nullptr;
};
} // namespace

// Qt Test runs each private slot as a test and feeds the function ending in _data to the one of
// the same name. Each test that needs a scene makes its own, so no slice plane or slider value
// carries over.
class qTarnelReformatModuleTester : public QObject
{
  Q_OBJECT

private slots:
  void moduleDescription();
  void choosingASliceNode();
  void offsetSliderStepIsTheVolumeSpacing();
  void flipAndQuarterTurnButtons_data();
  void flipAndQuarterTurnButtons();
  void rotationSlidersTurnByTheirSteps();
  void normalButtonsAndFields();
  void orientationPresets();
  void widgetAndLockFlags();
  void normalToCamera();
  void editedNodes();
  void pluginInstance();
};

//-----------------------------------------------------------------------------
void qTarnelReformatModuleTester::moduleDescription()
{
  // The module is neither initialised nor given a scene here: its description has to be readable
  // before either happens.
  qTarnelReformatModule module;
  QCOMPARE(module.title(), QString("Reformat"));
  QCOMPARE(module.categories(), QStringList() << "Registration.Specialized");
  QCOMPARE(module.associatedNodeTypes(), QStringList() << "vtkKSDLSliceNode"
                                                       << "vtkKSDLSliceCompositeNode");
  QVERIFY(module.dependencies().isEmpty());
  // The line break joins the text to the documentation link, so finding it shows that both parts
  // were put together.
  QVERIFY(module.helpText().contains("<br>"));
  QVERIFY(!module.icon().isNull());
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleTester::choosingASliceNode()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSliceNode* red = AddSlice(scene, "Red");
  ReformatPanel fixture(scene);
  QVERIFY(fixture.Panel);
  qKSDLNodeComboBox* selector = fixture.child<qKSDLNodeComboBox>("SliceNodeSelector");
  // Cleared explicitly, because the selector may have picked the slice by itself when the scene
  // was set.
  selector->setCurrentNode(nullptr);
  QVERIFY(!fixture.child<ctkCollapsibleButton>("DisplayEditCollapsibleWidget")->isEnabled());
  QVERIFY(!fixture.child<ctkCheckBox>("VisibilityCheckBox")->isEnabled());
  QVERIFY(!fixture.child<QToolButton>("ShowReformatWidgetToolButton")->isEnabled());
  // With no node, updateOrientationGroupBox() sets the index to -1, so no preset appears to be
  // chosen.
  QCOMPARE(fixture.child<ctkComboBox>("SliceOrientationSelector")->currentIndex(), -1);
  selector->setCurrentNode(red);
  QVERIFY(fixture.child<ctkCollapsibleButton>("DisplayEditCollapsibleWidget")->isEnabled());
  QVERIFY(fixture.child<ctkCheckBox>("VisibilityCheckBox")->isEnabled());
  ctkComboBox* orientations = fixture.child<ctkComboBox>("SliceOrientationSelector");
  QCOMPARE(orientations->currentText(), QString("Axial"));
  QStringList items;
  // The names are collected and searched, so the test does not depend on the order of the presets.
  for (int i = 0; i < orientations->count(); ++i)
  {
    items << orientations->itemText(i);
  }
  QVERIFY(items.contains("Sagittal") && items.contains("Coronal"));
  // The origin and normal fields show the plane.
  vtkTarnelReformatLogic::SetSliceOrigin(red, 4, 5, 6);
  // The change reaches the field through the node's modified event and updateUi(). No volume is
  // shown, so the field's range is -100000 to 100000 and the numbers are not cut.
  const double* origin = fixture.child<ctkCoordinatesWidget>("InVolumeCoordinatesWidget")->coordinates();
  QCOMPARE(origin[0], 4.0);
  QCOMPARE(origin[2], 6.0);
  // Typing an origin moves the plane.
  fixture.child<ctkCoordinatesWidget>("InVolumeCoordinatesWidget")->setCoordinates(-1, -2, -3);
  // Row 1 of column 3 is the second coordinate of the origin, hence the typed -2.
  QCOMPARE(red->GetSliceToRAS()->GetElement(1, 3), -2.0);
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleTester::offsetSliderStepIsTheVolumeSpacing()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelApplicationLogic> appLogic;
  appLogic->SetKSDLScene(scene);
  // The slice node comes from a slice logic here, not from AddSlice(), because the panel reads
  // spacing, bounds and offset from the logic belonging to the node.
  vtkNew<vtkKSDLSliceLogic> red;
  red->SetKSDLScene(scene);
  red->SetName("Red");
  vtkNew<vtkCollection> sliceLogics;
  sliceLogics->AddItem(red);
  // The logics must be registered before the node is chosen: the panel looks up the slice logic
  // once, in onNodeSelected(), and keeps it.
  appLogic->SetSliceLogics(sliceLogics);
  ReformatPanel fixture(scene, appLogic);
  QVERIFY(fixture.Panel);
  qKSDLLinearTransformSlider* offset = fixture.child<qKSDLLinearTransformSlider>("OffsetSlider");
  QVERIFY(offset);
  const double initialStep = offset->singleStep();
  QVERIFY(initialStep > 0.0);

  // No volume shown: there is no spacing to step by, the slider keeps its
  // step and nothing is logged.
  {
    // The inner block limits the counting to the choice of the node, and the usual handler is back
    // afterwards.
    WarningCounter warnings;
    fixture.child<qKSDLNodeComboBox>("SliceNodeSelector")->setCurrentNode(red->GetSliceNode());
    QCOMPARE(WarningCounter::Count, 0);
  }
  QCOMPARE(offset->singleStep(), initialStep);

  // A volume 2.5 mm apart along the axial normal: the slider steps by it.
  vtkNew<vtkImageData> image;
  image->SetDimensions(4, 4, 4);
  image->SetSpacing(1, 1, 2.5);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  volume->SetAndObserveImageData(image);
  volume->SetSpacing(1, 1, 2.5);
  scene->AddNode(volume);
  red->GetSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
  // The panel observes the slice node, not the composite node, so the new background volume is
  // noticed when the slice node reports a change.
  red->GetSliceNode()->Modified();
  // The step is the third component of the slice spacing, the one along the normal. For an axial
  // slice through this volume that is 2.5, not the 1 mm within the plane.
  QCOMPARE(offset->singleStep(), 2.5);
  QCOMPARE(offset->pageStep(), 2.5);
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleTester::flipAndQuarterTurnButtons_data()
{
  // Each row gives a button and the turn it must make about one of the slice's own axes: 0 across,
  // 1 up, 2 along the normal. A flip is a half-turn, not a mirror image, so Flip H negates column
  // 0 and also the normal in column 2.
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("axis");
  QTest::addColumn<double>("degrees");
  QTest::newRow("Flip H") << "FlipHorizontalPushButton" << 1 << 180.0;
  QTest::newRow("Flip V") << "FlipVerticalPushButton" << 0 << 180.0;
  QTest::newRow("Rotate CW") << "RotateClockwisePushButton" << 2 << 90.0;
  QTest::newRow("Rotate CCW") << "RotateCounterClockwisePushButton" << 2 << -90.0;
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleTester::flipAndQuarterTurnButtons()
{
  QFETCH(QString, button);
  QFETCH(int, axis);
  QFETCH(double, degrees);
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSliceNode* red = AddSlice(scene, "Red");
  ReformatPanel fixture(scene);
  fixture.child<qKSDLNodeComboBox>("SliceNodeSelector")->setCurrentNode(red);
  // The plane is tilted so that a turn about a slice axis differs from one about a scene axis; on
  // an untilted plane a mix-up of the two could go unnoticed.
  vtkTarnelReformatLogic::SetSliceNormal(red, 0.2, -0.4, 1.0);
  vtkNew<vtkMatrix4x4> expected;
  // Worked out before the press, since GetSliceToRAS() gives the node's own matrix, which the
  // button changes.
  Turned(red->GetSliceToRAS(), axis, degrees, expected);
  fixture.press(qPrintable(button));
  QVERIFY(SameMatrix(red->GetSliceToRAS(), expected));
  // The sliders did not move.
  QCOMPARE(fixture.child<qKSDLLinearTransformSlider>("RotateXSlider")->value(), 0.0);
  QCOMPARE(fixture.child<qKSDLLinearTransformSlider>("RotateZSlider")->value(), 0.0);
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleTester::rotationSlidersTurnByTheirSteps()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSliceNode* red = AddSlice(scene, "Red");
  ReformatPanel fixture(scene);
  fixture.child<qKSDLNodeComboBox>("SliceNodeSelector")->setCurrentNode(red);
  qKSDLLinearTransformSlider* x = fixture.child<qKSDLLinearTransformSlider>("RotateXSlider");
  qKSDLLinearTransformSlider* y = fixture.child<qKSDLLinearTransformSlider>("RotateYSlider");
  vtkNew<vtkMatrix4x4> expected;
  // A copy is needed: expected gathers the turns by itself and must not follow the node.
  expected->DeepCopy(red->GetSliceToRAS());
  // Dragged from 0 to 30 in steps of 10: three turns of 10 about axis 0.
  for (double value : { 10.0, 20.0, 30.0 })
  {
    // Each step adds 10 degrees to the plane reached so far. If the panel applied the slider's
    // whole value each time, the second step would turn by 20 and the comparison would fail.
    Turned(expected, 0, 10.0, expected);
    x->setValue(value);
    QVERIFY(SameMatrix(red->GetSliceToRAS(), expected));
  }
  // The vertical slider 5 above its last reset: x is reset, 5 about axis 1.
  const double start = y->value();
  Turned(expected, 1, 5.0, expected);
  // Moving y resets x from 30 without a signal. If that reset did signal, the plane would turn
  // back by 30 degrees and no longer match.
  y->setValue(start + 5.0);
  QVERIFY(SameMatrix(red->GetSliceToRAS(), expected));
  QCOMPARE(x->value(), 0.0);
  // Moving x again turns from its reset value.
  Turned(expected, 0, 7.0, expected);
  // The reset also set the last value of x to 0, so the turn is 7 - 0 = 7 degrees. With the old 30
  // still stored it would be -23.
  x->setValue(7.0);
  QVERIFY(SameMatrix(red->GetSliceToRAS(), expected));
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleTester::normalButtonsAndFields()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSliceNode* red = AddSlice(scene, "Red");
  ReformatPanel fixture(scene);
  fixture.child<qKSDLNodeComboBox>("SliceNodeSelector")->setCurrentNode(red);
  // An origin away from zero shows later that setting a normal turns the plane in place.
  vtkTarnelReformatLogic::SetSliceOrigin(red, 9, 8, 7);
  fixture.child<qKSDLLinearTransformSlider>("RotateZSlider")->setValue(25);
  fixture.press("NormalToPAPushButton");
  // This is the node's matrix, not a copy, so the checks below see each new plane without fetching
  // it again.
  vtkMatrix4x4* m = red->GetSliceToRAS();
  // Column 2 holds the normal and row 1 is the posterior-anterior axis, so the normal is (0, 1,
  // 0).
  QVERIFY(std::fabs(m->GetElement(1, 2) - 1.0) < 1e-9);
  QCOMPARE(m->GetElement(0, 3), 9.0);
  // Setting a normal resets the rotation sliders.
  QCOMPARE(fixture.child<qKSDLLinearTransformSlider>("RotateZSlider")->value(), 0.0);
  fixture.press("NormalToLRPushButton");
  QVERIFY(std::fabs(m->GetElement(0, 2) - 1.0) < 1e-9);
  // A typed (0, 0, 2) is the normal (0, 0, 1).
  fixture.Panel->setSliceNormal(0, 0, 2);
  QVERIFY(std::fabs(m->GetElement(2, 2) - 1.0) < 1e-9);
  // A normal along (1, 1, 0).
  fixture.Panel->setSliceNormal(1, 1, 0);
  // The length of (1, 1, 0) is about 1.4142, so both components become about 0.7071, the square
  // root of 0.5.
  QVERIFY(std::fabs(m->GetElement(0, 2) - std::sqrt(0.5)) < 1e-9);
  QVERIFY(std::fabs(m->GetElement(1, 2) - std::sqrt(0.5)) < 1e-9);
  QCOMPARE(m->GetElement(2, 3), 7.0);
  // A zero normal leaves the plane as it is.
  vtkNew<vtkMatrix4x4> before;
  before->DeepCopy(m);
  // Warnings are switched off for the refused normal. The switch is global to VTK, so it is turned
  // on again right after the call.
  vtkObject::GlobalWarningDisplayOff();
  fixture.Panel->setSliceNormal(0, 0, 0);
  vtkObject::GlobalWarningDisplayOn();
  QVERIFY(SameMatrix(m, before));
  const double* shown = fixture.child<ctkCoordinatesWidget>("NormalCoordinatesWidget")->coordinates();
  // The field shows the normal the plane still has, about 0.7071, and not the refused zero.
  QVERIFY(std::fabs(shown[0] - std::sqrt(0.5)) < 1e-6);
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleTester::orientationPresets()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSliceNode* red = AddSlice(scene, "Red");
  ReformatPanel fixture(scene);
  fixture.child<qKSDLNodeComboBox>("SliceNodeSelector")->setCurrentNode(red);
  // A tilt of 15 degrees matches none of the presets, so the node calls its orientation Reformat.
  fixture.child<qKSDLLinearTransformSlider>("RotateXSlider")->setValue(15);
  QCOMPARE(QString(red->GetOrientation()), QString("Reformat"));
  ctkComboBox* orientations = fixture.child<ctkComboBox>("SliceOrientationSelector");
  QCOMPARE(orientations->currentText(), QString("Reformat"));
  QCOMPARE(orientations->itemText(orientations->count() - 1), QString("Reformat"));
  // Choosing an entry goes through onSliceOrientationChanged(), which resets the sliders before it
  // sets the preset.
  orientations->setCurrentIndex(orientations->findText("Sagittal"));
  QCOMPARE(QString(red->GetOrientation()), QString("Sagittal"));
  QCOMPARE(fixture.child<qKSDLLinearTransformSlider>("RotateXSlider")->value(), 0.0);
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleTester::widgetAndLockFlags()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSliceNode* red = AddSlice(scene, "Red");
  ReformatPanel fixture(scene);
  fixture.child<qKSDLNodeComboBox>("SliceNodeSelector")->setCurrentNode(red);
  QToolButton* widget = fixture.child<QToolButton>("ShowReformatWidgetToolButton");
  QVERIFY(!red->GetSliceVisible());
  // Showing the reformat widget also shows the slice, while hiding it below leaves the slice
  // visible.
  widget->setChecked(true);
  QVERIFY(red->GetWidgetVisible());
  QVERIFY(red->GetSliceVisible());
  widget->setChecked(false);
  QVERIFY(!red->GetWidgetVisible());
  QVERIFY(red->GetSliceVisible());
  ctkCheckablePushButton* camera = fixture.child<ctkCheckablePushButton>("NormalToCameraCheckablePushButton");
  // Changing the check state stands for the lock, not for a click on the button. Locking has to
  // show the widget too, and the tool button follows through the node's event.
  camera->setCheckState(Qt::Checked);
  QVERIFY(red->GetWidgetNormalLockedToCamera());
  QVERIFY(red->GetWidgetVisible());
  QVERIFY(widget->isChecked());
  camera->setCheckState(Qt::Unchecked);
  QVERIFY(!red->GetWidgetNormalLockedToCamera());
  // Unlocking ends the lock alone; the widget stays as it was.
  QVERIFY(red->GetWidgetVisible());
  // The slice check box follows the node.
  red->SetSliceVisible(0);
  QVERIFY(!fixture.child<ctkCheckBox>("VisibilityCheckBox")->isChecked());
  // The opposite direction: the check box writes to the node.
  fixture.child<ctkCheckBox>("VisibilityCheckBox")->setChecked(true);
  QVERIFY(red->GetSliceVisible());
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleTester::normalToCamera()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSliceNode* red = AddSlice(scene, "Red");
  ReformatPanel fixture(scene);
  fixture.child<qKSDLNodeComboBox>("SliceNodeSelector")->setCurrentNode(red);
  vtkNew<vtkMatrix4x4> before;
  before->DeepCopy(red->GetSliceToRAS());
  // No camera: nothing happens.
  fixture.press("NormalToCameraCheckablePushButton");
  QVERIFY(SameMatrix(red->GetSliceToRAS(), before));
  vtkNew<vtkKSDLCameraNode> cameraNode;
  scene->AddNode(cameraNode);
  // An oblique position gives a normal with three non-zero components, about (0.880, 0.440,
  // 0.176), so swapped axes would show.
  cameraNode->GetCamera()->SetPosition(100, 50, 20);
  cameraNode->GetCamera()->SetFocalPoint(0, 0, 0);
  cameraNode->GetCamera()->SetViewUp(0, 0, 1);
  double normal[3];
  cameraNode->GetCamera()->GetViewPlaneNormal(normal);
  ctkCheckablePushButton* button = fixture.child<ctkCheckablePushButton>("NormalToCameraCheckablePushButton");
  // Starts from the locked state, to check that a click on the button ends the lock.
  button->setCheckState(Qt::Checked);
  // The click lands near the right edge, away from the check box that setup() aligns to the left,
  // so it counts as a press of the button and not as a change of the lock.
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(button->width() - 5, button->height() / 2));
  QCOMPARE(button->checkState(), Qt::Unchecked);
  for (int r = 0; r < 3; ++r)
  {
    QVERIFY(std::fabs(red->GetSliceToRAS()->GetElement(r, 2) - normal[r]) < 1e-6);
  }
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleTester::editedNodes()
{
  vtkNew<vtkKSDLScene> scene;
  // A second slice is in the scene, so finding Yellow selected shows that the call made the
  // choice.
  AddSlice(scene, "Red");
  vtkKSDLSliceNode* yellow = AddSlice(scene, "Yellow");
  ReformatPanel fixture(scene);
  QVERIFY(fixture.Panel->setEditedNode(yellow));
  QCOMPARE(fixture.child<qKSDLNodeComboBox>("SliceNodeSelector")->currentNode(), static_cast<vtkKSDLNode*>(yellow));
  // Null and a camera node are neither a slice nor a slice composite node, so the panel must
  // refuse them.
  QVERIFY(!fixture.Panel->setEditedNode(nullptr));
  vtkNew<vtkKSDLCameraNode> camera;
  QVERIFY(!fixture.Panel->setEditedNode(camera));
}

//-----------------------------------------------------------------------------
void qTarnelReformatModuleTester::pluginInstance()
{
  // Loads the built plug-in as the application would, which also checks its metadata and its link
  // dependencies; errorString() tells what failed.
  QPluginLoader loader(TARNEL_REFORMAT_PLUGIN);
  QObject* instance = loader.instance();
  QVERIFY2(instance, qPrintable(loader.errorString()));
  QVERIFY(qobject_cast<qTarnelLoadableModule*>(instance));
  // The class is compared by name, since the test program has this class linked in as well.
  QCOMPARE(QString(instance->metaObject()->className()), QString("qTarnelReformatModule"));
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  return qTarnelRunGUITest<qTarnelReformatModuleTester>("TarnelReformatTest", argc, argv);
}

#include "qTarnelReformatModuleTest.moc"
