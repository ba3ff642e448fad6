/*
 * Runs the GANTRODeface tool on generated and example volumes and checks its exit status, its
 * printed text and the files it writes. The tool is loaded once before the tests, and the tests
 * share that host, so its output has to be read before the next run. Inputs come from helpers that
 * write volumes, masks and landmark files into the test folder. Voxel checks compare the output
 * with the known input: voxels of label 0 must follow one straight intensity line, the others must
 * be zeroed or altered according to the deface mode.
 */
#include "GANTROToolTestSupport.h"

#include <itkImageRegionConstIteratorWithIndex.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <cmath>
#include <fstream>

#include <sys/stat.h>

using namespace GANTROToolTest;

namespace
{
using FloatImage = itk::Image<float, 3>;
using MaskImage = itk::Image<unsigned char, 3>;
using OutputImage = itk::Image<unsigned short, 3>;

bool Exists(const std::string& fileName)
{
  return QFile::exists(QString::fromStdString(fileName));
}

/// A landmark file of LPS points.
void WriteLandmarks(const std::string& fileName,
  const std::vector<std::pair<std::string, std::array<double, 3>>>& points)
{
  std::ofstream out(fileName);
  // The header declares LPS, so the coordinates below go out exactly as the caller gives them,
  // with no sign change.
  out << "# Markups fiducial file version = 4.6\n# CoordinateSystem = LPS\n"
      << "# columns = id,x,y,z,ow,ox,oy,oz,vis,sel,lock,label,desc,associatedNodeID\n";
  int id = 0;
  for (const auto& point : points)
  {
    // Fourteen fields in the order of the header: after the position come ow to oz as 0,0,0,1,
    // then vis 1, sel 1, lock 0, the label, and an empty description and node ID.
    out << "vtkMRMLMarkupsFiducialNode_" << id++ << "," << point.second[0] << "," << point.second[1] << ","
        << point.second[2] << ",0,0,0,1,1,1,0," << point.first << ",,\n";
  }
}

/// The least-squares line out = a * in + b through the pairs, and the
/// largest distance of a pair from it (outputs truncated to whole numbers
/// lie within 1 of the line that made them, and so within about 1.5 of the
/// fitted one).
double LargestResidual(const std::vector<std::pair<double, double>>& pairs, double& slope)
{
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const auto& p : pairs)
  {
    sx += p.first;
    sy += p.second;
    sxx += p.first * p.first;
    sxy += p.first * p.second;
  }
  const double n = double(pairs.size());
  // For (0,1), (1,3), (2,5) the sums are sx 3, sy 9, sxx 5, sxy 13, so the slope is (39 - 27) /
  // (15 - 9) = 2 and the offset (9 - 6) / 3 = 1. No pairs at all give a NaN slope.
  slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  const double offset = (sy - slope * sx) / n;
  double largest = 0;
  for (const auto& p : pairs)
  {
    // A NaN never replaces the 0 here, so an empty list returns a residual of 0. Callers therefore
    // have to test the slope as well, since a NaN fails every comparison.
    largest = std::max(largest, std::abs(p.second - (slope * p.first + offset)));
  }
  return largest;
}
} // namespace

// Qt runs the private slots as tests in the order they are declared, after initTestCase. A slot
// whose name ends in _data fills the table of its namesake, which then runs once per row and reads
// it with QFETCH. The plain private methods are helpers and are not run by themselves.
class GANTRODefaceTest : public ToolTest
{
  Q_OBJECT

public:
  GANTRODefaceTest()
    : ToolTest("GANTRODeface")
  {
  }

private:
  /// The example head (2 x 2 x 3 mm voxels) with a header that states its
  /// anatomical axes in the patient frame: x to the side, y from the face
  /// backwards, z upwards. Its brain mask on the same grid.
  void WriteHead(const std::string& example, const std::string& name)
  {
    auto image = CLIToolTest::ReadImage<FloatImage>(ExampleData(example));
    FloatImage::DirectionType direction;
    direction.Fill(0);
    direction(0, 0) = 1;
    direction(1, 1) = 1;
    // The third axis runs downwards: with 3 mm slices, slice k lies at z = 183 - 3k, so slice 0 is
    // at 183 and slice 61 at 0.
    direction(2, 2) = -1;
    image->SetDirection(direction);
    FloatImage::PointType origin;
    origin[0] = 0;
    origin[1] = 0;
    origin[2] = 183;
    image->SetOrigin(origin);
    // QVERIFY returns from the function it stands in without a value, so the helpers that use it
    // have to return void.
    QVERIFY(CLIToolTest::WriteImage<FloatImage>(image, name));
  }

  std::string Head()
  {
    const std::string name = Path("head.nrrd");
    // The file is written on first use and reused while it exists, so tests may call this in any
    // order.
    if (!Exists(name))
      this->WriteHead("KmeansTest_T1UCharRaw.nii.gz", name);
    return name;
  }

  // Gets the same direction and origin as the head, which lets headIsDefacedInFrontOfTheFaceOnly
  // look up both images with one voxel index.
  std::string Brain()
  {
    const std::string name = Path("brain.nrrd");
    if (!Exists(name))
      this->WriteHead("KmeansTest_T1RawSkullStrip.nii.gz", name);
    return name;
  }

  /// AC and the eyes of the example head.
  std::string HeadLandmarks()
  {
    const std::string name = Path("head.fcsv");
    // maskOnlyRun derives its expected mask origin from this AC and its sample points from these
    // eyes; moving a landmark means changing those numbers too.
    WriteLandmarks(name, { { "AC", { { 122, 116, 100 } } }, { "PC", { { 122, 140, 100 } } },
                           { "RE", { { 90, 44, 108 } } }, { "LE", { { 156, 44, 108 } } } });
    return name;
  }

  /// A 20 x 20 x 20 volume of 1 mm voxels holding 10 + x + 2 y + 3 z, and a
  /// mask on its grid whose labels are 1, 2, 4 and 0 in four slabs along x
  /// (x < 5, x < 10, x < 15, the rest).
  void SmallVolumeAndMask(const std::string& volumeName, const std::string& maskName)
  {
    // The values run from 10 at the first voxel to 10 + 19 + 38 + 57 = 124 at the last, so a test
    // can recompute any input voxel from its index.
    QVERIFY(WriteVolume(volumeName,
      ShapedVolume(Component::FLOAT, 20, 20, 20,
        [](unsigned long x, unsigned long y, unsigned long z) { return 10.0 + x + 2.0 * y + 3.0 * z; })));
    QVERIFY(WriteVolume(maskName,
      ShapedVolume(Component::UCHAR, 20, 20, 20, [](unsigned long x, unsigned long, unsigned long) {
        // Each slab is 5 x 20 x 20 = 2000 voxels.
        return x < 5 ? 1.0 : x < 10 ? 2.0 : x < 15 ? 4.0 : 0.0;
      })));
  }

  std::string Folder(const std::string& name)
  {
    // mkpath also succeeds for a folder that already exists, so rows of one test can ask for the
    // same folder again.
    QDir().mkpath(QString::fromStdString(Path(name)));
    return Path(name);
  }

private slots:
  // A failure here makes Qt skip all the tests, which could not run without the loaded tool.
  void initTestCase() { QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str()); }

  void descriptionAndLogo()
  {
    // The check returns an empty text on success and otherwise the problem, which QVERIFY2 prints.
    const std::string problem = CheckDescription(this->Host, "Brain Deface from T1/T2 image (GANTRO)", 15);
    QVERIFY2(problem.empty(), problem.c_str());
    QVERIFY(Contains(this->Host.GetStandardOutput(), "<version>5.8.0</version>"));
    const std::string logo = CheckLogo(this->Host);
    QVERIFY2(logo.empty(), logo.c_str());
  }

  void imageListsAndEcho()
  {
    // No landmark file: the run stops after the echo.
    QCOMPARE(RunTool(this->Host, { "--echo", "-i", "a.nrrd,b.nrrd", "-i", "c.nrrd", "--passiveVolume",
                                   ",d.nrrd,,e.nrrd,", "-l", Path("none.fcsv"), "-d", Folder("echo") }),
      1);
    const std::string text = this->Host.GetStandardOutput();
    // Each -i makes a list of its own, split at the commas; the echo puts a space after every
    // name, including the last.
    QVERIFY2(Contains(text, "inputVolume[0]: a.nrrd b.nrrd \ninputVolume[1]: c.nrrd \n"), text.c_str());
    // The leading, doubled and trailing commas of the argument must not produce empty names.
    QVERIFY(Contains(text, "passiveVolume[0]: d.nrrd e.nrrd \n"));
    // The mode, mask name and percentile were not passed, so these lines pin the defaults.
    QVERIFY(Contains(text, "    defaceMode: blur\n"));
    QVERIFY(Contains(text, "    outputMask: output.nii.gz\n"));
    QVERIFY(Contains(text, "    upperPercentile: 0.99\n"));
    QVERIFY(Contains(text, "    echoSwitch: 1\n"));
    // An unknown mode is refused while the arguments are parsed, and that message goes to the
    // error stream.
    QCOMPARE(RunTool(this->Host, { "--defaceMode", "sharp" }), 1);
    QVERIFY(Contains(this->Host.GetStandardError(), "PARSE ERROR: "));
  }

  void refusedRuns_data()
  {
    // A word starting with "@" stands for a file in the test folder and receives the .nrrd ending,
    // landmark files included. The message is matched as a part of the output, so rows can leave
    // out the paths around it.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("mask and no mask application")
      << QStringList{ "--inputMask", "@mask", "--noMaskApplication", "-l", "@none", "-i", "@volume" }
      << "A mask has been provided, but the noMaskApplication flag has been set.\n"
         "This program will do nothing in this configuration.";
    // The volume does not exist either, so this row also requires that the missing landmark is
    // what gets reported.
    QTest::newRow("landmark missing") << QStringList{ "-l", "@noEyes", "-i", "@missingVolume" }
                                      << "Error: the landmark LE is missing from ";
    // The landmark file lacks LE here as well, yet the message about the percentiles must still
    // appear; the rows below rely on the same.
    QTest::newRow("percentiles in the wrong order")
      << QStringList{ "-l", "@noEyes", "-i", "@volume", "--lowerPercentile", "0.9", "--upperPercentile", "0.1" }
      << "ERROR: --upperPercentile must be greater than --lowerPercentile";
    QTest::newRow("output intensities in the wrong order") << QStringList{ "-l", "@noEyes", "-i", "@volume",
      "--lowerOutputIntensity", "100", "--upperOutputIntensity",
      "10" } << "ERROR: --upperOutputIntensity must be greater than --lowerOutputIntensity";
    // Outputs take the file name of their input, so volume.nrrd from two folders would meet in one
    // output folder.
    QTest::newRow("two volumes of one name")
      << QStringList{ "-l", "@noEyes", "-i", "@volume", "-p", "@other/volume" } << " would both be written to ";
    // With the test folder as output folder, the output volume.nrrd would land on the input
    // itself.
    QTest::newRow("the input folder as output folder") << QStringList{ "-l", "@noEyes", "-i", "@volume", "--inputMask",
      "@mask", "-d", "@" } << " would replace the input volume ";
  }

  void refusedRuns()
  {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    this->SmallVolumeAndMask(Path("volume.nrrd"), Path("mask.nrrd"));
    // Holds AC and RE but no LE. The name ends in .nrrd because "@noEyes" expands to that.
    WriteLandmarks(Path("noEyes.nrrd"), { { "AC", { { 10, 10, 10 } } }, { "RE", { { 5, 5, 5 } } } });
    std::vector<std::string> words = this->Arguments(arguments);
    for (std::string& word : words)
    {
      // "@" alone stands for the test's folder, "@other/..." for a file of
      // the same name in another folder.
      if (word == Path(".nrrd"))
        word = Path("");
      if (word == Path("other/volume.nrrd"))
      {
        Folder("other");
        QFile::copy(QString::fromStdString(Path("volume.nrrd")), QString::fromStdString(word));
      }
    }
    // Made for every row, but added to the arguments only when the row has no -d of its own.
    const std::vector<std::string> defaultFolder = { "-d", Folder("refused") };
    if (std::find(words.begin(), words.end(), "-d") == words.end())
      words.insert(words.end(), defaultFolder.begin(), defaultFolder.end());
    QFileInfo before(QString::fromStdString(Path("volume.nrrd")));
    // Taken after the inputs are written and before the run, so a change can only come from the
    // run.
    const QDateTime modified = before.lastModified();
    QCOMPARE(RunTool(this->Host, words), 1);
    // Refusals may be printed on either stream, so both are searched.
    const std::string text = this->Host.GetStandardOutput() + this->Host.GetStandardError();
    QVERIFY2(Contains(text, message.toStdString()), text.c_str());
    // Nothing was written.
    QVERIFY(QDir(QString::fromStdString(Path("refused"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    // A new QFileInfo is needed because the earlier one may return its cached time.
    QCOMPARE(QFileInfo(QString::fromStdString(Path("volume.nrrd"))).lastModified(), modified);
  }

  void suppliedMaskZeroesAndKeeps_data()
  {
    QTest::addColumn<QString>("mode");
    QTest::newRow("zero") << "zero";
    QTest::newRow("blur") << "blur";
  }

  void suppliedMaskZeroesAndKeeps()
  {
    QFETCH(QString, mode);
    this->SmallVolumeAndMask(Path("small.nrrd"), Path("smallMask.nrrd"));
    WriteLandmarks(Path("small.fcsv"),
      { { "AC", { { 10, 10, 10 } } }, { "RE", { { 5, 5, 5 } } }, { "LE", { { 15, 5, 5 } } } });
    // One folder per mode, so that a file left by the first row cannot pass for the output of the
    // second.
    const std::string folder = Folder("small" + mode.toStdString());
    // The lowest and largest values map onto 0 and 1000.
    QCOMPARE(RunTool(this->Host,
               { "-l", Path("small.fcsv"), "-i", Path("small.nrrd"), "--inputMask", Path("smallMask.nrrd"),
                 "--defaceMode", mode.toStdString(), "-d", folder, "--lowerPercentile", "0", "--upperPercentile", "1",
                 "--upperOutputIntensity", "1000", "--no_relative", "-o", "never.nii.gz" }),
      0);
    // The doubled slash belongs to the tool's message and is compared as it stands.
    QVERIFY(Contains(this->Host.GetStandardOutput(), "Writing output filename: " + folder + "//small.nrrd\n"));
    // A supplied mask is not written again.
    QVERIFY(!Exists(folder + "/never.nii.gz"));
    const auto output = CLIToolTest::ReadImage<OutputImage>(folder + "/small.nrrd");
    QVERIFY(output);
    std::vector<std::pair<double, double>> kept;
    double smoothedChanged = 0;
    itk::ImageRegionConstIteratorWithIndex<OutputImage> it(output, output->GetLargestPossibleRegion());
    for (; !it.IsAtEnd(); ++it)
    {
      const auto index = it.GetIndex();
      const double original = 10.0 + index[0] + 2.0 * index[1] + 3.0 * index[2];
      // The mask label is worked out from x alone, matching the slabs of SmallVolumeAndMask;
      // changing the slabs there means changing these bounds.
      if (index[0] >= 15)
        kept.emplace_back(original, it.Get());
      else if (index[0] >= 5 && index[0] < 10)
        QCOMPARE(int(it.Get()), 0); // label 2
      else if (mode == "zero")
        QCOMPARE(int(it.Get()), 0); // labels 1 and 4
      else if (it.Get() != 0)
        smoothedChanged += 1;
    }
    double slope = 0;
    const double residual = LargestResidual(kept, slope);
    // Label 0 keeps its voxels: the output is a line through them, to
    // within the truncation to whole numbers.
    QVERIFY2(residual <= 1.5, std::to_string(residual).c_str());
    // If 10 and 124 map onto 0 and 1000, the slope is 1000 / 114, about 8.8. This check also fails
    // when no voxel was collected.
    QVERIFY(slope > 1);
    if (mode == "blur")
    {
      // Labels 1 and 4 hold smoothed values (not zero).
      QVERIFY(smoothedChanged > 0.9 * 10 * 20 * 20);
    }
  }

  void maskOnlyRun()
  {
    const std::string folder = Folder("maskOnly");
    this->SmallVolumeAndMask(Path("small.nrrd"), Path("smallMask.nrrd"));
    // The passive volume does not exist and the run must still succeed, because with
    // --noMaskApplication no volume is to be defaced.
    QCOMPARE(RunTool(this->Host, { "-l", this->HeadLandmarks(), "-i", this->Head(), "-p", Path("absent.nrrd"),
                                   "--noMaskApplication", "-d", folder, "--debugLevel", "5" }),
      0);
    QVERIFY(Contains(this->Host.GetStandardOutput(), "Writing output distanceMapSeed\n"));
    QVERIFY(Contains(this->Host.GetStandardOutput(), "Writing output mask filename: " + folder + "//output.nii.gz\n"));
    QStringList written = QDir(QString::fromStdString(folder)).entryList(QDir::Files);
    written.sort();
    // The exact list also proves that no defaced head was written.
    QCOMPARE(written, QStringList({ "dist_map_seed.nii.gz", "output.nii.gz" }));
    const auto mask = CLIToolTest::ReadImage<MaskImage>(folder + "/output.nii.gz");
    const MaskImage::SizeType size = { { 512, 512, 352 } };
    QCOMPARE(mask->GetLargestPossibleRegion().GetSize(), size);
    QCOMPARE(mask->GetSpacing()[0], 0.5);
    // At 0.5 mm, 512 voxels span 256 mm, so starting 128 mm before the AC puts it at index 256 in
    // x and y. In z the grid starts 80 mm below it, at 20.
    QCOMPARE(mask->GetOrigin()[0], 122.0 - 128);
    QCOMPARE(mask->GetOrigin()[1], 116.0 - 128);
    QCOMPARE(mask->GetOrigin()[2], 100.0 - 80);
    // Rule by rule, at points of known label.
    const auto labelAt = [&mask](double x, double y, double z) {
      itk::Point<double, 3> p;
      p[0] = x;
      p[1] = y;
      p[2] = z;
      MaskImage::IndexType index;
      // The returned inside flag is not used and GetPixel does not check its index, so points
      // added below must lie within the grid, roughly x -6 to 250, y -12 to 244 and z 20 to 196.
      mask->TransformPhysicalPointToIndex(p, index);
      return int(mask->GetPixel(index));
    };
    // The eyes are at y 44, z 108 and x 90 and 156, and a smaller y is further in front. This
    // point is thus 14 mm in front and 18 mm below, while x 80 and 165 further down lie 10 and 9
    // mm outside the eyes.
    QCOMPARE(labelAt(122, 30, 90), 1);   // in front of and below the eyes
    QCOMPARE(labelAt(80, 50, 110), 5);   // beside the right eye
    QCOMPARE(labelAt(165, 50, 110), 5);  // beside the left eye
    QCOMPARE(labelAt(122, 10, 150), 1);  // far in front, above the eyes
    QCOMPARE(labelAt(122, 50, 110), 0);  // between the eyes, behind them
    QCOMPARE(labelAt(122, 116, 100), 0); // the commissure
  }

  void headIsDefacedInFrontOfTheFaceOnly()
  {
    const std::string folder = Folder("head");
    QCOMPARE(RunTool(this->Host, { "-l", this->HeadLandmarks(), "-i", this->Head(), "-d", folder, "--lowerPercentile",
                                   "0", "--upperPercentile", "1", "--upperOutputIntensity", "1000", "--no_relative" }),
      0);
    const auto original = CLIToolTest::ReadImage<FloatImage>(this->Head());
    const auto brain = CLIToolTest::ReadImage<FloatImage>(this->Brain());
    const auto output = CLIToolTest::ReadImage<OutputImage>(folder + "/head.nrrd");
    const auto mask = CLIToolTest::ReadImage<MaskImage>(folder + "/output.nii.gz");
    QVERIFY(output && mask);
    QCOMPARE(output->GetLargestPossibleRegion(), original->GetLargestPossibleRegion());

    std::vector<std::pair<double, double>> kept;
    double face = 0;
    double faceChanged = 0;
    double brainInFace = 0;
    double brainVoxels = 0;
    double outsideNotZero = 0;
    itk::ImageRegionConstIteratorWithIndex<OutputImage> it(output, output->GetLargestPossibleRegion());
    for (; !it.IsAtEnd(); ++it)
    {
      itk::Point<double, 3> p;
      // The mask has its own grid, so an output voxel finds its label through its position in
      // space, not through its index.
      output->TransformIndexToPhysicalPoint(it.GetIndex(), p);
      MaskImage::IndexType maskIndex;
      const bool inside = mask->TransformPhysicalPointToIndex(p, maskIndex);
      const double before = original->GetPixel(it.GetIndex());
      if (!inside)
      {
        // Voxels beyond the mask's grid must come out as 0; the comparison adds 1 for each that
        // does not.
        outsideNotZero += it.Get() != 0;
        continue;
      }
      const int label = mask->GetPixel(maskIndex);
      if (brain->GetPixel(it.GetIndex()) > 0)
      {
        brainVoxels += 1;
        // Counts brain voxels that the mask would alter; the test accepts none.
        brainInFace += label != 0;
      }
      if (label == 0)
        kept.emplace_back(before, it.Get());
      else if (before > 30)
      {
        face += 1;
        // Changed means more than 20 away from plain scaling. An input of 51 scales to 200, so an
        // output of 170 counts and 185 does not. Inputs up to 30 are left out because dark voxels
        // have little room to change: 2 scales to only 7.8.
        faceChanged += std::abs(it.Get() - before * 1000.0 / 255.0) > 20;
      }
    }
    double slope = 0;
    const double residual = LargestResidual(kept, slope);
    QVERIFY2(residual <= 1.5, std::to_string(residual).c_str());
    QVERIFY2(std::abs(slope - 1000.0 / 255.0) < 0.05, std::to_string(slope).c_str());
    // The minimum count keeps the test from passing merely because the brain image is empty or
    // misplaced.
    QVERIFY2(brainVoxels > 50000 && brainInFace == 0, std::to_string(brainInFace).c_str());
    QCOMPARE(outsideNotZero, 0.0);
    // Half is enough because the default mode blurs, and a smoothed voxel can end up close to its
    // old value.
    QVERIFY2(face > 2000 && faceChanged > 0.5 * face,
      (std::to_string(faceChanged) + " of " + std::to_string(face)).c_str());
  }

  void sharedOutputFolderGetsAPrivateOne()
  {
    const std::string shared = Folder("shared");
    // Mode 01777 lets everyone write and sets the sticky bit, which Qt's file permissions cannot
    // express, hence the system call.
    QVERIFY(::chmod(shared.c_str(), 01777) == 0);
    this->SmallVolumeAndMask(Path("small.nrrd"), Path("smallMask.nrrd"));
    WriteLandmarks(Path("small.fcsv"),
      { { "AC", { { 10, 10, 10 } } }, { "RE", { { 5, 5, 5 } } }, { "LE", { { 15, 5, 5 } } } });
    QCOMPARE(RunTool(this->Host, { "-l", Path("small.fcsv"), "-i", Path("small.nrrd"), "--inputMask",
                                   Path("smallMask.nrrd"), "-d", shared }),
      0);
    QVERIFY(!Exists(shared + "/small.nrrd"));
    // The end of the folder's name is not known in advance, so it is found by its prefix, and
    // there must be exactly one.
    const QStringList folders = QDir(QString::fromStdString(shared)).entryList({ "GANTRODeface-*" }, QDir::Dirs);
    QCOMPARE(folders.size(), 1);
    const QString privateFolder = QString::fromStdString(shared) + "/" + folders[0];
    QVERIFY(QFile::exists(privateFolder + "/small.nrrd"));
    // Masks out three permission bits, read and write for others and read for the group, and
    // requires all of them to be off.
    QCOMPARE(QFileInfo(privateFolder).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup),
      QFile::Permissions());
    QVERIFY(Contains(this->Host.GetStandardOutput(), "the outputs are written to " + privateFolder.toStdString()));
  }
};

// Runs without a GUI application object, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(GANTRODefaceTest)
#include "GANTRODefaceTest.moc"
