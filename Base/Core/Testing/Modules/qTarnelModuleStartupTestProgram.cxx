// Starts the core application with the given arguments (options that print
// and exit end the process inside the constructor), sets up the module
// factory manager as the application does (loadable module factory, module
// folders of the home plus the additional module paths, modules to ignore,
// verbose discovery), registers, instantiates and loads the modules, handles
// the command line, then quits; modules are unloaded on the way out.
//
// Written to standard output as "key=value" lines: "registered", "ignored",
// "instantiated", "loaded" (load order), "logicRegistered" and "sceneGiven"
// (loaded modules whose logic the application logic holds and which have the
// application's scene), "setupOrder", "unloaded" (unload order) and
// "destroyed" (destruction order), lists joined by commas.

#include "qTarnelAbstractCoreModule.h"
#include "qTarnelCoreApplication.h"
#include "qTarnelCoreCommandOptions.h"
#include "qTarnelLoadableModuleFactory.h"
#include "qTarnelModuleFactoryManager.h"
#include "qTarnelModuleManager.h"

#include <vtkTarnelApplicationLogic.h>

#include <QStringList>
#include <QTimer>

#include <cstdio>

namespace
{
void print(const char* key, const QStringList& values)
{
  std::printf("%s=%s\n", key, values.join(",").toLocal8Bit().constData());
  std::fflush(stdout);
}
} // namespace

int main(int argc, char* argv[])
{
  QCoreApplication::setApplicationName("TarnelModuleTest");
  QCoreApplication::setApplicationVersion("5.12.3");
  qTarnelCoreApplication app(argc, argv);

  qTarnelCoreCommandOptions* options = app.coreCommandOptions();
  qTarnelModuleFactoryManager* factoryManager = app.moduleManager()->factoryManager();
  if (!options->disableModules() && !options->disableLoadableModules())
  {
    factoryManager->registerFactory(new qTarnelLoadableModuleFactory, 0);
  }
  factoryManager->setSearchPaths(
    qTarnelModuleFactoryManager::modulePaths(app.tarnelHome()) + options->additionalModulePaths());
  factoryManager->setModulesToIgnore(options->modulesToIgnore());
  factoryManager->setVerboseModuleDiscovery(options->verboseModuleDiscovery());

  QStringList unloaded;
  QObject::connect(factoryManager, &qTarnelModuleFactoryManager::moduleAboutToBeUnloaded,
    [&unloaded](const QString& name) { unloaded << name; });

  factoryManager->registerModules();
  print("registered", factoryManager->registeredModuleNames());
  print("ignored", factoryManager->ignoredModuleNames());
  factoryManager->instantiateModules();
  print("instantiated", factoryManager->instantiatedModuleNames());
  factoryManager->loadModules();
  const QStringList loaded = factoryManager->loadedModuleNames();
  print("loaded", loaded);
  QStringList logicRegistered;
  QStringList sceneGiven;
  for (const QString& name : loaded)
  {
    qTarnelAbstractCoreModule* module = app.moduleManager()->module(name);
    if (module && module->logic() &&
        app.applicationLogic()->GetModuleLogic(name.toUtf8().constData()) == module->logic())
    {
      logicRegistered << name;
    }
    if (module && module->ksdlScene() && module->ksdlScene() == app.ksdlScene())
    {
      sceneGiven << name;
    }
  }
  print("logicRegistered", logicRegistered);
  print("sceneGiven", sceneGiven);
  print("setupOrder", app.property("FixtureSetupOrder").toStringList());

  QMetaObject::invokeMethod(&app, "handleCommandLineArguments", Qt::QueuedConnection);
  QTimer::singleShot(0, &app, []() { QCoreApplication::quit(); });
  const int code = qTarnelCoreApplication::exec();
  print("unloaded", unloaded);
  print("destroyed", app.property("FixtureDestroyOrder").toStringList());
  return code;
}
