/*
 * Fixes the encoder to the lossless-only transfer syntax; coding itself is inherited.
 */
#include "DJ2KLosslessEncoder.h"

DJ2KLosslessEncoder::DJ2KLosslessEncoder() = default;

DJ2KLosslessEncoder::~DJ2KLosslessEncoder() = default;

E_TransferSyntax DJ2KLosslessEncoder::supportedTransferSyntax() const
{
  return EXS_JPEG2000LosslessOnly;
}
