/*
 * Holds the two JPEG 2000 encoders and their shared codec parameter in static members that start
 * out null, and passes them to common helpers that register or deregister them as a set.
 */
#include "DJ2KEncoderRegistration.h"

#include "DJ2KCodecCommon.h"
#include "DJ2KCodecParameter.h"
#include "DJ2KEncoder.h"
#include "DJ2KLosslessEncoder.h"

bool DJ2KEncoderRegistration::registered_ = false;
DJ2KCodecParameter* DJ2KEncoderRegistration::cp_ = nullptr;
DJ2KLosslessEncoder* DJ2KEncoderRegistration::losslessEncoder_ = nullptr;
DJ2KEncoder* DJ2KEncoderRegistration::encoder_ = nullptr;

void DJ2KEncoderRegistration::registerCodecs(bool createOffsetTable, unsigned fragmentSize, J2K_UIDCreation uidCreation,
  bool convertToSC)
{
  // The arguments are captured by reference, so the lambda is valid only for the duration of this
  // call.
  dcmj2k::registerCodecPair(registered_, cp_, losslessEncoder_, encoder_,
    [&]() { return new DJ2KCodecParameter(createOffsetTable, fragmentSize, uidCreation, convertToSC); });
}

void DJ2KEncoderRegistration::cleanup()
{
  dcmj2k::deregisterCodecPair(registered_, cp_, losslessEncoder_, encoder_);
}

OFString DJ2KEncoderRegistration::getLibraryVersionString()
{
  return dcmj2k::openJPEGVersionString();
}
