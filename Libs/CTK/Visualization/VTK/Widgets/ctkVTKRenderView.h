#ifndef ctkVTKRenderView_h
#define ctkVTKRenderView_h

#include "ctkVTKAbstractView.h"

#include <ctkAxesWidget.h>

class ctkVTKRenderViewPrivate;
class vtkCamera;

/// A 3D view: one renderer with camera operations (look from an axis, zoom,
/// pitch/roll/yaw steps, focal point), spin and rock animations run on a
/// timer, and the orientation marker of the abstract view.
class CTKVISUALIZATIONVTKWIDGETS_EXPORT ctkVTKRenderView : public ctkVTKAbstractView
{
  Q_OBJECT
  Q_PROPERTY(double pitchRollYawIncrement READ pitchRollYawIncrement WRITE setPitchRollYawIncrement)
  Q_PROPERTY(RotateDirection pitchDirection READ pitchDirection WRITE setPitchDirection)
  Q_PROPERTY(RotateDirection rollDirection READ rollDirection WRITE setRollDirection)
  Q_PROPERTY(RotateDirection yawDirection READ yawDirection WRITE setYawDirection)
  Q_PROPERTY(RotateDirection spinDirection READ spinDirection WRITE setSpinDirection)
  Q_PROPERTY(bool spinEnabled READ spinEnabled WRITE setSpinEnabled)
  Q_PROPERTY(double spinIncrement READ spinIncrement WRITE setSpinIncrement)
  Q_PROPERTY(int animationIntervalMs READ animationIntervalMs WRITE setAnimationIntervalMs)
  Q_PROPERTY(bool rockEnabled READ rockEnabled WRITE setRockEnabled)
  Q_PROPERTY(int rockLength READ rockLength WRITE setRockLength)
  Q_PROPERTY(int rockIncrement READ rockIncrement WRITE setRockIncrement)
  Q_PROPERTY(double zoomFactor READ zoomFactor WRITE setZoomFactor)

public:
  enum RotateDirection
  {
    PitchUp = 0,
    PitchDown,
    RollLeft,
    RollRight,
    YawLeft,
    YawRight
  };
  Q_ENUM(RotateDirection)

  typedef ctkVTKAbstractView Superclass;
  explicit ctkVTKRenderView(QWidget* parent = nullptr);
  ~ctkVTKRenderView() override;

  Q_INVOKABLE vtkRenderer* renderer() const;
  vtkCamera* activeCamera() const;

  double pitchRollYawIncrement() const;
  RotateDirection pitchDirection() const;
  RotateDirection rollDirection() const;
  RotateDirection yawDirection() const;
  RotateDirection spinDirection() const;
  bool spinEnabled() const;
  double spinIncrement() const;
  int animationIntervalMs() const;
  bool rockEnabled() const;
  int rockLength() const;
  int rockIncrement() const;
  double zoomFactor() const;

public Q_SLOTS:
  /// Places the camera on the given side of the focal point, looking at it,
  /// far enough that a region `fov` world units high around the focal point
  /// fills the view height. Axis None does nothing.
  void lookFromAxis(const ctkAxesWidget::Axis& axis, double fov = 10.);

  /// Camera fits all visible props (renderer's reset).
  void resetCamera();
  /// Moves the camera so that it looks at the centre of the visible props,
  /// keeping its direction and distance.
  virtual void resetFocalPoint();

  void setPitchRollYawIncrement(double degrees);
  void setPitchDirection(ctkVTKRenderView::RotateDirection direction);
  void setRollDirection(ctkVTKRenderView::RotateDirection direction);
  void setYawDirection(ctkVTKRenderView::RotateDirection direction);
  void setSpinDirection(ctkVTKRenderView::RotateDirection direction);
  /// One step of the given direction by pitchRollYawIncrement degrees.
  void pitch();
  void roll();
  void yaw();
  /// Rotates the camera by the given degrees in the given direction.
  void rotateDegrees(ctkVTKRenderView::RotateDirection direction, double degrees);

  void setSpinEnabled(bool enabled);
  void setSpinIncrement(double degrees);
  void setAnimationIntervalMs(int milliseconds);
  void setRockEnabled(bool enabled);
  void setRockLength(int steps);
  void setRockIncrement(int step);

  void setZoomFactor(double factor);
  void zoomIn();
  void zoomOut();

protected:
  ctkVTKRenderView(ctkVTKRenderViewPrivate* pimpl, QWidget* parent);

private:
  Q_DECLARE_PRIVATE(ctkVTKRenderView);
  Q_DISABLE_COPY(ctkVTKRenderView);
};

#endif
