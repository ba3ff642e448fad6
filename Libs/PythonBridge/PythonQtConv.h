#ifndef PythonQtConv_h
#define PythonQtConv_h

#include "PythonQtPythonInclude.h"

#include "PythonBridgeExport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class PythonQtArgument;
class QObject;
struct QMetaObject;
class vtkObjectBase;

/// Value conversion between Qt and Python.
///
/// Qt to Python: null/invalid -> None, bool, integers -> int, floating point
/// -> float, QString/QChar -> str, QByteArray -> bytes, QStringList and
/// QVariantList -> list, QVariantMap/QVariantHash -> dict, QObject pointers ->
/// the bridge's wrapper, other pointers -> the registered foreign wrapper
/// factories (VTK objects become VTK's own Python objects), Qt value types
/// (QColor, QIcon, QSize, ...) -> PyQt5 copies, PyObject* and
/// PythonQtObjectPtr -> the object itself.
///
/// Python to Qt follows the target type; with no target type (or QVariant)
/// the natural type is chosen and objects without a Qt counterpart are kept as
/// a PythonQtObjectPtr inside the variant.
///
/// Functions returning PyObject* return a new reference, or null with a
/// Python error set. Functions that fail leave a Python error set unless
/// stated otherwise.
class PYTHONBRIDGE_EXPORT PythonQtConv
{
public:
  static PyObject* QVariantToPyObject(const QVariant& value);
  /// \a data points at a value of type \a typeId (named \a typeName).
  static PyObject* convertToPython(int typeId, const QByteArray& typeName, const void* data);
  static PyObject* QStringToPyObject(const QString& text);
  static PyObject* QStringListToPyObject(const QStringList& list);
  /// A pointer of class \a className (without the '*').
  static PyObject* pointerToPython(const QByteArray& className, void* pointer);

  /// Generic conversion when \a type is -1 or QMetaType::QVariant, otherwise
  /// conversion to that type. \a ok (optional) tells success; on failure a
  /// Python error is set and an invalid variant is returned.
  static QVariant PyObjToQVariant(PyObject* object, int type = -1, bool* ok = nullptr);
  /// Converts to the type of a meta-call argument. In strict mode only
  /// values of the matching Python type are accepted (used to choose among
  /// overloads); otherwise reasonable conversions are allowed.
  static bool convertFromPython(PyObject* object, int typeId, const QByteArray& typeName, bool strict,
    PythonQtArgument& result);
  /// Makes \a result ready to receive a value of the type a call returns:
  /// storage of the type for lists, maps, unregistered enumerations and Qt's
  /// value types the meta-type system does not know, a variant for the
  /// registered types, a pointer for pointers.
  static void prepareReturnValue(int typeId, const QByteArray& typeName, PythonQtArgument& result);
  /// The value a call returned into \a result (made ready by
  /// prepareReturnValue), as a new reference; None for a type no value of
  /// which can be received.
  static PyObject* returnedValueToPython(int typeId, const QByteArray& typeName, PythonQtArgument& result);
  /// After a call: a Python list or dict given for a non-const reference
  /// argument (one the call may write into) is made to hold the value the
  /// call left in \a argument. Other arguments are left alone. False with a
  /// Python error set when the value does not convert back.
  static bool writeBack(PyObject* object, const QByteArray& typeName, PythonQtArgument& argument);
  static QString PyObjGetString(PyObject* object, bool strict, bool& ok);
  /// Pointer of class \a className held by \a object (None gives null).
  static void* pythonToPointer(PyObject* object, const QByteArray& className, bool& ok);

  /// VTK objects through VTK's own Python wrapping.
  static PyObject* vtkObjectToPyObject(vtkObjectBase* object);
  /// The VTK object held by \a object when it is a \a className (or derives
  /// from it); null otherwise, with no Python error left set.
  static vtkObjectBase* pyObjectToVTKObject(PyObject* object, const char* className = "vtkObjectBase");

  /// PyQt5 objects for our QObjects (the most derived PyQt5 class known).
  /// Returns null with an ImportError when PyQt5 is missing.
  static PyObject* QObjectToPyQt(QObject* object, const char* pyQtClassName = nullptr);
  /// The QObject behind a PyQt5 QObject instance, or null (no error set).
  static QObject* PyQtToQObject(PyObject* object);
  /// The PyQt5 class (borrowed) named like a Qt type, or null (no error set).
  static PyObject* pyQtClass(const char* className);

  /// Meta-objects of QObject classes known by name, so that pointers of
  /// those classes convert to wrappers. Registering a class also registers
  /// its base classes.
  static void registerMetaObject(const QMetaObject* metaObject);
  static const QMetaObject* metaObjectForClassName(const QByteArray& className);

  /// Every distinct type name of the meta-object interface (property types,
  /// parameter and return types of signals, slots, invokable methods and
  /// constructors) of the application's classes known to the bridge, the
  /// members that Qt's own base classes declare left out. Sorted.
  static QList<QByteArray> interfaceTypeNames();
  /// Converts \a object to the C++ type \a typeName as an argument of that
  /// type would be, then the C++ value back as a returned value of that
  /// type would be: a new reference, or null with a Python error set.
  static PyObject* convertBothWays(const QByteArray& typeName, PyObject* object);

private:
  static QVariant containerToQVariant(PyObject* object, bool& success);

public:
  /// Short type description of a Python object for messages ("int", ...).
  static QByteArray pythonTypeName(PyObject* object);
};

#endif
