/*
 * Holds one counted reference to a Python object and passes variable access, script evaluation and
 * calls on it to the PythonQt singleton. Copying and assigning keep the reference count in step
 * with the held pointer, while setNewRef and takeObject move ownership in and out without counting
 * up. With a null pointer or no PythonQt::self(), the forwarding methods do nothing, and those
 * with a result return an invalid QVariant.
 */
#include "PythonQtObjectPtr.h"
#include "PythonQtGILGuard.h"

#include "PythonQt.h"

#include <QDebug>

namespace
{
bool bridgeReady(const char* function)
{
  if (!PythonQt::self())
  {
    qWarning() << function << "- the Python bridge is not initialised";
    return false;
  }
  return true;
}
} // namespace

PythonQtObjectPtr::PythonQtObjectPtr(PyObject* object)
  : Object(object)
{
  PythonQtGILGuard gil;
  Py_XINCREF(this->Object);
}

PythonQtObjectPtr::PythonQtObjectPtr(const PythonQtObjectPtr& other)
  : Object(other.Object)
{
  PythonQtGILGuard gil;
  Py_XINCREF(this->Object);
}

PythonQtObjectPtr::PythonQtObjectPtr(PythonQtObjectPtr&& other) noexcept
  : Object(other.Object)
{
  // The reference changes hands and the count stays as it is, so no guard is needed. Nulling the
  // source keeps its destructor from releasing the same reference again.
  other.Object = nullptr;
}

PythonQtObjectPtr::~PythonQtObjectPtr()
{
  // A pointer that outlives the interpreter, such as a static one, drops its reference without
  // touching Python, whose objects can no longer be released by then.
  if (this->Object && Py_IsInitialized())
  {
    PythonQtGILGuard gil;
    Py_DECREF(this->Object);
  }
}

PythonQtObjectPtr& PythonQtObjectPtr::operator=(const PythonQtObjectPtr& other)
{
  if (this != &other)
  {
    PythonQtGILGuard gil;
    PyObject* previous = this->Object;
    this->Object = other.Object;
    Py_XINCREF(this->Object);
    // Released last, because dropping the final reference can run Python code that reaches this
    // pointer again; it then already finds the new object.
    Py_XDECREF(previous);
  }
  return *this;
}

PythonQtObjectPtr& PythonQtObjectPtr::operator=(PythonQtObjectPtr&& other) noexcept
{
  if (this != &other)
  {
    PythonQtGILGuard gil;
    PyObject* previous = this->Object;
    this->Object = other.Object;
    other.Object = nullptr;
    Py_XDECREF(previous);
  }
  return *this;
}

PythonQtObjectPtr& PythonQtObjectPtr::operator=(PyObject* object)
{
  PythonQtGILGuard gil;
  PyObject* previous = this->Object;
  this->Object = object;
  // Counting up before releasing matters when the same object is assigned again: a count of 1 goes
  // to 2 and back to 1, where the reverse order would destroy the object in between.
  Py_XINCREF(this->Object);
  Py_XDECREF(previous);
  return *this;
}

void PythonQtObjectPtr::setNewRef(PyObject* object)
{
  PythonQtGILGuard gil;
  PyObject* previous = this->Object;
  this->Object = object;
  Py_XDECREF(previous);
}

PyObject* PythonQtObjectPtr::takeObject()
{
  PyObject* object = this->Object;
  this->Object = nullptr;
  return object;
}

QVariant PythonQtObjectPtr::getVariable(const QString& name) const
{
  PythonQtGILGuard gil;
  // Null is tested first, so a null pointer is passed over silently and the warning appears just
  // for an uninitialised bridge.
  if (!this->Object || !bridgeReady("PythonQtObjectPtr::getVariable"))
  {
    return QVariant();
  }
  return PythonQt::self()->getVariable(this->Object, name);
}

void PythonQtObjectPtr::addVariable(const QString& name, const QVariant& value)
{
  PythonQtGILGuard gil;
  if (this->Object && bridgeReady("PythonQtObjectPtr::addVariable"))
  {
    PythonQt::self()->addVariable(this->Object, name, value);
  }
}

void PythonQtObjectPtr::addObject(const QString& name, QObject* object)
{
  PythonQtGILGuard gil;
  if (this->Object && bridgeReady("PythonQtObjectPtr::addObject"))
  {
    PythonQt::self()->addObject(this->Object, name, object);
  }
}

void PythonQtObjectPtr::removeVariable(const QString& name)
{
  PythonQtGILGuard gil;
  if (this->Object && bridgeReady("PythonQtObjectPtr::removeVariable"))
  {
    PythonQt::self()->removeVariable(this->Object, name);
  }
}

QVariant PythonQtObjectPtr::evalScript(const QString& script, int start)
{
  PythonQtGILGuard gil;
  if (!this->Object || !bridgeReady("PythonQtObjectPtr::evalScript"))
  {
    return QVariant();
  }
  return PythonQt::self()->evalScript(this->Object, script, start);
}

QVariant PythonQtObjectPtr::call(const QString& callable, const QVariantList& args)
{
  PythonQtGILGuard gil;
  if (!this->Object || !bridgeReady("PythonQtObjectPtr::call"))
  {
    return QVariant();
  }
  PythonQtObjectPtr function = PythonQt::self()->lookupObject(this->Object, callable);
  if (function.isNull())
  {
    // A failed lookup is reported through handleError; the caller gets an invalid QVariant, which
    // by itself cannot be told from a call on a null pointer.
    PyErr_Format(PyExc_AttributeError, "no callable named '%s'", callable.toUtf8().constData());
    PythonQt::self()->handleError();
    return QVariant();
  }
  return PythonQt::self()->call(function, args);
}

QVariant PythonQtObjectPtr::call(const QVariantList& args)
{
  PythonQtGILGuard gil;
  if (!this->Object || !bridgeReady("PythonQtObjectPtr::call"))
  {
    return QVariant();
  }
  return PythonQt::self()->call(this->Object, args);
}
