/*
 * Converts values between C++ and Python, told what they are by a meta type id and a type name.
 * Each conversion first passes the pair through resolvedType, which strips references and replaces
 * typedefs, and then picks a way by id, by container name or by class name. For a returned value,
 * prepareReturnValue chooses the storage the call writes into and returnedValueToPython reads the
 * same PythonQtArgument by its kind, so the two must agree on every type. Pointers go through
 * pointerToPython and pythonToPointer, which try QObjects first, then the foreign wrapper
 * factories and PyQt5. The table of known meta-objects is shared by class lookup, enumeration
 * detection and the list of interface types. Failures are reported as a null or false result with
 * a Python error set.
 */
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

namespace
{
// Meta-objects by class name, filled by registerMetaObject. The map holds bare pointers, so a
// registered meta-object has to outlive its entry.
QHash<QByteArray, const QMetaObject*>& knownMetaObjects()
{
  static QHash<QByteArray, const QMetaObject*> map;
  return map;
}
} // namespace

namespace PythonQtConvPrivate
{
bool endsWithStar(const QByteArray& typeName)
{
  return typeName.endsWith('*');
}

// Reduces a pointer type to the class name that lookups use: "const vtkObject *" loses "const ",
// then the star, then the space left before it, which gives "vtkObject". The loop takes off
// adjacent stars together, so "Foo**" gives "Foo" as well.
QByteArray pointerClassName(QByteArray typeName)
{
  typeName = typeName.trimmed();
  if (typeName.startsWith("const "))
  {
    typeName = typeName.mid(6);
  }
  while (typeName.endsWith('*'))
  {
    typeName.chop(1);
  }
  return typeName.trimmed();
}

/// Whether a declared type is a C string (char* or const char*).
bool isCString(const QByteArray& typeName)
{
  QByteArray name = typeName.trimmed();
  if (name.startsWith("const "))
  {
    name = name.mid(6).trimmed();
  }
  // The comparison is exact, so "char**" and "unsigned char*" are not taken for texts.
  return name == "char*" || name == "char *";
}

// Leaves a TypeError pending; the caller still has to return its own failure value.
void setTypeError(const QByteArray& expected, PyObject* object)
{
  PyErr_Format(PyExc_TypeError, "expected %s, got %s", expected.constData(),
    PythonQtConv::pythonTypeName(object).constData());
}

/// Whether \a typeId is an enumeration or a set of flags of one (a QFlags
/// type declared with Q_FLAG): both travel as int. Qt marks only the former
/// as an enumeration; a flags type is known by the flag enumerator of its
/// name in the meta-object Qt gives for it.
bool isEnumerationOrFlags(int typeId)
{
  if (typeId == QMetaType::UnknownType)
  {
    return false;
  }
  if (QMetaType::typeFlags(typeId) & QMetaType::IsEnumeration)
  {
    return true;
  }
  const QMetaObject* meta = QMetaType::metaObjectForType(typeId);
  const int size = QMetaType::sizeOf(typeId);
  // The size test drops gadget types of other sizes. Types of 4 or 8 bytes that are no flags, such
  // as a QObject pointer, still get here and are told apart by the enumerator lookup below.
  if (!meta || (size != 4 && size != 8))
  {
    return false;
  }
  // Enumerators are listed in a meta-object without their class, so "Scope::Name" is looked up as
  // "Name".
  QByteArray name = QMetaType::typeName(typeId);
  const int scope = name.lastIndexOf("::");
  if (scope >= 0)
  {
    name = name.mid(scope + 2);
  }
  const int index = meta->indexOfEnumerator(name.constData());
  return index >= 0 && meta->enumerator(index).isFlag();
}
} // namespace PythonQtConvPrivate

namespace
{
// Reads as many bytes as the type occupies, because an enumeration may have a smaller or larger
// underlying type than int. Reading a fixed four bytes would run past a one-byte value and cut an
// eight-byte one. The value is taken as signed.
PyObject* enumToPython(int typeId, const void* data)
{
  switch (QMetaType::sizeOf(typeId))
  {
    case 1: return PyLong_FromLong(*static_cast<const qint8*>(data));
    case 2: return PyLong_FromLong(*static_cast<const qint16*>(data));
    case 8: return PyLong_FromLongLong(*static_cast<const qint64*>(data));
    default: return PyLong_FromLong(*static_cast<const qint32*>(data));
  }
}

// Makes a dict from a QVariantMap or a QVariantHash. When a key or value fails, the result is
// cleared, which also ends the loop, and null is returned with the Python error still set.
template <class Map>
PyObject* mapToPython(const Map& map)
{
  PyObject* result = PyDict_New();
  for (auto it = map.constBegin(); result && it != map.constEnd(); ++it)
  {
    PyObject* key = PythonQtConv::QStringToPyObject(it.key());
    PyObject* value = key ? PythonQtConv::QVariantToPyObject(it.value()) : nullptr;
    if (!value || PyDict_SetItem(result, key, value) < 0)
    {
      Py_CLEAR(result);
    }
    // PyDict_SetItem takes references of its own, unlike PyList_SET_ITEM, so both are given up
    // here on success and on failure alike.
    Py_XDECREF(key);
    Py_XDECREF(value);
  }
  return result;
}
} // namespace

namespace PythonQtConvPrivate
{
// Brings a declared type to the id and name the converters compare against. "const QString&"
// becomes the name "QString" with QString's id and Reference set. Resolving a result again must
// give the same id and name: convertToPython calls itself until nothing changes and would not end
// otherwise.
ResolvedType resolvedType(int typeId, const QByteArray& typeName)
{
  ResolvedType resolved{ typeId, typeName, false };
  if (typeName.endsWith('&'))
  {
    resolved.Reference = true;
    resolved.Name = typeName.left(typeName.size() - 1).trimmed();
    if (resolved.Name.startsWith("const "))
    {
      resolved.Name = resolved.Name.mid(6).trimmed();
    }
    // The id that came in belonged to the reference's spelling, so it is replaced by that of the
    // bare type, which may be unknown.
    resolved.Id = QMetaType::type(resolved.Name.constData());
  }
  // Pointer names are left out here and below: their id stays as given, and their spelling is kept
  // because the class name is taken from it later.
  if (resolved.Id == QMetaType::UnknownType && !resolved.Name.endsWith('*'))
  {
    resolved.Id = QMetaType::type(resolved.Name.constData());
  }
  if (resolved.Id != QMetaType::UnknownType && !resolved.Name.endsWith('*'))
  {
    // A typedef ("TagsMap", "IOFileType") is converted under the name of
    // the type it stands for.
    const QByteArray canonical(QMetaType::typeName(resolved.Id));
    if (!canonical.isEmpty() && canonical != resolved.Name)
    {
      resolved.Name = canonical;
    }
  }
  return resolved;
}

/// Whether the unregistered type \a typeName is an enumeration or a set of
/// flags: of Qt's namespace ("Qt::Orientation"), of the class its name gives
/// ("QFrame::Shape", "ctkDoubleSpinBox::SetMode") or, for a name without a
/// class, of any class the bridge knows (properties name their class's own
/// enumerations so). Such values are ints.
bool isEnumerationName(const QByteArray& typeName)
{
  // Remembers names that were found, not those that were missed: a class registered later may
  // declare an enumeration that is unknown now.
  static QSet<QByteArray> enumerations;
  if (enumerations.contains(typeName))
  {
    return true;
  }
  const int separator = typeName.lastIndexOf("::");
  // "QFrame::Shape" splits into the scope "QFrame" and the name "Shape"; a plain "Shape" has an
  // empty scope and is searched for in every known class.
  const QByteArray scope = separator > 0 ? typeName.left(separator) : QByteArray();
  const QByteArray name = separator > 0 ? typeName.mid(separator + 2) : typeName;
  // Templates, pointers and arrays cannot name an enumeration, so they are turned away before any
  // class is searched or asked of PyQt5.
  if (name.isEmpty() || name.contains('<') || name.contains('*') || name.contains('['))
  {
    return false;
  }
  auto declares = [&name](const QMetaObject* metaObject) {
    return metaObject && metaObject->indexOfEnumerator(name.constData()) >= 0;
  };
  bool found = false;
  if (scope == "Qt")
  {
    // Any enumerator of the Qt namespace would do as the argument: it serves to reach the
    // meta-object that lists them all.
    found = declares(qt_getEnumMetaObject(Qt::Horizontal));
  }
  else if (!scope.isEmpty())
  {
    found = declares(knownMetaObjects().value(scope, nullptr));
    if (!found)
    {
      // One of PyQt5's classes (QFileDialog::Options, QNetworkReply::NetworkError).
      PyObject* cls = PythonQtConv::pyQtClass(scope.constData());
      found = cls && PyObject_HasAttrString(cls, name.constData());
      // The lookup is a question, not a conversion, so an error from it must not stay pending for
      // the caller.
      PyErr_Clear();
    }
  }
  else
  {
    for (const QMetaObject* metaObject : knownMetaObjects())
    {
      if (declares(metaObject))
      {
        found = true;
        break;
      }
    }
  }
  if (found)
  {
    enumerations.insert(typeName);
  }
  return found;
}

/// PyQt5's class of a value type of Qt's that the meta-type system does not
/// know (QFileInfo, QItemSelection, QPageLayout, ...): borrowed, or null.
PyObject* unregisteredValueClass(int typeId, const QByteArray& typeName)
{
  // Names with "::" are nested types, which isEnumerationName deals with; pointers and registered
  // types have conversions of their own.
  if (typeId != QMetaType::UnknownType || typeName.endsWith('*') || typeName.contains("::"))
  {
    return nullptr;
  }
  PyObject* cls = PythonQtConv::pyQtClass(typeName.constData());
  if (!cls)
  {
    return nullptr;
  }
  // Qt's QObject classes are passed by pointer, never as values.
  PyObject* qobjectType = PythonQtConv::pyQtClass("QObject");
  // PyObject_IsSubclass gives -1 on error. Comparing with 1 counts that as not a QObject class,
  // and the error is cleared next.
  const bool qobjectClass = qobjectType && PyObject_IsSubclass(cls, qobjectType) == 1;
  PyErr_Clear();
  return qobjectClass ? nullptr : cls;
}

/// The application's QObject class named \a typeName when an object of it
/// is passed by reference (a signal's "const ctkThumbnailLabel&"): the
/// value is then the object itself.
bool isObjectByReference(int typeId, const QByteArray& typeName)
{
  // Names beginning with Q are left to the PyQt5 conversions, even when their meta-object is in
  // the table.
  if (typeId != QMetaType::UnknownType || typeName.endsWith('*') || typeName.isEmpty() || typeName.at(0) == 'Q')
  {
    return false;
  }
  return knownMetaObjects().contains(typeName);
}

/// A storage that is the value behind the Python object \a owner (a PyQt5
/// object, an object the bridge wraps), which it keeps alive: a call writes
/// into the Python object's own value.
std::shared_ptr<void> storageOf(PyObject* owner, void* address)
{
  // This reference belongs to the shared pointer and is given back by its deleter. The deleter
  // takes the interpreter lock itself, since the last copy of the storage may go away where the
  // lock is not held.
  Py_INCREF(owner);
  std::shared_ptr<PyObject> keeper(owner, [](PyObject* object) {
    PythonQtGILGuard gil;
    Py_DECREF(object);
  });
  // The aliasing constructor makes get() return the address of the C++ value while the count
  // shared with the keeper holds the Python object. The address is not freed through this pointer.
  return std::shared_ptr<void>(keeper, address);
}
} // namespace PythonQtConvPrivate

namespace
{
/// Imports the Python module of the class \a className of the package
/// "tarnel" whose import waits for the first use of one of its classes (the
/// Qt classes of the module libraries: tarnel._loadDeferredClasses); true
/// when one was imported. The package is not imported for it. Called with
/// the interpreter lock held.
bool loadDeferredClass(const QByteArray& className)
{
  // PyImport_GetModule looks among the modules already imported, so the result is null when the
  // package has not been loaded.
  PyObject* packageName = PyUnicode_FromString("tarnel");
  PyObject* package = packageName ? PyImport_GetModule(packageName) : nullptr;
  Py_XDECREF(packageName);
  if (!package)
  {
    PyErr_Clear();
    return false;
  }
  bool loaded = false;
  if (PyObject_HasAttrString(package, "_loadDeferredClasses"))
  {
    PyObject* result = PyObject_CallMethod(package, "_loadDeferredClasses", "s", className.constData());
    if (result)
    {
      // A result whose truth cannot be told counts as not loaded.
      loaded = PyObject_IsTrue(result) == 1;
      Py_DECREF(result);
    }
    else
    {
      // The module's own error, said where it happened.
      PyErr_Print();
    }
  }
  Py_DECREF(package);
  return loaded;
}
} // namespace

using namespace PythonQtConvPrivate;

//-----------------------------------------------------------------------------
QByteArray PythonQtConv::pythonTypeName(PyObject* object)
{
  PythonQtGILGuard gil;
  if (!object)
  {
    // Null is accepted so that error messages can be built without testing the object first.
    return "NULL";
  }
  return QByteArray(Py_TYPE(object)->tp_name);
}

//-----------------------------------------------------------------------------
void PythonQtConv::registerMetaObject(const QMetaObject* metaObject)
{
  // Registers the class and its bases up to the first one already known. Stopping there is enough
  // because a known class had its own bases entered along with it. A name that is already taken
  // keeps its first meta-object.
  for (const QMetaObject* mo = metaObject; mo; mo = mo->superClass())
  {
    auto& map = knownMetaObjects();
    if (map.contains(mo->className()))
    {
      break;
    }
    map.insert(mo->className(), mo);
  }
}

//-----------------------------------------------------------------------------
const QMetaObject* PythonQtConv::metaObjectForClassName(const QByteArray& className)
{
  // Asks three sources, from cheap to costly: the table, Qt's registration of the pointer type,
  // and the deferred Python modules. The last one may run Python code, for which the interpreter
  // lock is needed. Null means that none of them knows the class.
  PythonQtGILGuard gil;
  const QMetaObject* mo = knownMetaObjects().value(className, nullptr);
  if (mo)
  {
    return mo;
  }
  // Qt registers QObject classes under their pointer type, so "Foo" is looked up as "Foo*".
  int id = QMetaType::type(className + "*");
  if (id != QMetaType::UnknownType && (QMetaType::typeFlags(id) & QMetaType::PointerToQObject))
  {
    mo = QMetaType::metaObjectForType(id);
    if (mo)
    {
      PythonQtConv::registerMetaObject(mo);
    }
  }
  if (!mo && loadDeferredClass(className))
  {
    // Importing the module may have registered the class, so the table is asked once more.
    mo = knownMetaObjects().value(className, nullptr);
  }
  return mo;
}

//-----------------------------------------------------------------------------
QList<QByteArray> PythonQtConv::interfaceTypeNames()
{
  PythonQtGILGuard gil;
  QSet<QByteArray> names;
  auto add = [&names](const QByteArray& name) {
    // Constructors report an empty return type, which is dropped here together with void.
    if (!name.isEmpty() && name != "void")
    {
      names.insert(name);
    }
  };
  for (const QMetaObject* metaObject : knownMetaObjects())
  {
    // Qt's own classes (QObject, QWidget, ...) reach Python through PyQt5.
    const char* className = metaObject->className();
    // A capital must follow the Q, so "QWidget" is skipped while a class called "Queue" would be
    // kept.
    if (className[0] == 'Q' && className[1] >= 'A' && className[1] <= 'Z')
    {
      continue;
    }
    // Starting at the offset leaves out inherited members. They are not lost: registerMetaObject
    // enters base classes too, and each contributes its own.
    for (int i = metaObject->propertyOffset(); i < metaObject->propertyCount(); ++i)
    {
      add(metaObject->property(i).typeName());
    }
    auto addMethod = [&add](const QMetaMethod& method) {
      add(method.typeName());
      for (const QByteArray& parameter : method.parameterTypes())
      {
        add(parameter);
      }
    };
    for (int i = metaObject->methodOffset(); i < metaObject->methodCount(); ++i)
    {
      addMethod(metaObject->method(i));
    }
    // Constructors are not inherited, so there is no offset to start from.
    for (int i = 0; i < metaObject->constructorCount(); ++i)
    {
      addMethod(metaObject->constructor(i));
    }
  }
  QList<QByteArray> sorted = names.values();
  // The set has no stable order; sorting makes the list the same from call to call.
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

//-----------------------------------------------------------------------------
void PythonQtConv::prepareReturnValue(int typeId, const QByteArray& typeName, PythonQtArgument& result)
{
  // Chooses where the call writes its result, and the order of the tests matters. A type that no
  // branch accepts leaves the argument's kind as it was; for a fresh argument that is None, whose
  // data() is null and which returnedValueToPython turns into Python's None.
  PythonQtGILGuard gil;
  const ResolvedType resolved = resolvedType(typeId, typeName);
  // Tested first because a registered list type would otherwise be held in a QVariant by the
  // general branch below.
  if (const PythonQtContainerType* container = PythonQtContainerType::find(resolved.Name))
  {
    // Lists and maps are returned into storage of their own type,
    // registered or not.
    result.setStorage(container->create());
  }
  else if (resolved.Name.endsWith('*') && (resolved.Id == QMetaType::UnknownType ||
                                            !(QMetaType::typeFlags(resolved.Id) & QMetaType::PointerToQObject)))
  {
    // The call gets the address of this null pointer and overwrites it. Pointers that Qt knows as
    // QObject pointers are held as ordinary values further down instead.
    result.setPointer(nullptr);
  }
  else if (resolved.Id == QMetaType::QVariant)
  {
    // The call must write the QVariant itself. With setValue it would get the address of the
    // variant's content.
    result.setVariantValue(QVariant());
  }
  else if (resolved.Name == "std::string")
  {
    result.setStorage(std::make_shared<std::string>());
  }
  else if (resolved.Id != QMetaType::Void && resolved.Id != QMetaType::UnknownType)
  {
    // Given no data to copy, QVariant makes a default value of the type, which the call then
    // assigns to.
    result.setValue(QVariant(resolved.Id, nullptr));
  }
  else if (resolved.Id == QMetaType::UnknownType && isEnumerationName(resolved.Name))
  {
    // Unregistered enumerations have no type to make a QVariant of; convertToPython reads them
    // back as int in the same way.
    result.setStorage(std::make_shared<int>(0));
  }
  else if (PyObject* cls = unregisteredValueClass(resolved.Id, resolved.Name))
  {
    // A new PyQt5 object receives the value and is handed on.
    PythonQtObjectPtr value;
    // The class must be constructible without arguments. If that fails, or no address is found for
    // the new object, the error is cleared and the argument stays unset.
    value.setNewRef(PyObject_CallNoArgs(cls));
    void* address = value.isNull() ? nullptr : pyQtValueAddress(value.object(), resolved.Name.constData());
    PyErr_Clear();
    if (address)
    {
      // The storage gives the call the address inside the PyQt5 object, and the owner lets
      // returnedValueToPython return that same object without another copy.
      result.setStorage(storageOf(value.object(), address));
      result.setOwner(value);
    }
  }
}

//-----------------------------------------------------------------------------
PyObject* PythonQtConv::returnedValueToPython(int typeId, const QByteArray& typeName, PythonQtArgument& result)
{
  // Counterpart of prepareReturnValue: the argument's kind tells how the value was held, and the
  // resolved type how to read it. The result is a new reference, or null with a Python error set.
  PythonQtGILGuard gil;
  const ResolvedType resolved = resolvedType(typeId, typeName);
  switch (result.kind())
  {
    case PythonQtArgument::None: Py_RETURN_NONE;
    case PythonQtArgument::Pointer:
      if (resolved.Name == "PyObject*")
      {
        // A returned Python object is a new reference: it is handed on.
        PyObject* returned = static_cast<PyObject*>(result.pointer());
        // Null with an error pending is a failed call and is passed on as null; null without one
        // becomes None.
        if (!returned && !PyErr_Occurred())
        {
          Py_RETURN_NONE;
        }
        return returned;
      }
      // data() is the address of the stored pointer, not the pointer itself, which is what
      // convertToPython expects for a pointer type.
      return PythonQtConv::convertToPython(QMetaType::UnknownType, resolved.Name, result.data());
    case PythonQtArgument::Storage:
      if (PyObject* owner = result.owner().object())
      {
        // The argument keeps its own reference to the owner, so the caller needs another.
        Py_INCREF(owner);
        return owner;
      }
      return PythonQtConv::convertToPython(resolved.Id, resolved.Name, result.data());
    case PythonQtArgument::VariantValue: return PythonQtConv::QVariantToPyObject(result.variant());
    case PythonQtArgument::Value:
      return PythonQtConv::convertToPython(resolved.Id, resolved.Name, result.variant().constData());
  }
  Py_RETURN_NONE;
}

//-----------------------------------------------------------------------------
bool PythonQtConv::writeBack(PyObject* object, const QByteArray& typeName, PythonQtArgument& argument)
{
  // After a call, puts what it left in a non-const reference parameter back into the list or dict
  // that was passed for it. True also covers the cases with nothing to write back; false means
  // that a Python error is set.
  PythonQtGILGuard gil;
  if (!typeName.endsWith('&') || typeName.startsWith("const ") || !(PyList_Check(object) || PyDict_Check(object)) ||
      !argument.data())
  {
    return true;
  }
  const ResolvedType resolved = resolvedType(QMetaType::UnknownType, typeName);
  PythonQtObjectPtr value;
  value.setNewRef(argument.kind() == PythonQtArgument::Value
                    ? PythonQtConv::convertToPython(resolved.Id, resolved.Name, argument.variant().constData())
                    : PythonQtConv::convertToPython(resolved.Id, resolved.Name, argument.data()));
  if (value.isNull())
  {
    return false;
  }
  if (PyList_Check(object) && PyList_Check(value.object()))
  {
    // Replacing the whole slice changes the caller's own list object, so other references to it
    // see the result. With [1, 2] passed and three items returned, slice 0 to 2 is replaced and
    // the list grows to three.
    return PyList_SetSlice(object, 0, PyList_GET_SIZE(object), value.object()) == 0;
  }
  if (PyDict_Check(object) && PyDict_Check(value.object()))
  {
    // Cleared first, as an update alone would keep keys that the call removed.
    PyDict_Clear(object);
    return PyDict_Update(object, value.object()) == 0;
  }
  return true;
}

//-----------------------------------------------------------------------------
PyObject* PythonQtConv::convertBothWays(const QByteArray& typeName, PyObject* object)
{
  // Takes a Python object through the C++ type and back, with the lenient conversion, to show what
  // a call would make of it.
  PythonQtGILGuard gil;
  const int typeId = QMetaType::type(typeName.constData());
  PythonQtArgument argument;
  if (!PythonQtConv::convertFromPython(object, typeId, typeName, false, argument))
  {
    return nullptr;
  }
  // Back as a returned value of the type comes back from a call (see
  // PythonQtSlotFunction::callOverloads); a type a call cannot return a
  // value of is said so.
  const ResolvedType resolved = resolvedType(typeId, typeName);
  // Such a value did convert on the way in, but prepareReturnValue has no storage for its type, so
  // passing it on would claim a return trip that no call offers.
  if (argument.kind() == PythonQtArgument::Value && resolved.Id == QMetaType::UnknownType &&
      !isEnumerationName(resolved.Name))
  {
    PyErr_Format(PyExc_TypeError, "a returned value of the unregistered type '%s' does not reach Python",
      typeName.constData());
    return nullptr;
  }
  return PythonQtConv::returnedValueToPython(typeId, typeName, argument);
}

//-----------------------------------------------------------------------------
PyObject* PythonQtConv::QStringToPyObject(const QString& text)
{
  PythonQtGILGuard gil;
  // Null and empty strings both become "", so None does not stand for a null QString.
  if (text.isEmpty())
  {
    return PyUnicode_FromStringAndSize("", 0);
  }
  // UTF-16 with surrogatepass keeps every code unit, even unpaired ones.
  int byteOrder = (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) ? -1 : 1;
  // The byte order is given explicitly so that a leading byte order mark is kept as a character
  // and not consumed. The size is in bytes, two for each code unit, and is widened before it is
  // doubled so that it cannot overflow int.
  return PyUnicode_DecodeUTF16(reinterpret_cast<const char*>(text.utf16()), static_cast<Py_ssize_t>(text.size()) * 2,
    "surrogatepass", &byteOrder);
}

//-----------------------------------------------------------------------------
PyObject* PythonQtConv::QStringListToPyObject(const QStringList& list)
{
  PythonQtGILGuard gil;
  PyObject* result = PyList_New(list.size());
  if (!result)
  {
    return nullptr;
  }
  for (int i = 0; i < list.size(); ++i)
  {
    PyObject* item = PythonQtConv::QStringToPyObject(list.at(i));
    if (!item)
    {
      Py_DECREF(result);
      return nullptr;
    }
    // Takes over the reference to the item, which is why it is not released here. On failure
    // above, releasing the list releases the items already placed in it.
    PyList_SET_ITEM(result, i, item);
  }
  return result;
}

//-----------------------------------------------------------------------------
QString PythonQtConv::PyObjGetString(PyObject* object, bool strict, bool& ok)
{
  // The ok flag is needed because an empty or null string is a valid result. When it is false, a
  // Python error is set.
  PythonQtGILGuard gil;
  ok = false;
  if (PyUnicode_Check(object))
  {
    Py_ssize_t size = 0;
    // The characters belong to the Python string, so they are copied into the QString and not
    // freed.
    const char* utf8 = PyUnicode_AsUTF8AndSize(object, &size);
    if (utf8)
    {
      ok = true;
      return QString::fromUtf8(utf8, static_cast<int>(size));
    }
    // Unpaired surrogates cannot be UTF-8: go through UTF-16.
    PyErr_Clear();
    // Naming the byte order keeps the encoder from putting a byte order mark in front, which would
    // become part of the text.
    const char* encoding = (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) ? "utf-16-le" : "utf-16-be";
    PyObject* bytes = PyUnicode_AsEncodedString(object, encoding, "surrogatepass");
    if (!bytes)
    {
      return QString();
    }
    // The length is in code units, half the number of bytes: "ab" is 4 bytes and 2 units.
    QString result = QString::fromUtf16(reinterpret_cast<const ushort*>(PyBytes_AS_STRING(bytes)),
      static_cast<int>(PyBytes_GET_SIZE(bytes) / 2));
    Py_DECREF(bytes);
    ok = true;
    return result;
  }
  if (!strict)
  {
    // None gives a null QString and bytes are read as UTF-8. In strict mode both are refused,
    // which lets a caller tell them from real texts.
    if (object == Py_None)
    {
      ok = true;
      return QString();
    }
    if (PyBytes_Check(object))
    {
      ok = true;
      return QString::fromUtf8(PyBytes_AS_STRING(object), static_cast<int>(PyBytes_GET_SIZE(object)));
    }
  }
  setTypeError("str", object);
  return QString();
}

//-----------------------------------------------------------------------------
PyObject* PythonQtConv::QVariantToPyObject(const QVariant& value)
{
  PythonQtGILGuard gil;
  // An invalid variant is None, while a valid variant holding a null QString still arrives as "".
  if (!value.isValid())
  {
    Py_RETURN_NONE;
  }
  // userType() gives the exact id of a custom type, where type() would answer UserType for all of
  // them.
  return PythonQtConv::convertToPython(value.userType(), QByteArray(value.typeName()), value.constData());
}

//-----------------------------------------------------------------------------
PyObject* PythonQtConv::convertToPython(int typeId, const QByteArray& typeName, const void* data)
{
  // The data argument is the address of the value; for a pointer type it is the address of the
  // pointer, so those branches dereference once more. The order of the branches counts, as a type
  // may satisfy several of them. The result is a new reference, or null with a Python error set.
  PythonQtGILGuard gil;
  const ResolvedType resolved = resolvedType(typeId, typeName);
  if (resolved.Id != typeId || resolved.Name != typeName)
  {
    return PythonQtConv::convertToPython(resolved.Id, resolved.Name, data);
  }
  // The object is borrowed from the C++ side here, hence the added reference. A PyObject* returned
  // by a call goes through returnedValueToPython instead, which adds none.
  if (typeName == "PyObject*")
  {
    PyObject* object = data ? *static_cast<PyObject* const*>(data) : nullptr;
    if (!object)
    {
      Py_RETURN_NONE;
    }
    Py_INCREF(object);
    return object;
  }
  if (typeId == qMetaTypeId<PythonQtObjectPtr>())
  {
    PyObject* object = static_cast<const PythonQtObjectPtr*>(data)->object();
    if (!object)
    {
      Py_RETURN_NONE;
    }
    Py_INCREF(object);
    return object;
  }
  if (typeId == QMetaType::Void || !data)
  {
    Py_RETURN_NONE;
  }
  switch (typeId)
  {
    case QMetaType::QVariant: return PythonQtConv::QVariantToPyObject(*static_cast<const QVariant*>(data));
    case QMetaType::Nullptr: Py_RETURN_NONE;
    case QMetaType::Bool: return PyBool_FromLong(*static_cast<const bool*>(data) ? 1 : 0);
    case QMetaType::Int: return PyLong_FromLong(*static_cast<const int*>(data));
    case QMetaType::UInt: return PyLong_FromUnsignedLong(*static_cast<const uint*>(data));
    case QMetaType::LongLong: return PyLong_FromLongLong(*static_cast<const qlonglong*>(data));
    case QMetaType::ULongLong: return PyLong_FromUnsignedLongLong(*static_cast<const qulonglong*>(data));
    case QMetaType::Long: return PyLong_FromLong(*static_cast<const long*>(data));
    case QMetaType::ULong: return PyLong_FromUnsignedLong(*static_cast<const unsigned long*>(data));
    case QMetaType::Short: return PyLong_FromLong(*static_cast<const short*>(data));
    case QMetaType::UShort: return PyLong_FromLong(*static_cast<const ushort*>(data));
    case QMetaType::Char: return PyLong_FromLong(*static_cast<const char*>(data));
    case QMetaType::SChar: return PyLong_FromLong(*static_cast<const signed char*>(data));
    case QMetaType::UChar: return PyLong_FromLong(*static_cast<const uchar*>(data));
    case QMetaType::Float: return PyFloat_FromDouble(*static_cast<const float*>(data));
    case QMetaType::Double: return PyFloat_FromDouble(*static_cast<const double*>(data));
    case QMetaType::QString: return PythonQtConv::QStringToPyObject(*static_cast<const QString*>(data));
    case QMetaType::QChar: return PythonQtConv::QStringToPyObject(QString(*static_cast<const QChar*>(data)));
    case QMetaType::QByteArray:
    {
      const QByteArray& bytes = *static_cast<const QByteArray*>(data);
      // The explicit size keeps zero bytes inside the data.
      return PyBytes_FromStringAndSize(bytes.constData(), bytes.size());
    }
    case QMetaType::QStringList: return PythonQtConv::QStringListToPyObject(*static_cast<const QStringList*>(data));
    case QMetaType::QVariantList:
    {
      const QVariantList& list = *static_cast<const QVariantList*>(data);
      PyObject* result = PyList_New(list.size());
      for (int i = 0; result && i < list.size(); ++i)
      {
        PyObject* item = PythonQtConv::QVariantToPyObject(list.at(i));
        if (!item)
        {
          Py_CLEAR(result);
          break;
        }
        PyList_SET_ITEM(result, i, item);
      }
      return result;
    }
    case QMetaType::QVariantMap: return mapToPython(*static_cast<const QVariantMap*>(data));
    case QMetaType::QVariantHash: return mapToPython(*static_cast<const QVariantHash*>(data));
    case QMetaType::QObjectStar: return PythonQtInstanceWrapper::wrap(*static_cast<QObject* const*>(data));
    default: break;
  }

  // Containers are recognized by name, so those Qt has not registered are found too. QStringList
  // and the variant lists and maps never get this far, having been handled by id above.
  if (const PythonQtContainerType* container = PythonQtContainerType::find(typeName))
  {
    return container->toPython(data);
  }
  if (typeName == "std::string")
  {
    const std::string& text = *static_cast<const std::string*>(data);
    // Bytes that are not UTF-8 are replaced instead of raising an error.
    return PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace");
  }
  if (typeId == QMetaType::UnknownType && !endsWithStar(typeName))
  {
    if (isEnumerationName(typeName))
    {
      return PyLong_FromLong(*static_cast<const int*>(data));
    }
    if (unregisteredValueClass(typeId, typeName))
    {
      // When no copy can be made, the type falls through to the remaining branches and finally to
      // the error at the end.
      if (PyObject* copy = valueToPyQtByName(typeName.constData(), data))
      {
        return copy;
      }
    }
    if (isObjectByReference(typeId, typeName))
    {
      // For an object passed by reference, data is already the object's address, so it is not
      // dereferenced as in the pointer branches.
      return PythonQtConv::pointerToPython(typeName, const_cast<void*>(data));
    }
  }
  QMetaType::TypeFlags flags = typeId != QMetaType::UnknownType ? QMetaType::typeFlags(typeId) : QMetaType::TypeFlags();
  if (isEnumerationOrFlags(typeId))
  {
    return enumToPython(typeId, data);
  }
  if ((flags & QMetaType::PointerToQObject) && endsWithStar(typeName))
  {
    // Declared classes are handled alike whether Qt knows the pointer type
    // or not.
    return PythonQtConv::pointerToPython(pointerClassName(typeName), *static_cast<void* const*>(data));
  }
  // The registered name has no star here, so it gives no declared class to go by, and the object
  // is wrapped as what it is.
  if (flags & QMetaType::PointerToQObject)
  {
    return PythonQtInstanceWrapper::wrap(*static_cast<QObject* const*>(data));
  }
  // Must come before the general pointer branch, which would look for a class named "char".
  if (isCString(typeName))
  {
    // A C string arrives as text (UTF-8), null as None.
    const char* text = *static_cast<const char* const*>(data);
    if (!text)
    {
      Py_RETURN_NONE;
    }
    return PyUnicode_DecodeUTF8(text, static_cast<Py_ssize_t>(strlen(text)), "replace");
  }
  if (endsWithStar(typeName))
  {
    return PythonQtConv::pointerToPython(pointerClassName(typeName), *static_cast<void* const*>(data));
  }
  if (typeId != QMetaType::UnknownType)
  {
    // PyQt5's own class for the value is preferred; the generic conversions below are for types it
    // does not provide.
    if (PyObject* pyQt = valueToPyQt(typeId, data))
    {
      return pyQt;
    }
    QVariant value(typeId, data);
    if (QMetaType::hasRegisteredConverterFunction(typeId, QMetaType::QVariantMap))
    {
      // The application's structs, as dicts of their fields.
      QVariant fields = value;
      if (fields.convert(QMetaType::QVariantMap))
      {
        return mapToPython(fields.toMap());
      }
    }
    if (value.canConvert<QVariantList>() &&
        QMetaType::hasRegisteredConverterFunction(typeId, qMetaTypeId<QtMetaTypePrivate::QSequentialIterableImpl>()))
    {
      // Unpacked into a list of variants, which comes back through this function and has each item
      // converted by its own type.
      return PythonQtConv::QVariantToPyObject(QVariant(value.value<QVariantList>()));
    }
    if (QMetaType::hasRegisteredConverterFunction(typeId, qMetaTypeId<QtMetaTypePrivate::QAssociativeIterableImpl>()))
    {
      return PythonQtConv::QVariantToPyObject(QVariant(value.value<QVariantMap>()));
    }
  }
  PyErr_Format(PyExc_TypeError, "cannot convert a value of type '%s' to Python",
    typeName.isEmpty() ? "unknown" : typeName.constData());
  return nullptr;
}

//-----------------------------------------------------------------------------
PyObject* PythonQtConv::pointerToPython(const QByteArray& className, void* pointer)
{
  // Tries QObject classes first, then the foreign wrapper factories, then PyQt5's views. The class
  // name is the declared one and decides which way is taken; the object's own class matters once
  // it is known to be a QObject.
  PythonQtGILGuard gil;
  if (!pointer)
  {
    Py_RETURN_NONE;
  }
  // Qt's own classes as PyQt5 knows them (null for the application's).
  PyObject* declared = PythonQtConv::pyQtClass(className.constData());
  bool qobjectClass = PythonQtConv::metaObjectForClassName(className) != nullptr;
  if (!qobjectClass && declared)
  {
    // PyQt5 may know a QObject class that has no meta-object in the table, so its Python base
    // classes are asked as well.
    PyObject* qobjectType = PythonQtConv::pyQtClass("QObject");
    qobjectClass = qobjectType && PyObject_IsSubclass(declared, qobjectType) == 1;
    PyErr_Clear();
  }
  // A pointer declared as QObject itself arrives as the object's own class.
  if (qobjectClass && className == "QObject")
  {
    return PythonQtInstanceWrapper::wrap(static_cast<QObject*>(pointer));
  }
  if (qobjectClass)
  {
    // Classes with a meta-object have QObject as their first base. A pointer
    // declared as one of the application's classes arrives as the bridge's
    // object of the object's own class; one declared as a class of Qt's own
    // (QWidget, QMainWindow, ...) as the PyQt5 object, so that it goes back
    // into PyQt5 calls (PythonQt.fromPyQt gives the bridge's object).
    QObject* object = static_cast<QObject*>(pointer);
    if (!declared)
    {
      return PythonQtInstanceWrapper::wrap(object);
    }
    return PythonQtConv::QObjectToPyQt(object, nullptr);
  }
  if (PythonQt::self())
  {
    // The first factory with a result wins. Null without an error means that the factory does not
    // handle the class, so the next one is asked; null with an error ends the search.
    for (PythonQtForeignWrapperFactory* factory : PythonQt::self()->foreignWrapperFactories())
    {
      PyObject* result = factory->wrap(className, pointer);
      if (result)
      {
        return result;
      }
      if (PyErr_Occurred())
      {
        return nullptr;
      }
    }
  }
  // Qt's own classes that are not QObjects (events, painters, ...) are
  // handed over as PyQt5 views of the same object.
  if (PyObject* cls = PythonQtConv::pyQtClass(className.constData()))
  {
    if (PyObject* sip = sipModule())
    {
      // "K" passes the address as an unsigned 64-bit number, which is how sip takes it, and "O"
      // the class to view it as.
      return PyObject_CallMethod(sip, "wrapinstance", "KO",
        static_cast<unsigned long long>(reinterpret_cast<quintptr>(pointer)), cls);
    }
    PyErr_Clear();
  }
  PyErr_Format(PyExc_TypeError, "cannot convert a pointer of class '%s' to Python: no wrapper is registered for it",
    className.constData());
  return nullptr;
}

//-----------------------------------------------------------------------------
void* PythonQtConv::pythonToPointer(PyObject* object, const QByteArray& className, bool& ok)
{
  // The reverse of pointerToPython. Since None gives a null pointer with ok set, callers must test
  // ok and not the pointer; when ok is false, a Python error is set.
  PythonQtGILGuard gil;
  ok = false;
  if (object == Py_None)
  {
    ok = true;
    return nullptr;
  }
  QObject* qobject = nullptr;
  if (PythonQtInstanceWrapper::check(object))
  {
    qobject = PythonQtInstanceWrapper::object(object);
    // A wrapper can outlive its QObject. It is refused by name here, as a null pointer would look
    // to the call like None.
    if (!qobject)
    {
      PyErr_Format(PyExc_RuntimeError, "cannot pass a deleted object of class '%s'",
        PythonQtInstanceWrapper::className(object).constData());
      return nullptr;
    }
  }
  else
  {
    qobject = PythonQtConv::PyQtToQObject(object);
  }
  if (qobject)
  {
    // qt_metacast returns the address of the part that belongs to the named class, which can
    // differ from the object's own address under multiple inheritance. The inherits() test covers
    // names that the cast does not answer to.
    void* result = qobject->qt_metacast(className.constData());
    if (!result && qobject->inherits(className.constData()))
    {
      result = qobject;
    }
    if (result)
    {
      ok = true;
      return result;
    }
    PyErr_Format(PyExc_TypeError, "expected %s, got an object of class '%s'", className.constData(),
      qobject->metaObject()->className());
    return nullptr;
  }
  if (PythonQt::self())
  {
    for (PythonQtForeignWrapperFactory* factory : PythonQt::self()->foreignWrapperFactories())
    {
      void* result = factory->unwrap(className, object);
      // Unlike in pointerToPython, an error from one factory does not end the search: it is
      // dropped so that the next can try, and a general refusal is reported at the end.
      PyErr_Clear();
      if (result)
      {
        ok = true;
        return result;
      }
    }
  }
  // Comes last, for PyQt5 objects that are not QObjects. The pointer leads into the Python
  // object's own value, so that object must stay alive while the pointer is used.
  if (void* address = pyQtValueAddress(object, className.constData()))
  {
    ok = true;
    return address;
  }
  setTypeError(className + "*", object);
  return nullptr;
}
