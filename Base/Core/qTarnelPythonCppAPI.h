#ifndef qTarnelPythonCppAPI_h
#define qTarnelPythonCppAPI_h

#include "PythonQtPythonInclude.h"

#include "qTarnelBaseQTCoreExport.h"

#include <PythonQtObjectPtr.h>

#include <QMap>
#include <QString>

class QObject;

/// \brief Binds one native object to an instance of a Python class.
///
/// Every class implemented by a Python class embeds one: it declares the
/// Python method names by integer id, instantiates the class with its own
/// (wrapped) object, and then calls the methods by id. A method the instance
/// lacks is simply not resolved; calling it answers null, so that the native
/// class falls back to its own behaviour.
class QTARNELBASEQTCORE_EXPORT qTarnelPythonCppAPI
{
public:
  qTarnelPythonCppAPI();
  virtual ~qTarnelPythonCppAPI();

  /// Name used in this object's messages (the Python class name).
  QString objectName() const;
  void setObjectName(const QString& name);

  /// Records the Python method \a name for \a id (replacing an earlier one);
  /// a null name is ignored. Declare before instantiateClass().
  void declareMethod(int id, const char* name);

  /// Calls \a classToInstantiate with the wrapped \a object as only argument
  /// and resolves the declared methods on the new instance. Returns the
  /// instance (kept here, the caller owns no reference), or null with the
  /// error reported.
  PyObject* instantiateClass(QObject* object, const QString& className, PyObject* classToInstantiate);

  /// Calls the resolved method of \a id with the argument tuple (null for no
  /// arguments). Returns a new reference, or null when the method is not
  /// resolved (no message) or raised (the traceback is printed).
  PyObject* callMethod(int id, PyObject* arguments = nullptr);

  /// The instance with a new reference, or null.
  PyObject* pythonSelf() const;

private:
  QString ObjectName;
  QMap<int, QString> APIMethods;
  QMap<int, PythonQtObjectPtr> PythonAPIMethods;
  PythonQtObjectPtr PythonSelf;
};

#endif
