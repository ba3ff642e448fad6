/*
 * Moves a surface along its point normals, leaving the filter that does the moving to the
 * subclass. The constructor takes that filter and builds the pipeline around it; RunInternal
 * refreshes the transforms, the distance and the input, then updates the last filter. Control
 * passes to the subclass once per run, through SetOffset, before the pipeline executes. The offset
 * filter's input is switched in each such run, depending on whether the model brings its own
 * normals.
 */
#include "vtkTarnelDynamicModelerSurfaceOffsetTool.h"

#include "vtkKSDLDynamicModelerNode.h"

#include <vtkKSDLModelNode.h>

#include <vtkGeneralTransform.h>
#include <vtkPolyData.h>
#include <vtkAlgorithm.h>
#include <vtkAlgorithmOutput.h>
#include <vtkPolyDataNormals.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerSurfaceOffsetTool::vtkTarnelDynamicModelerSurfaceOffsetTool(const char* inputRole,
  const char* outputRole, vtkAlgorithm* offsetFilter, const char* missingInputsMessage, const char* invalidInputMessage)
  : OffsetFilter(offsetFilter)
  , InputModelRole(inputRole)
  , OutputModelRole(outputRole)
  , MissingInputsMessage(missingInputsMessage)
  , InvalidInputMessage(invalidInputMessage)
{
  // The role and message pointers are stored without copying the text, so they must outlive the
  // tool, as string literals do. The offset filter must not be null, since it is connected below.
  this->InputModelToWorldTransform = vtkSmartPointer<vtkGeneralTransform>::New();
  this->InputModelToWorldTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->InputModelToWorldTransformFilter->SetTransform(this->InputModelToWorldTransform);
  this->InputNormalsFilter = MakeInputNormalsFilter();
  this->InputNormalsFilter->SetInputConnection(this->InputModelToWorldTransformFilter->GetOutputPort());
  // A provisional connection: RunInternal sets it again before each update.
  this->OffsetFilter->SetInputConnection(this->InputModelToWorldTransformFilter->GetOutputPort());
  this->TriangleFilter = vtkSmartPointer<vtkTriangleFilter>::New();
  this->TriangleFilter->SetInputConnection(this->OffsetFilter->GetOutputPort());
  this->NormalsFilter = vtkSmartPointer<vtkPolyDataNormals>::New();
  this->NormalsFilter->SetInputConnection(this->TriangleFilter->GetOutputPort());
  // Turns the normals outward, which is well defined for a closed surface.
  this->NormalsFilter->AutoOrientNormalsOn();
  this->OutputWorldToModelTransform = vtkSmartPointer<vtkGeneralTransform>::New();
  this->OutputWorldToModelTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->OutputWorldToModelTransformFilter->SetTransform(this->OutputWorldToModelTransform);
  this->OutputWorldToModelTransformFilter->SetInputConnection(this->NormalsFilter->GetOutputPort());
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerSurfaceOffsetTool::~vtkTarnelDynamicModelerSurfaceOffsetTool() = default;

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerSurfaceOffsetTool::RunInternal(vtkKSDLDynamicModelerNode* parameterNode)
{
  if (!this->HasRequiredInputs(parameterNode))
  {
    vtkErrorMacro(<< this->MissingInputsMessage);
    return false;
  }
  vtkKSDLModelNode* outputModel =
    vtkKSDLModelNode::SafeDownCast(parameterNode->GetNodeReference(this->OutputModelRole));
  if (!outputModel)
  {
    return true;
  }
  vtkKSDLModelNode* inputModel = vtkKSDLModelNode::SafeDownCast(parameterNode->GetNodeReference(this->InputModelRole));
  if (!inputModel)
  {
    vtkErrorMacro(<< this->InvalidInputMessage);
    return false;
  }
  if (!inputModel->GetMesh() || inputModel->GetMesh()->GetNumberOfPoints() == 0)
  {
    // Empties the output, so that no surface from an earlier run stays behind once the input has
    // nothing to offset.
    SetOutputMesh(outputModel, vtkSmartPointer<vtkPolyData>::New());
    return true;
  }
  GetNodeToWorldTransform(inputModel, this->InputModelToWorldTransform);
  GetWorldToNodeTransform(outputModel, this->OutputWorldToModelTransform);
  // The offset takes place after the transform to world, so the distance is in world units. Under
  // a parent that scales by 2, a distance of 3 moves points 3 in the world, which is 1.5 in the
  // model's own coordinates.
  this->SetOffset(this->GetNthInputParameterValueAsDouble(0, parameterNode));
  this->InputModelToWorldTransformFilter->SetInputConnection(inputModel->GetMeshConnection());
  // A surface without point normals gets them first.
  this->OffsetFilter->SetInputConnection(HasPointNormals(inputModel)
                                           ? this->InputModelToWorldTransformFilter->GetOutputPort()
                                           : this->InputNormalsFilter->GetOutputPort());
  // Has to follow the choice of input above, since it executes whatever is connected at this
  // moment.
  this->OutputWorldToModelTransformFilter->Update();
  vtkSmartPointer<vtkPolyData> polyData = vtkSmartPointer<vtkPolyData>::New();
  // Detaches the result from the filter, whose output object is reused by the next run.
  polyData->DeepCopy(this->OutputWorldToModelTransformFilter->GetOutput());
  SetOutputMesh(outputModel, polyData);
  return true;
}
