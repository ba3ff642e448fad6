#ifndef qTarnelCommandOptions_h
#define qTarnelCommandOptions_h

#include "qTarnelBaseQTGUIExport.h"

#include <qTarnelCoreCommandOptions.h>

/// \brief Command-line options of the windowed application: the core
/// options and those that only matter with a user interface, each answered
/// as a boolean (false when not given).
class QTARNELBASEQTGUI_EXPORT qTarnelCommandOptions : public qTarnelCoreCommandOptions
{
  Q_OBJECT
  Q_PROPERTY(bool noSplash READ noSplash CONSTANT)
  Q_PROPERTY(bool disableToolTips READ disableToolTips CONSTANT)
  Q_PROPERTY(bool noMainWindow READ noMainWindow CONSTANT)
  Q_PROPERTY(bool showPythonConsole READ showPythonConsole CONSTANT)
  Q_PROPERTY(bool enableQtTesting READ enableQtTesting CONSTANT)
  Q_PROPERTY(bool exitAfterStartup READ exitAfterStartup CONSTANT)

public:
  typedef qTarnelCoreCommandOptions Superclass;
  qTarnelCommandOptions();
  ~qTarnelCommandOptions() override;

  bool disableToolTips() const;
  bool noSplash() const;
  bool noMainWindow() const;
  /// "show-python-console", or the deprecated "show-python-interactor"
  /// (which logs a deprecation warning each time it is asked).
  bool showPythonConsole() const;
  /// Deprecated: showPythonConsole().
  bool showPythonInteractor() const;
  bool enableQtTesting() const;
  bool exitAfterStartup() const;

protected:
  /// The core options, then "disable-tooltips", "no-splash",
  /// "no-main-window", "show-python-console" and "show-python-interactor"
  /// (both only when Python is not disabled), "qt-testing" and
  /// "exit-after-startup".
  void addArguments() override;
};

#endif
