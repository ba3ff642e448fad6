/*
 * Holds the steps a Tarnel program takes around its start: process-wide settings made before the
 * application object exists, then the choice of module factories and search folders, then a check
 * of the graphics. The steps share no state in the helper itself; they work on Qt's globals, the
 * running application and the manager passed in. Command options and the user's saved settings
 * together decide which modules can be found.
 */
#include "qTarnelApplicationHelper.h"

#include "qTarnelCoreModuleFactory.h"

#include <itkFactoryRegistrarOnFirstUse.h>
#include <qKSDLEventLoggerWidget.h>
#include <qKSDLWidget.h>
#include <qTarnelApplication.h>
#include <qTarnelCLIExecutableModuleFactory.h>
#include <qTarnelCLILoadableModuleFactory.h>
#include <qTarnelCommandOptions.h>
#include <qTarnelLoadableModuleFactory.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelScriptedLoadableModuleFactory.h>

#include <ctkMessageBox.h>
#include <ctkProxyStyle.h>

#include <vtkLogger.h>
#include <vtkSmartPointer.h>
#include <vtkSystemInformation.h>

#include <QApplication>
#include <QDebug>
#include <QFileInfo>
#include <QSettings>

namespace
{
const char* const TarnelLibDir = "lib/Tarnel-5.12";

/// Appends \a paths to the manager's search paths (the manager drops
/// duplicates and empty entries).
void appendSearchPaths(qTarnelModuleFactoryManager* manager, const QStringList& paths)
{
  // Reads the whole list, extends it and writes it back, so folders added by earlier calls stay in
  // front of later ones.
  QStringList searchPaths = manager->searchPaths();
  searchPaths << paths;
  manager->setSearchPaths(searchPaths);
}

/// The built-in folder of one module kind, with and without the build
/// configuration folder.
QStringList builtInPaths(const QString& home, const QString& intDir, const QString& kindFolder)
{
  // With home "/opt/T", intDir "Release" and kindFolder "cli-modules" this gives
  // "/opt/T/lib/Tarnel-5.12/cli-modules/" and the same path ending in "Release". An empty intDir
  // gives the same path twice, and the manager keeps one.
  const QString path = home + "/" + TarnelLibDir + "/" + kindFolder + "/";
  return QStringList() << path << path + intDir;
}
} // namespace

qTarnelApplicationHelper::qTarnelApplicationHelper(QObject* parent)
  : Superclass(parent)
{
}

qTarnelApplicationHelper::~qTarnelApplicationHelper() = default;

QString qTarnelApplicationHelper::applicationNameFromProgramPath(const char* argv0)
{
  if (!argv0)
  {
    return QString("Tarnel");
  }
  // "/opt/bin/TarnelApp-real.exe" becomes "TarnelApp-real.exe", is cut at its first dot to
  // "TarnelApp-real" and ends as "Tarnel". Because the first dot counts, a program called
  // "Tool-5.12" is named "Tool-5".
  QString name = QFileInfo(QString::fromLocal8Bit(argv0)).fileName();
  const int dot = name.indexOf('.');
  if (dot >= 0)
  {
    name = name.left(dot);
  }
  return name.remove("App-real", Qt::CaseSensitive);
}

// Must run before the QApplication is constructed, since Qt honours setDesktopSettingsAware only
// if it is set by then. A style passed in becomes Qt's property and must not be deleted by the
// caller; with null, Qt picks its own.
void qTarnelApplicationHelper::preInitializeApplication(const char* argv0, ctkProxyStyle* style)
{
  vtkLogger::SetStderrVerbosity(vtkLogger::VERBOSITY_OFF);
  // The image toolkit's file formats are loaded when first needed (the first
  // image read or written through the toolkit, the first tool run in the
  // process), not with the program.
  tarnel_itk::loadFactoryRegistrarOnFirstUse();
  qKSDLWidget::preInitializeApplication();
  QCoreApplication::setApplicationName(qTarnelApplicationHelper::applicationNameFromProgramPath(argv0));
  QCoreApplication::setApplicationVersion("5.12.3");
  QGuiApplication::setDesktopSettingsAware(false);
  if (style)
  {
    QApplication::setStyle(style);
  }
  qKSDLWidget::postInitializeApplication();
}

// Needs a running qTarnelApplication, whose options, home folder and settings it reads without a
// null test. Call it before the manager looks for modules, as it only registers factories and sets
// lists.
void qTarnelApplicationHelper::setupModuleFactoryManager(qTarnelModuleFactoryManager* manager)
{
  qTarnelApplication* app = qTarnelApplication::application();
  // Registered ahead of the test below, so core modules remain when modules are disabled. That
  // early return also leaves the search paths, ignore list and verbosity as they were.
  manager->registerFactory(new qTarnelCoreModuleFactory, 0);

  qTarnelCommandOptions* options = app->commandOptions();
  if (options->disableModules())
  {
    return;
  }
  const QString home = app->tarnelHome();
  const QString intDir = app->intDir();
  // This holds back only the built-in folders. The factories are still registered, so modules in
  // the additional folders can be found.
  const bool skipBuiltIn = options->disableBuiltInModules() || options->runPythonAndExit();

  if (!options->disableLoadableModules())
  {
    manager->registerFactory(new qTarnelLoadableModuleFactory, 0);
    if (!skipBuiltIn && !options->disableBuiltInLoadableModules())
    {
      appendSearchPaths(manager, builtInPaths(home, intDir, "qt-loadable-modules"));
    }
  }

  if (!options->disableScriptedLoadableModules())
  {
    // Registered even without Python: it then searches only the additional
    // module paths.
    manager->registerFactory(new qTarnelScriptedLoadableModuleFactory, 0);
    if (!skipBuiltIn && !options->disableBuiltInScriptedLoadableModules() &&
        !qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_PythonDisabled))
    {
      appendSearchPaths(manager, builtInPaths(home, intDir, "qt-scripted-modules"));
    }
  }

  if (!options->disableCLIModules())
  {
    const QString tempDirectory = app->temporaryPath();
    qTarnelCLILoadableModuleFactory* libraryFactory = new qTarnelCLILoadableModuleFactory;
    libraryFactory->setTempDirectory(tempDirectory);
    manager->registerFactory(libraryFactory, 0);
    // A program wins over a module of the same name of any other kind.
    qTarnelCLIExecutableModuleFactory* programFactory = new qTarnelCLIExecutableModuleFactory;
    programFactory->setTempDirectory(tempDirectory);
    manager->registerFactory(programFactory, 1);
    if (!skipBuiltIn && !options->disableBuiltInCLIModules())
    {
      appendSearchPaths(manager, builtInPaths(home, intDir, "cli-modules") << home + "/cli-modules");
    }
  }

  // The settings can be null, in which case both lists read from them below start out empty.
  QSettings* settings = app->revisionUserSettings();
  const QStringList additionalPaths =
    settings ? settings->value("Modules/AdditionalPaths").toStringList() : QStringList();
  appendSearchPaths(manager, app->toTarnelHomeAbsolutePaths(additionalPaths));
  // The folders given with --additional-module-path(s) are searched too, as
  // the options say.
  appendSearchPaths(manager, app->toTarnelHomeAbsolutePaths(options->additionalModulePaths()));

  // Joins the saved names with those from the command line, without repeating one: saved A, B and
  // given B, C make A, B, C.
  QStringList modulesToIgnore = settings ? settings->value("Modules/IgnoreModules").toStringList() : QStringList();
  for (const QString& name : options->modulesToIgnore())
  {
    if (!modulesToIgnore.contains(name))
    {
      modulesToIgnore << name;
    }
  }
  manager->setModulesToIgnore(modulesToIgnore);
  manager->setVerboseModuleDiscovery(options->verboseModuleDiscovery());
}

// Returns true if the graphics suffice or if the user chooses to ignore the warning, and false
// otherwise.
bool qTarnelApplicationHelper::checkRenderingCapabilities()
{
  // New hands over one reference and Take adopts it without adding another, so the object is freed
  // on return. A plain assignment would leak it.
  vtkSmartPointer<vtkSystemInformation> systemInformation =
    vtkSmartPointer<vtkSystemInformation>::Take(vtkSystemInformation::New());
  systemInformation->RunRenderingCheck();
  // Tests a single bit, whatever the others are: 0x30 passes, 0x2F does not. The check has to run
  // first, as it fills in the value.
  if (systemInformation->GetRenderingCapabilities() & 0x10)
  {
    return true;
  }
  qWarning("Graphics capability of this computer is not sufficient to run this application");
  const QString baseUrl =
    qTarnelCoreApplication::application() ? qTarnelCoreApplication::application()->documentationBaseUrl() : QString();
  QString details = tr("See more information and help at:\n%1/user_guide/get_help.html"
                       "#tarnel-application-does-not-start\n\nGraphics capabilities of this computer:\n\n")
                      .arg(baseUrl);
  details += QString::fromUtf8(systemInformation->GetRenderingCapabilitiesDetails().c_str());

  // The box deletes itself when closed, so it must not be deleted or used after runModal.
  ctkMessageBox* box = new ctkMessageBox(nullptr);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setIcon(QMessageBox::Warning);
  box->setWindowTitle(tr("Insufficient graphics capability"));
  box->setText(tr("Graphics capability of this computer is not sufficient to run this application. "
                  "The application most likely will not function properly."));
  box->setDetailedText(details);
  box->setStandardButtons(QMessageBox::Ignore | QMessageBox::Close);
  // Pressing Enter picks Close, so going on despite the warning takes a deliberate choice.
  box->setDefaultButton(QMessageBox::Close);
  return qTarnelApplication::runModal(box) == QMessageBox::Ignore;
}

void qTarnelApplicationHelper::showKSDLEventLoggerWidget()
{
  qTarnelApplication* app = qTarnelApplication::application();
  // The window has no parent and frees itself on closing; Qt then drops the connection made below.
  qKSDLEventLoggerWidget* logger = new qKSDLEventLoggerWidget(nullptr);
  logger->setAttribute(Qt::WA_DeleteOnClose);
  logger->setConsoleOutputEnabled(false);
  if (app)
  {
    // Sets the present scene by hand, because the signal reports only later changes.
    logger->setKSDLScene(app->ksdlScene());
    QObject::connect(app, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), logger, SLOT(setKSDLScene(vtkKSDLScene*)));
  }
  logger->show();
}

// Starts nothing: it logs an error and returns -1 whatever the arguments.
int qTarnelApplicationHelper::runAsAdmin(QString executable, QString parameters, QString workingDir)
{
  Q_UNUSED(executable);
  Q_UNUSED(parameters);
  Q_UNUSED(workingDir);
  qCritical("%s: not implemented for Linux and macOS.", Q_FUNC_INFO);
  return -1;
}
