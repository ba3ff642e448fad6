/*
 * Runs the metric tool on small synthetic volumes and compares its printed measure, point counts,
 * messages and exit codes with known results. The set-up slot writes one volume and a copy raised
 * by 3, so the mean squares between them is exactly 9 and the sampling arithmetic can be checked
 * through the output text. Most cases build an argument list from a shared helper, append options
 * and replace the last value between runs. They therefore depend on the option under test standing
 * at the end of the list.
 */
#include "CLIToolTestSupport.h"

#include <itkAffineTransform.h>
#include <itkBSplineTransform.h>
#include <itkImage.h>
#include <itkImageRegionIteratorWithIndex.h>
#include <itkTransformFileWriter.h>

#include <QtTest>

#include <regex>

using namespace CLIToolTest;

namespace
{
using FloatImage = itk::Image<float, 3>;

/// A 10 x 10 x 10 volume of varied values, plus an offset.
FloatImage::Pointer cube(float offset)
{
  // The voxel at (1, 1, 0) holds (7 + 13) % 17 * 10 = 30 plus the offset. Values run from 0 to 160
  // before the offset, and the same grid is used for every offset, so two cubes differ by a
  // constant only.
  FloatImage::Pointer image = FloatImage::New();
  image->SetRegions(FloatImage::SizeType{ { 10, 10, 10 } });
  FloatImage::SpacingType spacing;
  spacing[0] = 1.5;
  spacing[1] = 1;
  spacing[2] = 2;
  image->SetSpacing(spacing);
  image->Allocate();
  itk::ImageRegionIteratorWithIndex<FloatImage> it(image, image->GetLargestPossibleRegion());
  for (; !it.IsAtEnd(); ++it)
  {
    const auto index = it.GetIndex();
    it.Set(static_cast<float>((index[0] * 7 + index[1] * 13 + index[2] * 5) % 17) * 10 + offset);
  }
  return image;
}

/// The number after a label in the output, or NaN.
double valueAfter(const std::string& output, const std::string& label)
{
  // A missing label gives NaN, which fails every ordering test, so a run without a measure cannot
  // pass as a small value.
  const std::size_t at = output.find(label);
  if (at == std::string::npos)
    return std::numeric_limits<double>::quiet_NaN();
  return std::stod(output.substr(at + label.size()));
}

// A template, so that B-spline and affine transforms go through the same float writer. ITK errors
// become false, which lets the caller's QVERIFY report a set-up problem.
template <typename TTransform>
bool writeTransform(TTransform* transform, const std::string& fileName)
{
  auto writer = itk::TransformFileWriterTemplate<float>::New();
  writer->SetInput(transform);
  writer->SetFileName(fileName);
  try
  {
    writer->Update();
  }
  catch (itk::ExceptionObject&)
  {
    return false;
  }
  return true;
}
} // namespace

class PerformMetricTestTest : public ToolTest
{
  Q_OBJECT

public:
  PerformMetricTestTest()
    : ToolTest("PerformMetricTest")
  {
  }

private:
  // Gives the two volume options shared by the cases. Callers append their own options behind
  // them.
  std::vector<std::string> volumes(const std::string& fixed, const std::string& moving)
  {
    return { "--inputFixedImage", this->Path(fixed), "--inputMovingImage", this->Path(moving) };
  }

private slots:
  void initTestCase()
  {
    QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str());
    QVERIFY(WriteImage(cube(0).GetPointer(), this->Path("fixed.nrrd")));
    // The offset of 3 gives a squared difference of 9 at each voxel, whichever voxels are sampled.
    QVERIFY(WriteImage(cube(3).GetPointer(), this->Path("shifted.nrrd")));
  }

  void description()
  {
    const std::string problem = CheckDescription(this->Host, "Registration Metric Test (GANTRO)", 6);
    QVERIFY2(problem.empty(), problem.c_str());
    QCOMPARE(RunTool(this->Host, { "--logo" }), 0);
    // A prefix test: rfind with position 0 matches at the start only.
    QVERIFY(this->Host.GetStandardOutput().rfind("LOGO\n40\n40\n4\n2572\n", 0) == 0);
    // The logo's pixel size is given by the getter only.
    QVERIFY(this->Host.Symbol("ModuleLogoWidth"));
    QVERIFY(!this->Host.Symbol("ModuleLogoPixelSize"));
    // The symbol comes back without a type, so the signature is stated here and has to agree with
    // the function the tool exports.
    auto getLogo =
      reinterpret_cast<const char* (*)(int*, int*, int*, unsigned long*)>(this->Host.Symbol("GetModuleLogo"));
    QVERIFY(getLogo);
    int width = 0;
    int height = 0;
    int pixelSize = 0;
    unsigned long length = 0;
    getLogo(&width, &height, &pixelSize, &length);
    // The getter has to report the same pixel size and length as the third and fourth numbers
    // printed by --logo.
    QCOMPARE(pixelSize, 4);
    QCOMPARE(length, 2572ul);
  }

  void regularSampling()
  {
    // 300 of 1000 voxels: every 4th voxel, 250 points.
    std::vector<std::string> arguments = this->volumes("fixed.nrrd", "shifted.nrrd");
    arguments.insert(arguments.end(), { "--metricType", "MSE", "--numberOfSamples", "300" });
    QCOMPARE(RunTool(this->Host, arguments), 0);
    const std::string out = this->Host.GetStandardOutput();
    // The complete output, so an extra or reordered line fails too. The count is 250 rather than
    // 300 because the step is rounded up from 3.33 to 4, and the measure is 3 squared.
    const std::string expected = "No input transform file ... transform file is set to identity\n"
                                 "Use regular sampling ...\n"
                                 "Number of Requesete Samples: 300\n"
                                 "Number of All Samples: 1000\n"
                                 "Sampling Percentage: 0.3\n"
                                 "Number of Valid Points: 250 of 1000\n"
                                 "measure: 9\n";
    QCOMPARE(out, expected);
    // 333: still every 4th voxel; 1: the first voxel only; all: every voxel.
    arguments.back() = "333";
    // 1000 / 333 is slightly above 3 and is rounded up to 4, hence the same 250 points as before.
    QCOMPARE(RunTool(this->Host, arguments), 0);
    QVERIFY(this->Host.GetStandardOutput().find("Number of Valid Points: 250 of 1000\n") != std::string::npos);
    // One sample gives a step of 1000, so position 0 is the only one that is a multiple of it.
    arguments.back() = "1";
    QCOMPARE(RunTool(this->Host, arguments), 0);
    QVERIFY(this->Host.GetStandardOutput().find("Number of Valid Points: 1 of 1000\n") != std::string::npos);
    // Asking for more samples than there are voxels is allowed: the fraction is 5, 1 / 5 rounds up
    // to 1 and each voxel is used once.
    arguments.back() = "5000";
    QCOMPARE(RunTool(this->Host, arguments), 0);
    QVERIFY(this->Host.GetStandardOutput().find("Sampling Percentage: 5\n") != std::string::npos);
    QVERIFY(this->Host.GetStandardOutput().find("Number of Valid Points: 1000 of 1000\n") != std::string::npos);
  }

  void meanSquaresOfItself()
  {
    std::vector<std::string> arguments = this->volumes("fixed.nrrd", "fixed.nrrd");
    // 1000 samples make the step 1, so a difference at any voxel would raise the measure above 0.
    arguments.insert(arguments.end(), { "--metricType", "MSE", "--numberOfSamples", "1000" });
    QCOMPARE(RunTool(this->Host, arguments), 0);
    QVERIFY(this->Host.GetStandardOutput().find("measure: 0\n") != std::string::npos);
  }

  void mattesPrefersTheAlignedVolume()
  {
    // Mutual information is largest (the metric lowest) for the volume
    // against itself; a volume of other values gives less.
    FloatImage::Pointer scrambled = cube(0);
    itk::ImageRegionIteratorWithIndex<FloatImage> it(scrambled, scrambled->GetLargestPossibleRegion());
    for (; !it.IsAtEnd(); ++it)
      it.Set(static_cast<float>((it.GetIndex()[0] * 3 + it.GetIndex()[1] * 11 + it.GetIndex()[2]) % 7));
    // The scrambled volume holds values from 0 to 6 in a pattern unrelated to that of the fixed
    // one, on the same grid.
    QVERIFY(WriteImage(scrambled.GetPointer(), this->Path("scrambled.nrrd")));
    std::vector<std::string> self = this->volumes("fixed.nrrd", "fixed.nrrd");
    // No metric is named, so this case relies on the tool's default being mutual information: mean
    // squares would give 0 for a volume against itself and fail the check for a negative measure.
    self.insert(self.end(), { "--numberOfSamples", "1000", "--numberOfHistogramBins", "20" });
    QCOMPARE(RunTool(this->Host, self), 0);
    const double aligned = valueAfter(this->Host.GetStandardOutput(), "measure: ");
    std::vector<std::string> other = this->volumes("fixed.nrrd", "scrambled.nrrd");
    other.insert(other.end(), { "--numberOfSamples", "1000", "--numberOfHistogramBins", "20" });
    QCOMPARE(RunTool(this->Host, other), 0);
    const double unaligned = valueAfter(this->Host.GetStandardOutput(), "measure: ");
    // The metric is the negated mutual information, so the better match is the lower number.
    QVERIFY2(aligned < unaligned && aligned < 0, qPrintable(QString("%1 %2").arg(aligned).arg(unaligned)));
    // Fewer than 5 bins count as 5.
    self[self.size() - 1] = "2";
    QCOMPARE(RunTool(this->Host, self), 0);
    const double two = valueAfter(this->Host.GetStandardOutput(), "measure: ");
    self[self.size() - 1] = "5";
    QCOMPARE(RunTool(this->Host, self), 0);
    // Equal measures for 2 and 5 bins show that the smaller request was raised to 5.
    QCOMPARE(valueAfter(this->Host.GetStandardOutput(), "measure: "), two);
  }

  void transformFiles()
  {
    // A cubic B-spline transform of zero coefficients is the identity.
    auto bspline = itk::BSplineTransform<float, 3, 3>::New();
    bspline->SetIdentity();
    QVERIFY(writeTransform(bspline.GetPointer(), this->Path("bspline.tfm")));
    std::vector<std::string> arguments = this->volumes("fixed.nrrd", "shifted.nrrd");
    // The transform path is put last so that the later runs can swap it through back().
    arguments.insert(arguments.end(),
      { "--metricType", "MSE", "--numberOfSamples", "300", "--inputBSplineTransform", this->Path("bspline.tfm") });
    QCOMPARE(RunTool(this->Host, arguments), 0);
    QVERIFY(this->Host.GetStandardOutput().rfind("Read transform file from the disk ...\n", 0) == 0);
    // The same 9 as without a transform file, which shows that the file was read and acts as the
    // identity.
    QVERIFY(this->Host.GetStandardOutput().find("measure: 9\n") != std::string::npos);

    auto affine = itk::AffineTransform<float, 3>::New();
    QVERIFY(writeTransform(affine.GetPointer(), this->Path("affine.tfm")));
    arguments.back() = this->Path("affine.tfm");
    // The affine file is a valid transform and is read without error; it is refused afterwards,
    // when the cast to the B-spline type gives null.
    QCOMPARE(RunTool(this->Host, arguments), 1);
    QCOMPARE(this->Host.GetStandardError(),
      std::string("ERROR: Needed a BSpline tranform as the input transform file.\n"));

    arguments.back() = this->Path("missing.tfm");
    QCOMPARE(RunTool(this->Host, arguments), 1);
    // The report has to be the first thing on the error stream, so diagnostics printed by a file
    // format ahead of it would fail the test.
    QVERIFY(this->Host.GetStandardError().rfind("Exception caught!\n", 0) == 0);
  }

  void failures()
  {
    // Each of the first two runs leaves out one volume, and the exact message shows which check
    // answered.
    QCOMPARE(RunTool(this->Host, { "--inputMovingImage", this->Path("fixed.nrrd") }), 1);
    QCOMPARE(this->Host.GetStandardError(), std::string("Missing inputFixedImage parameter\n"));
    QCOMPARE(RunTool(this->Host, { "--inputFixedImage", this->Path("fixed.nrrd") }), 1);
    QCOMPARE(this->Host.GetStandardError(), std::string("Missing inputMovingImage parameter\n"));
    // No sample count: reported after the sampling line.
    QCOMPARE(RunTool(this->Host, this->volumes("fixed.nrrd", "fixed.nrrd")), 1);
    // The sample count is checked only after the transform has been chosen and the sampling line
    // printed, so both lines appear although the run fails.
    QCOMPARE(this->Host.GetStandardOutput(),
      std::string("No input transform file ... transform file is set to identity\nUse regular sampling ...\n"));
    QCOMPARE(this->Host.GetStandardError(), std::string("Error: Valid number of samples needed!\n"));
    std::vector<std::string> arguments = this->volumes("fixed.nrrd", "fixed.nrrd");
    arguments.insert(arguments.end(), { "--numberOfSamples", "-5" });
    QCOMPARE(RunTool(this->Host, arguments), 1);
    arguments = this->volumes("fixed.nrrd", "fixed.nrrd");
    // The sample count is valid here, so the failure cannot come from the sample check and has to
    // come from the negative bin count.
    arguments.insert(arguments.end(), { "--numberOfSamples", "10", "--numberOfHistogramBins", "-3" });
    QCOMPARE(RunTool(this->Host, arguments), 1);
    // The metric names are matched exactly.
    arguments = this->volumes("fixed.nrrd", "fixed.nrrd");
    arguments.insert(arguments.end(), { "--metricType", "mmi" });
    QCOMPARE(RunTool(this->Host, arguments), 1);
    // The other arguments are valid, so the missing fixed volume alone makes the run fail.
    QCOMPARE(RunTool(this->Host, { "--inputFixedImage", this->Path("missing.nrrd"), "--inputMovingImage",
                                   this->Path("fixed.nrrd"), "--numberOfSamples", "10" }),
      1);
  }
};

// Supplies a main without a GUI application. The generated moc file follows because the test class
// is declared in this source file.
QTEST_GUILESS_MAIN(PerformMetricTestTest)
#include "PerformMetricTestTest.moc"
