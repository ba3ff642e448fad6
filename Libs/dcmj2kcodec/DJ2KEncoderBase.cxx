/*
 * Turns the uncompressed frames of a DICOM image into an encapsulated pixel sequence. encode reads
 * the image attributes from the item that holds the pixel data, checks them against the buffer
 * length, and then passes the frames one by one to encodeFrame. That method loads the samples into
 * an OpenJPEG image, compresses it into a growing memory sink and returns a copy of the bytes,
 * which encode stores as fragments behind an offset table item. Only after all frames have
 * succeeded is the sequence handed over and the dataset's attributes updated.
 */
#include "DJ2KEncoderBase.h"

#include "DJ2KCodecCommon.h"
#include "DJ2KCodecParameter.h"
#include "DJ2KConditions.h"
#include "DJ2KMemorySink.h"
#include "DJ2KRepresentationParameter.h"

#include "dcmtk/dcmdata/dcdatset.h"
#include "dcmtk/dcmdata/dcdeftag.h"
#include "dcmtk/dcmdata/dcitem.h"
#include "dcmtk/dcmdata/dcofsetl.h"
#include "dcmtk/dcmdata/dcpixseq.h"
#include "dcmtk/dcmdata/dcpxitem.h"
#include "dcmtk/dcmdata/dcstack.h"

#include <openjpeg.h>

#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace
{

/// Copies one component's samples into OpenJPEG's 32-bit form: the stored
/// bits only (higher bits, such as overlay bits, are dropped), sign-extended
/// from the top stored bit for signed data.
template <typename T>
void fillComponent(const T* source, size_t stride, size_t n, Uint32 bitsStored, bool isSigned, OPJ_INT32* target)
{
  // Shifting a 32-bit value by 32 is undefined, hence the separate case. bitsStored must be at
  // least 1 for the sign bit below; encodeFrame refuses 0.
  const Uint32 mask = bitsStored >= 32 ? 0xFFFFFFFFu : ((1u << bitsStored) - 1u);
  const Uint32 signBit = 1u << (bitsStored - 1);
  for (size_t i = 0; i < n; ++i)
  {
    Uint32 v = static_cast<Uint32>(static_cast<typename std::make_unsigned<T>::type>(source[i * stride])) & mask;
    if (isSigned && (v & signBit))
    {
      // Subtracting 2^bitsStored gives the negative value. With 12 bits stored, 0xF801 is masked
      // to 0x801 = 2049, bit 11 is set, and the result is 2049 - 4096 = -2047.
      target[i] = static_cast<OPJ_INT32>(static_cast<Sint64>(v) - (static_cast<Sint64>(mask) + 1));
    }
    else
    {
      target[i] = static_cast<OPJ_INT32>(v);
    }
  }
}

/// Destroys the OpenJPEG objects of one compression on every path.
struct CompressionObjects
{
  // Null until created, so the destructor copes with a return at any stage of encodeFrame.
  opj_image_t* image = nullptr;
  opj_codec_t* codec = nullptr;
  opj_stream_t* stream = nullptr;

  ~CompressionObjects()
  {
    if (stream)
    {
      opj_stream_destroy(stream);
    }
    if (codec)
    {
      opj_destroy_codec(codec);
    }
    if (image)
    {
      opj_image_destroy(image);
    }
  }
};

} // namespace

DJ2KEncoderBase::DJ2KEncoderBase() = default;

DJ2KEncoderBase::~DJ2KEncoderBase() = default;

OFCondition DJ2KEncoderBase::decode(const DcmRepresentationParameter*, DcmPixelSequence*, DcmPolymorphOBOW&,
  const DcmCodecParameter*, const DcmStack&, OFBool&) const
{
  return EC_IllegalCall;
}

OFCondition DJ2KEncoderBase::decodeFrame(const DcmRepresentationParameter*, DcmPixelSequence*, const DcmCodecParameter*,
  DcmItem*, Uint32, Uint32&, void*, Uint32, OFString&) const
{
  return EC_IllegalCall;
}

OFCondition DJ2KEncoderBase::encode(const E_TransferSyntax, const DcmRepresentationParameter*, DcmPixelSequence*,
  const DcmRepresentationParameter*, DcmPixelSequence*&, const DcmCodecParameter*, DcmStack&, OFBool&) const
{
  return EC_IllegalCall;
}

OFBool DJ2KEncoderBase::canChangeCoding(const E_TransferSyntax oldRepType, const E_TransferSyntax newRepType) const
{
  return dcmj2k::convertsBetween(supportedTransferSyntax(), newRepType, oldRepType);
}

Uint16 DJ2KEncoderBase::decodedBitsAllocated(Uint16, Uint16) const
{
  return 0;
}

OFCondition DJ2KEncoderBase::determineDecompressedColorModel(const DcmRepresentationParameter*, DcmPixelSequence*,
  const DcmCodecParameter*, DcmItem*, OFString&) const
{
  return EC_IllegalCall;
}

OFCondition DJ2KEncoderBase::encode(const Uint16* pixelData, const Uint32 length,
  const DcmRepresentationParameter* toRepParam, DcmPixelSequence*& pixSeq, const DcmCodecParameter* cp,
  DcmStack& objStack, OFBool& removeOldRep) const
{
  // Set before the first check, so it is true on the error returns as well.
  removeOldRep = OFTrue;
  const DJ2KCodecParameter* params = dcmj2k::codecParameter(cp);
  if (!params)
  {
    return EC_IllegalCall;
  }
  // Used when toRepParam is null or of another type, as the cast gives null for both: the frames
  // are then compressed losslessly.
  const DJ2KRepresentationParameter defaultRepresentation(true, 0.0);
  const DJ2KRepresentationParameter* representation = dynamic_cast<const DJ2KRepresentationParameter*>(toRepParam);
  if (!representation)
  {
    representation = &defaultRepresentation;
  }

  // An item is enough here; it need not be a whole dataset. Pixel data nested in a sequence item
  // are described by that item's own attributes.
  DcmItem* item = dynamic_cast<DcmItem*>(dcmj2k::pixelDataHolder(objStack));
  if (!item)
  {
    return EC_IllegalCall;
  }

  Uint16 rows = 0;
  Uint16 columns = 0;
  Uint16 samplesPerPixel = 0;
  Uint16 bitsAllocated = 0;
  Uint16 bitsStored = 0;
  if (item->findAndGetUint16(DCM_Rows, rows).bad() || item->findAndGetUint16(DCM_Columns, columns).bad() ||
      item->findAndGetUint16(DCM_SamplesPerPixel, samplesPerPixel).bad() ||
      item->findAndGetUint16(DCM_BitsAllocated, bitsAllocated).bad() ||
      item->findAndGetUint16(DCM_BitsStored, bitsStored).bad())
  {
    return EC_IllegalCall;
  }
  // These three are optional: without them the image counts as unsigned, colour-by-pixel and
  // single-frame. A frame count below 1 is also taken as 1.
  Uint16 pixelRepresentation = 0;
  Uint16 planarConfiguration = 0;
  Sint32 numberOfFrames = 1;
  (void)item->findAndGetUint16(DCM_PixelRepresentation, pixelRepresentation);
  (void)item->findAndGetUint16(DCM_PlanarConfiguration, planarConfiguration);
  (void)item->findAndGetSint32(DCM_NumberOfFrames, numberOfFrames);
  if (numberOfFrames < 1)
  {
    numberOfFrames = 1;
  }

  // Refusing zeros here also keeps frameSize above zero for the division further down.
  if (rows == 0 || columns == 0 || samplesPerPixel == 0 || bitsAllocated == 0 || bitsStored == 0)
  {
    return EC_J2KCodecInvalidParameters;
  }
  if (bitsAllocated != 8 && bitsAllocated != 16)
  {
    return EC_J2KUnsupportedBitDepth;
  }
  // The stored bits must lie in the low bits of each sample: anything else
  // would be cut off by the compression and lost.
  Uint16 highBit = 0;
  // 12 bits stored need a HighBit of 11; 15 would mean that the samples sit in the upper bits.
  // When HighBit is absent, only the comparison with BitsAllocated applies.
  if (bitsStored > bitsAllocated || (item->findAndGetUint16(DCM_HighBit, highBit).good() && highBit + 1 != bitsStored))
  {
    return EC_J2KCodecInvalidParameters;
  }

  // The lossless-only syntax overrides a lossy request. Elsewhere a lossy request without a
  // positive ratio gets 10:1.
  bool lossless = true;
  double ratio = 0.0;
  if (supportedTransferSyntax() != EXS_JPEG2000LosslessOnly && !representation->losslessProcess)
  {
    lossless = false;
    ratio = representation->compressionRatio > 0.0 ? representation->compressionRatio : 10.0;
  }

  const Uint64 bytesPerSample = bitsAllocated / 8;
  // The first factor is widened to 64 bits, so the whole product is computed in 64 bits.
  const Uint64 frameSize = static_cast<Uint64>(rows) * samplesPerPixel * bytesPerSample * columns;
  // Dividing the length avoids a product of frame count and frame size that could overflow. A 512
  // x 512 frame with three 8-bit samples takes 786432 bytes, so a length of 1000000 holds one
  // frame and a count of 2 is refused. Surplus bytes at the end are tolerated.
  if (!pixelData || static_cast<Uint64>(numberOfFrames) > length / frameSize)
  {
    return EC_J2KUncompressedBufferTooSmall;
  }

  // Owns the sequence until release, so an error return frees it together with the items inserted
  // so far.
  std::unique_ptr<DcmPixelSequence> sequence(new DcmPixelSequence(DcmTag(DCM_PixelData, EVR_OB)));
  // The offset table must be the first item of an encapsulated pixel sequence, so it goes in
  // before any fragment, even if it stays empty.
  DcmPixelItem* offsetTable = new DcmPixelItem(DcmTag(DCM_Item, EVR_OB));
  (void)sequence->insert(offsetTable);
  DcmOffsetList offsetList;

  // The pixel sequence counts its fragment size limit in KiB and the codec
  // hands it fragmentSize x 1024, so fragmentSize is in MiB; a product that
  // does not fit in 32 bits means no limit.
  const Uint64 fragmentLimit = static_cast<Uint64>(params->fragmentSize) * 1024;
  // A fragmentSize of 4194303 still fits (4294966272); 4194304 gives 2^32 and becomes 0.
  const Uint32 fragmentSize = fragmentLimit > 0xFFFFFFFFull ? 0 : static_cast<Uint32>(fragmentLimit);

  OFCondition result = EC_Normal;
  const Uint8* frames = reinterpret_cast<const Uint8*>(pixelData);
  // The first frame that fails ends the loop, and pixSeq is left as the caller passed it.
  for (Sint32 frame = 0; frame < numberOfFrames && result.good(); ++frame)
  {
    Uint8* compressed = nullptr;
    size_t compressedLength = 0;
    // PlanarConfiguration has no meaning for a single sample per pixel, so a stray 1 there is
    // ignored.
    result = encodeFrame(frames + static_cast<size_t>(frame) * frameSize, columns, rows, samplesPerPixel, bitsAllocated,
      bitsStored, pixelRepresentation != 0, planarConfiguration == 1 && samplesPerPixel >= 2, lossless, ratio,
      compressed, compressedLength);
    if (result.good())
    {
      // Item lengths are 32-bit and even, and 0xFFFFFFFF is reserved for undefined length, which
      // makes 0xFFFFFFFE the largest usable value.
      if (compressedLength > 0xFFFFFFFEu)
      {
        result = EC_ElemLengthExceeds32BitField;
      }
      else
      {
        result =
          sequence->storeCompressedFrame(offsetList, compressed, static_cast<Uint32>(compressedLength), fragmentSize);
      }
      // encodeFrame's buffer is released whether the frame was stored or refused for its length.
      delete[] compressed;
    }
  }
  if (result.bad())
  {
    return result;
  }
  // offsetList was filled frame by frame while storing, so the table can only be built now.
  if (params->createOffsetTable)
  {
    result = offsetTable->createOffsetTable(offsetList);
    if (result.bad())
    {
      return result;
    }
  }
  // Ownership passes to the caller here, before the dataset's attributes are touched.
  pixSeq = sequence.release();

  // Pixel data in a nested item, such as an icon, leave the attributes alone: only a top-level
  // dataset is marked lossy, given a new instance or converted.
  DcmDataset* dataset = dynamic_cast<DcmDataset*>(item);
  if (dataset)
  {
    if (!lossless)
    {
      (void)dcmj2k::markLossyCompression(dataset, "ISO_15444_1");
    }
    if (dcmj2k::wantsNewInstance(params->uidCreation, !lossless))
    {
      result = DcmCodec::newInstance(dataset, nullptr, nullptr, nullptr);
    }
    if (result.good() && params->convertToSC)
    {
      result = DcmCodec::convertToSecondaryCapture(dataset);
    }
  }
  return result;
}

OFCondition DJ2KEncoderBase::encodeFrame(const Uint8* framePointer, Uint32 columns, Uint32 rows, Uint32 samplesPerPixel,
  Uint32 bitsAllocated, Uint32 bitsStored, bool isSigned, bool planarConfiguration1, bool lossless,
  double compressionRatio, Uint8*& compressedData, size_t& compressedLength)
{
  compressedData = nullptr;
  compressedLength = 0;
  if (!framePointer || columns == 0 || rows == 0 || samplesPerPixel == 0 || bitsStored == 0 ||
      bitsStored > bitsAllocated || (bitsAllocated != 8 && bitsAllocated != 16))
  {
    return EC_J2KCodecInvalidParameters;
  }

  CompressionObjects opj;
  {
    // The descriptions are needed only while the image is created; the block frees them before the
    // samples are loaded.
    std::vector<opj_image_cmptparm_t> components(samplesPerPixel);
    for (opj_image_cmptparm_t& component : components)
    {
      std::memset(&component, 0, sizeof(component));
      component.dx = 1;
      component.dy = 1;
      component.w = columns;
      component.h = rows;
      component.x0 = 0;
      component.y0 = 0;
      // The precision is the stored bits, not the allocated ones, so 12-bit samples in 16-bit
      // words are compressed as 12-bit data.
      component.prec = bitsStored;
      component.sgnd = isSigned ? 1 : 0;
    }
    opj.image =
      opj_image_create(samplesPerPixel, components.data(), samplesPerPixel == 1 ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB);
  }
  if (!opj.image)
  {
    return EC_MemoryExhausted;
  }
  // opj_image_create sets up the components only; the image area on the reference grid has to be
  // filled in separately.
  opj.image->x0 = 0;
  opj.image->y0 = 0;
  opj.image->x1 = columns;
  opj.image->y1 = rows;

  const size_t pixels = static_cast<size_t>(columns) * rows;
  for (Uint32 c = 0; c < samplesPerPixel; ++c)
  {
    // first and stride count samples, not bytes. For three samples per pixel, component 1 is read
    // at 1, 4, 7 ... when colour-by-pixel, and from index pixels onwards in steps of 1 when
    // colour-by-plane.
    const size_t first = planarConfiguration1 ? c * pixels : c;
    const size_t stride = planarConfiguration1 ? 1 : samplesPerPixel;
    OPJ_INT32* target = opj.image->comps[c].data;
    if (bitsAllocated == 8)
    {
      fillComponent(reinterpret_cast<const Sint8*>(framePointer) + first, stride, pixels, bitsStored, isSigned, target);
    }
    else
    {
      fillComponent(reinterpret_cast<const Sint16*>(framePointer) + first, stride, pixels, bitsStored, isSigned,
        target);
    }
  }

  opj_cparameters_t parameters;
  opj_set_default_encoder_parameters(&parameters);
  parameters.tcp_numlayers = 1;
  // A rate of 0 sets no size limit, which together with the reversible transform keeps the
  // compression lossless. cp_disto_alloc makes OpenJPEG allocate data by these rates.
  parameters.tcp_rates[0] = lossless ? 0.0f : static_cast<float>(compressionRatio);
  parameters.cp_disto_alloc = 1;
  parameters.irreversible = lossless ? 0 : 1;
  // OpenJPEG refuses more wavelet levels than the image has halvings of its
  // smaller side; small images (icons, single rows) get fewer levels.
  Uint32 smallerSide = columns < rows ? columns : rows;
  // A smaller side of 10 is halved to 5, 2 and 1, which gives 4 resolutions, that is 3 wavelet
  // levels. A single row gets 1 resolution and no wavelet level.
  int maximumResolutions = 1;
  while (smallerSide >= 2 && maximumResolutions < parameters.numresolution)
  {
    smallerSide /= 2;
    ++maximumResolutions;
  }
  if (parameters.numresolution > maximumResolutions)
  {
    parameters.numresolution = maximumResolutions;
  }

  opj.codec = opj_create_compress(OPJ_CODEC_J2K);
  if (!opj.codec)
  {
    return EC_MemoryExhausted;
  }
  // Null handlers keep OpenJPEG's messages quiet; the caller learns of a failure from the
  // condition alone.
  opj_set_info_handler(opj.codec, nullptr, nullptr);
  opj_set_warning_handler(opj.codec, nullptr, nullptr);
  opj_set_error_handler(opj.codec, nullptr, nullptr);
  if (!opj_setup_encoder(opj.codec, &parameters, opj.image))
  {
    return EC_J2KCodecInvalidParameters;
  }

  // OPJ_FALSE makes this an output stream, which works through the write, skip and seek functions
  // set below.
  opj.stream = opj_stream_create(dcmj2k::J2KMemorySinkInitialCapacity, OPJ_FALSE);
  if (!opj.stream)
  {
    return EC_MemoryExhausted;
  }
  dcmj2k::J2KMemorySink sink = { nullptr, 0, 0, 0 };
  opj_stream_set_user_data(opj.stream, &sink, dcmj2k::j2k_mem_free);
  opj_stream_set_user_data_length(opj.stream, 0);
  opj_stream_set_write_function(opj.stream, dcmj2k::j2k_mem_write);
  opj_stream_set_skip_function(opj.stream, dcmj2k::j2k_mem_skip);
  opj_stream_set_seek_function(opj.stream, dcmj2k::j2k_mem_seek);

  // The three calls must run in this order, and the sink's size is final only after the last one,
  // which completes the codestream.
  if (!opj_start_compress(opj.codec, opj.image, opj.stream) || !opj_encode(opj.codec, opj.stream) ||
      !opj_end_compress(opj.codec, opj.stream))
  {
    return EC_J2KInvalidCompressedData;
  }

  // The caller releases the result with delete[], so it gets a new[] copy and never the sink's own
  // memory.
  Uint8* copy = nullptr;
  if (sink.size > 0)
  {
    copy = new (std::nothrow) Uint8[sink.size];
    if (!copy)
    {
      return EC_MemoryExhausted;
    }
    std::memcpy(copy, sink.data, sink.size);
  }
  compressedData = copy;
  compressedLength = copy ? sink.size : 0;
  return EC_Normal;
}
