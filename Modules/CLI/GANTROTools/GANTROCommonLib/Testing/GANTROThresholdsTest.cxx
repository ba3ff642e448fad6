// Percentile thresholds, the region of interest and histogram quantiles.

#include "GANTROCommonLibTest.h"
#include "GANTROTestSupport.h"

#include "itkComputeHistogramQuantileThresholds.h"
#include "itkGANTROROIAutoImageFilter.h"
#include "itkLargestForegroundFilledMaskImageFilter.h"

#include <QtTest>

using namespace GANTROTest;

namespace
{
// Checks how mask filters judge percentile bounds, how the region-of-interest filter fills and
// renews its mask object, and how histogram quantiles become intensity thresholds, all on small
// computed images. RejectionOf runs a fresh mask filter on the hollow sphere and hands back the
// exception's description, or an empty string when Update succeeds, so accepted and refused bounds
// can be compared as text. Where a test matches printed text, its CaptureStreams object has to
// exist before the calculation runs.
template <typename TMaskFilter>
std::string RejectionOf(double lo, double hi)
{
  typename TMaskFilter::Pointer filter = TMaskFilter::New();
  filter->SetInput(HollowSphere());
  filter->SetOtsuPercentileLowerThreshold(lo);
  filter->SetOtsuPercentileUpperThreshold(hi);
  CaptureStreams capture;
  try
  {
    filter->Update();
  }
  catch (itk::ExceptionObject& e)
  {
    return e.GetDescription();
  }
  return std::string();
}
} // namespace

// Qt Test finds the private slots through the meta-object and runs them as tests, so a new test
// needs only a slot here. Q_OBJECT in a source file is why the .moc file is included at the end.
class GANTROThresholdsTest : public QObject
{
  Q_OBJECT

private slots:
  void percentileThresholdsAreChecked()
  {
    using MaskType = itk::LargestForegroundFilledMaskImageFilter<IntImage, UCharImage>;
    // An accepted pair would give an empty string, in which find returns npos, so these checks
    // also fail if no exception is thrown.
    QVERIFY(RejectionOf<MaskType>(0.6, 0.99).find("LargestForegroundFilledMaskImageFilter(0x") != std::string::npos);
    QVERIFY(RejectionOf<MaskType>(0.6, 0.99).find("Trimming back worthless PercentileThreshold over the two-tailed "
                                                  "maximum of 0.5:  0.6 0.99 ") != std::string::npos);
    // The lower bound 0.01 is within range here, so 2.0 alone has to cause the message.
    QVERIFY(RejectionOf<MaskType>(0.01, 2.0).find("To save the day, PRETENDING") != std::string::npos);
    QVERIFY(RejectionOf<MaskType>(-0.1, 2.0).find("Throwing out worthless PercentileThreshold:  -0.1 2 ") !=
            std::string::npos);
    // The limit itself is allowed: 0.5 on both sides raises nothing.
    QCOMPARE(RejectionOf<MaskType>(0.5, 0.5), std::string());
  }

  void roiFilterAndItsSpatialObject()
  {
    using ROIType = itk::GANTROROIAutoImageFilter<IntImage, UCharImage>;
    ROIType::Pointer roi = ROIType::New();
    roi->SetInput(HollowSphere());
    roi->SetOtsuPercentileThreshold(0.5);
    CaptureStreams capture;
    roi->Update();
    ROIType::ImageMaskSpatialObjectType::Pointer first = roi->GetSpatialObjectROI();
    // Asking twice without a change must return the same object.
    QVERIFY(first.GetPointer() == roi->GetSpatialObjectROI().GetPointer());
    ROIType::ImageMaskSpatialObjectType::PointType centre;
    centre.Fill(20.0);
    // The centre voxel is 0 in the input, since the shell starts at radius 10, so it is inside
    // only if the cavity was filled.
    QVERIFY(first->IsInsideInObjectSpace(centre));
    roi->SetClosingSize(4.0);
    roi->Update();
    // The pointer held in first keeps the old object alive, so its address can't be reused and a
    // different address proves a new object.
    QVERIFY(first.GetPointer() != roi->GetSpatialObjectROI().GetPointer());
    roi->SetOtsuPercentileThreshold(0.5000001);
    QVERIFY_EXCEPTION_THROWN(roi->Update(), itk::ExceptionObject);
  }

  // --- histogram thresholds -------------------------------------------------

  void histogramQuantileThresholds()
  {
    using ThresholdsType = itk::ComputeHistogramQuantileThresholds<IntImage, UCharImage>;
    {
      ThresholdsType::Pointer thresholds = ThresholdsType::New();
      thresholds->SetImage(HollowSphere());
      thresholds->SetQuantileLowerThreshold(0.3);
      thresholds->SetQuantileUpperThreshold(0.6);
      CaptureStreams capture;
      thresholds->Calculate();
      // About 92 percent of the voxels are 0 and the rest 1, hence two entries.
      QCOMPARE(thresholds->GetNumberOfValidHistogramsEntries(), 2u);
      QCOMPARE(thresholds->GetLowerIntensityThresholdValue(), 0);
      QCOMPARE(thresholds->GetUpperIntensityThresholdValue(), 1);
    }
    {
      ThresholdsType::Pointer thresholds = ThresholdsType::New();
      thresholds->SetImage(MakeImage<IntImage>(Size3<IntImage>(4, 4, 4),
        [](const IntImage::IndexType&, const IntImage::PointType&) { return 7; }));
      CaptureStreams capture;
      thresholds->Calculate();
      QCOMPARE(thresholds->GetNumberOfValidHistogramsEntries(), 1u);
      QCOMPARE(thresholds->GetLowerIntensityThresholdValue(), 7);
      QCOMPARE(thresholds->GetUpperIntensityThresholdValue(), 7);
    }
    {
      // Only mask value 1 counts; the range still covers the whole image.
      IntImage::Pointer image = MakeImage<IntImage>(Size3<IntImage>(10, 1, 1),
        [](const IntImage::IndexType& i, const IntImage::PointType&) { return int(i[0] * 100); });
      UCharImage::Pointer mask = MakeImage<UCharImage>(Size3<UCharImage>(10, 1, 1),
        [](const UCharImage::IndexType& i, const UCharImage::PointType&) {
          return static_cast<unsigned char>(i[0] < 3 ? 1 : (i[0] < 6 ? 2 : 255));
        });
      ThresholdsType::Pointer thresholds = ThresholdsType::New();
      thresholds->SetImage(image);
      thresholds->SetBinaryPortionImage(mask);
      CaptureStreams capture;
      thresholds->Calculate();
      // Voxels 0 to 2 carry mask value 1, so 0, 100 and 200 are counted, while the maximum of 900
      // comes from voxel 9 outside that part.
      QCOMPARE(thresholds->GetNumberOfValidHistogramsEntries(), 3u);
      QCOMPARE(thresholds->GetImageMax(), 900);
      QVERIFY(capture.Output().find("ListSample TotalFrequency is  3\n") != std::string::npos);
      QVERIFY(capture.Output().find("0 ---> 0\n") != std::string::npos);
    }
    {
      // A float image of enormous range gets a bounded histogram.
      using FloatThresholdsType = itk::ComputeHistogramQuantileThresholds<FloatImage, UCharImage>;
      FloatThresholdsType::Pointer thresholds = FloatThresholdsType::New();
      thresholds->SetImage(MakeImage<FloatImage>(Size3<FloatImage>(10, 10, 10),
        [](const FloatImage::IndexType& i, const FloatImage::PointType&) { return float(i[0]) * 1e30f; }));
      thresholds->SetQuantileLowerThreshold(0.01);
      thresholds->SetQuantileUpperThreshold(0.99);
      CaptureStreams capture;
      thresholds->Calculate();
      // The values run from 0 to 9e30 in ten steps of 100 voxels each: ten filled entries and a
      // total of 1000.
      QCOMPARE(thresholds->GetNumberOfValidHistogramsEntries(), 10u);
      QVERIFY(capture.Output().find(" ValidHistogramsEntries,  1000 TotalFrequency") != std::string::npos);
    }
  }
};

// The class is visible only in this source file, so other code gets it here. The object has no
// parent, and the caller owns it.
QObject* NewGANTROThresholdsTest()
{
  return new GANTROThresholdsTest;
}

#include "GANTROThresholdsTest.moc"
