#ifndef PythonQtSequenceType_h
#define PythonQtSequenceType_h

#include "PythonQtPythonInclude.h"

#include "PythonBridgeExport.h"

#include <QByteArray>

#include <memory>

class PythonQtArgument;

/// Lists of the meta-object interface whatever Qt's meta-type system knows of
/// them: QList<T>, QVector<T> and std::vector<T> of numbers (under any of
/// their type names: vtkIdType, qint64, qreal, ...), texts, variants, maps
/// and pointers (QObjects, VTK objects, Qt's own classes). The type is told
/// by its name; values are held in storage of the real C++ type, so that a
/// meta-call reads and writes them directly. A Python list or tuple goes in
/// item by item, each item converted as an argument of the item type would
/// be; a list comes back as a Python list of the items converted to Python.
class PYTHONBRIDGE_EXPORT PythonQtSequenceType
{
public:
  virtual ~PythonQtSequenceType();

  /// The list type named \a typeName ("QList<double>", "QVector<int>",
  /// "std::vector<vtkKSDLNode*>", ...), or null when it is none of those or
  /// its items are of a type that no list is kept for. Looked up once per
  /// name.
  static const PythonQtSequenceType* find(const QByteArray& typeName);

  /// The item type's name, as the list's name has it.
  const QByteArray& itemTypeName() const { return this->ItemTypeName; }

  /// An empty list of the type.
  virtual std::shared_ptr<void> create() const = 0;
  /// Fills \a result with a list made from the Python list or tuple
  /// \a object; false with a Python error set (naming the item that did not
  /// convert) otherwise. In strict mode the items must be of the matching
  /// Python types.
  bool fromPython(PyObject* object, bool strict, PythonQtArgument& result) const;
  /// A new Python list of the items of the list at \a data.
  virtual PyObject* toPython(const void* data) const = 0;

protected:
  PythonQtSequenceType(const QByteArray& itemTypeName, int itemTypeId);
  /// Converts one Python item into \a item (an argument holding a value of
  /// the item type) and appends it to the list at \a data.
  virtual void append(void* data, PythonQtArgument& item) const = 0;

  QByteArray ItemTypeName;
  int ItemTypeId;
};

#endif
