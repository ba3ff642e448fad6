/*
 * Sets up a surface offset tool that thickens a model by linear extrusion along its normals. The
 * constructor hands the base class the reference roles, the extrusion filter and the error texts,
 * then lists one required input, one output and one thickness parameter. The only step left to
 * this class afterwards is SetOffset, which turns a distance into the filter's scale factor.
 */
#include "vtkTarnelDynamicModelerHollowTool.h"

#include <vtkIntArray.h>
#include <vtkLinearExtrusionFilter.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkStringArray.h>

vtkStandardNewMacro(vtkTarnelDynamicModelerHollowTool);

const char* const HOLLOW_INPUT_MODEL_REFERENCE_ROLE = "Hollow.InputModel";
const char* const HOLLOW_OUTPUT_MODEL_REFERENCE_ROLE = "Hollow.OutputModel";

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerTool* vtkTarnelDynamicModelerHollowTool::CreateToolInstance()
{
  return vtkTarnelDynamicModelerHollowTool::New();
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerHollowTool::vtkTarnelDynamicModelerHollowTool()
  : vtkTarnelDynamicModelerSurfaceOffsetTool(HOLLOW_INPUT_MODEL_REFERENCE_ROLE, HOLLOW_OUTPUT_MODEL_REFERENCE_ROLE,
      vtkSmartPointer<vtkLinearExtrusionFilter>::New(), "Invalid number of inputs", "Invalid input model node!")
{
  this->InputNodeInfo.emplace_back("Model", "Model to be hollowed.", MakeClassNames({ "vtkKSDLModelNode" }),
    HOLLOW_INPUT_MODEL_REFERENCE_ROLE, true, false, MakeEvents({ 33, 17001, 15000 }));
  this->OutputNodeInfo.emplace_back("Hollowed model",
    "Input model with its boundary surface converted to a shell. Surface normals must be computed for the model, for "
    "example using Vodezoz Ezozera module.",
    MakeClassNames({ "vtkKSDLModelNode" }), HOLLOW_OUTPUT_MODEL_REFERENCE_ROLE, false, false);
  this->InputParameterInfo.emplace_back("Shell thickness",
    "Shell thickness of the generated hollow model. Keep the value low to avoid self-intersection.", "ShellThickness",
    PARAMETER_DOUBLE, vtkVariant(1.0));

  // The unchecked cast, here and in SetOffset, holds because the filter given to the base class
  // constructor above is a vtkLinearExtrusionFilter. Passing another filter type there would break
  // both.
  vtkLinearExtrusionFilter* filter = static_cast<vtkLinearExtrusionFilter*>(this->OffsetFilter.GetPointer());
  filter->SetExtrusionTypeToNormalExtrusion();
  filter->SetScaleFactor(1.0);
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerHollowTool::~vtkTarnelDynamicModelerHollowTool() = default;

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerHollowTool::SetOffset(double distance)
{
  // In normal extrusion the scale factor multiplies each point normal, so with unit normals it
  // equals the thickness: 2.5 moves each copied point 2.5 along its normal.
  static_cast<vtkLinearExtrusionFilter*>(this->OffsetFilter.GetPointer())->SetScaleFactor(distance);
}
