/*
 * Sweeps a surface or markup profile along a direction into a triangulated model. RunInternal
 * brings the profile into world coordinates, reads length and scale, and lets one of the setUse...
 * methods configure the shared ExtrudeFilter from the direction markup. It then runs the filter,
 * triangulates the result where needed and maps it into the output model's coordinates. Profile,
 * ProfilePort, ExtrusionLength and ExtrusionScale carry the state of the run to those methods, so
 * they must be set before one is called. The filters are members that outlive a run, and their
 * connections and settings persist until they are set again.
 */
#include "vtkTarnelDynamicModelerExtrudeTool.h"

#include "vtkKSDLDynamicModelerNode.h"

#include <vtkKSDLMarkupsAngleNode.h>
#include <vtkKSDLMarkupsClosedCurveNode.h>
#include <vtkKSDLMarkupsCurveNode.h>
#include <vtkKSDLMarkupsFiducialNode.h>
#include <vtkKSDLMarkupsLineNode.h>
#include <vtkKSDLMarkupsPlaneNode.h>
#include <vtkKSDLModelNode.h>

#include <vtkAlgorithmOutput.h>
#include <vtkAssignAttribute.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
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

#include <cmath>

vtkStandardNewMacro(vtkTarnelDynamicModelerExtrudeTool);

// The constructor registers the nodes under these role strings and RunInternal looks them up by
// the same ones. A reference stored under a role is no longer found once its text changes.
const char* const EXTRUDE_INPUT_PROFILE_REFERENCE_ROLE = "Extrude.InputProfile";
const char* const EXTRUDE_INPUT_MARKUPS_REFERENCE_ROLE = "Extrude.InputMarkups";
const char* const EXTRUDE_OUTPUT_MODEL_REFERENCE_ROLE = "Extrude.OutputModel";
const char* const EXTRUDE_LENGTH = "Extrude.Length";
const char* const EXTRUDE_SCALE = "Extrude.Scale";

namespace
{
// Name of the per-point sweep vectors that setUseFiducialAsExtrusionVector adds and RunInternal
// removes after the sweep. A point array of the same name on the profile does not survive a sweep.
const char* extrusionArrayName = "__tmp__ExtrusionVectors";

/// Whether every tuple of \a vectors (if any) is of length 1: a transform
/// hands unit normals on unchanged only when they are unit already.
bool AllOfUnitLength(vtkDataArray* vectors)
{
  // Missing normals, or arrays without three components, give no reason to go through the
  // transform and count as unit.
  if (!vectors || vectors->GetNumberOfComponents() != 3)
  {
    return true;
  }
  const vtkIdType count = vectors->GetNumberOfTuples();
  // Float arrays, the usual storage of normals, are read directly through the pointer, without a
  // GetTuple call per tuple.
  if (vtkFloatArray* floats = vtkFloatArray::FastDownCast(vectors))
  {
    const float* v = floats->GetPointer(0);
    for (vtkIdType i = 0; i < count; ++i, v += 3)
    {
      // Summed in double, so that float rounding does not use up the tolerance. The test is on the
      // squared length, which spares the root: 1e-6 there is about 5e-7 on the length itself.
      const double squared = double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2];
      if (std::fabs(squared - 1.0) > 1e-6)
      {
        return false;
      }
    }
    return true;
  }
  for (vtkIdType i = 0; i < count; ++i)
  {
    double v[3];
    vectors->GetTuple(i, v);
    if (std::fabs(vtkMath::Dot(v, v) - 1.0) > 1e-6)
    {
      return false;
    }
  }
  return true;
}

/// Whether each cell of \a cells has \a size points.
template <typename Offsets>
bool AllOfSize(const Offsets* offsets, vtkIdType cells, vtkIdType size)
{
  // The offsets hold one entry more than there are cells, and a cell's size is the difference of
  // two neighbours: 0, 3, 6 are two triangles, 0, 4, 6 a quad and a two-point cell.
  for (vtkIdType i = 0; i < cells; ++i)
  {
    if (static_cast<vtkIdType>(offsets[i + 1] - offsets[i]) != size)
    {
      return false;
    }
  }
  return true;
}

// Overload for a cell array, which may be null; without cells the condition holds.
bool AllOfSize(vtkCellArray* cells, vtkIdType size)
{
  const vtkIdType count = cells ? cells->GetNumberOfCells() : 0;
  if (count == 0)
  {
    return true;
  }
  // Cheap rejection by the total before the offsets are walked. An equal total is not proof: a
  // quad and a two-point cell have 6 point ids, as two triangles do, so the sizes are still
  // compared one by one.
  if (cells->GetNumberOfConnectivityIds() != count * size)
  {
    return false;
  }
  // The offsets are stored as 32 or 64 bit integers, and only the array of the current storage
  // type may be asked for.
  return cells->IsStorage64Bit() ? AllOfSize(cells->GetOffsetsArray64()->GetPointer(0), count, size)
                                 : AllOfSize(cells->GetOffsetsArray32()->GetPointer(0), count, size);
}

/// Whether \a polyData holds only vertices, two-point lines and triangles,
/// which the triangle filter would hand on unchanged.
bool TrianglesLinesAndVerticesOnly(vtkPolyData* polyData)
{
  // Strips have to be absent whatever their length, since the triangle filter would break them up
  // into triangles.
  return (!polyData->GetStrips() || polyData->GetStrips()->GetNumberOfCells() == 0) &&
         AllOfSize(polyData->GetVerts(), 1) && AllOfSize(polyData->GetLines(), 2) && AllOfSize(polyData->GetPolys(), 3);
}

} // namespace

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerTool* vtkTarnelDynamicModelerExtrudeTool::CreateToolInstance()
{
  return vtkTarnelDynamicModelerExtrudeTool::New();
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerExtrudeTool::vtkTarnelDynamicModelerExtrudeTool()
{
  this->InputNodeInfo.emplace_back("Model or Markup", "Profile to be extruded.",
    MakeClassNames({ "vtkKSDLModelNode", "vtkKSDLMarkupsCurveNode", "vtkKSDLMarkupsClosedCurveNode",
      "vtkKSDLMarkupsPlaneNode", "vtkKSDLMarkupsAngleNode", "vtkKSDLMarkupsFiducialNode", "vtkKSDLMarkupsLineNode" }),
    EXTRUDE_INPUT_PROFILE_REFERENCE_ROLE, true, false, MakeEvents({ 33, 17001, 19008, 19004, 19005, 15000 }));
  this->InputNodeInfo.emplace_back("Markups",
    "Markups to specify extrusion vector.\n"
    "- Plane or Angle: extrusion vector is the plane normal.\n"
    "- Line: extrusion vector is from the first to the second point of the line.\n"
    "- Point list: extrusion vector is from each model point to the first point of the markup.\n"
    "- Curve or Closed Curve: extrusion vector is best-fitting plane normal.\n"
    "- No markup is selected: extrusion vector is the input model's surface normal.",
    MakeClassNames({ "vtkKSDLMarkupsFiducialNode", "vtkKSDLMarkupsLineNode", "vtkKSDLMarkupsPlaneNode",
      "vtkKSDLMarkupsAngleNode", "vtkKSDLMarkupsCurveNode", "vtkKSDLMarkupsClosedCurveNode" }),
    EXTRUDE_INPUT_MARKUPS_REFERENCE_ROLE, false, false, MakeEvents({ 33, 19008, 19004, 19005, 15000 }));
  this->OutputNodeInfo.emplace_back("Extruded model", "Result of the extrusion operation.",
    MakeClassNames({ "vtkKSDLModelNode" }), EXTRUDE_OUTPUT_MODEL_REFERENCE_ROLE, false, false);
  // RunInternal reads the parameters by position, length as 0 and scale as 1, so the order of
  // these two entries has to stay in step with it.
  this->InputParameterInfo.emplace_back("Extrusion length",
    "Absolute length value that is used for computing the extrusion length. It is added to the scaled input vector "
    "magnitude: extrusion_length = input_vector_magnitude * scale + length",
    EXTRUDE_LENGTH, PARAMETER_DOUBLE, vtkVariant(5.0));
  this->InputParameterInfo.emplace_back("Extrusion scale",
    "Input vector magnitude is multiplied by this scale to get the extruction length. Length parameter is added to "
    "this scaled vector: extrusion_length = input_vector_magnitude * scale + length",
    EXTRUDE_SCALE, PARAMETER_DOUBLE, vtkVariant(0.0));

  this->ProfileToWorldTransform = vtkSmartPointer<vtkGeneralTransform>::New();
  this->ProfileToWorldTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->ProfileToWorldTransformFilter->SetTransform(this->ProfileToWorldTransform);
  this->PlaneSource = vtkSmartPointer<vtkPlaneSource>::New();
  this->ExtrudeFilter = vtkSmartPointer<vtkLinearExtrusionFilter>::New();
  // Initial wiring only: each run that sweeps connects the extrusion again, to the port chosen for
  // that profile.
  this->ExtrudeFilter->SetInputConnection(this->ProfileToWorldTransformFilter->GetOutputPort());
  this->TriangleFilter = vtkSmartPointer<vtkTriangleFilter>::New();
  this->TriangleFilter->SetInputConnection(this->ExtrudeFilter->GetOutputPort());
  this->NormalsFilter = vtkSmartPointer<vtkPolyDataNormals>::New();
  // Normals computed for a closed surface then point outwards, so that a positive length makes it
  // grow. The filter gets its input only when a profile comes without point normals.
  this->NormalsFilter->AutoOrientNormalsOn();
  this->AssignAttributeFilter = vtkSmartPointer<vtkAssignAttribute>::New();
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
  vtkKSDLModelNode* outputModel =
    vtkKSDLModelNode::SafeDownCast(parameterNode->GetNodeReference(EXTRUDE_OUTPUT_MODEL_REFERENCE_ROLE));
  // The output is optional; without one there is nothing to compute, which counts as success.
  if (!outputModel)
  {
    return true;
  }
  vtkKSDLNode* profileNode = parameterNode->GetNodeReference(EXTRUDE_INPUT_PROFILE_REFERENCE_ROLE);
  vtkKSDLModelNode* profileModel = vtkKSDLModelNode::SafeDownCast(profileNode);
  vtkKSDLMarkupsNode* profileMarkups = vtkKSDLMarkupsNode::SafeDownCast(profileNode);
  if (!profileModel && !profileMarkups)
  {
    vtkErrorMacro("Invalid input node!");
    return false;
  }
  // Profiles given as markups are swept against the normal, models along it. This affects only the
  // directions taken from surface normals or a best-fitting plane; plane, point list and line
  // markups give the direction themselves.
  const bool flip = profileMarkups != nullptr;
  if (!ConnectProfile(profileNode, this->ProfileToWorldTransform, this->ProfileToWorldTransformFilter,
        this->PlaneSource, this->MarkupsCurve))
  {
    // Nothing to sweep: an empty result.
    outputModel->SetAndObservePolyData(vtkSmartPointer<vtkPolyData>::New());
    return true;
  }
  // A profile in world coordinates already (markups, a model without parent
  // transform) is swept as it is, unless its normals need the transform's
  // normalisation.
  this->ProfilePort = this->ProfileToWorldTransformFilter->GetOutputPort();
  if (profileMarkups || !HasParentTransform(profileModel))
  {
    // The transform filter's own input is the profile before the transform. It has to be updated
    // here, before its normals can be examined.
    vtkAlgorithmOutput* source = this->ProfileToWorldTransformFilter->GetInputConnection(0, 0);
    source->GetProducer()->Update(source->GetIndex());
    vtkPolyData* profile = vtkPolyData::SafeDownCast(source->GetProducer()->GetOutputDataObject(source->GetIndex()));
    if (profile && AllOfUnitLength(profile->GetPointData()->GetNormals()) &&
        AllOfUnitLength(profile->GetCellData()->GetNormals()))
    {
      // Bypasses the transform filter, which saves a copy of the whole mesh.
      this->ProfilePort = source;
    }
  }
  // Brings the chosen port up to date before its data object is taken, since the setUse... methods
  // read points and normals from Profile directly.
  this->ProfilePort->GetProducer()->Update(this->ProfilePort->GetIndex());
  this->Profile =
    vtkPolyData::SafeDownCast(this->ProfilePort->GetProducer()->GetOutputDataObject(this->ProfilePort->GetIndex()));
  // The previous run may have left the extrusion connected to the normals or the attribute filter.
  // The plane, line and best-fit methods do not set the connection and rely on this one.
  this->ExtrudeFilter->SetInputConnection(this->ProfilePort);

  vtkKSDLMarkupsNode* markups =
    vtkKSDLMarkupsNode::SafeDownCast(parameterNode->GetNodeReference(EXTRUDE_INPUT_MARKUPS_REFERENCE_ROLE));
  this->ExtrusionLength = this->GetNthInputParameterValueAsDouble(0, parameterNode);
  this->ExtrusionScale = this->GetNthInputParameterValueAsDouble(1, parameterNode);
  vtkSmartPointer<vtkPolyData> polyData = vtkSmartPointer<vtkPolyData>::New();
  // With both at zero the sweep would have no extent and would only lay a second copy of the
  // surface over the first.
  if (this->ExtrusionLength == 0.0 && this->ExtrusionScale == 0.0)
  {
    // The profile itself, a copy of its own.
    polyData->DeepCopy(this->Profile);
  }
  else
  {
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
    this->ExtrudeFilter->Update();
    // Profile lines and open polygon borders are swept into triangle strips, which need the
    // triangle filter. Vertices become two-point lines, and a closed triangle mesh has no border
    // to sweep, so those results can skip it.
    if (TrianglesLinesAndVerticesOnly(this->ExtrudeFilter->GetOutput()))
    {
      polyData = TakeOutput(this->ExtrudeFilter);
    }
    else
    {
      this->TriangleFilter->Update();
      polyData = TakeOutput(this->TriangleFilter);
      // The extruded surface is not kept between runs.
      this->ExtrudeFilter->GetOutput()->ReleaseData();
    }
    // The sweep passes the point arrays on, including the temporary vectors; without such an array
    // the call does nothing.
    polyData->GetPointData()->RemoveArray(extrusionArrayName);
  }
  // Lets go of the profile copy with the sweep vectors, which would otherwise stay in memory until
  // the next point list run. Profile and ProfilePort are likewise meaningful only within a run.
  this->AssignAttributeFilter->RemoveAllInputs();
  this->Profile = nullptr;
  this->ProfilePort = nullptr;
  // The sweep took place in world coordinates, while the mesh is stored in those of the output
  // model.
  polyData = WorldToNode(polyData, outputModel);
  SetOutputMesh(outputModel, polyData);
  return true;
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerExtrudeTool::setUseNormalsAsExtrusionVector(bool flip)
{
  // Only point normals count here, as the extrusion moves points; cell normals alone still lead to
  // the normals filter.
  if (this->Profile->GetPointData()->GetNormals())
  {
    this->ExtrudeFilter->SetInputConnection(this->ProfilePort);
  }
  else
  {
    this->NormalsFilter->SetInputConnection(this->ProfilePort);
    this->ExtrudeFilter->SetInputConnection(this->NormalsFilter->GetOutputPort());
  }
  this->ExtrudeFilter->SetExtrusionTypeToNormalExtrusion();
  // A unit normal has magnitude 1, so magnitude * scale + length becomes the plain sum: length 5
  // and scale 2 sweep by 7, or by -7 when flipped.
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
  // World positions, because the profile is swept in world coordinates and the fitted normal has
  // to be in the same frame.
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
  // The normal's magnitude is taken as 1, hence the sum. There is no flip, so a positive sum
  // follows the plane's normal for markup profiles too.
  this->ExtrudeFilter->SetScaleFactor(this->ExtrusionLength + this->ExtrusionScale);
  const int points = plane->GetNumberOfControlPoints();
  const int type = plane->GetPlaneType();
  // Each plane type needs its own number of control points before its normal is used: exactly one
  // for point and normal, exactly three for three points, at least three for a fit.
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
  this->ExtrudeFilter->SetInputConnection(this->ProfilePort);
  // Without a fixed length each point moves by a fraction of its distance to the target, which the
  // filter's point extrusion does without extra vectors.
  if (this->ExtrusionLength == 0.0)
  {
    this->ExtrudeFilter->SetExtrusionPoint(target);
    this->ExtrudeFilter->SetExtrusionTypeToPointExtrusion();
    // Point extrusion moves x by factor * (x - target), away from the target, so the sign is
    // turned. With the target at 0, a point at 10 and scale 0.5, the point goes to 10 - 0.5 * 10 =
    // 5.
    this->ExtrudeFilter->SetScaleFactor(-this->ExtrusionScale);
    return;
  }
  vtkPolyData* profile = this->Profile;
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
    // A point lying on the target has no direction; its vector stays zero and it is not moved,
    // whatever the length.
    if (m != 0.0)
    {
      vtkMath::MultiplyScalar(u, 1.0 / m);
    }
    // Distance 10, scale 0.5 and length 2 give a vector of length 10 * 0.5 + 2 = 7 towards the
    // target.
    vtkMath::MultiplyScalar(u, m * this->ExtrusionScale + this->ExtrusionLength);
    vectors->SetTuple(i, u);
  }
  vtkSmartPointer<vtkPolyData> withVectors = vtkSmartPointer<vtkPolyData>::New();
  // The shallow copy shares the mesh data but has its own list of arrays, so the temporary vectors
  // are not added to the profile, which may be the unchanged source data.
  withVectors->ShallowCopy(profile);
  withVectors->GetPointData()->AddArray(vectors);
  this->AssignAttributeFilter->SetInputData(withVectors);
  // Normal extrusion moves each point along its active normal, so making the vectors the active
  // normals gives every point its own direction and distance.
  this->AssignAttributeFilter->Assign(extrusionArrayName, vtkDataSetAttributes::NORMALS,
    vtkAssignAttribute::POINT_DATA);
  this->ExtrudeFilter->SetInputConnection(this->AssignAttributeFilter->GetOutputPort());
  this->ExtrudeFilter->SetExtrusionTypeToNormalExtrusion();
  // The vectors already contain length and scale; another factor would apply them twice.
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
  // Directed from the first control point to the second, so swapping the two reverses the sweep.
  vtkMath::Subtract(end, start, v);
  const double m = vtkMath::Norm(v);
  // When both points coincide the vector stays zero and the sweep has no extent, even with a
  // length set.
  if (m != 0.0)
  {
    vtkMath::MultiplyScalar(v, 1.0 / m);
  }
  this->ExtrudeFilter->SetVector(v);
  this->ExtrudeFilter->SetExtrusionTypeToVectorExtrusion();
  // The vector is of unit length by now, so the line's own length enters through the factor: a
  // line of 20 with scale 0.5 and length 5 sweeps by 15.
  this->ExtrudeFilter->SetScaleFactor(m * this->ExtrusionScale + this->ExtrusionLength);
}
