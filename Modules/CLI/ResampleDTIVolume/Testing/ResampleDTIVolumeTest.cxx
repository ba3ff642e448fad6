/*
 * Exercises a command line tool that resamples diffusion tensor volumes, together with the
 * readers, writers, transforms, corrections and interpolators it is built from. Small synthetic
 * volumes with known eigenvalues and axes are written to disk, the tool is run through a loaded
 * host, and the result is read back and compared with tensors worked out by hand or by an
 * equivalent second run. Other tests call the classes and setup functions directly, without files.
 * The host is loaded and the shared input written once, before the other tests; apart from that
 * shared input, a test writes the files it needs itself. Comparisons go through plain 3x3 matrices
 * or sorted eigenvalues, because the sign of an eigenvector is arbitrary.
 */
#include "CLIToolTestSupport.h"

#include "ModuleDescription.h"
#include "ModuleDescriptionParser.h"
#include "ModuleProcessInformation.h"

#include "ResampleDTIVolumeSetup.h"
#include "itkDiffusionTensor3DBSplineInterpolateImageFunction.h"
#include "itkDiffusionTensor3DCorrectionFilters.h"
#include "itkDiffusionTensor3DLinearInterpolateFunction.h"
#include "itkDiffusionTensor3DNearestNeighborInterpolateFunction.h"
#include "itkDiffusionTensor3DRead.h"
#include "itkDiffusionTensor3DWindowedSincInterpolateImageFunction.h"
#include "itkDiffusionTensor3DWrite.h"
#include "itkWarpTransform3D.h"

#include <itkAffineTransform.h>
#include <itkBSplineDeformableTransform.h>
#include <itkEuler3DTransform.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkImageRegionConstIteratorWithIndex.h>
#include <itkImageRegionIteratorWithIndex.h>
#include <itkMetaDataObject.h>
#include <itkTransformFileWriter.h>
#include <itkTranslationTransform.h>

#include <QFile>
#include <QProcess>
#include <QtTest>

#include <cmath>

using namespace CLIToolTest;
using namespace resample_dti;

namespace
{
using Tensor = itk::DiffusionTensor3D<float>;
using TensorImage = itk::Image<Tensor, 3>;
using DoubleTensorImage = itk::Image<itk::DiffusionTensor3D<double>, 3>;
using Matrix3 = itk::Matrix<double, 3, 3>;
using Vector3 = itk::Vector<double, 3>;
using Frame = std::vector<std::vector<double>>;
using FieldImage = itk::Image<itk::Vector<double, 3>, 3>;

// Builds a right-handed rotation that acts on column vectors. With axis 2, i is 0 and j is 1, so
// 90 degrees gives r[1][0] = 1 and r[0][1] = -1, and x is turned onto y. The expected directions
// in the tests rely on this sign.
Matrix3 rotationMatrix(double degrees, int axis)
{
  const double a = degrees * M_PI / 180.0;
  Matrix3 r;
  r.SetIdentity();
  // Taking the two other axes in cyclic order keeps the rotation right-handed for every axis: axis
  // 0 turns y towards z, axis 1 turns z towards x.
  const int i = (axis + 1) % 3;
  const int j = (axis + 2) % 3;
  r[i][i] = std::cos(a);
  r[i][j] = -std::sin(a);
  r[j][i] = std::sin(a);
  r[j][j] = std::cos(a);
  return r;
}

/// The tensor with the given eigenvalues along the columns of a rotation.
template <typename T = float>
itk::DiffusionTensor3D<T> tensorOf(const Vector3& values, const Matrix3& axes)
{
  Matrix3 d;
  d.Fill(0);
  for (unsigned int i = 0; i < 3; ++i)
    d[i][i] = values[i];
  // Column k of axes becomes the eigenvector of values[k]. The transpose stands in for the
  // inverse, so axes has to be orthonormal; with any other matrix the result would not have the
  // given eigenvalues.
  const Matrix3 m = axes * d * Matrix3(axes.GetTranspose());
  itk::DiffusionTensor3D<T> t;
  // The six stored components are the upper triangle row by row: xx, xy, xz, yy, yz, zz. The
  // matrix is symmetric, so the lower triangle carries nothing more.
  t[0] = static_cast<T>(m[0][0]);
  t[1] = static_cast<T>(m[0][1]);
  t[2] = static_cast<T>(m[0][2]);
  t[3] = static_cast<T>(m[1][1]);
  t[4] = static_cast<T>(m[1][2]);
  t[5] = static_cast<T>(m[2][2]);
  return t;
}

// Expands the six stored components to the full symmetric matrix: t(i, j) and t(j, i) read the
// same component. Working in double lets float and double tensors be compared by the same code.
template <typename T>
Matrix3 toMatrix(const itk::DiffusionTensor3D<T>& t)
{
  Matrix3 m;
  for (unsigned int i = 0; i < 3; ++i)
    for (unsigned int j = 0; j < 3; ++j)
      m[i][j] = t(i, j);
  return m;
}

/// Ascending eigenvalues and the unit eigenvector of the largest.
template <typename T>
void eigen(const itk::DiffusionTensor3D<T>& t, Vector3& values, Vector3& principal)
{
  itk::FixedArray<double, 3> v;
  Matrix3 vectors;
  itk::SymmetricEigenAnalysis<Matrix3, itk::FixedArray<double, 3>, Matrix3> analysis(3);
  // Ordering is by signed value, not by magnitude, so a negative eigenvalue comes first. The
  // positivity test needs this, as it takes values[0] for the smallest one.
  analysis.SetOrderEigenValues(true);
  analysis.ComputeEigenValuesAndVectors(toMatrix(t), v, vectors);
  for (unsigned int i = 0; i < 3; ++i)
  {
    values[i] = v[i];
    // ITK returns the eigenvectors as rows, so with ascending order row 2 belongs to the largest
    // eigenvalue. Its sign is arbitrary, which is why callers compare the absolute value of a
    // component.
    principal[i] = vectors[2][i];
  }
}

// Returns the largest absolute difference between corresponding entries, so one tolerance bounds
// all nine at once. A result of 0.0 is expected where a matrix must come through bit for bit.
double maxDifference(const Matrix3& a, const Matrix3& b)
{
  double d = 0;
  for (unsigned int i = 0; i < 3; ++i)
    for (unsigned int j = 0; j < 3; ++j)
      d = std::max(d, std::abs(a[i][j] - b[i][j]));
  return d;
}

/// A tensor volume of the given size whose voxels are f(index).
template <typename F>
TensorImage::Pointer tensorVolume(unsigned int n, F f, double spacing = 1.0)
{
  // Origin and direction keep ITK's defaults of zero and identity, so with the default spacing of
  // 1 a voxel's index is also its physical position. Many expected values in the tests use this.
  auto image = TensorImage::New();
  TensorImage::SizeType size;
  size.Fill(n);
  image->SetRegions(size);
  TensorImage::SpacingType s;
  s.Fill(spacing);
  image->SetSpacing(s);
  image->Allocate();
  for (itk::ImageRegionIteratorWithIndex<TensorImage> it(image, image->GetLargestPossibleRegion()); !it.IsAtEnd(); ++it)
    it.Set(f(it.GetIndex()));
  return image;
}

/// Writes a tensor volume, with a measurement frame entry (list j = column
/// j of the frame) when one is given.
bool writeTensors(TensorImage* image, const std::string& fileName, const Matrix3* frame = nullptr)
{
  // Starting from an empty dictionary drops whatever entries the image carried, so a file written
  // without a frame has no frame entry. The caller's image itself is changed, not a copy.
  itk::MetaDataDictionary dictionary;
  if (frame)
  {
    Frame columns(3, std::vector<double>(3));
    // The indices are swapped on purpose: the outer list runs over the frame's axes, which are the
    // matrix columns. A frame with frame[1][0] = 1 thus gives the first list as 0, 1, 0.
    for (unsigned int j = 0; j < 3; ++j)
      for (unsigned int i = 0; i < 3; ++i)
        columns[j][i] = (*frame)[i][j];
    itk::EncapsulateMetaData<Frame>(dictionary, "NRRD_measurement frame", columns);
  }
  image->SetMetaDataDictionary(dictionary);
  return WriteImage(image, fileName);
}

// Opening with WriteOnly truncates a file that exists already. The QFile destructor closes the
// file on return, so the tool can read the text straight afterwards.
void writeText(const std::string& fileName, const std::string& text)
{
  QFile file(QString::fromStdString(fileName));
  file.open(QIODevice::WriteOnly);
  file.write(text.c_str());
}

void writeTransforms(const std::string& fileName, const std::vector<itk::TransformBase::ConstPointer>& transforms)
{
  auto writer = itk::TransformFileWriterTemplate<double>::New();
  writer->SetFileName(fileName);
  // The transforms are stored in the order given. That order carries meaning for the tests that
  // chain transforms, pair a B-spline with its bulk transform, or take transforms from the end of
  // the list.
  for (const auto& transform : transforms)
    writer->AddTransform(transform);
  writer->Update();
}

/// A smooth, positive definite tensor field.
Tensor smoothTensor(const TensorImage::IndexType& index, unsigned int n)
{
  // The coordinates are centred and scaled by the size: with n = 12 the centre is 5.5, and x runs
  // from -5.5/12 to 5.5/12, about -0.46 to 0.46. The blob factor is therefore between 0 and 1, and
  // the smallest eigenvalue stays above 0.2.
  const double c = 0.5 * (n - 1);
  const double x = (index[0] - c) / n;
  const double y = (index[1] - c) / n;
  const double z = (index[2] - c) / n;
  const double blob = std::exp(-4.0 * (x * x + y * y + z * z));
  Vector3 values;
  values[0] = 0.2 + 0.3 * blob;
  values[1] = 0.3 + 0.2 * blob;
  values[2] = 1.0 + 1.5 * blob;
  // The turn is about z, the axis of the largest eigenvalue, so the principal direction is z
  // throughout while the two smaller axes turn with x and y. The angle stays below 28 degrees for
  // n = 12.
  return tensorOf(values, rotationMatrix(40.0 * x + 20.0 * y, 2));
}

QStringList toQt(const std::vector<std::string>& words)
{
  QStringList list;
  for (const std::string& word : words)
    list << QString::fromStdString(word);
  return list;
}

// Gives the direct tests of SetOutputParameters and SetTransform a starting point that each of
// them then alters. Zero spacing, zero size and an all-zero direction leave the choice to the
// input image, as the test of the output parameters checks.
parameters defaultParameters()
{
  parameters list;
  list.outputImageSpacing = { 0, 0, 0 };
  list.outputImageSize = { 0, 0, 0 };
  list.interpolationType = "linear";
  list.transformType = "a";
  list.directionMatrix = std::vector<double>(9, 0.0);
  // Nine matrix entries come first and the three translation components last, at positions 9 to
  // 11. This default is the identity without a translation.
  list.transformMatrix = { 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0 };
  list.rotationPoint = { 0, 0, 0 };
  list.windowFunction = "c";
  list.ppd = "PPD";
  list.correction = "zero";
  list.typeOfField = "h-Field";
  list.imageCenter = "input";
  list.transformsOrder = "output-to-input";
  return list;
}
} // namespace

// Qt Test runs the private slots one by one, starting with initTestCase. A slot whose name ends in
// _data fills a table, and the slot of the same name without the ending runs once per row. Apart
// from smooth.nrrd, which initTestCase writes and no other slot overwrites, the slots do not
// depend on each other's files, so one can be run alone.
class ResampleDTIVolumeTest : public ToolTest
{
  Q_OBJECT

public:
  ResampleDTIVolumeTest()
    : ToolTest("ResampleDTIVolume")
  {
  }

private:
  int run(const std::vector<std::string>& arguments) { return RunTool(this->Host, arguments); }
  // Holds the text of the latest run, so it has to be read before the tool is run again.
  std::string errors() const { return this->Host.GetStandardError(); }
  // The deformation fields are made with this size too, so that they cover the smooth volume voxel
  // for voxel. The inner range 3 to 8 in the test of the affine transform files is also fitted to
  // 12; change them together.
  static constexpr unsigned int N = 12;

  // Builds a new image at every call, so a test may change its copy freely. It also gives the
  // tests a reference with the same values as smooth.nrrd without reading that file.
  TensorImage::Pointer smooth() const
  {
    return tensorVolume(N, [](const TensorImage::IndexType& i) { return smoothTensor(i, N); });
  }

private slots:
  void initTestCase()
  {
    // A failure here makes Qt Test skip the other slots, which would have neither a loaded tool
    // nor an input volume.
    QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str());
    QVERIFY(writeTensors(this->smooth().GetPointer(), Path("smooth.nrrd")));
  }

  // Checks the module description by position as well as by content: groups and parameters are
  // looked up by index, so inserting or moving one in the description needs a change here.
  void description()
  {
    // An empty string is the passing result. Comparing strings instead of a flag makes QCOMPARE
    // print the returned text on a failure.
    QCOMPARE(QString::fromStdString(CheckDescription(this->Host, "Resample DTI Volume", 27)), QString());
    ModuleDescription description;
    ModuleDescriptionParser parser;
    // Parses the text that the check above left in the host's standard output, so no other run may
    // come in between.
    QCOMPARE(parser.Parse(this->Host.GetStandardOutput(), description), 0);
    QCOMPARE(description.GetVersion(), std::string("1.0.2"));
    QCOMPARE(description.GetCategory(), std::string("Diffusion.Utilities"));
    QCOMPARE(description.GetParameterGroups().size(), std::size_t(11));
    QVERIFY(!description.GetParameterGroups()[2].GetAdvanced());
    QVERIFY(description.GetParameterGroups()[3].GetAdvanced());
    const std::vector<ModuleParameter> parameters = description.GetParameters();
    QCOMPARE(parameters[9].GetName(), std::string("ppd"));
    QCOMPARE(parameters[9].GetDefault(), std::string("PPD"));
    QCOMPARE(parameters[26].GetName(), std::string("transformType"));

    QCOMPARE(this->run({ "--logo" }), 0);
    const QStringList lines = QString::fromStdString(this->Host.GetStandardOutput()).split('\n');
    // Only the first five lines are compared; what follows them in the logo output is not looked
    // at here.
    QCOMPARE(lines.mid(0, 5), QStringList({ "LOGO", "33", "40", "3", "2196" }));
  }

  void defaultsKeepTheTensors()
  {
    // Identity transform onto the input's grid: every tensor comes back
    // (it is positive definite, so the correction leaves it), and the
    // output's measurement frame is the identity.
    const Matrix3 frame = rotationMatrix(30, 0);
    QVERIFY(writeTensors(this->smooth().GetPointer(), Path("framed.nrrd"), &frame));
    QCOMPARE(this->run({ Path("smooth.nrrd"), Path("same.nrrd") }), 0);
    TensorImage::Pointer input = ReadImage<TensorImage>(Path("smooth.nrrd"));
    TensorImage::Pointer output = ReadImage<TensorImage>(Path("same.nrrd"));
    QVERIFY(output);
    // GetPixel does not check its index, so the regions must agree before the loop below uses the
    // input's indices on the output.
    QCOMPARE(output->GetLargestPossibleRegion(), input->GetLargestPossibleRegion());
    double worst = 0;
    for (itk::ImageRegionConstIteratorWithIndex<TensorImage> it(input, input->GetLargestPossibleRegion());
         !it.IsAtEnd(); ++it)
      worst = std::max(worst, maxDifference(toMatrix(it.Get()), toMatrix(output->GetPixel(it.GetIndex()))));
    // The values have been stored as float and rebuilt from eigenvalues by the correction, so a
    // small rounding error is allowed. The eigenvalues are at most 2.5, where float rounding is
    // far below this limit.
    QVERIFY2(worst < 1e-5, qPrintable(QString::number(worst)));

    QCOMPARE(this->run({ Path("framed.nrrd"), Path("unframed.nrrd") }), 0);
    auto reader = itk::DiffusionTensor3DRead<float>::New();
    QCOMPARE(reader->Update(Path("unframed.nrrd")), 0);
    // The flag shows that the output has an entry of its own; the matrix alone would not, since a
    // file without an entry also reads as the identity.
    QVERIFY(reader->GetHasMeasurementFrame());
    // QCOMPARE compares doubles relative to their size, so against 0.0 it accepts nothing but an
    // exact zero.
    QCOMPARE(maxDifference(reader->GetMeasurementFrame(), Matrix3::GetIdentity()), 0.0);
  }

  void measurementFrameColumnsAreTheFrameAxes()
  {
    // The NRRD measurement frame lists the frame's axes in world
    // coordinates: a tensor along the frame's first axis points, in the
    // world, along the first listed vector.
    QFile::copy(QString::fromStdString(Path("smooth.nrrd")), QString::fromStdString(Path("copy.nrrd")));
    Matrix3 frame; // axis 0 -> world y, axis 1 -> world -x, axis 2 -> z
    frame.Fill(0);
    frame[1][0] = 1;
    frame[0][1] = -1;
    frame[2][2] = 1;
    Vector3 values;
    values[0] = 2.0;
    values[1] = 0.5;
    values[2] = 0.25;
    // Stored as diag(2, 0.5, 0.25) in frame coordinates. Applying the frame F as F T F^T gives
    // diag(0.5, 2, 0.25) in the world: the large eigenvalue moves from x to y.
    const Tensor alongAxis0 = tensorOf(values, Matrix3::GetIdentity());
    QVERIFY(writeTensors(tensorVolume(4, [&](const TensorImage::IndexType&) { return alongAxis0; }).GetPointer(),
      Path("frame.nrrd"), &frame));

    auto reader = itk::DiffusionTensor3DRead<float>::New();
    QCOMPARE(reader->Update(Path("frame.nrrd")), 0);
    QVERIFY(reader->GetHasMeasurementFrame());
    // The frame's entries are just 0, 1 and -1, which survive the text header exactly, so no
    // tolerance is needed.
    QCOMPARE(maxDifference(reader->GetMeasurementFrame(), frame), 0.0);

    QCOMPARE(this->run({ Path("frame.nrrd"), Path("world.nrrd") }), 0);
    TensorImage::Pointer output = ReadImage<TensorImage>(Path("world.nrrd"));
    QVERIFY(output);
    TensorImage::IndexType index;
    // The field is uniform and the grid is unchanged, so any voxel would do.
    index.Fill(1);
    Vector3 outValues;
    Vector3 principal;
    eigen(output->GetPixel(index), outValues, principal);
    // The eigenvector may come out as +y or -y; both stand for the same diffusion axis.
    QVERIFY2(std::abs(std::abs(principal[1]) - 1.0) < 1e-5, qPrintable(QString::number(principal[1])));
    QVERIFY(std::abs(outValues[2] - 2.0) < 1e-5);

    // Without the frame the stored axes are taken as the image's.
    QCOMPARE(this->run({ "--noMeasurementFrame", Path("frame.nrrd"), Path("noframe.nrrd") }), 0);
    output = ReadImage<TensorImage>(Path("noframe.nrrd"));
    QVERIFY(output);
    eigen(output->GetPixel(index), outValues, principal);
    // The same file now gives x as its principal direction, which shows that the y above came from
    // the frame entry and not from the stored components.
    QVERIFY(std::abs(std::abs(principal[0]) - 1.0) < 1e-5);
  }

  // Takes a frame through read, write and read again, without the resampling tool. The rotation by
  // 25 degrees has entries that are no short decimals, so it also shows that enough digits are
  // kept.
  void writerKeepsAFrameItRead()
  {
    const Matrix3 frame = rotationMatrix(25, 1);
    QVERIFY(writeTensors(this->smooth().GetPointer(), Path("keep.nrrd"), &frame));
    auto reader = itk::DiffusionTensor3DRead<float>::New();
    QCOMPARE(reader->Update(Path("keep.nrrd")), 0);
    auto writer = itk::DiffusionTensor3DWrite<float>::New();
    // The dictionary and the frame are handed over separately: the writer receives the entries
    // that were read as well as the matrix.
    writer->SetMetaDataDictionary(reader->GetMetaDataDictionary());
    writer->SetMeasurementFrame(reader->GetMeasurementFrame());
    writer->SetInput(reader->GetOutput());
    QCOMPARE(writer->Update(Path("kept.nrrd")), 0);
    auto again = itk::DiffusionTensor3DRead<float>::New();
    QCOMPARE(again->Update(Path("kept.nrrd")), 0);
    QVERIFY(maxDifference(again->GetMeasurementFrame(), frame) < 1e-12);

    // No entry: none is read and none is written.
    auto plain = itk::DiffusionTensor3DRead<float>::New();
    QCOMPARE(plain->Update(Path("smooth.nrrd")), 0);
    QVERIFY(!plain->GetHasMeasurementFrame());
    // The identity is the value for a missing entry, so callers have to ask GetHasMeasurementFrame
    // to tell a missing frame from an identity one.
    QCOMPARE(maxDifference(plain->GetMeasurementFrame(), Matrix3::GetIdentity()), 0.0);
  }

  // Each row names a reorientation method and a transform type. The 90 degree matrix is a proper
  // rotation, so the rigid type accepts it too, and all rows share one expected result.
  void rotationTurnsThePrincipalDirections_data()
  {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("type");
    QTest::newRow("PPD affine") << "PPD"
                                << "a";
    QTest::newRow("FS affine") << "FS"
                               << "a";
    QTest::newRow("rigid") << "PPD"
                           << "rt";
  }

  void rotationTurnsThePrincipalDirections()
  {
    // A uniform field of tensors along x under a 90 degree rotation about z
    // (output to input): the eigenvalues stay, the principal direction
    // becomes the rotation's inverse image of x, the y axis.
    QFETCH(QString, method);
    QFETCH(QString, type);
    Vector3 values;
    values[0] = 1.5;
    values[1] = 0.4;
    values[2] = 0.3;
    // This is diag(1.5, 0.4, 0.3). For the matrix R given to the tool, R^T takes x to -y, so R^T T
    // R is diag(0.4, 1.5, 0.3).
    const Tensor alongX = tensorOf(values, Matrix3::GetIdentity());
    QVERIFY(writeTensors(tensorVolume(8, [&](const TensorImage::IndexType&) { return alongX; }).GetPointer(),
      Path("uniform.nrrd")));
    // The turn has to be about the volume's centre, 3.5 on each axis for 8 voxels, so that the
    // grid maps onto itself. Output voxel (4, 4, 4) then samples input (3, 4, 4). About the
    // origin, x would be sampled at -4, outside the volume.
    QCOMPARE(this->run({ "-T", method.toStdString(), "-t", type.toStdString(), "-m", "0,-1,0,1,0,0,0,0,1,0,0,0", "-c",
               Path("uniform.nrrd"), Path("turned.nrrd") }),
      0);
    TensorImage::Pointer output = ReadImage<TensorImage>(Path("turned.nrrd"));
    QVERIFY(output);
    TensorImage::IndexType index;
    index.Fill(4);
    Vector3 outValues;
    Vector3 principal;
    eigen(output->GetPixel(index), outValues, principal);
    // Sorted in ascending order, the input's 1.5, 0.4, 0.3 read 0.3, 0.4, 1.5. Checking all three
    // shows that the tensor was turned and not stretched.
    QVERIFY(std::abs(outValues[0] - 0.3) < 1e-5 && std::abs(outValues[1] - 0.4) < 1e-5 &&
            std::abs(outValues[2] - 1.5) < 1e-5);
    QVERIFY2(std::abs(std::abs(principal[1]) - 1.0) < 1e-5, qPrintable(QString::number(principal[1])));
  }

  void tensorTransformsReorient_data()
  {
    QTest::addColumn<QString>("kind");
    QTest::newRow("rigid") << "rigid";
    QTest::newRow("FS") << "FS";
    QTest::newRow("PPD") << "PPD";
  }

  void tensorTransformsReorient()
  {
    // Every method gives R^T T R for the output-to-input matrix below,
    // which keeps the eigenvalues and turns the principal direction by R^T.
    QFETCH(QString, kind);
    // Two turns about different axes give a matrix whose inverse differs clearly from itself, so
    // mixing up R and R^T would show in the result.
    const Matrix3 r = rotationMatrix(35, 0) * rotationMatrix(-50, 2);
    Vector3 values;
    values[0] = 0.2;
    values[1] = 0.5;
    values[2] = 1.7;
    const Matrix3 axes = rotationMatrix(20, 1);
    const itk::DiffusionTensor3D<double> t = tensorOf<double>(values, axes);
    Matrix3 a = r;
    itk::DiffusionTensor3DMatrix3x3Transform<double>::Pointer transform;
    if (kind == "rigid")
    {
      // The temporary smart pointer lives until the end of the statement, and by then the base
      // class pointer has taken its own reference. The object therefore stays alive.
      transform = itk::DiffusionTensor3DRigidTransform<double>::New().GetPointer();
    }
    else
    {
      // A = S R with S a stretch along the tensor's own eigenvectors: the
      // rotation factor of A is R, and A^-1 maps the eigenvectors as R^T does.
      Matrix3 d;
      d.SetIdentity();
      d[0][0] = 1.3;
      d[1][1] = 0.8;
      d[2][2] = 1.1;
      // S = axes d axes^T is symmetric with positive eigenvalues 1.3, 0.8 and 1.1, so the split of
      // A into a stretch and a rotation is unique. S scales the tensor's eigenvectors without
      // turning them, which is why FS and PPD must agree here; for a general A they need not.
      a = axes * d * Matrix3(axes.GetTranspose()) * r;
      transform = kind == "FS" ? FSOrPPD<double>("FS").GetPointer() : FSOrPPD<double>("PPD").GetPointer();
    }
    transform->SetMatrix3x3(a);
    itk::Point<double, 3> p;
    p.Fill(0);
    // With A mapping output to input, a direction v of the input appears in the output as R^T v,
    // which makes the tensor R^T T R.
    const Matrix3 expected = Matrix3(r.GetTranspose()) * toMatrix(t) * r;
    const Matrix3 got = toMatrix(transform->EvaluateTransformedTensor(t, p));
    QVERIFY2(maxDifference(got, expected) < 1e-9, qPrintable(QString::number(maxDifference(got, expected))));
  }

  // Sets a frame F but no matrix, so the expected F T F^T holds just if an unset matrix acts as
  // the identity. The frame turns the tensor by F itself, whereas an output-to-input matrix turns
  // it by its transpose.
  void measurementFrameAloneTurnsTheTensor()
  {
    const Matrix3 frame = rotationMatrix(60, 1);
    Vector3 values;
    values[0] = 1;
    values[1] = 2;
    values[2] = 3;
    const itk::DiffusionTensor3D<double> t = tensorOf<double>(values, rotationMatrix(10, 0));
    for (const char* method : { "FS", "PPD" })
    {
      auto transform = FSOrPPD<double>(method);
      transform->SetMeasurementFrame(frame);
      const Matrix3 expected = frame * toMatrix(t) * Matrix3(frame.GetTranspose());
      itk::Point<double, 3> p;
      p.Fill(0);
      QVERIFY(maxDifference(toMatrix(transform->EvaluateTransformedTensor(t, p)), expected) < 1e-9);
    }
  }

  // Covers refusals at two different moments: the rigid transform checks its matrix when it is
  // set, while the FS and PPD transforms take a singular matrix and throw at the first evaluation.
  void tensorTransformFailures()
  {
    // A reflection is no rotation.
    auto rigid = itk::DiffusionTensor3DRigidTransform<double>::New();
    Matrix3 reflection;
    reflection.SetIdentity();
    // The matrix is orthogonal, but its determinant is -1, so testing orthogonality alone would
    // let it through.
    reflection[0][0] = -1;
    QVERIFY_EXCEPTION_THROWN(rigid->SetMatrix3x3(reflection), itk::ExceptionObject);
    // A skewed matrix of determinant one passes only without precision checking.
    Matrix3 skew;
    skew.SetIdentity();
    // The determinant stays 1 while the columns are no longer perpendicular, so here it is the
    // orthogonality that fails.
    skew[0][1] = 0.3;
    QVERIFY_EXCEPTION_THROWN(rigid->SetMatrix3x3(skew), itk::ExceptionObject);
    // The switch has to come before the matrix, because the check happens inside SetMatrix3x3. The
    // next line passes if it does not throw.
    rigid->SetPrecisionChecking(false);
    rigid->SetMatrix3x3(skew);

    Matrix3 singular;
    singular.SetIdentity();
    // diag(1, 1, 0) flattens z and has no inverse, which both methods need when they evaluate a
    // tensor.
    singular[2][2] = 0;
    itk::DiffusionTensor3D<double> t;
    t.SetIdentity();
    itk::Point<double, 3> p;
    p.Fill(0);
    for (const char* method : { "FS", "PPD" })
    {
      auto transform = FSOrPPD<double>(method);
      transform->SetMatrix3x3(singular);
      QVERIFY_EXCEPTION_THROWN(transform->EvaluateTransformedTensor(t, p), itk::ExceptionObject);
    }
    // PPD keeps the zero tensor and an isotropic one.
    auto ppd = FSOrPPD<double>("PPD");
    Matrix3 m = rotationMatrix(33, 1);
    ppd->SetMatrix3x3(m);
    itk::DiffusionTensor3D<double> zero;
    zero.Fill(0);
    QCOMPARE(maxDifference(toMatrix(ppd->EvaluateTransformedTensor(zero, p)), toMatrix(zero)), 0.0);
    itk::DiffusionTensor3D<double> iso;
    iso.SetIdentity();
    iso *= 2.0;
    QVERIFY(maxDifference(toMatrix(ppd->EvaluateTransformedTensor(iso, p)), toMatrix(iso)) < 1e-12);

    // No transform has been given to this object, so mapping a position and mapping a tensor must
    // both throw instead of working on nothing.
    auto nonRigid = itk::DiffusionTensor3DNonRigidTransform<double>::New();
    QVERIFY_EXCEPTION_THROWN(nonRigid->EvaluateTensorPosition(p), itk::ExceptionObject);
    QVERIFY_EXCEPTION_THROWN(nonRigid->EvaluateTransformedTensor(t, p), itk::ExceptionObject);
  }

  // Columns a, b, c are the eigenvalues going in, and ea, eb, ec those expected on the same axes.
  // For 2, -1, 0.5 the rows list 2, 1e-10, 0.5 for zero and nearest, but 2, 1, 0.5 for abs.
  // Tensors that are positive already must pass unchanged.
  void corrections_data()
  {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("ea");
    QTest::addColumn<double>("eb");
    QTest::addColumn<double>("ec");
    QTest::newRow("zero") << "zero" << 2.0 << -1.0 << 0.5 << 2.0 << 1e-10 << 0.5;
    QTest::newRow("abs") << "abs" << 2.0 << -1.0 << 0.5 << 2.0 << 1.0 << 0.5;
    QTest::newRow("nearest") << "nearest" << 2.0 << -1.0 << 0.5 << 2.0 << 1e-10 << 0.5;
    QTest::newRow("zero of zero") << "zero" << 0.0 << 0.0 << 0.0 << 1e-10 << 1e-10 << 1e-10;
    QTest::newRow("nearest of zero") << "nearest" << 0.0 << 0.0 << 0.0 << 1e-10 << 1e-10 << 1e-10;
    // The absolute value of zero is zero, so unlike the other two corrections this one does not
    // list a small positive value.
    QTest::newRow("abs of zero") << "abs" << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("positive zero") << "zero" << 1.0 << 2.0 << 3.0 << 1.0 << 2.0 << 3.0;
    QTest::newRow("positive nearest") << "nearest" << 1.0 << 2.0 << 3.0 << 1.0 << 2.0 << 3.0;
  }

  void corrections()
  {
    // Eigenvalues along rotated axes: only the eigenvalues change.
    QFETCH(QString, kind);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(double, ea);
    QFETCH(double, eb);
    QFETCH(double, ec);
    // Oblique axes fill the off-diagonal components. With axes along x, y and z, a correction that
    // worked on the diagonal entries alone would pass as well.
    const Matrix3 axes = rotationMatrix(30, 2) * rotationMatrix(20, 0);
    Vector3 in;
    // The eigenvalues need not be sorted. The expected tensor is built from the same axes in the
    // same order, so comparing whole matrices pairs each value with its axis.
    in[0] = a;
    in[1] = b;
    in[2] = c;
    Vector3 out;
    out[0] = ea;
    out[1] = eb;
    out[2] = ec;
    const itk::DiffusionTensor3D<double> t = tensorOf<double>(in, axes);
    itk::DiffusionTensor3D<double> result;
    // The kind picks a functor, and any name other than zero or abs ends at the nearest
    // correction, so a new kind in the table needs its own branch here.
    if (kind == "zero")
      result = itk::Functor::DiffusionTensor3DZero<double, double>()(t);
    else if (kind == "abs")
      result = itk::Functor::DiffusionTensor3DAbs<double, double>()(t);
    else
      result = itk::Functor::DiffusionTensor3DNearest<double, double>()(t);
    const Matrix3 expected = toMatrix(tensorOf<double>(out, axes));
    QVERIFY2(maxDifference(toMatrix(result), expected) < 1e-9,
      qPrintable(QString::number(maxDifference(toMatrix(result), expected))));
  }

  void interpolators()
  {
    // Voxel i holds the tensor (i0 + 2 i1 + 4 i2) I.
    TensorImage::Pointer image = tensorVolume(4, [](const TensorImage::IndexType& i) {
      // The three index weights 1, 2 and 4 differ, so a mix-up of axes changes the value. The
      // field is linear in the index, so linear interpolation has to reproduce it exactly.
      Tensor t;
      t.SetIdentity();
      t *= static_cast<float>(i[0] + 2 * i[1] + 4 * i[2]);
      return t;
    });
    using Index = itk::ContinuousIndex<double, 3>;
    Index c;
    // Every coordinate lies halfway between two voxels, so the point tests the rounding rule.
    // Halves go up: 1.5 to 2, 2.5 to 3 and -0.5 to 0, which gives 2 + 2 * 3 + 0 = 8.
    c[0] = 1.5;
    c[1] = 2.5;
    c[2] = -0.5;
    auto nearest = itk::DiffusionTensor3DNearestNeighborInterpolateFunction<float>::New();
    // This comes before SetInputImage on purpose: evaluating without an image must throw. The
    // linear interpolator is checked in the same way below.
    QVERIFY_EXCEPTION_THROWN(nearest->EvaluateAtContinuousIndex(c), itk::ExceptionObject);
    nearest->SetInputImage(image);
    QCOMPARE(nearest->EvaluateAtContinuousIndex(c)[0], 2.0f + 2 * 3.0f);

    auto linear = itk::DiffusionTensor3DLinearInterpolateFunction<float>::New();
    QVERIFY_EXCEPTION_THROWN(linear->EvaluateAtContinuousIndex(c), itk::ExceptionObject);
    linear->SetNumberOfThreads(2);
    linear->SetInputImage(image);
    Index half;
    // Halfway between the voxels (1, 1, 1) and (2, 1, 1), which hold 1 + 2 + 4 = 7 and 8, so the
    // answer is 7.5.
    half[0] = 1.5;
    half[1] = 1;
    half[2] = 1;
    QCOMPARE(linear->EvaluateAtContinuousIndex(half)[0], 1.5f + 2 + 4);
    // Component 1 is the xy entry, which is zero in every voxel and has to stay zero.
    QCOMPARE(linear->EvaluateAtContinuousIndex(half)[1], 0.0f);

    // Inside the buffer up to half a voxel beyond the outer centres.
    itk::Point<double, 3> p;
    p.Fill(1.0);
    // Spacing is 1 and the origin 0, so the point's coordinates are index coordinates. For 4
    // voxels the accepted range along x begins at -0.5, inclusive, and ends at 3.5, exclusive.
    p[0] = -0.5;
    QVERIFY(linear->IsInsideBuffer(p));
    p[0] = 3.5;
    QVERIFY(!linear->IsInsideBuffer(p));

    // The windowed sinc treats the outside as zero tensors: the border
    // shrinks; the B-spline of order 1 is linear.
    using Sinc = itk::DiffusionTensor3DWindowedSincInterpolateImageFunction<float, 3,
      itk::Function::LanczosWindowFunction<3, double, double>>;
    TensorImage::Pointer constant = tensorVolume(12, [](const TensorImage::IndexType&) {
      Tensor t;
      t.SetIdentity();
      return t;
    });
    auto sinc = Sinc::New();
    sinc->SetInputImage(constant);
    Index inside;
    // Index 5.5 in 12 voxels keeps the whole radius of 3 samples, from 3 to 8, within the volume,
    // so no outside zeros take part.
    inside.Fill(5.5);
    Index border;
    // This lies 0.45 beyond the last centre at 11 but still short of 11.5. The samples at 12, 13
    // and 14 count as zero on each axis, and the loss multiplies over the three axes.
    border.Fill(11.45);
    const float middle = sinc->EvaluateAtContinuousIndex(inside)[0];
    // The weights of a truncated, windowed sinc do not add up to exactly 1, so even a constant
    // field comes back with a small deviation. The border below is therefore compared with this
    // middle value and not with 1.
    QVERIFY(std::abs(middle - 1.0f) < 0.05f);
    QVERIFY2(sinc->EvaluateAtContinuousIndex(border)[0] < 0.5f * middle,
      qPrintable(QString::number(sinc->EvaluateAtContinuousIndex(border)[0])));
    auto bspline = itk::DiffusionTensor3DBSplineInterpolateImageFunction<float>::New();
    bspline->SetSplineOrder(1);
    bspline->SetInputImage(image);
    // The same point as for the linear interpolator, with the same value, the mean of 7 and 8.
    QVERIFY(std::abs(bspline->EvaluateAtContinuousIndex(half)[0] - 7.5f) < 1e-4);
  }

  // The four names are the values the tool's -i option takes for its interpolators, so the
  // positivity check covers each of them.
  void interpolationKeepsTensorsPositive_data()
  {
    QTest::addColumn<QString>("interpolation");
    QTest::newRow("linear") << "linear";
    QTest::newRow("nn") << "nn";
    QTest::newRow("ws") << "ws";
    QTest::newRow("bs") << "bs";
  }

  void interpolationKeepsTensorsPositive()
  {
    // A field of thin tensors whose direction changes sharply between
    // neighbours, resampled between the voxels: with the default zero
    // correction every output tensor is positive definite, whatever the
    // interpolator made of it.
    QFETCH(QString, interpolation);
    Vector3 values;
    values[0] = 0.01;
    values[1] = 0.02;
    values[2] = 2.0;
    QVERIFY(writeTensors(tensorVolume(8,
                           [&](const TensorImage::IndexType& i) {
                             // The index sum alternates like a chessboard, so every neighbour
                             // along an axis has the other tensor: diag(0.01, 0.02, 2) at even
                             // sums and diag(0.02, 0.01, 2) at odd ones.
                             return tensorOf(values, rotationMatrix(((i[0] + i[1] + i[2]) % 2) ? 90 : 0, 2));
                           })
                           .GetPointer(),
      Path("sharp.nrrd")));
    // The identity matrix with a shift by a different fraction on each axis puts every sample
    // between voxels. The last voxels sample at 7.37, 7.41 and 7.29, which is still within half a
    // voxel of the outer centres.
    QCOMPARE(this->run({ "-i", interpolation.toStdString(), "-m", "1,0,0,0,1,0,0,0,1,0.37,0.41,0.29", "-p", "0",
               Path("sharp.nrrd"), Path("positive.nrrd") }),
      0);
    TensorImage::Pointer output = ReadImage<TensorImage>(Path("positive.nrrd"));
    QVERIFY(output);
    // A start above any possible eigenvalue, so the first voxel replaces it. An ordinary start
    // such as 0 would decide the result by itself.
    double lowest = 1e30;
    for (itk::ImageRegionConstIteratorWithIndex<TensorImage> it(output, output->GetLargestPossibleRegion());
         !it.IsAtEnd(); ++it)
    {
      Vector3 v;
      Vector3 principal;
      eigen(it.Get(), v, principal);
      // The eigenvalues come in ascending order, so v[0] alone decides whether the tensor is
      // positive definite.
      lowest = std::min(lowest, v[0]);
    }
    QVERIFY2(lowest > 0, qPrintable(QString::number(lowest)));
  }

  void affineFileAndBack_data()
  {
    QTest::addColumn<QString>("kind");
    QTest::newRow("rigid") << "rigid";
    QTest::newRow("affine") << "affine";
  }

  void affineFileAndBack()
  {
    // Through a transform file and back through its inverse: the tensors
    // of the inner voxels come back within interpolation error.
    // The field varies linearly along every axis, with fixed eigenvectors:
    // linear interpolation and the tensor re-orientation then leave no
    // error inside, so the way back must recover the tensors closely.
    QFETCH(QString, kind);
    const Matrix3 axes = rotationMatrix(25, 0) * rotationMatrix(40, 2);
    TensorImage::Pointer input = tensorVolume(N, [&](const TensorImage::IndexType& i) {
      Vector3 values;
      // All three eigenvalues start above zero and grow with the index, so every tensor is
      // positive definite and the correction has nothing to change.
      values[0] = 0.2 + 0.02 * i[0];
      values[1] = 0.4 + 0.03 * i[1];
      values[2] = 1.0 + 0.05 * i[2] + 0.02 * i[0];
      return tensorOf(values, axes);
    });
    QVERIFY(writeTensors(input.GetPointer(), Path("linear.nrrd")));
    // Turning about the centre keeps the displacement small throughout the volume, so the inner
    // voxels still sample inside it on both ways.
    const itk::Point<double, 3> center = ImageCenter(input.GetPointer());
    itk::TransformBase::ConstPointer transform;
    if (kind == "rigid")
    {
      auto rigid = itk::Euler3DTransform<double>::New();
      rigid->SetCenter(center);
      // The angles are in radians, about 2.9, -2.3 and 5.7 degrees. All three axes take part, so a
      // wrong order or sign in the inverse cannot cancel out.
      rigid->SetRotation(0.05, -0.04, 0.1);
      rigid->SetTranslation(Vector3(0.4));
      transform = rigid.GetPointer();
    }
    else
    {
      auto affine = itk::AffineTransform<double, 3>::New();
      affine->SetCenter(center);
      itk::AffineTransform<double, 3>::MatrixType m = rotationMatrix(6, 2);
      // The stretch by 1.05 and the shear of 0.03 make the matrix different from a rotation, so
      // the affine case has a deformation to undo as well.
      m[0][0] *= 1.05;
      m[1][2] += 0.03;
      affine->SetMatrix(m);
      affine->SetTranslation(Vector3(-0.3));
      transform = affine.GetPointer();
    }
    writeTransforms(Path("there.tfm"), { transform });
    QCOMPARE(this->run({ "-f", Path("there.tfm"), Path("linear.nrrd"), Path("there.nrrd") }), 0);
    // The same file is used for the way back; -b makes the tool apply the inverse. The input of
    // this run is the output of the one before, so the order of the two matters.
    QCOMPARE(this->run({ "-f", Path("there.tfm"), "-b", Path("there.nrrd"), Path("back.nrrd") }), 0);
    TensorImage::Pointer there = ReadImage<TensorImage>(Path("there.nrrd"));
    TensorImage::Pointer back = ReadImage<TensorImage>(Path("back.nrrd"));
    QVERIFY(there && back);
    double moved = 0;
    double worst = 0;
    for (itk::ImageRegionConstIteratorWithIndex<TensorImage> it(input, input->GetLargestPossibleRegion());
         !it.IsAtEnd(); ++it)
    {
      const TensorImage::IndexType i = it.GetIndex();
      // Leaves 6 voxels per axis, 3 to 8 of 12. Nearer the border, the way there or back may draw
      // on positions outside the volume, where the original tensor is lost.
      if (i[0] < 3 || i[1] < 3 || i[2] < 3 || i[0] > 8 || i[1] > 8 || i[2] > 8)
        continue;
      moved = std::max(moved, maxDifference(toMatrix(it.Get()), toMatrix(there->GetPixel(i))));
      worst = std::max(worst, maxDifference(toMatrix(it.Get()), toMatrix(back->GetPixel(i))));
    }
    // Guards against an empty success: if the transform were ignored in both runs, the tensors
    // would also come back unchanged. They must have moved by far more than the error allowed
    // below.
    QVERIFY2(moved > 0.02, qPrintable(QString::number(moved)));
    QVERIFY2(worst < 1e-4, qPrintable(QString("%1 %2").arg(worst).arg(moved)));
  }

  // The output has to take over the grid of the reference: size, spacing, origin and direction.
  // Each differs from axis to axis and from the input's grid, so mixed-up axes or a value kept
  // from the input would show.
  void geometryOfTheReference()
  {
    auto reference = itk::Image<short, 3>::New();
    itk::Image<short, 3>::SizeType size;
    size[0] = 7;
    size[1] = 9;
    size[2] = 5;
    reference->SetRegions(size);
    itk::Image<short, 3>::SpacingType spacing;
    spacing[0] = 1.5;
    spacing[1] = 0.75;
    spacing[2] = 2;
    reference->SetSpacing(spacing);
    itk::Image<short, 3>::PointType origin;
    origin[0] = 2;
    origin[1] = -3;
    origin[2] = 1;
    reference->SetOrigin(origin);
    reference->SetDirection(rotationMatrix(20, 2));
    reference->Allocate();
    // The voxel values do not matter for this test, as only the grid of the output is compared.
    reference->FillBuffer(0);
    QVERIFY(WriteImage(reference.GetPointer(), Path("reference.nrrd")));
    QCOMPARE(this->run({ "-R", Path("reference.nrrd"), Path("smooth.nrrd"), Path("onref.nrrd") }), 0);
    TensorImage::Pointer output = ReadImage<TensorImage>(Path("onref.nrrd"));
    QVERIFY(output);
    QCOMPARE(output->GetLargestPossibleRegion().GetSize(), size);
    for (unsigned int i = 0; i < 3; ++i)
    {
      QVERIFY(std::abs(output->GetSpacing()[i] - spacing[i]) < 1e-9);
      QVERIFY(std::abs(output->GetOrigin()[i] - origin[i]) < 1e-6);
    }
    QVERIFY(maxDifference(output->GetDirection(), rotationMatrix(20, 2)) < 1e-6);
  }

  void outputParameters()
  {
    TensorImage::Pointer input = this->smooth();
    auto resampler = itk::DiffusionTensor3DResample<float, float>::New();
    parameters list = defaultParameters();
    // The size arrives as floating point numbers and is cut, not rounded: 10.9 gives 10 voxels,
    // not 11.
    list.outputImageSize = { 10.9, 20, 30 };
    list.outputImageOrigin = { 1, 2, 3 };
    const Matrix3 direction = SetOutputParameters<float>(list, resampler, input);
    QCOMPARE(resampler->GetOutputSize()[0], itk::SizeValueType(10));
    QCOMPARE(resampler->GetOutputSize()[2], itk::SizeValueType(30));
    QCOMPARE(resampler->GetOutputOrigin()[1], 2.0);
    // The list still holds zero spacing, so the input's spacing of 1 is used. In the same way the
    // all-zero direction below gives the input's direction.
    QCOMPARE(resampler->GetOutputSpacing()[0], 1.0);
    QCOMPARE(maxDifference(direction, input->GetDirection()), 0.0);
    // A negative spacing is refused.
    list.outputImageSpacing = { 1, -1, 1 };
    QVERIFY_EXCEPTION_THROWN(SetOutputParameters<float>(list, resampler, input), itk::ExceptionObject);
  }

  void setTransformFromOptions()
  {
    TensorImage::Pointer input = this->smooth();
    parameters list = defaultParameters();
    // Twice the identity with a translation of 1 along x, so the choice of centre shows in the
    // mapped point.
    list.transformMatrix = { 2, 0, 0, 0, 2, 0, 0, 0, 2, 1, 0, 0 };
    list.rotationPoint = { 10, 0, 0 };
    itk::Point<double, 3> outputCenter;
    outputCenter.Fill(0);
    auto transform = SetTransform<float>(list, input, nullptr, outputCenter);
    QVERIFY(transform);
    QCOMPARE(std::string(transform->GetNameOfClass()), std::string("DiffusionTensor3DPPDAffineTransform"));
    itk::Point<double, 3> zero;
    zero.Fill(0);
    const itk::Point<double, 3> mapped = transform->EvaluateTensorPosition(zero);
    // The mapping is M (p - c) + c + t. For p = 0 and c = 10 along x this is 2 * (0 - 10) + 10 + 1
    // = -9.
    QCOMPARE(mapped[0], -9.0);
    QCOMPARE(mapped[1], 0.0);

    list.ppd = "FS";
    // From here the centre is the output's, at 4 on each axis, and not the rotation point, which
    // the test leaves in the list. Using the point at 10 would map x = 4 to 2 * (4 - 10) + 10 + 1
    // = -1 instead of 5.
    list.centeredTransform = true;
    list.imageCenter = "output";
    outputCenter.Fill(4);
    transform = SetTransform<float>(list, input, nullptr, outputCenter);
    QCOMPARE(std::string(transform->GetNameOfClass()), std::string("DiffusionTensor3DFSAffineTransform"));
    const itk::Point<double, 3> fixed = transform->EvaluateTensorPosition(outputCenter);
    QCOMPARE(fixed[0], 5.0); // 2 (c - c) + c + t
    QCOMPARE(fixed[1], 4.0);
  }

  void setTransformFromAFile()
  {
    TensorImage::Pointer input = this->smooth();
    auto affine = itk::AffineTransform<double, 3>::New();
    // The matrix stays the identity, so the centre has no effect on the mapping. It is set to
    // check that it is carried over to the rotation point in the list.
    affine->SetCenter(itk::Point<double, 3>(5.0));
    Vector3 t;
    t[0] = 1;
    t[1] = 2;
    t[2] = 3;
    affine->SetTranslation(t);
    auto euler = itk::Euler3DTransform<double>::New();
    euler->SetRotation(0, 0, 0.3);
    writeTransforms(Path("two.tfm"), { affine.GetPointer(), euler.GetPointer() });
    parameters list = defaultParameters();
    list.transformationFile = Path("two.tfm");
    list.transformsOrder = "input-to-output";
    auto reader = TransformReaderType::New();
    reader->SetFileName(list.transformationFile);
    // The transforms must be read before SetTransform is called: it takes one transform per call
    // out of the reader's list, and the calls below depend on what the earlier ones left there.
    reader->Update();
    itk::Point<double, 3> center;
    center.Fill(0);
    // Input-to-output order takes the last transform first.
    auto first = SetTransform<float>(list, input, reader, center);
    QVERIFY(first);
    // The parameter list is also an output: SetTransform overwrites its type, matrix and rotation
    // point with those of the transform just taken. The Euler transform, listed second in the
    // file, is reported as rigid.
    QCOMPARE(list.transformType, std::string("rt"));
    QCOMPARE(std::string(first->GetNameOfClass()), std::string("DiffusionTensor3DRigidTransform"));
    auto second = SetTransform<float>(list, input, reader, center);
    QVERIFY(second);
    QCOMPARE(list.transformType, std::string("a"));
    QCOMPARE(list.transformMatrix[9], 1.0);
    QCOMPARE(list.transformMatrix[11], 3.0);
    QCOMPARE(list.rotationPoint[0], 5.0f);
    itk::Point<double, 3> p;
    // With the translation (1, 2, 3), the point (1, -2, 7) should arrive at (2, 0, 10).
    p[0] = 1;
    p[1] = -2;
    p[2] = 7;
    const itk::Point<double, 3> expected = affine->TransformPoint(p);
    const itk::Point<double, 3> got = second->EvaluateTensorPosition(p);
    for (unsigned int i = 0; i < 3; ++i)
      QVERIFY(std::abs(got[i] - expected[i]) < 1e-12);
    QVERIFY(reader->GetTransformList()->empty());
    // A null result marks the end of the list, so a caller can loop until it gets one.
    QVERIFY(!SetTransform<float>(list, input, reader, center));
  }

  void deformationFields()
  {
    // A uniform displacement field moves the sampling like a translation,
    // and leaves the tensors' orientation (its derivative is zero).
    auto field = FieldImage::New();
    FieldImage::SizeType size;
    size.Fill(N);
    field->SetRegions(size);
    field->Allocate();
    FieldImage::PixelType shift;
    shift[0] = 1;
    shift[1] = 0;
    shift[2] = 0;
    field->FillBuffer(shift);
    QVERIFY(WriteImage(field.GetPointer(), Path("shift.nrrd")));
    // Nearest neighbour sampling returns voxel values untouched, so the shift by a whole voxel can
    // be compared with little tolerance. The field type has to be named, since the default is
    // h-Field, where the vectors are positions and not displacements.
    QCOMPARE(this->run({ "-H", Path("shift.nrrd"), "--hfieldtype", "displacement", "-i", "nn", Path("smooth.nrrd"),
               Path("shifted.nrrd") }),
      0);
    TensorImage::Pointer input = this->smooth();
    TensorImage::Pointer output = ReadImage<TensorImage>(Path("shifted.nrrd"));
    QVERIFY(output);
    TensorImage::IndexType i;
    i[0] = 4;
    i[1] = 5;
    i[2] = 6;
    TensorImage::IndexType j = i;
    // The vector (1, 0, 0) is added to the output position, so output voxel (4, 5, 6) shows input
    // voxel (5, 5, 6). The opposite sign would read voxel 3.
    j[0] = 5;
    QVERIFY(maxDifference(toMatrix(output->GetPixel(i)), toMatrix(input->GetPixel(j))) < 1e-6);

    // A transform file holding a single non-linear transform goes the same
    // way: the warp's own derivative re-orients.
    auto warp = itk::WarpTransform3D<double>::New();
    warp->SetDeformationField(field);
    itk::Point<double, 3> p;
    p.Fill(3.0);
    // Inside the field x moves from 3 to 4. Outside, the displacement counts as zero, so the point
    // at 100 stays where it is.
    QCOMPARE(warp->TransformPoint(p)[0], 4.0);
    itk::Point<double, 3> far;
    far.Fill(100.0);
    QCOMPARE(warp->TransformPoint(far)[0], 100.0);
  }

  void warpJacobianIsTheWorldDerivative()
  {
    // A displacement linear in the world coordinates, u(x) = G x, on an
    // oblique, anisotropic grid: the warp's Jacobian is G at inner voxels
    // and on the border alike, zero outside the field.
    Matrix3 g;
    // G is not symmetric, so a transposed derivative would be noticed.
    g[0][0] = 0.1;
    g[0][1] = -0.2;
    g[0][2] = 0.05;
    g[1][0] = 0.3;
    g[1][1] = 0.0;
    g[1][2] = -0.1;
    g[2][0] = 0.02;
    g[2][1] = 0.15;
    g[2][2] = -0.05;
    auto field = FieldImage::New();
    FieldImage::SizeType size;
    size[0] = 6;
    size[1] = 5;
    size[2] = 4;
    field->SetRegions(size);
    FieldImage::SpacingType spacing;
    spacing[0] = 1.5;
    spacing[1] = 0.8;
    spacing[2] = 2.0;
    field->SetSpacing(spacing);
    // On a turned grid with unequal spacing, a derivative along the grid's axes is not the one
    // along the world's axes. The test fails if the spacing or the direction is left out of the
    // conversion.
    field->SetDirection(rotationMatrix(30, 2) * rotationMatrix(20, 0));
    FieldImage::PointType origin;
    origin[0] = 3;
    origin[1] = -2;
    origin[2] = 1;
    field->SetOrigin(origin);
    field->Allocate();
    for (itk::ImageRegionIteratorWithIndex<FieldImage> it(field, field->GetLargestPossibleRegion()); !it.IsAtEnd();
         ++it)
    {
      FieldImage::PointType x;
      field->TransformIndexToPhysicalPoint(it.GetIndex(), x);
      // The displacement is taken from the physical point, origin included, and not from the
      // index, which makes G the derivative in world coordinates.
      it.Set(g * x.GetVectorFromOrigin());
    }
    auto warp = itk::WarpTransform3D<double>::New();
    warp->SetDeformationField(field);
    // The second index is a corner of the 6 x 5 x 4 grid: first along x, last along y and z. There
    // a neighbour is missing on one side, and as the field is linear, a one-sided difference still
    // gives G exactly.
    for (const FieldImage::IndexType& index :
      { FieldImage::IndexType{ { 2, 2, 1 } }, FieldImage::IndexType{ { 0, 4, 3 } } })
    {
      FieldImage::PointType x;
      field->TransformIndexToPhysicalPoint(index, x);
      itk::Transform<double, 3, 3>::JacobianType jacobian;
      warp->ComputeJacobianWithRespectToParameters(x, jacobian);
      Matrix3 got;
      for (unsigned int i = 0; i < 3; ++i)
        for (unsigned int j = 0; j < 3; ++j)
          got[i][j] = jacobian[i][j];
      QVERIFY2(maxDifference(got, g) < 1e-12, qPrintable(QString::number(maxDifference(got, g))));
      const itk::Point<double, 3> moved = warp->TransformPoint(x);
      // The point moves to x + G x, while the Jacobian above is G alone, without the identity
      // added.
      QVERIFY((moved - (x + g * x.GetVectorFromOrigin())).GetNorm() < 1e-12);
    }
    itk::Point<double, 3> far;
    far.Fill(1000);
    itk::Transform<double, 3, 3>::JacobianType outside;
    warp->ComputeJacobianWithRespectToParameters(far, outside);
    QCOMPARE(outside.frobenius_norm(), 0.0);
  }

  // Both rotations share centre and axis, so their product is again a rotation about that centre,
  // by 10 + 20 = 30 degrees. With different centres an extra translation would appear and the
  // single transform would no longer match.
  void chainOfLinearTransforms()
  {
    // Two rotations in a file are applied as their product, the first
    // listed first: the same tensors as one rotation by the sum.
    TensorImage::Pointer input = this->smooth();
    const itk::Point<double, 3> center = ImageCenter(input.GetPointer());
    auto first = itk::Euler3DTransform<double>::New();
    first->SetCenter(center);
    first->SetRotation(0, 0, 10 * M_PI / 180);
    auto second = itk::Euler3DTransform<double>::New();
    second->SetCenter(center);
    second->SetRotation(0, 0, 20 * M_PI / 180);
    auto both = itk::Euler3DTransform<double>::New();
    both->SetCenter(center);
    both->SetRotation(0, 0, 30 * M_PI / 180);
    writeTransforms(Path("chain.tfm"), { first.GetPointer(), second.GetPointer() });
    writeTransforms(Path("single.tfm"), { both.GetPointer() });
    QCOMPARE(this->run({ "-f", Path("chain.tfm"), Path("smooth.nrrd"), Path("chain.nrrd") }), 0);
    QCOMPARE(this->run({ "-f", Path("single.tfm"), Path("smooth.nrrd"), Path("single.nrrd") }), 0);
    TensorImage::Pointer chain = ReadImage<TensorImage>(Path("chain.nrrd"));
    TensorImage::Pointer single = ReadImage<TensorImage>(Path("single.nrrd"));
    // Both pointers are checked together before the loop reads the second image at the indices of
    // the first.
    QVERIFY(chain && single);
    double worst = 0;
    for (itk::ImageRegionConstIteratorWithIndex<TensorImage> it(chain, chain->GetLargestPossibleRegion());
         !it.IsAtEnd(); ++it)
      worst = std::max(worst, maxDifference(toMatrix(it.Get()), toMatrix(single->GetPixel(it.GetIndex()))));
    QVERIFY2(worst < 1e-5, qPrintable(QString::number(worst)));
  }

  void singleNonLinearTransformLikeAField()
  {
    // A translation is not a matrix transform of the list: alone in a file
    // it is composed into a displacement field, with the same result as
    // the equivalent displacement field file.
    auto field = FieldImage::New();
    FieldImage::SizeType size;
    size.Fill(N);
    field->SetRegions(size);
    field->Allocate();
    FieldImage::PixelType shift;
    shift[0] = 2;
    shift[1] = -1;
    shift[2] = 0;
    // The same vector fills the field and, further down, is the offset of the translation. The two
    // runs therefore describe one mapping by two routes.
    field->FillBuffer(shift);
    QVERIFY(WriteImage(field.GetPointer(), Path("shift2.nrrd")));
    auto translation = itk::TranslationTransform<double, 3>::New();
    translation->SetOffset(shift);
    writeTransforms(Path("translation.tfm"), { translation.GetPointer() });
    QCOMPARE(this->run({ "-f", Path("translation.tfm"), Path("smooth.nrrd"), Path("bytransform.nrrd") }), 0);
    QCOMPARE(this->run({ "-H", Path("shift2.nrrd"), "--hfieldtype", "displacement", Path("smooth.nrrd"),
               Path("byfield.nrrd") }),
      0);
    QFile a(QString::fromStdString(Path("bytransform.nrrd")));
    QFile b(QString::fromStdString(Path("byfield.nrrd")));
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // Whole files are compared, so the headers have to agree as well as the voxels.
    QCOMPARE(a.readAll(), b.readAll());
  }

  void bsplineWithItsBulkTransform()
  {
    // A B-spline without displacement followed by a translation: paired,
    // the translation is the B-spline's bulk transform and moves the
    // sampling; with --notbulk the two are applied one after the other,
    // which for a zero B-spline gives the same mapping.
    using BSplineType = itk::BSplineDeformableTransform<double, 3, 3>;
    auto bspline = BSplineType::New();
    BSplineType::RegionType region;
    BSplineType::SizeType gridSize;
    gridSize.Fill(6);
    region.SetSize(gridSize);
    bspline->SetGridRegion(region);
    BSplineType::SpacingType gridSpacing;
    gridSpacing.Fill(3.0);
    bspline->SetGridSpacing(gridSpacing);
    BSplineType::OriginType gridOrigin;
    // The six nodes per axis lie at -3, 0, 3, 6, 9 and 12, so the grid reaches beyond the volume's
    // 0 to 11 on both sides. A cubic spline needs nodes on both sides of a point.
    gridOrigin.Fill(-3.0);
    bspline->SetGridOrigin(gridOrigin);
    // The number of parameters follows from the grid, 3 * 6 * 6 * 6 = 648 here, so the region has
    // to be set first.
    BSplineType::ParametersType parameters(bspline->GetNumberOfParameters());
    parameters.Fill(0.0);
    // The values are copied into the transform, so it does not depend on the local array staying
    // alive.
    bspline->SetParametersByValue(parameters);
    auto translation = itk::TranslationTransform<double, 3>::New();
    Vector3 shift;
    shift[0] = 1;
    shift[1] = 0;
    shift[2] = 0;
    translation->SetOffset(shift);
    // The order in the file matters: the B-spline comes first and its bulk transform directly
    // after it.
    writeTransforms(Path("bspline.tfm"), { bspline.GetPointer(), translation.GetPointer() });
    QCOMPARE(this->run({ "-f", Path("bspline.tfm"), "-i", "nn", Path("smooth.nrrd"), Path("bulk.nrrd") }), 0);
    QCOMPARE(
      this->run({ "-f", Path("bspline.tfm"), "-i", "nn", "--notbulk", Path("smooth.nrrd"), Path("notbulk.nrrd") }), 0);
    TensorImage::Pointer input = this->smooth();
    for (const char* name : { "bulk.nrrd", "notbulk.nrrd" })
    {
      TensorImage::Pointer output = ReadImage<TensorImage>(Path(name));
      QVERIFY(output);
      TensorImage::IndexType i;
      // This voxel lies well inside the spline's support: on each axis the four nodes around it
      // exist. The translation by (1, 0, 0) makes it read input voxel (5, 6, 5).
      i[0] = 4;
      i[1] = 6;
      i[2] = 5;
      TensorImage::IndexType j = i;
      j[0] = 5;
      QVERIFY2(maxDifference(toMatrix(output->GetPixel(i)), toMatrix(input->GetPixel(j))) < 1e-6, name);
    }
  }

  // No field type is given, so the default h-Field applies and the vectors are read as absolute
  // positions. Were they taken as displacements, voxel 5 would sample at 10 and the comparison
  // would fail.
  void hFieldOfItsOwnIndices()
  {
    // An h-field holding every voxel's own index is the identity.
    auto field = FieldImage::New();
    FieldImage::SizeType size;
    size.Fill(N);
    field->SetRegions(size);
    field->Allocate();
    for (itk::ImageRegionIteratorWithIndex<FieldImage> it(field, field->GetLargestPossibleRegion()); !it.IsAtEnd();
         ++it)
    {
      FieldImage::PixelType h;
      for (unsigned int k = 0; k < 3; ++k)
        h[k] = it.GetIndex()[k];
      it.Set(h);
    }
    QVERIFY(WriteImage(field.GetPointer(), Path("hfield.nrrd")));
    QCOMPARE(this->run({ "-H", Path("hfield.nrrd"), Path("smooth.nrrd"), Path("byhfield.nrrd") }), 0);
    TensorImage::Pointer input = this->smooth();
    TensorImage::Pointer output = ReadImage<TensorImage>(Path("byhfield.nrrd"));
    QVERIFY(output);
    double worst = 0;
    for (itk::ImageRegionConstIteratorWithIndex<TensorImage> it(input, input->GetLargestPossibleRegion());
         !it.IsAtEnd(); ++it)
      worst = std::max(worst, maxDifference(toMatrix(it.Get()), toMatrix(output->GetPixel(it.GetIndex()))));
    QVERIFY2(worst < 1e-5, qPrintable(QString::number(worst)));
  }

  void spaceChangeKeepsTheConvention()
  {
    // With --spaceChange the output is written in the input's convention
    // again: the same grid as the input.
    auto input = this->smooth();
    itk::Point<double, 3> origin;
    origin[0] = 10;
    origin[1] = -4;
    origin[2] = 2;
    // A nonzero origin and a turned direction are needed here. With the defaults of zero and
    // identity, a lost conversion of the origin would not show.
    input->SetOrigin(origin);
    input->SetDirection(rotationMatrix(15, 2));
    QVERIFY(writeTensors(input.GetPointer(), Path("placed.nrrd")));
    QCOMPARE(this->run({ "--spaceChange", Path("placed.nrrd"), Path("space.nrrd") }), 0);
    TensorImage::Pointer output = ReadImage<TensorImage>(Path("space.nrrd"));
    QVERIFY(output);
    for (unsigned int i = 0; i < 3; ++i)
      QVERIFY(std::abs(output->GetOrigin()[i] - origin[i]) < 1e-6);
    QVERIFY(maxDifference(output->GetDirection(), rotationMatrix(15, 2)) < 1e-9);
  }

  // The first part tells by the output's spacing which of two -s values was used. The second
  // compares the files of the grouped and the separate flags byte by byte.
  void repeatedAndGroupedFlags()
  {
    // The last value of a repeated flag counts; -cb is -c and -b.
    QCOMPARE(this->run({ "-s", "1,1,1", "-s", "2,2,2", Path("smooth.nrrd"), Path("coarse.nrrd") }), 0);
    TensorImage::Pointer coarse = ReadImage<TensorImage>(Path("coarse.nrrd"));
    QVERIFY(coarse);
    QCOMPARE(coarse->GetSpacing()[1], 2.0);
    // A rotation about x with cosine 0.8 and sine 0.6, plus a shift by (1, 2, 0). Its inverse and
    // its centred form both differ from the matrix itself, so dropping either flag changes the
    // mapping.
    const std::string matrix = "1,0,0,0,0.8,-0.6,0,0.6,0.8,1,2,0";
    QCOMPARE(this->run({ "-m", matrix, "-cb", Path("smooth.nrrd"), Path("grouped.nrrd") }), 0);
    QCOMPARE(this->run({ "-m", matrix, "-c", "-b", Path("smooth.nrrd"), Path("separate.nrrd") }), 0);
    QFile a(QString::fromStdString(Path("grouped.nrrd")));
    QFile b(QString::fromStdString(Path("separate.nrrd")));
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QCOMPARE(a.readAll(), b.readAll());
  }

  void noProgressReports()
  {
    // The tool reports no progress: no tags on standard output, nothing in
    // the host's progress block.
    QCOMPARE(this->run({ Path("smooth.nrrd"), Path("tags.nrrd") }), 0);
    QVERIFY(this->Host.GetStandardOutput().find("<filter-start>") == std::string::npos);
    ModuleProcessInformation information;
    information.Initialize();
    this->Host.SetCaptureOutput(true);
    // Calls the host directly instead of run(), because the progress block has to be passed along.
    QCOMPARE(this->Host.Run({ Path("smooth.nrrd"), Path("record.nrrd") }, &information), 0);
    // The message is turned into a string so that its text is compared and not its address. An
    // empty text means that the run left no message in the block.
    QCOMPARE(std::string(information.ProgressMessage), std::string());
    // Shows that the run did produce its output, so the empty progress block is not that of a run
    // that did nothing.
    QVERIFY(QFile::exists(QString::fromStdString(Path("record.nrrd"))));
  }

  // A word that starts with @ stands for a test file and is turned into a path by the test below;
  // other words go to the tool as they are. The message column is a part of the text expected on
  // standard error. Nothing writes @none, so that file is missing.
  void badInputs_data()
  {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing transform file") << QStringList({ "-f", "@none", "@smooth", "@bad" }) << "none";
    QTest::newRow("empty transform file") << QStringList({ "-f", "@empty", "@smooth", "@bad" }) << "exception caught";
    QTest::newRow("scalar volume") << QStringList({ "@scalar", "@bad" }) << "component";
    QTest::newRow("two-dimensional volume") << QStringList({ "@flat", "@bad" }) << "flat";
    QTest::newRow("16-bit tensors") << QStringList({ "@short", "@bad" }) << "unknown component type";
    // The message names what this tool reads, not the scalar tools' types.
    QTest::newRow("16-bit tensors, what is read")
      << QStringList({ "@short", "@bad" }) << "(this tool reads single and double precision tensors)";
    // The empty field between the commas gives no number, so two values arrive where three are
    // needed.
    QTest::newRow("spacing of two values")
      << QStringList({ "-s", "1,,1", "@smooth", "@bad" }) << "Argument(s) having wrong size";
    QTest::newRow("direction of eight values")
      << QStringList({ "-d", "1,0,0,0,1,0,0,0", "@smooth", "@bad" }) << "Argument(s) having wrong size";
    QTest::newRow("unknown interpolation") << QStringList({ "-i", "cubic", "@smooth", "@bad" }) << "PARSE ERROR";
    // The matrix has determinant -1. The refusal comes from the rigid transform's own check and
    // has to reach the user as a message.
    QTest::newRow("reflection as a rigid transform")
      << QStringList({ "-t", "rt", "-m", "-1,0,0,0,1,0,0,0,1,0,0,0", "@smooth", "@bad" }) << "rotation matrix";
    QTest::newRow("spline order 7") << QStringList({ "-i", "bs", "-o", "7", "@smooth", "@bad" }) << "spline order";
  }

  void badInputs()
  {
    // Each is refused with status 1 and a message, and the old output stays.
    QFETCH(QStringList, words);
    QFETCH(QString, message);
    // Holds the header line of a transform file but no transform, so reading it has to be refused
    // in a different way from a missing file.
    writeText(Path("empty.tfm"), "#Insight Transform File V1.0\n");
    // Written again for every row, so each case starts with the old output in place, whatever the
    // row before did.
    writeText(Path("bad.nrrd"), "old output");
    QVERIFY(WriteVolume(Path("scalar.nrrd"), MakeVolume(Component::FLOAT, 3, 3, 3, { 1, 2 })));
    QVERIFY(WriteVolume(Path("flat.nrrd"), MakeVolume(Component::FLOAT, 3, 3, 1, { 1, 2 })));
    {
      auto flat = itk::Image<itk::DiffusionTensor3D<float>, 2>::New();
      itk::Image<itk::DiffusionTensor3D<float>, 2>::SizeType size;
      size.Fill(3);
      flat->SetRegions(size);
      flat->Allocate();
      itk::DiffusionTensor3D<float> t;
      t.SetIdentity();
      flat->FillBuffer(t);
      // A tensor image with two dimensions: the component type and the number of components are
      // right, so the dimension is what the tool has to object to.
      QVERIFY(WriteImage(flat.GetPointer(), Path("flat.nrrd")));
      auto shorts = itk::Image<itk::DiffusionTensor3D<short>, 3>::New();
      itk::Image<itk::DiffusionTensor3D<short>, 3>::SizeType size3;
      size3.Fill(3);
      shorts->SetRegions(size3);
      shorts->Allocate();
      itk::DiffusionTensor3D<short> s;
      s.SetIdentity();
      shorts->FillBuffer(s);
      // Three dimensions and six components as the tool expects, but of type short, so the
      // component type is the only thing wrong.
      QVERIFY(WriteImage(shorts.GetPointer(), Path("short.nrrd")));
    }
    std::vector<std::string> arguments;
    for (const QString& word : words)
    {
      if (word.startsWith('@'))
      {
        const std::string name = word.mid(1).toStdString();
        // The two transform files, none and empty, get the ending .tfm and all other names .nrrd.
        // A further transform file in the table needs its name added here.
        arguments.push_back(Path(name + (name == "empty" ? ".tfm" : name == "none" ? ".tfm" : ".nrrd")));
      }
      else
      {
        arguments.push_back(word.toStdString());
      }
    }
    QCOMPARE(this->run(arguments), 1);
    QVERIFY2(this->errors().find(message.toStdString()) != std::string::npos, this->errors().c_str());
    QFile old(QString::fromStdString(Path("bad.nrrd")));
    QVERIFY(old.open(QIODevice::ReadOnly));
    // The old text must be complete, so a refused run may neither truncate, replace nor remove the
    // file named as its output.
    QCOMPARE(old.readAll(), QByteArray("old output"));
  }

  void launcherGivesTheSameFile()
  {
    // The launcher run from a shell writes the same file as the tool run in
    // this process, and answers --xml and an empty command line as the
    // tool does.
    const std::vector<std::string> common = { "-m", "1,0,0,0,0.98,-0.2,0,0.2,0.98,0.3,0,0", "-c", "-i", "ws",
      Path("smooth.nrrd") };
    // Both runs share every argument but the last, the output path, so a difference between the
    // files can come only from the way the tool was started.
    std::vector<std::string> inProcess = common;
    inProcess.push_back(Path("in-process.nrrd"));
    QCOMPARE(this->run(inProcess), 0);
    std::vector<std::string> shell = common;
    shell.push_back(Path("shell.nrrd"));
    // The build directory comes from the environment; without the variable the launcher is looked
    // up under the current directory.
    const char* binary = std::getenv("TARNEL_BINARY_DIR");
    const QString launcher = QString(binary ? binary : ".") + "/bin/ResampleDTIVolumeLauncher";
    QProcess process;
    process.start(launcher, toQt(shell));
    // Returns false when the launcher could not be started or needs more than 60 seconds. The exit
    // code has a meaning only after the process has finished.
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QFile a(QString::fromStdString(Path("in-process.nrrd")));
    QFile b(QString::fromStdString(Path("shell.nrrd")));
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QCOMPARE(a.readAll(), b.readAll());

    QProcess xml;
    xml.start(launcher, { "--xml" });
    QVERIFY(xml.waitForFinished(60000));
    QCOMPARE(xml.exitCode(), 0);
    // The expected text comes from the loaded library's own function, looked up by name and cast
    // to its type. Output and text must agree to the last character, so the launcher may not add a
    // line break.
    QCOMPARE(xml.readAllStandardOutput().toStdString(),
      std::string(reinterpret_cast<const char* (*)()>(this->Host.Symbol("GetXMLModuleDescription"))()));
    QProcess empty;
    // An empty command line lacks the required input and output, so the launcher must return 1 and
    // name a parse error.
    empty.start(launcher, QStringList());
    QVERIFY(empty.waitForFinished(60000));
    QCOMPARE(empty.exitCode(), 1);
    QVERIFY(empty.readAllStandardError().contains("PARSE ERROR"));
  }
};

// Starts the tests with a core application, without a window system; QProcess needs no more than
// that. The class is declared in a source file and not in a header, so its generated moc code has
// to be included at the end.
QTEST_GUILESS_MAIN(ResampleDTIVolumeTest)
#include "ResampleDTIVolumeTest.moc"
