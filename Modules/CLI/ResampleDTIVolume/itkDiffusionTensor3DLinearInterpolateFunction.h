/*
 * Supplies the six scalar linear interpolators that the component-wise base class needs; the base
 * splits the tensor image, hands one component to each, and gathers their values into a tensor
 * again.
 */
#ifndef itkDiffusionTensor3DLinearInterpolateFunction_h
#define itkDiffusionTensor3DLinearInterpolateFunction_h

// Trilinear interpolation of each tensor component.

#include "itkDiffusionTensor3DInterpolateImageFunctionReimplementation.h"

#include <itkLinearInterpolateImageFunction.h>

namespace itk
{
template <typename TData, typename TCoordRep = double>
class DiffusionTensor3DLinearInterpolateFunction
  : public DiffusionTensor3DInterpolateImageFunctionReimplementation<TData, TCoordRep>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(DiffusionTensor3DLinearInterpolateFunction);

  using Self = DiffusionTensor3DLinearInterpolateFunction;
  using Superclass = DiffusionTensor3DInterpolateImageFunctionReimplementation<TData, TCoordRep>;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;
  using typename Superclass::ImageType;
  using LinearInterpolateFunctionType = LinearInterpolateImageFunction<ImageType, TCoordRep>;

  itkNewMacro(Self);
  itkTypeMacro(DiffusionTensor3DLinearInterpolateFunction, DiffusionTensor3DInterpolateImageFunctionReimplementation);

protected:
  DiffusionTensor3DLinearInterpolateFunction() = default;
  ~DiffusionTensor3DLinearInterpolateFunction() override = default;

  // The base calls this from SetInputImage for each non-null image, after the split and before it
  // connects the components, so all six slots must be filled on return.
  void AllocateInterpolator() override
  {
    for (unsigned int i = 0; i < 6; ++i)
    {
      m_LinearInterpolators[i] = LinearInterpolateFunctionType::New();
      // Both arrays refer to the same object; evaluation goes through the base's array, so this
      // assignment is what puts the linear kind into use.
      this->m_Interpolators[i] = m_LinearInterpolators[i];
    }
  }

private:
  typename LinearInterpolateFunctionType::Pointer m_LinearInterpolators[6];
};
} // namespace itk

#endif
