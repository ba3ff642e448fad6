/*
 * Connects one check box to the module's annotation switch. A click runs through the slot here to
 * the module, which stores and applies the value. In the other direction, enter() copies the
 * module's current state into the check box each time the panel is opened.
 */
#include "qTarnelDataProbeModuleWidget.h"

#include "qTarnelDataProbeModule.h"
#include "qTarnelDataProbeSliceAnnotations.h"
#include "ui_qTarnelDataProbeModuleWidget.h"

//-----------------------------------------------------------------------------
class qTarnelDataProbeModuleWidgetPrivate : public Ui_qTarnelDataProbeModuleWidget
{
};

//-----------------------------------------------------------------------------
qTarnelDataProbeModuleWidget::qTarnelDataProbeModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelDataProbeModuleWidgetPrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelDataProbeModuleWidget::~qTarnelDataProbeModuleWidget() = default;

//-----------------------------------------------------------------------------
void qTarnelDataProbeModuleWidget::setup()
{
  Q_D(qTarnelDataProbeModuleWidget);
  this->Superclass::setup();
  // Creates the check box, so it has to come before the connect below.
  d->setupUi(this);
  connect(d->SliceViewAnnotationsCheckBox, SIGNAL(toggled(bool)), this, SLOT(setSliceViewAnnotationsEnabled(bool)));
}

//-----------------------------------------------------------------------------
void qTarnelDataProbeModuleWidget::enter()
{
  Q_D(qTarnelDataProbeModuleWidget);
  this->Superclass::enter();
  qTarnelDataProbeModule* module = qobject_cast<qTarnelDataProbeModule*>(this->module());
  // The cast gives null for no module or another type, and the annotations are null before the
  // module's setup. The check box then keeps its state.
  if (module && module->sliceAnnotations())
  {
    // Without blocking, setChecked() would emit toggled() and send the value straight back to the
    // module, writing the settings merely because the panel was opened.
    const bool blocked = d->SliceViewAnnotationsCheckBox->blockSignals(true);
    d->SliceViewAnnotationsCheckBox->setChecked(module->sliceAnnotations()->isEnabled());
    // Restores the earlier blocking state instead of plainly unblocking, in case signals were
    // already blocked.
    d->SliceViewAnnotationsCheckBox->blockSignals(blocked);
  }
}

//-----------------------------------------------------------------------------
void qTarnelDataProbeModuleWidget::setSliceViewAnnotationsEnabled(bool enabled)
{
  if (qTarnelDataProbeModule* module = qobject_cast<qTarnelDataProbeModule*>(this->module()))
  {
    module->setSliceViewAnnotationsEnabled(enabled);
  }
}
