#ifndef qTarnelTransformsReader_h
#define qTarnelTransformsReader_h

#include "qTarnelTransformsModuleExport.h"

#include <qTarnelFileReader.h>

#include <QScopedPointer>

class qTarnelTransformsReaderPrivate;
class vtkTarnelTransformLogic;

/// \brief Reader of the "TransformFile" type: transform files and
/// displacement field images, through the transforms logic.
///
/// NIfTI and NRRD files are offered with a confidence below that of the
/// volume readers (0.4), unless their header shows a three-dimensional
/// vector image marked as a displacement field (0.6).
class QTARNELTRANSFORMSMODULE_EXPORT qTarnelTransformsReader : public qTarnelFileReader
{
  Q_OBJECT
public:
  typedef qTarnelFileReader Superclass;
  explicit qTarnelTransformsReader(vtkTarnelTransformLogic* transformLogic = nullptr, QObject* parent = nullptr);
  ~qTarnelTransformsReader() override;

  void setTransformLogic(vtkTarnelTransformLogic* transformLogic);
  vtkTarnelTransformLogic* transformLogic() const;

  QString description() const override;
  qTarnelIO::IOFileType fileType() const override;
  QStringList extensions() const override;
  double canLoadFileConfidence(const QString& file) const override;
  bool load(const qTarnelIO::IOProperties& properties) override;

protected:
  QScopedPointer<qTarnelTransformsReaderPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelTransformsReader);
  Q_DISABLE_COPY(qTarnelTransformsReader);
};

#endif
