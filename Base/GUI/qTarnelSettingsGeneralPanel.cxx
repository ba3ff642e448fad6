/*
 * Fills the General page from its .ui form and binds the widgets to settings keys. For values that
 * act at once, init() registers the widget under its key first and connects the applying slot
 * afterwards, so building the page does not write defaults back to the application. Later changes
 * to the scene folder, the file-name length and the update check then go straight to the
 * application or its managers. The path of the start-up script takes another way: Python supplies
 * it, a label keeps it, and openTarnelRCFile() reads it back from there.
 */
#include "qTarnelSettingsGeneralPanel.h"
#include "ui_qTarnelSettingsGeneralPanel.h"

#include "qTarnelApplication.h"

#include <qTarnelApplicationUpdateManager.h>
#include <qTarnelCoreIOManager.h>
#include <qTarnelCorePythonManager.h>
#include <qTarnelRelativePathMapper.h>
#include <qTarnelVersionConfigure.h>

#include <ctkBooleanMapper.h>

#include <PythonQt.h>

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QUrl>

namespace
{
// Written to a new start-up script. Its lines are comments or blank, so running the file untouched
// does nothing. The text must not contain a zero byte, as write() takes it as a C string and would
// stop there.
const char* const TarnelRCTemplate =
  "# Python commands in this file are executed on Tarnel startup\n\n"
  "# Examples:\n"
  "#\n"
  "# Load a scene file\n"
  "# tarnel.util.loadScene('c:/Users/SomeUser/Documents/TarnelScenes/SomeScene.ksb')\n"
  "#\n"
  "# Open a module (overrides default startup module in application settings / modules)\n"
  "# tarnel.util.mainWindow().moduleSelector().selectModule('SegmentEditor')\n"
  "#\n";
} // namespace

// Inherits the generated form class, so setupUi() fills the widget members that init() uses
// directly.
class qTarnelSettingsGeneralPanelPrivate : public Ui_qTarnelSettingsGeneralPanel
{
  Q_DECLARE_PUBLIC(qTarnelSettingsGeneralPanel);

protected:
  qTarnelSettingsGeneralPanel* const q_ptr;

public:
  explicit qTarnelSettingsGeneralPanelPrivate(qTarnelSettingsGeneralPanel& object)
    : q_ptr(&object)
  {
  }
  void init();
};

void qTarnelSettingsGeneralPanelPrivate::init()
{
  Q_Q(qTarnelSettingsGeneralPanel);
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();

  // 1.
  this->setupUi(q);
  this->DocumentationBaseURLLineEdit->setToolTip(
    qTarnelSettingsGeneralPanel::tr("Specify documentation location.") + "\n" +
    qTarnelSettingsGeneralPanel::tr("Available placeholders: {language}, {version}.") + "\n" +
    qTarnelSettingsGeneralPanel::tr("Default: ") + QString(Tarnel_DOCUMENTATION_URL "/{language}/{version}"));

  // 2. Language. A missing switch counts as on here.
  const bool internationalization = QSettings().value("Internationalization/Enabled", true).toBool();
  // The key has the same name as the one the Internationalization page registers. It is read once
  // here, so a page that is already built does not follow the switch.
  this->LanguageLabel->setVisible(internationalization);
  this->LanguageComboBox->setVisible(internationalization);
  if (internationalization)
  {
    this->LanguageComboBox->setCountryFlagsVisible(false);
    this->LanguageComboBox->setDefaultLanguage("en");
    this->LanguageComboBox->setDirectories(qTarnelCoreApplication::translationFolders());
  }

  // 3. Application update check.
  const bool updateEnabled = qTarnelApplicationUpdateManager::isApplicationUpdateEnabled();
  // When updates are turned off for the application, neither key is registered, so this page
  // leaves values saved under them as they are; the widgets are hidden further down.
  if (updateEnabled)
  {
    // No release server comes with the application: the check asks nobody
    // until the user names one here.
    q->registerProperty("ApplicationUpdate/AutoUpdateCheck", this->ApplicationAutoUpdateCheckCheckBox, "checked",
      SIGNAL(toggled(bool)));
    q->registerProperty("ApplicationUpdate/ServerUrl", this->ApplicationUpdateServerURLLineEdit, "text",
      SIGNAL(textChanged(QString)), qTarnelSettingsGeneralPanel::tr("Application update server URL"));
    qTarnelApplicationUpdateManager* manager = app ? app->applicationUpdateManager() : nullptr;
    if (manager)
    {
      // The first connection carries the manager's value to the box, the second the box's value to
      // the manager. The slot blocks the box's signals while it copies, or the two would call each
      // other.
      QObject::connect(manager, SIGNAL(autoUpdateCheckChanged()), q, SLOT(updateAutoUpdateApplicationFromManager()));
      QObject::connect(this->ApplicationAutoUpdateCheckCheckBox, SIGNAL(toggled(bool)), manager,
        SLOT(setAutoUpdateCheck(bool)));
    }
  }
  this->ApplicationAutoUpdateCheckLabel->setVisible(updateEnabled);
  this->ApplicationAutoUpdateCheckCheckBox->setVisible(updateEnabled);
  this->ApplicationUpdateServerURLLabel->setVisible(updateEnabled);
  this->ApplicationUpdateServerURLLineEdit->setVisible(updateEnabled);

  // 4. Start-up script.
  if (qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_PythonDisabled))
  {
    this->TarnelRCFileValueLabel->setVisible(false);
    this->TarnelRCFileOpenButton->setVisible(false);
  }
  else
  {
    // The application's manager starts the interpreter with its start-up
    // script, which puts getTarnelRCFileName() into the main module.
    if (app && app->corePythonManager())
    {
      // The order matters: PythonQt::init() creates its singleton on the first call and leaves an
      // existing one alone. Were it called before mainContext(), the interpreter would start with
      // the flags given here instead of the manager's.
      app->corePythonManager()->mainContext();
    }
    PythonQt::init(PythonQt::IgnoreSiteModule | PythonQt::RedirectStdOut, QByteArray());
    PythonQt* python = PythonQt::self();
    PythonQtObjectPtr context = python ? python->getMainModule() : PythonQtObjectPtr();
    // Without this lookup, a main module that lacks the function would raise a NameError in the
    // script. The label then keeps the text from the form.
    if (context && python->lookupObject(context, "getTarnelRCFileName"))
    {
      // The result passes through a variable in the main module, which stays there afterwards.
      // Py_file_input is needed because an assignment is a statement, not an expression.
      python->evalScript(context, QString("tarnelrcfilename = getTarnelRCFileName()\n"), Py_file_input);
      this->TarnelRCFileValueLabel->setText(python->getVariable(context, "tarnelrcfilename").toString());
    }
    this->TarnelRCFileOpenButton->setIcon(QIcon(":Icons/Go.png"));
    QObject::connect(this->TarnelRCFileOpenButton, SIGNAL(clicked()), q, SLOT(openTarnelRCFile()));
  }

  // 5. Default scene folder.
  if (app)
  {
    this->DefaultScenePathButton->setDirectory(app->defaultScenePath());
  }
  qTarnelRelativePathMapper* scenePathMapper =
    new qTarnelRelativePathMapper(this->DefaultScenePathButton, "directory", SIGNAL(directoryChanged(QString)));
  q->registerProperty("DefaultScenePath", scenePathMapper, "relativePath", SIGNAL(relativePathChanged(QString)),
    qTarnelSettingsGeneralPanel::tr("Default scene path"));
  QObject::connect(this->DefaultScenePathButton, SIGNAL(directoryChanged(QString)), q,
    SLOT(setDefaultScenePath(QString)));

  // 6. Documentation addresses.
  this->DocumentationBaseURLLineEdit->setText(QString(Tarnel_DOCUMENTATION_URL "/en/{version}"));
  // Both addresses are starting texts for the keys registered in step 9. The braces are ordinary
  // characters here: the text is saved with its placeholders in it.
  this->ModuleDocumentationURLLineEdit->setText("{documentationbaseurl}/user_guide/modules/{lowercasemodulename}.html");

  // 7.
  q->registerProperty("no-splash", this->ShowSplashScreenCheckBox, "checked", SIGNAL(toggled(bool)));

  // 8. Confirmations: the values of the don't-show-again keys of the boxes.
  ctkBooleanMapper* restartMapper =
    new ctkBooleanMapper(this->ConfirmRestartCheckBox, "checked", SIGNAL(toggled(bool)));
  // A mapper turns the check mark into the integer that is saved. With ConfirmExitCheckBox
  // checked, the key holds -1; unchecked, it holds QMessageBox::Ok, which is 1024. The scene-close
  // key differs: unchecked is 0 there, so the three pairs cannot be merged into one.
  restartMapper->setTrueValue(static_cast<int>(-1));
  restartMapper->setFalseValue(static_cast<int>(QMessageBox::Ok));
  ctkBooleanMapper* exitMapper = new ctkBooleanMapper(this->ConfirmExitCheckBox, "checked", SIGNAL(toggled(bool)));
  exitMapper->setTrueValue(static_cast<int>(-1));
  exitMapper->setFalseValue(static_cast<int>(QMessageBox::Ok));
  ctkBooleanMapper* sceneCloseMapper =
    new ctkBooleanMapper(this->ConfirmSceneCloseCheckBox, "checked", SIGNAL(toggled(bool)));
  sceneCloseMapper->setTrueValue(static_cast<int>(-1));
  sceneCloseMapper->setFalseValue(static_cast<int>(0));
  q->registerProperty("MainWindow/DontConfirmRestart", restartMapper, "valueAsInt", SIGNAL(valueAsIntChanged(int)));
  q->registerProperty("MainWindow/DontConfirmExit", exitMapper, "valueAsInt", SIGNAL(valueAsIntChanged(int)));
  q->registerProperty("MainWindow/DontConfirmSceneClose", sceneCloseMapper, "valueAsInt",
    SIGNAL(valueAsIntChanged(int)));

  // 9.
  q->registerProperty("DocumentationBaseURL", this->DocumentationBaseURLLineEdit, "text", SIGNAL(textChanged(QString)),
    qTarnelSettingsGeneralPanel::tr("Documentation location"), ctkSettingsPanel::OptionRequireRestart);
  q->registerProperty("ModuleDocumentationURL", this->ModuleDocumentationURLLineEdit, "text",
    SIGNAL(textChanged(QString)), qTarnelSettingsGeneralPanel::tr("Documentation location"),
    ctkSettingsPanel::OptionRequireRestart);
  q->registerProperty("language", this->LanguageComboBox, "currentLanguage",
    SIGNAL(currentLanguageNameChanged(QString)), qTarnelSettingsGeneralPanel::tr("Enable/Disable languages"),
    ctkSettingsPanel::OptionRequireRestart);
  q->registerProperty("RecentlyLoadedFiles/NumberToKeep", this->NumOfRecentlyLoadedFiles, "value",
    SIGNAL(valueChanged(int)), qTarnelSettingsGeneralPanel::tr("Max. number of 'Recent' menu items"),
    ctkSettingsPanel::OptionRequireRestart);

  // 10.
  this->MaximumFileNameLengthSpinBox->setValue(1000);
  // The box already holds 1000, which thereby becomes the default; the slot is connected
  // afterwards and hears of later changes.
  q->registerProperty("ioManager/MaximumFileNameLength", this->MaximumFileNameLengthSpinBox, "value",
    SIGNAL(valueChanged(int)), qTarnelSettingsGeneralPanel::tr("Max. filename length"));
  QObject::connect(this->MaximumFileNameLengthSpinBox, SIGNAL(valueChanged(int)), q,
    SLOT(setMaximumFileNameLength(int)));
}

//-----------------------------------------------------------------------------
qTarnelSettingsGeneralPanel::qTarnelSettingsGeneralPanel(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSettingsGeneralPanelPrivate(*this))
{
  Q_D(qTarnelSettingsGeneralPanel);
  d->init();
}

qTarnelSettingsGeneralPanel::~qTarnelSettingsGeneralPanel() = default;

void qTarnelSettingsGeneralPanel::setDefaultScenePath(const QString& path)
{
  if (qTarnelCoreApplication* app = qTarnelCoreApplication::application())
  {
    app->setDefaultScenePath(path);
  }
}

void qTarnelSettingsGeneralPanel::setMaximumFileNameLength(int length)
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  if (app && app->coreIOManager())
  {
    app->coreIOManager()->setDefaultMaximumFileNameLength(length);
  }
}

// Brings the check box in line with the manager after autoUpdateCheckChanged(). Signals are
// blocked so that setChecked() does not call the manager's setter again, and the earlier blocking
// state is put back.
void qTarnelSettingsGeneralPanel::updateAutoUpdateApplicationFromManager()
{
  Q_D(qTarnelSettingsGeneralPanel);
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  qTarnelApplicationUpdateManager* manager = app ? app->applicationUpdateManager() : nullptr;
  if (!manager)
  {
    return;
  }
  const bool wasBlocked = d->ApplicationAutoUpdateCheckCheckBox->blockSignals(true);
  d->ApplicationAutoUpdateCheckCheckBox->setChecked(manager->autoUpdateCheck());
  d->ApplicationAutoUpdateCheckCheckBox->blockSignals(wasBlocked);
}

void qTarnelSettingsGeneralPanel::openTarnelRCFile()
{
  Q_D(qTarnelSettingsGeneralPanel);
  // The label's text is the path itself, so changing how it is displayed would change which file
  // is opened.
  const QString path = d->TarnelRCFileValueLabel->text();
  if (path.isEmpty())
  {
    return;
  }
  // An existing script is not overwritten. If the file cannot be created, for instance because its
  // folder is missing, the path is still passed on below.
  if (!QFileInfo::exists(path))
  {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text))
    {
      file.write(TarnelRCTemplate);
      file.close();
    }
  }
  const QString editor = QSettings().value("Python/Editor").toString();
  if (!editor.isEmpty())
  {
    // The editor gets the path as its one argument: no shell is involved.
    QProcess process;
    if (qTarnelCoreApplication* app = qTarnelCoreApplication::application())
    {
      // Without this call the editor would inherit this process's current environment. It has to
      // come before startDetached().
      process.setProcessEnvironment(app->startupEnvironment());
    }
    process.setProgram(editor);
    process.setArguments(QStringList() << path);
    // A detached program outlives both the local QProcess object and the application.
    process.startDetached();
  }
  else
  {
    // fromLocalFile() is needed for Windows paths: from "C:/a.py" a plain QUrl would take "C" as
    // the scheme.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  }
}
