/*
 * Turns the fragments of a compressed pixel sequence into native pixel data, for a whole image or
 * a single frame. Both public paths read and check the image attributes first, then call the same
 * static decodeFrame, which finds the frame's fragments, joins them, decodes them and fixes plane
 * and byte order. The fragment index is passed by reference and moves on with each frame, so
 * frames decoded in sequence need no new search for their start. Subclasses supply the transfer
 * syntax and whether the process is lossless.
 */
#include "DJ2KDecoderBase.h"

#include "DJ2KCodecCommon.h"
#include "DJ2KCodecParameter.h"
#include "DJ2KCodecTypes.h"
#include "DJ2KConditions.h"
#include "DJ2KFrameDecompression.h"

#include "dcmtk/dcmdata/dcdatset.h"
#include "dcmtk/dcmdata/dcdeftag.h"
#include "dcmtk/dcmdata/dcitem.h"
#include "dcmtk/dcmdata/dcpixseq.h"
#include "dcmtk/dcmdata/dcpxitem.h"
#include "dcmtk/dcmdata/dcstack.h"
#include "dcmtk/dcmdata/dcswap.h"
#include "dcmtk/dcmdata/dcvrpobw.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace
{

/// The image attributes that both decoding operations check.
struct ImageAttributes
{
  Uint16 samplesPerPixel = 0;
  Uint16 rows = 0;
  Uint16 columns = 0;
  Sint32 numberOfFrames = 0;
  bool numberOfFramesFound = false;
  // The number of frames to decode, at least 1; numberOfFrames keeps the value read from the
  // dataset.
  Sint32 frames = 1;
  Uint16 bitsStored = 0;
  Uint16 bitsAllocated = 0;
  Uint16 highBit = 0;
  Uint16 bytesPerSample = 1;
};

// Stops at the first attribute that is absent or out of range, so the fields of a are complete
// only when the result is good. A missing NumberOfFrames is no error.
OFCondition readImageAttributes(DcmItem* item, DcmPixelSequence* pixSeq, bool readHighBit, ImageAttributes& a)
{
  if (item->findAndGetUint16(DCM_SamplesPerPixel, a.samplesPerPixel).bad())
  {
    return EC_TagNotFound;
  }
  if (a.samplesPerPixel != 1 && a.samplesPerPixel != 3)
  {
    return EC_InvalidTag;
  }
  if (item->findAndGetUint16(DCM_Rows, a.rows).bad())
  {
    return EC_TagNotFound;
  }
  if (a.rows == 0)
  {
    return EC_InvalidTag;
  }
  if (item->findAndGetUint16(DCM_Columns, a.columns).bad())
  {
    return EC_TagNotFound;
  }
  if (a.columns == 0)
  {
    return EC_InvalidTag;
  }
  a.numberOfFramesFound = item->findAndGetSint32(DCM_NumberOfFrames, a.numberOfFrames).good();

  // Never more frames than the pixel sequence has items after the offset table.
  const unsigned long items = pixSeq->card();
  a.frames = a.numberOfFrames;
  // Item 0 is the offset table, so 5 items hold at most 4 frames: a header that claims 10 frames
  // is cut to 4, one that claims 3 stays at 3.
  if (a.frames >= 0 && static_cast<unsigned long>(a.frames) >= items)
  {
    a.frames = static_cast<Sint32>(items) - 1;
  }
  // A missing, zero or negative count becomes one frame, and so does the -1 that an empty sequence
  // yields above.
  if (a.frames < 1)
  {
    a.frames = 1;
  }

  if (item->findAndGetUint16(DCM_BitsStored, a.bitsStored).bad() ||
      item->findAndGetUint16(DCM_BitsAllocated, a.bitsAllocated).bad())
  {
    return EC_TagNotFound;
  }
  if (readHighBit && item->findAndGetUint16(DCM_HighBit, a.highBit).bad())
  {
    return EC_TagNotFound;
  }
  if (a.bitsStored < 1 || a.bitsStored > 16)
  {
    return EC_J2KUnsupportedBitDepth;
  }
  // Either attribute can force two bytes: 12 bits stored in 16 need them, and so do 8 bits stored
  // in 16 allocated, while 8 in 8 take one.
  a.bytesPerSample = (a.bitsStored >= 9 || a.bitsAllocated >= 9) ? 2 : 1;
  return EC_Normal;
}

/// Moves three-sample frames between colour-by-pixel and colour-by-plane.
template <typename T>
OFCondition rearrangePlanes(T* imageFrame, Uint16 columns, Uint16 rows, bool toPlanes)
{
  const size_t n = static_cast<size_t>(columns) * rows;
  if (!imageFrame || n == 0)
  {
    return EC_IllegalCall;
  }
  // The samples change places across the whole frame, so writing in place would overwrite some
  // that are still to be read.
  std::unique_ptr<T[]> copy(new (std::nothrow) T[3 * n]);
  if (!copy)
  {
    return EC_MemoryExhausted;
  }
  std::memcpy(copy.get(), imageFrame, 3 * n * sizeof(T));
  for (size_t i = 0; i < n; ++i)
  {
    for (size_t c = 0; c < 3; ++c)
    {
      if (toPlanes)
      {
        // With two pixels (n = 2), R0 G0 B0 R1 G1 B1 becomes R0 R1 G0 G1 B0 B1: for i = 1 and c =
        // 0, sample 3 moves to index 1.
        imageFrame[c * n + i] = copy[3 * i + c];
      }
      else
      {
        imageFrame[3 * i + c] = copy[c * n + i];
      }
    }
  }
  return EC_Normal;
}

} // namespace

DJ2KDecoderBase::DJ2KDecoderBase() = default;

DJ2KDecoderBase::~DJ2KDecoderBase() = default;

// Decodes all frames into one new array, then updates the dataset to match. An error other than a
// forgiven bitstream ends the loop and is returned before NumberOfFrames, the UID or the lossy
// marks are touched.
OFCondition DJ2KDecoderBase::decode(const DcmRepresentationParameter* /*fromRepParam*/, DcmPixelSequence* pixSeq,
  DcmPolymorphOBOW& uncompressedPixelData, const DcmCodecParameter* cp, const DcmStack& objStack,
  OFBool& removeOldRep) const
{
  removeOldRep = OFTrue;
  const DJ2KCodecParameter* params = dcmj2k::codecParameter(cp);
  if (!params || !pixSeq)
  {
    return EC_IllegalCall;
  }

  DcmObject* holder = dcmj2k::pixelDataHolder(objStack);
  // The cast to DcmItem below is valid only for these two kinds of object.
  if (!holder || (holder->ident() != EVR_dataset && holder->ident() != EVR_item))
  {
    return EC_InvalidTag;
  }
  DcmItem* item = static_cast<DcmItem*>(holder);

  ImageAttributes a;
  OFCondition result = readImageAttributes(item, pixSeq, true, a);
  if (result.bad())
  {
    return result;
  }

  // Frame size and total size in 64 bits: the frame size fits in 35 bits and
  // the number of frames in 31, so neither product can wrap.
  const Uint64 frameSize = static_cast<Uint64>(a.columns) * a.samplesPerPixel * a.rows * a.bytesPerSample;
  const Uint64 totalSize = frameSize * static_cast<Uint64>(a.frames);
  if (frameSize >= 0xFFFFFFFFull || totalSize >= 0xFFFFFFFFull)
  {
    DCMJ2K_WARN("cannot decompress image because uncompressed representation would exceed maximum possible size "
                "of PixelData attribute");
    return EC_ElemLengthExceeds32BitField;
  }

  Uint16* pixelData16 = nullptr;
  // The array is made of 16-bit words, so an odd size is rounded up: 5 bytes take 3 words, and the
  // spare byte is set to zero after decoding.
  result = uncompressedPixelData.createUint16Array(static_cast<Uint32>((totalSize + 1) / 2), pixelData16);
  if (result.bad())
  {
    return result;
  }
  Uint8* pixelData8 = reinterpret_cast<Uint8*>(pixelData16);

  // Fragments start at item 1, behind the offset table. decodeFrame moves this index past the
  // fragments it has joined.
  Uint32 startFragment = 1;
  for (Sint32 frame = 0; frame < a.frames && result.good(); ++frame)
  {
    DCMJ2K_DEBUG("JPEG 2000 decoder processes frame " << (frame + 1));
    Uint8* frameBuffer = pixelData8 + static_cast<size_t>(frame) * frameSize;
    result = decodeFrame(pixSeq, params, item, static_cast<Uint32>(frame), startFragment, frameBuffer,
      static_cast<Uint32>(frameSize), a.frames, a.columns, a.rows, a.samplesPerPixel, a.bytesPerSample);
    // The fragments were consumed before the bitstream was decoded, so startFragment already
    // points at the next frame and the loop can go on.
    if (result == EC_J2KInvalidCompressedData && params->ignoreInvalidBitstream)
    {
      DCMJ2K_WARN("JPEG 2000 bitstream invalid or incomplete, ignoring (but image is likely to be incomplete)");
      // The new pixel data were allocated without initialising them: a frame
      // that could not be decoded reads as black, not as stale memory.
      std::memset(frameBuffer, 0, static_cast<size_t>(frameSize));
      result = EC_Normal;
    }
  }
  if (result.bad())
  {
    return result;
  }
  if (totalSize & 1)
  {
    pixelData8[totalSize] = 0;
  }

  // Writes back the number of frames really decoded, which may be lower than the stored one. A
  // single-frame image without the attribute doesn't gain it.
  if (a.numberOfFramesFound || a.frames >= 2)
  {
    char text[32];
    std::snprintf(text, sizeof(text), "%ld", static_cast<long>(a.frames));
    result = item->putAndInsertString(DCM_NumberOfFrames, text);
    if (result.bad())
    {
      return result;
    }
  }

  // Only a main dataset gets a new UID or lossy marks; pixel data inside a sequence item leaves
  // its item without them.
  if (holder->ident() == EVR_dataset)
  {
    // Decompression counts as not lossy here, so J2K_UIDCreationAlways is the only setting that
    // leads to a new UID.
    if (dcmj2k::wantsNewInstance(params->uidCreation, false))
    {
      result = DcmCodec::newInstance(item, nullptr, nullptr, nullptr);
      if (result.bad())
      {
        return result;
      }
    }
    if (!isLosslessProcess())
    {
      // Without a method, an existing LossyImageCompressionMethod stays as it is.
      result = dcmj2k::markLossyCompression(item, nullptr);
    }
  }
  return result;
}

// Decodes one frame into the caller's buffer. A startFragment of 0 asks for the start to be worked
// out; after success it holds the first fragment of the following frame, ready for the next call.
// Unlike decode(), it returns an invalid bitstream as an error whatever ignoreInvalidBitstream
// says.
OFCondition DJ2KDecoderBase::decodeFrame(const DcmRepresentationParameter* /*fromParam*/, DcmPixelSequence* fromPixSeq,
  const DcmCodecParameter* cp, DcmItem* dataset, Uint32 frameNo, Uint32& startFragment, void* buffer, Uint32 bufSize,
  OFString& decompressedColorModel) const
{
  const DJ2KCodecParameter* params = dcmj2k::codecParameter(cp);
  if (!params || !fromPixSeq || !buffer)
  {
    return EC_IllegalCall;
  }
  if (!dataset)
  {
    return EC_IllegalParameter;
  }
  ImageAttributes a;
  OFCondition result = readImageAttributes(dataset, fromPixSeq, false, a);
  if (result.bad())
  {
    return result;
  }
  if (startFragment == 0)
  {
    result = DcmCodec::determineStartFragment(frameNo, a.frames, fromPixSeq, startFragment);
    if (result.bad())
    {
      return result;
    }
  }
  DCMJ2K_DEBUG("starting to decode frame " << frameNo << " with fragment " << startFragment);
  result = decodeFrame(fromPixSeq, params, dataset, frameNo, startFragment, buffer, bufSize, a.frames, a.columns,
    a.rows, a.samplesPerPixel, a.bytesPerSample);
  if (result.good())
  {
    // The colour model reported is the one the dataset already states.
    result = dataset->findAndGetOFString(DCM_PhotometricInterpretation, decompressedColorModel);
  }
  return result;
}

// The worker behind both public paths. Besides filling the buffer it changes two things of the
// caller's: startFragment, and for colour images the dataset's PlanarConfiguration.
OFCondition DJ2KDecoderBase::decodeFrame(DcmPixelSequence* fromPixSeq, const DJ2KCodecParameter* cp, DcmItem* dataset,
  Uint32 frameNo, Uint32& startFragment, void* buffer, Uint32 bufSize, Sint32 imageFrames, Uint16 imageColumns,
  Uint16 imageRows, Uint16 imageSamplesPerPixel, Uint16 bytesPerSample)
{
  if (!fromPixSeq || !cp || !dataset || !buffer)
  {
    return EC_IllegalCall;
  }
  OFCondition result = EC_Normal;
  Uint16 pixelRepresentation = 0;
  (void)dataset->findAndGetUint16(DCM_PixelRepresentation, pixelRepresentation);

  const Uint32 fragments =
    computeNumberOfFragments(imageFrames, frameNo, startFragment, cp->ignoreOffsetTable, fromPixSeq);
  if (fragments == 0)
  {
    result = EC_J2KCannotComputeNumberOfFragments;
  }

  OFString sopClassUID;
  OFString photometricInterpretation;
  (void)dataset->findAndGetOFString(DCM_SOPClassUID, sopClassUID);
  (void)dataset->findAndGetOFString(DCM_PhotometricInterpretation, photometricInterpretation);

  Uint16 planarConfiguration = 0;
  if (imageSamplesPerPixel >= 2)
  {
    Uint16 stored = 2;
    if (dataset->findAndGetUint16(DCM_PlanarConfiguration, stored).good() && stored != 0)
    {
      DCMJ2K_WARN("invalid value for PlanarConfiguration " << DCM_PlanarConfiguration << ", should be \"0\"");
    }
    switch (cp->planarConfiguration)
    {
      case J2K_PlanarConfigurationKeep:
        planarConfiguration =
          (stored == 0 || stored == 1) ? stored : determinePlanarConfiguration(sopClassUID, photometricInterpretation);
        break;
      case J2K_PlanarConfigurationAuto:
        planarConfiguration = determinePlanarConfiguration(sopClassUID, photometricInterpretation);
        break;
      case J2K_PlanarConfigurationColorByPixel: planarConfiguration = 0; break;
      case J2K_PlanarConfigurationColorByPlane: planarConfiguration = 1; break;
    }
  }
  if (result.bad())
  {
    return result;
  }

  // Join the frame's fragments into one codestream: sum their lengths first,
  // then copy them into a single allocation.
  size_t total = 0;
  for (Uint32 i = 0; i < fragments; ++i)
  {
    DcmPixelItem* fragment = nullptr;
    result = fromPixSeq->getItem(fragment, startFragment + i);
    if (result.bad())
    {
      return result;
    }
    if (fragment)
    {
      total += fragment->getLength();
    }
  }
  // Asks for at least one byte, so that a frame with only empty fragments still has a valid buffer
  // to pass on.
  std::unique_ptr<Uint8[]> joined(new (std::nothrow) Uint8[total ? total : 1]);
  if (!joined)
  {
    return EC_MemoryExhausted;
  }
  size_t joinedLength = 0;
  for (Uint32 i = 0; i < fragments; ++i)
  {
    DcmPixelItem* fragment = nullptr;
    // This pass moves the caller's index, which the measuring pass above left alone.
    result = fromPixSeq->getItem(fragment, startFragment++);
    if (result.bad())
    {
      return result;
    }
    if (!fragment)
    {
      continue;
    }
    Uint8* bytes = nullptr;
    result = fragment->getUint8Array(bytes);
    if (result.bad())
    {
      return result;
    }
    const size_t length = fragment->getLength();
    if (!bytes || length == 0)
    {
      continue;
    }
    // Keeps the copy inside the allocation if a fragment is now longer than when it was measured.
    // The subtraction can't wrap, as joinedLength never exceeds total.
    if (length > total - joinedLength)
    {
      return EC_IllegalCall;
    }
    std::memcpy(joined.get() + joinedLength, bytes, length);
    joinedLength += length;
  }

  result = dcmj2k::decodeJPEG2000(joined.get(), joinedLength, buffer, bufSize, imageColumns, imageRows,
    imageSamplesPerPixel, bytesPerSample, pixelRepresentation);
  if (result.bad())
  {
    return result;
  }

  // The rearrangement reads the decoded samples as colour-by-pixel, so configuration 0 needs no
  // work.
  if (imageSamplesPerPixel == 3 && planarConfiguration == 1)
  {
    DCMJ2K_DEBUG("converting to planar configuration 1");
    if (bytesPerSample == 1)
    {
      result = createPlanarConfiguration1Byte(static_cast<Uint8*>(buffer), imageColumns, imageRows);
    }
    else
    {
      result = createPlanarConfiguration1Word(static_cast<Uint16*>(buffer), imageColumns, imageRows);
    }
  }
  // Swaps two-byte samples between little-endian and the machine's byte order; on a little-endian
  // machine nothing changes.
  if (result.good() && bytesPerSample == 2)
  {
    result = swapIfNecessary(gLocalByteOrder, EBO_LittleEndian, buffer, bufSize, sizeof(Uint16));
  }
  // Written only after success, so that the attribute describes the samples in the buffer. Under
  // the Keep setting the next frame reads this 0 or 1 back and gets the same layout.
  if (imageSamplesPerPixel >= 2 && result.good())
  {
    (void)dataset->putAndInsertUint16(DCM_PlanarConfiguration, planarConfiguration);
  }
  return result;
}

// Both encode overloads refuse, since this class only decompresses.
OFCondition DJ2KDecoderBase::encode(const Uint16*, const Uint32, const DcmRepresentationParameter*, DcmPixelSequence*&,
  const DcmCodecParameter*, DcmStack&, OFBool&) const
{
  return EC_IllegalCall;
}

OFCondition DJ2KDecoderBase::encode(const E_TransferSyntax, const DcmRepresentationParameter*, DcmPixelSequence*,
  const DcmRepresentationParameter*, DcmPixelSequence*&, const DcmCodecParameter*, DcmStack&, OFBool&) const
{
  return EC_IllegalCall;
}

OFBool DJ2KDecoderBase::canChangeCoding(const E_TransferSyntax oldRepType, const E_TransferSyntax newRepType) const
{
  return dcmj2k::convertsBetween(supportedTransferSyntax(), oldRepType, newRepType);
}

// Gives 8 for 2 to 8 stored bits, 16 for 9 to 16, and 0 for any other depth.
Uint16 DJ2KDecoderBase::decodedBitsAllocated(Uint16 /*bitsAllocated*/, Uint16 bitsStored) const
{
  if (bitsStored < 2 || bitsStored > 16)
  {
    return 0;
  }
  return bitsStored <= 8 ? 8 : 16;
}

// Decoding reports the dataset's own colour model, so a missing or empty attribute is an error
// here, each with its own condition.
OFCondition DJ2KDecoderBase::determineDecompressedColorModel(const DcmRepresentationParameter* /*fromParam*/,
  DcmPixelSequence* /*fromPixSeq*/, const DcmCodecParameter* /*cp*/, DcmItem* dataset,
  OFString& decompressedColorModel) const
{
  if (!dataset)
  {
    return EC_IllegalParameter;
  }
  OFCondition result = dataset->findAndGetOFString(DCM_PhotometricInterpretation, decompressedColorModel);
  if (result == EC_TagNotFound)
  {
    DCMJ2K_WARN("mandatory element PhotometricInterpretation " << DCM_PhotometricInterpretation << " is missing");
    return EC_MissingAttribute;
  }
  if (result.bad())
  {
    DCMJ2K_WARN("cannot retrieve value of element PhotometricInterpretation " << DCM_PhotometricInterpretation << ": "
                                                                              << result.text());
    return result;
  }
  if (decompressedColorModel.empty())
  {
    DCMJ2K_WARN("no value for mandatory element PhotometricInterpretation " << DCM_PhotometricInterpretation);
    return EC_MissingValue;
  }
  return EC_Normal;
}

// Counts the items from startItem that belong to currentFrame, trying the cheapest evidence first:
// the last frame, one fragment per frame, the offset table, then the fragments' opening bytes. 0
// means that the count can't be told.
Uint32 DJ2KDecoderBase::computeNumberOfFragments(Sint32 numberOfFrames, Uint32 currentFrame, Uint32 startItem,
  OFBool ignoreOffsetTable, DcmPixelSequence* pixSeq)
{
  if (!pixSeq)
  {
    return 0;
  }
  const unsigned long items = pixSeq->card();
  if (startItem >= items)
  {
    return 0;
  }
  // The last frame (or the only one) takes all remaining items.
  if (numberOfFrames < 2 || static_cast<Sint64>(currentFrame) + 1 == numberOfFrames)
  {
    return static_cast<Uint32>(items - startItem);
  }
  // One fragment per frame.
  if (items == static_cast<unsigned long>(numberOfFrames) + 1)
  {
    return 1;
  }

  if (!ignoreOffsetTable)
  {
    DcmPixelItem* table = nullptr;
    Uint8* tableBytes = nullptr;
    // The table is used only when it has exactly 4 bytes per frame; an empty one falls through to
    // the search below. The last test keeps the read of the next frame's entry inside the table.
    if (pixSeq->getItem(table, 0).good() && table &&
        static_cast<Uint64>(table->getLength()) == static_cast<Uint64>(numberOfFrames) * 4 &&
        table->getUint8Array(tableBytes).good() && tableBytes && currentFrame + 1 < static_cast<Uint32>(numberOfFrames))
    {
      Uint32 target = 0;
      std::memcpy(&target, tableBytes + 4 * (static_cast<size_t>(currentFrame) + 1), sizeof(target));
      swapIfNecessary(gLocalByteOrder, EBO_LittleEndian, &target, sizeof(target), sizeof(target));
      Uint64 offset = 0;
      unsigned long index = 1;
      while (offset < target && index < items)
      {
        DcmPixelItem* fragment = nullptr;
        if (pixSeq->getItem(fragment, index).bad() || !fragment)
        {
          break;
        }
        // Offsets count from the first item after the table and include each item's 8 bytes of tag
        // and length. With fragments of 100 bytes and a next frame at 216, the sum runs 108, 216
        // and stops at index 3, so a frame starting at item 1 has 2 fragments.
        offset += static_cast<Uint64>(fragment->getLength()) + 8;
        ++index;
        // The sum must hit the target exactly and lie beyond startItem. A target inside a fragment
        // gives no count, and the search below takes over.
        if (offset == target && index > startItem)
        {
          return static_cast<Uint32>(index - startItem);
        }
      }
    }
  }

  // No usable offset table: the frame ends before the next fragment that
  // opens a codestream or a JP2 file.
  for (Uint32 k = 1;; ++k)
  {
    const unsigned long index = static_cast<unsigned long>(startItem) + k;
    // The last frame was handled at the top, so a later frame must still begin somewhere; reaching
    // the end means that its start wasn't found.
    if (index >= items)
    {
      return 0;
    }
    DcmPixelItem* fragment = nullptr;
    Uint8* bytes = nullptr;
    if (pixSeq->getItem(fragment, index).bad() || !fragment || fragment->getUint8Array(bytes).bad() || !bytes)
    {
      return 0;
    }
    const Uint32 length = fragment->getLength();
    // A fragment this short ends the search without a count, rather than being taken as a
    // continuation.
    if (length < 4)
    {
      return 0;
    }
    if (isJPEG2000StartOfCodestream(bytes, length))
    {
      return k;
    }
  }
}

// The first UID gives colour-by-plane whatever the colour model; the other two do so only together
// with YBR_FULL. Everything else is colour-by-pixel.
Uint16 DJ2KDecoderBase::determinePlanarConfiguration(const OFString& sopClassUID,
  const OFString& photometricInterpretation)
{
  if (sopClassUID == "1.2.840.10008.5.1.1.30")
  {
    return 1;
  }
  if (photometricInterpretation == "YBR_FULL" &&
      (sopClassUID == "1.2.840.10008.5.1.4.1.1.3.1" || sopClassUID == "1.2.840.10008.5.1.4.1.1.6.1"))
  {
    return 1;
  }
  return 0;
}

OFCondition DJ2KDecoderBase::createPlanarConfiguration1Byte(Uint8* imageFrame, Uint16 columns, Uint16 rows)
{
  return rearrangePlanes(imageFrame, columns, rows, true);
}

OFCondition DJ2KDecoderBase::createPlanarConfiguration1Word(Uint16* imageFrame, Uint16 columns, Uint16 rows)
{
  return rearrangePlanes(imageFrame, columns, rows, true);
}

// Reverses createPlanarConfiguration1Byte: R0 R1 G0 G1 B0 B1 becomes R0 G0 B0 R1 G1 B1 again.
OFCondition DJ2KDecoderBase::createPlanarConfiguration0Byte(Uint8* imageFrame, Uint16 columns, Uint16 rows)
{
  return rearrangePlanes(imageFrame, columns, rows, false);
}

OFCondition DJ2KDecoderBase::createPlanarConfiguration0Word(Uint16* imageFrame, Uint16 columns, Uint16 rows)
{
  return rearrangePlanes(imageFrame, columns, rows, false);
}

// Null data gives false. The codestream marker needs 2 bytes and the JP2 signature 12, so a
// shorter fragment can match only the marker.
OFBool DJ2KDecoderBase::isJPEG2000StartOfCodestream(Uint8* data, Uint32 length)
{
  return DJ2KStartsWithCodestreamMarker(data, length) || DJ2KStartsWithJP2Signature(data, length);
}
