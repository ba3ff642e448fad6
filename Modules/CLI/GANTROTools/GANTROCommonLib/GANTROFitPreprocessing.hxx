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
  // The histograms are taken inside the masks: both are required.
  if (fixedMask.IsNull())
  {
    itkGenericExceptionMacro(<< "ERROR:  Histogram matching requires a fixed mask.");
  }
  matching->SetReferenceMask(fixedMask.GetPointer());
  matching->SetInput(movingImage);
  if (movingMask.IsNull())
  {
    itkGenericExceptionMacro(<< "ERROR:  Histogram matching requires a moving mask.");
  }
  matching->SetSourceMask(movingMask.GetPointer());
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
