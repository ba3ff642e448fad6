#ifndef itkRoundingInterpolateImageFunction_h
#define itkRoundingInterpolateImageFunction_h

// Interpolated values for volumes of integer voxels, rounded to the nearest
// integer. The resampling filter clamps an interpolated value to the voxel
// type and then truncates it, so that a linear interpolation that lands on
// 99.9999 at a grid point that coincides with an input voxel of 100 gives 99;
// rounded first, an identity resample gives back the input exactly.

#include <itkInterpolateImageFunction.h>
#include <itkNearestNeighborInterpolateImageFunction.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarnel_itk
{
template <typename TImage, typename TCoordRep = double>
class RoundingInterpolateImageFunction : public itk::InterpolateImageFunction<TImage, TCoordRep>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(RoundingInterpolateImageFunction);
  using Self = RoundingInterpolateImageFunction;
  using Superclass = itk::InterpolateImageFunction<TImage, TCoordRep>;
  using Pointer = itk::SmartPointer<Self>;
  using ConstPointer = itk::SmartPointer<const Self>;
  itkNewMacro(Self);
  itkTypeMacro(RoundingInterpolateImageFunction, InterpolateImageFunction);

  using typename Superclass::ContinuousIndexType;
  using typename Superclass::IndexType;
  using typename Superclass::InputImageType;
  using typename Superclass::OutputType;
  using typename Superclass::PointType;
  using typename Superclass::SizeType;

  /// The interpolator whose values are rounded.
  void SetInterpolator(Superclass* interpolator)
  {
    this->m_Interpolator = interpolator;
    this->Modified();
  }

  void SetInputImage(const InputImageType* image) override
  {
    Superclass::SetInputImage(image);
    this->m_Interpolator->SetInputImage(image);
  }
  SizeType GetRadius() const override { return this->m_Interpolator->GetRadius(); }
  OutputType Evaluate(const PointType& point) const override
  {
    return std::round(this->m_Interpolator->Evaluate(point));
  }
  OutputType EvaluateAtContinuousIndex(const ContinuousIndexType& index) const override
  {
    return std::round(this->m_Interpolator->EvaluateAtContinuousIndex(index));
  }
  OutputType EvaluateAtIndex(const IndexType& index) const override
  {
    return std::round(this->m_Interpolator->EvaluateAtIndex(index));
  }
  itk::ModifiedTimeType GetMTime() const override
  {
    return std::max(Superclass::GetMTime(), this->m_Interpolator->GetMTime());
  }

protected:
  RoundingInterpolateImageFunction()
    : m_Interpolator(itk::NearestNeighborInterpolateImageFunction<TImage, TCoordRep>::New().GetPointer())
  {
  }
  ~RoundingInterpolateImageFunction() override = default;

private:
  typename Superclass::Pointer m_Interpolator;
};

/// The interpolator for resampling into voxels of type TOutputPixel: for
/// integer voxels wrapped so that its values are rounded (nearest-neighbour
/// values need no rounding), otherwise itself.
template <typename TOutputPixel, typename TImage, typename TCoordRep>
typename itk::InterpolateImageFunction<TImage, TCoordRep>::Pointer RoundedForIntegerVoxels(
  itk::InterpolateImageFunction<TImage, TCoordRep>* interpolator)
{
  if constexpr (std::numeric_limits<TOutputPixel>::is_integer)
  {
    using NearestType = itk::NearestNeighborInterpolateImageFunction<TImage, TCoordRep>;
    if (interpolator && !dynamic_cast<NearestType*>(interpolator))
    {
      auto rounding = RoundingInterpolateImageFunction<TImage, TCoordRep>::New();
      rounding->SetInterpolator(interpolator);
      return rounding.GetPointer();
    }
  }
  return interpolator;
}
} // namespace tarnel_itk

#endif
