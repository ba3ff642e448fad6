/*
 * Builds the main window of the application, routes its actions to the application's managers and
 * keeps its state between runs. init() runs the set-up in a fixed order: widgets, status bar,
 * action data, a snapshot of the default arrangement, then the stored state. The layout manager
 * stays disabled until the first showEvent(), which sizes the window, turns the views on and emits
 * initialWindowShown(). Layout changes go out through the application's layout manager and come
 * back through onLayoutChanged(), while loaded and saved files feed the recent-file list.
 * closeEvent() asks for confirmation, stores the state and closes the other windows.
 */
#include "qTarnelMainWindow.h"
#include "qTarnelMainWindow_p.h"

#include <qTarnelAbstractModule.h>
#include <qTarnelApplication.h>
#include <qTarnelCLIModuleWidgetEventPlayer.h>
#include <qTarnelCommandOptions.h>
#include <qTarnelCoreIOManager.h>
#include <qTarnelExtensionsManagerModel.h>
#include <qTarnelFileDialog.h>
#include <qTarnelIOManager.h>
#include <qTarnelLayoutManager.h>
#include <qTarnelModuleManager.h>
#include <qTarnelModuleSelectorToolBar.h>
#include <qTarnelModulesMenu.h>

#include <ctkErrorLogAbstractMessageHandler.h>
#include <ctkErrorLogAbstractModel.h>
#include <ctkErrorLogModel.h>
#include <ctkErrorLogWidget.h>
#include <ctkMessageBox.h>
#include <ctkPythonConsole.h>
#include <ctkQtTestingUtility.h>
#include <ctkVTKWidgetsUtils.h>

#include <vtkCollection.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>
#include <vtkNew.h>
#include <vtkTarnelApplicationLogic.h>

#include <QCloseEvent>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <iostream>

namespace
{
/// Settings that the settings pages give a default: a fresh install, whose
/// settings file holds none of these keys yet, reads the pages' defaults.
const int DefaultNumberOfRecentFilesToKeep = 10;
const bool DefaultRestoreGeometry = true;
/// The Python page stores its own default (docked) when the settings are
/// built; a key that is still absent keeps the console a window of its own.
const bool DefaultPythonConsoleDockable = false;

/// The layout shown when no layout was stored.
const int DefaultLayout = 3; // Four-Up

/// Layout identifiers of the layout actions.
struct LayoutActionId
{
  // A pointer to member, not a QAction pointer: the table can be constant and exist before a
  // window does. setupMenuActions() applies it to the private object of the window at hand.
  QAction* Ui_qTarnelMainWindow::*Action;
  int Layout;
};

// Each number is the layout identifier handed to the layout manager and also what saveGUIState()
// stores under "layout", so changing one alters what settings already stored restore.
// setupMenuActions() copies them into the action data; 3, for instance, goes to
// ViewLayoutFourUpAction. The two compare actions take part too: their submenu slots read the
// layout back from them.
const LayoutActionId LayoutActionIds[] = {
  { &Ui_qTarnelMainWindow::ViewLayoutConventionalAction, 2 },
  { &Ui_qTarnelMainWindow::ViewLayoutConventionalWidescreenAction, 16 },
  { &Ui_qTarnelMainWindow::ViewLayoutConventionalPlotAction, 36 },
  { &Ui_qTarnelMainWindow::ViewLayoutFourUpAction, 3 },
  { &Ui_qTarnelMainWindow::ViewLayoutFourUpTableAction, 34 },
  { &Ui_qTarnelMainWindow::ViewLayoutFourUpPlotAction, 37 },
  { &Ui_qTarnelMainWindow::ViewLayoutFourUpPlotTableAction, 38 },
  { &Ui_qTarnelMainWindow::ViewLayoutDual3DAction, 15 },
  { &Ui_qTarnelMainWindow::ViewLayoutTriple3DAction, 19 },
  { &Ui_qTarnelMainWindow::ViewLayoutOneUp3DAction, 4 },
  { &Ui_qTarnelMainWindow::ViewLayout3DTableAction, 35 },
  { &Ui_qTarnelMainWindow::ViewLayoutOneUpPlotAction, 39 },
  { &Ui_qTarnelMainWindow::ViewLayoutOneUpRedSliceAction, 6 },
  { &Ui_qTarnelMainWindow::ViewLayoutOneUpYellowSliceAction, 7 },
  { &Ui_qTarnelMainWindow::ViewLayoutOneUpGreenSliceAction, 8 },
  { &Ui_qTarnelMainWindow::ViewLayoutTabbed3DAction, 9 },
  { &Ui_qTarnelMainWindow::ViewLayoutTabbedSliceAction, 10 },
  { &Ui_qTarnelMainWindow::ViewLayoutCompareAction, 12 },
  { &Ui_qTarnelMainWindow::ViewLayoutCompareGridAction, 23 },
  { &Ui_qTarnelMainWindow::ViewLayoutThreeOverThreeAction, 21 },
  { &Ui_qTarnelMainWindow::ViewLayoutThreeOverThreePlotAction, 40 },
  { &Ui_qTarnelMainWindow::ViewLayoutFourOverFourAction, 22 },
  { &Ui_qTarnelMainWindow::ViewLayoutTwoOverTwoAction, 27 },
  { &Ui_qTarnelMainWindow::ViewLayoutSideBySideAction, 29 },
  { &Ui_qTarnelMainWindow::ViewLayoutFourByThreeSliceAction, 30 },
  { &Ui_qTarnelMainWindow::ViewLayoutFourByTwoSliceAction, 31 },
  { &Ui_qTarnelMainWindow::ViewLayoutFiveByTwoSliceAction, 32 },
  { &Ui_qTarnelMainWindow::ViewLayoutThreeByThreeSliceAction, 33 },
  { &Ui_qTarnelMainWindow::ViewLayoutDualMonitorFourUpViewAction, 42 },
};

/// Appends "- name (id)" lines for the nodes of \a nodes that are not in
/// \a skip, headed by \a title; the number of nodes listed.
int listNodes(vtkCollection* nodes, vtkCollection* skip, const QString& title, QString& details)
{
  int listed = 0;
  for (int i = 0; i < nodes->GetNumberOfItems(); ++i)
  {
    vtkKSDLNode* node = vtkKSDLNode::SafeDownCast(nodes->GetItemAsObject(i));
    // Nodes in the skip collection were listed under an earlier heading. Leaving them out here
    // keeps a node from appearing twice in the details.
    if (!node || (skip && skip->IsItemPresent(node)))
    {
      continue;
    }
    // The heading is written with the first node that passes the filter, so a collection whose
    // nodes are all skipped adds no text. A node without name and identifier gives "- unnamed
    // (unknown)".
    if (listed == 0)
    {
      details += title + "\n";
    }
    details += QString("- %1 (%2)\n")
                 .arg(node->GetName() ? QString::fromUtf8(node->GetName()) : QString("unnamed"))
                 .arg(node->GetID() ? QString::fromUtf8(node->GetID()) : QString("unknown"));
    ++listed;
  }
  return listed;
}

/// Whether two names designate one file: the same absolute path once
/// cleaned, or the same existing file reached through links. (Files that do
/// not exist have no canonical path: they are told apart by their paths.)
bool sameFile(const QString& first, const QString& second)
{
  const QFileInfo a(first);
  const QFileInfo b(second);
  // This test needs no file on disk: "/data/a/../head.ksdl" and "/data/head.ksdl" match through
  // cleaning alone. The canonical paths below follow links and so require that the file exists.
  if (QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath()))
  {
    return true;
  }
  const QString canonical = a.canonicalFilePath();
  // Two missing files both have an empty canonical path. Without the check for empty they would
  // count as the same file, and adding one to the recent list would drop the other.
  return !canonical.isEmpty() && canonical == b.canonicalFilePath();
}

/// The compare submenu of \a action with one entry per count.
/// One entry of a compare submenu: its object name, text and number of viewers.
struct CompareEntry
{
  const char* ObjectName;
  QString Text;
  int Viewers;
};

QMenu* buildCompareMenu(QMainWindow* window, QAction* action, const QString& objectName, const QString& icon,
  const QList<CompareEntry>& entries)
{
  // The window is the parent because QAction::setMenu() does not take ownership of the menu. The
  // menu is returned so that the caller can connect its triggered() signal; the number of viewers
  // reaches the slot as the data of the entry.
  QMenu* menu = new QMenu(qTarnelMainWindow::tr("Select number of viewers..."), window);
  menu->setObjectName(objectName);
  for (const CompareEntry& entry : entries)
  {
    // The object name does not follow the (translated) text.
    QAction* entryAction = new QAction(entry.Text, menu);
    entryAction->setObjectName(entry.ObjectName);
    entryAction->setIcon(QIcon(icon));
    entryAction->setData(entry.Viewers);
    menu->addAction(entryAction);
  }
  action->setMenu(menu);
  return menu;
}

/// Gives \a widget, a child of the main window, a native window of its own,
/// and none to its siblings: Qt makes the siblings of a native widget native
/// too unless the application asks otherwise, which here would take the
/// central widget with the views out of the main window's composition.
/// Its window asks for the format every window gets (the application's
/// default) and so gets the main window's visual: Qt flushes it from the
/// main window's backing store, which needs the same visual in both.
void giveNativeWindowWithoutSiblings(QWidget* widget)
{
  // The attribute belongs to the whole application, so its former value is put back right after
  // the native window is requested. Widgets that become native later then follow the application's
  // own choice.
  const bool siblingsStayAlien = QCoreApplication::testAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
  QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, true);
  widget->setAttribute(Qt::WA_NativeWindow);
  QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, siblingsStayAlien);
}
} // namespace

//-----------------------------------------------------------------------------
// qTarnelMainWindowPrivate

qTarnelMainWindowPrivate::qTarnelMainWindowPrivate(qTarnelMainWindow& object)
  : q_ptr(&object)
{
}

// Defined here rather than in the class, where types held by the members may still be incomplete.
qTarnelMainWindowPrivate::~qTarnelMainWindowPrivate() = default;

// The order is binding. The status bar shows the error log action that setupUi() creates.
// setupMenuActions() gives the layout actions their numbers before restoreGUIState() sets a
// layout, since onLayoutChanged() finds the action by number. The default state is taken once all
// tool bars and docks exist but before the stored state is applied, so restoreToolbars() returns
// to the built-in arrangement and not to that of the last run.
void qTarnelMainWindowPrivate::init()
{
  Q_Q(qTarnelMainWindow);
  this->setupUi(q);
  this->setupStatusBar();
  q->setupMenuActions();
  this->DefaultWindowState = q->saveState();
  q->restoreGUIState(false);
}

// Completes the generated user interface with what depends on the application. The module selector
// comes before the layout manager, which connects to it, and the layout manager before the layout
// menus. Most steps cope with a missing application object by leaving out the connections to it.
void qTarnelMainWindowPrivate::setupUi(QMainWindow* mainWindow)
{
  Q_Q(qTarnelMainWindow);
  qTarnelApplication* app = qTarnelApplication::application();

  // The generated code ends with QMetaObject::connectSlotsByName(). That is how the
  // on_..._triggered() slots get connected: no connect() call names them, so renaming an action or
  // its slot breaks the link without a compile error.
  this->Ui_qTarnelMainWindow::setupUi(mainWindow);

  if (qTarnelCoreIOManager* coreIOManager = app ? app->coreIOManager() : nullptr)
  {
    // The window is the context object of both lambdas. The connections therefore end with it, and
    // the destructor can cut them by naming the window as receiver.
    QObject::connect(coreIOManager, &qTarnelCoreIOManager::newFileLoaded, q,
      [q](const qTarnelIO::IOProperties& properties) { q->onNewFileLoaded(properties); });
    QObject::connect(coreIOManager, &qTarnelCoreIOManager::fileSaved, q,
      [q](const qTarnelIO::IOProperties& properties) { q->onFileSaved(properties); });
  }

  // Module panel dock.
  // The views are OpenGL widgets: at every flush of the main window Qt
  // composes the whole window anew with OpenGL (the views' pictures, the
  // other widgets over them, a buffer swap of the whole window), whatever
  // changed; under software OpenGL that costs several milliseconds. In a
  // native window of its own, the panel's repaints (a renamed row, a ticked
  // box, a slider) go to the screen as they are, without that composition.
  // The views, and everything else, stay in the main window's composition;
  // the same pixels are shown and grabbed.
  giveNativeWindowWithoutSiblings(this->PanelDockWidget);
  // The dock's own toggle action keeps its tick in step with the visibility of the panel, also
  // when the user closes the dock by its title bar. It is only given a text, a tool tip and a
  // shortcut here.
  QAction* panelToggle = this->PanelDockWidget->toggleViewAction();
  panelToggle->setText("Show &Module Panel");
  panelToggle->setToolTip(
    "Collapse/Expand the GUI panel and allows Tarnel's viewers to occupy the entire application window");
  panelToggle->setShortcut(QKeySequence("Ctrl+5"));
  this->AppearanceMenu->insertAction(this->ShowStatusBarAction, panelToggle);

  this->setupModuleSelector();

  // Mouse modes.
  if (app)
  {
    // The tool bar gets the current scene at once and each later one through ksdlSceneChanged().
    // Both are needed, as the signal does not report a scene that was set before the connection.
    this->MouseModeToolBar->setApplicationLogic(app->applicationLogic());
    this->MouseModeToolBar->setKSDLScene(app->ksdlScene());
    QObject::connect(app, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->MouseModeToolBar,
      SLOT(setKSDLScene(vtkKSDLScene*)));
  }

  this->WindowToolBarsMenu->addAction(this->MainToolBar->toggleViewAction());
  this->WindowToolBarsMenu->addAction(this->ModuleSelectorToolBar->toggleViewAction());
  this->WindowToolBarsMenu->addAction(this->ModuleToolBar->toggleViewAction());
  this->WindowToolBarsMenu->addAction(this->ViewToolBar->toggleViewAction());
  this->WindowToolBarsMenu->addAction(this->MouseModeToolBar->toggleViewAction());
  this->WindowToolBarsMenu->addAction(this->ViewersToolBar->toggleViewAction());
  this->WindowToolBarsMenu->addAction(this->DialogToolBar->toggleViewAction());

  // The running window has neither of these tool bars; their actions stay.
  this->UndoRedoToolBar->toggleViewAction()->trigger();
  this->LayoutToolBar->toggleViewAction()->trigger();
  // The toggle actions belong to the tool bars and go with them. The pointers are cleared so that
  // no later code reaches a deleted tool bar. This happens before init() takes the default window
  // state, which therefore knows neither of the two.
  delete this->UndoRedoToolBar;
  this->UndoRedoToolBar = nullptr;
  delete this->LayoutToolBar;
  this->LayoutToolBar = nullptr;

  this->setupLayoutManager();

  this->setupLayoutMenus(mainWindow);

  q->setAcceptDrops(true);

  // Crosshair and slice intersections.
  if (app)
  {
    this->ViewersToolBar->setApplicationLogic(app->applicationLogic());
    this->ViewersToolBar->setKSDLScene(app->ksdlScene());
    QObject::connect(app, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ViewersToolBar,
      SLOT(setKSDLScene(vtkKSDLScene*)));
  }

  // With this context a shortcut works only while the focus is in a widget the action was added
  // to, or in one of its children. Chosen from a menu or a tool bar, the actions go through
  // postShortcut() instead.
  this->CutAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  this->CopyAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  this->PasteAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);

  // Icons of the desktop theme, where it has them.
  const QList<QPair<QAction*, const char*>> themeIcons = { { this->FileExitAction, "application-exit" },
    { this->EditUndoAction, "edit-undo" }, { this->EditRedoAction, "edit-redo" },
    { this->EditApplicationSettingsAction, "preferences-system" }, { this->CutAction, "edit-cut" },
    { this->CopyAction, "edit-copy" }, { this->PasteAction, "edit-paste" }, { this->ModuleHomeAction, "go-home" } };
  for (const auto& themeIcon : themeIcons)
  {
    // The present icon of the action is the fallback, so a desktop without an icon theme, or with
    // an incomplete one, keeps the built-in pictures.
    themeIcon.first->setIcon(QIcon::fromTheme(themeIcon.second, themeIcon.first->icon()));
  }

  this->setupErrorLog();

  this->setupPythonConsole();

  // The side docks take the bottom corners: a panel at the left or right reaches down to the
  // status bar, and a dock at the bottom, such as the Python console, lies between them.
  q->setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
  q->setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
}

//-----------------------------------------------------------------------------
// The module selector tool bar, in front of the module tool bar, and the
// module panel on the application's module manager.
void qTarnelMainWindowPrivate::setupModuleSelector()
{
  Q_Q(qTarnelMainWindow);
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelModuleManager* moduleManager = app ? app->moduleManager() : nullptr;
  // A missing manager is only reported. The tool bar and the panel are still created, since the
  // layout manager, closeEvent() and the module slots use the tool bar without a check.
  if (!moduleManager)
  {
    qWarning() << "No module manager is created.";
  }
  else
  {
    QObject::connect(moduleManager, SIGNAL(moduleLoaded(QString)), q, SLOT(onModuleLoaded(QString)));
    QObject::connect(moduleManager, SIGNAL(moduleAboutToBeUnloaded(QString)), q,
      SLOT(onModuleAboutToBeUnloaded(QString)));
  }

  this->ModuleSelectorToolBar = new qTarnelModuleSelectorToolBar(qTarnelMainWindow::tr("Module Selection"), q);
  // saveState() and restoreState() recognise tool bars and docks by object name. Renaming one
  // makes its stored position unusable.
  this->ModuleSelectorToolBar->setObjectName("ModuleSelectorToolBar");
  this->ModuleSelectorToolBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
  this->ModuleSelectorToolBar->setModuleManager(moduleManager);
  // insertToolBar() places the new bar in front of the module tool bar.
  q->insertToolBar(this->ModuleToolBar, this->ModuleSelectorToolBar);
  this->ModuleSelectorToolBar->stackUnder(this->ModuleToolBar);
  this->ModulePanel->setModuleManager(moduleManager);
  // Choosing a module does two things: the panel switches to it, and the dock is shown, so a panel
  // the user had hidden comes back instead of changing unseen.
  QObject::connect(this->ModuleSelectorToolBar, SIGNAL(moduleSelected(QString)), this->ModulePanel,
    SLOT(setModule(QString)));
  QObject::connect(this->ModuleSelectorToolBar, SIGNAL(moduleSelected(QString)), this->PanelDockWidget, SLOT(show()));
}

//-----------------------------------------------------------------------------
// The frame of the views in the central widget and its layout manager.
void qTarnelMainWindowPrivate::setupLayoutManager()
{
  Q_Q(qTarnelMainWindow);
  qTarnelApplication* app = qTarnelApplication::application();
  QFrame* layoutFrame = new QFrame(this->CentralWidget);
  layoutFrame->setObjectName("CentralWidgetLayoutFrame");
  QHBoxLayout* centralLayout = new QHBoxLayout(this->CentralWidget);
  centralLayout->setContentsMargins(0, 0, 0, 0);
  centralLayout->addWidget(layoutFrame);
  // The frame, not the central widget itself, is the viewport of the layout manager. It fills the
  // central widget without margins.
  this->LayoutManager = new qTarnelLayoutManager(layoutFrame);
  // Stays off through the whole set-up. restoreGUIState() may already set a layout, but the views
  // are laid out in showEvent(), when the window has its real size.
  this->LayoutManager->setEnabled(false);
  if (app)
  {
    this->LayoutManager->setScriptedDisplayableManagerDirectory(
      app->tarnelHome() + "/bin/Python/ksdlDisplayableManager");
    // From here on the layout slots of the window work: setLayout() and its neighbours reach the
    // manager through the application, not through the private object.
    app->setLayoutManager(this->LayoutManager);
    if (ctkQtTestingUtility* testing = app->testingUtility())
    {
      // Adds the current layout and the current module to the object states the testing utility
      // knows.
      testing->addObjectStateProperty(app->layoutManager(), QLatin1String("layout"));
      testing->addObjectStateProperty(this->ModuleSelectorToolBar->modulesMenu(), QLatin1String("currentModule"));
    }
    this->LayoutManager->setKSDLScene(app->ksdlScene());
    QObject::connect(app, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->LayoutManager,
      SLOT(setKSDLScene(vtkKSDLScene*)));
  }
  // Connected after the scene was set, so layout changes caused by setKSDLScene() above do not
  // reach onLayoutChanged(). That slot uses the layout button, which setupLayoutMenus() creates
  // only afterwards.
  QObject::connect(this->LayoutManager, SIGNAL(layoutChanged(int)), q, SLOT(onLayoutChanged(int)));
  QObject::connect(this->LayoutManager, SIGNAL(selectModule(QString)), this->ModuleSelectorToolBar,
    SLOT(selectModule(QString)));
}

//-----------------------------------------------------------------------------
// The compare submenus of the layout menu and the layout button of the view
// tool bar.
void qTarnelMainWindowPrivate::setupLayoutMenus(QMainWindow* mainWindow)
{
  // Each submenu entry carries a count, not a layout: "3 viewers" holds 3 and "3x3 viewers" holds
  // 3 as well. Separate slots per submenu tell them apart, the first taking the count as rows and
  // the second as rows and columns.
  Q_Q(qTarnelMainWindow);
  typedef qTarnelMainWindow W;
  QMenu* compareMenu =
    buildCompareMenu(mainWindow, this->ViewLayoutCompareAction, "CompareMenuView", ":/Icons/LayoutCompareView.png",
      { { "ViewLayoutCompare_2_viewersAction", W::tr("2 viewers"), 2 },
        { "ViewLayoutCompare_3_viewersAction", W::tr("3 viewers"), 3 },
        { "ViewLayoutCompare_4_viewersAction", W::tr("4 viewers"), 4 },
        { "ViewLayoutCompare_5_viewersAction", W::tr("5 viewers"), 5 },
        { "ViewLayoutCompare_6_viewersAction", W::tr("6 viewers"), 6 },
        { "ViewLayoutCompare_7_viewersAction", W::tr("7 viewers"), 7 },
        { "ViewLayoutCompare_8_viewersAction", W::tr("8 viewers"), 8 } });
  QMenu* compareGridMenu = buildCompareMenu(mainWindow, this->ViewLayoutCompareGridAction, "CompareMenuGrid",
    ":/Icons/LayoutCompareViewGrid.png",
    { { "ViewLayoutCompareGrid_2x2_viewersAction", W::tr("2x2 viewers"), 2 },
      { "ViewLayoutCompareGrid_3x3_viewersAction", W::tr("3x3 viewers"), 3 },
      { "ViewLayoutCompareGrid_4x4_viewersAction", W::tr("4x4 viewers"), 4 } });
  // QMenu reports an entry of a submenu through the parent menu as well, so this slot also sees
  // the compare entries. onLayoutActionTriggered() has to sort them out.
  QObject::connect(this->LayoutMenu, SIGNAL(triggered(QAction*)), q, SLOT(onLayoutActionTriggered(QAction*)));
  QObject::connect(compareMenu, SIGNAL(triggered(QAction*)), q, SLOT(onLayoutCompareActionTriggered(QAction*)));
  QObject::connect(compareGridMenu, SIGNAL(triggered(QAction*)), q, SLOT(onLayoutCompareGridActionTriggered(QAction*)));

  this->LayoutButton = new QToolButton(q);
  this->LayoutButton->setText(qTarnelMainWindow::tr("Layout"));
  this->LayoutButton->setMenu(this->LayoutMenu);
  // A click opens the menu at once. The default action only provides the icon and the text of the
  // button; onLayoutChanged() replaces it when the layout changes.
  this->LayoutButton->setPopupMode(QToolButton::InstantPopup);
  this->LayoutButton->setDefaultAction(this->ViewLayoutConventionalAction);
  // A widget put into a tool bar with addWidget() does not follow the bar's button style by
  // itself. restoreGUIState() sets the style after this connection exists, so the button gets the
  // stored choice too.
  QObject::connect(this->ViewToolBar, SIGNAL(toolButtonStyleChanged(Qt::ToolButtonStyle)), this->LayoutButton,
    SLOT(setToolButtonStyle(Qt::ToolButtonStyle)));
  this->ViewToolBar->addWidget(this->LayoutButton);
}

//-----------------------------------------------------------------------------
// The error log dock, hidden, with its toggle action in the View menu.
void qTarnelMainWindowPrivate::setupErrorLog()
{
  Q_Q(qTarnelMainWindow);
  qTarnelApplication* app = qTarnelApplication::application();
  this->ErrorLogIconHighlighted = q->style()->standardIcon(QStyle::SP_MessageBoxCritical);
  this->ErrorLogIcon = QIcon();
  // The quiet icon is the greyed picture of the critical icon, stored as a normal, not a disabled,
  // one. The action can thus look inactive while it stays enabled; setErrorLogIconHighlighted()
  // swaps the two icons.
  this->ErrorLogIcon.addPixmap(this->ErrorLogIconHighlighted.pixmap(QSize(32, 32), QIcon::Disabled), QIcon::Active);
  this->ErrorLogWidget = new ctkErrorLogWidget;
  this->ErrorLogWidget->setErrorLogModel(app ? app->errorLogModel() : nullptr);
  this->ErrorLogDockWidget = new QDockWidget(qTarnelMainWindow::tr("Error Log"));
  // The object name is the key under which the window state stores the place of this dock, so it
  // must stay the same and be set before the state is restored.
  this->ErrorLogDockWidget->setObjectName("ErrorLogDockWidget");
  this->ErrorLogDockWidget->setAllowedAreas(Qt::AllDockWidgetAreas);
  this->ErrorLogDockWidget->setWidget(this->ErrorLogWidget);
  q->addDockWidget(Qt::RightDockWidgetArea, this->ErrorLogDockWidget);
  // Hidden by default. As the default state is saved later, a reset of the tool bars hides the log
  // again, while a stored state may show it.
  this->ErrorLogDockWidget->hide();
  this->ErrorLogToggleViewAction = this->ErrorLogDockWidget->toggleViewAction();
  this->ErrorLogToggleViewAction->setText(qTarnelMainWindow::tr("&Error Log"));
  this->ErrorLogToggleViewAction->setToolTip(qTarnelMainWindow::tr("Show/hide Error Log window"));
  this->ErrorLogToggleViewAction->setShortcut(QKeySequence(qTarnelMainWindow::tr("Ctrl+0")));
  this->ErrorLogToggleViewAction->setIcon(this->ErrorLogIcon);
  QObject::connect(this->ErrorLogToggleViewAction, SIGNAL(toggled(bool)), q, SLOT(onErrorLogToggled(bool)));
  // Both this action and that of the Python console are inserted in front of ModuleHomeAction. The
  // error log is set up first and therefore ends above the console in the menu.
  this->ViewMenu->insertAction(this->ModuleHomeAction, this->ErrorLogToggleViewAction);
  QObject::connect(this->ErrorLogDockWidget, SIGNAL(dockLocationChanged(Qt::DockWidgetArea)), q,
    SLOT(onErrorLogDockWidgetAreaChanged(Qt::DockWidgetArea)));
  QObject::connect(this->ErrorLogWidget, SIGNAL(userViewed()), q, SLOT(onUserViewedErrorLog()));
}

//-----------------------------------------------------------------------------
// The Python console, docked or in a window of its own as the settings say,
// with its toggle action in the View menu and the dialog tool bar.
void qTarnelMainWindowPrivate::setupPythonConsole()
{
  Q_Q(qTarnelMainWindow);
  // The console belongs to the application, not to the window. The window lends it a dock or
  // treats it as a separate window, and the destructor gives it back.
  ctkPythonConsole* console = q->pythonConsole();
  if (console)
  {
    QSettings settings;
    // Read once while the window is built: a changed setting takes effect with the next main
    // window. PythonConsoleDockWidget is set only in the docked case, and the other methods use it
    // to tell the two cases apart.
    if (settings.value("Python/DockableWindow", DefaultPythonConsoleDockable).toBool())
    {
      this->PythonConsoleDockWidget = new QDockWidget(qTarnelMainWindow::tr("Python Console"));
      this->PythonConsoleDockWidget->setObjectName("PythonConsoleDockWidget");
      this->PythonConsoleDockWidget->setAllowedAreas(Qt::AllDockWidgetAreas);
      // This makes the dock the parent of the console. The destructor has to take it out again, or
      // the console would be deleted together with the dock.
      this->PythonConsoleDockWidget->setWidget(console);
      this->PythonConsoleToggleViewAction = this->PythonConsoleDockWidget->toggleViewAction();
      q->addDockWidget(Qt::BottomDockWidgetArea, this->PythonConsoleDockWidget);
      this->PythonConsoleDockWidget->hide();
    }
    else
    {
      console->setWindowTitle("Tarnel Python Console");
      console->resize(600, 280);
      console->hide();
      // Without a dock there is no ready-made toggle action. This one has no effect of its own:
      // onPythonConsoleToggled() shows or hides the console, and eventFilter() removes the tick
      // when its window is closed.
      this->PythonConsoleToggleViewAction = new QAction("", this->ViewMenu);
      this->PythonConsoleToggleViewAction->setCheckable(true);
    }
    console->setScrollBarPolicy(Qt::ScrollBarAsNeeded);
    this->updatePythonConsolePalette();
    QObject::connect(console, SIGNAL(aboutToExecute(QString)), q, SLOT(onPythonConsoleUserInput(QString)));
    this->PythonConsoleToggleViewAction->setText(qTarnelMainWindow::tr("&Python Console"));
    this->PythonConsoleToggleViewAction->setToolTip(qTarnelMainWindow::tr(
      "Show Python Console window for controlling the application's data, user interface, and internals"));
    this->PythonConsoleToggleViewAction->setShortcuts(QList<QKeySequence>()
                                                      << QKeySequence(qTarnelMainWindow::tr("Ctrl+3"))
                                                      << QKeySequence(qTarnelMainWindow::tr("Ctrl+`")));
    this->PythonConsoleToggleViewAction->setIcon(QIcon(":/python-icon.png"));
    QObject::connect(this->PythonConsoleToggleViewAction, SIGNAL(toggled(bool)), q, SLOT(onPythonConsoleToggled(bool)));
    this->ViewMenu->insertAction(this->ModuleHomeAction, this->PythonConsoleToggleViewAction);
    this->DialogToolBar->addAction(this->PythonConsoleToggleViewAction);
  }
  else
  {
    qWarning("qTarnelMainWindowPrivate::setupUi: Failed to create Python console");
  }
}

void qTarnelMainWindowPrivate::setupStatusBar()
{
  Q_Q(qTarnelMainWindow);
  // The button mirrors the toggle action of the error log. An icon set on that action, as
  // setErrorLogIconHighlighted() does, shows in the menu and in the status bar together.
  this->ErrorLogToolButton = new QToolButton;
  this->ErrorLogToolButton->setDefaultAction(this->ErrorLogToggleViewAction);
  q->statusBar()->addPermanentWidget(this->ErrorLogToolButton);
  qTarnelApplication* app = qTarnelApplication::application();
  // Settings that cannot be saved were reported in the error log at start;
  // the status bar says so for the whole session (a passing message, such
  // as a tool tip of the menus, covers it only while it is shown).
  if (app && !app->settingsWriteError().isEmpty())
  {
    QLabel* settingsLabel = new QLabel(app->settingsWriteError());
    settingsLabel->setObjectName("SettingsWriteErrorLabel");
    settingsLabel->setToolTip(app->settingsWriteError());
    // A long text is cut, never making the window wider.
    settingsLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    q->statusBar()->addWidget(settingsLabel, 1);
  }
  if (ctkErrorLogAbstractModel* model = app ? app->errorLogModel() : nullptr)
  {
    // Each new entry passes through onWarningsOrErrorsOccurred(), which decides by its level
    // whether the icon lights up.
    QObject::connect(model, &ctkErrorLogAbstractModel::entryAdded, q,
      [q](ctkErrorLogLevel::LogLevel level) { q->onWarningsOrErrorsOccurred(level); });
  }
}

// Builds the menu anew from the list each time. The list runs from oldest to newest and the loop
// runs backwards, so the latest file is on top. The same slot serves all entries and finds out
// through sender() and the properties set here which one was chosen.
void qTarnelMainWindowPrivate::setupRecentlyLoadedMenu(const QList<qTarnelIO::IOProperties>& fileProperties)
{
  Q_Q(qTarnelMainWindow);
  this->RecentlyLoadedMenu->setEnabled(!fileProperties.isEmpty());
  this->RecentlyLoadedMenu->clear();
  for (int i = fileProperties.size() - 1; i >= 0; --i)
  {
    const qTarnelIO::IOProperties& properties = fileProperties.at(i);
    const QString fileName = properties.value("fileName").toString();
    if (fileName.isEmpty())
    {
      continue;
    }
    // clear() above deletes the actions of the former menu, as they belong to it and appear
    // nowhere else. The complete properties travel with the new action, so that loading can repeat
    // the stored file type and options.
    QAction* action = this->RecentlyLoadedMenu->addAction(fileName, q, SLOT(onFileRecentLoadedActionTriggered()));
    action->setProperty("fileParameters", properties);
    // A file that is gone stays in the list but cannot be chosen. This is checked when the menu is
    // built, not when it opens.
    action->setEnabled(QFile::exists(fileName));
  }
  this->RecentlyLoadedMenu->addSeparator();
  QAction* clearAction = this->RecentlyLoadedMenu->addAction(qTarnelMainWindow::tr("Clear History"), q,
    SLOT(onFileRecentLoadedActionTriggered()));
  clearAction->setProperty("clearMenu", true);
}

void qTarnelMainWindowPrivate::filterRecentlyLoadedFileProperties()
{
  QSettings settings;
  const int numberToKeep = settings.value("RecentlyLoadedFiles/NumberToKeep", DefaultNumberOfRecentFilesToKeep).toInt();
  // The oldest entries are at the front and go first: with 12 entries and 10 to keep, two are
  // removed. A negative setting counts as 0 and empties the list.
  while (this->RecentlyLoadedFileProperties.size() > std::max(0, numberToKeep))
  {
    this->RecentlyLoadedFileProperties.removeFirst();
  }
}

QList<qTarnelIO::IOProperties> qTarnelMainWindowPrivate::readRecentlyLoadedFiles()
{
  QList<qTarnelIO::IOProperties> fileProperties;
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  QSettings settings;
  const int count = settings.beginReadArray("RecentlyLoadedFiles/RecentFiles");
  for (int i = 0; i < count; ++i)
  {
    settings.setArrayIndex(i);
    qTarnelIO::IOProperties properties = settings.value("file").toMap();
    if (app)
    {
      // Undoes the conversion made by writeRecentlyLoadedFiles(). Settings hold paths relative to
      // the application's home where that method made them so, while the list in memory works with
      // absolute ones; the two methods must stay a matching pair.
      properties["fileName"] = app->toTarnelHomeAbsolutePath(properties.value("fileName").toString());
    }
    fileProperties << properties;
  }
  settings.endArray();
  return fileProperties;
}

void qTarnelMainWindowPrivate::writeRecentlyLoadedFiles(const QList<qTarnelIO::IOProperties>& fileProperties)
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  QSettings settings;
  // The size is given up front, so the stored count is right even for an empty list, for which the
  // loop writes nothing. A shorter list thus also replaces a longer one when it is read back.
  settings.beginWriteArray("RecentlyLoadedFiles/RecentFiles", fileProperties.size());
  for (int i = 0; i < fileProperties.size(); ++i)
  {
    settings.setArrayIndex(i);
    qTarnelIO::IOProperties properties = fileProperties.at(i);
    if (app)
    {
      properties["fileName"] = app->toTarnelHomeRelativePath(properties.value("fileName").toString());
    }
    settings.setValue("file", properties);
  }
  settings.endArray();
}

// Finds out whether closing would lose changes and describes them in the details for the message
// boxes. The answer depends on the nodes actually listed, not on the return values of the scene: a
// true result always comes with a non-empty text. Without a scene there is nothing to lose.
bool qTarnelMainWindowPrivate::isSceneContentModifiedSinceRead(QString& details)
{
  details.clear();
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  vtkKSDLScene* scene = app ? app->ksdlScene() : nullptr;
  if (!scene)
  {
    return false;
  }
  int listed = 0;
  vtkNew<vtkCollection> storableNodes;
  if (scene->GetStorableNodesModifiedSinceRead(storableNodes))
  {
    listed += listNodes(storableNodes, nullptr, qTarnelMainWindow::tr("Modifications in data files:"), details);
  }
  vtkNew<vtkCollection> modifiedNodes;
  if (scene->GetModifiedSinceRead(modifiedNodes))
  {
    // The storable nodes found above are passed as those to skip. A node changed in both respects
    // is then listed once, under the data files.
    listed +=
      listNodes(modifiedNodes, storableNodes, qTarnelMainWindow::tr("Modifications in the scene file:"), details);
  }
  return listed > 0;
}

// Decides whether closeEvent() may go on. Modified data brings up a box with three choices, of
// which only the exit button gives true; Cancel, Escape or closing the box leaves the application
// running. With an unmodified scene a plain confirmation is asked for, and its key in the settings
// lets the user turn it off.
bool qTarnelMainWindowPrivate::confirmCloseApplication()
{
  Q_Q(qTarnelMainWindow);
  QString details;
  if (this->isSceneContentModifiedSinceRead(details))
  {
    QMessageBox* box = new QMessageBox(QMessageBox::Warning, qTarnelMainWindow::tr("Save before exit?"),
      qTarnelMainWindow::tr("The scene has been modified. Do you want to save it before exit?"), QMessageBox::NoButton,
      q);
    QAbstractButton* saveButton = box->addButton(qTarnelMainWindow::tr("Save"), QMessageBox::ActionRole);
    QAbstractButton* exitButton =
      box->addButton(qTarnelMainWindow::tr("Exit (discard modifications)"), QMessageBox::ActionRole);
    box->addButton(qTarnelMainWindow::tr("Cancel exit"), QMessageBox::RejectRole);
    if (!details.isEmpty())
    {
      box->setDetailedText(details);
    }
    qTarnelApplication::runModal(box);
    QAbstractButton* clicked = box->clickedButton();
    // The clicked button is read before the box is released. That is why this box is not set to
    // delete itself on closing, unlike the one in confirmCloseScene(), where only the returned
    // number is used.
    box->deleteLater();
    if (clicked == saveButton)
    {
      // The user exits again once the data is saved.
      this->FileSaveSceneAction->trigger();
      return false;
    }
    return clicked == exitButton;
  }
  return ctkMessageBox::confirmExit("MainWindow/DontConfirmExit", q);
}

// True when the scene may be cleared. An unmodified scene needs no question. Otherwise the user
// can discard the changes, cancel, or save first, in which case the scene is closed only if
// openDialog() reports success.
bool qTarnelMainWindowPrivate::confirmCloseScene()
{
  Q_Q(qTarnelMainWindow);
  QString details;
  if (!this->isSceneContentModifiedSinceRead(details))
  {
    return true;
  }
  ctkMessageBox* box = new ctkMessageBox(q);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setIcon(QMessageBox::Question);
  box->setWindowTitle(qTarnelMainWindow::tr("Save before closing scene?"));
  box->setText(qTarnelMainWindow::tr("The scene has been modified. Do you want to save it before exit?"));
  box->addButton(qTarnelMainWindow::tr("Close scene (discard modifications)"), QMessageBox::AcceptRole);
  box->addButton(qTarnelMainWindow::tr("Save scene"), QMessageBox::RejectRole);
  box->addButton(QMessageBox::Cancel);
  if (!details.isEmpty())
  {
    box->setDetailedText(details);
  }
  box->setDontShowAgainVisible(true);
  box->setDontShowAgainSettingsKey("MainWindow/DontConfirmSceneClose");
  const int result = qTarnelApplication::runModal(box);
  // Result 0 stands for the button added first, "Close scene", so the order of the addButton()
  // calls matters. Cancel has its own standard value, and what remains is "Save scene", handled
  // below.
  if (result == 0)
  {
    return true;
  }
  if (result == QMessageBox::Cancel)
  {
    return false;
  }
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelIOManager* ioManager = app ? app->ioManager() : nullptr;
  return ioManager && ioManager->openDialog("NoFile", qTarnelFileDialog::Write, qTarnelIO::IOProperties());
}

// Derives the console colours from the application palette. It runs once during set-up and again
// at each palette change, so the console follows a switch between a light and a dark style.
void qTarnelMainWindowPrivate::updatePythonConsolePalette()
{
  Q_Q(qTarnelMainWindow);
  ctkPythonConsole* console = q->pythonConsole();
  if (!console)
  {
    return;
  }
  const QPalette palette = qApp->palette();
  console->setPromptColor(palette.color(QPalette::Highlight));
  console->setCommandTextColor(palette.color(QPalette::Link));
  console->setOutputTextColor(palette.color(QPalette::WindowText));
  console->setStdinTextColor(palette.color(QPalette::Disabled, QPalette::WindowText));
  console->setWelcomeTextColor(palette.color(QPalette::Disabled, QPalette::WindowText));
  // Dark text means a light background, on which a deeper red reads well; light text means a dark
  // background, which gets a paler red. The limit is half lightness: black text has 0.0 and takes
  // the first colour, white text has 1.0 and takes the second.
  const bool darkText = palette.color(QPalette::Active, QPalette::WindowText).lightnessF() < 0.5;
  console->setErrorTextColor(darkText ? QColor(240, 0, 0) : QColor(255, 68, 68));
}

void qTarnelMainWindowPrivate::setErrorLogIconHighlighted(bool highlighted)
{
  // Log entries can come in quick succession. Only a change of state touches the icon, so a series
  // of warnings updates it once.
  if (highlighted == this->ErrorLogIconHighlightedFlag)
  {
    return;
  }
  this->ErrorLogIconHighlightedFlag = highlighted;
  if (this->ErrorLogToggleViewAction)
  {
    this->ErrorLogToggleViewAction->setIcon(highlighted ? this->ErrorLogIconHighlighted : this->ErrorLogIcon);
  }
}

// Puts the module's action into the tool bar at the place its name has in FavoriteModules,
// whatever the order in which modules load. Nothing happens for a name that is not a favourite, a
// module not loaded yet or an action without an icon; onModuleLoaded() tries again once the module
// is there.
void qTarnelMainWindowPrivate::addFavoriteModule(const QString& moduleName)
{
  const int index = this->FavoriteModules.indexOf(moduleName);
  if (index < 0)
  {
    return;
  }
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  qTarnelModuleManager* moduleManager = app ? app->moduleManager() : nullptr;
  qTarnelAbstractModule* module =
    moduleManager ? qobject_cast<qTarnelAbstractModule*>(moduleManager->module(moduleName)) : nullptr;
  QAction* action = module ? module->action() : nullptr;
  if (!action || action->icon().isNull())
  {
    return;
  }
  QAction* before = nullptr;
  for (QAction* existing : this->ModuleToolBar->actions())
  {
    // Looks for the first action that ranks after the new one. With the favourites Data, Volumes,
    // Models and the bar holding Data and Models, Volumes (1) goes before Models (2). Actions that
    // are not favourites have index -1 and are passed over. Without a match the null pointer makes
    // insertAction() append. The data of each action must be its module name for this to work.
    if (this->FavoriteModules.indexOf(existing->data().toString()) > index)
    {
      before = existing;
      break;
    }
  }
  this->ModuleToolBar->insertAction(before, action);
  // The tool bar becomes the parent and owner of the action, so the action is destroyed with the
  // bar at the latest.
  action->setParent(this->ModuleToolBar);
}

//-----------------------------------------------------------------------------
// qTarnelMainWindow

qTarnelMainWindow::qTarnelMainWindow(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelMainWindowPrivate(*this))
{
  Q_D(qTarnelMainWindow);
  d->init();
}

// For a subclass with a private object of its own. Unlike the public constructor it does not run
// init(), so the widgets do not exist until the caller has run it.
qTarnelMainWindow::qTarnelMainWindow(qTarnelMainWindowPrivate* pimpl, QWidget* parent)
  : Superclass(parent)
  , d_ptr(pimpl)
{
}

qTarnelMainWindow::~qTarnelMainWindow()
{
  Q_D(qTarnelMainWindow);
  qTarnelApplication* app = qTarnelApplication::application();
  // The children of the window go after this destructor: what they report
  // (log entries, unloaded modules, layout changes) no longer reaches it.
  if (app)
  {
    // Naming this window as receiver, with no signal and no slot, drops every connection from the
    // sender to it, including the lambdas that use the window as context object.
    QObject::disconnect(app, nullptr, this, nullptr);
    QObject::disconnect(app->errorLogModel(), nullptr, this, nullptr);
    QObject::disconnect(app->coreIOManager(), nullptr, this, nullptr);
    QObject::disconnect(app->moduleManager(), nullptr, this, nullptr);
  }
  if (d->LayoutManager)
  {
    QObject::disconnect(d->LayoutManager, nullptr, this, nullptr);
  }
  if (d->ErrorLogWidget)
  {
    QObject::disconnect(d->ErrorLogWidget, nullptr, this, nullptr);
  }
  if (d->ErrorLogDockWidget)
  {
    QObject::disconnect(d->ErrorLogDockWidget, nullptr, this, nullptr);
  }
  if (ctkPythonConsole* console = this->pythonConsole())
  {
    QObject::disconnect(console, nullptr, this, nullptr);
    // eventFilter() was installed by setupMenuActions(). The console outlives the window, and the
    // hide() below would otherwise still pass through it.
    console->removeEventFilter(this);
    // The console is the application's: it does not go with its dock.
    if (d->PythonConsoleDockWidget && d->PythonConsoleDockWidget->widget() == console)
    {
      // Done only if the console is still in this dock. Hiding comes before removing the parent,
      // since a widget without a parent is a window of its own and should not appear as one.
      d->PythonConsoleDockWidget->setWidget(nullptr);
      console->hide();
      console->setParent(nullptr);
    }
  }
}

qTarnelModuleSelectorToolBar* qTarnelMainWindow::moduleSelector() const
{
  Q_D(const qTarnelMainWindow);
  return d->ModuleSelectorToolBar;
}

// Asks the application each time instead of keeping a pointer, so callers must expect null, for
// instance when the application has no Python console.
ctkPythonConsole* qTarnelMainWindow::pythonConsole() const
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  return app ? app->pythonConsole() : nullptr;
}

ctkErrorLogWidget* qTarnelMainWindow::errorLogWidget() const
{
  Q_D(const qTarnelMainWindow);
  return d->ErrorLogWidget;
}

QDockWidget* qTarnelMainWindow::errorLogDockWidget() const
{
  Q_D(const qTarnelMainWindow);
  return d->ErrorLogDockWidget;
}

//-----------------------------------------------------------------------------
// File and scene actions

namespace
{
// Common path of the load and save actions. False when there is no application or no IO manager,
// otherwise whatever the dialog reports.
bool openIODialog(const QString& fileType, qTarnelFileDialog::IOAction action,
  const qTarnelIO::IOProperties& properties = qTarnelIO::IOProperties())
{
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelIOManager* ioManager = app ? app->ioManager() : nullptr;
  return ioManager && ioManager->openDialog(fileType, action, properties);
}

/// Runs a file dialog through the application's modal runner; the first
/// selected file, or an empty text when the dialog was cancelled.
QString runFileDialog(QFileDialog* dialog)
{
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  const int result = qTarnelApplication::runModal(dialog);
  const QStringList files = dialog->selectedFiles();
  // A cancelled dialog can still report a selected file or folder. The result code is therefore
  // checked too, and callers may take a non-empty text as a confirmed choice.
  return result == QDialog::Accepted && !files.isEmpty() ? files.first() : QString();
}
} // namespace

void qTarnelMainWindow::on_FileAddDataAction_triggered()
{
  openIODialog("NoFile", qTarnelFileDialog::Read);
}

void qTarnelMainWindow::on_FileLoadDataAction_triggered()
{
  openIODialog("NoFile", qTarnelFileDialog::Read);
}

void qTarnelMainWindow::on_FileImportSceneAction_triggered()
{
  qTarnelApplication* app = qTarnelApplication::application();
  if (app && app->ioManager())
  {
    app->ioManager()->openAddSceneDialog();
  }
}

void qTarnelMainWindow::on_FileLoadSceneAction_triggered()
{
  qTarnelApplication* app = qTarnelApplication::application();
  if (app && app->ioManager())
  {
    app->ioManager()->openLoadSceneDialog();
  }
}

void qTarnelMainWindow::on_FileAddVolumeAction_triggered()
{
  qTarnelIO::IOProperties properties;
  properties["multipleFiles"] = true;
  openIODialog("VolumeFile", qTarnelFileDialog::Read, properties);
}

void qTarnelMainWindow::on_FileAddTransformAction_triggered()
{
  openIODialog("TransformFile", qTarnelFileDialog::Read);
}

void qTarnelMainWindow::on_FileSaveSceneAction_triggered()
{
  openIODialog("NoFile", qTarnelFileDialog::Write);
}

void qTarnelMainWindow::on_FileExitAction_triggered()
{
  this->close();
}

void qTarnelMainWindow::on_LoadDICOMAction_triggered()
{
  qTarnelApplication* app = qTarnelApplication::application();
  if (app && app->layoutManager())
  {
    app->layoutManager()->setCurrentModule("DICOM");
  }
}

void qTarnelMainWindow::on_TDBSaveToDirectoryAction_triggered()
{
  qTarnelApplication* app = qTarnelApplication::application();
  if (!app)
  {
    return;
  }
  QFileDialog dialog(this, tr("Tarnel Data Bundle Directory (Select Empty Directory)"), app->temporaryPath());
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  const QString directory = runFileDialog(&dialog);
  if (directory.isEmpty())
  {
    std::cout << "No directory name chosen!" << std::endl;
    return;
  }
  // Saving into a folder that holds files may replace them: ask first.
  if (!QDir(directory).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
  {
    QMessageBox box(QMessageBox::Warning, tr("Save Scene To Directory"),
      tr("The directory %1 is not empty. Files in it may be replaced. Save the scene there anyway?").arg(directory),
      QMessageBox::Save | QMessageBox::Cancel, this);
    // Cancel is the default button, so pressing Enter by habit does not replace files.
    box.setDefaultButton(QMessageBox::Cancel);
    if (qTarnelApplication::runModal(&box) != QMessageBox::Save)
    {
      std::cout << "Saving to a directory that is not empty was cancelled." << std::endl;
      return;
    }
  }
  qTarnelIO::IOProperties properties;
  if (qTarnelLayoutManager* layoutManager = app->layoutManager())
  {
    // The picture of the views is taken only after the dialogs are finished, right before saving.
    // Without a layout manager the scene is saved without one.
    properties["screenShot"] = ctk::grabVTKWidget(layoutManager->viewport());
  }
  properties["fileName"] = directory;
  app->coreIOManager()->saveNodes("SceneFile", properties);
}

void qTarnelMainWindow::on_TDBSaveToKSBAction_triggered()
{
  qTarnelApplication* app = qTarnelApplication::application();
  if (!app)
  {
    return;
  }
  QFileDialog dialog(this, tr("Save Data Bundle File"), QString(), tr("KSDL Scene Bundle (*.ksb)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  QString fileName = runFileDialog(&dialog);
  if (fileName.isEmpty())
  {
    std::cout << "No directory name chosen!" << std::endl;
    return;
  }
  // The dialog accepts any name, and the ending is added where it is absent: "case" becomes
  // "case.ksb" and "case.v2" becomes "case.v2.ksb".
  if (!fileName.endsWith(".ksb"))
  {
    fileName += ".ksb";
  }
  qTarnelIO::IOProperties properties;
  properties["fileName"] = fileName;
  app->coreIOManager()->saveNodes("SceneFile", properties);
}

void qTarnelMainWindow::on_FileCloseSceneAction_triggered()
{
  Q_D(qTarnelMainWindow);
  if (!d->confirmCloseScene())
  {
    return;
  }
  qDebug("Close main KSDL scene");
  qTarnelApplication* app = qTarnelApplication::application();
  if (!app || !app->ksdlScene())
  {
    return;
  }
  // The scene object itself stays and is only emptied, so widgets connected to it need no new
  // scene. Its address and the default file type are reset as well, so that they do not carry over
  // from the closed scene.
  app->ksdlScene()->Clear(false);
  app->ksdlScene()->SetURL("");
  app->coreIOManager()->setDefaultSceneFileType(tr("KSDL Scene") + " (.ksdl)");
}

void qTarnelMainWindow::on_EditUndoAction_triggered()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  if (app && app->ksdlScene())
  {
    app->ksdlScene()->Undo();
  }
}

void qTarnelMainWindow::on_EditRedoAction_triggered()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  if (app && app->ksdlScene())
  {
    app->ksdlScene()->Redo();
  }
}

namespace
{
/// Posts a press and a release of Ctrl+\a key to the focused widget.
void postShortcut(Qt::Key key)
{
  // Cut, copy and paste have no logic of their own: the focused widget receives the key strokes
  // and applies its own handling of Ctrl+X, C or V. Without a focused widget nothing happens.
  // postEvent() takes ownership of the events, so they must be allocated with new and not deleted
  // here.
  QWidget* focused = QApplication::focusWidget();
  if (!focused)
  {
    return;
  }
  QApplication::postEvent(focused, new QKeyEvent(QEvent::KeyPress, key, Qt::ControlModifier, QString(), false, 1));
  QApplication::postEvent(focused, new QKeyEvent(QEvent::KeyRelease, key, Qt::ControlModifier, QString(), false, 1));
}
} // namespace

void qTarnelMainWindow::on_CutAction_triggered()
{
  postShortcut(Qt::Key_X);
}

void qTarnelMainWindow::on_CopyAction_triggered()
{
  postShortcut(Qt::Key_C);
}

void qTarnelMainWindow::on_PasteAction_triggered()
{
  postShortcut(Qt::Key_V);
}

void qTarnelMainWindow::on_EditRecordMacroAction_triggered()
{
  qTarnelApplication* app = qTarnelApplication::application();
  if (app && app->testingUtility())
  {
    app->testingUtility()->recordTestsBySuffix("xml");
  }
}

void qTarnelMainWindow::on_EditPlayMacroAction_triggered()
{
  qTarnelApplication* app = qTarnelApplication::application();
  if (app && app->testingUtility())
  {
    app->testingUtility()->openPlayerDialog();
  }
}

// Makes a file the newest entry of the recent list. Earlier entries for the same file are removed
// first, so opening it again moves it to the top of the menu. The list is then shortened, shown
// and written to the settings at once, not only on exit. Properties without a file name are
// ignored.
void qTarnelMainWindow::addFileToRecentFiles(qTarnelIO::IOProperties fileProperties)
{
  Q_D(qTarnelMainWindow);
  const QString fileName = fileProperties.value("fileName").toString();
  if (fileName.isEmpty())
  {
    return;
  }
  // Runs backwards because removeAt() moves the later entries down; counting up would skip the one
  // after each removal.
  for (int i = d->RecentlyLoadedFileProperties.size() - 1; i >= 0; --i)
  {
    if (sameFile(d->RecentlyLoadedFileProperties.at(i).value("fileName").toString(), fileName))
    {
      d->RecentlyLoadedFileProperties.removeAt(i);
    }
  }
  d->RecentlyLoadedFileProperties << fileProperties;
  d->filterRecentlyLoadedFileProperties();
  d->setupRecentlyLoadedMenu(d->RecentlyLoadedFileProperties);
  qTarnelMainWindowPrivate::writeRecentlyLoadedFiles(d->RecentlyLoadedFileProperties);
}

void qTarnelMainWindow::onFileRecentLoadedActionTriggered()
{
  Q_D(qTarnelMainWindow);
  // sender() is valid only while a signal is being delivered, so this slot cannot be called
  // directly: without a sending action it returns at once.
  QAction* action = qobject_cast<QAction*>(this->sender());
  if (!action)
  {
    return;
  }
  // Only the "Clear History" entry carries this property. It is told apart by the presence of the
  // property, not by its text, which is translated.
  if (action->property("clearMenu").isValid())
  {
    d->RecentlyLoadedFileProperties.clear();
    d->setupRecentlyLoadedMenu(d->RecentlyLoadedFileProperties);
    return;
  }
  const qTarnelIO::IOProperties properties = action->property("fileParameters").toMap();
  const QString fileType = properties.value("fileType").toString();
  qTarnelApplication* app = qTarnelApplication::application();
  if (!app || !app->ioManager())
  {
    return;
  }
  vtkNew<vtkKSDLMessageCollection> messages;
  // Loads with the type and options stored with the entry, so a file opens the way it was first
  // loaded. Messages are collected and shown together with the result.
  const bool success = app->ioManager()->loadNodes(fileType, properties, nullptr, messages);
  qTarnelIOManager::showLoadNodesResultDialog(success, messages);
}

void qTarnelMainWindow::onNewFileLoaded(qTarnelIO::IOProperties fileProperties)
{
  this->addFileToRecentFiles(fileProperties);
}

void qTarnelMainWindow::onFileSaved(qTarnelIO::IOProperties fileProperties)
{
  const QString fileName = fileProperties.value("fileName").toString();
  // Only scene files are remembered after saving. The other files written along with a scene would
  // otherwise fill the recent list.
  if (!fileName.endsWith(".ksdl", Qt::CaseInsensitive) && !fileName.endsWith(".ksb", Qt::CaseInsensitive))
  {
    return;
  }
  // A fresh map with just the name and the type. Other options of the save stay out of the
  // settings, and the entry can be passed to loadNodes() as it is.
  qTarnelIO::IOProperties properties;
  properties["fileName"] = fileName;
  properties["fileType"] = QString("SceneFile");
  this->addFileToRecentFiles(properties);
}

void qTarnelMainWindow::onKSDLSceneModified(vtkObject*) {}

void qTarnelMainWindow::closeEvent(QCloseEvent* event)
{
  Q_D(qTarnelMainWindow);
  // Once a close is under way, further close events return here and keep their default accepted
  // state, so the user is not asked twice. Only a refused confirmation clears the flag again.
  if (d->IsClosing)
  {
    return;
  }
  d->IsClosing = true;
  if (!d->confirmCloseApplication())
  {
    event->ignore();
    d->IsClosing = false;
    return;
  }
  // The module selection changes before the state is stored, so saveGUIState() records the window
  // as it is after that change.
  d->ModuleSelectorToolBar->selectModule("");
  this->saveGUIState(false);
  event->accept();
  // Deferred to the event loop, so that this close event is finished before the remaining windows,
  // such as a separate Python console, are asked to close.
  QTimer::singleShot(0, qApp, &QApplication::closeAllWindows);
}

void qTarnelMainWindow::dragEnterEvent(QDragEnterEvent* event)
{
  qTarnelApplication* app = qTarnelApplication::application();
  if (app && app->ioManager())
  {
    app->ioManager()->dragEnterEvent(event);
  }
}

void qTarnelMainWindow::dropEvent(QDropEvent* event)
{
  qTarnelApplication* app = qTarnelApplication::application();
  if (app && app->ioManager())
  {
    app->ioManager()->dropEvent(event);
  }
}

//-----------------------------------------------------------------------------
// Layouts

void qTarnelMainWindow::setupMenuActions()
{
  Q_D(qTarnelMainWindow);
  for (const LayoutActionId& entry : LayoutActionIds)
  {
    (d->*(entry.Action))->setData(entry.Layout);
  }
  d->setErrorLogIconHighlighted(false);
  if (ctkPythonConsole* console = this->pythonConsole())
  {
    console->installEventFilter(this);
  }
  qTarnelApplication* app = qTarnelApplication::application();
  // The settings are read once here, so a change becomes visible in the menu with the next main
  // window. A missing key counts as false and hides the entry.
  const bool extensionsManagerEnabled =
    app && app->revisionUserSettings() && app->revisionUserSettings()->value("Extensions/ManagerEnabled").toBool();
  d->ViewExtensionsManagerAction->setVisible(extensionsManagerEnabled);

  // Either the command line or the stored setting is enough to show the macro actions. The event
  // player for module widgets is registered only then.
  const bool qtTesting = (app && app->commandOptions() && app->commandOptions()->enableQtTesting()) ||
                         QSettings().value("QtTesting/Enabled").toBool();
  d->EditPlayMacroAction->setVisible(qtTesting);
  d->EditRecordMacroAction->setVisible(qtTesting);
  if (qtTesting && app && app->testingUtility())
  {
    app->testingUtility()->addPlayer(new qTarnelCLIModuleWidgetEventPlayer());
  }
}

void qTarnelMainWindow::onLayoutActionTriggered(QAction* action)
{
  Q_D(qTarnelMainWindow);
  bool found = false;
  for (QAction* entry : d->LayoutMenu->actions())
  {
    // Entries of the compare submenus arrive here as well, because QMenu also signals them through
    // the parent menu. Their data is a number of viewers: "3 viewers" would select layout 3, the
    // Four-Up one. Only actions whose text is found at the top level of the menu go on.
    if (entry->text() == action->text())
    {
      found = true;
      break;
    }
  }
  if (found && !action->data().isNull())
  {
    this->setLayout(action->data().toInt());
    // A view that was maximized would keep the new layout from showing in full, so the maximized
    // state is dropped with each layout chosen by the user.
    this->removeAllMaximizedViewNodes();
  }
}

void qTarnelMainWindow::onLayoutCompareActionTriggered(QAction* action)
{
  Q_D(qTarnelMainWindow);
  // The layout comes from the parent action and the number of rows from the chosen entry: "4
  // viewers" selects layout 12 with 4 rows.
  this->setLayout(d->ViewLayoutCompareAction->data().toInt());
  this->removeAllMaximizedViewNodes();
  this->setLayoutNumberOfCompareViewRows(action->data().toInt());
}

void qTarnelMainWindow::onLayoutCompareGridActionTriggered(QAction* action)
{
  Q_D(qTarnelMainWindow);
  this->setLayout(d->ViewLayoutCompareGridAction->data().toInt());
  this->removeAllMaximizedViewNodes();
  // One number serves both directions, so "3x3 viewers" sets 3 rows and 3 columns.
  this->setLayoutNumberOfCompareViewRows(action->data().toInt());
  this->setLayoutNumberOfCompareViewColumns(action->data().toInt());
}

void qTarnelMainWindow::setLayout(int layout)
{
  qTarnelApplication* app = qTarnelApplication::application();
  if (app && app->layoutManager())
  {
    app->layoutManager()->setLayout(layout);
  }
}

void qTarnelMainWindow::removeAllMaximizedViewNodes()
{
  qTarnelApplication* app = qTarnelApplication::application();
  if (app && app->layoutManager())
  {
    app->layoutManager()->removeAllMaximizedViewNodes();
  }
}

void qTarnelMainWindow::setLayoutNumberOfCompareViewRows(int count)
{
  qTarnelApplication* app = qTarnelApplication::application();
  if (app && app->layoutManager())
  {
    app->layoutManager()->setLayoutNumberOfCompareViewRows(count);
  }
}

void qTarnelMainWindow::setLayoutNumberOfCompareViewColumns(int count)
{
  qTarnelApplication* app = qTarnelApplication::application();
  if (app && app->layoutManager())
  {
    app->layoutManager()->setLayoutNumberOfCompareViewColumns(count);
  }
}

// Makes the layout button show the current layout, whether it was set from the menu, from the
// stored settings or by other code. Actions with a submenu are passed over, so for the compare
// layouts the button keeps its former action.
void qTarnelMainWindow::onLayoutChanged(int layout)
{
  Q_D(qTarnelMainWindow);
  for (QAction* action : d->LayoutMenu->actions())
  {
    if (!action->menu() && !action->data().isNull() && action->data().toInt() == layout)
    {
      d->LayoutButton->setDefaultAction(action);
      return;
    }
  }
}

//-----------------------------------------------------------------------------
// Modules

void qTarnelMainWindow::setHomeModuleCurrent()
{
  Q_D(qTarnelMainWindow);
  QString home = QSettings().value("Modules/HomeModule").toString();
  // A home module that this installation does not have (the default one
  // may be missing) gives way to the Data module, the default editor of
  // every node, rather than to an empty panel.
  qTarnelModuleManager* manager =
    qTarnelCoreApplication::application() ? qTarnelCoreApplication::application()->moduleManager() : nullptr;
  const QStringList loaded = manager ? manager->modulesNames() : QStringList();
  if (!home.isEmpty() && manager && !loaded.contains(home) && loaded.contains("Data"))
  {
    home = "Data";
  }
  d->ModuleSelectorToolBar->selectModule(home);
}

void qTarnelMainWindow::on_ModuleHomeAction_triggered()
{
  this->setHomeModuleCurrent();
}

void qTarnelMainWindow::onModuleLoaded(QString moduleName)
{
  Q_D(qTarnelMainWindow);
  // Modules can load after restoreGUIState() has read the favourites, so their actions are added
  // one by one as they arrive.
  if (d->FavoriteModules.contains(moduleName))
  {
    d->addFavoriteModule(moduleName);
  }
}

void qTarnelMainWindow::onModuleAboutToBeUnloaded(QString moduleName)
{
  Q_D(qTarnelMainWindow);
  // A module about to go must not stay selected, or the panel would keep showing it. The selection
  // changes while the module still exists.
  if (d->ModuleSelectorToolBar->selectedModule() == moduleName)
  {
    d->ModuleSelectorToolBar->selectModule("");
  }
  for (QAction* action : d->ModuleToolBar->actions())
  {
    // Relies on the data of each action being its module name, as addFavoriteModule() does. The
    // loop runs over a copy of the action list, so removing an action within it is fine.
    if (action->data().toString() == moduleName)
    {
      d->ModuleToolBar->removeAction(action);
      return;
    }
  }
}

void qTarnelMainWindow::on_FavoriteModulesChanged()
{
  Q_D(qTarnelMainWindow);
  // Reads the list anew and rebuilds the whole tool bar, since names may have been added, removed
  // or moved. removeAction() does not delete the actions, so a module that is still a favourite
  // gets the same one back.
  d->FavoriteModules = QSettings().value("Modules/FavoriteModules").toStringList();
  for (QAction* action : d->ModuleToolBar->actions())
  {
    d->ModuleToolBar->removeAction(action);
  }
  for (const QString& name : d->FavoriteModules)
  {
    d->addFavoriteModule(name);
  }
}

void qTarnelMainWindow::on_FileFavoriteModulesAction_triggered()
{
  qTarnelApplication* app = qTarnelApplication::application();
  if (app)
  {
    app->openSettingsDialog(QCoreApplication::translate("qTarnelApplication", "Modules"));
  }
}

void qTarnelMainWindow::on_EditApplicationSettingsAction_triggered()
{
  qTarnelApplication* app = qTarnelApplication::application();
  if (app)
  {
    app->openSettingsDialog();
  }
}

void qTarnelMainWindow::on_ViewExtensionsManagerAction_triggered()
{
  qTarnelApplication* app = qTarnelApplication::application();
  if (app)
  {
    app->openExtensionsManagerDialog();
  }
}

void qTarnelMainWindow::setExtensionUpdatesAvailable(bool updateAvailable)
{
  Q_D(qTarnelMainWindow);
  qTarnelApplication* app = qTarnelApplication::application();
  if (!app || !app->revisionUserSettings() || !app->revisionUserSettings()->value("Extensions/ManagerEnabled").toBool())
  {
    return;
  }
  // The property remembers the state last shown. It is not set before the first call, so that call
  // sets the icon even for false; later calls with the same value change nothing.
  const QVariant current = d->ViewExtensionsManagerAction->property("extensionUpdateAvailable");
  if (current.isValid() && current.toBool() == updateAvailable)
  {
    return;
  }
  d->ViewExtensionsManagerAction->setProperty("extensionUpdateAvailable", updateAvailable);
  d->ViewExtensionsManagerAction->setIcon(
    QIcon(updateAvailable ? ":/Icons/ExtensionNotificationIcon.png" : ":/Icons/ExtensionDefaultIcon.png"));
}

//-----------------------------------------------------------------------------
// Error log and Python console

void qTarnelMainWindow::onWarningsOrErrorsOccurred(ctkErrorLogLevel::LogLevel logLevel)
{
  Q_D(qTarnelMainWindow);
  // The levels rise with severity, so this covers warnings and everything worse. Information and
  // debug entries leave the icon as it is.
  if (logLevel > ctkErrorLogLevel::Info)
  {
    d->setErrorLogIconHighlighted(true);
  }
}

void qTarnelMainWindow::onUserViewedErrorLog()
{
  Q_D(qTarnelMainWindow);
  d->setErrorLogIconHighlighted(false);
}

void qTarnelMainWindow::onErrorLogToggled(bool shown)
{
  Q_D(qTarnelMainWindow);
  // The toggle action of a dock hides it by itself, so only showing needs more work: bringing the
  // log to the front, giving its table the focus and resetting the icon, as the user now sees the
  // entries.
  if (!shown)
  {
    return;
  }
  d->ErrorLogDockWidget->show();
  d->ErrorLogDockWidget->activateWindow();
  d->ErrorLogDockWidget->raise();
  if (QTableView* table = d->ErrorLogDockWidget->findChild<QTableView*>())
  {
    table->setFocus();
  }
  d->setErrorLogIconHighlighted(false);
}

void qTarnelMainWindow::onErrorLogDockWidgetAreaChanged(Qt::DockWidgetArea area)
{
  Q_D(qTarnelMainWindow);
  // At the sides the dock is tall and narrow, so the parts of the log are stacked; at the top or
  // bottom it is wide, so they sit side by side. A floating dock reports no area and keeps its
  // last orientation.
  switch (area)
  {
    case Qt::LeftDockWidgetArea:
    case Qt::RightDockWidgetArea: d->ErrorLogWidget->setLayoutOrientation(Qt::Vertical); break;
    case Qt::TopDockWidgetArea:
    case Qt::BottomDockWidgetArea: d->ErrorLogWidget->setLayoutOrientation(Qt::Horizontal); break;
    default: break;
  }
}

void qTarnelMainWindow::onPythonConsoleToggled(bool shown)
{
  Q_D(qTarnelMainWindow);
  ctkPythonConsole* console = this->pythonConsole();
  if (!console)
  {
    qCritical() << Q_FUNC_INFO << " failed: python console is not available";
    return;
  }
  // Without a dock the action is a plain tick, and showing and hiding the window is done here.
  // With a dock its own toggle action hides it, and only bringing it to the front is left for the
  // code below.
  if (!d->PythonConsoleDockWidget)
  {
    if (shown)
    {
      console->show();
      console->activateWindow();
      console->raise();
    }
    else
    {
      console->hide();
    }
    return;
  }
  if (shown)
  {
    d->PythonConsoleDockWidget->show();
    d->PythonConsoleDockWidget->activateWindow();
    d->PythonConsoleDockWidget->raise();
    if (QTextEdit* edit = console->findChild<QTextEdit*>())
    {
      edit->setFocus();
    }
  }
}

void qTarnelMainWindow::onPythonConsoleUserInput(QString command)
{
  if (command.isEmpty())
  {
    return;
  }
  // What the user types may hold secrets: the entry stays in the error log
  // of the run and never reaches the log file.
  qTarnelApplication* app = qTarnelApplication::application();
  // The separate "log to file" argument needs this concrete model class. With another model
  // nothing is recorded, rather than letting the text reach the file by the ordinary path.
  ctkErrorLogModel* model = app ? qobject_cast<ctkErrorLogModel*>(app->errorLogModel()) : nullptr;
  if (model)
  {
    const QString text = QString("Python console user input: %1").arg(command);
    // The debug level is below the one that lights up the error icon, so typing commands does not
    // make the log look alarming.
    model->addEntry(QDateTime::currentDateTime(), ctkErrorLogAbstractMessageHandler::currentThreadId(),
      ctkErrorLogLevel::Debug, "Python console", ctkErrorLogContext(text), text, false);
  }
}

bool qTarnelMainWindow::eventFilter(QObject* object, QEvent* event)
{
  Q_D(qTarnelMainWindow);
  if (object == this->pythonConsole() && event->type() == QEvent::Hide && d->PythonConsoleToggleViewAction)
  {
    // The console has already been hidden here, for example by closing its window. Blocking the
    // signals takes the tick away without calling onPythonConsoleToggled() for something that has
    // just happened. The former blocking state is restored, and the event itself goes on as usual.
    const bool wasBlocked = d->PythonConsoleToggleViewAction->blockSignals(true);
    d->PythonConsoleToggleViewAction->setChecked(false);
    d->PythonConsoleToggleViewAction->blockSignals(wasBlocked);
  }
  return this->Superclass::eventFilter(object, event);
}

void qTarnelMainWindow::pythonConsoleInitialDisplay()
{
  Q_D(qTarnelMainWindow);
  qTarnelApplication* app = qTarnelApplication::application();
  if (!app || qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_PythonDisabled))
  {
    return;
  }
  // Opens the console at the first show only if the command line asks for it and it has a dock.
  if (app->commandOptions() && app->commandOptions()->showPythonConsole() && d->PythonConsoleDockWidget)
  {
    d->PythonConsoleDockWidget->show();
  }
}

void qTarnelMainWindow::changeEvent(QEvent* event)
{
  Q_D(qTarnelMainWindow);
  if (event->type() == QEvent::PaletteChange)
  {
    d->updatePythonConsolePalette();
  }
  this->Superclass::changeEvent(event);
}

//-----------------------------------------------------------------------------
// First show and window state

void qTarnelMainWindowPrivate::applyFirstStartGeometry()
{
  Q_Q(qTarnelMainWindow);
  // Most of the screen, centred; the module panel a quarter of the window.
  QScreen* screen = q->screen() ? q->screen() : QGuiApplication::primaryScreen();
  if (screen && !q->isMaximized() && !q->isFullScreen())
  {
    const QRect available = screen->availableGeometry();
    const QSize size(qRound(available.width() * 0.9), qRound(available.height() * 0.9));
    // The window grows to its minimum size if 90 percent of the screen is too small for it, but
    // the screen has the last word. An available area of 1920 by 1040 gives 1728 by 936.
    q->resize(size.expandedTo(q->minimumSizeHint()).boundedTo(available.size()));
    q->move(available.center() - QPoint(q->width() / 2, q->height() / 2));
  }
  if (this->PanelDockWidget && !this->PanelDockWidget->isFloating())
  {
    // Wide enough for the module shown first where the screen allows it;
    // the views keep most of a small screen, and the module scrolls sideways.
    int width = qMax(qBound(320, q->width() / 4, 480), this->PanelDockWidget->sizeHint().width());
    // The cap comes last and so wins over the width the module asks for. In a window 1728 wide a
    // quarter is 432; a module wanting 500 gets 500, below the cap of 691. In a window 922 wide
    // the quarter, 230, is raised to 320, and a module wanting 400 is held at 368.
    width = qMin(width, q->width() * 2 / 5);
    q->resizeDocks({ this->PanelDockWidget }, { width }, Qt::Horizontal);
  }
}

void qTarnelMainWindow::showEvent(QShowEvent* event)
{
  Q_D(qTarnelMainWindow);
  this->Superclass::showEvent(event);
  // A window is shown again each time it returns from being hidden. All that follows belongs to
  // the first time alone.
  if (d->WindowInitialShowCompleted)
  {
    return;
  }
  d->WindowInitialShowCompleted = true;
  // restoreGUIState() sets this when no usable geometry was stored. The size is settled before the
  // layout is switched on, so that the views are laid out for the final window.
  if (d->FirstStartGeometry)
  {
    d->applyFirstStartGeometry();
  }
  if (d->LayoutManager)
  {
    // Laying the views out resizes each of them several times; an OpenGL
    // view draws its scene at every resize while the window takes updates.
    // The views are drawn at their final size when the window is painted
    // once the layout is in place.
    const bool updatesWereEnabled = this->updatesEnabled();
    this->setUpdatesEnabled(false);
    // Ends the disabled state from setupLayoutManager(). The layout restored from the settings
    // takes effect here, and refresh() brings the views in line with it. The former update state
    // is put back, not simply set to true, in case a caller had turned updates off.
    d->LayoutManager->setEnabled(true);
    d->LayoutManager->refresh();
    this->setUpdatesEnabled(updatesWereEnabled);
  }
  this->disclaimer();
  this->pythonConsoleInitialDisplay();
  qTarnelApplication* app = qTarnelApplication::application();
  if (qTarnelExtensionsManagerModel* model = app ? app->extensionsManagerModel() : nullptr)
  {
    // The signal covers later results, while the direct call covers updates the model already
    // knows of, for which the signal may have gone out before.
    connect(model, SIGNAL(extensionUpdatesAvailable(bool)), this, SLOT(setExtensionUpdatesAvailable(bool)));
    this->setExtensionUpdatesAvailable(!model->availableUpdateExtensions().isEmpty());
  }
  emit this->initialWindowShown();
}

void qTarnelMainWindow::disclaimer()
{
  qTarnelApplication* app = qTarnelApplication::application();
  if (!app || qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_TestingEnabled))
  {
    return;
  }
  qTarnelCommandOptions* options = app->commandOptions();
  // A run with Python code or a script may have nobody at the screen, and a modal box would hold
  // it up. Test runs are left out above for the same reason.
  if (options && (!options->pythonCode().isEmpty() || !options->pythonScript().isEmpty()))
  {
    return;
  }
  const QString message = QString("Thank you for using %1!<br><br>This software is not intended for clinical use.")
                            .arg(app->mainApplicationDisplayName() + " " + QCoreApplication::applicationVersion());
  ctkMessageBox* box = new ctkMessageBox(this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setIcon(QMessageBox::Information);
  box->setText(message);
  box->setDontShowAgainVisible(true);
  box->setDontShowAgainSettingsKey("MainWindow/DontShowDisclaimerMessage");
  // Starting the box from the event loop lets showEvent() finish and initialWindowShown() go out
  // first; a direct exec() would hold both until the user answers. The box is the context object,
  // so nothing runs if it is deleted before the timer fires.
  QTimer::singleShot(0, box, &ctkMessageBox::exec);
}

// Writes the geometry, the arrangement and the layout unless the user turned this off; force
// overrides that setting. The list of recent files is stored in either case. The keys match those
// read by restoreGUIState().
void qTarnelMainWindow::saveGUIState(bool force)
{
  Q_D(qTarnelMainWindow);
  QSettings settings;
  settings.beginGroup("MainWindow");
  if (force || settings.value("RestoreGeometry", DefaultRestoreGeometry).toBool())
  {
    settings.setValue("geometry", this->saveGeometry());
    settings.setValue("windowState", this->saveState());
    if (d->LayoutManager)
    {
      settings.setValue("layout", d->LayoutManager->layout());
    }
  }
  settings.endGroup();
  qTarnelMainWindowPrivate::writeRecentlyLoadedFiles(d->RecentlyLoadedFileProperties);
}

// Applies the stored state. The docks and tool bars must exist already, as restoreState() finds
// them by object name and does not create them.
void qTarnelMainWindow::restoreGUIState(bool force)
{
  Q_D(qTarnelMainWindow);
  QSettings settings;
  settings.beginGroup("MainWindow");
  this->setToolButtonStyle(
    settings.value("ShowToolButtonText").toBool() ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
  if (force || settings.value("RestoreGeometry", DefaultRestoreGeometry).toBool())
  {
    // restoreGeometry() fails on an empty or damaged value, which is how a first start is
    // recognised. showEvent() then picks a size. If restoring is turned off, the flag is not
    // touched here.
    d->FirstStartGeometry = !this->restoreGeometry(settings.value("geometry").toByteArray());
    this->restoreState(settings.value("windowState").toByteArray());
    if (d->LayoutManager)
    {
      // A run that stored no layout starts with the Four-Up layout.
      this->setLayout(settings.value("layout", DefaultLayout).toInt());
    }
  }
  // The group has to end before the favourites are read: inside it the key would become
  // "MainWindow/Modules/FavoriteModules", which is never written here.
  settings.endGroup();
  d->FavoriteModules << settings.value("Modules/FavoriteModules").toStringList();
  d->RecentlyLoadedFileProperties << qTarnelMainWindowPrivate::readRecentlyLoadedFiles();
  // The number to keep may have been lowered since the list was stored, so it is shortened again
  // before the menu is built.
  d->filterRecentlyLoadedFileProperties();
  d->setupRecentlyLoadedMenu(d->RecentlyLoadedFileProperties);
}

void qTarnelMainWindow::restoreToolbars()
{
  Q_D(qTarnelMainWindow);
  // Returns to the arrangement init() recorded before any stored state was applied. This covers
  // the docks as well as the tool bars, but neither the window size nor the view layout.
  this->restoreState(d->DefaultWindowState);
}

void qTarnelMainWindow::on_WindowToolbarsResetToDefaultAction_triggered()
{
  this->restoreToolbars();
}

void qTarnelMainWindow::on_ShowStatusBarAction_triggered(bool show)
{
  this->statusBar()->setVisible(show);
}
