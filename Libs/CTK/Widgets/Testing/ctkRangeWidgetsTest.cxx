/*
 * Checks a family of value-range widgets by setting values through their API, their child widgets
 * or mouse events, then comparing getters and counting signals with QSignalSpy. Qt Test runs the
 * private slots of the test object in declaration order, and calls a slot ending in _data first to
 * fill the rows that its partner fetches by column name. Every test builds its own widgets on the
 * stack, so no state passes from one to the next. The double-valued tests also look at the integer
 * slider inside, because its positions show how values map to steps.
 */
#include "ctkCoordinatesWidget.h"
#include "ctkDoubleRangeSlider.h"
#include "ctkLinearValueProxy.h"
#include "ctkRangeSlider.h"
#include "ctkRangeWidget.h"

#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>

#include <cmath>

namespace
{
/// A range slider that records the handle options it is asked for.
class PaletteRangeSlider : public ctkRangeSlider
{
public:
  using ctkRangeSlider::ctkRangeSlider;
  // Mutable because the hooks that count are const: they are called while painting and must not
  // alter the slider otherwise.
  mutable int MinimumCalls = 0;
  mutable int MaximumCalls = 0;

protected:
  void initMinimumSliderStyleOption(QStyleOptionSlider* option) const override
  {
    // The base class fills the option first; without this call the handle would be painted from an
    // incomplete option.
    ctkRangeSlider::initMinimumSliderStyleOption(option);
    ++MinimumCalls;
  }
  void initMaximumSliderStyleOption(QStyleOptionSlider* option) const override
  {
    ctkRangeSlider::initMaximumSliderStyleOption(option);
    ++MaximumCalls;
  }
};
} // namespace

class ctkRangeWidgetsTest : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void rangeSliderValues_data();
  void rangeSliderValues();
  void rangeSliderDrag();
  void doubleRangeSliderValues();
  void doubleRangeSliderSetSlider();
  void doubleRangeSliderProxy_data();
  void doubleRangeSliderProxy();
  void rangeWidget();
  void rangeWidgetDecimals();
  void coordinatesWidget();
  void coordinatesWidgetNormalized();
};

void ctkRangeWidgetsTest::rangeSliderValues_data()
{
  QTest::addColumn<int>("min");
  QTest::addColumn<int>("max");
  QTest::addColumn<int>("expectedMin");
  QTest::addColumn<int>("expectedMax");
  // The starting values are 30 and 40, so each row changes both ends. "swapped" passes 60 and 10
  // and expects them sorted to 10 and 60; "clamped" passes -5 and 500 and expects the limits of
  // the range 0..99.
  QTest::newRow("ordered") << 10 << 60 << 10 << 60;
  QTest::newRow("swapped") << 60 << 10 << 10 << 60;
  QTest::newRow("clamped") << -5 << 500 << 0 << 99;
}

// Runs once per row. The slider starts from values that differ from every row, so exactly one
// valuesChanged is due even though both ends move in the call.
void ctkRangeWidgetsTest::rangeSliderValues()
{
  QFETCH(int, min);
  QFETCH(int, max);
  QFETCH(int, expectedMin);
  QFETCH(int, expectedMax);
  ctkRangeSlider slider(Qt::Horizontal);
  slider.setRange(0, 99);
  slider.setValues(30, 40);
  QSignalSpy spy(&slider, SIGNAL(valuesChanged(int, int)));
  slider.setValues(min, max);
  QCOMPARE(slider.minimumValue(), expectedMin);
  QCOMPARE(slider.maximumValue(), expectedMax);
  QCOMPARE(slider.minimumPosition(), expectedMin);
  QCOMPARE(spy.count(), 1);
  // With an expected maximum of 60 this asks for 61, one past the upper value. In the "clamped"
  // row 99 + 1 would leave the range, so 99 is used and the two values meet.
  slider.setMinimumValue(expectedMax + 1 > 99 ? 99 : expectedMax + 1); // pushes the maximum
  QVERIFY(slider.minimumValue() <= slider.maximumValue());
  slider.setRange(20, 30); // values follow the range
  QVERIFY(slider.minimumValue() >= 20 && slider.maximumValue() <= 30);
}

// Drags the upper handle with mouse events and checks that the lower one stays put. The window
// must be exposed first, since the counters rise only once the slider has painted.
void ctkRangeWidgetsTest::rangeSliderDrag()
{
  PaletteRangeSlider slider(Qt::Horizontal);
  slider.setRange(0, 100);
  slider.setValues(20, 80);
  slider.resize(220, 30);
  slider.show();
  QVERIFY(QTest::qWaitForWindowExposed(&slider));
  QVERIFY(slider.MinimumCalls > 0 && slider.MaximumCalls > 0); // painting asked both

  // Find the maximum handle on screen and drag it left.
  QStyleOptionSlider option;
  // The slider's own option hooks are protected, so an equivalent option is built by hand. Its
  // range and position must match the values set above, or the style would return a rectangle
  // where there is no handle.
  option.initFrom(&slider);
  option.orientation = Qt::Horizontal;
  option.minimum = 0;
  option.maximum = 100;
  option.sliderPosition = 80;
  const QRect handle = slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
  QSignalSpy maxSpy(&slider, SIGNAL(maximumValueChanged(int)));
  QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, handle.center());
  QVERIFY(slider.isSliderDown());
  // The event is built by hand because the left button has to be reported as held during the move,
  // and QTest::mouseMove takes no button argument.
  QMouseEvent move(QEvent::MouseMove, QPointF(handle.center() - QPoint(40, 0)), Qt::LeftButton, Qt::LeftButton,
    Qt::NoModifier);
  QApplication::sendEvent(&slider, &move);
  QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, handle.center() - QPoint(40, 0));
  // How far 40 pixels carry the handle depends on the style's handle size, so the test checks the
  // direction and not an exact value. The distance is about a fifth of the 220 pixel width, too
  // short to reach the lower handle at 20.
  QVERIFY(slider.maximumValue() < 80);
  QCOMPARE(slider.minimumValue(), 20);
  QVERIFY(maxSpy.count() >= 1);
}

void ctkRangeWidgetsTest::doubleRangeSliderValues()
{
  ctkDoubleRangeSlider slider;
  slider.setRange(-1., 1.);
  slider.setSingleStep(0.01);
  QSignalSpy spy(&slider, SIGNAL(valuesChanged(double, double)));
  // Passed in the wrong order on purpose: the smaller number has to become the minimum.
  slider.setValues(0.256, -0.5);
  QCOMPARE(slider.minimumValue(), -0.5);
  QCOMPARE(slider.maximumValue(), 0.256); // kept exactly
  QCOMPARE(spy.count(), 1);
  // A position is the distance from the range minimum in steps: (-0.5 + 1) / 0.01 = 50. For the
  // upper value (0.256 + 1) / 0.01 = 125.6, which rounds to 126, while the double value above
  // keeps 0.256.
  QCOMPARE(slider.slider()->minimumValue(), 50);
  QCOMPARE(slider.slider()->maximumValue(), 126);
  // A move of the integer slider gives a value on the step grid.
  slider.slider()->setMaximumValue(150);
  // Position 150 reads back as -1 + 150 * 0.01 = 0.5. The tolerance absorbs the floating-point
  // error of that sum.
  QVERIFY(std::fabs(slider.maximumValue() - 0.5) < 1e-12);
  // The upper value is 0.5 at this point, so lowering the range maximum to 0.2 has to pull it
  // down.
  slider.setMaximum(0.2);
  QVERIFY(slider.maximumValue() <= 0.2);
}

// Swaps the inner integer slider and checks that the new one is taken over in full: it is
// reparented, inherits the symmetric-move setting, loses its vertical orientation and drives the
// outer signals.
void ctkRangeWidgetsTest::doubleRangeSliderSetSlider()
{
  ctkDoubleRangeSlider slider;
  slider.setRange(0., 10.);
  slider.setValues(2., 8.);
  slider.setSymmetricMoves(true);
  PaletteRangeSlider* replacement = new PaletteRangeSlider(Qt::Vertical);
  slider.setSlider(replacement);
  QCOMPARE(slider.slider(), static_cast<ctkRangeSlider*>(replacement));
  QCOMPARE(replacement->parentWidget(), static_cast<QWidget*>(&slider));
  QVERIFY(replacement->symmetricMoves());
  QCOMPARE(replacement->orientation(), Qt::Horizontal);
  QSignalSpy spy(&slider, SIGNAL(minimumValueChanged(double)));
  // Moving the replacement directly shows that its signals are connected. With the range starting
  // at 0 and no single step set, position 4 stands for 4.
  replacement->setMinimumValue(4);
  QCOMPARE(spy.count(), 1);
  QCOMPARE(slider.minimumValue(), 4.);
}

void ctkRangeWidgetsTest::doubleRangeSliderProxy_data()
{
  // Range 0..10, step 0.5 (in proxy space), values 2 and 6; then the lower
  // integer handle is moved two positions down.
  QTest::addColumn<double>("coefficient");
  QTest::addColumn<double>("offset");
  QTest::addColumn<int>("lastPosition");
  QTest::addColumn<int>("lowerHandle");
  QTest::addColumn<int>("upperHandle");
  QTest::addColumn<double>("movedMinimum");
  QTest::addColumn<double>("movedMaximum");
  QTest::newRow("identity") << 1. << 0. << 20 << 4 << 12 << 1. << 6.;
  // The proxy maps v to 2v + 10, so 0..10 becomes 10..30, or 40 steps of 0.5. Value 2 maps to 14,
  // position (14 - 10) / 0.5 = 8. Two positions down is 13 in proxy space, which is 1.5.
  QTest::newRow("scaling") << 2. << 10. << 40 << 8 << 24 << 1.5 << 6.;
  QTest::newRow("reversing") << -1. << 0. << 20 << 8 << 16 << 2. << 7.;
  // A negative coefficient swaps the handles. With 5 - 2v the range becomes -15..5; value 6 maps
  // to -7, position 16, and so sits on the lower handle. Moving that to 14 gives -8, which is 6.5:
  // the maximum changes and the minimum stays 2.
  QTest::newRow("reversing with offset") << -2. << 5. << 40 << 16 << 32 << 2. << 6.5;
}

void ctkRangeWidgetsTest::doubleRangeSliderProxy()
{
  QFETCH(double, coefficient);
  QFETCH(double, offset);
  QFETCH(int, lastPosition);
  QFETCH(int, lowerHandle);
  QFETCH(int, upperHandle);
  QFETCH(double, movedMinimum);
  QFETCH(double, movedMaximum);

  // Declared before the slider and the widget, so it is destroyed after both of them.
  ctkLinearValueProxy proxy;
  proxy.setCoefficient(coefficient);
  proxy.setOffset(offset);
  ctkDoubleRangeSlider slider;
  slider.setRange(0., 10.);
  slider.setSingleStep(0.5);
  slider.setValueProxy(&proxy);
  slider.setValues(2., 6.);
  QCOMPARE(slider.minimumValue(), 2.);
  QCOMPARE(slider.maximumValue(), 6.);
  QCOMPARE(slider.slider()->minimum(), 0);
  QCOMPARE(slider.slider()->maximum(), lastPosition);
  QCOMPARE(slider.slider()->minimumValue(), lowerHandle);
  QCOMPARE(slider.slider()->maximumValue(), upperHandle);

  QSignalSpy minSpy(&slider, SIGNAL(minimumValueChanged(double)));
  QSignalSpy maxSpy(&slider, SIGNAL(maximumValueChanged(double)));
  slider.slider()->setMinimumValue(lowerHandle - 2);
  QVERIFY(std::fabs(slider.minimumValue() - movedMinimum) < 1e-12);
  QVERIFY(std::fabs(slider.maximumValue() - movedMaximum) < 1e-12);
  // One signal is due from the end that moved and none from the other. In the reversing rows,
  // moving the lower handle must report a new maximum and stay silent about the minimum.
  QCOMPARE(minSpy.count(), movedMinimum != 2. ? 1 : 0);
  QCOMPARE(maxSpy.count(), movedMaximum != 6. ? 1 : 0);

  // Values beyond the range are clamped, and the handles reach both ends.
  slider.setValues(-5., 50.);
  QCOMPARE(slider.minimumValue(), 0.);
  QCOMPARE(slider.maximumValue(), 10.);
  QCOMPARE(slider.slider()->minimumValue(), 0);
  QCOMPARE(slider.slider()->maximumValue(), lastPosition);

  // The range widget hands its proxy to its slider.
  ctkRangeWidget widget;
  widget.setRange(0., 10.);
  widget.setSingleStep(0.5);
  widget.setValueProxy(&proxy);
  widget.setValues(2., 6.);
  QCOMPARE(widget.slider()->slider()->maximum(), lastPosition);
  QCOMPARE(widget.slider()->slider()->minimumValue(), lowerHandle);
  QCOMPARE(widget.slider()->slider()->maximumValue(), upperHandle);
  QCOMPARE(widget.minimumValue(), 2.);
  QCOMPARE(widget.maximumValue(), 6.);
}

// Follows a change between the widget's parts: from the widget to its spin boxes, and from a spin
// box back to the widget and the inner slider, with one signal per change.
void ctkRangeWidgetsTest::rangeWidget()
{
  ctkRangeWidget widget;
  widget.setRange(0., 255.);
  widget.setValues(10., 200.);
  QCOMPARE(widget.minimumValue(), 10.);
  QCOMPARE(widget.maximumValue(), 200.);
  QCOMPARE(widget.minimumSpinBox()->value(), 10.);
  QCOMPARE(widget.maximumSpinBox()->value(), 200.);
  // The spin boxes cannot cross.
  QCOMPARE(widget.minimumSpinBox()->maximum(), 200.);
  QCOMPARE(widget.maximumSpinBox()->minimum(), 10.);

  QSignalSpy valuesSpy(&widget, SIGNAL(valuesChanged(double, double)));
  QSignalSpy minSpy(&widget, SIGNAL(minimumValueChanged(double)));
  widget.minimumSpinBox()->setValue(50.);
  QCOMPARE(widget.minimumValue(), 50.);
  QCOMPARE(widget.slider()->minimumValue(), 50.);
  QCOMPARE(minSpy.count(), 1);
  QCOMPARE(valuesSpy.count(), 1);

  // The upper value is 200, so the new limit of 100 has to lower both the widget's value and its
  // spin box. reset() then widens the selection to the full range, 0..100.
  widget.setMaximum(100.);
  QCOMPARE(widget.maximumValue(), 100.);
  QCOMPARE(widget.maximumSpinBox()->value(), 100.);
  widget.reset();
  QCOMPARE(widget.minimumValue(), 0.);
  QCOMPARE(widget.maximumValue(), 100.);
}

void ctkRangeWidgetsTest::rangeWidgetDecimals()
{
  ctkRangeWidget widget;
  widget.setRange(0., 1.);
  widget.setSingleStep(0.01);
  widget.setDecimals(2);
  // The spin box holds two decimals, so 0.123 shows as 0.12.
  widget.setValues(0.123, 0.987);
  QCOMPARE(widget.minimumSpinBox()->value(), 0.12);
  QCOMPARE(widget.decimals(), 2);
  widget.setSuffix(" %");
  QCOMPARE(widget.maximumSpinBox()->suffix(), QString(" %"));
}

void ctkRangeWidgetsTest::coordinatesWidget()
{
  ctkCoordinatesWidget widget;
  QCOMPARE(widget.dimension(), 3);
  QSignalSpy spy(&widget, SIGNAL(coordinatesChanged(double*)));
  double point[3] = { 1.5, -2., 3.25 };
  widget.setCoordinates(point);
  QCOMPARE(spy.count(), 1);
  QCOMPARE(widget.coordinates()[0], 1.5);
  QCOMPARE(widget.coordinates()[2], 3.25);
  QCOMPARE(widget.coordinatesAsString(), QString("1.5,-2,3.25"));
  // Editing one spin box has to update the stored vector and emit again, which takes the count
  // from 1 to 2.
  widget.spinBox(1)->setValue(4.);
  QCOMPARE(spy.count(), 2);
  QCOMPARE(widget.coordinates()[1], 4.);
  widget.setDimension(2);
  QCOMPARE(widget.dimension(), 2);
  widget.setCoordinatesAsString("7,8");
  QCOMPARE(widget.coordinates()[1], 8.);
  // The first coordinate is 7 after the string was parsed, so the new range clamps it to 5.
  widget.setRange(0., 5.);
  QCOMPARE(widget.coordinates()[0], 5.);
}

// In normalized mode the coordinates form a unit vector. (3, 0, 4) has length 5 and becomes (0.6,
// 0, 0.8), and the range becomes -1..1.
void ctkRangeWidgetsTest::coordinatesWidgetNormalized()
{
  ctkCoordinatesWidget widget;
  widget.setDecimals(4);
  widget.setNormalized(true);
  QCOMPARE(widget.minimum(), -1.);
  widget.setCoordinates(3., 0., 4.);
  QVERIFY(std::fabs(widget.coordinates()[0] - 0.6) < 1e-9);
  QVERIFY(std::fabs(widget.coordinates()[2] - 0.8) < 1e-9);
  // The user sets z: x scales so that the vector stays of unit length.
  widget.spinBox(2)->setValue(0.);
  // With z and y at 0, x has to grow from 0.6 to 1. The tolerance is looser than above, matching
  // the four decimals of the spin boxes.
  QVERIFY(std::fabs(widget.coordinates()[0] - 1.) < 1e-4);
  const double* c = widget.coordinates();
  QVERIFY(std::fabs(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]) - 1.) < 1e-4);
}

// The caller must have created a QApplication, since the tests build widgets. The result is that
// of qExec: zero when every test passed.
int runRangeWidgetsTest(int argc, char** argv)
{
  ctkRangeWidgetsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ctkRangeWidgetsTest.moc"
