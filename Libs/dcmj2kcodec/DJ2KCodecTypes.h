#ifndef DJ2KCodecTypes_h
#define DJ2KCodecTypes_h

#include "dcmtk/config/osconfig.h"
#include "dcmtk/ofstd/oftypes.h"

#include <cstring>

/// When the codecs give a dataset a new SOP Instance UID.
enum J2K_UIDCreation
{
  /// decoders keep the UID, encoders make a new one after lossy compression only
  J2K_UIDCreationDefault = 0,
  /// a new UID after decompression and after lossless or lossy compression
  J2K_UIDCreationAlways = 1,
  /// never a new UID, not even after lossy compression
  J2K_UIDCreationNever = 2
};

/// Planar configuration of decompressed images with two or more samples per pixel.
enum J2K_PlanarConfiguration
{
  /// the dataset's PlanarConfiguration when it is 0 or 1, otherwise the automatic rule
  J2K_PlanarConfigurationKeep = 0,
  /// always the automatic rule (by SOP Class and photometric interpretation)
  J2K_PlanarConfigurationAuto = 1,
  /// colour-by-pixel (PlanarConfiguration 0)
  J2K_PlanarConfigurationColorByPixel = 2,
  /// colour-by-plane (PlanarConfiguration 1)
  J2K_PlanarConfigurationColorByPlane = 3
};

/// Start-of-codestream marker that opens a bare JPEG 2000 codestream.
static const Uint8 J2K_SOC_MARKER[2] = { 0xFF, 0x4F };

/// Signature box that opens a JP2 file.
static const Uint8 JP2_SIGNATURE[12] = { 0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A };

/// True when the bytes begin with the start-of-codestream marker.
inline bool DJ2KStartsWithCodestreamMarker(const Uint8* data, size_t length)
{
  return data && length >= sizeof(J2K_SOC_MARKER) && std::memcmp(data, J2K_SOC_MARKER, sizeof(J2K_SOC_MARKER)) == 0;
}

/// True when the bytes begin with the JP2 signature box.
inline bool DJ2KStartsWithJP2Signature(const Uint8* data, size_t length)
{
  return data && length >= sizeof(JP2_SIGNATURE) && std::memcmp(data, JP2_SIGNATURE, sizeof(JP2_SIGNATURE)) == 0;
}

#endif
