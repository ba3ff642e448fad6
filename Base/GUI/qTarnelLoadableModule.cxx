#include "qTarnelLoadableModule.h"

#include <qTarnelCorePythonManager.h>
#include <qTarnelScriptedUtils.h>

#include <QDebug>

qTarnelLoadableModule::qTarnelLoadableModule(QObject* parent)
  : Superclass(parent)
{
}

qTarnelLoadableModule::~qTarnelLoadableModule() = default;

void qTarnelLoadableModule::setup()
{
}

QString qTarnelLoadableModule::helpText() const
{
  qDebug() << "WARNING:" << this->metaObject()->className() << "::helpText() is not implemented";
  return QString();
}

QString qTarnelLoadableModule::acknowledgementText() const
{
  qDebug() << "WARNING:" << this->metaObject()->className() << "::acknowledgementText - Not implemented";
  return QString();
}

bool qTarnelLoadableModule::importModulePythonExtensions(
  qTarnelCorePythonManager* pythonManager, const QString& intDir, const QString& modulePath, bool isEmbedded)
{
  return qTarnelScriptedUtils::importModulePythonExtensions(pythonManager, intDir, modulePath, isEmbedded);
}

bool qTarnelLoadableModule::addModuleToTarnelModules(
  qTarnelCorePythonManager* pythonManager, qTarnelAbstractModule* module, const QString& moduleName)
{
  if (!pythonManager || !module || moduleName.isEmpty())
  {
    return false;
  }
  const bool errorBefore = pythonManager->pythonErrorOccured();
  pythonManager->addObjectToPythonMain("_tmp_module_variable", module);
  pythonManager->executeString(
    QString("import __main__;setattr( tarnel.modules, %1, __main__._tmp_module_variable);"
            "del __main__._tmp_module_variable")
      .arg(qTarnelCorePythonManager::toPythonStringLiteral(moduleName.toLower())));
  return errorBefore || !pythonManager->pythonErrorOccured();
}

bool qTarnelLoadableModule::addModuleNameToTarnelModuleNames(
  qTarnelCorePythonManager* pythonManager, const QString& moduleName)
{
  if (!pythonManager || moduleName.isEmpty())
  {
    return false;
  }
  const bool errorBefore = pythonManager->pythonErrorOccured();
  pythonManager->executeString(QString("import __main__;setattr( tarnel.moduleNames, %1, %2)")
                                 .arg(qTarnelCorePythonManager::toPythonStringLiteral(moduleName.toLower()),
                                   qTarnelCorePythonManager::toPythonStringLiteral(moduleName)));
  return errorBefore || !pythonManager->pythonErrorOccured();
}
