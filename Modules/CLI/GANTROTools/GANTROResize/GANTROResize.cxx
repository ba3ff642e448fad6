// Resamples a volume onto a grid whose spacing is the input spacing times
// one scale factor, keeping origin and direction: a factor of 2 halves the
// number of voxels along each axis.

#include "GANTROResizeCLP.h"

#include "GANTROToolsVersion.h"
#include "GenericTransformImage.h"
#include "itkIO.h"
#include "itkRoundingInterpolateImageFunction.h"

#include <itkIdentityTransform.h>
#include <itkLinearInterpolateImageFunction.h>
#include <itkResampleImageFilter.h>

#include <cmath>

// The resampling is compiled once per output voxel type, in units of their
// own (TarnelCLIVoxelTypes.h).
namespace gantro_resize
{
/// The output grid: spacing times the factor, size divided by it and cut
/// to whole voxels. False (after a message) when an axis keeps no voxel.
template <typename TImage>
bool ScaledGrid(const TImage* input, double scaleFactor, typename TImage::SpacingType& spacing,
  typename TImage::SizeType& size)
{
  const typename TImage::SizeType inputSize = input->GetLargestPossibleRegion().GetSize();
  for (unsigned int i = 0; i < TImage::ImageDimension; ++i)
  {
    spacing[i] = input->GetSpacing()[i] * scaleFactor;
    size[i] = static_cast<itk::SizeValueType>(static_cast<double>(inputSize[i]) / scaleFactor);
    if (size[i] == 0)
    {
      std::cerr << "GANTROResize: a scale factor of " << scaleFactor << " leaves no voxel along axis " << i << " of "
                << inputSize[i] << " voxels" << std::endl;
      return false;
    }
  }
  return true;
}

template <typename TImage>
int Resample(const std::string& inputVolume, const std::string& outputVolume, double scaleFactor)
{
  typename TImage::Pointer input = itkUtil::ReadImage<TImage>(inputVolume);
  typename TImage::SpacingType spacing;
  typename TImage::SizeType size;
  if (!ScaledGrid<TImage>(input, scaleFactor, spacing, size))
  {
    return EXIT_FAILURE;
  }
  using ResampleType = itk::ResampleImageFilter<TImage, TImage>;
  typename ResampleType::Pointer resample = ResampleType::New();
  resample->SetTransform(itk::IdentityTransform<double, 3>::New());
  resample->SetInterpolator(tarnel_itk::RoundedForIntegerVoxels<typename TImage::PixelType>(
    itk::LinearInterpolateImageFunction<TImage, double>::New().GetPointer()));
  resample->SetOutputSpacing(spacing);
  resample->SetOutputOrigin(input->GetOrigin());
  resample->SetOutputDirection(input->GetDirection());
  resample->SetSize(size);
  resample->SetInput(input);
  try
  {
    resample->Update();
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << "Exception caught !" << std::endl << exception << std::endl;
    return EXIT_FAILURE;
  }
  itkUtil::WriteImage<TImage>(resample->GetOutput(), outputVolume);
  return EXIT_SUCCESS;
}

} // namespace gantro_resize

#ifdef TARNEL_CLI_VOXEL_TYPE
template int gantro_resize::Resample<itk::Image<TARNEL_CLI_VOXEL_TYPE, 3>>(const std::string&, const std::string&,
  double);
#else
#define GANTRO_RESIZE_WORK(T) \
  extern template int gantro_resize::Resample<itk::Image<T, 3>>(const std::string&, const std::string&, double);
GANTRO_RESIZE_WORK(float)
GANTRO_RESIZE_WORK(short)
GANTRO_RESIZE_WORK(unsigned short)
GANTRO_RESIZE_WORK(int)
GANTRO_RESIZE_WORK(unsigned int)
GANTRO_RESIZE_WORK(unsigned char)

namespace
{
using gantro_resize::Resample;
using gantro_resize::ScaledGrid;

/// A mask resized through its signed distance map, so that it stays
/// smooth and keeps its extent; written as unsigned 8-bit voxels.
int ResampleBinary(const std::string& inputVolume, const std::string& outputVolume, double scaleFactor)
{
  using MaskType = itk::Image<unsigned char, 3>;
  MaskType::Pointer input = itkUtil::ReadImage<MaskType>(inputVolume);
  MaskType::SpacingType spacing;
  MaskType::SizeType size;
  if (!ScaledGrid<MaskType>(input, scaleFactor, spacing, size))
  {
    return EXIT_FAILURE;
  }
  MaskType::Pointer grid = MaskType::New();
  grid->SetRegions(size);
  grid->SetSpacing(spacing);
  grid->SetOrigin(input->GetOrigin());
  grid->SetDirection(input->GetDirection());
  MaskType::Pointer resized = GenericTransformImage<MaskType>(input, grid,
    itk::VersorRigid3DTransformType::New().GetPointer(), 0, "Linear", true);
  itkUtil::WriteImage<MaskType>(resized, outputVolume);
  return EXIT_SUCCESS;
}
} // namespace

int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;
  // The factor is kept in single precision, then widened.
  const double factor = static_cast<double>(scaleFactor);
  if (!(factor > 0.0) || std::isinf(factor))
  {
    std::cerr << "GANTROResize: the scale factor must be a positive number, not " << scaleFactor << std::endl;
    return EXIT_FAILURE;
  }
  // One guard, so that a file that cannot be read or written is reported
  // with this tool's own prefix before the toolkit's report.
  try
  {
    GANTRORegisterAlternateIO();
    // The header is read first: a volume of several components or of a
    // fourth dimension is refused before anything is read or written.
    itk::CommonEnums::IOComponent componentType = itk::CommonEnums::IOComponent::UNKNOWNCOMPONENTTYPE;
    const std::string refusal = tarnel_cli::ProbeInputVolume(inputVolume, componentType);
    if (!refusal.empty())
    {
      return tarnel_cli::ReportRefusedInput(argv[0], inputVolume, refusal);
    }
    if (pixelType == "float")
      return Resample<itk::Image<float, 3>>(inputVolume, outputVolume, factor);
    if (pixelType == "short")
      return Resample<itk::Image<short, 3>>(inputVolume, outputVolume, factor);
    if (pixelType == "ushort")
      return Resample<itk::Image<unsigned short, 3>>(inputVolume, outputVolume, factor);
    if (pixelType == "int")
      return Resample<itk::Image<int, 3>>(inputVolume, outputVolume, factor);
    if (pixelType == "uint")
      return Resample<itk::Image<unsigned int, 3>>(inputVolume, outputVolume, factor);
    if (pixelType == "uchar")
      return Resample<itk::Image<unsigned char, 3>>(inputVolume, outputVolume, factor);
    return ResampleBinary(inputVolume, outputVolume, factor);
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << "GANTROResize " << exception << std::endl;
    return EXIT_FAILURE;
  }
  catch (std::exception& exception)
  {
    // No exception leaves the tool (an allocation that fails, for instance).
    return tarnel_cli::ReportException(argv[0], exception);
  }
}
#endif
