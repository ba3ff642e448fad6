/*
 * Converts between Python sequences and QList, QVector or std::vector containers whose item type
 * is given by name. find() splits the type name, picks the matching SequenceOf instantiation and
 * keeps it in a cache shared by the process. From there toPython() copies a container into a new
 * Python list, and fromPython() fills a fresh container through create() and append(), converting
 * each item with PythonQtConv. Containers travel as void pointers with unchecked casts, so data
 * given to a type object must really be of the container type its name stands for.
 */
#include "PythonQtSequenceType.h"

#include "PythonQtArgument.h"
#include "PythonQtConv.h"
#include "PythonQtGILGuard.h"
#include "PythonQtObjectPtr.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <vtkType.h>

#include <initializer_list>
#include <type_traits>
#include <vector>

namespace
{
// Told from the prefix of the type name by parseListType() and turned into a C++ template by
// makeSequence().
enum class ContainerKind
{
  QListKind,
  QVectorKind,
  StdVectorKind
};

/// A list of one C++ container type.
template <typename Container>
class SequenceOf : public PythonQtSequenceType
{
public:
  using Item = typename Container::value_type;

  SequenceOf(const QByteArray& itemTypeName, int itemTypeId)
    : PythonQtSequenceType(itemTypeName, itemTypeId)
  {
  }

  // The shared_ptr<void> remembers how to destroy a Container, so the base class can drop the list
  // without knowing its type.
  std::shared_ptr<void> create() const override { return std::make_shared<Container>(); }

  // Returns a new reference, or null when the list or one of its items cannot be made. No guard is
  // taken here, unlike in fromPython(), so the caller must hold the GIL.
  PyObject* toPython(const void* data) const override
  {
    const Container& list = *static_cast<const Container*>(data);
    PyObject* result = PyList_New(static_cast<Py_ssize_t>(list.size()));
    Py_ssize_t index = 0;
    for (auto it = list.begin(); result && it != list.end(); ++it, ++index)
    {
      // A copy: std::vector<bool> gives no address of its items.
      Item item = *it;
      PyObject* value = PythonQtConv::convertToPython(this->ItemTypeId, this->ItemTypeName, &item);
      if (!value)
      {
        // Slots not yet filled are null, which Python allows when a list is freed, so a
        // half-filled list can be dropped here. Clearing also makes the method return null.
        Py_CLEAR(result);
        break;
      }
      // The list takes over the reference to value, so it is not released here.
      PyList_SET_ITEM(result, index, value);
    }
    return result;
  }

protected:
  void append(void* data, PythonQtArgument& item) const override
  {
    // The cast trusts that item.data() points to an Item. fromPython() compares the held meta type
    // first, or for pointers the held kind; QVariant items go without that comparison.
    static_cast<Container*>(data)->push_back(*static_cast<const Item*>(item.data()));
  }
};

// The id must be the meta type of Item, because toPython() passes the address of an Item together
// with this id. For void* there is no such id, and UnknownType marks the items as pointers.
template <typename Item>
std::unique_ptr<PythonQtSequenceType> makeSequence(ContainerKind kind, const QByteArray& itemTypeName, int itemTypeId)
{
  switch (kind)
  {
    case ContainerKind::QListKind: return std::make_unique<SequenceOf<QList<Item>>>(itemTypeName, itemTypeId);
    case ContainerKind::QVectorKind: return std::make_unique<SequenceOf<QVector<Item>>>(itemTypeName, itemTypeId);
    case ContainerKind::StdVectorKind:
      return std::make_unique<SequenceOf<std::vector<Item>>>(itemTypeName, itemTypeId);
  }
  return nullptr;
}

bool oneOf(const QByteArray& name, std::initializer_list<const char*> names)
{
  // Names are compared whole and as spelled: "unsigned int" matches its entry, but the same words
  // with two spaces between them would not.
  for (const char* candidate : names)
  {
    if (name == candidate)
    {
      return true;
    }
  }
  return false;
}

/// The list of items named \a item in a container of \a kind. Numbers are
/// kept under the meta type of their C++ type, whatever name the interface
/// gives it (vtkIdType is a long long).
std::unique_ptr<PythonQtSequenceType> makeSequenceOf(ContainerKind kind, const QByteArray& item)
{
  if (item.endsWith('*'))
  {
    if (item == "char*" || item == "const char*")
    {
      // Character pointers would otherwise be handled as pointers to objects; null makes find()
      // report such a list as unsupported.
      return nullptr;
    }
    // Pointers of every class share one layout; the item's class is told by
    // its name when each item is converted.
    return makeSequence<void*>(kind, item, QMetaType::UnknownType);
  }
  if (item == "bool")
  {
    return makeSequence<bool>(kind, "bool", QMetaType::Bool);
  }
  if (oneOf(item, { "int", "qint32", "int32_t" }))
  {
    return makeSequence<int>(kind, "int", QMetaType::Int);
  }
  if (oneOf(item, { "uint", "unsigned", "unsigned int", "quint32", "uint32_t" }))
  {
    return makeSequence<uint>(kind, "uint", QMetaType::UInt);
  }
  if (oneOf(item, { "qlonglong", "long long", "qint64", "vtkIdType", "vtkTypeInt64" }))
  {
    // A container of vtkIdType is accessed as a container of long long, which is valid just when
    // both are the same type. A VTK built with another id type stops the build here instead of
    // misreading memory.
    static_assert(std::is_same<vtkIdType, long long>::value, "item ids are held as long long");
    return makeSequence<qlonglong>(kind, "qlonglong", QMetaType::LongLong);
  }
  if (oneOf(item, { "qulonglong", "unsigned long long", "quint64", "vtkTypeUInt64" }))
  {
    return makeSequence<qulonglong>(kind, "qulonglong", QMetaType::ULongLong);
  }
  // long is a C++ type of its own, distinct from long long even where both have 64 bits, so it
  // needs its own container and meta type.
  if (oneOf(item, { "long", "int64_t", "ssize_t" }))
  {
    return makeSequence<long>(kind, "long", QMetaType::Long);
  }
  if (oneOf(item, { "ulong", "unsigned long", "uint64_t", "size_t" }))
  {
    return makeSequence<unsigned long>(kind, "ulong", QMetaType::ULong);
  }
  if (oneOf(item, { "short", "qint16", "int16_t" }))
  {
    return makeSequence<short>(kind, "short", QMetaType::Short);
  }
  if (oneOf(item, { "ushort", "unsigned short", "quint16", "uint16_t" }))
  {
    return makeSequence<ushort>(kind, "ushort", QMetaType::UShort);
  }
  if (oneOf(item, { "signed char", "qint8", "int8_t" }))
  {
    return makeSequence<signed char>(kind, "signed char", QMetaType::SChar);
  }
  if (oneOf(item, { "uchar", "unsigned char", "quint8", "uint8_t" }))
  {
    return makeSequence<uchar>(kind, "uchar", QMetaType::UChar);
  }
  if (oneOf(item, { "double", "qreal" }))
  {
    return makeSequence<double>(kind, "double", QMetaType::Double);
  }
  if (item == "float")
  {
    return makeSequence<float>(kind, "float", QMetaType::Float);
  }
  if (item == "QString")
  {
    return makeSequence<QString>(kind, "QString", QMetaType::QString);
  }
  if (item == "QByteArray")
  {
    return makeSequence<QByteArray>(kind, "QByteArray", QMetaType::QByteArray);
  }
  if (item == "QStringList")
  {
    return makeSequence<QStringList>(kind, "QStringList", QMetaType::QStringList);
  }
  if (item == "QVariant")
  {
    return makeSequence<QVariant>(kind, "QVariant", QMetaType::QVariant);
  }
  if (oneOf(item, { "QVariantMap", "QMap<QString,QVariant>" }))
  {
    return makeSequence<QVariantMap>(kind, "QVariantMap", QMetaType::QVariantMap);
  }
  if (oneOf(item, { "QVariantList", "QList<QVariant>" }))
  {
    return makeSequence<QVariantList>(kind, "QVariantList", QMetaType::QVariantList);
  }
  // Other names get no list type. This includes nested lists outside the branches above:
  // "QList<QList<int>>" arrives here with the item "QList<int>".
  return nullptr;
}

/// Splits "QList<T>", "QVector<T>" or "std::vector<T>" into its kind and T.
bool parseListType(const QByteArray& typeName, ContainerKind& kind, QByteArray& item)
{
  struct Prefix
  {
    const char* text;
    ContainerKind kind;
  };
  for (const Prefix& prefix : { Prefix{ "QList<", ContainerKind::QListKind },
         Prefix{ "QVector<", ContainerKind::QVectorKind }, Prefix{ "std::vector<", ContainerKind::StdVectorKind } })
  {
    if (typeName.startsWith(prefix.text) && typeName.endsWith('>'))
    {
      const int start = static_cast<int>(qstrlen(prefix.text));
      // For "std::vector<double>" the prefix has 12 of 19 characters, so mid(12, 6) gives
      // "double". Trimming lets "QList< int >" yield "int", and "QList<>" leaves an empty item,
      // which counts as no match.
      item = typeName.mid(start, typeName.size() - start - 1).trimmed();
      kind = prefix.kind;
      return !item.isEmpty();
    }
  }
  return false;
}
} // namespace

//-----------------------------------------------------------------------------
PythonQtSequenceType::PythonQtSequenceType(const QByteArray& itemTypeName, int itemTypeId)
  : ItemTypeName(itemTypeName)
  , ItemTypeId(itemTypeId)
{
}

//-----------------------------------------------------------------------------
PythonQtSequenceType::~PythonQtSequenceType() = default;

//-----------------------------------------------------------------------------
const PythonQtSequenceType* PythonQtSequenceType::find(const QByteArray& typeName)
{
  // Plain type names leave before the lock is taken and never enter the cache.
  if (!typeName.endsWith('>'))
  {
    return nullptr;
  }
  static QMutex mutex;
  // Entries are never removed, so the raw pointers handed out stay valid after the lock is
  // released. A growing hash moves the shared pointers, not the objects they point to.
  static QHash<QByteArray, std::shared_ptr<PythonQtSequenceType>> types;
  QMutexLocker locker(&mutex);
  auto found = types.constFind(typeName);
  if (found != types.constEnd())
  {
    return found.value().get();
  }
  ContainerKind kind = ContainerKind::QListKind;
  QByteArray item;
  std::shared_ptr<PythonQtSequenceType> type;
  if (parseListType(typeName, kind, item))
  {
    type = makeSequenceOf(kind, item);
  }
  // Null is stored too, so an unsupported name is parsed once and later found as null.
  types.insert(typeName, type);
  return type.get();
}

//-----------------------------------------------------------------------------
bool PythonQtSequenceType::fromPython(PyObject* object, bool strict, PythonQtArgument& result) const
{
  // On failure a Python error is left set and result is untouched, since it is written just once,
  // after the last item.
  PythonQtGILGuard gil;
  // Lists and tuples always; other sequences (numpy arrays, ranges) where
  // no exact match is asked for. Texts and mappings are no lists of items.
  const bool listOrTuple = PyList_Check(object) || PyTuple_Check(object);
  // With strict off, range(3) is accepted; with strict on it is refused. Python counts "abc" as a
  // sequence as well, so without the text checks it would be taken apart into "a", "b" and "c".
  if (!listOrTuple && (strict || !PySequence_Check(object) || PyUnicode_Check(object) || PyBytes_Check(object) ||
                        PyByteArray_Check(object) || PyDict_Check(object)))
  {
    PyErr_Format(PyExc_TypeError, "expected a list of %s, got %s", this->ItemTypeName.constData(),
      PythonQtConv::pythonTypeName(object).constData());
    return false;
  }
  PythonQtObjectPtr sequence;
  // A list or tuple comes back as itself with a new reference, anything else as a new list. The
  // items read below are borrowed from it, so sequence must live through the loop.
  sequence.setNewRef(PySequence_Fast(object, "expected a list"));
  if (sequence.isNull())
  {
    // The object could not be iterated after all; PySequence_Fast has already set the error.
    return false;
  }
  std::shared_ptr<void> list = this->create();
  const Py_ssize_t size = PySequence_Fast_GET_SIZE(sequence.object());
  for (Py_ssize_t i = 0; i < size; ++i)
  {
    PyObject* value = PySequence_Fast_GET_ITEM(sequence.object(), i);
    PythonQtArgument item;
    bool converted = PythonQtConv::convertFromPython(value, this->ItemTypeId, this->ItemTypeName, strict, item);
    // Each item must be held as the item type itself (the list copies it
    // from there); a pointer item is held as a pointer.
    if (converted && this->ItemTypeId != QMetaType::UnknownType && this->ItemTypeId != QMetaType::QVariant &&
        (item.kind() != PythonQtArgument::Value || item.variant().userType() != this->ItemTypeId))
    {
      // append() would read the storage as the item type regardless: a double held for a
      // QList<int> would have its bytes read as an int.
      converted = false;
      PyErr_Format(PyExc_TypeError, "cannot hold %s as %s", PythonQtConv::pythonTypeName(value).constData(),
        this->ItemTypeName.constData());
    }
    // Pointer items have no meta type to compare, so the kind is tested instead; append() needs
    // storage that holds a void*.
    if (converted && this->ItemTypeId == QMetaType::UnknownType && item.kind() != PythonQtArgument::Pointer)
    {
      converted = false;
      PyErr_Format(PyExc_TypeError, "cannot hold %s as %s", PythonQtConv::pythonTypeName(value).constData(),
        this->ItemTypeName.constData());
    }
    if (!converted)
    {
      // The item's own reason, with where it stands in the list.
      PyObject *type = nullptr, *error = nullptr, *traceback = nullptr;
      // Fetching clears the pending error and hands over its three references, hence the releases
      // below. If the converter set no error, the Python type name of the value serves as the
      // reason. Item positions count from 0, so the third item is reported as "item 2".
      PyErr_Fetch(&type, &error, &traceback);
      PyObject* text = error ? PyObject_Str(error) : nullptr;
      PyErr_Format(PyExc_TypeError, "expected a list of %s, item %zd: %s", this->ItemTypeName.constData(), i,
        text ? PyUnicode_AsUTF8(text) : PythonQtConv::pythonTypeName(value).constData());
      // Released after the message is formatted, because the UTF-8 buffer used in it belongs to
      // text.
      Py_XDECREF(text);
      Py_XDECREF(type);
      Py_XDECREF(error);
      Py_XDECREF(traceback);
      return false;
    }
    this->append(list.get(), item);
  }
  // result shares ownership of the filled container, which therefore outlives this call. An empty
  // sequence also succeeds and gives an empty container.
  result.setStorage(list);
  return true;
}
