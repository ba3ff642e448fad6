/*
 * Tests the multiplication tool at two levels: the functor alone, and whole runs that write input
 * volumes to files, run the loaded tool and compare what it wrote. The runs share one tool host,
 * which initTestCase must load first. Slots ending in _data fill a table that Qt replays row by
 * row into the slot of the same name. The expected values rest on two rules: products are limited
 * to the output type's range, and 8 and 16-bit unsigned inputs give a wider signed output.
 */
#include "CLIToolTestSupport.h"

#include "itkConstrainedValueMultiplicationImageFilter.h"

#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using namespace CLIToolTest;

class MultiplyScalarVolumesTest : public ToolTest
{
  Q_OBJECT

public:
  MultiplyScalarVolumesTest()
    : ToolTest("MultiplyScalarVolumes")
  {
  }

private slots:
  // Qt runs this slot before the others and skips them if it fails, so no later slot meets a host
  // without a tool.
  void initTestCase() { QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str()); }

  void description()
  {
    const std::string problem = CheckDescription(this->Host, "Multiply Scalar Volumes", 4);
    QVERIFY2(problem.empty(), problem.c_str());
  }

  void functor()
  {
    const double maxFloat = std::numeric_limits<float>::max();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    tarnel_itk::Functor::ConstrainedValueMultiplication<double, double, float> toFloat;
    // 1e30 * 1e30 is 1e60, far above the largest float (about 3.4e38).
    QCOMPARE(double(toFloat(1e30, 1e30)), maxFloat);
    QCOMPARE(double(toFloat(nan, 1)), maxFloat);
    QCOMPARE(double(toFloat(-inf, 2)), -maxFloat);
    // Infinity times zero is NaN, which fails the functor's "less than the largest" test and so
    // gives the largest value.
    QCOMPARE(double(toFloat(inf, 0)), maxFloat);
    tarnel_itk::Functor::ConstrainedValueMultiplication<long, long, long> toLong;
    // Voxels of 64 bits take the functor's double path: 2^32 * 2^32 is 2^64, above the range of a
    // 64-bit long.
    QCOMPARE(toLong(4294967296L, 4294967296L), std::numeric_limits<long>::max());
    QCOMPARE(toLong(-4294967296L, 4294967296L), std::numeric_limits<long>::min());
    tarnel_itk::Functor::ConstrainedValueMultiplication<char, char, char> toChar;
    QCOMPARE(int(toChar(20, 10)), 127);
    QCOMPARE(int(toChar(-128, -1)), 127);
    tarnel_itk::Functor::ConstrainedValueMultiplication<int, int, int> toInt;
    // The product is 2^32, whose low 32 bits are all zero; the functor limits it only because it
    // multiplies in 64 bits.
    QCOMPARE(toInt(65536, 65536), 2147483647);
  }

  void multiply_data()
  {
    QTest::addColumn<Component>("first");
    QTest::addColumn<std::vector<double>>("a");
    QTest::addColumn<Component>("second");
    QTest::addColumn<std::vector<double>>("b");
    QTest::addColumn<Component>("output");
    QTest::addColumn<std::vector<double>>("expected");
    QTest::newRow("char") << Component::CHAR << std::vector<double>{ 20, -128, 3 } << Component::CHAR
                          << std::vector<double>{ 10, -1, -4 } << Component::CHAR
                          << std::vector<double>{ 127, 127, -12 };
    QTest::newRow("short") << Component::SHORT << std::vector<double>{ 300, -300, 2 } << Component::SHORT
                           << std::vector<double>{ 200, 200, 3 } << Component::SHORT
                           << std::vector<double>{ 32767, -32768, 6 };
    QTest::newRow("int") << Component::INT << std::vector<double>{ 65536, 2, -3 } << Component::INT
                         << std::vector<double>{ 65536, 3, 5 } << Component::INT
                         << std::vector<double>{ 2147483647, 6, -15 };
    QTest::newRow("uchar keeps its upper half")
      << Component::UCHAR << std::vector<double>{ 200, 255, 2 } << Component::UCHAR << std::vector<double>{ 1, 2, 3 }
      << Component::SHORT << std::vector<double>{ 200, 510, 6 };
    QTest::newRow("ushort") << Component::USHORT << std::vector<double>{ 60000, 2, 0 } << Component::USHORT
                            << std::vector<double>{ 2, 3, 9 } << Component::INT << std::vector<double>{ 120000, 6, 0 };
    // The second volume is read in the first one's type, which cuts off fractions: 1.9, -2.5 and
    // 0.2 become 1, -2 and 0, so the products are 2, -6 and 0.
    QTest::newRow("float second read as char")
      << Component::CHAR << std::vector<double>{ 2, 3, 4 } << Component::FLOAT << std::vector<double>{ 1.9, -2.5, 0.2 }
      << Component::CHAR << std::vector<double>{ 2, -6, 0 };
    // 1e200 * 1e200 overflows to infinity even in double, and is limited to the largest double.
    QTest::newRow("double") << Component::DOUBLE << std::vector<double>{ 1e200, 0.5, -3 } << Component::DOUBLE
                            << std::vector<double>{ 1e200, 0.5, 2 } << Component::DOUBLE
                            << std::vector<double>{ 1.7976931348623157e308, 0.25, -6 };
  }

  void multiply()
  {
    QFETCH(Component, first);
    QFETCH(std::vector<double>, a);
    QFETCH(Component, second);
    QFETCH(std::vector<double>, b);
    QFETCH(Component, output);
    QFETCH(std::vector<double>, expected);
    const std::string problem = this->CompareTwoVolumeRun(first, a, second, b, output, expected);
    QVERIFY2(problem.empty(), problem.c_str());
  }

  void longRuns_data()
  {
    // The pairs match the tool's widening of unsigned types: unsigned char gives short, unsigned
    // short gives int.
    this->AddLongRunRows({ Component::UCHAR, Component::CHAR, Component::SHORT, Component::USHORT, Component::INT,
                           Component::FLOAT, Component::DOUBLE },
      { { Component::UCHAR, Component::SHORT }, { Component::USHORT, Component::INT } });
  }

  void longRuns()
  {
    // Long enough for the runs of many voxels at a time and their ends.
    const std::string problem = this->CompareLongRunRow([](double x, double y) { return x * y; }, 1);
    QVERIFY2(problem.empty(), problem.c_str());
  }

  void outsideSecondVolumeIsZero()
  {
    // The second volume covers only the first two voxels of the first. Resampling fills the rest
    // with 0, so 4 and 5 are multiplied by 0.
    Volume a = MakeVolume(Component::FLOAT, 4, 1, 1, { 2, 3, 4, 5 });
    Volume b = MakeVolume(Component::FLOAT, 2, 1, 1, { 10, 10 });
    QVERIFY(WriteVolume(Path("pa.nrrd"), a));
    QVERIFY(WriteVolume(Path("pb.nrrd"), b));
    QCOMPARE(RunTool(this->Host, { Path("pa.nrrd"), Path("pb.nrrd"), Path("p.nrrd") }), 0);
    Volume result;
    QVERIFY(ReadVolume(Path("p.nrrd"), result));
    QCOMPARE(result.Values, (std::vector<double>{ 20, 30, 0, 0 }));
    QCOMPARE(StartedComments(this->Host.GetStandardOutput()),
      (std::vector<std::string>{ "Read Volume 1", "Read Volume 2", "Resampling", "Write Volume", "Multiplying" }));
    // This is the name given in the filter's itkTypeMacro, so a change there must be repeated
    // here.
    QVERIFY(this->Host.GetStandardOutput().find(
              "<filter-name>ConstrainedValueMultiplicationImageFilter</filter-name>") != std::string::npos);
  }

  void refusals()
  {
    QVERIFY(WriteVolume(Path("r.nrrd"), MakeVolume(Component::SHORT, 2, 2, 2, { 1 })));
    QCOMPARE(RunTool(this->Host, { "--order", "4", Path("r.nrrd"), Path("r.nrrd"), Path("x.nrrd") }), 1);
    QCOMPARE(RunTool(this->Host, { Path("r.nrrd"), Path("missing.nrrd"), Path("x.nrrd") }), 1);
    QVERIFY(this->Host.GetStandardError().find(": exception caught !") != std::string::npos);
    // Both refused runs name the same output, so one check covers them.
    QVERIFY(!QFile::exists(QString::fromStdString(Path("x.nrrd"))));
  }

  void realFiles()
  {
    for (const char* file : { "KmeansTest_T1UCharRaw.nii.gz", "BrainProtonDensitySliceBorder20.nhdr" })
    {
      const std::string in = ExampleData(file);
      Volume original;
      QVERIFY(ReadVolume(in, original));
      QCOMPARE(RunTool(this->Host, { "--order", "0", in, in, Path("real.nrrd") }), 0);
      Volume product;
      QVERIFY(ReadVolume(Path("real.nrrd"), product));
      QCOMPARE(product.Size, original.Size);
      // 8-bit volumes are multiplied as 16-bit signed values.
      QCOMPARE(product.ComponentType, Component::SHORT);
      for (std::size_t i = 0; i < product.Values.size(); i += 101)
      {
        // A square is never negative, so only the upper limit matters: 181 * 181 = 32761 is kept,
        // 182 * 182 = 33124 becomes 32767.
        QCOMPARE(product.Values[i], std::min(32767.0, original.Values[i] * original.Values[i]));
      }
    }
  }
};

QTEST_GUILESS_MAIN(MultiplyScalarVolumesTest)
#include "MultiplyScalarVolumesTest.moc"
