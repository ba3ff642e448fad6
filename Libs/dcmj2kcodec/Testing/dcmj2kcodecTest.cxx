// Tests of the JPEG 2000 codec: parameters and registration, frame
// decompression, the decoder (fragments, frames, planar configuration,
// dataset updates), the encoder (lossless round trips, lossy compression,
// dataset updates), the memory sink, the sample files Debian's pydicom ships,
// and corrupted codestreams.

#include "DJ2KCodecParameter.h"
#include "DJ2KConditions.h"
#include "DJ2KDecoder.h"
#include "DJ2KDecoderRegistration.h"
#include "DJ2KEncoder.h"
#include "DJ2KEncoderRegistration.h"
#include "DJ2KFrameDecompression.h"
#include "DJ2KLosslessDecoder.h"
#include "DJ2KLosslessEncoder.h"
#include "DJ2KMemorySink.h"
#include "DJ2KRepresentationParameter.h"

#include "dcmj2kcodecTestUtilities.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstdlib>
#include <random>
#include <thread>

using namespace testutil;

// QFETCH and addColumn carry values in QVariant, which can hold these enums only once they are
// declared as metatypes; without the declarations the data tables with such columns would not
// compile.
Q_DECLARE_METATYPE(E_TransferSyntax)
Q_DECLARE_METATYPE(J2K_PlanarConfiguration)
Q_DECLARE_METATYPE(J2K_UIDCreation)

namespace
{

const int DebugLevel = OFLogger::DEBUG_LOG_LEVEL;
const int WarnLevel = OFLogger::WARN_LOG_LEVEL;
const int ErrorLevel = OFLogger::ERROR_LOG_LEVEL;

/// A ramp-like test image of n samples that uses the whole range of the
/// given precision, with some texture so that compression has work to do.
std::vector<int32_t> testSamples(size_t n, unsigned prec, bool sgnd, unsigned seed = 1)
{
  // The standard fixes the output of mt19937 for a given seed, so calling this function again with
  // the same arguments gives the same samples. The decoder tests rely on it: they regenerate the
  // expected values from the seed rather than keep them beside the codestream.
  std::mt19937 random(seed);
  // Held in 64 bits so that the shift and the sums below cannot overflow at high precisions. For
  // 12 bits range is 4096, and low is 0 for unsigned or -2048 for signed samples.
  const int64_t range = int64_t(1) << prec;
  const int64_t low = sgnd ? -(range / 2) : 0;
  std::vector<int32_t> samples(n);
  for (size_t i = 0; i < n; ++i)
  {
    // A step of 37 that wraps at the range: at 8 bits i = 6 gives 222 and i = 7 gives 259 % 256 =
    // 3.
    const int64_t smooth = static_cast<int64_t>((i * 37) % static_cast<size_t>(range));
    const int64_t noise = static_cast<int64_t>(random() % 7);
    // The second modulo brings the sum of ramp and noise back into range: at 8 bits 255 + 6 = 261
    // becomes 5. Adding low last moves the result to the signed interval where that is asked for.
    samples[i] = static_cast<int32_t>(low + (smooth + noise) % range);
  }
  if (n > 1)
  {
    // The two ends of the range are placed by hand, as the ramp need not reach them in a small
    // image: 0 and 255 for 8 bits unsigned, -2048 and 2047 for 12 bits signed. An image of a
    // single sample keeps its ramp value.
    samples[0] = static_cast<int32_t>(low);
    samples[1] = static_cast<int32_t>(low + range - 1);
  }
  return samples;
}

/// Native little-endian bytes of interleaved samples.
std::vector<Uint8> sampleBytes(const std::vector<int32_t>& samples, unsigned bytesPerSample)
{
  std::vector<Uint8> bytes(samples.size() * bytesPerSample);
  for (size_t i = 0; i < samples.size(); ++i)
  {
    // The conversion to unsigned gives two's complement bits, so signed samples come out
    // sign-extended over the whole stored sample: -5 becomes the bytes FB FF with two bytes per
    // sample and FB with one. Only 1 and 2 are meaningful for bytesPerSample.
    const Uint32 v = static_cast<Uint32>(samples[i]);
    bytes[i * bytesPerSample] = static_cast<Uint8>(v);
    if (bytesPerSample == 2)
    {
      bytes[i * 2 + 1] = static_cast<Uint8>(v >> 8);
    }
  }
  return bytes;
}

/// One 8-bit grey codestream of the given size.
std::vector<Uint8> greyCodestream(unsigned width, unsigned height, unsigned seed = 1)
{
  Component component;
  component.prec = 8;
  // A caller that wants the expected pixels calls testSamples with width * height, 8, false and
  // the same seed. Different seeds keep the frames of a multi-frame image distinguishable, so
  // frames swapped by the decoder are noticed.
  component.samples = testSamples(static_cast<size_t>(width) * height, 8, false, seed);
  return compressWithOpenJPEG(width, height, { component });
}

/// A copy of the dataset whose pixel data is only the encapsulated
/// representation in xfer (no native representation to fall back on).
std::unique_ptr<DcmDataset> encapsulatedCopy(DcmDataset* source, E_TransferSyntax xfer,
  const DcmRepresentationParameter* parameter)
{
  // After compression the source dataset still holds its native pixels, and asking it for an
  // uncompressed syntax would hand those back without running a decoder. Round-trip tests
  // therefore decode this copy. The result is null when source has no representation for xfer and
  // parameter.
  DcmPixelData* pixelData = pixelDataOf(source);
  DcmPixelSequence* sequence = nullptr;
  if (!pixelData || pixelData->getEncapsulatedRepresentation(xfer, parameter, sequence).bad() || !sequence)
  {
    return nullptr;
  }
  std::unique_ptr<DcmDataset> copy(new DcmDataset(*source));
  copy->findAndDeleteElement(DCM_PixelData);
  DcmPixelData* newPixelData = new DcmPixelData(DCM_PixelData);
  // The pixel data element takes ownership of the sequence it is given, while the one found above
  // still belongs to source, so a copy is passed on. The parameter is dropped: the new original
  // representation is stored without one.
  newPixelData->putOriginalRepresentation(xfer, nullptr, new DcmPixelSequence(*sequence));
  copy->insert(newPixelData, OFTrue);
  return copy;
}

OFString stringOf(DcmItem* item, const DcmTagKey& key)
{
  // A missing element leaves value empty, so an absent and an empty attribute look the same here;
  // tests that must tell them apart use tagExists as well.
  OFString value;
  item->findAndGetOFString(key, value);
  return value;
}

/// Calls a codec's encode the way the codec list does, with the pixel data
/// element on top of the stack and its holder below.
OFCondition callEncode(const DcmCodec& codec, DcmItem* holder, const std::vector<Uint8>& bytes,
  const DcmRepresentationParameter* representation, const DcmCodecParameter* parameter, DcmPixelSequence*& sequence)
{
  // The instance is called directly, without the codec list, so no registration is needed and the
  // codec's own condition comes back unchanged. On success the caller owns the sequence and has to
  // delete it.
  DcmPixelData* pixelData = pixelDataOf(holder);
  DcmStack stack;
  stack.push(holder);
  stack.push(pixelData);
  OFBool removeOld = OFFalse;
  // encode takes 16-bit words, so the bytes are copied into a buffer rounded up to whole words: 31
  // bytes use 16 words with the last byte zero. The length passed on stays the exact byte count,
  // which the test of a buffer one byte too short depends on.
  std::vector<Uint16> words((bytes.size() + 1) / 2, 0);
  std::memcpy(words.data(), bytes.data(), bytes.size());
  return codec.encode(words.data(), static_cast<Uint32>(bytes.size()), representation, sequence, parameter, stack,
    removeOld);
}

/// Calls a codec's decode the way the codec list does.
OFCondition callDecode(const DcmCodec& codec, DcmItem* holder, DcmPixelSequence* sequence,
  const DcmCodecParameter* parameter, std::vector<Uint8>& out)
{
  DcmPixelData* pixelData = pixelDataOf(holder);
  DcmStack stack;
  stack.push(holder);
  stack.push(pixelData);
  OFBool removeOld = OFFalse;
  DcmPolymorphOBOW uncompressed(DCM_PixelData);
  OFCondition result = codec.decode(nullptr, sequence, uncompressed, parameter, stack, removeOld);
  // Emptied before the result is looked at, so a failed decode gives an empty vector and not the
  // bytes of an earlier call. The copy below is needed because the decoded words belong to the
  // local element uncompressed and go away with it.
  out.clear();
  Uint16* words = nullptr;
  if (result.good() && uncompressed.getUint16Array(words).good() && words)
  {
    const Uint8* bytes = reinterpret_cast<const Uint8*>(words);
    out.assign(bytes, bytes + uncompressed.getLength());
  }
  return result;
}

DcmPixelSequence* originalSequence(DcmItem* item)
{
  // The key of the original representation is asked for first, since its transfer syntax and
  // parameter are needed to look up the sequence. The item must hold PixelData. The returned
  // sequence still belongs to the pixel data, so the caller must not delete it.
  DcmPixelData* pixelData = pixelDataOf(item);
  DcmPixelSequence* sequence = nullptr;
  E_TransferSyntax xfer = EXS_Unknown;
  const DcmRepresentationParameter* parameter = nullptr;
  pixelData->getOriginalRepresentationKey(xfer, parameter);
  pixelData->getEncapsulatedRepresentation(xfer, parameter, sequence);
  return sequence;
}

/// Joins the fragments of a single-frame encapsulated pixel sequence.
std::vector<Uint8> joinedFrame(DcmItem* item)
{
  std::vector<Uint8> joined;
  DcmPixelSequence* sequence = originalSequence(item);
  // Item 0 of an encapsulated pixel sequence is the offset table, so the fragments begin at 1: a
  // card of 4 means three fragments. No frame borders are looked for; on a multi-frame image the
  // codestreams would run into each other.
  for (unsigned long i = 1; sequence && i < sequence->card(); ++i)
  {
    DcmPixelItem* pixelItem = nullptr;
    Uint8* bytes = nullptr;
    if (sequence->getItem(pixelItem, i).good() && pixelItem->getUint8Array(bytes).good() && bytes)
    {
      joined.insert(joined.end(), bytes, bytes + pixelItem->getLength());
    }
  }
  return joined;
}

double psnr(const std::vector<int32_t>& a, const std::vector<int32_t>& b, double peak)
{
  double sum = 0.0;
  for (size_t i = 0; i < a.size(); ++i)
  {
    const double d = static_cast<double>(a[i]) - b[i];
    sum += d * d;
  }
  const double mse = sum / static_cast<double>(a.size());
  // Identical images have a mean square error of 0, which cannot be divided by; 1000 dB is
  // returned for them and lies far above the 200 dB limit with which lossyCompression detects an
  // unchanged image. Otherwise, a peak of 255 and an error of 1 give about 48.1 dB. b must hold at
  // least as many samples as a.
  return mse == 0.0 ? 1000.0 : 10.0 * std::log10(peak * peak / mse);
}

std::vector<int32_t> samplesOf(const std::vector<Uint8>& bytes, unsigned bytesPerSample, bool sgnd)
{
  // Counterpart of sampleBytes: the low byte comes first, and the sample is widened according to
  // sgnd. FB FF reads as 65531 unsigned and as -5 signed. The division drops an incomplete sample
  // at the end.
  std::vector<int32_t> samples(bytes.size() / bytesPerSample);
  for (size_t i = 0; i < samples.size(); ++i)
  {
    if (bytesPerSample == 1)
    {
      samples[i] = sgnd ? static_cast<Sint8>(bytes[i]) : bytes[i];
    }
    else
    {
      const Uint16 v = static_cast<Uint16>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
      samples[i] = sgnd ? static_cast<Sint16>(v) : v;
    }
  }
  return samples;
}

} // namespace

// QtTest runs the private slots as tests, once per row where a slot of the same name with _data
// added fills a table. initTestCase runs once before the tests and cleanup after every function or
// row, so codecs registered by one test are gone before the next begins.
class dcmj2kcodecTest : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase();
  void cleanup();

  // Parameters, conditions, logger and registration.
  void conditions_data();
  void conditions();
  void loggerName();
  void codecParameterForms();
  void representationParameterEquality_data();
  void representationParameterEquality();
  void representationParameterClone();
  void codecClassesNameTheirTransferSyntaxes();
  void libraryVersionString();
  void secondRegistrationIsIgnored();
  void cleanupWithoutRegistrationAndReregistration();
  void decodersAloneDoNotEncode();

  // Frame decompression.
  void memorySourceCallbacks();
  void formatSignatures_data();
  void formatSignatures();
  void samplePacking_data();
  void samplePacking();
  void packingThroughCodestreams_data();
  void packingThroughCodestreams();
  void geometryMismatch_data();
  void geometryMismatch();
  void bufferOneByteShort();
  void threeComponentsInterleaved();
  void subsampledComponentRefused();
  void jp2FileDecodes();
  void openJPEGMessagesReachTheLog();

  // Decoder.
  void pydicomFiles_data();
  void pydicomFiles();
  void losslessFileMatchesUncompressedOriginal();
  void fragmentsJoined();
  void oneFragmentPerFrame();
  void fragmentCounting_data();
  void fragmentCounting();
  void shortFragmentWhileScanning();
  void numberOfFramesRewritten_data();
  void numberOfFramesRewritten();
  void decoderAttributeChecks_data();
  void decoderAttributeChecks();
  void decodedBitsAllocated();
  void uncompressedSizeBeyond32Bits();
  void planarConfiguration_data();
  void planarConfiguration();
  void planarConversionRoutines();
  void lossyImageCompressionWrittenByLossyDecoder();
  void decoderUIDCreation_data();
  void decoderUIDCreation();
  void decodeFrameStartFragment();
  void ignoreInvalidBitstream();
  void decompressedColorModel();
  void decoderCodingChanges();

  // Encoder.
  void losslessRoundTrip_data();
  void losslessRoundTrip();
  void storedBitsOnlyAreCoded();
  void lossyCompression_data();
  void lossyCompression();
  void lossyAttributesAndUIDs_data();
  void lossyAttributesAndUIDs();
  void losslessEncoderIgnoresLossyRequest();
  void encoderErrors_data();
  void encoderErrors();
  void encoderFrameCount_data();
  void encoderFrameCount();
  void encoderOffsetTable_data();
  void encoderOffsetTable();
  void encoderFragmentSize();
  void lossyItemGetsNoAttributes();
  void secondaryCaptureConversion();
  void encoderCodingChanges();
  void encodedFileReadsBack();
  void parallelCodingCalls();
  void memorySinkGrowth();
  void memorySinkSkipAndSeekPastCapacity();

  // Corrupted input.
  void corruptedCodestreams_data();
  void corruptedCodestreams();
  void rewrittenTileSize_data();
  void rewrittenTileSize();
  void randomCorruptionNeverCrashes();
};

void dcmj2kcodecTest::initTestCase()
{
  // Elements are created by tag, and the toolkit takes their value representation from the
  // dictionary. A failure in initTestCase makes QtTest skip the tests, so a missing dictionary is
  // reported once and not as a long list of unrelated failures.
  QVERIFY2(dcmDataDict.isDictionaryLoaded(), "the DICOM data dictionary is not available");
  // Quiet by default: tests that look at messages capture them. The toolkit's
  // own warnings about the sample files (odd element lengths) are not ours.
  DCM_dcmj2kcodecLogger.setLogLevel(OFLogger::OFF_LOG_LEVEL);
  OFLog::getLogger("dcmtk.dcmdata").setLogLevel(OFLogger::ERROR_LOG_LEVEL);
}

void dcmj2kcodecTest::cleanup()
{
  // Runs after every test function and data row, also when a QVERIFY has left the function early,
  // so the tests need no clean-up of their own at the end. Both calls must accept codecs that were
  // not registered, as many tests register only one kind or none.
  DJ2KDecoderRegistration::cleanup();
  DJ2KEncoderRegistration::cleanup();
}

// ---------------------------------------------------------------------------
// Parameters, conditions, logger and registration

void dcmj2kcodecTest::conditions_data()
{
  QTest::addColumn<int>("code");
  QTest::addColumn<QString>("text");
  QTest::addColumn<void*>("condition");
  // The table carries the address of each condition as void*, a type QVariant already knows. The
  // conditions are globals, so the addresses stay valid until the rows run.
  auto row = [](int code, const char* text, const OFConditionConst& condition) {
    QTest::newRow(text) << code << QString(text) << const_cast<void*>(static_cast<const void*>(&condition));
  };
  // The numbers are fixed: encoderErrors compares its results with 1, 4 and 7 from this table.
  // Inserting a condition in the middle and renumbering the rest would fail both tests.
  row(1, "Uncompressed pixel data too large for buffer", EC_J2KUncompressedBufferTooSmall);
  row(2, "Compressed pixel data too large for buffer", EC_J2KCompressedBufferTooSmall);
  row(3, "Unsupported type of image for JPEG 2000 codec", EC_J2KCodecUnsupportedImageType);
  row(4, "Invalid codec parameters", EC_J2KCodecInvalidParameters);
  row(5, "Unsupported value in JPEG 2000 codec", EC_J2KCodecUnsupportedValue);
  row(6, "Invalid JPEG 2000 compressed data", EC_J2KInvalidCompressedData);
  row(7, "Unsupported bit depth for JPEG 2000", EC_J2KUnsupportedBitDepth);
  row(8, "Cannot compute number of fragments for JPEG 2000 frame", EC_J2KCannotComputeNumberOfFragments);
  row(9, "Image data mismatch between DICOM header and JPEG 2000 bitstream", EC_J2KImageDataMismatch);
  row(10, "Unsupported photometric interpretation for JPEG 2000", EC_J2KUnsupportedPhotometricInterpretation);
  row(11, "Unsupported pixel representation for JPEG 2000", EC_J2KUnsupportedPixelRepresentation);
  row(12, "Unsupported image type for JPEG 2000", EC_J2KUnsupportedImageType);
  row(13, "OpenJPEG library not available", EC_J2KOpenJPEGNotAvailable);
}

void dcmj2kcodecTest::conditions()
{
  QFETCH(int, code);
  QFETCH(QString, text);
  QFETCH(void*, condition);
  const OFCondition c(*static_cast<const OFConditionConst*>(condition));
  QCOMPARE(int(c.module()), 200);
  QCOMPARE(int(c.code()), code);
  QCOMPARE(c.status(), OF_error);
  QVERIFY(c.bad());
  QCOMPARE(QString(c.text()), text);
}

void dcmj2kcodecTest::loggerName()
{
  QCOMPARE(QString(DCM_dcmj2kcodecLogger.getName().c_str()), QString("dcmtk.dcmj2kcodec"));
  LogCapture capture(DCM_dcmj2kcodecLogger);
  // A single byte that matches neither signature makes decodeJPEG2000 fail before the declared 1x1
  // geometry matters. Its message shows up in a capture on this logger, which ties the codec's
  // output to the name checked above.
  Uint8 byte = 0x12;
  Uint8 buffer[4];
  QVERIFY(dcmj2k::decodeJPEG2000(&byte, 1, buffer, sizeof(buffer), 1, 1, 1, 1, 0) == EC_J2KInvalidCompressedData);
  QVERIFY(capture.contains(ErrorLevel, "Unable to determine JPEG 2000 codec format"));
}

void dcmj2kcodecTest::codecParameterForms()
{
  // The form with the UID mode first sets the decoder's options; what only the encoder uses gets
  // defaults: an offset table, no fragment limit and no conversion to secondary capture.
  DJ2KCodecParameter decoder(J2K_UIDCreationAlways, J2K_PlanarConfigurationColorByPlane, true, true);
  QCOMPARE(decoder.uidCreation, J2K_UIDCreationAlways);
  QCOMPARE(decoder.planarConfiguration, J2K_PlanarConfigurationColorByPlane);
  QVERIFY(decoder.ignoreOffsetTable);
  QVERIFY(decoder.ignoreInvalidBitstream);
  QVERIFY(decoder.createOffsetTable);
  QCOMPARE(decoder.fragmentSize, Uint32(0));
  QVERIFY(!decoder.convertToSC);

  // The form that begins with a bool sets the encoder's options and leaves the decoder's at keep,
  // false and false. Both forms take four arguments, so the argument types decide which is chosen.
  DJ2KCodecParameter encoder(false, 64, J2K_UIDCreationNever, true);
  QVERIFY(!encoder.createOffsetTable);
  QCOMPARE(encoder.fragmentSize, Uint32(64));
  QCOMPARE(encoder.uidCreation, J2K_UIDCreationNever);
  QVERIFY(encoder.convertToSC);
  QCOMPARE(encoder.planarConfiguration, J2K_PlanarConfigurationKeep);
  QCOMPARE(int(encoder.planarConfiguration), 0);
  QVERIFY(!encoder.ignoreOffsetTable);
  QVERIFY(!encoder.ignoreInvalidBitstream);

  // clone returns an object that the caller owns; changing its fragment size to 1 and finding 64
  // in the original shows that the two share no state. The dynamic_cast checks that the full class
  // was copied and not only the base.
  std::unique_ptr<DcmCodecParameter> clone(encoder.clone());
  DJ2KCodecParameter* copy = dynamic_cast<DJ2KCodecParameter*>(clone.get());
  QVERIFY(copy);
  QVERIFY(copy != &encoder);
  QCOMPARE(copy->fragmentSize, Uint32(64));
  QCOMPARE(copy->uidCreation, J2K_UIDCreationNever);
  QVERIFY(copy->convertToSC);
  QVERIFY(!copy->createOffsetTable);
  copy->fragmentSize = 1;
  QCOMPARE(encoder.fragmentSize, Uint32(64));
  QCOMPARE(QString(encoder.className()), QString("DJ2KCodecParameter"));
  QCOMPARE(QString(clone->className()), QString("DJ2KCodecParameter"));

  DJ2KCodecParameter copied(decoder);
  QCOMPARE(copied.uidCreation, decoder.uidCreation);
  QCOMPARE(copied.planarConfiguration, decoder.planarConfiguration);
  QCOMPARE(copied.ignoreOffsetTable, decoder.ignoreOffsetTable);
  QCOMPARE(copied.ignoreInvalidBitstream, decoder.ignoreInvalidBitstream);
  QCOMPARE(copied.createOffsetTable, decoder.createOffsetTable);
}

namespace
{
/// A representation parameter of another class, for comparisons.
class OtherRepresentationParameter : public DcmRepresentationParameter
{
public:
  DcmRepresentationParameter* clone() const override { return new OtherRepresentationParameter; }
  const char* className() const override { return "OtherRepresentationParameter"; }
  OFBool operator==(const DcmRepresentationParameter&) const override { return OFFalse; }
};

/// Derived from the JPEG 2000 representation parameter: still another class.
class DerivedRepresentationParameter : public DJ2KRepresentationParameter
{
public:
  // Carries the same values as the row it is compared in, lossy and 10.0, and inherits className,
  // so nothing but the dynamic type tells the two apart. A comparison by class name instead of
  // typeid would call them equal.
  DerivedRepresentationParameter()
    : DJ2KRepresentationParameter(false, 10.0)
  {
  }
};
} // namespace

void dcmj2kcodecTest::representationParameterEquality_data()
{
  QTest::addColumn<bool>("lossless");
  QTest::addColumn<double>("ratio");
  QTest::addColumn<int>("otherKind"); // 0 JPEG 2000, 1 another class, 2 a derived class
  QTest::addColumn<bool>("otherLossless");
  QTest::addColumn<double>("otherRatio");
  QTest::addColumn<bool>("equal");
  // otherLossless and otherRatio take effect only for kind 0; the two other classes bring their
  // own state. 10 against 10.5 shows that ratios are compared without tolerance.
  QTest::newRow("lossy 10 = lossy 10") << false << 10.0 << 0 << false << 10.0 << true;
  QTest::newRow("lossy 10 != lossy 10.5") << false << 10.0 << 0 << false << 10.5 << false;
  QTest::newRow("lossy 10 != lossless 10") << false << 10.0 << 0 << true << 10.0 << false;
  QTest::newRow("lossless 0 = lossless 0") << true << 0.0 << 0 << true << 0.0 << true;
  QTest::newRow("another class") << false << 10.0 << 1 << false << 10.0 << false;
  QTest::newRow("a derived class") << false << 10.0 << 2 << false << 10.0 << false;
}

void dcmj2kcodecTest::representationParameterEquality()
{
  QFETCH(bool, lossless);
  QFETCH(double, ratio);
  QFETCH(int, otherKind);
  QFETCH(bool, otherLossless);
  QFETCH(double, otherRatio);
  QFETCH(bool, equal);
  DJ2KRepresentationParameter parameter(lossless, ratio);
  std::unique_ptr<DcmRepresentationParameter> other;
  if (otherKind == 0)
  {
    other.reset(new DJ2KRepresentationParameter(otherLossless, otherRatio));
  }
  else if (otherKind == 1)
  {
    other.reset(new OtherRepresentationParameter);
  }
  else
  {
    other.reset(new DerivedRepresentationParameter);
  }
  // The parameter under test stands on the left, so its operator== decides in each row, whatever
  // class the other has.
  QCOMPARE(bool(parameter == *other), equal);
}

void dcmj2kcodecTest::representationParameterClone()
{
  DJ2KRepresentationParameter parameter(false, 12.5);
  std::unique_ptr<DcmRepresentationParameter> clone(parameter.clone());
  QVERIFY(clone.get() != &parameter);
  // Equality is checked in both directions, then broken by changing the clone's ratio from 12.5 to
  // 20; that the original still has 12.5 proves a separate copy.
  QVERIFY(*clone == parameter);
  QVERIFY(parameter == *clone);
  static_cast<DJ2KRepresentationParameter*>(clone.get())->compressionRatio = 20.0;
  QCOMPARE(parameter.compressionRatio, 12.5);
  QVERIFY(!(*clone == parameter));
  QCOMPARE(QString(clone->className()), QString("DJ2KRepresentationParameter"));
  DJ2KRepresentationParameter copy(parameter);
  QVERIFY(copy == parameter);
}

void dcmj2kcodecTest::codecClassesNameTheirTransferSyntaxes()
{
  // A swapped pair would put data under the wrong transfer syntax. The UIDs at the end tie the
  // toolkit's enum names to the standard's .90 for lossless only and .91 for either kind of
  // coding.
  QCOMPARE(DJ2KLosslessDecoder().supportedTransferSyntax(), EXS_JPEG2000LosslessOnly);
  QCOMPARE(DJ2KDecoder().supportedTransferSyntax(), EXS_JPEG2000);
  QCOMPARE(DJ2KLosslessEncoder().supportedTransferSyntax(), EXS_JPEG2000LosslessOnly);
  QCOMPARE(DJ2KEncoder().supportedTransferSyntax(), EXS_JPEG2000);
  QVERIFY(DJ2KLosslessDecoder().isLosslessProcess());
  QVERIFY(!DJ2KDecoder().isLosslessProcess());
  QCOMPARE(QString(DcmXfer(EXS_JPEG2000LosslessOnly).getXferID()), QString("1.2.840.10008.1.2.4.90"));
  QCOMPARE(QString(DcmXfer(EXS_JPEG2000).getXferID()), QString("1.2.840.10008.1.2.4.91"));
}

void dcmj2kcodecTest::libraryVersionString()
{
  // The expected text is built from opj_version() at run time, so the test holds for whichever
  // OpenJPEG 2 release is linked and fails if the codec reports a version that differs from it.
  const QString expected = QString("OpenJPEG, Version ") + opj_version();
  QCOMPARE(QString(DJ2KDecoderRegistration::getLibraryVersionString().c_str()), expected);
  QCOMPARE(QString(DJ2KEncoderRegistration::getLibraryVersionString().c_str()), expected);
  QVERIFY(expected.startsWith("OpenJPEG, Version 2."));
}

namespace
{
/// A one-frame 8-bit .90 dataset, and whether decoding it gave a new UID.
bool decodingMakesNewUID()
{
  // Works with whatever decoder registration the calling test has set up. The answer false covers
  // a failed decode as well as an unchanged UID.
  std::unique_ptr<DcmDataset> dataset = makeImageDataset(16, 16, 1, 8, 8, 0);
  setEncapsulatedPixels(dataset.get(), EXS_JPEG2000LosslessOnly, { greyCodestream(16, 16) });
  // Read before decoding, since the decoder may overwrite the attribute in this dataset.
  const OFString before = stringOf(dataset.get(), DCM_SOPInstanceUID);
  if (dataset->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).bad())
  {
    return false;
  }
  return stringOf(dataset.get(), DCM_SOPInstanceUID) != before;
}
} // namespace

void dcmj2kcodecTest::secondRegistrationIsIgnored()
{
  DJ2KDecoderRegistration::registerCodecs(J2K_UIDCreationAlways, J2K_PlanarConfigurationKeep, false, false);
  // Asks for the opposite of the first call. A new UID below shows that the parameters of the
  // first registration stayed in force.
  DJ2KDecoderRegistration::registerCodecs(J2K_UIDCreationNever, J2K_PlanarConfigurationKeep, false, false);
  QVERIFY(decodingMakesNewUID());
  // Registered once: one clean-up removes the decoders entirely.
  DJ2KDecoderRegistration::cleanup();
  QVERIFY(!DcmCodecList::canChangeCoding(EXS_JPEG2000LosslessOnly, EXS_LittleEndianExplicit));
}

void dcmj2kcodecTest::cleanupWithoutRegistrationAndReregistration()
{
  // Clean-up without registration must be harmless, as cleanup() above does it after many tests.
  // The two registrations that follow use different UID modes, and the UID changes only under the
  // second, so no parameters of the first are kept across a clean-up.
  DJ2KDecoderRegistration::cleanup();
  DJ2KEncoderRegistration::cleanup();
  QVERIFY(!DcmCodecList::canChangeCoding(EXS_JPEG2000, EXS_LittleEndianExplicit));
  DJ2KDecoderRegistration::registerCodecs(J2K_UIDCreationDefault, J2K_PlanarConfigurationKeep, false, false);
  QVERIFY(!decodingMakesNewUID());
  DJ2KDecoderRegistration::cleanup();
  DJ2KDecoderRegistration::registerCodecs(J2K_UIDCreationAlways, J2K_PlanarConfigurationKeep, false, false);
  QVERIFY(decodingMakesNewUID());
}

void dcmj2kcodecTest::decodersAloneDoNotEncode()
{
  DJ2KDecoderRegistration::registerCodecs();
  // Registering decoders alone must open only one direction. Compression is first asked of the
  // codec list and then tried on real data, 16x16 = 256 bytes, where it has to fail.
  QVERIFY(DcmCodecList::canChangeCoding(EXS_JPEG2000LosslessOnly, EXS_LittleEndianExplicit));
  QVERIFY(DcmCodecList::canChangeCoding(EXS_JPEG2000, EXS_LittleEndianExplicit));
  QVERIFY(!DcmCodecList::canChangeCoding(EXS_LittleEndianExplicit, EXS_JPEG2000LosslessOnly));
  QVERIFY(!DcmCodecList::canChangeCoding(EXS_LittleEndianExplicit, EXS_JPEG2000));

  std::unique_ptr<DcmDataset> dataset = makeImageDataset(16, 16, 1, 8, 8, 0);
  QVERIFY(setNativePixels(dataset.get(), std::vector<Uint8>(256, 7), 8).good());
  QVERIFY(dataset->chooseRepresentation(EXS_JPEG2000LosslessOnly, nullptr).bad());
  QVERIFY(dataset->chooseRepresentation(EXS_JPEG2000, nullptr).bad());
  QVERIFY(decodingMakesNewUID() == false);

  std::unique_ptr<DcmDataset> compressed = makeImageDataset(16, 16, 1, 8, 8, 0);
  setEncapsulatedPixels(compressed.get(), EXS_JPEG2000, { greyCodestream(16, 16) });
  QVERIFY(compressed->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).good());

  // Encoders are added to the registered decoders, then the decoders are removed: each kind keeps
  // its own registration, so compression remains available while decompression ends.
  DJ2KEncoderRegistration::registerCodecs();
  QVERIFY(DcmCodecList::canChangeCoding(EXS_LittleEndianExplicit, EXS_JPEG2000LosslessOnly));
  DJ2KDecoderRegistration::cleanup();
  QVERIFY(!DcmCodecList::canChangeCoding(EXS_JPEG2000LosslessOnly, EXS_LittleEndianExplicit));
  QVERIFY(DcmCodecList::canChangeCoding(EXS_LittleEndianExplicit, EXS_JPEG2000));
}

// ---------------------------------------------------------------------------
// Frame decompression

void dcmj2kcodecTest::memorySourceCallbacks()
{
  const Uint8 data[10] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
  dcmj2k::J2KMemorySource source = { data, sizeof(data), 0 };
  Uint8 out[16] = {};
  // From ten bytes, reads of 4 and 16 deliver 4 and the remaining 6: a request past the end is
  // shortened. A read of 0 in the middle returns 0, and a read that starts at the end returns
  // (size_t)-1, which OpenJPEG takes as the end of the stream.
  QCOMPARE(dcmj2k::opj_memory_stream_read(out, 4, &source), size_t(4));
  QCOMPARE(int(out[3]), 3);
  QCOMPARE(source.offset, size_t(4));
  QCOMPARE(dcmj2k::opj_memory_stream_read(out, 0, &source), size_t(0));
  QCOMPARE(dcmj2k::opj_memory_stream_read(out, 16, &source), size_t(6));
  QCOMPARE(int(out[5]), 9);
  QCOMPARE(dcmj2k::opj_memory_stream_read(out, 1, &source), static_cast<size_t>(-1));

  // Position 10 equals the size and is allowed, as it is the place where the next read reports the
  // end. 11 and -1 are refused, and the offset stays at 10 after both.
  QVERIFY(dcmj2k::opj_memory_stream_seek(10, &source));
  QCOMPARE(source.offset, size_t(10));
  QVERIFY(!dcmj2k::opj_memory_stream_seek(11, &source));
  QVERIFY(!dcmj2k::opj_memory_stream_seek(-1, &source));
  QCOMPARE(source.offset, size_t(10));
  QVERIFY(dcmj2k::opj_memory_stream_seek(2, &source));

  QCOMPARE(dcmj2k::opj_memory_stream_skip(3, &source), int64_t(3));
  QCOMPARE(source.offset, size_t(5));
  // From offset 5 only five bytes are left, so a skip of 100 moves to the end and reports 5, the
  // distance really covered. A backward skip is refused and moves nothing.
  QCOMPARE(dcmj2k::opj_memory_stream_skip(100, &source), int64_t(5));
  QCOMPARE(source.offset, size_t(10));
  QCOMPARE(dcmj2k::opj_memory_stream_skip(-1, &source), int64_t(-1));
  QCOMPARE(source.offset, size_t(10));
  dcmj2k::opj_memory_stream_free(&source);
}

void dcmj2kcodecTest::formatSignatures_data()
{
  QTest::addColumn<QByteArray>("data");
  QTest::addColumn<QString>("detected");
  // Two bytes suffice to recognise a codestream, while the JP2 signature has to be there in full:
  // its first 8 bytes alone match nothing. The rows with a known signature contain no image, so
  // they still fail, only later, in the header.
  const QByteArray codestream = QByteArray::fromHex("ff4fff51");
  QTest::newRow("short codestream") << codestream << "Detected J2K codestream format";
  QTest::newRow("two bytes FF 4F") << QByteArray::fromHex("ff4f") << "Detected J2K codestream format";
  QTest::newRow("JP2 signature") << QByteArray::fromHex("0000000c6a5020200d0a870a00000014")
                                 << "Detected JP2 file format";
  QTest::newRow("one byte") << QByteArray::fromHex("ff") << "";
  QTest::newRow("FF 51") << QByteArray::fromHex("ff51ff4f") << "";
  QTest::newRow("truncated JP2 signature") << QByteArray::fromHex("0000000c6a502020") << "";
}

void dcmj2kcodecTest::formatSignatures()
{
  QFETCH(QByteArray, data);
  QFETCH(QString, detected);
  LogCapture capture(DCM_dcmj2kcodecLogger);
  // Sized for the 4x4 one-byte image asked for, so that the call cannot fail for lack of room. The
  // fill value 0xAB is looked at again at the end to see that a failing call has not written.
  std::vector<Uint8> buffer(16, 0xAB);
  const OFCondition result = dcmj2k::decodeJPEG2000(reinterpret_cast<const Uint8*>(data.constData()),
    static_cast<size_t>(data.size()), buffer.data(), static_cast<Uint32>(buffer.size()), 4, 4, 1, 1, 0);
  QVERIFY(result == EC_J2KInvalidCompressedData);
  if (detected.isEmpty())
  {
    QVERIFY(capture.contains(ErrorLevel, "Unable to determine JPEG 2000 codec format - first bytes don't match "
                                         "known signatures"));
    QVERIFY(!capture.contains(DebugLevel, "Detected"));
  }
  else
  {
    QVERIFY(capture.contains(DebugLevel, detected.toStdString()));
    QVERIFY(capture.contains(ErrorLevel, "Failed to read JPEG 2000 header"));
  }
  // The decoder's check for the start of a codestream has to give the same verdict as the
  // detection in decodeJPEG2000 for each row, so that a fragment accepted by one is recognised by
  // the other.
  QVERIFY(DJ2KDecoderBase::isJPEG2000StartOfCodestream(reinterpret_cast<Uint8*>(data.data()),
            static_cast<Uint32>(data.size())) == !detected.isEmpty());
  QCOMPARE(int(buffer[0]), 0xAB);
}

void dcmj2kcodecTest::samplePacking_data()
{
  QTest::addColumn<int>("value");
  QTest::addColumn<int>("prec");
  QTest::addColumn<bool>("sgnd");
  QTest::addColumn<int>("bytesPerSample");
  QTest::addColumn<int>("pixelRepresentation");
  QTest::addColumn<int>("expected");
  QTest::newRow("8u PR0 0") << 0 << 8 << false << 1 << 0 << 0;
  QTest::newRow("8u PR0 255") << 255 << 8 << false << 1 << 0 << 255;
  // When signedness differs between codestream and dataset, the value is moved by half of the
  // component's range: 200 - 128 = 72 for unsigned 8 bits into signed, -5 + 128 = 123 for the
  // reverse, and 4095 - 2048 = 2047 at 12 bits. The shift follows prec, not the size of the output
  // sample.
  QTest::newRow("8u PR1 200") << 200 << 8 << false << 1 << 1 << 72;
  QTest::newRow("8s PR0 -5") << -5 << 8 << true << 1 << 0 << 123;
  QTest::newRow("8s PR1 -5") << -5 << 8 << true << 1 << 1 << -5;
  QTest::newRow("12u PR1 4095") << 4095 << 12 << false << 2 << 1 << 2047;
  QTest::newRow("12u PR1 0") << 0 << 12 << false << 2 << 1 << -2048;
  QTest::newRow("12s PR0 -2048") << -2048 << 12 << true << 2 << 0 << 0;
  QTest::newRow("16u PR0 65535") << 65535 << 16 << false << 2 << 0 << 65535;
  // Samples of more than 16 bits are clamped to the output's limits and not scaled: 1000000
  // becomes 65535 and -100000 becomes -32768.
  QTest::newRow("20u PR0 above 65535") << 1000000 << 20 << false << 2 << 0 << 65535;
  QTest::newRow("20s PR1 below -32768") << -100000 << 20 << true << 2 << 1 << -32768;
  QTest::newRow("20s PR1 above 32767") << 100000 << 20 << true << 2 << 1 << 32767;
  // A PixelRepresentation of 2 gives signed output without the shift, only clamped: 200 becomes
  // 127 here, where the row with 1 above gives 72. A bytesPerSample of 3 is handled as two bytes,
  // so 300 survives.
  QTest::newRow("8u PR2 200 clamps") << 200 << 8 << false << 1 << 2 << 127;
  QTest::newRow("8s PR2 -200 clamps") << -200 << 9 << true << 1 << 2 << -128;
  QTest::newRow("16u PR2 40000 clamps") << 40000 << 16 << false << 2 << 2 << 32767;
  QTest::newRow("8u bytes 3 means two") << 300 << 9 << false << 3 << 0 << 300;
  QTest::newRow("31u PR0") << 0x7fffffff << 31 << false << 2 << 0 << 65535;
}

void dcmj2kcodecTest::samplePacking()
{
  QFETCH(int, value);
  QFETCH(int, prec);
  QFETCH(bool, sgnd);
  QFETCH(int, bytesPerSample);
  QFETCH(int, pixelRepresentation);
  QFETCH(int, expected);
  // Two equal inputs with a stride of 2 land in output slots 0 and 2. With one byte per sample,
  // byte 1 has to keep 0xCD and byte 2 equals byte 0; with two bytes, bytes 2 and 3 keep it. In a
  // colour image the other components fill this gap.
  const int32_t in[2] = { value, value };
  Uint8 out[8];
  std::memset(out, 0xCD, sizeof(out));
  // Stride 2: the second output sample slot is left alone.
  dcmj2k::packComponent(in, 2, static_cast<unsigned>(prec), sgnd, out, 2, static_cast<Uint16>(bytesPerSample),
    static_cast<Uint16>(pixelRepresentation));
  int got = 0;
  if (bytesPerSample == 1)
  {
    got = pixelRepresentation == 0 ? int(out[0]) : int(static_cast<Sint8>(out[0]));
    QCOMPARE(int(out[1]), 0xCD);
    QCOMPARE(int(out[2]), int(out[0]));
  }
  else
  {
    Uint16 v = 0;
    // packComponent writes 16-bit samples in host byte order, so the bytes are copied into a
    // Uint16 and not put together by hand.
    std::memcpy(&v, out, 2);
    got = pixelRepresentation == 0 ? int(v) : int(static_cast<Sint16>(v));
    QCOMPARE(int(out[2]), 0xCD);
    QCOMPARE(int(out[3]), 0xCD);
  }
  QCOMPARE(got, expected);
}

void dcmj2kcodecTest::packingThroughCodestreams_data()
{
  QTest::addColumn<int>("prec");
  QTest::addColumn<bool>("sgnd");
  QTest::addColumn<int>("bitsAllocated");
  QTest::addColumn<int>("pixelRepresentation");
  QTest::newRow("8u as 8u") << 8 << false << 8 << 0;
  QTest::newRow("8u as 8s") << 8 << false << 8 << 1;
  QTest::newRow("8s as 8u") << 8 << true << 8 << 0;
  QTest::newRow("8s as 8s") << 8 << true << 8 << 1;
  QTest::newRow("12u as 16u") << 12 << false << 16 << 0;
  QTest::newRow("12u as 16s") << 12 << false << 16 << 1;
  QTest::newRow("12s as 16s") << 12 << true << 16 << 1;
  QTest::newRow("16s as 16u") << 16 << true << 16 << 0;
  QTest::newRow("20u as 16u") << 20 << false << 16 << 0;
  QTest::newRow("20s as 16s") << 20 << true << 16 << 1;
}

void dcmj2kcodecTest::packingThroughCodestreams()
{
  QFETCH(int, prec);
  QFETCH(bool, sgnd);
  QFETCH(int, bitsAllocated);
  QFETCH(int, pixelRepresentation);
  // The same conversions as above, now on samples that went through a real codestream. An image of
  // 33x17 has odd sides, and testSamples puts both ends of the component's range in it, so shift
  // and clamp are met at their limits.
  const unsigned width = 33;
  const unsigned height = 17;
  Component component;
  component.prec = static_cast<unsigned>(prec);
  component.sgnd = sgnd;
  component.samples = testSamples(width * height, component.prec, sgnd);
  const std::vector<Uint8> codestream = compressWithOpenJPEG(width, height, { component });
  QVERIFY(!codestream.empty());

  const unsigned bytesPerSample = bitsAllocated / 8;
  std::vector<Uint8> buffer(width * height * bytesPerSample);
  QVERIFY(
    dcmj2k::decodeJPEG2000(codestream.data(), codestream.size(), buffer.data(), static_cast<Uint32>(buffer.size()),
      width, height, 1, static_cast<Uint16>(bytesPerSample), static_cast<Uint16>(pixelRepresentation))
      .good());
  const std::vector<int32_t> got = samplesOf(buffer, bytesPerSample, pixelRepresentation != 0);
  for (size_t i = 0; i < got.size(); ++i)
  {
    // dicomSample gives the value expected after conversion for one sample. The comparison is
    // written out, and not left to QCOMPARE, because the message can then name the sample's index
    // and the two sides have different integer types.
    const int64_t expected = dicomSample(component.samples[i], component.prec, sgnd, bytesPerSample,
      static_cast<unsigned>(pixelRepresentation));
    if (got[i] != expected)
    {
      QFAIL(qPrintable(QString("sample %1: %2 instead of %3").arg(i).arg(got[i]).arg(expected)));
    }
  }
}

void dcmj2kcodecTest::geometryMismatch_data()
{
  QTest::addColumn<int>("columns");
  QTest::addColumn<int>("rows");
  QTest::addColumn<int>("components");
  QTest::addColumn<int>("samplesPerPixel");
  // Each row differs from the codestream in one property only: rows, columns or the number of
  // components.
  QTest::newRow("512x512 declared as 512x511") << 512 << 511 << 1 << 1;
  QTest::newRow("512x512 declared as 511x512") << 511 << 512 << 1 << 1;
  QTest::newRow("3 components for 1 sample") << 512 << 512 << 3 << 1;
  QTest::newRow("1 component for 3 samples") << 512 << 512 << 1 << 3;
}

void dcmj2kcodecTest::geometryMismatch()
{
  QFETCH(int, columns);
  QFETCH(int, rows);
  QFETCH(int, components);
  QFETCH(int, samplesPerPixel);
  std::vector<Component> parts(static_cast<size_t>(components));
  for (Component& part : parts)
  {
    part.samples = testSamples(512 * 512, 8, false);
  }
  const std::vector<Uint8> codestream = compressWithOpenJPEG(512, 512, parts);
  QVERIFY(!codestream.empty());
  LogCapture capture(DCM_dcmj2kcodecLogger);
  // Large enough for the biggest image of the table, 512x512 with 3 samples, so a refusal can only
  // come from the geometry. The fill value then shows that the check happens before anything is
  // written.
  std::vector<Uint8> buffer(512 * 512 * 3, 0x11);
  QVERIFY(dcmj2k::decodeJPEG2000(codestream.data(), codestream.size(), buffer.data(),
            static_cast<Uint32>(buffer.size()), static_cast<Uint16>(columns), static_cast<Uint16>(rows),
            static_cast<Uint16>(samplesPerPixel), 1, 0) == EC_J2KImageDataMismatch);
  const std::string text = "JPEG 2000 image dimensions mismatch: expected " + std::to_string(columns) + "x" +
                           std::to_string(rows) + "x" + std::to_string(samplesPerPixel) + ", got 512x512x" +
                           std::to_string(components);
  QVERIFY(capture.contains(ErrorLevel, text));
  QVERIFY(std::all_of(buffer.begin(), buffer.end(), [](Uint8 b) { return b == 0x11; }));
}

void dcmj2kcodecTest::bufferOneByteShort()
{
  Component component;
  component.prec = 12;
  component.samples = testSamples(20 * 10, 12, false);
  const std::vector<Uint8> codestream = compressWithOpenJPEG(20, 10, { component });
  // 20 x 10 samples of two bytes need 400 bytes; the vector has 399. The second call with exactly
  // 400 succeeds, which pins the limit from both sides.
  std::vector<Uint8> buffer(20 * 10 * 2 - 1, 0x22);
  LogCapture capture(DCM_dcmj2kcodecLogger);
  QVERIFY(dcmj2k::decodeJPEG2000(codestream.data(), codestream.size(), buffer.data(),
            static_cast<Uint32>(buffer.size()), 20, 10, 1, 2, 0) == EC_J2KUncompressedBufferTooSmall);
  QVERIFY(capture.contains(ErrorLevel, "Output buffer too small: need 400 bytes, have 399"));
  QVERIFY(std::all_of(buffer.begin(), buffer.end(), [](Uint8 b) { return b == 0x22; }));
  buffer.resize(400);
  QVERIFY(dcmj2k::decodeJPEG2000(codestream.data(), codestream.size(), buffer.data(), 400, 20, 10, 1, 2, 0).good());
  // The count is in pixels, 20 * 10, not bytes. These messages are compared word for word, so a
  // change of their text in the codec has to be made here too.
  QVERIFY(capture.contains(DebugLevel, "Successfully decoded 200 pixels to buffer"));
  QVERIFY(capture.contains(DebugLevel, "decodeJPEG2000: j2kSize=" + std::to_string(codestream.size()) +
                                         ", bufSize=400, expected 20x10x1, bytesPerSample=2, pixelRep=0"));
  QVERIFY(capture.contains(DebugLevel, "First 4 bytes of J2K data: 0xff 0x4f 0xff 0x51"));
  QVERIFY(capture.contains(DebugLevel, "  Component 0: 20x10, prec=12, sgnd=0, dx=1, dy=1"));
}

void dcmj2kcodecTest::threeComponentsInterleaved()
{
  std::vector<Component> rgb(3);
  for (int c = 0; c < 3; ++c)
  {
    // The components hold 10 to 13, 20 to 23 and 30 to 33, so each value tells its component and
    // its pixel. The buffer must start 10, 20, 30 for pixel 0; a decoder that wrote plane by plane
    // would start 10, 11, 12.
    rgb[c].samples = { 10 * (c + 1), 10 * (c + 1) + 1, 10 * (c + 1) + 2, 10 * (c + 1) + 3 };
  }
  const std::vector<Uint8> codestream = compressWithOpenJPEG(2, 2, rgb);
  QVERIFY(!codestream.empty());
  std::vector<Uint8> buffer(12, 0);
  QVERIFY(dcmj2k::decodeJPEG2000(codestream.data(), codestream.size(), buffer.data(), 12, 2, 2, 3, 1, 0).good());
  const std::vector<Uint8> expected = { 10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33 };
  QCOMPARE(buffer, expected);
}

void dcmj2kcodecTest::subsampledComponentRefused()
{
  // A 4:2:0-like codestream: the colour components have a quarter of the
  // samples. Packing them pixel by pixel would read past their data.
  std::vector<Component> ycc(3);
  ycc[0].samples = testSamples(64 * 64, 8, false);
  for (int c = 1; c < 3; ++c)
  {
    ycc[c].dx = 2;
    ycc[c].dy = 2;
    ycc[c].samples = testSamples(32 * 32, 8, false, c);
  }
  const std::vector<Uint8> codestream = compressWithOpenJPEG(64, 64, ycc);
  QVERIFY(!codestream.empty());
  std::vector<Uint8> buffer(64 * 64 * 3, 0x33);
  // Image size and component count agree with the request, so the refusal has to come from the
  // single components: 32 * 32 = 1024 samples in each colour component where 4096 are needed.
  QVERIFY(dcmj2k::decodeJPEG2000(codestream.data(), codestream.size(), buffer.data(),
            static_cast<Uint32>(buffer.size()), 64, 64, 3, 1, 0) == EC_J2KImageDataMismatch);
  QVERIFY(std::all_of(buffer.begin(), buffer.end(), [](Uint8 b) { return b == 0x33; }));
}

void dcmj2kcodecTest::jp2FileDecodes()
{
  Component component;
  component.prec = 8;
  component.samples = testSamples(24 * 8, 8, false);
  const std::vector<Uint8> jp2 = compressWithOpenJPEG(24, 8, { component }, OPJ_CODEC_JP2);
  // The size is checked first so that the comparison with the 12 signature bytes stays inside the
  // vector.
  QVERIFY(jp2.size() > 12);
  QVERIFY(std::equal(JP2_SIGNATURE, JP2_SIGNATURE + 12, jp2.begin()));
  LogCapture capture(DCM_dcmj2kcodecLogger);
  std::vector<Uint8> buffer(24 * 8);
  QVERIFY(dcmj2k::decodeJPEG2000(jp2.data(), jp2.size(), buffer.data(), 24 * 8, 24, 8, 1, 1, 0).good());
  QVERIFY(capture.contains(DebugLevel, "Detected JP2 file format"));
  for (size_t i = 0; i < buffer.size(); ++i)
  {
    QCOMPARE(int(buffer[i]), component.samples[i]);
  }

  // A JP2 file in a DICOM dataset decodes through the codec list as well.
  DJ2KDecoderRegistration::registerCodecs();
  // makeImageDataset takes rows before columns, while compressWithOpenJPEG and decodeJPEG2000 take
  // the width first: an image 24 wide and 8 high is given as 8, 24 here.
  std::unique_ptr<DcmDataset> dataset = makeImageDataset(8, 24, 1, 8, 8, 0);
  std::vector<Uint8> padded = jp2;
  // DICOM values have even length, so an odd file gets one zero byte behind its end. The decoder
  // then sees one byte more than the JP2 file has.
  if (padded.size() & 1)
  {
    padded.push_back(0);
  }
  setEncapsulatedPixels(dataset.get(), EXS_JPEG2000LosslessOnly, { padded });
  QVERIFY(dataset->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).good());
  QCOMPARE(nativePixelBytes(dataset.get(), buffer.size()), buffer);
}

void dcmj2kcodecTest::openJPEGMessagesReachTheLog()
{
  // A codestream cut inside its main header: OpenJPEG reports why.
  std::vector<Uint8> codestream = greyCodestream(32, 32);
  // Twenty bytes keep the codestream signature but end inside the SIZ segment, so format detection
  // succeeds and reading the header fails. The log has to hold both the library's message and the
  // codec's own.
  codestream.resize(20);
  LogCapture capture(DCM_dcmj2kcodecLogger);
  std::vector<Uint8> buffer(32 * 32);
  QVERIFY(dcmj2k::decodeJPEG2000(codestream.data(), codestream.size(), buffer.data(), 1024, 32, 32, 1, 1, 0) ==
          EC_J2KInvalidCompressedData);
  QVERIFY(capture.contains(ErrorLevel, "OpenJPEG error: "));
  QVERIFY(capture.contains(ErrorLevel, "Failed to read JPEG 2000 header"));
}

// ---------------------------------------------------------------------------
// Decoder

void dcmj2kcodecTest::pydicomFiles_data()
{
  QTest::addColumn<QString>("file");
  QTest::addColumn<bool>("decodes");
  QTest::newRow("lossless MR") << "MR_small_jp2klossless.dcm" << true;
  QTest::newRow("lossy CT") << "693_J2KI.dcm" << true;
  QTest::newRow("lossy 16-bit signed") << "JPEG2000.dcm" << true;
  QTest::newRow("colour YBR_RCT") << "GDCMJ2K_TextGBR.dcm" << true;
  QTest::newRow("PixelRepresentation differs from codestream") << "J2K_pixelrep_mismatch.dcm" << true;
  // Its codestream's size fields hold a sequence delimiter: the file parses,
  // the codestream is refused.
  QTest::newRow("sequence delimiter in codestream") << "JPEG2000-embedded-sequence-delimiter.dcm" << false;
}

void dcmj2kcodecTest::pydicomFiles()
{
  QFETCH(QString, file);
  QFETCH(bool, decodes);
  const std::string path = pydicomFile(file.toUtf8().constData());
  if (!QFile::exists(QString::fromStdString(path)))
  {
    QSKIP("Debian's python3-pydicom test files are not installed");
  }
  DJ2KDecoderRegistration::registerCodecs();
  DcmFileFormat fileFormat;
  QVERIFY(fileFormat.loadFile(path.c_str()).good());
  DcmDataset* dataset = fileFormat.getDataset();
  const E_TransferSyntax xfer = dataset->getOriginalXfer();
  QVERIFY(xfer == EXS_JPEG2000LosslessOnly || xfer == EXS_JPEG2000);

  Uint16 rows = 0, columns = 0, samplesPerPixel = 0, bitsAllocated = 0, bitsStored = 0, pixelRepresentation = 0;
  dataset->findAndGetUint16(DCM_Rows, rows);
  dataset->findAndGetUint16(DCM_Columns, columns);
  dataset->findAndGetUint16(DCM_SamplesPerPixel, samplesPerPixel);
  dataset->findAndGetUint16(DCM_BitsAllocated, bitsAllocated);
  dataset->findAndGetUint16(DCM_BitsStored, bitsStored);
  dataset->findAndGetUint16(DCM_PixelRepresentation, pixelRepresentation);
  // Samples take two bytes as soon as either BitsStored or BitsAllocated is 9 or more: 8 bits
  // stored in 16 allocated give 2. The second half of decodedBitsAllocated below tests the same
  // rule on the codec.
  const unsigned bytesPerSample = (bitsStored >= 9 || bitsAllocated >= 9) ? 2 : 1;
  const size_t frameBytes = size_t(rows) * columns * samplesPerPixel * bytesPerSample;

  // What plain OpenJPEG makes of the frame's codestream, converted to DICOM
  // samples by the codec's table.
  const std::vector<Uint8> codestream = joinedFrame(dataset);
  QVERIFY(codestream.size() > 2);
  DecodedImage reference;
  // The dataset is not yet converted here, so both decoders start from the same fragments. Whether
  // the reference succeeded is only required in the rows that should decode.
  const bool referenceDecodes = decompressWithOpenJPEG(codestream.data(), codestream.size(), reference);

  const OFString uid = stringOf(dataset, DCM_SOPInstanceUID);
  const OFCondition result = dataset->chooseRepresentation(EXS_LittleEndianExplicit, nullptr);
  if (!decodes)
  {
    QVERIFY(result.bad());
    // A refused file must not end up with partly filled native pixels.
    QVERIFY(nativePixelBytes(dataset, frameBytes).empty());
    return;
  }
  QVERIFY2(result.good(), result.text());
  QVERIFY(referenceDecodes);
  QCOMPARE(reference.width, unsigned(columns));
  QCOMPARE(reference.height, unsigned(rows));
  QCOMPARE(reference.components.size(), size_t(samplesPerPixel));
  const std::vector<Uint8> pixels = nativePixelBytes(dataset, frameBytes);
  QCOMPARE(pixels.size(), frameBytes);
  const std::vector<int32_t> got = samplesOf(pixels, bytesPerSample, pixelRepresentation != 0);
  const size_t pixelCount = size_t(rows) * columns;
  // The loop runs over pixels and then samples, matching colour-by-pixel order: sample c of pixel
  // i lies at i * samplesPerPixel + c, so the third sample of pixel 10 in a colour image is at
  // index 32.
  for (size_t i = 0; i < pixelCount; ++i)
  {
    for (size_t c = 0; c < samplesPerPixel; ++c)
    {
      const Component& component = reference.components[c];
      const int64_t expected =
        dicomSample(component.samples[i], component.prec, component.sgnd, bytesPerSample, pixelRepresentation);
      if (got[i * samplesPerPixel + c] != expected)
      {
        QFAIL(qPrintable(QString("pixel %1 sample %2: %3 instead of %4")
                           .arg(i)
                           .arg(c)
                           .arg(got[i * samplesPerPixel + c])
                           .arg(expected)));
      }
    }
  }
  QCOMPARE(stringOf(dataset, DCM_SOPInstanceUID), uid);
  // The attribute follows the transfer syntax: the lossy one gives 01, and for the lossless one
  // stringOf returns an empty text because nothing is written.
  QCOMPARE(QString(stringOf(dataset, DCM_LossyImageCompression).c_str()), QString(xfer == EXS_JPEG2000 ? "01" : ""));
  if (samplesPerPixel == 3)
  {
    // 9 is no valid value, so a lookup that finds nothing cannot pass for a written 0.
    Uint16 planar = 9;
    QVERIFY(dataset->findAndGetUint16(DCM_PlanarConfiguration, planar).good());
    QCOMPARE(int(planar), 0);
  }
}

void dcmj2kcodecTest::losslessFileMatchesUncompressedOriginal()
{
  const std::string compressedPath = pydicomFile("MR_small_jp2klossless.dcm");
  const std::string originalPath = pydicomFile("MR_small.dcm");
  if (!QFile::exists(QString::fromStdString(compressedPath)) || !QFile::exists(QString::fromStdString(originalPath)))
  {
    QSKIP("Debian's python3-pydicom test files are not installed");
  }
  DJ2KDecoderRegistration::registerCodecs();
  DcmFileFormat compressed;
  DcmFileFormat original;
  QVERIFY(compressed.loadFile(compressedPath.c_str()).good());
  QVERIFY(original.loadFile(originalPath.c_str()).good());
  QVERIFY(compressed.getDataset()->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).good());
  // 64 x 64 samples of two bytes. Both files hold the same image, so the two native forms must
  // agree byte for byte, without a reference decoder in between.
  const std::vector<Uint8> decoded = nativePixelBytes(compressed.getDataset(), 64 * 64 * 2);
  const std::vector<Uint8> expected = nativePixelBytes(original.getDataset(), 64 * 64 * 2);
  QCOMPARE(decoded.size(), size_t(64 * 64 * 2));
  QVERIFY(decoded == expected);
}

void dcmj2kcodecTest::fragmentsJoined()
{
  DJ2KDecoderRegistration::registerCodecs();
  const std::vector<Uint8> codestream = greyCodestream(40, 30);
  // Fragment lengths have to be even, so the third is rounded down: of 101 bytes 33 becomes 32,
  // and the fragments hold 32, 32 and 37. The last one takes the rest, which keeps every byte of
  // the codestream.
  const size_t third = (codestream.size() / 3) & ~size_t(1);
  std::vector<std::vector<Uint8>> fragments = {
    std::vector<Uint8>(codestream.begin(), codestream.begin() + third),
    std::vector<Uint8>(codestream.begin() + third, codestream.begin() + 2 * third),
    std::vector<Uint8>(codestream.begin() + 2 * third, codestream.end()),
  };
  std::unique_ptr<DcmDataset> dataset = makeImageDataset(30, 40, 1, 8, 8, 0);
  setEncapsulatedPixels(dataset.get(), EXS_JPEG2000LosslessOnly, fragments);
  QVERIFY(dataset->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).good());
  std::vector<Uint8> expected(40 * 30);
  QVERIFY(dcmj2k::decodeJPEG2000(codestream.data(), codestream.size(), expected.data(), 1200, 40, 30, 1, 1, 0).good());
  QCOMPARE(nativePixelBytes(dataset.get(), 1200), expected);
  // Decoding a single frame must not add the attribute to an image that had none.
  QVERIFY(!dataset->tagExists(DCM_NumberOfFrames));
}

void dcmj2kcodecTest::oneFragmentPerFrame()
{
  DJ2KDecoderRegistration::registerCodecs();
  std::vector<std::vector<Uint8>> frames;
  std::vector<Uint8> expected;
  for (unsigned f = 0; f < 4; ++f)
  {
    // Seeds 1 to 4 give each frame its own content, so a frame decoded from the wrong fragment is
    // noticed.
    frames.push_back(greyCodestream(16, 8, f + 1));
    const std::vector<int32_t> samples = testSamples(16 * 8, 8, false, f + 1);
    for (int32_t s : samples)
    {
      expected.push_back(static_cast<Uint8>(s));
    }
  }
  std::unique_ptr<DcmDataset> dataset = makeImageDataset(8, 16, 1, 8, 8, 0, 4);
  // An offset table that would send every frame elsewhere: with one fragment
  // per frame it is never read.
  setEncapsulatedPixels(dataset.get(), EXS_JPEG2000LosslessOnly, frames, { 0, 1, 2, 3 });
  QVERIFY(dataset->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).good());
  QCOMPARE(nativePixelBytes(dataset.get(), expected.size()), expected);
  QCOMPARE(QString(stringOf(dataset.get(), DCM_NumberOfFrames).c_str()), QString("4"));
}

void dcmj2kcodecTest::fragmentCounting_data()
{
  QTest::addColumn<int>("table"); // 0 complete, 1 empty, 2 ignored
  QTest::newRow("complete offset table") << 0;
  QTest::newRow("empty offset table") << 1;
  QTest::newRow("offset table ignored") << 2;
}

void dcmj2kcodecTest::fragmentCounting()
{
  QFETCH(int, table);
  // Three frames of two fragments each (the last one of three).
  std::vector<std::vector<Uint8>> fragments;
  std::vector<Uint32> offsets;
  std::vector<Uint8> expected;
  Uint32 offset = 0;
  for (unsigned f = 0; f < 3; ++f)
  {
    const std::vector<Uint8> codestream = greyCodestream(20, 20, f + 7);
    const std::vector<int32_t> samples = testSamples(20 * 20, 8, false, f + 7);
    for (int32_t s : samples)
    {
      expected.push_back(static_cast<Uint8>(s));
    }
    // The entry is taken before the frame's fragments are added, so it points at the first of
    // them. Each fragment adds its padded length and 8 bytes of item header, tag and length: a
    // first frame with fragments of 100 and 102 bytes puts the second frame at 218.
    offsets.push_back(offset);
    const size_t half = (codestream.size() / 2) & ~size_t(1);
    std::vector<std::vector<Uint8>> parts = { std::vector<Uint8>(codestream.begin(), codestream.begin() + half),
      std::vector<Uint8>(codestream.begin() + half, codestream.end()) };
    // The last frame is cut into three, so the right counts cannot come from dividing evenly: 7
    // fragments are not a multiple of 3 frames.
    if (f == 2)
    {
      const size_t quarter = (half / 2) & ~size_t(1);
      parts = { std::vector<Uint8>(codestream.begin(), codestream.begin() + quarter),
        std::vector<Uint8>(codestream.begin() + quarter, codestream.begin() + half),
        std::vector<Uint8>(codestream.begin() + half, codestream.end()) };
    }
    for (std::vector<Uint8>& part : parts)
    {
      if (part.size() & 1)
      {
        part.push_back(0);
      }
      offset += static_cast<Uint32>(part.size()) + 8;
      fragments.push_back(part);
    }
  }
  std::unique_ptr<DcmDataset> dataset = makeImageDataset(20, 20, 1, 8, 8, 0, 3);
  // Case 1 passes no offsets and case 2 passes good ones that the decoder is told to ignore; in
  // both the frame borders have to be found by looking for fragments that begin a codestream.
  setEncapsulatedPixels(dataset.get(), EXS_JPEG2000LosslessOnly, fragments,
    table == 1 ? std::vector<Uint32>() : offsets);
  DcmPixelSequence* sequence = originalSequence(dataset.get());
  QVERIFY(sequence);
  QCOMPARE(sequence->card(), 1ul + 7ul);
  const bool ignore = table == 2;
  // The arguments are the frame count, the frame from 0, the sequence item where it starts and the
  // ignore flag. Item 0 is the table, so the frames start at items 1, 3 and 5 and hold 2, 2 and 3
  // fragments. If the image has one frame only, all 7 belong to it and no border matters.
  QCOMPARE(DJ2KDecoderBase::computeNumberOfFragments(3, 0, 1, ignore, sequence), Uint32(2));
  QCOMPARE(DJ2KDecoderBase::computeNumberOfFragments(3, 1, 3, ignore, sequence), Uint32(2));
  QCOMPARE(DJ2KDecoderBase::computeNumberOfFragments(3, 2, 5, ignore, sequence), Uint32(3));
  QCOMPARE(DJ2KDecoderBase::computeNumberOfFragments(1, 0, 1, ignore, sequence), Uint32(7));

  DJ2KDecoderRegistration::registerCodecs(J2K_UIDCreationDefault, J2K_PlanarConfigurationKeep, ignore, false);
  QVERIFY(dataset->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).good());
  QCOMPARE(nativePixelBytes(dataset.get(), expected.size()), expected);
}

void dcmj2kcodecTest::shortFragmentWhileScanning()
{
  const std::vector<Uint8> first = greyCodestream(20, 20, 1);
  const std::vector<Uint8> second = greyCodestream(20, 20, 2);
  const size_t half = (first.size() / 2) & ~size_t(1);
  std::unique_ptr<DcmDataset> dataset = makeImageDataset(20, 20, 1, 8, 8, 0, 2);
  // No offsets are given, so the borders have to be scanned for. Between the halves of the first
  // frame lies a fragment of two bytes that start no codestream; the count then comes back as 0,
  // meaning undetermined, and decode turns that into an error of its own.
  setEncapsulatedPixels(dataset.get(), EXS_JPEG2000LosslessOnly,
    { std::vector<Uint8>(first.begin(), first.begin() + half), { 0x01, 0x02 },
      std::vector<Uint8>(first.begin() + half, first.end()), second });
  DcmPixelSequence* sequence = originalSequence(dataset.get());
  QCOMPARE(DJ2KDecoderBase::computeNumberOfFragments(2, 0, 1, false, sequence), Uint32(0));

  DJ2KCodecParameter parameter(J2K_UIDCreationDefault, J2K_PlanarConfigurationKeep, false, false);
  std::vector<Uint8> out;
  QVERIFY(callDecode(DJ2KLosslessDecoder(), dataset.get(), sequence, &parameter, out) ==
          EC_J2KCannotComputeNumberOfFragments);
}

void dcmj2kcodecTest::numberOfFramesRewritten_data()
{
  QTest::addColumn<int>("numberOfFrames"); // -1: absent
  QTest::addColumn<int>("items");          // fragments after the offset table
  QTest::addColumn<QString>("written");    // empty: not written
  // Four fragments cannot carry ten frames, so the count is corrected to 4, one per fragment. An
  // attribute that is present gets the decoded count, also where it said 0, while an absent one is
  // not created.
  QTest::newRow("10 frames declared, 5 items with the table") << 10 << 4 << "4";
  QTest::newRow("absent, single frame") << -1 << 1 << "";
  QTest::newRow("present as 0") << 0 << 1 << "1";
  QTest::newRow("present as 1") << 1 << 1 << "1";
  QTest::newRow("absent, 3 fragments of one frame") << -1 << 3 << "";
}

void dcmj2kcodecTest::numberOfFramesRewritten()
{
  QFETCH(int, numberOfFrames);
  QFETCH(int, items);
  QFETCH(QString, written);
  DJ2KDecoderRegistration::registerCodecs();
  std::vector<std::vector<Uint8>> fragments;
  const std::vector<Uint8> codestream = greyCodestream(8, 8, 3);
  // A single frame with several items is one codestream cut into pieces; in the other cases each
  // item is a whole codestream. The pieces have an even length, and the last takes the remainder:
  // 101 bytes in 3 items become 32, 32 and 37.
  if (numberOfFrames <= 1 && items > 1)
  {
    const size_t step = (codestream.size() / items) & ~size_t(1);
    for (int i = 0; i < items; ++i)
    {
      const auto begin = codestream.begin() + i * step;
      const auto end = i + 1 == items ? codestream.end() : begin + step;
      fragments.emplace_back(begin, end);
    }
  }
  else
  {
    for (int i = 0; i < items; ++i)
    {
      fragments.push_back(codestream);
    }
  }
  std::unique_ptr<DcmDataset> dataset = makeImageDataset(8, 8, 1, 8, 8, 0, numberOfFrames);
  setEncapsulatedPixels(dataset.get(), EXS_JPEG2000LosslessOnly, fragments);
  QVERIFY(dataset->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).good());
  if (written.isEmpty())
  {
    QVERIFY(!dataset->tagExists(DCM_NumberOfFrames));
  }
  else
  {
    QCOMPARE(QString(stringOf(dataset.get(), DCM_NumberOfFrames).c_str()), written);
  }
  // An attribute left unwritten means one frame, so the native data must be 64 bytes, one 8x8
  // frame; with 4 written frames it is 256. This shows that the result was sized from the
  // corrected count and not from the declared 10.
  const int frames = written.isEmpty() ? 1 : written.toInt();
  DcmPixelData* pixelData = pixelDataOf(dataset.get());
  QCOMPARE(int(pixelData->getLength()), frames * 64);
}

void dcmj2kcodecTest::decoderAttributeChecks_data()
{
  QTest::addColumn<int>("samplesPerPixel");
  QTest::addColumn<int>("rows");
  QTest::addColumn<int>("bitsStored");
  QTest::addColumn<int>("missing"); // 0 none, 1 Rows, 2 HighBit, 3 BitsAllocated
  QTest::addColumn<void*>("expected");
  auto condition = [](const OFConditionConst& c) { return const_cast<void*>(static_cast<const void*>(&c)); };
  QTest::newRow("SamplesPerPixel 2") << 2 << 8 << 8 << 0 << condition(EC_InvalidTag);
  QTest::newRow("SamplesPerPixel 4") << 4 << 8 << 8 << 0 << condition(EC_InvalidTag);
  QTest::newRow("Rows 0") << 1 << 0 << 8 << 0 << condition(EC_InvalidTag);
  QTest::newRow("BitsStored 0") << 1 << 8 << 0 << 0 << condition(EC_J2KUnsupportedBitDepth);
  QTest::newRow("BitsStored 17") << 1 << 8 << 17 << 0 << condition(EC_J2KUnsupportedBitDepth);
  QTest::newRow("Rows missing") << 1 << 8 << 8 << 1 << condition(EC_TagNotFound);
  QTest::newRow("HighBit missing") << 1 << 8 << 8 << 2 << condition(EC_TagNotFound);
  QTest::newRow("BitsAllocated missing") << 1 << 8 << 8 << 3 << condition(EC_TagNotFound);
}

void dcmj2kcodecTest::decoderAttributeChecks()
{
  QFETCH(int, samplesPerPixel);
  QFETCH(int, rows);
  QFETCH(int, bitsStored);
  QFETCH(int, missing);
  QFETCH(void*, expected);
  const OFCondition expectedCondition(*static_cast<const OFConditionConst*>(expected));
  std::unique_ptr<DcmDataset> dataset = makeImageDataset(static_cast<Uint16>(rows), 8,
    static_cast<Uint16>(samplesPerPixel), 16, static_cast<Uint16>(bitsStored), 0);
  // Indexed by the column missing. Entry 0 is a filler, as that value means nothing is removed.
  const DcmTagKey tags[] = { DCM_Rows, DCM_Rows, DCM_HighBit, DCM_BitsAllocated };
  if (missing)
  {
    dataset->findAndDeleteElement(tags[missing]);
  }
  // The codestream is a valid 8x8 image in every row, so the error has to come from the
  // attributes, which are checked before the frame is decoded.
  setEncapsulatedPixels(dataset.get(), EXS_JPEG2000LosslessOnly, { greyCodestream(8, 8) });
  DJ2KCodecParameter parameter(J2K_UIDCreationDefault, J2K_PlanarConfigurationKeep, false, false);
  std::vector<Uint8> out;
  const OFCondition result =
    callDecode(DJ2KLosslessDecoder(), dataset.get(), originalSequence(dataset.get()), &parameter, out);
  QVERIFY2(result == expectedCondition, result.text());

  // The single-frame operation checks the same, HighBit apart.
  Uint32 startFragment = 0;
  // Room for 8 x 8 pixels of three two-byte samples, so the one call that should succeed is not
  // short of space.
  std::vector<Uint8> buffer(8 * 8 * 6);
  OFString colorModel;
  const OFCondition frameResult = DJ2KLosslessDecoder().decodeFrame(nullptr, originalSequence(dataset.get()),
    &parameter, dataset.get(), 0, startFragment, buffer.data(), static_cast<Uint32>(buffer.size()), colorModel);
  // HighBit is the one attribute of the table that decode insists on and decodeFrame does without,
  // so that row succeeds here.
  if (missing == 2)
  {
    QVERIFY2(frameResult.good(), frameResult.text());
  }
  else
  {
    QVERIFY2(frameResult == expectedCondition, frameResult.text());
  }
}

void dcmj2kcodecTest::decodedBitsAllocated()
{
  DJ2KDecoder decoder;
  // A result of 0 means a bit depth that is not handled: 0, 1 and 17 are outside, 2 and 8 give 8
  // bits, 9 and 16 give 16. The values lie on both sides of each limit. An encoder answers 0 even
  // for 12 bits, since it decodes nothing.
  const int stored[] = { 1, 2, 8, 9, 16, 17, 0 };
  const int expected[] = { 0, 8, 8, 16, 16, 0, 0 };
  for (size_t i = 0; i < sizeof(stored) / sizeof(stored[0]); ++i)
  {
    QCOMPARE(int(decoder.decodedBitsAllocated(16, static_cast<Uint16>(stored[i]))), expected[i]);
  }
  QCOMPARE(int(DJ2KEncoder().decodedBitsAllocated(16, 12)), 0);

  // Bytes per sample follow BitsStored and BitsAllocated: 8 bits stored in
  // 16 allocated decode to two-byte samples.
  DJ2KDecoderRegistration::registerCodecs();
  std::unique_ptr<DcmDataset> dataset = makeImageDataset(8, 8, 1, 16, 8, 0);
  setEncapsulatedPixels(dataset.get(), EXS_JPEG2000LosslessOnly, { greyCodestream(8, 8, 5) });
  QVERIFY(dataset->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).good());
  const std::vector<int32_t> expectedSamples = testSamples(64, 8, false, 5);
  QCOMPARE(samplesOf(nativePixelBytes(dataset.get(), 128), 2, false), expectedSamples);
}

void dcmj2kcodecTest::uncompressedSizeBeyond32Bits()
{
  // 65535 * 65535 * 3 samples * 2 bytes is 25769017350, about six times what a 32-bit length can
  // express. The codestream is only 8x8: had it been decoded first, the result would be a geometry
  // mismatch, so the size check has to come earlier.
  std::unique_ptr<DcmDataset> dataset = makeImageDataset(65535, 65535, 3, 16, 16, 0);
  setEncapsulatedPixels(dataset.get(), EXS_JPEG2000LosslessOnly, { greyCodestream(8, 8) });
  DJ2KCodecParameter parameter(J2K_UIDCreationDefault, J2K_PlanarConfigurationKeep, false, false);
  LogCapture capture(DCM_dcmj2kcodecLogger);
  std::vector<Uint8> out;
  QVERIFY(callDecode(DJ2KLosslessDecoder(), dataset.get(), originalSequence(dataset.get()), &parameter, out) ==
          EC_ElemLengthExceeds32BitField);
  QVERIFY(capture.contains(WarnLevel, "cannot decompress image because uncompressed representation would exceed "
                                      "maximum possible size of PixelData attribute"));
}

void dcmj2kcodecTest::planarConfiguration_data()
{
  QTest::addColumn<J2K_PlanarConfiguration>("mode");
  QTest::addColumn<QString>("sopClass");
  QTest::addColumn<QString>("photometric");
  QTest::addColumn<int>("stored"); // -1: absent
  QTest::addColumn<int>("bytesPerSample");
  QTest::addColumn<int>("expected");
  QTest::addColumn<bool>("warned");
  const QString us = "1.2.840.10008.5.1.4.1.1.6.1";
  const QString usMulti = "1.2.840.10008.5.1.4.1.1.3.1";
  const QString hardcopy = "1.2.840.10008.5.1.1.30";
  const QString sc = UID_SecondaryCaptureImageStorage;
  // Automatic mode writes colour by plane for YBR_FULL of the two ultrasound classes and for
  // hardcopy colour, and by pixel for ultrasound RGB. The last column follows the stored value: a
  // compressed image should say 0, so the rows with 1 or 7 stored expect the warning, whatever is
  // written afterwards.
  QTest::newRow("auto, US, YBR_FULL") << J2K_PlanarConfigurationAuto << us << "YBR_FULL" << 0 << 1 << 1 << false;
  QTest::newRow("auto, US, RGB") << J2K_PlanarConfigurationAuto << us << "RGB" << 0 << 1 << 0 << false;
  QTest::newRow("auto, US multi-frame, YBR_FULL, 16-bit")
    << J2K_PlanarConfigurationAuto << usMulti << "YBR_FULL" << 0 << 2 << 1 << false;
  QTest::newRow("auto, hardcopy colour") << J2K_PlanarConfigurationAuto << hardcopy << "RGB" << 0 << 1 << 1 << false;
  QTest::newRow("keep 1") << J2K_PlanarConfigurationKeep << sc << "RGB" << 1 << 1 << 1 << true;
  QTest::newRow("keep 0") << J2K_PlanarConfigurationKeep << sc << "RGB" << 0 << 1 << 0 << false;
  // An absent PlanarConfiguration reads as 0, which is kept.
  QTest::newRow("keep absent, US YBR_FULL") << J2K_PlanarConfigurationKeep << us << "YBR_FULL" << -1 << 1 << 0 << false;
  // 7 names no layout and so cannot be kept; secondary capture in RGB then gets 0.
  QTest::newRow("keep 7, SC") << J2K_PlanarConfigurationKeep << sc << "RGB" << 7 << 1 << 0 << true;
  QTest::newRow("by pixel") << J2K_PlanarConfigurationColorByPixel << us << "YBR_FULL" << 1 << 1 << 0 << true;
  QTest::newRow("by plane") << J2K_PlanarConfigurationColorByPlane << sc << "RGB" << 0 << 2 << 1 << false;
}

void dcmj2kcodecTest::planarConfiguration()
{
  QFETCH(J2K_PlanarConfiguration, mode);
  QFETCH(QString, sopClass);
  QFETCH(QString, photometric);
  QFETCH(int, stored);
  QFETCH(int, bytesPerSample);
  QFETCH(int, expected);
  QFETCH(bool, warned);
  const unsigned width = 5;
  const unsigned height = 3;
  const unsigned prec = bytesPerSample == 1 ? 8 : 12;
  std::vector<Component> rgb(3);
  for (unsigned c = 0; c < 3; ++c)
  {
    rgb[c].prec = prec;
    // One seed per component, so that swapped or misplaced planes do not compare equal.
    rgb[c].samples = testSamples(width * height, prec, false, c + 1);
  }
  const std::vector<Uint8> codestream = compressWithOpenJPEG(width, height, rgb);
  std::unique_ptr<DcmDataset> dataset = makeImageDataset(height, width, 3, static_cast<Uint16>(8 * bytesPerSample),
    static_cast<Uint16>(prec), 0, -1, photometric.toUtf8().constData(), sopClass.toUtf8().constData());
  if (stored < 0)
  {
    dataset->findAndDeleteElement(DCM_PlanarConfiguration);
  }
  else
  {
    dataset->putAndInsertUint16(DCM_PlanarConfiguration, static_cast<Uint16>(stored));
  }
  std::vector<Uint8> padded = codestream;
  if (padded.size() & 1)
  {
    padded.push_back(0);
  }
  setEncapsulatedPixels(dataset.get(), EXS_JPEG2000LosslessOnly, { padded });
  DJ2KDecoderRegistration::registerCodecs(J2K_UIDCreationDefault, mode, false, false);
  LogCapture capture(DCM_dcmj2kcodecLogger);
  QVERIFY(dataset->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).good());
  QCOMPARE(capture.contains(WarnLevel, "invalid value for PlanarConfiguration (0028,0006), should be \"0\""), warned);
  Uint16 written = 9;
  QVERIFY(dataset->findAndGetUint16(DCM_PlanarConfiguration, written).good());
  QCOMPARE(int(written), expected);
  // The conversion message must appear exactly when planes are expected; decoding itself gives
  // colour by pixel, so by-pixel output involves no conversion.
  QCOMPARE(capture.contains(DebugLevel, "converting to planar configuration 1"), expected == 1);

  const size_t n = width * height;
  const std::vector<int32_t> got =
    samplesOf(nativePixelBytes(dataset.get(), n * 3 * bytesPerSample), static_cast<unsigned>(bytesPerSample), false);
  QCOMPARE(got.size(), n * 3);
  for (size_t i = 0; i < n; ++i)
  {
    for (size_t c = 0; c < 3; ++c)
    {
      // With 5 x 3 = 15 pixels, the second component of pixel 2 is at 1 * 15 + 2 = 17 by plane and
      // at 3 * 2 + 1 = 7 by pixel.
      const size_t at = expected == 1 ? c * n + i : 3 * i + c;
      QCOMPARE(got[at], rgb[c].samples[i]);
    }
  }
}

void dcmj2kcodecTest::planarConversionRoutines()
{
  const Uint8 byPixel[12] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
  const Uint8 byPlane[12] = { 1, 4, 7, 10, 2, 5, 8, 11, 3, 6, 9, 12 };
  Uint8 frame[12];
  std::memcpy(frame, byPixel, 12);
  // Both routines work in place, here on four pixels with samples numbered 1 to 12. The first
  // plane collects samples 1, 4, 7 and 10, the next two the samples beside them. Turning one form
  // into the other and back has to restore the frame.
  QVERIFY(DJ2KDecoderBase::createPlanarConfiguration1Byte(frame, 2, 2).good());
  QVERIFY(std::equal(frame, frame + 12, byPlane));
  QVERIFY(DJ2KDecoderBase::createPlanarConfiguration0Byte(frame, 2, 2).good());
  QVERIFY(std::equal(frame, frame + 12, byPixel));

  Uint16 words[12];
  for (int i = 0; i < 12; ++i)
  {
    words[i] = static_cast<Uint16>(1000 + byPixel[i]);
  }
  // The same four pixels as 4x1 and later 1x4: the result depends on the product of the sides, not
  // on the shape. The added 1000 makes the values need both bytes, so a routine that moved single
  // bytes and not words would fail.
  QVERIFY(DJ2KDecoderBase::createPlanarConfiguration1Word(words, 4, 1).good());
  for (int i = 0; i < 12; ++i)
  {
    QCOMPARE(int(words[i]), 1000 + byPlane[i]);
  }
  QVERIFY(DJ2KDecoderBase::createPlanarConfiguration0Word(words, 1, 4).good());
  for (int i = 0; i < 12; ++i)
  {
    QCOMPARE(int(words[i]), 1000 + byPixel[i]);
  }
  // A null frame and a side of 0 are refused; words has valid storage in the second call, so the
  // refusal there is due to the size.
  QVERIFY(DJ2KDecoderBase::createPlanarConfiguration1Byte(nullptr, 2, 2) == EC_IllegalCall);
  QVERIFY(DJ2KDecoderBase::createPlanarConfiguration0Word(words, 0, 2) == EC_IllegalCall);

  QCOMPARE(int(DJ2KDecoderBase::determinePlanarConfiguration("1.2.840.10008.5.1.1.30", "RGB")), 1);
  QCOMPARE(int(DJ2KDecoderBase::determinePlanarConfiguration("1.2.840.10008.5.1.4.1.1.6.1", "YBR_FULL")), 1);
  QCOMPARE(int(DJ2KDecoderBase::determinePlanarConfiguration("1.2.840.10008.5.1.4.1.1.3.1", "YBR_FULL")), 1);
  // The photometric interpretation is compared as a whole: YBR_FULL_422 does not count as
  // YBR_FULL. The last line shows that YBR_FULL is not enough without an ultrasound class.
  QCOMPARE(int(DJ2KDecoderBase::determinePlanarConfiguration("1.2.840.10008.5.1.4.1.1.6.1", "YBR_FULL_422")), 0);
  QCOMPARE(int(DJ2KDecoderBase::determinePlanarConfiguration("1.2.840.10008.5.1.4.1.1.7", "YBR_FULL")), 0);
}

void dcmj2kcodecTest::lossyImageCompressionWrittenByLossyDecoder()
{
  DJ2KDecoderRegistration::registerCodecs();
  for (E_TransferSyntax xfer : { EXS_JPEG2000, EXS_JPEG2000LosslessOnly })
  {
    std::unique_ptr<DcmDataset> dataset = makeImageDataset(8, 8, 1, 8, 8, 0);
    setEncapsulatedPixels(dataset.get(), xfer, { greyCodestream(8, 8) });
    QVERIFY(dataset->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).good());
    QCOMPARE(dataset->tagExists(DCM_LossyImageCompression), xfer == EXS_JPEG2000);
    if (xfer == EXS_JPEG2000)
    {
      QCOMPARE(QString(stringOf(dataset.get(), DCM_LossyImageCompression).c_str()), QString("01"));
    }
  }

  // A nested item holding the pixel data gets nothing written.
  DJ2KCodecParameter parameter(J2K_UIDCreationAlways, J2K_PlanarConfigurationKeep, false, false);
  std::unique_ptr<DcmDataset> dataset = makeImageDataset(8, 8, 1, 8, 8, 0);
  // The dataset takes ownership of the item at insertion, so it must not be deleted here. UID
  // creation is set to always in the parameter above; that the UID 1.2.3 survives shows that the
  // rule applies to the main dataset and not to an icon inside it.
  DcmItem* item = new DcmItem;
  dataset->insertSequenceItem(DCM_IconImageSequence, item);
  item->putAndInsertUint16(DCM_Rows, 8);
  item->putAndInsertUint16(DCM_Columns, 8);
  item->putAndInsertUint16(DCM_SamplesPerPixel, 1);
  item->putAndInsertUint16(DCM_BitsAllocated, 8);
  item->putAndInsertUint16(DCM_BitsStored, 8);
  item->putAndInsertUint16(DCM_HighBit, 7);
  item->putAndInsertString(DCM_SOPInstanceUID, "1.2.3");
  setEncapsulatedPixels(item, EXS_JPEG2000, { greyCodestream(8, 8) });
  std::vector<Uint8> out;
  QVERIFY(callDecode(DJ2KDecoder(), item, originalSequence(item), &parameter, out).good());
  QCOMPARE(out.size(), size_t(64));
  QVERIFY(!item->tagExists(DCM_LossyImageCompression));
  QCOMPARE(QString(stringOf(item, DCM_SOPInstanceUID).c_str()), QString("1.2.3"));
}

void dcmj2kcodecTest::decoderUIDCreation_data()
{
  QTest::addColumn<J2K_UIDCreation>("mode");
  QTest::addColumn<bool>("newUID");
  // For decoding, default and never have the same effect: only always replaces the UID.
  QTest::newRow("default") << J2K_UIDCreationDefault << false;
  QTest::newRow("always") << J2K_UIDCreationAlways << true;
  QTest::newRow("never") << J2K_UIDCreationNever << false;
}

void dcmj2kcodecTest::decoderUIDCreation()
{
  QFETCH(J2K_UIDCreation, mode);
  QFETCH(bool, newUID);
  DJ2KDecoderRegistration::registerCodecs(mode, J2K_PlanarConfigurationKeep, false, false);
  QCOMPARE(decodingMakesNewUID(), newUID);
}

void dcmj2kcodecTest::decodeFrameStartFragment()
{
  DJ2KDecoderRegistration::registerCodecs();
  std::vector<std::vector<Uint8>> frames;
  for (unsigned f = 0; f < 4; ++f)
  {
    frames.push_back(greyCodestream(16, 8, f + 1));
  }
  std::unique_ptr<DcmDataset> dataset = makeImageDataset(8, 16, 1, 8, 8, 0, 4);
  setEncapsulatedPixels(dataset.get(), EXS_JPEG2000LosslessOnly, frames);
  DcmPixelData* pixelData = pixelDataOf(dataset.get());

  std::vector<Uint8> buffer(16 * 8);
  Uint32 startFragment = 0;
  OFString colorModel;
  LogCapture capture(DCM_dcmj2kcodecLogger);
  // Frame numbers count from 0, and item 0 is the offset table, so with one fragment per frame,
  // frame 2 is item 3. startFragment goes in as 0, for not known, and comes back as 4, the item
  // where the next frame begins.
  QVERIFY(pixelData->getUncompressedFrame(dataset.get(), 2, startFragment, buffer.data(), 128, colorModel).good());
  QCOMPARE(startFragment, Uint32(4));
  QCOMPARE(QString(colorModel.c_str()), QString("MONOCHROME2"));
  QVERIFY(capture.contains(DebugLevel, "starting to decode frame 2 with fragment 3"));
  std::vector<Uint8> expected;
  // Frame 2 was made with seed 3, as the seeds are one above the frame numbers.
  for (int32_t s : testSamples(128, 8, false, 3))
  {
    expected.push_back(static_cast<Uint8>(s));
  }
  QCOMPARE(buffer, expected);

  // Carrying on from the returned fragment decodes the next frame.
  QVERIFY(pixelData->getUncompressedFrame(dataset.get(), 3, startFragment, buffer.data(), 128, colorModel).good());
  QCOMPARE(startFragment, Uint32(5));
  QVERIFY(capture.contains(DebugLevel, "starting to decode frame 3 with fragment 4"));
  // The compressed representation is still the only one.
  QVERIFY(nativePixelBytes(dataset.get(), 128).empty());

  // The decoders encode nothing.
  DcmPixelSequence* sequence = nullptr;
  DcmStack stack;
  OFBool removeOld = OFFalse;
  DJ2KCodecParameter parameter(J2K_UIDCreationDefault, J2K_PlanarConfigurationKeep, false, false);
  // Both encode overloads refuse, even with null pointers for data and representation, and
  // sequence must stay null.
  QVERIFY(DJ2KDecoder().encode(nullptr, 0, nullptr, sequence, &parameter, stack, removeOld) == EC_IllegalCall);
  QVERIFY(DJ2KLosslessDecoder().encode(EXS_LittleEndianExplicit, nullptr, nullptr, nullptr, sequence, &parameter, stack,
            removeOld) == EC_IllegalCall);
  QVERIFY(!sequence);
}

void dcmj2kcodecTest::ignoreInvalidBitstream()
{
  std::vector<Uint8> broken = greyCodestream(16, 8, 2);
  // Half a codestream keeps its signature, so the fragment still looks like the start of a frame
  // but cannot be decoded.
  broken.resize(broken.size() / 2);
  if (broken.size() & 1)
  {
    broken.push_back(0);
  }
  for (bool ignore : { false, true })
  {
    // A second registration is ignored while the first stands, so the decoders of the previous
    // pass have to go before the other setting can take effect.
    cleanup();
    DJ2KDecoderRegistration::registerCodecs(J2K_UIDCreationDefault, J2K_PlanarConfigurationKeep, false, ignore);
    std::unique_ptr<DcmDataset> dataset = makeImageDataset(8, 16, 1, 8, 8, 0, 3);
    setEncapsulatedPixels(dataset.get(), EXS_JPEG2000LosslessOnly,
      { greyCodestream(16, 8, 1), broken, greyCodestream(16, 8, 3) });
    LogCapture capture(DCM_dcmj2kcodecLogger);
    const OFCondition result = dataset->chooseRepresentation(EXS_LittleEndianExplicit, nullptr);
    QCOMPARE(result.good(), ignore);
    QCOMPARE(capture.contains(WarnLevel, "JPEG 2000 bitstream invalid or incomplete, ignoring (but image is likely "
                                         "to be incomplete)"),
      ignore);
    // The messages count frames from 1, so frame 2 is the broken one. Without the ignore option
    // decoding ends there and frame 3 is not reached.
    QVERIFY(capture.contains(DebugLevel, "JPEG 2000 decoder processes frame 2"));
    QCOMPARE(capture.contains(DebugLevel, "JPEG 2000 decoder processes frame 3"), ignore);
    if (ignore)
    {
      const std::vector<Uint8> pixels = nativePixelBytes(dataset.get(), 3 * 128);
      QCOMPARE(pixels.size(), size_t(3 * 128));
      const std::vector<int32_t> third = testSamples(128, 8, false, 3);
      for (size_t i = 0; i < 128; ++i)
      {
        // The frame that failed is left as 128 zero bytes in its place, and the third frame still
        // begins at 2 * 128 = 256, so later frames do not move up.
        QCOMPARE(int(pixels[128 + i]), 0);
        QCOMPARE(int(pixels[256 + i]), third[i]);
      }
    }
    else
    {
      QVERIFY(nativePixelBytes(dataset.get(), 128).empty());
    }
  }
}

void dcmj2kcodecTest::decompressedColorModel()
{
  DJ2KDecoder decoder;
  DJ2KCodecParameter parameter(J2K_UIDCreationDefault, J2K_PlanarConfigurationKeep, false, false);
  OFString model;
  // Without an item there is nothing to read the colour model from. With one, the dataset's
  // PhotometricInterpretation is passed through unchanged, even for YBR_RCT.
  QVERIFY(decoder.determineDecompressedColorModel(nullptr, nullptr, &parameter, nullptr, model) == EC_IllegalParameter);
  std::unique_ptr<DcmDataset> dataset = makeImageDataset(8, 8, 3, 8, 8, 0, -1, "YBR_RCT");
  QVERIFY(decoder.determineDecompressedColorModel(nullptr, nullptr, &parameter, dataset.get(), model).good());
  QCOMPARE(QString(model.c_str()), QString("YBR_RCT"));

  LogCapture capture(DCM_dcmj2kcodecLogger);
  dataset->putAndInsertString(DCM_PhotometricInterpretation, "");
  // An empty value and a missing element give different conditions, each with its own warning.
  QVERIFY(
    decoder.determineDecompressedColorModel(nullptr, nullptr, &parameter, dataset.get(), model) == EC_MissingValue);
  QVERIFY(capture.contains(WarnLevel, "no value for mandatory element PhotometricInterpretation (0028,0004)"));
  dataset->findAndDeleteElement(DCM_PhotometricInterpretation);
  QVERIFY(
    decoder.determineDecompressedColorModel(nullptr, nullptr, &parameter, dataset.get(), model) == EC_MissingAttribute);
  QVERIFY(capture.contains(WarnLevel, "mandatory element PhotometricInterpretation (0028,0004) is missing"));
  QVERIFY(DJ2KEncoder().determineDecompressedColorModel(nullptr, nullptr, &parameter, dataset.get(), model) ==
          EC_IllegalCall);
}

void dcmj2kcodecTest::decoderCodingChanges()
{
  DJ2KLosslessDecoder lossless;
  DJ2KDecoder lossy;
  // A decoder accepts its own syntax as the source and an uncompressed one as the target.
  // Compressed targets such as JPEG 2000 or RLE are turned down, as is the syntax of its sister
  // class: data in one syntax is not offered to the decoder of the other.
  QVERIFY(lossless.canChangeCoding(EXS_JPEG2000LosslessOnly, EXS_LittleEndianExplicit));
  QVERIFY(lossless.canChangeCoding(EXS_JPEG2000LosslessOnly, EXS_LittleEndianImplicit));
  QVERIFY(lossless.canChangeCoding(EXS_JPEG2000LosslessOnly, EXS_BigEndianExplicit));
  QVERIFY(!lossless.canChangeCoding(EXS_JPEG2000, EXS_LittleEndianExplicit));
  QVERIFY(!lossless.canChangeCoding(EXS_JPEG2000LosslessOnly, EXS_JPEG2000));
  QVERIFY(!lossless.canChangeCoding(EXS_JPEG2000LosslessOnly, EXS_RLELossless));
  QVERIFY(lossy.canChangeCoding(EXS_JPEG2000, EXS_LittleEndianExplicit));
  QVERIFY(!lossy.canChangeCoding(EXS_JPEG2000LosslessOnly, EXS_LittleEndianExplicit));
  QVERIFY(!lossy.canChangeCoding(EXS_LittleEndianExplicit, EXS_JPEG2000));
}

// ---------------------------------------------------------------------------
// Encoder

void dcmj2kcodecTest::losslessRoundTrip_data()
{
  QTest::addColumn<E_TransferSyntax>("xfer");
  QTest::addColumn<int>("samplesPerPixel");
  QTest::addColumn<int>("bitsAllocated");
  QTest::addColumn<int>("bitsStored");
  QTest::addColumn<int>("pixelRepresentation");
  QTest::addColumn<int>("planar");
  QTest::addColumn<int>("frames");
  QTest::addColumn<int>("columns");
  QTest::addColumn<int>("rows");
  // Sides such as 31x17, 33x21 and 45x20 are not multiples of a block size, and 1x1 and 300x1 are
  // the extreme shapes. For the colour rows, planar is both the layout of the input and the value
  // expected after decoding.
  QTest::newRow("8-bit") << EXS_JPEG2000LosslessOnly << 1 << 8 << 8 << 0 << 0 << 1 << 64 << 48;
  QTest::newRow("8-bit signed") << EXS_JPEG2000LosslessOnly << 1 << 8 << 8 << 1 << 0 << 1 << 31 << 17;
  QTest::newRow("12-bit unsigned") << EXS_JPEG2000LosslessOnly << 1 << 16 << 12 << 0 << 0 << 1 << 128 << 96;
  QTest::newRow("12-bit signed") << EXS_JPEG2000LosslessOnly << 1 << 16 << 12 << 1 << 0 << 1 << 128 << 96;
  QTest::newRow("16-bit unsigned") << EXS_JPEG2000LosslessOnly << 1 << 16 << 16 << 0 << 0 << 1 << 100 << 70;
  QTest::newRow("16-bit signed") << EXS_JPEG2000LosslessOnly << 1 << 16 << 16 << 1 << 0 << 1 << 100 << 70;
  QTest::newRow("16-bit, lossy-capable syntax") << EXS_JPEG2000 << 1 << 16 << 16 << 0 << 0 << 1 << 64 << 64;
  QTest::newRow("12-bit signed, 3 frames") << EXS_JPEG2000LosslessOnly << 1 << 16 << 12 << 1 << 0 << 3 << 40 << 30;
  QTest::newRow("RGB by pixel") << EXS_JPEG2000LosslessOnly << 3 << 8 << 8 << 0 << 0 << 1 << 33 << 21;
  QTest::newRow("RGB by plane") << EXS_JPEG2000LosslessOnly << 3 << 8 << 8 << 0 << 1 << 1 << 33 << 21;
  QTest::newRow("RGB 16-bit, 2 frames") << EXS_JPEG2000 << 3 << 16 << 16 << 0 << 0 << 2 << 16 << 16;
  QTest::newRow("grey with PlanarConfiguration 1")
    << EXS_JPEG2000LosslessOnly << 1 << 16 << 12 << 0 << 1 << 1 << 45 << 20;
  QTest::newRow("1x1") << EXS_JPEG2000LosslessOnly << 1 << 8 << 8 << 0 << 0 << 1 << 1 << 1;
  QTest::newRow("single row") << EXS_JPEG2000LosslessOnly << 1 << 16 << 16 << 0 << 0 << 1 << 300 << 1;
}

void dcmj2kcodecTest::losslessRoundTrip()
{
  QFETCH(E_TransferSyntax, xfer);
  QFETCH(int, samplesPerPixel);
  QFETCH(int, bitsAllocated);
  QFETCH(int, bitsStored);
  QFETCH(int, pixelRepresentation);
  QFETCH(int, planar);
  QFETCH(int, frames);
  QFETCH(int, columns);
  QFETCH(int, rows);
  DJ2KDecoderRegistration::registerCodecs();
  DJ2KEncoderRegistration::registerCodecs();

  const unsigned bytesPerSample = static_cast<unsigned>(bitsAllocated / 8);
  const size_t sampleCount = size_t(columns) * rows * samplesPerPixel * frames;
  // Signed samples are held sign-extended, as DICOM writers do.
  const std::vector<int32_t> samples =
    testSamples(sampleCount, static_cast<unsigned>(bitsStored), pixelRepresentation != 0, 11);
  const std::vector<Uint8> bytes = sampleBytes(samples, bytesPerSample);

  std::unique_ptr<DcmDataset> dataset = makeImageDataset(static_cast<Uint16>(rows), static_cast<Uint16>(columns),
    static_cast<Uint16>(samplesPerPixel), static_cast<Uint16>(bitsAllocated), static_cast<Uint16>(bitsStored),
    static_cast<Uint16>(pixelRepresentation), frames > 1 ? frames : -1);
  if (samplesPerPixel > 1 || planar)
  {
    // With one sample per pixel, PlanarConfiguration 1 means nothing.
    dataset->putAndInsertUint16(DCM_PlanarConfiguration, static_cast<Uint16>(planar));
  }
  QVERIFY(setNativePixels(dataset.get(), bytes, static_cast<Uint16>(bitsAllocated)).good());
  const OFString uid = stringOf(dataset.get(), DCM_SOPInstanceUID);

  const DJ2KRepresentationParameter lossless(true, 0.0);
  const OFCondition encoded = dataset->chooseRepresentation(xfer, &lossless);
  QVERIFY2(encoded.good(), encoded.text());
  // Lossless coding keeps the pixel values, so neither the UID nor the lossy attributes may
  // change, also under the syntax that allows lossy data.
  QCOMPARE(stringOf(dataset.get(), DCM_SOPInstanceUID), uid);
  QVERIFY(!dataset->tagExists(DCM_LossyImageCompression));
  QVERIFY(!dataset->tagExists(DCM_LossyImageCompressionMethod));
  const std::vector<std::vector<Uint8>> items = encapsulatedItems(dataset.get(), xfer, &lossless);
  // One fragment per frame and the offset table. Each fragment has to start like a raw codestream
  // and not like a JP2 file.
  QCOMPARE(items.size(), size_t(frames + 1));
  for (size_t i = 1; i < items.size(); ++i)
  {
    QVERIFY(DJ2KDecoderBase::isJPEG2000StartOfCodestream(const_cast<Uint8*>(items[i].data()),
      static_cast<Uint32>(items[i].size())));
    QVERIFY(!DJ2KStartsWithJP2Signature(items[i].data(), items[i].size()));
  }

  std::unique_ptr<DcmDataset> compressed = encapsulatedCopy(dataset.get(), xfer, &lossless);
  QVERIFY(compressed);
  QVERIFY(compressed->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).good());
  const std::vector<Uint8> decoded = nativePixelBytes(compressed.get(), bytes.size());
  QCOMPARE(decoded.size(), bytes.size());
  QVERIFY(decoded == bytes);
  if (samplesPerPixel > 1)
  {
    // Decoded colour-by-pixel unless the dataset asked for planes.
    Uint16 written = 9;
    compressed->findAndGetUint16(DCM_PlanarConfiguration, written);
    QCOMPARE(int(written), planar);
  }
}

void dcmj2kcodecTest::storedBitsOnlyAreCoded()
{
  DJ2KDecoderRegistration::registerCodecs();
  DJ2KEncoderRegistration::registerCodecs();
  // 12 bits stored in 16: unsigned samples with overlay bits above bit 11,
  // and signed samples that were not sign-extended by their writer.
  for (int signedness = 0; signedness < 2; ++signedness)
  {
    const std::vector<int32_t> values = { 0, 1, 2047, 2048, 4095, 100, 3000, 1234 };
    std::vector<int32_t> stored(values.size());
    std::vector<int32_t> expected(values.size());
    for (size_t i = 0; i < values.size(); ++i)
    {
      // For unsigned samples, bits 12 to 15 are filled with 0x5 or 0xF in turn: 2047 at index 2 is
      // stored as 0x57FF and has to come back as 2047.
      const Uint32 high = (i % 2) ? 0xF000u : 0x5000u;
      stored[i] = static_cast<int32_t>(static_cast<Uint32>(values[i]) | (signedness ? 0 : high));
      // Read as signed 12-bit numbers, values from 2048 on are negative: 4095 is -1, 3000 is -1096
      // and 2048 is -2048. The decoded samples must come back sign-extended to 16 bits although
      // they were stored without it.
      expected[i] = signedness ? (values[i] >= 2048 ? values[i] - 4096 : values[i]) : values[i];
    }
    std::unique_ptr<DcmDataset> dataset = makeImageDataset(2, 4, 1, 16, 12, static_cast<Uint16>(signedness));
    QVERIFY(setNativePixels(dataset.get(), sampleBytes(stored, 2), 16).good());
    QVERIFY(dataset->chooseRepresentation(EXS_JPEG2000LosslessOnly, nullptr).good());
    std::unique_ptr<DcmDataset> compressed = encapsulatedCopy(dataset.get(), EXS_JPEG2000LosslessOnly, nullptr);
    QVERIFY(compressed);
    QVERIFY(compressed->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).good());
    QCOMPARE(samplesOf(nativePixelBytes(compressed.get(), 16), 2, signedness != 0), expected);
  }
  // Stored bits that do not sit at the bottom of the sample would be cut
  // off: such images are refused rather than damaged.
  std::unique_ptr<DcmDataset> dataset = makeImageDataset(2, 4, 1, 16, 12, 0);
  // With 12 bits stored and HighBit 15, the value sits in bits 4 to 15, while HighBit 11 would put
  // it in the lowest 12 bits, the ones that are coded.
  dataset->putAndInsertUint16(DCM_HighBit, 15);
  QVERIFY(setNativePixels(dataset.get(), std::vector<Uint8>(16, 0x10), 16).good());
  DJ2KCodecParameter parameter(true, 0, J2K_UIDCreationDefault, false);
  DcmPixelSequence* sequence = nullptr;
  QVERIFY(callEncode(DJ2KLosslessEncoder(), dataset.get(), std::vector<Uint8>(16, 0x10), nullptr, &parameter,
            sequence) == EC_J2KCodecInvalidParameters);
  QVERIFY(!sequence);
}

void dcmj2kcodecTest::lossyCompression_data()
{
  QTest::addColumn<QString>("file");
  QTest::addColumn<double>("ratio");
  QTest::addColumn<double>("minimumPSNR");
  // PSNR over the image's own value range. A 64x64 MR slice leaves little
  // room for the codestream's headers at 10:1.
  QTest::newRow("CT at 10:1") << "CT_small.dcm" << 10.0 << 42.0;
  QTest::newRow("CT at 20:1") << "CT_small.dcm" << 20.0 << 37.0;
  QTest::newRow("MR at 10:1") << "MR_small.dcm" << 10.0 << 34.0;
}

void dcmj2kcodecTest::lossyCompression()
{
  QFETCH(QString, file);
  QFETCH(double, ratio);
  QFETCH(double, minimumPSNR);
  const std::string path = pydicomFile(file.toUtf8().constData());
  if (!QFile::exists(QString::fromStdString(path)))
  {
    QSKIP("Debian's python3-pydicom test files are not installed");
  }
  DJ2KDecoderRegistration::registerCodecs();
  DJ2KEncoderRegistration::registerCodecs();
  DcmFileFormat fileFormat;
  QVERIFY(fileFormat.loadFile(path.c_str()).good());
  DcmDataset* dataset = fileFormat.getDataset();
  QVERIFY(dataset->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).good());
  Uint16 rows = 0, columns = 0, bitsStored = 0, pixelRepresentation = 0;
  dataset->findAndGetUint16(DCM_Rows, rows);
  dataset->findAndGetUint16(DCM_Columns, columns);
  dataset->findAndGetUint16(DCM_BitsStored, bitsStored);
  dataset->findAndGetUint16(DCM_PixelRepresentation, pixelRepresentation);
  // Two bytes per sample are assumed for each file of the table; the sample count is checked just
  // below.
  const size_t bytes = size_t(rows) * columns * 2;
  const std::vector<int32_t> original = samplesOf(nativePixelBytes(dataset, bytes), 2, pixelRepresentation != 0);
  QCOMPARE(original.size(), size_t(rows) * columns);

  const DJ2KRepresentationParameter lossy(false, ratio);
  QVERIFY(dataset->chooseRepresentation(EXS_JPEG2000, &lossy).good());
  const std::vector<std::vector<Uint8>> items = encapsulatedItems(dataset, EXS_JPEG2000, &lossy);
  QCOMPARE(items.size(), size_t(2));
  // The rate is met: the codestream is no larger than its share of the
  // stored bits (plus headers).
  const double storedBytes = double(rows) * columns * bitsStored / 8.0;
  // The ratio refers to the stored bits and not to the allocated ones. A 64x64 image with 12 bits
  // stored counts as 6144 bytes, so at 10:1 the limit is 614.4 * 1.1 + 200, about 876 bytes.
  QVERIFY2(items[1].size() <= storedBytes / ratio * 1.1 + 200,
    qPrintable(QString("%1 bytes for %2 stored bytes").arg(items[1].size()).arg(storedBytes)));

  std::unique_ptr<DcmDataset> compressed = encapsulatedCopy(dataset, EXS_JPEG2000, &lossy);
  QVERIFY(compressed->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).good());
  const std::vector<int32_t> decoded =
    samplesOf(nativePixelBytes(compressed.get(), bytes), 2, pixelRepresentation != 0);
  QCOMPARE(decoded.size(), original.size());
  const auto range = std::minmax_element(original.begin(), original.end());
  // The peak is the spread of this image's own values, not the full range of its bit depth, which
  // makes the required PSNR harder to reach for images that use few levels.
  const double value = psnr(original, decoded, double(*range.second) - *range.first);
  QVERIFY2(value >= minimumPSNR, qPrintable(QString("PSNR %1 dB").arg(value)));
  // psnr gives 1000 for identical images, so this catches a request for lossy coding that was
  // served losslessly.
  QVERIFY2(value < 200.0, "lossy compression came back identical");
}

void dcmj2kcodecTest::lossyAttributesAndUIDs_data()
{
  QTest::addColumn<J2K_UIDCreation>("mode");
  QTest::addColumn<int>("request"); // 0 no parameter, 1 lossless, 2 lossy
  QTest::addColumn<bool>("newUID");
  // In default mode a new UID goes with lossy coding only, always and never apply to both kinds,
  // and a request without a parameter counts as lossless.
  QTest::newRow("lossy, default") << J2K_UIDCreationDefault << 2 << true;
  QTest::newRow("lossy, never") << J2K_UIDCreationNever << 2 << false;
  QTest::newRow("lossy, always") << J2K_UIDCreationAlways << 2 << true;
  QTest::newRow("lossless, default") << J2K_UIDCreationDefault << 1 << false;
  QTest::newRow("lossless, never") << J2K_UIDCreationNever << 1 << false;
  QTest::newRow("lossless, always") << J2K_UIDCreationAlways << 1 << true;
  QTest::newRow("no parameter, default") << J2K_UIDCreationDefault << 0 << false;
  QTest::newRow("no parameter, always") << J2K_UIDCreationAlways << 0 << true;
}

void dcmj2kcodecTest::lossyAttributesAndUIDs()
{
  QFETCH(J2K_UIDCreation, mode);
  QFETCH(int, request);
  QFETCH(bool, newUID);
  DJ2KEncoderRegistration::registerCodecs(true, 0, mode, false);
  std::unique_ptr<DcmDataset> dataset = makeImageDataset(32, 32, 1, 16, 12, 0);
  const std::vector<int32_t> samples = testSamples(32 * 32, 12, false);
  QVERIFY(setNativePixels(dataset.get(), sampleBytes(samples, 2), 16).good());
  const OFString uid = stringOf(dataset.get(), DCM_SOPInstanceUID);
  // Ratio 0 means the default ratio of 10.
  const DJ2KRepresentationParameter lossy(false, 0.0);
  const DJ2KRepresentationParameter lossless(true, 0.0);
  const bool lossyRequest = request == 2;
  // The pointer also serves as the key below: encapsulatedItems is asked for the representation
  // with the same syntax and parameter it was made with.
  const DJ2KRepresentationParameter* parameterOfRequest = request == 0 ? nullptr : (lossyRequest ? &lossy : &lossless);
  QVERIFY(dataset->chooseRepresentation(EXS_JPEG2000, parameterOfRequest).good());
  QCOMPARE(stringOf(dataset.get(), DCM_SOPInstanceUID) != uid, newUID);
  QCOMPARE(dataset->tagExists(DCM_LossyImageCompression), lossyRequest);
  if (lossyRequest)
  {
    QCOMPARE(QString(stringOf(dataset.get(), DCM_LossyImageCompression).c_str()), QString("01"));
    QCOMPARE(QString(stringOf(dataset.get(), DCM_LossyImageCompressionMethod).c_str()), QString("ISO_15444_1"));
  }
  const std::vector<std::vector<Uint8>> items = encapsulatedItems(dataset.get(), EXS_JPEG2000, parameterOfRequest);
  QCOMPARE(items.size(), size_t(2));
  // 12 of 16 bits at 10:1 against the reversible coding of the same image.
  DcmPixelSequence* sequence = nullptr;
  DJ2KCodecParameter parameter(true, 0, J2K_UIDCreationNever, false);
  std::unique_ptr<DcmDataset> other = makeImageDataset(32, 32, 1, 16, 12, 0);
  QVERIFY(setNativePixels(other.get(), sampleBytes(samples, 2), 16).good());
  QVERIFY(
    callEncode(DJ2KLosslessEncoder(), other.get(), sampleBytes(samples, 2), nullptr, &parameter, sequence).good());
  std::unique_ptr<DcmPixelSequence> owned(sequence);
  DcmPixelItem* reversible = nullptr;
  sequence->getItem(reversible, 1);
  if (lossyRequest)
  {
    // The limit in integer arithmetic: 32 * 32 * 12 / 8 is 1536 bytes, a tenth is 153, and 200 are
    // allowed for headers, which makes 353.
    QVERIFY(items[1].size() <= 32 * 32 * 12 / 8 / 10 + 200);
    QVERIFY(items[1].size() < reversible->getLength());
  }
  else
  {
    // A lossless request under the general syntax has to give a fragment of the same length as the
    // lossless encoder's, a sign that the same reversible coding was used.
    QCOMPARE(Uint32(items[1].size()), reversible->getLength());
  }
}

void dcmj2kcodecTest::losslessEncoderIgnoresLossyRequest()
{
  DJ2KDecoderRegistration::registerCodecs();
  DJ2KEncoderRegistration::registerCodecs();
  std::unique_ptr<DcmDataset> dataset = makeImageDataset(24, 24, 1, 16, 16, 1);
  const std::vector<Uint8> bytes = sampleBytes(testSamples(24 * 24, 16, true), 2);
  QVERIFY(setNativePixels(dataset.get(), bytes, 16).good());
  const OFString uid = stringOf(dataset.get(), DCM_SOPInstanceUID);
  // Lossy coding at a ratio of 50 would not reproduce these samples exactly. The request remains
  // the key of the representation, so the copy below is looked up with it although the coding is
  // lossless.
  const DJ2KRepresentationParameter lossy(false, 50.0);
  QVERIFY(dataset->chooseRepresentation(EXS_JPEG2000LosslessOnly, &lossy).good());
  QVERIFY(!dataset->tagExists(DCM_LossyImageCompression));
  QCOMPARE(stringOf(dataset.get(), DCM_SOPInstanceUID), uid);
  std::unique_ptr<DcmDataset> compressed = encapsulatedCopy(dataset.get(), EXS_JPEG2000LosslessOnly, &lossy);
  QVERIFY(compressed->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).good());
  QVERIFY(nativePixelBytes(compressed.get(), bytes.size()) == bytes);
}

void dcmj2kcodecTest::encoderErrors_data()
{
  QTest::addColumn<int>("bitsAllocated");
  QTest::addColumn<int>("bitsStored");
  QTest::addColumn<int>("rows");
  QTest::addColumn<int>("shortBy");
  QTest::addColumn<int>("missing"); // 0 none, 1 Rows, 2 BitsStored
  QTest::addColumn<int>("module");
  QTest::addColumn<int>("code");
  // The codes are those of the conditions table: 7 for bit depth, 4 for invalid parameters, 1 for
  // a buffer that is too small. A missing attribute is reported with the toolkit's EC_IllegalCall,
  // whose module and number are taken from the constant.
  QTest::newRow("BitsAllocated 12") << 12 << 12 << 4 << 0 << 0 << 200 << 7;
  QTest::newRow("BitsAllocated 32") << 32 << 32 << 4 << 0 << 0 << 200 << 7;
  QTest::newRow("BitsStored 0") << 16 << 0 << 4 << 0 << 0 << 200 << 4;
  QTest::newRow("Rows 0") << 16 << 16 << 0 << 0 << 0 << 200 << 4;
  QTest::newRow("BitsStored above BitsAllocated") << 8 << 12 << 4 << 0 << 0 << 200 << 4;
  QTest::newRow("one byte short") << 16 << 16 << 4 << 1 << 0 << 200 << 1;
  QTest::newRow("Rows missing") << 16 << 16 << 4 << 0 << 1 << int(EC_IllegalCall.theModule)
                                << int(EC_IllegalCall.theCode);
  QTest::newRow("BitsStored missing") << 16 << 16 << 4 << 0 << 2 << int(EC_IllegalCall.theModule)
                                      << int(EC_IllegalCall.theCode);
}

void dcmj2kcodecTest::encoderErrors()
{
  QFETCH(int, bitsAllocated);
  QFETCH(int, bitsStored);
  QFETCH(int, rows);
  QFETCH(int, shortBy);
  QFETCH(int, missing);
  QFETCH(int, module);
  QFETCH(int, code);
  std::unique_ptr<DcmDataset> dataset = makeImageDataset(static_cast<Uint16>(rows), 4, 1,
    static_cast<Uint16>(bitsAllocated), static_cast<Uint16>(bitsStored), 0);
  if (missing)
  {
    dataset->findAndDeleteElement(missing == 1 ? DCM_Rows : DCM_BitsStored);
  }
  // Computed for 4 rows, also where Rows says 0 or is missing. For 16 bits this is 32 bytes, and
  // the row that is one byte short passes 31.
  const size_t size = size_t(4) * 4 * std::max(1, bitsAllocated / 8) - static_cast<size_t>(shortBy);
  std::vector<Uint8> bytes(size, 1);
  QVERIFY(setNativePixels(dataset.get(), bytes, 16).good());
  DJ2KCodecParameter parameter(true, 0, J2K_UIDCreationDefault, false);
  DcmPixelSequence* sequence = nullptr;
  const OFCondition result = callEncode(DJ2KEncoder(), dataset.get(), bytes, nullptr, &parameter, sequence);
  QVERIFY(result.bad());
  QCOMPARE(int(result.module()), module);
  QCOMPARE(int(result.code()), code);
  QVERIFY(!sequence);

  // Without the codec's own parameter, or without an item holding the pixel
  // data, the call is refused.
  DcmStack empty;
  OFBool removeOld = OFFalse;
  // The codec parameter is missing in the first call and the stack is empty in the second.
  // removeOld starts as false and is true after the first, so the encoder sets it even when it
  // refuses the call.
  QVERIFY(DJ2KEncoder().encode(nullptr, 0, nullptr, sequence, nullptr, empty, removeOld) == EC_IllegalCall);
  QVERIFY(removeOld);
  QVERIFY(DJ2KEncoder().encode(nullptr, 0, nullptr, sequence, &parameter, empty, removeOld) == EC_IllegalCall);
  QVERIFY(!sequence);
}

void dcmj2kcodecTest::encoderFrameCount_data()
{
  QTest::addColumn<QString>("numberOfFrames"); // empty: absent
  // Absent, 0, negative and 1 all have to come out as one frame.
  QTest::newRow("absent") << "";
  QTest::newRow("0") << "0";
  QTest::newRow("-3") << "-3";
  QTest::newRow("1") << "1";
}

void dcmj2kcodecTest::encoderFrameCount()
{
  QFETCH(QString, numberOfFrames);
  std::unique_ptr<DcmDataset> dataset = makeImageDataset(8, 8, 1, 8, 8, 0);
  if (!numberOfFrames.isEmpty())
  {
    dataset->putAndInsertString(DCM_NumberOfFrames, numberOfFrames.toUtf8().constData());
  }
  // Twice the data of one frame: only the first is encoded.
  const std::vector<Uint8> bytes(128, 9);
  QVERIFY(setNativePixels(dataset.get(), bytes, 8).good());
  DJ2KCodecParameter parameter(true, 0, J2K_UIDCreationDefault, false);
  DcmPixelSequence* sequence = nullptr;
  QVERIFY(callEncode(DJ2KLosslessEncoder(), dataset.get(), bytes, nullptr, &parameter, sequence).good());
  std::unique_ptr<DcmPixelSequence> owned(sequence);
  QCOMPARE(sequence->card(), 2ul);
}

void dcmj2kcodecTest::encoderOffsetTable_data()
{
  QTest::addColumn<bool>("createOffsetTable");
  QTest::newRow("no offset table") << false;
  QTest::newRow("offset table") << true;
}

void dcmj2kcodecTest::encoderOffsetTable()
{
  QFETCH(bool, createOffsetTable);
  const int frames = 3;
  std::unique_ptr<DcmDataset> dataset = makeImageDataset(16, 16, 1, 8, 8, 0, frames);
  std::vector<Uint8> bytes;
  for (int32_t s : testSamples(16 * 16 * frames, 8, false))
  {
    bytes.push_back(static_cast<Uint8>(s));
  }
  QVERIFY(setNativePixels(dataset.get(), bytes, 8).good());
  DJ2KCodecParameter parameter(createOffsetTable, 0, J2K_UIDCreationDefault, false);
  DcmPixelSequence* sequence = nullptr;
  QVERIFY(callEncode(DJ2KLosslessEncoder(), dataset.get(), bytes, nullptr, &parameter, sequence).good());
  std::unique_ptr<DcmPixelSequence> owned(sequence);
  QCOMPARE(sequence->card(), 1ul + frames);
  DcmPixelItem* table = nullptr;
  sequence->getItem(table, 0);
  if (!createOffsetTable)
  {
    // Item 0 exists in either case; without a table it has length 0, so the fragments still begin
    // at item 1.
    QCOMPARE(table->getLength(), Uint32(0));
    return;
  }
  QCOMPARE(table->getLength(), Uint32(4 * frames));
  Uint8* entries = nullptr;
  QVERIFY(table->getUint8Array(entries).good());
  Uint32 expected = 0;
  for (int f = 0; f < frames; ++f)
  {
    // The entries are 32-bit little-endian numbers, put together byte by byte so that the result
    // does not depend on the host. The first is 0, and each next one adds the fragment's length
    // rounded up to even and 8 bytes of item header: 101 bytes lead to 110.
    const Uint32 entry = Uint32(entries[4 * f]) | Uint32(entries[4 * f + 1]) << 8 | Uint32(entries[4 * f + 2]) << 16 |
                         Uint32(entries[4 * f + 3]) << 24;
    QCOMPARE(entry, expected);
    DcmPixelItem* fragment = nullptr;
    sequence->getItem(fragment, static_cast<unsigned long>(f + 1));
    expected += ((fragment->getLength() + 1) & ~1u) + 8;
  }
  // The table is what the decoder uses to find frames.
  std::unique_ptr<DcmDataset> compressed = makeImageDataset(16, 16, 1, 8, 8, 0, frames);
  DcmPixelData* pixelData = new DcmPixelData(DCM_PixelData);
  // release hands the sequence to the pixel data, which deletes it from now on; keeping it in
  // owned as well would free it twice. The table is therefore inspected before this point.
  pixelData->putOriginalRepresentation(EXS_JPEG2000LosslessOnly, nullptr, owned.release());
  compressed->insert(pixelData);
  DJ2KDecoderRegistration::registerCodecs();
  QVERIFY(compressed->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).good());
  QVERIFY(nativePixelBytes(compressed.get(), bytes.size()) == bytes);
}

void dcmj2kcodecTest::encoderFragmentSize()
{
  // A 256x256 16-bit noisy frame compresses to well over 64 KiB.
  std::unique_ptr<DcmDataset> dataset = makeImageDataset(256, 256, 1, 16, 16, 0);
  std::vector<int32_t> samples(256 * 256);
  std::mt19937 random(3);
  for (int32_t& s : samples)
  {
    // Random values over all 16 bits leave the coder nothing to exploit, so the frame stays near
    // its 256 * 256 * 2 = 131072 bytes, above the 65536 checked below and under 1 MiB.
    s = static_cast<int32_t>(random() & 0xFFFF);
  }
  const std::vector<Uint8> bytes = sampleBytes(samples, 2);
  QVERIFY(setNativePixels(dataset.get(), bytes, 16).good());
  for (unsigned fragmentSize : { 0u, 1u })
  {
    DJ2KCodecParameter parameter(true, fragmentSize, J2K_UIDCreationDefault, false);
    DcmPixelSequence* sequence = nullptr;
    QVERIFY(callEncode(DJ2KLosslessEncoder(), dataset.get(), bytes, nullptr, &parameter, sequence).good());
    std::unique_ptr<DcmPixelSequence> owned(sequence);
    DcmPixelItem* fragment = nullptr;
    sequence->getItem(fragment, 1);
    QVERIFY(fragment->getLength() > 65536);
    // The limit is 1024 times the parameter, in the kilobytes the pixel
    // sequence counts in: 1 allows a fragment of a whole MiB, 0 no limit.
    QCOMPARE(sequence->card(), 2ul);
  }
}

void dcmj2kcodecTest::lossyItemGetsNoAttributes()
{
  DcmItem item;
  // HighBit is not set here: the encoder works without it, unlike decode, which asks for it.
  item.putAndInsertUint16(DCM_Rows, 8);
  item.putAndInsertUint16(DCM_Columns, 8);
  item.putAndInsertUint16(DCM_SamplesPerPixel, 1);
  item.putAndInsertUint16(DCM_BitsAllocated, 8);
  item.putAndInsertUint16(DCM_BitsStored, 8);
  item.putAndInsertString(DCM_SOPInstanceUID, "1.2.3.4");
  const std::vector<Uint8> bytes(64, 100);
  QVERIFY(setNativePixels(&item, bytes, 8).good());
  // UID creation and secondary capture conversion are both switched on, so an unchanged UID shows
  // that the encoder leaves the attributes of a plain item alone, even for a lossy request.
  DJ2KCodecParameter parameter(true, 0, J2K_UIDCreationAlways, true);
  const DJ2KRepresentationParameter lossy(false, 5.0);
  DcmPixelSequence* sequence = nullptr;
  QVERIFY(callEncode(DJ2KEncoder(), &item, bytes, &lossy, &parameter, sequence).good());
  delete sequence;
  QVERIFY(!item.tagExists(DCM_LossyImageCompression));
  QVERIFY(!item.tagExists(DCM_LossyImageCompressionMethod));
  QCOMPARE(QString(stringOf(&item, DCM_SOPInstanceUID).c_str()), QString("1.2.3.4"));
}

void dcmj2kcodecTest::secondaryCaptureConversion()
{
  // The last argument turns the conversion on. It takes effect for lossless coding as well, and
  // the CT class is replaced in the dataset itself.
  DJ2KEncoderRegistration::registerCodecs(true, 0, J2K_UIDCreationDefault, true);
  std::unique_ptr<DcmDataset> dataset = makeImageDataset(8, 8, 1, 8, 8, 0, -1, nullptr, UID_CTImageStorage);
  QVERIFY(setNativePixels(dataset.get(), std::vector<Uint8>(64, 3), 8).good());
  QVERIFY(dataset->chooseRepresentation(EXS_JPEG2000LosslessOnly, nullptr).good());
  QCOMPARE(QString(stringOf(dataset.get(), DCM_SOPClassUID).c_str()), QString(UID_SecondaryCaptureImageStorage));
}

void dcmj2kcodecTest::encoderCodingChanges()
{
  DJ2KLosslessEncoder lossless;
  DJ2KEncoder lossy;
  // An encoder starts from an uncompressed syntax, little or big endian, and ends in its own. JPEG
  // or the other JPEG 2000 syntax is not accepted as the source, so such images have to be decoded
  // first.
  QVERIFY(lossless.canChangeCoding(EXS_LittleEndianExplicit, EXS_JPEG2000LosslessOnly));
  QVERIFY(lossless.canChangeCoding(EXS_LittleEndianImplicit, EXS_JPEG2000LosslessOnly));
  QVERIFY(lossless.canChangeCoding(EXS_BigEndianExplicit, EXS_JPEG2000LosslessOnly));
  QVERIFY(!lossless.canChangeCoding(EXS_LittleEndianExplicit, EXS_JPEG2000));
  QVERIFY(!lossless.canChangeCoding(EXS_JPEGProcess14SV1, EXS_JPEG2000LosslessOnly));
  QVERIFY(lossy.canChangeCoding(EXS_LittleEndianExplicit, EXS_JPEG2000));
  QVERIFY(!lossy.canChangeCoding(EXS_JPEG2000LosslessOnly, EXS_JPEG2000));

  // An encoder decodes nothing.
  DJ2KCodecParameter parameter(true, 0, J2K_UIDCreationDefault, false);
  DcmPolymorphOBOW pixels(DCM_PixelData);
  DcmStack stack;
  OFBool removeOld = OFFalse;
  // decode, decodeFrame and the encode overload for compressed input answer EC_IllegalCall even
  // with null arguments.
  QVERIFY(lossy.decode(nullptr, nullptr, pixels, &parameter, stack, removeOld) == EC_IllegalCall);
  Uint32 start = 0;
  OFString model;
  QVERIFY(lossy.decodeFrame(nullptr, nullptr, &parameter, nullptr, 0, start, nullptr, 0, model) == EC_IllegalCall);
  DcmPixelSequence* sequence = nullptr;
  QVERIFY(lossy.encode(EXS_JPEG2000LosslessOnly, nullptr, nullptr, nullptr, sequence, &parameter, stack, removeOld) ==
          EC_IllegalCall);
}

void dcmj2kcodecTest::encodedFileReadsBack()
{
  DJ2KDecoderRegistration::registerCodecs();
  DJ2KEncoderRegistration::registerCodecs();
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  const std::string path = (folder.path() + "/encoded.dcm").toStdString();
  const std::vector<int32_t> samples = testSamples(3 * 40 * 50, 12, true);
  const std::vector<Uint8> bytes = sampleBytes(samples, 2);
  {
    // The inner block destroys the writing file object before the file is read again, so the
    // pixels compared at the end can only come from disk.
    DcmFileFormat fileFormat;
    std::unique_ptr<DcmDataset> dataset = makeImageDataset(50, 40, 1, 16, 12, 1, 3);
    // The file format object brings its own dataset, so the prepared attributes are copied into it
    // before the pixels are set and compressed there.
    fileFormat.getDataset()->copyFrom(*dataset);
    QVERIFY(setNativePixels(fileFormat.getDataset(), bytes, 16).good());
    QVERIFY(fileFormat.getDataset()->chooseRepresentation(EXS_JPEG2000LosslessOnly, nullptr).good());
    QVERIFY(fileFormat.saveFile(path.c_str(), EXS_JPEG2000LosslessOnly).good());
  }
  DcmFileFormat reread;
  QVERIFY(reread.loadFile(path.c_str()).good());
  QCOMPARE(reread.getDataset()->getOriginalXfer(), EXS_JPEG2000LosslessOnly);
  OFString xferUID;
  reread.getMetaInfo()->findAndGetOFString(DCM_TransferSyntaxUID, xferUID);
  QCOMPARE(QString(xferUID.c_str()), QString("1.2.840.10008.1.2.4.90"));
  QVERIFY(reread.getDataset()->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).good());
  QVERIFY(nativePixelBytes(reread.getDataset(), bytes.size()) == bytes);
}

void dcmj2kcodecTest::parallelCodingCalls()
{
  // The codecs keep no state of their own: datasets encoded and decoded on
  // several threads at once come back exact.
  DJ2KDecoderRegistration::registerCodecs();
  DJ2KEncoderRegistration::registerCodecs();
  const int threads = 4;
  // One int per thread, so the workers write to separate memory and need no lock; a vector<bool>
  // would pack the flags into shared bytes. QVERIFY is not used in the workers because on failure
  // it would only return from the lambda; the counts are compared after all threads have joined.
  std::vector<int> failures(threads, 0);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
  {
    // t is captured by value, since the loop changes it while the threads run; failures is
    // captured by reference and outlives them through the join below.
    workers.emplace_back([t, &failures] {
      for (int round = 0; round < 4; ++round)
      {
        // The seed 10 * t + round is different for each of the 16 images, so pixels mixed up
        // between threads would not compare equal.
        const std::vector<Uint8> bytes =
          sampleBytes(testSamples(96 * 80, 12, true, static_cast<unsigned>(10 * t + round)), 2);
        std::unique_ptr<DcmDataset> dataset = makeImageDataset(80, 96, 1, 16, 12, 1);
        const DJ2KRepresentationParameter lossless(true, 0.0);
        std::unique_ptr<DcmDataset> compressed;
        if (setNativePixels(dataset.get(), bytes, 16).good() &&
            dataset->chooseRepresentation(EXS_JPEG2000, &lossless).good())
        {
          compressed = encapsulatedCopy(dataset.get(), EXS_JPEG2000, &lossless);
        }
        if (!compressed || compressed->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).bad() ||
            nativePixelBytes(compressed.get(), bytes.size()) != bytes)
        {
          ++failures[static_cast<size_t>(t)];
        }
      }
    });
  }
  for (std::thread& worker : workers)
  {
    worker.join();
  }
  QCOMPARE(failures, std::vector<int>(threads, 0));
}

void dcmj2kcodecTest::memorySinkGrowth()
{
  std::vector<Uint8> chunk(1048576 + 1, 0x5A);
  // One byte and exactly 1 MiB fit the first allocation; one byte more doubles it to 2 MiB. The
  // chunk is one byte larger than 1 MiB to serve the last case.
  for (size_t first : { size_t(1), size_t(1048576), size_t(1048577) })
  {
    dcmj2k::J2KMemorySink sink = { nullptr, 0, 0, 0 };
    QCOMPARE(dcmj2k::j2k_mem_write(chunk.data(), first, &sink), first);
    QCOMPARE(sink.capacity, first <= 1048576 ? size_t(1048576) : size_t(2097152));
    QCOMPARE(sink.size, first);
    QCOMPARE(sink.position, first);
    QCOMPARE(int(sink.data[first - 1]), 0x5A);
    dcmj2k::j2k_mem_free(&sink);
    QVERIFY(!sink.data);
  }
  // Writing back over earlier bytes does not grow the codestream.
  dcmj2k::J2KMemorySink sink = { nullptr, 0, 0, 0 };
  const Uint8 text[4] = { 1, 2, 3, 4 };
  // The write callback takes a non-const void* source but only reads from it, so casting const
  // away changes nothing in text.
  QCOMPARE(dcmj2k::j2k_mem_write(const_cast<Uint8*>(text), 4, &sink), size_t(4));
  // Seeking back to 1 and writing one byte moves the position to 2, below the size of 4. The size
  // follows only the highest position, so the values 3 and 4 stay part of the codestream.
  QVERIFY(dcmj2k::j2k_mem_seek(1, &sink));
  const Uint8 nine = 9;
  QCOMPARE(dcmj2k::j2k_mem_write(const_cast<Uint8*>(&nine), 1, &sink), size_t(1));
  QCOMPARE(sink.size, size_t(4));
  QCOMPARE(int(sink.data[1]), 9);
  QCOMPARE(int(sink.data[2]), 3);
  dcmj2k::j2k_mem_free(&sink);
  // The second call finds the null pointer that the first has left, and does nothing.
  dcmj2k::j2k_mem_free(&sink);
}

void dcmj2kcodecTest::memorySinkSkipAndSeekPastCapacity()
{
  // Skipping past the allocated bytes grows the buffer and zero-fills the
  // skipped bytes, so that the codestream's length never exceeds what is
  // allocated and the final copy reads only written or zeroed bytes.
  dcmj2k::J2KMemorySink sink = { nullptr, 0, 0, 0 };
  const Uint8 bytes[2] = { 7, 8 };
  QCOMPARE(dcmj2k::j2k_mem_write(const_cast<Uint8*>(bytes), 2, &sink), size_t(2));
  // From position 2 the skip ends at 3145730. Starting with the 1 MiB already allocated, doubling
  // gives 2 and then 4 MiB, the first size that covers it. Unlike a seek, a skip moves the size
  // along.
  QCOMPARE(dcmj2k::j2k_mem_skip(3 * 1048576, &sink), int64_t(3 * 1048576));
  QCOMPARE(sink.size, size_t(3 * 1048576 + 2));
  QVERIFY(sink.capacity >= sink.size);
  QCOMPARE(sink.capacity, size_t(4 * 1048576));
  QCOMPARE(int(sink.data[1]), 8);
  QCOMPARE(int(sink.data[2]), 0);
  QCOMPARE(int(sink.data[sink.size - 1]), 0);

  // Seeking far beyond, then writing: the gap reads as zero.
  QVERIFY(dcmj2k::j2k_mem_seek(10 * 1048576, &sink));
  QCOMPARE(sink.size, size_t(3 * 1048576 + 2));
  // The seek has only set the position to 10485760. The write reserves up to 10485762, doubling 4
  // MiB to 16, and zeroes the gap from 3145730 before copying its two bytes.
  QCOMPARE(dcmj2k::j2k_mem_write(const_cast<Uint8*>(bytes), 2, &sink), size_t(2));
  QCOMPARE(sink.size, size_t(10 * 1048576 + 2));
  QVERIFY(sink.capacity >= sink.size);
  QCOMPARE(int(sink.data[5 * 1048576]), 0);
  QCOMPARE(int(sink.data[10 * 1048576 + 1]), 8);

  QVERIFY(!dcmj2k::j2k_mem_seek(-1, &sink));
  // The position is 10485762, and going back one byte more than that would pass the start: the
  // call fails and moves nothing, which the skip by -2 confirms by ending at 10485760.
  QCOMPARE(dcmj2k::j2k_mem_skip(-int64_t(sink.position) - 1, &sink), int64_t(-1));
  QCOMPARE(dcmj2k::j2k_mem_skip(-2, &sink), int64_t(-2));
  QCOMPARE(sink.position, size_t(10 * 1048576));
  dcmj2k::j2k_mem_free(&sink);
}

// ---------------------------------------------------------------------------
// Corrupted input

namespace
{
/// A 64x64 12-bit lossless codestream used by the corruption tests, and the
/// offset of its first tile-part (SOT marker).
const std::vector<Uint8>& corruptionSource(size_t* firstTilePart = nullptr)
{
  // Built at the first call and kept, so the rows that use the offsets and the tests that change
  // the bytes refer to the same codestream. Callers take a copy before they alter anything.
  static std::vector<Uint8> codestream;
  static size_t sot = 0;
  if (codestream.empty())
  {
    Component component;
    component.prec = 12;
    component.samples = testSamples(64 * 64, 12, false, 21);
    codestream = compressWithOpenJPEG(64, 64, { component });
    // The first FF 90 is taken as the SOT marker that starts the first tile-part. If none were
    // found, sot would remain 0, which corruptedCodestreams_data rules out before it derives
    // offsets from it. The bound i + 1 keeps the second byte inside the vector.
    for (size_t i = 0; i + 1 < codestream.size(); ++i)
    {
      if (codestream[i] == 0xFF && codestream[i + 1] == 0x90)
      {
        sot = i;
        break;
      }
    }
  }
  if (firstTilePart)
  {
    *firstTilePart = sot;
  }
  return codestream;
}
} // namespace

void dcmj2kcodecTest::corruptedCodestreams_data()
{
  QTest::addColumn<int>("truncateTo"); // -1: keep the length; negative below -1: that many bytes less
  QTest::addColumn<int>("flipAt");     // -1: no flip; byte offset
  QTest::addColumn<int>("flipMask");
  size_t sot = 0;
  const std::vector<Uint8>& source = corruptionSource(&sot);
  const int length = static_cast<int>(source.size());
  QVERIFY(sot > 0);
  // Below two bytes the signature is incomplete and at 2 there is nothing else; later cuts fall in
  // the SIZ segment, after the main header, in the tile-part header and in the coded data.
  QTest::newRow("empty") << 0 << -1 << 0;
  QTest::newRow("1 byte") << 1 << -1 << 0;
  QTest::newRow("marker only") << 2 << -1 << 0;
  QTest::newRow("cut in SIZ") << 10 << -1 << 0;
  QTest::newRow("main header only") << static_cast<int>(sot) << -1 << 0;
  QTest::newRow("cut in first tile-part header") << static_cast<int>(sot) + 6 << -1 << 0;
  QTest::newRow("a quarter") << length / 4 << -1 << 0;
  QTest::newRow("a half") << length / 2 << -1 << 0;
  QTest::newRow("all but 16 bytes") << length - 16 << -1 << 0;
  // Each flip changes one field by XOR. The two marker flips turn 4F into 4E and 51 into 55. The
  // width field at bytes 8 to 11 goes from 64 to 32832, the height at 12 to 15 from 64 to 320, and
  // the component count from 1 to 3.
  QTest::newRow("SOC flipped") << -1 << 1 << 0x01;
  QTest::newRow("SIZ marker flipped") << -1 << 3 << 0x04;
  QTest::newRow("SIZ length flipped") << -1 << 5 << 0x10;
  QTest::newRow("width flipped") << -1 << 10 << 0x80;
  QTest::newRow("height flipped") << -1 << 14 << 0x01;
  QTest::newRow("component count flipped") << -1 << 41 << 0x02;
  // The byte holds the precision minus one, so 11 for 12 bits becomes 75, that is 76 bits, more
  // than the format allows.
  QTest::newRow("precision flipped") << -1 << 42 << 0x40;
  QTest::newRow("SOT marker flipped") << -1 << static_cast<int>(sot) + 1 << 0x08;
  QTest::newRow("tile-part length flipped") << -1 << static_cast<int>(sot) + 6 << 0x7F;
}

void dcmj2kcodecTest::corruptedCodestreams()
{
  QFETCH(int, truncateTo);
  QFETCH(int, flipAt);
  QFETCH(int, flipMask);
  std::vector<Uint8> data = corruptionSource();
  // A row either cuts or flips: -1 in the other column switches that step off.
  if (truncateTo >= 0)
  {
    data.resize(static_cast<size_t>(truncateTo));
  }
  if (flipAt >= 0)
  {
    data[static_cast<size_t>(flipAt)] ^= static_cast<Uint8>(flipMask);
  }
  std::vector<Uint8> buffer(64 * 64 * 2, 0x77);
  LogCapture capture(DCM_dcmj2kcodecLogger);
  const OFCondition result = dcmj2k::decodeJPEG2000(data.data(), data.size(), buffer.data(),
    static_cast<Uint32>(buffer.size()), 64, 64, 1, 2, 0);
  // Which of the two conditions applies depends on where the damage is noticed: while the data is
  // read, or when the image found is compared with the 64x64 asked for. In either case the buffer
  // has to keep its 0x77.
  QVERIFY(result == EC_J2KInvalidCompressedData || result == EC_J2KImageDataMismatch);
  QVERIFY(std::all_of(buffer.begin(), buffer.end(), [](Uint8 b) { return b == 0x77; }));

  // Through the codec list: the dataset keeps its compressed pixel data and
  // gains nothing.
  DJ2KDecoderRegistration::registerCodecs();
  std::unique_ptr<DcmDataset> dataset = makeImageDataset(64, 64, 1, 16, 12, 0);
  // Padding is added only now, so the direct call above sees the cut codestream at its exact
  // length.
  if (data.size() & 1)
  {
    data.push_back(0);
  }
  setEncapsulatedPixels(dataset.get(), EXS_JPEG2000LosslessOnly, { data });
  QVERIFY(dataset->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).bad());
  QVERIFY(nativePixelBytes(dataset.get(), 2).empty());
  QVERIFY(!dataset->tagExists(DCM_NumberOfFrames));
  QVERIFY(originalSequence(dataset.get()));
}

void dcmj2kcodecTest::rewrittenTileSize_data()
{
  QTest::addColumn<quint32>("tileWidth"); // 0: as written (one tile)
  QTest::addColumn<quint32>("tileHeight");
  // The row with 0 is the control: it shows that the untouched codestream decodes, so the refusals
  // in the other rows are due to the tile size. For a 64x64 image those rows claim 4096, 64 and 2
  // tiles, where the codestream has one.
  QTest::newRow("as written") << 0u << 0u;
  QTest::newRow("1x1 tiles") << 1u << 1u;
  QTest::newRow("1x65535 tiles") << 1u << 65535u;
  QTest::newRow("32x64 tiles") << 32u << 64u;
}

/// A tile size rewritten in the SIZ segment makes tiles the codestream does
/// not hold: the frame is refused, not decoded into other pixels.
void dcmj2kcodecTest::rewrittenTileSize()
{
  QFETCH(quint32, tileWidth);
  QFETCH(quint32, tileHeight);
  std::vector<Uint8> data = corruptionSource();
  // JPEG 2000 header fields are big-endian, so the highest byte goes first: 65535 is written as 00
  // 00 FF FF.
  auto put32 = [&data](size_t at, quint32 value) {
    for (int b = 0; b < 4; ++b)
    {
      data[at + b] = static_cast<Uint8>(value >> (24 - 8 * b));
    }
  };
  if (tileWidth > 0)
  {
    put32(24, tileWidth);  // XTsiz
    put32(28, tileHeight); // YTsiz
  }
  std::vector<Uint8> buffer(64 * 64 * 2, 0x77);
  LogCapture capture(DCM_dcmj2kcodecLogger);
  const OFCondition result = dcmj2k::decodeJPEG2000(data.data(), data.size(), buffer.data(),
    static_cast<Uint32>(buffer.size()), 64, 64, 1, 2, 0);
  if (tileWidth == 0)
  {
    QVERIFY2(result.good(), result.text());
    // Seed 21 and the same arguments as in corruptionSource give the samples the codestream was
    // made from.
    const std::vector<int32_t> samples = testSamples(64 * 64, 12, false, 21);
    for (size_t i = 0; i < samples.size(); ++i)
    {
      Uint16 value = 0;
      std::memcpy(&value, buffer.data() + 2 * i, 2);
      QCOMPARE(static_cast<int32_t>(value), samples[i]);
    }
    return;
  }
  QVERIFY2(result == EC_J2KInvalidCompressedData || result == EC_J2KImageDataMismatch, result.text());
  QVERIFY(std::all_of(buffer.begin(), buffer.end(), [](Uint8 b) { return b == 0x77; }));
}

void dcmj2kcodecTest::randomCorruptionNeverCrashes()
{
  // Flips anywhere, including in the coded data where a flip may go
  // unnoticed: every call returns, either refusing the frame and leaving the
  // buffer alone, or delivering what OpenJPEG decodes.
  const std::vector<Uint8>& source = corruptionSource();
  // A fixed seed makes each run flip the same bits, so a failure can be repeated.
  std::mt19937 random(2024);
  int refused = 0;
  for (int round = 0; round < 150; ++round)
  {
    std::vector<Uint8> data = source;
    const int flips = 1 + static_cast<int>(random() % 4);
    for (int f = 0; f < flips; ++f)
    {
      // One to four single-bit flips at random places. Two may hit the same bit and cancel, so a
      // round can end up with the source unchanged; the branch for good results below covers that.
      data[random() % data.size()] ^= static_cast<Uint8>(1u << (random() % 8));
    }
    if (round % 5 == 0)
    {
      // Every fifth round also cuts the data, to a length from 0 to one less than the whole.
      // Rounds 0, 5 and so on up to 145 make 30 of 150.
      data.resize(random() % data.size());
    }
    // No 12-bit sample reaches 0xFFFF, so the value marks entries that were not written.
    std::vector<Uint16> buffer(64 * 64, 0xFFFF);
    LogCapture capture(DCM_dcmj2kcodecLogger);
    const OFCondition result = dcmj2k::decodeJPEG2000(data.data(), data.size(), buffer.data(),
      static_cast<Uint32>(buffer.size() * 2), 64, 64, 1, 2, 0);
    if (result.bad())
    {
      ++refused;
      QVERIFY(result == EC_J2KInvalidCompressedData || result == EC_J2KImageDataMismatch ||
              result == EC_J2KUncompressedBufferTooSmall);
      QVERIFY(std::all_of(buffer.begin(), buffer.end(), [](Uint16 v) { return v == 0xFFFF; }));
    }
    else
    {
      // What got through is what plain OpenJPEG makes of the same bytes.
      DecodedImage reference;
      // The reference decodes the same damaged bytes, so the check does not ask for the original
      // image, only that the codec agrees with the library on what the bytes mean. A frame that
      // the codec accepts and the library refuses would fail here.
      QVERIFY(decompressWithOpenJPEG(data.data(), data.size(), reference));
      QCOMPARE(reference.components.size(), size_t(1));
      const Component& component = reference.components[0];
      QCOMPARE(component.samples.size(), buffer.size());
      for (size_t i = 0; i < buffer.size(); ++i)
      {
        QCOMPARE(int64_t(buffer[i]), dicomSample(component.samples[i], component.prec, component.sgnd, 2, 0));
      }
    }
  }
  // Truncations alone make a fifth of the rounds fail.
  QVERIFY(refused >= 30);
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file has to be
// included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(dcmj2kcodecTest)
#include "dcmj2kcodecTest.moc"
