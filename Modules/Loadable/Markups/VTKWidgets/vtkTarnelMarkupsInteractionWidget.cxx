/*
 * Draws the translation, rotation and scale handles of a markups widget and turns mouse motion on
 * them into changes of the markup. UpdateFromKSDL rebuilds the handles from the display node and
 * the interaction frame, and keeps their viewport positions; FindComponent picks against these, so
 * it sees the handles as of the last rebuild. SetActiveComponent just records which handle to
 * highlight, and the colour changes at the next UpdateFromKSDL. A drag runs from StartInteraction
 * through repeated ContinueInteraction calls to EndInteraction, with its state held in
 * vtkInternal.
 */
#include "vtkTarnelMarkupsInteractionWidget.h"

#include "vtkKSDLAbstractWidgetRepresentation.h"
#include "vtkTarnelMarkupsDrawing.h"
#include "vtkTarnelMarkupsWidget.h"

#include <vtkKSDLMarkupsDisplayNode.h>
#include <vtkKSDLMarkupsNode.h>

#include <vtkMath.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkProperty.h>
#include <vtkProperty2D.h>
#include <vtkRenderer.h>
#include <vtkWeakPointer.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

using namespace vtkTarnelMarkupsDrawing;

vtkStandardNewMacro(vtkTarnelMarkupsInteractionWidget);

namespace
{
using Handle = vtkTarnelMarkupsWidget::Handle;
/// Colours of the X, Y and Z axes and of the view plane.
const double AxisColors[4][3] = { { 1.0, 0.2, 0.2 }, { 0.2, 1.0, 0.2 }, { 0.3, 0.5, 1.0 }, { 0.9, 0.9, 0.9 } };
const double HighlightColor[3] = { 1.0, 1.0, 0.0 };
/// Vertices of a rotation ring.
constexpr int RingSegments = 48;

// Decides what can be highlighted and dragged here: SetActiveComponent treats other component
// types as none, and StartInteraction refuses them.
bool isHandleType(int type)
{
  return type == vtkTarnelMarkupsWidget::ComponentTranslationHandle ||
         type == vtkTarnelMarkupsWidget::ComponentRotationHandle ||
         type == vtkTarnelMarkupsWidget::ComponentScaleHandle;
}
} // namespace

//----------------------------------------------------------------------------
class vtkTarnelMarkupsInteractionWidget::vtkInternal
{
public:
  vtkInternal() = default;

  /// The props made so far (each the first time handles of its kind are
  /// drawn: most markups never show handles).
  std::vector<vtkProp*> Props()
  {
    // The pointers are borrowed from the pipelines, which keep owning the actors.
    std::vector<vtkProp*> props;
    if (this->Lines3D)
    {
      props.push_back(this->Lines3D->Actor);
    }
    if (this->Tips3D)
    {
      props.push_back(this->Tips3D->Actor);
    }
    if (this->Lines2D)
    {
      props.push_back(this->Lines2D->Actor);
    }
    if (this->Tips2D)
    {
      props.push_back(this->Tips2D->Actor);
    }
    return props;
  }

  // Touches just the actors that exist, so hiding never creates a pipeline.
  void HideAll()
  {
    for (vtkProp* prop : this->Props())
    {
      prop->SetVisibility(false);
    }
  }

  /// A prop made now goes into the view.
  void Place(vtkProp* prop)
  {
    // Without a renderer the prop is not lost: SetRenderer adds whatever Props() returns when one
    // is set.
    if (this->Renderer)
    {
      this->Renderer->AddViewProp(prop);
    }
  }
  // The 3D and 2D line pipelines both read the Lines polydata, whose coordinates suit one kind of
  // view at a time. Therefore UpdateFromKSDL hides all actors before it shows those of the current
  // kind.
  Pipeline<vtkPolyDataMapper, vtkActor>& MakeLines3D()
  {
    if (!this->Lines3D)
    {
      this->Lines3D.reset(new Pipeline<vtkPolyDataMapper, vtkActor>(this->Lines));
      this->Lines3D->Actor->GetProperty()->SetRenderLinesAsTubes(true);
      this->Place(this->Lines3D->Actor);
    }
    return *this->Lines3D;
  }
  Pipeline<vtkPolyDataMapper2D, vtkActor2D>& MakeLines2D()
  {
    if (!this->Lines2D)
    {
      this->Lines2D.reset(new Pipeline<vtkPolyDataMapper2D, vtkActor2D>(this->Lines));
      this->Place(this->Lines2D->Actor);
    }
    return *this->Lines2D;
  }
  // Tips is created together with its pipeline. Code that fills Tips has to call this first, and
  // code that clears it has to allow for null.
  Pipeline<vtkPolyDataMapper, vtkActor>& MakeTips3D()
  {
    if (!this->Tips3D)
    {
      this->Tips = vtkSmartPointer<vtkPolyData>::New();
      this->Tips3D.reset(new Pipeline<vtkPolyDataMapper, vtkActor>(this->Tips));
      this->Tips3D->Actor->GetProperty()->SetRenderPointsAsSpheres(true);
      this->Place(this->Tips3D->Actor);
    }
    return *this->Tips3D;
  }
  // The 2D grips have their points in the pipeline's own Input, so Tips stays unused in slice
  // views.
  GlyphPipeline2D& MakeTips2D()
  {
    if (!this->Tips2D)
    {
      this->Tips2D.reset(new GlyphPipeline2D(VTK_CIRCLE_GLYPH, true));
      this->Place(this->Tips2D->Actor);
    }
    return *this->Tips2D;
  }

  /// Viewport position (pixels from the viewport's lower left; XY pixels in
  /// slice views) of a world position.
  vtkVector2d ToViewport(const double world[3]) const
  {
    // Uses MarkupsWidget without a test, so callers must have checked that it is set, as
    // UpdateFromKSDL does.
    double display[2];
    this->MarkupsWidget->WorldToDisplay(world, display);
    const int* origin = this->Renderer ? this->Renderer->GetOrigin() : nullptr;
    // With the viewport's origin at (400, 0), display position (450, 30) becomes (50, 30). Without
    // a renderer the display position is returned as it is.
    return origin ? vtkVector2d(display[0] - origin[0], display[1] - origin[1]) : vtkVector2d(display[0], display[1]);
  }

  // Weak pointers: this widget keeps neither the markups widget nor the renderer alive, and each
  // reads as null once its object is deleted.
  vtkWeakPointer<vtkTarnelMarkupsWidget> MarkupsWidget;
  vtkWeakPointer<vtkRenderer> Renderer;
  int ActiveType = vtkTarnelMarkupsWidget::ComponentNone;
  int ActiveIndex = -1;

  // The handles drawn and, for picking, their grips and lines in viewport
  // coordinates (as drawn at the last rebuild).
  std::vector<Handle> Handles;
  // Runs parallel to Handles, as LineViewport does: entry h of each belongs to Handles[h].
  // UpdateFromKSDL has to clear and fill the three together, because FindComponent uses one index
  // for all.
  std::vector<vtkVector2d> TipViewport;
  // An entry is empty for a handle without a line, and a closed ring repeats its first point at
  // the end.
  std::vector<std::vector<vtkVector2d>> LineViewport;
  vtkNew<vtkPolyData> Lines;
  vtkSmartPointer<vtkPolyData> Tips;
  std::unique_ptr<Pipeline<vtkPolyDataMapper, vtkActor>> Lines3D;
  std::unique_ptr<Pipeline<vtkPolyDataMapper2D, vtkActor2D>> Lines2D;
  std::unique_ptr<Pipeline<vtkPolyDataMapper, vtkActor>> Tips3D;
  std::unique_ptr<GlyphPipeline2D> Tips2D;
  /// Diameter of the drawn grips, in pixels.
  double GripPixels = 0.0;

  // The drag of a handle.
  bool Interacting = false;
  int InteractionType = vtkTarnelMarkupsWidget::ComponentNone;
  int InteractionIndex = -1;
  // World point of the mouse at the previous step: the motion is measured from it, and it is the
  // reference point for converting the next mouse position.
  vtkVector3d InteractionLastWorld;
  // Taken once when the drag starts, so a rotation keeps the same pivot throughout the drag.
  double InteractionCenter[3] = { 0.0, 0.0, 0.0 };
  // Read for translation along an axis and for rotation; the centre grip leaves it at its former
  // value.
  double InteractionAxis[3] = { 0.0, 0.0, 1.0 };
};

//----------------------------------------------------------------------------
vtkTarnelMarkupsInteractionWidget::vtkTarnelMarkupsInteractionWidget()
  : Internal(new vtkInternal)
{
}

//----------------------------------------------------------------------------
vtkTarnelMarkupsInteractionWidget::~vtkTarnelMarkupsInteractionWidget()
{
  // Has to come before the delete: it takes the props out of the renderer, and needs Internal to
  // find them.
  this->SetRenderer(nullptr);
  delete this->Internal;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsInteractionWidget::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "MarkupsWidget: " << this->Internal->MarkupsWidget.GetPointer() << "\n";
  os << indent << "Handles: " << this->Internal->Handles.size() << "\n";
  os << indent << "Interacting: " << this->Internal->Interacting << "\n";
}

//----------------------------------------------------------------------------
vtkTarnelMarkupsInteractionWidget* vtkTarnelMarkupsInteractionWidget::CreateInstance() const
{
  // Asks for an override under the class name of this object, so a derived class is looked up
  // under its own name.
  if (vtkObject* made = vtkObjectFactory::CreateInstance(this->GetClassName()))
  {
    if (auto* widget = vtkTarnelMarkupsInteractionWidget::SafeDownCast(made))
    {
      return widget;
    }
    // An object of the wrong class is released, and an ordinary instance is made below.
    made->Delete();
  }
  return this->NewInstance();
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsInteractionWidget::SetMarkupsWidget(vtkTarnelMarkupsWidget* markupsWidget)
{
  if (this->Internal->MarkupsWidget == markupsWidget)
  {
    return;
  }
  // A drag begun on the former markups widget must not go on to move the new one. Setting the same
  // widget again returns above and leaves a running drag alone.
  this->EndInteraction();
  this->Internal->MarkupsWidget = markupsWidget;
  this->Modified();
}

vtkTarnelMarkupsWidget* vtkTarnelMarkupsInteractionWidget::GetMarkupsWidget() const
{
  return this->Internal->MarkupsWidget;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsInteractionWidget::SetRenderer(vtkRenderer* renderer)
{
  vtkInternal* d = this->Internal;
  if (d->Renderer == renderer)
  {
    return;
  }
  if (d->Renderer)
  {
    for (vtkProp* prop : d->Props())
    {
      // Done while d->Renderer still refers to the old renderer; after the assignment below it
      // could no longer be reached to remove the props.
      d->Renderer->RemoveViewProp(prop);
    }
  }
  d->Renderer = renderer;
  if (renderer)
  {
    for (vtkProp* prop : d->Props())
    {
      renderer->AddViewProp(prop);
    }
  }
  // The representation may not exist yet; when it does, it follows to the same renderer.
  if (this->WidgetRep)
  {
    this->WidgetRep->SetRenderer(renderer);
  }
  this->Modified();
}

vtkRenderer* vtkTarnelMarkupsInteractionWidget::GetRenderer() const
{
  return this->Internal->Renderer;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsInteractionWidget::SetActiveComponent(int componentType, int componentIndex)
{
  // Any other component, such as none at all, clears the highlight and resets the index to -1.
  const bool handle = isHandleType(componentType);
  this->Internal->ActiveType = handle ? componentType : vtkTarnelMarkupsWidget::ComponentNone;
  this->Internal->ActiveIndex = handle ? componentIndex : -1;
}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsInteractionWidget::IsInteracting() const
{
  return this->Internal->Interacting;
}

int vtkTarnelMarkupsInteractionWidget::GetNumberOfHandles() const
{
  return static_cast<int>(this->Internal->Handles.size());
}

// Searches the handles of the last rebuild. When none matches, world is left untouched and false
// is returned.
bool vtkTarnelMarkupsInteractionWidget::GetHandlePosition(int componentType, int componentIndex, double world[3]) const
{
  for (const Handle& handle : this->Internal->Handles)
  {
    if (handle.Type == componentType && handle.Index == componentIndex)
    {
      std::copy(handle.Tip.GetData(), handle.Tip.GetData() + 3, world);
      return true;
    }
  }
  return false;
}

// Holds the lines of the handles without their grips, in world coordinates in 3D views and in
// viewport pixels, moved by half a pixel, in slice views.
vtkPolyData* vtkTarnelMarkupsInteractionWidget::GetHandlePolyData()
{
  return this->Internal->Lines;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsInteractionWidget::UpdateFromKSDL()
{
  vtkInternal* d = this->Internal;
  vtkTarnelMarkupsWidget* markups = d->MarkupsWidget;
  vtkKSDLMarkupsDisplayNode* display = markups ? markups->GetMarkupsDisplayNode() : nullptr;
  // Cleared before the tests below, so that the early return leaves no stale handle to pick.
  d->Handles.clear();
  d->TipViewport.clear();
  d->LineViewport.clear();
  double origin[3];
  double axes[3][3];
  // The order matters: display is null when markups is, which stops the chain before markups is
  // used. GetInteractionFrame comes last and fills origin and axes, which are read only past this
  // point.
  if (!display || !d->Renderer || !markups->OffersHandles() || !display->GetHandlesInteractive() ||
      !markups->GetInteractionFrame(origin, axes))
  {
    // Emptied as well as hidden, so that GetHandlePolyData does not return the lines of handles no
    // longer shown.
    d->Lines->Initialize();
    if (d->Tips)
    {
      d->Tips->Initialize();
    }
    if (d->Tips2D)
    {
      d->Tips2D->Input->Initialize();
    }
    d->HideAll();
    return;
  }
  const int* size = d->Renderer->GetSize();
  // Stands in for the view height while the renderer has no size, so that the handles still get a
  // usable length.
  const double viewHeight = size && size[1] > 0 ? size[1] : 300.0;
  const double worldPerPixel = markups->GetWorldPerPixel(origin);
  // Arrow length in world units, chosen to keep a steady size on screen. A handle scale of 3 in a
  // view 600 pixels high gives 18 pixels, doubled to 36; at 0.5 world units per pixel that is 18
  // units. The minimum of 5 applies before the doubling, so arrows are at least 10 pixels long.
  const double length = std::max(5.0, display->GetInteractionHandleScale() * 0.01 * viewHeight) * worldPerPixel * 2.0;
  // Entries 0 to 2 belong to the axes. Entry 3 is read for translation alone, where it switches
  // the centre grip.
  bool translation[4], rotation[4], scale[4];
  display->GetTranslationHandleComponentVisibility(translation);
  display->GetRotationHandleComponentVisibility(rotation);
  display->GetScaleHandleComponentVisibility(scale);
  // Translation: arrows along the axes from the centre, and the centre itself (view plane).
  if (display->GetTranslationHandleVisibility())
  {
    for (int a = 0; a < 3; ++a)
    {
      if (!translation[a])
      {
        continue;
      }
      Handle handle;
      handle.Type = vtkTarnelMarkupsWidget::ComponentTranslationHandle;
      handle.Index = a;
      handle.Line.Points.emplace_back(origin[0], origin[1], origin[2]);
      handle.Tip =
        vtkVector3d(origin[0] + axes[a][0] * length, origin[1] + axes[a][1] * length, origin[2] + axes[a][2] * length);
      handle.Line.Points.push_back(handle.Tip);
      std::copy(AxisColors[a], AxisColors[a] + 3, handle.Color);
      d->Handles.push_back(handle);
    }
    // The centre grip has index 3 and no line. ContinueInteraction relies on that index to leave
    // the motion unconstrained, and FindComponent to prefer the grip over the arrows.
    if (translation[3])
    {
      Handle handle;
      handle.Type = vtkTarnelMarkupsWidget::ComponentTranslationHandle;
      handle.Index = 3;
      handle.Tip = vtkVector3d(origin[0], origin[1], origin[2]);
      std::copy(AxisColors[3], AxisColors[3] + 3, handle.Color);
      d->Handles.push_back(handle);
    }
  }
  // Rotation: rings about the axes.
  if (display->GetRotationHandleVisibility() && markups->CanRotate())
  {
    // Smaller than the arrow length, so the rings cross the arrows short of their tips and the
    // grips stay apart.
    const double radius = 0.75 * length;
    auto onRing = [&](const double* u, const double* v, double t) {
      return vtkVector3d(origin[0] + radius * (std::cos(t) * u[0] + std::sin(t) * v[0]),
        origin[1] + radius * (std::cos(t) * u[1] + std::sin(t) * v[1]),
        origin[2] + radius * (std::cos(t) * u[2] + std::sin(t) * v[2]));
    };
    for (int a = 0; a < 3; ++a)
    {
      if (!rotation[a])
      {
        continue;
      }
      Handle handle;
      handle.Type = vtkTarnelMarkupsWidget::ComponentRotationHandle;
      handle.Index = a;
      handle.Line.Closed = true;
      // The two other axes in cyclic order: the ring about axis 0 runs from axis 1 towards axis 2,
      // the ring about axis 2 from axis 0 towards axis 1.
      const double* u = axes[(a + 1) % 3];
      const double* v = axes[(a + 2) % 3];
      // Stops one step short of the full turn; the Closed flag supplies the last edge, so the
      // first point is not stored twice.
      for (int k = 0; k < RingSegments; ++k)
      {
        handle.Line.Points.push_back(onRing(u, v, 2.0 * vtkMath::Pi() * k / RingSegments));
      }
      // The grip of the ring: halfway between the other two axes.
      handle.Tip = onRing(u, v, vtkMath::Pi() / 4.0);
      std::copy(AxisColors[a], AxisColors[a] + 3, handle.Color);
      d->Handles.push_back(handle);
    }
  }
  if (display->GetScaleHandleVisibility() && markups->CanScale())
  {
    std::vector<Handle> scaleHandles;
    markups->BuildScaleHandles(origin, axes, length, scaleHandles);
    for (Handle& handle : scaleHandles)
    {
      // Two scale handles share an axis: indices 0 and 1 give axis 0, 4 and 5 give axis 2. Any
      // other index gives 3, which takes the neutral colour and is not subject to the per-axis
      // visibility.
      const int axis = handle.Index >= 0 && handle.Index < 6 ? handle.Index / 2 : 3;
      if (axis < 3 && !scale[axis])
      {
        continue;
      }
      handle.Type = vtkTarnelMarkupsWidget::ComponentScaleHandle;
      std::copy(AxisColors[std::min(axis, 3)], AxisColors[std::min(axis, 3)] + 3, handle.Color);
      d->Handles.push_back(handle);
    }
  }

  // Geometry of the handles: world lines and tips in 3D views, their
  // projection in slice views (XY pixel (i, j) has its centre at viewport
  // (i + 0.5, j + 0.5)); the viewport positions are kept for picking.
  const bool flat = markups->Is2D();
  // Applied to the drawn geometry alone. The positions kept for picking stay unshifted, in the
  // coordinates FindComponent computes for the mouse.
  const double shift = flat ? 0.5 : 0.0;
  vtkNew<vtkPoints> linePoints;
  vtkNew<vtkCellArray> lineCells;
  vtkSmartPointer<vtkUnsignedCharArray> lineColors = newColors();
  vtkNew<vtkPoints> tipPoints;
  vtkNew<vtkCellArray> tipCells;
  vtkSmartPointer<vtkUnsignedCharArray> tipColors = newColors();
  for (const Handle& handle : d->Handles)
  {
    const bool active = d->ActiveType == handle.Type && d->ActiveIndex == handle.Index;
    const double* color = active ? HighlightColor : handle.Color;
    std::vector<vtkVector2d> viewport;
    std::vector<vtkVector3d> vertices;
    for (const vtkVector3d& p : handle.Line.Points)
    {
      viewport.push_back(d->ToViewport(p.GetData()));
      // The drawn vertices are world points in a 3D view, while the picking positions are
      // projected in both kinds of view.
      vertices.push_back(flat ? vtkVector3d(viewport.back()[0] + shift, viewport.back()[1] + shift, 0.0) : p);
    }
    // With the first point repeated, FindComponent tests the closing edge like any other segment.
    // The drawn ring is closed separately by appendPolyline.
    if (handle.Line.Closed && !viewport.empty())
    {
      viewport.push_back(viewport.front());
    }
    // Added even when empty, as for the centre grip, to keep the index in step with Handles.
    d->LineViewport.push_back(viewport);
    if (vertices.size() >= 2)
    {
      const vtkIdType before = linePoints->GetNumberOfPoints();
      appendPolyline(linePoints, lineCells, vertices, handle.Line.Closed);
      // One colour for each point appendPolyline has just added: the scalars are per point, so
      // their number must equal the number of points.
      for (vtkIdType i = before; i < linePoints->GetNumberOfPoints(); ++i)
      {
        insertColor(lineColors, color, 1.0);
      }
    }
    const vtkVector2d tip = d->ToViewport(handle.Tip.GetData());
    d->TipViewport.push_back(tip);
    if (flat)
    {
      tipPoints->InsertNextPoint(tip[0] + shift, tip[1] + shift, 0.0);
    }
    else
    {
      tipPoints->InsertNextPoint(handle.Tip.GetData());
    }
    // The 3D mapper draws points through vertex cells, so each grip needs one. The 2D path glyphs
    // the points directly and does not use these cells.
    tipCells->InsertNextCell(1);
    tipCells->InsertCellPoint(tipPoints->GetNumberOfPoints() - 1);
    insertColor(tipColors, color, 1.0);
  }
  d->Lines->Initialize();
  d->Lines->SetPoints(linePoints);
  d->Lines->SetLines(lineCells);
  d->Lines->GetPointData()->SetScalars(lineColors);
  // Grip size as 12 percent of the arrow length in pixels, but at least 6: an arrow of 100 pixels
  // gives 12, one of 36 would give 4.32 and is raised to 6.
  const double handlePixels = std::max(6.0, length / worldPerPixel * 0.12);
  d->GripPixels = handlePixels;
  // Clears away what the last rebuild showed, such as rings now switched off or the actors of the
  // other kind of view; what is needed is shown again below.
  d->HideAll();
  if (flat)
  {
    if (lineCells->GetNumberOfCells() > 0)
    {
      Pipeline<vtkPolyDataMapper2D, vtkActor2D>& lines = d->MakeLines2D();
      lines.Actor->GetProperty()->SetLineWidth(2.0f);
      lines.Actor->VisibilityOn();
    }
    if (tipPoints->GetNumberOfPoints() > 0)
    {
      GlyphPipeline2D& tips = d->MakeTips2D();
      tips.Input->Initialize();
      tips.Input->SetPoints(tipPoints);
      tips.Input->GetPointData()->SetScalars(tipColors);
      // The shared glyph has unit size, so the scale factor is the diameter in pixels.
      tips.Glypher->SetScaleFactor(handlePixels);
      tips.Actor->VisibilityOn();
    }
  }
  else
  {
    if (lineCells->GetNumberOfCells() > 0)
    {
      Pipeline<vtkPolyDataMapper, vtkActor>& lines = d->MakeLines3D();
      lines.Actor->GetProperty()->SetLineWidth(3.0f);
      lines.Actor->VisibilityOn();
    }
    if (tipPoints->GetNumberOfPoints() > 0)
    {
      // Must precede the use of d->Tips, which is null until the first call.
      Pipeline<vtkPolyDataMapper, vtkActor>& tips = d->MakeTips3D();
      d->Tips->Initialize();
      d->Tips->SetPoints(tipPoints);
      d->Tips->SetVerts(tipCells);
      d->Tips->GetPointData()->SetScalars(tipColors);
      tips.Actor->GetProperty()->SetPointSize(static_cast<float>(handlePixels));
      tips.Actor->VisibilityOn();
    }
  }
}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsInteractionWidget::FindComponent(const double position[2], int& componentType, int& componentIndex,
  double& distance2)
{
  vtkInternal* d = this->Internal;
  // The results are reset first, so a miss returns no component, index -1 and the largest
  // distance.
  componentType = vtkTarnelMarkupsWidget::ComponentNone;
  componentIndex = -1;
  distance2 = std::numeric_limits<double>::max();
  if (!d->Renderer || d->Handles.empty())
  {
    return false;
  }
  // The mouse position is in display pixels; taking off the viewport's origin makes it comparable
  // with the stored positions.
  const int* origin = d->Renderer->GetOrigin();
  const vtkVector2d p(position[0] - origin[0], position[1] - origin[1]);
  // Distances are compared squared, which saves the roots: 8 pixels become 64.
  const double tolerance2 = PickTolerance * PickTolerance;
  // The centre grip moves the markup in the view plane. Every axis arrow
  // starts at the centre, so one of them is always at least as near as the
  // grip: on its own drawn glyph (at least half the picking distance
  // across) the grip wins.
  const double gripRadius = std::max(0.5 * d->GripPixels, 0.5 * PickTolerance);
  for (size_t h = 0; h < d->Handles.size(); ++h)
  {
    const Handle& handle = d->Handles[h];
    const double tip2 = (d->TipViewport[h] - p).SquaredNorm();
    if (handle.Type == vtkTarnelMarkupsWidget::ComponentTranslationHandle && handle.Index == 3 &&
        tip2 <= gripRadius * gripRadius)
    {
      componentType = handle.Type;
      componentIndex = handle.Index;
      distance2 = tip2;
      return true;
    }
  }
  // Takes the nearest handle within the tolerance. The comparison is strict, so at equal distance
  // the earlier handle wins: translation before rotation before scale.
  for (size_t h = 0; h < d->Handles.size(); ++h)
  {
    const Handle& handle = d->Handles[h];
    const std::vector<vtkVector2d>& line = d->LineViewport[h];
    const vtkVector2d& tip = d->TipViewport[h];
    double best = (tip - p).SquaredNorm();
    if (handle.Type != vtkTarnelMarkupsWidget::ComponentTranslationHandle)
    {
      // A ring can be grabbed anywhere along its outline, not just at its grip. A line with fewer
      // than two points skips the loop, and the distance to the tip decides.
      for (size_t k = 0; k + 1 < line.size(); ++k)
      {
        best = std::min(best, segmentDistance2(p, line[k], line[k + 1]));
      }
    }
    else if (line.size() >= 2)
    {
      // An arrow is a single segment from the centre to its tip, so one test covers it.
      best = std::min(best, segmentDistance2(p, line[0], tip));
    }
    if (best <= tolerance2 && best < distance2)
    {
      distance2 = best;
      componentType = handle.Type;
      componentIndex = handle.Index;
    }
  }
  return componentType != vtkTarnelMarkupsWidget::ComponentNone;
}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsInteractionWidget::StartInteraction(int componentType, int componentIndex,
  const double position[2])
{
  vtkInternal* d = this->Internal;
  vtkTarnelMarkupsWidget* markups = d->MarkupsWidget;
  // Everything that can refuse the drag is tested before any state is written, so a failed start
  // leaves the drag state as it was.
  if (!markups || !markups->GetMarkupsNode() || !markups->IsInteractive() || !isHandleType(componentType))
  {
    return false;
  }
  double center[3];
  double axes[3][3];
  if (!markups->GetInteractionFrame(center, axes))
  {
    return false;
  }
  std::copy(center, center + 3, d->InteractionCenter);
  // The centre grip, index 3 of the translation handles, matches neither branch and needs no axis.
  if (componentIndex >= 0 && componentIndex < 3)
  {
    std::copy(axes[componentIndex], axes[componentIndex] + 3, d->InteractionAxis);
  }
  else if (componentType == vtkTarnelMarkupsWidget::ComponentScaleHandle && componentIndex >= 0 && componentIndex < 6)
  {
    std::copy(axes[componentIndex / 2], axes[componentIndex / 2] + 3, d->InteractionAxis);
  }
  // The point under the mouse, at the depth of the markup's centre.
  double start[3];
  markups->DisplayToWorld(position, center, start);
  d->Interacting = true;
  d->InteractionType = componentType;
  d->InteractionIndex = componentIndex;
  d->InteractionLastWorld = vtkVector3d(start[0], start[1], start[2]);
  return true;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsInteractionWidget::ContinueInteraction(const double position[2])
{
  vtkInternal* d = this->Internal;
  vtkTarnelMarkupsWidget* markups = d->MarkupsWidget;
  if (!d->Interacting || !markups || !markups->GetMarkupsNode())
  {
    return;
  }
  // Points into InteractionLastWorld, so that field may be overwritten only after the switch,
  // where last is still read.
  const double* last = d->InteractionLastWorld.GetData();
  double world[3];
  markups->DisplayToWorld(position, last, world);
  switch (d->InteractionType)
  {
    case vtkTarnelMarkupsWidget::ComponentTranslationHandle:
    {
      double delta[3];
      vtkMath::Subtract(world, last, delta);
      // For the centre grip the test fails and the whole motion is applied, which moves the markup
      // in the view plane.
      if (d->InteractionIndex >= 0 && d->InteractionIndex < 3)
      {
        // Along the axis: the component of the mouse motion along it.
        const double along = vtkMath::Dot(delta, d->InteractionAxis);
        // With motion (3, 4, 0) and axis (1, 0, 0), along is 3 and delta becomes (3, 0, 0). This
        // is a projection only for an axis of unit length.
        for (int i = 0; i < 3; ++i)
        {
          delta[i] = along * d->InteractionAxis[i];
        }
      }
      // Passes the motion since the previous step, not since the start of the drag; the steps add
      // up.
      markups->ApplyTranslation(delta);
      break;
    }
    case vtkTarnelMarkupsWidget::ComponentRotationHandle:
    {
      // The angle swept about the axis by the mouse, seen from the centre.
      double a[3], b[3];
      vtkMath::Subtract(last, d->InteractionCenter, a);
      vtkMath::Subtract(world, d->InteractionCenter, b);
      const double* axis = d->InteractionAxis;
      double pa[3], pb[3];
      for (int i = 0; i < 3; ++i)
      {
        // Takes out the part along the axis, so that both vectors lie in the plane of the ring and
        // the angle between them is the turn about the axis.
        pa[i] = a[i] - vtkMath::Dot(a, axis) * axis[i];
        pb[i] = b[i] - vtkMath::Dot(b, axis) * axis[i];
      }
      // At the centre the direction is undefined, so this step does not rotate. The last position
      // is still updated below, and the next step measures from there.
      if (vtkMath::Norm(pa) < 1e-9 || vtkMath::Norm(pb) < 1e-9)
      {
        break;
      }
      double cross[3];
      vtkMath::Cross(pa, pb, cross);
      // The cross product along the axis gives the sign and the sine, the dot product the cosine.
      // Both carry the same length factor, so pa and pb need no normalizing. From (1, 0, 0) to (0,
      // 1, 0) about (0, 0, 1) this is atan2(1, 0), a quarter turn forwards.
      const double angle = std::atan2(vtkMath::Dot(cross, axis), vtkMath::Dot(pa, pb));
      markups->ApplyRotation(d->InteractionCenter, axis, angle);
      break;
    }
    // Scaling gets the mouse's world position itself instead of a step, along with the index of
    // the dragged handle.
    case vtkTarnelMarkupsWidget::ComponentScaleHandle: markups->ApplyScale(d->InteractionIndex, world); break;
    default: break;
  }
  // Makes the next call measure from here; without it each step would apply the motion since the
  // start again.
  d->InteractionLastWorld = vtkVector3d(world[0], world[1], world[2]);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsInteractionWidget::EndInteraction()
{
  // Harmless when no drag is running, as when SetMarkupsWidget calls it. The centre and last
  // position are left in place, since StartInteraction sets them anew.
  this->Internal->Interacting = false;
  this->Internal->InteractionType = vtkTarnelMarkupsWidget::ComponentNone;
  this->Internal->InteractionIndex = -1;
}
