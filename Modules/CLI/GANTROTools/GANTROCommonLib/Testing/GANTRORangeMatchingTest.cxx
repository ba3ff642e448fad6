// Robust ranges and histogram matching.

#include "GANTROCommonLibTest.h"
#include "GANTROTestSupport.h"

#include "ClampNoisyTailsOfImage.h"
#include "itkOtsuHistogramMatchingImageFilter.h"

#include <itkImageMaskSpatialObject.h>

#include <QtTest>

#include <random>

using namespace GANTROTest;

// Each test builds small images whose robust range or matched intensities can be worked out by
// hand, runs the code on them and checks both the numbers and the text printed on the way.
class GANTRORangeMatchingTest : public QObject
{
  Q_OBJECT

private slots:
  // --- robust range and matching -----------------------------------------

  void robustRange()
  {
    using SpatialObjectType = itk::SpatialObject<3>;
    float minValue = 0;
    float maxValue = 0;
    float meanValue = 0;
    // Set up before the first call so that the quantile line printed for the ramp further down is
    // caught.
    CaptureStreams capture;
    // With one value everywhere both quantile points coincide, so the extrapolated range has no
    // width and minimum, maximum and mean are that value.
    FloatImage::Pointer constant = MakeImage<FloatImage>(Size3<FloatImage>(5, 5, 5),
      [](const FloatImage::IndexType&, const FloatImage::PointType&) { return -3.5f; });
    ComputeRobustMinMaxMean<FloatImage, SpatialObjectType>(0.005f, constant.GetPointer(), nullptr, minValue, maxValue,
      meanValue);
    QCOMPARE(minValue, -3.5f);
    QCOMPARE(maxValue, -3.5f);
    QCOMPARE(meanValue, -3.5f);

    // 1000 values 0..999, shuffled: the quantile points are the values at
    // indices 5 and 995 of the sorted sample.
    std::vector<float> values(1000);
    for (unsigned int i = 0; i < 1000; ++i)
    {
      values[i] = float(i);
    }
    // The fixed seed keeps the order repeatable. The range must come from the sorted values, so
    // their place in the image must not matter.
    std::shuffle(values.begin(), values.end(), std::mt19937(7));
    FloatImage::Pointer ramp = MakeImage<FloatImage>(Size3<FloatImage>(10, 10, 10),
      [&values](const FloatImage::IndexType& i, const FloatImage::PointType&) {
        // The index formula runs through 0 to 999 once, so each value lands in exactly one voxel.
        return values[i[0] + 10 * i[1] + 100 * i[2]];
      });
    ComputeRobustMinMaxMean<FloatImage, SpatialObjectType>(0.005f, ramp.GetPointer(), nullptr, minValue, maxValue,
      meanValue);
    // The slope is the distance between the quantile points over the share of samples between
    // them: (995 - 5) / (1 - 2 * 0.005) = 1000. Extending by 0.005 * 1000 = 5 gives 0 at the low
    // end and 1000 at the high end; the maximum expected below is the largest sample, 999.
    QVERIFY(capture.Output().find(" Quantile Fixed Points 0.005: 5 995 slope: 1000") != std::string::npos);
    QCOMPARE(minValue, 0.0f);
    QCOMPARE(maxValue, 999.0f);

    // A bright outlier above the extrapolated end is clamped to it.
    ramp->SetPixel(ramp->GetLargestPossibleRegion().GetIndex(), 1e6f);
    FloatImage::Pointer clamped =
      ClampNoisyTailsOfImage<FloatImage, SpatialObjectType>(0.005f, ramp.GetPointer(), nullptr);
    // One outlier among 1000 samples moves the sorted values by at most one place, so the upper
    // end stays near 1000 and 1010 leaves room for it.
    QVERIFY(clamped->GetPixel(ramp->GetLargestPossibleRegion().GetIndex()) < 1010.0f);
    // The clamp works on a new image; its input still holds the outlier.
    QCOMPARE(ramp->GetPixel(ramp->GetLargestPossibleRegion().GetIndex()), 1e6f);

    // A mask that excludes half the image: statistics of the other half
    // only, the clamp everywhere.
    UCharImage::Pointer half = MakeImage<UCharImage>(Size3<UCharImage>(10, 10, 10),
      [](const UCharImage::IndexType& i, const UCharImage::PointType&) {
        return static_cast<unsigned char>(i[2] < 5);
      });
    // Inside the mask the values are 0 to 9, fifty voxels of each; outside it they are 500, which
    // would show at once if it entered the statistics.
    FloatImage::Pointer split = MakeImage<FloatImage>(Size3<FloatImage>(10, 10, 10),
      [](const FloatImage::IndexType& i, const FloatImage::PointType&) { return i[2] < 5 ? float(i[0]) : 500.0f; });
    using MaskObjectType = itk::ImageMaskSpatialObject<3, unsigned char>;
    MaskObjectType::Pointer mask = MaskObjectType::New();
    mask->SetImage(half);
    // The mask object derives its extent from the image on Update, so this follows each SetImage.
    mask->Update();
    ComputeRobustMinMaxMean<FloatImage, SpatialObjectType>(0.005f, split.GetPointer(), mask.GetPointer(), minValue,
      maxValue, meanValue);
    QCOMPARE(maxValue, 9.0f);
    FloatImage::Pointer splitClamped =
      ClampNoisyTailsOfImage<FloatImage, SpatialObjectType>(0.005f, split.GetPointer(), mask.GetPointer());
    FloatImage::IndexType upper;
    upper.Fill(9);
    // The corner (9, 9, 9) lies outside the mask and held 500. It is cut to 9, the maximum found
    // inside.
    QCOMPARE(splitClamped->GetPixel(upper), 9.0f);

    // No voxel inside the mask: a NaN mean, and nothing clamped.
    UCharImage::Pointer none = MakeImage<UCharImage>(Size3<UCharImage>(10, 10, 10),
      [](const UCharImage::IndexType&, const UCharImage::PointType&) { return static_cast<unsigned char>(0); });
    mask->SetImage(none);
    mask->Update();
    ComputeRobustMinMaxMean<FloatImage, SpatialObjectType>(0.005f, split.GetPointer(), mask.GetPointer(), minValue,
      maxValue, meanValue);
    QVERIFY(std::isnan(meanValue));
    FloatImage::Pointer unclamped =
      ClampNoisyTailsOfImage<FloatImage, SpatialObjectType>(0.005f, split.GetPointer(), mask.GetPointer());
    // Zero difference over the whole image, including the half at 500 that the earlier mask led to
    // clamping.
    QCOMPARE(MaximumDifference(unclamped.GetPointer(), split.GetPointer()), 0.0);
    // At 0.5 both quantile points meet in the middle and 1 - 2 * 0.5 = 0 leaves no samples between
    // them to take a slope from. The extra parentheses keep the commas of the template arguments
    // from splitting the macro's arguments.
    QVERIFY_EXCEPTION_THROWN((ComputeRobustMinMaxMean<FloatImage, SpatialObjectType>(0.5f, split.GetPointer(), nullptr,
                               minValue, maxValue, meanValue)),
      itk::ExceptionObject);
  }

  void histogramMatching()
  {
    // The source is a linear image of the reference on another grid: the
    // matched source takes the reference's intensities.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    std::vector<float> noise(20 * 20 * 20);
    for (float& value : noise)
    {
      value = uniform(random);
    }
    // Both images draw on the same noise, so voxels with equal indices correspond. The reference
    // spans 100 to 150 and the source, at three times that less 40, spans 260 to 410.
    FloatImage::Pointer reference = MakeImage<FloatImage>(Size3<FloatImage>(20, 20, 20),
      [&noise](const FloatImage::IndexType& i, const FloatImage::PointType&) {
        return 100.0f + 50.0f * noise[i[0] + 20 * i[1] + 400 * i[2]];
      });
    FloatImage::Pointer source = MakeImage<FloatImage>(Size3<FloatImage>(20, 20, 20),
      [&noise](const FloatImage::IndexType& i, const FloatImage::PointType&) {
        return 3.0f * (100.0f + 50.0f * noise[i[0] + 20 * i[1] + 400 * i[2]]) - 40.0f;
      });
    FloatImage::SpacingType spacing;
    spacing.Fill(1.7);
    // Only the spacing changes, not the voxel count, so the two images cover different physical
    // extents.
    source->SetSpacing(spacing);
    using MatchType = itk::OtsuHistogramMatchingImageFilter<FloatImage, FloatImage>;
    MatchType::Pointer match = MatchType::New();
    match->SetInput(source);
    match->SetReferenceImage(reference);
    match->SetNumberOfMatchPoints(5);
    match->SetNumberOfHistogramLevels(200);
    CaptureStreams capture;
    match->Update();
    // Position 0 means that the output starts with this text.
    QVERIFY(capture.Output().find("source stats\n") == 0);
    FloatImage::Pointer matched = match->GetOutput();
    // The result stays on the source's grid; only the intensities come from the reference.
    QCOMPARE(matched->GetSpacing(), spacing);
    // 2.5 is five percent of the reference's intensity span of 50, which leaves room for matching
    // through a few points of a binned histogram.
    QVERIFY2(MaximumDifference(matched.GetPointer(), reference.GetPointer()) < 2.5,
      std::to_string(MaximumDifference(matched.GetPointer(), reference.GetPointer())).c_str());
    // Values below the robust source minimum map to the reference minimum.
    FloatImage::IndexType corner;
    corner.Fill(0);
    source->SetPixel(corner, -1000.0f);
    // SetPixel does not mark the image as changed. Without this call the second Update would find
    // nothing to do and return the earlier result.
    source->Modified();
    match->Update();
    // -1000 lies far below the source's 260. The reference starts close to 100, and 101 allows for
    // its robust minimum lying slightly higher.
    QVERIFY(match->GetOutput()->GetPixel(corner) <= 101.0f);
  }
};

// Hands out a new test object without a parent; the caller owns it.
QObject* NewGANTRORangeMatchingTest()
{
  return new GANTRORangeMatchingTest;
}

#include "GANTRORangeMatchingTest.moc"
