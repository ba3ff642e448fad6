/*
 * Runs the registration tool on a head image moved by known transforms and checks the exit status,
 * the console text and the files it leaves. The free functions make the moved images and measure
 * how far a found transform or resampled volume is from the truth. The test class builds command
 * lines, runs them through the Host that initTestCase loads, and then reads the captured text and
 * the output files. The tests share the test folder and the smoothed head in it, which is written
 * by the first test that asks for it, so they do not depend on each other's order.
 */
#include "GANTROToolTestSupport.h"

#include <ModuleProcessInformation.h>

#include <itkAffineTransform.h>
#include <itkBSplineTransform.h>
#include <itkCompositeTransform.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkImageMomentsCalculator.h>
#include <itkImageRegionConstIterator.h>
#include <itkImageRegionIterator.h>
#include <itkLinearInterpolateImageFunction.h>
#include <itkResampleImageFilter.h>
#include <itkShrinkImageFilter.h>
#include <itkSmoothingRecursiveGaussianImageFilter.h>
#include <itkTransformFileReader.h>
#include <itkTransformFileWriter.h>
#include <itkVersorRigid3DTransform.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

using namespace GANTROToolTest;

namespace
{
using FloatImage = itk::Image<float, 3>;
using TransformType = itk::Transform<double, 3, 3>;
using RigidType = itk::VersorRigid3DTransform<double>;
using AffineType = itk::AffineTransform<double, 3>;

// The reader converts the file's voxel type to float, and an unreadable file throws from Update.
// The returned smart pointer keeps the image after the reader has gone.
FloatImage::Pointer ReadFloat(const std::string& fileName)
{
  auto reader = itk::ImageFileReader<FloatImage>::New();
  reader->SetFileName(fileName);
  reader->Update();
  return reader->GetOutput();
}

// The file format follows from the suffix of the name, and a file already there is replaced.
// Nothing is written before Update, which throws when writing fails.
void WriteFloat(const FloatImage* image, const std::string& fileName)
{
  auto writer = itk::ImageFileWriter<FloatImage>::New();
  writer->SetInput(image);
  writer->SetFileName(fileName);
  writer->Update();
}

/// The image whose voxel at x holds source(transform(x)), on the source's
/// grid: registering it to the source recovers the inverse of transform.
FloatImage::Pointer Resampled(const FloatImage* source, const TransformType* transform)
{
  auto resample = itk::ResampleImageFilter<FloatImage, FloatImage>::New();
  resample->SetInput(source);
  resample->SetReferenceImage(source);
  // Takes size, spacing, origin and direction from the source. Without it the reference image is
  // ignored and the output has no useful grid.
  resample->UseReferenceImageOn();
  // The filter maps each output point to the source point to read, so the content moves the
  // opposite way. With a translation of -4 along x, the voxel at x = 10 takes the source's value
  // at 6, and the head moves by +4.
  resample->SetTransform(transform);
  resample->SetInterpolator(itk::LinearInterpolateImageFunction<FloatImage, double>::New());
  // Points that map outside the source have no value to interpolate and become 0.
  resample->SetDefaultPixelValue(0);
  resample->Update();
  return resample->GetOutput();
}

TransformType::Pointer ReadFirstTransform(const std::string& fileName)
{
  auto reader = itk::TransformFileReaderTemplate<double>::New();
  reader->SetFileName(fileName);
  reader->Update();
  // The cast gives null when the first entry is not a three-dimensional double transform, so
  // callers must know what their file holds. The smart pointer made on return keeps the transform
  // alive after the reader and its list have gone.
  return dynamic_cast<TransformType*>(reader->GetTransformList()->front().GetPointer());
}

itk::Point<double, 3> CentreOfMass(const FloatImage* image)
{
  auto moments = itk::ImageMomentsCalculator<FloatImage>::New();
  moments->SetImage(image);
  // The centre is only available after Compute, which needs an image whose intensities do not sum
  // to zero. It is weighted by intensity and given in physical coordinates, the space in which the
  // transforms work.
  moments->Compute();
  itk::Point<double, 3> centre;
  for (unsigned int i = 0; i < 3; ++i)
  {
    centre[i] = moments->GetCenterOfGravity()[i];
  }
  return centre;
}

/// The angle, in degrees, of the rotation between the linear parts of two
/// matrix-offset transforms (their orthogonal parts).
double RotationDifferenceDegrees(const TransformType* a, const TransformType* b)
{
  const auto* ma = dynamic_cast<const itk::MatrixOffsetTransformBase<double, 3, 3>*>(a);
  const auto* mb = dynamic_cast<const itk::MatrixOffsetTransformBase<double, 3, 3>*>(b);
  // For a rotation matrix the transpose is the inverse, so this product is the rotation that takes
  // b to a. That holds for rigid transforms; a matrix with scale or shear would disturb the angle
  // computed from it.
  const itk::Matrix<double, 3, 3> relative =
    ma->GetMatrix() * itk::Matrix<double, 3, 3>(mb->GetMatrix().GetTranspose());
  const double trace = relative(0, 0) + relative(1, 1) + relative(2, 2);
  // The trace of a rotation by t is 1 + 2 cos t. For 4 degrees it is 2.99513, so (trace - 1) / 2
  // is 0.99756 and the arc cosine gives 4 degrees back. The clamp matters for nearly equal
  // rotations, where rounding can lift the value just over 1 and acos would return NaN.
  return std::acos(std::max(-1.0, std::min(1.0, (trace - 1.0) / 2.0))) * 180.0 / itk::Math::pi;
}

// Compares where the two transforms send a point, not their parameters: the same mapping can be
// written with different centres and translations, so differing parameters do not mean a differing
// result.
double PointDistance(const TransformType* a, const TransformType* b, const itk::Point<double, 3>& p)
{
  return a->TransformPoint(p).EuclideanDistanceTo(b->TransformPoint(p));
}

/// The normalised correlation of two images on one grid.
double Correlation(const FloatImage* a, const FloatImage* b)
{
  itk::ImageRegionConstIterator<FloatImage> ia(a, a->GetLargestPossibleRegion());
  itk::ImageRegionConstIterator<FloatImage> ib(b, b->GetLargestPossibleRegion());
  double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
  double n = 0;
  // Voxels are paired by their order in the region and only the first iterator is tested for the
  // end, so both images must have the same size.
  for (; !ia.IsAtEnd(); ++ia, ++ib)
  {
    const double x = ia.Get();
    const double y = ib.Get();
    sa += x;
    sb += y;
    saa += x * x;
    sbb += y * y;
    sab += x * y;
    n += 1;
  }
  // This is n times the covariance, and the next line divides by n times both standard deviations,
  // so n cancels. For 1, 2, 3 against 2, 4, 6 it is 28 - 6 * 12 / 3 = 4, and the root of 2 * 8 is
  // 4, giving 1. A constant image gives 0 / 0, a NaN that fails the callers' >= 0.99 checks.
  const double covariance = sab - sa * sb / n;
  return covariance / std::sqrt((saa - sa * sa / n) * (sbb - sb * sb / n));
}

/// The known rigid motion of the tests: 4 degrees about (0.2, 0.3, 0.93)
/// about the image centre, then (5, -3, 2) mm.
RigidType::Pointer TrueRigid(const FloatImage* image)
{
  RigidType::Pointer rigid = RigidType::New();
  itk::Vector<double, 3> axis;
  axis[0] = 0.2;
  axis[1] = 0.3;
  axis[2] = 0.93;
  // The axis need not have unit length, since setting the versor normalises it. The angle is in
  // radians.
  rigid->SetRotation(axis, 4.0 * itk::Math::pi / 180.0);
  // The rotation turns about the centre of mass, so that point itself moves by exactly the
  // translation: (5, -3, 2), about 6.2 mm.
  rigid->SetCenter(CentreOfMass(image));
  RigidType::OutputVectorType translation;
  translation[0] = 5;
  translation[1] = -3;
  translation[2] = 2;
  rigid->SetTranslation(translation);
  return rigid;
}

/// The known affine motion: a small scale and shear about the centre of
/// mass, with a translation.
AffineType::Pointer TrueAffine(const FloatImage* image)
{
  AffineType::Pointer affine = AffineType::New();
  AffineType::MatrixType matrix;
  matrix.SetIdentity();
  // The entries left as identity make the matrix upper triangular, with determinant 1.04 * 0.97 *
  // 1.02, about 1.029. It must stay invertible because the affine test moves the head by the
  // inverse. A point 40 mm along y from the centre goes to 38.8 mm along y and 1.2 mm along x,
  // before the translation.
  matrix(0, 0) = 1.04;
  matrix(0, 1) = 0.03;
  matrix(1, 1) = 0.97;
  matrix(1, 2) = -0.02;
  matrix(2, 2) = 1.02;
  affine->SetMatrix(matrix);
  affine->SetCenter(CentreOfMass(image));
  AffineType::OutputVectorType translation;
  translation[0] = -3;
  translation[1] = 2;
  translation[2] = 1.5;
  affine->SetTranslation(translation);
  return affine;
}

/// The values printed on the iteration lines after the last stage banner.
std::vector<double> LastStageIterationValues(const std::string& output)
{
  const std::string banner = "ITKv4 Registration: Starting Transform Estimations for ";
  const std::size_t start = output.rfind(banner);
  std::vector<double> values;
  // Starting at the last banner leaves out the iterations of earlier stages. Without a banner the
  // whole output is searched.
  std::istringstream lines(output.substr(start == std::string::npos ? 0 : start));
  std::string line;
  // Matches a line that starts with an iteration number, then a value, then an opening bracket,
  // and captures the value: "  12  0.53  [" gives 0.53. Other lines of the log are passed over.
  const QRegularExpression iterationLine("^\\s*\\d+\\s+(\\S+)\\s+\\[");
  while (std::getline(lines, line))
  {
    const QRegularExpressionMatch match = iterationLine.match(QString::fromStdString(line));
    if (match.hasMatch())
    {
      values.push_back(match.captured(1).toDouble());
    }
  }
  return values;
}

// A file that cannot be opened gives an empty list and no error, so the line counts checked by the
// log and debug script tests also catch a missing file.
std::vector<std::string> ReadLines(const std::string& fileName)
{
  std::ifstream in(fileName);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line))
  {
    lines.push_back(line);
  }
  return lines;
}
} // namespace

// Qt runs each private slot as a test, except initTestCase, which comes first, and the slots
// ending in _data, which supply the rows for the slot of the same name. The functions in the plain
// private section are helpers and are not run as tests.
class GANTROFitTest : public ToolTest
{
  Q_OBJECT

public:
  GANTROFitTest()
    : ToolTest("GANTROFit")
  {
  }

private:
  std::string Head() const { return ExampleData("KmeansTest_T1UCharRaw.nii.gz"); }

  /// The head as float, smoothed a little (sigma 1.5 mm) so that moving it
  /// by interpolation loses little detail, written once into the test
  /// folder.
  std::string FixedHead()
  {
    const std::string name = Path("fixed.nrrd");
    // The file's existence is the only test, so later calls return the same path at once and every
    // test compares against the same voxels. A change of the smoothing has no effect while an old
    // file is still in the folder.
    if (!QFile::exists(QString::fromStdString(name)))
    {
      auto smooth = itk::SmoothingRecursiveGaussianImageFilter<FloatImage, FloatImage>::New();
      smooth->SetInput(ReadFloat(this->Head()));
      smooth->SetSigma(1.5);
      smooth->Update();
      WriteFloat(smooth->GetOutput(), name);
    }
    return name;
  }

  /// The head moved by a transform (source(transform(x)) at x).
  std::string MovedHead(const std::string& name, const TransformType* transform)
  {
    const std::string fileName = Path(name);
    // Registering the result to the fixed head finds the inverse of the transform given here.
    // Tests that want the tool to find a given motion therefore pass that motion's inverse. An
    // existing file of this name is overwritten.
    WriteFloat(Resampled(ReadFloat(this->FixedHead()), transform), fileName);
    return fileName;
  }

  /// The common options of the accurate runs: denser sampling and smaller
  /// final steps than the defaults.
  std::vector<std::string> Accurate(std::vector<std::string> arguments, const std::string& sampling) const
  {
    // These go after the caller's arguments, which arrive by value, so the caller's own list stays
    // as it was. A caller's last flag must already have its value, or it would take the first of
    // these words.
    const std::vector<std::string> extra = { "--samplingPercentage", sampling, "--minimumStepLength", "0.0001",
      "--maximumStepLength", "0.1", "--numberOfThreads", "4" };
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
  }

private slots:
  // A failure here makes Qt skip the remaining tests, so they can rely on the tool being loaded.
  void initTestCase() { QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str()); }

  void descriptionLogoAndVersion()
  {
    const std::string problem = CheckDescription(this->Host, "General Registration (GANTRO)", 66);
    QVERIFY2(problem.empty(), problem.c_str());
    QVERIFY(Contains(this->Host.GetStandardOutput(), "<version>5.8.0</version>"));
    const std::string logo = CheckLogo(this->Host);
    QVERIFY2(logo.empty(), logo.c_str());

    QCOMPARE(RunTool(this->Host, { "-v" }), 0);
    QVERIFY(Contains(this->Host.GetStandardOutput(), "GANTROTools Version: "));
    QVERIFY(Contains(this->Host.GetStandardOutput(), "Compiled: "));
  }

  void deprecatedFlagsAndEcho()
  {
    // The run names no phase and so ends with status 1, yet the echo still has to be printed,
    // which shows that the parameters are echoed before they are refused. The list ",8,,9," checks
    // that empty entries are dropped, leaving 8 and 9.
    QCOMPARE(RunTool(this->Host, { "--maximumStepSize", "0.1", "--echo", "--spatialScale", "2", "--transformScale", "3",
                                   "--splineGridSize", ",8,,9," }),
      1);
    const std::string text = this->Host.GetStandardOutput();
    QVERIFY(Contains(text, "Long flag \"--maximumStepSize\" is deprecated. Please use long flag "
                           "\"--maximumStepLength\" instead. \n"));
    QVERIFY(Contains(text, "    maximumStepLength: 0.1\n"));
    QVERIFY(Contains(text, "    translationScale: 3\n"));
    QVERIFY(Contains(text, "    splineGridSize: 8, 9, \n"));
    // This option was not given, so the line shows that the echo includes default values too.
    QVERIFY(Contains(text, "    costFunctionConvergenceFactor: 2e+13\n"));
    QVERIFY(Contains(this->Host.GetStandardError(), "ERROR: No registration phases specified to perform!\n"));
  }

  void refusedParameters_data()
  {
    // Words that begin with @ stand for files in the test folder and are turned into paths by
    // Arguments before the run. The test counts on @o becoming o.nrrd and @fixed becoming
    // fixed.nrrd.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("no phase") << QStringList() << 1 << "ERROR: No registration phases specified to perform!";
    QTest::newRow("composite alone is no phase")
      << QStringList{ "--useComposite" } << 1 << "ERROR: No registration phases specified to perform!";
    // A single value holds for all dimensions, so the message names no entry. In the next row the
    // list 14,2,12 fails at its second value, which the message counts from zero as entry 1.
    QTest::newRow("grid of one small value")
      << QStringList{ "--useRigid", "--splineGridSize", "2", "--outputVolume", "@o" } << 1
      << "splineGridSize = 2 is invalid.  There must be at least 3 divisions in each dimension of the image.";
    QTest::newRow("grid entry 1 too small") << QStringList{ "--useRigid", "--splineGridSize", "14,2,12",
      "--outputVolume", "@o" } << 1 << "splineGridSize[1]= 2 is invalid.";
    QTest::newRow("two output transforms") << QStringList{ "--useRigid", "--linearTransform", "a.h5",
      "--outputTransform", "b.h5" } << 1 << "Error:  user can only specify one output transform type.";
    QTest::newRow("linear output of a B-spline run")
      << QStringList{ "--transformType", "Rigid,BSpline", "--linearTransform", "a.h5" } << 1
      << "Error:  Linear transforms can not be used for BSpline or SyN registration!";
    QTest::newRow("B-spline output of a rigid run") << QStringList{ "--useRigid", "--bsplineTransform",
      "a.h5" } << 1 << "Error:  BSpline registrations require output transform to be of type BSpline!";
    // The one row that expects status 2: a run without any output file is told apart from the
    // other refusals, which give 1.
    QTest::newRow("no output") << QStringList{ "--useRigid", "--logFileReport", "@log" } << 2
                               << "Error:  user requested neither localOutputTransform, nor strippedOutputTransform, "
                                  "nor outputVolume.";
    // Three phases with two iteration counts: the list may hold one value for all phases or one
    // for each, here three.
    QTest::newRow("iterations per phase")
      << QStringList{ "--useRigid", "--useAffine", "--useBSpline", "--numberOfIterations", "10,20", "--outputVolume",
           "@o" }
      << 1 << "The numberOfIterations array must match the length of the transformTypelength, or have a single value";
    QTest::newRow("phases out of order") << QStringList{ "--transformType", "Affine,Rigid", "--outputVolume", "@o" }
                                         << 1 << "Ordering of transforms does not proceed from";
    // With a rigid phase before it, the composite reaches the check of the phase names as element
    // 1. On its own, as in the second row, it does not count as a phase and the run stops earlier
    // with another message.
    QTest::newRow("unknown phase") << QStringList{ "--useRigid", "--useComposite", "--outputVolume",
      "@o" } << 1 << " ERROR:  Invalid transform type specified for element 1 of --transformType: Composite3D";
    // No mask mode is given, so NOMASK applies and the mask file contradicts it. The next row is
    // the reverse case, a mode that needs masks without any mask file.
    QTest::newRow("masks with NOMASK") << QStringList{ "--useRigid", "--outputVolume", "@o", "--fixedVolume", "@fixed",
      "--movingVolume", "@fixed", "--fixedBinaryVolume",
      "@fixed" } << 1 << "ERROR:  Can not specify mask file names when the default of NOMASK is used";
    QTest::newRow("ROI without masks") << QStringList{ "--useRigid", "--outputVolume", "@o", "--fixedVolume", "@fixed",
      "--movingVolume", "@fixed", "--maskProcessingMode",
      "ROI" } << 1 << "ERROR:  Must specify mask file names when ROI is used for the maskProcessingMode";
    QTest::newRow("unreadable fixed image")
      << QStringList{ "--useRigid", "--outputVolume", "@o", "--fixedVolume", "@missing", "--movingVolume", "@fixed" }
      << 1 << "exception caught";
    QTest::newRow("SyN") << QStringList{ "--useSyN", "--outputVolume", "@o", "--fixedVolume", "@fixed",
      "--movingVolume", "@fixed" }
                         << 1 << "To use SyN registration, build ANTS too.";
  }

  void refusedParameters()
  {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    // Rows refer to the fixed head by @fixed but do not make it, so the file has to exist before
    // the arguments are used.
    this->FixedHead();
    QFile::copy(QString::fromStdString(this->FixedHead()), QString::fromStdString(Path("fixed.nrrd")));
    QCOMPARE(RunTool(this->Host, this->Arguments(arguments)), status);
    // Some refusals are printed on standard output and others on standard error, so the message is
    // looked for in both together.
    const std::string text = this->Host.GetStandardOutput() + this->Host.GetStandardError();
    QVERIFY2(Contains(text, message.toStdString()), text.c_str());
    // A refused run must not leave an output volume behind. All rows use the same name, so a file
    // left by one row would fail the following ones too.
    QVERIFY(!QFile::exists(QString::fromStdString(Path("o.nrrd"))));
  }

  void rigidMotionIsRecovered()
  {
    const FloatImage::Pointer fixed = ReadFloat(this->FixedHead());
    const RigidType::Pointer truth = TrueRigid(fixed);
    // The moving image at x holds the fixed image at truth^-1(x), so the fixed point p is found at
    // truth(p). The registration maps fixed points to moving ones, and its answer should therefore
    // be truth itself.
    const std::string moving = this->MovedHead("rigidMoving.nrrd", truth->GetInverseTransform());
    const std::string transformFile = Path("rigid.h5");
    const std::string outputFile = Path("rigidOutput.nrrd");
    QCOMPARE(RunTool(this->Host, this->Accurate({ "--fixedVolume", this->FixedHead(), "--movingVolume", moving,
                                                  "--useRigid", "--linearTransform", transformFile, "--outputVolume",
                                                  outputFile, "--strippedOutputTransform", Path("stripped.h5") },
                                   "0.1")),
      0);
    const std::string text = this->Host.GetStandardOutput();
    QVERIFY(Contains(text, "ITKv4 Registration: Starting Transform Estimations for Rigid(1 of 1)."));
    QVERIFY(Contains(text, "Stop condition from optimizer."));
    // The inverse is written next to the forward transform, with _Inverse added before the suffix
    // of the name that was asked for.
    QVERIFY(QFile::exists(QString::fromStdString(Path("rigid_Inverse.h5"))));

    const TransformType::Pointer found = ReadFirstTransform(transformFile);
    QCOMPARE(std::string(found->GetNameOfClass()), std::string("VersorRigid3DTransform"));
    const double angle = RotationDifferenceDegrees(found, truth);
    // The angle alone would not show a wrong translation, so the displacement is checked at the
    // centre of mass. Both limits are small against the true motion of 4 degrees and about 6.2 mm.
    const double distance = PointDistance(found, truth, CentreOfMass(fixed));
    QVERIFY2(angle < 0.2, std::to_string(angle).c_str());
    QVERIFY2(distance < 0.2, std::to_string(distance).c_str());
    // The rigid part of a rigid result is the result.
    QVERIFY(PointDistance(ReadFirstTransform(Path("stripped.h5")), found, CentreOfMass(fixed)) < 1e-9);

    // The output volume lies on the fixed grid, so the two can be compared voxel by voxel. A
    // transform applied in the wrong direction would roughly double the misalignment and lower the
    // correlation.
    const double correlation = Correlation(ReadFloat(outputFile), fixed);
    QVERIFY2(correlation >= 0.99, std::to_string(correlation).c_str());
  }

  void cancelStopsTheRegistration_data()
  {
    // Each row ends with the flag that takes the transform file. The test adds the file name
    // straight after it, so another option must go before that last flag.
    QTest::addColumn<QStringList>("phases");
    QTest::newRow("rigid") << QStringList{ "--useRigid", "--linearTransform" };
    QTest::newRow("B-spline") << QStringList{ "--useBSpline", "--splineGridSize", "4,4,4", "--bsplineTransform" };
  }

  void cancelStopsTheRegistration()
  {
    QFETCH(QStringList, phases);
    const FloatImage::Pointer fixed = ReadFloat(this->FixedHead());
    const std::string moving = this->MovedHead("cancelMoving.nrrd", TrueRigid(fixed)->GetInverseTransform());
    const std::string transformFile = Path("cancelled.h5");
    std::vector<std::string> arguments{ "--fixedVolume", this->FixedHead(), "--movingVolume", moving };
    for (const QString& phase : phases)
    {
      arguments.push_back(phase.toStdString());
    }
    arguments.push_back(transformFile);
    // The host has asked the tool to stop (the user pressed Cancel): the
    // optimiser stops at its first iteration and nothing is written.
    ModuleProcessInformation information;
    // Initialize gives the record its starting values, so Abort has to be set after it.
    information.Initialize();
    information.Abort = 1;
    // This run goes through Host.Run, so that the process information can be handed over, and the
    // capture that the text checks below depend on is switched on here.
    this->Host.SetCaptureOutput(true);
    QCOMPARE(this->Host.Run(this->Accurate(arguments, "0.05"), &information), EXIT_FAILURE);
    const std::string text = this->Host.GetStandardOutput() + this->Host.GetStandardError();
    QVERIFY2(Contains(text, "Registration cancelled"), text.c_str());
    // A cancelled stage must not also report the optimiser's usual stop condition, which would
    // make it look like a finished one.
    QVERIFY2(!Contains(text, "Stop condition from"), text.c_str());
    QVERIFY(!QFile::exists(QString::fromStdString(transformFile)));
  }

  void affineMotionIsRecovered()
  {
    const FloatImage::Pointer fixed = ReadFloat(this->FixedHead());
    const AffineType::Pointer truth = TrueAffine(fixed);
    const std::string moving = this->MovedHead("affineMoving.nrrd", truth->GetInverseTransform());
    const std::string transformFile = Path("affine.h5");
    const std::string outputFile = Path("affineOutput.nrrd");
    // The rigid phase runs first and the affine one starts from its result. The file must then
    // hold one AffineTransform and not a chain of two transforms.
    QCOMPARE(RunTool(this->Host,
               this->Accurate({ "--fixedVolume", this->FixedHead(), "--movingVolume", moving, "--useRigid",
                                "--useAffine", "--linearTransform", transformFile, "--outputVolume", outputFile },
                 "0.05")),
      0);
    const TransformType::Pointer found = ReadFirstTransform(transformFile);
    QCOMPARE(std::string(found->GetNameOfClass()), std::string("AffineTransform"));
    // Inside the head (its centre and 40 mm around it) the mapping matches.
    const itk::Point<double, 3> centre = CentreOfMass(fixed);
    double largest = 0;
    // The three bits of corner choose the signs along x, y and z: corner 5 is binary 101 and gives
    // +40, -40, +40. Both mappings are affine, so the distance between them is greatest at a
    // corner of the cube, and these eight points bound the error in all of it.
    for (int corner = 0; corner < 8; ++corner)
    {
      itk::Point<double, 3> p = centre;
      for (unsigned int i = 0; i < 3; ++i)
      {
        p[i] += ((corner >> i) & 1) ? 40 : -40;
      }
      largest = std::max(largest, PointDistance(found, truth, p));
    }
    QVERIFY2(largest < 0.5, std::to_string(largest).c_str());
    const double correlation = Correlation(ReadFloat(outputFile), fixed);
    QVERIFY2(correlation >= 0.99, std::to_string(correlation).c_str());
  }

  void metricLogHoldsTheFinalValue()
  {
    const FloatImage::Pointer fixed = ReadFloat(this->FixedHead());
    const std::string moving = this->MovedHead("logMoving.nrrd", TrueRigid(fixed)->GetInverseTransform());
    const std::string log = Path("log.csv");
    QCOMPARE(RunTool(this->Host,
               { "--fixedVolume", this->FixedHead(), "--movingVolume", moving, "--useRigid", "--costMetric", "MSE",
                 "--outputTransform", Path("log.h5"), "--logFileReport", log, "--samplingPercentage", "0.02" }),
      0);
    const std::vector<std::string> lines = ReadLines(log);
    // One heading line and one line of values: a run must write a single result row.
    QCOMPARE(lines.size(), std::size_t(2));
    QCOMPARE(lines[0],
      std::string("#MetricName,MetricValue,FixedImageName,FixedMaskName,MovingImageName,MovingMaskName"));
    const QStringList fields = QString::fromStdString(lines[1]).split(',');
    // The split keeps empty fields, so the two masks that were not given still count and the row
    // has six fields. A comma in one of the paths would break this count.
    QCOMPARE(fields.size(), 6);
    QCOMPARE(fields[0], QString("MSE"));
    QCOMPARE(fields[2].toStdString(), this->FixedHead());
    QCOMPARE(fields[3], QString());
    QCOMPARE(fields[4].toStdString(), moving);
    QCOMPARE(fields[5], QString());
    // The best value the optimiser reached: the smallest of its iteration
    // lines.
    const double logged = fields[1].toDouble();
    const std::vector<double> values = LastStageIterationValues(this->Host.GetStandardOutput());
    QVERIFY(!values.empty());
    // For mean squares a smaller value is a better match, so the best iteration is the minimum and
    // not necessarily the last one.
    const double best = *std::min_element(values.begin(), values.end());
    // The tolerance is relative because both numbers were rounded when printed: a best value of
    // 250 allows a difference of 0.025.
    QVERIFY2(std::abs(logged - best) <= 1e-4 * std::abs(best),
      (std::to_string(logged) + " " + std::to_string(best)).c_str());
    // Text that is not a number converts to 0, so this also rules out a match between two failed
    // conversions.
    QVERIFY(logged > 0);
  }

  void logFileThatCannotBeWrittenStopsEveryOutput()
  {
    const FloatImage::Pointer fixed = ReadFloat(this->FixedHead());
    const std::string moving = this->MovedHead("logMoving2.nrrd", TrueRigid(fixed)->GetInverseTransform());
    // The folder of the log file does not exist, while the other two outputs could be written.
    // Neither may appear, so the tool has to find the log failure before it writes them.
    QCOMPARE(RunTool(this->Host, { "--fixedVolume", this->FixedHead(), "--movingVolume", moving, "--useRigid",
                                   "--outputTransform", Path("never.h5"), "--outputVolume", Path("never.nrrd"),
                                   "--logFileReport", Path("no/such/folder/log.csv"), "--numberOfIterations", "5" }),
      1);
    QVERIFY(Contains(this->Host.GetStandardError(), "Error: Can't write log file report file "));
    QVERIFY(!QFile::exists(QString::fromStdString(Path("never.h5"))));
    QVERIFY(!QFile::exists(QString::fromStdString(Path("never.nrrd"))));
  }

  void bsplineAfterAffineImprovesTheMatch()
  {
    // The head at half its resolution keeps the deformable run short.
    const std::string fixedName = Path("smallFixed.nrrd");
    {
      auto shrink = itk::ShrinkImageFilter<FloatImage, FloatImage>::New();
      shrink->SetInput(ReadFloat(this->FixedHead()));
      shrink->SetShrinkFactors(2);
      shrink->Update();
      WriteFloat(shrink->GetOutput(), fixedName);
    }
    const FloatImage::Pointer fixed = ReadFloat(fixedName);
    // A smooth warp of a few millimetres.
    auto warp = itk::BSplineTransform<double, 3, 3>::New();
    itk::BSplineTransform<double, 3, 3>::PhysicalDimensionsType dimensions;
    itk::BSplineTransform<double, 3, 3>::MeshSizeType mesh;
    for (unsigned int i = 0; i < 3; ++i)
    {
      // The domain reaches from the centre of the first voxel to that of the last, one spacing
      // less than size times spacing: 64 voxels of 2 mm give 126 mm.
      dimensions[i] = fixed->GetSpacing()[i] * (fixed->GetLargestPossibleRegion().GetSize()[i] - 1);
    }
    mesh.Fill(3);
    warp->SetTransformDomainOrigin(fixed->GetOrigin());
    warp->SetTransformDomainDirection(fixed->GetDirection());
    warp->SetTransformDomainPhysicalDimensions(dimensions);
    warp->SetTransformDomainMeshSize(mesh);
    // Read after the mesh size is set, since the mesh decides how many parameters there are: 3
    // cells and cubic splines need 6 control points along each axis, so 3 * 6^3 = 648 values.
    auto parameters = warp->GetParameters();
    for (unsigned int i = 0; i < parameters.GetSize(); ++i)
    {
      // A fixed formula gives the same warp in every run. Each coefficient lies within 8 mm, and
      // the spline weights at a point sum to 1, so no point moves more than 8 mm along an axis.
      parameters[i] = 8.0 * std::sin(1.7 * i + 0.3);
    }
    // Copies the values into the transform, which then does not depend on the local array.
    warp->SetParametersByValue(parameters);
    const std::string moving = Path("warpedMoving.nrrd");
    WriteFloat(Resampled(fixed, warp), moving);

    const std::vector<std::string> common = { "--fixedVolume", fixedName, "--movingVolume", moving, "--costMetric",
      "MSE", "--samplingPercentage", "0.1", "--numberOfThreads", "4", "--costFunctionConvergenceFactor", "1e9" };
    std::vector<std::string> affineOnly = common;
    // Both runs share the common options and allow 100 affine iterations, so a difference in the
    // result comes from the B-spline phase.
    const std::vector<std::string> affineRun = { "--useAffine", "--outputTransform", Path("affineOnlyTransform.h5"),
      "--logFileReport", Path("affineOnly.csv"), "--numberOfIterations", "100" };
    affineOnly.insert(affineOnly.end(), affineRun.begin(), affineRun.end());
    QCOMPARE(RunTool(this->Host, affineOnly), 0);

    std::vector<std::string> withBSpline = common;
    // The iteration list has one entry for each phase: 100 for the affine one and 30 for the
    // B-spline.
    const std::vector<std::string> bsplineRun = { "--useAffine", "--useBSpline", "--splineGridSize", "4,4,4",
      "--bsplineTransform", Path("warp.h5"), "--logFileReport", Path("withBSpline.csv"), "--numberOfIterations",
      "100,30" };
    withBSpline.insert(withBSpline.end(), bsplineRun.begin(), bsplineRun.end());
    QCOMPARE(RunTool(this->Host, withBSpline), 0);
    const std::string text = this->Host.GetStandardOutput();
    // A mesh of 4 cells with cubic splines has 4 + 3 = 7 control points along each axis, and 3 *
    // 7^3 = 1029 parameters.
    QVERIFY(Contains(text, "  - Number of parameters = 1029\n"));
    QVERIFY(Contains(text, "*** Running bspline registration (meshSizeAtBaseLevel = [4, 4, 4]) ***"));
    QVERIFY(Contains(text, "Stop condition from LBFGSBoptimizer."));
    // The B-spline optimiser takes no scales; it is not asked for any, so
    // the toolkit prints no warning (which the application's error log
    // showed as a fault of every B-spline run).
    QVERIFY2(!Contains(this->Host.GetStandardError() + text, "does not support scaling"),
      this->Host.GetStandardError().c_str());
    QVERIFY2(!Contains(this->Host.GetStandardError(), "WARNING"), this->Host.GetStandardError().c_str());
    // Two transforms are written as one composite of an HDF5 file.
    auto reader = itk::TransformFileReaderTemplate<double>::New();
    reader->SetFileName(Path("warp.h5"));
    reader->Update();
    const auto* composite =
      dynamic_cast<const itk::CompositeTransform<double, 3>*>(reader->GetTransformList()->front().GetPointer());
    QVERIFY(composite != nullptr);
    QCOMPARE(composite->GetNumberOfTransforms(), std::size_t(2));
    // The affine transform is at index 0 and the B-spline at 1. A composite applies the transform
    // added last first, so a point goes through the B-spline and then through the affine part.
    QCOMPARE(std::string(composite->GetNthTransformConstPointer(1)->GetNameOfClass()), std::string("BSplineTransform"));

    // Inside the head (the central half of the field of view) the mapping
    // found undoes the warp better than the affine one alone.
    auto affineReader = itk::TransformFileReaderTemplate<double>::New();
    affineReader->SetFileName(Path("affineOnlyTransform.h5"));
    affineReader->Update();
    const auto* affine = dynamic_cast<const TransformType*>(affineReader->GetTransformList()->front().GetPointer());
    double affineError = 0;
    double bsplineError = 0;
    double count = 0;
    const FloatImage::SizeType size = fixed->GetLargestPossibleRegion().GetSize();
    // Covers the middle half of each axis at every second voxel: a size of 64 gives 16 to 46,
    // which is 16 positions. The border is left out, as there is little of the head there to guide
    // the registration.
    for (unsigned long z = size[2] / 4; z < 3 * size[2] / 4; z += 2)
    {
      for (unsigned long y = size[1] / 4; y < 3 * size[1] / 4; y += 2)
      {
        for (unsigned long x = size[0] / 4; x < 3 * size[0] / 4; x += 2)
        {
          FloatImage::IndexType index = { { long(x), long(y), long(z) } };
          itk::Point<double, 3> p;
          // The transforms work on physical points in millimetres, not on voxel indices.
          fixed->TransformIndexToPhysicalPoint(index, p);
          // The found mapping undoes the warp: warp(found(p)) = p.
          affineError += warp->TransformPoint(affine->TransformPoint(p)).EuclideanDistanceTo(p);
          bsplineError += warp->TransformPoint(composite->TransformPoint(p)).EuclideanDistanceTo(p);
          count += 1;
        }
      }
    }
    affineError /= count;
    bsplineError /= count;
    // Asks for a clear gain and not just any: if the affine mapping is 3 mm off on average, the
    // B-spline result must be below 2.4 mm.
    QVERIFY2(bsplineError < 0.8 * affineError,
      (std::to_string(bsplineError) + " " + std::to_string(affineError)).c_str());
    // The logged metric value falls too.
    const double affineMetric = QString::fromStdString(ReadLines(Path("affineOnly.csv"))[1]).split(',')[1].toDouble();
    const double bsplineMetric = QString::fromStdString(ReadLines(Path("withBSpline.csv"))[1]).split(',')[1].toDouble();
    QVERIFY2(bsplineMetric < affineMetric,
      (std::to_string(bsplineMetric) + " " + std::to_string(affineMetric)).c_str());
  }

  void twoImagePairsEachKeepTheirMetric()
  {
    // The first pair says the head moved 4 mm along x, the second that it
    // did not move. Were both pairs given to one metric object, the second
    // pair's images would replace the first pair's and the run would find
    // no motion at all.
    const FloatImage::Pointer fixed = ReadFloat(this->FixedHead());
    auto shift = RigidType::New();
    RigidType::OutputVectorType translation;
    // A new vector is not set to zero, so the components that are not assigned below need this.
    translation.Fill(0);
    // The moved image takes its value at x from x - 4, so the head lies 4 mm further along +x and
    // the registration should find +4.
    translation[0] = -4;
    shift->SetTranslation(translation);
    const std::string moving = this->MovedHead("shiftedMoving.nrrd", shift);
    const std::string transformFile = Path("pairs.h5");
    QCOMPARE(RunTool(this->Host, { "--fixedVolume", this->FixedHead(), "--movingVolume", moving, "--fixedVolume2",
                                   this->FixedHead(), "--movingVolume2", this->FixedHead(), "--useRigid",
                                   "--costMetric", "MSE", "--linearTransform", transformFile, "--samplingPercentage",
                                   "0.05", "--minimumStepLength", "0.0001", "--numberOfIterations", "60" }),
      0);
    QVERIFY(Contains(this->Host.GetStandardOutput(), "Multi-modal registration is run! Number of image pairs: 2\n"));
    const TransformType::Pointer found = ReadFirstTransform(transformFile);
    itk::Point<double, 3> centre = CentreOfMass(fixed);
    // The two pairs pull towards 4 and 0, so the shared transform ends between them. More than 1
    // mm shows that the first pair still has a say, without fixing the exact balance.
    const double x = found->TransformPoint(centre)[0] - centre[0];
    QVERIFY2(x > 1.0, std::to_string(x).c_str());

    // Alone, the first pair gives the whole shift.
    QCOMPARE(RunTool(this->Host,
               { "--fixedVolume", this->FixedHead(), "--movingVolume", moving, "--useRigid", "--costMetric", "MSE",
                 "--linearTransform", transformFile, "--samplingPercentage", "0.05", "--minimumStepLength", "0.0001" }),
      0);
    const double alone = ReadFirstTransform(transformFile)->TransformPoint(centre)[0] - centre[0];
    QVERIFY2(std::abs(alone - 4.0) < 0.3, std::to_string(alone).c_str());
  }

  void histogramMatching_data()
  {
    QTest::addColumn<QStringList>("masking");
    QTest::addColumn<bool>("secondPair");
    // The rows cover both choices independently: masks or none, and one image pair or two.
    QTest::newRow("whole images") << QStringList() << false;
    QTest::newRow("masks found around the heads") << QStringList({ "--maskProcessingMode", "ROIAUTO" }) << false;
    QTest::newRow("second pair, whole images") << QStringList() << true;
    QTest::newRow("second pair, in the first pair's masks")
      << QStringList({ "--maskProcessingMode", "ROIAUTO" }) << true;
  }

  void histogramMatching()
  {
    // The moving head is shifted and its intensities remapped (a square
    // root): mean squares only compares them once the histograms are
    // matched, inside the masks when there are some, else over the whole
    // images.
    QFETCH(QStringList, masking);
    QFETCH(bool, secondPair);
    const FloatImage::Pointer fixed = ReadFloat(this->FixedHead());
    auto shift = RigidType::New();
    RigidType::OutputVectorType translation;
    translation.Fill(0);
    translation[1] = 3;
    shift->SetTranslation(translation);
    // With the inverse the value at y comes from y - 3, so the head moves by +3 mm and the
    // registration should find +3 along y.
    FloatImage::Pointer moved = Resampled(fixed, shift->GetInverseTransform());
    for (itk::ImageRegionIterator<FloatImage> it(moved, moved->GetLargestPossibleRegion()); !it.IsAtEnd(); ++it)
    {
      // Maps 64 to 128 and leaves 256 at 256. The order of the intensities is kept, which is what
      // lets histogram matching undo the change. Smoothing can leave slightly negative values, and
      // the maximum keeps the square root from turning those into NaN.
      it.Set(16.0f * std::sqrt(std::max(0.0f, it.Get())));
    }
    const std::string moving = Path("remappedMoving.nrrd");
    WriteFloat(moved, moving);
    const std::string transformFile = Path("matched.h5");
    // All rows write to this name. Without the removal, a run that wrote nothing could pass on the
    // transform of the row before it.
    QFile::remove(QString::fromStdString(transformFile));
    std::vector<std::string> arguments = { "--fixedVolume", this->FixedHead(), "--movingVolume", moving, "--useRigid",
      "--costMetric", "MSE", "--histogramMatch", "--linearTransform", transformFile, "--samplingPercentage", "0.05",
      "--minimumStepLength", "0.0001" };
    if (secondPair)
    {
      // The second pair repeats the first one's images, so the expected shift stays the same. What
      // changes is that the matching has to be done for both pairs.
      arguments.insert(arguments.end(), { "--fixedVolume2", this->FixedHead(), "--movingVolume2", moving });
    }
    for (const QString& argument : masking)
    {
      arguments.push_back(argument.toStdString());
    }
    QCOMPARE(RunTool(this->Host, arguments), 0);
    // The tool can succeed while saying that it left the matching out, so the exit status alone
    // does not show that it took place.
    QVERIFY2(!Contains(this->Host.GetStandardError(), "Histogram matching requires"),
      this->Host.GetStandardError().c_str());
    const itk::Point<double, 3> centre = CentreOfMass(fixed);
    const itk::Point<double, 3> mapped = ReadFirstTransform(transformFile)->TransformPoint(centre);
    // Only y may change. The other axes are checked as well because a poor match could reach the
    // right y with a drift along x or z.
    QVERIFY2(std::abs(mapped[1] - centre[1] - 3.0) < 0.3 && std::abs(mapped[0] - centre[0]) < 0.3 &&
               std::abs(mapped[2] - centre[2]) < 0.3,
      std::to_string(mapped[1] - centre[1]).c_str());
  }

  void initialiserOnlyRunPlacesTheCentres()
  {
    const FloatImage::Pointer fixed = ReadFloat(this->FixedHead());
    auto shift = RigidType::New();
    RigidType::OutputVectorType translation;
    translation[0] = 6;
    translation[1] = -4;
    translation[2] = 3;
    shift->SetTranslation(translation);
    // The shift is passed as it is, not inverted, so the moving image at x shows the fixed one at
    // x + shift. A centre of mass at the origin would lie at (-6, 4, -3) in the moving image.
    const std::string moving = this->MovedHead("momentsMoving.nrrd", shift);
    const std::string transformFile = Path("moments.h5");
    // No phase is named here. Asking for an initial alignment is enough for a valid run, unlike
    // the empty command line that refusedParameters expects to fail.
    QCOMPARE(
      RunTool(this->Host, { "--fixedVolume", this->FixedHead(), "--movingVolume", moving, "--initializeTransformMode",
                            "useMomentsAlign", "--linearTransform", transformFile }),
      0);
    QVERIFY(Contains(this->Host.GetStandardOutput(), "Initializing transform with useMomentsAlign to \n"));
    QVERIFY(Contains(this->Host.GetStandardOutput(), std::string(47, '=') + "\n"));
    const TransformType::Pointer found = ReadFirstTransform(transformFile);
    const itk::Point<double, 3> centre = CentreOfMass(fixed);
    const itk::Point<double, 3> mapped = found->TransformPoint(centre);
    // The moving centre of mass lies at the fixed one minus the shift (to
    // within what the shift moved out of the field of view).
    for (unsigned int i = 0; i < 3; ++i)
    {
      QVERIFY2(std::abs(mapped[i] - (centre[i] - translation[i])) < 1.0, std::to_string(mapped[i]).c_str());
    }
  }

  void impossibleRigidPartIsAFailure()
  {
    // A B-spline result has no rigid part: asking for one is a failed run,
    // not a success without the file.
    QCOMPARE(
      RunTool(this->Host, { "--fixedVolume", this->FixedHead(), "--movingVolume", this->FixedHead(), "--useBSpline",
                            "--splineGridSize", "3,3,3", "--numberOfIterations", "2", "--strippedOutputTransform",
                            Path("rigidOfBSpline.h5"), "--samplingPercentage", "0.01" }),
      1);
    QVERIFY(!QFile::exists(QString::fromStdString(Path("rigidOfBSpline.h5"))));
  }

  void initialTransformOfAnotherTypeIsRefused()
  {
    // The transform reader hands over no transform of this type: the run
    // fails with a message instead of starting from an empty composite.
    const std::string initial = Path("translation.txt");
    {
      // The inner block closes the stream, so the text is completely on disk before the tool reads
      // it.
      std::ofstream file(initial.c_str());
      file << "#Insight Transform File V1.0\n#Transform 0\nTransform: TranslationTransform_double_3_3\n"
              "Parameters: 1 2 3\nFixedParameters:\n";
    }
    const std::string output = Path("fromTranslation.h5");
    // Both volumes are the same readable head and the rigid phase is valid, so the initial
    // transform is what makes this run fail.
    QCOMPARE(
      RunTool(this->Host, { "--fixedVolume", this->FixedHead(), "--movingVolume", this->FixedHead(), "--useRigid",
                            "--initialTransform", initial, "--linearTransform", output, "--numberOfIterations", "2" }),
      1);
    const std::string text = this->Host.GetStandardOutput() + this->Host.GetStandardError();
    QVERIFY2(Contains(text, "is of a type the registration cannot start from."), text.c_str());
    QVERIFY(!QFile::exists(QString::fromStdString(output)));
  }

  void debugScriptGoesToAPrivateFolder()
  {
    const QByteArray previous = qgetenv("TMPDIR");
    QDir(QString::fromStdString(this->Path(""))).mkpath("debugRoot");
    // The tool runs under this temporary folder, so its debug folder can be found in a place that
    // belongs to this test. The folder has to exist before the run.
    qputenv("TMPDIR", QByteArray::fromStdString(this->Path("debugRoot")));
    const QString workingFolder = QDir::currentPath();
    QCOMPARE(
      RunTool(this->Host, { "--fixedVolume", this->FixedHead(), "--movingVolume", this->FixedHead(), "--useRigid",
                            "--outputTransform", Path("debug.h5"), "--debugLevel", "8", "--numberOfIterations", "3" }),
      0);
    qputenv("TMPDIR", previous);
    const QStringList folders =
      QDir(QString::fromStdString(this->Path("debugRoot"))).entryList({ "GANTRODebug-*" }, QDir::Dirs);
    // Exactly one folder must be there, since the paths below are built from the first entry.
    QCOMPARE(folders.size(), 1);
    const QString folder = QString::fromStdString(this->Path("debugRoot")) + "/" + folders[0];
    // Keeps only the three permission bits named here and requires all of them to be clear. The
    // owner's own permissions do not affect the result.
    QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::ReadGroup | QFile::WriteOther),
      QFile::Permissions());
    const std::string script = (folder + "/DEBUGScriptBF.sh").toStdString();
    const std::vector<std::string> lines = ReadLines(script);
    // The count and the positions below fix the layout of the script, so an option added to it or
    // moved changes the numbers here.
    QCOMPARE(lines.size(), std::size_t(27));
    QCOMPARE(lines[0], std::string("GANTROFit \\"));
    QVERIFY(Contains(lines[1], "--costMetric MMI \\"));
    QCOMPARE(lines[9], std::string("--transformType Rigid \\"));
    QCOMPARE(lines[25], std::string("--useROIBSpline 0 \\"));
    QVERIFY(QFile::exists(folder + "/DEBUGFixedVolume_BF.nii.gz"));
    QVERIFY(QFile::exists(folder + "/DEBUGScriptBF_INPUTS.sh"));
    struct stat status;
    QCOMPARE(::stat(script.c_str(), &status), 0);
    // 0111 is octal for the three execute bits: mode 0644 leaves 0 and passes, while 0755 would
    // leave 0111. The script can be read but not started directly.
    QCOMPARE(status.st_mode & 0111, 0u);
    // Nothing lands in the working folder.
    QVERIFY(QDir(workingFolder).entryList({ "DEBUG*" }).isEmpty());

    // Free text in the script is quoted: running it runs no command hidden
    // in a value. (The stage name is refused by the registration after the
    // script was written.)
    QCOMPARE(
      RunTool(this->Host, { "--fixedVolume", this->FixedHead(), "--movingVolume", this->FixedHead(),
                            "--initializeTransformMode", "useGeometryAlign", "--transformType", "Rigid,$(touch pwned)",
                            "--outputTransform", Path("debug2.h5"), "--debugLevel", "8", "--numberOfIterations", "3" }),
      1);
    const std::vector<std::string> quoted = ReadLines(script);
    // Inside single quotes a shell expands nothing, so the text in $(...) stays plain text.
    QCOMPARE(quoted[9], std::string("--transformType 'Rigid,$(touch pwned)' \\"));
    QVERIFY(Contains(this->Host.GetStandardError() + this->Host.GetStandardOutput(),
      "Error choosing what kind of transform to fit \"$(touch pwned)(2 of 2). "));
  }
};

// The tests need no window system, so a core application is enough. The moc file is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(GANTROFitTest)
#include "GANTROFitTest.moc"
