/*
 * Keeps the scene in a smart pointer and announces a replacement through a signal, so connected
 * widgets can follow the button's scene.
 */
#include "qKSDLCollapsibleButton.h"

#include <vtkKSDLScene.h>

//-----------------------------------------------------------------------------
qKSDLCollapsibleButton::qKSDLCollapsibleButton(QWidget* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
qKSDLCollapsibleButton::~qKSDLCollapsibleButton() = default;

//-----------------------------------------------------------------------------
vtkKSDLScene* qKSDLCollapsibleButton::ksdlScene() const
{
  return this->Scene;
}

//-----------------------------------------------------------------------------
void qKSDLCollapsibleButton::setKSDLScene(vtkKSDLScene* scene)
{
  if (scene == this->Scene)
  {
    return;
  }
  // Stored before the signal goes out, so a slot that calls ksdlScene() already gets the new
  // scene.
  this->Scene = scene;
  emit this->ksdlSceneChanged(scene);
}
