// Tests of the Welcome module in a running application (testing mode, Python
// off): the module loaded from the application home, the start page's
// buttons and sections, the buttons that ask for modules this run does not
// have, and the update notices with and without the extensions manager
// ("Check now" against a catalogue server on 127.0.0.1).

#include <qTarnelWelcomeModuleWidget.h>

#include "qTarnelGUITestCatalogueServer.h"

#include <qTarnelAbstractModule.h>
#include <qTarnelApplication.h>
#include <qTarnelExtensionsManagerModel.h>
#include <qTarnelLoadableModuleFactory.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>

#include <qKSDLWidget.h>

#include <ctkCollapsibleButton.h>
#include <ctkFittedTextBrowser.h>

#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// Drives the Welcome page as a user would, finding its widgets by object name, clicking them and
// comparing texts, states and recorded warnings. One page, reached through panel(), is shared by
// nearly all the functions, so what one leaves behind the next one sees. Qt Test runs the slots in
// the order of their declaration: initTestCase loads the modules and has warnings written to
// Warnings, and cleanup empties that list after each function or data row. The catalogue check
// comes last because it gives the application an extensions manager model and switches the manager
// on, while the functions before it need the setting absent.
class qTarnelWelcomeModuleTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void cleanup();
  void moduleDescription();
  void buttons_data();
  void buttons();
  void sectionsOneAtATime();
  void missingModulesAreWarned_data();
  void missingModulesAreWarned();
  void withoutExtensionsManager();
  void noApplicationUpdate();
  void documentationLinksOfThisVersion();
  void checkNowReadsTheCatalogueFirst();

private:
  qTarnelWelcomeModuleWidget* panel();

  // Warnings raised since the last clear, oldest first, each stored as "title|text".
  QStringList Warnings;
};

namespace
{
qTarnelApplication* app()
{
  return qTarnelApplication::application();
}

qTarnelAbstractModule* welcomeModule()
{
  // The cast passes a null pointer through, so a module that was not found gives null here and
  // initTestCase can test for it.
  return qobject_cast<qTarnelAbstractModule*>(app()->moduleManager()->module("Welcome"));
}

/// A start page set up by the test itself (the module's own page is set up
/// once, without the extensions manager).
class OwnPage : public qTarnelWelcomeModuleWidget
{
public:
  using qTarnelWelcomeModuleWidget::setup;
};
} // namespace

//-----------------------------------------------------------------------------
qTarnelWelcomeModuleWidget* qTarnelWelcomeModuleTester::panel()
{
  return dynamic_cast<qTarnelWelcomeModuleWidget*>(welcomeModule()->widgetRepresentation());
}

//-----------------------------------------------------------------------------
void qTarnelWelcomeModuleTester::initTestCase()
{
  QVERIFY(app());
  qTarnelModuleFactoryManager* factoryManager = app()->moduleManager()->factoryManager();
  // The factory and the search paths have to be in place before registerModules, which looks for
  // modules with them; instantiating and loading then work on what was registered.
  factoryManager->registerFactory(new qTarnelLoadableModuleFactory);
  factoryManager->setSearchPaths(qTarnelModuleFactoryManager::modulePaths(app()->tarnelHome()));
  factoryManager->registerModules();
  factoryManager->instantiateModules();
  factoryManager->loadModules();
  QVERIFY(welcomeModule());
  // The page is made without the extensions manager: a missing setting
  // counts as off.
  app()->revisionUserSettings()->remove("Extensions/ManagerEnabled");
  // Warnings go into the list instead of in front of a user, so an unattended run can compare
  // them. The lambda holds the tester by pointer and works only while the tester lives.
  qTarnelWelcomeModuleWidget::setWarningPresenter(
    [this](QWidget*, const QString& title, const QString& text) { this->Warnings << title + "|" + text; });
  QVERIFY(this->panel());
  // Showing the page lays out its widgets, which gives the buttons the sizes that the simulated
  // mouse clicks depend on.
  this->panel()->show();
}

//-----------------------------------------------------------------------------
void qTarnelWelcomeModuleTester::cleanup()
{
  this->Warnings.clear();
}

//-----------------------------------------------------------------------------
void qTarnelWelcomeModuleTester::moduleDescription()
{
  qTarnelAbstractModule* module = welcomeModule();
  QCOMPARE(module->title(), QString("Welcome to Tarnel"));
  // The expected list holds one empty string, which is not equal to an empty list.
  QCOMPARE(module->categories(), QStringList() << QString());
  QVERIFY(module->helpText().isEmpty());
  QVERIFY(module->acknowledgementText().endsWith("<br>"));
  QVERIFY(!module->icon().isNull());
  QVERIFY(!module->logic());
  QCOMPARE(this->panel()->windowTitle(), QString("Welcome to Tarnel"));
}

//-----------------------------------------------------------------------------
void qTarnelWelcomeModuleTester::buttons_data()
{
  // The column names and types must match the QFETCH calls in buttons(), and each row must stream
  // its values in column order.
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("text");
  QTest::newRow("add data") << "LoadNonDicomDataButton"
                            << "Add Data";
  QTest::newRow("add DICOM data") << "LoadDicomDataButton"
                                  << "Add DICOM Data";
  QTest::newRow("sample data") << "LoadSampleDataButton"
                               << "Download Sample Data";
  QTest::newRow("settings") << "EditApplicationSettingsButton"
                            << "Customize Tarnel";
  QTest::newRow("data tree") << "ExploreLoadedDataPushButton"
                             << "Explore Added Data";
  QTest::newRow("check now") << "CheckForUpdatesNowButton"
                             << "Check now";
}

//-----------------------------------------------------------------------------
void qTarnelWelcomeModuleTester::buttons()
{
  QFETCH(QString, name);
  QFETCH(QString, text);
  auto* button = this->panel()->findChild<QPushButton*>(name);
  QVERIFY(button);
  QCOMPARE(button->text(), text);
  QVERIFY(button->isEnabled());
}

//-----------------------------------------------------------------------------
void qTarnelWelcomeModuleTester::sectionsOneAtATime()
{
  qTarnelWelcomeModuleWidget* widget = this->panel();
  auto* feedback = widget->findChild<ctkCollapsibleButton*>("FeedbackCollapsibleWidget");
  auto* about = widget->findChild<ctkCollapsibleButton*>("WelcomeAndAboutCollapsibleWidget");
  auto* documentation = widget->findChild<ctkCollapsibleButton*>("OtherUsefulHintsCollapsibleWidget");
  auto* acknowledgment = widget->findChild<ctkCollapsibleButton*>("AcknowledgmentCollapsibleWidget");
  QVERIFY(feedback && about && documentation && acknowledgment);
  // At start only the feedback is open.
  QVERIFY(!feedback->collapsed());
  QVERIFY(about->collapsed() && documentation->collapsed() && acknowledgment->collapsed());
  // text() returns the raw label: the doubled ampersand is shown as a single one, where one alone
  // would mark a keyboard shortcut.
  QCOMPARE(documentation->text(), QString("Documentation && Tutorials"));
  // The point lies near the top left corner, in the section's title. Without it the click would go
  // to the widget's centre, which in an open section lies in the contents and would not fold it.
  QTest::mouseClick(about, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
  QVERIFY(!about->collapsed());
  QVERIFY(feedback->collapsed());
  // A second click on the open section closes it again.
  QTest::mouseClick(about, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
  QVERIFY(about->collapsed());
  // Opens the feedback again, the state in which the page started.
  feedback->setCollapsed(false);
  QVERIFY(widget->findChild<ctkFittedTextBrowser*>("feedbackTextBrowser")->toPlainText().contains("Report a Bug"));
}

//-----------------------------------------------------------------------------
void qTarnelWelcomeModuleTester::missingModulesAreWarned_data()
{
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("module");
  QTest::newRow("add DICOM data") << "LoadDicomDataButton"
                                  << "DICOM";
  QTest::newRow("sample data") << "LoadSampleDataButton"
                               << "SampleData";
  QTest::newRow("data tree") << "ExploreLoadedDataPushButton"
                             << "Data";
}

//-----------------------------------------------------------------------------
void qTarnelWelcomeModuleTester::missingModulesAreWarned()
{
  QFETCH(QString, button);
  QFETCH(QString, module);
  // The warning is expected only for a module that is absent, so the row makes sense only while
  // this run does not load that module.
  QVERIFY(!app()->moduleManager()->module(module));
  QTest::mouseClick(this->panel()->findChild<QPushButton*>(button), Qt::LeftButton);
  // Comparing whole lists also proves that one click warns exactly once. For the row "data tree"
  // the single entry starts with "Raising Data Module:|Unfortunately".
  QCOMPARE(this->Warnings, QStringList() << QString("Raising %1 Module:|Unfortunately, this requested module is not "
                                                    "available in this Tarnel session.")
                                              .arg(module));
  // cleanup runs only after the whole function, so without this the count below would be 2: one
  // warning from the click and one from the slot.
  this->Warnings.clear();
  // Any module other than DICOM and Data falls through to loadRemoteSampleData, so a new row needs
  // its own case here.
  const char* slot =
    module == "DICOM" ? "loadDicomData" : (module == "Data" ? "exploreLoadedData" : "loadRemoteSampleData");
  // Starts as true so that the false expected below can only have been written by the slot.
  bool result = true;
  // The slot is called by name, and invokeMethod returns false when no method fits that name and
  // return type.
  QVERIFY(QMetaObject::invokeMethod(this->panel(), slot, Q_RETURN_ARG(bool, result)));
  QVERIFY(!result);
  QCOMPARE(this->Warnings.size(), 1);
}

//-----------------------------------------------------------------------------
void qTarnelWelcomeModuleTester::withoutExtensionsManager()
{
  QVERIFY(!app()->revisionUserSettings()->contains("Extensions/ManagerEnabled"));
  qTarnelWelcomeModuleWidget* widget = this->panel();
  // isHidden() tells whether the button itself was hidden, whatever the state of its parents.
  QVERIFY(widget->findChild<QPushButton*>("OpenExtensionsManagerButton")->isHidden());
  auto* status = widget->findChild<QPushButton*>("ExtensionUpdatesStatusButton");
  // This text is there only until the first call of setExtensionUpdatesAvailable on the shared
  // page, so no earlier function may make that call.
  QCOMPARE(status->text(), QString("No information is available."));
  QVERIFY(!status->isEnabled());
  // Nothing about extensions changes the status without the manager.
  widget->setExtensionUpdatesAvailable(true);
  // The text does change, from "No information is available.", but the true passed in is not taken
  // as an update and the button stays disabled.
  QCOMPARE(status->text(), QString("No updates were found."));
  QVERIFY(!status->isEnabled());
  // "Check now" leaves the extension status as it is.
  widget->findChild<QPushButton*>("CheckForUpdatesNowButton")->click();
  QCOMPARE(status->text(), QString("No updates were found."));
}

//-----------------------------------------------------------------------------
void qTarnelWelcomeModuleTester::noApplicationUpdate()
{
  qTarnelWelcomeModuleWidget* widget = this->panel();
  auto* notice = widget->findChild<QPushButton*>("ApplicationUpdateAvailableButton");
  auto* status = widget->findChild<QPushButton*>("ApplicationUpdateStatusButton");
  QVERIFY(notice->isHidden());
  widget->setApplicationUpdateAvailable(true); // the argument is not trusted: no version is known
  QVERIFY(notice->isHidden());
  QVERIFY(!status->isEnabled());
  QCOMPARE(status->text(), QString("No updates were found."));
  QVERIFY(status->toolTip().isEmpty());
}

//-----------------------------------------------------------------------------
void qTarnelWelcomeModuleTester::documentationLinksOfThisVersion()
{
  const QString html = this->panel()->findChild<ctkFittedTextBrowser*>("documentationTextBrowser")->toHtml();
  const QString version = app()->documentationVersion();
  // The version comes from the application at run time, and it is printed when the link is not
  // found.
  QVERIFY2(html.contains("https://docs.tarnel.org/en/" + version + "/user_guide/getting_started.html"),
    qPrintable(version));
  // Links to other sites are left alone.
  QVERIFY(html.contains("https://forum.tarnel.org"));
}

//-----------------------------------------------------------------------------
void qTarnelWelcomeModuleTester::checkNowReadsTheCatalogueFirst()
{
  // A catalogue with one extension, and a model on settings of the test.
  QTemporaryDir folder;
  {
    const QJsonObject meta{ { "baseName", "Hello" }, { "revision", "1" }, { "dependency", "NA" } };
    const QJsonObject record{ { "_id", "id-Hello" }, { "meta", meta }, { "file_id", "file-Hello" },
      { "archive_name", "Hello.zip" }, { "entries", QJsonObject() } };
    // The file is closed at the end of this block, so the catalogue is completely on disk before
    // the server starts.
    QFile config(folder.filePath("catalogue.json"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(QJsonDocument(QJsonObject{ { "mode", "normal" }, { "extensions", QJsonArray{ record } } }).toJson());
  }
  QProcess server;
  const QString serverUrl = startCatalogueServer(server, folder.filePath("catalogue.json"));
  QVERIFY(!serverUrl.isEmpty());
  const QString settingsFile = folder.filePath("revision.ini");
  {
    // The settings object writes its values to the file when it is destroyed at the end of the
    // block, before the model is given the path.
    QSettings settings(settingsFile, QSettings::IniFormat);
    settings.setValue("Extensions/InstallPath", folder.filePath("Extensions-100"));
    settings.setValue("Extensions/ServerUrl", serverUrl);
  }
  auto* model = new qTarnelExtensionsManagerModel;
  model->setExtensionsSettingsFilePath(settingsFile);
  model->setTarnelRequirements("100", "linux", "amd64");
  model->setInteractive(false);
  model->setNetworkTimeOut(3000);
  model->updateModel();
  // The model and the setting must both be in place before setup(), which decides whether the page
  // offers the extensions manager. The shared page was made without them, hence a page of its own
  // here.
  app()->setExtensionsManagerModel(model);
  app()->revisionUserSettings()->setValue("Extensions/ManagerEnabled", true);
  OwnPage page;
  page.setup();
  // This page is never shown, so isVisible() would be false in any case; isHidden() still tells
  // whether setup() hid the button.
  QVERIFY(!page.findChild<QPushButton*>("OpenExtensionsManagerButton")->isHidden());
  // Nothing has come from the server yet, so the revision found after the click must have been
  // fetched by it.
  QVERIFY(model->extensionMetadata("Hello", qTarnelExtensionsManagerModel::MetadataFromServer).isEmpty());

  // "Check now" returns with the catalogue's answer in, so that the check
  // for updates compares the installed extensions with it.
  page.findChild<QPushButton*>("CheckForUpdatesNowButton")->click();
  QCOMPARE(
    model->extensionMetadata("Hello", qTarnelExtensionsManagerModel::MetadataFromServer).value("revision").toString(),
    QString("1"));
  auto* status = page.findChild<QPushButton*>("ExtensionUpdatesStatusButton");
  // The catalogue offers "Hello" at revision 1, but the new install folder holds no extension, so
  // there is nothing to update.
  QCOMPARE(status->text(), QString("No updates were found."));
  QVERIFY(!status->isEnabled());

  // Leaves the setting missing again, as initTestCase did.
  app()->revisionUserSettings()->remove("Extensions/ManagerEnabled");
  stopCatalogueServer(server);
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  // Declared before the application and so destroyed after it: the folder exists for as long as
  // the application may write there. The variables below must be set before the application is
  // constructed, so that settings and caches go into this folder and not into the user's own.
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  qputenv("TARNEL_HOME", TARNEL_WELCOME_FIXTURE_HOME);
  QCoreApplication::setOrganizationName("TarnelWelcomeTest");
  QCoreApplication::setApplicationName("TarnelWelcomeTest");
  qKSDLWidget::preInitializeApplication();
  char program[] = "qTarnelWelcomeModuleTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  // The application gets these fixed arguments, while the real command line goes to qExec, where
  // Qt Test options and function names are understood. Qt keeps using argc and argv, so both must
  // outlive the application.
  char* appArgv[] = { program, testing, noPython, nullptr };
  int appArgc = 3;
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    // The block destroys the tester before the application.
    qTarnelWelcomeModuleTester tester;
    // qExec returns 0 when all tests pass and another value otherwise, which becomes the exit
    // code.
    status = QTest::qExec(&tester, argc, argv);
  }
  return status;
}

#include "qTarnelWelcomeModuleTest.moc"
