/*
 * Makes Qt methods callable from Python through two extension types, one bound to a wrapped object
 * and one to a meta-object alone. Both keep a method name with the indices of its overloads, and
 * calls of either, like construct(), end in callOverloads(), which picks an overload, converts the
 * arguments, runs it and converts the result. ready() fills in the types and is called by both
 * create functions. The QObject is looked up through its wrapper at each use, so a method object
 * may outlive it. Which methods are static is read from the declaring class's class info and
 * cached.
 */
#include "PythonQtSlotFunction.h"

#include "PythonQtArgument.h"
#include "PythonQtConv.h"
#include "PythonQtInstanceWrapper.h"
#include "PythonQtSignalReceiver.h"

#include <QHash>
#include <QMetaMethod>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <exception>
#include <new>
#include <vector>

namespace
{
struct SlotObject
{
  // An owned reference, released in slotDealloc(): the wrapper lives at least as long as the
  // method object.
  PyObject_HEAD PyObject* Wrapper;
  QByteArray Name;
  // Indices into the meta-object of the wrapped object, counted over its whole inheritance chain
  // as QMetaObject::method() expects.
  QVector<int> Indices;
  bool IsSignal;
};

SlotObject* asSlot(PyObject* self)
{
  return reinterpret_cast<SlotObject*>(self);
}

// On null the wrapper's error for a deleted object has been requested, so callers just return
// their own failure value.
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
  // The Qt members were built with placement new in create(), and tp_free() runs no destructors,
  // so they are destroyed by hand before the memory goes.
  slot->Name.~QByteArray();
  slot->Indices.~QVector<int>();
  Py_TYPE(self)->tp_free(self);
}

PyObject* slotCall(PyObject* self, PyObject* args, PyObject* kwargs)
{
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
  // One name can cover signals and other methods, so each index is asked for its own type.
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
  // Stays null when no argument is given, which makes removeConnections() take all connections of
  // the signal. An explicit None is compared like any other object and does not have that effect.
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
  // Finding nothing to remove gives False and no exception.
  return PyBool_FromLong(removed > 0);
}

PyObject* slotEmit(PyObject* self, PyObject* args)
{
  // The index only proves that this is a signal. The emission goes through the same overload
  // search as a direct call, so the arguments decide which overload is emitted.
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

//-----------------------------------------------------------------------------
// The methods of a Python class (Class.method).
struct ClassMethodObject
{
  // Not owned: the meta-object has to outlive the method object.
  PyObject_HEAD const QMetaObject* MetaObject;
  QByteArray Name;
  QVector<int> Indices;
};

ClassMethodObject* asClassMethod(PyObject* self)
{
  return reinterpret_cast<ClassMethodObject*>(self);
}

void classMethodDealloc(PyObject* self)
{
  ClassMethodObject* method = asClassMethod(self);
  method->Name.~QByteArray();
  method->Indices.~QVector<int>();
  Py_TYPE(self)->tp_free(self);
}

PyObject* classMethodCall(PyObject* self, PyObject* args, PyObject* kwargs)
{
  ClassMethodObject* method = asClassMethod(self);
  return PythonQtSlotFunction::invokeStatic(method->MetaObject, method->Name, method->Indices, args, kwargs);
}

bool anyStatic(const QMetaObject* mo, const QVector<int>& indices)
{
  for (int index : indices)
  {
    if (PythonQtSlotFunction::isStatic(mo->method(index)))
    {
      return true;
    }
  }
  return false;
}

PyObject* classMethodRepr(PyObject* self)
{
  ClassMethodObject* method = asClassMethod(self);
  return PyUnicode_FromFormat("<%s %s of class %s>",
    anyStatic(method->MetaObject, method->Indices) ? "static method" : "method", method->Name.constData(),
    method->MetaObject->className());
}

PyTypeObject ClassMethodType;

// The names each class gives for its static methods, read once per class.
QHash<const QMetaObject*, QSet<QByteArray>>& staticMethodNames()
{
  static QHash<const QMetaObject*, QSet<QByteArray>> names;
  return names;
}

QSet<QByteArray>& staticMethodNamesOf(const QMetaObject* mo)
{
  auto& cache = staticMethodNames();
  auto it = cache.find(mo);
  if (it != cache.end())
  {
    return it.value();
  }
  QSet<QByteArray> names;
  // Only the class's own entries: a class names the methods it declares.
  for (int i = mo->classInfoOffset(); i < mo->classInfoCount(); ++i)
  {
    // classInfo() is asked by index and not by name, so several entries with the same name are all
    // read into one set.
    const QMetaClassInfo info = mo->classInfo(i);
    if (qstrcmp(info.name(), "StaticMethods") != 0)
    {
      continue;
    }
    // Commas become spaces and empty pieces are skipped below: "a, b" splits into "a", "" and "b",
    // which leaves two names.
    for (QByteArray name : QByteArray(info.value()).replace(',', ' ').split(' '))
    {
      name = name.trimmed();
      if (!name.isEmpty())
      {
        names.insert(name);
      }
    }
  }
  // An empty set is stored too, so a class without such entries is also read only once.
  return cache.insert(mo, names).value();
}
} // namespace

//-----------------------------------------------------------------------------
bool PythonQtSlotFunction::ready()
{
  if (slotTypeReady)
  {
    return true;
  }
  // Zeroed storage leaves the count at 0, where a PyVarObject_HEAD_INIT initializer would have
  // given 1. tp_new stays unset, so Python code cannot make instances itself; they come from
  // create().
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
  Py_SET_REFCNT(reinterpret_cast<PyObject*>(&ClassMethodType), 1);
  ClassMethodType.tp_name = "PythonQt.QtClassMethod";
  ClassMethodType.tp_basicsize = sizeof(ClassMethodObject);
  ClassMethodType.tp_dealloc = classMethodDealloc;
  ClassMethodType.tp_repr = classMethodRepr;
  ClassMethodType.tp_call = classMethodCall;
  ClassMethodType.tp_flags = Py_TPFLAGS_DEFAULT;
  ClassMethodType.tp_doc = "A method of a Qt class: its static overloads are called without an object.";
  if (PyType_Ready(&ClassMethodType) < 0)
  {
    return false;
  }
  // Set only when both types are ready, so a call after a failure does not pass for success.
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
  // tp_alloc() returns zeroed memory and not constructed C++ objects, so the Qt members are built
  // in place.
  new (&slot->Name) QByteArray(name);
  new (&slot->Indices) QVector<int>(methodIndices);
  slot->IsSignal = isSignal;
  return self;
}

//-----------------------------------------------------------------------------
PyObject* PythonQtSlotFunction::createForClass(const QMetaObject* metaObject, const QByteArray& name,
  const QVector<int>& methodIndices)
{
  if (!PythonQtSlotFunction::ready())
  {
    return nullptr;
  }
  PyObject* self = ClassMethodType.tp_alloc(&ClassMethodType, 0);
  if (!self)
  {
    return nullptr;
  }
  ClassMethodObject* method = asClassMethod(self);
  method->MetaObject = metaObject;
  new (&method->Name) QByteArray(name);
  new (&method->Indices) QVector<int>(methodIndices);
  return self;
}

//-----------------------------------------------------------------------------
bool PythonQtSlotFunction::isStatic(const QMetaMethod& method)
{
  // The class that declares the method is asked, not the one it was reached through: a derived
  // class that names an inherited method does not make it static. Signals and constructors are
  // refused even when named.
  const QMetaObject* declaring = method.enclosingMetaObject();
  return declaring && method.methodType() != QMetaMethod::Signal && method.methodType() != QMetaMethod::Constructor &&
         staticMethodNamesOf(declaring).contains(method.name());
}

//-----------------------------------------------------------------------------
PyObject* PythonQtSlotFunction::invokeStatic(const QMetaObject* metaObject, const QByteArray& name,
  const QVector<int>& methodIndices, PyObject* args, PyObject* kwargs)
{
  // Filtering comes before the overload search, so a non-static overload that fits the arguments
  // better cannot be picked without an object.
  QVector<int> staticIndices;
  for (int index : methodIndices)
  {
    if (PythonQtSlotFunction::isStatic(metaObject->method(index)))
    {
      staticIndices.append(index);
    }
  }
  if (staticIndices.isEmpty())
  {
    PyErr_Format(PyExc_TypeError, "%s.%s() is not a static method: call it on a %s object", metaObject->className(),
      name.constData(), metaObject->className());
    return nullptr;
  }
  return callOverloads(metaObject, nullptr, name, staticIndices, args, kwargs, nullptr);
}

//-----------------------------------------------------------------------------
PyObject* PythonQtSlotFunction::invoke(QObject* object, const QByteArray& name, const QVector<int>& methodIndices,
  PyObject* args, PyObject* kwargs)
{
  // The indices must belong to the object's own, most derived meta-object, since that is where
  // they are looked up.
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
  // The result is only the None that marks a completed call; the new object comes back through
  // created.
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
  // Constructors are numbered apart from methods, so created decides which table an index refers
  // to. It is also where the new object's address is written.
  auto methodAt = [&](int index) { return created ? mo->constructor(index) : mo->method(index); };
  Py_ssize_t count = args ? PyTuple_Size(args) : 0;
  QString lastError;
  int candidates = 0;
  // All overloads are tried strictly before any is tried with conversions, so an exact match
  // further down the list wins over an earlier one that would need a conversion.
  for (bool strict : { true, false })
  {
    for (int index : methodIndices)
    {
      QMetaMethod method = methodAt(index);
      // Default arguments need no extra handling: moc registers such a method once more for each
      // shorter parameter list, each with its own index.
      if (method.parameterCount() != count)
      {
        continue;
      }
      if (strict)
      {
        // Counted in the strict pass only, since the second pass visits the same overloads again.
        ++candidates;
      }
      // Slot 0 holds the return value and parameter i is at i + 1, the layout a meta-call reads.
      // The storage is new for each overload, so values converted for a rejected one are not
      // carried over.
      std::vector<PythonQtArgument> arguments(static_cast<size_t>(count) + 1);
      const QList<QByteArray> typeNames = method.parameterTypes();
      bool converted = true;
      for (int i = 0; i < count; ++i)
      {
        if (!PythonQtConv::convertFromPython(PyTuple_GET_ITEM(args, i), method.parameterType(i), typeNames.at(i),
              strict, arguments[static_cast<size_t>(i) + 1]))
        {
          converted = false;
          // Only the converting pass keeps its message, because a strict refusal may still be
          // followed by success. A later overload replaces the text of an earlier one.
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
          // The error of a refused argument must not stay pending while the next overload is
          // tried.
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
        // For CreateInstance the first entry is the address to which the new object's pointer is
        // written.
        argv[0] = created;
      }
      // An exception must not travel through the interpreter's C frames, so it is turned into a
      // Python RuntimeError here.
      try
      {
        if (created)
        {
          mo->static_metacall(QMetaObject::CreateInstance, index, argv.data());
          Py_RETURN_NONE;
        }
        if (!object)
        {
          // Without an object only the methods the class names static run:
          // the class's dispatcher reaches them through the null object
          // without using it. The dispatcher of the declaring class takes
          // the method's index within that class.
          if (!PythonQtSlotFunction::isStatic(method))
          {
            PyErr_Format(PyExc_TypeError, "%s is not a static method of %s", signatureText(method).constData(),
              mo->className());
            return nullptr;
          }
          const QMetaObject* declaring = method.enclosingMetaObject();
          // static_metacall() counts from the declaring class's own first method: with an offset
          // of 5, index 7 is passed as 2.
          declaring->static_metacall(QMetaObject::InvokeMetaMethod, index - declaring->methodOffset(), argv.data());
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
        // The method has already run at this point; a failure to write back raises in place of
        // returning its result.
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
  // With exactly one overload of the right argument count, its conversion error says most. With
  // none or several, the argument types and all signatures are listed instead.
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
