/*
 * Builds the list of folders searched for command-line tools and classifies a tool file by its
 * path. All functions ask the application singleton at each call and fall back to a fixed answer
 * when there is none.
 */
#include "qTarnelCLIModuleFactoryHelper.h"

#include <qTarnelCoreApplication.h>
#include <qTarnelUtils.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QSettings>

namespace
{
const char* const CLIModulesSubdirectory = "lib/Tarnel-5.12/cli-modules";
}

QStringList qTarnelCLIModuleFactoryHelper::modulePaths()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  if (!app)
  {
    qCritical() << "qTarnelCLIModuleFactoryHelper::modulePaths failed: qTarnelCoreApplication is not instantiated";
    return QStringList();
  }
  if (app->tarnelHome().isEmpty())
  {
    qCritical() << "qTarnelCLIModuleFactoryHelper::modulePaths failed: app->tarnelHome() is empty";
    return QStringList();
  }
  QStringList defaultPaths;
  const QString folder = app->tarnelHome() + "/" + CLIModulesSubdirectory;
  if (QDir(folder).exists())
  {
    defaultPaths << folder;
    // The subfolder is added by name without a check that it exists, right after the main folder.
    if (!app->intDir().isEmpty())
    {
      defaultPaths << folder + "/" + app->intDir();
    }
  }
  QSettings* settings = app->revisionUserSettings();
  const QStringList additionalPaths = app->toTarnelHomeAbsolutePaths(
    settings ? settings->value("Modules/AdditionalPaths").toStringList() : QStringList());
  // The user's folders come first in the returned list, ahead of the application's own.
  const QStringList paths = additionalPaths + defaultPaths;
  for (const QString& path : paths)
  {
    // This changes the search path of the whole process. Qt puts a new path in front, so the
    // folder added last is searched first there; a path already listed is not added twice.
    QCoreApplication::addLibraryPath(path);
  }
  return paths;
}

bool qTarnelCLIModuleFactoryHelper::isInstalled(const QString& path)
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  return app ? qTarnelUtils::isPluginInstalled(path, app->tarnelHome()) : false;
}

bool qTarnelCLIModuleFactoryHelper::isBuiltIn(const QString& path)
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  return app ? qTarnelUtils::isPluginBuiltIn(path, app->tarnelHome(), app->revision()) : true;
}
