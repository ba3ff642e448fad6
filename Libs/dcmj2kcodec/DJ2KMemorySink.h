#ifndef DJ2KMemorySink_h
#define DJ2KMemorySink_h

// The growing memory buffer that OpenJPEG's output stream writes a
// compressed frame into. Used by the encoder; declared here so that it can
// be tested on its own. Not part of the codec's public interface.

#include "dcmj2kcodecExport.h"

#include "dcmtk/config/osconfig.h"
#include "dcmtk/ofstd/oftypes.h"

#include <cstddef>
#include <cstdint>

namespace dcmj2k
{

/// The first allocation of a sink; later ones double it.
const size_t J2KMemorySinkInitialCapacity = 1048576;

/// Codestream bytes written so far. size is the highest position written
/// (the codestream length) and never exceeds capacity; bytes between writes
/// that a skip or seek jumped over read as zero.
struct J2KMemorySink
{
  Uint8* data;
  size_t size;
  size_t capacity;
  size_t position;
};

/// Writes n bytes at the current position, growing the buffer from 1 MiB by
/// doubling; (size_t)-1 when memory runs out (the sink is then unchanged).
DCMJ2KCODEC_EXPORT size_t j2k_mem_write(void* src, size_t n, void* sink);
/// Moves the position by n, growing the buffer to cover it; -1 on failure.
DCMJ2KCODEC_EXPORT int64_t j2k_mem_skip(int64_t n, void* sink);
/// Moves the position to p (not negative).
DCMJ2KCODEC_EXPORT int j2k_mem_seek(int64_t p, void* sink);
/// Frees the buffer.
DCMJ2KCODEC_EXPORT void j2k_mem_free(void* sink);

} // namespace dcmj2k

#endif
