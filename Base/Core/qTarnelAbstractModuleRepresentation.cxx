#include "qTarnelAbstractModuleRepresentation.h"

#include "qTarnelAbstractCoreModule.h"

#include <vtkKSDLAbstractLogic.h>
#include <vtkWeakPointer.h>

#include <QDebug>

class qTarnelAbstractModuleRepresentationPrivate
{
public:
  vtkWeakPointer<vtkKSDLAbstractLogic> Logic;
  qTarnelAbstractCoreModule* Module = nullptr;
};

qTarnelAbstractModuleRepresentation::qTarnelAbstractModuleRepresentation()
  : d_ptr(new qTarnelAbstractModuleRepresentationPrivate)
{
}

qTarnelAbstractModuleRepresentation::~qTarnelAbstractModuleRepresentation()
{
  Q_D(qTarnelAbstractModuleRepresentation);
  if (d->Module)
  {
    d->Module->representationDeleted(this);
  }
}

bool qTarnelAbstractModuleRepresentation::setEditedNode(vtkKSDLNode* node, QString role, QString context)
{
  Q_UNUSED(node);
  Q_UNUSED(role);
  Q_UNUSED(context);
  qWarning() << "virtual bool qTarnelAbstractModuleRepresentation::setEditedNode(vtkKSDLNode *, QString, QString)"
             << " failed: method is not implemented in " << this->moduleName();
  return false;
}

double qTarnelAbstractModuleRepresentation::nodeEditable(vtkKSDLNode* node)
{
  Q_UNUSED(node);
  return 0.5;
}

qTarnelAbstractCoreModule* qTarnelAbstractModuleRepresentation::module() const
{
  Q_D(const qTarnelAbstractModuleRepresentation);
  return d->Module;
}

vtkKSDLAbstractLogic* qTarnelAbstractModuleRepresentation::logic() const
{
  Q_D(const qTarnelAbstractModuleRepresentation);
  return d->Logic.GetPointer();
}

QString qTarnelAbstractModuleRepresentation::moduleName() const
{
  Q_D(const qTarnelAbstractModuleRepresentation);
  return d->Module ? d->Module->name() : QString();
}

void qTarnelAbstractModuleRepresentation::setModule(qTarnelAbstractCoreModule* module)
{
  Q_D(qTarnelAbstractModuleRepresentation);
  d->Module = module;
  d->Logic = module ? module->logic() : nullptr;
  this->setup();
}
