/*
 * Decompresses one complete JPEG 2000 frame from memory into a caller's buffer of 8- or 16-bit
 * samples, interleaved by pixel. decodeJPEG2000 picks the format from the first bytes, opens an
 * OpenJPEG decoder on a J2KMemorySource and compares the header with the expected image before
 * decoding any samples. OpenJPEG fetches its input through the read, seek and skip callbacks,
 * which share the source's offset. The decoded 32-bit components then pass one at a time through
 * packComponent, which fits them to the wanted sign and width. The buffer is not written before
 * all checks have passed.
 */
#include "DJ2KFrameDecompression.h"

#include "DJ2KCodecTypes.h"
#include "DJ2KConditions.h"

#include <vtkToolkitBridgeJPEG2000TileCount.h>

#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace dcmj2k
{

// Hands out at most the bytes that are left. With 10 bytes and the offset at 8, a request for 4
// returns 2, and the next one returns -1, OpenJPEG's sign for the end of the stream.
size_t opj_memory_stream_read(void* dst, size_t n, void* source)
{
  J2KMemorySource* src = static_cast<J2KMemorySource*>(source);
  if (src->offset >= src->size)
  {
    return static_cast<size_t>(-1);
  }
  const size_t count = std::min(n, src->size - src->offset);
  if (count > 0)
  {
    std::memcpy(dst, src->data + src->offset, count);
    src->offset += count;
  }
  return count;
}

// A position equal to the size is accepted; the next read then reports the end. A refused seek
// leaves the offset unchanged.
int opj_memory_stream_seek(int64_t position, void* source)
{
  J2KMemorySource* src = static_cast<J2KMemorySource*>(source);
  if (position < 0 || static_cast<uint64_t>(position) > src->size)
  {
    return OPJ_FALSE;
  }
  src->offset = static_cast<size_t>(position);
  return OPJ_TRUE;
}

// Moves forward only, and no further than the end: with 10 bytes left, a skip of 25 moves 10 and
// returns 10.
int64_t opj_memory_stream_skip(int64_t n, void* source)
{
  J2KMemorySource* src = static_cast<J2KMemorySource*>(source);
  if (n < 0)
  {
    return -1;
  }
  const size_t left = src->size - std::min(src->offset, src->size);
  const size_t count = std::min(static_cast<uint64_t>(n), static_cast<uint64_t>(left));
  src->offset += count;
  return static_cast<int64_t>(count);
}

// Nothing to release: the source record is a local of decodeJPEG2000, and the bytes belong to that
// function's caller.
void opj_memory_stream_free(void*) {}

void opj_error_callback(const char* msg, void*)
{
  DCMJ2K_ERROR("OpenJPEG error: " << msg);
}

void opj_warning_callback(const char* msg, void*)
{
  DCMJ2K_WARN("OpenJPEG warning: " << msg);
}

void opj_info_callback(const char* msg, void*)
{
  DCMJ2K_DEBUG("OpenJPEG info: " << msg);
}

namespace
{

template <typename T>
void packSamples(const int32_t* in, size_t n, int64_t shift, int64_t low, int64_t high, T* out, size_t stride)
{
  for (size_t i = 0; i < n; ++i)
  {
    int64_t v = static_cast<int64_t>(in[i]) + shift;
    // Clamping comes before the narrowing cast, which would otherwise wrap: 300 becomes 255 in an
    // unsigned byte, not 44.
    v = v < low ? low : (v > high ? high : v);
    out[i * stride] = static_cast<T>(v);
  }
}

/// Destroys the OpenJPEG objects of one decompression on every path.
struct DecompressionObjects
{
  // Null until created, so the destructor copes with a return at any stage. openDecoder fills the
  // first two, opj_read_header the image.
  opj_codec_t* codec = nullptr;
  opj_stream_t* stream = nullptr;
  opj_image_t* image = nullptr;

  ~DecompressionObjects()
  {
    if (image)
    {
      opj_image_destroy(image);
    }
    if (stream)
    {
      opj_stream_destroy(stream);
    }
    if (codec)
    {
      opj_destroy_codec(codec);
    }
  }
};

/// The decompressor of the format and its stream on the memory source,
/// strict about codestreams that end early; false (logged) when OpenJPEG
/// cannot make them.
bool openDecoder(OPJ_CODEC_FORMAT format, J2KMemorySource& source, DecompressionObjects& opj)
{
  opj.codec = opj_create_decompress(format);
  if (!opj.codec)
  {
    DCMJ2K_ERROR("Failed to create OpenJPEG decompressor");
    return false;
  }
  // The handlers are set before the decoder is set up, so messages from every later step reach the
  // log.
  opj_set_error_handler(opj.codec, opj_error_callback, nullptr);
  opj_set_warning_handler(opj.codec, opj_warning_callback, nullptr);
  opj_set_info_handler(opj.codec, opj_info_callback, nullptr);

  opj_dparameters_t parameters;
  opj_set_default_decoder_parameters(&parameters);
  if (!opj_setup_decoder(opj.codec, &parameters))
  {
    DCMJ2K_ERROR("Failed to setup OpenJPEG decoder");
    return false;
  }
  // A codestream that ends before all of its data is refused rather than
  // decoded into a partly filled frame.
  opj_decoder_set_strict_mode(opj.codec, OPJ_TRUE);

  opj.stream = opj_stream_create(source.size, OPJ_TRUE);
  if (!opj.stream)
  {
    DCMJ2K_ERROR("Failed to create OpenJPEG stream");
    return false;
  }
  // The stream keeps a pointer to the source, which must therefore stay in place for as long as
  // decoding runs.
  opj_stream_set_user_data(opj.stream, &source, opj_memory_stream_free);
  // OpenJPEG uses the length to tell how many bytes remain.
  opj_stream_set_user_data_length(opj.stream, source.size);
  opj_stream_set_read_function(opj.stream, opj_memory_stream_read);
  opj_stream_set_seek_function(opj.stream, opj_memory_stream_seek);
  opj_stream_set_skip_function(opj.stream, opj_memory_stream_skip);
  return true;
}

} // namespace

// Writes n samples of one component, stride samples apart, and converts between signed and
// unsigned by moving the zero point. A signed 8-bit -5 for unsigned output is shifted by 128 to
// 123; an unsigned 12-bit 3000 for signed output is shifted by -2048 to 952. When the signs agree,
// the values are only clamped to the output type.
void packComponent(const int32_t* in, size_t n, unsigned prec, bool isSigned, void* out, size_t stride,
  Uint16 bytesPerSample, Uint16 pixelRepresentation)
{
  // The offset between the signed and unsigned forms of a sample of this
  // precision; OpenJPEG allows precisions above 32 bits, hence 64-bit sums.
  const int64_t offset = prec > 0 ? (static_cast<int64_t>(1) << std::min(prec - 1, 62u)) : 0;
  int64_t shift = 0;
  if (pixelRepresentation == 0 && isSigned)
  {
    shift = offset;
  }
  else if (pixelRepresentation == 1 && !isSigned)
  {
    shift = -offset;
  }
  if (bytesPerSample == 1)
  {
    if (pixelRepresentation == 0)
    {
      packSamples(in, n, shift, 0, 255, static_cast<Uint8*>(out), stride);
    }
    else
    {
      packSamples(in, n, shift, -128, 127, static_cast<Sint8*>(out), stride);
    }
  }
  else
  {
    if (pixelRepresentation == 0)
    {
      packSamples(in, n, shift, 0, 65535, static_cast<Uint16*>(out), stride);
    }
    else
    {
      packSamples(in, n, shift, -32768, 32767, static_cast<Sint16*>(out), stride);
    }
  }
}

OFCondition decodeJPEG2000(const Uint8* j2kData, size_t j2kSize, void* buffer, Uint32 bufSize, Uint16 columns,
  Uint16 rows, Uint16 samplesPerPixel, Uint16 bytesPerSample, Uint16 pixelRepresentation)
{
  DCMJ2K_DEBUG("decodeJPEG2000: j2kSize=" << j2kSize << ", bufSize=" << bufSize << ", expected " << columns << "x"
                                          << rows << "x" << samplesPerPixel << ", bytesPerSample=" << bytesPerSample
                                          << ", pixelRep=" << pixelRepresentation);
  if (j2kData && j2kSize >= 4)
  {
    DCMJ2K_DEBUG("First 4 bytes of J2K data: 0x"
                 << STD_NAMESPACE hex << static_cast<unsigned>(j2kData[0]) << " 0x" << static_cast<unsigned>(j2kData[1])
                 << " 0x" << static_cast<unsigned>(j2kData[2]) << " 0x" << static_cast<unsigned>(j2kData[3]));
  }

  // The JP2 signature and the bare codestream marker need different decompressors, so the data
  // decide, not the caller.
  OPJ_CODEC_FORMAT format = OPJ_CODEC_UNKNOWN;
  if (DJ2KStartsWithJP2Signature(j2kData, j2kSize))
  {
    format = OPJ_CODEC_JP2;
    DCMJ2K_DEBUG("Detected JP2 file format");
  }
  else if (DJ2KStartsWithCodestreamMarker(j2kData, j2kSize))
  {
    format = OPJ_CODEC_J2K;
    DCMJ2K_DEBUG("Detected J2K codestream format");
  }
  else
  {
    DCMJ2K_ERROR("Unable to determine JPEG 2000 codec format - first bytes don't match known signatures");
    return EC_J2KInvalidCompressedData;
  }

  DecompressionObjects opj;
  J2KMemorySource source = { j2kData, j2kSize, 0 };
  if (!openDecoder(format, source, opj))
  {
    return EC_J2KInvalidCompressedData;
  }

  if (!opj_read_header(opj.stream, opj.codec, &opj.image) || !opj.image)
  {
    DCMJ2K_ERROR("Failed to read JPEG 2000 header");
    return EC_J2KInvalidCompressedData;
  }
  // Only a second name: opj still owns the image and destroys it on return.
  opj_image_t* image = opj.image;
  const OPJ_UINT32 width = image->x1 - image->x0;
  const OPJ_UINT32 height = image->y1 - image->y0;
  DCMJ2K_DEBUG("JPEG 2000 image: " << width << "x" << height << ", " << image->numcomps << " components");
  for (OPJ_UINT32 c = 0; c < image->numcomps; ++c)
  {
    const opj_image_comp_t& comp = image->comps[c];
    DCMJ2K_DEBUG("  Component " << c << ": " << comp.w << "x" << comp.h << ", prec=" << comp.prec
                                << ", sgnd=" << comp.sgnd << ", dx=" << comp.dx << ", dy=" << comp.dy);
  }
  // The header must match the dataset exactly; a mismatch is refused before any samples are
  // decoded.
  if (width != columns || height != rows || image->numcomps != samplesPerPixel)
  {
    DCMJ2K_ERROR("JPEG 2000 image dimensions mismatch: expected " << columns << "x" << rows << "x" << samplesPerPixel
                                                                  << ", got " << width << "x" << height << "x"
                                                                  << image->numcomps);
    return EC_J2KImageDataMismatch;
  }

  // The check applies only when the count function returns true; otherwise decoding goes ahead
  // without it.
  uint64_t expectedTiles = 0;
  uint64_t presentTiles = 0;
  // A rewritten tile size makes tiles the codestream does not hold, which
  // OpenJPEG leaves empty without an error.
  if (vtkToolkitBridgeCountJPEG2000Tiles(j2kData, j2kSize, expectedTiles, presentTiles) && presentTiles < expectedTiles)
  {
    DCMJ2K_ERROR("JPEG 2000 codestream holds " << presentTiles << " of the " << expectedTiles
                                               << " tiles its image and tile sizes make");
    return EC_J2KInvalidCompressedData;
  }

  if (!opj_decode(opj.codec, opj.stream, image))
  {
    DCMJ2K_ERROR("Failed to decode JPEG 2000 image");
    return EC_J2KInvalidCompressedData;
  }
  // The samples are already in the image at this point, so a failure here is logged and does not
  // reject the frame.
  if (!opj_end_decompress(opj.codec, opj.stream))
  {
    DCMJ2K_WARN("opj_end_decompress failed, but image may still be valid");
  }

  const opj_image_comp_t& first = image->comps[0];
  // Taken from component 0, but used for all of them; the loop below makes that valid by requiring
  // equal sizes.
  const size_t pixelCount = static_cast<size_t>(first.w) * first.h;
  DCMJ2K_DEBUG("Component dimensions: " << first.w << "x" << first.h << ", pixelCount=" << pixelCount);
  if (!first.data)
  {
    DCMJ2K_ERROR("Component data is NULL after decoding");
    return EC_J2KInvalidCompressedData;
  }
  // Every component is packed pixel by pixel into the frame, so each must
  // cover the whole frame: subsampled or empty components are refused.
  for (OPJ_UINT32 c = 0; c < image->numcomps; ++c)
  {
    const opj_image_comp_t& comp = image->comps[c];
    // In an image 512 wide, a component with dx = 2 is only 256 wide. Packing pixelCount samples
    // from it would read past its end.
    if (comp.w != width || comp.h != height)
    {
      DCMJ2K_ERROR(
        "JPEG 2000 component " << c << " is " << comp.w << "x" << comp.h << ", expected " << width << "x" << height);
      return EC_J2KImageDataMismatch;
    }
    if (!comp.data)
    {
      DCMJ2K_ERROR("Component data is NULL after decoding");
      return EC_J2KInvalidCompressedData;
    }
  }

  // The range serves the log alone, so it is computed only at debug level and over at most 100000
  // samples.
  if (pixelCount > 0 && DCM_dcmj2kcodecLogger.isEnabledFor(OFLogger::DEBUG_LOG_LEVEL))
  {
    const size_t probe = std::min(pixelCount, static_cast<size_t>(100000));
    const auto range = std::minmax_element(first.data, first.data + probe);
    DCMJ2K_DEBUG("Component 0 value range (sampled): min=" << *range.first << ", max=" << *range.second);
  }

  // Any value other than 1 counts as two bytes, the same split that packComponent makes.
  const Uint16 sampleBytes = bytesPerSample == 1 ? 1 : 2;
  // The 64-bit product cannot wrap for large frames: 65535 x 65535 pixels of 2 bytes need
  // 8589672450 bytes, more than 32 bits can express.
  const uint64_t needed = static_cast<uint64_t>(pixelCount) * sampleBytes * image->numcomps;
  if (bufSize < needed)
  {
    DCMJ2K_ERROR("Output buffer too small: need " << needed << " bytes, have " << bufSize);
    return EC_J2KUncompressedBufferTooSmall;
  }

  for (OPJ_UINT32 c = 0; c < image->numcomps; ++c)
  {
    const opj_image_comp_t& comp = image->comps[c];
    // The start is counted in bytes, the stride in samples. With three 16-bit components,
    // component 2 starts at byte 4 and advances three samples, or 6 bytes, per pixel.
    void* out = static_cast<Uint8*>(buffer) + static_cast<size_t>(c) * sampleBytes;
    packComponent(comp.data, pixelCount, comp.prec, comp.sgnd != 0, out, image->numcomps, bytesPerSample,
      pixelRepresentation);
  }
  DCMJ2K_DEBUG("Successfully decoded " << pixelCount << " pixels to buffer");
  return EC_Normal;
}

} // namespace dcmj2k
