/*
 * Creates the loader of modules and stands in front of it for the rest of the application. Lookups
 * go straight to the factory manager and no list is kept here, so answers change as modules load
 * and unload.
 */
#include "qTarnelModuleManager.h"

#include "qTarnelModuleFactoryManager.h"

#include <QDebug>

class qTarnelModuleManagerPrivate
{
public:
  /// Child of the module manager, destroyed with it.
  qTarnelModuleFactoryManager* FactoryManager = nullptr;
};

qTarnelModuleManager::qTarnelModuleManager(QObject* newParent)
  : Superclass(newParent)
  , d_ptr(new qTarnelModuleManagerPrivate)
{
  Q_D(qTarnelModuleManager);
  d->FactoryManager = new qTarnelModuleFactoryManager(this);
  // Signal to signal: within one thread the relay is immediate, so listeners to
  // moduleAboutToBeUnloaded() run before the factory manager carries on with the unload.
  QObject::connect(d->FactoryManager, &qTarnelModuleFactoryManager::moduleLoaded, this,
    &qTarnelModuleManager::moduleLoaded);
  QObject::connect(d->FactoryManager, &qTarnelModuleFactoryManager::moduleAboutToBeUnloaded, this,
    &qTarnelModuleManager::moduleAboutToBeUnloaded);
}

qTarnelModuleManager::~qTarnelModuleManager()
{
  Q_D(qTarnelModuleManager);
  // The factory manager goes first, while this object can still relay its
  // unload signals.
  delete d->FactoryManager;
  // The delete also took the child off this object's child list, so the QObject destructor does
  // not delete it again.
  d->FactoryManager = nullptr;
}

void qTarnelModuleManager::printAdditionalInfo()
{
  Q_D(qTarnelModuleManager);
  qDebug() << "qTarnelModuleManager (" << this << ")";
  d->FactoryManager->printAdditionalInfo();
}

qTarnelModuleFactoryManager* qTarnelModuleManager::factoryManager() const
{
  Q_D(const qTarnelModuleManager);
  return d->FactoryManager;
}

qTarnelAbstractCoreModule* qTarnelModuleManager::module(const QString& name) const
{
  Q_D(const qTarnelModuleManager);
  return d->FactoryManager->loadedModule(name);
}

QStringList qTarnelModuleManager::modulesNames() const
{
  Q_D(const qTarnelModuleManager);
  return d->FactoryManager->loadedModuleNames();
}
