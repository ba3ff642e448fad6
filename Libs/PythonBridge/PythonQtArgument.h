#ifndef PythonQtArgument_h
#define PythonQtArgument_h

#include "PythonBridgeExport.h"

#include <QVariant>

/// Storage for one argument or return value of a meta-object call: either a
/// value of a registered type (held in a QVariant), a QVariant passed as
/// such, or a raw pointer of a class the meta-type system does not know.
class PYTHONBRIDGE_EXPORT PythonQtArgument
{
public:
  enum Kind
  {
    None,
    Value,
    VariantValue,
    Pointer
  };

  void setValue(const QVariant& value);
  void setVariantValue(const QVariant& value);
  void setPointer(void* pointer);
  /// A C string argument: the argument keeps \a text and passes a pointer to
  /// its characters (followed by a terminating null).
  void setText(const QByteArray& text);

  Kind kind() const { return this->ArgumentKind; }
  const QVariant& variant() const { return this->Variant; }
  void* pointer() const { return this->Ptr; }

  /// Address to put in the meta-call argument vector.
  void* data();

private:
  Kind ArgumentKind = None;
  QVariant Variant;
  void* Ptr = nullptr;
};

#endif
