#ifndef qTarnelVolumeRenderingModule_h
#define qTarnelVolumeRenderingModule_h

#include <qTarnelLoadableModule.h>

#include <QScopedPointer>

class qTarnelVolumeRenderingModulePrivate;

/// \brief The Volume Rendering module: volumes shown as volume renderings
/// in 3D views, with presets, cropping, rendering methods and memory
/// settings.
///
/// Its setup registers the volume rendering displayable manager with the 3D
/// views, the "Volume rendering" settings page, the transfer function and
/// shader property readers and writers, and the "VolumeRendering" subject
/// hierarchy plug-in.
class qTarnelVolumeRenderingModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)

public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelVolumeRenderingModule(QObject* parent = nullptr);
  ~qTarnelVolumeRenderingModule() override;

  QString title() const override;
  QStringList categories() const override;
  QStringList contributors() const override;
  QString helpText() const override;
  QString acknowledgementText() const override;
  QStringList associatedNodeTypes() const override;

protected:
  void setup() override;
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;

public:
  QIcon icon() const override;

protected:
  QScopedPointer<qTarnelVolumeRenderingModulePrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelVolumeRenderingModule);
  Q_DISABLE_COPY(qTarnelVolumeRenderingModule);
};

#endif
