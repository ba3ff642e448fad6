/*
 * Turns module names into module objects through a module manager that it does not own, and leaves
 * showing them to subclasses.
 */
#include "qTarnelAbstractModulePanel.h"

#include <qTarnelModuleManager.h>

#include <QPointer>

class qTarnelAbstractModulePanelPrivate
{
public:
  // Becomes null by itself when the manager is destroyed, after which adding and removing by name
  // do nothing.
  QPointer<qTarnelModuleManager> ModuleManager;
};

qTarnelAbstractModulePanel::qTarnelAbstractModulePanel(QWidget* parent, Qt::WindowFlags flags)
  : Superclass(parent, flags)
  , d_ptr(new qTarnelAbstractModulePanelPrivate)
{
}

qTarnelAbstractModulePanel::~qTarnelAbstractModulePanel() = default;

void qTarnelAbstractModulePanel::setModuleManager(qTarnelModuleManager* moduleManager)
{
  Q_D(qTarnelAbstractModulePanel);
  d->ModuleManager = moduleManager;
}

qTarnelModuleManager* qTarnelAbstractModulePanel::moduleManager() const
{
  Q_D(const qTarnelAbstractModulePanel);
  return d->ModuleManager;
}

void qTarnelAbstractModulePanel::addModule(const QString& moduleName)
{
  Q_D(qTarnelAbstractModulePanel);
  if (!d->ModuleManager)
  {
    return;
  }
  // The pointer argument selects the pure virtual overload that the subclass implements, not this
  // method again.
  this->addModule(d->ModuleManager->module(moduleName));
}

void qTarnelAbstractModulePanel::removeModule(const QString& moduleName)
{
  Q_D(qTarnelAbstractModulePanel);
  if (!d->ModuleManager)
  {
    return;
  }
  this->removeModule(d->ModuleManager->module(moduleName));
}
