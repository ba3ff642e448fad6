#ifndef DJ2KDecoderBase_h
#define DJ2KDecoderBase_h

#include "dcmj2kcodecExport.h"

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dccodec.h"
#include "dcmtk/ofstd/ofstring.h"

class DJ2KCodecParameter;

/// Decompresses encapsulated JPEG 2000 pixel data: all frames of an image
/// (decode) or one frame on request (decodeFrame). The concrete decoders only
/// name their transfer syntax and whether their process is lossless.
/// Holds no state: any number of calls may run at the same time.
class DCMJ2KCODEC_EXPORT DJ2KDecoderBase : public DcmCodec
{
public:
  DJ2KDecoderBase();
  ~DJ2KDecoderBase() override;

  /// Decodes every frame into uncompressedPixelData. objStack holds the pixel
  /// data element on top and the dataset or item that holds it below.
  OFCondition decode(const DcmRepresentationParameter* fromRepParam, DcmPixelSequence* pixSeq,
    DcmPolymorphOBOW& uncompressedPixelData, const DcmCodecParameter* cp, const DcmStack& objStack,
    OFBool& removeOldRep) const override;

  /// Decodes frame frameNo (from 0) into buffer. startFragment is the index
  /// of the frame's first item, or 0 when unknown; on return it indexes the
  /// item after the frame's last fragment.
  OFCondition decodeFrame(const DcmRepresentationParameter* fromParam, DcmPixelSequence* fromPixSeq,
    const DcmCodecParameter* cp, DcmItem* dataset, Uint32 frameNo, Uint32& startFragment, void* buffer, Uint32 bufSize,
    OFString& decompressedColorModel) const override;

  /// Not supported by a decoder: EC_IllegalCall.
  OFCondition encode(const Uint16* pixelData, const Uint32 length, const DcmRepresentationParameter* toRepParam,
    DcmPixelSequence*& pixSeq, const DcmCodecParameter* cp, DcmStack& objStack, OFBool& removeOldRep) const override;

  /// Not supported by a decoder: EC_IllegalCall.
  OFCondition encode(const E_TransferSyntax fromRepType, const DcmRepresentationParameter* fromRepParam,
    DcmPixelSequence* fromPixSeq, const DcmRepresentationParameter* toRepParam, DcmPixelSequence*& toPixSeq,
    const DcmCodecParameter* cp, DcmStack& objStack, OFBool& removeOldRep) const override;

  /// True from the decoder's own transfer syntax to a native (not
  /// encapsulated) one.
  OFBool canChangeCoding(const E_TransferSyntax oldRepType, const E_TransferSyntax newRepType) const override;

  /// BitsAllocated of the decoded pixel data: 8 for 2 ... 8 bits stored,
  /// 16 for 9 ... 16, otherwise 0.
  virtual Uint16 decodedBitsAllocated(Uint16 bitsAllocated, Uint16 bitsStored) const;

  /// The dataset's own PhotometricInterpretation.
  OFCondition determineDecompressedColorModel(const DcmRepresentationParameter* fromParam, DcmPixelSequence* fromPixSeq,
    const DcmCodecParameter* cp, DcmItem* dataset, OFString& decompressedColorModel) const override;

  virtual E_TransferSyntax supportedTransferSyntax() const = 0;
  virtual OFBool isLosslessProcess() const = 0;

  /// The frame worker shared by decode and decodeFrame: finds, joins and
  /// decompresses the fragments of one frame and produces its planar
  /// configuration.
  static OFCondition decodeFrame(DcmPixelSequence* fromPixSeq, const DJ2KCodecParameter* cp, DcmItem* dataset,
    Uint32 frameNo, Uint32& startFragment, void* buffer, Uint32 bufSize, Sint32 imageFrames, Uint16 imageColumns,
    Uint16 imageRows, Uint16 imageSamplesPerPixel, Uint16 bytesPerSample);

  /// Number of fragments of frame currentFrame that starts at item startItem,
  /// 0 when it cannot be told.
  static Uint32 computeNumberOfFragments(Sint32 numberOfFrames, Uint32 currentFrame, Uint32 startItem,
    OFBool ignoreOffsetTable, DcmPixelSequence* pixSeq);

  /// 1 (colour-by-plane) for hardcopy colour images and YBR_FULL ultrasound
  /// images, otherwise 0.
  static Uint16 determinePlanarConfiguration(const OFString& sopClassUID, const OFString& photometricInterpretation);

  /// Rearrange a three-sample frame in place, colour-by-pixel to colour-by-plane.
  static OFCondition createPlanarConfiguration1Byte(Uint8* imageFrame, Uint16 columns, Uint16 rows);
  static OFCondition createPlanarConfiguration1Word(Uint16* imageFrame, Uint16 columns, Uint16 rows);
  /// Rearrange a three-sample frame in place, colour-by-plane to colour-by-pixel.
  static OFCondition createPlanarConfiguration0Byte(Uint8* imageFrame, Uint16 columns, Uint16 rows);
  static OFCondition createPlanarConfiguration0Word(Uint16* imageFrame, Uint16 columns, Uint16 rows);

  /// True for data that begin with a codestream's start marker or a JP2 signature.
  static OFBool isJPEG2000StartOfCodestream(Uint8* data, Uint32 length);
};

#endif
