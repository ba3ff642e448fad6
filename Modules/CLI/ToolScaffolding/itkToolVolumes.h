#ifndef itkToolVolumes_h
#define itkToolVolumes_h

// The input volumes of a tool: read on their own, the voxel grid two of
// them share, and the resample that puts a volume onto another one's grid
// where they do not.

#include "TarnelCLIEntryPoint.h"
#include "itkHeldConversion.h"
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

/// Reads a whole volume as ReadVolume does, into voxels of TImage's type
/// whatever the file's own type, with every value the voxel type cannot hold
/// made the nearest value it holds (HeldValue): the reader's own conversion
/// would wrap it round (a float 260 read as unsigned char was 4). A file
/// whose values all fit is read as it is; another is read in double
/// precision and converted.
template <typename TImage>
typename TImage::Pointer ReadVolumeHeld(const std::string& fileName, const char* comment,
  ModuleProcessInformation* processInformation)
{
  using PixelType = typename TImage::PixelType;
  itk::CommonEnums::IOComponent componentType = itk::CommonEnums::IOComponent::UNKNOWNCOMPONENTTYPE;
  tarnel_cli::ProbeInputVolume(fileName, componentType);
  const bool fits = tarnel_cli::HasScalarWorker(componentType) &&
                    tarnel_cli::DispatchScalarComponentType(componentType,
                      [](auto voxel) { return RangeHolds<decltype(voxel), PixelType>() ? 1 : 0; }) == 1;
  if (fits)
  {
    return ReadVolume<TImage>(fileName, comment, processInformation);
  }
  using WideImageType = itk::Image<double, TImage::ImageDimension>;
  typename WideImageType::Pointer wide = ReadVolume<WideImageType>(fileName, comment, processInformation);
  typename TImage::Pointer image = TImage::New();
  image->CopyInformation(wide);
  image->SetRegions(wide->GetLargestPossibleRegion());
  image->Allocate();
  const double* in = wide->GetBufferPointer();
  PixelType* out = image->GetBufferPointer();
  const std::size_t count = wide->GetLargestPossibleRegion().GetNumberOfPixels();
  for (std::size_t i = 0; i < count; ++i)
  {
    out[i] = HeldValue<PixelType>(in[i]);
  }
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
