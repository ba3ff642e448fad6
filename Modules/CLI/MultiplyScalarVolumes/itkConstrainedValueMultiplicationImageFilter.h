#ifndef itkConstrainedValueMultiplicationImageFilter_h
#define itkConstrainedValueMultiplicationImageFilter_h

#include <itkBinaryFunctorImageFilter.h>
#include <itkNumericTraits.h>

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
    if constexpr (std::is_integral<TInput1>::value && std::is_integral<TInput2>::value
      && std::is_integral<TOutput>::value && sizeof(TInput1) <= 4 && sizeof(TInput2) <= 4 && sizeof(TOutput) <= 4)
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
} // namespace Functor

/// Multiplies two images voxel by voxel, clamping every product to the
/// range of the output pixel type.
template <typename TInputImage1, typename TInputImage2, typename TOutputImage>
class ConstrainedValueMultiplicationImageFilter
  : public itk::BinaryFunctorImageFilter<TInputImage1, TInputImage2, TOutputImage,
      Functor::ConstrainedValueMultiplication<typename TInputImage1::PixelType,
        typename TInputImage2::PixelType, typename TOutputImage::PixelType>>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(ConstrainedValueMultiplicationImageFilter);

  using Self = ConstrainedValueMultiplicationImageFilter;
  using Superclass = itk::BinaryFunctorImageFilter<TInputImage1, TInputImage2, TOutputImage,
    Functor::ConstrainedValueMultiplication<typename TInputImage1::PixelType,
      typename TInputImage2::PixelType, typename TOutputImage::PixelType>>;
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
