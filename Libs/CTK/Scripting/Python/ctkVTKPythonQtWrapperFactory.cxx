#include "ctkVTKPythonQtWrapperFactory.h"

#include "PythonQtConv.h"

#include <vtkObjectBase.h>

namespace
{
// VTK classes are named vtk<Name>; every one of them derives from
// vtkObjectBase with single inheritance, so a pointer of any of them is a
// vtkObjectBase pointer.
bool isVTKClassName(const QByteArray& classname)
{
  return classname.size() > 3 && classname.startsWith("vtk");
}
} // namespace

ctkVTKPythonQtWrapperFactory::ctkVTKPythonQtWrapperFactory() = default;

ctkVTKPythonQtWrapperFactory::~ctkVTKPythonQtWrapperFactory() = default;

PyObject* ctkVTKPythonQtWrapperFactory::wrap(const QByteArray& classname, void* ptr)
{
  if (!isVTKClassName(classname))
  {
    return nullptr;
  }
  return PythonQtConv::vtkObjectToPyObject(static_cast<vtkObjectBase*>(ptr));
}

void* ctkVTKPythonQtWrapperFactory::unwrap(const QByteArray& classname, PyObject* object)
{
  if (!isVTKClassName(classname))
  {
    return nullptr;
  }
  return PythonQtConv::pyObjectToVTKObject(object, classname.constData());
}
