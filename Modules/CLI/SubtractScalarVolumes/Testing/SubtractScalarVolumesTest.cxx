/*
 * Runs the subtraction tool in-process on small volumes and checks its description, voxel
 * arithmetic, progress output and refusal of a bad option. Qt Test calls initTestCase first, which
 * loads the tool into the Host that the other slots use. It then runs subtract and longRuns once
 * per row of the table built by the _data slot of the same name. The shared helpers report a
 * failure as text and success as an empty string, so the slots hand that text to QVERIFY2.
 */
#include "CLIToolTestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace CLIToolTest;

class SubtractScalarVolumesTest : public ToolTest
{
  Q_OBJECT

public:
  SubtractScalarVolumesTest()
    : ToolTest("SubtractScalarVolumes")
  {
  }

private slots:
  void initTestCase() { QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str()); }

  void description()
  {
    const std::string problem = CheckDescription(this->Host, "Subtract Scalar Volumes", 4);
    QVERIFY2(problem.empty(), problem.c_str());
  }

  void subtract_data()
  {
    QTest::addColumn<Component>("type");
    QTest::addColumn<std::vector<double>>("a");
    QTest::addColumn<std::vector<double>>("b");
    QTest::addColumn<std::vector<double>>("expected");
    // 10 - 20 is -10, which must come out as 0 and not wrap to 246. The three values repeat over
    // the six voxels of a 3 x 2 x 1 volume.
    QTest::newRow("uchar clamps at 0") << Component::UCHAR << std::vector<double>{ 10, 200, 7 }
                                       << std::vector<double>{ 20, 100, 7 } << std::vector<double>{ 0, 100, 0 };
    QTest::newRow("short clamps") << Component::SHORT << std::vector<double>{ -30000, 30000, 1 }
                                  << std::vector<double>{ 10000, -10000, 3 }
                                  << std::vector<double>{ -32768, 32767, -2 };
    QTest::newRow("float") << Component::FLOAT << std::vector<double>{ 1.5, -2, 0 } << std::vector<double>{ 0.25, 2, 0 }
                           << std::vector<double>{ 1.25, -4, 0 };
    // 4000000000 lies above the largest signed 32-bit value, so the first voxel needs the full
    // unsigned range.
    QTest::newRow("uint") << Component::UINT << std::vector<double>{ 4000000000.0, 5, 6 }
                          << std::vector<double>{ 1, 6, 6 } << std::vector<double>{ 3999999999.0, 0, 0 };
  }

  void subtract()
  {
    QFETCH(Component, type);
    QFETCH(std::vector<double>, a);
    QFETCH(std::vector<double>, b);
    QFETCH(std::vector<double>, expected);
    const std::string problem = this->CompareTwoVolumeRun(type, a, type, b, type, expected);
    QVERIFY2(problem.empty(), problem.c_str());
  }

  void longRuns_data()
  {
    this->AddLongRunRows({ Component::UCHAR, Component::CHAR, Component::USHORT, Component::SHORT, Component::UINT,
      Component::INT, Component::FLOAT, Component::DOUBLE });
  }

  // The -1 asks for the lowest value of the type where the difference is NaN. In these rows only
  // the NaN in a leads there, as infinity minus -infinity is infinity.
  void longRuns()
  {
    // Long enough for the runs of many voxels at a time and their ends.
    const std::string problem = this->CompareLongRunRow([](double x, double y) { return x - y; }, -1);
    QVERIFY2(problem.empty(), problem.c_str());
  }

  void progressAndRefusals()
  {
    QVERIFY(WriteVolume(Path("t.nrrd"), MakeVolume(Component::SHORT, 4, 4, 4, { 1, 2 })));
    QCOMPARE(RunTool(this->Host, { Path("t.nrrd"), Path("t.nrrd"), Path("t-out.nrrd") }), 0);
    QCOMPARE(StartedComments(this->Host.GetStandardOutput()),
      (std::vector<std::string>{ "Read Volume 1", "Read Volume 2", "Write Volume", "Subtracting" }));
    Volume zeros;
    QVERIFY(ReadVolume(Path("t-out.nrrd"), zeros));
    QCOMPARE(zeros.Values, std::vector<double>(64, 0.0));
    // No other step writes x.nrrd, so its absence shows that the refused run left no output.
    QCOMPARE(RunTool(this->Host, { "--order", "4", Path("t.nrrd"), Path("t.nrrd"), Path("x.nrrd") }), 1);
    QVERIFY(this->Host.GetStandardError().find("PARSE ERROR") != std::string::npos);
    QVERIFY(!QFile::exists(QString::fromStdString(Path("x.nrrd"))));
  }

  void realFiles()
  {
    for (const char* file : { "KmeansTest_T1UCharRaw.nii.gz", "BrainProtonDensitySliceShifted13x17y.nhdr" })
    {
      const std::string in = ExampleData(file);
      QCOMPARE(RunTool(this->Host, { "--order", "0", in, in, Path("real.nii") }), 0);
      Volume difference;
      QVERIFY(ReadVolume(Path("real.nii"), difference));
      // max_element returns the end iterator for an empty range, which must not be dereferenced,
      // so this check comes first.
      QVERIFY(!difference.Values.empty());
      QCOMPARE(*std::max_element(difference.Values.begin(), difference.Values.end()), 0.0);
    }
  }
};

QTEST_GUILESS_MAIN(SubtractScalarVolumesTest)
#include "SubtractScalarVolumesTest.moc"
