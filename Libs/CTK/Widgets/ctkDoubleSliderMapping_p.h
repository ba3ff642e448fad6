#ifndef ctkDoubleSliderMapping_p_h
#define ctkDoubleSliderMapping_p_h

#include "ctkValueProxy.h"

#include <QPointer>

/// \brief Where the double values of a slider sit on the integer positions
/// of the Qt slider inside it; shared by ctkDoubleSlider and
/// ctkDoubleRangeSlider.
///
/// The range [Minimum, Maximum] and the values are kept in value space.
/// Positions are counted in proxy space, where the user reads the values:
/// one position per single step, from the lower proxy bound. Without a proxy,
/// or with one that keeps the direction, position 0 is the minimum; under a
/// proxy that reverses the direction (negative coefficient) position 0 is
/// the maximum and the positions grow as the values shrink.
class ctkDoubleSliderMapping
{
public:
  double Minimum = 0.;
  double Maximum = 100.;
  double SingleStep = 1.;
  QPointer<ctkValueProxy> Proxy;

  double proxy(double value) const { return Proxy ? Proxy->proxyValueFromValue(value) : value; }
  double unproxy(double proxyValue) const { return Proxy ? Proxy->valueFromProxyValue(proxyValue) : proxyValue; }

  /// True when the proxy puts the maximum before the minimum.
  bool isReversed() const;
  /// Integer position of a value (in value space), 0 ... lastPosition().
  int toInt(double value) const;
  /// Value (in value space, within the range) of an integer position.
  double fromInt(int position) const;
  /// Integer position of the end of the range farthest from position 0.
  int lastPosition() const;
  /// A step is valid when it is positive, finite and leaves fewer positions
  /// than an int holds over the range.
  bool isValidStep(double step) const;
};

#endif
