#ifndef PythonQtForeignWrapperFactory_h
#define PythonQtForeignWrapperFactory_h

#include "PythonQtPythonInclude.h"

#include "PythonBridgeExport.h"

#include <QByteArray>

/// Converts pointers of a class family that is not a QObject (for example
/// VTK objects) to and from another Python binding's own objects. The bridge
/// asks each registered factory in turn when it meets a pointer type it does
/// not know itself.
class PYTHONBRIDGE_EXPORT PythonQtForeignWrapperFactory
{
public:
  virtual ~PythonQtForeignWrapperFactory();

  /// Returns a new reference to the Python object for \a ptr of class
  /// \a classname, or null when this factory does not handle the class.
  virtual PyObject* wrap(const QByteArray& classname, void* ptr) = 0;

  /// Returns the native pointer held by \a object when it is (or derives
  /// from) \a classname, or null. Must leave no Python error set.
  virtual void* unwrap(const QByteArray& classname, PyObject* object) = 0;
};

#endif
