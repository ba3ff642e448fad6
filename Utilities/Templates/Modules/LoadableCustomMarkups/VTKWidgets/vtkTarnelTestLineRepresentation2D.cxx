/*
 * Marks the middle of a two-point line in a slice view with a filled diamond. UpdateFromKSDL
 * decides whether the diamond shows, puts it half-way between the points' display positions and
 * gives it the look of the active control points. The render passes then draw it along with the
 * base class's props, testing the actor's own visibility flag, so an update has to come before a
 * render for a change to show.
 */
#include "vtkTarnelTestLineRepresentation2D.h"

#include <vtkKSDLMarkupsNode.h>

#include <vtkActor2D.h>
#include <vtkGlyphSource2D.h>
#include <vtkObjectFactory.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkPropCollection.h>
#include <vtkProperty2D.h>

vtkStandardNewMacro(vtkTarnelTestLineRepresentation2D);

//----------------------------------------------------------------------------
vtkTarnelTestLineRepresentation2D::vtkTarnelTestLineRepresentation2D()
{
  this->MiddlePointSource->SetCenter(0.0, 0.0, 0.0);
  // The mapper gets no transform coordinate, so the glyph's size and centre are in pixels: the
  // diamond keeps its size when the slice is zoomed.
  this->MiddlePointSource->SetScale(5.0);
  this->MiddlePointSource->SetGlyphTypeToDiamond();
  this->MiddlePointSource->FilledOn();
  this->MiddlePointMapper->SetInputConnection(this->MiddlePointSource->GetOutputPort());
  // The glyph source writes colour scalars of its own; with them on, the mapper would ignore the
  // colour of the property set in UpdateFromKSDL.
  this->MiddlePointMapper->ScalarVisibilityOff();
  this->MiddlePointActor->SetMapper(this->MiddlePointMapper);
  this->MiddlePointActor->PickableOff();
  this->MiddlePointActor->VisibilityOff();
}

//----------------------------------------------------------------------------
vtkTarnelTestLineRepresentation2D::~vtkTarnelTestLineRepresentation2D() = default;

//----------------------------------------------------------------------------
void vtkTarnelTestLineRepresentation2D::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
void vtkTarnelTestLineRepresentation2D::UpdateFromKSDL(vtkKSDLNode* caller, unsigned long event, void* callData)
{
  // The base class goes first because the line's poly data and the control point pipelines read
  // below belong to it.
  this->Superclass::UpdateFromKSDL(caller, event, callData);
  // Set before the early return, so that hiding the markup also leads to a new render.
  this->NeedToRenderOn();
  vtkKSDLMarkupsNode* node = this->GetMarkupsNode();
  if (!node || !this->IsDisplayable())
  {
    this->VisibilityOff();
    this->MiddlePointActor->VisibilityOff();
    return;
  }
  this->VisibilityOn();
  const bool twoPoints = node->GetNumberOfDefinedControlPoints(true) == 2;
  // From here on the steps can only hide the diamond: a line with both points at S = 40 and 60
  // passes this test, but is hidden by the next one in a slice at S = 0.
  this->MiddlePointActor->SetVisibility(twoPoints);
  // Where the line is drawn in the slice.
  if (!this->IsRepresentationIntersectingSlice(this->GetLinePolyData(), GetLineColorArrayName()))
  {
    this->MiddlePointActor->VisibilityOff();
  }
  double p0[2], p1[2];
  if (twoPoints && this->GetNthControlPointDisplayPosition(0, p0) && this->GetNthControlPointDisplayPosition(1, p1))
  {
    // Points displayed at (100, 200) and (220, 160) give a centre of (160, 180). If a position
    // can't be had, the source keeps its last centre and the actor is hidden.
    this->MiddlePointSource->SetCenter((p0[0] + p1[0]) * 0.5, (p0[1] + p1[1]) * 0.5, 0.0);
    this->MiddlePointSource->Update();
  }
  else
  {
    this->MiddlePointActor->VisibilityOff();
  }
  // Drawn like the active control points.
  if (ControlPointsPipeline2D* pipeline = this->GetControlPointsPipeline(Active))
  {
    // The property object is shared, not copied, so later changes to the active points' colour or
    // opacity reach the diamond too.
    this->MiddlePointActor->SetProperty(pipeline->Property);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelTestLineRepresentation2D::GetActors(vtkPropCollection* actors)
{
  actors->AddItem(this->MiddlePointActor);
  this->Superclass::GetActors(actors);
}

//----------------------------------------------------------------------------
int vtkTarnelTestLineRepresentation2D::RenderOpaqueGeometry(vtkViewport* viewport)
{
  int count = 0;
  if (this->MiddlePointActor->GetVisibility())
  {
    count += this->MiddlePointActor->RenderOpaqueGeometry(viewport);
  }
  return count + this->Superclass::RenderOpaqueGeometry(viewport);
}

//----------------------------------------------------------------------------
int vtkTarnelTestLineRepresentation2D::RenderTranslucentPolygonalGeometry(vtkViewport* viewport)
{
  int count = 0;
  if (this->MiddlePointActor->GetVisibility())
  {
    count += this->MiddlePointActor->RenderTranslucentPolygonalGeometry(viewport);
  }
  return count + this->Superclass::RenderTranslucentPolygonalGeometry(viewport);
}

//----------------------------------------------------------------------------
int vtkTarnelTestLineRepresentation2D::RenderOverlay(vtkViewport* viewport)
{
  int count = 0;
  if (this->MiddlePointActor->GetVisibility())
  {
    count += this->MiddlePointActor->RenderOverlay(viewport);
  }
  return count + this->Superclass::RenderOverlay(viewport);
}

//----------------------------------------------------------------------------
vtkTypeBool vtkTarnelTestLineRepresentation2D::HasTranslucentPolygonalGeometry()
{
  return this->Superclass::HasTranslucentPolygonalGeometry() ||
         (this->MiddlePointActor->GetVisibility() && this->MiddlePointActor->HasTranslucentPolygonalGeometry());
}

//----------------------------------------------------------------------------
void vtkTarnelTestLineRepresentation2D::ReleaseGraphicsResources(vtkWindow* window)
{
  // Done whatever the visibility, since a diamond hidden now may have been drawn earlier and still
  // hold resources of the window.
  this->MiddlePointActor->ReleaseGraphicsResources(window);
  this->Superclass::ReleaseGraphicsResources(window);
}

//----------------------------------------------------------------------------
vtkActor2D* vtkTarnelTestLineRepresentation2D::GetMiddlePointActor()
{
  return this->MiddlePointActor;
}
vtkGlyphSource2D* vtkTarnelTestLineRepresentation2D::GetMiddlePointSource()
{
  return this->MiddlePointSource;
}
