#ifndef PythonQtContainerType_h
#define PythonQtContainerType_h

#include "PythonQtPythonInclude.h"

#include "PythonBridgeExport.h"

#include <QByteArray>

#include <memory>

class PythonQtArgument;

/// Lists, fixed-size arrays and maps of the meta-object interface, whatever
/// Qt's meta-type system knows of them: QList<T>, QVector<T>, std::vector<T>
/// and T[N] of numbers (under any of their type names: vtkIdType, qint64,
/// qreal, ...), texts, variants, maps, Qt's value types and pointers
/// (QObjects, VTK objects, Qt's own classes); QMap<K,V>, QHash<K,V> and
/// std::map<K,V> with text or integer keys. The type is told by its name;
/// values are held in storage of the real C++ type, so that a meta-call reads
/// and writes them directly. A Python list or tuple (a dict for a map) goes in
/// item by item, each item converted as an argument of the item type would
/// be; a list comes back as a Python list (a map as a dict) of the items
/// converted to Python.
class PYTHONBRIDGE_EXPORT PythonQtContainerType
{
public:
  virtual ~PythonQtContainerType();

  /// The container type named \a typeName ("QList<double>", "QVector<int>",
  /// "std::vector<vtkKSDLNode*>", "const int[6]", "QMap<int,QVariant>", ...),
  /// or null when it is none of those or its items are of a type that no
  /// container is kept for. Looked up once per name.
  static const PythonQtContainerType* find(const QByteArray& typeName);

  /// An empty container of the type (an array holds its items, zeroed).
  virtual std::shared_ptr<void> create() const = 0;
  /// Fills \a result with a container made from \a object; false with a
  /// Python error set (naming the item that did not convert) otherwise. In
  /// strict mode the items must be of the matching Python types.
  virtual bool fromPython(PyObject* object, bool strict, PythonQtArgument& result) const = 0;
  /// A new Python list (or dict) of the items of the container at \a data.
  virtual PyObject* toPython(const void* data) const = 0;

protected:
  PythonQtContainerType() = default;
};

#endif
