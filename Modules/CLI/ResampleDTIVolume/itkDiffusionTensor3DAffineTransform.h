#ifndef itkDiffusionTensor3DAffineTransform_h
#define itkDiffusionTensor3DAffineTransform_h

// The affine tensor transforms (finite strain, preservation of principal
// direction). Besides their own settings they re-orient a tensor for any
// given local matrix, which the non-rigid transform uses at every voxel
// with the local derivative of its point mapping.

#include "itkDiffusionTensor3DMatrix3x3Transform.h"

namespace itk
{
template <typename TData>
class DiffusionTensor3DAffineTransform : public DiffusionTensor3DMatrix3x3Transform<TData>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(DiffusionTensor3DAffineTransform);

  using Self = DiffusionTensor3DAffineTransform;
  using Superclass = DiffusionTensor3DMatrix3x3Transform<TData>;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;
  using typename Superclass::MatrixTransformType;
  using typename Superclass::TensorDataType;

  itkTypeMacro(DiffusionTensor3DAffineTransform, DiffusionTensor3DMatrix3x3Transform);

  /// The tensor re-oriented as this kind of transform does it for the
  /// output-to-input matrix and measurement frame given, without changing
  /// this object: the same result as a new transform of this class with
  /// that matrix and frame. Safe to call from many threads at once.
  virtual TensorDataType ReorientTensor(const TensorDataType& tensor, const MatrixTransformType& matrix,
    const MatrixTransformType& measurementFrame) const = 0;

protected:
  DiffusionTensor3DAffineTransform() = default;
  ~DiffusionTensor3DAffineTransform() override = default;
};
} // namespace itk

#endif
