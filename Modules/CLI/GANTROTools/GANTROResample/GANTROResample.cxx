// The registration suite's resample tool: brings a scalar volume into the
// space of a reference volume through a transform file or a displacement
// field, optionally overlays the warped grid, and writes a chosen voxel type.

#include "GANTROResampleCLP.h"

#include "GANTROThreadControl.h"
#include "GANTROToolsVersion.h"
#include "GenericTransformImage.h"
#include "itkGridForwardWarpImageFilterNew.h"
#include "itkIO.h"

#include <itkCastImageFilter.h>
#include <itkDisplacementFieldTransform.h>
#include <itkImageFileReader.h>
#include <itkImageIOFactory.h>
#include <itkMaximumImageFilter.h>
#include <itkStatisticsImageFilter.h>
#include <itkTransformToDisplacementFieldFilter.h>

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

template <typename TPixel>
void CastAndWrite(const ImageType::Pointer& image, const std::string& fileName)
{
  using OutputImageType = itk::Image<TPixel, 3>;
  itkUtil::WriteImage<OutputImageType>(itkUtil::RoundAndCast<ImageType, OutputImageType>(image), fileName);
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
    case Component::UCHAR:
      return "uchar";
    case Component::CHAR:
      return "char";
    case Component::USHORT:
      return "ushort";
    case Component::SHORT:
      return "short";
    case Component::UINT:
      return "uint";
    case Component::INT:
      return "int";
    case Component::ULONG:
      return "ulong";
    case Component::LONG:
      return "long";
    case Component::FLOAT:
      return "float";
    case Component::DOUBLE:
      return "double";
    default:
      std::cerr << "Unknown and unsupported component type!" << std::endl;
      return "unknown";
  }
}

int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;
  GANTRORegisterAlternateIO();
  const QuietWarnings quiet;
  const GANTROUtils::StackPushITKDefaultNumberOfThreads threadGuard(numberOfThreads);

  std::string pixelTypeName = "unknown";
  bool binaryFlag = false;
  if (pixelType == "input")
  {
    pixelTypeName = inputImageToStringPixelType(inputVolume);
  }
  else if (pixelType == "binary")
  {
    pixelTypeName = "binary";
    binaryFlag = true;
  }
  else
  {
    pixelTypeName = pixelType;
  }

  bool transformInUse = !warpTransform.empty();
  if (inputVolume.empty())
  {
    std::cout << "ERROR: missing input volume name" << std::endl;
    return EXIT_FAILURE;
  }
  if (outputVolume.empty())
  {
    std::cout << "ERROR: missing output volume name" << std::endl;
    return EXIT_FAILURE;
  }
  if (!warpTransform.empty() && !deformationVolume.empty())
  {
    std::cout << "ERROR: warpTransform and deformationVolume are mutually exclusive, only use one of them."
              << std::endl;
    return EXIT_FAILURE;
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
  if (!WritablePixelType(pixelTypeName))
  {
    std::cout << "ERROR:  Invalid pixelType" << std::endl;
    return EXIT_FAILURE;
  }

  const std::string rule(53, '=');
  std::cout << rule << std::endl;
  std::cout << "Input Volume:     " << inputVolume << std::endl;
  std::cout << "Reference Volume: " << referenceVolume << std::endl;
  std::cout << "Output Volume:    " << outputVolume << std::endl;
  std::cout << "Pixel Type:       " << pixelTypeName << std::endl;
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

      TransformType::Pointer transform;
      if (!deformationVolume.empty())
      {
        using FieldReaderType = itk::ImageFileReader<DisplacementFieldType>;
        FieldReaderType::Pointer fieldReader = FieldReaderType::New();
        fieldReader->SetFileName(deformationVolume);
        fieldReader->Update();
        using FieldTransformType = itk::DisplacementFieldTransform<double, 3>;
        FieldTransformType::Pointer fieldTransform = FieldTransformType::New();
        fieldTransform->SetDisplacementField(fieldReader->GetOutput());
        transform = fieldTransform;
      }
      else if (warpTransform == "Identity")
      {
        transform = itk::VersorRigid3DTransformType::New();
      }
      else
      {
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
          return EXIT_FAILURE;
        }
      }

      if (inverseTransform && deformationVolume.empty())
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
          return EXIT_FAILURE;
        }
        if (inverse.IsNull())
        {
          std::cout << "*** ERROR ***" << std::endl
                    << " The matrix of the " << kind << " of " << warpTransform << " cannot be inverted." << std::endl;
          return EXIT_FAILURE;
        }
        transform = inverse;
      }

      ImageType::Pointer result = GenericTransformImage<ImageType>(input, reference.GetPointer(), transform.GetPointer(),
        static_cast<double>(defaultValue), interpolationMode, binaryFlag);
      if (result.IsNull())
      {
        std::cerr << "ERROR: the volume was not resampled." << std::endl;
        return EXIT_FAILURE;
      }

      if (gridSpacing.size() == 3)
      {
        using StatisticsType = itk::StatisticsImageFilter<ImageType>;
        StatisticsType::Pointer statistics = StatisticsType::New();
        statistics->SetInput(result);
        statistics->Update();
        // The field on the output grid: that of the transform, or of the
        // displacement field resampled onto it.
        using FieldFilterType = itk::TransformToDisplacementFieldFilter<DisplacementFieldType, double>;
        FieldFilterType::Pointer fieldFilter = FieldFilterType::New();
        fieldFilter->SetTransform(transform);
        fieldFilter->SetReferenceImage(result);
        fieldFilter->SetUseReferenceImage(true);
        fieldFilter->Update();
        using GridType = itk::GridForwardWarpImageFilterNew<DisplacementFieldType, ImageType>;
        GridType::Pointer grid = GridType::New();
        grid->SetInput(fieldFilter->GetOutput());
        GridType::GridSpacingType spacing;
        for (unsigned int i = 0; i < 3; ++i)
        {
          spacing[i] = gridSpacing[i];
        }
        grid->SetGridPixelSpacing(spacing);
        grid->SetBackgroundValue(statistics->GetMinimum());
        grid->SetForegroundValue(statistics->GetMaximum());
        using MaximumType = itk::MaximumImageFilter<ImageType, ImageType, ImageType>;
        MaximumType::Pointer maximum = MaximumType::New();
        maximum->SetInput1(grid->GetOutput());
        maximum->SetInput2(result);
        maximum->Update();
        result = maximum->GetOutput();
        result->DisconnectPipeline();
      }

      if (binaryFlag)
      {
        CastAndWrite<short>(result, outputVolume);
      }
      else if (pixelTypeName == "uchar")
      {
        CastAndWrite<unsigned char>(result, outputVolume);
      }
      else if (pixelTypeName == "short")
      {
        CastAndWrite<short>(result, outputVolume);
      }
      else if (pixelTypeName == "ushort")
      {
        CastAndWrite<unsigned short>(result, outputVolume);
      }
      else if (pixelTypeName == "int")
      {
        CastAndWrite<int>(result, outputVolume);
      }
      else if (pixelTypeName == "uint")
      {
        CastAndWrite<unsigned int>(result, outputVolume);
      }
      else
      {
        itkUtil::WriteImage<ImageType>(result, outputVolume);
      }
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
