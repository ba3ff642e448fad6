#ifndef PythonQtInstanceWrapper_h
#define PythonQtInstanceWrapper_h

#include "PythonQtPythonInclude.h"

#include "PythonBridgeExport.h"

#include <QByteArray>

class QObject;
struct QMetaObject;

/// The Python objects that stand for QObjects. There is one Python class per
/// Qt class (named after it, deriving like it) and at most one live wrapper
/// per object, so that identity holds in Python. A wrapper watches its object:
/// once the object is deleted, using the wrapper raises a RuntimeError.
///
/// Attribute lookup on a wrapper, in order: Qt properties, methods (slots,
/// signals and invokable methods, with overloads), enumeration keys, the
/// wrapper's own helpers and Python attributes, dynamic properties, child
/// objects by object name, and finally the PyQt5 view of the object (so that
/// the non-scriptable API of Qt's own classes is reachable too).
class PYTHONBRIDGE_EXPORT PythonQtInstanceWrapper
{
public:
  /// Readies the base type; returns false with a Python error on failure.
  static bool ready();
  static PyTypeObject* baseType();

  /// New reference to the wrapper of \a object (None for null).
  static PyObject* wrap(QObject* object);
  /// Whether \a object is a wrapper (of a live or deleted QObject).
  static bool check(PyObject* object);
  /// The wrapped object; null when it has been deleted or \a object is not
  /// a wrapper.
  static QObject* object(PyObject* object);
  /// The Qt class name recorded when the wrapper was made.
  static QByteArray className(PyObject* object);
  /// Python class for a Qt class (borrowed; lives as long as the process).
  static PyTypeObject* classType(const QMetaObject* metaObject);

  /// Makes an object of a class for Python, given its parent (null for
  /// none); null when the class cannot take that parent.
  typedef QObject* (*Creator)(QObject* parent);
  /// Lets Python create objects of a class that has no invokable
  /// constructor: calling the class with no argument or with a parent (a
  /// Qt object or None, positional or as "parent") runs \a creator.
  static void setCreator(const QMetaObject* metaObject, Creator creator);
  /// Sets a RuntimeError telling that the object behind \a wrapper is gone.
  static void setDeletedError(PyObject* wrapper, const char* attribute = nullptr);
  /// Marks whether deleting the wrapper deletes a parentless object.
  static void setPythonOwned(PyObject* wrapper, bool owned);
};

#endif
