/*
 * Builds the settings page for extensions in code and ties its widgets to saved keys, to the
 * application object and to the extensions manager model. The constructor hands over to init(),
 * which creates the widgets, gives them starting values, registers them as settings and connects
 * the receivers, in that order. From then on an edit travels from a widget to its settings key
 * and, for the install path and the update switches, on to the application or the model. Changes
 * made in the model come back through updateAutoUpdateWidgetsFromModel(), which mutes the check
 * boxes so that the two sides do not answer each other.
 */
#include "qTarnelSettingsExtensionsPanel.h"

#include "qTarnelApplication.h"

#include <qTarnelExtensionsManagerModel.h>
#include <qTarnelRelativePathMapper.h>

#include <ctkDirectoryButton.h>

#include <QCheckBox>
#include <QDebug>
#include <QFormLayout>
#include <QPair>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

// Holds the widget pointers and builds the page. Qt's parent chain owns the widgets, so nothing is
// deleted here.
class qTarnelSettingsExtensionsPanelPrivate
{
  Q_DECLARE_PUBLIC(qTarnelSettingsExtensionsPanel);

protected:
  qTarnelSettingsExtensionsPanel* const q_ptr;

public:
  explicit qTarnelSettingsExtensionsPanelPrivate(qTarnelSettingsExtensionsPanel& object)
    : q_ptr(&object)
  {
  }
  // To be called once, when the panel's d_ptr already points here: slots that start with Q_D need
  // it, and a second call would build and register the page again.
  void init();
  QCheckBox* checkBox(const QString& name, const QString& toolTip, bool checked);

  QFormLayout* FormLayout = nullptr;
  QCheckBox* ExtensionsManagerEnabledCheckBox = nullptr;
  QCheckBox* AutoUpdateCheckCheckBox = nullptr;
  QCheckBox* AutoUpdateInstallCheckBox = nullptr;
  QCheckBox* AutoInstallDependenciesCheckBox = nullptr;
  QLineEdit* ExtensionsServerUrlLineEdit = nullptr;
  QLineEdit* ExtensionsFrontendServerUrlLineEdit = nullptr;
  ctkDirectoryButton* ExtensionsInstallPathButton = nullptr;
  QPushButton* OpenExtensionsManagerPushButton = nullptr;
  QPushButton* OpenExtensionsCatalogWebsitePushButton = nullptr;
};

// Makes a check box owned by the panel. Its starting state is set before anything is connected to
// it, so no receiver reacts to it.
QCheckBox* qTarnelSettingsExtensionsPanelPrivate::checkBox(const QString& name, const QString& toolTip, bool checked)
{
  Q_Q(qTarnelSettingsExtensionsPanel);
  QCheckBox* box = new QCheckBox(q);
  box->setObjectName(name);
  box->setToolTip(toolTip);
  box->setChecked(checked);
  return box;
}

void qTarnelSettingsExtensionsPanelPrivate::init()
{
  Q_Q(qTarnelSettingsExtensionsPanel);
  if (q->objectName().isEmpty())
  {
    q->setObjectName("qTarnelSettingsExtensionsPanel");
  }
  q->setWindowTitle(qTarnelSettingsExtensionsPanel::tr("Extensions"));
  QVBoxLayout* layout = new QVBoxLayout(q);
  layout->setContentsMargins(0, 0, 0, 0);
  this->FormLayout = new QFormLayout;
  // The default growth policy depends on the platform's style; this one lets the URL fields take
  // the spare width everywhere.
  this->FormLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  layout->addLayout(this->FormLayout);
  layout->addStretch(1);

  this->ExtensionsManagerEnabledCheckBox = this->checkBox("ExtensionsManagerEnabledCheckBox",
    qTarnelSettingsExtensionsPanel::tr(
      "Hide Extensions Manager from the application user interface. Automatic updates are performed even if the Extensions Manager is disabled."),
    true);
  this->AutoUpdateCheckCheckBox = this->checkBox("AutoUpdateCheckCheckBox",
    qTarnelSettingsExtensionsPanel::tr("Periodically check the extensions server for updates"), false);
  this->AutoUpdateInstallCheckBox = this->checkBox("AutoUpdateInstallCheckBox",
    qTarnelSettingsExtensionsPanel::tr("If updates are found then install them automatically"), false);
  this->AutoInstallDependenciesCheckBox = this->checkBox("AutoInstallDependenciesCheckBox",
    qTarnelSettingsExtensionsPanel::tr(
      "Automatically install required additional extensions when installing an extension"),
    true);
  this->ExtensionsServerUrlLineEdit = new QLineEdit(q);
  this->ExtensionsServerUrlLineEdit->setObjectName("ExtensionsServerUrlLineEdit");
  this->ExtensionsFrontendServerUrlLineEdit = new QLineEdit(q);
  this->ExtensionsFrontendServerUrlLineEdit->setObjectName("ExtensionsFrontendServerUrlLineEdit");
  this->ExtensionsInstallPathButton = new ctkDirectoryButton(q);
  this->ExtensionsInstallPathButton->setObjectName("ExtensionsInstallPathButton");
  this->OpenExtensionsManagerPushButton = new QPushButton(QIcon(":/Icons/ExtensionDefaultIcon.png"),
    qTarnelSettingsExtensionsPanel::tr("Open Extensions Manager..."), q);
  this->OpenExtensionsManagerPushButton->setObjectName("OpenExtensionsManagerPushButton");
  this->OpenExtensionsCatalogWebsitePushButton =
    new QPushButton(qTarnelSettingsExtensionsPanel::tr("Open Extensions Catalog website..."), q);
  this->OpenExtensionsCatalogWebsitePushButton->setObjectName("OpenExtensionsCatalogWebsitePushButton");
  this->OpenExtensionsCatalogWebsitePushButton->setToolTip(qTarnelSettingsExtensionsPanel::tr(
    "Open Extensions Catalog website in the default web browser. Useful for downloading extension packages for offline use."));

  // addRow() with a text makes the QLabel itself and returns no pointer to it, so the loop below
  // finds the label again through labelForField().
  this->FormLayout->addRow(qTarnelSettingsExtensionsPanel::tr("Enable Extensions Manager:"),
    this->ExtensionsManagerEnabledCheckBox);
  this->FormLayout->addRow(qTarnelSettingsExtensionsPanel::tr("Automatically check for updates:"),
    this->AutoUpdateCheckCheckBox);
  this->FormLayout->addRow(qTarnelSettingsExtensionsPanel::tr("Automatically install updates:"),
    this->AutoUpdateInstallCheckBox);
  this->FormLayout->addRow(qTarnelSettingsExtensionsPanel::tr("Automatically install dependencies:"),
    this->AutoInstallDependenciesCheckBox);
  this->FormLayout->addRow(qTarnelSettingsExtensionsPanel::tr("Extensions server URL:"),
    this->ExtensionsServerUrlLineEdit);
  this->FormLayout->addRow(qTarnelSettingsExtensionsPanel::tr("Extensions frontend server URL:"),
    this->ExtensionsFrontendServerUrlLineEdit);
  this->FormLayout->addRow(qTarnelSettingsExtensionsPanel::tr("Extensions installation path:"),
    this->ExtensionsInstallPathButton);
  // The labels' names, for scripts and tests that look for them.
  const QList<QPair<QWidget*, const char*>> labels{ { this->ExtensionsManagerEnabledCheckBox,
                                                      "ExtensionsManagerEnabledLabel" },
    { this->AutoUpdateCheckCheckBox, "AutoUpdateCheckLabel" },
    { this->AutoUpdateInstallCheckBox, "AutoUpdateInstallLabel" },
    { this->AutoInstallDependenciesCheckBox, "AutoUpdateInstallLabel_2" },
    { this->ExtensionsServerUrlLineEdit, "ExtensionsServerUrlLabel" },
    { this->ExtensionsFrontendServerUrlLineEdit, "ExtensionsFrontendServerUrlLabel" },
    { this->ExtensionsInstallPathButton, "ExtensionsInstallPathLabel" } };
  for (const auto& label : labels)
  {
    if (QWidget* widget = this->FormLayout->labelForField(label.first))
    {
      widget->setObjectName(label.second);
    }
  }
  this->FormLayout->addItem(new QSpacerItem(20, 20));
  this->FormLayout->addRow(this->OpenExtensionsManagerPushButton);
  this->FormLayout->addRow(this->OpenExtensionsCatalogWebsitePushButton);

  // Both pointers can be null, for example when no qTarnelApplication exists. Their uses below are
  // guarded, so the page is still built, with fewer connections.
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelExtensionsManagerModel* model = app ? app->extensionsManagerModel() : nullptr;
  // Starting addresses are filled in for this one server API. With another value a warning is
  // logged and the rest of the page is set up as usual.
  if (qTarnelExtensionsManagerModel::serverAPI() == qTarnelExtensionsManagerModel::Dorvel_v1)
  {
    this->ExtensionsServerUrlLineEdit->setText(qTarnelSettingsExtensionsPanel::defaultServerUrl());
    this->ExtensionsFrontendServerUrlLineEdit->setText(qTarnelSettingsExtensionsPanel::defaultFrontendServerUrl());
  }
  else
  {
    qWarning() << "void qTarnelSettingsExtensionsPanelPrivate::init()"
               << "failed: missing implementation for serverAPI" << qTarnelExtensionsManagerModel::serverAPI();
  }
  if (app)
  {
    // Set before directoryChanged() is connected further down, so the application's own default is
    // not sent back to it as if the user had chosen it.
    this->ExtensionsInstallPathButton->setDirectory(app->defaultExtensionsInstallPath());
  }
  // The user can read the path here but not pick another one; code can still change it through
  // setDirectory().
  this->ExtensionsInstallPathButton->setEnabled(false);
  QSettings* revisionSettings = app ? app->revisionUserSettings() : nullptr;
  // Follows the value saved before this page was built, read once. Toggling the check box later
  // does not show or hide the button, in keeping with the restart that the option asks for.
  this->OpenExtensionsManagerPushButton->setVisible(
    revisionSettings && revisionSettings->value("Extensions/ManagerEnabled").toBool());

  // ctkSettingsPanel takes the value present at registration as the default, so the widgets must
  // be filled by now. The manager switch, the addresses and the install path are given the
  // revision settings; the three update and dependency switches are registered without them.
  q->registerProperty("Extensions/ManagerEnabled", this->ExtensionsManagerEnabledCheckBox, "checked",
    SIGNAL(toggled(bool)), qTarnelSettingsExtensionsPanel::tr("Enable/Disable extensions manager"),
    ctkSettingsPanel::OptionRequireRestart, revisionSettings);
  q->registerProperty("Extensions/ServerUrl", this->ExtensionsServerUrlLineEdit, "text", SIGNAL(textChanged(QString)),
    QString(), ctkSettingsPanel::OptionNone, revisionSettings);
  q->registerProperty("Extensions/FrontendServerUrl", this->ExtensionsFrontendServerUrlLineEdit, "text",
    SIGNAL(textChanged(QString)), QString(), ctkSettingsPanel::OptionNone, revisionSettings);
  q->registerProperty("Extensions/AutoUpdateCheck", this->AutoUpdateCheckCheckBox, "checked", SIGNAL(toggled(bool)),
    qTarnelSettingsExtensionsPanel::tr("Automatic update check"));
  q->registerProperty("Extensions/AutoUpdateInstall", this->AutoUpdateInstallCheckBox, "checked", SIGNAL(toggled(bool)),
    qTarnelSettingsExtensionsPanel::tr("Automatic update install"));
  q->registerProperty("Extensions/AutoInstallDependencies", this->AutoInstallDependenciesCheckBox, "checked",
    SIGNAL(toggled(bool)), qTarnelSettingsExtensionsPanel::tr("Automatic install of dependencies"));
  // The key stores the mapper's relativePath, not the button's directory. The mapper stands
  // between the two, so the button keeps working with a full directory.
  qTarnelRelativePathMapper* pathMapper =
    new qTarnelRelativePathMapper(this->ExtensionsInstallPathButton, "directory", SIGNAL(directoryChanged(QString)));
  q->registerProperty("Extensions/InstallPath", pathMapper, "relativePath", SIGNAL(relativePathChanged(QString)),
    QString(), ctkSettingsPanel::OptionNone, revisionSettings);

  // Connected after the registrations, so a value that registerProperty() puts into a widget while
  // it runs does not reach these receivers.
  QObject::connect(this->ExtensionsManagerEnabledCheckBox, SIGNAL(toggled(bool)), q,
    SLOT(onExtensionsManagerEnabled(bool)));
  // One signal is chained to another. textChanged() fires on each keystroke and on setText(), so
  // listeners see half-typed addresses too.
  QObject::connect(this->ExtensionsServerUrlLineEdit, SIGNAL(textChanged(QString)), q,
    SIGNAL(extensionsServerUrlChanged(QString)));
  QObject::connect(this->ExtensionsFrontendServerUrlLineEdit, SIGNAL(textChanged(QString)), q,
    SIGNAL(extensionsFrontendServerUrlChanged(QString)));
  QObject::connect(this->ExtensionsInstallPathButton, SIGNAL(directoryChanged(QString)), q,
    SLOT(onExtensionsPathChanged(QString)));
  if (app)
  {
    QObject::connect(this->OpenExtensionsManagerPushButton, SIGNAL(clicked()), app,
      SLOT(openExtensionsManagerDialog()));
    QObject::connect(this->OpenExtensionsCatalogWebsitePushButton, SIGNAL(clicked()), app,
      SLOT(openExtensionsCatalogWebsite()));
  }
  // Switches and model are kept in step both ways: a toggle calls the model's setter, and the
  // model's change signal makes the panel reread the three values together.
  if (model)
  {
    QObject::connect(this->AutoUpdateCheckCheckBox, SIGNAL(toggled(bool)), model, SLOT(setAutoUpdateCheck(bool)));
    QObject::connect(this->AutoUpdateInstallCheckBox, SIGNAL(toggled(bool)), model, SLOT(setAutoUpdateInstall(bool)));
    QObject::connect(this->AutoInstallDependenciesCheckBox, SIGNAL(toggled(bool)), model,
      SLOT(setAutoInstallDependencies(bool)));
    QObject::connect(model, SIGNAL(autoUpdateSettingsChanged()), q, SLOT(updateAutoUpdateWidgetsFromModel()));
  }
}

qTarnelSettingsExtensionsPanel::qTarnelSettingsExtensionsPanel(QWidget* parent)
  : ctkSettingsPanel(parent)
  , d_ptr(new qTarnelSettingsExtensionsPanelPrivate(*this))
{
  Q_D(qTarnelSettingsExtensionsPanel);
  d->init();
}

// Defaulted in this source file because QScopedPointer needs the complete private class to delete
// it; the header has just a forward declaration.
qTarnelSettingsExtensionsPanel::~qTarnelSettingsExtensionsPanel() = default;

// No catalogue server comes with the application: the user names the one of
// the site (or a local one) on this page. Without one the start-up refresh
// asks nobody and the catalogue page says what to set.
QString qTarnelSettingsExtensionsPanel::defaultServerUrl()
{
  return QString();
}

QString qTarnelSettingsExtensionsPanel::defaultFrontendServerUrl()
{
  return QString();
}

// Nothing is applied at run time: the new value is saved through the registered property, which is
// marked as needing a restart.
void qTarnelSettingsExtensionsPanel::onExtensionsManagerEnabled(bool value)
{
  Q_UNUSED(value);
}

// Receives the button's directory, not the relative form that is saved. Without an application the
// path is not passed on.
void qTarnelSettingsExtensionsPanel::onExtensionsPathChanged(const QString& path)
{
  if (qTarnelApplication* app = qTarnelApplication::application())
  {
    app->setExtensionsInstallPath(path);
  }
}

// Copies the model's three switches into the check boxes when the model emits
// autoUpdateSettingsChanged(), even if a toggle of one of these boxes caused that signal.
void qTarnelSettingsExtensionsPanel::updateAutoUpdateWidgetsFromModel()
{
  Q_D(qTarnelSettingsExtensionsPanel);
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelExtensionsManagerModel* model = app ? app->extensionsManagerModel() : nullptr;
  if (!model)
  {
    return;
  }
  // What the model changed does not go back to the model.
  const QList<QPair<QCheckBox*, bool>> values{ { d->AutoUpdateCheckCheckBox, model->autoUpdateCheck() },
    { d->AutoUpdateInstallCheckBox, model->autoUpdateInstall() },
    { d->AutoInstallDependenciesCheckBox, model->autoInstallDependencies() } };
  for (const auto& value : values)
  {
    // blockSignals() returns the earlier state, and that state is put back instead of a plain
    // false: a box that a caller had already blocked remains blocked afterwards.
    const bool blocked = value.first->blockSignals(true);
    value.first->setChecked(value.second);
    value.first->blockSignals(blocked);
  }
}
