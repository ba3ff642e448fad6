#ifndef qTarnelEventBrokerModuleWidget_h
#define qTarnelEventBrokerModuleWidget_h

#include "qTarnelModulesCoreExport.h"

#include <qTarnelAbstractModuleWidget.h>

class qTarnelEventBrokerModuleWidgetPrivate;
class vtkObject;

/// \brief Panel of the Event Broker module: the tree of observations with
/// buttons to refresh it, reset the times and show the observations that
/// cost time, and the printout of the chosen object.
class QTARNELMODULESCORE_EXPORT qTarnelEventBrokerModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelEventBrokerModuleWidget(QWidget* parent = nullptr);
  ~qTarnelEventBrokerModuleWidget() override;

protected slots:
  /// Shows the VTK printout of \a object; null keeps the last printout.
  void onCurrentObjectChanged(vtkObject* object);

protected:
  void setup() override;

  QScopedPointer<qTarnelEventBrokerModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelEventBrokerModuleWidget);
  Q_DISABLE_COPY(qTarnelEventBrokerModuleWidget);
};

#endif
