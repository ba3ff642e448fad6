/*
 * Turns values into integer positions by counting single steps from the lower proxy bound, and
 * turns positions back the same way, held inside the range.
 */
#include "ctkDoubleSliderMapping_p.h"

#include <QtGlobal>

#include <climits>
#include <cmath>

bool ctkDoubleSliderMapping::isReversed() const
{
  return proxy(Maximum) < proxy(Minimum);
}

int ctkDoubleSliderMapping::toInt(double value) const
{
  const double lo = qMin(proxy(Minimum), proxy(Maximum));
  const double steps = std::round((proxy(value) - lo) / SingleStep);
  return static_cast<int>(qBound(0., steps, static_cast<double>(INT_MAX)));
}

double ctkDoubleSliderMapping::fromInt(int position) const
{
  const double lo = qMin(proxy(Minimum), proxy(Maximum));
  const double hi = qMax(proxy(Minimum), proxy(Maximum));
  // The cap matters when the step doesn't divide the range: 0 to 10 by 4 ends at position 3, where
  // 12 becomes 10.
  const double proxyValue = qMin(hi, lo + position * SingleStep);
  return qBound(Minimum, unproxy(proxyValue), Maximum);
}

int ctkDoubleSliderMapping::lastPosition() const
{
  return toInt(isReversed() ? Minimum : Maximum);
}

bool ctkDoubleSliderMapping::isValidStep(double step) const
{
  // Written as a negation so that NaN is refused too.
  if (!(step > 0.) || std::isinf(step))
  {
    return false;
  }
  return std::fabs(proxy(Maximum) - proxy(Minimum)) / step < static_cast<double>(INT_MAX);
}
