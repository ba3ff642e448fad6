// Tests of the series writer on its own: the files of a small volume, the
// checks of file names and identifiers, values that do not fit their value
// representation (reported, written all the same) and a slice that cannot
// be written (a full disk), which leaves no file of the series, and the
// leftovers of a killed run removed by the next.

#include <DICOMSeriesWriter.h>
#include <tarnelEndedProcessMark.h>

#include <itkImage.h>

#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <limits>
#include <sstream>

#include <sys/mount.h>
#include <unistd.h>

namespace
{
using ImageType = itk::Image<short, 3>;

// Spacing and origin differ on each axis, so a swapped axis would show in the geometry read back.
// The last of the two slices of a 4 x 3 x 2 volume lies at z = 30 + 1 * 2.5 = 32.5.
ImageType::Pointer makeVolume(unsigned int nx, unsigned int ny, unsigned int nz)
{
  ImageType::Pointer image = ImageType::New();
  ImageType::SizeType size = { { nx, ny, nz } };
  image->SetRegions(ImageType::RegionType(size));
  image->Allocate();
  const ImageType::SpacingType::ValueType spacing[3] = { 0.5, 0.75, 2.5 };
  image->SetSpacing(spacing);
  const double origin[3] = { -10, 20, 30 };
  image->SetOrigin(origin);
  for (std::size_t i = 0; i < image->GetLargestPossibleRegion().GetNumberOfPixels(); ++i)
  {
    // The voxel at offset i holds i * 7 - 100: -100, -93, -86 and so on, so neighbours differ and
    // negative samples occur. The cast keeps the low 16 bits, so in a large volume the values wrap
    // round the range of short.
    image->GetBufferPointer()[i] = static_cast<short>(i * 7 - 100);
  }
  return image;
}

/// An 8-bit volume of values across the type's whole range.
template <typename T>
typename itk::Image<T, 3>::Pointer makeByteVolume(unsigned int nx, unsigned int ny, unsigned int nz)
{
  using ByteImage = itk::Image<T, 3>;
  typename ByteImage::Pointer image = ByteImage::New();
  typename ByteImage::SizeType size = { { nx, ny, nz } };
  image->SetRegions(typename ByteImage::RegionType(size));
  image->Allocate();
  for (std::size_t i = 0; i < image->GetLargestPossibleRegion().GetNumberOfPixels(); ++i)
  {
    // 37 is odd and so shares no factor with 256: 256 voxels in a row take every value of the type
    // once. For signed char, offset 7 gives -128 + (259 % 256) = -125; for unsigned char it gives
    // 3. The sum is made in int, so it stays in range before the cast.
    image->GetBufferPointer()[i] = static_cast<T>(static_cast<int>(std::numeric_limits<T>::lowest()) + (i * 37) % 256);
  }
  return image;
}

// Reads one attribute back from the data set of a file, the values of a multi-valued one joined by
// backslashes. A file that cannot be loaded and a tag that is not there come back as two distinct
// texts, so a failed comparison prints which of the two happened. An attribute present without a
// value gives an empty string instead.
QString attribute(const QString& fileName, const DcmTagKey& key)
{
  DcmFileFormat file;
  if (file.loadFile(fileName.toUtf8().constData()).bad())
  {
    return "<unreadable>";
  }
  OFString value;
  if (file.getDataset()->findAndGetOFStringArray(key, value).bad())
  {
    return "<absent>";
  }
  return QString::fromUtf8(value.c_str());
}
} // namespace

// Qt Test runs the private slots in order of declaration; a slot ending in _data fills the rows
// for the slot named before the suffix, which then runs once per row. A failed QCOMPARE, QVERIFY
// or QVERIFY2 returns from the function it stands in, so whatever has to be undone must be undone
// before the first check that may fail. All tests work below one temporary folder, removed with
// the object.
class DICOMSeriesWriterTest : public QObject
{
  Q_OBJECT

  QTemporaryDir Folder;

  // Empties and makes again the named sub-folder, as the rows of a data-driven test share one name
  // and must not see the files of the row before. The path has no separator at its end, which the
  // file names built from it rely on.
  std::string folder(const QString& name)
  {
    const QString path = this->Folder.filePath(name);
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path.toStdString();
  }

private slots:
  void writesOneFilePerSlice()
  {
    tarnel_dicom::SeriesParameters parameters;
    parameters.DicomDirectory = this->folder("plain");
    parameters.PatientName = "Doe^Jane";
    parameters.Modality = "MR";
    std::ostringstream out;
    std::ostringstream err;
    ImageType::Pointer image = makeVolume(4, 3, 2);
    // The template argument has to be written out: the smart pointer converts to the raw image
    // pointer, but T cannot be deduced through that conversion.
    QCOMPARE(tarnel_dicom::WriteSeries<short>(image, parameters, out, err), 0);
    // Parameters that fit their value representations must give no message at all, so the defaults
    // left in place here are checked too.
    QVERIFY2(err.str().empty(), err.str().c_str());
    const QDir dir(QString::fromStdString(parameters.DicomDirectory));
    QCOMPARE(dir.entryList(QDir::Files, QDir::Name), (QStringList{ "IMG0001.dcm", "IMG0002.dcm" }));
    const QString second = dir.filePath("IMG0002.dcm");
    QCOMPARE(attribute(second, DCM_PatientName), QString("Doe^Jane"));
    QCOMPARE(attribute(second, DCM_Modality), QString("MR"));
    QCOMPARE(attribute(second, DCM_InstanceNumber), QString("2"));
    // The x and y of the origin stay and z moves by one slice: 30 + 2.5.
    QCOMPARE(attribute(second, DCM_ImagePositionPatient), QString("-10\\20\\32.5"));
    QCOMPARE(attribute(second, DCM_SpecificCharacterSet), QString("ISO_IR 192"));
    // With two slices, half of the work is reported on the way.
    QVERIFY(out.str().find("<filter-progress>0.5</filter-progress>") != std::string::npos);
  }

  void fileNamesStayInTheFolder_data()
  {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("default") << "IMG"
                             << "%04d" << true;
    QTest::newRow("dots in a name") << "..IMG.."
                                    << "%04d" << true;
    QTest::newRow("parent folder prefix") << "../../x_"
                                          << "%04d" << false;
    QTest::newRow("absolute prefix") << "/tmp/x_"
                                     << "%04d" << false;
    QTest::newRow("sub-folder prefix") << "sub/IMG"
                                       << "%04d" << false;
    QTest::newRow("separator in the format") << "IMG"
                                             << "%04d/../x" << false;
    QTest::newRow("unsafe format") << "IMG"
                                   << "%s" << false;
  }

  void fileNamesStayInTheFolder()
  {
    QFETCH(QString, prefix);
    QFETCH(QString, format);
    QFETCH(bool, accepted);
    tarnel_dicom::SeriesParameters parameters;
    // The folder lies two levels below the temporary one, so a file named with the prefix
    // "../../x_" would land in the temporary folder itself, where the x_* listing below would find
    // it.
    parameters.DicomDirectory = this->folder("names/inside");
    parameters.DicomPrefix = prefix.toStdString();
    parameters.DicomNumberFormat = format.toStdString();
    // 2 is the size of a short sample. The check alone and the whole run below must agree on every
    // row.
    QCOMPARE(tarnel_dicom::CheckParameters(parameters, 2).empty(), accepted);
    std::ostringstream out;
    std::ostringstream err;
    // The temporary smart pointer lives until the end of the full expression, so the image
    // outlasts the call that gets only a raw pointer to it.
    const int status = tarnel_dicom::WriteSeries<short>(makeVolume(2, 2, 2), parameters, out, err);
    QCOMPARE(status, accepted ? 0 : 1);
    // Nothing is written outside the chosen folder.
    const QDir names(this->Folder.filePath("names"));
    QCOMPARE(names.entryList(QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot), QStringList{ "inside" });
    QCOMPARE(QDir(this->Folder.path()).entryList(QStringList{ "x_*" }, QDir::Files), QStringList());
    // Hidden files have to be listed: the accepted prefix "..IMG.." makes names that begin with a
    // dot, which a plain listing would leave out, giving 0 instead of 2.
    QCOMPARE(QDir(QString::fromStdString(parameters.DicomDirectory)).entryList(QDir::Files | QDir::Hidden).size(),
      accepted ? 2 : 0);
  }

  void validUIDs_data()
  {
    QTest::addColumn<QString>("uid");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "1.2.840.10008.5.1.4.1.1.2" << true;
    // A component that is just 0 is allowed; only a longer one, such as 02, may not begin with a
    // zero.
    QTest::newRow("zero component") << "1.0.3" << true;
    QTest::newRow("leading zero") << "1.02.3" << false;
    QTest::newRow("double dot") << "1..3" << false;
    QTest::newRow("parent folder") << ".." << false;
    QTest::newRow("separator") << "1.2/3" << false;
    QTest::newRow("letters") << "1.2.a" << false;
    QTest::newRow("empty") << "" << false;
    // 2 + 63 characters, one more than the 64 allowed, with components that are otherwise well
    // formed, so only the length can refuse it.
    QTest::newRow("65 characters") << QString("1.") + QString(63, '1') << false;
  }

  void validUIDs()
  {
    QFETCH(QString, uid);
    QFETCH(bool, valid);
    QCOMPARE(tarnel_dicom::IsValidUID(uid.toStdString()), valid);
  }

  /// Values that do not fit their value representation are reported and
  /// written as they are.
  void valuesThatDoNotFitAreReported()
  {
    tarnel_dicom::SeriesParameters parameters;
    parameters.DicomDirectory = this->folder("misfits");
    // Besides passing the 64 characters of a PN component group, this is more than the 65535 bytes
    // a 16-bit length field can express. Reading all 100000 characters back below shows that the
    // value was not cut.
    parameters.PatientName = std::string(100000, 'N');
    // Eight characters, just as long as a proper date (YYYYMMDD), so a check of the length alone
    // would let it pass.
    parameters.StudyDate = "notadate";
    parameters.SeriesDescription = "Brain \xC3\xA9t\xC3\xA9"; // UTF-8 fits
    std::ostringstream out;
    std::ostringstream err;
    QCOMPARE(tarnel_dicom::WriteSeries<short>(makeVolume(2, 2, 1), parameters, out, err), 0);
    const std::string messages = err.str();
    QVERIFY2(
      messages.find(
        "of PatientName (0010,0010) does not fit its value representation PN (a value longer than 64 characters)") !=
        std::string::npos,
      messages.c_str());
    QVERIFY(messages.find("(100000 characters)") != std::string::npos);
    QVERIFY(messages.find("\"notadate\" of StudyDate (0008,0020) does not fit its value representation DA") !=
            std::string::npos);
    // The accented letters take two bytes each; a valid UTF-8 description must not be reported.
    QVERIFY(messages.find("SeriesDescription") == std::string::npos);
    const QString file = QString::fromStdString(parameters.DicomDirectory) + "/IMG0001.dcm";
    QCOMPARE(attribute(file, DCM_PatientName).size(), 100000);
    QCOMPARE(attribute(file, DCM_StudyDate), QString("notadate"));
    QCOMPARE(attribute(file, DCM_SeriesDescription), QString::fromUtf8("Brain \xC3\xA9t\xC3\xA9"));
  }

  void identifiersGivenInPart()
  {
    tarnel_dicom::SeriesParameters parameters;
    parameters.DicomDirectory = this->folder("uids");
    // One of the three identifiers is given and the other two stay empty, which is refused before
    // any file is made.
    parameters.StudyInstanceUID = "1.2.3";
    std::ostringstream out;
    std::ostringstream err;
    QCOMPARE(tarnel_dicom::WriteSeries<short>(makeVolume(2, 2, 1), parameters, out, err), 1);
    QVERIFY(err.str().find("then all of them must be specified") != std::string::npos);
    parameters.SeriesInstanceUID = "1.2.3.4";
    // Now all three are given, so the run gets past the check for completeness and fails on the
    // form of this one. The error stream still holds the first message, which is why the next
    // check looks for a text of its own.
    parameters.FrameOfReferenceUID = "1.2.3.4/../5";
    QCOMPARE(tarnel_dicom::WriteSeries<short>(makeVolume(2, 2, 1), parameters, out, err), 1);
    QVERIFY(err.str().find("Invalid UID \"1.2.3.4/../5\"") != std::string::npos);
    QVERIFY(QDir(QString::fromStdString(parameters.DicomDirectory)).entryList(QDir::Files).isEmpty());
  }

  /// A slice whose file cannot be written (the disk full) stops the run
  /// with the system's reason: no file of the series is left in the folder,
  /// and a file of a series' name that was there stays as it was.
  void failedSliceLeavesNoFile_data()
  {
    // The rows fail with none, one and two slices already staged, the last with only a single
    // slice still to come.
    QTest::addColumn<unsigned int>("slice");
    QTest::newRow("first") << 1u;
    QTest::newRow("middle") << 2u;
    QTest::newRow("last") << 3u;
  }

  void failedSliceLeavesNoFile()
  {
    QFETCH(unsigned int, slice);
    tarnel_dicom::SeriesParameters parameters;
    parameters.DicomDirectory = this->folder("full");
    const QDir dir(QString::fromStdString(parameters.DicomDirectory));
    {
      // An earlier file under the name of the second slice shows that a failed run replaces
      // nothing. The block closes it, so its content is on file before the writer starts.
      QFile old(dir.filePath("IMG0002.dcm"));
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("old");
    }
    std::ostringstream out;
    std::ostringstream err;
    std::string failure;
    tarnel_dicom::SetSliceWriteFaultForTesting(slice, ENOSPC);
    const int status = tarnel_dicom::WriteSeries<short>(makeVolume(2, 2, 3), parameters, out, err, &failure);
    // The fault holds for every series written in this process, so it is turned off before the
    // first check: a failing QCOMPARE would return and leave it on for the tests that follow.
    tarnel_dicom::SetSliceWriteFaultForTesting(0, 0);
    QCOMPARE(status, 1);
    const std::string name = parameters.DicomDirectory + "/IMG000" + std::to_string(slice) + ".dcm";
    // The reason names the final path of the slice, not the staging folder it was being written
    // in.
    QCOMPARE(QString::fromStdString(failure),
      QString::fromStdString("cannot write " + name + ": No space left on device"));
    QVERIFY(err.str().find("Exception thrown while writing the file ") != std::string::npos);
    QVERIFY(out.str().find("<filter-end>") == std::string::npos);
    // Hidden entries are listed so that a staging folder left behind, whose name begins with a
    // dot, would be seen.
    QCOMPARE(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{ "IMG0002.dcm" });
    QFile old(dir.filePath("IMG0002.dcm"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
  }

  /// What a run killed while it wrote left (the series folder of a process
  /// of this host that has ended) is removed by the next run into the
  /// directory; the folder of a running process and one of another program
  /// stay, and the run leaves no folder of its own.
  void leftoversOfKilledRunsRemoved()
  {
    tarnel_dicom::SeriesParameters parameters;
    parameters.DicomDirectory = this->folder("leftovers");
    const QDir dir(QString::fromStdString(parameters.DicomDirectory));
    const std::string ended = tarnel::EndedProcessMark();
    QVERIFY(!ended.empty());
    const std::string mine = tarnel::ProcessMark();
    // A mark ends in a dash and the process number. Cutting after the last dash keeps a host name
    // that has dashes itself: "lab-pc-123" gives "lab-pc-", to which the number of the parent, a
    // process still running, is added.
    const QString running = QString::fromStdString(
      ".DICOMSeriesWrite-" + mine.substr(0, mine.find_last_of('-') + 1) + std::to_string(::getppid()));
    // A failed QVERIFY in here leaves only the lambda: the test is marked as failed, but its
    // remaining steps still run.
    auto leftover = [&dir](const QString& name) {
      QVERIFY(dir.mkpath(name + "/series-abc123"));
      QFile slice(dir.filePath(name + "/series-abc123/IMG0001.dcm"));
      QVERIFY(slice.open(QIODevice::WriteOnly));
      slice.write("half a slice");
    };
    leftover(QString::fromStdString(".DICOMSeriesWrite-" + ended));
    leftover(running);
    leftover(".other.partial");
    std::ostringstream out;
    std::ostringstream err;
    QCOMPARE(tarnel_dicom::WriteSeries<short>(makeVolume(2, 2, 1), parameters, out, err), 0);
    // The listing is sorted by name without regard to case, which puts the two dotted names first
    // and the slice last.
    QCOMPARE(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
      (QStringList{ running, ".other.partial", "IMG0001.dcm" }));
  }

  void eightBitVolumesWriteConformingObjects_data()
  {
    QTest::addColumn<bool>("signedValues");
    QTest::addColumn<QString>("modality");
    QTest::addColumn<QString>("sopClass");
    QTest::addColumn<int>("bitsAllocated");
    QTest::newRow("unsigned CT") << false << "CT"
                                 << "1.2.840.10008.5.1.4.1.1.2" << 16;
    QTest::newRow("signed CT") << true << "CT"
                               << "1.2.840.10008.5.1.4.1.1.2" << 16;
    QTest::newRow("unsigned MR") << false << "MR"
                                 << "1.2.840.10008.5.1.4.1.1.4" << 16;
    QTest::newRow("unsigned PET") << false << "PT"
                                  << "1.2.840.10008.5.1.4.1.1.128" << 16;
    // The one class here that admits 8 bits, so its samples must not be widened.
    QTest::newRow("unsigned secondary capture") << false << "SC"
                                                << "1.2.840.10008.5.1.4.1.1.7" << 8;
  }

  /// CT, MR and PET objects take 16 bits allocated: an 8-bit volume is
  /// written as 16-bit samples of the same values, as pydicom reads them;
  /// a class that admits 8 bits keeps them.
  void eightBitVolumesWriteConformingObjects()
  {
    QFETCH(bool, signedValues);
    QFETCH(QString, modality);
    QFETCH(QString, sopClass);
    QFETCH(int, bitsAllocated);
    tarnel_dicom::SeriesParameters parameters;
    parameters.DicomDirectory = this->folder("bytes");
    parameters.Modality = modality.toStdString();
    std::ostringstream out;
    std::ostringstream err;
    // 16 x 16 gives 256 voxels, so every slice holds every value of the 8-bit type once.
    const unsigned int nx = 16;
    const unsigned int ny = 16;
    const unsigned int nz = 2;
    std::vector<int> values;
    int status = 0;
    if (signedValues)
    {
      auto image = makeByteVolume<signed char>(nx, ny, nz);
      // Copied as int because the image ends with this block, and because the values are later
      // printed as numbers, not as characters.
      values.assign(image->GetBufferPointer(), image->GetBufferPointer() + nx * ny * nz);
      status = tarnel_dicom::WriteSeries<signed char>(image, parameters, out, err);
    }
    else
    {
      auto image = makeByteVolume<unsigned char>(nx, ny, nz);
      values.assign(image->GetBufferPointer(), image->GetBufferPointer() + nx * ny * nz);
      status = tarnel_dicom::WriteSeries<unsigned char>(image, parameters, out, err);
    }
    QCOMPARE(status, 0);
    const QDir dir(QString::fromStdString(parameters.DicomDirectory));
    QCOMPARE(dir.entryList(QDir::Files, QDir::Name), (QStringList{ "IMG0001.dcm", "IMG0002.dcm" }));
    QStringList expected;
    for (const int value : values)
    {
      expected << QString::number(value);
    }
    // pydicom, outside this program's DICOM libraries, reads what was written.
    const char* script = "import sys, pydicom\n"
                         "for name in sys.argv[1:]:\n"
                         "    d = pydicom.dcmread(name)\n"
                         "    print(d.SOPClassUID, d.BitsAllocated, d.BitsStored, d.HighBit, d.PixelRepresentation)\n"
                         "    print(' '.join(str(int(v)) for v in d.pixel_array.ravel()))\n";
    QProcess python;
    python.start("/usr/bin/python3.11", { "-c", script, dir.filePath("IMG0001.dcm"), dir.filePath("IMG0002.dcm") });
    // Also false when the interpreter could not be started, so a missing one fails the test
    // instead of skipping it.
    QVERIFY(python.waitForFinished(60000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // Two lines per file: the header, then the samples. The empty part after the last line break
    // is dropped by the split.
    QCOMPARE(lines.size(), 4);
    // All allocated bits are stored, so the high bit is one below their number: an unsigned CT
    // slice gives "1.2.840.10008.5.1.4.1.1.2 16 16 15 0".
    const QString header = QString("%1 %2 %3 %4 %5")
                             .arg(sopClass)
                             .arg(bitsAllocated)
                             .arg(bitsAllocated)
                             .arg(bitsAllocated - 1)
                             .arg(signedValues ? 1 : 0);
    QCOMPARE(lines[0], header);
    QCOMPARE(lines[2], header);
    // The files were passed in slice order and pydicom flattens row by row, which is the order of
    // the image buffer, so the joined samples match it one to one.
    QCOMPARE((lines[1] + " " + lines[3]).split(' '), expected);
  }

  /// The same on a really full disk: a file system of 1 MB, where the
  /// DICOM library's own stream would fail (and assert) part-way.
  void fullDiskLeavesNoFile()
  {
    if (::geteuid() != 0)
    {
      QSKIP("a small file system can be mounted only by root; the fault of failedSliceLeavesNoFile stands for it");
    }
    QTemporaryDir mountPoint;
    const QByteArray point = QFile::encodeName(mountPoint.path());
    if (::mount("tmpfs", point.constData(), "tmpfs", 0, "size=1m") != 0)
    {
      QSKIP(qPrintable(QString("no small file system could be mounted: %1").arg(std::strerror(errno))));
    }
    tarnel_dicom::SeriesParameters parameters;
    parameters.DicomDirectory = mountPoint.path().toStdString();
    std::ostringstream out;
    std::ostringstream err;
    std::string failure;
    // A slice takes 256 * 256 * 2 bytes = 128 KiB, so eight of them fill the 1 MiB with samples
    // alone and the twelve cannot fit. A single slice does fit, so the disk fills up with slices
    // already staged.
    const int status = tarnel_dicom::WriteSeries<short>(makeVolume(256, 256, 12), parameters, out, err, &failure);
    // Listed while the file system is still mounted; after the unmount the path shows the empty
    // folder underneath, and the check would pass whatever was left.
    const QStringList left = QDir(mountPoint.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    ::umount(point.constData());
    // The checks wait until the unmount is done, as a failing one returns at once and would leave
    // the file system mounted under the temporary folder.
    QCOMPARE(status, 1);
    // Only the system's reason is compared, since the slice that meets the full disk depends on
    // the size of the headers.
    QVERIFY2(failure.find(": No space left on device") != std::string::npos, failure.c_str());
    QCOMPARE(left, QStringList());
  }
};

// Runs the tests with a core application, without a display. The moc output is included after it
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(DICOMSeriesWriterTest)
#include "DICOMSeriesWriterTest.moc"
