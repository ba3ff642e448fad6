/*
 * Adds change notification to the scene held by the base object and reaches module logics through
 * the running application.
 */
#include "qTarnelWidget.h"

#include "qTarnelApplication.h"

#include <vtkKSDLScene.h>
#include <vtkTarnelApplicationLogic.h>

qTarnelWidget::qTarnelWidget(QWidget* parent, Qt::WindowFlags flags)
  : Superclass(parent, flags)
{
}

qTarnelWidget::~qTarnelWidget() = default;

void qTarnelWidget::setKSDLScene(vtkKSDLScene* scene)
{
  // Read before the setter replaces it; read afterwards, the two would compare equal and the
  // signal would be lost.
  vtkKSDLScene* oldScene = this->qTarnelObject::ksdlScene();
  this->qTarnelObject::setKSDLScene(scene);
  if (oldScene != scene)
  {
    emit this->ksdlSceneChanged(scene);
  }
}

vtkTarnelApplicationLogic* qTarnelWidget::appLogic() const
{
  qTarnelApplication* app = qTarnelApplication::application();
  return app ? app->applicationLogic() : nullptr;
}

vtkKSDLAbstractLogic* qTarnelWidget::moduleLogic(const QString& moduleName) const
{
  vtkTarnelApplicationLogic* logic = this->appLogic();
  if (!logic)
  {
    return nullptr;
  }
  return logic->GetModuleLogic(moduleName.toUtf8().constData());
}
