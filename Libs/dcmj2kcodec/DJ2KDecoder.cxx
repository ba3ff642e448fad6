/*
 * Selects EXS_JPEG2000 for the shared decoder and reports a process that isn't lossless.
 */
#include "DJ2KDecoder.h"

DJ2KDecoder::DJ2KDecoder() = default;

DJ2KDecoder::~DJ2KDecoder() = default;

E_TransferSyntax DJ2KDecoder::supportedTransferSyntax() const
{
  return EXS_JPEG2000;
}

OFBool DJ2KDecoder::isLosslessProcess() const
{
  return OFFalse;
}
