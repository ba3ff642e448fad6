/*
 * Declares a slider widget with a double interface around an integer QSlider. Values enter through
 * setValue() or the range setters, are clamped, and reach the inner slider as step counts; its int
 * signals arrive at the protected slots, which turn them back into doubles for the public signals.
 * A value and a handle position are kept apart, because the two differ during a drag without
 * tracking.
 */
#ifndef ctkDoubleSlider_h
#define ctkDoubleSlider_h

#include "ctkWidgetsExport.h"

#include <QSlider>
#include <QWidget>
#include <QScopedPointer>

class ctkValueProxy;
class ctkDoubleSliderPrivate;

/// \brief A slider over double values.
///
/// It wraps an integer QSlider whose positions are steps of singleStep from
/// the minimum; the double value itself is kept exactly (not only at step
/// positions).
class CTKWIDGETS_EXPORT ctkDoubleSlider : public QWidget
{
  Q_OBJECT
  Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged USER true)
  Q_PROPERTY(double sliderPosition READ sliderPosition WRITE setSliderPosition NOTIFY sliderMoved)
  Q_PROPERTY(double singleStep READ singleStep WRITE setSingleStep)
  Q_PROPERTY(double pageStep READ pageStep WRITE setPageStep)
  Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
  Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
  Q_PROPERTY(double tickInterval READ tickInterval WRITE setTickInterval)
  Q_PROPERTY(QSlider::TickPosition tickPosition READ tickPosition WRITE setTickPosition)
  Q_PROPERTY(bool tracking READ hasTracking WRITE setTracking)
  Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation)
  Q_PROPERTY(QString handleToolTip READ handleToolTip WRITE setHandleToolTip)
  Q_PROPERTY(bool invertedAppearance READ invertedAppearance WRITE setInvertedAppearance)
  Q_PROPERTY(bool invertedControls READ invertedControls WRITE setInvertedControls)

public:
  explicit ctkDoubleSlider(QWidget* parent = nullptr);
  explicit ctkDoubleSlider(Qt::Orientation orientation, QWidget* parent = nullptr);
  ~ctkDoubleSlider() override;

  void setMinimum(double min);
  double minimum() const;
  void setMaximum(double max);
  double maximum() const;
  void setRange(double min, double max);
  double value() const;
  /// A positive step; a zero or negative step is refused.
  void setSingleStep(double step);
  double singleStep() const;
  // Also depends on the current range, since a tiny step over a wide range would need more
  // positions than an int can count.
  bool isValidStep(double step) const;
  void setPageStep(double step);
  double pageStep() const;
  void setTickInterval(double ti);
  double tickInterval() const;
  void setTickPosition(QSlider::TickPosition position);
  QSlider::TickPosition tickPosition() const;
  double sliderPosition() const;
  // Clamps the position; the value follows at once unless the handle is held with tracking off.
  void setSliderPosition(double position);
  void setTracking(bool enable);
  bool hasTracking() const;
  void triggerAction(QAbstractSlider::SliderAction action);
  Qt::Orientation orientation() const;
  bool invertedAppearance() const;
  void setInvertedAppearance(bool inverted);
  bool invertedControls() const;
  void setInvertedControls(bool inverted);
  bool isSliderDown() const;
  /// Tool tip shown while the handle is dragged; "%1" is replaced by the value.
  QString handleToolTip() const;
  void setHandleToolTip(const QString& toolTip);

  // Remains owned by this widget. Its range, single step and page step are overwritten whenever
  // the double range, a step or the proxy changes, so set those here instead.
  QSlider* slider() const;

  // Doesn't take ownership. Null removes the proxy, and one that is destroyed drops out by itself.
  void setValueProxy(ctkValueProxy* proxy);
  ctkValueProxy* valueProxy() const;

  // Sees the events of the inner slider, which is where a tool tip request arrives.
  bool eventFilter(QObject* watched, QEvent* event) override;

public Q_SLOTS:
  // Clamps to the range and ignores NaN with a warning; a value between two steps is kept as
  // given.
  void setValue(double value);
  void setOrientation(Qt::Orientation orientation);

Q_SIGNALS:
  void valueChanged(double value);
  // Follows the handle during a drag, also with tracking off, when valueChanged() waits for the
  // release.
  void sliderMoved(double position);
  void sliderPressed();
  void sliderReleased();
  // Sent when a bound really changed, ahead of the valueChanged() that a clamped value causes.
  void rangeChanged(double min, double max);

protected Q_SLOTS:
  void onValueChanged(int value);
  void onSliderMoved(int position);
  void onRangeChanged(int min, int max);
  void onValueProxyModified();

protected:
  QScopedPointer<ctkDoubleSliderPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkDoubleSlider)
  Q_DISABLE_COPY(ctkDoubleSlider)
};

#endif
