/*
 * Fills the module's panel from its form and keeps a reference to the plug-in logic for callers to
 * set and fetch; the panel itself calls nothing on that logic.
 */
#include "qTarnelSubjectHierarchyModuleWidget.h"

#include "ui_qTarnelSubjectHierarchyModule.h"

#include <qTarnelSubjectHierarchyPluginLogic.h>

#include <QPointer>

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyModuleWidgetPrivate : public Ui_qTarnelSubjectHierarchyModule
{
public:
  // Not owned by the panel. It is null until setPluginLogic() is called, and QPointer resets it to
  // null when the logic object is destroyed, so pluginLogic() can return null and callers have to
  // check for it.
  QPointer<qTarnelSubjectHierarchyPluginLogic> PluginLogic;
};

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyModuleWidget::qTarnelSubjectHierarchyModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyModuleWidgetPrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyModuleWidget::~qTarnelSubjectHierarchyModuleWidget() = default;

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyModuleWidget::setup()
{
  Q_D(qTarnelSubjectHierarchyModuleWidget);
  d->setupUi(this);
  // The module's name, title and icon replace those of the form.
  this->Superclass::setup();
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyPluginLogic* qTarnelSubjectHierarchyModuleWidget::pluginLogic()
{
  Q_D(qTarnelSubjectHierarchyModuleWidget);
  return d->PluginLogic;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyModuleWidget::setPluginLogic(qTarnelSubjectHierarchyPluginLogic* pluginLogic)
{
  Q_D(qTarnelSubjectHierarchyModuleWidget);
  d->PluginLogic = pluginLogic;
}
