// GUI-test recording and playback on standard widgets: object paths, the
// commands the standard translators record from real mouse and key events,
// XML macro files and their playback on fresh widgets.

#include "ctkQtTestingUtility.h"
#include "ctkXMLEventObserver.h"
#include "ctkXMLEventSource.h"
#include "pqEventPlayer.h"
#include "pqEventTranslator.h"
#include "pqObjectNaming.h"
#include "pqTreeViewEventPlayer.h"
#include "pqTreeViewEventTranslator.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

namespace
{
/// A small panel of named standard widgets.
struct Panel
{
  // The object names give the paths used in the tests, such as "Panel/Spin". The tree has two
  // top-level rows, "root" with the children "first" and "second", and "other"; so index(1, 0) is
  // "other", and the same index below index(0, 0) is "second".
  Panel()
  {
    Window.setObjectName("Panel");
    QVBoxLayout* layout = new QVBoxLayout(&Window);
    Check = new QCheckBox("Check", &Window);
    Check->setObjectName("Check");
    Spin = new QSpinBox(&Window);
    Spin->setObjectName("Spin");
    Spin->setRange(0, 100);
    DoubleSpin = new QDoubleSpinBox(&Window);
    DoubleSpin->setObjectName("DoubleSpin");
    DoubleSpin->setRange(-10., 10.);
    Combo = new QComboBox(&Window);
    Combo->setObjectName("Combo");
    Combo->addItems(QStringList() << "one"
                                  << "two"
                                  << "three");
    Button = new QPushButton("Push", &Window);
    Button->setObjectName("Button");
    Tree = new QTreeView(&Window);
    Tree->setObjectName("Tree");
    QStandardItem* root = new QStandardItem("root");
    root->appendRow(new QStandardItem("first"));
    root->appendRow(new QStandardItem("second"));
    Model.appendRow(root);
    Model.appendRow(new QStandardItem("other"));
    Tree->setModel(&Model);
    const QList<QWidget*> widgets = { Check, Spin, DoubleSpin, Combo, Button, Tree };
    for (QWidget* widget : widgets)
    {
      layout->addWidget(widget);
    }
    Window.resize(300, 400);
    Window.show();
    // Simulated clicks and visualRect() depend on a window that is shown and laid out. A timeout
    // only warns, and the test goes on to its own checks.
    if (!QTest::qWaitForWindowExposed(&Window))
    {
      qWarning("the recorded window was not shown");
    }
  }
  // Declared before Window and so destroyed after it: the tree view, a child of Window, goes while
  // its model still exists.
  QStandardItemModel Model;
  QWidget Window;
  // This and the pointers below do not own their widgets; Window deletes them as its children.
  QCheckBox* Check = nullptr;
  QSpinBox* Spin = nullptr;
  QDoubleSpinBox* DoubleSpin = nullptr;
  QComboBox* Combo = nullptr;
  QPushButton* Button = nullptr;
  QTreeView* Tree = nullptr;
};

// One event as the translator emits it: the object's path, the command and its arguments. The
// signal's fourth value, an int, is not kept.
struct Recorded
{
  QString Object;
  QString Command;
  QString Arguments;
};

/// Collects what a translator records.
struct Recorder
{
  // The lambda captures this and the connection names no receiver that would end it, so a recorder
  // must not be copied or moved in its place and has to exist for as long as the translator may
  // emit.
  explicit Recorder(pqEventTranslator& translator)
  {
    QObject::connect(&translator, &pqEventTranslator::recordEvent,
      [this](const QString& object, const QString& command, const QString& arguments, int) {
        this->Events << Recorded{ object, command, arguments };
      });
  }
  QList<Recorded> Events;
};
} // namespace

// Each slot creates the panels, utility or player it needs as locals, so no widget state passes
// from one test to the next. All panel windows carry the name "Panel", so only one may exist at a
// time if a path is to lead to the intended widget.
class ctkQtTestingTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void objectNaming();
  void translatorsRecordUserActions();
  void programChangesAreNotRecorded();
  void xmlMacroRoundTrip();
  void damagedOrMissingMacros();
  void playerErrors();
  void indexPaths();
  void objectStateProperties();
};

//-----------------------------------------------------------------------------
void ctkQtTestingTester::objectNaming()
{
  Panel panel;
  QCOMPARE(pqObjectNaming::GetName(*panel.Spin), QString("Panel/Spin"));
  QCOMPARE(pqObjectNaming::GetObject("Panel/Spin"), static_cast<QObject*>(panel.Spin));
  // Unnamed children are named by class and index.
  QWidget* first = new QWidget(&panel.Window);
  // A second unnamed sibling of the same class, so that the class name alone cannot tell the two
  // apart and the index has to.
  QWidget* second = new QWidget(&panel.Window);
  const QString secondName = pqObjectNaming::GetName(*second);
  QVERIFY(secondName.startsWith("Panel/QWidget"));
  QVERIFY(secondName != pqObjectNaming::GetName(*first));
  QCOMPARE(pqObjectNaming::GetObject(secondName), static_cast<QObject*>(second));
  // Names with the separator survive.
  panel.Button->setObjectName("a/b%c");
  // The name holds both the path separator and a percent sign. Looking up the generated path must
  // lead back to this button and not to a child "b%c" of some object "a".
  QCOMPARE(pqObjectNaming::GetObject(pqObjectNaming::GetName(*panel.Button)), static_cast<QObject*>(panel.Button));
  // A path that leads nowhere gives null, and the error message names the part that was not found.
  QVERIFY(!pqObjectNaming::GetObject("Panel/Nothing"));
  QVERIFY(pqObjectNaming::lastErrorMessage().contains("Nothing"));
  QVERIFY(!pqObjectNaming::GetObject(""));
}

//-----------------------------------------------------------------------------
void ctkQtTestingTester::translatorsRecordUserActions()
{
  Panel panel;
  ctkQtTestingUtility utility;
  Recorder recorder(*utility.eventTranslator());
  utility.eventTranslator()->start();
  // The layout may stretch the check box well beyond its label, and a click in the middle could
  // then miss the part that reacts; 6 pixels from the left edge aims at the indicator.
  QTest::mouseClick(panel.Check, Qt::LeftButton, Qt::NoModifier, QPoint(6, panel.Check->height() / 2));
  QVERIFY(panel.Check->isChecked());
  QTest::mouseClick(panel.Button, Qt::LeftButton);
  panel.Spin->setFocus();
  // The spin box starts at 0, so two steps up end at 2, the value looked for in "Panel/Spin
  // set_int 2".
  QTest::keyClick(panel.Spin, Qt::Key_Up);
  QTest::keyClick(panel.Spin, Qt::Key_Up);
  QApplication::processEvents();
  // Selecting the old text first makes the typed characters replace it; otherwise they would be
  // inserted into the number already shown.
  panel.DoubleSpin->selectAll();
  QTest::keyClicks(panel.DoubleSpin, "2.5");
  QApplication::processEvents();
  // The user picks an item of the combo box (met by the pointer first).
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(panel.Combo, &enter);
  // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the user, so
  // the next line invokes that signal by hand. Index 2 is "three", and the recording is expected
  // to hold that text, not the number.
  panel.Combo->setCurrentIndex(2);
  QMetaObject::invokeMethod(panel.Combo, "activated", Q_ARG(int, 2));
  // A click on a row makes it current.
  const QRect rect = panel.Tree->visualRect(panel.Model.index(1, 0));
  // Item views take mouse events on their viewport, and visualRect() is in viewport coordinates,
  // so the click has to go there and not to the view itself.
  QTest::mouseClick(panel.Tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
  QApplication::processEvents();
  utility.eventTranslator()->stop();

  QStringList lines;
  for (const Recorded& event : recorder.Events)
  {
    // An event without arguments leaves a trailing space, hence the expected "Panel/Button
    // activate " below. The checks only ask whether a line is present, so intermediate events and
    // their order do not matter.
    lines << event.Object + " " + event.Command + " " + event.Arguments;
  }
  QVERIFY2(lines.contains("Panel/Check set_boolean true"), qPrintable(lines.join("\n")));
  QVERIFY2(lines.contains("Panel/Button activate "), qPrintable(lines.join("\n")));
  QVERIFY2(lines.contains("Panel/Spin set_int 2"), qPrintable(lines.join("\n")));
  QVERIFY2(lines.contains("Panel/DoubleSpin set_double 2.5"), qPrintable(lines.join("\n")));
  // The argument is a row and a column: "other" is row 1, column 0 at the top level.
  QVERIFY2(lines.contains("Panel/Tree setCurrent 1.0"), qPrintable(lines.join("\n")));
  QVERIFY2(lines.contains("Panel/Combo set_string three"), qPrintable(lines.join("\n")));
}

//-----------------------------------------------------------------------------
void ctkQtTestingTester::programChangesAreNotRecorded()
{
  Panel panel;
  ctkQtTestingUtility utility;
  Recorder recorder(*utility.eventTranslator());
  utility.eventTranslator()->start();
  // Meet the spin box once, then change it from the program.
  QTest::keyClick(panel.Spin, Qt::Key_Up);
  QApplication::processEvents();
  // The key press may record events of its own, so the count after it is the baseline for both
  // comparisons below.
  const int recorded = recorder.Events.size();
  // setValue() emits valueChanged() just as a key press does, so the signal alone cannot show the
  // translator who made the change.
  panel.Spin->setValue(40);
  panel.Check->setChecked(true);
  panel.Tree->setCurrentIndex(panel.Model.index(0, 0));
  QApplication::processEvents();
  QCOMPARE(recorder.Events.size(), recorded);
  utility.eventTranslator()->stop();
  // Nothing is recorded once stopped.
  QTest::mouseClick(panel.Check, Qt::LeftButton, Qt::NoModifier, QPoint(6, panel.Check->height() / 2));
  QCOMPARE(recorder.Events.size(), recorded);
}

//-----------------------------------------------------------------------------
void ctkQtTestingTester::xmlMacroRoundTrip()
{
  QTemporaryDir folder;
  const QString macro = folder.filePath("session.xml");
  ctkQtTestingUtility utility;
  // The key corresponds to the file's suffix: "session.xml" finds this writer, while "session.txt"
  // in damagedOrMissingMacros() finds none.
  utility.addEventObserver("xml", new ctkXMLEventObserver(&utility));
  ctkXMLEventSource* source = new ctkXMLEventSource(&utility);
  source->setRestoreSettingsAuto(true);
  utility.addEventSource("xml", source);
  {
    // The block destroys the recorded panel before the fresh one is made. Both windows are named
    // "Panel", and playback must not find the old widgets.
    Panel panel;
    // Differs from the 300 by 400 set by the constructor, so the size compared at the end can only
    // come from the macro.
    panel.Window.resize(320, 410);
    QVERIFY(utility.recordTests(macro));
    QVERIFY(utility.isRecording());
    QTest::mouseClick(panel.Check, Qt::LeftButton, Qt::NoModifier, QPoint(6, panel.Check->height() / 2));
    QTest::keyClick(panel.Spin, Qt::Key_Up);
    QTest::keyClick(panel.Spin, Qt::Key_Up);
    QTest::keyClick(panel.Spin, Qt::Key_Up);
    QTest::mouseClick(panel.Button, Qt::LeftButton);
    // A row below a collapsed parent has no rectangle to click, so "root" is opened before
    // visualRect() is asked for "second".
    panel.Tree->expand(panel.Model.index(0, 0));
    const QRect rect = panel.Tree->visualRect(panel.Model.index(1, 0, panel.Model.index(0, 0)));
    QTest::mouseClick(panel.Tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    // Recording has to end before the macro is read back as a complete document below.
    utility.stopRecords();
    QVERIFY(!utility.isRecording());
    QCOMPARE(panel.Spin->value(), 3);
  }
  QFile file(macro);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  QVERIFY2(text.contains("<QtTesting>"), text.constData());
  // The macro holds the resulting value, not the keys: three steps up from 0 appear as 3.
  QVERIFY2(text.contains("command=\"set_int\" arguments=\"3\""), text.constData());
  QVERIFY2(text.contains("<geometry widget=\"Panel\""), text.constData());
  file.close();

  // Played on fresh widgets, the macro gives the same state.
  Panel fresh;
  // Starts at a size other than the recorded 320 by 410, so the last check shows that playback
  // applied the geometry.
  fresh.Window.resize(200, 200);
  // Counts the clicks during playback; the single recorded click must arrive exactly once.
  QSignalSpy clicked(fresh.Button, SIGNAL(clicked()));
  fresh.Tree->expand(fresh.Model.index(0, 0));
  QVERIFY(utility.playTests(macro));
  QVERIFY(fresh.Check->isChecked());
  QCOMPARE(fresh.Spin->value(), 3);
  QCOMPARE(clicked.count(), 1);
  QCOMPARE(fresh.Tree->currentIndex(), fresh.Model.index(1, 0, fresh.Model.index(0, 0)));
  QCOMPARE(fresh.Window.size(), QSize(320, 410));
}

//-----------------------------------------------------------------------------
void ctkQtTestingTester::damagedOrMissingMacros()
{
  QTemporaryDir folder;
  ctkQtTestingUtility utility;
  utility.addEventObserver("xml", new ctkXMLEventObserver);
  utility.addEventSource("xml", new ctkXMLEventSource);
  // An expected message has to be announced before the call that logs it. Qt Test also fails the
  // test when the announced message never comes, so these lines check the error text as well.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("no macro writer"));
  QVERIFY(!utility.recordTests(folder.filePath("session.txt")));
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("cannot read"));
  QVERIFY(!utility.playTests(folder.filePath("missing.xml")));
  const QString damaged = folder.filePath("damaged.xml");
  QFile file(damaged);
  QVERIFY(file.open(QIODevice::WriteOnly));
  // The first event is complete and the second has no widget. With a live panel below, a player
  // that ran events while still reading would check the box before it met the damage.
  file.write("<QtTesting><events><event widget=\"Panel/Check\" command=\"set_boolean\" arguments=\"true\"/>");
  file.write("<event command=\"activate\"/></events></QtTesting>");
  file.close();
  // A damaged macro plays nothing at all.
  Panel panel;
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("is no macro"));
  QVERIFY(!utility.playTests(damaged));
  QVERIFY(!panel.Check->isChecked());
}

//-----------------------------------------------------------------------------
void ctkQtTestingTester::playerErrors()
{
  Panel panel;
  pqEventPlayer player;
  player.addDefaultWidgetEventPlayers();
  bool error = false;
  // The outcome is reported twice, by the return value and by the error flag, and the two must
  // agree. 12 lies within the spin box's range of 0 to 100, so it is taken unchanged.
  QVERIFY(player.playEvent("Panel/Spin", "set_int", "12", 0, error));
  QVERIFY(!error);
  QCOMPARE(panel.Spin->value(), 12);
  QVERIFY(player.playEvent("Panel/Combo", "set_string", "two", 0, error));
  QCOMPARE(panel.Combo->currentText(), QString("two"));
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("no item"));
  // The combo box holds "one", "two" and "three"; a text that is not among them is an error and
  // not a new item.
  QVERIFY(!player.playEvent("Panel/Combo", "set_string", "four", 0, error));
  QVERIFY(error);
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("cannot play"));
  QVERIFY(!player.playEvent("Panel/Gone", "activate", "", 0, error));
  QVERIFY(error);
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("no player"));
  // Here the object exists and the command is unknown, whereas in the call before the path itself
  // leads to no object; the two cases are told apart by their messages.
  QVERIFY(!player.playEvent("Panel/Spin", "fly", "", 0, error));
  QVERIFY(error);
  // A user could not operate a disabled widget, so playback has to refuse as well and leave the
  // box unchecked.
  panel.Check->setEnabled(false);
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("disabled"));
  QVERIFY(!player.playEvent("Panel/Check", "set_boolean", "true", 0, error));
  QVERIFY(!panel.Check->isChecked());
}

//-----------------------------------------------------------------------------
void ctkQtTestingTester::indexPaths()
{
  Panel panel;
  const QModelIndex child = panel.Model.index(1, 0, panel.Model.index(0, 0));
  // The string lists row and column pairs from the top level down: "0.0" is "root" and "1.0" is
  // "second" within it.
  QCOMPARE(pqTreeViewEventTranslator::getIndexAsString(child), QString("0.0.1.0"));
  QCOMPARE(pqTreeViewEventTranslator::getIndexAsString(QModelIndex()), QString());
  bool error = false;
  QCOMPARE(pqTreeViewEventPlayer::GetIndex("0.0.1.0", panel.Tree, error), QModelIndex(child));
  QVERIFY(!error);
  // "root" has only the rows 0 and 1, so row 5 gives an invalid index and sets the error flag.
  QVERIFY(!pqTreeViewEventPlayer::GetIndex("0.0.5.0", panel.Tree, error).isValid());
  QVERIFY(error);
}

//-----------------------------------------------------------------------------
void ctkQtTestingTester::objectStateProperties()
{
  // Lives outside the block and so outlasts the panel, which lets the last check look at the list
  // after the widgets are gone.
  ctkQtTestingUtility utility;
  QCOMPARE(utility.objectStateProperties(), QStringList());
  {
    Panel panel;
    utility.addObjectStateProperty(panel.Spin, "value");
    // The repeated pair, the null object and the empty property name must all be ignored: five
    // calls leave the two entries compared below, in the order in which they were added.
    utility.addObjectStateProperty(panel.Spin, "value");
    utility.addObjectStateProperty(nullptr, "value");
    utility.addObjectStateProperty(panel.Spin, "");
    utility.addObjectStateProperty(panel.Button, "checked");
    QCOMPARE(utility.objectStateProperties(), QStringList() << "Panel/Spin:value"
                                                            << "Panel/Button:checked");
  }
  // Objects that went are no longer part of the state.
  QCOMPARE(utility.objectStateProperties(), QStringList());
}

// Widgets need a QApplication, which this macro creates before it runs the tests; the guiless
// variant would provide only a QCoreApplication.
QTEST_MAIN(ctkQtTestingTester)
#include "ctkQtTestingTest.moc"
