// Moves the rotation of an image from its header into a transform file: the
// image is written with the same voxels, origin and spacing and an identity
// direction, and the transform holds the rotation the direction expressed.

#include "GANTROStripRotationCLP.h"

#include "GANTROReplaceFile.h"
#include "itkIO.h"
#include "TarnelCLIVoxelTypes.h"

#include <itkCenteredRigid2DTransform.h>
#include <itkImageIOFactory.h>
#include <itkTransformFileWriter.h>
#include <itkVersorTransform.h>
#include <vnl/algo/vnl_determinant.h>
#include <vnl/algo/vnl_svd.h>

#include <algorithm>
#include <cmath>

// The work is compiled once per voxel type (TarnelCLIVoxelTypes.h).
namespace strip_rotation
{
/// A direction that is a rotation: a reflection passes the rigid
/// transforms' orthogonality check but would be written as another motion.
template <unsigned int VDimension>
void RequireRotation(const itk::Matrix<double, VDimension, VDimension>& m)
{
  if (!(vnl_determinant(m.GetVnlMatrix().as_ref()) > 0.0))
  {
    itkGenericExceptionMacro(<< "The direction of the image holds a reflection, which no rotation represents: "
                                "there is no transform to write for it");
  }
}

/// The nearest rotation of a direction that is orthogonal to within what a
/// header holds (files store directions with six or seven digits, which the
/// rigid transforms' own check, to 1e-10, refuses); any other matrix is
/// passed on as it is, for the transform to refuse.
template <unsigned int VDimension>
itk::Matrix<double, VDimension, VDimension> Orthonormalised(const itk::Matrix<double, VDimension, VDimension>& m)
{
  const vnl_matrix<double> product = m.GetVnlMatrix().as_ref() * m.GetTranspose();
  double largest = 0.0;
  for (unsigned int r = 0; r < VDimension; ++r)
  {
    for (unsigned int c = 0; c < VDimension; ++c)
    {
      largest = std::max(largest, std::abs(product(r, c) - (r == c ? 1.0 : 0.0)));
    }
  }
  if (largest > 1e-4)
  {
    return m;
  }
  vnl_svd<double> decomposition(m.GetVnlMatrix().as_ref());
  const vnl_matrix<double> nearest = decomposition.U() * decomposition.V().transpose();
  itk::Matrix<double, VDimension, VDimension> result;
  for (unsigned int r = 0; r < VDimension; ++r)
  {
    for (unsigned int c = 0; c < VDimension; ++c)
    {
      result(r, c) = nearest(r, c);
    }
  }
  return result;
}

template <typename TTransform, unsigned int VDimension>
itk::TransformBaseTemplate<double>::Pointer MakeRotation(const itk::Matrix<double, VDimension, VDimension>& direction)
{
  RequireRotation<VDimension>(direction);
  const itk::Matrix<double, VDimension, VDimension> m = Orthonormalised<VDimension>(direction);
  typename TTransform::Pointer transform = TTransform::New();
  transform->SetMatrix(m);
  transform->Print(std::cerr);
  for (unsigned int r = 0; r < VDimension; ++r)
  {
    for (unsigned int c = 0; c < VDimension; ++c)
    {
      std::cerr << m(r, c) << (c + 1 < VDimension ? " " : "");
    }
    std::cerr << std::endl;
  }
  std::cerr << std::endl;
  return transform.GetPointer();
}

/// The rotation of a direction matrix as a new transform: a centred rigid
/// transform in two dimensions, a versor transform in three.
template <typename TScalar>
itk::TransformBaseTemplate<TScalar>* NewTransform(const itk::Matrix<TScalar, 2, 2>& m)
{
  itk::TransformBaseTemplate<double>::Pointer transform = MakeRotation<itk::CenteredRigid2DTransform<double>, 2>(m);
  transform->Register();
  return transform.GetPointer();
}

template <typename TScalar>
itk::TransformBaseTemplate<TScalar>* NewTransform(const itk::Matrix<TScalar, 3, 3>& m)
{
  itk::TransformBaseTemplate<double>::Pointer transform = MakeRotation<itk::VersorTransform<double>, 3>(m);
  transform->Register();
  return transform.GetPointer();
}

/// Writes the image with an identity direction and its rotation as a
/// transform file. The transform is made before anything is written, so a
/// direction that is no rotation leaves no file behind.
template <typename TImage>
int ReadAndSplitImage(const std::string& inputName, const std::string& outputName, const std::string& transformName)
{
  typename TImage::Pointer image;
  try
  {
    image = itkUtil::ReadImage<TImage>(inputName);
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << "Error reading " << inputName << exception << std::endl;
    return EXIT_FAILURE;
  }
  catch (...)
  {
    std::cerr << "Error reading " << inputName << std::endl;
    return EXIT_FAILURE;
  }
  const typename TImage::DirectionType direction = image->GetDirection();
  typename TImage::DirectionType identity;
  identity.SetIdentity();
  image->SetDirection(identity);

  std::cerr << "sizeof(XFRMPrecisionType = " << sizeof(double) << std::endl;
  itk::TransformBaseTemplate<double>* transform = NewTransform<double>(direction);
  const itk::TransformBaseTemplate<double>::Pointer holder = transform;
  transform->UnRegister();

  try
  {
    itkUtil::WriteImage<TImage>(image, outputName);
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << "Error writing " << outputName << exception << std::endl;
    return EXIT_FAILURE;
  }
  catch (...)
  {
    std::cerr << "Error writing " << outputName << std::endl;
    return EXIT_FAILURE;
  }

  try
  {
    GANTROUtils::WriteFileReplacing(transformName, [&holder](const std::string& path) {
      using TransformWriterType = itk::TransformFileWriterTemplate<double>;
      TransformWriterType::Pointer transformWriter = TransformWriterType::New();
      transformWriter->SetInput(holder);
      transformWriter->SetFileName(path);
      transformWriter->SetUseCompression(true);
      transformWriter->Update();
    });
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << "Error writing " << transformName << exception << std::endl;
    return EXIT_FAILURE;
  }
  catch (...)
  {
    std::cerr << "Error writing " << transformName << std::endl;
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}

/// ReadAndSplitImage for a two- or three-dimensional image of T voxels.
template <typename T>
int SplitImage(unsigned int dimensions, const std::string& inputName, const std::string& outputName,
  const std::string& transformName)
{
  if (dimensions == 2)
  {
    return ReadAndSplitImage<itk::Image<T, 2>>(inputName, outputName, transformName);
  }
  return ReadAndSplitImage<itk::Image<T, 3>>(inputName, outputName, transformName);
}
} // namespace strip_rotation

#define STRIP_ROTATION_WORK(T) \
  template int strip_rotation::SplitImage<T>(unsigned int, const std::string&, const std::string&, const std::string&);
TARNEL_CLI_VOXEL_TYPE_UNITS(STRIP_ROTATION_WORK)

#ifndef TARNEL_CLI_VOXEL_TYPE
int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;
  if (inputVolume.empty())
  {
    std::cerr << "Missing input volume name" << std::endl;
    return EXIT_FAILURE;
  }
  if (outputVolume.empty())
  {
    std::cerr << "Missing output volume name" << std::endl;
    return EXIT_FAILURE;
  }
  if (transform.empty())
  {
    std::cerr << "Missing transform file name" << std::endl;
    return EXIT_FAILURE;
  }

  try
  {
    itk::ImageIOBase::Pointer imageIO =
      itk::ImageIOFactory::CreateImageIO(inputVolume.c_str(), itk::ImageIOFactory::IOFileModeEnum::ReadMode);
    if (imageIO.IsNull())
    {
      std::cerr << "Can't file ITK reader for " << inputVolume << std::endl;
      return EXIT_FAILURE;
    }
    imageIO->SetFileName(inputVolume);
    try
    {
      imageIO->ReadImageInformation();
    }
    catch (itk::ExceptionObject& exception)
    {
      std::cerr << "itkLoadWithMetaData: can't read " << inputVolume << " " << exception << std::endl;
      return EXIT_FAILURE;
    }
    if (imageIO->GetPixelType() != itk::CommonEnums::IOPixel::SCALAR)
    {
      std::cerr << "Unsupported pixel type " << itk::ImageIOBase::GetPixelTypeAsString(imageIO->GetPixelType())
                << " in volume " << inputVolume << std::endl;
      return EXIT_FAILURE;
    }
    const unsigned int dimensions = imageIO->GetNumberOfDimensions();
    const itk::CommonEnums::IOComponent componentType = imageIO->GetComponentType();
    imageIO = nullptr;
    const auto split = [&](auto voxel) {
      return strip_rotation::SplitImage<decltype(voxel)>(dimensions, inputVolume, outputVolume, transform);
    };
    if (dimensions != 2 && dimensions != 3)
    {
      return EXIT_FAILURE;
    }
    if (!tarnel_cli::HasScalarWorker(componentType))
    {
      return EXIT_FAILURE;
    }
    return tarnel_cli::DispatchScalarComponentType(componentType, split);
  }
  catch (itk::ExceptionObject& exception)
  {
    return tarnel_cli::ReportException(argv[0], exception);
  }
  catch (std::exception& exception)
  {
    return tarnel_cli::ReportException(argv[0], exception);
  }
}
#endif
