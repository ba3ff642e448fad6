#ifndef GenericTransformImage_h
#define GenericTransformImage_h

// Transform files of the registration suite and resampling through any
// transform: reading whatever a transform file holds into one transform of a
// known kind, writing a transform with its inverse, writing a registration
// result with its rigid part, conversions along the ladder rigid <
// scale-versor < scale-skew-versor < affine, and the resampling entry point
// with its interpolator names, its signed-distance path for binary images
// and its header-only path for rigid transforms.
//
// Transform kinds are told apart by the class name each object reports.

#include "itkBoundedBSplineInterpolator.h"
#include "itkResampleInPlaceImageFilter.h"
#include "itkRoundingInterpolateImageFunction.h"

#include <itkAffineTransform.h>
#include <itkBSplineTransform.h>
#include <itkBinaryThresholdImageFilter.h>
#include <itkCastImageFilter.h>
#include <itkCompositeTransform.h>
#include <itkConstantBoundaryCondition.h>
#include <itkDisplacementFieldTransform.h>
#include <itkImage.h>
#include <itkLinearInterpolateImageFunction.h>
#include <itkNearestNeighborInterpolateImageFunction.h>
#include <itkResampleImageFilter.h>
#include <itkScaleSkewVersor3DTransform.h>
#include <itkScaleVersor3DTransform.h>
#include <itkSignedMaurerDistanceMapImageFilter.h>
#include <itkSimilarity3DTransform.h>
#include <itkThinPlateR2LogRSplineKernelTransform.h>
#include <itkTransform.h>
#include <itkVersorRigid3DTransform.h>
#include <itkWindowedSincInterpolateImageFunction.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <string>

namespace itk
{
using GenericTransformType = Transform<double, 3, 3>;
using VersorRigid3DTransformType = VersorRigid3DTransform<double>;
using ScaleVersor3DTransformType = ScaleVersor3DTransform<double>;
using ScaleSkewVersor3DTransformType = ScaleSkewVersor3DTransform<double>;
using AffineTransformType = AffineTransform<double, 3>;
using Similarity3DTransformType = Similarity3DTransform<double>;
using ThinPlateSpline3DTransformType = ThinPlateR2LogRSplineKernelTransform<double, 3>;
using BSplineTransformType = BSplineTransform<double, 3, 3>;
using CompositeTransformType = CompositeTransform<double, 3>;

/// Reads a transform file into one new transform: a single transform of a
/// supported kind is copied into a new object of its kind, several are
/// gathered into a new composite. An empty name gives null silently; an
/// unsupported kind prints a message and gives null. A file that cannot be
/// read, or holds no transform, raises the toolkit's exception.
template <typename TParametersValueType>
typename Transform<TParametersValueType, 3, 3>::Pointer ReadTransformFromDisk(const std::string& initialTransform);

GenericTransformType::Pointer ReadTransformFromDisk(const std::string& initialTransform);

/// Writes one transform, and for an invertible transform that is not a
/// displacement field its inverse under the inverse file name (the last
/// extension replaced by "_Inverse.h5"). A displacement field is written as
/// a vector image of the written component type. Each file replaces the old
/// one only once complete. Raises the toolkit's exception when a file was
/// not written.
template <typename TInputScalarType, typename TWriteScalarType>
void WriteTransformToDisk(const TransformBaseTemplate<TInputScalarType>* genericTransformToWrite,
  const std::string& outputTransform);

template <typename TScalarType>
void WriteTransformToDisk(const TransformBaseTemplate<TScalarType>* genericTransformToWrite,
  const std::string& outputTransform)
{
  WriteTransformToDisk<TScalarType, TScalarType>(genericTransformToWrite, outputTransform);
}

/// The inverse file name: the name with its last extension replaced by
/// "_Inverse.h5" (dir/out.mat gives dir/out_Inverse.h5).
std::string InverseTransformFileName(const std::string& outputTransform);

/// The name under which a composite of several transforms is written when
/// the given name is not an HDF5 name: the file part up to its first dot,
/// followed by "Composite.h5", in the folder of the given name
/// (dir/run1.mat gives dir/run1Composite.h5).
std::string CompositeTransformFileName(const std::string& outputTransform);

/// Writes the result of a registration, a composite transform. A composite
/// of one transform: that transform to outputTransform and its rigid part to
/// strippedOutputTransform (either name may be empty). A composite of
/// several: the whole composite to outputTransform, an HDF5 name enforced.
/// Returns 0 when everything asked for was written (also when nothing was
/// asked for), -1 when a requested file could not be made from this
/// transform (an unsupported kind, a rigid part that the kind does not have,
/// no transform); the reason is printed. A transform that is not a composite
/// raises the toolkit's exception.
template <typename TInputScalarType, typename TWriteScalarType>
int WriteBothTransformsToDisk(
  const typename TransformBaseTemplate<TInputScalarType>::ConstPointer genericTransformToWrite,
  const std::string& outputTransform, const std::string& strippedOutputTransform);

template <typename TInputScalarType, typename TWriteScalarType>
int WriteStrippedRigidTransformToDisk(
  const typename TransformBaseTemplate<TInputScalarType>::ConstPointer genericTransformToWrite,
  const std::string& strippedOutputTransform)
{
  return WriteBothTransformsToDisk<TInputScalarType, TWriteScalarType>(genericTransformToWrite, std::string(),
    strippedOutputTransform);
}

/// The rigid part of a rigid, scale-versor, scale-skew-versor or affine
/// transform; an identity rigid transform for null; null (after a message)
/// for any other kind or a matrix whose rotation a versor cannot represent.
VersorRigid3DTransformType::Pointer ComputeRigidTransformFromGeneric(
  const GenericTransformType::ConstPointer genericTransformToWrite);
} // namespace itk

namespace AssignRigid
{
using VersorRigid3DTransformType = itk::VersorRigid3DTransformType;
using ScaleVersor3DTransformType = itk::ScaleVersor3DTransformType;
using ScaleSkewVersor3DTransformType = itk::ScaleSkewVersor3DTransformType;
using AffineTransformType = itk::AffineTransformType;
using Similarity3DTransformType = itk::Similarity3DTransformType;

/// The nearest orthogonal matrix: U D V^T of the singular value
/// decomposition M = U W V^T, with D = 1 where the singular value is not
/// zero (relative to 1e-6 of the largest) and 0 where it is.
itk::Matrix<double, 3, 3> orthogonalize(const itk::Matrix<double, 3, 3>& rotator);

/// Fills result with the rotation and translation of the source about the
/// source's centre; scale and skew are dropped. The rotation of an affine
/// source is its orthogonalised matrix. Raises the toolkit's exception for
/// a null pointer or a rotation a versor cannot represent.
void ExtractVersorRigid3DTransform(VersorRigid3DTransformType::Pointer& result,
  const AffineTransformType::ConstPointer& versorRigid);
void ExtractVersorRigid3DTransform(VersorRigid3DTransformType::Pointer& result,
  const ScaleVersor3DTransformType::ConstPointer& versorRigid);
void ExtractVersorRigid3DTransform(VersorRigid3DTransformType::Pointer& result,
  const ScaleSkewVersor3DTransformType::ConstPointer& versorRigid);

/// Conversions up the ladder and the copy of a similarity transform.
void AssignConvertedTransform(ScaleSkewVersor3DTransformType::Pointer& result,
  const ScaleVersor3DTransformType::ConstPointer& scaleVersorRigid);
void AssignConvertedTransform(ScaleVersor3DTransformType::Pointer& result,
  const VersorRigid3DTransformType::ConstPointer& versorRigid);
void AssignConvertedTransform(ScaleSkewVersor3DTransformType::Pointer& result,
  const VersorRigid3DTransformType::ConstPointer& versorRigid);
void AssignConvertedTransform(Similarity3DTransformType::Pointer& result,
  const Similarity3DTransformType::ConstPointer& similarity);
} // namespace AssignRigid

/// Prints a warning when a binary image is to be resampled through its
/// signed distance map with nearest-neighbour interpolation.
void sanitiy_check_binary_interpolation(bool binaryFlag, const std::string& interpolationMode);

/// A new interpolator for one of the mode names NearestNeighbor, Linear,
/// BSpline, WindowedSinc (radius 5, Hamming window) and Hamming, Cosine,
/// Welch, Lanczos, Blackman (windowed sinc of radius 3 with that window,
/// samples outside the image counting as zero). Null, after a message, for
/// any other name.
template <typename TImage>
typename itk::InterpolateImageFunction<TImage, double>::Pointer GetInterpolatorFromString(
  const std::string& interpolationMode)
{
  using InterpolatorPointer = typename itk::InterpolateImageFunction<TImage, double>::Pointer;
  using BoundaryCondition = itk::ConstantBoundaryCondition<TImage>;
  constexpr unsigned int radius = 3;
  InterpolatorPointer interpolator;
  if (interpolationMode == "NearestNeighbor")
  {
    interpolator = itk::NearestNeighborInterpolateImageFunction<TImage, double>::New();
  }
  else if (interpolationMode == "Linear")
  {
    interpolator = itk::LinearInterpolateImageFunction<TImage, double>::New();
  }
  else if (interpolationMode == "BSpline")
  {
    interpolator = tarnel_itk::BoundedBSplineInterpolator<TImage>::New();
  }
  else if (interpolationMode == "WindowedSinc")
  {
    constexpr unsigned int windowedSincRadius = 5;
    interpolator = itk::WindowedSincInterpolateImageFunction<TImage, windowedSincRadius,
      itk::Function::HammingWindowFunction<windowedSincRadius>, BoundaryCondition, double>::New();
  }
  else if (interpolationMode == "Hamming")
  {
    interpolator = itk::WindowedSincInterpolateImageFunction<TImage, radius,
      itk::Function::HammingWindowFunction<radius>, BoundaryCondition, double>::New();
  }
  else if (interpolationMode == "Cosine")
  {
    interpolator = itk::WindowedSincInterpolateImageFunction<TImage, radius,
      itk::Function::CosineWindowFunction<radius>, BoundaryCondition, double>::New();
  }
  else if (interpolationMode == "Welch")
  {
    interpolator = itk::WindowedSincInterpolateImageFunction<TImage, radius, itk::Function::WelchWindowFunction<radius>,
      BoundaryCondition, double>::New();
  }
  else if (interpolationMode == "Lanczos")
  {
    interpolator = itk::WindowedSincInterpolateImageFunction<TImage, radius,
      itk::Function::LanczosWindowFunction<radius>, BoundaryCondition, double>::New();
  }
  else if (interpolationMode == "Blackman")
  {
    interpolator = itk::WindowedSincInterpolateImageFunction<TImage, radius,
      itk::Function::BlackmanWindowFunction<radius>, BoundaryCondition, double>::New();
  }
  else
  {
    std::cout << "Error: Invalid interpolation mode specified -" << interpolationMode << "- " << std::endl;
    std::cout << "\tValid modes: NearestNeighbor, Linear, BSpline, WindowedSinc" << std::endl;
  }
  return interpolator;
}

/// Resamples the input onto the reference image's grid (the input's own grid
/// when there is no reference) through the transform with the interpolator.
template <typename InputImageType, typename OutputImageType>
typename OutputImageType::Pointer TransformResample(const InputImageType* inputImage,
  const itk::ImageBase<InputImageType::ImageDimension>* ReferenceImage,
  const typename InputImageType::PixelType defaultValue,
  typename itk::InterpolateImageFunction<InputImageType, double>::Pointer interp,
  const typename itk::Transform<double, 3, 3>::ConstPointer transform)
{
  using ResampleImageFilter = itk::ResampleImageFilter<InputImageType, OutputImageType>;
  typename ResampleImageFilter::Pointer resample = ResampleImageFilter::New();
  resample->SetInput(inputImage);
  resample->SetTransform(transform);
  resample->SetInterpolator(
    tarnel_itk::RoundedForIntegerVoxels<typename OutputImageType::PixelType>(interp.GetPointer()));
  if (ReferenceImage != nullptr)
  {
    resample->SetOutputOrigin(ReferenceImage->GetOrigin());
    resample->SetOutputSpacing(ReferenceImage->GetSpacing());
    resample->SetOutputDirection(ReferenceImage->GetDirection());
    resample->SetOutputStartIndex(ReferenceImage->GetLargestPossibleRegion().GetIndex());
    resample->SetSize(ReferenceImage->GetLargestPossibleRegion().GetSize());
  }
  else
  {
    std::cout << "Alert:  missing Reference Volume information default image size set to inputImage" << std::endl;
    resample->SetOutputOrigin(inputImage->GetOrigin());
    resample->SetOutputSpacing(inputImage->GetSpacing());
    resample->SetOutputDirection(inputImage->GetDirection());
    resample->SetOutputStartIndex(inputImage->GetLargestPossibleRegion().GetIndex());
    resample->SetSize(inputImage->GetLargestPossibleRegion().GetSize());
  }
  resample->SetDefaultPixelValue(defaultValue);
  resample->Update();
  typename OutputImageType::Pointer result = resample->GetOutput();
  result->DisconnectPipeline();
  return result;
}

/// The rigid part (versor and translation about the centre) of a rigid,
/// scale-versor, scale-skew-versor or similarity transform applied to the
/// image's header (Resample in place). Scale and skew cannot move a header:
/// when they differ from identity a warning says they were left out. Any
/// other kind raises the toolkit's exception: the image is never passed on
/// unmoved as if the transform had been applied.
template <typename InputImageType, typename OutputImageType>
typename OutputImageType::Pointer DoResampleInPlace(const InputImageType* inputImage,
  const typename itk::Transform<double, 3, 3>::ConstPointer genericTransform)
{
  using RigidTransformType = itk::VersorRigid3DTransformType;
  RigidTransformType::Pointer rigid = RigidTransformType::New();
  rigid->SetIdentity();
  const std::string kind = genericTransform.IsNotNull() ? genericTransform->GetNameOfClass() : "(null)";
  if (kind == "ScaleSkewVersor3DTransform" || kind == "ScaleVersor3DTransform" || kind == "Similarity3DTransform" ||
      kind == "VersorRigid3DTransform")
  {
    const itk::GenericTransformType::ParametersType& parameters = genericTransform->GetParameters();
    rigid->SetFixedParameters(genericTransform->GetFixedParameters());
    RigidTransformType::ParametersType rigidParameters(rigid->GetNumberOfParameters());
    for (unsigned int i = 0; i < rigidParameters.GetSize(); ++i)
    {
      rigidParameters[i] = parameters[i];
    }
    rigid->SetParameters(rigidParameters);
    bool dropped = false;
    for (unsigned int i = rigidParameters.GetSize(); i < parameters.GetSize(); ++i)
    {
      // Similarity: one scale (1 for none); scale-versor: three scales;
      // scale-skew-versor: three scales then six skews (0 for none).
      const double identityValue = (kind == "ScaleSkewVersor3DTransform" && i >= 9) ? 0.0 : 1.0;
      if (std::abs(parameters[i] - identityValue) > 1e-12)
      {
        dropped = true;
      }
    }
    if (dropped)
    {
      std::cerr << "Warning: ResampleInPlace moves the image header by the rotation and translation of the " << kind
                << " alone; its scale and skew are left out." << std::endl;
    }
  }
  else
  {
    itkGenericExceptionMacro(<< "Error in type conversion. " << __FILE__ << " " << __LINE__ << std::endl
                             << "ResampleInPlace is only allowed with rigid transform type, not " << kind << ".");
  }

  using ResampleIPFilterType = itk::ResampleInPlaceImageFilter<InputImageType, OutputImageType>;
  typename ResampleIPFilterType::Pointer resampleIPFilter = ResampleIPFilterType::New();
  resampleIPFilter->SetInput(inputImage);
  resampleIPFilter->SetRigidTransform(rigid.GetPointer());
  resampleIPFilter->Update();
  typename OutputImageType::Pointer result = resampleIPFilter->GetOutput();
  result->DisconnectPipeline();
  return result;
}

/// Resamples an image onto the reference grid through a transform. The mode
/// "ResampleInPlace" moves the header instead (rigid kinds only, a
/// composite of one member taken as that member); with the binary flag the
/// image is resampled through its signed distance map and thresholded back,
/// so that masks stay smooth and keep their size. Null for a null transform.
template <typename InputImageType>
typename InputImageType::Pointer GenericTransformImage(const InputImageType* OperandImage,
  const itk::ImageBase<InputImageType::ImageDimension>* ReferenceImage,
  typename itk::Transform<double, 3, 3>::ConstPointer genericTransform,
  typename InputImageType::PixelType suggestedDefaultValue, const std::string& interpolationMode, const bool binaryFlag)
{
  sanitiy_check_binary_interpolation(binaryFlag, interpolationMode);
  typename InputImageType::Pointer result;
  if (genericTransform.IsNull())
  {
    return result;
  }

  if (interpolationMode == "ResampleInPlace")
  {
    if (std::string(genericTransform->GetNameOfClass()) == "CompositeTransform")
    {
      const itk::CompositeTransformType* composite =
        dynamic_cast<const itk::CompositeTransformType*>(genericTransform.GetPointer());
      if (composite == nullptr || composite->GetNumberOfTransforms() != 1)
      {
        itkGenericExceptionMacro(<< "Error in type conversion. " << __FILE__ << " " << __LINE__ << std::endl
                                 << "ResampleInPlace is only allowed with rigid transform type,"
                                 << "but the input composite transform consists of more than one transform."
                                 << std::endl);
      }
      genericTransform = composite->GetNthTransformConstPointer(0);
    }
    return DoResampleInPlace<InputImageType, InputImageType>(OperandImage, genericTransform);
  }

  if (binaryFlag)
  {
    // The binary image (0 outside, 1 inside), its map and the resampled map
    // each live only as long as the next step needs them.
    using RealImageType = itk::Image<double, 3>;
    using MaskImageType = itk::Image<unsigned char, 3>;
    using ThresholdType = itk::BinaryThresholdImageFilter<InputImageType, MaskImageType>;
    using DistanceMapType = itk::SignedMaurerDistanceMapImageFilter<MaskImageType, RealImageType>;
    using BackThresholdType = itk::BinaryThresholdImageFilter<RealImageType, InputImageType>;

    // The way back keeps a voxel whose distance is at least minus half the
    // mean output spacing.
    const itk::ImageBase<3>* grid = ReferenceImage != nullptr ? static_cast<const itk::ImageBase<3>*>(ReferenceImage)
                                                              : static_cast<const itk::ImageBase<3>*>(OperandImage);
    const double meanSpacing = (grid->GetSpacing()[0] + grid->GetSpacing()[1] + grid->GetSpacing()[2]) / 3.0;
    const double lowerThreshold = -0.5 * meanSpacing;

    RealImageType::Pointer resampledMap;
    {
      RealImageType::Pointer map;
      {
        // The object is every voxel that is not exactly 0.
        typename ThresholdType::Pointer threshold = ThresholdType::New();
        threshold->SetInput(OperandImage);
        threshold->SetLowerThreshold(0);
        threshold->SetUpperThreshold(0);
        threshold->SetInsideValue(0);
        threshold->SetOutsideValue(1);
        typename DistanceMapType::Pointer distanceMap = DistanceMapType::New();
        distanceMap->SetInput(threshold->GetOutput());
        distanceMap->SetInsideIsPositive(true);
        distanceMap->SetUseImageSpacing(true);
        distanceMap->SetSquaredDistance(false);
        distanceMap->Update();
        map = distanceMap->GetOutput();
        map->DisconnectPipeline();
      }
      // Outside the input the map takes a clearly negative distance, grown
      // with the image's extent. It must lie below the way back's
      // threshold, else points outside the input would become object: on
      // coarse output grids it is lowered below it.
      const RealImageType::SizeType mapSize = map->GetLargestPossibleRegion().GetSize();
      const RealImageType::SpacingType mapSpacing = map->GetSpacing();
      double outsideValue =
        -0.5 * std::sqrt(mapSize[0] * mapSpacing[0] + mapSize[1] * mapSpacing[1] + mapSize[2] * mapSpacing[2]);
      if (!(outsideValue < lowerThreshold))
      {
        outsideValue = lowerThreshold - meanSpacing;
      }
      typename itk::InterpolateImageFunction<RealImageType, double>::Pointer interpolator =
        GetInterpolatorFromString<RealImageType>(interpolationMode);
      resampledMap = TransformResample<RealImageType, RealImageType>(map.GetPointer(), ReferenceImage, outsideValue,
        interpolator, genericTransform);
    }

    typename BackThresholdType::Pointer back = BackThresholdType::New();
    back->SetInput(resampledMap);
    back->SetInsideValue(1);
    back->SetOutsideValue(0);
    back->SetLowerThreshold(lowerThreshold);
    back->SetUpperThreshold(std::numeric_limits<double>::max());
    back->Update();
    result = back->GetOutput();
    result->DisconnectPipeline();
    return result;
  }

  typename itk::InterpolateImageFunction<InputImageType, double>::Pointer interpolator =
    GetInterpolatorFromString<InputImageType>(interpolationMode);
  result = TransformResample<InputImageType, InputImageType>(OperandImage, ReferenceImage, suggestedDefaultValue,
    interpolator, genericTransform);
  return result;
}

// The registration stages resample their 32-bit float images and 8-bit
// masks through this one function: those two are compiled once, in
// GenericTransformImageInstances.cxx, not in every unit that calls them.
extern template itk::Image<float, 3>::Pointer GenericTransformImage<itk::Image<float, 3>>(const itk::Image<float, 3>*,
  const itk::ImageBase<3>*, itk::Transform<double, 3, 3>::ConstPointer, float, const std::string&, const bool);
extern template itk::Image<unsigned char, 3>::Pointer GenericTransformImage<itk::Image<unsigned char, 3>>(
  const itk::Image<unsigned char, 3>*, const itk::ImageBase<3>*, itk::Transform<double, 3, 3>::ConstPointer,
  unsigned char, const std::string&, const bool);

#endif
