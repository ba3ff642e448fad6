// The foreground mask of objects that touch the volume's corners, and its closing.

#include "GANTROCommonLibTest.h"
#include "GANTROTestSupport.h"

#include "itkLargestForegroundFilledMaskImageFilter.h"

#include <QtTest>

using namespace GANTROTest;

class GANTROForegroundClosingTest : public QObject
{
  Q_OBJECT

private slots:
  void foregroundOnEveryCornerFillsEverything()
  {
    IntImage::Pointer image =
      MakeImage<IntImage>(Size3<IntImage>(12, 12, 12), [](const IntImage::IndexType& i, const IntImage::PointType&) {
        const bool edge = i[0] == 0 || i[0] == 11 || i[1] == 0 || i[1] == 11 || i[2] == 0 || i[2] == 11;
        return edge ? 1 : 0;
      });
    using MaskType = itk::LargestForegroundFilledMaskImageFilter<IntImage, UCharImage>;
    MaskType::Pointer filter = MaskType::New();
    filter->SetInput(image);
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
          const bool bridge = i[0] >= 9 && i[0] < 11 && i[1] == 4 && i[2] == 4;
          return (inside && (slab || bridge)) ? 1 : 0;
        });
    };
    UCharImage::IndexType gap;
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
    QVERIFY_EXCEPTION_THROWN(filter->Update(), itk::ExceptionObject);
  }
};

QObject* NewGANTROForegroundClosingTest()
{
  return new GANTROForegroundClosingTest;
}

#include "GANTROForegroundClosingTest.moc"
