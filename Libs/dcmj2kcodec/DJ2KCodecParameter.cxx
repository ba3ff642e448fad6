/*
 * Builds and copies the settings that a codec finds again through its codec parameter. Each of the
 * two main constructors takes one direction's settings and gives the other direction's fields
 * fixed values, so no field is left unset.
 */
#include "DJ2KCodecParameter.h"

DJ2KCodecParameter::DJ2KCodecParameter(J2K_UIDCreation uidCreationArg, J2K_PlanarConfiguration planarConfigurationArg,
  bool ignoreOffsetTableArg, bool ignoreInvalidBitstreamArg)
  : DcmCodecParameter()
  , uidCreation(uidCreationArg)
  , planarConfiguration(planarConfigurationArg)
  , ignoreOffsetTable(ignoreOffsetTableArg)
  , ignoreInvalidBitstream(ignoreInvalidBitstreamArg)
  , createOffsetTable(true)
  , fragmentSize(0)
  , convertToSC(false)
{
}

DJ2KCodecParameter::DJ2KCodecParameter(bool createOffsetTableArg, unsigned fragmentSizeArg,
  J2K_UIDCreation uidCreationArg, bool convertToSCArg)
  : DcmCodecParameter()
  , uidCreation(uidCreationArg)
  , planarConfiguration(J2K_PlanarConfigurationKeep)
  , ignoreOffsetTable(false)
  , ignoreInvalidBitstream(false)
  , createOffsetTable(createOffsetTableArg)
  , fragmentSize(fragmentSizeArg)
  , convertToSC(convertToSCArg)
{
}

// Copies field by field, and clone() relies on it: a field added to the class must be added here
// too, or clones would carry an unset value.
DJ2KCodecParameter::DJ2KCodecParameter(const DJ2KCodecParameter& other)
  : DcmCodecParameter(other)
  , uidCreation(other.uidCreation)
  , planarConfiguration(other.planarConfiguration)
  , ignoreOffsetTable(other.ignoreOffsetTable)
  , ignoreInvalidBitstream(other.ignoreInvalidBitstream)
  , createOffsetTable(other.createOffsetTable)
  , fragmentSize(other.fragmentSize)
  , convertToSC(other.convertToSC)
{
}

DJ2KCodecParameter::~DJ2KCodecParameter() = default;

DcmCodecParameter* DJ2KCodecParameter::clone() const
{
  return new DJ2KCodecParameter(*this);
}

const char* DJ2KCodecParameter::className() const
{
  return "DJ2KCodecParameter";
}
