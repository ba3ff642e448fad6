/*
 * Carries one compression request, a lossless flag and a target ratio, as plain values that are
 * copied, cloned and compared. clone goes through the copy constructor, so a new field must be
 * added there and to the equality test.
 */
#include "DJ2KRepresentationParameter.h"

#include <typeinfo>

DJ2KRepresentationParameter::DJ2KRepresentationParameter(bool losslessProcessArg, double compressionRatioArg)
  : DcmRepresentationParameter()
  , losslessProcess(losslessProcessArg)
  , compressionRatio(compressionRatioArg)
{
}

DJ2KRepresentationParameter::DJ2KRepresentationParameter(const DJ2KRepresentationParameter& other)
  : DcmRepresentationParameter(other)
  , losslessProcess(other.losslessProcess)
  , compressionRatio(other.compressionRatio)
{
}

DJ2KRepresentationParameter::~DJ2KRepresentationParameter() = default;

DcmRepresentationParameter* DJ2KRepresentationParameter::clone() const
{
  return new DJ2KRepresentationParameter(*this);
}

const char* DJ2KRepresentationParameter::className() const
{
  return "DJ2KRepresentationParameter";
}

OFBool DJ2KRepresentationParameter::operator==(const DcmRepresentationParameter& arg) const
{
  // The exact class is compared first, which also makes the downcast below valid; a derived object
  // is unequal.
  if (typeid(arg) != typeid(DJ2KRepresentationParameter))
  {
    return OFFalse;
  }
  const DJ2KRepresentationParameter& other = static_cast<const DJ2KRepresentationParameter&>(arg);
  return losslessProcess == other.losslessProcess && compressionRatio == other.compressionRatio;
}
