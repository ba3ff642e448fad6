#include "vtkTarnelDynamicModelerCurveCutTool.h"

#include "vtkKSDLDynamicModelerNode.h"

#include <vtkKSDLMarkupsCurveNode.h>
#include <vtkKSDLMarkupsFiducialNode.h>
#include <vtkKSDLModelNode.h>

#include <vtkCleanPolyData.h>
#include <vtkClipPolyData.h>
#include <vtkConnectivityFilter.h>
#include <vtkGeneralTransform.h>
#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSelectPolyData.h>
#include <vtkStringArray.h>
#include <vtkTransformPolyDataFilter.h>

#include <string>

vtkStandardNewMacro(vtkTarnelDynamicModelerCurveCutTool);

namespace
{
const char* INPUT_MODEL_ROLE = "CurveCut.InputModel";
const char* INPUT_CURVE_ROLE = "CurveCut.InputCurve";
const char* INPUT_INSIDE_POINT_ROLE = "CurveCut.InsidePoint";
const char* OUTPUT_INSIDE_ROLE = "CurveCut.OutputInside";
const char* OUTPUT_OUTSIDE_ROLE = "CurveCut.OutputOutside";
const char* STRAIGHT_CUT_ATTRIBUTE = "CurveCut.StraightCut";
} // namespace

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerTool* vtkTarnelDynamicModelerCurveCutTool::CreateToolInstance()
{
  return vtkTarnelDynamicModelerCurveCutTool::New();
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerCurveCutTool::vtkTarnelDynamicModelerCurveCutTool()
{
  this->InputNodeInfo.emplace_back("Model", "Model node to be cut with the curve.",
                                   MakeClassNames({ "vtkKSDLModelNode" }), INPUT_MODEL_ROLE, true, false,
                                   MakeEvents({ 33, 17001, 15000 }));
  this->InputNodeInfo.emplace_back("Curve", "Curve node to cut the model node.",
                                   MakeClassNames({ "vtkKSDLMarkupsCurveNode" }), INPUT_CURVE_ROLE, true, false,
                                   MakeEvents({ 33, 19008, 15000 }));
  this->InputNodeInfo.emplace_back("Inside point",
                                   "Closest region to the first point of this point list will be used as 'inside'. If "
                                   "not specified then the smallest region is used as 'inside'.",
                                   MakeClassNames({ "vtkKSDLMarkupsFiducialNode" }), INPUT_INSIDE_POINT_ROLE, false,
                                   false, MakeEvents({ 33, 19008, 15000 }));
  this->OutputNodeInfo.emplace_back("Inside model", "Output model containing region inside the cut.",
                                    MakeClassNames({ "vtkKSDLModelNode" }), OUTPUT_INSIDE_ROLE, false, false);
  this->OutputNodeInfo.emplace_back("Outside model", "Output model containing region outside the cut.",
                                    MakeClassNames({ "vtkKSDLModelNode" }), OUTPUT_OUTSIDE_ROLE, false, false);
  this->InputParameterInfo.emplace_back("Straight cut",
                                        "If enabled then the surface will be cut as close as possible to the curve, "
                                        "otherwise edges of the original mesh are preserved",
                                        STRAIGHT_CUT_ATTRIBUTE, PARAMETER_BOOL, vtkVariant(true));

  this->InputModelNodeCleaner = vtkSmartPointer<vtkCleanPolyData>::New();
  this->InputModelToWorldTransform = vtkSmartPointer<vtkGeneralTransform>::New();
  this->InputModelToWorldTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->InputModelToWorldTransformFilter->SetInputConnection(this->InputModelNodeCleaner->GetOutputPort());
  this->InputModelToWorldTransformFilter->SetTransform(this->InputModelToWorldTransform);

  // The toolkit's loop selector walks the mesh edges from loop point to
  // loop point; the loop is the curve's interpolated points, so that
  // consecutive points are close together.
  this->SelectionFilter = vtkSmartPointer<vtkSelectPolyData>::New();
  this->SelectionFilter->SetInputConnection(this->InputModelToWorldTransformFilter->GetOutputPort());

  this->ClipFilter = vtkSmartPointer<vtkClipPolyData>::New();
  this->ClipFilter->InsideOutOn();

  // The selector's outputs keep every point of the input; its cells are all
  // an output holds along mesh edges, so the unused points are dropped.
  this->UsedPointsCleaner = vtkSmartPointer<vtkCleanPolyData>::New();
  SetUpKeepingCleaner(this->UsedPointsCleaner);

  this->ConnectivityFilter = vtkSmartPointer<vtkConnectivityFilter>::New();
  this->ConnectivityFilter->SetInputConnection(this->ClipFilter->GetOutputPort(0));

  this->OutputWorldToModelTransform = vtkSmartPointer<vtkGeneralTransform>::New();
  this->OutputWorldToModelTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->OutputWorldToModelTransformFilter->SetTransform(this->OutputWorldToModelTransform);
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerCurveCutTool::~vtkTarnelDynamicModelerCurveCutTool() = default;

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerCurveCutTool::RunInternal(vtkKSDLDynamicModelerNode* parameterNode)
{
  if (!this->HasRequiredInputs(parameterNode))
  {
    vtkErrorMacro("Invalid number of inputs");
    return false;
  }
  vtkKSDLModelNode* outputInside = vtkKSDLModelNode::SafeDownCast(parameterNode->GetNodeReference(OUTPUT_INSIDE_ROLE));
  vtkKSDLModelNode* outputOutside =
    vtkKSDLModelNode::SafeDownCast(parameterNode->GetNodeReference(OUTPUT_OUTSIDE_ROLE));
  if (!outputInside && !outputOutside)
  {
    return true;
  }
  vtkKSDLModelNode* inputModel = vtkKSDLModelNode::SafeDownCast(parameterNode->GetNodeReference(INPUT_MODEL_ROLE));
  if (!inputModel || !inputModel->GetPolyData())
  {
    vtkErrorMacro("Invalid input model node!");
    return false;
  }
  vtkKSDLMarkupsCurveNode* curveNode =
    vtkKSDLMarkupsCurveNode::SafeDownCast(parameterNode->GetNodeReference(INPUT_CURVE_ROLE));
  if (!curveNode)
  {
    vtkErrorMacro("Invalid input curve node!");
    return false;
  }

  this->InputModelNodeCleaner->SetInputData(inputModel->GetPolyData());
  GetNodeToWorldTransform(inputModel, this->InputModelToWorldTransform);

  vtkNew<vtkPoints> loop;
  curveNode->GetCurvePointsWorld(loop);
  this->SelectionFilter->SetLoop(loop);

  vtkKSDLMarkupsFiducialNode* insidePoint =
    vtkKSDLMarkupsFiducialNode::SafeDownCast(parameterNode->GetNodeReference(INPUT_INSIDE_POINT_ROLE));
  if (insidePoint && insidePoint->GetNumberOfControlPoints() > 0)
  {
    double position[3] = { 0.0, 0.0, 0.0 };
    insidePoint->GetNthControlPointPositionWorld(0, position);
    this->SelectionFilter->SetSelectionModeToClosestPointRegion();
    this->SelectionFilter->SetClosestPoint(position);
  }
  else
  {
    this->SelectionFilter->SetSelectionModeToSmallestRegion();
  }

  // A node that never had the attribute written cuts as the panel shows it:
  // with the default, straight.
  const bool straightCut = this->GetNthInputParameterValue(0, parameterNode).ToInt() != 0;
  this->SelectionFilter->SetGenerateSelectionScalars(straightCut);

  vtkSmartPointer<vtkPolyData> insideResult;
  vtkSmartPointer<vtkPolyData> outsideResult;
  auto mapToOutput = [this](vtkKSDLModelNode* output)
  {
    GetWorldToNodeTransform(output, this->OutputWorldToModelTransform);
    this->OutputWorldToModelTransformFilter->Update();
    vtkSmartPointer<vtkPolyData> result = vtkSmartPointer<vtkPolyData>::New();
    result->DeepCopy(this->OutputWorldToModelTransformFilter->GetOutput());
    return result;
  };
  if (straightCut)
  {
    this->ClipFilter->SetInputConnection(this->SelectionFilter->GetOutputPort(0));
    this->OutputWorldToModelTransformFilter->SetInputConnection(this->ConnectivityFilter->GetOutputPort(0));
    this->ClipFilter->SetGenerateClippedOutput(outputOutside != nullptr);
    if (outputInside)
    {
      this->ConnectivityFilter->SetInputConnection(this->ClipFilter->GetOutputPort(0));
      insideResult = mapToOutput(outputInside);
    }
    if (outputOutside)
    {
      this->ConnectivityFilter->SetInputConnection(this->ClipFilter->GetOutputPort(1));
      outsideResult = mapToOutput(outputOutside);
    }
  }
  else
  {
    this->SelectionFilter->SetGenerateUnselectedOutput(outputOutside != nullptr);
    this->OutputWorldToModelTransformFilter->SetInputConnection(this->UsedPointsCleaner->GetOutputPort());
    if (outputInside)
    {
      this->UsedPointsCleaner->SetInputConnection(this->SelectionFilter->GetOutputPort(0));
      insideResult = mapToOutput(outputInside);
    }
    if (outputOutside)
    {
      this->UsedPointsCleaner->SetInputConnection(this->SelectionFilter->GetOutputPort(1));
      outsideResult = mapToOutput(outputOutside);
    }
  }

  if (outputInside)
  {
    SetOutputMesh(outputInside, insideResult);
  }
  if (outputOutside)
  {
    SetOutputMesh(outputOutside, outsideResult);
  }
  return true;
}
