#ifndef qTarnelMultiVolumeRenderingPropertiesWidget_h
#define qTarnelMultiVolumeRenderingPropertiesWidget_h

#include "qTarnelVolumeRenderingPropertiesWidget.h"

class qTarnelMultiVolumeRenderingPropertiesWidgetPrivate;
class vtkKSDLMultiVolumeRenderingDisplayNode;

/// \brief Options of Multi-volume ray casting: the ray cast technique and the surface smoothing of the 3D views showing the volume.
class QTARNELVOLUMERENDERINGMODULEWIDGETS_EXPORT qTarnelMultiVolumeRenderingPropertiesWidget
  : public qTarnelVolumeRenderingPropertiesWidget
{
  Q_OBJECT

public:
  typedef qTarnelVolumeRenderingPropertiesWidget Superclass;
  explicit qTarnelMultiVolumeRenderingPropertiesWidget(QWidget* parent = nullptr);
  ~qTarnelMultiVolumeRenderingPropertiesWidget() override;

  /// The display node when it is of this widget's method, else null.
  vtkKSDLMultiVolumeRenderingDisplayNode* ksdlDisplayNode() const;

public Q_SLOTS:
  /// Writes the technique of item \a index into every view showing the volume.
  void setRenderingTechnique(int index);
  /// Writes the surface smoothing into every view showing the volume.
  void setSurfaceSmoothing(bool on);

protected Q_SLOTS:
  void updateWidgetFromKSDL() override;

protected:
  QScopedPointer<qTarnelMultiVolumeRenderingPropertiesWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelMultiVolumeRenderingPropertiesWidget);
  Q_DISABLE_COPY(qTarnelMultiVolumeRenderingPropertiesWidget);
};

#endif
