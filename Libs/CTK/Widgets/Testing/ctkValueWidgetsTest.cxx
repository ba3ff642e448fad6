/*
 * Tests the spin box, the slider and the widget that combines them: how a value is rounded,
 * clamped, displayed and announced. Most tests set a value or send keys, then compare the stored
 * value, the shown text and the signals counted by a QSignalSpy. The inner Qt widgets are reached
 * through spinBox(), slider() and lineEdit(), which lets a test play the user while it reads the
 * result from the outer widget. The value proxy tests separate the stored value from the number on
 * screen. Each slot creates its own widgets, so their order does not matter.
 */
#include "ctkDoubleSlider.h"
#include "ctkDoubleSpinBox.h"
#include "ctkLinearValueProxy.h"
#include "ctkPopupWidget.h"
#include "ctkSliderWidget.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

class ctkValueWidgetsTest : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void spinBoxSetValue_data();
  void spinBoxSetValue();
  void spinBoxSetMode();
  void spinBoxRangeClampsValue();
  void spinBoxDecimalsByValue_data();
  void spinBoxDecimalsByValue();
  void spinBoxDecimalsByShortcuts();
  void spinBoxDecimalsByKey();
  void spinBoxTypedValue();
  void spinBoxValueProxy();
  void spinBoxRejectsNaN();
  void spinBoxDeletedWhileFocused();

  void doubleSliderValue_data();
  void doubleSliderValue();
  void doubleSliderInvalidStep();
  void doubleSliderProxy_data();
  void doubleSliderProxy();

  void sliderWidgetValue_data();
  void sliderWidgetValue();
  void sliderWidgetRangeSignals();
  void sliderWidgetTrackingOff();
  void sliderWidgetPopupSlider();
  void sliderWidgetSynchronizeDecimals();
  void sliderWidgetReset();
  void sliderWidgetTypingWithEcho_data();
  void sliderWidgetTypingWithEcho();
};

void ctkValueWidgetsTest::spinBoxSetValue_data()
{
  QTest::addColumn<double>("minimum");
  QTest::addColumn<double>("maximum");
  QTest::addColumn<int>("decimals");
  QTest::addColumn<double>("input");
  QTest::addColumn<double>("expected");
  QTest::addColumn<QString>("text");

  QTest::newRow("in range") << 0. << 100. << 2 << 12.34 << 12.34 << "12.34";
  QTest::newRow("rounded to decimals") << 0. << 100. << 2 << 12.345678 << 12.35 << "12.35";
  QTest::newRow("zero decimals") << 0. << 100. << 0 << 12.6 << 13. << "13";
  // The text keeps the set number of decimals even when the value is replaced by a bound.
  QTest::newRow("clamped to maximum") << 0. << 1. << 2 << 5. << 1. << "1.00";
  QTest::newRow("clamped to minimum") << -1. << 1. << 3 << -7.5 << -1. << "-1.000";
  // Rounding 1.006 to two decimals gives 1.01, which is above the maximum. The value therefore
  // stays at the bound itself, while the text shows the rounded number.
  QTest::newRow("max not reachable by rounding") << 0. << 1.006 << 2 << 1.006 << 1.006 << "1.01";
}

void ctkValueWidgetsTest::spinBoxSetValue()
{
  QFETCH(double, minimum);
  QFETCH(double, maximum);
  QFETCH(int, decimals);
  QFETCH(double, input);
  QFETCH(double, expected);
  QFETCH(QString, text);

  ctkDoubleSpinBox spinBox;
  spinBox.setDecimals(decimals);
  spinBox.setRange(minimum, maximum);
  // The spy is created after the range is set, so a signal from that step would not be counted.
  QSignalSpy spy(&spinBox, SIGNAL(valueChanged(double)));
  spinBox.setValue(input);
  QCOMPARE(spinBox.value(), expected);
  QCOMPARE(spinBox.cleanText(), text);
  // The box starts at 0, so a row that expects 0 would see no signal.
  QCOMPARE(spy.count(), expected == 0. ? 0 : 1);
  if (spy.count())
  {
    QCOMPARE(spy.at(0).at(0).toDouble(), expected);
  }
  QVERIFY(spinBox.value() >= minimum && spinBox.value() <= maximum);
}

void ctkValueWidgetsTest::spinBoxSetMode()
{
  ctkDoubleSpinBox spinBox;
  QCOMPARE(spinBox.setMode(), ctkDoubleSpinBox::SetIfDifferent);
  QSignalSpy spy(&spinBox, SIGNAL(valueChanged(double)));
  spinBox.setValue(3.);
  spinBox.setValue(3.001); // rounds to the same 3.00
  QCOMPARE(spy.count(), 1);
  // Emits although the value is the same, and does so without changing the mode.
  spinBox.setValueAlways(3.);
  QCOMPARE(spy.count(), 2);
  spinBox.setSetMode(ctkDoubleSpinBox::SetAlways);
  spinBox.setValue(3.);
  QCOMPARE(spy.count(), 3);
  // The explicit method overrides the mode the other way: nothing is emitted even under SetAlways.
  spinBox.setValueIfDifferent(3.);
  QCOMPARE(spy.count(), 3);
}

void ctkValueWidgetsTest::spinBoxRangeClampsValue()
{
  ctkDoubleSpinBox spinBox;
  spinBox.setRange(0., 10.);
  spinBox.setValue(8.);
  QSignalSpy spy(&spinBox, SIGNAL(valueChanged(double)));
  // Lowering the maximum below the value moves the value, and listeners hear of it once.
  spinBox.setMaximum(5.);
  QCOMPARE(spinBox.value(), 5.);
  QCOMPARE(spy.count(), 1);
  // A minimum above the maximum pulls the maximum up, so the range becomes 7..7 and the value has
  // to follow.
  spinBox.setMinimum(7.);
  QCOMPARE(spinBox.minimum(), 7.);
  QCOMPARE(spinBox.maximum(), 7.);
  QCOMPARE(spinBox.value(), 7.);
  spinBox.setRange(10., 2.); // inverted range collapses onto the minimum
  QCOMPARE(spinBox.maximum(), 10.);
  QCOMPARE(spinBox.value(), 10.);
}

void ctkValueWidgetsTest::spinBoxDecimalsByValue_data()
{
  QTest::addColumn<int>("options");
  QTest::addColumn<int>("decimals");
  QTest::addColumn<double>("value");
  QTest::addColumn<int>("expectedDecimals");
  QTest::addColumn<double>("expectedValue");

  // Held as an int because the column is declared as int; the test casts it back to the flags
  // type.
  const int byValue = ctkDoubleSpinBox::DecimalsByValue;
  // 0.125 needs three decimals and gets them, although two were set.
  QTest::newRow("more decimals kept") << byValue << 2 << 0.125 << 3 << 0.125;
  QTest::newRow("fewer decimals") << byValue << 2 << 0.5 << 1 << 0.5;
  // The set number is a lower limit here, so 0.5 keeps two decimals instead of falling to one.
  QTest::newRow("as min") << (byValue | ctkDoubleSpinBox::DecimalsAsMin) << 2 << 0.5 << 2 << 0.5;
  // The set number is an upper limit here, so 0.125 is rounded to 0.13.
  QTest::newRow("as max") << (byValue | ctkDoubleSpinBox::DecimalsAsMax) << 2 << 0.125 << 2 << 0.13;
  QTest::newRow("not by value") << 0 << 2 << 0.125 << 2 << 0.13;
  // One third has no short decimal form, so the four decimals that were set apply and the value
  // becomes 0.3333.
  QTest::newRow("repeating uses default") << byValue << 4 << 1. / 3. << 4 << 0.3333;
}

void ctkValueWidgetsTest::spinBoxDecimalsByValue()
{
  QFETCH(int, options);
  QFETCH(int, decimals);
  QFETCH(double, value);
  QFETCH(int, expectedDecimals);
  QFETCH(double, expectedValue);

  ctkDoubleSpinBox spinBox;
  // Has to come before setValue: the set number is the default that the options compare with.
  spinBox.setDecimals(decimals);
  spinBox.setDecimalsOption(ctkDoubleSpinBox::DecimalsOptions(options));
  spinBox.setValue(value);
  QCOMPARE(spinBox.decimals(), expectedDecimals);
  QCOMPARE(spinBox.value(), expectedValue);
}

void ctkValueWidgetsTest::spinBoxDecimalsByShortcuts()
{
  ctkDoubleSpinBox spinBox;
  spinBox.setDecimalsOption(ctkDoubleSpinBox::DecimalsByShortcuts);
  spinBox.setDecimals(2);
  spinBox.setValue(1.25);
  // Created after setDecimals, so it counts just the four changes made by keys: 3, 2, 1 and back
  // to 2.
  QSignalSpy decimalsSpy(&spinBox, SIGNAL(decimalsChanged(int)));
  QTest::keyClick(spinBox.spinBox(), Qt::Key_Plus, Qt::ControlModifier);
  QCOMPARE(spinBox.decimals(), 3);
  QCOMPARE(spinBox.cleanText(), QString("1.250"));
  QTest::keyClick(spinBox.spinBox(), Qt::Key_Minus, Qt::ControlModifier);
  QTest::keyClick(spinBox.spinBox(), Qt::Key_Minus, Qt::ControlModifier);
  QCOMPARE(spinBox.decimals(), 1);
  QCOMPARE(spinBox.value(), 1.3); // fewer decimals round the value
  QTest::keyClick(spinBox.spinBox(), Qt::Key_0, Qt::ControlModifier);
  // Ctrl+0 returns to the number given to setDecimals, not to the number before the last key.
  QCOMPARE(spinBox.decimals(), 2);
  QCOMPARE(decimalsSpy.count(), 4);

  // Without the option the shortcuts do nothing.
  spinBox.setDecimalsOption(ctkDoubleSpinBox::DecimalsOptions());
  QTest::keyClick(spinBox.spinBox(), Qt::Key_Plus, Qt::ControlModifier);
  QCOMPARE(spinBox.decimals(), 2);
}

void ctkValueWidgetsTest::spinBoxDecimalsByKey()
{
  ctkDoubleSpinBox spinBox;
  spinBox.setDecimalsOption(ctkDoubleSpinBox::DecimalsByKey);
  spinBox.setDecimals(1);
  spinBox.setRange(0., 10.);
  QLineEdit* edit = spinBox.lineEdit();
  // Setting the text from code sends no key events, so the end of editing is triggered by hand
  // below.
  edit->setText("2.345");
  QMetaObject::invokeMethod(spinBox.spinBox(), "editingFinished");
  QTest::keyClick(spinBox.spinBox(), Qt::Key_Enter);
  // The three decimals of the typed text win over the one that was set, and the value is not
  // rounded to 2.3.
  QCOMPARE(spinBox.decimals(), 3);
  QCOMPARE(spinBox.value(), 2.345);

  // Without DecimalsByKey extra decimals are refused by the validator.
  ctkDoubleSpinBox strict;
  strict.setDecimalsOption(ctkDoubleSpinBox::DecimalsOptions());
  strict.setDecimals(1);
  QString input("2.34");
  // validate() takes the text and the cursor position by reference, so both need variables. The
  // cursor stands at the end of the text.
  int pos = 4;
  QCOMPARE(strict.spinBox()->validate(input, pos), QValidator::Invalid);
  input = "2.3";
  pos = 3;
  QCOMPARE(strict.spinBox()->validate(input, pos), QValidator::Acceptable);
}

void ctkValueWidgetsTest::spinBoxTypedValue()
{
  ctkDoubleSpinBox spinBox;
  spinBox.setRange(-5., 5.);
  spinBox.setSuffix(" mm");
  QSignalSpy spy(&spinBox, SIGNAL(valueChanged(double)));
  // With everything selected, the first key replaces the old text instead of being inserted into
  // it.
  spinBox.lineEdit()->selectAll();
  QTest::keyClicks(spinBox.spinBox(), "3.5");
  QTest::keyClick(spinBox.spinBox(), Qt::Key_Enter);
  QCOMPARE(spinBox.value(), 3.5);
  QCOMPARE(spinBox.text(), QString("3.50 mm"));
  // Typing can pass through intermediate values, such as 3 before 3.5, so just a lower limit and
  // the last signal are checked.
  QVERIFY(spy.count() >= 1);
  QCOMPARE(spy.last().at(0).toDouble(), 3.5);
  spinBox.stepUp();
  QCOMPARE(spinBox.value(), 4.5);
  spinBox.setInvertedControls(true);
  // With inverted controls a step up lowers the value: 4.5 goes back to 3.5.
  spinBox.stepUp();
  QCOMPARE(spinBox.value(), 3.5);
}

void ctkValueWidgetsTest::spinBoxValueProxy()
{
  ctkDoubleSpinBox spinBox;
  spinBox.setRange(0., 1.);
  spinBox.setDecimals(1);
  ctkLinearValueProxy proxy;
  // The number shown is coefficient * value + offset.
  proxy.setCoefficient(1000.); // m shown as mm
  spinBox.setValueProxy(&proxy);
  spinBox.setValue(0.0123);
  // Decimals apply to the number shown: 0.0123 * 1000 = 12.3 fits one decimal, so the stored value
  // is not rounded to 0.0.
  QCOMPARE(spinBox.displayedValue(), 12.3);
  QCOMPARE(spinBox.cleanText(), QString("12.3"));
  QVERIFY(qAbs(spinBox.value() - 0.0123) < 1e-12);
  // The inner spin box works in displayed units, so its maximum is 1 * 1000.
  QCOMPARE(spinBox.spinBox()->maximum(), 1000.);
  // Changing the proxy refreshes the text at once, 12.3 + 1 = 13.3.
  proxy.setOffset(1.);
  QCOMPARE(spinBox.cleanText(), QString("13.3"));
  // Going back, (501 - 1) / 1000 = 0.5. The check has a tolerance because this conversion is done
  // in floating point.
  spinBox.setDisplayedValue(501.);
  QVERIFY(qAbs(spinBox.value() - 0.5) < 1e-12);
  // The proxy is declared after the spin box and is destroyed first, so it is detached while both
  // exist. The text then shows the stored value.
  spinBox.setValueProxy(nullptr);
  QCOMPARE(spinBox.cleanText(), QString("0.5"));
}

void ctkValueWidgetsTest::spinBoxDeletedWhileFocused()
{
  // Deleting a spin box whose editor has the focus sends the editor a
  // focus-out, which validates the text: it must not reach the spin box's
  // already destroyed part (the sanitizer run reports it).
  QWidget window;
  QLineEdit other(&window);
  // Created with new because the test deletes it by hand; the window forgets a child that is
  // deleted.
  ctkDoubleSpinBox* spinBox = new ctkDoubleSpinBox(&window);
  spinBox->move(0, 40);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // A widget can have the keyboard focus only in the active window, and activation may take some
  // turns of the event loop.
  QApplication::setActiveWindow(&window);
  spinBox->spinBox()->setFocus();
  QTRY_VERIFY(spinBox->spinBox()->hasFocus());
  // No Enter follows, so the text is still being edited when the focus is lost.
  QTest::keyClicks(spinBox->spinBox(), "12");
  delete spinBox;
  QVERIFY(!window.findChild<ctkDoubleSpinBox*>());
}

void ctkValueWidgetsTest::spinBoxRejectsNaN()
{
  ctkDoubleSpinBox spinBox;
  spinBox.setValue(2.);
  QTest::ignoreMessage(QtWarningMsg, "ctkDoubleSpinBox::setValue: NaN is not a valid value, ignored");
  // NaN compares false with both bounds, so clamping would not stop it and it has to be refused
  // explicitly. The old value stays.
  spinBox.setValue(qQNaN());
  QCOMPARE(spinBox.value(), 2.);
}

void ctkValueWidgetsTest::doubleSliderValue_data()
{
  QTest::addColumn<double>("minimum");
  QTest::addColumn<double>("maximum");
  QTest::addColumn<double>("step");
  QTest::addColumn<double>("input");
  QTest::addColumn<double>("expected");
  QTest::addColumn<int>("position");

  QTest::newRow("on step") << 0. << 1. << 0.1 << 0.3 << 0.3 << 3;
  // The handle can stand only on whole steps, 0.34 / 0.1 rounded to 3, while the value keeps what
  // was set.
  QTest::newRow("between steps kept exactly") << 0. << 1. << 0.1 << 0.34 << 0.34 << 3;
  // Positions count steps from the minimum: (-2.5 + 10) / 0.5 = 15.
  QTest::newRow("negative range") << -10. << 10. << 0.5 << -2.5 << -2.5 << 15;
  QTest::newRow("clamped") << 0. << 1. << 0.1 << 3. << 1. << 10;
}

void ctkValueWidgetsTest::doubleSliderValue()
{
  QFETCH(double, minimum);
  QFETCH(double, maximum);
  QFETCH(double, step);
  QFETCH(double, input);
  QFETCH(double, expected);
  QFETCH(int, position);

  ctkDoubleSlider slider;
  slider.setRange(minimum, maximum);
  slider.setSingleStep(step);
  QSignalSpy spy(&slider, SIGNAL(valueChanged(double)));
  slider.setValue(input);
  QCOMPARE(slider.value(), expected);
  QCOMPARE(slider.slider()->value(), position);
  QCOMPARE(spy.count(), 1);

  // Moving the integer slider gives the value of that step.
  slider.slider()->setValue(0);
  // Position 0 stands for the minimum, also when the range starts below zero.
  QCOMPARE(slider.value(), minimum);
}

void ctkValueWidgetsTest::doubleSliderInvalidStep()
{
  ctkDoubleSlider slider;
  slider.setSingleStep(0.5);
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("setSingleStep.*ignored"));
  // Positions are counted in steps, which a step of 0 makes impossible, so it is refused and the
  // old step kept.
  slider.setSingleStep(0.);
  QCOMPARE(slider.singleStep(), 0.5);
  QVERIFY(!slider.isValidStep(-1.));
}

void ctkValueWidgetsTest::doubleSliderProxy_data()
{
  // Range 0..10, step 0.5 (in proxy space), value 2.
  QTest::addColumn<double>("coefficient");
  QTest::addColumn<double>("offset");
  QTest::addColumn<int>("lastPosition");
  QTest::addColumn<int>("position");
  QTest::addColumn<double>("valueAtPositionZero");
  QTest::newRow("identity") << 1. << 0. << 20 << 4 << 0.;
  // Shown values run from 10 to 30, which is 20 / 0.5 = 40 steps. The value 2 is shown as 14, at
  // (14 - 10) / 0.5 = 8.
  QTest::newRow("scaling") << 2. << 10. << 40 << 8 << 0.;
  // Shown values run from -10 to 0, so position 0 is the value 10 and the value 2 is at (-2 + 10)
  // / 0.5 = 16.
  QTest::newRow("reversing") << -1. << 0. << 20 << 16 << 10.;
  // Shown values run from -15 to 5; the value 2 is shown as 1, at (1 + 15) / 0.5 = 32.
  QTest::newRow("reversing with offset") << -2. << 5. << 40 << 32 << 10.;
}

void ctkValueWidgetsTest::doubleSliderProxy()
{
  QFETCH(double, coefficient);
  QFETCH(double, offset);
  QFETCH(int, lastPosition);
  QFETCH(int, position);
  QFETCH(double, valueAtPositionZero);

  ctkLinearValueProxy proxy;
  proxy.setCoefficient(coefficient);
  proxy.setOffset(offset);
  ctkDoubleSlider slider;
  slider.setRange(0., 10.);
  slider.setSingleStep(0.5);
  slider.setValueProxy(&proxy);
  slider.setValue(2.);
  // The value read back is the one before the proxy, not the number shown.
  QCOMPARE(slider.value(), 2.);
  QCOMPARE(slider.slider()->maximum(), lastPosition);
  QCOMPARE(slider.slider()->value(), position);
  slider.slider()->setValue(0);
  QCOMPARE(slider.value(), valueAtPositionZero);
  slider.slider()->setValue(lastPosition);
  // The two ends of the slider are the two ends of 0..10, so whichever value position 0 has, the
  // last position has the other.
  QCOMPARE(slider.value(), 10. - valueAtPositionZero);
}

void ctkValueWidgetsTest::sliderWidgetValue_data()
{
  QTest::addColumn<int>("decimals");
  QTest::addColumn<double>("step");
  QTest::addColumn<double>("input");
  QTest::addColumn<double>("expected");

  QTest::newRow("opacity") << 2 << 0.1 << 0.456 << 0.46;
  QTest::newRow("integer") << 0 << 1. << 41.6 << 42.;
  // The test sets the range to -10..100, which is where this row and the next are clamped.
  QTest::newRow("above maximum") << 2 << 0.1 << 150. << 100.;
  QTest::newRow("below minimum") << 1 << 0.1 << -30. << -10.;
  QTest::newRow("negative") << 1 << 0.1 << -3.04 << -3.;
}

void ctkValueWidgetsTest::sliderWidgetValue()
{
  QFETCH(int, decimals);
  QFETCH(double, step);
  QFETCH(double, input);
  QFETCH(double, expected);

  ctkSliderWidget widget;
  widget.setRange(-10., 100.);
  widget.setDecimals(decimals);
  widget.setSingleStep(step);
  QSignalSpy spy(&widget, SIGNAL(valueChanged(double)));
  widget.setValue(input);
  QCOMPARE(widget.value(), expected);
  QCOMPARE(widget.spinBox()->value(), expected);
  // The slider keeps the clamped but unrounded input, 0.456 in the first row, while the spin box
  // and the widget report 0.46.
  QVERIFY(qAbs(widget.slider()->value() - qBound(-10., input, 100.)) < 1e-9);
  // Setting a value moves both the slider and the spin box, yet listeners must hear of one change.
  QCOMPARE(spy.count(), 1);
  QCOMPARE(spy.at(0).at(0).toDouble(), expected);
  QCOMPARE(widget.decimals(), decimals);
}

void ctkValueWidgetsTest::sliderWidgetRangeSignals()
{
  ctkSliderWidget widget;
  widget.setRange(0., 10.);
  widget.setValue(8.);
  QSignalSpy rangeSpy(&widget, SIGNAL(rangeChanged(double, double)));
  QSignalSpy valueSpy(&widget, SIGNAL(valueChanged(double)));
  // One call changes the range and, because 8 no longer fits, the value too; each is announced
  // once.
  widget.setMaximum(5.);
  QCOMPARE(rangeSpy.count(), 1);
  QCOMPARE(valueSpy.count(), 1);
  QCOMPARE(widget.value(), 5.);
  QCOMPARE(widget.slider()->maximum(), 5.);
  // The range is the same as before, so no further signal may come.
  widget.setRange(0., 5.);
  QCOMPARE(rangeSpy.count(), 1);
}

void ctkValueWidgetsTest::sliderWidgetTrackingOff()
{
  ctkSliderWidget widget;
  widget.setRange(0., 10.);
  widget.setSingleStep(1.);
  widget.setTracking(false);
  QSignalSpy changing(&widget, SIGNAL(valueIsChanging(double)));
  QSignalSpy changed(&widget, SIGNAL(valueChanged(double)));
  // The first slider() is the double slider, the second the Qt slider inside it. With a minimum of
  // 0 and a step of 1 its positions equal the values.
  QSlider* slider = widget.slider()->slider();
  // Marks the handle as held, so the position changes that follow count as a drag.
  slider->setSliderDown(true);
  slider->setSliderPosition(3);
  slider->setSliderPosition(6);
  QCOMPARE(changing.count(), 2);
  QCOMPARE(changed.count(), 0);
  QCOMPARE(widget.value(), 0.); // the value before the drag until release
  // Releasing the handle commits the last position; the 3 on the way is never announced as a
  // changed value.
  slider->setSliderDown(false);
  QCOMPARE(changed.count(), 1);
  QCOMPARE(changed.at(0).at(0).toDouble(), 6.);
  QCOMPARE(widget.value(), 6.);
}

void ctkValueWidgetsTest::sliderWidgetPopupSlider()
{
  QWidget window;
  ctkSliderWidget* widget = new ctkSliderWidget(&window);
  QVERIFY(!widget->popup());
  widget->setPopupSlider(true);
  QVERIFY(widget->hasPopupSlider());
  QVERIFY(widget->popup());
  // The slider moves into the popup, which is attached to the spin box that stays visible.
  QCOMPARE(widget->slider()->parentWidget(), static_cast<QWidget*>(widget->popup()));
  QCOMPARE(widget->popup()->baseWidget(), static_cast<QWidget*>(widget->spinBox()));
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  widget->popup()->showPopup();
  QVERIFY(widget->popup()->isOpen());
  widget->setValue(12.);
  // The slider is still kept up to date while it lives in the popup.
  QCOMPARE(widget->slider()->value(), 12.);
  widget->setPopupSlider(false);
  QVERIFY(!widget->popup());
  // The slider returns to the widget when the popup goes; left as the popup's child it would be
  // deleted with it.
  QCOMPARE(widget->slider()->parentWidget(), static_cast<QWidget*>(widget));
}

void ctkValueWidgetsTest::sliderWidgetSynchronizeDecimals()
{
  QWidget parent;
  ctkSliderWidget* a = new ctkSliderWidget(&parent);
  ctkSliderWidget* b = new ctkSliderWidget(&parent);
  // Siblings are the widgets with the same parent. The option works in one direction, from the
  // widget that has it to the others.
  a->setSynchronizeSiblings(ctkSliderWidget::SynchronizeDecimals | ctkSliderWidget::SynchronizeWidth);
  a->setDecimals(4);
  QCOMPARE(b->decimals(), 4);
  b->setDecimals(1); // b does not synchronize its siblings
  QCOMPARE(a->decimals(), 4);
}

void ctkValueWidgetsTest::sliderWidgetReset()
{
  ctkSliderWidget widget;
  widget.setRange(-5., 5.);
  widget.setValue(3.);
  widget.reset();
  // Reset goes to 0 when the range contains it.
  QCOMPARE(widget.value(), 0.);
  widget.setRange(1., 5.);
  widget.reset();
  // 0 lies below the range 1..5, so reset ends at the nearest bound.
  QCOMPARE(widget.value(), 1.);
}

void ctkValueWidgetsTest::sliderWidgetTypingWithEcho_data()
{
  QTest::addColumn<double>("start");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<double>("expected");
  QTest::addColumn<QString>("expectedText");
  // The first key already gives a new value ("0"), which comes straight back.
  QTest::newRow("1 -> 0.4") << 1. << "0.4" << 0.4 << "0.4";
  QTest::newRow("1 -> 0.25") << 1. << "0.25" << 0.25 << "0.25";
  // After "0", "0." and "0.0" the value is still 0. Rewriting the text for the returning value
  // would put the next key in the wrong place.
  QTest::newRow("0.5 -> 0.05") << 0.5 << "0.05" << 0.05 << "0.05";
  // Here the first key changes nothing, so the first value to come back is the one after "0.7".
  QTest::newRow("0 -> 0.75") << 0. << "0.75" << 0.75 << "0.75";
}

void ctkValueWidgetsTest::sliderWidgetTypingWithEcho()
{
  QFETCH(double, start);
  QFETCH(QString, typed);
  QFETCH(double, expected);
  QFETCH(QString, expectedText);
  ctkSliderWidget widget;
  widget.setRange(0., 1.);
  widget.setSingleStep(0.05);
  widget.setValue(start);
  // A panel writes each new value to its node and shows the node again when
  // the node reports the change: the value comes back while the user types.
  int echoes = 0;
  QObject::connect(&widget, &ctkSliderWidget::valueChanged, &widget, [&widget, &echoes](double value) {
    ++echoes;
    // Setting the value from inside its own signal ends at once, because a value equal to the
    // current one is not announced again.
    widget.setValue(value);
  });
  widget.spinBox()->lineEdit()->selectAll();
  QTest::keyClicks(widget.spinBox()->spinBox(), typed);
  // Makes sure that the value really came back during typing; otherwise the test would prove
  // nothing.
  QVERIFY(echoes >= 1);
  QCOMPARE(widget.value(), expected);
  // The text must be as typed, without zeros added to fill up the decimals.
  QCOMPARE(widget.spinBox()->cleanText(), expectedText);
  QTest::keyClick(widget.spinBox()->spinBox(), Qt::Key_Enter);
  // Enter ends the editing and must not round or replace the value.
  QCOMPARE(widget.value(), expected);
}

// Returns the number of failed tests, so 0 means success. A QApplication must already exist, since
// the slots create widgets.
int runValueWidgetsTest(int argc, char** argv)
{
  ctkValueWidgetsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ctkValueWidgetsTest.moc"
