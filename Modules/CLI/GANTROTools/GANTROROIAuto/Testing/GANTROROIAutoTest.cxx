/*
 * Drives the GANTROROIAuto command-line tool through a host object shared by the tests and checks
 * exit codes, printed text and the files written. Most tests build a small synthetic volume, write
 * it to a temporary folder, run the tool on it and compare what they read back voxel by voxel; one
 * uses a real head image instead. Loading the tool comes first, since each later test runs it
 * through that same host. Printed text has to be read before the next run, because the host
 * reports on its latest one.
 */
#include "GANTROToolTestSupport.h"

#include <QFile>
#include <QtTest>

using namespace GANTROToolTest;

namespace
{
/// A box of value 100 over indices [from, to] on every axis of a cube of
/// 32 voxels of 1 mm, 0 around it.
Volume Box(Component type, unsigned long from, unsigned long to, double value = 100)
{
  // The bounds are inclusive at both ends, so Box(type, 8, 20) fills 13 planes per axis and
  // Box(type, 12, 12) a single voxel. The crop test relies on this when it computes the expected
  // size as to - from + 1.
  return ShapedVolume(type, 32, 32, 32, [=](unsigned long x, unsigned long y, unsigned long z) {
    const bool inside = x >= from && x <= to && y >= from && y <= to && z >= from && z <= to;
    return inside ? value : 0.0;
  });
}
} // namespace

class GANTROROIAutoTest : public ToolTest
{
  Q_OBJECT

public:
  GANTROROIAutoTest()
    : ToolTest("GANTROROIAuto")
  {
  }

private slots:
  // Qt Test calls this slot before the other tests and skips them all when it fails, so none runs
  // against a tool that was not loaded.
  void initTestCase() { QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str()); }

  void descriptionAndLogo()
  {
    // The check returns an empty string on success and otherwise the reason. It is kept in a named
    // variable so that the pointer given to QVERIFY2 stays valid while the message is printed.
    const std::string problem = CheckDescription(this->Host, "Foreground masking (GANTRO)", 11);
    QVERIFY2(problem.empty(), problem.c_str());
    // Copied before CheckLogo uses the same host, so the two searches below look at the
    // description.
    const std::string xml = this->Host.GetStandardOutput();
    QVERIFY(Contains(xml, "<category>Segmentation.Specialized</category>"));
    QVERIFY(Contains(xml, "<version>5.8.0</version>"));
    const std::string logo = CheckLogo(this->Host);
    QVERIFY2(logo.empty(), logo.c_str());
  }

  // Asks for the mask and the masked volume in one run, so that the two outputs can be checked
  // against each other as well as against the input.
  void masksARealHead()
  {
    const std::string mask = Path("head-mask.nrrd");
    const std::string output = Path("head-masked.nii.gz");
    QCOMPARE(
      RunTool(this->Host, { "--inputVolume", ExampleData("KmeansTest_T1UCharRaw.nii.gz"), "--outputROIMaskVolume", mask,
                            "--outputVolume", output, "--maskOutput", "--outputVolumePixelType", "uchar" }),
      0);
    Volume head;
    QVERIFY(ReadVolume(ExampleData("KmeansTest_T1UCharRaw.nii.gz"), head));
    Volume maskVolume;
    QVERIFY(ReadVolume(mask, maskVolume));
    QCOMPARE(maskVolume.ComponentType, Component::UCHAR);
    QCOMPARE(maskVolume.Size, head.Size);
    Volume masked;
    QVERIFY(ReadVolume(output, masked));
    QCOMPARE(masked.ComponentType, Component::UCHAR);
    // The loop gathers the number of mask voxels and the summed input intensity on each side of
    // the mask; the plausibility checks after it need all three totals.
    std::size_t inside = 0;
    double insideIntensity = 0;
    double outsideIntensity = 0;
    for (std::size_t i = 0; i < head.Values.size(); ++i)
    {
      // The mask has to hold exactly 0 and 1, because the next check uses it as a factor: a voxel
      // of 87 must come out as 87 under mask 1 and as 0 under mask 0.
      QVERIFY(maskVolume.Values[i] == 0 || maskVolume.Values[i] == 1);
      QCOMPARE(masked.Values[i], maskVolume.Values[i] * head.Values[i]);
      inside += maskVolume.Values[i] != 0 ? 1 : 0;
      (maskVolume.Values[i] != 0 ? insideIntensity : outsideIntensity) += head.Values[i];
    }
    // The head, not the background: a good part of the field of view, and
    // nearly all the image's signal.
    const double fraction = double(inside) / head.Values.size();
    // The bounds are deliberately wide: they reject a mask that is almost empty or fills almost
    // the whole image without fixing an exact voxel count. The count is converted to double before
    // the division, which would otherwise give 0 for a partial mask.
    QVERIFY2(fraction > 0.15 && fraction < 0.7, std::to_string(fraction).c_str());
    // With a total signal of 1000, a split of 900 inside and 100 outside would fail, as 900 is not
    // above 10 * 100; 950 against 50 passes.
    QVERIFY(insideIntensity > 10 * outsideIntensity);
    QCOMPARE(At(maskVolume, 0, 0, 0), 0.0);
  }

  void noOutputsWritesNothing()
  {
    QVERIFY(WriteVolume(Path("box.nrrd"), Box(Component::SHORT, 8, 20)));
    // Taken after the input is written, so that box.nrrd is in both listings. Hidden entries and
    // folders are included to catch temporary files left behind as well.
    const QStringList before = QDir(this->Folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden);
    QCOMPARE(RunTool(this->Host, { "--inputVolume", Path("box.nrrd"), "--closingSize", "0" }), 0);
    QCOMPARE(QDir(this->Folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden), before);
  }

  void outputIsTheInputWithoutMaskOrCrop()
  {
    // Without the flag the output is not masked, although the description's
    // default is true.
    const Volume input =
      ShapedVolume(Component::FLOAT, 32, 32, 32, [](unsigned long x, unsigned long y, unsigned long z) {
        // The box varies with x, from 108 to 120, so a shifted output would be noticed, and the
        // surroundings hold the fractional 3.7 to show how the conversion to integers treats
        // fractions.
        const bool inside = x >= 8 && x <= 20 && y >= 8 && y <= 20 && z >= 8 && z <= 20;
        return inside ? 100.0 + x : 3.7;
      });
    QVERIFY(WriteVolume(Path("in.nrrd"), input));
    Volume result;
    QVERIFY(this->RunAndRead({ "--inputVolume", Path("in.nrrd"), "--outputVolume", Path("plain.nrrd") },
      Path("plain.nrrd"), result));
    // The input is float and no pixel type is given, so this pins down short as the default type
    // of the output.
    QCOMPARE(result.ComponentType, Component::SHORT);
    QCOMPARE(result.Size, input.Size);
    for (std::size_t i = 0; i < input.Values.size(); ++i)
    {
      // Fractions are cut off, not rounded: 3.7 around the box must be written as 3, where
      // rounding would give 4. The cast to int does the same to the expected value.
      QCOMPARE(result.Values[i], double(static_cast<int>(input.Values[i])));
    }
  }

  // Qt Test calls this function to fill the table, then runs the test of the same name once for
  // each row. The rows cover an odd extent, an even one and the smallest possible one.
  void cropKeepsEveryPlaneOfTheRegion_data()
  {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("indices 10 to 20") << 10 << 20;
    QTest::newRow("indices 10 to 19") << 10 << 19;
    QTest::newRow("one plane") << 12 << 12;
  }

  void cropKeepsEveryPlaneOfTheRegion()
  {
    QFETCH(int, from);
    QFETCH(int, to);
    QVERIFY(WriteVolume(Path("crop-in.nrrd"), Box(Component::SHORT, from, to)));
    Volume result;
    QVERIFY2(this->RunAndRead({ "--inputVolume", Path("crop-in.nrrd"), "--outputVolume", Path("crop.nrrd"),
                                "--cropOutput", "--maskOutput", "--closingSize", "0" },
               Path("crop.nrrd"), result),
      this->Host.GetStandardError().c_str());
    // Both end planes count: 10 to 20 gives 11 voxels per axis, 10 to 19 gives 10, and 12 to 12
    // gives 1.
    const unsigned long size = static_cast<unsigned long>(to - from + 1);
    QCOMPARE(result.Size, (std::array<unsigned long, 3>{ { size, size, size } }));
    // A single background voxel in the result would show that the crop reached beyond the box.
    for (double value : result.Values)
    {
      QCOMPARE(value, 100.0);
    }
    // The crop must keep the region where it was in space: with voxels of 1 mm, first index 10
    // puts the new origin at 10 mm.
    QCOMPARE(result.Origin[0], double(from));
  }

  void narrowTypesHoldTheirEnds()
  {
    // 300 and -5 in unsigned 8 bits are 255 and 0, not 44 and 251.
    QVERIFY(WriteVolume(Path("wide.nrrd"),
      ShapedVolume(Component::SHORT, 16, 16, 16,
        [](unsigned long x, unsigned long, unsigned long) { return x < 8 ? 300.0 : -5.0; })));
    Volume result;
    QVERIFY(this->RunAndRead({ "--inputVolume", Path("wide.nrrd"), "--outputVolume", Path("wide-out.nrrd"),
                               "--outputVolumePixelType", "uchar" },
      Path("wide-out.nrrd"), result));
    QCOMPARE(result.ComponentType, Component::UCHAR);
    QCOMPARE(At(result, 0, 0, 0), 255.0);
    // Index 10 lies in the half with x >= 8, which holds -5, so this checks the lower end of the
    // range and the line before it the upper end.
    QCOMPARE(At(result, 10, 0, 0), 0.0);
  }

  void argumentsAndFailures()
  {
    QVERIFY(WriteVolume(Path("args.nrrd"), Box(Component::SHORT, 8, 20)));
    // A run without outputs still succeeds, so the deprecated flag is accepted and merely
    // announced.
    QCOMPARE(RunTool(this->Host, { "--inputVolume", Path("args.nrrd"), "--debugNumberOfThreads", "4" }), 0);
    QVERIFY(Contains(this->Host.GetStandardOutput(),
      "Long flag \"--debugNumberOfThreads\" is deprecated. Please use long flag \"--numberOfThreads\" instead. \n"));
    // The parser itself turns down a value outside the list of pixel types, hence its own error
    // text rather than one of the tool's.
    QCOMPARE(RunTool(this->Host, { "--inputVolume", Path("args.nrrd"), "--outputVolumePixelType", "double" }), 1);
    QVERIFY(Contains(this->Host.GetStandardError(), "PARSE ERROR:"));
    QCOMPARE(RunTool(this->Host, { "--outputVolume", Path("never.nrrd") }), 1);
    QVERIFY(Contains(this->Host.GetStandardError(), ": Missing required --inputVolume parameter\n"));
    QCOMPARE(RunTool(this->Host, { "--inputVolume", Path("missing.nrrd"), "--outputVolume", Path("never.nrrd") }), 1);
    // Both failed runs above named this output, so one check after them covers the two.
    QVERIFY(!QFile::exists(QString::fromStdString(Path("never.nrrd"))));
    // An output that cannot be written fails the run after the mask.
    QCOMPARE(RunTool(this->Host, { "--inputVolume", Path("args.nrrd"), "--outputROIMaskVolume", Path("args-mask.nrrd"),
                                   "--outputVolume", Path("no/folder/out.nrrd") }),
      1);
    // The mask is written before the volume, so it exists although the run as a whole returned 1.
    QVERIFY(QFile::exists(QString::fromStdString(Path("args-mask.nrrd"))));
    QVERIFY(Contains(this->Host.GetStandardError(), "exception caught"));
  }
};

// Supplies a main function with a core application and no GUI, so the test needs no display. The
// moc include after it is required because the Q_OBJECT class is defined in a source file, not in
// a header.
QTEST_GUILESS_MAIN(GANTROROIAutoTest)
#include "GANTROROIAutoTest.moc"
