#ifndef qTarnelVolumeRenderingSettingsPanel_h
#define qTarnelVolumeRenderingSettingsPanel_h

#include <ctkSettingsPanel.h>
#include <ctkVTKObject.h>

#include <QScopedPointer>

class qTarnelVolumeRenderingSettingsPanelPrivate;
class vtkKSDLViewNode;
class vtkTarnelVolumeRenderingLogic;

/// \brief The "Volume rendering" page of the settings dialog: the default
/// rendering method (given to the volume rendering logic), and the default
/// quality, interactive speed, surface smoothing, GPU memory and release of
/// graphics memory, given to the scene's default 3D view node (the template
/// of new views) and to every 3D view already in the scene. Each is stored
/// under the settings group "VolumeRendering".
class qTarnelVolumeRenderingSettingsPanel : public ctkSettingsPanel
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(QString defaultRenderingMethod READ defaultRenderingMethod WRITE setDefaultRenderingMethod NOTIFY
      defaultRenderingMethodChanged)
  Q_PROPERTY(QString defaultQuality READ defaultQuality WRITE setDefaultQuality NOTIFY defaultQualityChanged)
  Q_PROPERTY(int defaultInteractiveSpeed READ defaultInteractiveSpeed WRITE setDefaultInteractiveSpeed NOTIFY
      defaultInteractiveSpeedChanged)
  Q_PROPERTY(bool defaultSurfaceSmoothing READ defaultSurfaceSmoothing WRITE setDefaultSurfaceSmoothing NOTIFY
      defaultSurfaceSmoothingChanged)
  Q_PROPERTY(bool defaultAutoReleaseGraphicsResources READ defaultAutoReleaseGraphicsResources WRITE
      setDefaultAutoReleaseGraphicsResources NOTIFY defaultAutoReleaseGraphicsResourcesChanged)
  Q_PROPERTY(QString gpuMemory READ gpuMemory WRITE setGPUMemory NOTIFY gpuMemoryChanged)

public:
  typedef ctkSettingsPanel Superclass;
  explicit qTarnelVolumeRenderingSettingsPanel(QWidget* parent = nullptr);
  ~qTarnelVolumeRenderingSettingsPanel() override;

  /// The logic is held strongly.
  void setVolumeRenderingLogic(vtkTarnelVolumeRenderingLogic* logic);
  vtkTarnelVolumeRenderingLogic* volumeRenderingLogic() const;

  QString defaultRenderingMethod() const;
  QString defaultQuality() const;
  int defaultInteractiveSpeed() const;
  bool defaultSurfaceSmoothing() const;
  bool defaultAutoReleaseGraphicsResources() const;
  QString gpuMemory() const;

public Q_SLOTS:
  void setDefaultRenderingMethod(const QString& method);
  void setDefaultQuality(const QString& quality);
  void setDefaultInteractiveSpeed(int interactiveSpeed);
  void setDefaultSurfaceSmoothing(bool surfaceSmoothing);
  void setDefaultAutoReleaseGraphicsResources(bool autoRelease);
  void setGPUMemory(const QString& gpuMemory);

Q_SIGNALS:
  void defaultRenderingMethodChanged(const QString&);
  void defaultQualityChanged(const QString&);
  void defaultInteractiveSpeedChanged(int);
  void defaultSurfaceSmoothingChanged(bool);
  void defaultAutoReleaseGraphicsResourcesChanged(bool);
  void gpuMemoryChanged(const QString&);

protected Q_SLOTS:
  void onVolumeRenderingLogicModified();
  void onDefaultRenderingMethodChanged(int);
  void updateVolumeRenderingLogicDefaultRenderingMethod();
  void onDefaultQualityChanged(int);
  void onDefaultInteractiveSpeedChanged(double);
  void onDefaultSurfaceSmoothingChanged(bool);
  void onDefaultAutoReleaseGraphicsResourcesChanged(bool);
  void onGPUMemoryChanged();
  void updateDefaultViewNodeFromWidget();

protected:
  QScopedPointer<qTarnelVolumeRenderingSettingsPanelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelVolumeRenderingSettingsPanel);
  Q_DISABLE_COPY(qTarnelVolumeRenderingSettingsPanel);
};

#endif
