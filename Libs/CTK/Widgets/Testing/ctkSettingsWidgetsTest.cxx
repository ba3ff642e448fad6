/*
 * Checks message boxes that remember an answer, and settings panels and dialogs that tie widget
 * properties to QSettings keys. Default-constructed QSettings are redirected into a temporary
 * directory once, and cleared before every test function and data row, so no stored answer leaks
 * into the next case. Other tests open an ini file of their own in that directory. Modal boxes are
 * answered by timers that fire inside their event loop, and the dialog's restart question by an
 * override. The panel tests change a control and then compare the stored value, the panel's idea
 * of what changed, and sometimes the file on disk.
 */
#include "ctkColorPickerButton.h"
#include "ctkComboBox.h"
#include "ctkMessageBox.h"
#include "ctkSettingsDialog.h"
#include "ctkSettingsPanel.h"
#include "ctkSliderWidget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace
{
/// A dialog that answers the restart question without a modal loop.
class AnsweringSettingsDialog : public ctkSettingsDialog
{
public:
  bool Answer = true;
  // Stays empty unless confirmRestart is called, which is how the test can tell whether the
  // question was asked.
  QStringList AskedLabels;

protected:
  // Replaces the question to the user: it records the labels it is given and returns the preset
  // Answer at once, so accept() does not block.
  bool confirmRestart(const QStringList& labels) override
  {
    AskedLabels = labels;
    return Answer;
  }
};
} // namespace

class ctkSettingsWidgetsTest : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void initTestCase();
  void init();

  void messageBoxRemembers_data();
  void messageBoxRemembers();
  void messageBoxWithoutKey();
  void messageBoxConfirmExit_data();
  void messageBoxConfirmExit();

  void panelRegistration();
  void panelsWriteNewProfileOnce();
  void panelLeavesUnchangedValuesUnwritten();
  void panelRoundTrip();
  void panelResetAndDefaults();
  void panelRefusesBadRegistration();
  void dialogPanels();
  void dialogRestart_data();
  void dialogRestart();

private:
  // Removed from disk together with the test object, including the ini files the tests create in
  // it.
  QTemporaryDir SettingsDir;
};

// Runs once before the tests; if it fails, Qt Test does not run them. The names, format and path
// must be set before the first default-constructed QSettings, which picks its file from them. Both
// formats are redirected so that user settings stay out of the real profile.
void ctkSettingsWidgetsTest::initTestCase()
{
  QVERIFY(SettingsDir.isValid());
  QCoreApplication::setOrganizationName("ctkWidgetsTests");
  QCoreApplication::setApplicationName("SettingsTest");
  QSettings::setDefaultFormat(QSettings::IniFormat);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, SettingsDir.path());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, SettingsDir.path());
}

// Qt Test calls this before each test function, and again for each data row.
void ctkSettingsWidgetsTest::init()
{
  QSettings().clear();
}

void ctkSettingsWidgetsTest::messageBoxRemembers_data()
{
  QTest::addColumn<QString>("buttons");
  QTest::addColumn<QString>("click");
  QTest::addColumn<bool>("dontShow");
  QTest::addColumn<int>("result");
  // The value expected under the key afterwards; -1 means that nothing was remembered.
  QTest::addColumn<int>("stored");

  // 1024 is the value of QMessageBox::Ok; 16384 and 65536 below are Yes and No. A standard button
  // is returned and stored under its enum value.
  QTest::newRow("ok remembered") << "ok,cancel"
                                 << "ok" << true << 1024 << 1024;
  QTest::newRow("ok not checked") << "ok,cancel"
                                  << "ok" << false << 1024 << -1;
  // Cancelling is not an answer to repeat: even with the box checked nothing is stored, and the
  // question is asked again next time.
  QTest::newRow("cancel never remembered") << "ok,cancel"
                                           << "cancel" << true << int(QMessageBox::Cancel) << -1;
  QTest::newRow("yes remembered") << "yes,no,cancel"
                                  << "yes" << true << 16384 << 16384;
  QTest::newRow("no remembered") << "yes,no,cancel"
                                 << "no" << true << 65536 << 65536;
  // Custom buttons have no enum value, so the result is their position in the order of adding: 0
  // for the first, 1 for the second. Since 0 is a valid stored answer, "nothing stored" has to be
  // a different number, -1.
  QTest::newRow("first custom button") << "custom,save,cancel"
                                       << "custom" << true << 0 << 0;
  // The role decides whether an answer is kept. This button returns 1, but its reject role makes
  // it count as a cancel, so nothing is stored.
  QTest::newRow("reject-role custom button") << "custom,save,cancel"
                                             << "save" << true << 1 << -1;
}

// Answers a box once, checks what was stored, then builds a second, identical box to see whether
// the answer is reused.
void ctkSettingsWidgetsTest::messageBoxRemembers()
{
  QFETCH(QString, buttons);
  QFETCH(QString, click);
  QFETCH(bool, dontShow);
  QFETCH(int, result);
  QFETCH(int, stored);
  const QString key = "MainWindow/DontConfirmSomething";

  // Both rounds need the same key and the same buttons in the same order. The map lets a row name
  // the button to click.
  auto makeBox = [&](ctkMessageBox& box, QMap<QString, QAbstractButton*>& named) {
    box.setText("Sure?");
    box.setDontShowAgainSettingsKey(key);
    for (const QString& name : buttons.split(','))
    {
      if (name == "ok")
        named[name] = box.addButton(QMessageBox::Ok);
      else if (name == "cancel")
        named[name] = box.addButton(QMessageBox::Cancel);
      else if (name == "yes")
        named[name] = box.addButton(QMessageBox::Yes);
      else if (name == "no")
        named[name] = box.addButton(QMessageBox::No);
      else if (name == "custom")
        named[name] = box.addButton("Close scene (discard modifications)", QMessageBox::AcceptRole);
      else if (name == "save")
        named[name] = box.addButton("Save scene", QMessageBox::RejectRole);
    }
  };

  {
    ctkMessageBox box;
    QMap<QString, QAbstractButton*> named;
    makeBox(box, named);
    QVERIFY(box.isDontShowAgainVisible());
    QVERIFY(!box.dontShowAgain());
    bool shown = false;
    // exec() blocks, so the click is queued beforehand and runs in the box's own event loop. The
    // captured locals outlive it because exec() returns before the block ends. The check box must
    // be set before the click, which closes the box.
    QTimer::singleShot(0, [&]() {
      shown = box.isVisible();
      box.checkBox()->setChecked(dontShow);
      named[click]->click();
    });
    QCOMPARE(box.exec(), result);
    QVERIFY(shown);
  }
  QCOMPARE(QSettings().value(key, -1).toInt(), stored);

  // Next time: a remembered answer comes back without showing the box.
  ctkMessageBox again;
  QMap<QString, QAbstractButton*> named;
  makeBox(again, named);
  if (stored != -1)
  {
    QVERIFY(again.dontShowAgain());
    // No click is queued here, so a box that did open would wait for input. The return shows that
    // the stored answer was used.
    QCOMPARE(again.exec(), stored);
    QVERIFY(!again.isVisible());
  }
  else
  {
    // Nothing was remembered, so the box opens again and needs a click to return.
    QTimer::singleShot(0, [&]() { named[click]->click(); });
    QCOMPARE(again.exec(), result);
  }
}

// Without a settings key the flag lives in the box object itself. While it is set, exec() returns
// Ok with no click queued; once it is cleared, the box opens and the queued Cancel decides.
void ctkSettingsWidgetsTest::messageBoxWithoutKey()
{
  ctkMessageBox box;
  box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  box.setDontShowAgainVisible(true);
  box.setDontShowAgain(true);
  QVERIFY(box.dontShowAgain());
  QCOMPARE(box.exec(), int(QMessageBox::Ok));
  box.setDontShowAgain(false);
  QTimer::singleShot(0, [&]() { box.button(QMessageBox::Cancel)->click(); });
  QCOMPARE(box.exec(), int(QMessageBox::Cancel));
}

void ctkSettingsWidgetsTest::messageBoxConfirmExit_data()
{
  QTest::addColumn<QVariant>("stored");
  QTest::addColumn<bool>("expected");
  QTest::newRow("remembered ok") << QVariant(1024) << true;
  QTest::newRow("asks, answered cancel") << QVariant(-1) << false;
  // An invalid QVariant makes the test skip writing the key, which covers a profile that has never
  // stored an answer. The row before it stores an explicit -1, which also means "ask".
  QTest::newRow("absent, answered cancel") << QVariant() << false;
}

void ctkSettingsWidgetsTest::messageBoxConfirmExit()
{
  QFETCH(QVariant, stored);
  QFETCH(bool, expected);
  const QString key = "MainWindow/DontConfirmExit";
  if (stored.isValid())
  {
    QSettings().setValue(key, stored);
  }
  // When the box shows, answer Cancel from the event loop.
  QTimer closer;
  closer.setInterval(10);
  connect(&closer, &QTimer::timeout, []() {
    for (QWidget* w : QApplication::topLevelWidgets())
    {
      if (ctkMessageBox* box = qobject_cast<ctkMessageBox*>(w))
      {
        if (box->isVisible())
        {
          box->button(QMessageBox::Cancel)->click();
        }
      }
    }
  });
  closer.start();
  QCOMPARE(ctkMessageBox::confirmExit(key), expected);
}

// Covers both cases of registration, a key missing from the settings and a key already present,
// and then the tracking of a later change.
void ctkSettingsWidgetsTest::panelRegistration()
{
  QSettings settings(SettingsDir.filePath("panel.ini"), QSettings::IniFormat);
  settings.clear();
  settings.setValue("Stored/Name", "from file");
  ctkSettingsPanel panel;
  // Must come before the registrations, which read from and write to these settings.
  panel.setSettings(&settings);
  QCheckBox* check = new QCheckBox(&panel);
  // The value a control holds when it is registered becomes the default of its key, so it has to
  // be set first.
  check->setChecked(true);
  QLineEdit* edit = new QLineEdit(&panel);
  edit->setText("default name");
  QVERIFY(panel.registerProperty("General/Confirm", check, "checked", SIGNAL(toggled(bool)), "Confirm"));
  QVERIFY(panel.registerProperty("Stored/Name", edit, "text", SIGNAL(textChanged(QString))));

  // Absent key: the default is written; present key: loaded into the control.
  QCOMPARE(settings.value("General/Confirm").toBool(), true);
  QCOMPARE(edit->text(), QString("from file"));
  QCOMPARE(panel.defaultPropertyValue("Stored/Name").toString(), QString("default name"));
  QCOMPARE(panel.previousPropertyValue("Stored/Name").toString(), QString("from file"));
  QCOMPARE(panel.registeredKeys(), QStringList({ "General/Confirm", "Stored/Name" }));
  QCOMPARE(panel.settingLabel("General/Confirm"), QString("Confirm"));

  // Created after the registrations, so it counts just the toggle below.
  QSignalSpy spy(&panel, SIGNAL(settingChanged(QString, QVariant)));
  check->setChecked(false);
  QCOMPARE(settings.value("General/Confirm").toBool(), false);
  QCOMPARE(spy.count(), 1);
  QCOMPARE(spy.at(0).at(0).toString(), QString("General/Confirm"));
  QCOMPARE(panel.changedSettings(), QStringList("General/Confirm"));
  // Applying makes the current values the new point of comparison, so the list of changes becomes
  // empty. The value itself was already stored at the toggle.
  panel.applySettings();
  QVERIFY(panel.changedSettings().isEmpty());
}

void ctkSettingsWidgetsTest::panelsWriteNewProfileOnce()
{
  // Panels without settings of their own use the application's settings.
  const QString file = QSettings().fileName();
  QFile raw(file);
  // Reads the file directly, because a QSettings object would also show values still held in
  // memory. A file that does not exist yet counts as empty.
  auto onDisk = [&raw]() {
    if (!raw.open(QIODevice::ReadOnly))
    {
      return QByteArray();
    }
    const QByteArray text = raw.readAll();
    raw.close();
    return text;
  };
  QVERIFY(!onDisk().contains("Panel"));
  QList<ctkSettingsPanel*> panels;
  for (int i = 0; i < 4; ++i)
  {
    ctkSettingsPanel* panel = new ctkSettingsPanel;
    panels << panel;
    QLineEdit* edit = new QLineEdit(panel);
    edit->setText(QString("default %1").arg(i));
    QVERIFY(panel->registerProperty(QString("Panel%1/Name").arg(i), edit, "text", SIGNAL(textChanged(QString))));
  }
  // Registering the defaults of a new profile did not rewrite the file once
  // per panel: nothing is written until the settings are synced.
  QVERIFY2(!onDisk().contains("Panel"), onDisk().constData());
  QCoreApplication::processEvents();
  QSettings().sync();
  const QByteArray written = onDisk();
  for (int i = 0; i < 4; ++i)
  {
    QVERIFY2(written.contains(QString("[Panel%1]").arg(i).toLatin1()), written.constData());
    // A fresh QSettings sees the values because instances on the same file share their data within
    // a process. The check of the raw text above is what proves the write.
    QCOMPARE(QSettings().value(QString("Panel%1/Name").arg(i)).toString(), QString("default %1").arg(i));
    QCOMPARE(panels[i]->propertyValue(QString("Panel%1/Name").arg(i)).toString(), QString("default %1").arg(i));
  }
  // A change made in a panel reaches the application's settings.
  panels[2]->setPropertyValue("Panel2/Name", "changed");
  QCOMPARE(QSettings().value("Panel2/Name").toString(), QString("changed"));
  // The panels were created without a parent, so they are deleted here; each takes its line edit
  // with it.
  qDeleteAll(panels);
}

void ctkSettingsWidgetsTest::panelLeavesUnchangedValuesUnwritten()
{
  // A control reporting the value its key already holds (as when a panel
  // fills its controls at start) does not set it again: the file is not
  // rewritten for it. A changed value is written.
  const QString file = SettingsDir.filePath("unchanged.ini");
  QFile::remove(file);
  QSettings settings(file, QSettings::IniFormat);
  settings.setValue("Stored/Name", "kept");
  settings.sync();
  ctkSettingsPanel panel;
  panel.setSettings(&settings);
  QLineEdit* edit = new QLineEdit(&panel);
  QVERIFY(panel.registerProperty("Stored/Name", edit, "text", SIGNAL(textChanged(QString))));
  QCOMPARE(edit->text(), QString("kept"));
  // Flushes whatever the registration left pending, so that a later write cannot come from it.
  settings.sync();
  // When QSettings rewrites an ini file it puts a new file in place of the old one, so a changed
  // inode number reveals a write. 0 stands for a failed stat and is ruled out below.
  auto inode = [&file]() {
    struct stat status;
    return ::stat(QFile::encodeName(file).constData(), &status) == 0 ? status.st_ino : ino_t(0);
  };
  const ino_t before = inode();
  QVERIFY(before != 0);

  QSignalSpy spy(&panel, SIGNAL(settingChanged(QString, QVariant)));
  // Emits the signal by hand, since setText with the same text would emit nothing. The panel still
  // reports settingChanged, but the sync that follows must leave the file alone.
  QVERIFY(QMetaObject::invokeMethod(edit, "textChanged", Q_ARG(QString, edit->text())));
  QCOMPARE(spy.count(), 1);
  settings.sync();
  QCOMPARE(inode(), before);

  edit->setText("changed");
  settings.sync();
  QVERIFY(inode() != before);
  QCOMPARE(QSettings(file, QSettings::IniFormat).value("Stored/Name").toString(), QString("changed"));
}

// Saves three kinds of control with one panel and loads them into fresh controls of a second
// panel. The inner block destroys the first settings object and panel, so the second half depends
// on what reached the file.
void ctkSettingsWidgetsTest::panelRoundTrip()
{
  const QString file = SettingsDir.filePath("roundtrip.ini");
  QFile::remove(file);
  {
    QSettings settings(file, QSettings::IniFormat);
    ctkSettingsPanel panel;
    panel.setSettings(&settings);
    ctkSliderWidget* slider = new ctkSliderWidget(&panel);
    slider->setRange(0., 1.);
    slider->setValue(0.25);
    ctkColorPickerButton* color = new ctkColorPickerButton(&panel);
    color->setColor(Qt::red);
    ctkComboBox* combo = new ctkComboBox(&panel);
    // The property registered below is the item's user data, so the settings hold that string and
    // not the label or the index.
    combo->addItem("left", "PatientRightIsScreenLeft");
    combo->addItem("right", "PatientRightIsScreenRight");
    panel.registerProperty("Views/Opacity", slider, "value", SIGNAL(valueChanged(double)));
    panel.registerProperty("Views/Color", color, "color", SIGNAL(colorChanged(QColor)));
    panel.registerProperty("Views/Orientation", combo, "currentUserDataAsString", SIGNAL(currentIndexChanged(int)));
    // These changes come after registration, so the stored values differ from the defaults: 0.75
    // in place of 0.25, for example.
    slider->setValue(0.75);
    color->setColor(QColor(1, 2, 3));
    combo->setCurrentIndex(1);
    settings.sync();
  }
  QSettings settings(file, QSettings::IniFormat);
  QCOMPARE(settings.value("Views/Orientation").toString(), QString("PatientRightIsScreenRight"));
  ctkSettingsPanel panel;
  panel.setSettings(&settings);
  ctkSliderWidget* slider = new ctkSliderWidget(&panel);
  slider->setRange(0., 1.);
  ctkColorPickerButton* color = new ctkColorPickerButton(&panel);
  ctkComboBox* combo = new ctkComboBox(&panel);
  // The items must exist before the registration, which selects the one whose data matches the
  // stored string. For the same reason the slider has its range before 0.75 is loaded.
  combo->addItem("left", "PatientRightIsScreenLeft");
  combo->addItem("right", "PatientRightIsScreenRight");
  panel.registerProperty("Views/Opacity", slider, "value", SIGNAL(valueChanged(double)));
  panel.registerProperty("Views/Color", color, "color", SIGNAL(colorChanged(QColor)));
  panel.registerProperty("Views/Orientation", combo, "currentUserDataAsString", SIGNAL(currentIndexChanged(int)));
  QCOMPARE(slider->value(), 0.75);
  QCOMPARE(color->color(), QColor(1, 2, 3));
  QCOMPARE(combo->currentIndex(), 1);
  // Defaults are not read from the file: this slider stood at 0 when it was registered, so its
  // default is 0 and not the 0.25 of the first panel.
  QCOMPARE(panel.defaultPropertyValue("Views/Opacity").toDouble(), 0.);
}

// Follows one key through the panel's three ways back: reset returns to the last applied value,
// restore returns to the value at registration, and reload takes whatever the settings hold now.
void ctkSettingsWidgetsTest::panelResetAndDefaults()
{
  QSettings settings(SettingsDir.filePath("reset.ini"), QSettings::IniFormat);
  settings.clear();
  ctkSettingsPanel panel;
  panel.setSettings(&settings);
  QLineEdit* edit = new QLineEdit("initial", &panel);
  panel.registerProperty("Key", edit, "text", SIGNAL(textChanged(QString)));
  edit->setText("applied");
  panel.applySettings();
  edit->setText("pending");
  // An edit is stored at once, before it is applied. Reset therefore has to put "applied" back
  // into the settings as well as into the control.
  QCOMPARE(settings.value("Key").toString(), QString("pending"));
  panel.resetSettings();
  QCOMPARE(edit->text(), QString("applied"));
  QCOMPARE(settings.value("Key").toString(), QString("applied"));
  panel.restoreDefaultSettings();
  QCOMPARE(edit->text(), QString("initial"));
  settings.setValue("Key", "edited elsewhere");
  panel.reloadSettings();
  QCOMPARE(edit->text(), QString("edited elsewhere"));
  // Reloaded values become the new point of comparison, so an edit made outside the panel does not
  // count as a change to apply.
  QVERIFY(panel.changedSettings().isEmpty());
}

void ctkSettingsWidgetsTest::panelRefusesBadRegistration()
{
  ctkSettingsPanel panel;
  QCheckBox box;
  // Must be set up before the call that warns. Qt Test also fails the test if the expected message
  // does not arrive, so this checks the warning as well as hiding it.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("has no property"));
  QVERIFY(!panel.registerProperty("A", &box, "notAProperty", SIGNAL(toggled(bool))));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("has no signal"));
  QVERIFY(!panel.registerProperty("A", &box, "checked", SIGNAL(notASignal(bool))));
  // Both attempts used the key "A"; a refused registration must not leave it behind.
  QVERIFY(panel.registeredKeys().isEmpty());
}

void ctkSettingsWidgetsTest::dialogPanels()
{
  QSettings settings(SettingsDir.filePath("dialog.ini"), QSettings::IniFormat);
  settings.clear();
  ctkSettingsDialog dialog;
  dialog.setSettings(&settings);
  ctkSettingsPanel* general = new ctkSettingsPanel;
  ctkSettingsPanel* views = new ctkSettingsPanel;
  ctkSettingsPanel* slices = new ctkSettingsPanel;
  dialog.addPanel("General", general);
  dialog.addPanel("Views", views);
  // The third argument names the parent panel, so this one is nested under "Views".
  dialog.addPanel("Slice views", slices, views);
  // The panel was given no settings itself, so adding it to the dialog must have passed on the
  // dialog's.
  QCOMPARE(general->settings(), &settings);
  QCOMPARE(dialog.panel("Slice views"), slices);
  QCOMPARE(dialog.panel("Missing"), static_cast<ctkSettingsPanel*>(nullptr));
  // The first panel added becomes the current one without being selected.
  QCOMPARE(dialog.currentPanel(), general);
  dialog.setCurrentPanel("Views");
  QCOMPARE(dialog.currentPanel(), views);
  QVERIFY(!dialog.resetButton());
  dialog.setResetButton(true);
  QVERIFY(dialog.resetButton());
}

// A request needs both an option that requires a restart and a positive answer. The last row
// answers yes but expects 0 requests, since the question must not come up.
void ctkSettingsWidgetsTest::dialogRestart_data()
{
  QTest::addColumn<int>("options");
  QTest::addColumn<bool>("answer");
  QTest::addColumn<int>("requests");
  QTest::newRow("restart required, accepted") << int(ctkSettingsPanel::OptionRequireRestart) << true << 1;
  QTest::newRow("restart required, later") << int(ctkSettingsPanel::OptionRequireRestart) << false << 0;
  QTest::newRow("no restart needed") << int(ctkSettingsPanel::OptionNone) << true << 0;
}

void ctkSettingsWidgetsTest::dialogRestart()
{
  QFETCH(int, options);
  QFETCH(bool, answer);
  QFETCH(int, requests);
  QSettings settings(SettingsDir.filePath("restart.ini"), QSettings::IniFormat);
  settings.clear();
  AnsweringSettingsDialog dialog;
  dialog.Answer = answer;
  dialog.setSettings(&settings);
  ctkSettingsPanel* panel = new ctkSettingsPanel;
  QCheckBox* box = new QCheckBox(panel);
  panel->registerProperty("Style/Dark", box, "checked", SIGNAL(toggled(bool)), "Dark style",
    ctkSettingsPanel::SettingOptions(options));
  // Added after its property was registered, so the dialog has to pick up a key that already
  // exists, along with its label and options.
  dialog.addPanel("Appearance", panel);
  QSignalSpy spy(&dialog, SIGNAL(restartRequested()));
  box->setChecked(true);
  if (options)
  {
    QCOMPARE(dialog.changedRestartRequiredLabels(), QStringList("Dark style"));
  }
  // Accepting applies the settings and, if a changed key needs a restart, asks about it through
  // confirmRestart.
  dialog.accept();
  QCOMPARE(spy.count(), requests);
  QCOMPARE(dialog.AskedLabels.isEmpty(), options == 0);
  // The change counts as applied in every row, also when the user puts the restart off.
  QVERIFY(panel->changedSettings().isEmpty());
  // Cancel goes back to what was applied.
  box->setChecked(false);
  // Accepting made true the applied value, so rejecting must bring both the check box and the
  // stored key back from false to true.
  dialog.reject();
  QVERIFY(box->isChecked());
  QCOMPARE(settings.value("Style/Dark").toBool(), true);
}

// As the tests create widgets, a QApplication has to exist before this is called. Arguments go to
// Qt Test, so a single test can be chosen by name; zero means success.
int runSettingsWidgetsTest(int argc, char** argv)
{
  ctkSettingsWidgetsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ctkSettingsWidgetsTest.moc"
