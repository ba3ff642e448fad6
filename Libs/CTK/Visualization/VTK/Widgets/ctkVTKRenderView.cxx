/*
 * Drives the camera of a single renderer, either by direct calls or by a timer that spins or rocks
 * it. The private part's init() creates the renderer and the timer, so it has to run before the
 * other methods are used. Camera operations change the active camera and then ask for a picture
 * through scheduleRender(). Pitch, roll, yaw and spin all go through rotateDegrees(), while
 * rocking turns the camera itself. Spin and rock share one timer, and turning one on turns the
 * other off.
 */
#include "ctkVTKRenderView.h"
#include "ctkVTKRenderView_p.h"

#include <QDebug>
#include <QTimer>

#include <vtkCamera.h>
#include <vtkCornerAnnotation.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkInteractorStyleTrackballCamera.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <cmath>

//----------------------------------------------------------------------------
ctkVTKRenderViewPrivate::ctkVTKRenderViewPrivate(ctkVTKRenderView& object)
  : ctkVTKAbstractViewPrivate(object)
{
  // Render views show the orientation axes unless a derived view's private
  // part says otherwise before init() (which makes the axes if shown).
  this->OrientationWidgetVisible = true;
}

//----------------------------------------------------------------------------
ctkVTKRenderViewPrivate::~ctkVTKRenderViewPrivate() = default;

//----------------------------------------------------------------------------
void ctkVTKRenderViewPrivate::init()
{
  // The base part goes first, since the code below uses RenderWindow, which is not created here.
  this->ctkVTKAbstractViewPrivate::init();

  this->Renderer = vtkSmartPointer<vtkRenderer>::New();
  this->Renderer->SetLayer(0);
  this->RenderWindow->AddRenderer(this->Renderer);

  // Without an interactor the view still gets its renderer and timer, but no trackball style.
  if (vtkRenderWindowInteractor* interactor = this->RenderWindow->GetInteractor())
  {
    // The interactor holds its own reference to the style, so the style outlives this local
    // pointer.
    vtkNew<vtkInteractorStyleTrackballCamera> style;
    interactor->SetInteractorStyle(style);
  }

  // Owned by this object through the Qt parent. It stays idle until updateAnimationTimer() finds
  // spin or rock enabled.
  this->AnimationTimer = new QTimer(this);
  this->AnimationTimer->setInterval(this->AnimationIntervalMs);
  QObject::connect(this->AnimationTimer, &QTimer::timeout, this, &ctkVTKRenderViewPrivate::onAnimationTimeout);

  this->updateRenderers();
}

//----------------------------------------------------------------------------
void ctkVTKRenderViewPrivate::zoom(double factor)
{
  // A factor above 1 enlarges the picture and one below 1 shrinks it. Zero and negative factors
  // are ignored.
  Q_Q(ctkVTKRenderView);
  vtkCamera* camera = this->Renderer->GetActiveCamera();
  if (!camera || factor <= 0.)
  {
    return;
  }
  if (camera->GetParallelProjection())
  {
    // Moving the camera does not change the size of things in parallel projection, so the visible
    // height is scaled instead. With a factor of 1.1, a scale of 110 becomes 100.
    camera->SetParallelScale(camera->GetParallelScale() / factor);
  }
  else
  {
    // Dolly divides the distance to the focal point by the factor: 110 becomes 100 for 1.1. As the
    // camera has moved, the clipping planes have to be fitted again.
    camera->Dolly(factor);
    this->Renderer->ResetCameraClippingRange();
  }
  q->scheduleRender();
}

//----------------------------------------------------------------------------
void ctkVTKRenderViewPrivate::updateAnimationTimer()
{
  // Applied to a running timer too, so a new interval takes effect without switching the animation
  // off and on.
  this->AnimationTimer->setInterval(this->AnimationIntervalMs);
  if (this->SpinEnabled || this->RockEnabled)
  {
    if (!this->AnimationTimer->isActive())
    {
      this->AnimationTimer->start();
    }
  }
  else
  {
    this->AnimationTimer->stop();
  }
}

//----------------------------------------------------------------------------
void ctkVTKRenderViewPrivate::onAnimationTimeout()
{
  Q_Q(ctkVTKRenderView);
  // Spin would win if both flags were set. rotateDegrees() schedules the render itself, whereas
  // the rock branch below has to do so.
  if (this->SpinEnabled)
  {
    q->rotateDegrees(this->SpinDirection, this->SpinIncrement);
  }
  else if (this->RockEnabled && this->RockLength > 0)
  {
    // One cycle of the rock takes RockLength steps; the azimuth steps follow
    // a sine so the camera swings back and forth around its start.
    const double phase = 2. * vtkMath::Pi() * this->RockIncrement / this->RockLength;
    vtkCamera* camera = this->Renderer->GetActiveCamera();
    // The sine is used directly as degrees, so a step lies between -1 and 1. With a RockLength of
    // 200, step 50 turns by 1 degree and step 150 by -1. The first half of the cycle adds up to
    // about 64 degrees (200 / pi) and the second half takes them back, so a full cycle adds no
    // drift.
    camera->Azimuth(std::sin(phase));
    camera->OrthogonalizeViewUp();
    // Keeps the step within 0 to RockLength - 1, so the phase starts over after a full cycle.
    this->RockIncrement = (this->RockIncrement + 1) % this->RockLength;
    q->scheduleRender();
  }
}

//----------------------------------------------------------------------------
// ctkVTKRenderView

//----------------------------------------------------------------------------
ctkVTKRenderView::ctkVTKRenderView(QWidget* parent)
  : Superclass(new ctkVTKRenderViewPrivate(*this), parent)
{
  Q_D(ctkVTKRenderView);
  d->init();
}

//----------------------------------------------------------------------------
ctkVTKRenderView::ctkVTKRenderView(ctkVTKRenderViewPrivate* pimpl, QWidget* parent)
  : Superclass(pimpl, parent)
{
  // The derived view runs init() of its private part.
}

//----------------------------------------------------------------------------
ctkVTKRenderView::~ctkVTKRenderView() = default;

//----------------------------------------------------------------------------
vtkRenderer* ctkVTKRenderView::renderer() const
{
  Q_D(const ctkVTKRenderView);
  return d->Renderer;
}

//----------------------------------------------------------------------------
vtkCamera* ctkVTKRenderView::activeCamera() const
{
  Q_D(const ctkVTKRenderView);
  // The renderer creates a camera if it has none yet, so this getter can have that side effect.
  return d->Renderer->GetActiveCamera();
}

//----------------------------------------------------------------------------
void ctkVTKRenderView::lookFromAxis(const ctkAxesWidget::Axis& axis, double fov)
{
  // Only the focal point and the projection settings are kept from the current camera. The
  // position and the up vector are set anew, so an earlier roll is lost.
  Q_D(ctkVTKRenderView);
  double direction[3] = { 0., 0., 0. };
  // Z is up for the four horizontal directions. Superior and Inferior look along Z, where an up
  // vector of Z would be parallel to the view direction, so they use Y.
  double viewUp[3] = { 0., 0., 1. };
  switch (axis)
  {
    case ctkAxesWidget::Right: direction[0] = 1.; break;
    case ctkAxesWidget::Left: direction[0] = -1.; break;
    case ctkAxesWidget::Anterior: direction[1] = 1.; break;
    case ctkAxesWidget::Posterior: direction[1] = -1.; break;
    case ctkAxesWidget::Superior:
      direction[2] = 1.;
      viewUp[1] = 1.;
      viewUp[2] = 0.;
      break;
    case ctkAxesWidget::Inferior:
      direction[2] = -1.;
      viewUp[1] = 1.;
      viewUp[2] = 0.;
      break;
    // Leaves before anything is changed, so the camera stays as it is and no render is scheduled.
    default: return;
  }
  // Written as a negation so that NaN is refused as well, which a test for fov <= 0 would let
  // through.
  if (!(fov > 0.))
  {
    qWarning() << "ctkVTKRenderView::lookFromAxis: the field of view must be positive, got" << fov;
    return;
  }
  vtkCamera* camera = d->Renderer->GetActiveCamera();
  double focalPoint[3];
  camera->GetFocalPoint(focalPoint);
  // In parallel projection the distance has no effect on the size of the picture, so fov itself
  // serves as the distance.
  double distance = fov;
  if (camera->GetParallelProjection())
  {
    // The parallel scale is half the visible height: a fov of 10 gives 5.
    camera->SetParallelScale(fov / 2.);
  }
  else
  {
    // Half the height over the tangent of half the view angle gives the distance. For a fov of 10
    // and a view angle of 30 degrees this is 5 / tan(15 degrees), about 18.7.
    const double halfAngle = vtkMath::RadiansFromDegrees(camera->GetViewAngle() / 2.);
    distance = (fov / 2.) / std::tan(halfAngle);
  }
  camera->SetPosition(focalPoint[0] + direction[0] * distance, focalPoint[1] + direction[1] * distance,
    focalPoint[2] + direction[2] * distance);
  camera->SetViewUp(viewUp);
  camera->OrthogonalizeViewUp();
  d->Renderer->ResetCameraClippingRange();
  this->scheduleRender();
}

//----------------------------------------------------------------------------
void ctkVTKRenderView::resetCamera()
{
  Q_D(ctkVTKRenderView);
  d->Renderer->ResetCamera();
  this->scheduleRender();
}

//----------------------------------------------------------------------------
void ctkVTKRenderView::resetFocalPoint()
{
  Q_D(ctkVTKRenderView);
  double bounds[6];
  d->Renderer->ComputeVisiblePropBounds(bounds);
  // With nothing visible there is no centre to look at, so the camera is left alone.
  if (!vtkMath::AreBoundsInitialized(bounds))
  {
    return;
  }
  const double center[3] = { (bounds[0] + bounds[1]) / 2., (bounds[2] + bounds[3]) / 2., (bounds[4] + bounds[5]) / 2. };
  vtkCamera* camera = d->Renderer->GetActiveCamera();
  double focalPoint[3], position[3];
  // Both points are read before either is set, since the shift below is measured from the old
  // focal point.
  camera->GetFocalPoint(focalPoint);
  camera->GetPosition(position);
  camera->SetFocalPoint(center);
  // The position moves by the same offset as the focal point. With the focal point at (0, 0, 0),
  // the camera at (0, 0, 10) and a centre at (5, 0, 0), the camera goes to (5, 0, 10).
  camera->SetPosition(position[0] + center[0] - focalPoint[0], position[1] + center[1] - focalPoint[1],
    position[2] + center[2] - focalPoint[2]);
  d->Renderer->ResetCameraClippingRange();
  this->scheduleRender();
}

//----------------------------------------------------------------------------
double ctkVTKRenderView::pitchRollYawIncrement() const
{
  Q_D(const ctkVTKRenderView);
  return d->PitchRollYawIncrement;
}

//----------------------------------------------------------------------------
void ctkVTKRenderView::setPitchRollYawIncrement(double degrees)
{
  Q_D(ctkVTKRenderView);
  // Not range checked: a negative value turns pitch(), roll() and yaw() the opposite way.
  d->PitchRollYawIncrement = degrees;
}

//----------------------------------------------------------------------------
ctkVTKRenderView::RotateDirection ctkVTKRenderView::pitchDirection() const
{
  Q_D(const ctkVTKRenderView);
  return d->PitchDirection;
}

//----------------------------------------------------------------------------
void ctkVTKRenderView::setPitchDirection(ctkVTKRenderView::RotateDirection direction)
{
  Q_D(ctkVTKRenderView);
  // One enum holds the directions of all three rotations, so each of these setters has to refuse
  // those of the other two. A refused value leaves the old direction in place.
  if (direction != PitchUp && direction != PitchDown)
  {
    qWarning() << "ctkVTKRenderView::setPitchDirection: not a pitch direction:" << direction;
    return;
  }
  d->PitchDirection = direction;
}

//----------------------------------------------------------------------------
ctkVTKRenderView::RotateDirection ctkVTKRenderView::rollDirection() const
{
  Q_D(const ctkVTKRenderView);
  return d->RollDirection;
}

//----------------------------------------------------------------------------
void ctkVTKRenderView::setRollDirection(ctkVTKRenderView::RotateDirection direction)
{
  Q_D(ctkVTKRenderView);
  if (direction != RollLeft && direction != RollRight)
  {
    qWarning() << "ctkVTKRenderView::setRollDirection: not a roll direction:" << direction;
    return;
  }
  d->RollDirection = direction;
}

//----------------------------------------------------------------------------
ctkVTKRenderView::RotateDirection ctkVTKRenderView::yawDirection() const
{
  Q_D(const ctkVTKRenderView);
  return d->YawDirection;
}

//----------------------------------------------------------------------------
void ctkVTKRenderView::setYawDirection(ctkVTKRenderView::RotateDirection direction)
{
  Q_D(ctkVTKRenderView);
  if (direction != YawLeft && direction != YawRight)
  {
    qWarning() << "ctkVTKRenderView::setYawDirection: not a yaw direction:" << direction;
    return;
  }
  d->YawDirection = direction;
}

//----------------------------------------------------------------------------
ctkVTKRenderView::RotateDirection ctkVTKRenderView::spinDirection() const
{
  Q_D(const ctkVTKRenderView);
  return d->SpinDirection;
}

//----------------------------------------------------------------------------
void ctkVTKRenderView::setSpinDirection(ctkVTKRenderView::RotateDirection direction)
{
  Q_D(ctkVTKRenderView);
  // Unlike the pitch, roll and yaw directions, this one may be any value of the enum, because the
  // timer passes it straight to rotateDegrees().
  d->SpinDirection = direction;
}

//----------------------------------------------------------------------------
void ctkVTKRenderView::pitch()
{
  Q_D(ctkVTKRenderView);
  this->rotateDegrees(d->PitchDirection, d->PitchRollYawIncrement);
}

//----------------------------------------------------------------------------
void ctkVTKRenderView::roll()
{
  Q_D(ctkVTKRenderView);
  this->rotateDegrees(d->RollDirection, d->PitchRollYawIncrement);
}

//----------------------------------------------------------------------------
void ctkVTKRenderView::yaw()
{
  Q_D(ctkVTKRenderView);
  this->rotateDegrees(d->YawDirection, d->PitchRollYawIncrement);
}

//----------------------------------------------------------------------------
void ctkVTKRenderView::rotateDegrees(ctkVTKRenderView::RotateDirection direction, double degrees)
{
  // The two directions of a pair differ only in sign, so PitchDown by 5 is the same as PitchUp by
  // -5.
  Q_D(ctkVTKRenderView);
  vtkCamera* camera = d->Renderer->GetActiveCamera();
  switch (direction)
  {
    case PitchUp: camera->Elevation(degrees); break;
    case PitchDown: camera->Elevation(-degrees); break;
    case RollLeft: camera->Roll(degrees); break;
    case RollRight: camera->Roll(-degrees); break;
    case YawLeft: camera->Azimuth(degrees); break;
    case YawRight: camera->Azimuth(-degrees); break;
  }
  // Elevation moves the camera but leaves the up vector as it was. Without this, repeated pitch
  // steps would bring the view direction parallel to the up vector, where the view is undefined.
  camera->OrthogonalizeViewUp();
  d->Renderer->ResetCameraClippingRange();
  this->scheduleRender();
}

//----------------------------------------------------------------------------
bool ctkVTKRenderView::spinEnabled() const
{
  Q_D(const ctkVTKRenderView);
  return d->SpinEnabled;
}

//----------------------------------------------------------------------------
void ctkVTKRenderView::setSpinEnabled(bool enabled)
{
  Q_D(ctkVTKRenderView);
  d->SpinEnabled = enabled;
  if (enabled)
  {
    // Only enabling touches the other animation. Disabling spin while the view rocks leaves the
    // rock and its timer running.
    d->RockEnabled = false;
  }
  d->updateAnimationTimer();
}

//----------------------------------------------------------------------------
double ctkVTKRenderView::spinIncrement() const
{
  Q_D(const ctkVTKRenderView);
  return d->SpinIncrement;
}

//----------------------------------------------------------------------------
void ctkVTKRenderView::setSpinIncrement(double degrees)
{
  Q_D(ctkVTKRenderView);
  // Read afresh at each timeout, so a running spin picks it up without touching the timer.
  d->SpinIncrement = degrees;
}

//----------------------------------------------------------------------------
int ctkVTKRenderView::animationIntervalMs() const
{
  Q_D(const ctkVTKRenderView);
  return d->AnimationIntervalMs;
}

//----------------------------------------------------------------------------
void ctkVTKRenderView::setAnimationIntervalMs(int milliseconds)
{
  Q_D(ctkVTKRenderView);
  // Zero is accepted: a QTimer with that interval fires whenever the event loop has handled its
  // pending events.
  if (milliseconds < 0)
  {
    qWarning() << "ctkVTKRenderView::setAnimationIntervalMs: negative interval" << milliseconds;
    return;
  }
  d->AnimationIntervalMs = milliseconds;
  d->updateAnimationTimer();
}

//----------------------------------------------------------------------------
bool ctkVTKRenderView::rockEnabled() const
{
  Q_D(const ctkVTKRenderView);
  return d->RockEnabled;
}

//----------------------------------------------------------------------------
void ctkVTKRenderView::setRockEnabled(bool enabled)
{
  Q_D(ctkVTKRenderView);
  // RockIncrement is not reset, so a rock that is switched on again goes on from the step where it
  // stopped.
  d->RockEnabled = enabled;
  if (enabled)
  {
    d->SpinEnabled = false;
  }
  d->updateAnimationTimer();
}

//----------------------------------------------------------------------------
int ctkVTKRenderView::rockLength() const
{
  Q_D(const ctkVTKRenderView);
  return d->RockLength;
}

//----------------------------------------------------------------------------
void ctkVTKRenderView::setRockLength(int steps)
{
  Q_D(ctkVTKRenderView);
  // RockLength is used as a divisor and a modulus here and in setRockIncrement(), so zero must
  // never be stored.
  if (steps <= 0)
  {
    qWarning() << "ctkVTKRenderView::setRockLength: the length must be positive, got" << steps;
    return;
  }
  d->RockLength = steps;
  // Brings the current step into the new range: step 150 becomes 50 when the length drops to 100.
  d->RockIncrement = d->RockIncrement % steps;
}

//----------------------------------------------------------------------------
int ctkVTKRenderView::rockIncrement() const
{
  Q_D(const ctkVTKRenderView);
  return d->RockIncrement;
}

//----------------------------------------------------------------------------
void ctkVTKRenderView::setRockIncrement(int step)
{
  Q_D(ctkVTKRenderView);
  // In C++ the remainder of a negative number is not positive, so the length is added before the
  // second modulo. With a length of 200, -1 becomes 199 and 205 becomes 5.
  d->RockIncrement = ((step % d->RockLength) + d->RockLength) % d->RockLength;
}

//----------------------------------------------------------------------------
double ctkVTKRenderView::zoomFactor() const
{
  Q_D(const ctkVTKRenderView);
  return d->ZoomFactor;
}

//----------------------------------------------------------------------------
void ctkVTKRenderView::setZoomFactor(double factor)
{
  Q_D(ctkVTKRenderView);
  // Both ends are excluded. Zero would make zoomIn() and zoomOut() do nothing.
  if (factor <= 0. || factor >= 1.)
  {
    qWarning() << "ctkVTKRenderView::setZoomFactor: the factor must be in ]0, 1[, got" << factor;
    return;
  }
  d->ZoomFactor = factor;
}

//----------------------------------------------------------------------------
void ctkVTKRenderView::zoomIn()
{
  Q_D(ctkVTKRenderView);
  // ZoomFactor is the relative change, so 0.1 zooms by 1.1.
  d->zoom(1. + d->ZoomFactor);
}

//----------------------------------------------------------------------------
void ctkVTKRenderView::zoomOut()
{
  Q_D(ctkVTKRenderView);
  // The reciprocal makes this the exact counterpart of zoomIn(), apart from rounding. Using 1 -
  // 0.1 = 0.9 instead would leave the view at 0.99 of its size after one step in and one step out.
  d->zoom(1. / (1. + d->ZoomFactor));
}
