#include "PythonQtConv.h"
#include "PythonQtGILGuard.h"

#include "PythonQt.h"
#include "PythonQtArgument.h"
#include "PythonQtForeignWrapperFactory.h"
#include "PythonQtInstanceWrapper.h"
#include "PythonQtObjectPtr.h"
#include "PythonQtContainerType.h"

#include <QAssociativeIterable>
#include <QHash>
#include <QMetaMethod>
#include <QMetaType>
#include <QObject>
#include <QSequentialIterable>
#include <QSet>
#include <QtEndian>

#include <vtkObjectBase.h>
#include <vtkPythonUtil.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>
#include <optional>

// VTK objects as VTK's own Python objects and back.

//-----------------------------------------------------------------------------
namespace
{
/// The application's wrapped classes (the tarnel package's libraries and the
/// module libraries') are all registered before the first VTK object of
/// theirs reaches Python: VTK's wrapping gives an object of a class it does
/// not know the nearest base class it knows, and keeps that class for it,
/// also for objects handed out later by wrapped methods, which do not pass
/// through the bridge. The package imports them on first use; until it did,
/// the package is asked to, once it is imported (or, without it, when an
/// object's class is unknown). Code that imported the scene's classes alone
/// (tarnel._importSceneVTKClasses) gets objects of those classes without
/// the rest; an object of any other class makes the package import
/// everything first (tarnel._importVTKClassesFor).
void importApplicationVTKClasses(const char* className, bool classUnknown)
{
  static bool applicationClassesImported = false;
  if (applicationClassesImported || (!PyDict_GetItemString(PyImport_GetModuleDict(), "tarnel") && !classUnknown))
  {
    return;
  }
  PyObject* package = PyImport_ImportModule("tarnel");
  if (!package)
  {
    PyErr_Clear();
    return;
  }
  PyObject* result = nullptr;
  if (PyObject_HasAttrString(package, "_importVTKClassesFor"))
  {
    result = PyObject_CallMethod(package, "_importVTKClassesFor", "s", className ? className : "");
  }
  else if (PyObject_HasAttrString(package, "_importVTKClasses"))
  {
    result = PyObject_CallMethod(package, "_importVTKClasses", nullptr);
    if (result)
    {
      Py_DECREF(result);
      result = Py_True;
      Py_INCREF(result);
    }
  }
  else
  {
    result = Py_True;
    Py_INCREF(result);
  }
  if (result)
  {
    // Asked again only while the package holds back libraries.
    applicationClassesImported = PyObject_IsTrue(result) == 1;
    Py_DECREF(result);
  }
  else
  {
    // Asked once: a library that does not import is reported, and the
    // object reaches Python with the classes there are (scripts asking the
    // package for a class get the error again).
    applicationClassesImported = true;
    PyErr_Print();
  }
  Py_DECREF(package);
}
} // namespace

//-----------------------------------------------------------------------------
PyObject* PythonQtConv::vtkObjectToPyObject(vtkObjectBase* object)
{
  PythonQtGILGuard gil;
  if (!object)
  {
    Py_RETURN_NONE;
  }
  // The wrapped classes register themselves when their module is imported;
  // the core module is the least that must be there.
  static bool imported = false;
  if (!imported)
  {
    PyObject* module = PyImport_ImportModule("vtkmodules.vtkCommonCore");
    if (!module)
    {
      return nullptr;
    }
    Py_DECREF(module);
    imported = true;
  }
  importApplicationVTKClasses(object->GetClassName(), !vtkPythonUtil::FindClass(object->GetClassName()));
  // A class still unknown may be one of VTK's own.
  if (!vtkPythonUtil::FindClass(object->GetClassName()))
  {
    PyObject* module = PyImport_ImportModule("vtkmodules.all");
    Py_XDECREF(module);
    PyErr_Clear();
  }
  return vtkPythonUtil::GetObjectFromPointer(object);
}

//-----------------------------------------------------------------------------
vtkObjectBase* PythonQtConv::pyObjectToVTKObject(PyObject* object, const char* className)
{
  PythonQtGILGuard gil;
  if (!object || object == Py_None)
  {
    return nullptr;
  }
  vtkObjectBase* result = vtkPythonUtil::GetPointerFromObject(object, className);
  if (!result)
  {
    PyErr_Clear();
    return nullptr;
  }
  // The application may hand objects of its own classes back through the
  // object it is given (a collection it fills): those classes are to be
  // known by then (an object of a class imported with the scene's hands out
  // scene objects only).
  importApplicationVTKClasses(result->GetClassName(), false);
  return result;
}
