#ifndef itkExactIntegerArithmetic_h
#define itkExactIntegerArithmetic_h

// The constrained sum and difference of two voxels. The toolkit's
// constrained-value functors form them in double precision and limit them
// to the voxel type's range; for integer voxels of up to 32 bits double
// holds every such sum exactly, so a wider integer gives the same results
// without two conversions to double and one back for every voxel.

#include <itkConstrainedValueAdditionImageFilter.h>
#include <itkConstrainedValueDifferenceImageFilter.h>
#include <itkNumericTraits.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstddef>
#include <type_traits>

namespace tarnel_itk
{
namespace Functor
{
/// a + b (Sign 1) or a - b (Sign -1) in a wider integer, limited to the
/// range of T.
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

/// A run of constrained sums or differences. For 8 and 16-bit voxels these
/// are the processor's saturating additions and subtractions, sixteen bytes
/// at a time; the rest of the run, and wider voxels, one at a time.
template <typename T, int Sign>
inline void ApplyToRun(const ExactClampedSum<T, Sign>& functor, const T* a, const T* b, T* out, std::size_t count)
{
  std::size_t i = 0;
#if defined(__SSE2__)
  if constexpr (sizeof(T) <= 2)
  {
    constexpr std::size_t lanes = sizeof(__m128i) / sizeof(T);
    for (; i + lanes <= count; i += lanes)
    {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
      __m128i result;
      if constexpr (sizeof(T) == 1 && std::is_signed<T>::value)
        result = Sign > 0 ? _mm_adds_epi8(x, y) : _mm_subs_epi8(x, y);
      else if constexpr (sizeof(T) == 1)
        result = Sign > 0 ? _mm_adds_epu8(x, y) : _mm_subs_epu8(x, y);
      else if constexpr (std::is_signed<T>::value)
        result = Sign > 0 ? _mm_adds_epi16(x, y) : _mm_subs_epi16(x, y);
      else
        result = Sign > 0 ? _mm_adds_epu16(x, y) : _mm_subs_epu16(x, y);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), result);
    }
  }
#endif
  for (; i < count; ++i)
  {
    out[i] = functor(a[i], b[i]);
  }
}

/// The constrained sum (Sign 1) or difference (Sign -1) of two voxels of T:
/// exact integers up to 32 bits, the toolkit's double-precision functor for
/// 64-bit integers and floating point.
template <typename T, int Sign>
using ConstrainedSum = std::conditional_t<std::is_integral<T>::value && sizeof(T) <= sizeof(int),
  ExactClampedSum<T, Sign>,
  std::conditional_t<(Sign > 0), itk::Functor::ConstrainedValueAddition<T, T, T>,
    itk::Functor::ConstrainedValueDifference<T, T, T>>>;
} // namespace Functor
} // namespace tarnel_itk

#endif
