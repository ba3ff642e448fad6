/*
 * Runs the threshold tool on small volumes whose voxels are listed in the test, reads the result
 * back and compares it with the values expected by hand. The tool is loaded once and the same host
 * then serves every run, so each test checks exit status, captured output and files straight after
 * its own run. Most of the behaviour is pinned by a table that covers the three threshold types,
 * rounding of bounds on integer volumes, special float values and negation. The remaining tests
 * cover progress output, refused command lines, the parameter echo and two example images.
 */
#include "CLIToolTestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace CLIToolTest;

namespace
{
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// Element-wise equality that also lets NaN match NaN. Plain vector comparison would fail on rows
// that expect NaN in the output, because NaN never equals itself.
bool sameValues(const std::vector<double>& a, const std::vector<double>& b)
{
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
  {
    if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i]))))
      return false;
  }
  return true;
}

QString describe(const std::vector<double>& values)
{
  QStringList texts;
  for (double value : values)
    texts << QString::number(value);
  return texts.join(", ");
}
} // namespace

class ThresholdScalarVolumeTest : public ToolTest
{
  Q_OBJECT

public:
  ThresholdScalarVolumeTest()
    : ToolTest("ThresholdScalarVolume")
  {
  }

private slots:
  // QtTest runs this before the other slots and skips them if it fails, so they can rely on a
  // loaded host.
  void initTestCase() { QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str()); }

  void description()
  {
    const std::string problem = CheckDescription(this->Host, "Threshold Scalar Volume", 8);
    QVERIFY2(problem.empty(), problem.c_str());
  }

  void threshold_data()
  {
    QTest::addColumn<Component>("type");
    QTest::addColumn<std::vector<double>>("input");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<std::vector<double>>("expected");
    const std::vector<double> ramp{ 0, 1, 100, 200, 201, 255 };
    // With no options the range is 1 to 200 with both ends kept, so 200 stays and 201 becomes the
    // outside value 0.
    QTest::newRow("defaults: outside 1..200")
      << Component::UCHAR << ramp << QStringList() << std::vector<double>{ 0, 1, 100, 200, 0, 0 };
    QTest::newRow("lower equals upper") << Component::SHORT << ramp
                                        << QStringList{ "-l", "100", "-u", "100", "-v", "-1" }
                                        << std::vector<double>{ -1, -1, 100, -1, -1, -1 };
    // The type names the side that is replaced: Below replaces values under t and Above replaces
    // values over t. The value t itself is kept in both.
    QTest::newRow("below keeps from t up")
      << Component::INT << ramp << QStringList{ "--thresholdtype", "Below", "-t", "200" }
      << std::vector<double>{ 0, 0, 0, 200, 201, 255 };
    QTest::newRow("above keeps up to t") << Component::INT << ramp
                                         << QStringList{ "--thresholdtype", "Above", "-t", "200", "-v", "7" }
                                         << std::vector<double>{ 0, 1, 100, 200, 7, 7 };
    // Lower 9 above upper 2 is an error for the default type (see failures_data), but here the run
    // must succeed, since only the threshold value counts. No -t is given, so its default decides
    // that 100 goes and 200 stays.
    QTest::newRow("below ignores lower > upper")
      << Component::UCHAR << ramp << QStringList{ "--thresholdtype", "Below", "-l", "9", "-u", "2" }
      << std::vector<double>{ 0, 0, 0, 200, 201, 255 };
    // The lower bound rounds up and the upper bound down: 1.9 becomes 2, which drops the voxel 1,
    // and 200.9 becomes 200, which still drops 201. The outside value -0.7 is written as 0.
    QTest::newRow("fractional bounds round inwards on integers")
      << Component::SHORT << ramp << QStringList{ "-l", "1.9", "-u", "200.9", "-v", "-0.7" }
      << std::vector<double>{ 0, 0, 100, 200, 0, 0 };
    const std::vector<double> around{ 62, 63, 64, 65 };
    QTest::newRow("63.5 to 254 on unsigned char keeps 64 and 65")
      << Component::UCHAR << around << QStringList{ "-l", "63.5", "-u", "254", "-v", "9" }
      << std::vector<double>{ 9, 9, 64, 65 };
    QTest::newRow("below 63.5 keeps from 64 up")
      << Component::INT << around << QStringList{ "--thresholdtype", "Below", "-t", "63.5", "-v", "9" }
      << std::vector<double>{ 9, 9, 64, 65 };
    QTest::newRow("above 63.5 keeps up to 63")
      << Component::USHORT << around << QStringList{ "--thresholdtype", "Above", "-t", "63.5", "-v", "9" }
      << std::vector<double>{ 62, 63, 9, 9 };
    // Rounding goes by floor and ceiling, not towards zero: -64.5..-62.5 becomes -64..-63.
    // Truncating -62.5 to -62 would let the last voxel through.
    QTest::newRow("negative fractions round inwards")
      << Component::SHORT << std::vector<double>{ -65, -64, -63, -62 } << QStringList{ "-l", "-64.5", "-u", "-62.5" }
      << std::vector<double>{ 0, -64, -63, 0 };
    // Rounding inwards gives 64..63, an empty range. That must replace every voxel and not be
    // reported as lower above upper, because the bounds as given are in order.
    QTest::newRow("no whole number in the range: none pass")
      << Component::UCHAR << around << QStringList{ "-l", "63.2", "-u", "63.8", "-v", "9" }
      << std::vector<double>{ 9, 9, 9, 9 };
    // A threshold of 300 must not simply be clamped to 255, or the voxel 255 would pass.
    QTest::newRow("below a value above the type: none pass")
      << Component::UCHAR << std::vector<double>{ 0, 255 } << QStringList{ "--thresholdtype", "Below", "-t", "300" }
      << std::vector<double>{ 0, 0 };
    QTest::newRow("negate with no whole number in the range keeps all")
      << Component::UCHAR << around << QStringList{ "-n", "-l", "63.2", "-u", "63.8", "-v", "9" } << around;
    QTest::newRow("negate keeps the voxels outside a fractional range")
      << Component::UCHAR << around << QStringList{ "-n", "-l", "62.5", "-u", "64.5", "-v", "9" }
      << std::vector<double>{ 62, 9, 9, 65 };
    QTest::newRow("values beyond the type clamp")
      << Component::UCHAR << ramp << QStringList{ "-l", "-50", "-u", "1000", "-v", "300" } << ramp;
    // Positive infinity is above -1e38 and still has to be replaced; only finite values can pass.
    QTest::newRow("float NaN and infinities never pass")
      << Component::FLOAT << std::vector<double>{ NaN, Inf, -Inf, 5, 1024, -2048 }
      << QStringList{ "--thresholdtype", "Below", "-t", "-1e38" } << std::vector<double>{ 0, 0, 0, 5, 1024, -2048 };
    // The threshold acts as a single-precision number. The float nearest 0.1 is slightly larger
    // than the double 0.1, so that voxel falls below it and becomes 0.
    QTest::newRow("double 0.1 is not single 0.1")
      << Component::DOUBLE << std::vector<double>{ 0.1, 0.2 } << QStringList{ "--thresholdtype", "Below", "-t", "0.1" }
      << std::vector<double>{ 0, 0.2 };
    // Negation swaps the roles: voxels in 1..200 get the outside value, and those outside the
    // range keep their own, including -5.
    QTest::newRow("negate defaults") << Component::SHORT << std::vector<double>{ 0, 1, 100, 200, 201, -5 }
                                     << QStringList{ "-n" } << std::vector<double>{ 0, 0, 0, 0, 201, -5 };
    QTest::newRow("negate above") << Component::SHORT << std::vector<double>{ 0, 1, 100, 200, 201, -5 }
                                  << QStringList{ "--negate", "--thresholdtype", "Above", "-t", "100", "-v", "9" }
                                  << std::vector<double>{ 9, 9, 9, 200, 201, 9 };
    QTest::newRow("negate below") << Component::SHORT << std::vector<double>{ 0, 1, 100, 200, 201, -5 }
                                  << QStringList{ "-n", "--thresholdtype", "Below", "-t", "100", "-v", "9" }
                                  << std::vector<double>{ 0, 1, 9, 9, 9, -5 };
    // Zero lies inside -3..3, so it must become 50 like its neighbours, although 0 is also the
    // default outside value.
    QTest::newRow("negate with zero inside")
      << Component::SHORT << std::vector<double>{ 0, -3, 3, 10 }
      << QStringList{ "-n", "-l", "-3", "-u", "3", "-v", "50" } << std::vector<double>{ 50, 50, 50, 10 };
    // Floats near 3e7 are 2 apart, so 3e7 + 2 is the very next value after the bound. Both must
    // count as inside and be replaced.
    QTest::newRow("negate large float bound")
      << Component::FLOAT << std::vector<double>{ 3e7, 3e7 + 2, 1e7 }
      << QStringList{ "-n", "--thresholdtype", "Below", "-t", "3e7", "-v", "-1" } << std::vector<double>{ -1, -1, 1e7 };
    QTest::newRow("negate whole integer range")
      << Component::UCHAR << std::vector<double>{ 0, 7, 255 } << QStringList{ "-n", "-l", "0", "-u", "255", "-v", "9" }
      << std::vector<double>{ 9, 9, 9 };
    // NaN is never inside the range, so negation leaves it alone, whereas without negation it is
    // replaced.
    QTest::newRow("negate float keeps NaN") << Component::FLOAT << std::vector<double>{ NaN, 1, 300 }
                                            << QStringList{ "-n" } << std::vector<double>{ NaN, 0, 300 };
  }

  void threshold()
  {
    QFETCH(Component, type);
    QFETCH(std::vector<double>, input);
    QFETCH(QStringList, options);
    QFETCH(std::vector<double>, expected);
    // One row of voxels, so that the values read back line up with the expected list by index.
    QVERIFY(WriteVolume(Path("in.nrrd"), MakeVolume(type, static_cast<unsigned long>(input.size()), 1, 1, input)));
    std::vector<std::string> arguments;
    for (const QString& option : options)
    {
      arguments.push_back(option.toStdString());
    }
    arguments.push_back(Path("in.nrrd"));
    arguments.push_back(Path("out.nrrd"));
    QCOMPARE(RunTool(this->Host, arguments), 0);
    Volume result;
    QVERIFY(ReadVolume(Path("out.nrrd"), result));
    // The output must keep the input's component type; comparing the values as doubles would not
    // reveal a change.
    QCOMPARE(result.ComponentType, type);
    QVERIFY2(sameValues(result.Values, expected), qPrintable(describe(result.Values)));
  }

  void progressTags()
  {
    QVERIFY(WriteVolume(Path("t.nrrd"), MakeVolume(Component::SHORT, 4, 4, 4, { 1, 2 })));
    QCOMPARE(RunTool(this->Host, { Path("t.nrrd"), Path("t-out.nrrd") }), 0);
    // The list is in order of starting: here the write starts before the read and the
    // thresholding, while with -n it comes last, after two extra steps.
    QCOMPARE(StartedComments(this->Host.GetStandardOutput()),
      (std::vector<std::string>{ "Write Volume", "Read Volume", "Threshold image" }));
    QCOMPARE(RunTool(this->Host, { "-n", Path("t.nrrd"), Path("t-out.nrrd") }), 0);
    QCOMPARE(StartedComments(this->Host.GetStandardOutput()),
      (std::vector<std::string>{ "Read Volume", "Threshold image", "Relabel image", "Negate threshold",
        "Write Volume" }));
  }

  void failures_data()
  {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("text");
    // Words starting with @ are placeholders that Arguments() turns into paths before the run.
    QTest::newRow("lower above upper") << QStringList{ "-l", "9", "-u", "2", "@in", "@out" }
                                       << "Lower threshold cannot be greater than upper threshold.";
    QTest::newRow("unknown type") << QStringList{ "--thresholdtype", "Inside", "@in", "@out" }
                                  << "does not meet constraint";
    QTest::newRow("not a number") << QStringList{ "-t", "abc", "@in", "@out" } << "PARSE ERROR";
    QTest::newRow("one volume") << QStringList{ "@in" } << "PARSE ERROR";
    QTest::newRow("missing input") << QStringList{ "@missing", "@out" } << ": exception caught !";
  }

  void failures()
  {
    QFETCH(QStringList, arguments);
    QFETCH(QString, text);
    QVERIFY(WriteVolume(Path("in.nrrd"), MakeVolume(Component::UCHAR, 2, 2, 2, { 1 })));
    // The threshold rows write to this same name, so a leftover file would make the final check
    // fail for the wrong reason.
    QFile::remove(QString::fromStdString(Path("out.nrrd")));
    const std::vector<std::string> words = this->Arguments(arguments);
    QCOMPARE(RunTool(this->Host, words), 1);
    QVERIFY2(this->Host.GetStandardError().find(text.toStdString()) != std::string::npos,
      this->Host.GetStandardError().c_str());
    QVERIFY(!QFile::exists(QString::fromStdString(Path("out.nrrd"))));
  }

  void echoTwice()
  {
    QVERIFY(WriteVolume(Path("e.nrrd"), MakeVolume(Component::UCHAR, 2, 2, 2, { 1 })));
    // Only the threshold value is set, so the other lines of the echo pin the tool's defaults,
    // such as the range 1 to 200.
    QCOMPARE(RunTool(this->Host, { "--echo", "-t", "128.5", Path("e.nrrd"), Path("e-out.nrrd") }), 0);
    QVERIFY(EchoedTwice(this->Host.GetStandardOutput(),
      "    ThresholdType: Outside\n    ThresholdValue: 128.5\n    Lower: 1\n    Upper: 200\n"
      "    OutsideValue: 0\n    Negate: 0\n    echoSwitch: 1\n"));
  }

  void realFiles()
  {
    for (const char* file : { "KmeansTest_T1UCharRaw.nii.gz", "BrainProtonDensitySliceBorder20.nhdr" })
    {
      const std::string in = ExampleData(file);
      Volume original;
      QVERIFY(ReadVolume(in, original));
      QCOMPARE(RunTool(this->Host, { "-l", "50", "-u", "150", in, Path("real.nii.gz") }), 0);
      Volume result;
      QVERIFY(ReadVolume(Path("real.nii.gz"), result));
      // Equal sizes also keep the index into the original's values within range in the loop below.
      QCOMPARE(result.Size, original.Size);
      // Checking one voxel in 53 keeps the number of comparisons on whole images down.
      for (std::size_t i = 0; i < result.Values.size(); i += 53)
      {
        const double v = original.Values[i];
        QCOMPARE(result.Values[i], v >= 50 && v <= 150 ? v : 0.0);
      }
    }
  }
};

QTEST_GUILESS_MAIN(ThresholdScalarVolumeTest)
#include "ThresholdScalarVolumeTest.moc"
