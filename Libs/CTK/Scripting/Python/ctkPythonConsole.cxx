/*
 * Connects a console widget to the embedded interpreter, in both directions. initialize()
 * subscribes to the bridge's output signals and loads a small Python function, run(), into a
 * dictionary of its own; executeCommand() hands it each input together with the main module's
 * dictionary and returns whether the statement needs more lines. Text written by Python arrives in
 * onStdOut() and onStdErr(), which show finished lines and hold back the rest in one buffer per
 * stream. That rest is shown when the other stream writes or when the command or script ends.
 */
#include "ctkPythonConsole.h"

#include "ctkAbstractPythonManager.h"

#include <PythonQt.h>
#include <PythonQtObjectPtr.h>

#include <QPointer>

#include <iostream>

namespace
{
/// Runs one console input: True when the statement needs more lines.
const char* const ConsoleRunnerSource = R"PY(
import codeop as _codeop
import sys as _sys

_compiler = _codeop.CommandCompiler()

# (The traceback module, with the modules it needs, is imported when an
# input first fails: the application's start makes the console.)
def run(source, namespace):
    try:
        code = _compiler(source, '<console>', 'single')
    except (OverflowError, SyntaxError, ValueError):
        import traceback as _traceback
        kind, value = _sys.exc_info()[:2]
        _sys.stderr.write(''.join(_traceback.format_exception_only(kind, value)))
        return False
    if code is None:
        return True
    try:
        exec(code, namespace)
    except SystemExit:
        raise
    except BaseException:
        import traceback as _traceback
        kind, value, tb = _sys.exc_info()
        # The console's own frame is not the user's.
        _sys.stderr.write(''.join(_traceback.format_exception(kind, value, tb.tb_next)))
    return False
)PY";
} // namespace

class ctkPythonConsolePrivate
{
public:
  void printLines(ctkPythonConsole* console, QString& pending, const QString& text, bool error, bool all);

  // The manager is not owned; the pointer turns null when the manager is destroyed, which the
  // execute methods test for.
  QPointer<ctkAbstractPythonManager> PythonManager;
  // The run() function, null until it has loaded. It is kept between inputs because its compiler
  // remembers "from __future__" statements for the inputs that follow.
  PythonQtObjectPtr Runner;
  QString PendingOutput;
  QString PendingError;
};

void ctkPythonConsolePrivate::printLines(ctkPythonConsole* console, QString& pending, const QString& text, bool error,
  bool all)
{
  // With "ab" pending, the text "c\nd" and all false, the last line break is at 3: "abc" is
  // printed, four characters are removed and "d" stays. A later call with all true prints "d"
  // although no line break came.
  pending += text;
  int end = all ? pending.size() : pending.lastIndexOf(QLatin1Char('\n'));
  if (end < 0 || pending.isEmpty())
  {
    return;
  }
  const QString lines = pending.left(end);
  pending.remove(0, all ? end : end + 1);
  if (error)
  {
    console->printErrorMessage(lines);
  }
  else
  {
    console->printOutputMessage(lines);
  }
}

//-----------------------------------------------------------------------------
ctkPythonConsole::ctkPythonConsole(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new ctkPythonConsolePrivate)
{
  this->setObjectName(QStringLiteral("pythonConsole"));
}

// Defined here because QScopedPointer needs the complete private class to delete it.
ctkPythonConsole::~ctkPythonConsole() = default;

void ctkPythonConsole::initialize(ctkAbstractPythonManager* pythonManager)
{
  Q_D(ctkPythonConsole);
  // Binding the same manager again is ignored; connecting twice would print each text twice.
  if (!pythonManager || d->PythonManager == pythonManager)
  {
    return;
  }
  d->PythonManager = pythonManager;
  // The bridge exists only once the manager has started, so this has to come before the
  // connections.
  if (pythonManager->mainContext().isNull() || !PythonQt::self())
  {
    return;
  }
  QObject::connect(PythonQt::self(), SIGNAL(pythonStdOut(QString)), this, SLOT(onStdOut(QString)));
  QObject::connect(PythonQt::self(), SIGNAL(pythonStdErr(QString)), this, SLOT(onStdErr(QString)));

  PythonQtObjectPtr namespaceDict;
  namespaceDict.setNewRef(PyDict_New());
  // A separate dictionary keeps the helper's names out of the user's main module. The built-ins
  // are entered so that its imports and calls such as exec() resolve.
  PyDict_SetItemString(namespaceDict, "__builtins__", PyEval_GetBuiltins());
  PythonQtObjectPtr result =
    PythonQt::self()->runString(QString::fromUtf8(ConsoleRunnerSource), namespaceDict, namespaceDict);
  if (result.isNull())
  {
    PythonQt::self()->handleError();
  }
  else
  {
    // The lookup lends its reference and Runner takes one of its own. The function keeps its
    // globals alive, so the dictionary may go out of scope here.
    d->Runner = PyDict_GetItemString(namespaceDict, "run");
  }
  this->printWelcome(
    QString("Python %1 on %2\n").arg(QString::fromUtf8(Py_GetVersion()), QString::fromUtf8(Py_GetPlatform())));
}

ctkAbstractPythonManager* ctkPythonConsole::pythonManager() const
{
  Q_D(const ctkPythonConsole);
  return d->PythonManager;
}

void ctkPythonConsole::executeScript(const QString& script)
{
  Q_D(ctkPythonConsole);
  if (!d->PythonManager)
  {
    return;
  }
  d->PythonManager->executeString(script);
  // Shows what the script left without a line break, as print("x", end="") does.
  d->printLines(this, d->PendingOutput, QString(), false, true);
  d->printLines(this, d->PendingError, QString(), true, true);
}

bool ctkPythonConsole::executeCommand(const QString& command)
{
  Q_D(ctkPythonConsole);
  if (!d->PythonManager || d->Runner.isNull())
  {
    this->printErrorMessage(tr("The Python interpreter is not available."));
    return false;
  }
  PythonQtObjectPtr mainModule = d->PythonManager->mainContext();
  // Borrowed from the module. As the namespace of the input, it makes names typed here visible to
  // executeString() and to completion.
  PyObject* mainDict = PyModule_GetDict(mainModule);
  PythonQtObjectPtr source;
  source.setNewRef(PyUnicode_FromString(command.toUtf8().constData()));
  PythonQtObjectPtr result;
  result.setNewRef(PyObject_CallFunctionObjArgs(d->Runner, source.object(), mainDict, nullptr));
  bool needsMore = false;
  if (result.isNull())
  {
    // A SystemExit (or an error of the runner itself) is the bridge's to
    // report.
    PythonQt::self()->handleError();
  }
  else
  {
    // True for an input such as "for i in range(3):", which cannot be compiled yet.
    // PyObject_IsTrue() gives -1 on an error, which counts as complete.
    needsMore = PyObject_IsTrue(result) == 1;
  }
  d->printLines(this, d->PendingOutput, QString(), false, true);
  d->printLines(this, d->PendingError, QString(), true, true);
  return needsMore;
}

void ctkPythonConsole::onStdOut(const QString& text)
{
  Q_D(ctkPythonConsole);
  // An unfinished line of the other stream was written first: it is shown
  // first (held back, it would come after what was written later).
  d->printLines(this, d->PendingError, QString(), true, true);
  d->printLines(this, d->PendingOutput, text, false, false);
  // Passed on at once and unsplit, unlike the console text, which waits for its line break.
  std::cout << text.toLocal8Bit().constData();
  std::cout.flush();
}

void ctkPythonConsole::onStdErr(const QString& text)
{
  Q_D(ctkPythonConsole);
  d->printLines(this, d->PendingOutput, QString(), false, true);
  d->printLines(this, d->PendingError, text, true, false);
  std::cerr << text.toLocal8Bit().constData();
  std::cerr.flush();
}
