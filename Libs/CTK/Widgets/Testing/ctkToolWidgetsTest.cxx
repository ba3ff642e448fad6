/*
 * Drives the console, file dialog, actions list, language box, error log, icon decoder, screenshot
 * dialog and saved dialog geometry the way a user or a caller would, and checks the resulting
 * text, signals and files. QTest::qExec, called from runToolWidgetsTest, runs the private slots
 * one after the other. The slots share no state: the class has no data members, and each slot
 * builds its own widgets and temporary folders. EchoConsole stands in for an interpreter in the
 * tests that execute commands. One test forks a child process so that a time limit can be put on
 * it.
 */
#include "ctkActionsWidget.h"
#include "ctkConsole.h"
#include "ctkErrorLogAbstractModel.h"
#include "ctkErrorLogWidget.h"
#include "ctkFileDialog.h"
#include "ctkLanguageComboBox.h"
#include "ctkScreenshotDialog.h"
#include "ctkSettings.h"
#include "ctkWidgetsUtils.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

#include <chrono>
#include <csignal>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace
{
/// A console that answers every command, continuing lines ending with ':'.
class EchoConsole : public ctkConsole
{
public:
  // Commands in the order the console handed them over, including the joined text of a continued
  // command.
  QStringList Executed;

protected:
  // Returning true asks the console for another line. It then joins that line to the pending text
  // and calls again, so "for i in x:" followed by "  pass" is recorded twice: first alone, then as
  // "for i in x:\n  pass", which no longer ends with ':' and is echoed.
  bool executeCommand(const QString& command) override
  {
    Executed << command;
    if (command.endsWith(':'))
    {
      return true;
    }
    printOutputMessage("echo " + command);
    return false;
  }
};
} // namespace

// Q_OBJECT in a .cxx file needs the generated .moc file included at the end, or the slots have no
// meta-object code to link with.
class ctkToolWidgetsTest : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void consoleExecute();
  void consoleHistory();
  void consoleOutputKeepsCommand();
  void consoleContinuation();
  void consoleOutputWhileTyping();
  void fileDialogBottomWidget();
  void fileDialogAcceptButton();
  void actionsWidget();
  void languageComboBox();
  void errorLogWidget();
  // QTest calls a slot named like a test plus _data before that test, then runs the test once for
  // every row it added.
  void iconDecoding_data();
  void iconDecoding();
  void screenshotDialog();
  void settingsDialogGeometry();
};

void ctkToolWidgetsTest::consoleExecute()
{
  EchoConsole console;
  QSignalSpy about(&console, SIGNAL(aboutToExecute(QString)));
  QSignalSpy done(&console, SIGNAL(executed(QString)));
  QVERIFY(console.text().startsWith(">>> "));
  console.setCommandBuffer("print(1)");
  QCOMPARE(console.commandBuffer(), QString("print(1)"));
  // Keys are sent to the inner text edit, since that is the widget that handles typing.
  QTest::keyClick(console.textEdit(), Qt::Key_Return);
  QCOMPARE(about.count(), 1);
  QCOMPARE(about.at(0).at(0).toString(), QString("print(1)"));
  QCOMPARE(done.count(), 1);
  QCOMPARE(console.Executed, QStringList("print(1)"));
  QVERIFY(console.text().contains("echo print(1)"));
  QVERIFY(console.text().endsWith(">>> "));
  // The finished command stays in the text above, but the buffer covers just what follows the
  // newest prompt.
  QCOMPARE(console.commandBuffer(), QString());

  // Typing goes after the prompt; the prompt cannot be erased.
  QTest::keyClicks(console.textEdit(), "ab");
  QCOMPARE(console.commandBuffer(), QString("ab"));
  QTest::keyClick(console.textEdit(), Qt::Key_Backspace);
  QTest::keyClick(console.textEdit(), Qt::Key_Backspace);
  // Two characters were typed, so this third Backspace meets the prompt itself and must leave it
  // whole.
  QTest::keyClick(console.textEdit(), Qt::Key_Backspace);
  QCOMPARE(console.commandBuffer(), QString());
  QVERIFY(console.text().endsWith(">>> "));
}

void ctkToolWidgetsTest::consoleHistory()
{
  EchoConsole console;
  console.exec("a = 1");
  console.exec("b = 2");
  console.exec("a = 1");
  // A repeated command moves to the end instead of being listed twice: a, b, a leaves b, a.
  QCOMPARE(console.history(), QStringList({ "b = 2", "a = 1" }));
  QTest::keyClick(console.textEdit(), Qt::Key_Up);
  QCOMPARE(console.commandBuffer(), QString("a = 1"));
  QTest::keyClick(console.textEdit(), Qt::Key_Up);
  QCOMPARE(console.commandBuffer(), QString("b = 2"));
  // The first Down goes from "b = 2" back to "a = 1"; the second steps past the newest entry to an
  // empty line.
  QTest::keyClick(console.textEdit(), Qt::Key_Down);
  QTest::keyClick(console.textEdit(), Qt::Key_Down);
  QCOMPARE(console.commandBuffer(), QString());
}

void ctkToolWidgetsTest::consoleOutputKeepsCommand()
{
  ctkConsole console;
  console.setErrorTextColor(QColor(255, 68, 68));
  console.setCommandBuffer("half typed");
  console.printErrorMessage("Traceback: boom");
  console.printOutputMessage("more output");
  // Both messages were inserted above the prompt line, so the unfinished command is still the
  // buffer.
  QCOMPARE(console.commandBuffer(), QString("half typed"));
  const QString text = console.text();
  QVERIFY(text.indexOf("Traceback: boom") < text.indexOf(">>> half typed"));
  QVERIFY(text.indexOf("more output") < text.indexOf(">>> half typed"));
  // The error is shown in the error colour.
  QTextCursor cursor(console.textEdit()->document());
  // charFormat() describes the character before the cursor, so the position is one past the 'b' of
  // "boom". This relies on offsets in text() matching positions in the document.
  cursor.setPosition(text.indexOf("boom") + 1);
  QCOMPARE(cursor.charFormat().foreground().color(), QColor(255, 68, 68));
  QFont font("Monospace", 15);
  console.setShellFont(font);
  QCOMPARE(console.shellFont().pointSize(), 15);
  console.clear();
  // Clearing drops the half typed command as well as the output and leaves a fresh prompt.
  QCOMPARE(console.text(), QString(">>> "));
}

void ctkToolWidgetsTest::consoleContinuation()
{
  EchoConsole console;
  console.exec("for i in x:");
  // An unfinished command changes the prompt to "... " until a line completes it.
  QVERIFY(console.text().endsWith("... "));
  console.exec("  pass");
  QCOMPARE(console.Executed.last(), QString("for i in x:\n  pass"));
  QVERIFY(console.text().endsWith(">>> "));
}

void ctkToolWidgetsTest::consoleOutputWhileTyping()
{
  // Output that arrives while a command is typed goes before the prompt
  // line, and costs the same however long the console's text already is:
  // reading the whole text back at each line made a flood of warnings (one
  // per pixel of a view) hold the application for minutes. 100,000 lines
  // are appended in a child process with a time limit, far above what they
  // take.
  const int lines = 100000;
  // A slow append loop cannot be interrupted from inside its own thread, so it runs in a child
  // that the parent can kill.
  const pid_t child = fork();
  QVERIFY(child >= 0);
  if (child == 0)
  {
    ctkConsole console;
    console.setCommandBuffer("half typed");
    for (int i = 0; i < lines; ++i)
    {
      console.printOutputMessage(QString("warning %1 of the flood").arg(i));
    }
    const QString text = console.text();
    // Three things must hold: the typed command survived, the last line (number 99999) sits
    // directly above the prompt, and the phrase occurs exactly 100,000 times, so no line was lost
    // or doubled.
    const bool whole = console.commandBuffer() == "half typed" &&
                       text.endsWith(QString("warning %1 of the flood\n>>> half typed").arg(lines - 1)) &&
                       text.count("of the flood") == lines;
    // _exit ends the child without running exit handlers or flushing stdio buffers copied from the
    // parent. Returning instead would let the child carry on with the remaining tests.
    _exit(whole ? 0 : 1);
  }
  int status = 0;
  pid_t ended = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // With WNOHANG, waitpid returns 0 while the child is still running and its process id once it
  // has ended. The steady clock keeps the limit independent of changes to the system time.
  while ((ended = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (ended == 0)
  {
    kill(child, SIGKILL);
    // The killed child is collected here, before QFAIL, because QFAIL returns from the function
    // and would leave a zombie behind.
    waitpid(child, &status, 0);
    QFAIL("100,000 lines of output were still being appended after 60 s");
  }
  // A child ended by a signal, such as a crash, fails WIFEXITED, so it is not mistaken for a
  // success.
  QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the output or the typed command was not kept");
}

void ctkToolWidgetsTest::fileDialogBottomWidget()
{
  ctkFileDialog dialog;
  // The bottom widget and the accept button need Qt's own dialog, as a native one has no Qt
  // widgets to extend.
  QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
  QLabel* options = new QLabel("options");
  dialog.setBottomWidget(options, "Options:");
  QCOMPARE(dialog.bottomWidget(), static_cast<QWidget*>(options));
  // The label was created without a parent; the dialog becomes its parent and therefore deletes
  // it.
  QCOMPARE(options->parentWidget(), static_cast<QWidget*>(&dialog));
  QLabel* label = nullptr;
  // The dialog has labels of its own, so the one made for the bottom widget is picked out by its
  // text.
  for (QLabel* l : dialog.findChildren<QLabel*>())
  {
    if (l->text() == "Options:")
    {
      label = l;
    }
  }
  QVERIFY(label);
}

void ctkToolWidgetsTest::fileDialogAcceptButton()
{
  QTemporaryDir dir;
  QFile file(dir.filePath("a.txt"));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();
  ctkFileDialog dialog(nullptr, "Open", dir.path());
  QSignalSpy selection(&dialog, SIGNAL(fileSelectionChanged(QStringList)));
  dialog.selectFile(dir.filePath("a.txt"));
  QCOMPARE(selection.count(), 1);
  // The signal carries absolute paths, even for a file inside the folder the dialog shows.
  QCOMPARE(selection.at(0).at(0).toStringList(), QStringList(QDir(dir.path()).absoluteFilePath("a.txt")));
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QPushButton* accept = dialog.acceptButton();
  QVERIFY(accept);
  // The dialog reads the folder in the background, so the button may need some turns of the event
  // loop before it is enabled.
  QTRY_VERIFY(accept->isEnabled());
  dialog.setAcceptButtonEnable(false);
  QVERIFY(!accept->isEnabled());
  accept->setEnabled(true);      // as the dialog does when the selection changes
  QVERIFY(!accept->isEnabled()); // the switch wins
  QSignalSpy accepted(&dialog, SIGNAL(accepted()));
  // With the switch off, accept() must do nothing too, because it can be reached without clicking
  // the button.
  dialog.accept();
  QCOMPARE(accepted.count(), 0);
  dialog.setAcceptButtonEnable(true);
  QTRY_VERIFY(accept->isEnabled());
  dialog.reject();
}

void ctkToolWidgetsTest::actionsWidget()
{
  // The actions and the menu are declared after the widget and so are destroyed before it; clear()
  // has emptied the model by then.
  ctkActionsWidget widget;
  QAction save("&Save", nullptr);
  save.setShortcut(QKeySequence("Ctrl+S"));
  QAction about("About", nullptr);
  QMenu menu;
  QAction* menuOnly = menu.addAction("Menu entry");
  menuOnly->setShortcut(QKeySequence("Ctrl+M"));
  widget.addAction(&save, "File");
  widget.addAction(&about, "Help");
  widget.addAction(menuOnly, "File");
  QCOMPARE(widget.model()->rowCount(), 2); // two groups
  QCOMPARE(widget.groupItem("File")->rowCount(), 2);
  // Column 0 holds the action's text without the mnemonic '&', column 1 its shortcut.
  QCOMPARE(widget.groupItem("File")->child(0, 0)->text(), QString("Save"));
  // Native shortcut text differs between platforms, so the expected string is computed rather than
  // written out.
  QCOMPARE(widget.groupItem("File")->child(0, 1)->text(), QKeySequence("Ctrl+S").toString(QKeySequence::NativeText));
  QCOMPARE(widget.visibleActions().size(), 3);
  widget.setActionsWithNoShortcutVisible(false);
  // "About" has no shortcut and drops out, which leaves the two entries of the "File" group.
  QCOMPARE(widget.visibleActions(), QList<QAction*>({ &save, menuOnly }));
  widget.setMenuActionsVisible(false);
  // The two filters add up: the menu's action is now hidden and "About" stays hidden, so one of
  // three actions is left.
  QCOMPARE(widget.visibleActions(), QList<QAction*>({ &save }));
  save.setText("Save &As");
  // The item follows later changes of its action without the action being added again.
  QCOMPARE(widget.groupItem("File")->child(0, 0)->text(), QString("Save As"));
  widget.clear();
  QCOMPARE(widget.model()->rowCount(), 0);
}

void ctkToolWidgetsTest::languageComboBox()
{
  QTemporaryDir dir;
  // The language is what follows the first underscore up to ".qm": "Tarnel_pt_BR.qm" gives pt_BR,
  // and "other_de.qm" gives de whatever its prefix. The ".bak" name must not add an entry.
  for (const QString& name : QStringList({ "Tarnel_fr.qm", "Tarnel_pt_BR.qm", "Tarnel_fr.qm.bak", "other_de.qm" }))
  {
    QFile file(dir.filePath(name));
    // The files stay empty, so the list must come from their names and not from loading them.
    QVERIFY(file.open(QIODevice::WriteOnly));
  }
  ctkLanguageComboBox combo("en");
  QCOMPARE(combo.languages(), QStringList("en"));
  QCOMPARE(combo.currentLanguage(), QString("en"));
  QSignalSpy spy(&combo, SIGNAL(currentLanguageNameChanged(QString)));
  combo.setDirectories({ dir.path() });
  // The default language comes first, then the found ones in sorted order.
  QCOMPARE(combo.languages(), QStringList({ "en", "de", "fr", "pt_BR" }));
  QCOMPARE(combo.currentLanguage(), QString("en"));
  // Refilling the list keeps "en" selected, so listeners must not see a change of language.
  QCOMPARE(spy.count(), 0);
  QVERIFY(combo.setCurrentLanguage("pt_BR"));
  QCOMPARE(spy.count(), 1);
  QCOMPARE(spy.at(0).at(0).toString(), QString("pt_BR"));
  QVERIFY(combo.itemText(combo.currentIndex()).contains("Portuguese"));
  // An unknown language is refused with false and leaves the selection where it was.
  QVERIFY(!combo.setCurrentLanguage("xx"));
  QCOMPARE(combo.currentLanguage(), QString("pt_BR"));

  // An empty folder name is no folder: the translations of the current
  // folder are not offered.
  const QString before = QDir::currentPath();
  QVERIFY(QDir::setCurrent(dir.path()));
  combo.setDirectories({ QString() });
  // The folder is restored before the comparison, since a failing QCOMPARE returns at once and
  // would leave later tests in a folder that is deleted.
  QVERIFY(QDir::setCurrent(before));
  QCOMPARE(combo.languages(), QStringList("en"));
}

void ctkToolWidgetsTest::errorLogWidget()
{
  // Declared before the widget, so the model outlives the widget that points to it.
  ctkErrorLogAbstractModel model;
  const QDateTime now = QDateTime::currentDateTime();
  model.addEntry(now, "main", ctkErrorLogLevel::Error, "Qt", "the error");
  model.addEntry(now, "main", ctkErrorLogLevel::Warning, "Qt", "the warning");
  model.addEntry(now, "main", ctkErrorLogLevel::Info, "Qt", "the info");
  ctkErrorLogWidget widget;
  widget.setErrorLogModel(&model);
  QCOMPARE(widget.errorLogModel(), &model);
  QCOMPARE(widget.visibleEntryCount(), 3);
  widget.setWarningEntriesVisible(false);
  widget.setInfoEntriesVisible(false);
  QCOMPARE(widget.visibleEntryCount(), 1);
  // "Show all" goes unchecked as soon as some level is hidden.
  QVERIFY(!widget.findChild<QPushButton*>("ShowAllEntryButton")->isChecked());
  QSignalSpy viewed(&widget, SIGNAL(userViewed()));
  // Row 0 is counted among the visible rows, here just the error. Selecting it fills the
  // description and counts as the user having viewed the log.
  widget.tableView()->selectRow(0);
  QCOMPARE(widget.descriptionView()->toPlainText(), QString("the error"));
  QCOMPARE(viewed.count(), 1);
  widget.setAllEntriesVisible(true);
  QCOMPARE(widget.visibleEntryCount(), 3);
  model.addEntry(now, "main", ctkErrorLogLevel::Warning, "Qt", "another");
  // An entry added later reaches the view without a refresh: three shown plus one.
  QCOMPARE(widget.visibleEntryCount(), 4);
  widget.setLayoutOrientation(Qt::Horizontal);
  QCOMPARE(widget.layoutOrientation(), Qt::Horizontal);
  widget.show();
  // Showing the widget also counts as viewing. The bound is open upwards because the first signal
  // came from the selection and showing may emit more than once.
  QVERIFY(viewed.count() >= 2);
  widget.removeEntries();
  // Removing entries empties the model itself, not just the view of it.
  QCOMPARE(model.logEntryCount(), 0);
  QCOMPARE(widget.visibleEntryCount(), 0);
}

void ctkToolWidgetsTest::iconDecoding_data()
{
  QTest::addColumn<int>("pixelSize");
  QTest::addColumn<bool>("compressed");
  QTest::addColumn<int>("options");
  QTest::newRow("raw rgb") << 3 << false << 0;
  QTest::newRow("compressed rgba") << 4 << true << 0;
  // The flag is cast to int because QTest requires the type declared for the column.
  QTest::newRow("compressed rgb flipped") << 3 << true << int(ctk::IconFlipVertical);
}

void ctkToolWidgetsTest::iconDecoding()
{
  QFETCH(int, pixelSize);
  QFETCH(bool, compressed);
  QFETCH(int, options);
  // Large and regular enough for the compressed text to be shorter than the pixels.
  const int width = 20;
  // The raw data is 20 * 16 * 3 = 960 bytes, or 1280 with alpha.
  const int height = 16;
  QByteArray pixels;
  for (int y = 0; y < height; ++y)
  {
    for (int x = 0; x < width; ++x)
    {
      // Red encodes the column and green the row, so a swapped axis or a flip shows. Green wraps
      // past 255 from row 13 on (260 becomes 4), yet no row but row 1 has the value 20.
      pixels.append(char(10 * x));
      pixels.append(char(20 * y));
      pixels.append(char(7));
      if (pixelSize == 4)
      {
        pixels.append(char(200));
      }
    }
  }
  QByteArray buffer = pixels;
  if (compressed)
  {
    // The zlib stream without Qt's 4-byte size header, as base64 text.
    buffer = qCompress(pixels, 9).mid(4).toBase64();
  }
  const QImage image = ctk::kwIconToQImage(reinterpret_cast<const unsigned char*>(buffer.constData()), width, height,
    pixelSize, buffer.size(), options);
  QVERIFY(!image.isNull());
  QCOMPARE(image.size(), QSize(width, height));
  // Checks the test's own data: compressed text as long as the pixels would no longer exercise the
  // compressed case.
  QVERIFY(buffer.size() < width * height * pixelSize || !compressed);
  // Row 1 of the data is row 1 of the image, or the second last one flipped.
  const QColor color = image.pixelColor(3, options ? height - 2 : 1);
  // Column 3 gives red 10 * 3 = 30 and row 1 gives green 20 * 1 = 20. When flipped, that row is
  // found at 16 - 2 = 14.
  QCOMPARE(color.red(), 30);
  QCOMPARE(color.green(), 20);
  QCOMPARE(color.blue(), 7);
  // Three-byte pixels carry no alpha and must come out opaque.
  QCOMPARE(color.alpha(), pixelSize == 4 ? 200 : 255);

  // The same image as an HTML image source decodes back to its pixels.
  const QString source = ctk::base64HTMLImageTagSrc(image);
  QVERIFY(source.startsWith("data:image/png;base64,"));
  // The prefix "data:image/png;base64," is 22 characters long. PNG is lossless, so the pixels can
  // be compared exactly.
  const QImage back = QImage::fromData(QByteArray::fromBase64(source.mid(22).toLatin1()), "PNG");
  QCOMPARE(back.pixelColor(3, 1), image.pixelColor(3, 1));

  // Must be set before the call that warns; the test also fails if the expected message never
  // comes.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not decode"));
  // At 12 characters this is shorter than the pixels would be, and its failure to decode must give
  // a null image.
  const QByteArray garbage("bm90IHpsaWI=");
  QVERIFY(ctk::kwIconToQImage(reinterpret_cast<const unsigned char*>(garbage.constData()), width, height, pixelSize,
    garbage.size())
            .isNull());
}

void ctkToolWidgetsTest::screenshotDialog()
{
  QTemporaryDir dir;
  QLabel target("picture");
  target.resize(40, 20);
  target.show();
  QVERIFY(QTest::qWaitForWindowExposed(&target));
  ctkScreenshotDialog dialog;
  dialog.setWidgetToGrab(&target);
  dialog.setImageDirectory(dir.path());
  dialog.setBaseFileName("view");
  dialog.setScaleFactor(2.);
  // An existing file is not overwritten.
  QFile existing(dir.filePath("view_0.png"));
  // Number 0 is taken, so the first screenshot has to move on to view_1.png.
  QVERIFY(existing.open(QIODevice::WriteOnly));
  existing.write("keep");
  existing.close();
  QSignalSpy saved(&dialog, SIGNAL(screenshotSaved(QString)));
  const QString first = dialog.instantScreenshot();
  QCOMPARE(QFileInfo(first).fileName(), QString("view_1.png"));
  // Compared with a real grab instead of 40 by 20, because a grab on a high-density screen has
  // more pixels than the widget's size.
  QCOMPARE(QImage(first).size(), target.grab().toImage().size() * 2);
  // The number already points to the next file, view_2.png.
  QCOMPARE(dialog.imageNumber(), 2);
  dialog.saveScreenshot(); // no delay: at once
  QCOMPARE(saved.count(), 2);
  QVERIFY(QFileInfo::exists(dir.filePath("view_2.png")));
  QVERIFY(existing.open(QIODevice::ReadOnly));
  // Reading the first file back proves that it was skipped and not rewritten.
  QCOMPARE(existing.readAll(), QByteArray("keep"));
  dialog.setWidgetToGrab(nullptr);
  QTest::ignoreMessage(QtWarningMsg, "ctkScreenshotDialog::instantScreenshot: no widget to grab");
  QVERIFY(dialog.instantScreenshot().isEmpty());
}

void ctkToolWidgetsTest::settingsDialogGeometry()
{
  QTemporaryDir dir;
  // An ini file in the temporary folder keeps the test away from the user's own settings.
  ctkSettings settings(dir.filePath("geometry.ini"), QSettings::IniFormat);
  QDialog dialog;
  dialog.setGeometry(50, 60, 300, 200);
  settings.saveState(dialog, "Dialogs/Screenshot");
  QVERIFY(settings.contains("Dialogs/Screenshot/Geometry"));
  QDialog restored;
  // A size unlike the saved one, so that a restore which does nothing would be noticed.
  restored.resize(10, 10);
  settings.restoreState("Dialogs/Screenshot", restored);
  QCOMPARE(restored.size(), QSize(300, 200));
  QDialog untouched;
  untouched.resize(10, 10);
  // A name that was never saved must leave the dialog as it is.
  settings.restoreState("Dialogs/Missing", untouched);
  QCOMPARE(untouched.size(), QSize(10, 10));
}

// Returns the number of failed tests, 0 when all pass. qExec creates no application object, so a
// QApplication must exist before this is called.
int runToolWidgetsTest(int argc, char** argv)
{
  ctkToolWidgetsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ctkToolWidgetsTest.moc"
