/*
 * Implements the test object, whose setMesh() keeps one VTK reference on the current mesh.
 */
#include "ctkScriptingPythonTestObject.h"

ctkScriptingPythonTestObject::ctkScriptingPythonTestObject(QObject* parent)
  : QObject(parent)
{
}

ctkScriptingPythonTestObject::~ctkScriptingPythonTestObject()
{
  // Gives back the reference on the last mesh.
  this->setMesh(nullptr);
}

void ctkScriptingPythonTestObject::setMesh(vtkPolyData* mesh)
{
  if (mesh)
  {
    // Registering before releasing keeps the mesh alive when the same one is set again and this
    // object holds its last reference.
    mesh->Register(nullptr);
  }
  if (this->Mesh)
  {
    this->Mesh->UnRegister(nullptr);
  }
  this->Mesh = mesh;
}

int ctkScriptingPythonTestObject::pointCount(vtkPolyData* polyData) const
{
  return polyData ? static_cast<int>(polyData->GetNumberOfPoints()) : -1;
}

QString ctkScriptingPythonTestObject::className(vtkObject* object) const
{
  return object ? QString(object->GetClassName()) : QString("<null>");
}
