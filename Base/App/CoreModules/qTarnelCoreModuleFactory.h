#ifndef qTarnelCoreModuleFactory_h
#define qTarnelCoreModuleFactory_h

#include "qTarnelModulesCoreExport.h"

#include <ctkAbstractQObjectFactory.h>
#include <qTarnelAbstractCoreModule.h>

#include <QScopedPointer>

class qTarnelCoreModuleFactoryPrivate;

/// \brief Offers the modules compiled into the application (the Event
/// Broker developer module) to the module factory manager.
///
/// Each module is keyed by its class name without the "qTarnel" prefix and
/// the "Module" suffix.
class QTARNELMODULESCORE_EXPORT qTarnelCoreModuleFactory : public ctkAbstractQObjectFactory<qTarnelAbstractCoreModule>
{
public:
  typedef ctkAbstractQObjectFactory<qTarnelAbstractCoreModule> Superclass;
  qTarnelCoreModuleFactory();
  ~qTarnelCoreModuleFactory() override;

  void registerItems() override;

  QString objectNameToKey(const QString& objectName) override;

  /// The module name of a module class name.
  static QString extractModuleName(const QString& className);

protected:
  QScopedPointer<qTarnelCoreModuleFactoryPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelCoreModuleFactory);
  Q_DISABLE_COPY(qTarnelCoreModuleFactory);
};

#endif
