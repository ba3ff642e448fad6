/*
 * Runs the resize tool on volumes on disk, then checks its exit code, its messages and the voxel
 * type, grid and voxel values of the file it writes. Qt Test calls initTestCase first to load the
 * tool into Host, which the other slots share and whose captured streams they read after a run. A
 * slot whose name ends in _data fills a table, and the slot of the same name without that ending
 * runs once per row.
 */
#include "GANTROToolTestSupport.h"

#include <QFile>
#include <QtTest>

using namespace GANTROToolTest;

class GANTROResizeTest : public ToolTest
{
  Q_OBJECT

public:
  GANTROResizeTest()
    : ToolTest("GANTROResize")
  {
  }

private slots:
  // A failure here makes Qt Test skip the remaining slots, so none of them runs on a tool that did
  // not load.
  void initTestCase() { QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str()); }

  void descriptionAndLogo()
  {
    // An empty text means success; the local keeps the text alive while the macro reports it
    // through c_str().
    const std::string problem = CheckDescription(this->Host, "Resize Image (GANTRO)", 4);
    QVERIFY2(problem.empty(), problem.c_str());
    const std::string logo = CheckLogo(this->Host);
    QVERIFY2(logo.empty(), logo.c_str());
  }

  void defaultsHalveTheGrid()
  {
    Volume input = ShapedVolume(Component::UCHAR, 256, 256, 130,
      [](unsigned long x, unsigned long y, unsigned long z) { return double((x + y + z) % 200); });
    input.Spacing = { { 1, 1, 1.2 } };
    input.Origin = { { -10, 20, 3.5 } };
    QVERIFY(WriteVolume(Path("large.nrrd"), input));
    Volume result;
    // Neither the factor nor the voxel type is passed, so the checks below pin the defaults: 130
    // slices 1.2 apart become 65 slices 2.4 apart, stored as float.
    QVERIFY2(this->RunAndRead({ "--inputVolume", Path("large.nrrd"), "--outputVolume", Path("half.nrrd") },
               Path("half.nrrd"), result),
      this->Host.GetStandardError().c_str());
    QCOMPARE(result.ComponentType, Component::FLOAT);
    QCOMPARE(result.Size, (std::array<unsigned long, 3>{ { 128, 128, 65 } }));
    QCOMPARE(result.Spacing[0], 2.0);
    QCOMPARE(result.Spacing[1], 2.0);
    QVERIFY(std::abs(result.Spacing[2] - 2.4) < 1e-12);
    QCOMPARE(result.Origin, input.Origin);
    // Output voxel (1, 0, 0) sits at input voxel (2, 0, 0).
    QCOMPARE(At(result, 1, 0, 0), 2.0);
  }

  void sizesAlongAnAxis_data()
  {
    QTest::addColumn<QString>("factor");
    QTest::addColumn<int>("voxels");
    QTest::addColumn<int>("expected");
    // Sizes are cut, not rounded: 7 / 2 = 3.5 gives 3 voxels, and 100 / 3 gives 33.
    QTest::newRow("2 on 7") << "2" << 7 << 3;
    QTest::newRow("3 on 100") << "3" << 100 << 33;
    QTest::newRow("0.5 on 10") << "0.5" << 10 << 20;
    // The nearest float to 0.1 lies slightly above it, so 100 divided by it is about 999.99999 and
    // is cut to 999; a double factor would give 1000.
    QTest::newRow("0.1 on 100, a single-precision factor") << "0.1" << 100 << 999;
  }

  void sizesAlongAnAxis()
  {
    QFETCH(QString, factor);
    QFETCH(int, voxels);
    QFETCH(int, expected);
    // The other axes have 6 voxels so that the largest factor, 3, still leaves 2 on them; an axis
    // cut to 0 would fail the run.
    QVERIFY(WriteVolume(Path("axis.nrrd"), MakeVolume(Component::SHORT, voxels, 6, 6, { 1, 2 })));
    Volume result;
    QVERIFY(this->RunAndRead({ "--inputVolume", Path("axis.nrrd"), "--outputVolume", Path("axis-out.nrrd"),
                               "--scaleFactor", factor.toStdString(), "--pixelType", "short" },
      Path("axis-out.nrrd"), result));
    QCOMPARE(int(result.Size[0]), expected);
    QCOMPARE(result.ComponentType, Component::SHORT);
  }

  // float and short have no row here, because the two tests above already write them.
  void everyPixelType_data()
  {
    QTest::addColumn<QString>("pixelType");
    QTest::addColumn<Component>("written");
    QTest::newRow("uchar from short") << "uchar" << Component::UCHAR;
    QTest::newRow("ushort") << "ushort" << Component::USHORT;
    QTest::newRow("int") << "int" << Component::INT;
    QTest::newRow("uint") << "uint" << Component::UINT;
    QTest::newRow("binary") << "binary" << Component::UCHAR;
  }

  void everyPixelType()
  {
    QFETCH(QString, pixelType);
    QFETCH(Component, written);
    // A ball of 1 in a short volume: resized, it stays a ball of 1.
    QVERIFY(WriteVolume(Path("ball.nrrd"),
      ShapedVolume(Component::SHORT, 40, 40, 40, [](unsigned long x, unsigned long y, unsigned long z) {
        // Subtracting the double 20.0 keeps the differences signed; with an integer 20, an
        // unsigned index below it would wrap around.
        const double r = std::sqrt((x - 20.0) * (x - 20.0) + (y - 20.0) * (y - 20.0) + (z - 20.0) * (z - 20.0));
        return r < 12 ? 1.0 : 0.0;
      })));
    Volume result;
    QVERIFY2(this->RunAndRead({ "--inputVolume", Path("ball.nrrd"), "--outputVolume", Path("ball-out.nrrd"),
                                "--pixelType", pixelType.toStdString() },
               Path("ball-out.nrrd"), result),
      this->Host.GetStandardError().c_str());
    QCOMPARE(result.ComponentType, written);
    QCOMPARE(result.Size, (std::array<unsigned long, 3>{ { 20, 20, 20 } }));
    // Output voxel (10, 10, 10) sits at the ball's centre, input (20, 20, 20); (1, 1, 1) sits at
    // (2, 2, 2), about 31 voxels from it and well outside the radius of 12.
    QCOMPARE(At(result, 10, 10, 10), 1.0);
    QCOMPARE(At(result, 1, 1, 1), 0.0);
  }

  void realVolume()
  {
    Volume result;
    QVERIFY(this->RunAndRead({ "--fixedVolume", ExampleData("KmeansTest_T1UCharRaw.nii.gz"), "--outputVolume",
                               Path("head.nii.gz"), "--pixelType", "uchar" },
      Path("head.nii.gz"), result));
    // The older flag must still work, and the notice is matched to the letter, including the space
    // before the line break.
    QVERIFY(Contains(this->Host.GetStandardOutput(),
      "Long flag \"--fixedVolume\" is deprecated. Please use long flag \"--inputVolume\" instead. \n"));
    QCOMPARE(result.Size, (std::array<unsigned long, 3>{ { 64, 64, 31 } }));
    QCOMPARE(result.Spacing[2], 6.0);
  }

  void unreadableInput_data()
  {
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("missing file") << QString() << "absent.nrrd";
    QTest::newRow("not an image") << "no voxels here\n"
                                  << "text.nrrd";
  }

  void unreadableInput()
  {
    QFETCH(QString, content);
    QFETCH(QString, fileName);
    const std::string input = Path(fileName.toStdString());
    // A null string, unlike an empty one, means that no file is created, which makes the
    // missing-file row.
    if (!content.isNull())
    {
      // The file object ends with this block, which flushes and closes the file before the tool
      // reads it.
      QFile file(QString::fromStdString(input));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(content.toUtf8());
    }
    QCOMPARE(RunTool(this->Host, { "--inputVolume", input, "--outputVolume", Path("never.nrrd") }), 1);
    // The tool's own prefix, then the toolkit's report of the exception
    // (which starts on a line of its own).
    const std::string error = this->Host.GetStandardError();
    // Searching backwards from position 0 can only match at the very start, so nothing may be
    // printed before the prefix.
    QVERIFY2(error.rfind("GANTROResize \nitk::ExceptionObject (", 0) == 0, error.c_str());
    QVERIFY2(Contains(error, "Cannot read " + input), error.c_str());
    QVERIFY2(!Contains(error, "exception caught"), error.c_str());
    QVERIFY(!QFile::exists(QString::fromStdString(Path("never.nrrd"))));
  }

  void failures()
  {
    QVERIFY(WriteVolume(Path("tiny.nrrd"), MakeVolume(Component::SHORT, 4, 4, 4, { 1 })));
    // 0 and -2 fail the check for a positive factor before the volume is read; 100 passes it, but
    // 4 / 100 is cut to 0 voxels once the grid is computed.
    for (const char* factor : { "0", "-2", "100" })
    {
      QCOMPARE(RunTool(this->Host,
                 { "--inputVolume", Path("tiny.nrrd"), "--outputVolume", Path("never.nrrd"), "--scaleFactor", factor }),
        1);
      QVERIFY(Contains(this->Host.GetStandardError(), "GANTROResize"));
      QVERIFY(!QFile::exists(QString::fromStdString(Path("never.nrrd"))));
    }
    // The argument parser has to refuse this name: past it, a voxel type that matches no
    // comparison is handled as binary.
    QCOMPARE(RunTool(this->Host,
               { "--inputVolume", Path("tiny.nrrd"), "--outputVolume", Path("never.nrrd"), "--pixelType", "double" }),
      1);
    QVERIFY(Contains(this->Host.GetStandardError(), "PARSE ERROR:"));
    // Here the resampling succeeds and the writing fails, so the exception reaches the guard in
    // ModuleEntryPoint. Its prefix ends in a space, whereas the factor messages have a colon after
    // the name.
    QCOMPARE(RunTool(this->Host, { "--inputVolume", Path("tiny.nrrd"), "--outputVolume", Path("no/folder/x.nrrd") }),
      1);
    QVERIFY(Contains(this->Host.GetStandardError(), "GANTROResize "));
  }
};

QTEST_GUILESS_MAIN(GANTROResizeTest)
#include "GANTROResizeTest.moc"
