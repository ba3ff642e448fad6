// The resampled moving volume of the registration tool written in the
// chosen voxel type (GANTROFitSteps.h).

#include "GANTROFitSteps.h"

#include "itkIO.h"

#include <limits>

namespace gantro_fit
{
namespace
{
template <typename TPixel>
void WriteVolumeAs(const ImageType::Pointer& image, const std::string& fileName, bool scale)
{
  using OutputImageType = itk::Image<TPixel, 3>;
  typename OutputImageType::Pointer output;
  if (scale)
  {
    output = itkUtil::ScaleAndCast<ImageType, OutputImageType>(image, std::numeric_limits<TPixel>::lowest(),
      std::numeric_limits<TPixel>::max());
  }
  else
  {
    output = itkUtil::RoundAndCast<ImageType, OutputImageType>(image);
  }
  itkUtil::WriteImage<OutputImageType>(output, fileName);
}
} // namespace

/// Writes the resampled volume in the voxel type named; false for a name
/// that is none of the six.
bool WriteOutputVolume(const ImageType::Pointer& image, const std::string& fileName, const std::string& pixelType,
  bool scale)
{
  if (pixelType == "float")
  {
    itkUtil::WriteImage<ImageType>(image, fileName);
  }
  else if (pixelType == "short")
  {
    WriteVolumeAs<short>(image, fileName, scale);
  }
  else if (pixelType == "ushort")
  {
    WriteVolumeAs<unsigned short>(image, fileName, scale);
  }
  else if (pixelType == "int")
  {
    WriteVolumeAs<int>(image, fileName, scale);
  }
  else if (pixelType == "uint")
  {
    WriteVolumeAs<unsigned int>(image, fileName, scale);
  }
  else if (pixelType == "uchar")
  {
    WriteVolumeAs<unsigned char>(image, fileName, scale);
  }
  else
  {
    return false;
  }
  return true;
}
} // namespace gantro_fit
