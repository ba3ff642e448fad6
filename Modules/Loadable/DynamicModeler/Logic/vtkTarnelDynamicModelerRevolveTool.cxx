/*
 * Sweeps a profile around an axis and writes the surface to an output model. The constructor
 * registers inputs and parameters and builds filters that are kept between runs; RunInternal reads
 * the parameter node into fields, derives axis and transforms, rewires the filters and updates the
 * last one. Data runs from the profile in world coordinates through an optional shift to the
 * origin, edge extraction, sweep, optional caps and the shift back, into the output model's
 * coordinates. If angle, translation and radius change are all zero, a shorter path skips the
 * sweep. The helpers share state through fields and the sweep filter, so their call order matters.
 */
#include "vtkTarnelDynamicModelerRevolveTool.h"

#include "vtkKSDLDynamicModelerNode.h"

#include <vtkKSDLMarkupsAngleNode.h>
#include <vtkKSDLMarkupsCurveNode.h>
#include <vtkKSDLMarkupsFiducialNode.h>
#include <vtkKSDLMarkupsLineNode.h>
#include <vtkKSDLMarkupsPlaneNode.h>
#include <vtkKSDLModelNode.h>

#include <vtkAppendPolyData.h>
#include <vtkDoubleArray.h>
#include <vtkFeatureEdges.h>
#include <vtkGeneralTransform.h>
#include <vtkIntArray.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPlane.h>
#include <vtkPlaneSource.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRotationalExtrusionFilter.h>
#include <vtkStringArray.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkVariant.h>

#include <cmath>

vtkStandardNewMacro(vtkTarnelDynamicModelerRevolveTool);

// Keys under which the parameter node holds its references and attributes. The constructor
// registers them and RunInternal looks them up, so after changing a string, values stored under
// the old one are no longer found.
const char* const REVOLVE_INPUT_PROFILE_REFERENCE_ROLE = "Revolve.InputProfile";
const char* const REVOLVE_INPUT_MARKUPS_REFERENCE_ROLE = "Revolve.InputMarkups";
const char* const REVOLVE_OUTPUT_MODEL_REFERENCE_ROLE = "Revolve.OutputModel";
const char* const REVOLVE_ANGLE_DEGREES = "Revolve.AngleDegrees";
const char* const REVOLVE_CAP_TIPS = "Revolve.CapTips";
const char* const REVOLVE_AXIS_IS_AT_ORIGIN = "Revolve.AxisIsAtOrigin";
const char* const REVOLVE_TRANSLATE_DISTANCE_ALONG_AXIS = "Revolve.TranslateDistanceAlongAxis";
const char* const REVOLVE_DELTA_RADIUS = "Revolve.DeltaRadius";

namespace
{

// Element 0 is the minimum and element 1 the maximum. SetValue does not grow a VTK array, so
// NumberRange must already have room for two values.
void SetRange(vtkTarnelDynamicModelerTool::StructParameterInfo& info, double minimum, double maximum)
{
  info.NumberRange->SetValue(0, minimum);
  info.NumberRange->SetValue(1, maximum);
}
} // namespace

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerTool* vtkTarnelDynamicModelerRevolveTool::CreateToolInstance()
{
  // New returns an object with a reference count of one, and that reference passes to the caller
  // to release.
  return vtkTarnelDynamicModelerRevolveTool::New();
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerRevolveTool::vtkTarnelDynamicModelerRevolveTool()
{
  this->InputNodeInfo.emplace_back("Model or Markup", "Profile to be revolved.",
    MakeClassNames(
      { "vtkKSDLModelNode", "vtkKSDLMarkupsFiducialNode", "vtkKSDLMarkupsLineNode", "vtkKSDLMarkupsPlaneNode",
        "vtkKSDLMarkupsAngleNode", "vtkKSDLMarkupsCurveNode", "vtkKSDLMarkupsClosedCurveNode" }),
    REVOLVE_INPUT_PROFILE_REFERENCE_ROLE, true, false, MakeEvents({ 33, 17001, 19008, 19004, 19005, 15000 }));
  this->InputNodeInfo.emplace_back("Revolution axis",
    "Markups to specify spatial revolution axis. Normal for plane and angle. Superior axis for a point. Best fitting "
    "plane normal for curve and closed curve. The direction of rotation is determined from the direction of the "
    "rotation axis by the right hand rule.",
    MakeClassNames({ "vtkKSDLMarkupsFiducialNode", "vtkKSDLMarkupsLineNode", "vtkKSDLMarkupsPlaneNode",
      "vtkKSDLMarkupsAngleNode", "vtkKSDLMarkupsCurveNode", "vtkKSDLMarkupsClosedCurveNode" }),
    REVOLVE_INPUT_MARKUPS_REFERENCE_ROLE, false, false, MakeEvents({ 33, 19008, 19004, 19005, 15000 }));
  this->OutputNodeInfo.emplace_back("Revolved model", "Result of the revolving operation.",
    MakeClassNames({ "vtkKSDLModelNode" }), REVOLVE_OUTPUT_MODEL_REFERENCE_ROLE, false, false);
  // The order of the entries matters: RunInternal reads the angle as entry 0, the translation as
  // entry 3 and the radius change as entry 4. Inserting or moving an entry requires the same
  // change to those indices.
  StructParameterInfo angle("Rotation degrees", "Rotation angle in degrees. Ignored for angle markup.",
    REVOLVE_ANGLE_DEGREES, PARAMETER_DOUBLE, vtkVariant(90.0));
  SetRange(angle, -3600.0, 3600.0);
  this->InputParameterInfo.push_back(angle);
  this->InputParameterInfo.emplace_back("Cap tips", "Decide if the revolution will be capped at the tips.",
    REVOLVE_CAP_TIPS, PARAMETER_BOOL, vtkVariant(true));
  this->InputParameterInfo.emplace_back("Rotation axis is at origin",
    "If true, the revolution will be done around the origin of the world coordinate system.", REVOLVE_AXIS_IS_AT_ORIGIN,
    PARAMETER_BOOL, vtkVariant(false));
  StructParameterInfo translation("Translate along axis",
    "Amount of translation along the rotation axis during the entire rotational sweep.",
    REVOLVE_TRANSLATE_DISTANCE_ALONG_AXIS, PARAMETER_DOUBLE, vtkVariant(0.0), 2, 10.0);
  SetRange(translation, -1000.0, 1000.0);
  this->InputParameterInfo.push_back(translation);
  StructParameterInfo deltaRadius("Delta radius",
    "Difference factor between the rotation start and end radius after the rotational sweep.", REVOLVE_DELTA_RADIUS,
    PARAMETER_DOUBLE, vtkVariant(0.0), 2, 0.1);
  SetRange(deltaRadius, 0.0, 10.0);
  this->InputParameterInfo.push_back(deltaRadius);

  // Each transform filter is tied to its transform once. Later runs change only the transform
  // object, whose modification time makes the filter execute again at the next update.
  this->ProfileToWorldTransform = vtkSmartPointer<vtkGeneralTransform>::New();
  this->ProfileToWorldTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->ProfileToWorldTransformFilter->SetTransform(this->ProfileToWorldTransform);
  this->ToOriginTransform = vtkSmartPointer<vtkTransform>::New();
  this->ToOriginTransform->PostMultiply();
  this->ToOriginTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->ToOriginTransformFilter->SetTransform(this->ToOriginTransform);
  this->BoundaryEdgesFilter = vtkSmartPointer<vtkFeatureEdges>::New();
  // Keeps edges used by exactly one polygon, plus line cells already present in the input. A
  // surface patch therefore sweeps its rim and not its inner edges, while a curve passes through
  // whole. A closed surface has no such edges, so it produces no swept wall.
  this->BoundaryEdgesFilter->BoundaryEdgesOn();
  this->BoundaryEdgesFilter->FeatureEdgesOff();
  this->BoundaryEdgesFilter->NonManifoldEdgesOff();
  this->BoundaryEdgesFilter->ManifoldEdgesOff();
  this->BoundaryEdgesFilter->PassLinesOn();
  this->EndCapTransform = vtkSmartPointer<vtkTransform>::New();
  // PostMultiply makes operations take effect in the order they are called, which
  // updateEndCapTransform relies on. Identity later clears the operations but keeps this mode.
  this->EndCapTransform->PostMultiply();
  this->EndCapTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->EndCapTransformFilter->SetTransform(this->EndCapTransform);
  this->PlaneSource = vtkSmartPointer<vtkPlaneSource>::New();
  this->RevolveFilter = vtkSmartPointer<vtkRotationalExtrusionFilter>::New();
  // This link stays fixed; the two pipeline methods change only what feeds the edge filter.
  this->RevolveFilter->SetInputConnection(this->BoundaryEdgesFilter->GetOutputPort());
  this->AppendFilter = vtkSmartPointer<vtkAppendPolyData>::New();
  this->FromOriginTransform = vtkSmartPointer<vtkTransform>::New();
  this->FromOriginTransform->PostMultiply();
  this->FromOriginTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->FromOriginTransformFilter->SetTransform(this->FromOriginTransform);
  this->OutputWorldToModelTransform = vtkSmartPointer<vtkGeneralTransform>::New();
  this->OutputWorldToModelTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->OutputWorldToModelTransformFilter->SetTransform(this->OutputWorldToModelTransform);
  // A starting connection that configurePipeline or setPipilineToPassThrough replaces before
  // RunInternal updates the filter.
  this->OutputWorldToModelTransformFilter->SetInputConnection(this->RevolveFilter->GetOutputPort());
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerRevolveTool::~vtkTarnelDynamicModelerRevolveTool() = default;

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerRevolveTool::RunInternal(vtkKSDLDynamicModelerNode* parameterNode)
{
  if (!this->HasRequiredInputs(parameterNode))
  {
    vtkErrorMacro("Invalid number of inputs");
    return false;
  }
  vtkKSDLModelNode* outputModel =
    vtkKSDLModelNode::SafeDownCast(parameterNode->GetNodeReference(REVOLVE_OUTPUT_MODEL_REFERENCE_ROLE));
  // Having no output model is not an error: there is nowhere to write, so the run ends with
  // success.
  if (!outputModel)
  {
    return true;
  }
  vtkKSDLNode* profileNode = parameterNode->GetNodeReference(REVOLVE_INPUT_PROFILE_REFERENCE_ROLE);
  // One of the two casts may give null; the profile is accepted as long as the other succeeds.
  vtkKSDLModelNode* profileModel = vtkKSDLModelNode::SafeDownCast(profileNode);
  vtkKSDLMarkupsNode* profileMarkups = vtkKSDLMarkupsNode::SafeDownCast(profileNode);
  if (!profileModel && !profileMarkups)
  {
    vtkErrorMacro("Invalid input node!");
    return false;
  }
  if (!ConnectProfile(profileNode, this->ProfileToWorldTransform, this->ProfileToWorldTransformFilter,
        this->PlaneSource, this->MarkupsCurve))
  {
    // Nothing to sweep: an empty result.
    outputModel->SetAndObservePolyData(vtkSmartPointer<vtkPolyData>::New());
    return true;
  }
  GetWorldToNodeTransform(outputModel, this->OutputWorldToModelTransform);

  vtkKSDLMarkupsNode* axisMarkups =
    vtkKSDLMarkupsNode::SafeDownCast(parameterNode->GetNodeReference(REVOLVE_INPUT_MARKUPS_REFERENCE_ROLE));
  // An absent axis node passes this check and leads to the default axis. One that is present but
  // incomplete, such as a line with a single point, empties the output so that no earlier surface
  // remains in it.
  if (!this->inputMarkupIsValid(axisMarkups))
  {
    outputModel->SetAndObservePolyData(vtkSmartPointer<vtkPolyData>::New());
    return true;
  }
  this->RotationDegrees = this->GetNthInputParameterValueAsDouble(0, parameterNode);
  // The two switches are read from the attribute text itself: an absent or
  // non-numeric attribute is off (the table's default is what the panel shows).
  auto attributeFlag = [parameterNode](const char* name) {
    const char* text = parameterNode->GetAttribute(name);
    return text && vtkVariant(text).ToInt() != 0;
  };
  // Looked up by name, so unlike the numeric values these two do not depend on their position in
  // the parameter list.
  this->CapTips = attributeFlag(REVOLVE_CAP_TIPS);
  this->AxisIsAtOrigin = attributeFlag(REVOLVE_AXIS_IS_AT_ORIGIN);
  this->TranslateDistanceAlongAxis = this->GetNthInputParameterValueAsDouble(3, parameterNode);
  this->DeltaRadius = this->GetNthInputParameterValueAsDouble(4, parameterNode);
  if (this->areParametersZero())
  {
    this->setPipilineToPassThrough();
  }
  else
  {
    // The order is fixed by what each step reads: the sweep filter takes the axis computed first,
    // the end cap takes that axis and the angle stored in the sweep filter, and the pipeline takes
    // the rotation origin.
    this->updateOriginAndAxis(axisMarkups);
    this->setRevolveFilterParameters(axisMarkups);
    this->updateEndCapTransform();
    this->configurePipeline();
  }
  this->OutputWorldToModelTransformFilter->Update();
  // The deep copy separates the model's mesh from the filter's output, which the next run
  // regenerates.
  vtkSmartPointer<vtkPolyData> polyData = vtkSmartPointer<vtkPolyData>::New();
  polyData->DeepCopy(this->OutputWorldToModelTransformFilter->GetOutput());
  SetOutputMesh(outputModel, polyData);
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerRevolveTool::inputMarkupIsValid(vtkKSDLMarkupsNode* markups)
{
  // No axis node is a valid choice: updateOriginAndAxis then keeps its default axis through the
  // world origin. IsA also matches derived classes, so a subclass is checked by the rule of its
  // parent.
  if (!markups)
  {
    return true;
  }
  const int points = markups->GetNumberOfControlPoints();
  if (markups->IsA("vtkKSDLMarkupsFiducialNode"))
  {
    return points >= 1;
  }
  if (markups->IsA("vtkKSDLMarkupsLineNode"))
  {
    return points == 2;
  }
  if (markups->IsA("vtkKSDLMarkupsAngleNode"))
  {
    return points == 3;
  }
  if (vtkKSDLMarkupsPlaneNode* plane = vtkKSDLMarkupsPlaneNode::SafeDownCast(markups))
  {
    // The normal itself is discarded here; only whether the plane can supply one decides.
    double normal[3];
    return plane->GetNormalWorld(normal);
  }
  if (markups->IsA("vtkKSDLMarkupsCurveNode"))
  {
    // Three points are the fewest that can determine the plane whose normal becomes the axis.
    return points >= 3;
  }
  return false;
}

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerRevolveTool::areParametersZero()
{
  // Exact comparison is intended for values entered as zero. One nonzero value is enough for a
  // real sweep: angle 0 with translation 5 gives a straight extrusion along the axis.
  return this->RotationDegrees == 0.0 && this->TranslateDistanceAlongAxis == 0.0 && this->DeltaRadius == 0.0;
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerRevolveTool::updateOriginAndAxis(vtkKSDLMarkupsNode* markups)
{
  // Defaults for an absent axis node: the world origin and the positive third axis. Each branch
  // below overwrites what its markup defines.
  double origin[3] = { 0.0, 0.0, 0.0 };
  double axis[3] = { 0.0, 0.0, 1.0 };
  if (markups && markups->IsA("vtkKSDLMarkupsFiducialNode"))
  {
    // Only the first point counts and further points are ignored. The axis keeps its default
    // direction.
    markups->GetNthControlPointPositionWorld(0, origin);
  }
  else if (markups && markups->IsA("vtkKSDLMarkupsLineNode"))
  {
    double end[3];
    markups->GetNthControlPointPositionWorld(0, origin);
    markups->GetNthControlPointPositionWorld(1, end);
    // The direction runs from the first point to the second, so swapping them reverses the
    // rotation. Points (0,0,0) and (0,0,4) give length 4 and axis (0,0,1). The length check
    // prevents a division by zero when both points coincide.
    vtkMath::Subtract(end, origin, axis);
    const double length = vtkMath::Norm(axis);
    if (length != 0.0)
    {
      vtkMath::MultiplyScalar(axis, 1.0 / length);
    }
  }
  else if (vtkKSDLMarkupsPlaneNode* plane = vtkKSDLMarkupsPlaneNode::SafeDownCast(markups))
  {
    plane->GetNthControlPointPositionWorld(0, origin);
    plane->GetNormalWorld(axis);
  }
  else if (markups && markups->IsA("vtkKSDLMarkupsCurveNode"))
  {
    // The fit returns the centroid of the control points as origin and the plane normal as axis,
    // so the axis need not pass through any control point.
    vtkNew<vtkPoints> points;
    markups->GetControlPointPositionsWorld(points);
    vtkPlane::ComputeBestFittingPlane(points, origin, axis);
  }
  else if (markups && markups->IsA("vtkKSDLMarkupsAngleNode"))
  {
    // The middle point is the vertex of the angle and becomes the origin; the outer two span its
    // arms.
    double p0[3];
    double p2[3];
    markups->GetNthControlPointPositionWorld(0, p0);
    markups->GetNthControlPointPositionWorld(1, origin);
    markups->GetNthControlPointPositionWorld(2, p2);
    double a[3];
    double b[3];
    vtkMath::Subtract(p0, origin, a);
    vtkMath::Subtract(p2, origin, b);
    for (double* v : { a, b })
    {
      const double length = vtkMath::Norm(v);
      if (length != 0.0)
      {
        vtkMath::MultiplyScalar(v, 1.0 / length);
      }
    }
    // The cross product makes a positive angle turn from the first arm towards the second. With
    // arms (1,0,0) and (0,1,0) the axis is (0,0,1). Arms that are not perpendicular give a shorter
    // vector, hence the second normalization.
    vtkMath::Cross(a, b, axis);
    const double length = vtkMath::Norm(axis);
    if (length != 0.0)
    {
      vtkMath::MultiplyScalar(axis, 1.0 / length);
    }
  }
  // Both are stored even when the axis is to pass through the world origin; configurePipeline then
  // ignores the origin but the direction still applies.
  for (int i = 0; i < 3; ++i)
  {
    this->RotationOrigin[i] = origin[i];
    this->RotationAxis[i] = axis[i];
  }
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerRevolveTool::setRevolveFilterParameters(vtkKSDLNode* markups)
{
  // An angle markup replaces the angle parameter with its own measured angle.
  double angle = this->RotationDegrees;
  if (vtkKSDLMarkupsAngleNode* angleNode = vtkKSDLMarkupsAngleNode::SafeDownCast(markups))
  {
    angle = angleNode->GetAngleDegrees();
  }
  // Two steps per started degree, so a step never exceeds half a degree: 90 gives 180 steps, and
  // -45.5 is rounded up to 46 and gives 92. The absolute value keeps the count positive for
  // reverse rotation. Angle 0 gives 0, which the filter raises to its minimum of one step.
  this->RevolveFilter->SetResolution(static_cast<int>(2.0 * std::ceil(std::fabs(angle))));
  this->RevolveFilter->SetAngle(angle);
  this->RevolveFilter->SetDeltaRadius(this->DeltaRadius);
  this->RevolveFilter->SetTranslation(this->TranslateDistanceAlongAxis);
  this->RevolveFilter->SetRotationAxis(this->RotationAxis);
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerRevolveTool::updateEndCapTransform()
{
  const double* axis = this->RotationAxis;
  const double r = this->DeltaRadius;
  double projection[3][3];
  // Builds the matrix that projects onto the axis. Its columns are the projections of the three
  // unit vectors.
  for (int column = 0; column < 3; ++column)
  {
    double unit[3] = { 0.0, 0.0, 0.0 };
    unit[column] = 1.0;
    double projected[3];
    vtkMath::ProjectVector(unit, axis, projected);
    for (int row = 0; row < 3; ++row)
    {
      projection[row][column] = projected[row];
    }
  }
  // Scales distances from the axis by 1 + r and leaves positions along the axis alone. With r =
  // 0.5 and axis (0,0,1), the projection has a single 1 in its last diagonal element, and the
  // result is the diagonal 1.5, 1.5, 1.
  vtkNew<vtkMatrix4x4> scale;
  for (int row = 0; row < 3; ++row)
  {
    for (int column = 0; column < 3; ++column)
    {
      scale->SetElement(row, column, (row == column ? 1.0 + r : 0.0) - r * projection[row][column]);
    }
  }
  this->EndCapTransform->Identity();
  // The angle comes from the sweep filter and not from RotationDegrees, because an angle markup
  // may have replaced it. setRevolveFilterParameters must therefore have run before.
  this->EndCapTransform->RotateWXYZ(this->RevolveFilter->GetAngle(), axis[0], axis[1], axis[2]);
  const double t = this->TranslateDistanceAlongAxis;
  // The shift runs along the axis, so the scaling that follows does not change it. All three
  // operations assume an axis through the coordinate origin, which is why configurePipeline moves
  // the profile there first.
  this->EndCapTransform->Translate(t * axis[0], t * axis[1], t * axis[2]);
  this->EndCapTransform->Concatenate(scale);
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerRevolveTool::configurePipeline()
{
  // This variable follows the profile down the pipeline, so the connections below it need not know
  // whether the shift was inserted.
  vtkAlgorithmOutput* profile = this->ProfileToWorldTransformFilter->GetOutputPort();
  // The append filter outlives the run, and AddInputConnection adds to what is there; without
  // clearing, every run would append the surfaces again.
  this->AppendFilter->RemoveAllInputs();
  if (!this->AxisIsAtOrigin)
  {
    // The sweep filter rotates about a line through the coordinate origin, so the chosen origin is
    // moved there first and FromOriginTransform undoes the shift.
    const double* o = this->RotationOrigin;
    this->ToOriginTransform->Identity();
    this->ToOriginTransform->Translate(-o[0], -o[1], -o[2]);
    this->ToOriginTransformFilter->SetInputConnection(profile);
    profile = this->ToOriginTransformFilter->GetOutputPort();
  }
  this->BoundaryEdgesFilter->SetInputConnection(profile);
  this->EndCapTransformFilter->SetInputConnection(profile);
  this->AppendFilter->AddInputConnection(this->RevolveFilter->GetOutputPort());
  if (this->CapTips)
  {
    // The start cap is the complete profile in place and the end cap the same profile moved to the
    // end of the sweep. Both bypass the edge filter, which would reduce a surface to its rim.
    this->AppendFilter->AddInputConnection(profile);
    this->AppendFilter->AddInputConnection(this->EndCapTransformFilter->GetOutputPort());
  }
  if (this->AxisIsAtOrigin)
  {
    this->OutputWorldToModelTransformFilter->SetInputConnection(this->AppendFilter->GetOutputPort());
  }
  else
  {
    this->FromOriginTransform->Identity();
    // Applied after appending, so that wall and caps move back together.
    this->FromOriginTransform->Translate(this->RotationOrigin);
    this->FromOriginTransformFilter->SetInputConnection(this->AppendFilter->GetOutputPort());
    this->OutputWorldToModelTransformFilter->SetInputConnection(this->FromOriginTransformFilter->GetOutputPort());
  }
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerRevolveTool::setPipilineToPassThrough()
{
  // With caps on, the profile itself is the result; with caps off, only its boundary edges and
  // lines remain. World coordinates are used directly, since nothing rotates and no shift to the
  // origin is needed.
  this->BoundaryEdgesFilter->SetInputConnection(this->ProfileToWorldTransformFilter->GetOutputPort());
  this->OutputWorldToModelTransformFilter->SetInputConnection(
    this->CapTips ? this->ProfileToWorldTransformFilter->GetOutputPort() : this->BoundaryEdgesFilter->GetOutputPort());
}
