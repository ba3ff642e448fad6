/*
 * Runs the CreateDICOMSeries tool on small volumes and on a real head scan, then reads the DICOM
 * files it wrote in two independent ways. The image toolkit puts the series together as a volume,
 * which checks geometry, order and rescaled values; the DICOM toolkit opens single files, which
 * checks attributes and stored samples. Most tests follow one path: write an input, empty an
 * output folder, run the tool with options, then check status, messages and files. The tool runs
 * inside the test's process, so codecs, file size limits, signal handlers and the writer's test
 * fault are shared with it and must be put back after use.
 */
#include "CLIToolTestSupport.h"

#include <DICOMSeriesWriter.h>

#include "ModuleDescription.h"
#include "ModuleDescriptionParser.h"

#include <itkGDCMImageIO.h>
#include <itkGDCMSeriesFileNames.h>
#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageRegionConstIterator.h>
#include <itkImageSeriesReader.h>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcxfer.h>
#include <dcmtk/dcmjpeg/djdecode.h>

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <set>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace CLIToolTest;

namespace
{
using VolumeType = itk::Image<float, 3>;

/// A signed 16-bit volume of the given size and values (repeated), origin
/// and spacing.
bool writeShort(const std::string& fileName, const std::array<unsigned long, 3>& size,
  const std::vector<double>& values, const std::array<double, 3>& origin = { { 0, 0, 0 } },
  const std::array<double, 3>& spacing = { { 1, 1, 1 } }, const std::array<double, 9>* direction = nullptr)
{
  Volume volume = MakeVolume(Component::SHORT, size[0], size[1], size[2], values);
  volume.Origin = origin;
  volume.Spacing = spacing;
  // Without a direction the volume keeps the one MakeVolume gave it.
  if (direction)
  {
    volume.Direction = *direction;
  }
  return WriteVolume(fileName, volume);
}

// Reads any input as float, the type readSeries gives too, so the two buffers can be compared
// element by element. A file that cannot be read ends in an exception from Update, not in a null
// pointer.
VolumeType::Pointer readVolume(const std::string& fileName)
{
  auto reader = itk::ImageFileReader<VolumeType>::New();
  reader->SetFileName(fileName);
  reader->Update();
  return reader->GetOutput();
}

/// The series of a folder as the image toolkit's DICOM reader puts it
/// together (sorted by position, values after the rescale).
VolumeType::Pointer readSeries(const std::string& folder, std::size_t& fileCount)
{
  auto names = itk::GDCMSeriesFileNames::New();
  // Groups files by more than the series UID alone, so files that disagree in those details come
  // out as several series and are caught by the size test below.
  names->SetUseSeriesDetails(true);
  names->SetDirectory(folder);
  const std::vector<std::string>& series = names->GetSeriesUIDs();
  // Anything but a single series, an empty folder included, gives a null pointer and a count of 0;
  // callers test the pointer before using it.
  if (series.size() != 1)
  {
    fileCount = 0;
    return nullptr;
  }
  const std::vector<std::string> files = names->GetFileNames(series.front());
  fileCount = files.size();
  auto reader = itk::ImageSeriesReader<VolumeType>::New();
  reader->SetImageIO(itk::GDCMImageIO::New());
  reader->SetFileNames(files);
  reader->Update();
  return reader->GetOutput();
}

/// One attribute of a DICOM file read by the DICOM toolkit; "<absent>"
/// when the file has no such element.
QString attribute(const std::string& fileName, const DcmTagKey& key)
{
  // Looks in the data set, not in the file's meta header. Since failures come back as marked
  // strings and not as errors, a comparison that fails shows in its message what went wrong.
  DcmFileFormat file;
  if (file.loadFile(fileName.c_str()).bad())
  {
    return "<unreadable>";
  }
  OFString value;
  // Several values come back joined by backslashes, as in "0\0\4" for a position. An element that
  // is present but empty gives an empty string, which is how the tests tell it from an absent one.
  if (file.getDataset()->findAndGetOFStringArray(key, value).bad())
  {
    return "<absent>";
  }
  // One character for each byte, so size() on the result counts bytes.
  return QString::fromLatin1(value.c_str());
}

// Appends the samples of a pixel buffer after the modality transform. The two types are the
// unsigned and signed form of one sample width, and the length is given in bytes so that one loop
// serves every width. The result is true in every case, which lets the caller's switch return the
// call directly.
template <typename TUnsigned, typename TSigned>
bool appendModalityValues(const void* data, unsigned long bytes, bool isSigned, double slope, double intercept,
  std::vector<double>& values)
{
  const TUnsigned* samples = static_cast<const TUnsigned*>(data);
  for (unsigned long i = 0; i < bytes / sizeof(TUnsigned); ++i)
  {
    const double stored = isSigned ? static_cast<TSigned>(samples[i]) : samples[i];
    // With slope 1 and intercept -1024, a stored 1024 comes out as 0.
    values.push_back(stored * slope + intercept);
  }
  return true;
}

/// The stored pixels of a file decoded by the DICOM toolkit, each mapped
/// through the file's rescale (the modality transform a viewer applies).
bool modalityValues(const std::string& fileName, std::vector<double>& values)
{
  DcmFileFormat file;
  if (file.loadFile(fileName.c_str()).bad())
  {
    return false;
  }
  DcmDataset* dataset = file.getDataset();
  // Compressed files are decoded here, which works only after initTestCase has registered the JPEG
  // decoders. The second test makes sure that an uncompressed form really exists before the pixels
  // are asked for.
  if (dataset->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).bad() ||
      !dataset->canWriteXfer(EXS_LittleEndianExplicit))
  {
    return false;
  }
  Uint16 bitsAllocated = 0;
  Uint16 representation = 0;
  Float64 intercept = 0;
  Float64 slope = 1;
  dataset->findAndGetUint16(DCM_BitsAllocated, bitsAllocated);
  dataset->findAndGetUint16(DCM_PixelRepresentation, representation);
  dataset->findAndGetFloat64(DCM_RescaleIntercept, intercept);
  dataset->findAndGetFloat64(DCM_RescaleSlope, slope);
  // Eight-bit pixel data is a byte array, wider samples come as 16-bit words.
  const void* data = nullptr;
  unsigned long bytes = 0;
  if (bitsAllocated == 8)
  {
    const Uint8* pixels = nullptr;
    // For a byte array the count is already the number of bytes.
    if (dataset->findAndGetUint8Array(DCM_PixelData, pixels, &bytes).bad())
      return false;
    data = pixels;
  }
  else
  {
    const Uint16* words = nullptr;
    if (dataset->findAndGetUint16Array(DCM_PixelData, words, &bytes).bad())
      return false;
    data = words;
    // The toolkit counted 16-bit words, while the helper divides bytes by the sample size. Four
    // 16-bit samples are 4 words, so 8 bytes, and 8 / 2 gives 4 samples again.
    bytes *= 2;
  }
  // The caller's vector is replaced, not added to. It is untouched when an earlier step failed.
  values.clear();
  switch (bitsAllocated)
  {
    case 8: return appendModalityValues<Uint8, Sint8>(data, bytes, representation, slope, intercept, values);
    case 16: return appendModalityValues<Uint16, Sint16>(data, bytes, representation, slope, intercept, values);
    case 32: return appendModalityValues<Uint32, Sint32>(data, bytes, representation, slope, intercept, values);
    default: return false;
  }
}

// Lists the folder's .dcm files in name order, with the folder in front so that they compare
// directly with expected paths. The default names are padded with zeros to four digits, so name
// order is slice order and files[k] holds slice k. A folder that does not exist gives an empty
// list.
std::vector<std::string> dicomFiles(const std::string& folder)
{
  std::vector<std::string> files;
  for (const QString& name : QDir(QString::fromStdString(folder)).entryList({ "*.dcm" }, QDir::Files, QDir::Name))
  {
    files.push_back(folder + "/" + name.toStdString());
  }
  return files;
}
} // namespace

// Every test has its own input file and output folder names, but the rows of a data-driven test
// share them, so the folder is emptied for each row and the input is written again.
class CreateDICOMSeriesTest : public ToolTest
{
  Q_OBJECT

public:
  CreateDICOMSeriesTest()
    : ToolTest("CreateDICOMSeries")
  {
  }

private:
  /// A new empty folder of the test.
  std::string folder(const std::string& name)
  {
    const std::string path = this->Path(name);
    // Files of an earlier row would otherwise be counted by dicomFiles and readSeries as part of
    // this run. The path must therefore be a folder that holds nothing else of use.
    QDir(QString::fromStdString(path)).removeRecursively();
    // Makes missing parents too, which a nested name such as "names/a/b" needs.
    QDir().mkpath(QString::fromStdString(path));
    return path;
  }

  /// Runs the tool on a volume into a new folder; returns the status.
  int run(const std::string& input, const std::string& output, const std::vector<std::string>& options = {})
  {
    // The options go between the folder and the input volume, which is the tool's one positional
    // argument.
    std::vector<std::string> arguments = { "--dicomDirectory", output };
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(input);
    return RunTool(this->Host, arguments);
  }

private slots:
  void initTestCase()
  {
    // Registers the decoders for the whole process, once for all tests; modalityValues and the
    // image comparisons of the compressed rows come after it. cleanupTestCase takes them out
    // again.
    DJDecoderRegistration::registerCodecs();
    QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str());
  }

  void cleanupTestCase() { DJDecoderRegistration::cleanup(); }

  void description()
  {
    const std::string problem = CheckDescription(this->Host, "Create a DICOM Series", 35);
    QVERIFY2(problem.empty(), problem.c_str());
    ModuleDescription description;
    ModuleDescriptionParser parser;
    // Parses what the host still holds from CheckDescription's run of the tool, so no other run
    // may come between the two.
    QCOMPARE(parser.Parse(this->Host.GetStandardOutput(), description), 0);
    QCOMPARE(description.GetCategory(), std::string("Converters"));
    QCOMPARE(description.GetVersion(), std::string("0.1.0.$Revision$(alpha)"));
    // Groups and parameters are checked by position. A parameter added or moved in the description
    // shifts the indices below and the total of 35 above, whose last index is 34.
    const std::vector<ModuleParameterGroup>& groups = description.GetParameterGroups();
    QCOMPARE(groups.size(), std::size_t(7));
    QCOMPARE(groups[0].GetLabel(), std::string("Input"));
    QCOMPARE(groups[6].GetLabel(), std::string("Unique Identifiers (UIDs)"));
    QVERIFY(!groups[1].GetAdvanced());
    QVERIFY(groups[2].GetAdvanced());
    const std::vector<ModuleParameter> parameters = description.GetParameters();
    QCOMPARE(parameters[6].GetName(), std::string("Type"));
    QCOMPARE(parameters[6].GetFlag(), std::string("t"));
    QCOMPARE(parameters[6].GetLongFlag(), std::string("type"));
    // One element for each of the six type names that the tool's dispatch compares with.
    QCOMPARE(parameters[6].GetElements().size(), std::size_t(6));
    QCOMPARE(parameters[24].GetElements().size(), std::size_t(16));
    // Compared as text: the description keeps the default as written, so "0" would not match.
    QCOMPARE(parameters[27].GetDefault(), std::string("0.0000"));
    QCOMPARE(parameters[34].GetName(), std::string("frameOfReferenceUID"));
  }

  void logo()
  {
    QCOMPARE(RunTool(this->Host, { "--logo" }), 0);
    const QStringList lines = QString::fromStdString(this->Host.GetStandardOutput()).split('\n');
    // Six lines are printed, and splitting after the last newline adds an empty seventh entry.
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines[0], QString("LOGO"));
    QCOMPARE(lines[1], QString("63"));
    QCOMPARE(lines[2], QString("40"));
    QCOMPARE(lines[3], QString("4"));
    // The fifth line announces the length of the data on the sixth.
    QCOMPARE(lines[5].size(), lines[4].toInt());
  }

  /// A real head MR, plain and with a rescale: the series read back through
  /// the image toolkit's DICOM reader holds the volume's voxels (within half
  /// a step of the rescale) on the volume's grid, and every file holds the
  /// same voxels for the DICOM toolkit.
  void realVolumeRoundTrip_data()
  {
    QTest::addColumn<QStringList>("options");
    // The largest difference allowed, in the volume's own units. Stored samples are whole numbers,
    // so a rescale may lose up to half its slope: 0.125 gives 0.0625 and 3 gives 1.5. With slope 1
    // and a whole intercept nothing is lost.
    QTest::addColumn<double>("tolerance");
    QTest::newRow("default") << QStringList() << 0.0;
    QTest::newRow("compressed") << QStringList{ "--useCompression" } << 0.0;
    QTest::newRow("intercept") << QStringList{ "--rescaleIntercept", "-1024" } << 0.0;
    QTest::newRow("slope and intercept, compressed")
      << QStringList{ "--rescaleIntercept", "-7.25", "--rescaleSlope", "0.125", "--useCompression" } << 0.0625;
    QTest::newRow("slope above 1, unsigned") << QStringList{ "--rescaleSlope", "3", "-t", "UnsignedShort" } << 1.5;
    QTest::newRow("int, reversed twice is not asked") << QStringList{ "-t", "Int", "--modality", "MR" } << 0.0;
  }

  void realVolumeRoundTrip()
  {
    QFETCH(QStringList, options);
    QFETCH(double, tolerance);
    const std::string input = ExampleData("KmeansTest_T1UCharRaw.nii.gz");
    const std::string output = this->folder("head");
    std::vector<std::string> arguments;
    for (const QString& option : options)
      arguments.push_back(option.toStdString());
    QCOMPARE(this->run(input, output, arguments), 0);

    VolumeType::Pointer original = readVolume(input);
    std::size_t fileCount = 0;
    VolumeType::Pointer series = readSeries(output, fileCount);
    QVERIFY(series);
    // One file for each slice of the scan. The index 61 used further down depends on this number.
    QCOMPARE(fileCount, std::size_t(62));
    // The voxel loop below runs over both buffers with the original's count, so the sizes must
    // agree before it starts.
    QCOMPARE(series->GetLargestPossibleRegion().GetSize(), original->GetLargestPossibleRegion().GetSize());
    // Spacing, origin and direction pass through decimal text in DICOM, so they are compared with
    // a tolerance and not for equality.
    for (unsigned int i = 0; i < 3; ++i)
    {
      QVERIFY(std::abs(series->GetSpacing()[i] - original->GetSpacing()[i]) < 1e-4);
      QVERIFY(std::abs(series->GetOrigin()[i] - original->GetOrigin()[i]) < 1e-3);
      for (unsigned int j = 0; j < 3; ++j)
        QVERIFY(std::abs(series->GetDirection()[i][j] - original->GetDirection()[i][j]) < 1e-5);
    }
    const std::size_t count = original->GetLargestPossibleRegion().GetNumberOfPixels();
    double worst = 0;
    // The reader has sorted the files by position and both buffers run along x first, then y, then
    // z, so equal indices mean the same voxel.
    for (std::size_t i = 0; i < count; ++i)
    {
      worst = std::max(worst, double(std::abs(series->GetBufferPointer()[i] - original->GetBufferPointer()[i])));
    }
    // The small addition covers float rounding when the reader applies the rescale. The largest
    // difference is gathered first so that a failure reports it once instead of stopping at some
    // voxel.
    QVERIFY2(worst <= tolerance + 1e-4, qPrintable(QString("largest difference %1").arg(worst)));

    // The DICOM toolkit reads every file and gets the slice's voxels.
    const std::vector<std::string> files = dicomFiles(output);
    // Must hold before files[61] is read below.
    QCOMPARE(files.size(), std::size_t(62));
    const std::size_t sliceSize = 128 * 128;
    // The first, a middle and the last slice stand for the rest; comparing each file voxel by
    // voxel would take longer and go through the same code.
    for (std::size_t k : { std::size_t(0), std::size_t(30), std::size_t(61) })
    {
      std::vector<double> values;
      QVERIFY2(modalityValues(files[k], values), files[k].c_str());
      QCOMPARE(values.size(), sliceSize);
      for (std::size_t i = 0; i < sliceSize; ++i)
      {
        // Slice k starts at k * 128 * 128 in the volume: slice 30 starts at voxel 491520.
        QVERIFY(std::abs(values[i] - original->GetBufferPointer()[k * sliceSize + i]) <= tolerance + 1e-4);
      }
      // Instance numbers count from 1 and the slices here from 0.
      QCOMPARE(attribute(files[k], DCM_InstanceNumber), QString::number(k + 1));
    }
  }

  void defaultsOnThreeSlices()
  {
    const std::string input = this->Path("three.nrrd");
    QVERIFY(writeShort(input, { { 512, 512, 3 } }, { 0, 100, -50 }));
    const std::string output = this->folder("defaults");
    QCOMPARE(this->run(input, output), 0);
    // A copy is taken because several checks look at different parts of the same output.
    const std::string out = this->Host.GetStandardOutput();
    QVERIFY2(out.rfind("<filter-start>\n<filter-name>ImageFileWriter</filter-name>\n"
                       "<filter-comment>Creating DICOM</filter-comment>\n</filter-start>\n",
               0) == 0,
      out.c_str());
    // Progress is given after each of the three slices, as 1/3, 2/3 and 1 in six digits.
    QVERIFY(out.find("<filter-progress>0.333333</filter-progress>\n<filter-progress>0.666667</filter-progress>\n"
                     "<filter-progress>1</filter-progress>\n") != std::string::npos);
    // The closing tag has 13 characters and must be the very end of the output, with no newline
    // after it. The size test keeps the subtraction from wrapping round on short output.
    QVERIFY(out.size() > 13 && out.compare(out.size() - 13, 13, "</filter-end>") == 0);
    QCOMPARE(dicomFiles(output),
      (std::vector<std::string>{ output + "/IMG0001.dcm", output + "/IMG0002.dcm", output + "/IMG0003.dcm" }));
    const std::string second = output + "/IMG0002.dcm";
    QCOMPARE(attribute(second, DCM_InstanceNumber), QString("2"));
    QCOMPARE(attribute(second, DCM_Modality), QString("CT"));
    // The standard's identifier for CT Image Storage, which has to go with the CT modality checked
    // above.
    QCOMPARE(attribute(second, DCM_SOPClassUID), QString("1.2.840.10008.5.1.4.1.1.2"));
    QCOMPARE(attribute(second, DCM_RescaleType), QString("HU"));
    QCOMPARE(attribute(second, DCM_Manufacturer), QString("Tarnel"));
    // The DICOM name for UTF-8.
    QCOMPARE(attribute(second, DCM_SpecificCharacterSet), QString("ISO_IR 192"));
    QCOMPARE(attribute(second, DCM_PatientName), QString("Anonymous"));
    QCOMPARE(attribute(second, DCM_ImageType), QString("ORIGINAL\\PRIMARY\\AXIAL"));
    QCOMPARE(attribute(second, DCM_PatientPosition), QString("HFS"));
    QCOMPARE(attribute(second, DCM_SeriesNumber), QString("1"));
    QCOMPARE(attribute(second, DCM_RescaleIntercept), QString("0"));
    QCOMPARE(attribute(second, DCM_RescaleSlope), QString("1"));
    // The default date and time depend on when the test runs, so only their form is checked: eight
    // digits for YYYYMMDD and six for HHMMSS.
    QCOMPARE(attribute(second, DCM_StudyDate).size(), 8);
    QCOMPARE(attribute(second, DCM_SeriesTime).size(), 6);
    // An attribute without a value on the command line is left out of the file, not written empty.
    QCOMPARE(attribute(second, DCM_PatientComments), QString("<absent>"));
    // One study, series and frame of reference for the run; a new instance
    // for every file.
    std::set<std::string> studies, seriesUIDs, frames, instances;
    // Sets keep one copy of equal values, so their sizes count the different identifiers: one
    // means shared by all three files, three means new in each.
    for (const std::string& file : dicomFiles(output))
    {
      studies.insert(attribute(file, DCM_StudyInstanceUID).toStdString());
      seriesUIDs.insert(attribute(file, DCM_SeriesInstanceUID).toStdString());
      frames.insert(attribute(file, DCM_FrameOfReferenceUID).toStdString());
      instances.insert(attribute(file, DCM_SOPInstanceUID).toStdString());
    }
    QCOMPARE(studies.size(), std::size_t(1));
    QCOMPARE(seriesUIDs.size(), std::size_t(1));
    QCOMPARE(frames.size(), std::size_t(1));
    QCOMPARE(instances.size(), std::size_t(3));
  }

  void numberFormats_data()
  {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // A format that does not start with a percent sign gets one put in front: "03d" acts as
    // "%03d".
    QTest::newRow("percent left out") << "03d"
                                      << "IMG001.dcm"
                                      << "IMG002.dcm";
    QTest::newRow("plain") << "%d"
                           << "IMG1.dcm"
                           << "IMG2.dcm";
    // Here 1 is printed as 01 in base 16, and the doubled percent sign leaves a single one in the
    // file name.
    QTest::newRow("hexadecimal with text") << "%02x_%%"
                                           << "IMG01_%.dcm"
                                           << "IMG02_%.dcm";
  }

  void numberFormats()
  {
    QFETCH(QString, format);
    QFETCH(QString, first);
    QFETCH(QString, second);
    const std::string input = this->Path("two.nrrd");
    QVERIFY(writeShort(input, { { 4, 4, 2 } }, { 1 }));
    const std::string output = this->folder("formats");
    QCOMPARE(this->run(input, output, { "--dicomNumberFormat", format.toStdString() }), 0);
    // The list is sorted by name, and each row's first name also sorts before its second.
    QCOMPARE(dicomFiles(output),
      (std::vector<std::string>{ output + "/" + first.toStdString(), output + "/" + second.toStdString() }));
  }

  /// Formats that would make the formatter read or write memory it was not
  /// given, or that name every slice's file alike, are refused before any
  /// file is written.
  void unsafeNumberFormatsAreRefused_data()
  {
    QTest::addColumn<QString>("format");
    QTest::newRow("text") << "%s";
    QTest::newRow("write count") << "%n";
    // Just one number, the slice's, is there to be printed, so the second %d would read an
    // argument that was not passed.
    QTest::newRow("two numbers") << "%d%d";
    // The length modifier would make the formatter read a long.
    QTest::newRow("long") << "%ld";
    QTest::newRow("pointer") << "%p";
    QTest::newRow("huge width") << "%0999999d";
    // These last two rows print no number. Their names are well formed, and they are refused
    // because both slices would go to one file.
    QTest::newRow("no number, two slices") << "";
    QTest::newRow("only a percent sign") << "%%";
  }

  void unsafeNumberFormatsAreRefused()
  {
    QFETCH(QString, format);
    const std::string input = this->Path("two.nrrd");
    // Two slices are the least that make the rows without a number fail, since a name repeated for
    // one slice clashes with nothing.
    QVERIFY(writeShort(input, { { 4, 4, 2 } }, { 1 }));
    const std::string output = this->folder("refused");
    QCOMPARE(this->run(input, output, { "--dicomNumberFormat", format.toStdString() }), 1);
    QVERIFY(this->Host.GetStandardError().find("DICOM file number format") != std::string::npos);
    QVERIFY(dicomFiles(output).empty());
    // No progress tag means that the refusal came before the first slice was written.
    QVERIFY(this->Host.GetStandardOutput().find("<filter-progress>") == std::string::npos);
  }

  void positionsAndOrientation()
  {
    const std::string input = this->Path("positions.nrrd");
    QVERIFY(writeShort(input, { { 3, 2, 3 } }, { 5 }, { { -125.5, -125.5, -80 } }, { { 0.5, 0.5, 2.5 } }));
    const std::string output = this->folder("positions");
    QCOMPARE(this->run(input, output), 0);
    const std::string third = output + "/IMG0003.dcm";
    // The third slice lies two steps of 2.5 from the origin: -80 + 2 * 2.5 = -75. The x and y of
    // the origin stay as they are.
    QCOMPARE(attribute(third, DCM_ImagePositionPatient), QString("-125.5\\-125.5\\-75"));
    // The first three numbers are the direction of a row and the last three that of a column, here
    // the x and y axes.
    QCOMPARE(attribute(third, DCM_ImageOrientationPatient), QString("1\\0\\0\\0\\1\\0"));
    QCOMPARE(attribute(third, DCM_SliceThickness), QString("2.5"));
    // Compared as numbers, so the text may be "0.5" or "0.50".
    const QStringList spacing = attribute(third, DCM_PixelSpacing).split('\\');
    QCOMPARE(spacing.size(), 2);
    QCOMPARE(spacing[0].toDouble(), 0.5);
    QCOMPARE(spacing[1].toDouble(), 0.5);
  }

  /// An oblique volume keeps its axes: the series reads back with the same
  /// direction cosines and origin.
  void obliqueGeometry()
  {
    const double c = std::cos(0.3), s = std::sin(0.3);
    // A rotation by 0.3 radians about the z axis, stored row by row: entry (i, j) is at 3 * i + j,
    // as the comparison below reads it.
    const std::array<double, 9> direction{ { c, -s, 0, s, c, 0, 0, 0, 1 } };
    const std::string input = this->Path("oblique.nrrd");
    // Five values repeated over rows of 8 and slices of 48 voxels put neighbouring rows and slices
    // out of step, so a swapped or shifted one would show in the voxel comparison.
    QVERIFY(
      writeShort(input, { { 8, 6, 4 } }, { 1, 2, 3, 4, 5 }, { { 10, -20, 30 } }, { { 1.5, 1.5, 3 } }, &direction));
    const std::string output = this->folder("oblique");
    QCOMPARE(this->run(input, output), 0);
    std::size_t fileCount = 0;
    VolumeType::Pointer series = readSeries(output, fileCount);
    QVERIFY(series);
    VolumeType::Pointer original = readVolume(input);
    for (unsigned int i = 0; i < 3; ++i)
    {
      QVERIFY(std::abs(series->GetOrigin()[i] - original->GetOrigin()[i]) < 1e-3);
      for (unsigned int j = 0; j < 3; ++j)
        QVERIFY(std::abs(series->GetDirection()[i][j] - direction[3 * i + j]) < 1e-5);
    }
    // Exact equality is right here, because without a rescale whole numbers are stored as they
    // are.
    for (std::size_t i = 0; i < 8 * 6 * 4; ++i)
      QCOMPARE(series->GetBufferPointer()[i], original->GetBufferPointer()[i]);
  }

  void reverseImages()
  {
    const std::string input = this->Path("reverse.nrrd");
    std::vector<double> values;
    // Gives each slice of four voxels its own value: 10, 20 and 30 from first to last.
    for (int k = 1; k <= 3; ++k)
      values.insert(values.end(), 4, k * 10);
    QVERIFY(writeShort(input, { { 2, 2, 3 } }, values, { { 0, 0, 0 } }, { { 1, 1, 2 } }));
    const std::string output = this->folder("reverse");
    QCOMPARE(this->run(input, output, { "--reverseImages" }), 0);
    std::vector<double> first, third;
    QVERIFY(modalityValues(output + "/IMG0001.dcm", first));
    QVERIFY(modalityValues(output + "/IMG0003.dcm", third));
    // The first file holds the last slice's voxels and the third file those of the first.
    QCOMPARE(first, std::vector<double>(4, 30));
    QCOMPARE(third, std::vector<double>(4, 10));
    // Only the voxels change places. Positions and instance numbers still rise with the file
    // number, so the third file is at 2 * 2 = 4 along z, though it holds the voxels that were at
    // 0.
    QCOMPARE(attribute(output + "/IMG0001.dcm", DCM_ImagePositionPatient), QString("0\\0\\0"));
    QCOMPARE(attribute(output + "/IMG0003.dcm", DCM_ImagePositionPatient), QString("0\\0\\4"));
    QCOMPARE(attribute(output + "/IMG0003.dcm", DCM_InstanceNumber), QString("3"));
  }

  void window_data()
  {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("center");
    QTest::addColumn<QString>("width");
    // The expected values are those of slice 2: the centre is (-1024 + 3071) / 2 = 1023.5 and the
    // width 3071 + 1024 = 4095.
    QTest::newRow("computed per slice") << QStringList() << "1023.5"
                                        << "4095";
    // One of the two numbers is not enough to set the window; it is then computed as if neither
    // had been given.
    QTest::newRow("centre alone: computed") << QStringList{ "--windowCenter", "40" } << "1023.5"
                                            << "4095";
    QTest::newRow("both given") << QStringList{ "--windowCenter", "40", "--windowWidth", "400" } << "40"
                                << "400";
    // The window follows the values a reader gets back, not the input. 3071 is stored as (3071 +
    // 1024) / 2 = 2047.5, rounded to 2048, and reads back as 3072; -1024 reads back unchanged.
    // This gives centre 1024 and width 4096.
    QTest::newRow("computed after the rescale")
      << QStringList{ "--rescaleIntercept", "-1024", "--rescaleSlope", "2" } << "1024"
      << "4096";
  }

  void window()
  {
    QFETCH(QStringList, options);
    QFETCH(QString, center);
    QFETCH(QString, width);
    const std::string input = this->Path("window.nrrd");
    // Slice 1 holds 0 and 10, slice 2 -1024 and 3071.
    QVERIFY(writeShort(input, { { 2, 1, 2 } }, { 0, 10, -1024, 3071 }));
    const std::string output = this->folder("window");
    std::vector<std::string> arguments;
    for (const QString& option : options)
      arguments.push_back(option.toStdString());
    QCOMPARE(this->run(input, output, arguments), 0);
    QCOMPARE((attribute(output + "/IMG0002.dcm", DCM_WindowCenter)), center);
    QCOMPARE((attribute(output + "/IMG0002.dcm", DCM_WindowWidth)), width);
    // Slice 1 holds 0 and 10, so its own window shows that each slice is measured alone and not
    // the whole volume.
    if (options.isEmpty())
    {
      QCOMPARE(attribute(output + "/IMG0001.dcm", DCM_WindowCenter), QString("5"));
      QCOMPARE(attribute(output + "/IMG0001.dcm", DCM_WindowWidth), QString("10"));
    }
  }

  /// The values are stored as (value - intercept) / slope and the files say
  /// so, so that every reader gets the volume's values back.
  void rescale_data()
  {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("intercept");
    QTest::addColumn<QString>("slope");
    // Samples as they lie in the file for the inputs 0, 100, -1024 and 32000, before a reader
    // applies the rescale.
    QTest::addColumn<std::vector<double>>("stored");
    QTest::addColumn<bool>("slopeMessage");
    // Subtracting -1024 adds 1024 to each value. 32000 would become 33024, beyond a signed 16-bit
    // sample, and is held at 32767.
    QTest::newRow("intercept") << QStringList{ "--rescaleIntercept", "-1024" } << "-1024"
                               << "1" << std::vector<double>{ 1024, 1124, 0, 32767 } << false;
    // Dividing by zero is avoided by using slope 1, and the file must then say 1 and not the 0
    // asked for.
    QTest::newRow("slope zero: the identity") << QStringList{ "--rescaleSlope", "0" } << "0"
                                              << "1" << std::vector<double>{ 0, 100, -1024, 32000 } << true;
    // This row and the next lie on either side of double's machine epsilon, about 2.2e-16. Below
    // it the intercept counts as 0 and is written as such; above it the intercept is kept in the
    // file, though too small to change a stored value.
    QTest::newRow("below epsilon: no conversion") << QStringList{ "--rescaleIntercept", "1e-16" } << "0"
                                                  << "1" << std::vector<double>{ 0, 100, -1024, 32000 } << false;
    QTest::newRow("above epsilon: converted") << QStringList{ "--rescaleIntercept", "1e-15" } << "1e-15"
                                              << "1" << std::vector<double>{ 0, 100, -1024, 32000 } << false;
    // 100 / 0.3 = 333.3 is stored as 333 and -1024 / 0.3 = -3413.3 as -3413, while 32000 / 0.3 is
    // far out of range and is held at 32767.
    QTest::newRow("slope, rounded") << QStringList{ "--rescaleSlope", "0.3" } << "0"
                                    << "0.3" << std::vector<double>{ 0, 333, -3413, 32767 } << false;
  }

  void rescale()
  {
    QFETCH(QStringList, options);
    QFETCH(QString, intercept);
    QFETCH(QString, slope);
    QFETCH(std::vector<double>, stored);
    QFETCH(bool, slopeMessage);
    const std::string input = this->Path("rescale.nrrd");
    QVERIFY(writeShort(input, { { 4, 1, 1 } }, { 0, 100, -1024, 32000 }));
    const std::string output = this->folder("rescale");
    std::vector<std::string> arguments;
    for (const QString& option : options)
      arguments.push_back(option.toStdString());
    QCOMPARE(this->run(input, output, arguments), 0);
    // Comparing the two truth values also makes the test fail when the message appears in a row
    // that does not expect it.
    QCOMPARE(this->Host.GetStandardError().find(
               "Rescale slope too close to zero (0). Using the default value of 1.0") != std::string::npos,
      slopeMessage);
    const std::string file = output + "/IMG0001.dcm";
    QCOMPARE((attribute(file, DCM_RescaleIntercept)), intercept);
    QCOMPARE((attribute(file, DCM_RescaleSlope)), slope);
    // The stored values, seen through the identity.
    DcmFileFormat dicom;
    // Read directly and not through modalityValues, which would apply the rescale and hide what
    // was stored.
    QVERIFY(dicom.loadFile(file.c_str()).good());
    const Uint16* pixels = nullptr;
    unsigned long count = 0;
    QVERIFY(dicom.getDataset()->findAndGetUint16Array(DCM_PixelData, pixels, &count).good());
    QCOMPARE(count, 4ul);
    // The toolkit hands out unsigned words; the default pixel type is signed, so a stored -1024
    // arrives as 64512 and needs the cast.
    for (unsigned long i = 0; i < count; ++i)
      QCOMPARE(double(static_cast<Sint16>(pixels[i])), stored[i]);
  }

  /// Without a rescale a value the series' pixel type cannot hold is
  /// written as the nearest value it holds, with a warning, instead of
  /// wrapping round (60000 as Short once became -5536); fractions are
  /// dropped as before.
  void valuesOutsideThePixelType_data()
  {
    // The component type travels as an int, which the test framework can hold in a column without
    // further declarations.
    QTest::addColumn<int>("component");
    QTest::addColumn<std::vector<double>>("values");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<std::vector<double>>("written");
    QTest::addColumn<QString>("warning");
    // 32767 is the largest value that fits and is not counted; 40000 and 65535 are the two that
    // the warning reports.
    QTest::newRow("unsigned 16-bit as Short")
      << int(Component::USHORT) << std::vector<double>{ 0, 32767, 40000, 65535 } << QStringList()
      << std::vector<double>{ 0, 32767, 32767, 32767 } << "2 of the 4 voxel values";
    QTest::newRow("unsigned 16-bit as UnsignedShort")
      << int(Component::USHORT) << std::vector<double>{ 0, 32767, 40000, 65535 } << QStringList{ "-t", "UnsignedShort" }
      << std::vector<double>{ 0, 32767, 40000, 65535 } << QString();
    QTest::newRow("32-bit as Short") << int(Component::INT) << std::vector<double>{ -100000, -5, 5, 100000 }
                                     << QStringList() << std::vector<double>{ -32768, -5, 5, 32767 }
                                     << "2 of the 4 voxel values";
    // The fraction goes first as far as the warning is concerned: 255.9 becomes 255 and counts as
    // fitting, while -3.5 and 259.8 are beyond the limits even without their fractions.
    QTest::newRow("float as UnsignedChar, fractions dropped")
      << int(Component::FLOAT) << std::vector<double>{ -3.5, 2.7, 255.9, 259.8 } << QStringList{ "-t", "UnsignedChar" }
      << std::vector<double>{ 0, 2, 255, 255 } << "2 of the 4 voxel values";
    // Fractions are dropped towards zero, so -2.7 gives -2 and not -3. Both limits of the type are
    // in range and cause no warning.
    QTest::newRow("float as Short, in range")
      << int(Component::FLOAT) << std::vector<double>{ -2.7, 2.7, -32768, 32767 } << QStringList()
      << std::vector<double>{ -2, 2, -32768, 32767 } << QString();
    // Range is judged after the division: 50000 / 0.5 = 100000 is too large, while 100 / 0.5 = 200
    // fits.
    QTest::newRow("after a rescale") << int(Component::INT) << std::vector<double>{ 0, 100, 50000, -50000 }
                                     << QStringList{ "--rescaleSlope", "0.5" }
                                     << std::vector<double>{ 0, 200, 32767, -32768 } << "after the rescale";
  }

  void valuesOutsideThePixelType()
  {
    QFETCH(int, component);
    QFETCH(std::vector<double>, values);
    QFETCH(QStringList, options);
    QFETCH(std::vector<double>, written);
    QFETCH(QString, warning);
    const std::string input = this->Path("outside.nrrd");
    QVERIFY(WriteVolume(input, MakeVolume(static_cast<Component>(component), 4, 1, 1, values)));
    const std::string output = this->folder("outside");
    std::vector<std::string> arguments;
    for (const QString& option : options)
      arguments.push_back(option.toStdString());
    QCOMPARE(this->run(input, output, arguments), 0);
    const std::string err = this->Host.GetStandardError();
    // An empty expected text stands for no warning at all, and this line decides it in both
    // directions.
    QCOMPARE(err.find("lie outside the range of the series' pixel type") != std::string::npos, !warning.isEmpty());
    // An empty text is found in any string, so in the rows without a warning this line has no
    // effect.
    QVERIFY2(err.find(warning.toStdString()) != std::string::npos, err.c_str());
    // The stored values, without the file's rescale.
    DcmFileFormat dicom;
    QVERIFY(dicom.loadFile((output + "/IMG0001.dcm").c_str()).good());
    DcmDataset* dataset = dicom.getDataset();
    Uint16 bits = 0;
    Uint16 representation = 0;
    dataset->findAndGetUint16(DCM_BitsAllocated, bits);
    dataset->findAndGetUint16(DCM_PixelRepresentation, representation);
    std::vector<double> stored;
    // The sample width follows from the pixel type chosen by the options, and the two widths need
    // different calls to reach the pixels.
    if (bits == 8)
    {
      const Uint8* pixels = nullptr;
      unsigned long count = 0;
      QVERIFY(dataset->findAndGetUint8Array(DCM_PixelData, pixels, &count).good());
      // Stops at the number of expected values, which leaves out any padding. If the file holds
      // fewer samples, the vector stays short and the comparison at the end fails.
      for (unsigned long i = 0; i < written.size() && i < count; ++i)
        stored.push_back(representation ? double(static_cast<Sint8>(pixels[i])) : double(pixels[i]));
    }
    else
    {
      QCOMPARE(bits, Uint16(16));
      const Uint16* pixels = nullptr;
      unsigned long count = 0;
      QVERIFY(dataset->findAndGetUint16Array(DCM_PixelData, pixels, &count).good());
      for (unsigned long i = 0; i < written.size() && i < count; ++i)
        stored.push_back(representation ? double(static_cast<Sint16>(pixels[i])) : double(pixels[i]));
    }
    QCOMPARE(stored, written);
  }

  void identifiers()
  {
    const std::string input = this->Path("uids.nrrd");
    QVERIFY(writeShort(input, { { 2, 2, 2 } }, { 1 }));

    std::string output = this->folder("partial");
    // Giving one of the three identifiers without the others is refused. The start tag has been
    // printed by then, but no file has been written.
    QCOMPARE(this->run(input, output, { "--studyInstanceUID", "1.2.3" }), 1);
    QVERIFY(this->Host.GetStandardOutput().find("<filter-start>") != std::string::npos);
    QVERIFY(this->Host.GetStandardError().find("If any of UIDs (studyInstanceUID, seriesInstanceUID, and "
                                               "frameOfReferenceUID) are specified then all of them must be "
                                               "specified.") != std::string::npos);
    QVERIFY(dicomFiles(output).empty());

    output = this->folder("invalid");
    // All three are given here, so the run gets past the first rule and fails on the letter in the
    // second identifier.
    QCOMPARE(this->run(input, output,
               { "--studyInstanceUID", "1.2.3", "--seriesInstanceUID", "1.2.x", "--frameOfReferenceUID", "1.2.5" }),
      1);
    QVERIFY(this->Host.GetStandardError().find("Invalid UID \"1.2.x\"") != std::string::npos);
    QVERIFY(dicomFiles(output).empty());

    output = this->folder("given");
    QCOMPARE(this->run(input, output,
               { "--studyInstanceUID", "1.2.3", "--seriesInstanceUID", "1.2.3.4", "--frameOfReferenceUID", "1.2.3.5" }),
      0);
    for (const std::string& file : dicomFiles(output))
    {
      QCOMPARE(attribute(file, DCM_StudyInstanceUID), QString("1.2.3"));
      QCOMPARE(attribute(file, DCM_SeriesInstanceUID), QString("1.2.3.4"));
      QCOMPARE(attribute(file, DCM_FrameOfReferenceUID), QString("1.2.3.5"));
    }
  }

  /// Two runs at once (the same second): other patient and study IDs, and
  /// other study, series and instance UIDs.
  void twoRunsInOneSecondDiffer()
  {
    const std::string input = this->Path("twice.nrrd");
    QVERIFY(writeShort(input, { { 2, 2, 1 } }, { 1 }));
    const std::string a = this->folder("first");
    const std::string b = this->folder("second");
    QCOMPARE(this->run(input, a), 0);
    // Run straight after the first, so that identifiers made from the time in whole seconds alone
    // would come out equal.
    QCOMPARE(this->run(input, b), 0);
    const std::string fa = a + "/IMG0001.dcm", fb = b + "/IMG0001.dcm";
    const QString patient = attribute(fa, DCM_PatientID);
    // The made-up patient ID is six letters from A to X, and the study ID has four characters.
    QCOMPARE(patient.size(), 6);
    for (QChar c : patient)
      QVERIFY(c >= 'A' && c <= 'X');
    QCOMPARE(attribute(fa, DCM_StudyID).size(), 4);
    // One of the two has to differ, not both: IDs this short can meet by chance, and asking for
    // both would make the test fail now and then.
    QVERIFY(patient != attribute(fb, DCM_PatientID) || attribute(fa, DCM_StudyID) != attribute(fb, DCM_StudyID));
    for (const DcmTagKey& key : { DCM_StudyInstanceUID, DCM_SeriesInstanceUID, DCM_SOPInstanceUID })
      QVERIFY(attribute(fa, key) != attribute(fb, key));

    // The words in brackets are an ordinary value when given on the command line; they are written
    // as they stand and no ID is made up.
    QCOMPARE(this->run(input, a, { "--patientID", "[Random]" }), 0);
    QCOMPARE(attribute(fa, DCM_PatientID), QString("[Random]"));
  }

  void optionalAttributes()
  {
    const std::string input = this->Path("optional.nrrd");
    QVERIFY(writeShort(input, { { 2, 2, 1 } }, { 1 }));
    const std::string output = this->folder("optional");
    // The two empty dates are treated differently: the series date is left out of the file, while
    // the study date stays in it as an empty element.
    QCOMPARE(this->run(input, output, { "--seriesDate", "", "--studyDate", "", "--modality", "US" }), 0);
    const std::string file = output + "/IMG0001.dcm";
    QCOMPARE(attribute(file, DCM_SeriesDate), QString("<absent>"));
    QCOMPARE(attribute(file, DCM_StudyDate), QString(""));
    // For a modality other than those with a known image type, the element is present and empty;
    // the same goes for the rescale type.
    QCOMPARE(attribute(file, DCM_ImageType), QString(""));
    QCOMPARE(attribute(file, DCM_RescaleType), QString(""));
    // The standard's identifier for Ultrasound Image Storage.
    QCOMPARE(attribute(file, DCM_SOPClassUID), QString("1.2.840.10008.5.1.4.1.1.6.1"));

    // Runs into the same folder without emptying it, so the file of the first run is replaced and
    // the attributes below are those of the second.
    QCOMPARE(this->run(input, output,
               { "--modality", "MR", "--rescaleType", "US", "--patientSex", "F", "--patientComments", "none" }),
      0);
    QCOMPARE(attribute(file, DCM_RescaleType), QString("US"));
    QCOMPARE(attribute(file, DCM_ImageType), QString("ORIGINAL\\PRIMARY\\MPR"));
    QCOMPARE(attribute(file, DCM_PatientSex), QString("F"));
    QCOMPARE(attribute(file, DCM_PatientComments), QString("none"));
  }

  void failures()
  {
    const std::string input = this->Path("fail.nrrd");
    QVERIFY(writeShort(input, { { 2, 2, 2 } }, { 1 }));
    // A folder that does not exist: the first write fails, no end block.
    QCOMPARE(this->run(input, this->Path("no/such/folder")), 1);
    QVERIFY(this->Host.GetStandardError().find("Exception thrown while writing the file ") != std::string::npos);
    // The end tag marks a complete series, so a run that stops on an error must not print it.
    QVERIFY(this->Host.GetStandardOutput().find("<filter-end>") == std::string::npos);

    // An input that cannot be read: the message names it, nothing on
    // standard output.
    const std::string missing = this->Path("missing.nrrd");
    QCOMPARE(this->run(missing, this->folder("missing")), 1);
    QVERIFY(this->Host.GetStandardError().find("Exception thrown while reading the image file: " + missing) !=
            std::string::npos);
    // Reading comes before the start tag, so a failure here leaves standard output empty, unlike
    // the failed write above.
    QVERIFY(this->Host.GetStandardOutput().empty());

    // 32-bit samples have no lossless JPEG coding.
    QCOMPARE(this->run(input, this->folder("int"), { "-t", "Int", "--useCompression" }), 1);
    // The message names the option, so the user learns which of the two choices to change.
    QVERIFY(this->Host.GetStandardError().find("--useCompression") != std::string::npos);
    QVERIFY(dicomFiles(this->Path("int")).empty());

    // A malformed command line is reported and returns 1.
    QCOMPARE(RunTool(this->Host, { "--type", "short", input }), 1);
    QVERIFY(this->Host.GetStandardError().find("PARSE ERROR") != std::string::npos);
  }

  /// A failed write leaves the file that was there as it was: here the
  /// file name is too long for a temporary name beside it.
  void failedWriteKeepsOldFile()
  {
    const std::string input = this->Path("keep.nrrd");
    QVERIFY(writeShort(input, { { 2, 2, 1 } }, { 1 }));
    const std::string output = this->folder("keep");
    const QString file = QString::fromStdString(output + "/IMG0001.dcm");
    {
      // The block closes the file at its end, which puts the three bytes on disk before the tool
      // runs.
      QFile old(file);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("old");
    }
    // Files of this process may not grow past 64 bytes for the run (a full
    // disk, in effect): the slice's file cannot be written.
    struct rlimit limit;
    // The limit as it was is kept in previous and put back after the run. The input volume has to
    // be written before this point, for it too would be cut off.
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlim_t previous = limit.rlim_cur;
    // Going over the limit sends this signal, and its default action would end the whole test
    // process. Ignored, it leaves the write to fail with an error that the tool can report.
    void (*previousHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    // Just the soft limit is lowered. The hard limit stays, so the process is allowed to raise the
    // soft one again.
    limit.rlim_cur = 64;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    // The status is kept and not checked at once: a failing check returns from the function and
    // would leave the limit and the signal handler in place for all later tests.
    const int status = this->run(input, output, { "--dicomPrefix", "IMG" });
    limit.rlim_cur = previous;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    std::signal(SIGXFSZ, previousHandler);
    // The tool's captured output met the limit too: the standard streams
    // write again.
    std::cout.clear();
    // A stream that failed keeps its error state and drops all further output until it is cleared,
    // and that would include the test's own messages.
    std::cerr.clear();
    std::clog.clear();
    std::clearerr(stdout);
    std::clearerr(stderr);
    QCOMPARE(status, 1);
    QVERIFY(this->Host.GetStandardError().find("Exception thrown while writing the file ") != std::string::npos);
    QFile old(file);
    QVERIFY(old.open(QIODevice::ReadOnly));
    // The old bytes are still there, so the file was neither emptied nor partly overwritten.
    QCOMPARE(old.readAll(), QByteArray("old"));
  }

  /// A slice that cannot be written (the disk full, by the writer's fault
  /// for tests or on a really full file system) ends the run with the
  /// system's reason and returns 1; the tool's host goes on, and no file of
  /// the series is left in the directory.
  void fullDiskLeavesNoFile_data()
  {
    QTest::addColumn<bool>("smallFileSystem");
    QTest::newRow("fault of the third slice") << false;
    QTest::newRow("full file system") << true;
  }

  void fullDiskLeavesNoFile()
  {
    QFETCH(bool, smallFileSystem);
    const std::string input = this->Path("full.nrrd");
    // Each slice takes 256 * 256 * 2 = 131072 bytes, so the twelve need 1.5 MiB. On the 1 MiB file
    // system some slices are written before the space runs out, which gives the tool files to
    // remove.
    QVERIFY(writeShort(input, { { 256, 256, 12 } }, { 5 }));
    std::string output = this->folder("full");
    QByteArray mountPoint;
    if (smallFileSystem)
    {
      // Mounting needs root. The skip ends this row alone, before anything is mounted or any fault
      // is set.
      if (::geteuid() != 0)
      {
        QSKIP("a small file system can be mounted only by root; the fault of the other row stands for it");
      }
      // Kept in a variable because the same path is needed for the unmount after the run.
      mountPoint = QByteArray::fromStdString(output);
      if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=1m") != 0)
      {
        QSKIP(qPrintable(QString("no small file system could be mounted: %1").arg(std::strerror(errno))));
      }
    }
    else
    {
      // Makes the write of the third slice fail with the system's error for a full disk, after two
      // slices have been written.
      tarnel_dicom::SetSliceWriteFaultForTesting(3, ENOSPC);
    }
    const int status = this->run(input, output);
    // Cleared right after the run and before any check can return, because the fault is a setting
    // of the whole process and would hit the next test. In the other row this changes nothing.
    tarnel_dicom::SetSliceWriteFaultForTesting(0, 0);
    // Read while the small file system is still mounted; afterwards the path shows the empty
    // folder underneath. Hidden entries are listed too, so a temporary file left behind would be
    // found.
    const QStringList left =
      QDir(QString::fromStdString(output)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (smallFileSystem)
    {
      ::umount(mountPoint.constData());
    }
    // The checks start only now, with the file system unmounted, so a failure leaves no mount
    // behind.
    QCOMPARE(status, 1);
    const std::string messages = this->Host.GetStandardError();
    QVERIFY2(messages.find("Exception thrown while writing the file ") != std::string::npos, messages.c_str());
    // The system's text for ENOSPC, which is the same whether the fault was set or the disk was
    // really full.
    QVERIFY2(messages.find(": No space left on device") != std::string::npos, messages.c_str());
    QVERIFY(this->Host.GetStandardOutput().find("<filter-end>") == std::string::npos);
    QCOMPARE(left, QStringList());
  }

  /// A prefix or number format that would lead out of the DICOM directory
  /// is refused before anything is read or written.
  void namesStayInTheDirectory_data()
  {
    QTest::addColumn<QStringList>("options");
    QTest::newRow("parent prefix") << QStringList{ "--dicomPrefix", "../../x_" };
    QTest::newRow("absolute prefix") << QStringList{ "--dicomPrefix", "/tmp/x_" };
    QTest::newRow("separator in the number format") << QStringList{ "--dicomNumberFormat", "%04d/../../x" };
  }

  void namesStayInTheDirectory()
  {
    QFETCH(QStringList, options);
    const std::string input = this->Path("names.nrrd");
    QVERIFY(writeShort(input, { { 2, 2, 2 } }, { 1 }));
    // Three levels deep, so that a name with two steps up would still land inside the test's own
    // folder, where the checks below can see it.
    const std::string output = this->folder("names/a/b");
    std::vector<std::string> arguments;
    for (const QString& option : options)
      arguments.push_back(option.toStdString());
    QCOMPARE(this->run(input, output, arguments), 1);
    QVERIFY(this->Host.GetStandardError().find("neither may hold a \"/\"") != std::string::npos);
    // Not even the start tag is printed, so the names are checked before the volume is read.
    QVERIFY(this->Host.GetStandardOutput().empty());
    QVERIFY(dicomFiles(output).empty());
    // From names/a/b, the prefix "../../x_" leads to names. In the number format the first step up
    // only cancels the folder name before it, so that row leads to names/a. Both places must be
    // free of files.
    QCOMPARE(QDir(QString::fromStdString(this->Path("names"))).entryList(QDir::Files), QStringList());
    QCOMPARE(QDir(QString::fromStdString(this->Path("names/a"))).entryList(QDir::Files), QStringList());
  }

  /// Values are written as given, with a warning for each that does not fit
  /// its value representation.
  void valuesThatDoNotFitAreWrittenWithAWarning()
  {
    const std::string input = this->Path("misfit.nrrd");
    QVERIFY(writeShort(input, { { 2, 2, 1 } }, { 1 }));
    const std::string output = this->folder("misfit");
    // Far beyond the 64 characters that DICOM allows for a part of a person's name.
    const std::string longName(100000, 'N');
    QCOMPARE(this->run(input, output, { "--patientName", longName, "--studyDate", "notadate", "--studyTime", "12" }),
      0);
    const std::string err = this->Host.GetStandardError();
    // On failure the start of the messages is shown and not all of them, since they may repeat the
    // very long name.
    QVERIFY2(err.find("of PatientName (0010,0010) does not fit its value representation PN") != std::string::npos,
      err.substr(0, 2000).c_str());
    QVERIFY(err.find("\"notadate\" of StudyDate (0008,0020)") != std::string::npos);
    // "12" is a valid DICOM time, the hour alone, so it must cause no warning.
    QVERIFY(err.find("StudyTime") == std::string::npos);
    QCOMPARE(attribute(output + "/IMG0001.dcm", DCM_StudyDate), QString("notadate"));
    // The name is written at full length and not cut to what the representation allows.
    QCOMPARE(attribute(output + "/IMG0001.dcm", DCM_PatientName).size(), int(longName.size()));
  }

  void echoAndDispatch()
  {
    const std::string input = this->Path("echo.nrrd");
    QVERIFY(writeShort(input, { { 2, 2, 1 } }, { 1 }));
    const std::string output = this->folder("echo");
    QCOMPARE(this->run(input, output, { "--echo", "-t", "Int", "--xml" }), 0);
    const std::string out = this->Host.GetStandardOutput();
    // Once from the parse in the entry point and once from the parse in DoIt, which runs after it.
    QVERIFY(EchoedTwice(out, "Command Line Arguments\n"));
    QVERIFY(out.find("    Type: Int\n") != std::string::npos);
    QVERIFY(out.find("    xmlSwitch: 1\n") != std::string::npos);
    QVERIFY(out.find("    rescaleSlope: 1\n") != std::string::npos);
    QVERIFY(out.find("    dicomNumberFormat: %04d\n") != std::string::npos);
    // Among other arguments --xml is taken as a switch and echoed as 1, but the description is not
    // printed and the run goes on.
    QVERIFY(out.find("<executable>") == std::string::npos);
    DcmFileFormat dicom;
    QVERIFY(dicom.loadFile((output + "/IMG0001.dcm").c_str()).good());
    Uint16 bits = 0;
    dicom.getDataset()->findAndGetUint16(DCM_BitsAllocated, bits);
    // 32 bits for each sample show that the type name reached the matching run and not the 16-bit
    // default.
    QCOMPARE(bits, Uint16(32));
  }
};

// The main made here needs no display. The moc file below has to be included because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(CreateDICOMSeriesTest)
#include "CreateDICOMSeriesTest.moc"
