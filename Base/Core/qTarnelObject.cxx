/*
 * Keeps the scene that setKSDLScene() replaces and ksdlScene() lends out without adding a
 * reference for the caller.
 */
#include "qTarnelObject.h"

#include <vtkKSDLScene.h>
#include <vtkSmartPointer.h>

class qTarnelObjectPrivate
{
public:
  vtkSmartPointer<vtkKSDLScene> KSDLScene;
};

qTarnelObject::qTarnelObject()
  : d_ptr(new qTarnelObjectPrivate)
{
}

qTarnelObject::~qTarnelObject() = default;

void qTarnelObject::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qTarnelObject);
  if (d->KSDLScene == scene)
  {
    return;
  }
  // Null is accepted and leaves no scene held.
  d->KSDLScene = scene;
}

vtkKSDLScene* qTarnelObject::ksdlScene() const
{
  Q_D(const qTarnelObject);
  return d->KSDLScene;
}
