#ifndef qTarnelCropVolumeModule_h
#define qTarnelCropVolumeModule_h

#include <qTarnelLoadableModule.h>

/// \brief The Crop Volume module: the part of a volume inside an ROI box,
/// copied voxel by voxel or resampled onto a grid that covers the box.
class qTarnelCropVolumeModule : public qTarnelLoadableModule
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")
  Q_INTERFACES(qTarnelLoadableModule)

public:
  typedef qTarnelLoadableModule Superclass;
  explicit qTarnelCropVolumeModule(QObject* parent = nullptr);
  ~qTarnelCropVolumeModule() override;

  QString title() const override;
  QStringList categories() const override;
  QStringList contributors() const override;
  QString helpText() const override;
  QString acknowledgementText() const override;
  QStringList dependencies() const override;
  QStringList associatedNodeTypes() const override;
  QIcon icon() const override;

protected:
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override;
  vtkKSDLAbstractLogic* createLogic() override;

private:
  Q_DISABLE_COPY(qTarnelCropVolumeModule);
};

#endif
