#ifndef qTarnelModuleFactoryManager_h
#define qTarnelModuleFactoryManager_h

#include "qTarnelAbstractModuleFactoryManager.h"

class qTarnelModuleFactoryManagerPrivate;
class vtkKSDLScene;
class vtkTarnelApplicationLogic;

/// \brief The module factory manager with loading.
///
/// A loaded module has its dependencies loaded before it, its logic
/// registered in the application logic under the module name, its
/// initialize() (and so its setup()) run, and it follows the manager's
/// scene. Unloading undoes this in the reverse order of loading.
///
/// Start-up: setAppLogic() and setKSDLScene(), the factories, search paths and
/// modules to ignore, then registerModules(), instantiateModules() and
/// loadModules().
class QTARNELBASEQTCORE_EXPORT qTarnelModuleFactoryManager : public qTarnelAbstractModuleFactoryManager
{
  Q_OBJECT

public:
  typedef qTarnelAbstractModuleFactoryManager Superclass;
  explicit qTarnelModuleFactoryManager(QObject* newParent = nullptr);
  /// Unloads every module (in reverse load order) before the base class
  /// uninstantiates what remains and destroys the factories.
  ~qTarnelModuleFactoryManager() override;

  void printAdditionalInfo() override;

  void setAppLogic(vtkTarnelApplicationLogic* appLogic);
  vtkTarnelApplicationLogic* appLogic() const;
  vtkKSDLScene* ksdlScene() const;

  /// Loads every instantiated module (in name order, dependencies first);
  /// returns the number of loaded modules afterwards.
  Q_INVOKABLE int loadModules();
  /// Instantiates the listed modules, then loads them in list order and stops
  /// at the first that fails. True when the last attempt succeeded (true for
  /// an empty list).
  Q_INVOKABLE bool loadModules(const QStringList& modules);
  bool loadModule(const QString& name);
  /// Loads \a name and its dependencies; \a dependee is the module that
  /// needs it (empty for a direct request).
  bool loadModule(const QString& name, const QString& dependee);

  /// Unloads every loaded module in reverse load order.
  Q_INVOKABLE void unloadModules();
  void unloadModule(const QString& name);

  Q_INVOKABLE bool isLoaded(const QString& name) const;
  /// The loaded modules in the order they finished loading.
  Q_INVOKABLE QStringList loadedModuleNames() const;
  /// The module object when \a name is loaded, else null (with diagnostics).
  Q_INVOKABLE qTarnelAbstractCoreModule* loadedModule(const QString& name) const;

  /// The module folders that exist below the installation or build tree
  /// \a basePath (scripted, command-line, loadable, in this order).
  static QStringList modulePaths(const QString& basePath);

  /// Unloads \a name when it is loaded, else destroys it as the base does.
  void uninstantiateModule(const QString& name) override;
  /// Unloads the loaded modules, then uninstantiates the rest.
  virtual void uninstantiateModules();

public slots:
  /// Stores the scene and emits ksdlSceneChanged, also for the scene already
  /// held.
  void setKSDLScene(vtkKSDLScene* ksdlScene);

signals:
  void modulesLoaded(const QStringList& modulesNames);
  void moduleLoaded(const QString& moduleName);
  void modulesAboutToBeUnloaded(const QStringList& modulesNames);
  void moduleAboutToBeUnloaded(const QString& moduleName);
  void modulesUnloaded(const QStringList& modulesNames);
  void moduleUnloaded(const QString& moduleName);
  void ksdlSceneChanged(vtkKSDLScene* newScene);

protected:
  QScopedPointer<qTarnelModuleFactoryManagerPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelModuleFactoryManager);
  Q_DISABLE_COPY(qTarnelModuleFactoryManager);
};

#endif
