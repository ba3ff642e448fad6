/*
 * Turns the visualisation of transform display nodes into 3D actors. The visualizer delivers world
 * coordinates, which is what a 3D actor draws in, so the geometry goes to the mapper without a
 * matrix of its own. DrawDisplayNode hands back both the actor and the poly data through its
 * reference parameters, and takes the surface look from the display node.
 */
#include "vtkKSDLTransformsDisplayableManager3D.h"

#include <vtkTarnelTransformVisualizer.h>

#include <vtkKSDLTransformDisplayNode.h>

#include <vtkActor.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>

#include <algorithm>

vtkStandardNewMacro(vtkKSDLTransformsDisplayableManager3D);

//----------------------------------------------------------------------------
vtkKSDLTransformsDisplayableManager3D::vtkKSDLTransformsDisplayableManager3D() = default;

//----------------------------------------------------------------------------
vtkKSDLTransformsDisplayableManager3D::~vtkKSDLTransformsDisplayableManager3D() = default;

//----------------------------------------------------------------------------
vtkActor* vtkKSDLTransformsDisplayableManager3D::GetActorByDisplayNodeID(const char* displayNodeID)
{
  return vtkActor::SafeDownCast(this->GetPropByDisplayNodeID(displayNodeID));
}

//----------------------------------------------------------------------------
bool vtkKSDLTransformsDisplayableManager3D::IsShownInViewKind(vtkKSDLTransformDisplayNode* display)
{
  return display->GetVisibility3D() != 0;
}

//----------------------------------------------------------------------------
void vtkKSDLTransformsDisplayableManager3D::DrawDisplayNode(vtkKSDLTransformDisplayNode* display,
  vtkSmartPointer<vtkProp>& prop, vtkSmartPointer<vtkPolyData>& drawn)
{
  drawn = vtkSmartPointer<vtkPolyData>::New();
  vtkTarnelTransformVisualizer::GetVisualization3D(display, drawn);
  vtkNew<vtkPolyDataMapper> mapper;
  mapper->SetInputData(drawn);
  ColorByMagnitude(mapper, display);
  vtkNew<vtkActor> actor;
  actor->SetMapper(mapper);
  vtkProperty* property = actor->GetProperty();
  const bool contour = display->GetVisualizationMode() == vtkKSDLTransformDisplayNode::VIS_MODE_CONTOUR;
  // Contour surfaces have an opacity of their own, since nested surfaces hide each other when
  // opaque; glyphs and grids take the general one.
  property->SetOpacity(contour ? display->GetContourOpacity() : display->GetOpacity());
  // Widths below 1 are raised to 1. The width matters for a grid drawn as plain lines; tubes and
  // surfaces have their thickness in the geometry.
  property->SetLineWidth(static_cast<float>(std::max(1.0, display->GetLineWidth())));
  property->SetAmbient(display->GetAmbient());
  property->SetDiffuse(display->GetDiffuse());
  property->SetSpecular(display->GetSpecular());
  property->SetSpecularPower(display->GetPower());
  prop = actor.GetPointer();
}
