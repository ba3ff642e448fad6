#include "vtkTarnelDynamicModelerHollowTool.h"

#include "vtkKSDLDynamicModelerNode.h"

#include <vtkKSDLModelNode.h>

#include <vtkGeneralTransform.h>
#include <vtkIntArray.h>
#include <vtkLinearExtrusionFilter.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkStringArray.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

vtkStandardNewMacro(vtkTarnelDynamicModelerHollowTool);

namespace
{
const char* INPUT_MODEL_ROLE = "Hollow.InputModel";
const char* OUTPUT_MODEL_ROLE = "Hollow.OutputModel";
} // namespace

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerTool* vtkTarnelDynamicModelerHollowTool::CreateToolInstance()
{
  return vtkTarnelDynamicModelerHollowTool::New();
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerHollowTool::vtkTarnelDynamicModelerHollowTool()
{
  this->InputNodeInfo.emplace_back("Model", "Model to be hollowed.", MakeClassNames({ "vtkKSDLModelNode" }),
                                   INPUT_MODEL_ROLE, true, false, MakeEvents({ 33, 17001, 15000 }));
  this->OutputNodeInfo.emplace_back(
    "Hollowed model",
    "Input model with its boundary surface converted to a shell. Surface normals must be computed for the model, for "
    "example using Vodezoz Ezozera module.",
    MakeClassNames({ "vtkKSDLModelNode" }), OUTPUT_MODEL_ROLE, false, false);
  this->InputParameterInfo.emplace_back(
    "Shell thickness",
    "Shell thickness of the generated hollow model. Keep the value low to avoid self-intersection.", "ShellThickness",
    PARAMETER_DOUBLE, vtkVariant(1.0));

  this->InputModelToWorldTransform = vtkSmartPointer<vtkGeneralTransform>::New();
  this->InputModelToWorldTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->InputModelToWorldTransformFilter->SetTransform(this->InputModelToWorldTransform);
  this->InputNormalsFilter = MakeInputNormalsFilter();
  this->InputNormalsFilter->SetInputConnection(this->InputModelToWorldTransformFilter->GetOutputPort());
  this->ShellFilter = vtkSmartPointer<vtkLinearExtrusionFilter>::New();
  this->ShellFilter->SetInputConnection(this->InputModelToWorldTransformFilter->GetOutputPort());
  this->ShellFilter->SetExtrusionTypeToNormalExtrusion();
  this->ShellFilter->SetScaleFactor(1.0);
  this->TriangleFilter = vtkSmartPointer<vtkTriangleFilter>::New();
  this->TriangleFilter->SetInputConnection(this->ShellFilter->GetOutputPort());
  this->NormalsFilter = vtkSmartPointer<vtkPolyDataNormals>::New();
  this->NormalsFilter->SetInputConnection(this->TriangleFilter->GetOutputPort());
  this->NormalsFilter->AutoOrientNormalsOn();
  this->OutputWorldToModelTransform = vtkSmartPointer<vtkGeneralTransform>::New();
  this->OutputWorldToModelTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->OutputWorldToModelTransformFilter->SetTransform(this->OutputWorldToModelTransform);
  this->OutputWorldToModelTransformFilter->SetInputConnection(this->NormalsFilter->GetOutputPort());
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerHollowTool::~vtkTarnelDynamicModelerHollowTool() = default;

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerHollowTool::RunInternal(vtkKSDLDynamicModelerNode* parameterNode)
{
  if (!this->HasRequiredInputs(parameterNode))
  {
    vtkErrorMacro("Invalid number of inputs");
    return false;
  }
  vtkKSDLModelNode* outputModel = vtkKSDLModelNode::SafeDownCast(parameterNode->GetNodeReference(OUTPUT_MODEL_ROLE));
  if (!outputModel)
  {
    return true;
  }
  vtkKSDLModelNode* inputModel = vtkKSDLModelNode::SafeDownCast(parameterNode->GetNodeReference(INPUT_MODEL_ROLE));
  if (!inputModel)
  {
    vtkErrorMacro("Invalid input model node!");
    return false;
  }
  if (!inputModel->GetMesh() || inputModel->GetMesh()->GetNumberOfPoints() == 0)
  {
    SetOutputMesh(outputModel, vtkSmartPointer<vtkPolyData>::New());
    return true;
  }
  GetNodeToWorldTransform(inputModel, this->InputModelToWorldTransform);
  GetWorldToNodeTransform(outputModel, this->OutputWorldToModelTransform);
  this->ShellFilter->SetScaleFactor(this->GetNthInputParameterValueAsDouble(0, parameterNode));
  this->InputModelToWorldTransformFilter->SetInputConnection(inputModel->GetMeshConnection());
  // A surface without point normals gets them first.
  this->ShellFilter->SetInputConnection(HasPointNormals(inputModel) ? this->InputModelToWorldTransformFilter->GetOutputPort()
                                                                    : this->InputNormalsFilter->GetOutputPort());
  this->OutputWorldToModelTransformFilter->Update();
  vtkSmartPointer<vtkPolyData> polyData = vtkSmartPointer<vtkPolyData>::New();
  polyData->DeepCopy(this->OutputWorldToModelTransformFilter->GetOutput());
  SetOutputMesh(outputModel, polyData);
  return true;
}
