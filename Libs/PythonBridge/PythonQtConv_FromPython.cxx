/*
 * Turns a Python object into the C++ value a Qt call needs, either of a requested type or as the
 * QVariant that fits the object best. For a requested type, convertFromPython resolves the type
 * and hands the object to one step after another; the first step that recognises the target type
 * decides, and a failed conversion there ends the search. The natural conversion, PyObjToQVariant
 * with type -1, picks the variant from the object itself and recurses through containerToQVariant
 * for lists, tuples and dicts. The two directions meet: a typed variant request goes through the
 * steps, and several steps ask for the natural conversion. The step order matters, since later
 * steps rely on earlier ones having taken certain types.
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

// The conversion from Python: the containers, the natural conversion to a
// variant, and convertFromPython with its steps, one per kind of target type.

using namespace PythonQtConvPrivate;

namespace
{
/// What a list item converter made of one item.
enum class ItemConversion
{
  // The value was filled in and is appended to the list.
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
  // The check also guards the item access below: PySequence_Fast_GET_ITEM works on lists and
  // tuples only and gives a borrowed reference, so no item is released in the loop.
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
    // Only a wrong type gets its message here, where the index is known. For Failed the
    // converter's own error is left in place, as it says more.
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
  // The result is set only after every item converted, so a failure in the middle leaves it
  // untouched. An empty list or tuple gives an empty QList<T>.
  result.setValue(QVariant::fromValue(list));
  return true;
}

// Reads a Python int into value, or into uvalue with isUnsigned set when it is too large for a
// signed 64-bit integer. For example, 5 goes to value, 2**63 overflows upwards and goes to uvalue,
// and both 2**64 and -2**63 - 1 fail with OverflowError. The caller must test isUnsigned first,
// because value does not hold the number when it is set.
bool pythonLongToLongLong(PyObject* object, qlonglong& value, qulonglong& uvalue, bool& isUnsigned)
{
  int overflow = 0;
  value = PyLong_AsLongLongAndOverflow(object, &overflow);
  isUnsigned = false;
  if (overflow == 0)
  {
    // -1 is both a legal number and the error return, so only a pending Python error tells them
    // apart.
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
  // Negative numbers have to pass before the cast, which would turn -5 into a huge unsigned value.
  // With the UChar limits 0 and 255, 300 fails the upper test and -1 the lower one. An unsigned
  // value lies above every signed limit, so it needs only the upper test.
  auto inRange = [&](qlonglong low, qulonglong high) {
    if (isUnsigned)
    {
      return uv <= high;
    }
    return v >= low && (v < 0 || static_cast<qulonglong>(v) <= high);
  };
  // The cases fill the variant before ok is looked at, so after a failure it may hold a cut
  // number. Callers must go by the return value and not by the variant.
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
      // A value that needed the unsigned form is larger than a qlonglong can hold.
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
    // Where unsigned long has 64 bits, ULONG_MAX also lets through numbers above the signed range,
    // so the value has to come from uv in that case.
    case QMetaType::ULong:
      ok = inRange(0, ULONG_MAX);
      result = QVariant::fromValue(static_cast<unsigned long>(isUnsigned ? uv : v));
      break;
    // fromValue keeps the exact meta type. Passed to a QVariant constructor, a short would be
    // promoted and stored as int. The narrow types can read v alone, because a number held in uv
    // has already failed their range.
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
    // Returns without a Python error, so callers have to filter the type with isIntegralType
    // first.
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
    // An object can have the __index__ slot and still refuse, as a numpy array of several elements
    // does. The error is dropped because null here just means "not an integer".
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
  // Looks at the type's slots without calling them, so a true result does not promise that the
  // conversion succeeds; toNumber still checks for an error after PyFloat_AsDouble.
  const PyNumberMethods* number = Py_TYPE(object)->tp_as_number;
  return number && (number->nb_float || number->nb_index);
}

// This list has to match the cases of integerToVariant: a type named only here would make that
// function return false with no Python error set.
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

// Builds a variant of the enumeration's own type and writes the number into its storage. The
// caller has already made sure that the object is an int and not a bool.
bool pythonToEnum(PyObject* object, int typeId, QVariant& result)
{
  long long value = PyLong_AsLongLong(object);
  if (value == -1 && PyErr_Occurred())
  {
    return false;
  }
  // With a null source the variant holds a default-constructed value of the type, which gives the
  // storage to write into.
  result = QVariant(typeId, nullptr);
  void* data = result.data();
  // The write must be as wide as the enumeration's underlying type. An enumeration stored in one
  // byte gets a qint8; writing four bytes there would run past its value.
  switch (QMetaType::sizeOf(typeId))
  {
    case 1: *static_cast<qint8*>(data) = static_cast<qint8>(value); break;
    case 2: *static_cast<qint16*>(data) = static_cast<qint16>(value); break;
    case 8: *static_cast<qint64*>(data) = static_cast<qint64>(value); break;
    default: *static_cast<qint32*>(data) = static_cast<qint32>(value); break;
  }
  return true;
}
} // namespace

//-----------------------------------------------------------------------------
QVariant PythonQtConv::containerToQVariant(PyObject* object, bool& success)
{
  PythonQtGILGuard gil;
  success = false;
  // Items are converted naturally, each to its own type: (1, "a", [2.5]) becomes a QVariantList of
  // an int, a QString and a nested QVariantList. One item that fails makes the whole container
  // fail, with that item's error left set.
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
  // QVariantMap sorts by key, so the order of the dict is lost: {"b": 1, "a": 2} is walked as a, b
  // on the Qt side.
  if (PyDict_Check(object))
  {
    QVariantMap map;
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    Py_ssize_t pos = 0;
    while (PyDict_Next(object, &pos, &key, &value))
    {
      // Other keys are refused and not turned into text, since 1 and "1" are two keys in a dict
      // but would fall together in the map.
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
      // This covers both failures: when the key text could not be read, the value is not converted
      // and itemOk stays false.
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
  // Failure is the starting state, so an early return needs to do no more than leave the Python
  // error set.
  success = false;
  if (!object)
  {
    PyErr_SetString(PyExc_TypeError, "NULL object");
    return QVariant();
  }
  // A typed request uses the steps in their non-strict form. Where the steps need a natural
  // variant they call back with -1, which skips this branch, so the two functions do not chase
  // each other.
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
  // Has to come before the int test: bool is a subclass of int in Python, and True would otherwise
  // arrive as the number 1.
  if (PyBool_Check(object))
  {
    success = true;
    return QVariant(object == Py_True);
  }
  // The smallest of three types that holds the number is chosen: 7 gives an int, 3000000000 a
  // qlonglong and 2**63 a qulonglong. Anything beyond 64 bits is an error.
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
    // Must run after each successful enter, also when the conversion failed, or Python's recursion
    // count would stay raised. Do not put a return between the two calls.
    Py_LeaveRecursiveCall();
    return result;
  }
  if (PythonQtInstanceWrapper::check(object))
  {
    QObject* qobject = PythonQtInstanceWrapper::object(object);
    // The Python wrapper can outlive its QObject. That is reported as an error, so that it does
    // not look like a deliberate null.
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
    // QObjects are tried first and travel as a pointer; value types such as QColor give null here
    // and are copied further down.
    if (QObject* qobject = PythonQtConv::PyQtToQObject(object))
    {
      success = true;
      return QVariant::fromValue(qobject);
    }
    // A Qt value type known to the meta-type system under the same name.
    const char* name = strrchr(Py_TYPE(object)->tp_name, '.');
    // Takes the part after the last dot, so "PyQt5.QtGui.QColor" becomes "QColor"; a name without
    // a dot is used whole. It is the name of the object's exact type, so a Python subclass is
    // looked up under its own name, not that of its Qt base.
    name = name ? name + 1 : Py_TYPE(object)->tp_name;
    int id = name ? QMetaType::type(name) : QMetaType::UnknownType;
    if (id != QMetaType::UnknownType)
    {
      if (void* address = pyQtValueAddress(object, name))
      {
        success = true;
        // This constructor copies the value, so the variant does not depend on the Python object
        // afterwards.
        return QVariant(id, address);
      }
    }
  }
  // Anything else is carried as the Python object itself, so an unknown type is a success here.
  // Callers that need a real Qt value have to rule out PythonQtObjectPtr, as toRegisteredValue
  // does.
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
  // Has to be settled before toPointer, which would take this name for a pointer to a C++ class.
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
    // The buffer belongs to the str object, so its bytes are copied into the argument. The call
    // fails, with an error set, for text that has no UTF-8 form, such as a lone surrogate.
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
  // A registered QObject pointer is recognised by its meta type, whatever its name looks like;
  // every other pointer is recognised by the star in its name. The flags are asked only for a
  // known type id.
  const bool qobjectPointer =
    typeId == QMetaType::QObjectStar ||
    (typeId != QMetaType::UnknownType && (QMetaType::typeFlags(typeId) & QMetaType::PointerToQObject));
  if (!qobjectPointer && !endsWithStar(typeName))
  {
    return std::nullopt;
  }
  bool ok = false;
  void* pointer = PythonQtConv::pythonToPointer(object, pointerClassName(typeName), ok);
  // Failure is told by ok and not by the pointer, because null is a valid result.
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
    // A strict match takes only True and False. Otherwise any int will do, by Python's truth rule:
    // 0 gives false, 2 gives true.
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
    // The holder takes over the new reference from otherInteger and has to live until
    // integerToVariant has read the number. It stays null for a plain int, and also for a float,
    // which then fails the int test below.
    if (!strict)
    {
      other.setNewRef(otherInteger(object));
    }
    PyObject* integer = other.isNull() ? object : other.object();
    // True is an int to Python, so a strict match has to refuse it by name; without strict it
    // converts to 1. The error names the original object, not the number made from it.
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
    // Strict takes floats only. Otherwise 3 gives 3.0 and foreign number types are accepted, but
    // bool is refused in both modes.
    bool accepted = PyFloat_Check(object) ||
                    (!strict && ((PyLong_Check(object) && !PyBool_Check(object)) || isOtherRealNumber(object)));
    if (!accepted)
    {
      setTypeError("float", object);
      return false;
    }
    double value = PyFloat_AsDouble(object);
    // -1.0 can be a real value, so the pending error decides.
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
    // Bytes are copied by length, so null bytes inside them are kept and no text decoding takes
    // place.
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
    // QString counts UTF-16 units, so a character outside the basic plane, an emoji for instance,
    // has size 2 and does not fit one QChar. The empty string is refused as well, and for an
    // object that is not a str, ok is still false.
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
    // Text is accepted only without strict, and as UTF-8, so the length can grow: "é" becomes two
    // bytes.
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
    // Testing for a list or tuple first keeps a single str from being taken apart into its
    // characters.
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
        // The error from reading the text is replaced by one that gives the position: for ["a", 3]
        // it names item 1.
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
    // The natural conversion accepts nearly any object, so the kind is checked beforehand; for a
    // list or tuple its result is a QVariantList, the type wanted here.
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
    // The natural conversion of a dict gives a QVariantMap, so a hash has to be rebuilt entry by
    // entry; otherwise the argument would hold a variant of the wrong type.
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
        // A dict can still fail, for instance on a key that is not a str. The conversion has set
        // the error by then, so it is reported as Failed and not as a wrong type.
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
    // pyQtValueAddress returns null without an error, both for an object of another class and when
    // PyQt5 lacks the class, so the message is set here.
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
    // None passes as a null pointer, but a C++ reference has to refer to an object, so it is
    // refused here and not in the pointer conversion.
    if (!pointer)
    {
      PyErr_Format(PyExc_TypeError, "expected %s, got None", typeName.constData());
      return false;
    }
    // This aliasing form, with an empty owner, carries the address without owning it: the object
    // is not deleted when the argument goes away.
    result.setStorage(std::shared_ptr<void>(std::shared_ptr<void>(), pointer));
    return true;
  }
  return std::nullopt;
}

/// Enumerations, registered or not.
Step toEnumeration(PyObject* object, int typeId, const QByteArray& typeName, PythonQtArgument& result)
{
  // This branch returns a value in every case, so no unknown type gets past this step.
  // toRegisteredValue depends on that, as it looks up the name of the type id.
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
    // Bool is refused although Python counts it as an int, and this holds whether or not the match
    // is strict.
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
  // Gives null without an error when the object is no PyQt5 instance of that class, so the code
  // can simply go on to the natural conversion.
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
    // The wrapped Python object is left out because it only means that no natural Qt value was
    // found, and the invalid variant, which None gives, is left out too. convert changes the
    // variant in place: a str for a QUrl parameter arrives as a QString and leaves as a QUrl.
    if (ok && value.isValid() && value.userType() != qMetaTypeId<PythonQtObjectPtr>() && value.convert(typeId))
    {
      result.setValue(value);
      return true;
    }
    // Drops whatever error the natural conversion left, so that the message below names the
    // requested type.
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
  // The steps call the Python API without taking the guard themselves, so it is held here until
  // the last of them is done.
  PythonQtGILGuard gil;
  const ResolvedType resolved = resolvedType(givenTypeId, givenTypeName);
  const int typeId = resolved.Id;
  // Refers into the local resolved, which therefore has to stay in scope for all the steps.
  const QByteArray& typeName = resolved.Name;
  // The condition asks whether the step gave an answer, not whether it succeeded. An answer of
  // false is a failure with its error set and ends the conversion; going on to later steps would
  // lose that error.
  if (Step step = toPythonObjectOrVariant(object, typeId, typeName, result))
  {
    return *step;
  }
  // C strings come before the pointer step, which claims whatever name ends in a star.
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
  // Comes after the numbers and text, and before the steps that reject what they do not know, so
  // that a list type found only by its name is still recognised.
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
  // Only registered types that no step claimed get here. This one has no "not mine" answer: it
  // converts the object or sets the error.
  return toRegisteredValue(object, typeId, typeName, strict, resolved.Reference, result);
}
