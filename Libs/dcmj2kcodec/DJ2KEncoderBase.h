#ifndef DJ2KEncoderBase_h
#define DJ2KEncoderBase_h

#include "dcmj2kcodecExport.h"

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dccodec.h"
#include "dcmtk/ofstd/ofstring.h"

#include <cstddef>

/// Compresses uncompressed pixel data into an encapsulated JPEG 2000 pixel
/// sequence, one bare codestream per frame. The concrete encoders only name
/// their transfer syntax. Holds no state: any number of calls may run at the
/// same time.
class DCMJ2KCODEC_EXPORT DJ2KEncoderBase : public DcmCodec
{
public:
  DJ2KEncoderBase();
  ~DJ2KEncoderBase() override;

  /// Not supported by an encoder: EC_IllegalCall.
  OFCondition decode(const DcmRepresentationParameter* fromRepParam, DcmPixelSequence* pixSeq,
    DcmPolymorphOBOW& uncompressedPixelData, const DcmCodecParameter* cp, const DcmStack& objStack,
    OFBool& removeOldRep) const override;

  /// Not supported by an encoder: EC_IllegalCall.
  OFCondition decodeFrame(const DcmRepresentationParameter* fromParam, DcmPixelSequence* fromPixSeq,
    const DcmCodecParameter* cp, DcmItem* dataset, Uint32 frameNo, Uint32& startFragment, void* buffer, Uint32 bufSize,
    OFString& decompressedColorModel) const override;

  /// Compresses the length bytes of uncompressed frames in pixelData; on
  /// success pixSeq receives the new pixel sequence, owned by the caller.
  OFCondition encode(const Uint16* pixelData, const Uint32 length, const DcmRepresentationParameter* toRepParam,
    DcmPixelSequence*& pixSeq, const DcmCodecParameter* cp, DcmStack& objStack, OFBool& removeOldRep) const override;

  /// Transcoding between compressed forms is not supported: EC_IllegalCall.
  OFCondition encode(const E_TransferSyntax fromRepType, const DcmRepresentationParameter* fromRepParam,
    DcmPixelSequence* fromPixSeq, const DcmRepresentationParameter* toRepParam, DcmPixelSequence*& toPixSeq,
    const DcmCodecParameter* cp, DcmStack& objStack, OFBool& removeOldRep) const override;

  /// True from a transfer syntax with uncompressed pixel data to the
  /// encoder's own.
  OFBool canChangeCoding(const E_TransferSyntax oldRepType, const E_TransferSyntax newRepType) const override;

  /// An encoder decodes nothing: 0.
  virtual Uint16 decodedBitsAllocated(Uint16 bitsAllocated, Uint16 bitsStored) const;

  /// Not supported by an encoder: EC_IllegalCall.
  OFCondition determineDecompressedColorModel(const DcmRepresentationParameter* fromParam, DcmPixelSequence* fromPixSeq,
    const DcmCodecParameter* cp, DcmItem* dataset, OFString& decompressedColorModel) const override;

  virtual E_TransferSyntax supportedTransferSyntax() const = 0;

  /// Compresses one frame into a bare codestream. On success compressedData
  /// is a new[] buffer of compressedLength bytes (the caller delete[]s it),
  /// or null with length 0 when nothing was produced.
  static OFCondition encodeFrame(const Uint8* framePointer, Uint32 columns, Uint32 rows, Uint32 samplesPerPixel,
    Uint32 bitsAllocated, Uint32 bitsStored, bool isSigned, bool planarConfiguration1, bool lossless,
    double compressionRatio, Uint8*& compressedData, size_t& compressedLength);
};

#endif
