#ifndef DJ2KFrameDecompression_h
#define DJ2KFrameDecompression_h

// Decompression of one joined JPEG 2000 frame held in memory. Used by the
// decoder's frame worker; declared here so that the stream callbacks and the
// sample packing can be tested on their own. Not part of the codec's public
// interface.

#include "dcmj2kcodecExport.h"

#include "dcmtk/config/osconfig.h"
#include "dcmtk/ofstd/ofcond.h"

#include <cstddef>
#include <cstdint>

namespace dcmj2k
{

/// Read position over compressed bytes that OpenJPEG's input stream reads
/// from. Does not own the bytes.
struct J2KMemorySource
{
  const Uint8* data;
  size_t size;
  size_t offset;
};

/// Copies up to n bytes; (size_t)-1 at the end of the data.
DCMJ2KCODEC_EXPORT size_t opj_memory_stream_read(void* dst, size_t n, void* source);
/// Moves to an absolute position within 0 ... size.
DCMJ2KCODEC_EXPORT int opj_memory_stream_seek(int64_t position, void* source);
/// Moves forward, stopping at the end; -1 for a negative count.
DCMJ2KCODEC_EXPORT int64_t opj_memory_stream_skip(int64_t n, void* source);
/// The source lives on the caller's stack: nothing to free.
DCMJ2KCODEC_EXPORT void opj_memory_stream_free(void* source);

/// OpenJPEG's messages, routed into the codec's logger.
DCMJ2KCODEC_EXPORT void opj_error_callback(const char* msg, void* clientData);
DCMJ2KCODEC_EXPORT void opj_warning_callback(const char* msg, void* clientData);
DCMJ2KCODEC_EXPORT void opj_info_callback(const char* msg, void* clientData);

/// Decompresses one JPEG 2000 codestream or JP2 file into interleaved
/// samples of bytesPerSample bytes (1, or 2 in host byte order), checking the
/// decoded geometry against columns, rows and samplesPerPixel first. The
/// buffer is written only when every check has passed.
DCMJ2KCODEC_EXPORT OFCondition decodeJPEG2000(const Uint8* j2kData, size_t j2kSize, void* buffer, Uint32 bufSize,
  Uint16 columns, Uint16 rows, Uint16 samplesPerPixel, Uint16 bytesPerSample, Uint16 pixelRepresentation);

/// Packs n samples of one decoded component (32-bit, precision prec, signed
/// when isSigned) into every stride-th sample of out, converted and clamped
/// for the output's size and PixelRepresentation. Exposed for testing.
DCMJ2KCODEC_EXPORT void packComponent(const int32_t* in, size_t n, unsigned prec, bool isSigned, void* out,
  size_t stride, Uint16 bytesPerSample, Uint16 pixelRepresentation);

} // namespace dcmj2k

#endif
