#ifndef DJ2KCodecCommon_h
#define DJ2KCodecCommon_h

// What the JPEG 2000 decoders and encoders share: the checks of their
// arguments, the conversions they offer, the dataset updates after coding and
// their registration with the DICOM toolkit's codec list. Not part of the
// codec's public interface.

#include "DJ2KCodecParameter.h"
#include "DJ2KCodecTypes.h"

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dccodec.h"
#include "dcmtk/dcmdata/dcxfer.h"
#include "dcmtk/ofstd/ofstring.h"

class DcmItem;
class DcmObject;
class DcmStack;

namespace dcmj2k
{

/// The codec parameter a codec was registered with: null when cp is missing
/// or of another class.
const DJ2KCodecParameter* codecParameter(const DcmCodecParameter* cp);

/// Whether a codec of the transfer syntax own converts between compressed
/// (which must be own) and uncompressed (which must store its pixel data
/// natively, not encapsulated).
OFBool convertsBetween(E_TransferSyntax own, E_TransferSyntax compressed, E_TransferSyntax uncompressed);

/// The dataset or item that holds the pixel data: the object below the
/// element on top of objStack, null when there is none.
DcmObject* pixelDataHolder(const DcmStack& objStack);

/// Whether the dataset gets a new SOP Instance UID after coding, by the
/// codec parameter's uidCreation; lossyCompression when the coding lost
/// information (lossy compression; never a decompression).
bool wantsNewInstance(J2K_UIDCreation uidCreation, bool lossyCompression);

/// Marks the dataset as lossy compressed: LossyImageCompression "01" and,
/// when method is given, LossyImageCompressionMethod, both replaced. The
/// condition of the first write.
OFCondition markLossyCompression(DcmItem* dataset, const char* method);

/// "OpenJPEG, Version " followed by OpenJPEG's version text.
OFString openJPEGVersionString();

/// Registers a lossless-only and a lossy-capable codec, in that order, with
/// one codec parameter that makeParameter() creates; does nothing when
/// registered. The caller's static state receives the new objects.
template <class Lossless, class Lossy, class MakeParameter>
void registerCodecPair(bool& registered, DJ2KCodecParameter*& cp, Lossless*& lossless, Lossy*& lossy,
  MakeParameter makeParameter)
{
  if (registered)
  {
    return;
  }
  cp = makeParameter();
  lossless = new Lossless();
  (void)DcmCodecList::registerCodec(lossless, nullptr, cp);
  lossy = new Lossy();
  (void)DcmCodecList::registerCodec(lossy, nullptr, cp);
  registered = true;
}

/// Removes the two codecs of registerCodecPair from the codec list and
/// deletes them and their parameter; does nothing when not registered.
template <class Lossless, class Lossy>
void deregisterCodecPair(bool& registered, DJ2KCodecParameter* cp, Lossless* lossless, Lossy* lossy)
{
  if (!registered)
  {
    return;
  }
  (void)DcmCodecList::deregisterCodec(lossless);
  (void)DcmCodecList::deregisterCodec(lossy);
  delete lossless;
  delete lossy;
  delete cp;
  registered = false;
}

} // namespace dcmj2k

#endif
