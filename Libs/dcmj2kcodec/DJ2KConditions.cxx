/*
 * Defines the codec's logger and its error conditions, which the decoding code returns as ordinary
 * OFCondition results. Conditions are compared by module and code, not by text, so each code from
 * 1 to 13 must stay unique within the module. The text is what a caller gets from text() for
 * messages.
 */
#include "DJ2KConditions.h"

OFLogger DCM_dcmj2kcodecLogger = OFLog::getLogger("dcmtk.dcmj2kcodec");

makeOFConditionConst(EC_J2KUncompressedBufferTooSmall, OFM_dcmj2kcodec, 1, OF_error,
  "Uncompressed pixel data too large for buffer");
makeOFConditionConst(EC_J2KCompressedBufferTooSmall, OFM_dcmj2kcodec, 2, OF_error,
  "Compressed pixel data too large for buffer");
makeOFConditionConst(EC_J2KCodecUnsupportedImageType, OFM_dcmj2kcodec, 3, OF_error,
  "Unsupported type of image for JPEG 2000 codec");
makeOFConditionConst(EC_J2KCodecInvalidParameters, OFM_dcmj2kcodec, 4, OF_error, "Invalid codec parameters");
makeOFConditionConst(EC_J2KCodecUnsupportedValue, OFM_dcmj2kcodec, 5, OF_error, "Unsupported value in JPEG 2000 codec");
makeOFConditionConst(EC_J2KInvalidCompressedData, OFM_dcmj2kcodec, 6, OF_error, "Invalid JPEG 2000 compressed data");
// Returned while the image attributes are read, when BitsStored lies outside 1 to 16.
makeOFConditionConst(EC_J2KUnsupportedBitDepth, OFM_dcmj2kcodec, 7, OF_error, "Unsupported bit depth for JPEG 2000");
// Returned when the fragment count of a frame comes out as 0, before any fragment is read.
makeOFConditionConst(EC_J2KCannotComputeNumberOfFragments, OFM_dcmj2kcodec, 8, OF_error,
  "Cannot compute number of fragments for JPEG 2000 frame");
makeOFConditionConst(EC_J2KImageDataMismatch, OFM_dcmj2kcodec, 9, OF_error,
  "Image data mismatch between DICOM header and JPEG 2000 bitstream");
makeOFConditionConst(EC_J2KUnsupportedPhotometricInterpretation, OFM_dcmj2kcodec, 10, OF_error,
  "Unsupported photometric interpretation for JPEG 2000");
makeOFConditionConst(EC_J2KUnsupportedPixelRepresentation, OFM_dcmj2kcodec, 11, OF_error,
  "Unsupported pixel representation for JPEG 2000");
makeOFConditionConst(EC_J2KUnsupportedImageType, OFM_dcmj2kcodec, 12, OF_error, "Unsupported image type for JPEG 2000");
makeOFConditionConst(EC_J2KOpenJPEGNotAvailable, OFM_dcmj2kcodec, 13, OF_error, "OpenJPEG library not available");
