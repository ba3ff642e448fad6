/*
 * Qt Test cases for a colour picker button and the colour dialog behind it. Most of the dialog
 * answers are faked by installing a colour provider, a function that ctkColorDialog calls in place
 * of showing a modal window; the provider is shared by the whole process and is taken out after
 * each test. One test does open the real dialog and closes it from timers. The button's signals
 * are counted with QSignalSpy to show that unchanged or cancelled colours stay silent.
 */
#include "ctkColorDialog.h"
#include "ctkColorPickerButton.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

class ctkColorWidgetsTest : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void cleanup();
  void setColor_data();
  void setColor();
  void displayColorName();
  void dialogOptions();
  void changeColorUsesDialogAnswer_data();
  void changeColorUsesDialogAnswer();
  void clickOpensDialog();
  void colorDialogTabs();
  void colorDialogRealDialogCancelled();
};

// Qt Test calls this after each test function and each data row, also when a check failed and
// returned early. The providers hold local variables by reference, so one left installed would use
// variables that no longer exist.
void ctkColorWidgetsTest::cleanup()
{
  ctkColorDialog::setColorProvider(nullptr);
}

void ctkColorWidgetsTest::setColor_data()
{
  QTest::addColumn<QColor>("color");
  QTest::addColumn<int>("signalCount");
  // A new button is already black, so setting black is no change and sends no signal.
  QTest::newRow("same as default") << QColor(Qt::black) << 0;
  QTest::newRow("red") << QColor(Qt::red) << 1;
  QTest::newRow("translucent") << QColor(10, 20, 30, 40) << 1;
}

void ctkColorWidgetsTest::setColor()
{
  QFETCH(QColor, color);
  QFETCH(int, signalCount);
  ctkColorPickerButton button;
  QSignalSpy spy(&button, SIGNAL(colorChanged(QColor)));
  button.setColor(color);
  QCOMPARE(button.color(), color);
  QCOMPARE(spy.count(), signalCount);
  // The spy is empty in the row that expects no signal, and at(0) would then be out of range.
  if (signalCount)
  {
    QCOMPARE(spy.at(0).at(0).value<QColor>(), color);
  }
  // Setting the same colour again must leave the count as it was.
  button.setColor(color);
  QCOMPARE(spy.count(), signalCount);
  QCOMPARE(button.property("color").value<QColor>(), color);
}

void ctkColorWidgetsTest::displayColorName()
{
  ctkColorPickerButton button;
  button.setColor(QColor(255, 0, 0));
  QVERIFY(button.displayColorName());
  // Both widths are taken with the same colour, so the difference comes from hiding the name
  // alone.
  const int withName = button.sizeHint().width();
  button.setDisplayColorName(false);
  QVERIFY(!button.displayColorName());
  QVERIFY(button.sizeHint().width() < withName);
  QSignalSpy nameSpy(&button, SIGNAL(colorNameChanged(QString)));
  button.setColorName("Bone");
  QCOMPARE(button.colorName(), QString("Bone"));
  QCOMPARE(nameSpy.count(), 1);
}

void ctkColorWidgetsTest::dialogOptions()
{
  ctkColorPickerButton button;
  // 13 is 1 + 4 + 8, a combination of three bits; the checks below name the flags that must be set
  // and one that must not.
  button.setDialogOptions(ctkColorPickerButton::ColorDialogOptions(13));
  const ctkColorPickerButton::ColorDialogOptions options = button.dialogOptions();
  QVERIFY(options.testFlag(ctkColorPickerButton::ShowAlphaChannel));
  QVERIFY(!options.testFlag(ctkColorPickerButton::NoButtons));
  QVERIFY(options.testFlag(ctkColorPickerButton::DontUseNativeDialog));
  QVERIFY(options.testFlag(ctkColorPickerButton::UseCTKColorDialog));
}

void ctkColorWidgetsTest::changeColorUsesDialogAnswer_data()
{
  QTest::addColumn<QColor>("answer");
  QTest::addColumn<QString>("answerName");
  QTest::addColumn<QColor>("expected");
  QTest::addColumn<int>("signalCount");
  QTest::newRow("chosen") << QColor(Qt::green) << "Muscle" << QColor(Qt::green) << 1;
  // An invalid colour is how the dialog reports a cancel: the button keeps its blue and sends
  // nothing.
  QTest::newRow("cancelled") << QColor() << QString() << QColor(Qt::blue) << 0;
}

void ctkColorWidgetsTest::changeColorUsesDialogAnswer()
{
  QFETCH(QColor, answer);
  QFETCH(QString, answerName);
  QFETCH(QColor, expected);
  QFETCH(int, signalCount);

  QColor asked;
  QColorDialog::ColorDialogOptions askedOptions;
  // Stands in for the dialog: it records what the button asked for, leaves a name for the button
  // to pick up, and returns the row's answer without opening a window.
  ctkColorDialog::setColorProvider(
    [&](const QColor& initial, QWidget*, const QString&, QColorDialog::ColorDialogOptions options) {
      asked = initial;
      askedOptions = options;
      ctkColorDialog::setLastColorName(answerName);
      return answer;
    });
  ctkColorPickerButton button;
  button.setColor(Qt::blue);
  button.setDialogOptions(ctkColorPickerButton::ColorDialogOptions(13));
  // Created after setColor(), so the change to blue is not counted.
  QSignalSpy spy(&button, SIGNAL(colorChanged(QColor)));
  button.changeColor();
  QCOMPARE(asked, QColor(Qt::blue));
  QVERIFY(askedOptions.testFlag(QColorDialog::ShowAlphaChannel));
  QVERIFY(askedOptions.testFlag(QColorDialog::DontUseNativeDialog));
  QCOMPARE(button.color(), expected);
  QCOMPARE(spy.count(), signalCount);
  QCOMPARE(button.colorName(), answerName);
}

void ctkColorWidgetsTest::clickOpensDialog()
{
  int asked = 0;
  ctkColorDialog::setColorProvider([&](const QColor&, QWidget*, const QString&, QColorDialog::ColorDialogOptions) {
    ++asked;
    return QColor(Qt::yellow);
  });
  ctkColorPickerButton button;
  QTest::mouseClick(&button, Qt::LeftButton);
  QCOMPARE(asked, 1);
  QCOMPARE(button.color(), QColor(Qt::yellow));
  QVERIFY(!button.isChecked()); // ready for the next click
}

void ctkColorWidgetsTest::colorDialogTabs()
{
  ctkColorDialog dialog;
  QTabWidget* tabs = dialog.findChild<QTabWidget*>("ColorTabs");
  QVERIFY(tabs);
  QCOMPARE(tabs->count(), 1);
  QLabel* extra = new QLabel("labels");
  // QTabWidget appends for a negative index, so the new page lands at index 1 after the standard
  // one. The label has no parent until then; the tab widget adopts it and deletes it with the
  // dialog.
  dialog.insertTab(-1, extra, "Labels");
  QCOMPARE(tabs->count(), 2);
  QCOMPARE(dialog.indexOf(extra), 1);
  QCOMPARE(dialog.widget(1), static_cast<QWidget*>(extra));

  QSignalSpy nameSpy(&dialog, SIGNAL(colorNameChanged(QString)));
  // The colour comes first, so that the name set next belongs to red.
  dialog.setColor(Qt::red);
  dialog.setColorName("Blood");
  QCOMPARE(dialog.colorName(), QString("Blood"));
  QCOMPARE(dialog.currentColor(), QColor(Qt::red));
  // A colour picked in the standard chooser has no name.
  dialog.setCurrentColor(Qt::green);
  QCOMPARE(dialog.colorName(), QString());
  // One signal for setting the name and one for clearing it; setColor() adds none, as there was no
  // name to clear.
  QCOMPARE(nameSpy.count(), 2);
}

void ctkColorWidgetsTest::colorDialogRealDialogCancelled()
{
  // The real modal dialog, closed from the event loop.
  QTimer::singleShot(0, []() {
    if (QWidget* w = QApplication::activeModalWidget())
    {
      static_cast<QDialog*>(w)->reject();
    }
  });
  // A second try for the case where no modal widget was active when the first timer fired. It
  // holds no local variables, so it may also fire after the test has ended.
  QTimer::singleShot(200, []() {
    for (QWidget* w : QApplication::topLevelWidgets())
    {
      if (ctkColorDialog* d = qobject_cast<ctkColorDialog*>(w))
      {
        d->reject();
      }
    }
  });
  // getColor() blocks in its own event loop, so both timers have to be started before it.
  const QColor color = ctkColorDialog::getColor(Qt::red, nullptr, "Pick");
  // Cancelling gives an invalid colour and not the initial red, which lets a caller tell a cancel
  // from a choice.
  QVERIFY(!color.isValid());
}

int runColorWidgetsTest(int argc, char** argv)
{
  ctkColorWidgetsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ctkColorWidgetsTest.moc"
