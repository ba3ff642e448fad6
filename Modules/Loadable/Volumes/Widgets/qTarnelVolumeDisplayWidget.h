#ifndef qTarnelVolumeDisplayWidget_h
#define qTarnelVolumeDisplayWidget_h

#include "qTarnelVolumesModuleWidgetsExport.h"

#include <qKSDLWidget.h>

#include <ctkVTKObject.h>

#include <QScopedPointer>

class qTarnelVolumeDisplayWidgetPrivate;
class vtkKSDLNode;
class vtkObject;

/// \brief The display panel that fits a volume: a stack of the scalar,
/// label map and diffusion-weighted panels, of which the one for the given node's kind is shown
/// and fed the node and its scene.
class QTARNELVOLUMESMODULEWIDGETS_EXPORT qTarnelVolumeDisplayWidget : public qKSDLWidget
{
  Q_OBJECT
  QVTK_OBJECT
public:
  typedef qKSDLWidget Superclass;
  explicit qTarnelVolumeDisplayWidget(QWidget* parent = nullptr);
  ~qTarnelVolumeDisplayWidget() override;

  /// The panel shown (null when none).
  QWidget* currentWidget() const;

public Q_SLOTS:
  void setKSDLVolumeNode(vtkKSDLNode* node);

protected Q_SLOTS:
  void updateFromKSDL(vtkObject* volume);

protected:
  QScopedPointer<qTarnelVolumeDisplayWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelVolumeDisplayWidget);
  Q_DISABLE_COPY(qTarnelVolumeDisplayWidget);
};

#endif
