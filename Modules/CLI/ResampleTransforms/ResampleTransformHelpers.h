#ifndef ResampleTransformHelpers_h
#define ResampleTransformHelpers_h

// What the resampling tools (scalar, vector and DWI; tensor) share in
// setting up their transforms and grids.

#include <itkCompositeTransform.h>
#include <itkKernelTransform.h>
#include <itkMatrix.h>
#include <itkMatrixOffsetTransformBase.h>
#include <itkPoint.h>
#include <itkThinPlateSplineKernelTransform.h>
#include <itkTransform.h>
#include <itkTransformFactory.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace resample_common
{
using Matrix4x4 = itk::Matrix<double, 4, 4>;

/// Checks the sizes and ranges of the arguments both tools take (the output
/// grid, the rotation point and matrices, the spline order and the thread
/// count); false with the reason on standard error when one is wrong.
template <typename TParameters>
bool CheckSharedArguments(const TParameters& list)
{
  if (list.outputImageSpacing.size() != 3 || list.outputImageSize.size() != 3 ||
      (list.outputImageOrigin.size() != 3 && !list.outputImageOrigin.empty()) || list.rotationPoint.size() != 3 ||
      list.directionMatrix.size() != 9 || list.transformMatrix.size() != 12)
  {
    std::cerr << "Argument(s) having wrong size" << std::endl;
    return false;
  }
  if (list.interpolationType == "bs" && (list.splineOrder < 0 || list.splineOrder > 5))
  {
    std::cerr << "--spline_order: the spline order is " << list.splineOrder << "; it must be 0 to 5" << std::endl;
    return false;
  }
  if (list.numberOfThread < 0)
  {
    std::cerr << "--number_of_thread: the number of threads is " << list.numberOfThread
              << "; it must be 0 (the default) or more" << std::endl;
    return false;
  }
  return true;
}

/// Thin-plate splines are read from transform files as well.
inline void RegisterThinPlateSplineTransforms()
{
  itk::TransformFactory<itk::ThinPlateSplineKernelTransform<float, 3>>::RegisterTransform();
  itk::TransformFactory<itk::ThinPlateSplineKernelTransform<double, 3>>::RegisterTransform();
}

/// Switches an image between the two patient coordinate conventions
/// (right-anterior-superior and left-posterior-superior): the first two
/// coordinates of its origin and the first two rows of its direction are
/// negated; the voxels are untouched.
template <typename TImage>
void ChangeSpace(TImage* image)
{
  typename TImage::PointType origin = image->GetOrigin();
  typename TImage::DirectionType direction = image->GetDirection();
  for (unsigned int i = 0; i < 2; ++i)
  {
    origin[i] = -origin[i];
    for (unsigned int j = 0; j < 3; ++j)
    {
      direction[i][j] = -direction[i][j];
    }
  }
  image->SetOrigin(origin);
  image->SetDirection(direction);
}

inline bool AllZero(const std::vector<double>& values)
{
  return std::all_of(values.begin(), values.end(), [](double value) { return value == 0.0; });
}

/// The midpoint of the physical points of the first and the last voxel of
/// an image's largest region.
template <typename TImage>
itk::Point<double, 3> ImageCenter(const TImage* image)
{
  typename TImage::IndexType first;
  typename TImage::IndexType last;
  const typename TImage::RegionType region = image->GetLargestPossibleRegion();
  for (unsigned int i = 0; i < 3; ++i)
  {
    first[i] = region.GetIndex()[i];
    last[i] = region.GetIndex()[i] + static_cast<itk::IndexValueType>(region.GetSize()[i]) - 1;
  }
  itk::Point<double, 3> a;
  itk::Point<double, 3> b;
  image->TransformIndexToPhysicalPoint(first, a);
  image->TransformIndexToPhysicalPoint(last, b);
  itk::Point<double, 3> center;
  for (unsigned int i = 0; i < 3; ++i)
  {
    center[i] = 0.5 * (a[i] + b[i]);
  }
  return center;
}

/// Class names of the file transforms rebuilt as rigid matrix transforms
/// ("rt"), so that centring and inversion apply to them.
inline bool IsRigidTransformName(const std::string& name)
{
  for (const char* rigid :
    { "VersorTransform", "Rigid3DTransform", "Euler3DTransform", "CenteredEuler3DTransform", "QuaternionRigidTransform",
      "Similarity3DTransform", "ScaleVersor3DTransform", "ScaleSkewVersor3DTransform", "VersorRigid3DTransform" })
  {
    if (name == rigid)
    {
      return true;
    }
  }
  return false;
}

/// Thin-plate splines read from a file need their weights before they map
/// points; composites are searched at any depth.
inline void InitializeThinPlateSplineTransform(itk::Transform<double, 3, 3>* transform)
{
  if (!transform)
  {
    return;
  }
  const std::string name = transform->GetNameOfClass();
  if (name == "ThinPlateSplineKernelTransform")
  {
    if (auto* kernel = dynamic_cast<itk::KernelTransform<double, 3>*>(transform))
    {
      kernel->ComputeWMatrix();
    }
  }
  else if (name == "CompositeTransform")
  {
    if (auto* composite = dynamic_cast<itk::CompositeTransform<double, 3>*>(transform))
    {
      for (unsigned int i = 0; i < composite->GetNumberOfTransforms(); ++i)
      {
        InitializeThinPlateSplineTransform(composite->GetNthTransform(i));
      }
    }
  }
}

/// Appends the transform's matrix by rows and its translation to the
/// record's transformMatrix, and its centre to its rotationPoint.
template <typename TPrecision, typename TParameters>
void SetListFromTransform(const typename itk::MatrixOffsetTransformBase<TPrecision, 3, 3>::Pointer& transform,
  TParameters& list)
{
  for (unsigned int i = 0; i < 3; ++i)
  {
    for (unsigned int j = 0; j < 3; ++j)
    {
      list.transformMatrix.push_back(transform->GetMatrix()[i][j]);
    }
  }
  for (unsigned int i = 0; i < 3; ++i)
  {
    list.transformMatrix.push_back(transform->GetTranslation()[i]);
  }
  for (unsigned int i = 0; i < 3; ++i)
  {
    list.rotationPoint.push_back(static_cast<float>(transform->GetCenter()[i]));
  }
}

/// The point mapping M (x - c) + c + t of twelve values (M by rows, then t)
/// as one homogeneous matrix, inverted on request.
inline Matrix4x4 CenteredMatrix(const std::vector<double>& transformMatrix, const itk::Point<double, 3>& center,
  bool inverse)
{
  Matrix4x4 h;
  h.SetIdentity();
  for (unsigned int i = 0; i < 3; ++i)
  {
    double offset = transformMatrix[9 + i] + center[i];
    for (unsigned int j = 0; j < 3; ++j)
    {
      h[i][j] = transformMatrix[3 * i + j];
      offset -= h[i][j] * center[j];
    }
    h[i][3] = offset;
  }
  if (inverse)
  {
    h = Matrix4x4(h.GetInverse());
  }
  return h;
}
} // namespace resample_common

#endif
