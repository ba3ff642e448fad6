#ifndef itkExactIntegerArithmetic_h
#define itkExactIntegerArithmetic_h

// The constrained sum and difference of two voxels. The toolkit's
// constrained-value functors form them in double precision and limit them
// to the voxel type's range; for integer voxels of up to 32 bits double
// holds every such sum exactly, so a wider integer gives the same results
// without two conversions to double and one back for every voxel. Runs of
// voxels are computed several at a time with the same results.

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
    const Wide sum =
      Sign > 0 ? static_cast<Wide>(a) + static_cast<Wide>(b) : static_cast<Wide>(a) - static_cast<Wide>(b);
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

/// The toolkit's constrained sum (Sign 1) or difference (Sign -1) of two
/// floating-point voxels, as it forms it: in double precision, limited to
/// T's finite range (the sum first against the largest value, a NaN sum
/// giving it; the difference first against the lowest, a NaN difference
/// giving that), then rounded to T.
template <typename T, int Sign>
struct DoubleClampedSum
{
  bool operator==(const DoubleClampedSum&) const { return true; }
  bool operator!=(const DoubleClampedSum&) const { return false; }

  inline T operator()(const T& a, const T& b) const
  {
    const double largest = itk::NumericTraits<T>::max();
    const double lowest = itk::NumericTraits<T>::NonpositiveMin();
    if (Sign > 0)
    {
      const double sum = static_cast<double>(a) + static_cast<double>(b);
      const double limited = sum < largest ? sum : largest;
      return static_cast<T>(limited > lowest ? limited : lowest);
    }
    const double difference = static_cast<double>(a) - static_cast<double>(b);
    const double limited = difference > lowest ? difference : lowest;
    return static_cast<T>(limited < largest ? limited : largest);
  }
};

#if defined(__SSE2__)
/// Applies op to the leading voxels of a floating-point run two at a time,
/// in double precision: op takes and gives two doubles in an __m128d. Gives
/// the number of voxels done; the caller does the rest.
template <typename T, typename Op>
inline std::size_t ApplyInDoublePairs(const T* a, const T* b, T* out, std::size_t count, Op op)
{
  static_assert(std::is_floating_point<T>::value, "floating-point voxels only");
  std::size_t i = 0;
  for (; i + 2 <= count; i += 2)
  {
    __m128d x;
    __m128d y;
    if constexpr (std::is_same<T, float>::value)
    {
      x = _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + i))));
      y = _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + i))));
    }
    else
    {
      x = _mm_loadu_pd(a + i);
      y = _mm_loadu_pd(b + i);
    }
    const __m128d result = op(x, y);
    if constexpr (std::is_same<T, float>::value)
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_castps_si128(_mm_cvtpd_ps(result)));
    else
      _mm_storeu_pd(out + i, result);
  }
  return i;
}
#endif

/// A run of DoubleClampedSum: two voxels at a time in double precision with
/// the same comparisons (a NaN compares as the scalar form does), the rest
/// one at a time.
template <typename T, int Sign>
inline void ApplyToRun(const DoubleClampedSum<T, Sign>& functor, const T* a, const T* b, T* out, std::size_t count)
{
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128d largest = _mm_set1_pd(itk::NumericTraits<T>::max());
  const __m128d lowest = _mm_set1_pd(itk::NumericTraits<T>::NonpositiveMin());
  // _mm_min_pd(v, m) is v < m ? v : m and _mm_max_pd(v, m) is v > m ? v : m.
  i = ApplyInDoublePairs(a, b, out, count, [&](__m128d x, __m128d y) {
    return Sign > 0 ? _mm_max_pd(_mm_min_pd(_mm_add_pd(x, y), largest), lowest)
                    : _mm_min_pd(_mm_max_pd(_mm_sub_pd(x, y), lowest), largest);
  });
#endif
  for (; i < count; ++i)
  {
    out[i] = functor(a[i], b[i]);
  }
}

/// The constrained sum (Sign 1) or difference (Sign -1) of two voxels of T:
/// exact integers up to 32 bits, the toolkit's double-precision forms for
/// floating point (DoubleClampedSum) and 64-bit integers (its own functors).
template <typename T, int Sign>
using ConstrainedSum =
  std::conditional_t<std::is_integral<T>::value && sizeof(T) <= sizeof(int), ExactClampedSum<T, Sign>,
    std::conditional_t<std::is_floating_point<T>::value, DoubleClampedSum<T, Sign>,
      std::conditional_t<(Sign > 0), itk::Functor::ConstrainedValueAddition<T, T, T>,
        itk::Functor::ConstrainedValueDifference<T, T, T>>>>;
} // namespace Functor
} // namespace tarnel_itk

#endif
