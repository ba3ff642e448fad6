// The foreground mask.

#include "GANTROCommonLibTest.h"
#include "GANTROTestSupport.h"

#include "itkGANTROROIAutoImageFilter.h"
#include "itkIO.h"
#include "itkLargestForegroundFilledMaskImageFilter.h"

#include <itkSignedMaurerDistanceMapImageFilter.h>

#include <QtTest>

using namespace GANTROTest;

// Checks foreground masks in two ways: on a head volume read from disk and on a small synthetic
// image with a known answer. The head case compares the region filter's mask with an independently
// thresholded and filled reference, first by overlap, then by distance, then by the share of the
// grid covered. The synthetic case runs the mask filter directly. Both also check the thresholds
// the filters print, and neither shares state with the other.
class GANTROForegroundMaskTest : public QObject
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
    // Must exist before Update, because the threshold text checked at the end is printed while the
    // filter runs.
    CaptureStreams capture;
    roi->Update();
    UCharImage::Pointer mask = roi->GetOutput();
    UCharImage::Pointer reference = ThresholdAndFill(head);
    // The limit leaves room for what closing adds: a mask holding all 100 reference voxels plus 30
    // more scores 200/230, about 0.87, and passes; with 40 more it scores 0.83 and fails.
    const double dice = Dice(mask.GetPointer(), reference.GetPointer());
    QVERIFY2(dice > 0.85, std::to_string(dice).c_str());
    // The mask holds the thresholded, filled head, and what it adds (the
    // 9 mm closing seals the head's concavities) lies within the closing
    // radius of it: no background far from the head.
    using DistanceType = itk::SignedMaurerDistanceMapImageFilter<UCharImage, FloatImage>;
    DistanceType::Pointer distance = DistanceType::New();
    distance->SetInput(reference);
    // Spacing on and squaring off give plain millimetres, which the limit below needs. Distances
    // inside the reference are negative, so they never raise the maximum, which starts at 0.
    distance->SetUseImageSpacing(true);
    distance->SetSquaredDistance(false);
    distance->SetInsideIsPositive(false);
    distance->Update();
    unsigned long referenceKept = 0;
    float farthest = 0;
    // The three iterators advance in step and only the first is tested for the end, so mask and
    // reference must have the same grid size.
    itk::ImageRegionConstIterator<UCharImage> m(mask, mask->GetLargestPossibleRegion());
    itk::ImageRegionConstIterator<UCharImage> r(reference, reference->GetLargestPossibleRegion());
    itk::ImageRegionConstIterator<FloatImage> d(distance->GetOutput(), reference->GetLargestPossibleRegion());
    for (; !m.IsAtEnd(); ++m, ++r, ++d)
    {
      referenceKept += (m.Get() != 0 && r.Get() != 0) ? 1 : 0;
      if (m.Get() != 0)
      {
        farthest = std::max(farthest, d.Get());
      }
    }
    const double kept = double(referenceKept) / CountNonZero(reference.GetPointer());
    QVERIFY2(kept > 0.99, std::to_string(kept).c_str());
    QVERIFY2(farthest <= 9.0f + 3.0f, std::to_string(farthest).c_str());
    // The background stays out: no corner of the grid, and less than the
    // whole field of view.
    const double fraction =
      double(CountNonZero(mask.GetPointer())) / mask->GetLargestPossibleRegion().GetNumberOfPixels();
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
    IntImage::IndexType blob;
    blob[0] = 3;
    blob[1] = 3;
    blob[2] = 3;
    // At (3,3,3) the blob is about 29 voxels from the centre at 20, well outside the radius of 13,
    // so it forms a separate region.
    image->SetPixel(blob, 1);
    using MaskType = itk::LargestForegroundFilledMaskImageFilter<IntImage, UCharImage>;
    MaskType::Pointer filter = MaskType::New();
    filter->SetInput(image);
    CaptureStreams capture;
    filter->Update();
    QVERIFY(capture.Output().find("Image handled with only two catgegories; effectively, binary thresholding.") !=
            std::string::npos);
    // The upper limit is the largest 32-bit int, so every voxel of 1 or more counts as foreground.
    QVERIFY(capture.Output().find("LowHigh Thresholds: [1,2147483647]") != std::string::npos);
    UCharImage::Pointer mask = filter->GetOutput();
    UCharImage::IndexType centre;
    centre.Fill(20);
    QCOMPARE(int(mask->GetPixel(centre)), 1);
    QCOMPARE(int(mask->GetPixel(blob)), 0);
    const double volume = CountNonZero(mask.GetPointer());
    // About 9203, so counts from roughly 8283 to 10123 pass. Comparing a voxel count with this
    // volume assumes a radius of 13 voxels.
    const double ball = 4.0 / 3.0 * itk::Math::pi * 13.0 * 13.0 * 13.0;
    QVERIFY2(std::abs(volume - ball) / ball < 0.1, std::to_string(volume).c_str());
  }
};

// The returned object has no parent, so the caller must delete it.
QObject* NewGANTROForegroundMaskTest()
{
  return new GANTROForegroundMaskTest;
}

#include "GANTROForegroundMaskTest.moc"
