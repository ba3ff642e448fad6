#ifndef qTarnelShaderPropertyReader_h
#define qTarnelShaderPropertyReader_h

#include <qTarnelFileReader.h>

#include <QScopedPointer>

class qTarnelShaderPropertyReaderPrivate;
class vtkTarnelVolumeRenderingLogic;

/// \brief Reads shader property files (".sp") into a shader property node, through the volume rendering logic.
/// Without a logic every load fails.
class qTarnelShaderPropertyReader : public qTarnelFileReader
{
  Q_OBJECT

public:
  typedef qTarnelFileReader Superclass;
  explicit qTarnelShaderPropertyReader(QObject* parent = nullptr);
  qTarnelShaderPropertyReader(vtkTarnelVolumeRenderingLogic* logic, QObject* parent = nullptr);
  ~qTarnelShaderPropertyReader() override;

  void setVolumeRenderingLogic(vtkTarnelVolumeRenderingLogic* logic);
  vtkTarnelVolumeRenderingLogic* volumeRenderingLogic() const;

  QString description() const override;
  IOFileType fileType() const override;
  QStringList extensions() const override;
  bool load(const IOProperties& properties) override;

protected:
  QScopedPointer<qTarnelShaderPropertyReaderPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelShaderPropertyReader);
  Q_DISABLE_COPY(qTarnelShaderPropertyReader);
};

#endif
