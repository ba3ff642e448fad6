#include "vtkKSDLCrosshairDisplayableManager.h"

#include "vtkKSDLCrosshairNodeFollower_p.h"

#include <vtkKSDLCrosshairNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceNode.h>

#include <vtkActor2D.h>
#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProperty2D.h>
#include <vtkRenderer.h>

#include <cstring>
#include <memory>

vtkStandardNewMacro(vtkKSDLCrosshairDisplayableManager);

class vtkKSDLCrosshairDisplayableManager::vtkInternal
{
public:
  vtkNew<vtkPolyData> Lines;
  vtkNew<vtkActor2D> Actor;
  std::unique_ptr<vtkKSDLCrosshairNodeFollower> Crosshair;
  bool Added = false;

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
  this->Internal->Crosshair.reset(new vtkKSDLCrosshairNodeFollower([this]() { this->BuildCrosshair(); }));
  vtkNew<vtkPolyDataMapper2D> mapper;
  mapper->SetInputData(this->Internal->Lines);
  this->Internal->Actor->SetMapper(mapper);
  this->Internal->Actor->PickableOff();
  this->Internal->Actor->VisibilityOff();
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
void vtkKSDLCrosshairDisplayableManager::Create()
{
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLCrosshairDisplayableManager::UpdateFromKSDL()
{
  this->SetUpdateFromKSDLRequested(false);
  this->Internal->Crosshair->SetScene(this->GetKSDLScene());
  vtkRenderer* renderer = this->GetRenderer();
  if (renderer && !this->Internal->Added)
  {
    renderer->AddViewProp(this->Internal->Actor);
    this->Internal->Added = true;
  }
  this->BuildCrosshair();
}

//----------------------------------------------------------------------------
void vtkKSDLCrosshairDisplayableManager::OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller)
{
  (void)caller;
  this->BuildCrosshair();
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
  this->ConvertRASToXYZ(ras, xyz);
  const int* size = renderer->GetSize();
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
    default:
      break;
  }
  if (mode == vtkKSDLCrosshairNode::ShowHashmarks || mode == vtkKSDLCrosshairNode::ShowAll)
  {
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
  actor->GetProperty()->SetColor(crosshair->GetCrosshairColor());
  actor->GetProperty()->SetLineWidth(static_cast<float>(crosshair->GetCrosshairThickness()));
  actor->VisibilityOn();
  this->RequestRender();
}
