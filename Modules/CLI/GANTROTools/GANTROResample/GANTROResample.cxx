// The registration suite's resample tool: brings a scalar volume into the
// space of a reference volume through a transform file or a displacement
// field, optionally overlays the warped grid, and writes a chosen voxel type.

#include "GANTROResampleCLP.h"

#include "GANTROResampleSteps.h"
#include "GANTROThreadControl.h"
#include "GANTROToolsVersion.h"
#include "GenericTransformImage.h"

#include <itkDisplacementFieldTransform.h>
#include <itkImageFileReader.h>
#include <itkImageIOFactory.h>

#include <iomanip>
#include <sstream>

namespace
{
using TransformType = itk::Transform<double, 3, 3>;
using ImageType = itk::Image<double, 3>;
using DisplacementFieldType = itk::Image<itk::Vector<double, 3>, 3>;

/// Prints the block of an exception caught by the run.
void ReportCaught(const char* file, int line, const itk::ExceptionObject& exception, bool sameLine = false)
{
  std::cout << "******* HERE *******" << file << " " << line << (sameLine ? " " : "\n") << exception << std::endl;
}

/// Switches the toolkit's warning display off for the run and restores it.
class QuietWarnings
{
public:
  QuietWarnings()
    : Previous(itk::Object::GetGlobalWarningDisplay())
  {
    itk::Object::SetGlobalWarningDisplay(false);
  }
  ~QuietWarnings() { itk::Object::SetGlobalWarningDisplay(this->Previous); }
  QuietWarnings(const QuietWarnings&) = delete;
  QuietWarnings& operator=(const QuietWarnings&) = delete;

private:
  bool Previous;
};

ImageType::Pointer ReadVolume(const std::string& fileName)
{
  using ReaderType = itk::ImageFileReader<ImageType>;
  ReaderType::Pointer reader = ReaderType::New();
  reader->SetFileName(fileName);
  reader->Update();
  ImageType::Pointer image = reader->GetOutput();
  image->DisconnectPipeline();
  return image;
}

/// The grid of an image file (origin, spacing, direction, region), from
/// its header alone.
itk::ImageBase<3>::ConstPointer ReadGrid(const std::string& fileName)
{
  using ReaderType = itk::ImageFileReader<ImageType>;
  ReaderType::Pointer reader = ReaderType::New();
  reader->SetFileName(fileName);
  reader->UpdateOutputInformation();
  ImageType::Pointer grid = reader->GetOutput();
  grid->DisconnectPipeline();
  return grid.GetPointer();
}

/// A new transform of the class of a linear transform holding its inverse;
/// null when the matrix has no inverse.
template <typename TLinear>
TransformType::Pointer InverseOf(const TransformType* transform)
{
  const TLinear* linear = dynamic_cast<const TLinear*>(transform);
  typename TLinear::Pointer inverse = TLinear::New();
  if (linear == nullptr || !linear->GetInverse(inverse))
  {
    return nullptr;
  }
  return inverse.GetPointer();
}

bool WritablePixelType(const std::string& name)
{
  for (const char* known : { "binary", "uchar", "short", "ushort", "int", "uint", "float" })
  {
    if (name == known)
    {
      return true;
    }
  }
  return false;
}

/// The voxel type to write, from the pixelType argument ("input": the
/// input's), and whether the volume is resampled as a binary mask.
struct OutputChoice
{
  std::string PixelTypeName = "unknown";
  bool Binary = false;
};

/// The checks of the command line, before anything is read. The warp
/// transform becomes "Identity" when neither a transform nor a displacement
/// field is given. False after a message.
bool CheckArguments(const std::string& inputVolume, const std::string& outputVolume, std::string& warpTransform,
  const std::string& deformationVolume, const OutputChoice& output, bool& transformInUse)
{
  transformInUse = !warpTransform.empty();
  if (inputVolume.empty())
  {
    std::cout << "ERROR: missing input volume name" << std::endl;
    return false;
  }
  if (outputVolume.empty())
  {
    std::cout << "ERROR: missing output volume name" << std::endl;
    return false;
  }
  if (!warpTransform.empty() && !deformationVolume.empty())
  {
    std::cout << "ERROR: warpTransform and deformationVolume are mutually exclusive, only use one of them."
              << std::endl;
    return false;
  }
  if (warpTransform.empty() && deformationVolume.empty())
  {
    std::cout << "WARNING: neither warpTransform nor deformationVolume are defined, so warpTransform is set as "
                 "identity."
              << std::endl;
    warpTransform = "Identity";
    transformInUse = true;
  }
  // A pixel type without a writer would only fail after the whole
  // resampling: refuse it before anything is read.
  if (!WritablePixelType(output.PixelTypeName))
  {
    std::cout << "ERROR:  Invalid pixelType" << std::endl;
    return false;
  }
  return true;
}

/// The block of the run's settings.
void PrintSettings(const std::string& inputVolume, const std::string& referenceVolume, const std::string& outputVolume,
  const OutputChoice& output, const std::string& interpolationMode, float defaultValue,
  const std::string& deformationVolume, bool transformInUse, const std::string& warpTransform)
{
  const std::string rule(53, '=');
  std::cout << rule << std::endl;
  std::cout << "Input Volume:     " << inputVolume << std::endl;
  std::cout << "Reference Volume: " << referenceVolume << std::endl;
  std::cout << "Output Volume:    " << outputVolume << std::endl;
  std::cout << "Pixel Type:       " << output.PixelTypeName << std::endl;
  std::cout << "Interpolation:    " << interpolationMode << std::endl;
  std::cout << "Background Value: " << defaultValue << std::endl;
  if (!deformationVolume.empty())
  {
    std::cout << "Warp by Displacement Volume: " << deformationVolume << std::endl;
  }
  if (transformInUse)
  {
    std::cout << "Warp By Transform: " << warpTransform << std::endl;
  }
  std::cout << rule << std::endl;
}

/// The transform to resample through: the displacement field's, the
/// identity, or the one of the transform file. Null after a message when
/// the file holds none this tool applies; throws the toolkit's exception
/// for a file that cannot be read.
TransformType::Pointer ReadWarp(const std::string& deformationVolume, const std::string& warpTransform)
{
  if (!deformationVolume.empty())
  {
    using FieldReaderType = itk::ImageFileReader<DisplacementFieldType>;
    FieldReaderType::Pointer fieldReader = FieldReaderType::New();
    fieldReader->SetFileName(deformationVolume);
    fieldReader->Update();
    using FieldTransformType = itk::DisplacementFieldTransform<double, 3>;
    FieldTransformType::Pointer fieldTransform = FieldTransformType::New();
    fieldTransform->SetDisplacementField(fieldReader->GetOutput());
    return fieldTransform.GetPointer();
  }
  if (warpTransform == "Identity")
  {
    return itk::VersorRigid3DTransformType::New().GetPointer();
  }
  TransformType::Pointer transform;
  try
  {
    transform = itk::ReadTransformFromDisk(warpTransform);
  }
  catch (itk::ExceptionObject& exception)
  {
    ReportCaught(__FILE__, __LINE__, exception, true);
    throw;
  }
  if (transform.IsNull())
  {
    std::cerr << "ERROR: " << warpTransform << " holds no transform this tool can apply." << std::endl;
  }
  return transform;
}

/// The inverse of a linear transform read from warpTransform; null after a
/// message for a kind without an inverse or a matrix that has none.
TransformType::Pointer Inverted(const TransformType* transform, const std::string& warpTransform)
{
  const std::string kind = transform->GetNameOfClass();
  std::cout << "Transform File Type:: " << kind << std::endl;
  TransformType::Pointer inverse;
  if (kind == "AffineTransform")
  {
    inverse = InverseOf<itk::AffineTransformType>(transform);
  }
  else if (kind == "VersorRigid3DTransform")
  {
    inverse = InverseOf<itk::VersorRigid3DTransformType>(transform);
  }
  else if (kind == "Similarity3DTransform")
  {
    inverse = InverseOf<itk::Similarity3DTransformType>(transform);
  }
  else
  {
    // Resampling with the transform as read would give the opposite of
    // what was asked for.
    std::cout << "*** ERROR ***" << std::endl
              << " The transform type of " << kind << " does NOT support inverse transformation"
              << " from GANTROResample tool." << std::endl;
    return nullptr;
  }
  if (inverse.IsNull())
  {
    std::cout << "*** ERROR ***" << std::endl
              << " The matrix of the " << kind << " of " << warpTransform << " cannot be inverted." << std::endl;
  }
  return inverse;
}
} // namespace

/// The pixel type name of a file's voxels, from its header: "uchar",
/// "char", "ushort", "short", "uint", "int", "ulong", "long", "float" or
/// "double" for a scalar three-dimensional file, else "unknown". A file no
/// image format reads gives "unknown" after a message.
std::string inputImageToStringPixelType(const std::string& fileName)
{
  itk::ImageIOBase::Pointer imageIO =
    itk::ImageIOFactory::CreateImageIO(fileName.c_str(), itk::ImageIOFactory::IOFileModeEnum::ReadMode);
  if (imageIO.IsNull())
  {
    std::cerr << "Cannot read the header of " << (fileName.empty() ? std::string("(no file named)") : fileName)
              << ": no registered image file format recognises it" << std::endl;
    return "unknown";
  }
  imageIO->SetFileName(fileName);
  try
  {
    imageIO->ReadImageInformation();
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << "Cannot read the header of " << fileName << ": " << exception.GetDescription() << std::endl;
    return "unknown";
  }
  std::cout << "Pixel Type is " << itk::ImageIOBase::GetPixelTypeAsString(imageIO->GetPixelType()) << std::endl;
  std::cout << "Component Type is " << itk::ImageIOBase::GetComponentTypeAsString(imageIO->GetComponentType())
            << std::endl;
  std::cout << "Image Dimension is " << imageIO->GetNumberOfDimensions() << std::endl;
  if (imageIO->GetPixelType() != itk::CommonEnums::IOPixel::SCALAR || imageIO->GetNumberOfDimensions() != 3)
  {
    return "unknown";
  }
  using Component = itk::CommonEnums::IOComponent;
  switch (imageIO->GetComponentType())
  {
    case Component::UCHAR: return "uchar";
    case Component::CHAR: return "char";
    case Component::USHORT: return "ushort";
    case Component::SHORT: return "short";
    case Component::UINT: return "uint";
    case Component::INT: return "int";
    case Component::ULONG: return "ulong";
    case Component::LONG: return "long";
    case Component::FLOAT: return "float";
    case Component::DOUBLE: return "double";
    default: std::cerr << "Unknown and unsupported component type!" << std::endl; return "unknown";
  }
}

int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;
  GANTRORegisterAlternateIO();
  const QuietWarnings quiet;
  const GANTROUtils::StackPushITKDefaultNumberOfThreads threadGuard(numberOfThreads);

  OutputChoice output;
  if (pixelType == "input")
  {
    output.PixelTypeName = inputImageToStringPixelType(inputVolume);
  }
  else if (pixelType == "binary")
  {
    output.PixelTypeName = "binary";
    output.Binary = true;
  }
  else
  {
    output.PixelTypeName = pixelType;
  }
  bool transformInUse = false;
  if (!CheckArguments(inputVolume, outputVolume, warpTransform, deformationVolume, output, transformInUse))
  {
    return EXIT_FAILURE;
  }
  PrintSettings(inputVolume, referenceVolume, outputVolume, output, interpolationMode, defaultValue, deformationVolume,
    transformInUse, warpTransform);

  return tarnel_cli::ProbeAndRun(argv[0], { inputVolume }, [&](const std::vector<itk::CommonEnums::IOComponent>&) {
    try
    {
      ImageType::Pointer input = ReadVolume(inputVolume);
      // The reference only gives the output grid: its header is enough, and
      // without one the input's own grid is the reference.
      itk::ImageBase<3>::ConstPointer reference;
      if (referenceVolume.empty())
      {
        std::cout << "Warning:  missing Reference Volume defaulted to inputVolume" << std::endl;
        reference = input.GetPointer();
      }
      else
      {
        reference = ReadGrid(referenceVolume);
      }

      TransformType::Pointer transform = ReadWarp(deformationVolume, warpTransform);
      if (transform.IsNull())
      {
        return EXIT_FAILURE;
      }
      if (inverseTransform && deformationVolume.empty())
      {
        transform = Inverted(transform, warpTransform);
        if (transform.IsNull())
        {
          return EXIT_FAILURE;
        }
      }

      ImageType::Pointer result = gantro_resample::Resampled(input, reference, transform,
        static_cast<double>(defaultValue), interpolationMode, output.Binary);
      if (result.IsNull())
      {
        std::cerr << "ERROR: the volume was not resampled." << std::endl;
        return EXIT_FAILURE;
      }
      if (gridSpacing.size() == 3)
      {
        result = gantro_resample::WithWarpedGrid(result, transform, gridSpacing);
      }
      gantro_resample::WriteResult(result, outputVolume, output.PixelTypeName, output.Binary);
    }
    catch (itk::ExceptionObject& exception)
    {
      ReportCaught(__FILE__, __LINE__, exception);
      // The failure itself also goes where a host looks for errors.
      std::cerr << argv[0] << ": " << exception.GetDescription() << std::endl;
      return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
  });
}
