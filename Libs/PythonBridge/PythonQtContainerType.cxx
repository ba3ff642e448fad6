#include "PythonQtContainerType.h"

#include "PythonQtArgument.h"
#include "PythonQtConv.h"
#include "PythonQtGILGuard.h"
#include "PythonQtObjectPtr.h"

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QMutex>
#include <QSslError>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <vtkType.h>

#include <initializer_list>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
/// One item (or key) type: its C++ type is the template argument of the
/// containers made for it; its meta type and name are what each item is
/// converted as.
struct ItemType
{
  QByteArray Name;
  int Id;
};

/// The Python error of an item that did not convert, said with where it
/// stands in the container.
void restateItemError(const QByteArray& itemName, const QByteArray& where, PyObject* value)
{
  PyObject *type = nullptr, *error = nullptr, *traceback = nullptr;
  PyErr_Fetch(&type, &error, &traceback);
  PyObject* text = error ? PyObject_Str(error) : nullptr;
  const char* reason = text ? PyUnicode_AsUTF8(text) : nullptr;
  PyErr_Format(PyExc_TypeError, "expected a list of %s, %s: %s", itemName.constData(), where.constData(),
    reason ? reason : PythonQtConv::pythonTypeName(value).constData());
  Py_XDECREF(text);
  Py_XDECREF(type);
  Py_XDECREF(error);
  Py_XDECREF(traceback);
}

/// Converts one Python item to \a item, an argument holding a value of
/// exactly the item type (a pointer for pointer items); false with a Python
/// error set otherwise.
bool convertItem(PyObject* value, const ItemType& type, bool strict, PythonQtArgument& item)
{
  if (!PythonQtConv::convertFromPython(value, type.Id, type.Name, strict, item))
  {
    return false;
  }
  const bool pointerItem = type.Id == QMetaType::UnknownType && type.Name.endsWith('*');
  bool held = false;
  if (pointerItem)
  {
    held = item.kind() == PythonQtArgument::Pointer;
  }
  else if (type.Id == QMetaType::QVariant)
  {
    held = item.kind() == PythonQtArgument::VariantValue;
  }
  else if (item.kind() == PythonQtArgument::Value)
  {
    held = item.variant().userType() == type.Id;
  }
  else
  {
    // Values held in storage of their own type (std::string, Qt's value
    // types the meta-type system does not know).
    held = item.kind() == PythonQtArgument::Storage;
  }
  if (!held)
  {
    PyErr_Format(PyExc_TypeError, "cannot hold %s as %s", PythonQtConv::pythonTypeName(value).constData(),
      type.Name.constData());
  }
  return held;
}

template <typename Item>
const Item& heldItem(PythonQtArgument& item)
{
  return *static_cast<const Item*>(item.data());
}

/// The items of a Python sequence: lists and tuples always; other sequences
/// (numpy arrays, ranges) where no exact match is asked for. Texts and
/// mappings are no lists of items. Null with a Python error set otherwise.
PyObject* itemsOf(PyObject* object, bool strict, const QByteArray& itemName)
{
  const bool listOrTuple = PyList_Check(object) || PyTuple_Check(object);
  if (!listOrTuple && (strict || !PySequence_Check(object) || PyUnicode_Check(object) || PyBytes_Check(object) ||
                        PyByteArray_Check(object) || PyDict_Check(object)))
  {
    PyErr_Format(PyExc_TypeError, "expected a list of %s, got %s", itemName.constData(),
      PythonQtConv::pythonTypeName(object).constData());
    return nullptr;
  }
  return PySequence_Fast(object, "expected a list");
}

/// Converts every item of \a items (made by itemsOf) and hands each to
/// \a store (index, argument holding the item); false with a Python error
/// naming the item that did not convert.
template <typename Store>
bool convertEachItem(PyObject* items, const ItemType& type, bool strict, Store store)
{
  const Py_ssize_t size = PySequence_Fast_GET_SIZE(items);
  for (Py_ssize_t i = 0; i < size; ++i)
  {
    PyObject* value = PySequence_Fast_GET_ITEM(items, i);
    PythonQtArgument item;
    if (!convertItem(value, type, strict, item))
    {
      restateItemError(type.Name, "item " + QByteArray::number(static_cast<qlonglong>(i)), value);
      return false;
    }
    store(i, item);
  }
  return true;
}

/// A new Python list of the \a size items from \a begin, each converted to
/// Python as an item of \a type; null with a Python error set otherwise.
template <typename Iterator>
PyObject* pythonListOf(Iterator begin, Py_ssize_t size, const ItemType& type)
{
  PyObject* result = PyList_New(size);
  Iterator it = begin;
  for (Py_ssize_t index = 0; result && index < size; ++index, ++it)
  {
    // A copy: std::vector<bool> gives no address of its items.
    auto item = *it;
    PyObject* value = PythonQtConv::convertToPython(type.Id, type.Name, &item);
    if (!value)
    {
      Py_CLEAR(result);
      break;
    }
    PyList_SET_ITEM(result, index, value);
  }
  return result;
}

/// A list of one C++ container type.
template <typename Container>
class SequenceOf : public PythonQtContainerType
{
public:
  using Item = typename Container::value_type;

  explicit SequenceOf(const ItemType& item)
    : Type(item)
  {
  }

  std::shared_ptr<void> create() const override { return std::make_shared<Container>(); }

  bool fromPython(PyObject* object, bool strict, PythonQtArgument& result) const override
  {
    PythonQtGILGuard gil;
    PythonQtObjectPtr items;
    items.setNewRef(itemsOf(object, strict, this->Type.Name));
    if (items.isNull())
    {
      return false;
    }
    auto list = std::make_shared<Container>();
    if (!convertEachItem(items.object(), this->Type, strict,
          [&list](Py_ssize_t, PythonQtArgument& item) { list->push_back(heldItem<Item>(item)); }))
    {
      return false;
    }
    result.setStorage(list);
    return true;
  }

  PyObject* toPython(const void* data) const override
  {
    const Container& list = *static_cast<const Container*>(data);
    return pythonListOf(list.begin(), static_cast<Py_ssize_t>(list.size()), this->Type);
  }

private:
  ItemType Type;
};

/// A C array of a fixed number of items, as a meta-call passes an array
/// parameter (the address of its first item).
template <typename Item>
class ArrayOf : public PythonQtContainerType
{
public:
  ArrayOf(const ItemType& item, int size)
    : Type(item)
    , Size(size)
  {
  }

  std::shared_ptr<void> create() const override
  {
    return std::shared_ptr<Item>(new Item[static_cast<size_t>(this->Size)](), std::default_delete<Item[]>());
  }

  bool fromPython(PyObject* object, bool strict, PythonQtArgument& result) const override
  {
    PythonQtGILGuard gil;
    PythonQtObjectPtr items;
    items.setNewRef(itemsOf(object, strict, this->Type.Name));
    if (items.isNull())
    {
      return false;
    }
    const Py_ssize_t size = PySequence_Fast_GET_SIZE(items.object());
    if (size != this->Size)
    {
      PyErr_Format(PyExc_TypeError, "expected a list of %d %s, got %zd items", this->Size, this->Type.Name.constData(),
        size);
      return false;
    }
    std::shared_ptr<void> array = this->create();
    Item* values = static_cast<Item*>(array.get());
    if (!convertEachItem(items.object(), this->Type, strict,
          [values](Py_ssize_t i, PythonQtArgument& item) { values[i] = heldItem<Item>(item); }))
    {
      return false;
    }
    result.setStorage(array);
    return true;
  }

  PyObject* toPython(const void* data) const override
  {
    return pythonListOf(static_cast<const Item*>(data), this->Size, this->Type);
  }

private:
  ItemType Type;
  int Size;
};

/// A map of one C++ container type, from a dict and back.
template <typename Map, typename Key, typename Value>
class MapOf : public PythonQtContainerType
{
public:
  MapOf(const ItemType& key, const ItemType& value)
    : KeyType(key)
    , ValueType(value)
  {
  }

  std::shared_ptr<void> create() const override { return std::make_shared<Map>(); }

  bool fromPython(PyObject* object, bool strict, PythonQtArgument& result) const override
  {
    PythonQtGILGuard gil;
    if (!PyDict_Check(object))
    {
      PyErr_Format(PyExc_TypeError, "expected a dict of %s to %s, got %s", this->KeyType.Name.constData(),
        this->ValueType.Name.constData(), PythonQtConv::pythonTypeName(object).constData());
      return false;
    }
    auto map = std::make_shared<Map>();
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    Py_ssize_t position = 0;
    while (PyDict_Next(object, &position, &key, &value))
    {
      PythonQtArgument keyItem;
      PythonQtArgument valueItem;
      if (!convertItem(key, this->KeyType, strict, keyItem))
      {
        restateItemError(this->KeyType.Name, "a key", key);
        return false;
      }
      if (!convertItem(value, this->ValueType, strict, valueItem))
      {
        restateItemError(this->ValueType.Name, "a value", value);
        return false;
      }
      (*map)[heldItem<Key>(keyItem)] = heldItem<Value>(valueItem);
    }
    result.setStorage(map);
    return true;
  }

  PyObject* toPython(const void* data) const override
  {
    const Map& map = *static_cast<const Map*>(data);
    PyObject* result = PyDict_New();
    for (auto it = map.begin(); result && it != map.end(); ++it)
    {
      Key key = keyOf(it);
      Value value = valueOf(it);
      PyObject* pyKey = PythonQtConv::convertToPython(this->KeyType.Id, this->KeyType.Name, &key);
      PyObject* pyValue =
        pyKey ? PythonQtConv::convertToPython(this->ValueType.Id, this->ValueType.Name, &value) : nullptr;
      if (!pyValue || PyDict_SetItem(result, pyKey, pyValue) < 0)
      {
        Py_CLEAR(result);
      }
      Py_XDECREF(pyKey);
      Py_XDECREF(pyValue);
    }
    return result;
  }

private:
  template <typename Iterator>
  static Key keyOf(const Iterator& it)
  {
    if constexpr (std::is_same<Map, std::map<Key, Value>>::value)
    {
      return it->first;
    }
    else
    {
      return it.key();
    }
  }
  template <typename Iterator>
  static Value valueOf(const Iterator& it)
  {
    if constexpr (std::is_same<Map, std::map<Key, Value>>::value)
    {
      return it->second;
    }
    else
    {
      return it.value();
    }
  }

  ItemType KeyType;
  ItemType ValueType;
};

enum class ContainerKind
{
  QListKind,
  QVectorKind,
  StdVectorKind,
  ArrayKind,
  QMapKind,
  QHashKind,
  StdMapKind
};

bool oneOf(const QByteArray& name, std::initializer_list<const char*> names)
{
  for (const char* candidate : names)
  {
    if (name == candidate)
    {
      return true;
    }
  }
  return false;
}

/// Calls \a make with a value of the C++ type of the item named \a name
/// (the value itself is unused: it carries the type) and the item's type;
/// null when no container is kept for such items. Numbers are kept under
/// the meta type of their C++ type, whatever name the interface gives them
/// (vtkIdType is a long long); a typedef the meta-type system knows stands
/// for the type it names.
template <typename Make>
std::unique_ptr<PythonQtContainerType> withItemType(QByteArray name, Make make)
{
  name = name.trimmed();
  if (name.startsWith("const "))
  {
    name = name.mid(6).trimmed();
  }
  if (name.endsWith('*'))
  {
    if (name == "char*")
    {
      return nullptr;
    }
    // Pointers of every class share one layout; the item's class is told by
    // its name when each item is converted.
    return make(static_cast<void*>(nullptr), ItemType{ name, QMetaType::UnknownType });
  }
  static_assert(std::is_same<vtkIdType, long long>::value, "item ids are held as long long");
  if (name == "bool")
  {
    return make(bool(), ItemType{ "bool", QMetaType::Bool });
  }
  if (oneOf(name, { "int", "qint32", "int32_t" }))
  {
    return make(int(), ItemType{ "int", QMetaType::Int });
  }
  if (oneOf(name, { "uint", "unsigned", "unsigned int", "quint32", "uint32_t" }))
  {
    return make(uint(), ItemType{ "uint", QMetaType::UInt });
  }
  if (oneOf(name, { "qlonglong", "long long", "qint64", "vtkIdType", "vtkTypeInt64" }))
  {
    return make(qlonglong(), ItemType{ "qlonglong", QMetaType::LongLong });
  }
  if (oneOf(name, { "qulonglong", "unsigned long long", "quint64", "vtkTypeUInt64" }))
  {
    return make(qulonglong(), ItemType{ "qulonglong", QMetaType::ULongLong });
  }
  if (oneOf(name, { "long", "int64_t", "ssize_t" }))
  {
    return make(long(), ItemType{ "long", QMetaType::Long });
  }
  if (oneOf(name, { "ulong", "unsigned long", "uint64_t", "size_t", "vtkMTimeType" }))
  {
    return make(static_cast<unsigned long>(0), ItemType{ "ulong", QMetaType::ULong });
  }
  if (oneOf(name, { "short", "qint16", "int16_t" }))
  {
    return make(short(), ItemType{ "short", QMetaType::Short });
  }
  if (oneOf(name, { "ushort", "unsigned short", "quint16", "uint16_t" }))
  {
    return make(ushort(), ItemType{ "ushort", QMetaType::UShort });
  }
  if (oneOf(name, { "signed char", "qint8", "int8_t" }))
  {
    return make(static_cast<signed char>(0), ItemType{ "signed char", QMetaType::SChar });
  }
  if (oneOf(name, { "uchar", "unsigned char", "quint8", "uint8_t" }))
  {
    return make(uchar(), ItemType{ "uchar", QMetaType::UChar });
  }
  if (oneOf(name, { "double", "qreal" }))
  {
    return make(double(), ItemType{ "double", QMetaType::Double });
  }
  if (name == "float")
  {
    return make(float(), ItemType{ "float", QMetaType::Float });
  }
  if (name == "QString")
  {
    return make(QString(), ItemType{ "QString", QMetaType::QString });
  }
  if (name == "std::string")
  {
    return make(std::string(), ItemType{ "std::string", QMetaType::UnknownType });
  }
  if (name == "QByteArray")
  {
    return make(QByteArray(), ItemType{ "QByteArray", QMetaType::QByteArray });
  }
  if (name == "QStringList")
  {
    return make(QStringList(), ItemType{ "QStringList", QMetaType::QStringList });
  }
  if (name == "QVariant")
  {
    return make(QVariant(), ItemType{ "QVariant", QMetaType::QVariant });
  }
  if (oneOf(name, { "QVariantMap", "QMap<QString,QVariant>" }))
  {
    return make(QVariantMap(), ItemType{ "QVariantMap", QMetaType::QVariantMap });
  }
  if (oneOf(name, { "QVariantList", "QList<QVariant>" }))
  {
    return make(QVariantList(), ItemType{ "QVariantList", QMetaType::QVariantList });
  }
  // Value types of Qt's the meta-type system does not know: converted
  // through PyQt5's classes.
  if (name == "QFileInfo")
  {
    return make(QFileInfo(), ItemType{ "QFileInfo", QMetaType::UnknownType });
  }
  if (name == "QSslError")
  {
    return make(QSslError(), ItemType{ "QSslError", QMetaType::UnknownType });
  }
  const int id = QMetaType::type(name.constData());
  if (id != QMetaType::UnknownType)
  {
    const QByteArray canonical = QMetaType::typeName(id);
    if (canonical != name)
    {
      return withItemType(canonical, make);
    }
  }
  return nullptr;
}

/// Splits "QList<T>", "QVector<T>", "std::vector<T>", "T[N]", "QMap<K,V>",
/// "QHash<K,V>" or "std::map<K,V>" into its kind and its parts.
bool parseContainerType(QByteArray typeName, ContainerKind& kind, QByteArray& first, QByteArray& second, int& size)
{
  typeName = typeName.trimmed();
  if (typeName.startsWith("const "))
  {
    typeName = typeName.mid(6).trimmed();
  }
  if (typeName == "QFileInfoList")
  {
    // Qt's own name of a list of file descriptions.
    typeName = "QList<QFileInfo>";
  }
  if (typeName.endsWith(']'))
  {
    const int open = typeName.lastIndexOf('[');
    bool ok = false;
    size = open > 0 ? typeName.mid(open + 1, typeName.size() - open - 2).toInt(&ok) : 0;
    first = typeName.left(open);
    kind = ContainerKind::ArrayKind;
    return ok && size > 0 && size <= 4096 && !first.isEmpty();
  }
  if (!typeName.endsWith('>'))
  {
    return false;
  }
  struct Prefix
  {
    const char* text;
    ContainerKind kind;
  };
  for (const Prefix& prefix :
    { Prefix{ "QList<", ContainerKind::QListKind }, Prefix{ "QVector<", ContainerKind::QVectorKind },
      Prefix{ "std::vector<", ContainerKind::StdVectorKind }, Prefix{ "QMap<", ContainerKind::QMapKind },
      Prefix{ "QHash<", ContainerKind::QHashKind }, Prefix{ "std::map<", ContainerKind::StdMapKind } })
  {
    if (!typeName.startsWith(prefix.text))
    {
      continue;
    }
    const int start = static_cast<int>(qstrlen(prefix.text));
    const QByteArray inner = typeName.mid(start, typeName.size() - start - 1).trimmed();
    kind = prefix.kind;
    if (kind == ContainerKind::QMapKind || kind == ContainerKind::QHashKind || kind == ContainerKind::StdMapKind)
    {
      // The key is a plain name: the first comma outside angle brackets
      // ends it.
      int depth = 0;
      for (int i = 0; i < inner.size(); ++i)
      {
        const char c = inner.at(i);
        depth += c == '<' ? 1 : (c == '>' ? -1 : 0);
        if (c == ',' && depth == 0)
        {
          first = inner.left(i).trimmed();
          second = inner.mid(i + 1).trimmed();
          return !first.isEmpty() && !second.isEmpty();
        }
      }
      return false;
    }
    first = inner;
    return !first.isEmpty();
  }
  return false;
}

template <typename Key>
std::unique_ptr<PythonQtContainerType> makeMap(ContainerKind kind, const ItemType& key, const QByteArray& value)
{
  return withItemType(value,
    [&](auto valueSample, const ItemType& valueType) -> std::unique_ptr<PythonQtContainerType> {
      using Value = decltype(valueSample);
      switch (kind)
      {
        case ContainerKind::QMapKind: return std::make_unique<MapOf<QMap<Key, Value>, Key, Value>>(key, valueType);
        case ContainerKind::QHashKind: return std::make_unique<MapOf<QHash<Key, Value>, Key, Value>>(key, valueType);
        case ContainerKind::StdMapKind:
          return std::make_unique<MapOf<std::map<Key, Value>, Key, Value>>(key, valueType);
        default: return nullptr;
      }
    });
}

std::unique_ptr<PythonQtContainerType> makeContainer(const QByteArray& typeName)
{
  ContainerKind kind = ContainerKind::QListKind;
  QByteArray first;
  QByteArray second;
  int size = 0;
  if (!parseContainerType(typeName, kind, first, second, size))
  {
    return nullptr;
  }
  switch (kind)
  {
    case ContainerKind::QMapKind:
    case ContainerKind::QHashKind:
    case ContainerKind::StdMapKind:
      // Maps keyed by text or by integers, the keys of the interface's maps.
      if (oneOf(first, { "QString" }))
      {
        return makeMap<QString>(kind, ItemType{ "QString", QMetaType::QString }, second);
      }
      if (oneOf(first, { "int" }))
      {
        return makeMap<int>(kind, ItemType{ "int", QMetaType::Int }, second);
      }
      if (oneOf(first, { "qlonglong", "long long", "vtkIdType", "qint64" }))
      {
        return makeMap<qlonglong>(kind, ItemType{ "qlonglong", QMetaType::LongLong }, second);
      }
      return nullptr;
    default: break;
  }
  return withItemType(first, [&](auto sample, const ItemType& item) -> std::unique_ptr<PythonQtContainerType> {
    using Item = decltype(sample);
    switch (kind)
    {
      case ContainerKind::QListKind: return std::make_unique<SequenceOf<QList<Item>>>(item);
      case ContainerKind::QVectorKind: return std::make_unique<SequenceOf<QVector<Item>>>(item);
      case ContainerKind::StdVectorKind: return std::make_unique<SequenceOf<std::vector<Item>>>(item);
      case ContainerKind::ArrayKind: return std::make_unique<ArrayOf<Item>>(item, size);
      default: return nullptr;
    }
  });
}
} // namespace

//-----------------------------------------------------------------------------
PythonQtContainerType::~PythonQtContainerType() = default;

//-----------------------------------------------------------------------------
const PythonQtContainerType* PythonQtContainerType::find(const QByteArray& typeName)
{
  if (!typeName.endsWith('>') && !typeName.endsWith(']') && typeName != "QFileInfoList")
  {
    return nullptr;
  }
  static QMutex mutex;
  static QHash<QByteArray, std::shared_ptr<PythonQtContainerType>> types;
  QMutexLocker locker(&mutex);
  auto found = types.constFind(typeName);
  if (found != types.constEnd())
  {
    return found.value().get();
  }
  std::shared_ptr<PythonQtContainerType> type(makeContainer(typeName));
  types.insert(typeName, type);
  return type.get();
}
