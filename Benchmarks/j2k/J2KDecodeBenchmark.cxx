// Decodes one 512x512 16-bit lossless JPEG 2000 frame 100 times in two ways,
// in one run, each in a child process of its own so that its peak memory can
// be told apart:
//  - through the DICOM toolkit: a dataset with the encapsulated frame is
//    converted to an uncompressed transfer syntax by chooseRepresentation,
//    which calls the registered codec;
//  - with OpenJPEG alone, the way a user would write it: a memory stream,
//    read header, decode, and the 32-bit samples copied into 16-bit ones.
// Both decode the same codestream, made once by the codec's lossless encoder
// from a CT-like phantom. The two ways alternate five times; the best
// processor time of each counts (wall-clock time on a shared machine mostly
// measures the other users). Prints the times, the peak memories and their
// ratios; the last line is the processor-time ratio (codec / OpenJPEG).

#include "DJ2KDecoderRegistration.h"
#include "DJ2KEncoderRegistration.h"
#include "DJ2KRepresentationParameter.h"

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dctk.h"
#include "dcmtk/dcmdata/dcpixseq.h"
#include "dcmtk/dcmdata/dcpxitem.h"

#include <openjpeg.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace
{
const int Size = 512;
const int Repetitions = 100;

/// A CT-like slice: a body ellipse with organs of different density, bone
/// and noise, 16 bits unsigned.
std::vector<Uint16> phantom()
{
  std::vector<Uint16> pixels(static_cast<size_t>(Size) * Size);
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0.0, 12.0);
  for (int y = 0; y < Size; ++y)
  {
    for (int x = 0; x < Size; ++x)
    {
      const double u = (x - 256.0) / 220.0;
      const double v = (y - 256.0) / 170.0;
      double value = 24; // air
      if (u * u + v * v < 1.0)
      {
        value = 1040 + 30 * std::sin(x * 0.05) * std::cos(y * 0.04);
        const double lu = (x - 180.0) / 60.0, lv = (y - 240.0) / 80.0;
        const double ru = (x - 332.0) / 60.0, rv = (y - 240.0) / 80.0;
        if (lu * lu + lv * lv < 1.0 || ru * ru + rv * rv < 1.0)
        {
          value = 180 + 40 * std::sin(x * 0.3 + y * 0.2); // lungs
        }
        const double su = (x - 256.0) / 22.0, sv = (y - 360.0) / 22.0;
        if (su * su + sv * sv < 1.0)
        {
          value = 2200; // spine
        }
      }
      value += noise(random);
      pixels[static_cast<size_t>(y) * Size + x] = static_cast<Uint16>(std::clamp(value, 0.0, 65535.0));
    }
  }
  return pixels;
}

std::unique_ptr<DcmDataset> imageDataset()
{
  std::unique_ptr<DcmDataset> dataset(new DcmDataset);
  char uid[100];
  dataset->putAndInsertString(DCM_SOPClassUID, UID_CTImageStorage);
  dataset->putAndInsertString(DCM_SOPInstanceUID, dcmGenerateUniqueIdentifier(uid, SITE_INSTANCE_UID_ROOT));
  dataset->putAndInsertUint16(DCM_Rows, Size);
  dataset->putAndInsertUint16(DCM_Columns, Size);
  dataset->putAndInsertUint16(DCM_SamplesPerPixel, 1);
  dataset->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
  dataset->putAndInsertUint16(DCM_BitsAllocated, 16);
  dataset->putAndInsertUint16(DCM_BitsStored, 16);
  dataset->putAndInsertUint16(DCM_HighBit, 15);
  dataset->putAndInsertUint16(DCM_PixelRepresentation, 0);
  return dataset;
}

/// The codestream of the phantom, made by the codec's lossless encoder.
std::vector<Uint8> makeCodestream(const std::vector<Uint16>& pixels)
{
  DJ2KEncoderRegistration::registerCodecs();
  std::unique_ptr<DcmDataset> dataset = imageDataset();
  dataset->putAndInsertUint16Array(DCM_PixelData, pixels.data(), static_cast<unsigned long>(pixels.size()));
  DJ2KRepresentationParameter lossless(true, 0.0);
  std::vector<Uint8> codestream;
  if (dataset->chooseRepresentation(EXS_JPEG2000LosslessOnly, &lossless).good())
  {
    DcmElement* element = nullptr;
    dataset->findAndGetElement(DCM_PixelData, element);
    DcmPixelSequence* sequence = nullptr;
    static_cast<DcmPixelData*>(element)->getEncapsulatedRepresentation(EXS_JPEG2000LosslessOnly, &lossless, sequence);
    DcmPixelItem* item = nullptr;
    Uint8* bytes = nullptr;
    if (sequence && sequence->getItem(item, 1).good() && item->getUint8Array(bytes).good() && bytes)
    {
      codestream.assign(bytes, bytes + item->getLength());
    }
  }
  DJ2KEncoderRegistration::cleanup();
  return codestream;
}

/// Puts the codestream into the dataset as its only, encapsulated, pixel data.
DcmPixelData* setCompressedPixels(DcmDataset* dataset, const std::vector<Uint8>& codestream)
{
  DcmPixelSequence* sequence = new DcmPixelSequence(DcmTag(DCM_PixelData, EVR_OB));
  sequence->insert(new DcmPixelItem(DcmTag(DCM_Item, EVR_OB)));
  DcmPixelItem* fragment = new DcmPixelItem(DcmTag(DCM_Item, EVR_OB));
  fragment->putUint8Array(codestream.data(), static_cast<Uint32>(codestream.size()));
  sequence->insert(fragment);
  DcmPixelData* pixelData = new DcmPixelData(DCM_PixelData);
  pixelData->putOriginalRepresentation(EXS_JPEG2000LosslessOnly, nullptr, sequence);
  dataset->insert(pixelData, OFTrue);
  return pixelData;
}

/// 100 decodes through chooseRepresentation; false when a decode fails or
/// its pixels differ from the phantom. Decoding replaces the compressed
/// pixel data, so each round starts from a dataset holding the codestream
/// again, as a file read from disk would.
bool decodeThroughToolkit(const std::vector<Uint8>& codestream, const std::vector<Uint16>& expected)
{
  DJ2KDecoderRegistration::registerCodecs();
  std::unique_ptr<DcmDataset> dataset = imageDataset();
  bool ok = true;
  for (int i = 0; i < Repetitions && ok; ++i)
  {
    DcmPixelData* pixelData = setCompressedPixels(dataset.get(), codestream);
    ok = dataset->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).good();
    Uint16* words = nullptr;
    ok = ok && pixelData->getUint16Array(words).good() && words && std::equal(expected.begin(), expected.end(), words);
  }
  DJ2KDecoderRegistration::cleanup();
  return ok;
}

struct Source
{
  const Uint8* data;
  size_t size;
  size_t offset;
};

OPJ_SIZE_T readSource(void* buffer, OPJ_SIZE_T n, void* user)
{
  Source* source = static_cast<Source*>(user);
  if (source->offset >= source->size)
  {
    return static_cast<OPJ_SIZE_T>(-1);
  }
  const size_t count = std::min(n, source->size - source->offset);
  std::memcpy(buffer, source->data + source->offset, count);
  source->offset += count;
  return count;
}

OPJ_OFF_T skipSource(OPJ_OFF_T n, void* user)
{
  Source* source = static_cast<Source*>(user);
  const size_t count = std::min(static_cast<size_t>(n), source->size - source->offset);
  source->offset += count;
  return static_cast<OPJ_OFF_T>(count);
}

OPJ_BOOL seekSource(OPJ_OFF_T position, void* user)
{
  Source* source = static_cast<Source*>(user);
  if (position < 0 || static_cast<size_t>(position) > source->size)
  {
    return OPJ_FALSE;
  }
  source->offset = static_cast<size_t>(position);
  return OPJ_TRUE;
}

/// 100 decodes with OpenJPEG alone.
bool decodeWithOpenJPEG(const std::vector<Uint8>& codestream, const std::vector<Uint16>& expected)
{
  bool ok = true;
  std::vector<Uint16> pixels(expected.size());
  for (int i = 0; i < Repetitions && ok; ++i)
  {
    opj_codec_t* codec = opj_create_decompress(OPJ_CODEC_J2K);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    opj_setup_decoder(codec, &parameters);
    Source source = { codestream.data(), codestream.size(), 0 };
    opj_stream_t* stream = opj_stream_default_create(OPJ_TRUE);
    opj_stream_set_user_data(stream, &source, nullptr);
    opj_stream_set_user_data_length(stream, codestream.size());
    opj_stream_set_read_function(stream, readSource);
    opj_stream_set_skip_function(stream, skipSource);
    opj_stream_set_seek_function(stream, seekSource);
    opj_image_t* image = nullptr;
    ok = opj_read_header(stream, codec, &image) && opj_decode(codec, stream, image) &&
         opj_end_decompress(codec, stream) && image->comps[0].w * image->comps[0].h == pixels.size();
    if (ok)
    {
      const OPJ_INT32* samples = image->comps[0].data;
      for (size_t p = 0; p < pixels.size(); ++p)
      {
        pixels[p] = static_cast<Uint16>(samples[p]);
      }
      ok = pixels == expected;
    }
    if (image)
    {
      opj_image_destroy(image);
    }
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
  }
  return ok;
}

struct Measurement
{
  bool ok = false;
  double seconds = 0.0;    // wall-clock time of the decodes
  double cpuSeconds = 0.0; // processor time of the whole child
  long peakKiB = 0;
};

/// Runs one way of decoding in a child process: its time (measured in the
/// child) and its peak resident memory.
template <typename Work>
Measurement measure(Work work)
{
  int pipeEnds[2];
  Measurement result;
  if (pipe(pipeEnds) != 0)
  {
    return result;
  }
  const pid_t child = fork();
  if (child == 0)
  {
    close(pipeEnds[0]);
    const auto start = std::chrono::steady_clock::now();
    Measurement m;
    m.ok = work();
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const ssize_t written = write(pipeEnds[1], &m, sizeof(m));
    _exit(written == static_cast<ssize_t>(sizeof(m)) ? 0 : 1);
  }
  close(pipeEnds[1]);
  Measurement m;
  const bool received = read(pipeEnds[0], &m, sizeof(m)) == static_cast<ssize_t>(sizeof(m));
  close(pipeEnds[0]);
  int status = 0;
  struct rusage usage;
  std::memset(&usage, 0, sizeof(usage));
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !received)
  {
    return result;
  }
  result = m;
  result.ok = m.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  result.peakKiB = usage.ru_maxrss;
  result.cpuSeconds =
    usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + 1e-6 * (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
  return result;
}
} // namespace

int main()
{
  const std::vector<Uint16> pixels = phantom();
  const std::vector<Uint8> codestream = makeCodestream(pixels);
  if (codestream.empty())
  {
    std::fprintf(stderr, "The phantom could not be compressed\n");
    return 1;
  }
  std::printf("codestream: %zu bytes for %d x %d x 16 bits (%.2f:1)\n", codestream.size(), Size, Size,
    2.0 * pixels.size() / codestream.size());

  // The machine may be shared: alternate the two ways five times and keep
  // the best time of each.
  Measurement plain;
  Measurement toolkit;
  for (int round = 0; round < 5; ++round)
  {
    const Measurement p = measure([&] { return decodeWithOpenJPEG(codestream, pixels); });
    const Measurement t = measure([&] { return decodeThroughToolkit(codestream, pixels); });
    if (!p.ok || !t.ok)
    {
      plain.ok = p.ok;
      toolkit.ok = t.ok;
      break;
    }
    if (round == 0 || p.cpuSeconds < plain.cpuSeconds)
    {
      plain = p;
    }
    if (round == 0 || t.cpuSeconds < toolkit.cpuSeconds)
    {
      toolkit = t;
    }
  }
  if (!plain.ok || !toolkit.ok)
  {
    std::fprintf(stderr, "A decode failed or gave other pixels (OpenJPEG %s, codec %s)\n", plain.ok ? "ok" : "failed",
      toolkit.ok ? "ok" : "failed");
    return 1;
  }
  std::printf("OpenJPEG alone: %d decodes in %.3f s wall, %.3f s processor (%.2f ms each), peak memory %ld KiB\n",
    Repetitions, plain.seconds, plain.cpuSeconds, 1000.0 * plain.cpuSeconds / Repetitions, plain.peakKiB);
  std::printf(
    "DICOM toolkit + codec: %d decodes in %.3f s wall, %.3f s processor (%.2f ms each), peak memory %ld KiB\n",
    Repetitions, toolkit.seconds, toolkit.cpuSeconds, 1000.0 * toolkit.cpuSeconds / Repetitions, toolkit.peakKiB);
  std::printf("wall-clock ratio (codec / OpenJPEG): %.3f\n", toolkit.seconds / plain.seconds);
  std::printf("peak memory ratio (codec / OpenJPEG): %.3f\n", double(toolkit.peakKiB) / plain.peakKiB);
  std::printf("%.3f\n", toolkit.cpuSeconds / plain.cpuSeconds);
  return 0;
}
