#ifndef PythonQtArgument_h
#define PythonQtArgument_h

#include "PythonBridgeExport.h"
#include "PythonQtObjectPtr.h"

#include <QVariant>

#include <memory>

/// Storage for one argument or return value of a meta-object call: either a
/// value of a registered type (held in a QVariant), a QVariant passed as
/// such, a raw pointer of a class the meta-type system does not know, or a
/// value held in storage of its own C++ type (the lists of
/// PythonQtContainerType).
class PYTHONBRIDGE_EXPORT PythonQtArgument
{
public:
  enum Kind
  {
    None,
    Value,
    VariantValue,
    Pointer,
    Storage
  };

  void setValue(const QVariant& value);
  void setVariantValue(const QVariant& value);
  void setPointer(void* pointer);
  /// A C string argument: the argument keeps \a text and passes a pointer to
  /// its characters (followed by a terminating null).
  void setText(const QByteArray& text);
  /// A value held in \a storage, whose address the call gets; copies of the
  /// argument share it.
  void setStorage(std::shared_ptr<void> storage);
  /// The Python object a returned value is held in, handed on as the value
  /// (Qt's value types that only PyQt5 knows).
  void setOwner(const PythonQtObjectPtr& owner) { this->Owner = owner; }
  const PythonQtObjectPtr& owner() const { return this->Owner; }

  Kind kind() const { return this->ArgumentKind; }
  const QVariant& variant() const { return this->Variant; }
  void* pointer() const { return this->Ptr; }

  /// Address to put in the meta-call argument vector.
  void* data();

private:
  Kind ArgumentKind = None;
  QVariant Variant;
  void* Ptr = nullptr;
  std::shared_ptr<void> Held;
  PythonQtObjectPtr Owner;
};

#endif
