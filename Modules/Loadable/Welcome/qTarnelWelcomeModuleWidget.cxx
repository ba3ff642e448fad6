/*
 * Runs the start page: it turns button clicks into calls on the application's managers and shows
 * the update state those managers report. setup() builds the form through the private class and
 * then connects the signals, so a slot that touches the form must not run before it. Buttons that
 * lead to another module go through selectModule(), which switches to the module or warns. Update
 * state travels both ways: manager signals refresh the status buttons and the check box, while the
 * check box and checkForUpdates() call back into the managers. The managers are looked up afresh
 * at each use and may be null.
 */
#include "qTarnelWelcomeModuleWidget.h"

#include "ui_qTarnelWelcomeModuleWidget.h"

#include <qTarnelApplication.h>
#include <qTarnelApplicationUpdateManager.h>
#include <qTarnelExtensionsManagerModel.h>
#include <qTarnelIOManager.h>
#include <qTarnelLayoutManager.h>
#include <qTarnelModuleManager.h>
#include <qTarnelUtils.h>

#include <ctkButtonGroup.h>
#include <ctkCollapsibleButton.h>
#include <ctkFittedTextBrowser.h>

#include <QMessageBox>
#include <QSettings>
#include <QSignalBlocker>
#include <QUrl>

namespace
{
// The function-local static is one presenter shared by all panels of the process. It starts out
// empty, and selectModule() takes an empty one to mean the message box.
qTarnelWelcomeModuleWidget::WarningPresenter& warningPresenter()
{
  static qTarnelWelcomeModuleWidget::WarningPresenter presenter;
  return presenter;
}

// The setting is read on each call and not cached, so extensionsManagerModel() returns null once
// the key is turned off, even after setup() has made its connections.
bool extensionsManagerEnabled()
{
  qTarnelApplication* app = qTarnelApplication::application();
  // Read without a default: a missing key counts as off.
  return app && app->revisionUserSettings() && app->revisionUserSettings()->value("Extensions/ManagerEnabled").toBool();
}

// applicationUpdateManager() relies on the application test in here: it uses the application
// pointer without a test of its own once this has returned true.
bool applicationUpdateEnabled()
{
  return qTarnelApplication::application() && qTarnelApplicationUpdateManager::isApplicationUpdateEnabled();
}
} // namespace

//-----------------------------------------------------------------------------
class qTarnelWelcomeModuleWidgetPrivate : public Ui_qTarnelWelcomeModuleWidget
{
  Q_DECLARE_PUBLIC(qTarnelWelcomeModuleWidget);

protected:
  // The widget owns this object through d_ptr; this is the pointer back, and it owns nothing.
  qTarnelWelcomeModuleWidget* const q_ptr;

public:
  // Only the address is stored, because the widget is still under construction at this point. The
  // pointers to the form's controls are set later, in setupUi().
  explicit qTarnelWelcomeModuleWidgetPrivate(qTarnelWelcomeModuleWidget& object)
    : q_ptr(&object)
  {
  }
  void setupUi(qTarnelWidget* widget);
  // Null when there is no application or the extensions manager is off, so callers test the result
  // each time.
  qTarnelExtensionsManagerModel* extensionsManagerModel() const;
  qTarnelApplicationUpdateManager* applicationUpdateManager() const;
  // Returns true only when the module exists and the layout manager was told to show it.
  bool selectModule(const QString& moduleName);

  // Both texts are fetched once in setupUi() and shared by the two status buttons, so that
  // extensions and application report in the same words.
  QString CheckingForUpdatesText;
  QString NoUpdatesWereFoundText;
};

//-----------------------------------------------------------------------------
void qTarnelWelcomeModuleWidgetPrivate::setupUi(qTarnelWidget* widget)
{
  Q_Q(qTarnelWelcomeModuleWidget);
  // The qualified name selects the form's setupUi(). An unqualified call would find this method
  // again and recurse without end.
  this->Ui_qTarnelWelcomeModuleWidget::setupUi(widget);

  // Starting from a copy of the panel's palette changes the two text brushes and leaves the other
  // colours as they are.
  QPalette palette = q->palette();
  palette.setBrush(QPalette::ButtonText, QBrush(QColor("orange")));
  palette.setBrush(QPalette::WindowText, QBrush(QColor("orange")));
  this->ApplicationUpdateAvailableButton->setPalette(palette);
  // The notice stays hidden until setApplicationUpdateAvailable() finds a release. setup() makes
  // that call after the form is built, so this line cannot undo it.
  this->ApplicationUpdateAvailableButton->hide();

  // The private class is not a QObject and has no tr() of its own; going through the widget class
  // also puts the texts in the widget's translation context.
  this->CheckingForUpdatesText = qTarnelWelcomeModuleWidget::tr("Checking for updates...");
  this->NoUpdatesWereFoundText = qTarnelWelcomeModuleWidget::tr("No updates were found.");

  // One section open at a time.
  ctkButtonGroup* group = new ctkButtonGroup(q);
  // findChildren() also searches nested children, so a section added to the form joins the group
  // without a change here. The form must already be built, or the list is empty.
  for (ctkCollapsibleButton* section : q->findChildren<ctkCollapsibleButton*>())
  {
    group->addButton(section);
  }

  // The documentation links of the texts point at the running version.
  qTarnelApplication* app = qTarnelApplication::application();
  if (app)
  {
    const QString host = QUrl(app->documentationBaseUrl()).host();
    const QString version = app->documentationVersion();
    for (ctkFittedTextBrowser* browser : { this->feedbackTextBrowser, this->aboutTextBrowser,
           this->documentationTextBrowser, this->acknowledgmentTextBrowser })
    {
      // The browser's present content is the input: it is read back as HTML, rewritten and set
      // again. Without an application the texts stay as the form has them.
      browser->setHtml(qTarnelUtils::replaceDocumentationUrlVersion(browser->toHtml(), host, version));
    }
  }
}

//-----------------------------------------------------------------------------
qTarnelExtensionsManagerModel* qTarnelWelcomeModuleWidgetPrivate::extensionsManagerModel() const
{
  qTarnelApplication* app = qTarnelApplication::application();
  return app && extensionsManagerEnabled() ? app->extensionsManagerModel() : nullptr;
}

//-----------------------------------------------------------------------------
qTarnelApplicationUpdateManager* qTarnelWelcomeModuleWidgetPrivate::applicationUpdateManager() const
{
  qTarnelApplication* app = qTarnelApplication::application();
  return applicationUpdateEnabled() ? app->applicationUpdateManager() : nullptr;
}

//-----------------------------------------------------------------------------
bool qTarnelWelcomeModuleWidgetPrivate::selectModule(const QString& moduleName)
{
  Q_Q(qTarnelWelcomeModuleWidget);
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelModuleManager* moduleManager = app ? app->moduleManager() : nullptr;
  if (!moduleManager)
  {
    return false;
  }
  if (moduleManager->module(moduleName))
  {
    qTarnelLayoutManager* layoutManager = app->layoutManager();
    // This failure returns false without a warning; the warning is kept for a module that does not
    // exist.
    if (!layoutManager)
    {
      return false;
    }
    layoutManager->setCurrentModule(moduleName);
    return true;
  }
  const QString title = qTarnelWelcomeModuleWidget::tr("Raising %1 Module:").arg(moduleName);
  const QString text =
    qTarnelWelcomeModuleWidget::tr("Unfortunately, this requested module is not available in this Tarnel session.");
  // A presenter that has been set replaces the box altogether. That matters for unattended runs,
  // since QMessageBox::warning() does not return until the user closes it.
  if (warningPresenter())
  {
    warningPresenter()(q, title, text);
  }
  else
  {
    QMessageBox::warning(q, title, text, QMessageBox::Ok);
  }
  return false;
}

//-----------------------------------------------------------------------------
qTarnelWelcomeModuleWidget::qTarnelWelcomeModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelWelcomeModuleWidgetPrivate(*this))
{
}

//-----------------------------------------------------------------------------
qTarnelWelcomeModuleWidget::~qTarnelWelcomeModuleWidget() = default;

//-----------------------------------------------------------------------------
void qTarnelWelcomeModuleWidget::setWarningPresenter(WarningPresenter presenter)
{
  // The setting applies to all panels and lasts until the next call. Passing an empty function
  // brings the message box back.
  warningPresenter() = std::move(presenter);
}

//-----------------------------------------------------------------------------
void qTarnelWelcomeModuleWidget::setup()
{
  Q_D(qTarnelWelcomeModuleWidget);
  // This has to come first, because the connections below use the controls it creates.
  d->setupUi(this);

  connect(d->LoadDicomDataButton, SIGNAL(clicked()), this, SLOT(loadDicomData()));
  connect(d->LoadNonDicomDataButton, SIGNAL(clicked()), this, SLOT(loadNonDicomData()));
  connect(d->LoadSampleDataButton, SIGNAL(clicked()), this, SLOT(loadRemoteSampleData()));
  connect(d->EditApplicationSettingsButton, SIGNAL(clicked()), this, SLOT(editApplicationSettings()));
  connect(d->ExploreLoadedDataPushButton, SIGNAL(clicked()), this, SLOT(exploreLoadedData()));

  qTarnelApplication* app = qTarnelApplication::application();
  bool extensionsShown = false;
  if (app && extensionsManagerEnabled())
  {
    connect(d->OpenExtensionsManagerButton, SIGNAL(clicked()), app, SLOT(openExtensionsManagerDialog()));
    if (qTarnelExtensionsManagerModel* model = d->extensionsManagerModel())
    {
      connect(model, SIGNAL(extensionUpdatesAvailable(bool)), this, SLOT(setExtensionUpdatesAvailable(bool)));
      // Updates may have been found before this panel was connected, so the model's current list
      // is read once in addition to listening for the signal.
      if (!model->availableUpdateExtensions().isEmpty())
      {
        this->setExtensionUpdatesAvailable(true);
      }
      // The same slot is connected to the application's update manager below, because one check
      // box stands for both automatic checks.
      connect(model, SIGNAL(autoUpdateSettingsChanged()), this, SLOT(onAutoUpdateSettingsChanged()));
      extensionsShown = true;
    }
  }
  else
  {
    d->OpenExtensionsManagerButton->hide();
  }

  bool applicationShown = false;
  if (applicationUpdateEnabled())
  {
    connect(d->ApplicationUpdateAvailableButton, SIGNAL(clicked()), app, SLOT(openApplicationDownloadWebsite()));
    connect(d->ApplicationUpdateStatusButton, SIGNAL(clicked()), app, SLOT(openApplicationDownloadWebsite()));
    if (qTarnelApplicationUpdateManager* manager = d->applicationUpdateManager())
    {
      connect(manager, SIGNAL(updateAvailable(bool)), this, SLOT(setApplicationUpdateAvailable(bool)));
      if (manager->isUpdateAvailable())
      {
        this->setApplicationUpdateAvailable(true);
      }
      connect(manager, SIGNAL(autoUpdateCheckChanged()), this, SLOT(onAutoUpdateSettingsChanged()));
      applicationShown = true;
    }
  }

  // One connected manager is enough to keep the section. With an extensions model but application
  // updates off, the flags are true and false, and the else branch runs.
  if (!extensionsShown && !applicationShown)
  {
    d->AutomaticUpdatesCollapsibleWidget->hide();
    this->onAutoUpdateSettingsChanged();
  }
  else
  {
    // The box gets its first state before its stateChanged() signal is connected; later refreshes
    // rely on the signal blocker in the slot.
    this->onAutoUpdateSettingsChanged();
    connect(d->CheckForUpdatesAutomaticallyCheckBox, SIGNAL(stateChanged(int)), this,
      SLOT(onAutoUpdateCheckStateChanged(int)));
    connect(d->CheckForUpdatesNowButton, SIGNAL(clicked()), this, SLOT(checkForUpdates()));
    // The application pointer is not null here, since either flag can be set only after an
    // application was found.
    connect(d->ExtensionUpdatesStatusButton, SIGNAL(clicked()), app, SLOT(openExtensionsManagerDialog()));
  }

  this->Superclass::setup();
  // The sections share one button group, so this decides which of them is open at the start.
  d->FeedbackCollapsibleWidget->setCollapsed(false);
}

//-----------------------------------------------------------------------------
bool qTarnelWelcomeModuleWidget::loadNonDicomData()
{
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelIOManager* ioManager = app ? app->ioManager() : nullptr;
  // False can also mean that there is no application or no IO manager, not just that the dialog
  // returned false.
  return ioManager ? ioManager->openAddDataDialog() : false;
}

//-----------------------------------------------------------------------------
bool qTarnelWelcomeModuleWidget::loadRemoteSampleData()
{
  Q_D(qTarnelWelcomeModuleWidget);
  return d->selectModule("SampleData");
}

//-----------------------------------------------------------------------------
bool qTarnelWelcomeModuleWidget::loadDicomData()
{
  Q_D(qTarnelWelcomeModuleWidget);
  return d->selectModule("DICOM");
}

//-----------------------------------------------------------------------------
void qTarnelWelcomeModuleWidget::editApplicationSettings()
{
  if (qTarnelApplication* app = qTarnelApplication::application())
  {
    app->openSettingsDialog(QString());
  }
}

//-----------------------------------------------------------------------------
bool qTarnelWelcomeModuleWidget::exploreLoadedData()
{
  Q_D(qTarnelWelcomeModuleWidget);
  return d->selectModule("Data");
}

//-----------------------------------------------------------------------------
void qTarnelWelcomeModuleWidget::setExtensionUpdatesAvailable(bool updateAvailable)
{
  Q_D(qTarnelWelcomeModuleWidget);
  // The validity test matters for the first call. A property never set reads as false, so a first
  // call with false would look like no change and the default icon would never be set.
  if (d->OpenExtensionsManagerButton->property("extensionUpdateAvailable").toBool() != updateAvailable ||
      !d->OpenExtensionsManagerButton->property("extensionUpdateAvailable").isValid())
  {
    d->OpenExtensionsManagerButton->setProperty("extensionUpdateAvailable", updateAvailable);
    d->OpenExtensionsManagerButton->setIcon(
      QIcon(updateAvailable ? ":/Icons/ExtensionNotificationIcon.png" : ":/Icons/ExtensionDefaultIcon.png"));
  }
  // The status button follows the model's list and not the argument: if true is passed but the
  // list is empty, the button is disabled and says that no updates were found.
  qTarnelExtensionsManagerModel* model = d->extensionsManagerModel();
  const QStringList updates = model ? model->availableUpdateExtensions() : QStringList();
  if (updates.isEmpty())
  {
    d->ExtensionUpdatesStatusButton->setEnabled(false);
    d->ExtensionUpdatesStatusButton->setText(d->NoUpdatesWereFoundText);
    return;
  }
  d->ExtensionUpdatesStatusButton->setEnabled(true);
  d->ExtensionUpdatesStatusButton->setText(
    tr("%1 extension update is available", "%1 extension updates are available", updates.size()).arg(updates.size()));
  // Each name gets its own line: for A and B the heading is followed by "- A" and "- B".
  d->ExtensionUpdatesStatusButton->setToolTip(
    tr("Use Extensions Manager to update these extensions:") + "\n- " + updates.join("\n- "));
}

//-----------------------------------------------------------------------------
void qTarnelWelcomeModuleWidget::setApplicationUpdateAvailable(bool updateAvailable)
{
  Q_D(qTarnelWelcomeModuleWidget);
  // The argument only tells that something changed; the manager is asked for the actual state and
  // version.
  Q_UNUSED(updateAvailable);
  qTarnelApplicationUpdateManager* manager = d->applicationUpdateManager();
  // No manager, no update and an update without a version number all give an empty version and end
  // in the "no updates" state below.
  const QString version = manager && manager->isUpdateAvailable() ? manager->latestReleaseVersion() : QString();
  if (!version.isEmpty())
  {
    const QString text = tr("New application version is available: %1").arg(version);
    d->ApplicationUpdateAvailableButton->setText(text);
    d->ApplicationUpdateAvailableButton->show();
    d->ApplicationUpdateStatusButton->setText(text);
    d->ApplicationUpdateStatusButton->setEnabled(true);
    // The tool tip is taken from the notice button, so the wording has a single source.
    d->ApplicationUpdateStatusButton->setToolTip(d->ApplicationUpdateAvailableButton->toolTip());
    return;
  }
  d->ApplicationUpdateAvailableButton->hide();
  // A click on this button opens the download page, so it is disabled while there is nothing to
  // download.
  d->ApplicationUpdateStatusButton->setEnabled(false);
  d->ApplicationUpdateStatusButton->setText(d->NoUpdatesWereFoundText);
  d->ApplicationUpdateStatusButton->setToolTip(QString());
}

//-----------------------------------------------------------------------------
void qTarnelWelcomeModuleWidget::onAutoUpdateSettingsChanged()
{
  Q_D(qTarnelWelcomeModuleWidget);
  qTarnelExtensionsManagerModel* model = d->extensionsManagerModel();
  qTarnelApplicationUpdateManager* manager = d->applicationUpdateManager();
  const bool extensions = model && model->autoUpdateCheck();
  const bool application = manager && manager->autoUpdateCheck();
  // Without the blocker, setting the box here would run onAutoUpdateCheckStateChanged(). That slot
  // takes the partial state as on, so merely showing a mixed setting would switch both checks on.
  const QSignalBlocker blocker(d->CheckForUpdatesAutomaticallyCheckBox);
  // Both on gives a checked box and both off an unchecked one; extensions on with application off
  // gives the partial state.
  if (extensions == application)
  {
    // Qt turns tristate on when the partial state is set, so it is turned off again here;
    // otherwise clicks would go on cycling through the partial state.
    d->CheckForUpdatesAutomaticallyCheckBox->setTristate(false);
    d->CheckForUpdatesAutomaticallyCheckBox->setChecked(extensions);
  }
  else
  {
    d->CheckForUpdatesAutomaticallyCheckBox->setCheckState(Qt::PartiallyChecked);
  }
}

//-----------------------------------------------------------------------------
void qTarnelWelcomeModuleWidget::onAutoUpdateCheckStateChanged(int state)
{
  Q_D(qTarnelWelcomeModuleWidget);
  // The partial state (1) counts as on like the checked state (2); only unchecked (0) turns the
  // checks off.
  const bool enabled = state != Qt::Unchecked;
  if (qTarnelExtensionsManagerModel* model = d->extensionsManagerModel())
  {
    model->setAutoUpdateCheck(enabled);
  }
  if (qTarnelApplicationUpdateManager* manager = d->applicationUpdateManager())
  {
    manager->setAutoUpdateCheck(enabled);
  }
}

//-----------------------------------------------------------------------------
void qTarnelWelcomeModuleWidget::checkForUpdates()
{
  Q_D(qTarnelWelcomeModuleWidget);
  if (qTarnelExtensionsManagerModel* model = d->extensionsManagerModel())
  {
    // This text stays until setExtensionUpdatesAvailable() replaces it with the result.
    d->ExtensionUpdatesStatusButton->setText(d->CheckingForUpdatesText);
    d->ExtensionUpdatesStatusButton->setEnabled(false);
    // The catalogue's answer is waited for (or the model's time-out): the
    // check then compares the installed extensions with it, not with the
    // catalogue of the last query.
    model->updateExtensionsMetadataFromServer(true, true);
    model->checkForExtensionsUpdates();
  }
  if (qTarnelApplicationUpdateManager* manager = d->applicationUpdateManager())
  {
    // The earlier result is cleared from both buttons, so that an old version is not on show
    // during the new check. setApplicationUpdateAvailable() fills them in again.
    d->ApplicationUpdateStatusButton->setEnabled(false);
    d->ApplicationUpdateStatusButton->setText(d->CheckingForUpdatesText);
    d->ApplicationUpdateStatusButton->setToolTip(QString());
    d->ApplicationUpdateAvailableButton->hide();
    manager->checkForUpdate(true, false);
  }
}
