// Tests of the add-data dialog (files, folders, archives, drops, loading)
// and of the export dialog, driven through their own interfaces with the
// modal dialogs answered in advance.
#include "qTarnelGUITestIO.h"
#include "qTarnelGUITestModal.h"

#include "qTarnelApplication.h"
#include "qTarnelDataDialog_p.h"
#include "qTarnelExportNodeDialog_p.h"
#include "qTarnelIOManager.h"
#include "qTarnelFileWriterOptionsWidget.h"
#include "qTarnelIOOptionsWidget.h"

#include <ctkPathLineEdit.h>

#include <vtkKSDLArchive.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTransformStorageNode.h>
#include <vtkKSDLVolumeArchetypeStorageNode.h>
#include <vtkDataArray.h>
#include <vtkPointData.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QDropEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QLineEdit>
#include <QMimeData>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace
{
// Resolved through the application on each call instead of being cached, so the tests share
// whatever readers, writers and dialogs are registered at that moment.
qTarnelIOManager* ioManager()
{
  return qTarnelApplication::application()->ioManager();
}

// This is the scene that the dialogs load into and export from. Tests must look up results here,
// not in a scene of their own.
vtkKSDLScene* scene()
{
  return qTarnelApplication::application()->ksdlScene();
}

// Opening with WriteOnly truncates, so calling this twice for the same path replaces the content.
// The buffered bytes reach the disk when the local QFile is destroyed on return, before the caller
// uses the path. The absolute form is returned because the dialog's rows hold absolute paths and
// are compared as strings.
QString writeFile(const QString& path, const QByteArray& content = "data")
{
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(content);
  return QFileInfo(path).absoluteFilePath();
}

/// Every path below \a folder, relative to it, sorted.
QStringList tree(const QString& folder)
{
  QStringList paths;
  // The hidden and system flags make dot files and dangling links show up too, so a comparison of
  // two listings notices them. Links to folders are listed but not entered, as FollowSymlinks is
  // not given; a link cycle therefore cannot make this loop endless.
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
    QDirIterator::Subdirectories);
  while (it.hasNext())
  {
    paths << QDir(folder).relativeFilePath(it.next());
  }
  // Directory order depends on the file system, so sorting is what makes the list comparable. The
  // sort is by character code: "F/G" comes before "F/climber.vtk" because upper case letters
  // precede lower case ones.
  paths.sort();
  return paths;
}

/// A reader that claims every ".ser" file of a folder as one series.
class SeriesReader : public qTarnelFileReader
{
public:
  QString description() const override { return "Series"; }
  // OneFileReader below returns the same type, so the two compete for ".ser" files. That is what
  // gives seriesClaimedByAReader() its meaning.
  qTarnelIO::IOFileType fileType() const override { return "SeriesFile"; }
  QStringList extensions() const override { return QStringList() << "*.ser"; }
  // A new widget is made on each call, so two rows never share option values. SeriesOptions is
  // declared further down, which is fine because member bodies are compiled with the whole class
  // in view.
  qTarnelIOOptions* options() const override { return new SeriesOptions; }
  // Works on the list in place: the files it claims are taken out, the rest stay for others. With
  // s1.ser, s2.ser, s3.ser and notes.txt in the list, notes.txt remains, the archetype is s1.ser
  // and seriesLength is 3. When it returns false, none of the three arguments has been changed.
  bool examineFileInfoList(QFileInfoList& fileInfoList, QFileInfo& archetypeFileInfo,
    qTarnelIO::IOProperties& ioProperties) const override
  {
    // Matches are gathered first and removed in a second loop, because removing from fileInfoList
    // while iterating over it would invalidate the iteration.
    QFileInfoList series;
    for (const QFileInfo& info : fileInfoList)
    {
      if (info.suffix() == "ser")
      {
        series << info;
      }
    }
    if (series.isEmpty())
    {
      return false;
    }
    for (const QFileInfo& info : series)
    {
      fileInfoList.removeAll(info);
    }
    // series cannot be empty here, since the early return above has handled that case; first()
    // needs that guarantee.
    archetypeFileInfo = series.first();
    ioProperties["seriesLength"] = series.size();
    return true;
  }
  class SeriesOptions : public qTarnelIOOptionsWidget
  {
  public:
    // Copies the count given by examineFileInfoList() into the widget's own properties, where
    // seriesClaimedByAReader() reads it back. Without this override the test could not see that
    // the reader's properties travel as far as the row's options.
    void updateGUI(const qTarnelIO::IOProperties& properties) override
    {
      this->mutableProperties()["seriesLength"] = properties.value("seriesLength");
    }
  };
};

/// A reader of every ".ser" file one by one (another description list).
class OneFileReader : public qTarnelFileReader
{
public:
  explicit OneFileReader(const QString& description)
    : Description(description)
  {
  }
  QString description() const override { return this->Description; }
  qTarnelIO::IOFileType fileType() const override { return "SeriesFile"; }
  // The overlap on "*.ser" makes this reader a rival of SeriesReader, while "*.one" gives
  // shiftAppliesAChoiceToSimilarRows() a row whose list of descriptions differs from that of its
  // neighbours.
  QStringList extensions() const override
  {
    return QStringList() << "*.ser"
                         << "*.one";
  }
  QString Description;
};

//-----------------------------------------------------------------------------
// A minimal zip writer for archives that the application's own archiver
// would never write.

quint32 crc32(const QByteArray& data)
{
  quint32 crc = 0xFFFFFFFFu;
  for (char byte : data)
  {
    // The cast matters where char is signed: a byte such as 0x80 would otherwise be sign-extended
    // to 0xFFFFFF80 and flip the upper 24 bits of the register as well.
    crc ^= static_cast<quint8>(byte);
    for (int bit = 0; bit < 8; ++bit)
    {
      // The subtraction builds a mask without a branch: a low bit of 1 gives 0xFFFFFFFF and the
      // polynomial is mixed in, a low bit of 0 gives 0 and the step is a plain shift.
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
  }
  return ~crc;
}

// One member of the archive, written as it stands: Name is not normalised, so it may hold ".."
// parts or an absolute path. For a symbolic link, Data is the link's target, which is how Unix
// archivers store links.
struct ZipEntry
{
  QByteArray Name;
  QByteArray Data;
  quint32 Mode; // Unix mode bits (file type included)
};

// Builds the archive in memory in one pass. Each entry appends its local header and data to the
// archive and a matching record to a separate directory buffer, which goes behind the last entry
// and is followed by the end record. Entries keep the order of the list, which matters when one
// passes through a link made by an earlier one. Returns false when the file cannot be opened or
// not all bytes are accepted.
bool writeZip(const QString& path, const QList<ZipEntry>& entries)
{
  QByteArray archive;
  QByteArray directory;
  // Zip numbers are little-endian, so the low byte goes first whatever the host's byte order:
  // 0x0021 becomes 21 00.
  auto put16 = [](QByteArray& out, quint16 value) {
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
  };
  // Two 16-bit halves, low half first, which turns 0x04034b50 into the bytes 50 4b 03 04, the "PK"
  // mark that opens a local header.
  auto put32 = [&](QByteArray& out, quint32 value) {
    put16(out, quint16(value & 0xFFFF));
    put16(out, quint16(value >> 16));
  };
  for (const ZipEntry& entry : entries)
  {
    // Must be taken before the header is appended: the directory record has to point at the start
    // of this entry's local header.
    const quint32 offset = quint32(archive.size());
    const quint32 crc = crc32(entry.Data);
    put32(archive, 0x04034b50u);
    put16(archive, 20);
    put16(archive, 0);
    // Method 0 means stored without compression, which is why the compressed and uncompressed
    // sizes below are the same number.
    put16(archive, 0);
    put16(archive, 0);
    // The DOS date packs the year since 1980, the month and the day as year << 9 | month << 5 |
    // day. 0x21 is 0, 1 and 1, that is 1 January 1980, the earliest valid date; a plain 0 would
    // have month 0 and day 0.
    put16(archive, 0x21);
    put32(archive, crc);
    put32(archive, quint32(entry.Data.size()));
    put32(archive, quint32(entry.Data.size()));
    put16(archive, quint16(entry.Name.size()));
    put16(archive, 0);
    archive.append(entry.Name);
    archive.append(entry.Data);

    put32(directory, 0x02014b50u);
    // The high byte, 3, declares Unix as the creating system. It tells an extractor that the upper
    // half of the external attributes holds Unix mode bits; without it a link entry could be taken
    // for an ordinary file.
    put16(directory, (3 << 8) | 20);
    put16(directory, 20);
    put16(directory, 0);
    put16(directory, 0);
    put16(directory, 0);
    put16(directory, 0x21);
    put32(directory, crc);
    put32(directory, quint32(entry.Data.size()));
    put32(directory, quint32(entry.Data.size()));
    put16(directory, quint16(entry.Name.size()));
    put16(directory, 0);
    put16(directory, 0);
    put16(directory, 0);
    put16(directory, 0);
    // The mode fills the upper 16 bits: 0100644 is 0x81A4 and is stored as 0x81A40000, while a
    // link's 0120777 is 0xA1FF and is stored as 0xA1FF0000. The file type is kept in these
    // directory records, not in the local headers.
    put32(directory, entry.Mode << 16);
    put32(directory, offset);
    directory.append(entry.Name);
  }
  // Read before the directory is appended, since the end record must give the position where the
  // directory starts.
  const quint32 directoryOffset = quint32(archive.size());
  archive.append(directory);
  put32(archive, 0x06054b50u);
  put16(archive, 0);
  put16(archive, 0);
  // The count is written twice: entries on this disk and entries in total. They are equal because
  // the archive is a single volume.
  put16(archive, quint16(entries.size()));
  put16(archive, quint16(entries.size()));
  put32(archive, quint32(directory.size()));
  put32(archive, directoryOffset);
  put16(archive, 0);
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(archive) == archive.size();
}

// Octal constants, as the leading 0 shows. The digits above the last three are the file type, 010
// for a regular file and 012 for a symbolic link; the last three are permissions.
const quint32 RegularFile = 0100644;
const quint32 SymbolicLink = 0120777;

// Finds the table by its object name, so renaming the widget in the dialog makes this return null
// and breaks the helpers that use it. Column 0 holds the checkable file item, column 1 the combo
// box of descriptions and column 2 the options widget.
QTableWidget* fileTable(qTarnelDataDialog& dialog)
{
  return dialog.window()->findChild<QTableWidget*>("FileWidget");
}

// The list is in table order and keeps duplicates. Tests rely on both: an index in it is used as a
// row number, and counting a path in it shows whether a file was listed twice.
QStringList rowFiles(qTarnelDataDialog& dialog)
{
  QStringList files;
  QTableWidget* table = fileTable(dialog);
  for (int row = 0; row < table->rowCount(); ++row)
  {
    files << table->item(row, 0)->text();
  }
  return files;
}

QStringList rowDescriptions(qTarnelDataDialog& dialog, int row)
{
  QComboBox* box = qobject_cast<QComboBox*>(fileTable(dialog)->cellWidget(row, 1));
  QStringList descriptions;
  // A row without a combo box, including a row number of -1 from a failed indexOf(), gives an
  // empty list, so the caller's comparison fails with a readable message instead of a crash.
  for (int i = 0; box && i < box->count(); ++i)
  {
    descriptions << box->itemText(i);
  }
  return descriptions;
}
} // namespace

class qTarnelDataDialogsTest : public QObject
{
  Q_OBJECT
private slots:
  // Qt Test runs this once before the tests and init() before each test and each data row. The
  // slots run in the order they are declared.
  void initTestCase();
  void init();

  void dataDialogIdentity();
  void addingAFileTwice();
  void folderWalk();
  void folderWalkThroughLinkedFolders();
  void seriesClaimedByAReader();
  void archiveOpened();
  void archiveDeclined();
  void hostileArchive_data();
  void hostileArchive();
  void archiveFoldersStayWhileListed();
  void loadCheckedRows();
  void fileNamesGivenToTheDialog();
  void nothingChecked();
  void cancelClearsTheRows();
  void shiftAppliesAChoiceToSimilarRows();
  void drops();
  void loadFailuresAreReported();

  void exportWithoutNodes();
  void exportOneNode();
  void exportRecommendedName_data();
  void exportRecommendedName();
  void exportSeveralNodes();
  void exportFolderStructureStaysInside();
  void exportExistingFiles_data();
  void exportExistingFiles();
  void exportIncludeChildren();
  void formatGroupKeepsItsOptions();
  void showOptionsShrinksTheFileColumn();

private:
  vtkKSDLStorableNode* loadVolume(const QString& name);
  vtkKSDLStorableNode* loadModel(const QString& name);

  // One folder for the whole run, removed with the test object. Files written by one test are
  // still there for the next, so base names must differ between tests; a test that checks the full
  // content of a folder makes a QTemporaryDir of its own.
  QTemporaryDir Folder;
  SeriesReader* Series = nullptr;
};

// These checks fail early when the readers that the later tests depend on are not registered yet.
// The readers added here remain in the application's manager after this class has finished.
void qTarnelDataDialogsTest::initTestCase()
{
  QVERIFY(this->Folder.isValid());
  // The volume, model and node writers are registered by the IO dialog tests.
  QVERIFY(ioManager()->registeredFileReaderCount("VolumeFile") > 0);
  QVERIFY(ioManager()->registeredFileReaderCount("ModelFile") > 0);
  ioManager()->registerIO(new qTarnelGUITestStorageReader("Transform", "TransformFile", "vtkKSDLLinearTransformNode",
    "vtkKSDLTransformStorageNode", QStringList() << "Transform (*.tfm *.h5 *.mat)"));
  this->Series = new SeriesReader;
  ioManager()->registerIO(this->Series);
  ioManager()->registerIO(new OneFileReader("One file"));
}

void qTarnelDataDialogsTest::init()
{
  // Several tests count nodes by class or look them up by name, so nodes left by an earlier test
  // or data row would change their results.
  scene()->Clear(false);
}

// Writes a small volume into the shared folder and loads it through the manager, so the node comes
// with a storage node and a file name, as after a user's load. Returns null when writing or
// loading fails. The pointer is good for the current test at most, because init() clears the
// scene.
vtkKSDLStorableNode* qTarnelDataDialogsTest::loadVolume(const QString& name)
{
  const QString file = this->Folder.filePath(name + ".nrrd");
  if (!qTarnelGUITestFiles::writeNRRD(file))
  {
    return nullptr;
  }
  qTarnelIO::IOProperties properties;
  properties["fileName"] = file;
  return vtkKSDLStorableNode::SafeDownCast(ioManager()->loadNodesAndGetFirst("VolumeFile", properties));
}

// The model counterpart of loadVolume(). The name becomes both the file's base name and the node's
// name, and later the exported file's name: "skin" is written back as skin.vtk.
vtkKSDLStorableNode* qTarnelDataDialogsTest::loadModel(const QString& name)
{
  const QString file = this->Folder.filePath(name + ".vtk");
  if (!qTarnelGUITestFiles::writeModel(file))
  {
    return nullptr;
  }
  qTarnelIO::IOProperties properties;
  properties["fileName"] = file;
  return vtkKSDLStorableNode::SafeDownCast(ioManager()->loadNodesAndGetFirst("ModelFile", properties));
}

//-----------------------------------------------------------------------------
// Add-data dialog

void qTarnelDataDialogsTest::dataDialogIdentity()
{
  qTarnelDataDialog dialog;
  // The manager finds the dialog by this type and action: fileNamesGivenToTheDialog() opens it
  // with the same "NoFile" and Read.
  QCOMPARE(dialog.fileType(), QString("NoFile"));
  QCOMPARE(dialog.description(), QString("Any Data"));
  QCOMPARE(dialog.action(), qTarnelFileDialog::Read);
  QVERIFY(dialog.loadedNodes().isEmpty());
  QVERIFY(dialog.window()->acceptDrops());
  QCOMPARE(dialog.window()->windowTitle(), QString("Add data into the scene"));
  // The options column starts hidden.
  QVERIFY(fileTable(dialog)->isColumnHidden(2));
  QVERIFY(!dialog.window()->findChild<QCheckBox*>("ShowOptionsCheckBox")->isChecked());
}

void qTarnelDataDialogsTest::addingAFileTwice()
{
  // The same file goes in by four routes: twice directly, once through its folder and once through
  // a drop. The later three must recognise the row made by the first.
  const QString file = this->Folder.filePath("twice.nrrd");
  QVERIFY(qTarnelGUITestFiles::writeNRRD(file));
  qTarnelDataDialog dialog;
  dialog.addFile(file);
  dialog.addFile(file);
  dialog.addDirectory(this->Folder.path());
  QMimeData mimeData;
  mimeData.setUrls(QList<QUrl>() << QUrl::fromLocalFile(file));
  QDropEvent event(QPointF(), Qt::CopyAction, &mimeData, Qt::LeftButton, Qt::NoModifier);
  dialog.dropEvent(&event);
  // Counts this one path rather than the total number of rows, since the folder is shared and
  // addDirectory() may list other files found there.
  QCOMPARE(rowFiles(dialog).count(QFileInfo(file).absoluteFilePath()), 1);
  QCOMPARE(rowDescriptions(dialog, rowFiles(dialog).indexOf(QFileInfo(file).absoluteFilePath())), QStringList()
                                                                                                    << "Volume");
  // Row 0 is the file from the first addFile() call; new rows start checked, so accepting the
  // dialog loads them without a further click.
  QCOMPARE(fileTable(dialog)->item(0, 0)->checkState(), Qt::Checked);
}

void qTarnelDataDialogsTest::folderWalk()
{
  QTemporaryDir folder;
  QVERIFY(qTarnelGUITestFiles::writeNRRD(folder.filePath("a.nrrd")));
  // Readable by a registered reader, so its absence from the rows can be due to nothing but the
  // leading dot. notes.txt covers the other case, a visible file that no reader takes.
  QVERIFY(qTarnelGUITestFiles::writeNRRD(folder.filePath(".hidden.nrrd")));
  QDir(folder.path()).mkpath("sub");
  QVERIFY(qTarnelGUITestFiles::writeModel(folder.filePath("sub/b.vtk")));
  writeFile(folder.filePath("notes.txt"));
  qTarnelDataDialog dialog;
  dialog.addDirectory(folder.path());
  QStringList files = rowFiles(dialog);
  // Sorted because the order in which the walk visits files and sub-folders is not what this test
  // fixes.
  files.sort();
  QCOMPARE(files, QStringList() << QFileInfo(folder.filePath("a.nrrd")).absoluteFilePath()
                                << QFileInfo(folder.filePath("sub/b.vtk")).absoluteFilePath());
}

void qTarnelDataDialogsTest::folderWalkThroughLinkedFolders()
{
  QTemporaryDir folder;
  QDir(folder.path()).mkpath("sub");
  // The one real file in the tree. It must be listed once, under its direct path, and not again as
  // sub/loop/sub/b.vtk and so on.
  QVERIFY(qTarnelGUITestFiles::writeModel(folder.filePath("sub/b.vtk")));
  // A cycle: the sub-folder links back to the top.
  QVERIFY(QFile::link(folder.path(), folder.filePath("sub/loop")));
  QTemporaryDir outside;
  QVERIFY(qTarnelGUITestFiles::writeModel(outside.filePath("elsewhere.vtk")));
  // The second link leads to a folder outside the tree. Its readable model must stay unlisted,
  // which shows that linked folders are skipped altogether and not merely checked for cycles.
  QVERIFY(QFile::link(outside.path(), folder.filePath("linked")));
  qTarnelDataDialog dialog;
  dialog.addDirectory(folder.path());
  QCOMPARE(rowFiles(dialog), QStringList() << QFileInfo(folder.filePath("sub/b.vtk")).absoluteFilePath());
}

void qTarnelDataDialogsTest::seriesClaimedByAReader()
{
  QTemporaryDir folder;
  writeFile(folder.filePath("s1.ser"));
  writeFile(folder.filePath("s2.ser"));
  writeFile(folder.filePath("s3.ser"));
  qTarnelDataDialog dialog;
  dialog.addDirectory(folder.path());
  const QStringList files = rowFiles(dialog);
  // Three files become one row because SeriesReader removes what it claims from the list. Which of
  // the three names the row is left open, as the order in which the files reach the reader is not
  // fixed here.
  QCOMPARE(files.size(), 1);
  QVERIFY(files.first().endsWith(".ser"));
  // Only the claiming reader is offered, with the properties it gave.
  QCOMPARE(rowDescriptions(dialog, 0), QStringList() << "Series");
  qTarnelIOOptionsWidget* options = qobject_cast<qTarnelIOOptionsWidget*>(fileTable(dialog)->cellWidget(0, 2));
  QVERIFY(options);
  QCOMPARE(options->properties().value("seriesLength").toInt(), 3);
  // The options must carry the same file as the row, next to the properties from
  // examineFileInfoList(); the two sources are merged, neither replaces the other.
  QCOMPARE(options->properties().value("fileName").toString(), files.first());
}

void qTarnelDataDialogsTest::archiveOpened()
{
  QTemporaryDir content;
  QDir(content.path()).mkpath("scan/inner");
  QVERIFY(qTarnelGUITestFiles::writeNRRD(content.filePath("scan/volume.nrrd")));
  QVERIFY(qTarnelGUITestFiles::writeModel(content.filePath("scan/inner/model.vtk")));
  // The upper case suffix is deliberate: the dialog has to recognise an archive whatever the
  // letter case of its extension.
  const QString archive = this->Folder.filePath("scan.ZIP");
  QVERIFY(vtkKSDLArchive::Zip(archive.toStdString(), content.filePath("scan").toStdString(), nullptr));

  qTarnelDataDialog dialog;
  qTarnelGUITestModal modal;
  // The answer has to be queued before addFile(), which does not return until its question has
  // been answered.
  modal.then(qTarnelGUITestModal::answer(QMessageBox::Yes));
  dialog.addFile(archive);
  QCOMPARE(modal.Titles, QStringList() << "Open archive?");
  QStringList names;
  for (const QString& file : rowFiles(dialog))
  {
    names << QFileInfo(file).fileName();
    QVERIFY(QFileInfo(file).isFile());
    // The source files still exist while this runs, so the check makes sure the rows point at
    // extracted copies and not at the originals.
    QVERIFY(!file.startsWith(content.path()));
  }
  names.sort();
  QCOMPARE(names, QStringList() << "model.vtk"
                                << "volume.nrrd");
  QVERIFY(!rowFiles(dialog).contains(QFileInfo(archive).absoluteFilePath()));
}

void qTarnelDataDialogsTest::archiveDeclined()
{
  QTemporaryDir content;
  QDir(content.path()).mkpath("scan");
  QVERIFY(qTarnelGUITestFiles::writeNRRD(content.filePath("scan/volume.nrrd")));
  const QString archive = this->Folder.filePath("declined.zip");
  QVERIFY(vtkKSDLArchive::Zip(archive.toStdString(), content.filePath("scan").toStdString(), nullptr));
  qTarnelDataDialog dialog;
  qTarnelGUITestModal modal;
  // Declining makes the archive an ordinary file, which then goes through the usual search for a
  // reader.
  modal.then(qTarnelGUITestModal::answer(QMessageBox::No));
  dialog.addFile(archive);
  // No reader reads .zip files: nothing is listed.
  QVERIFY(rowFiles(dialog).isEmpty());
}

void qTarnelDataDialogsTest::hostileArchive_data()
{
  QTest::addColumn<QString>("entryName");
  QTest::addColumn<QByteArray>("data");
  QTest::addColumn<quint32>("mode");
  QTest::addColumn<QString>("escapedPath");
  const QString outside = this->Folder.filePath("outside");
  // Two ".." parts undo two folder levels. From an extraction folder two levels below the
  // temporary folder, the name would resolve to outside/evil.nrrd directly in the temporary
  // folder, which is the path checked afterwards.
  QTest::newRow("climbs out") << "../../outside/evil.nrrd" << QByteArray("evil") << RegularFile
                              << QDir::temp().absoluteFilePath("outside/evil.nrrd");
  QTest::newRow("absolute path") << (outside + "/absolute.nrrd") << QByteArray("evil") << RegularFile
                                 << (outside + "/absolute.nrrd");
  // The entry's data is the link's target. Extracted in order, "link" would lead to the outside
  // folder, and link/linked.nrrd, added by the test itself, would be written through it.
  QTest::newRow("symbolic link") << "link" << outside.toUtf8() << SymbolicLink << (outside + "/linked.nrrd");
}

void qTarnelDataDialogsTest::hostileArchive()
{
  QFETCH(QString, entryName);
  QFETCH(QByteArray, data);
  QFETCH(quint32, mode);
  QFETCH(QString, escapedPath);
  QDir().mkpath(this->Folder.filePath("outside"));
  QList<ZipEntry> entries;
  // The harmless first entry shows that the archive is refused as a whole: good.nrrd must not be
  // listed or left on disk either.
  entries << ZipEntry{ "good.nrrd", "NRRD0004\n", RegularFile } << ZipEntry{ entryName.toUtf8(), data, mode };
  if (mode == SymbolicLink)
  {
    entries << ZipEntry{ "link/linked.nrrd", "evil", RegularFile };
  }
  const QString archive = this->Folder.filePath("hostile.zip");
  QVERIFY(writeZip(archive, entries));

  // Both listings are taken after the archive has been written and before the dialog sees it, so
  // that any difference later comes from addFile().
  const QStringList temporaryBefore = tree(QDir::tempPath());
  const QStringList outsideBefore = tree(this->Folder.filePath("outside"));
  qTarnelDataDialog dialog;
  qTarnelGUITestModal modal;
  modal.then(qTarnelGUITestModal::answer(QMessageBox::Yes));
  // Yes is used up by the first question; this fallback then closes the error message that
  // follows.
  modal.otherwise(qTarnelGUITestModal::answer(QMessageBox::Ok));
  dialog.addFile(archive);

  // Refused with a message; nothing was written anywhere.
  QCOMPARE(modal.Titles, QStringList() << "Open archive?"
                                       << "Open archive");
  QVERIFY(modal.Texts.at(1).contains(QFileInfo(archive).absoluteFilePath()));
  QVERIFY(!modal.Details.at(1).isEmpty());
  QVERIFY(!QFileInfo::exists(escapedPath));
  QCOMPARE(tree(this->Folder.filePath("outside")), outsideBefore);
  QCOMPARE(tree(QDir::tempPath()), temporaryBefore);
  QVERIFY(rowFiles(dialog).isEmpty());
  // The data rows share this file name, so it is removed before the next row writes its own
  // archive.
  QFile::remove(archive);
}

void qTarnelDataDialogsTest::archiveFoldersStayWhileListed()
{
  QTemporaryDir content;
  QDir(content.path()).mkpath("first");
  QDir(content.path()).mkpath("second");
  QVERIFY(qTarnelGUITestFiles::writeNRRD(content.filePath("first/one.nrrd")));
  QVERIFY(qTarnelGUITestFiles::writeNRRD(content.filePath("second/two.nrrd")));
  const QString first = this->Folder.filePath("first.zip");
  const QString second = this->Folder.filePath("second.zip");
  QVERIFY(vtkKSDLArchive::Zip(first.toStdString(), content.filePath("first").toStdString(), nullptr));
  QVERIFY(vtkKSDLArchive::Zip(second.toStdString(), content.filePath("second").toStdString(), nullptr));
  qTarnelDataDialog dialog;
  qTarnelGUITestModal modal;
  // Two questions are coming, one for each archive, so the answer is set as the fallback instead
  // of being queued once.
  modal.otherwise(qTarnelGUITestModal::answer(QMessageBox::Yes));
  dialog.addFile(first);
  dialog.addFile(second);
  // A copy of the paths, needed later: exec() empties the table, but the old locations still have
  // to be checked after that.
  const QStringList files = rowFiles(dialog);
  QCOMPARE(files.size(), 2);
  // The first archive's files are still there for their row.
  for (const QString& file : files)
  {
    QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
  }
  // A queued answer goes before the fallback, so the dialog itself is cancelled instead of
  // receiving Yes.
  modal.then(qTarnelGUITestModal::answer(QDialog::Rejected));
  QVERIFY(!dialog.exec());
  QVERIFY(rowFiles(dialog).isEmpty());
  // Once no row points into them, the next archive replaces them.
  modal.otherwise(qTarnelGUITestModal::answer(QMessageBox::Yes));
  // The same archive is opened again, yet the old paths must be gone and the new one must exist,
  // so each opening extracts into a different folder.
  dialog.addFile(first);
  QVERIFY(!QFileInfo::exists(files.at(0)));
  QVERIFY(!QFileInfo::exists(files.at(1)));
  QVERIFY(QFileInfo(rowFiles(dialog).value(0)).isFile());
}

void qTarnelDataDialogsTest::loadCheckedRows()
{
  const QString nrrd = this->Folder.filePath("rows.nrrd");
  const QString model = this->Folder.filePath("rows.vtk");
  const QString transform = this->Folder.filePath("rows.tfm");
  const QString skipped = this->Folder.filePath("skipped.nrrd");
  QVERIFY(qTarnelGUITestFiles::writeNRRD(nrrd));
  QVERIFY(qTarnelGUITestFiles::writeModel(model));
  QVERIFY(qTarnelGUITestFiles::writeTransform(transform));
  QVERIFY(qTarnelGUITestFiles::writeNRRD(skipped));
  qTarnelDataDialog dialog;
  // The row order follows this list. Three files share the base name "rows", and the volume is
  // added ahead of the model and the transform; the lookup by name further down depends on it.
  for (const QString& file : { qTarnelGUITestFiles::exampleNIfTI(), nrrd, model, transform, skipped })
  {
    dialog.addFile(file);
  }
  QCOMPARE(rowFiles(dialog).size(), 5);
  fileTable(dialog)
    ->item(rowFiles(dialog).indexOf(QFileInfo(skipped).absoluteFilePath()), 0)
    ->setCheckState(Qt::Unchecked);
  qTarnelGUITestModal modal;
  modal.then(qTarnelGUITestModal::answer(QDialog::Accepted));
  qTarnelIO::IOProperties properties;
  properties["objectName"] = "AddNoFileDialog";
  QVERIFY(dialog.exec(properties));
  QVERIFY(rowFiles(dialog).isEmpty());

  // The two are the NIfTI example and rows.nrrd; skipped.nrrd would make it three.
  QCOMPARE(scene()->GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode"), 2);
  QCOMPARE(scene()->GetNumberOfNodesByClass("vtkKSDLModelNode"), 1);
  QCOMPARE(scene()->GetNumberOfNodesByClass("vtkKSDLLinearTransformNode"), 1);
  // The cast gives null when the first node called "rows" is not the volume, and the next check
  // then fails instead of dereferencing it.
  vtkKSDLScalarVolumeNode* volume = vtkKSDLScalarVolumeNode::SafeDownCast(scene()->GetFirstNodeByName("rows"));
  QVERIFY(volume && volume->GetImageData());
  int dimensions[3];
  volume->GetImageData()->GetDimensions(dimensions);
  QCOMPARE(dimensions[0] * dimensions[1] * dimensions[2], 24);
  QVERIFY(scene()->GetFirstNodeByName("KmeansTest_T1UCharRaw"));
  QVERIFY(!scene()->GetFirstNodeByName("skipped"));
}

void qTarnelDataDialogsTest::fileNamesGivenToTheDialog()
{
  const QString one = this->Folder.filePath("given-one.nrrd");
  const QString two = this->Folder.filePath("given-two.vtk");
  QVERIFY(qTarnelGUITestFiles::writeNRRD(one));
  QVERIFY(qTarnelGUITestFiles::writeModel(two));
  qTarnelDataDialog dialog;
  ioManager()->registerDialog(&dialog);
  qTarnelGUITestModal modal;
  QStringList listed;
  // The rows are read while the dialog is open, because exec() has emptied the table by the time
  // it returns.
  modal.then([&](QDialog*) {
    listed = rowFiles(dialog);
    return int(QDialog::Accepted);
  });
  qTarnelIO::IOProperties properties;
  properties["fileNames"] = QStringList() << two;
  // The add-data opener that takes one file gives it as "fileName": each row
  // still loads its own file.
  properties["fileName"] = one;
  QVERIFY(ioManager()->openDialog("NoFile", qTarnelFileDialog::Read, properties));
  // One path comes from "fileNames" and one from "fileName": the dialog joins the two properties.
  // If "fileName" leaked into the load of each row, given-one would be loaded twice and given-two
  // not at all.
  QCOMPARE(listed.size(), 2);
  QVERIFY(scene()->GetFirstNodeByName("given-one"));
  QVERIFY(scene()->GetFirstNodeByName("given-two"));
  // The dialog lives on the stack, so it must not be left owned by a parent that would delete it.
  dialog.setParent(nullptr);
}

void qTarnelDataDialogsTest::nothingChecked()
{
  const QString file = this->Folder.filePath("unchecked.nrrd");
  QVERIFY(qTarnelGUITestFiles::writeNRRD(file));
  qTarnelDataDialog dialog;
  dialog.addFile(file);
  fileTable(dialog)->item(0, 0)->setCheckState(Qt::Unchecked);
  qTarnelGUITestModal modal;
  modal.then(qTarnelGUITestModal::answer(QDialog::Accepted));
  // Accepting with no row checked counts as success: nothing was asked for, so nothing failed. The
  // single recorded modal is the dialog itself, which means no message followed.
  QVERIFY(dialog.exec());
  QCOMPARE(modal.Classes.size(), 1);
  QVERIFY(!scene()->GetFirstNodeByName("unchecked"));
}

void qTarnelDataDialogsTest::cancelClearsTheRows()
{
  const QString file = this->Folder.filePath("cancelled.nrrd");
  QVERIFY(qTarnelGUITestFiles::writeNRRD(file));
  qTarnelDataDialog dialog;
  dialog.addFile(file);
  qTarnelGUITestModal modal;
  modal.then(qTarnelGUITestModal::answer(QDialog::Rejected));
  // Cancelling returns false and still empties the table, so the next use of the same dialog does
  // not start with the old rows.
  QVERIFY(!dialog.exec());
  QVERIFY(rowFiles(dialog).isEmpty());
  QVERIFY(!scene()->GetFirstNodeByName("cancelled"));
}

void qTarnelDataDialogsTest::shiftAppliesAChoiceToSimilarRows()
{
  QTemporaryDir folder;
  // .one files are offered by one reader only: another description list.
  const QString first = writeFile(folder.filePath("a.opt"));
  const QString second = writeFile(folder.filePath("b.opt"));
  const QString other = writeFile(folder.filePath("c.one"));
  qTarnelDataDialog dialog;
  dialog.addFile(first);
  dialog.addFile(second);
  dialog.addFile(other);
  // The two .opt rows have equal description lists and so count as similar; the .one row has a
  // different list and does not.
  QCOMPARE(rowDescriptions(dialog, 0), QStringList() << "First"
                                                     << "Second");
  QCOMPARE(rowDescriptions(dialog, 1), rowDescriptions(dialog, 0));
  QComboBox* box0 = qobject_cast<QComboBox*>(fileTable(dialog)->cellWidget(0, 1));
  QComboBox* box1 = qobject_cast<QComboBox*>(fileTable(dialog)->cellWidget(1, 1));
  QComboBox* box2 = qobject_cast<QComboBox*>(fileTable(dialog)->cellWidget(2, 1));

  // Without Shift only the row itself changes.
  box0->setCurrentIndex(1);
  // Qt emits textActivated for a user's choice but not for setCurrentIndex(), so the signal is
  // sent by hand after the index has been changed.
  emit box0->textActivated("Second");
  QCOMPARE(box1->currentText(), QString("First"));

  // The key event is sent so that QApplication reports Shift as held, which the next line confirms
  // before the test relies on it.
  QTest::keyPress(dialog.window(), Qt::Key_Shift, Qt::ShiftModifier);
  QVERIFY(QApplication::keyboardModifiers() & Qt::ShiftModifier);
  // With Shift held, the choice in row 1 is copied to row 0 and the later choice in row 0 is
  // copied back. Row 1 was set to "Second" by hand, so finding "First" there at the end can come
  // only from row 0.
  box1->setCurrentIndex(1);
  emit box1->textActivated("Second");
  box0->setCurrentIndex(0);
  emit box0->textActivated("First");
  // Released before the comparisons, because a failing QCOMPARE returns at once and would leave
  // Shift pressed for the tests that follow.
  QTest::keyRelease(dialog.window(), Qt::Key_Shift);
  QCOMPARE(box1->currentText(), QString("First"));
  QCOMPARE(box2->currentText(), QString("One file"));
  // The options follow the row's reader.
  QCOMPARE(qobject_cast<qTarnelIOOptionsWidget*>(fileTable(dialog)->cellWidget(1, 2))->objectName(),
    QString("FirstOptions"));
}

void qTarnelDataDialogsTest::drops()
{
  qTarnelDataDialog dialog;
  QMimeData text;
  text.setText("just text");
  QVERIFY(!dialog.isMimeDataAccepted(&text));
  QMimeData remote;
  remote.setUrls(QList<QUrl>() << QUrl("http://example.org/volume.nrrd"));
  // Acceptance looks at whether there are URLs, not at where they lead. The drop further down
  // decides that, and turns down an event with no local file.
  QVERIFY(dialog.isMimeDataAccepted(&remote));
  QDropEvent remoteEvent(QPointF(), Qt::CopyAction, &remote, Qt::LeftButton, Qt::NoModifier);
  // Starting from the ignored state means that isAccepted() afterwards shows what dropEvent() did
  // and not a default.
  remoteEvent.ignore();
  dialog.dropEvent(&remoteEvent);
  QVERIFY(!remoteEvent.isAccepted());

  QTemporaryDir folder;
  QVERIFY(qTarnelGUITestFiles::writeNRRD(folder.filePath("dropped.nrrd")));
  QVERIFY(qTarnelGUITestFiles::writeModel(folder.filePath("dropped.vtk")));
  QMimeData local;
  // A folder with two readable files and a path that does not exist. The missing one is passed
  // over without spoiling the drop, hence two rows and an accepted event.
  local.setUrls(QList<QUrl>() << QUrl::fromLocalFile(folder.path()) << QUrl::fromLocalFile("/no/such/file.nrrd"));
  QDropEvent localEvent(QPointF(), Qt::MoveAction, &local, Qt::LeftButton, Qt::NoModifier);
  localEvent.ignore();
  dialog.dropEvent(&localEvent);
  QVERIFY(localEvent.isAccepted());
  // The action proposed by the source has to be kept; the dialog must not turn a move into a copy.
  QCOMPARE(localEvent.dropAction(), Qt::MoveAction);
  QCOMPARE(rowFiles(dialog).size(), 2);
}

void qTarnelDataDialogsTest::loadFailuresAreReported()
{
  // The header stops after the dimension, with no sizes and no data. The reader therefore offers
  // itself by the extension and fails only when loading.
  const QString broken = writeFile(this->Folder.filePath("broken.nrrd"), "NRRD0004\ntype: short\ndimension: 3\n");
  const QString good = this->Folder.filePath("good.nrrd");
  QVERIFY(qTarnelGUITestFiles::writeNRRD(good));
  qTarnelDataDialog dialog;
  dialog.addFile(broken);
  // Added after the broken file, so that loading it shows that a failure does not end the loop
  // over the rows.
  dialog.addFile(good);
  qTarnelGUITestModal modal;
  modal.then(qTarnelGUITestModal::answer(QDialog::Accepted));
  modal.otherwise(qTarnelGUITestModal::answer(QMessageBox::Ok));
  qTarnelCoreApplication::setAttribute(qTarnelCoreApplication::AA_TestingEnabled, false);
  const bool loaded = dialog.exec();
  // Switched back on before the first check: a failing QVERIFY returns from the test and would
  // leave the attribute off for the rest of the run.
  qTarnelCoreApplication::setAttribute(qTarnelCoreApplication::AA_TestingEnabled, true);
  QVERIFY(!loaded);
  // The good file is loaded all the same; the failure is shown with its file.
  QVERIFY(scene()->GetFirstNodeByName("good"));
  QVERIFY(!scene()->GetFirstNodeByName("broken"));
  // Index 0 is the add-data dialog and index 1 the message. value() gives an empty string when no
  // message came, so the comparison fails cleanly instead of reading past the end.
  QCOMPARE(modal.Titles.value(1), QString("Adding data failed"));
  QVERIFY2(modal.Details.value(1).contains(QFileInfo(broken).absoluteFilePath()), qPrintable(modal.Details.value(1)));
}

//-----------------------------------------------------------------------------
// Export dialog

namespace
{
/// Runs the export dialog: sets its fields, presses Export, and closes it
/// when the export did not end it.
qTarnelGUITestModal::Handler exportWith(const QString& folder, std::function<void(QDialog*)> edit = nullptr)
{
  // The handler runs later, inside exec(), so folder and edit are captured by value. What edit
  // itself captures by reference must still be alive then, which holds for the tests' local
  // variables because they outlive the exec() call.
  return [folder, edit](QDialog* window) {
    window->findChild<ctkPathLineEdit*>("DirectoryPathLineEdit")->setCurrentPath(folder);
    if (edit)
    {
      // Runs after the folder is set and before Export is pressed, so a test can read the dialog's
      // initial state here and also change it.
      edit(window);
    }
    return qTarnelGUITestModal::click("Export")(window);
  };
}
} // namespace

void qTarnelDataDialogsTest::exportWithoutNodes()
{
  qTarnelExportNodeDialog dialog;
  QCOMPARE(dialog.fileType(), QString("GenericNodeExport"));
  QCOMPARE(dialog.action(), qTarnelFileDialog::Write);
  qTarnelGUITestModal modal;
  modal.otherwise(qTarnelGUITestModal::answer(QMessageBox::Ok));
  QVERIFY(!dialog.exec(qTarnelIO::IOProperties()));
  QCOMPARE(modal.Titles, QStringList() << "Export error");
  QCOMPARE(modal.Texts, QStringList() << "There is nothing to export.");
  qTarnelIO::IOProperties unknown;
  unknown["selectedNodeID"] = "vtkKSDLNoSuchNode1";
  unknown["childIdsRecursive"] = QStringList() << "vtkKSDLNoSuchNode2";
  // IDs that match no node in the scene also make the export fail, but without a message: the
  // number of titles stays at the one from the first call.
  QVERIFY(!dialog.exec(unknown));
  QCOMPARE(modal.Titles.size(), 1);
}

void qTarnelDataDialogsTest::exportOneNode()
{
  vtkKSDLStorableNode* volume = this->loadVolume("Head CT");
  QVERIFY(volume);
  // Remembered because an export writes through a storage node; the volume must not end up
  // pointing at the exported copy.
  const QString originalFile = volume->GetStorageNode()->GetFileName();
  QTemporaryDir output;
  qTarnelExportNodeDialog dialog;
  qTarnelGUITestModal modal;
  QString fileName;
  // The flags start as true although false is expected, so the checks below also fail if the
  // callback never ran.
  bool includeVisible = true;
  bool preserveVisible = true;
  QString title;
  modal.then(exportWith(output.path(), [&](QDialog* window) {
    fileName = window->findChild<QLineEdit*>("FilenameLineEdit")->text();
    // isVisibleTo() tells whether the box would be shown along with the window, and so works even
    // when the window is not on screen.
    includeVisible = window->findChild<QCheckBox*>("IncludeChildrenCheckBox")->isVisibleTo(window);
    preserveVisible = window->findChild<QCheckBox*>("PreserveHierarchyCheckBox")->isVisibleTo(window);
    title = window->windowTitle();
  }));
  qTarnelIO::IOProperties properties;
  properties["selectedNodeID"] = QString(volume->GetID());
  QVERIFY(dialog.exec(properties));
  QCOMPARE(fileName, QString("Head CT.nrrd"));
  QVERIFY(!includeVisible);
  QVERIFY(!preserveVisible);
  QCOMPARE(title, QString("Export Head CT"));
  const QString exported = QDir(output.path()).filePath("Head CT.nrrd");
  QVERIFY(QFileInfo(exported).size() > 0);
  // The node keeps its own storage.
  QCOMPARE(QString(volume->GetStorageNode()->GetFileName()), originalFile);

  // What was written is the node's data.
  vtkNew<vtkKSDLScene> check;
  vtkNew<vtkKSDLScalarVolumeNode> readBack;
  check->AddNode(readBack);
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> storage;
  check->AddNode(storage);
  storage->SetFileName(exported.toUtf8().constData());
  QVERIFY(storage->ReadData(readBack));
  vtkImageData* original = vtkKSDLScalarVolumeNode::SafeDownCast(volume)->GetImageData();
  // The sizes are compared first; the loop below uses the original's point count to index the
  // scalars that were read back.
  QCOMPARE(readBack->GetImageData()->GetNumberOfPoints(), original->GetNumberOfPoints());
  for (vtkIdType i = 0; i < original->GetNumberOfPoints(); ++i)
  {
    QCOMPARE(readBack->GetImageData()->GetPointData()->GetScalars()->GetTuple1(i),
      original->GetPointData()->GetScalars()->GetTuple1(i));
  }
}

void qTarnelDataDialogsTest::exportRecommendedName_data()
{
  QTest::addColumn<QString>("answer");
  QTest::addColumn<QString>("written");
  QTest::newRow("keep") << "Keep my filename"
                        << "My Scan.NRRD";
  // ".NRRD" is not taken as the format's ".nrrd" because of its letter case, so the recommendation
  // appends the extension and the name ends in both.
  QTest::newRow("recommended") << "Accept recommended"
                               << "My Scan.NRRD.nrrd";
  // An empty name stands for "nothing written" and selects the other branch of checks in the test.
  QTest::newRow("cancel") << "Cancel" << QString();
}

void qTarnelDataDialogsTest::exportRecommendedName()
{
  QFETCH(QString, answer);
  QFETCH(QString, written);
  vtkKSDLStorableNode* volume = this->loadVolume("scan");
  QVERIFY(volume);
  QTemporaryDir output;
  qTarnelExportNodeDialog dialog;
  qTarnelGUITestModal modal;
  // Neither Accepted nor Rejected, so the value shows whether the first handler got as far as
  // storing a result.
  int exportResult = -1;
  modal.then([&](QDialog* window) {
    // The handler made by exportWith() is called at once. Pressing Export inside it opens the
    // question about the name, so the second queued answer is used up before this call returns.
    const int result = exportWith(output.path(),
      [](QDialog* w) { w->findChild<QLineEdit*>("FilenameLineEdit")->setText("My Scan.NRRD"); })(window);
    exportResult = result;
    return result;
  });
  modal.then(qTarnelGUITestModal::click(answer));
  modal.otherwise(qTarnelGUITestModal::answer(QMessageBox::Ok));
  qTarnelIO::IOProperties properties;
  properties["selectedNodeID"] = QString(volume->GetID());
  const bool exported = dialog.exec(properties);
  QCOMPARE(modal.Titles.value(1), QString("Filename not standard"));
  QVERIFY(modal.Texts.value(1).endsWith("\nMy Scan.NRRD.nrrd"));
  if (written.isEmpty())
  {
    QVERIFY(!exported);
    // Cancelling the question leaves the export dialog open with nothing exported, and the handler
    // then closes it as rejected.
    QCOMPARE(exportResult, int(QDialog::Rejected));
    QVERIFY(tree(output.path()).isEmpty());
  }
  else
  {
    QVERIFY(exported);
    QCOMPARE(tree(output.path()), QStringList() << written);
  }
}

void qTarnelDataDialogsTest::exportSeveralNodes()
{
  vtkKSDLStorableNode* volume = this->loadVolume("brain");
  vtkKSDLStorableNode* model = this->loadModel("skin");
  vtkKSDLStorableNode* otherModel = this->loadModel("bone");
  QVERIFY(volume && model && otherModel);
  QTemporaryDir output;
  qTarnelExportNodeDialog dialog;
  qTarnelGUITestModal modal;
  QString fileName;
  bool fileNameEnabled = true;
  QString title;
  QStringList labels;
  bool formatsLabelVisible = false;
  modal.then(exportWith(output.path(), [&](QDialog* window) {
    QLineEdit* edit = window->findChild<QLineEdit*>("FilenameLineEdit");
    fileName = edit->text();
    fileNameEnabled = edit->isEnabled();
    title = window->windowTitle();
    formatsLabelVisible = window->findChild<QLabel*>("ExportFormatsLabel")->isVisibleTo(window);
    // The window is the dialog's private object itself, which makes the cast valid and gives
    // access to the list of node types.
    qTarnelExportNodeDialogPrivate* d = static_cast<qTarnelExportNodeDialogPrivate*>(window);
    for (const QString& type : d->NodeTypesInDialog)
    {
      labels << type;
    }
    // With folders switched off, the three files land side by side in the output folder.
    window->findChild<QCheckBox*>("PreserveHierarchyCheckBox")->setChecked(false);
  }));
  qTarnelIO::IOProperties properties;
  properties["childIdsRecursive"] = QStringList() << volume->GetID() << model->GetID() << otherModel->GetID();
  // This list is shorter on purpose: the title must say 3 nodes, which shows that the recursive
  // list is the one used at first.
  properties["childIdsNonrecursive"] = QStringList() << volume->GetID();
  QVERIFY(dialog.exec(properties));
  QCOMPARE(fileName, QString("<automatic>"));
  QVERIFY(!fileNameEnabled);
  QCOMPARE(title, QString("Export 3 node(s)"));
  QVERIFY(formatsLabelVisible);
  // Groups sorted by class name, whatever the letter case.
  QCOMPARE(labels, QStringList() << "vtkKSDLModelNode"
                                 << "vtkKSDLScalarVolumeNode");
  QCOMPARE(tree(output.path()), QStringList() << "bone.vtk"
                                              << "brain.nrrd"
                                              << "skin.vtk");
}

void qTarnelDataDialogsTest::exportFolderStructureStaysInside()
{
  vtkKSDLStorableNode* volume = this->loadVolume("deep");
  vtkKSDLStorableNode* model = this->loadModel("shallow");
  vtkKSDLStorableNode* climber = this->loadModel("climber");
  QVERIFY(volume && model && climber);
  QTemporaryDir root;
  // The output folder lies two levels below the root that is inspected at the end, so a file that
  // climbed out by one or two levels would still appear in the listing.
  const QString output = QDir(root.path()).filePath("out/inner");
  QDir().mkpath(output);
  qTarnelExportNodeDialog dialog;
  qTarnelGUITestModal modal;
  modal.then(exportWith(output,
    [](QDialog* window) { window->findChild<QCheckBox*>("PreserveHierarchyCheckBox")->setChecked(true); }));
  QVariantMap paths;
  // Paths run from the innermost folder outwards: "G" then "F" becomes F/G.
  paths[volume->GetID()] = QStringList() << "G"
                                         << "F";
  paths[model->GetID()] = QStringList() << "F";
  // Item names from a loaded scene that would climb out of the output folder.
  paths[climber->GetID()] = QStringList() << ".."
                                          << ".."
                                          << "."
                                          << "F";
  qTarnelIO::IOProperties properties;
  properties["childIdsRecursive"] = QStringList() << volume->GetID() << model->GetID() << climber->GetID();
  properties["nodeIdToSubjectHierarchyPath"] = paths;
  QVERIFY(dialog.exec(properties));
  QCOMPARE(tree(root.path()), QStringList() << "out"
                                            << "out/inner"
                                            << "out/inner/F"
                                            << "out/inner/F/G"
                                            << "out/inner/F/G/deep.nrrd"
                                            << "out/inner/F/climber.vtk"
                                            << "out/inner/F/shallow.vtk");
}

void qTarnelDataDialogsTest::exportExistingFiles_data()
{
  QTest::addColumn<int>("firstAnswer");
  QTest::addColumn<int>("questions");
  QTest::addColumn<QStringList>("replaced");
  // The fields are the first answer, the number of questions expected and the files replaced. The
  // to-all answers settle the second conflict, so one question is asked; a plain No covers
  // one.nrrd alone and a second question follows.
  QTest::newRow("yes to all") << int(QMessageBox::YesToAll) << 1
                              << (QStringList() << "one.nrrd"
                                                << "two.nrrd");
  QTest::newRow("no to all") << int(QMessageBox::NoToAll) << 1 << QStringList();
  QTest::newRow("no, then yes") << int(QMessageBox::No) << 2 << (QStringList() << "two.nrrd");
}

void qTarnelDataDialogsTest::exportExistingFiles()
{
  QFETCH(int, firstAnswer);
  QFETCH(int, questions);
  QFETCH(QStringList, replaced);
  vtkKSDLStorableNode* one = this->loadVolume("one");
  vtkKSDLStorableNode* two = this->loadVolume("two");
  vtkKSDLStorableNode* three = this->loadVolume("three");
  QTemporaryDir output;
  // The old files carry a short known content, so reading them back tells whether the export
  // replaced them.
  writeFile(QDir(output.path()).filePath("one.nrrd"), "old");
  writeFile(QDir(output.path()).filePath("two.nrrd"), "old");
  qTarnelExportNodeDialog dialog;
  qTarnelGUITestModal modal;
  modal.then(exportWith(output.path()));
  modal.then(qTarnelGUITestModal::answer(firstAnswer));
  // Used for a second question if there is one; after a to-all answer it stays in the queue.
  modal.then(qTarnelGUITestModal::answer(QMessageBox::Yes));
  qTarnelIO::IOProperties properties;
  properties["childIdsRecursive"] = QStringList() << one->GetID() << two->GetID() << three->GetID();
  QVERIFY(dialog.exec(properties));
  QCOMPARE(modal.Titles.count("File Exists"), questions);
  const QStringList existing = { "one.nrrd", "two.nrrd" };
  for (const QString& name : existing)
  {
    QFile file(QDir(output.path()).filePath(name));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The content must differ from "old" exactly for the names in the list, so a wrongly kept file
    // and a wrongly replaced one both fail here.
    QCOMPARE(file.readAll() != "old", replaced.contains(name));
  }
  // A file that did not exist is written whatever the answers.
  QVERIFY(QFileInfo(QDir(output.path()).filePath("three.nrrd")).size() > 0);
}

void qTarnelDataDialogsTest::exportIncludeChildren()
{
  vtkKSDLStorableNode* volume = this->loadVolume("parent");
  vtkKSDLStorableNode* child = this->loadModel("child");
  vtkKSDLStorableNode* grandChild = this->loadModel("grandchild");
  QTemporaryDir output;
  qTarnelExportNodeDialog dialog;
  qTarnelGUITestModal modal;
  QStringList titles;
  bool recursiveEnabled = true;
  bool preserveEnabled = true;
  bool preserveChecked = true;
  int typesWithChildren = 0;
  int typesWithout = 0;
  // The callback returns nothing, so a failing QVERIFY inside it leaves the callback alone; the
  // export continues, and the checks after exec() still run.
  modal.then(exportWith(output.path(), [&](QDialog* window) {
    qTarnelExportNodeDialogPrivate* d = static_cast<qTarnelExportNodeDialogPrivate*>(window);
    QCheckBox* include = window->findChild<QCheckBox*>("IncludeChildrenCheckBox");
    QVERIFY(include->isVisibleTo(window));
    QVERIFY(include->isChecked());
    titles << window->windowTitle();
    // Read before the box is cleared: one volume and two models make two types. Clearing it
    // rebuilds the groups at once, leaving the volume's type alone.
    typesWithChildren = d->NodeTypesInDialog.size();
    include->setChecked(false);
    titles << window->windowTitle();
    typesWithout = d->NodeTypesInDialog.size();
    recursiveEnabled = window->findChild<QCheckBox*>("RecursiveChildrenCheckBox")->isEnabled();
    // Clearing the children box has to disable the folder option and also uncheck it, since a
    // single node has no structure to keep.
    QCheckBox* preserve = window->findChild<QCheckBox*>("PreserveHierarchyCheckBox");
    preserveEnabled = preserve->isEnabled();
    preserveChecked = preserve->isChecked();
  }));
  qTarnelIO::IOProperties properties;
  properties["selectedNodeID"] = QString(volume->GetID());
  properties["childIdsNonrecursive"] = QStringList() << child->GetID();
  properties["childIdsRecursive"] = QStringList() << child->GetID() << grandChild->GetID();
  QVariantMap paths;
  // An empty path puts the parent at the top. The grandchild's list, innermost first, stands for
  // parent/folder.
  paths[volume->GetID()] = QStringList();
  paths[child->GetID()] = QStringList() << "parent";
  paths[grandChild->GetID()] = QStringList() << "folder"
                                             << "parent";
  properties["nodeIdToSubjectHierarchyPath"] = paths;
  QVERIFY(dialog.exec(properties));
  QCOMPARE(titles, QStringList() << "Export 3 node(s)"
                                 << "Export parent");
  QCOMPARE(typesWithChildren, 2);
  QCOMPARE(typesWithout, 1);
  QVERIFY(!recursiveEnabled);
  QVERIFY(!preserveEnabled);
  QVERIFY(!preserveChecked);
  // Only the selected node is exported.
  QCOMPARE(tree(output.path()), QStringList() << "parent.nrrd");
}

void qTarnelDataDialogsTest::formatGroupKeepsItsOptions()
{
  vtkKSDLStorableNode* volume = this->loadVolume("grouped");
  QWidget parent;
  // Built without the export dialog, from a parent widget, a node and the scene, so the group is
  // tested alone.
  NodeTypeWidgetSet group(&parent, volume, scene());
  QCOMPARE(group.formatText(), QString("NRRD (.nrrd)"));
  QCOMPARE(group.extension(), QString(".nrrd"));
  QCOMPARE(group.Label->text(), QString("Export format:"));
  QCOMPARE(group.Label->indent(), 0);
  group.setLabelText("Volume");
  QCOMPARE(group.Label->indent(), 17);
  // Kept to compare by address later: coming back to the format must show the same widget, because
  // a new one with equal defaults would lose the user's changes.
  qTarnelFileWriterOptionsWidget* first = group.CurrentOptionsWidget;
  QVERIFY(first);
  QCOMPARE(first->properties().value("nodeID").toString(), QString(volume->GetID()));
  group.ExportFormatComboBox->setCurrentIndex(group.ExportFormatComboBox->findText("NIfTI (.nii.gz)"));
  QVERIFY(group.CurrentOptionsWidget);
  QVERIFY(group.CurrentOptionsWidget != first);
  group.ExportFormatComboBox->setCurrentIndex(group.ExportFormatComboBox->findText("NRRD (.nrrd)"));
  // The first format's options come back as the user left them.
  QCOMPARE(group.CurrentOptionsWidget, first);
  // The cast gives both sides of QCOMPARE the same type, which its template requires.
  QCOMPARE(group.OptionsStackedWidget->currentWidget(), static_cast<QWidget*>(first));

  // A node without storage node and file: the default extension's format.
  vtkKSDLStorableNode* model =
    vtkKSDLStorableNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLModelNode", "fresh"));
  NodeTypeWidgetSet modelGroup(&parent, model, scene());
  QCOMPARE(modelGroup.extension(), QString(".vtk"));
  // Working out the default format must leave the node as it was; a storage node created merely to
  // ask for its extension would stay in the scene.
  QVERIFY(!model->GetStorageNode());
}

void qTarnelDataDialogsTest::showOptionsShrinksTheFileColumn()
{
  QTemporaryDir folder;
  // Two folder names of 40 characters make a path too wide for a window of 500 pixels, so the file
  // column has to give way once the options are shown.
  const QString deep = QDir(folder.path()).filePath(QString(40, 'd') + "/" + QString(40, 'e'));
  QDir().mkpath(deep);
  const QString file = writeFile(deep + "/wide.opt");
  qTarnelDataDialog dialog;
  dialog.window()->resize(500, 300);
  dialog.window()->show();
  // The column widths mean something only after the window has been laid out on screen.
  QVERIFY(QTest::qWaitForWindowExposed(dialog.window()));
  dialog.addFile(file);
  QTableWidget* table = fileTable(dialog);
  // Called by name because the window is handled here as a plain widget. The call returns false
  // when no such slot exists, so a renamed slot fails the check.
  QVERIFY(QMetaObject::invokeMethod(dialog.window(), "showOptions", Q_ARG(bool, true)));
  QVERIFY(!table->isColumnHidden(2));
  // At least 60 pixels of the options column, or its full width if it is narrower, must fit beside
  // the other two. In a table 480 pixels wide with wide options, the first two columns may take at
  // most 420 together.
  QVERIFY(table->columnWidth(0) + table->columnWidth(1) + qMin(table->columnWidth(2), 60) <= table->width());
  QVERIFY(QMetaObject::invokeMethod(dialog.window(), "showOptions", Q_ARG(bool, false)));
  QVERIFY(table->isColumnHidden(2));
  dialog.window()->hide();
}

//-----------------------------------------------------------------------------
QObject* newDataDialogsTest()
{
  // The test class is defined in this source alone, so a runner gets at it through this function
  // and takes over the new object, which has no parent to delete it.
  return new qTarnelDataDialogsTest;
}

#include "qTarnelDataDialogsTest.moc"
