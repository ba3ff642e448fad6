#ifndef itkHalfOffsetLinearInterpolateImageFunction_h
#define itkHalfOffsetLinearInterpolateImageFunction_h

// Linear interpolation for a resampling filter that writes integer voxels,
// giving the rounded values of a RoundingInterpolateImageFunction over a
// linear interpolator (itkRoundingInterpolateImageFunction.h) at the cost of
// one addition per voxel instead of a rounding (a tenth of the resampling's
// time).
//
// The filter clamps an interpolated value to the voxel type and truncates it
// towards zero. This interpolator adds the largest double below one half,
// with the value's sign: the sum (rounded to the nearest double) passes the
// next integer away from zero exactly when the value's fraction is a half or
// more, so the filter's truncation gives std::round of the interpolated
// value, and the clamping the same as for the rounded value (an interpolated
// value never lies beyond the voxel type's range). Only for such a filter:
// the values themselves are not rounded.

#include <itkLinearInterpolateImageFunction.h>

#include <cmath>

namespace tarnel_itk
{
/// \a value plus just under one half away from zero: its truncation towards
/// zero is std::round(value), for every finite double.
inline double OffsetForTruncation(double value)
{
  return value + std::copysign(0.49999999999999994, value);
}

template <typename TImage, typename TCoordRep = double>
class HalfOffsetLinearInterpolateImageFunction : public itk::LinearInterpolateImageFunction<TImage, TCoordRep>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(HalfOffsetLinearInterpolateImageFunction);
  using Self = HalfOffsetLinearInterpolateImageFunction;
  using Superclass = itk::LinearInterpolateImageFunction<TImage, TCoordRep>;
  using Pointer = itk::SmartPointer<Self>;
  using ConstPointer = itk::SmartPointer<const Self>;
  itkNewMacro(Self);
  itkTypeMacro(HalfOffsetLinearInterpolateImageFunction, LinearInterpolateImageFunction);

  using typename Superclass::ContinuousIndexType;
  using typename Superclass::OutputType;

  OutputType EvaluateAtContinuousIndex(const ContinuousIndexType& index) const override
  {
    return OffsetForTruncation(Superclass::EvaluateAtContinuousIndex(index));
  }

protected:
  HalfOffsetLinearInterpolateImageFunction() = default;
  ~HalfOffsetLinearInterpolateImageFunction() override = default;
};
} // namespace tarnel_itk

#endif
