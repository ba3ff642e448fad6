/*
 * Runs the loader on fixture libraries found in TARNEL_LOADER_FIXTURE_DIR and reads the counters
 * they export to see how often an entry point really ran. The slots share one process, and a
 * library once opened stays open. The first check in openedOnceAndEntryMadeOnce, that the fixture
 * is not loaded yet, therefore needs that slot to run before failuresSayWhy, which Qt Test grants
 * by running slots in the order of their declaration.
 */
#include "tarnelLibraryLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtTest>

namespace
{
std::string FixturePath(const char* name)
{
  return QDir(QString::fromUtf8(TARNEL_LOADER_FIXTURE_DIR)).filePath(QString::fromUtf8(name)).toStdString();
}

// Only its address is used: it lies in the test program, so the folder found must be the program's
// own.
int LocalFunction()
{
  return 1;
}
} // namespace

class TarnelLibraryLoaderTest : public QObject
{
  Q_OBJECT

private slots:
  void folderOfCode()
  {
    const QString folder = QString::fromStdString(tarnel::FolderOfCodeAt(reinterpret_cast<void*>(&LocalFunction)));
    QCOMPARE(folder, QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath());
    // A stack address belongs to no loaded file, so the answer is the empty string.
    int onTheStack = 0;
    QCOMPARE(QString::fromStdString(tarnel::FolderOfCodeAt(&onTheStack)), QString());
  }

  void openedOnceAndEntryMadeOnce()
  {
    const std::string path = FixturePath("libTarnelLoaderFixture.so");
    QVERIFY(!tarnel::IsLibraryLoaded(path));
    // Not empty at the start, so that the check below proves that a successful open clears the
    // text.
    std::string error = "stale";
    void* handle = tarnel::OpenLibrary(path, &error);
    QVERIFY2(handle, error.c_str());
    QVERIFY(error.empty());
    QVERIFY(tarnel::IsLibraryLoaded(path));
    QCOMPARE(tarnel::OpenLibrary(path), handle);

    int* calls = static_cast<int*>(tarnel::LibrarySymbol(handle, path, "loaderFixtureEntryCalls", &error));
    QVERIFY2(calls, error.c_str());
    void* object = tarnel::LibraryEntry(path, "loaderFixtureEntry", &error);
    QVERIFY2(object, error.c_str());
    QCOMPARE(*static_cast<int*>(object), 42);
    QCOMPARE(tarnel::LibraryEntry(path, "loaderFixtureEntry"), object);
    // Two requests, one run: the second object came from the loader's table.
    QCOMPARE(*calls, 1);
  }

  void failuresSayWhy()
  {
    std::string error;
    const std::string missing = FixturePath("libNoSuchLibrary.so");
    QVERIFY(!tarnel::OpenLibrary(missing, &error));
    QVERIFY2(QString::fromStdString(error).contains(QString::fromStdString(missing)), error.c_str());
    QVERIFY(!tarnel::LibraryEntry(missing, "loaderFixtureEntry", &error));
    QVERIFY(!error.empty());

    const std::string path = FixturePath("libTarnelLoaderFixture.so");
    QVERIFY(!tarnel::LibrarySymbol(tarnel::OpenLibrary(path), path, "noSuchSymbol", &error));
    QVERIFY2(QString::fromStdString(error).contains("has no noSuchSymbol"), error.c_str());

    // An entry that makes no object is asked again next time.
    int* nullCalls =
      static_cast<int*>(tarnel::LibrarySymbol(tarnel::OpenLibrary(path), path, "loaderFixtureNullEntryCalls"));
    QVERIFY(nullCalls);
    QVERIFY(!tarnel::LibraryEntry(path, "loaderFixtureNullEntry", &error));
    QVERIFY2(QString::fromStdString(error).contains("made no object"), error.c_str());
    QVERIFY(!tarnel::LibraryEntry(path, "loaderFixtureNullEntry"));
    // A null result is not remembered, so both requests ran the entry.
    QCOMPARE(*nullCalls, 2);

    // A library whose symbols cannot all be bound fails when it is opened.
    const std::string unbound = FixturePath("libTarnelLoaderUnboundFixture.so");
    QVERIFY(!tarnel::OpenLibrary(unbound, &error));
    QVERIFY2(QString::fromStdString(error).contains("loaderFixtureNowhere"), error.c_str());
    QVERIFY(!tarnel::IsLibraryLoaded(unbound));
  }
};

QTEST_GUILESS_MAIN(TarnelLibraryLoaderTest)
#include "TarnelLibraryLoaderTest.moc"
