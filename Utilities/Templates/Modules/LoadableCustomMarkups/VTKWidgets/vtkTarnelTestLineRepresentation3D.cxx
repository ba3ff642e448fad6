/*
 * Adds a middle sphere and a cut contour to the line that the superclass draws in a 3D view.
 * UpdateFromKSDL does the preparation: it moves the sphere and the plane, feeds the node's cut
 * target to the cutter, and sets colour, opacity and visibility. The render methods then read that
 * state, call the superclass first and add what their own actors return. Both actors are driven
 * directly from here, so the code tests their visibility itself before drawing.
 */
#include "vtkTarnelTestLineRepresentation3D.h"

#include <vtkKSDLMarkupsDisplayNode.h>
#include <vtkKSDLMarkupsNode.h>
#include <vtkKSDLMarkupsTestLineNode.h>

#include <vtkActor.h>
#include <vtkCutter.h>
#include <vtkDataObject.h>
#include <vtkObjectFactory.h>
#include <vtkPlane.h>
#include <vtkPolyDataMapper.h>
#include <vtkPropCollection.h>
#include <vtkProperty.h>
#include <vtkSphereSource.h>

vtkStandardNewMacro(vtkTarnelTestLineRepresentation3D);

//----------------------------------------------------------------------------
vtkTarnelTestLineRepresentation3D::vtkTarnelTestLineRepresentation3D()
{
  // The cutter keeps using this plane object, so moving the plane later is enough to make it cut
  // again. The single contour value 0 selects the points where the plane function is zero, which
  // are the points on the plane itself.
  this->Cutter->SetCutFunction(this->SlicingPlane);
  this->Cutter->SetNumberOfContours(1);
  this->Cutter->SetValue(0, 0.0);
  this->ContourMapper->SetInputConnection(this->Cutter->GetOutputPort());
  // Without this, scalars carried over from the cut target could colour the contour instead of the
  // colour set on the actor's property.
  this->ContourMapper->ScalarVisibilityOff();
  this->ContourActor->SetMapper(this->ContourMapper);
  this->ContourActor->PickableOff();
  this->ContourActor->GetProperty()->SetLineWidth(3.0f);
  this->ContourActor->GetProperty()->SetRenderLinesAsTubes(true);
  // Both actors start hidden, since there is no position or target to draw until UpdateFromKSDL
  // has run.
  this->ContourActor->VisibilityOff();
  this->MiddlePointSource->SetThetaResolution(16);
  this->MiddlePointSource->SetPhiResolution(12);
  this->MiddlePointMapper->SetInputConnection(this->MiddlePointSource->GetOutputPort());
  this->MiddlePointActor->SetMapper(this->MiddlePointMapper);
  this->MiddlePointActor->PickableOff();
  this->MiddlePointActor->VisibilityOff();
}

//----------------------------------------------------------------------------
vtkTarnelTestLineRepresentation3D::~vtkTarnelTestLineRepresentation3D() = default;

//----------------------------------------------------------------------------
void vtkTarnelTestLineRepresentation3D::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
void vtkTarnelTestLineRepresentation3D::UpdateFromKSDL(vtkKSDLNode* caller, unsigned long event, void* callData)
{
  this->Superclass::UpdateFromKSDL(caller, event, callData);
  this->NeedToRenderOn();
  // Without exactly two points these two calls change nothing, and the visibility set further down
  // hides the old geometry.
  this->BuildMiddlePoint();
  this->BuildSlicingPlane();
  vtkKSDLMarkupsNode* node = this->GetMarkupsNode();
  vtkKSDLMarkupsTestLineNode* testLine = vtkKSDLMarkupsTestLineNode::SafeDownCast(node);
  // A markup of another type, or no node, gives a null target. Passing null on to the cutter
  // clears the input left from an earlier node.
  this->CutTarget = testLine ? testLine->GetCutTarget() : nullptr;
  this->Cutter->SetInputData(this->CutTarget);
  // A null node makes this false, so both actors end up hidden. With three points and a target
  // they are hidden too, although sphere and plane keep their last two-point position.
  const bool twoPoints = node && node->GetNumberOfControlPoints() == 2;
  const bool visible = this->IsDisplayable();
  if (vtkKSDLMarkupsDisplayNode* display = this->GetMarkupsDisplayNode())
  {
    // Drawn like the markup: the middle point in the point colour, the
    // contour in the line colour.
    double color[3];
    display->GetSelectedColor(color);
    this->MiddlePointActor->GetProperty()->SetColor(color);
    this->ContourActor->GetProperty()->SetColor(color);
    this->MiddlePointActor->GetProperty()->SetOpacity(display->GetOpacity());
    this->ContourActor->GetProperty()->SetOpacity(display->GetOpacity());
  }
  this->MiddlePointActor->SetVisibility(visible && twoPoints);
  // The contour needs one condition more than the sphere: a displayable two-point line without a
  // target shows just the sphere.
  this->ContourActor->SetVisibility(visible && twoPoints && this->CutTarget != nullptr);
}

//----------------------------------------------------------------------------
bool vtkTarnelTestLineRepresentation3D::GetMiddle(double middle[3], double direction[3])
{
  vtkKSDLMarkupsNode* node = this->GetMarkupsNode();
  // On false the output arrays are left unwritten, so callers must test the result before they
  // read them.
  if (!node || node->GetNumberOfControlPoints() != 2)
  {
    return false;
  }
  double p0[3], p1[3];
  node->GetNthControlPointPositionWorld(0, p0);
  node->GetNthControlPointPositionWorld(1, p1);
  for (int i = 0; i < 3; ++i)
  {
    // For points (0, 0, 0) and (10, 4, 2) the middle is (5, 2, 1) and the direction (10, 4, 2).
    // The direction is not normalised; its length is the length of the line.
    middle[i] = (p0[i] + p1[i]) * 0.5;
    direction[i] = p1[i] - p0[i];
  }
  return true;
}

//----------------------------------------------------------------------------
void vtkTarnelTestLineRepresentation3D::BuildMiddlePoint()
{
  double middle[3], direction[3];
  if (this->GetMiddle(middle, direction))
  {
    this->MiddlePointSource->SetCenter(middle);
    this->MiddlePointSource->SetRadius(this->GetControlPointRadius(middle));
  }
}

//----------------------------------------------------------------------------
void vtkTarnelTestLineRepresentation3D::BuildSlicingPlane()
{
  double middle[3], direction[3];
  if (this->GetMiddle(middle, direction))
  {
    // The plane function is the dot product of the normal with the offset from the origin. A
    // longer normal scales its values but leaves the zero level in place, so the raw direction
    // cuts at the same spot as a unit vector would.
    this->SlicingPlane->SetOrigin(middle);
    this->SlicingPlane->SetNormal(direction);
  }
}

//----------------------------------------------------------------------------
bool vtkTarnelTestLineRepresentation3D::ContourShown()
{
  // The visibility flag dates from the last update, while the weak pointer is looked at on each
  // call and reads null once the target is deleted. Testing both keeps the contour from being
  // rendered without a target.
  return this->CutTarget && this->ContourActor->GetVisibility();
}

//----------------------------------------------------------------------------
void vtkTarnelTestLineRepresentation3D::GetActors(vtkPropCollection* actors)
{
  this->Superclass::GetActors(actors);
  // The list depends on the target and not on visibility: a hidden contour actor is still added
  // while a target is set, and the middle point actor is added in either case.
  if (this->CutTarget)
  {
    actors->AddItem(this->ContourActor);
  }
  actors->AddItem(this->MiddlePointActor);
}

//----------------------------------------------------------------------------
int vtkTarnelTestLineRepresentation3D::RenderOpaqueGeometry(vtkViewport* viewport)
{
  // The count sums what the superclass and the two actors report, so the caller learns whether
  // anything was drawn in this pass.
  int count = this->Superclass::RenderOpaqueGeometry(viewport);
  if (this->ContourShown())
  {
    count += this->ContourActor->RenderOpaqueGeometry(viewport);
  }
  // An actor called directly does not check its own visibility, so leaving out this test would
  // draw a hidden sphere.
  if (this->MiddlePointActor->GetVisibility())
  {
    count += this->MiddlePointActor->RenderOpaqueGeometry(viewport);
  }
  return count;
}

//----------------------------------------------------------------------------
int vtkTarnelTestLineRepresentation3D::RenderTranslucentPolygonalGeometry(vtkViewport* viewport)
{
  int count = this->Superclass::RenderTranslucentPolygonalGeometry(viewport);
  // The actors draw in the passes of the view (depth peeling among them).
  this->ContourActor->SetPropertyKeys(this->GetPropertyKeys());
  this->MiddlePointActor->SetPropertyKeys(this->GetPropertyKeys());
  if (this->ContourShown())
  {
    count += this->ContourActor->RenderTranslucentPolygonalGeometry(viewport);
  }
  if (this->MiddlePointActor->GetVisibility())
  {
    count += this->MiddlePointActor->RenderTranslucentPolygonalGeometry(viewport);
  }
  return count;
}

//----------------------------------------------------------------------------
int vtkTarnelTestLineRepresentation3D::RenderOverlay(vtkViewport* viewport)
{
  int count = this->Superclass::RenderOverlay(viewport);
  if (this->ContourShown())
  {
    count += this->ContourActor->RenderOverlay(viewport);
  }
  if (this->MiddlePointActor->GetVisibility())
  {
    count += this->MiddlePointActor->RenderOverlay(viewport);
  }
  return count;
}

//----------------------------------------------------------------------------
vtkTypeBool vtkTarnelTestLineRepresentation3D::HasTranslucentPolygonalGeometry()
{
  // Opacity comes from the display node: at 0.5, for example, a visible sphere counts as
  // translucent and is drawn in the translucent pass instead of the opaque one. Hidden actors are
  // left out so that they do not request that pass.
  return this->Superclass::HasTranslucentPolygonalGeometry() ||
         (this->ContourShown() && this->ContourActor->HasTranslucentPolygonalGeometry()) ||
         (this->MiddlePointActor->GetVisibility() && this->MiddlePointActor->HasTranslucentPolygonalGeometry());
}

//----------------------------------------------------------------------------
void vtkTarnelTestLineRepresentation3D::ReleaseGraphicsResources(vtkWindow* window)
{
  this->Superclass::ReleaseGraphicsResources(window);
  if (this->CutTarget)
  {
    this->ContourActor->ReleaseGraphicsResources(window);
  }
  this->MiddlePointActor->ReleaseGraphicsResources(window);
}

//----------------------------------------------------------------------------
vtkPlane* vtkTarnelTestLineRepresentation3D::GetSlicingPlane()
{
  // This and the getters below return the representation's own objects, which it keeps owning;
  // callers must not delete them.
  return this->SlicingPlane;
}
vtkSphereSource* vtkTarnelTestLineRepresentation3D::GetMiddlePointSource()
{
  return this->MiddlePointSource;
}
vtkActor* vtkTarnelTestLineRepresentation3D::GetMiddlePointActor()
{
  return this->MiddlePointActor;
}
vtkActor* vtkTarnelTestLineRepresentation3D::GetContourActor()
{
  return this->ContourActor;
}
vtkCutter* vtkTarnelTestLineRepresentation3D::GetCutter()
{
  return this->Cutter;
}
vtkDataObject* vtkTarnelTestLineRepresentation3D::GetCutTarget()
{
  // Null until an update finds a test-line node that has a cut target.
  return this->CutTarget;
}
