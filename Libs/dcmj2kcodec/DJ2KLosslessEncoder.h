#ifndef DJ2KLosslessEncoder_h
#define DJ2KLosslessEncoder_h

#include "DJ2KEncoderBase.h"

/// Encoder for the lossless-only JPEG 2000 transfer syntax: always reversible, whatever the representation parameter asks.
class DCMJ2KCODEC_EXPORT DJ2KLosslessEncoder : public DJ2KEncoderBase
{
public:
  DJ2KLosslessEncoder();
  ~DJ2KLosslessEncoder() override;

  E_TransferSyntax supportedTransferSyntax() const override;
};

#endif
