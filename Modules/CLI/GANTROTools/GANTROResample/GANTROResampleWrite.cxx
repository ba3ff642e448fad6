// The writing step of the resample tool (GANTROResampleSteps.h).

#include "GANTROResampleSteps.h"

#include "itkIO.h"

namespace gantro_resample
{
namespace
{
// Rounds into a new image of the target type and writes that, leaving the double image as it is.
template <typename TPixel>
void CastAndWrite(ImageType* image, const std::string& fileName)
{
  using OutputImageType = itk::Image<TPixel, 3>;
  itkUtil::WriteImage<OutputImageType>(itkUtil::RoundAndCast<ImageType, OutputImageType>(image), fileName);
}
} // namespace

void WriteResult(ImageType* result, const std::string& fileName, const std::string& pixelTypeName, bool binary)
{
  // Tested before the names, as a mask is written as short whatever name came with it; "binary"
  // matches none of the names below.
  if (binary)
  {
    CastAndWrite<short>(result, fileName);
  }
  else if (pixelTypeName == "uchar")
  {
    CastAndWrite<unsigned char>(result, fileName);
  }
  else if (pixelTypeName == "short")
  {
    CastAndWrite<short>(result, fileName);
  }
  else if (pixelTypeName == "ushort")
  {
    CastAndWrite<unsigned short>(result, fileName);
  }
  else if (pixelTypeName == "int")
  {
    CastAndWrite<int>(result, fileName);
  }
  else if (pixelTypeName == "uint")
  {
    CastAndWrite<unsigned int>(result, fileName);
  }
  else
  {
    // "float" ends up here as well, so it is stored with the 64-bit components of the processing
    // image, without rounding.
    itkUtil::WriteImage<ImageType>(result, fileName);
  }
}
} // namespace gantro_resample
