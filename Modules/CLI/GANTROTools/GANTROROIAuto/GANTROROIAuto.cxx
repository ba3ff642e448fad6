// Foreground masking: the automatic region-of-interest mask of the most
// prominent foreground of a volume, written as a label volume, and the
// volume in a chosen voxel type, optionally masked and cropped to the mask.

#include "GANTROROIAutoCLP.h"

#include "GANTROThreadControl.h"
#include "GANTROToolsVersion.h"
#include "itkGANTROROIAutoImageFilter.h"
#include "itkIO.h"

#include <itkClampImageFilter.h>
#include <itkExtractImageFilter.h>
#include <itkImageRegionConstIteratorWithIndex.h>
#include <itkMultiplyImageFilter.h>

#include <limits>

// The writing of the output volume is compiled once per output voxel type,
// in units of their own (TarnelCLIVoxelTypes.h).
namespace gantro_roi_auto
{
using VolumeImageType = itk::Image<int, 3>;
using VolumeMaskType = itk::Image<unsigned char, 3>;

/// The smallest region that holds every voxel of the mask that is not 0,
/// its last planes included. Throws the toolkit's exception for a mask
/// without any.
inline VolumeMaskType::RegionType MaskExtent(const VolumeMaskType* mask)
{
  VolumeMaskType::IndexType lowest;
  VolumeMaskType::IndexType highest;
  // Starting from the opposite extremes lets the first mask voxel replace both corners on every
  // axis, negative indices included.
  lowest.Fill(std::numeric_limits<itk::IndexValueType>::max());
  highest.Fill(std::numeric_limits<itk::IndexValueType>::min());
  itk::ImageRegionConstIteratorWithIndex<VolumeMaskType> it(mask, mask->GetLargestPossibleRegion());
  for (; !it.IsAtEnd(); ++it)
  {
    if (it.Get() != 0)
    {
      const VolumeMaskType::IndexType index = it.GetIndex();
      for (unsigned int axis = 0; axis < 3; ++axis)
      {
        lowest[axis] = std::min(lowest[axis], index[axis]);
        highest[axis] = std::max(highest[axis], index[axis]);
      }
    }
  }
  // Testing one axis is enough: the three axes are updated together, so either all still hold
  // their starting values or none does.
  if (lowest[0] > highest[0])
  {
    itkGenericExceptionMacro(<< "The region of interest holds no voxel: there is nothing to crop to");
  }
  VolumeMaskType::SizeType size;
  for (unsigned int axis = 0; axis < 3; ++axis)
  {
    // Both corners belong to the region, hence the + 1: indices 10 to 14 make a size of 5, and a
    // single voxel makes a size of 1.
    size[axis] = static_cast<itk::SizeValueType>(highest[axis] - lowest[axis] + 1);
  }
  return VolumeMaskType::RegionType(lowest, size);
}

/// Writes the working image in voxel type T: values beyond T's range are
/// held at its ends (a 300 in unsigned 8 bits is 255, not 44), masked and
/// cropped to the mask's extent when asked.
template <typename T>
void GANTROROIAUTOWriteOutputVolume(const VolumeImageType::Pointer& image, const VolumeMaskType::Pointer& mask,
  const std::string& fileName, bool maskOutput, bool cropOutput)
{
  using WriteOutImageType = itk::Image<T, 3>;
  using CastImageFilter = itk::ClampImageFilter<VolumeImageType, WriteOutImageType>;
  // Conversion comes first, so masking and cropping already work on the output type. The working
  // image holds int voxels, so even a float output carries whole numbers only.
  typename CastImageFilter::Pointer castFilter = CastImageFilter::New();
  castFilter->SetInput(image);
  castFilter->Update();
  typename WriteOutImageType::Pointer current = castFilter->GetOutput();

  if (maskOutput)
  {
    using MultiplyType = itk::MultiplyImageFilter<VolumeMaskType, WriteOutImageType, WriteOutImageType>;
    typename MultiplyType::Pointer multiply = MultiplyType::New();
    // The mask acts as a factor: where it is 0 the product is 0, and where it is 1 the voxel keeps
    // its value. A mask with other labels would scale the image.
    multiply->SetInput1(mask);
    multiply->SetInput2(current);
    multiply->Update();
    current = multiply->GetOutput();
  }
  if (cropOutput)
  {
    using ExtractType = itk::ExtractImageFilter<WriteOutImageType, WriteOutImageType>;
    typename ExtractType::Pointer extract = ExtractType::New();
    // The extent is given in the mask's index space, so mask and image have to share one grid. For
    // an empty mask MaskExtent throws here, before anything is written to fileName.
    extract->SetExtractionRegion(MaskExtent(mask));
    extract->SetInput(current);
    // Input and output both have three dimensions and the extent is at least one voxel wide on
    // each axis, so no axis is collapsed and the volume's orientation is kept.
    extract->SetDirectionCollapseToIdentity();
    extract->Update();
    current = extract->GetOutput();
  }
  itkUtil::WriteImage<WriteOutImageType>(current, fileName);
}

} // namespace gantro_roi_auto

using gantro_roi_auto::GANTROROIAUTOWriteOutputVolume;
using gantro_roi_auto::VolumeImageType;
using gantro_roi_auto::VolumeMaskType;

#ifdef TARNEL_CLI_VOXEL_TYPE
// With TARNEL_CLI_VOXEL_TYPE defined, the source yields just this one instantiation and no entry
// point; it is compiled once for each voxel type in this way.
template void gantro_roi_auto::GANTROROIAUTOWriteOutputVolume<TARNEL_CLI_VOXEL_TYPE>(const VolumeImageType::Pointer&,
  const VolumeMaskType::Pointer&, const std::string&, bool, bool);
#else
// The extern declaration keeps this unit from instantiating the template itself. Every type listed
// needs a unit that does, or linking fails, and the list has to cover the types chosen in
// ModuleEntryPoint.
#define GANTRO_ROI_AUTO_WORK(T)                                                                            \
  extern template void gantro_roi_auto::GANTROROIAUTOWriteOutputVolume<T>(const VolumeImageType::Pointer&, \
    const VolumeMaskType::Pointer&, const std::string&, bool, bool);
GANTRO_ROI_AUTO_WORK(float)
GANTRO_ROI_AUTO_WORK(short)
GANTRO_ROI_AUTO_WORK(unsigned short)
GANTRO_ROI_AUTO_WORK(int)
GANTRO_ROI_AUTO_WORK(unsigned int)
GANTRO_ROI_AUTO_WORK(unsigned char)

int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;
  GANTRORegisterAlternateIO();
  // The guard is a named local, so it lives until the function returns and spans the whole
  // ProbeAndRun call; an unnamed temporary would be gone at the end of this line.
  const GANTROUtils::StackPushITKDefaultNumberOfThreads threadGuard(numberOfThreads);

  if (inputVolume.empty())
  {
    std::cerr << argv[0] << ": Missing required --inputVolume parameter" << std::endl;
    return EXIT_FAILURE;
  }

  return tarnel_cli::ProbeAndRun(argv[0], { inputVolume }, [&](const std::vector<itk::CommonEnums::IOComponent>&) {
    VolumeImageType::Pointer image = itkUtil::ReadImage<VolumeImageType>(inputVolume);

    using ROIAutoType = itk::GANTROROIAutoImageFilter<VolumeImageType, VolumeMaskType>;
    ROIAutoType::Pointer roiFilter = ROIAutoType::New();
    roiFilter->SetInput(image);
    roiFilter->SetOtsuPercentileThreshold(otsuPercentileThreshold);
    roiFilter->SetClosingSize(closingSize);
    roiFilter->SetThresholdCorrectionFactor(thresholdCorrectionFactor);
    roiFilter->SetDilateSize(ROIAutoDilateSize);
    roiFilter->Update();
    VolumeMaskType::Pointer mask = roiFilter->GetOutput();
    // Detaches the mask from the filter that made it, so later pipeline updates through the mask
    // do not reach back and run the filter again.
    mask->DisconnectPipeline();

    // Both outputs are optional. The mask is written whole and before the volume, so it is already
    // on disk if cropping then throws because the mask is empty.
    if (!outputROIMaskVolume.empty())
    {
      itkUtil::WriteImage<VolumeMaskType>(mask, outputROIMaskVolume);
    }
    if (!outputVolume.empty())
    {
      // The pixel type is known only at run time, so each name selects its own instantiation. The
      // choice sets the range values are held to: with ushort, 70000 is written as 65535 and -5 as
      // 0, while int keeps both.
      if (outputVolumePixelType == "float")
      {
        GANTROROIAUTOWriteOutputVolume<float>(image, mask, outputVolume, maskOutput, cropOutput);
      }
      else if (outputVolumePixelType == "short")
      {
        GANTROROIAUTOWriteOutputVolume<short>(image, mask, outputVolume, maskOutput, cropOutput);
      }
      else if (outputVolumePixelType == "ushort")
      {
        GANTROROIAUTOWriteOutputVolume<unsigned short>(image, mask, outputVolume, maskOutput, cropOutput);
      }
      else if (outputVolumePixelType == "int")
      {
        GANTROROIAUTOWriteOutputVolume<int>(image, mask, outputVolume, maskOutput, cropOutput);
      }
      else if (outputVolumePixelType == "uint")
      {
        GANTROROIAUTOWriteOutputVolume<unsigned int>(image, mask, outputVolume, maskOutput, cropOutput);
      }
      else if (outputVolumePixelType == "uchar")
      {
        GANTROROIAUTOWriteOutputVolume<unsigned char>(image, mask, outputVolume, maskOutput, cropOutput);
      }
    }
    return EXIT_SUCCESS;
  });
}
#endif
