#ifndef qTarnelModuleManager_h
#define qTarnelModuleManager_h

#include "qTarnelBaseQTCoreExport.h"

#include <QObject>
#include <QScopedPointer>
#include <QStringList>

class qTarnelAbstractCoreModule;
class qTarnelModuleFactoryManager;
class qTarnelModuleManagerPrivate;

/// \brief Owner of the module framework of the application.
///
/// The core application holds one manager. It creates the module factory
/// manager (as its child object), re-emits its moduleLoaded() and
/// moduleAboutToBeUnloaded() signals and gives the rest of the application
/// the loaded modules by name.
class QTARNELBASEQTCORE_EXPORT qTarnelModuleManager : public QObject
{
  Q_OBJECT
public:
  typedef QObject Superclass;
  explicit qTarnelModuleManager(QObject* newParent = nullptr);
  ~qTarnelModuleManager() override;

  /// Writes the manager and its factory manager to the debug stream.
  virtual void printAdditionalInfo();

  Q_INVOKABLE qTarnelModuleFactoryManager* factoryManager() const;
  /// The loaded module \a name, or null.
  Q_INVOKABLE qTarnelAbstractCoreModule* module(const QString& name) const;
  /// The loaded module names, in load order.
  Q_INVOKABLE QStringList modulesNames() const;

signals:
  void moduleLoaded(const QString& module);
  void moduleAboutToBeUnloaded(const QString& module);

protected:
  QScopedPointer<qTarnelModuleManagerPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelModuleManager);
  Q_DISABLE_COPY(qTarnelModuleManager);
};

#endif
