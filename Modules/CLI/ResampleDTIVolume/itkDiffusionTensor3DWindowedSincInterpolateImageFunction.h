/*
 * Builds a tensor interpolator out of six scalar windowed-sinc interpolators, one per tensor
 * component. The allocation hook creates them and places each in the interpolator array inherited
 * from the base class, while a second array keeps them under their concrete type. Window, radius
 * and boundary condition are template arguments, so they are fixed at compile time.
 */
#ifndef itkDiffusionTensor3DWindowedSincInterpolateImageFunction_h
#define itkDiffusionTensor3DWindowedSincInterpolateImageFunction_h

// Windowed-sinc interpolation of each tensor component; samples outside
// the image count as zero.

#include "itkDiffusionTensor3DInterpolateImageFunctionReimplementation.h"

#include <itkConstantBoundaryCondition.h>
#include <itkWindowedSincInterpolateImageFunction.h>

namespace itk
{
// VRadius sets the interpolator's reach, and a window function passed explicitly must be built for
// the same radius. The default of 3 spans 6 samples per axis, so a point off the grid on every
// axis draws on 216 voxels per component.
template <typename TData, unsigned int VRadius = 3,
  typename TWindowFunction = Function::HammingWindowFunction<VRadius, double, double>,
  typename TBoundaryCondition = ConstantBoundaryCondition<Image<TData, 3>>, typename TCoordRep = double>
class DiffusionTensor3DWindowedSincInterpolateImageFunction
  : public DiffusionTensor3DInterpolateImageFunctionReimplementation<TData, TCoordRep>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(DiffusionTensor3DWindowedSincInterpolateImageFunction);

  using Self = DiffusionTensor3DWindowedSincInterpolateImageFunction;
  using Superclass = DiffusionTensor3DInterpolateImageFunctionReimplementation<TData, TCoordRep>;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;
  using typename Superclass::ImageType;
  using WindowedSincInterpolateFunctionType =
    WindowedSincInterpolateImageFunction<ImageType, VRadius, TWindowFunction, TBoundaryCondition, TCoordRep>;

  itkNewMacro(Self);
  itkTypeMacro(DiffusionTensor3DWindowedSincInterpolateImageFunction,
    DiffusionTensor3DInterpolateImageFunctionReimplementation);

protected:
  DiffusionTensor3DWindowedSincInterpolateImageFunction() = default;
  ~DiffusionTensor3DWindowedSincInterpolateImageFunction() override = default;

  void AllocateInterpolator() override
  {
    for (unsigned int i = 0; i < 6; ++i)
    {
      m_SincInterpolators[i] = WindowedSincInterpolateFunctionType::New();
      // Both arrays refer to the same object, so the two loops of ownership must be replaced
      // together, index by index.
      this->m_Interpolators[i] = m_SincInterpolators[i];
    }
  }

private:
  typename WindowedSincInterpolateFunctionType::Pointer m_SincInterpolators[6];
};
} // namespace itk

#endif
