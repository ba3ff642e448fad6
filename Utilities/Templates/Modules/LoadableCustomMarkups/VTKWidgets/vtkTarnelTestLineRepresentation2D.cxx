#include "vtkTarnelTestLineRepresentation2D.h"

#include <vtkKSDLMarkupsDisplayNode.h>
#include <vtkKSDLMarkupsNode.h>

#include <vtkActor2D.h>
#include <vtkGlyphSource2D.h>
#include <vtkObjectFactory.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProperty2D.h>

#include <algorithm>

vtkStandardNewMacro(vtkTarnelTestLineRepresentation2D);

//----------------------------------------------------------------------------
vtkTarnelTestLineRepresentation2D::vtkTarnelTestLineRepresentation2D()
{
  this->MiddlePointSource->SetCenter(0.0, 0.0, 0.0);
  this->MiddlePointSource->SetScale(5.0);
  this->MiddlePointSource->SetGlyphTypeToDiamond();
  this->MiddlePointSource->FilledOn();
  this->MiddlePointMapper->SetInputConnection(this->MiddlePointSource->GetOutputPort());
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
void vtkTarnelTestLineRepresentation2D::UpdateFromKSDL(vtkKSDLMarkupsNode* node, vtkKSDLMarkupsDisplayNode* display,
  bool visible, bool lineInSlice, const double viewport0[2], const double viewport1[2], double glyphPixels)
{
  if (!node || !visible || node->GetNumberOfDefinedControlPoints(true) != 2 || !lineInSlice)
  {
    this->MiddlePointActor->VisibilityOff();
    return;
  }
  this->MiddlePointSource->SetCenter((viewport0[0] + viewport1[0]) * 0.5, (viewport0[1] + viewport1[1]) * 0.5, 0.0);
  this->MiddlePointSource->SetScale(std::max(5.0, glyphPixels));
  this->MiddlePointSource->Update();
  if (display)
  {
    double color[3];
    display->GetSelectedColor(color);
    this->MiddlePointActor->GetProperty()->SetColor(color);
    this->MiddlePointActor->GetProperty()->SetOpacity(display->GetOpacity());
  }
  this->MiddlePointActor->VisibilityOn();
}

//----------------------------------------------------------------------------
void vtkTarnelTestLineRepresentation2D::GetActors(std::vector<vtkProp*>& actors)
{
  actors.push_back(this->MiddlePointActor);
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
