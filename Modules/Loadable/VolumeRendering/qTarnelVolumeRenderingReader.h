#ifndef qTarnelVolumeRenderingReader_h
#define qTarnelVolumeRenderingReader_h

#include <qTarnelFileReader.h>

#include <QScopedPointer>

class qTarnelVolumeRenderingReaderPrivate;
class vtkTarnelVolumeRenderingLogic;

/// \brief Reads transfer function files (".vp") and volume property files (".vp.json") into volume property nodes, through the volume rendering logic.
/// Without a logic every load fails.
class qTarnelVolumeRenderingReader : public qTarnelFileReader
{
  Q_OBJECT

public:
  typedef qTarnelFileReader Superclass;
  explicit qTarnelVolumeRenderingReader(QObject* parent = nullptr);
  qTarnelVolumeRenderingReader(vtkTarnelVolumeRenderingLogic* logic, QObject* parent = nullptr);
  ~qTarnelVolumeRenderingReader() override;

  void setVolumeRenderingLogic(vtkTarnelVolumeRenderingLogic* logic);
  vtkTarnelVolumeRenderingLogic* volumeRenderingLogic() const;

  QString description() const override;
  IOFileType fileType() const override;
  QStringList extensions() const override;
  bool load(const IOProperties& properties) override;

protected:
  QScopedPointer<qTarnelVolumeRenderingReaderPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelVolumeRenderingReader);
  Q_DISABLE_COPY(qTarnelVolumeRenderingReader);
};

#endif
