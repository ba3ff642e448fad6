/*
 * Runs the CheckerBoardFilter tool on small volumes written to the test's own files and compares
 * the voxels, messages and status that come back with values worked out by hand. RunTool gives the
 * status and the host keeps what the tool printed, so text checks must follow the run they speak
 * of and come before the next one. Most inputs are constant volumes, one value each, so an output
 * voxel tells by itself which input it was taken from.
 */
#include "CLIToolTestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace CLIToolTest;

class CheckerBoardFilterTest : public ToolTest
{
  Q_OBJECT

public:
  CheckerBoardFilterTest()
    : ToolTest("CheckerBoardFilter")
  {
  }

  /// Runs the tool on a volume of 1s and one of 2s and returns the output.
  std::vector<double> compose(unsigned long sx, unsigned long sy, unsigned long sz,
    const std::vector<std::string>& options)
  {
    // The two files differ in component type on purpose: the SHORT test on the output below then
    // shows that it takes the first volume's type. A failure in any step returns an empty vector,
    // which matches none of the expected results.
    if (!WriteVolume(Path("one.nrrd"), MakeVolume(Component::SHORT, sx, sy, sz, { 1 })) ||
        !WriteVolume(Path("two.nrrd"), MakeVolume(Component::FLOAT, sx, sy, sz, { 2 })))
      return {};
    std::vector<std::string> arguments = options;
    arguments.insert(arguments.end(), { Path("one.nrrd"), Path("two.nrrd"), Path("out.nrrd") });
    if (RunTool(this->Host, arguments) != 0)
      return {};
    Volume result;
    if (!ReadVolume(Path("out.nrrd"), result) || result.ComponentType != Component::SHORT)
      return {};
    return result.Values;
  }

private slots:
  void initTestCase() { QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str()); }

  void description()
  {
    const std::string problem = CheckDescription(this->Host, "CheckerBoard Filter", 4);
    QVERIFY2(problem.empty(), problem.c_str());
    QCOMPARE(RunTool(this->Host, { "--logo" }), 0);
    // rfind with position 0 looks at the start of the text alone, which makes this a prefix test.
    QVERIFY(this->Host.GetStandardOutput().rfind("LOGO\n33\n40\n3\n2196\n", 0) == 0);
  }

  void defaultPatternOnFourCube()
  {
    // The default pattern is 2,2,2, so each cell is 4 / 2 = 2 voxels wide. Cells whose indices add
    // up to an even number show the first volume: voxel (2,0,0) is in cell (1,0,0), sum 1, and
    // gives 2; voxel (2,2,0) is in cell (1,1,0), sum 2, and gives 1.
    const std::vector<double> out = compose(4, 4, 4, {});
    // Must come before the lookups: after a failed run the vector is empty and at() would index
    // past its end.
    QCOMPARE(out.size(), std::size_t(64));
    auto at = [&](int i, int j, int k) { return out[i + 4 * j + 16 * k]; };
    QCOMPARE(at(0, 0, 0), 1.0);
    QCOMPARE(at(2, 0, 0), 2.0);
    QCOMPARE(at(2, 2, 0), 1.0);
    QCOMPARE(at(2, 2, 2), 2.0);
    QCOMPARE(at(1, 1, 1), 1.0);
    // Both volumes lie on the same grid, so no resampling step runs between reading and composing.
    QCOMPARE(StartedComments(this->Host.GetStandardOutput()),
      (std::vector<std::string>{ "CheckerBoard Image Filter" }));
  }

  void patterns_data()
  {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<std::vector<double>>("expected");
    QTest::newRow("1,1,1") << "1,1,1" << std::vector<double>(10, 1);
    // The cell width is rounded down, 10 / 3 = 3, and the voxel left over starts a fourth cell:
    // index 9 / 3 = 3 is odd, so it shows the second volume.
    QTest::newRow("3 on 10 voxels") << "3,1,1" << std::vector<double>{ 1, 1, 1, 2, 2, 2, 1, 1, 1, 2 };
    // Here 10 / 4 = 2, and the last two voxels fall in cell 4, which is even and shows the first
    // volume.
    QTest::newRow("4 on 10 voxels") << "4,1,1" << std::vector<double>{ 1, 1, 2, 2, 1, 1, 2, 2, 1, 1 };
    QTest::newRow("2,1,1") << "2,1,1" << std::vector<double>{ 1, 1, 1, 1, 1, 2, 2, 2, 2, 2 };
    QTest::newRow("blanks and stray commas") << ",2, 1,,1," << std::vector<double>{ 1, 1, 1, 1, 1, 2, 2, 2, 2, 2 };
    // Counts after the third are not used, whatever they are.
    QTest::newRow("four counts") << "2,1,1,9" << std::vector<double>{ 1, 1, 1, 1, 1, 2, 2, 2, 2, 2 };
    // A 0 or a negative count is refused among the first three, as badPatterns shows, but not
    // after them.
    QTest::newRow("five counts") << "2,1,1,0,-5" << std::vector<double>{ 1, 1, 1, 1, 1, 2, 2, 2, 2, 2 };
  }

  void extraCountsAreEchoed()
  {
    QVERIFY(WriteVolume(Path("one.nrrd"), MakeVolume(Component::SHORT, 10, 1, 1, { 1 })));
    QCOMPARE(RunTool(this->Host,
               { "--echo", "--checkerPattern", "2,1,1,9", Path("one.nrrd"), Path("one.nrrd"), Path("extra.nrrd") }),
      0);
    // The echo prints the list as parsed, not the three counts used, with a comma and a blank
    // after the last one too.
    QVERIFY(this->Host.GetStandardOutput().find("    checkerPattern: 2, 1, 1, 9, \n") != std::string::npos);
  }

  void patterns()
  {
    QFETCH(QString, pattern);
    QFETCH(std::vector<double>, expected);
    // With one voxel along the second and third axes, their counts can be nothing but 1.
    QCOMPARE(compose(10, 1, 1, { "--checkerPattern", pattern.toStdString() }), expected);
  }

  void lastPatternWins()
  {
    // A repeated flag replaces the earlier list. Were the lists joined, 5,1,1 would lead and the
    // output would change every two voxels.
    QCOMPARE(compose(10, 1, 1, { "--checkerPattern", "5,1,1", "--checkerPattern", "1,1,1" }),
      std::vector<double>(10, 1));
  }

  void badPatterns_data()
  {
    // The first three rows leave fewer than three counts; the others have three, with the first
    // outside 1 to 10.
    QTest::addColumn<QString>("pattern");
    QTest::newRow("two counts") << "2,2";
    QTest::newRow("empty") << "";
    QTest::newRow("commas only") << ",,,";
    QTest::newRow("zero") << "0,1,1";
    QTest::newRow("negative") << "-2,1,1";
    QTest::newRow("more than voxels") << "11,1,1";
  }

  void badPatterns()
  {
    QFETCH(QString, pattern);
    QVERIFY(WriteVolume(Path("one.nrrd"), MakeVolume(Component::SHORT, 10, 1, 1, { 1 })));
    // A file left by an earlier row would defeat the check that this run wrote none.
    QFile::remove(QString::fromStdString(Path("bad.nrrd")));
    QCOMPARE(RunTool(this->Host,
               { "--checkerPattern", pattern.toStdString(), Path("one.nrrd"), Path("one.nrrd"), Path("bad.nrrd") }),
      1);
    QVERIFY(this->Host.GetStandardError().find("checkerPattern") != std::string::npos);
    QVERIFY(!QFile::exists(QString::fromStdString(Path("bad.nrrd"))));
  }

  void secondVolumeResampled()
  {
    // A second volume covering only the first half of the first one.
    QVERIFY(WriteVolume(Path("one.nrrd"), MakeVolume(Component::UCHAR, 4, 1, 1, { 5 })));
    QVERIFY(WriteVolume(Path("half.nrrd"), MakeVolume(Component::UCHAR, 2, 1, 1, { 7 })));
    QCOMPARE(RunTool(this->Host, { "--checkerPattern", "4,1,1", Path("one.nrrd"), Path("half.nrrd"), Path("o.nrrd") }),
      0);
    Volume result;
    QVERIFY(ReadVolume(Path("o.nrrd"), result));
    // Four cells of one voxel each: voxels 0 and 2 show the first volume, voxel 1 the 7 of the
    // second, and voxel 3 lies beyond the second volume's two voxels and gets 0.
    QCOMPARE(result.Values, (std::vector<double>{ 5, 7, 5, 0 }));
  }

  void secondVolumeHeldInTheFirstOnesType()
  {
    // The second volume is read in the first one's type: values it cannot
    // hold become the nearest it holds (a float 300 read as unsigned char
    // was 44, -1 was 255).
    QVERIFY(WriteVolume(Path("one.nrrd"), MakeVolume(Component::UCHAR, 4, 1, 1, { 5 })));
    QVERIFY(WriteVolume(Path("wide.nrrd"), MakeVolume(Component::FLOAT, 4, 1, 1, { 300, -1, 7.5, 1e20 })));
    QCOMPARE(RunTool(this->Host, { "--checkerPattern", "4,1,1", Path("one.nrrd"), Path("wide.nrrd"), Path("o.nrrd") }),
      0);
    Volume result;
    QVERIFY(ReadVolume(Path("o.nrrd"), result));
    QCOMPARE(result.ComponentType, Component::UCHAR);
    // Voxels 1 and 3 show the second volume: -1 has become 0 and 1e20 has become 255.
    QCOMPARE(result.Values, (std::vector<double>{ 5, 0, 5, 255 }));
  }

  void echoAndFailures()
  {
    QVERIFY(WriteVolume(Path("one.nrrd"), MakeVolume(Component::SHORT, 4, 4, 4, { 1 })));
    QCOMPARE(RunTool(this->Host, { "--echo", Path("one.nrrd"), Path("one.nrrd"), Path("e.nrrd") }), 0);
    // The command line is parsed in the entry point and again in DoIt, and each parse echoes it.
    QVERIFY(EchoedTwice(this->Host.GetStandardOutput(),
      "Command Line Arguments\n    checkerPattern: 2, 2, 2, \n    inputVolume1: "));
    QCOMPARE(RunTool(this->Host, { Path("one.nrrd"), Path("missing.nrrd"), Path("x.nrrd") }), 1);
    QVERIFY(this->Host.GetStandardError().find(": exception caught !") != std::string::npos);
  }

  void realFiles()
  {
    const std::string nifti = ExampleData("KmeansTest_T1UCharRaw.nii.gz");
    const std::string nrrd = ExampleData("BrainProtonDensitySliceBorder20.nhdr");
    QCOMPARE(RunTool(this->Host, { "--checkerPattern", "2,2,1", nifti, nifti, Path("real.nrrd") }), 0);
    Volume original, result;
    QVERIFY(ReadVolume(nifti, original));
    QVERIFY(ReadVolume(Path("real.nrrd"), result));
    QCOMPARE(result.Size, original.Size);
    QCOMPARE(RunTool(this->Host, { "--checkerPattern", "2,2,1", nrrd, nifti, Path("real2.nii") }), 0);
    QVERIFY(ReadVolume(Path("real2.nii"), result));
    QVERIFY(ReadVolume(nrrd, original));
    QCOMPARE(result.Size, original.Size);
    // Voxel 0 lies in cell (0,0,0), which shows the first volume, so it must equal that file's
    // voxel whatever resampling did to the second.
    QCOMPARE(result.Values[0], original.Values[0]);
  }
};

// Supplies a main without a GUI application, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(CheckerBoardFilterTest)
#include "CheckerBoardFilterTest.moc"
