#ifndef ctkSliderWidget_h
#define ctkSliderWidget_h

#include "ctkWidgetsExport.h"

#include <QSlider>
#include <QWidget>
#include <QScopedPointer>

class ctkDoubleSlider;
class ctkDoubleSpinBox;
class ctkPopupWidget;
class ctkValueProxy;
class ctkSliderWidgetPrivate;

/// \brief A double slider and a spin box that show the same value.
///
/// With tracking off, dragging the slider reports valueIsChanging() and the
/// final value is reported by valueChanged() when the handle is released.
/// With popupSlider on, the slider lives in a popup that opens over the spin
/// box. Sibling slider widgets (same parent) can share their spin box width
/// and their decimals (synchronizeSiblings).
class CTKWIDGETS_EXPORT ctkSliderWidget : public QWidget
{
  Q_OBJECT
  Q_PROPERTY(int decimals READ decimals WRITE setDecimals NOTIFY decimalsChanged)
  Q_PROPERTY(double singleStep READ singleStep WRITE setSingleStep)
  Q_PROPERTY(double pageStep READ pageStep WRITE setPageStep)
  Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
  Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
  Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged USER true)
  Q_PROPERTY(QString prefix READ prefix WRITE setPrefix)
  Q_PROPERTY(QString suffix READ suffix WRITE setSuffix)
  Q_PROPERTY(double tickInterval READ tickInterval WRITE setTickInterval)
  Q_PROPERTY(QSlider::TickPosition tickPosition READ tickPosition WRITE setTickPosition)
  Q_PROPERTY(bool autoSpinBoxWidth READ isAutoSpinBoxWidth WRITE setAutoSpinBoxWidth)
  Q_PROPERTY(Qt::Alignment spinBoxAlignment READ spinBoxAlignment WRITE setSpinBoxAlignment)
  Q_PROPERTY(bool tracking READ hasTracking WRITE setTracking)
  Q_PROPERTY(bool spinBoxVisible READ isSpinBoxVisible WRITE setSpinBoxVisible)
  Q_PROPERTY(bool popupSlider READ hasPopupSlider WRITE setPopupSlider)
  Q_PROPERTY(bool invertedAppearance READ invertedAppearance WRITE setInvertedAppearance)
  Q_PROPERTY(bool invertedControls READ invertedControls WRITE setInvertedControls)
  Q_PROPERTY(SynchronizeSiblings synchronizeSiblings READ synchronizeSiblings WRITE setSynchronizeSiblings)
  Q_PROPERTY(QString handleToolTip READ handleToolTip WRITE setHandleToolTip)

public:
  enum SynchronizeSibling
  {
    NoSynchronize = 0x000,
    SynchronizeWidth = 0x001,
    SynchronizeDecimals = 0x002,
  };
  Q_DECLARE_FLAGS(SynchronizeSiblings, SynchronizeSibling)
  Q_FLAG(SynchronizeSiblings)

  explicit ctkSliderWidget(QWidget* parent = nullptr);
  ~ctkSliderWidget() override;

  double minimum() const;
  double maximum() const;
  double value() const;
  double singleStep() const;
  double pageStep() const;
  void setPageStep(double step);
  int decimals() const;
  QString prefix() const;
  void setPrefix(const QString& prefix);
  QString suffix() const;
  void setSuffix(const QString& suffix);
  double tickInterval() const;
  void setTickInterval(double tick);
  QSlider::TickPosition tickPosition() const;
  void setTickPosition(QSlider::TickPosition position);
  void setSpinBoxAlignment(Qt::Alignment alignment);
  Qt::Alignment spinBoxAlignment() const;
  void setTracking(bool enable);
  bool hasTracking() const;
  bool isAutoSpinBoxWidth() const;
  void setAutoSpinBoxWidth(bool autoWidth);
  bool isSpinBoxVisible() const;
  bool hasPopupSlider() const;
  void setPopupSlider(bool popup);
  bool invertedAppearance() const;
  void setInvertedAppearance(bool invertedAppearance);
  bool invertedControls() const;
  void setInvertedControls(bool invertedControls);
  SynchronizeSiblings synchronizeSiblings() const;
  void setSynchronizeSiblings(SynchronizeSiblings options);
  QString handleToolTip() const;
  void setHandleToolTip(const QString& toolTip);

  void setValueProxy(ctkValueProxy* proxy);
  ctkValueProxy* valueProxy() const;

  ctkDoubleSpinBox* spinBox();
  ctkDoubleSlider* slider();
  /// The popup holding the slider when popupSlider is on (null otherwise).
  ctkPopupWidget* popup() const;

  bool eventFilter(QObject* obj, QEvent* event) override;

public Q_SLOTS:
  /// Value and position back to zero (clamped to the range).
  void reset();
  void setValue(double value);
  virtual void setMinimum(double minimum);
  virtual void setMaximum(double maximum);
  virtual void setRange(double min, double max);
  void setSingleStep(double step);
  void setDecimals(int decimals);
  void setSpinBoxVisible(bool visible);

Q_SIGNALS:
  /// While the handle is dragged with tracking off, and on every change
  /// with tracking on.
  void valueIsChanging(double value);
  void valueChanged(double value);
  void decimalsChanged(int decimals);
  void rangeChanged(double min, double max);

protected Q_SLOTS:
  void startChanging();
  void stopChanging();
  void setSpinBoxValue(double sliderValue);
  void setSliderValue(double spinBoxValue);
  void onValueProxyAboutToBeModified();
  void onValueProxyModified();

protected:
  QScopedPointer<ctkSliderWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkSliderWidget)
  Q_DISABLE_COPY(ctkSliderWidget)
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ctkSliderWidget::SynchronizeSiblings)

#endif
