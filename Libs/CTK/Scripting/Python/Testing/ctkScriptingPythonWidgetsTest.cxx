/*
 * Tests the Python console widget and its completer by running commands and reading back the text
 * shown. One manager and one console serve all the test functions: init() clears the console text
 * before each, but Python names and the command history carry over. Tests of output compare text
 * or whole lines, while the completion tests attach a completer of their own to the console or
 * query one directly.
 */
#include "ctkAbstractPythonManager.h"
#include "ctkPythonConsole.h"
#include "ctkPythonConsoleCompleter.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QTextEdit>
#include <QtTest>

#include <iostream>
#include <sstream>

namespace
{
/// Collects what is written to std::cout while it lives.
class CoutCapture
{
public:
  // Redirects std::cout into the buffer and keeps the stream buffer it replaced. Members are
  // initialised in order of declaration, so Buffer has to stay declared before Saved.
  CoutCapture()
    : Saved(std::cout.rdbuf(this->Buffer.rdbuf()))
  {
  }
  // Puts the old stream buffer back before Buffer is destroyed, as std::cout would otherwise write
  // to a dead object.
  ~CoutCapture() { std::cout.rdbuf(this->Saved); }
  std::string text() const { return this->Buffer.str(); }

private:
  std::ostringstream Buffer;
  std::streambuf* Saved;
};
} // namespace

class ctkScriptingPythonWidgetsTest : public QObject
{
  Q_OBJECT
  ctkAbstractPythonManager Manager;
  // Uses the address of Manager, so it is deleted in cleanupTestCase(), while that member still
  // exists.
  ctkPythonConsole* Console = nullptr;

private slots:
  void initTestCase();
  void init();
  void cleanupTestCase();
  void expressionValueIsPrinted();
  void unfinishedStatementAsksForMore();
  void errorsShowTheirTraceback();
  void printReachesTheConsoleAndTheStandardStream();
  void outputFollowsItsCommand();
  void bothStreamsShowInTheOrderWritten_data();
  void bothStreamsShowInTheOrderWritten();
  void completionOfAttributes();
  void singleCandidateIsInserted();
  void tabCompletes();
  void preferenceListChoosesTheCandidate();
  void consoleActions();
};

void ctkScriptingPythonWidgetsTest::initTestCase()
{
  this->Console = new ctkPythonConsole;
  this->Console->initialize(&this->Manager);
  // The console is what starts Python here: nothing before this has used the manager.
  QVERIFY(this->Manager.isPythonInitialized());
  QVERIFY(this->Console->text().contains("Python 3."));
}

void ctkScriptingPythonWidgetsTest::init()
{
  // Text left by an earlier test could satisfy a contains() check of the next one.
  this->Console->clear();
}

void ctkScriptingPythonWidgetsTest::cleanupTestCase()
{
  delete this->Console;
}

void ctkScriptingPythonWidgetsTest::expressionValueIsPrinted()
{
  this->Console->exec("answer = 6 * 7");
  this->Console->exec("answer");
  // The newlines on both sides ask for a line that holds the value alone, so digits inside an
  // echoed command do not count.
  QVERIFY(this->Console->text().contains("\n42\n"));
  // The console and the manager work in the same main module, so a name set at the prompt is
  // visible here.
  QCOMPARE(this->Manager.executeString("answer", ctkAbstractPythonManager::EvalInput).toInt(), 42);
  QCOMPARE(this->Console->history().last(), QString("answer"));
}

void ctkScriptingPythonWidgetsTest::unfinishedStatementAsksForMore()
{
  this->Console->exec("def triple(v):");
  // A block that is still open is shown by the second prompt; no error is reported and nothing has
  // run yet.
  QVERIFY(this->Console->text().endsWith(this->Console->ps2()));
  this->Console->exec("    return 3 * v");
  // As at Python's own prompt, an empty line ends the block, after which the first prompt returns.
  this->Console->exec("");
  QVERIFY(this->Console->text().endsWith(this->Console->ps1()));
  this->Console->exec("triple(5)");
  QVERIFY(this->Console->text().contains("\n15\n"));
}

void ctkScriptingPythonWidgetsTest::errorsShowTheirTraceback()
{
  this->Console->exec("1 / 0");
  QVERIFY(this->Console->text().contains("ZeroDivisionError"));
  // This fails while being compiled, where 1 / 0 fails while running; both have to show up in the
  // console.
  this->Console->exec("def broken(:");
  QVERIFY(this->Console->text().contains("SyntaxError"));
  // The console goes on.
  this->Console->exec("2 + 2");
  QVERIFY(this->Console->text().contains("\n4\n"));
}

void ctkScriptingPythonWidgetsTest::printReachesTheConsoleAndTheStandardStream()
{
  CoutCapture capture;
  this->Console->exec("print('hello from python')");
  this->Console->exec("print('a', end='')");
  // The standard stream gets exactly what was printed, so there is no newline after a; the console
  // adds one in its own text.
  QCOMPARE(capture.text(), std::string("hello from python\na"));
  QVERIFY(this->Console->text().contains("hello from python\n"));
  // The unfinished line is shown once the command is done.
  QVERIFY(this->Console->text().contains("\na\n"));
}

void ctkScriptingPythonWidgetsTest::outputFollowsItsCommand()
{
  const QString ps1 = this->Console->ps1();
  this->Console->exec("print('A')");
  this->Console->exec("for i in range(2): print('line', i)");
  // Even a loop written on one line waits for an empty line before it runs.
  this->Console->exec("");
  this->Console->exec("1 / 0");
  const QStringList lines = this->Console->text().split('\n');
  // Finds the echoed command with its prompt; the lines after it are checked by their distance
  // from here, so anything extra in between fails the test.
  const int first = lines.indexOf(ps1 + "print('A')");
  QVERIFY2(first >= 0, qPrintable(this->Console->text()));
  QCOMPARE(lines.value(first + 1), QString("A"));
  QCOMPARE(lines.value(first + 2), ps1 + "for i in range(2): print('line', i)");
  // The empty line that ended the loop leaves the second prompt with nothing behind it.
  QCOMPARE(lines.value(first + 3), this->Console->ps2());
  QCOMPARE(lines.value(first + 4), QString("line 0"));
  QCOMPARE(lines.value(first + 5), QString("line 1"));
  QCOMPARE(lines.value(first + 6), ps1 + "1 / 0");
  QVERIFY(lines.value(first + 7).startsWith("Traceback"));
  // The next prompt comes last, empty.
  QCOMPARE(lines.last(), ps1);
}

void ctkScriptingPythonWidgetsTest::bothStreamsShowInTheOrderWritten_data()
{
  QTest::addColumn<QString>("command");
  QTest::addColumn<QStringList>("expectedLines");
  QTest::newRow("unfinished output before a traceback")
    << "print('partial', end=''); 1 / 0" << QStringList{ "partial", "Traceback (most recent call last):" };
  // Both streams are line-based in these rows: warned has no newline of its own, yet it must be a
  // separate line ahead of printed.
  QTest::newRow("unfinished error before output")
    << "import sys; sys.stderr.write('warned'); print('printed')" << QStringList{ "warned", "printed" };
  // The unfinished Step: has to be shown before the error line that follows it, and not joined to
  // next.
  QTest::newRow("prompt of a progress line, then an error line")
    << "import sys; print('Step: ', end=''); sys.stderr.write('failed\\n'); print('next')"
    << QStringList{ "Step: ", "failed", "next" };
}

void ctkScriptingPythonWidgetsTest::bothStreamsShowInTheOrderWritten()
{
  QFETCH(QString, command);
  QFETCH(QStringList, expectedLines);
  const QString ps1 = this->Console->ps1();
  this->Console->exec(command);
  QStringList lines = this->Console->text().split('\n');
  const int commandLine = lines.indexOf(ps1 + command);
  QVERIFY2(commandLine >= 0, qPrintable(this->Console->text()));
  // Cuts off the echoed command and all before it, so that the search covers the output alone.
  lines = lines.mid(commandLine + 1);
  // Only the lines asked for, in the order given (a write's returned length
  // is shown as well, between them).
  int previous = -1;
  // previous starts at -1, which is also what indexOf() gives for a missing line, so a line that
  // is not found fails even as the first one.
  for (const QString& expected : expectedLines)
  {
    const int found = lines.indexOf(expected);
    QVERIFY2(found > previous, qPrintable(QString("\"%1\" out of order in:\n%2").arg(expected, lines.join('\n'))));
    previous = found;
  }
}

void ctkScriptingPythonWidgetsTest::completionOfAttributes()
{
  this->Manager.executeString("import os");
  ctkPythonConsoleCompleter completer(this->Manager);
  // Only the expression at the end of the line counts: x = is ignored, os is looked up, and pa is
  // the prefix.
  completer.updateCompletionModel("x = os.pa");
  QCOMPARE(completer.completionPrefix(), QString("pa"));
  QStringList completions;
  // setCurrentRow() answers false past the last match, which ends the loop.
  for (int row = 0; completer.setCurrentRow(row); ++row)
  {
    completions << completer.currentCompletion();
  }
  QVERIFY(completions.contains("path"));
  QVERIFY(completions.contains("pardir"));
  for (const QString& completion : completions)
  {
    QVERIFY(completion.startsWith("pa"));
  }
  // Private names only with a leading underscore.
  completer.updateCompletionModel("os.");
  // Makes sure that the loop below has names to check; with an empty list it would pass without
  // testing anything.
  QVERIFY(completer.completionCount() > 10);
  for (int row = 0; completer.setCurrentRow(row); ++row)
  {
    QVERIFY(!completer.currentCompletion().startsWith("_"));
  }
  // The open call in front is cut off, so an argument can be completed while it is being typed.
  QCOMPARE(ctkPythonConsoleCompleter::completedExpression("f(a.b"), QString("a.b"));
  // The offset is how far the cursor moves back after insertion: one place for a name that ends in
  // (), none for a plain one.
  QCOMPARE(completer.cursorOffset("getcwd()"), 1);
  QCOMPARE(completer.cursorOffset("path"), 0);
}

void ctkScriptingPythonWidgetsTest::singleCandidateIsInserted()
{
  this->Manager.executeString("import os");
  ctkPythonConsoleCompleter completer(this->Manager);
  this->Console->setCompleter(&completer);
  // getpid is the single name in os that starts this way, so it is inserted at once, with
  // parentheses as it is callable.
  this->Console->setCommandBuffer("os.getpi");
  this->Console->complete();
  QCOMPARE(this->Console->commandBuffer(), QString("os.getpid()"));
  // The cursor stands between the parentheses.
  QTextCursor cursor = this->Console->textEdit()->textCursor();
  // What follows the cursor is the closing parenthesis alone, so an argument could be typed
  // straight away.
  QCOMPARE(this->Console->textEdit()->toPlainText().mid(cursor.position()), QString(")"));
  // The completer is a local object, so the console has to let go of it before it is destroyed.
  this->Console->setCompleter(nullptr);
}

void ctkScriptingPythonWidgetsTest::tabCompletes()
{
  // The long name is there to leave a single match for the prefix typed below.
  this->Manager.executeString("completion_target_value = 1");
  ctkPythonConsoleCompleter completer(this->Manager);
  this->Console->setCompleter(&completer);
  this->Console->setCommandBuffer("completion_target_v");
  // The key goes to the inner text edit, which is where a user's typing arrives.
  QTest::keyClick(this->Console->textEdit(), Qt::Key_Tab);
  QCOMPARE(this->Console->commandBuffer(), QString("completion_target_value"));
  this->Console->setCompleter(nullptr);
}

void ctkScriptingPythonWidgetsTest::preferenceListChoosesTheCandidate()
{
  this->Manager.executeString("import types\nholder = types.SimpleNamespace(alpha=1, alpine=2, alto=3)");
  ctkPythonConsoleCompleter completer(this->Manager);
  completer.updateCompletionModel("holder.al");
  QCOMPARE(completer.currentCompletion(), QString("alpha"));
  // Entries are full names: other.alto must not count for holder, and holder.alto moves the choice
  // from alpha to alto.
  completer.setAutocompletePreferenceList(QStringList() << "other.alto"
                                                        << "holder.alto");
  completer.updateCompletionModel("holder.al");
  // The preference changes which candidate is current and does not filter: alpha, alpine and alto
  // are all still offered.
  QCOMPARE(completer.completionCount(), 3);
  QCOMPARE(completer.currentCompletion(), QString("alto"));
}

void ctkScriptingPythonWidgetsTest::consoleActions()
{
  QAction* historyAction = nullptr;
  for (QAction* action : this->Console->actions())
  {
    // The action is found by its shortcut; if none matches, the pointer stays null and the check
    // after the loop fails before it is used.
    if (action->shortcut() == QKeySequence("Ctrl+H"))
    {
      historyAction = action;
    }
  }
  QVERIFY(historyAction);
  this->Console->exec("first_command = 1");
  this->Console->exec("second_command = 2");
  historyAction->trigger();
  // The commands echoed at the prompt have ps1 between them, so the two lines directly after each
  // other can only come from the printed history.
  QVERIFY(this->Console->text().contains("first_command = 1\nsecond_command = 2\n"));
}

// Written out instead of using a Qt Test macro; the QApplication is created before the test object
// and destroyed after it, as widgets need one. The number of failed tests becomes the exit code.
int main(int argc, char* argv[])
{
  QApplication app(argc, argv);
  ctkScriptingPythonWidgetsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ctkScriptingPythonWidgetsTest.moc"
