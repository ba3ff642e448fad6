#ifndef itkRoundingLinearInterpolateImageFunction_h
#define itkRoundingLinearInterpolateImageFunction_h

// Linear interpolation for volumes of integer voxels, rounded to the nearest
// integer: the values of a RoundingInterpolateImageFunction over a linear
// interpolator (itkRoundingInterpolateImageFunction.h), without its second
// virtual call per voxel (the linear interpolation is inlined here).

#include <itkLinearInterpolateImageFunction.h>

#include <cmath>

namespace tarnel_itk
{
template <typename TImage, typename TCoordRep = double>
class RoundingLinearInterpolateImageFunction : public itk::LinearInterpolateImageFunction<TImage, TCoordRep>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(RoundingLinearInterpolateImageFunction);
  using Self = RoundingLinearInterpolateImageFunction;
  using Superclass = itk::LinearInterpolateImageFunction<TImage, TCoordRep>;
  using Pointer = itk::SmartPointer<Self>;
  using ConstPointer = itk::SmartPointer<const Self>;
  itkNewMacro(Self);
  itkTypeMacro(RoundingLinearInterpolateImageFunction, LinearInterpolateImageFunction);

  using typename Superclass::ContinuousIndexType;
  using typename Superclass::OutputType;

  OutputType EvaluateAtContinuousIndex(const ContinuousIndexType& index) const override
  {
    return std::round(Superclass::EvaluateAtContinuousIndex(index));
  }

protected:
  RoundingLinearInterpolateImageFunction() = default;
  ~RoundingLinearInterpolateImageFunction() override = default;
};
} // namespace tarnel_itk

#endif
