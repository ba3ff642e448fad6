/*
 * Turns the visualisation of transform display nodes into 2D actors for a slice view.
 * PrepareDrawing stores the world-to-view matrix of the current slice in RASToDisplay, and
 * DrawDisplayNode sends the geometry built for a display node through that matrix, so
 * PrepareDrawing has to run first, and again after the slice has changed. Colour comes from the
 * displacement magnitudes, opacity and line width from the display node.
 */
#include "vtkKSDLTransformsDisplayableManager2D.h"

#include <vtkTarnelTransformVisualizer.h>

#include <vtkKSDLSliceNode.h>
#include <vtkKSDLTransformDisplayNode.h>

#include <vtkActor2D.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProperty2D.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>

vtkStandardNewMacro(vtkKSDLTransformsDisplayableManager2D);

//----------------------------------------------------------------------------
vtkKSDLTransformsDisplayableManager2D::vtkKSDLTransformsDisplayableManager2D()
  : RASToDisplay(vtkSmartPointer<vtkMatrix4x4>::New())
{
}

//----------------------------------------------------------------------------
vtkKSDLTransformsDisplayableManager2D::~vtkKSDLTransformsDisplayableManager2D() = default;

//----------------------------------------------------------------------------
vtkActor2D* vtkKSDLTransformsDisplayableManager2D::GetActorByDisplayNodeID(const char* displayNodeID)
{
  // The cast gives null both when no prop is found and when the prop is not a 2D actor.
  return vtkActor2D::SafeDownCast(this->GetPropByDisplayNodeID(displayNodeID));
}

//----------------------------------------------------------------------------
bool vtkKSDLTransformsDisplayableManager2D::IsShownInViewKind(vtkKSDLTransformDisplayNode* display)
{
  return display->GetVisibility2D() != 0;
}

//----------------------------------------------------------------------------
void vtkKSDLTransformsDisplayableManager2D::OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller)
{
  // A slice that moves redraws what is drawn; a redraw already waiting for
  // the next render reads the slice then.
  if (this->HasDrawings())
  {
    this->Superclass::OnKSDLDisplayableNodeModifiedEvent(caller);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLTransformsDisplayableManager2D::PrepareDrawing()
{
  // World to view: the inverse of XY-to-RAS, half a pixel to the pixel centre.
  vtkKSDLSliceNode* sliceNode = vtkKSDLSliceNode::SafeDownCast(this->GetKSDLDisplayableNode());
  vtkNew<vtkMatrix4x4> rasToXY;
  vtkMatrix4x4::Invert(sliceNode->GetXYToRAS(), rasToXY);
  vtkNew<vtkMatrix4x4> halfPixel;
  halfPixel->SetElement(0, 3, 0.5);
  halfPixel->SetElement(1, 3, 0.5);
  // The right-hand matrix acts first: world to XY, then the half pixel. A point at XY (10, 20)
  // comes out at (10.5, 20.5). With the factors swapped, the 0.5 would be added in world
  // millimetres instead.
  vtkMatrix4x4::Multiply4x4(halfPixel, rasToXY, this->RASToDisplay);
}

//----------------------------------------------------------------------------
void vtkKSDLTransformsDisplayableManager2D::DrawDisplayNode(vtkKSDLTransformDisplayNode* display,
  vtkSmartPointer<vtkProp>& prop, vtkSmartPointer<vtkPolyData>& drawn)
{
  vtkNew<vtkPolyData> world;
  vtkTarnelTransformVisualizer::GetVisualization2D(display,
    vtkKSDLSliceNode::SafeDownCast(this->GetKSDLDisplayableNode()), world);
  vtkNew<vtkTransform> rasToDisplay;
  rasToDisplay->SetMatrix(this->RASToDisplay);
  vtkNew<vtkTransformPolyDataFilter> toDisplay;
  toDisplay->SetInputData(world);
  toDisplay->SetTransform(rasToDisplay);
  toDisplay->Update();
  // The filter dies at the end of this method; the smart pointer holds its own reference, which
  // keeps the output alive for the caller.
  drawn = toDisplay->GetOutput();
  vtkNew<vtkPolyDataMapper2D> mapper;
  mapper->SetInputData(drawn);
  ColorByMagnitude(mapper, display);
  vtkNew<vtkActor2D> actor;
  actor->SetMapper(mapper);
  actor->GetProperty()->SetOpacity(display->GetOpacity());
  // A thickness of 0 or less is drawn one pixel wide, so that the lines do not vanish.
  actor->GetProperty()->SetLineWidth(static_cast<float>(std::max(1, display->GetSliceIntersectionThickness())));
  prop = actor.GetPointer();
}
