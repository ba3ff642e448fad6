#ifndef ctkWidgetsUtils_p_h
#define ctkWidgetsUtils_p_h

// Small numeric helpers shared by the value widgets of this library.
// They are internal: not exported, not part of the public interface.

#include <QtGlobal>
#include <cmath>
#include <limits>

namespace ctkWidgetsInternal
{

/// Largest number of decimals a value widget displays.
constexpr int MaximumDecimals = 64;

/// Rounds value to the given number of decimals (half away from zero).
inline double roundToDecimals(double value, int decimals)
{
  if (!std::isfinite(value) || decimals > 15)
  {
    return value;
  }
  const double factor = std::pow(10.0, decimals);
  const double scaled = value * factor;
  if (std::fabs(scaled) > 1e15)
  {
    return value;
  }
  return std::round(scaled) / factor;
}

} // namespace ctkWidgetsInternal

#endif
