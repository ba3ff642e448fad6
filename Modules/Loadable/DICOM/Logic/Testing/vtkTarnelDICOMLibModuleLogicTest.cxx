// Tests of the DICOM module's logic: the loadable and exportable records;
// the scalar volume series reader against the image toolkit's own series
// reader (voxels and geometry), in every transfer syntax of pydicom's sample
// images, with the rescale applied, refusing damaged series members and
// pixel data shorter than the image; the examination of a folder of files;
// the writer of a volume as a series, read back.

#include <vtkTarnelDICOMExportable.h>
#include <vtkTarnelDICOMLoadable.h>
#include <vtkTarnelDICOMScalarVolumeReader.h>
#include <vtkTarnelDICOMScalarVolumeWriter.h>

#include <itkGDCMImageIO.h>
#include <itkImage.h>
#include <itkImageSeriesReader.h>

#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <vtkCollection.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <sstream>

namespace
{
// The trailing slash is needed, because file names are appended to this text directly. Tests that
// use the samples need pydicom's test files installed in this folder.
const char* const Samples = "/usr/lib/python3/dist-packages/pydicom/data/test_files/";

using SeriesImage = itk::Image<double, 3>;

/// The series as the image toolkit reads it (values after the rescale,
/// geometry in LPS).
SeriesImage::Pointer toolkitRead(const std::vector<std::string>& files)
{
  // The files are stacked in the order given, without sorting by position, so callers must pass
  // them in slice order. The pixel type is double so that rescaled values are not rounded to
  // integers. A failed read throws out of Update. The returned smart pointer keeps the image alive
  // after the reader is gone.
  auto reader = itk::ImageSeriesReader<SeriesImage>::New();
  reader->SetImageIO(itk::GDCMImageIO::New());
  reader->SetFileNames(files);
  reader->Update();
  return reader->GetOutput();
}

// Copies the texts in their order; the array must not be null.
std::vector<std::string> filesOf(vtkStringArray* array)
{
  std::vector<std::string> files;
  for (vtkIdType i = 0; i < array->GetNumberOfValues(); ++i)
  {
    files.push_back(array->GetValue(i));
  }
  return files;
}

// The reverse of filesOf: paths go in as UTF-8, which is what toStdString gives, and keep the
// order of the list.
vtkSmartPointer<vtkStringArray> array(const QStringList& files)
{
  auto result = vtkSmartPointer<vtkStringArray>::New();
  for (const QString& file : files)
  {
    result->InsertNextValue(file.toStdString());
  }
  return result;
}

/// A volume of short values with a gradient, in the given geometry.
vtkSmartPointer<vtkImageData> makeVolume(int nx, int ny, int nz, int scalarType = VTK_SHORT)
{
  // The voxel values depend on the linear index alone, so a slice or row that ends up in another
  // place shows as a difference in a comparison.
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(nx, ny, nz);
  image->AllocateScalars(scalarType, 1);
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  for (vtkIdType i = 0; i < scalars->GetNumberOfTuples(); ++i)
  {
    // Float values run from -100.25 to 0.37 * 999 - 100.25 = 269.38, a range of 369.63 that the
    // round trip's tolerance is built on. Other types get integers from -1000 to 1999, which an
    // unsigned type cannot hold; tests with such types overwrite them.
    const double value = scalarType == VTK_FLOAT ? 0.37 * double(i % 1000) - 100.25 : double((i * 13) % 3000) - 1000;
    scalars->SetTuple1(i, value);
  }
  return image;
}

// Makes a new index-to-RAS matrix at each call, so a test may change or drop its copy freely. The
// in-plane axes are turned by 0.3 radians and the three voxel sizes differ, so swapped axes, a
// transposed matrix or a lost sign change the result.
vtkSmartPointer<vtkMatrix4x4> obliqueMatrix()
{
  auto matrix = vtkSmartPointer<vtkMatrix4x4>::New();
  // Columns: 0.8 mm along a rotated x, 0.9 mm along a rotated y, 2.5 mm slices.
  const double c = std::cos(0.3);
  // The array below lists one axis per line, that is the matrix's columns; this is why the loop
  // reads it as columns[column][row]. The first two axes are perpendicular: 0.8 * c * (-0.9 * s) +
  // 0.8 * s * 0.9 * c = 0.
  const double s = std::sin(0.3);
  const double columns[3][3] = { { 0.8 * c, 0.8 * s, 0 }, { -0.9 * s, 0.9 * c, 0 }, { 0, 0, 2.5 } };
  for (int row = 0; row < 3; ++row)
  {
    for (int column = 0; column < 3; ++column)
    {
      matrix->SetElement(row, column, columns[column][row]);
    }
  }
  // The RAS position of the first voxel. Three different values, of both signs, make a missed RAS
  // to LPS conversion or exchanged coordinates visible.
  matrix->SetElement(0, 3, -12.5);
  matrix->SetElement(1, 3, 30.25);
  matrix->SetElement(2, 3, -80);
  return matrix;
}

/// Compares the reader's voxels and geometry with the toolkit's.
void compareWithToolkit(vtkTarnelDICOMScalarVolumeReader* reader, double tolerance, bool geometry = true)
{
  // The toolkit gets the reader's sorted names, since it stacks files as they come. The comparison
  // therefore covers geometry and voxels for that order; whether the order itself is right has to
  // be tested elsewhere.
  SeriesImage::Pointer reference = toolkitRead(filesOf(reader->GetSortedFileNames()));
  vtkImageData* ours = reader->GetOutput();
  int dimensions[3];
  ours->GetDimensions(dimensions);
  for (int i = 0; i < 3; ++i)
  {
    // A failing QCOMPARE or QVERIFY returns from this helper only. The failure is recorded for the
    // running test, but the statements after the call in the test still run. The cast is there
    // because QCOMPARE wants both sides of one type.
    QCOMPARE(static_cast<unsigned long>(dimensions[i]), reference->GetLargestPossibleRegion().GetSize()[i]);
  }
  vtkMatrix4x4* matrix = reader->GetIJKToRASMatrix();
  // With geometry false the loop body does not run at all, so neither axes nor origin are
  // compared, while size and voxels still are.
  for (int column = 0; geometry && column < 3; ++column)
  {
    // The spacing of a single slice is a choice: the toolkit takes 1, the
    // reader the slice thickness. Their directions agree.
    double scale = 1;
    if (column == 2 && dimensions[2] == 1)
    {
      // Length of the reader's slice axis over the toolkit's spacing. With a thickness of 5
      // against the toolkit's 1 the scale is 5, which makes both columns equally long, so that the
      // check below compares just their directions.
      scale = std::sqrt(std::pow(matrix->GetElement(0, 2), 2) + std::pow(matrix->GetElement(1, 2), 2) +
                        std::pow(matrix->GetElement(2, 2), 2)) /
              reference->GetSpacing()[2];
    }
    for (int row = 0; row < 3; ++row)
    {
      // Direction times spacing gives the toolkit's step along this index axis in LPS; changing
      // the sign of x and y gives the RAS step that the reader's matrix holds in the same column.
      const double lps = reference->GetDirection()[row][column] * reference->GetSpacing()[column] * scale;
      const double ras = (row < 2 ? -1 : 1) * lps;
      QVERIFY2(std::abs(matrix->GetElement(row, column) - ras) < 1e-4,
        qPrintable(
          QString("matrix %1,%2: %3 vs %4").arg(row).arg(column).arg(matrix->GetElement(row, column)).arg(ras)));
    }
    // The loop variable is used as a coordinate here: 0, 1 and 2 stand for x, y and z of the first
    // voxel's position.
    const double origin = (column < 2 ? -1 : 1) * reference->GetOrigin()[column];
    QVERIFY(std::abs(matrix->GetElement(column, 3) - origin) < 1e-3);
  }
  const std::size_t count = reference->GetLargestPossibleRegion().GetNumberOfPixels();
  vtkDataArray* scalars = ours->GetPointData()->GetScalars();
  // The counts must agree before the loop below, which indexes both buffers up to count. This also
  // requires that the reader's output has scalars.
  QCOMPARE(static_cast<std::size_t>(scalars->GetNumberOfTuples()), count);
  double worst = 0;
  for (std::size_t i = 0; i < count; ++i)
  {
    // One linear index serves for both images, as both store columns fastest, then rows, then
    // slices.
    worst = std::max(worst, std::abs(scalars->GetTuple1(static_cast<vtkIdType>(i)) - reference->GetBufferPointer()[i]));
  }
  // The comparison includes equality, so a tolerance of 0 demands identical values.
  QVERIFY2(worst <= tolerance, qPrintable(QString("largest difference %1").arg(worst)));
}

/// Writes one DICOM image of the given pixel data (16-bit samples).
bool writeImage(const QString& fileName, Uint16 rows, Uint16 columns, const std::vector<Uint16>& pixels,
  const char* series, int instance, double z)
{
  // The file object owns the dataset, so the pointer is valid only as long as file is.
  DcmFileFormat file;
  DcmDataset* dataset = file.getDataset();
  // A DICOM UID has at most 64 characters, so the buffer has room for one and its terminating
  // zero.
  char uid[100];
  dataset->putAndInsertString(DCM_SOPClassUID, UID_CTImageStorage);
  // A new instance UID at each call keeps the images of one series distinct, even when a test
  // gives them the same pixels and position.
  dataset->putAndInsertString(DCM_SOPInstanceUID, dcmGenerateUniqueIdentifier(uid, SITE_INSTANCE_UID_ROOT));
  dataset->putAndInsertString(DCM_StudyInstanceUID, "1.2.3");
  dataset->putAndInsertString(DCM_SeriesInstanceUID, series);
  dataset->putAndInsertString(DCM_Modality, "CT");
  dataset->putAndInsertString(DCM_InstanceNumber, std::to_string(instance).c_str());
  dataset->putAndInsertString(DCM_ImagePositionPatient, ("0\\0\\" + std::to_string(z)).c_str());
  dataset->putAndInsertString(DCM_ImageOrientationPatient, "1\\0\\0\\0\\1\\0");
  dataset->putAndInsertString(DCM_PixelSpacing, "1\\1");
  // A stored value v means v - 1024, so a stored 0 is read as -1024. The expected values in the
  // tests below contain this offset.
  dataset->putAndInsertString(DCM_RescaleIntercept, "-1024");
  dataset->putAndInsertString(DCM_RescaleSlope, "1");
  dataset->putAndInsertUint16(DCM_Rows, rows);
  dataset->putAndInsertUint16(DCM_Columns, columns);
  dataset->putAndInsertUint16(DCM_SamplesPerPixel, 1);
  dataset->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
  // Unsigned samples in 16-bit words of which the lower 12 bits count, so stored values run from 0
  // to 4095. The high bit, 11, has to stay one below the bits stored.
  dataset->putAndInsertUint16(DCM_BitsAllocated, 16);
  dataset->putAndInsertUint16(DCM_BitsStored, 12);
  dataset->putAndInsertUint16(DCM_HighBit, 11);
  dataset->putAndInsertUint16(DCM_PixelRepresentation, 0);
  // The length comes from the vector and not from rows times columns. A test can therefore write
  // pixel data that is too short for the announced image.
  dataset->putAndInsertUint16Array(DCM_PixelData, pixels.data(), static_cast<unsigned long>(pixels.size()));
  // Explicit little endian stores the samples uncompressed, so the number of bytes in the file
  // follows directly from the number of pixels.
  return file.saveFile(fileName.toUtf8().constData(), EXS_LittleEndianExplicit).good();
}

/// Gives an attribute of a written file another text.
bool setAttribute(const QString& fileName, const DcmTagKey& key, const char* value)
{
  // The file is loaded, changed and saved under its own name. loadAllDataIntoMemory must come
  // before the save: DCMTK may leave long values such as pixel data in the file until they are
  // needed, and the save overwrites that file. The && chain stops at the first step that fails, so
  // nothing is saved after a failed load or insertion.
  DcmFileFormat file;
  const QByteArray name = fileName.toUtf8();
  return file.loadFile(name.constData()).good() && file.loadAllDataIntoMemory().good() &&
         file.getDataset()->putAndInsertString(key, value).good() &&
         file.saveFile(name.constData(), EXS_LittleEndianExplicit).good();
}
} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot named with _data fills
// a table, and the slot of the same name without it runs once per row, fetching the columns by
// name and type. The tests share one temporary folder, which is removed with the object; they keep
// apart by working in named subfolders.
class vtkTarnelDICOMLibModuleLogicTest : public QObject
{
  Q_OBJECT

  QTemporaryDir Folder;

  /// A new empty folder of the test.
  QString folder(const QString& name)
  {
    // Removing before creating makes the folder empty even if an earlier row or test used the same
    // name. A test that wants to keep what is there must take the path from Folder.filePath
    // instead, as the second export in writerTagsAndUIDs does.
    const QString path = this->Folder.filePath(name);
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
  }

  /// Writes a volume as a series with the writer; returns its files.
  QStringList writeSeries(const QString& name, vtkImageData* image, vtkMatrix4x4* matrix,
    const std::map<std::string, std::string>& tags = {})
  {
    // The tags are passed by attribute name. A failed write leaves its reason in the test log and
    // gives an empty list, so callers must compare the number of files before they index the list.
    vtkNew<vtkTarnelDICOMScalarVolumeWriter> writer;
    writer->SetImageData(image);
    writer->SetIJKToRASMatrix(matrix);
    writer->SetOutputDirectory(this->folder(name).toUtf8().constData());
    for (const auto& tag : tags)
    {
      writer->SetTag(tag.first, tag.second);
    }
    if (!writer->Write())
    {
      qWarning() << writer->GetErrorText();
      return QStringList();
    }
    QStringList files;
    for (const std::string& file : filesOf(writer->GetWrittenFiles()))
    {
      files << QString::fromStdString(file);
    }
    return files;
  }

  /// Two 2 x 2 slices of one series, 2.5 mm apart, with the attributes
  /// given the texts; empty when they could not be written.
  QStringList writeTwoSlices(const QString& name, const std::vector<std::pair<DcmTagKey, QByteArray>>& attributes)
  {
    // The slices lie at z = 0 and z = 2.5 with instance numbers 1 and 2, and have equal pixels.
    // Both get the same attributes, so these cannot make the two slices differ from each other.
    const QString path = this->folder(name);
    const QStringList files{ path + "/1.dcm", path + "/2.dcm" };
    for (int i = 0; i < 2; ++i)
    {
      if (!writeImage(files[i], 2, 2, { 1, 2, 3, 4 }, "1.2.3.24", i + 1, 2.5 * i))
      {
        return QStringList();
      }
      // Applied after writeImage, so that a text given here replaces the default written there.
      // The attributes are set in the order of the list, one load and save of the file for each.
      for (const auto& attribute : attributes)
      {
        // The text is passed as a C string and would end at a zero byte. Other bytes go in as they
        // are, which the character set test relies on.
        if (!setAttribute(files[i], attribute.first, attribute.second.constData()))
        {
          return QStringList();
        }
      }
    }
    return files;
  }

private slots:
  //---------------------------------------------------------------------------
  // Records
  void loadableDefaultsAndArrays()
  {
    vtkNew<vtkTarnelDICOMLoadable> loadable;
    QCOMPARE(QString(loadable->GetName()), QString("Unknown"));
    QCOMPARE(QString(loadable->GetTooltip()), QString("No further information available"));
    QVERIFY(!loadable->GetWarning());
    QCOMPARE(loadable->GetConfidence(), 0.5);
    QVERIFY(!loadable->GetSelected());
    QVERIFY(!loadable->GetLoadSuccess());
    // A new record has an empty array, not a null one, so files can be added right away.
    QCOMPARE(loadable->GetFiles()->GetNumberOfValues(), vtkIdType(0));
    loadable->AddFile("a.dcm");
    loadable->AddReferencedInstanceUID("1.2");
    QCOMPARE(loadable->GetFiles()->GetValue(0), std::string("a.dcm"));
    // An equal text leaves the modification time.
    loadable->SetName("Series");
    // Pipelines and observers take a newer modification time as a change. Setting an equal value
    // must therefore not touch it, for the text here and for the number below, where 0.5 is the
    // default.
    const vtkMTimeType time = loadable->GetMTime();
    loadable->SetName("Series");
    QCOMPARE(loadable->GetMTime(), time);
    loadable->SetConfidence(0.5);
    QCOMPARE(loadable->GetMTime(), time);
    loadable->SelectedOn();
    // The counterpart of the two checks above: a real change does raise the time.
    QVERIFY(loadable->GetMTime() > time);
    // Without arrays nothing is appended.
    loadable->SetFiles(nullptr);
    // Adding to a record whose array was taken away must neither crash nor create a new array.
    loadable->AddFile("b.dcm");
    QVERIFY(!loadable->GetFiles());
    std::ostringstream printed;
    loadable->Print(printed);
    // The file array was set to null above and no warning was ever set; both have to be printed as
    // NULL and not dereferenced.
    QVERIFY(printed.str().find("Files:   NULL") != std::string::npos);
    QVERIFY(printed.str().find("Warning:   NULL") != std::string::npos);
    QVERIFY(printed.str().find("LoadSuccess:   false\n") != std::string::npos);
    const std::size_t loadSuccess = printed.str().find("LoadSuccess:");
    // The search starts at LoadSuccess, so the referenced instance UID is found only if it is
    // printed after that entry.
    QVERIFY(printed.str().find("  1.2", loadSuccess) != std::string::npos);
    QVERIFY(loadable->IsA("vtkObject"));
  }

  void exportableTags()
  {
    vtkNew<vtkTarnelDICOMExportable> exportable;
    QCOMPARE(QString(exportable->GetName()), QString("Unknown exporter"));
    QCOMPARE(QString(exportable->GetTooltip()), QString("Creates a DICOM file from the selected data"));
    QCOMPARE(exportable->GetSubjectHierarchyItemID(), vtkIdType(0));
    QVERIFY(!exportable->GetPluginClass());
    QVERIFY(!exportable->GetDirectory());
    QCOMPARE(exportable->GetConfidence(), 0.0);
    // Reading a missing tag adds it, empty.
    QCOMPARE(QString(exportable->GetTag("Modality")), QString(""));
    // Looking up a missing tag is not a pure read: the map now has one entry. Code that goes
    // through the tags afterwards will meet the empty one.
    QCOMPARE(exportable->GetTags().size(), std::size_t(1));
    const vtkMTimeType time = exportable->GetMTime();
    exportable->SetTag("Modality", "CT");
    exportable->SetTag("Beta", "x");
    // Setting tags leaves the modification time alone, so a change of a tag cannot be noticed by
    // comparing times.
    QCOMPARE(exportable->GetMTime(), time);
    QCOMPARE(QString(exportable->GetTag("Modality")), QString("CT"));
    std::ostringstream printed;
    exportable->Print(printed);
    const std::string text = printed.str();
    QVERIFY(text.find("Tags:   \n") != std::string::npos);
    // Beta was set after Modality but is printed before it: the tags come out in the order of
    // their names, not of their insertion.
    QVERIFY(text.find("  Beta, x\n") < text.find("  Modality, CT\n"));
  }

  //---------------------------------------------------------------------------
  // Reading
  /// The same image in every transfer syntax of pydicom's samples gives
  /// the voxels of the uncompressed little-endian one (16-bit MR, 32-bit
  /// dose).
  void transferSyntaxes_data()
  {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reference");
    // The expected number of voxels is given separately, so that two readings which both lose
    // samples cannot agree with each other and pass.
    QTest::addColumn<int>("voxels");
    QTest::newRow("explicit big endian") << "MR_small_bigendian.dcm"
                                         << "MR_small.dcm" << 64 * 64;
    QTest::newRow("implicit little endian") << "MR_small_implicit.dcm"
                                            << "MR_small.dcm" << 64 * 64;
    QTest::newRow("RLE") << "MR_small_RLE.dcm"
                         << "MR_small.dcm" << 64 * 64;
    QTest::newRow("JPEG 2000 lossless") << "MR_small_jp2klossless.dcm"
                                        << "MR_small.dcm" << 64 * 64;
    QTest::newRow("JPEG-LS lossless") << "MR_small_jpeg_ls_lossless.dcm"
                                      << "MR_small.dcm" << 64 * 64;
    QTest::newRow("padded") << "MR_small_padded.dcm"
                            << "MR_small.dcm" << 64 * 64;
    // These two rows use 32-bit samples, where a wrong byte order or a wrong joining of RLE byte
    // segments would affect four bytes per value instead of two.
    QTest::newRow("32 bits, explicit big endian") << "rtdose_expb_1frame.dcm"
                                                  << "rtdose_1frame.dcm" << 10 * 10;
    QTest::newRow("32 bits, RLE") << "rtdose_rle_1frame.dcm"
                                  << "rtdose_1frame.dcm" << 10 * 10;
  }

  void transferSyntaxes()
  {
    QFETCH(QString, file);
    QFETCH(QString, reference);
    QFETCH(int, voxels);
    // The uncompressed file is read by the same reader and gives the expected values. Errors that
    // affect both files alike stay hidden in this comparison; the toolkit comparison at the end
    // covers them for the MR image.
    vtkNew<vtkTarnelDICOMScalarVolumeReader> plain;
    plain->SetFileNames(array({ QString(Samples) + reference }));
    plain->Update();
    // QString makes an empty string of a null pointer, so a reader without an error may give
    // either.
    QVERIFY2(QString(plain->GetErrorText()).isEmpty(), plain->GetErrorText());
    vtkNew<vtkTarnelDICOMScalarVolumeReader> reader;
    reader->SetFileNames(array({ QString(Samples) + file }));
    reader->Update();
    QVERIFY2(QString(reader->GetErrorText()).isEmpty(), reader->GetErrorText());
    vtkDataArray* expected = plain->GetOutput()->GetPointData()->GetScalars();
    vtkDataArray* read = reader->GetOutput()->GetPointData()->GetScalars();
    QCOMPARE(read->GetNumberOfTuples(), expected->GetNumberOfTuples());
    QCOMPARE(read->GetNumberOfTuples(), vtkIdType(voxels));
    // Not all one value (a reading that drops the samples would pass).
    QVERIFY(expected->GetRange()[1] > expected->GetRange()[0]);
    for (vtkIdType i = 0; i < read->GetNumberOfTuples(); ++i)
    {
      // Exact equality is right here, since all the encodings in the table are lossless.
      QCOMPARE(read->GetTuple1(i), expected->GetTuple1(i));
    }
    if (reference == "MR_small.dcm")
    {
      // Tolerance 0, for voxels only: the geometry has its own small tolerances inside the helper.
      // The dose rows are compared with their reference file alone.
      compareWithToolkit(reader, 0);
    }
  }

  /// A CT image with a rescale: the values are those of the toolkit.
  void rescaleOfSampleFiles_data()
  {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("geometry");
    QTest::newRow("CT") << "CT_small.dcm" << true;
    QTest::newRow("JPEG 2000 lossy") << "693_J2KI.dcm" << true;
    // A secondary capture without position: the toolkit ignores its pixel
    // spacing, the reader keeps it.
    QTest::newRow("JPEG extended, 12 bits") << "JPGExtended.dcm" << false;
  }

  void rescaleOfSampleFiles()
  {
    QFETCH(QString, file);
    QFETCH(bool, geometry);
    vtkNew<vtkTarnelDICOMScalarVolumeReader> reader;
    // Each row reads a single file, so where the geometry is compared, the slice axis is checked
    // for its direction but not for its length.
    reader->SetFileNames(array({ QString(Samples) + file }));
    reader->Update();
    QVERIFY2(QString(reader->GetErrorText()).isEmpty(), reader->GetErrorText());
    compareWithToolkit(reader, 1e-3, geometry);
  }

  /// A volume written as a series reads back in the toolkit and in the
  /// reader with the same voxels and geometry, whatever order the files are
  /// given in.
  void seriesRoundTrip_data()
  {
    // The tolerance is the largest error allowed for one voxel, in units of the volume's values.
    // readType is the VTK type expected after reading, which need not be the type written.
    QTest::addColumn<int>("scalarType");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<QString>("modality");
    QTest::addColumn<int>("readType");
    QTest::newRow("short") << int(VTK_SHORT) << 0.0 << "MR" << int(VTK_SHORT);
    // MR images take 16 bits allocated: 8-bit values come back as 16-bit
    // ones of the same values.
    QTest::newRow("unsigned char") << int(VTK_UNSIGNED_CHAR) << 0.0 << "MR" << int(VTK_UNSIGNED_SHORT);
    // The float values span 369.63, as made by makeVolume. Spread over the 65535 steps of 16-bit
    // samples, one step is about 0.0056; rounding to the nearest stored value errs by half of
    // that, so a whole step leaves a margin.
    QTest::newRow("float, rescaled") << int(VTK_FLOAT) << 369.63 / 65535.0 << "MR" << int(VTK_FLOAT);
  }

  void seriesRoundTrip()
  {
    QFETCH(int, scalarType);
    QFETCH(double, tolerance);
    QFETCH(QString, modality);
    QFETCH(int, readType);
    // Three different dimensions, so that exchanged axes cannot go unnoticed. The 3060 voxels are
    // enough to go through the whole range of values for both short and float.
    vtkSmartPointer<vtkImageData> volume = makeVolume(20, 17, 9, scalarType);
    // The default values reach from -1000 to 1999 and do not fit 8 bits. They are replaced by 0 to
    // 255, repeated, which uses the full range of the type.
    if (scalarType == VTK_UNSIGNED_CHAR)
    {
      vtkDataArray* scalars = volume->GetPointData()->GetScalars();
      for (vtkIdType i = 0; i < scalars->GetNumberOfTuples(); ++i)
        scalars->SetTuple1(i, double(i % 256));
    }
    QStringList files =
      this->writeSeries("roundtrip", volume, obliqueMatrix(), { { "Modality", modality.toStdString() } });
    // One file per slice is expected. This also stops the test here when the export failed and the
    // list is empty.
    QCOMPARE(files.size(), 9);
    // The reader gets the last slice first and has to restore the order from the positions. Taken
    // as given, the files would make a volume with the slices reversed.
    std::reverse(files.begin(), files.end());
    vtkNew<vtkTarnelDICOMScalarVolumeReader> reader;
    reader->SetFileNames(array(files));
    reader->Update();
    QVERIFY2(QString(reader->GetErrorText()).isEmpty(), reader->GetErrorText());
    QVERIFY2(QString(reader->GetWarningText()).isEmpty(), reader->GetWarningText());
    // The additional 1e-6 covers the rounding of floating point arithmetic in the rescale; without
    // it the rows with tolerance 0 would demand bitwise equal results.
    compareWithToolkit(reader, tolerance + 1e-6);
    // And with the volume written.
    vtkDataArray* original = volume->GetPointData()->GetScalars();
    vtkDataArray* read = reader->GetOutput()->GetPointData()->GetScalars();
    double worst = 0;
    for (vtkIdType i = 0; i < original->GetNumberOfTuples(); ++i)
    {
      // Comparing by the same index in both volumes also proves that the slice order survived the
      // writing, which the toolkit comparison above cannot show.
      worst = std::max(worst, std::abs(read->GetTuple1(i) - original->GetTuple1(i)));
    }
    QVERIFY2(worst <= tolerance + 1e-6, qPrintable(QString("largest difference %1").arg(worst)));
    vtkNew<vtkMatrix4x4> expected;
    expected->DeepCopy(obliqueMatrix());
    for (int row = 0; row < 3; ++row)
    {
      // Four columns, so the origin is compared along with the axes. The matrix comes back in RAS
      // although the files hold LPS: the two sign changes, on writing and on reading, must cancel
      // out.
      for (int column = 0; column < 4; ++column)
      {
        QVERIFY(
          std::abs(reader->GetIJKToRASMatrix()->GetElement(row, column) - expected->GetElement(row, column)) < 1e-4);
      }
    }
    // The type matters besides the values: 8-bit input is expected as unsigned 16-bit, and
    // rescaled float input as float rather than double.
    QCOMPARE(reader->GetOutput()->GetScalarType(), readType);
  }

  /// Stored 12-bit values with an intercept: an integer volume of the
  /// values after the rescale.
  void integerRescale()
  {
    const QString folder = this->folder("integer");
    // The lowest and the highest 12-bit value are included: 0 becomes -1024 and 4095 becomes 4095
    // - 1024 = 3071.
    std::vector<Uint16> pixels = { 0, 1024, 4095, 7, 8, 9 };
    // Two rows of three columns, matching the six pixels; the slices are at z = 0 and z = 2.
    QVERIFY(writeImage(folder + "/1.dcm", 2, 3, pixels, "1.2.3.9", 1, 0));
    QVERIFY(writeImage(folder + "/2.dcm", 2, 3, pixels, "1.2.3.9", 2, 2));
    vtkNew<vtkTarnelDICOMScalarVolumeReader> reader;
    // Given in the wrong order on purpose: the spacing and the first sorted name checked below
    // depend on the reader sorting by position.
    reader->SetFileNames(array({ folder + "/2.dcm", folder + "/1.dcm" }));
    reader->Update();
    QVERIFY2(QString(reader->GetErrorText()).isEmpty(), reader->GetErrorText());
    // The values after the rescale, -1024 to 3071, fit a signed 16-bit type. A floating point
    // volume would hold the same values but take more memory.
    QCOMPARE(reader->GetOutput()->GetScalarType(), VTK_SHORT);
    vtkDataArray* scalars = reader->GetOutput()->GetPointData()->GetScalars();
    QCOMPARE(scalars->GetTuple1(0), -1024.0);
    // Index 2 is the third pixel of the first row, the stored 4095.
    QCOMPARE(scalars->GetTuple1(2), 3071.0);
    // The slice step comes from the positions, 2 - 0, as the files state no slice thickness.
    QCOMPARE(reader->GetIJKToRASMatrix()->GetElement(2, 2), 2.0);
    QCOMPARE(QString::fromStdString(reader->GetSortedFileNames()->GetValue(0)), folder + "/1.dcm");
  }

  /// Pixel data shorter than the image it announces makes the read fail.
  void shortPixelDataRefused()
  {
    const QString folder = this->folder("short");
    QVERIFY(writeImage(folder + "/1.dcm", 2, 3, { 1, 2, 3, 4, 5, 6 }, "1.2.3.8", 1, 0));
    // Four samples of two bytes make 8 bytes, where 2 rows of 3 columns need 12. The first file is
    // complete, so the message must name the second.
    QVERIFY(writeImage(folder + "/2.dcm", 2, 3, { 1, 2, 3, 4 }, "1.2.3.8", 2, 1));
    vtkNew<vtkTarnelDICOMScalarVolumeReader> reader;
    reader->SetFileNames(array({ folder + "/1.dcm", folder + "/2.dcm" }));
    // The reader reports errors through VTK as well, and the expected ones would clutter the log.
    // The switch is static in vtkObject: it stays off for the rest of the process, not just for
    // this reader.
    reader->GlobalWarningDisplayOff();
    reader->Update();
    QVERIFY(QString(reader->GetErrorText()).contains("pixel data holds 8 bytes"));
    QVERIFY(QString(reader->GetErrorText()).contains("2.dcm"));
    // The whole read is given up: the sound first slice must not come out as a partial volume.
    QCOMPARE(reader->GetOutput()->GetNumberOfPoints(), vtkIdType(0));
  }

  /// Geometry a volume cannot be made of (spacing that is not a positive
  /// finite number, an orientation that is not two perpendicular unit
  /// vectors, a position that is not finite) is refused with the reason,
  /// never replaced in silence: the examination offers no volume and tells
  /// why, and the reader fails with the reason.
  void geometryRefused_data()
  {
    // The attribute is named by its DICOM keyword and mapped to a tag key in the test. Each reason
    // quotes the value as it stands in the file, so a user can find the cause.
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reason");
    QTest::newRow("NaN pixel spacing") << "PixelSpacing"
                                       << "NaN\\1"
                                       << "its pixel spacing (NaN\\1) is not 2 finite numbers";
    QTest::newRow("infinite pixel spacing") << "PixelSpacing"
                                            << "1\\inf"
                                            << "its pixel spacing (1\\inf) is not 2 finite numbers";
    QTest::newRow("zero pixel spacing") << "PixelSpacing"
                                        << "0\\1"
                                        << "its pixel spacing (0\\1) is not positive";
    QTest::newRow("negative pixel spacing") << "PixelSpacing"
                                            << "-0.5\\0.5"
                                            << "its pixel spacing (-0.5\\0.5) is not positive";
    // Both vectors have length 1, but their scalar product is 0.5, an angle of 60 degrees; this
    // row fails on perpendicularity alone.
    QTest::newRow("skewed orientation") << "ImageOrientationPatient"
                                        << "1\\0\\0\\0.5\\0.8660254\\0"
                                        << "is not two perpendicular unit vectors";
    // The opposite case: the vectors are perpendicular, but the first has length 2.
    QTest::newRow("scaled orientation") << "ImageOrientationPatient"
                                        << "2\\0\\0\\0\\1\\0"
                                        << "is not two perpendicular unit vectors";
    QTest::newRow("position not finite") << "ImagePositionPatient"
                                         << "0\\nan\\0"
                                         << "its image position (0\\nan\\0) is not 3 finite numbers";
  }

  void geometryRefused()
  {
    QFETCH(QString, attribute);
    QFETCH(QString, value);
    QFETCH(QString, reason);
    // A name other than the two tested for selects the orientation, so a row for another attribute
    // needs a branch of its own here.
    const DcmTagKey key = attribute == "PixelSpacing"           ? DCM_PixelSpacing
                          : attribute == "ImagePositionPatient" ? DCM_ImagePositionPatient
                                                                : DCM_ImageOrientationPatient;
    const QString folder = this->folder("geometry");
    QStringList files;
    // Both files get the same bad value. They agree with each other, so the refusal has to come
    // from the value itself and not from a difference between the slices.
    for (int i = 1; i <= 2; ++i)
    {
      files << folder + QString("/%1.dcm").arg(i);
      QVERIFY(writeImage(files.last(), 2, 2, { 1, 2, 3, 4 }, "1.2.3.20", i, i * 2.5));
      QVERIFY(setAttribute(files.last(), key, value.toLatin1().constData()));
    }
    vtkNew<vtkCollection> loadables;
    // The examination still returns one loadable. It carries the reason as its warning instead of
    // letting the files vanish without a word.
    QCOMPARE(vtkTarnelDICOMScalarVolumeReader::ExamineFiles(array(files), loadables), 1);
    auto* loadable = vtkTarnelDICOMLoadable::SafeDownCast(loadables->GetItemAsObject(0));
    // Not selected and confidence 0 together mean not offered; examineSampleFiles relies on the
    // same two marks.
    QVERIFY(!loadable->GetSelected());
    QCOMPARE(loadable->GetConfidence(), 0.0);
    QVERIFY2(QString(loadable->GetWarning()).contains(reason), loadable->GetWarning());
    // The reader is given the files directly, as a caller that skips the examination would do, and
    // must refuse them on its own with the same reason.
    vtkNew<vtkTarnelDICOMScalarVolumeReader> reader;
    reader->GlobalWarningDisplayOff();
    reader->SetFileNames(array(files));
    reader->Update();
    QVERIFY2(QString(reader->GetErrorText()).contains(reason), reader->GetErrorText());
    QCOMPARE(reader->GetOutput()->GetNumberOfPoints(), vtkIdType(0));
  }

  /// A file that changed after the examination is read as it is now (the
  /// headers the examination read are not taken for it).
  void fileChangedAfterExamination()
  {
    const QString folder = this->folder("changed");
    const QStringList files{ folder + "/1.dcm", folder + "/2.dcm" };
    // Both slices start with a pixel spacing of 1 by 1 and make a valid volume, so the examination
    // finds nothing to object to.
    QVERIFY(writeImage(files[0], 2, 2, { 1, 2, 3, 4 }, "1.2.3.22", 1, 0));
    QVERIFY(writeImage(files[1], 2, 2, { 1, 2, 3, 4 }, "1.2.3.22", 2, 2.5));
    vtkNew<vtkCollection> loadables;
    QCOMPARE(vtkTarnelDICOMScalarVolumeReader::ExamineFiles(array(files), loadables), 1);
    QTest::qWait(20); // another modification time
    // Now only the second slice has a spacing of 2 by 2. A reader that still used the headers from
    // the examination would find equal spacings and succeed; failing on the difference shows that
    // it read the file again.
    QVERIFY(setAttribute(files[1], DCM_PixelSpacing, "2\\2"));
    vtkNew<vtkTarnelDICOMScalarVolumeReader> reader;
    reader->GlobalWarningDisplayOff();
    // The file list is taken from the loadable, the same way from examination to reader that a
    // real load takes.
    reader->SetFileNames(vtkTarnelDICOMLoadable::SafeDownCast(loadables->GetItemAsObject(0))->GetFiles());
    reader->Update();
    QVERIFY2(QString(reader->GetErrorText()).contains("differs in series, size, orientation or pixel spacing"),
      reader->GetErrorText());
  }

  /// Slices whose orientation or pixel spacing differ by a hair (values on
  /// either side of a rounding step) are one volume, with every slice.
  void valuesAHairApartAreOneVolume_data()
  {
    QTest::addColumn<int>("attribute");
    QTest::addColumn<QString>("odd");
    QTest::addColumn<QString>("even");
    // The two values differ by 0.0000002 but round to 0.0000 and 0.0001 at four decimals. Grouping
    // by rounded text would thus see two orientations.
    QTest::newRow("orientation") << 0 << "1\\0.0000499\\0\\0\\1\\0"
                                 << "1\\0.0000501\\0\\0\\1\\0";
    // The same for the spacing: at four decimals the values round to 0.7000 and 0.7001.
    QTest::newRow("pixel spacing") << 1 << "0.70004999\\0.70004999"
                                   << "0.70005001\\0.70005001";
  }

  void valuesAHairApartAreOneVolume()
  {
    QFETCH(int, attribute);
    QFETCH(QString, odd);
    QFETCH(QString, even);
    const DcmTagKey key = attribute == 0 ? DCM_ImageOrientationPatient : DCM_PixelSpacing;
    const QString folder = this->folder("hair");
    QStringList files;
    for (int i = 0; i < 6; ++i)
    {
      files << QString("%1/%2.dcm").arg(folder).arg(i);
      QVERIFY(writeImage(files.last(), 2, 2, { 1, 2, 3, Uint16(i) }, "1.2.3.23", i + 1, 2.5 * i));
      // Neighbouring slices get different texts. If the values split the series, the result would
      // be two volumes of three slices with 5 mm between them instead of one of six.
      QVERIFY(setAttribute(files.last(), key, (i % 2 ? odd : even).toLatin1().constData()));
    }
    vtkNew<vtkCollection> loadables;
    QCOMPARE(vtkTarnelDICOMScalarVolumeReader::ExamineFiles(array(files), loadables), 1);
    auto* loadable = vtkTarnelDICOMLoadable::SafeDownCast(loadables->GetItemAsObject(0));
    // All six files in one loadable, and below no warning: none was left out and the spacing is
    // even.
    QCOMPARE(loadable->GetFiles()->GetNumberOfValues(), vtkIdType(6));
    QCOMPARE(QString(loadable->GetWarning()), QString());
    vtkNew<vtkTarnelDICOMScalarVolumeReader> reader;
    reader->SetFileNames(loadable->GetFiles());
    reader->Update();
    QCOMPARE(QString(reader->GetErrorText()), QString());
    QCOMPARE(reader->GetOutput()->GetDimensions()[2], 6);
    QCOMPARE(reader->GetIJKToRASMatrix()->GetElement(2, 2), 2.5);
    for (int k = 0; k < 6; ++k)
    {
      // The voxel in the last column and row is the fourth pixel written, which holds the slice
      // number. Slice k must therefore read k - 1024, which proves the order and that no slice is
      // doubled.
      QCOMPARE(reader->GetOutput()->GetScalarComponentAsDouble(1, 1, k, 0), double(k) - 1024);
    }
  }

  /// Positions written with two decimals make the gaps of an even series
  /// differ by their rounding: no uneven spacing is told. A missing slice,
  /// or a longer gap, is told.
  void unevenSpacingTold_data()
  {
    QTest::addColumn<QList<double>>("positions");
    QTest::addColumn<bool>("told");
    QList<double> rounded;
    QList<double> missing;
    // At a true spacing of 0.625 the rounded positions are 0, 0.63, 1.25, 1.88, 2.5 and so on, so
    // the gaps alternate between 0.63 and 0.62. In the second list the slice at 3.125 is left out,
    // which makes one gap of 1.25 among gaps of 0.625.
    for (int k = 0; k < 12; ++k)
    {
      rounded << std::round(62.5 * k) / 100;
      if (k != 5)
      {
        missing << 0.625 * k;
      }
    }
    QTest::newRow("rounded to two decimals") << rounded << false;
    QTest::newRow("a slice missing") << missing << true;
    // One gap of 3 among gaps of 2: not a whole missing slice, but far more than rounding can
    // explain.
    QTest::newRow("a longer gap") << QList<double>{ 0, 2, 4, 6, 9, 11, 13 } << true;
  }

  void unevenSpacingTold()
  {
    QFETCH(QList<double>, positions);
    QFETCH(bool, told);
    const QString folder = this->folder("spacing");
    QStringList files;
    for (int i = 0; i < positions.size(); ++i)
    {
      files << QString("%1/%2.dcm").arg(folder).arg(i);
      QVERIFY(writeImage(files.last(), 2, 2, { 1, 2, 3, 4 }, "1.2.3.25", i + 1, positions[i]));
    }
    vtkNew<vtkCollection> loadables;
    // Uneven spacing does not split the series or refuse it: there is one loadable in all three
    // rows.
    QCOMPARE(vtkTarnelDICOMScalarVolumeReader::ExamineFiles(array(files), loadables), 1);
    const QString warning = vtkTarnelDICOMLoadable::SafeDownCast(loadables->GetItemAsObject(0))->GetWarning();
    // Compared with told rather than just required, so the even series must also stay free of the
    // warning.
    QVERIFY2(warning.contains("The slice spacing is uneven") == told, qPrintable(warning));
    vtkNew<vtkTarnelDICOMScalarVolumeReader> reader;
    reader->SetFileNames(array(files));
    reader->Update();
    QCOMPARE(QString(reader->GetWarningText()).contains("The slice spacing is uneven"), told);
    // The reader keeps one slice per file and does not fill the gap: the list with a missing slice
    // gives 11, not 12.
    QCOMPARE(reader->GetOutput()->GetDimensions()[2], int(positions.size()));
  }

  /// MONOCHROME1 images (the lowest value white) are to be shown with the
  /// grey inverted; their voxels are the stored values all the same.
  void invertedGreyOfMonochrome1_data()
  {
    QTest::addColumn<QString>("photometric");
    QTest::addColumn<bool>("inverted");
    QTest::newRow("MONOCHROME1") << "MONOCHROME1" << true;
    QTest::newRow("MONOCHROME2") << "MONOCHROME2" << false;
  }

  void invertedGreyOfMonochrome1()
  {
    QFETCH(QString, photometric);
    QFETCH(bool, inverted);
    // Replaces the MONOCHROME2 that writeImage puts into the files; the second row writes the same
    // text again and serves as the control.
    const QStringList files =
      this->writeTwoSlices("photometric", { { DCM_PhotometricInterpretation, photometric.toLatin1() } });
    QCOMPARE(files.size(), 2);
    vtkNew<vtkTarnelDICOMScalarVolumeReader> reader;
    reader->SetFileNames(array(files));
    reader->Update();
    QCOMPARE(QString(reader->GetErrorText()), QString());
    QCOMPARE(reader->GetInvertedGrey(), inverted);
    // The last pixel of the second slice, stored as 4, reads 4 - 1024 = -1020 in both rows. The
    // inversion is just a flag for the display, and code that uses the values need not care about
    // it.
    QCOMPARE(reader->GetOutput()->GetScalarComponentAsDouble(1, 1, 1, 0), 4.0 - 1024);
  }

  /// The volume is named in UTF-8 after the series description, whatever
  /// character set the files use.
  void nameInTheFilesCharacterSet_data()
  {
    QTest::addColumn<QString>("characterSet");
    QTest::addColumn<QByteArray>("description");
    // The literal is split because a hex escape takes in all hex digits that follow: \xe4 followed
    // directly by "de" would be read as one longer number. The same letter is one byte here and
    // two bytes, c3 a4, in the UTF-8 row.
    QTest::newRow("Latin-1") << "ISO_IR 100"
                             << QByteArray("Sch\xe4"
                                           "del nativ");
    QTest::newRow("UTF-8") << "ISO_IR 192"
                           << QByteArray("Sch\xc3\xa4"
                                         "del nativ");
  }

  void nameInTheFilesCharacterSet()
  {
    QFETCH(QString, characterSet);
    QFETCH(QByteArray, description);
    const QStringList files = this->writeTwoSlices("names",
      { { DCM_SpecificCharacterSet, characterSet.toLatin1() }, { DCM_SeriesDescription, description } });
    QCOMPARE(files.size(), 2);
    vtkNew<vtkCollection> loadables;
    QCOMPARE(vtkTarnelDICOMScalarVolumeReader::ExamineFiles(array(files), loadables), 1);
    auto* loadable = vtkTarnelDICOMLoadable::SafeDownCast(loadables->GetItemAsObject(0));
    // Both rows expect the same UTF-8 name. Taking the Latin-1 bytes over unchanged would leave a
    // lone e4, which is not valid UTF-8.
    QCOMPARE(QString::fromUtf8(loadable->GetName()), QString::fromUtf8("Sch\xc3\xa4"
                                                                       "del nativ"));
  }

  /// Images at one position, or side by side in one plane, make no volume:
  /// the examination says why.
  void stackProblemsTold_data()
  {
    QTest::addColumn<QString>("secondPosition");
    QTest::addColumn<QString>("reason");
    QTest::newRow("repeated position") << "0\\0\\0"
                                       << "two images lie at the same position";
    // Moved by 40 along x, within the image plane. The distance along the slice normal is 0, as in
    // the first row, though the positions differ, so the reason must differ too.
    QTest::newRow("one plane") << "40\\0\\0"
                               << "two images lie side by side in one plane";
  }

  void stackProblemsTold()
  {
    QFETCH(QString, secondPosition);
    QFETCH(QString, reason);
    const QString folder = this->folder("stack");
    const QStringList files{ folder + "/1.dcm", folder + "/2.dcm" };
    QVERIFY(writeImage(files[0], 2, 2, { 1, 2, 3, 4 }, "1.2.3.21", 1, 0));
    // Both images are written at z = 0; the position from the row then replaces that of the second
    // one.
    QVERIFY(writeImage(files[1], 2, 2, { 1, 2, 3, 4 }, "1.2.3.21", 2, 0));
    QVERIFY(setAttribute(files[1], DCM_ImagePositionPatient, secondPosition.toLatin1().constData()));
    vtkNew<vtkCollection> loadables;
    QCOMPARE(vtkTarnelDICOMScalarVolumeReader::ExamineFiles(array(files), loadables), 1);
    auto* loadable = vtkTarnelDICOMLoadable::SafeDownCast(loadables->GetItemAsObject(0));
    QCOMPARE(loadable->GetConfidence(), 0.0);
    // The warning must begin with the general statement, followed directly by the particular
    // reason.
    QVERIFY2(QString(loadable->GetWarning()).startsWith("The images cannot make one volume: " + reason),
      loadable->GetWarning());
  }

  /// A damaged member of a series makes the read fail; the examination
  /// leaves it out of the series and tells so (and of the gap it leaves).
  void damagedSeriesMember_data()
  {
    QTest::addColumn<int>("damaged");
    QTest::addColumn<bool>("gap");
    // Without slice 2 the gaps are 2.5, 5 and 2.5, which is uneven. Without the last slice, in the
    // next row, the remaining four are still evenly spaced, and the loss shows in the list of
    // files alone.
    QTest::newRow("middle slice") << 2 << true;
    QTest::newRow("last slice") << 4 << false;
  }

  void damagedSeriesMember()
  {
    QFETCH(int, damaged);
    QFETCH(bool, gap);
    // The folder is named after the row. The volume has five slices, so that four remain after one
    // is damaged.
    QStringList files = this->writeSeries(QString("damaged-%1").arg(damaged), makeVolume(8, 8, 5), obliqueMatrix());
    QCOMPARE(files.size(), 5);
    {
      // Cuts the last 20 bytes off while the beginning of the file stays intact. The block ends
      // the life of the QFile before the readers open the file.
      QFile cut(files.at(damaged));
      QVERIFY(cut.resize(cut.size() - 20));
    }
    vtkNew<vtkTarnelDICOMScalarVolumeReader> reader;
    reader->GlobalWarningDisplayOff();
    reader->SetFileNames(array(files));
    reader->Update();
    // The reader was told to read exactly these files, so a damaged one fails the whole read and
    // is named. The examination below, which sorts out what can be loaded, goes on with the rest.
    QVERIFY2(QString(reader->GetErrorText()).contains(files.at(damaged)), reader->GetErrorText());
    QCOMPARE(reader->GetOutput()->GetNumberOfPoints(), vtkIdType(0));

    vtkNew<vtkCollection> loadables;
    QCOMPARE(vtkTarnelDICOMScalarVolumeReader::ExamineFiles(array(files), loadables), 1);
    auto* loadable = vtkTarnelDICOMLoadable::SafeDownCast(loadables->GetItemAsObject(0));
    QCOMPARE(loadable->GetFiles()->GetNumberOfValues(), vtkIdType(4));
    const QString warning = loadable->GetWarning();
    QVERIFY2(warning.startsWith("Files ") && warning.contains(" left out ("), qPrintable(warning));
    // The file name is enclosed by the colons of the message, so it is followed by the reason for
    // leaving it out.
    QVERIFY2(warning.contains(": " + files.at(damaged) + ": "), qPrintable(warning));
    for (int i = 0; i < files.size(); ++i)
    {
      // Goes through all files: the damaged one must be named, and the four sound ones must not
      // be.
      QCOMPARE(warning.contains(files.at(i)), i == damaged);
    }
    QCOMPARE(warning.contains("slice spacing is uneven"), gap);
  }

  /// Examining pydicom's samples: only single-frame scalar images become
  /// loadables that are offered; colour, multi-frame and non-image files do
  /// not (their series get a loadable that is not offered, telling why).
  void examineSampleFiles()
  {
    QStringList files;
    // Of these, one image has damaged JPEG 2000 fragments: it is offered
    // (its header is sound), but reading it fails.
    const QString damaged = QString(Samples) + "JPEG2000-embedded-sequence-delimiter.dcm";
    for (const QString& name : QDir(Samples).entryList({ "*.dcm" }, QDir::Files))
    {
      if (QString(Samples) + name != damaged)
      {
        // The damaged sample is kept out of the list, because the last loop requires that each
        // loadable with a confidence above 0 can be read.
        files << QString(Samples) + name;
      }
    }
    {
      // The exception is tested by itself, and has to fail in decoding rather than for its header.
      vtkNew<vtkTarnelDICOMScalarVolumeReader> reader;
      reader->GlobalWarningDisplayOff();
      reader->SetFileNames(array({ damaged }));
      reader->Update();
      QVERIFY(QString(reader->GetErrorText()).contains("its pixel data cannot be decoded"));
    }
    vtkNew<vtkCollection> loadables;
    const int count = vtkTarnelDICOMScalarVolumeReader::ExamineFiles(array(files), loadables);
    // A lower bound rather than an exact number, so the test does not depend on how many samples
    // are installed.
    QVERIFY(count > 5);
    QStringList offered;
    for (int i = 0; i < loadables->GetNumberOfItems(); ++i)
    {
      auto* loadable = vtkTarnelDICOMLoadable::SafeDownCast(loadables->GetItemAsObject(i));
      // A loadable names at least one file even when it is not offered, so its warning can be
      // related to something.
      QVERIFY(loadable->GetFiles()->GetNumberOfValues() >= 1);
      // This beginning marks a series without a readable scalar image. Its files are not collected
      // as offered, and it must carry the marks of a loadable that is not offered.
      if (QString(loadable->GetWarning()).startsWith("Its images cannot be read as a scalar volume: "))
      {
        QVERIFY(!loadable->GetSelected());
        QCOMPARE(loadable->GetConfidence(), 0.0);
        continue;
      }
      for (vtkIdType f = 0; f < loadable->GetFiles()->GetNumberOfValues(); ++f)
      {
        // Reduced to the bare file name, as the checks below look for names without the folder.
        offered << QFileInfo(QString::fromStdString(loadable->GetFiles()->GetValue(f))).fileName();
      }
    }
    QVERIFY(offered.contains("CT_small.dcm"));
    QVERIFY(offered.contains("MR_small_jp2klossless.dcm"));
    // None of these may appear among the collected files. A name that is missing from the
    // installed samples passes as well, since it cannot have been collected.
    for (const char* other : { "SC_rgb_small_odd.dcm", "rtdose.dcm", "rtplan.dcm", "MR_truncated.dcm",
           "SC_rgb_rle_2frame.dcm", "liver_1frame.dcm" })
    {
      QVERIFY2(!offered.contains(other), other);
    }
    // Each offered loadable reads.
    for (int i = 0; i < loadables->GetNumberOfItems(); ++i)
    {
      auto* loadable = vtkTarnelDICOMLoadable::SafeDownCast(loadables->GetItemAsObject(i));
      // Decides by the confidence and not by the text of the warning. This also skips series whose
      // images cannot be stacked, which have confidence 0 but a different warning.
      if (loadable->GetConfidence() <= 0)
      {
        continue;
      }
      vtkNew<vtkTarnelDICOMScalarVolumeReader> reader;
      reader->SetFileNames(loadable->GetFiles());
      reader->Update();
      // The message starts with the name of the loadable, because a failure inside this loop would
      // otherwise not tell which series it was.
      QVERIFY2(QString(reader->GetErrorText()).isEmpty(),
        qPrintable(QString(loadable->GetName()) + ": " + reader->GetErrorText()));
    }
  }

  //---------------------------------------------------------------------------
  // Writing
  void writerTagsAndUIDs()
  {
    vtkSmartPointer<vtkImageData> volume = makeVolume(4, 4, 2);
    // The description holds a semicolon and single quotes, characters that would be damaged if the
    // tags were joined into one text and split again. The study UID is given, but no series UID.
    const QStringList first = this->writeSeries("tags", volume, obliqueMatrix(),
      { { "PatientName", "Doe^Jane" }, { "PatientID", "ID7" }, { "StudyInstanceUID", "1.2.826.0.1.3680043.2.1" },
        { "SeriesDescription", "Exported; 'quoted'" }, { "Modality", "MR" } });
    QCOMPARE(first.size(), 2);
    DcmFileFormat file;
    QVERIFY(file.loadFile(first.at(0).toUtf8().constData()).good());
    OFString value;
    file.getDataset()->findAndGetOFString(DCM_PatientName, value);
    QCOMPARE(QString(value.c_str()), QString("Doe^Jane"));
    file.getDataset()->findAndGetOFString(DCM_StudyInstanceUID, value);
    QCOMPARE(QString(value.c_str()), QString("1.2.826.0.1.3680043.2.1"));
    file.getDataset()->findAndGetOFString(DCM_SeriesDescription, value);
    QCOMPARE(QString(value.c_str()), QString("Exported; 'quoted'"));
    OFString series;
    file.getDataset()->findAndGetOFString(DCM_SeriesInstanceUID, series);
    // No series UID was passed, so the writer must have made one. It is kept for the comparison
    // with the second export.
    QVERIFY(!series.empty());

    // A second export into the same folder keeps the first one's files and
    // gets a series UID of its own.
    vtkNew<vtkTarnelDICOMScalarVolumeWriter> writer;
    writer->SetImageData(volume);
    writer->SetIJKToRASMatrix(obliqueMatrix());
    // Takes the path directly, because folder() would delete the files of the first export.
    writer->SetOutputDirectory(this->Folder.filePath("tags").toUtf8().constData());
    writer->SetTag("StudyInstanceUID", "1.2.826.0.1.3680043.2.1");
    QVERIFY(writer->Write());
    // The first export's names are taken, so the writer moves to another prefix instead of
    // overwriting them.
    QCOMPARE(QString::fromStdString(writer->GetWrittenFiles()->GetValue(0)),
      this->Folder.filePath("tags") + "/IMG2_0001.dcm");
    // Two slices from each export, four files in all: nothing was replaced.
    QCOMPARE(QDir(this->Folder.filePath("tags")).entryList(QDir::Files).size(), 4);
    DcmFileFormat second;
    QVERIFY(second.loadFile(writer->GetWrittenFiles()->GetValue(0).c_str()).good());
    OFString otherSeries;
    second.getDataset()->findAndGetOFString(DCM_SeriesInstanceUID, otherSeries);
    // With equal UIDs a reader would take the four files for one series with every position
    // doubled. The study UID is the same in both, so the two series still belong together.
    QVERIFY(otherSeries != series);
  }

  /// A volume of 32-bit integers (as a CT series with an intercept loads)
  /// is written with 16-bit samples when its values fit them, the values
  /// kept; wider values keep 32-bit samples.
  void writerNarrowsIntegerSamples_data()
  {
    QTest::addColumn<int>("scalarType");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    // The last two columns are the DICOM attributes expected in the file. A pixel representation
    // of 1 means signed samples, 0 unsigned ones.
    QTest::addColumn<int>("bitsAllocated");
    QTest::addColumn<int>("pixelRepresentation");
    QTest::newRow("int, CT values") << int(VTK_INT) << -888.0 << 85.0 << 16 << 1;
    // 60000 is above 32767, the largest signed 16-bit value, but below 65535. With no negative
    // values the samples can be unsigned and still take 16 bits.
    QTest::newRow("int, unsigned 16-bit values") << int(VTK_INT) << 0.0 << 60000.0 << 16 << 0;
    QTest::newRow("unsigned int, small values") << int(VTK_UNSIGNED_INT) << 3.0 << 4095.0 << 16 << 0;
    // Neither 16-bit type holds -100000 to 100000, so the samples stay at 32 bits, signed because
    // of the negative values.
    QTest::newRow("int, wide values") << int(VTK_INT) << -100000.0 << 100000.0 << 32 << 1;
  }

  void writerNarrowsIntegerSamples()
  {
    QFETCH(int, scalarType);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, bitsAllocated);
    QFETCH(int, pixelRepresentation);
    vtkSmartPointer<vtkImageData> volume = makeVolume(6, 5, 3, scalarType);
    vtkDataArray* scalars = volume->GetPointData()->GetScalars();
    const vtkIdType count = scalars->GetNumberOfTuples();
    for (vtkIdType i = 0; i < count; ++i)
    {
      // A ramp over the 90 voxels, which hits both ends exactly: the first voxel is low and the
      // last is high, and these decide the sample type. From -888 to 85 the step is 973 / 89,
      // about 10.93, so the second value is -877.07, rounded to -877.
      scalars->SetTuple1(i, std::round(low + (high - low) * double(i) / double(count - 1)));
    }
    // The row's name becomes part of the folder name, with spaces and commas replaced: "int, CT
    // values" gives "narrowint__CT_values".
    const QStringList files =
      this->writeSeries(QString("narrow%1").arg(QTest::currentDataTag()).replace(' ', '_').replace(',', '_'), volume,
        obliqueMatrix(), { { "Modality", "CT" } });
    QCOMPARE(files.size(), 3);
    DcmFileFormat file;
    QVERIFY(file.loadFile(files.at(0).toUtf8().constData()).good());
    Uint16 bits = 0;
    Uint16 representation = 0;
    QVERIFY(file.getDataset()->findAndGetUint16(DCM_BitsAllocated, bits).good());
    QVERIFY(file.getDataset()->findAndGetUint16(DCM_PixelRepresentation, representation).good());
    // Converted to int because QCOMPARE needs equal types on both sides.
    QCOMPARE(int(bits), bitsAllocated);
    QCOMPARE(int(representation), pixelRepresentation);
    vtkNew<vtkTarnelDICOMScalarVolumeReader> reader;
    reader->SetFileNames(array(files));
    reader->Update();
    QVERIFY2(QString(reader->GetErrorText()).isEmpty(), reader->GetErrorText());
    vtkDataArray* read = reader->GetOutput()->GetPointData()->GetScalars();
    QCOMPARE(read->GetNumberOfTuples(), count);
    for (vtkIdType i = 0; i < count; ++i)
    {
      // Narrowing must not change a value: after reading, all voxels are exactly those of the
      // ramp, whatever sample type the file used.
      QCOMPARE(read->GetTuple1(i), scalars->GetTuple1(i));
    }
  }

  void writerRefusals()
  {
    vtkNew<vtkTarnelDICOMScalarVolumeWriter> writer;
    writer->GlobalWarningDisplayOff();
    // Nothing has been set yet. The missing volume must be reported in an orderly way, before the
    // writer looks at the folder, which is missing as well.
    QVERIFY(!writer->Write());
    QCOMPARE(QString(writer->GetErrorText()), QString("no volume to write"));
    vtkNew<vtkImageData> colour;
    colour->SetDimensions(2, 2, 1);
    // Three components per voxel, as in a colour image. A scalar series has one sample per pixel,
    // so the writer must refuse this and say how many it found.
    colour->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
    writer->SetImageData(colour);
    writer->SetOutputDirectory(this->folder("refusals").toUtf8().constData());
    QVERIFY(!writer->Write());
    QVERIFY(QString(writer->GetErrorText()).contains("3 components"));
    // From here on the volume is valid, so the refusals below come from the other settings.
    writer->SetImageData(makeVolume(2, 2, 1));
    // The writer does not create the output folder; a path that does not exist is an error.
    writer->SetOutputDirectory(this->Folder.filePath("no/such/folder").toUtf8().constData());
    QVERIFY(!writer->Write());
    QVERIFY(QString(writer->GetErrorText()).contains("is not a folder"));
    // An existing, empty folder again, so that the directory is no longer a reason to refuse.
    writer->SetOutputDirectory(this->folder("refusals").toUtf8().constData());
    writer->SetFilePrefix("../escape");
    QVERIFY(!writer->Write());
    // The prefix would lead one level up from the output folder, which is the test's temporary
    // folder. No file of that name may be there.
    QVERIFY(QDir(this->Folder.path()).entryList({ "escape*" }).isEmpty());
    // None of the refused writes may leave a file behind in the output folder either.
    QVERIFY(QDir(this->Folder.filePath("refusals")).entryList(QDir::Files).isEmpty());
  }
};

// Provides a main function with a QCoreApplication, so the tests run without a display. The moc
// file has to be included below because the class with Q_OBJECT is declared in a source file and
// not in a header.
QTEST_GUILESS_MAIN(vtkTarnelDICOMLibModuleLogicTest)
#include "vtkTarnelDICOMLibModuleLogicTest.moc"
