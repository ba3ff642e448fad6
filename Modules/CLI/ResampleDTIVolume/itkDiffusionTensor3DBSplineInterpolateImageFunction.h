/*
 * Supplies one scalar B-spline interpolator for each of the six tensor components to the base
 * class, which works with them through its m_Interpolators array. The spline order is held here
 * and handed over when the interpolators are created, so AllocateInterpolator is the point where
 * the setting takes hold.
 */
#ifndef itkDiffusionTensor3DBSplineInterpolateImageFunction_h
#define itkDiffusionTensor3DBSplineInterpolateImageFunction_h

// B-spline interpolation of each tensor component. The coefficients are
// computed when the image is given; a change of the spline order takes
// effect at the next image.

#include "itkDiffusionTensor3DInterpolateImageFunctionReimplementation.h"

#include "itkBoundedBSplineInterpolator.h"

namespace itk
{
template <typename TData, typename TCoordRep = double>
class DiffusionTensor3DBSplineInterpolateImageFunction
  : public DiffusionTensor3DInterpolateImageFunctionReimplementation<TData, TCoordRep>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(DiffusionTensor3DBSplineInterpolateImageFunction);

  using Self = DiffusionTensor3DBSplineInterpolateImageFunction;
  using Superclass = DiffusionTensor3DInterpolateImageFunctionReimplementation<TData, TCoordRep>;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;
  using typename Superclass::ImageType;
  using BSplineInterpolateFunctionType = tarnel_itk::BoundedBSplineInterpolator<ImageType, TCoordRep, double>;

  itkNewMacro(Self);
  itkTypeMacro(DiffusionTensor3DBSplineInterpolateImageFunction,
    DiffusionTensor3DInterpolateImageFunctionReimplementation);

  // The setter only stores the number; interpolators that already exist keep the order they were
  // created with until AllocateInterpolator runs again.
  itkSetMacro(SplineOrder, unsigned int);
  itkGetConstMacro(SplineOrder, unsigned int);

protected:
  DiffusionTensor3DBSplineInterpolateImageFunction() = default;
  ~DiffusionTensor3DBSplineInterpolateImageFunction() override = default;

  // Replaces all six interpolators with new ones, so nothing set on the previous objects carries
  // over.
  void AllocateInterpolator() override
  {
    for (unsigned int i = 0; i < 6; ++i)
    {
      m_BSplineInterpolators[i] = BSplineInterpolateFunctionType::New();
      m_BSplineInterpolators[i]->SetSplineOrder(m_SplineOrder);
      // Both arrays refer to the same object: the base class array for general use, the local one
      // under its B-spline type.
      this->m_Interpolators[i] = m_BSplineInterpolators[i];
    }
  }

private:
  // Order 1 is the linear B-spline.
  unsigned int m_SplineOrder = 1;
  typename BSplineInterpolateFunctionType::Pointer m_BSplineInterpolators[6];
};
} // namespace itk

#endif
