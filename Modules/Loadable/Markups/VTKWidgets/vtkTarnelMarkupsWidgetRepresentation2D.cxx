/*
 * Keeps the control point styles of a slice view in step with the display node, one pipeline for
 * each control point type, and tells from a line's colours whether any of it shows in the slice.
 * UpdateFromKSDL refreshes the base's nodes first, then copies colours and opacity into the
 * pipelines that GetControlPointsPipeline hands out.
 */
#include "vtkTarnelMarkupsWidgetRepresentation2D.h"

#include <vtkKSDLMarkupsDisplayNode.h>

#include <vtkDataArray.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkProperty2D.h>

//----------------------------------------------------------------------------
vtkTarnelMarkupsWidgetRepresentation2D::vtkTarnelMarkupsWidgetRepresentation2D() = default;
vtkTarnelMarkupsWidgetRepresentation2D::~vtkTarnelMarkupsWidgetRepresentation2D() = default;

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidgetRepresentation2D::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
vtkTarnelMarkupsWidgetRepresentation2D::ControlPointsPipeline2D*
vtkTarnelMarkupsWidgetRepresentation2D::GetControlPointsPipeline(int controlPointType)
{
  if (controlPointType < 0 || controlPointType >= NumberOfControlPointTypes)
  {
    return nullptr;
  }
  // The pipeline still belongs to the representation; callers must not delete it.
  return &this->ControlPoints[controlPointType];
}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsWidgetRepresentation2D::IsRepresentationIntersectingSlice(vtkPolyData* lines,
  const char* arrayName)
{
  if (!lines || lines->GetNumberOfCells() == 0)
  {
    return false;
  }
  vtkDataArray* colors = arrayName ? lines->GetPointData()->GetArray(arrayName) : nullptr;
  // Without a four-component array there is no fade to read, so lines that have cells count as
  // visible.
  if (!colors || colors->GetNumberOfComponents() != 4)
  {
    return true;
  }
  // Faded out completely where the line is far from the slice.
  for (vtkIdType i = 0; i < colors->GetNumberOfTuples(); ++i)
  {
    // Component 3 is the opacity, and one point above zero is enough: 0, 0, 0.2 gives true, all
    // zeros give false.
    if (colors->GetComponent(i, 3) > 0.0)
    {
      return true;
    }
  }
  return false;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidgetRepresentation2D::UpdateFromKSDL(vtkKSDLNode* caller, unsigned long event, void* callData)
{
  this->Superclass::UpdateFromKSDL(caller, event, callData);
  vtkKSDLMarkupsDisplayNode* display = this->GetMarkupsDisplayNode();
  if (!display)
  {
    return;
  }
  // Indexed by control point type: 0 normal, 1 selected, 2 active. A new type needs its colour
  // added here, or its entry would be a null pointer read in the loop.
  const double* colors[NumberOfControlPointTypes] = { display->GetColor(), display->GetSelectedColor(),
    display->GetActiveColor() };
  for (int type = 0; type < NumberOfControlPointTypes; ++type)
  {
    this->ControlPoints[type].Property->SetColor(colors[type][0], colors[type][1], colors[type][2]);
    this->ControlPoints[type].Property->SetOpacity(display->GetOpacity());
  }
}
