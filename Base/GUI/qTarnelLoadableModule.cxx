/*
 * Gives native modules their default texts and publishes modules and their names to Python. Both
 * publishing functions look up the target namespace and set the attribute on it directly, and run
 * a small script when the lookup finds nothing. They judge success by comparing Python's error
 * state before and after.
 */
#include "qTarnelLoadableModule.h"

#include <qTarnelCorePythonManager.h>
#include <qTarnelScriptedUtils.h>

#include <PythonQt.h>

#include <QDebug>

qTarnelLoadableModule::qTarnelLoadableModule(QObject* parent)
  : Superclass(parent)
{
}

qTarnelLoadableModule::~qTarnelLoadableModule() = default;

void qTarnelLoadableModule::setup() {}

QString qTarnelLoadableModule::helpText() const
{
  // metaObject() is virtual, so the message names the actual module class, provided that class
  // declares Q_OBJECT.
  qDebug() << "WARNING:" << this->metaObject()->className() << "::helpText() is not implemented";
  return QString();
}

QString qTarnelLoadableModule::acknowledgementText() const
{
  qDebug() << "WARNING:" << this->metaObject()->className() << "::acknowledgementText - Not implemented";
  return QString();
}

bool qTarnelLoadableModule::importModulePythonExtensions(qTarnelCorePythonManager* pythonManager, const QString& intDir,
  const QString& modulePath, bool isEmbedded)
{
  return qTarnelScriptedUtils::importModulePythonExtensions(pythonManager, intDir, modulePath, isEmbedded);
}

namespace
{
/// The namespace object at \a dottedName (from the names of the main
/// module, where tarnel is), or null when there is none.
PythonQtObjectPtr tarnelNamespace(qTarnelCorePythonManager* pythonManager, const QString& dottedName)
{
  const PythonQtObjectPtr main = pythonManager->mainContext();
  // A non-null result therefore implies that PythonQt::self() exists, and the callers use it
  // without testing again.
  if (main.isNull() || !PythonQt::self())
  {
    return PythonQtObjectPtr();
  }
  return PythonQt::self()->lookupObject(main, dottedName);
}
} // namespace

bool qTarnelLoadableModule::addModuleToTarnelModules(qTarnelCorePythonManager* pythonManager,
  qTarnelAbstractModule* module, const QString& moduleName)
{
  if (!pythonManager || !module || moduleName.isEmpty())
  {
    return false;
  }
  // Only an error that appears during this call makes it fail. If one was already pending, a new
  // one could not be told apart, and the result is true.
  const bool errorBefore = pythonManager->pythonErrorOccured();
  // Set on the namespace straight away: a script compiled for each of the
  // sixty modules of a start cost more than the wrapping itself.
  const PythonQtObjectPtr modules = tarnelNamespace(pythonManager, "tarnel.modules");
  if (!modules.isNull())
  {
    // The attribute is in lower case: "Volumes" becomes tarnel.modules.volumes. Names that differ
    // only in case share one attribute.
    PythonQt::self()->addObject(modules, moduleName.toLower(), module);
    return errorBefore || !pythonManager->pythonErrorOccured();
  }
  // No namespace yet: the script reports why.
  pythonManager->addObjectToPythonMain("_tmp_module_variable", module);
  // The script can only name objects that Python already knows, hence the temporary variable in
  // the main module, deleted once the attribute is set.
  pythonManager->executeString(QString("import __main__;setattr( tarnel.modules, %1, __main__._tmp_module_variable);"
                                       "del __main__._tmp_module_variable")
                                 .arg(qTarnelCorePythonManager::toPythonStringLiteral(moduleName.toLower())));
  return errorBefore || !pythonManager->pythonErrorOccured();
}

bool qTarnelLoadableModule::addModuleNameToTarnelModuleNames(qTarnelCorePythonManager* pythonManager,
  const QString& moduleName)
{
  if (!pythonManager || moduleName.isEmpty())
  {
    return false;
  }
  const bool errorBefore = pythonManager->pythonErrorOccured();
  const PythonQtObjectPtr names = tarnelNamespace(pythonManager, "tarnel.moduleNames");
  if (!names.isNull())
  {
    // The key is in lower case but the value keeps its spelling: "Volumes" is stored as
    // moduleNames.volumes = "Volumes".
    PythonQt::self()->addVariable(names, moduleName.toLower(), QVariant(moduleName));
    return errorBefore || !pythonManager->pythonErrorOccured();
  }
  // Passing both values to a single arg() call fills the places in one pass, so a "%2" inside the
  // first value would not be replaced.
  pythonManager->executeString(QString("import __main__;setattr( tarnel.moduleNames, %1, %2)")
                                 .arg(qTarnelCorePythonManager::toPythonStringLiteral(moduleName.toLower()),
                                   qTarnelCorePythonManager::toPythonStringLiteral(moduleName)));
  return errorBefore || !pythonManager->pythonErrorOccured();
}
