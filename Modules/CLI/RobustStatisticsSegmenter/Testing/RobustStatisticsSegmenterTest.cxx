/*
 * Checks the level-set engine, the robust statistics built on it and the finished command-line
 * tool, in that order. The engine cases put hand-set speeds into a small subclass and compare
 * layers, labels and phi after a step. An engine run needs setImage first, then a mask, then
 * initializeSFLSFromMask, and after that rounds of computeForce, normalizeForce and
 * oneStepLevelSetEvolution. The statistics cases call the feature and density steps directly on
 * small volumes. The tool cases run the loaded module on files in a shared folder, where
 * initTestCase has put the bright cube and its seed.
 */
#include "CLIToolTestSupport.h"

#include "SFLSRobustStatSegmentor3DLabelMap.h"

#include <itkImage.h>
#include <itkImageRegionIterator.h>

#include <QFile>
#include <QtTest>

#include <cmath>
#include <set>

using namespace CLIToolTest;

namespace
{
using ShortImage = itk::Image<short, 3>;
using Segmentor = CSFLSSegmentor3D<short>;

/// The engine with speeds set by the test.
class FixedForceSegmentor : public Segmentor
{
public:
  // One speed per zero-layer voxel, in list order. The layer changes as the front moves, so a test
  // must size this again before a step; normalizeForce ends the run when the lengths differ.
  std::vector<double> Forces;
  // Copies, so that normalizeForce scales m_force and leaves the test's own numbers as they were.
  void computeForce() override { m_force = Forces; }
  void doSegmenation() override {}
};

// A volume of zeros that starts at index 0 with ITK's default geometry, spacing 1 and origin 0;
// cases that need another geometry set it afterwards.
ShortImage::Pointer blank(long sx, long sy, long sz)
{
  ShortImage::Pointer image = ShortImage::New();
  image->SetRegions(ShortImage::SizeType{ { static_cast<itk::SizeValueType>(sx), static_cast<itk::SizeValueType>(sy),
    static_cast<itk::SizeValueType>(sz) } });
  image->Allocate(true);
  return image;
}

/// A mask of the voxels where inside(x, y, z) holds, over the image.
template <typename Predicate>
Segmentor::MaskImagePointer maskOf(const ShortImage* image, Predicate inside)
{
  Segmentor::MaskImagePointer mask = Segmentor::MaskImageType::New();
  // Only the region is taken over, so the mask keeps spacing 1 whatever the image has. The
  // predicate receives voxel indices, not world coordinates.
  mask->SetRegions(image->GetLargestPossibleRegion());
  mask->Allocate(true);
  itk::ImageRegionIterator<Segmentor::MaskImageType> it(mask, mask->GetLargestPossibleRegion());
  for (; !it.IsAtEnd(); ++it)
  {
    const auto index = it.GetIndex();
    it.Set(inside(index[0], index[1], index[2]) ? 1 : 0);
  }
  return mask;
}

/// Checks the agreement the engine keeps: every voxel of a layer carries
/// that layer's label and a phi in its band, every other voxel +-3.
std::string checkLayers(FixedForceSegmentor& segmentor)
{
  const long count = segmentor.m_sizeX * segmentor.m_sizeY * segmentor.m_sizeZ;
  // Counts how often a voxel stands in the five lists, by buffer offset. The last loop uses it to
  // tell layer voxels from the far field.
  std::vector<int> listed(static_cast<std::size_t>(count), 0);
  const char* labels = segmentor.mp_label->GetBufferPointer();
  const float* phi = segmentor.mp_phi->GetBufferPointer();
  struct Band
  {
    const CSFLS::CSFLSLayer* Layer;
    int Label;
    double Low;
    double High;
  };
  // Neighbouring bands share their end value: a phi of exactly 0.5 passes in layer 0 and in layer
  // 1, and the label decides which one is meant.
  const Band bands[] = { { &segmentor.m_zeroLayer, 0, -0.5, 0.5 }, { &segmentor.m_layerMinus1, -1, -1.5, -0.5 },
    { &segmentor.m_layerMinus2, -2, -2.5, -1.5 }, { &segmentor.m_layerPlus1, 1, 0.5, 1.5 },
    { &segmentor.m_layerPlus2, 2, 1.5, 2.5 } };
  for (const Band& band : bands)
  {
    for (const auto& node : *band.Layer)
    {
      const long offset = node[0] + segmentor.m_sizeX * (node[1] + segmentor.m_sizeY * node[2]);
      // The count is read before it is raised: the first visit sees 0 and goes on, a second visit
      // to the same voxel sees 1 and reports it.
      if (listed[offset]++)
        return "a voxel listed twice";
      if (labels[offset] != band.Label)
        return "label " + std::to_string(labels[offset]) + " in layer " + std::to_string(band.Label);
      // phi is stored as float, so a value on the edge of a band may be off by a rounding step;
      // 1e-6 allows for that and still catches a voxel in the wrong layer.
      if (phi[offset] < band.Low - 1e-6 || phi[offset] > band.High + 1e-6)
        return "phi " + std::to_string(phi[offset]) + " in layer " + std::to_string(band.Label);
    }
  }
  for (long i = 0; i < count; ++i)
  {
    // Label and phi must agree in sign as well as size: a voxel of label 3 that still holds -3
    // fails here.
    if (!listed[i] && !((labels[i] == 3 && phi[i] == 3.0f) || (labels[i] == -3 && phi[i] == -3.0f)))
      return "an unlisted voxel of label " + std::to_string(labels[i]);
  }
  return std::string();
}

// Counts from phi alone, with 0 as inside, so it can be held against the engine's own counter and
// its sign-change lists.
long insideCount(const Segmentor& segmentor)
{
  const long count = segmentor.m_sizeX * segmentor.m_sizeY * segmentor.m_sizeZ;
  long inside = 0;
  for (long i = 0; i < count; ++i)
    inside += segmentor.mp_phi->GetBufferPointer()[i] <= 0 ? 1 : 0;
  return inside;
}

/// A value that looks random but is the same on every run.
double noise(std::size_t i)
{
  const double x = std::sin(static_cast<double>(i) * 12.9898 + 78.233) * 43758.5453;
  // Subtracting the floor gives a fraction that is not negative, also below zero: -2.25 has floor
  // -3 and gives 0.75.
  return x - std::floor(x);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase first. A slot
// ending in _data supplies the rows for the slot of the same name.
class RobustStatisticsSegmenterTest : public ToolTest
{
  Q_OBJECT

public:
  RobustStatisticsSegmenterTest()
    : ToolTest("RobustStatisticsSegmenter")
  {
  }

private:
  ShortImage::Pointer BlobTruth;

  /// Writes a label volume over a 20^3 grid from a function of the index.
  template <typename Function>
  bool writeLabels(const std::string& name, Function value, long size = 20)
  {
    // The labels keep spacing 1 and origin 0 although cube.nrrd has others; the tool takes the
    // geometry of its result from the input volume. A volume used with the cube must keep the
    // default size of 20, as the tool refuses unequal sizes.
    ShortImage::Pointer labels = blank(size, size, size);
    itk::ImageRegionIterator<ShortImage> it(labels, labels->GetLargestPossibleRegion());
    for (; !it.IsAtEnd(); ++it)
      it.Set(static_cast<short>(value(it.GetIndex())));
    return WriteImage(labels.GetPointer(), this->Path(name));
  }

private slots:
  void initTestCase()
  {
    // A failure in initTestCase makes Qt skip the remaining cases, so none of them runs without a
    // loaded tool.
    QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str());
    // A noisy bright cube in the middle of a darker noisy 20^3 volume.
    ShortImage::Pointer cube = blank(20, 20, 20);
    itk::ImageRegionIterator<ShortImage> it(cube, cube->GetLargestPossibleRegion());
    std::size_t i = 0;
    for (; !it.IsAtEnd(); ++it, ++i)
    {
      const auto index = it.GetIndex();
      // Indices 5 to 14 on each axis, so 10 x 10 x 10 = 1000 voxels of the 8000 are bright.
      const bool inside =
        index[0] >= 5 && index[0] < 15 && index[1] >= 5 && index[1] < 15 && index[2] >= 5 && index[2] < 15;
      // The noise spans less than 40, so bright voxels hold 300 to 339 and dark ones 100 to 139.
      // The two ranges never meet.
      it.Set(static_cast<short>((inside ? 300 : 100) + 40 * noise(i)));
    }
    ShortImage::SpacingType spacing;
    // Spacing and origin differ from ITK's defaults, so a result that lost the input's geometry
    // would be noticed later.
    spacing.Fill(2.0);
    cube->SetSpacing(spacing);
    ShortImage::PointType origin;
    origin[0] = -10;
    origin[1] = 5;
    origin[2] = 7.5;
    cube->SetOrigin(origin);
    QVERIFY(WriteImage(cube.GetPointer(), this->Path("cube.nrrd")));
    // The seed has label 3, yet runs that ask for another label still use it: with a single label
    // beside 0 the tool takes all nonzero voxels. The output carries the run's label value, not
    // the 3.
    QVERIFY(this->writeLabels("seed.nrrd",
      [](const ShortImage::IndexType& index) { return index[0] == 10 && index[1] == 10 && index[2] == 10 ? 3 : 0; }));
  }

  // --- the engine ---

  void emptyAndFullMasks()
  {
    FixedForceSegmentor segmentor;
    segmentor.setImage(blank(6, 5, 4));
    segmentor.mp_mask = maskOf(segmentor.mp_img.GetPointer(), [](long, long, long) { return false; });
    segmentor.initializeSFLSFromMask();
    QVERIFY(segmentor.m_zeroLayer.empty() && segmentor.m_layerPlus1.empty() && segmentor.m_layerMinus1.empty());
    QCOMPARE(segmentor.m_insideVoxelCount, 0L);
    QCOMPARE(checkLayers(segmentor), std::string());
    // With no zero layer the force list is empty too. The lengths agree, so this must pass without
    // ending the run, and the step that follows must leave the volume as it is.
    segmentor.normalizeForce();
    segmentor.oneStepLevelSetEvolution();
    QCOMPARE(checkLayers(segmentor), std::string());
    QCOMPARE(insideCount(segmentor), 0L);

    FixedForceSegmentor full;
    full.setImage(blank(6, 5, 4));
    full.mp_mask = maskOf(full.mp_img.GetPointer(), [](long, long, long) { return true; });
    full.initializeSFLSFromMask();
    // The image border does not count as a front: where no voxel is outside, no zero layer forms
    // and phi is -3 throughout.
    QVERIFY(full.m_zeroLayer.empty());
    QCOMPARE(full.m_insideVoxelCount, 120L);
    // 6 x 5 x 4 = 120 voxels of 1 cubic millimetre, so count and volume coincide here.
    QCOMPARE(full.m_insideVolume, 120.0);
    QCOMPARE(checkLayers(full), std::string());
    QCOMPARE(full.mp_phi->GetBufferPointer()[7], -3.0f);
  }

  void singleVoxelAndCube()
  {
    FixedForceSegmentor single;
    single.setImage(blank(9, 9, 9));
    single.mp_mask =
      maskOf(single.mp_img.GetPointer(), [](long x, long y, long z) { return x == 4 && y == 4 && z == 4; });
    single.initializeSFLSFromMask();
    QCOMPARE(single.m_zeroLayer.size(), std::size_t(1));
    // Layers spread over face neighbours. One voxel has 6 of them, and 18 voxels lie two face
    // steps away: 6 straight on (such as +2, 0, 0) and 12 around a corner (such as +1, +1, 0).
    QCOMPARE(single.m_layerPlus1.size(), std::size_t(6));
    QCOMPARE(single.m_layerPlus2.size(), std::size_t(18));
    QVERIFY(single.m_layerMinus1.empty() && single.m_layerMinus2.empty());
    QCOMPARE(single.m_insideVoxelCount, 1L);
    QCOMPARE(checkLayers(single), std::string());

    FixedForceSegmentor cube;
    cube.setImage(blank(9, 9, 9));
    cube.mp_mask = maskOf(cube.mp_img.GetPointer(),
      [](long x, long y, long z) { return std::abs(x - 4) <= 1 && std::abs(y - 4) <= 1 && std::abs(z - 4) <= 1; });
    cube.initializeSFLSFromMask();
    // Of the 27 voxels only the centre has no face neighbour outside the cube. The other 26 form
    // the zero layer and the centre becomes layer -1.
    QCOMPARE(cube.m_zeroLayer.size(), std::size_t(26));
    QCOMPARE(cube.m_layerMinus1.size(), std::size_t(1));
    QVERIFY(cube.m_layerMinus2.empty());
    QCOMPARE(cube.mp_phi->GetPixel({ { 4, 4, 4 } }), -1.0f);
    QCOMPARE(checkLayers(cube), std::string());

    // A step with no speed changes nothing.
    std::vector<float> before(cube.mp_phi->GetBufferPointer(), cube.mp_phi->GetBufferPointer() + 729);
    std::vector<char> labels(cube.mp_label->GetBufferPointer(), cube.mp_label->GetBufferPointer() + 729);
    const std::size_t sizes[] = { cube.m_zeroLayer.size(), cube.m_layerMinus1.size(), cube.m_layerPlus1.size(),
      cube.m_layerPlus2.size() };
    // One zero for each of the 26 zero-layer voxels. Scaling has no largest speed to work with
    // here, and a division by zero would show up as a changed phi below.
    cube.Forces.assign(26, 0.0);
    cube.computeForce();
    cube.normalizeForce();
    cube.oneStepLevelSetEvolution();
    // Compared without tolerance: rebuilding the layers around a resting front must reproduce the
    // same phi values.
    QVERIFY(std::equal(before.begin(), before.end(), cube.mp_phi->GetBufferPointer()));
    QVERIFY(std::equal(labels.begin(), labels.end(), cube.mp_label->GetBufferPointer()));
    QCOMPARE(cube.m_zeroLayer.size(), sizes[0]);
    QCOMPARE(cube.m_layerMinus1.size(), sizes[1]);
    QCOMPARE(cube.m_layerPlus1.size(), sizes[2]);
    QCOMPARE(cube.m_layerPlus2.size(), sizes[3]);
    QVERIFY(cube.m_insideToOutside.empty() && cube.m_outsideToInside.empty());
  }

  void frontMovesAndKeepsItsLayers()
  {
    // Growing everywhere, then shrinking: the layers stay consistent and
    // the two sign-change lists account for every change of the inside.
    FixedForceSegmentor segmentor;
    segmentor.setImage(blank(16, 14, 12));
    segmentor.mp_mask = maskOf(segmentor.mp_img.GetPointer(),
      [](long x, long y, long z) { return std::abs(x - 8) <= 2 && std::abs(y - 7) <= 1 && std::abs(z - 6) <= 1; });
    segmentor.initializeSFLSFromMask();
    // Starts at 5 x 3 x 3 = 45 voxels and is then carried on by the sign-change lists alone, so a
    // crossing the engine fails to report makes it drift from the true count.
    long inside = segmentor.m_insideVoxelCount;
    QCOMPARE(insideCount(segmentor), inside);
    for (int step = 0; step < 30; ++step)
    {
      // Negative speeds move the front outward, so steps 0 to 17 grow and 18 to 29 shrink.
      // normalizeForce brings the magnitude just below 0.49, so a zero-layer voxel, at most 0.5
      // from zero, stays within 1 and cannot skip a layer.
      const double speed = step < 18 ? -1.0 : 1.0;
      // Sized anew in each round, because the previous step changed the zero layer.
      segmentor.Forces.assign(segmentor.m_zeroLayer.size(), speed);
      segmentor.computeForce();
      segmentor.normalizeForce();
      segmentor.oneStepLevelSetEvolution();
      // The lists hold the crossings of the last step only, so they have to be added up after each
      // one.
      inside +=
        static_cast<long>(segmentor.m_outsideToInside.size()) - static_cast<long>(segmentor.m_insideToOutside.size());
      QCOMPARE(insideCount(segmentor), inside);
      const std::string problem = checkLayers(segmentor);
      QVERIFY2(problem.empty(), problem.c_str());
      // Step 17 is the last growing one. By then the region must have more than tripled, which
      // rules out a front that stays consistent merely because it does not move.
      if (step == 17)
        QVERIFY(inside > 45 * 3);
    }
    QVERIFY(inside < insideCount(segmentor) + 1);
  }

  void signChangesOfTheZeroLayer()
  {
    FixedForceSegmentor segmentor;
    segmentor.setImage(blank(9, 9, 9));
    segmentor.mp_mask =
      maskOf(segmentor.mp_img.GetPointer(), [](long x, long y, long z) { return x == 4 && y == 4 && z == 4; });
    segmentor.initializeSFLSFromMask();
    // 0 -> 0.3: leaves the inside, stays in the zero layer.
    segmentor.m_force = { 0.3 };
    // m_force was set directly and normalizeForce left out, so the voxel moves by exactly the 0.3
    // given.
    segmentor.oneStepLevelSetEvolution();
    // The voxel starts at phi 0, which counts as inside; any positive value takes it out.
    QCOMPARE(segmentor.m_insideToOutside.size(), std::size_t(1));
    QCOMPARE(segmentor.m_zeroLayer.size(), std::size_t(1));
    QCOMPARE(segmentor.mp_phi->GetPixel({ { 4, 4, 4 } }), 0.3f);
    // 0.3 -> 0.6: moves to layer +1, no sign change. The layer then has no
    // zero-layer neighbour left to follow.
    segmentor.m_force = { 0.3 };
    segmentor.oneStepLevelSetEvolution();
    // The crossing of the first step must be gone from the list, as 0.3 and 0.6 are both outside.
    QVERIFY(segmentor.m_insideToOutside.empty() && segmentor.m_outsideToInside.empty());
    QVERIFY(segmentor.m_zeroLayer.empty());
    QCOMPARE(checkLayers(segmentor), std::string());
  }

  void normalizeForce()
  {
    FixedForceSegmentor segmentor;
    segmentor.setImage(blank(9, 9, 9));
    segmentor.mp_mask = maskOf(segmentor.mp_img.GetPointer(),
      [](long x, long y, long z) { return x == 4 && y == 4 && z >= 4 && z <= 5; });
    segmentor.initializeSFLSFromMask();
    // Two seed voxels side by side give two zero-layer voxels, the length the force list below
    // needs.
    QCOMPARE(segmentor.m_zeroLayer.size(), std::size_t(2));
    segmentor.m_force = { 0.98, -0.49 };
    segmentor.normalizeForce();
    // The largest magnitude, 0.98, sets one common factor of just under 0.5. The results are
    // therefore slightly below 0.49 and 0.245, keep their signs and their ratio, and the tolerance
    // of 1e-15 is fine enough to tell them from the round values.
    QVERIFY(std::fabs(segmentor.m_force[0] - 0.4899999999755) < 1e-15);
    QVERIFY(std::fabs(segmentor.m_force[1] + 0.24499999998775) < 1e-15);
    // A force list of another length ends the run.
    segmentor.m_force = { 1.0 };
    QVERIFY_EXCEPTION_THROWN(segmentor.normalizeForce(), SFLSRunEnded);
  }

  void curvature()
  {
    FixedForceSegmentor segmentor;
    ShortImage::Pointer image = blank(7, 7, 7);
    ShortImage::SpacingType spacing;
    spacing[0] = 1;
    spacing[1] = 2;
    spacing[2] = 0.5;
    image->SetSpacing(spacing);
    // Records the size and the spacing, so it must come before initializePhi and computeKappa. No
    // mask is needed, as phi is filled by hand.
    segmentor.setImage(image);
    segmentor.initializePhi();
    // First a plane, which has no curvature. Its values are multiples of 0.25, which float holds
    // exactly, so the term can be expected to be exactly 0.
    itk::ImageRegionIterator<Segmentor::LSImageType> it(segmentor.mp_phi, segmentor.mp_phi->GetLargestPossibleRegion());
    for (; !it.IsAtEnd(); ++it)
      it.Set(static_cast<float>(it.GetIndex()[0] * 0.5 - it.GetIndex()[1] + it.GetIndex()[2] * 0.25));
    QCOMPARE(segmentor.computeKappa(3, 3, 3), 0.0);
    // A voxel at the border in x and z, where neighbours on one side are missing; the plane must
    // still come out flat.
    QCOMPARE(segmentor.computeKappa(0, 3, 6), 0.0);
    // A sphere's distance function: positive curvature, about 2 / r.
    for (it.GoToBegin(); !it.IsAtEnd(); ++it)
    {
      const auto index = it.GetIndex();
      const double x = index[0] - 3.0;
      // Index steps are turned into lengths with the spacing of 1, 2 and 0.5. A curvature term
      // that ignored the spacing would not see a sphere here.
      const double y = (index[1] - 3.0) * 2.0;
      const double z = (index[2] - 3.0) * 0.5;
      it.Set(static_cast<float>(std::sqrt(x * x + y * y + z * z)));
    }
    // Two voxels from the centre along x, so r = 2 and the expected value is near 2 / 2 = 1. The
    // wide range allows for differences taken on a coarse grid.
    const double kappa = segmentor.computeKappa(5, 3, 3);
    QVERIFY2(kappa > 0.5 && kappa < 1.5, qPrintable(QString::number(kappa)));
  }

  void imageStartAndSizes()
  {
    FixedForceSegmentor segmentor;
    ShortImage::Pointer image = blank(6, 6, 6);
    ShortImage::RegionType region = image->GetLargestPossibleRegion();
    region.SetIndex({ { 5, 5, 5 } });
    // Moves the start of the image without a new Allocate; the number of voxels is the same, so
    // the buffer still fits.
    image->SetRegions(region);
    segmentor.setImage(image);
    QCOMPARE(image->GetLargestPossibleRegion().GetIndex()[0], 0L);
    // The buffered region has to move along with the largest one, or index-based access would miss
    // the buffer.
    QCOMPARE(image->GetBufferedRegion().GetIndex()[2], 0L);
    segmentor.setImage(blank(6, 6, 6));
    // A second image is accepted when its size equals the first one's, as in the line above; one
    // slice more ends the run.
    QVERIFY_EXCEPTION_THROWN(segmentor.setImage(blank(6, 6, 7)), SFLSRunEnded);

    FixedForceSegmentor none;
    // Neither step can run early: initializePhi needs an image, and initializeSFLSFromMask needs a
    // mask on top of it.
    QVERIFY_EXCEPTION_THROWN(none.initializePhi(), SFLSRunEnded);
    none.setImage(blank(3, 3, 3));
    QVERIFY_EXCEPTION_THROWN(none.initializeSFLSFromMask(), SFLSRunEnded);
  }

  // --- the robust statistics ---

  void robustStatistics_data()
  {
    QTest::addColumn<std::vector<double>>("samples");
    QTest::addColumn<double>("median");
    QTest::addColumn<double>("iqr");
    QTest::addColumn<double>("mad");
    // The expected values fit quantiles read at position q * n of the sorted samples, counted from
    // 0. For 1 to 8 the median stands at position 4, giving 5, and the quartiles at 2 and 6,
    // giving 7 - 3 = 4.
    QTest::newRow("eight") << std::vector<double>{ 8, 1, 7, 2, 6, 3, 5, 4 } << 5.0 << 4.0 << 2.0;
    // Positions between samples are interpolated and those past the end take the last sample. The
    // median at 1.5 is 25, the quartiles at 0.75 and 2.25 are 17.5 and 30, and the deviations 5,
    // 5, 15 give 10 at position 1.5.
    QTest::newRow("three") << std::vector<double>{ 30, 10, 20 } << 25.0 << 12.5 << 10.0;
    QTest::newRow("one") << std::vector<double>{ 7 } << 7.0 << 0.0 << 0.0;
  }

  void robustStatistics()
  {
    QFETCH(std::vector<double>, samples);
    CSFLSRobustStatSegmentor3DLabelMap<short> segmentor;
    std::vector<double> statistics;
    segmentor.getRobustStatistics(samples, statistics);
    // The samples are sorted in place, so a caller loses their original order.
    QVERIFY(std::is_sorted(samples.begin(), samples.end()));
    QTEST(statistics[0], "median");
    QTEST(statistics[1], "iqr");
    QTEST(statistics[2], "mad");
  }

  void featuresAtTheCorner()
  {
    CSFLSRobustStatSegmentor3DLabelMap<short> segmentor;
    ShortImage::Pointer image = blank(5, 5, 5);
    itk::ImageRegionIterator<ShortImage> it(image, image->GetLargestPossibleRegion());
    for (short v = 0; !it.IsAtEnd(); ++it, ++v)
      it.Set(v);
    segmentor.setImage(image);
    // The flags and the feature images form the cache that computeFeatureAt reads and fills, so
    // both must exist before the first call.
    segmentor.initFeatureComputedImage();
    segmentor.initFeatureImage();
    std::vector<double> features;
    // The corner's neighbourhood is 2 x 2 x 2: 0, 1, 5, 6, 25, 26, 30, 31.
    segmentor.computeFeatureAt({ { 0, 0, 0 } }, features);
    // Position 4 of the eight sorted values is 25; the quartiles at positions 2 and 6 are 5 and
    // 30, which makes the range 25 too.
    QCOMPARE(features[0], 25.0);
    QCOMPARE(features[1], 25.0);
    std::vector<double> again;
    segmentor.computeFeatureAt({ { 0, 0, 0 } }, again);
    // The second call answers from the cache, whose images hold float, so the expected value is
    // the first result rounded to float.
    QCOMPARE(again[0], static_cast<double>(static_cast<float>(features[0])));
    QCOMPARE(again[2], static_cast<double>(static_cast<float>(features[2])));
  }

  void densitiesCoverEveryFeature()
  {
    // Values from 1000 to 1500: spreads lie far below the lowest value and
    // still have their density.
    CSFLSRobustStatSegmentor3DLabelMap<short> segmentor;
    ShortImage::Pointer image = blank(8, 8, 8);
    itk::ImageRegionIterator<ShortImage> it(image, image->GetLargestPossibleRegion());
    std::size_t i = 0;
    for (; !it.IsAtEnd(); ++it, ++i)
      it.Set(static_cast<short>(1000 + 500 * noise(i)));
    // Pins both ends of the range, since the noise alone need not reach exactly 1000 and 1500.
    image->SetPixel({ { 0, 0, 0 } }, 1000);
    image->SetPixel({ { 7, 7, 7 } }, 1500);
    segmentor.setImage(image);
    segmentor.initFeatureComputedImage();
    segmentor.initFeatureImage();
    // Seeds are given directly instead of through a label image. The order of the next three calls
    // matters: densities need the deviations, and these need the seed features.
    segmentor.m_seeds = { { 3, 3, 3 }, { 4, 4, 4 }, { 3, 4, 3 } };
    segmentor.getFeatureAroundSeeds();
    segmentor.estimateFeatureStdDevs();
    segmentor.estimatePDFs();
    QCOMPARE(segmentor.m_intensityMin, short(1000));
    QCOMPARE(segmentor.m_intensityMax, short(1500));
    QCOMPARE(segmentor.m_seedPdfs.size(), std::size_t(3));
    for (std::size_t k = 0; k < 3; ++k)
    {
      // Each density integrates to about 1 over the table.
      double total = 0;
      // The table has one entry per integer value, so a plain sum approximates the integral. A
      // table that cut off part of a density would fall short of 1.
      for (double value : segmentor.m_seedPdfs[k])
      {
        QVERIFY(std::isfinite(value));
        total += value;
      }
      QVERIFY2(std::fabs(total - 1.0) < 0.05, qPrintable(QString("%1: %2").arg(k).arg(total)));
    }
    // A single seed has no spread: the densities stay finite.
    CSFLSRobustStatSegmentor3DLabelMap<short> one;
    one.setImage(image);
    one.initFeatureComputedImage();
    one.initFeatureImage();
    one.m_seeds = { { 3, 3, 3 } };
    one.seedToMask();
    one.getFeatureAroundSeeds();
    one.estimateFeatureStdDevs();
    one.estimatePDFs();
    // ... it takes the spread of its block instead.
    for (std::size_t k = 0; k < 3; ++k)
      QVERIFY(one.m_featureStdDevs[k] > 0);
    for (const auto& table : one.m_seedPdfs)
      for (double value : table)
        QVERIFY(std::isfinite(value));
  }

  // --- the tool ---

  void description()
  {
    const std::string problem = CheckDescription(this->Host, "Robust Statistics Segmenter", 8);
    QVERIFY2(problem.empty(), problem.c_str());
    QCOMPARE(RunTool(this->Host, { "--logo" }), 0);
    // rfind with position 0 can match only at the start, so this tests a prefix and leaves the
    // rest of the output open.
    QVERIFY(this->Host.GetStandardOutput().rfind("LOGO\n33\n40\n3\n2196\n", 0) == 0);
  }

  void segmentsTheBrightCube()
  {
    // Seeds: a 5 x 5 x 5 block in the middle of the cube.
    QVERIFY(this->writeLabels("block.nrrd", [](const ShortImage::IndexType& index) {
      return std::abs(index[0] - 10) <= 2 && std::abs(index[1] - 10) <= 2 && std::abs(index[2] - 10) <= 2 ? 1 : 0;
    }));
    // The homogeneity of 0.2 becomes a kernel width factor of 0.2 * 19.9 + 0.1 = 4.08.
    QCOMPARE(RunTool(this->Host, { this->Path("cube.nrrd"), this->Path("block.nrrd"), this->Path("out.nrrd"),
                                   "--intensityHomogeneity", "0.2" }),
      0);
    QVERIFY(this->Host.GetStandardOutput().rfind("In iteration 0\n", 0) == 0);
    ShortImage::Pointer result = ReadImage<ShortImage>(this->Path("out.nrrd"));
    QVERIFY(result);
    QCOMPARE(ValuesOf(result.GetPointer()), (std::set<int>{ 0, 1 }));
    ShortImage::Pointer input = ReadImage<ShortImage>(this->Path("cube.nrrd"));
    QCOMPARE(result->GetOrigin(), input->GetOrigin());
    QCOMPARE(result->GetSpacing(), input->GetSpacing());
    // The region fills the cube and stops at its edge: the output holds the
    // layers just outside the front too, no farther than two voxels.
    std::size_t covered = 0;
    std::size_t beyond = 0;
    itk::ImageRegionIterator<ShortImage> it(result, result->GetLargestPossibleRegion());
    for (; !it.IsAtEnd(); ++it)
    {
      const auto index = it.GetIndex();
      auto within = [&index](long low, long high) {
        return index[0] >= low && index[0] < high && index[1] >= low && index[1] < high && index[2] >= low &&
               index[2] < high;
      };
      if (it.Get() && within(5, 15))
        ++covered;
      // The cube reaches from 5 to 14 and the mask takes phi up to 2, so two further voxels on
      // each side are allowed: 3 to 16.
      if (it.Get() && !within(3, 17))
        ++beyond;
    }
    // At least 900 of the cube's 1000 voxels; the noise may leave a few out.
    QVERIFY2(covered >= 900, qPrintable(QString::number(covered)));
    QCOMPARE(beyond, std::size_t(0));

    // A single seed learns from its block and stays inside the cube.
    QCOMPARE(RunTool(this->Host, { this->Path("cube.nrrd"), this->Path("seed.nrrd"), this->Path("one.nrrd") }), 0);
    ShortImage::Pointer one = ReadImage<ShortImage>(this->Path("one.nrrd"));
    QVERIFY(one);
    const std::set<std::size_t> voxels = VoxelsOf(one.GetPointer(), 1);
    // The loop below would pass on an empty result, so this has to be checked first.
    QVERIFY(!voxels.empty());
    for (std::size_t voxel : voxels)
    {
      // Undoes offset = x + 20 * (y + 20 * z). Offset 4210, for example, gives x = 10, y = 210 %
      // 20 = 10 and z = 10.
      const long x = static_cast<long>(voxel % 20);
      const long y = static_cast<long>(voxel / 20 % 20);
      const long z = static_cast<long>(voxel / 400);
      QVERIFY(x >= 3 && x < 17 && y >= 3 && y < 17 && z >= 3 && z < 17);
    }
  }

  void segmentsALesionInARealHead()
  {
    // A lesion-like blob, brighter than the brain around it and with a
    // noise of its own, pasted into a real head volume; seeds in its middle.
    const std::string headFile = ExampleData("KmeansTest_T1UCharRaw.nii.gz");
    QVERIFY(QFile::exists(QString::fromStdString(headFile)));
    ShortImage::Pointer head = ReadImage<ShortImage>(headFile);
    QVERIFY(head);
    ShortImage::Pointer seeds = ShortImage::New();
    // The seeds take over the head's geometry, so both files describe the same grid.
    seeds->CopyInformation(head);
    seeds->SetRegions(head->GetLargestPossibleRegion());
    seeds->Allocate(true);
    std::set<std::size_t> truth;
    const ShortImage::IndexType centre = { { 64, 70, 31 } };
    itk::ImageRegionIterator<ShortImage> it(head, head->GetLargestPossibleRegion());
    std::size_t i = 0;
    for (; !it.IsAtEnd(); ++it, ++i)
    {
      const auto index = it.GetIndex();
      // In millimetres: spacing 2 x 2 x 3.
      const double dx = (index[0] - centre[0]) * 2.0;
      const double dy = (index[1] - centre[1]) * 2.0;
      const double dz = (index[2] - centre[2]) * 3.0;
      const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
      if (r <= 18.0)
      {
        it.Set(static_cast<short>(230 + 20 * noise(i)));
        // The running count matches the buffer offset, as the iterator visits x first, then y,
        // then z; the truth can thus be compared with the voxel sets of the result.
        truth.insert(i);
      }
      if (r <= 6.0)
        seeds->SetPixel(index, 1);
    }
    QVERIFY(WriteImage(head.GetPointer(), this->Path("lesion.nii.gz")));
    QVERIFY(WriteImage(seeds.GetPointer(), this->Path("lesion-seeds.nii.gz")));
    // A sphere of 18 mm holds about 24 mL, so the limit of 40 mL leaves room to fill it. The seeds
    // have label 1, but being the only label they are used although 300 is asked for.
    QCOMPARE(RunTool(this->Host, { this->Path("lesion.nii.gz"), this->Path("lesion-seeds.nii.gz"),
                                   this->Path("lesion-out.nii.gz"), "--expectedVolume", "40", "--labelValue", "300" }),
      0);
    ShortImage::Pointer result = ReadImage<ShortImage>(this->Path("lesion-out.nii.gz"));
    QVERIFY(result);
    // Labels above 255 stay as given.
    QCOMPARE(ValuesOf(result.GetPointer()), (std::set<int>{ 0, 300 }));
    const double overlap = Dice(VoxelsOf(result.GetPointer(), 300), truth);
    QVERIFY2(overlap >= 0.9, qPrintable(QString::number(overlap)));
  }

  void seedLabels_data()
  {
    QTest::addColumn<int>("labelValue");
    QTest::addColumn<int>("seedCount");
    // Labels 1 (one voxel) and 2 (two voxels) in the volume.
    QTest::newRow("label 2 only") << 2 << 2;
    // The volume holds 0, 1 and 2, so the requested label is looked up. 5 is not among them, and
    // all three marked voxels become seeds.
    QTest::newRow("absent label: all") << 5 << 3;
    QTest::newRow("label 1 only") << 1 << 1;
  }

  void seedLabels()
  {
    QFETCH(int, labelValue);
    QFETCH(int, seedCount);
    QVERIFY(this->writeLabels("two-labels.nrrd", [](const ShortImage::IndexType& index) {
      if (index[0] == 9 && index[1] == 9 && index[2] == 9)
        return 1;
      return index[0] >= 10 && index[0] <= 11 && index[1] == 10 && index[2] == 10 ? 2 : 0;
    }));
    QVERIFY(qputenv("TARNEL_SEGMENTER_DIAGNOSTICS_DIR", this->Folder.path().toLocal8Bit()));
    const int status = RunTool(this->Host, { this->Path("cube.nrrd"), this->Path("two-labels.nrrd"),
                                             this->Path("two-out.nrrd"), "--labelValue", std::to_string(labelValue) });
    // Cleared before the status is checked: a failing QCOMPARE leaves the function at once, and
    // the variable would stay set for the cases that follow.
    qunsetenv("TARNEL_SEGMENTER_DIAGNOSTICS_DIR");
    QCOMPARE(status, 0);
    // The seeds, one line each.
    QFile seedList(this->Folder.filePath("_seeds.txt"));
    QVERIFY(seedList.open(QIODevice::ReadOnly));
    // Without trimming, the line end after the last seed would add an empty entry and make the
    // count one too high.
    const QList<QByteArray> lines = seedList.readAll().trimmed().split('\n');
    QCOMPARE(lines.size(), seedCount);
    QVERIFY(lines.contains(labelValue == 1 ? "9, 9, 9" : "10, 10, 10"));
    QVERIFY(QFile::exists(this->Folder.filePath("o.txt")) || QFile::exists(this->Folder.filePath("d.txt")));
    ShortImage::Pointer result = ReadImage<ShortImage>(this->Path("two-out.nrrd"));
    QVERIFY(result);
    // The output carries the requested label even where the seeds had others, so the row with the
    // absent label expects 5.
    QCOMPARE(ValuesOf(result.GetPointer()), (std::set<int>{ 0, labelValue }));
  }

  void diagnosticsOnlyWhenAsked()
  {
    // The seedLabels runs left this file behind in the same folder; it must go, or the check below
    // would find the old one.
    QFile::remove(this->Folder.filePath("_seeds.txt"));
    QCOMPARE(RunTool(this->Host, { this->Path("cube.nrrd"), this->Path("seed.nrrd"), this->Path("quiet.nrrd") }), 0);
    QVERIFY(!QFile::exists(this->Folder.filePath("_seeds.txt")));
    QVERIFY(!QFile::exists("_seeds.txt"));
  }

  void failures_data()
  {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no background") << QStringList{ "@cube", "@nobackground", "@failed" }
                                   << "Error: least label is not 0? no background?\n";
    // A volume of zeros passes the background check, since its least value is 0, and is handed on
    // whole. The segmentor is the one that finds no seed in it.
    QTest::newRow("no seeds") << QStringList{ "@cube", "@zeros", "@failed" } << "Error: No seeds specified.\n";
    QTest::newRow("sizes differ") << QStringList{ "@cube", "@small", "@failed" }
                                  << "Error: image sizes do not match with label image size.\n";
    QTest::newRow("no time") << QStringList{ "@cube", "@seed", "@failed", "--maxRunningTime", "0" }
                             << "Error: t <= 0\n";
    QTest::newRow("no volume") << QStringList{ "@cube", "@seed", "@failed", "-v", "0" }
                               << "Error: the expected volume must be above 0 (0 mL).\n";
    QTest::newRow("negative curvature") << QStringList{ "@cube", "@seed", "@failed", "-c", "-0.1" }
                                        << "Error: curvature weight < 0\n";
    // Refused before the volumes are read, because 0 is the background of the output.
    QTest::newRow("label 0") << QStringList{ "@cube", "@seed", "@failed", "--labelValue", "0" }
                             << "Error: the label value must lie between 1 and 32767 (0).\n";
    // An empty message means that some error text must appear but its wording is left open.
    QTest::newRow("missing input") << QStringList{ "@none", "@seed", "@failed" } << "";
  }

  void failures()
  {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QVERIFY(
      this->writeLabels("nobackground.nrrd", [](const ShortImage::IndexType& index) { return 1 + (index[0] > 5); }));
    QVERIFY(this->writeLabels("zeros.nrrd", [](const ShortImage::IndexType&) { return 0; }));
    QVERIFY(this->writeLabels(
      "small.nrrd", [](const ShortImage::IndexType& index) { return index[0] == 3; }, 10));
    QCOMPARE(RunTool(this->Host, this->Arguments(arguments)), 1);
    // The whole error stream is compared, so any extra line, such as a second report of the same
    // failure, breaks the case.
    if (!message.isEmpty())
      QCOMPARE(QString::fromStdString(this->Host.GetStandardError()), message);
    else
      QVERIFY(!this->Host.GetStandardError().empty());
    // All rows name the same output, so a failed run that wrote it would also fail the rows after
    // it.
    QVERIFY(!QFile::exists(QString::fromStdString(this->Path("failed.nrrd"))));
  }
};

// Starts without a GUI application, so no display is needed. The moc output is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(RobustStatisticsSegmenterTest)
#include "RobustStatisticsSegmenterTest.moc"
