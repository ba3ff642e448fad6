#ifndef qTarnelPythonManager_h
#define qTarnelPythonManager_h

#include "qTarnelBaseQTGUIExport.h"

#include <qTarnelCorePythonManager.h>

/// \brief The interpreter manager of the windowed application: the core
/// manager plus the GUI start-up script "bin/Python/tarnelqt.py" of the
/// application home, run once the interpreter is up (only when a GUI
/// application is running). Modules loaded after it are published as
/// tarnel.modules.<name> and tarnel.moduleNames.<name> (lower-case names).
class QTARNELBASEQTGUI_EXPORT qTarnelPythonManager : public qTarnelCorePythonManager
{
  Q_OBJECT
public:
  typedef qTarnelCorePythonManager Superclass;
  explicit qTarnelPythonManager(QObject* parent = nullptr);
  ~qTarnelPythonManager() override;

  /// Scripts given to the scene's event broker are not run.
  static void eventBrokerScriptHandler(const char* script, void* clientData);

protected:
  void preInitialization() override;
  void executeInitializationScripts() override;
};

#endif
