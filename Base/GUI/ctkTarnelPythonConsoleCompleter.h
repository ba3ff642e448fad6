#ifndef ctkTarnelPythonConsoleCompleter_h
#define ctkTarnelPythonConsoleCompleter_h

#include "qTarnelBaseQTGUIExport.h"

#include <ctkPythonConsoleCompleter.h>

class qTarnelCoreApplication;

/// \brief The Python console's completer, made quiet: while completions are
/// computed (which looks attributes up in the interpreter), the error log's
/// Qt and VTK message handlers are blocked, so the probes' messages reach
/// neither the log nor its file.
class QTARNELBASEQTGUI_EXPORT ctkTarnelPythonConsoleCompleter : public ctkPythonConsoleCompleter
{
  Q_OBJECT
public:
  typedef ctkPythonConsoleCompleter Superclass;
  explicit ctkTarnelPythonConsoleCompleter(ctkAbstractPythonManager& pythonManager);
  ~ctkTarnelPythonConsoleCompleter() override;

  /// The application whose error log is quieted (not owned; none: nothing
  /// is quieted).
  void setApplication(qTarnelCoreApplication* application);
  qTarnelCoreApplication* application() const;

  void updateCompletionModel(const QString& completion) override;
  int cursorOffset(const QString& completion) override;

private:
  qTarnelCoreApplication* Application = nullptr;
};

#endif
