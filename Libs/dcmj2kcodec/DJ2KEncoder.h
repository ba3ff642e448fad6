#ifndef DJ2KEncoder_h
#define DJ2KEncoder_h

#include "DJ2KEncoderBase.h"

/// Encoder for the JPEG 2000 transfer syntax: reversible or irreversible as the representation parameter asks.
class DCMJ2KCODEC_EXPORT DJ2KEncoder : public DJ2KEncoderBase
{
public:
  DJ2KEncoder();
  ~DJ2KEncoder() override;

  E_TransferSyntax supportedTransferSyntax() const override;
};

#endif
