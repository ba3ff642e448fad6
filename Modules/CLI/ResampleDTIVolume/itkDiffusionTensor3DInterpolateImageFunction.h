#ifndef itkDiffusionTensor3DInterpolateImageFunction_h
#define itkDiffusionTensor3DInterpolateImageFunction_h

// The base of the tensor interpolators: the tensor of an image of
// diffusion tensors at any physical point.

#include <itkDiffusionTensor3D.h>
#include <itkImage.h>
#include <itkImageFunction.h>

namespace itk
{
template <typename TData, typename TCoordRep = double>
class DiffusionTensor3DInterpolateImageFunction
  : public ImageFunction<Image<DiffusionTensor3D<TData>, 3>, DiffusionTensor3D<TData>, TCoordRep>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(DiffusionTensor3DInterpolateImageFunction);

  using TensorDataType = DiffusionTensor3D<TData>;
  using DiffusionImageType = Image<TensorDataType, 3>;
  using Self = DiffusionTensor3DInterpolateImageFunction;
  using Superclass = ImageFunction<DiffusionImageType, TensorDataType, TCoordRep>;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;
  using typename Superclass::ContinuousIndexType;
  using typename Superclass::IndexType;
  using typename Superclass::PointType;

  itkTypeMacro(DiffusionTensor3DInterpolateImageFunction, ImageFunction);

  /// The tensor at a physical point.
  TensorDataType Evaluate(const PointType& point) const override
  {
    ContinuousIndexType index;
    this->GetInputImage()->TransformPhysicalPointToContinuousIndex(point, index);
    return this->EvaluateAtContinuousIndex(index);
  }
  /// The stored tensor of a voxel.
  TensorDataType EvaluateAtIndex(const IndexType& index) const override
  {
    return this->GetInputImage()->GetPixel(index);
  }

protected:
  DiffusionTensor3DInterpolateImageFunction() = default;
  ~DiffusionTensor3DInterpolateImageFunction() override = default;
};
} // namespace itk

#endif
