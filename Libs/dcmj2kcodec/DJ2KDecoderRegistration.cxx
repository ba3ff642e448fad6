/*
 * Keeps the two JPEG 2000 decoders and the one codec parameter they share in static members, and
 * passes these to common helpers that register or deregister them as a set.
 */
#include "DJ2KDecoderRegistration.h"

#include "DJ2KCodecCommon.h"
#include "DJ2KCodecParameter.h"
#include "DJ2KDecoder.h"
#include "DJ2KLosslessDecoder.h"

bool DJ2KDecoderRegistration::registered_ = false;
DJ2KCodecParameter* DJ2KDecoderRegistration::cp_ = nullptr;
DJ2KLosslessDecoder* DJ2KDecoderRegistration::losslessDecoder_ = nullptr;
DJ2KDecoder* DJ2KDecoderRegistration::decoder_ = nullptr;

void DJ2KDecoderRegistration::registerCodecs(J2K_UIDCreation uidCreation, J2K_PlanarConfiguration planarConfiguration,
  bool ignoreOffsetTable, bool ignoreInvalidBitstream)
{
  // The parameter is made inside the lambda, so it comes into being only if the helper calls for
  // it.
  dcmj2k::registerCodecPair(registered_, cp_, losslessDecoder_, decoder_, [&]() {
    return new DJ2KCodecParameter(uidCreation, planarConfiguration, ignoreOffsetTable, ignoreInvalidBitstream);
  });
}

void DJ2KDecoderRegistration::cleanup()
{
  dcmj2k::deregisterCodecPair(registered_, cp_, losslessDecoder_, decoder_);
}

OFString DJ2KDecoderRegistration::getLibraryVersionString()
{
  return dcmj2k::openJPEGVersionString();
}
