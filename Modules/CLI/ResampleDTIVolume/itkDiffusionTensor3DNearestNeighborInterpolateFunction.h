/*
 * Rounds a continuous index to a voxel index and returns that voxel's tensor unchanged, so no
 * components are mixed and no split of the image is needed; physical points arrive here through
 * the base's Evaluate.
 */
#ifndef itkDiffusionTensor3DNearestNeighborInterpolateFunction_h
#define itkDiffusionTensor3DNearestNeighborInterpolateFunction_h

// The tensor of the nearest voxel (halves round up). The caller makes sure
// that the point lies inside the buffer.

#include "itkDiffusionTensor3DInterpolateImageFunction.h"

#include <cmath>

namespace itk
{
template <typename TData, typename TCoordRep = double>
class DiffusionTensor3DNearestNeighborInterpolateFunction
  : public DiffusionTensor3DInterpolateImageFunction<TData, TCoordRep>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(DiffusionTensor3DNearestNeighborInterpolateFunction);

  using Self = DiffusionTensor3DNearestNeighborInterpolateFunction;
  using Superclass = DiffusionTensor3DInterpolateImageFunction<TData, TCoordRep>;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;
  using typename Superclass::ContinuousIndexType;
  using typename Superclass::IndexType;
  using typename Superclass::TensorDataType;

  itkNewMacro(Self);
  itkTypeMacro(DiffusionTensor3DNearestNeighborInterpolateFunction, DiffusionTensor3DInterpolateImageFunction);

  TensorDataType EvaluateAtContinuousIndex(const ContinuousIndexType& continuousIndex) const override
  {
    // A smart pointer that was never set, or was reset with a null image, ends here as an
    // exception instead of a null dereference below.
    if (!this->GetInputImage())
    {
      itkExceptionMacro(<< " No InputImage set");
    }
    IndexType index;
    for (unsigned int i = 0; i < 3; ++i)
    {
      // With floor, 2.4 gives 2, 2.5 gives 3 and -1.2 gives -1; a bare cast would truncate -0.7 to
      // 0 and pick the wrong voxel in images whose indices start below zero.
      index[i] = static_cast<IndexValueType>(std::floor(continuousIndex[i] + 0.5));
    }
    return this->GetInputImage()->GetPixel(index);
  }

protected:
  DiffusionTensor3DNearestNeighborInterpolateFunction() = default;
  ~DiffusionTensor3DNearestNeighborInterpolateFunction() override = default;
};
} // namespace itk

#endif
