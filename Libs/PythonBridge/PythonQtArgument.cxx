#include "PythonQtArgument.h"

void PythonQtArgument::setValue(const QVariant& value)
{
  this->ArgumentKind = Value;
  this->Variant = value;
}

void PythonQtArgument::setVariantValue(const QVariant& value)
{
  this->ArgumentKind = VariantValue;
  this->Variant = value;
}

void PythonQtArgument::setPointer(void* pointer)
{
  this->ArgumentKind = Pointer;
  this->Ptr = pointer;
}

void PythonQtArgument::setText(const QByteArray& text)
{
  this->ArgumentKind = Pointer;
  this->Variant = QVariant(text);
  // The variant's byte array shares its characters with every copy of this
  // argument, so the pointer stays valid while any of them lives.
  this->Ptr = const_cast<char*>(static_cast<const QByteArray*>(this->Variant.constData())->constData());
}

void PythonQtArgument::setStorage(std::shared_ptr<void> storage)
{
  this->ArgumentKind = Storage;
  this->Held = std::move(storage);
}

void* PythonQtArgument::data()
{
  switch (this->ArgumentKind)
  {
    case Value: return this->Variant.data();
    case VariantValue: return &this->Variant;
    case Pointer: return &this->Ptr;
    case Storage: return this->Held.get();
    case None: break;
  }
  return nullptr;
}
