/*
 * Registers the compiled-in module classes: registerItems() hands a class to the private helper,
 * which calls registerQObject() back on the public object, while the name functions turn a class
 * name into its key.
 */
#include "qTarnelCoreModuleFactory.h"

#include "qTarnelEventBrokerModule.h"

#include <qTarnelUtils.h>

#include <QDebug>

class qTarnelCoreModuleFactoryPrivate
{
  Q_DECLARE_PUBLIC(qTarnelCoreModuleFactory);

public:
  explicit qTarnelCoreModuleFactoryPrivate(qTarnelCoreModuleFactory& object)
    : q_ptr(&object)
  {
  }

  /// Registers one module class; a failure is reported only in verbose
  /// mode.
  template <typename ClassType>
  void registerCoreModule()
  {
    Q_Q(qTarnelCoreModuleFactory);
    // Filled in by registerQObject() through the reference, so that the message below can name the
    // module.
    QString key;
    if (!q->registerQObject<ClassType>(key) && q->verbose())
    {
      qDebug() << "Failed to register module: " << key;
    }
  }

  qTarnelCoreModuleFactory* q_ptr;
};

qTarnelCoreModuleFactory::qTarnelCoreModuleFactory()
  : d_ptr(new qTarnelCoreModuleFactoryPrivate(*this))
{
}

// Defined here because QScopedPointer needs the complete private class to delete it.
qTarnelCoreModuleFactory::~qTarnelCoreModuleFactory() = default;

void qTarnelCoreModuleFactory::registerItems()
{
  Q_D(qTarnelCoreModuleFactory);
  d->registerCoreModule<qTarnelEventBrokerModule>();
}

QString qTarnelCoreModuleFactory::objectNameToKey(const QString& objectName)
{
  return qTarnelCoreModuleFactory::extractModuleName(objectName);
}

QString qTarnelCoreModuleFactory::extractModuleName(const QString& className)
{
  // For example, "qTarnelEventBrokerModule" becomes "EventBroker".
  return qTarnelUtils::extractModuleNameFromClassName(className);
}
