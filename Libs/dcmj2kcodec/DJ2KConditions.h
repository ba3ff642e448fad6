/*
 * Declares the error conditions and the logging macros that the codec's sources share. The macros
 * all write to the one codec logger, so its level controls the output of every one of them.
 */
#ifndef DJ2KConditions_h
#define DJ2KConditions_h

#include "dcmj2kcodecExport.h"

#include "dcmtk/config/osconfig.h"
#include "dcmtk/oflog/oflog.h"
#include "dcmtk/ofstd/ofcond.h"

/// Module number of the codec's own conditions.
const unsigned short OFM_dcmj2kcodec = 200;

/// The codec's logger, "dcmtk.dcmj2kcodec".
extern DCMJ2KCODEC_EXPORT OFLogger DCM_dcmj2kcodecLogger;

// The argument is a stream expression, so text and values can be chained with the << operator. It
// may not be evaluated when the level is off, so it must have no side effects.
#define DCMJ2K_DEBUG(msg) OFLOG_DEBUG(DCM_dcmj2kcodecLogger, msg)
#define DCMJ2K_WARN(msg) OFLOG_WARN(DCM_dcmj2kcodecLogger, msg)
#define DCMJ2K_ERROR(msg) OFLOG_ERROR(DCM_dcmj2kcodecLogger, msg)

/// @name Error conditions of the JPEG 2000 codec (module 200)
//@{
extern DCMJ2KCODEC_EXPORT const OFConditionConst EC_J2KUncompressedBufferTooSmall;
extern DCMJ2KCODEC_EXPORT const OFConditionConst EC_J2KCompressedBufferTooSmall;
extern DCMJ2KCODEC_EXPORT const OFConditionConst EC_J2KCodecUnsupportedImageType;
extern DCMJ2KCODEC_EXPORT const OFConditionConst EC_J2KCodecInvalidParameters;
extern DCMJ2KCODEC_EXPORT const OFConditionConst EC_J2KCodecUnsupportedValue;
// The one condition that decode() forgives under ignoreInvalidBitstream: it blanks the frame and
// goes on.
extern DCMJ2KCODEC_EXPORT const OFConditionConst EC_J2KInvalidCompressedData;
extern DCMJ2KCODEC_EXPORT const OFConditionConst EC_J2KUnsupportedBitDepth;
extern DCMJ2KCODEC_EXPORT const OFConditionConst EC_J2KCannotComputeNumberOfFragments;
extern DCMJ2KCODEC_EXPORT const OFConditionConst EC_J2KImageDataMismatch;
extern DCMJ2KCODEC_EXPORT const OFConditionConst EC_J2KUnsupportedPhotometricInterpretation;
extern DCMJ2KCODEC_EXPORT const OFConditionConst EC_J2KUnsupportedPixelRepresentation;
extern DCMJ2KCODEC_EXPORT const OFConditionConst EC_J2KUnsupportedImageType;
extern DCMJ2KCODEC_EXPORT const OFConditionConst EC_J2KOpenJPEGNotAvailable;
//@}

#endif
