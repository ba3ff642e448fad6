#ifndef qTarnelDataProbeModuleWidget_h
#define qTarnelDataProbeModuleWidget_h

#include <qTarnelAbstractModuleWidget.h>

#include <QScopedPointer>

class qTarnelDataProbeModuleWidgetPrivate;

/// \brief Panel of the Data Probe module: shows or hides the annotations of
/// the slice views.
class qTarnelDataProbeModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT

public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelDataProbeModuleWidget(QWidget* parent = nullptr);
  ~qTarnelDataProbeModuleWidget() override;

  void enter() override;

protected Q_SLOTS:
  void setSliceViewAnnotationsEnabled(bool enabled);

protected:
  void setup() override;

  QScopedPointer<qTarnelDataProbeModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelDataProbeModuleWidget);
  Q_DISABLE_COPY(qTarnelDataProbeModuleWidget);
};

#endif
