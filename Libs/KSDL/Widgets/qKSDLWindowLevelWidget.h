#ifndef qKSDLWindowLevelWidget_h
#define qKSDLWindowLevelWidget_h

#include "qKSDLVolumeWidget.h"

class qKSDLWindowLevelWidgetPrivate;

/// \brief Editor of the window and level of a scalar volume's display node
/// (or, equivalently, the minimum and maximum of the window) and of its
/// automatic window/level flag.
///
/// A change of the window or level switches "Auto" to "Manual". The range
/// of the editor grows to take the window in.
class QKSDLWIDGETS_EXPORT qKSDLWindowLevelWidget : public qKSDLVolumeWidget
{
  Q_OBJECT
  Q_PROPERTY(ControlMode autoWindowLevel READ autoWindowLevel WRITE setAutoWindowLevel)
  Q_PROPERTY(double window READ window WRITE setWindow)
  Q_PROPERTY(double level READ level WRITE setLevel)
  Q_PROPERTY(double minimumValue READ minimumValue WRITE setMinimumValue)
  Q_PROPERTY(double maximumValue READ maximumValue WRITE setMaximumValue)
  Q_PROPERTY(double minimumBound READ minimumBound WRITE setMinimumBound)
  Q_PROPERTY(double maximumBound READ maximumBound WRITE setMaximumBound)

public:
  typedef qKSDLVolumeWidget Superclass;

  enum ControlMode
  {
    Auto = 0,
    Manual = 1,
    ManualMinMax = 2
  };
  Q_ENUM(ControlMode)

  explicit qKSDLWindowLevelWidget(QWidget* parent = nullptr);
  ~qKSDLWindowLevelWidget() override;

  /// The mode shown; Manual when the combo box has no valid item.
  ControlMode autoWindowLevel() const;
  double window() const;
  double level() const;
  double minimumValue() const;
  double maximumValue() const;
  double minimumBound() const;
  double maximumBound() const;

public Q_SLOTS:
  /// Values outside 0..2 are ignored.
  void setAutoWindowLevel(ControlMode autoWindowLevel);
  void setAutoWindowLevel(int autoWindowLevel);
  void setWindowLevel(double window, double level);
  void setWindow(double window);
  void setLevel(double level);
  void setMinMaxRangeValue(double min, double max);
  void setMinimumValue(double min);
  void setMaximumValue(double max);
  void setMinimumBound(double min);
  void setMaximumBound(double max);
  void setMinMaxBounds(double min, double max);

Q_SIGNALS:
  void windowLevelValuesChanged(double window, double level);
  void autoWindowLevelValueChanged(qKSDLWindowLevelWidget::ControlMode value);

protected Q_SLOTS:
  void updateWidgetFromKSDLVolumeNode() override;
  void updateWidgetFromKSDLDisplayNode() override;

private:
  Q_DECLARE_PRIVATE(qKSDLWindowLevelWidget);
  Q_DISABLE_COPY(qKSDLWindowLevelWidget);
};

#endif
