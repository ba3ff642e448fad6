/*
 * Lets the user pick a module and step back and forth through earlier picks. The combo box menu,
 * the finder dialog, the back and forward actions and the mouse buttons all work through the
 * modules menu or its actions; its currentModuleChanged() leads through onModuleSelected() to
 * actionSelected(), which updates the history and emits moduleSelected(). The history has no
 * storage besides its three menus: the top of the history menu is the last chosen module, and the
 * previous and next menus hold the nearest step first. Unloading a module takes its action out of
 * them.
 */
#include "qTarnelModuleSelectorToolBar.h"

#include "qTarnelAbstractModule.h"
#include "qTarnelApplication.h"
#include "qTarnelModuleFinderDialog.h"
#include "qTarnelModulesMenu.h"

#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>

#include <ctkComboBox.h>
#include <ctkMenuComboBox.h>

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>

namespace
{
// Longest length of the history, previous and next menus, each cut separately.
const int MaximumHistory = 8;

/// Keeps the modules selector at the width of its minimum contents length
/// (the combo box's own hint, which does not follow the text shown) as the
/// style and font change: the text shown is the module's title, which the
/// box would otherwise grow to.
class SelectorWidthKeeper : public QObject
{
public:
  // The selector is the parent, so the keeper needs no other owner and goes away with it.
  SelectorWidthKeeper(ctkMenuComboBox* selector, ctkComboBox* shown)
    : QObject(selector)
    , Selector(selector)
    , Shown(shown)
  {
    shown->installEventFilter(this);
    this->update();
  }
  bool eventFilter(QObject* object, QEvent* event) override
  {
    // Polish and Show are included because the style and font that decide the hint may settle only
    // after construction.
    if (object == this->Shown && (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange ||
                                   event->type() == QEvent::FontChange || event->type() == QEvent::Show))
    {
      this->update();
    }
    // The events are only observed; the box still handles them.
    return false;
  }

private:
  void update()
  {
    // The combo box's hint without the text shown.
    const int width = static_cast<QComboBox*>(this->Shown)->QComboBox::sizeHint().width();
    if (this->Selector->maximumWidth() != width)
    {
      this->Selector->setMaximumWidth(width);
    }
  }
  ctkMenuComboBox* Selector;
  ctkComboBox* Shown;
};
} // namespace

// Widgets, actions and history of the tool bar. The history menus share the modules' own actions,
// so one QAction can sit in several menus at once and is matched by pointer.
class qTarnelModuleSelectorToolBarPrivate
{
  Q_DECLARE_PUBLIC(qTarnelModuleSelectorToolBar);

protected:
  qTarnelModuleSelectorToolBar* const q_ptr;

public:
  explicit qTarnelModuleSelectorToolBarPrivate(qTarnelModuleSelectorToolBar& object)
    : q_ptr(&object)
  {
  }
  void init();
  QAction* lastSelectedAction() const;
  void insertActionOnTop(QAction* action, QMenu* menu);
  void updateEnabledStates();

  qTarnelModuleFinderDialog* ModuleFinder = nullptr;
  qTarnelModulesMenu* ModulesMenu = nullptr;
  QToolButton* ModuleFinderButton = nullptr;
  ctkMenuComboBox* ModulesMenuComboBox = nullptr;
  // Last chosen first; an action chosen again moves to the top instead of appearing twice.
  QMenu* HistoryMenu = nullptr;
  QToolButton* HistoryButton = nullptr;
  QToolButton* PreviousButton = nullptr;
  // Modules to go back to, nearest first.
  QMenu* PreviousHistoryMenu = nullptr;
  QToolButton* NextButton = nullptr;
  // Modules to go forward to, nearest first.
  QMenu* NextHistoryMenu = nullptr;
  QAction* PreviousAction = nullptr;
  QAction* NextAction = nullptr;
};

void qTarnelModuleSelectorToolBarPrivate::init()
{
  Q_Q(qTarnelModuleSelectorToolBar);
  const QIcon previousIcon = q->style()->standardIcon(QStyle::SP_ArrowLeft);
  const QIcon nextIcon = q->style()->standardIcon(QStyle::SP_ArrowRight);
  const QIcon historyIcon(":Icons/ModuleHistory.png");

  q->addWidget(new QLabel(qTarnelModuleSelectorToolBar::tr("Modules:"), q));

  this->ModuleFinder = new qTarnelModuleFinderDialog(q);

  qTarnelApplication* app = qTarnelApplication::application();
  QMainWindow* mainWindow = app ? app->mainWindow() : nullptr;
  // Belongs to the main window when there is one; otherwise the tool bar adopts it below.
  QAction* findAction = new QAction(QIcon::fromTheme("edit-find", QIcon(":/Icons/Search.png")),
    qTarnelModuleSelectorToolBar::tr("Module Finder"), mainWindow);
  findAction->setObjectName("ViewFindModuleAction");
  findAction->setToolTip(qTarnelModuleSelectorToolBar::tr("Find module"));
  findAction->setShortcut(QKeySequence("Ctrl+F"));
  QObject::connect(findAction, SIGNAL(triggered()), q, SLOT(showModuleFinder()));
  if (mainWindow)
  {
    for (QMenu* menu : mainWindow->findChildren<QMenu*>())
    {
      if (menu->objectName() != "ViewMenu")
      {
        continue;
      }
      // The finder goes just before the extensions manager entry. When that entry or the menu is
      // missing, it is still reached by its tool bar button.
      for (QAction* action : menu->actions())
      {
        if (action->objectName() == "ViewExtensionsManagerAction")
        {
          menu->insertAction(action, findAction);
          break;
        }
      }
      break;
    }
  }
  else
  {
    findAction->setParent(q);
  }

  this->ModuleFinderButton = new QToolButton(q);
  this->ModuleFinderButton->setDefaultAction(findAction);
  q->addWidget(this->ModuleFinderButton);

  this->ModulesMenuComboBox = new ctkMenuComboBox(q);
  this->ModulesMenuComboBox->setToolTip(qTarnelModuleSelectorToolBar::tr("Select a module from the module list"));
  this->ModulesMenuComboBox->setMinimumContentsLength(20);
  // The selector is as wide as twenty characters whatever module is shown:
  // a long title is cut ("...") instead of widening the tool bar and
  // pushing the other tool bars aside.
  if (ctkComboBox* shown = qobject_cast<ctkComboBox*>(this->ModulesMenuComboBox->menuComboInternal()))
  {
    shown->setElideMode(Qt::ElideRight);
    new SelectorWidthKeeper(this->ModulesMenuComboBox, shown);
  }
  q->addWidget(this->ModulesMenuComboBox);

  this->ModulesMenu = new qTarnelModulesMenu(qTarnelModuleSelectorToolBar::tr("Modules"), this->ModulesMenuComboBox);
  QObject::connect(this->ModulesMenu, SIGNAL(currentModuleChanged(QString)), q, SLOT(onModuleSelected(QString)));
  this->ModulesMenuComboBox->setMenu(this->ModulesMenu);
  this->ModulesMenuComboBox->setSearchIconVisible(false);

  this->HistoryMenu = new QMenu(qTarnelModuleSelectorToolBar::tr("Modules history"), q);
  this->HistoryButton = new QToolButton(q);
  this->HistoryButton->setText(qTarnelModuleSelectorToolBar::tr("History"));
  this->HistoryButton->setIcon(historyIcon);
  this->HistoryButton->setToolTip(qTarnelModuleSelectorToolBar::tr("Modules history"));
  this->HistoryButton->setMenu(this->HistoryMenu);
  // The button has no action of its own, so a click opens the menu at once.
  this->HistoryButton->setPopupMode(QToolButton::InstantPopup);
  q->addWidget(this->HistoryButton);

  QObject* actionParent = mainWindow ? static_cast<QObject*>(mainWindow) : static_cast<QObject*>(q);
  this->PreviousHistoryMenu = new QMenu(qTarnelModuleSelectorToolBar::tr("Modules Previous History"), q);
  this->PreviousButton = new QToolButton(q);
  this->PreviousButton->setMenu(this->PreviousHistoryMenu);
  this->PreviousAction = new QAction(previousIcon, qTarnelModuleSelectorToolBar::tr("Previous module"), actionParent);
  this->PreviousAction->setText(qTarnelModuleSelectorToolBar::tr("Previous"));
  this->PreviousAction->setToolTip(qTarnelModuleSelectorToolBar::tr("Switch to previously used module"));
  this->PreviousAction->setObjectName("PreviousModuleAction");
  this->PreviousAction->setShortcuts(
    QList<QKeySequence>() << QKeySequence("Ctrl+Left") << QKeySequence(QKeySequence::Back));
  // Application-wide, so the keys also work while another window has the focus, such as a floating
  // dock.
  this->PreviousAction->setShortcutContext(Qt::ApplicationShortcut);
  QObject::connect(this->PreviousAction, SIGNAL(triggered(bool)), q, SLOT(selectPreviousModule()));
  this->PreviousButton->setDefaultAction(this->PreviousAction);
  q->addWidget(this->PreviousButton);

  this->NextHistoryMenu = new QMenu(qTarnelModuleSelectorToolBar::tr("Modules Next History"), q);
  this->NextButton = new QToolButton(q);
  this->NextButton->setMenu(this->NextHistoryMenu);
  this->NextAction = new QAction(nextIcon, qTarnelModuleSelectorToolBar::tr("Next module"), actionParent);
  this->NextAction->setText(qTarnelModuleSelectorToolBar::tr("Next"));
  this->NextAction->setToolTip(qTarnelModuleSelectorToolBar::tr("Switch to next used module"));
  this->NextAction->setObjectName("NextModuleIcon");
  this->NextAction->setShortcuts(
    QList<QKeySequence>() << QKeySequence("Ctrl+Right") << QKeySequence(QKeySequence::Forward));
  this->NextAction->setShortcutContext(Qt::ApplicationShortcut);
  QObject::connect(this->NextAction, SIGNAL(triggered(bool)), q, SLOT(selectNextModule()));
  this->NextButton->setDefaultAction(this->NextAction);
  q->addWidget(this->NextButton);
  // Both step menus are still empty, so the buttons start disabled.
  this->updateEnabledStates();

  // These widgets are told of a new button style by signal. Connecting by slot name lets one loop
  // serve the combo box and the tool buttons alike.
  const QObject* followers[] = { this->ModuleFinderButton, this->ModulesMenuComboBox, this->HistoryButton,
    this->PreviousButton, this->NextButton };
  for (const QObject* widget : followers)
  {
    QObject::connect(q, SIGNAL(toolButtonStyleChanged(Qt::ToolButtonStyle)), widget,
      SLOT(setToolButtonStyle(Qt::ToolButtonStyle)));
  }

  if (QCoreApplication::instance())
  {
    // The side buttons of the mouse are caught for the whole application, so eventFilter() is
    // called for events of objects far from this tool bar and has to pass on what it doesn't
    // handle.
    QCoreApplication::instance()->installEventFilter(q);
  }
}

// The top of the history menu, where actionSelected() puts each chosen action; null until the
// first choice.
QAction* qTarnelModuleSelectorToolBarPrivate::lastSelectedAction() const
{
  const QList<QAction*> actions = this->HistoryMenu->actions();
  return actions.isEmpty() ? nullptr : actions.first();
}

// Moves the action instead of adding it twice. The list is read after the removal, so the action
// cannot be its own anchor: putting C on top of A, B, C gives C, A, B. A null anchor appends,
// which serves an empty menu.
void qTarnelModuleSelectorToolBarPrivate::insertActionOnTop(QAction* action, QMenu* menu)
{
  menu->removeAction(action);
  const QList<QAction*> actions = menu->actions();
  menu->insertAction(actions.isEmpty() ? nullptr : actions.first(), action);
}

void qTarnelModuleSelectorToolBarPrivate::updateEnabledStates()
{
  const bool hasPrevious = !this->PreviousHistoryMenu->actions().isEmpty();
  const bool hasNext = !this->NextHistoryMenu->actions().isEmpty();
  // The actions are set as well as the buttons, since a disabled action also switches off its
  // shortcuts.
  this->PreviousButton->setEnabled(hasPrevious);
  this->PreviousAction->setEnabled(hasPrevious);
  this->NextButton->setEnabled(hasNext);
  this->NextAction->setEnabled(hasNext);
}

//-----------------------------------------------------------------------------
qTarnelModuleSelectorToolBar::qTarnelModuleSelectorToolBar(const QString& title, QWidget* parent)
  : Superclass(title, parent)
  , d_ptr(new qTarnelModuleSelectorToolBarPrivate(*this))
{
  Q_D(qTarnelModuleSelectorToolBar);
  d->init();
}

qTarnelModuleSelectorToolBar::qTarnelModuleSelectorToolBar(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelModuleSelectorToolBarPrivate(*this))
{
  Q_D(qTarnelModuleSelectorToolBar);
  d->init();
}

qTarnelModuleSelectorToolBar::~qTarnelModuleSelectorToolBar()
{
  // The tool bar can be destroyed after the application object, when there is no filter left to
  // remove.
  if (QCoreApplication::instance())
  {
    QCoreApplication::instance()->removeEventFilter(this);
  }
}

QString qTarnelModuleSelectorToolBar::selectedModule() const
{
  Q_D(const qTarnelModuleSelectorToolBar);
  return d->ModulesMenu->currentModule();
}

qTarnelModulesMenu* qTarnelModuleSelectorToolBar::modulesMenu() const
{
  Q_D(const qTarnelModuleSelectorToolBar);
  return d->ModulesMenu;
}

ctkMenuComboBox* qTarnelModuleSelectorToolBar::modulesMenuComboBox() const
{
  Q_D(const qTarnelModuleSelectorToolBar);
  return d->ModulesMenuComboBox;
}

void qTarnelModuleSelectorToolBar::setModuleManager(qTarnelModuleManager* moduleManager)
{
  Q_D(qTarnelModuleSelectorToolBar);
  // The old manager is disconnected while the menu still refers to it; after the menu gets the new
  // one, it could no longer be reached from here.
  if (d->ModulesMenu->moduleManager())
  {
    QObject::disconnect(d->ModulesMenu->moduleManager(), SIGNAL(moduleAboutToBeUnloaded(QString)), this,
      SLOT(moduleRemoved(QString)));
  }
  d->ModulesMenu->setModuleManager(moduleManager);
  // A null manager is allowed and leaves the finder without a factory manager.
  d->ModuleFinder->setFactoryManager(moduleManager ? moduleManager->factoryManager() : nullptr);
  if (moduleManager)
  {
    QObject::connect(moduleManager, SIGNAL(moduleAboutToBeUnloaded(QString)), this, SLOT(moduleRemoved(QString)));
  }
}

void qTarnelModuleSelectorToolBar::selectModule(const QString& moduleName)
{
  Q_D(qTarnelModuleSelectorToolBar);
  d->ModulesMenu->setCurrentModule(moduleName);
}

// Runs on moduleAboutToBeUnloaded(), while the manager can still be asked for the module and thus
// its action. An unknown name, or a module that is not a qTarnelAbstractModule, changes nothing.
void qTarnelModuleSelectorToolBar::moduleRemoved(const QString& moduleName)
{
  Q_D(qTarnelModuleSelectorToolBar);
  qTarnelModuleManager* manager = d->ModulesMenu->moduleManager();
  qTarnelAbstractModule* module = manager ? qobject_cast<qTarnelAbstractModule*>(manager->module(moduleName)) : nullptr;
  if (!module)
  {
    return;
  }
  QAction* action = module->action();
  d->HistoryMenu->removeAction(action);
  d->PreviousHistoryMenu->removeAction(action);
  d->NextHistoryMenu->removeAction(action);
}

void qTarnelModuleSelectorToolBar::onModuleSelected(const QString& name)
{
  Q_D(qTarnelModuleSelectorToolBar);
  this->actionSelected(d->ModulesMenu->moduleAction(name));
}

// Turns a newly chosen action into history. With B current, previous [A] and next [C], choosing D
// gives previous [B, A] and next [C]; choosing C gives previous [B, A] and an empty next. Unlike
// in a web browser, a fresh choice does not drop the next list. Choosing the last action again
// returns early, without a signal.
void qTarnelModuleSelectorToolBar::actionSelected(QAction* action)
{
  Q_D(qTarnelModuleSelectorToolBar);
  QAction* last = d->lastSelectedAction();
  if (action == last)
  {
    return;
  }
  QList<QAction*> previous = d->PreviousHistoryMenu->actions();
  QList<QAction*> next = d->NextHistoryMenu->actions();
  if (next.contains(action))
  {
    next.removeOne(action);
  }
  else if (previous.contains(action))
  {
    previous.removeOne(action);
  }
  // After a back or forward step the last action is already in one of the lists, put there by
  // selectPreviousModule() or selectNextModule(); this test keeps it from being added to the
  // previous list once more.
  if (last && !next.contains(last) && !previous.contains(last))
  {
    previous.prepend(last);
  }
  // The nearest step is first, so the cut drops the farthest ones: of nine entries the ninth goes.
  previous = previous.mid(0, MaximumHistory);
  next = next.mid(0, MaximumHistory);
  d->PreviousHistoryMenu->clear();
  d->PreviousHistoryMenu->addActions(previous);
  d->NextHistoryMenu->clear();
  d->NextHistoryMenu->addActions(next);
  d->updateEnabledStates();

  QString moduleName;
  if (action)
  {
    d->insertActionOnTop(action, d->HistoryMenu);
    // The indexes refer to this copy, so they stay valid while actions are removed from the menu:
    // with nine actions, the one at index 8 goes.
    const QList<QAction*> history = d->HistoryMenu->actions();
    for (int i = MaximumHistory; i < history.size(); ++i)
    {
      d->HistoryMenu->removeAction(history.at(i));
    }
    // The action carries its module's name as data.
    moduleName = action->data().toString();
  }
  else
  {
    // With no action the signal carries an empty name, and the history menu keeps its entries.
    d->ModulesMenuComboBox->clearActiveAction();
  }
  emit this->moduleSelected(moduleName);
}

// With B current, previous [A] and next [C, D], B is put on top of previous and C is triggered;
// actionSelected() then takes C out of next, which leaves previous [B, A] and next [D].
void qTarnelModuleSelectorToolBar::selectNextModule()
{
  Q_D(qTarnelModuleSelectorToolBar);
  const QList<QAction*> next = d->NextHistoryMenu->actions();
  if (next.isEmpty())
  {
    return;
  }
  QAction* target = next.first();
  if (QAction* last = d->lastSelectedAction())
  {
    d->insertActionOnTop(last, d->PreviousHistoryMenu);
  }
  target->trigger();
}

// The mirror of selectNextModule(). Putting the last action into the next menu before the trigger
// is what marks the step as backward: actionSelected() would otherwise find it in neither list and
// add it to the previous one.
void qTarnelModuleSelectorToolBar::selectPreviousModule()
{
  Q_D(qTarnelModuleSelectorToolBar);
  const QList<QAction*> previous = d->PreviousHistoryMenu->actions();
  if (previous.isEmpty())
  {
    return;
  }
  QAction* target = previous.first();
  if (QAction* last = d->lastSelectedAction())
  {
    d->insertActionOnTop(last, d->NextHistoryMenu);
  }
  target->trigger();
}

void qTarnelModuleSelectorToolBar::showModuleFinder()
{
  Q_D(qTarnelModuleSelectorToolBar);
  d->ModuleFinder->setFocusToModuleTitleFilter();
  if (qTarnelApplication::runModal(d->ModuleFinder) == QDialog::Accepted &&
      !d->ModuleFinder->currentModuleName().isEmpty())
  {
    // Goes through the modules menu, so a module found here enters the history like other choices.
    // A cancelled dialog or an empty name changes nothing.
    d->ModulesMenu->setCurrentModule(d->ModuleFinder->currentModuleName());
  }
}

bool qTarnelModuleSelectorToolBar::eventFilter(QObject* watched, QEvent* event)
{
  // Steps when a side button is released. True is returned even when there is no step to take, so
  // the widget under the mouse does not get that release.
  if (event->type() == QEvent::MouseButtonRelease)
  {
    QMouseEvent* mouseEvent = static_cast<QMouseEvent*>(event);
    if (mouseEvent->button() == Qt::ForwardButton)
    {
      this->selectNextModule();
      return true;
    }
    if (mouseEvent->button() == Qt::BackButton)
    {
      this->selectPreviousModule();
      return true;
    }
  }
  return this->Superclass::eventFilter(watched, event);
}
