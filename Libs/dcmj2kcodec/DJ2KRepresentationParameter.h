#ifndef DJ2KRepresentationParameter_h
#define DJ2KRepresentationParameter_h

#include "dcmj2kcodecExport.h"

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcpixel.h"

/// Per-request choice between lossless and lossy JPEG 2000 compression.
class DCMJ2KCODEC_EXPORT DJ2KRepresentationParameter : public DcmRepresentationParameter
{
public:
  /// compressionRatio is the target ratio of uncompressed to compressed size
  /// of lossy compression; it is not used when losslessProcess is true.
  explicit DJ2KRepresentationParameter(bool losslessProcess = true, double compressionRatio = 0.0);

  DJ2KRepresentationParameter(const DJ2KRepresentationParameter& other);

  ~DJ2KRepresentationParameter() override;

  /// A new copy, owned by the caller.
  DcmRepresentationParameter* clone() const override;

  /// "DJ2KRepresentationParameter".
  const char* className() const override;

  /// True only for another DJ2KRepresentationParameter with the same fields
  /// (ratios compared exactly).
  OFBool operator==(const DcmRepresentationParameter& arg) const override;

  bool losslessProcess;
  double compressionRatio;

private:
  DJ2KRepresentationParameter& operator=(const DJ2KRepresentationParameter&) = delete;
};

#endif
