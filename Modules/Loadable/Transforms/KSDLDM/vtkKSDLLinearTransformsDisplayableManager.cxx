/*
 * Shows handles for moving, turning and scaling linear transforms in slice and 3D views, and turns
 * mouse drags on them into new matrices. UpdateFromKSDL() keeps one editor per display node shown,
 * and the renderer's start event lays every editor's handles out again for the current camera or
 * slice. CanProcessInteractionEvent() finds the handle under the mouse, and
 * ProcessInteractionEvent() starts, continues and ends the drag. A drag is worked out from a
 * snapshot taken at the press: DragChange() gives the change in world coordinates and
 * ContinueDrag() writes it to the transform. The matrix change comes back as an event, which
 * InEdit reduces to a plain render.
 */
#include "vtkKSDLLinearTransformsDisplayableManager.h"

#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLInteractionEventData.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLTransformDisplayNode.h>
#include <vtkKSDLTransformNode.h>

#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkCommand.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProperty.h>
#include <vtkProperty2D.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>
#include <vtkUnsignedCharArray.h>
#include <vtkVector.h>
#include <vtkWeakPointer.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

vtkStandardNewMacro(vtkKSDLLinearTransformsDisplayableManager);

namespace
{
using Vec3 = vtkVector3d;
using Vec2 = vtkVector2d;

/// Grips closer than this to the mouse (display pixels) are picked; lines
/// of arrows and rings a little less generously.
const double GripTolerance = 10.0;
// Must stay below GripTolerance in spirit as well as number: FindHandle() ranks lines behind
// grips, and this only decides when a line counts as touched.
const double LineTolerance = 6.0;
// 48 points make steps of 7.5 degrees; the same points serve drawing and picking.
const int RingSegments = 48;

Vec3 add(const Vec3& a, const Vec3& b)
{
  return Vec3(a[0] + b[0], a[1] + b[1], a[2] + b[2]);
}
Vec3 scaled(const Vec3& a, double s)
{
  return Vec3(a[0] * s, a[1] * s, a[2] * s);
}

// Squared distance from p to the segment a-b. The projection t is held to 0..1, so beyond an end
// the distance is to that end. For a (0,0), b (10,0): p (5,3) gives t 0.5 and 9; p (14,3) gives t
// 1.4, held to 1, and 16 + 9 = 25. A segment of no length gives the distance to a.
double segmentDistance2(const Vec2& p, const Vec2& a, const Vec2& b)
{
  const Vec2 ab(b[0] - a[0], b[1] - a[1]);
  const Vec2 ap(p[0] - a[0], p[1] - a[1]);
  const double length2 = ab.Dot(ab);
  double t = length2 > 0.0 ? ap.Dot(ab) / length2 : 0.0;
  t = std::max(0.0, std::min(1.0, t));
  const double dx = ap[0] - t * ab[0];
  const double dy = ap[1] - t * ab[1];
  return dx * dx + dy * dy;
}

// One thing to grab, in world coordinates. Type and Component together name it within its editor;
// highlighting and GetHandleDisplayPosition() find it by them, since the objects themselves are
// built anew all the time. Line is empty for handles that are only a grip.
struct Handle
{
  int Type = vtkKSDLLinearTransformsDisplayableManager::HandleNone;
  int Component = -1; // 0..2 the axes, 3 the view plane
  Vec3 Axis;          // world direction the handle acts along or about
  std::vector<Vec3> Line;
  // The last point of Line joins the first. The first is not stored twice, so drawing and picking
  // each close the loop themselves.
  bool Closed = false;
  Vec3 Grip;
  double Color[3] = { 1.0, 1.0, 1.0 };
};
/// The axes the transform gives its children, made orthonormal (world axes
/// where the matrix is degenerate).
void OrthonormalAxes(vtkMatrix4x4* toWorld, Vec3 axes[3])
{
  for (int a = 0; a < 3; ++a)
  {
    // Column a of the matrix is the world direction the transform gives to axis a, with its scale.
    axes[a] = Vec3(toWorld->GetElement(0, a), toWorld->GetElement(1, a), toWorld->GetElement(2, a));
  }
  bool degenerate = false;
  // Gram-Schmidt in axis order: the first axis keeps its direction and later ones give way.
  // Columns (2,0,0) and (1,1,0) become (1,0,0) and, after taking off 1 times the first, (0,1,0). A
  // mirrored matrix keeps its left-handed axes.
  for (int a = 0; a < 3 && !degenerate; ++a)
  {
    for (int b = 0; b < a; ++b)
    {
      axes[a] = add(axes[a], scaled(axes[b], -axes[a].Dot(axes[b])));
    }
    // Tested after the subtraction, so a column parallel to an earlier one is caught as well as a
    // zero column, before Normalize() would divide by almost nothing.
    degenerate = axes[a].Norm() < 1e-9;
    if (!degenerate)
    {
      axes[a].Normalize();
    }
  }
  // All three are replaced, not just the failing one, since a mix of old and world axes need not
  // be orthogonal.
  if (degenerate)
  {
    axes[0] = Vec3(1.0, 0.0, 0.0);
    axes[1] = Vec3(0.0, 1.0, 0.0);
    axes[2] = Vec3(0.0, 0.0, 1.0);
  }
}
} // namespace

//----------------------------------------------------------------------------
class vtkKSDLLinearTransformsDisplayableManager::vtkInternal
{
public:
  explicit vtkInternal(vtkKSDLLinearTransformsDisplayableManager* external)
    : External(external)
  {
  }

  // What one display node shows in this view. The nodes are held weakly, so an editor does not
  // keep a removed node alive and its pointers turn null instead. Only one of the two actors is
  // set, depending on the kind of view.
  struct Editor
  {
    vtkWeakPointer<vtkKSDLTransformNode> Transform;
    vtkWeakPointer<vtkKSDLTransformDisplayNode> Display;
    std::vector<Handle> Handles;
    Vec3 Origin;
    Vec3 Axes[3];
    // Arrow length in mm for the current zoom; the other handles' sizes are multiples of it.
    double Length = 1.0;
    vtkSmartPointer<vtkPolyData> Drawn;
    vtkSmartPointer<vtkActor> Actor3D;
    vtkSmartPointer<vtkActor2D> Actor2D;
  };

  // The state at the button press. Each mouse move is computed from it and not from the previous
  // move, so rounding does not pile up and going back to the start gives the first matrix again.
  struct Drag
  {
    bool Active = false;
    std::string DisplayNodeID;
    // A copy, because the editor's own handles are rebuilt before every render while the drag goes
    // on.
    Handle Grabbed;
    Vec2 Start;
    Vec3 Origin;
    double Length = 1.0;
    vtkNew<vtkMatrix4x4> StartToParent;
    vtkNew<vtkMatrix4x4> ParentToWorld;
    vtkNew<vtkMatrix4x4> WorldToParent;
  };

  vtkKSDLLinearTransformsDisplayableManager* External;
  std::map<std::string, Editor> Editors;
  Drag Dragging;
  std::string HighlightID;
  /// The display node whose handle a right button press was on, and where.
  std::string MenuID;
  Vec2 MenuPress;
  int HighlightType = HandleNone;
  int HighlightComponent = -1;
  // True only while ContinueDrag() sets the matrix, so that TransformModified() can tell the
  // manager's own change from others.
  bool InEdit = false;
  // Held weakly and paired with RenderTag, so the observer can be taken off again if the renderer
  // still exists.
  vtkWeakPointer<vtkRenderer> ObservedRenderer;
  unsigned long RenderTag = 0;
  vtkNew<vtkCallbackCommand> RenderCallback;

  vtkKSDLSliceNode* SliceNode() const
  {
    return vtkKSDLSliceNode::SafeDownCast(this->External->GetKSDLDisplayableNode());
  }
  bool Is2D() const { return this->SliceNode() != nullptr; }
  vtkRenderer* Renderer() const { return this->External->GetRenderer(); }

  double ViewHeight() const
  {
    vtkRenderer* renderer = this->Renderer();
    const int* size = renderer ? renderer->GetSize() : nullptr;
    // The height is a divisor in WorldPerPixel(), so a view without a renderer or without a size
    // yet counts as 300 pixels high.
    return size && size[1] > 0 ? static_cast<double>(size[1]) : 300.0;
  }

  Vec2 ViewportOrigin() const
  {
    // Mouse positions count from the window's corner, slice XY from the renderer's. The offset
    // matters when the renderer fills only part of the window.
    vtkRenderer* renderer = this->Renderer();
    const int* origin = renderer ? renderer->GetOrigin() : nullptr;
    return origin ? Vec2(origin[0], origin[1]) : Vec2(0.0, 0.0);
  }

  /// World to slice XY pixels (slice views).
  Vec3 WorldToXY(const Vec3& world) const
  {
    // Only for slice views: the slice node is used without a test, so callers check Is2D() first.
    vtkKSDLSliceNode* slice = this->SliceNode();
    vtkNew<vtkMatrix4x4> rasToXY;
    vtkMatrix4x4::Invert(slice->GetXYToRAS(), rasToXY);
    const double in[4] = { world[0], world[1], world[2], 1.0 };
    double out[4];
    rasToXY->MultiplyPoint(in, out);
    return Vec3(out[0], out[1], out[2]);
  }

  Vec2 WorldToDisplay(const Vec3& world) const
  {
    if (this->Is2D())
    {
      const Vec3 xy = this->WorldToXY(world);
      const Vec2 origin = this->ViewportOrigin();
      return Vec2(xy[0] + origin[0], xy[1] + origin[1]);
    }
    vtkRenderer* renderer = this->Renderer();
    // The conversion goes through the renderer's own stored world and display points, so the
    // result is copied out before another conversion overwrites it.
    renderer->SetWorldPoint(world[0], world[1], world[2], 1.0);
    renderer->WorldToDisplay();
    const double* display = renderer->GetDisplayPoint();
    return Vec2(display[0], display[1]);
  }

  /// The world position under a display position, on the plane through
  /// \a through facing the viewer (the slice plane in slice views).
  Vec3 DisplayToWorld(const Vec2& position, const Vec3& through) const
  {
    if (this->Is2D())
    {
      const Vec2 origin = this->ViewportOrigin();
      // Slice XY with z 0 lies on the slice plane, so the result does not depend on the point
      // passed in.
      const double in[4] = { position[0] - origin[0], position[1] - origin[1], 0.0, 1.0 };
      double out[4];
      this->SliceNode()->GetXYToRAS()->MultiplyPoint(in, out);
      return Vec3(out[0], out[1], out[2]);
    }
    vtkRenderer* renderer = this->Renderer();
    renderer->SetWorldPoint(through[0], through[1], through[2], 1.0);
    renderer->WorldToDisplay();
    // A pixel alone has no depth. The depth of the given point is borrowed, which places the
    // result on the plane through that point.
    const double depth = renderer->GetDisplayPoint()[2];
    renderer->SetDisplayPoint(position[0], position[1], depth);
    renderer->DisplayToWorld();
    const double* h = renderer->GetWorldPoint();
    const double w = h[3] != 0.0 ? h[3] : 1.0;
    return Vec3(h[0] / w, h[1] / w, h[2] / w);
  }

  /// Unit vector from the view towards the viewer.
  Vec3 TowardViewer() const
  {
    if (vtkKSDLSliceNode* slice = this->SliceNode())
    {
      vtkMatrix4x4* xyToRAS = slice->GetXYToRAS();
      Vec3 x(xyToRAS->GetElement(0, 0), xyToRAS->GetElement(1, 0), xyToRAS->GetElement(2, 0));
      Vec3 y(xyToRAS->GetElement(0, 1), xyToRAS->GetElement(1, 1), xyToRAS->GetElement(2, 1));
      // Columns 0 and 1 are the world directions of the slice's x and y, so their cross product is
      // normal to the slice. It is zero only for a degenerate matrix, where the world z axis is
      // used.
      Vec3 normal = x.Cross(y);
      return normal.Norm() > 0.0 ? normal.Normalized() : Vec3(0.0, 0.0, 1.0);
    }
    vtkRenderer* renderer = this->Renderer();
    vtkCamera* camera = renderer ? renderer->GetActiveCamera() : nullptr;
    if (!camera)
    {
      return Vec3(0.0, 0.0, 1.0);
    }
    const double* direction = camera->GetDirectionOfProjection();
    // The camera's direction of projection runs from the viewer into the scene, hence the signs.
    return Vec3(-direction[0], -direction[1], -direction[2]);
  }

  /// Millimetres per display pixel at \a world.
  double WorldPerPixel(const Vec3& world) const
  {
    if (vtkKSDLSliceNode* slice = this->SliceNode())
    {
      vtkMatrix4x4* xyToRAS = slice->GetXYToRAS();
      const double column[3] = { xyToRAS->GetElement(0, 0), xyToRAS->GetElement(1, 0), xyToRAS->GetElement(2, 0) };
      // The length of the x column is the step of one pixel: (0.5, 0, 0) means 0.5 mm. The lower
      // bound keeps handles from shrinking to no size at all.
      return std::max(1e-9, vtkMath::Norm(column));
    }
    vtkRenderer* renderer = this->Renderer();
    vtkCamera* camera = renderer ? renderer->GetActiveCamera() : nullptr;
    if (!camera)
    {
      return 1.0;
    }
    if (camera->GetParallelProjection())
    {
      // The parallel scale is half the height seen, in world units: 100 in a view 400 pixels high
      // gives 200 / 400 = 0.5 mm per pixel.
      return 2.0 * camera->GetParallelScale() / this->ViewHeight();
    }
    const double* position = camera->GetPosition();
    const double* direction = camera->GetDirectionOfProjection();
    const double offset[3] = { world[0] - position[0], world[1] - position[1], world[2] - position[2] };
    // Distance along the view direction, not to the camera itself. The bound keeps points beside
    // or behind the camera from giving zero or negative sizes.
    const double depth = std::max(1e-6, vtkMath::Dot(offset, direction));
    // The height seen at this depth, divided by the pixels. Depth 500, view angle 30 degrees and
    // 400 pixels give 2 * 500 * 0.268 / 400, about 0.67 mm.
    return 2.0 * depth * std::tan(vtkMath::RadiansFromDegrees(camera->GetViewAngle()) / 2.0) / this->ViewHeight();
  }

  /// Whether the editor of \a display is shown in this view.
  bool Shows(vtkKSDLTransformNode* transform, vtkKSDLTransformDisplayNode* display) const
  {
    vtkKSDLNode* view = this->External->GetKSDLDisplayableNode();
    if (!transform || !display || !display->GetID() || !view || !view->GetID() || !display->GetEditorVisibility() ||
        !display->IsDisplayableInView(view->GetID()))
    {
      return false;
    }
    // Slice and 3D views have separate switches, on top of the common one tested above.
    if (this->Is2D() ? !display->GetEditorSliceIntersectionVisibility() : !display->GetEditorVisibility3D())
    {
      return false;
    }
    // The handles need a single matrix to the world, so a transform that is not linear all the way
    // up gets no editor.
    return transform->IsTransformToWorldLinear();
  }

  /// The handles of \a editor for the current view, in world coordinates.
  void BuildHandles(Editor& editor) const
  {
    // Cleared before the tests, so an editor that may not show now ends up without handles, and is
    // then neither drawn nor picked.
    editor.Handles.clear();
    vtkKSDLTransformNode* transform = editor.Transform;
    vtkKSDLTransformDisplayNode* display = editor.Display;
    vtkNew<vtkMatrix4x4> toWorld;
    if (!this->Renderer() || !this->Shows(transform, display) || !transform->GetMatrixTransformToWorld(toWorld))
    {
      return;
    }
    double center[4] = { 0.0, 0.0, 0.0, 1.0 };
    transform->GetCenterOfTransformation(center);
    double origin[4];
    // The centre goes through the matrix to the world; all handles are placed around the result,
    // and turning and scaling leave that point where it is.
    toWorld->MultiplyPoint(center, origin);
    editor.Origin = Vec3(origin[0], origin[1], origin[2]);
    Vec3 axes[3];
    OrthonormalAxes(toWorld, axes);
    for (int a = 0; a < 3; ++a)
    {
      editor.Axes[a] = axes[a];
    }
    // The size is set in pixels and then turned into mm, so handles look equally large at any
    // zoom. With 10 percent and a height of 400 this is 80 pixels, at 0.5 mm per pixel 40 mm; with
    // 2 percent it would be 16 and is raised to 24.
    const double pixels = std::max(24.0, 2.0 * display->GetInteractionSizePercent() * 0.01 * this->ViewHeight());
    const double length = pixels * this->WorldPerPixel(editor.Origin);
    editor.Length = length;
    const Vec3 toward = this->TowardViewer();
    const bool in2D = this->Is2D();
    // Rows 0 to 2 colour the axes, row 3 the handles of the view plane; the row is the handle's
    // component.
    const double colors[4][3] = { { 1.0, 0.2, 0.2 }, { 0.2, 1.0, 0.2 }, { 0.3, 0.5, 1.0 }, { 0.9, 0.9, 0.9 } };
    // In a slice view an axis within about 18 degrees of the normal would shrink to almost a dot,
    // so its arrow and scale grip are left out. In 3D views nothing is left out.
    auto seenSideways = [&](const Vec3& axis) { return !in2D || std::abs(axis.Dot(toward)) < 0.95; };
    // In a slice view a ring whose axis is within about 17 degrees of the slice plane is seen
    // nearly edge-on and is left out.
    auto seenFacing = [&](const Vec3& axis) { return !in2D || std::abs(axis.Dot(toward)) > 0.3; };

    const bool translation =
      in2D ? display->GetEditorTranslationSliceEnabled() : display->GetEditorTranslationEnabled();
    const bool rotation = in2D ? display->GetEditorRotationSliceEnabled() : display->GetEditorRotationEnabled();
    const bool scaling = in2D ? display->GetEditorScalingSliceEnabled() : display->GetEditorScalingEnabled();
    bool translationComponents[4], rotationComponents[4], scaleComponents[4];
    if (in2D)
    {
      display->GetTranslationHandleComponentVisibilitySlice(translationComponents);
      display->GetRotationHandleComponentVisibilitySlice(rotationComponents);
      display->GetScaleHandleComponentVisibilitySlice(scaleComponents);
    }
    else
    {
      display->GetTranslationHandleComponentVisibility3D(translationComponents);
      display->GetRotationHandleComponentVisibility3D(rotationComponents);
      display->GetScaleHandleComponentVisibility3D(scaleComponents);
    }
    if (translation)
    {
      for (int a = 0; a < 3; ++a)
      {
        if (!translationComponents[a] || !seenSideways(axes[a]))
        {
          continue;
        }
        Handle handle;
        handle.Type = HandleTranslation;
        handle.Component = a;
        handle.Axis = axes[a];
        handle.Grip = add(editor.Origin, scaled(axes[a], length));
        handle.Line = { editor.Origin, handle.Grip };
        std::copy(colors[a], colors[a] + 3, handle.Color);
        editor.Handles.push_back(handle);
      }
      if (translationComponents[3])
      {
        Handle handle;
        handle.Type = HandleTranslation;
        // Free movement in the view plane: a grip at the centre without a line. DragChange()
        // treats this component apart and does not use its axis.
        handle.Component = 3;
        handle.Axis = toward;
        handle.Grip = editor.Origin;
        std::copy(colors[3], colors[3] + 3, handle.Color);
        editor.Handles.push_back(handle);
      }
    }
    if (rotation)
    {
      for (int a = 0; a < 4; ++a)
      {
        if (!rotationComponents[a])
        {
          continue;
        }
        // Rings about the axes, and a wider one about the view direction.
        Vec3 axis, u, v;
        // The distances from the centre differ so that handles stay apart: axis rings at 0.75,
        // arrow tips at 1, the view ring at 1.15 and scale grips at 1.3 times the length.
        double radius = 0.75 * length;
        if (a < 3)
        {
          axis = axes[a];
          u = axes[(a + 1) % 3];
          v = axes[(a + 2) % 3];
        }
        else
        {
          axis = toward;
          // Any direction not parallel to the view direction will do to span the ring's plane.
          // World x serves unless the view runs nearly along it, where the cross product would
          // come close to zero.
          Vec3 helper = std::abs(toward[0]) < 0.9 ? Vec3(1.0, 0.0, 0.0) : Vec3(0.0, 1.0, 0.0);
          u = toward.Cross(helper).Normalized();
          v = toward.Cross(u).Normalized();
          radius = 1.15 * length;
        }
        // The view ring faces the viewer by construction, so only the axis rings are tested.
        if (a < 3 && !seenFacing(axis))
        {
          continue;
        }
        Handle handle;
        handle.Type = HandleRotation;
        handle.Component = a;
        handle.Axis = axis;
        handle.Closed = true;
        for (int k = 0; k < RingSegments; ++k)
        {
          const double t = 2.0 * vtkMath::Pi() * k / RingSegments;
          handle.Line.push_back(
            add(editor.Origin, add(scaled(u, radius * std::cos(t)), scaled(v, radius * std::sin(t)))));
        }
        // At 45 degrees the grip lies midway between the two other axes, clear of their arrows and
        // of the points where the rings cross.
        const double t = vtkMath::Pi() / 4.0;
        handle.Grip = add(editor.Origin, add(scaled(u, radius * std::cos(t)), scaled(v, radius * std::sin(t))));
        std::copy(colors[a], colors[a] + 3, handle.Color);
        editor.Handles.push_back(handle);
      }
    }
    if (scaling)
    {
      for (int a = 0; a < 3; ++a)
      {
        if (!scaleComponents[a] || !seenSideways(axes[a]))
        {
          continue;
        }
        Handle handle;
        handle.Type = HandleScale;
        handle.Component = a;
        handle.Axis = axes[a];
        // Only a grip, beyond the arrow tip on the same axis, so it has no line to be picked by.
        handle.Grip = add(editor.Origin, scaled(axes[a], 1.3 * length));
        std::copy(colors[a], colors[a] + 3, handle.Color);
        editor.Handles.push_back(handle);
      }
    }
  }

  /// Fills what \a editor draws from its handles.
  void UpdateDrawing(const std::string& id, Editor& editor) const
  {
    this->BuildHandles(editor);
    const bool in2D = this->Is2D();
    vtkNew<vtkPoints> points;
    vtkNew<vtkCellArray> lines;
    vtkNew<vtkCellArray> verts;
    vtkNew<vtkUnsignedCharArray> colors;
    colors->SetNumberOfComponents(3);
    colors->SetName("Colors");
    // The 2D actor takes pixels relative to the renderer, the 3D actor world coordinates. Each
    // call adds exactly one point, and one colour has to be added for it.
    auto place = [&](const Vec3& world) {
      if (in2D)
      {
        const Vec3 xy = this->WorldToXY(world);
        return points->InsertNextPoint(xy[0], xy[1], 0.0);
      }
      return points->InsertNextPoint(world[0], world[1], world[2]);
    };
    for (const Handle& handle : editor.Handles)
    {
      const bool highlighted =
        id == this->HighlightID && handle.Type == this->HighlightType && handle.Component == this->HighlightComponent;
      const double yellow[3] = { 1.0, 1.0, 0.0 };
      const double* color = highlighted ? yellow : handle.Color;
      // Colours of 0..1 become bytes, cut and not rounded: 0.9 gives 229.
      const unsigned char rgb[3] = { static_cast<unsigned char>(255.0 * color[0]),
        static_cast<unsigned char>(255.0 * color[1]), static_cast<unsigned char>(255.0 * color[2]) };
      if (handle.Line.size() >= 2)
      {
        std::vector<vtkIdType> ids;
        for (const Vec3& p : handle.Line)
        {
          ids.push_back(place(p));
          colors->InsertNextTypedTuple(rgb);
        }
        if (handle.Closed)
        {
          // The loop is closed by repeating the point's ID, not the point, so points and colours
          // still match in number.
          ids.push_back(ids.front());
        }
        lines->InsertNextCell(static_cast<vtkIdType>(ids.size()), ids.data());
      }
      // The grip gets a point of its own even at an arrow's tip, since it is drawn as a vertex
      // cell.
      const vtkIdType grip = place(handle.Grip);
      colors->InsertNextTypedTuple(rgb);
      verts->InsertNextCell(1, &grip);
    }
    // The same object is refilled, not replaced, because the mapper was connected to it when the
    // editor was made.
    editor.Drawn->Initialize();
    editor.Drawn->SetPoints(points);
    editor.Drawn->SetLines(lines);
    editor.Drawn->SetVerts(verts);
    editor.Drawn->GetPointData()->SetScalars(colors);
    // BuildHandles() gives no handles when the editor may not show, and that hides the actor here.
    const bool visible = !editor.Handles.empty();
    if (editor.Actor3D)
    {
      editor.Actor3D->SetVisibility(visible);
    }
    if (editor.Actor2D)
    {
      editor.Actor2D->SetVisibility(visible);
    }
  }

  void UpdateAllDrawings()
  {
    for (auto& entry : this->Editors)
    {
      this->UpdateDrawing(entry.first, entry.second);
    }
  }

  /// The handle nearest to \a position within picking distance.
  bool FindHandle(const Vec2& position, std::string& id, Handle& found, double& distance2)
  {
    // With nothing in reach this stays at the largest value, which also means no handle can win by
    // a score that was never lowered.
    distance2 = std::numeric_limits<double>::max();
    bool any = false;
    for (auto& entry : this->Editors)
    {
      // Built again because the camera or slice may have moved since the last render.
      this->BuildHandles(entry.second);
      for (const Handle& handle : entry.second.Handles)
      {
        const Vec2 grip = this->WorldToDisplay(handle.Grip);
        // Any grip within reach comes before any line.
        double best = std::pow(grip[0] - position[0], 2) + std::pow(grip[1] - position[1], 2);
        if (best > GripTolerance * GripTolerance)
        {
          best = std::numeric_limits<double>::max();
        }
        const size_t n = handle.Line.size();
        // An open line of n points has n - 1 segments, a closed one n: an arrow gives 1, a ring 48
        // with the last from point 47 back to 0. Handles without a line skip the loop.
        for (size_t k = 0; n >= 2 && k + (handle.Closed ? 0 : 1) < n; ++k)
        {
          const double d2 = segmentDistance2(position, this->WorldToDisplay(handle.Line[k]),
            this->WorldToDisplay(handle.Line[(k + 1) % n]));
          if (d2 <= LineTolerance * LineTolerance)
          {
            // Lines score from 100 upwards and grips up to 100. A grip 9 pixels away scores 81 and
            // beats a line right under the mouse with 100. So the value handed back is a rank and
            // not a pure distance.
            best = std::min(best, GripTolerance * GripTolerance + d2);
          }
        }
        // With equal scores the handle found first stays.
        if (best < distance2)
        {
          distance2 = best;
          id = entry.first;
          found = handle;
          any = true;
        }
      }
    }
    return any;
  }

  void SetHighlight(const std::string& id, int type, int component)
  {
    // Called on every mouse move while hovering; leaving early avoids a render when nothing
    // changes. The colours themselves change when the next render rebuilds the drawings.
    if (id == this->HighlightID && type == this->HighlightType && component == this->HighlightComponent)
    {
      return;
    }
    this->HighlightID = id;
    this->HighlightType = type;
    this->HighlightComponent = component;
    this->External->RequestRender();
  }

  Vec2 EventPosition() const
  {
    int position[2];
    this->External->GetInteractorEventPosition(position);
    return Vec2(position[0], position[1]);
  }

  void StartDrag(const std::string& id, const Handle& handle, const Vec2& position)
  {
    auto it = this->Editors.find(id);
    // Without an editor or its transform no drag begins, and ProcessInteractionEvent() reports
    // that through Active.
    if (it == this->Editors.end() || !it->second.Transform)
    {
      return;
    }
    vtkKSDLTransformNode* transform = it->second.Transform;
    Drag& drag = this->Dragging;
    drag.Active = true;
    drag.DisplayNodeID = id;
    drag.Grabbed = handle;
    drag.Start = position;
    drag.Origin = it->second.Origin;
    drag.Length = it->second.Length;
    transform->GetMatrixTransformToParent(drag.StartToParent);
    // Stays the identity for a transform without a parent, where the parent's space is the world.
    drag.ParentToWorld->Identity();
    if (vtkKSDLTransformNode* parent = transform->GetParentTransformNode())
    {
      parent->GetMatrixTransformToWorld(drag.ParentToWorld);
    }
    // Both parent matrices are taken once at the press and used for the whole drag.
    vtkMatrix4x4::Invert(drag.ParentToWorld, drag.WorldToParent);
  }

  /// The ray of the mouse at \a position: through the pixel along the view
  /// direction (unit \a direction).
  bool MouseRay(const Vec2& position, const Vec3& origin, Vec3& start, Vec3& direction) const
  {
    if (this->Is2D())
    {
      // The ray starts on the slice plane itself and runs along its normal.
      start = this->DisplayToWorld(position, origin);
      direction = this->TowardViewer();
      return true;
    }
    vtkRenderer* renderer = this->Renderer();
    double points[2][4];
    for (int k = 0; k < 2; ++k)
    {
      // Display depth 0 is the near clipping plane and 1 the far one; the two points on them give
      // the ray, in perspective views too.
      renderer->SetDisplayPoint(position[0], position[1], k == 0 ? 0.0 : 1.0);
      renderer->DisplayToWorld();
      renderer->GetWorldPoint(points[k]);
      const double w = points[k][3] != 0.0 ? points[k][3] : 1.0;
      for (int i = 0; i < 3; ++i)
      {
        points[k][i] /= w;
      }
    }
    start = Vec3(points[0][0], points[0][1], points[0][2]);
    direction = Vec3(points[1][0] - points[0][0], points[1][1] - points[0][1], points[1][2] - points[0][2]);
    if (direction.Norm() < 1e-12)
    {
      return false;
    }
    direction.Normalize();
    return true;
  }

  /// Where the mouse ray at \a position meets the plane through \a origin
  /// normal to \a normal; false when it runs almost along the plane.
  bool RayOnPlane(const Vec2& position, const Vec3& origin, const Vec3& normal, Vec3& hit) const
  {
    Vec3 start, direction;
    if (!this->MouseRay(position, origin, start, direction))
    {
      return false;
    }
    // Cosine of the angle between ray and normal. Below 0.1, more than about 84 degrees apart, a
    // small mouse move would throw the hit far away.
    const double facing = direction.Dot(normal);
    if (std::abs(facing) < 0.1)
    {
      return false;
    }
    // Distance along the ray to the plane. From (0,0,100) looking along (0,0,-1) at the plane z =
    // 0: facing is -1, t = -100 / -1 = 100 and the hit is (0,0,0).
    const double t = add(origin, scaled(start, -1.0)).Dot(normal) / facing;
    hit = add(start, scaled(direction, t));
    return true;
  }

  /// The place along the line through \a origin along the unit \a axis
  /// nearest to the mouse ray at \a position (mm from the origin); false
  /// when the axis runs almost along the ray.
  bool AlongAxis(const Vec2& position, const Vec3& origin, const Vec3& axis, double& along) const
  {
    Vec3 start, direction;
    if (!this->MouseRay(position, origin, start, direction))
    {
      return false;
    }
    const double b = axis.Dot(direction);
    // The squared sine of the angle between axis and ray, zero when parallel. The limit is a
    // little over half a degree.
    const double denominator = 1.0 - b * b;
    if (denominator < 1e-4)
    {
      return false;
    }
    const Vec3 w = add(origin, scaled(start, -1.0));
    // Closest points of two lines, both directions being unit vectors. Axis x through 0 and a ray
    // down from (30,5,100): b is 0, w is (-30,-5,-100), so along is 30; the 5 mm beside the axis
    // do not count.
    along = (b * direction.Dot(w) - axis.Dot(w)) / denominator;
    return true;
  }

  /// The change in world coordinates the drag from its start to
  /// \a position asks for.
  bool DragChange(const Vec2& position, vtkTransform* change) const
  {
    const Drag& drag = this->Dragging;
    const Handle& handle = drag.Grabbed;
    const Vec3& origin = drag.Origin;
    change->Identity();
    // Steps then apply in the order they are written, which the moves to the origin and back below
    // rely on.
    change->PostMultiply();
    const Vec2 center = this->WorldToDisplay(origin);
    if (handle.Type == HandleTranslation && handle.Component == 3)
    {
      // Both positions are taken at the depth of the centre, so the centre keeps its offset to the
      // mouse.
      const Vec3 from = this->DisplayToWorld(drag.Start, origin);
      const Vec3 to = this->DisplayToWorld(position, origin);
      change->Translate(to[0] - from[0], to[1] - from[1], to[2] - from[2]);
      return true;
    }
    if (handle.Type == HandleTranslation)
    {
      // The point of the axis under the mouse moves with it.
      double from = 0.0, to = 0.0;
      // When no place on the axis can be found the drag pauses: false leaves the transform as the
      // last move set it.
      if (!this->AlongAxis(drag.Start, origin, handle.Axis, from) ||
          !this->AlongAxis(position, origin, handle.Axis, to))
      {
        return false;
      }
      // Only the difference counts, so the handle does not jump to the mouse when it is grabbed
      // off its grip.
      const double t = to - from;
      change->Translate(handle.Axis[0] * t, handle.Axis[1] * t, handle.Axis[2] * t);
      return true;
    }
    if (handle.Type == HandleScale)
    {
      // The point of the axis under the mouse keeps its place relative to
      // the centre: the scale along the axis is the ratio of the distances.
      double from = 0.0, to = 0.0;
      // A press almost at the centre is refused too, since it would be the divisor of the ratio.
      if (!this->AlongAxis(drag.Start, origin, handle.Axis, from) ||
          !this->AlongAxis(position, origin, handle.Axis, to) || std::abs(from) < 1e-6 * drag.Length)
      {
        return false;
      }
      // Pressed at 52 mm and now at 78 mm gives 1.5. At the centre or beyond it the ratio is zero
      // or negative and is held at 0.01, so the matrix neither collapses nor mirrors.
      const double factor = std::max(0.01, std::min(100.0, to / from));
      // Scaling along the axis through the origin: I + (factor - 1) a a^T.
      vtkNew<vtkMatrix4x4> scale;
      for (int r = 0; r < 3; ++r)
      {
        for (int c = 0; c < 3; ++c)
        {
          // Directions across the axis keep their length. For axis x and factor 1.5 this is the
          // diagonal 1.5, 1, 1.
          scale->SetElement(r, c, (r == c ? 1.0 : 0.0) + (factor - 1.0) * handle.Axis[r] * handle.Axis[c]);
        }
      }
      // The centre is moved to 0, scaled about and moved back; without this the transform would
      // also drift away from its centre.
      change->Translate(-origin[0], -origin[1], -origin[2]);
      change->Concatenate(scale);
      change->Translate(origin[0], origin[1], origin[2]);
      return true;
    }
    if (handle.Type == HandleRotation)
    {
      // The turn about the axis from where the mouse ray met the ring's
      // plane at the press to where it meets it now; for a ring seen
      // almost edge-on, the turn of the mouse about the centre on the display.
      double angle = 0.0;
      Vec3 from, to;
      if (this->RayOnPlane(drag.Start, origin, handle.Axis, from) &&
          this->RayOnPlane(position, origin, handle.Axis, to))
      {
        from = add(from, scaled(origin, -1.0));
        to = add(to, scaled(origin, -1.0));
        // At the centre itself there is no direction to measure a turn from.
        if (from.Norm() < 1e-9 || to.Norm() < 1e-9)
        {
          return false;
        }
        // The signed angle about the axis by the right-hand rule. For axis z, from (10,0,0) to
        // (0,10,0): the cross product gives 100, the dot product 0, so 90 degrees. Past half a
        // turn the sign flips, which is the same orientation.
        angle = std::atan2(handle.Axis.Dot(from.Cross(to)), from.Dot(to));
      }
      else
      {
        const Vec2 a(drag.Start[0] - center[0], drag.Start[1] - center[1]);
        const Vec2 b(position[0] - center[0], position[1] - center[1]);
        // Within a pixel of the centre the direction of the mouse means nothing, so the turn
        // waits.
        if (a.Dot(a) < 1.0 || b.Dot(b) < 1.0)
        {
          return false;
        }
        // Counter-clockwise on the display is a positive turn about an axis
        // pointing at the viewer.
        angle = std::atan2(a[0] * b[1] - a[1] * b[0], a.Dot(b));
        // For an axis pointing away from the viewer the same mouse movement is the opposite turn.
        if (handle.Axis.Dot(this->TowardViewer()) < 0.0)
        {
          angle = -angle;
        }
      }
      change->Translate(-origin[0], -origin[1], -origin[2]);
      // RotateWXYZ() takes degrees, while atan2 gave radians.
      change->RotateWXYZ(vtkMath::DegreesFromRadians(angle), handle.Axis[0], handle.Axis[1], handle.Axis[2]);
      change->Translate(origin[0], origin[1], origin[2]);
      return true;
    }
    return false;
  }

  void ContinueDrag(const Vec2& position)
  {
    Drag& drag = this->Dragging;
    auto it = this->Editors.find(drag.DisplayNodeID);
    // Looked up on every move, since an update or a removed node can take the editor away in
    // mid-drag; the drag then ends.
    if (it == this->Editors.end() || !it->second.Transform)
    {
      drag.Active = false;
      return;
    }
    vtkNew<vtkTransform> change;
    if (!this->DragChange(position, change))
    {
      return;
    }
    // To parent = worldToParent * change * parentToWorld * start.
    vtkNew<vtkMatrix4x4> matrix;
    // Built from the right: start to world, then the change in the world, then back to the parent.
    // The result replaces the transform's matrix and is not added to the current one.
    vtkMatrix4x4::Multiply4x4(drag.ParentToWorld, drag.StartToParent, matrix);
    vtkMatrix4x4::Multiply4x4(change->GetMatrix(), matrix, matrix);
    vtkMatrix4x4::Multiply4x4(drag.WorldToParent, matrix, matrix);
    // The modified event comes while the matrix is being set, so the flag needs to be up only
    // around this call.
    this->InEdit = true;
    it->second.Transform->SetMatrixTransformToParent(matrix);
    this->InEdit = false;
  }
};

//----------------------------------------------------------------------------
vtkKSDLLinearTransformsDisplayableManager::vtkKSDLLinearTransformsDisplayableManager()
  : Internal(new vtkInternal(this))
{
  // The callback has no captures and gets the vtkInternal as a raw pointer, so the observer must
  // be gone before that object is deleted, as the destructor sees to.
  this->Internal->RenderCallback->SetClientData(this->Internal);
  this->Internal->RenderCallback->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) {
    // Sizes follow the camera and the view: the handles are laid out anew
    // before every render.
    static_cast<vtkInternal*>(clientData)->UpdateAllDrawings();
  });
}

//----------------------------------------------------------------------------
vtkKSDLLinearTransformsDisplayableManager::~vtkKSDLLinearTransformsDisplayableManager()
{
  // The weak pointer is null if the renderer went first, and its observers went with it.
  if (this->Internal->ObservedRenderer && this->Internal->RenderTag)
  {
    this->Internal->ObservedRenderer->RemoveObserver(this->Internal->RenderTag);
  }
  delete this->Internal;
}

//----------------------------------------------------------------------------
void vtkKSDLLinearTransformsDisplayableManager::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Editors: " << this->Internal->Editors.size() << "\n";
  os << indent << "Dragging: " << (this->Internal->Dragging.Active ? "yes" : "no") << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLLinearTransformsDisplayableManager::Create()
{
  vtkRenderer* renderer = this->GetRenderer();
  // A second call with the same renderer adds no second observer; with a new one the old observer
  // is taken off first.
  if (renderer && renderer != this->Internal->ObservedRenderer)
  {
    if (this->Internal->ObservedRenderer && this->Internal->RenderTag)
    {
      this->Internal->ObservedRenderer->RemoveObserver(this->Internal->RenderTag);
    }
    this->Internal->ObservedRenderer = renderer;
    this->Internal->RenderTag = renderer->AddObserver(vtkCommand::StartEvent, this->Internal->RenderCallback);
  }
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLLinearTransformsDisplayableManager::OnKSDLSceneEndClose()
{
  // Ended first, because the superclass updates at once and the transform being dragged may have
  // left the scene.
  this->Internal->Dragging.Active = false;
  this->Superclass::OnKSDLSceneEndClose();
}

//----------------------------------------------------------------------------
void vtkKSDLLinearTransformsDisplayableManager::OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller)
{
  // The slice moved or the view changed: the handles follow at the next render.
  (void)caller;
  this->RequestRender();
}

//----------------------------------------------------------------------------
void vtkKSDLLinearTransformsDisplayableManager::TransformModified()
{
  if (this->Internal->InEdit)
  {
    // A drag changes no editor's existence, so a render, which lays the handles out again, is
    // enough.
    this->RequestRender();
    return;
  }
  this->Superclass::TransformModified();
}

//----------------------------------------------------------------------------
void vtkKSDLLinearTransformsDisplayableManager::UpdateFromKSDL()
{
  // Unlike the superclass, which draws all anew, this compares what is shown with what should be,
  // so an editor in use outlives an update.
  vtkInternal* d = this->Internal;
  this->SetUpdateFromKSDLRequested(false);
  if (this->UpdatingFromKSDL)
  {
    return;
  }
  this->UpdatingFromKSDL = true;
  vtkRenderer* renderer = this->GetRenderer();

  // The display nodes whose editor this view shows.
  std::map<std::string, std::pair<vtkKSDLTransformNode*, vtkKSDLTransformDisplayNode*>> wanted;
  // Empty without a renderer, a view node or a scene. Then all editors go, and the code below that
  // adds props is not reached without a renderer.
  for (const auto& entry : this->ObserveTransformDisplayNodes())
  {
    if (d->Shows(entry.first, entry.second))
    {
      wanted[entry.second->GetID()] = entry;
    }
  }

  // Editors no longer wanted go; the others stay (a drag goes on).
  for (auto it = d->Editors.begin(); it != d->Editors.end();)
  {
    auto found = wanted.find(it->first);
    // The ID alone is not enough: after a scene is loaded again it may belong to other nodes, and
    // such an editor is made anew.
    if (found != wanted.end() && found->second.first == it->second.Transform &&
        found->second.second == it->second.Display)
    {
      ++it;
      continue;
    }
    if (renderer)
    {
      if (it->second.Actor3D)
      {
        renderer->RemoveViewProp(it->second.Actor3D);
      }
      if (it->second.Actor2D)
      {
        renderer->RemoveViewProp(it->second.Actor2D);
      }
    }
    if (d->Dragging.DisplayNodeID == it->first)
    {
      // A drag does not outlive its editor.
      d->Dragging.Active = false;
    }
    // Erasing gives the next entry, so the loop does not step on here.
    it = d->Editors.erase(it);
  }
  for (const auto& entry : wanted)
  {
    if (d->Editors.count(entry.first))
    {
      continue;
    }
    vtkInternal::Editor editor;
    editor.Transform = entry.second.first;
    editor.Display = entry.second.second;
    editor.Drawn = vtkSmartPointer<vtkPolyData>::New();
    if (d->Is2D())
    {
      vtkNew<vtkPolyDataMapper2D> mapper;
      mapper->SetInputData(editor.Drawn);
      mapper->ScalarVisibilityOn();
      // The stored bytes are taken as colours as they are, without a lookup table.
      mapper->SetColorModeToDirectScalars();
      editor.Actor2D = vtkSmartPointer<vtkActor2D>::New();
      editor.Actor2D->SetMapper(mapper);
      editor.Actor2D->GetProperty()->SetLineWidth(2.0f);
      editor.Actor2D->GetProperty()->SetPointSize(9.0f);
      // VTK's own picking passes the handles by; FindHandle() does the picking.
      editor.Actor2D->PickableOff();
      renderer->AddViewProp(editor.Actor2D);
    }
    else
    {
      vtkNew<vtkPolyDataMapper> mapper;
      mapper->SetInputData(editor.Drawn);
      mapper->ScalarVisibilityOn();
      mapper->SetColorModeToDirectScalars();
      editor.Actor3D = vtkSmartPointer<vtkActor>::New();
      editor.Actor3D->SetMapper(mapper);
      editor.Actor3D->GetProperty()->SetLineWidth(3.0f);
      editor.Actor3D->GetProperty()->SetPointSize(11.0f);
      editor.Actor3D->GetProperty()->SetRenderPointsAsSpheres(true);
      // Without lighting the handles keep their plain colours from every side.
      editor.Actor3D->GetProperty()->SetLighting(false);
      editor.Actor3D->PickableOff();
      renderer->AddViewProp(editor.Actor3D);
    }
    // The copy shares polygonal data and actors with the local editor through smart pointers, so
    // the mapper stays connected.
    d->Editors[entry.first] = editor;
  }
  d->UpdateAllDrawings();
  this->UpdatingFromKSDL = false;
  this->RequestRender();
}

//----------------------------------------------------------------------------
bool vtkKSDLLinearTransformsDisplayableManager::CanProcessInteractionEvent(unsigned long eventId,
  double& closestDistance2)
{
  vtkInternal* d = this->Internal;
  closestDistance2 = std::numeric_limits<double>::max();
  // Editors of nodes changed since the last render have to exist before the mouse is tested
  // against them.
  this->FlushUpdateFromKSDLBeforeRender();
  if (d->Dragging.Active)
  {
    if (eventId == vtkCommand::MouseMoveEvent || eventId == vtkCommand::LeftButtonReleaseEvent)
    {
      // During a drag, moves and the release are claimed at distance 0 wherever the mouse is, so
      // the drag goes on when it leaves the handle. Other events are turned down.
      closestDistance2 = 0.0;
      return true;
    }
    return false;
  }
  if (d->Editors.empty())
  {
    return false;
  }
  std::string id;
  Handle handle;
  double distance2 = 0.0;
  switch (eventId)
  {
    case vtkCommand::MouseMoveEvent:
      // Hovering highlights; the event stays with the view.
      if (d->FindHandle(d->EventPosition(), id, handle, distance2))
      {
        d->SetHighlight(id, handle.Type, handle.Component);
      }
      else
      {
        d->SetHighlight(std::string(), HandleNone, -1);
      }
      return false;
    case vtkCommand::LeftButtonPressEvent:
      if (!d->FindHandle(d->EventPosition(), id, handle, distance2))
      {
        return false;
      }
      // This is the rank from FindHandle(), at most 136, not a plain distance.
      closestDistance2 = distance2;
      return true;
    case vtkCommand::RightButtonPressEvent:
      if (!d->FindHandle(d->EventPosition(), id, handle, distance2))
      {
        return false;
      }
      closestDistance2 = distance2;
      return true;
    case vtkCommand::RightButtonReleaseEvent:
      // The release is claimed only if the press was on a handle, wherever the mouse is by then.
      if (d->MenuID.empty())
      {
        return false;
      }
      closestDistance2 = 0.0;
      return true;
    // With the mouse out of the view no move would come to take the highlight off.
    case vtkCommand::LeaveEvent: d->SetHighlight(std::string(), HandleNone, -1); return false;
    default: return false;
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLLinearTransformsDisplayableManager::ProcessInteractionEvent(unsigned long eventId)
{
  vtkInternal* d = this->Internal;
  const Vec2 position = d->EventPosition();
  if (d->Dragging.Active)
  {
    if (eventId == vtkCommand::MouseMoveEvent)
    {
      d->ContinueDrag(position);
      this->RequestRender();
      return true;
    }
    if (eventId == vtkCommand::LeftButtonReleaseEvent)
    {
      // The release position is applied before the drag ends, since it may differ from that of the
      // last move.
      d->ContinueDrag(position);
      d->Dragging.Active = false;
      this->RequestRender();
      return true;
    }
    return false;
  }
  std::string id;
  Handle handle;
  double distance2 = 0.0;
  if (eventId == vtkCommand::RightButtonPressEvent)
  {
    // Tested again, because CanProcessInteractionEvent() does not keep the handle it found.
    if (!d->FindHandle(position, id, handle, distance2))
    {
      return false;
    }
    d->MenuID = id;
    d->MenuPress = position;
    return true;
  }
  if (eventId == vtkCommand::RightButtonReleaseEvent)
  {
    // A click (not a drag) on a handle opens the transform's menu of the view.
    const std::string menu = d->MenuID;
    // Cleared before anything else, so one press brings at most one menu, whatever happens below.
    d->MenuID.clear();
    auto it = d->Editors.find(menu);
    // Up to 3 pixels in each direction still count as a click: pressed at (100,100), a release at
    // (103,98) opens the menu and one at (104,100) does not.
    if (menu.empty() || it == d->Editors.end() || !it->second.Display ||
        std::abs(position[0] - d->MenuPress[0]) > 3.0 || std::abs(position[1] - d->MenuPress[1]) > 3.0)
    {
      // True when the press was taken here, so that its release is not left to others even if no
      // menu opens.
      return !menu.empty();
    }
    vtkNew<vtkKSDLInteractionEventData> eventData;
    eventData->SetViewNode(vtkKSDLAbstractViewNode::SafeDownCast(this->GetKSDLDisplayableNode()));
    const int pixel[2] = { static_cast<int>(position[0]), static_cast<int>(position[1]) };
    eventData->SetDisplayPosition(pixel);
    // The position has no depth of its own, so the one of the editor's centre is used.
    const Vec3 world = d->DisplayToWorld(position, it->second.Origin);
    double worldPosition[3] = { world[0], world[1], world[2] };
    eventData->SetWorldPosition(worldPosition);
    it->second.Display->InvokeEvent(vtkKSDLDisplayNode::MenuEvent, eventData);
    return true;
  }
  if (eventId != vtkCommand::LeftButtonPressEvent)
  {
    return false;
  }
  if (!d->FindHandle(position, id, handle, distance2))
  {
    return false;
  }
  // Set here too, for a press without a mouse move before it. Moves during a drag do not look for
  // handles, so the highlight stays on the one grabbed.
  d->SetHighlight(id, handle.Type, handle.Component);
  d->StartDrag(id, handle, position);
  return d->Dragging.Active;
}

//----------------------------------------------------------------------------
int vtkKSDLLinearTransformsDisplayableManager::GetNumberOfEditors()
{
  this->FlushUpdateFromKSDLBeforeRender();
  return static_cast<int>(this->Internal->Editors.size());
}

//----------------------------------------------------------------------------
bool vtkKSDLLinearTransformsDisplayableManager::GetHandleDisplayPosition(const char* displayNodeID, int type,
  int component, double position[2])
{
  this->FlushUpdateFromKSDLBeforeRender();
  vtkInternal* d = this->Internal;
  auto it = d->Editors.find(displayNodeID ? displayNodeID : "");
  if (it == d->Editors.end() || !position)
  {
    return false;
  }
  // Laid out for the current camera or slice, so the position is right even before the next
  // render.
  d->BuildHandles(it->second);
  for (const Handle& handle : it->second.Handles)
  {
    if (handle.Type == type && handle.Component == component)
    {
      const Vec2 display = d->WorldToDisplay(handle.Grip);
      position[0] = display[0];
      position[1] = display[1];
      return true;
    }
  }
  // Also the answer for a handle left out in this view, such as an arrow pointing at the viewer in
  // a slice view.
  return false;
}

//----------------------------------------------------------------------------
vtkPolyData* vtkKSDLLinearTransformsDisplayableManager::GetHandlePolyData(const char* displayNodeID)
{
  this->FlushUpdateFromKSDLBeforeRender();
  vtkInternal* d = this->Internal;
  auto it = d->Editors.find(displayNodeID ? displayNodeID : "");
  if (it == d->Editors.end())
  {
    return nullptr;
  }
  // Refilled first, so the data match the present camera and highlight. It belongs to the editor
  // and is refilled again at every render.
  d->UpdateDrawing(it->first, it->second);
  return it->second.Drawn;
}

//----------------------------------------------------------------------------
int vtkKSDLLinearTransformsDisplayableManager::GetHighlightedHandleType()
{
  // As the last hover or press left it; HandleNone when the mouse is on no handle.
  return this->Internal->HighlightType;
}

//----------------------------------------------------------------------------
int vtkKSDLLinearTransformsDisplayableManager::GetHighlightedHandleComponent()
{
  return this->Internal->HighlightComponent;
}

//----------------------------------------------------------------------------
bool vtkKSDLLinearTransformsDisplayableManager::IsDragging()
{
  return this->Internal->Dragging.Active;
}
