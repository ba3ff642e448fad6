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

void* PythonQtArgument::data()
{
  switch (this->ArgumentKind)
  {
    case Value:
      return this->Variant.data();
    case VariantValue:
      return &this->Variant;
    case Pointer:
      return &this->Ptr;
    case None:
      break;
  }
  return nullptr;
}
