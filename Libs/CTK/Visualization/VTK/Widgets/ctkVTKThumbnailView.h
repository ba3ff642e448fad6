#ifndef ctkVTKThumbnailView_h
#define ctkVTKThumbnailView_h

#include "ctkVTKRenderView.h"

class ctkVTKThumbnailViewPrivate;

/// A small overview of another renderer: it shows the same 3D props from its
/// own camera, framed on their bounds, and draws the outline of those bounds.
/// It follows the listened renderer's content each time that renderer renders.
class CTKVISUALIZATIONVTKWIDGETS_EXPORT ctkVTKThumbnailView : public ctkVTKRenderView
{
  Q_OBJECT

public:
  typedef ctkVTKRenderView Superclass;
  explicit ctkVTKThumbnailView(QWidget* parent = nullptr);
  ~ctkVTKThumbnailView() override;

  vtkRenderer* rendererToListen() const;

public Q_SLOTS:
  /// The renderer whose props the thumbnail shows (null shows nothing).
  void setRendererToListen(vtkRenderer* renderer);
  /// Frames the camera on the bounds of the shown props.
  void updateBounds();

private:
  Q_DECLARE_PRIVATE(ctkVTKThumbnailView);
  Q_DISABLE_COPY(ctkVTKThumbnailView);
};

#endif
