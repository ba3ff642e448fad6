/*
 * Turns integer ids into calls on one Python instance. declareMethod() fills a table of names,
 * instantiateClass() creates the instance and looks those names up on it, and callMethod() uses
 * only the methods found then. A name declared later therefore has no effect until the next
 * instantiateClass(). The instance and its methods are replaced together after everything has
 * succeeded, so a failed attempt leaves the earlier binding usable.
 */
#include "qTarnelPythonCppAPI.h"
#include <PythonQtGILGuard.h>

#include <PythonQt.h>

#include <QDebug>
#include <QObject>

//-----------------------------------------------------------------------------
qTarnelPythonCppAPI::qTarnelPythonCppAPI() = default;

//-----------------------------------------------------------------------------
qTarnelPythonCppAPI::~qTarnelPythonCppAPI()
{
  if (!this->PythonSelf.isNull())
  {
    this->APIMethods.clear();
  }
  // References can only be released while the interpreter runs.
  if (!Py_IsInitialized())
  {
    // takeObject() gives up the pointer without decrementing its count, so the clear and reset
    // below have nothing left to release.
    this->PythonSelf.takeObject();
    for (auto it = this->PythonAPIMethods.begin(); it != this->PythonAPIMethods.end(); ++it)
    {
      it.value().takeObject();
    }
  }
  this->PythonAPIMethods.clear();
  this->PythonSelf = PythonQtObjectPtr();
}

//-----------------------------------------------------------------------------
QString qTarnelPythonCppAPI::objectName() const
{
  return this->ObjectName;
}

//-----------------------------------------------------------------------------
void qTarnelPythonCppAPI::setObjectName(const QString& name)
{
  this->ObjectName = name;
}

//-----------------------------------------------------------------------------
void qTarnelPythonCppAPI::declareMethod(int id, const char* name)
{
  if (!name)
  {
    return;
  }
  this->APIMethods[id] = QString::fromUtf8(name);
}

//-----------------------------------------------------------------------------
PyObject* qTarnelPythonCppAPI::instantiateClass(QObject* object, const QString& className, PyObject* classToInstantiate)
{
  // Declared first and so destroyed last: the local Python pointers below drop their references
  // while the lock is still held, on early returns too.
  PythonQtGILGuard gil;
  PythonQt* bridge = PythonQt::self();
  if (!bridge || !classToInstantiate)
  {
    qCritical() << "qTarnelPythonCppAPI::instantiateClass"
                << " - [" << this->ObjectName << "]"
                << "- Failed to instantiate scripted pythonqt class" << className << classToInstantiate;
    return nullptr;
  }
  PyObject* wrappedObject = bridge->wrapQObject(object);
  if (!wrappedObject)
  {
    bridge->handleError();
    qCritical() << "qTarnelPythonCppAPI::instantiateClass"
                << " - [" << this->ObjectName << "]"
                << " - Failed to wrap" << (object ? object->metaObject()->className() : "(null)") << "associated with "
                << className;
    return nullptr;
  }
  PyObject* arguments = PyTuple_New(1);
  PyTuple_SET_ITEM(arguments, 0, wrappedObject); // steals the reference
  PythonQtObjectPtr instance;
  // setNewRef() adopts the reference the call returns without adding a second one.
  instance.setNewRef(PyObject_CallObject(classToInstantiate, arguments));
  // Releases the tuple and, with it, the tuple's reference to the wrapper.
  Py_DECREF(arguments);
  if (instance.isNull())
  {
    bridge->handleError();
    qCritical() << "qTarnelPythonCppAPI::instantiateClass"
                << " - [" << this->ObjectName << "]"
                << "- Failed to instantiate scripted pythonqt class" << className << classToInstantiate;
    return nullptr;
  }
  // The methods of the new instance only: one it lacks is not answered by
  // an instance bound before.
  QMap<int, PythonQtObjectPtr> methods;
  for (auto it = this->APIMethods.constBegin(); it != this->APIMethods.constEnd(); ++it)
  {
    const QByteArray methodName = it.value().toUtf8();
    // With 0 declared as "setup" and 1 as "cleanup", an instance that has only setup yields a map
    // with key 0 alone, and callMethod(1) then returns null.
    if (!PyObject_HasAttrString(instance, methodName.constData()))
    {
      continue;
    }
    PythonQtObjectPtr method;
    // Looking a method up on the instance binds it, so callMethod() does not pass self.
    method.setNewRef(PyObject_GetAttrString(instance, methodName.constData()));
    if (method.isNull())
    {
      // A lookup can still raise, for example in a property getter; the pending exception must not
      // surface in a later Python call.
      PyErr_Clear();
      continue;
    }
    methods[it.key()] = method;
  }
  // Assigning over the old map releases the previous instance's methods, which needs the lock held
  // here.
  this->PythonAPIMethods = methods;
  this->PythonSelf = instance;
  return this->PythonSelf.object();
}

//-----------------------------------------------------------------------------
PyObject* qTarnelPythonCppAPI::callMethod(int id, PyObject* arguments)
{
  PythonQtGILGuard gil;
  if (!this->PythonAPIMethods.contains(id))
  {
    return nullptr;
  }
  PythonQt* bridge = PythonQt::self();
  if (!bridge)
  {
    return nullptr;
  }
  // Drops error state left by earlier calls, so that it is not taken for a failure of this one.
  bridge->clearError();
  PyObject* method = this->PythonAPIMethods.value(id).object();
  PyObject* result = PyObject_CallObject(method, arguments);
  if (bridge->handleError())
  {
    // The result is normally null after an exception, hence the null-tolerant release.
    Py_XDECREF(result);
    return nullptr;
  }
  return result;
}

//-----------------------------------------------------------------------------
PyObject* qTarnelPythonCppAPI::pythonSelf() const
{
  PythonQtGILGuard gil;
  if (this->PythonSelf.isNull())
  {
    return nullptr;
  }
  PyObject* self = this->PythonSelf.object();
  Py_INCREF(self);
  return self;
}
