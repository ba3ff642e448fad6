/*
 * Shows an orientation marker (lettered cube, axes or human figure) in the lower right corner of a
 * view, turned the way the view looks at the anatomy. UpdateFromKSDL reads the marker type from
 * the view node, makes the chosen prop on first use, and puts a second renderer on layer 1 of the
 * view's window. UpdateMarkerCamera then places that renderer's viewport and aims its camera; it
 * also runs at the start of a render of the view's renderer, so the marker follows the camera
 * without a node event. During a tiled capture it works out the current tile from a probe actor
 * and draws the part of the marker that falls in it.
 */
#include "vtkKSDLOrientationMarkerDisplayableManager.h"

#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLSliceNode.h>

#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkAnnotatedCubeActor.h>
#include <vtkAppendPolyData.h>
#include <vtkAxesActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCellData.h>
#include <vtkCommand.h>
#include <vtkCoordinate.h>
#include <vtkCubeSource.h>
#include <vtkCylinderSource.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataAlgorithm.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <cmath>

vtkStandardNewMacro(vtkKSDLOrientationMarkerDisplayableManager);

namespace
{
// Colors of the human figure.
const unsigned char SkinColor[3] = { 230, 190, 150 };
const unsigned char FrontColor[3] = { 40, 170, 60 }; // chest, as the A axis
const unsigned char RightColor[3] = { 220, 40, 40 }; // right hand, as the R axis
const unsigned char LegColor[3] = { 70, 90, 160 };

// The output of a source, shifted and turned so that its own axis lies
// along superior, with one cell color.
void appendPart(vtkAppendPolyData* append, vtkPolyDataAlgorithm* source, const unsigned char color[3], double x,
  double y, double z, bool alongSuperior = false)
{
  vtkNew<vtkTransform> transform;
  // vtkTransform premultiplies by default, so the rotation set after this translation reaches the
  // points first: the part turns about its own centre and is then moved to (x, y, z).
  transform->Translate(x, y, z);
  if (alongSuperior)
  {
    // vtkCylinderSource runs along its y axis.
    transform->RotateX(90.0);
  }
  vtkNew<vtkTransformPolyDataFilter> place;
  place->SetInputConnection(source->GetOutputPort());
  place->SetTransform(transform);
  place->Update();
  vtkNew<vtkPolyData> part;
  // A shallow copy, so the attribute changes below stay off the filter's own output.
  part->ShallowCopy(place->GetOutput());
  vtkNew<vtkUnsignedCharArray> colors;
  colors->SetName("Colors");
  colors->SetNumberOfComponents(3);
  colors->SetNumberOfTuples(part->GetNumberOfCells());
  for (vtkIdType i = 0; i < part->GetNumberOfCells(); ++i)
  {
    colors->SetTypedTuple(i, color);
  }
  // Only what every part has survives the append: keep points, normals and colors.
  part->GetPointData()->SetTCoords(nullptr);
  // Clears the cell data before the colours are set; done afterwards it would drop them too.
  part->GetCellData()->Initialize();
  part->GetCellData()->SetScalars(colors);
  append->AddInputData(part);
}

void appendSphere(vtkAppendPolyData* append, double radius, const unsigned char color[3], double x, double y, double z)
{
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(radius);
  sphere->SetThetaResolution(20);
  sphere->SetPhiResolution(14);
  appendPart(append, sphere, color, x, y, z);
}

void appendLimb(vtkAppendPolyData* append, double radius, double length, const unsigned char color[3], double x,
  double y, double z)
{
  vtkNew<vtkCylinderSource> cylinder;
  cylinder->SetRadius(radius);
  cylinder->SetHeight(length);
  cylinder->SetResolution(16);
  appendPart(append, cylinder, color, x, y, z, true);
}

void appendBox(vtkAppendPolyData* append, double sx, double sy, double sz, const unsigned char color[3], double x,
  double y, double z)
{
  vtkNew<vtkCubeSource> box;
  box->SetXLength(sx);
  box->SetYLength(sy);
  box->SetZLength(sz);
  appendPart(append, box, color, x, y, z);
}
} // namespace

// Owns the corner renderer, the marker props and the render callback of one view. The view's own
// renderer and window are held weakly, so they may go away before the manager does.
class vtkKSDLOrientationMarkerDisplayableManager::vtkInternal
{
public:
  /// The corner renderer and the markers are made when first needed: most
  /// views never show a marker, and each view has its own manager.
  vtkRenderer* markerRenderer();
  // Each of these makes its prop on the first call, adds it hidden to the corner renderer, and
  // returns the same prop afterwards. UpdateFromKSDL turns the visibility on.
  vtkProp3D* cube();
  vtkProp3D* axes();
  vtkProp3D* human();
  /// Adds a marker prop made on demand to the corner renderer, hidden.
  void addMarker(vtkProp3D* prop);

  // Null until a marker or the renderer itself is first asked for; UpdateFromKSDL takes null to
  // mean that there is nothing to hide.
  vtkSmartPointer<vtkRenderer> MarkerRenderer;
  vtkSmartPointer<vtkAnnotatedCubeActor> Cube;
  vtkSmartPointer<vtkAxesActor> Axes;
  vtkSmartPointer<vtkActor> Human;
  // A 2D actor drawing nothing, at display position (1, 1): a tiled capture
  // (vtkRenderLargeImage) moves every 2D actor of the window to its place
  // in the magnified image, less the offset of the tile being rendered, so
  // its position tells the magnification and the tile.
  vtkNew<vtkActor2D> TileProbe;
  // Calls UpdateMarkerCamera on the StartEvent of ObservedRenderer; RendererTag identifies that
  // observer, 0 meaning none was added.
  vtkNew<vtkCallbackCommand> RendererCommand;
  vtkWeakPointer<vtkRenderer> ObservedRenderer;
  // The window the corner renderer was last added to, kept so that the renderer can be taken out
  // again when the view's window changes or the manager is deleted.
  vtkWeakPointer<vtkRenderWindow> Window;
  unsigned long RendererTag = 0;
  // Not owned: points at Cube, Axes or Human, which live as long as this object, or is null when
  // no marker is shown.
  vtkProp3D* Shown = nullptr;
};

//----------------------------------------------------------------------------
vtkRenderer* vtkKSDLOrientationMarkerDisplayableManager::vtkInternal::markerRenderer()
{
  if (!this->MarkerRenderer)
  {
    this->MarkerRenderer = vtkSmartPointer<vtkRenderer>::New();
    // Keeps interactor styles from choosing this renderer for mouse events in the corner, which
    // should go on reaching the view below.
    this->MarkerRenderer->InteractiveOff();
    // Layer 1 is drawn over layer 0 and keeps the image beneath it, so the view shows through
    // around the marker. The window needs at least two layers for this, which UpdateFromKSDL sees
    // to.
    this->MarkerRenderer->SetLayer(1);
    vtkNew<vtkPolyDataMapper2D> probeMapper;
    vtkNew<vtkPolyData> nothing;
    probeMapper->SetInputData(nothing);
    this->TileProbe->SetMapper(probeMapper);
    this->TileProbe->GetPositionCoordinate()->SetCoordinateSystemToDisplay();
    // UpdateMarkerCamera relies on this (1, 1): scaled by a magnification m it becomes (m, m),
    // whereas a probe at the origin would stay there and tell nothing.
    this->TileProbe->GetPositionCoordinate()->SetValue(1.0, 1.0);
    this->TileProbe->GetPosition2Coordinate()->SetCoordinateSystemToDisplay();
    this->TileProbe->GetPosition2Coordinate()->SetValue(1.0, 1.0);
    this->MarkerRenderer->AddViewProp(this->TileProbe);
  }
  return this->MarkerRenderer;
}

//----------------------------------------------------------------------------
void vtkKSDLOrientationMarkerDisplayableManager::vtkInternal::addMarker(vtkProp3D* prop)
{
  // Hidden at first, so a new marker does not appear beside the one shown before; the loop in
  // UpdateFromKSDL then shows the chosen one.
  prop->VisibilityOff();
  this->markerRenderer()->AddViewProp(prop);
}

//----------------------------------------------------------------------------
vtkProp3D* vtkKSDLOrientationMarkerDisplayableManager::vtkInternal::cube()
{
  if (!this->Cube)
  {
    this->Cube = vtkSmartPointer<vtkAnnotatedCubeActor>::New();
    // The marker lives in RAS: +X is right, +Y anterior, +Z superior.
    this->Cube->SetXPlusFaceText("R");
    this->Cube->SetXMinusFaceText("L");
    this->Cube->SetYPlusFaceText("A");
    this->Cube->SetYMinusFaceText("P");
    this->Cube->SetZPlusFaceText("S");
    this->Cube->SetZMinusFaceText("I");
    this->Cube->SetFaceTextScale(0.65);
    this->Cube->GetCubeProperty()->SetColor(0.85, 0.85, 0.85);
    this->Cube->GetTextEdgesProperty()->SetColor(0.3, 0.3, 0.3);
    this->addMarker(this->Cube);
  }
  return this->Cube;
}

//----------------------------------------------------------------------------
vtkProp3D* vtkKSDLOrientationMarkerDisplayableManager::vtkInternal::axes()
{
  if (!this->Axes)
  {
    this->Axes = vtkSmartPointer<vtkAxesActor>::New();
    this->Axes->SetXAxisLabelText("R");
    this->Axes->SetYAxisLabelText("A");
    this->Axes->SetZAxisLabelText("S");
    // Unit axes from the origin stay inside the marker camera's view, which reaches about 1.07 up
    // and down at the origin.
    this->Axes->SetTotalLength(1.0, 1.0, 1.0);
    this->addMarker(this->Axes);
  }
  return this->Axes;
}

//----------------------------------------------------------------------------
vtkProp3D* vtkKSDLOrientationMarkerDisplayableManager::vtkInternal::human()
{
  if (!this->Human)
  {
    this->Human = vtkSmartPointer<vtkActor>::New();
    vtkNew<vtkPolyDataMapper> humanMapper;
    // The mapper holds a reference to the figure, so it outlives the smart pointer returned here.
    humanMapper->SetInputData(vtkKSDLOrientationMarkerDisplayableManager::NewHumanFigure());
    // Uses the unsigned char cell colours set in appendPart as RGB as they are; otherwise they
    // could go through a lookup table.
    humanMapper->SetColorModeToDirectScalars();
    humanMapper->SetScalarModeToUseCellData();
    this->Human->SetMapper(humanMapper);
    this->Human->GetProperty()->SetAmbient(0.25);
    this->Human->GetProperty()->SetDiffuse(0.8);
    this->addMarker(this->Human);
  }
  return this->Human;
}

//----------------------------------------------------------------------------
vtkKSDLOrientationMarkerDisplayableManager::vtkKSDLOrientationMarkerDisplayableManager()
  : Internal(new vtkInternal)
{
  // A plain pointer without a reference; the destructor clears it.
  this->Internal->RendererCommand->SetClientData(this);
  this->Internal->RendererCommand->SetCallback(&vtkKSDLOrientationMarkerDisplayableManager::RendererCallback);
}

//----------------------------------------------------------------------------
vtkKSDLOrientationMarkerDisplayableManager::~vtkKSDLOrientationMarkerDisplayableManager()
{
  // The weak pointer is null if the view's renderer was deleted first, and then there is no
  // observer left to remove.
  if (this->Internal->ObservedRenderer && this->Internal->RendererTag)
  {
    this->Internal->ObservedRenderer->RemoveObserver(this->Internal->RendererTag);
  }
  if (this->Internal->Window && this->Internal->MarkerRenderer)
  {
    this->Internal->Window->RemoveRenderer(this->Internal->MarkerRenderer);
  }
  // The command is reference counted and might outlive this object; with null client data
  // RendererCallback does nothing.
  this->Internal->RendererCommand->SetClientData(nullptr);
  delete this->Internal;
}

//----------------------------------------------------------------------------
void vtkKSDLOrientationMarkerDisplayableManager::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
vtkRenderer* vtkKSDLOrientationMarkerDisplayableManager::GetMarkerRenderer() const
{
  // Makes the renderer if there is none yet, even when no marker is shown. It joins the window
  // when UpdateFromKSDL first has a marker to show.
  return this->Internal->markerRenderer();
}

//----------------------------------------------------------------------------
vtkProp3D* vtkKSDLOrientationMarkerDisplayableManager::GetMarkerProp() const
{
  return this->Internal->Shown;
}

//----------------------------------------------------------------------------
double vtkKSDLOrientationMarkerDisplayableManager::GetMarkerSizeFraction(int size)
{
  // The fraction applies to the shorter side of the view's renderer; a size that is neither small
  // nor large gets the middle value.
  switch (size)
  {
    case vtkKSDLAbstractViewNode::OrientationMarkerSizeSmall: return 0.15;
    case vtkKSDLAbstractViewNode::OrientationMarkerSizeLarge: return 0.35;
    default: return 0.25;
  }
}

//----------------------------------------------------------------------------
vtkSmartPointer<vtkPolyData> vtkKSDLOrientationMarkerDisplayableManager::NewHumanFigure()
{
  // RAS: +X right, +Y anterior, +Z superior; the cube marker spans -0.5..0.5.
  vtkNew<vtkAppendPolyData> append;
  // The parts overlap or nearly touch so that the figure reads as one body, from z -0.90 under the
  // feet to 0.86 at the top of the head. This fits the marker camera's reach of about 1.07 from
  // the origin; a taller figure would be cut off.
  appendSphere(append, 0.16, SkinColor, 0.0, 0.0, 0.70);             // head
  appendSphere(append, 0.045, SkinColor, 0.0, 0.155, 0.69);          // nose
  appendLimb(append, 0.06, 0.08, SkinColor, 0.0, 0.0, 0.54);         // neck
  appendBox(append, 0.42, 0.22, 0.62, SkinColor, 0.0, 0.0, 0.20);    // torso
  // The slab spans y 0.10 to 0.13 and the torso's front is at 0.11, so it sinks in a little and
  // stands out by 0.02. Flush with the torso, the two faces would flicker.
  appendBox(append, 0.34, 0.03, 0.44, FrontColor, 0.0, 0.115, 0.25); // chest, on the front
  appendLimb(append, 0.055, 0.58, SkinColor, 0.275, 0.0, 0.22);      // right arm
  appendLimb(append, 0.055, 0.58, SkinColor, -0.275, 0.0, 0.22);     // left arm
  // Together with the chest and nose, the one coloured hand lets left be told from right on an
  // otherwise symmetric figure.
  appendSphere(append, 0.075, RightColor, 0.275, 0.0, -0.11);        // right hand
  appendSphere(append, 0.075, SkinColor, -0.275, 0.0, -0.11);        // left hand
  appendLimb(append, 0.08, 0.76, LegColor, 0.11, 0.0, -0.48);        // right leg
  appendLimb(append, 0.08, 0.76, LegColor, -0.11, 0.0, -0.48);       // left leg
  appendBox(append, 0.13, 0.24, 0.06, LegColor, 0.11, 0.06, -0.87);  // right foot, to the front
  appendBox(append, 0.13, 0.24, 0.06, LegColor, -0.11, 0.06, -0.87); // left foot
  append->Update();
  vtkSmartPointer<vtkPolyData> figure = vtkSmartPointer<vtkPolyData>::New();
  figure->ShallowCopy(append->GetOutput());
  return figure;
}

//----------------------------------------------------------------------------
void vtkKSDLOrientationMarkerDisplayableManager::Create()
{
  vtkRenderer* renderer = this->GetRenderer();
  // Observes once, even if Create runs again. StartEvent comes before the renderer draws, so the
  // marker camera is set from the view camera of the same frame.
  if (renderer && !this->Internal->ObservedRenderer)
  {
    this->Internal->ObservedRenderer = renderer;
    this->Internal->RendererTag = renderer->AddObserver(vtkCommand::StartEvent, this->Internal->RendererCommand);
  }
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLOrientationMarkerDisplayableManager::OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller)
{
  (void)caller;
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLOrientationMarkerDisplayableManager::UpdateFromKSDL()
{
  this->SetUpdateFromKSDLRequested(false);
  auto* viewNode = vtkKSDLAbstractViewNode::SafeDownCast(this->GetKSDLDisplayableNode());
  vtkRenderer* renderer = this->GetRenderer();
  vtkRenderWindow* window = renderer ? renderer->GetRenderWindow() : nullptr;
  // Without a view node the type counts as none, which hides a marker shown earlier.
  const int type = viewNode ? viewNode->GetOrientationMarkerType() : vtkKSDLAbstractViewNode::OrientationMarkerTypeNone;
  vtkProp3D* shown = nullptr;
  if (type == vtkKSDLAbstractViewNode::OrientationMarkerTypeAxes)
  {
    shown = this->Internal->axes();
  }
  else if (type == vtkKSDLAbstractViewNode::OrientationMarkerTypeHuman)
  {
    shown = this->Internal->human();
  }
  else if (type != vtkKSDLAbstractViewNode::OrientationMarkerTypeNone)
  {
    // Any type other than none, axes and human gets the cube, including a value not known here.
    shown = this->Internal->cube();
  }
  // Reads the pointers directly instead of calling cube(), axes() and human(), which would make
  // the markers that were never asked for.
  for (vtkProp3D* marker : { static_cast<vtkProp3D*>(this->Internal->Cube),
         static_cast<vtkProp3D*>(this->Internal->Axes), static_cast<vtkProp3D*>(this->Internal->Human) })
  {
    if (marker)
    {
      marker->SetVisibility(marker == shown);
    }
  }
  this->Internal->Shown = shown;
  if (!shown && !this->Internal->MarkerRenderer)
  {
    // No marker was ever shown: nothing to hide.
    return;
  }
  vtkRenderer* markerRenderer = this->Internal->markerRenderer();
  // Attaches the corner renderer when there is a marker to show and the window is new or has
  // changed. Without a window the marker state is still updated, and a later update attaches it.
  if (window && shown && this->Internal->Window != window)
  {
    if (this->Internal->Window)
    {
      this->Internal->Window->RemoveRenderer(markerRenderer);
    }
    // A renderer on layer 1 is not drawn in a window of one layer. A larger number of layers is
    // left as it is.
    if (window->GetNumberOfLayers() < 2)
    {
      window->SetNumberOfLayers(2);
    }
    window->AddRenderer(markerRenderer);
    this->Internal->Window = window;
  }
  // UpdateMarkerCamera returns early when nothing is shown, so drawing has to be switched off
  // here. When a marker is shown, that method may still switch it off for an empty corner or a
  // tile without the marker.
  markerRenderer->SetDraw(shown ? 1 : 0);
  this->UpdateMarkerCamera();
  this->RequestRender();
}

//----------------------------------------------------------------------------
void vtkKSDLOrientationMarkerDisplayableManager::UpdateMarkerCamera()
{
  vtkRenderer* renderer = this->GetRenderer();
  auto* viewNode = vtkKSDLAbstractViewNode::SafeDownCast(this->GetKSDLDisplayableNode());
  if (!renderer || !viewNode || !this->Internal->Shown)
  {
    return;
  }
  // Square corner viewport at the lower right of the view's renderer, in
  // fractions of the whole window (of the whole magnified image when the
  // window renders in tiles: the sizes then count magnified pixels).
  const int* size = renderer->GetSize();
  const double* viewport = renderer->GetViewport();
  // Starts as an empty rectangle at the lower right point; if the renderer has no size yet it
  // stays empty and nothing is drawn.
  double corner[4] = { viewport[2], viewport[1], viewport[2], viewport[1] };
  if (size[0] > 0 && size[1] > 0)
  {
    // For a renderer of 800 x 600 filling its window and the middle size, side is 0.25 * 600 = 150
    // pixels, and the corner goes from x 0.8125 to 1 and from y 0 to 0.25: square in pixels,
    // though not in fractions.
    const double side = GetMarkerSizeFraction(viewNode->GetOrientationMarkerSize()) * std::min(size[0], size[1]);
    corner[0] = viewport[2] - (viewport[2] - viewport[0]) * side / size[0];
    corner[3] = viewport[1] + (viewport[3] - viewport[1]) * side / size[1];
  }
  vtkCamera* markerCamera = this->Internal->markerRenderer()->GetActiveCamera();
  const double viewAngle = 30.0;
  double windowCenter[2] = { 0.0, 0.0 };
  double tiledViewAngle = viewAngle;
  bool draw = corner[2] > corner[0] && corner[3] > corner[1];
  int magnification = 1;
  int tileIndex[2] = { 0, 0 };
  const int* windowSize = renderer->GetRenderWindow() ? renderer->GetRenderWindow()->GetSize() : nullptr;
  vtkCoordinate* probe = this->Internal->TileProbe->GetPositionCoordinate();
  if (windowSize && windowSize[0] > 1 && windowSize[1] > 1 && probe->GetCoordinateSystem() == VTK_DISPLAY)
  {
    // In tile (i, j) at magnification m the probe is at
    // (m - i * width, m - j * height); m is below the window's sides.
    const double* at = probe->GetValue();
    // The coordinate holds doubles; rounding recovers the whole pixel position before the integer
    // arithmetic below.
    const int value[2] = { static_cast<int>(std::lround(at[0])), static_cast<int>(std::lround(at[1])) };
    int found[2][2];
    for (int axis = 0; axis < 2; ++axis)
    {
      const int side = windowSize[axis];
      // The smallest index that brings the value back to 1 or more, as a division rounded up. With
      // a side of 400 and magnification 3, tile 1 has the probe at 3 - 400 = -397, so the index is
      // (1 + 397 + 399) / 400 = 1 and the magnification -397 + 400 = 3.
      const int index = value[axis] >= 1 ? 0 : (1 - value[axis] + side - 1) / side;
      found[axis][0] = value[axis] + index * side;
      found[axis][1] = index;
    }
    // Both axes must give the same magnification above 1 and tile indices below it; anything else
    // is treated as an ordinary render. With the probe at its resting place (1, 1) the
    // magnification comes out as 1.
    if (found[0][0] == found[1][0] && found[0][0] > 1 && found[0][1] < found[0][0] && found[1][1] < found[0][0])
    {
      magnification = found[0][0];
      tileIndex[0] = found[0][1];
      tileIndex[1] = found[1][1];
    }
  }
  double markerViewport[4] = { corner[0], corner[1], corner[2], corner[3] };
  if (draw && magnification > 1)
  {
    // One tile of a magnified image, rendered in the whole window: draw
    // nothing in tiles the corner misses, and in the others draw the part
    // of the corner the tile holds, the marker camera narrowed to it.
    const double tile[4] = { static_cast<double>(tileIndex[0]) / magnification,
      static_cast<double>(tileIndex[1]) / magnification, (tileIndex[0] + 1.0) / magnification,
      (tileIndex[1] + 1.0) / magnification };
    // The overlap of corner and tile, in fractions of the whole image. With the corner above and
    // magnification 8, tile (6, 0) covers x 0.75 to 0.875 and y 0 to 0.125, so the part is x
    // 0.8125 to 0.875 and y 0 to 0.125.
    const double part[4] = { std::max(corner[0], tile[0]), std::max(corner[1], tile[1]), std::min(corner[2], tile[2]),
      std::min(corner[3], tile[3]) };
    // Strict comparisons: a tile that merely touches the corner's edge has no area to draw, and is
    // kept out of the divisions below.
    draw = part[2] > part[0] && part[3] > part[1];
    if (draw)
    {
      // In that example the part has half the corner's height, so the angle becomes 2 *
      // atan(tan(15) * 0.5), about 15.3 degrees rather than 15: the tangent scales with the
      // height, not the angle.
      const double cornerHeight = corner[3] - corner[1];
      const double partHeight = part[3] - part[1];
      // The vertical view angle shrinks with the part's height; the part's
      // aspect ratio (the renderer's aspect) gives the width.
      tiledViewAngle = 2.0 * vtkMath::DegreesFromRadians(std::atan(
                               std::tan(vtkMath::RadiansFromDegrees(viewAngle) / 2.0) * partHeight / cornerHeight));
      // The window center counts half widths and half heights of the part.
      windowCenter[0] = ((part[0] + part[2]) - (corner[0] + corner[2])) / (part[2] - part[0]);
      // For the same part the centre is (-2, -1): it lies two of its half widths left of the
      // corner's centre and one half height below it. The neighbouring tiles then join without a
      // seam.
      windowCenter[1] = ((part[1] + part[3]) - (corner[1] + corner[3])) / partHeight;
      for (int i = 0; i < 4; ++i)
      {
        // From fractions of the whole image to fractions of the tile, which fills the window: x
        // 0.8125 becomes (0.8125 - 0.75) * 8 = 0.5. The index i % 2 picks the tile's left edge for
        // x and its bottom for y.
        markerViewport[i] = (part[i] - tile[i % 2]) * magnification;
      }
    }
  }
  this->Internal->MarkerRenderer->SetViewport(markerViewport);
  // Set again on each call, so a tile that left the marker out does not keep it hidden in the next
  // one.
  this->Internal->MarkerRenderer->SetDraw(draw ? 1 : 0);
  double direction[3];
  double viewUp[3];
  if (auto* sliceNode = vtkKSDLSliceNode::SafeDownCast(viewNode))
  {
    // Looking at the slice from the viewer's side: along minus the normal.
    vtkMatrix4x4* sliceToRAS = sliceNode->GetSliceToRAS();
    // Column 2 of the matrix is the slice normal and column 1 its vertical axis. For an identity
    // matrix the direction is (0, 0, -1) and up is (0, 1, 0): seen from above, with anterior at
    // the top.
    for (int i = 0; i < 3; ++i)
    {
      direction[i] = -sliceToRAS->GetElement(i, 2);
      viewUp[i] = sliceToRAS->GetElement(i, 1);
    }
  }
  else
  {
    vtkCamera* camera = renderer->GetActiveCamera();
    camera->GetDirectionOfProjection(direction);
    camera->GetViewUp(viewUp);
  }
  markerCamera->SetFocalPoint(0.0, 0.0, 0.0);
  // Steps back from the origin against the viewing direction, 4 units for a unit vector. Taking
  // over just direction and view up means that panning or zooming the view leaves the marker's
  // place and size alone.
  markerCamera->SetPosition(-4.0 * direction[0], -4.0 * direction[1], -4.0 * direction[2]);
  markerCamera->SetViewUp(viewUp);
  markerCamera->SetViewAngle(tiledViewAngle);
  markerCamera->SetWindowCenter(windowCenter[0], windowCenter[1]);
  // Comes after the camera is placed, since the near and far planes are fitted to the visible
  // props from its position.
  this->Internal->MarkerRenderer->ResetCameraClippingRange();
}

//----------------------------------------------------------------------------
void vtkKSDLOrientationMarkerDisplayableManager::RendererCallback(vtkObject*, unsigned long, void* clientData, void*)
{
  // Updates the camera alone: UpdateFromKSDL would request another render from within each render.
  if (auto* self = static_cast<vtkKSDLOrientationMarkerDisplayableManager*>(clientData))
  {
    self->UpdateMarkerCamera();
  }
}
