#ifndef ctkPythonConsole_h
#define ctkPythonConsole_h

#include "CTKScriptingPythonWidgetsExport.h"

#include <ctkConsole.h>

#include <QScopedPointer>

class ctkAbstractPythonManager;
class ctkPythonConsolePrivate;

/// \brief Interactive console of the embedded interpreter.
///
/// initialize() binds it to a Python manager: what Python writes to
/// sys.stdout and sys.stderr is shown in the console (line by line, in the
/// output and error colours) and also passed on to the C++ standard
/// streams std::cout and std::cerr, so that it reaches the terminal or the
/// application's log. Typed commands run in the main module as the
/// interactive interpreter runs them: an unfinished statement asks for more
/// lines, an expression's value is printed, errors print their traceback.
/// A SystemExit raised by a command is left to the manager's system-exit
/// handling.
class CTKSCRIPTINGPYTHONWIDGETS_EXPORT ctkPythonConsole : public ctkConsole
{
  Q_OBJECT
public:
  typedef ctkConsole Superclass;
  explicit ctkPythonConsole(QWidget* parent = nullptr);
  ~ctkPythonConsole() override;

  /// Binds the console to \a pythonManager (initialised if needed) and
  /// prints the interpreter's banner. The manager is not owned.
  void initialize(ctkAbstractPythonManager* pythonManager);
  ctkAbstractPythonManager* pythonManager() const;

public Q_SLOTS:
  /// Runs a whole script in the main module as a file would run.
  void executeScript(const QString& script);

protected Q_SLOTS:
  void onStdOut(const QString& text);
  void onStdErr(const QString& text);

protected:
  bool executeCommand(const QString& command) override;

  QScopedPointer<ctkPythonConsolePrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkPythonConsole);
  Q_DISABLE_COPY(ctkPythonConsole);
};

#endif
