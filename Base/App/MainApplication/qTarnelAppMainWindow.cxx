/*
 * Builds the Help menu, the window's title and icon and the title bar of the module panel, and
 * answers the Help entries. The private part makes the actions from a table before the base form
 * is set up, then fills the menu and panel that the form provides. Triggering an entry runs the
 * slot whose name holds the action's object name, and the slot opens a page through the desktop or
 * runs a modal dialog. Object names in the table, the keys used while filling the menu and the
 * slot names must therefore agree letter for letter.
 */
#include "qTarnelAppMainWindow.h"
#include "qTarnelAppMainWindow_p.h"

#include <qKSDLWidget.h>
#include <qTarnelAboutDialog.h>
#include <qTarnelAbstractModule.h>
#include <qTarnelActionsDialog.h>
#include <qTarnelApplication.h>
#include <qTarnelErrorReportDialog.h>
#include <qTarnelModuleManager.h>

#include <QDesktopServices>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

namespace
{
// Pages of the community, outside the documentation.
const char* const ForumUrl = "https://forum.tarnel.org";
const char* const FeatureRequestsUrl = "https://forum.tarnel.org/c/support/feature-requests/9";
const char* const LicenseUrl = "https://github.com/Tarnel/Tarnel/blob/main/License.txt";
const char* const LinkedInUrl = "https://www.linkedin.com/feed/hashtag/?keywords=tarnel";
const char* const PublicationsUrl =
  "https://scholar.google.com/scholar?as_sdt=0%2C22&as_vis=1&q=%28%22tarnel%22%29+imaging&btnG=";

void openUrl(const QString& address)
{
  QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

// Joins the two parts as plain text, so path brings its own leading slash; an empty path opens the
// start page of the documentation.
void openDocumentation(const QString& path)
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  openUrl((app ? app->documentationBaseUrl() : QString()) + path);
}

// One row of the table below. The texts stay untranslated here: QT_TRANSLATE_NOOP only marks them
// for the translation tools, and setupUi() looks them up when it makes the actions.
struct HelpActionInfo
{
  // Serves twice: as the key of the map in setupUi() and as the middle of the slot name,
  // on_<ObjectName>_triggered.
  const char* ObjectName;
  const char* Text;
  // Null when the entry sets none; Qt then uses the action's text as its tool tip.
  const char* ToolTip;
};

// In creation order.
const HelpActionInfo HelpActions[] = {
  { "HelpKeyboardShortcutsAction", QT_TRANSLATE_NOOP("qTarnelAppMainWindow", "&Keyboard Shortcuts Reference"),
    QT_TRANSLATE_NOOP("qTarnelAppMainWindow", "Raise a window that lists commonly-used keyboard shortcuts.") },
  { "HelpDocumentationAction", QT_TRANSLATE_NOOP("qTarnelAppMainWindow", "Documentation"), nullptr },
  { "HelpQuickStartAction", QT_TRANSLATE_NOOP("qTarnelAppMainWindow", "Quick Start"), nullptr },
  { "HelpGetHelpAction", QT_TRANSLATE_NOOP("qTarnelAppMainWindow", "Get Help"), nullptr },
  { "HelpUserInterfaceAction", QT_TRANSLATE_NOOP("qTarnelAppMainWindow", "User Interface"), nullptr },
  { "HelpVisitTarnelForumAction", QT_TRANSLATE_NOOP("qTarnelAppMainWindow", "Visit the Tarnel Forum"), nullptr },
  { "HelpBrowseTutorialsAction", QT_TRANSLATE_NOOP("qTarnelAppMainWindow", "Browse Tutorials"),
    QT_TRANSLATE_NOOP("qTarnelAppMainWindow", "Raise the training pages in your favorite web browser") },
  { "HelpJoinUsOnLinkedInAction", QT_TRANSLATE_NOOP("qTarnelAppMainWindow", "Join Us on LinkedIn"), nullptr },
  { "HelpSearchFeatureRequestsAction", QT_TRANSLATE_NOOP("qTarnelAppMainWindow", "Search Feature Requests"), nullptr },
  { "HelpViewLicenseAction", QT_TRANSLATE_NOOP("qTarnelAppMainWindow", "View License"), nullptr },
  { "HelpHowToCiteAction", QT_TRANSLATE_NOOP("qTarnelAppMainWindow", "How to Cite"), nullptr },
  { "HelpTarnelPublicationsAction", QT_TRANSLATE_NOOP("qTarnelAppMainWindow", "Tarnel Publications"), nullptr },
  { "HelpAcknowledgmentsAction", QT_TRANSLATE_NOOP("qTarnelAppMainWindow", "Acknowledgments"), nullptr },
  { "HelpReportBugOrFeatureRequestAction", QT_TRANSLATE_NOOP("qTarnelAppMainWindow", "Report a Bug"),
    QT_TRANSLATE_NOOP("qTarnelAppMainWindow", "Report error or request enhancement or new feature.") },
  { "HelpAboutTarnelAppAction", QT_TRANSLATE_NOOP("qTarnelAppMainWindow", "About %1"),
    QT_TRANSLATE_NOOP("qTarnelAppMainWindow", "Provides a description of the Tarnel effort and its support.") },
};
} // namespace

//-----------------------------------------------------------------------------
qTarnelAppMainWindowPrivate::qTarnelAppMainWindowPrivate(qTarnelAppMainWindow& object)
  : Superclass(object)
{
}

qTarnelAppMainWindowPrivate::~qTarnelAppMainWindowPrivate() = default;

void qTarnelAppMainWindowPrivate::init()
{
  this->Superclass::init();
}

// The order of the steps matters: actions first, then the base form, then the work on
// PanelDockWidget and HelpMenu, which are touched only after the base call.
void qTarnelAppMainWindowPrivate::setupUi(QMainWindow* mainWindow)
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  const QString displayName = app ? app->mainApplicationDisplayName() : QCoreApplication::applicationName();

  // The actions exist before the base form connects the window's slots by
  // name: that is their only connection.
  QMap<QString, QAction*> actions;
  for (const HelpActionInfo& info : HelpActions)
  {
    // The window as parent owns the action and makes it a child that can be found by its object
    // name.
    QAction* action = new QAction(mainWindow);
    action->setObjectName(info.ObjectName);
    // The context must equal the one in the table's marks, or the lookup finds no translation and
    // returns the source text.
    QString text = QCoreApplication::translate("qTarnelAppMainWindow", info.Text);
    // Only this text holds a %1: with the display name "Tarnel", "About %1" becomes "About
    // Tarnel". Calling arg() on a text without a place marker would make Qt print a warning.
    if (QString(info.ObjectName) == "HelpAboutTarnelAppAction")
    {
      text = text.arg(displayName);
    }
    action->setText(text);
    if (info.ToolTip)
    {
      action->setToolTip(QCoreApplication::translate("qTarnelAppMainWindow", info.ToolTip));
    }
    actions[info.ObjectName] = action;
  }
  // The key sequence is translated too, so that a language can choose other keys; "Documentation"
  // is the hint that tells this "Ctrl+1" from others.
  actions["HelpDocumentationAction"]->setShortcut(
    QKeySequence(QCoreApplication::translate("qTarnelAppMainWindow", "Ctrl+1", "Documentation")));

  this->Superclass::setupUi(mainWindow);

  // Set after the base form, so that these values replace what the form may have set.
  mainWindow->setWindowTitle(displayName);
  mainWindow->setWindowIcon(QIcon(":/Icons/Medium/DesktopIcon.png"));

  // Module panel title bar: the logo, float and close buttons.
  QWidget* titleBar = new QWidget(this->PanelDockWidget);
  QHBoxLayout* titleLayout = new QHBoxLayout(titleBar);
  titleLayout->setContentsMargins(0, 0, 0, 0);
  titleLayout->setSpacing(1);
  QLabel* logo = new QLabel(titleBar);
  logo->setObjectName("LogoLabel");
  logo->setPixmap(qKSDLWidget::pixmapFromIcon(QIcon(":/ModulePanelLogo.png")));
  titleLayout->addWidget(logo);
  // The stretch takes the spare width, which keeps the logo at one end and both buttons at the
  // other.
  titleLayout->addStretch(0);
  QDockWidget* dock = this->PanelDockWidget;
  QPushButton* floatButton = new QPushButton(titleBar);
  floatButton->setFlat(true);
  floatButton->setIcon(mainWindow->style()->standardIcon(QStyle::SP_TitleBarNormalButton));
  floatButton->setMaximumSize(13, 13);
  floatButton->setIconSize(QSize(13, 13));
  // Passing dock as the context ends the connection when dock is destroyed, so the captured
  // pointer is not used after that.
  QObject::connect(floatButton, &QPushButton::clicked, dock, [dock]() { dock->setFloating(!dock->isFloating()); });
  titleLayout->addWidget(floatButton);
  QPushButton* closeButton = new QPushButton(titleBar);
  closeButton->setFlat(true);
  closeButton->setIcon(mainWindow->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  closeButton->setMaximumSize(13, 13);
  closeButton->setIconSize(QSize(13, 13));
  // Closing a dock widget hides it, and its toggle action can show it again.
  QObject::connect(closeButton, &QPushButton::clicked, dock, &QDockWidget::close);
  titleLayout->addWidget(closeButton);
  // A title bar widget replaces the style's own bar together with its buttons, hence the two made
  // above. Qt also draws no native frame around the floating panel while one is set.
  dock->setTitleBarWidget(titleBar);

  // The order seen by the user is decided here, not by the table. A row added to the table shows
  // up in no menu until it gets a line of its own here.
  QMenu* help = this->HelpMenu;
  help->addAction(actions["HelpDocumentationAction"]);
  help->addAction(actions["HelpQuickStartAction"]);
  help->addAction(actions["HelpGetHelpAction"]);
  help->addAction(actions["HelpUserInterfaceAction"]);
  help->addSeparator();
  help->addAction(actions["HelpKeyboardShortcutsAction"]);
  help->addAction(actions["HelpBrowseTutorialsAction"]);
  help->addSeparator();
  help->addAction(actions["HelpVisitTarnelForumAction"]);
  help->addAction(actions["HelpJoinUsOnLinkedInAction"]);
  help->addAction(actions["HelpSearchFeatureRequestsAction"]);
  help->addAction(actions["HelpReportBugOrFeatureRequestAction"]);
  help->addSeparator();
  help->addAction(actions["HelpViewLicenseAction"]);
  help->addAction(actions["HelpHowToCiteAction"]);
  help->addAction(actions["HelpTarnelPublicationsAction"]);
  help->addAction(actions["HelpAcknowledgmentsAction"]);
  help->addSeparator();
  help->addAction(actions["HelpAboutTarnelAppAction"]);

  QAction* about = actions["HelpAboutTarnelAppAction"];
  // The style's icon goes in first because fromTheme() takes it as the fallback: a desktop theme
  // without "help-about" leaves it in place.
  about->setIcon(mainWindow->style()->standardIcon(QStyle::SP_MessageBoxInformation));
  about->setIcon(QIcon::fromTheme("help-about", about->icon()));
  QAction* report = actions["HelpReportBugOrFeatureRequestAction"];
  report->setIcon(mainWindow->style()->standardIcon(QStyle::SP_MessageBoxQuestion));
  report->setIcon(QIcon::fromTheme("tools-report-bug", report->icon()));
}

//-----------------------------------------------------------------------------
qTarnelAppMainWindow::qTarnelAppMainWindow(QWidget* parent)
  : Superclass(new qTarnelAppMainWindowPrivate(*this), parent)
{
  Q_D(qTarnelAppMainWindow);
  // Called here and not from the base constructor, during which the object still has the base
  // class's meta-object and the Help slots could not be found by name.
  d->init();
}

// Leaves init() uncalled, since a subclass's own part does not exist yet at this point.
qTarnelAppMainWindow::qTarnelAppMainWindow(qTarnelAppMainWindowPrivate* pimpl, QWidget* parent)
  : Superclass(pimpl, parent)
{
}

qTarnelAppMainWindow::~qTarnelAppMainWindow() = default;

// Offers two groups of actions: those found anywhere below the window, and those of the modules.
void qTarnelAppMainWindow::on_HelpKeyboardShortcutsAction_triggered()
{
  qTarnelActionsDialog actionsDialog(this);
  actionsDialog.setActionsWithNoShortcutVisible(false);
  actionsDialog.setMenuActionsVisible(false);
  actionsDialog.addActions(this->findChildren<QAction*>(), "Tarnel Application");

  QList<QAction*> moduleActions;
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  qTarnelModuleManager* moduleManager = app ? app->moduleManager() : nullptr;
  if (moduleManager)
  {
    for (const QString& name : moduleManager->modulesNames())
    {
      // The cast gives null for a null pointer and for a module that is not of the GUI class, so
      // such names are skipped.
      if (qTarnelAbstractModule* module = qobject_cast<qTarnelAbstractModule*>(moduleManager->module(name)))
      {
        moduleActions << module->action();
      }
    }
  }
  // Without a module action the second group is left out.
  if (!moduleActions.isEmpty())
  {
    actionsDialog.addActions(moduleActions, "Modules");
  }
  qTarnelApplication::runModal(&actionsDialog);
}

void qTarnelAppMainWindow::on_HelpBrowseTutorialsAction_triggered()
{
  openDocumentation("/user_guide/getting_started.html#tutorials");
}

void qTarnelAppMainWindow::on_HelpDocumentationAction_triggered()
{
  // The empty path leaves just the base address.
  openDocumentation(QString());
}

void qTarnelAppMainWindow::on_HelpQuickStartAction_triggered()
{
  openDocumentation("/user_guide/getting_started.html#quick-start");
}

void qTarnelAppMainWindow::on_HelpGetHelpAction_triggered()
{
  openDocumentation("/user_guide/get_help.html");
}

void qTarnelAppMainWindow::on_HelpUserInterfaceAction_triggered()
{
  openDocumentation("/user_guide/user_interface.html");
}

void qTarnelAppMainWindow::on_HelpVisitTarnelForumAction_triggered()
{
  openUrl(ForumUrl);
}

void qTarnelAppMainWindow::on_HelpJoinUsOnLinkedInAction_triggered()
{
  openUrl(LinkedInUrl);
}

void qTarnelAppMainWindow::on_HelpSearchFeatureRequestsAction_triggered()
{
  openUrl(FeatureRequestsUrl);
}

void qTarnelAppMainWindow::on_HelpViewLicenseAction_triggered()
{
  openUrl(LicenseUrl);
}

void qTarnelAppMainWindow::on_HelpHowToCiteAction_triggered()
{
  openDocumentation("/user_guide/about.html#how-to-cite");
}

void qTarnelAppMainWindow::on_HelpTarnelPublicationsAction_triggered()
{
  openUrl(PublicationsUrl);
}

void qTarnelAppMainWindow::on_HelpAcknowledgmentsAction_triggered()
{
  openDocumentation("/user_guide/about.html#acknowledgments");
}

void qTarnelAppMainWindow::on_HelpReportBugOrFeatureRequestAction_triggered()
{
  qTarnelErrorReportDialog errorReport(this);
  qTarnelApplication::runModal(&errorReport);
}

void qTarnelAppMainWindow::on_HelpAboutTarnelAppAction_triggered()
{
  qTarnelAboutDialog about(this);
  about.setLogo(QPixmap(":/Logo.png"));
  qTarnelApplication::runModal(&about);
}
