#ifndef qKSDLVolumeThresholdWidget_h
#define qKSDLVolumeThresholdWidget_h

#include "qKSDLVolumeWidget.h"

class qKSDLVolumeThresholdWidgetPrivate;

/// \brief Editor of the threshold of a scalar volume's display node (lower
/// and upper value) and of whether it is applied and computed automatically.
///
/// Moving the threshold switches "Auto" or "Off" to "Manual"; choosing
/// "Manual" for a volume without threshold starts from its scalar range.
class QKSDLWIDGETS_EXPORT qKSDLVolumeThresholdWidget : public qKSDLVolumeWidget
{
  Q_OBJECT
  Q_PROPERTY(int autoThreshold READ autoThreshold WRITE setAutoThreshold)
  Q_PROPERTY(double lowerThreshold READ lowerThreshold WRITE setLowerThreshold)
  Q_PROPERTY(double upperThreshold READ upperThreshold WRITE setUpperThreshold)
  Q_PROPERTY(double lowerThresholdBound READ lowerThresholdBound WRITE setLowerThresholdBound)
  Q_PROPERTY(double upperThresholdBound READ upperThresholdBound WRITE setUpperThresholdBound)

public:
  typedef qKSDLVolumeWidget Superclass;

  enum ControlMode
  {
    Auto = 0,
    Manual = 1,
    Off = 2
  };
  Q_ENUM(ControlMode)

  explicit qKSDLVolumeThresholdWidget(QWidget* parent = nullptr);
  ~qKSDLVolumeThresholdWidget() override;

  int autoThreshold() const;
  bool isOff() const;
  double lowerThreshold() const;
  double upperThreshold() const;
  double lowerThresholdBound() const;
  double upperThresholdBound() const;

  /// The range widget's minimum and maximum.
  void setMinimum(double min);
  void setMaximum(double max);

public Q_SLOTS:
  void setAutoThreshold(int autoThreshold);
  void setThreshold(double lowerThreshold, double upperThreshold);
  void setLowerThreshold(double lowerThreshold);
  void setUpperThreshold(double upperThreshold);
  void setLowerThresholdBound(double lowerThresholdBound);
  void setUpperThresholdBound(double upperThresholdBound);
  void setThresholdBounds(double min, double max);

Q_SIGNALS:
  void thresholdValuesChanged(double lowerThreshold, double upperThreshold);
  void autoThresholdValueChanged(int value);

protected Q_SLOTS:
  void updateWidgetFromKSDLDisplayNode() override;

private:
  Q_DECLARE_PRIVATE(qKSDLVolumeThresholdWidget);
  Q_DISABLE_COPY(qKSDLVolumeThresholdWidget);
};

#endif
