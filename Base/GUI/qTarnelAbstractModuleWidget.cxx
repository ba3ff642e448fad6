/*
 * Keeps the entered state of a module panel and labels the panel after its module; editing
 * requests go to the module representation base.
 */
#include "qTarnelAbstractModuleWidget.h"

#include "qTarnelAbstractModule.h"

class qTarnelAbstractModuleWidgetPrivate
{
public:
  bool IsEntered = false;
};

qTarnelAbstractModuleWidget::qTarnelAbstractModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelAbstractModuleWidgetPrivate)
{
}

qTarnelAbstractModuleWidget::~qTarnelAbstractModuleWidget() = default;

void qTarnelAbstractModuleWidget::enter()
{
  Q_D(qTarnelAbstractModuleWidget);
  d->IsEntered = true;
}

void qTarnelAbstractModuleWidget::exit()
{
  Q_D(qTarnelAbstractModuleWidget);
  d->IsEntered = false;
}

bool qTarnelAbstractModuleWidget::isEntered() const
{
  Q_D(const qTarnelAbstractModuleWidget);
  return d->IsEntered;
}

void qTarnelAbstractModuleWidget::setup()
{
  // The cast gives null both when no module is attached and when the module has no GUI part, so
  // such a panel keeps its name, title and icon.
  qTarnelAbstractModule* guiModule = qobject_cast<qTarnelAbstractModule*>(this->module());
  if (!guiModule)
  {
    return;
  }
  this->setObjectName(QString("%1ModuleWidget").arg(guiModule->name()));
  this->setWindowTitle(guiModule->title());
  this->setWindowIcon(guiModule->icon());
}

bool qTarnelAbstractModuleWidget::setEditedNode(vtkKSDLNode* node, QString role, QString context)
{
  // The base is named in full because Superclass stands for the widget base, not for the
  // representation that implements this.
  return this->qTarnelAbstractModuleRepresentation::setEditedNode(node, role, context);
}

double qTarnelAbstractModuleWidget::nodeEditable(vtkKSDLNode* node)
{
  return this->qTarnelAbstractModuleRepresentation::nodeEditable(node);
}
