#ifndef ctkPythonConsoleCompleter_h
#define ctkPythonConsoleCompleter_h

#include "CTKScriptingPythonWidgetsExport.h"

#include <ctkConsoleCompleter.h>

class ctkAbstractPythonManager;

/// \brief Completes Python names in the console: the dotted name before the
/// cursor ("tarnel.ut", "x = app.mod") is split at its last dot; the
/// attributes of the object reached by the part before it are the
/// candidates and the part after it is the prefix. Nothing is called or
/// evaluated beyond attribute lookups; names of the main module and the
/// built-ins complete a name without a dot. Callables get "()" and the
/// cursor is put between the parentheses.
class CTKSCRIPTINGPYTHONWIDGETS_EXPORT ctkPythonConsoleCompleter : public ctkConsoleCompleter
{
  Q_OBJECT
public:
  explicit ctkPythonConsoleCompleter(ctkAbstractPythonManager& pythonManager);
  ~ctkPythonConsoleCompleter() override;

  void updateCompletionModel(const QString& completion) override;
  int cursorOffset(const QString& completion) override;

  /// The dotted name at the end of \a text that completion works on.
  static QString completedExpression(const QString& text);

protected:
  ctkAbstractPythonManager& PythonManager;
};

#endif
