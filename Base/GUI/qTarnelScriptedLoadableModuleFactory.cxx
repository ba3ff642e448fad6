// The interpreter headers come first (Qt defines "slots" as a macro).
#include <qTarnelScriptedUtils.h>

#include "qTarnelScriptedLoadableModuleFactory.h"

#include "qTarnelLoadableModule.h"
#include "qTarnelScriptedLoadableModule.h"

#include <qTarnelCoreApplication.h>
#include <qTarnelCorePythonManager.h>
#include <qTarnelUtils.h>
#include <qTarnelVersionConfigure.h>

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

class qTarnelScriptedLoadableModuleFactoryPrivate
{
public:
  QStringList modulePaths() const;
};

// Builds the list anew on each call, so a change in the settings shows up the next time. The
// additional paths come first, then the application's own folder, then its build configuration
// subfolder if there is one. Without an application or a home the list is empty.
QStringList qTarnelScriptedLoadableModuleFactoryPrivate::modulePaths() const
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  if (!app)
  {
    return QStringList();
  }
  const QString home = app->tarnelHome();
  if (home.isEmpty())
  {
    qCritical() << "QStringList qTarnelScriptedLoadableModuleFactoryPrivate::modulePaths() const"
                << ": Application home directory is expected to be set";
    return QStringList();
  }
  QStringList paths;
  if (QSettings* settings = app->revisionUserSettings())
  {
    paths << app->toTarnelHomeAbsolutePaths(settings->value("Modules/AdditionalPaths").toStringList());
  }
  // With home "/opt/app", version 5.12 and intDir "Release", the list ends with
  // "/opt/app/lib/Tarnel-5.12/qt-scripted-modules" and the same path followed by "/Release".
  const QString folder = home + "/" + "lib/Tarnel-" Tarnel_VERSION "/qt-scripted-modules";
  paths << folder;
  if (!app->intDir().isEmpty())
  {
    paths << folder + "/" + app->intDir();
  }
  return paths;
}

//-----------------------------------------------------------------------------
bool ctkFactoryScriptedItem::load()
{
  // Loading does not run the module's code, which happens in instanciator(), so with Python
  // disabled there is nothing to do and this counts as success.
  if (qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_PythonDisabled))
  {
    return true;
  }
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  if (app && !app->isEmbeddedModule(this->path()))
  {
    QDir folder = QFileInfo(this->path()).dir();
    // A file in ".../qt-scripted-modules/Release" puts ".../qt-scripted-modules" on the path when
    // intDir is "Release".
    if (!app->intDir().isEmpty() && folder.dirName() == app->intDir())
    {
      folder.cdUp();
    }
    if (qTarnelCorePythonManager* python = app->corePythonManager())
    {
      python->appendPythonPaths(QStringList() << folder.absolutePath());
    }
  }
  return true;
}

qTarnelAbstractCoreModule* ctkFactoryScriptedItem::instanciator()
{
  qTarnelScriptedLoadableModule* module = new qTarnelScriptedLoadableModule;
  module->setPath(this->path());
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  if (!app)
  {
    delete module;
    return nullptr;
  }
  const QFileInfo file(this->path());
  // Goes up from the file's folder to its sibling: "/a/qt-scripted-modules/Foo.py" gives
  // "/a/qt-loadable-modules", plus "/Release" when intDir is "Release".
  QString extensionFolder = QFileInfo(file.absolutePath()).absolutePath() + "/qt-loadable-modules";
  if (!app->intDir().isEmpty())
  {
    extensionFolder += "/" + app->intDir();
  }
  // The classes are imported when first asked for (a scripted module of a
  // folder would otherwise import every library of the folder beside it).
  if (!qTarnelScriptedUtils::deferModulePythonExtensions(app->corePythonManager(), app->intDir(), extensionFolder,
        app->isEmbeddedModule(this->path())))
  {
    // A warning is enough here: the module is still bound below.
    qWarning() << "qTarnelScriptedLoadableModuleFactory - Failed to import module" << file.baseName()
               << "python extensions";
  }
  // The path and both flags are set before setPythonSource(), because binding runs the Python
  // constructor, which receives this module and may read them.
  module->setInstalled(qTarnelUtils::isPluginInstalled(this->path(), app->tarnelHome()));
  module->setBuiltIn(qTarnelUtils::isPluginBuiltIn(this->path(), app->tarnelHome(), app->revision()));
  if (!module->setPythonSource(this->path()))
  {
    delete module;
    return nullptr;
  }
  return module;
}

//-----------------------------------------------------------------------------
qTarnelScriptedLoadableModuleFactory::qTarnelScriptedLoadableModuleFactory()
  : d_ptr(new qTarnelScriptedLoadableModuleFactoryPrivate)
{
}

qTarnelScriptedLoadableModuleFactory::~qTarnelScriptedLoadableModuleFactory() = default;

QStringList qTarnelScriptedLoadableModuleFactory::modulePaths() const
{
  Q_D(const qTarnelScriptedLoadableModuleFactory);
  return d->modulePaths();
}

void qTarnelScriptedLoadableModuleFactory::registerItems()
{
  Q_D(qTarnelScriptedLoadableModuleFactory);
  this->registerAllFileItems(d->modulePaths());
}

bool qTarnelScriptedLoadableModuleFactory::isValidFile(const QFileInfo& file) const
{
  if (!file.isFile())
  {
    return false;
  }
  // Tested before the suffix, since a command-line script can also end in ".py" and would
  // otherwise pass as a module.
  if (qTarnelUtils::isCLIScriptedExecutable(file.filePath()))
  {
    return false;
  }
  const QString suffix = file.suffix().toLower();
  if (suffix == "py")
  {
    return true;
  }
  if (suffix == "pyc")
  {
    const QString path = file.filePath();
    // Dropping the last character turns "Foo.pyc" into "Foo.py". If that source exists it is the
    // one to register, and accepting both would offer two files for the name "Foo".
    return !QFileInfo::exists(path.left(path.size() - 1));
  }
  return false;
}

qTarnelScriptedLoadableModuleFactory::ItemType* qTarnelScriptedLoadableModuleFactory::createFactoryFileBasedItem()
{
  // The item finds its file through path(), which load() and instanciator() both read.
  return new ctkFactoryScriptedItem;
}
