/*
 * Refines the surface of one model node and stores the result in another, doing the work in world
 * coordinates. The constructor declares the node and parameter rows and wires a lasting pipeline:
 * transform to world, triangulation, three subdivision filters side by side, and a transform to
 * the output node. RunInternal chooses which branch feeds that last transform, then fills in the
 * transforms and the input and updates the last filter. VTK executes on demand, so the branches
 * that were not chosen do no work. The filters outlive a run, so their connections and counts
 * carry over to the next one.
 */
#include "vtkTarnelDynamicModelerSubdivideTool.h"

#include "vtkKSDLDynamicModelerNode.h"

#include <vtkKSDLModelNode.h>

#include <vtkButterflySubdivisionFilter.h>
#include <vtkDoubleArray.h>
#include <vtkGeneralTransform.h>
#include <vtkIntArray.h>
#include <vtkLinearSubdivisionFilter.h>
#include <vtkLoopSubdivisionFilter.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>
#include <vtkStringArray.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

vtkStandardNewMacro(vtkTarnelDynamicModelerSubdivideTool);

// The rows in the constructor and the lookups in RunInternal both go through these role strings,
// so the two must stay in step.
const char* const SUBDIVIDE_INPUT_MODEL_REFERENCE_ROLE = "Subdivide.InputModel";
const char* const SUBDIVIDE_OUTPUT_MODEL_REFERENCE_ROLE = "Subdivide.OutputModel";

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerTool* vtkTarnelDynamicModelerSubdivideTool::CreateToolInstance()
{
  // The new object carries one reference, which passes to the caller.
  return vtkTarnelDynamicModelerSubdivideTool::New();
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerSubdivideTool::vtkTarnelDynamicModelerSubdivideTool()
{
  // The first flag marks the model as required, so HasRequiredInputs turns down a run without it;
  // the second says that the role takes a single model.
  this->InputNodeInfo.emplace_back("Model node", "Model node to subdivide.", MakeClassNames({ "vtkKSDLModelNode" }),
    SUBDIVIDE_INPUT_MODEL_REFERENCE_ROLE, true, false, MakeEvents({ 33, 17001, 15000 }));
  // The output is not marked as required, yet Run still refuses to start unless at least one
  // output is set.
  this->OutputNodeInfo.emplace_back("Output model (subdivided)", "Result from using the selected subdivision filter.",
    MakeClassNames({ "vtkKSDLModelNode" }), SUBDIVIDE_OUTPUT_MODEL_REFERENCE_ROLE, false, false);
  // The order of the parameter rows matters: RunInternal reads the algorithm as parameter 0 and
  // the number of iterations as parameter 1.
  StructParameterInfo algorithm("Subdivision algorithm", "Method used to calculate the new cells of the output mesh.",
    "SubdivisionAlgorithm", PARAMETER_STRING_ENUM, vtkVariant("Butterfly"));
  // RunInternal compares the chosen text with these exact spellings, so a renamed value must be
  // changed there too.
  algorithm.PossibleValues = MakeClassNames({ "Butterfly", "Linear", "Loop" });
  this->InputParameterInfo.push_back(algorithm);
  StructParameterInfo iterations("Number of iterations",
    "Number of times the subdivision algorithm is applied. If 0, the input mesh is only "
    "triangulated.",
    "NumberOfIterations", PARAMETER_INT, vtkVariant(1));
  // Replaces the range of -99.99 to 99.99 that a new parameter row starts with.
  iterations.NumberRange->SetValue(0, 0.0);
  iterations.NumberRange->SetValue(1, 20.0);
  this->InputParameterInfo.push_back(iterations);

  this->InputModelToWorldTransform = vtkSmartPointer<vtkGeneralTransform>::New();
  this->InputModelToWorldTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  // The filter holds on to this transform object, so a run changes the object's content and never
  // has to set it again.
  this->InputModelToWorldTransformFilter->SetTransform(this->InputModelToWorldTransform);
  this->TriangleFilter = vtkSmartPointer<vtkTriangleFilter>::New();
  // The subdivision filters work on triangles, so polygons and strips have to be split before they
  // arrive.
  this->TriangleFilter->SetInputConnection(this->InputModelToWorldTransformFilter->GetOutputPort());
  this->ButterflyFilter = vtkSmartPointer<vtkButterflySubdivisionFilter>::New();
  this->ButterflyFilter->SetInputConnection(this->TriangleFilter->GetOutputPort());
  this->LinearFilter = vtkSmartPointer<vtkLinearSubdivisionFilter>::New();
  this->LinearFilter->SetInputConnection(this->TriangleFilter->GetOutputPort());
  this->LoopFilter = vtkSmartPointer<vtkLoopSubdivisionFilter>::New();
  this->LoopFilter->SetInputConnection(this->TriangleFilter->GetOutputPort());
  this->OutputWorldToModelTransform = vtkSmartPointer<vtkGeneralTransform>::New();
  this->OutputWorldToModelTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->OutputWorldToModelTransformFilter->SetTransform(this->OutputWorldToModelTransform);
  // Until a run names an algorithm the refined surface comes from the
  // default one.
  this->OutputWorldToModelTransformFilter->SetInputConnection(this->ButterflyFilter->GetOutputPort());
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerSubdivideTool::~vtkTarnelDynamicModelerSubdivideTool() = default;

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerSubdivideTool::RunInternal(vtkKSDLDynamicModelerNode* parameterNode)
{
  // Also rules out a null parameter node, which the lines below rely on.
  if (!this->HasRequiredInputs(parameterNode))
  {
    vtkErrorMacro("Invalid number of inputs");
    return false;
  }
  vtkKSDLModelNode* outputModel =
    vtkKSDLModelNode::SafeDownCast(parameterNode->GetNodeReference(SUBDIVIDE_OUTPUT_MODEL_REFERENCE_ROLE));
  // Without an output model there is nowhere to put a result; this counts as success and the input
  // is not looked at.
  if (!outputModel)
  {
    return true;
  }
  // An unset attribute gives the default of 1.
  const int iterations = this->GetNthInputParameterValue(1, parameterNode).ToInt();
  if (iterations > 0)
  {
    // The count goes to all three filters, whichever is chosen below. Each iteration splits a
    // triangle into four, so 100 triangles become 400 after one iteration and 6400 after three.
    this->ButterflyFilter->SetNumberOfSubdivisions(iterations);
    this->LinearFilter->SetNumberOfSubdivisions(iterations);
    this->LoopFilter->SetNumberOfSubdivisions(iterations);
    const std::string algorithm = this->GetNthInputParameterValueAsString(0, parameterNode);
    if (algorithm == "Butterfly")
    {
      this->OutputWorldToModelTransformFilter->SetInputConnection(this->ButterflyFilter->GetOutputPort());
    }
    else if (algorithm == "Linear")
    {
      this->OutputWorldToModelTransformFilter->SetInputConnection(this->LinearFilter->GetOutputPort());
    }
    else if (algorithm == "Loop")
    {
      this->OutputWorldToModelTransformFilter->SetInputConnection(this->LoopFilter->GetOutputPort());
    }
  }
  else
  {
    // With no iterations the subdivision filters are bypassed and the triangulated world surface
    // goes straight to the output transform.
    this->OutputWorldToModelTransformFilter->SetInputConnection(this->TriangleFilter->GetOutputPort());
  }
  vtkKSDLModelNode* inputModel =
    vtkKSDLModelNode::SafeDownCast(parameterNode->GetNodeReference(SUBDIVIDE_INPUT_MODEL_REFERENCE_ROLE));
  if (!inputModel)
  {
    vtkErrorMacro("Invalid input model node!");
    return false;
  }
  if (!inputModel->GetMesh() || inputModel->GetMesh()->GetNumberOfPoints() == 0)
  {
    return true;
  }
  // Parent transforms can change between runs, so both are read anew. Where input and output share
  // a parent the two cancel out.
  GetNodeToWorldTransform(inputModel, this->InputModelToWorldTransform);
  GetWorldToNodeTransform(outputModel, this->OutputWorldToModelTransform);
  this->InputModelToWorldTransformFilter->SetInputConnection(inputModel->GetMeshConnection());
  // Pulls the data through the whole chosen branch, so connections, counts and transforms must be
  // set by now.
  this->OutputWorldToModelTransformFilter->Update();
  vtkSmartPointer<vtkPolyData> polyData = vtkSmartPointer<vtkPolyData>::New();
  // The filter's output object is filled again by the next run; the deep copy gives the model node
  // data of its own.
  polyData->DeepCopy(this->OutputWorldToModelTransformFilter->GetOutput());
  SetOutputMesh(outputModel, polyData);
  return true;
}
