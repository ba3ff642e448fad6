/*
 * Runs the application's GUI start-up script and then publishes modules to Python as they are
 * loaded. The script runs first and the moduleLoaded connection is made after it, so the script
 * has had its turn before this class publishes a module.
 */
#include "qTarnelPythonManager.h"

#include "qTarnelAbstractModule.h"
#include "qTarnelApplication.h"
#include "qTarnelLoadableModule.h"

#include <qTarnelModuleManager.h>

#include <QFileInfo>

qTarnelPythonManager::qTarnelPythonManager(QObject* parent)
  : Superclass(parent)
{
}

qTarnelPythonManager::~qTarnelPythonManager() = default;

void qTarnelPythonManager::eventBrokerScriptHandler(const char* script, void* clientData)
{
  Q_UNUSED(script);
  Q_UNUSED(clientData);
}

void qTarnelPythonManager::preInitialization()
{
  this->Superclass::preInitialization();
}

void qTarnelPythonManager::executeInitializationScripts()
{
  qTarnelApplication* app = qTarnelApplication::application();
  if (!app)
  {
    return;
  }
  this->executeFile(app->tarnelHome() + "/bin/Python/tarnelqt.py");
  // Every module loaded from now on is reachable as tarnel.modules.<name>
  // and its name as tarnel.moduleNames.<name> (the name in lower case).
  qTarnelModuleManager* moduleManager = app->moduleManager();
  if (!moduleManager)
  {
    return;
  }
  // With this as the context object the connection ends when the manager is destroyed, so the
  // lambda cannot run on a deleted manager.
  QObject::connect(moduleManager, &qTarnelModuleManager::moduleLoaded, this, [this](const QString& moduleName) {
    qTarnelApplication* application = qTarnelApplication::application();
    qTarnelAbstractModule* module =
      application && application->moduleManager()
        ? qobject_cast<qTarnelAbstractModule*>(application->moduleManager()->module(moduleName))
        : nullptr;
    // A name that gives no qTarnelAbstractModule is still published below as a name.
    if (module)
    {
      qTarnelLoadableModule::addModuleToTarnelModules(this, module, moduleName);
    }
    qTarnelLoadableModule::addModuleNameToTarnelModuleNames(this, moduleName);
  });
}
