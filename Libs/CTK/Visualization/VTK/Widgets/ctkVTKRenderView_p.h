/*
 * Holds the state behind a render view: its renderer, the steps and directions for turning the
 * camera, and the settings of a spin and a rock animation paced by one timer.
 */
#ifndef ctkVTKRenderView_p_h
#define ctkVTKRenderView_p_h

#include "ctkVTKAbstractView_p.h"
#include "ctkVTKRenderView.h"

class QTimer;

/// Private part of the render view; 3D views of the application derive
/// from it and extend init().
class CTKVISUALIZATIONVTKWIDGETS_EXPORT ctkVTKRenderViewPrivate : public ctkVTKAbstractViewPrivate
{
  Q_OBJECT
  Q_DECLARE_PUBLIC(ctkVTKRenderView);

public:
  ctkVTKRenderViewPrivate(ctkVTKRenderView& object);
  ~ctkVTKRenderViewPrivate() override;

  void init() override;

  void zoom(double factor);
  void updateAnimationTimer();

public Q_SLOTS:
  void onAnimationTimeout();

public:
  // The smart pointer holds a reference, so the renderer stays alive while it is set here.
  vtkSmartPointer<vtkRenderer> Renderer;

  double PitchRollYawIncrement = 5.;
  ctkVTKRenderView::RotateDirection PitchDirection = ctkVTKRenderView::PitchUp;
  ctkVTKRenderView::RotateDirection RollDirection = ctkVTKRenderView::RollRight;
  ctkVTKRenderView::RotateDirection YawDirection = ctkVTKRenderView::YawLeft;
  ctkVTKRenderView::RotateDirection SpinDirection = ctkVTKRenderView::YawRight;

  QTimer* AnimationTimer = nullptr;
  bool SpinEnabled = false;
  double SpinIncrement = 2.;
  // In milliseconds: 5 asks for at most 1000 / 5 = 200 timeouts a second.
  int AnimationIntervalMs = 5;
  bool RockEnabled = false;
  int RockLength = 200;
  int RockIncrement = 0;

  double ZoomFactor = 0.05;
};

#endif
