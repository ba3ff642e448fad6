#include "qKSDLWidget.h"

#include <vtkKSDLScene.h>
#include <vtkSmartPointer.h>

class qKSDLWidgetPrivate
{
public:
  vtkSmartPointer<vtkKSDLScene> Scene;
};

//-----------------------------------------------------------------------------
qKSDLWidget::qKSDLWidget(QWidget* parent, Qt::WindowFlags flags)
  : QWidget(parent, flags)
  , d_ptr(new qKSDLWidgetPrivate)
{
}

//-----------------------------------------------------------------------------
qKSDLWidget::~qKSDLWidget() = default;

//-----------------------------------------------------------------------------
void qKSDLWidget::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qKSDLWidget);
  if (scene == d->Scene)
  {
    return;
  }
  d->Scene = scene;
  emit ksdlSceneChanged(scene);
}

//-----------------------------------------------------------------------------
vtkKSDLScene* qKSDLWidget::ksdlScene() const
{
  Q_D(const qKSDLWidget);
  return d->Scene;
}
