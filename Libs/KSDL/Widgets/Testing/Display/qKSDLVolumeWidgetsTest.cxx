// Transform sliders, volume display editors (window/level, threshold) and
// the volume information widget against real nodes, offscreen.

#include "qKSDLDisplayWidgetsTestHelpers.h"

#include "qKSDLCoordinatesWidget.h"
#include "qKSDLLinearTransformSlider.h"
#include "qKSDLSpinBox.h"
#include "qKSDLTransformSliders.h"
#include "qKSDLVolumeInfoWidget.h"
#include "qKSDLVolumeThresholdWidget.h"
#include "qKSDLWindowLevelWidget.h"

#include <ctkCoordinatesWidget.h>
#include <ctkDoubleRangeSlider.h>
#include <ctkDoubleSpinBox.h>
#include <ctkMatrixWidget.h>
#include <ctkRangeWidget.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <vtkCallbackCommand.h>
#include <vtkImageData.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLVolumeArchetypeStorageNode.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>
#include <vtkTransform.h>

#include <cmath>

using namespace qKSDLDisplayWidgetsTest;

namespace
{
// Fills a matrix made anew for each call, so a result kept from before a slider move stays as it
// was while the node changes. The tests compare such a snapshot with a second call made
// afterwards.
vtkSmartPointer<vtkMatrix4x4> matrixOf(vtkKSDLTransformNode* node)
{
  vtkSmartPointer<vtkMatrix4x4> matrix = vtkSmartPointer<vtkMatrix4x4>::New();
  node->GetMatrixTransformToParent(matrix);
  return matrix;
}

// Replaces the whole matrix to the parent, not just its translation: a rotation the node had
// before is lost.
void setTranslation(vtkKSDLTransformNode* node, double x, double y, double z)
{
  // A new vtkMatrix4x4 is the identity, so setting the last column gives a pure translation.
  vtkNew<vtkMatrix4x4> matrix;
  matrix->SetElement(0, 3, x);
  matrix->SetElement(1, 3, y);
  matrix->SetElement(2, 3, z);
  node->SetMatrixTransformToParent(matrix);
}

/// A linear transform node of \a scene translated by (250, -10, 30).
vtkKSDLTransformNode* addTranslatedNode(vtkKSDLScene* scene)
{
  // The scene holds the node. The caller gets a plain pointer, which must not be used after the
  // scene is gone.
  vtkKSDLTransformNode* node =
    vtkKSDLTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "T"));
  // 250 lies above the slider group's default maximum of 200, so a translation group has to widen
  // its range as soon as it gets this node. The values -10 and 30 fit the default range.
  setTranslation(node, 250., -10., 30.);
  return node;
}

/// A 10 x 12 x 3 short volume with values 0..359 and a scalar display node.
vtkKSDLScalarVolumeNode* addScalarVolume(vtkKSDLScene* scene, const char* name = "V")
{
  vtkNew<vtkImageData> image;
  image->SetDimensions(10, 12, 3);
  image->AllocateScalars(VTK_SHORT, 1);
  // GetScalarPointer() returns an untyped pointer. The cast has to match the VTK_SHORT given to
  // AllocateScalars().
  short* voxels = static_cast<short*>(image->GetScalarPointer());
  // 360 is 10 * 12 * 3, the voxel count for one component. The count must follow the dimensions
  // above; volumeInfoShowsAndEdits() also relies on the resulting range when it expects "0 to
  // 359".
  for (int i = 0; i < 360; ++i)
  {
    voxels[i] = static_cast<short>(i);
  }
  vtkKSDLScalarVolumeNode* volume =
    vtkKSDLScalarVolumeNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", name));
  // The volume takes its own reference to the image, so the image outlives the local vtkNew.
  volume->SetAndObserveImageData(image);
  volume->CreateDefaultDisplayNodes();
  return volume;
}

// SafeDownCast gives null if the volume has no display node or one of another class, so this is
// meant for volumes that went through CreateDefaultDisplayNodes().
vtkKSDLScalarVolumeDisplayNode* displayOf(vtkKSDLScalarVolumeNode* volume)
{
  return vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetDisplayNode());
}

/// A scalar volume node whose tag does not end with "Volume".
class vtkKSDLOddTagVolumeNode : public vtkKSDLScalarVolumeNode
{
public:
  static vtkKSDLOddTagVolumeNode* New();
  vtkTypeMacro(vtkKSDLOddTagVolumeNode, vtkKSDLScalarVolumeNode);
  // volumeInfoTagsPresetsAndCentering() expects the volume information widget to show this tag
  // unshortened and to print a warning.
  const char* GetNodeTagName() override { return "Odd"; }
};
// Defines the New() declared in the class, which vtkNew calls to create the node.
vtkStandardNewMacro(vtkKSDLOddTagVolumeNode);
} // namespace

//-----------------------------------------------------------------------------
class qKSDLVolumeWidgetsTester : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  // Qt Test runs the private slots as test functions in the order of their declaration. Each one
  // builds its own widgets and, where needed, its own scene, so none depends on what another left
  // behind.
  void transformSlidersDefaults();
  void transformSlidersTypes();
  void transformSlidersWidenRange();
  void transformSlidersTypeSwitchKeepsNode();
  void transformSlidersNarrowRangeKeepsNode();
  void transformSlidersRotationResetsOthers();
  void transformSlidersGlobalTranslation();
  void transformSlidersNodeAndReference();

  void windowLevelWithoutVolume();
  void windowLevelModes();
  // Qt Test pairs this slot with windowLevelRanges() by the _data suffix. It is not a test itself:
  // it fills the table, and windowLevelRanges() then runs once for each row.
  void windowLevelRanges_data();
  void windowLevelRanges();
  void windowLevelPopupRange();
  void windowLevelShowingKeepsNode();

  void thresholdModes();
  void thresholdMovesSwitchToManual();

  void volumeInfoWithoutImage();
  void volumeInfoShowsAndEdits();
  void volumeInfoTagsPresetsAndCentering();
};

//-----------------------------------------------------------------------------
void qKSDLVolumeWidgetsTester::transformSlidersDefaults()
{
  // No transform node is set in this test. The group is disabled, yet its type, reference and
  // range can be read and must hold their defaults.
  qKSDLTransformSliders sliders;
  QVERIFY(!sliders.isEnabled());
  QCOMPARE(sliders.typeOfTransform(), qKSDLTransformSliders::TRANSLATION);
  QCOMPARE(sliders.coordinateReference(), qKSDLTransformSliders::GLOBAL);
  QCOMPARE(sliders.minimum(), -200.);
  QCOMPARE(sliders.maximum(), 200.);
  QCOMPARE(sliders.title(), QString("Translation"));
  // The sliders are reached by object name, so renaming one in the widget makes findChild() return
  // null and fails the check below.
  for (const char* name : { "LRSlider", "PASlider", "ISSlider" })
  {
    qKSDLLinearTransformSlider* slider = sliders.findChild<qKSDLLinearTransformSlider*>(name);
    QVERIFY(slider);
    QCOMPARE(slider->minimum(), -200.);
    QCOMPARE(slider->maximum(), 200.);
    QVERIFY(slider->isTranslation());
  }
  QCOMPARE(sliders.findChild<qKSDLLinearTransformSlider*>("ISSlider")->typeOfTransform(),
    qKSDLLinearTransformSlider::TRANSLATION_IS);
  QCOMPARE(int(sliders.findChild<qKSDLSpinBox*>("MaxValueSpinBox")->unitAwareProperties()), 39);
  QCOMPARE(sliders.findChild<qKSDLSpinBox*>("MinValueSpinBox")->quantity(), QString("length"));
  // Without a matrix the result is the pair 0, 0.
  QPair<double, double> minmax = qKSDLTransformSliders::extractMinMaxTranslationValue(nullptr, 0.);
  QCOMPARE(minmax.first, 0.);
  QCOMPARE(minmax.second, 0.);
  // The translation is (10, 0, -30), so its smallest and largest elements are -30 and 10, which
  // are 40 apart. The factor 0.5 adds half of that, 20, at each end: -30 - 20 = -50 and 10 + 20 =
  // 30.
  vtkNew<vtkMatrix4x4> matrix;
  matrix->SetElement(0, 3, 10.);
  matrix->SetElement(2, 3, -30.);
  minmax = qKSDLTransformSliders::extractMinMaxTranslationValue(matrix, 0.5);
  QCOMPARE(minmax.first, -50.);
  QCOMPARE(minmax.second, 30.);
  sliders.setMinMaxVisible(false);
  QVERIFY(!sliders.isMinMaxVisible());
  sliders.setLRLabel("X");
  QCOMPARE(sliders.lrLabel(), QString("X"));
}

//-----------------------------------------------------------------------------
void qKSDLVolumeWidgetsTester::transformSlidersTypes()
{
  qKSDLTransformSliders sliders;
  // The spy has to exist before the type changes, since it records just the signals sent after it
  // was made.
  QSignalSpy range(&sliders, SIGNAL(rangeChanged(double, double)));
  sliders.setTypeOfTransform(qKSDLTransformSliders::ROTATION);
  QCOMPARE(sliders.minimum(), -180.);
  QCOMPARE(sliders.maximum(), 180.);
  // The number of signals is left open, because the two bounds may be announced in more than one
  // step. The last signal must carry the final pair.
  QVERIFY(range.count() >= 1);
  QCOMPARE(range.last().at(0).toDouble(), -180.);
  QCOMPARE(range.last().at(1).toDouble(), 180.);
  qKSDLLinearTransformSlider* pa = sliders.findChild<qKSDLLinearTransformSlider*>("PASlider");
  QCOMPARE(pa->typeOfTransform(), qKSDLLinearTransformSlider::ROTATION_PA);
  QCOMPARE(pa->minimum(), -180.);
  // Going back to translation keeps the range of the rotation: the minimum stays -180 and does not
  // return to the default of -200. The type of each slider does change back.
  sliders.setTypeOfTransform(qKSDLTransformSliders::TRANSLATION);
  QCOMPARE(sliders.minimum(), -180.);
  QCOMPARE(pa->typeOfTransform(), qKSDLLinearTransformSlider::TRANSLATION_PA);
}

//-----------------------------------------------------------------------------
void qKSDLVolumeWidgetsTester::transformSlidersWidenRange()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTransformNode* node = addTranslatedNode(scene);
  qKSDLTransformSliders sliders;
  // 250 does not fit into -200 .. 200, so the maximum grows to 325, which is 250 plus 30 percent.
  // The minimum stays, as -10 is well inside.
  sliders.setKSDLTransformNode(node);
  QVERIFY(sliders.isEnabled());
  QCOMPARE(sliders.minimum(), -200.);
  QCOMPARE(sliders.maximum(), 325.);
  QCOMPARE(sliders.findChild<qKSDLLinearTransformSlider*>("LRSlider")->value(), 250.);
  QCOMPARE(sliders.findChild<qKSDLLinearTransformSlider*>("PASlider")->value(), -10.);
  // Made after the node was set, so the widening to 325 is not counted.
  QSignalSpy range(&sliders, SIGNAL(rangeChanged(double, double)));
  // 100 and 0 lie within -200 .. 325. The range does not shrink to fit smaller values, and no
  // signal is sent.
  setTranslation(node, 100., 0., 0.);
  QCOMPARE(range.count(), 0);
  // -400 is below the minimum, so the same 30 percent are added on the negative side: -400 - 120 =
  // -520. One signal announces the new range.
  setTranslation(node, 0., -400., 0.);
  QCOMPARE(sliders.minimum(), -520.);
  QCOMPARE(range.count(), 1);
}

//-----------------------------------------------------------------------------
void qKSDLVolumeWidgetsTester::transformSlidersTypeSwitchKeepsNode()
{
  // A group that shows a node's translation of 250 switched to rotation:
  // the new range of -180 .. 180 must not turn the node.
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTransformNode* node = addTranslatedNode(scene);
  qKSDLTransformSliders sliders;
  sliders.setKSDLTransformNode(node);
  // Taken after the node was given to the group, so the comparison below covers the change of type
  // alone.
  vtkSmartPointer<vtkMatrix4x4> before = matrixOf(node);
  QSignalSpy values(&sliders, SIGNAL(valuesChanged()));
  sliders.setTypeOfTransform(qKSDLTransformSliders::ROTATION);
  QCOMPARE(values.count(), 0);
  QCOMPARE(sliders.minimum(), -180.);
  QCOMPARE(sliders.maximum(), 180.);
  vtkSmartPointer<vtkMatrix4x4> after = matrixOf(node);
  // All sixteen elements are compared, translation included: the 250 must survive although the
  // rotation range ends at 180.
  for (int i = 0; i < 4; ++i)
  {
    for (int j = 0; j < 4; ++j)
    {
      QCOMPARE(after->GetElement(i, j), before->GetElement(i, j));
    }
  }
  // A rotation move then turns the node by the move alone.
  qKSDLLinearTransformSlider* lr = sliders.findChild<qKSDLLinearTransformSlider*>("LRSlider");
  // A rotation slider shows the turn made since it was last reset, not an angle read from the
  // matrix, so it starts at 0.
  QCOMPARE(lr->value(), 0.);
  lr->setValue(30.);
  // PostMultiply() makes the turn act after the transform already there, so the expected matrix is
  // the 30 degree turn times the earlier matrix.
  vtkNew<vtkTransform> expected;
  expected->PostMultiply();
  expected->SetMatrix(before);
  expected->RotateX(30.);
  after = matrixOf(node);
  // The comparison covers the 3 x 3 rotation part and leaves out the translation. The tolerance
  // absorbs rounding from the sines and cosines.
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      QVERIFY(std::fabs(after->GetElement(i, j) - expected->GetMatrix()->GetElement(i, j)) < 1e-9);
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLVolumeWidgetsTester::transformSlidersNarrowRangeKeepsNode()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTransformNode* node = addTranslatedNode(scene);
  qKSDLTransformSliders sliders;
  // This first widens the range to -200 .. 325, so the L-R slider really shows 250 before the
  // range is narrowed.
  sliders.setKSDLTransformNode(node);
  qKSDLLinearTransformSlider* lr = sliders.findChild<qKSDLLinearTransformSlider*>("LRSlider");
  QSignalSpy values(&sliders, SIGNAL(valuesChanged()));
  // A maximum below the translation shown: the slider shows the bound, the
  // node keeps its translation.
  sliders.setRange(-200., 100.);
  // Clipping a slider to its new bound is not a move by the user: it must neither send
  // valuesChanged() nor write 100 into the node.
  QCOMPARE(values.count(), 0);
  QCOMPARE(lr->value(), 100.);
  QCOMPARE(matrixOf(node)->GetElement(0, 3), 250.);
  // A minimum above a translation shown likewise.
  sliders.setMinimum(0.);
  QCOMPARE(values.count(), 0);
  QCOMPARE(matrixOf(node)->GetElement(1, 3), -10.);
  // The user's move then places the node where the slider is.
  lr->setValue(90.);
  QCOMPARE(values.count(), 1);
  QCOMPARE(matrixOf(node)->GetElement(0, 3), 90.);
  // The L-R move writes its own axis alone. The P-A element keeps -10, even though the P-A slider
  // cannot show a value below 0.
  QCOMPARE(matrixOf(node)->GetElement(1, 3), -10.);
}

//-----------------------------------------------------------------------------
void qKSDLVolumeWidgetsTester::transformSlidersRotationResetsOthers()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTransformNode* node =
    vtkKSDLTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "T"));
  qKSDLTransformSliders sliders;
  sliders.setTypeOfTransform(qKSDLTransformSliders::ROTATION);
  sliders.setKSDLTransformNode(node);
  qKSDLLinearTransformSlider* lr = sliders.findChild<qKSDLLinearTransformSlider*>("LRSlider");
  qKSDLLinearTransformSlider* pa = sliders.findChild<qKSDLLinearTransformSlider*>("PASlider");
  qKSDLLinearTransformSlider* is = sliders.findChild<qKSDLLinearTransformSlider*>("ISSlider");
  // These two moves leave the node with two turns, so the check below starts from a matrix that is
  // not the identity.
  lr->setValue(30.);
  is->setValue(20.);
  // Each move turns the node by its own increment.
  QSignalSpy values(&sliders, SIGNAL(valuesChanged()));
  // Holds both turns made so far. The P-A move is measured against this matrix.
  vtkSmartPointer<vtkMatrix4x4> before = matrixOf(node);
  pa->setValue(45.);
  // Setting the other two sliders back to 0 sends no further valuesChanged(): a signal for each
  // reset would give a count of 3.
  QCOMPARE(values.count(), 1);
  QCOMPARE(lr->value(), 0.);
  QCOMPARE(is->value(), 0.);
  QCOMPARE(pa->value(), 45.);
  // A turn of 45 degrees about the P-A axis on top of what was there.
  vtkNew<vtkTransform> expected;
  // The order matters here, because the earlier matrix already holds turns about other axes and
  // rotations about different axes do not commute. The new turn must be applied last.
  expected->PostMultiply();
  expected->SetMatrix(before);
  expected->RotateY(45.);
  vtkSmartPointer<vtkMatrix4x4> after = matrixOf(node);
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      QVERIFY(std::fabs(after->GetElement(i, j) - expected->GetMatrix()->GetElement(i, j)) < 1e-9);
    }
  }
  // The reset moved no node: the P-A slider again from 0 adds a new turn.
  lr->setValue(10.);
  QCOMPARE(pa->value(), 0.);
}

//-----------------------------------------------------------------------------
void qKSDLVolumeWidgetsTester::transformSlidersGlobalTranslation()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTransformNode* node =
    vtkKSDLTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "T"));
  // Three different values, so a mix-up of axes would show in the checks.
  setTranslation(node, 1., 2., 3.);
  qKSDLTransformSliders sliders;
  sliders.setKSDLTransformNode(node);
  qKSDLLinearTransformSlider* lr = sliders.findChild<qKSDLLinearTransformSlider*>("LRSlider");
  qKSDLLinearTransformSlider* pa = sliders.findChild<qKSDLLinearTransformSlider*>("PASlider");
  QSignalSpy values(&sliders, SIGNAL(valuesChanged()));
  // In global translation the slider value is the position itself: the element becomes 50, not 1 +
  // 50.
  lr->setValue(50.);
  QVERIFY(values.count() >= 1);
  // Unlike a rotation, a translation move leaves the other sliders alone, so P-A still shows the
  // node's 2.
  QCOMPARE(pa->value(), 2.);
  QCOMPARE(matrixOf(node)->GetElement(0, 3), 50.);
  QCOMPARE(matrixOf(node)->GetElement(1, 3), 2.);
  // reset() moves the node back like the user would.
  sliders.reset();
  QCOMPARE(matrixOf(node)->GetElement(0, 3), 0.);
  QCOMPARE(matrixOf(node)->GetElement(2, 3), 0.);
}

//-----------------------------------------------------------------------------
void qKSDLVolumeWidgetsTester::transformSlidersNodeAndReference()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTransformNode* node =
    vtkKSDLTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "T"));
  setTranslation(node, 5., 0., 0.);
  qKSDLTransformSliders sliders;
  sliders.setKSDLTransformNode(node);
  qKSDLLinearTransformSlider* lr = sliders.findChild<qKSDLLinearTransformSlider*>("LRSlider");
  QCOMPARE(lr->value(), 5.);
  // The same reference again: not even a reset.
  sliders.setCoordinateReference(qKSDLTransformSliders::GLOBAL);
  QCOMPARE(lr->value(), 5.);
  // Local translation: the sliders show increments from 0.
  {
    // The inner block limits the counter to the switch of reference. The sliders go to 0 there,
    // and no transform event may come from the node.
    ModifiedCounter modified(node, vtkKSDLTransformNode::TransformModifiedEvent);
    sliders.setCoordinateReference(qKSDLTransformSliders::LOCAL);
    QCOMPARE(modified.Count, 0);
  }
  QCOMPARE(sliders.coordinateReference(), qKSDLTransformSliders::LOCAL);
  QCOMPARE(lr->value(), 0.);
  QCOMPARE(lr->coordinateReference(), qKSDLLinearTransformSlider::LOCAL);
  // A local move adds the slider's increment to what the node has: 5 + 3 = 8. In global mode the
  // same call would give 3.
  lr->setValue(3.);
  QCOMPARE(matrixOf(node)->GetElement(0, 3), 8.);
  // A node of another class disables the group and clears the sliders.
  sliders.setKSDLTransformNode(scene->GetNodeByID("vtkKSDLSelectionNodeSingleton"));
  QVERIFY(!sliders.isEnabled());
  QVERIFY(!sliders.ksdlTransformNode());
  QVERIFY(!lr->ksdlTransformNode());
  // A grid transform displaces points through a field of vectors, which no single matrix can hold,
  // so the group stays disabled for it.
  vtkKSDLNode* grid = scene->AddNewNodeByClass("vtkKSDLGridTransformNode", "Grid");
  sliders.setKSDLTransformNode(grid);
  QVERIFY(!sliders.isEnabled());
}

//-----------------------------------------------------------------------------
void qKSDLVolumeWidgetsTester::windowLevelWithoutVolume()
{
  qKSDLWindowLevelWidget widget;
  QVERIFY(!widget.isEnabled());
  QSignalSpy windowLevel(&widget, SIGNAL(windowLevelValuesChanged(double, double)));
  QSignalSpy mode(&widget, SIGNAL(autoWindowLevelValueChanged(qKSDLWindowLevelWidget::ControlMode)));
  // With no display node to write to, the three setters change nothing and send neither signal.
  widget.setWindowLevel(100., 50.);
  widget.setAutoWindowLevel(qKSDLWindowLevelWidget::ManualMinMax);
  widget.setMinimumValue(3.);
  QCOMPARE(windowLevel.count(), 0);
  QCOMPARE(mode.count(), 0);
  QVERIFY(!widget.ksdlDisplayNode());
  QCOMPARE(widget.windowTitle(), QString("Window Level"));
  QComboBox* combo = widget.findChild<QComboBox*>("AutoManualComboBox");
  QCOMPARE(combo->itemText(2), QString("Manual Min/Max"));
  // No entry selected counts as Manual, so autoWindowLevel() still returns a valid mode for index
  // -1.
  combo->setCurrentIndex(-1);
  QCOMPARE(widget.autoWindowLevel(), qKSDLWindowLevelWidget::Manual);
  QToolButton* rangeButton = widget.findChild<QToolButton*>("RangeButton");
  QVERIFY(rangeButton->menu());
  // InstantPopup opens the menu with the range spin boxes at once on a press of the button.
  QCOMPARE(rangeButton->popupMode(), QToolButton::InstantPopup);
}

//-----------------------------------------------------------------------------
void qKSDLVolumeWidgetsTester::windowLevelModes()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLScalarVolumeNode* volume = addScalarVolume(scene);
  vtkKSDLScalarVolumeDisplayNode* display = displayOf(volume);
  // Set before the widget gets the volume, so Auto must be read from the node and cannot come from
  // a change made through the widget.
  display->SetAutoWindowLevel(1);
  qKSDLWindowLevelWidget widget;
  // The cast hands over a plain node pointer, for which the widget has to find out the class
  // itself. windowLevelRanges() passes the volume pointer directly.
  widget.setKSDLVolumeNode(static_cast<vtkKSDLNode*>(volume));
  QVERIFY(widget.isEnabled());
  QCOMPARE(widget.ksdlDisplayNode(), display);
  QCOMPARE(widget.autoWindowLevel(), qKSDLWindowLevelWidget::Auto);
  QCOMPARE(widget.window(), display->GetWindow());
  QCOMPARE(widget.level(), display->GetLevel());
  QSignalSpy windowLevel(&widget, SIGNAL(windowLevelValuesChanged(double, double)));
  QSignalSpy mode(&widget, SIGNAL(autoWindowLevelValueChanged(qKSDLWindowLevelWidget::ControlMode)));
  // Values outside 0..2 are ignored.
  widget.setAutoWindowLevel(3);
  widget.setAutoWindowLevel(-1);
  QCOMPARE(widget.autoWindowLevel(), qKSDLWindowLevelWidget::Auto);
  QCOMPARE(display->GetAutoWindowLevel(), 1);
  // The node's own window and level: nothing, Auto stays.
  widget.setWindowLevel(display->GetWindow(), display->GetLevel());
  QCOMPARE(windowLevel.count(), 0);
  QCOMPARE(widget.autoWindowLevel(), qKSDLWindowLevelWidget::Auto);
  // Within the fuzzy tolerance too.
  widget.setWindowLevel(display->GetWindow() * (1. + 1e-14), display->GetLevel());
  QCOMPARE(windowLevel.count(), 0);
  // A real change: Manual, one signal each.
  widget.setWindowLevel(100., 40.);
  QCOMPARE(windowLevel.count(), 1);
  QCOMPARE(windowLevel.at(0).at(0).toDouble(), 100.);
  QCOMPARE(mode.count(), 1);
  // The mode arrives inside a QVariant and is taken out as ControlMode, so both sides of the
  // comparison have the same type.
  QCOMPARE(mode.at(0).at(0).value<qKSDLWindowLevelWidget::ControlMode>(), qKSDLWindowLevelWidget::Manual);
  QCOMPARE(display->GetAutoWindowLevel(), 0);
  QCOMPARE(display->GetWindow(), 100.);
  QCOMPARE(widget.autoWindowLevel(), qKSDLWindowLevelWidget::Manual);
  QCOMPARE(widget.minimumValue(), -10.);
  QCOMPARE(widget.maximumValue(), 90.);
  // Min/max editing: independent handles and the min/max spin boxes.
  widget.setAutoWindowLevel(qKSDLWindowLevelWidget::ManualMinMax);
  QVERIFY(!widget.findChild<ctkDoubleRangeSlider*>("WindowLevelRangeSlider")->symmetricMoves());
  // The widget is not shown in this test, so isVisible() would be false for both spin boxes.
  // isHidden() tells which of them was hidden explicitly.
  QVERIFY(!widget.findChild<ctkDoubleSpinBox*>("MinSpinBox")->isHidden());
  QVERIFY(widget.findChild<ctkDoubleSpinBox*>("WindowSpinBox")->isHidden());
  // The minimum stays at -10 while the maximum goes to 110, so the window becomes 120 and the
  // level the middle, 50.
  widget.setMaximumValue(110.);
  QCOMPARE(display->GetWindow(), 120.);
  QCOMPARE(display->GetLevel(), 50.);
  // A node whose automatic flag goes on shows Auto.
  display->SetAutoWindowLevel(1);
  QCOMPARE(widget.autoWindowLevel(), qKSDLWindowLevelWidget::Auto);
  QVERIFY(widget.findChild<ctkDoubleRangeSlider*>("WindowLevelRangeSlider")->symmetricMoves());
  // The window spin box writes the window.
  widget.findChild<ctkDoubleSpinBox*>("WindowSpinBox")->setValue(60.);
  QCOMPARE(display->GetWindow(), 60.);
  QCOMPARE(display->GetAutoWindowLevel(), 0);
}

//-----------------------------------------------------------------------------
void qKSDLVolumeWidgetsTester::windowLevelRanges_data()
{
  // The column names and types must match the QFETCH lines of windowLevelRanges(), and each row
  // gives its values in this order. The decimal points matter: without them a literal would be an
  // int and not fit a double column.
  QTest::addColumn<double>("window");
  QTest::addColumn<double>("level");
  QTest::addColumn<double>("low");
  QTest::addColumn<double>("high");
  // Level minus and plus half the window gives -160 .. 240, and a tenth of the window on each side
  // makes it -200 .. 280. The expected bounds are wider still, -600 .. 600.
  QTest::newRow("CT window") << 400. << 40. << -600. << 600.;
  // The window spans 0 .. 4. A margin of a tenth, 0.4, gives -0.4 .. 4.4, so a small window is not
  // stretched to -600 .. 600 and its sliders stay usable.
  QTest::newRow("small window") << 4. << 2. << -0.4 << 4.4;
  // The window spans -1000 .. 3000, and a tenth of 4000 on each side gives -1400 .. 3400, already
  // beyond -600 .. 600.
  QTest::newRow("wide window") << 4000. << 1000. << -1400. << 3400.;
}

//-----------------------------------------------------------------------------
void qKSDLVolumeWidgetsTester::windowLevelRanges()
{
  QFETCH(double, window);
  QFETCH(double, level);
  QFETCH(double, low);
  QFETCH(double, high);
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLScalarVolumeNode* volume = addScalarVolume(scene);
  vtkKSDLScalarVolumeDisplayNode* display = displayOf(volume);
  // Automatic mode goes off first, so that the window and level in effect are those of the row and
  // not computed ones.
  display->SetAutoWindowLevel(0);
  display->SetWindowLevel(window, level);
  qKSDLWindowLevelWidget widget;
  widget.setKSDLVolumeNode(volume);
  // Values such as 4.4 and -0.4 have no exact binary form, so the bounds are compared with a small
  // tolerance.
  QVERIFY(std::fabs(widget.minimumBound() - low) < 1e-9);
  QVERIFY(std::fabs(widget.maximumBound() - high) < 1e-9);
}

//-----------------------------------------------------------------------------
void qKSDLVolumeWidgetsTester::windowLevelPopupRange()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLScalarVolumeNode* volume = addScalarVolume(scene);
  displayOf(volume)->SetAutoWindowLevel(0);
  // The same values as the "small window" row, giving bounds of -0.4 .. 4.4.
  displayOf(volume)->SetWindowLevel(4., 2.);
  qKSDLWindowLevelWidget widget;
  widget.setKSDLVolumeNode(volume);
  // A range of about 4.8: 2 decimals, step 0.01, popup step 0.1.
  ctkDoubleSpinBox* windowSpinBox = widget.findChild<ctkDoubleSpinBox*>("WindowSpinBox");
  QCOMPARE(windowSpinBox->decimals(), 2);
  QCOMPARE(windowSpinBox->singleStep(), 0.01);
  // findChildren() returns the minimum box first and the maximum box second. The prefix check
  // below confirms this for the first one.
  QList<qKSDLSpinBox*> popup = widget.findChild<QToolButton*>("RangeButton")->menu()->findChildren<qKSDLSpinBox*>();
  QCOMPARE(popup.size(), 2);
  QCOMPARE(popup[0]->prefix(), QString("Min: "));
  QCOMPARE(popup[0]->toolTip(), QString("Set the range boundaries to control large numbers or allow fine tuning"));
  QCOMPARE(popup[0]->singleStep(), 0.1);
  // A new popup maximum, then leaving the spin box: range 0..255.
  popup[0]->setValue(0.);
  popup[1]->setValue(255.);
  // Sent by hand in place of a user leaving the field. The bounds are checked after this signal,
  // which stands for the end of the edit.
  emit popup[1]->editingFinished();
  QCOMPARE(widget.minimumBound(), 0.);
  QCOMPARE(widget.maximumBound(), 255.);
  // A range of 255 needs no decimals and a step of 1. The popup step is ten times the step in each
  // of the three ranges tested here.
  QCOMPARE(windowSpinBox->decimals(), 0);
  QCOMPARE(windowSpinBox->singleStep(), 1.);
  QCOMPARE(popup[1]->singleStep(), 10.);
  // 0..4095: step 10, popup step 100.
  widget.setMinMaxBounds(0., 4095.);
  QCOMPARE(windowSpinBox->singleStep(), 10.);
  QCOMPARE(popup[0]->singleStep(), 100.);
}

//-----------------------------------------------------------------------------
void qKSDLVolumeWidgetsTester::windowLevelShowingKeepsNode()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLScalarVolumeNode* volume = addScalarVolume(scene);
  vtkKSDLScalarVolumeDisplayNode* display = displayOf(volume);
  display->SetAutoWindowLevel(0);
  // Six decimals are more than the two or none that windowLevelPopupRange() finds in the window
  // spin box. A rounded value written back would therefore show up in the comparisons below.
  display->SetWindowLevel(123.456789, -7.654321);
  qKSDLWindowLevelWidget widget;
  {
    // Counts in this block alone: handing the volume to the widget must not modify the display
    // node.
    ModifiedCounter modified(display);
    widget.setKSDLVolumeNode(volume);
    QCOMPARE(modified.Count, 0);
  }
  QCOMPARE(display->GetWindow(), 123.456789);
  QCOMPARE(display->GetLevel(), -7.654321);
  QCOMPARE(widget.autoWindowLevel(), qKSDLWindowLevelWidget::Manual);
}

//-----------------------------------------------------------------------------
void qKSDLVolumeWidgetsTester::thresholdModes()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLScalarVolumeNode* volume = addScalarVolume(scene);
  vtkKSDLScalarVolumeDisplayNode* display = displayOf(volume);
  // Starts without a threshold, so the widget has to show Off when it gets the volume.
  display->SetApplyThreshold(0);
  qKSDLVolumeThresholdWidget widget;
  QCOMPARE(widget.windowTitle(), QString("Volume Thresholding"));
  {
    ModifiedCounter modified(display);
    widget.setKSDLVolumeNode(volume);
    QCOMPARE(modified.Count, 0);
  }
  QVERIFY(widget.isOff());
  double range[2];
  display->GetDisplayScalarRange(range);
  // The bounds offered for the thresholds are those of the display scalar range.
  QCOMPARE(widget.lowerThresholdBound(), range[0]);
  QCOMPARE(widget.upperThresholdBound(), range[1]);
  QSignalSpy mode(&widget, SIGNAL(autoThresholdValueChanged(int)));
  // Manual for a volume without threshold starts from the scalar range.
  widget.setAutoThreshold(qKSDLVolumeThresholdWidget::Manual);
  QCOMPARE(display->GetApplyThreshold(), 1);
  QCOMPARE(display->GetAutoThreshold(), 0);
  QCOMPARE(display->GetLowerThreshold(), range[0]);
  QCOMPARE(display->GetUpperThreshold(), range[1]);
  QCOMPARE(mode.count(), 1);
  // autoThreshold() returns an int, and QCOMPARE wants the same type on both sides, hence the cast
  // of the enum value.
  QCOMPARE(widget.autoThreshold(), int(qKSDLVolumeThresholdWidget::Manual));
  // Manual again keeps the thresholds.
  display->SetThreshold(10., 20.);
  widget.setAutoThreshold(qKSDLVolumeThresholdWidget::Manual);
  QCOMPARE(display->GetLowerThreshold(), 10.);
  QCOMPARE(widget.lowerThreshold(), 10.);
  QCOMPARE(widget.upperThreshold(), 20.);
  // Choosing the mode already in effect is no change, so the count stays at 1. The switch to Off
  // below raises it to 2.
  QCOMPARE(mode.count(), 1);
  widget.setAutoThreshold(qKSDLVolumeThresholdWidget::Off);
  QCOMPARE(display->GetApplyThreshold(), 0);
  QVERIFY(widget.isOff());
  QCOMPARE(mode.count(), 2);
}

//-----------------------------------------------------------------------------
void qKSDLVolumeWidgetsTester::thresholdMovesSwitchToManual()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLScalarVolumeNode* volume = addScalarVolume(scene);
  vtkKSDLScalarVolumeDisplayNode* display = displayOf(volume);
  display->SetApplyThreshold(1);
  display->SetAutoThreshold(1);
  qKSDLVolumeThresholdWidget widget;
  widget.setKSDLVolumeNode(volume);
  QCOMPARE(widget.autoThreshold(), int(qKSDLVolumeThresholdWidget::Auto));
  QSignalSpy values(&widget, SIGNAL(thresholdValuesChanged(double, double)));
  ctkRangeWidget* range = widget.findChild<ctkRangeWidget*>("VolumeThresholdRangeWidget");
  // Both values change in one call and must give a single signal, not one for each end.
  range->setValues(50., 100.);
  QCOMPARE(values.count(), 1);
  QCOMPARE(display->GetAutoThreshold(), 0);
  QCOMPARE(display->GetLowerThreshold(), 50.);
  QCOMPARE(display->GetUpperThreshold(), 100.);
  QCOMPARE(widget.autoThreshold(), int(qKSDLVolumeThresholdWidget::Manual));
  // From Off as well.
  widget.setAutoThreshold(qKSDLVolumeThresholdWidget::Off);
  // Setting one threshold while the mode is Off turns thresholding on again and selects Manual,
  // just as moving the slider does from Auto.
  widget.setUpperThreshold(120.);
  QCOMPARE(display->GetApplyThreshold(), 1);
  QCOMPARE(display->GetUpperThreshold(), 120.);
  QCOMPARE(widget.autoThreshold(), int(qKSDLVolumeThresholdWidget::Manual));
}

//-----------------------------------------------------------------------------
void qKSDLVolumeWidgetsTester::volumeInfoWithoutImage()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLScalarVolumeNode* volume =
    vtkKSDLScalarVolumeNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "Empty"));
  qKSDLVolumeInfoWidget widget;
  // Until a volume is set the widget is disabled, its label still has the placeholder text, and it
  // counts as centered.
  QVERIFY(!widget.isEnabled());
  QVERIFY(widget.isCentered());
  QVERIFY(!widget.isDataTypeEditable());
  QCOMPARE(widget.findChild<QLabel*>("VolumeTagLabel")->text(), QString("VolumeTag"));
  QCOMPARE(widget.findChild<QComboBox*>("ScanOrderComboBox")->count(), 6);
  // The row of a scalar type is also its VTK type number, as the data of row 17 shows, so a type
  // can be selected by using its number as the index.
  QCOMPARE(widget.findChild<QComboBox*>("ScalarTypeComboBox")->itemText(15), QString("signed char"));
  QCOMPARE(widget.findChild<QComboBox*>("ScalarTypeComboBox")->itemData(17).toInt(), 17);
  widget.setVolumeNode(static_cast<vtkKSDLNode*>(volume));
  QVERIFY(widget.isEnabled());
  QCOMPARE(widget.volumeNode(), static_cast<vtkKSDLVolumeNode*>(volume));
  ctkCoordinatesWidget* dimensions = widget.findChild<ctkCoordinatesWidget*>("ImageDimensionsWidget");
  // Without an image the fields fall back to neutral values: dimensions of 0, one component, no
  // scalar type selected (index -1) and an empty range text.
  QCOMPARE(dimensions->coordinates()[0], 0.);
  QCOMPARE(widget.findChild<QSpinBox*>("NumberOfScalarsSpinBox")->value(), 1);
  QCOMPARE(widget.findChild<QComboBox*>("ScalarTypeComboBox")->currentIndex(), -1);
  QVERIFY(widget.findChild<QLabel*>("ScalarRangeValueLabel")->text().isEmpty());
  QCOMPARE(widget.findChild<QLabel*>("VolumeTagLabel")->text(), QString("Scalar"));
  // Without image data the scan order changes nothing.
  {
    ModifiedCounter modified(volume);
    widget.setScanOrder(0);
    QCOMPARE(modified.Count, 0);
  }
  widget.setDataTypeEditable(true);
  QVERIFY(widget.isDataTypeEditable());
  // When the data type can be edited, the read-only label for the scan order is hidden.
  QVERIFY(widget.findChild<QLabel*>("ScanOrderValueLabel")->isHidden());
  widget.setVolumeNode(scene->GetNodeByID("vtkKSDLSelectionNodeSingleton"));
  QVERIFY(!widget.isEnabled());
  // After a node that is no volume the label is empty. It does not go back to the placeholder it
  // had at the start.
  QVERIFY(widget.findChild<QLabel*>("VolumeTagLabel")->text().isEmpty());
}

//-----------------------------------------------------------------------------
void qKSDLVolumeWidgetsTester::volumeInfoShowsAndEdits()
{
  vtkNew<vtkKSDLScene> scene;
  // The spacing fields take their "mm" suffix from the scene's length unit, so the unit has to be
  // there before the widget gets the scene.
  addLengthUnit(scene);
  vtkKSDLScalarVolumeNode* volume = addScalarVolume(scene);
  // The first spacing has more digits than the field shows, so writing the shown value back would
  // change the node.
  volume->SetSpacing(0.123456789, 1., 2.5);
  volume->SetOrigin(-5., 6., 7.);
  qKSDLVolumeInfoWidget widget;
  // The scene is handed on to the coordinate widgets inside, which the check of
  // spacing->ksdlScene() confirms.
  widget.setKSDLScene(scene);
  {
    ModifiedCounter modified(volume);
    widget.setVolumeNode(volume);
    QCOMPARE(modified.Count, 0);
  }
  // Shown rounded, kept exact.
  QCOMPARE(volume->GetSpacing()[0], 0.123456789);
  qKSDLCoordinatesWidget* spacing = widget.findChild<qKSDLCoordinatesWidget*>("ImageSpacingWidget");
  qKSDLCoordinatesWidget* origin = widget.findChild<qKSDLCoordinatesWidget*>("ImageOriginWidget");
  QCOMPARE(spacing->ksdlScene(), scene.GetPointer());
  QCOMPARE(spacing->spinBox(0)->suffix(), QString("mm"));
  QCOMPARE(origin->coordinates()[0], -5.);
  ctkCoordinatesWidget* dimensions = widget.findChild<ctkCoordinatesWidget*>("ImageDimensionsWidget");
  QCOMPARE(dimensions->coordinates()[1], 12.);
  QCOMPARE(widget.findChild<QLabel*>("NumberOfScalarsValueLabel")->text(), QString("1"));
  QCOMPARE(widget.findChild<QLabel*>("ScalarTypeValueLabel")->text(), QString("short"));
  // The lowest and highest voxel values written by addScalarVolume().
  QCOMPARE(widget.findChild<QLabel*>("ScalarRangeValueLabel")->text(), QString("0 to 359"));
  QCOMPARE(widget.findChild<QLabel*>("ScanOrderValueLabel")->text(), QString("Axial IS"));
  ctkMatrixWidget* directions = widget.findChild<ctkMatrixWidget*>("IJKToRASDirectionMatrixWidget");
  QCOMPARE(directions->value(0, 0), 1.);
  QCOMPARE(directions->value(0, 1), 0.);
  // Edits reach the node.
  double newOrigin[3] = { 1., 2., 3. };
  // Setting the coordinates on the field stands for a user's edit and must arrive in the node
  // without a further call.
  origin->setCoordinates(newOrigin);
  QCOMPARE(volume->GetOrigin()[2], 3.);
  double newSpacing[3] = { 2., 2., 2. };
  spacing->setCoordinates(newSpacing);
  QCOMPARE(volume->GetSpacing()[0], 2.);
  // A sagittal scan order keeps the origin.
  QComboBox* scanOrder = widget.findChild<QComboBox*>("ScanOrderComboBox");
  // The entry is looked up by its data, so the test does not depend on the order of the rows.
  widget.setScanOrder(scanOrder->findData("LR"));
  QCOMPARE(widget.findChild<QLabel*>("ScanOrderValueLabel")->text(), QString("Sagittal LR"));
  QCOMPARE(volume->GetOrigin()[0], 1.);
  QCOMPARE(volume->GetOrigin()[1], 2.);
  double ijkDirections[3][3];
  volume->GetIJKToRASDirections(ijkDirections);
  // The third column is the direction from slice to slice. For a sagittal order it runs along the
  // first axis, and fabs() accepts either sense.
  QCOMPARE(std::fabs(ijkDirections[0][2]), 1.);
  // The same node again reads everything anew.
  volume->SetDisableModifiedEvent(1);
  volume->SetOrigin(9., 9., 9.);
  volume->SetDisableModifiedEvent(0);
  QCOMPARE(origin->coordinates()[0], 1.);
  widget.setVolumeNode(volume);
  QCOMPARE(origin->coordinates()[0], 9.);
}

//-----------------------------------------------------------------------------
void qKSDLVolumeWidgetsTester::volumeInfoTagsPresetsAndCentering()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLScalarVolumeNode* volume = addScalarVolume(scene);
  vtkKSDLScalarVolumeDisplayNode* display = displayOf(volume);
  display->AddWindowLevelPreset(400., 40.);
  display->AddWindowLevelPreset(1500., -700.);
  // Moves the volume away from the center, so that the button has something to do.
  volume->SetOrigin(100., 0., 0.);
  vtkKSDLVolumeArchetypeStorageNode* storage =
    vtkKSDLVolumeArchetypeStorageNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLVolumeArchetypeStorageNode"));
  // The name is just shown in the line edit: no file is read in this test.
  storage->SetFileName("/data/head.nrrd");
  // The volume refers to its storage node by ID, so the storage node has to be in the scene before
  // this call.
  volume->SetAndObserveStorageNodeID(storage->GetID());
  qKSDLVolumeInfoWidget widget;
  widget.setVolumeNode(volume);
  QCOMPARE(widget.findChild<QLineEdit*>("FileNameLineEdit")->text(), QString("/data/head.nrrd"));
  QListWidget* presets = widget.findChild<QListWidget*>("WindowLevelPresetsListWidget");
  QCOMPARE(presets->count(), 2);
  // Each preset reads as window, then level, in the order in which the presets were added.
  QCOMPARE(presets->item(0)->text(), QString("400 | 40"));
  QCOMPARE(presets->item(1)->text(), QString("1500 | -700"));
  // Sends the double-click signal without a mouse event. The item alone must be enough to find the
  // preset and write it to the display node.
  emit presets->itemDoubleClicked(presets->item(1));
  QCOMPARE(display->GetWindow(), 1500.);
  QCOMPARE(display->GetLevel(), -700.);

  QPushButton* center = widget.findChild<QPushButton*>("CenterVolumePushButton");
  QVERIFY(center->isEnabled());
  QVERIFY(!widget.isCentered());
  // The click centers through a parent transform and leaves the volume's own origin at 100.
  center->click();
  QVERIFY(volume->GetParentTransformNode());
  QCOMPARE(volume->GetOrigin()[0], 100.);
  // Centers by changing the volume itself. The widget must follow this change made outside it and
  // disable the button.
  volume->CenterVolume();
  QVERIFY(!center->isEnabled());
  QVERIFY(widget.isCentered());

  // This volume has no display node set up, so the presets of the previous volume must disappear
  // from the list.
  vtkNew<vtkKSDLLabelMapVolumeNode> labels;
  scene->AddNode(labels);
  widget.setVolumeNode(labels.GetPointer());
  QCOMPARE(widget.findChild<QLabel*>("VolumeTagLabel")->text(), QString("LabelMap"));
  QCOMPARE(presets->count(), 0);

  vtkNew<vtkKSDLOddTagVolumeNode> odd;
  // Must come before the call that prints the warning. The text has to match exactly, and the test
  // fails if the message does not appear.
  QTest::ignoreMessage(QtWarningMsg, "updateWidgetFromKSDL Invalid volume node tag ' \"Odd\" '!");
  widget.setVolumeNode(odd.GetPointer());
  QCOMPARE(widget.findChild<QLabel*>("VolumeTagLabel")->text(), QString("Odd"));
}

//-----------------------------------------------------------------------------
int runVolumeWidgetsTest(int argc, char** argv)
{
  // qExec() returns the number of failed tests. main() combines it by a bitwise OR with the
  // results of the other classes, so the program's status is 0 only if each of them returned 0.
  qKSDLVolumeWidgetsTester test;
  return QTest::qExec(&test, argc, argv);
}

#include "qKSDLVolumeWidgetsTest.moc"
