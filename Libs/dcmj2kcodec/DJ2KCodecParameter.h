#ifndef DJ2KCodecParameter_h
#define DJ2KCodecParameter_h

#include "DJ2KCodecTypes.h"
#include "dcmj2kcodecExport.h"

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dccodec.h"

/// Configuration shared by the JPEG 2000 codecs of one registration.
/// The codecs read the fields directly; they never change after registration.
class DCMJ2KCODEC_EXPORT DJ2KCodecParameter : public DcmCodecParameter
{
public:
  /// Decoder form: createOffsetTable true, fragmentSize 0, convertToSC false.
  DJ2KCodecParameter(J2K_UIDCreation uidCreation, J2K_PlanarConfiguration planarConfiguration, bool ignoreOffsetTable,
    bool ignoreInvalidBitstream);

  /// Encoder form: planarConfiguration Keep, ignoreOffsetTable and
  /// ignoreInvalidBitstream false. fragmentSize is multiplied by 1024
  /// before it reaches the pixel sequence, which counts in KiB: it limits
  /// fragments to that many MiB (0: one fragment per frame).
  DJ2KCodecParameter(bool createOffsetTable, unsigned fragmentSize, J2K_UIDCreation uidCreation, bool convertToSC);

  DJ2KCodecParameter(const DJ2KCodecParameter& other);

  ~DJ2KCodecParameter() override;

  /// A new copy, owned by the caller.
  DcmCodecParameter* clone() const override;

  /// "DJ2KCodecParameter".
  const char* className() const override;

  J2K_UIDCreation uidCreation;
  J2K_PlanarConfiguration planarConfiguration;
  bool ignoreOffsetTable;
  bool ignoreInvalidBitstream;
  bool createOffsetTable;
  Uint32 fragmentSize;
  bool convertToSC;

private:
  DJ2KCodecParameter& operator=(const DJ2KCodecParameter&) = delete;
};

#endif
