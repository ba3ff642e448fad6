/*
 * Gives codec tests a second opinion on pixel values. compressWithOpenJPEG turns Component samples
 * into bytes in memory, setEncapsulatedPixels wraps such bytes as fragments in a dataset from
 * makeImageDataset, and decompressWithOpenJPEG yields reference samples that dicomSample maps to
 * the values expected in native pixel data. nativePixelBytes and encapsulatedItems copy results
 * back out of a dataset, so comparisons don't depend on the element staying alive. The functions
 * share no state, while LogCapture changes its logger for as long as the object exists and
 * restores it afterwards.
 */
#ifndef dcmj2kcodecTestUtilities_h
#define dcmj2kcodecTestUtilities_h

// Helpers of the codec tests: codestreams made and decoded with plain
// OpenJPEG (independent of the codec), DICOM datasets with native or
// encapsulated pixel data, and a capture of the codec's log messages.

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dctk.h"
#include "dcmtk/dcmdata/dcpixseq.h"
#include "dcmtk/dcmdata/dcpxitem.h"
#include "dcmtk/oflog/appender.h"
#include "dcmtk/oflog/oflog.h"
#include "dcmtk/oflog/spi/logevent.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace testutil
{

// The path ends in a slash because pydicomFile appends the bare file name to it.
const char* const PydicomFiles = "/usr/lib/python3/dist-packages/pydicom/data/test_files/";

// Only joins the strings; whether the file exists is left to the caller to find out.
inline std::string pydicomFile(const char* name)
{
  return std::string(PydicomFiles) + name;
}

/// One component of an image to compress with OpenJPEG.
struct Component
{
  // Row by row, for the component's own grid: with dx or dy above 1 there are fewer samples than
  // image pixels.
  std::vector<int32_t> samples;
  unsigned prec = 8;
  bool sgnd = false;
  // Subsampling steps relative to the image grid; they are used as divisors when compressing, so
  // they must not be 0.
  unsigned dx = 1;
  unsigned dy = 1;
};

/// Compresses an image with plain OpenJPEG (reversible unless asked) into a
/// codestream or a JP2 file. Empty on failure.
inline std::vector<Uint8> compressWithOpenJPEG(unsigned width, unsigned height,
  const std::vector<Component>& components, OPJ_CODEC_FORMAT format = OPJ_CODEC_J2K, bool irreversible = false,
  float ratio = 0.0f)
{
  // The component sizes are rounded up so that a partial step at the edge still gets a sample:
  // width 5 with dx 2 gives (5 + 2 - 1) / 2 = 3 columns.
  std::vector<opj_image_cmptparm_t> params(components.size());
  for (size_t c = 0; c < components.size(); ++c)
  {
    std::memset(&params[c], 0, sizeof(params[c]));
    params[c].dx = components[c].dx;
    params[c].dy = components[c].dy;
    params[c].w = (width + components[c].dx - 1) / components[c].dx;
    params[c].h = (height + components[c].dy - 1) / components[c].dy;
    params[c].prec = components[c].prec;
    params[c].sgnd = components[c].sgnd ? 1 : 0;
  }
  opj_image_t* image = opj_image_create(static_cast<OPJ_UINT32>(components.size()), params.data(),
    components.size() == 1 ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB);
  if (!image)
  {
    return {};
  }
  // The image area starts at the origin, so x1 and y1 equal the width and height on the full grid,
  // whatever the subsampling of the components.
  image->x0 = 0;
  image->y0 = 0;
  image->x1 = width;
  image->y1 = height;
  for (size_t c = 0; c < components.size(); ++c)
  {
    const size_t n = static_cast<size_t>(params[c].w) * params[c].h;
    // Bounded by both lengths: surplus samples are ignored, and a short vector leaves the
    // remaining samples as opj_image_create set them.
    for (size_t i = 0; i < n && i < components[c].samples.size(); ++i)
    {
      image->comps[c].data[i] = components[c].samples[i];
    }
  }
  opj_cparameters_t parameters;
  opj_set_default_encoder_parameters(&parameters);
  parameters.tcp_numlayers = 1;
  // A ratio of 0 sets no size limit, so together with the reversible transform the result is
  // lossless. A positive ratio discards data even when irreversible is false.
  parameters.tcp_rates[0] = ratio;
  parameters.cp_disto_alloc = 1;
  parameters.irreversible = irreversible ? 1 : 0;
  // Each further resolution halves the image, so small images can't carry the default number. A
  // smaller side of 5 goes 5, 2, 1 and allows 3 resolutions; the default stays the upper limit.
  unsigned smaller = std::min(width, height);
  int resolutions = 1;
  while (smaller >= 2 && resolutions < parameters.numresolution)
  {
    smaller /= 2;
    ++resolutions;
  }
  parameters.numresolution = std::min(parameters.numresolution, resolutions);
  opj_codec_t* codec = opj_create_compress(format);
  std::vector<Uint8> out;
  // The write position is kept apart from the size of out, because the encoder may seek back to
  // fill in earlier bytes, such as a JP2 box length, without cutting off what follows.
  struct Writer
  {
    std::vector<Uint8>* out;
    size_t position;
  } writer = { &out, 0 };
  opj_stream_t* stream = opj_stream_create(65536, OPJ_FALSE);
  opj_stream_set_user_data(stream, &writer, nullptr);
  opj_stream_set_write_function(stream, [](void* buffer, OPJ_SIZE_T n, void* user) -> OPJ_SIZE_T {
    Writer* w = static_cast<Writer*>(user);
    // Grows the buffer only when the write passes its end; after a seek back, existing bytes are
    // overwritten in place.
    if (w->out->size() < w->position + n)
    {
      w->out->resize(w->position + n);
    }
    std::memcpy(w->out->data() + w->position, buffer, n);
    w->position += n;
    return n;
  });
  opj_stream_set_skip_function(stream, [](OPJ_OFF_T n, void* user) -> OPJ_OFF_T {
    Writer* w = static_cast<Writer*>(user);
    // Skipping past the end extends the output with zero bytes, so the gap exists even if nothing
    // is written there later.
    w->position += static_cast<size_t>(n);
    if (w->out->size() < w->position)
    {
      w->out->resize(w->position);
    }
    return n;
  });
  opj_stream_set_seek_function(stream, [](OPJ_OFF_T p, void* user) -> OPJ_BOOL {
    static_cast<Writer*>(user)->position = static_cast<size_t>(p);
    return OPJ_TRUE;
  });
  // OpenJPEG needs these calls in this order, and the chain stops at the first failure.
  // opj_end_compress belongs to it because it finishes the output; the cleanup below runs either
  // way.
  const bool ok = codec && opj_setup_encoder(codec, &parameters, image) && opj_start_compress(codec, image, stream) &&
                  opj_encode(codec, stream) && opj_end_compress(codec, stream);
  opj_stream_destroy(stream);
  if (codec)
  {
    opj_destroy_codec(codec);
  }
  opj_image_destroy(image);
  if (!ok)
  {
    // Drops a partly written stream, so that callers can take an empty result as failure.
    out.clear();
  }
  return out;
}

/// A decoded image as plain OpenJPEG gives it.
struct DecodedImage
{
  // Size on the full image grid; a subsampled component holds fewer samples than width times
  // height.
  unsigned width = 0;
  unsigned height = 0;
  std::vector<Component> components;
};

/// Decompresses a codestream or JP2 file with plain OpenJPEG and its
/// default settings. False when OpenJPEG refuses it.
inline bool decompressWithOpenJPEG(const Uint8* data, size_t size, DecodedImage& decoded)
{
  // A JP2 file starts with a 12-byte signature box whose type, at bytes 4 and 5, begins with "jP".
  // Anything else, including input too short to check, is handled as a raw codestream.
  const bool jp2 = size >= 12 && data[4] == 0x6A && data[5] == 0x50;
  opj_codec_t* codec = opj_create_decompress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
  opj_dparameters_t parameters;
  opj_set_default_decoder_parameters(&parameters);
  opj_setup_decoder(codec, &parameters);
  struct Reader
  {
    const Uint8* data;
    size_t size;
    size_t offset;
  } reader = { data, size, 0 };
  opj_stream_t* stream = opj_stream_create(size, OPJ_TRUE);
  opj_stream_set_user_data(stream, &reader, nullptr);
  // OpenJPEG works out the number of bytes left from this length, which it can't learn from the
  // callbacks.
  opj_stream_set_user_data_length(stream, size);
  opj_stream_set_read_function(stream, [](void* buffer, OPJ_SIZE_T n, void* user) -> OPJ_SIZE_T {
    Reader* r = static_cast<Reader*>(user);
    if (r->offset >= r->size)
    {
      // OpenJPEG takes -1 as the end of the stream; a return of 0 would not say that.
      return static_cast<OPJ_SIZE_T>(-1);
    }
    const size_t count = std::min(n, r->size - r->offset);
    std::memcpy(buffer, r->data + r->offset, count);
    r->offset += count;
    return count;
  });
  opj_stream_set_skip_function(stream, [](OPJ_OFF_T n, void* user) -> OPJ_OFF_T {
    Reader* r = static_cast<Reader*>(user);
    const size_t count = std::min(static_cast<size_t>(n), r->size - r->offset);
    r->offset += count;
    return static_cast<OPJ_OFF_T>(count);
  });
  opj_stream_set_seek_function(stream, [](OPJ_OFF_T p, void* user) -> OPJ_BOOL {
    Reader* r = static_cast<Reader*>(user);
    if (p < 0 || static_cast<size_t>(p) > r->size)
    {
      return OPJ_FALSE;
    }
    r->offset = static_cast<size_t>(p);
    return OPJ_TRUE;
  });
  opj_image_t* image = nullptr;
  // The header call allocates the image, which can exist even if decoding then fails. That is why
  // it is destroyed outside the ok branch.
  bool ok = opj_read_header(stream, codec, &image) && opj_decode(codec, stream, image);
  if (ok)
  {
    // The result is not merged into ok: once opj_decode has succeeded, the image counts as
    // decoded. On failure, decoded keeps its former content.
    opj_end_decompress(codec, stream);
    decoded.width = image->x1 - image->x0;
    decoded.height = image->y1 - image->y0;
    decoded.components.clear();
    for (OPJ_UINT32 c = 0; c < image->numcomps; ++c)
    {
      Component component;
      component.prec = image->comps[c].prec;
      component.sgnd = image->comps[c].sgnd != 0;
      component.dx = image->comps[c].dx;
      component.dy = image->comps[c].dy;
      // Uses the component's own w and h, since the image size would read past the buffer of a
      // subsampled component.
      const size_t n = static_cast<size_t>(image->comps[c].w) * image->comps[c].h;
      component.samples.assign(image->comps[c].data, image->comps[c].data + n);
      decoded.components.push_back(component);
    }
  }
  if (image)
  {
    opj_image_destroy(image);
  }
  opj_stream_destroy(stream);
  opj_destroy_codec(codec);
  return ok;
}

/// One decoded sample as a DICOM sample of the given size and
/// PixelRepresentation (the conversion table of the codec, written out
/// plainly): signedness adjusted by 2^(prec-1), then clamped.
inline int64_t dicomSample(int64_t v, unsigned prec, bool sgnd, unsigned bytesPerSample, unsigned pixelRepresentation)
{
  // Needs prec of at least 1, as the shift count would otherwise be out of range. The 64-bit type
  // leaves room for the shifted value before clamping.
  const int64_t offset = int64_t(1) << (prec - 1);
  int64_t low = bytesPerSample == 1 ? -128 : -32768;
  int64_t high = bytesPerSample == 1 ? 127 : 32767;
  if (pixelRepresentation == 0)
  {
    if (sgnd)
    {
      v += offset;
    }
    low = 0;
    high = bytesPerSample == 1 ? 255 : 65535;
  }
  else if (pixelRepresentation == 1 && !sgnd)
  {
    v -= offset;
  }
  return std::min(std::max(v, low), high);
}

/// An image dataset without pixel data. numberOfFrames < 0 leaves
/// NumberOfFrames out.
inline std::unique_ptr<DcmDataset> makeImageDataset(Uint16 rows, Uint16 columns, Uint16 samplesPerPixel,
  Uint16 bitsAllocated, Uint16 bitsStored, Uint16 pixelRepresentation, Sint32 numberOfFrames = -1,
  const char* photometric = nullptr, const char* sopClassUID = UID_SecondaryCaptureImageStorage)
{
  std::unique_ptr<DcmDataset> dataset(new DcmDataset);
  // One buffer serves all three UIDs because putAndInsertString copies the text into the element.
  char uid[100];
  dataset->putAndInsertString(DCM_SOPClassUID, sopClassUID);
  dataset->putAndInsertString(DCM_SOPInstanceUID, dcmGenerateUniqueIdentifier(uid, SITE_INSTANCE_UID_ROOT));
  dataset->putAndInsertString(DCM_StudyInstanceUID, dcmGenerateUniqueIdentifier(uid, SITE_STUDY_UID_ROOT));
  dataset->putAndInsertString(DCM_SeriesInstanceUID, dcmGenerateUniqueIdentifier(uid, SITE_SERIES_UID_ROOT));
  dataset->putAndInsertString(DCM_Modality, "OT");
  dataset->putAndInsertString(DCM_PatientID, "J2K-TEST");
  dataset->putAndInsertUint16(DCM_Rows, rows);
  dataset->putAndInsertUint16(DCM_Columns, columns);
  dataset->putAndInsertUint16(DCM_SamplesPerPixel, samplesPerPixel);
  dataset->putAndInsertUint16(DCM_BitsAllocated, bitsAllocated);
  dataset->putAndInsertUint16(DCM_BitsStored, bitsStored);
  // Without the check, 0 bits stored would wrap to 65535 in the unsigned 16-bit value.
  dataset->putAndInsertUint16(DCM_HighBit, bitsStored > 0 ? bitsStored - 1 : 0);
  dataset->putAndInsertUint16(DCM_PixelRepresentation, pixelRepresentation);
  dataset->putAndInsertString(DCM_PhotometricInterpretation,
    photometric ? photometric : (samplesPerPixel == 1 ? "MONOCHROME2" : "RGB"));
  if (samplesPerPixel > 1)
  {
    dataset->putAndInsertUint16(DCM_PlanarConfiguration, 0);
  }
  if (numberOfFrames >= 0)
  {
    // Written as text because NumberOfFrames has the VR IS. A count of 0 is written as "0", which
    // differs from leaving the attribute out.
    dataset->putAndInsertString(DCM_NumberOfFrames, std::to_string(numberOfFrames).c_str());
  }
  return dataset;
}

/// Puts native pixel data (OB for 8-bit, OW otherwise) into the dataset.
inline OFCondition setNativePixels(DcmItem* item, const std::vector<Uint8>& bytes, Uint16 bitsAllocated)
{
  if (bitsAllocated <= 8)
  {
    return item->putAndInsertUint8Array(DCM_PixelData, bytes.data(), static_cast<unsigned long>(bytes.size()));
  }
  // Rounds up to whole words, so 3 bytes make 2 words with a zero padding byte. The copy keeps the
  // byte order, so 16-bit samples must arrive in the host's order.
  std::vector<Uint16> words((bytes.size() + 1) / 2, 0);
  std::memcpy(words.data(), bytes.data(), bytes.size());
  return item->putAndInsertUint16Array(DCM_PixelData, words.data(), static_cast<unsigned long>(words.size()));
}

/// Puts encapsulated pixel data into the item: an offset table (empty when
/// offsets is empty) followed by the fragments.
inline void setEncapsulatedPixels(DcmItem* item, E_TransferSyntax xfer,
  const std::vector<std::vector<Uint8>>& fragments, const std::vector<Uint32>& offsets = std::vector<Uint32>())
{
  // Ownership moves upwards: the sequence takes the pixel items, the pixel data element takes the
  // sequence, and the item takes the element. Nothing is deleted here for that reason.
  DcmPixelSequence* sequence = new DcmPixelSequence(DcmTag(DCM_PixelData, EVR_OB));
  DcmPixelItem* table = new DcmPixelItem(DcmTag(DCM_Item, EVR_OB));
  if (!offsets.empty())
  {
    std::vector<Uint8> bytes(offsets.size() * 4);
    for (size_t i = 0; i < offsets.size(); ++i)
    {
      for (int b = 0; b < 4; ++b)
      {
        // Writes the offsets as little-endian 32-bit values on any host: 258 becomes the bytes 2,
        // 1, 0, 0. The offsets are taken as given and not checked against the fragments.
        bytes[4 * i + b] = static_cast<Uint8>(offsets[i] >> (8 * b));
      }
    }
    table->putUint8Array(bytes.data(), static_cast<Uint32>(bytes.size()));
  }
  // The offset table has to be the first item of the sequence, even when it is empty; the
  // fragments follow in the order given.
  sequence->insert(table);
  for (const std::vector<Uint8>& fragment : fragments)
  {
    DcmPixelItem* pixelItem = new DcmPixelItem(DcmTag(DCM_Item, EVR_OB));
    pixelItem->putUint8Array(fragment.data(), static_cast<Uint32>(fragment.size()));
    sequence->insert(pixelItem);
  }
  DcmPixelData* pixelData = new DcmPixelData(DCM_PixelData);
  pixelData->putOriginalRepresentation(xfer, nullptr, sequence);
  // OFTrue replaces pixel data already in the item, so the function can be called again on the
  // same dataset.
  item->insert(pixelData, OFTrue);
}

/// The item's pixel data element, or null.
inline DcmPixelData* pixelDataOf(DcmItem* item)
{
  DcmElement* element = nullptr;
  // The ident check makes the cast below valid, since an element found under this tag need not be
  // a DcmPixelData object. The returned pointer still belongs to the item.
  if (item->findAndGetElement(DCM_PixelData, element).bad() || !element || element->ident() != EVR_PixelData)
  {
    return nullptr;
  }
  return static_cast<DcmPixelData*>(element);
}

/// The first byteCount bytes of the item's native pixel data, empty when the
/// current representation is not native or too short.
inline std::vector<Uint8> nativePixelBytes(DcmItem* item, size_t byteCount)
{
  DcmPixelData* pixelData = pixelDataOf(item);
  Uint16* words = nullptr;
  // getLength counts bytes, not words, so it compares directly with byteCount.
  if (!pixelData || pixelData->getUint16Array(words).bad() || !words || pixelData->getLength() < byteCount)
  {
    return {};
  }
  const Uint8* bytes = reinterpret_cast<const Uint8*>(words);
  return std::vector<Uint8>(bytes, bytes + byteCount);
}

/// Fragments of the item's encapsulated representation in the given
/// transfer syntax (item 0, the offset table, included).
inline std::vector<std::vector<Uint8>> encapsulatedItems(DcmItem* item, E_TransferSyntax xfer,
  const DcmRepresentationParameter* parameter)
{
  std::vector<std::vector<Uint8>> items;
  DcmPixelData* pixelData = pixelDataOf(item);
  DcmPixelSequence* sequence = nullptr;
  if (!pixelData || pixelData->getEncapsulatedRepresentation(xfer, parameter, sequence).bad() || !sequence)
  {
    return items;
  }
  for (unsigned long i = 0; i < sequence->card(); ++i)
  {
    DcmPixelItem* pixelItem = nullptr;
    Uint8* bytes = nullptr;
    sequence->getItem(pixelItem, i);
    std::vector<Uint8> data;
    if (pixelItem && pixelItem->getUint8Array(bytes).good() && bytes)
    {
      data.assign(bytes, bytes + pixelItem->getLength());
    }
    // An item without readable bytes, such as an empty offset table, still adds an empty entry, so
    // index i here is item i of the sequence.
    items.push_back(data);
  }
  return items;
}

/// Collects the messages that reach the codec's logger at debug level and
/// above while it lives; they do not reach the console meanwhile.
class LogCapture
{
public:
  struct Message
  {
    int level;
    std::string text;
  };

  // Members are initialised in the order of their declaration, and the old level and additivity
  // are read before the body changes them, so the destructor can put them back.
  explicit LogCapture(OFLogger& logger)
    : Logger(logger)
    , Appender(new CaptureAppender(Messages))
    , OldLevel(logger.getLogLevel())
    , OldAdditivity(logger.getAdditivity())
  {
    Logger.addAppender(Appender);
    Logger.setLogLevel(OFLogger::DEBUG_LOG_LEVEL);
    // With additivity off, messages are no longer passed on to the appenders of parent loggers.
    Logger.setAdditivity(false);
  }

  // Detaches the appender first, so the logger no longer writes to Messages by the time that
  // vector is destroyed.
  ~LogCapture()
  {
    Logger.removeAppender(Appender);
    Logger.setLogLevel(OldLevel);
    Logger.setAdditivity(OldAdditivity);
  }

  /// True when a message at this level contains the text.
  bool contains(int level, const std::string& text) const
  {
    for (const Message& message : Messages)
    {
      if (message.level == level && message.text.find(text) != std::string::npos)
      {
        return true;
      }
    }
    return false;
  }

  // Declared before Appender, which holds a reference to it: members are destroyed in reverse
  // order, so the vector outlives this object's hold on the appender.
  std::vector<Message> Messages;

private:
  class CaptureAppender : public dcmtk::log4cplus::Appender
  {
  public:
    explicit CaptureAppender(std::vector<Message>& messages)
      : Target(messages)
    {
    }
    // log4cplus requires this call in the most derived destructor, because it calls the virtual
    // close, which can't be reached from the base class destructor.
    ~CaptureAppender() override { destructorImpl(); }
    void close() override {}

  protected:
    void append(const dcmtk::log4cplus::spi::InternalLoggingEvent& event) override
    {
      // Copies the text, as the event is only valid during the call. The level is kept as the
      // plain number that contains compares for equality.
      Target.push_back({ static_cast<int>(event.getLogLevel()), event.getMessage().c_str() });
    }

  private:
    std::vector<Message>& Target;
  };

  OFLogger& Logger;
  dcmtk::log4cplus::SharedAppenderPtr Appender;
  dcmtk::log4cplus::LogLevel OldLevel;
  bool OldAdditivity;
};

} // namespace testutil

#endif
