#ifndef qTarnelApplication_h
#define qTarnelApplication_h

#include "qTarnelBaseQTGUIExport.h"

#include <qTarnelCoreApplication.h>

#include <ctkErrorLogContext.h>
#include <ctkErrorLogLevel.h>

#include <functional>

class QDialog;
class QMainWindow;
class ctkDICOMBrowser;
class ctkPythonConsole;
class ctkQtTestingUtility;
class ctkSettingsDialog;
class qTarnelApplicationPrivate;
class qTarnelCommandOptions;
class qTarnelIOManager;
class qTarnelLayoutManager;
class qTarnelPythonManager;
class vtkKSDLNode;

/// \brief The application object of the windowed program.
///
/// Over the core application it adds the GUI command options, the error log
/// with its message handlers (Qt, C++ streams, ITK, VTK, file descriptors)
/// and the run's log file, the Python manager and console, the settings
/// dialog, tool-tip control, the GUI IO manager, a guard against exceptions
/// escaping event handlers, the choice of the module that edits a node and
/// restart prompts. Every module and dialog reaches it through
/// application().
///
/// Dialogs it runs modally (settings, restart question, extensions manager,
/// error message) go through runModal(), which tests may replace.
class QTARNELBASEQTGUI_EXPORT qTarnelApplication : public qTarnelCoreApplication
{
  Q_OBJECT
public:
  typedef qTarnelCoreApplication Superclass;
  qTarnelApplication(int& argc, char** argv);
  ~qTarnelApplication() override;

  /// The running application, or null when it is not the GUI one.
  static qTarnelApplication* application();

  /// Delivers the event; an exception escaping its handler is logged and
  /// shown (in testing mode the run ends with status 1 instead), and the
  /// event counts as not handled.
  bool notify(QObject* receiver, QEvent* event) override;

  Q_INVOKABLE qTarnelCommandOptions* commandOptions() const;
  Q_INVOKABLE qTarnelIOManager* ioManager() const;
  /// Null when Python is disabled.
  Q_INVOKABLE qTarnelPythonManager* pythonManager() const;
  Q_INVOKABLE ctkPythonConsole* pythonConsole() const;
  /// Lowest level of the log entries echoed to the Python console (512:
  /// none).
  Q_INVOKABLE ctkErrorLogLevel::LogLevel pythonConsoleLogLevel() const;
  Q_INVOKABLE ctkQtTestingUtility* testingUtility() const;
  Q_INVOKABLE qTarnelLayoutManager* layoutManager() const;
  /// Holds the layout manager weakly and ties it to the application logic
  /// (slice and view logics, color logic).
  Q_INVOKABLE void setLayoutManager(qTarnelLayoutManager* layoutManager);
  Q_INVOKABLE ctkSettingsDialog* settingsDialog() const;
  /// The first top-level widget that is a main window, or null.
  Q_INVOKABLE QMainWindow* mainWindow() const;
  /// Tool tips show when true.
  void setToolTipsEnabled(bool enable);

  /// Name of the module that edits \a node best ("Data" when none answers
  /// above 0); the best confidence is stored in \a confidence when given.
  QString nodeModule(vtkKSDLNode* node, double* confidence = nullptr) const;

  /// Runs the settings dialog modally, on the panel labelled \a panel when
  /// given.
  Q_INVOKABLE void openSettingsDialog(const QString& panel = QString());
  /// Logs the application information block (debug level).
  Q_INVOKABLE virtual void logApplicationInformation() const;
  Q_INVOKABLE bool isCodePageUtf8() const;
  /// A new DICOM browser on the application's database, without parent (the
  /// caller owns it); a relative database folder is taken in the
  /// application home.
  Q_INVOKABLE ctkDICOMBrowser* createDICOMBrowserForMainDatabase();

  /// Runs \a dialog modally and returns its result; the runner set with
  /// setModalRunner() when there is one.
  static int runModal(QDialog* dialog);
  /// Replaces the modal loop (tests answer dialogs with it); an empty
  /// function restores it.
  static void setModalRunner(std::function<int(QDialog*)> runner);

  /// Sets up the run's log file: file logging on, this run's file named,
  /// the list of recent log files rotated and files that fall out of it
  /// deleted (only log files of this application in the temporary folder).
  void setupFileLogging();

signals:
  /// Emitted by the program's start-up code when start-up is complete.
  void startupCompleted();
  void renderPaused(bool paused);

public slots:
  void openNodeModule(vtkKSDLNode* node, QString role = QString(), QString context = QString());
  /// Asks whether to restart (\a reason, or a default question); restarts
  /// on OK.
  void confirmRestart(QString reason = QString());
  /// Starts the form designer of the application home, detached.
  bool launchDesigner(const QStringList& args = QStringList());
  void openExtensionsManagerDialog();
  void openExtensionsCatalogWebsite();
  void openApplicationDownloadWebsite();
  int numberOfRecentLogFilesToKeep();
  QStringList recentLogFiles();
  QString currentLogFile() const;
  void setHasBorderInFullScreen(bool hasBorder);
  void setRenderPaused(bool pause) override;
  void pauseRender() override;
  void resumeRender() override;
  bool loadFiles(const QStringList& filePaths, vtkKSDLMessageCollection* userMessages = nullptr) override;
  void setPythonConsoleLogLevel(const ctkErrorLogLevel::LogLevel& level);

public:
  void handlePreApplicationCommandLineArguments() override;

protected slots:
  void handleCommandLineArguments() override;
  void onTarnelApplicationLogicModified() override;
  void editNode(vtkObject* object, void* callData, unsigned long event) override;
  void logToPythonConsole(const QDateTime& currentDateTime, const QString& threadId,
    ctkErrorLogLevel::LogLevel logLevel, const QString& origin, const ctkErrorLogContext& context, const QString& text);
  /// Logs a command typed in the Python console (debug level, never into
  /// the log file).
  void onPythonConsoleCommand(const QString& command);

private:
  Q_DECLARE_PRIVATE(qTarnelApplication);
  Q_DISABLE_COPY(qTarnelApplication);
};

#endif
