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

namespace
{
QHash<QByteArray, const QMetaObject*>& knownMetaObjects()
{
  static QHash<QByteArray, const QMetaObject*> map;
  return map;
}

bool endsWithStar(const QByteArray& typeName)
{
  return typeName.endsWith('*');
}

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
  return name == "char*" || name == "char *";
}

void setTypeError(const QByteArray& expected, PyObject* object)
{
  PyErr_Format(PyExc_TypeError, "expected %s, got %s", expected.constData(),
    PythonQtConv::pythonTypeName(object).constData());
}

/// What a list item converter made of one item.
enum class ItemConversion
{
  Converted,
  WrongType, ///< the item is not of the kind the list holds
  Failed     ///< the converter has set the Python error
};

/// A QList<T> from any Python list or tuple, item by item with \a convertItem
/// (PyObject*, T&) -> ItemConversion. An item of the wrong type is named in
/// the error ("expected a list of <itemKind>, item <i> is <type>").
template <typename T, typename ItemConverter, typename Result>
bool convertSequence(PyObject* object, const char* itemKind, ItemConverter convertItem, Result& result)
{
  if (!PyList_Check(object) && !PyTuple_Check(object))
  {
    setTypeError("list", object);
    return false;
  }
  QList<T> list;
  const Py_ssize_t size = PySequence_Size(object);
  for (Py_ssize_t i = 0; i < size; ++i)
  {
    PyObject* item = PySequence_Fast_GET_ITEM(object, i);
    T value{};
    const ItemConversion conversion = convertItem(item, value);
    if (conversion == ItemConversion::WrongType)
    {
      PyErr_Format(PyExc_TypeError, "expected a list of %s, item %zd is %s", itemKind, i,
        PythonQtConv::pythonTypeName(item).constData());
    }
    if (conversion != ItemConversion::Converted)
    {
      return false;
    }
    list.append(value);
  }
  result.setValue(QVariant::fromValue(list));
  return true;
}

bool pythonLongToLongLong(PyObject* object, qlonglong& value, qulonglong& uvalue, bool& isUnsigned)
{
  int overflow = 0;
  value = PyLong_AsLongLongAndOverflow(object, &overflow);
  isUnsigned = false;
  if (overflow == 0)
  {
    return !(value == -1 && PyErr_Occurred());
  }
  if (overflow > 0)
  {
    uvalue = PyLong_AsUnsignedLongLong(object);
    if (PyErr_Occurred())
    {
      return false;
    }
    isUnsigned = true;
    return true;
  }
  PyErr_SetString(PyExc_OverflowError, "integer out of range");
  return false;
}

// Writes the Python integer into a variant of the integral meta type.
bool integerToVariant(PyObject* object, int typeId, QVariant& result)
{
  qlonglong v = 0;
  qulonglong uv = 0;
  bool isUnsigned = false;
  if (!pythonLongToLongLong(object, v, uv, isUnsigned))
  {
    return false;
  }
  auto inRange = [&](qlonglong low, qulonglong high) {
    if (isUnsigned)
    {
      return uv <= high;
    }
    return v >= low && (v < 0 || static_cast<qulonglong>(v) <= high);
  };
  bool ok = true;
  switch (typeId)
  {
    case QMetaType::Int:
      ok = inRange(INT_MIN, INT_MAX);
      result = QVariant(static_cast<int>(v));
      break;
    case QMetaType::UInt:
      ok = inRange(0, UINT_MAX);
      result = QVariant(static_cast<uint>(isUnsigned ? uv : v));
      break;
    case QMetaType::LongLong:
      ok = !isUnsigned;
      result = QVariant(v);
      break;
    case QMetaType::ULongLong:
      ok = isUnsigned || v >= 0;
      result = QVariant(isUnsigned ? uv : static_cast<qulonglong>(v));
      break;
    case QMetaType::Long:
      ok = inRange(LONG_MIN, LONG_MAX);
      result = QVariant::fromValue(static_cast<long>(v));
      break;
    case QMetaType::ULong:
      ok = inRange(0, ULONG_MAX);
      result = QVariant::fromValue(static_cast<unsigned long>(isUnsigned ? uv : v));
      break;
    case QMetaType::Short:
      ok = inRange(SHRT_MIN, SHRT_MAX);
      result = QVariant::fromValue(static_cast<short>(v));
      break;
    case QMetaType::UShort:
      ok = inRange(0, USHRT_MAX);
      result = QVariant::fromValue(static_cast<ushort>(v));
      break;
    case QMetaType::Char:
      ok = inRange(CHAR_MIN, CHAR_MAX);
      result = QVariant::fromValue(static_cast<char>(v));
      break;
    case QMetaType::SChar:
      ok = inRange(SCHAR_MIN, SCHAR_MAX);
      result = QVariant::fromValue(static_cast<signed char>(v));
      break;
    case QMetaType::UChar:
      ok = inRange(0, UCHAR_MAX);
      result = QVariant::fromValue(static_cast<uchar>(v));
      break;
    default: return false;
  }
  if (!ok)
  {
    PyErr_Format(PyExc_OverflowError, "integer out of range for %s", QMetaType::typeName(typeId));
    return false;
  }
  return true;
}

/// The integer of a number type other than int that stands for an integer
/// (it has __index__, as numpy's integers do), as a Python int: a new
/// reference, null (no error set) for anything else. Floats and bools are
/// not such integers.
PyObject* otherInteger(PyObject* object)
{
  if (PyLong_Check(object) || PyFloat_Check(object) || !PyIndex_Check(object))
  {
    return nullptr;
  }
  PyObject* number = PyNumber_Index(object);
  if (!number)
  {
    PyErr_Clear();
  }
  return number;
}

/// Whether the object, not a float, int or str, is a real number of another
/// number type (it has __float__ or __index__, as numpy's numbers do).
bool isOtherRealNumber(PyObject* object)
{
  if (PyFloat_Check(object) || PyLong_Check(object) || PyUnicode_Check(object) || PyBytes_Check(object))
  {
    return false;
  }
  const PyNumberMethods* number = Py_TYPE(object)->tp_as_number;
  return number && (number->nb_float || number->nb_index);
}

bool isIntegralType(int typeId)
{
  switch (typeId)
  {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return true;
    default: return false;
  }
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
  if (!meta || (size != 4 && size != 8))
  {
    return false;
  }
  QByteArray name = QMetaType::typeName(typeId);
  const int scope = name.lastIndexOf("::");
  if (scope >= 0)
  {
    name = name.mid(scope + 2);
  }
  const int index = meta->indexOfEnumerator(name.constData());
  return index >= 0 && meta->enumerator(index).isFlag();
}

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

bool pythonToEnum(PyObject* object, int typeId, QVariant& result)
{
  long long value = PyLong_AsLongLong(object);
  if (value == -1 && PyErr_Occurred())
  {
    return false;
  }
  result = QVariant(typeId, nullptr);
  void* data = result.data();
  switch (QMetaType::sizeOf(typeId))
  {
    case 1: *static_cast<qint8*>(data) = static_cast<qint8>(value); break;
    case 2: *static_cast<qint16*>(data) = static_cast<qint16>(value); break;
    case 8: *static_cast<qint64*>(data) = static_cast<qint64>(value); break;
    default: *static_cast<qint32*>(data) = static_cast<qint32>(value); break;
  }
  return true;
}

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
    Py_XDECREF(key);
    Py_XDECREF(value);
  }
  return result;
}

PyObject* sipModule()
{
  static PyObject* module = nullptr;
  if (!module)
  {
    module = PyImport_ImportModule("PyQt5.sip");
  }
  return module;
}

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

/// How a type of the meta-object interface is converted: a non-const
/// reference (an argument the call may write into) as the type it refers
/// to; a typedef that the meta-type system knows as the type it stands for.
struct ResolvedType
{
  int Id;
  QByteArray Name;
  bool Reference;
};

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
    resolved.Id = QMetaType::type(resolved.Name.constData());
  }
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
  static QSet<QByteArray> enumerations;
  if (enumerations.contains(typeName))
  {
    return true;
  }
  const int separator = typeName.lastIndexOf("::");
  const QByteArray scope = separator > 0 ? typeName.left(separator) : QByteArray();
  const QByteArray name = separator > 0 ? typeName.mid(separator + 2) : typeName;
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
  const bool qobjectClass = qobjectType && PyObject_IsSubclass(cls, qobjectType) == 1;
  PyErr_Clear();
  return qobjectClass ? nullptr : cls;
}

/// The application's QObject class named \a typeName when an object of it
/// is passed by reference (a signal's "const ctkThumbnailLabel&"): the
/// value is then the object itself.
bool isObjectByReference(int typeId, const QByteArray& typeName)
{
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
  Py_INCREF(owner);
  std::shared_ptr<PyObject> keeper(owner, [](PyObject* object) {
    PythonQtGILGuard gil;
    Py_DECREF(object);
  });
  return std::shared_ptr<void>(keeper, address);
}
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

/// Imports the Python module of the class \a className of the package
/// "tarnel" whose import waits for the first use of one of its classes (the
/// Qt classes of the module libraries: tarnel._loadDeferredClasses); true
/// when one was imported. The package is not imported for it. Called with
/// the interpreter lock held.
bool loadDeferredClass(const QByteArray& className)
{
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

//-----------------------------------------------------------------------------
QByteArray PythonQtConv::pythonTypeName(PyObject* object)
{
  PythonQtGILGuard gil;
  if (!object)
  {
    return "NULL";
  }
  return QByteArray(Py_TYPE(object)->tp_name);
}

//-----------------------------------------------------------------------------
void PythonQtConv::registerMetaObject(const QMetaObject* metaObject)
{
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
  PythonQtGILGuard gil;
  const QMetaObject* mo = knownMetaObjects().value(className, nullptr);
  if (mo)
  {
    return mo;
  }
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
    if (!name.isEmpty() && name != "void")
    {
      names.insert(name);
    }
  };
  for (const QMetaObject* metaObject : knownMetaObjects())
  {
    // Qt's own classes (QObject, QWidget, ...) reach Python through PyQt5.
    const char* className = metaObject->className();
    if (className[0] == 'Q' && className[1] >= 'A' && className[1] <= 'Z')
    {
      continue;
    }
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
    for (int i = 0; i < metaObject->constructorCount(); ++i)
    {
      addMethod(metaObject->constructor(i));
    }
  }
  QList<QByteArray> sorted = names.values();
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

//-----------------------------------------------------------------------------
void PythonQtConv::prepareReturnValue(int typeId, const QByteArray& typeName, PythonQtArgument& result)
{
  PythonQtGILGuard gil;
  const ResolvedType resolved = resolvedType(typeId, typeName);
  if (const PythonQtContainerType* container = PythonQtContainerType::find(resolved.Name))
  {
    // Lists and maps are returned into storage of their own type,
    // registered or not.
    result.setStorage(container->create());
  }
  else if (resolved.Name.endsWith('*') && (resolved.Id == QMetaType::UnknownType ||
                                            !(QMetaType::typeFlags(resolved.Id) & QMetaType::PointerToQObject)))
  {
    result.setPointer(nullptr);
  }
  else if (resolved.Id == QMetaType::QVariant)
  {
    result.setVariantValue(QVariant());
  }
  else if (resolved.Name == "std::string")
  {
    result.setStorage(std::make_shared<std::string>());
  }
  else if (resolved.Id != QMetaType::Void && resolved.Id != QMetaType::UnknownType)
  {
    result.setValue(QVariant(resolved.Id, nullptr));
  }
  else if (resolved.Id == QMetaType::UnknownType && isEnumerationName(resolved.Name))
  {
    result.setStorage(std::make_shared<int>(0));
  }
  else if (PyObject* cls = unregisteredValueClass(resolved.Id, resolved.Name))
  {
    // A new PyQt5 object receives the value and is handed on.
    PythonQtObjectPtr value;
    value.setNewRef(PyObject_CallNoArgs(cls));
    void* address = value.isNull() ? nullptr : pyQtValueAddress(value.object(), resolved.Name.constData());
    PyErr_Clear();
    if (address)
    {
      result.setStorage(storageOf(value.object(), address));
      result.setOwner(value);
    }
  }
}

//-----------------------------------------------------------------------------
PyObject* PythonQtConv::returnedValueToPython(int typeId, const QByteArray& typeName, PythonQtArgument& result)
{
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
        if (!returned && !PyErr_Occurred())
        {
          Py_RETURN_NONE;
        }
        return returned;
      }
      return PythonQtConv::convertToPython(QMetaType::UnknownType, resolved.Name, result.data());
    case PythonQtArgument::Storage:
      if (PyObject* owner = result.owner().object())
      {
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
    return PyList_SetSlice(object, 0, PyList_GET_SIZE(object), value.object()) == 0;
  }
  if (PyDict_Check(object) && PyDict_Check(value.object()))
  {
    PyDict_Clear(object);
    return PyDict_Update(object, value.object()) == 0;
  }
  return true;
}

//-----------------------------------------------------------------------------
PyObject* PythonQtConv::convertBothWays(const QByteArray& typeName, PyObject* object)
{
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
  if (text.isEmpty())
  {
    return PyUnicode_FromStringAndSize("", 0);
  }
  // UTF-16 with surrogatepass keeps every code unit, even unpaired ones.
  int byteOrder = (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) ? -1 : 1;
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
    PyList_SET_ITEM(result, i, item);
  }
  return result;
}

//-----------------------------------------------------------------------------
QString PythonQtConv::PyObjGetString(PyObject* object, bool strict, bool& ok)
{
  PythonQtGILGuard gil;
  ok = false;
  if (PyUnicode_Check(object))
  {
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(object, &size);
    if (utf8)
    {
      ok = true;
      return QString::fromUtf8(utf8, static_cast<int>(size));
    }
    // Unpaired surrogates cannot be UTF-8: go through UTF-16.
    PyErr_Clear();
    const char* encoding = (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) ? "utf-16-le" : "utf-16-be";
    PyObject* bytes = PyUnicode_AsEncodedString(object, encoding, "surrogatepass");
    if (!bytes)
    {
      return QString();
    }
    QString result = QString::fromUtf16(reinterpret_cast<const ushort*>(PyBytes_AS_STRING(bytes)),
      static_cast<int>(PyBytes_GET_SIZE(bytes) / 2));
    Py_DECREF(bytes);
    ok = true;
    return result;
  }
  if (!strict)
  {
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
  if (!value.isValid())
  {
    Py_RETURN_NONE;
  }
  return PythonQtConv::convertToPython(value.userType(), QByteArray(value.typeName()), value.constData());
}

//-----------------------------------------------------------------------------
PyObject* PythonQtConv::convertToPython(int typeId, const QByteArray& typeName, const void* data)
{
  PythonQtGILGuard gil;
  const ResolvedType resolved = resolvedType(typeId, typeName);
  if (resolved.Id != typeId || resolved.Name != typeName)
  {
    return PythonQtConv::convertToPython(resolved.Id, resolved.Name, data);
  }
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

  if (const PythonQtContainerType* container = PythonQtContainerType::find(typeName))
  {
    return container->toPython(data);
  }
  if (typeName == "std::string")
  {
    const std::string& text = *static_cast<const std::string*>(data);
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
      if (PyObject* copy = valueToPyQtByName(typeName.constData(), data))
      {
        return copy;
      }
    }
    if (isObjectByReference(typeId, typeName))
    {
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
  if (flags & QMetaType::PointerToQObject)
  {
    return PythonQtInstanceWrapper::wrap(*static_cast<QObject* const*>(data));
  }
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
      PyErr_Clear();
      if (result)
      {
        ok = true;
        return result;
      }
    }
  }
  if (void* address = pyQtValueAddress(object, className.constData()))
  {
    ok = true;
    return address;
  }
  setTypeError(className + "*", object);
  return nullptr;
}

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

//-----------------------------------------------------------------------------
QVariant PythonQtConv::containerToQVariant(PyObject* object, bool& success)
{
  PythonQtGILGuard gil;
  success = false;
  if (PyList_Check(object) || PyTuple_Check(object))
  {
    QVariantList list;
    Py_ssize_t size = PySequence_Fast_GET_SIZE(object);
    for (Py_ssize_t i = 0; i < size; ++i)
    {
      bool itemOk = false;
      QVariant item = PythonQtConv::PyObjToQVariant(PySequence_Fast_GET_ITEM(object, i), -1, &itemOk);
      if (!itemOk)
      {
        return QVariant();
      }
      list.append(item);
    }
    success = true;
    return QVariant(list);
  }
  if (PyDict_Check(object))
  {
    QVariantMap map;
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    Py_ssize_t pos = 0;
    while (PyDict_Next(object, &pos, &key, &value))
    {
      if (!PyUnicode_Check(key))
      {
        PyErr_Format(PyExc_TypeError, "dictionary keys must be str to convert to a map, got %s",
          PythonQtConv::pythonTypeName(key).constData());
        return QVariant();
      }
      bool keyOk = false;
      QString keyText = PythonQtConv::PyObjGetString(key, true, keyOk);
      bool itemOk = false;
      QVariant item = keyOk ? PythonQtConv::PyObjToQVariant(value, -1, &itemOk) : QVariant();
      if (!itemOk)
      {
        return QVariant();
      }
      map.insert(keyText, item);
    }
    success = true;
    return QVariant(map);
  }
  return QVariant();
}

//-----------------------------------------------------------------------------
QVariant PythonQtConv::PyObjToQVariant(PyObject* object, int type, bool* ok)
{
  PythonQtGILGuard gil;
  bool dummy = false;
  bool& success = ok ? *ok : dummy;
  success = false;
  if (!object)
  {
    PyErr_SetString(PyExc_TypeError, "NULL object");
    return QVariant();
  }
  if (type != -1 && type != QMetaType::QVariant)
  {
    PythonQtArgument argument;
    if (!PythonQtConv::convertFromPython(object, type, QMetaType::typeName(type), false, argument))
    {
      return QVariant();
    }
    success = true;
    if (argument.kind() == PythonQtArgument::Pointer)
    {
      // Only QObject pointers can travel in a variant by type id.
      QVariant v(type, nullptr);
      *static_cast<void**>(v.data()) = argument.pointer();
      return v;
    }
    if (argument.kind() == PythonQtArgument::Storage)
    {
      // A list held in its own type, copied into a variant of that type.
      return QVariant(type, argument.data());
    }
    return argument.variant();
  }

  if (object == Py_None)
  {
    success = true;
    return QVariant();
  }
  if (PyBool_Check(object))
  {
    success = true;
    return QVariant(object == Py_True);
  }
  if (PyLong_Check(object))
  {
    qlonglong v = 0;
    qulonglong uv = 0;
    bool isUnsigned = false;
    if (!pythonLongToLongLong(object, v, uv, isUnsigned))
    {
      return QVariant();
    }
    success = true;
    if (isUnsigned)
    {
      return QVariant(uv);
    }
    if (v >= INT_MIN && v <= INT_MAX)
    {
      return QVariant(static_cast<int>(v));
    }
    return QVariant(v);
  }
  if (PyFloat_Check(object))
  {
    success = true;
    return QVariant(PyFloat_AS_DOUBLE(object));
  }
  if (PyUnicode_Check(object))
  {
    QString text = PythonQtConv::PyObjGetString(object, true, success);
    return success ? QVariant(text) : QVariant();
  }
  if (PyBytes_Check(object))
  {
    success = true;
    return QVariant(QByteArray(PyBytes_AS_STRING(object), static_cast<int>(PyBytes_GET_SIZE(object))));
  }
  if (PyByteArray_Check(object))
  {
    success = true;
    return QVariant(QByteArray(PyByteArray_AS_STRING(object), static_cast<int>(PyByteArray_GET_SIZE(object))));
  }
  if (PyList_Check(object) || PyTuple_Check(object) || PyDict_Check(object))
  {
    // Containers that hold themselves would recurse without end.
    if (Py_EnterRecursiveCall(" while converting a Python container to a Qt value"))
    {
      return QVariant();
    }
    QVariant result = containerToQVariant(object, success);
    Py_LeaveRecursiveCall();
    return result;
  }
  if (PythonQtInstanceWrapper::check(object))
  {
    QObject* qobject = PythonQtInstanceWrapper::object(object);
    if (!qobject)
    {
      PyErr_Format(PyExc_RuntimeError, "cannot convert a deleted object of class '%s'",
        PythonQtInstanceWrapper::className(object).constData());
      return QVariant();
    }
    success = true;
    return QVariant::fromValue(qobject);
  }
  if (isPyQtObject(object))
  {
    if (QObject* qobject = PythonQtConv::PyQtToQObject(object))
    {
      success = true;
      return QVariant::fromValue(qobject);
    }
    // A Qt value type known to the meta-type system under the same name.
    const char* name = strrchr(Py_TYPE(object)->tp_name, '.');
    name = name ? name + 1 : Py_TYPE(object)->tp_name;
    int id = name ? QMetaType::type(name) : QMetaType::UnknownType;
    if (id != QMetaType::UnknownType)
    {
      if (void* address = pyQtValueAddress(object, name))
      {
        success = true;
        return QVariant(id, address);
      }
    }
  }
  success = true;
  return QVariant::fromValue(PythonQtObjectPtr(object));
}

//-----------------------------------------------------------------------------
namespace
{
/// Each step of convertFromPython handles the target types of one kind: it
/// gives no value for a type of another kind, and otherwise whether the
/// object converted (false with a Python error set).
using Step = std::optional<bool>;

/// Python objects as such, and variants of the natural type.
Step toPythonObjectOrVariant(PyObject* object, int typeId, const QByteArray& typeName, PythonQtArgument& result)
{
  if (typeName == "PyObject*")
  {
    result.setPointer(object);
    return true;
  }
  if (typeId == qMetaTypeId<PythonQtObjectPtr>())
  {
    result.setValue(QVariant::fromValue(PythonQtObjectPtr(object)));
    return true;
  }
  if (typeId == QMetaType::QVariant)
  {
    bool ok = false;
    QVariant value = PythonQtConv::PyObjToQVariant(object, -1, &ok);
    if (!ok)
    {
      return false;
    }
    result.setVariantValue(value);
    return true;
  }
  return std::nullopt;
}

/// Text (UTF-8) or bytes for a C string; the argument keeps the bytes for
/// the length of the call. None gives null.
Step toCString(PyObject* object, const QByteArray& typeName, PythonQtArgument& result)
{
  if (!isCString(typeName))
  {
    return std::nullopt;
  }
  if (object == Py_None)
  {
    result.setPointer(nullptr);
    return true;
  }
  if (PyUnicode_Check(object))
  {
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(object, &size);
    if (!utf8)
    {
      return false;
    }
    result.setText(QByteArray(utf8, static_cast<int>(size)));
    return true;
  }
  if (PyBytes_Check(object))
  {
    result.setText(QByteArray(PyBytes_AS_STRING(object), static_cast<int>(PyBytes_GET_SIZE(object))));
    return true;
  }
  setTypeError("str", object);
  return false;
}

/// Pointers of every class: QObjects, VTK objects, Qt's own classes.
Step toPointer(PyObject* object, int typeId, const QByteArray& typeName, PythonQtArgument& result)
{
  const bool qobjectPointer =
    typeId == QMetaType::QObjectStar ||
    (typeId != QMetaType::UnknownType && (QMetaType::typeFlags(typeId) & QMetaType::PointerToQObject));
  if (!qobjectPointer && !endsWithStar(typeName))
  {
    return std::nullopt;
  }
  bool ok = false;
  void* pointer = PythonQtConv::pythonToPointer(object, pointerClassName(typeName), ok);
  if (!ok)
  {
    return false;
  }
  result.setPointer(pointer);
  return true;
}

/// bool, the integer types and the floating point types.
Step toNumber(PyObject* object, int typeId, bool strict, PythonQtArgument& result)
{
  if (typeId == QMetaType::Bool)
  {
    if (PyBool_Check(object) || (!strict && PyLong_Check(object)))
    {
      result.setValue(QVariant(PyObject_IsTrue(object) == 1));
      return true;
    }
    setTypeError("bool", object);
    return false;
  }
  if (isIntegralType(typeId))
  {
    // An integer of another number type (numpy's) counts as one when no
    // exact match is asked for.
    PythonQtObjectPtr other;
    if (!strict)
    {
      other.setNewRef(otherInteger(object));
    }
    PyObject* integer = other.isNull() ? object : other.object();
    if (!PyLong_Check(integer) || (strict && PyBool_Check(integer)))
    {
      setTypeError("int", object);
      return false;
    }
    QVariant value;
    if (!integerToVariant(integer, typeId, value))
    {
      return false;
    }
    result.setValue(value);
    return true;
  }
  if (typeId == QMetaType::Double || typeId == QMetaType::Float)
  {
    bool accepted = PyFloat_Check(object) ||
                    (!strict && ((PyLong_Check(object) && !PyBool_Check(object)) || isOtherRealNumber(object)));
    if (!accepted)
    {
      setTypeError("float", object);
      return false;
    }
    double value = PyFloat_AsDouble(object);
    if (value == -1.0 && PyErr_Occurred())
    {
      return false;
    }
    result.setValue(typeId == QMetaType::Double ? QVariant(value) : QVariant(static_cast<float>(value)));
    return true;
  }
  return std::nullopt;
}

/// QString, QChar, QByteArray and std::string.
Step toText(PyObject* object, int typeId, const QByteArray& typeName, bool strict, PythonQtArgument& result)
{
  if (typeName == "std::string")
  {
    if (PyBytes_Check(object))
    {
      result.setStorage(std::make_shared<std::string>(PyBytes_AS_STRING(object), PyBytes_GET_SIZE(object)));
      return true;
    }
    bool ok = false;
    const QString text = PythonQtConv::PyObjGetString(object, strict, ok);
    if (!ok)
    {
      return false;
    }
    result.setStorage(std::make_shared<std::string>(text.toStdString()));
    return true;
  }
  if (typeId == QMetaType::QString)
  {
    bool ok = false;
    QString text = PythonQtConv::PyObjGetString(object, strict, ok);
    if (!ok)
    {
      return false;
    }
    result.setValue(QVariant(text));
    return true;
  }
  if (typeId == QMetaType::QChar)
  {
    bool ok = false;
    QString text = PyUnicode_Check(object) ? PythonQtConv::PyObjGetString(object, true, ok) : QString();
    if (!ok || text.size() != 1)
    {
      PyErr_Clear();
      setTypeError("a str of one character", object);
      return false;
    }
    result.setValue(QVariant(text.at(0)));
    return true;
  }
  if (typeId == QMetaType::QByteArray)
  {
    if (PyBytes_Check(object))
    {
      result.setValue(QByteArray(PyBytes_AS_STRING(object), static_cast<int>(PyBytes_GET_SIZE(object))));
      return true;
    }
    if (PyByteArray_Check(object))
    {
      result.setValue(QByteArray(PyByteArray_AS_STRING(object), static_cast<int>(PyByteArray_GET_SIZE(object))));
      return true;
    }
    if (!strict && PyUnicode_Check(object))
    {
      bool ok = false;
      QString text = PythonQtConv::PyObjGetString(object, true, ok);
      if (!ok)
      {
        return false;
      }
      result.setValue(text.toUtf8());
      return true;
    }
    setTypeError("bytes", object);
    return false;
  }
  return std::nullopt;
}

/// QStringList, QVariantList, the maps, and every list of
/// PythonQtContainerType.
Step toContainer(PyObject* object, int typeId, const QByteArray& typeName, bool strict, PythonQtArgument& result)
{
  if (typeId == QMetaType::QStringList)
  {
    if (!PyList_Check(object) && !PyTuple_Check(object))
    {
      setTypeError("a list of str", object);
      return false;
    }
    QStringList list;
    Py_ssize_t size = PySequence_Fast_GET_SIZE(object);
    for (Py_ssize_t i = 0; i < size; ++i)
    {
      PyObject* item = PySequence_Fast_GET_ITEM(object, i);
      bool ok = false;
      QString text = PythonQtConv::PyObjGetString(item, true, ok);
      if (!ok)
      {
        PyErr_Clear();
        PyErr_Format(PyExc_TypeError, "expected a list of str, item %zd is %s", i,
          PythonQtConv::pythonTypeName(item).constData());
        return false;
      }
      list.append(text);
    }
    result.setValue(QVariant(list));
    return true;
  }
  if (typeId == QMetaType::QVariantList)
  {
    if (!PyList_Check(object) && !PyTuple_Check(object))
    {
      setTypeError("list", object);
      return false;
    }
    bool ok = false;
    QVariant value = PythonQtConv::PyObjToQVariant(object, -1, &ok);
    if (!ok)
    {
      return false;
    }
    result.setValue(value);
    return true;
  }
  if (typeId == QMetaType::QVariantMap || typeId == QMetaType::QVariantHash)
  {
    if (!PyDict_Check(object))
    {
      setTypeError("dict", object);
      return false;
    }
    bool ok = false;
    QVariant value = PythonQtConv::PyObjToQVariant(object, -1, &ok);
    if (!ok)
    {
      return false;
    }
    if (typeId == QMetaType::QVariantHash)
    {
      QVariantHash hash;
      const QVariantMap map = value.toMap();
      for (auto it = map.constBegin(); it != map.constEnd(); ++it)
      {
        hash.insert(it.key(), it.value());
      }
      value = QVariant(hash);
    }
    result.setValue(value);
    return true;
  }
  if (typeId != QMetaType::UnknownType && typeId == qMetaTypeId<QList<QVariantMap>>())
  {
    // Lists of property maps (one request per map) from any sequence of dict,
    // whatever name the list type was registered under.
    return convertSequence<QVariantMap>(
      object, "dict",
      [](PyObject* item, QVariantMap& value) {
        if (!PyDict_Check(item))
        {
          return ItemConversion::WrongType;
        }
        bool ok = false;
        value = PythonQtConv::PyObjToQVariant(item, -1, &ok).toMap();
        return ok ? ItemConversion::Converted : ItemConversion::Failed;
      },
      result);
  }
  if (const PythonQtContainerType* sequence = PythonQtContainerType::find(typeName))
  {
    return sequence->fromPython(object, strict, result);
  }
  return std::nullopt;
}

/// Qt's value types that the meta-type system does not know, given as
/// PyQt5 objects, and the application's objects passed by reference: the
/// call gets the value (the object) itself.
Step toUnregisteredValue(PyObject* object, int typeId, const QByteArray& typeName, PythonQtArgument& result)
{
  if (unregisteredValueClass(typeId, typeName))
  {
    void* address = pyQtValueAddress(object, typeName.constData());
    if (!address)
    {
      setTypeError(typeName, object);
      return false;
    }
    result.setStorage(storageOf(object, address));
    return true;
  }
  if (isObjectByReference(typeId, typeName))
  {
    bool ok = false;
    void* pointer = PythonQtConv::pythonToPointer(object, typeName, ok);
    if (!ok)
    {
      return false;
    }
    if (!pointer)
    {
      PyErr_Format(PyExc_TypeError, "expected %s, got None", typeName.constData());
      return false;
    }
    result.setStorage(std::shared_ptr<void>(std::shared_ptr<void>(), pointer));
    return true;
  }
  return std::nullopt;
}

/// Enumerations, registered or not.
Step toEnumeration(PyObject* object, int typeId, const QByteArray& typeName, PythonQtArgument& result)
{
  if (typeId == QMetaType::UnknownType)
  {
    // Enumerations that are not registered travel as int (other unknown
    // types take nothing: their storage is not an int).
    if (isEnumerationName(typeName) && PyLong_Check(object) && !PyBool_Check(object))
    {
      long value = PyLong_AsLong(object);
      if (value == -1 && PyErr_Occurred())
      {
        return false;
      }
      result.setValue(QVariant(static_cast<int>(value)));
      return true;
    }
    PyErr_Format(PyExc_TypeError, "cannot convert %s to the unregistered type '%s'",
      PythonQtConv::pythonTypeName(object).constData(), typeName.constData());
    return false;
  }
  if (isEnumerationOrFlags(typeId))
  {
    if (!PyLong_Check(object) || PyBool_Check(object))
    {
      setTypeError("int", object);
      return false;
    }
    QVariant value;
    if (!pythonToEnum(object, typeId, value))
    {
      return false;
    }
    result.setValue(value);
    return true;
  }
  return std::nullopt;
}

/// Other registered types: Qt's value types given as PyQt5 objects, or any
/// value the natural conversion gives and Qt converts.
bool toRegisteredValue(PyObject* object, int typeId, const QByteArray& typeName, bool strict, bool reference,
  PythonQtArgument& result)
{
  if (void* address = pyQtValueAddress(object, QMetaType::typeName(typeId)))
  {
    if (reference)
    {
      // The call writes into the Python object's own value.
      result.setStorage(storageOf(object, address));
    }
    else
    {
      result.setValue(QVariant(typeId, address));
    }
    return true;
  }
  if (!strict)
  {
    bool ok = false;
    QVariant value = PythonQtConv::PyObjToQVariant(object, -1, &ok);
    if (ok && value.userType() == typeId)
    {
      result.setValue(value);
      return true;
    }
    if (ok && value.isValid() && value.userType() != qMetaTypeId<PythonQtObjectPtr>() && value.convert(typeId))
    {
      result.setValue(value);
      return true;
    }
    PyErr_Clear();
  }
  PyErr_Format(PyExc_TypeError, "cannot convert %s to '%s'", PythonQtConv::pythonTypeName(object).constData(),
    typeName.constData());
  return false;
}
} // namespace

//-----------------------------------------------------------------------------
bool PythonQtConv::convertFromPython(PyObject* object, int givenTypeId, const QByteArray& givenTypeName, bool strict,
  PythonQtArgument& result)
{
  PythonQtGILGuard gil;
  const ResolvedType resolved = resolvedType(givenTypeId, givenTypeName);
  const int typeId = resolved.Id;
  const QByteArray& typeName = resolved.Name;
  if (Step step = toPythonObjectOrVariant(object, typeId, typeName, result))
  {
    return *step;
  }
  if (Step step = toCString(object, typeName, result))
  {
    return *step;
  }
  if (Step step = toPointer(object, typeId, typeName, result))
  {
    return *step;
  }
  if (Step step = toNumber(object, typeId, strict, result))
  {
    return *step;
  }
  if (Step step = toText(object, typeId, typeName, strict, result))
  {
    return *step;
  }
  if (Step step = toContainer(object, typeId, typeName, strict, result))
  {
    return *step;
  }
  if (Step step = toUnregisteredValue(object, typeId, typeName, result))
  {
    return *step;
  }
  if (Step step = toEnumeration(object, typeId, typeName, result))
  {
    return *step;
  }
  return toRegisteredValue(object, typeId, typeName, strict, resolved.Reference, result);
}
