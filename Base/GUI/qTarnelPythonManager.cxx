#include "qTarnelPythonManager.h"

#include "qTarnelApplication.h"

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
}
