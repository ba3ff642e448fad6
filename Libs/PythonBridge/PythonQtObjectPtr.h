#ifndef PythonQtObjectPtr_h
#define PythonQtObjectPtr_h

#include "PythonQtPythonInclude.h"

#include "PythonBridgeExport.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

/// A counted reference to a Python object. Copies share the reference; the
/// reference is released when the last copy goes. Requires the interpreter
/// to be running whenever a non-null pointer is copied or released.
class PYTHONBRIDGE_EXPORT PythonQtObjectPtr
{
public:
  PythonQtObjectPtr() = default;
  /// Takes a new reference to \a object (borrowed semantics).
  PythonQtObjectPtr(PyObject* object);
  PythonQtObjectPtr(const PythonQtObjectPtr& other);
  PythonQtObjectPtr(PythonQtObjectPtr&& other) noexcept;
  ~PythonQtObjectPtr();

  PythonQtObjectPtr& operator=(const PythonQtObjectPtr& other);
  PythonQtObjectPtr& operator=(PythonQtObjectPtr&& other) noexcept;
  PythonQtObjectPtr& operator=(PyObject* object);

  bool operator==(const PythonQtObjectPtr& other) const { return this->Object == other.Object; }
  bool operator!=(const PythonQtObjectPtr& other) const { return this->Object != other.Object; }

  /// Takes ownership of a new reference (no increment).
  void setNewRef(PyObject* object);
  /// Gives up the reference without releasing it; the caller owns it.
  PyObject* takeObject();

  PyObject* object() const { return this->Object; }
  operator PyObject*() const { return this->Object; }
  PyObject* operator->() const { return this->Object; }
  bool isNull() const { return this->Object == nullptr; }

  /// Attribute or, for a dictionary, item lookup converted to a QVariant.
  QVariant getVariable(const QString& name) const;
  void addVariable(const QString& name, const QVariant& value);
  void addObject(const QString& name, QObject* object);
  void removeVariable(const QString& name);
  /// Runs \a script with this module (or dictionary) as its namespace.
  QVariant evalScript(const QString& script, int start = Py_file_input);
  /// Calls the attribute \a callable of this object with the arguments.
  QVariant call(const QString& callable, const QVariantList& args = QVariantList());
  /// Calls this object itself with the arguments.
  QVariant call(const QVariantList& args = QVariantList());

private:
  PyObject* Object = nullptr;
};

Q_DECLARE_METATYPE(PythonQtObjectPtr)

#endif
