#include "PythonQtSlotFunction.h"

#include "PythonQtArgument.h"
#include "PythonQtConv.h"
#include "PythonQtInstanceWrapper.h"
#include "PythonQtSignalReceiver.h"

#include <QMetaMethod>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <exception>
#include <new>
#include <vector>

namespace
{
struct SlotObject
{
  PyObject_HEAD PyObject* Wrapper;
  QByteArray Name;
  QVector<int> Indices;
  bool IsSignal;
  // Set for a static method of a class, called without an object (Wrapper
  // is then null).
  const QMetaObject* StaticClass;
};

SlotObject* asSlot(PyObject* self)
{
  return reinterpret_cast<SlotObject*>(self);
}

QObject* slotTarget(PyObject* self)
{
  QObject* object = PythonQtInstanceWrapper::object(asSlot(self)->Wrapper);
  if (!object)
  {
    PythonQtInstanceWrapper::setDeletedError(asSlot(self)->Wrapper, asSlot(self)->Name.constData());
  }
  return object;
}

void slotDealloc(PyObject* self)
{
  SlotObject* slot = asSlot(self);
  Py_XDECREF(slot->Wrapper);
  slot->Name.~QByteArray();
  slot->Indices.~QVector<int>();
  Py_TYPE(self)->tp_free(self);
}

PyObject* slotCall(PyObject* self, PyObject* args, PyObject* kwargs)
{
  if (const QMetaObject* staticClass = asSlot(self)->StaticClass)
  {
    return PythonQtSlotFunction::invokeStatic(staticClass, asSlot(self)->Name, asSlot(self)->Indices, args, kwargs);
  }
  QObject* object = slotTarget(self);
  if (!object)
  {
    return nullptr;
  }
  return PythonQtSlotFunction::invoke(object, asSlot(self)->Name, asSlot(self)->Indices, args, kwargs);
}

PyObject* slotRepr(PyObject* self)
{
  SlotObject* slot = asSlot(self);
  if (slot->StaticClass)
  {
    return PyUnicode_FromFormat("<static method %s of %s>", slot->Name.constData(), slot->StaticClass->className());
  }
  return PyUnicode_FromFormat("<%s %s of %s>", slot->IsSignal ? "signal" : "method", slot->Name.constData(),
    PythonQtInstanceWrapper::className(slot->Wrapper).constData());
}

// The signal a connect/disconnect applies to: the first overload.
int signalIndex(PyObject* self)
{
  SlotObject* slot = asSlot(self);
  if (!slot->IsSignal)
  {
    PyErr_Format(PyExc_TypeError, "'%s' is not a signal", slot->Name.constData());
    return -1;
  }
  QObject* object = slotTarget(self);
  if (!object)
  {
    return -1;
  }
  for (int index : slot->Indices)
  {
    if (object->metaObject()->method(index).methodType() == QMetaMethod::Signal)
    {
      return index;
    }
  }
  PyErr_Format(PyExc_TypeError, "'%s' is not a signal", slot->Name.constData());
  return -1;
}

PyObject* slotConnect(PyObject* self, PyObject* callable)
{
  int index = signalIndex(self);
  if (index < 0)
  {
    return nullptr;
  }
  if (!PythonQtSignalReceiver::instance()->addConnection(slotTarget(self), index, callable))
  {
    return nullptr;
  }
  Py_RETURN_TRUE;
}

PyObject* slotDisconnect(PyObject* self, PyObject* args)
{
  PyObject* callable = nullptr;
  if (!PyArg_ParseTuple(args, "|O:disconnect", &callable))
  {
    return nullptr;
  }
  int index = signalIndex(self);
  if (index < 0)
  {
    return nullptr;
  }
  int removed = PythonQtSignalReceiver::instance()->removeConnections(slotTarget(self), index, callable);
  return PyBool_FromLong(removed > 0);
}

PyObject* slotEmit(PyObject* self, PyObject* args)
{
  if (signalIndex(self) < 0)
  {
    return nullptr;
  }
  return slotCall(self, args, nullptr);
}

PyMethodDef slotMethods[] = { { "connect", slotConnect, METH_O, "Calls the callable each time the signal is emitted." },
  { "disconnect", slotDisconnect, METH_VARARGS, "Removes the connection to the callable, or all of them." },
  { "emit", slotEmit, METH_VARARGS, "Emits the signal with the arguments." }, { nullptr, nullptr, 0, nullptr } };

// Filled in by ready(); static storage starts zeroed.
PyTypeObject SlotType;

bool slotTypeReady = false;

QByteArray signatureText(const QMetaMethod& method)
{
  return QByteArray(method.methodSignature());
}
} // namespace

//-----------------------------------------------------------------------------
bool PythonQtSlotFunction::ready()
{
  if (slotTypeReady)
  {
    return true;
  }
  Py_SET_REFCNT(reinterpret_cast<PyObject*>(&SlotType), 1);
  SlotType.tp_name = "PythonQt.QtMethod";
  SlotType.tp_basicsize = sizeof(SlotObject);
  SlotType.tp_dealloc = slotDealloc;
  SlotType.tp_repr = slotRepr;
  SlotType.tp_call = slotCall;
  SlotType.tp_flags = Py_TPFLAGS_DEFAULT;
  SlotType.tp_doc = "A method of a Qt object.";
  SlotType.tp_methods = slotMethods;
  if (PyType_Ready(&SlotType) < 0)
  {
    return false;
  }
  slotTypeReady = true;
  return true;
}

//-----------------------------------------------------------------------------
PyObject* PythonQtSlotFunction::create(PyObject* wrapper, const QByteArray& name, const QVector<int>& methodIndices,
  bool isSignal)
{
  if (!PythonQtSlotFunction::ready())
  {
    return nullptr;
  }
  PyObject* self = SlotType.tp_alloc(&SlotType, 0);
  if (!self)
  {
    return nullptr;
  }
  SlotObject* slot = asSlot(self);
  Py_INCREF(wrapper);
  slot->Wrapper = wrapper;
  new (&slot->Name) QByteArray(name);
  new (&slot->Indices) QVector<int>(methodIndices);
  slot->IsSignal = isSignal;
  slot->StaticClass = nullptr;
  return self;
}

//-----------------------------------------------------------------------------
PyObject* PythonQtSlotFunction::createStatic(const QMetaObject* metaObject, const QByteArray& name,
  const QVector<int>& methodIndices)
{
  if (!metaObject || !PythonQtSlotFunction::ready())
  {
    return nullptr;
  }
  PyObject* self = SlotType.tp_alloc(&SlotType, 0);
  if (!self)
  {
    return nullptr;
  }
  SlotObject* slot = asSlot(self);
  slot->Wrapper = nullptr;
  new (&slot->Name) QByteArray(name);
  new (&slot->Indices) QVector<int>(methodIndices);
  slot->IsSignal = false;
  slot->StaticClass = metaObject;
  return self;
}

//-----------------------------------------------------------------------------
PyObject* PythonQtSlotFunction::invokeStatic(const QMetaObject* metaObject, const QByteArray& name,
  const QVector<int>& methodIndices, PyObject* args, PyObject* kwargs)
{
  return callOverloads(metaObject, nullptr, name, methodIndices, args, kwargs, nullptr);
}

//-----------------------------------------------------------------------------
PyObject* PythonQtSlotFunction::invoke(QObject* object, const QByteArray& name, const QVector<int>& methodIndices,
  PyObject* args, PyObject* kwargs)
{
  return callOverloads(object->metaObject(), object, name, methodIndices, args, kwargs, nullptr);
}

//-----------------------------------------------------------------------------
QObject* PythonQtSlotFunction::construct(const QMetaObject* metaObject, PyObject* args, PyObject* kwargs)
{
  QVector<int> indices;
  for (int i = 0; i < metaObject->constructorCount(); ++i)
  {
    indices << i;
  }
  if (indices.isEmpty())
  {
    PyErr_Format(PyExc_TypeError, "'%s' cannot be created from Python", metaObject->className());
    return nullptr;
  }
  QObject* created = nullptr;
  PyObject* result =
    callOverloads(metaObject, nullptr, QByteArray(metaObject->className()), indices, args, kwargs, &created);
  if (!result)
  {
    return nullptr;
  }
  Py_DECREF(result);
  if (!created)
  {
    PyErr_Format(PyExc_RuntimeError, "'%s' could not be created", metaObject->className());
  }
  return created;
}

//-----------------------------------------------------------------------------
PyObject* PythonQtSlotFunction::callOverloads(const QMetaObject* mo, QObject* object, const QByteArray& name,
  const QVector<int>& methodIndices, PyObject* args, PyObject* kwargs, QObject** created)
{
  if (kwargs && PyDict_Size(kwargs) > 0)
  {
    PyErr_Format(PyExc_TypeError, "%s() takes no keyword arguments", name.constData());
    return nullptr;
  }
  auto methodAt = [&](int index) { return created ? mo->constructor(index) : mo->method(index); };
  Py_ssize_t count = args ? PyTuple_Size(args) : 0;
  QString lastError;
  int candidates = 0;
  for (bool strict : { true, false })
  {
    for (int index : methodIndices)
    {
      QMetaMethod method = methodAt(index);
      if (method.parameterCount() != count)
      {
        continue;
      }
      if (strict)
      {
        ++candidates;
      }
      std::vector<PythonQtArgument> arguments(static_cast<size_t>(count) + 1);
      const QList<QByteArray> typeNames = method.parameterTypes();
      bool converted = true;
      for (int i = 0; i < count; ++i)
      {
        if (!PythonQtConv::convertFromPython(PyTuple_GET_ITEM(args, i), method.parameterType(i), typeNames.at(i),
              strict, arguments[static_cast<size_t>(i) + 1]))
        {
          converted = false;
          if (!strict)
          {
            PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
            PyErr_Fetch(&type, &value, &traceback);
            PyObject* text = value ? PyObject_Str(value) : nullptr;
            lastError = QString("argument %1 of %2: %3")
                          .arg(i + 1)
                          .arg(QString::fromLatin1(signatureText(method)))
                          .arg(text ? QString::fromUtf8(PyUnicode_AsUTF8(text)) : QString());
            Py_XDECREF(text);
            Py_XDECREF(type);
            Py_XDECREF(value);
            Py_XDECREF(traceback);
          }
          PyErr_Clear();
          break;
        }
      }
      if (!converted)
      {
        continue;
      }

      // The return value.
      PythonQtArgument& result = arguments[0];
      const int returnType = method.returnType();
      const QByteArray returnTypeName(method.typeName());
      PythonQtConv::prepareReturnValue(returnType, returnTypeName, result);
      std::vector<void*> argv(static_cast<size_t>(count) + 1, nullptr);
      for (size_t i = 0; i < argv.size(); ++i)
      {
        argv[i] = arguments[i].data();
      }
      if (created)
      {
        argv[0] = created;
      }
      try
      {
        if (created)
        {
          mo->static_metacall(QMetaObject::CreateInstance, index, argv.data());
          Py_RETURN_NONE;
        }
        if (!object)
        {
          // A static method: the class that declares it calls it, with its
          // own index of the method and no object.
          const QMetaObject* owner = method.enclosingMetaObject();
          owner->static_metacall(QMetaObject::InvokeMetaMethod, index - owner->methodOffset(), argv.data());
        }
        else
        {
          QMetaObject::metacall(object, QMetaObject::InvokeMetaMethod, index, argv.data());
        }
      }
      catch (const std::exception& e)
      {
        PyErr_Format(PyExc_RuntimeError, "%s raised a C++ exception: %s", signatureText(method).constData(), e.what());
        return nullptr;
      }
      catch (...)
      {
        PyErr_Format(PyExc_RuntimeError, "%s raised a C++ exception", signatureText(method).constData());
        return nullptr;
      }
      // Lists and dicts given for arguments the call writes into get what it
      // wrote.
      for (int i = 0; i < count; ++i)
      {
        if (!PythonQtConv::writeBack(PyTuple_GET_ITEM(args, i), typeNames.at(i), arguments[static_cast<size_t>(i) + 1]))
        {
          return nullptr;
        }
      }
      return PythonQtConv::returnedValueToPython(returnType, returnTypeName, result);
    }
  }

  QStringList signatures;
  for (int index : methodIndices)
  {
    signatures << QString::fromLatin1(signatureText(methodAt(index)));
  }
  if (candidates == 1 && !lastError.isEmpty())
  {
    PyErr_SetString(PyExc_TypeError, lastError.toUtf8().constData());
  }
  else
  {
    QStringList given;
    for (Py_ssize_t i = 0; i < count; ++i)
    {
      given << QString::fromLatin1(PythonQtConv::pythonTypeName(PyTuple_GET_ITEM(args, i)));
    }
    PyErr_Format(PyExc_TypeError, "no overload of %s.%s accepts (%s); candidates: %s", mo->className(),
      name.constData(), given.join(", ").toUtf8().constData(), signatures.join(", ").toUtf8().constData());
  }
  return nullptr;
}
