/*
 * Tests the NRRD reader and writer and the header functions in tarnel, mostly by writing files
 * into one temporary folder and comparing what is read back. Many tests run once per row of a
 * table that their _data slot fills. Expected results are given as header text, voxel values and
 * matrices, and for refused files as a part of the error message. Cases that could block, or that
 * need a limit on the process, run in a forked child through vtkBoundedChildProcess. Two tests
 * also check that no hidden file is left in the shared folder, so a test that leaves one there
 * makes them fail.
 */
#include <tarnelImageDataFile.h>
#include <tarnelNrrdFileName.h>
#include <tarnelNrrdHeaderText.h>
#include <vtkNrrdBridgeNRRDReader.h>
#include <vtkNrrdBridgeNRRDWriter.h>

#include <vtkDataArray.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkOutputWindow.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <QtTest>

#include <cmath>

#include "vtkBoundedChildProcess.h"
#include "vtkNrrdBridgeTestUtilities.h"

#include <cstdio>
#include <memory>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>

using namespace vtkNrrdBridgeTestUtilities;

namespace
{
// Builds voxel bytes low byte first whatever the byte order of the machine, to match headers that
// say endian: little. 258 becomes 02 01; bits above the lowest 16 are dropped.
QByteArray ShortsLittleEndian(std::initializer_list<int> values)
{
  QByteArray bytes;
  for (int v : values)
  {
    bytes.append(char(v & 0xff));
    bytes.append(char((v >> 8) & 0xff));
  }
  return bytes;
}
} // namespace

// Qt Test runs the private slots as tests in the order declared here, with initTestCase first, and
// calls a slot ending in _data beforehand to fill the rows of the test of the same name. A new
// test has to be declared in this list, and its _data partner has to match its name exactly. The
// helper path() stands outside the slots section so that it is not run as a test.
class vtkNrrdBridgeTest : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase();
  void nrrdFileNames_data();
  void nrrdFileNames();
  void canReadFile();
  void roundTrip_data();
  void roundTrip();
  void centeredOrigin();
  void diffusionWeightedRoundTrip();
  void tensorRoundTrip();
  void handWrittenHeaders_data();
  void handWrittenHeaders();
  void badHeaders_data();
  void badHeaders();
  void twoNonSpatialAxes_data();
  void twoNonSpatialAxes();
  void componentsWrittenAsTwoAxes_data();
  void componentsWrittenAsTwoAxes();
  void writerKeepsExistingFileOnFailure();
  void writerKeepsTheDataFileOfAnotherHeader_data();
  void writerKeepsTheDataFileOfAnotherHeader();
  void relativeFileNames();
  void examplesData_data();
  void examplesData();
  void fuzz_data();
  void fuzz();
  void hostileFiles_data();
  void hostileFiles();
  void detachedHeaderWarnings_data();
  void detachedHeaderWarnings();
  void checkDataComplete();
  void writerKeepsOldFilesWhenDiskIsFull_data();
  void writerKeepsOldFilesWhenDiskIsFull();
  void headerReadOncePerLoad_data();
  void headerReadOncePerLoad();
  void changedHeaderReadAgain_data();
  void changedHeaderReadAgain();
  void firstLineReadNoFurtherThanItsBound();
  void dataFileNamedByTheHeaderOnly();

private:
  // One folder for the whole run, removed with its content when the test object is destroyed.
  // Tests that use the same file name in it overwrite each other's file.
  QTemporaryDir Dir;
  QString path(const QString& name) const { return this->Dir.filePath(name); }
};

void vtkNrrdBridgeTest::initTestCase()
{
  QVERIFY(this->Dir.isValid());
  // Errors are part of what is tested: keep them off the console.
  vtkOutputWindow::GetInstance()->SetDisplayModeToNever();
}

// withDot is the expected answer with the default second argument, withoutDot the one with false,
// where the last letters are enough: scannrrd passes in that mode alone. The end of the whole name
// decides, so a.nrrd/b.nii and a.nrrd.bak fail either way.
void vtkNrrdBridgeTest::nrrdFileNames_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("withDot");
  QTest::addColumn<bool>("withoutDot");
  QTest::newRow("attached") << "/data/head.nrrd" << true << true;
  QTest::newRow("detached, upper case") << "HEAD.NHDR" << true << true;
  QTest::newRow("mixed case") << "a.Nrrd" << true << true;
  QTest::newRow("segmentation") << "brain.seg.nrrd" << true << true;
  QTest::newRow("no dot") << "scannrrd" << false << true;
  QTest::newRow("the ending alone") << "nhdr" << false << true;
  QTest::newRow("raw data of a header") << "head.raw.gz" << false << false;
  QTest::newRow("folder named like a file") << "a.nrrd/b.nii" << false << false;
  QTest::newRow("extension inside") << "a.nrrd.bak" << false << false;
  QTest::newRow("shorter than the ending") << "rd" << false << false;
  QTest::newRow("empty") << "" << false << false;
}

void vtkNrrdBridgeTest::nrrdFileNames()
{
  QFETCH(QString, name);
  QFETCH(bool, withDot);
  QFETCH(bool, withoutDot);
  QCOMPARE(tarnel::IsNrrdFileName(name.toStdString()), withDot);
  QCOMPARE(tarnel::IsNrrdFileName(name.toStdString(), false), withoutDot);
}

void vtkNrrdBridgeTest::canReadFile()
{
  // This file has a magic line and one field but no sizes and no voxels, and still counts as
  // readable: CanReadFile judges the magic, not whether a load would succeed. The next one has a
  // letter in place of the last version digit, and the third ends inside the magic.
  QVERIFY(WriteFile(this->path("good.nrrd"), "NRRD0004\ntype: uchar\n"));
  QVERIFY(WriteFile(this->path("bad.nrrd"), "NRRD000X\n"));
  QVERIFY(WriteFile(this->path("short.nrrd"), "NRR"));
  vtkNew<vtkNrrdBridgeNRRDReader> reader;
  QCOMPARE(reader->CanReadFile(this->path("good.nrrd").toUtf8().constData()), 1);
  QCOMPARE(reader->CanReadFile(this->path("bad.nrrd").toUtf8().constData()), 0);
  QCOMPARE(reader->CanReadFile(this->path("short.nrrd").toUtf8().constData()), 0);
  QCOMPARE(reader->CanReadFile(this->path("missing.nrrd").toUtf8().constData()), 0);
  QCOMPARE(reader->CanReadFile(nullptr), 0);
}

// The extension picks the layout: .nrrd holds header and voxels in one file, .nhdr has its voxels
// in a file beside it. An empty vectorKind leaves the choice of the axis kind to the writer, and
// the test then does not check the kinds line.
void vtkNrrdBridgeTest::roundTrip_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<int>("type");
  QTest::addColumn<int>("components");
  QTest::addColumn<bool>("compress");
  QTest::addColumn<QString>("vectorKind");

  QTest::newRow("uchar raw") << "a.nrrd" << VTK_UNSIGNED_CHAR << 1 << false << "";
  QTest::newRow("uchar gzip") << "b.nrrd" << VTK_UNSIGNED_CHAR << 1 << true << "";
  QTest::newRow("short raw") << "c.nrrd" << VTK_SHORT << 1 << false << "";
  QTest::newRow("short gzip detached") << "d.nhdr" << VTK_SHORT << 1 << true << "";
  QTest::newRow("float raw detached") << "e.nhdr" << VTK_FLOAT << 1 << false << "";
  QTest::newRow("double gzip") << "f.nrrd" << VTK_DOUBLE << 1 << true << "";
  QTest::newRow("int raw") << "g.nrrd" << VTK_INT << 1 << false << "";
  QTest::newRow("ushort gzip") << "h.nrrd" << VTK_UNSIGNED_SHORT << 1 << true << "";
  QTest::newRow("float vector 3") << "i.nrrd" << VTK_FLOAT << 3 << true << "";
  QTest::newRow("uchar RGB-color") << "j.nhdr" << VTK_UNSIGNED_CHAR << 3 << false << "RGB-color";
  QTest::newRow("short list 5") << "k.nrrd" << VTK_SHORT << 5 << true << "list";
}

// Writes an image with a matrix and two attributes, checks the header text, then reads the file
// back and compares voxels, types, geometry and attributes. The text is checked as well because a
// mistake made alike in writer and reader would cancel out in the round trip.
void vtkNrrdBridgeTest::roundTrip()
{
  QFETCH(QString, fileName);
  QFETCH(int, type);
  QFETCH(int, components);
  QFETCH(bool, compress);
  QFETCH(QString, vectorKind);

  vtkSmartPointer<vtkImageData> image = MakeImage(type, components, 5, 4, 3);
  vtkSmartPointer<vtkMatrix4x4> ijkToRas = ObliqueMatrix();
  const QString file = this->path(fileName);
  vtkNew<vtkNrrdBridgeNRRDWriter> writer;
  writer->SetInputData(image);
  writer->SetFileName(file.toUtf8().constData());
  writer->SetIJKToRASMatrix(ijkToRas);
  writer->SetUseCompression(compress);
  writer->SetAttribute("MultiVolume.NumberOfFrames", "5");
  // An attribute takes one header line, so the line break has to be escaped on writing, and the
  // backslash too, or the value read back would differ.
  writer->SetAttribute("Note", "two\nlines and a \\ backslash");
  if (!vectorKind.isEmpty())
  {
    writer->SetVectorAxisKind(vectorKind.toUtf8().constData());
  }
  QVERIFY(writer->Write());
  QVERIFY(writer->GetWriteSucceeded());
  // Nothing is left beside the written files.
  QCOMPARE(QDir(this->Dir.path()).entryList({ ".*" }, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
    QStringList());
  const QByteArray header = ReadFile(file);
  QVERIFY(header.contains(compress ? "encoding: gzip" : "encoding: raw"));
  QVERIFY(header.contains("space: left-posterior-superior"));
  if (fileName.endsWith(".nhdr"))
  {
    // With compression d.nhdr must name d.raw.gz, without it e.nhdr must name e.raw. The name
    // follows the field directly, without a folder.
    const QString dataName = QFileInfo(file).completeBaseName() + (compress ? ".raw.gz" : ".raw");
    QVERIFY(header.contains(("data file: " + dataName).toUtf8()));
    QVERIFY(QFile::exists(this->path(dataName)));
  }
  if (!vectorKind.isEmpty())
  {
    QVERIFY(header.contains(("kinds: " + vectorKind + " domain domain domain").toUtf8()));
  }

  vtkNew<vtkNrrdBridgeNRRDReader> reader;
  reader->SetFileName(file.toUtf8().constData());
  reader->Update();
  QCOMPARE(QString(reader->GetErrorString()), QString());
  vtkImageData* output = reader->GetOutput();
  int dims[3];
  output->GetDimensions(dims);
  QCOMPARE(dims[0], 5);
  QCOMPARE(dims[1], 4);
  QCOMPARE(dims[2], 3);
  QCOMPARE(output->GetScalarType(), type);
  QCOMPARE(reader->GetDataType(), type);
  QCOMPARE(reader->GetNumberOfComponents(), components);
  // The image itself has unit spacing and a zero origin; the real geometry is in the reader's
  // matrices. Code that uses the image alone therefore works in voxel units.
  QCOMPARE(output->GetSpacing()[0], 1.0);
  QCOMPARE(output->GetOrigin()[2], 0.0);
  QVERIFY(SameValues(output->GetPointData()->GetScalars(), image->GetPointData()->GetScalars()));
  QVERIFY(MatricesClose(reader->GetIjkToRasMatrix(), ijkToRas));
  vtkNew<vtkMatrix4x4> rasToIjk;
  vtkMatrix4x4::Invert(ijkToRas, rasToIjk);
  QVERIFY(MatricesClose(reader->GetRasToIjkMatrix(), rasToIjk));
  // The reader still gives the spacing and origin of the file: 0.5 and 3 are the lengths of the
  // first and third matrix columns, -12.5 and 40 the first entries of the last column.
  double spacing[3];
  reader->GetSpacing(spacing);
  QVERIFY(std::fabs(spacing[0] - 0.5) < 1e-12 && std::fabs(spacing[2] - 3.0) < 1e-12);
  double origin[3];
  reader->GetOrigin(origin);
  QVERIFY(std::fabs(origin[0] + 12.5) < 1e-12 && std::fabs(origin[1] - 40.0) < 1e-12);
  QCOMPARE(QString(reader->GetHeaderValue("MultiVolume.NumberOfFrames")), QString("5"));
  QCOMPARE(QString(reader->GetHeaderValue("Note")), QString("two\nlines and a \\ backslash"));
  QVERIFY(reader->GetHeaderValue("missing") == nullptr);
  QCOMPARE(QString(reader->GetHeaderFieldValue("space")), QString("left-posterior-superior"));
  QVERIFY(!reader->GetIsDiffusionWeighted());
  QVERIFY(!reader->GetHasMeasurementFrame());
}

void vtkNrrdBridgeTest::centeredOrigin()
{
  vtkSmartPointer<vtkImageData> image = MakeImage(VTK_UNSIGNED_CHAR, 1, 5, 4, 3);
  const QString file = this->path("centered.nrrd");
  vtkNew<vtkNrrdBridgeNRRDWriter> writer;
  writer->SetInputData(image);
  writer->SetFileName(file.toUtf8().constData());
  writer->SetIJKToRASMatrix(ObliqueMatrix());
  QVERIFY(writer->Write());
  vtkNew<vtkNrrdBridgeNRRDReader> reader;
  reader->SetFileName(file.toUtf8().constData());
  reader->SetUseNativeOrigin(false);
  reader->Update();
  // The centre voxel (2, 1.5, 1) maps to RAS (0, 0, 0); directions are kept.
  const double center[4] = { 2.0, 1.5, 1.0, 1.0 };
  // The centre is (size - 1) / 2 along each axis, as voxels count from 0: 5, 4 and 3 voxels give
  // 2, 1.5 and 1. The fourth entry, 1, makes the product include the translation column.
  double ras[4];
  reader->GetIjkToRasMatrix()->MultiplyPoint(center, ras);
  for (int i = 0; i < 3; ++i)
  {
    // A plain tolerance is used because QCOMPARE of doubles is relative and would fail for a tiny
    // rounding error against 0.
    QVERIFY(std::fabs(ras[i]) < 1e-12);
    QCOMPARE(reader->GetIjkToRasMatrix()->GetElement(i, 0), ObliqueMatrix()->GetElement(i, 0));
  }
}

// Writes seven volumes as seven components with gradients, b-values and a measurement frame, once
// detached and once attached, and checks both the header keys and what the reader makes of them.
void vtkNrrdBridgeTest::diffusionWeightedRoundTrip()
{
  const int count = 7;
  vtkSmartPointer<vtkImageData> image = MakeImage(VTK_SHORT, count, 4, 3, 2);
  vtkNew<vtkDoubleArray> gradients;
  gradients->SetNumberOfComponents(3);
  // Volume 5 puts a zero gradient between weighted volumes, and volume 6 has a gradient of length
  // 2. It is stored with unit length, hence DWMRI_gradient_0006 is expected as 0 -1 0 below.
  const double g[count][3] = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 },
    { 0.7071067811865476, 0.7071067811865476, 0 }, { 0, 0, 0 }, { 0, -2, 0 } };
  // The largest value, 1000, becomes the single DWMRI_b-value of the header. Volume 4 with 500
  // checks that a smaller b-value is still recovered from the file.
  const double b[count] = { 0, 1000, 1000, 1000, 500, 0, 1000 };
  vtkNew<vtkDoubleArray> bValues;
  for (int i = 0; i < count; ++i)
  {
    gradients->InsertNextTuple(g[i]);
    bValues->InsertNextValue(b[i]);
  }
  vtkNew<vtkMatrix4x4> frame; // an axis swap
  frame->Zero();
  // In RAS the columns are (0, 1, 0), (1, 0, 0) and (0, 0, -1). Going to LPS negates the first two
  // entries of a column, which turns the first column into (0, -1, 0), as the header check
  // expects.
  frame->SetElement(0, 1, 1.0);
  frame->SetElement(1, 0, 1.0);
  frame->SetElement(2, 2, -1.0);
  frame->SetElement(3, 3, 1.0);

  for (const char* name : { "dwi.nhdr", "dwi.nrrd" })
  {
    const QString file = this->path(name);
    vtkNew<vtkNrrdBridgeNRRDWriter> writer;
    writer->SetInputData(image);
    writer->SetFileName(file.toUtf8().constData());
    writer->SetIJKToRASMatrix(ObliqueMatrix());
    writer->SetDiffusionGradients(gradients);
    writer->SetBValues(bValues);
    writer->SetMeasurementFrameMatrix(frame);
    QVERIFY(writer->Write());
    const QByteArray header = ReadFile(file);
    QVERIFY(header.contains("modality:=DWMRI\n"));
    QVERIFY(header.contains("DWMRI_b-value:=1000\n"));
    QVERIFY(header.contains("DWMRI_gradient_0000:=0 0 0\n"));
    QVERIFY(header.contains("DWMRI_gradient_0001:=1 0 0\n"));
    QVERIFY(header.contains("DWMRI_gradient_0006:=0 -1 0\n"));
    QVERIFY(header.contains("kinds: list domain domain domain\n"));
    // The frame is written in LPS: columns (0,-1,0) (-1,0,0) (0,0,-1).
    QVERIFY(header.contains("measurement frame: (0,-1,0) (-1,0,0) (0,0,-1)\n"));

    vtkNew<vtkNrrdBridgeNRRDReader> reader;
    reader->SetFileName(file.toUtf8().constData());
    reader->Update();
    QCOMPARE(QString(reader->GetErrorString()), QString());
    QVERIFY(reader->GetIsDiffusionWeighted());
    QCOMPARE(reader->GetNominalBValue(), 1000.0);
    QCOMPARE(reader->GetNumberOfComponents(), count);
    QVERIFY(SameValues(reader->GetOutput()->GetPointData()->GetScalars(), image->GetPointData()->GetScalars()));
    QVERIFY(reader->GetHasMeasurementFrame());
    QVERIFY(MatricesClose(reader->GetMeasurementFrameMatrix(), frame));
    QVERIFY(MatricesClose(reader->GetIjkToRasMatrix(), ObliqueMatrix()));
    QCOMPARE(reader->GetDiffusionGradients()->GetNumberOfTuples(), vtkIdType(count));
    for (int i = 0; i < count; ++i)
    {
      // The reader returns unit directions and gives the strength through the b-value, so (0, -2,
      // 0) is expected as (0, -1, 0). A zero gradient has no direction and stays zero.
      double expected[3] = { g[i][0], g[i][1], g[i][2] };
      if (vtkMath::Norm(expected) > 0.0)
      {
        vtkMath::Normalize(expected);
      }
      double read[3];
      reader->GetDiffusionGradients()->GetTuple(i, read);
      for (int k = 0; k < 3; ++k)
      {
        QVERIFY(std::fabs(read[k] - expected[k]) < 1e-9);
      }
      QVERIFY(std::fabs(reader->GetBValues()->GetValue(i) - b[i]) < 1e-9);
    }
  }
}

void vtkNrrdBridgeTest::tensorRoundTrip()
{
  // Symmetric tensors written as 3D-symmetric-matrix (6 values) and read back
  // as 9-component tensors.
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(3, 2, 2);
  vtkNew<vtkDoubleArray> tensors;
  tensors->SetNumberOfComponents(9);
  tensors->SetNumberOfTuples(12);
  for (vtkIdType t = 0; t < 12; ++t)
  {
    // The six distinct values are laid out as a full matrix, row by row. xx, xy and yz change with
    // the voxel, so tensors stored at the wrong voxel would be noticed.
    const double xx = 1.0 + t, xy = 0.1 * t, xz = -0.2, yy = 2.0, yz = 0.3 * t, zz = 3.5;
    const double full[9] = { xx, xy, xz, xy, yy, yz, xz, yz, zz };
    tensors->SetTuple(t, full);
  }
  image->GetPointData()->SetTensors(tensors);
  const QString file = this->path("dti.nrrd");
  vtkNew<vtkNrrdBridgeNRRDWriter> writer;
  writer->SetInputData(image);
  writer->SetFileName(file.toUtf8().constData());
  vtkNew<vtkMatrix4x4> identity;
  writer->SetMeasurementFrameMatrix(identity);
  QVERIFY(writer->Write());
  const QByteArray header = ReadFile(file);
  QVERIFY(header.contains("type: double"));
  QVERIFY(header.contains("sizes: 6 3 2 2"));
  QVERIFY(header.contains("kinds: 3D-symmetric-matrix domain domain domain"));

  vtkNew<vtkNrrdBridgeNRRDReader> reader;
  reader->SetFileName(file.toUtf8().constData());
  reader->Update();
  QCOMPARE(reader->GetPointDataType(), int(vtkNrrdBridgeNRRDReader::Tensors));
  vtkDataArray* read = reader->GetOutput()->GetPointData()->GetTensors();
  QVERIFY(read);
  QVERIFY(SameValues(read, tensors));
  QVERIFY(MatricesClose(reader->GetMeasurementFrameMatrix(), identity));

  // A non-symmetric tensor is kept whole.
  double t0[9];
  tensors->GetTuple(0, t0);
  // Entry 1 is xy; its mirror, entry 3, stays 0 in the first tensor. One unsymmetric tensor among
  // the twelve is enough for all of them to be stored with nine values.
  t0[1] = 42.0;
  tensors->SetTuple(0, t0);
  // SetTuple does not mark the array as modified, so the writer is marked by hand before it writes
  // again.
  writer->Modified();
  QVERIFY(writer->Write());
  QVERIFY(ReadFile(file).contains("kinds: 3D-matrix domain domain domain"));
  // The file name is unchanged and the pipeline does not watch the file, so without this Update
  // would hand out the first image again.
  reader->Modified();
  reader->Update();
  QVERIFY(SameValues(reader->GetOutput()->GetPointData()->GetTensors(), tensors));
}

// These rows test the reader without the writer: the bytes of the file, the component values and
// the matrix are given outright. Where a header names no space, the expected matrix has x and y
// negated, as for LPS.
void vtkNrrdBridgeTest::handWrittenHeaders_data()
{
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QByteArray>("detachedData");
  QTest::addColumn<QString>("expectedValues"); // all components of all tuples, space-separated
  QTest::addColumn<int>("components");
  QTest::addColumn<QString>("expectedMatrix"); // first three rows of IJK-to-RAS
  QTest::addColumn<int>("pointDataType");

  const QByteArray twoByTwo = "sizes: 2 2 1\n";
  // The file runs along x first: 10 11, then 20 21, then 30 31. Moving the list axis to the front
  // gives voxel 0 the values 10 20 30 and voxel 1 the values 11 21 31. The matrix has the
  // directions as columns and the origin last, without a sign change because the space is RAS.
  QTest::newRow("list axis stored last is moved to the components")
    << QByteArray("NRRD0004\ntype: short\ndimension: 4\nsizes: 2 1 1 3\n"
                  "kinds: domain domain domain list\nendian: little\nencoding: raw\n"
                  "space: right-anterior-superior\n"
                  "space directions: (2,0,0) (0,3,0) (0,0,4) none\nspace origin: (1,2,3)\n\n") +
         ShortsLittleEndian({ 10, 11, 20, 21, 30, 31 })
    << QByteArray() << "10 20 30 11 21 31" << 3 << "2 0 0 1 0 3 0 2 0 0 4 3" << int(vtkNrrdBridgeNRRDReader::Scalars);
  // The bytes 01 02 are 1 * 256 + 2 = 258. The length 4 is passed to QByteArray because the data
  // contain a zero byte, at which a plain C string would end. LPS negates the x and y rows of the
  // matrix.
  QTest::newRow("big endian, LPS") << QByteArray(
                                        "NRRD0005\ntype: ushort\ndimension: 3\nsizes: 2 1 1\nendian: big\n"
                                        "encoding: raw\nspace: LPS\nspace directions: (1,0,0) (0,1,0) (0,0,1)\n\n") +
                                        QByteArray("\x01\x02\x00\x05", 4)
                                   << QByteArray() << "258 5" << 1 << "-1 0 0 -0 0 -1 0 -0 0 0 1 0"
                                   << int(vtkNrrdBridgeNRRDReader::Scalars);
  // The numbers may be spread over lines and use an exponent, 3e1 being 30. The header has two
  // dimensions, so the third axis is filled in with a spacing of 1.
  QTest::newRow("ascii, spacings without space, comments")
    << QByteArray("NRRD0004\n# a comment\ntype: float\ndimension: 2\nsizes: 3 1\n"
                  "spacings: 0.5 2\nencoding: ascii\n\n1.5 -2\n3e1\n")
    << QByteArray() << "1.5 -2 30" << 1 << "-0.5 0 0 0 0 -2 0 0 0 0 1 0" << int(vtkNrrdBridgeNRRDReader::Scalars);
  // Line skip goes first and drops the junk line with its line end, 10 bytes; byte skip then drops
  // XX, which leaves the four voxels.
  QTest::newRow("detached data with line and byte skip")
    << QByteArray("NRRD0004\ntype: uint8\ndimension: 3\n" + twoByTwo +
                  "encoding: raw\ndata file: skip.raw\nline skip: 1\nbyte skip: 2\n")
    << QByteArray("junk line\nXX\x01\x02\x03\x04", 16) << "1 2 3 4" << 1 << "-1 0 0 0 0 -1 0 0 0 0 1 0"
    << int(vtkNrrdBridgeNRRDReader::Scalars);
  // A skip of -1 counts from the end: of the 17 bytes the last 4 are taken, as many as the sizes
  // need. The row also covers the spellings datafile and byteskip.
  QTest::newRow("byte skip -1 takes the end of the data file")
    << QByteArray(
         "NRRD0004\ntype: uint8\ndimension: 3\n" + twoByTwo + "encoding: raw\ndatafile: tail.raw\nbyteskip: -1\n")
    << QByteArray("leading bytes\x05\x06\x07\x08", 17) << "5 6 7 8" << 1 << "-1 0 0 0 0 -1 0 0 0 0 1 0"
    << int(vtkNrrdBridgeNRRDReader::Scalars);
  // The seven values are the mask, 1, and the upper triangle 11 12 13 22 23 33. Mirroring the
  // triangle gives nine values, so 12 appears as entry 1 and as entry 3.
  QTest::newRow("masked symmetric tensor: mask dropped, 9 components")
    << QByteArray("NRRD0004\ntype: float\ndimension: 4\nsizes: 7 1 1 1\n"
                  "kinds: 3D-masked-symmetric-matrix domain domain domain\nendian: little\n"
                  "encoding: ascii\nspace: left-posterior-superior\n"
                  "space directions: none (1,0,0) (0,1,0) (0,0,1)\n\n1 11 12 13 22 23 33\n")
    << QByteArray() << "11 12 13 12 22 23 13 23 33" << 9 << "-1 0 0 -0 0 -1 0 -0 0 0 1 0"
    << int(vtkNrrdBridgeNRRDReader::Tensors);
  // The last axis points along time alone, (0,0,0,0.5), so its two samples become the components:
  // voxel 0 gets bytes 1 and 3, voxel 1 bytes 2 and 4. The time entries of the directions and the
  // origin are left out of the matrix.
  QTest::newRow("time space: the time-only axis gives the components")
    << QByteArray("NRRD0005\ntype: uint8\ndimension: 4\nsizes: 2 1 1 2\n"
                  "kinds: space space space time\nencoding: raw\n"
                  "space: right-anterior-superior-time\n"
                  "space directions: (1.5,0,0,0) (0,1,0,0) (0,0,2,0) (0,0,0,0.5)\n"
                  "space origin: (1,2,3,0)\n\n") +
         QByteArray("\x01\x02\x03\x04", 4)
    << QByteArray() << "1 3 2 4" << 2 << "1.5 0 0 1 0 1 0 2 0 0 2 3" << int(vtkNrrdBridgeNRRDReader::Scalars);
  // The \r must neither become part of a value nor hide the blank line that ends the header, or
  // the voxels would be looked for in the wrong place.
  QTest::newRow("carriage returns before the line ends")
    << QByteArray("NRRD0004\r\ntype: uint8\r\ndimension: 3\r\nsizes: 2 1 1\r\nencoding: raw\r\n"
                  "key:=value\r\n\r\n") +
         QByteArray("\x07\x09", 2)
    << QByteArray() << "7 9" << 1 << "-1 0 0 0 0 -1 0 0 0 0 1 0" << int(vtkNrrdBridgeNRRDReader::Scalars);
  QTest::newRow("3-vector kind") << QByteArray(
                                      "NRRD0004\ntype: uchar\ndimension: 2\nsizes: 3 1\nkinds: 3-vector domain\n"
                                      "encoding: raw\n\n") +
                                      QByteArray("\x01\x02\x03", 3)
                                 << QByteArray() << "1 2 3" << 3 << "-1 0 0 0 0 -1 0 0 0 0 1 0"
                                 << int(vtkNrrdBridgeNRRDReader::Vectors);
}

void vtkNrrdBridgeTest::handWrittenHeaders()
{
  QFETCH(QByteArray, content);
  QFETCH(QByteArray, detachedData);
  QFETCH(QString, expectedValues);
  QFETCH(int, components);
  QFETCH(QString, expectedMatrix);
  QFETCH(int, pointDataType);

  const QString file = this->path("hand.nrrd");
  QVERIFY(WriteFile(file, content));
  if (!detachedData.isEmpty())
  {
    // The rows do not carry the name of the data file, so it is taken from the header text, which
    // mentions either skip.raw or tail.raw.
    const QString dataName = content.contains("skip.raw") ? "skip.raw" : "tail.raw";
    QVERIFY(WriteFile(this->path(dataName), detachedData));
  }
  vtkNew<vtkNrrdBridgeNRRDReader> reader;
  reader->SetFileName(file.toUtf8().constData());
  reader->Update();
  QCOMPARE(QString(reader->GetErrorString()), QString());
  QCOMPARE(reader->GetNumberOfComponents(), components);
  QCOMPARE(reader->GetPointDataType(), pointDataType);
  // Tensors are looked up in their own place; data that the reader reports as vectors is expected
  // among the scalars.
  vtkDataArray* array = pointDataType == vtkNrrdBridgeNRRDReader::Tensors
                          ? reader->GetOutput()->GetPointData()->GetTensors()
                          : reader->GetOutput()->GetPointData()->GetScalars();
  QVERIFY(array);
  QStringList values;
  for (vtkIdType t = 0; t < array->GetNumberOfTuples(); ++t)
  {
    for (int c = 0; c < array->GetNumberOfComponents(); ++c)
    {
      values << QString::number(array->GetComponent(t, c));
    }
  }
  QCOMPARE(values.join(' '), expectedValues);
  const QStringList expected = expectedMatrix.split(' ');
  for (int i = 0; i < 12; ++i)
  {
    // The 12 entries are the first three rows in reading order: i = 7 is row 1, column 3, the y
    // origin. Adding 0.0 turns a -0, which negating a zero gives, into plain 0.
    QCOMPARE(reader->GetIjkToRasMatrix()->GetElement(i / 4, i % 4) + 0.0, expected[i].toDouble() + 0.0);
  }
}

// The value of a sample tells where it belongs: 111 is list entry 1, component 1, x = 1. The
// largest, 121, still fits in one byte.
void vtkNrrdBridgeTest::twoNonSpatialAxes_data()
{
  QTest::addColumn<QString>("roles");     // each file axis, fastest first: l list, c components, x y z grid
  QTest::addColumn<QByteArray>("layout"); // kinds and space directions
  QTest::addColumn<QString>("expectedValues");
  QTest::addColumn<QString>("nonSpatialAxes");
  // Two voxels along x, a list of 2 and 3 components: value = 100 l + 10 c + x.
  // The axis stored first varies fastest among the components.
  QTest::newRow("both first: already in place")
    << "lcxyz"
    << QByteArray("kinds: list vector domain domain domain\nspace directions: none none (1,0,0) (0,1,0) (0,0,1)\n")
    << "0 100 10 110 20 120 1 101 11 111 21 121"
    << "0 1";
  // The component axis is stored first and runs fastest, so voxel 0 has 0 10 20 from list entry 0
  // and then 100 110 120 from entry 1.
  QTest::newRow("components first, list last")
    << "cxyzl"
    << QByteArray("kinds: vector domain domain domain list\nspace directions: none (1,0,0) (0,1,0) (0,0,1) none\n")
    << "0 10 20 100 110 120 1 11 21 101 111 121"
    << "0 4";
  // There are no space directions here, so the kinds alone must tell the spatial axes from the
  // other two.
  QTest::newRow("a list, then a time axis, both last")
    << "xyzcl" << QByteArray("kinds: domain domain domain list time\n") << "0 10 20 100 110 120 1 11 21 101 111 121"
    << "3 4";
}

// Builds a five-dimensional file from the roles of its axes, checks that a reader with default
// settings refuses it, and then reads it with ReadTwoNonSpatialAxes switched on.
void vtkNrrdBridgeTest::twoNonSpatialAxes()
{
  QFETCH(QString, roles);
  QFETCH(QByteArray, layout);
  QFETCH(QString, expectedValues);
  QFETCH(QString, nonSpatialAxes);
  QList<int> sizes;
  QStringList sizeWords;
  for (const QChar role : roles)
  {
    // The sizes multiply to 2 * 3 * 2 = 12, the number of samples written below, whatever the
    // order of the roles.
    sizes << (role == 'l' ? 2 : role == 'c' ? 3 : role == 'x' ? 2 : 1);
    sizeWords << QString::number(sizes.last());
  }
  QByteArray data;
  QList<int> index = { 0, 0, 0, 0, 0 };
  for (int n = 0; n < 12; ++n)
  {
    int value = 0;
    for (int a = 0; a < 5; ++a)
    {
      value += roles[a] == 'l' ? 100 * index[a] : roles[a] == 'c' ? 10 * index[a] : roles[a] == 'x' ? index[a] : 0;
    }
    data.append(static_cast<char>(value));
    // Counts like an odometer with the first axis fastest: an index that reaches its size goes
    // back to 0 and the next axis is stepped, otherwise the loop stops. For sizes 2 3 2 1 1 the
    // indices run 00000, 10000, 01000.
    for (int a = 0; a < 5 && ++index[a] == sizes[a]; ++a)
    {
      index[a] = 0;
    }
  }
  const QString file = this->path("five.nrrd");
  QVERIFY(WriteFile(file, "NRRD0004\ntype: uint8\ndimension: 5\nsizes: " + sizeWords.join(' ').toLatin1() + "\n" +
                            layout + "encoding: raw\n\n" + data));

  // Refused unless asked for.
  vtkNew<vtkNrrdBridgeNRRDReader> plain;
  plain->SetFileName(file.toUtf8().constData());
  QVERIFY(!plain->ReadHeader());
  QVERIFY(QString(plain->GetErrorString()).contains("dimension"));

  vtkNew<vtkNrrdBridgeNRRDReader> reader;
  reader->SetReadTwoNonSpatialAxes(true);
  reader->SetFileName(file.toUtf8().constData());
  reader->Update();
  QCOMPARE(QString(reader->GetErrorString()), QString());
  QCOMPARE(reader->GetNumberOfComponents(), 6);
  QCOMPARE(reader->GetPointDataType(), int(vtkNrrdBridgeNRRDReader::Scalars));
  QStringList axes;
  // Axis numbers are positions in the file, counted from 0. They tell a caller which two axes were
  // merged into the six components.
  for (int axis : reader->GetNonSpatialAxes())
  {
    axes << QString::number(axis);
  }
  QCOMPARE(axes.join(' '), nonSpatialAxes);
  vtkDataArray* array = reader->GetOutput()->GetPointData()->GetScalars();
  QVERIFY(array);
  QCOMPARE(array->GetNumberOfTuples(), vtkIdType(2));
  QStringList values;
  for (vtkIdType t = 0; t < array->GetNumberOfTuples(); ++t)
  {
    for (int c = 0; c < array->GetNumberOfComponents(); ++c)
    {
      values << QString::number(array->GetComponent(t, c));
    }
  }
  QCOMPARE(values.join(' '), expectedValues);
}

// reason is a part of the expected message, so a header that is refused for something else does
// not pass.
void vtkNrrdBridgeTest::badHeaders_data()
{
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("reason");
  // The base has no sizes, encoding or data. The rows add them, which lets a row leave a field out
  // or give it twice.
  const QByteArray base = "NRRD0004\ntype: uchar\ndimension: 3\n";
  QTest::newRow("no magic") << QByteArray("NRRX0004\n\n") << "not a NRRD file";
  QTest::newRow("missing sizes") << QByteArray(base + "encoding: raw\n\nabc") << "\"sizes\" missing";
  // The header claims 10^15 bytes and ten are there. The comparison has to come before memory is
  // taken for the image.
  QTest::newRow("huge sizes, raw") << QByteArray(base + "sizes: 100000 100000 100000\nencoding: raw\n\n0123456789")
                                   << "bytes of data but the header needs";
  // Deflate shrinks data by about 1000 to 1 at best, so ten bytes cannot hold 10^11 voxels, and
  // this can be told without unpacking anything.
  QTest::newRow("huge sizes, gzip") << QByteArray(base + "sizes: 10000 10000 1000\nencoding: gzip\n\n0123456789")
                                    << "bytes of compressed data cannot hold";
  // The product of these sizes is about 2^93 and does not fit in 64 bits, so the overflow has to
  // be caught while multiplying; the wrapped product would tell nothing.
  QTest::newRow("sizes overflow") << QByteArray(base + "sizes: 2147483647 2147483647 2147483647\nencoding: raw\n\n0")
                                  << "image too large";
  QTest::newRow("short raw data") << QByteArray(base + "sizes: 4 4 4\nencoding: raw\n\n0123456789") << "bytes of data";
  QTest::newRow("zero size") << QByteArray(base + "sizes: 4 0 4\nencoding: raw\n\n") << "invalid size";
  QTest::newRow("negative size") << QByteArray(base + "sizes: 4 -2 4\nencoding: raw\n\n") << "invalid size";
  QTest::newRow("sizes count") << QByteArray(base + "sizes: 4 4\nencoding: raw\n\n") << "one entry per dimension";
  QTest::newRow("bad type") << QByteArray("NRRD0004\ntype: quaternion\ndimension: 1\nsizes: 1\n"
                                          "encoding: raw\n\n0")
                            << "unsupported type";
  QTest::newRow("bzip2") << QByteArray(base + "sizes: 1 1 1\nencoding: bzip2\n\n0") << "unsupported encoding";
  QTest::newRow("dimension 7") << QByteArray("NRRD0004\ntype: uchar\ndimension: 7\n"
                                             "sizes: 1 1 1 1 1 1 1\nencoding: raw\n\n0")
                               << "unsupported dimension";
  // Two characters are just the two bytes of one short, so the data length is right and the
  // lacking byte order is the reason to refuse.
  QTest::newRow("no endian for short") << QByteArray(
                                            "NRRD0004\ntype: short\ndimension: 1\nsizes: 1\nencoding: raw\n\n00")
                                       << "\"endian\" missing";
  QTest::newRow("missing data file") << QByteArray(base + "sizes: 1 1 1\nencoding: raw\ndata file: nowhere.raw\n")
                                     << "data file not found";
  QTest::newRow("LIST data file") << QByteArray(base + "sizes: 1 1 1\nencoding: raw\ndata file: LIST\na.raw\n")
                                  << "single detached data file";
  QTest::newRow("no data") << QByteArray(base + "sizes: 1 1 1\nencoding: raw\n") << "has no data";
  QTest::newRow("bad space") << QByteArray(base + "sizes: 1 1 1\nencoding: raw\nspace: upside-down\n\n0")
                             << "unsupported space";
  QTest::newRow("bad space directions") << QByteArray(base + "sizes: 1 1 1\nencoding: raw\nspace: RAS\n"
                                                             "space directions: (1,0,0) (0,1,0)\n\n0")
                                        << "space directions";
  // The second direction is twice the first, so the matrix has determinant 0 and there would be no
  // RAS-to-IJK inverse.
  QTest::newRow("degenerate directions") << QByteArray(base + "sizes: 1 1 1\nencoding: raw\nspace: RAS\n"
                                                              "space directions: (1,0,0) (2,0,0) (0,0,1)\n\n0")
                                         << "degenerate";
  QTest::newRow("malformed line") << QByteArray(base + "sizes 1 1 1\nencoding: raw\n\n0") << "malformed header line";
  // Five floats are 20 bytes and 20 characters follow, so the length fits and the size of the
  // tensor axis is what is refused.
  QTest::newRow("tensor kind with wrong count")
    << QByteArray("NRRD0004\ntype: float\ndimension: 4\nsizes: 5 1 1 1\n"
                  "kinds: 3D-symmetric-matrix domain domain domain\nendian: little\n"
                  "encoding: raw\n\n01234567890123456789")
    << "needs 6 values";
  QTest::newRow("damaged gzip") << QByteArray(
                                     base + "sizes: 2 2 2\nencoding: gzip\n\nthis is not compressed data at all")
                                << "compressed data";
  QTest::newRow("text too short") << QByteArray(base + "sizes: 2 1 1\nencoding: ascii\n\n1") << "text";
  // Eight bytes would fit the second sizes, 2 2 2, just as they would fit the one double of the
  // next row. If the later field simply won, the data length would not give it away.
  QTest::newRow("sizes twice") << QByteArray(base + "sizes: 1 1 1\nencoding: raw\nsizes: 2 2 2\n\n01234567")
                               << "\"sizes\" is given twice";
  QTest::newRow("type twice") << QByteArray(base + "sizes: 1 1 1\nencoding: raw\ntype: double\n\n01234567")
                              << "\"type\" is given twice";
  // lineskip and line skip are one field, so giving both counts as twice although the texts
  // differ.
  QTest::newRow("old and new spelling of a field")
    << QByteArray(base + "sizes: 1 1 1\nencoding: raw\nlineskip: 0\nline skip: 1\n\n0") << "is given twice";
  // The bounds of the header, which the header text read from disk keeps to
  // as the parser does.
  QTest::newRow("a line longer than 1 MiB")
    << QByteArray(base + "sizes: 1 1 1\n# " + QByteArray(1 << 20, 'c') + "\nencoding: raw\n\n0")
    << "header line or header too long";
  // Each of the 16777224 comment lines has 5 bytes, or 4 without the carriage return. Even counted
  // that way they make 64 MiB and 32 bytes, just past the bound.
  QTest::newRow("a header longer than 64 MiB")
    << QByteArray(base + "sizes: 1 1 1\n" + QByteArray("# c\r\n").repeated((64 << 20) / 4 + 8) + "encoding: raw\n\n0")
    << "header line or header too long";
  // These are 65544 bytes without a line end, far more than the 4096 in which one is looked for.
  QTest::newRow("first line without a line end")
    << QByteArray("NRRD0004" + QByteArray(1 << 16, 'x')) << "its first line has no line end in its first 4096 bytes";
}

void vtkNrrdBridgeTest::badHeaders()
{
  QFETCH(QByteArray, content);
  QFETCH(QString, reason);
  const QString file = this->path("bad.nrrd");
  QVERIFY(WriteFile(file, content));
  vtkNew<vtkNrrdBridgeNRRDReader> reader;
  reader->SetFileName(file.toUtf8().constData());
  reader->Update();
  const QString error = reader->GetErrorString();
  QVERIFY2(error.contains(reason), qPrintable(error));
  vtkImageData* output = reader->GetOutput();
  // After an error there must be no image that a caller could take for the real one: either the
  // scalars are absent or there are no points.
  QVERIFY(!output->GetPointData()->GetScalars() || output->GetNumberOfPoints() == 0);
}

void vtkNrrdBridgeTest::componentsWrittenAsTwoAxes_data()
{
  QTest::addColumn<int>("firstSize");
  QTest::addColumn<QString>("sizes");
  QTest::newRow("2 by 3") << 2 << "2 3";
  QTest::newRow("3 by 2") << 3 << "3 2";
  QTest::newRow("6 by 1") << 6 << "6 1";
}

// Splits six components over two file axes and reads them back merged; the second size follows as
// 6 / firstSize and is written even when it is 1. Then splits that cannot work are tried, and the
// file must stay as it was.
void vtkNrrdBridgeTest::componentsWrittenAsTwoAxes()
{
  QFETCH(int, firstSize);
  QFETCH(QString, sizes);
  vtkSmartPointer<vtkImageData> image = MakeImage(VTK_SHORT, 6, 4, 3, 2);
  const QString file = this->path("split.nrrd");
  vtkNew<vtkNrrdBridgeNRRDWriter> writer;
  writer->SetInputData(image);
  writer->SetFileName(file.toUtf8().constData());
  // This kind goes to the first of the two axes; the second argument of the split names the kind
  // of the other one.
  writer->SetVectorAxisKind("list");
  writer->SetComponentAxisSplit(firstSize, "vector");
  writer->Write();
  QVERIFY2(writer->GetWriteSucceeded(), writer->GetErrorString());
  const QByteArray content = ReadFile(file);
  QVERIFY(content.contains("dimension: 5\n"));
  QVERIFY(content.contains("sizes: " + sizes.toLatin1() + " 4 3 2\n"));
  QVERIFY(content.contains("kinds: list vector domain domain domain\n"));
  QVERIFY(content.contains("space directions: none none ("));

  // Read back as one voxel of six values, in the order written.
  vtkNew<vtkNrrdBridgeNRRDReader> reader;
  reader->SetReadTwoNonSpatialAxes(true);
  reader->SetFileName(file.toUtf8().constData());
  reader->Update();
  QCOMPARE(QString(reader->GetErrorString()), QString());
  QCOMPARE(reader->GetNumberOfComponents(), 6);
  vtkDataArray* read = reader->GetOutput()->GetPointData()->GetScalars();
  vtkDataArray* written = image->GetPointData()->GetScalars();
  QVERIFY(read);
  QCOMPARE(read->GetNumberOfTuples(), written->GetNumberOfTuples());
  QCOMPARE(read->GetDataType(), VTK_SHORT);
  // Compares raw bytes. GetDataSize counts values, 6 * 24 = 144, and a short has 2 bytes, so 288
  // bytes are compared. Component count, tuple count and type were checked before, so the array
  // read is long enough.
  QCOMPARE(QByteArray(static_cast<const char*>(read->GetVoidPointer(0)), int(written->GetDataSize() * 2)),
    QByteArray(static_cast<const char*>(written->GetVoidPointer(0)), int(written->GetDataSize() * 2)));

  // Sizes that do not divide the components, or no kind for the second
  // axis, are refused and keep the file.
  writer->SetComponentAxisSplit(4, "vector");
  writer->Write();
  QVERIFY(!writer->GetWriteSucceeded());
  QVERIFY(QString(writer->GetErrorString()).contains("two axes"));
  // This goes back to a split that fits but gives no kind for the second axis, so the refusal has
  // another cause than the one before.
  writer->SetComponentAxisSplit(firstSize, "");
  writer->Write();
  QVERIFY(!writer->GetWriteSucceeded());
  QCOMPARE(ReadFile(file), content);
}

// Points the writer at an existing file and makes it fail for a singular matrix and for a wrong
// gradient count; the old content must survive both. Each setting is undone before the next case,
// so that a case fails for its own reason.
void vtkNrrdBridgeTest::writerKeepsExistingFileOnFailure()
{
  const QString file = this->path("keep.nrrd");
  QVERIFY(WriteFile(file, "original"));
  vtkNew<vtkNrrdBridgeNRRDWriter> writer;
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(2, 2, 1);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  writer->SetInputData(image);
  writer->SetFileName(file.toUtf8().constData());
  vtkNew<vtkMatrix4x4> singular;
  singular->Zero();
  writer->SetIJKToRASMatrix(singular);
  writer->Write();
  QVERIFY(!writer->GetWriteSucceeded());
  QVERIFY(QString(writer->GetErrorString()).contains("singular"));
  QCOMPARE(ReadFile(file), QByteArray("original"));
  // Wrong gradient count for a DWI.
  writer->SetIJKToRASMatrix(nullptr);
  vtkNew<vtkDoubleArray> gradients;
  gradients->SetNumberOfComponents(3);
  gradients->InsertNextTuple3(1, 0, 0);
  gradients->InsertNextTuple3(0, 1, 0);
  writer->SetDiffusionGradients(gradients);
  writer->Write();
  QVERIFY(!writer->GetWriteSucceeded());
  QCOMPARE(ReadFile(file), QByteArray("original"));
  // A folder that does not exist.
  writer->SetDiffusionGradients(nullptr);
  writer->SetFileName(this->path("no/such/dir/x.nrrd").toUtf8().constData());
  // The parent folders do not exist and the writer is not expected to make them. There is no old
  // file to compare here, so only the reported failure is checked.
  writer->Write();
  QVERIFY(!writer->GetWriteSucceeded());
}

// written tells whether pair.raw may be replaced: not while another header of the folder uses it.
void vtkNrrdBridgeTest::writerKeepsTheDataFileOfAnotherHeader_data()
{
  QTest::addColumn<QString>("otherHeader"); // file name, "" for none
  QTest::addColumn<QByteArray>("otherText");
  QTest::addColumn<bool>("written");
  QTest::newRow("MetaImage header of the name") << "pair.mhd"
                                                << QByteArray("ObjectType = Image\nNDims = 1\nDimSize = 4\n"
                                                              "ElementType = MET_UCHAR\nElementDataFile = pair.raw\n")
                                                << false;
  // The header has another base name and spells the file ./pair.raw, so it is not enough to look
  // at headers called pair or to compare the names as plain text.
  QTest::newRow("NRRD header of another name") << "other.nhdr"
                                               << QByteArray("NRRD0004\ntype: uchar\ndimension: 1\nsizes: 4\n"
                                                             "encoding: raw\ndata file: ./pair.raw\n\n")
                                               << false;
  // A header with the same base name is no obstacle by itself, because its voxels are in another
  // file.
  QTest::newRow("a header naming another file") << "pair.mhd"
                                                << QByteArray("NDims = 1\nDimSize = 4\nElementType = MET_UCHAR\n"
                                                              "ElementDataFile = elsewhere.raw\n")
                                                << true;
  // A pair.raw that no header names belongs to no image, so it may be overwritten.
  QTest::newRow("no header: a leftover") << "" << QByteArray() << true;
}

// The data file of a detached header (pair.nhdr keeps its voxels in
// pair.raw) is not written over the data of another image of the folder.
void vtkNrrdBridgeTest::writerKeepsTheDataFileOfAnotherHeader()
{
  QFETCH(QString, otherHeader);
  QFETCH(QByteArray, otherText);
  QFETCH(bool, written);
  // The test gets a folder of its own, so that headers left by other tests cannot count among its
  // neighbours. The X characters are replaced to make the name unique.
  QTemporaryDir folder(this->path("pair-XXXXXX"));
  QVERIFY(folder.isValid());
  const QByteArray otherData("\x01\x02\x03\x04");
  QVERIFY(WriteFile(folder.filePath("pair.raw"), otherData));
  if (!otherHeader.isEmpty())
  {
    QVERIFY(WriteFile(folder.filePath(otherHeader), otherText));
  }
  vtkSmartPointer<vtkImageData> image = MakeImage(VTK_SHORT, 1, 3, 2, 2);
  vtkNew<vtkNrrdBridgeNRRDWriter> writer;
  writer->SetInputData(image);
  writer->SetFileName(folder.filePath("pair.nhdr").toUtf8().constData());
  // Without compression the data file is pair.raw; with it the name would be pair.raw.gz and
  // nothing would collide.
  writer->SetUseCompression(false);
  writer->Write();
  QCOMPARE(writer->GetWriteSucceeded(), written);
  if (!written)
  {
    QCOMPARE(QString(writer->GetErrorString()), "WriteData: cannot write " + folder.filePath("pair.nhdr") +
                                                  ": its data file pair.raw would replace the data of " + otherHeader +
                                                  " in the same folder");
    QCOMPARE(ReadFile(folder.filePath("pair.raw")), otherData);
    // The header must not appear either, as it would describe the voxels of the other image as its
    // own.
    QVERIFY(!QFile::exists(folder.filePath("pair.nhdr")));
    return;
  }
  vtkNew<vtkNrrdBridgeNRRDReader> reader;
  reader->SetFileName(folder.filePath("pair.nhdr").toUtf8().constData());
  reader->Update();
  QCOMPARE(QString(reader->GetErrorString()), QString());
  QVERIFY(SameValues(reader->GetOutput()->GetPointData()->GetScalars(), image->GetPointData()->GetScalars()));
}

void vtkNrrdBridgeTest::relativeFileNames()
{
  // Bare file names are in the current folder, the data file beside its header.
  const QString previous = QDir::currentPath();
  QDir(this->Dir.path()).mkdir("relative");
  QVERIFY(QDir::setCurrent(this->path("relative")));
  vtkSmartPointer<vtkImageData> image = MakeImage(VTK_SHORT, 1, 3, 2, 2);
  vtkNew<vtkNrrdBridgeNRRDWriter> writer;
  writer->SetInputData(image);
  writer->SetFileName("rel.nhdr");
  writer->Write();
  const bool written = writer->GetWriteSucceeded();
  vtkNew<vtkNrrdBridgeNRRDReader> reader;
  reader->SetFileName("rel.nhdr");
  reader->Update();
  const std::string dataFile = reader->GetDataFileName();
  // The folder is set back after the reader has run, since its file names are relative, and before
  // the first check of the results, since a failing check returns at once and would leave the
  // later tests in the wrong folder.
  QDir::setCurrent(previous);
  QCOMPARE(QString::fromStdString(dataFile), QString("./rel.raw.gz"));
  QVERIFY(written);
  QVERIFY(QFile::exists(this->path("relative/rel.raw.gz")));
  QCOMPARE(QString(reader->GetErrorString()), QString());
  QVERIFY(SameValues(reader->GetOutput()->GetPointData()->GetScalars(), image->GetPointData()->GetScalars()));
}

// ox and oy are the expected origin before the change to RAS, so the test compares the matrix
// entries with the opposite sign.
void vtkNrrdBridgeTest::examplesData_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<int>("nx");
  QTest::addColumn<int>("ny");
  QTest::addColumn<double>("angle"); // rotation of the in-plane axes, degrees
  QTest::addColumn<double>("ox");
  QTest::addColumn<double>("oy");
  QTest::newRow("border 20") << "BrainProtonDensitySliceBorder20.nhdr" << 221 << 257 << 0.0 << 0.0 << 0.0;
  QTest::newRow("border 20, +30 degrees")
    << "BrainProtonDensitySliceBorder20DirectionPlus30.nhdr" << 221 << 257 << 30.0 << 0.0 << 0.0;
  QTest::newRow("shifted, +30 degrees") << "BrainProtonDensitySliceShifted13x17yDirectionPlus30.nhdr" << 221 << 257
                                        << 30.0 << 0.0 << 0.0;
}

void vtkNrrdBridgeTest::examplesData()
{
  QFETCH(QString, fileName);
  QFETCH(int, nx);
  QFETCH(int, ny);
  QFETCH(double, angle);
  QFETCH(double, ox);
  QFETCH(double, oy);
  const QString file = QString(ITK_EXAMPLES_DATA) + "/" + fileName;
  // The data come from a separate package, so a machine without it skips the row and does not
  // fail.
  if (!QFile::exists(file))
  {
    QSKIP("insighttoolkit5-examples is not installed");
  }
  vtkNew<vtkNrrdBridgeNRRDReader> reader;
  reader->SetFileName(file.toUtf8().constData());
  reader->Update();
  QCOMPARE(QString(reader->GetErrorString()), QString());
  int dims[3];
  reader->GetOutput()->GetDimensions(dims);
  QCOMPARE(dims[0], nx);
  QCOMPARE(dims[1], ny);
  QCOMPARE(dims[2], 1);
  QCOMPARE(reader->GetDataType(), VTK_UNSIGNED_CHAR);
  // The raw file beside the header holds exactly the pixels: compare a few.
  const QByteArray raw = ReadFile(QString(ITK_EXAMPLES_DATA) + "/" + QFileInfo(fileName).completeBaseName() + ".raw");
  QCOMPARE(raw.size(), nx * ny);
  vtkDataArray* scalars = reader->GetOutput()->GetPointData()->GetScalars();
  // With 221 * 257 = 56797 pixels these are the first pixel, two in between and the last, 56796.
  // The last one shows that the end of the file was reached.
  for (int index : { 0, 1000, nx * ny / 2 + 17, nx * ny - 1 })
  {
    // char may be signed, in which case a pixel of 200 would be taken as -56 without the cast.
    QCOMPARE(scalars->GetComponent(index, 0), double(static_cast<unsigned char>(raw[index])));
  }
  // 2-D space, taken as LPS: x and y flip in RAS.
  const double a = vtkMath::RadiansFromDegrees(angle);
  vtkMatrix4x4* m = reader->GetIjkToRasMatrix();
  // For 30 degrees the first column is (-0.866, -0.5) and the second (0.5, -0.866): a plain
  // rotation with its x and y rows negated.
  QVERIFY(std::fabs(m->GetElement(0, 0) + std::cos(a)) < 1e-5);
  QVERIFY(std::fabs(m->GetElement(1, 0) + std::sin(a)) < 1e-5);
  QVERIFY(std::fabs(m->GetElement(0, 1) - std::sin(a)) < 1e-5);
  QVERIFY(std::fabs(m->GetElement(1, 1) + std::cos(a)) < 1e-5);
  QVERIFY(std::fabs(m->GetElement(2, 2) - 1.0) < 1e-9);
  QVERIFY(std::fabs(m->GetElement(0, 3) + ox) < 1e-9);
  QVERIFY(std::fabs(m->GetElement(1, 3) + oy) < 1e-9);
}

// The shared helper fills the columns fixture, damage and where. The fixture names have to match
// those that fuzz() compares with; an unknown one would be written like gzip.
void vtkNrrdBridgeTest::fuzz_data()
{
  AddFuzzRows({ "raw", "gzip", "dwi" }, { 0.0, 0.02, 0.1, 0.3, 0.5, 0.7, 0.9, 0.99 });
}

// Damages a valid file and accepts either outcome of the load, as long as it is consistent: an
// error without a usable image, or no error and a complete image. The values are not compared,
// because a changed byte among raw voxels leaves the reader nothing to notice.
void vtkNrrdBridgeTest::fuzz()
{
  QFETCH(QString, fixture);
  QFETCH(QString, damage);
  QFETCH(double, where);

  const QString source = this->path("fuzz-source-" + fixture + ".nrrd");
  // A source is written by the first row that needs it and then reused, so all rows of a fixture
  // start from the same bytes and can also be run singly.
  if (!QFile::exists(source))
  {
    vtkSmartPointer<vtkImageData> image =
      MakeImage(fixture == "dwi" ? VTK_SHORT : VTK_FLOAT, fixture == "dwi" ? 4 : 1, 6, 5, 4);
    vtkNew<vtkNrrdBridgeNRRDWriter> writer;
    writer->SetInputData(image);
    writer->SetFileName(source.toUtf8().constData());
    writer->SetUseCompression(fixture != "raw");
    writer->SetIJKToRASMatrix(ObliqueMatrix());
    if (fixture == "dwi")
    {
      vtkNew<vtkDoubleArray> gradients;
      gradients->SetNumberOfComponents(3);
      vtkNew<vtkDoubleArray> b;
      for (int i = 0; i < 4; ++i)
      {
        // The comparisons count as 1 or 0: volume 0 gets a zero gradient and b = 0, volumes 1 to 3
        // get the x, y and z axes with b = 800.
        gradients->InsertNextTuple3(i == 1, i == 2, i == 3);
        b->InsertNextValue(i ? 800.0 : 0.0);
      }
      writer->SetDiffusionGradients(gradients);
      writer->SetBValues(b);
      vtkNew<vtkMatrix4x4> frame;
      writer->SetMeasurementFrameMatrix(frame);
    }
    QVERIFY(writer->Write());
  }
  const QByteArray content = Damaged(ReadFile(source), damage, where);
  // An empty file is a legitimate result at position 0 alone. Elsewhere it would mean that the
  // source could not be read or damaged as intended, and the row would test nothing.
  QVERIFY(!content.isEmpty() || where == 0.0);
  const QString file = this->path("fuzz.nrrd");
  QVERIFY(WriteFile(file, content));
  vtkNew<vtkNrrdBridgeNRRDReader> reader;
  reader->SetFileName(file.toUtf8().constData());
  reader->Update();
  const QString error = reader->GetErrorString();
  vtkImageData* output = reader->GetOutput();
  if (error.isEmpty())
  {
    // Read: then the image is complete.
    QVERIFY(output->GetNumberOfPoints() > 0);
    vtkDataArray* data = output->GetPointData()->GetScalars() ? output->GetPointData()->GetScalars()
                                                              : output->GetPointData()->GetTensors();
    QVERIFY(data);
    // Fewer tuples than points would let code that walks over the points read past the end of the
    // array.
    QCOMPARE(data->GetNumberOfTuples(), output->GetNumberOfPoints());
  }
  else
  {
    QVERIFY(output->GetNumberOfPoints() == 0 || !output->GetPointData()->GetScalars());
    if (damage == "truncate")
    {
      QVERIFY(!error.isEmpty());
    }
  }
  if (damage == "truncate" && where > 0.0)
  {
    // Any truncation loses data, which must be reported.
    QVERIFY2(!error.isEmpty(), "a truncated file was read without error");
  }
}

void vtkNrrdBridgeTest::hostileFiles_data()
{
  QTest::addColumn<QByteArray>("header");
  QTest::addColumn<QString>("dataFile"); // made a FIFO when named
  QTest::addColumn<bool>("headerIsFifo");
  QTest::addColumn<QString>("reason");
  const QByteArray base = "NRRD0004\ntype: uchar\ndimension: 3\nsizes: 2 2 2\nencoding: raw\n";
  // A plain open of a FIFO for reading waits for a writer, and there is none here, so the load
  // would hang if the kind of file were not looked at.
  QTest::newRow("header is a FIFO") << QByteArray() << "" << true << "not a regular file";
  QTest::newRow("data file is a FIFO") << QByteArray(base + "data file: fifo.raw\n") << "fifo.raw" << false
                                       << "not a regular file";
  // A detached header does not make the reader read a system file as voxels,
  // whether named outright or through "../".
  QTest::newRow("data file under /etc") << QByteArray(base + "data file: /etc/passwd\n") << "" << false
                                        << "is a system file under /etc";
  // Forty steps up are meant to exceed the depth of the folder. At the root a further ../ stays at
  // the root, so the path ends at /etc/passwd wherever the temporary folder lies.
  QTest::newRow("data file under /etc through ../")
    << QByteArray(base + "data file: " + QByteArray("../").repeated(40) + "etc/passwd\n") << "" << false
    << "is a system file under /etc";
  QTest::newRow("data file under /proc") << QByteArray(base + "data file: /proc/self/status\n") << "" << false
                                         << "is a system file under /proc";
  // /dev/zero has no end, so an attempt to read it whole would not return.
  QTest::newRow("data file is a device") << QByteArray(base + "data file: /dev/zero\n") << "" << false
                                         << "not a regular file";
  // The eight bytes fit the first sizes. If the second ones were taken, 10^15 voxels would be
  // asked for.
  QTest::newRow("sizes twice, the second larger")
    << QByteArray(base + "sizes: 100000 100000 100000\n\n01234567") << "" << false << "given twice";
}

void vtkNrrdBridgeTest::hostileFiles()
{
  QFETCH(QByteArray, header);
  QFETCH(QString, dataFile);
  QFETCH(bool, headerIsFifo);
  QFETCH(QString, reason);
  // Spaces are replaced but slashes are not, so a row such as "data file under /etc" gets a nested
  // folder, hostile-data_file_under_/etc. That is why mkpath is used, which makes the parents too.
  const QString folder = this->path(QString("hostile-%1").arg(QTest::currentDataTag()).replace(' ', '_'));
  QVERIFY(QDir().mkpath(folder));
  const QString file = folder + "/h.nhdr";
  if (headerIsFifo)
  {
    QCOMPARE(mkfifo(file.toUtf8().constData(), 0600), 0);
  }
  else
  {
    QVERIFY(WriteFile(file, header));
  }
  if (!dataFile.isEmpty())
  {
    QCOMPARE(mkfifo((folder + "/" + dataFile).toUtf8().constData(), 0600), 0);
  }
  // The reader never blocks: CanReadFile, ReadHeader and Update in a child.
  vtkBoundedChildProcess::Result result = vtkBoundedChildProcess::Run(
    [&file](std::string& text) {
      // This runs in the child, so the reader and all it changes are lost to the parent; the text
      // and the exit code come back. The first word of the text is the answer of CanReadFile, the
      // second the number of points, and the rest is the error.
      vtkNew<vtkNrrdBridgeNRRDReader> reader;
      const int canRead = reader->CanReadFile(file.toUtf8().constData());
      reader->SetFileName(file.toUtf8().constData());
      reader->Update();
      text = std::to_string(canRead) + " " + std::to_string(reader->GetOutput()->GetNumberOfPoints()) + " " +
             reader->GetErrorString();
      return 0;
    },
    30);
  QCOMPARE(vtkBoundedChildProcess::OutcomeName(result.How), "finished");
  const QString output = QString::fromStdString(result.Output);
  QVERIFY2(output.contains(reason), qPrintable(output));
  // Section 1, counted from 0, is the number of points: after a refusal the output must be empty.
  QVERIFY2(output.section(' ', 1, 1) == "0", qPrintable(output));
  if (headerIsFifo)
  {
    QVERIFY2(output.startsWith("0 "), qPrintable(output));
  }
}

// An empty warning demands silence: a data file in a folder below the header is as ordinary as one
// beside it.
void vtkNrrdBridgeTest::detachedHeaderWarnings_data()
{
  QTest::addColumn<QString>("dataFile"); // as the header names it, relative to the header's folder
  QTest::addColumn<bool>("lastLineEnded");
  QTest::addColumn<QString>("warning"); // empty: none
  QTest::newRow("beside its header") << "w.raw" << true << QString();
  QTest::newRow("in a folder below") << "data/w.raw" << true << QString();
  QTest::newRow("in a peer folder") << "../peer/w.raw" << true << "is outside the header's folder";
  QTest::newRow("last line without its line end") << "w.raw" << false << "it may be cut short";
}

/// A detached header reads its voxels, and says what a user should know: a
/// data file outside its folder, or a header that may be cut short (its
/// last keys lost).
void vtkNrrdBridgeTest::detachedHeaderWarnings()
{
  QFETCH(QString, dataFile);
  QFETCH(bool, lastLineEnded);
  QFETCH(QString, warning);
  // This root holds the header's folder and, in one row, its peer, so ../peer still lies within a
  // folder that is removed afterwards.
  QTemporaryDir root(this->path("warnings-XXXXXX"));
  const QString folder = root.path() + "/header";
  // cleanPath resolves the ../ as text, so header/../peer/w.raw becomes peer/w.raw and its folder
  // can be made below.
  const QString dataPath = QDir::cleanPath(folder + "/" + dataFile);
  QVERIFY(QDir().mkpath(folder));
  QVERIFY(QDir().mkpath(QFileInfo(dataPath).path()));
  QVERIFY(WriteFile(dataPath, QByteArray("\x01\x02\x03\x04", 4)));
  // The key comes last because the end is what a cut would damage: without a line end nothing
  // tells whether key:=value is the whole line.
  QByteArray header =
    "NRRD0004\ntype: uint8\ndimension: 3\nsizes: 2 2 1\nencoding: raw\ndata file: " + dataFile.toUtf8() +
    "\nkey:=value";
  if (lastLineEnded)
  {
    header += "\n";
  }
  const QString file = folder + "/w.nhdr";
  QVERIFY(WriteFile(file, header));
  vtkNew<vtkNrrdBridgeNRRDReader> reader;
  reader->SetFileName(file.toUtf8().constData());
  reader->Update();
  QCOMPARE(QString(reader->GetErrorString()), QString());
  QCOMPARE(reader->GetOutput()->GetNumberOfPoints(), vtkIdType(4));
  // Point 3 is the last of the four voxels, so the data were read to the end in spite of a
  // warning.
  QCOMPARE(reader->GetOutput()->GetPointData()->GetScalars()->GetComponent(3, 0), 4.0);
  const QString said = reader->GetWarningString();
  if (warning.isEmpty())
  {
    QCOMPARE(said, QString());
    return;
  }
  QVERIFY2(said.contains(warning), qPrintable(said));
  if (!lastLineEnded)
  {
    QVERIFY2(said.contains(file), qPrintable(said));
  }
  else
  {
    // The outside file is named as it is, without "../".
    QVERIFY2(said.contains(QFileInfo(dataPath).canonicalFilePath()), qPrintable(said));
  }
}

// Checks the voxel data of a whole file and then of the same file without its last 100 bytes. No
// image is asked for, as CheckDataComplete is called without Update.
void vtkNrrdBridgeTest::checkDataComplete()
{
  const QString file = this->path("complete.nrrd");
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(30, 30, 30);
  image->AllocateScalars(VTK_SHORT, 1);
  // The fixed seed gives the same values in each run. Noise compresses badly, so the 100 bytes cut
  // off below are a small part of the stream.
  std::mt19937 random(3);
  for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i)
  {
    image->GetPointData()->GetScalars()->SetComponent(i, 0, random() % 1000);
  }
  vtkNew<vtkNrrdBridgeNRRDWriter> writer;
  writer->SetInputData(image);
  writer->SetFileName(file.toUtf8().constData());
  writer->Write();
  QVERIFY(writer->GetWriteSucceeded());
  vtkNew<vtkNrrdBridgeNRRDReader> reader;
  reader->SetFileName(file.toUtf8().constData());
  QVERIFY(reader->CheckDataComplete());
  QByteArray content = ReadFile(file);
  QVERIFY(WriteFile(file, content.left(content.size() - 100)));
  reader->SetFileName(file.toUtf8().constData());
  QVERIFY(reader->ReadHeader()); // the header alone cannot tell
  QVERIFY(!reader->CheckDataComplete());
  QVERIFY2(QString(reader->GetErrorString()).contains("compressed data"), reader->GetErrorString());
}

// An empty dataFile marks the attached layout, in which there is just one file to compare.
void vtkNrrdBridgeTest::writerKeepsOldFilesWhenDiskIsFull_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QString>("dataFile");
  QTest::addColumn<bool>("compress");
  QTest::newRow("nrrd gzip") << "full.nrrd"
                             << "" << true;
  QTest::newRow("nrrd raw") << "fullr.nrrd"
                            << "" << false;
  QTest::newRow("nhdr and raw.gz") << "full.nhdr"
                                   << "full.raw.gz" << true;
  QTest::newRow("nhdr and raw") << "fullr.nhdr"
                                << "fullr.raw" << false;
}

// Writes a small image, then lets a child whose files cannot grow past 20000 bytes try to replace
// it with a large one. The files of the small image must come through unchanged.
void vtkNrrdBridgeTest::writerKeepsOldFilesWhenDiskIsFull()
{
  QFETCH(QString, fileName);
  QFETCH(QString, dataFile);
  QFETCH(bool, compress);
  const QString file = this->path(fileName);
  // Reports through text because that is what a child can pass to its parent. The words ok and
  // failed stand first so that they can be tested as a prefix.
  auto write = [&](vtkImageData* image) {
    vtkNew<vtkNrrdBridgeNRRDWriter> writer;
    writer->SetInputData(image);
    writer->SetFileName(file.toUtf8().constData());
    writer->SetUseCompression(compress);
    writer->Write();
    return std::string(writer->GetWriteSucceeded() ? "ok " : "failed ") + writer->GetErrorString();
  };
  QCOMPARE(write(MakeImage(VTK_SHORT, 1, 5, 4, 3)).substr(0, 3), std::string("ok "));
  const QByteArray oldHeader = ReadFile(file);
  const QByteArray oldData = dataFile.isEmpty() ? QByteArray() : ReadFile(this->path(dataFile));
  // 48 * 48 * 48 = 110592 shorts are 221184 bytes, over ten times the limit set below. The random
  // values, up to 29999, take nearly 15 bits each, so gzip cannot bring them under it either.
  auto large = vtkSmartPointer<vtkImageData>::New();
  large->SetDimensions(48, 48, 48);
  large->AllocateScalars(VTK_SHORT, 1);
  std::mt19937 random(5);
  for (vtkIdType i = 0; i < large->GetNumberOfPoints(); ++i)
  {
    large->GetPointData()->GetScalars()->SetComponent(i, 0, random() % 30000);
  }
  // The limit holds for a whole process, and an ordinary one cannot raise its hard limit again, so
  // it is set in a child. The child ends with _exit, which runs no destructors, so its copy of the
  // test object does not delete the shared folder.
  vtkBoundedChildProcess::Result result = vtkBoundedChildProcess::Run(
    [&](std::string& text) {
      vtkBoundedChildProcess::LimitFileSize(20000);
      text = write(large);
      return 0;
    },
    60);
  QCOMPARE(vtkBoundedChildProcess::OutcomeName(result.How), "finished");
  QVERIFY2(result.Output.compare(0, 7, "failed ") == 0, result.Output.c_str());
  QCOMPARE(ReadFile(file), oldHeader);
  if (!dataFile.isEmpty())
  {
    QCOMPARE(ReadFile(this->path(dataFile)), oldData);
  }
  QCOMPARE(QDir(this->Dir.path()).entryList({ ".*" }, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
    QStringList());
}

void vtkNrrdBridgeTest::headerReadOncePerLoad_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<bool>("compress");
  QTest::newRow("attached raw") << "once.nrrd" << false;
  QTest::newRow("attached gzip") << "oncegz.nrrd" << true;
  QTest::newRow("detached raw") << "once.nhdr" << false;
  QTest::newRow("detached gzip") << "oncegz.nhdr" << true;
}

/// During one load every reader of a header (the magic test, the header
/// read, the pipeline's information pass, the files it names, a second
/// reader) shares one read of it from disk, and reads the same voxels;
/// outside a load each reads the file afresh.
void vtkNrrdBridgeTest::headerReadOncePerLoad()
{
  QFETCH(QString, fileName);
  QFETCH(bool, compress);
  const std::string file = this->path(fileName).toStdString();
  vtkSmartPointer<vtkImageData> image = MakeImage(VTK_SHORT, 1, 6, 5, 4);
  vtkNew<vtkNrrdBridgeNRRDWriter> writer;
  writer->SetInputData(image);
  writer->SetFileName(file.c_str());
  writer->SetUseCompression(compress);
  writer->Write();
  QVERIFY2(writer->GetWriteSucceeded(), writer->GetErrorString());
  const bool detached = fileName.endsWith(".nhdr");

  // The counter is not reset here, so the checks below use the difference from this value and do
  // not depend on earlier tests.
  const unsigned long long before = tarnel::NrrdHeaderLoad::GetNumberOfFileReads();
  {
    // Sharing lasts as long as this object lives, hence the block: its end closes the load before
    // the last reader starts.
    const tarnel::NrrdHeaderLoad load;
    vtkNew<vtkNrrdBridgeNRRDReader> first;
    QCOMPARE(first->CanReadFile(file.c_str()), 1);
    first->SetFileName(file.c_str());
    QVERIFY2(first->ReadHeader(), first->GetErrorString());
    first->Update();
    QCOMPARE(QString(first->GetErrorString()), QString());
    QVERIFY(SameValues(first->GetOutput()->GetPointData()->GetScalars(), image->GetPointData()->GetScalars()));
    QCOMPARE(tarnel::DataFileNamedBy(file).empty(), !detached);
    // For an attached file the reader names the header file itself, which ends in .nrrd, so the
    // raw ending must be found exactly when the file is detached.
    QCOMPARE(QString::fromStdString(first->GetDataFileName()).endsWith(compress ? ".raw.gz" : ".raw"), detached);
    vtkNew<vtkNrrdBridgeNRRDReader> second;
    second->SetFileName(file.c_str());
    second->Update();
    QVERIFY(SameValues(second->GetOutput()->GetPointData()->GetScalars(), image->GetPointData()->GetScalars()));
    // One read in all serves the magic test, both readers and the lookup of the data file.
    QCOMPARE(tarnel::NrrdHeaderLoad::GetNumberOfFileReads() - before, 1ull);
  }
  vtkNew<vtkNrrdBridgeNRRDReader> after;
  QCOMPARE(after->CanReadFile(file.c_str()), 1);
  after->SetFileName(file.c_str());
  after->Update();
  // Outside the load CanReadFile and Update each read the header once more: 1 + 2 = 3.
  QCOMPARE(tarnel::NrrdHeaderLoad::GetNumberOfFileReads() - before, 3ull);
  QVERIFY(SameValues(after->GetOutput()->GetPointData()->GetScalars(), image->GetPointData()->GetScalars()));
}

// change picks the branch of the test and is part of the file name; loadEndsFirst tells whether
// the load is over before the file changes.
void vtkNrrdBridgeTest::changedHeaderReadAgain_data()
{
  QTest::addColumn<QString>("change");
  QTest::addColumn<bool>("loadEndsFirst");
  QTest::newRow("another size") << "size" << false;
  QTest::newRow("same size, later modification time") << "time" << false;
  QTest::newRow("same size, replaced by a rename") << "rename" << false;
  QTest::newRow("written by the NRRD writer") << "writer" << false;
  // Outside a load nothing is kept: even a change that leaves the size and
  // the modification time as they were is read.
  QTest::newRow("same size and time, after the load") << "same" << true;
}

/// A header kept during a load is never handed on once its file has
/// changed: the new header is read.
void vtkNrrdBridgeTest::changedHeaderReadAgain()
{
  QFETCH(QString, change);
  QFETCH(bool, loadEndsFirst);
  const QString file = this->path("changed-" + change + ".nrrd");
  const QByteArray start = "NRRD0004\ntype: uint8\ndimension: 3\nencoding: raw\n";
  const QByteArray voxels("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
  QVERIFY(WriteFile(file, start + "sizes: 2 2 2\n\n" + voxels));
  struct stat old;
  QCOMPARE(::stat(file.toUtf8().constData(), &old), 0);

  // The load is held by pointer so that a row can end it early while the reader lives on.
  auto load = std::make_unique<tarnel::NrrdHeaderLoad>();
  vtkNew<vtkNrrdBridgeNRRDReader> reader;
  reader->SetFileName(file.toUtf8().constData());
  QVERIFY2(reader->ReadHeader(), reader->GetErrorString());
  // The second dimension tells the headers apart: it is 2 here and 1, 3 or 5 after the change.
  QCOMPARE(reader->GetDimensions()[1], 2);
  if (loadEndsFirst)
  {
    load.reset();
  }

  // The same length as the first header: sizes 2 1 4.
  const QByteArray sameLength = start + "sizes: 2 1 4\n\n" + voxels;
  // 2 2 2 and 2 1 4 are equally long as text and both need eight voxels, so the size of the file
  // does not betray this change.
  int expected = 1;
  auto setModified = [&file](const timespec& when) {
    // The first entry is the access time, the second the modification time.
    const timespec times[2] = { when, when };
    return ::utimensat(AT_FDCWD, file.toUtf8().constData(), times, 0) == 0;
  };
  if (change == "size")
  {
    // Sizes 2 3 2 need 12 voxels, so four bytes are added to the eight.
    QVERIFY(WriteFile(file, start + "sizes: 2 3 2\n\n" + voxels + QByteArray(4, '\x09')));
    expected = 3;
  }
  else if (change == "time")
  {
    QVERIFY(WriteFile(file, sameLength));
    // The time is moved by five seconds explicitly, because two writes in quick succession can end
    // up with the same time stamp.
    timespec later = old.st_mtim;
    later.tv_sec += 5;
    QVERIFY(setModified(later));
  }
  else if (change == "rename")
  {
    // A rename puts a different file under the old name. The modification time is left as the
    // write set it, so this row does not force a difference in time as the one before does.
    const QString beside = file + ".new";
    QVERIFY(WriteFile(beside, sameLength));
    QCOMPARE(std::rename(beside.toUtf8().constData(), file.toUtf8().constData()), 0);
  }
  else if (change == "writer")
  {
    vtkNew<vtkNrrdBridgeNRRDWriter> writer;
    writer->SetInputData(MakeImage(VTK_UNSIGNED_CHAR, 1, 2, 5, 2));
    writer->SetFileName(file.toUtf8().constData());
    writer->Write();
    QVERIFY2(writer->GetWriteSucceeded(), writer->GetErrorString());
    expected = 5;
  }
  else
  {
    QVERIFY(WriteFile(file, sameLength));
    // Puts the old time back; the checks below then make sure that size and time do not show the
    // change, without which the row would prove nothing.
    QVERIFY(setModified(old.st_mtim));
    struct stat now;
    QCOMPARE(::stat(file.toUtf8().constData(), &now), 0);
    QCOMPARE(now.st_size, old.st_size);
    QCOMPARE(now.st_mtim.tv_nsec, old.st_mtim.tv_nsec);
  }
  // The same reader is asked again without a new file name, so it must not fall back on the header
  // it read before either.
  QVERIFY2(reader->ReadHeader(), reader->GetErrorString());
  QCOMPARE(reader->GetDimensions()[1], expected);
  reader->Update();
  QCOMPARE(reader->GetOutput()->GetDimensions()[1], expected);
}

/// The first line of a file is looked at no further than its first bytes:
/// a file without a line end there (a binary file named .nrrd, a damaged
/// header) is refused with that reason, without being read whole.
void vtkNrrdBridgeTest::firstLineReadNoFurtherThanItsBound()
{
  for (const QByteArray& startBytes : { QByteArray("NRRD0004"), QByteArray("\x89PNG\x01\x02", 6) })
  {
    const QString file = this->path("no-line-end.nrrd");
    // 8 MiB follow against a bound of 4096 bytes, so reading on without a line end would show in
    // the size of Bytes.
    QVERIFY(WriteFile(file, startBytes + QByteArray(8 << 20, 'x')));
    const std::shared_ptr<const tarnel::NrrdHeaderText> text = tarnel::ReadNrrdHeaderText(file.toStdString());
    QVERIFY(text);
    QVERIFY(text->FirstLineUnbounded);
    QVERIFY(!text->MagicLine);
    QVERIFY(text->Bytes.size() <= tarnel::NrrdMagicLineBound);
    vtkNew<vtkNrrdBridgeNRRDReader> reader;
    // The magic test accepts the file that starts with NRRD although its header is refused below,
    // so a positive answer does not promise that the file can be loaded.
    QCOMPARE(reader->CanReadFile(file.toUtf8().constData()), startBytes.startsWith("NRRD") ? 1 : 0);
    reader->SetFileName(file.toUtf8().constData());
    QVERIFY(!reader->ReadHeader());
    QVERIFY2(QString(reader->GetErrorString()).contains("its first line has no line end in its first 4096 bytes"),
      reader->GetErrorString());
  }
  // A magic line and the start of the next line are all a header needs.
  const QString good = this->path("line-end.nrrd");
  QVERIFY(WriteFile(good, "NRRD0004\n" + QByteArray(8 << 20, 'x')));
  const std::shared_ptr<const tarnel::NrrdHeaderText> text = tarnel::ReadNrrdHeaderText(good.toStdString());
  // FirstLineUnbounded concerns the first line alone; the 8 MiB without a line end that follow do
  // not set it.
  QVERIFY(text && text->MagicLine && !text->FirstLineUnbounded);
}

/// The data file a NRRD header names is one of its fields: text after its
/// blank line is data (attached to a .nhdr as to a .nrrd), not a field.
void vtkNrrdBridgeTest::dataFileNamedByTheHeaderOnly()
{
  const QByteArray header = "NRRD0004\ntype: uint8\ndimension: 1\nencoding: ascii\n";
  const QByteArray laterLine = "\ndata file: elsewhere.raw\n";
  for (const QString& name : { QString("attached.nhdr"), QString("attached.nrrd") })
  {
    const QString file = this->path(name);
    // The blank line after the sizes ends the header, so the later data file line lies in the
    // data. The two values that the sizes ask for come before it, and the load succeeds.
    QVERIFY(WriteFile(file, header + "sizes: 2\n\n1 2" + laterLine));
    QCOMPARE(QString::fromStdString(tarnel::DataFileNamedBy(file.toStdString())), QString());
    vtkNew<vtkNrrdBridgeNRRDReader> reader;
    reader->SetFileName(file.toUtf8().constData());
    reader->Update();
    QCOMPARE(QString(reader->GetErrorString()), QString());
    // No other file is named, so the reader gives the header file as the place of the voxels.
    QCOMPARE(QString::fromStdString(reader->GetDataFileName()), file);
  }
  const QString detached = this->path("named.nhdr");
  // named.txt is not created: the name is taken from the header whether or not the file exists,
  // and is put in the header's folder.
  QVERIFY(WriteFile(detached, header + "sizes: 2\ndata file: named.txt\n"));
  QCOMPARE(QString::fromStdString(tarnel::DataFileNamedBy(detached.toStdString())), this->path("named.txt"));
}

// No application object is made, as the tests need no event loop. The .moc file has to be included
// at the end because the class with Q_OBJECT stands in a source file and not in a header.
QTEST_APPLESS_MAIN(vtkNrrdBridgeTest)
#include "vtkNrrdBridgeTest.moc"
