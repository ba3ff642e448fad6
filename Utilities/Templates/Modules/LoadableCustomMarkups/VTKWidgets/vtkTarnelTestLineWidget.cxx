#include "vtkTarnelTestLineWidget.h"

#include "vtkTarnelTestLineRepresentation2D.h"
#include "vtkTarnelTestLineRepresentation3D.h"

#include <vtkKSDLMarkupsNode.h>
#include <vtkKSDLSliceNode.h>

#include <vtkObjectFactory.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>

#include <algorithm>

vtkStandardNewMacro(vtkTarnelTestLineWidget);

//----------------------------------------------------------------------------
vtkTarnelTestLineWidget::vtkTarnelTestLineWidget() = default;
vtkTarnelTestLineWidget::~vtkTarnelTestLineWidget() = default;

//----------------------------------------------------------------------------
vtkTarnelTestLineWidget* vtkTarnelTestLineWidget::CreateInstance()
{
  // New() takes the object factory's override first.
  return vtkTarnelTestLineWidget::New();
}

//----------------------------------------------------------------------------
void vtkTarnelTestLineWidget::CreateDefaultRepresentation(vtkKSDLMarkupsDisplayNode*, vtkKSDLAbstractViewNode* viewNode,
  vtkRenderer*)
{
  this->Representation2D = nullptr;
  this->Representation3D = nullptr;
  if (vtkKSDLSliceNode::SafeDownCast(viewNode))
  {
    this->Representation2D = vtkSmartPointer<vtkTarnelTestLineRepresentation2D>::New();
  }
  else
  {
    this->Representation3D = vtkSmartPointer<vtkTarnelTestLineRepresentation3D>::New();
  }
}

//----------------------------------------------------------------------------
vtkTarnelTestLineRepresentation2D* vtkTarnelTestLineWidget::GetRepresentation2D()
{
  return this->Representation2D;
}
vtkTarnelTestLineRepresentation3D* vtkTarnelTestLineWidget::GetRepresentation3D()
{
  return this->Representation3D;
}

//----------------------------------------------------------------------------
void vtkTarnelTestLineWidget::OnViewChanged()
{
  this->CreateDefaultRepresentation(this->GetMarkupsDisplayNode(), this->GetViewNode(), this->GetRenderer());
}

//----------------------------------------------------------------------------
void vtkTarnelTestLineWidget::GetAdditionalProps(std::vector<vtkProp*>& props)
{
  if (this->Representation2D)
  {
    this->Representation2D->GetActors(props);
  }
  if (this->Representation3D)
  {
    this->Representation3D->GetActors(props);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelTestLineWidget::UpdateAdditionalProps()
{
  vtkKSDLMarkupsNode* node = this->GetMarkupsNode();
  const bool visible = node && this->GetRenderer() && this->IsVisibleInView();
  if (this->Representation3D)
  {
    // The middle point is as big as the control points' glyphs.
    double middle[3] = { 0.0, 0.0, 0.0 };
    if (node && node->GetNumberOfControlPoints() == 2)
    {
      double p0[3], p1[3];
      node->GetNthControlPointPositionWorld(0, p0);
      node->GetNthControlPointPositionWorld(1, p1);
      for (int i = 0; i < 3; ++i)
      {
        middle[i] = (p0[i] + p1[i]) * 0.5;
      }
    }
    this->Representation3D->UpdateFromKSDL(node, this->GetMarkupsDisplayNode(),
      0.5 * this->GetGlyphDiameterWorld(middle), visible);
  }
  if (this->Representation2D)
  {
    double viewport[2][2] = { { 0.0, 0.0 }, { 0.0, 0.0 } };
    const int* origin = this->GetRenderer() ? this->GetRenderer()->GetOrigin() : nullptr;
    for (int n = 0; node && n < 2 && n < node->GetNumberOfControlPoints(); ++n)
    {
      double world[3];
      node->GetNthControlPointPositionWorld(n, world);
      double display[2];
      this->WorldToDisplay(world, display);
      // Viewport coordinates, at the centre of the pixel the way the line is drawn.
      viewport[n][0] = display[0] - (origin ? origin[0] : 0) + 0.5;
      viewport[n][1] = display[1] - (origin ? origin[1] : 0) + 0.5;
    }
    const bool lineInSlice = this->GetLinePolyData() && this->GetLinePolyData()->GetNumberOfCells() > 0;
    const double glyphPixels = this->GetGlyphDiameterWorld() / std::max(1e-9, this->GetWorldPerPixel());
    this->Representation2D->UpdateFromKSDL(node, this->GetMarkupsDisplayNode(), visible, lineInSlice, viewport[0],
      viewport[1], glyphPixels);
  }
}
