// Sets up the module factory manager as the application program does and
// prints, one "key=value" line each, the manager's search paths
// ("searchPath"), the modules to ignore ("ignore", joined by commas) and
// the modules registered from the search paths ("registered").
//
// The revision-specific settings "Modules/IgnoreModules" and
// "Modules/AdditionalPaths" are taken from TARNEL_TEST_IGNORE_MODULES and
// TARNEL_TEST_ADDITIONAL_PATHS (comma-separated) before the set-up.
#include <qTarnelApplication.h>
#include <qTarnelApplicationHelper.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>

#include <QSettings>

#include <cstdio>

namespace
{
void print(const QString& key, const QString& value)
{
  std::printf("%s=%s\n", key.toUtf8().constData(), value.toUtf8().constData());
}

QStringList listFromEnvironment(const char* name)
{
  return qEnvironmentVariable(name).split(',', Qt::SkipEmptyParts);
}
} // namespace

int main(int argc, char* argv[])
{
  qTarnelApplicationHelper::preInitializeApplication(argv[0], nullptr);
  qTarnelApplication app(argc, argv);
  QSettings* settings = app.revisionUserSettings();
  settings->setValue("Modules/IgnoreModules", listFromEnvironment("TARNEL_TEST_IGNORE_MODULES"));
  settings->setValue("Modules/AdditionalPaths", listFromEnvironment("TARNEL_TEST_ADDITIONAL_PATHS"));
  qTarnelModuleFactoryManager* manager = app.moduleManager()->factoryManager();
  qTarnelApplicationHelper::setupModuleFactoryManager(manager);
  for (const QString& path : manager->searchPaths())
  {
    print("searchPath", path);
  }
  print("ignore", manager->modulesToIgnore().join(","));
  manager->registerModules();
  for (const QString& name : manager->registeredModuleNames())
  {
    print("registered", name);
  }
  std::fflush(stdout);
  return 0;
}
