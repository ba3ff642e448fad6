#ifndef ctkVTKSliceView_p_h
#define ctkVTKSliceView_p_h

#include "ctkVTKAbstractView_p.h"
#include "ctkVTKSliceView.h"

class vtkLightBoxRendererManager;

/// Private part of the slice view; slice views of the application derive
/// from it and extend init().
class CTKVISUALIZATIONVTKWIDGETS_EXPORT ctkVTKSliceViewPrivate : public ctkVTKAbstractViewPrivate
{
  Q_OBJECT
  Q_DECLARE_PUBLIC(ctkVTKSliceView);

public:
  ctkVTKSliceViewPrivate(ctkVTKSliceView& object);
  ~ctkVTKSliceViewPrivate() override;

  void init() override;

  vtkSmartPointer<vtkLightBoxRendererManager> LightBoxRendererManager;
  vtkSmartPointer<vtkRenderer> OverlayRenderer;
  vtkSmartPointer<vtkCornerAnnotation> OverlayCornerAnnotation;
  QColor HighlightedBoxColor = QColor(Qt::yellow);
};

#endif
