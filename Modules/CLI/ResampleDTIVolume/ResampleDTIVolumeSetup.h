#ifndef ResampleDTIVolumeSetup_h
#define ResampleDTIVolumeSetup_h

// The tensor resampling run's set-up: the output grid from the options, a
// reference volume or the input, and the tensor transforms made from the
// command-line matrix or from each transform of a transform file.

#include "ResampleDTIVolumeParameters.h"
#include "ResampleTransformHelpers.h"
#include "itkDiffusionTensor3DFSAffineTransform.h"
#include "itkDiffusionTensor3DNonRigidTransform.h"
#include "itkDiffusionTensor3DPPDAffineTransform.h"
#include "itkDiffusionTensor3DResample.h"
#include "itkDiffusionTensor3DRigidTransform.h"

#include <itkImageFileReader.h>
#include <itkMatrixOffsetTransformBase.h>
#include <itkTransformFileReader.h>

#include <algorithm>
#include <iostream>
#include <string>

namespace resample_dti
{
using TransformType = itk::Transform<double, 3, 3>;
using MatrixOffsetTransformType = itk::MatrixOffsetTransformBase<double, 3, 3>;
using TransformReaderType = itk::TransformFileReaderTemplate<double>;
using PointType = itk::Point<double, 3>;
using resample_common::AllZero;
using resample_common::CenteredMatrix;
using resample_common::ChangeSpace;
using resample_common::ImageCenter;
using resample_common::InitializeThinPlateSplineTransform;
using resample_common::IsRigidTransformName;
using resample_common::Matrix4x4;
using resample_common::SetListFromTransform;

/// Sets the output grid of the resampler and returns its direction. Each
/// quantity comes from the options unless they leave it neutral (all zero,
/// or no origin); then from the reference volume (only its header is read;
/// re-expressed in the other convention with --spaceChange) or, without
/// one, from the input. A zero spacing or size along one axis only takes
/// that axis from the same source. Raises the toolkit's exception for a
/// reference that cannot be read or a grid that holds no voxel.
template <typename TData>
itk::Matrix<double, 3, 3> SetOutputParameters(const parameters& list,
  itk::DiffusionTensor3DResample<TData, TData>* resampler, const itk::Image<itk::DiffusionTensor3D<TData>, 3>* input)
{
  using ResamplerType = itk::DiffusionTensor3DResample<TData, TData>;
  using ReferenceImageType = itk::Image<unsigned char, 3>;
  typename ReferenceImageType::Pointer reference;
  typename ResamplerType::SpacingType sourceSpacing = input->GetSpacing();
  typename ResamplerType::SizeType sourceSize = input->GetLargestPossibleRegion().GetSize();
  typename ResamplerType::PointType sourceOrigin = input->GetOrigin();
  typename ResamplerType::DirectionType sourceDirection = input->GetDirection();
  if (!list.referenceVolume.empty())
  {
    auto reader = itk::ImageFileReader<ReferenceImageType>::New();
    reader->SetFileName(list.referenceVolume);
    reader->UpdateOutputInformation();
    reference = reader->GetOutput();
    if (list.space)
    {
      ChangeSpace(reference.GetPointer());
    }
    sourceSpacing = reference->GetSpacing();
    sourceSize = reference->GetLargestPossibleRegion().GetSize();
    sourceOrigin = reference->GetOrigin();
    sourceDirection = reference->GetDirection();
  }

  typename ResamplerType::SpacingType spacing = sourceSpacing;
  typename ResamplerType::SizeType size = sourceSize;
  typename ResamplerType::PointType origin = sourceOrigin;
  typename ResamplerType::DirectionType direction = sourceDirection;
  if (!AllZero(list.outputImageSpacing))
  {
    for (unsigned int i = 0; i < 3; ++i)
    {
      const double value = list.outputImageSpacing[i];
      if (!(value >= 0) || !std::isfinite(value))
      {
        itkGenericExceptionMacro(<< "--spacing: the spacing along axis " << i << " is " << value
                                 << "; it must be 0 (the input's spacing) or a positive number");
      }
      if (value > 0)
      {
        spacing[i] = value;
      }
    }
  }
  if (!AllZero(list.outputImageSize))
  {
    for (unsigned int i = 0; i < 3; ++i)
    {
      const double value = list.outputImageSize[i];
      if (!(value >= 0) || !(value < 1e9))
      {
        itkGenericExceptionMacro(<< "--size: the size along axis " << i << " is " << value
                                 << "; it must be 0 (the input's size) or a positive number of voxels");
      }
      const auto voxels = static_cast<itk::SizeValueType>(value);
      if (voxels > 0)
      {
        size[i] = voxels;
      }
      else if (value != 0)
      {
        itkGenericExceptionMacro(<< "--size: the size along axis " << i << " is " << value
                                 << "; it holds no whole voxel");
      }
    }
  }
  if (!list.outputImageOrigin.empty())
  {
    for (unsigned int i = 0; i < 3; ++i)
    {
      origin[i] = static_cast<double>(list.outputImageOrigin[i]);
    }
  }
  if (!AllZero(list.directionMatrix))
  {
    for (unsigned int i = 0; i < 3; ++i)
    {
      for (unsigned int j = 0; j < 3; ++j)
      {
        direction[i][j] = list.directionMatrix[3 * i + j];
      }
    }
  }
  resampler->SetOutputSpacing(spacing);
  resampler->SetOutputSize(size);
  resampler->SetOutputOrigin(origin);
  resampler->SetOutputDirection(direction);
  return direction;
}

/// A finite-strain affine tensor transform for "FS", else one preserving
/// the principal direction; with a matrix, its upper-left block and last
/// column become the transform's matrix and translation.
template <typename TData>
typename itk::DiffusionTensor3DAffineTransform<TData>::Pointer FSOrPPD(const std::string& ppd,
  const Matrix4x4* matrix = nullptr)
{
  typename itk::DiffusionTensor3DAffineTransform<TData>::Pointer affine;
  if (ppd == "FS")
  {
    affine = itk::DiffusionTensor3DFSAffineTransform<TData>::New().GetPointer();
  }
  else
  {
    affine = itk::DiffusionTensor3DPPDAffineTransform<TData>::New().GetPointer();
  }
  if (matrix)
  {
    itk::Matrix<double, 3, 3> block;
    itk::Vector<double, 3> translation;
    for (unsigned int i = 0; i < 3; ++i)
    {
      for (unsigned int j = 0; j < 3; ++j)
      {
        block[i][j] = (*matrix)[i][j];
      }
      translation[i] = (*matrix)[i][3];
    }
    affine->SetMatrix3x3(block);
    affine->SetTranslation(translation);
  }
  return affine;
}

/// The next tensor transform: made from the next transform of the file
/// (the first or, in input-to-output order, the last of the reader's list,
/// which loses it) or, without a file, from the command-line matrix. Null,
/// with the reason on standard error, for a transform the tool does not
/// handle or an empty list.
template <typename TData>
typename itk::DiffusionTensor3DTransform<TData>::Pointer SetTransform(parameters& list,
  const itk::Image<itk::DiffusionTensor3D<TData>, 3>* image, TransformReaderType* reader, const PointType& outputCenter)
{
  bool precisionChecking = true;
  TransformType::Pointer fileTransform;
  if (!list.transformationFile.empty())
  {
    TransformReaderType::TransformListType* transforms = reader->GetModifiableTransformList();
    if (transforms->empty())
    {
      std::cerr << "The transform file " << list.transformationFile << " holds no transform" << std::endl;
      return nullptr;
    }
    const bool fromEnd = list.transformsOrder == "input-to-output";
    const itk::TransformBase::Pointer taken = fromEnd ? transforms->back() : transforms->front();
    if (fromEnd)
    {
      transforms->pop_back();
    }
    else
    {
      transforms->pop_front();
    }
    list.transformMatrix.clear();
    list.rotationPoint.clear();
    const std::string name = taken->GetNameOfClass();
    fileTransform = dynamic_cast<TransformType*>(taken.GetPointer());
    if (!fileTransform)
    {
      std::cerr << "The transform file holds a " << taken->GetTransformTypeAsString()
                << " transform; only three-dimensional transforms of doubles resample a tensor volume" << std::endl;
      return nullptr;
    }
    const bool affine = name.find("AffineTransform") != std::string::npos;
    if (affine || IsRigidTransformName(name))
    {
      MatrixOffsetTransformType::Pointer matrix = dynamic_cast<MatrixOffsetTransformType*>(fileTransform.GetPointer());
      if (matrix)
      {
        SetListFromTransform<double>(matrix, list);
      }
      list.transformType = affine ? "a" : "rt";
      precisionChecking = affine;
      if (list.transformMatrix.size() != 12 || list.rotationPoint.size() != 3)
      {
        std::cerr << "Error in the file containing the transformation" << std::endl;
        return nullptr;
      }
    }
    else if (name.find("Transform") != std::string::npos)
    {
      list.transformType = "nr";
    }
    else
    {
      std::cerr << "Transformation type not yet implemented for tensors" << std::endl;
      return nullptr;
    }
  }

  if (list.transformType == "nr")
  {
    InitializeThinPlateSplineTransform(fileTransform);
    auto nonRigid = itk::DiffusionTensor3DNonRigidTransform<TData>::New();
    nonRigid->SetTransform(fileTransform);
    nonRigid->SetAffineTransformType(FSOrPPD<TData>(list.ppd));
    return nonRigid.GetPointer();
  }

  PointType center;
  if (!list.centeredTransform)
  {
    for (unsigned int i = 0; i < 3; ++i)
    {
      center[i] = static_cast<double>(list.rotationPoint[i]);
    }
  }
  else if (list.imageCenter == "input")
  {
    center = ImageCenter(image);
  }
  else
  {
    center = outputCenter;
  }
  const Matrix4x4 h = CenteredMatrix(list.transformMatrix, center, list.inverseITKTransformation);
  if (list.transformType == "rt")
  {
    auto rigid = itk::DiffusionTensor3DRigidTransform<TData>::New();
    rigid->SetPrecisionChecking(precisionChecking);
    itk::Matrix<double, 3, 3> block;
    itk::Vector<double, 3> translation;
    for (unsigned int i = 0; i < 3; ++i)
    {
      for (unsigned int j = 0; j < 3; ++j)
      {
        block[i][j] = h[i][j];
      }
      translation[i] = h[i][3];
    }
    rigid->SetMatrix3x3(block);
    rigid->SetTranslation(translation);
    return rigid.GetPointer();
  }
  return FSOrPPD<TData>(list.ppd, &h).GetPointer();
}
} // namespace resample_dti

#endif
