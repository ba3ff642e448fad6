#ifndef DJ2KDecoderRegistration_h
#define DJ2KDecoderRegistration_h

#include "DJ2KCodecTypes.h"
#include "dcmj2kcodecExport.h"

#include "dcmtk/config/osconfig.h"
#include "dcmtk/ofstd/ofstring.h"

class DJ2KCodecParameter;
class DJ2KDecoder;
class DJ2KLosslessDecoder;

/// Registers the two JPEG 2000 decoders with the DICOM toolkit's codec list.
/// Call registerCodecs once before the first dataset in a JPEG 2000 transfer
/// syntax is decoded and cleanup once after the last, from one thread while
/// no codec is in use.
class DCMJ2KCODEC_EXPORT DJ2KDecoderRegistration
{
public:
  /// Registers the lossless-only and the lossy-capable decoder with one
  /// codec parameter made of the arguments. Does nothing when registered.
  static void registerCodecs(J2K_UIDCreation uidCreation = J2K_UIDCreationDefault,
    J2K_PlanarConfiguration planarConfiguration = J2K_PlanarConfigurationKeep, bool ignoreOffsetTable = false,
    bool ignoreInvalidBitstream = false);

  /// Removes the decoders from the codec list and deletes them. Does nothing
  /// when not registered.
  static void cleanup();

  /// "OpenJPEG, Version " followed by OpenJPEG's version text.
  static OFString getLibraryVersionString();

private:
  DJ2KDecoderRegistration() = delete;

  static bool registered_;
  static DJ2KCodecParameter* cp_;
  static DJ2KLosslessDecoder* losslessDecoder_;
  static DJ2KDecoder* decoder_;
};

#endif
