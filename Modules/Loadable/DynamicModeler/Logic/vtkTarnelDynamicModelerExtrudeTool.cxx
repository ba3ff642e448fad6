#include "vtkTarnelDynamicModelerExtrudeTool.h"

#include "vtkKSDLDynamicModelerNode.h"

#include <vtkKSDLMarkupsAngleNode.h>
#include <vtkKSDLMarkupsClosedCurveNode.h>
#include <vtkKSDLMarkupsCurveNode.h>
#include <vtkKSDLMarkupsFiducialNode.h>
#include <vtkKSDLMarkupsLineNode.h>
#include <vtkKSDLMarkupsPlaneNode.h>
#include <vtkKSDLModelNode.h>

#include <vtkAssignAttribute.h>
#include <vtkCellArray.h>
#include <vtkDataSetAttributes.h>
#include <vtkFloatArray.h>
#include <vtkGeneralTransform.h>
#include <vtkIntArray.h>
#include <vtkLinearExtrusionFilter.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPlane.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkStringArray.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

vtkStandardNewMacro(vtkTarnelDynamicModelerExtrudeTool);

namespace
{
const char* INPUT_PROFILE_ROLE = "Extrude.InputProfile";
const char* INPUT_MARKUPS_ROLE = "Extrude.InputMarkups";
const char* OUTPUT_MODEL_ROLE = "Extrude.OutputModel";
const char* extrusionArrayName = "__tmp__ExtrusionVectors";

} // namespace

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerTool* vtkTarnelDynamicModelerExtrudeTool::CreateToolInstance()
{
  return vtkTarnelDynamicModelerExtrudeTool::New();
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerExtrudeTool::vtkTarnelDynamicModelerExtrudeTool()
{
  this->InputNodeInfo.emplace_back(
    "Model or Markup", "Profile to be extruded.",
    MakeClassNames({ "vtkKSDLModelNode", "vtkKSDLMarkupsCurveNode", "vtkKSDLMarkupsClosedCurveNode",
                     "vtkKSDLMarkupsPlaneNode", "vtkKSDLMarkupsAngleNode", "vtkKSDLMarkupsFiducialNode",
                     "vtkKSDLMarkupsLineNode" }),
    INPUT_PROFILE_ROLE, true, false, MakeEvents({ 33, 17001, 19008, 19004, 19005, 15000 }));
  this->InputNodeInfo.emplace_back(
    "Markups",
    "Markups to specify extrusion vector.\n"
    "- Plane or Angle: extrusion vector is the plane normal.\n"
    "- Line: extrusion vector is from the first to the second point of the line.\n"
    "- Point list: extrusion vector is from each model point to the first point of the markup.\n"
    "- Curve or Closed Curve: extrusion vector is best-fitting plane normal.\n"
    "- No markup is selected: extrusion vector is the input model's surface normal.",
    MakeClassNames({ "vtkKSDLMarkupsFiducialNode", "vtkKSDLMarkupsLineNode", "vtkKSDLMarkupsPlaneNode",
                     "vtkKSDLMarkupsAngleNode", "vtkKSDLMarkupsCurveNode", "vtkKSDLMarkupsClosedCurveNode" }),
    INPUT_MARKUPS_ROLE, false, false, MakeEvents({ 33, 19008, 19004, 19005, 15000 }));
  this->OutputNodeInfo.emplace_back("Extruded model", "Result of the extrusion operation.",
                                    MakeClassNames({ "vtkKSDLModelNode" }), OUTPUT_MODEL_ROLE, false, false);
  this->InputParameterInfo.emplace_back(
    "Extrusion length",
    "Absolute length value that is used for computing the extrusion length. It is added to the scaled input vector "
    "magnitude: extrusion_length = input_vector_magnitude * scale + length",
    "Extrude.Length", PARAMETER_DOUBLE, vtkVariant(5.0));
  this->InputParameterInfo.emplace_back(
    "Extrusion scale",
    "Input vector magnitude is multiplied by this scale to get the extruction length. Length parameter is added to "
    "this scaled vector: extrusion_length = input_vector_magnitude * scale + length",
    "Extrude.Scale", PARAMETER_DOUBLE, vtkVariant(0.0));

  this->ProfileToWorldTransform = vtkSmartPointer<vtkGeneralTransform>::New();
  this->ProfileToWorldTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->ProfileToWorldTransformFilter->SetTransform(this->ProfileToWorldTransform);
  this->PlaneSource = vtkSmartPointer<vtkPlaneSource>::New();
  this->ExtrudeFilter = vtkSmartPointer<vtkLinearExtrusionFilter>::New();
  this->ExtrudeFilter->SetInputConnection(this->ProfileToWorldTransformFilter->GetOutputPort());
  this->TriangleFilter = vtkSmartPointer<vtkTriangleFilter>::New();
  this->TriangleFilter->SetInputConnection(this->ExtrudeFilter->GetOutputPort());
  this->NormalsFilter = vtkSmartPointer<vtkPolyDataNormals>::New();
  this->NormalsFilter->AutoOrientNormalsOn();
  this->AssignAttributeFilter = vtkSmartPointer<vtkAssignAttribute>::New();
  this->OutputWorldToModelTransform = vtkSmartPointer<vtkGeneralTransform>::New();
  this->OutputWorldToModelTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->OutputWorldToModelTransformFilter->SetTransform(this->OutputWorldToModelTransform);
  this->OutputWorldToModelTransformFilter->SetInputConnection(this->TriangleFilter->GetOutputPort());
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerExtrudeTool::~vtkTarnelDynamicModelerExtrudeTool() = default;

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerExtrudeTool::RunInternal(vtkKSDLDynamicModelerNode* parameterNode)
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
  vtkKSDLNode* profileNode = parameterNode->GetNodeReference(INPUT_PROFILE_ROLE);
  vtkKSDLModelNode* profileModel = vtkKSDLModelNode::SafeDownCast(profileNode);
  vtkKSDLMarkupsNode* profileMarkups = vtkKSDLMarkupsNode::SafeDownCast(profileNode);
  if (!profileModel && !profileMarkups)
  {
    vtkErrorMacro("Invalid input node!");
    return false;
  }
  const bool flip = profileMarkups != nullptr;
  if (!ConnectProfile(profileNode, this->ProfileToWorldTransform, this->ProfileToWorldTransformFilter,
                      this->PlaneSource, this->MarkupsCurve))
  {
    // Nothing to sweep: an empty result.
    outputModel->SetAndObservePolyData(vtkSmartPointer<vtkPolyData>::New());
    return true;
  }
  GetWorldToNodeTransform(outputModel, this->OutputWorldToModelTransform);
  this->ProfileToWorldTransformFilter->Update();
  this->ExtrudeFilter->SetInputConnection(this->ProfileToWorldTransformFilter->GetOutputPort());

  vtkKSDLMarkupsNode* markups = vtkKSDLMarkupsNode::SafeDownCast(parameterNode->GetNodeReference(INPUT_MARKUPS_ROLE));
  this->ExtrusionLength = this->GetNthInputParameterValueAsDouble(0, parameterNode);
  this->ExtrusionScale = this->GetNthInputParameterValueAsDouble(1, parameterNode);
  if (this->ExtrusionLength == 0.0 && this->ExtrusionScale == 0.0)
  {
    this->OutputWorldToModelTransformFilter->SetInputConnection(this->ProfileToWorldTransformFilter->GetOutputPort());
  }
  else
  {
    this->OutputWorldToModelTransformFilter->SetInputConnection(this->TriangleFilter->GetOutputPort());
    const int points = markups ? markups->GetNumberOfControlPoints() : 0;
    if (!markups)
    {
      this->setUseNormalsAsExtrusionVector(flip);
    }
    else if ((markups->IsA("vtkKSDLMarkupsAngleNode") || markups->IsA("vtkKSDLMarkupsCurveNode")) && points >= 3)
    {
      this->setUseBestFittingPlaneNormalAsExtrusionVector(markups, flip);
    }
    else if (vtkKSDLMarkupsPlaneNode* plane = vtkKSDLMarkupsPlaneNode::SafeDownCast(markups))
    {
      this->setUsePlaneNormalAsExtrusionVector(plane);
    }
    else if (markups->IsA("vtkKSDLMarkupsFiducialNode") && points >= 1)
    {
      this->setUseFiducialAsExtrusionVector(vtkKSDLMarkupsFiducialNode::SafeDownCast(markups));
    }
    else if (markups->IsA("vtkKSDLMarkupsLineNode") && points == 2)
    {
      this->setUseLineAsExtrusionVector(vtkKSDLMarkupsLineNode::SafeDownCast(markups));
    }
    else
    {
      // Too few points to give a direction: the profile's own normals.
      this->setUseNormalsAsExtrusionVector(flip);
    }
  }
  this->OutputWorldToModelTransformFilter->Update();
  vtkSmartPointer<vtkPolyData> polyData = vtkSmartPointer<vtkPolyData>::New();
  polyData->DeepCopy(this->OutputWorldToModelTransformFilter->GetOutput());
  polyData->GetPointData()->RemoveArray(extrusionArrayName);
  SetOutputMesh(outputModel, polyData);
  return true;
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerExtrudeTool::setUseNormalsAsExtrusionVector(bool flip)
{
  vtkPolyData* profile = this->ProfileToWorldTransformFilter->GetOutput();
  if (profile->GetPointData()->GetNormals())
  {
    this->ExtrudeFilter->SetInputConnection(this->ProfileToWorldTransformFilter->GetOutputPort());
  }
  else
  {
    this->NormalsFilter->SetInputConnection(this->ProfileToWorldTransformFilter->GetOutputPort());
    this->ExtrudeFilter->SetInputConnection(this->NormalsFilter->GetOutputPort());
  }
  this->ExtrudeFilter->SetExtrusionTypeToNormalExtrusion();
  const double scale = this->ExtrusionLength + this->ExtrusionScale;
  this->ExtrudeFilter->SetScaleFactor(flip ? -scale : scale);
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerExtrudeTool::setUseBestFittingPlaneNormalAsExtrusionVector(vtkKSDLMarkupsNode* markups,
                                                                                        bool flip)
{
  const double scale = this->ExtrusionLength + this->ExtrusionScale;
  this->ExtrudeFilter->SetScaleFactor(flip ? -scale : scale);
  vtkNew<vtkPoints> points;
  markups->GetControlPointPositionsWorld(points);
  double origin[3];
  double normal[3];
  vtkPlane::ComputeBestFittingPlane(points, origin, normal);
  this->ExtrudeFilter->SetVector(normal);
  this->ExtrudeFilter->SetExtrusionTypeToVectorExtrusion();
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerExtrudeTool::setUsePlaneNormalAsExtrusionVector(vtkKSDLMarkupsPlaneNode* plane)
{
  this->ExtrudeFilter->SetScaleFactor(this->ExtrusionLength + this->ExtrusionScale);
  const int points = plane->GetNumberOfControlPoints();
  const int type = plane->GetPlaneType();
  const bool defined = (type == vtkKSDLMarkupsPlaneNode::PlaneTypePointNormal && points == 1) ||
                       (type == vtkKSDLMarkupsPlaneNode::PlaneType3Points && points == 3) ||
                       (type == vtkKSDLMarkupsPlaneNode::PlaneTypePlaneFit && points >= 3);
  double normal[3];
  if (defined && plane->GetNormalWorld(normal))
  {
    this->ExtrudeFilter->SetVector(normal);
    this->ExtrudeFilter->SetExtrusionTypeToVectorExtrusion();
  }
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerExtrudeTool::setUseFiducialAsExtrusionVector(vtkKSDLMarkupsFiducialNode* pointList)
{
  double target[3];
  pointList->GetNthControlPointPositionWorld(0, target);
  this->ExtrudeFilter->SetInputConnection(this->ProfileToWorldTransformFilter->GetOutputPort());
  if (this->ExtrusionLength == 0.0)
  {
    this->ExtrudeFilter->SetExtrusionPoint(target);
    this->ExtrudeFilter->SetExtrusionTypeToPointExtrusion();
    this->ExtrudeFilter->SetScaleFactor(-this->ExtrusionScale);
    return;
  }
  this->ProfileToWorldTransformFilter->Update();
  vtkPolyData* profile = this->ProfileToWorldTransformFilter->GetOutput();
  vtkNew<vtkFloatArray> vectors;
  vectors->SetName(extrusionArrayName);
  vectors->SetNumberOfComponents(3);
  vectors->SetNumberOfTuples(profile->GetNumberOfPoints());
  for (vtkIdType i = 0; i < profile->GetNumberOfPoints(); ++i)
  {
    double point[3];
    profile->GetPoint(i, point);
    double d[3];
    vtkMath::Subtract(target, point, d);
    const double m = vtkMath::Norm(d);
    double u[3] = { d[0], d[1], d[2] };
    if (m != 0.0)
    {
      vtkMath::MultiplyScalar(u, 1.0 / m);
    }
    vtkMath::MultiplyScalar(u, m * this->ExtrusionScale + this->ExtrusionLength);
    vectors->SetTuple(i, u);
  }
  vtkSmartPointer<vtkPolyData> withVectors = vtkSmartPointer<vtkPolyData>::New();
  withVectors->ShallowCopy(profile);
  withVectors->GetPointData()->AddArray(vectors);
  this->AssignAttributeFilter->SetInputData(withVectors);
  this->AssignAttributeFilter->Assign(extrusionArrayName, vtkDataSetAttributes::NORMALS,
                                      vtkAssignAttribute::POINT_DATA);
  this->ExtrudeFilter->SetInputConnection(this->AssignAttributeFilter->GetOutputPort());
  this->ExtrudeFilter->SetExtrusionTypeToNormalExtrusion();
  this->ExtrudeFilter->SetScaleFactor(1.0);
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerExtrudeTool::setUseLineAsExtrusionVector(vtkKSDLMarkupsLineNode* line)
{
  double start[3];
  double end[3];
  line->GetNthControlPointPositionWorld(0, start);
  line->GetNthControlPointPositionWorld(1, end);
  double v[3];
  vtkMath::Subtract(end, start, v);
  const double m = vtkMath::Norm(v);
  if (m != 0.0)
  {
    vtkMath::MultiplyScalar(v, 1.0 / m);
  }
  this->ExtrudeFilter->SetVector(v);
  this->ExtrudeFilter->SetExtrusionTypeToVectorExtrusion();
  this->ExtrudeFilter->SetScaleFactor(m * this->ExtrusionScale + this->ExtrusionLength);
}
