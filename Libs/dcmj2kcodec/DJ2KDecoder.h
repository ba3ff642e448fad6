#ifndef DJ2KDecoder_h
#define DJ2KDecoder_h

#include "DJ2KDecoderBase.h"

/// Decoder for the JPEG 2000 transfer syntax (lossless or lossy).
class DCMJ2KCODEC_EXPORT DJ2KDecoder : public DJ2KDecoderBase
{
public:
  DJ2KDecoder();
  ~DJ2KDecoder() override;

  E_TransferSyntax supportedTransferSyntax() const override;
  OFBool isLosslessProcess() const override;
};

#endif
