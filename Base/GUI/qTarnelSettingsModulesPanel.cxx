/*
 * Drives the settings page for modules: which are loaded, ignored or favourites, which one is the
 * home module, and where extra modules and temporary files are found. init() attaches the two
 * module lists and the home-module menu to the application's managers, sets defaults and registers
 * the values under settings keys. The ignore list travels in a circle: the factory manager reports
 * a change, setModulesToAlwaysIgnore() hands the list back to the manager and keeps a copy for the
 * settings, without the modules ignored just for this run. The temporary folder is passed on to
 * the application at once.
 */
#include "qTarnelSettingsModulesPanel.h"
#include "ui_qTarnelSettingsModulesPanel.h"

#include "qTarnelApplication.h"
#include "qTarnelModuleFactoryFilterModel.h"
#include "qTarnelModuleSelectorToolBar.h"
#include "qTarnelModulesMenu.h"

#include <qTarnelCoreCommandOptions.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>
#include <qTarnelRelativePathMapper.h>

#include <QFileDialog>
#include <QMainWindow>
#include <QSettings>
#include <QStyle>

class qTarnelSettingsModulesPanelPrivate : public Ui_qTarnelSettingsModulesPanel
{
  Q_DECLARE_PUBLIC(qTarnelSettingsModulesPanel);

protected:
  qTarnelSettingsModulesPanel* const q_ptr;

public:
  explicit qTarnelSettingsModulesPanelPrivate(qTarnelSettingsModulesPanel& object)
    : q_ptr(&object)
  {
  }
  void init();

  qTarnelModulesMenu* ModulesMenu = nullptr;
  // The ignore list as it is to be saved. It can be shorter than the factory manager's list, which
  // can also hold modules ignored through the command line.
  QStringList ModulesToAlwaysIgnore;
};

void qTarnelSettingsModulesPanelPrivate::init()
{
  Q_Q(qTarnelSettingsModulesPanel);
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  this->setupUi(q);
  qTarnelModuleManager* moduleManager = app ? app->moduleManager() : nullptr;
  qTarnelModuleFactoryManager* factoryManager = moduleManager ? moduleManager->factoryManager() : nullptr;

  // Connected before its key is registered further down, unlike the path slots, so a value
  // restored during registration also reaches the tool bars of an existing main window.
  QObject::connect(this->ShowHiddenModulesCheckBox, SIGNAL(toggled(bool)), q, SLOT(onShowHiddenModulesChanged(bool)));
  this->AdditionalModulePathMoreButton->setChecked(false);

  // Filters of the module list.
  qTarnelModuleFactoryFilterModel* filterModel = this->DisableModulesListView->filterModel();
  QObject::connect(this->FilterToLoadPushButton, SIGNAL(toggled(bool)), filterModel, SLOT(setShowToLoad(bool)));
  QObject::connect(this->FilterToIgnorePushButton, SIGNAL(toggled(bool)), filterModel, SLOT(setShowToIgnore(bool)));
  QObject::connect(this->FilterLoadedPushButton, SIGNAL(toggled(bool)), filterModel, SLOT(setShowLoaded(bool)));
  QObject::connect(this->FilterIgnoredPushButton, SIGNAL(toggled(bool)), filterModel, SLOT(setShowIgnored(bool)));
  QObject::connect(this->FilterFailedPushButton, SIGNAL(toggled(bool)), filterModel, SLOT(setShowFailed(bool)));
  QObject::connect(this->FilterTitleSearchBox, SIGNAL(textChanged(QString)), filterModel,
    SLOT(setFilterFixedString(QString)));
  this->FilterMoreButton->setChecked(false);

  // Home module.
  this->ModulesMenu = new qTarnelModulesMenu(q);
  // The menu builds its entries when a manager is attached, so this option and the slot that
  // labels the button are in place before setModuleManager() is called.
  this->ModulesMenu->setDuplicateActions(true);
  this->HomeModuleButton->setMenu(this->ModulesMenu);
  QObject::connect(this->ModulesMenu, SIGNAL(currentModuleChanged(QString)), q, SLOT(onHomeModuleChanged(QString)));
  this->ModulesMenu->setModuleManager(moduleManager);

  // Favourites.
  qTarnelModuleFactoryFilterModel* favoritesFilterModel = this->FavoritesModulesListView->filterModel();
  favoritesFilterModel->setHideAllWhenShowModulesIsEmpty(true);
  this->FavoritesMoveLeftButton->setIcon(q->style()->standardIcon(QStyle::SP_ArrowLeft));
  this->FavoritesMoveRightButton->setIcon(q->style()->standardIcon(QStyle::SP_ArrowRight));
  QObject::connect(this->FavoritesRemoveButton, SIGNAL(clicked()), this->FavoritesModulesListView,
    SLOT(hideSelectedModules()));
  QObject::connect(this->FavoritesMoveLeftButton, SIGNAL(clicked()), this->FavoritesModulesListView,
    SLOT(moveLeftSelectedModules()));
  QObject::connect(this->FavoritesMoveRightButton, SIGNAL(clicked()), this->FavoritesModulesListView,
    SLOT(moveRightSelectedModules()));
  QObject::connect(this->FavoritesMoreButton, SIGNAL(toggled(bool)), this->FavoritesModulesListView,
    SLOT(scrollToSelectedModules()));
  this->FavoritesMoreButton->setChecked(false);

  if (app)
  {
    this->TemporaryDirectoryButton->setDirectory(app->defaultTemporaryPath());
  }
  this->DisableModulesListView->setFactoryManager(factoryManager);
  this->FavoritesModulesListView->setFactoryManager(factoryManager);
  // Default home module, chosen before its key is registered. The slot connected above then labels
  // the button, provided the menu has an action of that name.
  this->ModulesMenu->setCurrentModule("Welcome");
  favoritesFilterModel->setDynamicSortFilter(false);
  QStringList favorites;
  // Splitting at the commas leaves a leading space, as in " Volumes", which trimmed() removes. The
  // result is six names, from Data to SegmentEditor, in the order written here.
  for (const QString& name :
    QString("Data, Volumes, Models, Transforms, Markups, SegmentEditor").split(',', Qt::SkipEmptyParts))
  {
    if (!name.trimmed().isEmpty())
    {
      favorites << name.trimmed();
    }
  }
  favoritesFilterModel->setShowModules(favorites);

  // Keys.
  q->registerProperty("disable-loadable-modules", this->LoadLoadableModulesCheckBox, "checked", SIGNAL(toggled(bool)));
  q->registerProperty("disable-scripted-loadable-modules", this->LoadScriptedLoadableModulesCheckBox, "checked",
    SIGNAL(toggled(bool)));
  q->registerProperty("disable-cli-modules", this->LoadCommandLineModulesCheckBox, "checked", SIGNAL(toggled(bool)));
  q->registerProperty("disable-builtin-loadable-modules", this->LoadBuiltInLoadableModulesCheckBox, "checked",
    SIGNAL(toggled(bool)));
  q->registerProperty("disable-builtin-scripted-loadable-modules", this->LoadBuiltInScriptedLoadableModulesCheckBox,
    "checked", SIGNAL(toggled(bool)));
  q->registerProperty("disable-builtin-cli-modules", this->LoadBuiltInCommandLineModulesCheckBox, "checked",
    SIGNAL(toggled(bool)));
  // The value present at registration becomes the default, so "Welcome" and the six favourites had
  // to be set before this call and the next.
  q->registerProperty("Modules/HomeModule", this->ModulesMenu, "currentModule", SIGNAL(currentModuleChanged(QString)));
  q->registerProperty("Modules/FavoriteModules", favoritesFilterModel, "showModules",
    SIGNAL(showModulesChanged(QStringList)));
  QObject::connect(favoritesFilterModel, SIGNAL(showModulesChanged(QStringList)), q, SIGNAL(favoriteModulesChanged()));
  qTarnelRelativePathMapper* temporaryPathMapper =
    new qTarnelRelativePathMapper(this->TemporaryDirectoryButton, "directory", SIGNAL(directoryChanged(QString)));
  q->registerProperty("TemporaryPath", temporaryPathMapper, "relativePath", SIGNAL(relativePathChanged(QString)));
  q->registerProperty("Modules/ShowHiddenModules", this->ShowHiddenModulesCheckBox, "checked", SIGNAL(toggled(bool)));

  QSettings* revisionSettings = app ? app->revisionUserSettings() : nullptr;
  qTarnelRelativePathMapper* additionalPathsMapper =
    new qTarnelRelativePathMapper(this->AdditionalModulePathsView, "directoryList", SIGNAL(directoryListChanged()));
  q->registerProperty("Modules/AdditionalPaths", additionalPathsMapper, "relativePaths",
    SIGNAL(relativePathsChanged(QStringList)), qTarnelSettingsModulesPanel::tr("Additional module paths"),
    ctkSettingsPanel::OptionRequireRestart, revisionSettings);

  // Loaded by hand before registration, because the panel itself is the registered object and its
  // property should already hold the saved list when registerProperty() reads it.
  this->ModulesToAlwaysIgnore =
    revisionSettings ? revisionSettings->value("Modules/IgnoreModules").toStringList() : QStringList();
  emit q->modulesToAlwaysIgnoreChanged(this->ModulesToAlwaysIgnore);
  q->registerProperty("Modules/IgnoreModules", q, "modulesToAlwaysIgnore",
    SIGNAL(modulesToAlwaysIgnoreChanged(QStringList)), qTarnelSettingsModulesPanel::tr("Modules to ignore"),
    ctkSettingsPanel::OptionRequireRestart, revisionSettings);

  // With q as the context object the connection ends when the panel is deleted, so the lambda does
  // not run on a dead pointer. factoryManager is the sender and therefore exists whenever the
  // lambda runs.
  if (factoryManager)
  {
    // The manager's current list, not the signal's: with nested changes (a
    // module list view adding a module's dependents while the signal is
    // delivered) the signal's list may be an older one, which must not be
    // given back to the manager.
    QObject::connect(factoryManager, &qTarnelAbstractModuleFactoryManager::modulesToIgnoreChanged, q,
      [q, factoryManager]() { q->setModulesToAlwaysIgnore(factoryManager->modulesToIgnore()); });
  }
  QObject::connect(this->TemporaryDirectoryButton, SIGNAL(directoryChanged(QString)), q,
    SLOT(onTemporaryPathChanged(QString)));
  QObject::connect(this->AdditionalModulePathsView, SIGNAL(directoryListChanged()), q,
    SLOT(onAdditionalModulePathsChanged()));
  QObject::connect(this->AddAdditionalModulePathButton, SIGNAL(clicked()), q,
    SLOT(onAddModulesAdditionalPathClicked()));
  QObject::connect(this->RemoveAdditionalModulePathButton, SIGNAL(clicked()), q,
    SLOT(onRemoveModulesAdditionalPathClicked()));
}

//-----------------------------------------------------------------------------
qTarnelSettingsModulesPanel::qTarnelSettingsModulesPanel(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSettingsModulesPanelPrivate(*this))
{
  // init() can already trigger slots of this panel, such as onHomeModuleChanged(), which read
  // d_ptr. It therefore runs from the constructor body, when d_ptr is set.
  Q_D(qTarnelSettingsModulesPanel);
  d->init();
}

qTarnelSettingsModulesPanel::~qTarnelSettingsModulesPanel() = default;

QStringList qTarnelSettingsModulesPanel::modulesToAlwaysIgnore() const
{
  Q_D(const qTarnelSettingsModulesPanel);
  return d->ModulesToAlwaysIgnore;
}

// Takes the full list, passes it to the factory manager and stores the part to be saved. Example:
// A is stored, the command line ignores C, and the manager reports A, B, C. The manager gets all
// three, while A, B is stored and emitted. If the same report comes again, it differs from A, B
// and so reaches the manager once more, but the filtered list is unchanged and nothing is emitted.
void qTarnelSettingsModulesPanel::setModulesToAlwaysIgnore(const QStringList& modules)
{
  Q_D(qTarnelSettingsModulesPanel);
  if (modules == d->ModulesToAlwaysIgnore)
  {
    return;
  }
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  qTarnelModuleManager* moduleManager = app ? app->moduleManager() : nullptr;
  if (moduleManager && moduleManager->factoryManager())
  {
    // This is the unfiltered list, as the modules named on the command line have to stay ignored
    // during this run.
    moduleManager->factoryManager()->setModulesToIgnore(modules);
  }
  // Modules ignored only through this run's command line are not kept.
  const QStringList ignoredForThisRun =
    app && app->coreCommandOptions() ? app->coreCommandOptions()->modulesToIgnore() : QStringList();
  QStringList kept;
  for (const QString& module : modules)
  {
    // The match is exact: "data" on the command line does not drop "Data" from the saved list.
    if (!ignoredForThisRun.contains(module, Qt::CaseSensitive))
    {
      kept << module;
    }
  }
  if (kept != d->ModulesToAlwaysIgnore)
  {
    d->ModulesToAlwaysIgnore = kept;
    // The settings key is registered with this signal, so the member must hold the new list before
    // the signal goes out.
    emit this->modulesToAlwaysIgnoreChanged(kept);
  }
}

void qTarnelSettingsModulesPanel::onHomeModuleChanged(const QString& name)
{
  Q_D(qTarnelSettingsModulesPanel);
  // The menu's action supplies the title and icon for a module name. For a name without an action
  // the button keeps its former look.
  QAction* action = d->ModulesMenu->moduleAction(name);
  if (!action)
  {
    return;
  }
  d->HomeModuleButton->setText(action->text());
  d->HomeModuleButton->setIcon(action->icon());
}

void qTarnelSettingsModulesPanel::onTemporaryPathChanged(const QString& path)
{
  if (qTarnelCoreApplication* app = qTarnelCoreApplication::application())
  {
    app->setTemporaryPath(path);
  }
}

// Applies the choice to the module menus in the main window's tool bars. Without a main window
// there is nothing to update, and the saved setting is the sole effect.
void qTarnelSettingsModulesPanel::onShowHiddenModulesChanged(bool show)
{
  qTarnelApplication* app = qTarnelApplication::application();
  QMainWindow* window = app ? app->mainWindow() : nullptr;
  if (!window)
  {
    return;
  }
  for (qTarnelModuleSelectorToolBar* toolBar : window->findChildren<qTarnelModuleSelectorToolBar*>())
  {
    qTarnelModulesMenu* menu = toolBar->modulesMenu();
    if (!menu)
    {
      continue;
    }
    menu->setShowHiddenModules(show);
    // Attaching the menu's manager again rebuilds its entries.
    qTarnelModuleManager* manager = menu->moduleManager();
    menu->setModuleManager(nullptr);
    menu->setModuleManager(manager);
  }
}

void qTarnelSettingsModulesPanel::onAdditionalModulePathsChanged()
{
  Q_D(qTarnelSettingsModulesPanel);
  // Depends on the list having entries, not on one being selected.
  d->RemoveAdditionalModulePathButton->setEnabled(!d->AdditionalModulePathsView->directoryList().isEmpty());
}

void qTarnelSettingsModulesPanel::onAddModulesAdditionalPathClicked()
{
  Q_D(qTarnelSettingsModulesPanel);
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  QSettings* revisionSettings = app ? app->revisionUserSettings() : nullptr;
  // Starts in the folder chosen last time. The key holds a path relative to the application's
  // home, so this conversion and the one at the end of the method have to change together.
  const QString start =
    app && revisionSettings
      ? app->toTarnelHomeAbsolutePath(revisionSettings->value("Modules/MostRecentlySelectedPath").toString())
      : QString();
  QFileDialog dialog(this, tr("Select folder"), start);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  // first() must not be called on an empty list, hence the second test. Cancelling and an empty
  // choice both end as an empty folder name, which leaves the list untouched.
  const QString folder = qTarnelApplication::runModal(&dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                           ? dialog.selectedFiles().first()
                           : QString();
  if (folder.isEmpty())
  {
    return;
  }
  d->AdditionalModulePathsView->addDirectory(folder);
  if (app && revisionSettings)
  {
    revisionSettings->setValue("Modules/MostRecentlySelectedPath", app->toTarnelHomeRelativePath(folder));
  }
}

// Changes the view alone; the saved key and the button's state follow from the view's
// directoryListChanged(), as they do when a folder is added.
void qTarnelSettingsModulesPanel::onRemoveModulesAdditionalPathClicked()
{
  Q_D(qTarnelSettingsModulesPanel);
  d->AdditionalModulePathsView->removeSelectedDirectories();
}
