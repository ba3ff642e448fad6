#include "qTarnelAbstractModuleFactoryManager.h"

#include "qTarnelAbstractCoreModule.h"
#include "qTarnelCoreApplication.h"

#include <ctkAbstractFileBasedFactory.h>

#include <QDebug>
#include <QDir>
#include <QMap>

#include <csignal>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace
{
typedef ctkAbstractFileBasedFactory<qTarnelAbstractCoreModule> FileBasedFactoryType;

/// Readable run-time class name of a factory.
QString factoryClassName(qTarnelModuleFactoryType* factory)
{
  const char* mangled = typeid(*factory).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  const QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
  std::free(demangled);
  return name;
}
} // namespace

class qTarnelAbstractModuleFactoryManagerPrivate
{
  Q_DECLARE_PUBLIC(qTarnelAbstractModuleFactoryManager);

protected:
  qTarnelAbstractModuleFactoryManager* q_ptr;

public:
  explicit qTarnelAbstractModuleFactoryManagerPrivate(qTarnelAbstractModuleFactoryManager& object)
    : q_ptr(&object)
  {
  }

  /// The factory recorded for \a name, or null.
  qTarnelModuleFactoryType* registeredFactory(const QString& name) const
  {
    return this->RegisteredModules.value(name, nullptr);
  }

  /// The registered factories that do (or do not) work from files.
  QList<qTarnelModuleFactoryType*> factories(bool fileBased) const
  {
    QList<qTarnelModuleFactoryType*> result;
    for (auto it = this->Factories.constBegin(); it != this->Factories.constEnd(); ++it)
    {
      const bool isFileBased = dynamic_cast<FileBasedFactoryType*>(it.key()) != nullptr;
      if (isFileBased == fileBased)
      {
        result << it.key();
      }
    }
    return result;
  }

  QStringList SearchPaths;
  QStringList ExplicitModules;
  QStringList ModulesToIgnore;
  QMap<QString, QFileInfo> IgnoredModules;
  /// Ordered by factory address: the registry order.
  QMap<qTarnelModuleFactoryType*, int> Factories;
  QMap<QString, qTarnelModuleFactoryType*> RegisteredModules;
  QMap<QString, QStringList> ModuleDependees;
  bool Verbose = false;
};

//-----------------------------------------------------------------------------
qTarnelAbstractModuleFactoryManager::qTarnelAbstractModuleFactoryManager(QObject* newParent)
  : Superclass(newParent)
  , d_ptr(new qTarnelAbstractModuleFactoryManagerPrivate(*this))
{
}

qTarnelAbstractModuleFactoryManager::~qTarnelAbstractModuleFactoryManager()
{
  this->qTarnelAbstractModuleFactoryManager::uninstantiateModules();
  this->unregisterFactories();
}

void qTarnelAbstractModuleFactoryManager::printAdditionalInfo()
{
  Q_D(qTarnelAbstractModuleFactoryManager);
  qDebug() << "qTarnelAbstractModuleFactoryManager (" << this << ")";
  qDebug() << "Factories:";
  for (qTarnelModuleFactoryType* factory : d->Factories.keys())
  {
    qDebug() << "\tctkAbstractFactory<qTarnelAbstractCoreModule>: ";
    factory->printAdditionalInfo();
  }
  qDebug() << "Modules to ignore:" << d->ModulesToIgnore;
  qDebug() << "Registered modules:" << this->registeredModuleNames();
  qDebug() << "Ignored modules:" << this->ignoredModuleNames();
  qDebug() << "Instantiated modules:" << this->instantiatedModuleNames();
}

//-----------------------------------------------------------------------------
// Factories

void qTarnelAbstractModuleFactoryManager::registerFactory(qTarnelModuleFactoryType* factory, int priority)
{
  Q_D(qTarnelAbstractModuleFactoryManager);
  if (!factory)
  {
    qWarning() << "void qTarnelAbstractModuleFactoryManager::registerFactory(qTarnelModuleFactoryType *, int)"
               << "failed: no factory given";
    return;
  }
  d->Factories.insert(factory, priority);
}

void qTarnelAbstractModuleFactoryManager::unregisterFactory(qTarnelModuleFactoryType* factory)
{
  Q_D(qTarnelAbstractModuleFactoryManager);
  if (!factory || !d->Factories.contains(factory))
  {
    return;
  }
  // The names bound to this factory would point at a destroyed object:
  // their modules go first (unloaded where they are loaded), then the names.
  const QStringList names = this->registeredModuleNames();
  for (const QString& name : names)
  {
    if (d->registeredFactory(name) == factory && this->isInstantiated(name))
    {
      this->uninstantiateModule(name);
    }
  }
  for (const QString& name : names)
  {
    if (d->registeredFactory(name) == factory)
    {
      d->RegisteredModules.remove(name);
    }
  }
  d->Factories.remove(factory);
  delete factory;
}

void qTarnelAbstractModuleFactoryManager::unregisterFactories()
{
  Q_D(qTarnelAbstractModuleFactoryManager);
  while (!d->Factories.isEmpty())
  {
    this->unregisterFactory(d->Factories.firstKey());
  }
}

//-----------------------------------------------------------------------------
// Search paths and module lists

void qTarnelAbstractModuleFactoryManager::setSearchPaths(const QStringList& searchPaths)
{
  Q_D(qTarnelAbstractModuleFactoryManager);
  d->SearchPaths = searchPaths;
  d->SearchPaths.removeDuplicates();
  d->SearchPaths.removeAll(QString());
}

QStringList qTarnelAbstractModuleFactoryManager::searchPaths() const
{
  Q_D(const qTarnelAbstractModuleFactoryManager);
  return d->SearchPaths;
}

void qTarnelAbstractModuleFactoryManager::addSearchPath(const QString& path)
{
  this->setSearchPaths(this->searchPaths() << path);
}

void qTarnelAbstractModuleFactoryManager::addSearchPaths(const QStringList& paths)
{
  this->setSearchPaths(this->searchPaths() << paths);
}

void qTarnelAbstractModuleFactoryManager::setExplicitModules(const QStringList& moduleNames)
{
  Q_D(qTarnelAbstractModuleFactoryManager);
  if (d->ExplicitModules == moduleNames)
  {
    return;
  }
  d->ExplicitModules = moduleNames;
  emit this->explicitModulesChanged(moduleNames);
}

QStringList qTarnelAbstractModuleFactoryManager::explicitModules() const
{
  Q_D(const qTarnelAbstractModuleFactoryManager);
  return d->ExplicitModules;
}

void qTarnelAbstractModuleFactoryManager::setModulesToIgnore(const QStringList& moduleNames)
{
  Q_D(qTarnelAbstractModuleFactoryManager);
  if (d->ModulesToIgnore == moduleNames)
  {
    return;
  }
  d->ModulesToIgnore = moduleNames;
  emit this->modulesToIgnoreChanged(moduleNames);
}

QStringList qTarnelAbstractModuleFactoryManager::modulesToIgnore() const
{
  Q_D(const qTarnelAbstractModuleFactoryManager);
  return d->ModulesToIgnore;
}

void qTarnelAbstractModuleFactoryManager::addModuleToIgnore(const QString& moduleName)
{
  QStringList names = this->modulesToIgnore();
  if (names.contains(moduleName))
  {
    return;
  }
  names << moduleName;
  this->setModulesToIgnore(names);
}

void qTarnelAbstractModuleFactoryManager::removeModuleToIgnore(const QString& moduleName)
{
  QStringList names = this->modulesToIgnore();
  names.removeAll(moduleName);
  this->setModulesToIgnore(names);
}

//-----------------------------------------------------------------------------
// Registration

void qTarnelAbstractModuleFactoryManager::registerModules()
{
  Q_D(qTarnelAbstractModuleFactoryManager);
  for (qTarnelModuleFactoryType* factory : d->factories(false))
  {
    factory->registerItems();
    for (const QString& name : factory->itemKeys())
    {
      if (d->Verbose)
      {
        qDebug() << "Registering: " << name;
      }
      d->RegisteredModules.insert(name, factory);
      emit this->moduleRegistered(name);
    }
  }
  for (const QString& path : d->SearchPaths)
  {
    if (d->Verbose)
    {
      qDebug() << "Searching path: " << path;
    }
    this->registerModules(path);
  }
  emit this->modulesRegistered(this->registeredModuleNames());
}

void qTarnelAbstractModuleFactoryManager::registerModules(const QString& path)
{
  if (path.isEmpty())
  {
    return;
  }
  const QDir directory(path);
  const QFileInfoList files = directory.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& file : files)
  {
    this->registerModule(file);
  }
}

void qTarnelAbstractModuleFactoryManager::registerModule(const QFileInfo& file)
{
  Q_D(qTarnelAbstractModuleFactoryManager);
  FileBasedFactoryType* fileFactory = nullptr;
  for (qTarnelModuleFactoryType* factory : d->factories(true))
  {
    FileBasedFactoryType* candidate = dynamic_cast<FileBasedFactoryType*>(factory);
    if (d->Verbose)
    {
      qDebug() << " checking file: " << file.absoluteFilePath() << " as a " << factoryClassName(factory);
    }
    if (candidate->isValidFile(file))
    {
      if (d->Verbose)
      {
        qDebug() << " recognized file: " << file.absoluteFilePath() << " as a " << factoryClassName(factory);
      }
      fileFactory = candidate;
      break;
    }
  }
  if (!fileFactory)
  {
    return;
  }

  const QString name = fileFactory->fileNameToKey(file.filePath());
  bool takeOver = false;
  if (qTarnelModuleFactoryType* recorded = d->registeredFactory(name))
  {
    const int recordedPriority = d->Factories.value(recorded, 0);
    const int newPriority = d->Factories.value(fileFactory, 0);
    if (recorded == fileFactory || newPriority <= recordedPriority)
    {
      if (d->Verbose)
      {
        qDebug() << " file: " << file.absoluteFilePath() << " already registered";
      }
      return;
    }
    takeOver = true;
  }

  if (d->ModulesToIgnore.contains(name))
  {
    if (d->Verbose)
    {
      qDebug() << " file: " << file.absoluteFilePath() << " is in ignore list";
    }
    d->IgnoredModules.insert(name, file);
    emit this->moduleIgnored(name);
    return;
  }

  const QString registeredName = fileFactory->registerFileItem(file);
  if (registeredName == name)
  {
    d->RegisteredModules.insert(name, fileFactory);
    if (!takeOver)
    {
      emit this->moduleRegistered(name);
    }
    return;
  }
  if (d->Verbose)
  {
    qDebug() << " file: " << file.absoluteFilePath()
             << " ignored because moduleName does not match registeredModuleName";
  }
  d->IgnoredModules.insert(name, file);
  emit this->moduleIgnored(name);
}

QStringList qTarnelAbstractModuleFactoryManager::registeredModuleNames() const
{
  Q_D(const qTarnelAbstractModuleFactoryManager);
  return d->RegisteredModules.keys();
}

QStringList qTarnelAbstractModuleFactoryManager::ignoredModuleNames() const
{
  Q_D(const qTarnelAbstractModuleFactoryManager);
  return d->IgnoredModules.keys();
}

bool qTarnelAbstractModuleFactoryManager::isRegistered(const QString& name) const
{
  Q_D(const qTarnelAbstractModuleFactoryManager);
  return d->registeredFactory(name) != nullptr;
}

//-----------------------------------------------------------------------------
// Instantiation

void qTarnelAbstractModuleFactoryManager::instantiateModules()
{
  for (const QString& name : this->registeredModuleNames())
  {
    emit this->moduleAboutToBeInstantiated(name);
    this->instantiateModule(name);
  }
  // A module may have installed its own handler while it was created.
  std::signal(SIGINT, SIG_DFL);
  emit this->modulesInstantiated(this->instantiatedModuleNames());
}

qTarnelAbstractCoreModule* qTarnelAbstractModuleFactoryManager::instantiateModule(const QString& name)
{
  Q_D(qTarnelAbstractModuleFactoryManager);
  qTarnelModuleFactoryType* factory = d->registeredFactory(name);
  if (!factory)
  {
    qCritical() << "Fail to instantiate module " << name << " (not registered)";
    return nullptr;
  }
  qTarnelAbstractCoreModule* module = factory->instantiate(name);
  if (!module)
  {
    qCritical() << "Fail to instantiate module " << name;
    return nullptr;
  }
  module->setName(name);
  module->setObjectName(QString("%1Module").arg(name));
  if (qTarnelCoreApplication* app = qTarnelCoreApplication::application())
  {
    for (const QString& nodeType : module->associatedNodeTypes())
    {
      app->addModuleAssociatedNodeType(nodeType, name);
    }
  }
  for (const QString& dependency : module->dependencies())
  {
    QStringList& dependees = d->ModuleDependees[dependency];
    if (!dependees.contains(name))
    {
      dependees << name;
    }
  }
  emit this->moduleInstantiated(name);
  return module;
}

void qTarnelAbstractModuleFactoryManager::uninstantiateModules()
{
  const QStringList names = this->instantiatedModuleNames();
  emit this->modulesAboutToBeUninstantiated(names);
  for (const QString& name : names)
  {
    this->uninstantiateModule(name);
  }
  emit this->modulesUninstantiated(names);
}

void qTarnelAbstractModuleFactoryManager::uninstantiateModule(const QString& name)
{
  Q_D(qTarnelAbstractModuleFactoryManager);
  if (d->Verbose)
  {
    qDebug() << "Uninstantiating:" << name;
  }
  qTarnelModuleFactoryType* factory = d->registeredFactory(name);
  if (!factory)
  {
    qWarning() << "uninstantiateModule failed: module " << name << " is not registered";
    return;
  }
  emit this->moduleAboutToBeUninstantiated(name);
  factory->uninstantiate(name);
  emit this->moduleUninstantiated(name);
}

QStringList qTarnelAbstractModuleFactoryManager::instantiatedModuleNames() const
{
  QStringList names;
  for (const QString& name : this->registeredModuleNames())
  {
    if (this->isInstantiated(name))
    {
      names << name;
    }
  }
  return names;
}

bool qTarnelAbstractModuleFactoryManager::isInstantiated(const QString& name) const
{
  return this->moduleInstance(name) != nullptr;
}

qTarnelAbstractCoreModule* qTarnelAbstractModuleFactoryManager::moduleInstance(const QString& moduleName) const
{
  Q_D(const qTarnelAbstractModuleFactoryManager);
  qTarnelModuleFactoryType* factory = d->registeredFactory(moduleName);
  return factory ? factory->instance(moduleName) : nullptr;
}

QStringList qTarnelAbstractModuleFactoryManager::dependentModules(const QString& name) const
{
  QStringList dependents;
  for (const QString& moduleName : this->instantiatedModuleNames())
  {
    qTarnelAbstractCoreModule* module = this->moduleInstance(moduleName);
    if (module && module->dependencies().contains(name))
    {
      dependents << moduleName;
    }
  }
  return dependents;
}

QStringList qTarnelAbstractModuleFactoryManager::moduleDependees(const QString& name) const
{
  Q_D(const qTarnelAbstractModuleFactoryManager);
  return d->ModuleDependees.value(name);
}

void qTarnelAbstractModuleFactoryManager::setVerboseModuleDiscovery(bool flag)
{
  Q_D(qTarnelAbstractModuleFactoryManager);
  for (qTarnelModuleFactoryType* factory : d->Factories.keys())
  {
    factory->setVerbose(flag);
  }
  d->Verbose = flag;
}

void qTarnelAbstractModuleFactoryManager::setIsVerbose(bool flag)
{
  Q_D(qTarnelAbstractModuleFactoryManager);
  d->Verbose = flag;
}

bool qTarnelAbstractModuleFactoryManager::isVerbose() const
{
  Q_D(const qTarnelAbstractModuleFactoryManager);
  return d->Verbose;
}
