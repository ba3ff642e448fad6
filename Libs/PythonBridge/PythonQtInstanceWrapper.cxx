/*
 * Shows QObjects to Python through wrapper objects whose classes are built on demand from Qt
 * meta-objects, each based on its superclass's Python class. Wrapping looks the object up in a
 * shared cache, so a live object keeps one identity while its wrapper exists; calling a class from
 * Python makes the Qt object first, then its wrapper. Attribute access is resolved at run time
 * against the meta-object, before ordinary Python attributes. A wrapper never keeps its Qt object
 * alive, and deletes it only when marked as its owner. The caches of wrappers and classes have no
 * lock of their own and rely on the interpreter lock.
 */
#include "PythonQtInstanceWrapper.h"
#include "PythonQtGILGuard.h"

#include "PythonQtConv.h"
#include "PythonQtArgument.h"
#include "PythonQtContainerType.h"
#include "PythonQtSignalReceiver.h"
#include "PythonQtSlotFunction.h"

#include <QHash>
#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVector>

#include <cstddef>
#include <cstring>
#include <new>

namespace
{
// The memory layout of each wrapper. Python allocates it as raw zeroed memory, so the C++ members
// are constructed by initWrapper() and destroyed by hand in wrapperDealloc(); a new member with a
// constructor needs a line in both.
struct WrapperObject
{
  // The Python header must come first, as asWrapper() casts between the two pointer types. The
  // QPointer turns null by itself when Qt deletes the object.
  PyObject_HEAD QPointer<QObject> Object;
  // The plain address, kept after the object is gone, when the QPointer can no longer give it:
  // deallocation needs it to find the cache entry. Never dereferenced.
  QObject* Key;
  // A copy of the class name, so that messages can name the class after the object is deleted.
  QByteArray ClassName;
  // The instance dict, found by Python through tp_dictoffset; null until a first Python attribute
  // is stored.
  PyObject* Dict;
  PyObject* WeakRefs;
  // Whether deallocating the wrapper also deletes the Qt object, provided that it has no parent by
  // then.
  bool PythonOwned;
};

// Wrappers by object address. The pointers are borrowed: an entry holds no reference, or no
// wrapper would ever be freed, and wrapperDealloc() removes it.
QHash<QObject*, WrapperObject*>& wrapperCache()
{
  static QHash<QObject*, WrapperObject*> cache;
  return cache;
}

// The Python class of each Qt class. An entry keeps the reference that creating the type returned,
// so these types are never freed.
QHash<const QMetaObject*, PyTypeObject*>& classTypes()
{
  static QHash<const QMetaObject*, PyTypeObject*> types;
  return types;
}

// The reverse of classTypes(), for wrapperNew(). Classes that scripts derive are not in it; they
// are resolved through their bases.
QHash<PyTypeObject*, const QMetaObject*>& classMetaObjects()
{
  static QHash<PyTypeObject*, const QMetaObject*> metaObjects;
  return metaObjects;
}

// Functions that make objects of classes without invokable constructors, filled by setCreator().
QHash<const QMetaObject*, PythonQtInstanceWrapper::Creator>& classCreators()
{
  static QHash<const QMetaObject*, PythonQtInstanceWrapper::Creator> creators;
  return creators;
}

// Runs the creator of a class without invokable constructors: the call may
// pass the parent (positional or as "parent"), nothing else.
QObject* createWithCreator(const QMetaObject* mo, PythonQtInstanceWrapper::Creator creator, PyObject* args,
  PyObject* kwargs)
{
  const Py_ssize_t count = args ? PyTuple_Size(args) : 0;
  // A borrowed reference, as is the keyword value below; nothing here has to release it.
  PyObject* parentObject = count == 1 ? PyTuple_GET_ITEM(args, 0) : nullptr;
  if (kwargs && PyDict_Size(kwargs) > 0)
  {
    PyObject* keyword = PyDict_GetItemString(kwargs, "parent");
    // Refuses a keyword other than "parent", further keywords, and a parent given twice, as in
    // T(a, parent=b).
    if (!keyword || PyDict_Size(kwargs) > 1 || parentObject)
    {
      PyErr_Format(PyExc_TypeError, "%s() takes only its parent, as the one argument or as parent=", mo->className());
      return nullptr;
    }
    parentObject = keyword;
  }
  // With two positional arguments parentObject was left null above, so this check is what rejects
  // T(a, b).
  if (count > 1)
  {
    PyErr_Format(PyExc_TypeError, "%s() takes at most one argument, its parent (%zd given)", mo->className(), count);
    return nullptr;
  }
  QObject* parent = nullptr;
  if (parentObject && parentObject != Py_None)
  {
    bool ok = false;
    parent = static_cast<QObject*>(PythonQtConv::pythonToPointer(parentObject, "QObject", ok));
    // None was sorted out before, so a null pointer here is no valid parent. Passing it on would
    // silently create an object without one.
    if (!ok || !parent)
    {
      // An error set by the conversion says more than the general one, so it is kept.
      if (!PyErr_Occurred())
      {
        PyErr_Format(PyExc_TypeError, "the parent of a %s must be a Qt object or None", mo->className());
      }
      return nullptr;
    }
  }
  // The parent is null when the call gave none or None. A creator refuses a parent by returning
  // null.
  QObject* object = creator(parent);
  if (!object)
  {
    PyErr_Format(PyExc_TypeError, "a %s cannot be created with a parent of class %s", mo->className(),
      parent ? parent->metaObject()->className() : "None");
  }
  return object;
}

// Completes a freshly allocated wrapper and enters it in the cache. Used both for objects made
// from Python and for existing ones; the object must not be null.
void initWrapper(WrapperObject* wrapper, QObject* object)
{
  // Placement new, because the memory from tp_alloc has had no C++ constructor run on it; plain
  // assignment would work on objects that do not exist yet.
  new (&wrapper->Object) QPointer<QObject>(object);
  new (&wrapper->ClassName) QByteArray(object->metaObject()->className());
  wrapper->Key = object;
  wrapper->Dict = nullptr;
  wrapper->WeakRefs = nullptr;
  // Objects belong to the Qt side by default; wrapperNew() changes this for those it creates
  // without a parent.
  wrapper->PythonOwned = false;
  // Replaces an entry left by a deleted object that had the same address. The older wrapper
  // notices in wrapperDealloc() that the entry is no longer its own.
  wrapperCache().insert(object, wrapper);
}

WrapperObject* asWrapper(PyObject* self)
{
  return reinterpret_cast<WrapperObject*>(self);
}

// The live object or null with a RuntimeError set.
QObject* liveObject(PyObject* self, const char* attribute = nullptr)
{
  // The result is valid only until code runs that may delete the object, so callers fetch it anew
  // for each operation.
  QObject* object = asWrapper(self)->Object.data();
  if (!object)
  {
    PythonQtInstanceWrapper::setDeletedError(self, attribute);
  }
  return object;
}

// Collects the indices of all overloads of a name, inherited ones included, since methodCount()
// counts from the root class. An empty result means that the class has no such method.
QVector<int> methodIndices(const QMetaObject* mo, const QByteArray& name, bool& isSignal)
{
  QVector<int> indices;
  isSignal = false;
  for (int i = 0; i < mo->methodCount(); ++i)
  {
    QMetaMethod method = mo->method(i);
    // Private methods are hidden from Python; protected ones are let through.
    if (method.access() == QMetaMethod::Private || method.methodType() == QMetaMethod::Constructor)
    {
      continue;
    }
    if (method.name() == name)
    {
      indices.append(i);
      // One signal among the overloads is enough to mark the whole name as a signal.
      if (method.methodType() == QMetaMethod::Signal)
      {
        isSignal = true;
      }
    }
  }
  return indices;
}

// Looks a key up in all enumerators of the class and its bases. If two of them share a key, the
// one with the lower index wins.
bool enumValue(const QMetaObject* mo, const char* key, int& value)
{
  for (int e = 0; e < mo->enumeratorCount(); ++e)
  {
    QMetaEnum metaEnum = mo->enumerator(e);
    for (int k = 0; k < metaEnum.keyCount(); ++k)
    {
      if (std::strcmp(metaEnum.key(k), key) == 0)
      {
        value = metaEnum.value(k);
        return true;
      }
    }
  }
  return false;
}

// Reads a declared property as a new reference, or returns null with an error set. The special
// cases come before the general QVariant path, which cannot represent each type.
PyObject* readProperty(QObject* object, const QMetaProperty& property)
{
  if (!property.isReadable())
  {
    PyErr_Format(PyExc_AttributeError, "property '%s' is not readable", property.name());
    return nullptr;
  }
  QByteArray typeName(property.typeName());
  // Enum values reach Python as plain ints, without their key names.
  if (property.isEnumType())
  {
    QVariant value = property.read(object);
    if (!value.canConvert<int>())
    {
      // A set of flags of a registered type: Qt gives no int for it, the
      // conversion reads its value.
      return PythonQtConv::QVariantToPyObject(value);
    }
    return PyLong_FromLong(value.toInt());
  }
  if (const PythonQtContainerType* sequence = PythonQtContainerType::find(typeName))
  {
    // Lists are read into storage of their own type.
    std::shared_ptr<void> list = sequence->create();
    // In a meta-call the first slot is the address that the value is written to, here the list
    // itself.
    void* argv[] = { list.get(), nullptr };
    QMetaObject::metacall(object, QMetaObject::ReadProperty, property.propertyIndex(), argv);
    return sequence->toPython(list.get());
  }
  if (typeName.endsWith('*') && (property.userType() == QMetaType::UnknownType ||
                                  !(QMetaType::typeFlags(property.userType()) & QMetaType::PointerToQObject)))
  {
    // Pointers the meta-type system does not know are read directly.
    void* pointer = nullptr;
    // The slot holds the address of the pointer variable, not the pointer, because the property's
    // value is the pointer. The conversion below takes the same address.
    void* argv[] = { &pointer, nullptr };
    QMetaObject::metacall(object, QMetaObject::ReadProperty, property.propertyIndex(), argv);
    return PythonQtConv::convertToPython(QMetaType::UnknownType, typeName, &pointer);
  }
  QVariant value = property.read(object);
  // For a property declared as QVariant the value read is already the content, so its own type
  // decides the conversion, not the declared one.
  if (property.userType() == QMetaType::QVariant)
  {
    return PythonQtConv::QVariantToPyObject(value);
  }
  // A failed read gives an invalid QVariant, which has no type to convert from.
  if (!value.isValid())
  {
    Py_RETURN_NONE;
  }
  return PythonQtConv::convertToPython(value.userType(), QByteArray(value.typeName()), value.constData());
}

// Writes a declared property and returns 0, or -1 with a Python error set, as tp_setattro expects.
int writeProperty(QObject* object, const QMetaProperty& property, PyObject* value)
{
  // Python reports "del object.name" as a set with a null value; a declared property cannot be
  // removed.
  if (!value)
  {
    PyErr_Format(PyExc_AttributeError, "cannot delete the property '%s'", property.name());
    return -1;
  }
  if (!property.isWritable())
  {
    PyErr_Format(PyExc_AttributeError, "property '%s' of '%s' is read-only", property.name(),
      object->metaObject()->className());
    return -1;
  }
  if (property.isEnumType())
  {
    QMetaEnum metaEnum = property.enumerator();
    int number = 0;
    if (PyUnicode_Check(value))
    {
      bool keyOk = false;
      QByteArray key = PythonQtConv::PyObjGetString(value, true, keyOk).toUtf8();
      // Flags accept several keys joined by '|', such as "AlignLeft|AlignTop"; a plain enum takes
      // exactly one.
      number = property.isFlagType() ? metaEnum.keysToValue(key.constData(), &keyOk)
                                     : metaEnum.keyToValue(key.constData(), &keyOk);
      if (!keyOk)
      {
        PyErr_Format(PyExc_ValueError, "'%s' is not a key of '%s'", key.constData(), metaEnum.name());
        return -1;
      }
    }
    else if (PyLong_Check(value) && !PyBool_Check(value))
    {
      // Bools do not get here, although Python counts them as ints: True ends in the TypeError
      // below.
      number = static_cast<int>(PyLong_AsLong(value));
      // PyLong_AsLong() returns -1 both for the value -1 and for an overflow, so only the error
      // indicator tells them apart.
      if (PyErr_Occurred())
      {
        return -1;
      }
    }
    else
    {
      PyErr_Format(PyExc_TypeError, "property '%s' expects an int or a key name, got %s", property.name(),
        PythonQtConv::pythonTypeName(value).constData());
      return -1;
    }
    if (!property.write(object, QVariant(number)))
    {
      PyErr_Format(PyExc_ValueError, "could not set the property '%s'", property.name());
      return -1;
    }
    return 0;
  }
  PythonQtArgument argument;
  if (!PythonQtConv::convertFromPython(value, property.userType(), QByteArray(property.typeName()), false, argument))
  {
    // Takes the conversion's error out of the interpreter, so that its text can be quoted in a new
    // one that names the property. The three references are then owned here and released below.
    PyObject *type = nullptr, *error = nullptr, *traceback = nullptr;
    PyErr_Fetch(&type, &error, &traceback);
    PyObject* text = error ? PyObject_Str(error) : nullptr;
    PyErr_Format(PyExc_TypeError, "cannot set the property '%s': %s", property.name(),
      text ? PyUnicode_AsUTF8(text) : "conversion failed");
    Py_XDECREF(text);
    Py_XDECREF(type);
    Py_XDECREF(error);
    Py_XDECREF(traceback);
    return -1;
  }
  bool written = false;
  // These arguments hold native memory instead of a QVariant, so the write goes straight to the
  // meta-call, the counterpart of the direct reads in readProperty().
  if (argument.kind() == PythonQtArgument::Pointer || argument.kind() == PythonQtArgument::Storage)
  {
    int status = -1;
    int flags = 0;
    // Slot 0 points at the value, slots 2 and 3 at status and flags, in the order that
    // QMetaProperty::write() uses.
    void* argv[] = { argument.data(), nullptr, &status, &flags };
    QMetaObject::metacall(object, QMetaObject::WriteProperty, property.propertyIndex(), argv);
    // The direct call gives no verdict on the value, so it counts as written.
    written = true;
  }
  else
  {
    written = property.write(object, argument.variant());
  }
  if (!written)
  {
    PyErr_Format(PyExc_ValueError, "could not set the property '%s'", property.name());
    return -1;
  }
  return 0;
}

// The methods the class declares become attributes of its Python class
// (Class.method), each with all its overloads, the inherited ones too; the
// inherited methods the class does not overload come from the base class.
bool addClassMethods(const QMetaObject* mo, PyObject* type)
{
  // Filled for inherited methods too: when a class adds an overload to an inherited name, its
  // attribute hides the base's and so must offer the full set.
  QHash<QByteArray, QVector<int>> overloads;
  QList<QByteArray> ownNames;
  QSet<QByteArray> seen;
  for (int i = 0; i < mo->methodCount(); ++i)
  {
    QMetaMethod method = mo->method(i);
    if (method.access() == QMetaMethod::Private || method.methodType() == QMetaMethod::Constructor)
    {
      continue;
    }
    const QByteArray name = method.name();
    overloads[name].append(i);
    // Indices below methodOffset() belong to base classes. With an offset of 5, a name found at 3
    // and 7 is listed as own, with both overloads; one found only at 3 is left to the base.
    if (i >= mo->methodOffset() && !seen.contains(name))
    {
      seen.insert(name);
      ownNames.append(name);
    }
  }
  for (const QByteArray& name : ownNames)
  {
    PyObject* method = PythonQtSlotFunction::createForClass(mo, name, overloads.value(name));
    const int failed = method ? PyObject_SetAttrString(type, name.constData(), method) : -1;
    // Setting the attribute took a reference of its own; this one goes on success and failure
    // alike.
    Py_XDECREF(method);
    if (failed < 0)
    {
      return false;
    }
  }
  return true;
}

//-----------------------------------------------------------------------------
// Python type slots

// Calling a class runs the Qt class's invokable constructors; an object made
// without a parent belongs to its wrapper.
PyObject* wrapperNew(PyTypeObject* type, PyObject* args, PyObject* kwargs)
{
  const QMetaObject* mo = nullptr;
  // A class derived in a script has no entry itself, so the nearest base that stands for a Qt
  // class decides what is created.
  for (PyTypeObject* t = type; t && !mo; t = t->tp_base)
  {
    mo = classMetaObjects().value(t, nullptr);
  }
  if (!mo)
  {
    PyErr_Format(PyExc_TypeError, "'%s' objects cannot be created from Python", type->tp_name);
    return nullptr;
  }
  // Invokable constructors take precedence: a registered creator is used only for a class that has
  // none.
  PythonQtInstanceWrapper::Creator creator = mo->constructorCount() == 0 ? classCreators().value(mo, nullptr) : nullptr;
  QObject* object =
    creator ? createWithCreator(mo, creator, args, kwargs) : PythonQtSlotFunction::construct(mo, args, kwargs);
  if (!object)
  {
    return nullptr;
  }
  // Allocates for the type that was called, not for the Qt class found above, so a script's
  // subclass gets instances of its own class.
  PyObject* self = type->tp_alloc(type, 0);
  if (!self)
  {
    // No wrapper took the object over yet, so it would leak.
    delete object;
    return nullptr;
  }
  WrapperObject* wrapper = asWrapper(self);
  initWrapper(wrapper, object);
  // An object with a parent is deleted by that parent; deleting it with the wrapper too would take
  // it away from under Qt.
  wrapper->PythonOwned = object->parent() == nullptr;
  return self;
}

// The object is made by __new__; __init__ takes the same arguments and has
// nothing left to do (a Python subclass passes them on to its base).
int wrapperInit(PyObject*, PyObject*, PyObject*)
{
  return 0;
}

// Frees a wrapper, and with it the Qt object if it is owned. The order matters: Python-visible
// state goes first, then the cache entry, the Qt object, and last the memory.
void wrapperDealloc(PyObject* self)
{
  WrapperObject* wrapper = asWrapper(self);
  PyTypeObject* type = Py_TYPE(self);
  // The collector must not visit a wrapper that is being taken apart.
  PyObject_GC_UnTrack(self);
  if (wrapper->WeakRefs)
  {
    PyObject_ClearWeakRefs(self);
  }
  Py_CLEAR(wrapper->Dict);
  auto& cache = wrapperCache();
  auto it = cache.find(wrapper->Key);
  // The entry may belong to a newer wrapper, when the old object was deleted and another got its
  // address. Erasing that one would give the live object a second wrapper.
  if (it != cache.end() && it.value() == wrapper)
  {
    cache.erase(it);
  }
  // The parent is looked at again, as the object may have been given one since its creation; the
  // parent owns it then. A null QPointer means that Qt deleted it already.
  if (wrapper->PythonOwned && wrapper->Object && !wrapper->Object->parent())
  {
    delete wrapper->Object.data();
  }
  // Counterpart of the placement new in initWrapper(); freeing the memory alone would skip these
  // destructors.
  wrapper->Object.~QPointer<QObject>();
  wrapper->ClassName.~QByteArray();
  type->tp_free(self);
  // An instance of a heap type holds a reference to its type, taken by tp_alloc. It is released
  // after tp_free, which is still read from the type.
  if (type->tp_flags & Py_TPFLAGS_HEAPTYPE)
  {
    Py_DECREF(type);
  }
}

int wrapperTraverse(PyObject* self, visitproc visit, void* arg)
{
  // Reports the references that the collector cannot see itself. The Qt object is none of them, so
  // cycles that run through Qt are not found.
  Py_VISIT(asWrapper(self)->Dict);
  if (Py_TYPE(self)->tp_flags & Py_TPFLAGS_HEAPTYPE)
  {
    Py_VISIT(Py_TYPE(self));
  }
  return 0;
}

int wrapperClear(PyObject* self)
{
  // Dropping the dict breaks the cycles that the collector found. The C++ members stay intact,
  // since the wrapper can still be used until it is deallocated.
  Py_CLEAR(asWrapper(self)->Dict);
  return 0;
}

// Works for a deleted object too, with the stored class name, so that printing or logging a stale
// wrapper does not raise.
PyObject* wrapperRepr(PyObject* self)
{
  WrapperObject* wrapper = asWrapper(self);
  QObject* object = wrapper->Object.data();
  if (!object)
  {
    return PyUnicode_FromFormat("<deleted %s object>", wrapper->ClassName.constData());
  }
  QByteArray name = object->objectName().toUtf8();
  if (name.isEmpty())
  {
    return PyUnicode_FromFormat("<%s object at %p>", object->metaObject()->className(), object);
  }
  return PyUnicode_FromFormat("<%s object at %p (name '%s')>", object->metaObject()->className(), object,
    name.constData());
}

// Looks a name up in a fixed order: property, method or signal, enum key, Python attribute,
// dynamic property, child by object name, and last the PyQt5 view. Qt names thus hide Python
// attributes of the same name, including the helpers in wrapperMethods.
PyObject* wrapperGetAttr(PyObject* self, PyObject* nameObject)
{
  const char* name = PyUnicode_AsUTF8(nameObject);
  if (!name)
  {
    return nullptr;
  }
  // Python's own protocol names, such as __class__ and __dict__, skip Qt altogether and so work
  // after the object is deleted.
  if (name[0] == '_' && name[1] == '_')
  {
    return PyObject_GenericGetAttr(self, nameObject);
  }
  WrapperObject* wrapper = asWrapper(self);
  QObject* object = wrapper->Object.data();
  if (!object)
  {
    // The one ordinary name that must still answer on a deleted object; everything else raises a
    // RuntimeError.
    if (std::strcmp(name, "isDeleted") == 0)
    {
      return PyObject_GenericGetAttr(self, nameObject);
    }
    PythonQtInstanceWrapper::setDeletedError(self, name);
    return nullptr;
  }
  const QMetaObject* mo = object->metaObject();

  int propertyIndex = mo->indexOfProperty(name);
  if (propertyIndex >= 0)
  {
    return readProperty(object, mo->property(propertyIndex));
  }
  bool isSignal = false;
  QVector<int> indices = methodIndices(mo, QByteArray(name), isSignal);
  if (!indices.isEmpty())
  {
    // The callable gets the indices of all overloads, as the arguments that choose between them
    // are not known yet.
    return PythonQtSlotFunction::create(self, QByteArray(name), indices, isSignal);
  }
  int value = 0;
  if (enumValue(mo, name, value))
  {
    return PyLong_FromLong(value);
  }
  PyObject* result = PyObject_GenericGetAttr(self, nameObject);
  // Only "no such attribute" continues the search; another error, for example from a property of a
  // Python subclass, is passed on.
  if (result || !PyErr_ExceptionMatches(PyExc_AttributeError))
  {
    return result;
  }
  PyErr_Clear();
  if (object->dynamicPropertyNames().contains(QByteArray(name)))
  {
    return PythonQtConv::QVariantToPyObject(object->property(name));
  }
  // findChild() searches all descendants, not just direct children. Coming this late, a child's
  // name cannot hide a real member.
  if (QObject* child = object->findChild<QObject*>(QString::fromUtf8(name)))
  {
    return PythonQtInstanceWrapper::wrap(child);
  }
  // Qt's own API through PyQt5, when it is there.
  if (PyObject* twin = PythonQtConv::QObjectToPyQt(object))
  {
    // Looked up on the PyQt5 object itself, so a method found here is bound to that view and not
    // to this wrapper.
    result = PyObject_GetAttr(twin, nameObject);
    Py_DECREF(twin);
    if (result)
    {
      return result;
    }
  }
  // Whatever the PyQt5 attempt left behind is replaced by an error that names the Qt class.
  PyErr_Clear();
  PyErr_Format(PyExc_AttributeError, "'%s' object has no attribute '%s'", mo->className(), name);
  return nullptr;
}

// Follows the order of wrapperGetAttr() for properties, methods and dynamic properties, so that a
// value set under one of these names is also the one read back.
int wrapperSetAttr(PyObject* self, PyObject* nameObject, PyObject* value)
{
  const char* name = PyUnicode_AsUTF8(nameObject);
  if (!name)
  {
    return -1;
  }
  if (name[0] == '_' && name[1] == '_')
  {
    return PyObject_GenericSetAttr(self, nameObject, value);
  }
  QObject* object = liveObject(self, name);
  if (!object)
  {
    return -1;
  }
  const QMetaObject* mo = object->metaObject();
  int propertyIndex = mo->indexOfProperty(name);
  if (propertyIndex >= 0)
  {
    return writeProperty(object, mo->property(propertyIndex), value);
  }
  bool isSignal = false;
  // Stored in the instance dict, the value would never be seen, because reading finds the method
  // first.
  if (!methodIndices(mo, QByteArray(name), isSignal).isEmpty())
  {
    PyErr_Format(PyExc_AttributeError, "cannot replace the method '%s' of '%s'", name, mo->className());
    return -1;
  }
  if (object->dynamicPropertyNames().contains(QByteArray(name)))
  {
    if (!value)
    {
      // Setting an invalid QVariant is Qt's way to remove a dynamic property.
      object->setProperty(name, QVariant());
      return 0;
    }
    bool ok = false;
    QVariant variant = PythonQtConv::PyObjToQVariant(value, -1, &ok);
    if (!ok)
    {
      return -1;
    }
    object->setProperty(name, variant);
    return 0;
  }
  // Any other name becomes a Python attribute of this wrapper. It is lost with the wrapper, even
  // if the Qt object lives on and is wrapped again.
  return PyObject_GenericSetAttr(self, nameObject, value);
}

//-----------------------------------------------------------------------------
// Helper methods every wrapper has.
PyObject* wrapperClassName(PyObject* self, PyObject*)
{
  QObject* object = liveObject(self);
  return object ? PyUnicode_FromString(object->metaObject()->className()) : nullptr;
}

PyObject* wrapperInherits(PyObject* self, PyObject* arg)
{
  QObject* object = liveObject(self);
  // A null name stands for either failure, a deleted object or an argument that is not a string;
  // both have set their error.
  const char* name = object ? PyUnicode_AsUTF8(arg) : nullptr;
  return name ? PyBool_FromLong(object->inherits(name)) : nullptr;
}

PyObject* wrapperParent(PyObject* self, PyObject*)
{
  QObject* object = liveObject(self);
  // An object without a parent gives None, as wrap() turns null into it.
  return object ? PythonQtInstanceWrapper::wrap(object->parent()) : nullptr;
}

// Wraps each object into a new Python list, or returns null with an error set if one of them
// fails.
PyObject* objectList(const QList<QObject*>& objects)
{
  PyObject* list = PyList_New(objects.size());
  for (int i = 0; list && i < objects.size(); ++i)
  {
    PyObject* item = PythonQtInstanceWrapper::wrap(objects.at(i));
    if (!item)
    {
      // The slots not filled yet are null, which the list's deallocation copes with, so a
      // half-built list can be dropped.
      Py_CLEAR(list);
      break;
    }
    // Hands the item's reference over to the list, hence no release here.
    PyList_SET_ITEM(list, i, item);
  }
  return list;
}

PyObject* wrapperChildren(PyObject* self, PyObject*)
{
  QObject* object = liveObject(self);
  if (!object)
  {
    return nullptr;
  }
  return objectList(object->children());
}

// findChild(type[, name]) and findChildren(type[, name]) with a PyQt5 class
// are PyQt5's own calls, made on the object's PyQt5 view.
PyObject* findThroughPyQt(PyObject* self, const char* method, PyObject* args)
{
  QObject* object = liveObject(self);
  if (!object)
  {
    return nullptr;
  }
  PyObject* view = PythonQtConv::QObjectToPyQt(object, nullptr);
  if (!view)
  {
    return nullptr;
  }
  // The bound method holds its own reference to the view, so the view can be released before the
  // call.
  PyObject* bound = PyObject_GetAttrString(view, method);
  Py_DECREF(view);
  if (!bound)
  {
    return nullptr;
  }
  PyObject* result = PyObject_Call(bound, args, nullptr);
  Py_DECREF(bound);
  return result;
}

// The name of findChild(name)/findChildren(name); false (no error) when the
// call has another form, false with an error for a bad name.
bool childName(PyObject* args, QString& name, bool& byName)
{
  byName = PyTuple_Size(args) == 1 && PyUnicode_Check(PyTuple_GET_ITEM(args, 0));
  if (!byName)
  {
    // Another form of call returns true with byName false; the caller then passes the arguments on
    // to PyQt5. False is left for a name that could not be read.
    return true;
  }
  bool ok = false;
  name = PythonQtConv::PyObjGetString(PyTuple_GET_ITEM(args, 0), true, ok);
  return ok;
}

PyObject* wrapperFindChild(PyObject* self, PyObject* args)
{
  QString name;
  bool byName = false;
  if (!childName(args, name, byName))
  {
    return nullptr;
  }
  if (!byName)
  {
    return findThroughPyQt(self, "findChild", args);
  }
  QObject* object = liveObject(self);
  return object ? PythonQtInstanceWrapper::wrap(object->findChild<QObject*>(name)) : nullptr;
}

PyObject* wrapperFindChildren(PyObject* self, PyObject* args)
{
  QString name;
  bool byName = false;
  if (!childName(args, name, byName))
  {
    return nullptr;
  }
  if (!byName)
  {
    return findThroughPyQt(self, "findChildren", args);
  }
  QObject* object = liveObject(self);
  return object ? objectList(object->findChildren<QObject*>(name)) : nullptr;
}

// Turns a signature into the signal's method index, or returns -1 with an error set.
int signalIndexFromSignature(QObject* object, PyObject* signature)
{
  bool ok = false;
  QByteArray text = PythonQtConv::PyObjGetString(signature, true, ok).toUtf8();
  if (!ok)
  {
    return -1;
  }
  // Accept the form produced by Qt's SIGNAL() macro too.
  if (text.startsWith('2'))
  {
    // SIGNAL(valueChanged(int)) yields "2valueChanged(int)"; a method name cannot start with a
    // digit, so the prefix is unambiguous.
    text = text.mid(1);
  }
  // indexOfSignal() compares text exactly, so "valueChanged( int )" has to become
  // "valueChanged(int)" first.
  QByteArray normalized = QMetaObject::normalizedSignature(text.constData());
  int index = object->metaObject()->indexOfSignal(normalized.constData());
  if (index < 0)
  {
    PyErr_Format(PyExc_ValueError, "'%s' has no signal '%s'", object->metaObject()->className(),
      normalized.constData());
  }
  return index;
}

// Parses (signature[, callable]) of connect()/disconnect(); false with a
// Python error when the object is gone or has no such signal.
bool signalArguments(PyObject* self, PyObject* args, const char* format, QObject*& object, int& index,
  PyObject*& callable)
{
  PyObject* signature = nullptr;
  // Stays null when the format makes the callable optional and the call leaves it out.
  callable = nullptr;
  if (!PyArg_ParseTuple(args, format, &signature, &callable))
  {
    return false;
  }
  object = liveObject(self);
  // Both failures, a deleted object and an unknown signal, end as -1 with their own error set.
  index = object ? signalIndexFromSignature(object, signature) : -1;
  return index >= 0;
}

PyObject* wrapperConnect(PyObject* self, PyObject* args)
{
  QObject* object = nullptr;
  int index = -1;
  PyObject* callable = nullptr;
  if (!signalArguments(self, args, "OO:connect", object, index, callable) ||
      !PythonQtSignalReceiver::instance()->addConnection(object, index, callable))
  {
    return nullptr;
  }
  Py_RETURN_TRUE;
}

PyObject* wrapperDisconnect(PyObject* self, PyObject* args)
{
  QObject* object = nullptr;
  int index = -1;
  PyObject* callable = nullptr;
  if (!signalArguments(self, args, "O|O:disconnect", object, index, callable))
  {
    return nullptr;
  }
  int removed = PythonQtSignalReceiver::instance()->removeConnections(object, index, callable);
  // Removing nothing is no error; the script gets False.
  return PyBool_FromLong(removed > 0);
}

PyObject* wrapperDelete(PyObject* self, PyObject*)
{
  QObject* object = liveObject(self);
  if (!object)
  {
    return nullptr;
  }
  // Deletes at once, whoever owns the object, not through deleteLater(). The wrapper lives on: its
  // QPointer is null from here, so deallocation does not delete again.
  delete object;
  Py_RETURN_NONE;
}

PyObject* wrapperIsDeleted(PyObject* self, PyObject*)
{
  // Asks the QPointer directly, because liveObject() would raise in just the case that this method
  // reports.
  return PyBool_FromLong(asWrapper(self)->Object.isNull());
}

PyObject* wrapperProperty(PyObject* self, PyObject* arg)
{
  QObject* object = liveObject(self);
  const char* name = object ? PyUnicode_AsUTF8(arg) : nullptr;
  if (!name)
  {
    return nullptr;
  }
  int index = object->metaObject()->indexOfProperty(name);
  // Declared properties take the same path as attribute access, with its handling of lists, enums
  // and pointers. Only other names are read as dynamic ones.
  if (index >= 0)
  {
    return readProperty(object, object->metaObject()->property(index));
  }
  return PythonQtConv::QVariantToPyObject(object->property(name));
}

PyObject* wrapperSetProperty(PyObject* self, PyObject* args)
{
  const char* name = nullptr;
  PyObject* value = nullptr;
  if (!PyArg_ParseTuple(args, "sO:setProperty", &name, &value))
  {
    return nullptr;
  }
  QObject* object = liveObject(self);
  if (!object)
  {
    return nullptr;
  }
  int index = object->metaObject()->indexOfProperty(name);
  if (index >= 0)
  {
    // Goes through writeProperty() for its precise errors; a refused value raises instead of
    // returning False.
    if (writeProperty(object, object->metaObject()->property(index), value) < 0)
    {
      return nullptr;
    }
    Py_RETURN_TRUE;
  }
  bool ok = false;
  QVariant variant = PythonQtConv::PyObjToQVariant(value, -1, &ok);
  if (!ok)
  {
    return nullptr;
  }
  // Creates the property if it does not exist yet, unlike plain attribute assignment, which would
  // make a Python attribute.
  object->setProperty(name, variant);
  // A dynamic property was set: Qt reports false for those.
  Py_RETURN_FALSE;
}

PyObject* wrapperDir(PyObject* self, PyObject*)
{
  PyObject* result = nullptr;
  // The Python attributes first: the type's helpers and the instance dict.
  PyObject* typeDir = PyObject_Dir(reinterpret_cast<PyObject*>(Py_TYPE(self)));
  if (!typeDir)
  {
    return nullptr;
  }
  // A set, because overloads repeat the method name and Qt names may coincide with Python ones.
  PyObject* names = PySet_New(typeDir);
  Py_DECREF(typeDir);
  if (!names)
  {
    return nullptr;
  }
  auto addName = [&](const QByteArray& name) {
    PyObject* text = PyUnicode_FromString(name.constData());
    if (text)
    {
      PySet_Add(names, text);
      Py_DECREF(text);
    }
  };
  WrapperObject* wrapper = asWrapper(self);
  if (wrapper->Dict)
  {
    // PyDict_Next() lends its key and value, so neither is released.
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    Py_ssize_t pos = 0;
    while (PyDict_Next(wrapper->Dict, &pos, &key, &value))
    {
      PySet_Add(names, key);
    }
  }
  // For a deleted object the listing ends with the Python names instead of raising.
  if (QObject* object = wrapper->Object.data())
  {
    const QMetaObject* mo = object->metaObject();
    for (int i = 0; i < mo->propertyCount(); ++i)
    {
      addName(mo->property(i).name());
    }
    for (int i = 0; i < mo->methodCount(); ++i)
    {
      QMetaMethod method = mo->method(i);
      if (method.access() != QMetaMethod::Private && method.methodType() != QMetaMethod::Constructor)
      {
        addName(method.name());
      }
    }
    for (int e = 0; e < mo->enumeratorCount(); ++e)
    {
      QMetaEnum metaEnum = mo->enumerator(e);
      for (int k = 0; k < metaEnum.keyCount(); ++k)
      {
        addName(metaEnum.key(k));
      }
    }
    for (const QByteArray& name : object->dynamicPropertyNames())
    {
      addName(name);
    }
  }
  // dir() needs a sequence, and sets have no order, so the names are copied to a list and sorted.
  result = PySequence_List(names);
  Py_DECREF(names);
  if (result && PyList_Sort(result) < 0)
  {
    Py_CLEAR(result);
  }
  return result;
}

// Found through the generic lookup, thus only when the Qt class has no property, method or enum
// key of that name. The entry of nulls at the end stops Python's scan of the table.
PyMethodDef wrapperMethods[] = { { "className", wrapperClassName, METH_NOARGS, "The Qt class name of the object." },
  { "inherits", wrapperInherits, METH_O, "Whether the object's class is or derives from the named Qt class." },
  { "parent", wrapperParent, METH_NOARGS, "The parent object, or None." },
  { "children", wrapperChildren, METH_NOARGS, "The child objects." },
  { "findChild", wrapperFindChild, METH_VARARGS,
    "findChild(name): the first descendant with this object name, or None; findChild(PyQt5 class[, name]): "
    "PyQt5's own call." },
  { "findChildren", wrapperFindChildren, METH_VARARGS,
    "findChildren(name): all descendants with this object name (all for ''); findChildren(PyQt5 class[, name]): "
    "PyQt5's own call." },
  { "connect", wrapperConnect, METH_VARARGS,
    "connect(signature, callable): call the callable when the signal (e.g. 'valueChanged(int)') is emitted." },
  { "disconnect", wrapperDisconnect, METH_VARARGS,
    "disconnect(signature[, callable]): remove Python connections of the signal." },
  { "delete", wrapperDelete, METH_NOARGS, "Deletes the Qt object now." },
  { "isDeleted", wrapperIsDeleted, METH_NOARGS, "Whether the Qt object has been deleted." },
  { "property", wrapperProperty, METH_O, "Reads a property, declared or dynamic, by name." },
  { "setProperty", wrapperSetProperty, METH_VARARGS, "Sets a property, declared or dynamic, by name." },
  { "__dir__", wrapperDir, METH_NOARGS, nullptr }, { nullptr, nullptr, 0, nullptr } };

// Filled in by ready(); static storage starts zeroed.
PyTypeObject WrapperBaseType;

// Set once the base type is complete; check() relies on it before it touches the type.
bool typeReady = false;
} // namespace

//-----------------------------------------------------------------------------
bool PythonQtInstanceWrapper::ready()
{
  PythonQtGILGuard gil;
  // Repeated calls are cheap, so classType() simply calls this each time.
  if (typeReady)
  {
    return true;
  }
  PyTypeObject& type = WrapperBaseType;
  // Static storage starts with a count of zero; this one reference keeps the type from ever being
  // seen as free.
  Py_SET_REFCNT(reinterpret_cast<PyObject*>(&type), 1);
  type.tp_name = "PythonQt.QtObjectWrapper";
  type.tp_basicsize = sizeof(WrapperObject);
  type.tp_dealloc = wrapperDealloc;
  type.tp_repr = wrapperRepr;
  type.tp_getattro = wrapperGetAttr;
  type.tp_setattro = wrapperSetAttr;
  type.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE | Py_TPFLAGS_HAVE_GC;
  type.tp_doc = "A Qt object seen from Python.";
  type.tp_traverse = wrapperTraverse;
  type.tp_clear = wrapperClear;
  // Lets Python keep weak references to wrappers in this field; the dict offset below does the
  // same for instance attributes.
  type.tp_weaklistoffset = offsetof(WrapperObject, WeakRefs);
  type.tp_methods = wrapperMethods;
  type.tp_new = wrapperNew;
  type.tp_init = wrapperInit;
  type.tp_dictoffset = offsetof(WrapperObject, Dict);
  type.tp_alloc = PyType_GenericAlloc;
  type.tp_free = PyObject_GC_Del;
  if (PyType_Ready(&type) < 0)
  {
    return false;
  }
  // Only set on success, so a failed call leaves the error to the caller and the next call tries
  // again.
  typeReady = true;
  return true;
}

//-----------------------------------------------------------------------------
PyTypeObject* PythonQtInstanceWrapper::baseType()
{
  // The address is fixed from the start, but the type can be used only after ready() has
  // succeeded.
  return &WrapperBaseType;
}

//-----------------------------------------------------------------------------
PyTypeObject* PythonQtInstanceWrapper::classType(const QMetaObject* metaObject)
{
  PythonQtGILGuard gil;
  if (!metaObject || !PythonQtInstanceWrapper::ready())
  {
    return nullptr;
  }
  // The result is borrowed from the table in both the cached and the new case; callers that keep
  // it must take their own reference.
  auto& types = classTypes();
  auto it = types.constFind(metaObject);
  if (it != types.constEnd())
  {
    return it.value();
  }
  // Builds the base classes first, up to the root, whose base is the common wrapper type. For
  // QTimer that makes QObject's class, then QTimer's. The recursion inserts into the table, so the
  // iterator from above must not be used past this point.
  PyTypeObject* base =
    metaObject->superClass() ? PythonQtInstanceWrapper::classType(metaObject->superClass()) : &WrapperBaseType;
  if (!base)
  {
    return nullptr;
  }
  // The type keeps pointing at its name: keep it for the process lifetime.
  static QList<QByteArray> names;
  // Growing the list does not move the characters of the names already in it, so earlier types
  // keep valid names. QTimer becomes "PythonQt.private.QTimer".
  names.append(QByteArray("PythonQt.private.") + metaObject->className());
  // The deallocator is named explicitly: the default one for heap types would
  // release the type a second time.
  PyType_Slot typeSlots[] = { { Py_tp_doc, const_cast<char*>("A Qt object seen from Python.") },
    { Py_tp_dealloc, reinterpret_cast<void*>(wrapperDealloc) },
    { Py_tp_traverse, reinterpret_cast<void*>(wrapperTraverse) },
    { Py_tp_clear, reinterpret_cast<void*>(wrapperClear) }, { Py_tp_new, reinterpret_cast<void*>(wrapperNew) },
    { 0, nullptr } };
  // A basic size of 0 makes the type inherit the size of its base, and so the layout of
  // WrapperObject.
  PyType_Spec spec = { names.last().constData(), 0, 0, Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE | Py_TPFLAGS_HAVE_GC,
    typeSlots };
  PyObject* bases = PyTuple_Pack(1, reinterpret_cast<PyObject*>(base));
  PyObject* type = bases ? PyType_FromSpecWithBases(&spec, bases) : nullptr;
  Py_XDECREF(bases);
  if (!type)
  {
    return nullptr;
  }
  // Runs before the type is entered in the tables, so a class with only some of its methods is
  // never handed out.
  if (!addClassMethods(metaObject, type))
  {
    Py_DECREF(type);
    return nullptr;
  }
  PythonQtConv::registerMetaObject(metaObject);
  // The table takes over the reference from the type's creation, so it is not released here.
  types.insert(metaObject, reinterpret_cast<PyTypeObject*>(type));
  classMetaObjects().insert(reinterpret_cast<PyTypeObject*>(type), metaObject);
  return reinterpret_cast<PyTypeObject*>(type);
}

//-----------------------------------------------------------------------------
void PythonQtInstanceWrapper::setCreator(const QMetaObject* metaObject, Creator creator)
{
  if (!metaObject)
  {
    return;
  }
  // A null creator withdraws the one set before. Creators are found by the exact meta-object and
  // are not inherited by derived Qt classes.
  if (creator)
  {
    classCreators().insert(metaObject, creator);
  }
  else
  {
    classCreators().remove(metaObject);
  }
}

//-----------------------------------------------------------------------------
PyObject* PythonQtInstanceWrapper::wrap(QObject* object)
{
  PythonQtGILGuard gil;
  if (!object)
  {
    Py_RETURN_NONE;
  }
  auto& cache = wrapperCache();
  auto it = cache.constFind(object);
  // The address alone proves nothing: Qt may have deleted the object and placed a new one there.
  // The old wrapper's QPointer is null then, and a new wrapper is made.
  if (it != cache.constEnd() && it.value()->Object.data() == object)
  {
    PyObject* existing = reinterpret_cast<PyObject*>(it.value());
    // Callers own the result, and the cache holds no reference that could be passed on.
    Py_INCREF(existing);
    return existing;
  }
  // Uses the object's actual class, not the static type of the pointer, so a QObject* to a timer
  // gets the timer's class.
  PyTypeObject* type = PythonQtInstanceWrapper::classType(object->metaObject());
  if (!type)
  {
    return nullptr;
  }
  PyObject* self = type->tp_alloc(type, 0);
  if (!self)
  {
    return nullptr;
  }
  // Ownership stays with Qt: dropping this wrapper leaves the object alone unless setPythonOwned()
  // says otherwise.
  initWrapper(asWrapper(self), object);
  return self;
}

//-----------------------------------------------------------------------------
bool PythonQtInstanceWrapper::check(PyObject* object)
{
  PythonQtGILGuard gil;
  // Before ready() no wrapper can exist, and the type is still blank memory that must not be
  // compared against. Null gives false; Python subclasses count as wrappers.
  return typeReady && object && PyObject_TypeCheck(object, &WrapperBaseType);
}

//-----------------------------------------------------------------------------
QObject* PythonQtInstanceWrapper::object(PyObject* object)
{
  PythonQtGILGuard gil;
  if (!PythonQtInstanceWrapper::check(object))
  {
    return nullptr;
  }
  // Null has two meanings here, not a wrapper or a deleted object; check() tells them apart.
  return asWrapper(object)->Object.data();
}

//-----------------------------------------------------------------------------
QByteArray PythonQtInstanceWrapper::className(PyObject* object)
{
  PythonQtGILGuard gil;
  if (!PythonQtInstanceWrapper::check(object))
  {
    return QByteArray();
  }
  // The name stored at wrapping, so it is available for a deleted object too; it is empty for
  // anything that is not a wrapper.
  return asWrapper(object)->ClassName;
}

//-----------------------------------------------------------------------------
void PythonQtInstanceWrapper::setDeletedError(PyObject* wrapper, const char* attribute)
{
  PythonQtGILGuard gil;
  QByteArray className = PythonQtInstanceWrapper::className(wrapper);
  // Names the attribute when the caller knows it, which tells a script which access hit the
  // deleted object.
  if (attribute)
  {
    PyErr_Format(PyExc_RuntimeError, "the %s object behind this wrapper has been deleted (accessing '%s')",
      className.constData(), attribute);
  }
  else
  {
    PyErr_Format(PyExc_RuntimeError, "the %s object behind this wrapper has been deleted", className.constData());
  }
}

//-----------------------------------------------------------------------------
void PythonQtInstanceWrapper::setPythonOwned(PyObject* wrapper, bool owned)
{
  PythonQtGILGuard gil;
  if (PythonQtInstanceWrapper::check(wrapper))
  {
    // Takes effect only at deallocation, where an object that has a parent is still left to that
    // parent. Other Python objects are ignored.
    asWrapper(wrapper)->PythonOwned = owned;
  }
}
