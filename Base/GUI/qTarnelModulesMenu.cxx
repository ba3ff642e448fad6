/*
 * Builds the module menu and tracks the current module. A module reaches addModule() by name or by
 * pointer; menu() turns its category path into nested submenus, and addModuleAction() places the
 * entry, or a new submenu, in one pass over its future neighbours. A triggered entry reports to
 * onActionTriggered(), and actionSelected() then stores the name held as the action's data in
 * CurrentModule and signals it. setModuleManager() empties the menu, puts the separators back and
 * refills it, in that order, because top-level placement relies on the separators.
 */
#include "qTarnelModulesMenu.h"

#include "qTarnelAbstractModule.h"

#include <qTarnelCoreApplication.h>
#include <qTarnelModuleManager.h>
#include <qTarnelUtils.h>

#include <QAction>
#include <QDebug>
#include <QPointer>
#include <QSettings>

namespace
{
const int NoIndexKey = 65535;

/// The sort key of an entry: its "index" property, or 65535 without one.
int sortKey(const QAction* action)
{
  bool ok = false;
  const int index = action->property("index").toInt(&ok);
  // An index of -1 counts as unset, like a property that is missing or not a number: 5 gives 5, -1
  // gives 65535.
  return (ok && index != -1) ? index : NoIndexKey;
}

/// The entries of a menu, read-only: walking them does not copy the
/// menu's list (a search walks every submenu once per module).
const QList<QAction*> entriesOf(const QWidget* menu)
{
  return menu->actions();
}

// Falls back to default-constructed QSettings when there is no application or it has no user
// settings. The flag is read anew as modules are added, so a change leaves present entries alone.
bool developerMode()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  QSettings* settings = app ? app->userSettings() : nullptr;
  return settings ? settings->value("Developer/DeveloperMode", false).toBool()
                  : QSettings().value("Developer/DeveloperMode", false).toBool();
}
} // namespace

class qTarnelModulesMenuPrivate
{
  Q_DECLARE_PUBLIC(qTarnelModulesMenu);

protected:
  qTarnelModulesMenu* const q_ptr;

public:
  explicit qTarnelModulesMenuPrivate(qTarnelModulesMenu& object)
    : q_ptr(&object)
  {
  }

  void init();
  void addSeparators();
  /// Removes every entry, with the submenus and copies made for them.
  void clear();

  /// The submenu of \a path below \a parentMenu, made when missing; null
  /// when a component is the title of a module entry.
  QMenu* menu(QMenu* parentMenu, QStringList path, bool builtIn);
  /// Places \a entry into \a menu at its sorted place.
  void addModuleAction(QMenu* menu, QAction* entry, bool builtIn);

  /// Depth-first searches.
  QAction* actionByData(const QVariant& data, const QMenu* parentMenu) const;
  QAction* actionByText(const QString& text, const QMenu* parentMenu) const;
  /// The menu that lists \a entry directly, searched depth first.
  QMenu* actionMenu(QAction* entry, QMenu* parentMenu) const;
  /// The submenus met along \a path from the top level.
  QList<QMenu*> categoryMenus(QStringList path) const;

  // Becomes null by itself when the manager is destroyed; lookups by name then yield no module.
  QPointer<qTarnelModuleManager> ModuleManager;
  QAction* NoModuleAction = nullptr;
  // Empty for no module. The value outlives a change of manager, so the module is triggered again
  // once the new manager adds it.
  QString CurrentModule;
  bool DuplicateActions = false;
  bool ShowHiddenModules = false;
  QStringList TopLevelCategoryOrder;
  // Submenus and copied actions, kept for clear(). Guarded pointers, because some can be deleted
  // before clear() gets to them.
  QList<QPointer<QObject>> Made;
};

void qTarnelModulesMenuPrivate::init()
{
  Q_Q(qTarnelModulesMenu);
  // These names are compared verbatim with submenu titles, so a title that differs from the
  // translated name counts as unlisted.
  this->TopLevelCategoryOrder << qTarnelAbstractCoreModule::tr("Wizards")
                              << qTarnelAbstractCoreModule::tr("Informatics")
                              << qTarnelAbstractCoreModule::tr("Registration")
                              << qTarnelAbstractCoreModule::tr("Segmentation")
                              << qTarnelAbstractCoreModule::tr("Quantification")
                              << qTarnelAbstractCoreModule::tr("Diffusion") << qTarnelAbstractCoreModule::tr("IGT")
                              << qTarnelAbstractCoreModule::tr("Filtering")
                              << qTarnelAbstractCoreModule::tr("Surface Models")
                              << qTarnelAbstractCoreModule::tr("Converters")
                              << qTarnelAbstractCoreModule::tr("Endoscopy")
                              << qTarnelAbstractCoreModule::tr("Utilities")
                              << qTarnelAbstractCoreModule::tr("Developer Tools")
                              << qTarnelAbstractCoreModule::tr("Legacy") << qTarnelAbstractCoreModule::tr("Testing");
  this->addSeparators();
  // Stands for "no current module"; never shown.
  this->NoModuleAction = new QAction(q);
  // Shares the slot of the module entries. This action carries no data, so its name reads as empty
  // and CurrentModule is emptied.
  QObject::connect(this->NoModuleAction, SIGNAL(triggered(bool)), q, SLOT(onActionTriggered()));
}

// Top-level module entries stand before the first separator, and built-in categories are appended
// behind the second. QMenu::clear() deletes both, so they have to be made again after it.
void qTarnelModulesMenuPrivate::addSeparators()
{
  Q_Q(qTarnelModulesMenu);
  q->addSeparator();
  q->addSeparator();
}

void qTarnelModulesMenuPrivate::clear()
{
  Q_Q(qTarnelModulesMenu);
  // QMenu::clear() also deletes actions that the menu owns and no other widget shows. A copy
  // listed just at the top level is therefore gone by now, and its pointer in Made is null, which
  // delete accepts.
  q->clear();
  for (const QPointer<QObject>& made : this->Made)
  {
    delete made.data();
  }
  this->Made.clear();
}

// Uses up one path component per call. Without a "Filtering" submenu, "Filtering.Denoising" makes
// both levels and returns the inner one. An empty component ends the walk, so an empty category
// yields parentMenu itself.
QMenu* qTarnelModulesMenuPrivate::menu(QMenu* parentMenu, QStringList path, bool builtIn)
{
  Q_Q(qTarnelModulesMenu);
  if (path.isEmpty() || path.first().isEmpty())
  {
    return parentMenu;
  }
  const QString component = path.takeFirst();
  for (QAction* entry : entriesOf(parentMenu))
  {
    if (entry->text() == component)
    {
      if (entry->menu())
      {
        // Levels made below a submenu that already exists are marked built in, whatever the caller
        // passed.
        return this->menu(entry->menu(), path, true);
      }
      return nullptr;
    }
  }
  // The top menu owns submenus of any depth, so deleting one in clear() does not delete those
  // nested in it.
  QMenu* submenu = new QMenu(component, q);
  this->Made << submenu;
  this->addModuleAction(parentMenu, submenu->menuAction(), builtIn);
  return this->menu(submenu, path, builtIn);
}

// Inserts entry in front of the first neighbour that has to follow it, so it relies on the order
// already there. left stands for the neighbour and right for entry: a module with index 5 meeting
// one with index 10 gives left 10 and right 5, and goes in front of it.
void qTarnelModulesMenuPrivate::addModuleAction(QMenu* menu, QAction* entry, bool builtIn)
{
  Q_Q(qTarnelModulesMenu);
  entry->setProperty("builtIn", builtIn);
  const bool isCategory = entry->menu() != nullptr;
  // Stays empty for module entries and for nested submenus. Both positions are then -1 and the
  // sort keys alone decide.
  const QStringList order = (menu == q && isCategory) ? this->TopLevelCategoryOrder : QStringList();
  const int entryPosition = order.indexOf(entry->text());
  int key = sortKey(entry);
  for (QAction* existing : entriesOf(menu))
  {
    // An action that is already listed here is not compared with itself; Qt moves it on insertion
    // instead of listing it twice.
    if (existing == entry)
    {
      continue;
    }
    int existingKey = sortKey(existing);
    if (existingKey == key)
    {
      // Titles break a tie. With no index on either, "Models" meeting "Volumes" compares 65536
      // with 65535 and goes in front; equal titles leave the newcomer behind.
      existingKey = existing->text().compare(entry->text(), Qt::CaseInsensitive) > 0 ? key + 1 : key;
    }
    const int existingPosition = order.indexOf(existing->text());
    int left = 0;
    int right = 0;
    if (entryPosition == -1 && existingPosition == -1)
    {
      left = existingKey;
      right = key;
    }
    else if (entryPosition == -1)
    {
      // Equal values keep an unlisted category from going in front of a listed one.
      left = existingKey;
      right = existingKey;
    }
    else if (existingPosition != -1)
    {
      left = existingPosition;
      right = entryPosition;
    }
    else
    {
      // Forces left > right, since a listed category precedes an unlisted one whatever their keys.
      left = key + 1;
      right = key;
    }
    bool before = false;
    if (!isCategory)
    {
      // A module entry stops at the first submenu or separator, which keeps modules at the top of
      // their menu.
      before = existing->menu() || existing->isSeparator() || left > right;
    }
    else
    {
      // A submenu is inserted only in front of a built-in submenu; module entries, separators and
      // other submenus are passed over.
      before = existing->menu() && existing->property("builtIn").toBool() && left > right;
    }
    if (before)
    {
      menu->insertAction(existing, entry);
      return;
    }
    key = right;
  }
  // A top-level category that is not built in and found no place above goes right before the
  // second separator, so behind those already between the two. With an empty category order it is
  // appended instead.
  if (menu == q && !builtIn && !order.isEmpty())
  {
    QList<QAction*> separators;
    for (QAction* existing : entriesOf(menu))
    {
      if (existing->isSeparator())
      {
        separators << existing;
      }
    }
    if (separators.size() >= 2)
    {
      menu->insertAction(separators.at(1), entry);
      return;
    }
  }
  menu->addAction(entry);
}

QAction* qTarnelModulesMenuPrivate::actionByData(const QVariant& data, const QMenu* parentMenu) const
{
  for (QAction* entry : entriesOf(parentMenu))
  {
    // The validity test keeps an invalid variant from matching entries that carry no data, such as
    // those of submenus.
    if (!entry->isSeparator() && entry->data() == data && data.isValid())
    {
      return entry;
    }
    if (entry->menu())
    {
      if (QAction* found = this->actionByData(data, entry->menu()))
      {
        return found;
      }
    }
  }
  return nullptr;
}

QAction* qTarnelModulesMenuPrivate::actionByText(const QString& text, const QMenu* parentMenu) const
{
  for (QAction* entry : entriesOf(parentMenu))
  {
    if (!entry->isSeparator() && entry->text() == text)
    {
      return entry;
    }
    if (entry->menu())
    {
      if (QAction* found = this->actionByText(text, entry->menu()))
      {
        return found;
      }
    }
  }
  return nullptr;
}

// Checks the direct entries of a menu before descending. An action can be listed in several menus;
// the first one found is returned.
QMenu* qTarnelModulesMenuPrivate::actionMenu(QAction* entry, QMenu* parentMenu) const
{
  if (parentMenu->actions().contains(entry))
  {
    return parentMenu;
  }
  for (QAction* existing : entriesOf(parentMenu))
  {
    if (existing->menu())
    {
      if (QMenu* found = this->actionMenu(entry, existing->menu()))
      {
        return found;
      }
    }
  }
  return nullptr;
}

// Stops at the first component that is not a submenu, so a result shorter than path tells the
// caller that the path does not exist.
QList<QMenu*> qTarnelModulesMenuPrivate::categoryMenus(QStringList path) const
{
  Q_Q(const qTarnelModulesMenu);
  QList<QMenu*> menus;
  const QMenu* current = q;
  for (const QString& component : path)
  {
    QMenu* next = nullptr;
    for (QAction* entry : entriesOf(current))
    {
      // Separators have an empty text and would otherwise match an empty component.
      if (!entry->isSeparator() && entry->text() == component)
      {
        next = entry->menu();
        break;
      }
    }
    if (!next)
    {
      break;
    }
    menus << next;
    current = next;
  }
  return menus;
}

//-----------------------------------------------------------------------------
qTarnelModulesMenu::qTarnelModulesMenu(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelModulesMenuPrivate(*this))
{
  Q_D(qTarnelModulesMenu);
  d->init();
}

qTarnelModulesMenu::qTarnelModulesMenu(const QString& title, QWidget* parent)
  : Superclass(title, parent)
  , d_ptr(new qTarnelModulesMenuPrivate(*this))
{
  Q_D(qTarnelModulesMenu);
  d->init();
}

// Defined here because QScopedPointer needs the complete private class to delete it. Submenus and
// copies are children of the menu and go with it.
qTarnelModulesMenu::~qTarnelModulesMenu() = default;

QAction* qTarnelModulesMenu::moduleAction(const QString& moduleName) const
{
  Q_D(const qTarnelModulesMenu);
  return d->actionByData(QVariant(moduleName), this);
}

bool qTarnelModulesMenu::removeCategory(const QString& categoryName)
{
  Q_D(qTarnelModulesMenu);
  const QStringList path = categoryName.split('.', Qt::KeepEmptyParts);
  const QList<QMenu*> menus = d->categoryMenus(path);
  if (menus.size() < path.size() || menus.isEmpty())
  {
    return false;
  }
  // For "Filtering.Denoising" the list holds both submenus and the parent is the first; a single
  // component has this menu as parent.
  QMenu* parentMenu = menus.size() >= 2 ? menus.at(menus.size() - 2) : static_cast<QMenu*>(this);
  // Just unlists the submenu, which lives on until clear(). A module added to that category later
  // gets a new submenu.
  parentMenu->removeAction(menus.last()->menuAction());
  return true;
}

QString qTarnelModulesMenu::currentModule() const
{
  Q_D(const qTarnelModulesMenu);
  return d->CurrentModule;
}

bool qTarnelModulesMenu::duplicateActions() const
{
  Q_D(const qTarnelModulesMenu);
  return d->DuplicateActions;
}

// Takes effect for modules added from now on; present entries stay as they are.
void qTarnelModulesMenu::setDuplicateActions(bool duplicate)
{
  Q_D(qTarnelModulesMenu);
  d->DuplicateActions = duplicate;
}

bool qTarnelModulesMenu::showHiddenModules() const
{
  Q_D(const qTarnelModulesMenu);
  return d->ShowHiddenModules;
}

void qTarnelModulesMenu::setShowHiddenModules(bool show)
{
  Q_D(qTarnelModulesMenu);
  d->ShowHiddenModules = show;
}

QStringList qTarnelModulesMenu::topLevelCategoryOrder() const
{
  Q_D(const qTarnelModulesMenu);
  return d->TopLevelCategoryOrder;
}

// Does not sort again: the order is consulted when a category is placed.
void qTarnelModulesMenu::setTopLevelCategoryOrder(const QStringList& categories)
{
  Q_D(qTarnelModulesMenu);
  d->TopLevelCategoryOrder = categories;
}

void qTarnelModulesMenu::setModuleManager(qTarnelModuleManager* moduleManager)
{
  Q_D(qTarnelModulesMenu);
  if (d->ModuleManager)
  {
    // Without this the former manager would go on adding and removing entries here.
    QObject::disconnect(d->ModuleManager, SIGNAL(moduleLoaded(QString)), this, SLOT(addModule(QString)));
    QObject::disconnect(d->ModuleManager, SIGNAL(moduleAboutToBeUnloaded(QString)), this, SLOT(removeModule(QString)));
  }
  d->clear();
  d->addSeparators();
  // Has to be set before the loop below, as addModule() looks names up through it.
  d->ModuleManager = moduleManager;
  if (!moduleManager)
  {
    return;
  }
  QObject::connect(moduleManager, SIGNAL(moduleLoaded(QString)), this, SLOT(addModule(QString)));
  // Tied to the signal sent before unloading, because removeModule() still asks the manager for
  // the module and reads its action.
  QObject::connect(moduleManager, SIGNAL(moduleAboutToBeUnloaded(QString)), this, SLOT(removeModule(QString)));
  for (const QString& name : moduleManager->modulesNames())
  {
    this->addModule(name);
  }
}

qTarnelModuleManager* qTarnelModulesMenu::moduleManager() const
{
  Q_D(const qTarnelModulesMenu);
  return d->ModuleManager;
}

void qTarnelModulesMenu::addModule(const QString& moduleName)
{
  Q_D(qTarnelModulesMenu);
  this->addModule(d->ModuleManager ? d->ModuleManager->module(moduleName) : nullptr);
}

void qTarnelModulesMenu::addModule(qTarnelAbstractCoreModule* module)
{
  Q_D(qTarnelModulesMenu);
  qTarnelAbstractModule* guiModule = qobject_cast<qTarnelAbstractModule*>(module);
  // A null module ends here too, since qobject_cast returns null for it; module can be used freely
  // below.
  if (!guiModule)
  {
    qWarning() << "A module needs a QAction to be handled by qTarnelModulesMenu";
    return;
  }
  if (module->isHidden() && !d->ShowHiddenModules)
  {
    return;
  }
  if (!developerMode() && qTarnelUtils::isTestingModule(module))
  {
    return;
  }
  QAction* entry = guiModule->action();
  if (d->DuplicateActions)
  {
    // One copy serves all categories of the module. It needs the data to be found by name and the
    // index to be sorted.
    QAction* copy = new QAction(entry->icon(), entry->text(), this);
    copy->setData(entry->data());
    copy->setIconVisibleInMenu(entry->isIconVisibleInMenu());
    copy->setProperty("index", entry->property("index"));
    d->Made << copy;
    entry = copy;
  }
  // The module's own action can come through here again, for example after a change of manager; a
  // second connection would run the slot twice per trigger.
  QObject::connect(entry, SIGNAL(triggered(bool)), this, SLOT(onActionTriggered()), Qt::UniqueConnection);
  for (const QString& category : module->categories())
  {
    QMenu* menu = d->menu(this, category.split('.', Qt::KeepEmptyParts), module->isBuiltIn());
    if (!menu)
    {
      qWarning() << "Failed to add module" << module->name() << "to the menu" << category
                 << "because this string is already used as module name.";
      // The title clash costs the module its category, not its entry: it is listed at the top
      // level.
      menu = this;
    }
    d->addModuleAction(menu, entry, module->isBuiltIn());
  }
  if (entry->data().toString() == d->CurrentModule)
  {
    entry->trigger();
    // Emitted by hand because the trigger above ends in actionSelected(), which returns early when
    // the name already equals CurrentModule.
    emit this->currentModuleChanged(d->CurrentModule);
  }
}

bool qTarnelModulesMenu::removeModule(const QString& moduleName)
{
  Q_D(qTarnelModulesMenu);
  return this->removeModule(d->ModuleManager ? d->ModuleManager->module(moduleName) : nullptr);
}

bool qTarnelModulesMenu::removeModule(qTarnelAbstractCoreModule* module)
{
  Q_D(qTarnelModulesMenu);
  qTarnelAbstractModule* guiModule = qobject_cast<qTarnelAbstractModule*>(module);
  if (!guiModule)
  {
    qWarning() << "A module needs a QAction to be handled by qTarnelModulesMenu";
    return false;
  }
  // Searched by data rather than by pointer, since with DuplicateActions the listed entry is a
  // copy of the module's action.
  QAction* entry = d->actionByData(guiModule->action()->data(), this);
  if (!entry)
  {
    return false;
  }
  QMenu* menu = d->actionMenu(entry, this);
  if (!menu)
  {
    return false;
  }
  menu->removeAction(entry);
  return true;
}

void qTarnelModulesMenu::setCurrentModule(const QString& moduleName)
{
  Q_D(qTarnelModulesMenu);
  if (moduleName.isEmpty())
  {
    d->NoModuleAction->trigger();
    return;
  }
  if (QAction* entry = this->moduleAction(moduleName))
  {
    entry->trigger();
    return;
  }
  // No signal yet; addModule() emits it when a module of this name arrives.
  d->CurrentModule = moduleName;
}

void qTarnelModulesMenu::setCurrentModuleByTitle(const QString& title)
{
  Q_D(qTarnelModulesMenu);
  if (QAction* entry = d->actionByText(title, this))
  {
    entry->trigger();
  }
}

void qTarnelModulesMenu::onActionTriggered()
{
  // sender() is null outside a signal, so a direct call selects no module.
  this->actionSelected(qobject_cast<QAction*>(this->sender()));
}

void qTarnelModulesMenu::actionSelected(QAction* action)
{
  Q_D(qTarnelModulesMenu);
  const QString name = action ? action->data().toString() : QString();
  if (name == d->CurrentModule)
  {
    return;
  }
  // Stored before the signal, so receivers read the new name from currentModule(), and selecting
  // it again from there ends at the test above.
  d->CurrentModule = name;
  emit this->currentModuleChanged(name);
}
