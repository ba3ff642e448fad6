/*
 * Exercises the resampling command-line tool through Qt Test and checks its self-description,
 * output grids, voxel values, error replies and progress reports. initTestCase loads the tool into
 * the shared Host and writes cube.nrrd and ramp.nrrd, which later slots take as input, so it has
 * to succeed first. Most slots then run the tool with an argument list and read the file it wrote
 * back, either as a Volume with its stored component type or as a float ITK image. A slot whose
 * name ends in _data fills the table of rows for the slot of the same name.
 */
#include "CLIToolTestSupport.h"

#include "ModuleDescription.h"
#include "ModuleDescriptionParser.h"
#include "ModuleProcessInformation.h"

#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkImageRegionConstIteratorWithIndex.h>
#include <itkImageRegionIteratorWithIndex.h>

#include <QFile>
#include <QtTest>

#include <cmath>
#include <set>

using namespace CLIToolTest;

namespace
{
using ImageType = itk::Image<float, 3>;

// Converts whatever component type the file holds to float. A file that cannot be read leaves
// through the reader's exception, so callers get no null image to test for.
ImageType::Pointer readImage(const std::string& fileName)
{
  auto reader = itk::ImageFileReader<ImageType>::New();
  reader->SetFileName(fileName);
  reader->Update();
  // The returned smart pointer takes its reference before the local reader is destroyed, which
  // keeps the image alive.
  return reader->GetOutput();
}

/// A float volume whose voxel value is a linear function of its physical
/// point, with an oblique direction and an origin away from zero.
bool writeRamp(const std::string& fileName, unsigned long size)
{
  ImageType::Pointer image = ImageType::New();
  image->SetRegions(ImageType::SizeType{ { size, size, size } });
  ImageType::SpacingType spacing;
  spacing[0] = 1.0;
  spacing[1] = 1.5;
  spacing[2] = 2.0;
  image->SetSpacing(spacing);
  ImageType::PointType origin;
  origin[0] = -10;
  origin[1] = 4;
  origin[2] = 7.5;
  image->SetOrigin(origin);
  ImageType::DirectionType direction;
  // A rotation by 0.3 radians about the third axis. Its columns are orthonormal, so it is a valid
  // image direction.
  const double c = std::cos(0.3), s = std::sin(0.3);
  direction(0, 0) = c;
  direction(0, 1) = -s;
  direction(0, 2) = 0;
  direction(1, 0) = s;
  direction(1, 1) = c;
  direction(1, 2) = 0;
  direction(2, 0) = 0;
  direction(2, 1) = 0;
  direction(2, 2) = 1;
  image->SetDirection(direction);
  image->Allocate();
  itk::ImageRegionIteratorWithIndex<ImageType> it(image, image->GetLargestPossibleRegion());
  for (; !it.IsAtEnd(); ++it)
  {
    const ImageType::IndexType index = it.GetIndex();
    // Linear in the index is also linear in the physical point, because the mapping between them
    // is affine. Index (1, 2, 3) gives 3 + 10 - 6 + 100 = 107. With size 8 the values run from 86
    // to 156, whole numbers that a float holds exactly.
    it.Set(static_cast<float>(3 * index[0] + 5 * index[1] - 2 * index[2] + 100));
  }
  auto writer = itk::ImageFileWriter<ImageType>::New();
  writer->SetInput(image);
  writer->SetFileName(fileName);
  // A failed write leaves as an exception, so the function returns only after the file is written.
  writer->Update();
  return true;
}
} // namespace

// Qt Test calls the private slots in the order of their declaration. QVERIFY and QCOMPARE return
// from the slot on failure, so the first failed check in a loop ends that slot or data row.
class ResampleScalarVolumeTest : public ToolTest
{
  Q_OBJECT

public:
  ResampleScalarVolumeTest()
    : ToolTest("ResampleScalarVolume")
  {
  }

private slots:
  void initTestCase()
  {
    QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str());
    // spacingGivesSize counts on this cube having ten voxels, unit spacing and a zero origin on
    // each axis.
    QVERIFY(WriteVolume(Path("cube.nrrd"), MakeVolume(Component::SHORT, 10, 10, 10, { 1, 2, 3, 4, 5, 6, 7 })));
    QVERIFY(writeRamp(Path("ramp.nrrd"), 8));
  }

  void description()
  {
    // The check answers with text, empty when all is well, so comparing against an empty string
    // prints the complaint on failure.
    QCOMPARE(QString::fromStdString(CheckDescription(this->Host, "Resample Scalar Volume", 4)), QString());
    ModuleDescription description;
    ModuleDescriptionParser parser;
    // Parses the standard output still held by the host from the check above, so no other run may
    // come between the two.
    QCOMPARE(parser.Parse(this->Host.GetStandardOutput(), description), 0);
    QCOMPARE(description.GetCategory(), std::string("Legacy.Filtering"));
    QCOMPARE(description.GetVersion(), std::string("0.1.0.$Revision$(alpha)"));
    const std::vector<ModuleParameter> parameters = description.GetParameters();
    // Parameters are looked up by position, so their order in the tool's description matters here.
    QCOMPARE(parameters[0].GetName(), std::string("outputPixelSpacing"));
    QCOMPARE(parameters[0].GetDefault(), std::string("0,0,0"));
    // One element for each of the eight interpolators listed in everyInterpolator_data.
    QCOMPARE(parameters[1].GetElements().size(), std::size_t(8));
    QCOMPARE(parameters[3].GetReference(), std::string("InputVolume"));
    QCOMPARE(description.GetParameterGroups()[0].GetLabel(), std::string("Resampling Parameters"));
    QCOMPARE(description.GetParameterGroups()[1].GetLabel(), std::string("IO"));
  }

  void logo()
  {
    QCOMPARE(RunTool(this->Host, { "--logo" }), 0);
    const QStringList lines = QString::fromStdString(this->Host.GetStandardOutput()).split('\n');
    QCOMPARE(lines.mid(0, 5), QStringList({ "LOGO", "63", "40", "4", "4988" }));
    // The fifth line, 4988, announces the length of the encoded image on the sixth.
    QCOMPARE(lines[5].size(), 4988);
    // The symbol is found by name and cast without a type check, so the pointer must be tested
    // before it is read.
    const int* decoded = static_cast<const int*>(this->Host.Symbol("image_ITKLogo_decoded_length"));
    QVERIFY(decoded);
    // The decoded length agrees with the numbers printed above: 63 * 40 * 4 = 10080.
    QCOMPARE(*decoded, 10080);
  }

  void defaultsKeepTheGrid()
  {
    Volume result;
    // Without -s the spacing is 0,0,0, which means the input's own, so each output voxel falls on
    // an input voxel and the values must match exactly.
    QVERIFY(this->RunAndRead({ Path("cube.nrrd"), Path("same.nrrd") }, Path("same.nrrd"), result));
    QCOMPARE(result.ComponentType, Component::SHORT);
    QCOMPARE(result.Size, (std::array<unsigned long, 3>{ { 10, 10, 10 } }));
    Volume input;
    QVERIFY(ReadVolume(Path("cube.nrrd"), input));
    QCOMPARE(result.Values, input.Values);
  }

  // The expected size is the input extent divided by the new spacing, rounded to nearest: 10 / 4 =
  // 2.5 gives 3, 10 / 3 = 3.33 gives 3, and 10 / 19 = 0.53 still gives 1. A zero keeps the input's
  // spacing of 1 on that axis.
  void spacingGivesSize_data()
  {
    QTest::addColumn<QString>("spacing");
    QTest::addColumn<std::vector<double>>("expectedSpacing");
    QTest::addColumn<std::vector<double>>("expectedSize");
    QTest::newRow("2,0,0") << "2,0,0" << std::vector<double>{ 2, 1, 1 } << std::vector<double>{ 5, 10, 10 };
    QTest::newRow("4 rounds 2.5 up") << "4,3,2" << std::vector<double>{ 4, 3, 2 } << std::vector<double>{ 3, 3, 5 };
    // The expected spacing is 0.4f because the value passes through single precision; the double
    // 0.4 differs by about 6e-9, more than QCOMPARE's tolerance for doubles.
    QTest::newRow("0.4 as a float") << "0.4,19,1" << std::vector<double>{ 0.4f, 19, 1 }
                                    << std::vector<double>{ 25, 1, 10 };
    // A word counts as zero but keeps its place in the list, whereas an empty piece, as in the
    // next row, is dropped and the later values move up.
    QTest::newRow("-0 and a word keep the input's")
      << "-0,abc,2" << std::vector<double>{ 1, 1, 2 } << std::vector<double>{ 10, 10, 5 };
    QTest::newRow("empty pieces are skipped")
      << "1,,2,3" << std::vector<double>{ 1, 2, 3 } << std::vector<double>{ 10, 5, 3 };
    QTest::newRow("a fourth value is ignored")
      << "1,2,3,4" << std::vector<double>{ 1, 2, 3 } << std::vector<double>{ 10, 5, 3 };
  }

  void spacingGivesSize()
  {
    QFETCH(QString, spacing);
    QFETCH(std::vector<double>, expectedSpacing);
    QFETCH(std::vector<double>, expectedSize);
    Volume result;
    QVERIFY(this->RunAndRead({ "-s", spacing.toStdString(), Path("cube.nrrd"), Path("spaced.nrrd") },
      Path("spaced.nrrd"), result));
    for (unsigned int i = 0; i < 3; ++i)
    {
      QCOMPARE(result.Spacing[i], expectedSpacing[i]);
      // The size is cast to double because QCOMPARE needs both sides to have the same type.
      QCOMPARE(double(result.Size[i]), expectedSize[i]);
      // The centre of the first voxel stays put whatever the spacing; the grid grows or shrinks
      // from there.
      QCOMPARE(result.Origin[i], 0.0);
    }
  }

  void originAndDirectionStay()
  {
    // Halves each spacing of the ramp (1, 1.5, 2), so 8 voxels become 16 on each axis.
    QCOMPARE(RunTool(this->Host, { "--spacing", "0.5,0.75,1", Path("ramp.nrrd"), Path("ramp-fine.nrrd") }), 0);
    ImageType::Pointer input = readImage(Path("ramp.nrrd"));
    ImageType::Pointer output = readImage(Path("ramp-fine.nrrd"));
    QCOMPARE(output->GetOrigin(), input->GetOrigin());
    QVERIFY(output->GetDirection().GetVnlMatrix().is_equal(input->GetDirection().GetVnlMatrix(), 1e-12));
    QCOMPARE(output->GetLargestPossibleRegion().GetSize(), (ImageType::SizeType{ { 16, 16, 16 } }));
    // Linear interpolation of a linear function is exact inside the input;
    // points past the last input voxel centre get the default value 0.
    itk::ImageRegionConstIteratorWithIndex<ImageType> it(output, output->GetLargestPossibleRegion());
    for (; !it.IsAtEnd(); ++it)
    {
      const ImageType::IndexType index = it.GetIndex();
      // Output index 14 lies at input index 7, the last voxel centre; index 15 lies at 7.5, beyond
      // it.
      if (index[0] > 14 || index[1] > 14 || index[2] > 14)
        continue;
      // Output index k lies at input index k / 2, so (1, 2, 4) gives 1.5 + 5 - 4 + 100 = 102.5.
      const double expected = 3 * index[0] * 0.5 + 5 * index[1] * 0.5 - 2 * index[2] * 0.5 + 100;
      QVERIFY2(std::abs(it.Get() - expected) < 1e-4, qPrintable(QString::number(it.Get())));
    }
  }

  // The tolerance serves as both a relative and an absolute bound. Nearest neighbour copies voxels
  // and gets zero, meaning exact equality.
  void everyInterpolator_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("tolerance");
    QTest::newRow("linear") << "linear" << 1e-4;
    QTest::newRow("nearestNeighbor") << "nearestNeighbor" << 0.0;
    QTest::newRow("bspline") << "bspline" << 1e-3;
    for (const char* name : { "hamming", "cosine", "welch", "lanczos", "blackman" })
      QTest::newRow(name) << name << 1e-3;
  }

  void everyInterpolator()
  {
    // At the input's own grid points every interpolator gives the input's
    // values (the sinc kernels vanish at the other grid points).
    QFETCH(QString, name);
    QFETCH(double, tolerance);
    QCOMPARE(RunTool(this->Host, { "-i", name.toStdString(), Path("ramp.nrrd"), Path("ramp-same.nrrd") }), 0);
    ImageType::Pointer input = readImage(Path("ramp.nrrd"));
    ImageType::Pointer output = readImage(Path("ramp-same.nrrd"));
    itk::ImageRegionConstIterator<ImageType> in(input, input->GetLargestPossibleRegion());
    itk::ImageRegionConstIterator<ImageType> out(output, output->GetLargestPossibleRegion());
    // The second iterator has no end test of its own; both images share one grid because no
    // spacing is given. For a value of 100 and a tolerance of 1e-3 the bound is 0.101. The
    // comparison is <= so that a tolerance of zero can pass.
    for (; !in.IsAtEnd(); ++in, ++out)
      QVERIFY2(std::abs(in.Get() - out.Get()) <= tolerance * std::abs(in.Get()) + tolerance,
        qPrintable(QString("%1 against %2").arg(out.Get()).arg(in.Get())));
  }

  void integerVoxelsKeepTheirValues_data()
  {
    QTest::addColumn<QString>("name");
    // The component type travels as an int, which Qt's meta-type system already knows, and is cast
    // back in the test.
    QTest::addColumn<int>("component");
    for (const char* name : { "linear", "bspline", "lanczos" })
    {
      QTest::addRow("%s, unsigned 8-bit", name) << name << int(Component::UCHAR);
      QTest::addRow("%s, signed 16-bit", name) << name << int(Component::SHORT);
    }
  }

  void integerVoxelsKeepTheirValues()
  {
    // An oblique grid whose points coincide with the input's voxels: the
    // interpolated values are a hair off the voxel values (99.9999 for 100)
    // and round back to them, none truncated to one grey level less.
    QFETCH(QString, name);
    QFETCH(int, component);
    Volume oblique = MakeVolume(Component(component), 12, 11, 9, { 0 });
    oblique.Spacing = { { 0.7, 1.3, 2.1 } };
    oblique.Origin = { { -31.7, 12.9, 101.3 } };
    const double c = std::cos(0.3), s = std::sin(0.3);
    // A product of two rotations, one by 0.3 radians and one with cosine 0.8 and sine 0.6 (0.64 +
    // 0.36 = 1), so the matrix stays orthonormal while tilting all three axes.
    oblique.Direction = { { c, -s, 0, s * 0.8, c * 0.8, -0.6, s * 0.6, c * 0.6, 0.8 } };
    // The remainder runs from 0 to 100, giving -50 to 50 for signed voxels and 100 to 200 for
    // unsigned ones, within both types. Neighbours along the first axis differ widely: the
    // remainders start 11, 48, 85, 21.
    for (std::size_t i = 0; i < oblique.Values.size(); ++i)
      oblique.Values[i] = double((i * 37 + 11) % 101) + (component == int(Component::SHORT) ? -50.0 : 100.0);
    QVERIFY(WriteVolume(Path("oblique.nrrd"), oblique));
    Volume result;
    QVERIFY(this->RunAndRead({ "-i", name.toStdString(), Path("oblique.nrrd"), Path("oblique-same.nrrd") },
      Path("oblique-same.nrrd"), result));
    QCOMPARE(result.ComponentType, Component(component));
    // The comparison is exact, so one voxel off by one grey level fails. The signed rows cover
    // negative values too, where truncation would move towards zero.
    QCOMPARE(result.Values, oblique.Values);
  }

  void halfwayValuesRoundToNearest()
  {
    // Linear interpolation halfway between 10 and 13 is 11.5, between 10 and
    // 12 exactly 11: integer voxels get 12 and 11, floats keep 11.5.
    for (Component type : { Component::SHORT, Component::FLOAT })
    {
      Volume pair = MakeVolume(type, 4, 2, 2, { 10, 13, 10, 12 });
      QVERIFY(WriteVolume(Path("pair.nrrd"), pair));
      Volume result;
      QVERIFY(this->RunAndRead({ "-s", "0.5,1,1", Path("pair.nrrd"), Path("pair-fine.nrrd") }, Path("pair-fine.nrrd"),
        result));
      // Output index 1 lies at input 0.5, between 10 and 13, and index 5 at 2.5, between 10 and
      // 12.
      QCOMPARE(result.Size[0], 8ul);
      QCOMPARE(result.Values[1], type == Component::SHORT ? 12.0 : 11.5);
      QCOMPARE(result.Values[5], 11.0);
    }
  }

  void cubicSplineBetweenGridPoints()
  {
    // Along the first axis the samples are x²; halfway between grid points
    // the cubic spline (interpolating, fitted to the samples) is within a
    // few hundredths of the parabola away from the border, the linear
    // interpolator a quarter off.
    Volume parabola = MakeVolume(Component::FLOAT, 16, 2, 2, { 0 });
    for (std::size_t i = 0; i < parabola.Values.size(); ++i)
    {
      // The first axis varies fastest and is 16 long, so the remainder is the position along it,
      // and each row holds the same parabola.
      const double x = double(i % 16);
      parabola.Values[i] = x * x;
    }
    QVERIFY(WriteVolume(Path("parabola.nrrd"), parabola));
    Volume cubic, linear;
    QVERIFY(this->RunAndRead({ "-s", "0.5,1,1", "-i", "bspline", Path("parabola.nrrd"), Path("p-cubic.nrrd") },
      Path("p-cubic.nrrd"), cubic));
    QVERIFY(this->RunAndRead({ "-s", "0.5,1,1", Path("parabola.nrrd"), Path("p-linear.nrrd") }, Path("p-linear.nrrd"),
      linear));
    QCOMPARE(cubic.Size[0], 32ul);
    // Odd indices from 9 to 19 are the halfway points x = 4.5 to 9.5, well inside the samples 0 to
    // 15. At 4.5 linear interpolation gives (16 + 25) / 2 = 20.5, which is 20.25 + 0.25.
    for (unsigned int i = 9; i < 20; i += 2)
    {
      const double x = i * 0.5;
      QVERIFY2(std::abs(cubic.Values[i] - x * x) < 0.03, qPrintable(QString::number(cubic.Values[i])));
      QVERIFY(std::abs(linear.Values[i] - (x * x + 0.25)) < 1e-4);
    }
  }

  void labelMapKeepsItsLabels()
  {
    // Nearest-neighbour resampling of a real label map onto a finer and a
    // coarser grid gives only labels the map holds.
    const std::string labels = ExampleData("KmeansTest_T1KmeansPrelimSegmentation.nii.gz");
    Volume input;
    QVERIFY(ReadVolume(labels, input));
    const std::set<double> inputLabels(input.Values.begin(), input.Values.end());
    // With two labels or fewer the subset check below would say little about blended values.
    QVERIFY(inputLabels.size() > 2);
    for (const char* spacing : { "0.7,0.7,0.7", "1.6,2.3,1.1" })
    {
      Volume result;
      QVERIFY(this->RunAndRead({ "-i", "nearestNeighbor", "-s", spacing, labels, Path("labels.nii.gz") },
        Path("labels.nii.gz"), result));
      QCOMPARE(result.ComponentType, input.ComponentType);
      const std::set<double> outputLabels(result.Values.begin(), result.Values.end());
      for (double label : outputLabels)
        QVERIFY2(inputLabels.count(label), qPrintable(QString::number(label)));
      // One label may vanish, as a small structure can fall between the points of the coarser
      // grid.
      QVERIFY(outputLabels.size() >= inputLabels.size() - 1);
    }
  }

  void realVolumeGeometry()
  {
    const std::string head = ExampleData("KmeansTest_T1UCharRaw.nii.gz");
    QCOMPARE(RunTool(this->Host, { "-s", "2,2,2", "-i", "lanczos", head, Path("head.nii.gz") }), 0);
    ImageType::Pointer input = readImage(head);
    ImageType::Pointer output = readImage(Path("head.nii.gz"));
    QCOMPARE(output->GetOrigin(), input->GetOrigin());
    // The tolerance is wider than for the ramp because NIfTI headers store the orientation in
    // single precision.
    QVERIFY(output->GetDirection().GetVnlMatrix().is_equal(input->GetDirection().GetVnlMatrix(), 1e-6));
    for (unsigned int i = 0; i < 3; ++i)
    {
      QCOMPARE(output->GetSpacing()[i], 2.0);
      const double extent = input->GetSpacing()[i] * input->GetLargestPossibleRegion().GetSize()[i];
      // Adding 0.5 before the cast truncates rounds to nearest: an extent of 181 gives 91, one of
      // 180 gives 90.
      QCOMPARE(output->GetLargestPossibleRegion().GetSize()[i], itk::SizeValueType(extent / 2 + 0.5));
    }
  }

  void badArguments_data()
  {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // Interpolator names are case-sensitive; "linear" in lower case is accepted.
    QTest::newRow("capital interpolation") << QStringList{ "-i", "Linear", "@cube", "@bad" } << "PARSE ERROR:";
    // Fewer than three values are refused, although a fourth is ignored in spacingGivesSize_data.
    QTest::newRow("two spacing values") << QStringList{ "-s", "1,2", "@cube", "@bad" }
                                        << "Argument(s) having wrong size";
    QTest::newRow("negative spacing") << QStringList{ "-s", "1,-2,1", "@cube", "@bad" } << "axis 1 is -2";
    // 10 / 21 = 0.48 rounds to zero voxels, while the spacing of 19 tested earlier still leaves
    // one.
    QTest::newRow("spacing beyond the extent") << QStringList{ "-s", "21,1,1", "@cube", "@bad" } << "leaves no voxel";
    QTest::newRow("missing input") << QStringList{ "@nothing", "@bad" } << ": exception caught !";
    QTest::newRow("no output") << QStringList{ "@cube" } << "PARSE ERROR:";
  }

  void badArguments()
  {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // Removes any leftover file, since the last check takes its absence as proof that the failed
    // run wrote nothing.
    QFile::remove(QString::fromStdString(Path("bad.nrrd")));
    QCOMPARE(RunTool(this->Host, this->Arguments(arguments)), 1);
    QVERIFY2(this->Host.GetStandardError().find(message.toStdString()) != std::string::npos,
      this->Host.GetStandardError().c_str());
    QVERIFY(!QFile::exists(QString::fromStdString(Path("bad.nrrd"))));
  }

  void echoTwice()
  {
    QCOMPARE(RunTool(this->Host, { "--echo", Path("cube.nrrd"), Path("echo.nrrd") }), 0);
    const std::string output = this->Host.GetStandardOutput();
    // The defaults are echoed as given, so the spacing shows its zeros and not the input's spacing
    // that replaces them.
    QVERIFY(EchoedTwice(output, "Command Line Arguments\n    outputPixelSpacing: 0, 0, 0, \n"
                                "    interpolationType: linear\n"));
    QVERIFY(output.find("    echoSwitch: 1\n") != std::string::npos);
  }

  void progress()
  {
    QCOMPARE(RunTool(this->Host, { Path("cube.nrrd"), Path("tags.nrrd") }), 0);
    QCOMPARE(StartedComments(this->Host.GetStandardOutput()), std::vector<std::string>{ "Resample Volume" });
    QCOMPARE(EndedFilters(this->Host.GetStandardOutput()), std::vector<std::string>{ "ResampleImageFilter" });

    // With a process information record the tool reports progress there, and the tags must be
    // absent from standard output.
    ModuleProcessInformation information;
    information.Initialize();
    // This run calls the host directly instead of RunTool, so capturing is switched on here for
    // the check of standard output.
    this->Host.SetCaptureOutput(true);
    QCOMPARE(this->Host.Run({ Path("cube.nrrd"), Path("record.nrrd") }, &information), 0);
    QVERIFY(this->Host.GetStandardOutput().find("<filter-start>") == std::string::npos);
    QCOMPARE(std::string(information.ProgressMessage), std::string("Resample Volume"));
  }
};

// Builds a main without a GUI application, so the test needs no display. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(ResampleScalarVolumeTest)
#include "ResampleScalarVolumeTest.moc"
