#ifndef qTarnelSegmentationsNodeWriter_h
#define qTarnelSegmentationsNodeWriter_h

#include "qTarnelSegmentationsModuleExport.h"

#include <qTarnelNodeWriter.h>

/// \brief Writer of segmentation nodes ("SegmentationFile"): the node writer
/// that first gives the node's segmentation storage node the save option
/// "cropToMinimumExtent" (false when absent).
class QTARNELSEGMENTATIONSMODULE_EXPORT qTarnelSegmentationsNodeWriter : public qTarnelNodeWriter
{
  Q_OBJECT
public:
  typedef qTarnelNodeWriter Superclass;
  explicit qTarnelSegmentationsNodeWriter(QObject* parent = nullptr);
  ~qTarnelSegmentationsNodeWriter() override;

  /// A new qTarnelSegmentationsNodeWriterOptionsWidget (owned by the caller).
  qTarnelIOOptions* options() const override;
  bool write(const qTarnelIO::IOProperties& properties) override;

private:
  Q_DISABLE_COPY(qTarnelSegmentationsNodeWriter);
};

#endif
