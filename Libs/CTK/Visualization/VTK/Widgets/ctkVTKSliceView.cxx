/*
 * Connects a slice view to a lightbox manager, which lays out the renderers that show the image,
 * and puts one overlay renderer above them. The image connection, window and level, and layout are
 * stored in the manager: getters read them back from it, and setters pass them on and schedule a
 * render. The highlight color is the exception, kept here as well. init() has to run before any of
 * these methods, since it creates the manager they use without a test for null.
 */
#include "ctkVTKSliceView.h"
#include "ctkVTKOpenGLNativeWidget.h"
#include "ctkVTKSliceView_p.h"
#include "vtkLightBoxRendererManager.h"
#include "vtkQuickFitCornerAnnotation.h"

#include <vtkCamera.h>
#include <vtkCornerAnnotation.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTextProperty.h>

//----------------------------------------------------------------------------
ctkVTKSliceViewPrivate::ctkVTKSliceViewPrivate(ctkVTKSliceView& object)
  : ctkVTKAbstractViewPrivate(object)
{
}

//----------------------------------------------------------------------------
ctkVTKSliceViewPrivate::~ctkVTKSliceViewPrivate() = default;

//----------------------------------------------------------------------------
void ctkVTKSliceViewPrivate::init()
{
  Q_Q(ctkVTKSliceView);
  // The base part is set up first, because the steps below work on its render window and widget.
  this->ctkVTKAbstractViewPrivate::init();

  // The overlay sits in layer 1, and VTK draws layers 0 up to the count minus one, so two layers
  // are the least that shows it.
  this->RenderWindow->SetNumberOfLayers(2);

  // The manager is tied to the render window before it is given a color or asked for its camera.
  this->LightBoxRendererManager = vtkSmartPointer<vtkLightBoxRendererManager>::New();
  this->LightBoxRendererManager->Initialize(this->RenderWindow);
  double boxColor[3] = { this->HighlightedBoxColor.redF(), this->HighlightedBoxColor.greenF(),
    this->HighlightedBoxColor.blueF() };
  // Hands over the default color, so the manager and highlightedBoxColor() agree before anyone
  // calls the setter.
  this->LightBoxRendererManager->SetHighlightedBoxColor(boxColor);

  // The overlay draws above every lightbox renderer, over the whole window;
  // it never takes the interaction.
  this->OverlayRenderer = vtkSmartPointer<vtkRenderer>::New();
  // A renderer above layer 0 does not clear the colors beneath it by default, so the slices stay
  // visible behind the overlay.
  this->OverlayRenderer->SetLayer(1);
  // Without this, a search for the renderer under the mouse could return the overlay, which covers
  // the whole window, and not the slice below.
  this->OverlayRenderer->InteractiveOff();
  // The camera object is shared, not copied: moving it moves the overlay's props along with the
  // slices, so both stay aligned.
  this->OverlayRenderer->SetActiveCamera(this->LightBoxRendererManager->GetActiveCamera());
  this->RenderWindow->AddRenderer(this->OverlayRenderer);

  this->OverlayCornerAnnotation = vtkSmartPointer<vtkQuickFitCornerAnnotation>::New();
  // Limits a line of text to 7 percent of the height, about 42 pixels in a view 600 pixels high.
  this->OverlayCornerAnnotation->SetMaximumLineHeight(0.07);
  // The shadow keeps the text readable over bright parts of the image.
  this->OverlayCornerAnnotation->GetTextProperty()->ShadowOn();
  this->OverlayRenderer->AddViewProp(this->OverlayCornerAnnotation);

  // The abstract view's annotation, once made, goes to the first lightbox
  // renderer (the first renderer of the main layer).
  QObject::connect(this->VTKWidget, &ctkVTKOpenGLNativeWidget::resized, q, &ctkVTKSliceView::resized);
  // Comes last, when the lightbox renderers and the overlay are both in the window.
  this->updateRenderers();
}

//----------------------------------------------------------------------------
// ctkVTKSliceView

//----------------------------------------------------------------------------
ctkVTKSliceView::ctkVTKSliceView(QWidget* parent)
  : Superclass(new ctkVTKSliceViewPrivate(*this), parent)
{
  // The private part is created from *this before the base class is constructed, so its
  // constructor can do no more than pass the reference on; work that needs the view waits for
  // init(). The protected constructor below leaves that call to the derived class, as a second
  // call from here would build the manager and the overlay twice.
  Q_D(ctkVTKSliceView);
  d->init();
}

//----------------------------------------------------------------------------
ctkVTKSliceView::ctkVTKSliceView(ctkVTKSliceViewPrivate* pimpl, QWidget* parent)
  : Superclass(pimpl, parent)
{
  // The derived view runs init() of its private part.
}

//----------------------------------------------------------------------------
ctkVTKSliceView::~ctkVTKSliceView() = default;

//----------------------------------------------------------------------------
vtkLightBoxRendererManager* ctkVTKSliceView::lightBoxRendererManager() const
{
  Q_D(const ctkVTKSliceView);
  // Changes made directly on the manager are seen by the getters here, but they do not schedule a
  // render; the caller has to do that.
  return d->LightBoxRendererManager;
}

//----------------------------------------------------------------------------
vtkRenderer* ctkVTKSliceView::overlayRenderer() const
{
  Q_D(const ctkVTKSliceView);
  return d->OverlayRenderer;
}

//----------------------------------------------------------------------------
vtkCornerAnnotation* ctkVTKSliceView::overlayCornerAnnotation() const
{
  Q_D(const ctkVTKSliceView);
  return d->OverlayCornerAnnotation;
}

//----------------------------------------------------------------------------
vtkAlgorithmOutput* ctkVTKSliceView::imageDataConnection() const
{
  Q_D(const ctkVTKSliceView);
  // Read from the manager, so a connection set there directly is returned too.
  return d->LightBoxRendererManager->GetImageDataConnection();
}

//----------------------------------------------------------------------------
void ctkVTKSliceView::setImageDataConnection(vtkAlgorithmOutput* newImageDataConnection)
{
  Q_D(ctkVTKSliceView);
  d->LightBoxRendererManager->SetImageDataConnection(newImageDataConnection);
  this->scheduleRender();
}

//----------------------------------------------------------------------------
QColor ctkVTKSliceView::highlightedBoxColor() const
{
  Q_D(const ctkVTKSliceView);
  return d->HighlightedBoxColor;
}

//----------------------------------------------------------------------------
void ctkVTKSliceView::setHighlightedBoxColor(const QColor& newHighlightedBoxColor)
{
  Q_D(ctkVTKSliceView);
  // Kept as a QColor so that the getter returns exactly what was given. The manager gets red,
  // green and blue as fractions from 0 to 1, without alpha.
  d->HighlightedBoxColor = newHighlightedBoxColor;
  double color[3] = { newHighlightedBoxColor.redF(), newHighlightedBoxColor.greenF(), newHighlightedBoxColor.blueF() };
  d->LightBoxRendererManager->SetHighlightedBoxColor(color);
  this->scheduleRender();
}

//----------------------------------------------------------------------------
double ctkVTKSliceView::colorWindow() const
{
  Q_D(const ctkVTKSliceView);
  return d->LightBoxRendererManager->GetColorWindow();
}

//----------------------------------------------------------------------------
void ctkVTKSliceView::setColorWindow(double newColorWindow)
{
  Q_D(ctkVTKSliceView);
  // The manager takes window and level together, so the present level is read back and passed
  // along. With window 400 and level 40, setColorWindow(200) sends 200 and 40.
  d->LightBoxRendererManager->SetColorWindowAndLevel(newColorWindow, this->colorLevel());
  this->scheduleRender();
}

//----------------------------------------------------------------------------
double ctkVTKSliceView::colorLevel() const
{
  Q_D(const ctkVTKSliceView);
  return d->LightBoxRendererManager->GetColorLevel();
}

//----------------------------------------------------------------------------
void ctkVTKSliceView::setColorLevel(double newColorLevel)
{
  Q_D(ctkVTKSliceView);
  // The counterpart of setColorWindow(): the window is read back and kept, and the level is
  // replaced.
  d->LightBoxRendererManager->SetColorWindowAndLevel(this->colorWindow(), newColorLevel);
  this->scheduleRender();
}

//----------------------------------------------------------------------------
int ctkVTKSliceView::lightBoxRendererManagerRowCount() const
{
  Q_D(const ctkVTKSliceView);
  return d->LightBoxRendererManager->GetRenderWindowRowCount();
}

//----------------------------------------------------------------------------
void ctkVTKSliceView::setLightBoxRendererManagerRowCount(int newRowCount)
{
  // Changes one count and keeps the other: a layout of 2 rows and 3 columns becomes 4 by 3 for a
  // new row count of 4. To change both, call setRenderWindowLayout() once and avoid the layout in
  // between.
  this->setRenderWindowLayout(newRowCount, this->lightBoxRendererManagerColumnCount());
}

//----------------------------------------------------------------------------
int ctkVTKSliceView::lightBoxRendererManagerColumnCount() const
{
  Q_D(const ctkVTKSliceView);
  return d->LightBoxRendererManager->GetRenderWindowColumnCount();
}

//----------------------------------------------------------------------------
void ctkVTKSliceView::setLightBoxRendererManagerColumnCount(int newColumnCount)
{
  // Ends in setRenderWindowLayout() too, so renderers made for extra columns are also brought up
  // to date.
  this->setRenderWindowLayout(this->lightBoxRendererManagerRowCount(), newColumnCount);
}

//----------------------------------------------------------------------------
void ctkVTKSliceView::setRenderWindowLayout(int rowCount, int columnCount)
{
  Q_D(ctkVTKSliceView);
  // The layout goes first because it may create renderers, and updateRenderers() can reach them
  // only once they exist.
  d->LightBoxRendererManager->SetRenderWindowLayout(rowCount, columnCount);
  // New renderers get the view's background and settings.
  d->updateRenderers();
  this->scheduleRender();
}

//----------------------------------------------------------------------------
ctkVTKSliceView::RenderWindowLayoutType ctkVTKSliceView::renderWindowLayoutType() const
{
  Q_D(const ctkVTKSliceView);
  // The enum and the manager's integer are converted without a table, here and in the setter, so
  // their values must stay equal.
  return static_cast<RenderWindowLayoutType>(d->LightBoxRendererManager->GetRenderWindowLayoutType());
}

//----------------------------------------------------------------------------
void ctkVTKSliceView::setRenderWindowLayoutType(ctkVTKSliceView::RenderWindowLayoutType layoutType)
{
  Q_D(ctkVTKSliceView);
  d->LightBoxRendererManager->SetRenderWindowLayoutType(layoutType);
  this->scheduleRender();
}

//----------------------------------------------------------------------------
void ctkVTKSliceView::setBackgroundColor(const QColor& newBackgroundColor)
{
  Q_D(ctkVTKSliceView);
  const double color[3] = { newBackgroundColor.redF(), newBackgroundColor.greenF(), newBackgroundColor.blueF() };
  // The manager takes a background of its own, so the color goes both there and to the base view;
  // giving it to one of them would let the two drift apart.
  d->LightBoxRendererManager->SetBackgroundColor(color);
  this->Superclass::setBackgroundColor(newBackgroundColor);
}

//----------------------------------------------------------------------------
void ctkVTKSliceView::resetCamera()
{
  Q_D(ctkVTKSliceView);
  // The overlay needs no reset of its own, as init() gave it the manager's camera.
  d->LightBoxRendererManager->ResetCamera();
  this->scheduleRender();
}
