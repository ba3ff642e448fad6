/*
 * Builds the graphical application on top of the core one: error log, Python console, settings
 * dialog, test utility and the dialogs opened from the user interface. The constructor creates the
 * private object, connects the core's questions to message boxes and runs init(), whose numbered
 * steps depend on their order. Later calls mostly fetch a shared object (layout manager, module
 * manager, log model, settings) and tolerate its absence. Dialogs run here pass through
 * runModal(), so one replaceable function can answer them. Log entries flow from the model to the
 * log file and, filtered by level, to the Python console.
 */
#include "qTarnelApplication.h"
#include "qTarnelApplication_p.h"

#include "qTarnelAbstractModule.h"
#include "qTarnelAbstractModuleWidget.h"
#include "qTarnelCommandOptions.h"
#include "qTarnelIOManager.h"
#include "qTarnelLayoutManager.h"
#include "qTarnelPythonManager.h"
#include "qTarnelSettingsCachePanel.h"
#include "qTarnelSettingsDeveloperPanel.h"
#include "qTarnelSettingsGeneralPanel.h"
#include "qTarnelSettingsInternationalizationPanel.h"
#include "qTarnelSettingsModulesPanel.h"
#include "qTarnelSettingsPythonPanel.h"
#include "qTarnelSettingsStylesPanel.h"
#include "qTarnelSettingsUserInformationPanel.h"
#include "qTarnelSettingsViewsPanel.h"
#include "ctkTarnelPythonConsoleCompleter.h"

#include <qTarnelAbstractModuleRepresentation.h>
#include <qTarnelApplicationUpdateManager.h>
#include <qTarnelExtensionsManagerModel.h>
#include "qTarnelWebEngineLoader.h"
#include "qTarnelSettingsExtensionsPanel.h"
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>
#include <qTarnelSettingsUtils.h>
#include <qTarnelVersionConfigure.h>

#include <qKSDLCheckableNodeComboBoxEventPlayer.h>
#include <qKSDLConnectionFactory.h>
#include <qKSDLNodeComboBoxEventPlayer.h>
#include <qKSDLNodeComboBoxEventTranslator.h>
#include <qKSDLTreeViewEventPlayer.h>
#include <qKSDLTreeViewEventTranslator.h>

#include <ctkDICOMBrowser.h>
#include <ctkErrorLogFDMessageHandler.h>
#include <ctkErrorLogModel.h>
#include <ctkErrorLogQtMessageHandler.h>
#include <ctkErrorLogStreamMessageHandler.h>
#include <ctkITKErrorLogMessageHandler.h>
#include <ctkMessageBox.h>
#include <ctkPythonConsole.h>
#include <ctkQtTestingUtility.h>
#include <ctkSettings.h>
#include <ctkSettingsDialog.h>
#include <ctkSettingsPanel.h>
#include <ctkToolTipTrapper.h>
#include <ctkVTKErrorLogMessageHandler.h>
#include <ctkXMLEventObserver.h>
#include <ctkXMLEventSource.h>

#include <vtkCacheManager.h>
#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkSystemInformation.h>
#include <vtkTarnelApplicationLogic.h>

#include <QtNetwork/qtnetworkglobal.h>
#include <QAction>
#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QStyle>
#include <QSurfaceFormat>
#include <QSysInfo>
#include <QTextCodec>

#include <exception>
#include <unistd.h>
#include <new>

#include "qTarnelBaseQTGUIBuildInfo.h"

namespace
{
// The function object is created on first use and returned by reference, so setModalRunner()
// assigns to the same object that runModal() calls. It starts empty.
std::function<int(QDialog*)>& modalRunner()
{
  static std::function<int(QDialog*)> runner;
  return runner;
}

/// Sets the error log's terminal outputs for the life of the guard and puts
/// the previous ones back.
class qTarnelScopedTerminalOutputSettings
{
public:
  qTarnelScopedTerminalOutputSettings(ctkErrorLogModel* errorLogModel, ctkErrorLogModel::TerminalOutputs outputs)
    : ErrorLogModel(errorLogModel)
  {
    if (!errorLogModel)
    {
      qWarning() << "qTarnelScopedTerminalOutputSettings::qTarnelScopedTerminalOutputSettings(ctkErrorLogModel *, "
                    "const ctkErrorLogModel::TerminalOutputs &)"
                 << " failed: errorLogModel is invalid";
      // The stored model is null in this case, so the destructor changes nothing either.
      return;
    }
    this->Saved = errorLogModel->terminalOutputs();
    errorLogModel->setTerminalOutputs(outputs);
  }
  ~qTarnelScopedTerminalOutputSettings()
  {
    if (this->ErrorLogModel)
    {
      this->ErrorLogModel->setTerminalOutputs(this->Saved);
    }
  }

private:
  ctkErrorLogModel* ErrorLogModel = nullptr;
  ctkErrorLogModel::TerminalOutputs Saved = ctkErrorLogModel::NoTerminalOutput;
};

QString orUnknown(const std::string& text)
{
  return text.empty() ? QString("unknown") : QString::fromStdString(text);
}

/// Whether \a filePath is a log file of this application in \a folder.
bool isOwnLogFile(const QString& filePath, const QString& folder)
{
  const QFileInfo info(filePath);
  const QString ownFolder = QFileInfo(folder).canonicalFilePath();
  // A folder that does not exist has an empty canonical path. Without the first test, two missing
  // folders would compare as equal. Comparing canonical paths accepts a folder reached through a
  // link, while a log file that is itself a link is refused.
  if (ownFolder.isEmpty() || info.isSymLink() || QFileInfo(info.absolutePath()).canonicalFilePath() != ownFolder)
  {
    return false;
  }
  // Mirrors the name made in setupFileLogging(): application name, version and revision, then
  // groups of eight, six and three digits. With the application name "Tarnel", "Tarnel_notes.log"
  // does not match. The name is escaped so that a dot or plus in it is taken literally. Change
  // both places together, or old logs are no longer deleted.
  const QRegularExpression pattern(
    QString("^%1_.+_\\d{8}_\\d{6}_\\d{3}\\.log$").arg(QRegularExpression::escape(QCoreApplication::applicationName())));
  return pattern.match(info.fileName()).hasMatch();
}
} // namespace

//-----------------------------------------------------------------------------
// qTarnelApplicationPrivate

qTarnelApplicationPrivate::qTarnelApplicationPrivate(qTarnelApplication& object, qTarnelCommandOptions* commandOptions,
  qTarnelIOManager* ioManager)
  : qTarnelCoreApplicationPrivate(object, commandOptions, ioManager)
  , GUIApplication(&object)
{
}

qTarnelApplicationPrivate::~qTarnelApplicationPrivate()
{
  // Once opened, the settings dialog is a child of the main window, which may have destroyed it
  // already; the pointer is null then. A dialog that is still there is detached from its parent
  // before it is deleted.
  if (this->SettingsDialog)
  {
    this->SettingsDialog->setParent(nullptr);
    delete this->SettingsDialog.data();
  }
  if (this->ExtensionsManagerDialog)
  {
    this->ExtensionsManagerDialog->setParent(nullptr);
    delete this->ExtensionsManagerDialog.data();
  }
  this->ExtensionsManagerDialog = nullptr;
  delete this->TestingUtility;
  this->TestingUtility = nullptr;
}

bool qTarnelApplicationPrivate::isPythonDisabled() const
{
  // The raw arguments are searched as well because init() asks this before the core start-up has
  // parsed the command line, when the attribute may not be set yet.
  return qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_PythonDisabled) ||
         this->GUIApplication->arguments().contains("--disable-python");
}

QSettings* qTarnelApplicationPrivate::newSettings()
{
  return new ctkSettings(this->GUIApplication);
}

namespace
{
/// Whether the OpenGL of the application's views is a software rasteriser
/// (Mesa's llvmpipe or softpipe, as on a virtual X server, or another
/// renderer that names itself a software one). Asks the context the views
/// share; false when there is no OpenGL.
bool softwareOpenGL()
{
  QOpenGLContext* context = QOpenGLContext::globalShareContext();
  // A context that is already current makes the probe give up: makeCurrent() below would replace
  // it, and doneCurrent() would leave the thread with none.
  if (!context || !context->isValid() || QOpenGLContext::currentContext())
  {
    return false;
  }
  // A context needs a surface to become current, and no window has to exist at this point. The
  // surface takes the context's format so that the two are compatible.
  QOffscreenSurface surface;
  surface.setFormat(context->format());
  surface.create();
  if (!surface.isValid() || !context->makeCurrent(&surface))
  {
    return false;
  }
  const auto* text = reinterpret_cast<const char*>(context->functions()->glGetString(GL_RENDERER));
  // glGetString() may return null, which is read as an empty name and so as hardware. The name is
  // put in lower case because the list below is: "LLVMpipe (256 bits)" becomes "llvmpipe (256
  // bits)", contains "llvmpipe" and gives true.
  const QString renderer = QString::fromLatin1(text ? text : "").toLower();
  context->doneCurrent();
  for (const char* software : { "llvmpipe", "softpipe", "software", "swiftshader", "swrast" })
  {
    if (renderer.contains(QLatin1String(software)))
    {
      return true;
    }
  }
  return false;
}

// The handler that was installed when init() put the filter below in place. The filter forwards to
// it, so messages still reach the log; while it is null they are dropped.
QtMessageHandler HandlerBeforeToolkitNotices = nullptr;

/// Qt messages of the toolkits that tell of a fallback they make by
/// themselves and need nothing from the user go to the log as information,
/// so that the error log's indicator is left for faults.
void toolkitNoticesAsInformation(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
  static const char* const notices[] = {
    // The web engine cannot share the views' core-profile OpenGL on this
    // platform and makes its own contexts of the compatibility profile.
    "An OpenGL Core Profile was requested, but it is not supported on the current platform.",
  };
  // Only warnings are lowered; an error with the same text keeps its type. The texts are compared
  // as prefixes, so whatever a toolkit adds after them does not matter.
  if (type == QtWarningMsg)
  {
    for (const char* notice : notices)
    {
      if (message.startsWith(QLatin1String(notice)))
      {
        type = QtInfoMsg;
        break;
      }
    }
  }
  if (HandlerBeforeToolkitNotices)
  {
    HandlerBeforeToolkitNotices(type, context, message);
  }
}
} // namespace

void qTarnelApplicationPrivate::init()
{
  // The steps build on each other. The environment variables are set before this code makes any
  // web view, the log model exists before the core start-up so that start-up messages are
  // recorded, and the console, settings panels and log file come after it because they use the
  // settings, scene and logic. Check what a step reads before moving it.
  qTarnelApplication* q = this->GUIApplication;

  // The web views' sandbox cannot run for the root user: turned off then.
  if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
  {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Remembered because the error log does not exist yet; the notice is logged after the core
    // start-up.
    this->WebSandboxDisabledForRoot = true;
  }
  // On a software rasteriser the web views draw without the GPU process,
  // whose failures there (it cannot use such a renderer) reached the error
  // log as errors whenever a web view opened. Flags the user set are kept.
  if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS") && softwareOpenGL())
  {
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
  }

  // 1. Every VTK-to-Qt connection goes through the scene's event broker.
  ctkVTKConnectionFactory::setInstance(new qKSDLConnectionFactory);

  // 2. Interpreter manager and console.
  if (!this->isPythonDisabled())
  {
    // Both objects are only created and handed over here. The console is tied to the interpreter
    // after the core start-up, in initPythonConsole(), which also deletes it if Python turns out
    // to be disabled.
    q->setCorePythonManager(new qTarnelPythonManager);
    q->setPythonConsole(new ctkPythonConsole);
  }

  // 3. Error log.
  ctkErrorLogModel* errorLogModel = new ctkErrorLogModel;
  // The shared pointer owns the model from here on. The raw pointer is kept because the steps
  // below need methods of the concrete class.
  this->ErrorLogModel = QSharedPointer<ctkErrorLogAbstractModel>(errorLogModel);
  errorLogModel->setLogEntryGrouping(true);
  // The command line is parsed by the core start-up below; the terminal
  // outputs are needed before.
  const bool noTerminalOutputs = q->arguments().contains("--disable-terminal-outputs");
  errorLogModel->setTerminalOutputs(noTerminalOutputs
                                      ? ctkErrorLogModel::NoTerminalOutput
                                      : ctkErrorLogModel::StandardError | ctkErrorLogModel::StandardOutput);

  // 4. Message handlers; the stream captures wait for the end of the core
  // start-up.
  errorLogModel->registerMsgHandler(new ctkErrorLogQtMessageHandler);
  errorLogModel->registerMsgHandler(new ctkErrorLogStreamMessageHandler);
  errorLogModel->registerMsgHandler(new ctkITKErrorLogMessageHandler);
  errorLogModel->registerMsgHandler(new ctkVTKErrorLogMessageHandler);
  errorLogModel->registerMsgHandler(new ctkErrorLogFDMessageHandler);
  errorLogModel->enableAllMsgHandler();
  // Qt has a single message handler, so this call replaces the current one and returns it for
  // forwarding. It comes after enableAllMsgHandler() so that the filter stands in front of a
  // handler installed there; the other way round, messages would arrive without passing the
  // filter.
  HandlerBeforeToolkitNotices = qInstallMessageHandler(toolkitNoticesAsInformation);
  errorLogModel->setMsgHandlerEnabled(ctkErrorLogStreamMessageHandler::HandlerName, false);
  errorLogModel->setMsgHandlerEnabled(ctkErrorLogFDMessageHandler::HandlerName, false);

  // 5. Core start-up.
  this->qTarnelCoreApplicationPrivate::init();

  // 6.
  errorLogModel->setMsgHandlerEnabled(ctkErrorLogStreamMessageHandler::HandlerName, true);
  errorLogModel->setMsgHandlerEnabled(ctkErrorLogFDMessageHandler::HandlerName, true);
  if (this->WebSandboxDisabledForRoot)
  {
    // A notice, not a fault of the user's work.
    qInfo() << "Running as the root user: the sandbox of the web views is turned off";
  }

  // Qt plug-ins of the application (its styles).
  if (!q->tarnelHome().isEmpty())
  {
    QCoreApplication::addLibraryPath(q->tarnelHome() + "/lib/Tarnel-" Tarnel_VERSION "/qt-plugins");
  }

  // 7. Console.
  this->initPythonConsole();

  // 8. Icons.
  QCoreApplication::setAttribute(Qt::AA_DontShowIconsInMenus, false);
  // One icon with several image sizes lets Qt pick the closest one for the title bar, the task bar
  // and so on.
  QIcon windowIcon;
  windowIcon.addFile(":/Icons/Medium/DesktopIcon.png");
  windowIcon.addFile(":/Icons/Large/DesktopIcon.png");
  windowIcon.addFile(":/Icons/XLarge/DesktopIcon.png");
  QApplication::setWindowIcon(windowIcon);

  // 9. Tool tips.
  this->ToolTipTrapper = new ctkToolTipTrapper(q);
  // Trapped means suppressed, so false shows the tool tips. setToolTipsEnabled() negates its
  // argument for the same reason.
  this->ToolTipTrapper->setToolTipsTrapped(false);
  this->ToolTipTrapper->setToolTipsWordWrapped(true);

  // 10. Level of the log entries echoed to the Python console.
  if (QSettings* settings = q->userSettings())
  {
    // An absent setting gives an empty string. When the conversion yields a negative value, the
    // level keeps the value it already has.
    const int level =
      static_cast<int>(ctkErrorLogLevel::logLevelFromString(settings->value("Python/ConsoleLogLevel").toString()));
    if (level >= 0)
    {
      this->PythonConsoleLogLevel = static_cast<ctkErrorLogLevel::LogLevel>(level);
    }
  }

  // 11-12. Console echo, log file, information block.
  QObject::connect(errorLogModel,
    SIGNAL(entryAdded(QDateTime, QString, ctkErrorLogLevel::LogLevel, QString, ctkErrorLogContext, QString)), q,
    SLOT(logToPythonConsole(QDateTime, QString, ctkErrorLogLevel::LogLevel, QString, ctkErrorLogContext, QString)));
  // The log file is set up before the information block is logged, so that the block goes into the
  // new file. The connection above is made first, so both steps can already echo to the console.
  q->setupFileLogging();
  q->logApplicationInformation();

  // 13-15. Settings dialog.
  this->SettingsDialog = new ctkSettingsDialog;
  this->SettingsDialog->setResetButton(true);
  this->SettingsDialog->setWindowFlags(this->SettingsDialog->windowFlags() | Qt::WindowMaximizeButtonHint);
  // The panels read the application logic, the scene's cache manager and the user settings, so
  // they are made after the core start-up. The dialog has no parent yet; openSettingsDialog()
  // gives it the main window.
  this->addSettingsPanels();
  QObject::connect(this->SettingsDialog, SIGNAL(restartRequested()), q, SLOT(restart()));
  // The style the program set before the application existed filters the
  // application's events as one chosen in the appearance panel does (the
  // panel installs a style only when the choice changes); installing it
  // again replaces the panel's installation.
  if (QApplication::style())
  {
    q->installEventFilter(QApplication::style());
  }

  // 16. The GUI-test utility: macros in XML, the players and recorders of
  // the scene's widgets.
  this->TestingUtility = new ctkQtTestingUtility;
  this->TestingUtility->addEventObserver("xml", new ctkXMLEventObserver(this->TestingUtility));
  ctkXMLEventSource* eventSource = new ctkXMLEventSource(this->TestingUtility);
  // Set before the source is handed to the utility; settings are restored without asking only in
  // testing mode.
  eventSource->setRestoreSettingsAuto(qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_TestingEnabled));
  this->TestingUtility->addEventSource("xml", eventSource);
  this->TestingUtility->addPlayer(new qKSDLCheckableNodeComboBoxEventPlayer);
  this->TestingUtility->addPlayer(new qKSDLNodeComboBoxEventPlayer);
  this->TestingUtility->addTranslator(new qKSDLNodeComboBoxEventTranslator);
  this->TestingUtility->addPlayer(new qKSDLTreeViewEventPlayer);
  this->TestingUtility->addTranslator(new qKSDLTreeViewEventTranslator);
}

// 7 of init: the Python console on the interpreter, with its colours and
// completion, or none when Python is off.
void qTarnelApplicationPrivate::initPythonConsole()
{
  qTarnelApplication* q = this->GUIApplication;
  if (!qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_PythonDisabled) && this->PythonConsole &&
      this->CorePythonManager)
  {
    ctkPythonConsole* console = this->PythonConsole;
    // The colours are read from the palette once, so a later change of palette does not reach the
    // console through this code.
    console->setWelcomeTextColor(QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
    console->setPromptColor(QApplication::palette().color(QPalette::Highlight));
    console->initialize(this->CorePythonManager.data());
    ctkTarnelPythonConsoleCompleter* completer = new ctkTarnelPythonConsoleCompleter(*this->CorePythonManager);
    // The parent makes the console delete the completer, which therefore does not outlive the
    // console it serves.
    completer->setParent(console);
    completer->setApplication(q);
    completer->setAutocompletePreferenceList(QStringList() << "tarnel"
                                                           << "tarnel.ksdlScene"
                                                           << "qt.QPushButton");
    console->setCompleter(completer);
    // The console's own Ctrl+H action is removed, so the key sequence no longer triggers it there.
    // actions() returns a copy of the list, so removing an action does not disturb the loop, which
    // ends at the first match.
    for (QAction* action : console->actions())
    {
      if (action->shortcut() == QKeySequence("Ctrl+H"))
      {
        console->removeAction(action);
        break;
      }
    }
    // Lets onPythonConsoleCommand() log each command before it runs, so a command that ends the
    // program is still on record.
    QObject::connect(console, SIGNAL(aboutToExecute(QString)), q, SLOT(onPythonConsoleCommand(QString)));
  }
  else if (this->PythonConsole)
  {
    // init() may have created the console before the core start-up set the attribute that disables
    // Python. The console has not been initialised in this case and nothing else here would use
    // it.
    delete this->PythonConsole.data();
  }
}

void qTarnelApplicationPrivate::addSettingsPanels()
{
  qTarnelApplication* q = this->GUIApplication;
  ctkSettingsDialog* dialog = this->SettingsDialog;

  // Created first because the Appearance and Views panels take it in their constructors.
  qTarnelSettingsGeneralPanel* generalPanel = new qTarnelSettingsGeneralPanel;
  dialog->addPanel(qTarnelApplication::tr("General"), generalPanel);
  // The translated title is also the key with which openSettingsDialog() looks this panel up. A
  // change of the source text here has to be made there too, or the favourite modules are no
  // longer connected to the main window.
  dialog->addPanel(qTarnelApplication::tr("Modules"), new qTarnelSettingsModulesPanel);
  dialog->addPanel(qTarnelApplication::tr("Appearance"), new qTarnelSettingsStylesPanel(generalPanel));
  dialog->addPanel(qTarnelApplication::tr("Views"), new qTarnelSettingsViewsPanel(generalPanel));

  qTarnelSettingsUserInformationPanel* userPanel = new qTarnelSettingsUserInformationPanel;
  if (q->applicationLogic())
  {
    userPanel->setUserInformation(q->applicationLogic()->GetUserInformation());
  }
  dialog->addPanel(qTarnelApplication::tr("User"), userPanel);
  dialog->addPanel(qTarnelApplication::tr("Extensions"), new qTarnelSettingsExtensionsPanel);

  // Null when there is no scene. The panel is still added then, and the pruning below is skipped.
  vtkCacheManager* cacheManager = q->ksdlScene() ? q->ksdlScene()->GetCacheManager() : nullptr;
  qTarnelSettingsCachePanel* cachePanel = new qTarnelSettingsCachePanel;
  cachePanel->setCacheManager(cacheManager);
  dialog->addPanel(qTarnelApplication::tr("Cache"), cachePanel);
  QSettings* settings = q->userSettings();
  // Pruning at start is on unless the user has turned it off: a missing setting counts as true.
  if (cacheManager && settings && settings->value("Cache/AutoPrune", true).toBool())
  {
    cacheManager->PruneCache();
  }

  dialog->addPanel(qTarnelApplication::tr("Internationalization"), new qTarnelSettingsInternationalizationPanel);
  if (!qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_PythonDisabled))
  {
    dialog->addPanel(qTarnelApplication::tr("Python"), new qTarnelSettingsPythonPanel);
  }
  dialog->addPanel(qTarnelApplication::tr("Developer"), new qTarnelSettingsDeveloperPanel);
}

//-----------------------------------------------------------------------------
// qTarnelApplication

qTarnelApplication::qTarnelApplication(int& argc, char** argv)
  : Superclass(new qTarnelApplicationPrivate(*this, new qTarnelCommandOptions, nullptr), argc, argv)
{
  Q_D(qTarnelApplication);
  // The core's questions to the user, from the start on.
  connect(
    this, &qTarnelCoreApplication::userQuestionAsked, this,
    [](int kind, const QString& title, const QString& text, bool* answer) {
      // Only the yes/no kind offers a choice. Warnings and the remaining kinds get a single OK
      // button and differ just in their icon.
      const bool question = kind == qTarnelCoreApplication::YesNoQuestion;
      QMessageBox::Icon icon = question ? QMessageBox::Question : QMessageBox::Information;
      if (kind == qTarnelCoreApplication::WarningMessage)
      {
        icon = QMessageBox::Warning;
      }
      QMessageBox box(icon, title, text, question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
      const int result = qTarnelApplication::runModal(&box);
      // The sender may pass no answer pointer. Yes gives true and No gives false; for a plain
      // message OK gives true. The connection is direct because the sender reads the answer as
      // soon as its emit returns, and a queued call would write to the pointer too late.
      if (answer)
      {
        *answer = result == (question ? QMessageBox::Yes : QMessageBox::Ok);
      }
    },
    Qt::DirectConnection);
  // Runs before init(), which reads and changes environment variables itself.
  d->initializeEnvironmentFromLauncher();
  d->init();

  // The private object was constructed with a null I/O manager, and the real one is set only now.
  // Code that runs inside init() must not count on ioManager().
  qTarnelIOManager* ioManager = new qTarnelIOManager;
  d->CoreIOManager = QSharedPointer<qTarnelCoreIOManager>(ioManager);
  if (QSettings* settings = this->userSettings())
  {
    // The manager's own value serves as the default, so a missing setting changes nothing.
    ioManager->setDefaultMaximumFileNameLength(
      settings->value("ioManager/MaximumFileNameLength", ioManager->defaultMaximumFileNameLength()).toInt());
  }
  else
  {
    qWarning() << "qTarnelApplication::qTarnelApplication(int &, char **)"
               << ": failed to access application settings, using default defaultMaximumFileNameLength value";
  }
}

qTarnelApplication::~qTarnelApplication()
{
  Q_D(qTarnelApplication);
  // A console that was placed in a widget belongs to that widget and is deleted with it. Only one
  // without a parent has to be deleted here.
  if (!testAttribute(AA_PythonDisabled) && d->PythonConsole && !d->PythonConsole->parent())
  {
    delete d->PythonConsole.data();
  }
}

qTarnelApplication* qTarnelApplication::application()
{
  // Gives null before the application exists and when the running application is of another class.
  return qobject_cast<qTarnelApplication*>(QCoreApplication::instance());
}

//-----------------------------------------------------------------------------
bool qTarnelApplication::notify(QObject* receiver, QEvent* event)
{
  QString detail;
  bool outOfMemory = false;
  // Exceptions from event handlers are stopped here because Qt does not support their passing
  // through its event loop. std::bad_alloc derives from std::exception, so it has to be caught
  // first, or the advice about memory would never appear. An exception of any other type is not
  // caught and passes on.
  try
  {
    return QApplication::notify(receiver, event);
  }
  catch (const std::bad_alloc& exception)
  {
    outOfMemory = true;
    detail = QString::fromLocal8Bit(exception.what());
  }
  catch (const std::exception& exception)
  {
    detail = QString::fromLocal8Bit(exception.what());
  }
  QString message = tr("%1 has caught an application error, ").arg(this->mainApplicationDisplayName());
  message += tr("please save your work and restart.\n\n");
  if (outOfMemory)
  {
    message += tr("The application has run out of memory. ");
    const QString kernel = QSysInfo::kernelType();
    if (kernel == "winnt")
    {
      message += tr("Increasing virtual memory size in system settings or adding more RAM may fix this issue.\n\n");
    }
    else if (kernel == "linux")
    {
      message += tr("Increasing swap size in system settings or adding more RAM may fix this issue.\n\n");
    }
    else if (kernel == "darwin")
    {
      message += tr("Increasing free disk space or adding more RAM may fix this issue.\n\n");
    }
    else
    {
      message += tr("Adding more RAM may fix this issue.\n\n");
    }
  }
  message += tr("If you have a repeatable sequence of steps that causes this message, ");
  message += tr("please report the issue following instructions available at %1\n\n\n").arg(Tarnel_WEBSITE_URL);
  message += tr("The message detail is:\n\n");
  message += tr("Exception thrown in event: ") + detail;
  // Logged before any dialog opens, so the text is on record even if showing the box fails for
  // lack of memory.
  qCritical().noquote() << message;
  // A test run has nobody to close a box, so the event loop is told to end with a failure code.
  // Otherwise the user is informed and the program goes on.
  if (testAttribute(AA_TestingEnabled))
  {
    QCoreApplication::exit(EXIT_FAILURE);
  }
  else
  {
    QMessageBox box(QMessageBox::Critical, tr("Application Error"), message, QMessageBox::Ok, this->mainWindow());
    qTarnelApplication::runModal(&box);
  }
  // The event counts as not handled, since its handler did not finish.
  return false;
}

//-----------------------------------------------------------------------------
// Accessors

qTarnelCommandOptions* qTarnelApplication::commandOptions() const
{
  return qobject_cast<qTarnelCommandOptions*>(this->coreCommandOptions());
}

qTarnelIOManager* qTarnelApplication::ioManager() const
{
  return qobject_cast<qTarnelIOManager*>(this->coreIOManager());
}

qTarnelPythonManager* qTarnelApplication::pythonManager() const
{
  // The attribute is tested first so that callers get null with Python disabled, whatever the core
  // still holds.
  if (testAttribute(AA_PythonDisabled))
  {
    return nullptr;
  }
  return qobject_cast<qTarnelPythonManager*>(this->corePythonManager());
}

ctkPythonConsole* qTarnelApplication::pythonConsole() const
{
  if (testAttribute(AA_PythonDisabled))
  {
    return nullptr;
  }
  return this->Superclass::pythonConsole();
}

ctkErrorLogLevel::LogLevel qTarnelApplication::pythonConsoleLogLevel() const
{
  Q_D(const qTarnelApplication);
  return d->PythonConsoleLogLevel;
}

void qTarnelApplication::setPythonConsoleLogLevel(const ctkErrorLogLevel::LogLevel& level)
{
  Q_D(qTarnelApplication);
  d->PythonConsoleLogLevel = level;
}

ctkQtTestingUtility* qTarnelApplication::testingUtility() const
{
  Q_D(const qTarnelApplication);
  return d->TestingUtility;
}

qTarnelLayoutManager* qTarnelApplication::layoutManager() const
{
  Q_D(const qTarnelApplication);
  return qobject_cast<qTarnelLayoutManager*>(d->LayoutManager.data());
}

void qTarnelApplication::setLayoutManager(qTarnelLayoutManager* layoutManager)
{
  Q_D(qTarnelApplication);
  d->LayoutManager = layoutManager;
  // The logic gets the layout's slice and view logics, and the layout gets the logic's colour
  // logic. A null layout manager clears both collections, so the logic does not keep those of the
  // previous one.
  if (vtkTarnelApplicationLogic* logic = this->applicationLogic())
  {
    logic->SetSliceLogics(layoutManager ? layoutManager->ksdlSliceLogics() : nullptr);
    logic->SetViewLogics(layoutManager ? layoutManager->ksdlViewLogics() : nullptr);
    if (layoutManager)
    {
      layoutManager->setKSDLColorLogic(logic->GetColorLogic());
    }
  }
}

void qTarnelApplication::onTarnelApplicationLogicModified()
{
  // Repeats the colour logic part of setLayoutManager(), since the logic may have received another
  // colour logic after the layout manager was set.
  if (qTarnelLayoutManager* layoutManager = this->layoutManager())
  {
    layoutManager->setKSDLColorLogic(this->applicationLogic() ? this->applicationLogic()->GetColorLogic() : nullptr);
  }
}

ctkSettingsDialog* qTarnelApplication::settingsDialog() const
{
  Q_D(const qTarnelApplication);
  return d->SettingsDialog;
}

QMainWindow* qTarnelApplication::mainWindow() const
{
  // Takes the first main window in Qt's list, whose order is not specified; with several of them
  // any one may be returned. During start-up there may be none, so callers have to expect null.
  for (QWidget* widget : QApplication::topLevelWidgets())
  {
    if (QMainWindow* window = qobject_cast<QMainWindow*>(widget))
    {
      return window;
    }
  }
  return nullptr;
}

void qTarnelApplication::setToolTipsEnabled(bool enable)
{
  Q_D(qTarnelApplication);
  d->ToolTipTrapper->setToolTipsTrapped(!enable);
}

bool qTarnelApplication::isCodePageUtf8() const
{
  return true;
}

void qTarnelApplication::setHasBorderInFullScreen(bool hasBorder)
{
  Q_UNUSED(hasBorder);
}

ctkDICOMBrowser* qTarnelApplication::createDICOMBrowserForMainDatabase()
{
  // No parent is given, so the caller has to take ownership of the browser. The database itself is
  // shared with the application.
  ctkDICOMBrowser* browser = new ctkDICOMBrowser(this->dicomDatabaseShared());
  browser->setDatabaseDirectoryBase(this->tarnelHome());
  return browser;
}

//-----------------------------------------------------------------------------
int qTarnelApplication::runModal(QDialog* dialog)
{
  if (!dialog)
  {
    return QDialog::Rejected;
  }
  // A runner set with setModalRunner() replaces exec(), and its result is taken as the user's
  // answer. It therefore has to return what the dialog would, such as QMessageBox::Ok for a
  // message box. Setting an empty function brings exec() back.
  if (modalRunner())
  {
    return modalRunner()(dialog);
  }
  return dialog->exec();
}

void qTarnelApplication::setModalRunner(std::function<int(QDialog*)> runner)
{
  modalRunner() = runner;
}

//-----------------------------------------------------------------------------
// Command line

void qTarnelApplication::handlePreApplicationCommandLineArguments()
{
  this->Superclass::handlePreApplicationCommandLineArguments();
}

void qTarnelApplication::handleCommandLineArguments()
{
  qTarnelCommandOptions* options = this->commandOptions();
  ctkErrorLogModel* errorLogModel = qobject_cast<ctkErrorLogModel*>(this->errorLogModel());
  if (!options)
  {
    this->Superclass::handleCommandLineArguments();
    return;
  }
  // Done before anything else is handled, so that messages from the steps below are no longer
  // captured.
  if (options->disableMessageHandlers() && errorLogModel)
  {
    errorLogModel->disableAllMsgHandler();
  }
  // The guard lives only for this block: the ignored arguments are logged but not printed, and the
  // terminal outputs are back before the base handles the command line.
  if (options->ignoreRest() || !options->unparsedArguments().isEmpty())
  {
    qTarnelScopedTerminalOutputSettings quiet(errorLogModel, ctkErrorLogModel::NoTerminalOutput);
    qDebug() << "Ignored arguments:" << options->unparsedArguments();
  }
  this->Superclass::handleCommandLineArguments();
  this->setToolTipsEnabled(!options->disableToolTips());
  if (options->exitAfterStartup())
  {
    // Comes last, after the base has handled its arguments. With Python on, the exit code tells
    // whether the interpreter has had an error by now; without a Python manager it is success.
    // Both calls need a running event loop to take effect.
    if (testAttribute(AA_PythonDisabled))
    {
      QCoreApplication::quit();
    }
    else
    {
      const bool failed = this->pythonManager() && this->pythonManager()->pythonErrorOccured();
      QCoreApplication::exit(failed ? EXIT_FAILURE : EXIT_SUCCESS);
    }
  }
}

//-----------------------------------------------------------------------------
// Rendering and loading

void qTarnelApplication::setRenderPaused(bool pause)
{
  // The signal below is emitted on every call, also without a layout manager or when the state
  // does not change. Nothing is counted here, so receivers that nest pauses have to count for
  // themselves.
  if (qTarnelLayoutManager* layoutManager = this->layoutManager())
  {
    layoutManager->setRenderPaused(pause);
  }
  emit this->renderPaused(pause);
}

void qTarnelApplication::pauseRender()
{
  this->setRenderPaused(true);
}

void qTarnelApplication::resumeRender()
{
  this->setRenderPaused(false);
}

bool qTarnelApplication::loadFiles(const QStringList& filePaths, vtkKSDLMessageCollection* userMessages)
{
  // The result dialog needs the messages, so a collection is made when the caller passes none. The
  // smart pointer keeps either one alive until the dialog has closed.
  vtkSmartPointer<vtkKSDLMessageCollection> messages = userMessages;
  if (!messages)
  {
    messages = vtkSmartPointer<vtkKSDLMessageCollection>::New();
  }
  const bool success = this->Superclass::loadFiles(filePaths, messages);
  // Called after failure as well as success, so the user also learns of problems in a load that
  // worked.
  qTarnelIOManager::showLoadNodesResultDialog(success, messages);
  return success;
}

//-----------------------------------------------------------------------------
// Modules that edit nodes

QString qTarnelApplication::nodeModule(vtkKSDLNode* node, double* confidence) const
{
  // The answer when there is no node, no module manager or no candidate with a confidence above
  // zero.
  QString bestModule = "Data";
  double bestConfidence = 0.0;
  qTarnelModuleManager* moduleManager = this->moduleManager();
  if (node && moduleManager)
  {
    const QString nodeClassName = QString::fromUtf8(node->GetClassName());
    // Modules registered for the exact class come first, followed by those of every registered
    // type the node is or derives from. The exact class is a match in that loop too, so a module
    // can be listed twice; the second visit cannot win because its confidence is not greater.
    QStringList candidates = this->modulesAssociatedWithNodeType(nodeClassName);
    for (const QString& nodeType : this->allModuleAssociatedNodeTypes())
    {
      if (node->IsA(nodeType.toUtf8().constData()))
      {
        candidates << this->modulesAssociatedWithNodeType(nodeType);
      }
    }
    for (const QString& name : candidates)
    {
      qTarnelAbstractCoreModule* module = moduleManager->module(name);
      if (!module)
      {
        qWarning() << "Module " + name + " associated with node class " + nodeClassName + " was not found";
        continue;
      }
      qTarnelAbstractModuleRepresentation* widget = module->widgetRepresentation();
      if (!widget)
      {
        qWarning() << "Module " + name + " associated with node class " + nodeClassName + " does not have widget";
        continue;
      }
      const double moduleConfidence = widget->nodeEditable(node);
      // Strictly greater, so the earlier candidate wins a tie. With confidences 0.5, 0.5 and 0.9
      // the first module is taken, the second leaves it in place and the third replaces it. A
      // module that answers 0 is never chosen.
      if (moduleConfidence > bestConfidence)
      {
        bestConfidence = moduleConfidence;
        bestModule = name;
      }
    }
  }
  // Lets a caller tell a real match from the fallback: "Data" with 0.0 means that no module
  // claimed the node.
  if (confidence)
  {
    *confidence = bestConfidence;
  }
  return bestModule;
}

void qTarnelApplication::openNodeModule(vtkKSDLNode* node, QString role, QString context)
{
  const char* signature = "void qTarnelApplication::openNodeModule(vtkKSDLNode *, QString, QString)";
  if (!node)
  {
    qWarning() << signature << " failed: node is invalid";
    return;
  }
  const QString moduleName = this->nodeModule(node);
  // The cast also refuses a module without a GUI part, because the module is opened through its
  // action, which only GUI modules have.
  qTarnelAbstractModule* module =
    this->moduleManager() ? qobject_cast<qTarnelAbstractModule*>(this->moduleManager()->module(moduleName)) : nullptr;
  if (!module)
  {
    qWarning() << signature << " failed: suitable module was not found";
    return;
  }
  qTarnelAbstractModuleRepresentation* widget = module->widgetRepresentation();
  if (!widget)
  {
    qWarning() << signature << " failed: suitable module widget was not found";
    return;
  }
  // The node is set before the module is opened, so the panel has it when it is shown. A refusal
  // is only logged, and the module is opened all the same.
  if (!widget->setEditedNode(node, role, context))
  {
    qWarning() << signature << " failed: setEditedNode failed for node type " << node->GetClassName();
  }
  module->action()->trigger();
}

void qTarnelApplication::editNode(vtkObject* object, void* callData, unsigned long event)
{
  Q_UNUSED(object);
  Q_UNUSED(event);
  // The event's call data has to be a vtkKSDLNode pointer. The cast cannot check this, so connect
  // only events that pass a node. Null is ignored.
  if (vtkKSDLNode* node = reinterpret_cast<vtkKSDLNode*>(callData))
  {
    this->openNodeModule(node);
  }
}

//-----------------------------------------------------------------------------
// Dialogs

void qTarnelApplication::openSettingsDialog(const QString& panel)
{
  Q_D(qTarnelApplication);
  ctkSettingsDialog* dialog = d->SettingsDialog;
  if (!dialog)
  {
    return;
  }
  QMainWindow* window = this->mainWindow();
  // The dialog is made before any main window exists, so it gets its parent the first time it is
  // opened with one. The flags are passed along because setParent() without them resets the window
  // flags, and the dialog would turn into a widget embedded in the main window.
  if (!dialog->parent() && window)
  {
    dialog->setParent(window, dialog->windowFlags());
    ctkSettingsPanel* modulesPanel = dialog->panel(tr("Modules"));
    // Signal and slot are connected by name because neither class is known here. Both are looked
    // up first, so a main window without the slot causes no Qt warning. The flag prevents a second
    // connection, which would call the slot twice for each change.
    if (modulesPanel && !d->FavoriteModulesConnected &&
        modulesPanel->metaObject()->indexOfSignal("favoriteModulesChanged()") >= 0 &&
        window->metaObject()->indexOfSlot("on_FavoriteModulesChanged()") >= 0)
    {
      QObject::connect(modulesPanel, SIGNAL(favoriteModulesChanged()), window, SLOT(on_FavoriteModulesChanged()));
      d->FavoriteModulesConnected = true;
    }
  }
  // Read again at each opening, so that settings changed elsewhere since the last time are shown.
  dialog->reloadSettings();
  // A null string keeps the current panel. An empty but non-null string is not null and is passed
  // on as a name.
  if (!panel.isNull())
  {
    dialog->setCurrentPanel(panel);
  }
  qTarnelApplication::runModal(dialog);
}

void qTarnelApplication::confirmRestart(QString reason)
{
  if (reason.isEmpty())
  {
    reason = tr("Are you sure you want to restart?");
  }
  ctkMessageBox* box = new ctkMessageBox(this->mainWindow());
  box->setText(reason);
  box->setIcon(QMessageBox::Question);
  box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  // Under this key ctkMessageBox remembers that the user does not want to be asked again, and may
  // then answer without showing the box.
  box->setDontShowAgainSettingsKey("MainWindow/DontConfirmRestart");
  const int answer = qTarnelApplication::runModal(box);
  // The box is on the heap and is deleted once control is back in the event loop; its answer has
  // been read by then.
  box->deleteLater();
  if (answer == QMessageBox::Ok)
  {
    qTarnelCoreApplication::restart();
  }
}

bool qTarnelApplication::launchDesigner(const QStringList& args)
{
  QProcess process;
  // Replaces the environment the child would otherwise inherit, including the web engine variables
  // that init() may have set in this process.
  process.setProcessEnvironment(this->startupEnvironment());
  process.setProgram(this->tarnelHome() + "/bin/TarnelDesigner");
  process.setArguments(args);
  // The designer runs on its own after the local QProcess is gone. The result says only whether it
  // could be started.
  return process.startDetached();
}

void qTarnelApplication::openExtensionsManagerDialog()
{
  Q_D(qTarnelApplication);
  // The modal dialog runs its own event loop, from which this slot can be called again. The flag
  // turns such a call into nothing instead of running the same dialog twice.
  if (d->IsExtensionsManagerDialogOpen)
  {
    return;
  }
  // The dialog stands on the web engine: its library is loaded with the
  // first dialog, and the dialog is reached through its invokable methods.
  QDialog* dialog = qobject_cast<QDialog*>(d->ExtensionsManagerDialog.data());
  if (!dialog)
  {
    dialog = qobject_cast<QDialog*>(
      qTarnelWebEngineLoader::createWidget("qTarnelExtensionsManagerDialog", this->mainWindow()));
    if (!dialog)
    {
      qCritical() << Q_FUNC_INFO << "failed: the extensions manager cannot be shown";
      return;
    }
    // Kept for later openings, so the dialog is made once and retains its state until its parent
    // is destroyed.
    d->ExtensionsManagerDialog = dialog;
  }
  d->IsExtensionsManagerDialogOpen = true;
  // Asked before the model is set below, since a dialog without a model has not been shown yet.
  // Only then does it take the main window's size; later openings keep the size the user gave it.
  qTarnelExtensionsManagerModel* shownModel = nullptr;
  QMetaObject::invokeMethod(dialog, "extensionsManagerModel", Qt::DirectConnection,
    Q_RETURN_ARG(qTarnelExtensionsManagerModel*, shownModel));
  if (!shownModel && this->mainWindow())
  {
    dialog->resize(this->mainWindow()->size());
  }
  QMetaObject::invokeMethod(dialog, "setExtensionsManagerModel", Qt::DirectConnection,
    Q_ARG(qTarnelExtensionsManagerModel*, this->extensionsManagerModel()));
  QMetaObject::invokeMethod(dialog, "setFocusToSearchBox", Qt::DirectConnection);
  const int result = qTarnelApplication::runModal(dialog);
  // Cleared before the restart question, so that the manager can be opened again if the user
  // cancels.
  d->IsExtensionsManagerDialogOpen = false;
  if (result == QDialog::Accepted)
  {
    this->confirmRestart();
  }
}

void qTarnelApplication::openExtensionsCatalogWebsite()
{
  if (qTarnelExtensionsManagerModel* model = this->extensionsManagerModel())
  {
    const QUrl catalogue = model->extensionsListUrl();
    // An address without a scheme is relative, and so is an empty one: "catalog/list" is refused,
    // while one that begins with "https:" is opened. The user is told which setting to fill in
    // instead of a browser being started on nothing useful.
    if (catalogue.isRelative())
    {
      qWarning().noquote() << "No extensions catalogue server is set: enter its address as \"Extensions server URL\" "
                              "on the Extensions page of the application settings.";
      return;
    }
    QDesktopServices::openUrl(catalogue);
  }
}

void qTarnelApplication::openApplicationDownloadWebsite()
{
  if (qTarnelApplicationUpdateManager* manager = this->applicationUpdateManager())
  {
    QDesktopServices::openUrl(manager->applicationDownloadPageUrl());
  }
}

//-----------------------------------------------------------------------------
// Log files and application information

int qTarnelApplication::numberOfRecentLogFilesToKeep()
{
  ctkErrorLogModel* errorLogModel = qobject_cast<ctkErrorLogModel*>(this->errorLogModel());
  // Used when the setting is missing or is not a number. A stored "abc" fails toInt() and gives
  // the model's own value, or 10 without a model.
  const int modelDefault = errorLogModel ? errorLogModel->numberOfFilesToKeep() : 10;
  QSettings* settings = this->userSettings();
  if (!settings || !settings->contains("LogFiles/NumberOfFilesToKeep"))
  {
    return modelDefault;
  }
  bool ok = false;
  const int count = settings->value("LogFiles/NumberOfFilesToKeep").toInt(&ok);
  if (!ok)
  {
    return modelDefault;
  }
  if (errorLogModel)
  {
    // Asking for the number also hands the stored value to the model, so the two agree afterwards.
    // Zero and negative numbers are passed on as they are; recentLogFiles() then returns an empty
    // list.
    errorLogModel->setNumberOfFilesToKeep(count);
  }
  return count;
}

QStringList qTarnelApplication::recentLogFiles()
{
  QStringList files;
  QSettings* settings = this->userSettings();
  // Has to be read before beginGroup() below: it uses the full key on the same settings object,
  // and inside the group that key would get the prefix "LogFiles/" a second time.
  const int count = this->numberOfRecentLogFilesToKeep();
  if (!settings || count <= 0)
  {
    return files;
  }
  settings->beginGroup("LogFiles");
  for (int i = 0; i < count; ++i)
  {
    // The keys are the index padded to three digits, so entry 7 is stored under "007". The lowest
    // index is the newest file, as setupFileLogging() writes them.
    const QString path =
      this->toTarnelHomeAbsolutePath(settings->value(QString("%1").arg(i, 3, 10, QChar('0')), QString()).toString());
    if (!path.isEmpty())
    {
      files << path;
    }
  }
  settings->endGroup();
  return files;
}

QString qTarnelApplication::currentLogFile() const
{
  ctkErrorLogModel* errorLogModel = qobject_cast<ctkErrorLogModel*>(this->errorLogModel());
  return errorLogModel ? errorLogModel->filePath() : QString();
}

void qTarnelApplication::setupFileLogging()
{
  ctkErrorLogModel* errorLogModel = qobject_cast<ctkErrorLogModel*>(this->errorLogModel());
  if (!errorLogModel)
  {
    return;
  }
  errorLogModel->setFileLoggingEnabled(true);
  // Both the count and the old list are read before the settings are rewritten below.
  const int count = this->numberOfRecentLogFilesToKeep();
  QStringList files = this->recentLogFiles();
  const QString temporaryFolder = this->temporaryPath();
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  // The last part is a random number from 0 to 999, padded so that 7 becomes "007"; it separates
  // instances started within the same second. The fixed English locale keeps the digits of the
  // time plain in every user language. isOwnLogFile() recognises files by this form, so a name
  // built differently would never be cleaned up.
  const QString fileName =
    QString("%1/%2_%3_%4_%5_%6.log")
      .arg(temporaryFolder, QCoreApplication::applicationName(), QCoreApplication::applicationVersion(),
        this->mainApplicationRevision(), english.toString(QDateTime::currentDateTime(), "yyyyMMdd_hhmmss"))
      .arg(QRandomGenerator::global()->generate() % 1000, 3, 10, QChar('0'));
  files.prepend(fileName);
  // (The folder is read before the settings group is entered: it is a
  // setting too.)
  if (QSettings* settings = this->userSettings())
  {
    settings->beginGroup("LogFiles");
    qTarnelSettingsUtils::setValueIfChanged(*settings, "NumberOfFilesToKeep", count);
    // With a count of 3 and the old files A, B and C, the list is new, A, B, C. The first three
    // are stored under "000" to "002", and C, at index 3, is deleted if it passes isOwnLogFile().
    // A file that does not pass drops off the list but stays on disk.
    for (int i = 0; i < files.size(); ++i)
    {
      if (i < count)
      {
        qTarnelSettingsUtils::setValueIfChanged(*settings, QString("%1").arg(i, 3, 10, QChar('0')),
          this->toTarnelHomeRelativePath(files.at(i)));
      }
      else if (isOwnLogFile(files.at(i), temporaryFolder))
      {
        // Only a log file of this application in the temporary folder is
        // deleted, whatever the settings name.
        QFile::remove(files.at(i));
      }
    }
    settings->endGroup();
    settings->sync();
  }
  // The model gets the new path only after the list has been stored and the surplus file removed.
  errorLogModel->setFilePath(fileName);
}

namespace
{
/// Whether Qt was built with its SSL support (the SSL library itself is
/// loaded at the first network request).
#if QT_CONFIG(ssl)
const char* const SslConfiguration = "with SSL";
#else
const char* const SslConfiguration = "without SSL";
#endif
} // namespace

void qTarnelApplication::logApplicationInformation() const
{
  ctkErrorLogModel* errorLogModel = qobject_cast<ctkErrorLogModel*>(this->errorLogModel());
  qTarnelCoreCommandOptions* options = this->coreCommandOptions();
  const bool toTerminal = options && options->displayApplicationInformation();
  // Holds for the whole method: the block goes to the log in any case, and to the terminal only
  // when the option asks for it. Passing the current outputs leaves them unchanged.
  qTarnelScopedTerminalOutputSettings terminal(errorLogModel,
    toTerminal && errorLogModel ? errorLogModel->terminalOutputs() : ctkErrorLogModel::NoTerminalOutput);

  QStringList titles;
  titles << "Session start time "
         << "Tarnel version ";
  const QString customTitle = this->mainApplicationDisplayName() + " version ";
  // The custom title takes part in the width only if its line is printed too, so it does not widen
  // the block for nothing.
  if (this->isCustomMainApplication())
  {
    titles << customTitle;
  }
  titles << "Operating system "
         << "Memory "
         << "CPU "
         << "VTK configuration "
         << "Qt configuration "
         << "DCMTK configuration "
         << "Internationalization "
         << "Developer mode "
         << "Application path "
         << "Additional module paths ";
  // The longest title sets the column. Of the fixed titles it is "Additional module paths " with
  // 24 characters, so the width is 26 and "CPU " is followed by 22 dots. A title added to the
  // output has to be in the list as well, or a longer one would break the alignment.
  int width = 0;
  for (const QString& title : titles)
  {
    width = qMax(width, title.size());
  }
  width += 2;
  auto padded = [width](const QString& title) { return title.leftJustified(width, '.'); };

  vtkSmartPointer<vtkSystemInformation> systemInfo = vtkSmartPointer<vtkSystemInformation>::New();
  // The getters used below return what these checks have collected, so the checks have to run
  // first.
  systemInfo->RunCPUCheck();
  systemInfo->RunOSCheck();
  systemInfo->RunMemoryCheck();

  const QLocale english(QLocale::English, QLocale::UnitedStates);
  qDebug().noquote() << QString("%1: %2").arg(padded("Session start time "),
    english.toString(QDateTime::currentDateTime(), "yyyyMMdd_hhmmss"));
  qDebug().noquote() << QString("%1: %2 (revision %3 / %4) %5 - %6 %7")
                          .arg(padded("Tarnel version "), Tarnel_VERSION_FULL, this->revision(),
                            this->repositoryRevision(), this->platform(),
                            this->isInstalled() ? "installed" : "not installed", "release");
  if (this->isCustomMainApplication())
  {
    qDebug().noquote() << QString("%1: %2 (revision %3 / %4)")
                            .arg(padded(customTitle), Tarnel_VERSION_FULL, this->mainApplicationRevision(),
                              this->mainApplicationRepositoryRevision());
  }
  // Qt may have no codec for the locale; the name is then reported as unknown.
  QTextCodec* codec = QTextCodec::codecForLocale();
  const QString codecName = codec ? codec->toUnicode(codec->name()) : QString();
  qDebug().noquote() << QString("%1: %2 / %3 / %4 / %5 - %6")
                          .arg(padded("Operating system "), orUnknown(systemInfo->GetOSName()),
                            orUnknown(systemInfo->GetOSRelease()), orUnknown(systemInfo->GetOSVersion()),
                            codecName.isEmpty() ? QString("unknown") : codecName,
                            systemInfo->Is64Bits() ? "64-bit" : "32-bit");
  // Each arg() fills the lowest marker that is left: the title goes to %0, then the two sizes to
  // %1 and %2.
  qDebug().noquote() << QString("%0: %1 MB physical, %2 MB virtual")
                          .arg(padded("Memory "))
                          .arg(systemInfo->GetTotalPhysicalMemory())
                          .arg(systemInfo->GetTotalVirtualMemory());
  // The space between vendor and model remains when both are empty; trimming removes it, so that
  // the test below finds an empty text and prints "unknown".
  QString cpu = QString::fromStdString(systemInfo->GetVendorString() + " " + systemInfo->GetModelName()).trimmed();
  qDebug().noquote() << QString("%1: %2, %3 cores, %4 logical processors")
                          .arg(padded("CPU "), cpu.isEmpty() ? QString("unknown") : cpu)
                          .arg(systemInfo->GetNumberOfPhysicalCPU())
                          .arg(systemInfo->GetNumberOfLogicalCPU());
  // The threading backend is the one of the VTK in use: not every build has TBB.
  qDebug().noquote() << QString("%1: %2 rendering, %3 threading")
                          .arg(padded("VTK configuration "), "OpenGL2",
                            QString::fromStdString(vtkSystemInformation::GetThreadingBackend()));
  // This is the format the application asks for by default, not the one the driver granted, which
  // is why the line says "requested".
  const QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  QString profile = "unknown";
  switch (format.profile())
  {
    case QSurfaceFormat::NoProfile: profile = "no"; break;
    case QSurfaceFormat::CoreProfile: profile = "core"; break;
    case QSurfaceFormat::CompatibilityProfile: profile = "compatibility"; break;
  }
  qDebug().noquote() << QString("%1: version %2, %3, requested OpenGL %4.%5 (%6 profile)")
                          .arg(padded("Qt configuration "), qVersion(), SslConfiguration)
                          .arg(format.majorVersion())
                          .arg(format.minorVersion())
                          .arg(profile);
  qDebug().noquote()
    << QString("%1: version %2, %3").arg(padded("DCMTK configuration "), TARNEL_DCMTK_VERSION, TARNEL_DCMTK_SSL);
  QSettings* settings = this->userSettings();
  // Without settings the same defaults apply as for a missing key: translation on, developer mode
  // off.
  const bool i18n = settings ? settings->value("Internationalization/Enabled", true).toBool() : true;
  const QString language = settings ? settings->value("language", QString()).toString() : QString();
  qDebug().noquote()
    << QString("%1: %2, language=%3").arg(padded("Internationalization "), i18n ? "enabled" : "disabled", language);
  const bool developerMode = settings ? settings->value("Developer/DeveloperMode", false).toBool() : false;
  qDebug().noquote() << QString("%1: %2").arg(padded("Developer mode "), developerMode ? "enabled" : "disabled");
  qDebug().noquote() << QString("%1: %2").arg(padded("Application path "), QCoreApplication::applicationDirPath());
  QStringList additionalPaths;
  if (QSettings* revisionSettings = this->revisionUserSettings())
  {
    additionalPaths = revisionSettings->value("Modules/AdditionalPaths").toStringList();
  }
  if (options)
  {
    for (const QString& path : options->additionalModulePaths())
    {
      // A path from the command line is replaced by the module paths found for it. If there are
      // none, the path itself is listed, so that a mistyped folder still shows up in the log.
      const QStringList modulePaths = qTarnelModuleFactoryManager::modulePaths(path);
      if (modulePaths.isEmpty())
      {
        additionalPaths << path;
      }
      else
      {
        additionalPaths << modulePaths;
      }
    }
  }
  qDebug().noquote() << QString("%1: %2").arg(padded("Additional module paths "),
    additionalPaths.isEmpty() ? QString("(none)") : additionalPaths.join(", "));
}

void qTarnelApplication::logToPythonConsole(const QDateTime& currentDateTime, const QString& threadId,
  ctkErrorLogLevel::LogLevel logLevel, const QString& origin, const ctkErrorLogContext& context, const QString& text)
{
  Q_UNUSED(currentDateTime);
  Q_UNUSED(threadId);
  Q_UNUSED(context);
  Q_D(qTarnelApplication);
  ctkPythonConsole* console = this->pythonConsole();
  // The echo is off at level None and drops entries below the chosen level: at Warning, an Info
  // entry is skipped while Warning and Error are printed. Entries with the origin "Stream" are not
  // echoed at any level.
  if (d->PythonConsoleLogLevel == ctkErrorLogLevel::None || logLevel < d->PythonConsoleLogLevel || origin == "Stream" ||
      testAttribute(AA_PythonDisabled) || !console)
  {
    return;
  }
  QString message;
  // Each line gets the origin in front, and empty lines are left out. A text of "a", an empty line
  // and "b" from "Qt" becomes "[Qt] a" and "[Qt] b". A text made of line breaks alone leaves
  // nothing and is not printed.
  for (const QString& line : text.split('\n'))
  {
    if (!line.isEmpty())
    {
      message += "[" + origin + "] " + line + "\n";
    }
  }
  if (message.isEmpty())
  {
    return;
  }
  // Warnings and anything more severe use the console's error style, the rest its normal output.
  if (logLevel >= ctkErrorLogLevel::Warning)
  {
    console->printErrorMessage(message);
  }
  else
  {
    console->printOutputMessage(message);
  }
}

void qTarnelApplication::onPythonConsoleCommand(const QString& command)
{
  ctkErrorLogModel* errorLogModel = qobject_cast<ctkErrorLogModel*>(this->errorLogModel());
  // Pressing return on a blank line leaves no entry in the log.
  if (!errorLogModel || command.trimmed().isEmpty())
  {
    return;
  }
  // The entry comes back through the model's entryAdded signal to logToPythonConsole(), which
  // drops it as long as the console level is above Debug.
  errorLogModel->addEntry(QDateTime::currentDateTime(), ctkErrorLogAbstractMessageHandler::currentThreadId(),
    ctkErrorLogLevel::Debug, "Python console", ctkErrorLogContext(command), command, false);
}
