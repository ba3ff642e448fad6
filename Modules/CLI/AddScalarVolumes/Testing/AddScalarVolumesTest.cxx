/*
 * Runs the AddScalarVolumes tool on small volumes written to a temporary folder and compares the
 * output file, the exit status and the printed text with what is expected. The tool is loaded
 * once, before the other slots, which then share it through Host. A slot ending in _data supplies
 * the rows for the slot of the same name. The cases cover sums beyond the voxel type, second
 * volumes of another type or grid, the interpolation orders, progress tags and failing command
 * lines.
 */
#include "CLIToolTestSupport.h"

#include <itkImage.h>
#include <itkImageFileWriter.h>

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace CLIToolTest;
// Lets a QVariant carry a list of strings, which the rows of progressTags need. It has to come
// before the first addColumn with this type.
Q_DECLARE_METATYPE(std::vector<std::string>)

class AddScalarVolumesTest : public ToolTest
{
  Q_OBJECT

public:
  AddScalarVolumesTest()
    : ToolTest("AddScalarVolumes")
  {
  }

private slots:
  // Qt Test runs this slot first and skips the rest when it fails, so the other slots can take a
  // loaded tool for granted.
  void initTestCase() { QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str()); }

  void description()
  {
    // The check returns its complaint as text, so an empty string is a pass and anything else
    // becomes the failure message.
    const std::string problem = CheckDescription(this->Host, "Add Scalar Volumes", 4);
    QVERIFY2(problem.empty(), problem.c_str());
  }

  // In each row the output has the component type of the first volume, whatever the type of the
  // second.
  void add_data()
  {
    QTest::addColumn<Component>("first");
    QTest::addColumn<std::vector<double>>("a");
    QTest::addColumn<Component>("second");
    QTest::addColumn<std::vector<double>>("b");
    QTest::addColumn<Component>("output");
    QTest::addColumn<std::vector<double>>("expected");
    // 200 + 100 = 300 is past the top of unsigned char and becomes 255, not the 44 that wrapping
    // would give.
    QTest::newRow("uchar clamps at 255") << Component::UCHAR << std::vector<double>{ 200, 10, 0 } << Component::UCHAR
                                         << std::vector<double>{ 100, 20, 0 } << Component::UCHAR
                                         << std::vector<double>{ 255, 30, 0 };
    // Both ends are tried: 40000 becomes 32767 and -40000 becomes -32768, while 5 - 7 = -2 passes
    // unchanged.
    QTest::newRow("short clamps") << Component::SHORT << std::vector<double>{ 30000, -30000, 5 } << Component::SHORT
                                  << std::vector<double>{ 10000, -10000, -7 } << Component::SHORT
                                  << std::vector<double>{ 32767, -32768, -2 };
    // The second volume loses its fractions before the sum: 1.9 is read as 1, giving 1 + 1 = 2.
    // Rounding it, or adding first and rounding after, would give 3.
    QTest::newRow("float second read as uchar")
      << Component::UCHAR << std::vector<double>{ 1, 2, 3 } << Component::FLOAT << std::vector<double>{ 1.9, 2.2, 3.5 }
      << Component::UCHAR << std::vector<double>{ 2, 4, 6 };
    // Second-volume values the first one's type cannot hold are held within
    // its range as they are read: a float 260 read as unsigned char was 4.
    QTest::newRow("float second held as uchar")
      << Component::UCHAR << std::vector<double>{ 1, 2, 3 } << Component::FLOAT
      << std::vector<double>{ 260.5, -20, 1e30 } << Component::UCHAR << std::vector<double>{ 255, 2, 255 };
    // The second value is held first and added afterwards: 70000 becomes 32767, and -5 + 32767 =
    // 32762. Holding only the final sum would give 32767 instead. Likewise -70000 becomes -32768,
    // and adding 5 gives -32763.
    QTest::newRow("int second held as short")
      << Component::SHORT << std::vector<double>{ -5, 5, 0 } << Component::INT
      << std::vector<double>{ 70000, -70000, 65536 } << Component::SHORT << std::vector<double>{ 32762, -32763, 32767 };
    // 1e308 + 1e308 overflows a double; the result must be the largest finite double, not
    // infinity.
    QTest::newRow("double") << Component::DOUBLE << std::vector<double>{ 0.25, -1e300, 1e308 } << Component::DOUBLE
                            << std::vector<double>{ 0.5, -1e300, 1e308 } << Component::DOUBLE
                            << std::vector<double>{ 0.75, -2e300, 1.7976931348623157e308 };
    // 4e9 does not fit in 32 bits, and float could not tell 4e9 + 1 from 4e9, so a detour through
    // either type would show up here.
    QTest::newRow("64-bit long") << Component::LONG << std::vector<double>{ 4e9, -4e9, 1 } << Component::INT
                                 << std::vector<double>{ 1, -1, 2 } << Component::LONG
                                 << std::vector<double>{ 4e9 + 1, -4e9 - 1, 3 };
  }

  void add()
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
    this->AddLongRunRows({ Component::UCHAR, Component::CHAR, Component::USHORT, Component::SHORT, Component::UINT,
      Component::INT, Component::FLOAT, Component::DOUBLE });
  }

  // The expected operation is handed over as a plain sum of doubles, apart from the tool's own
  // arithmetic in the voxel type.
  void longRuns()
  {
    // Long enough for the runs of many voxels at a time and their ends.
    const std::string problem = this->CompareLongRunRow([](double x, double y) { return x + y; }, 1);
    QVERIFY2(problem.empty(), problem.c_str());
  }

  void partialCoverageAndDefaultOrder()
  {
    // The second volume covers only the first two voxels along x.
    Volume a = MakeVolume(Component::FLOAT, 4, 1, 1, { 10, 20, 30, 40 });
    Volume b = MakeVolume(Component::FLOAT, 2, 1, 1, { 1, 3 });
    QVERIFY(WriteVolume(Path("pa.nrrd"), a));
    QVERIFY(WriteVolume(Path("pb.nrrd"), b));
    QCOMPARE(RunTool(this->Host, { Path("pa.nrrd"), Path("pb.nrrd"), Path("p.nrrd") }), 0);
    Volume result;
    QVERIFY(ReadVolume(Path("p.nrrd"), result));
    // Voxels outside the second volume keep the first volume's value: 10 + 1, 20 + 3, then 30 and
    // 40 alone.
    QCOMPARE(result.Values, (std::vector<double>{ 11, 23, 30, 40 }));
    // A shifted second volume under linear interpolation (the default order).
    b.Origin = { { 0.5, 0, 0 } };
    QVERIFY(WriteVolume(Path("pb.nrrd"), b));
    QCOMPARE(RunTool(this->Host, { Path("pa.nrrd"), Path("pb.nrrd"), Path("p.nrrd") }), 0);
    QVERIFY(ReadVolume(Path("p.nrrd"), result));
    // The second volume's centres now lie at 0.5 and 1.5, so the first volume's voxel at 1 is
    // midway between them: 20 + (1 + 3) / 2 = 22. It is the one voxel with a neighbour on both
    // sides, hence the single check.
    QCOMPARE(result.Values[1], 22.0);
  }

  // The comments are listed in the order the filters start and the filter names in the order they
  // end. The two differ because the writer starts before the addition it pulls on and ends after
  // it.
  void progressTags_data()
  {
    QTest::addColumn<double>("shift");
    QTest::addColumn<std::vector<std::string>>("comments");
    QTest::addColumn<std::vector<std::string>>("filters");
    // Volumes on one grid are added as they are; another grid is resampled.
    QTest::newRow("same grid") << 0.0
                               << std::vector<std::string>{ "Read Volume 1", "Read Volume 2", "Write Volume", "Adding" }
                               << std::vector<std::string>{ "ImageFileReader", "ImageFileReader",
                                    "ConstrainedValueAdditionImageFilter", "ImageFileWriter" };
    QTest::newRow("other grid") << 0.5
                                << std::vector<std::string>{ "Read Volume 1", "Read Volume 2", "Resampling",
                                     "Write Volume", "Adding" }
                                << std::vector<std::string>{ "ImageFileReader", "ImageFileReader",
                                     "ResampleImageFilter", "ConstrainedValueAdditionImageFilter", "ImageFileWriter" };
  }

  void progressTags()
  {
    QFETCH(double, shift);
    QFETCH(std::vector<std::string>, comments);
    QFETCH(std::vector<std::string>, filters);
    Volume first = MakeVolume(Component::SHORT, 4, 4, 4, { 1, 2 });
    // The copy differs from the first volume in its x origin alone, so the shift decides whether
    // the grids match.
    Volume second = first;
    second.Origin = { { shift, 0, 0 } };
    QVERIFY(WriteVolume(Path("t1.nrrd"), first));
    QVERIFY(WriteVolume(Path("t2.nrrd"), second));
    QCOMPARE(RunTool(this->Host, { Path("t1.nrrd"), Path("t2.nrrd"), Path("t-out.nrrd") }), 0);
    QCOMPARE(StartedComments(this->Host.GetStandardOutput()), comments);
    QCOMPARE(EndedFilters(this->Host.GetStandardOutput()), filters);
  }

  // On a shared grid the interpolation order must make no difference, so orders 0 to 3 expect the
  // same sums.
  void sameGridIsExact_data()
  {
    QTest::addColumn<int>("order");
    QTest::addColumn<double>("originOffset");
    for (int order = 0; order <= 3; ++order)
    {
      QTest::addRow("order %d", order) << order << 0.0;
    }
    // Within the toolkit's tolerance for two volumes on one grid.
    QTest::newRow("order 1, origin a billionth off") << 1 << 1e-9;
  }

  void sameGridIsExact()
  {
    // An oblique, anisotropic grid away from the origin, where sampling the
    // second volume at the first one's voxel centres goes through rounded
    // geometry: every voxel must still be the exact sum.
    QFETCH(int, order);
    QFETCH(double, originOffset);
    using ImageType = itk::Image<unsigned char, 3>;
    // The offset moves the x origin only and the seed fixes the voxels, so the two images share
    // size, spacing and direction.
    auto makeImage = [](double offset, unsigned int seed) {
      ImageType::Pointer image = ImageType::New();
      image->SetRegions(ImageType::SizeType{ { 9, 7, 5 } });
      const double spacing[3] = { 0.7, 1.3, 2.1 };
      image->SetSpacing(spacing);
      const double origin[3] = { -12.3 + offset, 45.6, 7.89 };
      image->SetOrigin(origin);
      ImageType::DirectionType direction;
      const double angle = 0.5235987755982988;
      direction.SetIdentity();
      // A rotation about z: x and y mix, while the third row and column stay as SetIdentity left
      // them.
      direction(0, 0) = std::cos(angle);
      direction(0, 1) = -std::sin(angle);
      direction(1, 0) = std::sin(angle);
      direction(1, 1) = std::cos(angle);
      image->SetDirection(direction);
      image->Allocate();
      unsigned int state = seed;
      for (std::size_t i = 0; i < image->GetPixelContainer()->Size(); ++i)
      {
        // Unsigned arithmetic wraps by definition, so a seed gives the same voxels on every
        // platform. The value is taken from the higher bits because the low bits of such a
        // generator repeat after a few steps.
        state = state * 1103515245u + 12345u;
        // Values stay within 0 to 119, so a sum is at most 238 and clamping at 255 can never hide
        // a wrong one.
        image->GetBufferPointer()[i] = static_cast<unsigned char>((state >> 16) % 120);
      }
      return image;
    };
    ImageType::Pointer a = makeImage(0.0, 1);
    ImageType::Pointer b = makeImage(originOffset, 2);
    for (const auto& entry : { std::make_pair(a, Path("oa.nrrd")), std::make_pair(b, Path("ob.nrrd")) })
    {
      auto writer = itk::ImageFileWriter<ImageType>::New();
      writer->SetInput(entry.first);
      writer->SetFileName(entry.second);
      writer->Update();
    }
    QCOMPARE(
      RunTool(this->Host, { "--order", std::to_string(order), Path("oa.nrrd"), Path("ob.nrrd"), Path("oblique.nrrd") }),
      0);
    Volume sum;
    QVERIFY(ReadVolume(Path("oblique.nrrd"), sum));
    // The loop below indexes both source buffers by the size of the result, so the sizes must
    // agree first (9 * 7 * 5 = 315).
    QCOMPARE(sum.Values.size(), a->GetPixelContainer()->Size());
    for (std::size_t i = 0; i < sum.Values.size(); ++i)
    {
      // QCOMPARE lets doubles differ by a tiny relative amount, which is far too little to hide an
      // error of one in whole numbers this small.
      QCOMPARE(sum.Values[i], double(a->GetBufferPointer()[i]) + double(b->GetBufferPointer()[i]));
    }
  }

  void interpolationOrders_data()
  {
    QTest::addColumn<int>("order");
    QTest::addColumn<std::vector<double>>("expected");
    // The second volume 0, 10, 20, 30 shifted by 0.25 voxel: nearest
    // neighbour takes the closer voxel, linear interpolation weighs both.
    QTest::newRow("nearest") << 0 << std::vector<double>{ 100, 110, 120, 130 };
    // The first volume's voxel 1 falls at index 0.75 of the second: 0.25 * 0 + 0.75 * 10 = 7.5.
    // Voxel 0 falls at -0.25, before the first centre, and takes the edge value 0.
    QTest::newRow("linear") << 1 << std::vector<double>{ 100, 107.5, 117.5, 127.5 };
  }

  void interpolationOrders()
  {
    QFETCH(int, order);
    QFETCH(std::vector<double>, expected);
    Volume a = MakeVolume(Component::FLOAT, 4, 1, 1, { 100 });
    Volume b = MakeVolume(Component::FLOAT, 4, 1, 1, { 0, 10, 20, 30 });
    b.Origin = { { 0.25, 0, 0 } };
    QVERIFY(WriteVolume(Path("ia.nrrd"), a));
    QVERIFY(WriteVolume(Path("ib.nrrd"), b));
    QCOMPARE(
      RunTool(this->Host, { "--order", std::to_string(order), Path("ia.nrrd"), Path("ib.nrrd"), Path("i.nrrd") }), 0);
    Volume result;
    QVERIFY(ReadVolume(Path("i.nrrd"), result));
    QCOMPARE(result.Values, expected);
  }

  void failures_data()
  {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("text");
    // 4 and -1 lie just outside the accepted orders 0 to 3. The second row also shows that a word
    // starting with a dash is taken as the value of --order.
    QTest::newRow("order 4") << QStringList{ "--order", "4", "@a", "@a", "@out" } << "does not meet constraint";
    QTest::newRow("order -1") << QStringList{ "--order", "-1", "@a", "@a", "@out" } << "does not meet constraint";
    // The two words fill the input volumes and leave the output without a name, which the parser
    // itself rejects.
    QTest::newRow("two volumes only") << QStringList{ "@a", "@a" } << "PARSE ERROR";
    // A missing file passes the parser and fails later, when it is read, hence the other message.
    QTest::newRow("missing second") << QStringList{ "@a", "@missing", "@out" } << ": exception caught !";
    QTest::newRow("missing first") << QStringList{ "@missing", "@a", "@out" } << ": exception caught !";
  }

  void failures()
  {
    QFETCH(QStringList, arguments);
    QFETCH(QString, text);
    QVERIFY(WriteVolume(Path("a.nrrd"), MakeVolume(Component::UCHAR, 2, 2, 2, { 1 })));
    // A file left by an earlier row would make the last check fail for the wrong reason.
    QFile::remove(this->Folder.filePath("out.nrrd"));
    const std::vector<std::string> words = this->Arguments(arguments);
    QCOMPARE(RunTool(this->Host, words), 1);
    QVERIFY2(this->Host.GetStandardError().find(text.toStdString()) != std::string::npos,
      this->Host.GetStandardError().c_str());
    QVERIFY(!QFile::exists(this->Folder.filePath("out.nrrd")));
  }

  // The arguments are echoed twice because both the entry point and DoIt expand PARSE_ARGS. The
  // echoed order of 1 also confirms the default, as no --order is given.
  void echoTwice()
  {
    QVERIFY(WriteVolume(Path("e.nrrd"), MakeVolume(Component::UCHAR, 2, 2, 2, { 1 })));
    QCOMPARE(RunTool(this->Host, { "--echo", Path("e.nrrd"), Path("e.nrrd"), Path("e-out.nrrd"),
                                   "--returnparameterfile", Path("r.txt") }),
      0);
    QVERIFY(EchoedTwice(this->Host.GetStandardOutput(),
      "    outputVolume: " + Path("e-out.nrrd") + "\n    order: 1\n    echoSwitch: 1\n"));
    QVERIFY(!QFile::exists(QString::fromStdString(Path("r.txt"))));
  }

  // Each file is added to itself, so the expected result follows from the input alone.
  void realFiles()
  {
    const std::string nifti = ExampleData("KmeansTest_T1UCharRaw.nii.gz");
    const std::string nrrd = ExampleData("BrainProtonDensitySliceBorder20.nhdr");
    for (const std::string& in : { nifti, nrrd })
    {
      Volume original;
      QVERIFY(ReadVolume(in, original));
      QCOMPARE(RunTool(this->Host, { "--order", "0", in, in, Path("real.nrrd") }), 0);
      Volume sum;
      QVERIFY(ReadVolume(Path("real.nrrd"), sum));
      QCOMPARE(sum.Size, original.Size);
      QCOMPARE(sum.ComponentType, original.ComponentType);
      // Files that are not unsigned char are taken to be short; a file of another type added to
      // the list needs its own limit here.
      const double largest = original.ComponentType == Component::UCHAR ? 255.0 : 32767.0;
      for (std::size_t i = 0; i < sum.Values.size(); i += 97)
      {
        // Twice the value, cut at the top of the type: 200 gives 255, not 400. There is no lower
        // limit here, so the samples must not fall below half the type's minimum.
        QCOMPARE(sum.Values[i], std::min(largest, 2 * original.Values[i]));
      }
    }
  }
};

// Runs the slots with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(AddScalarVolumesTest)
#include "AddScalarVolumesTest.moc"
