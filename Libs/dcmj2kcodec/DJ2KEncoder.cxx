/*
 * Names general JPEG 2000 as target syntax, which leaves lossy compression open.
 */
#include "DJ2KEncoder.h"

DJ2KEncoder::DJ2KEncoder() = default;

DJ2KEncoder::~DJ2KEncoder() = default;

E_TransferSyntax DJ2KEncoder::supportedTransferSyntax() const
{
  return EXS_JPEG2000;
}
