#ifndef qTarnelApplication_p_h
#define qTarnelApplication_p_h

// Private part of the GUI application. Not part of the public interface.

#include "qTarnelApplication.h"

#include <qTarnelCoreApplication_p.h>

#include <QPointer>

class ctkSettingsDialog;
class ctkToolTipTrapper;
class qKSDLLayoutManager;

class QTARNELBASEQTGUI_EXPORT qTarnelApplicationPrivate : public qTarnelCoreApplicationPrivate
{
  Q_DECLARE_PUBLIC(qTarnelApplication);

public:
  typedef qTarnelCoreApplicationPrivate Superclass;

  qTarnelApplicationPrivate(qTarnelApplication& object, qTarnelCommandOptions* commandOptions,
    qTarnelIOManager* ioManager);
  ~qTarnelApplicationPrivate() override;

  void init() override;
  QSettings* newSettings() override;

  /// The settings panels of the settings dialog, in their order.
  void addSettingsPanels();
  void initPythonConsole();
  /// Whether Python is disabled for this run (the attribute, or the
  /// "--disable-python" argument before the command line is parsed).
  bool isPythonDisabled() const;

  qTarnelApplication* const GUIApplication;
  QPointer<qKSDLLayoutManager> LayoutManager;
  ctkToolTipTrapper* ToolTipTrapper = nullptr;
  QPointer<ctkSettingsDialog> SettingsDialog;
  QPointer<QWidget> ExtensionsManagerDialog;
  bool IsExtensionsManagerDialogOpen = false;
  ctkQtTestingUtility* TestingUtility = nullptr;
  ctkErrorLogLevel::LogLevel PythonConsoleLogLevel = ctkErrorLogLevel::Warning;
  bool FavoriteModulesConnected = false;
  bool WebSandboxDisabledForRoot = false;
};

#endif
