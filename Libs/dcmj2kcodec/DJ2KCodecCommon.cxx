/*
 * Holds the small stateless checks and dataset updates that the JPEG 2000 codecs share. The
 * argument checks report a mismatch through a null pointer or false, leaving the caller to choose
 * the error condition.
 */
#include "DJ2KCodecCommon.h"

#include "dcmtk/dcmdata/dcdeftag.h"
#include "dcmtk/dcmdata/dcitem.h"
#include "dcmtk/dcmdata/dcstack.h"

#include <openjpeg.h>

namespace dcmj2k
{

const DJ2KCodecParameter* codecParameter(const DcmCodecParameter* cp)
{
  return dynamic_cast<const DJ2KCodecParameter*>(cp);
}

OFBool convertsBetween(E_TransferSyntax own, E_TransferSyntax compressed, E_TransferSyntax uncompressed)
{
  return compressed == own && DcmXfer(uncompressed).isNotEncapsulated();
}

// Works on a copy because popping the element would otherwise change the caller's stack.
DcmObject* pixelDataHolder(const DcmStack& objStack)
{
  DcmStack localStack(objStack);
  (void)localStack.pop();
  return localStack.top();
}

// With the default setting, lossy coding gives true and lossless coding false.
bool wantsNewInstance(J2K_UIDCreation uidCreation, bool lossyCompression)
{
  return uidCreation == J2K_UIDCreationAlways || (lossyCompression && uidCreation != J2K_UIDCreationNever);
}

OFCondition markLossyCompression(DcmItem* dataset, const char* method)
{
  OFCondition result = dataset->putAndInsertString(DCM_LossyImageCompression, "01");
  if (method)
  {
    (void)dataset->putAndInsertString(DCM_LossyImageCompressionMethod, method);
  }
  return result;
}

OFString openJPEGVersionString()
{
  OFString version("OpenJPEG, Version ");
  version += opj_version();
  return version;
}

} // namespace dcmj2k
