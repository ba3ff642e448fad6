#include "DJ2KEncoderRegistration.h"

#include "DJ2KCodecParameter.h"
#include "DJ2KEncoder.h"
#include "DJ2KLosslessEncoder.h"

#include <openjpeg.h>

bool DJ2KEncoderRegistration::registered_ = false;
DJ2KCodecParameter* DJ2KEncoderRegistration::cp_ = nullptr;
DJ2KLosslessEncoder* DJ2KEncoderRegistration::losslessEncoder_ = nullptr;
DJ2KEncoder* DJ2KEncoderRegistration::encoder_ = nullptr;

void DJ2KEncoderRegistration::registerCodecs(bool createOffsetTable, unsigned fragmentSize, J2K_UIDCreation uidCreation,
  bool convertToSC)
{
  if (registered_)
  {
    return;
  }
  cp_ = new DJ2KCodecParameter(createOffsetTable, fragmentSize, uidCreation, convertToSC);
  losslessEncoder_ = new DJ2KLosslessEncoder();
  (void)DcmCodecList::registerCodec(losslessEncoder_, nullptr, cp_);
  encoder_ = new DJ2KEncoder();
  (void)DcmCodecList::registerCodec(encoder_, nullptr, cp_);
  registered_ = true;
}

void DJ2KEncoderRegistration::cleanup()
{
  if (!registered_)
  {
    return;
  }
  (void)DcmCodecList::deregisterCodec(losslessEncoder_);
  (void)DcmCodecList::deregisterCodec(encoder_);
  delete losslessEncoder_;
  delete encoder_;
  delete cp_;
  registered_ = false;
}

OFString DJ2KEncoderRegistration::getLibraryVersionString()
{
  OFString version("OpenJPEG, Version ");
  version += opj_version();
  return version;
}
