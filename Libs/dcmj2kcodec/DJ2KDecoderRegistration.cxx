#include "DJ2KDecoderRegistration.h"

#include "DJ2KCodecParameter.h"
#include "DJ2KDecoder.h"
#include "DJ2KLosslessDecoder.h"

#include <openjpeg.h>

bool DJ2KDecoderRegistration::registered_ = false;
DJ2KCodecParameter* DJ2KDecoderRegistration::cp_ = nullptr;
DJ2KLosslessDecoder* DJ2KDecoderRegistration::losslessDecoder_ = nullptr;
DJ2KDecoder* DJ2KDecoderRegistration::decoder_ = nullptr;

void DJ2KDecoderRegistration::registerCodecs(J2K_UIDCreation uidCreation, J2K_PlanarConfiguration planarConfiguration,
  bool ignoreOffsetTable, bool ignoreInvalidBitstream)
{
  if (registered_)
  {
    return;
  }
  cp_ = new DJ2KCodecParameter(uidCreation, planarConfiguration, ignoreOffsetTable, ignoreInvalidBitstream);
  losslessDecoder_ = new DJ2KLosslessDecoder();
  (void)DcmCodecList::registerCodec(losslessDecoder_, nullptr, cp_);
  decoder_ = new DJ2KDecoder();
  (void)DcmCodecList::registerCodec(decoder_, nullptr, cp_);
  registered_ = true;
}

void DJ2KDecoderRegistration::cleanup()
{
  if (!registered_)
  {
    return;
  }
  (void)DcmCodecList::deregisterCodec(losslessDecoder_);
  (void)DcmCodecList::deregisterCodec(decoder_);
  delete losslessDecoder_;
  delete decoder_;
  delete cp_;
  registered_ = false;
}

OFString DJ2KDecoderRegistration::getLibraryVersionString()
{
  OFString version("OpenJPEG, Version ");
  version += opj_version();
  return version;
}
