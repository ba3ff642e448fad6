#ifndef qTarnelGPURayCastVolumeRenderingPropertiesWidget_h
#define qTarnelGPURayCastVolumeRenderingPropertiesWidget_h

#include "qTarnelVolumeRenderingPropertiesWidget.h"

class qTarnelGPURayCastVolumeRenderingPropertiesWidgetPrivate;
class vtkKSDLGPURayCastVolumeRenderingDisplayNode;

/// \brief Options of GPU ray casting: the ray cast technique and the surface smoothing of the 3D views showing the volume.
class QTARNELVOLUMERENDERINGMODULEWIDGETS_EXPORT qTarnelGPURayCastVolumeRenderingPropertiesWidget
  : public qTarnelVolumeRenderingPropertiesWidget
{
  Q_OBJECT

public:
  typedef qTarnelVolumeRenderingPropertiesWidget Superclass;
  explicit qTarnelGPURayCastVolumeRenderingPropertiesWidget(QWidget* parent = nullptr);
  ~qTarnelGPURayCastVolumeRenderingPropertiesWidget() override;

  /// The display node when it is of this widget's method, else null.
  vtkKSDLGPURayCastVolumeRenderingDisplayNode* ksdlGPURayCastDisplayNode() const;

public Q_SLOTS:
  /// Writes the technique of item \a index into every view showing the volume.
  void setRenderingTechnique(int index);
  /// Writes the surface smoothing into every view showing the volume.
  void setSurfaceSmoothing(bool on);

protected Q_SLOTS:
  void updateWidgetFromKSDL() override;

protected:
  QScopedPointer<qTarnelGPURayCastVolumeRenderingPropertiesWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelGPURayCastVolumeRenderingPropertiesWidget);
  Q_DISABLE_COPY(qTarnelGPURayCastVolumeRenderingPropertiesWidget);
};

#endif
