#ifndef PythonQtSlotFunction_h
#define PythonQtSlotFunction_h

#include "PythonQtPythonInclude.h"

#include "PythonBridgeExport.h"

#include <QByteArray>
#include <QVector>

class QObject;
struct QMetaObject;

/// The Python callable for a method (slot, signal or invokable, with all its
/// overloads) of one wrapped object. Calling it invokes the first overload
/// whose parameters accept the arguments (first exactly matching Python
/// types, then with conversions). Signal methods also have connect(callable),
/// disconnect([callable]) and emit(...).
class PYTHONBRIDGE_EXPORT PythonQtSlotFunction
{
public:
  static bool ready();
  /// New reference to a bound method of \a wrapper.
  static PyObject* create(PyObject* wrapper, const QByteArray& name, const QVector<int>& methodIndices, bool isSignal);
  /// Calls the best overload among \a methodIndices of \a object.
  static PyObject* invoke(QObject* object, const QByteArray& name, const QVector<int>& methodIndices, PyObject* args,
    PyObject* kwargs);
  /// New reference to the callable of the static methods \a methodIndices of
  /// \a metaObject's class, called without an object. Only methods declared
  /// static may be given.
  static PyObject* createStatic(const QMetaObject* metaObject, const QByteArray& name,
    const QVector<int>& methodIndices);
  /// Calls the best overload among the static methods \a methodIndices.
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
