// The Extensions Manager windows: the dialog opened by the application, the
// list of installed and bookmarked extensions with its row buttons, the tool
// strip, the restart offer, and the Extensions settings page, against a
// catalogue server started on 127.0.0.1.

#include "qTarnelApplication.h"
#include "qTarnelExtensionsItemWidget.h"
#include "qTarnelExtensionsLocalWidget.h"
#include "qTarnelExtensionsManagerDialog.h"
#include "qTarnelExtensionsManagerWidget.h"
#include "qTarnelGUITestCatalogueServer.h"
#include "qTarnelGUITestModal.h"
#include "qTarnelSettingsExtensionsPanel.h"

#include <qTarnelExtensionsManagerModel.h>

#include <ctkSettingsDialog.h>

#include <QBuffer>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QScrollBar>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QWebEngineView>

using namespace qTarnelExtensionsItemRoles;

namespace
{
// Builds one catalogue record whose ids derive from its arguments: catalogueEntry("Gamma", "1")
// gives the _id "id-Gamma" and the file_id "file-Gamma1", which is the id
// installCutShortIsReported() expects in the download address. Tests that need a dependency, an
// icon or a cut download change the returned object before it is written.
QJsonObject catalogueEntry(const QString& name, const QString& revision)
{
  const QString top = name + "-linux-amd64";
  // The archive holds one scripted module and one .tnlext file under a single top folder. The
  // revision written here is the same as in the metadata below, so that the archive and the
  // catalogue agree.
  QJsonObject entries{ { top + "/lib/Tarnel-5.12/qt-scripted-modules/" + name + ".py", "class X: pass\n" },
    { top + "/share/Tarnel-5.12/" + name + ".tnlext", QString("scmrevision %1\n").arg(revision) } };
  // The description is searched by searchFiltersRows(), which relies on "for the tests" being in
  // it and not in the name. The dependency "NA" is replaced by modelAsksThroughTheModalRunner().
  QJsonObject meta{ { "baseName", name }, { "revision", revision }, { "description", name + " for the tests" },
    { "dependency", "NA" } };
  return QJsonObject{ { "_id", "id-" + name }, { "meta", meta }, { "file_id", "file-" + name + revision },
    { "archive_name", name + ".zip" }, { "entries", entries } };
}
} // namespace

// The tests share the application's model, one server process and one folder, so what a test
// changes in the model lasts until init() or the test itself undoes it. Qt Test runs the private
// slots in the order they are declared, with init() before each test and before each row of a
// data-driven test; a slot named with the suffix _data fills the table of the slot it is named
// after.
class qTarnelExtensionsWidgetsTest : public QObject
{
  Q_OBJECT

  QScopedPointer<QTemporaryDir> Folder;
  QProcess Server;
  QString ServerUrl;
  // These two hold the user's own settings while the tests point the application at the temporary
  // folder and the local server. They are read before the first init() overwrites the settings,
  // and written back in cleanupTestCase().
  QString PreviousInstallPath;
  QString PreviousServerUrl;

  qTarnelExtensionsManagerModel* model() { return qTarnelApplication::application()->extensionsManagerModel(); }
  // These settings hold the install path, the server address and the schedules. The bookmarks are
  // kept elsewhere, in the default QSettings(), so a reset has to clear both.
  QSettings* revision() { return qTarnelApplication::application()->revisionUserSettings(); }

  // Replaces the file the server was started with. The server picks up the new content while
  // running, so a test changes the catalogue by calling this and then
  // updateExtensionsMetadataFromServer(). A failing QVERIFY marks the test as failed but returns
  // from this helper only; the caller goes on.
  void writeCatalogue(const QJsonArray& extensions)
  {
    QFile file(this->Folder->filePath("catalogue.json"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(QJsonObject{ { "mode", "normal" }, { "extensions", extensions } }).toJson());
  }

private slots:
  void initTestCase();
  void cleanupTestCase();
  void init();
  void firstOpeningAsksTheCatalogue();
  void dialogOpensWithInstalledList();
  void installFromRowOffersRestart();
  void uninstallAndCancelLeaveNoRestart();
  void installCutShortIsReported();
  void rowFollowsRoles_data();
  void rowFollowsRoles();
  void searchFiltersRows();
  void rowWidgetsMadeWhenShown();
  void iconKeptUnderTheAskedAddress();
  void closeAsksWhileDownloading();
  void jsQuoteEscapes_data();
  void jsQuoteEscapes();
  void settingsPage();
  void cornerWidgetsFollowTheTabs();
  void modelAsksThroughTheModalRunner_data();
  void modelAsksThroughTheModalRunner();
};

void qTarnelExtensionsWidgetsTest::initTestCase()
{
  // The order matters here: the folder must exist before the catalogue is written in it, and the
  // server is started with the path of that catalogue.
  this->Folder.reset(new QTemporaryDir);
  this->writeCatalogue(QJsonArray{ catalogueEntry("Alpha", "3"), catalogueEntry("Beta", "5") });
  this->ServerUrl = startCatalogueServer(this->Server, this->Folder->filePath("catalogue.json"));
  QVERIFY(!this->ServerUrl.isEmpty());
  this->PreviousInstallPath = this->revision()->value("Extensions/InstallPath").toString();
  this->PreviousServerUrl = this->revision()->value("Extensions/ServerUrl").toString();
}

void qTarnelExtensionsWidgetsTest::cleanupTestCase()
{
  stopCatalogueServer(this->Server);
  QSettings* settings = this->revision();
  settings->setValue("Extensions/InstallPath", this->PreviousInstallPath);
  settings->setValue("Extensions/ServerUrl", this->PreviousServerUrl);
  // Only the two settings above are put back to earlier values. These keys are dropped, the first
  // three being the ones init() also drops before each test.
  for (const char* key : { "Modules/AdditionalPaths", "Extensions/ScheduledForUninstall",
         "Extensions/ScheduledForUpdate", "LibraryPaths", "Paths", "PYTHONPATH", "QT_PLUGIN_PATH",
         "Extensions/MetadataFromServerUrl", "Extensions/MetadataFromServerUpdateTime" })
  {
    settings->remove(key);
  }
  QSettings().remove("Extensions/Bookmarked");
  // Comes last, so that the model reads the settings as they are left and no longer refers to the
  // extensions of the temporary folder.
  this->model()->updateModel();
}

void qTarnelExtensionsWidgetsTest::init()
{
  // Each test starts from no extension, with its own install folder.
  static int count = 0;
  // The counter grows with each call, so the folders are install-1, install-2 and so on, with a
  // new one for each data row too. An extension installed by one test is therefore not found by
  // the next.
  QSettings* settings = this->revision();
  settings->setValue("Extensions/InstallPath", this->Folder->filePath(QString("install-%1").arg(++count)));
  settings->setValue("Extensions/ServerUrl", this->ServerUrl);
  for (const char* key :
    { "Modules/AdditionalPaths", "Extensions/ScheduledForUninstall", "Extensions/ScheduledForUpdate" })
  {
    settings->remove(key);
  }
  settings->sync();
  QSettings().remove("Extensions/Bookmarked");
  // Without this the model could stop a test with a question. Only
  // modelAsksThroughTheModalRunner() turns it on, and turns it off again.
  this->model()->setInteractive(false);
  // The model has to read the settings again after they were changed directly; the calls above do
  // not go through it.
  this->model()->updateModel();
}

void qTarnelExtensionsWidgetsTest::firstOpeningAsksTheCatalogue()
{
  // Nothing was fetched yet: showing the model asks the catalogue (without
  // waiting), and the bookmark it offers is counted when the answer arrives.
  QSettings* settings = this->revision();
  // Without a time of last update the model counts as never having asked the server, which the
  // check on lastUpdateTimeExtensionsMetadataFromServer() below confirms. Earlier runs may have
  // left a time in the settings.
  settings->remove("Extensions/MetadataFromServerUpdateTime");
  settings->sync();
  // The automatic check must be on for the request to be made. The earlier value is kept, as
  // init() does not reset this option.
  const bool autoUpdateCheck = this->model()->autoUpdateCheck();
  this->model()->setAutoUpdateCheck(true);
  QSettings().setValue("Extensions/Bookmarked", QStringList{ "Beta" });
  this->model()->updateModel();
  QVERIFY(!this->model()->lastUpdateTimeExtensionsMetadataFromServer().isValid());

  // The spy is connected before the widget gets the model, since giving it the model is what sends
  // the request.
  QSignalSpy answered(this->model(), SIGNAL(updateExtensionsMetadataFromServerCompleted(bool)));
  qTarnelExtensionsManagerWidget widget;
  widget.setExtensionsManagerModel(this->model());
  // Waits for at most 500 times 20 ms, that is 10 seconds, and stops as soon as the signal has
  // come. qWait() runs the event loop, without which the answer could not be handled.
  for (int i = 0; i < 500 && answered.isEmpty(); ++i)
  {
    QTest::qWait(20);
  }
  const bool arrived = !answered.isEmpty();

  // Put back before the checks: a failing QVERIFY returns from the test at once and would leave
  // the option changed for the tests that follow.
  this->model()->setAutoUpdateCheck(autoUpdateCheck);
  QVERIFY(arrived);
  // The signal's argument tells whether the update succeeded; a signal alone would also count a
  // failed answer.
  QVERIFY(answered.first().first().toBool());
  QVERIFY(this->model()->lastUpdateTimeExtensionsMetadataFromServer().isValid());
  QCOMPARE(widget.findChild<QToolButton*>("InstallBookmarkedButton")->text(), QString("Install bookmarked (1)"));
}

void qTarnelExtensionsWidgetsTest::dialogOpensWithInstalledList()
{
  // Alpha is installed (from an earlier run), Beta only bookmarked.
  QVERIFY(this->model()->updateExtensionsMetadataFromServer(true, true));
  // The last argument makes the call wait for the end of the installation;
  // closeAsksWhileDownloading() passes false to get control back while the task is still going.
  QVERIFY(this->model()->downloadAndInstallExtensionByName("Alpha", false, true));
  // Makes the model treat Alpha as loaded in this run. Without it Alpha would count as just
  // installed, its row would say "Install pending restart" and the dialog would ask for a restart.
  this->model()->aboutToLoadExtensions();
  this->model()->setExtensionBookmarked("Beta", true);

  bool seen = false;
  qTarnelGUITestModal modal;
  // openExtensionsManagerDialog() does not return until its dialog is closed, so the checks are
  // handed over beforehand and run while the dialog is up. The value returned by the callback is
  // the dialog's result.
  modal.then([&](QDialog* dialog) {
    seen = true;
    auto* extensions = qobject_cast<qTarnelExtensionsManagerDialog*>(dialog);
    if (!extensions)
    {
      return int(QDialog::Rejected);
    }
    QTabWidget* tabs = dialog->findChild<QTabWidget*>("tabWidget");
    QListWidget* list = dialog->findChild<QListWidget*>("ExtensionsLocalWidget");
    // QVERIFY and QCOMPARE leave the function with a plain return when they fail, which does not
    // compile in a callback returning int. The inner lambda returns nothing, so the checks can
    // stop there and the dialog is still closed by the return below.
    [&]() {
      QVERIFY(tabs && list);
      // The number in the tab's title counts managed extensions, not installed ones: one installed
      // plus one only bookmarked gives 2.
      QCOMPARE(tabs->tabText(0), QString("Manage Extensions (2)"));
      QCOMPARE(tabs->currentIndex(), 0);
      QCOMPARE(list->count(), 2);
      QCOMPARE(list->item(0)->data(NameRole).toString(), QString("Alpha"));
      QCOMPARE(list->item(0)->data(InstalledRevisionRole).toString(), QString("3"));
      // Alpha is loaded and its revision "3" is the installed one; Beta has no installed revision,
      // so its row is checked by the revision "5" known from the server.
      QVERIFY(list->item(0)->data(LoadedRole).toBool());
      QVERIFY(!list->item(1)->data(InstalledRole).toBool());
      QVERIFY(list->item(1)->data(BookmarkedRole).toBool());
      QCOMPARE(list->item(1)->data(ServerRevisionRole).toString(), QString("5"));
      QVERIFY(!extensions->restartRequested());
      QVERIFY(dialog->findChild<QLabel*>("RestartRequestedLabel")->isHidden());
      QToolButton* bookmarked = dialog->findChild<QToolButton*>("InstallBookmarkedButton");
      QCOMPARE(bookmarked->text(), QString("Install bookmarked (1)"));
      QVERIFY(bookmarked->isEnabled());
    }();
    return int(QDialog::Rejected);
  });
  qTarnelApplication::application()->openExtensionsManagerDialog();
  // The checks live in the callback, so without this the test would pass if no dialog had come up.
  QVERIFY(seen);
}

void qTarnelExtensionsWidgetsTest::installFromRowOffersRestart()
{
  QVERIFY(this->model()->updateExtensionsMetadataFromServer(true, true));
  this->model()->setExtensionBookmarked("Beta", true);
  qTarnelExtensionsManagerDialog dialog;
  dialog.setExtensionsManagerModel(this->model());
  auto* list = dialog.findChild<qTarnelExtensionsLocalWidget*>("ExtensionsLocalWidget");
  // Asking for the widget by name makes it when it does not exist yet, so this works although the
  // dialog has not been shown.
  auto* row = qobject_cast<qTarnelExtensionsItemWidget*>(list->extensionItemWidget("Beta"));
  QVERIFY(row);
  QVERIFY(!row->ButtonBox->InstallButton->isHidden());
  QVERIFY(row->ButtonBox->InstallButton->isEnabled());
  QVERIFY(row->Label->text().contains("Not installed."));
  QTest::mouseClick(row->ButtonBox->InstallButton, Qt::LeftButton);
  // The click only starts the installation. This waits for at most 10 seconds for the download and
  // the unpacking to end.
  QVERIFY(this->model()->waitForAllTasksCompletion(10000));
  QVERIFY(this->model()->isExtensionInstalled("Beta"));
  // The module folder is in the settings now: a restart is offered.
  QVERIFY(dialog.restartRequested());
  QVERIFY(!dialog.findChild<QLabel*>("RestartRequestedLabel")->isHidden());
  QVERIFY(dialog.findChild<QDialogButtonBox*>("ButtonBox")->button(QDialogButtonBox::Ok)->isEnabled());
  // The row's widget is asked for again, since the list may be made anew when the model changes
  // and the earlier pointer would then be stale.
  row = qobject_cast<qTarnelExtensionsItemWidget*>(list->extensionItemWidget("Beta"));
  QVERIFY(row->ButtonBox->InstallButton->isHidden());
  QCOMPARE(row->ButtonBox->StatusLabel->text(), QString("Install pending restart"));
  QVERIFY(!row->ButtonBox->StatusLabel->isHidden());
  // Beta is not loaded in this run, so there is nothing to disable yet.
  QVERIFY(row->ButtonBox->DisableButton->isHidden());
}

void qTarnelExtensionsWidgetsTest::uninstallAndCancelLeaveNoRestart()
{
  QVERIFY(this->model()->updateExtensionsMetadataFromServer(true, true));
  QVERIFY(this->model()->downloadAndInstallExtensionByName("Alpha", false, true));
  // Alpha must be loaded for this test: the row's button then schedules the uninstallation, and
  // the dialog starts without asking for a restart.
  this->model()->aboutToLoadExtensions();
  qTarnelExtensionsManagerDialog dialog;
  dialog.setExtensionsManagerModel(this->model());
  QVERIFY(!dialog.restartRequested());
  auto* list = dialog.findChild<qTarnelExtensionsLocalWidget*>("ExtensionsLocalWidget");
  auto* row = qobject_cast<qTarnelExtensionsItemWidget*>(list->extensionItemWidget("Alpha"));
  QVERIFY(row);
  // Loaded in this run: "Uninstall" schedules.
  QTest::mouseClick(row->ButtonBox->ScheduleForUninstallButton, Qt::LeftButton);
  QVERIFY(this->model()->isExtensionScheduledForUninstall("Alpha"));
  QVERIFY(dialog.restartRequested());
  // Asked for again after the change of state, as the row may have a new widget by now.
  row = qobject_cast<qTarnelExtensionsItemWidget*>(list->extensionItemWidget("Alpha"));
  QCOMPARE(row->ButtonBox->StatusLabel->text(), QString("Uninstall pending restart"));
  QVERIFY(!row->ButtonBox->CancelScheduledForUninstallButton->isHidden());
  QTest::mouseClick(row->ButtonBox->CancelScheduledForUninstallButton, Qt::LeftButton);
  QVERIFY(!this->model()->isExtensionScheduledForUninstall("Alpha"));
  // Cancelling brings the extension back to the state it was loaded in, so nothing is left for a
  // restart to do and the offer is withdrawn.
  QVERIFY(!dialog.restartRequested());
  QVERIFY(dialog.findChild<QLabel*>("RestartRequestedLabel")->isHidden());
}

void qTarnelExtensionsWidgetsTest::installCutShortIsReported()
{
  // Gamma's archive: the connection closes half-way through.
  QJsonObject gamma = catalogueEntry("Gamma", "1");
  // QJsonObject is a value: the entries are taken out as a copy, changed, and put back under the
  // same key. Changing the copy alone would leave the record as it was.
  QJsonObject entries = gamma.value("entries").toObject();
  entries.insert("Gamma-linux-amd64/lib/Tarnel-5.12/qt-scripted-modules/big.txt", QString(200000, 'x'));
  gamma["entries"] = entries;
  // Read by the catalogue server, which then closes the connection before the whole file is sent.
  gamma["truncate"] = true;
  this->writeCatalogue(QJsonArray{ catalogueEntry("Alpha", "3"), catalogueEntry("Beta", "5"), gamma });
  QVERIFY(this->model()->updateExtensionsMetadataFromServer(true, true));
  this->model()->setExtensionBookmarked("Gamma", true);
  qTarnelExtensionsManagerDialog dialog;
  dialog.setExtensionsManagerModel(this->model());
  // The dialog has to be shown here, as the message box inside it is checked with isVisible(),
  // which is false for a child of a window that is not shown.
  dialog.show();
  auto* list = dialog.findChild<qTarnelExtensionsLocalWidget*>("ExtensionsLocalWidget");
  auto* row = qobject_cast<qTarnelExtensionsItemWidget*>(list->extensionItemWidget("Gamma"));
  QVERIFY(row);
  QTest::mouseClick(row->ButtonBox->InstallButton, Qt::LeftButton);
  QVERIFY(this->model()->waitForAllTasksCompletion(10000));
  // The catalogue is put back before the checks, so that a failing one, which ends the test here,
  // does not leave Gamma to the tests that follow.
  this->writeCatalogue(QJsonArray{ catalogueEntry("Alpha", "3"), catalogueEntry("Beta", "5") });

  // The window says why, in red, and nothing is installed or kept.
  auto* messages = dialog.findChild<QMessageBox*>("ExtensionsMessageBox");
  QVERIFY(messages);
  QVERIFY(messages->isVisible());
  QCOMPARE(messages->icon(), QMessageBox::Critical);
  const QString text = messages->text();
  // The address carries the file id of the record, "file-" + "Gamma" + "1". The number of bytes
  // after "Connection closed: " is not fixed, so the text is checked in two parts around it.
  QVERIFY2(text.contains("<font color=\"red\">Failed downloading: " + this->ServerUrl +
                         "/api/v1/file/file-Gamma1/download ("
                         "Connection closed: "),
    qPrintable(text));
  QVERIFY2(text.contains("bytes arrived, the archive is incomplete)</font>"), qPrintable(text));
  QVERIFY(!this->model()->isExtensionInstalled("Gamma"));
  QVERIFY(!dialog.restartRequested());
  QVERIFY(dialog.findChild<QLabel*>("RestartRequestedLabel")->isHidden());
  const QString installPath = this->revision()->value("Extensions/InstallPath").toString();
  QVERIFY(!QFile::exists(installPath + "/Gamma"));
  QVERIFY(!QFile::exists(installPath + "/Gamma.tnlext"));
  // The pattern also matches names with something after ".zip", and hidden files, so a partly
  // written download under a temporary name would be found as well.
  QCOMPARE(QDir(QDir::tempPath()).entryList(QStringList{ "Gamma.zip*" }, QDir::Files | QDir::Hidden), QStringList());
  // The row offers the installation again, without the progress of the
  // download that failed.
  row = qobject_cast<qTarnelExtensionsItemWidget*>(list->extensionItemWidget("Gamma"));
  QVERIFY(row);
  QVERIFY(row->ButtonBox->InstallProgress->isHidden());
  QVERIFY(!row->ButtonBox->InstallButton->isHidden());
  QVERIFY(row->ButtonBox->InstallButton->isEnabled());
  QVERIFY(row->Label->text().contains("Not installed."));
}

// Each row gives the state of an extension, then the status label, a part of the description and
// the names of the buttons that must show. The names are listed in the order in which
// rowFollowsRoles() looks for them, as the two lists are compared with their order.
void qTarnelExtensionsWidgetsTest::rowFollowsRoles_data()
{
  QTest::addColumn<bool>("installed");
  QTest::addColumn<bool>("loaded");
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<bool>("compatible");
  QTest::addColumn<bool>("update");
  QTest::addColumn<bool>("scheduledForUninstall");
  QTest::addColumn<QString>("status");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("shown");
  // The date is the day of InstalledUpdatedRole: "2026-03-04T05:06:07Z" is shown as 2026-03-04.
  QTest::newRow("installed and loaded") << true << true << true << true << false << false << QString()
                                        << "Version: 7 (2026-03-04)"
                                        << QStringList{ "DisableButton", "ScheduleForUninstallButton" };
  QTest::newRow("disabled") << true << true << false << true << false << false << QString()
                            << "Version: 7 (2026-03-04). Disabled."
                            << QStringList{ "EnableButton", "ScheduleForUninstallButton" };
  // Not loaded yet, so neither enabling nor disabling is offered; only the uninstallation can be
  // asked for.
  QTest::newRow("installed in this run") << true << false << true << true << false << false << "Install pending restart"
                                         << "Version: 7" << QStringList{ "ScheduleForUninstallButton" };
  // While an uninstallation is pending, cancelling it is the one action left.
  QTest::newRow("scheduled for uninstall")
    << true << true << true << true << false << true << "Uninstall pending restart"
    << "Version: 7" << QStringList{ "CancelScheduledForUninstallButton" };
  // The text puts the application's revision, 100, next to the one the extension was built for,
  // 90. Both are set in rowFollowsRoles(). An incompatible extension can still be updated,
  // disabled or uninstalled.
  QTest::newRow("incompatible with an update")
    << true << true << true << false << true << false << QString() << "Incompatible with Tarnel r100 [built for r90]"
    << QStringList{ "UpdateOptionsWidget", "ScheduleForUpdateButton", "DisableButton", "ScheduleForUninstallButton" };
  QTest::newRow("bookmark only") << false << false << false << true << false << false << QString() << "Not installed."
                                 << QStringList{ "InstallButton" };
}

// Sets the roles by hand on a list item, with neither model nor server, so that states which are
// hard to reach by real installations can be checked too.
void qTarnelExtensionsWidgetsTest::rowFollowsRoles()
{
  QFETCH(bool, installed);
  QFETCH(bool, loaded);
  QFETCH(bool, enabled);
  QFETCH(bool, compatible);
  QFETCH(bool, update);
  QFETCH(bool, scheduledForUninstall);
  QFETCH(QString, status);
  QFETCH(QString, text);
  QFETCH(QStringList, shown);
  QListWidget list;
  // Constructing the item with the list adds it there, and the list deletes it.
  QListWidgetItem* item = new QListWidgetItem(&list);
  item->setData(NameRole, "Gamma");
  item->setData(InstalledRole, installed);
  item->setData(LoadedRole, loaded);
  item->setData(EnabledRole, enabled);
  item->setData(CompatibleRole, compatible);
  item->setData(UpdateAvailableRole, update);
  item->setData(ScheduledForUninstallRole, scheduledForUninstall);
  item->setData(BookmarkedRole, true);
  item->setData(InstalledRevisionRole, installed ? "7" : "");
  item->setData(InstalledUpdatedRole, installed ? "2026-03-04T05:06:07Z" : "");
  item->setData(BuiltForRevisionRole, "90");
  item->setData(ServerRevisionRole, "8");
  item->setData(DescriptionRole, "Gamma does things");
  // The "100" stands for the running application's revision, the one in "Incompatible with Tarnel
  // r100".
  auto* label = new qTarnelExtensionsDescriptionLabel("Gamma", "100", item);
  qTarnelExtensionsItemWidget widget(label);
  widget.updateFromWidgetItem();
  label->labelText("Gamma does things");
  QVERIFY2(label->text().contains(text), qPrintable(label->text()));
  // isHidden() is used and not isVisible(), because the widget is never shown: isVisible() would
  // be false for all its children, while isHidden() tells whether one was hidden explicitly.
  QCOMPARE(widget.ButtonBox->StatusLabel->isHidden(), status.isEmpty());
  QCOMPARE(widget.ButtonBox->StatusLabel->text(), status);
  QStringList visible;
  for (const char* name : { "InstallButton", "UpdateOptionsWidget", "ScheduleForUpdateButton", "EnableButton",
         "DisableButton", "ScheduleForUninstallButton", "CancelScheduledForUninstallButton" })
  {
    QWidget* child = widget.ButtonBox->findChild<QWidget*>(name);
    QVERIFY2(child, name);
    // A button inside a hidden container is not itself marked hidden, so its direct parent is
    // looked at too. The button box is left out of that test, as it is the common parent and not a
    // container for one option.
    const bool hidden = child->isHidden() || (child->parentWidget() && child->parentWidget()->isHidden() &&
                                               child->parentWidget() != widget.ButtonBox);
    if (!hidden)
    {
      visible << name;
    }
  }
  QCOMPARE(visible, shown);
  // With neither revision nor date the label gets a word instead of an empty version.
  QCOMPARE(qTarnelExtensionsDescriptionLabel::versionString("", ""), QString("unknown"));
}

void qTarnelExtensionsWidgetsTest::iconKeptUnderTheAskedAddress()
{
  // The catalogue's icon address redirects to one of another suffix: the
  // icon is kept under the suffix of the address asked for, so that the next
  // rebuild of the list shows it from the file.
  QImage image(8, 8, QImage::Format_ARGB32);
  // One plain colour, so that a single pixel is enough to recognise the icon at the end.
  image.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  QVERIFY(buffer.open(QIODevice::WriteOnly));
  QVERIFY(image.save(&buffer, "PNG"));
  QJsonObject gamma = catalogueEntry("Gamma", "2");
  QJsonObject meta = gamma["meta"].toObject();
  // The address asked for ends in .png and is redirected to stored.img, which holds the bytes of
  // the image. A name taken from the final address would give Gamma-icon.img, which is checked to
  // be missing below.
  meta["icon_url"] = this->ServerUrl + "/files/logo.png";
  gamma["meta"] = meta;
  const QJsonObject files{ { "logo.png", QJsonObject{ { "redirect", "/files/stored.img" } } },
    { "stored.img", QJsonObject{ { "base64", QString::fromLatin1(png.toBase64()) } } } };
  {
    // Written here and not by writeCatalogue(), which has no place for the "files" the server has
    // to offer.
    QFile file(this->Folder->filePath("catalogue.json"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(
      QJsonDocument(QJsonObject{ { "mode", "normal" },
                      { "extensions", QJsonArray{ catalogueEntry("Alpha", "3"), catalogueEntry("Beta", "5"), gamma } },
                      { "files", files } })
        .toJson());
  }
  QVERIFY(this->model()->updateExtensionsMetadataFromServer(true, true));
  // Nothing is installed in this test, so the folder the icon is kept in is made by hand.
  QVERIFY(QDir().mkpath(this->model()->extensionsInstallPath()));
  this->model()->setExtensionBookmarked("Gamma", true);

  qTarnelExtensionsLocalWidget list;
  list.setExtensionsManagerModel(this->model());
  // Only Gamma is bookmarked and nothing is installed, so it is the only row, and item(0) below is
  // Gamma.
  QCOMPARE(list.count(), 1);
  const QString icon = this->model()->extensionsInstallPath() + "/Gamma-icon.png";
  // Filling the list starts the download of the icon without waiting for it; the loop gives it up
  // to 10 seconds.
  for (int i = 0; i < 500 && !QFile::exists(icon); ++i)
  {
    QTest::qWait(20);
  }
  QVERIFY(QFile::exists(icon));
  QVERIFY(!QFile::exists(this->model()->extensionsInstallPath() + "/Gamma-icon.img"));
  // Makes the list rebuild its rows, this time with the file in place. The slot is called by name,
  // and invokeMethod() returns false if there is no such slot, so a renamed slot fails the test.
  QVERIFY(QMetaObject::invokeMethod(&list, "onModelUpdated"));
  QCOMPARE(list.count(), 1);
  // QIcon may return a smaller pixmap than the 64 by 64 asked for, so the middle is worked out
  // from the size that came back: for an 8 by 8 image it is the pixel (4, 4).
  const QImage shown = list.item(0)->data(Qt::DecorationRole).value<QIcon>().pixmap(64, 64).toImage();
  QCOMPARE(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(Qt::red));
  this->writeCatalogue(QJsonArray{ catalogueEntry("Alpha", "3"), catalogueEntry("Beta", "5") });
}

void qTarnelExtensionsWidgetsTest::searchFiltersRows()
{
  QVERIFY(this->model()->updateExtensionsMetadataFromServer(true, true));
  this->model()->setExtensionBookmarked("Alpha", true);
  this->model()->setExtensionBookmarked("Beta", true);
  qTarnelExtensionsLocalWidget list;
  list.setExtensionsManagerModel(this->model());
  QCOMPARE(list.count(), 2);
  // Upper case finds "Beta", so the search ignores case. The next one, "for the tests", is found
  // in the descriptions only and keeps both rows, and an empty text filters nothing.
  list.setSearchText("BETA");
  QCOMPARE(list.count(), 1);
  QCOMPARE(list.item(0)->data(NameRole).toString(), QString("Beta"));
  list.setSearchText("for the tests");
  QCOMPARE(list.count(), 2);
  list.setSearchText("nothing like it");
  QCOMPARE(list.count(), 0);
  list.setSearchText("");
  QCOMPARE(list.count(), 2);
  // Removing a bookmark of an extension that is not installed drops its row.
  this->model()->setExtensionBookmarked("Alpha", false);
  // The list follows the model by itself: nothing is called on it between the removal and this
  // check.
  QCOMPARE(list.count(), 1);
}

void qTarnelExtensionsWidgetsTest::rowWidgetsMadeWhenShown()
{
  // Thousands of bookmarks: every one has its row, in order, but a row's
  // widget is made only when the row is shown (or asked for), and a far
  // row's buttons act on its own extension.
  QVERIFY(this->model()->updateExtensionsMetadataFromServer(true, true));
  const int count = 2000;
  QStringList names;
  for (int index = 0; index < count; ++index)
  {
    // Padding to four digits makes the order of the names the order of the numbers. Without it
    // "Far10" would sort before "Far2", and the checks on the first, last and middle rows would
    // not hold.
    names << QString("Far%1").arg(index, 4, 10, QChar('0'));
  }
  // The names are written to the settings in one go, and updateModel() then reads them all,
  // instead of one change of the model for each of the 2000.
  QSettings().setValue("Extensions/Bookmarked", names);
  this->model()->updateModel();
  QCOMPARE(this->model()->managedExtensionsCount(), count);

  qTarnelExtensionsLocalWidget list;
  list.resize(700, 500);
  list.setExtensionsManagerModel(this->model());
  QCOMPARE(list.count(), count);
  QCOMPARE(list.item(0)->data(NameRole).toString(), QString("Far0000"));
  QCOMPARE(list.item(count - 1)->data(NameRole).toString(), QString("Far1999"));
  QVERIFY(list.item(count - 1)->data(BookmarkedRole).toBool());
  // The list is filled but not shown yet, so no row has needed a widget.
  QVERIFY(list.findChildren<qTarnelExtensionsItemWidget*>().isEmpty());

  // The rows in view, each with the widget of its own extension, in its
  // place; no other row has one.
  auto shownRows = [&list]() {
    QList<int> rows;
    for (int row = 0; row < list.count(); ++row)
    {
      // visualItemRect() is in the coordinates of the viewport, so the two rectangles can be
      // compared directly. A row that is only partly in view counts as shown.
      if (list.visualItemRect(list.item(row)).intersects(list.viewport()->rect()))
      {
        rows << row;
      }
    }
    return rows;
  };
  auto checkRowWidgets = [&list, &shownRows]() {
    // Widgets given up with deleteLater() remain children of the list until their deletion is
    // handled. Handling it here keeps them out of the counts made with findChildren() after this
    // lambda.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<int> shown = shownRows();
    QVERIFY(!shown.isEmpty());
    for (const int row : shown)
    {
      auto* widget = qobject_cast<qTarnelExtensionsItemWidget*>(list.itemWidget(list.item(row)));
      QVERIFY2(widget, qPrintable(QString("row %1").arg(row)));
      // Guards against a widget placed on one row while bound to the item of another, in which
      // case its buttons would act on the wrong extension.
      QCOMPARE(widget->Label->item(), list.item(row));
      QVERIFY2(widget->Label->text().startsWith(list.item(row)->data(NameRole).toString()),
        qPrintable(widget->Label->text()));
      // Bookmarks the catalogue does not have.
      if (widget->Label->text().startsWith("Far"))
      {
        // The catalogue has only Alpha and Beta, so the Far bookmarks are unknown to it. Beta,
        // added near the end of the test, is why the name is looked at first.
        QVERIFY2(widget->Label->text().contains("Not found for this version of the application"),
          qPrintable(widget->Label->text()));
      }
      QCOMPARE(widget->geometry(), list.visualItemRect(list.item(row)));
      QVERIFY(widget->isVisible());
    }
  };
  list.show();
  QVERIFY(QTest::qWaitForWindowExposed(&list));
  // The widgets are made from the event loop once the rows are in view, so it has to run before
  // they are looked for.
  QTest::qWait(50);
  checkRowWidgets();
  const int firstShown = shownRows().size();
  QCOMPARE(list.findChildren<qTarnelExtensionsItemWidget*>().size(), firstShown);
  // A bound on the cost: a list 500 pixels high must make fewer than 20 widgets for its 2000 rows.
  QVERIFY(firstShown < 20);

  // Scrolled to the end: the last rows get theirs, the ones between none.
  list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
  QTest::qWait(50);
  checkRowWidgets();
  QVERIFY(shownRows().contains(count - 1));
  // Scrolling adds widgets and does not delete those already made: the total is that of the first
  // rows plus that of the last. Row 1000, passed over on the way, still has none.
  QCOMPARE(list.findChildren<qTarnelExtensionsItemWidget*>().size(), firstShown + shownRows().size());
  QVERIFY(!list.itemWidget(list.item(count / 2)));

  // A row of each kind has the size its widget asks for.
  auto* last = qobject_cast<qTarnelExtensionsItemWidget*>(list.itemWidget(list.item(count - 1)));
  QVERIFY(last);
  {
    // A second label and widget are made for the same item only to be measured. The row must be as
    // high as the taller of the label and the buttons, so that neither is cut.
    auto* label =
      new qTarnelExtensionsDescriptionLabel("Far1999", this->model()->tarnelRevision(), list.item(count - 1));
    const qTarnelExtensionsItemWidget measured(label);
    QCOMPARE(list.item(count - 1)->sizeHint(),
      QSize(label->sizeHint().width() + 64,
        qMax(label->sizeHint().height(), measured.ButtonBox->minimumSizeHint().height())));
  }

  // The far row's button acts on its extension: its bookmark goes, and so
  // does its row.
  QVERIFY(!last->ButtonBox->RemoveBookmarkButton->isHidden());
  // The click removes the row that "last" belongs to, so the pointer is not used after it.
  QTest::mouseClick(last->ButtonBox->RemoveBookmarkButton, Qt::LeftButton);
  QVERIFY(!this->model()->isExtensionBookmarked("Far1999"));
  QVERIFY(this->model()->isExtensionBookmarked("Far1998"));
  QCOMPARE(list.count(), count - 1);
  // With one row fewer, the last index is count - 2, that is 1998, and it holds Far1998.
  QCOMPARE(list.item(count - 2)->data(NameRole).toString(), QString("Far1998"));
  QVERIFY(!list.extensionItemWidget("Far1999"));

  // A row asked for by name has its widget made, for it alone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Counted after the pending deletions were handled, so that the widget of the removed row does
  // not blur the difference of exactly one checked below.
  const int made = list.findChildren<qTarnelExtensionsItemWidget*>().size();
  auto* middle = qobject_cast<qTarnelExtensionsItemWidget*>(list.extensionItemWidget("Far1000"));
  QVERIFY(middle);
  QCOMPARE(middle->Label->item()->data(NameRole).toString(), QString("Far1000"));
  QCOMPARE(list.findChildren<qTarnelExtensionsItemWidget*>().size(), made + 1);
  QTest::mouseClick(middle->ButtonBox->RemoveBookmarkButton, Qt::LeftButton);
  QVERIFY(!this->model()->isExtensionBookmarked("Far1000"));
  QCOMPARE(list.count(), count - 2);

  // A bookmark the catalogue has: its row (the list made anew, in order)
  // gets its widget once scrolled to, with the buttons of its state, and
  // the widgets of the rows before are gone.
  list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() / 2);
  QTest::qWait(50);
  // Two bookmarks were removed and one is added, so the list goes from 1998 to 1999 rows, which is
  // count - 1. Unlike a removal, this makes the list anew.
  this->model()->setExtensionBookmarked("Beta", true);
  QCOMPARE(list.count(), count - 1);
  QTest::qWait(50);
  checkRowWidgets();
  // Here the total is that of the rows in view alone, unlike after the scrolling above: the
  // widgets of the earlier rows went with the rows when the list was made anew.
  QCOMPARE(list.findChildren<qTarnelExtensionsItemWidget*>().size(), shownRows().size());
  QListWidgetItem* added = nullptr;
  // Looks for the row of Beta instead of assuming its place, and stops at the first match; added
  // stays null if there is none.
  for (int row = 0; row < list.count() && !added; ++row)
  {
    added = list.item(row)->data(NameRole).toString() == "Beta" ? list.item(row) : nullptr;
  }
  QVERIFY(added);
  list.scrollToItem(added);
  QTest::qWait(50);
  checkRowWidgets();
  auto* beta = qobject_cast<qTarnelExtensionsItemWidget*>(list.itemWidget(added));
  QVERIFY(beta);
  QVERIFY(!beta->ButtonBox->InstallButton->isHidden());
  QVERIFY(beta->ButtonBox->InstallButton->isEnabled());
  QVERIFY(beta->Label->text().contains("Not installed."));
}

void qTarnelExtensionsWidgetsTest::closeAsksWhileDownloading()
{
  QVERIFY(this->model()->updateExtensionsMetadataFromServer(true, true));
  qTarnelExtensionsManagerDialog dialog;
  dialog.setExtensionsManagerModel(this->model());
  // Returns at once with the installation still to be done, since the last argument is false. The
  // dialog is then closed before anything waits for the task.
  QVERIFY(this->model()->downloadAndInstallExtensionByName("Alpha", false, false));
  QStringList asked;
  {
    // The block limits the life of the helper to the first reject(), the one that has to ask. The
    // second, further down, must close the dialog without a question.
    qTarnelGUITestModal modal;
    modal.then([&](QDialog* box) {
      asked << qobject_cast<QMessageBox*>(box)->text();
      // Accepting the message does not close the window: the dialog is still visible after
      // reject().
      return int(QMessageBox::Ok);
    });
    dialog.show();
    dialog.reject();
    QVERIFY(dialog.isVisible());
  }
  QCOMPARE(asked.size(), 1);
  QVERIFY2(asked.at(0).contains("- install Alpha extension"), qPrintable(asked.at(0)));
  // Once the task has ended nothing holds the dialog back. The wait also keeps the download from
  // running on into the next test.
  QVERIFY(this->model()->waitForAllTasksCompletion(10000));
  dialog.reject();
  QVERIFY(!dialog.isVisible());
}

// Each row pairs a text with the JavaScript literal expected for it. The C++ strings are escaped
// once themselves: the second row's result reads 'a\'b\"c\\d\ne', with a backslash and the letter
// n where the text has a line feed.
void qTarnelExtensionsWidgetsTest::jsQuoteEscapes_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("quoted");
  QTest::newRow("plain") << "abc"
                         << "'abc'";
  QTest::newRow("quotes, backslash, line feed") << "a'b\"c\\d\ne"
                                                << "'a\\'b\\\"c\\\\d\\ne'";
  QTest::newRow("carriage return") << "a\r\nb"
                                   << "'a\\r\\nb'";
  QTest::newRow("line and paragraph separators") << QString("a") + QChar(0x2028) + "b" + QChar(0x2029) + "c"
                                                 << "'a\\u2028b\\u2029c'";
}

void qTarnelExtensionsWidgetsTest::jsQuoteEscapes()
{
  QFETCH(QString, text);
  QFETCH(QString, quoted);
  QCOMPARE(qTarnelExtensionsManagerWidget::jsQuote(text), quoted);
}

void qTarnelExtensionsWidgetsTest::settingsPage()
{
  ctkSettingsDialog* settings = qTarnelApplication::application()->settingsDialog();
  // The panel is found by its title, which is translated in the same context as the one used here,
  // so the lookup does not depend on the language. The cast gives null if the panel is missing or
  // of another type.
  auto* panel = qobject_cast<qTarnelSettingsExtensionsPanel*>(settings->panel(qTarnelApplication::tr("Extensions")));
  QVERIFY(panel);
  QVERIFY(panel->registeredKeys().contains("Extensions/ManagerEnabled"));
  QCOMPARE(panel->defaultPropertyValue("Extensions/ManagerEnabled").toBool(), true);
  QCOMPARE(panel->defaultPropertyValue("Extensions/AutoInstallDependencies").toBool(), true);
  QVERIFY(panel->registeredKeys().contains("Extensions/ServerUrl"));
  QCheckBox* check = panel->findChild<QCheckBox*>("AutoUpdateInstallCheckBox");
  // The test flips the current value and does not set a fixed one, so that there is a real change
  // whatever the user's setting is.
  const bool before = this->model()->autoUpdateInstall();
  check->setChecked(!before);
  QCOMPARE(this->model()->autoUpdateInstall(), !before);
  // Checks the way back, from the model to the check box, and restores the user's setting at the
  // same time.
  this->model()->setAutoUpdateInstall(before);
  QCOMPARE(check->isChecked(), before);
  // A change the model makes by itself shows without going back to it.
  QCheckBox* autoCheck = panel->findChild<QCheckBox*>("AutoUpdateCheckCheckBox");
  const bool checking = this->model()->autoUpdateCheck();
  // The box has to follow the model without emitting toggled(). If it emitted the signal, the
  // change would be sent back to the model it came from.
  QSignalSpy toggled(autoCheck, SIGNAL(toggled(bool)));
  this->model()->setAutoUpdateCheck(!checking);
  QCOMPARE(autoCheck->isChecked(), !checking);
  // Checked before the setting is put back, so it covers the first change made by the model.
  QCOMPARE(toggled.count(), 0);
  this->model()->setAutoUpdateCheck(checking);
  QCOMPARE(autoCheck->isChecked(), checking);
}

void qTarnelExtensionsWidgetsTest::cornerWidgetsFollowTheTabs()
{
  qTarnelExtensionsManagerWidget widget;
  widget.setExtensionsManagerModel(this->model());
  QTabWidget* tabs = widget.findChild<QTabWidget*>("tabWidget");
  QVERIFY(tabs);
  // The back and forward buttons of the current tab's browser.
  auto* actions = qobject_cast<QStackedWidget*>(tabs->cornerWidget(Qt::TopLeftCorner));
  QVERIFY(actions);
  QCOMPARE(actions->objectName(), QString("qTarnelExtensionsActionsWidget"));
  QWidget* manageBrowser = widget.findChild<QWidget*>("ExtensionsManageBrowser");
  QWidget* catalogue = widget.findChild<QWidget*>("ExtensionsServerWidget");
  QVERIFY(manageBrowser && catalogue);
  auto viewOf = [](QWidget* browser) { return browser->findChild<QWebEngineView*>(); };
  // The index in this array is the index of the tab: 0 for the installed extensions, 1 for the
  // catalogue. Reordering one without the other would compare the buttons with the wrong browser.
  const struct
  {
    const char* Page;
    const char* Back;
    const char* Forward;
    QWidget* Browser;
  } pages[] = { { "ManagePage", "ManageBackButton", "ManageForwardButton", manageBrowser },
    { "InstallPage", "InstallBackButton", "InstallForwardButton", catalogue } };
  // Goes from tab 1 down to tab 0, so that the page in the corner has to change on the way.
  for (int tab = 1; tab >= 0; --tab)
  {
    // The tabs are enabled by hand, so that the test does not depend on the state the model leaves
    // them in.
    tabs->setEnabled(true);
    tabs->setTabEnabled(tab, true);
    tabs->setCurrentIndex(tab);
    QCOMPARE(actions->currentWidget()->objectName(), QString(pages[tab].Page));
    auto* back = actions->currentWidget()->findChild<QToolButton*>(pages[tab].Back);
    auto* forward = actions->currentWidget()->findChild<QToolButton*>(pages[tab].Forward);
    QVERIFY(back && forward && viewOf(pages[tab].Browser));
    // The very action of the browser's view is compared, not a copy: the button then follows
    // whether there is a page to go back to without further code.
    QCOMPARE(back->defaultAction(), viewOf(pages[tab].Browser)->pageAction(QWebEnginePage::Back));
    QCOMPARE(forward->defaultAction(), viewOf(pages[tab].Browser)->pageAction(QWebEnginePage::Forward));
  }
  // This page belongs to neither tab, so the loop above does not reach it; only its presence is
  // checked.
  QVERIFY(actions->findChild<QWidget*>("RestorePage"));
  // The tool strip, its buttons showing the icons of the resources.
  QWidget* tools = tabs->cornerWidget(Qt::TopRightCorner);
  QVERIFY(tools);
  QCOMPARE(tools->objectName(), QString("qTarnelExtensionsToolsWidget"));
  QCOMPARE(tools->windowTitle(), QString("Extensions tools"));
  const QList<QPair<QString, QString>> icons{ { "CheckForUpdatesButton", ":/Icons/Update.svg" },
    { "InstallUpdatesButton", ":/Icons/Update.svg" }, { "InstallBookmarkedButton", ":/Icons/Install.svg" },
    { "InstallFromFileButton", ":/Icons/Add.svg" }, { "ConfigureButton", ":/Icons/Large/TarnelConfigure.png" } };
  for (const auto& icon : icons)
  {
    // The resource is drawn and not only named: a file missing from the resources, or one no image
    // plugin can read, gives a null pixmap. The button is checked separately, so a failure tells
    // the two cases apart.
    QVERIFY2(!QIcon(icon.second).pixmap(16, 16).isNull(), qPrintable(icon.second));
    auto* button = tools->findChild<QToolButton*>(icon.first);
    QVERIFY2(button && !button->icon().isNull(), qPrintable(icon.first));
  }
  // The configuration menu holds the options in their order.
  auto* configure = tools->findChild<QToolButton*>("ConfigureButton");
  QVERIFY(configure->menu());
  QStringList names;
  for (QAction* action : configure->menu()->actions())
  {
    names << action->objectName();
  }
  // The names are compared as a whole list, so a missing, extra or moved action fails, and so
  // would an action without a name.
  QCOMPARE(names, (QStringList{ "CheckForUpdatesAction", "AutoUpdateCheckAction", "AutoUpdateInstallAction",
                    "AutoInstallDependenciesAction", "EditBookmarksAction", "OpenExtensionsCatalogWebsiteAction" }));
  // The install tab's icon is there too.
  QVERIFY(!tabs->tabIcon(1).isNull());

  // The settings page's labels, by name, label their fields.
  ctkSettingsDialog* settings = qTarnelApplication::application()->settingsDialog();
  auto* panel = qobject_cast<qTarnelSettingsExtensionsPanel*>(settings->panel(qTarnelApplication::tr("Extensions")));
  QVERIFY(panel);
  // The texts are compared in English. The name ending in "_2" is the label for the dependencies
  // and not a second one for the updates, so it cannot be told from the name alone.
  const QList<QPair<QString, QString>> labels{ { "ExtensionsManagerEnabledLabel", "Enable Extensions Manager:" },
    { "AutoUpdateInstallLabel", "Automatically install updates:" },
    { "AutoUpdateInstallLabel_2", "Automatically install dependencies:" },
    { "ExtensionsServerUrlLabel", "Extensions server URL:" },
    { "ExtensionsFrontendServerUrlLabel", "Extensions frontend server URL:" },
    { "ExtensionsInstallPathLabel", "Extensions installation path:" } };
  for (const auto& label : labels)
  {
    auto* found = panel->findChild<QLabel*>(label.first);
    QVERIFY2(found, qPrintable(label.first));
    QCOMPARE(found->text(), label.second);
  }
}

void qTarnelExtensionsWidgetsTest::modelAsksThroughTheModalRunner_data()
{
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("dependencyInstalled");
  // Refusing the dependency leaves Beta out, and accepting it installs Beta. Alpha is installed in
  // both cases.
  QTest::newRow("no") << int(QMessageBox::No) << false;
  QTest::newRow("yes") << int(QMessageBox::Yes) << true;
}

void qTarnelExtensionsWidgetsTest::modelAsksThroughTheModalRunner()
{
  // The model shows no window: its question whether to install what an
  // extension depends on is asked by the application, through the modal
  // runner, and the answer holds.
  QFETCH(int, answer);
  QFETCH(bool, dependencyInstalled);
  QJsonObject alpha = catalogueEntry("Alpha", "3");
  QJsonObject meta = alpha.value("meta").toObject();
  meta["dependency"] = "Beta";
  // The metadata was changed in a copy, so it is put back in the record; "Beta" now takes the
  // place of "NA".
  alpha["meta"] = meta;
  this->writeCatalogue(QJsonArray{ alpha, catalogueEntry("Beta", "5") });
  qTarnelExtensionsManagerModel* model = this->model();
  const bool autoInstall = model->autoInstallDependencies();
  // With the automatic installation on, there would be no need for a question. It is turned off
  // here and the user's value is put back further down.
  model->setAutoInstallDependencies(false);
  model->setInteractive(true);
  QStringList asked;
  qTarnelGUITestModal modal;
  // The same answer is given to whatever dialog comes up, and each is noted as title and text
  // joined by "|". A second question would therefore show in the count, and a dialog that is no
  // message box would leave the part after "|" empty.
  modal.otherwise([&asked, answer](QDialog* dialog) {
    QMessageBox* box = qobject_cast<QMessageBox*>(dialog);
    asked << dialog->windowTitle() + "|" + (box ? box->text() : QString());
    return answer;
  });
  QVERIFY(model->updateExtensionsMetadataFromServer(true, true));
  // The second argument is true here and false in the other tests; it lets the model deal with the
  // dependencies, which is where the question comes from.
  QVERIFY(model->downloadAndInstallExtensionByName("Alpha", true, true));
  // The model and the catalogue are put back before the checks, since a failing check ends the
  // test and the next data row or test would start from the changed state.
  model->setInteractive(false);
  model->setAutoInstallDependencies(autoInstall);
  this->writeCatalogue(QJsonArray{ catalogueEntry("Alpha", "3"), catalogueEntry("Beta", "5") });
  QCOMPARE(asked.size(), 1);
  QVERIFY2(
    asked.at(0).startsWith("Install dependencies|<p>Alpha depends on the following extensions:</p><ul><li>Beta</li>"),
    qPrintable(asked.at(0)));
  QVERIFY(model->isExtensionInstalled("Alpha"));
  QCOMPARE(model->isExtensionInstalled("Beta"), dependencyInstalled);
}

// The class is defined only in this source file, so this is how a test runner gets an instance.
// The object has no parent, and it is up to the caller to delete it.
QObject* newExtensionsWidgetsTest()
{
  return new qTarnelExtensionsWidgetsTest;
}

#include "qTarnelExtensionsWidgetsTest.moc"
