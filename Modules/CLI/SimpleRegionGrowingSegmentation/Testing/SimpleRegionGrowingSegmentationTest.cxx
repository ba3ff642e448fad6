/*
 * Drives the region-growing tool through the shared Host and checks its exit status, console text,
 * progress reports and the volumes it writes. The setup slot loads the tool and pastes a bright
 * ellipsoid into a real head, keeping a mask of exactly the voxels it changed, so results can be
 * held against a known shape. Seeds are computed from voxel indices and passed as text, which puts
 * the tool's own coordinate conversion under test too. Slots run in declaration order, and this
 * matters: seedsAreRAS writes cube.nrrd, which echoListsEverySeed and progressTagsWithoutBlock
 * read later.
 */
#include "CLIToolTestSupport.h"

#include "ModuleProcessInformation.h"

#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkImageRegionConstIteratorWithIndex.h>
#include <itkImageRegionIterator.h>

#include <QFile>
#include <QtTest>

#include <cmath>
#include <set>

using namespace CLIToolTest;

namespace
{
using ShortImage = itk::Image<short, 3>;
using LabelImage = itk::Image<unsigned char, 3>;
using OutputImage = itk::Image<unsigned short, 3>;

/// The RAS text of a voxel's centre, as a seed argument.
template <typename TImage>
std::string rasSeed(const TImage* image, const typename TImage::IndexType& index)
{
  // ITK gives the centre in LPS, so x and y change sign here and the tool flips them back. Ten
  // significant digits keep the text close enough to the centre to land in the same voxel again.
  typename TImage::PointType lps;
  image->TransformIndexToPhysicalPoint(index, lps);
  return QString("%1,%2,%3").arg(-lps[0], 0, 'g', 10).arg(-lps[1], 0, 'g', 10).arg(lps[2], 0, 'g', 10).toStdString();
}

// Progress reports in order of arrival, each a message with its fraction. Information must point
// at the block in use before the run starts, because logProgress reads through it without a null
// check.
struct ProgressLog
{
  std::vector<std::pair<std::string, float>> Reports;
  ModuleProcessInformation* Information = nullptr;
};

// The callback receives only the client pointer, so the current message and fraction are read from
// the block at the moment of the call. The message is stored as a std::string, so a later change
// of the block's text leaves earlier entries intact.
void logProgress(void* clientData)
{
  ProgressLog* log = static_cast<ProgressLog*>(clientData);
  log->Reports.emplace_back(log->Information->ProgressMessage, log->Information->Progress);
}
} // namespace

class SimpleRegionGrowingSegmentationTest : public ToolTest
{
  Q_OBJECT

public:
  SimpleRegionGrowingSegmentationTest()
    : ToolTest("SimpleRegionGrowingSegmentation")
  {
  }

private:
  std::string Head;
  std::string Blob;
  // A voxel index, not a physical point; rasSeed turns it into a seed argument.
  ShortImage::IndexType BlobCentre;
  // Holds 1 inside the pasted ellipsoid and 0 elsewhere, on the head's grid, so one index
  // addresses the same voxel in the mask, the blob volume and the tool's output.
  LabelImage::Pointer BlobMask;

private slots:
  // Qt Test calls this once before the other slots, and a failed check here keeps them from
  // running, so they can rely on the loaded tool, the head and the blob file.
  void initTestCase()
  {
    QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str());
    this->Head = ExampleData("KmeansTest_T1UCharRaw.nii.gz");
    QVERIFY(QFile::exists(QString::fromStdString(this->Head)));

    // A bright ellipsoid pasted into the real head: a structure whose edge
    // is known exactly, with a little noise of its own (from the head's
    // values), surrounded by the head's tissue.
    ShortImage::Pointer head = ReadImage<ShortImage>(this->Head);
    QVERIFY(head);
    this->BlobMask = LabelImage::New();
    this->BlobMask->CopyInformation(head);
    this->BlobMask->SetRegions(head->GetLargestPossibleRegion());
    // The argument asks for zero-filled memory; the loop below sets only the ellipsoid's voxels
    // and relies on the rest being 0.
    this->BlobMask->Allocate(true);
    this->BlobCentre = { { 64, 70, 31 } };
    itk::ImageRegionIterator<ShortImage> it(head, head->GetLargestPossibleRegion());
    for (it.GoToBegin(); !it.IsAtEnd(); ++it)
    {
      const auto index = it.GetIndex();
      // The half-axes are 16, 12 and 8 voxels, measured in indices, so voxel spacing plays no
      // part. Voxel (80, 70, 31) gives dx = 1 and a sum of exactly 1, so it still belongs; (81,
      // 70, 31) does not.
      const double dx = (index[0] - this->BlobCentre[0]) / 16.0;
      const double dy = (index[1] - this->BlobCentre[1]) / 12.0;
      const double dz = (index[2] - this->BlobCentre[2]) / 8.0;
      if (dx * dx + dy * dy + dz * dz <= 1.0)
      {
        // The old value is read before it is overwritten. A head value of 123 gives 123 % 5 = 3
        // and so 403; non-negative values end up between 400 and 404.
        it.Set(static_cast<short>(400 + it.Get() % 5));
        this->BlobMask->SetPixel(index, 1);
      }
    }
    this->Blob = this->Path("blob.nii.gz");
    QVERIFY(WriteImage(head.GetPointer(), this->Blob));
  }

  void description()
  {
    const std::string problem = CheckDescription(this->Host, "Simple Region Growing Segmentation", 9);
    QVERIFY2(problem.empty(), problem.c_str());
    QCOMPARE(RunTool(this->Host, { "--logo" }), 0);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test; whatever follows the header is not compared.
    QVERIFY(this->Host.GetStandardOutput().rfind("LOGO\n63\n40\n4\n4988\n", 0) == 0);
  }

  void fillsBrightStructureAndStopsAtItsEdge()
  {
    ShortImage::Pointer blob = ReadImage<ShortImage>(this->Blob);
    QVERIFY(blob);
    ShortImage::IndexType seed = this->BlobCentre;
    // Off centre but well inside: (3/16)^2 is about 0.035, far below the limit of 1.
    seed[0] += 3;
    QCOMPARE(RunTool(this->Host, { "--seed", rasSeed(blob.GetPointer(), seed), this->Blob, this->Path("grown.nrrd") }),
      0);
    OutputImage::Pointer grown = ReadImage<OutputImage>(this->Path("grown.nrrd"));
    QVERIFY(grown);
    // 2 is the label used when --labelvalue is not given.
    QCOMPARE(ValuesOf(grown.GetPointer()), (std::set<int>{ 0, 2 }));
    // Every voxel two voxels or more inside the structure's edge is filled,
    // and nothing grows more than one voxel beyond the edge.
    std::size_t missedInside = 0;
    std::size_t beyondEdge = 0;
    const LabelImage::RegionType whole = this->BlobMask->GetLargestPossibleRegion();
    // Tells whether the cube of side 2 * radius + 1 around a voxel holds at least one voxel whose
    // blob state equals inBlob. Positions outside the volume count as not blob, and IsInside comes
    // first so that GetPixel is not called for them.
    auto within = [&](const LabelImage::IndexType& index, int radius, bool inBlob) {
      for (int dz = -radius; dz <= radius; ++dz)
        for (int dy = -radius; dy <= radius; ++dy)
          for (int dx = -radius; dx <= radius; ++dx)
          {
            LabelImage::IndexType around = { { index[0] + dx, index[1] + dy, index[2] + dz } };
            const bool blob = whole.IsInside(around) && this->BlobMask->GetPixel(around) != 0;
            if (blob == inBlob)
              return true;
          }
      return false;
    };
    itk::ImageRegionConstIteratorWithIndex<LabelImage> it(this->BlobMask, whole);
    for (it.GoToBegin(); !it.IsAtEnd(); ++it)
    {
      const bool filled = grown->GetPixel(it.GetIndex()) != 0;
      // Near the edge an unfilled voxel is tolerated: (79, 70, 31) is in the blob, but (81, 70,
      // 31) lies within two voxels and is not, so it is not counted.
      if (it.Get() != 0 && !filled && !within(it.GetIndex(), 2, false))
        ++missedInside;
      // Filled (81, 70, 31) touches the blob voxel (80, 70, 31) and is allowed; filled (82, 70,
      // 31) has no blob voxel among its neighbours and counts.
      if (it.Get() == 0 && filled && !within(it.GetIndex(), 1, true))
        ++beyondEdge;
    }
    QCOMPARE(missedInside, std::size_t(0));
    QCOMPARE(beyondEdge, std::size_t(0));
    // The two counts above ignore the band around the edge, so the Dice overlap limits how much
    // may differ there in total.
    const double overlap = Dice(VoxelsOf(grown.GetPointer()), VoxelsOf(this->BlobMask.GetPointer()));
    QVERIFY2(overlap >= 0.9, qPrintable(QString("Dice %1").arg(overlap)));
    // The output keeps the input's grid.
    QCOMPARE(grown->GetLargestPossibleRegion(), blob->GetLargestPossibleRegion());
    QCOMPARE(grown->GetSpacing(), blob->GetSpacing());
    QCOMPARE(grown->GetOrigin(), blob->GetOrigin());
    QCOMPARE(grown->GetDirection(), blob->GetDirection());
  }

  void growsWhiteMatterOfTheHead()
  {
    // A seed deep in the white matter of the real head grows through white
    // matter and stays inside the brain.
    ShortImage::Pointer head = ReadImage<ShortImage>(this->Head);
    LabelImage::Pointer classes = ReadImage<LabelImage>(ExampleData("KmeansTest_T1KmeansPrelimSegmentation.nii.gz"));
    QVERIFY(head && classes);
    ShortImage::IndexType seed = { { 0, 0, 0 } };
    bool found = false;
    itk::ImageRegionConstIteratorWithIndex<LabelImage> it(classes, classes->GetLargestPossibleRegion());
    // Stops at the first voxel that qualifies, which makes the seed the same on each run. The
    // index is saved before the iterator's last step.
    for (it.GoToBegin(); !it.IsAtEnd() && !found; ++it)
    {
      const auto index = it.GetIndex();
      // Only class 6 is considered, the class this test takes as white matter. Starting x and y at
      // 3 skips voxels too close to the lower border for the block checked below.
      if (it.Get() != 6 || index[2] < 25 || index[0] < 3 || index[1] < 3)
        continue;
      bool inside = true;
      // All 5 x 5 x 3 = 75 voxels around the candidate must be class 6, so the tool's initial
      // statistics come from one tissue. Each loop also tests inside and ends at the first
      // mismatch.
      for (int dz = -1; dz <= 1 && inside; ++dz)
        for (int dy = -2; dy <= 2 && inside; ++dy)
          for (int dx = -2; dx <= 2 && inside; ++dx)
          {
            LabelImage::IndexType around = { { index[0] + dx, index[1] + dy, index[2] + dz } };
            inside = classes->GetLargestPossibleRegion().IsInside(around) && classes->GetPixel(around) == 6;
          }
      if (inside)
      {
        seed = index;
        found = true;
      }
    }
    QVERIFY(found);
    // The index was found in the class volume but is converted with the head's geometry, so both
    // must share one grid. The multiplier of 1.5 accepts a narrower intensity range than the
    // default 2.5.
    QCOMPARE(RunTool(this->Host, { "--seed", rasSeed(head.GetPointer(), seed), "--multiplier", "1.5", this->Head,
                                   this->Path("white.nrrd") }),
      0);
    OutputImage::Pointer grown = ReadImage<OutputImage>(this->Path("white.nrrd"));
    QVERIFY(grown);
    const std::set<std::size_t> region = VoxelsOf(grown.GetPointer());
    const std::set<std::size_t> white = VoxelsOf(classes.GetPointer(), 6);
    std::size_t inWhite = 0;
    for (std::size_t voxel : region)
      inWhite += white.count(voxel);
    // The three limits work together: the region must really have grown, at least 80% of it must
    // be class 6, and it may not exceed the whole class by more than 20%.
    QVERIFY2(region.size() > 1000, qPrintable(QString::number(region.size())));
    QVERIFY2(inWhite >= 0.8 * region.size(), qPrintable(QString("%1 of %2").arg(inWhite).arg(region.size())));
    QVERIFY2(region.size() <= 1.2 * white.size(), qPrintable(QString("%1 of %2").arg(region.size()).arg(white.size())));
  }

  void labelValueAndOutsideSeed()
  {
    ShortImage::Pointer blob = ReadImage<ShortImage>(this->Blob);
    const std::string inside = rasSeed(blob.GetPointer(), this->BlobCentre);
    QCOMPARE(RunTool(this->Host, { "--seed", inside, "--labelvalue", "255", this->Blob, this->Path("a.nrrd") }), 0);
    // A seed outside the volume takes no part.
    QCOMPARE(RunTool(this->Host, { "--seed", "5000,5000,5000", "--seed", inside, "--labelvalue", "255", this->Blob,
                                   this->Path("b.nrrd") }),
      0);
    OutputImage::Pointer a = ReadImage<OutputImage>(this->Path("a.nrrd"));
    OutputImage::Pointer b = ReadImage<OutputImage>(this->Path("b.nrrd"));
    QVERIFY(a && b);
    QCOMPARE(ValuesOf(a.GetPointer()), (std::set<int>{ 0, 255 }));
    // Comparing the voxel sets, not just their sizes, shows that the extra seed neither added nor
    // removed anything.
    QVERIFY(VoxelsOf(a.GetPointer(), 255) == VoxelsOf(b.GetPointer(), 255));
    // Only seeds outside: an empty region.
    QCOMPARE(RunTool(this->Host, { "--seed", "5000,5000,5000", this->Blob, this->Path("c.nrrd") }), 0);
    OutputImage::Pointer c = ReadImage<OutputImage>(this->Path("c.nrrd"));
    QVERIFY(c);
    // The run still ends with status 0 and writes a volume; only a run with no seed at all is
    // refused.
    QCOMPARE(ValuesOf(c.GetPointer()), (std::set<int>{ 0 }));
  }

  void seedsAreRAS()
  {
    // A 20 x 20 x 20 volume with origin (-10, -10, 0) LPS and a bright 5^3
    // cube at voxels 12..16: the cube's centre voxel (14, 14, 14) lies at
    // LPS (4, 4, 14), RAS (-4, -4, 14). The same numbers taken as LPS would
    // fall in the dark part.
    Volume volume = MakeVolume(Component::SHORT, 20, 20, 20, { 10 });
    volume.Origin = { { -10, -10, 0 } };
    // Values are stored with x running fastest: voxel (14, 14, 14) sits at 14 + 20 * (14 + 20 *
    // 14) = 5894. The cube's values vary from 500 to 502, so its statistics have a spread.
    for (unsigned long z = 12; z <= 16; ++z)
      for (unsigned long y = 12; y <= 16; ++y)
        for (unsigned long x = 12; x <= 16; ++x)
          volume.Values[x + 20 * (y + 20 * z)] = 500 + ((x + y + z) % 3);
    QVERIFY(WriteVolume(this->Path("cube.nrrd"), volume));
    // Without smoothing the cube keeps its sharp faces, so the result can be compared voxel by
    // voxel. The doubled comma checks that an empty field is dropped: the echo below shows three
    // coordinates, with 14.0 as typed.
    QCOMPARE(RunTool(this->Host, { "--echo", "--seed", "-4,,-4,14.0", "--smoothingIterations", "0",
                                   this->Path("cube.nrrd"), this->Path("cube-out.nrrd") }),
      0);
    QVERIFY2(this->Host.GetStandardOutput().find("\nseed[0]: -4 -4 14.0 \n") != std::string::npos,
      this->Host.GetStandardOutput().c_str());
    Volume result;
    QVERIFY(ReadVolume(this->Path("cube-out.nrrd"), result));
    // The input is short, yet the output is unsigned short: the tool casts to that type whatever
    // it reads.
    QCOMPARE(result.ComponentType, Component::USHORT);
    std::size_t labelled = 0;
    for (unsigned long z = 0; z < 20; ++z)
      for (unsigned long y = 0; y < 20; ++y)
        for (unsigned long x = 0; x < 20; ++x)
        {
          const bool inCube = x >= 12 && x <= 16 && y >= 12 && y <= 16 && z >= 12 && z <= 16;
          const double value = result.Values[x + 20 * (y + 20 * z)];
          QCOMPARE(value, inCube ? 2.0 : 0.0);
          labelled += value != 0;
        }
    QCOMPARE(labelled, std::size_t(125));
  }

  void echoListsEverySeed()
  {
    // Three fields are enough for "a,b,c" to pass the size check on seeds, and the echo shows the
    // text as given rather than a parsed number.
    QCOMPARE(RunTool(this->Host, { "--echo", "--seed", "1,2,3", "--seed", "a,b,c", "--timestep", "0.0625",
                                   this->Path("cube.nrrd"), this->Path("echo-out.nrrd") }),
      0);
    // Options not passed appear with their defaults, so changing a default, its order or its
    // spacing in the echo fails this test.
    const std::string echo =
      "Command Line Arguments\n"
      "    smoothingIterations: 5\n"
      "    timestep: 0.0625\n"
      "    iterations: 5\n"
      "    multiplier: 2.5\n"
      "    neighborhood: 1\n"
      "    labelvalue: 2\n"
      "seed[0]: 1 2 3 \n"
      "seed[1]: a b c \n"
      "    inputVolume: " +
      this->Path("cube.nrrd") + "\n    outputVolume: " + this->Path("echo-out.nrrd") +
      "\n    echoSwitch: 1\n    xmlSwitch: 0\n    processInformationAddressString: 0\n    returnParameterFile: \n";
    // Position 0 is required: the echo has to come before any progress output.
    QVERIFY2(this->Host.GetStandardOutput().find(echo) == 0, this->Host.GetStandardOutput().c_str());
    // Echoed once: the arguments are parsed once per run.
    QVERIFY(!EchoedTwice(this->Host.GetStandardOutput(), "Command Line Arguments"));
  }

  void helpShowsNoneForTheSeeds()
  {
    QCOMPARE(RunTool(this->Host, { "--help" }), 0);
    // Collapses line breaks and runs of spaces, so the searches below do not depend on where the
    // help text wraps.
    const std::string help = QString::fromStdString(this->Host.GetStandardOutput()).simplified().toStdString();
    QVERIFY2(help.find("Seed point(s) for region growing (value: None)") != std::string::npos, help.c_str());
    QVERIFY(help.find("Timestep for curvature flow (value: 0.0625)") != std::string::npos);
    QVERIFY(help.find("std::vector<std::vector<float> >") != std::string::npos);
  }

  void noSeeds()
  {
    // Removes a file left by an earlier run; otherwise its presence would be mistaken for output
    // of this one.
    QFile::remove(QString::fromStdString(this->Path("none.nrrd")));
    // The missing seeds are noticed after the input is read but before anything is written, and
    // end with -1, unlike the 1 given for refused settings.
    QCOMPARE(RunTool(this->Host, { this->Blob, this->Path("none.nrrd") }), -1);
    QVERIFY(this->Host.GetStandardError().find("No seeds specified.\n") != std::string::npos);
    QVERIFY(!QFile::exists(QString::fromStdString(this->Path("none.nrrd"))));
  }

  // Each row pairs options with a fragment of the message CheckSettings returns for them, so a row
  // passes only if its own check refused the run.
  void refusedSettings_data()
  {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    QTest::newRow("negative smoothing") << QStringList{ "--smoothingIterations", "-1" } << "smoothing iterations";
    QTest::newRow("negative iterations") << QStringList{ "--iterations", "-3" } << "number of iterations";
    QTest::newRow("negative radius") << QStringList{ "--neighborhood", "-1" } << "neighborhood radius";
    QTest::newRow("label too large") << QStringList{ "--labelvalue", "70000" } << "label value";
    // The test puts a valid seed first, so this one is the second and the tool reports it as "Seed
    // 1 has 2 coordinates".
    QTest::newRow("short seed") << QStringList{ "--seed", "1,2" } << "a seed needs three";
  }

  void refusedSettings()
  {
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    std::vector<std::string> arguments = { "--seed", "0,0,0" };
    for (const QString& option : options)
      arguments.push_back(option.toStdString());
    arguments.push_back(this->Blob);
    arguments.push_back(this->Path("refused.nrrd"));
    QFile::remove(QString::fromStdString(this->Path("refused.nrrd")));
    // Settings are checked before the input is probed, so a refusal gives status 1 and leaves no
    // output file.
    QCOMPARE(RunTool(this->Host, arguments), 1);
    QVERIFY2(this->Host.GetStandardError().find(message.toStdString()) != std::string::npos,
      this->Host.GetStandardError().c_str());
    QVERIFY(!QFile::exists(QString::fromStdString(this->Path("refused.nrrd"))));
  }

  void failuresReturnOne()
  {
    // An output that cannot be written is a failure, reported as such.
    QCOMPARE(RunTool(this->Host, { "--seed", "0,0,0", this->Blob, this->Path("missing-folder/out.nrrd") }), 1);
    QVERIFY2(this->Host.GetStandardError().find("Exception caught !\n") != std::string::npos,
      this->Host.GetStandardError().c_str());
    // So is an input that cannot be read.
    QCOMPARE(RunTool(this->Host, { "--seed", "0,0,0", this->Path("missing.nrrd"), this->Path("out.nrrd") }), 1);
    QVERIFY(this->Host.GetStandardError().find("missing.nrrd") != std::string::npos);
  }

  void progressReachesTheBlock()
  {
    ModuleProcessInformation information;
    information.Initialize();
    ProgressLog log;
    // Must be set before the run, since the callback reads the block through this pointer.
    log.Information = &information;
    information.SetProgressCallback(logProgress, &log);
    this->Host.SetCaptureOutput(true);
    // Host.Run is called directly to hand over the block. The image read inside the argument list
    // lives until the whole expression ends, so the raw pointer passed to rasSeed stays valid
    // while it is used.
    QCOMPARE(
      this->Host.Run({ "--seed", rasSeed(ReadImage<ShortImage>(this->Blob).GetPointer(), this->BlobCentre),
                       "--returnparameterfile", this->Path("return.txt"), this->Blob, this->Path("progress.nrrd") },
        &information),
      0);
    // The starting values make silence fail: with no reports both maxima stay 0, and the checks
    // below need more than that.
    float smoothingMost = 0;
    float segmentingLeast = 1;
    float segmentingMost = 0;
    for (const auto& report : log.Reports)
    {
      // Reports of 0 under "Segmenting" are left out, as one would pull segmentingLeast below the
      // 0.5 where this stage begins.
      if (report.first == "Smoothing")
        smoothingMost = std::max(smoothingMost, report.second);
      else if (report.first == "Segmenting" && report.second > 0)
      {
        segmentingLeast = std::min(segmentingLeast, report.second);
        segmentingMost = std::max(segmentingMost, report.second);
      }
    }
    // Smoothing reports from 0 to 0.5 (its last iteration ends the filter),
    // region growing from 0.5 to 1.
    QVERIFY(smoothingMost > 0.0f && smoothingMost <= 0.5f);
    // The tool gives each filter half of the bar, region growing starting at 0.5; a lower value
    // would mean the bar jumps back.
    QVERIFY(segmentingLeast >= 0.5f);
    QCOMPARE(segmentingMost, 1.0f);
    // No tags on standard output with a block, and no return file.
    QVERIFY(this->Host.GetStandardOutput().find("<filter-progress>") == std::string::npos);
    // The file was asked for by option, so its absence shows that the block takes precedence.
    QVERIFY(!QFile::exists(QString::fromStdString(this->Path("return.txt"))));
  }

  void progressTagsWithoutBlock()
  {
    // Reads the cube written by seedsAreRAS. The seed lies in its dark part, which is enough, as
    // only the progress text is examined.
    QCOMPARE(RunTool(this->Host, { "--seed", "0,0,0", this->Path("cube.nrrd"), this->Path("tags.nrrd") }), 0);
    const std::string out = this->Host.GetStandardOutput();
    QVERIFY(out.find("<filter-name>CurvatureFlowImageFilter</filter-name>") != std::string::npos);
    QVERIFY(out.find("<filter-name>ConfidenceConnectedImageFilter</filter-name>") != std::string::npos);
    QVERIFY(out.find("<filter-stage-progress>") != std::string::npos);
    // Comparing the whole list checks the order and also that neither stage is announced twice.
    QCOMPARE(StartedComments(out), (std::vector<std::string>{ "Smoothing", "Segmenting" }));
  }
};

// Creates a main without a GUI application, so the test runs without a display. The class is
// defined in a source file, so the moc output has to be included after it.
QTEST_GUILESS_MAIN(SimpleRegionGrowingSegmentationTest)
#include "SimpleRegionGrowingSegmentationTest.moc"
