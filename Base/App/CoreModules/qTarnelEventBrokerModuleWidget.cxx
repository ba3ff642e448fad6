/*
 * Wires a developer panel: its buttons act straight on the embedded broker widget, whose
 * current-object signal comes back here to show that VTK object as text.
 */
#include "qTarnelEventBrokerModuleWidget.h"

#include "ui_qTarnelEventBrokerModuleWidget.h"

#include <vtkObject.h>

#include <sstream>

class qTarnelEventBrokerModuleWidgetPrivate : public Ui_qTarnelEventBrokerModuleWidget
{
};

qTarnelEventBrokerModuleWidget::qTarnelEventBrokerModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelEventBrokerModuleWidgetPrivate)
{
}

qTarnelEventBrokerModuleWidget::~qTarnelEventBrokerModuleWidget() = default;

void qTarnelEventBrokerModuleWidget::setup()
{
  Q_D(qTarnelEventBrokerModuleWidget);
  this->Superclass::setup();
  // Creates the child widgets, so it must run before the connections below, which use their
  // pointers.
  d->setupUi(this);
  connect(d->RefreshPushButton, SIGNAL(clicked()), d->EventBrokerWidget, SLOT(refresh()));
  connect(d->ResetElapsedTimesPushButton, SIGNAL(clicked()), d->EventBrokerWidget, SLOT(resetElapsedTimes()));
  connect(d->ShowElapsedTimesPushButton, SIGNAL(clicked()), d->EventBrokerWidget, SLOT(expandElapsedTimeItems()));
  connect(d->EventBrokerWidget, SIGNAL(currentObjectChanged(vtkObject*)), this,
    SLOT(onCurrentObjectChanged(vtkObject*)));
}

void qTarnelEventBrokerModuleWidget::onCurrentObjectChanged(vtkObject* object)
{
  Q_D(qTarnelEventBrokerModuleWidget);
  if (!object)
  {
    // With no current object, the text of the last one stays on display.
    return;
  }
  // Print() writes to a stream, so its output is collected here before it replaces the old text.
  std::stringstream printout;
  object->Print(printout);
  d->TextEdit->setText(QString::fromUtf8(printout.str().c_str()));
}
