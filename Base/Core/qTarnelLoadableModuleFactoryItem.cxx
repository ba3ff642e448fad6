#include "qTarnelLoadableModuleFactoryItem.h"

#include "qTarnelAbstractCoreModule.h"
#include "qTarnelCoreApplication.h"
#include "qTarnelCorePythonManager.h"
#include "qTarnelUtils.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace
{
/// Imports the wrapped classes that come with the module library \a modulePath
/// into the interpreter. Without a Python manager nothing can be imported.
/// Until the scripting layer provides the import, a library folder that holds
/// wrapped classes reports failure; one without any has nothing to import.
bool importModulePythonExtensions(qTarnelCorePythonManager* pythonManager, const QString& intDir,
  const QString& modulePath, bool isEmbedded)
{
  Q_UNUSED(intDir);
  Q_UNUSED(isEmbedded);
  if (!pythonManager)
  {
    return false;
  }
  const QFileInfo info(modulePath);
  const QDir folder(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
  const QStringList wrappedClasses = folder.entryList(
    { "vtkTarnel*ModuleLogicPython.*", "vtkTarnel*ModuleKSDLPython.*",
      "vtkTarnel*ModuleKSDLDisplayableManagerPython.*", "vtkTarnel*ModuleVTKWidgetsPython.*", "qTarnel*PythonQt.*" },
    QDir::Files);
  return wrappedClasses.isEmpty();
}
} // namespace

qTarnelLoadableModuleFactoryItem::qTarnelLoadableModuleFactoryItem() = default;

qTarnelAbstractCoreModule* qTarnelLoadableModuleFactoryItem::instanciator()
{
  qTarnelAbstractCoreModule* module = this->Superclass::instanciator();
  if (!module)
  {
    return nullptr;
  }
  module->setPath(this->path());

  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  if (!app)
  {
    this->appendInstantiateErrorString(
      QString("Module %1 cannot be completed without a core application").arg(this->path()));
    delete module;
    return nullptr;
  }

  if (!qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_PythonDisabled))
  {
    if (!importModulePythonExtensions(
          app->corePythonManager(), app->intDir(), this->path(), app->isEmbeddedModule(this->path())))
    {
      qWarning() << "qTarnelLoadableModuleFactory - Failed to instantiate module"
                 << qTarnelUtils::extractModuleNameFromLibraryName(this->path())
                 << "python extensions";
    }
  }

  module->setInstalled(qTarnelUtils::isPluginInstalled(this->path(), app->tarnelHome()));
  module->setBuiltIn(qTarnelUtils::isPluginBuiltIn(this->path(), app->tarnelHome(), app->revision()));
  return module;
}
