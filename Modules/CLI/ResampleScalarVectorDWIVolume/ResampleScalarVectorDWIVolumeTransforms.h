#ifndef ResampleScalarVectorDWIVolumeTransforms_h
#define ResampleScalarVectorDWIVolumeTransforms_h

// The transform of a resampling run: the matrix of the command line, the
// transforms of a transform file and a deformation field, each single one
// built by SetTransform and combined by BuildResamplingTransform into the
// one transform that maps every output point to the input point sampled.

#include "ResampleScalarVectorDWIVolumeParameters.h"
#include "ResampleTransformHelpers.h"
#include "deformationfieldio.h"
#include "itkTransformDeformationFieldFilter.h"
#include "itkWarpTransform3D.h"

#include <itkAffineTransform.h>
#include <itkBSplineDeformableTransform.h>
#include <itkCompositeTransform.h>
#include <itkImage.h>
#include <itkKernelTransform.h>
#include <itkMatrix.h>
#include <itkMatrixOffsetTransformBase.h>
#include <itkTransformFileReader.h>
#include <tarnelTransformFileCheck.h>

#include <iostream>
#include <string>
#include <typeinfo>

namespace resample_dwi
{
using TransformType = itk::Transform<double, 3, 3>;
using resample_common::AllZero;
using resample_common::CenteredMatrix;
using resample_common::ChangeSpace;
using resample_common::ImageCenter;
using resample_common::InitializeThinPlateSplineTransform;
using resample_common::IsRigidTransformName;
using resample_common::SetListFromTransform;
using MatrixTransformType = itk::MatrixOffsetTransformBase<double, 3, 3>;
using TransformReaderType = itk::TransformFileReaderTemplate<double>;
using PointType = itk::Point<double, 3>;

/// Class names of transforms that are a matrix and an offset.
inline bool IsMatrixTransformName(const std::string& name)
{
  if (name.find("AffineTransform") != std::string::npos)
    return true;
  for (const char* matrix :
    { "MatrixOffsetTransformBase", "Rigid3DTransform", "Euler3DTransform", "CenteredEuler3DTransform",
      "QuaternionRigidTransform", "VersorTransform", "VersorRigid3DTransform", "ScaleVersor3DTransform",
      "ScaleSkewVersor3DTransform", "Similarity3DTransform", "ScaleTransform", "ScaleLogarithmicTransform" })
  {
    if (name == matrix)
      return true;
  }
  return false;
}

/// The next transform: the next one of the transform file (the first or,
/// in input-to-output order, the last of the reader's list, which loses it)
/// or, without a file, the matrix transform of the command line. Null with
/// a message on standard error for a transform the tool does not handle.
template <typename TImage>
TransformType::Pointer SetTransform(parameters& list, const TImage* image, TransformReaderType::Pointer& reader,
  const PointType& outputCenter)
{
  TransformType::Pointer result;
  TransformType::Pointer fileTransform;
  const bool fromFile = !list.transformationFile.empty();
  bool matrixKind = !fromFile;
  if (fromFile)
  {
    TransformReaderType::TransformListType* transforms = reader->GetModifiableTransformList();
    const bool fromEnd = list.transformsOrder == "input-to-output";
    const itk::TransformBase::Pointer taken = fromEnd ? transforms->back() : transforms->front();
    if (fromEnd)
      transforms->pop_back();
    else
      transforms->pop_front();

    const std::string name = taken->GetNameOfClass();
    fileTransform = dynamic_cast<TransformType*>(taken.GetPointer());
    if (!fileTransform)
    {
      std::cerr << "The transform file holds a " << taken->GetTransformTypeAsString()
                << " transform; only three-dimensional transforms resample a volume" << std::endl;
      return nullptr;
    }
    list.transformMatrix.clear();
    list.rotationPoint.clear();
    if (name.find("AffineTransform") != std::string::npos || IsRigidTransformName(name))
    {
      MatrixTransformType::Pointer matrix = dynamic_cast<MatrixTransformType*>(fileTransform.GetPointer());
      if (!matrix)
      {
        std::cerr << "Transformation type not yet implemented" << std::endl;
        return nullptr;
      }
      SetListFromTransform<double>(matrix, list);
      list.transformType = name.find("AffineTransform") != std::string::npos ? "a" : "rt";
      matrixKind = true;
    }
    else
    {
      InitializeThinPlateSplineTransform(fileTransform);
      if (name.find("Transform") == std::string::npos)
      {
        std::cerr << "Transformation type not yet implemented" << std::endl;
        return nullptr;
      }
      list.transformType = "nr";
    }
  }
  if (!matrixKind)
  {
    return fileTransform;
  }

  PointType center;
  if (!list.centeredTransform)
  {
    for (unsigned int i = 0; i < 3; ++i)
      center[i] = static_cast<double>(list.rotationPoint[i]);
  }
  else if (list.imageCenter == "input")
  {
    center = ImageCenter(image);
  }
  else
  {
    center = outputCenter;
  }

  const itk::Matrix<double, 4, 4> h = CenteredMatrix(list.transformMatrix, center, list.inverseITKTransformation);
  MatrixTransformType::MatrixType matrix;
  MatrixTransformType::OutputVectorType translation;
  for (unsigned int i = 0; i < 3; ++i)
  {
    for (unsigned int j = 0; j < 3; ++j)
      matrix[i][j] = h[i][j];
    translation[i] = h[i][3];
  }
  MatrixTransformType::Pointer built;
  if (list.transformType == "rt")
    built = MatrixTransformType::New();
  else
    built = itk::AffineTransform<double, 3>::New().GetPointer();
  built->SetMatrix(matrix);
  built->SetTranslation(translation);
  result = built.GetPointer();
  return result;
}

/// The output grid a run resamples onto.
struct OutputGrid
{
  itk::Point<double, 3> Origin;
  itk::Vector<double, 3> Spacing;
  itk::Size<3> Size;
  itk::Matrix<double, 3, 3> Direction;
};

/// The one transform of a run: a single transform, the affine composition
/// of a chain of matrix transforms, or a displacement field on the output
/// grid into which the deformation field and the file's transforms are
/// composed. Null, with the reason on standard error, when a transform is
/// not handled. Raises the toolkit's exception when a file cannot be read.
template <typename TImage>
TransformType::Pointer BuildResamplingTransform(parameters& list, const TImage* image, const OutputGrid& grid)
{
  TransformReaderType::Pointer reader;
  unsigned int nonMatrix = 0;
  if (!list.transformationFile.empty())
  {
    std::string damaged;
    if (!tarnel::CheckTransformFileBeforeReading(list.transformationFile, &damaged))
    {
      std::cerr << damaged << std::endl;
      return nullptr;
    }
    reader = TransformReaderType::New();
    reader->SetFileName(list.transformationFile);
    reader->Update();
    if (reader->GetTransformList()->empty())
    {
      std::cerr << "The transform file " << list.transformationFile << " holds no transform" << std::endl;
      return nullptr;
    }
    // Every transform is built once before any is used.
    while (!reader->GetTransformList()->empty())
    {
      if (!SetTransform(list, image, reader, PointType()))
        return nullptr;
      if (list.transformType == "nr")
        ++nonMatrix;
    }
    reader->Modified();
    reader->Update();
  }

  DeformationImageType::Pointer field;
  if (!list.deffield.empty())
  {
    field = readDeformationField(list.deffield, list.typeOfField == "displacement" ? Displacement : HField);
  }

  // The centre of the output grid.
  itk::Point<double, 3> center;
  {
    using GridImage = itk::Image<unsigned char, 3>;
    GridImage::Pointer geometry = GridImage::New();
    geometry->SetOrigin(grid.Origin);
    geometry->SetSpacing(grid.Spacing);
    geometry->SetDirection(grid.Direction);
    geometry->SetRegions(grid.Size);
    center = ImageCenter(geometry.GetPointer());
  }

  const std::size_t count = reader ? reader->GetTransformList()->size() : 0;
  const bool fieldPath = (reader && count >= 2 && nonMatrix >= 1) || field;
  if (!fieldPath && !(reader && count >= 2))
  {
    return SetTransform(list, image, reader, center);
  }
  if (!fieldPath)
  {
    // Matrix transforms fold into one affine transform: t_k(... t_1(x)).
    itk::Matrix<double, 4, 4> composed;
    composed.SetIdentity();
    while (!reader->GetTransformList()->empty())
    {
      TransformType::Pointer transform = SetTransform(list, image, reader, center);
      MatrixTransformType* matrix = dynamic_cast<MatrixTransformType*>(transform.GetPointer());
      if (!transform || !IsMatrixTransformName(transform->GetNameOfClass()) || !matrix)
      {
        std::cerr << "An affine or rigid transform was not convertible to itk::MatrixOffsetTransformBase< "
                  << typeid(double).name() << " , 3 , 3 >" << std::endl;
        return nullptr;
      }
      itk::Matrix<double, 4, 4> step;
      step.SetIdentity();
      for (unsigned int i = 0; i < 3; ++i)
      {
        for (unsigned int j = 0; j < 3; ++j)
          step[i][j] = matrix->GetMatrix()[i][j];
        step[i][3] = matrix->GetOffset()[i];
      }
      composed = step * composed;
    }
    using AffineType = itk::AffineTransform<double, 3>;
    AffineType::Pointer affine = AffineType::New();
    AffineType::MatrixType linear;
    AffineType::OutputVectorType offset;
    for (unsigned int i = 0; i < 3; ++i)
    {
      for (unsigned int j = 0; j < 3; ++j)
        linear[i][j] = composed[i][j];
      offset[i] = composed[i][3];
    }
    affine->SetMatrix(linear);
    affine->SetOffset(offset);
    return affine.GetPointer();
  }

  // The field path: every transform is composed into the displacement field.
  if (field)
  {
    ResampleDeformationField(field, grid.Origin, grid.Spacing, grid.Size, grid.Direction);
  }
  else
  {
    field = DeformationImageType::New();
    field->SetOrigin(grid.Origin);
    field->SetSpacing(grid.Spacing);
    field->SetDirection(grid.Direction);
    field->SetRegions(grid.Size);
    field->Allocate();
    DeformationImageType::PixelType zero;
    zero.Fill(0.0);
    field->FillBuffer(zero);
  }
  while (reader && !reader->GetTransformList()->empty())
  {
    using ComposeType = itk::TransformDeformationFieldFilter<double, double, 3>;
    ComposeType::Pointer compose = ComposeType::New();
    TransformType::Pointer transform = SetTransform(list, image, reader, center);
    if (!transform)
      return nullptr;
    if (!list.notbulk && transform->GetTransformTypeAsString() == "BSplineDeformableTransform_double_3_3" &&
        !reader->GetTransformList()->empty())
    {
      TransformType::Pointer bulk = SetTransform(list, image, reader, center);
      if (!bulk)
        return nullptr;
      using BSplineType = itk::BSplineDeformableTransform<double, 3, 3>;
      if (auto* bspline = dynamic_cast<BSplineType*>(transform.GetPointer()))
        bspline->SetBulkTransform(bulk);
    }
    if (list.numberOfThread)
      compose->SetNumberOfWorkUnits(list.numberOfThread);
    compose->SetInput(field);
    compose->SetTransform(transform);
    compose->Update();
    field = compose->GetOutput();
    field->DisconnectPipeline();
  }
  using WarpType = itk::WarpTransform3D<double>;
  WarpType::Pointer warp = WarpType::New();
  warp->SetDeformationField(field);
  return warp.GetPointer();
}
} // namespace resample_dwi

#endif
