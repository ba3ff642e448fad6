/*
 * Runs the bias correction tool with command lines built in each test, then checks its exit
 * status, its printed text and the volumes it writes. Before the tests, a small synthetic phantom
 * is written to disk, and most of them take that file as input; others build their own volume or
 * use example head data. Three helpers support the checks: one makes a known smooth bias, one
 * measures how uneven a labelled region is, and one looks for a line of the filter's printed
 * settings. The tests share the loaded tool in Host and the phantom's path, and they read the
 * captured output right after the run it belongs to.
 */
#include <ModuleProcessInformation.h>
#include "CLIToolTestSupport.h"

#include "ModuleProcessInformation.h"

#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkImageRegionConstIterator.h>
#include <itkImageRegionIteratorWithIndex.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <tarnelSmallDisk.h>

#include <algorithm>

#include <cmath>

using namespace CLIToolTest;

namespace
{
using FloatImage = itk::Image<float, 3>;
using LabelImage = itk::Image<unsigned char, 3>;

/// A smooth multiplicative field over the volume, from 0.75 to 1.3 or so:
/// the exponential of a low-order polynomial of the physical position,
/// relative to the volume's centre and extent.
double biasAt(const FloatImage* image, const FloatImage::IndexType& index)
{
  // Each u[i] runs from -0.5 to just under 0.5. With 24 voxels of 1.5 mm the extent is 36 mm and
  // the centre index 12, so index 0 gives -18 / 36 = -0.5 and index 23 gives 16.5 / 36 = 0.46.
  FloatImage::PointType point;
  image->TransformIndexToPhysicalPoint(index, point);
  double u[3];
  for (unsigned int i = 0; i < 3; ++i)
  {
    const double extent = image->GetLargestPossibleRegion().GetSize()[i] * image->GetSpacing()[i];
    // Reset for each axis, so the index is moved to the middle along axis i alone. Only component
    // i of the resulting point is used, which suits a volume whose axes run along the physical
    // ones.
    FloatImage::IndexType centreIndex = image->GetLargestPossibleRegion().GetIndex();
    centreIndex[i] += image->GetLargestPossibleRegion().GetSize()[i] / 2;
    FloatImage::PointType centre;
    image->TransformIndexToPhysicalPoint(centreIndex, centre);
    u[i] = (point[i] - centre[i]) / extent;
  }
  // At the centre voxel every u is 0 and the factor is exactly 1. The exponential keeps the factor
  // above 0, so multiplying by it cannot change the sign of an intensity. The u[0] * u[1] term
  // makes the field more than a product of one-axis ramps.
  return std::exp(0.45 * u[0] - 0.3 * u[1] + 0.25 * u[2] + 0.4 * u[0] * u[1]);
}

/// Coefficient of variation of the voxels where the mask holds the label.
double variation(const FloatImage* image, const LabelImage* mask, int label)
{
  // Sums are kept in double, since adding many float squares in float would lose digits. Values 90
  // and 110 give a mean of 100, a mean square of 10100, a variance of 100 and a result of 10 / 100
  // = 0.1.
  double sum = 0;
  double squares = 0;
  double count = 0;
  // The two iterators advance in step and only the first is tested for the end, so image and mask
  // must have the same size.
  itk::ImageRegionConstIterator<FloatImage> voxel(image, image->GetLargestPossibleRegion());
  itk::ImageRegionConstIterator<LabelImage> inside(mask, mask->GetLargestPossibleRegion());
  for (; !voxel.IsAtEnd(); ++voxel, ++inside)
  {
    if (inside.Get() != label)
      continue;
    sum += voxel.Get();
    squares += double(voxel.Get()) * voxel.Get();
    count += 1;
  }
  // If no voxel carries the label this is 0 / 0 and the result is NaN. Comparisons with NaN are
  // false, so the checks built on it fail rather than pass by accident.
  const double mean = sum / count;
  return std::sqrt(squares / count - mean * mean) / mean;
}

/// A line of the filter's printed state, e.g. "Mask label: 7".
bool printsState(const std::string& output, const std::string& line)
{
  // The leading spaces and the closing newline are part of the match, so the value must agree to
  // its last character: "Mask label: 1" does not match a line ending in 12.
  return output.find("   " + line + "\n") != std::string::npos;
}
} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase() before the
// rest. A slot whose name ends in _data is not a test itself: it fills the table of rows for the
// slot of the same name, which then runs once per row.
class N4ITKBiasFieldCorrectionTest : public ToolTest
{
  Q_OBJECT

public:
  N4ITKBiasFieldCorrectionTest()
    : ToolTest("N4ITKBiasFieldCorrection")
  {
  }

private:
  // Path of the phantom volume, set by initTestCase(). Tests pass it as an input and must not
  // write to it, because later ones depend on its content.
  std::string Phantom;

private slots:
  void initTestCase()
  {
    // A failure in this slot makes Qt skip the remaining tests, which could do nothing without a
    // loaded tool or the phantom file.
    QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str());
    // A small phantom for the settings: a bright box on a dark one, with a
    // bias across it.
    FloatImage::Pointer phantom = FloatImage::New();
    phantom->SetRegions(FloatImage::SizeType{ { 24, 20, 16 } });
    // The spacing differs between the axes, so the phantom measures 36 x 30 x 32 mm and mixing up
    // axes or ignoring spacing would change the results.
    FloatImage::SpacingType spacing;
    spacing[0] = 1.5;
    spacing[1] = 1.5;
    spacing[2] = 2;
    phantom->SetSpacing(spacing);
    phantom->Allocate();
    itk::ImageRegionIteratorWithIndex<FloatImage> it(phantom, phantom->GetLargestPossibleRegion());
    for (; !it.IsAtEnd(); ++it)
    {
      const auto index = it.GetIndex();
      const bool inside =
        index[0] > 3 && index[0] < 20 && index[1] > 3 && index[1] < 16 && index[2] > 2 && index[2] < 13;
      // The box gets 100 to 104 in a repeating pattern and the background 10, then both are scaled
      // by the bias. At x = 5, y = 5 the sum is 50, which leaves 0 and gives 100; at x = 6 it is
      // 57, which leaves 2 and gives 102.
      it.Set(static_cast<float>((inside ? 100.0 + (index[0] * 7 + index[1] * 3) % 5 : 10.0) * biasAt(phantom, index)));
    }
    this->Phantom = this->Path("phantom.nrrd");
    QVERIFY(WriteImage(phantom.GetPointer(), this->Phantom));
  }

  void description()
  {
    const std::string problem = CheckDescription(this->Host, "N4ITK MRI Bias correction", 14);
    QVERIFY2(problem.empty(), problem.c_str());
    QCOMPARE(RunTool(this->Host, { "--logo" }), 0);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: nothing may be printed ahead of the logo.
    QVERIFY(this->Host.GetStandardOutput().rfind("LOGO\n33\n40\n3\n2196\n", 0) == 0);
  }

  void correctsKnownBiasOfRealHead()
  {
    // The real head multiplied by a known smooth field: the correction
    // brings the white matter's coefficient of variation back towards the
    // unbiased head's.
    FloatImage::Pointer head = ReadImage<FloatImage>(ExampleData("KmeansTest_T1UCharRaw.nii.gz"));
    LabelImage::Pointer classes = ReadImage<LabelImage>(ExampleData("KmeansTest_T1KmeansPrelimSegmentation.nii.gz"));
    LabelImage::Pointer brain = ReadImage<LabelImage>(ExampleData("KmeansTest_T1RawSkullStrip.nii.gz"));
    QVERIFY(head && classes && brain);
    // Must be measured before the loop below, which multiplies the bias into the head in place.
    // From then on head holds the biased volume, and that is what the later comparisons refer to.
    const double unbiased = variation(head, classes, 6);
    itk::ImageRegionIteratorWithIndex<FloatImage> it(head, head->GetLargestPossibleRegion());
    for (; !it.IsAtEnd(); ++it)
      it.Set(static_cast<float>(it.Get() * biasAt(head, it.GetIndex())));
    const double biased = variation(head, classes, 6);
    // Guards the test itself: if the bias did not raise the variation by at least 30 percent, an
    // improvement after correction would prove little.
    QVERIFY2(biased > unbiased * 1.3, qPrintable(QString("%1 %2").arg(biased).arg(unbiased)));
    QVERIFY(WriteImage(head.GetPointer(), this->Path("biased.nrrd")));

    QCOMPARE(RunTool(this->Host, { "--maskimage", ExampleData("KmeansTest_T1RawSkullStrip.nii.gz"), "--outputbiasfield",
                                   this->Path("field.nrrd"), this->Path("biased.nrrd"), this->Path("corrected.nrrd") }),
      0);
    FloatImage::Pointer corrected = ReadImage<FloatImage>(this->Path("corrected.nrrd"));
    FloatImage::Pointer field = ReadImage<FloatImage>(this->Path("field.nrrd"));
    QVERIFY(corrected && field);
    const double after = variation(corrected, classes, 6);
    // At least half of the added variation must be gone, and overshooting is limited by the same
    // margin. With 0.05 unbiased and 0.09 biased, the corrected value has to lie between 0.03 and
    // 0.07.
    QVERIFY2(after < biased && std::abs(after - unbiased) < 0.5 * std::abs(biased - unbiased),
      qPrintable(QString("unbiased %1 biased %2 corrected %3").arg(unbiased).arg(biased).arg(after)));
    // Outputs on the input's grid; corrected = input / field.
    QCOMPARE(corrected->GetLargestPossibleRegion(), head->GetLargestPossibleRegion());
    QCOMPARE(corrected->GetSpacing(), head->GetSpacing());
    QCOMPARE(corrected->GetOrigin(), head->GetOrigin());
    QCOMPARE(corrected->GetDirection(), head->GetDirection());
    QCOMPARE(field->GetLargestPossibleRegion(), head->GetLargestPossibleRegion());
    // The probe has to be a voxel with a positive intensity: the tolerance is a thousandth of its
    // value, and at 0 the strict comparison could not hold.
    const FloatImage::IndexType probe = { { 60, 70, 30 } };
    QVERIFY(std::abs(corrected->GetPixel(probe) * field->GetPixel(probe) - head->GetPixel(probe)) <
            1e-3 * head->GetPixel(probe));
    const std::string out = this->Host.GetStandardOutput();
    QVERIFY(out.find("Mask no read.") == std::string::npos);
    QVERIFY(out.find("\nProgress: ") != std::string::npos);
    QVERIFY(out.find("\nElapsed ime: ") != std::string::npos);
    // The label is not given on the command line; it comes from the mask file, as maskLabels()
    // shows in detail. The settings checked next are the tool's defaults, since this run passes
    // none of them. Three iteration entries go with three fitting levels, and one mesh element
    // plus spline order 3 gives 4 control points.
    QVERIFY2(printsState(out, "Mask label: 5"), out.c_str());
    QVERIFY(printsState(out, "Maximum number of iterations: [50, 40, 30]"));
    QVERIFY(printsState(out, "Number of fitting levels: [3, 3, 3]"));
    QVERIFY(printsState(out, "Number of control points: [4, 4, 4]"));
    QVERIFY(printsState(out, "Convergence threshold: 0.0001"));
    // The bias field is compressed, the corrected volume is not.
    QVERIFY(QFile(QString::fromStdString(this->Path("field.nrrd"))).size() <
            QFile(QString::fromStdString(this->Path("corrected.nrrd"))).size());
  }

  void otsuMask()
  {
    QCOMPARE(RunTool(this->Host, { this->Phantom, this->Path("otsu.nrrd") }), 0);
    const std::string out = this->Host.GetStandardOutput();
    // The message must be the very first thing printed. The run with a mask above checks that the
    // same text is absent.
    QVERIFY(out.find("Mask no read.  Creating Otsu mask.\n") == 0);
    QVERIFY(printsState(out, "Mask label: 1"));
    QVERIFY(printsState(out, "Use Mask Label: 0"));
    QVERIFY(ReadImage<FloatImage>(this->Path("otsu.nrrd")));
  }

  void settings_data()
  {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("state");
    QTest::newRow("one iteration entry is ignored") << QStringList{ "--iterations",
      "50" } << QStringList{ "Maximum number of iterations: [50]", "Number of fitting levels: [1, 1, 1]" };
    // A leading 0 discards the whole list, not just that entry: the state shows a single 50 rather
    // than 0, 10, 10.
    QTest::newRow("first entry 0 is ignored")
      << QStringList{ "--iterations", "0,10,10" } << QStringList{ "Maximum number of iterations: [50]" };
    // The length of the list sets the number of fitting levels, and the same number applies to all
    // three axes.
    QTest::newRow("two levels") << QStringList{ "--iterations",
      "4,3" } << QStringList{ "Maximum number of iterations: [4, 3]", "Number of fitting levels: [2, 2, 2]" };
    QTest::newRow("two mesh entries") << QStringList{ "--meshresolution", "1,1", "--iterations", "5,5" }
                                      << QStringList{ "Number of control points: [4, 4, 4]" };
    // Control points are mesh elements plus spline order. 2.9 is cut to 2, so x has 2 + 3 = 5
    // where rounding would give 6; y and z have 1 + 3 = 4.
    QTest::newRow("mesh entries truncate") << QStringList{ "--meshresolution", "2.9,1,1", "--iterations", "5,5" }
                                           << QStringList{ "Number of control points: [5, 4, 4]" };
    QTest::newRow("order 0 keeps 3") << QStringList{ "--bsplineorder", "0", "--iterations", "5,5" }
                                     << QStringList{ "Spline order: 3", "Number of control points: [4, 4, 4]" };
    // One mesh element plus order 2 gives 3 control points per axis.
    QTest::newRow("order 2") << QStringList{ "--bsplineorder", "2", "--iterations", "5,5" }
                             << QStringList{ "Spline order: 2", "Number of control points: [3, 3, 3]" };
    QTest::newRow("histogram, noise, width") << QStringList{ "--nhistogrambins", "120", "--wienerfilternoise", "0.02",
      "--bffwhm", "0.2", "--iterations",
      "5,5" } << QStringList{ "Number of histogram bins: 120", "Wiener filter noise: 0.02", "Bias field FWHM: 0.2" };
    // A threshold of 0 is not taken over: the state shows 0.001. Leaving the option out gives
    // 0.0001 instead, as correctsKnownBiasOfRealHead() checks.
    QTest::newRow("defaults kept") << QStringList{ "--iterations", "5,5", "--convergencethreshold", "0" }
                                   << QStringList{ "Number of histogram bins: 200", "Wiener filter noise: 0.01",
                                        "Bias field FWHM: 0.15", "Convergence threshold: 0.001" };
    // With no state lines to look for, this row checks the exit status and the size of the result.
    QTest::newRow("shrink 0 is 1") << QStringList{ "--shrinkfactor", "0", "--iterations", "5,5" } << QStringList{};
  }

  void settings()
  {
    QFETCH(QStringList, options);
    QFETCH(QStringList, state);
    std::vector<std::string> arguments;
    for (const QString& option : options)
      arguments.push_back(option.toStdString());
    // The input and output paths are positional and follow the options. All rows write to the same
    // file, each replacing the one before.
    arguments.insert(arguments.end(), { this->Phantom, this->Path("settings.nrrd") });
    QCOMPARE(RunTool(this->Host, arguments), 0);
    for (const QString& line : state)
      QVERIFY2(printsState(this->Host.GetStandardOutput(), line.toStdString()), qPrintable(line));
    FloatImage::Pointer result = ReadImage<FloatImage>(this->Path("settings.nrrd"));
    QVERIFY(result);
    // The extra parentheses keep the commas inside the braces from being read as macro argument
    // separators.
    QCOMPARE(result->GetLargestPossibleRegion().GetSize(), (FloatImage::SizeType{ { 24, 20, 16 } }));
  }

  void splineDistancePadsTheGrid()
  {
    // 256 voxels of 1 mm at a distance of 50 mm: 6 spans, 45 voxels of
    // padding (22 below, 23 above), 9 control points; the 16 voxels of y
    // and z take 1 span (35 voxels of padding) and 4 control points. The
    // outputs keep the input's grid.
    FloatImage::Pointer line = FloatImage::New();
    line->SetRegions(FloatImage::SizeType{ { 256, 16, 16 } });
    // An origin away from 0 on every axis makes a shift visible: if the padding were not taken off
    // again, the outputs would start at another point or have another size.
    FloatImage::PointType origin;
    origin[0] = -20;
    origin[1] = 5;
    origin[2] = 7;
    line->SetOrigin(origin);
    line->Allocate();
    itk::ImageRegionIteratorWithIndex<FloatImage> it(line, line->GetLargestPossibleRegion());
    for (; !it.IsAtEnd(); ++it)
      it.Set(static_cast<float>(100 * biasAt(line, it.GetIndex()) + (it.GetIndex()[0] % 3)));
    QVERIFY(WriteImage(line.GetPointer(), this->Path("line.nrrd")));
    // The length from first to last voxel centre counts: 255 mm / 50 mm rounds up to 6 spans, 300
    // mm, which leaves 45 mm to pad, and 6 + 3 = 9 control points. In y and z, 15 mm needs one
    // span and 1 + 3 = 4. The mesh option asks for 2, which would give 5 there, so the result also
    // shows that the spline distance takes precedence.
    QCOMPARE(RunTool(this->Host,
               { "--splinedistance", "50", "--meshresolution", "2,2,2", "--iterations", "3,3", "--outputbiasfield",
                 this->Path("line-field.nrrd"), this->Path("line.nrrd"), this->Path("line-out.nrrd") }),
      0);
    QVERIFY(printsState(this->Host.GetStandardOutput(), "Number of control points: [9, 4, 4]"));
    for (const char* name : { "line-out.nrrd", "line-field.nrrd" })
    {
      FloatImage::Pointer result = ReadImage<FloatImage>(this->Path(name));
      QVERIFY(result);
      QCOMPARE(result->GetLargestPossibleRegion(), line->GetLargestPossibleRegion());
      QCOMPARE(result->GetOrigin(), line->GetOrigin());
      QCOMPARE(result->GetSpacing(), line->GetSpacing());
    }

    // 201 voxels of 0.5 mm at 25 mm: exactly 4 spans, no padding.
    FloatImage::Pointer fine = FloatImage::New();
    // 201 voxels of 0.5 mm span 200 x 0.5 = 100 mm, exactly 4 x 25. This is the boundary case:
    // counting 201 x 0.5 = 100.5 mm would give 5 spans and 8 control points instead of 4 + 3 = 7.
    fine->SetRegions(FloatImage::SizeType{ { 201, 8, 8 } });
    FloatImage::SpacingType spacing;
    spacing.Fill(0.5);
    fine->SetSpacing(spacing);
    fine->Allocate();
    fine->FillBuffer(50);
    // One brighter voxel keeps the volume from being flat. No mask is passed here, so the tool has
    // to derive one from the intensities.
    fine->SetPixel({ { 100, 4, 4 } }, 80);
    QVERIFY(WriteImage(fine.GetPointer(), this->Path("fine.nrrd")));
    QCOMPARE(RunTool(this->Host, { "--splinedistance", "25", "--iterations", "2,2", "--shrinkfactor", "1",
                                   this->Path("fine.nrrd"), this->Path("fine-out.nrrd") }),
      0);
    QVERIFY2(printsState(this->Host.GetStandardOutput(), "Number of control points: [7, 4, 4]"),
      this->Host.GetStandardOutput().c_str());
  }

  void maskLabels()
  {
    // A mask with 0, 5 and 7, 7 first in storage order: the label is 7 and
    // both labels count as inside.
    LabelImage::Pointer mask = LabelImage::New();
    mask->SetRegions(LabelImage::SizeType{ { 24, 20, 16 } });
    // The mask takes the phantom's spacing, and both have the default origin, so the two grids
    // coincide.
    mask->SetSpacing(ReadImage<FloatImage>(this->Phantom)->GetSpacing());
    mask->Allocate(true);
    // Storage order runs fastest along x and slowest along z, so this voxel in slice 5 comes
    // before the block of 5s that starts in slice 6. The block holds 14 x 10 x 6 = 840 voxels
    // against this single one, so label 7 can win by position but not by frequency.
    mask->SetPixel({ { 5, 5, 5 } }, 7);
    for (int z = 6; z < 12; ++z)
      for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 19; ++x)
          mask->SetPixel({ { x, y, z } }, 5);
    QVERIFY(WriteImage(mask.GetPointer(), this->Path("labels.nrrd")));
    QCOMPARE(RunTool(this->Host, { "--maskimage", this->Path("labels.nrrd"), "--iterations", "5,5", this->Phantom,
                                   this->Path("labelled.nrrd") }),
      0);
    QVERIFY(printsState(this->Host.GetStandardOutput(), "Mask label: 7"));

    // An empty mask: nothing to correct, status 1, no output.
    mask->FillBuffer(0);
    QVERIFY(WriteImage(mask.GetPointer(), this->Path("empty.nrrd")));
    // Removed first, as a file left by an earlier run would make the check for its absence fail.
    QFile::remove(QString::fromStdString(this->Path("empty-out.nrrd")));
    QCOMPARE(
      RunTool(this->Host, { "--maskimage", this->Path("empty.nrrd"), this->Phantom, this->Path("empty-out.nrrd") }), 1);
    QVERIFY(!QFile::exists(QString::fromStdString(this->Path("empty-out.nrrd"))));
  }

  void noOutputWritesNothing()
  {
    QFile::remove(QString::fromStdString(this->Path("unused-field.nrrd")));
    QCOMPARE(RunTool(this->Host,
               { "--iterations", "3,3", "--outputbiasfield", this->Path("unused-field.nrrd"), this->Phantom, "" }),
      0);
    // The elapsed time line shows that the run reached its end, so the absent field file is not
    // the result of an early exit.
    QVERIFY(this->Host.GetStandardOutput().find("Elapsed ime: ") != std::string::npos);
    QVERIFY(!QFile::exists(QString::fromStdString(this->Path("unused-field.nrrd"))));
  }

  void cancelStopsAtTheNextIteration()
  {
    // The host has asked the tool to stop (the user pressed Cancel): the
    // correction ends at its first iteration, before any output is written.
    const std::string output = this->Path("cancelled.nrrd");
    QFile::remove(QString::fromStdString(output));
    ModuleProcessInformation information;
    information.Initialize();
    // Set after Initialize(), which clears the block and would undo the request.
    information.Abort = 1;
    this->Host.SetCaptureOutput(true);
    // Host.Run() is called directly so that the information block can be passed to the tool.
    // Capture is switched on beforehand because the text is examined below.
    QCOMPARE(this->Host.Run({ "--iterations", "50,50,50", "--convergencethreshold", "0", this->Phantom, output },
               &information),
      1);
    // Both streams are joined, so the check does not depend on which of them carries the message.
    const std::string text = this->Host.GetStandardOutput() + this->Host.GetStandardError();
    QVERIFY2(text.find("Bias field correction cancelled") != std::string::npos, text.c_str());
    QVERIFY2(text.find("Progress: ") == std::string::npos, text.c_str());
    QVERIFY(!QFile::exists(QString::fromStdString(output)));
  }

  void weightImage()
  {
    // The phantom serves as its own weight image. Its x length of 23 x 1.5 = 34.5 mm is not a
    // multiple of 20 mm, so this run combines a weight image with a padded grid, and the result
    // must still have the input's size.
    QCOMPARE(RunTool(this->Host, { "--weightimage", this->Phantom, "--splinedistance", "20", "--iterations", "3,3",
                                   this->Phantom, this->Path("weighted.nrrd") }),
      0);
    FloatImage::Pointer result = ReadImage<FloatImage>(this->Path("weighted.nrrd"));
    QVERIFY(result);
    QCOMPARE(result->GetLargestPossibleRegion().GetSize(), (FloatImage::SizeType{ { 24, 20, 16 } }));
  }

  void refusedSettings_data()
  {
    QTest::addColumn<QStringList>("options");
    // One negative entry is enough to refuse the list, even after a valid one. Zero is a different
    // case: settings_data() has rows where 0 for the order or the shrink factor is accepted.
    QTest::newRow("negative iterations") << QStringList{ "--iterations", "10,-1" };
    QTest::newRow("negative order") << QStringList{ "--bsplineorder", "-2" };
    QTest::newRow("negative shrink") << QStringList{ "--shrinkfactor", "-4" };
    QTest::newRow("negative bins") << QStringList{ "--nhistogrambins", "-1" };
    QTest::newRow("negative distance") << QStringList{ "--splinedistance", "-10" };
    QTest::newRow("negative mesh") << QStringList{ "--meshresolution", "1,-1,1" };
  }

  void refusedSettings()
  {
    QFETCH(QStringList, options);
    std::vector<std::string> arguments;
    for (const QString& option : options)
      arguments.push_back(option.toStdString());
    arguments.insert(arguments.end(), { this->Phantom, this->Path("refused.nrrd") });
    QCOMPARE(RunTool(this->Host, arguments), 1);
    QVERIFY(this->Host.GetStandardError().find("must not be negative") != std::string::npos);
    QVERIFY(!QFile::exists(QString::fromStdString(this->Path("refused.nrrd"))));
  }

  /// A volume with fewer than two voxels along an axis once shrunk is
  /// refused with a message saying so, instead of the filter's "A spacing
  /// of 0 is not allowed"; with a factor that keeps two it is corrected.
  void tooThinOnceShrunk_data()
  {
    // The column types must match those named in QFETCH exactly, hence the ul suffix on the slice
    // counts. String literals in the rows are stored as QString.
    QTest::addColumn<unsigned long>("slices");
    QTest::addColumn<QString>("shrink");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("one slice") << 1ul << "1" << 1 << "A single slice cannot be corrected.";
    // Three slices shrunk by 2 leave one, by whole-number division. The advice about the factor
    // fits here, whereas a single slice stays too thin whatever the factor is.
    QTest::newRow("three slices, factor 2") << 3ul << "2" << 1 << "A smaller --shrinkfactor keeps more voxels.";
    QTest::newRow("three slices, factor 1") << 3ul << "1" << 0 << QString();
  }

  void tooThinOnceShrunk()
  {
    QFETCH(unsigned long, slices);
    QFETCH(QString, shrink);
    QFETCH(int, status);
    QFETCH(QString, message);
    // The values run from 50 to 149: 50, 87, 124, 61 and so on. As 37 and 100 have no common
    // factor, every 100 consecutive voxels take each value once, so the volume has plenty of
    // contrast.
    std::vector<double> values;
    for (unsigned long i = 0; i < 16 * 16 * slices; ++i)
      values.push_back(50 + (i * 37) % 100);
    const std::string input = this->Path("thin.nrrd");
    const std::string output = this->Path("thin-out.nrrd");
    // The rows share one output path, so a file from a successful run must not be there when a
    // refused row checks that none exists.
    QFile::remove(QString::fromStdString(output));
    QVERIFY(WriteVolume(input, MakeVolume(Component::FLOAT, 16, 16, slices, values)));
    QCOMPARE(RunTool(this->Host, { "--shrinkfactor", shrink.toStdString(), "--iterations", "5,5", input, output }),
      status);
    const std::string err = this->Host.GetStandardError();
    // Ties the file to the status in both directions: a refused run leaves no output, and a
    // successful one must have written it.
    QCOMPARE(QFile::exists(QString::fromStdString(output)), status == 0);
    if (status != 0)
    {
      QVERIFY2(err.find("needs at least two voxels along each axis") != std::string::npos, err.c_str());
      QVERIFY2(err.find(message.toStdString()) != std::string::npos, err.c_str());
    }
  }

  void failuresReturnOne()
  {
    QCOMPARE(RunTool(this->Host, { this->Path("missing.nrrd"), this->Path("out.nrrd") }), 1);
    // Here the input is valid and the settings are accepted, so the failure comes from saving into
    // a folder that does not exist.
    QCOMPARE(RunTool(this->Host, { "--iterations", "2,2", this->Phantom, this->Path("no-folder/out.nrrd") }), 1);
    QVERIFY(this->Host.GetStandardError().find("Failed to save the data: ") != std::string::npos);
  }

  void outputOntoAFullDisk()
  {
    // A small file system with room for part of the output only.
    const QString disk = QString::fromStdString(this->Path("full-disk"));
    // Mounting needs privileges that an ordinary user may lack. The test is then skipped instead
    // of failed.
    const tarnel::SmallDisk small(disk);
    if (!small.Mounted())
    {
      QSKIP("No small file system can be mounted here (the test needs to be run as root)");
    }
    // The phantom has 24 x 20 x 16 = 7680 voxels, 30720 bytes when stored as floats, nearly twice
    // the number given here.
    QVERIFY(small.Fill(16384));
    const std::string output = (disk + "/corrected.nrrd").toStdString();
    QCOMPARE(RunTool(this->Host, { "--iterations", "2,2", this->Phantom, output }), 1);
    const std::string err = this->Host.GetStandardError();
    // The file and the system's reason, not only the writer's own count of
    // what it wrote.
    QVERIFY2(err.find("Writing " + output + " failed: ") != std::string::npos, err.c_str());
    QVERIFY2(err.find("No space left on device") != std::string::npos, err.c_str());
    QVERIFY(!QFile::exists(QString::fromStdString(output)));
    // No partial or temporary file may stay behind beside the filler. Hidden entries are asked for
    // explicitly because QDir leaves them out by default.
    QCOMPARE(QDir(disk).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{ "filler" });
  }

  void progressBlock()
  {
    ModuleProcessInformation information;
    information.Initialize();
    this->Host.SetCaptureOutput(true);
    QCOMPARE(this->Host.Run({ "--iterations", "3,3", this->Phantom, this->Path("block.nrrd") }, &information), 0);
    // Converted to std::string so that the text is compared, not the address of the character
    // buffer.
    QCOMPARE(std::string(information.ProgressMessage), std::string("N4 Bias field correction"));
    // With an information block, progress is reported through that block, and the progress tags
    // must not appear in the printed output as well.
    QVERIFY(this->Host.GetStandardOutput().find("<filter-progress>") == std::string::npos);
  }

  /// The correction reports its progress as its iterations pass: the
  /// toolkit's filter itself reports none until it ends, so the bar of a
  /// long run stood at 0 until it jumped to the end.
  void progressGrowsWithTheIterations()
  {
    ModuleProcessInformation information;
    information.Initialize();
    std::vector<float> seen;
    // The callback is a plain function pointer, so the lambda cannot capture anything and gets its
    // state through the void pointer. The recorder and the two objects it points to must outlive
    // the run.
    struct Recorder
    {
      ModuleProcessInformation* Information;
      std::vector<float>* Seen;
    } recorder{ &information, &seen };
    information.SetProgressCallback(
      [](void* data) {
        Recorder* r = static_cast<Recorder*>(data);
        // The value is copied at each call, because the block holds just the latest progress and
        // the next report overwrites it.
        r->Seen->push_back(r->Information->Progress);
      },
      &recorder);
    this->Host.SetCaptureOutput(true);
    QCOMPARE(this->Host.Run(
               { "--iterations", "4,4,4", "--convergencethreshold", "0", this->Phantom, this->Path("progress.nrrd") },
               &information),
      0);
    // Reports at exactly 0 or 1 are left out, as they may mark the start and end of the run. Three
    // levels of 4 iterations make 12 steps of 1/12; the last one reaches 1 and drops out, which
    // leaves 11 values beginning at 0.083.
    std::vector<float> between;
    for (float value : seen)
    {
      if (value > 0.0f && value < 1.0f)
        between.push_back(value);
    }
    // One report per iteration, 12 in all, the last at the end of the run.
    QVERIFY2(between.size() >= 11, qPrintable(QString::number(between.size())));
    // Equal neighbours pass this check; a step backwards does not.
    QVERIFY(std::is_sorted(between.begin(), between.end()));
    QVERIFY(std::abs(between.front() - 1.0f / 12.0f) < 1e-3);
  }
};

// Provides a main() with a core application and no GUI, so the test runs without a display. The
// class with Q_OBJECT is defined in a source file, so its generated moc code has to be included
// after it.
QTEST_GUILESS_MAIN(N4ITKBiasFieldCorrectionTest)
#include "N4ITKBiasFieldCorrectionTest.moc"
