/*
 * Turns the scene's crosshair and the planes of the other slice views into 2D line geometry for
 * one slice view. There are two separate pipelines of polydata, mapper and actor, rebuilt from
 * scratch by BuildCrosshair() and BuildIntersections(). Crosshair changes arrive through the
 * follower's callback; changes of slice nodes, display nodes and the view logic arrive through the
 * overridden manager methods. UpdateFromKSDL() gives the follower its scene, adds the actors to
 * the renderer once and runs both builders. A builder that lacks an input hides its actor and
 * returns.
 */
#include "vtkKSDLCrosshairDisplayableManager.h"

#include "vtkKSDLCrosshairNodeFollower_p.h"

#include <vtkKSDLCrosshairNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceDisplayNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>

#include <vtkActor2D.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProperty2D.h>
#include <vtkRenderer.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

vtkStandardNewMacro(vtkKSDLCrosshairDisplayableManager);

class vtkKSDLCrosshairDisplayableManager::vtkInternal
{
public:
  vtkNew<vtkPolyData> Lines;
  vtkNew<vtkActor2D> Actor;
  std::unique_ptr<vtkKSDLCrosshairNodeFollower> Crosshair;
  // Set once the actors are in the renderer, so that repeated UpdateFromKSDL() calls don't add
  // them again.
  bool Added = false;
  vtkNew<vtkPolyData> IntersectionLines;
  vtkNew<vtkActor2D> IntersectionActor;
  // Counts the slice views whose plane cuts this one, not the segments: a line split by gaps still
  // counts once.
  int NumberOfIntersectionLines = 0;
  // Remembered so that BuildIntersections() can stop observing the old display node when the slice
  // logic returns another one. It is weak, so it reads null once that node is deleted.
  vtkWeakPointer<vtkKSDLSliceDisplayNode> ObservedDisplayNode;

  void AddLine(vtkPoints* points, vtkCellArray* cells, double x0, double y0, double x1, double y1)
  {
    vtkIdType ids[2];
    ids[0] = points->InsertNextPoint(x0, y0, 0.0);
    ids[1] = points->InsertNextPoint(x1, y1, 0.0);
    cells->InsertNextCell(2, ids);
  }
};

//----------------------------------------------------------------------------
vtkKSDLCrosshairDisplayableManager::vtkKSDLCrosshairDisplayableManager()
  : Internal(new vtkInternal)
{
  // The follower has no scene yet, so the callback can't fire before UpdateFromKSDL() calls
  // SetScene(). The raw this pointer stays valid because the follower is destroyed along with
  // Internal in the destructor.
  this->Internal->Crosshair.reset(new vtkKSDLCrosshairNodeFollower([this]() { this->BuildCrosshair(); }));
  vtkNew<vtkPolyDataMapper2D> mapper;
  mapper->SetInputData(this->Internal->Lines);
  this->Internal->Actor->SetMapper(mapper);
  this->Internal->Actor->PickableOff();
  this->Internal->Actor->VisibilityOff();

  vtkNew<vtkPolyDataMapper2D> intersectionMapper;
  intersectionMapper->SetInputData(this->Internal->IntersectionLines);
  // The colors sit on the line cells rather than on the points, which lets a single actor draw the
  // line of each view in its own color.
  intersectionMapper->SetScalarModeToUseCellData();
  intersectionMapper->ScalarVisibilityOn();
  this->Internal->IntersectionActor->SetMapper(intersectionMapper);
  this->Internal->IntersectionActor->PickableOff();
  this->Internal->IntersectionActor->VisibilityOff();
}

//----------------------------------------------------------------------------
vtkKSDLCrosshairDisplayableManager::~vtkKSDLCrosshairDisplayableManager()
{
  delete this->Internal;
}

//----------------------------------------------------------------------------
void vtkKSDLCrosshairDisplayableManager::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
vtkKSDLCrosshairNode* vtkKSDLCrosshairDisplayableManager::FindCrosshairNode(vtkKSDLScene* scene)
{
  if (!scene)
  {
    return nullptr;
  }
  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass("vtkKSDLCrosshairNode", nodes);
  vtkKSDLCrosshairNode* first = nullptr;
  for (vtkKSDLNode* node : nodes)
  {
    auto* crosshair = vtkKSDLCrosshairNode::SafeDownCast(node);
    if (!crosshair)
    {
      continue;
    }
    // A node tagged "default" wins wherever it stands in the list, so the search can't stop at the
    // first crosshair. With untagged nodes A and B the result is A; if B carries the tag, it is B.
    if (crosshair->GetSingletonTag() && strcmp(crosshair->GetSingletonTag(), "default") == 0)
    {
      return crosshair;
    }
    if (!first)
    {
      first = crosshair;
    }
  }
  return first;
}

//----------------------------------------------------------------------------
vtkKSDLCrosshairNode* vtkKSDLCrosshairDisplayableManager::GetCrosshairNode() const
{
  return this->Internal->Crosshair->GetNode();
}

//----------------------------------------------------------------------------
vtkActor2D* vtkKSDLCrosshairDisplayableManager::GetActor() const
{
  return this->Internal->Actor;
}

//----------------------------------------------------------------------------
int vtkKSDLCrosshairDisplayableManager::GetNumberOfIntersectionLines() const
{
  return this->Internal->NumberOfIntersectionLines;
}

//----------------------------------------------------------------------------
void vtkKSDLCrosshairDisplayableManager::Create()
{
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLCrosshairDisplayableManager::UpdateFromKSDL()
{
  this->SetUpdateFromKSDLRequested(false);
  // SetScene() may already run BuildCrosshair() through the callback, but only if the followed
  // node changes. The explicit call at the end covers an unchanged node and a renderer that has
  // become available since.
  this->Internal->Crosshair->SetScene(this->GetKSDLScene());
  vtkRenderer* renderer = this->GetRenderer();
  if (renderer && !this->Internal->Added)
  {
    // Overlay props are drawn in the order they are added, so the crosshair comes out on top of
    // the intersection lines.
    renderer->AddViewProp(this->Internal->IntersectionActor);
    renderer->AddViewProp(this->Internal->Actor);
    this->Internal->Added = true;
  }
  // Every slice view's plane can cut this one.
  if (vtkKSDLScene* scene = this->GetKSDLScene())
  {
    std::vector<vtkKSDLNode*> sliceNodes;
    scene->GetNodesByClass("vtkKSDLSliceNode", sliceNodes);
    for (vtkKSDLNode* node : sliceNodes)
    {
      if (node != this->GetKSDLSliceNode())
      {
        this->ObserveNode(node);
      }
    }
  }
  this->BuildCrosshair();
  this->BuildIntersections();
}

//----------------------------------------------------------------------------
void vtkKSDLCrosshairDisplayableManager::OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller)
{
  (void)caller;
  this->BuildCrosshair();
  this->BuildIntersections();
}

//----------------------------------------------------------------------------
void vtkKSDLCrosshairDisplayableManager::OnKSDLSceneNodeAdded(vtkKSDLNode* node)
{
  // Another slice node is observed from the moment it appears, so that later moves of its plane
  // redraw its line here.
  if (vtkKSDLSliceNode::SafeDownCast(node) && node != this->GetKSDLSliceNode())
  {
    this->ObserveNode(node);
    this->BuildIntersections();
  }
  else if (vtkKSDLSliceDisplayNode::SafeDownCast(node))
  {
    // The slice logic makes its display node once the view has a scene.
    this->BuildIntersections();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLCrosshairDisplayableManager::OnKSDLSceneNodeRemoved(vtkKSDLNode* node)
{
  // No per-node drawing state needs cleaning up, since a rebuild reads the slice nodes afresh from
  // the scene.
  if (vtkKSDLSliceNode::SafeDownCast(node) || vtkKSDLSliceDisplayNode::SafeDownCast(node))
  {
    this->BuildIntersections();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLCrosshairDisplayableManager::OnViewLogicChanged()
{
  // A new slice logic can bring another display node, which BuildIntersections() then picks up and
  // observes.
  this->BuildIntersections();
}

//----------------------------------------------------------------------------
void vtkKSDLCrosshairDisplayableManager::ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData)
{
  this->Superclass::ProcessKSDLNodesEvents(caller, event, callData);
  // This view's own node is left out because OnKSDLDisplayableNodeModifiedEvent() rebuilds both
  // drawings for it. What remains is a change in another observed node, such as a slice node or
  // the display node, which can move, recolor or hide lines but doesn't affect the crosshair.
  if (caller != this->GetKSDLDisplayableNode() && event == vtkCommand::ModifiedEvent)
  {
    this->BuildIntersections();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLCrosshairDisplayableManager::BuildIntersections()
{
  vtkKSDLSliceNode* sliceNode = this->GetKSDLSliceNode();
  vtkKSDLScene* scene = this->GetKSDLScene();
  vtkActor2D* actor = this->Internal->IntersectionActor;
  vtkKSDLSliceLogic* logic = this->GetSliceLogic();
  vtkKSDLSliceDisplayNode* display = logic ? logic->GetSliceDisplayNode() : nullptr;
  // The observer is switched before the early return below. The display node holds the setting
  // that turns the lines on, so it has to be watched even while they are hidden.
  if (display != this->Internal->ObservedDisplayNode)
  {
    if (this->Internal->ObservedDisplayNode)
    {
      this->UnobserveNode(this->Internal->ObservedDisplayNode);
    }
    this->Internal->ObservedDisplayNode = display;
    this->ObserveNode(display);
  }
  const bool wanted = display && display->GetIntersectingSlicesVisibility();
  // Reset ahead of the early return, so that a view with hidden lines reports zero.
  this->Internal->NumberOfIntersectionLines = 0;
  // The calculation below treats the view as one plane, so a view split into a grid gets no lines:
  // 2 rows by 3 columns give 6, and only a 1 by 1 grid passes.
  if (!wanted || !sliceNode || !scene || !this->GetRenderer() ||
      sliceNode->GetLayoutGridRows() * sliceNode->GetLayoutGridColumns() != 1)
  {
    // A render is requested only on the step from shown to hidden, so repeated calls while hidden
    // cost no redraw.
    if (actor->GetVisibility())
    {
      actor->VisibilityOff();
      this->RequestRender();
    }
    return;
  }

  // Each other plane n.(p - o) = 0 cuts this view's plane, in XY pixels, on
  // the line a x + b y + c = 0 (p = XYToRAS (x, y, 0)).
  struct Line
  {
    double Point[2];
    double Direction[2];
    unsigned char Color[3];
  };
  std::vector<Line> lines;
  vtkMatrix4x4* xyToRAS = sliceNode->GetXYToRAS();
  std::vector<vtkKSDLNode*> sliceNodes;
  scene->GetNodesByClass("vtkKSDLSliceNode", sliceNodes);
  for (vtkKSDLNode* node : sliceNodes)
  {
    vtkKSDLSliceNode* other = vtkKSDLSliceNode::SafeDownCast(node);
    if (!other || other == sliceNode || !other->IsViewVisibleInLayout() ||
        other->GetViewGroup() != sliceNode->GetViewGroup())
    {
      continue;
    }
    vtkMatrix4x4* sliceToRAS = other->GetSliceToRAS();
    double normal[3];
    double origin[3];
    for (int i = 0; i < 3; ++i)
    {
      // Column 2 of SliceToRAS is the plane's normal and column 3 its origin. The normal needn't
      // have unit length: scaling it scales a, b and c alike and leaves the line where it is.
      normal[i] = sliceToRAS->GetElement(i, 2);
      origin[i] = sliceToRAS->GetElement(i, 3);
    }
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    for (int i = 0; i < 3; ++i)
    {
      // With X, Y and O as columns 0, 1 and 3 of XYToRAS, p = x X + y Y + O, hence a = n.X, b =
      // n.Y and c = n.(O - o). For n = (1, 0, 0), o = (10, 0, 0), X = (0.5, 0, 0), Y = (0, 0.5, 0)
      // and O = (-50, 0, 0) this gives a = 0.5, b = 0 and c = -60, the line x = 120.
      a += normal[i] * xyToRAS->GetElement(i, 0);
      b += normal[i] * xyToRAS->GetElement(i, 1);
      c += normal[i] * (xyToRAS->GetElement(i, 3) - origin[i]);
    }
    const double length = std::sqrt(a * a + b * b);
    // The test also protects the divisions by length below.
    if (length < 1e-12)
    {
      continue; // parallel planes
    }
    // For a = 0.5, b = 0, c = -60 the length is 0.5, the point (120, 0) and the direction (0, 1),
    // a vertical line. The direction has unit length, so parameters along the line are distances
    // in pixels, which the gap arithmetic below relies on.
    Line line;
    // The point of the line nearest the XY origin, and its direction.
    line.Point[0] = -a * c / (length * length);
    line.Point[1] = -b * c / (length * length);
    line.Direction[0] = -b / length;
    line.Direction[1] = a / length;
    double rgb[3];
    other->GetLayoutColor(rgb);
    for (int i = 0; i < 3; ++i)
    {
      // Adding 0.5 rounds to the nearest byte value, and the clamp keeps the cast in range: 0.5
      // becomes 128, while 1.0 gives 255.5 and is held at 255.
      line.Color[i] = static_cast<unsigned char>(std::max(0.0, std::min(255.0, rgb[i] * 255.0 + 0.5)));
    }
    lines.push_back(line);
  }

  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> cells;
  vtkNew<vtkUnsignedCharArray> colors;
  colors->SetNumberOfComponents(3);
  const bool skipCrossings =
    display->GetIntersectingSlicesIntersectionMode() == vtkKSDLSliceDisplayNode::SkipLineCrossings;
  const double far = 1.0e5; // the 2D mapper clips to the view
  const double gap = 15.0;
  for (size_t i = 0; i < lines.size(); ++i)
  {
    const Line& line = lines[i];
    // Parameters along the line where it crosses the other lines.
    std::vector<double> cuts;
    if (skipCrossings)
    {
      for (size_t j = 0; j < lines.size(); ++j)
      {
        const Line& crossing = lines[j];
        // Solves P + t D = Q + s E for t by Cramer's rule, where Q and E belong to the crossing
        // line. As both directions have unit length, det is the sine of the angle between the
        // lines, up to sign, and a value near zero means they are parallel and have no usable
        // crossing. For P = (120, 0), D = (0, 1), Q = (0, 80), E = (1, 0), det is 1 and t is 80.
        const double det = line.Direction[0] * -crossing.Direction[1] + crossing.Direction[0] * line.Direction[1];
        if (j == i || std::fabs(det) < 1e-9)
        {
          continue;
        }
        const double dx = crossing.Point[0] - line.Point[0];
        const double dy = crossing.Point[1] - line.Point[1];
        cuts.push_back((dx * -crossing.Direction[1] + crossing.Direction[0] * dy) / det);
      }
      // The loop that places the gaps walks from one end of the line to the other, so it needs the
      // crossings in ascending order.
      std::sort(cuts.begin(), cuts.end());
    }
    double start = -far;
    auto addSegment = [&](double from, double to) {
      // Overlapping gaps give an empty or reversed range, which is dropped here.
      if (to <= from)
      {
        return;
      }
      vtkIdType ids[2];
      // XY pixel (i, j) has its centre at display (i + 0.5, j + 0.5).
      ids[0] = points->InsertNextPoint(line.Point[0] + from * line.Direction[0] + 0.5,
        line.Point[1] + from * line.Direction[1] + 0.5, 0.0);
      ids[1] = points->InsertNextPoint(line.Point[0] + to * line.Direction[0] + 0.5,
        line.Point[1] + to * line.Direction[1] + 0.5, 0.0);
      cells->InsertNextCell(2, ids);
      // One color goes in with each cell, so the cell scalars match the line cells by index; a
      // dropped segment adds neither.
      colors->InsertNextTypedTuple(line.Color);
    };
    // Cuts at 80 and 100 with a gap of 15 draw -far to 65, drop 95 to 85, and leave 115 to far for
    // the call after the loop. Without cuts that last call draws the whole line.
    for (double cut : cuts)
    {
      addSegment(start, cut - gap);
      // The maximum keeps start from falling back below -far when nearly parallel lines cross far
      // outside the view, for instance at -200000.
      start = std::max(start, cut + gap);
    }
    addSegment(start, far);
  }
  this->Internal->NumberOfIntersectionLines = static_cast<int>(lines.size());
  this->Internal->IntersectionLines->SetPoints(points);
  this->Internal->IntersectionLines->SetLines(cells);
  this->Internal->IntersectionLines->GetCellData()->SetScalars(colors);
  this->Internal->IntersectionLines->Modified();
  const int thickness = display->GetIntersectingSlicesLineThicknessMode();
  actor->GetProperty()->SetLineWidth(thickness == vtkKSDLSliceDisplayNode::ThickLines
                                       ? 3.0f
                                       : (thickness == vtkKSDLSliceDisplayNode::MediumLines ? 2.0f : 1.0f));
  // The display node may ask for lines while no other view's plane cuts this one; the actor is
  // then hidden.
  actor->SetVisibility(lines.empty() ? 0 : 1);
  this->RequestRender();
}

//----------------------------------------------------------------------------
void vtkKSDLCrosshairDisplayableManager::BuildCrosshair()
{
  vtkKSDLCrosshairNode* crosshair = this->Internal->Crosshair->GetNode();
  vtkKSDLSliceNode* sliceNode = this->GetKSDLSliceNode();
  vtkRenderer* renderer = this->GetRenderer();
  vtkActor2D* actor = this->Internal->Actor;
  if (!crosshair || !sliceNode || !renderer || crosshair->GetCrosshairMode() == vtkKSDLCrosshairNode::NoCrosshair)
  {
    if (actor->GetVisibility())
    {
      actor->VisibilityOff();
      this->RequestRender();
    }
    return;
  }
  double ras[3];
  crosshair->GetCrosshairRAS(ras);
  double xyz[3];
  // Only x and y of the result are used, so the crosshair is drawn even when its position lies off
  // this slice.
  this->ConvertRASToXYZ(ras, xyz);
  const int* size = renderer->GetSize();
  // The sizes only bound the tick loop below. A view without a size yet counts as one pixel and
  // gets no ticks.
  const double width = std::max(1, size[0]);
  const double height = std::max(1, size[1]);
  // XY pixel (i, j) has its centre at display (i + 0.5, j + 0.5).
  const double x = xyz[0] + 0.5;
  const double y = xyz[1] + 0.5;

  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> cells;
  // Full lines run past any view size (the 2D mapper clips them); gap
  // around the centre and lengths in pixels.
  const double lo = -1.0e5;
  const double hi = 1.0e5;
  const double gap = 5.0;
  const double smallLength = 15.0;
  const double hashLength = 5.0;
  const double hashSpacing = 10.0;
  const int mode = crosshair->GetCrosshairMode();
  switch (mode)
  {
    case vtkKSDLCrosshairNode::ShowBasic:
      this->Internal->AddLine(points, cells, lo, y, hi, y);
      this->Internal->AddLine(points, cells, x, lo, x, hi);
      break;
    case vtkKSDLCrosshairNode::ShowIntersection:
    case vtkKSDLCrosshairNode::ShowAll:
      // With x = 100 the left piece ends at 95 and the right one starts at 105, leaving the centre
      // pixel uncovered.
      this->Internal->AddLine(points, cells, lo, y, x - gap, y);
      this->Internal->AddLine(points, cells, x + gap, y, hi, y);
      this->Internal->AddLine(points, cells, x, lo, x, y - gap);
      this->Internal->AddLine(points, cells, x, y + gap, x, hi);
      break;
    case vtkKSDLCrosshairNode::ShowSmallBasic:
      this->Internal->AddLine(points, cells, x - smallLength, y, x + smallLength, y);
      this->Internal->AddLine(points, cells, x, y - smallLength, x, y + smallLength);
      break;
    case vtkKSDLCrosshairNode::ShowSmallIntersection:
      this->Internal->AddLine(points, cells, x - smallLength, y, x - gap, y);
      this->Internal->AddLine(points, cells, x + gap, y, x + smallLength, y);
      this->Internal->AddLine(points, cells, x, y - smallLength, x, y - gap);
      this->Internal->AddLine(points, cells, x, y + gap, x, y + smallLength);
      break;
    case vtkKSDLCrosshairNode::ShowHashmarks:
    default: break;
  }
  if (mode == vtkKSDLCrosshairNode::ShowHashmarks || mode == vtkKSDLCrosshairNode::ShowAll)
  {
    // ShowAll already has its lines from the switch; adding full lines here would close its gap at
    // the centre.
    if (mode == vtkKSDLCrosshairNode::ShowHashmarks)
    {
      this->Internal->AddLine(points, cells, lo, y, hi, y);
      this->Internal->AddLine(points, cells, x, lo, x, hi);
    }
    // Ticks every hashSpacing pixels along both lines.
    for (double t = hashSpacing; t < std::max(width, height); t += hashSpacing)
    {
      for (double sign : { -1.0, 1.0 })
      {
        this->Internal->AddLine(points, cells, x + sign * t, y - hashLength, x + sign * t, y + hashLength);
        this->Internal->AddLine(points, cells, x - hashLength, y + sign * t, x + hashLength, y + sign * t);
      }
    }
  }
  this->Internal->Lines->SetPoints(points);
  this->Internal->Lines->SetLines(cells);
  this->Internal->Lines->Modified();
  // The look is read from the node on each rebuild, since a change of color or thickness arrives
  // as the same modified event as a move.
  actor->GetProperty()->SetColor(crosshair->GetCrosshairColor());
  actor->GetProperty()->SetLineWidth(static_cast<float>(crosshair->GetCrosshairThickness()));
  actor->VisibilityOn();
  this->RequestRender();
}
