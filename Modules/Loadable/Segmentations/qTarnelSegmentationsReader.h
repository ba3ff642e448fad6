#ifndef qTarnelSegmentationsReader_h
#define qTarnelSegmentationsReader_h

#include "qTarnelSegmentationsModuleExport.h"

#include <qTarnelFileReader.h>

#include <QScopedPointer>

class qTarnelSegmentationsReaderPrivate;
class vtkTarnelSegmentationsModuleLogic;

/// \brief Reader of the "SegmentationFile" type.
///
/// Segmentation files (.seg.nrrd, .seg.nhdr, .nrrd, .nhdr, .seg.vtm, .vtm,
/// .nii.gz, .nii, .hdr) are read by the segmentations logic with the load
/// options "autoOpacities" (true when absent) and "colorNodeID"; STL and OBJ
/// surfaces become a segmentation of one segment whose source is its closed
/// surface. A plain .nrrd or .nhdr file scores above the volume readers only
/// when its header starts with segmentation fields.
class QTARNELSEGMENTATIONSMODULE_EXPORT qTarnelSegmentationsReader : public qTarnelFileReader
{
  Q_OBJECT
public:
  typedef qTarnelFileReader Superclass;
  explicit qTarnelSegmentationsReader(vtkTarnelSegmentationsModuleLogic* segmentationsLogic = nullptr,
    QObject* parent = nullptr);
  ~qTarnelSegmentationsReader() override;

  void setSegmentationsLogic(vtkTarnelSegmentationsModuleLogic* segmentationsLogic);
  vtkTarnelSegmentationsModuleLogic* segmentationsLogic() const;

  QString description() const override;
  qTarnelIO::IOFileType fileType() const override;
  /// A new qTarnelSegmentationsIOOptionsWidget (owned by the caller).
  qTarnelIOOptions* options() const override;
  QStringList extensions() const override;
  /// The base confidence; a .nrrd or .nhdr file without ".seg" gets 0.6 when
  /// its first 800 characters hold "Segment0_ID:=" or "Segmentation_", else
  /// 0.4.
  double canLoadFileConfidence(const QString& file) const override;
  bool load(const qTarnelIO::IOProperties& properties) override;

protected:
  QScopedPointer<qTarnelSegmentationsReaderPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSegmentationsReader);
  Q_DISABLE_COPY(qTarnelSegmentationsReader);
};

#endif
