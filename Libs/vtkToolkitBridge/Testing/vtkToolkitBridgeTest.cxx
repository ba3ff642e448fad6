/*
 * Exercises the ITK bridge's image reader, writer, factory registration and file checker by
 * writing images or assembling file bytes by hand, reading them back, and comparing voxels,
 * matrices, header keys and error texts with values known beforehand. Qt Test drives the slots in
 * the order they are declared, and a slot with a "_data" partner runs once per row of that table.
 * The slots share one temporary folder, the TMPDIR variable and ITK's process-wide factory list,
 * so the check of on-demand loading has to come before tests that load more formats. Reads that
 * might block or end the process go through a child process with a time limit. A refused file must
 * give both a reason and an empty output, so many tests check the two together.
 */
#include <vtkNrrdBridgeNRRDReader.h>
#include <vtkNrrdBridgeNRRDWriter.h>
#include <vtkToolkitBridgeArchetypeImageSeriesScalarReader.h>
#include <vtkToolkitBridgeArchetypeImageSeriesVectorReader.h>
#include <vtkToolkitBridgeImageFileChecker.h>
#include <vtkToolkitBridgeImageIOFactoryRegistration.h>
#include <vtkToolkitBridgeImageWriter.h>

#include <vtkDoubleArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkOutputWindow.h>

#include "vtkBoundedChildProcess.h"
#include "tarnelGzipZeroTail.h"
#include "vtkNrrdBridgeTestUtilities.h"
#include "tarnelNiftiFixture.h"
#include "vtkToolkitBridgeTestUtilities.h"

#include <itkObjectFactoryBase.h>

#include <QDataStream>
#include <QDir>

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include <sys/stat.h>

using namespace vtkNrrdBridgeTestUtilities;
using namespace vtkToolkitBridgeTestUtilities;

namespace
{
// Returns the bytes by value. A pointer taken with constData() on the result is valid only until
// the end of the full expression, so it must be used inside the call it is passed to and not kept
// in a variable.
QByteArray Utf8(const QString& text)
{
  return text.toUtf8();
}

// Adds up the components of the tuples from begin up to, but not including, end; a negative end
// stands for the whole array. In a series of 16 x 16 slices, Sum(scalars, 256, 512) covers the
// second slice. The inputs compared with it are whole numbers, whose sums a double holds exactly
// at these sizes, so callers can compare without a tolerance.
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

/// A zlib stream of \a data.
QByteArray Zlib(const QByteArray& data)
{
  // The length Qt puts in front takes four bytes; what remains starts at the zlib header, the form
  // that compressed MetaImage data has in the rows built from it.
  return qCompress(data).mid(4); // qCompress puts the length first
}

/// An image whose voxels do not compress much.
vtkSmartPointer<vtkImageData> NoisyImage(int type, int nx, int ny, int nz, unsigned seed)
{
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(nx, ny, nz);
  image->AllocateScalars(type, 1);
  // The output of std::mt19937 for a given seed is fixed by the C++ standard, so a seed gives the
  // same voxels on each run and platform, and the sizes of the compressed files stay comparable.
  std::mt19937 random(seed);
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  for (vtkIdType i = 0; i < scalars->GetNumberOfTuples(); ++i)
  {
    // Values run from 0 to 199, so they fit unsigned char as well as short, and carry about 7.6
    // random bits each. That sets a floor under the compressed size, which the tests that cut or
    // limit files depend on.
    scalars->SetComponent(i, 0, static_cast<double>(random() % 200));
  }
  return image;
}

/// Writes the files of a case into its folder: name -> content, "<fifo>" for
/// a FIFO; false when one could not be made.
bool WriteCaseFiles(const QString& folder, const QVariantMap& files)
{
  for (auto it = files.begin(); it != files.end(); ++it)
  {
    const QString path = folder + "/" + it.key();
    // A file or FIFO left under this name has to go first: mkfifo fails when the name exists, and
    // writing to an old FIFO would block until something reads from it.
    QFile::remove(path);
    // mkfifo returns 0 on success, hence the comparison. Opening such a FIFO for reading waits for
    // a writer that does not come here, so a reader that does not test the file type first would
    // hang.
    const bool made = it.value().toByteArray() == "<fifo>" ? mkfifo(path.toUtf8().constData(), 0600) == 0
                                                           : WriteFile(path, it.value().toByteArray());
    if (!made)
    {
      return false;
    }
  }
  return true;
}

// Compares the upper three rows of the matrix with twelve values given row by row; the fourth row
// is not looked at. Index 7 gives row 7 / 4 = 1 and column 7 % 4 = 3, the translation along the
// second world axis.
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
} // namespace

// One object of this class serves the whole run, so files written by one slot are still there for
// the next. Rows therefore use names of their own, or remove or overwrite the old file before
// using a name again.
class vtkToolkitBridgeTest : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase();
  void onDemandFormats();
  void roundTrip_data();
  void roundTrip();
  void nrrdBridgeInterplay();
  void writerKeepsExistingFileOnFailure();
  void writerTellsWhatTheFormatLoses_data();
  void writerTellsWhatTheFormatLoses();
  void writerKeepsTheDataFilesOfOtherImages();
  void fileReplacedBetweenHeaderAndData();
  void fourDimensionalImage();
  void niftiVectorsAlongTheFifthAxis_data();
  void niftiVectorsAlongTheFifthAxis();
  void niftiVoxels_data();
  void niftiVoxels();
  void centeredOriginAndScalarType();
  void scalarReaderRefusesVectors();
  void numberedSeries();
  void dicomFiles_data();
  void dicomFiles();
  void dicomLibraryFailureIsReported();
  void dicomSeries();
  void dicomSeriesWithDamagedNeighbour();
  void dicomPixelDataShorterThanTheImage();
  void dicomSeriesWithADamagedSlice();
  void dicomJpeg2000TileSize_data();
  void dicomJpeg2000TileSize();
  void dicomJpeg2000EachFrameChecked_data();
  void dicomJpeg2000EachFrameChecked();
  void examplesData();
  void relativeFileNames();
  void examplesObliqueSlices();
  void niftiGeometryRefused_data();
  void niftiGeometryRefused();
  void niftiSizesAndScalingRefused_data();
  void niftiSizesAndScalingRefused();
  void dicomGeometryThatMakesNoVolume_data();
  void dicomGeometryThatMakesNoVolume();
  void metaImageDataFileOutsideItsFolder();
  void badFiles_data();
  void badFiles();
  void compressedNiftiNamedAsPlain();
  void fuzz_data();
  void fuzz();
  void hostileMetaImageFiles_data();
  void hostileMetaImageFiles();
  void truncatedCompressedNifti_data();
  void truncatedCompressedNifti();
  void truncatedImageFiles_data();
  void truncatedImageFiles();
  void longCompressedTailIsNotReadThrough_data();
  void longCompressedTailIsNotReadThrough();
  void niftiDataOffsetRefused_data();
  void niftiDataOffsetRefused();
  void nifti2ReadsAsNifti1_data();
  void nifti2ReadsAsNifti1();
  void nifti2Refused_data();
  void nifti2Refused();
  void writerKeepsOldFilesWhenDiskIsFull_data();
  void writerKeepsOldFilesWhenDiskIsFull();

private:
  /// Reads \a file in a child process with a time limit: it must end
  /// normally; \a points and \a error are what the reader gave.
  bool ReadBounded(const QString& file, vtkIdType& points, QString& error);
  // Created with the test object and deleted from disk with it. Code that copies into it must
  // remove an old copy first where a name can repeat, since QFile::copy does not overwrite.
  QTemporaryDir Dir;
  // Joins the name to the folder and creates nothing, so a subfolder has to be made with mkdir or
  // mkpath before a file is written into it.
  QString path(const QString& name) const { return this->Dir.filePath(name); }
};

void vtkToolkitBridgeTest::initTestCase()
{
  // Qt Test calls this slot once before the others. When it fails, the tests are not run, which is
  // right here because they need the folder.
  QVERIFY(this->Dir.isValid());
  // The temporary files of the reads made here (the NIfTI-1 forms of
  // NIfTI-2 files, counted by the tests) apart from other processes'.
  QVERIFY(QDir(this->Dir.path()).mkpath("tmp"));
  // On Unix, QDir::tempPath() looks TMPDIR up when it is called, so from here on it names a folder
  // that belongs to this run. Tests that count leftover "tarnel-nifti2-*" and "tarnel-series-*"
  // entries would otherwise also see those of other processes.
  qputenv("TMPDIR", this->path("tmp").toUtf8());
  // Many tests provoke reader errors on purpose. They are judged by GetErrorString(), so VTK's own
  // message display is not needed.
  vtkOutputWindow::GetInstance()->SetDisplayModeToNever();
}

// Must run first: the common formats are read and written without loading
// the module of the other formats (nor the DICOM and HDF5 libraries); the
// first file of another format loads it.
void vtkToolkitBridgeTest::onDemandFormats()
{
  // The registration flag belongs to the process. This holds only if nothing before this slot has
  // asked for a format of the on-demand module.
  QVERIFY(!vtkToolkitBridgeImageIOFactoryRegistration::AreOnDemandFactoriesRegistered());
  vtkSmartPointer<vtkImageData> image = MakeImage(VTK_SHORT, 1, 4, 3, 2);
  // Captures the image by reference, so it must not outlive this function. It serves both for the
  // common formats and, after the module is loaded, for the VTK format.
  auto writeAndRead = [this, &image](const char* name) { WriteAndRead(image, this->path(name)); };
  for (const char* name : { "common.nrrd", "common.nii.gz", "common.mha" })
  {
    writeAndRead(name);
  }
  // Asked again after real reads and writes, because a lookup that fell through the common formats
  // would have loaded the module by now. The library checks that follow look at what the process
  // has mapped, independently of the flag.
  QVERIFY(!vtkToolkitBridgeImageIOFactoryRegistration::AreOnDemandFactoriesRegistered());
  QVERIFY(!LibraryLoaded("libvtkToolkitBridgeOnDemandFormats"));
  QVERIFY(!LibraryLoaded("libgdcm"));
  QVERIFY(!LibraryLoaded("libhdf5"));

  // A format of the module: loaded for the write, the order of the formats kept.
  vtkNew<vtkToolkitBridgeImageWriter> writer;
  // The question alone is enough to load the module: the flag is checked right after it and
  // nothing has been written yet.
  QCOMPARE(writer->CanWriteFile(Utf8(this->path("other.vtk")).constData()), 1);
  QVERIFY(vtkToolkitBridgeImageIOFactoryRegistration::AreOnDemandFactoriesRegistered());
  QVERIFY(LibraryLoaded("libvtkToolkitBridgeOnDemandFormats"));
  writeAndRead("other.vtk");
  // The formats in the order of every Tarnel process, the library's before the
  // module's, each once.
  const QStringList order = { "MetaImageIOFactory", "NiftiImageIOFactory", "NrrdImageIOFactory", "BMPImageIOFactory",
    "BioRadImageIOFactory", "GDCMImageIOFactory", "GiplImageIOFactory", "HDF5ImageIOFactory", "JPEGImageIOFactory",
    "LSMImageIOFactory", "MGHImageIOFactory", "MINCImageIOFactory", "MRCImageIOFactory", "PNGImageIOFactory",
    "StimulateImageIOFactory", "TIFFImageIOFactory", "VTKImageIOFactory" };
  // The order is part of the behaviour: ITK asks the registered factories in turn and takes the
  // first image IO that accepts a file, so a changed order could give a file to another reader.
  QCOMPARE(RegisteredFactoryNames("ImageIOFactory"), order);
  // Registering everything again changes nothing.
  vtkToolkitBridgeImageIOFactoryRegistration::RegisterFactories();
  // A second registration that added its factories again would show up as repeated names in the
  // list compared next.
  QVERIFY(vtkToolkitBridgeImageIOFactoryRegistration::RegisterOnDemandFactories());
  QCOMPARE(RegisteredFactoryNames("ImageIOFactory"), order);
}

void vtkToolkitBridgeTest::roundTrip_data()
{
  // One row is one file format with a voxel type. The file names differ from row to row because
  // the folder is shared, and an empty metadata key means that no header entry is looked up.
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
  // NIfTI-1 headers store geometry as 32-bit floats, so the matrix comes back with about seven
  // significant digits. The tolerance is 1e-5 for these rows and 1e-9 for formats that keep more
  // digits.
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
  // Named by its header: the voxels of such a pair go to the .img file beside it, and the reader
  // has to find them from the .hdr name.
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

  // The three sizes differ, so an exchange of axes on the way out or back in changes the
  // dimensions and cannot pass unnoticed.
  vtkSmartPointer<vtkImageData> image = MakeImage(type, components, 5, 4, 3);
  vtkSmartPointer<vtkMatrix4x4> ijkToRas = ObliqueMatrix();
  // These formats keep no directions.
  const bool axisAligned = fileName.endsWith(".vtk") || fileName.endsWith(".gipl") || fileName.endsWith(".mrc");
  // A full oblique matrix would make the writer warn for these formats, while this test expects an
  // empty warning, so they get a matrix without rotation.
  if (axisAligned)
  {
    for (int i = 0; i < 3; ++i)
    {
      for (int j = 0; j < 3; ++j)
      {
        // Gives the diagonal -0.75, -0.75, 2.5. ITK works in LPS, where x and y have the opposite
        // sign of RAS, so this matrix is the identity direction there with spacings 0.75, 0.75 and
        // 2.5, and a format without directions loses nothing.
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
  // A warning would mean that the writer believes the format dropped something; the rows are
  // chosen so that nothing is lost.
  QCOMPARE(QString(writer->GetWarningString()), QString());

  // The second argument picks the scalar reader, which refuses images with several components, so
  // it is set just for the rows with one component.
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
  // The image data itself keeps unit spacing and a zero origin. The real geometry is held by the
  // matrices that the reader returns beside it, so code that looks only at the output image would
  // miss it.
  QCOMPARE(output->GetSpacing()[1], 1.0);
  QCOMPARE(output->GetOrigin()[0], 0.0);
  QVERIFY(SameValues(output->GetPointData()->GetScalars(), image->GetPointData()->GetScalars()));
  QVERIFY(MatricesClose(reader->GetIjkToRasMatrix(), ijkToRas, tolerance));
  vtkNew<vtkMatrix4x4> rasToIjk;
  vtkMatrix4x4::Invert(ijkToRas, rasToIjk);
  // Inverting the matrix enlarges small differences in its elements, so the inverse is allowed ten
  // times the tolerance.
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
      // A matrix column is the axis direction times its spacing. In the axis-aligned case column 0
      // is -1 * 0.75 = -0.75 and column 2 is 1 * 2.5 = 2.5; the direction carries the sign.
      QVERIFY(std::fabs(directions[r][c] * spacing[c] - ijkToRas->GetElement(r, c)) < tolerance);
    }
  }
  // Shows that header entries travel with the image and not just voxels and geometry. The presence
  // of the key is tested, not its value.
  if (!metadataKey.isEmpty())
  {
    QVERIFY2(reader->GetHeaderValue(Utf8(metadataKey).constData()), qPrintable(metadataKey));
  }
  // The question whether a file can be read has to agree with the read that has just worked.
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
    // The comparisons turn into 0 or 1, so volume 0 gets the zero vector and volume i the unit
    // vector of axis i - 1. Volume 2 is (0, 1, 0), which is looked up below as
    // "DWMRI_gradient_0002".
    gradients->InsertNextTuple3(i == 1, i == 2, i == 3);
    // Volume 0 is the unweighted one with b-value 0, the other three have 700.
    b->InsertNextValue(i ? 700.0 : 0.0);
  }
  vtkNew<vtkMatrix4x4> frame;
  // A new vtkMatrix4x4 is the identity. The four elements set here turn it into a quarter turn
  // about the third axis, which is not symmetric, so a transposed measurement frame would be
  // noticed.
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

  // Read without the scalar flag, since the four volumes arrive as four components per voxel.
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(file);
  QCOMPARE(QString(reader->GetErrorString()), QString());
  QCOMPARE(reader->GetNumberOfComponents(), 4);
  QVERIFY(SameValues(reader->GetOutput()->GetPointData()->GetScalars(), image->GetPointData()->GetScalars()));
  QVERIFY(MatricesClose(reader->GetIjkToRasMatrix(), ObliqueMatrix(), 1e-9));
  // The frame is a matrix of its own beside the image geometry; its elements are 0, 1 and -1, so a
  // far tighter tolerance than for the oblique matrix is enough.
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
  // This writer accepts either direction of the matrix. The other tests pass IJK to RAS; here the
  // inverse goes in, and the NRRD reader must still find the oblique matrix.
  vtkMatrix4x4::Invert(ObliqueMatrix(), rasToIjk);
  itkWriter->SetRasToIJKMatrix(rasToIjk);
  itkWriter->SetUseCompression(true);
  QVERIFY(itkWriter->Write());
  vtkNew<vtkNrrdBridgeNRRDReader> nrrd;
  nrrd->SetFileName(Utf8(itkFile).constData());
  nrrd->Update();
  QCOMPARE(QString(nrrd->GetErrorString()), QString());
  QVERIFY(SameValues(nrrd->GetOutput()->GetPointData()->GetScalars(), image->GetPointData()->GetScalars()));
  QVERIFY(MatricesClose(nrrd->GetIjkToRasMatrix(), ObliqueMatrix(), 1e-9));
}

void vtkToolkitBridgeTest::writerKeepsExistingFileOnFailure()
{
  const QString file = this->path("keep.nii.gz");
  // The old content is no valid image on purpose: a few known bytes make it plain whether the file
  // was touched.
  QVERIFY(WriteFile(file, "original"));
  vtkNew<vtkToolkitBridgeImageWriter> writer;
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(3, 3, 3);
  // The voxels stay uninitialised. That does no harm here because the test looks at success,
  // messages and files and does not compare voxel values.
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  writer->SetInputData(image);
  writer->SetFileName(Utf8(file).constData());
  vtkNew<vtkMatrix4x4> singular;
  // With every element zero the determinant is 0 and there is no inverse, so no geometry can be
  // derived for the file and the write has to stop.
  singular->Zero();
  writer->SetIJKToRASMatrix(singular);
  writer->Write();
  QVERIFY(!writer->GetWriteSucceeded());
  QVERIFY(QString(writer->GetErrorString()).contains("singular"));
  QCOMPARE(ReadFile(file), QByteArray("original"));
  // An unknown extension: no writer.
  writer->SetIJKToRASMatrix(nullptr);
  // The singular matrix was taken out just before, so that the next failure can come from the file
  // name alone.
  writer->SetFileName(Utf8(this->path("x.unknown")).constData());
  QCOMPARE(writer->CanWriteFile(writer->GetFileName()), 0);
  writer->Write();
  QVERIFY(QString(writer->GetErrorString()).contains("no image writer"));
  // A successful write replaces the file and leaves no temporary behind.
  writer->SetFileName(Utf8(file).constData());
  writer->Write();
  // The same writer object works again after two failures, which shows that an earlier error does
  // not stick to it.
  QVERIFY(writer->GetWriteSucceeded());
  QVERIFY(ReadFile(file) != QByteArray("original"));
  // Lists the names that begin with a dot, folders included, in the top level of the test folder.
  // A temporary left by the failed or the successful write under such a name would appear here.
  QCOMPARE(QDir(this->Dir.path()).entryList({ ".*" }, QDir::Hidden | QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
    QStringList());
}

void vtkToolkitBridgeTest::writerTellsWhatTheFormatLoses_data()
{
  // Rows pair a format with a geometry. The names starting with "lost" and "kept" only keep the
  // files apart in the listing; the warning and error columns decide what is expected.
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<int>("components");
  // "oblique", "ras" (axes of RAS), "sagittal slice", "sheared" (an oblique
  // volume scaled along one world axis)
  QTest::addColumn<QString>("geometry");
  QTest::addColumn<QString>("warning"); // what the writer says the file lost
  QTest::addColumn<QString>("error");   // why it refused the write, empty when written

  QTest::newRow("vtk oblique") << "lost.vtk" << 1 << "oblique"
                               << "orientation"
                               << "";
  // Identity in RAS looks harmless but is a half turn about z in LPS, where x and y change sign. A
  // format without directions would load it with -1, -1 on the diagonal, so the warning is due.
  QTest::newRow("vtk in RAS axes (mirrored)") << "lost.vtk" << 1 << "ras"
                                              << "orientation"
                                              << "";
  QTest::newRow("gipl in RAS axes") << "lost.gipl" << 1 << "ras"
                                    << "orientation"
                                    << "";
  QTest::newRow("mrc oblique") << "lost.mrc" << 1 << "oblique"
                               << "orientation"
                               << "";
  // A warning is not enough here: two of three values per voxel would be gone, so the write itself
  // has to fail.
  QTest::newRow("gipl vector") << "lost.gipl" << 3 << "ras"
                               << ""
                               << "1 value(s) per voxel and the image has 3";
  QTest::newRow("nrrd oblique") << "kept.nrrd" << 1 << "oblique"
                                << ""
                                << "";
  QTest::newRow("nii.gz oblique") << "kept.nii.gz" << 1 << "oblique"
                                  << ""
                                  << "";
  QTest::newRow("mha vector oblique") << "kept.mha" << 3 << "oblique"
                                      << ""
                                      << "";
  // A slice with a single voxel along the first axis. Its direction along that axis cannot be
  // derived from voxels and must still survive the file.
  QTest::newRow("nii.gz sagittal slice") << "kept.nii.gz" << 1 << "sagittal slice"
                                         << ""
                                         << "";
  QTest::newRow("h5 oblique") << "kept.h5" << 1 << "oblique"
                              << ""
                              << "";
  // NIfTI is expected to warn for skewed axes, while the NRRD and MetaImage rows below keep the
  // same matrix without a warning.
  QTest::newRow("nii.gz sheared") << "lost.nii.gz" << 1 << "sheared"
                                  << "orientation"
                                  << "";
  QTest::newRow("nrrd sheared") << "kept.nrrd" << 1 << "sheared"
                                << ""
                                << "";
  QTest::newRow("mha sheared") << "kept.mha" << 1 << "sheared"
                               << ""
                               << "";
}

// Some formats take any image and keep less of it: a file that would load
// mirrored or rotated is written with a warning, one that would lose voxel
// values is not written (the old file stays).
void vtkToolkitBridgeTest::writerTellsWhatTheFormatLoses()
{
  QFETCH(QString, fileName);
  QFETCH(int, components);
  QFETCH(QString, geometry);
  QFETCH(QString, warning);
  QFETCH(QString, error);

  // The sagittal slice has 1 x 4 x 6 voxels, the other images 5 x 4 x 3.
  const bool slice = geometry == "sagittal slice";
  vtkSmartPointer<vtkImageData> image = MakeImage(VTK_SHORT, components, slice ? 1 : 5, 4, slice ? 6 : 3);
  vtkSmartPointer<vtkMatrix4x4> ijkToRas = ObliqueMatrix();
  if (geometry == "sheared")
  {
    for (int c = 0; c < 3; ++c)
    {
      // Doubling one row of the matrix stretches the volume along a world axis, after which its
      // columns are no longer at right angles. Columns (0.8, 0.6) and (-0.6, 0.8) have the product
      // 0; stretched to (0.8, 1.2) and (-0.6, 1.6) it is 1.44.
      ijkToRas->SetElement(1, c, 2.0 * ijkToRas->GetElement(1, c));
    }
  }
  else if (geometry != "oblique")
  {
    // Reached for "ras" and for "sagittal slice": unit axes with the origin at (3, -4, 5).
    ijkToRas->Identity();
    ijkToRas->SetElement(0, 3, 3.0);
    ijkToRas->SetElement(1, 3, -4.0);
    ijkToRas->SetElement(2, 3, 5.0);
  }
  const QString file = this->path(fileName);
  QFile::remove(file);
  // Planted before each write so that a refusal can be told from a write that removed or emptied
  // the file.
  QVERIFY(WriteFile(file, "old file"));
  vtkNew<vtkToolkitBridgeImageWriter> writer;
  writer->SetInputData(image);
  writer->SetFileName(Utf8(file).constData());
  writer->SetIJKToRASMatrix(ijkToRas);
  // The result is not tested on this line because some rows expect a refusal; the branches below
  // decide.
  writer->Write();
  if (!error.isEmpty())
  {
    QVERIFY(!writer->GetWriteSucceeded());
    QVERIFY2(QString(writer->GetErrorString()).contains(error), writer->GetErrorString());
    QCOMPARE(ReadFile(file), QByteArray("old file"));
    return;
  }
  QVERIFY2(writer->GetWriteSucceeded(), writer->GetErrorString());
  QCOMPARE(QString(writer->GetErrorString()), QString());
  const QString told = writer->GetWarningString();
  if (warning.isEmpty())
  {
    QCOMPARE(told, QString());
  }
  else
  {
    // The whole sentence is compared, so a change of the writer's wording has to be made here too.
    QCOMPARE(told, "the file format of " + fileName + " does not keep the image's " + warning);
  }
  // What is told agrees with what a reader finds in the file.
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(file, components == 1);
  QCOMPARE(QString(reader->GetErrorString()), QString());
  QVERIFY(SameValues(reader->GetOutput()->GetPointData()->GetScalars(), image->GetPointData()->GetScalars()));
  // Works in both directions: without a warning the matrix must come back, and with a warning it
  // must really differ. A format that starts to keep its orientation would fail here until its
  // warning is dropped.
  QCOMPARE(MatricesClose(reader->GetIjkToRasMatrix(), ijkToRas, 1e-4), warning.isEmpty());
}

// A NRRD header and a MetaImage header of one name both keep their data in
// <name>.raw: saving one must not overwrite the other's voxels.
void vtkToolkitBridgeTest::writerKeepsTheDataFilesOfOtherImages()
{
  QDir folder(this->path("pairs"));
  QVERIFY(folder.mkpath("."));
  vtkSmartPointer<vtkImageData> first = MakeImage(VTK_SHORT, 1, 5, 4, 3);
  vtkSmartPointer<vtkImageData> second = MakeImage(VTK_SHORT, 1, 4, 4, 2);
  // Returns an empty string for success and the writer's message otherwise, so one comparison
  // checks the outcome and shows the reason when it is wrong. Compression is off so that both
  // header formats choose the plain .raw name.
  auto write = [&folder](vtkImageData* image, const QString& name) {
    vtkNew<vtkToolkitBridgeImageWriter> writer;
    writer->SetInputData(image);
    writer->SetFileName(Utf8(folder.filePath(name)).constData());
    writer->SetUseCompression(false);
    writer->Write();
    return writer->GetWriteSucceeded() ? QString() : QString(writer->GetErrorString());
  };
  // Reads the named file alone, as scalars. Any reader error counts as not read back, even if some
  // voxels were delivered.
  auto readsBack = [&folder](const QString& name, vtkImageData* image) {
    vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(folder.filePath(name), true, true);
    return QString(reader->GetErrorString()).isEmpty() &&
           SameValues(reader->GetOutput()->GetPointData()->GetScalars(), image->GetPointData()->GetScalars());
  };

  QCOMPARE(write(first, "pair.mhd"), QString());
  // Confirms the premise of the test: the MetaImage header does put its voxels in pair.raw.
  QVERIFY(QFile::exists(folder.filePath("pair.raw")));
  // Kept to compare byte for byte after the refused write. The second image has other dimensions,
  // so its data could not pass for the first.
  const QByteArray firstData = ReadFile(folder.filePath("pair.raw"));
  // The other header of the name is refused and nothing of it is left.
  QCOMPARE(write(second, "pair.nhdr"), "WriteData: cannot write " + folder.filePath("pair.nhdr") +
                                         ": its data file pair.raw would replace the data of pair.mhd in the same "
                                         "folder");
  QVERIFY(!QFile::exists(folder.filePath("pair.nhdr")));
  QCOMPARE(ReadFile(folder.filePath("pair.raw")), firstData);
  // The header and its data still belong together after the refusal, which the bytes of the .raw
  // file alone would not show.
  QVERIFY(readsBack("pair.mhd", first));
  // The image saved again over its own files: its data file is its own.
  QCOMPARE(write(second, "pair.mhd"), QString());
  // The second image is smaller than the first, so the read would fail if header and data came
  // from different writes.
  QVERIFY(readsBack("pair.mhd", second));
  // A data file that no header names is no one's.
  QVERIFY(QFile::remove(folder.filePath("pair.mhd")));
  // The .raw file is still on disk at this point, but without a header that names it there is no
  // owner to protect and the write may replace it.
  QCOMPARE(write(first, "pair.nhdr"), QString());
  QVERIFY(readsBack("pair.nhdr", first));
  // And the other way round.
  QVERIFY(!write(second, "pair.mhd").isEmpty());
  // A refused write must not leave a header behind, since that header would point at voxels of
  // another image.
  QVERIFY(!QFile::exists(folder.filePath("pair.mhd")));
  QVERIFY(readsBack("pair.nhdr", first));
  // Hidden entries and folders are listed too, so a temporary left by one of the refused writes
  // would break the comparison. The listing is sorted by name, which fixes the order of the
  // expected list.
  QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
    QStringList({ "pair.nhdr", "pair.raw" }));
}

void vtkToolkitBridgeTest::fileReplacedBetweenHeaderAndData()
{
  const QString file = this->path("replaced.mha");
  // Writes a cube of the given edge length under the same name, replacing the file before it.
  auto write = [&](int size) {
    vtkSmartPointer<vtkImageData> image = MakeImage(VTK_SHORT, 1, size, size, size);
    vtkNew<vtkToolkitBridgeImageWriter> writer;
    writer->SetInputData(image);
    writer->SetFileName(Utf8(file).constData());
    return writer->Write() != 0;
  };
  QVERIFY(write(3));
  // The reader is used directly instead of through Read(), because the test has to act between the
  // header pass and the voxel pass.
  vtkNew<vtkToolkitBridgeArchetypeImageSeriesScalarReader> reader;
  reader->SetArchetype(Utf8(file).constData());
  // The header pass sees 3 x 3 x 3 shorts, 54 bytes. The file that replaces it holds 6 x 6 x 6
  // shorts, 432 bytes, which would run past a buffer of the first size.
  reader->UpdateInformation();
  QVERIFY(write(6)); // larger than the buffer sized from the first header
  reader->Update();
  QVERIFY2(QString(reader->GetErrorString()).contains("changed"), reader->GetErrorString());
  // A refusal leaves no points, so a caller cannot mistake a half-filled buffer for an image.
  QCOMPARE(reader->GetOutput()->GetNumberOfPoints(), vtkIdType(0));
}

void vtkToolkitBridgeTest::fourDimensionalImage()
{
  // A fourth axis (here time) becomes the components, interleaved per voxel,
  // as the NRRD bridge reads it too.
  QByteArray content("NRRD0004\ntype: short\ndimension: 4\nsizes: 2 2 1 3\n"
                     "kinds: domain domain domain time\nendian: little\nencoding: raw\n"
                     "spacings: 1.5 1 1 1\n\n");
  // Writes one time step after the other: four voxels for each of three steps. The value 100 * t +
  // v tells where it came from.
  for (int t = 0; t < 3; ++t)
  {
    for (int v = 0; v < 4; ++v)
    {
      const short value = static_cast<short>(100 * t + v);
      // The bytes go out in this machine's order, which has to be little-endian to match the
      // header above.
      content.append(reinterpret_cast<const char*>(&value), 2);
    }
  }
  const QString file = this->path("time.nrrd");
  QVERIFY(WriteFile(file, content));
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(file);
  QCOMPARE(QString(reader->GetErrorString()), QString());
  QCOMPARE(reader->GetNumberOfComponents(), 3);
  vtkDataArray* scalars = reader->GetOutput()->GetPointData()->GetScalars();
  QCOMPARE(scalars->GetNumberOfTuples(), vtkIdType(4));
  QCOMPARE(scalars->GetComponent(1, 0), 1.0);
  // Voxel 1 at time 2 was stored as 100 * 2 + 1 = 201 in the third block of the file and must now
  // be the third component of tuple 1. A copy without interleaving would give another value.
  QCOMPARE(scalars->GetComponent(1, 2), 201.0);
  QCOMPARE(scalars->GetComponent(3, 1), 103.0);
  vtkNew<vtkNrrdBridgeNRRDReader> nrrd;
  nrrd->SetFileName(Utf8(file).constData());
  nrrd->Update();
  QVERIFY(SameValues(scalars, nrrd->GetOutput()->GetPointData()->GetScalars()));
  QVERIFY(MatricesClose(reader->GetIjkToRasMatrix(), nrrd->GetIjkToRasMatrix(), 1e-12));
  // The header gives a spacing of 1.5 on the first axis and no orientation; read as LPS, the x
  // axis changes sign in RAS and becomes -1.5.
  QCOMPARE(reader->GetIjkToRasMatrix()->GetElement(0, 0), -1.5);
}

//----------------------------------------------------------------------------
void vtkToolkitBridgeTest::niftiVectorsAlongTheFifthAxis_data()
{
  QTest::addColumn<int>("intentCode");
  // The rows differ in the intent code alone and share the expected result, so the layout must be
  // recognised from the dimensions.
  QTest::newRow("displacement field (1006)") << 1006;
  QTest::newRow("vector (1007)") << 1007;
  QTest::newRow("no intent") << 0;
}

void vtkToolkitBridgeTest::niftiVectorsAlongTheFifthAxis()
{
  // NIfTI keeps vectors along the fifth axis after a time axis of one
  // voxel; the vector reader gives interleaved 3-vectors whatever the
  // intent code.
  QFETCH(int, intentCode);
  const int nx = 3, ny = 2, nz = 2, nc = 3;
  // 348 bytes of header and the four bytes that say whether extensions follow. The stream below
  // writes over this array in place, so fields skipped by a seek stay zero, which NIfTI takes as
  // not set.
  QByteArray header(352, '\0');
  QDataStream out(&header, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  // QDataStream would otherwise write a float as eight bytes and shift the fields that follow.
  out.setFloatingPointPrecision(QDataStream::SinglePrecision);
  out << qint32(348);
  out.device()->seek(40);
  // dim[0] to dim[7], two bytes each from byte 40: five axes of 3, 2, 2, 1 and 3 voxels. The
  // fourth, time, has length 1 and the fifth holds the vector components.
  out << qint16(5) << qint16(nx) << qint16(ny) << qint16(nz) << qint16(1) << qint16(nc) << qint16(1) << qint16(1);
  out.device()->seek(68);
  out << qint16(intentCode) << qint16(16) << qint16(32); // float32
  out.device()->seek(76);
  // pixdim[0] to pixdim[7] take bytes 76 to 107, so the next value written without a seek lands on
  // vox_offset at byte 108.
  out << 0.0f << 2.0f << 2.0f << 2.0f << 1.0f << 1.0f << 1.0f << 1.0f;
  out << 352.0f << 1.0f << 0.0f; // vox_offset, scl_slope, scl_inter
  out.device()->seek(252);
  // qform_code 1 and sform_code 0: the geometry comes from the quaternion fields, which are zero
  // and mean no rotation.
  out << qint16(1) << qint16(0);
  out.device()->seek(344);
  // The length is given because the signature contains a zero byte, at which a string write would
  // not stop in the right place.
  out.writeRawData("n+1\0", 4);
  QByteArray content = header;
  // Component planes one after the other: value = 100 * component + voxel.
  for (int c = 0; c < nc; ++c)
  {
    for (int v = 0; v < nx * ny * nz; ++v)
    {
      const float value = static_cast<float>(100 * c + v);
      content.append(reinterpret_cast<const char*>(&value), 4);
    }
  }
  const QString file = this->path("vectors5d.nii");
  QVERIFY(WriteFile(file, content));
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(file);
  QCOMPARE(QString(reader->GetErrorString()), QString());
  QCOMPARE(reader->GetNumberOfComponents(), nc);
  int dims[3];
  reader->GetOutput()->GetDimensions(dims);
  QCOMPARE(dims[0], nx);
  QCOMPARE(dims[1], ny);
  QCOMPARE(dims[2], nz);
  vtkDataArray* scalars = reader->GetOutput()->GetPointData()->GetScalars();
  QCOMPARE(scalars->GetNumberOfTuples(), vtkIdType(nx * ny * nz));
  QCOMPARE(scalars->GetComponent(0, 0), 0.0);
  // Tuple 5, component 1 was stored as 100 * 1 + 5. It sits in the second plane of the file, at
  // value 12 + 5, and has to be moved next to the other components of voxel 5.
  QCOMPARE(scalars->GetComponent(5, 1), 105.0);
  QCOMPARE(scalars->GetComponent(11, 2), 211.0);
  // Just the length of the axis is of interest here, pixdim[1] = 2, so its sign is dropped.
  QCOMPARE(std::fabs(reader->GetIjkToRasMatrix()->GetElement(0, 0)), 2.0);

  // A real time axis with vectors stays refused.
  QByteArray timed = content;
  QDataStream patch(&timed, QIODevice::ReadWrite);
  patch.setByteOrder(QDataStream::LittleEndian);
  // dim[4], the time axis, is the fifth short from byte 40: 40 + 4 * 2 = 48.
  patch.device()->seek(48);
  patch << qint16(2);
  // A second copy of the voxels makes the file as long as two time points need. The refusal must
  // then come from the time axis and not from missing data.
  timed.append(content.mid(352));
  const QString timedFile = this->path("vectors5dtime.nii");
  QVERIFY(WriteFile(timedFile, timed));
  vtkObject::GlobalWarningDisplayOff();
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> refused = Read(timedFile);
  vtkObject::GlobalWarningDisplayOn();
  QVERIFY(!QString(refused->GetErrorString()).isEmpty());
}

//----------------------------------------------------------------------------
void vtkToolkitBridgeTest::niftiVoxels_data()
{
  // Codes and sizes are given by hand in each row because the file is assembled without help from
  // a library; the expected VTK type is float where the row rescales and the stored type
  // elsewhere.
  QTest::addColumn<int>("datatype"); // NIfTI code
  QTest::addColumn<int>("bytes");    // per voxel
  QTest::addColumn<int>("vtkType");  // what the reader gives
  QTest::addColumn<QString>("suffix");
  QTest::addColumn<bool>("bigEndian");
  // Slope 0 means no scaling in NIfTI, and slope 1 with intercept 0 changes nothing. Rows of both
  // kinds expect the stored integer type.
  QTest::addColumn<float>("slope");
  QTest::addColumn<float>("intercept");
  QTest::addColumn<QString>("damage"); // "", "cut", "flip"
  QTest::newRow("uint8") << 2 << 1 << VTK_UNSIGNED_CHAR << ".nii" << false << 0.0f << 0.0f << "";
  QTest::newRow("int8") << 256 << 1 << VTK_SIGNED_CHAR << ".nii" << false << 1.0f << 0.0f << "";
  QTest::newRow("int16") << 4 << 2 << VTK_SHORT << ".nii" << false << 1.0f << 0.0f << "";
  QTest::newRow("int16 big-endian") << 4 << 2 << VTK_SHORT << ".nii" << true << 0.0f << 0.0f << "";
  QTest::newRow("uint16 gzip") << 512 << 2 << VTK_UNSIGNED_SHORT << ".nii.gz" << false << 0.0f << 0.0f << "";
  QTest::newRow("int32 header and image") << 8 << 4 << VTK_INT << ".hdr" << false << 0.0f << 0.0f << "";
  QTest::newRow("uint32 big-endian gzip") << 768 << 4 << VTK_UNSIGNED_INT << ".nii.gz" << true << 1.0f << 0.0f << "";
  QTest::newRow("float") << 16 << 4 << VTK_FLOAT << ".nii" << false << 0.0f << 0.0f << "";
  QTest::newRow("double big-endian") << 64 << 8 << VTK_DOUBLE << ".nii" << true << 0.0f << 0.0f << "";
  QTest::newRow("int16 rescaled") << 4 << 2 << VTK_FLOAT << ".nii" << false << 0.5f << -3.0f << "";
  QTest::newRow("uint16 rescaled") << 512 << 2 << VTK_FLOAT << ".nii" << false << 2.0f << 0.0f << "";
  QTest::newRow("uint8 rescaled header and image") << 2 << 1 << VTK_FLOAT << ".hdr" << false << 0.25f << 0.0f << "";
  // An intercept alone is scaling too: with slope 1 and intercept 10 a stored 150 must read as
  // 160, in float.
  QTest::newRow("uint8 offset only") << 2 << 1 << VTK_FLOAT << ".nii.gz" << true << 1.0f << 10.0f << "";
  // Damaged rows end at the error check, so the type they expect is not looked at.
  QTest::newRow("gzip cut in the voxels") << 4 << 2 << VTK_SHORT << ".nii.gz" << false << 0.0f << 0.0f << "cut";
  QTest::newRow("gzip with a damaged check sum") << 4 << 2 << VTK_SHORT << ".nii.gz" << false << 0.0f << 0.0f << "flip";
}

void vtkToolkitBridgeTest::niftiVoxels()
{
  // Files made here byte by byte, read back through the reader: every voxel
  // as stored (times scl_slope plus scl_inter when the file rescales), in
  // this machine's byte order, and a damaged stream refused.
  QFETCH(int, datatype);
  QFETCH(int, bytes);
  QFETCH(int, vtkType);
  QFETCH(QString, suffix);
  QFETCH(bool, bigEndian);
  QFETCH(float, slope);
  QFETCH(float, intercept);
  QFETCH(QString, damage);
  // Enough voxels that a rescaled image (read as float) is larger than the
  // whole file that stores it.
  const int nx = 7, ny = 5, nz = 12;
  // 420 voxels. As rescaled floats they need 1680 bytes, while the int16 file has 352 + 840 = 1192
  // and the uint8 pair 348 + 420 = 768, so a reader that sizes its buffer by the file would fall
  // short.
  const int count = nx * ny * nz;
  const bool pair = suffix == ".hdr";
  // A .hdr file ends with the header, whereas a single file adds four extension bytes before the
  // voxels.
  QByteArray header(pair ? 348 : 352, '\0');
  QDataStream out(&header, QIODevice::WriteOnly);
  out.setByteOrder(bigEndian ? QDataStream::BigEndian : QDataStream::LittleEndian);
  out.setFloatingPointPrecision(QDataStream::SinglePrecision);
  out << qint32(348);
  out.device()->seek(40);
  out << qint16(3) << qint16(nx) << qint16(ny) << qint16(nz) << qint16(1) << qint16(1) << qint16(1) << qint16(1);
  out.device()->seek(70);
  out << qint16(datatype) << qint16(8 * bytes);
  out.device()->seek(76);
  out << 1.0f << 1.5f << 2.0f << 2.5f << 1.0f << 1.0f << 1.0f << 1.0f;
  // The data offset counts from the start of the file that holds the voxels: 0 in the separate
  // .img file, 352 behind the header in a single file.
  out << (pair ? 0.0f : 352.0f) << slope << intercept;
  out.device()->seek(252);
  out << qint16(1) << qint16(0); // qform: scanner, sform: none
  out.device()->seek(344);
  // "ni1" tells the reader to look for a separate image file, "n+1" that the voxels follow in this
  // one; the fourth byte is the terminating zero.
  out.writeRawData(pair ? "ni1\0" : "n+1\0", 4);
  // Stored values: negative ones for signed types, fractions for floats.
  std::vector<double> stored(count);
  QByteArray voxels;
  QDataStream data(&voxels, QIODevice::WriteOnly);
  // Header and voxels must have one byte order, since the reader learns it from the header and
  // applies it to both.
  data.setByteOrder(out.byteOrder());
  // The precision setting applies to both float and double writes of the stream, so it has to
  // follow the voxel size: 8 bytes for the double row, 4 for the float row.
  data.setFloatingPointPrecision(bytes == 8 ? QDataStream::DoublePrecision : QDataStream::SinglePrecision);
  for (int i = 0; i < count; ++i)
  {
    // 37 and 101 have no common factor, so the value takes each number from 0 to 100 before it
    // repeats. Neighbours differ by 37 or 64, which makes a shift by one voxel visible.
    const int wave = (i * 37) % 101;
    switch (datatype)
    {
      case 2:
        // 150 to 250, above 127, so a reader that took the bytes as signed would give negative
        // numbers.
        stored[i] = wave + 150;
        data << quint8(stored[i]);
        break;
      case 256:
        stored[i] = wave - 50;
        data << qint8(stored[i]);
        break;
      case 4:
        // -15000 to 15000, both signs, within 16 bits.
        stored[i] = wave * 300 - 15000;
        data << qint16(stored[i]);
        break;
      case 512:
        // 3 to 60003, beyond 32767, which shows a mix-up with signed shorts.
        stored[i] = wave * 600 + 3;
        data << quint16(stored[i]);
        break;
      case 8:
        // -1e9 to 1e9, within 32 bits but past what a float holds exactly, so a detour through
        // float can change the values.
        stored[i] = wave * 20000000.0 - 1e9;
        data << qint32(stored[i]);
        break;
      case 768:
        // 7 to 4000000007: more than a signed 32-bit integer can hold and less than 4294967295.
        stored[i] = wave * 40000000.0 + 7;
        data << quint32(stored[i]);
        break;
      case 16:
        // Steps of a quarter from -12.5 to 12.5 are exact in binary, so writing them as float does
        // not round.
        stored[i] = wave * 0.25 - 12.5;
        data << float(stored[i]);
        break;
      default:
        // Near -1e10 neighbouring floats are 1024 apart, so steps of a thousandth survive only if
        // the value stays a double on the whole way.
        stored[i] = wave * 1e-3 - 1e10;
        data << double(stored[i]);
        break;
    }
  }
  // The row's name goes into the file name, with dashes for spaces, so the rows do not overwrite
  // each other in the shared folder.
  const QString file = this->path(QString("voxels-%1%2").arg(QTest::currentDataTag()).arg(suffix).replace(' ', '-'));
  if (pair)
  {
    QVERIFY(WriteFile(file, header));
    // Takes off the four characters of ".hdr" to name the image file of the pair.
    QVERIFY(WriteFile(file.left(file.size() - 4) + ".img", voxels));
  }
  else if (suffix.endsWith(".gz"))
  {
    gzFile gz = gzopen(Utf8(file).constData(), "wb");
    QVERIFY(gz);
    const QByteArray content = header + voxels;
    // gzwrite returns the number of uncompressed bytes it took, or 0 on an error, hence the
    // comparison with the full size.
    QCOMPARE(gzwrite(gz, content.constData(), static_cast<unsigned>(content.size())), content.size());
    // Closing writes the last block and the trailer. The file must not be read back for damaging
    // before that.
    QCOMPARE(gzclose(gz), Z_OK);
    if (!damage.isEmpty())
    {
      QByteArray compressed = ReadFile(file);
      if (damage == "cut")
      {
        // Drops the last third of the compressed bytes, which cuts the stream inside the voxels
        // and takes the trailer with it.
        compressed.chop(compressed.size() / 3);
      }
      else
      {
        // A byte of the check sum at the stream's end: every voxel
        // uncompresses, the damage shows only once the stream is read through.
        const int crc = compressed.size() - 6;
        // A gzip file ends with a four-byte check sum and a four-byte length. The sixth byte from
        // the end is therefore the third of the check sum, and an exclusive or with a non-zero
        // value is certain to change it.
        compressed[crc] = static_cast<char>(compressed[crc] ^ 0x5a);
      }
      QVERIFY(WriteFile(file, compressed));
    }
  }
  else
  {
    QVERIFY(WriteFile(file, header + voxels));
  }

  // The damaged rows make the reader complain on purpose; the global display is switched back on
  // right after the read so that later tests keep it.
  vtkObject::GlobalWarningDisplayOff();
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(file, true, true);
  vtkObject::GlobalWarningDisplayOn();
  if (!damage.isEmpty())
  {
    const QString error = reader->GetErrorString();
    // (A file this small is read through with its header already.)
    QVERIFY2(error.contains("damaged or truncated") || error.contains("ends after") || error.contains("incomplete"),
      qPrintable(error));
    return;
  }
  QCOMPARE(QString(reader->GetErrorString()), QString());
  vtkDataArray* scalars = reader->GetOutput()->GetPointData()->GetScalars();
  QVERIFY(scalars);
  QCOMPARE(scalars->GetDataType(), vtkType);
  QCOMPARE(scalars->GetNumberOfTuples(), vtkIdType(count));
  // The NIfTI rule in one line: slope 0 gives false whatever the intercept, 1 and 0 give false, 1
  // and 10 give true, 0.5 and -3 give true.
  const bool rescaled = slope != 0.0f && (slope != 1.0f || intercept != 0.0f);
  for (int i = 0; i < count; ++i)
  {
    const double expected = rescaled ? stored[i] * slope + intercept : stored[i];
    if (vtkType == VTK_FLOAT)
    {
      // Scaling is done in limited precision, so the allowance grows with the value, and the fixed
      // part keeps it from vanishing at an expected value of 0.
      QVERIFY2(std::fabs(scalars->GetComponent(i, 0) - expected) <= 1e-6 * std::fabs(expected) + 1e-6,
        qPrintable(QString("voxel %1: %2, not %3").arg(i).arg(scalars->GetComponent(i, 0)).arg(expected)));
    }
    else
    {
      // Integers and doubles are copied and not computed, so they must match exactly.
      QCOMPARE(scalars->GetComponent(i, 0), expected);
    }
  }
  double spacing[3];
  reader->GetSpacing(spacing);
  // pixdim[1] and pixdim[3] of the header, both exact in binary. They also show that the float
  // fields of big-endian headers were swapped.
  QCOMPARE(spacing[0], 1.5);
  QCOMPARE(spacing[2], 2.5);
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
  // Moves the volume so that its centre lies at the RAS origin, whatever origin the file gives.
  reader->SetUseNativeOriginOff();
  reader->SetOutputScalarTypeToFloat();
  reader->Update();
  QCOMPARE(reader->GetOutput()->GetScalarType(), VTK_FLOAT);
  // The output is converted to float, but the reader still reports the type found in the file.
  QCOMPARE(reader->GetNativeScalarType(), VTK_UNSIGNED_CHAR);
  QVERIFY(SameValues(reader->GetOutput()->GetPointData()->GetScalars(), image->GetPointData()->GetScalars()));
  // The middle of 5 x 4 x 3 voxels in index coordinates: (5 - 1) / 2 = 2, (4 - 1) / 2 = 1.5, (3 -
  // 1) / 2 = 1. The fourth value is 1 so that the translation applies.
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
  // The first of two reads of one file: the scalar reader has to refuse what the vector reader
  // then loads, with the refusal marked by its own error kind.
  QVERIFY(QString(scalar->GetErrorString()).contains("has 3 components"));
  // The refusal says what it is, for a caller that reads the file as
  // vectors then.
  QCOMPARE(scalar->GetErrorKind(), int(vtkToolkitBridgeArchetypeImageSeriesReader::ComponentsRefused));
  QCOMPARE(scalar->GetOutput()->GetNumberOfPoints(), vtkIdType(0));
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> vector = Read(file);
  QCOMPARE(QString(vector->GetErrorString()), QString());
  QCOMPARE(vector->GetErrorKind(), int(vtkToolkitBridgeArchetypeImageSeriesReader::NoError));
  // A file that is no image is another failure, worded the same way.
  const QString text = this->path("components per voxel.png");
  // Both the name and the content repeat words of the component refusal. A caller that searched
  // the message text would be misled, so the kind has to tell the two failures apart.
  QVERIFY(WriteFile(text, "3 components per voxel"));
  vtkObject::GlobalWarningDisplayOff();
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> notAnImage = Read(text, true);
  vtkObject::GlobalWarningDisplayOn();
  QVERIFY(!QString(notAnImage->GetErrorString()).isEmpty());
  QCOMPARE(notAnImage->GetErrorKind(), int(vtkToolkitBridgeArchetypeImageSeriesReader::OtherError));
  QVERIFY(SameValues(vector->GetOutput()->GetPointData()->GetScalars(), image->GetPointData()->GetScalars()));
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
    // Slices hold 10, 20, 30 and 40, so a voxel value names the slice it came from.
    slice->GetPointData()->GetScalars()->Fill(10 * (i + 1));
    // The number is padded to three digits, slice000 to slice003, so that the names differ by a
    // number alone and are found as one series.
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
    // Left uninitialised: this image is meant to be skipped, or refused for its size, and its
    // values are not compared.
    other->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    vtkNew<vtkToolkitBridgeImageWriter> writer;
    writer->SetInputData(other);
    writer->SetFileName(Utf8(this->path("series/other.png")).constData());
    QVERIFY(writer->Write());
  }

  // Starts from the third file. The series must be complete whichever member is named, and must
  // begin with the first slice.
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(names[2], true);
  QCOMPARE(QString(reader->GetErrorString()), QString());
  QCOMPARE(reader->GetSeriesFileNames().size(), size_t(4));
  int dims[3];
  reader->GetOutput()->GetDimensions(dims);
  QCOMPARE(dims[2], 4);
  vtkDataArray* scalars = reader->GetOutput()->GetPointData()->GetScalars();
  for (int k = 0; k < 4; ++k)
  {
    // A slice has 6 * 5 = 30 voxels, so k * 30 + 7 is a voxel inside slice k.
    QCOMPARE(scalars->GetComponent(k * 30 + 7, 0), 10.0 * (k + 1));
  }

  // The third argument restricts the read to the named file, so the same archetype now gives one
  // slice, the one filled with 30.
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> single = Read(names[2], true, true);
  single->GetOutput()->GetDimensions(dims);
  QCOMPARE(dims[2], 1);
  QCOMPARE(single->GetOutput()->GetPointData()->GetScalars()->GetComponent(0, 0), 30.0);

  // An explicit list gives the slice order.
  vtkNew<vtkToolkitBridgeArchetypeImageSeriesScalarReader> listed;
  // The archetype is names[0], but the list holds names[3], names[2] and names[1]. Three slices in
  // the result show that the list alone decides what is read.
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
  // Slice 2 of the list is names[1], filled with 20. Had the reader sorted the names again, the
  // values would rise from slice to slice instead of falling.
  QCOMPARE(listed->GetOutput()->GetPointData()->GetScalars()->GetComponent(2 * 30, 0), 20.0);

  // Slices of different sizes are refused.
  listed->AddFileName(Utf8(this->path("series/other.png")).constData());
  // The 3 x 3 slice was added to the list of 6 x 5 slices on the same reader, so this is also a
  // second update after a successful one.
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
  // The values hold fractions as the DICOM text gives them. The sum is negative because most of
  // the crop is air, below zero after the intercept is applied.
  QTest::newRow("CT_small") << "CT_small.dcm" << 128 << 128 << 0.661468 << 158.135803 << 179.035797 << -75.699997
                            << -1950906.0 << -849.0 << -839.0 << "CT";
  QTest::newRow("MR_small") << "MR_small.dcm" << 64 << 64 << 0.3125 << 83.9063 << 91.2 << 6.6406 << 2125338.0 << 905.0
                            << 316.0 << "MR";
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
  // The files come from an installed package, not from this project. Without it the row is skipped
  // and not failed.
  if (!QFile::exists(file))
  {
    QSKIP("python3-pydicom is not installed");
  }
  // Copy the file alone into a folder: the pydicom folder holds many series.
  QDir(this->Dir.path()).mkdir(fileName);
  const QString copy = this->path(fileName + "/" + fileName);
  // QFile::copy fails if the target exists, so an older copy has to go first.
  QFile::remove(copy);
  QVERIFY(QFile::copy(file, copy));
  if (QTest::currentDataTag() == QString("MR_small"))
  {
    // Zero padding after the data set (as some media add) is no damage.
    QFile padded(copy);
    // Append mode keeps the data set as it is and puts the zeros behind it. A checker that
    // insisted on the exact file end would refuse this row.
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
  // Row 10, column 20: rows follow one another in memory, so the index is 10 times the number of
  // columns plus 20.
  QCOMPARE(scalars->GetComponent(10 * columns + 20, 0), row10column20);
  const double expected[12] = { -pixelSpacing, 0, 0, ox, 0, -pixelSpacing, 0, oy, 0, 0,
    reader->GetIjkToRasMatrix()->GetElement(2, 2), oz };
  // One slice does not fix the distance to a next one, so element (2, 2) of the expected matrix is
  // taken from the reader and only its sign is tested afterwards.
  QVERIFY(MatrixMatches(reader->GetIjkToRasMatrix(), expected, 1e-4));
  QVERIFY(reader->GetIjkToRasMatrix()->GetElement(2, 2) > 0.0);
  // ITK names DICOM entries by group and element in hexadecimal; 0008|0060 is the modality.
  const char* value = reader->GetHeaderValue("0008|0060");
  QVERIFY(value);
  // DICOM pads text values to an even length, so spaces at the ends are removed before comparing.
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
  // This read runs in the test's own process and not in the bounded child, so coming back from the
  // call is already part of what is tested.
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(copy);
  QVERIFY2(QString(reader->GetErrorString()).contains("damaged DICOM file"), reader->GetErrorString());
  QCOMPARE(reader->GetOutput()->GetNumberOfPoints(), vtkIdType(0));
  // The quick question must say no as well; it would otherwise invite a caller to start a read
  // that cannot work.
  QCOMPARE(reader->CanReadFile(Utf8(copy).constData()), 0);
}

void vtkToolkitBridgeTest::dicomSeries()
{
  // Three 16x16 crops of CT_small.dcm, 5 mm apart; the file names do not
  // follow the slice order (b, c, a from bottom to top).
  const QString folder = QString(TOOLKIT_BRIDGE_TEST_DATA) + "/ctseries";
  // Starts from the middle slice, so the reader has to look both ways along the stack.
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(folder + "/slice_c.dcm", true);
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
  // The distance between slices is derived from their positions, 5 mm apart, and not from the
  // order of the names.
  QVERIFY(std::fabs(spacing[2] - 5.0) < 1e-4);
  const double expected[12] = { -0.661468, 0, 0, 158.135803, 0, -0.661468, 0, 179.035797, 0, 0, 5.0, -75.699997 };
  QVERIFY(MatrixMatches(reader->GetIjkToRasMatrix(), expected, 1e-4));
  vtkDataArray* scalars = reader->GetOutput()->GetPointData()->GetScalars();
  // Per-slice sums (stored values minus 1024 per pixel), from pydicom.
  QCOMPARE(Sum(scalars, 0, 256), 285671.0 - 1024.0 * 256);
  // Each slice has 16 * 16 = 256 pixels and the intercept takes 1024 from each, 262144 in total.
  // For this slice that leaves 380735 - 262144 = 118591.
  QCOMPARE(Sum(scalars, 256, 512), 380735.0 - 1024.0 * 256);
  QCOMPARE(Sum(scalars, 512, 768), 312416.0 - 1024.0 * 256);
  QCOMPARE(scalars->GetComponent(0, 0), 1302.0 - 1024.0);
  // Index 256 + 255 is the last pixel of the second slice, whose file is slice_c.dcm.
  QCOMPARE(scalars->GetComponent(256 + 255, 0), 1657.0 - 1024.0);

  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> single = Read(folder + "/slice_c.dcm", true, true);
  single->GetOutput()->GetDimensions(dims);
  QCOMPARE(dims[2], 1);
  QCOMPARE(single->GetOutput()->GetPointData()->GetScalars()->GetComponent(0, 0), 1087.0 - 1024.0);
  // The middle slice lies 5 mm above the lowest at -75.699997, so its position is -70.699997;
  // adding the same amount must give nearly 0.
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
  // Tag (7FE0,0010) in little-endian order, the start of the pixel data. The explicit length is
  // needed because the sequence ends with a zero byte.
  const int pixelData = damaged.indexOf(QByteArray("\xe0\x7f\x10\x00", 4));
  QVERIFY(pixelData > 0);
  // The element has four bytes of tag, two of type, two reserved and then the length, lowest byte
  // first. Byte 11 is the highest of the length, so 0x00000200, 512, becomes 0x70000200,
  // 1879048704.
  damaged[pixelData + 11] = char(0x70); // the 4-byte length of the OW pixel data
  QVERIFY(WriteFile(this->path("damagedseries/slice_d.dcm"), damaged));

  QElapsedTimer timer;
  timer.start();
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader =
    Read(this->path("damagedseries/slice_b.dcm"), true);
  QCOMPARE(QString(reader->GetErrorString()), QString());
  // Three files and not four, and no error: one damaged neighbour must not cost the user the sound
  // slices, which are still evenly spaced without it.
  QCOMPARE(reader->GetSeriesFileNames().size(), size_t(3));
  // Allocating what the damaged length claims would take far longer than this
  // generous bound, which still holds on a loaded machine.
  QVERIFY(timer.elapsed() < 30000);
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> direct =
    Read(this->path("damagedseries/slice_d.dcm"), true);
  QVERIFY2(QString(direct->GetErrorString()).contains("damaged DICOM file"), direct->GetErrorString());
  // The scan of the folder must have cleared its temporary entries, also after it met the damaged
  // file.
  QVERIFY(QDir(QDir::tempPath()).entryList({ "tarnel-series-*" }).isEmpty());
  // The series loads, and says what it left out.
  QVERIFY2(QString(reader->GetWarningString()).contains("slice_d.dcm"), reader->GetWarningString());
}

namespace
{
/// A copy of a slice of the test series whose native pixel data holds only
/// \a kept of its 512 bytes (its length says so, and the file ends there).
QByteArray ShortPixelData(const QByteArray& slice, int kept)
{
  QByteArray damaged = slice;
  // Searches from the end because the pixel data is the last element of these files, and the same
  // four bytes could occur earlier inside another value.
  const int pixelData = damaged.lastIndexOf(QByteArray("\xe0\x7f\x10\x00", 4));
  if (pixelData < 0)
  {
    return QByteArray();
  }
  // Explicit VR: tag, "OW", two reserved bytes, a 4-byte length.
  const int lengthAt =
    damaged.mid(pixelData + 4, 2) == "OW" || damaged.mid(pixelData + 4, 2) == "OB" ? pixelData + 8 : pixelData + 4;
  // The length field is rewritten along with the cut, so the element is consistent in itself. What
  // is wrong is its size compared with the rows, columns and bits that the header states.
  const unsigned int length = static_cast<unsigned int>(kept);
  std::memcpy(damaged.data() + lengthAt, &length, 4);
  // With 256 bytes kept and an explicit type, the file ends at the tag's position plus 8 + 4 +
  // 256.
  damaged.truncate(lengthAt + 4 + kept);
  return damaged;
}
} // namespace

void vtkToolkitBridgeTest::dicomPixelDataShorterThanTheImage()
{
  // 16 x 16 pixels of 16 bits need 512 bytes: 256 would leave the second
  // half of the image as whatever the memory held.
  const QString folder = QString(TOOLKIT_BRIDGE_TEST_DATA) + "/ctseries";
  QDir(this->Dir.path()).mkdir("shortpixels");
  const QByteArray damaged = ShortPixelData(ReadFile(folder + "/slice_a.dcm"), 256);
  QVERIFY(!damaged.isEmpty());
  const QString file = this->path("shortpixels/short.dcm");
  QVERIFY(WriteFile(file, damaged));
  std::string why;
  // The checker is asked directly for its full sentence first; the reader, which has to refuse the
  // same file, is then tested for the part it passes on.
  QVERIFY(!vtkToolkitBridgeImageFileChecker::CheckDicomStructure(file.toStdString(), why));
  QVERIFY2(QString::fromStdString(why).contains("pixel data holds 256 bytes where 16 rows, 16 columns, 1 frame(s) "
                                                "and 1 sample(s) of 16 bits need 512"),
    why.c_str());
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(file, true, true);
  QVERIFY2(QString(reader->GetErrorString()).contains("pixel data holds 256 bytes"), reader->GetErrorString());
  QCOMPARE(reader->GetOutput()->GetNumberOfPoints(), vtkIdType(0));
  // The whole pixel data (and one padding byte more) is accepted.
  QVERIFY(WriteFile(file, ShortPixelData(ReadFile(folder + "/slice_a.dcm"), 512)));
  // Passing at 512 bytes shows that the rewriting done by the helper is not itself what the
  // checker objects to.
  QVERIFY2(vtkToolkitBridgeImageFileChecker::CheckDicomStructure(file.toStdString(), why), why.c_str());
}

void vtkToolkitBridgeTest::dicomJpeg2000TileSize_data()
{
  QTest::addColumn<quint32>("tileWidth"); // 0: as written (one tile)
  QTest::addColumn<quint32>("tileHeight");
  QTest::newRow("as written") << 0u << 0u;
  QTest::newRow("1x1 tiles") << 1u << 1u;
  // A tile may be larger than the image. A height of 65535 still gives one row of tiles, so the
  // number of tiles depends on the width alone.
  QTest::newRow("1x65535 tiles") << 1u << 65535u;
  QTest::newRow("32x64 tiles") << 32u << 64u;
}

/// A JPEG 2000 frame whose tile size was rewritten in its SIZ segment makes
/// tiles the codestream does not hold: the toolkit's decoder would leave
/// them empty and report success. The file is refused with the reason; as
/// written, it loads with the pixels of the same image stored uncompressed.
void vtkToolkitBridgeTest::dicomJpeg2000TileSize()
{
  QFETCH(quint32, tileWidth);
  QFETCH(quint32, tileHeight);
  const QString source = QString(PYDICOM_TEST_FILES) + "/MR_small_jp2klossless.dcm";
  const QString uncompressed = QString(PYDICOM_TEST_FILES) + "/MR_small.dcm";
  if (!QFile::exists(source) || !QFile::exists(uncompressed))
  {
    QSKIP("python3-pydicom is not installed");
  }
  QByteArray data = ReadFile(source);
  // The start-of-codestream marker FF4F directly followed by FF51, the size segment. Together they
  // are far less likely to occur by chance than one marker.
  const int soc = data.indexOf(QByteArray("\xFF\x4F\xFF\x51", 4));
  // The fields used below end at byte 31 after the marker, so this bound covers them.
  QVERIFY(soc > 0 && soc + 42 < data.size());
  // JPEG 2000 stores its numbers with the highest byte first, unlike the DICOM elements around it,
  // hence this pair of helpers with shifts instead of a plain copy.
  auto get32 = [&data](int at) {
    quint32 value = 0;
    for (int b = 0; b < 4; ++b)
    {
      value = (value << 8) | static_cast<unsigned char>(data[at + b]);
    }
    return value;
  };
  auto put32 = [&data](int at, quint32 value) {
    for (int b = 0; b < 4; ++b)
    {
      data[at + b] = static_cast<char>(value >> (24 - 8 * b));
    }
  };
  // From the first marker: two markers of 2 bytes, the segment length and the capabilities of 2
  // bytes each, then the width at byte 8 and the height at byte 12. The image offset follows at 16
  // and 20, the tile size at 24 and 28.
  const quint32 width = get32(soc + 8);
  const quint32 height = get32(soc + 12);
  // Tile size equal to image size means one tile. If the source file were ever tiled differently,
  // the tile counts expected below would no longer hold.
  QCOMPARE(get32(soc + 24), width); // written as one tile
  QCOMPARE(get32(soc + 28), height);
  if (tileWidth > 0)
  {
    put32(soc + 24, tileWidth);  // XTsiz
    put32(soc + 28, tileHeight); // YTsiz
  }
  // Alone in its folder: the series scan would otherwise find its peers.
  const QString tag = QString(QTest::currentDataTag()).replace(' ', '_');
  QDir(this->Dir.path()).mkpath("j2ktiles/" + tag);
  const QString file = this->path("j2ktiles/" + tag + "/image.dcm");
  QVERIFY(WriteFile(file, data));
  std::string why;
  // Checker and reader are both run and must agree, so that a caller who asks the checker first is
  // told the same reason as one who reads at once.
  const bool sound = vtkToolkitBridgeImageFileChecker::CheckDicomStructure(file.toStdString(), why);
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(file, true);
  if (tileWidth == 0)
  {
    QVERIFY2(sound, why.c_str());
    QCOMPARE(QString(reader->GetErrorString()), QString());
    // The uncompressed twin is read alone, since its folder holds other series.
    vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> plain = Read(uncompressed, true, true);
    QCOMPARE(QString(plain->GetErrorString()), QString());
    vtkDataArray* expected = plain->GetOutput()->GetPointData()->GetScalars();
    vtkDataArray* decoded = reader->GetOutput()->GetPointData()->GetScalars();
    QVERIFY(expected && decoded);
    QCOMPARE(decoded->GetNumberOfTuples(), vtkIdType(width) * vtkIdType(height));
    QCOMPARE(decoded->GetNumberOfTuples(), expected->GetNumberOfTuples());
    for (vtkIdType i = 0; i < expected->GetNumberOfTuples(); ++i)
    {
      // Lossless compression has to give back the same numbers, so there is no tolerance. Just the
      // first difference is reported.
      if (decoded->GetComponent(i, 0) != expected->GetComponent(i, 0))
      {
        QFAIL(qPrintable(QString("voxel %1: %2 where the uncompressed file holds %3")
                           .arg(i)
                           .arg(decoded->GetComponent(i, 0))
                           .arg(expected->GetComponent(i, 0))));
      }
    }
    return;
  }
  // Divides rounding up, so a partly covered tile counts. For the 64 x 64 image, 1 x 1 tiles make
  // 64 * 64 = 4096, 1 x 65535 makes 64 * 1 = 64 and 32 x 64 makes 2 * 1 = 2. The products are
  // taken in 64 bits.
  const quint64 tiles = quint64((width + tileWidth - 1) / tileWidth) * quint64((height + tileHeight - 1) / tileHeight);
  const QString reason = QString("the JPEG 2000 codestream of frame 1 holds 1 of the %1 tiles").arg(tiles);
  QVERIFY(!sound);
  QVERIFY2(QString::fromStdString(why).contains(reason), why.c_str());
  QVERIFY2(QString(reader->GetErrorString()).contains(reason), reader->GetErrorString());
  QCOMPARE(reader->GetOutput()->GetNumberOfPoints(), vtkIdType(0));
}

void vtkToolkitBridgeTest::dicomJpeg2000EachFrameChecked_data()
{
  // The two switches are independent, and the four rows cover their combinations. Splitting alone
  // is legal and must pass; rewriting must be caught with or without it.
  QTest::addColumn<bool>("splitFirstFrame"); // its codestream in two fragments
  QTest::addColumn<bool>("rewriteSecondFrame");
  QTest::newRow("two sound frames") << false << false;
  QTest::newRow("second frame rewritten") << false << true;
  QTest::newRow("first frame in two fragments") << true << false;
  QTest::newRow("first frame in two fragments, second rewritten") << true << true;
}

/// Every frame of multi-frame JPEG 2000 pixel data is checked, whether each
/// frame is one fragment or the frames are found by where a codestream
/// starts.
void vtkToolkitBridgeTest::dicomJpeg2000EachFrameChecked()
{
  QFETCH(bool, splitFirstFrame);
  QFETCH(bool, rewriteSecondFrame);
  const QString source = QString(PYDICOM_TEST_FILES) + "/MR_small_jp2klossless.dcm";
  if (!QFile::exists(source))
  {
    QSKIP("python3-pydicom is not installed");
  }
  const QByteArray original = ReadFile(source);
  // Item lengths in DICOM are little-endian: byte b receives the bits from 8 * b on.
  auto little32 = [](quint32 value) {
    QByteArray bytes(4, '\0');
    for (int b = 0; b < 4; ++b)
    {
      bytes[b] = static_cast<char>(value >> (8 * b));
    }
    return bytes;
  };
  // Wraps bytes as one DICOM item: tag (FFFE,E000), a four-byte length and the value. Encapsulated
  // pixel data is a row of such items.
  auto item = [&little32](
                const QByteArray& value) { return QByteArray("\xFE\xFF\x00\xE0", 4) + little32(value.size()) + value; };
  // The one fragment of the file: after the pixel data element (12 bytes)
  // and the empty offset table (8 bytes).
  const int pixelData = original.indexOf(QByteArray("\xE0\x7F\x10\x00"
                                                    "OW\0\0\xFF\xFF\xFF\xFF",
    12));
  QVERIFY(pixelData > 0);
  // The offset table item is empty, so its tag and zero length are its whole eight bytes. The
  // comparison after it confirms that the next item really starts here.
  const int fragment = pixelData + 12 + 8;
  QCOMPARE(original.mid(fragment, 4), QByteArray("\xFE\xFF\x00\xE0", 4));
  quint32 length = 0;
  // Runs from the highest byte down, because the length is stored lowest byte first.
  for (int b = 3; b >= 0; --b)
  {
    length = (length << 8) | static_cast<unsigned char>(original[fragment + 4 + b]);
  }
  const QByteArray codestream = original.mid(fragment + 8, static_cast<int>(length));
  QCOMPARE(codestream.left(4), QByteArray("\xFF\x4F\xFF\x51", 4));
  QByteArray second = codestream;
  if (rewriteSecondFrame)
  {
    // The codestream starts at index 0 here, so the tile width and height are at bytes 24 to 31.
    // Both become 1, which asks for 64 * 64 = 4096 tiles while one is present. The replacement has
    // the same length, so nothing else moves.
    second.replace(24, 8, QByteArray("\0\0\0\x01\0\0\0\x01", 8)); // 1x1 tiles
  }
  // Cut at byte 2000, an even length as DICOM items need. The second piece does not begin with the
  // start marker, which is how it can be told to belong to frame 1 and not to a frame of its own.
  QByteArray fragments = splitFirstFrame ? item(codestream.left(2000)) + item(codestream.mid(2000)) : item(codestream);
  fragments += item(second);
  // Two frames: Number of Frames goes after the photometric interpretation.
  const int photometric = original.indexOf(QByteArray("\x28\x00\x04\x00"
                                                      "CS",
    6));
  QVERIFY(photometric > 0 && photometric < pixelData);
  const int afterPhotometric =
    photometric + 8 + (static_cast<unsigned char>(original[photometric + 6]) | (original[photometric + 7] << 8));
  // Rebuilds the file around the new element (0028,0008), "2 " padded to an even length. It has to
  // stand right after (0028,0004), since DICOM elements are in ascending order of their tags. The
  // single fragment is replaced by the new ones, and what followed it, the end of the sequence, is
  // kept.
  QByteArray data = original.left(afterPhotometric) +
                    QByteArray("\x28\x00\x08\x00"
                               "IS\x02\x00"
                               "2 ",
                      10) +
                    original.mid(afterPhotometric, fragment - afterPhotometric) + fragments +
                    original.mid(fragment + 8 + static_cast<int>(length));
  QDir(this->Dir.path()).mkpath("j2kframes");
  const QString file = this->path("j2kframes/frames.dcm");
  QVERIFY(WriteFile(file, data));
  std::string why;
  const bool sound = vtkToolkitBridgeImageFileChecker::CheckDicomStructure(file.toStdString(), why);
  if (!rewriteSecondFrame)
  {
    QVERIFY2(sound, why.c_str());
    // The sound rows stop here: they show that the checker accepts both ways of splitting. The
    // voxels of the rebuilt file are not read.
    return;
  }
  QVERIFY(!sound);
  // Frame 2 is named although frame 1 is sound. In the row with a split first frame, a checker
  // that counted fragments would speak of frame 3.
  QVERIFY2(QString::fromStdString(why).contains("the JPEG 2000 codestream of frame 2 holds 1 of the 4096 tiles"),
    why.c_str());
}

void vtkToolkitBridgeTest::dicomSeriesWithADamagedSlice()
{
  // Four slices 5 mm apart; the second is damaged. The three others lie at
  // 0, 10 and 15 mm: as an evenly spaced volume they would be shown 7.5 mm
  // apart with nothing said. The series is refused, naming the damaged file.
  const QString folder = QString(TOOLKIT_BRIDGE_TEST_DATA) + "/ctfour";
  QDir(this->Dir.path()).mkdir("gapseries");
  for (const char* name : { "s0.dcm", "s2.dcm", "s3.dcm" })
  {
    QVERIFY(QFile::copy(folder + "/" + name, this->path(QString("gapseries/") + name)));
  }
  // 100 of the 512 bytes are kept, so this slice fails the structure check and drops out of the
  // scan, which leaves the gap.
  QVERIFY(WriteFile(this->path("gapseries/s1.dcm"), ShortPixelData(ReadFile(folder + "/s1.dcm"), 100)));
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(this->path("gapseries/s0.dcm"), true);
  const QString error = reader->GetErrorString();
  QVERIFY2(error.contains("the series is not evenly spaced"), qPrintable(error));
  // The file name matters to the user: the spacing error alone would not tell which slice has to
  // be replaced.
  QVERIFY2(error.contains("s1.dcm"), qPrintable(error));
  QCOMPARE(reader->GetOutput()->GetNumberOfPoints(), vtkIdType(0));

  // The slices given as a list (as the DICOM browser does), without the
  // damaged one: refused the same way.
  vtkNew<vtkToolkitBridgeArchetypeImageSeriesScalarReader> listed;
  for (const char* name : { "s0.dcm", "s2.dcm", "s3.dcm" })
  {
    // Three sound files with a gap and no damaged one in the list, so this message can only ask
    // whether files are missing and not name one.
    listed->AddFileName(this->path(QString("gapseries/") + name).toUtf8().constData());
  }
  listed->SetOutputScalarTypeToNative();
  vtkObject::GlobalWarningDisplayOff();
  listed->Update();
  vtkObject::GlobalWarningDisplayOn();
  QVERIFY2(QString(listed->GetErrorString()).contains("not evenly spaced (are files of it missing?)"),
    listed->GetErrorString());

  // Whole again, the four slices load 5 mm apart.
  QFile::remove(this->path("gapseries/s1.dcm"));
  // The damaged copy was removed just before because QFile::copy would not replace it. The reader
  // must not remember anything from the refused reads of the same folder.
  QVERIFY(QFile::copy(folder + "/s1.dcm", this->path("gapseries/s1.dcm")));
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> whole = Read(this->path("gapseries/s0.dcm"), true);
  QCOMPARE(QString(whole->GetErrorString()), QString());
  QCOMPARE(QString(whole->GetWarningString()), QString());
  int dims[3];
  whole->GetOutput()->GetDimensions(dims);
  QCOMPARE(dims[2], 4);
  double spacing[3];
  whole->GetSpacing(spacing);
  QVERIFY(std::fabs(spacing[2] - 5.0) < 1e-4);
}

void vtkToolkitBridgeTest::examplesData()
{
  const QString data = ITK_EXAMPLES_DATA;
  // Tests on installed example files are skipped where the package is absent, as with the pydicom
  // ones.
  if (!QFile::exists(data + "/BrainProtonDensity3Slices.mha"))
  {
    QSKIP("insighttoolkit5-examples is not installed");
  }
  // Values computed independently from the raw files.
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> mha = Read(data + "/BrainProtonDensity3Slices.mha", true);
  QCOMPARE(QString(mha->GetErrorString()), QString());
  int dims[3];
  mha->GetOutput()->GetDimensions(dims);
  QCOMPARE(dims[0], 181);
  QCOMPARE(dims[1], 217);
  QCOMPARE(dims[2], 3);
  vtkDataArray* scalars = mha->GetOutput()->GetPointData()->GetScalars();
  QCOMPARE(Sum(scalars), 14725708.0);
  QCOMPARE(scalars->GetComponent(181 * 217 + 1000, 0), 3.0);
  // Slice 2, row 90, column 100: 2 * 181 * 217 + 90 * 181 + 100. The index used before it lies in
  // slice 1, so each of the two checks has to cross a slice boundary correctly.
  QCOMPARE(scalars->GetComponent(2 * 181 * 217 + 90 * 181 + 100, 0), 186.0);
  const double mhaMatrix[12] = { -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0 };
  // The file has unit spacing and identity directions in LPS; in RAS this is -1, -1, 1 on the
  // diagonal.
  QVERIFY(MatrixMatches(mha->GetIjkToRasMatrix(), mhaMatrix, 1e-9));

  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> nii = Read(data + "/KmeansTest_T1UCharRaw.nii.gz", true);
  QCOMPARE(QString(nii->GetErrorString()), QString());
  nii->GetOutput()->GetDimensions(dims);
  QCOMPARE(dims[0], 128);
  QCOMPARE(dims[1], 128);
  QCOMPARE(dims[2], 62);
  // The voxels are stored as shorts, whatever the file name suggests.
  QCOMPARE(nii->GetNativeScalarType(), VTK_SHORT);
  scalars = nii->GetOutput()->GetPointData()->GetScalars();
  QCOMPARE(Sum(scalars), 19533798.0);
  QCOMPARE(scalars->GetComponent(128 * 128 * 31 + 64 * 128 + 64, 0), 97.0);
  // NIfTI is RAS already: the sform/qform of the file.
  const double niiMatrix[12] = { -2, 0, 0, 0, 0, 0, 3, -254, 0, 2, 0, 0 };
  // The third voxel axis runs along the second world axis and the second voxel axis along the
  // third, so this file also checks that columns are not mixed up. A matrix with a plain diagonal
  // could not show that.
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
  // The current folder belongs to the process and has to be put back for the tests that follow.
  const QString previous = QDir::currentPath();
  QVERIFY(QDir::setCurrent(data));
  // Failures are collected and judged after the loop. A QVERIFY inside it would return at once on
  // a failure and leave the process in the data folder.
  QStringList errors;
  for (const char* name : { "BrainProtonDensitySliceBorder20.mhd", "BrainProtonDensitySliceBorder20DirectionPlus30.mhd",
         "BrainProtonDensity3Slices.mha", "BrainProtonDensitySliceBorder20.nhdr" })
  {
    vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(name, true);
    // An empty error is not enough; a header whose data file was not found must not pass as an
    // image without points.
    if (QString(reader->GetErrorString()) != QString() || reader->GetOutput()->GetNumberOfPoints() == 0)
    {
      errors << QString(name) + ": " + reader->GetErrorString();
    }
  }
  // Restored before the check below, which may leave the function.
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
  // The third reader is the NRRD bridge without ITK, so agreement of b and c compares two
  // independent implementations on one file.
  vtkNew<vtkNrrdBridgeNRRDReader> c;
  c->SetFileName(Utf8(nhdr).constData());
  c->Update();
  QCOMPARE(QString(a->GetErrorString()), QString());
  QCOMPARE(QString(b->GetErrorString()), QString());
  QVERIFY(SameValues(a->GetOutput()->GetPointData()->GetScalars(), b->GetOutput()->GetPointData()->GetScalars()));
  QVERIFY(SameValues(b->GetOutput()->GetPointData()->GetScalars(), c->GetOutput()->GetPointData()->GetScalars()));
  // The two files state the rotation separately and with their own rounding, hence 1e-5. Reading
  // one file with two readers leaves no such difference, hence 1e-9 for b and c.
  QVERIFY(MatricesClose(a->GetIjkToRasMatrix(), b->GetIjkToRasMatrix(), 1e-5));
  QVERIFY(MatricesClose(b->GetIjkToRasMatrix(), c->GetIjkToRasMatrix(), 1e-9));
  // A rotation by 30 degrees, cos = 0.866025 and sin = 0.5, with the first two rows negated by the
  // change from LPS to RAS.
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
  // Shows the other side of the limit: a value of 500000 is unusual but finite and of a plausible
  // size, and must still load.
  QTest::newRow("large but sensible srow") << 280 << 5e5f << false;
  // pixdim starts at byte 76 with four bytes for each value, so pixdim[1] is at 80, pixdim[2] at
  // 84 and pixdim[3] at 88.
  QTest::newRow("pixdim[1] NaN") << 80 << nan << true;
  QTest::newRow("pixdim[3] inf") << 88 << inf << true;
  QTest::newRow("pixdim[2] 1e30") << 84 << 1e30f << true;
  QTest::newRow("quatern_b NaN") << 256 << nan << true;
  QTest::newRow("quatern_d -inf") << 264 << -inf << true;
  // 1e30 is finite in a float. These rows check the limit on size and not just the test for NaN
  // and infinity.
  QTest::newRow("qoffset_z 1e30") << 276 << 1e30f << true;
  QTest::newRow("srow_x[0] 1e30") << 280 << 1e30f << true;
  // The srow rows hold four floats each from byte 280: srow_y starts at 296, so its element 1 is
  // at 300, and srow_z starts at 312, so its element 3 is at 324.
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
  // The value patched in below is copied in the machine's byte order, so the header has to be in
  // that order too. A swapped header would read 1543569408 here.
  QCOMPARE(headerSize, 348); // written in this machine's byte order
  if (offset >= 0)
  {
    // A negative offset leaves the file as written; that row proves that the base file is sound,
    // so the other rows fail because of the one value changed.
    std::memcpy(content.data() + offset, &value, 4);
  }
  const QString file = this->path("crafted.nii");
  QVERIFY(WriteFile(file, content));

  std::string why;
  // The checker returns true for a sound header, the opposite of the refused column.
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
    // 3 * 3 * 3 points. The voxel looked at next lies in the middle and holds the fill value 7.
    QCOMPARE(reader->GetOutput()->GetNumberOfPoints(), vtkIdType(27));
    QCOMPARE(reader->GetOutput()->GetScalarComponentAsDouble(1, 1, 1, 0), 7.0);
  }
  // The header beside an Analyze-style image is the one checked (a pair:
  // "ni1" and the voxels from the start of the image file).
  QByteArray pairHeader = content.left(348);
  const float noOffset = 0.0f;
  // vox_offset becomes 0 because the image file written below starts directly with the voxels.
  pairHeader.replace(108, 4, reinterpret_cast<const char*>(&noOffset), 4);
  // The length 4 takes in the terminating zero of the literal, which belongs to the signature.
  pairHeader.replace(344, 4, "ni1", 4);
  QVERIFY(WriteFile(this->path("pair.hdr"), pairHeader));
  QVERIFY(WriteFile(this->path("pair.img"), content.mid(352)));
  // The checker is given the .img name and has to look into the .hdr file beside it, where the
  // damaged value is.
  QCOMPARE(vtkToolkitBridgeImageFileChecker::CheckNiftiHeader(Utf8(this->path("pair.img")).constData(), why), !refused);
}

// A .nii.gz file that lost its ".gz" (some downloads do that) is told as
// such, not taken for a truncated image.
void vtkToolkitBridgeTest::compressedNiftiNamedAsPlain()
{
  vtkSmartPointer<vtkImageData> image = MakeImage(VTK_SHORT, 1, 8, 7, 6);
  const QString compressed = this->path("renamed.nii.gz");
  WriteAndRead(image, compressed);
  const QString renamed = this->path("renamed.nii");
  QFile::remove(renamed);
  // The copy has the same gzip bytes under a name that promises plain voxels, so the content
  // contradicts the extension.
  QVERIFY(QFile::copy(compressed, renamed));
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(renamed, true, true);
  // The full message is compared because its advice, adding ".gz", is the point of the test.
  QCOMPARE(QString(reader->GetErrorString()),
    "ReadInformation: the file " + renamed +
      " is compressed (gzip) but its name does not end in \".gz\": add \".gz\" to its name to load it");
  QCOMPARE(reader->GetOutput()->GetNumberOfPoints(), vtkIdType(0));
}

void vtkToolkitBridgeTest::badFiles_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("reason");
  QTest::newRow("missing file") << "missing.nrrd" << QByteArray() << "file not found";
  QTest::newRow("not an image") << "notes.txt" << QByteArray("just some text\n") << "no image reader";
  // An empty reason is contained in every text, so for this row it is enough that some error is
  // given.
  QTest::newRow("empty nii") << "empty.nii" << QByteArray("") << "";
  // 100000 cubed is 1e15 bytes against ten characters present. The size has to be compared with
  // the file before memory is asked for.
  QTest::newRow("MetaImage claiming a huge image")
    << "huge.mha"
    << QByteArray("ObjectType = Image\nNDims = 3\nDimSize = 100000 100000 100000\n"
                  "ElementType = MET_UCHAR\nElementDataFile = LOCAL\n0123456789")
    << "holds 10 bytes of data but the header";
  // The header needs 64 * 64 * 64 * 2 = 524288 bytes, and the data file written by the test has
  // 1000.
  QTest::newRow("MetaImage with a short data file")
    << "short.mhd"
    << QByteArray("ObjectType = Image\nNDims = 3\nDimSize = 64 64 64\n"
                  "ElementType = MET_SHORT\nElementDataFile = short.raw\n")
    << "holds 1000 bytes of data but the header";
  // The blank line ends the NRRD header, so four bytes of data remain for 90000 cubed floats.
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
  // The one row whose file must not exist.
  if (fileName != "missing.nrrd")
  {
    QVERIFY(WriteFile(file, content));
  }
  if (fileName == "short.mhd")
  {
    QVERIFY(WriteFile(this->path("short.raw"), QByteArray(1000, '\1')));
  }
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(file);
  const QString error = reader->GetErrorString();
  QVERIFY2(!error.isEmpty(), "a bad file was read without error");
  QVERIFY2(error.contains(reason), qPrintable(error));
  QCOMPARE(reader->GetOutput()->GetNumberOfPoints(), vtkIdType(0));
}

void vtkToolkitBridgeTest::fuzz_data()
{
  // The rows combine fixtures and positions given as a fraction of the file, so damage falls into
  // headers at 0.0, into voxels in the middle and into trailers near 0.97.
  AddFuzzRows({ "fuzz.nii", "fuzz.nii.gz", "fuzz.mha", "fuzzc.mha", "fuzz.nrrd", "fuzz.png", "fuzz.jpg", "fuzz.tif",
                "fuzz.bmp", "CT_small.dcm", "MR_small_RLE.dcm", "JPEG-lossy.dcm" },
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
    // DICOM fixtures are taken from the installed package, the others are produced once below and
    // reused by later rows of the same fixture.
    if (!QFile::exists(source))
    {
      QSKIP("python3-pydicom is not installed");
    }
  }
  else if (!QFile::exists(source))
  {
    // True for the four flat picture formats, not just for PNG; they get one slice of unsigned
    // char in place of a volume of shorts.
    const bool png =
      fixture.endsWith(".png") || fixture.endsWith(".jpg") || fixture.endsWith(".tif") || fixture.endsWith(".bmp");
    vtkSmartPointer<vtkImageData> image = MakeImage(VTK_SHORT, 1, 9, 8, png ? 1 : 5);
    if (png)
    {
      image = MakeImage(VTK_UNSIGNED_CHAR, 1, 9, 8, 1);
    }
    vtkNew<vtkToolkitBridgeImageWriter> writer;
    writer->SetInputData(image);
    writer->SetFileName(Utf8(source).constData());
    writer->SetIJKToRASMatrix(ObliqueMatrix());
    // "fuzzc" marks the compressed MetaImage, so that both its plain and its compressed form are
    // damaged.
    writer->SetUseCompression(fixture.startsWith("fuzzc") || fixture.endsWith(".gz") || fixture.endsWith(".nrrd"));
    QVERIFY(writer->Write());
  }
  const QByteArray content = Damaged(ReadFile(source), damage, where);
  // Cutting at position 0 may leave nothing, which is a valid case; at a later position empty
  // content would mean that the source was not read.
  QVERIFY(!content.isEmpty() || where == 0.0);
  QDir(this->Dir.path()).mkdir("fuzz");
  const QString file = this->path("fuzz/damaged-" + fixture);
  QVERIFY(WriteFile(file, content));
  // The vector reader accepts any number of components, and reading the file alone keeps the
  // damaged files of other rows in this folder out of the result.
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(file, false, true);
  const QString error = reader->GetErrorString();
  vtkImageData* output = reader->GetOutput();
  // Damage may go unnoticed when it hits a value that still makes sense, so both outcomes are
  // allowed. What is not allowed is a mixture: an error with points left over, or points without a
  // value for each.
  if (error.isEmpty())
  {
    QVERIFY(output->GetPointData()->GetScalars());
    QCOMPARE(output->GetPointData()->GetScalars()->GetNumberOfTuples(), output->GetNumberOfPoints());
  }
  else
  {
    QCOMPARE(output->GetNumberOfPoints(), vtkIdType(0));
  }
}

bool vtkToolkitBridgeTest::ReadBounded(const QString& file, vtkIdType& points, QString& error)
{
  // The child can hand back text only, so the number of points goes on the first line and the
  // error message after it. A crash or an endless read ends the child and not the test run; 60 is
  // the time limit in seconds.
  const vtkBoundedChildProcess::Result result = vtkBoundedChildProcess::Run(
    [&file](std::string& text) {
      vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(file, false, true);
      text = std::to_string(reader->GetOutput()->GetNumberOfPoints()) + "\n" + reader->GetErrorString();
      return 0;
    },
    60);
  // A child that was stopped or crashed is a failure of the test even for files that should be
  // refused, because a refusal means an ordinary return with a message.
  if (result.How != vtkBoundedChildProcess::Outcome::Finished || result.ExitCode != 0)
  {
    error = QString("the read %1 (signal %2)").arg(vtkBoundedChildProcess::OutcomeName(result.How)).arg(result.Signal);
    return false;
  }
  // Splits at the first line end, so a message of several lines stays whole.
  const size_t newline = result.Output.find('\n');
  points = std::stoll(result.Output.substr(0, newline));
  error = QString::fromStdString(result.Output.substr(newline + 1));
  return true;
}

void vtkToolkitBridgeTest::niftiSizesAndScalingRefused_data()
{
  QTest::addColumn<int>("offset"); // of the header value replaced; -1: none
  // The size tells which type the number is turned into before it is copied into the header, since
  // dim[] holds shorts and the scaling floats.
  QTest::addColumn<int>("size");   // 2: a short (dim[]), 4: a float
  QTest::addColumn<double>("value");
  QTest::addColumn<QString>("reason"); // empty: read
  QTest::newRow("as written") << -1 << 0 << 0.0 << QString();
  QTest::newRow("scl_slope 2") << 112 << 4 << 2.0 << QString();
  // dim[] starts at byte 40 with two bytes for each entry: dim[2] is at 44 and dim[3] at 46.
  QTest::newRow("dim[2] 0") << 44 << 2 << 0.0 << "gives axis 2 (dim[2]) the size 0";
  QTest::newRow("dim[2] -5") << 44 << 2 << -5.0 << "gives axis 2 (dim[2]) the size -5";
  QTest::newRow("dim[3] 0") << 46 << 2 << 0.0 << "gives axis 3 (dim[3]) the size 0";
  // 3e38 itself still fits a float, whose largest value is about 3.4e38. It is the product with
  // the voxels, up to 20750 in this image, that does not.
  QTest::newRow("scl_slope 3e38 on int16") << 112 << 4 << 3e38 << "beyond the range of 32-bit floating-point";
}

/// A size of zero or less on an axis, and a scaling whose values leave the
/// range of the output type, are refused with the reason; a scaling that
/// fits is read with its values scaled (as nibabel gives them).
void vtkToolkitBridgeTest::niftiSizesAndScalingRefused()
{
  QFETCH(int, offset);
  QFETCH(int, size);
  QFETCH(double, value);
  QFETCH(QString, reason);
  const QString valid = this->path("sizes.nii");
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(4, 5, 6);
  image->AllocateScalars(VTK_SHORT, 1);
  vtkDataArray* written = image->GetPointData()->GetScalars();
  for (vtkIdType i = 0; i < written->GetNumberOfTuples(); ++i)
  {
    // From -9000 for voxel 0 to 119 * 250 - 9000 = 20750 for the last, so both signs occur and the
    // range of a short is kept.
    written->SetComponent(i, 0, static_cast<double>(i * 250 - 9000));
  }
  vtkNew<vtkToolkitBridgeImageWriter> writer;
  writer->SetInputData(image);
  writer->SetFileName(Utf8(valid).constData());
  writer->Write();
  QVERIFY2(writer->GetWriteSucceeded(), writer->GetErrorString());
  QByteArray content = ReadFile(valid);
  if (offset >= 0 && size == 2)
  {
    const short number = static_cast<short>(value);
    // Copied in the machine's byte order, the order in which the writer has made the file.
    std::memcpy(content.data() + offset, &number, 2);
  }
  else if (offset >= 0)
  {
    const float number = static_cast<float>(value);
    std::memcpy(content.data() + offset, &number, 4);
  }
  const QString file = this->path("sizes-crafted.nii");
  QVERIFY(WriteFile(file, content));
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(file, true);
  const QString error = reader->GetErrorString();
  if (!reason.isEmpty())
  {
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(reader->GetOutput()->GetNumberOfPoints(), vtkIdType(0));
    return;
  }
  QCOMPARE(error, QString());
  vtkDataArray* read = reader->GetOutput()->GetPointData()->GetScalars();
  QVERIFY(read);
  QCOMPARE(read->GetNumberOfTuples(), vtkIdType(120));
  // Only the row at byte 112 changes the slope; in the unchanged row the values come back as
  // written.
  const double slope = offset == 112 ? value : 1.0;
  for (vtkIdType i = 0; i < 120; ++i)
  {
    // With slope 2 the results are whole numbers up to 41500, exact in float, so they can be
    // compared without a tolerance.
    QCOMPARE(read->GetComponent(i, 0), slope * static_cast<double>(i * 250 - 9000));
  }
}

void vtkToolkitBridgeTest::dicomGeometryThatMakesNoVolume_data()
{
  QTest::addColumn<QString>("changed"); // the files whose value is replaced
  QTest::addColumn<QByteArray>("from");
  QTest::addColumn<QByteArray>("to");  // of the same length
  QTest::addColumn<QString>("reason"); // empty: read as the three slices
  // Direction cosines of the slice's rows and columns as DICOM stores them, as text separated by
  // backslashes. The text has to match the files character for character, because it is searched
  // for.
  const QByteArray axial = "1.000000\\0.000000\\0.000000\\0.000000\\1.000000\\0.000000";
  // "-1.00000" has one decimal less to make room for the sign, which keeps the text at 53
  // characters.
  const QByteArray coronal = "1.000000\\0.000000\\0.000000\\0.000000\\0.000000\\-1.00000";
  QTest::newRow("as written") << QString() << QByteArray() << QByteArray() << QString();
  QTest::newRow("the middle slice in another orientation")
    << "slice_c.dcm" << axial << coronal << "has another orientation than the first";
  // Filled up with spaces to the 18 characters of the original. The value is a valid number in a
  // double, so it has to be refused for its size.
  QTest::newRow("pixel spacing 1e300") << "slice_a.dcm slice_b.dcm slice_c.dcm" << QByteArray("0.661468\\0.661468 ")
                                       << QByteArray("1e300\\1e300       ") << "pixel spacing (1e300\\1e300)";
  QTest::newRow("pixel spacing not a number")
    << "slice_b.dcm" << QByteArray("0.661468\\0.661468 ") << QByteArray("0.661468\\nan      ") << "pixel spacing";
}

/// A series that cannot make one volume as its files say (slices of two
/// orientations, a spacing the image IO would replace by 1) is refused with
/// the reason, not read into a volume in the wrong place.
void vtkToolkitBridgeTest::dicomGeometryThatMakesNoVolume()
{
  QFETCH(QString, changed);
  QFETCH(QByteArray, from);
  QFETCH(QByteArray, to);
  QFETCH(QString, reason);
  // The replacement is made in place while the element's length field and the bytes after it stay
  // as they are. A text of another length would damage the file's structure and test something
  // else.
  QCOMPARE(from.size(), to.size());
  const QString source = QString(TOOLKIT_BRIDGE_TEST_DATA) + "/ctseries";
  // A new folder for each row: the series scan takes in the whole folder, so files of another row
  // would mix with these.
  QTemporaryDir folder(this->path("geometry-XXXXXX"));
  for (const char* name : { "slice_a.dcm", "slice_b.dcm", "slice_c.dcm" })
  {
    QByteArray content = ReadFile(source + "/" + name);
    if (changed.split(' ').contains(name))
    {
      const int at = content.indexOf(from);
      // Fails if the expected text is missing, as otherwise an unchanged file would be taken for a
      // crafted one.
      QVERIFY(at > 0);
      content.replace(at, from.size(), to);
    }
    QVERIFY(WriteFile(folder.path() + "/" + name, content));
  }
  // Starts from slice_b.dcm, the lowest of the three, in all rows, also in those where another
  // file was changed.
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(folder.path() + "/slice_b.dcm", true);
  const QString error = reader->GetErrorString();
  if (reason.isEmpty())
  {
    QCOMPARE(error, QString());
    int dims[3];
    reader->GetOutput()->GetDimensions(dims);
    QCOMPARE(dims[2], 3);
    return;
  }
  QVERIFY2(error.contains(reason), qPrintable(error));
  QCOMPARE(reader->GetOutput()->GetNumberOfPoints(), vtkIdType(0));
}

/// A MetaImage header may name a data file in another folder (a peer's
/// "../"): it is read, and the reader says which file it read.
void vtkToolkitBridgeTest::metaImageDataFileOutsideItsFolder()
{
  QTemporaryDir root(this->path("outside-XXXXXX"));
  QVERIFY(QDir(root.path()).mkpath("headers"));
  QVERIFY(QDir(root.path()).mkpath("peer"));
  QByteArray voxels(8, '\0');
  for (int i = 0; i < voxels.size(); ++i)
  {
    // The eight voxels hold 10 to 17, so the last one, index 7, is 17 when the right file is read
    // whole.
    voxels[i] = char(10 + i);
  }
  QVERIFY(WriteFile(root.path() + "/peer/v.raw", voxels));
  const QByteArray head = "ObjectType = Image\nNDims = 3\nDimSize = 2 2 2\nElementType = MET_UCHAR\n";
  QVERIFY(WriteFile(root.path() + "/headers/v.mhd", head + "ElementDataFile = ../peer/v.raw\n"));
  // The same header beside the data, read at the end, shows that the warning depends on the place
  // of the data file and is not given for each separate one.
  QVERIFY(WriteFile(root.path() + "/peer/inside.mhd", head + "ElementDataFile = v.raw\n"));
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> outside = Read(root.path() + "/headers/v.mhd", true);
  QCOMPARE(QString(outside->GetErrorString()), QString());
  QCOMPARE(outside->GetOutput()->GetPointData()->GetScalars()->GetComponent(7, 0), 17.0);
  const QString warning = outside->GetWarningString();
  // The warning must give the resolved path without "../", so that the user sees which file was
  // really used.
  QVERIFY2(warning.contains(QFileInfo(root.path() + "/peer/v.raw").canonicalFilePath()) &&
             warning.contains("outside the header's folder"),
    qPrintable(warning));
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> inside = Read(root.path() + "/peer/inside.mhd", true);
  QCOMPARE(QString(inside->GetErrorString()), QString());
  QCOMPARE(QString(inside->GetWarningString()), QString());
}

void vtkToolkitBridgeTest::hostileMetaImageFiles_data()
{
  // "file" is the one the reader is given; "files" holds the content of each file of the case,
  // with "<fifo>" and "<remove>" as marks for a pipe and for a file to leave out.
  QTest::addColumn<QString>("file");
  QTest::addColumn<QVariantMap>("files");
  QTest::addColumn<QString>("reason"); // empty: read whole
  QByteArray voxels(64, '\0');
  for (int i = 0; i < voxels.size(); ++i)
  {
    // 1, 4, 7 up to 190: the 64 values differ, so a wrong order or offset shows, and those above
    // 127 show a wrong sign.
    voxels[i] = char(i * 3 + 1);
  }
  const QByteArray slice = voxels.left(16); // a slice beyond the image
  const QByteArray head = "ObjectType = Image\nNDims = 3\nDimSize = 4 4 4\nElementType = MET_UCHAR\n";
  // Builds a header with extra fields and the data in the same file. ElementDataFile has to be the
  // last field, since the data starts right after its line.
  auto local = [&](const QByteArray& fields, const QByteArray& data) {
    return QVariantMap{ { "a.mha", head + fields + "ElementDataFile = LOCAL\n" + data } };
  };
  // Builds a header whose data is spread over the four files s01.raw to s04.raw, 16 bytes each,
  // one slice of 4 x 4 voxels. Entries in extra replace or add files, or mark one for removal.
  auto slices = [&](const QByteArray& dataFile, QVariantMap extra = QVariantMap()) {
    QVariantMap files{ { "a.mha", head + "ElementDataFile = " + dataFile } };
    for (int i = 1; i <= 4; ++i)
    {
      files[QString("s%1.raw").arg(i, 2, 10, QChar('0'))] = voxels.mid(16 * (i - 1), 16);
    }
    for (auto it = extra.begin(); it != extra.end(); ++it)
    {
      files[it.key()] = it.value();
    }
    return files;
  };
  // The right stream for the whole image; the refused rows cut it, state a wrong size for it or
  // take a stream of fewer voxels.
  const QByteArray compressed = Zlib(voxels);
  QByteArray text;
  for (int i = 0; i < 64; ++i)
  {
    // The numbers 0 to 63 with eight on a line, so text data is separated by line ends as well as
    // spaces.
    text += QByteArray::number(i) + (i % 8 == 7 ? "\n" : " ");
  }

  // Read whole.
  QTest::newRow("local data") << "a.mha" << local("", voxels) << "";
  QTest::newRow("numbered slices") << "a.mha" << slices("s%02d.raw 1 4 1\n") << "";
  // Without first, last and step the reader has to take numbers from 1 up to the number of slices.
  QTest::newRow("numbered slices, default range") << "a.mha" << slices("s%02d.raw\n") << "";
  QTest::newRow("list of slices") << "a.mha" << slices("LIST\ns01.raw\ns02.raw\ns03.raw\ns04.raw\n") << "";
  QTest::newRow("list of 2D slices") << "a.mha" << slices("LIST 2D\ns01.raw\ns02.raw\ns03.raw\ns04.raw\n") << "";
  QTest::newRow("compressed local data")
    << "a.mha"
    << local("CompressedData = True\nCompressedDataSize = " + QByteArray::number(compressed.size()) + "\n", compressed)
    << "";
  // A separate data file may leave the compressed size out, as the file's own length gives it. The
  // same field missing from local data is refused further down.
  QTest::newRow("compressed data file without its size")
    << "a.mhd"
    << QVariantMap{ { "a.mhd", head + "CompressedData = True\nElementDataFile = a.zraw\n" }, { "a.zraw", compressed } }
    << "";
  QTest::newRow("text data") << "a.mha" << local("BinaryData = False\n", text) << "";
  // HeaderSize -1 means that the voxels are the last bytes of the data file, so the three letters
  // in front have to be skipped.
  QTest::newRow("data at the end of its file")
    << "a.mhd"
    << QVariantMap{ { "a.mhd", head + "HeaderSize = -1\nElementDataFile = a.raw\n" }, { "a.raw", "xyz" + voxels } }
    << "";

  // Refused.
  const QString oneConversion = "exactly one integer conversion";
  // The pattern is a printf format that gets an integer. With %s or %n the number would be taken
  // for an address, so anything but a single integer conversion has to be refused before it is
  // used.
  QTest::newRow("pattern %s") << "a.mha" << slices("%s%s%s%s 0 2 1\n") << oneConversion;
  QTest::newRow("pattern %x and %p") << "a.mha" << slices("%x.%x.%p 0 2 1\n") << oneConversion;
  QTest::newRow("pattern %n") << "a.mha" << slices("s%n.raw\n") << oneConversion;
  QTest::newRow("pattern with two conversions") << "a.mha" << slices("s%d%d.raw 1 4 1\n") << oneConversion;
  // An integer conversion like the valid ones, but one that produces a name of a thousand digits.
  QTest::newRow("pattern with a huge width") << "a.mha" << slices("s%01000d.raw 1 4 1\n") << oneConversion;
  // 1 to 8 in steps of 1 names eight files, and all of them exist, so the refusal has to come from
  // comparing the count with the four slices.
  QTest::newRow("pattern naming more files than slices")
    << "a.mha"
    << slices("s%02d.raw 1 8 1\n",
         { { "s05.raw", slice }, { "s06.raw", slice }, { "s07.raw", slice }, { "s08.raw", slice } })
    << "names 8 files for 4 slices";
  QTest::newRow("pattern without a step") << "a.mha" << slices("s%02d.raw 1 4\n") << "no sensible range";
  QTest::newRow("pattern counting down") << "a.mha" << slices("s%02d.raw 4 1 -1\n") << "no sensible range";
  QTest::newRow("pattern with a missing file")
    << "a.mha" << slices("s%02d.raw 1 4 1\n", { { "s03.raw", "<remove>" } }) << "missing or not a regular file";
  QTest::newRow("list with a missing file")
    << "a.mha" << slices("LIST\ns01.raw\ns02.raw\nnothere.raw\ns04.raw\n") << "missing or not a regular file";
  QTest::newRow("list too short") << "a.mha" << slices("LIST\ns01.raw\ns02.raw\n") << "ends after 2 of 4";
  QTest::newRow("list with an empty line") << "a.mha" << slices("LIST\ns01.raw\n\ns03.raw\ns04.raw\n") << "empty line";
  // The fourth name is there but its line is not finished, so it does not count and three of four
  // remain.
  QTest::newRow("list whose last name has no end of line")
    << "a.mha" << slices("LIST\ns01.raw\ns02.raw\ns03.raw\ns04.raw") << "ends after 3 of 4";
  QTest::newRow("list with a negative file dimension")
    << "a.mha" << slices("LIST -2\ns01.raw\ns02.raw\n") << "invalid file dimension";
  QTest::newRow("negative NDims")
    << "a.mha"
    << QVariantMap{ { "a.mha",
         QByteArray("NDims = -1\nDimSize = 4 4 4\nElementType = MET_UCHAR\nElementDataFile = LOCAL\n") + voxels } }
    << "1 to 4 dimensions";
  QTest::newRow("five dimensions")
    << "a.mha"
    << QVariantMap{ { "a.mha",
         QByteArray("NDims = 5\nDimSize = 4 4 4 1 1\nElementType = MET_UCHAR\nElementDataFile = LOCAL\n") + voxels } }
    << "1 to 4 dimensions";
  // The head already contains NDims, so the added line makes the second. Two values could make one
  // part of the code size a buffer by the first and another fill it by the second.
  QTest::newRow("NDims twice") << "a.mha"
                               << QVariantMap{ { "a.mha",
                                    "NDims = 3\n" + head + "ElementDataFile = LOCAL\n" + voxels } }
                               << "given twice";
  // DimSize cannot be read without knowing how many numbers to expect, so the order of the two
  // fields is checked.
  QTest::newRow("DimSize before NDims")
    << "a.mha"
    << QVariantMap{ { "a.mha",
         QByteArray("DimSize = 4 4 4\nNDims = 3\nElementType = MET_UCHAR\nElementDataFile = LOCAL\n") + voxels } }
    << "comes before";
  QTest::newRow("DimSize with too few sizes")
    << "a.mha"
    << QVariantMap{ { "a.mha",
         QByteArray("NDims = 3\nDimSize = 4 4\nElementType = MET_UCHAR\nElementDataFile = LOCAL\n") + voxels } }
    << "holds 2 values, not 3";
  QTest::newRow("negative size")
    << "a.mha"
    << QVariantMap{ { "a.mha",
         QByteArray("NDims = 3\nDimSize = 4 4 -4\nElementType = MET_UCHAR\nElementDataFile = LOCAL\n") + voxels } }
    << "invalid size";
  QTest::newRow("spacing with too few values")
    << "a.mha" << local("ElementSpacing = 1 1\n", voxels) << "holds 2 values, not 3";
  QTest::newRow("string element type")
    << "a.mha"
    << QVariantMap{ { "a.mha",
         QByteArray("NDims = 3\nDimSize = 4 4 4\nElementType = MET_STRING\nElementDataFile = LOCAL\n") + voxels } }
    << "not an image type";
  // With its key the line has more than 700 characters, beyond the accepted 480.
  QTest::newRow("long header line") << "a.mha" << local("Comment = " + QByteArray(700, 'x') + "\n", voxels)
                                    << "longer than 480";
  QTest::newRow("negative header size") << "a.mha" << local("HeaderSize = -5\n", voxels)
                                        << "\"HeaderSize\" is negative";
  QTest::newRow("negative channels") << "a.mha" << local("ElementNumberOfChannels = -3\n", voxels)
                                     << "ElementNumberOfChannels";
  QTest::newRow("short local data") << "a.mha" << local("", voxels.left(40)) << "holds 40 bytes of data";
  // The stated size agrees with the bytes present. The damage is found only by uncompressing the
  // stream.
  QTest::newRow("compressed stream cut short")
    << "a.mha" << local("CompressedData = True\nCompressedDataSize = 10\n", compressed.left(10))
    << "damaged or incomplete";
  QTest::newRow("compressed size beyond the file")
    << "a.mha" << local("CompressedData = True\nCompressedDataSize = 1000000000\n", compressed)
    << "bytes of compressed data, the header says";
  // The size is right here as well: 64 bytes are there, but they are no zlib stream.
  QTest::newRow("raw data marked compressed")
    << "a.mha" << local("CompressedData = True\nCompressedDataSize = 64\n", voxels) << "damaged or incomplete";
  QTest::newRow("compressed local data without its size")
    << "a.mha" << local("CompressedData = True\n", compressed) << "without \"CompressedDataSize\"";
  // A sound stream with a matching size, so neither of the earlier checks applies. What is wrong
  // is the amount it gives, 32 bytes where the image needs 64.
  QTest::newRow("compressed stream of half the image")
    << "a.mha"
    << local("CompressedData = True\nCompressedDataSize = " + QByteArray::number(Zlib(voxels.left(32)).size()) + "\n",
         Zlib(voxels.left(32)))
    << "uncompresses to 32 bytes";
  QTest::newRow("compressed data file cut short")
    << "a.mhd"
    << QVariantMap{ { "a.mhd", head + "CompressedData = True\nElementDataFile = a.zraw\n" },
         { "a.zraw", compressed.left(compressed.size() / 2) } }
    << "damaged or incomplete";
  QTest::newRow("text data cut short") << "a.mha" << local("BinaryData = False\n", text.left(20))
                                       << "holds 20 bytes of data";
  QTest::newRow("text data that is not numbers")
    << "a.mha" << local("BinaryData = False\n", QByteArray(200, 'z')) << "not a number";
  // Opening a FIFO for reading would wait without end for a writer, so the file type has to be
  // tested before the open.
  QTest::newRow("data file is a FIFO") << "a.mhd"
                                       << QVariantMap{ { "a.mhd", head + "ElementDataFile = a.raw\n" },
                                            { "a.raw", "<fifo>" } }
                                       << "not a regular file";
  QTest::newRow("header is a FIFO") << "a.mha" << QVariantMap{ { "a.mha", "<fifo>" } } << "not a regular file";
  // A system file is never read as voxels, named outright, through "../" or
  // in a list.
  QTest::newRow("data file under /etc") << "a.mhd"
                                        << QVariantMap{ { "a.mhd", head + "ElementDataFile = /etc/passwd\n" } }
                                        << "is a system file under /etc";
  // Going up from the root stays at the root, so forty steps reach it from a folder of any smaller
  // depth, wherever the temporary folder lies. The path has to be resolved before it is compared.
  QTest::newRow("data file under /etc through ../")
    << "a.mhd"
    << QVariantMap{ { "a.mhd", head + "ElementDataFile = " + QByteArray("../").repeated(40) + "etc/passwd\n" } }
    << "is a system file under /etc";
  QTest::newRow("list naming a file under /proc")
    << "a.mha" << slices("LIST\ns01.raw\n/proc/self/status\ns03.raw\ns04.raw\n") << "is a system file under /proc";
}

void vtkToolkitBridgeTest::hostileMetaImageFiles()
{
  QFETCH(QString, file);
  QFETCH(QVariantMap, files);
  QFETCH(QString, reason);
  // The name of the row becomes the folder name, so the files a.mha of different rows do not meet.
  const QString folder = this->path(QString("hostile-%1").arg(QTest::currentDataTag()).replace(' ', '_'));
  QVERIFY(QDir().mkpath(folder));
  QVariantMap present = files;
  for (auto it = files.begin(); it != files.end(); ++it)
  {
    // The marked files are taken out of a copy, because the map being looped over must not be
    // changed.
    if (it.value().toByteArray() == "<remove>")
    {
      present.remove(it.key());
    }
  }
  QVERIFY(WriteCaseFiles(folder, present));
  vtkIdType points = -1;
  QString error;
  // Read in the child first, since these files are made to crash or block a careless reader. The
  // read in this process follows only for the files that the child read without error.
  QVERIFY2(this->ReadBounded(folder + "/" + file, points, error), qPrintable(error));
  if (reason.isEmpty())
  {
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // 4 * 4 * 4 points.
    QCOMPARE(points, vtkIdType(64));
    // The voxels themselves, through the reader in this process.
    vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(folder + "/" + file, true, true);
    vtkDataArray* scalars = reader->GetOutput()->GetPointData()->GetScalars();
    QVERIFY(scalars);
    const bool isText = QString(QTest::currentDataTag()).contains("text");
    for (vtkIdType i = 0; i < 64; ++i)
    {
      // Repeats the two fillings of the data function: 0 to 63 for the text rows, i * 3 + 1 as an
      // unsigned byte for the others. The text rows are known by the word in their name.
      const double expected =
        isText ? static_cast<double>(i) : static_cast<double>(static_cast<unsigned char>(i * 3 + 1));
      QCOMPARE(scalars->GetComponent(i, 0), expected);
    }
  }
  else
  {
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(points, vtkIdType(0));
  }
}

void vtkToolkitBridgeTest::truncatedCompressedNifti_data()
{
  QTest::addColumn<double>("fraction");
  QTest::newRow("whole") << 1.0;
  QTest::newRow("cut at 10%") << 0.10;
  // The cut near the middle removes voxels, the one at 99% a short piece of the end, which a
  // reader that stops after the last voxel it needs could miss.
  QTest::newRow("cut at 50%") << 0.50;
  QTest::newRow("cut at 99%") << 0.99;
}

void vtkToolkitBridgeTest::truncatedCompressedNifti()
{
  QFETCH(double, fraction);
  const QString whole = this->path("noisy.nii.gz");
  // Written by the first row and used by the rest, so that the rows cut the same bytes.
  if (!QFile::exists(whole))
  {
    vtkNew<vtkToolkitBridgeImageWriter> writer;
    // Noise keeps the compressed file large, so the cuts fall into voxel data and not into a
    // handful of bytes as with a smooth image.
    writer->SetInputData(NoisyImage(VTK_SHORT, 40, 40, 40, 7));
    writer->SetFileName(Utf8(whole).constData());
    writer->SetUseCompression(true);
    writer->Write();
    QVERIFY2(writer->GetWriteSucceeded(), writer->GetErrorString());
  }
  const QByteArray content = ReadFile(whole);
  const QString file = this->path(QString("cut-%1.nii.gz").arg(fraction));
  QVERIFY(WriteFile(file, content.left(int(content.size() * fraction))));
  vtkIdType points = -1;
  QString error;
  QVERIFY2(this->ReadBounded(file, points, error), qPrintable(error));
  if (fraction == 1.0)
  {
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(points, vtkIdType(40 * 40 * 40));
  }
  else
  {
    // The message depends on how far the header check gets before the data runs out, so two
    // wordings are accepted.
    QVERIFY2(error.contains("damaged or truncated") || error.contains("incomplete"), qPrintable(error));
    QCOMPARE(points, vtkIdType(0));
  }
}

void vtkToolkitBridgeTest::truncatedImageFiles_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<double>("fraction"); // of the whole file kept
  // Each format whole, then cut in its voxels (and for BMP in its palette).
  const QStringList names = { "cut.bmp", "cut.gipl", "cut.gipl.gz", "cut.vtk", "ascii.vtk", "cut.mrc", "cut.jpg",
    "rle.bmp" };
  for (const QString& name : names)
  {
    for (double fraction : { 1.0, 0.97, 0.6 })
    {
      // The fraction is part of the row's name because the same file appears with several.
      QTest::newRow(qPrintable(QString("%1 %2").arg(name).arg(fraction))) << name << fraction;
    }
  }
  QTest::newRow("bmp palette cut") << "cut.bmp" << 0.5;
}

/// The image IOs of these formats read a file that ends before its image
/// does as if it were whole, the missing voxels left as memory held: each
/// such file is refused with its reason, and a whole one read whole.
void vtkToolkitBridgeTest::truncatedImageFiles()
{
  QFETCH(QString, fileName);
  QFETCH(double, fraction);
  QDir(this->Dir.path()).mkdir("truncated");
  // The whole file and the cut one have different names, so a row with fraction 1 still reads a
  // copy made the same way as the cut ones.
  const QString whole = this->path("truncated/whole-" + fileName);
  vtkIdType points = 0;
  if (fileName == "ascii.vtk")
  {
    // Text values: 4 x 3 x 2 shorts.
    QByteArray text = "# vtk DataFile Version 3.0\nvalues\nASCII\nDATASET STRUCTURED_POINTS\nDIMENSIONS 4 3 2\n"
                      "SPACING 1 1 1\nORIGIN 0 0 0\nPOINT_DATA 24\nSCALARS scalars short 1\nLOOKUP_TABLE default\n";
    for (int i = 0; i < 24; ++i)
    {
      // The values 100 to 123 have the same width, so each voxel takes four characters with its
      // separator, and a cut loses a number of voxels in proportion.
      text += QByteArray::number(100 + i) + (i % 4 == 3 ? "\n" : " ");
    }
    QVERIFY(WriteFile(whole, text));
    points = 24;
  }
  else if (fileName == "rle.bmp")
  {
    // An 8-bit run-length bitmap of 6 x 4 pixels (a grey palette).
    QByteArray data;
    for (int row = 0; row < 4; ++row)
    {
      // Run-length pairs of a count and a palette index: three pixels of 10 * row + 1 and three of
      // 10 * row + 2 fill the six pixels of the row.
      data += QByteArray::fromHex("03") + char(10 * row + 1) + QByteArray::fromHex("03") + char(10 * row + 2);
      data += QByteArray::fromHex("0000"); // end of the row
    }
    data += QByteArray::fromHex("0001"); // end of the bitmap
    QByteArray palette;
    for (int i = 0; i < 256; ++i)
    {
      // A palette entry is blue, green, red and a reserved byte; equal values give a grey that
      // matches its index.
      palette += char(i);
      palette += char(i);
      palette += char(i);
      palette += '\0';
    }
    // BMP numbers are little-endian whatever the machine, so they are put together byte by byte.
    auto u32 = [](quint32 value) {
      QByteArray bytes(4, '\0');
      for (int i = 0; i < 4; ++i)
      {
        bytes[i] = char((value >> (8 * i)) & 0xff);
      }
      return bytes;
    };
    // 14 bytes of file header, 40 of bitmap header and 256 palette entries of 4 bytes: the pixels
    // start at byte 1078.
    const quint32 offset = 14 + 40 + 1024;
    QByteArray file = "BM" + u32(offset + data.size()) + u32(0) + u32(offset);
    // The bitmap header in order: its size 40, width 6, height 4, one plane, 8 bits, compression 1
    // for 8-bit run lengths, the size of the data, two resolutions, 256 colours and no count of
    // important ones.
    file += u32(40) + u32(6) + u32(4) + QByteArray::fromHex("0100") + QByteArray::fromHex("0800") + u32(1) +
            u32(data.size()) + u32(2835) + u32(2835) + u32(256) + u32(0);
    QVERIFY(WriteFile(whole, file + palette + data));
    points = 24;
  }
  else
  {
    const bool flat = fileName.endsWith(".bmp") || fileName.endsWith(".jpg");
    // BMP and JPEG take one slice of bytes, the volume formats a block of shorts. Noise prevents
    // the JPEG from becoming too small for its cuts to matter.
    vtkSmartPointer<vtkImageData> image =
      flat ? NoisyImage(VTK_UNSIGNED_CHAR, 40, 30, 1, 3) : NoisyImage(VTK_SHORT, 12, 10, 8, 5);
    vtkNew<vtkToolkitBridgeImageWriter> writer;
    writer->SetInputData(image);
    writer->SetFileName(Utf8(whole).constData());
    writer->SetUseCompression(fileName.endsWith(".gz"));
    QVERIFY(writer->Write());
    QVERIFY2(writer->GetWriteSucceeded(), writer->GetErrorString());
    points = image->GetNumberOfPoints();
  }
  const QByteArray content = ReadFile(whole);
  const QString file = this->path("truncated/" + QString::number(fraction) + "-" + fileName);
  // Rounds down to whole bytes; for fraction 1 the copy is the complete file.
  QVERIFY(WriteFile(file, content.left(int(content.size() * fraction))));
  vtkIdType read = -1;
  QString error;
  // Through the child, because a reader that trusts the header could run past the end of its
  // buffer on these files.
  QVERIFY2(this->ReadBounded(file, read, error), qPrintable(error));
  if (fraction == 1.0)
  {
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(read, points);
  }
  else
  {
    // One word is expected from the messages of these different formats, so a new format check has
    // to use it too.
    QVERIFY2(error.contains("truncated"), qPrintable(error));
    QCOMPARE(read, vtkIdType(0));
  }
}

void vtkToolkitBridgeTest::longCompressedTailIsNotReadThrough_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::newRow("NIfTI") << "tail.nii";
  QTest::newRow("GIPL") << "tail.gipl";
}

/// A whole image followed in its compressed stream by 32 GiB of zeros (a
/// file of 32 MB): the image is read whole, and what follows it is not read
/// through to its end (that took more than half a minute).
void vtkToolkitBridgeTest::longCompressedTailIsNotReadThrough()
{
  QFETCH(QString, fileName);
  QDir(this->Dir.path()).mkdir("tail");
  const QString plain = this->path("tail/" + fileName);
  vtkSmartPointer<vtkImageData> image = NoisyImage(VTK_SHORT, 12, 10, 8, 11);
  vtkNew<vtkToolkitBridgeImageWriter> writer;
  writer->SetInputData(image);
  writer->SetFileName(Utf8(plain).constData());
  // The writer must produce plain bytes here, as the compression with the long tail is added
  // afterwards by the helper.
  writer->SetUseCompression(false);
  QVERIFY(writer->Write());
  QVERIFY2(writer->GetWriteSucceeded(), writer->GetErrorString());
  const std::string stream = tarnel::GzipWithZeroTail(ReadFile(plain).toStdString(), 2 * 1024);
  QVERIFY(!stream.empty());
  // Named with ".gz" behind the original extension, so that the reader uncompresses it and still
  // knows the format.
  const QString file = plain + ".gz";
  QVERIFY(WriteFile(file, QByteArray::fromStdString(stream)));
  QElapsedTimer timer;
  timer.start();
  vtkIdType read = -1;
  QString error;
  QVERIFY2(this->ReadBounded(file, read, error), qPrintable(error));
  // The bound lies below the 60 seconds that the child is given, so a slow read is reported with
  // its duration instead of as a stopped child.
  QVERIFY2(timer.elapsed() < 20000, qPrintable(QString("the read took %1 ms").arg(timer.elapsed())));
  QVERIFY2(error.isEmpty(), qPrintable(error));
  // The tail must not be taken for damage either: the image in front of it is complete and has to
  // be delivered.
  QCOMPARE(read, image->GetNumberOfPoints());
}

void vtkToolkitBridgeTest::niftiDataOffsetRefused_data()
{
  QTest::addColumn<float>("offset");
  QTest::addColumn<int>("cut"); // bytes cut off the end
  QTest::addColumn<QString>("reason");
  QTest::newRow("352") << 352.0f << 0 << "";
  // The offset is a float in NIfTI-1 and has to be turned into an integer position. 1e12, negative
  // numbers and NaN must be rejected before that conversion.
  QTest::newRow("1e12") << 1e12f << 0 << "invalid data offset";
  QTest::newRow("-352") << -352.0f << 0 << "invalid data offset";
  QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 0 << "invalid data offset";
  QTest::newRow("inside the header") << 100.0f << 0 << "invalid data offset";
  // 352.5 is exact in a float, so the fraction is really in the file and has to be noticed instead
  // of being cut off.
  QTest::newRow("not a whole byte") << 352.5f << 0 << "invalid data offset";
  // A valid offset in itself, but 64 voxels from byte 400 would end at 464 while the file ends at
  // 352 + 64 = 416.
  QTest::newRow("past the data") << 400.0f << 0 << "but its header needs";
  QTest::newRow("data cut short") << 352.0f << 20 << "but its header needs";
}

void vtkToolkitBridgeTest::niftiDataOffsetRefused()
{
  QFETCH(float, offset);
  QFETCH(int, cut);
  QFETCH(QString, reason);
  const QString valid = this->path("offset-valid.nii");
  vtkNew<vtkToolkitBridgeImageWriter> writer;
  writer->SetInputData(MakeImage(VTK_UNSIGNED_CHAR, 1, 4, 4, 4));
  writer->SetFileName(Utf8(valid).constData());
  writer->Write();
  QVERIFY2(writer->GetWriteSucceeded(), writer->GetErrorString());
  QByteArray content = ReadFile(valid);
  // Byte 108 is vox_offset. The image has 64 voxels of one byte, which keeps the sizes easy to
  // follow.
  std::memcpy(content.data() + 108, &offset, 4);
  // Cutting 0 bytes leaves the content as it is, so the rows about the offset and the one about
  // the length share this code.
  content.chop(cut);
  const QString file = this->path("offset-crafted.nii");
  QVERIFY(WriteFile(file, content));
  std::string why;
  QCOMPARE(vtkToolkitBridgeImageFileChecker::CheckNiftiHeader(Utf8(file).constData(), why), reason.isEmpty());
  vtkIdType points = -1;
  QString error;
  QVERIFY2(this->ReadBounded(file, points, error), qPrintable(error));
  if (reason.isEmpty())
  {
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(points, vtkIdType(64));
  }
  else
  {
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(points, vtkIdType(0));
  }
}

void vtkToolkitBridgeTest::writerKeepsOldFilesWhenDiskIsFull_data()
{
  QTest::addColumn<QString>("fileName");
  // The files that must survive besides the header. A writer that protected only the named file
  // would leave an old header with new or partial voxels.
  QTest::addColumn<QStringList>("dataFiles"); // written beside the header
  QTest::addColumn<bool>("compress");
  QTest::newRow("nii") << "full.nii" << QStringList() << false;
  QTest::newRow("nii.gz") << "full.nii.gz" << QStringList() << true;
  QTest::newRow("mha") << "full.mha" << QStringList() << false;
  QTest::newRow("mha compressed") << "fullc.mha" << QStringList() << true;
  QTest::newRow("mhd and raw") << "full.mhd" << QStringList{ "full.raw" } << false;
  QTest::newRow("nhdr and raw.gz") << "full.nhdr" << QStringList{ "full.raw.gz" } << true;
  QTest::newRow("nrrd") << "full.nrrd" << QStringList() << true;
  QTest::newRow("hdr and img") << "full.hdr" << QStringList{ "full.img" } << false;
  QTest::newRow("vtk") << "full.vtk" << QStringList() << false;
}

void vtkToolkitBridgeTest::writerKeepsOldFilesWhenDiskIsFull()
{
  QFETCH(QString, fileName);
  QFETCH(QStringList, dataFiles);
  QFETCH(bool, compress);
  const QString folder = this->path("full-" + fileName);
  QVERIFY(QDir().mkpath(folder));
  const QString file = folder + "/" + fileName;
  // The result is returned as text, "ok" or "failed" followed by the message, so that the same
  // function serves in this process and in the child, which can pass back only text.
  auto write = [&](vtkImageData* image) {
    vtkNew<vtkToolkitBridgeImageWriter> writer;
    writer->SetInputData(image);
    writer->SetFileName(Utf8(file).constData());
    writer->SetUseCompression(compress);
    writer->Write();
    return std::string(writer->GetWriteSucceeded() ? "ok" : "failed") + "\n" + writer->GetErrorString();
  };
  // The first, small image stays below the later limit. It creates the old files whose survival is
  // tested.
  QCOMPARE(write(MakeImage(VTK_SHORT, 1, 6, 5, 4)).substr(0, 2), std::string("ok"));
  QStringList all = QStringList{ fileName } + dataFiles;
  QMap<QString, QByteArray> before;
  for (const QString& name : all)
  {
    before[name] = ReadFile(folder + "/" + name);
    // An empty old file would make the later comparison worthless, so it is ruled out here. It
    // also proves that the row names the right data files.
    QVERIFY2(!before[name].isEmpty(), qPrintable(name));
  }

  // A larger image over it, with files limited to 20 kB: the write fails.
  vtkSmartPointer<vtkImageData> large = NoisyImage(VTK_SHORT, 48, 48, 48, 11);
  // 48 cubed shorts are 221184 bytes, and with 7.6 random bits in each voxel the compressed form
  // is still around 100 kB. The limit is thus exceeded with and without compression.
  vtkBoundedChildProcess::Result result = vtkBoundedChildProcess::Run(
    [&](std::string& text) {
      // Set inside the child because the limit stays with the process; the parent has to write the
      // same large files without it at the end.
      vtkBoundedChildProcess::LimitFileSize(20000);
      text = write(large);
      return 0;
    },
    120);
  QCOMPARE(vtkBoundedChildProcess::OutcomeName(result.How), "finished");
  // The child itself ends normally with code 0 even if the write fails, so the outcome is taken
  // from the first word of its text.
  QVERIFY2(result.Output.compare(0, 6, "failed") == 0, result.Output.c_str());
  QVERIFY2(result.Output.find("cannot write") != std::string::npos, result.Output.c_str());
  for (const QString& name : all)
  {
    // Byte for byte, header and data alike: the set of files must still be the old one as a whole.
    QVERIFY2(ReadFile(folder + "/" + name) == before[name], qPrintable(name + " changed"));
  }
  // As many entries as files expected, hidden ones included, so no partly written temporary is
  // left on a disk that is already full.
  QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), all.size());

  // The same write without a limit replaces the files, and they read back.
  QCOMPARE(write(large).substr(0, 2), std::string("ok"));
  QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), all.size());
  vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(file, true, true);
  QVERIFY2(QString(reader->GetErrorString()).isEmpty(), reader->GetErrorString());
  // The last step excludes another explanation for the failure: the same image goes through once
  // the limit is gone.
  QVERIFY(SameValues(reader->GetOutput()->GetPointData()->GetScalars(), large->GetPointData()->GetScalars()));
}

//----------------------------------------------------------------------------
namespace
{
/// The image of the NIfTI-2 tests: 7 x 5 x 4 voxels (times \a vectorLength
/// values along the fifth axis), stored values of every sign the type holds.
tarnelNiftiFixture::Image Nifti2TestImage(int datatype, int vectorLength)
{
  tarnelNiftiFixture::Image image;
  image.Datatype = datatype;
  if (vectorLength > 0)
  {
    // Five axes of 7, 5, 4, 1 and vectorLength. For a length of 0 the fixture's own dimensions
    // stay, the same 7 x 5 x 4.
    image.Dim = { 5, 7, 5, 4, 1, vectorLength };
  }
  // Datatype 128 is a colour of three bytes, so it needs three stored values for each voxel
  // although the dimensions do not show it.
  const int perVoxel = datatype == 128 ? 3 : 1;
  const int count = 7 * 5 * 4 * std::max(vectorLength, 1) * perVoxel;
  for (int i = 0; i < count; ++i)
  {
    // The same run through 0 to 100 as in niftiVoxels(), with ranges chosen for each type: 150 to
    // 250 for bytes and up to 60003 for unsigned shorts.
    const int wave = (i * 37) % 101;
    switch (datatype)
    {
      case 256: image.Values.push_back(wave - 50); break;
      case 4: image.Values.push_back(wave * 300 - 15000); break;
      case 512: image.Values.push_back(wave * 600 + 3); break;
      case 8: image.Values.push_back(wave * 20000000.0 - 1e9); break;
      case 768: image.Values.push_back(wave * 40000000.0 + 7); break;
      case 16: image.Values.push_back(wave * 0.25 - 12.5); break;
      case 64: image.Values.push_back(wave * 1e-3 - 0.05); break;
      // -5e10 to 5e10, outside 32 bits, so a reader that goes through a 32-bit integer would fail;
      // a double still holds these numbers exactly.
      case 1024: image.Values.push_back(wave * 1e9 - 5e10); break;
      case 1280: image.Values.push_back(wave * 1e9 + 5); break;
      default: image.Values.push_back(wave + 150); break; // uint8, rgb24
    }
  }
  return image;
}

/// The temporary folders of this process's NIfTI-2 reads that are still
/// there (the test's own temporary folder, see initTestCase()).
int Nifti2FormFolders()
{
  // Callers take the count before and after a read and compare. That works with folders already
  // present, but depends on TMPDIR pointing at this run's own folder.
  return QDir(QDir::tempPath()).entryList({ "tarnel-nifti2-*" }, QDir::Dirs | QDir::NoDotAndDotDot).size();
}
} // namespace

void vtkToolkitBridgeTest::nifti2ReadsAsNifti1_data()
{
  QTest::addColumn<QString>("suffix");
  QTest::addColumn<int>("datatype");
  QTest::addColumn<bool>("bigEndian");
  QTest::addColumn<double>("slope");
  QTest::addColumn<double>("intercept");
  // Decides which of the two transforms the fixture gets. With "both" they disagree, so the result
  // tells which one was used.
  QTest::addColumn<QString>("transform"); // "qform", "sform", "both", "none"
  QTest::addColumn<int>("units");         // xyzt_units
  QTest::addColumn<int>("vectorLength");  // dim[5]; 0 for a 3-D image
  QTest::newRow("sform, int16") << ".nii" << 4 << false << 0.0 << 0.0 << "sform" << 2 << 0;
  QTest::newRow("qform, float, big-endian") << ".nii" << 16 << true << 0.0 << 0.0 << "qform" << 2 << 0;
  QTest::newRow("qform and sform differ, uint8 gzip") << ".nii.gz" << 2 << false << 0.0 << 0.0 << "both" << 2 << 0;
  QTest::newRow("no transform, int8") << ".nii" << 256 << false << 0.0 << 0.0 << "none" << 2 << 0;
  // Unit code 3 is micrometres and 1 in the row after it metres; the usual 2 is millimetres. They
  // change the voxel axes by a factor that the test works out again below.
  QTest::newRow("sform in micrometres, uint16") << ".nii" << 512 << false << 0.0 << 0.0 << "sform" << 3 << 0;
  QTest::newRow("qform in metres, double big-endian gzip")
    << ".nii.gz" << 64 << true << 0.0 << 0.0 << "qform" << 1 << 0;
  QTest::newRow("int32 header and image") << ".hdr" << 8 << false << 0.0 << 0.0 << "sform" << 2 << 0;
  QTest::newRow("uint32 big-endian header and image") << ".hdr" << 768 << true << 0.0 << 0.0 << "qform" << 2 << 0;
  QTest::newRow("int16 rescaled") << ".nii" << 4 << false << 0.5 << -3.0 << "sform" << 2 << 0;
  QTest::newRow("uint8 rescaled big-endian gzip") << ".nii.gz" << 2 << true << 0.25 << 10.0 << "qform" << 2 << 0;
  QTest::newRow("uint16 rescaled header and image") << ".hdr" << 512 << false << 2.0 << 0.0 << "both" << 2 << 0;
  // The suffix ".img.gz" marks a pair whose image file is compressed while the header is not.
  QTest::newRow("float header and compressed image") << ".img.gz" << 16 << true << 0.0 << 0.0 << "qform" << 2 << 0;
  QTest::newRow("int16 rescaled header and compressed image")
    << ".img.gz" << 4 << false << 0.5 << 1.0 << "sform" << 2 << 0;
  QTest::newRow("int64") << ".nii" << 1024 << false << 0.0 << 0.0 << "sform" << 2 << 0;
  QTest::newRow("uint64 big-endian") << ".nii" << 1280 << true << 0.0 << 0.0 << "sform" << 2 << 0;
  QTest::newRow("rgb24") << ".nii" << 128 << false << 0.0 << 0.0 << "sform" << 2 << 0;
  QTest::newRow("3-vectors along the fifth axis, float") << ".nii.gz" << 16 << false << 0.0 << 0.0 << "qform" << 2 << 3;
}

void vtkToolkitBridgeTest::nifti2ReadsAsNifti1()
{
  // The same image as a NIfTI-1 and as a NIfTI-2 file: the NIfTI-2 file
  // loads with the NIfTI-1 file's geometry (qform, sform, units), voxels
  // (type, scaling, byte order, components) and header keys.
  QFETCH(QString, suffix);
  QFETCH(int, datatype);
  QFETCH(bool, bigEndian);
  QFETCH(double, slope);
  QFETCH(double, intercept);
  QFETCH(QString, transform);
  QFETCH(int, units);
  QFETCH(int, vectorLength);
  tarnelNiftiFixture::Image image = Nifti2TestImage(datatype, vectorLength);
  image.BigEndian = bigEndian;
  image.Slope = slope;
  image.Intercept = intercept;
  image.XyztUnits = units;
  // A rotation of 30 degrees about z (and a flipped slice axis, qfac -1).
  const double qform[6] = { 0.0, 0.0, std::sin(vtkMath::Pi() / 12.0), -10.5, 20.25, -30.0 };
  // An oblique frame (3-4-5 rotation about z) with the spacing of pixdim.
  const double sform[12] = { 1.2, -1.2, 0.0, 12.25, 0.9, 1.6, 0.0, -7.5, 0.0, 0.0, 2.5, 30.125 };
  // The array holds the quaternion's b, c and d, then the offset. The quaternion stores the sine
  // of half the angle, so 30 degrees need sin(pi / 12) = 0.2588.
  if (transform == "qform" || transform == "both")
  {
    image.QformCode = 1;
    // pixdim[0] holds qfac; -1 turns the third axis round, which a quaternion alone cannot
    // express.
    image.Pixdim[0] = -1.0;
    std::copy(qform, qform + 3, image.Quatern);
    std::copy(qform + 3, qform + 6, image.Qoffset);
  }
  if (transform == "sform" || transform == "both")
  {
    // The columns of the sform have the lengths sqrt(1.2^2 + 0.9^2) = 1.5, sqrt(1.2^2 + 1.6^2) = 2
    // and 2.5, and the first two are at right angles, so the matrix has no shear.
    image.SformCode = 2;
    std::copy(sform, sform + 12, image.Srow);
  }
  // ".img.gz": a header with its compressed image, read from the header.
  const bool compressedImage = suffix == ".img.gz";
  if (compressedImage)
  {
    suffix = ".hdr";
  }
  // Counts the rows, because their names hold commas and spaces that do not belong in file names.
  static int files = 0;
  const QString stem = "as-nifti" + QString::number(++files) + "-";
  const QString name1 = this->path(stem + "v1" + suffix);
  const QString name2 = this->path(stem + "v2" + suffix);
  // One description written in both versions. Differences after reading can then come only from
  // the file version and not from the image.
  QVERIFY(tarnelNiftiFixture::Write(image, 1, name1, compressedImage));
  QVERIFY(tarnelNiftiFixture::Write(image, 2, name2, compressedImage));
  // Proves that the two files really are of different versions, since a fixture that wrote the
  // same file twice would make the comparison empty.
  QCOMPARE(vtkToolkitBridgeImageFileChecker::NiftiVersion(Utf8(name1).constData()), 1);
  QCOMPARE(vtkToolkitBridgeImageFileChecker::NiftiVersion(Utf8(name2).constData()), 2);

  // Taken before the readers exist. They live in the block that follows, so they and what they
  // hold are gone when the folders are counted again.
  const int folders = Nifti2FormFolders();
  QCOMPARE(QDir::tempPath(), this->path("tmp"));
  {
    vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> nifti1 = Read(name1);
    vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> nifti2 = Read(name2);
    QCOMPARE(QString(nifti1->GetErrorString()), QString());
    QCOMPARE(QString(nifti2->GetErrorString()), QString());
    QCOMPARE(nifti2->CanReadFile(Utf8(name2).constData()), 1);

    // The same volume.
    vtkImageData* output1 = nifti1->GetOutput();
    vtkImageData* output2 = nifti2->GetOutput();
    int dims1[3];
    int dims2[3];
    output1->GetDimensions(dims1);
    output2->GetDimensions(dims2);
    QCOMPARE(dims2[0], 7);
    QCOMPARE(dims2[1], 5);
    QCOMPARE(dims2[2], 4);
    QCOMPARE(dims2[0], dims1[0]);
    QCOMPARE(dims2[1], dims1[1]);
    QCOMPARE(dims2[2], dims1[2]);
    QCOMPARE(output2->GetScalarType(), output1->GetScalarType());
    QCOMPARE(nifti2->GetNumberOfComponents(), nifti1->GetNumberOfComponents());
    QCOMPARE(nifti2->GetNumberOfComponents(), datatype == 128 ? 3 : std::max(vectorLength, 1));
    QVERIFY(SameValues(output2->GetPointData()->GetScalars(), output1->GetPointData()->GetScalars()));
    // The tolerance is 0: both reads must go through the same arithmetic and end in identical
    // matrices, and not just similar ones.
    QVERIFY(MatricesClose(nifti2->GetIjkToRasMatrix(), nifti1->GetIjkToRasMatrix(), 0.0));
    QVERIFY(MatricesClose(nifti2->GetRasToIjkMatrix(), nifti1->GetRasToIjkMatrix(), 0.0));
    double spacing1[3], spacing2[3], origin1[3], origin2[3], directions1[3][3], directions2[3][3];
    nifti1->GetSpacing(spacing1);
    nifti2->GetSpacing(spacing2);
    nifti1->GetOrigin(origin1);
    nifti2->GetOrigin(origin2);
    nifti1->GetIjkToRasDirections(directions1);
    nifti2->GetIjkToRasDirections(directions2);
    for (int r = 0; r < 3; ++r)
    {
      QCOMPARE(spacing2[r], spacing1[r]);
      QCOMPARE(origin2[r], origin1[r]);
      for (int c = 0; c < 3; ++c)
      {
        QCOMPARE(directions2[r][c], directions1[r][c]);
      }
    }
    // The header keys, but for the kind of file and where its voxels are.
    std::map<std::string, std::string> keys1 = nifti1->GetHeaderKeysMap();
    std::map<std::string, std::string> keys2 = nifti2->GetHeaderKeysMap();
    const bool single = suffix != ".hdr";
    // 1 and 2 stand for a NIfTI-1 file and pair, 4 and 5 for the same of NIfTI-2. The key must
    // tell the version of the user's file, not of the form that the image IO was given.
    QCOMPARE(QString::fromStdString(keys1["nifti_type"]), QString(single ? "1" : "2"));
    QCOMPARE(QString::fromStdString(keys2["nifti_type"]), QString(single ? "4" : "5"));
    QCOMPARE(QString::fromStdString(keys1["vox_offset"]), QString(single ? "352" : "0"));
    // The voxels of a NIfTI-2 file start behind a header of 540 bytes and four bytes for
    // extensions: 544, as 348 + 4 = 352 for NIfTI-1.
    QCOMPARE(QString::fromStdString(keys2["vox_offset"]), QString(single ? "544" : "0"));
    for (const char* key : { "nifti_type", "vox_offset" })
    {
      // Their values were checked above and differ on purpose. With both out of the way the
      // remaining maps can be compared as a whole.
      keys1.erase(key);
      keys2.erase(key);
    }
    QCOMPARE(keys2, keys1);

    // And what the header says, on its own: the sform's matrix or the
    // qform's origin, the values scaled. The units (xyzt_units) scale the
    // voxel axes into millimetres, as for NIfTI-1 files; the origin is
    // taken as it is stored.
    const double toMillimetres = units == 1 ? 1000.0 : units == 3 ? 0.001 : 1.0;
    // From here on the expected values come from the numbers put into the file. Agreement with the
    // NIfTI-1 read alone would not show an error common to both.
    vtkMatrix4x4* ijkToRas = nifti2->GetIjkToRasMatrix();
    if (transform == "sform")
    {
      for (int i = 0; i < 12; ++i)
      {
        // Every fourth element is the translation and stays as stored. In micrometres 1.2 becomes
        // 0.0012 while the offset stays 12.25.
        const double expected = i % 4 == 3 ? sform[i] : sform[i] * toMillimetres;
        QVERIFY2(std::fabs(ijkToRas->GetElement(i / 4, i % 4) - expected) < 1e-5 * std::fabs(expected) + 1e-9,
          qPrintable(QString::number(i)));
      }
    }
    else if (transform != "none")
    {
      // Rows with "both" come here too, so the qform is expected to win: its first axis has the y
      // part 0.5, where the sform would give 0.9 / 1.5 = 0.6.
      for (int r = 0; r < 3; ++r)
      {
        QVERIFY(std::fabs(ijkToRas->GetElement(r, 3) - qform[3 + r]) < 1e-5);
      }
      // 30 degrees about z: the first axis turned towards y; the third flipped.
      QVERIFY(std::fabs(directions2[1][0] - 0.5) < 1e-6);
      // The minus sign of qfac: the third direction is (0, 0, -1), so adding 1 must give 0.
      QVERIFY(std::fabs(directions2[2][2] + 1.0) < 1e-6);
    }
    const bool rescaled = slope != 0.0 && (slope != 1.0 || intercept != 0.0);
    vtkDataArray* scalars = output2->GetPointData()->GetScalars();
    const int components = scalars->GetNumberOfComponents();
    const vtkIdType tuples = scalars->GetNumberOfTuples();
    for (vtkIdType t = 0; t < tuples; ++t)
    {
      for (int c = 0; c < components; ++c)
      {
        // Components are interleaved in the volume; a file keeps a colour's
        // values together and a vector's components one plane after another.
        const size_t stored = datatype == 128 ? static_cast<size_t>(t * 3 + c) : static_cast<size_t>(c * tuples + t);
        // For 3-vectors on 140 voxels, voxel 1, component 2 is stored value 2 * 140 + 1 = 281; for
        // colours it is 1 * 3 + 2 = 5.
        const double expected = rescaled ? image.Values[stored] * slope + intercept : image.Values[stored];
        // The slopes 0.5, 0.25 and 2 are powers of two and the intercepts small whole numbers, so
        // the scaled values are exact and need no tolerance.
        if (scalars->GetComponent(t, c) != expected)
        {
          QFAIL(qPrintable(QString("voxel %1 component %2: %3, expected %4")
                             .arg(t)
                             .arg(c)
                             .arg(scalars->GetComponent(t, c))
                             .arg(expected)));
        }
      }
    }
    if (suffix == ".hdr")
    {
      // The image file names the pair as well as its header.
      const QString image2 = name2.left(name2.size() - 4) + (compressedImage ? ".img.gz" : ".img");
      // Starting from the image file the reader has to find the header, recognise version 2 there
      // and give the same volume.
      vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> fromImage = Read(image2);
      QCOMPARE(QString(fromImage->GetErrorString()), QString());
      QVERIFY(MatricesClose(fromImage->GetIjkToRasMatrix(), nifti1->GetIjkToRasMatrix(), 0.0));
      QVERIFY(SameValues(fromImage->GetOutput()->GetPointData()->GetScalars(), output1->GetPointData()->GetScalars()));
    }
  }
  // The NIfTI-1 form the image IO read goes with the reader.
  QCOMPARE(Nifti2FormFolders(), folders);
}

void vtkToolkitBridgeTest::nifti2Refused_data()
{
  QTest::addColumn<QString>("suffix");
  QTest::addColumn<QString>("damage");
  QTest::addColumn<QString>("message"); // a part of the reason given
  // 824 is the data offset 544 plus 7 * 5 * 4 shorts, 280 bytes. The pair in the next row needs
  // only the 280, as its image file has no header in it.
  QTest::newRow("cut in the voxels") << ".nii"
                                     << "cut"
                                     << "bytes but its header needs 824 (truncated file or wrong sizes)";
  QTest::newRow("cut in the voxels, header and image")
    << ".hdr"
    << "cut"
    << "bytes but its header needs 280 (truncated file or wrong sizes)";
  QTest::newRow("cut in the voxels, gzip") << ".nii.gz"
                                           << "cut"
                                           << "is damaged or truncated";
  QTest::newRow("header incomplete") << ".nii"
                                     << "short header"
                                     << "is incomplete";
  // NIfTI-1 keeps axis lengths in signed 16-bit numbers, so 32767 is the largest that its form can
  // state.
  QTest::newRow("axis of 40000 voxels") << ".nii"
                                        << "long axis"
                                        << "axes of more than 32767 voxels are not read";
  QTest::newRow("axis of 0 voxels") << ".nii"
                                    << "empty axis"
                                    << "every axis needs at least one voxel";
  QTest::newRow("image too large") << ".nii"
                                   << "huge"
                                   << "describes an image too large to read";
  // 540 is the end of the header proper, but four more bytes belong to it, so the first valid
  // offset is 544.
  QTest::newRow("voxels inside the header") << ".nii"
                                            << "offset 540"
                                            << "invalid data offset (vox_offset) 540";
  QTest::newRow("negative data offset") << ".hdr"
                                        << "offset -16"
                                        << "invalid data offset (vox_offset) -16";
  // NIfTI-2 has a 64-bit offset, so this value is stored without loss and must be caught by the
  // check instead of being shortened to 32 bits.
  QTest::newRow("data offset past 2^31") << ".nii"
                                         << "offset 2^40"
                                         << "invalid data offset (vox_offset)";
  QTest::newRow("sform not finite") << ".nii"
                                    << "nan"
                                    << "not a finite number of a sensible size";
  // 1e300 is an ordinary double but far beyond a float's range of about 3.4e38, so it could not be
  // carried into a NIfTI-1 header.
  QTest::newRow("qoffset beyond single precision") << ".nii.gz"
                                                   << "1e300"
                                                   << "not a finite number of a sensible size";
  QTest::newRow("signature changed in transfer") << ".nii"
                                                 << "magic"
                                                 << "damaged signature (magic)";
  // No wording is expected here: the type is turned down later than the header checks, and a
  // non-empty error is enough.
  QTest::newRow("unknown datatype") << ".nii"
                                    << "datatype"
                                    << "";
}

void vtkToolkitBridgeTest::nifti2Refused()
{
  // NIfTI-2 files get the checks of NIfTI-1 files: a clear reason, no
  // volume, and no name of the NIfTI-1 form the image IO reads in it.
  QFETCH(QString, suffix);
  QFETCH(QString, damage);
  QFETCH(QString, message);
  tarnelNiftiFixture::Image image = Nifti2TestImage(4, 0); // 280 bytes of voxels
  image.SformCode = 1;
  const double sform[12] = { 1.5, 0.0, 0.0, 1.0, 0.0, 2.0, 0.0, 2.0, 0.0, 0.0, 2.5, 3.0 };
  std::copy(sform, sform + 12, image.Srow);
  if (damage == "long axis")
  {
    image.Dim[1] = 40000;
  }
  else if (damage == "empty axis")
  {
    image.Dim[2] = 0;
  }
  else if (damage == "huge")
  {
    // Seven axes of 32767 are each within the limit, but their product is near 2^105 and overflows
    // 64-bit arithmetic. The size has to be worked out with a check at each step.
    image.Dim = { 7, 32767, 32767, 32767, 32767, 32767, 32767, 32767 };
  }
  else if (damage.startsWith("offset "))
  {
    // The number is what follows "offset " in the row's name, 540 or -16. The power has no form
    // that the conversion reads, so it is made by a shift.
    image.VoxOffset = damage == "offset 2^40" ? (std::int64_t(1) << 40) : damage.mid(7).toLongLong();
  }
  else if (damage == "nan")
  {
    image.Srow[5] = std::numeric_limits<double>::quiet_NaN();
  }
  else if (damage == "1e300")
  {
    image.Qoffset[0] = 1e300;
  }
  else if (damage == "datatype")
  {
    image.Datatype = 1; // one bit a voxel: no type of the image IO
  }
  const QString file = this->path("refused-" + damage + suffix);
  if (suffix == ".hdr")
  {
    QVERIFY(tarnelNiftiFixture::Write(image, 2, file));
    if (damage == "cut")
    {
      const QString data = file.left(file.size() - 4) + ".img";
      // 270 of the 280 voxel bytes stay. The header is left whole, so the fault is in the image
      // file alone.
      QVERIFY(WriteFile(data, ReadFile(data).left(270)));
    }
  }
  else
  {
    QByteArray content = tarnelNiftiFixture::SingleFile(image, 2);
    if (damage == "magic")
    {
      // The eight bytes from 4 to 11 are the NIfTI-2 signature. Its last four are there to reveal
      // a transfer that changed line ends.
      content[10] = '\n'; // "\r\n" made "\n\n"
    }
    else if (damage == "short header")
    {
      // 400 bytes are more than a NIfTI-1 header and less than the 540 of NIfTI-2, so the version
      // must be known before the length is judged.
      content = content.left(400);
    }
    if (damage == "cut" && suffix == ".nii.gz")
    {
      QVERIFY(tarnelNiftiFixture::WriteBytes(file, content));
      const QByteArray compressed = ReadFile(file);
      // The compressed bytes are cut, not the content, so the header still uncompresses and the
      // damage shows when the stream ends too early.
      QVERIFY(WriteFile(file, compressed.left(compressed.size() - 30)));
    }
    else
    {
      // For the plain cut the file has 814 of its 824 bytes; the other rows write the content as
      // prepared above.
      QVERIFY(tarnelNiftiFixture::WriteBytes(file, damage == "cut" ? content.left(content.size() - 10) : content));
    }
  }
  const int folders = Nifti2FormFolders();
  {
    // The display is off during the read alone, and the reader lives in this block so that it is
    // gone before the temporary folders are counted.
    vtkObject::GlobalWarningDisplayOff();
    vtkSmartPointer<vtkToolkitBridgeArchetypeImageSeriesReader> reader = Read(file);
    vtkObject::GlobalWarningDisplayOn();
    const QString error = reader->GetErrorString();
    QVERIFY2(!error.isEmpty(), qPrintable(damage));
    QVERIFY2(error.contains(message), qPrintable(error));
    // Users know their own file, not the temporary copy, so its name must not reach the message.
    QVERIFY2(!error.contains("tarnel-nifti2-"), qPrintable(error));
    QCOMPARE(reader->GetOutput()->GetNumberOfPoints(), vtkIdType(0));
    // Two cases are left out because this test does not expect the header check to find them: an
    // unknown type and a stream damaged behind its header.
    const bool headerChecked = damage != "datatype" && !(damage == "cut" && suffix == ".nii.gz");
    if (headerChecked)
    {
      std::string why;
      QVERIFY(!vtkToolkitBridgeImageFileChecker::CheckNiftiHeader(Utf8(file).constData(), why));
      QVERIFY2(QString::fromStdString(why).contains(message), why.c_str());
      // 0 stands for neither version: a refused file must not be treated as NIfTI-2 by code that
      // asks for the version alone.
      QCOMPARE(vtkToolkitBridgeImageFileChecker::NiftiVersion(Utf8(file).constData()), 0);
    }
  }
  // A refused read must clean up as well as a successful one, including rows that fail after the
  // NIfTI-1 form was made.
  QCOMPARE(Nifti2FormFolders(), folders);
}

// Creates main() without a Qt application object, which these tests do not need as they use no
// event loop. The moc file is included at the end because the class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_APPLESS_MAIN(vtkToolkitBridgeTest)
#include "vtkToolkitBridgeTest.moc"
