// Tests of the replacement of files: the content is replaced whole or not
// at all, nothing is left beside the target, and the permissions follow the
// rule (those of the replaced file; of a new file otherwise).
#include "tarnelFileReplacement.h"
#include "tarnelEndedProcessMark.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <QRegularExpression>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
QByteArray ReadAll(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t Permissions(const QString& path)
{
  struct stat state;
  return ::stat(QFile::encodeName(path).constData(), &state) == 0 ? (state.st_mode & 07777) : 0;
}

QStringList Entries(const QString& folder)
{
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

std::string Path(const QString& path)
{
  return QFile::encodeName(path).toStdString();
}
} // namespace

class TarnelFileReplacementTest : public QObject
{
  Q_OBJECT

  QTemporaryDir Folder;
  mode_t PreviousMask = 022;

private slots:
  void initTestCase()
  {
    QVERIFY(this->Folder.isValid());
    // A mask other than the usual one, so that the permissions of a new
    // file are told from a fixed 0644.
    this->PreviousMask = ::umask(027);
  }
  void cleanupTestCase() { ::umask(this->PreviousMask); }

  void newFileGetsTheNewFilePermissions()
  {
    const QString target = this->Folder.filePath("new/scene.ksdl");
    QVERIFY(QDir().mkpath(QFileInfo(target).path()));
    std::string error;
    QVERIFY(tarnel::WriteFileReplacing(Path(target), "<ksdl/>\n", &error));
    QVERIFY2(error.empty(), error.c_str());
    QCOMPARE(ReadAll(target), QByteArray("<ksdl/>\n"));
    QCOMPARE(Permissions(target), mode_t(0640));
    QCOMPARE(Entries(QFileInfo(target).path()), QStringList() << "scene.ksdl");
  }

  void replacedFileKeepsItsPermissions_data()
  {
    QTest::addColumn<int>("mode");
    QTest::newRow("private") << 0600;
    QTest::newRow("shared with the group") << 0660;
    QTest::newRow("readable by all") << 0644;
    QTest::newRow("read-only") << 0444;
  }
  void replacedFileKeepsItsPermissions()
  {
    QFETCH(int, mode);
    const QString folder = this->Folder.filePath(QString("kept%1").arg(mode, 0, 8));
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + "/volume.nrrd";
    QVERIFY(tarnel::WriteFileReplacing(Path(target), "old"));
    QCOMPARE(::chmod(Path(target).c_str(), static_cast<mode_t>(mode)), 0);
    std::string error;
    QVERIFY(tarnel::WriteFileReplacing(Path(target), "new content", &error));
    QCOMPARE(ReadAll(target), QByteArray("new content"));
    QCOMPARE(Permissions(target), static_cast<mode_t>(mode));
    QCOMPARE(Entries(folder), QStringList() << "volume.nrrd");
  }

  void fileBesideKeepsTheName()
  {
    const QString target = this->Folder.filePath("beside/brain.nii.gz");
    QVERIFY(QDir().mkpath(QFileInfo(target).path()));
    const std::string first = tarnel::CreateFileBeside(Path(target));
    const std::string second = tarnel::CreateFileBeside(Path(target));
    QVERIFY(!first.empty());
    QVERIFY(first != second);
    for (const std::string& made : { first, second })
    {
      const QFileInfo info(QString::fromStdString(made));
      QCOMPARE(info.path(), QFileInfo(target).path());
      QVERIFY(info.fileName().startsWith('.'));
      QVERIFY(info.fileName().endsWith(".brain.nii.gz"));
      QCOMPARE(info.size(), qint64(0));
      QCOMPARE(Permissions(info.filePath()), mode_t(0640));
    }
    tarnel::RemoveFileBeside(first);
    tarnel::RemoveFileBeside(second);
    QVERIFY(Entries(QFileInfo(target).path()).isEmpty());

    // A name as long as the file system allows keeps its end.
    const QString longName = QString(240, 'n') + ".nii.gz";
    const std::string made = tarnel::CreateFileBeside(Path(this->Folder.filePath("beside/" + longName)));
    QVERIFY(!made.empty());
    QVERIFY(QString::fromStdString(made).endsWith("nnn.nii.gz"));
    tarnel::RemoveFileBeside(made);
  }

  void folderBesideIsPrivate()
  {
    const QString target = this->Folder.filePath("folder/series.nhdr");
    QVERIFY(QDir().mkpath(QFileInfo(target).path()));
    const std::string folder = tarnel::CreateFolderBeside(Path(target));
    QVERIFY(!folder.empty());
    QVERIFY(QFileInfo(QString::fromStdString(folder)).isDir());
    QCOMPARE(Permissions(QString::fromStdString(folder)), mode_t(0700));
    // A file made there by a writer goes into place with the rule.
    const QString written = QString::fromStdString(folder) + "/series.raw";
    QFile file(written);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("voxels");
    file.close();
    const QString destination = QFileInfo(target).path() + "/series.raw";
    std::string error;
    QVERIFY(tarnel::ReplaceFile(Path(written), Path(destination), &error));
    QCOMPARE(ReadAll(destination), QByteArray("voxels"));
    QVERIFY(QDir(QString::fromStdString(folder)).isEmpty());
    QVERIFY(QDir().rmdir(QString::fromStdString(folder)));
  }

  void failedReplacementLeavesTheTarget()
  {
    // The target is a folder: the rename fails, the folder and its content
    // stay, and nothing is left beside it.
    const QString parent = this->Folder.filePath("failing");
    const QString target = parent + "/scene.ksdl";
    QVERIFY(QDir().mkpath(target));
    QVERIFY(QFile(target + "/inside").open(QIODevice::WriteOnly));
    std::string error;
    QVERIFY(!tarnel::WriteFileReplacing(Path(target), "content", &error));
    QVERIFY(QString::fromStdString(error).contains("cannot replace"));
    QVERIFY(QFileInfo(target).isDir());
    QCOMPARE(Entries(target), QStringList() << "inside");
    QCOMPARE(Entries(parent), QStringList() << "scene.ksdl");

    // A folder that does not exist: nothing is made.
    QVERIFY(!tarnel::WriteFileReplacing(Path(parent + "/missing/scene.ksdl"), "content", &error));
    QVERIFY(QString::fromStdString(error).contains("cannot create a file"));
    QVERIFY(tarnel::CreateFileBeside(Path(parent + "/missing/scene.ksdl")).empty());

    // A written file that is gone is reported, the target kept.
    const QString kept = parent + "/kept.txt";
    QVERIFY(tarnel::WriteFileReplacing(Path(kept), "kept"));
    QVERIFY(!tarnel::ReplaceFile(Path(parent + "/.gone.kept.txt"), Path(kept), &error));
    QVERIFY(QString::fromStdString(error).contains("missing"));
    QCOMPARE(ReadAll(kept), QByteArray("kept"));
  }

  void earlyWritebackKeepsTheContent_data()
  {
    QTest::addColumn<bool>("written");
    QTest::newRow("a file written in pieces while it runs") << true;
    QTest::newRow("a file that never appears") << false;
  }

  void earlyWritebackKeepsTheContent()
  {
    // What is sent to the disk early is the file as written: once replaced,
    // the target holds every piece in order, and nothing else is left in
    // the folder; for a file that never appears nothing is made.
    QFETCH(bool, written);
    const QString parent = this->Folder.filePath(written ? "early" : "early-missing");
    QVERIFY(QDir().mkpath(parent));
    const QString target = parent + "/volume.nii";
    if (!written)
    {
      {
        tarnel::EarlyWriteback writeback(Path(target));
        QTest::qWait(60);
      }
      QCOMPARE(Entries(parent), QStringList());
      return;
    }
    const std::string beside = tarnel::CreateFileBeside(Path(target));
    QVERIFY(!beside.empty());
    QByteArray expected;
    {
      tarnel::EarlyWriteback writeback(beside);
      const int descriptor = ::open(beside.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
      QVERIFY(descriptor >= 0);
      for (int piece = 0; piece < 6; ++piece)
      {
        // Pieces of 1 MiB, each of its own bytes, with time between them
        // for the pages written so far to be sent.
        QByteArray bytes(1 << 20, Qt::Uninitialized);
        for (int b = 0; b < bytes.size(); ++b)
        {
          bytes[b] = char((b * 7 + piece * 31) & 0xff);
        }
        int failure = 0;
        QVERIFY(tarnel::WriteAll(descriptor, bytes.constData(), size_t(bytes.size()), failure));
        expected += bytes;
        QTest::qWait(30);
      }
      QCOMPARE(::close(descriptor), 0);
    }
    std::string error;
    QVERIFY2(tarnel::ReplaceFile(beside, Path(target), &error), error.c_str());
    QCOMPARE(ReadAll(target), expected);
    QCOMPARE(Entries(parent), QStringList() << "volume.nii");
  }

  void linkBesideIsNotFollowed()
  {
    // A link planted where a file beside the target would go is never
    // written through: the new file is made under another name.
    const QString folder = this->Folder.filePath("links");
    QVERIFY(QDir().mkpath(folder));
    const QString outside = this->Folder.filePath("outside.txt");
    QVERIFY(tarnel::WriteFileReplacing(Path(outside), "outside"));
    const QString target = folder + "/table.tsv";
    QVERIFY(tarnel::WriteFileReplacing(Path(target), "first"));
    QVERIFY(QFile::link(outside, folder + "/table.tsv.part"));
    QVERIFY(tarnel::WriteFileReplacing(Path(target), "second"));
    QCOMPARE(ReadAll(target), QByteArray("second"));
    QCOMPARE(ReadAll(outside), QByteArray("outside"));
  }

  void safeFileName_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("kept") << "View 1 (Red) \xc3\xa9"
                          << "View 1 (Red) \xc3\xa9";
    QTest::newRow("separators") << "../a/b\\c"
                                << "_a_b_c";
    QTest::newRow("refused characters") << "a:b*c?d\"e<f>g|h"
                                        << "a_b_c_d_e_f_g_h";
    QTest::newRow("hidden") << " .profile"
                            << "profile";
    QTest::newRow("nothing left") << ".."
                                  << "fallback";
    QTest::newRow("trailing dots and spaces") << "scan . "
                                              << "scan";
    QTest::newRow("control and delete") << "a\tb\x7f"
                                           "c"
                                        << "a_b_c";
    QTest::newRow("device") << "aux"
                            << "aux_";
    QTest::newRow("device with extension") << "Com1.nrrd"
                                           << "Com1_.nrrd";
    QTest::newRow("device in a longer name") << "CONTROL.nrrd"
                                             << "CONTROL.nrrd";
  }

  void safeFileName()
  {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(tarnel::SafeFileName(name.toStdString(), "fallback")), expected);
  }

  void strictFileName_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("expected");
    QTest::newRow("host name") << "lab pc_2.example-org"
                               << ".-"
                               << "lab_pc_2.example-org";
    QTest::newRow("dots stay") << "..%2F..%2Fetc"
                               << ".-_"
                               << ".._2F.._2Fetc";
    QTest::newRow("letters and digits only") << "vtkNode1.a-b c"
                                             << ""
                                             << "vtkNode1_a_b_c";
    QTest::newRow("utf-8 kept") << "\xc3\xa9t\xc3\xa9/x"
                                << ""
                                << "\xc3\xa9t\xc3\xa9_x";
    QTest::newRow("device names unchanged") << "aux"
                                            << ""
                                            << "aux";
    QTest::newRow("empty") << ""
                           << ".-"
                           << "fallback";
  }

  void strictFileName()
  {
    QFETCH(QString, name);
    QFETCH(QString, kept);
    QFETCH(QString, expected);
    const std::string keptCharacters = kept.toStdString();
    QCOMPARE(QString::fromStdString(tarnel::SafeFileName(name.toStdString(), "fallback", keptCharacters.c_str())),
      expected);
  }

  void leftoversOfEndedProcessesOnly()
  {
    const QString ended = QString::fromStdString(tarnel::EndedProcessMark());
    QVERIFY(!ended.isEmpty());
    const QString child = QString::fromStdString(tarnel::PidOfMark(ended.toStdString()));
    const std::string mine = tarnel::ProcessMark();
    const QString host = QString::fromStdString(mine.substr(0, mine.find_last_of('-')));
    QVERIFY(tarnel::IsMarkOfEndedProcess(ended.toStdString()));
    QVERIFY(!tarnel::IsMarkOfEndedProcess(mine));

    QTemporaryDir folder;
    const QString work = QString::fromStdString(tarnel::ProcessFolder(Path(folder.path()), "Work-"));
    QCOMPARE(work, folder.filePath("Work-" + QString::fromStdString(mine)));
    QCOMPARE(Permissions(work), mode_t(0700));
    QVERIFY(QDir().mkpath(folder.filePath("Work-" + ended + "/inner")));
    QVERIFY(tarnel::WriteFileReplacing(Path(folder.filePath("Work-" + ended + "/inner/data")), "data"));
    QVERIFY(tarnel::WriteFileReplacing(Path(folder.filePath("scene.ksb.partial-" + ended)), "partial"));
    // Another host's, a running process's (the parent of this one), a name
    // that only looks alike: kept.
    for (const QString& name : { "Work-otherhost-" + child, "Work-" + host + "-" + QString::number(::getppid()),
           "Work-" + host + "-12x", "Worker-" + ended })
    {
      QVERIFY(QDir().mkpath(folder.filePath(name)));
    }
    // A link is removed, not what it points to.
    QVERIFY(QDir().mkpath(folder.filePath("target")));
    QVERIFY(QFile::link(folder.filePath("target"), folder.filePath("Link-" + ended)));

    QCOMPARE(tarnel::RemoveLeftoversOfEndedProcesses(Path(folder.path()), "Work-"), 1);
    // A new partial file of a target takes the place of the ended ones'.
    const QString partial = QString::fromStdString(tarnel::CreatePartialFileBeside(Path(folder.filePath("scene.ksb"))));
    QCOMPARE(partial, folder.filePath("scene.ksb.partial-" + QString::fromStdString(mine)));
    QVERIFY(tarnel::ReplaceFile(Path(partial), Path(folder.filePath("scene.ksb"))));
    QCOMPARE(tarnel::RemoveLeftoversOfEndedProcesses(Path(folder.path()), "Link-"), 1);
    QStringList kept = { "Work-" + host + "-" + QString::number(::getppid()), "Work-" + host + "-12x",
      "Work-" + QString::fromStdString(mine), "Work-otherhost-" + child, "Worker-" + ended, "target", "scene.ksb" };
    kept.sort();
    QStringList entries = Entries(folder.path());
    entries.sort();
    QCOMPARE(entries, kept);
  }

  void killedWritesLeaveNothingForTheNextOne()
  {
    // A child makes a file and a folder beside its targets, writes into
    // them and is killed before it puts them in place. What it left carries
    // its mark and goes with the next write into that folder; the hidden
    // files of a live process (this one's) and the user's own stay.
    QTemporaryDir folder;
    const QString target = folder.filePath("model.vtk");
    const QString series = folder.filePath("scan.nrrd");
    QVERIFY(tarnel::WriteFileReplacing(Path(target), "old model"));
    const std::string live = tarnel::CreateFileBeside(Path(folder.filePath("other.ply")));
    QVERIFY(!live.empty());
    QVERIFY(tarnel::WriteFileReplacing(Path(folder.filePath(".hidden-host-1.own")), "the user's"));
    int pipe[2];
    QCOMPARE(::pipe(pipe), 0);
    const pid_t child = ::fork();
    if (child == 0)
    {
      ::close(pipe[0]);
      const std::string file = tarnel::CreateFileBeside(Path(target));
      const std::string partial = tarnel::CreateFolderBeside(Path(series));
      int error = 0;
      const int descriptor = ::open(file.c_str(), O_WRONLY);
      tarnel::WriteAll(descriptor, "half a mod", 10, error);
      tarnel::WriteFileReplacing(partial + "/scan.raw", "voxels");
      // Ready to be killed in the middle of the save.
      if (::write(pipe[1], "k", 1) != 1)
      {
        ::_exit(1);
      }
      ::pause();
      ::_exit(0);
    }
    ::close(pipe[1]);
    char ready = 0;
    QCOMPARE(::read(pipe[0], &ready, 1), ssize_t(1));
    ::close(pipe[0]);
    QCOMPARE(::kill(child, SIGKILL), 0);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const std::string mine = tarnel::ProcessMark();
    const QString childMark =
      QString::fromStdString(mine.substr(0, mine.find_last_of('-') + 1)) + QString::number(child);
    QStringList left;
    for (const QString& name : Entries(folder.path()))
    {
      if (name.startsWith("." + childMark + "."))
      {
        left << name;
      }
    }
    QCOMPARE(left.size(), 2);
    QVERIFY(left.filter(QRegularExpression("\\.model\\.vtk$")).size() == 1);
    QVERIFY(left.filter(QRegularExpression("\\.scan\\.nrrd\\.partial$")).size() == 1);

    // The next save, by another process, into the same folder.
    QVERIFY(tarnel::WriteFileReplacing(Path(target), "new model"));
    QCOMPARE(ReadAll(target), QByteArray("new model"));
    QStringList expected = { ".hidden-host-1.own", QFileInfo(QString::fromStdString(live)).fileName(), "model.vtk" };
    expected.sort();
    QStringList entries = Entries(folder.path());
    entries.sort();
    QCOMPARE(entries, expected);
    tarnel::RemoveFileBeside(live);
  }
  void batchReplacesEveryFileAtCommit()
  {
    // Two old files (one private) and a new one, replaced in a batch: until
    // the commit every target holds its old content and its pending file
    // the new one; then all are new, with their permissions, and nothing is
    // left beside them. A target written twice gets the last content.
    QTemporaryDir folder;
    const QString first = folder.filePath("first.vtk");
    const QString second = folder.filePath("second.nrrd");
    const QString added = folder.filePath("added.mrk.json");
    QVERIFY(tarnel::WriteFileReplacing(Path(first), "old first"));
    QVERIFY(tarnel::WriteFileReplacing(Path(second), "old second"));
    QCOMPARE(::chmod(Path(second).c_str(), 0600), 0);
    {
      tarnel::ReplacementBatch batch;
      QVERIFY(tarnel::WriteFileReplacing(Path(first), "first, once"));
      QVERIFY(tarnel::WriteFileReplacing(Path(second), "new second"));
      QVERIFY(tarnel::WriteFileReplacing(Path(added), "added"));
      QVERIFY(tarnel::WriteFileReplacing(Path(first), "new first"));
      QCOMPARE(batch.GetNumberOfPendingFiles(), std::size_t(3));
      {
        // A batch made inside another puts its own files in place with its
        // commit; the outer one's still wait, and get the next ones.
        const QString inside = folder.filePath("inside.txt");
        tarnel::ReplacementBatch inner;
        QVERIFY(tarnel::WriteFileReplacing(Path(inside), "inside"));
        QCOMPARE(inner.GetNumberOfPendingFiles(), std::size_t(1));
        QVERIFY(!QFileInfo::exists(inside));
        QVERIFY(inner.Commit());
        QCOMPARE(ReadAll(inside), QByteArray("inside"));
        // Until the inner batch ends, a replacement is made at once.
        QVERIFY(tarnel::WriteFileReplacing(Path(inside), "at once"));
        QCOMPARE(ReadAll(inside), QByteArray("at once"));
        QVERIFY(QFile::remove(inside));
      }
      QCOMPARE(batch.GetNumberOfPendingFiles(), std::size_t(3));
      QCOMPARE(ReadAll(first), QByteArray("old first"));
      QCOMPARE(ReadAll(second), QByteArray("old second"));
      QVERIFY(!QFileInfo::exists(added));
      const std::string pending = tarnel::ReplacementBatch::PendingFileOf(Path(first));
      QCOMPARE(ReadAll(QString::fromStdString(pending)), QByteArray("new first"));
      QCOMPARE(Entries(folder.path()).size(), 5);
      std::string error;
      QVERIFY2(batch.Commit(&error), error.c_str());
      QVERIFY(tarnel::ReplacementBatch::PendingFileOf(Path(first)).empty());
      QVERIFY(batch.Commit());
      // After the commit, a replacement is made at once.
      QVERIFY(tarnel::WriteFileReplacing(Path(added), "added"));
      QCOMPARE(batch.GetNumberOfPendingFiles(), std::size_t(0));
    }
    QCOMPARE(ReadAll(first), QByteArray("new first"));
    QCOMPARE(ReadAll(second), QByteArray("new second"));
    QCOMPARE(ReadAll(added), QByteArray("added"));
    QCOMPARE(Permissions(second), mode_t(0600));
    QCOMPARE(Permissions(added), mode_t(0640));
    QStringList expected = { "added.mrk.json", "first.vtk", "second.nrrd" };
    QCOMPARE(Entries(folder.path()), expected);
    QVERIFY(tarnel::ReplacementBatch::PendingFileOf(Path(first)).empty());
  }

  void failedBatchLeavesTheOldFiles_data()
  {
    QTest::addColumn<QString>("failure");
    QTest::newRow("ended without a commit") << "none";
    QTest::newRow("a kept file gone before the commit") << "gone";
    QTest::newRow("a target that cannot be replaced") << "folder";
  }
  void failedBatchLeavesTheOldFiles()
  {
    // A save that fails on the way (or never commits) leaves every old
    // file as it was and nothing beside them.
    QFETCH(QString, failure);
    QTemporaryDir folder;
    const QString blocked = folder.filePath("z-blocked.vtk");
    const QString first = folder.filePath("first.vtk");
    const QString second = folder.filePath("second.vtk");
    QVERIFY(tarnel::WriteFileReplacing(Path(first), "old first"));
    QVERIFY(tarnel::WriteFileReplacing(Path(second), "old second"));
    {
      tarnel::ReplacementBatch batch;
      QVERIFY(tarnel::WriteFileReplacing(Path(first), "new first"));
      QVERIFY(tarnel::WriteFileReplacing(Path(second), "new second"));
      if (failure == "folder")
      {
        // The last one: found before the others are put in place.
        QVERIFY(tarnel::WriteFileReplacing(Path(blocked), "blocked"));
        QVERIFY(QDir().mkpath(blocked + "/inside"));
      }
      std::string error;
      if (failure == "gone")
      {
        QVERIFY(QFile::remove(QString::fromStdString(tarnel::ReplacementBatch::PendingFileOf(Path(second)))));
        QVERIFY(!batch.Commit(&error));
        QVERIFY2(QString::fromStdString(error).contains("missing"), error.c_str());
      }
      else if (failure == "folder")
      {
        QVERIFY(!batch.Commit(&error));
        QVERIFY2(error.find("cannot replace " + Path(blocked)) != std::string::npos, error.c_str());
        QVERIFY(QFileInfo(blocked).isDir());
      }
    }
    QCOMPARE(ReadAll(first), QByteArray("old first"));
    QCOMPARE(ReadAll(second), QByteArray("old second"));
    QStringList expected = { "first.vtk", "second.vtk" };
    if (failure == "folder")
    {
      expected.append("z-blocked.vtk");
    }
    QCOMPARE(Entries(folder.path()), expected);
  }

  void batchKeepsFilesOfAFolderBesideBesideTheirTargets()
  {
    // A writer's own folder: a file replaced inside it goes in at once (the
    // writer moves or reads the folder); a file from it that replaces a
    // target waits beside that target, so the writer can remove its folder
    // before the commit.
    QTemporaryDir folder;
    const QString target = folder.filePath("scan.nii.gz");
    QVERIFY(tarnel::WriteFileReplacing(Path(target), "old scan"));
    tarnel::ReplacementBatch batch;
    const std::string partial = tarnel::CreateFolderBeside(Path(target));
    QVERIFY(!partial.empty());
    QVERIFY(tarnel::WriteFileReplacing(partial + "/scan.nii.gz", "new scan"));
    QCOMPARE(ReadAll(QString::fromStdString(partial + "/scan.nii.gz")), QByteArray("new scan"));
    QVERIFY(tarnel::ReplaceFile(partial + "/scan.nii.gz", Path(target)));
    QCOMPARE(::rmdir(partial.c_str()), 0);
    QCOMPARE(ReadAll(target), QByteArray("old scan"));
    const QString pending = QString::fromStdString(tarnel::ReplacementBatch::PendingFileOf(Path(target)));
    QCOMPARE(QFileInfo(pending).path(), folder.path());
    QCOMPARE(ReadAll(pending), QByteArray("new scan"));
    QVERIFY(batch.Commit());
    QCOMPARE(ReadAll(target), QByteArray("new scan"));
    QCOMPARE(Entries(folder.path()), QStringList() << "scan.nii.gz");
  }

  void killedBatchLeavesTheOldFiles()
  {
    // A child replaces two files in a batch and is killed before its commit:
    // both keep their old content; what it kept goes with the next write.
    QTemporaryDir folder;
    const QString first = folder.filePath("first.vtk");
    const QString second = folder.filePath("second.vtk");
    QVERIFY(tarnel::WriteFileReplacing(Path(first), "old first"));
    QVERIFY(tarnel::WriteFileReplacing(Path(second), "old second"));
    int pipe[2];
    QCOMPARE(::pipe(pipe), 0);
    const pid_t child = ::fork();
    if (child == 0)
    {
      ::close(pipe[0]);
      tarnel::ReplacementBatch batch;
      const bool written =
        tarnel::WriteFileReplacing(Path(first), "new first") && tarnel::WriteFileReplacing(Path(second), "new second");
      if (!written || ::write(pipe[1], "k", 1) != 1)
      {
        ::_exit(1);
      }
      ::pause();
      ::_exit(0);
    }
    ::close(pipe[1]);
    char ready = 0;
    QCOMPARE(::read(pipe[0], &ready, 1), ssize_t(1));
    ::close(pipe[0]);
    QCOMPARE(::kill(child, SIGKILL), 0);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    QCOMPARE(ReadAll(first), QByteArray("old first"));
    QCOMPARE(ReadAll(second), QByteArray("old second"));
    QCOMPARE(Entries(folder.path()).size(), 4);

    // The next save of a batch, in this process, removes what the child left once.
    {
      tarnel::ReplacementBatch batch;
      QVERIFY(tarnel::WriteFileReplacing(Path(first), "newer first"));
      QVERIFY(batch.Commit());
    }
    QCOMPARE(ReadAll(first), QByteArray("newer first"));
    QStringList expected = { "first.vtk", "second.vtk" };
    QCOMPARE(Entries(folder.path()), expected);
  }
};

QTEST_GUILESS_MAIN(TarnelFileReplacementTest)
#include "TarnelFileReplacementTest.moc"
