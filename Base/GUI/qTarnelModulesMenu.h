#ifndef qTarnelModulesMenu_h
#define qTarnelModulesMenu_h

#include "qTarnelBaseQTGUIExport.h"

#include <QMenu>
#include <QStringList>

class qTarnelAbstractCoreModule;
class qTarnelModuleManager;
class qTarnelModulesMenuPrivate;

/// \brief Menu of every loaded module, sorted into submenus by category.
///
/// Entries are the modules' actions (or copies of them with
/// duplicateActions). Within a menu, module entries come first, ordered by
/// their "index" property (modules without index last) and then by title;
/// at the top level the category submenus follow in the order of
/// topLevelCategoryOrder, categories of modules that are not built in
/// between the two separators. Hidden modules (unless showHiddenModules)
/// and, outside developer mode, testing modules get no entry.
///
/// The menu follows its module manager (modules loaded and about to be
/// unloaded) and keeps the name of the current module, also one that has no
/// entry yet: when that module is added, its entry is triggered.
class QTARNELBASEQTGUI_EXPORT qTarnelModulesMenu : public QMenu
{
  Q_OBJECT
  Q_PROPERTY(QString currentModule READ currentModule WRITE setCurrentModule NOTIFY currentModuleChanged)
  Q_PROPERTY(bool duplicateActions READ duplicateActions WRITE setDuplicateActions)
  Q_PROPERTY(bool showHiddenModules READ showHiddenModules WRITE setShowHiddenModules)
  Q_PROPERTY(QStringList topLevelCategoryOrder READ topLevelCategoryOrder WRITE setTopLevelCategoryOrder)
public:
  typedef QMenu Superclass;
  explicit qTarnelModulesMenu(QWidget* parent = nullptr);
  qTarnelModulesMenu(const QString& title, QWidget* parent = nullptr);
  ~qTarnelModulesMenu() override;

  /// The entry of the module of that name (searched depth first), or null.
  Q_INVOKABLE QAction* moduleAction(const QString& moduleName) const;
  /// Takes the submenu of the "."-separated category path out of its menu;
  /// false when the path does not lead to a submenu.
  Q_INVOKABLE bool removeCategory(const QString& categoryName);

  QString currentModule() const;

  bool duplicateActions() const;
  void setDuplicateActions(bool duplicate);
  bool showHiddenModules() const;
  void setShowHiddenModules(bool show);
  QStringList topLevelCategoryOrder() const;
  void setTopLevelCategoryOrder(const QStringList& categories);

  /// Clears the menu and lists the loaded modules of \a moduleManager, then
  /// follows it.
  void setModuleManager(qTarnelModuleManager* moduleManager);
  qTarnelModuleManager* moduleManager() const;

public slots:
  void addModule(const QString& moduleName);
  void addModule(qTarnelAbstractCoreModule* module);
  bool removeModule(const QString& moduleName);
  bool removeModule(qTarnelAbstractCoreModule* module);
  /// Triggers the entry of the module (the no-module entry for an empty
  /// name); a name without entry is remembered.
  void setCurrentModule(const QString& moduleName);
  void setCurrentModuleByTitle(const QString& title);

signals:
  void currentModuleChanged(const QString& name);

protected slots:
  void onActionTriggered();
  void actionSelected(QAction* action);

protected:
  QScopedPointer<qTarnelModulesMenuPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelModulesMenu);
  Q_DISABLE_COPY(qTarnelModulesMenu);
};

#endif
