// The foreground mask, region of interest, centre of brain, histogram
// thresholds and matching, robust ranges, the grid drawing, percentile
// rescaling and the h-field conversion.

#include "GANTROCommonLibTest.h"
#include "GANTROTestSupport.h"

#include "ClampNoisyTailsOfImage.h"
#include "gantro_intensity_normalize_quantiles.h"
#include "itkComputeHistogramQuantileThresholds.h"
#include "itkFindCenterOfBrainFilter.h"
#include "itkGANTROROIAutoImageFilter.h"
#include "itkGridForwardWarpImageFilterNew.h"
#include "itkHFieldToDeformationFieldImageFilter.h"
#include "itkIO.h"
#include "itkLargestForegroundFilledMaskImageFilter.h"
#include "itkOtsuHistogramMatchingImageFilter.h"

#include <itkBinaryFillholeImageFilter.h>
#include <itkBinaryThresholdImageFilter.h>
#include <itkConnectedComponentImageFilter.h>
#include <itkImageMomentsCalculator.h>
#include <itkOtsuThresholdImageFilter.h>
#include <itkRelabelComponentImageFilter.h>
#include <itkSignedMaurerDistanceMapImageFilter.h>
#include <itkSliceBySliceImageFilter.h>

#include <QtTest>

#include <random>
#include <sstream>

using namespace GANTROTest;

namespace
{
using FloatImage = itk::Image<float, 3>;
using IntImage = itk::Image<int, 3>;
using UCharImage = itk::Image<unsigned char, 3>;

/// The reference a user would build for a head mask: Otsu threshold, the
/// largest connected component, every hole of every axial slice filled.
UCharImage::Pointer ThresholdAndFill(const IntImage* image)
{
  using OtsuType = itk::OtsuThresholdImageFilter<IntImage, UCharImage>;
  OtsuType::Pointer otsu = OtsuType::New();
  otsu->SetInput(image);
  // The Otsu filter gives the inside value to voxels at or below its threshold, so bright voxels
  // become 1 and dark ones 0.
  otsu->SetInsideValue(0);
  otsu->SetOutsideValue(1);
  otsu->SetNumberOfHistogramBins(128);
  using LabelImage = itk::Image<unsigned int, 3>;
  using ComponentsType = itk::ConnectedComponentImageFilter<UCharImage, LabelImage>;
  ComponentsType::Pointer components = ComponentsType::New();
  components->SetInput(otsu->GetOutput());
  using RelabelType = itk::RelabelComponentImageFilter<LabelImage, LabelImage>;
  // Relabelling sorts the components by size, the largest first, so label 1 is the largest one and
  // the threshold from 1 to 1 below picks it alone.
  RelabelType::Pointer relabel = RelabelType::New();
  relabel->SetInput(components->GetOutput());
  using LargestType = itk::BinaryThresholdImageFilter<LabelImage, UCharImage>;
  LargestType::Pointer largest = LargestType::New();
  largest->SetInput(relabel->GetOutput());
  largest->SetLowerThreshold(1);
  largest->SetUpperThreshold(1);
  // Holes filled in every axial slice: cavities that reach the outside
  // through a thin channel somewhere in the volume still count as head.
  using SliceImage = itk::Image<unsigned char, 2>;
  using FillType = itk::BinaryFillholeImageFilter<SliceImage>;
  using SliceBySliceType = itk::SliceBySliceImageFilter<UCharImage, UCharImage>;
  FillType::Pointer fill = FillType::New();
  fill->SetForegroundValue(1);
  SliceBySliceType::Pointer slices = SliceBySliceType::New();
  slices->SetInput(largest->GetOutput());
  slices->SetFilter(fill);
  slices->SetDimension(2);
  // This one call runs the whole chain from the Otsu threshold on. The returned smart pointer
  // keeps the image alive after the local filters are gone.
  slices->Update();
  return slices->GetOutput();
}

template <typename TImage>
itk::Vector<double, 3> Centroid(const TImage* image)
{
  using MomentsType = itk::ImageMomentsCalculator<TImage>;
  typename MomentsType::Pointer moments = MomentsType::New();
  moments->SetImage(image);
  // Compute has to run before the centre is asked for. Voxels are weighted by their intensity and
  // the result is in physical coordinates, so for a 0/1 mask it is the plain centroid, while for a
  // grey image bright parts pull it towards them.
  moments->Compute();
  return moments->GetCenterOfGravity();
}

/// A hollow sphere (a shell 3 voxels thick) in a 40 voxel cube of 1 mm.
IntImage::Pointer HollowSphere()
{
  return MakeImage<IntImage>(Size3<IntImage>(40, 40, 40),
    [](const IntImage::IndexType&, const IntImage::PointType& p) {
      const double r = std::sqrt((p[0] - 20) * (p[0] - 20) + (p[1] - 20) * (p[1] - 20) + (p[2] - 20) * (p[2] - 20));
      // The shell covers radii from 10 up to 13 around (20, 20, 20). Its inside is 0 like the
      // background, so a mask that holds the centre must have filled the cavity.
      return (r >= 10.0 && r < 13.0) ? 1 : 0;
    });
}

template <typename TMaskFilter>
std::string RejectionOf(double lo, double hi)
{
  // Builds a new filter for each pair of thresholds and returns the text of the exception that
  // Update throws; if Update succeeds, the last return is reached instead.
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

// The tests run the filters on generated images whose answers follow from simple arithmetic, or on
// the head volume, where tolerances take the place of exact values. Because the filters print
// while they run, a test that checks a message creates its CaptureStreams before the call and
// searches the captured text afterwards.
class GANTROFiltersTest : public QObject
{
  Q_OBJECT

private slots:
  // --- foreground mask ---------------------------------------------------

  void headMaskCoversTheHead()
  {
    IntImage::Pointer head = itkUtil::ReadImage<IntImage>(HeadVolume());
    using ROIType = itk::GANTROROIAutoImageFilter<IntImage, UCharImage>;
    ROIType::Pointer roi = ROIType::New();
    roi->SetInput(head);
    CaptureStreams capture;
    roi->Update();
    UCharImage::Pointer mask = roi->GetOutput();
    UCharImage::Pointer reference = ThresholdAndFill(head);
    const double dice = Dice(mask.GetPointer(), reference.GetPointer());
    QVERIFY2(dice > 0.85, std::to_string(dice).c_str());
    // The mask holds the thresholded, filled head, and what it adds (the
    // 9 mm closing seals the head's concavities) lies within the closing
    // radius of it: no background far from the head.
    using DistanceType = itk::SignedMaurerDistanceMapImageFilter<UCharImage, FloatImage>;
    DistanceType::Pointer distance = DistanceType::New();
    distance->SetInput(reference);
    // Distances are wanted in millimetres, not voxels, because they are compared with the closing
    // radius.
    distance->SetUseImageSpacing(true);
    // The filter returns squared distances by default, which could not be compared with 9 + 3 mm
    // below.
    distance->SetSquaredDistance(false);
    // Voxels inside the reference get negative distances, so they cannot raise farthest above its
    // start value of 0.
    distance->SetInsideIsPositive(false);
    distance->Update();
    unsigned long referenceKept = 0;
    float farthest = 0;
    itk::ImageRegionConstIterator<UCharImage> m(mask, mask->GetLargestPossibleRegion());
    itk::ImageRegionConstIterator<UCharImage> r(reference, reference->GetLargestPossibleRegion());
    itk::ImageRegionConstIterator<FloatImage> d(distance->GetOutput(), reference->GetLargestPossibleRegion());
    // The three iterators advance together, which pairs the right voxels only because mask,
    // reference and distance map share the grid of the head image.
    for (; !m.IsAtEnd(); ++m, ++r, ++d)
    {
      referenceKept += (m.Get() != 0 && r.Get() != 0) ? 1 : 0;
      if (m.Get() != 0)
      {
        farthest = std::max(farthest, d.Get());
      }
    }
    // The cast to double comes before the division; dividing the two counts as integers would give
    // 0 for any share below one.
    const double kept = double(referenceKept) / CountNonZero(reference.GetPointer());
    QVERIFY2(kept > 0.99, std::to_string(kept).c_str());
    // The 3 mm on top of the closing radius equal the slice distance of this volume, which allows
    // one voxel of rounding along z.
    QVERIFY2(farthest <= 9.0f + 3.0f, std::to_string(farthest).c_str());
    // The background stays out: no corner of the grid, and less than the
    // whole field of view.
    const double fraction = double(CountNonZero(mask.GetPointer())) / mask->GetLargestPossibleRegion().GetNumberOfPixels();
    // The two bounds catch a mask that has collapsed as well as one that has flooded the grid.
    QVERIFY2(fraction > 0.15 && fraction < 0.7, std::to_string(fraction).c_str());
    UCharImage::IndexType corner;
    corner.Fill(0);
    QCOMPARE(int(mask->GetPixel(corner)), 0);
    // Voxels of the mask hold 1, the rest 0.
    itk::ImageRegionConstIterator<UCharImage> it(mask, mask->GetLargestPossibleRegion());
    for (; !it.IsAtEnd(); ++it)
    {
      QVERIFY(it.Get() == 0 || it.Get() == 1);
    }
    QVERIFY(capture.Output().find("LowHigh Thresholds: [") != std::string::npos);
  }

  void binaryImageGivesSolidLargestRegion()
  {
    // A hollow sphere and a small blob: the sphere comes out solid, the
    // blob goes.
    IntImage::Pointer image = HollowSphere();
    // One voxel at (3, 3, 3) lies about 29 voxels from the sphere's centre, far outside its radius
    // of 13, so it forms a component of its own.
    IntImage::IndexType blob;
    blob[0] = 3;
    blob[1] = 3;
    blob[2] = 3;
    image->SetPixel(blob, 1);
    using MaskType = itk::LargestForegroundFilledMaskImageFilter<IntImage, UCharImage>;
    MaskType::Pointer filter = MaskType::New();
    filter->SetInput(image);
    CaptureStreams capture;
    filter->Update();
    QVERIFY(capture.Output().find("Image handled with only two catgegories; effectively, binary thresholding.") !=
            std::string::npos);
    // With two categories the lower threshold is 1 and the upper one the largest int, so every
    // voxel of 1 or more counts as foreground.
    QVERIFY(capture.Output().find("LowHigh Thresholds: [1,2147483647]") != std::string::npos);
    UCharImage::Pointer mask = filter->GetOutput();
    UCharImage::IndexType centre;
    centre.Fill(20);
    // The centre was 0 in the input, so a 1 here can only come from filling the cavity.
    QCOMPARE(int(mask->GetPixel(centre)), 1);
    QCOMPARE(int(mask->GetPixel(blob)), 0);
    const double volume = CountNonZero(mask.GetPointer());
    // A solid ball of radius 13 has about 9203 voxels of 1 mm. The tolerance of a tenth covers the
    // stepped surface, yet the shell alone, about 5000 voxels, would fail.
    const double ball = 4.0 / 3.0 * itk::Math::pi * 13.0 * 13.0 * 13.0;
    QVERIFY2(std::abs(volume - ball) / ball < 0.1, std::to_string(volume).c_str());
  }

  void foregroundOnEveryCornerFillsEverything()
  {
    IntImage::Pointer image = MakeImage<IntImage>(Size3<IntImage>(12, 12, 12),
      [](const IntImage::IndexType& i, const IntImage::PointType&) {
        // Only the faces of the cube are set: 1728 voxels less the 1000 of the interior leaves
        // 728. The interior has no way out to the border of the grid, so the mask must hold all
        // 1728.
        const bool edge = i[0] == 0 || i[0] == 11 || i[1] == 0 || i[1] == 11 || i[2] == 0 || i[2] == 11;
        return edge ? 1 : 0;
      });
    using MaskType = itk::LargestForegroundFilledMaskImageFilter<IntImage, UCharImage>;
    MaskType::Pointer filter = MaskType::New();
    filter->SetInput(image);
    // With the closing off, the interior can only be filled by the hole filling.
    filter->SetClosingSize(0);
    CaptureStreams capture;
    filter->Update();
    QCOMPARE(CountNonZero(filter->GetOutput()), 12ul * 12 * 12);
  }

  void closingSizeZeroKeepsGaps()
  {
    // Two slabs 2 voxels apart along x, joined by a bridge: closing with a
    // 3 mm ball fills the gap beside the bridge; size 0 leaves it.
    auto slabs = []() {
      return MakeImage<IntImage>(Size3<IntImage>(20, 20, 20),
        [](const IntImage::IndexType& i, const IntImage::PointType&) {
          const bool inside = i[1] >= 4 && i[1] < 16 && i[2] >= 4 && i[2] < 16;
          const bool slab = (i[0] >= 4 && i[0] < 9) || (i[0] >= 11 && i[0] < 16);
          // The bridge makes the two slabs one component; without it, keeping the largest region
          // would drop one of them and the gap could not be tested.
          const bool bridge = i[0] >= 9 && i[0] < 11 && i[1] == 4 && i[2] == 4;
          return (inside && (slab || bridge)) ? 1 : 0;
        });
    };
    UCharImage::IndexType gap;
    // The probe sits in the middle of the gap, six voxels from the bridge in y and in z, so the
    // bridge itself cannot set it.
    gap[0] = 9;
    gap[1] = 10;
    gap[2] = 10;
    for (double closing : { 0.0, 3.0 })
    {
      using MaskType = itk::LargestForegroundFilledMaskImageFilter<IntImage, UCharImage>;
      MaskType::Pointer filter = MaskType::New();
      filter->SetInput(slabs());
      filter->SetClosingSize(closing);
      CaptureStreams capture;
      filter->Update();
      // The same voxel is 0 without closing and 1 with a 3 mm closing, which spans the 2 voxel
      // gap.
      QCOMPARE(int(filter->GetOutput()->GetPixel(gap)), closing > 0 ? 1 : 0);
    }
    // The closing works on the inside value, whatever it is.
    using MaskType = itk::LargestForegroundFilledMaskImageFilter<IntImage, UCharImage>;
    MaskType::Pointer filter = MaskType::New();
    filter->SetInput(slabs());
    filter->SetClosingSize(3.0);
    filter->SetInsideValue(255);
    CaptureStreams capture;
    filter->Update();
    QCOMPARE(int(filter->GetOutput()->GetPixel(gap)), 255);
    // A value the mask type cannot hold is refused rather than cut.
    filter->SetInsideValue(300);
    // The largest value of unsigned char is 255. The setter accepts 300; the exception comes from
    // Update.
    QVERIFY_EXCEPTION_THROWN(filter->Update(), itk::ExceptionObject);
  }

  void percentileThresholdsAreChecked()
  {
    using MaskType = itk::LargestForegroundFilledMaskImageFilter<IntImage, UCharImage>;
    // A lower percentile of 0.6 exceeds the two-tailed maximum of 0.5. The message opens with the
    // filter's name and address, and the next check looks for the values in the same text.
    QVERIFY(RejectionOf<MaskType>(0.6, 0.99).find(
              "LargestForegroundFilledMaskImageFilter(0x") != std::string::npos);
    QVERIFY(RejectionOf<MaskType>(0.6, 0.99).find("Trimming back worthless PercentileThreshold over the two-tailed "
                                                  "maximum of 0.5:  0.6 0.99 ") != std::string::npos);
    QVERIFY(RejectionOf<MaskType>(0.01, 2.0).find("To save the day, PRETENDING") != std::string::npos);
    // When both values are out of range, the text about throwing the threshold out is expected,
    // with both values in it.
    QVERIFY(RejectionOf<MaskType>(-0.1, 2.0).find("Throwing out worthless PercentileThreshold:  -0.1 2 ") !=
            std::string::npos);
    // Exactly 0.5 on both sides is the limit and is still accepted.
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
    // Asking twice without an Update in between must give the same object, not a second copy.
    QVERIFY(first.GetPointer() == roi->GetSpatialObjectROI().GetPointer());
    ROIType::ImageMaskSpatialObjectType::PointType centre;
    centre.Fill(20.0);
    QVERIFY(first->IsInsideInObjectSpace(centre));
    roi->SetClosingSize(4.0);
    roi->Update();
    // The variable first still holds the old object, so its address cannot be reused and unequal
    // pointers do mean a new object. The changed closing size is what makes the second Update run
    // again.
    QVERIFY(first.GetPointer() != roi->GetSpatialObjectROI().GetPointer());
    // This lies just above the limit of 0.5, which was accepted at the start of the test.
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
      // Entries count when their intensity occurs in the image: the sphere has 0 and 1, hence 2.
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
      // With a single intensity, both thresholds can only be that value.
      QCOMPARE(thresholds->GetLowerIntensityThresholdValue(), 7);
      QCOMPARE(thresholds->GetUpperIntensityThresholdValue(), 7);
    }
    {
      // Only mask value 1 counts; the range still covers the whole image.
      IntImage::Pointer image = MakeImage<IntImage>(Size3<IntImage>(10, 1, 1),
        [](const IntImage::IndexType& i, const IntImage::PointType&) { return int(i[0] * 100); });
      UCharImage::Pointer mask = MakeImage<UCharImage>(Size3<UCharImage>(10, 1, 1),
        [](const UCharImage::IndexType& i, const UCharImage::PointType&) {
          // Voxels 0 to 2 get mask value 1, voxels 3 to 5 get 2 and the other four 255. Only the
          // first three count, with intensities 0, 100 and 200.
          return static_cast<unsigned char>(i[0] < 3 ? 1 : (i[0] < 6 ? 2 : 255));
        });
      ThresholdsType::Pointer thresholds = ThresholdsType::New();
      thresholds->SetImage(image);
      thresholds->SetBinaryPortionImage(mask);
      CaptureStreams capture;
      thresholds->Calculate();
      QCOMPARE(thresholds->GetNumberOfValidHistogramsEntries(), 3u);
      // The maximum is that of voxel 9, outside the mask, which shows that the range is taken from
      // the whole image.
      QCOMPARE(thresholds->GetImageMax(), 900);
      QVERIFY(capture.Output().find("ListSample TotalFrequency is  3\n") != std::string::npos);
      QVERIFY(capture.Output().find("0 ---> 0\n") != std::string::npos);
    }
    {
      // A float image of enormous range gets a bounded histogram.
      using FloatThresholdsType = itk::ComputeHistogramQuantileThresholds<FloatImage, UCharImage>;
      FloatThresholdsType::Pointer thresholds = FloatThresholdsType::New();
      // The ten intensities run from 0 to 9e30, each in 100 voxels. One bin per unit of intensity
      // would be impossible here, but the ten occupied entries and the total of 1000 must still
      // come out.
      thresholds->SetImage(MakeImage<FloatImage>(Size3<FloatImage>(10, 10, 10),
        [](const FloatImage::IndexType& i, const FloatImage::PointType&) { return float(i[0]) * 1e30f; }));
      thresholds->SetQuantileLowerThreshold(0.01);
      thresholds->SetQuantileUpperThreshold(0.99);
      CaptureStreams capture;
      thresholds->Calculate();
      QCOMPARE(thresholds->GetNumberOfValidHistogramsEntries(), 10u);
      QVERIFY(capture.Output().find(" ValidHistogramsEntries,  1000 TotalFrequency") != std::string::npos);
    }
  }

  // --- centre of brain ---------------------------------------------------

  void centreOfBrainOfARealHead()
  {
    FloatImage::Pointer head = itkUtil::ReadImage<FloatImage>(HeadVolume());
    using CentreType = itk::FindCenterOfBrainFilter<FloatImage>;
    CentreType::Pointer centre = CentreType::New();
    centre->SetInput(head);
    CaptureStreams capture;
    centre->Update();
    const CentreType::PointType brain = centre->GetCenterOfBrain();
    // The mask is binary, so this is its geometric centre, and the brain centre is expected close
    // to it on this volume.
    const itk::Vector<double, 3> maskCentroid = Centroid(centre->GetImageMask());
    double distance = 0;
    for (unsigned int i = 0; i < 3; ++i)
    {
      distance += (brain[i] - maskCentroid[i]) * (brain[i] - maskCentroid[i]);
    }
    distance = std::sqrt(distance);
    QVERIFY2(distance < 4.0, std::to_string(distance).c_str());
    QVERIFY(capture.Output().find("maxSIDirection = ") != std::string::npos);
    QVERIFY(centre->GetHeadSizeEstimate() > 1000.0);
    // A second run gives the same answer.
    centre->Modified();
    // Modified marks the filter as changed; without it, Update would keep the earlier result and
    // the comparison below would prove nothing.
    centre->Update();
    QVERIFY(centre->GetCenterOfBrain().EuclideanDistanceTo(brain) < 1e-9);
  }

  void centreOfBrainCutsTheNeck()
  {
    FloatImage::Pointer phantom = HeadPhantom<FloatImage>();
    using CentreType = itk::FindCenterOfBrainFilter<FloatImage>;
    CentreType::Pointer centre = CentreType::New();
    centre->SetInput(phantom);
    centre->SetGenerateDebugImages(true);
    CaptureStreams capture;
    centre->Update();
    QVERIFY(capture.Output().find("---CenterOfMass:[") != std::string::npos);
    // The neck below the head is cut off: the clipped mask ends above the
    // bottom of the grid while the mask reaches it.
    UCharImage::IndexType bottom;
    bottom[0] = 47;
    bottom[1] = 47;
    bottom[2] = 2;
    // The same voxel near the bottom is checked three times: it is in the full mask, missing from
    // the clipped one and 0 in the trimmed image.
    QCOMPARE(int(centre->GetImageMask()->GetPixel(bottom)), 1);
    QCOMPARE(int(centre->GetClippedImageMask()->GetPixel(bottom)), 0);
    QCOMPARE(double(centre->GetTrimmedImage()->GetPixel(bottom)), 0.0);
    UCharImage::IndexType top;
    top[0] = 47;
    top[1] = 47;
    top[2] = 100;
    // A voxel well up in the head must survive the cut, so a clipped mask that had become empty
    // would fail here.
    QCOMPARE(int(centre->GetClippedImageMask()->GetPixel(top)), 1);
    // The centre is that of the head above the cut, above the centroid of
    // the whole mask (which the neck pulls down).
    const CentreType::PointType brain = centre->GetCenterOfBrain();
    QVERIFY2(std::abs(brain[0] - 95.0) < 2.0 && std::abs(brain[1] - 95.0) < 2.0, "centred in the plane");
    QVERIFY2(brain[2] > 155.0 && brain[2] < 172.0, std::to_string(brain[2]).c_str());
    // The margin of 10 mm rules out a centre that was computed from the head together with the
    // neck.
    QVERIFY(brain[2] > Centroid(centre->GetImageMask())[2] + 10.0);

    // Another input on the same filter gives that input's answer.
    FloatImage::Pointer shifted = HeadPhantom<FloatImage>();
    FloatImage::PointType origin;
    origin.Fill(0.0);
    // Moving the origin by 20 mm shifts the physical coordinates but no voxel, so the centre must
    // move by exactly 20 up to rounding. A different result would mean that state from the first
    // input was kept.
    origin[2] = 20.0;
    shifted->SetOrigin(origin);
    centre->SetInput(shifted);
    centre->Update();
    QVERIFY(std::abs(centre->GetCenterOfBrain()[2] - (brain[2] + 20.0)) < 1e-6);
  }

  void smallMaskIsNotCut()
  {
    // A ball of about 110 cubic centimetres never reaches the head size
    // limit: nothing is cut and the centre is the centroid of the image
    // inside the mask.
    FloatImage::SpacingType spacing;
    spacing.Fill(2.0);
    FloatImage::Pointer ball = MakeImage<FloatImage>(Size3<FloatImage>(40, 40, 40),
      [](const FloatImage::IndexType&, const FloatImage::PointType& p) {
        const double r = std::sqrt((p[0] - 40) * (p[0] - 40) + (p[1] - 41) * (p[1] - 41) + (p[2] - 39) * (p[2] - 39));
        // The intensity grows with z, which pulls the weighted centroid about 2 mm above the
        // ball's centre at z 39. The final check can therefore tell it from the plain centroid of
        // the mask.
        return r < 30.0 ? float(50.0 + p[2]) : 0.0f;
      },
      &spacing);
    using CentreType = itk::FindCenterOfBrainFilter<FloatImage>;
    CentreType::Pointer centre = CentreType::New();
    centre->SetInput(ball);
    CaptureStreams capture;
    centre->Update();
    QVERIFY(centre->GetHeadSizeEstimate() < 1000.0);
    // Equal voxel counts in the full and the clipped mask mean that nothing was cut away.
    QCOMPARE(CountNonZero(centre->GetClippedImageMask()), CountNonZero(centre->GetImageMask()));
    const itk::Vector<double, 3> weighted = Centroid(centre->GetTrimmedImage());
    QVERIFY(std::abs(centre->GetCenterOfBrain()[2] - weighted[2]) < 1e-6);
  }

  // --- robust range and matching -----------------------------------------

  void robustRange()
  {
    using SpatialObjectType = itk::SpatialObject<3>;
    float minValue = 0;
    float maxValue = 0;
    float meanValue = 0;
    CaptureStreams capture;
    FloatImage::Pointer constant = MakeImage<FloatImage>(Size3<FloatImage>(5, 5, 5),
      [](const FloatImage::IndexType&, const FloatImage::PointType&) { return -3.5f; });
    // A null mask means that all voxels are used. In a constant image the minimum, maximum and
    // mean are the same value.
    ComputeRobustMinMaxMean<FloatImage, SpatialObjectType>(0.005f, constant.GetPointer(), nullptr, minValue, maxValue, meanValue);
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
    // The fixed seed keeps the order the same from run to run, while the shuffling makes sure the
    // result cannot rest on the values arriving sorted.
    std::shuffle(values.begin(), values.end(), std::mt19937(7));
    // The expression counts the voxels from 0 to 999, so each value is used once.
    FloatImage::Pointer ramp = MakeImage<FloatImage>(Size3<FloatImage>(10, 10, 10),
      [&values](const FloatImage::IndexType& i, const FloatImage::PointType&) { return values[i[0] + 10 * i[1] + 100 * i[2]]; });
    ComputeRobustMinMaxMean<FloatImage, SpatialObjectType>(0.005f, ramp.GetPointer(), nullptr, minValue, maxValue, meanValue);
    QVERIFY(capture.Output().find(" Quantile Fixed Points 0.005: 5 995 slope: 1000") != std::string::npos);
    // The line through 5 at quantile 0.005 and 995 at 0.995 has the slope 990 / 0.99 = 1000.
    // Extended to quantile 0 it gives 0, and to quantile 1 it gives 1000, yet the maximum expected
    // below is 999, the largest value in the image.
    QCOMPARE(minValue, 0.0f);
    QCOMPARE(maxValue, 999.0f);

    // A bright outlier above the extrapolated end is clamped to it.
    ramp->SetPixel(ramp->GetLargestPossibleRegion().GetIndex(), 1e6f);
    FloatImage::Pointer clamped = ClampNoisyTailsOfImage<FloatImage, SpatialObjectType>(0.005f, ramp.GetPointer(), nullptr);
    // The bound leaves a little room above 1000, because the outlier replaces one value of the
    // sample and so shifts the fixed points slightly.
    QVERIFY(clamped->GetPixel(ramp->GetLargestPossibleRegion().GetIndex()) < 1010.0f);
    // The input must keep its outlier: the clamp works on a new image.
    QCOMPARE(ramp->GetPixel(ramp->GetLargestPossibleRegion().GetIndex()), 1e6f);

    // A mask that excludes half the image: statistics of the other half
    // only, the clamp everywhere.
    UCharImage::Pointer half = MakeImage<UCharImage>(Size3<UCharImage>(10, 10, 10),
      [](const UCharImage::IndexType& i, const UCharImage::PointType&) { return static_cast<unsigned char>(i[2] < 5); });
    // The half inside the mask holds 0 to 9, the other half 500, so any value above 9 in the
    // statistics would come from outside the mask.
    FloatImage::Pointer split = MakeImage<FloatImage>(Size3<FloatImage>(10, 10, 10),
      [](const FloatImage::IndexType& i, const FloatImage::PointType&) { return i[2] < 5 ? float(i[0]) : 500.0f; });
    using MaskObjectType = itk::ImageMaskSpatialObject<3, unsigned char>;
    MaskObjectType::Pointer mask = MaskObjectType::New();
    mask->SetImage(half);
    mask->Update();
    ComputeRobustMinMaxMean<FloatImage, SpatialObjectType>(0.005f, split.GetPointer(), mask.GetPointer(), minValue,
      maxValue, meanValue);
    QCOMPARE(maxValue, 9.0f);
    FloatImage::Pointer splitClamped =
      ClampNoisyTailsOfImage<FloatImage, SpatialObjectType>(0.005f, split.GetPointer(), mask.GetPointer());
    FloatImage::IndexType upper;
    upper.Fill(9);
    // This voxel at z 9 lies outside the mask and held 500. It comes out as 9, so the range from
    // inside is applied to the whole image.
    QCOMPARE(splitClamped->GetPixel(upper), 9.0f);

    // No voxel inside the mask: a NaN mean, and nothing clamped.
    UCharImage::Pointer none = MakeImage<UCharImage>(Size3<UCharImage>(10, 10, 10),
      [](const UCharImage::IndexType&, const UCharImage::PointType&) { return static_cast<unsigned char>(0); });
    mask->SetImage(none);
    // The object has to be updated again after its image is replaced, so that what it derives from
    // the image fits the new one.
    mask->Update();
    ComputeRobustMinMaxMean<FloatImage, SpatialObjectType>(0.005f, split.GetPointer(), mask.GetPointer(), minValue,
      maxValue, meanValue);
    // A NaN mean is how the function reports that no voxel was inside; the clamp below then has to
    // return the image unchanged.
    QVERIFY(std::isnan(meanValue));
    FloatImage::Pointer unclamped =
      ClampNoisyTailsOfImage<FloatImage, SpatialObjectType>(0.005f, split.GetPointer(), mask.GetPointer());
    QCOMPARE(MaximumDifference(unclamped.GetPointer(), split.GetPointer()), 0.0);
    // At 0.5 the two fixed points, 0.5 and 1 - 0.5, coincide and no line can be drawn through
    // them, so an exception is expected.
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
    FloatImage::Pointer reference = MakeImage<FloatImage>(Size3<FloatImage>(20, 20, 20),
      [&noise](const FloatImage::IndexType& i, const FloatImage::PointType&) {
        return 100.0f + 50.0f * noise[i[0] + 20 * i[1] + 400 * i[2]];
      });
    FloatImage::Pointer source = MakeImage<FloatImage>(Size3<FloatImage>(20, 20, 20),
      [&noise](const FloatImage::IndexType& i, const FloatImage::PointType&) {
        // Both images use the same noise voxel by voxel: a reference value of 120 becomes 3 * 120
        // - 40 = 320 here. That is why the matched source can be compared with the reference at
        // equal indices.
        return 3.0f * (100.0f + 50.0f * noise[i[0] + 20 * i[1] + 400 * i[2]]) - 40.0f;
      });
    FloatImage::SpacingType spacing;
    spacing.Fill(1.7);
    source->SetSpacing(spacing);
    using MatchType = itk::OtsuHistogramMatchingImageFilter<FloatImage, FloatImage>;
    MatchType::Pointer match = MatchType::New();
    match->SetInput(source);
    match->SetReferenceImage(reference);
    match->SetNumberOfMatchPoints(5);
    match->SetNumberOfHistogramLevels(200);
    CaptureStreams capture;
    match->Update();
    QVERIFY(capture.Output().find("source stats\n") == 0);
    FloatImage::Pointer matched = match->GetOutput();
    // The result takes the intensities of the reference but stays on the grid of the source.
    QCOMPARE(matched->GetSpacing(), spacing);
    // The reference spans about 50 units, so 2.5 allows an error of a twentieth of the range, left
    // by the limited number of match points and histogram levels.
    QVERIFY2(MaximumDifference(matched.GetPointer(), reference.GetPointer()) < 2.5,
      std::to_string(MaximumDifference(matched.GetPointer(), reference.GetPointer())).c_str());
    // Values below the robust source minimum map to the reference minimum.
    FloatImage::IndexType corner;
    corner.Fill(0);
    source->SetPixel(corner, -1000.0f);
    // SetPixel does not change the image's modification time, so without this call Update would
    // return the earlier result.
    source->Modified();
    match->Update();
    // The reference starts at about 100, so the outlier has to end up at the low end instead of
    // being carried far below it.
    QVERIFY(match->GetOutput()->GetPixel(corner) <= 101.0f);
  }

  // --- grid drawing ------------------------------------------------------

  void gridOfAZeroField()
  {
    using FieldType = itk::Image<itk::Vector<double, 3>, 3>;
    using GridType = itk::GridForwardWarpImageFilterNew<FieldType, itk::Image<double, 3>>;
    FieldType::Pointer field = MakeImage<FieldType>(Size3<FieldType>(31, 31, 31),
      [](const FieldType::IndexType&, const FieldType::PointType&) { return FieldType::PixelType(0.0); });
    GridType::Pointer grid = GridType::New();
    grid->SetInput(field);
    grid->Update();
    auto* image = grid->GetOutput();
    // The filter keeps its output object from one Update to the next, so this lambda and the
    // pointer it captures also show the later results.
    auto at = [image](long x, long y, long z) {
      itk::Image<double, 3>::IndexType index;
      index[0] = x;
      index[1] = y;
      index[2] = z;
      return image->GetPixel(index);
    };
    // Lines along every axis between nodes 0, 10, 20, 30.
    QCOMPARE(at(5, 10, 20), 1.0);
    QCOMPARE(at(10, 5, 20), 1.0);
    QCOMPARE(at(10, 20, 25), 1.0);
    // A voxel lies on a line when at least two of its indices are multiples of 10. Here only z is,
    // while (5, 10, 20) above has two.
    QCOMPARE(at(5, 5, 20), 0.0);
    QCOMPARE(at(30, 30, 30), 1.0);
    // Node 30 draws nothing beyond the last index, and 7 x 4 x 4 lines of
    // 11 voxels per axis make the grid: 3 * 4 * 4 * 31 - 2 * 64 voxels.
    QCOMPARE(CountNonZero(image), 3ul * 16 * 31 - 2 * 64);

    // Spacing 10, 10, 0: the same planar grid on every slice.
    GridType::GridSpacingType planar;
    planar[0] = 10;
    planar[1] = 10;
    planar[2] = 0;
    grid->SetGridPixelSpacing(planar);
    grid->Update();
    QCOMPARE(at(5, 10, 7), 1.0);
    QCOMPARE(at(5, 10, 8), 1.0);
    // A slice has four lines of 31 voxels in each direction, less the 16 crossings that are
    // counted twice: 232. Over 31 slices that makes 7192.
    QCOMPARE(CountNonZero(image), 31ul * (2 * 4 * 31 - 16));

    // A negative spacing keeps the nodes but draws no lines along its axis.
    GridType::GridSpacingType noX;
    noX[0] = -10;
    noX[1] = 10;
    noX[2] = 10;
    grid->SetGridPixelSpacing(noX);
    grid->Update();
    // This voxel was on a line along x in the first grid and is now empty, while the one below, on
    // a line along y through the node at x 10, is still drawn.
    QCOMPARE(at(5, 10, 20), 0.0);
    QCOMPARE(at(10, 5, 20), 1.0);
  }

  void gridNodesMovedOutside()
  {
    using FieldType = itk::Image<itk::Vector<double, 3>, 3>;
    using GridType = itk::GridForwardWarpImageFilterNew<FieldType, itk::Image<double, 3>>;
    // Nodes of x = 0 move outside; their lines go, the others stay.
    FieldType::Pointer field = MakeImage<FieldType>(Size3<FieldType>(21, 21, 21),
      [](const FieldType::IndexType& i, const FieldType::PointType&) {
        FieldType::PixelType v(0.0);
        // Only nodes at x 0 are displaced, to x -5, which is outside the grid; the nodes at 10 and
        // 20 stay in place.
        if (i[0] == 0)
        {
          v[0] = -5.0;
        }
        return v;
      });
    GridType::Pointer grid = GridType::New();
    grid->SetInput(field);
    grid->SetForegroundValue(7.0);
    grid->SetBackgroundValue(-1.0);
    grid->Update();
    itk::Image<double, 3>::IndexType index;
    index[0] = 0;
    index[1] = 5;
    index[2] = 10;
    // This voxel would be on the line along y between two nodes of x 0, both of which have left
    // the grid.
    QCOMPARE(grid->GetOutput()->GetPixel(index), -1.0);
    index[0] = 10;
    QCOMPARE(grid->GetOutput()->GetPixel(index), 7.0);
    index[0] = 3;
    index[1] = 10;
    // The line along x from node 0 to node 10 is dropped as a whole when one of its ends is
    // outside; voxel 3 would otherwise be part of it.
    QCOMPARE(grid->GetOutput()->GetPixel(index), -1.0);
  }

  // --- percentile rescaling ----------------------------------------------

  void percentileRescaling()
  {
    using DoubleImage = itk::Image<double, 3>;
    using UShortImage = itk::Image<unsigned short, 3>;
    // The values run from 0 to 999 over the first two axes and repeat in all ten slices, so each
    // occurs ten times and the percentiles are easy to predict.
    DoubleImage::Pointer image = MakeImage<DoubleImage>(Size3<DoubleImage>(100, 10, 10),
      [](const DoubleImage::IndexType& i, const DoubleImage::PointType&) { return double(i[0] * 10 + i[1]); });
    CaptureStreams capture;
    UShortImage::Pointer result =
      gantro_intensity_normalize_quantiles<DoubleImage, UShortImage>(image, 0.01, 0.99, 0, 255, true, false, false);
    QVERIFY(result.IsNotNull());
    QCOMPARE(result->GetLargestPossibleRegion(), image->GetLargestPossibleRegion());
    DoubleImage::IndexType low;
    low.Fill(0);
    DoubleImage::IndexType high;
    high.Fill(0);
    high[0] = 99;
    high[1] = 9;
    // The lowest and highest values, 0 and 999, lie beyond the 1 % and 99 % points and have to
    // stop at the ends of the output range.
    QCOMPARE(int(result->GetPixel(low)), 0);
    QCOMPARE(int(result->GetPixel(high)), 255);
    // Truncation: every output value is the floor of the line's value.
    auto histogram = itk::Statistics::ImageToHistogramFilter<DoubleImage>::New();
    itk::Statistics::ImageToHistogramFilter<DoubleImage>::HistogramSizeType size(1);
    // One bin for each of the 1000 distinct values. The test works out the two percentiles itself
    // instead of trusting those of the function.
    size.Fill(1000);
    histogram->SetHistogramSize(size);
    histogram->SetInput(image);
    histogram->Update();
    const double q1 = histogram->GetOutput()->Quantile(0, 0.01);
    const double q99 = histogram->GetOutput()->Quantile(0, 0.99);
    DoubleImage::IndexType middle;
    middle.Fill(3);
    middle[0] = 47;
    // The voxel (47, 3, 3) holds 473. With percentiles near 10 and 990 the line gives a little
    // over 120, and the floor makes it 120.
    const double expected = std::floor((image->GetPixel(middle) - q1) * 255.0 / (q99 - q1));
    QCOMPARE(double(result->GetPixel(middle)), expected);

    // Equal percentiles leave no input range to map, and equal output bounds, in the next check,
    // leave no range to map it to; both give a null pointer.
    QVERIFY((gantro_intensity_normalize_quantiles<DoubleImage, UShortImage>(image, 0.5, 0.5, 0, 255, true, true, false))
              .IsNull());
    QVERIFY((gantro_intensity_normalize_quantiles<DoubleImage, UShortImage>(image, 0.1, 0.9, 255, 255, true, true, false))
              .IsNull());
    // A constant image has no line through its percentiles.
    DoubleImage::Pointer constant = MakeImage<DoubleImage>(Size3<DoubleImage>(5, 5, 5),
      [](const DoubleImage::IndexType&, const DoubleImage::PointType&) { return 42.0; });
    QVERIFY((gantro_intensity_normalize_quantiles<DoubleImage, UShortImage>(constant, 0.01, 0.99, 0, 255, true, true, false))
              .IsNull());
    // Without clipping, values beyond the type stay at its ends.
    UShortImage::Pointer unclipped =
      gantro_intensity_normalize_quantiles<DoubleImage, UShortImage>(image, 0.4, 0.6, 0, 65535, false, false, false);
    QCOMPARE(int(unclipped->GetPixel(low)), 0);
    QCOMPARE(int(unclipped->GetPixel(high)), 65535);
  }

  // --- h-field -----------------------------------------------------------

  void hFieldBecomesDisplacements()
  {
    using FieldType = itk::Image<itk::Vector<double, 3>, 3>;
    // Three different spacings make sure that a mix-up of axes, or a missing scaling by the
    // spacing, changes the result.
    FieldType::SpacingType spacing;
    spacing[0] = 2.0;
    spacing[1] = 1.0;
    spacing[2] = 0.5;
    FieldType::Pointer hfield = MakeImage<FieldType>(Size3<FieldType>(6, 5, 4),
      [](const FieldType::IndexType& i, const FieldType::PointType&) {
        FieldType::PixelType v;
        // Each vector holds the index a voxel is mapped to: one voxel further in x, half a voxel
        // back in y and unchanged in z.
        v[0] = i[0] + 1.0;
        v[1] = i[1] - 0.5;
        v[2] = i[2];
        return v;
      },
      &spacing);
    using ConverterType = itk::HFieldToDeformationFieldImageFilter<FieldType>;
    ConverterType::Pointer converter = ConverterType::New();
    converter->SetInput(hfield);
    converter->Update();
    FieldType::IndexType index;
    index[0] = 3;
    index[1] = 2;
    index[2] = 1;
    const FieldType::PixelType displacement = converter->GetOutput()->GetPixel(index);
    // The displacement is the step in voxels times the spacing: 1 * 2.0 = 2.0 in x, -0.5 * 1.0 =
    // -0.5 in y and 0 in z.
    QCOMPARE(displacement[0], 2.0);
    QCOMPARE(displacement[1], -0.5);
    QCOMPARE(displacement[2], 0.0);
  }
};

QObject* NewGANTROFiltersTest()
{
  return new GANTROFiltersTest;
}

#include "GANTROFiltersTest.moc"
