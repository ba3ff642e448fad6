#include <vtkNrrdBridgeNRRDReader.h>
#include <vtkNrrdBridgeNRRDWriter.h>
#include <vtkToolkitBridgeArchetypeImageSeriesScalarReader.h>
#include <vtkToolkitBridgeArchetypeImageSeriesVectorReader.h>
#include <vtkToolkitBridgeImageFileChecker.h>
#include <vtkToolkitBridgeImageWriter.h>

#include <vtkDoubleArray.h>
#include <vtkNew.h>
#include <vtkOutputWindow.h>

#include "vtkNrrdBridgeTestUtilities.h"

#include <cstring>
#include <limits>

using namespace vtkNrrdBridgeTestUtilities;

namespace
{
QByteArray Utf8(const QString& text)
{
  return text.toUtf8();
}

double Sum(vtkDataArray* array, vtkIdType begin = 0, vtkIdType end = -1)
{
  double sum = 0.0;
  if (end < 0)
  {
    end = array->GetNumberOfTuples();
  }
  for (vtkIdType t = begin; t < end; ++t)
  {
    for (int c = 0; c < array->GetNumberOfComponents(); ++c)
    {
      sum += array->GetComponent(t, c);
    }
  }
  return sum;
}

/// Reads a file with the vector reader; the reader is returned for its getters.
vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> Read(
  const QString& file, bool scalar = false, bool singleFile = false)
{
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader;
  if (scalar)
  {
    reader = vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesScalarReader>::New();
  }
  else
  {
    reader = vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesVectorReader>::New();
  }
  reader->SetArchetype(Utf8(file).constData());
  reader->SetSingleFile(singleFile);
  reader->SetOutputScalarTypeToNative();
  reader->SetDesiredCoordinateOrientationToNative();
  reader->SetUseNativeOriginOn();
  reader->Update();
  return reader;
}

bool MatrixMatches(vtkMatrix4x4* m, const double expected[12], double tolerance)
{
  for (int i = 0; i < 12; ++i)
  {
    if (std::fabs(m->GetElement(i / 4, i % 4) - expected[i]) > tolerance)
    {
      return false;
    }
  }
  return true;
}
}

class vtkToolkitBridgeTest : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase();
  void roundTrip_data();
  void roundTrip();
  void nrrdBridgeInterplay();
  void writerKeepsExistingFileOnFailure();
  void fileReplacedBetweenHeaderAndData();
  void fourDimensionalImage();
  void centeredOriginAndScalarType();
  void scalarReaderRefusesVectors();
  void numberedSeries();
  void dicomFiles_data();
  void dicomFiles();
  void dicomLibraryFailureIsReported();
  void dicomSeries();
  void dicomSeriesWithDamagedNeighbour();
  void examplesData();
  void relativeFileNames();
  void examplesObliqueSlices();
  void niftiGeometryRefused_data();
  void niftiGeometryRefused();
  void badFiles_data();
  void badFiles();
  void fuzz_data();
  void fuzz();

private:
  QTemporaryDir Dir;
  QString path(const QString& name) const { return this->Dir.filePath(name); }
};

void vtkToolkitBridgeTest::initTestCase()
{
  QVERIFY(this->Dir.isValid());
  vtkOutputWindow::GetInstance()->SetDisplayModeToNever();
}

void vtkToolkitBridgeTest::roundTrip_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<int>("type");
  QTest::addColumn<int>("components");
  QTest::addColumn<bool>("compress");
  QTest::addColumn<double>("tolerance"); // of the geometry
  QTest::addColumn<QString>("metadataKey");

  QTest::newRow("nrrd uchar raw") << "a.nrrd" << VTK_UNSIGNED_CHAR << 1 << false << 1e-9 << "NRRD_space";
  QTest::newRow("nrrd short gzip") << "b.nrrd" << VTK_SHORT << 1 << true << 1e-9 << "NRRD_space";
  QTest::newRow("nhdr float") << "c.nhdr" << VTK_FLOAT << 1 << false << 1e-9 << "NRRD_space";
  QTest::newRow("nrrd double gzip") << "d.nrrd" << VTK_DOUBLE << 1 << true << 1e-9 << "NRRD_space";
  QTest::newRow("nii short") << "e.nii" << VTK_SHORT << 1 << false << 1e-5 << "ITK_FileNotes";
  QTest::newRow("nii.gz float") << "f.nii.gz" << VTK_FLOAT << 1 << true << 1e-5 << "ITK_FileNotes";
  QTest::newRow("nii uchar") << "g.nii" << VTK_UNSIGNED_CHAR << 1 << false << 1e-5 << "ITK_FileNotes";
  QTest::newRow("nii.gz double") << "h.nii.gz" << VTK_DOUBLE << 1 << true << 1e-5 << "ITK_FileNotes";
  QTest::newRow("mha uchar") << "i.mha" << VTK_UNSIGNED_CHAR << 1 << false << 1e-9 << "";
  QTest::newRow("mha double compressed") << "j.mha" << VTK_DOUBLE << 1 << true << 1e-9 << "";
  QTest::newRow("mhd short") << "k.mhd" << VTK_SHORT << 1 << false << 1e-9 << "";
  QTest::newRow("mhd float compressed") << "l.mhd" << VTK_FLOAT << 1 << true << 1e-9 << "";
  QTest::newRow("nrrd vector 3") << "m.nrrd" << VTK_FLOAT << 3 << true << 1e-9 << "NRRD_space";
  QTest::newRow("nii.gz vector 3") << "n.nii.gz" << VTK_FLOAT << 3 << true << 1e-5 << "";
  QTest::newRow("mha vector 3") << "o.mha" << VTK_UNSIGNED_CHAR << 3 << false << 1e-9 << "";
  QTest::newRow("vtk short") << "p.vtk" << VTK_SHORT << 1 << false << 1e-9 << "";
  QTest::newRow("hdf5 float") << "q.h5" << VTK_FLOAT << 1 << false << 1e-9 << "";
  QTest::newRow("gipl short") << "r.gipl" << VTK_SHORT << 1 << false << 1e-5 << "";
  QTest::newRow("mrc float") << "s.mrc" << VTK_FLOAT << 1 << false << 1e-5 << "";
  QTest::newRow("nifti pair short") << "t.hdr" << VTK_SHORT << 1 << false << 1e-5 << "";
}

void vtkToolkitBridgeTest::roundTrip()
{
  QFETCH(QString, fileName);
  QFETCH(int, type);
  QFETCH(int, components);
  QFETCH(bool, compress);
  QFETCH(double, tolerance);
  QFETCH(QString, metadataKey);

  vtkSmartPointer<vtkImageData> image = MakeImage(type, components, 5, 4, 3);
  vtkSmartPointer<vtkMatrix4x4> ijkToRas = ObliqueMatrix();
  // These formats keep no directions.
  const bool axisAligned =
    fileName.endsWith(".vtk") || fileName.endsWith(".gipl") || fileName.endsWith(".mrc");
  if (axisAligned)
  {
    for (int i = 0; i < 3; ++i)
    {
      for (int j = 0; j < 3; ++j)
      {
        ijkToRas->SetElement(i, j, i == j ? (i == 2 ? 2.5 : -0.75) : 0.0);
      }
    }
  }
  const QString file = this->path(fileName);
  vtkNew<vtkToolkitBridgeImageWriter> writer;
  QCOMPARE(writer->CanWriteFile(Utf8(file).constData()), 1);
  writer->SetInputData(image);
  writer->SetFileName(Utf8(file).constData());
  writer->SetIJKToRASMatrix(ijkToRas);
  writer->SetUseCompression(compress);
  QVERIFY(writer->Write());
  QVERIFY2(writer->GetWriteSucceeded(), writer->GetErrorString());

  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(file, components == 1);
  QCOMPARE(QString(reader->GetErrorString()), QString());
  QCOMPARE(reader->GetSeriesFileNames().size(), size_t(1));
  vtkImageData* output = reader->GetOutput();
  int dims[3];
  output->GetDimensions(dims);
  QCOMPARE(dims[0], 5);
  QCOMPARE(dims[1], 4);
  QCOMPARE(dims[2], 3);
  QCOMPARE(output->GetScalarType(), type);
  QCOMPARE(reader->GetNumberOfComponents(), components);
  QCOMPARE(output->GetSpacing()[1], 1.0);
  QCOMPARE(output->GetOrigin()[0], 0.0);
  QVERIFY(SameValues(output->GetPointData()->GetScalars(), image->GetPointData()->GetScalars()));
  QVERIFY(MatricesClose(reader->GetIjkToRasMatrix(), ijkToRas, tolerance));
  vtkNew<vtkMatrix4x4> rasToIjk;
  vtkMatrix4x4::Invert(ijkToRas, rasToIjk);
  QVERIFY(MatricesClose(reader->GetRasToIjkMatrix(), rasToIjk, tolerance * 10));
  // Spacing, origin and directions agree with the matrix.
  double spacing[3];
  double origin[3];
  double directions[3][3];
  reader->GetSpacing(spacing);
  reader->GetOrigin(origin);
  reader->GetIjkToRasDirections(directions);
  for (int r = 0; r < 3; ++r)
  {
    QVERIFY(std::fabs(origin[r] - ijkToRas->GetElement(r, 3)) < tolerance);
    for (int c = 0; c < 3; ++c)
    {
      QVERIFY(std::fabs(directions[r][c] * spacing[c] - ijkToRas->GetElement(r, c)) < tolerance);
    }
  }
  if (!metadataKey.isEmpty())
  {
    QVERIFY2(reader->GetHeaderValue(Utf8(metadataKey).constData()), qPrintable(metadataKey));
  }
  QCOMPARE(reader->CanReadFile(Utf8(file).constData()), 1);
}

void vtkToolkitBridgeTest::nrrdBridgeInterplay()
{
  // A DWI written by the NRRD bridge reads the same through ITK.
  vtkSmartPointer<vtkImageData> image = MakeImage(VTK_SHORT, 4, 4, 3, 2);
  vtkNew<vtkDoubleArray> gradients;
  gradients->SetNumberOfComponents(3);
  vtkNew<vtkDoubleArray> b;
  for (int i = 0; i < 4; ++i)
  {
    gradients->InsertNextTuple3(i == 1, i == 2, i == 3);
    b->InsertNextValue(i ? 700.0 : 0.0);
  }
  vtkNew<vtkMatrix4x4> frame;
  frame->SetElement(0, 0, 0.0);
  frame->SetElement(0, 1, -1.0);
  frame->SetElement(1, 1, 0.0);
  frame->SetElement(1, 0, 1.0);
  const QString file = this->path("dwi.nhdr");
  vtkNew<vtkNrrdBridgeNRRDWriter> writer;
  writer->SetInputData(image);
  writer->SetFileName(Utf8(file).constData());
  writer->SetIJKToRASMatrix(ObliqueMatrix());
  writer->SetDiffusionGradients(gradients);
  writer->SetBValues(b);
  writer->SetMeasurementFrameMatrix(frame);
  QVERIFY(writer->Write());

  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(file);
  QCOMPARE(QString(reader->GetErrorString()), QString());
  QCOMPARE(reader->GetNumberOfComponents(), 4);
  QVERIFY(SameValues(reader->GetOutput()->GetPointData()->GetScalars(),
    image->GetPointData()->GetScalars()));
  QVERIFY(MatricesClose(reader->GetIjkToRasMatrix(), ObliqueMatrix(), 1e-9));
  QVERIFY(MatricesClose(reader->GetMeasurementFrameMatrix(), frame, 1e-12));
  QCOMPARE(QString(reader->GetHeaderValue("modality")), QString("DWMRI"));
  QCOMPARE(QString(reader->GetHeaderValue("DWMRI_gradient_0002")), QString("0 1 0"));
  QCOMPARE(QString(reader->GetHeaderValue("DWMRI_b-value")), QString("700"));

  // And an image written through ITK reads the same with the NRRD bridge.
  const QString itkFile = this->path("itk.nrrd");
  vtkNew<vtkToolkitBridgeImageWriter> itkWriter;
  itkWriter->SetInputData(image);
  itkWriter->SetFileName(Utf8(itkFile).constData());
  vtkNew<vtkMatrix4x4> rasToIjk;
  vtkMatrix4x4::Invert(ObliqueMatrix(), rasToIjk);
  itkWriter->SetRasToIJKMatrix(rasToIjk);
  itkWriter->SetUseCompression(true);
  QVERIFY(itkWriter->Write());
  vtkNew<vtkNrrdBridgeNRRDReader> nrrd;
  nrrd->SetFileName(Utf8(itkFile).constData());
  nrrd->Update();
  QCOMPARE(QString(nrrd->GetErrorString()), QString());
  QVERIFY(SameValues(nrrd->GetOutput()->GetPointData()->GetScalars(),
    image->GetPointData()->GetScalars()));
  QVERIFY(MatricesClose(nrrd->GetIjkToRasMatrix(), ObliqueMatrix(), 1e-9));
}

void vtkToolkitBridgeTest::writerKeepsExistingFileOnFailure()
{
  const QString file = this->path("keep.nii.gz");
  WriteFile(file, "original");
  vtkNew<vtkToolkitBridgeImageWriter> writer;
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(3, 3, 3);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  writer->SetInputData(image);
  writer->SetFileName(Utf8(file).constData());
  vtkNew<vtkMatrix4x4> singular;
  singular->Zero();
  writer->SetIJKToRASMatrix(singular);
  writer->Write();
  QVERIFY(!writer->GetWriteSucceeded());
  QVERIFY(QString(writer->GetErrorString()).contains("singular"));
  QCOMPARE(ReadFile(file), QByteArray("original"));
  // An unknown extension: no writer.
  writer->SetIJKToRASMatrix(nullptr);
  writer->SetFileName(Utf8(this->path("x.unknown")).constData());
  QCOMPARE(writer->CanWriteFile(writer->GetFileName()), 0);
  writer->Write();
  QVERIFY(QString(writer->GetErrorString()).contains("no image writer"));
  // A successful write replaces the file and leaves no temporary behind.
  writer->SetFileName(Utf8(file).constData());
  writer->Write();
  QVERIFY(writer->GetWriteSucceeded());
  QVERIFY(ReadFile(file) != QByteArray("original"));
  QCOMPARE(QDir(this->Dir.path()).entryList({ ".partial-*" }, QDir::Hidden | QDir::Files).size(), 0);
}

void vtkToolkitBridgeTest::fileReplacedBetweenHeaderAndData()
{
  const QString file = this->path("replaced.mha");
  auto write = [&](int size) {
    vtkSmartPointer<vtkImageData> image = MakeImage(VTK_SHORT, 1, size, size, size);
    vtkNew<vtkToolkitBridgeImageWriter> writer;
    writer->SetInputData(image);
    writer->SetFileName(Utf8(file).constData());
    QVERIFY(writer->Write());
  };
  write(3);
  vtkNew<vtkToolkitBridgeArchetypeImageSeriesScalarReader> reader;
  reader->SetArchetype(Utf8(file).constData());
  reader->UpdateInformation();
  write(6); // larger than the buffer sized from the first header
  reader->Update();
  QVERIFY2(QString(reader->GetErrorString()).contains("changed"), reader->GetErrorString());
  QCOMPARE(reader->GetOutput()->GetNumberOfPoints(), vtkIdType(0));
}

void vtkToolkitBridgeTest::fourDimensionalImage()
{
  // A fourth axis (here time) becomes the components, interleaved per voxel,
  // as the NRRD bridge reads it too.
  QByteArray content("NRRD0004\ntype: short\ndimension: 4\nsizes: 2 2 1 3\n"
                     "kinds: domain domain domain time\nendian: little\nencoding: raw\n"
                     "spacings: 1.5 1 1 1\n\n");
  for (int t = 0; t < 3; ++t)
  {
    for (int v = 0; v < 4; ++v)
    {
      const short value = static_cast<short>(100 * t + v);
      content.append(reinterpret_cast<const char*>(&value), 2);
    }
  }
  const QString file = this->path("time.nrrd");
  WriteFile(file, content);
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(file);
  QCOMPARE(QString(reader->GetErrorString()), QString());
  QCOMPARE(reader->GetNumberOfComponents(), 3);
  vtkDataArray* scalars = reader->GetOutput()->GetPointData()->GetScalars();
  QCOMPARE(scalars->GetNumberOfTuples(), vtkIdType(4));
  QCOMPARE(scalars->GetComponent(1, 0), 1.0);
  QCOMPARE(scalars->GetComponent(1, 2), 201.0);
  QCOMPARE(scalars->GetComponent(3, 1), 103.0);
  vtkNew<vtkNrrdBridgeNRRDReader> nrrd;
  nrrd->SetFileName(Utf8(file).constData());
  nrrd->Update();
  QVERIFY(SameValues(scalars, nrrd->GetOutput()->GetPointData()->GetScalars()));
  QVERIFY(MatricesClose(reader->GetIjkToRasMatrix(), nrrd->GetIjkToRasMatrix(), 1e-12));
  QCOMPARE(reader->GetIjkToRasMatrix()->GetElement(0, 0), -1.5);
}

void vtkToolkitBridgeTest::centeredOriginAndScalarType()
{
  vtkSmartPointer<vtkImageData> image = MakeImage(VTK_UNSIGNED_CHAR, 1, 5, 4, 3);
  const QString file = this->path("center.mha");
  vtkNew<vtkToolkitBridgeImageWriter> writer;
  writer->SetInputData(image);
  writer->SetFileName(Utf8(file).constData());
  writer->SetIJKToRASMatrix(ObliqueMatrix());
  QVERIFY(writer->Write());
  vtkNew<vtkToolkitBridgeArchetypeImageSeriesScalarReader> reader;
  reader->SetArchetype(Utf8(file).constData());
  reader->SetUseNativeOriginOff();
  reader->SetOutputScalarTypeToFloat();
  reader->Update();
  QCOMPARE(reader->GetOutput()->GetScalarType(), VTK_FLOAT);
  QCOMPARE(reader->GetNativeScalarType(), VTK_UNSIGNED_CHAR);
  QVERIFY(SameValues(reader->GetOutput()->GetPointData()->GetScalars(),
    image->GetPointData()->GetScalars()));
  const double center[4] = { 2.0, 1.5, 1.0, 1.0 };
  double ras[4];
  reader->GetIjkToRasMatrix()->MultiplyPoint(center, ras);
  for (int i = 0; i < 3; ++i)
  {
    QVERIFY(std::fabs(ras[i]) < 1e-9);
  }
}

void vtkToolkitBridgeTest::scalarReaderRefusesVectors()
{
  vtkSmartPointer<vtkImageData> image = MakeImage(VTK_UNSIGNED_CHAR, 3, 4, 4, 1);
  const QString file = this->path("rgb.png");
  vtkNew<vtkToolkitBridgeImageWriter> writer;
  writer->SetInputData(image);
  writer->SetFileName(Utf8(file).constData());
  QVERIFY(writer->Write());
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> scalar = Read(file, true);
  QVERIFY(QString(scalar->GetErrorString()).contains("has 3 components"));
  QCOMPARE(scalar->GetOutput()->GetNumberOfPoints(), vtkIdType(0));
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> vector = Read(file);
  QCOMPARE(QString(vector->GetErrorString()), QString());
  QVERIFY(SameValues(vector->GetOutput()->GetPointData()->GetScalars(),
    image->GetPointData()->GetScalars()));
}

void vtkToolkitBridgeTest::numberedSeries()
{
  QDir(this->Dir.path()).mkdir("series");
  QStringList names;
  for (int i = 0; i < 4; ++i)
  {
    auto slice = vtkSmartPointer<vtkImageData>::New();
    slice->SetDimensions(6, 5, 1);
    slice->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    slice->GetPointData()->GetScalars()->Fill(10 * (i + 1));
    names << this->path(QString("series/slice%1.png").arg(i, 3, 10, QChar('0')));
    vtkNew<vtkToolkitBridgeImageWriter> writer;
    writer->SetInputData(slice);
    writer->SetFileName(Utf8(names.last()).constData());
    QVERIFY(writer->Write());
  }
  // An unrelated file in the same folder stays out of the series.
  {
    auto other = vtkSmartPointer<vtkImageData>::New();
    other->SetDimensions(3, 3, 1);
    other->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    vtkNew<vtkToolkitBridgeImageWriter> writer;
    writer->SetInputData(other);
    writer->SetFileName(Utf8(this->path("series/other.png")).constData());
    QVERIFY(writer->Write());
  }

  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(names[2], true);
  QCOMPARE(QString(reader->GetErrorString()), QString());
  QCOMPARE(reader->GetSeriesFileNames().size(), size_t(4));
  int dims[3];
  reader->GetOutput()->GetDimensions(dims);
  QCOMPARE(dims[2], 4);
  vtkDataArray* scalars = reader->GetOutput()->GetPointData()->GetScalars();
  for (int k = 0; k < 4; ++k)
  {
    QCOMPARE(scalars->GetComponent(k * 30 + 7, 0), 10.0 * (k + 1));
  }

  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> single = Read(names[2], true, true);
  single->GetOutput()->GetDimensions(dims);
  QCOMPARE(dims[2], 1);
  QCOMPARE(single->GetOutput()->GetPointData()->GetScalars()->GetComponent(0, 0), 30.0);

  // An explicit list gives the slice order.
  vtkNew<vtkToolkitBridgeArchetypeImageSeriesScalarReader> listed;
  listed->SetArchetype(Utf8(names[0]).constData());
  for (int i = 3; i >= 1; --i)
  {
    listed->AddFileName(Utf8(names[i]).constData());
  }
  QCOMPARE(listed->GetNumberOfFileNames(), 3);
  QCOMPARE(QString(listed->GetFileName(0)), names[3]);
  listed->Update();
  listed->GetOutput()->GetDimensions(dims);
  QCOMPARE(dims[2], 3);
  QCOMPARE(listed->GetOutput()->GetPointData()->GetScalars()->GetComponent(0, 0), 40.0);
  QCOMPARE(listed->GetOutput()->GetPointData()->GetScalars()->GetComponent(2 * 30, 0), 20.0);

  // Slices of different sizes are refused.
  listed->AddFileName(Utf8(this->path("series/other.png")).constData());
  listed->Update();
  QVERIFY(QString(listed->GetErrorString()).contains("differ"));
}

void vtkToolkitBridgeTest::dicomFiles_data()
{
  // Expected values computed independently with pydicom (pixel data with the
  // rescale slope and intercept applied; RAS = LPS with x and y negated).
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<int>("columns");
  QTest::addColumn<int>("rows");
  QTest::addColumn<double>("pixelSpacing");
  QTest::addColumn<double>("ox");
  QTest::addColumn<double>("oy");
  QTest::addColumn<double>("oz");
  QTest::addColumn<double>("sum");
  QTest::addColumn<double>("first");
  QTest::addColumn<double>("row10column20");
  QTest::addColumn<QString>("modality");
  QTest::newRow("CT_small") << "CT_small.dcm" << 128 << 128 << 0.661468 << 158.135803 << 179.035797
                            << -75.699997 << -1950906.0 << -849.0 << -839.0 << "CT";
  QTest::newRow("MR_small") << "MR_small.dcm" << 64 << 64 << 0.3125 << 83.9063 << 91.2 << 6.6406
                            << 2125338.0 << 905.0 << 316.0 << "MR";
}

void vtkToolkitBridgeTest::dicomFiles()
{
  QFETCH(QString, fileName);
  QFETCH(int, columns);
  QFETCH(int, rows);
  QFETCH(double, pixelSpacing);
  QFETCH(double, ox);
  QFETCH(double, oy);
  QFETCH(double, oz);
  QFETCH(double, sum);
  QFETCH(double, first);
  QFETCH(double, row10column20);
  QFETCH(QString, modality);
  const QString file = QString(PYDICOM_TEST_FILES) + "/" + fileName;
  if (!QFile::exists(file))
  {
    QSKIP("python3-pydicom is not installed");
  }
  // Copy the file alone into a folder: the pydicom folder holds many series.
  QDir(this->Dir.path()).mkdir(fileName);
  const QString copy = this->path(fileName + "/" + fileName);
  QFile::remove(copy);
  QVERIFY(QFile::copy(file, copy));
  if (QTest::currentDataTag() == QString("MR_small"))
  {
    // Zero padding after the data set (as some media add) is no damage.
    QFile padded(copy);
    QVERIFY(padded.open(QIODevice::Append));
    padded.write(QByteArray(256, '\0'));
  }
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(copy, true);
  QCOMPARE(QString(reader->GetErrorString()), QString());
  int dims[3];
  reader->GetOutput()->GetDimensions(dims);
  QCOMPARE(dims[0], columns);
  QCOMPARE(dims[1], rows);
  QCOMPARE(dims[2], 1);
  vtkDataArray* scalars = reader->GetOutput()->GetPointData()->GetScalars();
  QCOMPARE(Sum(scalars), sum);
  QCOMPARE(scalars->GetComponent(0, 0), first);
  QCOMPARE(scalars->GetComponent(10 * columns + 20, 0), row10column20);
  const double expected[12] = { -pixelSpacing, 0, 0, ox, 0, -pixelSpacing, 0, oy, 0, 0,
    reader->GetIjkToRasMatrix()->GetElement(2, 2), oz };
  QVERIFY(MatrixMatches(reader->GetIjkToRasMatrix(), expected, 1e-4));
  QVERIFY(reader->GetIjkToRasMatrix()->GetElement(2, 2) > 0.0);
  const char* value = reader->GetHeaderValue("0008|0060");
  QVERIFY(value);
  QCOMPARE(QString(value).trimmed(), modality);
}

void vtkToolkitBridgeTest::dicomLibraryFailureIsReported()
{
  // The DICOM library asserts (ends the process) on this file; the reader
  // reports it as damaged and the application goes on.
  const QString file = QString(PYDICOM_TEST_FILES) + "/rtdose_1frame.dcm";
  if (!QFile::exists(file))
  {
    QSKIP("python3-pydicom is not installed");
  }
  QDir(this->Dir.path()).mkdir("rtdose");
  const QString copy = this->path("rtdose/rtdose_1frame.dcm");
  QFile::remove(copy);
  QVERIFY(QFile::copy(file, copy));
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(copy);
  QVERIFY2(QString(reader->GetErrorString()).contains("damaged DICOM file"),
    reader->GetErrorString());
  QCOMPARE(reader->GetOutput()->GetNumberOfPoints(), vtkIdType(0));
  QCOMPARE(reader->CanReadFile(Utf8(copy).constData()), 0);
}

void vtkToolkitBridgeTest::dicomSeries()
{
  // Three 16x16 crops of CT_small.dcm, 5 mm apart; the file names do not
  // follow the slice order (b, c, a from bottom to top).
  const QString folder = QString(TOOLKIT_BRIDGE_TEST_DATA) + "/ctseries";
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader =
    Read(folder + "/slice_c.dcm", true);
  QCOMPARE(QString(reader->GetErrorString()), QString());
  const std::vector<std::string>& files = reader->GetSeriesFileNames();
  QCOMPARE(files.size(), size_t(3));
  QVERIFY(QString::fromStdString(files[0]).endsWith("slice_b.dcm"));
  QVERIFY(QString::fromStdString(files[1]).endsWith("slice_c.dcm"));
  QVERIFY(QString::fromStdString(files[2]).endsWith("slice_a.dcm"));
  int dims[3];
  reader->GetOutput()->GetDimensions(dims);
  QCOMPARE(dims[0], 16);
  QCOMPARE(dims[1], 16);
  QCOMPARE(dims[2], 3);
  double spacing[3];
  reader->GetSpacing(spacing);
  QVERIFY(std::fabs(spacing[2] - 5.0) < 1e-4);
  const double expected[12] = { -0.661468, 0, 0, 158.135803, 0, -0.661468, 0, 179.035797, 0, 0, 5.0,
    -75.699997 };
  QVERIFY(MatrixMatches(reader->GetIjkToRasMatrix(), expected, 1e-4));
  vtkDataArray* scalars = reader->GetOutput()->GetPointData()->GetScalars();
  // Per-slice sums (stored values minus 1024 per pixel), from pydicom.
  QCOMPARE(Sum(scalars, 0, 256), 285671.0 - 1024.0 * 256);
  QCOMPARE(Sum(scalars, 256, 512), 380735.0 - 1024.0 * 256);
  QCOMPARE(Sum(scalars, 512, 768), 312416.0 - 1024.0 * 256);
  QCOMPARE(scalars->GetComponent(0, 0), 1302.0 - 1024.0);
  QCOMPARE(scalars->GetComponent(256 + 255, 0), 1657.0 - 1024.0);

  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> single =
    Read(folder + "/slice_c.dcm", true, true);
  single->GetOutput()->GetDimensions(dims);
  QCOMPARE(dims[2], 1);
  QCOMPARE(single->GetOutput()->GetPointData()->GetScalars()->GetComponent(0, 0), 1087.0 - 1024.0);
  QVERIFY(std::fabs(single->GetIjkToRasMatrix()->GetElement(2, 3) + 70.699997) < 1e-4);
}

void vtkToolkitBridgeTest::dicomSeriesWithDamagedNeighbour()
{
  // A damaged file in the folder (a length that claims ~1.9 GB) is left out
  // of the series scan instead of being allocated.
  QDir(this->Dir.path()).mkdir("damagedseries");
  const QString folder = QString(TOOLKIT_BRIDGE_TEST_DATA) + "/ctseries";
  for (const char* name : { "slice_a.dcm", "slice_b.dcm", "slice_c.dcm" })
  {
    QVERIFY(QFile::copy(folder + "/" + name, this->path(QString("damagedseries/") + name)));
  }
  QByteArray damaged = ReadFile(folder + "/slice_a.dcm");
  const int pixelData = damaged.indexOf(QByteArray("\xe0\x7f\x10\x00", 4));
  QVERIFY(pixelData > 0);
  damaged[pixelData + 11] = char(0x70); // the 4-byte length of the OW pixel data
  WriteFile(this->path("damagedseries/slice_d.dcm"), damaged);

  QElapsedTimer timer;
  timer.start();
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader =
    Read(this->path("damagedseries/slice_b.dcm"), true);
  QCOMPARE(QString(reader->GetErrorString()), QString());
  QCOMPARE(reader->GetSeriesFileNames().size(), size_t(3));
  QVERIFY(timer.elapsed() < 2000);
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> direct =
    Read(this->path("damagedseries/slice_d.dcm"), true);
  QVERIFY2(QString(direct->GetErrorString()).contains("damaged DICOM file"),
    direct->GetErrorString());
  QVERIFY(QDir(QDir::tempPath()).entryList({ "tarnel-series-*" }).isEmpty());
}

void vtkToolkitBridgeTest::examplesData()
{
  const QString data = ITK_EXAMPLES_DATA;
  if (!QFile::exists(data + "/BrainProtonDensity3Slices.mha"))
  {
    QSKIP("insighttoolkit5-examples is not installed");
  }
  // Values computed independently from the raw files.
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> mha =
    Read(data + "/BrainProtonDensity3Slices.mha", true);
  QCOMPARE(QString(mha->GetErrorString()), QString());
  int dims[3];
  mha->GetOutput()->GetDimensions(dims);
  QCOMPARE(dims[0], 181);
  QCOMPARE(dims[1], 217);
  QCOMPARE(dims[2], 3);
  vtkDataArray* scalars = mha->GetOutput()->GetPointData()->GetScalars();
  QCOMPARE(Sum(scalars), 14725708.0);
  QCOMPARE(scalars->GetComponent(181 * 217 + 1000, 0), 3.0);
  QCOMPARE(scalars->GetComponent(2 * 181 * 217 + 90 * 181 + 100, 0), 186.0);
  const double mhaMatrix[12] = { -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0 };
  QVERIFY(MatrixMatches(mha->GetIjkToRasMatrix(), mhaMatrix, 1e-9));

  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> nii =
    Read(data + "/KmeansTest_T1UCharRaw.nii.gz", true);
  QCOMPARE(QString(nii->GetErrorString()), QString());
  nii->GetOutput()->GetDimensions(dims);
  QCOMPARE(dims[0], 128);
  QCOMPARE(dims[1], 128);
  QCOMPARE(dims[2], 62);
  QCOMPARE(nii->GetNativeScalarType(), VTK_SHORT);
  scalars = nii->GetOutput()->GetPointData()->GetScalars();
  QCOMPARE(Sum(scalars), 19533798.0);
  QCOMPARE(scalars->GetComponent(128 * 128 * 31 + 64 * 128 + 64, 0), 97.0);
  // NIfTI is RAS already: the sform/qform of the file.
  const double niiMatrix[12] = { -2, 0, 0, 0, 0, 0, 3, -254, 0, 2, 0, 0 };
  QVERIFY(MatrixMatches(nii->GetIjkToRasMatrix(), niiMatrix, 1e-4));
}

void vtkToolkitBridgeTest::relativeFileNames()
{
  // Headers named without a folder find their data files in the current folder.
  const QString data = ITK_EXAMPLES_DATA;
  if (!QFile::exists(data + "/BrainProtonDensitySliceBorder20.mhd"))
  {
    QSKIP("insighttoolkit5-examples is not installed");
  }
  const QString previous = QDir::currentPath();
  QVERIFY(QDir::setCurrent(data));
  QStringList errors;
  for (const char* name : { "BrainProtonDensitySliceBorder20.mhd",
         "BrainProtonDensitySliceBorder20DirectionPlus30.mhd", "BrainProtonDensity3Slices.mha",
         "BrainProtonDensitySliceBorder20.nhdr" })
  {
    vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(name, true);
    if (QString(reader->GetErrorString()) != QString() ||
      reader->GetOutput()->GetNumberOfPoints() == 0)
    {
      errors << QString(name) + ": " + reader->GetErrorString();
    }
  }
  QDir::setCurrent(previous);
  QVERIFY2(errors.isEmpty(), qPrintable(errors.join("; ")));
}

void vtkToolkitBridgeTest::examplesObliqueSlices()
{
  // The same rotated slice as MetaImage (compressed) and NRRD (raw): both
  // readers agree on pixels and geometry.
  const QString data = ITK_EXAMPLES_DATA;
  const QString mhd = data + "/BrainProtonDensitySliceBorder20DirectionPlus30.mhd";
  const QString nhdr = data + "/BrainProtonDensitySliceBorder20DirectionPlus30.nhdr";
  if (!QFile::exists(mhd) || !QFile::exists(nhdr))
  {
    QSKIP("insighttoolkit5-examples is not installed");
  }
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> a = Read(mhd, true);
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> b = Read(nhdr, true);
  vtkNew<vtkNrrdBridgeNRRDReader> c;
  c->SetFileName(Utf8(nhdr).constData());
  c->Update();
  QCOMPARE(QString(a->GetErrorString()), QString());
  QCOMPARE(QString(b->GetErrorString()), QString());
  QVERIFY(SameValues(a->GetOutput()->GetPointData()->GetScalars(),
    b->GetOutput()->GetPointData()->GetScalars()));
  QVERIFY(SameValues(b->GetOutput()->GetPointData()->GetScalars(),
    c->GetOutput()->GetPointData()->GetScalars()));
  QVERIFY(MatricesClose(a->GetIjkToRasMatrix(), b->GetIjkToRasMatrix(), 1e-5));
  QVERIFY(MatricesClose(b->GetIjkToRasMatrix(), c->GetIjkToRasMatrix(), 1e-9));
  const double expected[12] = { -0.866025, 0.5, 0, 0, -0.5, -0.866025, 0, 0, 0, 0, 1, 0 };
  QVERIFY(MatrixMatches(a->GetIjkToRasMatrix(), expected, 1e-5));
}

void vtkToolkitBridgeTest::niftiGeometryRefused_data()
{
  // Byte offset of a float of the NIfTI-1 header and the value put there.
  QTest::addColumn<int>("offset");
  QTest::addColumn<float>("value");
  QTest::addColumn<bool>("refused");
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  QTest::newRow("unchanged") << -1 << 0.0f << false;
  QTest::newRow("large but sensible srow") << 280 << 5e5f << false;
  QTest::newRow("pixdim[1] NaN") << 80 << nan << true;
  QTest::newRow("pixdim[3] inf") << 88 << inf << true;
  QTest::newRow("pixdim[2] 1e30") << 84 << 1e30f << true;
  QTest::newRow("quatern_b NaN") << 256 << nan << true;
  QTest::newRow("quatern_d -inf") << 264 << -inf << true;
  QTest::newRow("qoffset_z 1e30") << 276 << 1e30f << true;
  QTest::newRow("srow_x[0] 1e30") << 280 << 1e30f << true;
  QTest::newRow("srow_y[1] inf") << 300 << inf << true;
  QTest::newRow("srow_z[3] NaN") << 324 << nan << true;
}

void vtkToolkitBridgeTest::niftiGeometryRefused()
{
  QFETCH(int, offset);
  QFETCH(float, value);
  QFETCH(bool, refused);
  // A valid 3 x 3 x 3 file written here, then one header value replaced.
  const QString valid = this->path("valid.nii");
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(3, 3, 3);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  image->GetPointData()->GetScalars()->Fill(7);
  vtkNew<vtkToolkitBridgeImageWriter> writer;
  writer->SetInputData(image);
  writer->SetFileName(Utf8(valid).constData());
  writer->Write();
  QVERIFY2(writer->GetWriteSucceeded(), writer->GetErrorString());
  QByteArray content = ReadFile(valid);
  QVERIFY(content.size() > 348);
  int headerSize = 0;
  std::memcpy(&headerSize, content.constData(), 4);
  QCOMPARE(headerSize, 348); // written in this machine's byte order
  if (offset >= 0)
  {
    std::memcpy(content.data() + offset, &value, 4);
  }
  const QString file = this->path("crafted.nii");
  WriteFile(file, content);

  std::string why;
  QCOMPARE(vtkToolkitBridgeImageFileChecker::CheckNiftiHeader(Utf8(file).constData(), why), !refused);
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(file, true);
  const QString error = reader->GetErrorString();
  if (refused)
  {
    QVERIFY(QString::fromStdString(why).contains("geometry value that is not a finite number"));
    QVERIFY2(error.contains("geometry value that is not a finite number"), qPrintable(error));
    QCOMPARE(reader->GetOutput()->GetNumberOfPoints(), vtkIdType(0));
  }
  else
  {
    QCOMPARE(error, QString());
    QCOMPARE(reader->GetOutput()->GetNumberOfPoints(), vtkIdType(27));
    QCOMPARE(reader->GetOutput()->GetScalarComponentAsDouble(1, 1, 1, 0), 7.0);
  }
  // The header beside an Analyze-style image is the one checked.
  WriteFile(this->path("pair.hdr"), content.left(348));
  WriteFile(this->path("pair.img"), content.mid(352));
  QCOMPARE(vtkToolkitBridgeImageFileChecker::CheckNiftiHeader(Utf8(this->path("pair.img")).constData(), why),
    !refused);
}

void vtkToolkitBridgeTest::badFiles_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("reason");
  QTest::newRow("missing file") << "missing.nrrd" << QByteArray() << "file not found";
  QTest::newRow("not an image") << "notes.txt" << QByteArray("just some text\n") << "no image reader";
  QTest::newRow("empty nii") << "empty.nii" << QByteArray("") << "";
  QTest::newRow("MetaImage claiming a huge image")
    << "huge.mha"
    << QByteArray("ObjectType = Image\nNDims = 3\nDimSize = 100000 100000 100000\n"
                  "ElementType = MET_UCHAR\nElementDataFile = LOCAL\n0123456789")
    << "can hold at most";
  QTest::newRow("MetaImage with a short data file")
    << "short.mhd"
    << QByteArray("ObjectType = Image\nNDims = 3\nDimSize = 64 64 64\n"
                  "ElementType = MET_SHORT\nElementDataFile = short.raw\n")
    << "can hold at most";
  QTest::newRow("NRRD claiming a huge image")
    << "huge.nrrd"
    << QByteArray("NRRD0004\ntype: float\ndimension: 3\nsizes: 90000 90000 90000\n"
                  "endian: little\nencoding: raw\n\n0123")
    << "bytes of data but the header needs";
}

void vtkToolkitBridgeTest::badFiles()
{
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);
  QFETCH(QString, reason);
  const QString file = this->path(fileName);
  if (fileName != "missing.nrrd")
  {
    WriteFile(file, content);
  }
  if (fileName == "short.mhd")
  {
    WriteFile(this->path("short.raw"), QByteArray(1000, '\1'));
  }
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(file);
  const QString error = reader->GetErrorString();
  QVERIFY2(!error.isEmpty(), "a bad file was read without error");
  QVERIFY2(error.contains(reason), qPrintable(error));
  QCOMPARE(reader->GetOutput()->GetNumberOfPoints(), vtkIdType(0));
}

void vtkToolkitBridgeTest::fuzz_data()
{
  AddFuzzRows({ "fuzz.nii", "fuzz.nii.gz", "fuzz.mha", "fuzzc.mha", "fuzz.nrrd", "fuzz.png",
                "fuzz.jpg", "fuzz.tif", "fuzz.bmp", "CT_small.dcm", "MR_small_RLE.dcm",
                "JPEG-lossy.dcm" },
    { 0.0, 0.05, 0.2, 0.4, 0.6, 0.8, 0.97 });
}

void vtkToolkitBridgeTest::fuzz()
{
  QFETCH(QString, fixture);
  QFETCH(QString, damage);
  QFETCH(double, where);
  QDir(this->Dir.path()).mkdir("fuzz-sources");
  QString source = this->path("fuzz-sources/" + fixture);
  if (fixture.endsWith(".dcm"))
  {
    source = QString(PYDICOM_TEST_FILES) + "/" + fixture;
    if (!QFile::exists(source))
    {
      QSKIP("python3-pydicom is not installed");
    }
  }
  else if (!QFile::exists(source))
  {
    const bool png = fixture.endsWith(".png") || fixture.endsWith(".jpg") ||
      fixture.endsWith(".tif") || fixture.endsWith(".bmp");
    vtkSmartPointer<vtkImageData> image = MakeImage(VTK_SHORT, 1, 9, 8, png ? 1 : 5);
    if (png)
    {
      image = MakeImage(VTK_UNSIGNED_CHAR, 1, 9, 8, 1);
    }
    vtkNew<vtkToolkitBridgeImageWriter> writer;
    writer->SetInputData(image);
    writer->SetFileName(Utf8(source).constData());
    writer->SetIJKToRASMatrix(ObliqueMatrix());
    writer->SetUseCompression(fixture.startsWith("fuzzc") || fixture.endsWith(".gz") ||
      fixture.endsWith(".nrrd"));
    QVERIFY(writer->Write());
  }
  const QByteArray content = Damaged(ReadFile(source), damage, where);
  QVERIFY(!content.isEmpty() || where == 0.0);
  QDir(this->Dir.path()).mkdir("fuzz");
  const QString file = this->path("fuzz/damaged-" + fixture);
  WriteFile(file, content);
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(file, false, true);
  const QString error = reader->GetErrorString();
  vtkImageData* output = reader->GetOutput();
  if (error.isEmpty())
  {
    QVERIFY(output->GetPointData()->GetScalars());
    QCOMPARE(output->GetPointData()->GetScalars()->GetNumberOfTuples(),
      output->GetNumberOfPoints());
  }
  else
  {
    QCOMPARE(output->GetNumberOfPoints(), vtkIdType(0));
  }
}

QTEST_APPLESS_MAIN(vtkToolkitBridgeTest)
#include "vtkToolkitBridgeTest.moc"
