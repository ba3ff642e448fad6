#include "DJ2KFrameDecompression.h"

#include "DJ2KCodecTypes.h"
#include "DJ2KConditions.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace dcmj2k
{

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
    v = v < low ? low : (v > high ? high : v);
    out[i * stride] = static_cast<T>(v);
  }
}

/// Destroys the OpenJPEG objects of one decompression on every path.
struct DecompressionObjects
{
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

uint32_t bigEndian32(const Uint8* p)
{
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

uint16_t bigEndian16(const Uint8* p)
{
  return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

/// Where the codestream of a JP2 file starts (its "jp2c" box) and how long
/// it is; false when there is none.
bool findCodestream(const Uint8* data, size_t size, size_t& start, size_t& length)
{
  size_t offset = 0;
  while (offset + 8 <= size)
  {
    uint64_t box = bigEndian32(data + offset);
    size_t header = 8;
    if (box == 1)
    {
      if (offset + 16 > size)
      {
        return false;
      }
      box = (static_cast<uint64_t>(bigEndian32(data + offset + 8)) << 32) | bigEndian32(data + offset + 12);
      header = 16;
    }
    else if (box == 0)
    {
      box = size - offset;
    }
    if (box < header || box > size - offset)
    {
      return false;
    }
    if (std::memcmp(data + offset + 4, "jp2c", 4) == 0)
    {
      start = offset + header;
      length = static_cast<size_t>(box) - header;
      return true;
    }
    offset += static_cast<size_t>(box);
  }
  return false;
}

/// Counts the tiles that the image size and tile size of the codestream's
/// SIZ segment make (\a expected) and the distinct tiles its tile-parts
/// carry (\a present). OpenJPEG decodes a codestream whose tile size was
/// rewritten (1x1 tiles, where one tile holds the image) into a frame of
/// other pixels, the missing tiles left empty, and reports success. False
/// when the markers cannot be walked (OpenJPEG then judges the stream).
bool countTiles(const Uint8* data, size_t size, uint64_t& expected, uint64_t& present)
{
  expected = present = 0;
  size_t start = 0;
  size_t length = size;
  if (DJ2KStartsWithJP2Signature(data, size) && !findCodestream(data, size, start, length))
  {
    return false;
  }
  const Uint8* cs = data + start;
  // SOC, then SIZ: Lsiz Rsiz Xsiz Ysiz XOsiz YOsiz XTsiz YTsiz XTOsiz YTOsiz.
  if (length < 42 || bigEndian16(cs) != 0xFF4F || bigEndian16(cs + 2) != 0xFF51)
  {
    return false;
  }
  const uint64_t xsiz = bigEndian32(cs + 8);
  const uint64_t ysiz = bigEndian32(cs + 12);
  const uint64_t xtsiz = bigEndian32(cs + 24);
  const uint64_t ytsiz = bigEndian32(cs + 28);
  const uint64_t xtosiz = bigEndian32(cs + 32);
  const uint64_t ytosiz = bigEndian32(cs + 36);
  if (xtsiz == 0 || ytsiz == 0 || xsiz <= xtosiz || ysiz <= ytosiz)
  {
    return false;
  }
  expected = ((xsiz - xtosiz + xtsiz - 1) / xtsiz) * ((ysiz - ytosiz + ytsiz - 1) / ytsiz);
  // Main header segments up to the first tile-part (SOT).
  size_t offset = 2;
  while (offset + 4 <= length && bigEndian16(cs + offset) != 0xFF90)
  {
    const uint16_t marker = bigEndian16(cs + offset);
    if ((marker & 0xFF00) != 0xFF00)
    {
      return false;
    }
    offset += 2 + bigEndian16(cs + offset + 2);
  }
  // Tile-parts: SOT Lsot Isot Psot TPsot TNsot, Psot counting from the SOT.
  std::vector<bool> seen;
  while (offset + 12 <= length && bigEndian16(cs + offset) == 0xFF90)
  {
    const uint16_t tile = bigEndian16(cs + offset + 4);
    const uint32_t partLength = bigEndian32(cs + offset + 6);
    if (tile < expected)
    {
      if (seen.size() <= tile)
      {
        seen.resize(static_cast<size_t>(tile) + 1, false);
      }
      present += seen[tile] ? 0 : 1;
      seen[tile] = true;
    }
    if (partLength == 0)
    {
      break; // the last tile-part runs to the end of the codestream
    }
    if (partLength < 12 || partLength > length - offset)
    {
      return false;
    }
    offset += partLength;
  }
  return true;
}

} // namespace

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
  opj.codec = opj_create_decompress(format);
  if (!opj.codec)
  {
    DCMJ2K_ERROR("Failed to create OpenJPEG decompressor");
    return EC_J2KInvalidCompressedData;
  }
  opj_set_error_handler(opj.codec, opj_error_callback, nullptr);
  opj_set_warning_handler(opj.codec, opj_warning_callback, nullptr);
  opj_set_info_handler(opj.codec, opj_info_callback, nullptr);

  opj_dparameters_t parameters;
  opj_set_default_decoder_parameters(&parameters);
  if (!opj_setup_decoder(opj.codec, &parameters))
  {
    DCMJ2K_ERROR("Failed to setup OpenJPEG decoder");
    return EC_J2KInvalidCompressedData;
  }
  // A codestream that ends before all of its data is refused rather than
  // decoded into a partly filled frame.
  opj_decoder_set_strict_mode(opj.codec, OPJ_TRUE);

  opj.stream = opj_stream_create(j2kSize, OPJ_TRUE);
  if (!opj.stream)
  {
    DCMJ2K_ERROR("Failed to create OpenJPEG stream");
    return EC_J2KInvalidCompressedData;
  }
  J2KMemorySource source = { j2kData, j2kSize, 0 };
  opj_stream_set_user_data(opj.stream, &source, opj_memory_stream_free);
  opj_stream_set_user_data_length(opj.stream, j2kSize);
  opj_stream_set_read_function(opj.stream, opj_memory_stream_read);
  opj_stream_set_seek_function(opj.stream, opj_memory_stream_seek);
  opj_stream_set_skip_function(opj.stream, opj_memory_stream_skip);

  if (!opj_read_header(opj.stream, opj.codec, &opj.image) || !opj.image)
  {
    DCMJ2K_ERROR("Failed to read JPEG 2000 header");
    return EC_J2KInvalidCompressedData;
  }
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
  if (width != columns || height != rows || image->numcomps != samplesPerPixel)
  {
    DCMJ2K_ERROR("JPEG 2000 image dimensions mismatch: expected " << columns << "x" << rows << "x" << samplesPerPixel
                                                                  << ", got " << width << "x" << height << "x"
                                                                  << image->numcomps);
    return EC_J2KImageDataMismatch;
  }

  uint64_t expectedTiles = 0;
  uint64_t presentTiles = 0;
  if (countTiles(j2kData, j2kSize, expectedTiles, presentTiles) && presentTiles < expectedTiles)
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
  if (!opj_end_decompress(opj.codec, opj.stream))
  {
    DCMJ2K_WARN("opj_end_decompress failed, but image may still be valid");
  }

  const opj_image_comp_t& first = image->comps[0];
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

  if (pixelCount > 0 && DCM_dcmj2kcodecLogger.isEnabledFor(OFLogger::DEBUG_LOG_LEVEL))
  {
    const size_t probe = std::min(pixelCount, static_cast<size_t>(100000));
    const auto range = std::minmax_element(first.data, first.data + probe);
    DCMJ2K_DEBUG("Component 0 value range (sampled): min=" << *range.first << ", max=" << *range.second);
  }

  const Uint16 sampleBytes = bytesPerSample == 1 ? 1 : 2;
  const uint64_t needed = static_cast<uint64_t>(pixelCount) * sampleBytes * image->numcomps;
  if (bufSize < needed)
  {
    DCMJ2K_ERROR("Output buffer too small: need " << needed << " bytes, have " << bufSize);
    return EC_J2KUncompressedBufferTooSmall;
  }

  for (OPJ_UINT32 c = 0; c < image->numcomps; ++c)
  {
    const opj_image_comp_t& comp = image->comps[c];
    void* out = static_cast<Uint8*>(buffer) + static_cast<size_t>(c) * sampleBytes;
    packComponent(comp.data, pixelCount, comp.prec, comp.sgnd != 0, out, image->numcomps, bytesPerSample,
      pixelRepresentation);
  }
  DCMJ2K_DEBUG("Successfully decoded " << pixelCount << " pixels to buffer");
  return EC_Normal;
}

} // namespace dcmj2k
