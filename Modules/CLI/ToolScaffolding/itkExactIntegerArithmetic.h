#ifndef itkExactIntegerArithmetic_h
#define itkExactIntegerArithmetic_h

// The constrained sum and difference of two voxels, for integer voxels of
// up to 32 bits computed in a wider integer type: the toolkit's own
// constrained-value functors form them in double precision, which holds
// every such sum exactly, so the results are the same, without two
// conversions to double and one back for every voxel.

#include <itkNumericTraits.h>

#include <type_traits>

namespace tarnel_itk
{
namespace Functor
{
/// a + b (Sign 1) or a - b (Sign -1), limited to the range of T.
template <typename T, int Sign>
struct ExactClampedSum
{
  using Wide = std::conditional_t<(sizeof(T) < sizeof(int)), int, long long>;

  bool operator==(const ExactClampedSum&) const { return true; }
  bool operator!=(const ExactClampedSum&) const { return false; }

  inline T operator()(const T& a, const T& b) const
  {
    const Wide sum = Sign > 0 ? static_cast<Wide>(a) + static_cast<Wide>(b) : static_cast<Wide>(a) - static_cast<Wide>(b);
    const Wide lowest = static_cast<Wide>(itk::NumericTraits<T>::NonpositiveMin());
    const Wide largest = static_cast<Wide>(itk::NumericTraits<T>::max());
    return static_cast<T>(sum < lowest ? lowest : (sum > largest ? largest : sum));
  }
};
} // namespace Functor

/// Gives a constrained addition (Sign 1) or difference (Sign -1) filter the
/// exact integer functor when its voxels are integers of up to 32 bits; the
/// filter keeps its own functor for other voxel types.
template <int Sign, typename TFilter>
void UseExactIntegerArithmetic(TFilter* filter)
{
  using T = typename TFilter::OutputImageType::PixelType;
  if constexpr (std::is_integral<T>::value && sizeof(T) <= sizeof(int)
    && std::is_same<T, typename TFilter::Input1ImageType::PixelType>::value
    && std::is_same<T, typename TFilter::Input2ImageType::PixelType>::value)
  {
    filter->SetFunctor(Functor::ExactClampedSum<T, Sign>());
  }
}
} // namespace tarnel_itk

#endif
