/*
 * Declares a two-handle slider widget whose public side speaks doubles, while its protected slots
 * take the integer positions of the slider inside. Each handle has a value and a position, and
 * each of these four has its own change signal; two further signals carry both values or both
 * positions at once. The state sits behind d_ptr, so the header shows none of its data.
 */
#ifndef ctkDoubleRangeSlider_h
#define ctkDoubleRangeSlider_h

#include "ctkWidgetsExport.h"

#include <QSlider>
#include <QWidget>
#include <QScopedPointer>

// Forward declarations are enough here because the header names these types through pointers
// alone. Code that calls into the result of slider() or valueProxy() has to include their own
// headers.
class ctkRangeSlider;
class ctkValueProxy;
class ctkDoubleRangeSliderPrivate;

/// \brief A two-handle slider over double values.
///
/// It drives an integer ctkRangeSlider whose positions are steps of
/// singleStep from the minimum; the double values are kept exactly.
class CTKWIDGETS_EXPORT ctkDoubleRangeSlider : public QWidget
{
  Q_OBJECT
  Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
  Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
  Q_PROPERTY(double singleStep READ singleStep WRITE setSingleStep)
  Q_PROPERTY(double minimumValue READ minimumValue WRITE setMinimumValue NOTIFY minimumValueChanged)
  Q_PROPERTY(double maximumValue READ maximumValue WRITE setMaximumValue NOTIFY maximumValueChanged)
  Q_PROPERTY(double minimumPosition READ minimumPosition WRITE setMinimumPosition NOTIFY minimumPositionChanged)
  Q_PROPERTY(double maximumPosition READ maximumPosition WRITE setMaximumPosition NOTIFY maximumPositionChanged)
  Q_PROPERTY(bool tracking READ hasTracking WRITE setTracking)
  Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation)
  Q_PROPERTY(double tickInterval READ tickInterval WRITE setTickInterval)
  Q_PROPERTY(QSlider::TickPosition tickPosition READ tickPosition WRITE setTickPosition)
  Q_PROPERTY(bool symmetricMoves READ symmetricMoves WRITE setSymmetricMoves)

public:
  explicit ctkDoubleRangeSlider(Qt::Orientation o, QWidget* parent = nullptr);
  explicit ctkDoubleRangeSlider(QWidget* parent = nullptr);
  // Must be defined where ctkDoubleRangeSliderPrivate is a complete type, since QScopedPointer
  // deletes the object there and does not compile against an incomplete one.
  ~ctkDoubleRangeSlider() override;

  void setSingleStep(double ss);
  double singleStep() const;
  bool isValidStep(double step) const;
  void setTickInterval(double ti);
  double tickInterval() const;
  void setTickPosition(QSlider::TickPosition position);
  QSlider::TickPosition tickPosition() const;
  double minimum() const;
  void setMinimum(double min);
  double maximum() const;
  void setMaximum(double max);
  void setRange(double min, double max);
  double minimumValue() const;
  double maximumValue() const;
  double minimumPosition() const;
  void setMinimumPosition(double minPos);
  double maximumPosition() const;
  void setMaximumPosition(double maxPos);
  void setPositions(double minPos, double maxPos);
  void setTracking(bool enable);
  bool hasTracking() const;
  void triggerAction(QAbstractSlider::SliderAction action);
  Qt::Orientation orientation() const;
  void setOrientation(Qt::Orientation orientation);
  bool symmetricMoves() const;
  void setSymmetricMoves(bool symmetry);
  bool isSliderDown() const;

  /// The integer slider inside.
  ctkRangeSlider* slider() const;
  /// Replaces the integer slider (e.g. by a subclass); takes ownership.
  void setSlider(ctkRangeSlider* slider);

  void setValueProxy(ctkValueProxy* proxy);
  ctkValueProxy* valueProxy() const;

Q_SIGNALS:
  void minimumValueChanged(double minVal);
  void maximumValueChanged(double maxVal);
  void valuesChanged(double minVal, double maxVal);
  void minimumPositionChanged(double minPos);
  void maximumPositionChanged(double maxPos);
  void positionsChanged(double minPos, double maxPos);
  void sliderPressed();
  void sliderReleased();
  void rangeChanged(double min, double max);

public Q_SLOTS:
  // Being slots with double arguments, these can be connected straight to the matching signals of
  // another range slider, for example valuesChanged to setValues.
  void setMinimumValue(double minVal);
  void setMaximumValue(double maxVal);
  void setValues(double minVal, double maxVal);

protected Q_SLOTS:
  // The int arguments are step counts, not values, so they have to be mapped back to doubles
  // before they can go out through the signals above.
  void onValuesChanged(int min, int max);
  void onMinPosChanged(int value);
  void onMaxPosChanged(int value);
  void onPositionsChanged(int min, int max);
  void onValueProxyModified();

protected:
  // Q_DECLARE_PRIVATE below looks for a member of exactly this name, so it can't be renamed alone.
  QScopedPointer<ctkDoubleRangeSliderPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkDoubleRangeSlider)
  Q_DISABLE_COPY(ctkDoubleRangeSlider)
};

#endif
