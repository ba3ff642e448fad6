#ifndef qTarnelTerminologiesModuleWidget_h
#define qTarnelTerminologiesModuleWidget_h

#include <qTarnelAbstractModuleWidget.h>

#include <QScopedPointer>

class qTarnelTerminologiesModuleWidgetPrivate;

/// \brief Panel of the Terminologies module: a terminology navigator for
/// browsing the loaded terminologies and anatomic region contexts.
class qTarnelTerminologiesModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelTerminologiesModuleWidget(QWidget* parent = nullptr);
  ~qTarnelTerminologiesModuleWidget() override;

protected:
  void setup() override;

  QScopedPointer<qTarnelTerminologiesModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelTerminologiesModuleWidget);
  Q_DISABLE_COPY(qTarnelTerminologiesModuleWidget);
};

#endif
