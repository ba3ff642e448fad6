// Unit-aware value widgets: the spin box and the slider widget that follow
// the scene's unit node of a quantity.

#include "qKSDLSliderWidget.h"
#include "qKSDLSpinBox.h"

#include <ctkDoubleSlider.h>
#include <ctkDoubleSpinBox.h>
#include <ctkLinearValueProxy.h>

#include <QTest>

#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLUnitNode.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

namespace
{
/// A scene with a selection node that gives a "length" unit (mm, 2 decimals,
/// range -50..50, display = 10 * value + 1) and a "time" unit.
struct UnitScene
{
  // The suffix can be chosen so that a test with two scenes can tell from the widget's suffix
  // which scene it follows.
  UnitScene(const char* suffix = "mm")
  {
    // A scene may already hold this singleton node. SafeDownCast gives null when the node is
    // absent or of another type, and then a node is added below.
    Selection = vtkKSDLSelectionNode::SafeDownCast(Scene->GetNodeByID("vtkKSDLSelectionNodeSingleton"));
    if (!Selection)
    {
      vtkNew<vtkKSDLSelectionNode> selection;
      // The node kept is the one AddNode returns. The local reference ends with this block, so
      // from here on the raw pointer relies on the scene.
      Selection = vtkKSDLSelectionNode::SafeDownCast(Scene->AddNode(selection));
    }
    Length = addUnit("length", "L:", suffix, 2, -50., 50., 10., 1.);
    Time = addUnit("time", "", "s", 1, 0., 1000., 1., 0.);
    // The selection node refers to units by ID, so the units must be in the scene before this
    // call.
    Selection->SetUnitNodeID("length", Length->GetID());
    Selection->SetUnitNodeID("time", Time->GetID());
  }
  // Adds a unit without assigning it to its quantity. A caller that wants it followed must also
  // pass its ID to SetUnitNodeID, as the constructor does and as a test does later to switch
  // units.
  vtkKSDLUnitNode* addUnit(const char* quantity, const char* prefix, const char* suffix, int precision, double min,
    double max, double coefficient, double offset)
  {
    vtkNew<vtkKSDLUnitNode> unit;
    unit->SetQuantity(quantity);
    unit->SetPrefix(prefix);
    unit->SetSuffix(suffix);
    unit->SetPrecision(precision);
    unit->SetMinimumValue(min);
    unit->SetMaximumValue(max);
    unit->SetDisplayCoefficient(coefficient);
    unit->SetDisplayOffset(offset);
    return vtkKSDLUnitNode::SafeDownCast(Scene->AddNode(unit));
  }
  // Owns the scene that the raw pointers below refer to, so they must not be used after this
  // struct is gone. Tests declare it before their widgets, so that the widgets are destroyed
  // first.
  vtkNew<vtkKSDLScene> Scene;
  vtkKSDLSelectionNode* Selection = nullptr;
  vtkKSDLUnitNode* Length = nullptr;
  vtkKSDLUnitNode* Time = nullptr;
};
/// Columns of the flag tables: the flags, then what the widget shows.
void addUnitColumns()
{
  // The flags are a plain int so that one table layout serves both widgets; each test casts them
  // back to its widget's own flag type. Names and types here must match the QFETCH calls, and the
  // rows must stream their values in this order.
  QTest::addColumn<int>("flags");
  QTest::addColumn<int>("decimals");
  QTest::addColumn<double>("singleStep");
  QTest::addColumn<QString>("prefix");
  QTest::addColumn<QString>("suffix");
  QTest::addColumn<double>("minimum");
  QTest::addColumn<double>("maximum");
  QTest::addColumn<bool>("scaled");
}

/// Compares what a spin box or slider widget shows with the table row.
template <class Widget>
void checkUnitProperties(Widget& widget, int decimals, double singleStep, const QString& prefix, const QString& suffix,
  double minimum, double maximum, bool scaled)
{
  // A failing QCOMPARE returns from this helper but not from the test that called it, so callers
  // must check QTest::currentTestFailed() afterwards.
  QCOMPARE(widget.decimals(), decimals);
  QCOMPARE(widget.singleStep(), singleStep);
  QCOMPARE(widget.prefix(), prefix);
  QCOMPARE(widget.suffix(), suffix);
  QCOMPARE(widget.minimum(), minimum);
  QCOMPARE(widget.maximum(), maximum);
  // Scaling has no getter of its own here: it counts as active when a value proxy is installed.
  QCOMPARE(widget.valueProxy() != nullptr, scaled);
}
} // namespace

// QTest runs each private slot as a test, and a slot ending in _data fills the table for the test
// of the same name. The class has no fields, and tests that need a scene build their own, so no
// test depends on what another left behind.
class qKSDLValueWidgetsTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void testSpinBoxDefaults();
  void testSpinBoxFlags_data();
  void testSpinBoxFlags();
  void testSpinBoxFollowsUnitChanges();
  void testSpinBoxSceneSwapAndNoScene();
  void testSpinBoxQuantity();
  void testSliderDefaults();
  void testSliderFlags_data();
  void testSliderFlags();
  void testSliderScalingShowsDisplayValues();
  void testSliderRangeReappliesPrecision();
  void testSliderFlagsApplyLater();
  void testSliderSceneSwapAndNoScene();
  void testSceneWithoutSelectionNode();
};

//-----------------------------------------------------------------------------
void qKSDLValueWidgetsTester::testSpinBoxDefaults()
{
  qKSDLSpinBox spinBox;
  QVERIFY(spinBox.quantity().isEmpty());
  QVERIFY(!spinBox.ksdlScene());
  // 31 is 63 without the bit 32. The literal pins the numeric flag values as well as the default
  // choice, so renumbering the enum fails here.
  QCOMPARE(int(spinBox.unitAwareProperties()), 31);
  QVERIFY(!spinBox.valueProxy());
  QVERIFY(spinBox.isEnabled());
  QCOMPARE(int(qKSDLSpinBox::All), 63);
  QCOMPARE(int(qKSDLSliderWidget::All), 63);
}

//-----------------------------------------------------------------------------
void qKSDLValueWidgetsTester::testSpinBoxFlags_data()
{
  addUnitColumns();
  // The untouched spin box: 2 decimals, step 1, range 0..99, no prefix or suffix.
  QTest::newRow("none") << 0 << 2 << 1.0 << ""
                        << "" << 0.0 << 99.0 << false;
  // The unit's 2 decimals equal the start value, so the step is what shows that Precision was
  // applied: it goes from 1 to 0.01, one unit of the last decimal.
  QTest::newRow("default") << int(qKSDLSpinBox::Prefix | qKSDLSpinBox::Suffix | qKSDLSpinBox::Precision |
                                  qKSDLSpinBox::MinimumValue | qKSDLSpinBox::MaximumValue)
                           << 2 << 0.01 << "L:"
                           << "mm" << -50.0 << 50.0 << false;
  QTest::newRow("prefix only") << int(qKSDLSpinBox::Prefix) << 2 << 1.0 << "L:"
                               << "" << 0.0 << 99.0 << false;
  // One limit can be followed without the other: the maximum drops to 50 while the minimum keeps
  // its own 0.
  QTest::newRow("suffix and max") << int(qKSDLSpinBox::Suffix | qKSDLSpinBox::MaximumValue) << 2 << 1.0 << ""
                                  << "mm" << 0.0 << 50.0 << false;
  QTest::newRow("minimum") << int(qKSDLSpinBox::MinimumValue) << 2 << 1.0 << ""
                           << "" << -50.0 << 99.0 << false;
  // Limits stay in scene units even when scaled: -50..50 is expected, not the displayed -499..501.
  QTest::newRow("all") << int(qKSDLSpinBox::All) << 2 << 0.01 << "L:"
                       << "mm" << -50.0 << 50.0 << true;
}

//-----------------------------------------------------------------------------
void qKSDLValueWidgetsTester::testSpinBoxFlags()
{
  QFETCH(int, flags);
  QFETCH(int, decimals);
  QFETCH(double, singleStep);
  QFETCH(QString, prefix);
  QFETCH(QString, suffix);
  QFETCH(double, minimum);
  QFETCH(double, maximum);
  QFETCH(bool, scaled);
  UnitScene units;
  qKSDLSpinBox spinBox;
  // These start values must be set before the scene, because attaching the scene overwrites those
  // whose flag is on. The ones still there afterwards prove that their flag was off.
  spinBox.setRange(0., 99.);
  spinBox.setDecimals(2);
  spinBox.setSingleStep(1.);
  spinBox.setUnitAwareProperties(qKSDLSpinBox::UnitAwareProperties(flags));
  spinBox.setQuantity("length");
  // Attached last, so that the first update from the unit already sees the row's flags and the
  // quantity.
  spinBox.setKSDLScene(units.Scene);
  QCOMPARE(spinBox.ksdlScene(), units.Scene.GetPointer());
  checkUnitProperties(spinBox, decimals, singleStep, prefix, suffix, minimum, maximum, scaled);
  // Stops here if the helper failed, since its QCOMPARE could not leave this function.
  if (QTest::currentTestFailed())
  {
    return;
  }
  // 2.5 lies inside the range of every row, so it is never clamped.
  spinBox.setValue(2.5);
  QCOMPARE(spinBox.value(), 2.5);
  // Shown in the unit's display space when scaled: 10 * 2.5 + 1.
  QCOMPARE(spinBox.displayedValue(), scaled ? 26.0 : 2.5);
}

//-----------------------------------------------------------------------------
void qKSDLValueWidgetsTester::testSpinBoxFollowsUnitChanges()
{
  UnitScene units;
  qKSDLSpinBox spinBox;
  spinBox.setQuantity("length");
  spinBox.setKSDLScene(units.Scene);
  QCOMPARE(spinBox.decimals(), 2);
  // An edit of the unit node reaches the widget through the selection node.
  units.Length->SetPrecision(4);
  QCOMPARE(spinBox.decimals(), 4);
  // The step follows the precision: 4 decimals give 0.0001.
  QCOMPARE(spinBox.singleStep(), 0.0001);
  units.Length->SetSuffix("cm");
  QCOMPARE(spinBox.suffix(), QString("cm"));
  // Another unit node for the quantity.
  vtkKSDLUnitNode* micro = units.addUnit("length", "", "um", 0, -5e4, 5e4, 1000., 0.);
  // Adding the unit node alone does not select it; this assignment makes the widget switch and
  // take over its properties.
  units.Selection->SetUnitNodeID("length", micro->GetID());
  QCOMPARE(spinBox.decimals(), 0);
  QCOMPARE(spinBox.suffix(), QString("um"));
  QCOMPARE(spinBox.maximum(), 5e4);
  // The old unit no longer counts.
  units.Length->SetSuffix("dm");
  QCOMPARE(spinBox.suffix(), QString("um"));
  // Units assigned by a copy of the selection node (as a scene read does).
  vtkNew<vtkKSDLSelectionNode> read;
  read->SetUnitNodeID("length", units.Length->GetID());
  units.Selection->Copy(read);
  // Checks first that the copy carried the unit ID over, so that a failure below points at the
  // widget and not at the node.
  QCOMPARE(QString(units.Selection->GetUnitNodeID("length")), QString(units.Length->GetID()));
  // "dm" and the 4 decimals were set on this unit earlier, "dm" while it was not followed. The
  // widget has to read the unit's current state on the switch, not just wait for its next change.
  QCOMPARE(spinBox.suffix(), QString("dm"));
  QCOMPARE(spinBox.decimals(), 4);
}

//-----------------------------------------------------------------------------
void qKSDLValueWidgetsTester::testSpinBoxSceneSwapAndNoScene()
{
  UnitScene first;
  UnitScene second("in");
  qKSDLSpinBox spinBox;
  spinBox.setQuantity("length");
  spinBox.setKSDLScene(first.Scene);
  QCOMPARE(spinBox.suffix(), QString("mm"));
  spinBox.setKSDLScene(second.Scene);
  QCOMPARE(spinBox.suffix(), QString("in"));
  QVERIFY(spinBox.isEnabled());
  // Only the new scene's selection node is observed.
  first.Length->SetPrecision(5);
  // The second scene's unit still has 2 decimals, so a 5 here would mean that the first scene is
  // still observed.
  QCOMPARE(spinBox.decimals(), 2);
  second.Length->SetPrecision(3);
  QCOMPARE(spinBox.decimals(), 3);
  // No scene: disabled, and no unit is followed any more.
  spinBox.setKSDLScene(nullptr);
  QVERIFY(!spinBox.isEnabled());
  QVERIFY(!spinBox.ksdlScene());
  second.Length->SetPrecision(1);
  // Detaching keeps the last applied values: 3 stays, neither reset nor changed to the 1 just set.
  QCOMPARE(spinBox.decimals(), 3);
  spinBox.setKSDLScene(second.Scene);
  QVERIFY(spinBox.isEnabled());
  // Attaching again reads the unit at once, so the precision set while detached arrives without a
  // further edit.
  QCOMPARE(spinBox.decimals(), 1);
}

//-----------------------------------------------------------------------------
void qKSDLValueWidgetsTester::testSpinBoxQuantity()
{
  UnitScene units;
  qKSDLSpinBox spinBox;
  spinBox.setKSDLScene(units.Scene);
  // No quantity yet: no unit node, nothing changes.
  QCOMPARE(spinBox.suffix(), QString());
  // Here the scene comes before the quantity, the reverse of the other spin box tests: either call
  // must trigger the update once both are known.
  spinBox.setQuantity("time");
  QCOMPARE(spinBox.quantity(), QString("time"));
  QCOMPARE(spinBox.suffix(), QString("s"));
  QCOMPARE(spinBox.decimals(), 1);
  // Setting the same quantity again takes nothing: a local change stays.
  spinBox.setSuffix("local");
  spinBox.setQuantity("time");
  QCOMPARE(spinBox.suffix(), QString("local"));
  // A quantity without a unit node leaves everything as it is.
  spinBox.setQuantity("mass");
  // Nothing is cleared when the lookup finds no unit: the local suffix and the 1 decimal from
  // "time" both survive.
  QCOMPARE(spinBox.suffix(), QString("local"));
  QCOMPARE(spinBox.decimals(), 1);
}

//-----------------------------------------------------------------------------
void qKSDLValueWidgetsTester::testSliderDefaults()
{
  qKSDLSliderWidget slider;
  QVERIFY(slider.quantity().isEmpty());
  QVERIFY(!slider.ksdlScene());
  // 39 is 63 without the bits 8 and 16, a different default from the spin box's 31.
  QCOMPARE(int(slider.unitAwareProperties()), 39);
  QCOMPARE(slider.orientation(), Qt::Horizontal);
  QVERIFY(!slider.valueProxy());
  // A new widget without a scene is enabled; it is an explicit setKSDLScene(nullptr) after a scene
  // that disables it.
  QVERIFY(slider.isEnabled());
  // Without a scene a quantity changes nothing visible.
  slider.setQuantity("length");
  QCOMPARE(slider.suffix(), QString());
  QCOMPARE(slider.decimals(), 2);
  slider.setOrientation(Qt::Vertical);
  QCOMPARE(slider.orientation(), Qt::Vertical);
  // The orientation must reach the inner slider too, not just be stored on the outer widget.
  QCOMPARE(slider.slider()->orientation(), Qt::Vertical);
}

//-----------------------------------------------------------------------------
void qKSDLValueWidgetsTester::testSliderFlags_data()
{
  addUnitColumns();
  // Range 0..99 before the unit. With Precision the step is a hundredth of
  // the order of the shown span (99 -> 1; scaled 990 -> 10), never below
  // the shown decimals.
  QTest::newRow("none") << 0 << 2 << 0.5 << ""
                        << "" << 0.0 << 99.0 << false;
  // The limits are not followed, so 0..99 stays. It is shown as 1..991: the offset cancels out of
  // the span, 990 is nearest to 1000, and a hundredth of that is 10.
  QTest::newRow("default") << int(qKSDLSliderWidget::Prefix | qKSDLSliderWidget::Suffix | qKSDLSliderWidget::Precision |
                                  qKSDLSliderWidget::Scaling)
                           << 2 << 10.0 << "L:"
                           << "mm" << 0.0 << 99.0 << true;
  QTest::newRow("precision") << int(qKSDLSliderWidget::Precision) << 2 << 1.0 << ""
                             << "" << 0.0 << 99.0 << false;
  // Without Precision the step stays 0.5, even though the range changes.
  QTest::newRow("limits") << int(qKSDLSliderWidget::MinimumValue | qKSDLSliderWidget::MaximumValue) << 2 << 0.5 << ""
                          << "" << -50.0 << 50.0 << false;
  // The unit's span of 100 is shown as 1000, which gives the step 10.
  QTest::newRow("all") << int(qKSDLSliderWidget::All) << 2 << 10.0 << "L:"
                       << "mm" << -50.0 << 50.0 << true;
}

//-----------------------------------------------------------------------------
void qKSDLValueWidgetsTester::testSliderFlags()
{
  QFETCH(int, flags);
  QFETCH(int, decimals);
  QFETCH(double, singleStep);
  QFETCH(QString, prefix);
  QFETCH(QString, suffix);
  QFETCH(double, minimum);
  QFETCH(double, maximum);
  QFETCH(bool, scaled);
  UnitScene units;
  qKSDLSliderWidget slider;
  slider.setRange(0., 99.);
  // 0.5 matches none of the steps computed from a span in the table (1 and 10), so a step left
  // alone can be recognised.
  slider.setSingleStep(0.5);
  slider.setUnitAwareProperties(qKSDLSliderWidget::UnitAwareProperties(flags));
  slider.setQuantity("length");
  slider.setKSDLScene(units.Scene);
  QCOMPARE(slider.ksdlScene(), units.Scene.GetPointer());
  checkUnitProperties(slider, decimals, singleStep, prefix, suffix, minimum, maximum, scaled);
  if (QTest::currentTestFailed())
  {
    return;
  }
}

//-----------------------------------------------------------------------------
void qKSDLValueWidgetsTester::testSliderScalingShowsDisplayValues()
{
  UnitScene units;
  qKSDLSliderWidget slider;
  // The default flags leave out the limits, so this range survives the scene. It has to hold 2.5
  // and the 5 that is typed in later.
  slider.setRange(-10., 10.);
  slider.setQuantity("length");
  slider.setKSDLScene(units.Scene);
  slider.setValue(2.5);
  QCOMPARE(slider.value(), 2.5);
  // Shown as 10 * value + 1.
  QCOMPARE(slider.spinBox()->displayedValue(), 26.0);
  // The inner slider works in scene units as well; the scaling appears in the spin box's displayed
  // value.
  QCOMPARE(slider.slider()->value(), 2.5);
  // A new display coefficient and offset of the unit reach the proxy.
  units.Length->SetDisplayCoefficient(0.1);
  units.Length->SetDisplayOffset(0.);
  QCOMPARE(slider.value(), 2.5);
  // 0.1 * 2.5 + 0 = 0.25: the shown number changes while the value stays.
  QCOMPARE(slider.spinBox()->displayedValue(), 0.25);
  // The pointer is kept to check further down that the same proxy object is still installed.
  auto* proxy = qobject_cast<ctkLinearValueProxy*>(slider.valueProxy());
  QVERIFY(proxy);
  QCOMPARE(proxy->coefficient(), 0.1);
  QCOMPARE(proxy->offset(), 0.0);
  // Typing a display value sets the value in scene units.
  slider.spinBox()->setDisplayedValue(0.5);
  // The inverse mapping: (0.5 - 0) / 0.1 = 5.
  QCOMPARE(slider.value(), 5.0);
  // Without Scaling, the next unit change leaves the installed scaling as
  // it is: nothing applied is undone.
  slider.setUnitAwareProperties(qKSDLSliderWidget::Suffix);
  units.Length->SetSuffix("cm");
  QVERIFY(slider.valueProxy() == proxy);
  QCOMPARE(slider.spinBox()->displayedValue(), 0.5);
  QCOMPARE(slider.suffix(), QString("cm"));
}

//-----------------------------------------------------------------------------
void qKSDLValueWidgetsTester::testSliderRangeReappliesPrecision()
{
  UnitScene units;
  qKSDLSliderWidget slider;
  // Precision alone keeps scaling out, so the spans below count as they are.
  slider.setUnitAwareProperties(qKSDLSliderWidget::Precision);
  slider.setQuantity("length");
  slider.setKSDLScene(units.Scene);
  slider.setRange(0., 500.);
  // The expected steps fit the power of ten nearest by difference: 500 is 400 away from 100 but
  // 500 away from 1000, so the step is 100 / 100 = 1. In the same way 5000 goes to 1000 and gives
  // 10.
  QCOMPARE(slider.singleStep(), 1.0);
  slider.setRange(0., 5000.);
  QCOMPARE(slider.singleStep(), 10.0);
  // A tiny span: never finer than the unit's decimals.
  slider.setRange(0., 0.05);
  // A hundredth of the order of 0.05 would be far below 0.01, the smallest step that 2 decimals
  // can show, so 0.01 is used.
  QCOMPARE(slider.singleStep(), 0.01);
  slider.setRange(0., 0.);
  // An empty range has no order of magnitude, so the step must fall back to the same lower bound.
  QCOMPARE(slider.singleStep(), 0.01);
  // One end of the range alone does the same.
  slider.setMaximum(500.);
  QCOMPARE(slider.singleStep(), 1.0);
  slider.setMinimum(-4500.);
  // The span counts, not the maximum: -4500..500 is 5000 wide.
  QCOMPARE(slider.singleStep(), 10.0);
  // Without Precision the range leaves the step alone.
  slider.setUnitAwareProperties(qKSDLSliderWidget::Suffix);
  // Set after Precision is dropped. 0.25 is no power of ten, so a recomputed step could not be
  // mistaken for it.
  slider.setSingleStep(0.25);
  slider.setRange(0., 5000.);
  QCOMPARE(slider.singleStep(), 0.25);
  // Unit limits followed together with Precision do not loop, and the step
  // comes from the unit's span (-50..50, shown 10 times larger).
  slider.setUnitAwareProperties(qKSDLSliderWidget::All);
  // With the limit flags on, a range change brings the unit's limits back, so the requested 0..1
  // does not last. That update sets the range itself, which is where a loop could arise.
  slider.setRange(0., 1.);
  QCOMPARE(slider.minimum(), -50.0);
  QCOMPARE(slider.maximum(), 50.0);
  QCOMPARE(slider.singleStep(), 10.0);
  // Dropping Scaling does not remove the proxy that is already installed.
  slider.setUnitAwareProperties(qKSDLSliderWidget::Precision | qKSDLSliderWidget::MaximumValue);
  units.Length->SetMaximumValue(-49.5);
  QCOMPARE(slider.maximum(), -49.5);
  // The range is now -50..-49.5. Its span of 0.5 is shown as 5, the nearest power of ten is 1, and
  // the step is 0.01.
  QCOMPARE(slider.singleStep(), 0.01);
}

//-----------------------------------------------------------------------------
void qKSDLValueWidgetsTester::testSliderFlagsApplyLater()
{
  UnitScene units;
  qKSDLSliderWidget slider;
  slider.setQuantity("length");
  slider.setKSDLScene(units.Scene);
  QCOMPARE(slider.suffix(), QString("mm"));
  QCOMPARE(slider.maximum(), 99.0);
  slider.setUnitAwareProperties(qKSDLSliderWidget::MaximumValue);
  // Changing the flags does not update the widget by itself; the new choice takes effect at the
  // next change of the unit, below.
  QCOMPARE(slider.maximum(), 99.0);
  units.Length->SetMaximumValue(40.);
  QCOMPARE(slider.maximum(), 40.0);
}

//-----------------------------------------------------------------------------
void qKSDLValueWidgetsTester::testSliderSceneSwapAndNoScene()
{
  UnitScene first;
  UnitScene second("in");
  qKSDLSliderWidget slider;
  slider.setQuantity("length");
  slider.setKSDLScene(first.Scene);
  QCOMPARE(slider.suffix(), QString("mm"));
  slider.setKSDLScene(second.Scene);
  QCOMPARE(slider.suffix(), QString("in"));
  first.Length->SetSuffix("ft");
  QCOMPARE(slider.suffix(), QString("in"));
  second.Length->SetSuffix("yd");
  QCOMPARE(slider.suffix(), QString("yd"));
  slider.setKSDLScene(nullptr);
  QVERIFY(!slider.isEnabled());
  second.Length->SetSuffix("mi");
  // As with the spin box, a detached slider keeps what it last showed.
  QCOMPARE(slider.suffix(), QString("yd"));
  slider.setKSDLScene(first.Scene);
  QVERIFY(slider.isEnabled());
  // "ft" was set while the slider followed the other scene, so returning to the first scene has to
  // read the unit again.
  QCOMPARE(slider.suffix(), QString("ft"));
}

//-----------------------------------------------------------------------------
void qKSDLValueWidgetsTester::testSceneWithoutSelectionNode()
{
  vtkNew<vtkKSDLScene> scene;
  // The scene may come with a selection node of its own, which has to go for this case to be
  // tested.
  if (vtkKSDLNode* selection = scene->GetNodeByID("vtkKSDLSelectionNodeSingleton"))
  {
    scene->RemoveNode(selection);
  }
  qKSDLSliderWidget slider;
  qKSDLSpinBox spinBox;
  slider.setQuantity("length");
  spinBox.setQuantity("length");
  slider.setKSDLScene(scene);
  spinBox.setKSDLScene(scene);
  // Being enabled depends on having a scene, not on finding a unit in it.
  QVERIFY(slider.isEnabled());
  QVERIFY(spinBox.isEnabled());
  QCOMPARE(slider.decimals(), 2);
  QCOMPARE(spinBox.suffix(), QString());
  // Scaling is in the slider's default flags, but with no unit to scale by no proxy is installed.
  QVERIFY(!slider.valueProxy());
}

//-----------------------------------------------------------------------------
int runValueWidgetsTest(int argc, char** argv)
{
  qKSDLValueWidgetsTester test;
  // qExec returns 0 when no test failed, so the result can serve as an exit code.
  return QTest::qExec(&test, argc, argv);
}

#include "qKSDLValueWidgetsTest.moc"
