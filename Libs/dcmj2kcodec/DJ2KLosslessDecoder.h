/*
 * Specialises the shared JPEG 2000 decoder base through two overrides that fix its transfer syntax
 * and its lossless flag.
 */
#ifndef DJ2KLosslessDecoder_h
#define DJ2KLosslessDecoder_h

#include "DJ2KDecoderBase.h"

/// Decoder for the lossless-only JPEG 2000 transfer syntax.
class DCMJ2KCODEC_EXPORT DJ2KLosslessDecoder : public DJ2KDecoderBase
{
public:
  DJ2KLosslessDecoder();
  ~DJ2KLosslessDecoder() override;

  E_TransferSyntax supportedTransferSyntax() const override;
  OFBool isLosslessProcess() const override;
};

#endif
