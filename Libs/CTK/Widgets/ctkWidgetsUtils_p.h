#ifndef ctkWidgetsUtils_p_h
#define ctkWidgetsUtils_p_h

// Small numeric helpers shared by the value widgets of this library.
// They are internal: not exported, not part of the public interface.

#include <QtGlobal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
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

/// Number of decimals needed to show value without losing significant
/// digits; defaultDecimals when the value does not terminate within the
/// precision of a double (e.g. 1/3), or 0 for non-finite values.
inline int significantDecimals(double value, int defaultDecimals = -1)
{
  if (!std::isfinite(value) || value == 0.)
  {
    return 0;
  }
  // The shortest form with 15 significant digits, e.g. "0.125", "1e-20".
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), "%.15g", std::fabs(value));
  const std::string text(buffer);
  const std::string::size_type e = text.find('e');
  const std::string mantissa = text.substr(0, e);
  const int exponent = e == std::string::npos ? 0 : std::atoi(text.c_str() + e + 1);
  const std::string::size_type point = mantissa.find('.');
  const int mantissaDecimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  int digits = 0;
  bool leading = true;
  for (const char c : mantissa)
  {
    if (c >= '0' && c <= '9' && !(leading && c == '0'))
    {
      leading = false;
      ++digits;
    }
  }
  if (digits >= 15)
  {
    // All digits used: the decimals do not terminate.
    return defaultDecimals < 0 ? qMax(0, mantissaDecimals - exponent) : defaultDecimals;
  }
  return qMax(0, mantissaDecimals - exponent);
}

/// Compares two doubles up to the given number of decimals.
inline bool fuzzyEqual(double a, double b, int decimals)
{
  return roundToDecimals(a, decimals) == roundToDecimals(b, decimals);
}

} // namespace ctkWidgetsInternal

#endif
