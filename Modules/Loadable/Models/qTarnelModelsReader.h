#ifndef qTarnelModelsReader_h
#define qTarnelModelsReader_h

#include "qTarnelModelsModuleExport.h"

#include <qTarnelFileReader.h>

#include <QScopedPointer>

class qTarnelModelsReaderPrivate;
class vtkTarnelModelsLogic;

/// \brief Reader of the "ModelFile" type: surface meshes through the models
/// logic, in the coordinate system chosen ("coordinateSystem", LPS by
/// default) when the file names none. The 3D views are reset when the new
/// model is the only thing shown.
class QTARNELMODELSMODULE_EXPORT qTarnelModelsReader : public qTarnelFileReader
{
  Q_OBJECT
public:
  typedef qTarnelFileReader Superclass;
  explicit qTarnelModelsReader(vtkTarnelModelsLogic* modelsLogic = nullptr, QObject* parent = nullptr);
  ~qTarnelModelsReader() override;

  void setModelsLogic(vtkTarnelModelsLogic* modelsLogic);
  vtkTarnelModelsLogic* modelsLogic() const;

  QString description() const override;
  qTarnelIO::IOFileType fileType() const override;
  qTarnelIOOptions* options() const override;
  QStringList extensions() const override;
  /// A legacy ".vtk" file holding structured points is left to the volume
  /// readers (0); other ".vtk" files get 0.6.
  double canLoadFileConfidence(const QString& file) const override;
  bool load(const qTarnelIO::IOProperties& properties) override;

protected:
  QScopedPointer<qTarnelModelsReaderPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelModelsReader);
  Q_DISABLE_COPY(qTarnelModelsReader);
};

#endif
