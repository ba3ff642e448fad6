// The extensions model against a catalogue server on 127.0.0.1: metadata
// query and cache, download with checksum, installation, updates at the next
// start, uninstallation, and the refusals.

#include "qTarnelApplicationUpdateManager.h"
#include "qTarnelExtensionsCatalogueCache.h"
#include "qTarnelExtensionDownloadTask.h"
#include "qTarnelExtensionsManagerModel.h"

#include <qRestAPI.h>

#include <QApplication>
#include <QNetworkReply>
#include <QColor>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <csignal>

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace
{
/// The test server (catalogue_server.py) with its configuration file.
class CatalogueServer
{
public:
  // Construction only records the path; the file is first written by start(), so Config can be
  // filled in before that. init() uses the gap to put its two records into Config.
  explicit CatalogueServer(const QString& folder)
    : ConfigPath(folder + "/catalogue.json")
  {
  }
  // Killing the process here keeps a server from outliving its test, also when a failed check ends
  // the test early. A test that has called stop() itself loses nothing, since stop() does nothing
  // for a process that is not running.
  ~CatalogueServer() { this->stop(); }

  // This is the copy in memory. A change to it reaches the server only through write(), which the
  // running process is expected to follow without a restart: serverThatDoesNotAnswer() changes the
  // mode of a server that init() has already started.
  QJsonObject Config{ { "mode", "normal" }, { "extensions", QJsonArray() } };
  QString ConfigPath;
  QProcess Process;
  // Stays 0 until start() has read the server's own line, so url() makes no usable address before
  // that.
  int Port = 0;

  // Puts the whole of Config on disk, replacing what was there. QVERIFY returns from the function
  // it stands in and therefore needs one that returns void; on a failure the caller still goes on,
  // with the test marked as failed.
  void write()
  {
    QFile file(this->ConfigPath);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(this->Config).toJson());
  }
  bool start()
  {
    // The process gets the path of this file as its argument, so the file has to exist before the
    // process starts.
    this->write();
    this->Process.start(TARNEL_TEST_PYTHON, QStringList{ TARNEL_TEST_CATALOGUE_SERVER, this->ConfigPath });
    // Two waits with limits of their own: 5 s for the process to come up and 10 s for its first
    // output, which is the line with its port. Either one running out makes start() return false,
    // and init() then fails the test.
    if (!this->Process.waitForStarted(5000) || !this->Process.waitForReadyRead(10000))
    {
      return false;
    }
    // The server chooses its port and prints it. For "PORT 40123" the five characters "PORT " are
    // skipped and 40123 is kept; a line without a number gives 0, which the check on the port
    // below turns into a failure.
    const QByteArray line = this->Process.readLine().trimmed();
    this->Port = line.mid(5).toInt();
    return line.startsWith("PORT ") && this->Port > 0;
  }
  void stop()
  {
    // The check makes repeated calls harmless: tests stop the server half-way through, and the
    // destructor calls this again. The configuration and the request log stay on disk, so
    // requests() still answers after the server has gone.
    if (this->Process.state() != QProcess::NotRunning)
    {
      this->Process.kill();
      this->Process.waitForFinished(5000);
    }
  }
  QString url() const { return QString("http://127.0.0.1:%1").arg(this->Port); }
  QStringList requests() const
  {
    // The log lies beside the configuration file and holds one line for each request. It is read
    // afresh on every call, so a test can compare the count before and after a step; the line end
    // after the last request adds no empty entry.
    QFile file(this->ConfigPath + ".log");
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  }
  void setExtensions(const QJsonArray& extensions)
  {
    // The list is replaced, not added to. A test that brings revision 2 of Hello must list World
    // again if World is to stay in the catalogue. The write also carries along other changes made
    // to Config just before.
    this->Config["extensions"] = extensions;
    this->write();
  }
};

/// A catalogue record with its archive: a scripted module and the archive's
/// own description file below the top-level folder.
QJsonObject extension(const QString& name, const QString& revision, const QString& depends = "NA",
  const QString& moduleText = "class X: pass\n")
{
  // For Hello this gives "Hello-linux-amd64", the folder that holds everything in the archive. An
  // installed tree has no such level: the module file ends up at Hello/lib/Tarnel-5.12 below the
  // install folder.
  const QString top = name + "-linux-amd64";
  QJsonObject entries{
    { top + "/lib/Tarnel-5.12/qt-scripted-modules/" + name + ".py", moduleText },
    { top + "/share/Tarnel-5.12/" + name + ".tnlext", QString("scmrevision %1\ndepends %2\n").arg(revision, depends) },
  };
  // The application revision, system and architecture are those newModel() asks for; a record with
  // other values would not belong to the query. The app_id is there to be dropped:
  // metadataListedAndCached() checks that it does not reach the metadata.
  QJsonObject meta{ { "baseName", name }, { "revision", revision }, { "app_revision", "100" }, { "os", "linux" },
    { "arch", "amd64" }, { "dependency", depends }, { "description", name + " does things" },
    { "category", "Examples" }, { "app_id", "x" } };
  // Both the file id and the archive name carry the revision, so Hello at revision 1 is served as
  // file-Hello-1 and saved as Hello-1.zip, and an update gets an address and a name of its own.
  // The two entries are the 2 files that wholeOrAbsent() is told to expect.
  return QJsonObject{ { "_id", "id-" + name }, { "meta", meta }, { "file_id", "file-" + name + "-" + revision },
    { "archive_name", name + "-" + revision + ".zip" }, { "entries", entries } };
}

/// Whether \a message says that the connection closed when half of an
/// archive of more than 200,000 bytes had arrived (what the test server
/// sends of a truncated download).
bool halfOfTheArchiveArrived(const QString& message)
{
  // The numbers are taken from the end of the message, after whatever the reporting code puts
  // before them. Without a match both captures are empty and convert to 0, and hasMatch() then
  // decides the answer.
  const QRegularExpressionMatch match =
    QRegularExpression(R"(\(Connection closed: (\d+) of (\d+) bytes arrived, the archive is incomplete\)$)")
      .match(message);
  const qint64 received = match.captured(1).toLongLong();
  const qint64 total = match.captured(2).toLongLong();
  // Integer division matches a server that sends the first half rounded down: of 200601 bytes,
  // 100300 arrive. The lower limit on the total makes sure that the large file a test added really
  // was in the archive.
  return match.hasMatch() && total > 200000 && received == total / 2;
}

/// \a record with \a count more files of \a size bytes each in its
/// archive (the archive is stored, not compressed: as large as its files).
QJsonObject withLargeFiles(QJsonObject record, int count, int size)
{
  // The record is taken by value and toObject() returns a copy, so nothing changes for the caller
  // and the enlarged entries have to be put back into the record at the end.
  QJsonObject entries = record.value("entries").toObject();
  const QString top = record.value("meta").toObject().value("baseName").toString() + "-linux-amd64";
  for (int index = 0; index < count; ++index)
  {
    // Each file is one repeated letter, and the letter goes through the alphabet: index 0 gives
    // 'a', index 25 'z' and index 26 'a' again. With a count of 12 the files are part0.txt to
    // part11.txt, next to the record's own two entries.
    entries.insert(QString("%1/share/data/part%2.txt").arg(top).arg(index), QString(size, QChar('a' + index % 26)));
  }
  record["entries"] = entries;
  return record;
}

/// The text of \a file; empty when it cannot be read.
QByteArray contentOf(const QString& file)
{
  // A missing file and an empty one look the same to the caller. The tests compare the result with
  // text that is not empty, so a missing file shows up as a difference.
  QFile input(file);
  return input.open(QIODevice::ReadOnly) ? input.readAll() : QByteArray();
}

/// The number of a process that has ended (and been waited for).
pid_t endedProcess()
{
  // The child leaves by _exit() at once, so it runs none of the destructors and exit handlers it
  // inherited from the test program, which would act on the parent's folder and server.
  const pid_t child = ::fork();
  if (child == 0)
  {
    ::_exit(0);
  }
  // Waiting for the child is what makes its number that of an ended process. Until then it would
  // remain in the process table as a zombie and still look present to a check by number.
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

/// This host's name as process marks write it.
QString markHost()
{
  // The buffer is zeroed and gethostname() is given one byte less than its size, so the name is
  // terminated even if it had to be cut.
  char buffer[256] = { 0 };
  ::gethostname(buffer, sizeof(buffer) - 1);
  QString name = QString::fromLatin1(buffer);
  for (QChar& c : name)
  {
    // Only ASCII letters, digits, '.' and '-' are kept: "my host" becomes "my_host", and a letter
    // such as 'ü' is replaced too because its code is above 127. The result has to equal the host
    // part the model compares with, or the test's leftovers would count as those of another host.
    if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != '.' && c != '-')
    {
      c = '_';
    }
  }
  // A name that came back empty still has to give a usable mark, so a fixed word takes its place.
  return name.isEmpty() ? QString("host") : name;
}

void writeSettings(const QString& file, const QString& key, const QVariant& value)
{
  // The object lives only for this call, and its destructor writes the change to disk. A model
  // made afterwards, also one in a child process, therefore finds the value in the file.
  QSettings settings(file, QSettings::IniFormat);
  settings.setValue(key, value);
}

/// Whether this process is traced (a tracer has attached to it).
bool isTraced()
{
  // The status file of "self" describes whichever process reads it, so in a forked child this
  // answers for the child and not for the test program.
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly))
  {
    // Without the file the answer is no. In runTraced() the child then waits to the end of its
    // attempts and leaves with a failure, without starting the work untraced.
    return false;
  }
  for (const QByteArray& line : status.readAll().split('\n'))
  {
    if (line.startsWith("TracerPid:"))
    {
      // The line reads "TracerPid:", a tab and a number; the first ten characters are the label.
      // What remains is "0" while nobody traces the process and the tracer's number otherwise.
      return line.mid(10).trimmed() != "0";
    }
  }
  return false;
}

/// How a child run under the system-call tracer ended.
struct TracedRun
{
  bool Killed = false;     ///< killed where the tracer was told to
  bool Finished = false;   ///< ran to its end and \a work succeeded
  int Calls = 0;           ///< calls of the system call seen (without a kill point)
  QList<QByteArray> Lines; ///< the tracer's line of each call, in order
};

/// Runs \a work in a forked child under strace. With \a nth > 0 the child is
/// killed (SIGKILL) as it enters its \a nth call of \a syscall; with 0 it
/// runs whole and the calls are counted. The child waits until the tracer
/// has attached before it starts.
TracedRun runTraced(const QString& syscall, int nth, const std::function<bool()>& work, const QString& logFile)
{
  TracedRun result;
  // The work is a C++ function that uses this test's objects, so it cannot be handed to the tracer
  // as a program to start. A fork gets a copy of everything, and the tracer attaches to it by its
  // number.
  const pid_t child = ::fork();
  if (child == 0)
  {
    // The wait matters because calls made before the tracer attached would be neither counted nor
    // used for the kill. 4000 attempts of 5 ms give the tracer about 20 s. If it has not come by
    // then, the child exits with 1 and the run is neither Killed nor Finished.
    for (int attempt = 0; attempt < 4000 && !isTraced(); ++attempt)
    {
      ::usleep(5000);
    }
    ::_exit(isTraced() && work() ? 0 : 1);
  }
  // With -f the tracer follows the child's threads and processes too, so a call made on another
  // thread is seen as well. The log goes to a file of its own, kept apart from the tracer's
  // messages.
  QStringList arguments{ "-f", "-qq", "-o", logFile, "-e", "trace=" + syscall };
  if (nth > 0)
  {
    // For the third rename this reads "inject=rename:signal=KILL:when=3". The signal arrives on
    // entry, so the call it hits has not taken effect, while the calls before it have.
    arguments << "-e" << QString("inject=%1:signal=KILL:when=%2").arg(syscall).arg(nth);
  }
  arguments << "-p" << QString::number(child);
  QProcess tracer;
  tracer.start("strace", arguments);
  tracer.waitForStarted(10000);
  // The child is waited for first, since the tracer ends when the process it traces has gone. The
  // log is read after the tracer has ended too; read earlier, it might lack its last lines.
  int status = 0;
  ::waitpid(child, &status, 0);
  tracer.waitForFinished(10000);
  // Killed is true only for SIGKILL. A child that crashed with another signal is neither Killed
  // nor Finished, and the callers' checks fail on it.
  result.Killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  result.Finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // The opening parenthesis belongs to the search: it finds "rename(" but not "renameat(", nor the
  // line "<... rename resumed>" that the tracer writes when a call was interrupted by another
  // thread's output. Each call is thus counted once.
  const QByteArray call = syscall.toLatin1() + "(";
  for (const QByteArray& line : contentOf(logFile).split('\n'))
  {
    if (line.contains(call))
    {
      result.Lines << line;
    }
  }
  result.Calls = result.Lines.size();
  return result;
}
} // namespace

// The fixture: Qt Test runs init() before and cleanup() after each test function and each of its
// data rows, so every row has a server, a folder and settings of its own. A start of the
// application is played by making a new model; what passes from one to the next goes through the
// settings file and the install folder.
class qTarnelExtensionsCatalogueTest : public QObject
{
  Q_OBJECT

  QScopedPointer<QTemporaryDir> Folder;
  // Declared after Folder and therefore destroyed before it, the same order that cleanup() keeps,
  // so the server's configuration and log do not vanish under a running process.
  QScopedPointer<CatalogueServer> Server;
  // The settings file given to each model, holding the install folder, the server's address, the
  // module paths and the scheduled work. Bookmarks are kept elsewhere, in the default QSettings,
  // which the tests write separately.
  QString SettingsFile;
  // Only named in init(), not created. Tests that need something in it before an installation make
  // the folder themselves with mkpath().
  QString InstallPath;

  /// A model as the application makes it at start-up, on the test's settings.
  qTarnelExtensionsManagerModel* newModel()
  {
    // The fixture is the parent, yet the tests mostly hold the model in a QScopedPointer to end
    // its life earlier. That is allowed: a deleted QObject takes itself off its parent's list, so
    // it is not deleted a second time.
    auto* model = new qTarnelExtensionsManagerModel(this);
    model->setExtensionsSettingsFilePath(this->SettingsFile);
    model->setTarnelRequirements("100", "linux", "amd64");
    model->setInteractive(false);
    model->setNetworkTimeOut(3000);
    // Called last, after the settings file and the requirements are set, since what is listed
    // depends on both. Tests read installedExtensions() straight from the returned model and so
    // rely on this listing.
    model->updateModel();
    return model;
  }
  /// A model after a start of the application: the extensions listed, then
  /// the scheduled updates and uninstallations done.
  qTarnelExtensionsManagerModel* startedModel()
  {
    // The results of both steps are left aside on purpose: after a killed run there may or may not
    // be anything to do. What counts is the state they leave, which the callers check with
    // wholeOrAbsent().
    qTarnelExtensionsManagerModel* model = this->newModel();
    QStringList done;
    model->updateScheduledExtensions(done);
    model->uninstallScheduledExtensions(done);
    return model;
  }
  /// The archive of \a record as the catalogue serves it, saved as a local
  /// file of the test.
  QString localArchive(const QJsonObject& record)
  {
    // This replaces the whole catalogue by the one record, because the server packs archives from
    // the records it currently lists. A caller that wants other extensions afterwards has to set
    // them again.
    this->Server->setExtensions(QJsonArray{ record });
    qRestAPI client;
    const QString id = record.value("file_id").toString();
    QScopedPointer<QNetworkReply> reply(
      client.download(QUrl(this->Server->url() + "/api/v1/file/" + id + "/download")));
    // Connecting after the request was made is early enough, since the answer is handled only when
    // the event loop runs, inside wait().
    QSignalSpy finished(reply.data(), SIGNAL(finished()));
    if (!finished.wait(10000))
    {
      return QString();
    }
    const QString archive = this->Folder->filePath(record.value("archive_name").toString());
    QFile file(archive);
    // An answer of no bytes counts as a failure as well, because write() then returns 0. The
    // caller sees any failure as an empty path and checks for that before it goes on.
    if (!file.open(QIODevice::WriteOnly) || file.write(reply->readAll()) <= 0)
    {
      return QString();
    }
    return archive;
  }
  /// Whether the extension \a name is whole and listed as installed, with
  /// its module folder in the settings (and \a files files in its tree), or
  /// gone: no tree, no description file, not listed and out of the
  /// settings. The install folder holds nothing else either way.
  QString wholeOrAbsent(qTarnelExtensionsManagerModel* model, const QString& name, int files, bool& installed)
  {
    // The answer is an empty text when the state is in order and otherwise a description of
    // everything found, so a failing test shows it. It judges the install folder, both path lists
    // of the settings and the model's own listing together, because a kill can leave them
    // disagreeing.
    const QString tree = this->InstallPath + "/" + name;
    const QString moduleFolder = tree + "/lib/Tarnel-5.12/qt-scripted-modules";
    QSettings settings(this->SettingsFile, QSettings::IniFormat);
    const QStringList modules = settings.value("Modules/AdditionalPaths").toStringList();
    const QStringList python = qTarnelExtensionsManagerModel::readArrayValues(settings, "PYTHONPATH", "path");
    int count = 0;
    // Regular files are counted at every depth, hidden ones too, and folders are not. A missing
    // tree gives 0.
    QDirIterator it(tree, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
    {
      it.next();
      ++count;
    }
    // Everything directly in the install folder, so that a forgotten work folder is noticed. QDir
    // sorts by name unless told otherwise, which is why the comparisons below can use fixed lists
    // such as ".updates", "Hello", "Hello.tnlext".
    const QStringList entries =
      QDir(this->InstallPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // Set before either check, so the caller can use it even when a problem is returned.
    installed = model->isExtensionInstalled(name);
    if (installed)
    {
      // Each path list must be exactly the one module folder: a second copy is as much a failure
      // as a missing one. An .updates folder is accepted here and in the other case, as it is not
      // part of the extension.
      if (count != files || !QFileInfo::exists(tree + "/share/Tarnel-5.12/" + name + ".tnlext") ||
          modules != QStringList{ moduleFolder } || python != QStringList{ moduleFolder } ||
          (entries != QStringList{ name, name + ".tnlext" } &&
            entries != QStringList{ ".updates", name, name + ".tnlext" }))
      {
        return QString("installed but not whole: %1 of %2 files, modules %3, python %4, entries %5")
          .arg(count)
          .arg(files)
          .arg(modules.join(","), python.join(","), entries.join(","));
      }
      return QString();
    }
    // One trace is enough to fail: the tree, the description file beside it, a path in the
    // settings, another entry in the folder or a place in the model's list.
    if (QFileInfo::exists(tree) || QFileInfo::exists(tree + ".tnlext") || !modules.isEmpty() || !python.isEmpty() ||
        !(entries.isEmpty() || entries == QStringList{ ".updates" }) || model->installedExtensions().contains(name))
    {
      return QString("not installed, yet not gone: %1 files, modules %2, python %3, entries %4")
        .arg(count)
        .arg(modules.join(","), python.join(","), entries.join(","));
    }
    return QString();
  }
  /// Installs \a name from the catalogue in a run of its own (a start
  /// before the test's).
  void installFromTheCatalogue(const QString& name)
  {
    // The model goes at the end of this function, which ends the simulated run and has its
    // settings written before the test makes its own model. A failing QVERIFY leaves only this
    // helper, not the test that called it.
    QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
    QVERIFY(model->updateExtensionsMetadataFromServer(true, true));
    QVERIFY(model->downloadAndInstallExtensionByName(name, true, true));
  }
  // Expects a spy on messageLogged(QString, LogLevels), whose second argument is the level.
  // Despite the name, warnings are included: everything from Warning upwards is returned in the
  // order it was logged, and lower levels are dropped.
  static QStringList criticalMessages(const QSignalSpy& spy)
  {
    QStringList texts;
    for (const QList<QVariant>& arguments : spy)
    {
      if (arguments.at(1).value<ctkErrorLogLevel::LogLevels>() >= ctkErrorLogLevel::Warning)
      {
        texts << arguments.at(0).toString();
      }
    }
    return texts;
  }

private slots:
  void init();
  void cleanup();
  void metadataListedAndCached();
  void catalogueValuesSurviveTheCache_data();
  void catalogueValuesSurviveTheCache();
  void catalogueRowsHoldTheValues();
  void everyAnswerReadAlike();
  void longCatalogueReadAlike();
  void brokenLongAnswerChangesNothing_data();
  void brokenLongAnswerChangesNothing();
  void cellsKeepTheirValues();
  void cacheThatCannotBeWritten();
  void cacheThatCannotBeParsed_data();
  void cacheThatCannotBeParsed();
  void installDownloadsVerifiesAndInstalls();
  void refusedDownloads_data();
  void refusedDownloads();
  void serverThatDoesNotAnswer_data();
  void serverThatDoesNotAnswer();
  void updateInstalledAtNextStart();
  void updateCheckTakesTheServerRevisionWhereTheInstalledHasNone();
  void updateCutShortChangesNothing();
  void updateKilledAtAnyMomentLeavesAWorkingExtension();
  void updateThatCannotBeInstalledKeepsTheOldOne();
  void updateArchiveCutByAFullDiskIsNotScheduled();
  void extractionLeftoversOfEndedProcessesRemoved();
  void extensionPathsFollowInstallAndUninstall();
  void catalogueAnswerThatIsNoListOfRecords_data();
  void catalogueAnswerThatIsNoListOfRecords();
  void uninstallRemovesIt();
  void dependenciesComeAlong();
  void localArchiveWithUnsafeEntries_data();
  void localArchiveWithUnsafeEntries();
  void applicationUpdateCheck_data();
  void applicationUpdateCheck();
  void installKilledAtEachRename_data();
  void installKilledAtEachRename();
  void uninstallKilledWhileDeleting_data();
  void uninstallKilledWhileDeleting();
  void scheduledUninstallOfAFolderThatCannotBeWritten();
  void linkedUpdatesFolderKeepsItsFiles_data();
  void linkedUpdatesFolderKeepsItsFiles();
};

void qTarnelExtensionsCatalogueTest::init()
{
  this->Folder.reset(new QTemporaryDir);
  // QSettings objects made without a file name get their folder from this variable on Linux, so
  // the tests do not touch the settings of the user who runs them.
  qputenv("XDG_CONFIG_HOME", (this->Folder->path() + "/config").toUtf8());
  // Values from the calling environment must not have a say in which server is asked; the settings
  // file written below is to name it.
  qunsetenv("TARNEL_EXTENSIONS_MANAGER_SERVER_URL");
  qunsetenv("TARNEL_EXTENSIONS_MANAGER_SERVER_API");
  // Bookmarks and the application update's results are stored here. One left from an earlier test
  // would change the rows that the tests count.
  QSettings().clear();
  this->SettingsFile = this->Folder->filePath("revision.ini");
  this->InstallPath = this->Folder->filePath("Extensions-100");
  writeSettings(this->SettingsFile, "Extensions/InstallPath", this->InstallPath);
  this->Server.reset(new CatalogueServer(this->Folder->path()));
  this->Server->Config["extensions"] = QJsonArray{ extension("Hello", "1"), extension("World", "7") };
  // If the server does not come up, this failure in init() keeps Qt Test from running the test
  // function at all.
  QVERIFY(this->Server->start());
  // The address can be written only now, because the port is not known until the server has
  // printed it.
  writeSettings(this->SettingsFile, "Extensions/ServerUrl", this->Server->url());
}

void qTarnelExtensionsCatalogueTest::cleanup()
{
  // The server is stopped before the folder with its files is deleted.
  // updateKilledAtAnyMomentLeavesAWorkingExtension() also calls this and init() itself to begin
  // again within one test.
  this->Server.reset();
  this->Folder.reset();
}

void qTarnelExtensionsCatalogueTest::metadataListedAndCached()
{
  QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
  QSignalSpy completed(model.data(), SIGNAL(updateExtensionsMetadataFromServerCompleted(bool)));
  // With these arguments the query is made whatever the cache says and the call returns after the
  // answer, so the signal can be counted on the next line. The later call with two false arguments
  // is content with the cache.
  QVERIFY(model->updateExtensionsMetadataFromServer(true, true));
  QCOMPARE(completed.count(), 1);
  QCOMPARE(completed.at(0).at(0).toBool(), true);

  const QVariantMap hello = model->extensionMetadata("Hello", qTarnelExtensionsManagerModel::MetadataFromServer);
  QCOMPARE(hello.value("extension_id").toString(), QString("id-Hello"));
  QCOMPARE(hello.value("extensionname").toString(), QString("Hello"));
  QCOMPARE(hello.value("revision").toString(), QString("1"));
  QCOMPARE(hello.value("tarnel_revision").toString(), QString("100"));
  QCOMPARE(hello.value("description").toString(), QString("Hello does things"));
  // These checks cover what is left out: the application's id from the record and a folder id are
  // not passed on to users of the metadata.
  QVERIFY(!hello.contains("meta.app_id"));
  QVERIFY(!hello.contains("folderId"));
  QVERIFY(!model->extensionMetadata("World", qTarnelExtensionsManagerModel::MetadataFromServer).isEmpty());

  // The query names the application, revision, system and architecture.
  const QStringList requests = this->Server->requests();
  QCOMPARE(requests.size(), 1);
  // The parameters are compared as one text, so their order matters too. The space at the end
  // closes the address in the log line: a further parameter after os=linux would make the check
  // fail.
  QVERIFY2(requests.at(0).contains("/extension?app_revision=100&arch=amd64&limit=0&os=linux "),
    qPrintable(requests.at(0)));

  // Cached on disk, with the time and the server it came from. The cache
  // is written on a thread of its own; whoever reads the time waits for it.
  QVERIFY(model->lastUpdateTimeExtensionsMetadataFromServer().isValid());
  QVERIFY(QFile::exists(this->InstallPath + "/ExtensionsMetadataFromServer.json"));
  QCOMPARE(QSettings(this->SettingsFile, QSettings::IniFormat).value("Extensions/MetadataFromServerUrl").toString(),
    this->Server->url());
  // The settings file itself is written by the time the model goes.
  model.reset();
  // The file is read as plain bytes because QSettings objects on the same file share their values
  // within a process, also those not yet on disk. The lookup above would succeed even if nothing
  // had been written.
  QFile settingsFile(this->SettingsFile);
  QVERIFY(settingsFile.open(QIODevice::ReadOnly));
  const QByteArray settingsText = settingsFile.readAll();
  // The port is searched for as digits, which the escaping rules of the ini format leave as they
  // are, whatever they do to the rest of the address.
  QVERIFY2(settingsText.contains("MetadataFromServerUrl=") &&
             settingsText.contains(QByteArray::number(this->Server->Port)) &&
             settingsText.contains("MetadataFromServerUpdateTime="),
    settingsText.constData());

  // The next start reads the cache while no update is due: no request, even
  // with the server gone.
  this->Server->stop();
  QScopedPointer<qTarnelExtensionsManagerModel> next(this->newModel());
  QVERIFY(next->updateExtensionsMetadataFromServer(false, false));
  QCOMPARE(
    next->extensionMetadata("World", qTarnelExtensionsManagerModel::MetadataFromServer).value("revision").toString(),
    QString("7"));
  // Still the one request from the first query. The server's log outlives the server, so it can be
  // read here.
  QCOMPARE(this->Server->requests().size(), 1);

  // Another server address ignores the cache.
  writeSettings(this->SettingsFile, "Extensions/ServerUrl", "http://127.0.0.1:1");
  // Nothing listens at this address, but nothing is asked either: the call succeeds with an empty
  // catalogue, as the cache is tied to the address stored beside it.
  QScopedPointer<qTarnelExtensionsManagerModel> other(this->newModel());
  QVERIFY(other->updateExtensionsMetadataFromServer(false, false));
  QVERIFY(other->extensionMetadata("World", qTarnelExtensionsManagerModel::MetadataFromServer).isEmpty());
}

void qTarnelExtensionsCatalogueTest::catalogueValuesSurviveTheCache_data()
{
  // Each row puts one value under a key of the record's "meta" object and names the key it is
  // expected under. Keys the application knows keep their plain name, others get the prefix
  // "meta.", and a nested object is flattened, so extra/deep/x is looked up as
  // "meta.extra.deep.x".
  QTest::addColumn<QString>("key");
  QTest::addColumn<QJsonValue>("served");
  QTest::addColumn<QString>("convertedKey");
  QTest::addColumn<bool>("rawText");

  QTest::newRow("quotes and backslashes")
    << "description" << QJsonValue("say \"hi\" to C:\\path\\") << "description" << false;
  QTest::newRow("line ends, tabs, control characters")
    << "description" << QJsonValue(QString("one\ntwo\r\nthree\tfour\x01\x1f end")) << "description" << false;
  QTest::newRow("non-Latin text") << "contributors"
                                  << QJsonValue(QString::fromUtf8("Zoë Ødegård, 山田 太郎 \xF0\x9F\x99\x82"))
                                  << "contributors" << false;
  QTest::newRow("empty text") << "homepage" << QJsonValue("") << "homepage" << false;
  QTest::newRow("whole number") << "stars" << QJsonValue(12345) << "meta.stars" << false;
  QTest::newRow("negative whole number") << "stars" << QJsonValue(-42) << "meta.stars" << false;
  QTest::newRow("zero") << "stars" << QJsonValue(0) << "meta.stars" << false;
  QTest::newRow("whole number of 16 digits")
    << "stars" << QJsonValue(qint64(1234567890123456)) << "meta.stars" << false;
  // 0.125 is a power of two and so has an exact binary form. The comparison can ask for equality
  // without a rounding difference getting in the way.
  QTest::newRow("fraction") << "score" << QJsonValue(0.125) << "meta.score" << false;
  QTest::newRow("true") << "featured" << QJsonValue(true) << "meta.featured" << false;
  QTest::newRow("false") << "featured" << QJsonValue(false) << "meta.featured" << false;
  QTest::newRow("null") << "nothing" << QJsonValue(QJsonValue::Null) << "meta.nothing" << false;
  // Unlike an object, a list is not flattened. It stays one value, with its mixed types and the
  // inner list kept.
  QTest::newRow("list") << "tags" << QJsonValue(QJsonArray{ "a", 2, true, QJsonArray{ "x" } }) << "meta.tags" << false;
  QTest::newRow("nested object") << "extra" << QJsonValue(QJsonObject{ { "deep", QJsonObject{ { "x", "y" } } } })
                                 << "meta.extra.deep.x" << false;
  // The same texts as the server's UTF-8 rather than escapes.
  QTest::newRow("non-Latin text in UTF-8")
    << "contributors" << QJsonValue(QString::fromUtf8("Zoë Ødegård, 山田 太郎 \xF0\x9F\x99\x82 \xEF\xBF\xBD"))
    << "contributors" << true;
  QTest::newRow("escapes among UTF-8") << "description" << QJsonValue(QString::fromUtf8("«a\tb» \"ü\" \\ é\n"))
                                       << "description" << true;
}

void qTarnelExtensionsCatalogueTest::catalogueValuesSurviveTheCache()
{
  QFETCH(QString, key);
  QFETCH(QJsonValue, served);
  QFETCH(QString, convertedKey);
  QFETCH(bool, rawText);
  // Set in memory only; setExtensions() further down writes it together with the records. It
  // switches the server between escapes and plain UTF-8 for characters outside ASCII, which must
  // make no difference to the result.
  this->Server->Config["raw_utf8"] = rawText;
  QJsonObject odd = extension("Odd", "3");
  QJsonObject meta = odd["meta"].toObject();
  meta[key] = served;
  odd["meta"] = meta;
  this->Server->setExtensions(QJsonArray{ odd, extension("Hello", "1") });

  QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
  QVERIFY(model->updateExtensionsMetadataFromServer(true, true));
  const QVariantMap fromServer = model->extensionMetadata("Odd", qTarnelExtensionsManagerModel::MetadataFromServer);
  // For the row with the nested object the expected value is the innermost text, since that is
  // what the flattened key leads to. In the other rows it is the served value itself.
  const QJsonValue nested = served.isObject() ? QJsonValue("y") : served;
  QCOMPARE(fromServer.value(convertedKey), nested.toVariant());
  QCOMPARE(fromServer.value("extensionname").toString(), QString("Odd"));

  // The cache is one indented JSON object of the extensions by name (in
  // place once the time of the query is).
  QVERIFY(model->lastUpdateTimeExtensionsMetadataFromServer().isValid());
  QFile cache(this->InstallPath + "/ExtensionsMetadataFromServer.json");
  QVERIFY(cache.open(QIODevice::ReadOnly));
  const QByteArray text = cache.readAll();
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(text, &error);
  QCOMPARE(error.error, QJsonParseError::NoError);
  // keys() returns the names sorted, so Hello comes first although Odd was served first.
  QCOMPARE(document.object().keys(), (QStringList{ "Hello", "Odd" }));
  QCOMPARE(document.object().value("Odd").toObject().toVariantMap(), fromServer);
  // Pins the layout as well as the content: four spaces for each level and the extensions directly
  // inside the outer object. A cache written in pieces has to look as if it were written in one
  // go.
  QVERIFY(text.startsWith("{\n    \"Hello\": {\n        \""));

  // The next start reads back what the query gave, value for value.
  this->Server->stop();
  QScopedPointer<qTarnelExtensionsManagerModel> next(this->newModel());
  QVERIFY(next->updateExtensionsMetadataFromServer(false, false));
  // Compared with what the query gave, not with the served record, so both the values and their
  // types have to come through the file unchanged.
  QCOMPARE(next->extensionMetadata("Odd", qTarnelExtensionsManagerModel::MetadataFromServer), fromServer);
  QCOMPARE(next->extensionMetadata("Hello", qTarnelExtensionsManagerModel::MetadataFromServer),
    model->extensionMetadata("Hello", qTarnelExtensionsManagerModel::MetadataFromServer));
}

void qTarnelExtensionsCatalogueTest::catalogueRowsHoldTheValues()
{
  // Many bookmarked extensions, one of them twice in the catalogue (the
  // later record stays), listed and then each found by name.
  QJsonArray extensions;
  QStringList names;
  for (int index = 0; index < 300; ++index)
  {
    // The number is padded to three digits so that the order of the names is the order of the
    // numbers. Row 7 is then Extension007, and names.at(row) is the name expected in each row.
    const QString name = QString("Extension%1").arg(index, 3, 10, QLatin1Char('0'));
    extensions.append(extension(name, QString::number(index)));
    names << name;
  }
  extensions.append(extension("Extension007", "777"));
  this->Server->setExtensions(extensions);
  // An extension that is only in the catalogue gets no row; here the bookmarks bring all 300 into
  // the list. They have to be stored before the model is made.
  QSettings().setValue("Extensions/Bookmarked", names);

  QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
  QVERIFY(model->updateExtensionsMetadataFromServer(true, true));
  const QStandardItemModel* items = model->model();
  // 300 and not 301: the second record of Extension007 replaces the first and adds no row.
  QCOMPARE(items->rowCount(), 300);
  const QHash<int, QByteArray> roles = items->roleNames();
  // The roles are numbered from Qt::UserRole + 1 in the order of the columns. A role of
  // Qt::UserRole + 2 therefore belongs to column 1, the value checked for the name below.
  const int nameColumn = roles.key("extensionname") - Qt::UserRole - 1;
  const int revisionColumn = roles.key("revision") - Qt::UserRole - 1;
  const int bookmarkedColumn = roles.key("bookmarked") - Qt::UserRole - 1;
  QCOMPARE(nameColumn, 1);
  // The first row, the one served twice, one from the middle and the last.
  for (int row : { 0, 7, 150, 299 })
  {
    const QModelIndex name = items->index(row, nameColumn);
    QCOMPARE(name.data().toString(), names.at(row));
    // The column's role gives the column's value; the cells are read-only.
    QCOMPARE(name.data(roles.key("extensionname")).toString(), names.at(row));
    QCOMPARE(items->index(row, revisionColumn).data(roles.key("revision")).toString(),
      row == 7 ? QString("777") : QString::number(row));
    QCOMPARE(items->index(row, bookmarkedColumn).data().toString(), QString("true"));
    QVERIFY(!(items->flags(name) & Qt::ItemIsEditable));
    QCOMPARE(model->extensionMetadata(names.at(row)).value("revision").toString(),
      row == 7 ? QString("777") : QString::number(row));
  }

  // A second listing rebuilds the rows, and dropping a bookmark drops its row.
  QVERIFY(model->updateExtensionsMetadataFromServer(true, true));
  // The same 300 rows after a second query: they are replaced, not appended to.
  QCOMPARE(items->rowCount(), 300);
  model->setExtensionBookmarked("Extension150", false);
  QVERIFY(!model->bookmarkedExtensions().contains("Extension150"));
  // Asked for the installed data alone, the model has nothing for it. With the bookmark gone there
  // is no reason left to list it, and its row goes.
  QVERIFY(model->extensionMetadata("Extension150", qTarnelExtensionsManagerModel::MetadataFromInstalled).isEmpty());
  QCOMPARE(items->rowCount(), 299);
  // The row after the removed one has moved up by one. Finding its values by name shows that the
  // lookup followed the move.
  QCOMPARE(model->extensionMetadata("Extension151").value("revision").toString(), QString("151"));
}

void qTarnelExtensionsCatalogueTest::everyAnswerReadAlike()
{
  // A key in other than ASCII sends the whole answer the general way (the
  // quick reading leaves such keys to it): the records read the same.
  QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
  QVERIFY(model->updateExtensionsMetadataFromServer(true, true));
  const QVariantMap hello = model->extensionMetadata("Hello", qTarnelExtensionsManagerModel::MetadataFromServer);
  const QVariantMap world = model->extensionMetadata("World", qTarnelExtensionsManagerModel::MetadataFromServer);
  QCOMPARE(hello.value("description").toString(), QString("Hello does things"));

  QJsonObject odd = extension("World", "7");
  QJsonObject meta = odd["meta"].toObject();
  meta[QString::fromUtf8("größe")] = "groß";
  odd["meta"] = meta;
  this->Server->setExtensions(QJsonArray{ extension("Hello", "1"), odd });
  QVERIFY(model->updateExtensionsMetadataFromServer(true, true));
  QCOMPARE(model->extensionMetadata("Hello", qTarnelExtensionsManagerModel::MetadataFromServer), hello);
  QVariantMap expected = world;
  // The expected record is the earlier one plus the single new key, so a value that the general
  // way read differently would show as a difference.
  expected.insert(QString::fromUtf8("meta.größe"), QString::fromUtf8("groß"));
  QCOMPARE(model->extensionMetadata("World", qTarnelExtensionsManagerModel::MetadataFromServer), expected);
}

void qTarnelExtensionsCatalogueTest::longCatalogueReadAlike()
{
  // A catalogue long enough to be read in parts: names in mixed case, texts
  // holding braces, brackets and escaped quotes, a name served three times
  // (the last record stays), a bookmark the catalogue does not hold and one
  // that is no safe name (its record is dropped). The rows and records are
  // those of the same answer read the general way, where a key in other
  // than ASCII sends it.
  QJsonArray extensions;
  QStringList bookmarks;
  for (int index = 0; index < 1500; ++index)
  {
    // Every third name starts with a small letter: 0 gives "extension0000", 1 gives
    // "Extension0001". An order by character code would put all the capitals first, so the order
    // check below can tell the two apart.
    const QString name = QString(index % 3 ? "Extension%1" : "extension%1").arg(index, 4, 10, QLatin1Char('0'));
    QJsonObject record = extension(name, QString::number(index));
    QJsonObject meta = record["meta"].toObject();
    // Once unescaped the text holds quotes, a backslash and brackets that do not pair up. Whoever
    // divides the answer by counting brackets has to know which of them stand inside a text, or a
    // record would end in the wrong place.
    meta["description"] = QString("%1: {\"}\"} [\\] ] { \\\"").arg(index);
    record["meta"] = meta;
    extensions.append(record);
    // Four of every five names are bookmarked, 1200 of the 1500. With the two added below, 1202
    // rows are expected.
    if (index % 5 != 4)
    {
      bookmarks << name;
    }
  }
  // Extension0001 now stands in three places far apart: with revision 1 near the start, 1999 in
  // the middle and 2002 near the end. When parts of the answer are read separately, the last place
  // in the whole answer still has to win.
  extensions.insert(700, extension("Extension0001", "1999"));
  extensions.append(extension("Extension0001", "2002"));
  extensions.append(extension("../Outside", "5"));
  bookmarks << "Missing"
            << "../Outside";
  QSettings().setValue("Extensions/Bookmarked", bookmarks);
  this->Server->setExtensions(extensions);
  QScopedPointer<qTarnelExtensionsManagerModel> quick(this->newModel());
  QVERIFY(quick->updateExtensionsMetadataFromServer(true, true));

  // This record has the key that sends the answer the general way. It is not bookmarked, so both
  // models are expected to have the same rows.
  QJsonObject odd = extension("Odd", "1");
  QJsonObject meta = odd["meta"].toObject();
  meta[QString::fromUtf8("größe")] = "groß";
  odd["meta"] = meta;
  extensions.append(odd);
  this->Server->setExtensions(extensions);
  QScopedPointer<qTarnelExtensionsManagerModel> general(this->newModel());
  QVERIFY(general->updateExtensionsMetadataFromServer(true, true));
  QCOMPARE(general->extensionMetadata("Odd", qTarnelExtensionsManagerModel::MetadataFromServer)
             .value(QString::fromUtf8("meta.größe"))
             .toString(),
    QString::fromUtf8("groß"));

  const QStandardItemModel* quickItems = quick->model();
  const QStandardItemModel* generalItems = general->model();
  // Bookmarks without a record have rows too: "Missing" is not in the catalogue, and the record of
  // "../Outside" was dropped.
  QCOMPARE(quickItems->rowCount(), bookmarks.size());
  QCOMPARE(generalItems->rowCount(), bookmarks.size());
  QCOMPARE(quickItems->columnCount(), generalItems->columnCount());
  for (int row = 0; row < quickItems->rowCount(); ++row)
  {
    for (int column = 0; column < quickItems->columnCount(); ++column)
    {
      QCOMPARE(quickItems->index(row, column).data(), generalItems->index(row, column).data());
    }
  }
  // In name order without regard to case.
  QStringList ordered = bookmarks;
  // The expected order is built here independently of the model. "../Outside" comes first because
  // '.' precedes the letters, and "Missing" comes last.
  std::sort(ordered.begin(), ordered.end(),
    [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  for (int row = 0; row < quickItems->rowCount(); ++row)
  {
    QCOMPARE(quickItems->index(row, 1).data().toString(), ordered.at(row));
  }
  // Each seventh record is compared, which reaches all parts of the answer without looking up all
  // 1500 twice. The description is checked against the original text as well, since both models
  // could be wrong in the same way.
  for (int index = 0; index < 1500; index += 7)
  {
    const QString name = QString(index % 3 ? "Extension%1" : "extension%1").arg(index, 4, 10, QLatin1Char('0'));
    const QVariantMap record = quick->extensionMetadata(name, qTarnelExtensionsManagerModel::MetadataFromServer);
    QCOMPARE(record, general->extensionMetadata(name, qTarnelExtensionsManagerModel::MetadataFromServer));
    QCOMPARE(record.value("description").toString(), QString("%1: {\"}\"} [\\] ] { \\\"").arg(index));
  }
  QCOMPARE(quick->extensionMetadata("Extension0001").value("revision").toString(), QString("2002"));
  QCOMPARE(quick->extensionMetadata("Missing").value("bookmarked").toString(), QString("true"));
  QCOMPARE(quick->extensionMetadata("Missing").value("installed").toString(), QString("false"));
  QVERIFY(quick->extensionMetadata("../Outside", qTarnelExtensionsManagerModel::MetadataFromServer).isEmpty());
  QVERIFY(quick->extensionMetadata("../Outside").value("revision").toString().isEmpty());

  // The cache of so many is one object of them all, and the next start
  // reads back every record.
  QVERIFY(general->lastUpdateTimeExtensionsMetadataFromServer().isValid());
  QFile cache(this->InstallPath + "/ExtensionsMetadataFromServer.json");
  QVERIFY(cache.open(QIODevice::ReadOnly));
  QJsonParseError error;
  const QJsonObject cached = QJsonDocument::fromJson(cache.readAll(), &error).object();
  QCOMPARE(error.error, QJsonParseError::NoError);
  // 1500 different names and Odd. The name served three times counts once, and the unusable name
  // is not in the cache.
  QCOMPARE(cached.size(), 1501);
  this->Server->stop();
  QScopedPointer<qTarnelExtensionsManagerModel> next(this->newModel());
  QVERIFY(next->updateExtensionsMetadataFromServer(false, false));
  for (int index = 0; index < 1500; ++index)
  {
    const QString name = QString(index % 3 ? "Extension%1" : "extension%1").arg(index, 4, 10, QLatin1Char('0'));
    QCOMPARE(next->extensionMetadata(name, qTarnelExtensionsManagerModel::MetadataFromServer),
      general->extensionMetadata(name, qTarnelExtensionsManagerModel::MetadataFromServer));
  }
  QCOMPARE(next->extensionMetadata("Odd", qTarnelExtensionsManagerModel::MetadataFromServer),
    general->extensionMetadata("Odd", qTarnelExtensionsManagerModel::MetadataFromServer));
}

void qTarnelExtensionsCatalogueTest::brokenLongAnswerChangesNothing_data()
{
  // The text to look for and what replaces it. An empty replacement cuts the answer off at that
  // place, except for "[", which is removed so that the records no longer stand in a list.
  QTest::addColumn<QString>("broken");
  QTest::addColumn<QString>("replacement");

  // A record in the middle of a long answer is spoilt.
  QTest::newRow("a word cut short") << "\"revision\":\"600\""
                                    << "\"revision\":tru";
  QTest::newRow("a text not closed") << "\"revision\":\"600\"}"
                                     << "\"revision\":\"600}";
  QTest::newRow("a brace too many") << "\"revision\":\"600\""
                                    << "\"revision\":\"600\"}";
  QTest::newRow("a list closed early") << "\"revision\":\"600\""
                                       << "\"revision\":\"600\"]";
  QTest::newRow("records not in a list") << "["
                                         << "";
  QTest::newRow("the answer cut short") << "\"revision\":\"900\""
                                        << "";
}

void qTarnelExtensionsCatalogueTest::brokenLongAnswerChangesNothing()
{
  QFETCH(QString, broken);
  QFETCH(QString, replacement);
  QSettings().setValue("Extensions/Bookmarked", QStringList{ "Hello", "World" });
  QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
  // A good answer first, so that there is a listing and a cache which the spoilt answer could
  // damage.
  QVERIFY(model->updateExtensionsMetadataFromServer(true, true));
  QVERIFY(model->lastUpdateTimeExtensionsMetadataFromServer().isValid());
  QFile cache(this->InstallPath + "/ExtensionsMetadataFromServer.json");
  QVERIFY(cache.open(QIODevice::ReadOnly));
  const QByteArray cached = cache.readAll();
  cache.close();

  QJsonArray records;
  for (int index = 0; index < 1200; ++index)
  {
    // Record 300 carries the name Hello with revision 300 and lies before the spoilt place in the
    // middle. Should part of the answer be taken over, Hello would show 300 in place of 1.
    const QString name = index == 300 ? "Hello" : QString("Extension%1").arg(index);
    records.append(QJsonObject{ { "_id", QString("id-%1").arg(index) },
      { "meta", QJsonObject{ { "baseName", name }, { "revision", QString::number(index) } } } });
  }
  QString text = QString::fromUtf8(QJsonDocument(records).toJson(QJsonDocument::Compact));
  // The search starts a quarter of the way in, so the place found lies well inside the answer: the
  // revision 600 of 1200 is about half-way. The opening bracket is the first character and is
  // searched for from the start.
  const int at = text.indexOf(broken, broken == "[" ? 0 : text.size() / 4);
  QVERIFY(at >= 0);
  text = replacement.isEmpty() && broken != "[" ? text.left(at) : text.replace(at, broken.size(), replacement);
  // The server sends this text as it is in place of its list of records, which allows an answer
  // that is not valid JSON.
  this->Server->Config["records_text"] = text;
  this->Server->write();

  QSignalSpy log(model.data(), SIGNAL(messageLogged(QString, ctkErrorLogLevel::LogLevels)));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to download extension metadata from server"));
  QVERIFY(!model->updateExtensionsMetadataFromServer(true, true));
  // Refused once, with its reason (no later word of a time-out).
  const QStringList messages = criticalMessages(log);
  QVERIFY2(messages.size() == 1 && messages.at(0).startsWith("Failed to download extension metadata from server: "),
    qPrintable(messages.join("\n")));
  // The listing and its cache are those of the last good answer.
  QCOMPARE(model->model()->rowCount(), 2);
  QCOMPARE(model->extensionMetadata("Hello").value("revision").toString(), QString("1"));
  QCOMPARE(
    model->extensionMetadata("Hello", qTarnelExtensionsManagerModel::MetadataFromServer).value("revision").toString(),
    QString("1"));
  // Extension5 stands intact near the start of the refused answer. It must not appear, as an
  // answer is taken as a whole or not at all.
  QVERIFY(model->extensionMetadata("Extension5", qTarnelExtensionsManagerModel::MetadataFromServer).isEmpty());
  QVERIFY(cache.open(QIODevice::ReadOnly));
  // Compared byte for byte: the cache was not even written again with the same content.
  QCOMPARE(cache.readAll(), cached);
}

void qTarnelExtensionsCatalogueTest::cellsKeepTheirValues()
{
  QSettings().setValue("Extensions/Bookmarked", QStringList{ "Hello", "World" });
  QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
  QVERIFY(model->updateExtensionsMetadataFromServer(true, true));
  const QStandardItemModel* items = model->model();
  // The column is worked out from the role's number, as roles are numbered from Qt::UserRole + 1
  // in column order.
  const int enabledColumn = items->roleNames().key("enabled") - Qt::UserRole - 1;
  const QModelIndex name = items->index(0, 1);
  QCOMPARE(name.data().toString(), QString("Hello"));
  QCOMPARE(name.data(Qt::EditRole).toString(), QString("Hello"));
  QCOMPARE(items->itemData(name).value(Qt::DisplayRole).toString(), QString("Hello"));
  QCOMPARE(items->sibling(1, 1, name).data().toString(), QString("World"));
  // An index below a cell is not valid: the model is a flat table without children.
  QVERIFY(!items->index(0, 1, name).isValid());

  // A value set is given back as it was set, and told once.
  QSignalSpy changed(items, SIGNAL(dataChanged(QModelIndex, QModelIndex, QVector<int>)));
  model->setExtensionEnabled("Hello", false);
  const QModelIndex enabled = items->index(0, enabledColumn);
  // The value comes back as a bool and not as the text "false", so a caller can rely on the type
  // it stored.
  QCOMPARE(enabled.data().userType(), int(QMetaType::Bool));
  QCOMPARE(enabled.data().toBool(), false);
  QCOMPARE(changed.count(), 1);
  QCOMPARE(changed.at(0).at(0).toModelIndex(), enabled);
  model->setExtensionEnabled("Hello", false);
  // Setting the value it already has sends no second signal, which spares the views a needless
  // redraw.
  QCOMPARE(changed.count(), 1);
  QVERIFY(!model->isExtensionEnabled("Hello"));
  QVERIFY(model->isExtensionEnabled("World"));

  // The cells are read-only through the item model.
  QStandardItemModel* writable = const_cast<QStandardItemModel*>(items);
  QVERIFY(!writable->setData(name, "Other"));
  QVERIFY(!writable->setItemData(name, { { Qt::DisplayRole, "Other" } }));
  QCOMPARE(name.data().toString(), QString("Hello"));
  QCOMPARE(changed.count(), 1);
}

void qTarnelExtensionsCatalogueTest::cacheThatCannotBeWritten()
{
  // A folder where the cache file would go: the listing still shows the
  // catalogue, says the cache was not written and leaves the folder alone.
  const QString cacheFile = this->InstallPath + "/ExtensionsMetadataFromServer.json";
  // The folder gets a subfolder so that it is not empty: neither renaming a file over it nor
  // removing it as an empty folder can succeed.
  QVERIFY(QDir().mkpath(cacheFile + "/inside"));
  // An old cache of this server that the settings name: it is not taken for
  // the new one.
  writeSettings(this->SettingsFile, "Extensions/MetadataFromServerUrl", this->Server->url());
  QSettings().setValue("Extensions/Bookmarked", QStringList{ "Hello", "World" });
  QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
  QSignalSpy log(model.data(), SIGNAL(messageLogged(QString, ctkErrorLogLevel::LogLevels)));
  QSignalSpy updated(model.data(), SIGNAL(modelUpdated()));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to write the extensions catalogue cache"));
  // The query counts as a success, because the catalogue did arrive; only keeping it for the next
  // start fails.
  QVERIFY(model->updateExtensionsMetadataFromServer(true, true));
  QCOMPARE(updated.count(), 1);
  QCOMPARE(model->model()->rowCount(), 2);
  QCOMPARE(model->extensionMetadata("World").value("revision").toString(), QString("7"));
  // Said once the write has ended (the listing does not wait for it).
  QTRY_COMPARE(criticalMessages(log), QStringList{ "Failed to write the extensions catalogue cache " + cacheFile });
  QVERIFY(QFileInfo(cacheFile + "/inside").isDir());
  // The time of the query is kept all the same, no server is named for a
  // cache that is not there, and no temporary file stays.
  QVERIFY(model->lastUpdateTimeExtensionsMetadataFromServer().isValid());
  QVERIFY(!QSettings(this->SettingsFile, QSettings::IniFormat).contains("Extensions/MetadataFromServerUrl"));
  QCOMPARE(QDir(this->InstallPath).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void qTarnelExtensionsCatalogueTest::cacheThatCannotBeParsed_data()
{
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<int>("offset"); // where the reading stops; -1: no problem
  QTest::newRow("sound") << QByteArray("{\n  \"Hello\": { \"revision\": \"1\" }\n}\n") << -1;
  // The third line's stray text: its offset counts the two lines before it.
  QTest::newRow("trailing text") << QByteArray("{\n  \"Hello\": { \"revision\": \"1\" }\n} stray\n") << 35;
  // The text is 30 bytes long and the offset is 30: reading stops where the text ends, not at the
  // brace that was left open.
  QTest::newRow("cut short") << QByteArray("{\n  \"Hello\": { \"revision\": \"1\"") << 30;
  QTest::newRow("first byte") << QByteArray("]") << 0;
}

void qTarnelExtensionsCatalogueTest::cacheThatCannotBeParsed()
{
  QFETCH(QByteArray, text);
  QFETCH(int, offset);
  QTemporaryDir folder;
  const QString settingsFile = folder.filePath("settings.ini");
  // load() is given the same address as the one stored here; a cache recorded for another server
  // is not used. The function is called directly, so neither a model nor the server takes part.
  writeSettings(settingsFile, "Extensions/MetadataFromServerUrl", "http://catalogue.example");
  const QString cacheFile = folder.filePath("ExtensionsMetadataFromServer.json");
  QFile file(cacheFile);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(text);
  file.close();
  QString problem;
  const QMap<QString, QVariantMap> cached =
    qTarnelExtensionsCatalogueCache::load(settingsFile, "http://catalogue.example", cacheFile, problem);
  if (offset < 0)
  {
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(cached.value("Hello").value("revision").toString(), QString("1"));
    return;
  }
  QVERIFY(cached.isEmpty());
  // For the row with trailing text, the first line takes 2 bytes and the second 31, so the third
  // starts at 33. Its brace and space fill 33 and 34, which puts the stray text at 35.
  const QString start = QString("Failed to parse %1: error at %2: ").arg(cacheFile).arg(offset);
  QVERIFY2(problem.startsWith(start), qPrintable(problem));
  // Then the reader's own account of it.
  QVERIFY2(problem.mid(start.size()).startsWith("not a JSON document"), qPrintable(problem));
}

void qTarnelExtensionsCatalogueTest::installDownloadsVerifiesAndInstalls()
{
  QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
  QSignalSpy installed(model.data(), SIGNAL(extensionInstalled(QString)));
  QSignalSpy progress(model.data(), SIGNAL(installDownloadProgress(QString, qlonglong, qlonglong)));
  QSignalSpy tasks(model.data(), SIGNAL(activeTasksChanged()));
  QVERIFY(model->updateExtensionsMetadataFromServer(true, true));
  // The last argument is false here, so the call returns while the download is still under way.
  // That is what allows the running task to be looked at.
  QVERIFY(model->downloadAndInstallExtensionByName("Hello", true, false));
  QCOMPARE(model->activeTasks(), QStringList{ "install Hello extension" });
  // Scripts read the tasks as a property, told of changes by its signal.
  QCOMPARE(model->property("activeTasks").toStringList(), QStringList{ "install Hello extension" });
  const QMetaObject* meta = model->metaObject();
  const QMetaProperty tasksProperty = meta->property(meta->indexOfProperty("activeTasks"));
  QVERIFY(tasksProperty.hasNotifySignal());
  QCOMPARE(tasksProperty.notifySignal().methodSignature(), QByteArray("activeTasksChanged()"));
  QVERIFY(model->waitForAllTasksCompletion(10000));
  QVERIFY(model->activeTasks().isEmpty());
  QVERIFY(model->property("activeTasks").toStringList().isEmpty());
  // One change when the task was added and one when it ended.
  QCOMPARE(tasks.count(), 2);
  QCOMPARE(installed.count(), 1);
  QVERIFY(progress.count() >= 1);
  QCOMPARE(progress.last().at(0).toString(), QString("Hello"));

  QVERIFY(model->isExtensionInstalled("Hello"));
  QVERIFY(!model->isExtensionInstalled("World"));
  const QString moduleFolder = this->InstallPath + "/Hello/lib/Tarnel-5.12/qt-scripted-modules";
  QVERIFY(QFile::exists(moduleFolder + "/Hello.py"));
  QVERIFY(QFile::exists(this->InstallPath + "/Hello.tnlext"));
  const QVariantMap description =
    qTarnelExtensionsManagerModel::parseExtensionDescriptionFile(this->InstallPath + "/Hello.tnlext");
  // The id and the archive's name are not in the description inside the archive, which has only a
  // revision and the dependencies. The file beside the tree is thus completed with what the
  // catalogue knows.
  QCOMPARE(description.value("extension_id").toString(), QString("id-Hello"));
  QCOMPARE(description.value("archivename").toString(), QString("Hello-1.zip"));
  QCOMPARE(description.value("revision").toString(), QString("1"));

  // The module folder reaches the settings read at the next start.
  QSettings settings(this->SettingsFile, QSettings::IniFormat);
  QCOMPARE(settings.value("Modules/AdditionalPaths").toStringList(), QStringList{ moduleFolder });
  QCOMPARE(qTarnelExtensionsManagerModel::readArrayValues(settings, "PYTHONPATH", "path"), QStringList{ moduleFolder });

  // The next start lists it, installed and loaded.
  QScopedPointer<qTarnelExtensionsManagerModel> next(this->newModel());
  // Marks the installed and enabled extensions as loaded in this run. From here on an extension
  // cannot be removed or replaced at once but has to be scheduled.
  next->aboutToLoadExtensions();
  QCOMPARE(next->installedExtensions(), QStringList{ "Hello" });
  QVERIFY(next->isExtensionLoaded("Hello"));
  QVERIFY(next->isExtensionEnabled("Hello"));

  // Installing it again is refused without touching it.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("already installed"));
  // The archive does not exist, yet the warning is about the extension being installed: the
  // refusal comes before the file is looked at.
  QVERIFY(!next->installExtension("Hello", QVariantMap(), "/nonexistent.zip"));
  QVERIFY(QFile::exists(moduleFolder + "/Hello.py"));
}

void qTarnelExtensionsCatalogueTest::refusedDownloads_data()
{
  QTest::addColumn<QString>("change");
  QTest::addColumn<QString>("message");
  QTest::newRow("wrong checksum") << "checksum"
                                  << "the catalogue expects";
  QTest::newRow("no checksum") << "no_checksum"
                               << "no checksum";
  // The connection closes half-way through the archive.
  QTest::newRow("truncated download") << "truncate"
                                      << "bytes arrived, the archive is incomplete";
  QTest::newRow("entry with ..") << "dotdot"
                                 << "Failed to extract";
  QTest::newRow("absolute entry") << "absolute"
                                  << "Failed to extract";
  // An archive of another extension, with the checksum of that archive.
  QTest::newRow("another extension's archive") << "other"
                                               << "Refusing to install Hello extension: archive ";
  QTest::newRow("archive without a description") << "undescribed"
                                                 << "holds no description file of it";
  // The server sends a byte every half second: the idle time-out never ends it.
  QTest::newRow("a byte every half second") << "drip"
                                            << "did not complete its answer within 2 s";
  // The same under a minimum rate: given up long before the overall limit.
  QTest::newRow("under the minimum rate") << "trickle"
                                          << "Too slow: ";
}

void qTarnelExtensionsCatalogueTest::refusedDownloads()
{
  QFETCH(QString, change);
  QFETCH(QString, message);
  QJsonObject hello = extension("Hello", "1");
  QJsonObject entries = hello.value("entries").toObject();
  // A path outside the install folder but inside the test's own folder, so an entry that did
  // escape would be found by the checks and removed with the folder.
  const QString outside = this->Folder->filePath("escaped.txt");
  if (change == "checksum")
  {
    // A well-formed SHA-512 of other data. It has the right length and can only be refused by
    // comparing it with the archive.
    hello["checksum"] = QString(QCryptographicHash::hash("other", QCryptographicHash::Sha512).toHex());
  }
  else if (change == "no_checksum")
  {
    hello["no_checksum"] = true;
  }
  else if (change == "truncate")
  {
    // Enough data that half of it is a real cut.
    entries.insert("Hello-linux-amd64/lib/Tarnel-5.12/qt-scripted-modules/big.txt", QString(200000, 'x'));
    hello["truncate"] = true;
  }
  else if (change == "dotdot")
  {
    entries.insert("Hello-linux-amd64/../../escaped.txt", "outside");
  }
  else if (change == "absolute")
  {
    entries.insert(outside, "outside");
  }
  else if (change == "other")
  {
    // The record still says Hello, and the server's checksum fits the archive it sends. Only the
    // description inside tells that it belongs to World.
    entries = extension("World", "7").value("entries").toObject();
  }
  else if (change == "undescribed")
  {
    entries.remove("Hello-linux-amd64/share/Tarnel-5.12/Hello.tnlext");
  }
  else if (change == "drip" || change == "trickle")
  {
    hello["drip"] = true;
  }
  hello["entries"] = entries;
  this->Server->setExtensions(QJsonArray{ hello });

  QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
  model->setDownloadTimeOut(2000);
  if (change == "trickle")
  {
    // The overall limit is moved out to 60 s so that it cannot be what ends the download. At a
    // byte every half second about 3 bytes arrive in 1.5 s, where 100 bytes per second would be
    // 150.
    model->setDownloadTimeOut(60000);
    model->setDownloadMinimumRate(100);
    model->setDownloadMinimumRatePeriod(1500);
  }
  QSignalSpy log(model.data(), SIGNAL(messageLogged(QString, ctkErrorLogLevel::LogLevels)));
  QSignalSpy installed(model.data(), SIGNAL(extensionInstalled(QString)));
  QVERIFY(model->updateExtensionsMetadataFromServer(true, true));
  QElapsedTimer timer;
  timer.start();
  model->downloadAndInstallExtensionByName("Hello", true, true);
  // Well below the 60 s of the slow row, so a pass shows that the minimum rate ended the download
  // and not the overall limit.
  QVERIFY(timer.elapsed() < 30000);
  QVERIFY(model->activeTasks().isEmpty());
  QCOMPARE(installed.count(), 0);
  QVERIFY(!model->isExtensionInstalled("Hello"));
  QVERIFY(!QFile::exists(this->InstallPath + "/Hello"));
  QVERIFY(!QFile::exists(this->InstallPath + "/Hello.tnlext"));
  QVERIFY(!QFile::exists(outside));
  QVERIFY(!QFile::exists(this->Folder->filePath("escaped.txt")));
  QVERIFY(
    QSettings(this->SettingsFile, QSettings::IniFormat).value("Modules/AdditionalPaths").toStringList().isEmpty());
  const QStringList problems = criticalMessages(log);
  // The expected text may stand anywhere in a message. On a failure all the messages are shown, so
  // that the actual reason can be read.
  QVERIFY2(problems.filter(message).size() >= 1, qPrintable(problems.join("\n")));
  if (change == "truncate")
  {
    QVERIFY2(halfOfTheArchiveArrived(problems.filter(message).at(0)), qPrintable(problems.join("\n")));
  }
  if (change == "other")
  {
    QVERIFY2(problems.filter(message).at(0).endsWith(" is that of the World extension"),
      qPrintable(problems.join("\n")));
    QVERIFY(!QFile::exists(this->InstallPath + "/World"));
  }
  if (change == "trickle")
  {
    const QString url = this->Server->url() + "/api/v1/file/file-Hello-1/download";
    // The address contains characters with a meaning in regular expressions, such as the dots, and
    // is escaped for that reason. One digit for the bytes received fits the few that arrive in 1.5
    // s.
    QVERIFY2(QRegularExpression("^Failed downloading: " + QRegularExpression::escape(url) +
                                " \\(Too slow: " + QRegularExpression::escape(url) +
                                " sent [0-9] bytes in 1.5 s, under the minimum of 100 bytes per second")
               .match(problems.filter(message).at(0))
               .hasMatch(),
      qPrintable(problems.join("\n")));
  }
  if (change == "drip")
  {
    const QString url = this->Server->url() + "/api/v1/file/file-Hello-1/download";
    QVERIFY2(problems.filter(message).at(0).startsWith(
               "Failed downloading: " + url + " (Timed out: " + url + " did not complete its answer within 2 s: "),
      qPrintable(problems.join("\n")));
  }
  // Nothing half-extracted stays beside the install folder, no archive in
  // the temporary folder.
  QCOMPARE(QDir(this->InstallPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
  // The temporary folder is shared with other programs, so only files named after this archive are
  // looked for, including those with something appended to the name.
  QCOMPARE(QDir(QDir::tempPath()).entryList(QStringList{ "Hello-1.zip*" }, QDir::Files | QDir::Hidden), QStringList());
}

void qTarnelExtensionsCatalogueTest::serverThatDoesNotAnswer_data()
{
  QTest::addColumn<QString>("mode");
  QTest::addColumn<QString>("reason");
  QTest::newRow("nobody listening") << ""
                                    << "Connection refused";
  QTest::newRow("accepts, never answers") << "silent"
                                          << "sent nothing for 1.5 s";
  // Each byte comes well within the idle time-out: only the overall one ends it.
  QTest::newRow("a byte every half second") << "drip"
                                            << "did not complete its answer within 2.5 s";
}

void qTarnelExtensionsCatalogueTest::serverThatDoesNotAnswer()
{
  QFETCH(QString, mode);
  QFETCH(QString, reason);
  // An empty mode stands for a server that is gone. Its port was valid a moment ago and now has no
  // listener, which gives a refused connection.
  if (mode.isEmpty())
  {
    this->Server->stop();
  }
  else
  {
    this->Server->Config["mode"] = mode;
    this->Server->write();
  }
  QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
  // The idle limit is the shorter one. A silent server runs into it after 1.5 s; a byte every 0.5
  // s keeps resetting it, so that row ends at the overall 2.5 s. Both times appear in the expected
  // messages.
  model->setNetworkTimeOut(1500);
  model->setNetworkOverallTimeOut(2500);
  QSignalSpy log(model.data(), SIGNAL(messageLogged(QString, ctkErrorLogLevel::LogLevels)));
  QSignalSpy completed(model.data(), SIGNAL(updateExtensionsMetadataFromServerCompleted(bool)));
  QElapsedTimer timer;
  timer.start();
  QVERIFY(!model->updateExtensionsMetadataFromServer(true, true));
  QVERIFY(timer.elapsed() < 30000);
  QCOMPARE(completed.count(), 1);
  QCOMPARE(completed.at(0).at(0).toBool(), false);
  const QStringList failures = criticalMessages(log).filter("Failed to download extension metadata from server: ");
  QCOMPARE(failures.size(), 1);
  QVERIFY2(failures.at(0).endsWith(reason), qPrintable(failures.at(0)));
  // Without a catalogue there is no record to take the archive's address from, so an installation
  // by name is refused too.
  QVERIFY(!model->downloadAndInstallExtensionByName("Hello", true, true));
  QVERIFY(!QFile::exists(this->InstallPath + "/Hello"));
}

void qTarnelExtensionsCatalogueTest::updateInstalledAtNextStart()
{
  {
    QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
    QVERIFY(model->updateExtensionsMetadataFromServer(true, true));
    QVERIFY(model->downloadAndInstallExtensionByName("Hello", true, true));
    QVERIFY(model->isExtensionInstalled("Hello"));
  }
  // The catalogue gets revision 2.
  this->Server->setExtensions(QJsonArray{ extension("Hello", "2", "NA", "class Y: pass\n"), extension("World", "7") });

  QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
  // With Hello loaded, its files must not change under the running program. The update is
  // therefore downloaded now and put in place by the next start.
  model->aboutToLoadExtensions();
  QVERIFY(model->updateExtensionsMetadataFromServer(true, true));
  QSignalSpy available(model.data(), SIGNAL(extensionUpdateAvailable(QString)));
  model->checkForExtensionsUpdates();
  QCOMPARE(available.count(), 1);
  QCOMPARE(model->availableUpdateExtensions(), QStringList{ "Hello" });
  QCOMPARE(model->property("availableUpdateExtensions").toStringList(), QStringList{ "Hello" });
  const QMetaObject* meta = model->metaObject();
  const QMetaProperty updatesProperty = meta->property(meta->indexOfProperty("availableUpdateExtensions"));
  QCOMPARE(updatesProperty.notifySignal().methodSignature(), QByteArray("modelUpdated()"));
  QSignalSpy scheduled(model.data(), SIGNAL(extensionScheduledForUpdate(QString)));
  QVERIFY(model->scheduleExtensionForUpdate("Hello"));
  QVERIFY(model->scheduleExtensionForUpdate("Hello")); // one download only
  // The second request found the download already under way and was satisfied with it; the count
  // of the signal below confirms this.
  QCOMPARE(model->activeTasks().size(), 1);
  QVERIFY(model->waitForAllTasksCompletion(10000));
  QCOMPARE(scheduled.count(), 1);
  QCOMPARE(model->scheduledForUpdateExtensions(), QStringList{ "Hello" });
  // Nothing changes in this run.
  const QString moduleFile = this->InstallPath + "/Hello/lib/Tarnel-5.12/qt-scripted-modules/Hello.py";
  QFile before(moduleFile);
  QVERIFY(before.open(QIODevice::ReadOnly));
  QCOMPARE(before.readAll(), QByteArray("class X: pass\n"));
  before.close();

  // The next start replaces it.
  QScopedPointer<qTarnelExtensionsManagerModel> next(this->newModel());
  QStringList updated;
  // Called on a model whose extensions are not loaded yet, which is the moment when their files
  // can be replaced.
  QVERIFY(next->updateScheduledExtensions(updated));
  QCOMPARE(updated, QStringList{ "Hello" });
  QVERIFY(next->scheduledForUpdateExtensions().isEmpty());
  QFile after(moduleFile);
  QVERIFY(after.open(QIODevice::ReadOnly));
  QCOMPARE(after.readAll(), QByteArray("class Y: pass\n"));
  QCOMPARE(
    next->extensionMetadata("Hello", qTarnelExtensionsManagerModel::MetadataFromInstalled).value("revision").toString(),
    QString("2"));
  // A package that has been installed is removed. Left behind, it would be found again at a later
  // start.
  QVERIFY(QDir(this->InstallPath + "/.updates").entryList(QDir::Files).isEmpty());
}

void qTarnelExtensionsCatalogueTest::updateCheckTakesTheServerRevisionWhereTheInstalledHasNone()
{
  {
    QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
    QVERIFY(model->updateExtensionsMetadataFromServer(true, true));
    QVERIFY(model->downloadAndInstallExtensionByName("Hello", true, true));
    QVERIFY(model->isExtensionInstalled("Hello"));
  }
  // The installed description loses its revision; the catalogue gets revision 2.
  const QString descriptionFile = this->InstallPath + "/Hello.tnlext";
  // The file is read, changed and written back by the model's own functions, so it stays a proper
  // description that merely lacks one value.
  QVariantMap description = qTarnelExtensionsManagerModel::parseExtensionDescriptionFile(descriptionFile);
  QVERIFY(description.remove("revision") > 0);
  QVERIFY(qTarnelExtensionsManagerModel::writeExtensionDescriptionFile(descriptionFile, description));
  this->Server->setExtensions(QJsonArray{ extension("Hello", "2"), extension("World", "7") });

  QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
  QVERIFY(model->updateExtensionsMetadataFromServer(true, true));
  QVERIFY(model->isExtensionInstalled("Hello"));
  QVERIFY(model->extensionMetadata("Hello", qTarnelExtensionsManagerModel::MetadataFromInstalled)
            .value("revision")
            .toString()
            .isEmpty());
  // The installed values win where they are given: without an installed
  // revision the check compares the server's with itself.
  QSignalSpy available(model.data(), SIGNAL(extensionUpdatesAvailable(bool)));
  model->checkForExtensionsUpdates();
  QCOMPARE(available.count(), 1);
  QCOMPARE(available.at(0).at(0).toBool(), false);
  QVERIFY(!model->isExtensionUpdateAvailable("Hello"));
}

void qTarnelExtensionsCatalogueTest::updateCutShortChangesNothing()
{
  {
    QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
    QVERIFY(model->updateExtensionsMetadataFromServer(true, true));
    QVERIFY(model->downloadAndInstallExtensionByName("Hello", true, true));
  }
  // Revision 2's archive: the connection closes half-way through.
  QJsonObject hello = extension("Hello", "2", "NA", "class Y: pass\n");
  QJsonObject entries = hello.value("entries").toObject();
  // 200,000 characters that are stored uncompressed make the archive larger than the minimum that
  // halfOfTheArchiveArrived() asks for.
  entries.insert("Hello-linux-amd64/lib/Tarnel-5.12/qt-scripted-modules/big.txt", QString(200000, 'x'));
  hello["entries"] = entries;
  hello["truncate"] = true;
  this->Server->setExtensions(QJsonArray{ hello });

  QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
  model->aboutToLoadExtensions();
  QVERIFY(model->updateExtensionsMetadataFromServer(true, true));
  model->checkForExtensionsUpdates();
  QCOMPARE(model->availableUpdateExtensions(), QStringList{ "Hello" });
  QCOMPARE(model->property("availableUpdateExtensions").toStringList(), QStringList{ "Hello" });
  const QMetaObject* meta = model->metaObject();
  const QMetaProperty updatesProperty = meta->property(meta->indexOfProperty("availableUpdateExtensions"));
  QCOMPARE(updatesProperty.notifySignal().methodSignature(), QByteArray("modelUpdated()"));
  QSignalSpy log(model.data(), SIGNAL(messageLogged(QString, ctkErrorLogLevel::LogLevels)));
  QSignalSpy scheduled(model.data(), SIGNAL(extensionScheduledForUpdate(QString)));
  // True says that the download was started. Its failure comes later, when the task ends, and is
  // then found in the log.
  QVERIFY(model->scheduleExtensionForUpdate("Hello"));
  QVERIFY(model->waitForAllTasksCompletion(10000));
  const QStringList problems = criticalMessages(log);
  QCOMPARE(problems.size(), 1);
  QVERIFY2(problems.at(0).startsWith("Failed downloading Hello extension from " + this->Server->url()),
    qPrintable(problems.at(0)));
  QVERIFY2(halfOfTheArchiveArrived(problems.at(0)), qPrintable(problems.at(0)));
  // Nothing kept for the next start.
  QCOMPARE(scheduled.count(), 0);
  QVERIFY(model->scheduledForUpdateExtensions().isEmpty());
  QVERIFY(QDir(this->InstallPath + "/.updates").entryList(QDir::Files | QDir::Hidden).isEmpty());
  QScopedPointer<qTarnelExtensionsManagerModel> next(this->newModel());
  QStringList updated;
  // Having nothing to update is a success, with an empty list.
  QVERIFY(next->updateScheduledExtensions(updated));
  QVERIFY(updated.isEmpty());
  QFile module(this->InstallPath + "/Hello/lib/Tarnel-5.12/qt-scripted-modules/Hello.py");
  QVERIFY(module.open(QIODevice::ReadOnly));
  QCOMPARE(module.readAll(), QByteArray("class X: pass\n"));
  QCOMPARE(
    next->extensionMetadata("Hello", qTarnelExtensionsManagerModel::MetadataFromInstalled).value("revision").toString(),
    QString("1"));
}

void qTarnelExtensionsCatalogueTest::updateKilledAtAnyMomentLeavesAWorkingExtension()
{
  // Revision 1 installed, revision 2 downloaded and scheduled; the next
  // start, which puts it in place, is killed at moments spread over its run.
  // Whatever the moment, the extension that stays is whole (the old one or
  // the new one), and the start after it completes the update and leaves
  // nothing behind.
  // (The folder changes with each preparation.)
  auto moduleFile = [this]() { return this->InstallPath + "/Hello/lib/Tarnel-5.12/qt-scripted-modules/Hello.py"; };
  auto partFile = [this](int index) { return this->InstallPath + QString("/Hello/share/data/part%1.txt").arg(index); };
  // Twelve files of 400,000 bytes, 4.8 MB in all, make the update last long enough for kills at
  // fractions of its time to fall inside it.
  const int parts = 12;
  const int partSize = 400000;
  // Begins again with a new folder and server each time, which is why the two lambdas above work
  // out their paths on every call. A failing check inside this lambda leaves the lambda and not
  // the test.
  auto prepare = [&]() {
    this->cleanup();
    this->init();
    this->Server->setExtensions(QJsonArray{ withLargeFiles(extension("Hello", "1"), parts, partSize) });
    {
      QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
      QVERIFY(model->updateExtensionsMetadataFromServer(true, true));
      QVERIFY(model->downloadAndInstallExtensionByName("Hello", true, true));
    }
    this->Server->setExtensions(
      QJsonArray{ withLargeFiles(extension("Hello", "2", "NA", "class Y: pass\n"), parts, partSize) });
    QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
    model->aboutToLoadExtensions();
    QVERIFY(model->updateExtensionsMetadataFromServer(true, true));
    model->checkForExtensionsUpdates();
    QVERIFY(model->scheduleExtensionForUpdate("Hello"));
    QVERIFY(model->waitForAllTasksCompletion(20000));
    QCOMPARE(model->scheduledForUpdateExtensions(), QStringList{ "Hello" });
  };
  // The next start in a child, killed \a delay microseconds after it began
  // (not killed when negative); how long it took to finish its update (the
  // child's exit, slow under the sanitizers, is not counted).
  auto start = [this](long delay, bool& killed) -> qint64 {
    // The child reports through this pipe as soon as its update is done, so the measured time does
    // not include the end of the process.
    int done[2];
    if (::pipe(done) != 0)
    {
      return -1;
    }
    QElapsedTimer timer;
    timer.start();
    const pid_t child = ::fork();
    if (child == 0)
    {
      ::close(done[0]);
      // Not deleted, because the child leaves by _exit(). That also skips the destructors of the
      // fixture it was copied from, which would otherwise kill the server and delete the folder
      // the parent is still using.
      qTarnelExtensionsManagerModel* model = this->newModel();
      QStringList updated;
      const bool ok = model->updateScheduledExtensions(updated) && updated == QStringList{ "Hello" };
      const char mark = ok ? '1' : '0';
      const ssize_t written = ::write(done[1], &mark, 1);
      ::_exit(ok && written == 1 ? 0 : 1);
    }
    ::close(done[1]);
    int status = 0;
    qint64 finished = -1;
    if (delay >= 0)
    {
      // Splits microseconds into seconds and nanoseconds: 1,500,000 becomes 1 s and 500,000,000
      // ns.
      const timespec pause{ delay / 1000000, (delay % 1000000) * 1000 };
      ::nanosleep(&pause, nullptr);
      ::kill(child, SIGKILL);
    }
    else
    {
      char mark = 0;
      // Blocks until the mark arrives. The parent has closed its own writing end, so a child that
      // died without reporting gives an end of file here and not an endless wait.
      if (::read(done[0], &mark, 1) == 1)
      {
        finished = timer.nsecsElapsed() / 1000;
      }
    }
    ::close(done[0]);
    ::waitpid(child, &status, 0);
    // A child that was done before the signal came has ended normally, and the run is then not
    // counted as killed. It has not been waited for before this point, so its number cannot have
    // gone to another process.
    killed = WIFSIGNALED(status);
    if (!killed && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
    {
      return -1;
    }
    return finished >= 0 ? finished : timer.nsecsElapsed() / 1000;
  };
  auto whole = [&](const QByteArray& module) {
    // The text of the module tells the revisions apart. The large files are the same in both, so
    // for them the size is enough to find one that is missing or cut short.
    if (contentOf(moduleFile()) != module)
    {
      return false;
    }
    for (int index = 0; index < parts; ++index)
    {
      if (QFileInfo(partFile(index)).size() != partSize)
      {
        return false;
      }
    }
    return true;
  };

  // The shortest of three whole runs: the first one also warms the caches,
  // and a duration taken from it alone would let the later runs finish
  // before the kills meant to fall inside them.
  bool killed = false;
  qint64 duration = 0;
  for (int run = 0; run < 3; ++run)
  {
    prepare();
    const qint64 elapsed = start(-1, killed);
    QVERIFY2(elapsed > 0, "the update in the child failed");
    QVERIFY(whole("class Y: pass\n"));
    duration = run == 0 ? elapsed : std::min(duration, elapsed);
  }

  int killedRuns = 0;
  // Spread from just after the beginning to just before the end, to hit the unpacking, the
  // exchange of the trees and the clearing up.
  for (const double fraction : { 0.02, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.97 })
  {
    prepare();
    QVERIFY(start(long(duration * fraction), killed) != -1 || killed);
    killedRuns += killed ? 1 : 0;
    const bool old = whole("class X: pass\n");
    QVERIFY2(old || whole("class Y: pass\n"), qPrintable(QString("killed at %1 of the run").arg(fraction)));
    {
      // The extension that stays is listed as installed.
      QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
      // Listed by a model that has not yet run the update step, so this is what the killed run
      // alone has left.
      QCOMPARE(model->installedExtensions(), QStringList{ "Hello" });
    }
    // The next start completes the update.
    QScopedPointer<qTarnelExtensionsManagerModel> next(this->newModel());
    QStringList updated;
    // Succeeds whether there was still work to do or the killed run had already finished the
    // update.
    QVERIFY(next->updateScheduledExtensions(updated));
    QVERIFY(next->scheduledForUpdateExtensions().isEmpty());
    QVERIFY2(whole("class Y: pass\n"), qPrintable(QString("after a kill at %1 of the run").arg(fraction)));
    QCOMPARE(next->extensionMetadata("Hello", qTarnelExtensionsManagerModel::MetadataFromInstalled)
               .value("revision")
               .toString(),
      QString("2"));
    QCOMPARE(QDir(this->InstallPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
      (QStringList{ ".updates", "Hello" }));
    QCOMPARE(QDir(this->InstallPath + "/.updates").entryList(QDir::Files | QDir::Hidden), QStringList());
  }
  // Timing varies, and a run may end before its kill. At least 5 of the 11 have to be killed, or
  // the test would have shown too little.
  QVERIFY2(killedRuns >= 5, qPrintable(QString("only %1 runs were killed").arg(killedRuns)));
}

void qTarnelExtensionsCatalogueTest::updateThatCannotBeInstalledKeepsTheOldOne()
{
  this->installFromTheCatalogue("Hello");
  this->Server->setExtensions(QJsonArray{ extension("Hello", "2", "NA", "class Y: pass\n") });
  QString package;
  {
    QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
    model->aboutToLoadExtensions();
    QVERIFY(model->updateExtensionsMetadataFromServer(true, true));
    model->checkForExtensionsUpdates();
    QVERIFY(model->scheduleExtensionForUpdate("Hello"));
    QVERIFY(model->waitForAllTasksCompletion(10000));
    package = QSettings(this->SettingsFile, QSettings::IniFormat)
                .value("Extensions/ScheduledForUpdate")
                .toMap()
                .value("Hello")
                .toString();
    QVERIFY(QFile::exists(package));
  }
  // The package is damaged on disk before the next start.
  QFile damaged(package);
  QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // The text begins as a zip archive does but has nothing usable after that, so it is the
  // extraction that fails and not the search for the package.
  damaged.write("PK\x03\x04 not an archive");
  damaged.close();

  QScopedPointer<qTarnelExtensionsManagerModel> next(this->newModel());
  QSignalSpy updatedSignal(next.data(), SIGNAL(extensionUpdated(QString)));
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Failed to extract "));
  QStringList updated;
  QVERIFY(!next->updateScheduledExtensions(updated));
  QVERIFY(updated.isEmpty());
  QCOMPARE(updatedSignal.count(), 1);
  // The old extension is in place, listed and still installed; the update
  // stays scheduled.
  QCOMPARE(contentOf(this->InstallPath + "/Hello/lib/Tarnel-5.12/qt-scripted-modules/Hello.py"),
    QByteArray("class X: pass\n"));
  QCOMPARE(next->installedExtensions(), QStringList{ "Hello" });
  QCOMPARE(
    next->extensionMetadata("Hello", qTarnelExtensionsManagerModel::MetadataFromInstalled).value("revision").toString(),
    QString("1"));
  // The failed update is kept for another attempt, and the old extension stays in use until one
  // succeeds.
  QCOMPARE(next->scheduledForUpdateExtensions(), QStringList{ "Hello" });
  QCOMPARE(QDir(this->InstallPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
    (QStringList{ ".updates", "Hello" }));
  QScopedPointer<qTarnelExtensionsManagerModel> after(this->newModel());
  QCOMPARE(after->installedExtensions(), QStringList{ "Hello" });
  // The one module folder is still known to a further start, so the old extension can really be
  // loaded and is not merely listed.
  QCOMPARE(after->extensionModulePaths("Hello").size(), 1);
}

void qTarnelExtensionsCatalogueTest::updateArchiveCutByAFullDiskIsNotScheduled()
{
  this->installFromTheCatalogue("Hello");
  this->Server->setExtensions(
    QJsonArray{ withLargeFiles(extension("Hello", "2", "NA", "class Y: pass\n"), 1, 300000) });
  QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
  model->aboutToLoadExtensions();
  QVERIFY(model->updateExtensionsMetadataFromServer(true, true));
  model->checkForExtensionsUpdates();
  QSignalSpy log(model.data(), SIGNAL(messageLogged(QString, ctkErrorLogLevel::LogLevels)));
  QSignalSpy scheduled(model.data(), SIGNAL(extensionScheduledForUpdate(QString)));
  // Files of this process can grow to 100 kB only, as on a disk that fills
  // up while the archive is written.
  rlimit previous;
  QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  // By default this signal ends a process that writes beyond its limit. Ignored, it makes the
  // write fail with an error, which is how a full disk shows itself.
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = previous;
  // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be set
  // again without special rights.
  limited.rlim_cur = 100000;
  QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  QTest::ignoreMessage(QtCriticalMsg,
    QRegularExpression("^Could not write file: '.*/\\.updates/Hello-2\\.zip' \\(.+\\)$"));
  QVERIFY(model->scheduleExtensionForUpdate("Hello"));
  // The result is kept and checked further down: a failing check here would leave the function
  // with the limit still in force for the tests that follow.
  const bool waited = model->waitForAllTasksCompletion(10000);
  ::setrlimit(RLIMIT_FSIZE, &previous);
  ::signal(SIGXFSZ, oldHandler);
  QVERIFY(waited);
  QCOMPARE(scheduled.count(), 0);
  QVERIFY(model->scheduledForUpdateExtensions().isEmpty());
  QVERIFY(criticalMessages(log).filter("Could not write file: ").size() == 1);
  // No archive, whole or cut, waits for the next start.
  QCOMPARE(QDir(this->InstallPath + "/.updates").entryList(QStringList{ "*.zip*" }, QDir::Files | QDir::Hidden),
    QStringList());
  QScopedPointer<qTarnelExtensionsManagerModel> next(this->newModel());
  QStringList updated;
  QVERIFY(next->updateScheduledExtensions(updated));
  QVERIFY(updated.isEmpty());
  QCOMPARE(contentOf(this->InstallPath + "/Hello/lib/Tarnel-5.12/qt-scripted-modules/Hello.py"),
    QByteArray("class X: pass\n"));
}

void qTarnelExtensionsCatalogueTest::extractionLeftoversOfEndedProcessesRemoved()
{
  this->installFromTheCatalogue("Hello");
  const QString host = markHost();
  // A mark is the host's name and a process number joined by '-', such as "myhost-4711". It lets a
  // later run find out whether the owner of a folder is still at work.
  const QString ended = QString("%1-%2").arg(host).arg(endedProcess());
  // What killed extractions of ended processes left: a half-extracted
  // archive of World, and, for Hello, its installed tree moved aside with no
  // tree in place.
  const QString worldLeftover = this->InstallPath + "/World-XXXXXX-" + ended;
  QVERIFY(QDir().mkpath(worldLeftover + "/archive/World-linux-amd64/lib"));
  const QString helloLeftover = this->InstallPath + "/Hello-XXXXXX-" + ended;
  QVERIFY(QDir().mkpath(helloLeftover));
  // This is the state in the middle of an exchange: the old tree has been moved away and the new
  // one is not there yet. The only whole copy now lies in the leftover, so it must be put back
  // before the leftover is removed.
  QVERIFY(QDir().rename(this->InstallPath + "/Hello", helloLeftover + "/previous"));
  // One of a running process (this one's parent) and one of another host
  // are not touched.
  const QString running = this->InstallPath + QString("/World-XXXXXX-%1-%2").arg(host).arg(::getppid());
  // The number is that of an ended process here, but it says nothing about a process on another
  // host. Such a folder has to stay.
  const QString elsewhere = this->InstallPath + QString("/World-XXXXXX-otherhost.example-%1").arg(endedProcess());
  QVERIFY(QDir().mkpath(running));
  QVERIFY(QDir().mkpath(elsewhere));
  // Work folders as this version names them ("<prefix><mark>.<random>"): one
  // of an ended process, and one of a running process that is installing
  // Ghost (its tree is in place, its description file not yet written).
  const QString endedWork = this->InstallPath + "/.extension-work-" + ended + ".Ab12Cd";
  QVERIFY(QDir().mkpath(endedWork + "/World/archive/World-linux-amd64/lib"));
  const QString runningWork = this->InstallPath + QString("/.extension-work-%1-%2.Zz9Yy8").arg(host).arg(::getppid());
  QVERIFY(QDir().mkpath(runningWork + "/Ghost"));
  QVERIFY(QDir().mkpath(this->InstallPath + "/Ghost/share/Tarnel-5.12"));
  // The description inside the tree makes Ghost recognisable as an extension, while the one beside
  // the tree is missing. Only the running process's work folder, which names Ghost, tells that the
  // installation is still going on.
  QVERIFY(
    QFile::copy(this->InstallPath + "/Hello.tnlext", this->InstallPath + "/Ghost/share/Tarnel-5.12/Ghost.tnlext"));
  // A folder of the user's that is no extension tree.
  QVERIFY(QDir().mkpath(this->InstallPath + "/Mine/share"));

  // The next start puts Hello back and removes the ended processes' folders.
  QScopedPointer<qTarnelExtensionsManagerModel> next(this->newModel());
  // No update is scheduled; the clearing up is done by this step all the same.
  QVERIFY(next->updateScheduledExtensions());
  QVERIFY(!QFileInfo::exists(endedWork));
  QVERIFY(QFileInfo::exists(runningWork));
  QVERIFY(QFileInfo::exists(this->InstallPath + "/Ghost/share/Tarnel-5.12/Ghost.tnlext"));
  QVERIFY(QFileInfo::exists(this->InstallPath + "/Mine/share"));
  // Once the process that installed it has ended, the tree it left without
  // its description file goes.
  QVERIFY(QDir(runningWork).removeRecursively());
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Ghost: an installation of the Ghost extension that ended"));
  QVERIFY(next->updateScheduledExtensions());
  QVERIFY(!QFileInfo::exists(this->InstallPath + "/Ghost"));
  QVERIFY(QFileInfo::exists(this->InstallPath + "/Mine/share"));
  QCOMPARE(contentOf(this->InstallPath + "/Hello/lib/Tarnel-5.12/qt-scripted-modules/Hello.py"),
    QByteArray("class X: pass\n"));
  QVERIFY(!QFileInfo::exists(helloLeftover));
  QVERIFY(!QFileInfo::exists(worldLeftover));
  QVERIFY(QFileInfo::exists(running));
  QVERIFY(QFileInfo::exists(elsewhere));

  // So does an extraction.
  QVERIFY(QDir().mkpath(worldLeftover + "/archive"));
  QVERIFY(next->updateExtensionsMetadataFromServer(true, true));
  QVERIFY(next->downloadAndInstallExtensionByName("World", true, true));
  QVERIFY(!QFileInfo::exists(worldLeftover));
  // The two that remain are those of the running process and of the other host.
  QCOMPARE(QDir(this->InstallPath).entryList(QStringList{ "*-XXXXXX-*" }, QDir::Dirs | QDir::Hidden).size(), 2);
  QCOMPARE(QDir(this->InstallPath).entryList(QStringList{ ".extension-work-*" }, QDir::Dirs | QDir::Hidden),
    QStringList());
}

void qTarnelExtensionsCatalogueTest::extensionPathsFollowInstallAndUninstall()
{
  // An extension with a command-line module, a program, a loadable module
  // with its Python part and a Qt plug-in.
  QJsonObject tools = extension("Tools", "4");
  QJsonObject entries = tools.value("entries").toObject();
  // Each path is chosen for the list its folder belongs in. The file contents do not matter,
  // because the folders are recognised by their place and their files' names.
  for (const char* file : { "lib/Tarnel-5.12/cli-modules/Tool", "bin/helper", "lib/Tarnel-5.12/libToolsLib.so",
         "lib/Tarnel-5.12/qt-loadable-modules/libqTarnelToolsModule.so",
         "lib/Tarnel-5.12/qt-loadable-modules/Python/tools.py", "lib/QtPlugins/designer/libplugin.so" })
  {
    entries.insert(QString("Tools-linux-amd64/") + file, "x");
  }
  tools["entries"] = entries;
  this->Server->setExtensions(QJsonArray{ tools, extension("Hello", "1") });
  // Folders of the user's own, listed before.
  const QString userModules = this->Folder->filePath("mine/modules");
  const QString userPython = this->Folder->filePath("mine/python");
  QVERIFY(QDir().mkpath(userModules) && QDir().mkpath(userPython));
  {
    QSettings settings(this->SettingsFile, QSettings::IniFormat);
    settings.setValue("Modules/AdditionalPaths", QStringList{ userModules });
    qTarnelExtensionsManagerModel::writeArrayValues(settings, QStringList{ userPython }, "PYTHONPATH", "path");
  }
  const QString root = this->InstallPath + "/Tools/";
  const QString lib = root + "lib/Tarnel-5.12";
  // The expected folders in the expected order. The order counts, as it is the one in which they
  // are searched.
  const QStringList modules{ lib + "/cli-modules", lib + "/qt-loadable-modules", lib + "/qt-scripted-modules" };
  const QStringList libraries{ lib, lib + "/cli-modules", lib + "/qt-loadable-modules" };
  const QStringList programs{ lib + "/cli-modules", root + "bin" };
  const QStringList python{ lib + "/qt-scripted-modules", lib + "/qt-loadable-modules",
    lib + "/qt-loadable-modules/Python" };
  const QStringList plugins{ root + "lib/QtPlugins" };
  auto listed = [this](const QString& group) {
    // The settings are opened anew for each look, so what is read is what the model has stored. An
    // empty group stands for the module folders, which are kept as one list value; the other
    // groups are arrays with a "path" for each entry.
    QSettings settings(this->SettingsFile, QSettings::IniFormat);
    return group.isEmpty() ? settings.value("Modules/AdditionalPaths").toStringList()
                           : qTarnelExtensionsManagerModel::readArrayValues(settings, group, "path");
  };
  auto expectListed = [&](bool present) {
    QCOMPARE(listed(""), present ? QStringList{ userModules } + modules : QStringList{ userModules });
    QCOMPARE(listed("PYTHONPATH"), present ? QStringList{ userPython } + python : QStringList{ userPython });
    // The bin folder comes before the library folders here, while in the list of programs it comes
    // last.
    QCOMPARE(listed("LibraryPaths"), present ? QStringList{ root + "bin" } + libraries : QStringList());
    QCOMPARE(listed("Paths"), present ? programs : QStringList());
    QCOMPARE(listed("QT_PLUGIN_PATH"), present ? plugins : QStringList());
  };

  QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
  QVERIFY(model->updateExtensionsMetadataFromServer(true, true));
  QVERIFY(model->downloadAndInstallExtensionByName("Tools", true, true));
  QVERIFY(QFile::exists(root + "lib/QtPlugins/designer/libplugin.so"));
  expectListed(true);
  // Another extension's folders go after them, and leave with it alone.
  QVERIFY(model->downloadAndInstallExtensionByName("Hello", true, true));
  // The user's folder, the three of Tools and the one of Hello.
  QCOMPARE(listed("").size(), 5);
  // Disabled: out of the lists; enabled: back, once.
  model->setExtensionEnabled("Tools", false);
  // Hello goes first, since expectListed() allows for nothing but the user's folders and those of
  // Tools.
  QVERIFY(model->uninstallExtension("Hello"));
  expectListed(false);
  model->setExtensionEnabled("Tools", true);
  // Enabling it twice must not list its folders twice.
  model->setExtensionEnabled("Tools", true);
  expectListed(true);
  // Uninstalled: every folder of it leaves every list, the user's stay.
  QVERIFY(model->uninstallExtension("Tools"));
  QVERIFY(!QFileInfo::exists(root));
  expectListed(false);
}

void qTarnelExtensionsCatalogueTest::catalogueAnswerThatIsNoListOfRecords_data()
{
  QTest::addColumn<QString>("answer");
  QTest::addColumn<QString>("reason");
  QTest::newRow("an error object") << R"({"error":"x"})"
                                   << "the answer is not a list of extension records: {\"error\":\"x\"}";
  QTest::newRow("records without names") << R"([{"_id":"a","meta":{"revision":"1"}},{"_id":"b"}])"
                                         << "none of the 2 records of the answer names an extension";
  // The reason is left open for this row: with an empty text only the beginning of the message is
  // compared.
  QTest::newRow("a text") << R"("catalogue")"
                          << "";
  // An empty list is an empty catalogue, not a refusal.
  QTest::newRow("an empty list") << "[]"
                                 << "-";
}

void qTarnelExtensionsCatalogueTest::catalogueAnswerThatIsNoListOfRecords()
{
  QFETCH(QString, answer);
  QFETCH(QString, reason);
  QSettings().setValue("Extensions/Bookmarked", QStringList{ "Hello" });
  QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
  QVERIFY(model->updateExtensionsMetadataFromServer(true, true));
  this->Server->Config["records_text"] = answer;
  this->Server->write();
  QSignalSpy log(model.data(), SIGNAL(messageLogged(QString, ctkErrorLogLevel::LogLevels)));
  QSignalSpy completed(model.data(), SIGNAL(updateExtensionsMetadataFromServerCompleted(bool)));
  // A "-" marks the row in which the answer is accepted, as an empty text already means that no
  // particular reason is expected.
  const bool refused = reason != "-";
  if (refused)
  {
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to download extension metadata from server: "));
  }
  QCOMPARE(model->updateExtensionsMetadataFromServer(true, true), !refused);
  QCOMPARE(completed.count(), 1);
  QCOMPARE(completed.at(0).at(0).toBool(), !refused);
  const QStringList messages = criticalMessages(log);
  if (!refused)
  {
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join("\n")));
    // The empty answer was taken over and Hello is no longer in the catalogue, unlike after a
    // refusal.
    QVERIFY(model->extensionMetadata("Hello", qTarnelExtensionsManagerModel::MetadataFromServer).isEmpty());
    return;
  }
  // Told once, with its reason; the catalogue of the last good answer stays.
  QCOMPARE(messages.size(), 1);
  QVERIFY2(messages.at(0).startsWith("Failed to download extension metadata from server: " + reason),
    qPrintable(messages.at(0)));
  QCOMPARE(
    model->extensionMetadata("Hello", qTarnelExtensionsManagerModel::MetadataFromServer).value("revision").toString(),
    QString("1"));
  QCOMPARE(model->serverExtensionNames(), (QStringList{ "Hello", "World" }));
}

void qTarnelExtensionsCatalogueTest::uninstallRemovesIt()
{
  {
    QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
    QVERIFY(model->updateExtensionsMetadataFromServer(true, true));
    QVERIFY(model->downloadAndInstallExtensionByName("Hello", true, true));
    QVERIFY(model->downloadAndInstallExtensionByName("World", true, true));
    // Installed in this run: not loaded, removed at once.
    QSignalSpy uninstalled(model.data(), SIGNAL(extensionUninstalled(QString)));
    // The model has not called aboutToLoadExtensions(), so nothing is in use and the files can be
    // deleted directly.
    QVERIFY(model->uninstallExtension("World"));
    QCOMPARE(uninstalled.count(), 1);
    QVERIFY(!QFile::exists(this->InstallPath + "/World"));
    QVERIFY(!QFile::exists(this->InstallPath + "/World.tnlext"));
  }
  // Loaded in this run: scheduled, removed at the next start.
  QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
  model->aboutToLoadExtensions();
  // Refused because the extension is loaded; scheduling is the way to remove it.
  QVERIFY(!model->uninstallExtension("Hello"));
  QVERIFY(model->scheduleExtensionForUninstall("Hello"));
  QVERIFY(
    QSettings(this->SettingsFile, QSettings::IniFormat).value("Modules/AdditionalPaths").toStringList().isEmpty());
  // Scheduling takes the module folder out of the settings at once, while the files stay.
  // Cancelling has to put the folder back, or the extension would be installed and yet not loaded.
  QVERIFY(model->cancelExtensionScheduledForUninstall("Hello"));
  QCOMPARE(QSettings(this->SettingsFile, QSettings::IniFormat).value("Modules/AdditionalPaths").toStringList().size(),
    1);
  QVERIFY(model->scheduleExtensionForUninstall("Hello"));
  QVERIFY(QFile::exists(this->InstallPath + "/Hello"));

  QScopedPointer<qTarnelExtensionsManagerModel> next(this->newModel());
  QStringList uninstalled;
  QVERIFY(next->uninstallScheduledExtensions(uninstalled));
  QCOMPARE(uninstalled, QStringList{ "Hello" });
  QVERIFY(!QFile::exists(this->InstallPath + "/Hello"));
  QVERIFY(next->installedExtensions().isEmpty());
  QSettings settings(this->SettingsFile, QSettings::IniFormat);
  QVERIFY(settings.value("Modules/AdditionalPaths").toStringList().isEmpty());
  QVERIFY(qTarnelExtensionsManagerModel::readArrayValues(settings, "PYTHONPATH", "path").isEmpty());
  QVERIFY(next->scheduledForUninstallExtensions().isEmpty());
}

void qTarnelExtensionsCatalogueTest::dependenciesComeAlong()
{
  // A chain: Hello needs World, and World needs something the catalogue does not have. The missing
  // one is reported but does not stop the installation, and Other, which nobody asked for, stays
  // out.
  this->Server->setExtensions(
    QJsonArray{ extension("Hello", "1", "World"), extension("World", "7", "Missing"), extension("Other", "3") });
  QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
  QVERIFY(model->updateExtensionsMetadataFromServer(true, true));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be found: Missing"));
  QVERIFY(model->downloadAndInstallExtensionByName("Hello", true, true));
  QCOMPARE(model->installedExtensions(), (QStringList{ "Hello", "World" }));
}

void qTarnelExtensionsCatalogueTest::localArchiveWithUnsafeEntries_data()
{
  QTest::addColumn<QString>("entry");
  QTest::newRow("parent folder") << "Hello-linux-amd64/../../../escaped.txt";
  QTest::newRow("absolute") << "/tmp/tarnel-extension-escaped.txt";
}

void qTarnelExtensionsCatalogueTest::localArchiveWithUnsafeEntries()
{
  QFETCH(QString, entry);
  // The server builds the archive; the test installs it as a local file.
  QJsonObject hello = extension("Hello", "1");
  QJsonObject entries = hello.value("entries").toObject();
  entries.insert(entry, "outside");
  hello["entries"] = entries;
  this->Server->setExtensions(QJsonArray{ hello });
  // Downloaded here and not by the model, so that the archive can be saved under a local name and
  // installed as a file.
  qRestAPI client;
  QScopedPointer<QNetworkReply> reply(
    client.download(QUrl(this->Server->url() + "/api/v1/file/file-Hello-1/download")));
  QSignalSpy finished(reply.data(), SIGNAL(finished()));
  QVERIFY(finished.wait(10000));
  const QString archive = this->Folder->filePath("Hello-local.zip");
  QFile file(archive);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(reply->readAll());
  file.close();

  QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
  QSignalSpy log(model.data(), SIGNAL(messageLogged(QString, ctkErrorLogLevel::LogLevels)));
  QVERIFY(!model->installExtension(archive));
  QVERIFY(!model->isExtensionInstalled("Hello"));
  QVERIFY(!QFile::exists(this->InstallPath + "/Hello"));
  QVERIFY(!QFile::exists("/tmp/tarnel-extension-escaped.txt"));
  QVERIFY(!QFile::exists(this->Folder->filePath("escaped.txt")));
  QVERIFY2(!criticalMessages(log).isEmpty(), "the refusal is reported");

  // The same archive without the bad entry installs.
  entries.remove(entry);
  hello["entries"] = entries;
  this->Server->setExtensions(QJsonArray{ hello });
  QScopedPointer<QNetworkReply> good(client.download(QUrl(this->Server->url() + "/api/v1/file/file-Hello-1/download")));
  QSignalSpy goodFinished(good.data(), SIGNAL(finished()));
  QVERIFY(goodFinished.wait(10000));
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(good->readAll());
  file.close();
  QVERIFY(model->installExtension(archive));
  QVERIFY(model->isExtensionInstalled("Hello"));
  QCOMPARE(model->extensionMetadata("Hello").value("archivename").toString(), QString("Hello-local.zip"));
  // No catalogue was asked for in this test, so the revision comes from the description inside the
  // archive, where it is called scmrevision.
  QCOMPARE(model->extensionMetadata("Hello").value("revision").toString(), QString("1"));
}

void qTarnelExtensionsCatalogueTest::applicationUpdateCheck_data()
{
  QTest::addColumn<QString>("revision");
  QTest::addColumn<bool>("complete");
  QTest::addColumn<bool>("success");
  QTest::addColumn<bool>("available");
  QTest::newRow("newer release") << "101" << true << true << true;
  QTest::newRow("same release") << "100" << true << true << false;
  QTest::newRow("older release") << "99" << true << true << false;
  QTest::newRow("record without its keys") << "101" << false << false << false;
}

void qTarnelExtensionsCatalogueTest::applicationUpdateCheck()
{
  QFETCH(QString, revision);
  QFETCH(bool, complete);
  QFETCH(bool, success);
  QFETCH(bool, available);
  QJsonObject release{ { "revision", revision }, { "version", "5.13.0" }, { "os", "linux" } };
  if (complete)
  {
    // The keys a usable release record must have besides those above. In the incomplete row all
    // four are missing, and each is reported by a warning of its own.
    release.insert("arch", "amd64");
    release.insert("build_date", "2026-12-01");
    release.insert("download_url", "https://download.example.org/5.13.0");
    release.insert("product_name", "Tarnel");
  }
  this->Server->Config["release"] = release;
  this->Server->write();
  // The update manager takes its server from the default settings and not from the file the
  // extensions model uses.
  QSettings().setValue("ApplicationUpdate/ServerUrl", this->Server->url());
  qTarnelApplicationUpdateManager manager;
  manager.setTarnelRequirements("100", "linux", "amd64");
  QSignalSpy completed(&manager, SIGNAL(updateCheckCompleted(bool)));
  if (!complete)
  {
    // Qt Test fails a test when an announced message does not come, so these lines also check that
    // each missing key is reported.
    QTest::ignoreMessage(QtWarningMsg,
      "static bool qTarnelApplicationUpdateManagerPrivate::validateReleaseInfo(const QVariantMap&) failed: required "
      "key 'arch' is missing from release info.");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("required key 'build_date' is missing"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("required key 'download_url' is missing"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("required key 'product_name' is missing"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("timed out while waiting"));
  }
  QCOMPARE(manager.checkForUpdate(true, true), success);
  QCOMPARE(completed.count(), 1);
  QCOMPARE(completed.at(0).at(0).toBool(), success);
  QCOMPARE(manager.isUpdateAvailable(), available);
  QCOMPARE(manager.latestReleaseVersion(), success ? QString("5.13.0") : QString());
  QCOMPARE(manager.lastUpdateCheckTime().isValid(), success);
  // The space after the last parameter closes the address in the log line, so the query is known
  // to have nothing further.
  QVERIFY(this->Server->requests().filter("/find?os=linux&stability=release ").size() == 1);
  if (success)
  {
    // A later start that is not due reads what was found, without asking.
    qTarnelApplicationUpdateManager next;
    next.setTarnelRequirements("100", "linux", "amd64");
    // The result was stored by the first manager. The count of requests below stays at 1.
    QVERIFY(next.checkForUpdate(false, false));
    QCOMPARE(next.isUpdateAvailable(), available);
    QCOMPARE(this->Server->requests().filter("/find").size(), 1);
  }
  // Takes the stored server address and result away again.
  QSettings().remove("ApplicationUpdate");
}

// The functions that follow belong to the class declared above, so they may stand after the
// program's main function. The .moc file at the very end is needed because the class with Q_OBJECT
// is declared in this source file and not in a header.
QTEST_MAIN(qTarnelExtensionsCatalogueTest)
void qTarnelExtensionsCatalogueTest::installKilledAtEachRename_data()
{
  QTest::addColumn<int>("renameCall");
  // Every rename of an installation: the tree put in place, the two
  // settings writes (each renames its new file over the old one) and the
  // description file; and the run that is not killed.
  QTest::newRow("not killed") << 0;
  for (int call = 1; call <= 4; ++call)
  {
    QTest::newRow(qPrintable(QString("rename %1").arg(call))) << call;
  }
}

void qTarnelExtensionsCatalogueTest::installKilledAtEachRename()
{
  QFETCH(int, renameCall);
  if (QStandardPaths::findExecutable("strace").isEmpty())
  {
    QSKIP("strace is needed to kill the run at a system call");
  }
  // Fetched before any run is traced, so the traced child works on a local file and does not
  // depend on the server.
  const QString archive = this->localArchive(extension("Hello", "1"));
  QVERIFY(!archive.isEmpty());
  auto install = [this, archive]() {
    QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
    return model->installExtension(archive);
  };
  // A whole run, counted: the rows cover every rename it makes.
  const QString log = this->Folder->filePath("strace.log");
  // The child works on the real install folder, so Hello is installed afterwards although this
  // process did nothing. The row without a kill examines that state directly.
  const TracedRun whole = runTraced("rename", 0, install, log);
  QVERIFY(whole.Finished);
  // At least four, so that each of the rows has a rename to be killed at.
  QVERIFY2(whole.Calls >= 4, qPrintable(QString("%1 renames").arg(whole.Calls)));
  if (renameCall == 0)
  {
    QScopedPointer<qTarnelExtensionsManagerModel> next(this->startedModel());
    bool installed = false;
    const QString problem = this->wholeOrAbsent(next.data(), "Hello", 2, installed);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(installed);
    return;
  }
  // Back to nothing installed.
  {
    QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
    QVERIFY(model->uninstallExtension("Hello"));
  }
  // The uninstallation must leave nothing, not even hidden entries, or the killed run would not
  // start from the same state as the counted one.
  QCOMPARE(QDir(this->InstallPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

  const TracedRun killed = runTraced("rename", renameCall, install, log);
  // A run that was not killed would show nothing about an interruption, so it fails the row and
  // the tracer's log is shown.
  QVERIFY2(killed.Killed, qPrintable(contentOf(log)));
  QScopedPointer<qTarnelExtensionsManagerModel> next(this->startedModel());
  bool installed = false;
  const QString problem = this->wholeOrAbsent(next.data(), "Hello", 2, installed);
  QVERIFY2(problem.isEmpty(), qPrintable(problem));
  // Either way it can be installed again, or uninstalled.
  if (installed)
  {
    QVERIFY(next->uninstallExtension("Hello"));
  }
  else
  {
    QVERIFY(next->installExtension(archive));
  }
}

void qTarnelExtensionsCatalogueTest::uninstallKilledWhileDeleting_data()
{
  QTest::addColumn<double>("fraction");
  // Where among the uninstallation's unlink calls (the description file,
  // the tree's files, the settings' lock files) the run is killed.
  QTest::newRow("first") << 0.0;
  QTest::newRow("second") << 0.01;
  QTest::newRow("a quarter") << 0.25;
  QTest::newRow("half") << 0.5;
  QTest::newRow("last") << 1.0;
}

void qTarnelExtensionsCatalogueTest::uninstallKilledWhileDeleting()
{
  QFETCH(double, fraction);
  if (QStandardPaths::findExecutable("strace").isEmpty())
  {
    QSKIP("strace is needed to kill the run at a system call");
  }
  // Three hundred small files make the deletion a long series of calls, so that the fractions land
  // at clearly different places.
  const int files = 300;
  const QString archive = this->localArchive(withLargeFiles(extension("Hello", "1"), files, 10));
  QVERIFY(!archive.isEmpty());
  auto install = [this, archive]() {
    QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
    QVERIFY(model->installExtension(archive));
  };
  // Uninstalled by a run in which it was not loaded, as in the run that
  // installed it.
  auto uninstall = [this]() {
    QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
    return model->uninstallExtension("Hello");
  };
  const QString log = this->Folder->filePath("strace.log");
  // Installed here for the counted run, which removes it, and again below for the run that is
  // killed.
  install();
  const TracedRun whole = runTraced("unlink", 0, uninstall, log);
  QVERIFY(whole.Finished);
  QVERIFY2(whole.Calls > files, qPrintable(QString("%1 unlinks").arg(whole.Calls)));
  install();
  // Turns the fraction into the number of a call, rounded and at least 1. With 310 calls, 0.0
  // gives 1, 0.25 gives 78 and 1.0 gives 310, the last one.
  const int call = std::max(1, int(fraction * whole.Calls + 0.5));
  const TracedRun killed = runTraced("unlink", call, uninstall, log);
  QVERIFY(killed.Killed);
  QScopedPointer<qTarnelExtensionsManagerModel> next(this->startedModel());
  bool installed = false;
  const QString problem = this->wholeOrAbsent(next.data(), "Hello", files + 2, installed);
  QVERIFY2(problem.isEmpty(),
    qPrintable(QString("killed at unlink %1 of %2: %3").arg(call).arg(whole.Calls).arg(problem)));
  // Once the description file is gone, the extension is.
  int description = 0;
  while (description < whole.Lines.size() && !whole.Lines.at(description).contains("/Hello.tnlext\""))
  {
    ++description;
  }
  QVERIFY(description < whole.Lines.size());
  // The index starts at 0 and the calls are counted from 1. With the description file at index 3
  // it is deleted by call 4, and a kill on entry to that call leaves it there: kills at calls 1 to
  // 4 keep the extension, later ones do not.
  QCOMPARE(installed, call <= description + 1);
}

void qTarnelExtensionsCatalogueTest::scheduledUninstallOfAFolderThatCannotBeWritten()
{
  this->installFromTheCatalogue("Hello");
  {
    QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
    model->aboutToLoadExtensions();
    QVERIFY(model->scheduleExtensionForUninstall("Hello"));
  }
  const QString moduleFile = this->InstallPath + "/Hello/lib/Tarnel-5.12/qt-scripted-modules/Hello.py";
  // The install folder cannot be written (immutable, where the file system
  // allows it; else without write permission, which root ignores).
  const bool immutable = QProcess::execute("chattr", { "+i", this->InstallPath }) == 0;
  if (!immutable)
  {
    QVERIFY(QFile::setPermissions(this->InstallPath, QFile::ReadOwner | QFile::ExeOwner));
    // Asks the system whether writing is still possible. For root it is, whatever the permissions
    // say, and the test could then show nothing.
    if (::access(QFile::encodeName(this->InstallPath).constData(), W_OK) == 0)
    {
      QSKIP("The install folder cannot be made unwritable here");
    }
  }
  // Undoes the protection when the function ends, also when a check fails in between. Without this
  // the test's folder could not be deleted.
  struct Restore
  {
    QString Folder;
    bool Immutable;
    ~Restore()
    {
      if (this->Immutable)
      {
        // This has to come before the permissions, which cannot be changed on an immutable folder.
        QProcess::execute("chattr", { "-i", this->Folder });
      }
      QFile::setPermissions(this->Folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
  } restore{ this->InstallPath, immutable };

  // The second start meets the same state as the first: the uninstallation stayed scheduled and is
  // tried and reported again.
  for (int start = 0; start < 2; ++start)
  {
    QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
    QSignalSpy log(model.data(), SIGNAL(messageLogged(QString, ctkErrorLogLevel::LogLevels)));
    QStringList uninstalled;
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Failed to uninstall Hello extension: .* cannot be moved"));
    QVERIFY(!model->uninstallScheduledExtensions(uninstalled));
    QVERIFY(uninstalled.isEmpty());
    // Told with the system's reason; nothing is removed.
    const QStringList messages = criticalMessages(log);
    QCOMPARE(messages.size(), 1);
    // The system gives different reasons for the two protections, one for an immutable folder and
    // one for missing permissions, and the message has to pass on the right one.
    QVERIFY2(messages.at(0).endsWith(immutable ? "(Operation not permitted)" : "(Permission denied)"),
      qPrintable(messages.at(0)));
    QCOMPARE(contentOf(moduleFile), QByteArray("class X: pass\n"));
    QVERIFY(QFileInfo::exists(this->InstallPath + "/Hello.tnlext"));
    QVERIFY(model->isExtensionInstalled("Hello"));
    QCOMPARE(model->scheduledForUninstallExtensions(), QStringList{ "Hello" });
  }
}

void qTarnelExtensionsCatalogueTest::linkedUpdatesFolderKeepsItsFiles_data()
{
  QTest::addColumn<bool>("folderIsLink");
  QTest::newRow(".updates is a link") << true;
  QTest::newRow(".updates holds a link") << false;
}

void qTarnelExtensionsCatalogueTest::linkedUpdatesFolderKeepsItsFiles()
{
  QFETCH(bool, folderIsLink);
  this->installFromTheCatalogue("Hello");
  // A folder of the user's, with files an unscheduled package would have.
  const QString other = this->Folder->filePath("documents");
  QVERIFY(QDir().mkpath(other));
  // Names that match what the model keeps in its update folder, next to a file that has nothing to
  // do with it. Through a link, clearing up the folder would delete the user's files.
  const QStringList names{ "notes.txt", "World.tnlext", "World-7.zip", "Hello-2.zip" };
  for (const QString& name : names)
  {
    QFile file(other + "/" + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("archivename World-7.zip\n");
  }
  const QString updates = this->InstallPath + "/.updates";
  if (folderIsLink)
  {
    QVERIFY(QFile::link(other, updates));
  }
  else
  {
    QVERIFY(QDir().mkpath(updates));
    QVERIFY(QFile::link(other + "/notes.txt", updates + "/notes.txt"));
    // An ordinary file beside the link. It has to stay too, because one link in the folder is
    // enough for all of it to be left alone.
    QVERIFY(QFile::copy(other + "/World.tnlext", updates + "/World.tnlext"));
  }
  for (int start = 0; start < 2; ++start)
  {
    QScopedPointer<qTarnelExtensionsManagerModel> model(this->newModel());
    QSignalSpy log(model.data(), SIGNAL(messageLogged(QString, ctkErrorLogLevel::LogLevels)));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("link.*: the update packages in it are left alone$"));
    QStringList updated;
    // The links are no failure of the update step: it succeeds, does nothing in the folder and
    // says so once at each start.
    QVERIFY(model->updateScheduledExtensions(updated));
    QCOMPARE(criticalMessages(log).size(), 1);
  }
  QStringList kept = QDir(other).entryList(QDir::Files);
  kept.sort();
  QCOMPARE(kept, (QStringList{ "Hello-2.zip", "World-7.zip", "World.tnlext", "notes.txt" }));
  if (!folderIsLink)
  {
    // QDir::System also lists links whose target has gone, so the link itself is accounted for
    // here.
    kept = QDir(updates).entryList(QDir::Files | QDir::System);
    kept.sort();
    QCOMPARE(kept, (QStringList{ "World.tnlext", "notes.txt" }));
  }
}

#include "qTarnelExtensionsCatalogueTest.moc"
