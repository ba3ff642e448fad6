// The interpreter headers come first (Qt defines "slots" as a macro).
#include "qTarnelScriptedUtils.h"

#include "qTarnelLoadableModuleFactoryItem.h"

#include "qTarnelAbstractCoreModule.h"
#include "qTarnelCoreApplication.h"
#include "qTarnelCorePythonManager.h"
#include "qTarnelUtils.h"

#include <QDebug>

qTarnelLoadableModuleFactoryItem::qTarnelLoadableModuleFactoryItem() = default;

// Completes the module made by the base class, or returns null when there is none or no
// application object exists. The steps below need the application's folders and revision, so a
// module that cannot be completed is deleted rather than handed out half set up.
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
    // The reason is recorded in the item before null is returned, so the failed instantiation can
    // be explained.
    this->appendInstantiateErrorString(
      QString("Module %1 cannot be completed without a core application").arg(this->path()));
    delete module;
    return nullptr;
  }

  // With the interpreter disabled, the Python manager is not even asked for.
  if (!qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_PythonDisabled))
  {
    // A failure here just logs a warning; the module is still returned, without its Python
    // extensions.
    if (!qTarnelScriptedUtils::deferModulePythonExtensions(app->corePythonManager(), app->intDir(), this->path(),
          app->isEmbeddedModule(this->path())))
    {
      qWarning() << "qTarnelLoadableModuleFactory - Failed to instantiate module"
                 << qTarnelUtils::extractModuleNameFromLibraryName(this->path()) << "python extensions";
    }
  }

  // Both flags are derived from the library's path relative to the application home, the second
  // also from the revision.
  module->setInstalled(qTarnelUtils::isPluginInstalled(this->path(), app->tarnelHome()));
  module->setBuiltIn(qTarnelUtils::isPluginBuiltIn(this->path(), app->tarnelHome(), app->revision()));
  return module;
}
