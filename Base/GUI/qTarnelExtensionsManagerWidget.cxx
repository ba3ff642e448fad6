/*
 * Joins the list of managed extensions and the web catalogue in two tabs that share one search
 * box, and turns button clicks into calls on the model. The model's signals come back to
 * onModelUpdated(), which recounts updates, bookmarks and managed extensions and sets the buttons
 * and tabs to match. Edits in the search box wait on a timer before they reach the list or the
 * catalogue page, depending on the current tab. Longer operations run between two
 * setBatchProcessing() calls, which drive the busy cursor and the inBatchProcessing signal. Logged
 * messages gather in one message box that closes by itself.
 */
#include "qTarnelExtensionsManagerWidget.h"

#include "qTarnelApplication.h"
#include "qTarnelExtensionsLocalWidget.h"
#include "qTarnelExtensionsServerWidget.h"
#include "ui_qTarnelExtensionsActionsWidget.h"
#include "ui_qTarnelExtensionsToolsWidget.h"

#include <qTarnelExtensionsManagerModel.h>

#include <ctkMessageBox.h>
#include <ctkSearchBox.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QTimerEvent>
#include <QToolButton>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineView>

/// The back and forward buttons of the browser of the current tab (one page
/// per tab, the last one for the tabs without a browser).
class qTarnelExtensionsActionsWidget : public QStackedWidget, public Ui_qTarnelExtensionsActionsWidget
{
  Q_OBJECT
public:
  // setupUi() fills the button members inherited from the Ui class; init() reads them straight
  // after construction.
  explicit qTarnelExtensionsActionsWidget(QWidget* parent = nullptr)
    : QStackedWidget(parent)
  {
    this->setupUi(this);
  }
};

/// The tool strip: updates, bookmarks, installation from files, the
/// configuration menu and the search box.
class qTarnelExtensionsToolsWidget : public QWidget, public Ui_qTarnelExtensionsToolsWidget
{
  Q_OBJECT
public:
  explicit qTarnelExtensionsToolsWidget(QWidget* parent = nullptr)
    : QWidget(parent)
  {
    this->setupUi(this);
  }
};

class qTarnelExtensionsManagerWidgetPrivate
{
  Q_DECLARE_PUBLIC(qTarnelExtensionsManagerWidget);

protected:
  qTarnelExtensionsManagerWidget* const q_ptr;

public:
  // Just stores the back pointer. The widgets are made by init(), which runs once the public
  // object has its d_ptr.
  explicit qTarnelExtensionsManagerWidgetPrivate(qTarnelExtensionsManagerWidget& object)
    : q_ptr(&object)
  {
  }
  void init();
  // Changes the batch state, the cursor and the signal together. Callers remember the earlier
  // state and put it back, so a batch started inside another does not end the outer one.
  void setBatchProcessing(bool value);

  QTabWidget* TabWidget = nullptr;
  QWidget* ManageExtensionsTab = nullptr;
  // Page 0 is the list of extensions, page 1 the browser for a page opened from that list.
  QStackedWidget* ManageExtensionsPager = nullptr;
  qTarnelExtensionsLocalWidget* ExtensionsLocalWidget = nullptr;
  QWidget* InstallExtensionsTab = nullptr;
  QVBoxLayout* InstallExtensionsTabLayout = nullptr;
  qTarnelExtensionsServerWidget* ManageBrowser = nullptr;
  qTarnelExtensionsServerWidget* ExtensionsServerWidget = nullptr;
  qTarnelExtensionsActionsWidget* ActionsWidget = nullptr;

  qTarnelExtensionsToolsWidget* ToolsWidget = nullptr;
  // From here to SearchBox the pointers are shortcuts to objects that belong to ToolsWidget; they
  // are not to be deleted separately.
  QAction* AutoUpdateCheckAction = nullptr;
  QAction* AutoUpdateInstallAction = nullptr;
  QAction* CheckForUpdatesAction = nullptr;
  QAction* EditBookmarksAction = nullptr;
  QAction* OpenExtensionsCatalogWebsiteAction = nullptr;
  QAction* AutoInstallDependenciesAction = nullptr;
  QToolButton* CheckForUpdatesButton = nullptr;
  QToolButton* InstallUpdatesButton = nullptr;
  QToolButton* InstallBookmarkedButton = nullptr;
  QToolButton* InstallFromFileButton = nullptr;
  QToolButton* ConfigureButton = nullptr;
  ctkSearchBox* SearchBox = nullptr;

  // The text last handed to the catalogue page, kept so that returning to the tab with the same
  // text does not search again.
  QString LastSearchText;
  // The address last reported by the catalogue browser; empty until the first report, which counts
  // as not being a catalogue page.
  QUrl LastInstallUrl;
  // Id of the running search timer, or 0 when no search is waiting.
  int SearchTimerId = 0;
  bool InBatchProcessing = false;
  QMessageBox* MessageBox = nullptr;
  QStringList Messages;
  QTimer* MessageTimer = nullptr;
  // Not owned: it is never deleted here, so it must stay alive until another model or null is set,
  // or this widget is gone.
  qTarnelExtensionsManagerModel* Model = nullptr;
};

void qTarnelExtensionsManagerWidgetPrivate::init()
{
  Q_Q(qTarnelExtensionsManagerWidget);
  q->setWindowTitle("Tarnel Extensions Manager");
  q->resize(933, 692);
  QVBoxLayout* layout = new QVBoxLayout(q);
  layout->setContentsMargins(0, 0, 0, 0);
  this->TabWidget = new QTabWidget(q);
  this->TabWidget->setObjectName("tabWidget");
  this->TabWidget->setIconSize(QSize(24, 24));
  layout->addWidget(this->TabWidget);

  this->ManageExtensionsTab = new QWidget;
  this->ManageExtensionsTab->setObjectName("ManageExtensionsTab");
  QVBoxLayout* manageLayout = new QVBoxLayout(this->ManageExtensionsTab);
  manageLayout->setContentsMargins(0, 0, 0, 0);
  this->ManageExtensionsPager = new QStackedWidget(this->ManageExtensionsTab);
  this->ManageExtensionsPager->setObjectName("ManageExtensionsPager");
  this->ExtensionsLocalWidget = new qTarnelExtensionsLocalWidget;
  this->ExtensionsLocalWidget->setObjectName("ExtensionsLocalWidget");
  this->ManageExtensionsPager->addWidget(this->ExtensionsLocalWidget);
  manageLayout->addWidget(this->ManageExtensionsPager);
  // The tab has no text yet, because its title holds a count that onModelUpdated() fills in. This
  // tab must stay at index 0 and the install tab at index 1, since onModelUpdated() addresses them
  // by number.
  this->TabWidget->addTab(this->ManageExtensionsTab, QIcon(":/Icons/Extension.png"), QString());

  this->InstallExtensionsTab = new QWidget;
  this->InstallExtensionsTab->setObjectName("InstallExtensionsTab");
  this->InstallExtensionsTabLayout = new QVBoxLayout(this->InstallExtensionsTab);
  this->InstallExtensionsTabLayout->setObjectName("InstallExtensionsTabLayout");
  this->InstallExtensionsTabLayout->setContentsMargins(0, 0, 0, 0);
  this->TabWidget->addTab(this->InstallExtensionsTab, QIcon(":/Icons/DownloadExtension.png"),
    qTarnelExtensionsManagerWidget::tr("Install Extensions"));
  this->TabWidget->setCurrentIndex(0);

  this->ExtensionsServerWidget = new qTarnelExtensionsServerWidget(this->InstallExtensionsTab);
  this->ExtensionsServerWidget->setObjectName("ExtensionsServerWidget");
  this->InstallExtensionsTabLayout->addWidget(this->ExtensionsServerWidget);
  this->ManageBrowser = new qTarnelExtensionsServerWidget;
  this->ManageBrowser->setObjectName("ExtensionsManageBrowser");
  this->ManageExtensionsPager->addWidget(this->ManageBrowser);
  this->ManageBrowser->setBrowsingEnabled(false);
  // Loaded before any link, so the oldest history entry is an "about" page. Going back to it makes
  // onManageUrlChanged() show the list again.
  this->ManageBrowser->webView()->load(QUrl("about:"));

  // Back and forward of the browser of the current tab.
  this->ActionsWidget = new qTarnelExtensionsActionsWidget(q);
  // The buttons take over the browser's own page actions, so their enabled state follows the
  // history of that browser without further code.
  this->ActionsWidget->ManageBackButton->setDefaultAction(
    this->ManageBrowser->webView()->pageAction(QWebEnginePage::Back));
  this->ActionsWidget->ManageForwardButton->setDefaultAction(
    this->ManageBrowser->webView()->pageAction(QWebEnginePage::Forward));
  this->ActionsWidget->InstallBackButton->setDefaultAction(
    this->ExtensionsServerWidget->webView()->pageAction(QWebEnginePage::Back));
  this->ActionsWidget->InstallForwardButton->setDefaultAction(
    this->ExtensionsServerWidget->webView()->pageAction(QWebEnginePage::Forward));
  this->TabWidget->setCornerWidget(this->ActionsWidget, Qt::TopLeftCorner);

  // The tool strip.
  this->ToolsWidget = new qTarnelExtensionsToolsWidget(q);
  qTarnelExtensionsToolsWidget* tools = this->ToolsWidget;
  this->AutoUpdateCheckAction = tools->AutoUpdateCheckAction;
  this->AutoUpdateInstallAction = tools->AutoUpdateInstallAction;
  this->CheckForUpdatesAction = tools->CheckForUpdatesAction;
  this->EditBookmarksAction = tools->EditBookmarksAction;
  this->OpenExtensionsCatalogWebsiteAction = tools->OpenExtensionsCatalogWebsiteAction;
  this->AutoInstallDependenciesAction = tools->AutoInstallDependenciesAction;
  this->CheckForUpdatesButton = tools->CheckForUpdatesButton;
  this->InstallUpdatesButton = tools->InstallUpdatesButton;
  this->InstallBookmarkedButton = tools->InstallBookmarkedButton;
  this->InstallFromFileButton = tools->InstallFromFileButton;
  this->ConfigureButton = tools->ConfigureButton;
  this->SearchBox = tools->SearchBox;
  // The theme icon is used where the desktop theme has one; otherwise the icon from the form
  // stays.
  this->ConfigureButton->setIcon(QIcon::fromTheme("configure", this->ConfigureButton->icon()));
  this->CheckForUpdatesAction->setIcon(QIcon::fromTheme("view-refresh", this->CheckForUpdatesAction->icon()));
  this->SearchBox->setSearchIcon(QIcon::fromTheme("edit-find", QIcon(":/Icons/Search.png")));
  this->SearchBox->setClearIcon(QIcon::fromTheme(q->layoutDirection() == Qt::LeftToRight ? "edit-clear-locationbar-rtl"
                                                                                         : "edit-clear-locationbar-ltr",
    this->SearchBox->clearIcon()));
  this->SearchBox->setShowSearchIcon(true);
  // Room for 24 average characters plus 40 pixels: with a 7 pixel average the box is 24 * 7 + 40 =
  // 208 pixels wide.
  this->SearchBox->setFixedWidth(24 * this->SearchBox->fontMetrics().averageCharWidth() + 40);
  QMenu* menu = new QMenu(this->ConfigureButton);
  menu->addAction(this->CheckForUpdatesAction);
  menu->addAction(this->AutoUpdateCheckAction);
  menu->addAction(this->AutoUpdateInstallAction);
  menu->addAction(this->AutoInstallDependenciesAction);
  menu->addAction(this->EditBookmarksAction);
  menu->addAction(this->OpenExtensionsCatalogWebsiteAction);
  this->ConfigureButton->setMenu(menu);
  this->TabWidget->setCornerWidget(this->ToolsWidget, Qt::TopRightCorner);

  QObject::connect(this->AutoUpdateCheckAction, SIGNAL(toggled(bool)), q, SLOT(setAutoUpdateCheck(bool)));
  QObject::connect(this->AutoUpdateInstallAction, SIGNAL(toggled(bool)), q, SLOT(setAutoUpdateInstall(bool)));
  QObject::connect(this->AutoInstallDependenciesAction, SIGNAL(toggled(bool)), q,
    SLOT(setAutoInstallDependencies(bool)));
  QObject::connect(this->ExtensionsLocalWidget, SIGNAL(linkActivated(QUrl)), q, SLOT(onManageLinkActivated(QUrl)));
  QObject::connect(this->ManageBrowser->webView(), SIGNAL(urlChanged(QUrl)), q, SLOT(onManageUrlChanged(QUrl)));
  QObject::connect(this->ExtensionsServerWidget->webView(), SIGNAL(urlChanged(QUrl)), q,
    SLOT(onInstallUrlChanged(QUrl)));
  // The tab index doubles as the page number, so the pages of the actions widget must keep the
  // order of the tabs.
  QObject::connect(this->TabWidget, SIGNAL(currentChanged(int)), this->ActionsWidget, SLOT(setCurrentIndex(int)));
  // textEdited is emitted for typing but not for setText(), so filling the box from an address
  // does not start a search timer.
  QObject::connect(this->SearchBox, SIGNAL(textEdited(QString)), q, SLOT(onSearchTextChanged(QString)));
  QObject::connect(this->TabWidget, SIGNAL(currentChanged(int)), q, SLOT(onCurrentTabChanged(int)));
  QObject::connect(this->CheckForUpdatesAction, SIGNAL(triggered(bool)), q, SLOT(onCheckForUpdatesTriggered()));
  QObject::connect(this->EditBookmarksAction, SIGNAL(triggered(bool)), q, SLOT(onEditBookmarksTriggered()));
  // Without an application object the catalogue action stays in the menu but has no effect.
  if (qTarnelApplication* app = qTarnelApplication::application())
  {
    QObject::connect(this->OpenExtensionsCatalogWebsiteAction, SIGNAL(triggered(bool)), app,
      SLOT(openExtensionsCatalogWebsite()));
  }
  QObject::connect(this->CheckForUpdatesButton, SIGNAL(clicked()), q, SLOT(onCheckForUpdatesTriggered()));
  QObject::connect(this->InstallUpdatesButton, SIGNAL(clicked()), q, SLOT(onInstallUpdatesTriggered()));
  QObject::connect(this->InstallBookmarkedButton, SIGNAL(clicked()), q, SLOT(onInstallBookmarkedTriggered()));
  QObject::connect(this->InstallFromFileButton, SIGNAL(clicked()), q, SLOT(onInstallFromFileTriggered()));

  this->MessageBox = new QMessageBox(q);
  this->MessageBox->setObjectName("ExtensionsMessageBox");
  this->MessageBox->setWindowTitle(qTarnelExtensionsManagerWidget::tr("Extensions Manager"));
  this->MessageTimer = new QTimer(q);
  this->MessageTimer->setSingleShot(true);
  this->MessageTimer->setInterval(500);
  // A timeout closes the box just as a click on its button does, so both ways end in
  // onMessagesAcknowledged() through the finished signal.
  QObject::connect(this->MessageTimer, SIGNAL(timeout()), this->MessageBox, SLOT(accept()));
  QObject::connect(this->MessageBox, SIGNAL(finished(int)), q, SLOT(onMessagesAcknowledged()));
}

void qTarnelExtensionsManagerWidgetPrivate::setBatchProcessing(bool value)
{
  Q_Q(qTarnelExtensionsManagerWidget);
  // Override cursors form a stack, where each one set needs one restore. Ignoring a repeated value
  // keeps the two paired.
  if (this->InBatchProcessing == value)
  {
    return;
  }
  // Set before the signal goes out, because receivers such as the dialog ask isInBatchProcessing()
  // for the new state.
  this->InBatchProcessing = value;
  if (!value)
  {
    QApplication::restoreOverrideCursor();
  }
  emit q->inBatchProcessing(value);
  if (value)
  {
    QApplication::setOverrideCursor(Qt::BusyCursor);
  }
}

qTarnelExtensionsManagerWidget::qTarnelExtensionsManagerWidget(QWidget* parent)
  : QWidget(parent)
  , d_ptr(new qTarnelExtensionsManagerWidgetPrivate(*this))
{
  Q_D(qTarnelExtensionsManagerWidget);
  d->init();
}

// Ends a batch that is still marked as running, since the busy cursor belongs to the application
// and would outlive this widget.
qTarnelExtensionsManagerWidget::~qTarnelExtensionsManagerWidget()
{
  Q_D(qTarnelExtensionsManagerWidget);
  d->setBatchProcessing(false);
}

qTarnelExtensionsManagerModel* qTarnelExtensionsManagerWidget::extensionsManagerModel() const
{
  Q_D(const qTarnelExtensionsManagerWidget);
  return d->Model;
}

// Replaces the model here and in the three child widgets. Null is allowed: the connections are
// dropped, the children are told, and the slots that use the model then return early or skip the
// call.
void qTarnelExtensionsManagerWidget::setExtensionsManagerModel(qTarnelExtensionsManagerModel* model)
{
  Q_D(qTarnelExtensionsManagerWidget);
  if (d->Model == model)
  {
    return;
  }
  if (d->Model)
  {
    disconnect(d->Model, nullptr, this, nullptr);
  }
  // Stored before the refresh calls below, because they read the model from here and do nothing
  // while it is null.
  d->Model = model;
  d->ExtensionsLocalWidget->setExtensionsManagerModel(model);
  d->ManageBrowser->setExtensionsManagerModel(model);
  d->ExtensionsServerWidget->setExtensionsManagerModel(model);
  if (!model)
  {
    return;
  }
  // Brings the switches and counts up to date at once instead of waiting for the new model's first
  // signal.
  this->updateAutoUpdateWidgetsFromModel();
  this->onModelUpdated();
  for (const char* signal : { SIGNAL(modelUpdated()) })
  {
    connect(model, signal, this, SLOT(onModelUpdated()));
  }
  for (const char* signal : { SIGNAL(extensionInstalled(QString)), SIGNAL(extensionUninstalled(QString)),
         SIGNAL(extensionScheduledForUpdate(QString)), SIGNAL(extensionCancelledScheduleForUpdate(QString)),
         SIGNAL(extensionUpdateAvailable(QString)) })
  {
    connect(model, signal, this, SLOT(onModelUpdated()));
  }
  connect(model, SIGNAL(extensionBookmarkedChanged(QString, bool)), this, SLOT(onModelUpdated()));
  connect(model, SIGNAL(messageLogged(QString, ctkErrorLogLevel::LogLevels)), this,
    SLOT(onMessageLogged(QString, ctkErrorLogLevel::LogLevels)));
  connect(model, SIGNAL(autoUpdateSettingsChanged()), this, SLOT(updateAutoUpdateWidgetsFromModel()));
  // A first opening (nothing fetched yet) asks the catalogue, so that the
  // bookmarks and updates can be counted once its answer arrives.
  if (!model->lastUpdateTimeExtensionsMetadataFromServer().isValid())
  {
    // Asked for after the connections are made, so that signals the model emits in response reach
    // onModelUpdated().
    model->updateExtensionsMetadataFromServer(false, false);
  }
}

bool qTarnelExtensionsManagerWidget::isInBatchProcessing() const
{
  Q_D(const qTarnelExtensionsManagerWidget);
  return d->InBatchProcessing;
}

// Turns a text into a single-quoted JavaScript string literal: it's becomes 'it\'s'. An empty text
// gives two quotes, which is still a valid argument.
QString qTarnelExtensionsManagerWidget::jsQuote(QString text)
{
  static const QRegularExpression special("(['\"\\\\])");
  // The replacement is a backslash followed by the captured character. It must come before the
  // line-end replacements, whose own backslashes would otherwise be doubled: a newline would reach
  // the script as a backslash and the letter n.
  text.replace(special, "\\\\1");
  text.replace("\n", "\\n");
  // The other line ends of JavaScript would end the string as well.
  text.replace("\r", "\\r");
  text.replace(QChar(0x2028), "\\u2028");
  text.replace(QChar(0x2029), "\\u2029");
  return QString("'%1'").arg(text);
}

// Returns true when the window may close: at once if no task is active and no batch is running,
// otherwise only if the user picks Ignore. Any other answer means waiting and gives false.
bool qTarnelExtensionsManagerWidget::confirmClose()
{
  Q_D(qTarnelExtensionsManagerWidget);
  const QStringList tasks = d->Model ? d->Model->activeTasks() : QStringList();
  if (tasks.isEmpty() && !d->InBatchProcessing)
  {
    return true;
  }
  ctkMessageBox box;
  box.setIcon(QMessageBox::Question);
  box.setText(tr("Install/uninstall/update operations are still in progress:") + "\n- " + tasks.join("\n- ") + "\n\n" +
              tr("Click OK to wait for them to complete, or choose Ignore to close the Extensions Manager now."));
  box.setStandardButtons(QMessageBox::Ok | QMessageBox::Ignore);
  return qTarnelApplication::runModal(&box) == QMessageBox::Ignore;
}

// Recounts everything from the model, so it does not matter which signal led here or how many were
// missed.
void qTarnelExtensionsManagerWidget::onModelUpdated()
{
  Q_D(qTarnelExtensionsManagerWidget);
  if (!d->Model)
  {
    return;
  }
  QStringList pending = d->Model->availableUpdateExtensions();
  for (const QString& scheduled : d->Model->scheduledForUpdateExtensions())
  {
    // Updates already scheduled need no further click. With 5 available and 2 of them scheduled,
    // the button reads "Update all (3)".
    pending.removeAll(scheduled);
  }
  // One of the two buttons is shown at a time: installing while updates are pending, checking when
  // there are none. Checking needs at least one managed extension.
  if (!pending.isEmpty())
  {
    d->InstallUpdatesButton->setText(tr("Update all (%1)").arg(pending.size()));
    d->InstallUpdatesButton->setVisible(true);
    d->CheckForUpdatesButton->setVisible(false);
  }
  else
  {
    d->InstallUpdatesButton->setVisible(false);
    d->CheckForUpdatesButton->setVisible(true);
    d->CheckForUpdatesButton->setEnabled(d->Model->managedExtensionsCount() > 0);
  }
  int installable = 0;
  for (const QString& name : d->Model->bookmarkedExtensions())
  {
    // Counts a bookmark only if it is not installed and the server metadata names a revision for
    // it. Before the catalogue has answered, bookmarks can therefore count as 0 and leave the
    // button disabled.
    if (!d->Model->isExtensionInstalled(name) &&
        !d->Model->extensionMetadata(name, qTarnelExtensionsManagerModel::MetadataFromServer)
           .value("revision")
           .toString()
           .isEmpty())
    {
      ++installable;
    }
  }
  d->InstallBookmarkedButton->setText(
    installable ? tr("Install bookmarked (%1)").arg(installable) : tr("Install bookmarked"));
  d->InstallBookmarkedButton->setEnabled(installable > 0);
  const int managed = d->Model->managedExtensionsCount();
  d->TabWidget->setTabText(0, tr("Manage Extensions (%1)").arg(managed));
  d->TabWidget->setTabEnabled(0, managed > 0);
  // The first tab has just been disabled, so the view moves to the catalogue. If that changes the
  // tab, onCurrentTabChanged() runs before this call returns.
  if (managed == 0)
  {
    d->TabWidget->setCurrentIndex(1);
  }
}

// Adapts the shared search box to the new tab, then applies its text there.
void qTarnelExtensionsManagerWidget::onCurrentTabChanged(int index)
{
  Q_D(qTarnelExtensionsManagerWidget);
  if (index == d->TabWidget->indexOf(d->ManageExtensionsTab))
  {
    d->SearchBox->setEnabled(true);
  }
  else if (index == d->TabWidget->indexOf(d->InstallExtensionsTab))
  {
    QWebEngineHistory* history = d->ManageBrowser->webView()->history();
    // Leaving the first tab rewinds its browser to the oldest entry, so the list and not an old
    // page is shown on return.
    if (history->canGoBack())
    {
      history->goToItem(history->items().first());
    }
    if (qTarnelExtensionsManagerModel::serverAPI() == qTarnelExtensionsManagerModel::Dorvel_v1)
    {
      // Searching makes sense only on a catalogue page. For a path of /catalog/All with the query
      // q=bone the box is enabled and shows "bone".
      const bool catalogue = d->LastInstallUrl.path().contains("/catalog");
      d->SearchBox->setEnabled(catalogue);
      // While the user is typing, the text is left alone; otherwise the address would overwrite a
      // search not yet sent.
      if (catalogue && !d->SearchBox->hasFocus())
      {
        d->SearchBox->setText(QUrlQuery(d->LastInstallUrl).queryItemValue("q"));
      }
    }
    else
    {
      qWarning() << Q_FUNC_INFO << "failed: missing implementation for serverAPI"
                 << qTarnelExtensionsManagerModel::serverAPI();
      d->SearchBox->setEnabled(false);
    }
  }
  // Must follow the changes to the box above, since it reads the text from there.
  this->processSearchTextChange();
}

void qTarnelExtensionsManagerWidget::onManageLinkActivated(const QUrl& link)
{
  Q_D(qTarnelExtensionsManagerWidget);
  // Shows the browser at once instead of waiting for its address to change.
  d->ManageExtensionsPager->setCurrentIndex(1);
  d->ManageBrowser->webView()->load(link);
}

// The address decides the page, so the browser's back button is enough to return to the list: an
// "about" address selects page 0, anything else page 1.
void qTarnelExtensionsManagerWidget::onManageUrlChanged(const QUrl& newUrl)
{
  Q_D(qTarnelExtensionsManagerWidget);
  d->ManageExtensionsPager->setCurrentIndex(newUrl.scheme() == "about" ? 0 : 1);
}

void qTarnelExtensionsManagerWidget::onInstallUrlChanged(const QUrl& newUrl)
{
  Q_D(qTarnelExtensionsManagerWidget);
  if (qTarnelExtensionsManagerModel::serverAPI() == qTarnelExtensionsManagerModel::Dorvel_v1)
  {
    const bool catalogue = newUrl.path().contains("/catalog");
    d->SearchBox->setEnabled(catalogue);
    if (catalogue && !d->SearchBox->hasFocus())
    {
      d->SearchBox->setText(QUrlQuery(newUrl).queryItemValue("q"));
    }
  }
  else
  {
    d->SearchBox->setEnabled(false);
  }
  // Kept for onCurrentTabChanged(), which applies the same test when the user comes to the tab
  // later.
  d->LastInstallUrl = newUrl;
}

// Restarts the wait on each edit, so a search runs 500 ms after the last one. Keys typed at 0, 200
// and 400 ms give a single search at about 900 ms.
void qTarnelExtensionsManagerWidget::onSearchTextChanged(const QString& newText)
{
  Q_UNUSED(newText);
  Q_D(qTarnelExtensionsManagerWidget);
  if (d->SearchTimerId)
  {
    this->killTimer(d->SearchTimerId);
  }
  d->SearchTimerId = this->startTimer(500);
}

void qTarnelExtensionsManagerWidget::timerEvent(QTimerEvent* event)
{
  Q_D(qTarnelExtensionsManagerWidget);
  if (event->timerId() == d->SearchTimerId)
  {
    this->processSearchTextChange();
    // QObject timers repeat, so this one is killed after its first shot, and the id goes back to 0
    // to show that nothing is waiting.
    this->killTimer(d->SearchTimerId);
    d->SearchTimerId = 0;
  }
  // Passed on in all cases, because the base class may have timers of its own.
  QWidget::timerEvent(event);
}

// Sends the text to whichever tab is current. The list gets it each time; the catalogue only when
// it differs from the last text sent.
void qTarnelExtensionsManagerWidget::processSearchTextChange()
{
  Q_D(qTarnelExtensionsManagerWidget);
  const QString text = d->SearchBox->text();
  if (d->TabWidget->currentWidget() == d->ManageExtensionsTab)
  {
    d->ExtensionsLocalWidget->setSearchText(text);
  }
  else if (d->TabWidget->currentWidget() == d->InstallExtensionsTab && text != d->LastSearchText)
  {
    if (qTarnelExtensionsManagerModel::serverAPI() == qTarnelExtensionsManagerModel::Dorvel_v1)
    {
      // The text becomes part of a script, so it must go through jsQuote(): an apostrophe in it
      // would otherwise end the string and break the call.
      d->ExtensionsServerWidget->webView()->page()->runJavaScript("app.search(" + jsQuote(text) + ");");
    }
    else
    {
      qWarning() << Q_FUNC_INFO << "failed: missing implementation for serverAPI"
                 << qTarnelExtensionsManagerModel::serverAPI();
    }
    d->LastSearchText = text;
  }
}

void qTarnelExtensionsManagerWidget::onCheckForUpdatesTriggered()
{
  Q_D(qTarnelExtensionsManagerWidget);
  if (!d->Model)
  {
    return;
  }
  // The earlier state is restored at the end, so a call made during another batch leaves that
  // batch running. The other batch slots below do the same.
  const bool previous = d->InBatchProcessing;
  d->setBatchProcessing(true);
  d->Model->updateExtensionsMetadataFromServer(true, true);
  d->Model->checkForExtensionsUpdates();
  d->setBatchProcessing(previous);
}

void qTarnelExtensionsManagerWidget::onInstallUpdatesTriggered()
{
  Q_D(qTarnelExtensionsManagerWidget);
  if (!d->Model)
  {
    return;
  }
  const bool previous = d->InBatchProcessing;
  d->setBatchProcessing(true);
  for (const QString& name : d->Model->availableUpdateExtensions())
  {
    d->Model->scheduleExtensionForUpdate(name);
  }
  d->setBatchProcessing(previous);
}

void qTarnelExtensionsManagerWidget::onInstallBookmarkedTriggered()
{
  Q_D(qTarnelExtensionsManagerWidget);
  if (!d->Model)
  {
    return;
  }
  const bool previous = d->InBatchProcessing;
  d->setBatchProcessing(true);
  for (const QString& name : d->Model->bookmarkedExtensions())
  {
    // Skips bookmarks that are already installed and those without an extension_id in the
    // metadata, which leaves nothing to name the download by.
    if (!d->Model->isExtensionInstalled(name) &&
        !d->Model->extensionMetadata(name, qTarnelExtensionsManagerModel::MetadataFromAll)
           .value("extension_id")
           .toString()
           .isEmpty())
    {
      d->Model->downloadAndInstallExtensionByName(name, false, false);
    }
  }
  d->setBatchProcessing(previous);
}

void qTarnelExtensionsManagerWidget::onInstallFromFileTriggered()
{
  Q_D(qTarnelExtensionsManagerWidget);
  if (!d->Model)
  {
    return;
  }
  const QStringList files = QFileDialog::getOpenFileNames(this, tr("Select extension archive file(s)..."), QString(),
    tr("Archives") + " (*.zip *.7z *.tar *.tar.gz *.tgz *.tar.bz2 *.tar.xz);;" + tr("All files") + " (*)");
  // Cancelling the file dialog gives an empty list; returning here avoids a batch signal and a
  // cursor change for no work.
  if (files.isEmpty())
  {
    return;
  }
  const bool previous = d->InBatchProcessing;
  d->setBatchProcessing(true);
  for (const QString& file : files)
  {
    d->Model->installExtension(file, true, false);
  }
  d->setBatchProcessing(previous);
}

void qTarnelExtensionsManagerWidget::onEditBookmarksTriggered()
{
  Q_D(qTarnelExtensionsManagerWidget);
  if (!d->Model)
  {
    return;
  }
  bool ok = false;
  const QString text = QInputDialog::getMultiLineText(this, tr("Bookmarked extensions"),
    tr("List of bookmarked extensions:"), d->Model->bookmarkedExtensions().join("\n"), &ok);
  // Tells Cancel from an emptied text: Cancel keeps the bookmarks, while OK on an empty text
  // removes them all.
  if (!ok)
  {
    return;
  }
  // Names may be separated by white space, commas or semicolons. "A, B;B" splits into A, B, B,
  // where the empty piece between comma and space is dropped, and the next line reduces it to A,
  // B.
  QStringList names = text.split(QRegularExpression("\\s+|,|;"), Qt::SkipEmptyParts);
  names.removeDuplicates();
  // The list is written to the settings directly, and the model is then told to update. This key
  // is not among those the dialog compares, so it does not by itself ask for a restart.
  QSettings().setValue("Extensions/Bookmarked", names);
  d->Model->updateModel();
}

void qTarnelExtensionsManagerWidget::updateAutoUpdateWidgetsFromModel()
{
  Q_D(qTarnelExtensionsManagerWidget);
  if (!d->Model)
  {
    return;
  }
  const QList<QPair<QAction*, bool>> values{ { d->AutoUpdateCheckAction, d->Model->autoUpdateCheck() },
    { d->AutoUpdateInstallAction, d->Model->autoUpdateInstall() },
    { d->AutoInstallDependenciesAction, d->Model->autoInstallDependencies() } };
  for (const auto& value : values)
  {
    // Without the block, setChecked() would emit toggled and the setters below would write the
    // value straight back to the model. The former block state is restored rather than simply
    // cleared.
    const bool blocked = value.first->blockSignals(true);
    value.first->setChecked(value.second);
    value.first->blockSignals(blocked);
  }
}

void qTarnelExtensionsManagerWidget::setAutoUpdateCheck(bool toggle)
{
  Q_D(qTarnelExtensionsManagerWidget);
  if (d->Model)
  {
    d->Model->setAutoUpdateCheck(toggle);
  }
}

void qTarnelExtensionsManagerWidget::setAutoUpdateInstall(bool toggle)
{
  Q_D(qTarnelExtensionsManagerWidget);
  if (d->Model)
  {
    d->Model->setAutoUpdateInstall(toggle);
  }
}

void qTarnelExtensionsManagerWidget::setAutoInstallDependencies(bool toggle)
{
  Q_D(qTarnelExtensionsManagerWidget);
  if (d->Model)
  {
    d->Model->setAutoInstallDependencies(toggle);
  }
}

// The dialog connects this to a change of the server address in the settings panel. The metadata
// is requested and the model updated before the catalogue page is refreshed; without a model
// nothing happens.
void qTarnelExtensionsManagerWidget::refreshInstallWidget()
{
  Q_D(qTarnelExtensionsManagerWidget);
  if (!d->Model)
  {
    return;
  }
  d->Model->updateExtensionsMetadataFromServer(false, false);
  d->Model->updateModel();
  d->ExtensionsServerWidget->refresh();
}

void qTarnelExtensionsManagerWidget::setFocusToSearchBox()
{
  Q_D(qTarnelExtensionsManagerWidget);
  d->SearchBox->setFocus(Qt::OtherFocusReason);
}

// Adds a message to the box and extends its time on screen if needed. Messages logged while the
// catalogue tab is current are dropped, not kept for later.
void qTarnelExtensionsManagerWidget::onMessageLogged(const QString& text, ctkErrorLogLevel::LogLevels level)
{
  Q_D(qTarnelExtensionsManagerWidget);
  if (d->TabWidget->currentWidget() == d->InstallExtensionsTab)
  {
    return;
  }
  QString color;
  int duration = 2500;
  bool show = false;
  // A level that matches none of these cases is still added to the text but does not open the box,
  // so it is seen only along with a message that does.
  if (level == ctkErrorLogLevel::Info)
  {
    show = true;
  }
  else if (level == ctkErrorLogLevel::Warning)
  {
    color = "darkorange";
    duration = 10000;
    show = true;
    // A warning must not lower the icon of an error still on display.
    if (d->MessageBox->icon() != QMessageBox::Critical)
    {
      d->MessageBox->setIcon(QMessageBox::Warning);
    }
  }
  else if (level == ctkErrorLogLevel::Critical || level == ctkErrorLogLevel::Fatal)
  {
    color = "red";
    duration = 10000;
    show = true;
    d->MessageBox->setIcon(QMessageBox::Critical);
  }
  // The -1 for an idle timer is below any duration, so the first message always starts it. Later
  // ones can only lengthen the wait: an information message 3 seconds after an error finds 7000 ms
  // left, more than its own 2500, and the box stays for the error's full 10 seconds.
  const int remaining = d->MessageTimer->isActive() ? d->MessageTimer->remainingTime() : -1;
  if (remaining < duration)
  {
    d->MessageTimer->start(duration);
  }
  // The two-argument form of arg() fills both places in one pass, so a percent sign and digit
  // inside the message are not taken for a placeholder.
  d->Messages << (color.isEmpty() ? text : QString("<font color=\"%1\">%2</font>").arg(color, text));
  // Keeps the newest 12 messages, so the box cannot grow without end: the 13th pushes out the
  // first.
  while (d->Messages.size() > 12)
  {
    d->Messages.removeFirst();
  }
  d->MessageBox->setText(d->Messages.join("<p>"));
  if (show)
  {
    // show() returns at once, so the code that logged the message goes on while the box is open.
    d->MessageBox->show();
  }
}

// Runs however the box was closed, and starts the next message with an empty list and no icon, so
// an old error does not mark later messages as critical.
void qTarnelExtensionsManagerWidget::onMessagesAcknowledged()
{
  Q_D(qTarnelExtensionsManagerWidget);
  d->Messages.clear();
  d->MessageBox->setIcon(QMessageBox::NoIcon);
}

#include "qTarnelExtensionsManagerWidget.moc"
