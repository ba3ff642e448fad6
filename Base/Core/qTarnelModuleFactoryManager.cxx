/*
 * Adds loading and unloading on top of the registration and instantiation done by the base class.
 * Loading a module first loads its dependencies, then publishes its logic, initializes it and
 * gives it the scene; unloading runs in reverse load order and destroys the module objects. The
 * lists of loaded, loading and failed modules steer this: they make repeated requests cheap, stop
 * dependency cycles and block modules whose setup failed. The application logic has to be set
 * before anything is loaded.
 */
#include "qTarnelModuleFactoryManager.h"

#include "qTarnelAbstractCoreModule.h"
#include "qTarnelVersionConfigure.h"

#include <vtkKSDLAbstractLogic.h>
#include <vtkKSDLScene.h>
#include <vtkTarnelApplicationLogic.h>
#include <vtkWeakPointer.h>

#include <QDebug>
#include <QDir>
#include <QSet>

class qTarnelModuleFactoryManagerPrivate
{
public:
  // In load order, dependencies before the modules that need them; unloadModules() relies on this
  // order.
  QStringList LoadedModules;
  /// Held weakly: the application owns both and may replace the scene.
  vtkWeakPointer<vtkTarnelApplicationLogic> AppLogic;
  vtkWeakPointer<vtkKSDLScene> KSDLScene;
  /// Modules whose loading is under way (dependency chain of the request).
  QStringList LoadingModules;
  /// Modules that ran their setup but could not be loaded (no title).
  QSet<QString> FailedModules;
};

qTarnelModuleFactoryManager::qTarnelModuleFactoryManager(QObject* newParent)
  : Superclass(newParent)
  , d_ptr(new qTarnelModuleFactoryManagerPrivate)
{
}

qTarnelModuleFactoryManager::~qTarnelModuleFactoryManager()
{
  // Unloading has to happen here, while the private data and the base class part still exist,
  // because it uses both.
  this->unloadModules();
}

void qTarnelModuleFactoryManager::printAdditionalInfo()
{
  Q_D(qTarnelModuleFactoryManager);
  this->Superclass::printAdditionalInfo();
  qDebug() << "LoadedModules: " << d->LoadedModules;
}

void qTarnelModuleFactoryManager::setAppLogic(vtkTarnelApplicationLogic* appLogic)
{
  Q_D(qTarnelModuleFactoryManager);
  d->AppLogic = appLogic;
}

vtkTarnelApplicationLogic* qTarnelModuleFactoryManager::appLogic() const
{
  Q_D(const qTarnelModuleFactoryManager);
  return d->AppLogic;
}

// The scene is stored before the signal goes out, so a receiver that calls ksdlScene() gets the
// new one. Loaded modules receive it through the connection made in loadModule.
void qTarnelModuleFactoryManager::setKSDLScene(vtkKSDLScene* ksdlScene)
{
  Q_D(qTarnelModuleFactoryManager);
  d->KSDLScene = ksdlScene;
  emit this->ksdlSceneChanged(ksdlScene);
}

vtkKSDLScene* qTarnelModuleFactoryManager::ksdlScene() const
{
  Q_D(const qTarnelModuleFactoryManager);
  return d->KSDLScene;
}

//-----------------------------------------------------------------------------
// Loading

int qTarnelModuleFactoryManager::loadModules()
{
  Q_D(qTarnelModuleFactoryManager);
  // A module that fails does not stop the others. The returned count covers all modules loaded so
  // far, including those loaded by earlier calls.
  for (const QString& name : this->instantiatedModuleNames())
  {
    this->loadModule(name);
  }
  emit this->modulesLoaded(d->LoadedModules);
  return d->LoadedModules.size();
}

// Stops at the first module that fails and leaves those loaded before it loaded. An empty list
// gives true.
bool qTarnelModuleFactoryManager::loadModules(const QStringList& modules)
{
  // All modules are instantiated before the first is loaded, because loadModule refuses a
  // dependency that has no instance yet.
  for (const QString& name : modules)
  {
    this->instantiateModule(name);
  }
  bool loaded = true;
  for (const QString& name : modules)
  {
    loaded = this->loadModule(name);
    if (!loaded)
    {
      break;
    }
  }
  return loaded;
}

bool qTarnelModuleFactoryManager::loadModule(const QString& name)
{
  return this->loadModule(name, QString());
}

// Loads name after its dependencies, depth first; dependee is the module that asked, or empty for
// a direct request. If the explicit list holds just "A" and A depends on "B", a direct request for
// B fails, while loading A also loads B.
bool qTarnelModuleFactoryManager::loadModule(const QString& name, const QString& dependee)
{
  Q_D(qTarnelModuleFactoryManager);
  // Dependencies of an explicit module load whatever the explicit list says.
  if (dependee.isEmpty() && !this->explicitModules().isEmpty() && !this->explicitModules().contains(name))
  {
    return false;
  }
  if (!d->AppLogic)
  {
    qCritical() << "bool qTarnelModuleFactoryManager::loadModule(const QString &, const QString &)"
                << " failed: application logic must be set before loading modules";
    return false;
  }
  if (!this->isRegistered(name) || !this->isInstantiated(name))
  {
    return false;
  }
  // This test comes after the checks above, so even a loaded module gives false on a direct
  // request when the explicit list leaves it out.
  if (this->isLoaded(name))
  {
    return true;
  }
  if (d->FailedModules.contains(name))
  {
    return false;
  }
  // Meeting a name that is still in the chain means a cycle. If A needs B and B needs A, the chain
  // is "A", "B" when A is asked for again; the warning shows "A -> B -> A" and both fail. Without
  // this test the recursion would not end.
  if (d->LoadingModules.contains(name))
  {
    qWarning() << "When loading module " << dependee << ", the dependency" << name
               << "could not be loaded: dependency cycle" << (d->LoadingModules.join(" -> ") + " -> " + name);
    return false;
  }
  if (this->isVerbose())
  {
    qDebug() << "Loading module" << name;
  }
  qTarnelAbstractCoreModule* module = this->moduleInstance(name);
  if (!module)
  {
    qDebug() << "Failed to instantiate module" << name;
    return false;
  }

  // Each way out of the dependency loop has to take the name off again, otherwise a later request
  // would be reported as a cycle.
  d->LoadingModules.append(name);
  for (const QString& dependency : module->dependencies())
  {
    // Dependencies loaded before the failing one stay loaded. This module is not put in
    // FailedModules, so it can be tried again once the dependency loads.
    if (!this->loadModule(dependency, name))
    {
      qWarning() << "When loading module " << name << ", the dependency" << dependency << "failed to be loaded.";
      d->LoadingModules.removeLast();
      return false;
    }
  }
  d->LoadingModules.removeLast();

  // Listed as loaded and with its logic published before initialize() runs, so code called from
  // there already finds both. The title check below has to undo both steps.
  d->LoadedModules.append(name);
  d->AppLogic->SetModuleLogic(name.toUtf8().constData(), module->logic());
  module->initialize(d->AppLogic);
  if (module->title().isEmpty())
  {
    // Not loaded: it gets no scene and no signal, and later requests for it
    // (or for modules depending on it) fail as this one did.
    d->AppLogic->SetModuleLogic(name.toUtf8().constData(), nullptr);
    d->LoadedModules.removeAll(name);
    d->FailedModules.insert(name);
    qWarning() << "Failed to retrieve module title corresponding to module name: " << name;
    return false;
  }
  // The scene is set after initialize(). The connection then passes on later scene changes;
  // UniqueConnection prevents a second one for the same module.
  module->setKSDLScene(d->KSDLScene);
  QObject::connect(this, &qTarnelModuleFactoryManager::ksdlSceneChanged, module,
    &qTarnelAbstractCoreModule::setKSDLScene, Qt::UniqueConnection);
  emit this->moduleLoaded(name);
  return true;
}

// Works on a reversed copy of the list, since unloadModule changes the original. Modules go before
// the dependencies they were loaded after. The signals for the whole group are emitted even when
// nothing is loaded.
void qTarnelModuleFactoryManager::unloadModules()
{
  Q_D(qTarnelModuleFactoryManager);
  QStringList names;
  for (auto it = d->LoadedModules.crbegin(); it != d->LoadedModules.crend(); ++it)
  {
    names << *it;
  }
  emit this->modulesAboutToBeUnloaded(names);
  emit this->modulesAboutToBeUninstantiated(names);
  for (const QString& name : names)
  {
    this->unloadModule(name);
  }
  emit this->modulesUninstantiated(names);
  emit this->modulesUnloaded(names);
}

void qTarnelModuleFactoryManager::unloadModule(const QString& name)
{
  Q_D(qTarnelModuleFactoryManager);
  if (!this->isLoaded(name))
  {
    return;
  }
  emit this->moduleAboutToBeUnloaded(name);
  // Has to come before uninstantiateModule, which calls back into unloadModule for a module still
  // listed as loaded; the two would otherwise call each other without end.
  d->LoadedModules.removeAll(name);
  // No longer loaded: this destroys the module object.
  this->uninstantiateModule(name);
  // The logic is held weakly and may be gone already, for example when the manager is destroyed
  // late.
  if (d->AppLogic)
  {
    d->AppLogic->SetModuleLogic(name.toUtf8().constData(), nullptr);
  }
  emit this->moduleUnloaded(name);
}

bool qTarnelModuleFactoryManager::isLoaded(const QString& name) const
{
  Q_D(const qTarnelModuleFactoryManager);
  return d->LoadedModules.contains(name);
}

QStringList qTarnelModuleFactoryManager::loadedModuleNames() const
{
  Q_D(const qTarnelModuleFactoryManager);
  return d->LoadedModules;
}

// Checks the three stages in order, so the debug output names the first one the module has not
// reached. Null is returned in each of these cases.
qTarnelAbstractCoreModule* qTarnelModuleFactoryManager::loadedModule(const QString& name) const
{
  Q_D(const qTarnelModuleFactoryManager);
  if (!this->isRegistered(name))
  {
    qDebug() << "The module" << name << "has not been registered.";
    qDebug() << "The following modules have been registered:" << this->registeredModuleNames();
    return nullptr;
  }
  if (!this->isInstantiated(name))
  {
    qDebug() << "The module" << name << "has been registered but not instantiated.";
    qDebug() << "The following modules have been instantiated:" << this->instantiatedModuleNames();
    return nullptr;
  }
  if (!this->isLoaded(name))
  {
    qDebug() << "The module" << name << "has not been loaded.";
    qDebug() << "The following modules have been loaded:" << d->LoadedModules;
    return nullptr;
  }
  return this->moduleInstance(name);
}

// Returns the existing module folders below basePath, in the order scripted, command line,
// loadable. The version part is fixed when the code is compiled.
QStringList qTarnelModuleFactoryManager::modulePaths(const QString& basePath)
{
  static const char* const folders[] = { "lib/Tarnel-" Tarnel_VERSION "/qt-scripted-modules",
    "lib/Tarnel-" Tarnel_VERSION "/cli-modules", "lib/Tarnel-" Tarnel_VERSION "/qt-loadable-modules" };
  QStringList paths;
  for (const char* folder : folders)
  {
    const QString path = QDir(basePath).filePath(QString::fromLatin1(folder));
    if (QDir(path).exists())
    {
      paths << path;
    }
  }
  return paths;
}

void qTarnelModuleFactoryManager::uninstantiateModule(const QString& name)
{
  Q_D(qTarnelModuleFactoryManager);
  // A new object of that module gets a new chance to load.
  d->FailedModules.remove(name);
  // A loaded module takes a detour: unloadModule drops it from the list and calls this method
  // again, which then reaches the base class. That way the unload signals are sent and the logic
  // is withdrawn.
  if (this->isLoaded(name))
  {
    this->unloadModule(name);
    return;
  }
  this->Superclass::uninstantiateModule(name);
}

void qTarnelModuleFactoryManager::uninstantiateModules()
{
  Q_D(qTarnelModuleFactoryManager);
  // Unloads the loaded modules first, with their signals and in dependency order; the base class
  // then handles those that were instantiated but not loaded. The test avoids group signals with
  // an empty list.
  if (!d->LoadedModules.isEmpty())
  {
    this->unloadModules();
  }
  this->Superclass::uninstantiateModules();
}
