/*
 * Declares a widget that edits a minimum and a maximum value with a slider and two spin boxes.
 * Callers use the public setters and listen to the value signals, while the protected slots take
 * what the inner slider reports and decide when to pass it on. The state sits in a private class
 * behind d_ptr, so changes to it do not affect code that includes this header.
 */
#ifndef ctkRangeWidget_h
#define ctkRangeWidget_h

#include "ctkWidgetsExport.h"

#include <QWidget>
#include <QScopedPointer>

// Forward declarations suffice because the types appear here only as pointers; code that calls
// into the slider or the boxes must include their own headers.
class ctkDoubleRangeSlider;
class ctkDoubleSpinBox;
class ctkValueProxy;
class ctkRangeWidgetPrivate;

/// \brief A two-handle slider between a spin box for the minimum value and
/// one for the maximum value.
class CTKWIDGETS_EXPORT ctkRangeWidget : public QWidget
{
  Q_OBJECT
  Q_PROPERTY(int decimals READ decimals WRITE setDecimals)
  Q_PROPERTY(double singleStep READ singleStep WRITE setSingleStep)
  Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
  Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
  Q_PROPERTY(double minimumValue READ minimumValue WRITE setMinimumValue NOTIFY minimumValueChanged)
  Q_PROPERTY(double maximumValue READ maximumValue WRITE setMaximumValue NOTIFY maximumValueChanged)
  Q_PROPERTY(QString prefix READ prefix WRITE setPrefix)
  Q_PROPERTY(QString suffix READ suffix WRITE setSuffix)
  Q_PROPERTY(double tickInterval READ tickInterval WRITE setTickInterval)
  Q_PROPERTY(bool autoSpinBoxWidth READ isAutoSpinBoxWidth WRITE setAutoSpinBoxWidth)
  Q_PROPERTY(Qt::Alignment spinBoxTextAlignment READ spinBoxTextAlignment WRITE setSpinBoxTextAlignment)
  Q_PROPERTY(Qt::Alignment spinBoxAlignment READ spinBoxAlignment WRITE setSpinBoxAlignment)
  Q_PROPERTY(bool tracking READ hasTracking WRITE setTracking)
  Q_PROPERTY(bool symmetricMoves READ symmetricMoves WRITE setSymmetricMoves)

public:
  explicit ctkRangeWidget(QWidget* parent = nullptr);
  ~ctkRangeWidget() override;

  double minimum() const;
  double maximum() const;
  // Raises the maximum too if it would otherwise lie below the new minimum.
  void setMinimum(double minimum);
  void setMaximum(double maximum);
  // Writes the minimum to element 0 and the maximum to element 1; the array must have room for
  // both.
  void range(double minimumAndMaximum[2]) const;
  // While a handle is dragged with tracking off, this and maximumValue() keep returning the values
  // from before the drag.
  double minimumValue() const;
  double maximumValue() const;
  void values(double& minValue, double& maxValue) const;
  double singleStep() const;
  // A step the slider does not accept is ignored with a warning.
  void setSingleStep(double step);
  int decimals() const;
  QString prefix() const;
  void setPrefix(const QString& prefix);
  QString suffix() const;
  void setSuffix(const QString& suffix);
  double tickInterval() const;
  void setTickInterval(double ti);
  void setSpinBoxAlignment(Qt::Alignment alignment);
  Qt::Alignment spinBoxAlignment() const;
  void setSpinBoxTextAlignment(Qt::Alignment alignment);
  Qt::Alignment spinBoxTextAlignment() const;
  // When off, the value signals wait until the slider is released.
  void setTracking(bool enable);
  bool hasTracking() const;
  void setAutoSpinBoxWidth(bool autoWidth);
  bool isAutoSpinBoxWidth() const;
  bool symmetricMoves() const;

  // The widget keeps ownership, and setSlider() deletes the slider returned here.
  ctkDoubleRangeSlider* slider() const;
  /// Replaces the slider (e.g. by a subclass); takes ownership.
  void setSlider(ctkDoubleRangeSlider* slider);
  ctkDoubleSpinBox* minimumSpinBox() const;
  ctkDoubleSpinBox* maximumSpinBox() const;

  // Passed on to the slider and both spin boxes; ownership stays with the caller.
  void setValueProxy(ctkValueProxy* proxy);
  ctkValueProxy* valueProxy() const;

public Q_SLOTS:
  /// Moving one handle moves the other the opposite way.
  virtual void setSymmetricMoves(bool symmetry);
  /// Both values back to the range bounds.
  void reset();
  void setDecimals(int decimals);
  void setMinimumValue(double value);
  void setMaximumValue(double value);
  void setValues(double minValue, double maxValue);
  // Virtual, and also called by setMinimum() and setMaximum(), so one override catches all three.
  virtual void setRange(double min, double max);

Q_SIGNALS:
  void minimumValueChanged(double value);
  // Follows the handle position during a drag, whether tracking is on or off.
  void minimumValueIsChanging(double value);
  void maximumValueChanged(double value);
  void maximumValueIsChanging(double value);
  // At the end of an untracked drag this comes before the single value signals, and only if at
  // least one value differs.
  void valuesChanged(double minValue, double maxValue);
  void rangeChanged(double min, double max);

protected Q_SLOTS:
  // Connected to the slider's press and release signals; with tracking on both return without
  // effect.
  void startChanging();
  void stopChanging();
  void changeMinimumValue(double value);
  void changeMaximumValue(double value);
  void changeValues(double newMinValue, double newMaxValue);
  void onSliderRangeChanged(double min, double max);
  void setMinimumToMaximumSpinBox(double minimum);
  void setMaximumToMinimumSpinBox(double maximum);

protected:
  // Watches the spin boxes for show events to keep their widths equal.
  bool eventFilter(QObject* obj, QEvent* event) override;

  QScopedPointer<ctkRangeWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkRangeWidget)
  Q_DISABLE_COPY(ctkRangeWidget)
};

#endif
