#ifndef qTarnelSequencesReader_h
#define qTarnelSequencesReader_h

#include "qTarnelSequencesModuleExport.h"

#include <qTarnelFileReader.h>

#include <QScopedPointer>

#include <functional>

class qTarnelSequencesReaderPrivate;
class vtkKSDLSequenceBrowserNode;
class vtkTarnelSequencesLogic;

/// \brief Reader of the "SequenceFile" type: sequence bundles (".seq.ksb")
/// and volume sequences (".seq.nrrd", ".seq.nhdr", and ".nrrd"/".nhdr"
/// files whose header describes a series of volumes) into a sequence node,
/// by default with a browser shown in the sequence browser tool bar and its
/// volume shown in the slice views.
class QTARNELSEQUENCESMODULE_EXPORT qTarnelSequencesReader : public qTarnelFileReader
{
  Q_OBJECT
public:
  typedef qTarnelFileReader Superclass;
  qTarnelSequencesReader(vtkTarnelSequencesLogic* sequencesLogic = nullptr, QObject* parent = nullptr);
  ~qTarnelSequencesReader() override;

  void setSequencesLogic(vtkTarnelSequencesLogic* sequencesLogic);
  vtkTarnelSequencesLogic* sequencesLogic() const;
  /// What shows the browser made for a loaded sequence: the Sequences
  /// module gives its showSequenceBrowser when it registers the reader.
  /// Without it the browser is made but not shown, and that is said.
  void setShowSequenceBrowser(const std::function<bool(vtkKSDLSequenceBrowserNode*)>& show);

  QString description() const override;
  qTarnelIO::IOFileType fileType() const override;
  QStringList extensions() const override;
  /// Plain NRRD files: 0.58 for a header of a series of volumes (4 axes
  /// with a list or time kind, or 5 axes), 0.4 for any other header.
  double canLoadFileConfidence(const QString& fileName) const override;
  bool load(const qTarnelIO::IOProperties& properties) override;

protected:
  QScopedPointer<qTarnelSequencesReaderPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSequencesReader);
  Q_DISABLE_COPY(qTarnelSequencesReader);
};

#endif
