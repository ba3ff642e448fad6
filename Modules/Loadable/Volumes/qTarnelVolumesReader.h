#ifndef qTarnelVolumesReader_h
#define qTarnelVolumesReader_h

#include "qTarnelVolumesModuleExport.h"

#include <qTarnelFileReader.h>

#include <QScopedPointer>

class qTarnelVolumesReaderPrivate;
class vtkTarnelVolumesLogic;

/// \brief Reader of the "VolumeFile" type: image volumes (scalar volumes,
/// label maps, vector and diffusion volumes) through the volumes logic.
///
/// Diffusion-weighted NRRD headers rank it above the other readers; lists of
/// dropped files are folded into numbered series. A volume loaded with
/// "show" (the default) becomes the active volume or label map of the slice
/// views.
class QTARNELVOLUMESMODULE_EXPORT qTarnelVolumesReader : public qTarnelFileReader
{
  Q_OBJECT
public:
  typedef qTarnelFileReader Superclass;
  explicit qTarnelVolumesReader(QObject* parent = nullptr);
  explicit qTarnelVolumesReader(vtkTarnelVolumesLogic* logic, QObject* parent = nullptr);
  ~qTarnelVolumesReader() override;

  vtkTarnelVolumesLogic* logic() const;
  void setLogic(vtkTarnelVolumesLogic* logic);

  QString description() const override;
  qTarnelIO::IOFileType fileType() const override;
  qTarnelIOOptions* options() const override;
  QStringList extensions() const override;
  /// 0.7 for a NRRD header of diffusion-weighted data, the base confidence
  /// otherwise.
  double canLoadFileConfidence(const QString& file) const override;
  bool load(const qTarnelIO::IOProperties& properties) override;
  /// Finds the first file of the list that belongs to a numbered series:
  /// it becomes \a archetypeFileInfo, the other files of its series leave
  /// the list and "singleFile" becomes false. The data files that detached
  /// headers of the list name (x.raw beside x.mha) leave the list first.
  bool examineFileInfoList(QFileInfoList& fileInfoList, QFileInfo& archetypeFileInfo,
    qTarnelIO::IOProperties& ioProperties) const override;

protected:
  QScopedPointer<qTarnelVolumesReaderPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelVolumesReader);
  Q_DISABLE_COPY(qTarnelVolumesReader);
};

#endif
