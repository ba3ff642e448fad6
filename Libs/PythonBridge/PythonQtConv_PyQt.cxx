#include "PythonQtConv.h"
#include "PythonQtGILGuard.h"
#include "PythonQtConv_p.h"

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

// The PyQt5 side: Qt values and QObjects as PyQt5 objects and back, and the
// PyQt5 classes of the application's QObject classes.

namespace PythonQtConvPrivate
{
PyObject* sipModule()
{
  static PyObject* module = nullptr;
  if (!module)
  {
    module = PyImport_ImportModule("PyQt5.sip");
  }
  return module;
}
} // namespace PythonQtConvPrivate

namespace
{
// The PyQt5 modules in which Qt classes are looked up, each imported when a
// class is not found in the ones before it: a class of Qt's core (QSettings,
// QTimer, ...) needs neither PyQt5's GUI module nor its widgets module, the
// largest two. A class is in one of them only.
const char* const PyQtModuleNames[] = { "PyQt5.QtCore", "PyQt5.QtGui", "PyQt5.QtWidgets", "PyQt5.QtXml",
  "PyQt5.QtNetwork" };
const int PyQtModuleCount = 5;

// The PyQt5 module of PyQtModuleNames[index] (borrowed; it lives as long as
// the process), or null when it does not import.
PyObject* pyQtModule(int index)
{
  static PyObject* modules[PyQtModuleCount] = {};
  static bool tried[PyQtModuleCount] = {};
  if (!tried[index])
  {
    tried[index] = true;
    modules[index] = PyImport_ImportModule(PyQtModuleNames[index]);
    if (!modules[index])
    {
      PyErr_Clear();
    }
  }
  return modules[index];
}
} // namespace

namespace PythonQtConvPrivate
{
// A Python-owned PyQt5 copy of a Qt value of the class \a className, or
// null (no error) when PyQt5 has no class of that name.
PyObject* valueToPyQtByName(const char* className, const void* data)
{
  PyObject* cls = PythonQtConv::pyQtClass(className);
  PyObject* sip = cls ? sipModule() : nullptr;
  if (!cls || !sip)
  {
    PyErr_Clear();
    return nullptr;
  }
  // A temporary view of our value (sip does not own what it wraps by
  // address), copied by PyQt5 itself into an object Python owns.
  PyObject* view = PyObject_CallMethod(sip, "wrapinstance", "KO",
    static_cast<unsigned long long>(reinterpret_cast<quintptr>(data)), cls);
  if (!view)
  {
    PyErr_Clear();
    return nullptr;
  }
  PyObject* copy = PyObject_CallOneArg(cls, view);
  Py_DECREF(view);
  if (!copy)
  {
    PyErr_Clear();
  }
  return copy;
}

// A Python-owned PyQt5 copy of a Qt value of a registered type.
PyObject* valueToPyQt(int typeId, const void* data)
{
  return valueToPyQtByName(QMetaType::typeName(typeId), data);
}

// Address of the C++ value behind a PyQt5 instance of the class named
// \a className, or null (no error).
void* pyQtValueAddress(PyObject* object, const char* className)
{
  PyObject* cls = PythonQtConv::pyQtClass(className);
  PyObject* sip = cls ? sipModule() : nullptr;
  if (!cls || !sip || PyObject_IsInstance(object, cls) != 1)
  {
    PyErr_Clear();
    return nullptr;
  }
  PyObject* address = PyObject_CallMethod(sip, "unwrapinstance", "O", object);
  if (!address)
  {
    PyErr_Clear();
    return nullptr;
  }
  void* result = PyLong_AsVoidPtr(address);
  Py_DECREF(address);
  PyErr_Clear();
  return result;
}

bool isPyQtObject(PyObject* object)
{
  // Before PyQt5 is imported (by a script, or by the bridge handing out an
  // object of one of Qt's own classes) no object is one of its objects; the
  // check does not import it.
  if (!PyDict_GetItemString(PyImport_GetModuleDict(), "PyQt5.sip"))
  {
    return false;
  }
  PyObject* sip = sipModule();
  if (!sip)
  {
    PyErr_Clear();
    return false;
  }
  // Every PyQt5 object is a simplewrapper: value types (QColor, QSize) are
  // only that, QObjects are its subclass wrapper.
  PyObject* wrapperType = PyObject_GetAttrString(sip, "simplewrapper");
  if (!wrapperType)
  {
    PyErr_Clear();
    return false;
  }
  int is = PyObject_IsInstance(object, wrapperType);
  Py_DECREF(wrapperType);
  PyErr_Clear();
  return is == 1;
}
} // namespace PythonQtConvPrivate

namespace
{
// The Python side of the PyQt5 objects of the application's classes: a
// subclass of the nearest PyQt5 class (made once per Qt class) whose
// methods and properties that PyQt5 does not know (the application class's
// own slots, invokable methods and properties) are those of the bridge's
// object for the same QObject. PyQt5 would find the methods in the
// meta-object but could not convert their application-class arguments and
// results.
const char* applicationClassCode = R"PY(
def _applicationClass(name, base, methods, properties):
    import PythonQt

    def bridged(self):
        return PythonQt.fromPyQt(self)

    def method(methodName):
        def call(self, *args):
            bound = getattr(bridged(self), methodName)
            if getattr(bound, '__func__', None) is call:
                raise AttributeError("'%s' object has no method '%s'" % (name, methodName))
            return bound(*args)
        call.__name__ = methodName
        call.__qualname__ = name + '.' + methodName
        return call

    def member(propertyName):
        return property(lambda self: getattr(bridged(self), propertyName),
                        lambda self, value: setattr(bridged(self), propertyName, value),
                        doc="the %s property of %s" % (propertyName, name))

    members = {'__slots__': (), '__module__': base.__module__}
    for methodName in methods:
        if not hasattr(base, methodName):
            members[methodName] = method(methodName)
    for propertyName in properties:
        if not hasattr(base, propertyName) and propertyName not in members:
            members[propertyName] = member(propertyName)
    return type(name, (base,), members)
)PY";

// The PyQt5 class of the application's class of \a metaObject, derived from
// the PyQt5 class \a base of \a baseMetaObject (its nearest base PyQt5
// knows); null (no error) when it cannot be made. Borrowed: kept for the
// run.
PyObject* applicationPyQtClass(const QMetaObject* metaObject, const QMetaObject* baseMetaObject, PyObject* base)
{
  static QHash<const QMetaObject*, PyObject*> classes;
  static PyObject* factory = nullptr;
  auto it = classes.constFind(metaObject);
  if (it != classes.constEnd())
  {
    return it.value();
  }
  if (!factory)
  {
    PyObject* globals = PyDict_New();
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    PyObject* done = PyRun_String(applicationClassCode, Py_file_input, globals, globals);
    Py_XDECREF(done);
    factory = done ? PyDict_GetItemString(globals, "_applicationClass") : nullptr;
    Py_XINCREF(factory);
    Py_DECREF(globals);
    if (!factory)
    {
      PyErr_Clear();
      return nullptr;
    }
  }
  QList<QByteArray> methods;
  QList<QByteArray> properties;
  for (const QMetaObject* mo = metaObject; mo && mo != baseMetaObject; mo = mo->superClass())
  {
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i)
    {
      const QMetaMethod method = mo->method(i);
      if (method.access() == QMetaMethod::Public &&
          (method.methodType() == QMetaMethod::Slot || method.methodType() == QMetaMethod::Method) &&
          !methods.contains(method.name()))
      {
        methods.append(method.name());
      }
    }
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i)
    {
      properties.append(QByteArray(mo->property(i).name()));
    }
  }
  PyObject* methodNames = PyList_New(0);
  PyObject* propertyNames = PyList_New(0);
  for (const QByteArray& name : methods)
  {
    PyObject* item = PyUnicode_FromString(name.constData());
    PyList_Append(methodNames, item);
    Py_XDECREF(item);
  }
  for (const QByteArray& name : properties)
  {
    PyObject* item = PyUnicode_FromString(name.constData());
    PyList_Append(propertyNames, item);
    Py_XDECREF(item);
  }
  PyObject* cls = PyObject_CallFunction(factory, "sOOO", metaObject->className(), base, methodNames, propertyNames);
  Py_DECREF(methodNames);
  Py_DECREF(propertyNames);
  if (!cls)
  {
    PyErr_Clear();
    return nullptr;
  }
  classes.insert(metaObject, cls);
  return cls;
}
} // namespace

using namespace PythonQtConvPrivate;

//-----------------------------------------------------------------------------
PyObject* PythonQtConv::pyQtClass(const char* className)
{
  PythonQtGILGuard gil;
  // Qt's own classes, the only ones PyQt5 has, are all named Q...: asking
  // for any other class (the application's Qt and VTK classes) does not
  // import PyQt5.
  if (!className || className[0] != 'Q')
  {
    return nullptr;
  }
  // The modules (and so their classes) live as long as the process: every
  // answer is kept, a missing class too.
  static QHash<QByteArray, PyObject*> known;
  const QByteArray name(className);
  auto it = known.constFind(name);
  if (it != known.constEnd())
  {
    return it.value();
  }
  PyObject* found = nullptr;
  for (int index = 0; index < PyQtModuleCount && !found; ++index)
  {
    PyObject* module = pyQtModule(index);
    if (!module)
    {
      continue;
    }
    PyObject* cls = PyObject_GetAttrString(module, className);
    if (cls)
    {
      // The modules keep the class alive.
      Py_DECREF(cls);
      if (PyType_Check(cls))
      {
        found = cls;
        break;
      }
    }
    PyErr_Clear();
  }
  PyErr_Clear();
  known.insert(name, found);
  return found;
}

//-----------------------------------------------------------------------------
PyObject* PythonQtConv::QObjectToPyQt(QObject* object, const char* pyQtClassName)
{
  PythonQtGILGuard gil;
  if (!object)
  {
    Py_RETURN_NONE;
  }
  PyObject* sip = sipModule();
  if (!sip || !pyQtModule(0))
  {
    if (!PyErr_Occurred())
    {
      PyErr_SetString(PyExc_ImportError, "PyQt5 is not available");
    }
    return nullptr;
  }
  PyObject* cls = nullptr;
  const char* name = pyQtClassName;
  if (name)
  {
    cls = PythonQtConv::pyQtClass(name);
  }
  // The nearest class PyQt5 knows.
  const QMetaObject* known = object->metaObject();
  PyObject* knownClass = nullptr;
  for (; known; known = known->superClass())
  {
    knownClass = PythonQtConv::pyQtClass(known->className());
    if (knownClass)
    {
      break;
    }
  }
  if (!cls)
  {
    cls = knownClass;
    name = known ? known->className() : nullptr;
  }
  if (!cls)
  {
    PyErr_Format(PyExc_TypeError, "no PyQt5 class for '%s'", object->metaObject()->className());
    return nullptr;
  }
  void* address = object->qt_metacast(name);
  if (!address)
  {
    address = object;
  }
  PyObject* result = PyObject_CallMethod(sip, "wrapinstance", "KO",
    static_cast<unsigned long long>(reinterpret_cast<quintptr>(address)), cls);
  // An object of one of the application's classes gets that class's own
  // methods and properties (through the bridge's object). Only an object
  // PyQt5 made of the plain PyQt5 class is given the subclass: one made in
  // Python (of a Python subclass) keeps its class.
  if (result && known && known != object->metaObject() && reinterpret_cast<PyObject*>(Py_TYPE(result)) == knownClass)
  {
    if (PyObject* application = applicationPyQtClass(object->metaObject(), known, knownClass))
    {
      if (PyObject_SetAttrString(result, "__class__", application) < 0)
      {
        PyErr_Clear();
      }
    }
  }
  return result;
}

//-----------------------------------------------------------------------------
QObject* PythonQtConv::PyQtToQObject(PyObject* object)
{
  if (!object || !isPyQtObject(object))
  {
    return nullptr;
  }
  // PyQt5 QObject subclasses have QObject as their first base.
  return static_cast<QObject*>(pyQtValueAddress(object, "QObject"));
}
