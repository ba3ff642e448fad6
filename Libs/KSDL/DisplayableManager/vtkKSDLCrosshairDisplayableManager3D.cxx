/*
 * Draws the crosshair as three segments directly in RAS coordinates, which serve as the world
 * coordinates of the 3D view, so no projection is needed. The follower tracks the scene's
 * crosshair node and runs BuildCrosshair() when that node is replaced or modified.
 * UpdateFromKSDL() sets the follower's scene, adds the actor to the renderer once and rebuilds as
 * well. A rebuild replaces the points and cells and shows the actor, or hides it when there is
 * nothing to draw.
 */
#include "vtkKSDLCrosshairDisplayableManager3D.h"

#include "vtkKSDLCrosshairNodeFollower_p.h"

#include <vtkKSDLCrosshairNode.h>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>

#include <memory>

vtkStandardNewMacro(vtkKSDLCrosshairDisplayableManager3D);

class vtkKSDLCrosshairDisplayableManager3D::vtkInternal
{
public:
  vtkNew<vtkPolyData> Lines;
  vtkNew<vtkActor> Actor;
  std::unique_ptr<vtkKSDLCrosshairNodeFollower> Crosshair;
  // Keeps later UpdateFromKSDL() calls from adding the actor a second time.
  bool Added = false;
};

//----------------------------------------------------------------------------
vtkKSDLCrosshairDisplayableManager3D::vtkKSDLCrosshairDisplayableManager3D()
  : Internal(new vtkInternal)
{
  // The callback can't fire before SetScene(), and it ends with the follower, which Internal owns.
  this->Internal->Crosshair.reset(new vtkKSDLCrosshairNodeFollower([this]() { this->BuildCrosshair(); }));
  vtkNew<vtkPolyDataMapper> mapper;
  mapper->SetInputData(this->Internal->Lines);
  this->Internal->Actor->SetMapper(mapper);
  this->Internal->Actor->PickableOff();
  this->Internal->Actor->VisibilityOff();
  // Without lighting the lines keep the node's plain color whatever the direction of view.
  this->Internal->Actor->GetProperty()->LightingOff();
}

//----------------------------------------------------------------------------
vtkKSDLCrosshairDisplayableManager3D::~vtkKSDLCrosshairDisplayableManager3D()
{
  delete this->Internal;
}

//----------------------------------------------------------------------------
void vtkKSDLCrosshairDisplayableManager3D::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
vtkKSDLCrosshairNode* vtkKSDLCrosshairDisplayableManager3D::GetCrosshairNode() const
{
  return this->Internal->Crosshair->GetNode();
}

//----------------------------------------------------------------------------
vtkActor* vtkKSDLCrosshairDisplayableManager3D::GetActor() const
{
  return this->Internal->Actor;
}

//----------------------------------------------------------------------------
void vtkKSDLCrosshairDisplayableManager3D::Create()
{
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLCrosshairDisplayableManager3D::UpdateFromKSDL()
{
  this->SetUpdateFromKSDLRequested(false);
  this->Internal->Crosshair->SetScene(this->GetKSDLScene());
  if (this->GetRenderer() && !this->Internal->Added)
  {
    this->GetRenderer()->AddViewProp(this->Internal->Actor);
    this->Internal->Added = true;
  }
  this->BuildCrosshair();
}

//----------------------------------------------------------------------------
void vtkKSDLCrosshairDisplayableManager3D::BuildCrosshair()
{
  vtkKSDLCrosshairNode* crosshair = this->Internal->Crosshair->GetNode();
  vtkActor* actor = this->Internal->Actor;
  if (!crosshair || crosshair->GetCrosshairMode() == vtkKSDLCrosshairNode::NoCrosshair)
  {
    // Only the change from shown to hidden needs a new render.
    if (actor->GetVisibility())
    {
      actor->VisibilityOff();
      this->RequestRender();
    }
    return;
  }
  const int mode = crosshair->GetCrosshairMode();
  // Only the line length depends on the mode here: ShowBasic, ShowIntersection, ShowHashmarks and
  // ShowAll look the same, with no gap or ticks.
  const bool small =
    mode == vtkKSDLCrosshairNode::ShowSmallBasic || mode == vtkKSDLCrosshairNode::ShowSmallIntersection;
  const double half = small ? SmallLineHalfLength : LineHalfLength;
  double ras[3];
  crosshair->GetCrosshairRAS(ras);
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> cells;
  for (int axis = 0; axis < 3; ++axis)
  {
    double p0[3] = { ras[0], ras[1], ras[2] };
    double p1[3] = { ras[0], ras[1], ras[2] };
    // Both ends start at the crosshair position and move along one axis only. For (10, 20, 30) and
    // a half length of 50, axis 0 runs from (-40, 20, 30) to (60, 20, 30).
    p0[axis] -= half;
    p1[axis] += half;
    // A braced list is evaluated from left to right, so p0 is inserted before p1.
    vtkIdType ids[2] = { points->InsertNextPoint(p0), points->InsertNextPoint(p1) };
    cells->InsertNextCell(2, ids);
  }
  this->Internal->Lines->SetPoints(points);
  this->Internal->Lines->SetLines(cells);
  this->Internal->Lines->Modified();
  actor->GetProperty()->SetColor(crosshair->GetCrosshairColor());
  actor->GetProperty()->SetLineWidth(static_cast<float>(crosshair->GetCrosshairThickness()));
  actor->VisibilityOn();
  this->RequestRender();
}
