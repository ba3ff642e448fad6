/*
 * Supplies the lossless-only transfer syntax and a true lossless flag; all other behaviour is
 * inherited from DJ2KDecoderBase.
 */
#include "DJ2KLosslessDecoder.h"

DJ2KLosslessDecoder::DJ2KLosslessDecoder() = default;

DJ2KLosslessDecoder::~DJ2KLosslessDecoder() = default;

E_TransferSyntax DJ2KLosslessDecoder::supportedTransferSyntax() const
{
  return EXS_JPEG2000LosslessOnly;
}

OFBool DJ2KLosslessDecoder::isLosslessProcess() const
{
  return OFTrue;
}
