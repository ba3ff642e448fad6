#ifndef PythonQtSlotFunction_h
#define PythonQtSlotFunction_h

#include "PythonQtPythonInclude.h"

#include "PythonBridgeExport.h"

#include <QByteArray>
#include <QList>
#include <QVector>

class QMetaMethod;
class QMetaMethod;
class QObject;
struct QMetaObject;

/// The Python callable for a method (slot, signal or invokable, with all its
/// overloads) of one wrapped object. Calling it invokes the first overload
/// whose parameters accept the arguments (first exactly matching Python
/// types, then with conversions). Signal methods also have connect(callable),
/// disconnect([callable]) and emit(...).
///
/// The Python class of a Qt class has its methods too (Class.method):
/// calling one there runs the best of its static overloads, with no object.
/// The meta-object does not tell which methods are static, so a class names
/// its static invokable methods and slots itself (names separated by commas
/// or spaces), one name for all the overloads of that name, each of which
/// must then be static:
///
///   Q_CLASSINFO("StaticMethods", "nameFromTerminology, recommendedColorFromTerminology")
///
/// (as many such entries as the names need). A class names only the methods
/// it declares; those of its base classes are named by them.
///
/// A method the class does not name there cannot be called on the class:
/// calling it raises a TypeError. Through an object every method is called
/// as before.
class PYTHONBRIDGE_EXPORT PythonQtSlotFunction
{
public:
  static bool ready();
  /// New reference to a bound method of \a wrapper.
  static PyObject* create(PyObject* wrapper, const QByteArray& name, const QVector<int>& methodIndices, bool isSignal);
  /// New reference to the method \a name of the Python class of
  /// \a metaObject; \a methodIndices are its overloads in that class.
  static PyObject* createForClass(const QMetaObject* metaObject, const QByteArray& name,
    const QVector<int>& methodIndices);
  /// Whether the class that declares \a method names it among its static
  /// methods.
  static bool isStatic(const QMetaMethod& method);
  /// Calls the best overload among \a methodIndices of \a object.
  static PyObject* invoke(QObject* object, const QByteArray& name, const QVector<int>& methodIndices, PyObject* args,
    PyObject* kwargs);
  /// Calls the best of the static overloads among \a methodIndices of the
  /// class \a metaObject, with no object; a TypeError when none is static.
  static PyObject* invokeStatic(const QMetaObject* metaObject, const QByteArray& name,
    const QVector<int>& methodIndices, PyObject* args, PyObject* kwargs);
  /// Creates an object of the class with the first of its invokable
  /// constructors that accepts the arguments; null with a Python error.
  static QObject* construct(const QMetaObject* metaObject, PyObject* args, PyObject* kwargs);

private:
  static PyObject* callOverloads(const QMetaObject* metaObject, QObject* object, const QByteArray& name,
    const QVector<int>& methodIndices, PyObject* args, PyObject* kwargs, QObject** created);
};

#endif
