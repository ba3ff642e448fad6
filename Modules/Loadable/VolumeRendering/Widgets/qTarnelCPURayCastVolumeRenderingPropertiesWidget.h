#ifndef qTarnelCPURayCastVolumeRenderingPropertiesWidget_h
#define qTarnelCPURayCastVolumeRenderingPropertiesWidget_h

#include "qTarnelVolumeRenderingPropertiesWidget.h"

class qTarnelCPURayCastVolumeRenderingPropertiesWidgetPrivate;
class vtkKSDLCPURayCastVolumeRenderingDisplayNode;

/// \brief Options of CPU ray casting: the ray cast technique of the 3D views showing the volume.
class QTARNELVOLUMERENDERINGMODULEWIDGETS_EXPORT qTarnelCPURayCastVolumeRenderingPropertiesWidget
  : public qTarnelVolumeRenderingPropertiesWidget
{
  Q_OBJECT

public:
  typedef qTarnelVolumeRenderingPropertiesWidget Superclass;
  explicit qTarnelCPURayCastVolumeRenderingPropertiesWidget(QWidget* parent = nullptr);
  ~qTarnelCPURayCastVolumeRenderingPropertiesWidget() override;

  /// The display node when it is of this widget's method, else null.
  vtkKSDLCPURayCastVolumeRenderingDisplayNode* ksdlCPURayCastDisplayNode() const;

public Q_SLOTS:
  /// Writes the technique of item \a index into every view showing the volume.
  void setRenderingTechnique(int index);

protected Q_SLOTS:
  void updateWidgetFromKSDL() override;

protected:
  QScopedPointer<qTarnelCPURayCastVolumeRenderingPropertiesWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelCPURayCastVolumeRenderingPropertiesWidget);
  Q_DISABLE_COPY(qTarnelCPURayCastVolumeRenderingPropertiesWidget);
};

#endif
