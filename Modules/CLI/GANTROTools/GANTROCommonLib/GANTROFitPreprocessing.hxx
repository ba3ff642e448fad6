#ifndef GANTROFitPreprocessing_hxx
#define GANTROFitPreprocessing_hxx

#include "GANTRODebugFolder.h"

template <typename TImage, typename TMask>
void DoHistogramEqualization(const typename TImage::Pointer& fixedImage, typename TImage::Pointer& movingImage,
  const typename TMask::ConstPointer& fixedMask, const typename TMask::ConstPointer& movingMask,
  unsigned int numberOfHistogramLevels, unsigned int numberOfMatchPoints, unsigned int debugLevel,
  const std::string& debugFileName)
{
  using MatchingType = itk::OtsuHistogramMatchingImageFilter<TImage, TImage, float>;
  typename MatchingType::Pointer matching = MatchingType::New();
  matching->SetReferenceImage(fixedImage);
  // Each histogram is taken inside its mask, or over the whole image when
  // there is none (the matching filter's masks are optional): refusing a run
  // without masks would make matching fail with the default NOMASK setting.
  if (fixedMask.IsNotNull())
  {
    matching->SetReferenceMask(fixedMask.GetPointer());
  }
  matching->SetInput(movingImage);
  if (movingMask.IsNotNull())
  {
    matching->SetSourceMask(movingMask.GetPointer());
  }
  matching->SetNumberOfHistogramLevels(numberOfHistogramLevels);
  matching->SetNumberOfMatchPoints(numberOfMatchPoints);
  matching->Update();
  typename TImage::Pointer matched = matching->GetOutput();
  matched->DisconnectPipeline();
  movingImage = matched;
  if (debugLevel >= 6)
  {
    itkUtil::WriteImage<TImage>(movingImage, GANTROUtils::DebugFilePath(debugFileName));
  }
}

#endif
