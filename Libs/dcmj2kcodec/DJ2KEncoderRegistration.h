#ifndef DJ2KEncoderRegistration_h
#define DJ2KEncoderRegistration_h

#include "DJ2KCodecTypes.h"
#include "dcmj2kcodecExport.h"

#include "dcmtk/config/osconfig.h"
#include "dcmtk/ofstd/ofstring.h"

class DJ2KCodecParameter;
class DJ2KEncoder;
class DJ2KLosslessEncoder;

/// Registers the two JPEG 2000 encoders with the DICOM toolkit's codec list.
/// Call registerCodecs once before the first dataset is compressed to a JPEG
/// 2000 transfer syntax and cleanup once after the last, from one thread
/// while no codec is in use.
class DCMJ2KCODEC_EXPORT DJ2KEncoderRegistration
{
public:
  /// Registers the lossless-only and the lossy-capable encoder with one codec
  /// parameter made of the arguments. fragmentSize limits fragments to that
  /// many MiB; 0 puts each frame in one fragment. Does nothing when
  /// registered.
  static void registerCodecs(bool createOffsetTable = true, unsigned fragmentSize = 0,
    J2K_UIDCreation uidCreation = J2K_UIDCreationDefault, bool convertToSC = false);

  /// Removes the encoders from the codec list and deletes them. Does nothing
  /// when not registered.
  static void cleanup();

  /// "OpenJPEG, Version " followed by OpenJPEG's version text.
  static OFString getLibraryVersionString();

private:
  DJ2KEncoderRegistration() = delete;

  static bool registered_;
  static DJ2KCodecParameter* cp_;
  static DJ2KLosslessEncoder* losslessEncoder_;
  static DJ2KEncoder* encoder_;
};

#endif
