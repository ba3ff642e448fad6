#ifndef itkHeldConversion_h
#define itkHeldConversion_h

// Conversion of voxel values to a voxel type that cannot hold all of them.
// The toolkit's plain conversion is a C++ cast: it wraps an integer round
// (300 as unsigned char is 44, -1024 is 0) and is undefined for a floating
// value out of the type's range. A held value is the nearest value the type
// holds instead. Values within the range convert as the plain conversion
// does: integers lose their fraction.

#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

namespace tarnel_itk
{
/// Whether every value of TIn lies within the range of TOut. Long double
/// holds every 64-bit integer exactly, so the comparison is exact.
template <typename TIn, typename TOut>
constexpr bool RangeHolds()
{
  using Wide = long double;
  return static_cast<Wide>(std::numeric_limits<TIn>::lowest()) >=
           static_cast<Wide>(std::numeric_limits<TOut>::lowest()) &&
         static_cast<Wide>(std::numeric_limits<TIn>::max()) <= static_cast<Wide>(std::numeric_limits<TOut>::max());
}

/// \a value converted to TOut, held within the range of TOut. A NaN gives 0
/// for an integer type and stays NaN for a floating one.
template <typename TOut, typename TIn>
TOut HeldValue(TIn value)
{
  if constexpr (RangeHolds<TIn, TOut>())
  {
    return static_cast<TOut>(value);
  }
  else
  {
    using Wide = long double;
    Wide wide = static_cast<Wide>(value);
    if (std::isnan(wide))
    {
      return std::is_integral<TOut>::value ? TOut(0) : static_cast<TOut>(value);
    }
    if (std::is_integral<TOut>::value)
    {
      wide = std::trunc(wide);
    }
    if (wide < static_cast<Wide>(std::numeric_limits<TOut>::lowest()))
    {
      return std::numeric_limits<TOut>::lowest();
    }
    if (wide > static_cast<Wide>(std::numeric_limits<TOut>::max()))
    {
      return std::numeric_limits<TOut>::max();
    }
    return static_cast<TOut>(value);
  }
}

/// The lowest and largest values of TIn whose plain conversion to TOut
/// stays within TOut's range: the bounds to hold TIn values in before that
/// conversion. For a floating TIn the largest integer of TOut may not be a
/// TIn value (2147483647 as float is 2147483648); the bound is then the
/// TIn value just below it.
template <typename TIn, typename TOut>
std::pair<TIn, TIn> HeldBounds()
{
  using Wide = long double;
  const Wide lowestOut = static_cast<Wide>(std::numeric_limits<TOut>::lowest());
  const Wide largestOut = static_cast<Wide>(std::numeric_limits<TOut>::max());
  TIn lowest = std::numeric_limits<TIn>::lowest();
  TIn largest = std::numeric_limits<TIn>::max();
  if (static_cast<Wide>(lowest) < lowestOut)
  {
    lowest = static_cast<TIn>(std::numeric_limits<TOut>::lowest());
    if constexpr (std::is_floating_point<TIn>::value)
    {
      if (static_cast<Wide>(lowest) < lowestOut)
      {
        lowest = std::nextafter(lowest, TIn(0));
      }
    }
  }
  if (static_cast<Wide>(largest) > largestOut)
  {
    largest = static_cast<TIn>(std::numeric_limits<TOut>::max());
    if constexpr (std::is_floating_point<TIn>::value)
    {
      if (static_cast<Wide>(largest) > largestOut)
      {
        largest = std::nextafter(largest, TIn(0));
      }
    }
  }
  return { lowest, largest };
}
} // namespace tarnel_itk

#endif
