#ifndef itkToolVolumes_h
#define itkToolVolumes_h

// The input volumes of a tool: read on their own, the voxel grid two of
// them share, and the resample that puts a volume onto another one's grid
// where they do not.

#include "itkPluginFilterWatcher.h"
#include "itkRoundingInterpolateImageFunction.h"

#include <itkImageFileReader.h>
#include <itkImageToImageFilterCommon.h>
#include <itkResampleImageFilter.h>

#include <cmath>
#include <memory>

namespace tarnel_itk
{
/// Reads a whole volume, reporting its progress under the comment unless it
/// is null, and gives it without its reader: what the reader's file format
/// kept of the file (a copy of all the voxels, for some) is given back at
/// once.
template <typename TImage>
typename TImage::Pointer ReadVolume(const std::string& fileName, const char* comment,
  ModuleProcessInformation* processInformation)
{
  using ReaderType = itk::ImageFileReader<TImage>;
  typename ReaderType::Pointer reader = ReaderType::New();
  std::unique_ptr<PluginFilterWatcher> watchReader;
  if (comment)
  {
    watchReader.reset(new PluginFilterWatcher(reader, comment, processInformation));
  }
  reader->SetFileName(fileName);
  reader->Update();
  typename TImage::Pointer image = reader->GetOutput();
  image->DisconnectPipeline();
  watchReader.reset();
  return image;
}

/// True when two volumes have one voxel grid: the same largest possible
/// region, and origin, spacing and direction equal within the tolerances the
/// toolkit's multi-input filters accept (coordinates to a millionth of the
/// first volume's first spacing, direction cosines to a millionth). Every
/// voxel centre of one is then a voxel centre of the other.
template <typename TImage1, typename TImage2>
bool HaveSameGrid(const TImage1* a, const TImage2* b)
{
  if (a->GetLargestPossibleRegion() != b->GetLargestPossibleRegion())
  {
    return false;
  }
  const double coordinateTolerance =
    std::abs(itk::ImageToImageFilterCommon::GetGlobalDefaultCoordinateTolerance() * a->GetSpacing()[0]);
  const double directionTolerance = itk::ImageToImageFilterCommon::GetGlobalDefaultDirectionTolerance();
  return a->GetOrigin().GetVnlVector().is_equal(b->GetOrigin().GetVnlVector(), coordinateTolerance) &&
         a->GetSpacing().GetVnlVector().is_equal(b->GetSpacing().GetVnlVector(), coordinateTolerance) &&
         a->GetDirection().GetVnlMatrix().as_ref().is_equal(b->GetDirection().GetVnlMatrix().as_ref(),
           directionTolerance);
}

/// The moving volume sampled on the reference volume's grid (origin,
/// spacing, direction, start index and size) under the identity transform
/// with the given interpolator; points outside the moving volume give 0. The
/// resample step reports its progress under the comment, unless it is null.
template <typename TImage, typename TReference, typename TInterpolator>
typename TImage::Pointer ResampleOntoGrid(const TImage* moving, const TReference* reference,
  TInterpolator* interpolator, ModuleProcessInformation* processInformation, const char* comment = "Resampling")
{
  using ResampleType = itk::ResampleImageFilter<TImage, TImage, double, double>;
  typename ResampleType::Pointer resample = ResampleType::New();
  std::unique_ptr<PluginFilterWatcher> watchResample;
  if (comment)
  {
    watchResample.reset(new PluginFilterWatcher(resample, comment, processInformation));
  }
  resample->SetInput(moving);
  resample->SetOutputOrigin(reference->GetOrigin());
  resample->SetOutputSpacing(reference->GetSpacing());
  resample->SetOutputDirection(reference->GetDirection());
  resample->SetOutputStartIndex(reference->GetLargestPossibleRegion().GetIndex());
  resample->SetSize(reference->GetLargestPossibleRegion().GetSize());
  resample->SetInterpolator(RoundedForIntegerVoxels<typename TImage::PixelType>(
    static_cast<itk::InterpolateImageFunction<TImage, double>*>(interpolator)));
  resample->SetDefaultPixelValue(0);
  resample->Update();
  typename TImage::Pointer resampled = resample->GetOutput();
  resampled->DisconnectPipeline();
  return resampled;
}
} // namespace tarnel_itk

#endif
