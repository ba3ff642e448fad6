#ifndef vtkToolkitBridgeJPEG2000TileCount_h
#define vtkToolkitBridgeJPEG2000TileCount_h

#include "vtkToolkitBridgeExport.h"

#include <cstddef>
#include <cstdint>

/// Counts the tiles that the image size and tile size of a JPEG 2000
/// codestream's SIZ segment make (\a expected) and the distinct tiles its
/// tile-parts carry (\a present). \a data is a bare codestream (it starts
/// with SOC) or a JP2 file (whose "jp2c" box holds the codestream).
///
/// A decoder given a codestream whose tile size was rewritten (1x1 tiles,
/// where one tile holds the image) decodes a frame of other pixels, the
/// missing tiles left empty, and reports success: a frame with \a present
/// below \a expected is to be refused before it is decoded. Returns false
/// when the markers cannot be walked (the decoder then judges the stream).
VTKTOOLKITBRIDGE_EXPORT bool vtkToolkitBridgeCountJPEG2000Tiles(const unsigned char* data, size_t size,
  uint64_t& expected, uint64_t& present);

#endif
