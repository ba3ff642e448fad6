// The web widget (JavaScript, web-channel objects, navigation rules, PDF
// printing, downloads a page starts: loaded into the application or saved),
// the Python proxy's consent, and the extension catalogue page:
// its install buttons over the web channel and its error page, against a
// catalogue server started on 127.0.0.1.

#include "qTarnelApplication.h"
#include "qTarnelExtensionsManagerWidget.h"
#include "qTarnelExtensionsServerWidget.h"
#include "qTarnelGUITestCatalogueServer.h"
#include "qTarnelGUITestModal.h"
#include "qTarnelPythonManager.h"
#include "qTarnelWebEngineLoader.h"
#include "qTarnelWebPythonProxy.h"
#include "qTarnelWebWidget.h"

#include <qTarnelExtensionsManagerModel.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineDownloadItem>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <functional>

namespace
{
/// Waits until \a spy has \a count signals, processing events (nested event
/// loops are not used: earlier tests of this program may have asked the
/// application to quit, which ends new loops at once).
/// The script errors the pages report while it lives (Qt logs them as
/// critical messages of the "js" category): the failure page of the
/// catalogue widget is the application's own and must have none.
class PageScriptErrors
{
public:
  // Each instance swaps the handler in for its own lifetime. Previous is shared by the whole
  // class, so no two instances may overlap: a second one would store handle() as its own
  // predecessor, and a message would then be passed round without end.
  PageScriptErrors() { Previous = qInstallMessageHandler(&PageScriptErrors::handle); }
  ~PageScriptErrors() { qInstallMessageHandler(Previous); }
  // Static because a Qt message handler is a plain function with no object to write to. The list
  // outlives the instances, so a test clears it before it creates one; otherwise it would count
  // the errors of an earlier test.
  static QStringList Errors;

private:
  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
  {
    // The category can be null, so it is checked first; the comparison through QByteArray is by
    // content, not by pointer.
    if (type >= QtWarningMsg && context.category && QByteArray(context.category) == "js")
    {
      Errors << message;
    }
    // Passing the message on keeps it in the test log and lets expectations set with
    // QTest::ignoreMessage still see it.
    if (Previous)
    {
      Previous(type, context, message);
    }
  }
  static QtMessageHandler Previous;
};
QStringList PageScriptErrors::Errors;
QtMessageHandler PageScriptErrors::Previous = nullptr;

// Signals the spy already holds count too, so the wait ends at once when the signal came before
// the call. A caller that waits for a further signal must clear the spy first or ask for a higher
// count. The time-out is in milliseconds.
bool waitForSignals(QSignalSpy& spy, int count = 1, int timeout = 15000)
{
  QElapsedTimer timer;
  timer.start();
  while (spy.count() < count && timer.elapsed() < timeout)
  {
    QTest::qWait(20);
  }
  // The count is taken again after the loop, so a signal that arrives in the last 20 ms slice
  // still makes the wait a success.
  return spy.count() >= count;
}

/// Receives what would go to the desktop's browser.
class UrlCatcher : public QObject
{
  Q_OBJECT
public:
  QList<QUrl> Urls;
public slots:
  // QDesktopServices calls this slot by its name, "open", with the address as its argument. It
  // therefore has to stay a slot, and the name has to match the one given to setUrlHandler in
  // navigationRules().
  void open(const QUrl& url) { this->Urls << url; }
};

/// The value of \a js in the page, waiting for it (empty after the time-out).
QString evaluate(qTarnelWebWidget& widget, const QString& js, int timeout = 10000)
{
  // The spy exists before the script is sent, so an answer cannot slip through between the two.
  // The old-style SIGNAL text has to match the signal's signature exactly, or the spy records
  // nothing.
  QSignalSpy results(&widget, SIGNAL(evalResult(QString, QString)));
  widget.evalJS(js);
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < timeout)
  {
    for (const QList<QVariant>& result : results)
    {
      // The signal carries the script text first and its result second. Answers to other scripts,
      // late ones included, are passed over by comparing the text, so two requests with the same
      // text cannot be told apart.
      if (result.at(0).toString() == js)
      {
        return result.at(1).toString();
      }
    }
    QTest::qWait(20);
  }
  return QString();
}

/// Evaluates \a js until it gives \a expected.
bool waitFor(qTarnelWebWidget& widget, const QString& js, const QString& expected, int timeout = 15000)
{
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < timeout)
  {
    // Each try gets at most 2 s, so one answer that never comes does not use up the whole wait.
    // The last try may start just before the time-out, so the call can take about 2 s longer than
    // asked. An expected empty string would also match a try that timed out.
    if (evaluate(widget, js, 2000) == expected)
    {
      return true;
    }
    QTest::qWait(50);
  }
  return false;
}

/// A model file as a web page would offer it.
const char* const CubeText = "# vtk DataFile Version 3.0\ncube\nASCII\nDATASET POLYDATA\nPOINTS 3 float\n"
                             "0 0 0 1 0 0 0 1 0\nPOLYGONS 1 4\n3 0 1 2\n";

/// The contents of \a path (empty when it cannot be read).
QByteArray fileContents(const QString& path)
{
  QFile file(path);
  // A missing file and an empty one give the same result; a test that must tell them apart has to
  // check for existence itself.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Waits until \a done holds, processing events.
bool waitUntil(const std::function<bool()>& done, int timeout = 20000)
{
  // The condition is called many times and once more after the loop, so it must give the same
  // answer when repeated and change nothing. Events are processed between the calls, which lets
  // dialogs, downloads and page loads go on meanwhile.
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < timeout)
  {
    QTest::qWait(20);
  }
  return done();
}

// Loads the text as a page and returns once the load has ended, true if it succeeded. The spy is
// set up before setHtml, and its last entry is read only after the wait has found at least one.
bool loadHtml(qTarnelWebWidget& widget, const QString& html)
{
  QSignalSpy finished(&widget, SIGNAL(loadFinished(bool)));
  widget.setHtml(html);
  return waitForSignals(finished) && finished.last().at(0).toBool();
}

/// Waits until the page's text holds \a text.
bool pageShows(qTarnelWebWidget& widget, const QString& text)
{
  // The text is placed inside a single-quoted script string, so it must hold no apostrophe and no
  // backslash. The test for a null body matters while a page is still loading: without it the
  // script would throw instead of giving "false".
  return waitFor(widget,
    QString("String(document.body !== null && document.body.innerText.indexOf('%1') >= 0)").arg(text), "true");
}

/// Presses the failure page's "Try Again" and waits for the catalogue page
/// to load in its place (\a loaded spies on the widget's loadFinished).
bool tryAgainLoadsCatalogue(qTarnelExtensionsServerWidget& widget, QSignalSpy& loaded)
{
  // The click is sent only when the web-channel object is there. The channel is set up
  // asynchronously after the page, so a button pressed earlier could have nothing to call.
  if (!waitFor(widget, "typeof window.extensions_install_widget", "object"))
  {
    return false;
  }
  // The spy still holds the loadFinished of the failure page; without the clear the wait below
  // would end at once on that old signal.
  loaded.clear();
  widget.evalJS("document.getElementById('errorTryAgain').click();");
  return waitForSignals(loaded) && loaded.last().at(0).toBool() && !widget.isShowingFailurePage();
}
} // namespace

// Each slot builds its own widget, but the tests share the application's extensions model, its
// revision settings, one temporary folder and one catalogue server process. initTestCase() starts
// the server, and useCatalogue() points settings and model at it. Tests that need another address
// or a missing folder write the settings themselves and leave them so, hence each test sets what
// it depends on and takes nothing from the one before. Functions ending in _data supply the rows
// for the test of the same name.
class qTarnelWebWidgetsTest : public QObject
{
  Q_OBJECT

  QScopedPointer<QTemporaryDir> Folder;
  // The server runs as a process of its own, so it goes on answering while this program is busy;
  // initTestCase() starts it and cleanupTestCase() stops it.
  QProcess Server;
  QString ServerUrl;
  QString PreviousInstallPath;

  // The model belongs to the application and outlives each test. Whatever a test changes on it,
  // such as the network time-outs, has to be set back before the test ends.
  qTarnelExtensionsManagerModel* model() { return qTarnelApplication::application()->extensionsManagerModel(); }
  QSettings* revision() { return qTarnelApplication::application()->revisionUserSettings(); }

  /// The model on the test catalogue, with an empty install folder of its own.
  void useCatalogue(const QString& folder)
  {
    QSettings* settings = this->revision();
    // Each caller passes a folder name of its own, so an extension installed by one test is not
    // found by the next.
    settings->setValue("Extensions/InstallPath", this->Folder->filePath(folder));
    settings->setValue("Extensions/ServerUrl", this->ServerUrl);
    settings->setValue("Extensions/FrontendServerUrl", this->ServerUrl);
    settings->sync();
    QVERIFY(QDir().mkpath(this->Folder->filePath(folder)));
    this->model()->setInteractive(false);
    // The model is updated after the settings are written and the folder exists, and the server's
    // extension data is fetched last, so the page and the model describe the same catalogue.
    this->model()->updateModel();
    QVERIFY(this->model()->updateExtensionsMetadataFromServer(true, true));
  }

private slots:
  void initTestCase();
  void cleanupTestCase();
  void javascriptResults();
  void pythonThroughTheChannelAfterConsent();
  void pythonRefusedWithoutConsent();
  void unknownEvaluationMode();
  void loaderMakesEachWidget_data();
  void loaderMakesEachWidget();
  void loaderLibraryBesideTheApplicationLibrary();
  void navigationRules_data();
  void navigationRules();
  void downloadProgressFitsTheBar_data();
  void downloadProgressFitsTheBar();
  void printsPdf();
  void devToolsOnLoopbackOnly();
  void catalogueInstallsThroughPage();
  void catalogueInstallDeclined();
  void noticesKeepEveryCharacter();
  void catalogueStaysAfterAFileLink();
  void pageWithoutTheManagersScriptGetsNoCalls();
  void errorPageWithoutServer();
  void errorPageListsPrerequisites();
  void errorPageWithNoServerSet();
  void errorPageForServerThatStalls_data();
  void errorPageForServerThatStalls();
  void catalogueAskedForWhileBusy_data();
  void catalogueAskedForWhileBusy();
  void downloadLoadedIntoTheApplication();
  void downloadAnswers_data();
  void downloadAnswers();
};

void qTarnelWebWidgetsTest::initTestCase()
{
  this->Folder.reset(new QTemporaryDir);
  const QString top = "Delta-linux-amd64";
  // The archive has a single top folder, and each entry's path starts with it. The revision "2"
  // appears both here and in the "meta" object below; change the two together.
  QJsonObject entries{ { top + "/lib/Tarnel-5.12/qt-scripted-modules/Delta.py", "class D: pass\n" },
    { top + "/share/Tarnel-5.12/Delta.tnlext", "scmrevision 2\n" } };
  QJsonObject delta{ { "_id", "id-Delta" }, { "file_id", "file-Delta" }, { "archive_name", "Delta.zip" },
    { "entries", entries },
    { "meta", QJsonObject{ { "baseName", "Delta" }, { "revision", "2" }, { "description", "Delta's page" } } } };
  QFile file(this->Folder->filePath("catalogue.json"));
  QVERIFY(file.open(QIODevice::WriteOnly));
  // Files a page offers for download.
  QJsonObject files{ { "cube.vtk", QJsonObject{ { "content", CubeText } } },
    { "notes.txt", QJsonObject{ { "content", QString("notes\n").repeated(5000) } } },
    { "cut.txt", QJsonObject{ { "content", QString("cut\n").repeated(50000) }, { "truncate", true } } } };
  file.write(
    QJsonDocument(QJsonObject{ { "mode", "normal" }, { "extensions", QJsonArray{ delta } }, { "files", files } })
      .toJson());
  // Closing writes out what is still buffered. It comes before the server starts, since the server
  // is given this file and could otherwise find it incomplete.
  file.close();
  this->ServerUrl = startCatalogueServer(this->Server, this->Folder->filePath("catalogue.json"));
  QVERIFY(!this->ServerUrl.isEmpty());
  // Kept because the tests overwrite the install path; cleanupTestCase() writes this value back.
  this->PreviousInstallPath = this->revision()->value("Extensions/InstallPath").toString();
}

void qTarnelWebWidgetsTest::cleanupTestCase()
{
  stopCatalogueServer(this->Server);
  QSettings* settings = this->revision();
  settings->setValue("Extensions/InstallPath", this->PreviousInstallPath);
  // Of the settings written here, the install path alone gets its old value back. These keys are
  // removed outright, among them some that no test here writes itself, so none of them is left
  // pointing into the temporary folder.
  for (const char* key : { "Extensions/ServerUrl", "Extensions/FrontendServerUrl", "Modules/AdditionalPaths",
         "LibraryPaths", "Paths", "PYTHONPATH", "QT_PLUGIN_PATH" })
  {
    settings->remove(key);
  }
  // The model is shared, so it is updated after the settings are back; otherwise it would go on
  // describing the test catalogue's folder.
  this->model()->updateModel();
}

void qTarnelWebWidgetsTest::javascriptResults()
{
  qTarnelWebWidget widget;
  QVERIFY(loadHtml(widget, "<html><body><p id='x'>hello</p></body></html>"));
  // The direct return value is empty whatever the script yields. The result comes later through
  // the evalResult signal, which is why the next lines use evaluate().
  QCOMPARE(widget.evalJS("1 + 2"), QString());
  QCOMPARE(evaluate(widget, "1 + 2"), QString("3"));
  QCOMPARE(evaluate(widget, "document.getElementById('x').textContent"), QString("hello"));
  // The channel bootstrap runs in every page: the proxy is there.
  QVERIFY(waitFor(widget, "typeof window.tarnelPython", "object"));
}

void qTarnelWebWidgetsTest::pythonThroughTheChannelAfterConsent()
{
  qTarnelWebWidget widget;
  QVERIFY(loadHtml(widget, "<html><body>page</body></html>"));
  QVERIFY(waitFor(widget, "typeof window.tarnelPython", "object"));
  QStringList asked;
  qTarnelGUITestModal modal;
  // The handler answers each dialog that opens and notes its title first, so the list shows both
  // which question came and how often.
  modal.otherwise([&](QDialog* dialog) {
    asked << dialog->windowTitle();
    return qTarnelGUITestModal::click("Allow")(dialog);
  });
  // The answer comes back through the script callback. Until then window.answer is undefined and
  // String() gives "undefined", so the wait goes on until 6 * 7 arrives as "42".
  widget.evalJS("window.tarnelPython.evalPython('6 * 7', 0, function (r) { window.answer = r; });");
  QVERIFY(waitFor(widget, "String(window.answer)", "42"));
  // A product other than the first is used, 48 instead of 42, because window.answer still holds
  // the earlier result and an equal one would satisfy the wait before the second call had run.
  widget.evalJS("window.tarnelPython.evalPython('6 * 8', 0, function (r) { window.answer = r; });");
  QVERIFY(waitFor(widget, "String(window.answer)", "48"));
  // Asked once for this page.
  QCOMPARE(asked, QStringList{ "Allow Python execution?" });
  // The consent is remembered by origin: two calls from one page leave one entry.
  QCOMPARE(widget.pythonProxy()->allowedOrigins().size(), 1);
}

void qTarnelWebWidgetsTest::pythonRefusedWithoutConsent()
{
  qTarnelWebWidget widget;
  QVERIFY(loadHtml(widget, "<html><body>page</body></html>"));
  QVERIFY(waitFor(widget, "typeof window.tarnelPython", "object"));
  int asked = 0;
  qTarnelGUITestModal modal;
  modal.otherwise([&](QDialog* dialog) {
    ++asked;
    return qTarnelGUITestModal::click("Reject")(dialog);
  });
  // The code would leave the attribute webRan in the interpreter's main module if it ran, a trace
  // that can be looked for afterwards without relying on the returned text.
  widget.evalJS("window.tarnelPython.evalPython('import __main__; __main__.webRan = 1; 5', 0, "
                "function (r) { window.answer = 'got:' + r; });");
  // A refused call still calls back, with an empty result. The "got:" prefix tells that from no
  // answer at all, which would read "undefined".
  QVERIFY(waitFor(widget, "String(window.answer)", "got:"));
  // A second variable is used because window.answer already holds "got:" and would end the wait
  // before the second question was asked.
  widget.evalJS("window.tarnelPython.evalPython('5', 0, function (r) { window.second = 'got:' + r; });");
  QVERIFY(waitFor(widget, "String(window.second)", "got:"));
  // Asked again after a refusal; nothing ran.
  QCOMPARE(asked, 2);
  QVERIFY(qTarnelApplication::application()
            ->pythonManager()
            ->executeString("hasattr(__import__('__main__'), 'webRan')", ctkAbstractPythonManager::EvalInput)
            .toBool() == false);
}

void qTarnelWebWidgetsTest::unknownEvaluationMode()
{
  // The proxy is called directly here, without a page or a web channel; the dialogs it may open
  // are answered with "Allow".
  qTarnelWebPythonProxy proxy;
  qTarnelGUITestModal modal;
  modal.otherwise(qTarnelGUITestModal::click("Allow"));
  // The warning is required, not merely tolerated: QTest fails the test if an announced message
  // does not come. It has to be announced before the call that causes it.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unknown mode 5"));
  QCOMPARE(proxy.evalPython("x = 3", 5), QString());
  // The result 6 shows that the code with the unknown mode was still run: x became 3 there,
  // although the call itself returned an empty string.
  QCOMPARE(proxy.evalPython("x * 2", qTarnelWebPythonProxy::EvalInput), QString("6"));
  proxy.setVerbose(true);
  // The plus sign is escaped because it is an operator in a regular expression. With x still 3,
  // the expression gives 4, both in the log line and as the return value.
  QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Running x \\+ 1 result is 4"));
  QCOMPARE(proxy.evalPython("x + 1", qTarnelWebPythonProxy::EvalInput), QString("4"));
}

void qTarnelWebWidgetsTest::loaderMakesEachWidget_data()
{
  QTest::addColumn<QString>("className");
  // An empty "made" means that the loader must return null and log a warning for that name.
  QTest::addColumn<QString>("made");
  QTest::newRow("web view") << "QWebEngineView"
                            << "QWebEngineView";
  QTest::newRow("web widget") << "qTarnelWebWidget"
                              << "qTarnelWebWidget";
  QTest::newRow("catalogue page") << "qTarnelExtensionsServerWidget"
                                  << "qTarnelExtensionsServerWidget";
  QTest::newRow("extensions manager") << "qTarnelExtensionsManagerWidget"
                                      << "qTarnelExtensionsManagerWidget";
  QTest::newRow("extensions manager dialog") << "qTarnelExtensionsManagerDialog"
                                             << "qTarnelExtensionsManagerDialog";
  QTest::newRow("not a web widget") << "qTarnelActionsDialog" << QString();
  QTest::newRow("empty") << QString() << QString();
}

void qTarnelWebWidgetsTest::loaderMakesEachWidget()
{
  QFETCH(QString, className);
  QFETCH(QString, made);
  QWidget parent;
  if (made.isEmpty())
  {
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("qTarnelWebEngineLoader: no widget class"));
  }
  QWidget* widget = qTarnelWebEngineLoader::createWidget(className, &parent);
  if (made.isEmpty())
  {
    QVERIFY(!widget);
    return;
  }
  QVERIFY(widget);
  // The class is compared through the meta object, so a widget of a base class or of a subclass
  // without the right name would not pass.
  QCOMPARE(QString(widget->metaObject()->className()), made);
  // The parent owns the new widget and deletes it when it leaves the scope, so the test frees
  // nothing itself.
  QCOMPARE(widget->parentWidget(), &parent);
  QVERIFY(qTarnelWebEngineLoader::isLoaded());
}

void qTarnelWebWidgetsTest::loaderLibraryBesideTheApplicationLibrary()
{
  // The library is found beside the GUI library whatever the current folder
  // and the library path, as in an installed tree.
  const QFileInfo library(qTarnelWebEngineLoader::libraryPath());
  QVERIFY2(library.isAbsolute() && library.isFile(), qPrintable(library.filePath()));
  QCOMPARE(library.fileName(), QString("libqTarnelBaseQTGUIWebEngine.so"));
  QVERIFY(QFileInfo(library.dir().filePath("libqTarnelBaseQTGUI.so")).isFile());
  // Loading has to succeed as well when an earlier test has already loaded the library, and when
  // this test is run on its own.
  QVERIFY(qTarnelWebEngineLoader::load());
  QVERIFY(qTarnelWebEngineLoader::isLoaded());
}

void qTarnelWebWidgetsTest::navigationRules_data()
{
  QTest::addColumn<bool>("external");
  QTest::addColumn<QStringList>("hosts");
  QTest::addColumn<QString>("url");
  QTest::addColumn<bool>("accepted");
  // "opened" counts the addresses handed to the desktop. Together with "accepted" it tells three
  // outcomes apart: kept in the view (true, 0), sent to the browser (false, 1) and dropped (false,
  // 0).
  QTest::addColumn<int>("opened");
  QTest::newRow("default keeps everything") << false << QStringList() << "https://elsewhere.example.org/x" << true << 0;
  QTest::newRow("external link") << true << QStringList{ "catalogue.example.org" } << "https://elsewhere.example.org/x"
                                 << false << 1;
  // With an empty host list no web address is internal, so each http or https link goes to the
  // desktop.
  QTest::newRow("plain web link") << true << QStringList() << "http://elsewhere.example.org/x" << false << 1;
  QTest::newRow("own host") << true << QStringList{ "catalogue.example.org" } << "https://catalogue.example.org/a"
                            << true << 0;
  // QUrl turns host names into lower case, and the list is compared as given. An entry with a
  // capital letter therefore never matches, so internal hosts have to be listed in lower case.
  QTest::newRow("host letter case") << true << QStringList{ "Catalogue.example.org" }
                                    << "https://catalogue.example.org/a" << false << 1;
  QTest::newRow("data page") << true << QStringList() << "data:text/html,hello" << true << 0;
  // Neither stays in the view nor reaches the desktop.
  QTest::newRow("local file") << true << QStringList() << "file:///etc/hostname" << false << 0;
  QTest::newRow("other scheme") << true << QStringList() << "tarnelrun:do-something" << false << 0;
}

void qTarnelWebWidgetsTest::navigationRules()
{
  QFETCH(bool, external);
  QFETCH(QStringList, hosts);
  QFETCH(QString, url);
  QFETCH(bool, accepted);
  QFETCH(int, opened);
  UrlCatcher catcher;
  const QStringList schemes{ "https", "http", "file", "tarnelrun" };
  // The catcher takes the desktop's place for all four schemes, including "file" and "tarnelrun",
  // which must not be opened: if one were handed over, the test would count it instead of starting
  // a program.
  for (const QString& scheme : schemes)
  {
    QDesktopServices::setUrlHandler(scheme, &catcher, "open");
  }
  qTarnelWebWidget widget;
  widget.setHandleExternalUrlWithDesktopService(external);
  widget.setInternalHosts(hosts);
  // The rule is asked directly with a link click in the main frame; nothing is loaded, so the
  // hosts in the rows need not exist.
  QCOMPARE(widget.acceptNavigationRequest(QUrl(url), QWebEnginePage::NavigationTypeLinkClicked, true), accepted);
  QCOMPARE(widget.lastNavigationRequestAccepted(), accepted);
  for (const QString& scheme : schemes)
  {
    QDesktopServices::unsetUrlHandler(scheme);
  }
  QCOMPARE(catcher.Urls.size(), opened);
}

void qTarnelWebWidgetsTest::downloadProgressFitsTheBar_data()
{
  // The column types have to match the values streamed into the rows exactly, hence the
  // qint64(...) around each number below; a plain int would be rejected by QTest.
  QTest::addColumn<qint64>("received");
  QTest::addColumn<qint64>("total");
  QTest::addColumn<int>("value");
  QTest::addColumn<int>("maximum");
  QTest::newRow("small") << qint64(500) << qint64(1000) << 500 << 1000;
  // The largest value an int can hold must pass through unscaled; scaling starts above it.
  QTest::newRow("largest int") << qint64(7) << qint64(2147483647) << 7 << 2147483647;
  // QProgressBar works with int, so both numbers are scaled by the same factor. 5000000000 halved
  // is 2500000000, still above 2147483647; a quarter, 1250000000, fits. The received 2500000000
  // becomes 625000000, and the share stays at 50 percent.
  QTest::newRow("5 GB") << qint64(2500000000) << qint64(5000000000) << 625000000 << 1250000000;
}

void qTarnelWebWidgetsTest::downloadProgressFitsTheBar()
{
  QFETCH(qint64, received);
  QFETCH(qint64, total);
  QFETCH(int, value);
  QFETCH(int, maximum);
  qTarnelWebWidget widget;
  widget.onDownloadProgress(received, total);
  auto* bar = widget.findChild<QProgressBar*>("ProgressBar");
  QVERIFY(bar);
  QCOMPARE(bar->maximum(), maximum);
  QCOMPARE(bar->value(), value);
  // "%p" is the bar's own placeholder for the percentage; it has to stay in the format text for
  // the bar to fill it in.
  QVERIFY(bar->format().startsWith("%p% ("));
}

void qTarnelWebWidgetsTest::printsPdf()
{
  qTarnelWebWidget widget;
  QVERIFY(loadHtml(widget, "<html><body><h1>Printed page</h1></body></html>"));
  const QString file = this->Folder->filePath("page.pdf");
  QSignalSpy printed(&widget, SIGNAL(pdfPrintingFinished(QString, bool)));
  widget.printToPdf(file);
  // Printing is asynchronous: printToPdf returns before the file is there, so the file is opened
  // only after the signal has named it and reported success.
  QVERIFY(waitForSignals(printed, 1, 20000));
  QCOMPARE(printed.at(0).at(0).toString(), file);
  QVERIFY(printed.at(0).at(1).toBool());
  QFile pdf(file);
  QVERIFY(pdf.open(QIODevice::ReadOnly));
  // A PDF file starts with these five characters, which shows that the file has PDF content and is
  // not merely present.
  QVERIFY(pdf.read(5) == "%PDF-");
}

void qTarnelWebWidgetsTest::devToolsOnLoopbackOnly()
{
  QCOMPARE(qTarnelWebWidget::remoteDebuggingAddress(9222), QString("127.0.0.1:9222"));
  // Developer mode alone opens no port.
  QSettings().setValue("Developer/DeveloperMode", true);
  const QByteArray before = qgetenv("QTWEBENGINE_REMOTE_DEBUGGING");
  // qgetenv gives an empty array both for an unset variable and for an empty one, so whether it
  // was set is kept separately for the restore at the end.
  const bool wasSet = qEnvironmentVariableIsSet("QTWEBENGINE_REMOTE_DEBUGGING");
  qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
  {
    // The widget lives in a block of its own: it is created after the settings are in place, and
    // it is gone before they change for the next case.
    qTarnelWebWidget widget;
    QVERIFY(!qEnvironmentVariableIsSet("QTWEBENGINE_REMOTE_DEBUGGING"));
  }
  QSettings().setValue("Developer/WebEngineRemoteDebuggingPort", 9222);
  {
    qTarnelWebWidget widget;
    QCOMPARE(qgetenv("QTWEBENGINE_REMOTE_DEBUGGING"), QByteArray("127.0.0.1:9222"));
  }
  QSettings().remove("Developer/WebEngineRemoteDebuggingPort");
  QSettings().remove("Developer/DeveloperMode");
  if (wasSet)
  {
    // The environment belongs to the whole process, so the variable returns to its earlier state,
    // set or unset; widgets created by later tests would otherwise see the test port.
    qputenv("QTWEBENGINE_REMOTE_DEBUGGING", before);
  }
  else
  {
    qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
  }
}

void qTarnelWebWidgetsTest::catalogueInstallsThroughPage()
{
  this->useCatalogue("install-page");

  qTarnelExtensionsServerWidget widget;
  // The spy comes before the model is set, because setting the model is what starts the load of
  // the catalogue page.
  QSignalSpy loaded(&widget, SIGNAL(loadFinished(bool)));
  widget.setExtensionsManagerModel(this->model());
  QVERIFY(waitForSignals(loaded));
  QVERIFY(loaded.last().at(0).toBool());
  QVERIFY(!widget.isShowingFailurePage());
  QVERIFY(widget.url().endsWith("/catalog/All/" + this->model()->tarnelRevision() + "/" + this->model()->tarnelOs()));
  // The page needs the web-channel object before it can ask for an install, and that object can
  // appear later than loadFinished.
  QVERIFY(waitFor(widget, "typeof window.extensions_manager_model", "object"));
  QStringList asked;
  qTarnelGUITestModal modal;
  modal.otherwise([&](QDialog* dialog) {
    asked << qobject_cast<QMessageBox*>(dialog)->text();
    return int(QMessageBox::Yes);
  });
  widget.evalJS("app.install('Delta');");
  // The state is read from the page's own script object, so this waits for the whole round trip:
  // page to application, question, install, and the news back to the page. Until then String()
  // yields another text.
  QVERIFY(waitFor(widget, "String(app.states['Delta'])", "Installed"));
  QCOMPARE(asked, QStringList{ "Do you want to install 'Delta' now?" });
  QVERIFY(this->model()->isExtensionInstalled("Delta"));
  QCOMPARE(evaluate(widget, "document.getElementById('install-Delta').textContent"), QString("Installed"));
  // The model's messages reach the page as notices.
  QVERIFY(waitFor(widget,
    "String(document.getElementById('notices').textContent.indexOf('Installed extension Delta') >= 0)", "true"));
  // The model is shared, so the extension is removed again and later tests do not find it
  // installed.
  QVERIFY(this->model()->uninstallExtension("Delta"));
}

void qTarnelWebWidgetsTest::noticesKeepEveryCharacter()
{
  // A message with a backslash, a quote and line ends reaches the page as it
  // is, and breaks nothing of the page's script.
  this->useCatalogue("notices");
  qTarnelExtensionsServerWidget widget;
  QSignalSpy loaded(&widget, SIGNAL(loadFinished(bool)));
  widget.setExtensionsManagerModel(this->model());
  QVERIFY(waitForSignals(loaded));
  QVERIFY(loaded.last().at(0).toBool());
  QVERIFY(waitFor(widget, "typeof app", "object"));
  // The characters are chosen to break a careless quoting: the apostrophe would end a
  // single-quoted script string, the backslash in "\new" would turn into a line end, and a raw
  // carriage return or line feed may not stand inside a quoted script string.
  widget.onMessageLogged("Folder C:\\new\\ext can't be read:\r\nsecond line", ctkErrorLogLevel::Warning);
  // JSON.stringify makes the control characters visible for the comparison. One backslash in the
  // page's text becomes two in the JSON and four in the C++ literal. While there is no notice yet,
  // the script gives "null" and the wait goes on.
  QVERIFY(waitFor(widget,
    "JSON.stringify(document.getElementById('notices').lastChild && "
    "document.getElementById('notices').lastChild.textContent)",
    "\"warning: Folder C:\\\\new\\\\ext can't be read:\\r\\nsecond line\""));
}

void qTarnelWebWidgetsTest::catalogueInstallDeclined()
{
  this->useCatalogue("install-declined");
  qTarnelExtensionsServerWidget widget;
  QSignalSpy loaded(&widget, SIGNAL(loadFinished(bool)));
  widget.setExtensionsManagerModel(this->model());
  QVERIFY(waitForSignals(loaded));
  QVERIFY(waitFor(widget, "typeof window.extensions_manager_model", "object"));
  qTarnelGUITestModal modal;
  modal.otherwise(qTarnelGUITestModal::answer(QMessageBox::No));
  widget.evalJS("app.install('Delta');");
  // The page learns of the refusal too: it records the extension's name together with false.
  // Waiting for this makes the checks below run after the question has been answered, not before
  // it was asked.
  QVERIFY(waitFor(widget, "String(app.lastInstall)", "Delta,false"));
  QVERIFY(!this->model()->isExtensionInstalled("Delta"));
  QVERIFY(this->model()->activeTasks().isEmpty());
  // The page gets no direct way to the model's other operations.
  QCOMPARE(evaluate(widget, "typeof window.extensions_manager_model.installExtension"), QString("undefined"));
  QCOMPARE(evaluate(widget, "typeof window.extensions_manager_model.setExtensionEnabled"), QString("undefined"));
}

void qTarnelWebWidgetsTest::catalogueStaysAfterAFileLink()
{
  // A file linked from the catalogue page: the download question, and the
  // catalogue again behind it rather than the failure page.
  this->useCatalogue("file-link");
  qTarnelExtensionsServerWidget widget;
  QSignalSpy loaded(&widget, SIGNAL(loadFinished(bool)));
  widget.setExtensionsManagerModel(this->model());
  QVERIFY(waitForSignals(loaded));
  // The title confirms that the catalogue is what is shown before the page is sent to the file;
  // otherwise its return later would prove nothing.
  QVERIFY(waitFor(widget, "document.title", "Extensions catalogue"));
  QStringList asked;
  qTarnelGUITestModal modal;
  modal.otherwise([&](QDialog* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    // A dialog that is not a message box is noted by its class name, so an unexpected one appears
    // in the comparison below with a readable name.
    asked << (box ? box->text() : QString(dialog->metaObject()->className()));
    return qTarnelGUITestModal::click("Cancel")(dialog);
  });
  widget.evalJS(QString("window.location.href = '%1/files/notes.txt';").arg(this->ServerUrl));
  QVERIFY(waitUntil([&]() { return !asked.isEmpty(); }));
  QCOMPARE(asked, QStringList{ "Load data into Tarnel or download to separate location." });
  // The failure page of the load that became a download is gone, the
  // catalogue shown again.
  QTest::qWait(500);
  QVERIFY(!widget.isShowingFailurePage());
  // The count of cards is 1 because the test catalogue offers one extension, Delta. Title and
  // count together show that the page is back with its contents.
  QVERIFY(
    waitFor(widget, "document.title + ' ' + document.querySelectorAll('.card').length", "Extensions catalogue 1"));
  // Asked a second time because the wait above processes events, and a late failure page could
  // have replaced the catalogue during it.
  QVERIFY(!widget.isShowingFailurePage());
}

void qTarnelWebWidgetsTest::pageWithoutTheManagersScriptGetsNoCalls()
{
  // The catalogue page's script is told of installs and messages; a page of
  // the catalogue without it (no "app" object) raises no script error.
  this->useCatalogue("no-script");
  qTarnelExtensionsServerWidget widget;
  QSignalSpy loaded(&widget, SIGNAL(loadFinished(bool)));
  widget.setExtensionsManagerModel(this->model());
  QVERIFY(waitForSignals(loaded));
  QVERIFY(waitFor(widget, "document.title", "Extensions catalogue"));
  widget.onExtensionInstalled("Alpha");
  // This first half shows that the news does reach a page that has the script. Without it, the
  // silence of the second page could also mean that nothing was sent at all. Alpha need not be in
  // the catalogue, as the slot is called directly.
  QVERIFY(waitFor(widget, "String(app.states['Alpha'])", "Installed"));

  loaded.clear();
  // The base address lies on the catalogue server, so by its address the page belongs to the
  // catalogue although it has no "app" object.
  widget.setHtml("<html><head><title>About Alpha</title></head><body>An extension.</body></html>",
    QUrl(this->ServerUrl + "/extension/Alpha"));
  QVERIFY(waitForSignals(loaded));
  QVERIFY(waitFor(widget, "document.title", "About Alpha"));
  PageScriptErrors::Errors.clear();
  PageScriptErrors scriptErrors;
  widget.onExtensionInstalled("Alpha");
  widget.onExtensionScheduledForUninstall("Alpha");
  widget.onMessageLogged("Extension Alpha installed", ctkErrorLogLevel::Info);
  // The calls above ran in the page before this one answers.
  QVERIFY(waitFor(widget, "String(typeof app)", "undefined"));
  QTest::qWait(200);
  QVERIFY2(PageScriptErrors::Errors.isEmpty(), qPrintable(PageScriptErrors::Errors.join("\n")));
}

void qTarnelWebWidgetsTest::errorPageWithoutServer()
{
  QSettings* settings = this->revision();
  settings->setValue("Extensions/InstallPath", this->Folder->filePath("install-none"));
  QDir().mkpath(this->Folder->filePath("install-none"));
  // Nobody listens there.
  settings->setValue("Extensions/ServerUrl", "http://127.0.0.1:9");
  settings->setValue("Extensions/FrontendServerUrl", "http://127.0.0.1:9");
  settings->sync();
  // The collector is in place before the widget exists, so errors raised while the failure page
  // loads are caught as well.
  PageScriptErrors::Errors.clear();
  PageScriptErrors scriptErrors;
  qTarnelExtensionsServerWidget widget;
  QSignalSpy loaded(&widget, SIGNAL(loadFinished(bool)));
  QElapsedTimer timer;
  timer.start();
  widget.setExtensionsManagerModel(this->model());
  QVERIFY(waitForSignals(loaded));
  QVERIFY(widget.isShowingFailurePage());
  QVERIFY(pageShows(widget, "Failed to load extension page using this URL"));
  QVERIFY(timer.elapsed() < 30000);
  QCOMPARE(evaluate(widget, "document.getElementById('errorTryAgain').textContent"), QString("Try Again"));
  // The failure page loaded and a style change later: no script of the
  // catalogue page is run in it.
  QEvent styleChange(QEvent::StyleChange);
  // sendEvent delivers the event at once, so the widget has handled it when the call returns; what
  // it sends to the page still needs the wait that follows.
  QApplication::sendEvent(&widget, &styleChange);
  QTest::qWait(300);
  QCOMPARE(evaluate(widget, "String(1 + 1)"), QString("2"));
  QVERIFY2(PageScriptErrors::Errors.isEmpty(), qPrintable(PageScriptErrors::Errors.join('\n')));
}

void qTarnelWebWidgetsTest::errorPageListsPrerequisites()
{
  QSettings* settings = this->revision();
  const QString missing = this->Folder->filePath("not-there");
  // The folder is named but not created. The server is reachable, so the missing folder is the
  // reason for the failure page.
  settings->setValue("Extensions/InstallPath", missing);
  settings->setValue("Extensions/FrontendServerUrl", this->ServerUrl);
  settings->sync();
  qTarnelExtensionsServerWidget widget;
  QSignalSpy loaded(&widget, SIGNAL(loadFinished(bool)));
  widget.setExtensionsManagerModel(this->model());
  QVERIFY(waitForSignals(loaded));
  QVERIFY(widget.isShowingFailurePage());
  QVERIFY(pageShows(widget, "Extensions install directory does NOT exist"));
  // "Try Again" once the folder is there loads the catalogue.
  QVERIFY(QDir().mkpath(missing));
  QVERIFY(tryAgainLoadsCatalogue(widget, loaded));
  QVERIFY(widget.url().contains("/catalog/All/"));
}

void qTarnelWebWidgetsTest::errorPageWithNoServerSet()
{
  // A fresh profile names no catalogue server: the page says what to set,
  // and loads the catalogue once the address is there.
  QSettings* settings = this->revision();
  settings->setValue("Extensions/InstallPath", this->Folder->filePath("install-none"));
  QDir().mkpath(this->Folder->filePath("install-none"));
  // Both keys have to go, since the page can be loaded from either address: other tests here set
  // just one of the two.
  settings->remove("Extensions/ServerUrl");
  settings->remove("Extensions/FrontendServerUrl");
  settings->sync();
  qTarnelExtensionsServerWidget widget;
  QSignalSpy loaded(&widget, SIGNAL(loadFinished(bool)));
  widget.setExtensionsManagerModel(this->model());
  QVERIFY(waitForSignals(loaded));
  QVERIFY(widget.isShowingFailurePage());
  QVERIFY(pageShows(widget, "No extensions catalogue server is set"));
  // The widget is not told of the change. The retry has to read the address anew, as the final
  // check of the page's URL shows.
  settings->setValue("Extensions/FrontendServerUrl", this->ServerUrl);
  settings->sync();
  QVERIFY(tryAgainLoadsCatalogue(widget, loaded));
  QVERIFY(widget.url().startsWith(this->ServerUrl));
}

void qTarnelWebWidgetsTest::errorPageForServerThatStalls_data()
{
  QTest::addColumn<bool>("dripping");
  QTest::addColumn<int>("idle");
  QTest::addColumn<int>("overall");
  // The overall limit of 60 s lies beyond the 20 s that the test waits for the failure page, so
  // this row can pass only through the idle limit of 1.5 s.
  QTest::newRow("takes the connection, never answers") << false << 1500 << 60000;
  // The page loads on and on: only the overall time-out ends it in time.
  QTest::newRow("a byte every 300 ms") << true << 60000 << 3000;
}

void qTarnelWebWidgetsTest::errorPageForServerThatStalls()
{
  // A catalogue server, named only as the server address, that stalls: the
  // error page comes after the model's time-outs, not minutes later.
  QFETCH(bool, dripping);
  QFETCH(int, idle);
  QFETCH(int, overall);
  QTcpServer stalling;
  // No port is given, so the system picks a free one, which is read back for the address below.
  // The server lives in this process and answers only while the test processes events.
  QVERIFY(stalling.listen(QHostAddress::LocalHost));
  connect(&stalling, &QTcpServer::newConnection, &stalling, [&stalling, dripping]() {
    // One newConnection may stand for several waiting connections, so all of them are taken. The
    // sockets remain children of the server and stay open without an answer until it is destroyed.
    while (QTcpSocket* socket = stalling.nextPendingConnection())
    {
      if (dripping)
      {
        // The header promises 100000 bytes. At one byte every 300 ms they would take more than
        // eight hours, so the page never completes within the test, yet the connection is never
        // idle for long.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 100000\r\n\r\n<html>");
        // The timer is a child of the socket and stops with it, so it cannot write to a socket
        // that has been deleted.
        QTimer* drip = new QTimer(socket);
        connect(drip, &QTimer::timeout, socket, [socket]() { socket->write(" "); });
        drip->start(300);
      }
    }
  });
  QSettings* settings = this->revision();
  settings->setValue("Extensions/InstallPath", this->Folder->filePath("install-none"));
  QDir().mkpath(this->Folder->filePath("install-none"));
  settings->setValue("Extensions/ServerUrl", QString("http://127.0.0.1:%1").arg(stalling.serverPort()));
  // Without a front-end address the page is loaded from the server address, which is the case
  // tested here.
  settings->remove("Extensions/FrontendServerUrl");
  settings->sync();
  const int previousIdle = this->model()->networkTimeOut();
  const int previousOverall = this->model()->networkOverallTimeOut();
  this->model()->setNetworkTimeOut(idle);
  this->model()->setNetworkOverallTimeOut(overall);
  qTarnelExtensionsServerWidget widget;
  QElapsedTimer timer;
  timer.start();
  widget.setExtensionsManagerModel(this->model());
  const bool failed = waitUntil([&widget]() { return widget.isShowingFailurePage(); });
  // The time-outs go back before the first check, because a failing QVERIFY leaves the function at
  // once and the shared model would keep the short limits.
  this->model()->setNetworkTimeOut(previousIdle);
  this->model()->setNetworkOverallTimeOut(previousOverall);
  QVERIFY(failed);
  QVERIFY(timer.elapsed() < 30000);
  QVERIFY(pageShows(widget, "Failed to load extension page using this URL"));
  QCOMPARE(evaluate(widget, "document.getElementById('errorTryAgain').textContent"), QString("Try Again"));
}

void qTarnelWebWidgetsTest::catalogueAskedForWhileBusy_data()
{
  QTest::addColumn<int>("busy");
  QTest::newRow("not busy") << 0;
  // Longer than the network time-out: the time-out counted the time the
  // application was away, and the catalogue's page never came.
  QTest::newRow("busy past the time-out") << 3000;
}

void qTarnelWebWidgetsTest::catalogueAskedForWhileBusy()
{
  // The catalogue page is asked for (its tab chosen) while the list of the
  // managed extensions is filled, a fill that keeps the application busy:
  // the page shows once the application is back.
  QFETCH(int, busy);
  this->useCatalogue("busy");
  const int previousIdle = this->model()->networkTimeOut();
  // One second, well below the 3 s of the busy row, so the limit runs out while the application is
  // not processing events.
  this->model()->setNetworkTimeOut(1000);
  qTarnelExtensionsManagerWidget manager;
  manager.resize(900, 600);
  manager.show();
  QVERIFY(QTest::qWaitForWindowExposed(&manager));
  auto* tabs = manager.findChild<QTabWidget*>("tabWidget");
  auto* catalogue = manager.findChild<qTarnelExtensionsServerWidget*>("ExtensionsServerWidget");
  QVERIFY(tabs && catalogue);
  bool filled = false;
  QMetaObject::Connection slowFill =
    connect(this->model(), &qTarnelExtensionsManagerModel::modelUpdated, &manager, [&filled, busy, tabs]() {
      // modelUpdated can be sent more than once; the flag keeps the stall and the tab change to
      // the first time.
      if (filled)
      {
        return;
      }
      filled = true;
      // The user's click on the tab waits for the fill.
      QTimer::singleShot(0, tabs, [tabs]() { tabs->setCurrentIndex(1); });
      QElapsedTimer fill;
      fill.start();
      // The loop processes no events on purpose: QTest::qWait here would let timers and network
      // replies through, and the application would not be busy at all.
      while (fill.elapsed() < busy)
      {
      }
    });
  manager.setExtensionsManagerModel(this->model());
  this->model()->updateModel();
  const bool shown = waitFor(*catalogue, "document.title", "Extensions catalogue");
  // The model outlives this function and the lambda refers to the local "filled", so the
  // connection is cut before that variable goes away.
  disconnect(slowFill);
  this->model()->setNetworkTimeOut(previousIdle);
  QVERIFY(filled);
  QVERIFY(shown);
  QCOMPARE(tabs->currentIndex(), 1);
  QVERIFY(!catalogue->isShowingFailurePage());
  QVERIFY(
    catalogue->url().endsWith("/catalog/All/" + this->model()->tarnelRevision() + "/" + this->model()->tarnelOs()));
}

QObject* newWebWidgetsTest()
{
  // The class is defined in this source file alone, so the program gets the test through this
  // function as a QObject. The caller owns the object.
  return new qTarnelWebWidgetsTest;
}

void qTarnelWebWidgetsTest::downloadLoadedIntoTheApplication()
{
  const QString temporary = QDir(qTarnelApplication::application()->temporaryPath()).absoluteFilePath("cube.vtk");
  // A copy left from an earlier run would make the checks of the file's contents pass without a
  // download.
  QFile::remove(temporary);
  qTarnelWebWidget widget;
  int requested = 0;
  // The default profile is shared by the whole program. Giving the widget as context ends the
  // connection with it, so the lambda does not outlive the local counter's use.
  QObject::connect(QWebEngineProfile::defaultProfile(), &QWebEngineProfile::downloadRequested, &widget,
    [&](QWebEngineDownloadItem*) { ++requested; });
  qTarnelGUITestModal modal;
  QStringList listed;
  QByteArray contents;
  QString defaultButton;
  QStringList toolTips;
  // The two answers are used in order: the first dialog is the question, the second the add-data
  // dialog that follows the finished download.
  modal
    .then([&](QDialog* dialog) {
      QMessageBox* box = qobject_cast<QMessageBox*>(dialog);
      defaultButton = box && box->defaultButton() ? box->defaultButton()->text() : QString();
      for (QAbstractButton* button : box->buttons())
      {
        toolTips << button->toolTip();
      }
      return qTarnelGUITestModal::click("Load...")(dialog);
    })
    .then([&](QDialog* dialog) {
      // The add-data dialog, on the downloaded file.
      QTableWidget* table = dialog->findChild<QTableWidget*>("FileWidget");
      for (int row = 0; table && row < table->rowCount(); ++row)
      {
        listed << table->item(row, 0)->text();
      }
      // The file is read while the dialog is still open, which shows that the download was
      // complete before the dialog was offered it. The dialog is then rejected, so nothing is
      // loaded into the scene.
      contents = fileContents(temporary);
      return int(QDialog::Rejected);
    });
  widget.setUrl(this->ServerUrl + "/files/cube.vtk");
  QVERIFY(waitUntil([&]() { return modal.Titles.size() >= 2; }));

  QCOMPARE(requested, 1);
  QCOMPARE(modal.Titles.at(0), QString("Web download"));
  QCOMPARE(modal.Texts.at(0), QString("Load data into Tarnel or download to separate location."));
  QCOMPARE(defaultButton, QString("Load..."));
  QCOMPARE(toolTips, (QStringList{ "Download the data and open in Tarnel", "Save to an arbitrary location", "" }));
  QCOMPARE(modal.Classes.at(1), QString("qTarnelDataDialogPrivate"));
  // Saved under the application's temporary folder with the name the server
  // suggested; the add-data dialog lists exactly that file.
  QCOMPARE(listed, QStringList{ temporary });
  QCOMPARE(contents, QByteArray(CubeText));
  QProgressBar* progress = widget.findChild<QProgressBar*>("WebDownloadProgress");
  QVERIFY(progress);
  // qstrlen counts bytes, as the download does; the text is plain ASCII, so characters and bytes
  // agree.
  QCOMPARE(progress->maximum(), int(qstrlen(CubeText)));
  QCOMPARE(progress->value(), progress->maximum());
  QVERIFY(!progress->window()->isVisible());
}

void qTarnelWebWidgetsTest::downloadAnswers_data()
{
  // "button" answers the first question and "pickFile" says whether the save dialog gets a file or
  // is rejected. "titles" lists the dialogs in order, and "lastText" is the start of the last
  // one's text.
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("button");
  QTest::addColumn<bool>("pickFile");
  QTest::addColumn<int>("state");
  QTest::addColumn<QStringList>("titles");
  QTest::addColumn<QString>("lastText");

  QTest::newRow("saved where the user says")
    << "notes.txt"
    << "Save..." << true << int(QWebEngineDownloadItem::DownloadCompleted)
    << QStringList{ "Web download", "Save File", "Web download" } << "Download complete";
  QTest::newRow("save dialog cancelled") << "notes.txt"
                                         << "Save..." << false << int(QWebEngineDownloadItem::DownloadCancelled)
                                         << QStringList{ "Web download", "Save File" } << "";
  QTest::newRow("question cancelled") << "notes.txt"
                                      << "Cancel" << false << int(QWebEngineDownloadItem::DownloadCancelled)
                                      << QStringList{ "Web download" }
                                      << "Load data into Tarnel or download to separate location.";
  // The connection closes half-way through the file: the engine tries again
  // a few times, then the download is ended with the reason.
  QTest::newRow("connection closed while saving") << "cut.txt"
                                                  << "Save..." << true << int(QWebEngineDownloadItem::DownloadCancelled)
                                                  << QStringList{ "Web download", "Save File", "Web download" }
                                                  << "Download of saved-connection-closed-while-saving failed: "
                                                     "the connection closed before the whole file arrived";
  // Loading opens no save dialog, so there are two dialogs instead of three, and the message names
  // the server's file rather than a chosen one.
  QTest::newRow("connection closed while loading")
    << "cut.txt"
    << "Load..." << false << int(QWebEngineDownloadItem::DownloadCancelled)
    << QStringList{ "Web download", "Web download" }
    << "Download of cut.txt failed: the connection closed before "
       "the whole file arrived";
  // Saved below a plain file: the folder cannot be made.
  QTest::newRow("folder cannot be made") << "notes.txt"
                                         << "Save..." << true << int(QWebEngineDownloadItem::DownloadCancelled)
                                         << QStringList{ "Web download", "Save File", "Web download" }
                                         << "notes.txt cannot be saved: the folder";
}

void qTarnelWebWidgetsTest::downloadAnswers()
{
  QFETCH(QString, file);
  QFETCH(QString, button);
  QFETCH(bool, pickFile);
  QFETCH(int, state);
  QFETCH(QStringList, titles);
  QFETCH(QString, lastText);
  QDir(qTarnelApplication::application()->temporaryPath()).remove(file);
  // The row's name becomes part of the file name: "connection closed while saving" gives
  // "saved-connection-closed-while-saving", the name that row expects in its message. Renaming the
  // row means changing that text too.
  const QString tag = QString(QTest::currentDataTag()).replace(' ', '-');
  QString chosen = this->Folder->filePath("saved-" + tag);
  // These three conditions together hold for the row "folder cannot be made" alone: the other
  // cancelled rows either pick no file or use cut.txt.
  if (state == QWebEngineDownloadItem::DownloadCancelled && pickFile && file == "notes.txt")
  {
    QFile plain(this->Folder->filePath("plain-" + tag));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    // A path below a plain file can never become a folder, whatever the user's rights, so the
    // failure does not depend on who runs the test.
    chosen = plain.fileName() + "/notes.txt";
  }

  qTarnelWebWidget widget;
  // The engine owns the items and may delete them; a QPointer then turns null instead of dangling,
  // which is why the wait below checks the pointer before it asks for the state.
  QList<QPointer<QWebEngineDownloadItem>> items;
  QObject::connect(QWebEngineProfile::defaultProfile(), &QWebEngineProfile::downloadRequested, &widget,
    [&](QWebEngineDownloadItem* item) { items << item; });
  qTarnelGUITestModal modal;
  modal.then(qTarnelGUITestModal::click(button));
  // After the first answer, a file dialog gets the chosen path or a rejection, and each further
  // dialog is closed with "OK".
  modal.otherwise([&](QDialog* dialog) {
    if (QFileDialog* picker = qobject_cast<QFileDialog*>(dialog))
    {
      if (!pickFile)
      {
        return int(QDialog::Rejected);
      }
      picker->selectFile(chosen);
      return int(QDialog::Accepted);
    }
    return qTarnelGUITestModal::click("OK")(dialog);
  });
  widget.setUrl(this->ServerUrl + "/files/" + file);
  // A transfer whose connection breaks is started again by the engine a
  // few times, each time as a new download of the same address.
  QVERIFY(waitUntil([&]() { return !items.isEmpty() && items.last() && items.last()->isFinished(); }));
  // Nothing more comes after the end.
  QTest::qWait(300);
  // The last item counts, as each retry of a broken transfer adds a new one and the outcome is
  // that of the final try.
  QCOMPARE(int(items.last()->state()), state);
  QVERIFY(items.size() == 1 || file == "cut.txt");
  QCOMPARE(modal.Titles, titles);
  // The comparison is with the start of the text, because a message can go on with a path that
  // differs from run to run.
  QVERIFY2(lastText.isEmpty() || modal.Texts.last().startsWith(lastText), qPrintable(modal.Texts.last()));
  QVERIFY(!modal.Classes.contains("qTarnelDataDialogPrivate"));
  if (state == QWebEngineDownloadItem::DownloadCompleted)
  {
    QCOMPARE(items.at(0)->downloadDirectory(), this->Folder->path());
    QCOMPARE(items.at(0)->downloadFileName(), "saved-" + tag);
    QCOMPARE(fileContents(chosen), QString("notes\n").repeated(5000).toUtf8());
  }
  else
  {
    // Nothing of it stays where it would have gone, whole or in part.
    QVERIFY(!QFile::exists(chosen));
    // The trailing star and the Hidden filter also find a partial file kept under a longer or
    // hidden name.
    QCOMPARE(QDir(this->Folder->path()).entryList(QStringList{ "saved-" + tag + "*" }, QDir::Files | QDir::Hidden),
      QStringList());
    QCOMPARE(QDir(qTarnelApplication::application()->temporaryPath())
               .entryList(QStringList{ file + "*" }, QDir::Files | QDir::Hidden),
      QStringList());
  }
  // The progress view shows only once the transfer has started.
  QCOMPARE(widget.findChild<QProgressBar*>("WebDownloadProgress") != nullptr,
    state != int(QWebEngineDownloadItem::DownloadCancelled) || file == "cut.txt");
}

#include "qTarnelWebWidgetsTest.moc"
