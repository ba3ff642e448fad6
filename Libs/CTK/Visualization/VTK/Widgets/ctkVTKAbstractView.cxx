/*
 * Hosts a VTK render window in a Qt widget and decides when it is drawn. Requests pass through
 * scheduleRender(), which merges them into one single-shot timer limited by the maximum update
 * rate; the timer ends in forceRender(), which calls Render(). While rendering is disabled or
 * paused, or the view is hidden in a shown window, a request is kept in
 * RenderRequestedWhileBlocked and served by setRenderEnabled(), resumeRender() or showEvent(). The
 * appearance setters store a value in the private object, apply it to the renderers and schedule a
 * render. Corner annotation, frame rate text and orientation axes are created on first use.
 */
#include "ctkVTKAbstractView.h"
#include "ctkVTKAbstractView_p.h"
#include "ctkVTKOpenGLNativeWidget.h"
#include "vtkQuickFitCornerAnnotation.h"

#include <QDebug>
#include <QTimer>
#include <QVBoxLayout>

#include <vtkAxesActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCornerAnnotation.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkInteractorObserver.h>
#include <vtkNew.h>
#include <vtkOrientationMarkerWidget.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkTextActor.h>
#include <vtkTextProperty.h>

#include <algorithm>
#include <cmath>

// Shared by all views and read in init(), so a change reaches the views created after it, not
// existing ones.
int ctkVTKAbstractViewPrivate::MultiSamples = 0;

//----------------------------------------------------------------------------
ctkVTKAbstractViewPrivate::ctkVTKAbstractViewPrivate(ctkVTKAbstractView& object)
  : q_ptr(&object)
{
}

//----------------------------------------------------------------------------
ctkVTKAbstractViewPrivate::~ctkVTKAbstractViewPrivate()
{
  // The callback holds a raw pointer to this object, so it must be gone before the object is, or a
  // later render would call into freed memory.
  if (this->RenderWindow && this->RenderEndObserver)
  {
    this->RenderWindow->RemoveObserver(this->RenderEndObserver);
  }
  if (this->OrientationWidget)
  {
    // Disabled while its interactor is still set, so that it can detach from the interactor and
    // its render window before the link is cut.
    this->OrientationWidget->SetEnabled(0);
    this->OrientationWidget->SetInteractor(nullptr);
  }
  if (this->FPSRenderer && this->FPSActor)
  {
    this->FPSRenderer->RemoveActor2D(this->FPSActor);
  }
}

//----------------------------------------------------------------------------
void ctkVTKAbstractViewPrivate::init()
{
  Q_Q(ctkVTKAbstractView);
  q->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding));

  this->VTKWidget = new ctkVTKOpenGLNativeWidget(q);
  this->VTKWidget->setObjectName("VTKWidget");
  QVBoxLayout* layout = new QVBoxLayout(q);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(this->VTKWidget);

  this->RenderWindow = vtkGenericOpenGLRenderWindow::SafeDownCast(this->VTKWidget->renderWindow());
  // A negative count leaves the render window's own (automatic) choice.
  if (ctkVTKAbstractViewPrivate::MultiSamples >= 0)
  {
    this->RenderWindow->SetMultiSamples(ctkVTKAbstractViewPrivate::MultiSamples);
  }
  // Depth peeling needs alpha bits in the frame buffer; they are requested up front, since
  // setUseDepthPeeling() can turn it on later.
  this->RenderWindow->SetAlphaBitPlanes(1);

  // The render window keeps its own reference to the command, so the local one may go out of
  // scope; the tag returned by AddObserver() is what removes it.
  vtkNew<vtkCallbackCommand> renderEnd;
  renderEnd->SetClientData(this);
  renderEnd->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) {
    static_cast<ctkVTKAbstractViewPrivate*>(clientData)->onRenderEnd();
  });
  // EndEvent comes after a render of the window even if forceRender() did not start it, so the
  // rate limit counts those renders too.
  this->RenderEndObserver = this->RenderWindow->AddObserver(vtkCommand::EndEvent, renderEnd);

  this->RequestTimer = new QTimer(this);
  this->RequestTimer->setSingleShot(true);
  QObject::connect(this->RequestTimer, &QTimer::timeout, this, &ctkVTKAbstractViewPrivate::onRequestTimeout);

  // The corner annotation and the frame rate's text are made when first
  // used: most views never show them, and empty texts draw nothing.
  this->LastRenderTime.invalidate();
}

//----------------------------------------------------------------------------
vtkCornerAnnotation* ctkVTKAbstractViewPrivate::cornerAnnotation()
{
  if (!this->CornerAnnotation)
  {
    this->CornerAnnotation = vtkSmartPointer<vtkQuickFitCornerAnnotation>::New();
    this->CornerAnnotation->SetMaximumLineHeight(0.07);
    this->CornerAnnotation->GetTextProperty()->ShadowOn();
    if (vtkRenderer* renderer = this->firstRenderer())
    {
      renderer->AddViewProp(this->CornerAnnotation);
    }
  }
  return this->CornerAnnotation;
}

//----------------------------------------------------------------------------
vtkOrientationMarkerWidget* ctkVTKAbstractViewPrivate::orientationWidget()
{
  // Made when first shown or asked for: most views never show the axes.
  if (!this->OrientationWidget)
  {
    this->OrientationAxes = vtkSmartPointer<vtkAxesActor>::New();
    this->OrientationWidget = vtkSmartPointer<vtkOrientationMarkerWidget>::New();
    this->OrientationWidget->SetOrientationMarker(this->OrientationAxes);
    // Lower left corner, a fifth of the view in width and in height.
    this->OrientationWidget->SetViewport(0.0, 0.0, 0.2, 0.2);
    // Not enabled here: updateOrientationWidget() does that once an interactor and a renderer are
    // both there.
    this->OrientationWidget->SetInteractor(this->RenderWindow ? this->RenderWindow->GetInteractor() : nullptr);
  }
  return this->OrientationWidget;
}

//----------------------------------------------------------------------------
QList<vtkRenderer*> ctkVTKAbstractViewPrivate::mainRenderers() const
{
  QList<vtkRenderer*> renderers;
  if (!this->RenderWindow)
  {
    return renderers;
  }
  vtkRendererCollection* collection = this->RenderWindow->GetRenderers();
  // The iterator is local, so walking the collection here does not disturb a traversal of it under
  // way elsewhere.
  vtkCollectionSimpleIterator it;
  collection->InitTraversal(it);
  while (vtkRenderer* renderer = collection->GetNextRenderer(it))
  {
    // Renderers in higher layers are overlays, such as the one the orientation widget adds for its
    // axes; they must not get the view's background or its texts.
    if (renderer->GetLayer() == 0)
    {
      renderers << renderer;
    }
  }
  return renderers;
}

//----------------------------------------------------------------------------
vtkRenderer* ctkVTKAbstractViewPrivate::firstRenderer() const
{
  const QList<vtkRenderer*> renderers = this->mainRenderers();
  return renderers.isEmpty() ? nullptr : renderers.first();
}

//----------------------------------------------------------------------------
void ctkVTKAbstractViewPrivate::updateRenderers()
{
  // Applies the stored settings to the renderers the window holds now; a renderer added after a
  // setter ran has missed its value until this is called.
  this->updateBackground();
  this->updateDepthPeeling();
  this->updateFPSActor();
  this->updateOrientationWidget();
}

//----------------------------------------------------------------------------
void ctkVTKAbstractViewPrivate::updateBackground()
{
  for (vtkRenderer* renderer : this->mainRenderers())
  {
    renderer->SetBackground(this->BackgroundColor.redF(), this->BackgroundColor.greenF(),
      this->BackgroundColor.blueF());
    renderer->SetBackground2(this->BackgroundColor2.redF(), this->BackgroundColor2.greenF(),
      this->BackgroundColor2.blueF());
    renderer->SetGradientBackground(this->GradientBackground);
  }
}

//----------------------------------------------------------------------------
void ctkVTKAbstractViewPrivate::updateDepthPeeling()
{
  for (vtkRenderer* renderer : this->mainRenderers())
  {
    renderer->SetUseDepthPeeling(this->UseDepthPeeling ? 1 : 0);
    renderer->SetUseDepthPeelingForVolumes(this->UseDepthPeeling);
    // Up to 100 peels for many overlapping translucent surfaces; when off, the count returns to 4,
    // VTK's default.
    renderer->SetMaximumNumberOfPeels(this->UseDepthPeeling ? 100 : 4);
  }
}

//----------------------------------------------------------------------------
void ctkVTKAbstractViewPrivate::updateFPSActor()
{
  if (!this->FPSActor)
  {
    if (!this->FPSVisible)
    {
      return;
    }
    this->FPSActor = vtkSmartPointer<vtkTextActor>::New();
    this->FPSActor->GetTextProperty()->SetJustificationToRight();
    this->FPSActor->GetTextProperty()->SetVerticalJustificationToBottom();
    this->FPSActor->GetTextProperty()->SetFontSize(14);
    this->FPSActor->GetPositionCoordinate()->SetCoordinateSystemToNormalizedViewport();
    // Right and bottom justified, the text grows leftwards and upwards from this point near the
    // lower right corner.
    this->FPSActor->SetPosition(0.99, 0.01);
    this->FPSActor->SetInput("");
  }
  vtkRenderer* renderer = this->firstRenderer();
  // The first renderer may have changed since the last call: the actor then moves from the old one
  // to the new one, so it is not drawn in both.
  if (renderer != this->FPSRenderer)
  {
    if (this->FPSRenderer)
    {
      this->FPSRenderer->RemoveActor2D(this->FPSActor);
    }
    this->FPSRenderer = renderer;
    if (renderer)
    {
      renderer->AddActor2D(this->FPSActor);
    }
  }
  this->FPSActor->SetVisibility(this->FPSVisible ? 1 : 0);
}

//----------------------------------------------------------------------------
void ctkVTKAbstractViewPrivate::updateOrientationWidget()
{
  vtkRenderWindowInteractor* interactor = this->RenderWindow ? this->RenderWindow->GetInteractor() : nullptr;
  vtkRenderer* renderer = this->firstRenderer();
  // All three are needed: the wish to show the axes, an interactor to attach to, and a renderer
  // whose camera the axes follow.
  const bool enable = this->OrientationWidgetVisible && interactor && renderer;
  if (!enable)
  {
    if (this->OrientationWidget && this->OrientationWidget->GetEnabled())
    {
      this->OrientationWidget->SetEnabled(0);
    }
    return;
  }
  this->orientationWidget();
  if (this->OrientationWidget->GetInteractor() != interactor)
  {
    // Interactor and renderer are exchanged while the widget is off, since enabling is what ties
    // it to them; the last block turns it on again.
    this->OrientationWidget->SetEnabled(0);
    this->OrientationWidget->SetInteractor(interactor);
  }
  if (this->OrientationWidget->GetDefaultRenderer() != renderer)
  {
    this->OrientationWidget->SetEnabled(0);
    this->OrientationWidget->SetDefaultRenderer(renderer);
    this->OrientationWidget->SetCurrentRenderer(renderer);
  }
  if (!this->OrientationWidget->GetEnabled())
  {
    this->OrientationWidget->SetEnabled(1);
    // Follows SetEnabled(1) because the widget expects an interactor and the enabled state before
    // its interaction is changed. The axes then do not react to the mouse.
    this->OrientationWidget->InteractiveOff();
  }
}

//----------------------------------------------------------------------------
bool ctkVTKAbstractViewPrivate::canRender() const
{
  // Visibility is not part of this test; hiddenInShownWindow() answers for it, and forceRender()
  // asks this one alone.
  return this->RenderEnabled && this->PauseRenderCount == 0;
}

//----------------------------------------------------------------------------
bool ctkVTKAbstractViewPrivate::hiddenInShownWindow() const
{
  // A view that is itself a window gives false: it is its own window(), so it cannot be hidden and
  // visible at once.
  Q_Q(const ctkVTKAbstractView);
  // A view the layout does not show (in a window that is shown) has nothing
  // to draw for: its requested renders wait until it is shown. Views of
  // windows never shown (off-screen use) render as asked.
  return !q->isVisible() && q->window() && q->window()->isVisible();
}

//----------------------------------------------------------------------------
void ctkVTKAbstractViewPrivate::onRenderEnd()
{
  // The limit in scheduleRender() measures from the end of a render, so a slow render does not use
  // up the interval that follows it.
  this->LastRenderTime.start();
  if (!this->FPSVisible || !this->FPSRenderer)
  {
    return;
  }
  // A render of 0.025 s gives "40.0 fps". The text is set after the frame is drawn and asks for no
  // render, so it shows with the next one.
  const double seconds = this->FPSRenderer->GetLastRenderTimeInSeconds();
  const QString text = seconds > 0. ? QString("%1 fps").arg(1.0 / seconds, 0, 'f', 1) : QString("--- fps");
  this->FPSActor->SetInput(text.toUtf8().constData());
}

//----------------------------------------------------------------------------
void ctkVTKAbstractViewPrivate::onRequestTimeout()
{
  Q_Q(ctkVTKAbstractView);
  // Checked again, since the view may have been hidden between the request and the timeout.
  if (this->hiddenInShownWindow())
  {
    this->RenderRequestedWhileBlocked = true;
    return;
  }
  q->forceRender();
}

//----------------------------------------------------------------------------
// ctkVTKAbstractView

//----------------------------------------------------------------------------
ctkVTKAbstractView::ctkVTKAbstractView(QWidget* parent)
  : QWidget(parent)
  , d_ptr(new ctkVTKAbstractViewPrivate(*this))
{
  Q_D(ctkVTKAbstractView);
  d->init();
}

//----------------------------------------------------------------------------
ctkVTKAbstractView::ctkVTKAbstractView(ctkVTKAbstractViewPrivate* pimpl, QWidget* parent)
  : QWidget(parent)
  , d_ptr(pimpl)
{
  // The derived view runs init() of its private part.
}

//----------------------------------------------------------------------------
ctkVTKAbstractView::~ctkVTKAbstractView() = default;

//----------------------------------------------------------------------------
ctkVTKOpenGLNativeWidget* ctkVTKAbstractView::VTKWidget() const
{
  Q_D(const ctkVTKAbstractView);
  return d->VTKWidget;
}

//----------------------------------------------------------------------------
vtkRenderWindow* ctkVTKAbstractView::renderWindow() const
{
  Q_D(const ctkVTKAbstractView);
  return d->RenderWindow;
}

//----------------------------------------------------------------------------
vtkRenderWindowInteractor* ctkVTKAbstractView::interactor() const
{
  Q_D(const ctkVTKAbstractView);
  return d->RenderWindow ? d->RenderWindow->GetInteractor() : nullptr;
}

//----------------------------------------------------------------------------
vtkInteractorObserver* ctkVTKAbstractView::interactorStyle() const
{
  vtkRenderWindowInteractor* interactor = this->interactor();
  return interactor ? interactor->GetInteractorStyle() : nullptr;
}

//----------------------------------------------------------------------------
void ctkVTKAbstractView::setInteractor(vtkRenderWindowInteractor* newInteractor)
{
  Q_D(ctkVTKAbstractView);
  if (!d->RenderWindow || d->RenderWindow->GetInteractor() == newInteractor)
  {
    return;
  }
  // The axes must leave the old interactor before the window switches; updateOrientationWidget()
  // at the end attaches them to the new one if they are to be shown.
  if (d->OrientationWidget)
  {
    d->OrientationWidget->SetEnabled(0);
    d->OrientationWidget->SetInteractor(nullptr);
  }
  d->RenderWindow->SetInteractor(newInteractor);
  // Window and interactor must point at each other; this sets the second link if SetInteractor()
  // left it elsewhere.
  if (newInteractor && newInteractor->GetRenderWindow() != d->RenderWindow)
  {
    newInteractor->SetRenderWindow(d->RenderWindow);
  }
  d->updateOrientationWidget();
}

//----------------------------------------------------------------------------
void ctkVTKAbstractView::scheduleRender()
{
  Q_D(ctkVTKAbstractView);
  if (!d->canRender() || d->hiddenInShownWindow())
  {
    d->RenderRequestedWhileBlocked = true;
    return;
  }
  if (d->RequestTimer->isActive())
  {
    // A render is already on its way: this request is served by it.
    return;
  }
  // At 50 updates per second the interval is 20 ms: a render that ended 5 ms ago gives a delay of
  // 15 ms, one that ended 30 ms ago gives 0. The floor of 0.001 keeps the division finite.
  const double minimumIntervalMs = 1000.0 / std::max(d->MaximumUpdateRate, 0.001);
  int delay = 0;
  if (d->LastRenderTime.isValid())
  {
    const double elapsed = static_cast<double>(d->LastRenderTime.elapsed());
    delay = static_cast<int>(std::ceil(std::max(0.0, minimumIntervalMs - elapsed)));
  }
  // Even a delay of 0 goes through the event loop, so several setters called in a row cost one
  // render.
  d->RequestTimer->start(delay);
}

//----------------------------------------------------------------------------
void ctkVTKAbstractView::forceRender()
{
  Q_D(ctkVTKAbstractView);
  // A pending timer is dropped either way: this render serves it, or the flag below remembers it.
  d->RequestTimer->stop();
  if (!d->canRender())
  {
    d->RenderRequestedWhileBlocked = true;
    return;
  }
  // Cleared before Render(), so a request blocked during the render is not wiped out afterwards.
  d->RenderRequestedWhileBlocked = false;
  if (!d->RenderWindow)
  {
    return;
  }
  d->RenderWindow->Render();
}

//----------------------------------------------------------------------------
void ctkVTKAbstractView::showEvent(QShowEvent* event)
{
  Q_D(ctkVTKAbstractView);
  this->QWidget::showEvent(event);
  // If rendering is still disabled or paused the flag stays set, for setRenderEnabled() or
  // resumeRender() to act on.
  if (d->RenderRequestedWhileBlocked && d->canRender())
  {
    d->RenderRequestedWhileBlocked = false;
    this->scheduleRender();
  }
}

//----------------------------------------------------------------------------
bool ctkVTKAbstractView::renderEnabled() const
{
  Q_D(const ctkVTKAbstractView);
  return d->RenderEnabled;
}

//----------------------------------------------------------------------------
void ctkVTKAbstractView::setRenderEnabled(bool enabled)
{
  Q_D(ctkVTKAbstractView);
  if (d->RenderEnabled == enabled)
  {
    return;
  }
  d->RenderEnabled = enabled;
  if (!enabled)
  {
    // The pending timer is exchanged for the flag, so the request survives until rendering is
    // enabled again.
    if (d->RequestTimer->isActive())
    {
      d->RequestTimer->stop();
      d->RenderRequestedWhileBlocked = true;
    }
    return;
  }
  if (d->RenderRequestedWhileBlocked && d->canRender())
  {
    d->RenderRequestedWhileBlocked = false;
    this->scheduleRender();
  }
}

//----------------------------------------------------------------------------
int ctkVTKAbstractView::pauseRender()
{
  Q_D(ctkVTKAbstractView);
  // Pauses nest: after two calls the count is 2, and the second resumeRender() is the one that
  // brings it to 0 and lets rendering go on.
  ++d->PauseRenderCount;
  if (d->RequestTimer->isActive())
  {
    d->RequestTimer->stop();
    d->RenderRequestedWhileBlocked = true;
  }
  return d->PauseRenderCount;
}

//----------------------------------------------------------------------------
int ctkVTKAbstractView::resumeRender()
{
  Q_D(ctkVTKAbstractView);
  // An unmatched call is reported and leaves the count at 0; a negative count would make
  // canRender() fail, as it tests for exactly 0.
  if (d->PauseRenderCount <= 0)
  {
    qWarning() << "ctkVTKAbstractView::resumeRender: the view is not paused";
    d->PauseRenderCount = 0;
    return 0;
  }
  --d->PauseRenderCount;
  if (d->PauseRenderCount == 0 && d->RenderRequestedWhileBlocked && d->canRender())
  {
    d->RenderRequestedWhileBlocked = false;
    if (d->hiddenInShownWindow())
    {
      // This call just sets the flag again, which showEvent() then finds.
      this->scheduleRender();
    }
    else
    {
      // What was asked for during the pause is drawn at once: the picture
      // then reaches the screen together with the widgets changed during
      // the same pause, in one composition of the window rather than two.
      this->forceRender();
    }
  }
  return d->PauseRenderCount;
}

//----------------------------------------------------------------------------
bool ctkVTKAbstractView::isRenderPaused() const
{
  Q_D(const ctkVTKAbstractView);
  return d->PauseRenderCount > 0;
}

//----------------------------------------------------------------------------
double ctkVTKAbstractView::maximumUpdateRate() const
{
  Q_D(const ctkVTKAbstractView);
  return d->MaximumUpdateRate;
}

//----------------------------------------------------------------------------
void ctkVTKAbstractView::setMaximumUpdateRate(double fps)
{
  Q_D(ctkVTKAbstractView);
  // Written as a negation so that NaN is refused as well as zero and negative rates.
  if (!(fps > 0.))
  {
    qWarning() << "ctkVTKAbstractView::setMaximumUpdateRate: the rate must be positive, got" << fps;
    return;
  }
  // A timer already running keeps its delay; the new rate counts from the next request that starts
  // it.
  d->MaximumUpdateRate = fps;
}

//----------------------------------------------------------------------------
vtkCornerAnnotation* ctkVTKAbstractView::cornerAnnotation() const
{
  Q_D(const ctkVTKAbstractView);
  // Const for the caller, yet the first call creates the annotation, hence the cast.
  return const_cast<ctkVTKAbstractViewPrivate*>(d)->cornerAnnotation();
}

//----------------------------------------------------------------------------
QString ctkVTKAbstractView::cornerAnnotationText() const
{
  Q_D(const ctkVTKAbstractView);
  // Reading the text does not create the annotation; without one the result is a null QString.
  const char* text = d->CornerAnnotation ? d->CornerAnnotation->GetText(vtkCornerAnnotation::UpperLeft) : nullptr;
  return text ? QString::fromUtf8(text) : QString();
}

//----------------------------------------------------------------------------
void ctkVTKAbstractView::setCornerAnnotationText(const QString& text)
{
  Q_D(ctkVTKAbstractView);
  // An empty text with no annotation made yet neither creates one nor asks for a render.
  if (text.isEmpty() && !d->CornerAnnotation)
  {
    return;
  }
  // The private accessor creates the annotation if needed, which is why the next line can use the
  // member directly. The texts of the other corners are cleared as well.
  d->cornerAnnotation()->ClearAllTexts();
  d->CornerAnnotation->SetText(vtkCornerAnnotation::UpperLeft, text.toUtf8().constData());
  this->scheduleRender();
}

//----------------------------------------------------------------------------
vtkOrientationMarkerWidget* ctkVTKAbstractView::orientationWidget() const
{
  Q_D(const ctkVTKAbstractView);
  return const_cast<ctkVTKAbstractViewPrivate*>(d)->orientationWidget();
}

//----------------------------------------------------------------------------
bool ctkVTKAbstractView::orientationWidgetVisible() const
{
  Q_D(const ctkVTKAbstractView);
  return d->OrientationWidgetVisible;
}

//----------------------------------------------------------------------------
void ctkVTKAbstractView::setOrientationWidgetVisible(bool visible)
{
  Q_D(ctkVTKAbstractView);
  d->OrientationWidgetVisible = visible;
  // Runs even if the value is unchanged, so a repeated call can attach the axes after a renderer
  // or interactor has appeared.
  d->updateOrientationWidget();
  this->scheduleRender();
}

//----------------------------------------------------------------------------
QColor ctkVTKAbstractView::backgroundColor() const
{
  Q_D(const ctkVTKAbstractView);
  return d->BackgroundColor;
}

//----------------------------------------------------------------------------
void ctkVTKAbstractView::setBackgroundColor(const QColor& color)
{
  Q_D(ctkVTKAbstractView);
  d->BackgroundColor = color;
  d->updateBackground();
  this->scheduleRender();
}

//----------------------------------------------------------------------------
QColor ctkVTKAbstractView::backgroundColor2() const
{
  Q_D(const ctkVTKAbstractView);
  return d->BackgroundColor2;
}

//----------------------------------------------------------------------------
void ctkVTKAbstractView::setBackgroundColor2(const QColor& color)
{
  Q_D(ctkVTKAbstractView);
  // Seen with the gradient on; otherwise the renderer fills with the first colour alone.
  d->BackgroundColor2 = color;
  d->updateBackground();
  this->scheduleRender();
}

//----------------------------------------------------------------------------
bool ctkVTKAbstractView::gradientBackground() const
{
  Q_D(const ctkVTKAbstractView);
  return d->GradientBackground;
}

//----------------------------------------------------------------------------
void ctkVTKAbstractView::setGradientBackground(bool enable)
{
  Q_D(ctkVTKAbstractView);
  d->GradientBackground = enable;
  d->updateBackground();
  this->scheduleRender();
}

//----------------------------------------------------------------------------
bool ctkVTKAbstractView::isFPSVisible() const
{
  Q_D(const ctkVTKAbstractView);
  return d->FPSVisible;
}

//----------------------------------------------------------------------------
void ctkVTKAbstractView::setFPSVisible(bool visible)
{
  Q_D(ctkVTKAbstractView);
  if (d->FPSVisible == visible)
  {
    return;
  }
  d->FPSVisible = visible;
  d->updateFPSActor();
  this->scheduleRender();
}

//----------------------------------------------------------------------------
bool ctkVTKAbstractView::useDepthPeeling() const
{
  Q_D(const ctkVTKAbstractView);
  return d->UseDepthPeeling;
}

//----------------------------------------------------------------------------
void ctkVTKAbstractView::setUseDepthPeeling(bool use)
{
  Q_D(ctkVTKAbstractView);
  d->UseDepthPeeling = use;
  d->updateDepthPeeling();
  this->scheduleRender();
}

//----------------------------------------------------------------------------
void ctkVTKAbstractView::setMultiSamples(int number)
{
  // Anything below -1 becomes -1, which init() takes as leaving the render window's own choice; 0
  // turns multisampling off.
  ctkVTKAbstractViewPrivate::MultiSamples = std::max(-1, number);
}

//----------------------------------------------------------------------------
int ctkVTKAbstractView::multiSamples()
{
  return ctkVTKAbstractViewPrivate::MultiSamples;
}

//----------------------------------------------------------------------------
QSize ctkVTKAbstractView::sizeHint() const
{
  // A starting size; the expanding policy set in init() lets layouts give the view more.
  return QSize(300, 300);
}
