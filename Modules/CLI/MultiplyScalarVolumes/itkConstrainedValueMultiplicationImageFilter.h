#ifndef itkConstrainedValueMultiplicationImageFilter_h
#define itkConstrainedValueMultiplicationImageFilter_h

#include "itkExactIntegerArithmetic.h"

#include <itkBinaryFunctorImageFilter.h>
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
/// The product of two voxels, formed in double precision and limited to the
/// output type's range (a NaN product gives the largest value). Integer
/// voxels of up to 32 bits are multiplied in a 64-bit integer instead, which
/// gives the same results: the product is exact there, and in double it is
/// exact or so far beyond the output's range that it is limited anyway.
template <typename TInput1, typename TInput2, typename TOutput>
class ConstrainedValueMultiplication
{
public:
  bool operator==(const ConstrainedValueMultiplication&) const { return true; }
  bool operator!=(const ConstrainedValueMultiplication&) const { return false; }

  inline TOutput operator()(const TInput1& A, const TInput2& B) const
  {
    if constexpr (std::is_integral<TInput1>::value && std::is_integral<TInput2>::value &&
                  std::is_integral<TOutput>::value && sizeof(TInput1) <= 4 && sizeof(TInput2) <= 4 &&
                  sizeof(TOutput) <= 4)
    {
      const long long product = static_cast<long long>(A) * static_cast<long long>(B);
      const long long lowest = itk::NumericTraits<TOutput>::NonpositiveMin();
      const long long largest = itk::NumericTraits<TOutput>::max();
      return static_cast<TOutput>(product < lowest ? lowest : (product > largest ? largest : product));
    }
    const double product = static_cast<double>(A) * static_cast<double>(B);
    const TOutput largest = itk::NumericTraits<TOutput>::max();
    const TOutput lowest = itk::NumericTraits<TOutput>::NonpositiveMin();
    // Compared in double: the largest 64-bit integer rounds up to 2^63, so
    // a product at or above it must give the exact largest value.
    if (!(product < static_cast<double>(largest)))
    {
      return largest;
    }
    if (!(product > static_cast<double>(lowest)))
    {
      return lowest;
    }
    return static_cast<TOutput>(product);
  }
};

/// A run of constrained products. For 8 and 16-bit signed voxels the
/// processor forms the exact products of sixteen bytes of voxels at a time
/// and packs them back with saturation, which is the same limit to the
/// range; floating-point voxels go two at a time in double precision with
/// the same comparisons (a NaN product giving the largest value); the rest
/// of the run, and other types, one voxel at a time.
template <typename T>
inline void ApplyToRun(const ConstrainedValueMultiplication<T, T, T>& functor, const T* a, const T* b, T* out,
  std::size_t count)
{
  std::size_t i = 0;
#if defined(__SSE2__)
  if constexpr (std::is_integral<T>::value && std::is_signed<T>::value && sizeof(T) == 2)
  {
    for (; i + 8 <= count; i += 8)
    {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
      const __m128i low = _mm_mullo_epi16(x, y);
      const __m128i high = _mm_mulhi_epi16(x, y);
      const __m128i products = _mm_packs_epi32(_mm_unpacklo_epi16(low, high), _mm_unpackhi_epi16(low, high));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), products);
    }
  }
  else if constexpr (std::is_integral<T>::value && std::is_signed<T>::value && sizeof(T) == 1)
  {
    for (; i + 16 <= count; i += 16)
    {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
      // Sign-extended to 16 bits, where every product of two 8-bit values fits.
      const __m128i lowProducts =
        _mm_mullo_epi16(_mm_srai_epi16(_mm_unpacklo_epi8(x, x), 8), _mm_srai_epi16(_mm_unpacklo_epi8(y, y), 8));
      const __m128i highProducts =
        _mm_mullo_epi16(_mm_srai_epi16(_mm_unpackhi_epi8(x, x), 8), _mm_srai_epi16(_mm_unpackhi_epi8(y, y), 8));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi16(lowProducts, highProducts));
    }
  }
  else if constexpr (std::is_floating_point<T>::value)
  {
    const __m128d largest = _mm_set1_pd(itk::NumericTraits<T>::max());
    const __m128d lowest = _mm_set1_pd(itk::NumericTraits<T>::NonpositiveMin());
    // _mm_min_pd(p, m) is p < m ? p : m, so a NaN product gives m.
    i = ApplyInDoublePairs(a, b, out, count,
      [&](__m128d x, __m128d y) { return _mm_max_pd(_mm_min_pd(_mm_mul_pd(x, y), largest), lowest); });
  }
#endif
  for (; i < count; ++i)
  {
    out[i] = functor(a[i], b[i]);
  }
}
} // namespace Functor

/// Multiplies two images voxel by voxel, clamping every product to the
/// range of the output pixel type.
template <typename TInputImage1, typename TInputImage2, typename TOutputImage>
class ConstrainedValueMultiplicationImageFilter
  : public itk::BinaryFunctorImageFilter<TInputImage1, TInputImage2, TOutputImage,
      Functor::ConstrainedValueMultiplication<typename TInputImage1::PixelType, typename TInputImage2::PixelType,
        typename TOutputImage::PixelType>>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(ConstrainedValueMultiplicationImageFilter);

  using Self = ConstrainedValueMultiplicationImageFilter;
  using Superclass = itk::BinaryFunctorImageFilter<TInputImage1, TInputImage2, TOutputImage,
    Functor::ConstrainedValueMultiplication<typename TInputImage1::PixelType, typename TInputImage2::PixelType,
      typename TOutputImage::PixelType>>;
  using Pointer = itk::SmartPointer<Self>;
  using ConstPointer = itk::SmartPointer<const Self>;

  itkNewMacro(Self);
  itkTypeMacro(ConstrainedValueMultiplicationImageFilter, BinaryFunctorImageFilter);

protected:
  ConstrainedValueMultiplicationImageFilter() = default;
  ~ConstrainedValueMultiplicationImageFilter() override = default;
};
} // namespace tarnel_itk

#endif
