/*
 * Reflects the input model's mesh across a plane in world coordinates and stores a copy in the
 * output model. The constructor wires one chain of filters (input to world, reflection, cell
 * reversal, world to output) that stays connected for the life of the tool. RunInternal refreshes
 * the transforms and the input connection, then updates the last filter, which pulls the data
 * through the whole chain. The result is deep copied, so the output model does not share the
 * filter's own data.
 */
#include "vtkTarnelDynamicModelerMirrorTool.h"

#include "vtkKSDLDynamicModelerNode.h"

#include <vtkKSDLModelNode.h>

#include <vtkGeneralTransform.h>
#include <vtkIntArray.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>
#include <vtkReverseSense.h>
#include <vtkStringArray.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

vtkStandardNewMacro(vtkTarnelDynamicModelerMirrorTool);

const char* const MIRROR_INPUT_MODEL_REFERENCE_ROLE = "Mirror.InputModel";
const char* const MIRROR_INPUT_PLANE_REFERENCE_ROLE = "Mirror.InputPlane";
const char* const MIRROR_OUTPUT_MODEL_REFERENCE_ROLE = "Mirror.OutputModel";

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerTool* vtkTarnelDynamicModelerMirrorTool::CreateToolInstance()
{
  return vtkTarnelDynamicModelerMirrorTool::New();
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerMirrorTool::vtkTarnelDynamicModelerMirrorTool()
{
  this->InputNodeInfo.emplace_back("Model", "Model to be mirrored.", MakeClassNames({ "vtkKSDLModelNode" }),
    MIRROR_INPUT_MODEL_REFERENCE_ROLE, true, false, MakeEvents({ 33, 17001, 15000 }));
  this->InputNodeInfo.emplace_back("Mirror plane", "Plane to mirror the model node.",
    MakeClassNames({ "vtkKSDLMarkupsPlaneNode", "vtkKSDLSliceNode" }), MIRROR_INPUT_PLANE_REFERENCE_ROLE, true, false,
    MakeEvents({ 33, 19008, 15000 }));
  this->OutputNodeInfo.emplace_back("Mirrored model", "Input model mirrored accross the plane.",
    MakeClassNames({ "vtkKSDLModelNode" }), MIRROR_OUTPUT_MODEL_REFERENCE_ROLE, false, false);

  this->InputModelToWorldTransform = vtkSmartPointer<vtkGeneralTransform>::New();
  this->InputModelToWorldTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->InputModelToWorldTransformFilter->SetTransform(this->InputModelToWorldTransform);
  this->MirrorTransform = vtkSmartPointer<vtkTransform>::New();
  // Post-multiplication makes the steps added in RunInternal apply to a point in the order they
  // are written. Identity() keeps this mode, so setting it once is enough.
  this->MirrorTransform->PostMultiply();
  this->MirrorFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->MirrorFilter->SetInputConnection(this->InputModelToWorldTransformFilter->GetOutputPort());
  this->MirrorFilter->SetTransform(this->MirrorTransform);
  // A reflection turns the winding of the cells around, so their point order is reversed to make
  // them face outward again. By default vtkReverseSense leaves the normals alone, which is right
  // here because the transform filter has already reflected them.
  this->ReverseNormalFilter = vtkSmartPointer<vtkReverseSense>::New();
  this->ReverseNormalFilter->SetInputConnection(this->MirrorFilter->GetOutputPort());
  this->OutputWorldToModelTransform = vtkSmartPointer<vtkGeneralTransform>::New();
  this->OutputWorldToModelTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->OutputWorldToModelTransformFilter->SetTransform(this->OutputWorldToModelTransform);
  this->OutputWorldToModelTransformFilter->SetInputConnection(this->ReverseNormalFilter->GetOutputPort());
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerMirrorTool::~vtkTarnelDynamicModelerMirrorTool() = default;

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerMirrorTool::RunInternal(vtkKSDLDynamicModelerNode* parameterNode)
{
  if (!this->HasRequiredInputs(parameterNode))
  {
    vtkErrorMacro("Invalid number of inputs");
    return false;
  }
  vtkKSDLModelNode* outputModel =
    vtkKSDLModelNode::SafeDownCast(parameterNode->GetNodeReference(MIRROR_OUTPUT_MODEL_REFERENCE_ROLE));
  // Having no output model means there is nothing to compute, which counts as success.
  if (!outputModel)
  {
    return true;
  }
  vtkKSDLModelNode* inputModel =
    vtkKSDLModelNode::SafeDownCast(parameterNode->GetNodeReference(MIRROR_INPUT_MODEL_REFERENCE_ROLE));
  if (!inputModel)
  {
    vtkErrorMacro("Invalid input model node!");
    return false;
  }
  double origin[3] = { 0.0, 0.0, 0.0 };
  double normal[3] = { 0.0, 0.0, 1.0 };
  if (!GetPlaneWorld(parameterNode->GetNodeReference(MIRROR_INPUT_PLANE_REFERENCE_ROLE), origin, normal))
  {
    vtkErrorMacro("Invalid input plane node!");
    return false;
  }
  // An empty input clears the output instead of leaving an earlier result in it. The plane is
  // checked before this, so an invalid plane fails even for an empty model.
  if (!inputModel->GetMesh() || inputModel->GetMesh()->GetNumberOfPoints() == 0)
  {
    SetOutputMesh(outputModel, vtkSmartPointer<vtkPolyData>::New());
    return true;
  }
  GetNodeToWorldTransform(inputModel, this->InputModelToWorldTransform);
  GetWorldToNodeTransform(outputModel, this->OutputWorldToModelTransform);
  // Reconnected on each run because the parameter node may refer to a different model than last
  // time.
  this->InputModelToWorldTransformFilter->SetInputConnection(inputModel->GetMeshConnection());

  // A reflection needs a unit normal: a slice normal may carry the slice's scale.
  if (vtkMath::Normalize(normal) == 0.0)
  {
    vtkErrorMacro("Invalid input plane node!");
    return false;
  }
  // The matrix is I - 2nn^T. For the normal (0, 0, 1) it is diagonal with 1, 1, -1. A normal of
  // length 2 would give 1 - 2 * 4 = -7 as the last entry, so the mesh would be stretched as well
  // as mirrored.
  vtkNew<vtkMatrix4x4> reflection;
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      reflection->SetElement(i, j, (i == j ? 1.0 : 0.0) - 2.0 * normal[i] * normal[j]);
    }
  }
  // Moves the plane to the origin, reflects, and moves back. With origin (0, 0, 5) and normal (0,
  // 0, 1), a point at z = 8 goes to 3, then -3, then 2. Identity() first drops the steps of the
  // previous run, which would otherwise pile up.
  this->MirrorTransform->Identity();
  this->MirrorTransform->Translate(-origin[0], -origin[1], -origin[2]);
  this->MirrorTransform->Concatenate(reflection);
  this->MirrorTransform->Translate(origin);
  this->OutputWorldToModelTransformFilter->Update();
  vtkSmartPointer<vtkPolyData> polyData = vtkSmartPointer<vtkPolyData>::New();
  polyData->DeepCopy(this->OutputWorldToModelTransformFilter->GetOutput());
  SetOutputMesh(outputModel, polyData);
  return true;
}
