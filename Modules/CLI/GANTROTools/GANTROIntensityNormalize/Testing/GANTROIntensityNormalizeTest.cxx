/*
 * Runs the rescaling tool on a generated volume with known percentiles and compares selected
 * output voxels with values worked out by hand. The input is written once in initTestCase and
 * shared by the later slots, which Qt Test calls in the order of their declaration. Rescale wraps
 * a successful run and reads the result back, while the failure cases call RunTool directly to
 * check the exit code, the messages and the absence of an output file.
 */
#include "GANTROToolTestSupport.h"

#include <QFile>
#include <QtTest>

using namespace GANTROToolTest;

namespace
{
/// 10000 voxels of doubles whose 1st and 99th percentiles lie at 100 and
/// 1100: 50 at 0, 100 at 100, 9700 between 101 and 1097, 100 at 1100 and
/// 50 at 2000. Voxels 0, 60, 5000, 9900 and 9990 hold 0, 100, 500, 1100
/// and 2000.
Volume Percentiles()
{
  // The shape gives 10000 voxels, so ranks 100 and 9900 mark the two percentiles. Each falls in
  // the middle of a run of 100 equal values (50 to 149 and 9850 to 9949), so a quantile rule that
  // is off by a few ranks still yields 100 and 1100.
  Volume volume = ShapedVolume(Component::DOUBLE, 100, 10, 10, [](unsigned long x, unsigned long y, unsigned long z) {
    // Linear voxel number with x running fastest, the same numbering the tests use in
    // result.Values: voxel 5000 is x 0, y 0, z 5.
    const unsigned long i = x + 100 * (y + 10 * z);
    if (i < 50)
      return 0.0;
    if (i < 150)
      return 100.0;
    // Has to stand before the i < 9850 branch, which would otherwise give voxel 5000 the value
    // 116.
    if (i == 5000)
      return 500.0;
    if (i < 9850)
      return 101.0 + double(i % 997);
    if (i < 9950)
      return 1100.0;
    return 2000.0;
  });
  // Unequal spacing and an origin away from zero let the default test notice geometry that is lost
  // or has its axes swapped.
  volume.Spacing = { { 0.5, 0.75, 2.0 } };
  volume.Origin = { { -3, 4, 5 } };
  return volume;
}
} // namespace

class GANTROIntensityNormalizeTest : public ToolTest
{
  Q_OBJECT

public:
  GANTROIntensityNormalizeTest()
    : ToolTest("GANTROIntensityNormalize")
  {
  }

private:
  // Needs percentiles.nrrd from initTestCase. Extra arguments follow the fixed ones, and each call
  // writes to the same rescaled.nrrd, so a result has to be examined before the next call.
  bool Rescale(const std::vector<std::string>& extra, Volume& result)
  {
    std::vector<std::string> arguments = { "--inputVolume", Path("percentiles.nrrd"), "--outputVolume",
      Path("rescaled.nrrd") };
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return this->RunAndRead(arguments, Path("rescaled.nrrd"), result);
  }

private slots:
  // When a check fails here, Qt Test skips the remaining test functions, so they can rely on the
  // loaded tool and the input file.
  void initTestCase()
  {
    QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str());
    QVERIFY(WriteVolume(Path("percentiles.nrrd"), Percentiles()));
  }

  void descriptionAndLogo()
  {
    QCOMPARE(RunTool(this->Host, { "--xml" }), 0);
    const std::string xml = this->Host.GetStandardOutput();
    QVERIFY(Contains(xml, "<title>Percentile Rescaling</title>"));
    QVERIFY(Contains(xml, "<category>IntensityTransform</category>"));
    QVERIFY(Contains(xml, "<documentation-url></documentation-url>"));
    const std::string logo = CheckLogo(this->Host);
    QVERIFY2(logo.empty(), logo.c_str());
    QCOMPARE(RunTool(this->Host, { "--help" }), 0);
    QVERIFY(Contains(this->Host.GetStandardOutput(), "'Outside Value'"));
  }

  void defaultsMapThePercentiles()
  {
    Volume result;
    QVERIFY2(this->Rescale({}, result), this->Host.GetStandardError().c_str());
    QVERIFY(Contains(this->Host.GetStandardOutput(), "inputVolume is: " + Path("percentiles.nrrd") +
                                                       "\noutputVolume is: " + Path("rescaled.nrrd") +
                                                       "\nlowerPercentile is: 0.01\nupperPercentile is: 0.99\n"
                                                       "lowerOutputIntensity is: 0\nupperOutputIntensity is: 255\n"
                                                       "clip is: true\nrelative is: true\n"));
    QCOMPARE(result.ComponentType, Component::USHORT);
    QCOMPARE(result.Spacing, Percentiles().Spacing);
    QCOMPARE(result.Origin, Percentiles().Origin);
    QCOMPARE(result.Values[0], 0.0);
    // The line runs from 100 at 2.55 to 1100 at 252.45, a slope of 0.2499. The fraction is
    // dropped, not rounded: 2.55 becomes 2, and 500 gives 102.51, stored as 102.
    QCOMPARE(result.Values[60], 2.0);
    QCOMPARE(result.Values[5000], 102.0);
    QCOMPARE(result.Values[9900], 252.0);
    // 2000 would land at about 477 and is clamped to 255; likewise 0 would land near -22 and is
    // held at 0.
    QCOMPARE(result.Values[9990], 255.0);
  }

  void withoutRelativeOrClip()
  {
    Volume result;
    QVERIFY(this->Rescale({ "--no_relative" }, result));
    // Without the relative mapping the percentiles land on the output limits themselves, 100 at 0
    // and 1100 at 255.
    QCOMPARE(result.Values[60], 0.0);
    QCOMPARE(result.Values[9900], 255.0);
    QVERIFY(Contains(this->Host.GetStandardOutput(), "relative is: false\n"));
    QVERIFY(this->Rescale({ "--no_relative", "--no_clip" }, result));
    QVERIFY(Contains(this->Host.GetStandardOutput(), "clip is: false\n"));
    // Unclipped, 2000 maps to 1900 / 1000 * 255 = 484.5, well above the upper output intensity.
    QVERIFY2(result.Values[9990] > 400.0, std::to_string(result.Values[9990]).c_str());
    // 0 maps to -25.5 here, which unsigned voxels cannot hold; the expected value is 0 even with
    // clipping off, not a wrapped large number.
    QCOMPARE(result.Values[0], 0.0);
  }

  void failures()
  {
    // Earlier tests leave this file behind; without the removal, the check below that no output
    // exists would find the old one.
    QFile::remove(QString::fromStdString(Path("rescaled.nrrd")));
    QCOMPARE(RunTool(this->Host, { "--inputVolume", Path("percentiles.nrrd"), "--outputVolume", Path("rescaled.nrrd"),
                                   "--lowerPercentile", "0.5", "--upperPercentile", "0.5" }),
      1);
    const std::string errors = this->Host.GetStandardError();
    QVERIFY(Contains(errors, "ERROR: --upperPercentile must be greater than --lowerPercentile\n"));
    QVERIFY(errors.find("Writing Error:\n") > errors.find("ERROR: --upperPercentile"));
    QVERIFY(!QFile::exists(QString::fromStdString(Path("rescaled.nrrd"))));

    // A constant volume has no line through its percentiles.
    QVERIFY(WriteVolume(Path("constant.nrrd"), MakeVolume(Component::FLOAT, 5, 5, 5, { 42 })));
    QCOMPARE(
      RunTool(this->Host, { "--inputVolume", Path("constant.nrrd"), "--outputVolume", Path("constant-out.nrrd") }), 1);
    QVERIFY(!QFile::exists(QString::fromStdString(Path("constant-out.nrrd"))));

    // The eight lines come before the input is read, also when it fails.
    QCOMPARE(RunTool(this->Host, { "--inputVolume", Path("none.nrrd"), "--outputVolume", Path("none-out.nrrd") }), 1);
    QVERIFY(Contains(this->Host.GetStandardOutput(), "relative is: true\n"));
    QVERIFY(!QFile::exists(QString::fromStdString(Path("none-out.nrrd"))));
    // No output name is given. The tool does not check for that up front, so the failure only
    // shows at the writing step.
    QCOMPARE(RunTool(this->Host, { "--inputVolume", Path("percentiles.nrrd") }), 1);
    QVERIFY(Contains(this->Host.GetStandardError(), "Writing Error:\n"));
  }
};

// Supplies a main without a GUI application, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(GANTROIntensityNormalizeTest)
#include "GANTROIntensityNormalizeTest.moc"
