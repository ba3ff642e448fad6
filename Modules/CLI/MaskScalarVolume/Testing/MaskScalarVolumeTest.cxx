/*
 * Runs the MaskScalarVolume tool on small volumes written to disk and checks the exit code, the
 * output file and the printed progress. Qt Test calls the slots in order: the tool is loaded
 * first, and the other slots then use the same host. The table rows feed one slot that writes an
 * input and a mask, runs the tool and reads the result back. Further slots cover a mask on a
 * different grid, runs that must fail, and real example images.
 */
#include "CLIToolTestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace CLIToolTest;

class MaskScalarVolumeTest : public ToolTest
{
  Q_OBJECT

public:
  MaskScalarVolumeTest()
    : ToolTest("MaskScalarVolume")
  {
  }

private slots:
  // Qt Test runs this slot first and skips all the others when it fails, so none of them runs
  // without a loaded tool.
  void initTestCase() { QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str()); }

  void description()
  {
    const std::string problem = CheckDescription(this->Host, "Mask Scalar Volume", 5);
    QVERIFY2(problem.empty(), problem.c_str());
  }

  // Each row becomes one call of mask(). The column names and types must match the QFETCH lines
  // there exactly, or the fetch aborts the test.
  void mask_data()
  {
    QTest::addColumn<Component>("inputType");
    QTest::addColumn<Component>("maskType");
    QTest::addColumn<std::vector<double>>("mask");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<std::vector<double>>("expected");
    // Input voxels are 10, 20, 30, 40, 50, 60.
    QTest::newRow("defaults") << Component::SHORT << Component::UCHAR << std::vector<double>{ 1, 0, 1, 2, 1, 3 }
                              << QStringList() << std::vector<double>{ 10, 0, 30, 0, 50, 0 };
    // Voxels 1, 2 and 5 carry label 2 and keep 20, 30 and 60; the other three become -5.
    QTest::newRow("label 2, replace -5") << Component::FLOAT << Component::SHORT
                                         << std::vector<double>{ 1, 2, 2, 0, 1, 2 }
                                         << QStringList{ "-l", "2", "--replace", "-5" }
                                         << std::vector<double>{ -5, 20, 30, -5, -5, 60 };
    QTest::newRow("absent label") << Component::INT << Component::UCHAR << std::vector<double>{ 1, 1, 1, 1, 1, 1 }
                                  << QStringList{ "--label", "7", "-r", "9" }
                                  << std::vector<double>{ 9, 9, 9, 9, 9, 9 };
    // Label 0 is no request to keep the background: voxels whose mask is 0 are replaced as well,
    // so all six become 3.
    QTest::newRow("label 0 selects nothing")
      << Component::UCHAR << Component::UCHAR << std::vector<double>{ 0, 0, 1, 0, 0, 0 }
      << QStringList{ "--label", "0", "-r", "3" } << std::vector<double>{ 3, 3, 3, 3, 3, 3 };
    // The replacement is cast to the input's voxel type, so -1 becomes 255 in unsigned char.
    QTest::newRow("replace -1 on uchar wraps")
      << Component::UCHAR << Component::UCHAR << std::vector<double>{ 1, 0, 0, 0, 0, 1 } << QStringList{ "-r", "-1" }
      << std::vector<double>{ 10, 255, 255, 255, 255, 60 };
    // A label the input's type cannot hold is still told apart: 300 is not 44.
    QTest::newRow("label 300 beside uchar")
      << Component::UCHAR << Component::USHORT << std::vector<double>{ 300, 44, 300, 0, 0, 0 }
      << QStringList{ "-l", "300" } << std::vector<double>{ 10, 0, 30, 0, 0, 0 };
    // A float mask is read as 32-bit integers, which must not affect the double input voxels.
    QTest::newRow("double kept exactly") << Component::DOUBLE << Component::FLOAT
                                         << std::vector<double>{ 1, 1, 0, 0, 0, 0 } << QStringList()
                                         << std::vector<double>{ 10, 20, 0, 0, 0, 0 };
  }

  void mask()
  {
    QFETCH(Component, inputType);
    QFETCH(Component, maskType);
    QFETCH(std::vector<double>, mask);
    QFETCH(QStringList, options);
    QFETCH(std::vector<double>, expected);
    QVERIFY(WriteVolume(Path("in.nrrd"), MakeVolume(inputType, 3, 2, 1, { 10, 20, 30, 40, 50, 60 })));
    QVERIFY(WriteVolume(Path("mask.nrrd"), MakeVolume(maskType, 3, 2, 1, mask)));
    std::vector<std::string> arguments;
    for (const QString& option : options)
    {
      arguments.push_back(option.toStdString());
    }
    // The positional arguments follow the options in a fixed order: input, mask, output.
    arguments.insert(arguments.end(), { Path("in.nrrd"), Path("mask.nrrd"), Path("out.nrrd") });
    QCOMPARE(RunTool(this->Host, arguments), 0);
    Volume result;
    QVERIFY(ReadVolume(Path("out.nrrd"), result));
    // The output has the input's voxel type, whatever type the mask is stored in.
    QCOMPARE(result.ComponentType, inputType);
    QCOMPARE(result.Values, expected);
  }

  void maskOnAnotherGrid()
  {
    // A coarser mask (spacing 2) covering the first four input voxels along x.
    Volume mask = MakeVolume(Component::UCHAR, 2, 1, 1, { 1, 0 });
    // The mask centres lie at x = 0.5 and 2.5, so input voxels 0 and 1 fall in the mask voxel of
    // label 1, and 2 and 3 in that of label 0. Voxels 4 and 5 lie outside the mask and are
    // expected to be replaced too.
    mask.Spacing = { { 2, 1, 1 } };
    mask.Origin = { { 0.5, 0, 0 } };
    QVERIFY(WriteVolume(Path("in.nrrd"), MakeVolume(Component::SHORT, 6, 1, 1, { 1, 2, 3, 4, 5, 6 })));
    QVERIFY(WriteVolume(Path("coarse.nrrd"), mask));
    QCOMPARE(RunTool(this->Host, { Path("in.nrrd"), Path("coarse.nrrd"), Path("out.nrrd") }), 0);
    Volume result;
    QVERIFY(ReadVolume(Path("out.nrrd"), result));
    QCOMPARE(result.Values, (std::vector<double>{ 1, 2, 0, 0, 0, 0 }));
    // Writing is reported before masking because the writer starts first and then pulls its input
    // through the mask filter.
    QCOMPARE(StartedComments(this->Host.GetStandardOutput()),
      (std::vector<std::string>{ "Read Input Volume", "Read Mask Volume", "Resampling", "Write Volume", "Masking" }));
  }

  void failures()
  {
    QVERIFY(WriteVolume(Path("in.nrrd"), MakeVolume(Component::SHORT, 2, 2, 2, { 1 })));
    // Other slots write the same file name; a leftover would make the last check of this slot
    // fail.
    QFile::remove(QString::fromStdString(Path("out.nrrd")));
    QCOMPARE(RunTool(this->Host, { Path("in.nrrd"), Path("missing.nrrd"), Path("out.nrrd") }), 1);
    QVERIFY(this->Host.GetStandardError().find(": exception caught !") != std::string::npos);
    // "one" is not an integer, so the run ends while parsing the arguments, before a volume is
    // read.
    QCOMPARE(RunTool(this->Host, { "--label", "one", Path("in.nrrd"), Path("in.nrrd"), Path("out.nrrd") }), 1);
    QVERIFY(this->Host.GetStandardError().find("PARSE ERROR") != std::string::npos);
    QVERIFY(!QFile::exists(QString::fromStdString(Path("out.nrrd"))));
  }

  void realFiles()
  {
    const std::string nifti = ExampleData("KmeansTest_T1UCharRaw.nii.gz");
    const std::string labels = ExampleData("KmeansTest_T1KmeansPrelimSegmentation.nii.gz");
    Volume input, segmentation;
    QVERIFY(ReadVolume(nifti, input));
    QVERIFY(ReadVolume(labels, segmentation));
    QCOMPARE(RunTool(this->Host, { "-l", "2", nifti, labels, Path("real.nrrd") }), 0);
    Volume result;
    QVERIFY(ReadVolume(Path("real.nrrd"), result));
    QCOMPARE(result.Size, input.Size);
    // Checks every 37th voxel only, which keeps the loop short on a full-size image. The same
    // index is used in all three volumes, so they must share one grid.
    for (std::size_t i = 0; i < result.Values.size(); i += 37)
    {
      QCOMPARE(result.Values[i], segmentation.Values[i] == 2 ? input.Values[i] : 0.0);
    }
    const std::string nrrd = ExampleData("BrainProtonDensitySliceBorder20.nhdr");
    // One file serves as both image and mask; only the exit code is checked here.
    QCOMPARE(RunTool(this->Host, { nrrd, nrrd, Path("real2.nii") }), 0);
  }
};

QTEST_GUILESS_MAIN(MaskScalarVolumeTest)
#include "MaskScalarVolumeTest.moc"
