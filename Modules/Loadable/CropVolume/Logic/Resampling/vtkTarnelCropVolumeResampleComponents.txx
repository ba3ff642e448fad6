#ifndef vtkTarnelCropVolumeResampleComponents_txx
#define vtkTarnelCropVolumeResampleComponents_txx

// The resampling of one voxel type, included by the unit of its types
// (vtkTarnelCropVolumeResampling<Types>.cxx).

#include "vtkTarnelCropVolumeResampleComponents.h"

#include <vtkKSDLCropVolumeParametersNode.h>

// The interpolators of the resampling tool, so that an interpolated crop
// gives the tool's values.
#include "itkBoundedBSplineInterpolator.h"
#include "itkHalfOffsetLinearInterpolateImageFunction.h"
#include "itkRoundingInterpolateImageFunction.h"
#include "itkWindowedSincInterpolators.h"

#include <itkConstantBoundaryCondition.h>
#include <itkIdentityTransform.h>
#include <itkImage.h>
#include <itkLinearInterpolateImageFunction.h>
#include <itkNearestNeighborInterpolateImageFunction.h>
#include <itkResampleImageFilter.h>

#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkType.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace vtkTarnelCropVolumeResampling
{
template <typename T>
bool ResampleComponents(vtkImageData* input, vtkMatrix4x4* inputIJKToRAS, vtkImageData* output,
  vtkMatrix4x4* outputIJKToInputRAS, int mode, double fillValue, std::string& error)
{
  using ImageType = itk::Image<T, 3>;
  using Interpolator = itk::InterpolateImageFunction<ImageType, double>;
  const int components = input->GetNumberOfScalarComponents();
  int inputDims[3];
  input->GetDimensions(inputDims);
  int outputDims[3];
  output->GetDimensions(outputDims);

  // Geometry of both grids, in the input's own RAS coordinates.
  auto setGeometry = [](ImageType* image, vtkMatrix4x4* ijkToRAS) {
    typename ImageType::SpacingType spacing;
    typename ImageType::PointType origin;
    typename ImageType::DirectionType direction;
    for (int c = 0; c < 3; ++c)
    {
      double axis[3] = { ijkToRAS->GetElement(0, c), ijkToRAS->GetElement(1, c), ijkToRAS->GetElement(2, c) };
      spacing[c] = vtkMath::Norm(axis);
      for (int r = 0; r < 3; ++r)
      {
        direction[r][c] = axis[r] / spacing[c];
      }
      origin[c] = ijkToRAS->GetElement(c, 3);
    }
    image->SetSpacing(spacing);
    image->SetOrigin(origin);
    image->SetDirection(direction);
  };

  typename ImageType::Pointer component = ImageType::New();
  typename ImageType::SizeType inputSize = { { static_cast<itk::SizeValueType>(inputDims[0]),
    static_cast<itk::SizeValueType>(inputDims[1]), static_cast<itk::SizeValueType>(inputDims[2]) } };
  component->SetRegions(inputSize);
  setGeometry(component, inputIJKToRAS);
  const std::size_t inputVoxels = static_cast<std::size_t>(inputDims[0]) * inputDims[1] * inputDims[2];
  const T* inputScalars = static_cast<const T*>(input->GetScalarPointer());
  std::vector<T> separated;
  if (components == 1)
  {
    // The input's own voxels, not copied.
    component->GetPixelContainer()->SetImportPointer(const_cast<T*>(inputScalars), inputVoxels, false);
  }
  else
  {
    separated.resize(inputVoxels);
    component->GetPixelContainer()->SetImportPointer(separated.data(), inputVoxels, false);
  }

  typename Interpolator::Pointer interpolator;
  switch (mode)
  {
    case vtkKSDLCropVolumeParametersNode::InterpolationNearestNeighbor:
      interpolator = itk::NearestNeighborInterpolateImageFunction<ImageType, double>::New().GetPointer();
      break;
    case vtkKSDLCropVolumeParametersNode::InterpolationWindowedSinc:
      interpolator =
        tarnel_itk::MakeWindowedSincInterpolator<ImageType, itk::ConstantBoundaryCondition<ImageType>>('c');
      break;
    case vtkKSDLCropVolumeParametersNode::InterpolationBSpline:
    {
      auto bspline = tarnel_itk::BoundedBSplineInterpolator<ImageType>::New();
      bspline->SetSplineOrder(3);
      interpolator = bspline.GetPointer();
      break;
    }
    default:
      if (std::numeric_limits<T>::is_integer)
      {
        // The filter's truncation rounds its values (the same voxels as the
        // rounding wrapper below, without a rounding per voxel).
        interpolator = tarnel_itk::HalfOffsetLinearInterpolateImageFunction<ImageType, double>::New().GetPointer();
      }
      else
      {
        interpolator = itk::LinearInterpolateImageFunction<ImageType, double>::New().GetPointer();
      }
      break;
  }
  const bool rounded = dynamic_cast<tarnel_itk::HalfOffsetLinearInterpolateImageFunction<ImageType, double>*>(
                         interpolator.GetPointer()) != nullptr;
  if (!interpolator)
  {
    error = "no interpolator for this voxel type";
    return false;
  }

  using ResampleType = itk::ResampleImageFilter<ImageType, ImageType, double, double>;
  typename ResampleType::Pointer resample = ResampleType::New();
  typename ImageType::Pointer outputGeometry = ImageType::New();
  setGeometry(outputGeometry, outputIJKToInputRAS);
  resample->SetOutputOrigin(outputGeometry->GetOrigin());
  resample->SetOutputSpacing(outputGeometry->GetSpacing());
  resample->SetOutputDirection(outputGeometry->GetDirection());
  typename ImageType::SizeType outputSize = { { static_cast<itk::SizeValueType>(outputDims[0]),
    static_cast<itk::SizeValueType>(outputDims[1]), static_cast<itk::SizeValueType>(outputDims[2]) } };
  resample->SetSize(outputSize);
  T defaultValue;
  if (std::numeric_limits<T>::is_integer)
  {
    const double clamped = std::isnan(fillValue)
                             ? 0.0
                             : std::min(std::max(fillValue, double(std::numeric_limits<T>::lowest())),
                                 double(std::numeric_limits<T>::max()));
    defaultValue = static_cast<T>(std::trunc(clamped));
  }
  else
  {
    defaultValue = static_cast<T>(fillValue);
  }
  resample->SetDefaultPixelValue(defaultValue);
  resample->SetTransform(itk::IdentityTransform<double, 3>::New());
  resample->SetInterpolator(rounded ? interpolator.GetPointer()
                                    : tarnel_itk::RoundedForIntegerVoxels<T>(interpolator.GetPointer()).GetPointer());
  resample->SetInput(component);

  const std::size_t outputVoxels = static_cast<std::size_t>(outputDims[0]) * outputDims[1] * outputDims[2];
  T* outputScalars = static_cast<T*>(output->GetScalarPointer());
  try
  {
    for (int c = 0; c < components; ++c)
    {
      if (components > 1)
      {
        for (std::size_t v = 0; v < inputVoxels; ++v)
        {
          separated[v] = inputScalars[v * components + c];
        }
        component->Modified();
      }
      typename ImageType::Pointer result = resample->GetOutput();
      if (components == 1)
      {
        // Resample straight into the output's voxels.
        result->SetRegions(outputSize);
        result->GetPixelContainer()->SetImportPointer(outputScalars, outputVoxels, false);
      }
      resample->Update();
      if (components > 1)
      {
        const T* values = result->GetBufferPointer();
        for (std::size_t v = 0; v < outputVoxels; ++v)
        {
          outputScalars[v * components + c] = values[v];
        }
      }
      else if (result->GetBufferPointer() != outputScalars)
      {
        std::memcpy(outputScalars, result->GetBufferPointer(), outputVoxels * sizeof(T));
      }
    }
  }
  catch (itk::ExceptionObject& exception)
  {
    error = exception.GetDescription();
    return false;
  }
  return true;
}
} // namespace vtkTarnelCropVolumeResampling

#endif
