/*
 * Lists the modules of a factory manager and, with check boxes shown, edits which of them are to
 * be ignored. Rows live in a standard item model and reach the view through a filter model.
 * Manager signals lead to updateModule(), which adds a row or refreshes it in updateItem(). The
 * other direction starts at a check box: itemChanged() calls onItemChanged(), which edits the
 * manager's ignore list. The RefreshingItem flag keeps a refresh of text or colour from being
 * taken for such an edit. Hiding and moving modules change only the filter model's list of shown
 * names.
 */
#include "qTarnelModulesListView.h"

#include "qTarnelAbstractModule.h"
#include "qTarnelModuleFactoryFilterModel.h"

#include <qTarnelAbstractModuleFactoryManager.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelUtils.h>

#include <QKeyEvent>
#include <QPointer>
#include <QStandardItemModel>
#include <QTextDocumentFragment>

namespace
{
/// A module's row. Its icon, tool tip and full-text search words are made
/// from the module when first asked for (when the row is painted, hovered or
/// searched in all text), not each time the module is registered, made or
/// loaded: three lists of every module exist from the start, and decoding
/// each module's icon and reading its help as HTML there took longer than
/// anything else in the lists. A value set from outside holds until the
/// module is given again.
class qTarnelModulesListItem : public QStandardItem
{
public:
  enum
  {
    // A type number of its own, by which updateItem() knows that its static_cast is valid.
    Type = QStandardItem::UserType + 46
  };
  int type() const override { return Type; }

  /// The module the pending values are made of (none: made of the name).
  void setModule(qTarnelAbstractCoreModule* module)
  {
    // Nothing is made here; the values are only marked as out of date, and data() makes them on
    // request.
    this->Module = module;
    // A module that is not a qTarnelAbstractModule, or none at all, has no icon to make.
    this->IconPending = qobject_cast<qTarnelAbstractModule*>(module) != nullptr;
    this->ToolTipPending = true;
    this->FullTextPending = true;
  }
  /// Whether a value made of the module was asked for since the module was
  /// last given (a shown row then needs to be told that it changed).
  bool wasAsked() const { return this->Asked; }
  /// Tells the model that the row's values changed.
  void tellChanged() { this->emitDataChanged(); }

  // A pending value is made once and cached, then returned unless one was set from outside, in
  // which case the base class holds it. Roles other than these three go straight to the base
  // class. The flags and caches are mutable because data() is const.
  QVariant data(int role) const override
  {
    if (role == Qt::DecorationRole && this->IconPending)
    {
      this->IconPending = false;
      this->Asked = true;
      qTarnelAbstractModule* module = qobject_cast<qTarnelAbstractModule*>(this->Module.data());
      // The module may have been deleted since setModule(), which the guarded pointer shows as
      // null.
      this->Icon = module ? module->icon() : QIcon();
    }
    else if (role == Qt::ToolTipRole && this->ToolTipPending)
    {
      this->ToolTipPending = false;
      this->Asked = true;
      this->ToolTip = this->Module ? toolTip(this->Module, this->name()) : QString();
    }
    else if (role == qTarnelModuleFactoryFilterModel::FullTextSearchRole && this->FullTextPending)
    {
      this->FullTextPending = false;
      this->Asked = true;
      // Without a module, the row can still be found by its name.
      this->FullText = this->Module ? fullText(this->Module, this->name()) : this->name();
    }
    else if (role != Qt::DecorationRole && role != Qt::ToolTipRole &&
             role != qTarnelModuleFactoryFilterModel::FullTextSearchRole)
    {
      return this->QStandardItem::data(role);
    }
    if (role == Qt::DecorationRole && !this->IconSet)
    {
      // A null icon is given as an invalid QVariant, so the view treats the role as unset.
      return this->Icon.isNull() ? QVariant() : QVariant(this->Icon);
    }
    if (role == Qt::ToolTipRole && !this->ToolTipSet)
    {
      return this->ToolTip.isEmpty() ? QVariant() : QVariant(this->ToolTip);
    }
    if (role == qTarnelModuleFactoryFilterModel::FullTextSearchRole && !this->FullTextSet)
    {
      return QVariant(this->FullText);
    }
    return this->QStandardItem::data(role);
  }

  void setData(const QVariant& value, int role) override
  {
    // A value given from outside stands instead of the one made of the module.
    if (role == Qt::DecorationRole)
    {
      // Clearing the pending flag too keeps data() from making a value that would not be returned.
      this->IconPending = false;
      this->IconSet = true;
    }
    else if (role == Qt::ToolTipRole)
    {
      this->ToolTipPending = false;
      this->ToolTipSet = true;
    }
    else if (role == qTarnelModuleFactoryFilterModel::FullTextSearchRole)
    {
      this->FullTextPending = false;
      this->FullTextSet = true;
    }
    this->QStandardItem::setData(value, role);
  }

  /// Lets the values made of the module stand again (a value set from
  /// outside is dropped).
  void clearSetValues()
  {
    if (this->IconSet || this->ToolTipSet || this->FullTextSet)
    {
      this->IconSet = this->ToolTipSet = this->FullTextSet = false;
      // The base class is called directly, since the override above would mark the values as set
      // again.
      this->QStandardItem::setData(QVariant(), Qt::DecorationRole);
      this->QStandardItem::setData(QVariant(), Qt::ToolTipRole);
      this->QStandardItem::setData(QVariant(), qTarnelModuleFactoryFilterModel::FullTextSearchRole);
    }
    // From here on wasAsked() speaks of the next values, so a caller that needs the old answer
    // must read it before this call.
    this->Asked = false;
  }

private:
  QString name() const { return this->QStandardItem::data(qTarnelModuleFactoryFilterModel::ModuleNameRole).toString(); }

  static QString toolTip(qTarnelAbstractCoreModule* module, const QString& name)
  {
    // Both texts go into one arg() call, so a "%2" that happens to be in a title is not taken for
    // a placeholder.
    QString toolTip = QString("%1 (%2)").arg(module->title(), name);
    QString help = module->helpText();
    // Help texts may hold a backslash and the letter n as two characters; the tool tip needs a
    // line break there.
    help.replace("\\n", "<br>");
    if (!help.isEmpty())
    {
      toolTip += QString("<br><br>%1").arg(help);
    }
    if (!module->dependencies().isEmpty())
    {
      toolTip +=
        QString("<br><br>%1 %2").arg(qTarnelModulesListView::tr("Requires:"), module->dependencies().join(", "));
    }
    return toolTip;
  }

  // Help and acknowledgement are turned from HTML into plain text, so a search matches the words a
  // user can read and not the markup around them.
  static QString fullText(qTarnelAbstractCoreModule* module, const QString& name)
  {
    return QString("%1 %2 %3 %4 %5")
      .arg(module->title(), name, QTextDocumentFragment::fromHtml(module->helpText()).toPlainText(),
        QTextDocumentFragment::fromHtml(module->acknowledgementText()).toPlainText(), module->contributors().join(","));
  }

  // Guarded, so a row that outlives its module reads null instead of a dangling pointer.
  QPointer<qTarnelAbstractCoreModule> Module;
  // The pending flags hold from setModule() until data() makes the value or setData() replaces it.
  mutable bool IconPending = false;
  mutable bool ToolTipPending = false;
  mutable bool FullTextPending = false;
  mutable bool Asked = false;
  // The set flags hold while a value from outside stands; clearSetValues() resets them.
  bool IconSet = false;
  bool ToolTipSet = false;
  bool FullTextSet = false;
  mutable QIcon Icon;
  mutable QString ToolTip;
  mutable QString FullText;
};
} // namespace

// State behind the view: the full row model, the filter over it and the manager the rows reflect.
// The name kept in ModuleNameRole is the key between a row and the manager, as the text shown may
// be the module's title.
class qTarnelModulesListViewPrivate
{
  Q_DECLARE_PUBLIC(qTarnelModulesListView);

protected:
  qTarnelModulesListView* const q_ptr;

public:
  explicit qTarnelModulesListViewPrivate(qTarnelModulesListView& object)
    : q_ptr(&object)
  {
  }
  void init();
  QStandardItem* item(const QString& moduleName) const;
  void updateItem(QStandardItem* item);
  QStringList indexListToModules(const QModelIndexList& indexes) const;
  QStringList modulesWithCheckState(Qt::CheckState state) const;
  void setModulesCheckState(const QStringList& moduleNames, Qt::CheckState listed, Qt::CheckState others);

  // Holds the rows of filtered-out modules too, so lookups and check states do not depend on the
  // filter.
  QStandardItemModel* FactoryModel = nullptr;
  qTarnelModuleFactoryFilterModel* FilterModel = nullptr;
  // Becomes null when the manager is deleted, so it is tested before use.
  QPointer<qTarnelAbstractModuleFactoryManager> FactoryManager;
  bool CheckBoxVisible = false;
  /// Set while an item is refreshed from the manager: only its check-state
  /// change (made last) is the user's or a refresh's edit of the ignore list.
  bool RefreshingItem = false;
};

void qTarnelModulesListViewPrivate::init()
{
  Q_Q(qTarnelModulesListView);
  this->FactoryModel = new QStandardItemModel(q);
  this->FilterModel = new qTarnelModuleFactoryFilterModel(q);
  this->FilterModel->setSourceModel(this->FactoryModel);
  q->setModel(this->FilterModel);
  // The signal comes for a change of whatever role, so onItemChanged() has to pick out the
  // check-state edits.
  QObject::connect(this->FactoryModel, SIGNAL(itemChanged(QStandardItem*)), q, SLOT(onItemChanged(QStandardItem*)));
}

QStandardItem* qTarnelModulesListViewPrivate::item(const QString& moduleName) const
{
  // Searches the source model from its first row and stops at the first hit; no hit gives null.
  const QModelIndexList found = this->FactoryModel->match(this->FactoryModel->index(0, 0),
    qTarnelModuleFactoryFilterModel::ModuleNameRole, moduleName, 1, Qt::MatchExactly);
  return found.isEmpty() ? nullptr : this->FactoryModel->itemFromIndex(found.first());
}

void qTarnelModulesListViewPrivate::updateItem(QStandardItem* item)
{
  Q_Q(qTarnelModulesListView);
  const QString name = item->data(qTarnelModuleFactoryFilterModel::ModuleNameRole).toString();
  // The earlier value is put back instead of plain false, so a nested call cannot end an outer
  // refresh.
  const bool wasRefreshing = this->RefreshingItem;
  this->RefreshingItem = true;
  // setCheckable() gives a new item an unchecked state, which is why the state is corrected or
  // removed at the end.
  item->setCheckable(true);
  qTarnelModuleFactoryManager* loadingManager = qobject_cast<qTarnelModuleFactoryManager*>(this->FactoryManager);
  // Ignored modules take the disabled text colour, and modules not loaded are red. Red needs a
  // manager that loads, since another one has no list of loaded modules to ask. Clearing the role
  // brings back the view's own colour.
  if (this->FactoryManager && this->FactoryManager->ignoredModuleNames().contains(name))
  {
    item->setForeground(QBrush(q->palette().color(QPalette::Disabled, QPalette::Text)));
  }
  else if (loadingManager && !loadingManager->loadedModuleNames().contains(name))
  {
    item->setForeground(QBrush(Qt::red));
  }
  else
  {
    item->setData(QVariant(), Qt::ForegroundRole);
  }
  // Without an instance, the name stands in for the title.
  qTarnelAbstractCoreModule* module = this->FactoryManager ? this->FactoryManager->moduleInstance(name) : nullptr;
  item->setText(module ? module->title() : name);
  item->setData(module ? QString("%1 %2").arg(module->title(), name) : name,
    qTarnelModuleFactoryFilterModel::TitleAndNameRole);
  if (item->type() == qTarnelModulesListItem::Type)
  {
    qTarnelModulesListItem* moduleItem = static_cast<qTarnelModulesListItem*>(item);
    // Read first, because clearSetValues() resets it. A row whose lazy values were not asked for
    // has nothing outdated on screen and needs no notice.
    const bool shown = moduleItem->wasAsked();
    moduleItem->clearSetValues();
    moduleItem->setModule(module);
    if (shown && item->model())
    {
      // The values made of the module are made again when next asked for.
      moduleItem->tellChanged();
    }
  }
  if (qTarnelAbstractModule* guiModule = qobject_cast<qTarnelAbstractModule*>(module))
  {
    item->setData(guiModule->isBuiltIn(), qTarnelModuleFactoryFilterModel::IsBuiltInRole);
    item->setData(qTarnelUtils::isTestingModule(guiModule), qTarnelModuleFactoryFilterModel::IsTestingRole);
    item->setData(guiModule->isHidden(), qTarnelModuleFactoryFilterModel::IsHiddenRole);
  }
  // The guard ends before the check state is set: a change of that is meant to pass through
  // onItemChanged().
  this->RefreshingItem = wasRefreshing;
  if (this->CheckBoxVisible)
  {
    // Asks for the modules to ignore, the list the check boxes edit, and not for the names already
    // ignored, which decide the colour above. Without a manager the box is unchecked.
    const bool ignored = !this->FactoryManager || this->FactoryManager->modulesToIgnore().contains(name);
    const Qt::CheckState state = ignored ? Qt::Unchecked : Qt::Checked;
    // Setting only a state that differs ends the circle of item change, ignore list change and
    // refresh.
    if (!item->data(Qt::CheckStateRole).isValid() || item->checkState() != state)
    {
      item->setCheckState(state);
    }
  }
  else if (item->data(Qt::CheckStateRole).isValid())
  {
    this->RefreshingItem = true;
    // An invalid state draws no box, whereas Qt::Unchecked would draw an empty one.
    item->setData(QVariant(), Qt::CheckStateRole);
    this->RefreshingItem = wasRefreshing;
  }
}

QStringList qTarnelModulesListViewPrivate::indexListToModules(const QModelIndexList& indexes) const
{
  QStringList names;
  for (const QModelIndex& index : indexes)
  {
    names << index.data(qTarnelModuleFactoryFilterModel::ModuleNameRole).toString();
  }
  return names;
}

QStringList qTarnelModulesListViewPrivate::modulesWithCheckState(Qt::CheckState state) const
{
  QStringList names;
  for (int row = 0; row < this->FactoryModel->rowCount(); ++row)
  {
    QStandardItem* item = this->FactoryModel->item(row);
    const QVariant check = item->data(Qt::CheckStateRole);
    // Rows without a check state belong to neither list, so both lists are empty while the boxes
    // are hidden.
    if (check.isValid() && check.toInt() == state)
    {
      names << item->data(qTarnelModuleFactoryFilterModel::ModuleNameRole).toString();
    }
  }
  return names;
}

void qTarnelModulesListViewPrivate::setModulesCheckState(const QStringList& moduleNames, Qt::CheckState listed,
  Qt::CheckState others)
{
  Q_Q(qTarnelModulesListView);
  // modules() returns a copy, and each item is looked up by name, since a changed check state runs
  // onItemChanged() and can refresh rows on the way. Names in moduleNames that the manager does
  // not list have no effect.
  for (const QString& name : q->modules())
  {
    if (QStandardItem* item = this->item(name))
    {
      item->setCheckState(moduleNames.contains(name) ? listed : others);
    }
  }
}

//-----------------------------------------------------------------------------
qTarnelModulesListView::qTarnelModulesListView(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelModulesListViewPrivate(*this))
{
  Q_D(qTarnelModulesListView);
  d->init();
}

qTarnelModulesListView::~qTarnelModulesListView() = default;

qTarnelAbstractModuleFactoryManager* qTarnelModulesListView::factoryManager() const
{
  Q_D(const qTarnelModulesListView);
  return d->FactoryManager;
}

qTarnelModuleFactoryFilterModel* qTarnelModulesListView::filterModel() const
{
  Q_D(const qTarnelModulesListView);
  return d->FilterModel;
}

void qTarnelModulesListView::setFactoryManager(qTarnelAbstractModuleFactoryManager* manager)
{
  Q_D(qTarnelModulesListView);
  if (d->FactoryManager)
  {
    // The old manager's connections and rows go first, so they cannot mix with those of the new
    // one.
    QObject::disconnect(d->FactoryManager, nullptr, this, nullptr);
    d->FactoryModel->clear();
  }
  d->FactoryManager = manager;
  if (manager)
  {
    QObject::connect(manager, SIGNAL(modulesRegistered(QStringList)), this, SLOT(updateModules(QStringList)));
    QObject::connect(manager, SIGNAL(moduleInstantiated(QString)), this, SLOT(updateModule(QString)));
    // Connected to the slot without an argument, so the whole list is refreshed, including modules
    // that have just left the ignore list.
    QObject::connect(manager, SIGNAL(modulesToIgnoreChanged(QStringList)), this, SLOT(updateModules()));
    QObject::connect(manager, SIGNAL(moduleIgnored(QString)), this, SLOT(updateModule(QString)));
    if (qobject_cast<qTarnelModuleFactoryManager*>(manager))
    {
      // Loading a module ends the red state of its row.
      QObject::connect(manager, SIGNAL(moduleLoaded(QString)), this, SLOT(updateModule(QString)));
    }
  }
  // Fills the list at once; with a null manager modules() is empty and no row is added.
  this->updateModules();
}

bool qTarnelModulesListView::isCheckBoxVisible() const
{
  Q_D(const qTarnelModulesListView);
  return d->CheckBoxVisible;
}

void qTarnelModulesListView::setCheckBoxVisible(bool show)
{
  Q_D(qTarnelModulesListView);
  // Only the flag changes here. Rows gain or lose their boxes when updateItem() next runs on them,
  // so setting it before setFactoryManager() covers them from the start.
  d->CheckBoxVisible = show;
}

QStringList qTarnelModulesListView::modules() const
{
  Q_D(const qTarnelModulesListView);
  if (!d->FactoryManager)
  {
    return QStringList();
  }
  // Joins registered, to-be-ignored and ignored names, which can overlap: [A, B], [B] and [C] give
  // A, B, C. The case-sensitive sort puts "Zoom" before "anchor".
  QStringList names = d->FactoryManager->registeredModuleNames();
  names << d->FactoryManager->modulesToIgnore() << d->FactoryManager->ignoredModuleNames();
  names.removeDuplicates();
  names.sort(Qt::CaseSensitive);
  return names;
}

QStringList qTarnelModulesListView::checkedModules() const
{
  Q_D(const qTarnelModulesListView);
  return d->modulesWithCheckState(Qt::Checked);
}

QStringList qTarnelModulesListView::uncheckedModules() const
{
  Q_D(const qTarnelModulesListView);
  return d->modulesWithCheckState(Qt::Unchecked);
}

void qTarnelModulesListView::setCheckedModules(const QStringList& moduleNames)
{
  Q_D(qTarnelModulesListView);
  d->setModulesCheckState(moduleNames, Qt::Checked, Qt::Unchecked);
}

void qTarnelModulesListView::setUncheckedModules(const QStringList& moduleNames)
{
  Q_D(qTarnelModulesListView);
  d->setModulesCheckState(moduleNames, Qt::Unchecked, Qt::Checked);
}

void qTarnelModulesListView::addModules(const QStringList& moduleNames)
{
  for (const QString& name : moduleNames)
  {
    this->addModule(name);
  }
}

void qTarnelModulesListView::addModule(const QString& moduleName)
{
  Q_D(qTarnelModulesListView);
  QStandardItem* item = new qTarnelModulesListItem;
  item->setData(moduleName, qTarnelModuleFactoryFilterModel::ModuleNameRole);
  // The row is filled before it joins the model, with the model's signals blocked, so filling it
  // cannot reach onItemChanged() and edit the ignore list.
  const bool blocked = d->FactoryModel->blockSignals(true);
  d->updateItem(item);
  d->FactoryModel->blockSignals(blocked);
  int row = 0;
  for (; row < d->FactoryModel->rowCount(); ++row)
  {
    // Stops at the first row whose text sorts after the name, ignoring case: with Data, Models and
    // Volumes, "markups" goes to row 1. When no text sorts after it, the row is appended.
    if (d->FactoryModel->item(row)->text().compare(moduleName, Qt::CaseInsensitive) > 0)
    {
      break;
    }
  }
  // The model owns the item from here on.
  d->FactoryModel->insertRow(row, item);
}

void qTarnelModulesListView::updateModules()
{
  this->updateModules(this->modules());
}

void qTarnelModulesListView::updateModules(const QStringList& moduleNames)
{
  for (const QString& name : moduleNames)
  {
    this->updateModule(name);
  }
}

void qTarnelModulesListView::updateModule(const QString& moduleName)
{
  Q_D(qTarnelModulesListView);
  // Looks for the row first, as addModule() inserts without checking for an existing one.
  if (QStandardItem* item = d->item(moduleName))
  {
    d->updateItem(item);
  }
  else
  {
    this->addModule(moduleName);
  }
}

// Writes a check-box edit to the ignore list, together with what it implies. If B depends on A,
// checking B also stops A from being ignored, and unchecking A also ignores B. Without an instance
// only the name itself is changed. Changes made during a refresh, on a row without a check state
// or without a manager are dropped.
void qTarnelModulesListView::onItemChanged(QStandardItem* item)
{
  Q_D(qTarnelModulesListView);
  const QVariant check = item->data(Qt::CheckStateRole);
  if (d->RefreshingItem || !check.isValid() || !d->FactoryManager)
  {
    return;
  }
  const QString name = item->data(qTarnelModuleFactoryFilterModel::ModuleNameRole).toString();
  qTarnelAbstractCoreModule* module = d->FactoryManager->moduleInstance(name);
  if (check.toInt() == Qt::Checked)
  {
    d->FactoryManager->removeModuleToIgnore(name);
    if (module)
    {
      for (const QString& dependency : module->dependencies())
      {
        d->FactoryManager->removeModuleToIgnore(dependency);
      }
    }
  }
  else
  {
    d->FactoryManager->addModuleToIgnore(name);
    if (module)
    {
      for (const QString& dependent : d->FactoryManager->dependentModules(name))
      {
        d->FactoryManager->addModuleToIgnore(dependent);
      }
    }
  }
}

void qTarnelModulesListView::hideSelectedModules()
{
  Q_D(qTarnelModulesListView);
  QStringList shown = d->FilterModel->showModules();
  for (const QString& name : d->indexListToModules(this->selectionModel()->selectedIndexes()))
  {
    // Only the filter's list shrinks; the modules stay registered and keep their rows in the
    // source model.
    shown.removeAll(name);
  }
  d->FilterModel->setShowModules(shown);
}

void qTarnelModulesListView::moveLeftSelectedModules()
{
  this->moveSelectedModules(-1);
}

void qTarnelModulesListView::moveRightSelectedModules()
{
  this->moveSelectedModules(1);
}

// Moves each selected name within the filter's list of shown modules, stopping at the ends. In [A,
// B, C], B with offset -1 gives [B, A, C], while C with offset 1 stays at index 2. A name not in
// the list is skipped, which also covers an empty list.
void qTarnelModulesListView::moveSelectedModules(int offset)
{
  Q_D(qTarnelModulesListView);
  QStringList shown = d->FilterModel->showModules();
  for (const QString& name : d->indexListToModules(this->selectionModel()->selectedIndexes()))
  {
    const int from = shown.indexOf(name);
    if (from < 0)
    {
      continue;
    }
    shown.move(from, qBound(0, from + offset, shown.size() - 1));
  }
  d->FilterModel->setShowModules(shown);
  // Filtering and sorting run again so that the rows follow the new order of the list.
  d->FilterModel->invalidate();
  d->FilterModel->sort(0, Qt::AscendingOrder);
}

void qTarnelModulesListView::scrollToSelectedModules()
{
  const QModelIndexList selected = this->selectionModel()->selectedIndexes();
  // With several modules selected, the view goes to the first index of the selection.
  if (!selected.isEmpty())
  {
    this->scrollTo(selected.first());
  }
}

void qTarnelModulesListView::keyPressEvent(QKeyEvent* event)
{
  if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
  {
    // Both keys hide modules from the list; neither unregisters nor ignores them.
    this->hideSelectedModules();
    event->accept();
    return;
  }
  this->Superclass::keyPressEvent(event);
}

void qTarnelModulesListView::changeEvent(QEvent* event)
{
  if (event->type() == QEvent::PaletteChange)
  {
    // updateItem() stores the disabled text colour in the rows, so a new palette reaches them only
    // through a refresh.
    this->updateModules();
  }
  this->Superclass::changeEvent(event);
}
