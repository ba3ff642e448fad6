// Tests of the settings dialog's pages and of the folder list they use, in
// the test run's GUI application: what each page stores, what it reads back
// and what it changes at once.
#include "qTarnelGUITestModal.h"
#include "qTarnelGUITestRestart.h"

#include "qTarnelApplication.h"
#include "qTarnelDirectoryListView.h"
#include "qTarnelModuleFactoryFilterModel.h"
#include "qTarnelModulesListView.h"
#include "qTarnelPythonManager.h"
#include "qTarnelSettingsCachePanel.h"
#include "qTarnelSettingsDeveloperPanel.h"
#include "qTarnelSettingsGeneralPanel.h"
#include "qTarnelSettingsInternationalizationPanel.h"
#include "qTarnelSettingsModulesPanel.h"
#include "qTarnelSettingsPythonPanel.h"
#include "qTarnelSettingsStylesPanel.h"
#include "qTarnelSettingsUserInformationPanel.h"
#include "qTarnelSettingsViewsPanel.h"

#include <qTarnelApplicationUpdateManager.h>
#include <qTarnelCoreIOManager.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>

#include <ctkCheckBox.h>
#include <ctkComboBox.h>
#include <ctkDirectoryButton.h>
#include <ctkErrorLogModel.h>
#include <ctkFontButton.h>
#include <ctkLanguageComboBox.h>
#include <ctkPathLineEdit.h>
#include <ctkPythonConsole.h>
#include <ctkQtTestingUtility.h>
#include <ctkSettingsDialog.h>
#include <ctkSliderWidget.h>
#include <ctkToolTipTrapper.h>
#include <ctkVTKAbstractView.h>
#include <ctkXMLEventSource.h>

#include <vtkCacheManager.h>
#include <vtkNew.h>
#include <vtkPersonInformation.h>
#include <vtkTarnelApplicationLogic.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>
#include <utime.h>

namespace
{
// Creates the missing parent folders first, so a test can write "one/first.txt" straight into an
// empty temporary folder. The result is true only when the file opened and every byte was taken.
// An existing file is replaced, and the local QFile closes it before the caller goes on, so the
// content is on disk for the code under test.
bool writeFile(const QString& path, const QByteArray& content)
{
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A file that is missing or cannot be opened gives the same empty array as an empty file.
// Comparing the result with non-empty content therefore also shows that the file is still there.
QByteArray readFile(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Sets the modification time of \a path to \a secondsAgo before now.
bool age(const QString& path, int secondsAgo)
{
  struct utimbuf times;
  // Access and modification time get the same value in whole seconds. With secondsAgo = 3600 the
  // file looks one hour old, which puts it clearly before a file written in the same test run.
  times.actime = times.modtime = QDateTime::currentSecsSinceEpoch() - secondsAgo;
  return ::utime(QFile::encodeName(path).constData(), &times) == 0;
}

// These are the application's own settings, shared by the tests and by the pages of the
// application's dialog. A value written here stays for the tests that run later, so a test that
// changes one has to put it back.
QSettings* userSettings()
{
  return qTarnelApplication::application()->userSettings();
}

/// The stored value of \a key as a fresh reader of the settings file sees it.
QVariant storedValue(const QString& key, QSettings* settings = nullptr)
{
  // Without a settings argument the user settings are read. Pass the revision settings or a test's
  // own file when the page under test stores its keys there.
  QSettings* source = settings ? settings : userSettings();
  // Pending changes have to reach the file before it is read by name below. The reader takes the
  // file as INI, which may lose the type of a value, so callers convert the result with
  // toString(), toInt() or toBool() before they compare it.
  source->sync();
  QSettings file(source->fileName(), QSettings::IniFormat);
  return file.value(key);
}

// The title is the name under which the page was added to the dialog, not the page's window title:
// "Modules" finds the page whose windowTitle() is "Module". Most callers use the result unchecked;
// dialogPages() is the test that proves the titles exist.
ctkSettingsPanel* appPanel(const QString& title)
{
  return qTarnelApplication::application()->settingsDialog()->panel(title);
}

template <typename T>
T* child(QObject* parent, const QString& name)
{
  // The search goes through all descendants and needs both the object name and the type to match.
  // Asking for QWidget is enough when only visibility or enabled state matters. A null parent is
  // allowed and ends, like a wrong name, in the warning and a null result.
  T* found = parent ? parent->findChild<T*>(name) : nullptr;
  if (!found)
  {
    qWarning() << "no child" << name;
  }
  return found;
}

/// Records the URLs given to the desktop.
class UrlRecorder : public QObject
{
  Q_OBJECT
public:
  explicit UrlRecorder(const QString& scheme)
    : Scheme(scheme)
  {
    // From here on QDesktopServices::openUrl() calls open() for this scheme and starts no desktop
    // program. The slot is found by its name, so it has to stay a public slot named "open" that
    // takes a QUrl.
    QDesktopServices::setUrlHandler(scheme, this, "open");
  }
  // The handler is registered for the whole process. Without this call the scheme would stay tied
  // to this object after the test that made it.
  ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(this->Scheme); }
  QList<QUrl> Urls;
public slots:
  void open(const QUrl& url) { this->Urls << url; }

private:
  QString Scheme;
};

/// Selects \a folder in a folder chooser and accepts it.
qTarnelGUITestModal::Handler chooseFolder(const QString& folder, QString* startFolder = nullptr)
{
  // The folder is captured by value because the handler runs after chooseFolder() has returned.
  // startFolder is captured as a plain pointer, so the caller's string has to live until the
  // dialog has been handled.
  return [folder, startFolder](QDialog* dialog) {
    QFileDialog* chooser = qobject_cast<QFileDialog*>(dialog);
    // Any other kind of dialog is cancelled, so the test goes on and fails in its own checks
    // instead of waiting on a window nobody answers.
    if (!chooser)
    {
      return int(QDialog::Rejected);
    }
    // Read before setDirectory() below, which replaces the folder the chooser opened with.
    if (startFolder)
    {
      *startFolder = chooser->directory().absolutePath();
    }
    // As a user does: go to the folder and pick it.
    chooser->setDirectory(folder);
    chooser->selectFile(folder);
    return int(QDialog::Accepted);
  };
}

// Reads the texts in the current row order, so after sortByColumn() the list shows the sorted
// order. Each row needs an item in the column, because item() returns null for a cell that was
// never set.
QStringList tableColumn(QTableWidget* table, int column)
{
  QStringList texts;
  for (int row = 0; row < table->rowCount(); ++row)
  {
    texts << table->item(row, column)->text();
  }
  return texts;
}
} // namespace

// QtTest runs the private slots in the order they are declared, with initTestCase() first, and a
// slot ending in _data supplies the rows for the test of the same name. The tests share one
// application, one settings dialog and one set of user settings. A test therefore either works on
// a panel and settings of its own or restores what it changed, otherwise the ones after it start
// from other values.
class qTarnelSettingsPanelsTest : public QObject
{
  Q_OBJECT
private slots:
  void initTestCase();

  void directoryListAdd();
  void directoryListReplace_data();
  void directoryListReplace();
  void directoryListRemove();
  void directoryListDrop();

  void dialogPages();
  void testingUtility();
  void okStoresAndReopenReadsBack_data();
  void okStoresAndReopenReadsBack();

  void generalConfirmations_data();
  void generalConfirmations();
  void generalFileNameLength();
  void generalDefaultScenePath();
  void generalRowsFollowTheirSwitches();
  void generalStartupScript();

  void modulesFavorites();
  void modulesIgnoreList();
  void modulesAdditionalPaths();
  void modulesSkipSwitches();

  void cacheTable();
  void cacheFolderSelection();
  void cachePruneRealFiles();
  void cacheStaysInsideItsFolder();
  void cacheRemoveSelected();
  void cacheWithoutManager();

  void stylesOffered();
  void stylesByName_data();
  void stylesByName();
  void stylesApplied();
  void stylesToolTipsAndFont();
  void stylesAdditionalPaths();

  void viewsStoredValues();
  void viewsOrientationChoice();
  void viewsEnabledControls();
  void viewsRestoreDefaults();

  void developerDefaults();
  void internationalizationDefaults();

  void userEmailValidation();
  void userResetAndNonAsciiNames();

  void pythonLogLevel();
  void pythonFontAndEditorHistory();

private:
  // Holds files that may outlive a single block of a test, such as the start-up script and the
  // fake editor. It is removed with its content when the test object is destroyed. Tests that need
  // a folder with known content make a local QTemporaryDir instead.
  QTemporaryDir Scratch;
};

// When a check fails here QtTest runs none of the test functions. That is why the others use the
// application and its settings dialog without testing them for null.
void qTarnelSettingsPanelsTest::initTestCase()
{
  QVERIFY(qTarnelApplication::application());
  QVERIFY(qTarnelApplication::application()->settingsDialog());
  QVERIFY(this->Scratch.isValid());
}

//-----------------------------------------------------------------------------
// Folder list

void qTarnelSettingsPanelsTest::directoryListAdd()
{
  QTemporaryDir root;
  QVERIFY(QDir(root.path()).mkpath("a"));
  qTarnelDirectoryListView view;
  QSignalSpy changed(&view, SIGNAL(directoryListChanged()));
  // A missing folder is not listed, but the change is reported all the same.
  view.addDirectory(root.filePath("missing"));
  QVERIFY(view.directoryList().isEmpty());
  // The count goes up by one for each addDirectory() call in this test, whether or not a row
  // appears.
  QCOMPARE(changed.count(), 1);

  // A relative path then its absolute form: one row, showing the first text.
  const QString current = QDir::currentPath();
  // "a" is resolved against the current directory, so the process has to stand in the root folder
  // while it is added. The old directory is put back before the checks, because the setting is
  // process-wide and a failing check leaves the function at once.
  QVERIFY(QDir::setCurrent(root.path()));
  view.addDirectory("a");
  view.addDirectory(root.filePath("a"));
  QVERIFY(QDir::setCurrent(current));
  QCOMPARE(view.directoryList(), QStringList() << "a");
  // The current directory is already the old one again, yet "a" still gives the path under root.
  // The absolute path therefore belongs to the row since it was added and is not worked out again
  // when asked for.
  QCOMPARE(view.directoryList(true), QStringList() << root.filePath("a"));
  QVERIFY(view.hasDirectory(root.filePath("a")));
  // One signal each for the missing folder, for "a" and for its absolute form, although only one
  // row exists.
  QCOMPARE(changed.count(), 3);
  QListView* list = view.findChild<QListView*>();
  QVERIFY(list);
  // The row displays the text as it was given, so the tool tip and the absolute path role are what
  // tell the user and other code which folder "a" stands for.
  QCOMPARE(list->model()->index(0, 0).data(Qt::ToolTipRole).toString(), root.filePath("a"));
  QCOMPARE(list->model()->index(0, 0).data(qTarnelDirectoryListView::AbsolutePathRole).toString(), root.filePath("a"));
}

// The rows hold short names which the test turns into paths under its temporary folder. "before"
// is the list at the start, "given" the list passed to setDirectoryList(), "after" the expected
// result, and "signalCount" the number of change signals from that one call.
void qTarnelSettingsPanelsTest::directoryListReplace_data()
{
  QTest::addColumn<QStringList>("before");
  QTest::addColumn<QStringList>("given");
  QTest::addColumn<QStringList>("after");
  QTest::addColumn<int>("signalCount");
  // The same folders in another order count as no change: no signal is sent and the old order a, b
  // stays.
  QTest::newRow("same, reversed") << (QStringList() << "a"
                                                    << "b")
                                  << (QStringList() << "b"
                                                    << "a")
                                  << (QStringList() << "a"
                                                    << "b")
                                  << 0;
  // The result takes the order of the given list. Dropping b and adding c are reported together as
  // one change, not as two.
  QTest::newRow("one replaced") << (QStringList() << "a"
                                                  << "b")
                                << (QStringList() << "c"
                                                  << "a")
                                << (QStringList() << "c"
                                                  << "a")
                                << 1;
  // The same count of entries with one repeated is a change.
  QTest::newRow("repeated entry") << (QStringList() << "a"
                                                    << "b")
                                  << (QStringList() << "a"
                                                    << "a")
                                  << (QStringList() << "a") << 1;
  QTest::newRow("empty over empty") << QStringList() << QStringList() << QStringList() << 0;
  // The missing folder is left out, so the list ends as it began with only "a". The signal still
  // comes, because the given list differs from the current one before missing folders are dropped.
  QTest::newRow("missing folder dropped") << (QStringList() << "a")
                                          << (QStringList() << "a"
                                                            << "missing")
                                          << (QStringList() << "a") << 1;
}

void qTarnelSettingsPanelsTest::directoryListReplace()
{
  QFETCH(QStringList, before);
  QFETCH(QStringList, given);
  QFETCH(QStringList, after);
  QFETCH(int, signalCount);
  QTemporaryDir root;
  // Only a, b and c are created. The name "missing" in the data has to stay without a folder for
  // its row to test anything.
  for (const char* name : { "a", "b", "c" })
  {
    QVERIFY(QDir(root.path()).mkpath(name));
  }
  auto absolute = [&root](const QStringList& names) {
    QStringList paths;
    for (const QString& name : names)
    {
      paths << root.filePath(name);
    }
    return paths;
  };
  qTarnelDirectoryListView view;
  // The starting list is set before the spy exists, so the signals of this first call are not part
  // of the expected count.
  view.setDirectoryList(absolute(before));
  QCOMPARE(view.directoryList(), absolute(before));
  QSignalSpy changed(&view, SIGNAL(directoryListChanged()));
  view.setDirectoryList(absolute(given));
  QCOMPARE(view.directoryList(), absolute(after));
  QCOMPARE(changed.count(), signalCount);
}

void qTarnelSettingsPanelsTest::directoryListRemove()
{
  QTemporaryDir root;
  QVERIFY(QDir(root.path()).mkpath("a"));
  QVERIFY(QDir(root.path()).mkpath("b"));
  qTarnelDirectoryListView view;
  const QString current = QDir::currentPath();
  QVERIFY(QDir::setCurrent(root.path()));
  // Added while the process stands in the root folder, so the row's text is the relative "a". The
  // removals below depend on that text.
  view.addDirectory("a");
  QVERIFY(QDir::setCurrent(current));
  view.addDirectory(root.filePath("b"));
  QSignalSpy changed(&view, SIGNAL(directoryListChanged()));
  // Rows are matched by their text: the absolute form of "a" is not it.
  view.removeDirectory(root.filePath("a"));
  QCOMPARE(view.directoryList().size(), 2);
  QCOMPARE(changed.count(), 0);
  // Nothing is selected yet, so this removes nothing and sends no signal.
  view.removeSelectedDirectories();
  QCOMPARE(changed.count(), 0);
  view.removeDirectory("a");
  QCOMPARE(view.directoryList(), QStringList() << root.filePath("b"));
  QCOMPARE(changed.count(), 1);

  view.addDirectory(root.filePath("a"));
  // The addition just above sent a signal of its own. Clearing the spy leaves only the removal of
  // the selected rows to be counted at the end.
  changed.clear();
  view.selectAllDirectories();
  QCOMPARE(view.selectedDirectoryList(true), QStringList() << root.filePath("b") << root.filePath("a"));
  view.clearDirectorySelection();
  QVERIFY(view.selectedDirectoryList().isEmpty());
  view.selectAllDirectories();
  view.removeSelectedDirectories();
  QVERIFY(view.directoryList().isEmpty());
  // Two rows were selected and removed by one call, and the change was reported once.
  QCOMPARE(changed.count(), 1);
}

void qTarnelSettingsPanelsTest::directoryListDrop()
{
  QTemporaryDir root;
  QVERIFY(writeFile(root.filePath("one/first.txt"), "1"));
  QVERIFY(writeFile(root.filePath("one/second.txt"), "2"));
  QVERIFY(QDir(root.path()).mkpath("two"));
  qTarnelDirectoryListView view;
  QVERIFY(view.acceptDrops());

  QMimeData data;
  // Five URLs cover the cases of a drop: two files of one folder, a folder itself, a local path
  // that does not exist and an empty URL. Only the first three can bring a row, and the two files
  // share theirs.
  data.setUrls(QList<QUrl>() << QUrl::fromLocalFile(root.filePath("one/first.txt"))
                             << QUrl::fromLocalFile(root.filePath("one/second.txt"))
                             << QUrl::fromLocalFile(root.filePath("two"))
                             << QUrl::fromLocalFile(root.filePath("nothing")) << QUrl());
  // The event is built by hand and sent directly, so no real drag is needed. Drag events keep only
  // a pointer to the mime data, which is why "data" is a local that lives to the end of the test.
  QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&view, &enter);
  QVERIFY(enter.isAccepted());
  QMimeData text;
  text.setText("plain");
  QDragEnterEvent refused(QPoint(1, 1), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  // Marked as refused before it is sent, so only the view itself could turn it into an accepted
  // event.
  refused.ignore();
  QCoreApplication::sendEvent(&view, &refused);
  QVERIFY(!refused.isAccepted());

  QSignalSpy changed(&view, SIGNAL(directoryListChanged()));
  QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&view, &drop);
  // Two files of one folder bring it once; the folder comes as itself.
  QCOMPARE(view.directoryList(true), QStringList() << root.filePath("one") << root.filePath("two"));
  // The signals do not count rows: there are three for two rows. As directoryListAdd() shows,
  // adding a folder reports a change even when the list stays the same.
  QCOMPARE(changed.count(), 3);
}

//-----------------------------------------------------------------------------
// The dialog

void qTarnelSettingsPanelsTest::dialogPages()
{
  // Looks up each page by its title and compares the class names in the same order. A page that
  // was added under a wrong title or replaced by another class shows up as a difference in the
  // list. The count further down fails for a page the test does not know, so a new page has to be
  // entered in both places.
  ctkSettingsDialog* dialog = qTarnelApplication::application()->settingsDialog();
  QStringList classes;
  for (const char* title : { "General", "Modules", "Appearance", "Views", "User", "Extensions", "Cache",
         "Internationalization", "Python", "Developer" })
  {
    ctkSettingsPanel* panel = dialog->panel(title);
    QVERIFY2(panel, qPrintable(title));
    classes << panel->metaObject()->className();
  }
  QCOMPARE(classes, QStringList() << "qTarnelSettingsGeneralPanel"
                                  << "qTarnelSettingsModulesPanel"
                                  << "qTarnelSettingsStylesPanel"
                                  << "qTarnelSettingsViewsPanel"
                                  << "qTarnelSettingsUserInformationPanel"
                                  << "qTarnelSettingsExtensionsPanel"
                                  << "qTarnelSettingsCachePanel"
                                  << "qTarnelSettingsInternationalizationPanel"
                                  << "qTarnelSettingsPythonPanel"
                                  << "qTarnelSettingsDeveloperPanel");
  QCOMPARE(dialog->panels().size(), 10);
  // The cache page works on the scene's cache manager.
  QVERIFY(appPanel("Cache")->isEnabled());
  // The page registers its keys only when it has a cache manager, as cacheWithoutManager() shows.
  // Finding the key here proves that the application passed one on.
  QVERIFY(appPanel("Cache")->registeredKeys().contains("Cache/Size"));
  // The panels' own window titles.
  QCOMPARE(appPanel("Modules")->windowTitle(), QString("Module"));
  QCOMPARE(appPanel("Appearance")->windowTitle(), QString("StyleSettings"));
  QCOMPARE(appPanel("Appearance")->objectName(), QString("qTarnelSettingsStylesPanel"));
}

void qTarnelSettingsPanelsTest::testingUtility()
{
  ctkQtTestingUtility* utility = qTarnelApplication::application()->testingUtility();
  QVERIFY(utility);
  QVERIFY(utility->eventObservers().contains("xml"));
  QVERIFY(utility->eventSources().contains("xml"));
  // value() returns null for an unknown name and the cast returns null for another class, so one
  // check after it covers both.
  ctkXMLEventSource* source = qobject_cast<ctkXMLEventSource*>(utility->eventSources().value("xml"));
  QVERIFY(source);
  // A testing run restores recorded geometries by itself.
  QVERIFY(source->restoreSettingsAuto());
}

// Each row names a control by its object name and the property that is stored, with the value to
// set in the dialog and the settings key. "other" is written to the file afterwards. It differs
// from "value" in every row, so a page that failed to read the file again could not pass by still
// showing the old value. An empty "restartLabel" means that the setting asks for no restart.
void qTarnelSettingsPanelsTest::okStoresAndReopenReadsBack_data()
{
  QTest::addColumn<QString>("page");
  QTest::addColumn<QString>("widget");
  QTest::addColumn<QString>("property");
  QTest::addColumn<QVariant>("value");
  QTest::addColumn<QString>("key");
  QTest::addColumn<QVariant>("other");
  QTest::addColumn<QString>("restartLabel");
  QTest::newRow("general") << "General"
                           << "NumOfRecentlyLoadedFiles"
                           << "value" << QVariant(25) << "RecentlyLoadedFiles/NumberToKeep" << QVariant(7)
                           << "Max. number of 'Recent' menu items";
  QTest::newRow("modules") << "Modules"
                           << "ShowHiddenModulesCheckBox"
                           << "checked" << QVariant(true) << "Modules/ShowHiddenModules" << QVariant(false) << "";
  QTest::newRow("appearance") << "Appearance"
                              << "RestoreUICheckBox"
                              << "checked" << QVariant(false) << "MainWindow/RestoreGeometry" << QVariant(true) << "";
  QTest::newRow("views") << "Views"
                         << "SliceEdgeVisibility3DCheckBox"
                         << "checked" << QVariant(false) << "DefaultSliceView/SliceEdgeVisibility3D" << QVariant(true)
                         << "Slice edge visibility in 3D views";
  QTest::newRow("cache") << "Cache"
                         << "ForceRedownloadCheckBox"
                         << "checked" << QVariant(true) << "Cache/ForceRedownload" << QVariant(false) << "";
  QTest::newRow("internationalization") << "Internationalization"
                                        << "InternationalizationEnabledCheckBox"
                                        << "checked" << QVariant(true) << "Internationalization/Enabled"
                                        << QVariant(false) << "Enable/Disable Internationalization";
  QTest::newRow("python") << "Python"
                          << "DockableWindowCheckBox"
                          << "checked" << QVariant(false) << "Python/DockableWindow" << QVariant(true)
                          << "Display Python console in a window that can be placed inside the main window.";
  QTest::newRow("developer") << "Developer"
                             << "PreserveCLIModuleDataFilesCheckBox"
                             << "checked" << QVariant(true) << "Developer/PreserveCLIModuleDataFiles" << QVariant(false)
                             << "Preserve CLI module input/output files";
}

void qTarnelSettingsPanelsTest::okStoresAndReopenReadsBack()
{
  QFETCH(QString, page);
  QFETCH(QString, widget);
  QFETCH(QString, property);
  QFETCH(QVariant, value);
  QFETCH(QString, key);
  QFETCH(QVariant, other);
  QFETCH(QString, restartLabel);
  qTarnelApplication* app = qTarnelApplication::application();
  ctkSettingsPanel* panel = appPanel(page);
  QObject* control = child<QObject>(panel, widget);
  QVERIFY(control);
  // Kept so that the control and the stored key can be put back at the end. The page belongs to
  // the application's dialog, and later tests meet it in the state this one leaves.
  const QVariant original = control->property(property.toLatin1());

  // Set in the open dialog, then OK: stored, and a restart offered (the
  // settings the question lists) when the setting needs one.
  LaterOnRestart later;
  QStringList restartLabels;
  {
    qTarnelGUITestModal modal;
    // The handler does its work while openSettingsDialog() is running. It captures local variables
    // by reference, which is allowed because the modal helper goes out of scope before they do.
    modal.then([&](QDialog* dialog) {
      control->setProperty(property.toLatin1(), value);
      // The labels are read before the dialog is accepted. After OK the changes count as applied
      // and the list is empty, which is checked further down.
      restartLabels = app->settingsDialog()->changedRestartRequiredLabels();
      return qTarnelGUITestModal::accept()(dialog);
    });
    app->openSettingsDialog(page);
  }
  // Compared as text because an INI file may give back a string where a bool or a number was
  // stored: true becomes "true" and 25 becomes "25" on both sides.
  QCOMPARE(storedValue(key).toString(), value.toString());
  // An empty label has to become an empty list. QStringList(restartLabel) would make a list with
  // one empty string, which is not equal to a list without entries.
  QCOMPARE(restartLabels, restartLabel.isEmpty() ? QStringList() : QStringList(restartLabel));
  QVERIFY(app->settingsDialog()->changedRestartRequiredLabels().isEmpty());

  // Another value in the file is what the page shows when opened again.
  userSettings()->setValue(key, other);
  QVariant shown;
  {
    qTarnelGUITestModal modal;
    // Only reads the control and then cancels, so this second opening stores nothing itself.
    modal.then([&](QDialog*) {
      shown = control->property(property.toLatin1());
      return int(QDialog::Rejected);
    });
    app->openSettingsDialog(page);
  }
  QCOMPARE(shown.toString(), other.toString());
  QCOMPARE(app->settingsDialog()->currentPanel(), panel);

  // Put back.
  control->setProperty(property.toLatin1(), original);
  // Applying makes the original value the one that later changes are compared with. Without it the
  // setting could still be reported as changed in tests that look at the restart labels.
  app->settingsDialog()->applySettings();
  QCOMPARE(storedValue(key).toString(), original.toString());
}

//-----------------------------------------------------------------------------
// General

void qTarnelSettingsPanelsTest::generalConfirmations_data()
{
  // "unchecked" is the number expected under the key while the box is off: 1024 for restart and
  // exit, 0 for closing the scene. With the box on, the test expects -1 for all three.
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("key");
  QTest::addColumn<int>("unchecked");
  QTest::newRow("restart") << "ConfirmRestartCheckBox"
                           << "MainWindow/DontConfirmRestart" << 1024;
  QTest::newRow("exit") << "ConfirmExitCheckBox"
                        << "MainWindow/DontConfirmExit" << 1024;
  QTest::newRow("scene close") << "ConfirmSceneCloseCheckBox"
                               << "MainWindow/DontConfirmSceneClose" << 0;
}

void qTarnelSettingsPanelsTest::generalConfirmations()
{
  QFETCH(QString, box);
  QFETCH(QString, key);
  QFETCH(int, unchecked);
  QCheckBox* checkBox = child<QCheckBox>(appPanel("General"), box);
  QVERIFY(checkBox);
  QVERIFY(checkBox->isChecked());
  // The key has to exist for this to pass, because toInt() on a missing value gives 0. The box and
  // the stored number therefore agree before anything is clicked.
  QCOMPARE(userSettings()->value(key).toInt(), -1);
  checkBox->setChecked(false);
  QCOMPARE(userSettings()->value(key).toInt(), unchecked);
  checkBox->setChecked(true);
  QCOMPARE(userSettings()->value(key).toInt(), -1);
  // A stored answer unchecks the box when the dialog is opened.
  userSettings()->setValue(key, unchecked);
  // Writing to the settings alone does not touch the check box. The page takes the number over
  // when it reads its settings again.
  appPanel("General")->reloadSettings();
  QVERIFY(!checkBox->isChecked());
  checkBox->setChecked(true);
}

void qTarnelSettingsPanelsTest::generalFileNameLength()
{
  qTarnelCoreIOManager* ioManager = qTarnelApplication::application()->coreIOManager();
  ctkSettingsPanel* panel = appPanel("General");
  QSpinBox* spinBox = child<QSpinBox>(panel, "MaximumFileNameLengthSpinBox");
  QVERIFY(spinBox);
  QCOMPARE(spinBox->minimum(), 8);
  QCOMPARE(spinBox->maximum(), 4000);
  spinBox->setValue(50);
  // The manager and the stored key follow the spin box at once, without an apply.
  QCOMPARE(ioManager->defaultMaximumFileNameLength(), 50);
  QCOMPARE(userSettings()->value("ioManager/MaximumFileNameLength").toInt(), 50);
  // The default of 1000 has to arrive in all three places: the box, the manager and the settings.
  // A default that only changed the display would leave the manager at 50.
  panel->restoreDefaultSettings();
  QCOMPARE(spinBox->value(), 1000);
  QCOMPARE(ioManager->defaultMaximumFileNameLength(), 1000);
  QCOMPARE(userSettings()->value("ioManager/MaximumFileNameLength").toInt(), 1000);
  panel->resetSettings();
}

void qTarnelSettingsPanelsTest::generalDefaultScenePath()
{
  qTarnelApplication* app = qTarnelApplication::application();
  ctkDirectoryButton* button = child<ctkDirectoryButton>(appPanel("General"), "DefaultScenePathButton");
  QVERIFY(button);
  // Restored at the end, before the folder inside the home is deleted, so the button does not
  // point to a folder that is gone.
  const QString before = button->directory();
  const QString inside = app->tarnelHome() + "/scenes";
  QVERIFY(QDir().mkpath(inside));
  button->setDirectory(inside);
  // Inside the application home: stored relative, shown absolute.
  QCOMPARE(userSettings()->value("DefaultScenePath").toString(), QString("scenes"));
  QCOMPARE(button->directory(), inside);
  // The application turns the relative entry back into an absolute path. With the home at H, the
  // folder H/scenes is stored as "scenes" and read as H/scenes again.
  QCOMPARE(app->defaultScenePath(), inside);
  const QString outside = this->Scratch.filePath("scenes");
  QVERIFY(QDir().mkpath(outside));
  button->setDirectory(outside);
  // A folder outside the home cannot be written relative to it in a useful way, so its full path
  // is stored unchanged.
  QCOMPARE(userSettings()->value("DefaultScenePath").toString(), outside);
  QCOMPARE(app->defaultScenePath(), outside);
  button->setDirectory(before);
  QDir(inside).removeRecursively();
}

void qTarnelSettingsPanelsTest::generalRowsFollowTheirSwitches()
{
  // Every block below sets the switches first and then builds a new page, because the rows are
  // laid out from the settings when the page is made. The old values are kept here and put back at
  // the end, since these are the application's own settings.
  QSettings* settings = userSettings();
  const QVariant internationalization = settings->value("Internationalization/Enabled");
  const QVariant updates = settings->value("ApplicationUpdates/Enabled");

  // A missing switch shows the language row here.
  settings->remove("Internationalization/Enabled");
  {
    qTarnelSettingsGeneralPanel panel;
    // isVisibleTo() tells whether the widget would show if the page were shown. The page is never
    // shown here, so isVisible() would be false for every row and prove nothing.
    QVERIFY(child<QWidget>(&panel, "LanguageComboBox")->isVisibleTo(&panel));
    QVERIFY(child<QWidget>(&panel, "LanguageLabel")->isVisibleTo(&panel));
    ctkLanguageComboBox* languages = child<ctkLanguageComboBox>(&panel, "LanguageComboBox");
    QCOMPARE(languages->defaultLanguage(), QString("en"));
    QVERIFY(!languages->countryFlagsVisible());
  }
  settings->setValue("Internationalization/Enabled", false);
  settings->setValue("ApplicationUpdates/Enabled", false);
  {
    qTarnelSettingsGeneralPanel panel;
    QVERIFY(!child<QWidget>(&panel, "LanguageComboBox")->isVisibleTo(&panel));
    // Still registered, as a setting that needs a restart.
    QVERIFY(panel.registeredKeys().contains("language"));
    // The options are flags, so one bit is tested and others may be set as well.
    QVERIFY(panel.settingOptions("language") & ctkSettingsPanel::OptionRequireRestart);
    for (const char* name : { "ApplicationAutoUpdateCheckLabel", "ApplicationAutoUpdateCheckCheckBox",
           "ApplicationUpdateServerURLLabel", "ApplicationUpdateServerURLLineEdit" })
    {
      QVERIFY2(!child<QWidget>(&panel, name)->isVisibleTo(&panel), name);
    }
    // Unlike the language, the update settings are not registered at all while updates are off.
    // Such a page neither shows them nor stores defaults for them.
    QVERIFY(!panel.registeredKeys().contains("ApplicationUpdate/AutoUpdateCheck"));
    QVERIFY(!panel.registeredKeys().contains("ApplicationUpdate/ServerUrl"));
  }
  settings->setValue("ApplicationUpdates/Enabled", true);
  settings->remove("ApplicationUpdate/ServerUrl");
  {
    qTarnelSettingsGeneralPanel panel;
    QVERIFY(child<QWidget>(&panel, "ApplicationUpdateServerURLLineEdit")->isVisibleTo(&panel));
    QVERIFY(panel.registeredKeys().contains("ApplicationUpdate/AutoUpdateCheck"));
    QVERIFY(panel.registeredKeys().contains("ApplicationUpdate/ServerUrl"));
    // No server by default: a fresh profile's start-up check asks nobody.
    QVERIFY(child<QLineEdit>(&panel, "ApplicationUpdateServerURLLineEdit")->text().isEmpty());
    QVERIFY(panel.defaultPropertyValue("ApplicationUpdate/ServerUrl").toString().isEmpty());
    QVERIFY(settings->value("ApplicationUpdate/ServerUrl").toString().isEmpty());
    qTarnelApplicationUpdateManager manager;
    QVERIFY(manager.serverUrl().isEmpty());
    // With no server address the check returns false, so building the page with updates switched
    // on is not enough to start one.
    QVERIFY(!manager.checkForUpdate(true, false));
  }
  settings->setValue("Internationalization/Enabled", internationalization);
  // An invalid value means that the key did not exist before. It is then removed, so that code
  // which treats a missing key in its own way finds it missing again.
  if (updates.isValid())
  {
    settings->setValue("ApplicationUpdates/Enabled", updates);
  }
  else
  {
    settings->remove("ApplicationUpdates/Enabled");
  }
}

void qTarnelSettingsPanelsTest::generalStartupScript()
{
  // A script name holding characters that a hand-made file URL would break.
  const QString script = this->Scratch.filePath("start #1?%.py");
  qTarnelPythonManager* python = qTarnelApplication::application()->pythonManager();
  // Python's environment has to name the script before the page is built, because the page shows
  // the path it finds then. The path goes through toPythonStringLiteral() so that its special
  // characters arrive as part of the name and not as Python syntax.
  python->executeString(
    QString("import os\nos.environ['TARNELRC'] = %1\n").arg(qTarnelPythonManager::toPythonStringLiteral(script)));
  const QVariant editor = userSettings()->value("Python/Editor");
  userSettings()->setValue("Python/Editor", QString());
  {
    qTarnelSettingsGeneralPanel panel;
    QCOMPARE(child<QLineEdit>(&panel, "TarnelRCFileValueLabel")->text(), script);
    QVERIFY(!child<QPushButton>(&panel, "TarnelRCFileOpenButton")->icon().isNull());

    // No editor: the desktop opens the file, made from the template.
    UrlRecorder desktop("file");
    child<QPushButton>(&panel, "TarnelRCFileOpenButton")->click();
    QCOMPARE(desktop.Urls.size(), 1);
    // fromLocalFile() encodes "#", "?" and "%" so that they stay part of the path. In a URL put
    // together by hand "#" would begin a fragment and "?" a query, and toLocalFile() would no
    // longer give the script's name.
    QCOMPARE(desktop.Urls.first(), QUrl::fromLocalFile(script));
    QCOMPARE(desktop.Urls.first().toLocalFile(), script);
    // The file did not exist before the click, so its content shows that the page wrote the
    // template before it asked the desktop to open it.
    const QByteArray made = readFile(script);
    QVERIFY(made.startsWith("# Python commands in this file are executed on Tarnel startup\n\n# Examples:\n"));
    QVERIFY(made.contains("# tarnel.util.mainWindow().moduleSelector().selectModule('SegmentEditor')\n"));

    // An existing script is left as it is; the editor gets its path as the
    // only argument.
    QVERIFY(writeFile(script, "print('mine')\n"));
    const QString record = this->Scratch.filePath("editor-arguments.txt");
    const QString fakeEditor = this->Scratch.filePath("editor.sh");
    // The fake editor writes its arguments one per line to a ".part" file and renames it when
    // done. The record therefore never exists half written, and the wait below can go by its
    // existence alone. arg() replaces all three "%1" and leaves "%s" to the shell, as it is no
    // place marker.
    QVERIFY(writeFile(fakeEditor, QString("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.part'\n"
                                          "mv '%1.part' '%1'\n")
                                    .arg(record)
                                    .toUtf8()));
    // The script is started as a program, so the owner needs the right to execute it.
    QVERIFY(QFile::setPermissions(fakeEditor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    userSettings()->setValue("Python/Editor", fakeEditor);
    child<QPushButton>(&panel, "TarnelRCFileOpenButton")->click();
    // The editor is another process and may finish after click() has returned. The check is
    // repeated while events are processed, for at most 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record), 20000);
    QCOMPARE(readFile(record), script.toUtf8() + "\n");
    QCOMPARE(readFile(script), QByteArray("print('mine')\n"));
    // The recorder is still in place and still holds only the first URL, so the second click went
    // to the editor and not to the desktop as well.
    QCOMPARE(desktop.Urls.size(), 1);
  }
  userSettings()->setValue("Python/Editor", editor);
  // The variable would otherwise name a file in the scratch folder for everything that runs in
  // this Python interpreter afterwards. The default None keeps pop() quiet if the entry is already
  // gone.
  python->executeString("import os\nos.environ.pop('TARNELRC', None)\n");
}

//-----------------------------------------------------------------------------
// Modules

void qTarnelSettingsPanelsTest::modulesFavorites()
{
  qTarnelSettingsModulesPanel* panel = qobject_cast<qTarnelSettingsModulesPanel*>(appPanel("Modules"));
  QVERIFY(panel);
  qTarnelModulesListView* favorites = child<qTarnelModulesListView>(panel, "FavoritesModulesListView");
  QVERIFY(favorites);
  const QStringList defaults = QStringList() << "Data"
                                             << "Volumes"
                                             << "Models"
                                             << "Transforms"
                                             << "Markups"
                                             << "SegmentEditor";
  // The page's registered default and the list that is shown have to be the same modules in the
  // same order.
  QCOMPARE(panel->defaultPropertyValue("Modules/FavoriteModules").toStringList(), defaults);
  QCOMPARE(favorites->filterModel()->showModules(), defaults);
  QSignalSpy changed(panel, SIGNAL(favoriteModulesChanged()));
  favorites->filterModel()->setShowModules(QStringList());
  // One signal for each replacement of the list; the second replacement below brings the count to
  // two.
  QCOMPARE(changed.count(), 1);
  // An empty list shows no module, not every one.
  QCOMPARE(favorites->model()->rowCount(), 0);
  QVERIFY(storedValue("Modules/FavoriteModules").toStringList().isEmpty());
  favorites->filterModel()->setShowModules(QStringList() << "Volumes"
                                                         << "Data");
  // The modules are stored in the order they were given, Volumes before Data, not in the order of
  // the defaults.
  QCOMPARE(storedValue("Modules/FavoriteModules").toStringList(), QStringList() << "Volumes"
                                                                                << "Data");
  QCOMPARE(changed.count(), 2);
  panel->restoreDefaultSettings();
  QCOMPARE(favorites->filterModel()->showModules(), defaults);
  // The default home module, known to the menu or not.
  QCOMPARE(panel->propertyValue("Modules/HomeModule").toString(), QString("Welcome"));
  QCOMPARE(panel->windowTitle(), QString("Module"));
}

void qTarnelSettingsPanelsTest::modulesIgnoreList()
{
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelSettingsModulesPanel* panel = qobject_cast<qTarnelSettingsModulesPanel*>(appPanel("Modules"));
  qTarnelModuleFactoryManager* factoryManager = app->moduleManager()->factoryManager();
  // The manager's own list is kept, so that exactly this list can be handed back at the end,
  // whatever it held.
  const QStringList before = factoryManager->modulesToIgnore();
  qTarnelModulesListView* list = child<qTarnelModulesListView>(panel, "DisableModulesListView");
  QVERIFY(list);
  QVERIFY(list->isCheckBoxVisible());
  // A check mark in this list means that the module is loaded. Unchecking it is what puts it on
  // the ignore list.
  QVERIFY(list->checkedModules().contains("Volumes"));
  QSignalSpy changed(panel, SIGNAL(modulesToAlwaysIgnoreChanged(QStringList)));
  // Unchecking a module hands the new list to the manager at once and
  // changes the restart-required key.
  list->setUncheckedModules(QStringList() << "Volumes");
  QVERIFY(factoryManager->modulesToIgnore().contains("Volumes"));
  QVERIFY(panel->modulesToAlwaysIgnore().contains("Volumes"));
  // At least one signal is asked for, not exactly one. The test depends on the change being
  // reported, not on how many steps it takes.
  QVERIFY(changed.count() >= 1);
  // This key lies in the revision settings and not in the user settings, so the reader has to be
  // given that object.
  QVERIFY(storedValue("Modules/IgnoreModules", app->revisionUserSettings()).toStringList().contains("Volumes"));
  QVERIFY(panel->changedSettings().contains("Modules/IgnoreModules"));
  QVERIFY(app->settingsDialog()->changedRestartRequiredLabels().contains("Modules to ignore"));
  // Setting the property (as a reset does) gives the list to the manager.
  panel->setModulesToAlwaysIgnore(before);
  QCOMPARE(factoryManager->modulesToIgnore(), before);
  QVERIFY(list->checkedModules().contains("Volumes"));
  // Until the page is applied its changed keys stay listed, and a restart would still be offered
  // for a list that is back to what it was.
  panel->applySettings();
}

void qTarnelSettingsPanelsTest::modulesAdditionalPaths()
{
  qTarnelApplication* app = qTarnelApplication::application();
  QSettings* revision = app->revisionUserSettings();
  qTarnelSettingsModulesPanel* panel = qobject_cast<qTarnelSettingsModulesPanel*>(appPanel("Modules"));
  qTarnelDirectoryListView* view = child<qTarnelDirectoryListView>(panel, "AdditionalModulePathsView");
  QPushButton* add = child<QPushButton>(panel, "AddAdditionalModulePathButton");
  QPushButton* remove = child<QPushButton>(panel, "RemoveAdditionalModulePathButton");
  QVERIFY(view && add && remove);
  // The box is checked relative to the panel, because the dialog itself is not open during this
  // test.
  QVERIFY(!child<QWidget>(panel, "groupBox")->isVisibleTo(panel));
  QVERIFY(view->directoryList().isEmpty());

  // Lies below the application home on purpose: only such a folder is stored as a relative path.
  const QString inside = app->tarnelHome() + "/extra-modules";
  QVERIFY(QDir().mkpath(inside));
  {
    qTarnelGUITestModal modal;
    // The answer has to be queued before the click. click() does not return until the folder
    // chooser has been closed.
    modal.then(chooseFolder(inside));
    add->click();
    QCOMPARE(modal.Titles, QStringList() << "Select folder");
  }
  QCOMPARE(view->directoryList(true), QStringList() << inside);
  // The remove button follows the list: enabled after a folder was added, disabled again once the
  // list is empty.
  QVERIFY(remove->isEnabled());
  // Inside the home: relative in both keys of the revision settings.
  QCOMPARE(storedValue("Modules/AdditionalPaths", revision).toStringList(), QStringList() << "extra-modules");
  QCOMPARE(storedValue("Modules/MostRecentlySelectedPath", revision).toString(), QString("extra-modules"));
  QVERIFY(app->settingsDialog()->changedRestartRequiredLabels().contains("Additional module paths"));

  // The chooser starts at the last folder chosen; cancelling changes nothing.
  QString start;
  {
    qTarnelGUITestModal modal;
    // Records where the chooser opened and cancels it. The result shows that the relative
    // "extra-modules" is turned back into the full path before it is used as the starting folder.
    modal.then([&start](QDialog* dialog) {
      start = qobject_cast<QFileDialog*>(dialog)->directory().absolutePath();
      return int(QDialog::Rejected);
    });
    add->click();
  }
  QCOMPARE(start, inside);
  QCOMPARE(view->directoryList(true), QStringList() << inside);
  // Cancelling must not overwrite the remembered folder either, or the next chooser would open
  // somewhere else.
  QCOMPARE(storedValue("Modules/MostRecentlySelectedPath", revision).toString(), QString("extra-modules"));

  view->selectAllDirectories();
  remove->click();
  QVERIFY(view->directoryList().isEmpty());
  QVERIFY(!remove->isEnabled());
  // The removal is stored straight away. Applying afterwards only ends the pending change, and the
  // folder on disk is deleted last.
  QVERIFY(storedValue("Modules/AdditionalPaths", revision).toStringList().isEmpty());
  panel->applySettings();
  QDir(inside).removeRecursively();
}

void qTarnelSettingsPanelsTest::modulesSkipSwitches()
{
  ctkSettingsPanel* panel = appPanel("Modules");
  const QStringList keys = panel->registeredKeys();
  // The keys come back in the order in which the page registered them. The first six are the
  // switches that skip whole kinds of modules and the other six follow from index 6. A new setting
  // has to be entered at its place in one of the two lists.
  QCOMPARE(keys.mid(0, 6), QStringList() << "disable-loadable-modules"
                                         << "disable-scripted-loadable-modules"
                                         << "disable-cli-modules"
                                         << "disable-builtin-loadable-modules"
                                         << "disable-builtin-scripted-loadable-modules"
                                         << "disable-builtin-cli-modules");
  QCOMPARE(keys.mid(6), QStringList() << "Modules/HomeModule"
                                      << "Modules/FavoriteModules"
                                      << "TemporaryPath"
                                      << "Modules/ShowHiddenModules"
                                      << "Modules/AdditionalPaths"
                                      << "Modules/IgnoreModules");
  QCheckBox* loadable = child<QCheckBox>(panel, "LoadLoadableModulesCheckBox");
  loadable->setChecked(true);
  // The state of the box is stored as it is under a "disable" key. Checked therefore means
  // skipped, although the name of the widget speaks of loading.
  QCOMPARE(storedValue("disable-loadable-modules").toBool(), true);
  // Acts at the next start only: no restart offered.
  QVERIFY(!qTarnelApplication::application()->settingsDialog()->changedRestartRequiredLabels().contains(
    "disable-loadable-modules"));
  loadable->setChecked(false);
  QCOMPARE(storedValue("disable-loadable-modules").toBool(), false);
  panel->applySettings();
}

//-----------------------------------------------------------------------------
// Cache

void qTarnelSettingsPanelsTest::cacheTable()
{
  QTemporaryDir root;
  const QString cache = root.filePath("cache");
  // Four single files and a folder of three cover the ways a size is shown. 4999 bytes is still
  // given in KB, as "5.0 KB", while 5000 bytes is already given in MB, as "0.01 MB". The two files
  // lie on either side of that change.
  QVERIFY(writeFile(cache + "/small.bin", QByteArray(4999, 'a')));
  QVERIFY(writeFile(cache + "/five.bin", QByteArray(5000, 'b')));
  QVERIFY(writeFile(cache + "/ten.bin", QByteArray(10000, 'c')));
  QVERIFY(writeFile(cache + "/big.bin", QByteArray(2000000, 'd')));
  QVERIFY(writeFile(cache + "/series/1.dcm", "1"));
  QVERIFY(writeFile(cache + "/series/2.dcm", "2"));
  QVERIFY(writeFile(cache + "/series/3.dcm", "3"));
  vtkNew<vtkCacheManager> manager;
  manager->SetRemoteCacheDirectory(cache.toUtf8().constData());
  // The sentinel file marks the folder as a cache. Without it the page asks before it clears or
  // trims the folder, and no question is expected in this test.
  QVERIFY(manager->CreateSentinelFile());
  manager->SetRemoteCacheLimit(200);
  // The page's keys go to settings of the test's own.
  QSettings local(root.filePath("settings.ini"), QSettings::IniFormat);
  // The order matters: the keys are registered when a manager is set, so the page needs its own
  // settings object first. Otherwise the temporary folder and limit would go to the application's
  // settings. "local" and "manager" are declared earlier and therefore outlive the page.
  qTarnelSettingsCachePanel panel;
  panel.setSettings(&local);
  panel.setCacheManager(manager);
  QTableWidget* table = child<QTableWidget>(&panel, "FilesTableWidget");
  QVERIFY(table);
  // Four files and one row for the folder "series". The sentinel file gets no row of its own.
  QCOMPARE(table->rowCount(), 5);
  table->sortByColumn(2, Qt::AscendingOrder);
  // Sizes in decimal units, sorted by bytes, not by text.
  QCOMPARE(tableColumn(table, 2), QStringList() << "0.0 KB"
                                                << "5.0 KB"
                                                << "0.01 MB"
                                                << "0.01 MB"
                                                << "2.00 MB");
  // Confirms that the order is by bytes. As text, "0.01 MB" would come before "5.0 KB", but
  // five.bin with 5000 bytes stands after small.bin with 4999.
  QCOMPARE(tableColumn(table, 1), QStringList() << "series [3 files]"
                                                << "small.bin"
                                                << "five.bin"
                                                << "ten.bin"
                                                << "big.bin");
  // The cells carry the exact values beside their texts: the size in bytes in the size column, the
  // full path in the name column. Sorting and removal can work on these and not on the rounded
  // display.
  QCOMPARE(table->item(4, 2)->data(Qt::UserRole).toULongLong(), Q_UINT64_C(2000000));
  QCOMPARE(table->item(4, 1)->data(Qt::UserRole).toString(), cache + "/big.bin");
  QCOMPARE(table->item(4, 1)->toolTip(), cache + "/big.bin");
  QCOMPARE(int(table->item(4, 2)->textAlignment()), int(Qt::AlignRight | Qt::AlignVCenter));
  QVERIFY(!(table->item(0, 0)->flags() & Qt::ItemIsEditable));
  QCOMPARE(table->item(0, 0)->text(), QDateTime::currentDateTime().toString("yyyy-MM-dd"));
  QCOMPARE(table->horizontalHeaderItem(0)->text(), QString("Modified"));
  QCOMPARE(table->horizontalHeaderItem(1)->text(), QString("Name"));
  QCOMPARE(table->horizontalHeaderItem(2)->text(), QString("Size"));
  // The files add up to 4999 + 5000 + 10000 + 2000000 + 3 = 2020002 bytes, shown as 2.02 MB. With
  // the limit of 200 MB this leaves 197.98 MB free.
  QCOMPARE(child<QLabel>(&panel, "UsedCacheSizeLabel")->text(), QString("2.02MB used"));
  QCOMPARE(child<QLabel>(&panel, "FreeCacheSizeLabel")->text(), QString("197.98MB free"));
  // The page took its limit from the manager when that was set.
  QCOMPARE(child<QSpinBox>(&panel, "CacheSizeSpinBox")->value(), 200);

  // The size limit and the force switch go to the manager.
  child<QSpinBox>(&panel, "CacheSizeSpinBox")->setValue(300);
  QCOMPARE(manager->GetRemoteCacheLimit(), 300);
  child<QCheckBox>(&panel, "ForceRedownloadCheckBox")->setChecked(true);
  QCOMPARE(manager->GetEnableForceRedownload(), 1);
  child<QCheckBox>(&panel, "ForceRedownloadCheckBox")->setChecked(false);
  // Both keys are read from the test's own file, which also shows that the page wrote to the
  // settings it was given.
  QCOMPARE(storedValue("Cache/Size", &local).toInt(), 300);
  QCOMPARE(storedValue("Cache/Path", &local).toString(), cache);
  // A new file shows after a refresh.
  QVERIFY(writeFile(cache + "/late.bin", "x"));
  // The page does not see the new file by itself. The button reads the folder again, and the row
  // count goes from five to six.
  child<QPushButton>(&panel, "updateCacheUsageInformationButton")->click();
  QCOMPARE(table->rowCount(), 6);
  panel.restoreDefaultSettings();
}

void qTarnelSettingsPanelsTest::cacheFolderSelection()
{
  QTemporaryDir root;
  const QString cache = root.filePath("cache");
  QVERIFY(QDir().mkpath(cache));
  vtkNew<vtkCacheManager> manager;
  manager->SetRemoteCacheDirectory(cache.toUtf8().constData());
  QVERIFY(manager->CreateSentinelFile());
  // The page's keys go to settings of the test's own.
  QSettings local(root.filePath("settings.ini"), QSettings::IniFormat);
  qTarnelSettingsCachePanel panel;
  panel.setSettings(&local);
  panel.setCacheManager(manager);
  ctkDirectoryButton* button = child<ctkDirectoryButton>(&panel, "CachePathButton");

  // Titles collects the dialogs that come up. While no answer is queued, an empty list is the
  // proof that nothing was asked, so the same object is kept for the whole test.
  qTarnelGUITestModal modal;
  // The folder already in use: nothing asked.
  panel.setCachePath(cache);
  QVERIFY(modal.Titles.isEmpty());

  // An empty folder is taken and marked without a question.
  const QString empty = root.filePath("empty");
  QVERIFY(QDir().mkpath(empty));
  button->setDirectory(empty);
  QVERIFY(modal.Titles.isEmpty());
  QCOMPARE(QString::fromUtf8(manager->GetRemoteCacheDirectory()), empty);
  // The mark is written as part of taking the folder over, so later clearing and trimming need no
  // question.
  QVERIFY(QFileInfo::exists(empty + "/" + vtkCacheManager::GetSentinelFileName()));

  // A folder that does not exist is made.
  const QString made = root.filePath("new/cache");
  button->setDirectory(made);
  QCOMPARE(QString::fromUtf8(manager->GetRemoteCacheDirectory()), made);
  // Neither "new" nor "new/cache" existed, so the missing parent is made as well, and the folder
  // is marked like an existing empty one.
  QVERIFY(manager->HasSentinelFile());

  // A folder holding other things: asked, and No keeps the old folder.
  const QString documents = root.filePath("documents");
  for (int i = 0; i < 51; ++i)
  {
    // The 51 files are one more than the message lists. The number is padded to two digits, file00
    // to file50, so that sorting by name is also sorting by number and the checks on single lines
    // hold.
    QVERIFY(writeFile(QString("%1/file%2.txt").arg(documents).arg(i, 2, 10, QChar('0')), "keep"));
  }
  modal.then(qTarnelGUITestModal::answer(QMessageBox::No));
  button->setDirectory(documents);
  QCOMPARE(modal.Titles, QStringList() << "Confirm selection of cache folder");
  QCOMPARE(modal.Texts.last(),
    QString("Folder '%1' is not marked as a cache folder. Are you sure you want to proceed?").arg(documents));
  // The details hold one entry per line: a heading, the first 50 names and a line with the number
  // left out. This gives 52 lines, with file00.txt at index 1 and file49.txt at index 50.
  const QStringList details = modal.Details.last().split('\n');
  QCOMPARE(details.first(), QString("Selected folder contents:"));
  QCOMPARE(details.size(), 1 + 50 + 1);
  QCOMPARE(details.at(1), QString("file00.txt"));
  QCOMPARE(details.at(50), QString("file49.txt"));
  QCOMPARE(details.last(), QString("... and 1 more item(s)."));
  // After No, three things must be as before: the manager's folder, the path on the button and the
  // refused folder itself, which gets no sentinel file.
  QCOMPARE(QString::fromUtf8(manager->GetRemoteCacheDirectory()), made);
  QCOMPARE(button->directory(), made);
  QVERIFY(!QFileInfo::exists(documents + "/" + vtkCacheManager::GetSentinelFileName()));

  // Yes takes it and marks it.
  modal.then(qTarnelGUITestModal::answer(QMessageBox::Yes));
  button->setDirectory(documents);
  QCOMPARE(QString::fromUtf8(manager->GetRemoteCacheDirectory()), documents);
  QVERIFY(manager->HasSentinelFile());
  // The sentinel file exists, as checked just above, yet the listing still gives 51 files. The
  // mark is a hidden file, which QDir::Files alone leaves out.
  QCOMPARE(QDir(documents).entryList(QDir::Files).size(), 51);

  // A folder that cannot be made: the old one stays, with a message.
  QVERIFY(writeFile(root.filePath("plain-file"), "x"));
  // "plain-file" is a regular file, so no folder can be made below it. This forces the failure
  // without relying on access rights.
  button->setDirectory(root.filePath("plain-file/cache"));
  QCOMPARE(modal.Titles.last(), QString("Failed to create cache folder"));
  QCOMPARE(QString::fromUtf8(manager->GetRemoteCacheDirectory()), documents);
  // The button was already showing the new path when the attempt failed, so it has to be set back
  // to the folder the manager still uses.
  QCOMPARE(button->directory(), documents);
  panel.restoreDefaultSettings();
}

void qTarnelSettingsPanelsTest::cachePruneRealFiles()
{
  QTemporaryDir root;
  const QString cache = root.filePath("cache");
  // Two files of 600000 bytes make 1.2 MB. This is over a limit of 1 MB, and removing one of them
  // is enough to get below it.
  QVERIFY(writeFile(cache + "/old.bin", QByteArray(600000, 'o')));
  QVERIFY(writeFile(cache + "/new.bin", QByteArray(600000, 'n')));
  // Written one after the other, the files could have nearly the same time. Making one an hour
  // older fixes which of them is the oldest.
  QVERIFY(age(cache + "/old.bin", 3600));
  vtkNew<vtkCacheManager> manager;
  manager->SetRemoteCacheDirectory(cache.toUtf8().constData());
  QVERIFY(manager->CreateSentinelFile());
  manager->SetRemoteCacheLimit(200);
  // The page's keys go to settings of the test's own.
  QSettings local(root.filePath("settings.ini"), QSettings::IniFormat);
  qTarnelSettingsCachePanel panel;
  panel.setSettings(&local);
  panel.setCacheManager(manager);
  QLabel* used = child<QLabel>(&panel, "UsedCacheSizeLabel");
  QLabel* free = child<QLabel>(&panel, "FreeCacheSizeLabel");
  // Taken while the use is still under the limit of 200 MB. The label has to return to this colour
  // after trimming.
  const QColor normal = panel.palette().color(used->foregroundRole());

  // A limit of 1 MB: over it, shown in red, the oldest entry flagged.
  child<QSpinBox>(&panel, "CacheSizeSpinBox")->setValue(1);
  QCOMPARE(manager->GetRemoteCacheLimit(), 1);
  QCOMPARE(used->palette().color(used->foregroundRole()), QColor(Qt::red));
  QCOMPARE(free->palette().color(used->foregroundRole()), QColor(Qt::red));
  // 1 MB allowed less 1.2 MB used gives -0.20 MB. The amount is shown as a negative number and not
  // cut off at zero.
  QCOMPARE(free->text(), QString("-0.20MB free"));
  QTableWidget* table = child<QTableWidget>(&panel, "FilesTableWidget");
  for (int row = 0; row < table->rowCount(); ++row)
  {
    const bool old = table->item(row, 1)->text() == "old.bin";
    // Checked for every row in both directions: old.bin has to be red and new.bin must not be.
    QCOMPARE(table->item(row, 1)->foreground().color() == QColor(Qt::red), old);
  }

  qTarnelGUITestModal modal;
  child<QPushButton>(&panel, "PruneCachePushButton")->click();
  QVERIFY(modal.Titles.isEmpty());
  // Trimming stops as soon as the limit is met. Without old.bin only 0.6 MB is left, so new.bin
  // stays, and the sentinel file stays as well.
  QVERIFY(!QFileInfo::exists(cache + "/old.bin"));
  QVERIFY(QFileInfo::exists(cache + "/new.bin"));
  QVERIFY(manager->HasSentinelFile());
  QCOMPARE(tableColumn(table, 1), QStringList() << "new.bin");
  QCOMPARE(used->palette().color(used->foregroundRole()), normal);
  QCOMPARE(used->text(), QString("0.60MB used"));

  // Clearing empties the folder but keeps its mark.
  child<QPushButton>(&panel, "ClearCachePushButton")->click();
  // The mark has to survive, or the next clearing or trimming of the same folder would ask the
  // user first.
  QVERIFY(!QFileInfo::exists(cache + "/new.bin"));
  QVERIFY(manager->HasSentinelFile());
  QCOMPARE(table->rowCount(), 0);
  QVERIFY(modal.Titles.isEmpty());
  panel.restoreDefaultSettings();
}

void qTarnelSettingsPanelsTest::cacheStaysInsideItsFolder()
{
  QTemporaryDir root;
  const QString cache = root.filePath("cache");
  const QString outside = root.filePath("outside");
  // Two things lie outside the cache: a folder reached through a link inside the cache, and a file
  // right beside the cache. Both have to be unchanged at the end.
  QVERIFY(writeFile(outside + "/precious.txt", "keep me"));
  QVERIFY(writeFile(root.filePath("neighbour.txt"), "keep me too"));
  QVERIFY(writeFile(cache + "/cached.bin", "c"));
  QVERIFY(QFile::link(outside, cache + "/link"));
  vtkNew<vtkCacheManager> manager;
  manager->SetRemoteCacheDirectory(cache.toUtf8().constData());
  QVERIFY(manager->CreateSentinelFile());
  // The page's keys go to settings of the test's own.
  QSettings local(root.filePath("settings.ini"), QSettings::IniFormat);
  qTarnelSettingsCachePanel panel;
  panel.setSettings(&local);
  panel.setCacheManager(manager);
  QTableWidget* table = child<QTableWidget>(&panel, "FilesTableWidget");
  // One row for cached.bin and one for the link.
  QCOMPARE(table->rowCount(), 2);

  // A row whose path leads out through "..": refused and reported.
  qTarnelGUITestModal modal;
  table->sortByColumn(1, Qt::AscendingOrder);
  QCOMPARE(table->item(0, 1)->text(), QString("cached.bin"));
  // Removal goes by the path stored in the row, not by the text that is shown. The new path begins
  // with the cache folder as text but resolves to a file beside it, so comparing the beginning of
  // the strings would not be enough to refuse it.
  table->item(0, 1)->setData(Qt::UserRole, cache + "/../neighbour.txt");
  table->selectRow(0);
  child<QPushButton>(&panel, "RemoveSelectedCachePushButton")->click();
  QCOMPARE(modal.Titles, QStringList() << "Failed to remove cached items");
  QVERIFY(modal.Texts.last().contains(cache + "/../neighbour.txt"));
  QCOMPARE(readFile(root.filePath("neighbour.txt")), QByteArray("keep me too"));

  // The link is removed as a link: what it points to is not followed.
  child<QPushButton>(&panel, "ClearCachePushButton")->click();
  // Still only the earlier failure message. The folder is marked, so clearing asked nothing and
  // failed at nothing.
  QCOMPARE(modal.Titles.size(), 1);
  // isSymLink() looks at the link itself. exists() would follow it and could not tell a removed
  // link from one whose target is gone.
  QVERIFY(!QFileInfo(cache + "/link").isSymLink());
  QVERIFY(!QFileInfo::exists(cache + "/cached.bin"));
  QCOMPARE(readFile(outside + "/precious.txt"), QByteArray("keep me"));
  QCOMPARE(table->rowCount(), 0);

  // An unmarked cache folder is not cleared without the user's Yes.
  QVERIFY(writeFile(cache + "/again.bin", "a"));
  // Taking the sentinel file away turns the folder into an unmarked one while the manager goes on
  // using it. Both the clear and the trim button now have to ask, each with its own title.
  QVERIFY(QFile::remove(cache + "/" + vtkCacheManager::GetSentinelFileName()));
  modal.then(qTarnelGUITestModal::answer(QMessageBox::No));
  child<QPushButton>(&panel, "ClearCachePushButton")->click();
  QCOMPARE(modal.Titles.last(), QString("Confirm clearing the cache"));
  QVERIFY(QFileInfo::exists(cache + "/again.bin"));
  modal.then(qTarnelGUITestModal::answer(QMessageBox::No));
  child<QPushButton>(&panel, "PruneCachePushButton")->click();
  QCOMPARE(modal.Titles.last(), QString("Confirm trimming the cache"));
  panel.restoreDefaultSettings();
}

void qTarnelSettingsPanelsTest::cacheRemoveSelected()
{
  QTemporaryDir root;
  const QString cache = root.filePath("cache");
  QVERIFY(writeFile(cache + "/a.bin", QByteArray(4999, 'a')));
  // The sizes make the button text easy to check: 4999 bytes is "5.0 KB", and both files together
  // are 3004999 bytes, shown as "3.00 MB".
  QVERIFY(writeFile(cache + "/b.bin", QByteArray(3000000, 'b')));
  vtkNew<vtkCacheManager> manager;
  manager->SetRemoteCacheDirectory(cache.toUtf8().constData());
  QVERIFY(manager->CreateSentinelFile());
  // The page's keys go to settings of the test's own.
  QSettings local(root.filePath("settings.ini"), QSettings::IniFormat);
  qTarnelSettingsCachePanel panel;
  panel.setSettings(&local);
  panel.setCacheManager(manager);
  QTableWidget* table = child<QTableWidget>(&panel, "FilesTableWidget");
  QPushButton* remove = child<QPushButton>(&panel, "RemoveSelectedCachePushButton");
  // With nothing selected the button is disabled and its text carries no count.
  QVERIFY(!remove->isEnabled());
  QCOMPARE(remove->text(), QString("Remove selected"));
  table->sortByColumn(1, Qt::AscendingOrder);
  // Two cells of one row are one item.
  table->setSelectionMode(QAbstractItemView::MultiSelection);
  // Lets single cells be selected, so that two cells of the same row can be picked. The button has
  // to count rows then; counting cells would give two items and twice the size.
  table->setSelectionBehavior(QAbstractItemView::SelectItems);
  table->item(0, 0)->setSelected(true);
  table->item(0, 2)->setSelected(true);
  QVERIFY(remove->isEnabled());
  QCOMPARE(remove->text(), QString("Remove selected (1 item, 5.0 KB)"));
  table->item(1, 1)->setSelected(true);
  QCOMPARE(remove->text(), QString("Remove selected (2 items, 3.00 MB)"));
  // Leaves only a.bin selected, so the removal below also shows that a file taken out of the
  // selection is kept.
  table->item(1, 1)->setSelected(false);

  qTarnelGUITestModal modal;
  remove->click();
  QVERIFY(modal.Titles.isEmpty());
  QVERIFY(!QFileInfo::exists(cache + "/a.bin"));
  QVERIFY(QFileInfo::exists(cache + "/b.bin"));
  QCOMPARE(tableColumn(table, 1), QStringList() << "b.bin");
  // The removed row took the selection with it, so the button goes back to disabled.
  QVERIFY(!remove->isEnabled());
  panel.restoreDefaultSettings();
}

void qTarnelSettingsPanelsTest::cacheWithoutManager()
{
  qTarnelSettingsCachePanel panel;
  // Without a manager the page is only a disabled form: no keys are registered, so nothing can be
  // stored from it, and the labels show rough figures marked with "~".
  panel.setCacheManager(nullptr);
  panel.show();
  QVERIFY(!panel.isEnabled());
  QVERIFY(panel.registeredKeys().isEmpty());
  QCOMPARE(child<QLabel>(&panel, "UsedCacheSizeLabel")->text(), QString("~0MB used"));
  QCOMPARE(child<QLabel>(&panel, "FreeCacheSizeLabel")->text(), QString("~200MB free"));
  // Returns false without asking, so a caller does not go on with the operation when there is no
  // manager to carry it out.
  QVERIFY(!panel.confirmCacheOperationWithMissingSentinel("anything", "/tmp"));
}

//-----------------------------------------------------------------------------
// Appearance

void qTarnelSettingsPanelsTest::stylesOffered()
{
  const QStringList offered = qTarnelSettingsStylesPanel::availableTarnelStyles();
  // Compared without regard to case, so the test does not depend on how the style factory spells
  // its keys.
  QVERIFY(offered.contains("Tarnel", Qt::CaseInsensitive));
  QVERIFY(offered.contains("Dark Tarnel", Qt::CaseInsensitive));
  for (const QString& style : offered)
  {
    QVERIFY2(!QStringList({ "windows", "fusion", "gtk+", "macintosh" }).contains(style.toLower()), qPrintable(style));
  }
  // Every style that the factory knows and that is not Qt's own.
  for (const QString& key : QStyleFactory::keys())
  {
    // The names of Qt's own styles on different platforms. Which of them the factory reports
    // depends on the system, so the loop checks whatever is there: a key is offered exactly when
    // it is not in this list.
    const bool qtOwn = QStringList({ "windows", "fusion", "gtk+", "cleanlooks", "plastique", "motif", "cde",
                                     "windowsxp", "windowsvista", "windowsce", "macintosh", "macintosh (aqua)" })
                         .contains(key.toLower());
    QCOMPARE(offered.contains(key), !qtOwn);
  }
  QComboBox* combo = child<QComboBox>(appPanel("Appearance"), "StyleComboBox");
  // The list on the page holds the offered styles and nothing else, with no extra entry for a
  // default.
  QCOMPARE(combo->count(), offered.size());
  QVERIFY(combo->findText("Light Tarnel") >= 0);
  QCOMPARE(appPanel("Appearance")->defaultPropertyValue("Styles/Style").toString(), QString("Tarnel"));
}

void qTarnelSettingsPanelsTest::stylesByName_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("selected");
  QTest::newRow("exact") << "Dark Tarnel"
                         << "Dark Tarnel";
  QTest::newRow("other case") << "light tarnel"
                              << "Light Tarnel";
  QTest::newRow("lower case default") << "tarnel"
                                      << "Tarnel";
  // The start of a name is not enough for a match. "Dark Tar" falls back to the default style as
  // an unknown name does, while a different letter case is accepted.
  QTest::newRow("beginning only") << "Dark Tar"
                                  << "Tarnel";
  QTest::newRow("unknown") << "Nonesuch"
                           << "Tarnel";
}

void qTarnelSettingsPanelsTest::stylesByName()
{
  QFETCH(QString, name);
  QFETCH(QString, selected);
  qTarnelSettingsStylesPanel* panel = qobject_cast<qTarnelSettingsStylesPanel*>(appPanel("Appearance"));
  QVERIFY(panel);
  // Selecting a style changes the look of the whole application, so the earlier one is kept and
  // set again at the end.
  const QString before = panel->currentStyle();
  panel->setCurrentStyle(name);
  QCOMPARE(panel->currentStyle(), selected);
  panel->setCurrentStyle(before);
}

void qTarnelSettingsPanelsTest::stylesApplied()
{
  qTarnelSettingsStylesPanel* panel = qobject_cast<qTarnelSettingsStylesPanel*>(appPanel("Appearance"));
  const QString before = panel->currentStyle();
  QSignalSpy changed(panel, SIGNAL(currentStyleChanged(QString)));
  panel->setCurrentStyle("Dark Tarnel");
  // The class of the running style shows that the choice took effect at once, and not only in the
  // list and the settings.
  QCOMPARE(QString(QApplication::style()->metaObject()->className()), QString("qTarnelDarkStyle"));
  // The palette has to follow the style. With the dark style on the old light palette the window
  // colour would differ here.
  QCOMPARE(QApplication::palette().color(QPalette::Window),
    QApplication::style()->standardPalette().color(QPalette::Window));
  QCOMPARE(storedValue("Styles/Style").toString(), QString("Dark Tarnel"));
  QCOMPARE(changed.count(), 1);
  // The style list rebuilt keeps the choice.
  child<qTarnelDirectoryListView>(panel, "AdditionalStylePathsView")->setDirectoryList(QStringList());
  // Setting an empty list over an empty one sends no signal, as directoryListReplace() shows. The
  // slot is therefore called by name, so that the list of styles is rebuilt in any case.
  QMetaObject::invokeMethod(panel, "onAdditionalStylePathsChanged");
  QCOMPARE(panel->currentStyle(), QString("Dark Tarnel"));
  // A name the factory cannot make falls back to the default style.
  QTest::ignoreMessage(QtWarningMsg, "Style named Broken not found ! Defaulting to Tarnel's style.");
  // The warning announced just above has to appear during this call, otherwise QtTest reports a
  // failure. The slot is called by name because setCurrentStyle() would replace an unknown name
  // before it got this far.
  QMetaObject::invokeMethod(panel, "onStyleChanged", Q_ARG(QString, "Broken"));
  QCOMPARE(panel->currentStyle(), QString("Tarnel"));
  QCOMPARE(QString(QApplication::style()->metaObject()->className()), QString("qTarnelStyle"));
  panel->setCurrentStyle(before);
  panel->applySettings();
}

void qTarnelSettingsPanelsTest::stylesToolTipsAndFont()
{
  qTarnelApplication* app = qTarnelApplication::application();
  ctkSettingsPanel* panel = appPanel("Appearance");
  // The trapper belongs to the application and acts on all its windows. Its state tells whether
  // tool tips are really held back, while the box and the key only tell what was asked for.
  ctkToolTipTrapper* trapper = app->findChild<ctkToolTipTrapper*>();
  QVERIFY(trapper);
  QVERIFY(!trapper->toolTipsTrapped());
  QCheckBox* disable = child<QCheckBox>(panel, "ShowToolTipsCheckBox");
  // Checking the box turns tool tips off, although its object name speaks of showing them. The
  // stored key "no-tooltip" has the same sense as the box.
  disable->setChecked(true);
  QVERIFY(trapper->toolTipsTrapped());
  QCOMPARE(storedValue("no-tooltip").toBool(), true);
  disable->setChecked(false);
  QVERIFY(!trapper->toolTipsTrapped());

  // A stored switch acts as soon as a page is built.
  userSettings()->setValue("no-tooltip", true);
  {
    qTarnelSettingsStylesPanel another;
    QVERIFY(trapper->toolTipsTrapped());
    // The second page acts on the same trapper. Restoring its defaults releases the tool tips
    // again before the block ends.
    another.restoreDefaultSettings();
    QVERIFY(!trapper->toolTipsTrapped());
  }
  // The key was changed without this page knowing, so it reads the settings again to agree with
  // them.
  panel->reloadSettings();

  const QFont before = QApplication::font();
  QFont font = before;
  // Counted from the font in use, so the size differs from the present one on every system.
  font.setPointSize(before.pointSize() + 3);
  ctkFontButton* fontButton = child<ctkFontButton>(panel, "FontButton");
  fontButton->setCurrentFont(font);
  QCOMPARE(QApplication::font().pointSize(), before.pointSize() + 3);
  QCOMPARE(QFont(storedValue("font").value<QFont>()).pointSize(), before.pointSize() + 3);
  fontButton->setCurrentFont(before);
  QCOMPARE(QApplication::font(), before);
  panel->applySettings();
}

void qTarnelSettingsPanelsTest::stylesAdditionalPaths()
{
  qTarnelApplication* app = qTarnelApplication::application();
  ctkSettingsPanel* panel = appPanel("Appearance");
  qTarnelDirectoryListView* view = child<qTarnelDirectoryListView>(panel, "AdditionalStylePathsView");
  QTemporaryDir plugins;
  // The folder that is chosen is the parent. Qt looks for style plugins in a "styles" folder below
  // each library path, so the parent has to be added and not "styles" itself.
  QVERIFY(QDir(plugins.path()).mkpath("styles"));
  QVERIFY(!child<QWidget>(panel, "groupBox")->isVisibleTo(panel));
  {
    qTarnelGUITestModal modal;
    modal.then(chooseFolder(plugins.path()));
    child<QPushButton>(panel, "AddAdditionalStylePathButton")->click();
    QCOMPARE(modal.Titles, QStringList() << "Select a path containing a \"styles\" plugin directory");
  }
  // The path works for this process at once. A restart is offered all the same, as the label
  // checked below shows.
  QVERIFY(QCoreApplication::libraryPaths().contains(plugins.path()));
  QCOMPARE(storedValue("Styles/AdditionalPaths").toStringList(), QStringList() << plugins.path());
  QVERIFY(app->settingsDialog()->changedRestartRequiredLabels().contains("Additional style paths"));
  view->selectAllDirectories();
  child<QPushButton>(panel, "RemoveAdditionalStylePathButton")->click();
  QVERIFY(!QCoreApplication::libraryPaths().contains(plugins.path()));
  QVERIFY(storedValue("Styles/AdditionalPaths").toStringList().isEmpty());
  panel->applySettings();
}

//-----------------------------------------------------------------------------
// Views

void qTarnelSettingsPanelsTest::viewsStoredValues()
{
  QSettings* settings = userSettings();
  // The number of samples is one value for the whole process, not one for each page. It is kept
  // here and set again at the end, so that views made by later tests are not affected.
  const int multiSamples = ctkVTKAbstractView::multiSamples();
  settings->setValue("Views/MSAA", "Auto");
  settings->setValue("DefaultSliceView/OrientationMarkerType", "CUBE");
  settings->setValue("Default3DView/OrientationMarkerType", "human");
  settings->setValue("DefaultSliceView/Orientation", "PatientRightIsScreenRight");
  {
    qTarnelSettingsViewsPanel panel;
    QCOMPARE(panel.currentMSAA(), QString("Auto"));
    // "Auto" is passed on as -1, "Off" as 0, and a name such as "8x" as its number. The three
    // cases are checked in this test.
    QCOMPARE(ctkVTKAbstractView::multiSamples(), -1);
    // Looked up by exact text: another letter case is not found.
    QCOMPARE(panel.sliceOrientationMarkerType(), QString("none"));
    // Stored in the exact spelling of its entry, so it is found, unlike the marker of the slice
    // views, which was stored in another letter case.
    QCOMPARE(panel.threeDOrientationMarkerType(), QString("human"));
    QCOMPARE(child<ctkComboBox>(&panel, "SliceViewOrientationComboBox")->currentUserDataAsString(),
      QString("PatientRightIsScreenRight"));
    // Loading the orientation leaves the marker alone.
    QCOMPARE(panel.sliceOrientationMarkerType(), QString("none"));
  }
  settings->setValue("Views/MSAA", "3x");
  {
    qTarnelSettingsViewsPanel panel;
    // "3x" is not among the choices, so the page falls back to "Off" instead of keeping a value it
    // cannot show.
    QCOMPARE(panel.currentMSAA(), QString("Off"));
    panel.setCurrentMSAA("8x");
    QCOMPARE(ctkVTKAbstractView::multiSamples(), 8);
    QCOMPARE(storedValue("Views/MSAA").toString(), QString("8x"));
    panel.restoreDefaultSettings();
    // Restoring the defaults reaches the views' global value too, not just the list on the page.
    QCOMPARE(ctkVTKAbstractView::multiSamples(), 0);
  }
  ctkVTKAbstractView::setMultiSamples(multiSamples);
  // The application's own page was built before this test changed the stored values, so it has to
  // read them again.
  appPanel("Views")->reloadSettings();
}

void qTarnelSettingsPanelsTest::viewsOrientationChoice()
{
  qTarnelSettingsViewsPanel panel;
  ctkComboBox* orientation = child<ctkComboBox>(&panel, "SliceViewOrientationComboBox");
  QCOMPARE(orientation->count(), 2);
  QCOMPARE(orientation->itemText(0), QString("patient right is screen left (default)"));
  panel.setSliceOrientationMarkerType("none");
  // The user's choice of the right convention shows the axes marker...
  orientation->setCurrentIndex(1);
  // Qt sends activated() for a choice made by the user and not for setCurrentIndex(), so the
  // signal is raised by name here. The marker follows this signal only, which is why loading a
  // stored orientation leaves the marker alone in viewsStoredValues().
  QMetaObject::invokeMethod(orientation, "activated", Q_ARG(int, 1));
  QCOMPARE(panel.sliceOrientationMarkerType(), QString("axes"));
  QCOMPARE(storedValue("DefaultSliceView/Orientation").toString(), QString("PatientRightIsScreenRight"));
  QCOMPARE(storedValue("DefaultSliceView/OrientationMarkerType").toString(), QString("axes"));
  // ... but changes no marker already shown.
  panel.setSliceOrientationMarkerType("cube");
  QMetaObject::invokeMethod(orientation, "activated", Q_ARG(int, 1));
  // The marker is set to "axes" only when there was none, so choosing the orientation again does
  // not undo the user's cube.
  QCOMPARE(panel.sliceOrientationMarkerType(), QString("cube"));
  panel.restoreDefaultSettings();
}

void qTarnelSettingsPanelsTest::viewsEnabledControls()
{
  qTarnelSettingsViewsPanel panel;
  QCheckBox* orthographic = child<QCheckBox>(&panel, "ThreeDUseOrthographicProjectionCheckBox");
  QCheckBox* shadows = child<QCheckBox>(&panel, "ThreeDShadowsVisibilityCheckBox");
  QWidget* ruler = child<QWidget>(&panel, "ThreeDRulerTypeComboBox");
  const QStringList sliders = { "ThreeDAmbientShadowsSizeScaleSlider",
    "ThreeDAmbientShadowsVolumeOpacityThresholdSlider", "ThreeDAmbientShadowsIntensityScaleSlider",
    "ThreeDAmbientShadowsIntensityShiftSlider" };
  QVERIFY(!orthographic->isChecked());
  // The ruler can be set only with orthographic projection, so it starts disabled together with
  // the unchecked box.
  QVERIFY(!ruler->isEnabled());
  orthographic->setChecked(true);
  QVERIFY(ruler->isEnabled());
  panel.setThreeDRulerType("thick");
  orthographic->setChecked(false);
  QVERIFY(!ruler->isEnabled());
  // Switching the projection off disables the control but keeps its value. The user finds "thick"
  // again after switching back.
  QCOMPARE(storedValue("Default3DView/RulerType").toString(), QString("thick"));
  for (const QString& name : sliders)
  {
    // The shadow sliders depend on the shadow box in the same way as the ruler depends on the
    // projection. All four are checked in both states, so one that was left out of the connection
    // is found by name.
    QVERIFY2(!child<QWidget>(&panel, name)->isEnabled(), qPrintable(name));
  }
  shadows->setChecked(true);
  for (const QString& name : sliders)
  {
    QVERIFY2(child<QWidget>(&panel, name)->isEnabled(), qPrintable(name));
  }
  child<ctkSliderWidget>(&panel, "ThreeDAmbientShadowsIntensityScaleSlider")->setValue(2.5);
  shadows->setChecked(false);
  // The intensity stays stored after the shadows are turned off, as the ruler type does.
  QCOMPARE(storedValue("Default3DView/AmbientShadowsIntensityScale").toDouble(), 2.5);
  panel.restoreDefaultSettings();
}

void qTarnelSettingsPanelsTest::viewsRestoreDefaults()
{
  qTarnelSettingsViewsPanel panel;
  const QStringList keys = panel.registeredKeys();
  // The keys are compared with the expected values by position, so their number and their order
  // are part of the test. A new setting has to be added at the same position in the list of values
  // below.
  QCOMPARE(keys.size(), 18);
  QCOMPARE(keys.first(), QString("Views/MSAA"));
  QCOMPARE(keys.last(), QString("Default3DView/AmbientShadowsIntensityShift"));
  // Three settings of different kinds are moved away from their defaults first. Otherwise
  // restoring them could do nothing and the comparison would still pass.
  panel.setCurrentMSAA("4x");
  panel.setThreeDOrientationMarkerSize("large");
  child<QCheckBox>(&panel, "ThreeDBoxVisibilityCheckBox")->setChecked(false);
  panel.restoreDefaultSettings();
  QVariantList values;
  for (const QString& key : keys)
  {
    values << panel.propertyValue(key);
  }
  const QVariantList expected = { "Off", "none", "medium", "none", "PatientRightIsScreenLeft", true, true, true, "none",
    "medium", "none", true, false, false, 0.0, 0.25, 1.0, 0.0 };
  QCOMPARE(values.size(), expected.size());
  // The values are a mix of strings, bools and numbers, so they are compared as text: 0.25 on both
  // sides becomes "0.25". The sizes were compared before, so the index is valid in all three
  // lists, and the message names the key that differs.
  for (int i = 0; i < values.size(); ++i)
  {
    QVERIFY2(values.at(i).toString() == expected.at(i).toString(), qPrintable(keys.at(i)));
  }
  QCOMPARE(panel.settingLabel("Views/MSAA"), QString("Multisampling (MSAA)"));
  QVERIFY(panel.settingOptions("Views/MSAA") & ctkSettingsPanel::OptionRequireRestart);
  QVERIFY(!(panel.settingOptions("Default3DView/BoxVisibility") & ctkSettingsPanel::OptionRequireRestart));
}

//-----------------------------------------------------------------------------
// Developer, internationalization

void qTarnelSettingsPanelsTest::developerDefaults()
{
  ctkSettingsPanel* panel = appPanel("Developer");
  ctkSliderWidget* delay = child<ctkSliderWidget>(panel, "SelfTestMessageDelaySlider");
  // A slider cuts off values outside its range, so the limits of 0 and 2000 have to be right for
  // 1234 to be stored unchanged.
  QCOMPARE(delay->minimum(), 0.);
  QCOMPARE(delay->maximum(), 2000.);
  QCOMPARE(delay->singleStep(), 10.);
  QCOMPARE(delay->pageStep(), 100.);
  QCOMPARE(delay->decimals(), 0);
  QCOMPARE(delay->suffix(), QString("ms"));
  delay->setValue(1234);
  QCOMPARE(storedValue("Developer/SelfTestDisplayMessageDelay").toDouble(), 1234.);
  QCheckBox* developerMode = child<QCheckBox>(panel, "DeveloperModeEnabledCheckBox");
  developerMode->setChecked(true);
  QCOMPARE(storedValue("Developer/DeveloperMode").toBool(), true);
  QVERIFY(qTarnelApplication::application()->settingsDialog()->changedRestartRequiredLabels().contains(
    "Enable/Disable developer mode"));
  panel->restoreDefaultSettings();
  // Both controls were changed above, so returning to 750 and to unchecked shows that the defaults
  // are really put back, and the stored key with them.
  QCOMPARE(delay->value(), 750.);
  QVERIFY(!developerMode->isChecked());
  QCOMPARE(storedValue("Developer/DeveloperMode").toBool(), false);
  QCOMPARE(panel->registeredKeys(), QStringList() << "Developer/DeveloperMode"
                                                  << "Developer/PreserveCLIModuleDataFiles"
                                                  << "Developer/SelfTestDisplayMessageDelay"
                                                  << "QtTesting/Enabled");
  // Without the designer program the button does nothing visible.
  QVERIFY(!QFileInfo::exists(qTarnelApplication::application()->tarnelHome() + "/bin/TarnelDesigner"));
  // Clicked only to show that the missing program is tolerated. The check just before makes sure
  // that it is missing, as the click would start it otherwise.
  child<QPushButton>(panel, "QtDesignerButton")->click();
  panel->applySettings();
}

void qTarnelSettingsPanelsTest::internationalizationDefaults()
{
  ctkSettingsPanel* panel = appPanel("Internationalization");
  QCheckBox* enabled = child<QCheckBox>(panel, "InternationalizationEnabledCheckBox");
  QCOMPARE(panel->defaultPropertyValue("Internationalization/Enabled").toBool(), false);
  // Read before the box is changed, to be compared afterwards. The new choice is only stored and
  // offered for a restart.
  const QString locale = qTarnelApplication::application()->applicationLocaleName();
  enabled->setChecked(true);
  QVERIFY(qTarnelApplication::application()->settingsDialog()->changedRestartRequiredLabels().contains(
    "Enable/Disable Internationalization"));
  // Nothing changes in the running application.
  QCOMPARE(qTarnelApplication::application()->applicationLocaleName(), locale);
  panel->restoreDefaultSettings();
  QVERIFY(!enabled->isChecked());
  panel->applySettings();
}

//-----------------------------------------------------------------------------
// User

void qTarnelSettingsPanelsTest::userEmailValidation()
{
  vtkNew<vtkPersonInformation> person;
  qTarnelSettingsUserInformationPanel panel;
  // The page keeps working on this object: valid input is written to it and its changes are shown.
  // It is declared before the page and so outlives it.
  panel.setUserInformation(person);
  QLineEdit* email = child<QLineEdit>(&panel, "EmailLineEdit");
  QLabel* validation = child<QLabel>(&panel, "EmailValidationLabel");
  QCOMPARE(validation->styleSheet(), QString("color:red"));
  QStringList shown;
  for (const char* text : { "a", "a@", "a@b.org" })
  {
    // setText() is enough to run the check, as the address is tested on every change of the text
    // and not only when the field is left. The two unfinished addresses give the message and the
    // complete one clears it.
    email->setText(text);
    shown << validation->text();
  }
  QCOMPARE(shown, QStringList() << "Invalid format"
                                << "Invalid format"
                                << "");
  // The address reached the person without editingFinished() being sent: a valid text is taken
  // over as soon as it is complete.
  QCOMPARE(person->GetEmail(), std::string("a@b.org"));
  QCOMPARE(email->text(), QString("a@b.org"));
  // Other fields can still be committed while the address is wrong.
  email->setText("wrong");
  QCOMPARE(validation->text(), QString("Invalid format"));
  QLineEdit* organization = child<QLineEdit>(&panel, "OrganizationLineEdit");
  organization->setText("Hospital");
  // setText() does not send editingFinished(), which Qt sends when the user leaves the field or
  // presses Enter. The signal is raised by hand here, because fields such as this one are taken
  // over on it.
  emit organization->editingFinished();
  QCOMPARE(person->GetOrganization(), std::string("Hospital"));
}

void qTarnelSettingsPanelsTest::userResetAndNonAsciiNames()
{
  qTarnelApplication* app = qTarnelApplication::application();
  // This is the application's own object and not a local one. Changes to it are stored under
  // "UserInformation" by the application, which the checks below rely on.
  vtkPersonInformation* person = app->applicationLogic()->GetUserInformation();
  QVERIFY(person);
  qTarnelSettingsUserInformationPanel* panel = qobject_cast<qTarnelSettingsUserInformationPanel*>(appPanel("User"));
  QVERIFY(panel);
  QLineEdit* name = child<QLineEdit>(panel, "NameLineEdit");

  // A name with non-ASCII letters: stored by the application and shown back.
  const QString zoe = QString::fromUtf8("Zoë Łukasiewicz-Ñúñez");
  name->setText(zoe);
  emit name->editingFinished();
  // Converted as UTF-8 in both directions. A step through a local 8-bit encoding could lose some
  // of the letters on the way.
  QCOMPARE(QString::fromStdString(person->GetName()), zoe);
  QVERIFY(storedValue("UserInformation").toString().contains(zoe));
  // Makes this name the one that the reset below returns to.
  panel->applySettings();

  name->setText("Somebody else");
  emit name->editingFinished();
  QCOMPARE(person->GetName(), std::string("Somebody else"));
  // Reset goes back to the name of the last apply.
  panel->resetSettings();
  QCOMPARE(QString::fromStdString(person->GetName()), zoe);
  // The reset has to reach three places: the person object, the field and the stored text. If one
  // were left out, the next start or the next edit could bring the discarded name back.
  QCOMPARE(name->text(), zoe);
  QVERIFY(storedValue("UserInformation").toString().contains(zoe));

  // What another part changes in the object is shown.
  person->SetLogin("zoe");
  // The change was made in the object and not on the page, so the page has to watch the object to
  // show it.
  QCOMPARE(child<QLineEdit>(panel, "LoginLineEdit")->text(), QString("zoe"));

  // A new page on the stored text shows the same.
  vtkNew<vtkPersonInformation> restored;
  // Goes the way of a new start: the stored text is read into a second object and shown on a
  // second page. This proves that the stored text alone is enough to restore the name.
  restored->SetFromString(storedValue("UserInformation").toString().toStdString());
  qTarnelSettingsUserInformationPanel fresh;
  fresh.setUserInformation(restored);
  QCOMPARE(child<QLineEdit>(&fresh, "NameLineEdit")->text(), zoe);
  person->SetFromString(std::string());
  panel->applySettings();
}

//-----------------------------------------------------------------------------
// Python

void qTarnelSettingsPanelsTest::pythonLogLevel()
{
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelSettingsPythonPanel* panel = qobject_cast<qTarnelSettingsPythonPanel*>(appPanel("Python"));
  QVERIFY(panel);
  QComboBox* levels = child<QComboBox>(panel, "ConsoleLogLevelComboBox");
  QStringList texts;
  for (int i = 0; i < levels->count(); ++i)
  {
    texts << levels->itemText(i);
  }
  QCOMPARE(texts, QStringList() << "None"
                                << "Error"
                                << "Warning"
                                << "Info"
                                << "Debug");
  // The choice on the page and the level in the application are checked as a pair, here and after
  // each change, because the text has to be translated into a level.
  QCOMPARE(panel->consoleLogLevel(), QString("Warning"));
  QCOMPARE(app->pythonConsoleLogLevel(), ctkErrorLogLevel::Warning);

  ctkPythonConsole* console = app->pythonConsole();
  ctkErrorLogModel* errorLog = qobject_cast<ctkErrorLogModel*>(app->errorLogModel());
  QVERIFY(errorLog);
  const QDateTime now = QDateTime::currentDateTime();
  panel->setConsoleLogLevel("None");
  QCOMPARE(app->pythonConsoleLogLevel(), ctkErrorLogLevel::None);
  QCOMPARE(storedValue("Python/ConsoleLogLevel").toString(), QString("None"));
  // Critical is a severe level, so if this entry stays out of the console the setting "None"
  // really lets nothing through.
  errorLog->addEntry(now, "t", ctkErrorLogLevel::Critical, "Qt", ctkErrorLogContext(), "silenced console probe");
  QVERIFY(!console->text().contains("silenced console probe"));
  panel->setConsoleLogLevel("Debug");
  QCOMPARE(app->pythonConsoleLogLevel(), ctkErrorLogLevel::Debug);
  errorLog->addEntry(now, "t", ctkErrorLogLevel::Debug, "Qt", ctkErrorLogContext(), "debug console probe");
  // The console shows the origin of the entry in brackets before its text: "Qt" was passed as the
  // origin above. At "Debug" even this low level is shown.
  QVERIFY(console->text().contains("[Qt] debug console probe"));
  // A text that names no level selects the warning level.
  panel->setConsoleLogLevel("loud");
  QCOMPARE(panel->consoleLogLevel(), QString("Warning"));
  QCOMPARE(app->pythonConsoleLogLevel(), ctkErrorLogLevel::Warning);
  panel->applySettings();
}

void qTarnelSettingsPanelsTest::pythonFontAndEditorHistory()
{
  qTarnelApplication* app = qTarnelApplication::application();
  ctkSettingsPanel* panel = appPanel("Python");
  ctkPythonConsole* console = app->pythonConsole();
  ctkFontButton* fontButton = child<ctkFontButton>(panel, "ConsoleFontButton");
  // The page starts from the font the console already uses, so opening it does not change the
  // console.
  QCOMPARE(fontButton->currentFont(), console->shellFont());
  const QFont before = console->shellFont();
  QFont font("Monospace");
  font.setPointSize(17);
  fontButton->setCurrentFont(font);
  // Size 17 is set on the button only. Seeing it in the console and in the stored font shows that
  // both follow without an apply.
  QCOMPARE(console->shellFont().pointSize(), 17);
  QCOMPARE(QFont(storedValue("Python/Font").value<QFont>()).pointSize(), 17);
  fontButton->setCurrentFont(before);

  ctkPathLineEdit* editor = child<ctkPathLineEdit>(panel, "EditorPathLineEdit");
  // Two keys with similar names are in use. "PythonEditor" holds the list of paths entered before,
  // and "Python/Editor" holds the path that is used now.
  QCOMPARE(editor->settingKey(), QString("PythonEditor"));
  userSettings()->remove("PythonEditor");
  editor->setCurrentPath(QString());
  panel->applySettings();
  // Both the old list and the current path were cleared before applying, so the list has to be
  // empty here. The single entry found further down then comes from this test.
  QVERIFY(storedValue("PythonEditor").toStringList().isEmpty());
  editor->setCurrentPath("/usr/bin/editor-of-choice");
  // The path itself is stored as soon as it is entered. The list of earlier paths is read only
  // after applySettings() below.
  QCOMPARE(storedValue("Python/Editor").toString(), QString("/usr/bin/editor-of-choice"));
  panel->applySettings();
  QCOMPARE(storedValue("PythonEditor").toStringList(), QStringList() << "/usr/bin/editor-of-choice");
  // Docking acts at the next start only.
  child<QCheckBox>(panel, "DockableWindowCheckBox")->setChecked(false);
  QVERIFY(app->settingsDialog()->changedRestartRequiredLabels().contains(
    "Display Python console in a window that can be placed inside the main window."));
  // Puts back the docking choice and the editor path, and the apply after it ends the pending
  // restart request.
  panel->restoreDefaultSettings();
  panel->applySettings();
  QCOMPARE(storedValue("Python/Editor").toString(), QString());
}

//-----------------------------------------------------------------------------
QObject* newSettingsPanelsTest()
{
  // The object has no parent, so it belongs to the caller. The class is defined only in this
  // source file, which is why callers get a plain QObject and why the .moc file is included below.
  return new qTarnelSettingsPanelsTest;
}

#include "qTarnelSettingsPanelsTest.moc"
