#ifndef qTarnelAbstractModuleFactoryManager_h
#define qTarnelAbstractModuleFactoryManager_h

#include "qTarnelBaseQTCoreExport.h"

#include <ctkAbstractFactory.h>

#include <QFileInfo>
#include <QObject>
#include <QScopedPointer>
#include <QStringList>

class qTarnelAbstractCoreModule;
class qTarnelAbstractModuleFactoryManagerPrivate;

/// Module factories are CTK factories on the module base class.
typedef ctkAbstractFactory<qTarnelAbstractCoreModule> qTarnelModuleFactoryType;

/// \brief Keeps the module factories, each with a priority, and finds and
/// instantiates the modules they offer.
///
/// registerModules() asks the factories that do not work from files for their
/// modules, then walks the search paths and offers every file to the first
/// file-based factory that accepts it; every module name is bound to one
/// factory. A name already bound moves to another factory only when that
/// factory's priority is strictly higher. Names in the modules to ignore are
/// not registered from files (they are listed by ignoredModuleNames()).
///
/// Walks over the factories follow the registry order: the order of the
/// factories' addresses, not of registration or priority. Module names are
/// ordered by plain string comparison.
///
/// The manager owns its factories; a factory owns the modules it made.
class QTARNELBASEQTCORE_EXPORT qTarnelAbstractModuleFactoryManager : public QObject
{
  Q_OBJECT
  Q_PROPERTY(QStringList searchPaths READ searchPaths WRITE setSearchPaths)
  Q_PROPERTY(QStringList modulesToIgnore READ modulesToIgnore WRITE setModulesToIgnore NOTIFY modulesToIgnoreChanged)

public:
  typedef QObject Superclass;
  explicit qTarnelAbstractModuleFactoryManager(QObject* newParent = nullptr);
  /// Uninstantiates every module, then destroys every factory.
  ~qTarnelAbstractModuleFactoryManager() override;

  /// Writes the factories, the modules to ignore and the registered, ignored
  /// and instantiated modules to the debug stream.
  virtual void printAdditionalInfo();

  /// Adds \a factory with \a priority (or replaces the priority of a factory
  /// already present). The manager takes ownership.
  void registerFactory(qTarnelModuleFactoryType* factory, int priority = 0);
  /// Removes \a factory and destroys it. Its modules are uninstantiated and
  /// their names unregistered first.
  void unregisterFactory(qTarnelModuleFactoryType* factory);
  void unregisterFactories();

  /// Stores the folders to search, without empty entries and with each folder
  /// at its first place only.
  void setSearchPaths(const QStringList& searchPaths);
  QStringList searchPaths() const;
  void addSearchPath(const QString& path);
  void addSearchPaths(const QStringList& paths);

  /// Modules to load explicitly; empty means every module.
  void setExplicitModules(const QStringList& moduleNames);
  QStringList explicitModules() const;

  void setModulesToIgnore(const QStringList& moduleNames);
  QStringList modulesToIgnore() const;
  void addModuleToIgnore(const QString& moduleName);
  void removeModuleToIgnore(const QString& moduleName);

  /// The whole registration walk (see the class description).
  void registerModules();
  /// Offers every regular file of the folder \a path, in file-name order
  /// ignoring case.
  void registerModules(const QString& path);
  /// Offers one file to the file-based factories.
  Q_INVOKABLE void registerModule(const QFileInfo& file);

  Q_INVOKABLE QStringList registeredModuleNames() const;
  QStringList ignoredModuleNames() const;
  Q_INVOKABLE bool isRegistered(const QString& name) const;

  /// Instantiates every registered module, then gives the interrupt signal
  /// its default action back.
  virtual void instantiateModules();
  /// Instantiates one module; null when it is not registered or its factory
  /// fails.
  qTarnelAbstractCoreModule* instantiateModule(const QString& name);
  /// Uninstantiates every instantiated module.
  void uninstantiateModules();
  /// Destroys the module object of \a name through its factory.
  virtual void uninstantiateModule(const QString& name);

  Q_INVOKABLE QStringList instantiatedModuleNames() const;
  Q_INVOKABLE bool isInstantiated(const QString& name) const;
  Q_INVOKABLE qTarnelAbstractCoreModule* moduleInstance(const QString& moduleName) const;

  /// The instantiated modules whose dependencies contain \a name.
  QStringList dependentModules(const QString& name) const;
  /// The modules that declared a dependency on \a name when instantiated.
  QStringList moduleDependees(const QString& name) const;

  /// Sets the verbose flag of every factory registered now and the manager's.
  void setVerboseModuleDiscovery(bool flag);

public slots:
  void setIsVerbose(bool flag);
  bool isVerbose() const;

signals:
  void modulesRegistered(const QStringList& moduleNames);
  void moduleRegistered(const QString& moduleName);
  void explicitModulesChanged(const QStringList& moduleNames);
  void modulesToIgnoreChanged(const QStringList& moduleNames);
  void moduleIgnored(const QString& moduleName);
  void modulesInstantiated(const QStringList& moduleNames);
  void moduleAboutToBeInstantiated(const QString& moduleName);
  void moduleInstantiated(const QString& moduleName);
  void modulesAboutToBeUninstantiated(const QStringList& moduleNames);
  void moduleAboutToBeUninstantiated(const QString& moduleName);
  void modulesUninstantiated(const QStringList& moduleNames);
  void moduleUninstantiated(const QString& moduleName);

protected:
  QScopedPointer<qTarnelAbstractModuleFactoryManagerPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelAbstractModuleFactoryManager);
  Q_DISABLE_COPY(qTarnelAbstractModuleFactoryManager);
};

#endif
