#include "ctkVTKOpenGLNativeWidget.h"

#include <QResizeEvent>

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>

//----------------------------------------------------------------------------
ctkVTKOpenGLNativeWidget::ctkVTKOpenGLNativeWidget(QWidget* parent, Qt::WindowFlags f)
  : QVTKOpenGLNativeWidget(parent, f)
{
  vtkNew<vtkGenericOpenGLRenderWindow> renderWindow;
  this->setRenderWindow(renderWindow);
}

//----------------------------------------------------------------------------
ctkVTKOpenGLNativeWidget::~ctkVTKOpenGLNativeWidget() = default;

//----------------------------------------------------------------------------
void ctkVTKOpenGLNativeWidget::resizeEvent(QResizeEvent* event)
{
  this->QVTKOpenGLNativeWidget::resizeEvent(event);
  emit this->resized(event->size());
}
