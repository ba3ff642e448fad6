/*
 * Selects the part of a surface that lies near a list of control points, by straight-line or by
 * on-surface distance. RunInternal brings the input surface into world coordinates, builds a point
 * locator on it and calls one of two selection methods, which fill a shared 0/1 point array and,
 * on request, extract the selected faces. Either result is then converted to the coordinates of
 * its output model. The locator and both methods must work on the same surface, because they
 * exchange point ids. Display nodes are set up separately, and only for output models that have
 * none.
 */
#include "vtkTarnelDynamicModelerSelectByPointsTool.h"

#include "vtkFastMarchingGeodesicDistance.h"
#include "vtkKSDLDynamicModelerNode.h"

#include <vtkKSDLMarkupsFiducialNode.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLTransformNode.h>

#include <vtkAssignAttribute.h>
#include <vtkDataObject.h>
#include <vtkFloatArray.h>
#include <vtkGeneralTransform.h>
#include <vtkGeometryFilter.h>
#include <vtkIdList.h>
#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPointLocator.h>
#include <vtkPolyData.h>
#include <vtkStringArray.h>
#include <vtkThreshold.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>
#include <vtkUnsignedCharArray.h>
#include <vtkUnstructuredGrid.h>

const char* const SELECT_BY_POINTS_INPUT_MODEL_REFERENCE_ROLE = "SelectByPoints.InputModel";
const char* const SELECT_BY_POINTS_INPUT_FIDUCIAL_LIST_REFERENCE_ROLE = "SelectByPoints.InputFiducial";
const char* const SELECT_BY_POINTS_OUTPUT_MODEL_WITH_SELECT_BY_POINTS_SCALARS_REFERENCE_ROLE =
  "SelectByPoints.SelectionScalarsModel";
const char* const SELECT_BY_POINTS_OUTPUT_MODEL_WITH_SELECTED_FACES_REFERENCE_ROLE =
  "SelectByPoints.SelectedFacesModel";
// This name connects three places: the array filled here, the threshold that extracts faces, and
// the active scalar set on the display node.
const char* const SELECTION_ARRAY_NAME = "Selection";
const char* const DISTANCE_ARRAY_NAME = "Distance";

vtkStandardNewMacro(vtkTarnelDynamicModelerSelectByPointsTool);

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerTool* vtkTarnelDynamicModelerSelectByPointsTool::CreateToolInstance()
{
  // The caller receives the reference that New creates and has to release it.
  return vtkTarnelDynamicModelerSelectByPointsTool::New();
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerSelectByPointsTool::vtkTarnelDynamicModelerSelectByPointsTool()
{
  this->InputNodeInfo.emplace_back("Model node", "Model node to select faces from.",
    MakeClassNames({ "vtkKSDLModelNode" }), SELECT_BY_POINTS_INPUT_MODEL_REFERENCE_ROLE, true, false,
    MakeEvents({ 33, 17001, 15000 }));
  this->InputNodeInfo.emplace_back("Fiducials node", "Fiducials node to make the selection of model's faces.",
    MakeClassNames({ "vtkKSDLMarkupsFiducialNode" }), SELECT_BY_POINTS_INPUT_FIDUCIAL_LIST_REFERENCE_ROLE, true, false,
    MakeEvents({ 33, 19008, 15000 }));
  this->OutputNodeInfo.emplace_back("Model with selection scalars",
    "All model points have a selected scalar value that is 0 or 1.", MakeClassNames({ "vtkKSDLModelNode" }),
    SELECT_BY_POINTS_OUTPUT_MODEL_WITH_SELECT_BY_POINTS_SCALARS_REFERENCE_ROLE, false, false);
  this->OutputNodeInfo.emplace_back("Model of the selected cells.",
    "Model that only contains the selected faces of the input model.", MakeClassNames({ "vtkKSDLModelNode" }),
    SELECT_BY_POINTS_OUTPUT_MODEL_WITH_SELECTED_FACES_REFERENCE_ROLE, false, false);
  // RunInternal reads the distance as entry 0 and the algorithm as entry 1, so the order of these
  // two entries must not change.
  this->InputParameterInfo.emplace_back("Selection distance",
    "Selection distance of model's points to input fiducials.", "SelectionDistance", PARAMETER_DOUBLE, vtkVariant(5.0),
    2, 1.0);
  StructParameterInfo algorithm("Selection algorithm",
    "Method used to calculate points distance to seeds. SphereRadius method uses straight "
    "line distance. GeodesicDistance method uses distance on surface.",
    "SelectionAlgorithm", PARAMETER_STRING_ENUM, vtkVariant("SphereRadius"));
  // The helper just supplies a list of strings here. RunInternal compares against "SphereRadius"
  // literally, so that value has to stay identical in the list, the default and the comparison.
  algorithm.PossibleValues = MakeClassNames({ "SphereRadius", "GeodesicDistance" });
  this->InputParameterInfo.push_back(algorithm);

  this->InputModelToWorldTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->InputModelToWorldTransform = vtkSmartPointer<vtkGeneralTransform>::New();
  this->InputModelToWorldTransformFilter->SetTransform(this->InputModelToWorldTransform);
  this->OutputWorldToScalarsModelTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->OutputWorldToScalarsModelTransform = vtkSmartPointer<vtkGeneralTransform>::New();
  this->OutputWorldToScalarsModelTransformFilter->SetTransform(this->OutputWorldToScalarsModelTransform);
  this->OutputWorldToFacesModelTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->OutputWorldToFacesModelTransform = vtkSmartPointer<vtkGeneralTransform>::New();
  this->OutputWorldToFacesModelTransformFilter->SetTransform(this->OutputWorldToFacesModelTransform);
  // The output surfaces, the locator and the selection array are reused from run to run; each run
  // overwrites their contents.
  this->ScalarsSurface = vtkSmartPointer<vtkPolyData>::New();
  this->FacesSurface = vtkSmartPointer<vtkPolyData>::New();
  this->PointLocator = vtkSmartPointer<vtkPointLocator>::New();
  this->GeodesicDistance = vtkSmartPointer<vtkFastMarchingGeodesicDistance>::New();
  this->SelectionArray = vtkSmartPointer<vtkUnsignedCharArray>::New();
  this->SelectionArray->SetName(SELECTION_ARRAY_NAME);
  this->SelectionArray->SetNumberOfComponents(1);
  this->StripsToTriangles = vtkSmartPointer<vtkTriangleFilter>::New();
  // When strips force this filter to run, loose vertices and line cells are dropped and its output
  // holds triangles only.
  this->StripsToTriangles->PassVertsOff();
  this->StripsToTriangles->PassLinesOff();
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerSelectByPointsTool::~vtkTarnelDynamicModelerSelectByPointsTool() = default;

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerSelectByPointsTool::CreateOutputDisplayNodes(vtkKSDLDynamicModelerNode* parameterNode)
{
  if (!parameterNode)
  {
    return;
  }
  vtkKSDLModelNode* scalarsModel = vtkKSDLModelNode::SafeDownCast(
    parameterNode->GetNodeReference(SELECT_BY_POINTS_OUTPUT_MODEL_WITH_SELECT_BY_POINTS_SCALARS_REFERENCE_ROLE));
  // Only a model without a display node is set up, so display settings that already exist are not
  // overwritten by a later call.
  if (scalarsModel && !scalarsModel->GetModelDisplayNode())
  {
    scalarsModel->CreateDefaultDisplayNodes();
    vtkKSDLModelDisplayNode* display = scalarsModel->GetModelDisplayNode();
    if (display)
    {
      // The scalar is addressed by name and as point data, matching the way RunInternal attaches
      // the selection array to the output points.
      display->SetActiveScalar(SELECTION_ARRAY_NAME, vtkAssignAttribute::POINT_DATA);
      display->SetAndObserveColorNodeID("vtkKSDLColorTableNodeFileViridis.txt");
      display->SetScalarVisibility(true);
    }
  }
  vtkKSDLModelNode* facesModel = vtkKSDLModelNode::SafeDownCast(
    parameterNode->GetNodeReference(SELECT_BY_POINTS_OUTPUT_MODEL_WITH_SELECTED_FACES_REFERENCE_ROLE));
  vtkKSDLModelNode* inputModel =
    vtkKSDLModelNode::SafeDownCast(parameterNode->GetNodeReference(SELECT_BY_POINTS_INPUT_MODEL_REFERENCE_ROLE));
  // The input model is needed as well, since the faces take over its color to look like a part of
  // it. If the input has no display node, the default color stays.
  if (facesModel && inputModel && !facesModel->GetModelDisplayNode())
  {
    facesModel->CreateDefaultDisplayNodes();
    vtkKSDLModelDisplayNode* display = facesModel->GetModelDisplayNode();
    vtkKSDLModelDisplayNode* inputDisplay = inputModel->GetModelDisplayNode();
    if (display && inputDisplay)
    {
      display->SetColor(inputDisplay->GetColor());
    }
  }
}

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerSelectByPointsTool::RunInternal(vtkKSDLDynamicModelerNode* parameterNode)
{
  if (!this->HasRequiredInputs(parameterNode))
  {
    vtkErrorMacro("Invalid number of inputs");
    return false;
  }
  vtkKSDLModelNode* scalarsModel = vtkKSDLModelNode::SafeDownCast(
    parameterNode->GetNodeReference(SELECT_BY_POINTS_OUTPUT_MODEL_WITH_SELECT_BY_POINTS_SCALARS_REFERENCE_ROLE));
  vtkKSDLModelNode* facesModel = vtkKSDLModelNode::SafeDownCast(
    parameterNode->GetNodeReference(SELECT_BY_POINTS_OUTPUT_MODEL_WITH_SELECTED_FACES_REFERENCE_ROLE));
  // Either output alone is enough. With neither there is nothing to compute, and the run counts as
  // successful.
  if (!scalarsModel && !facesModel)
  {
    return true;
  }
  vtkKSDLMarkupsFiducialNode* pointList = vtkKSDLMarkupsFiducialNode::SafeDownCast(
    parameterNode->GetNodeReference(SELECT_BY_POINTS_INPUT_FIDUCIAL_LIST_REFERENCE_ROLE));
  if (!pointList)
  {
    vtkErrorMacro("Invalid input fiducial node!");
    return false;
  }
  // With no control points the run ends with success before either output model is touched; an
  // input without points is treated the same way below.
  if (pointList->GetNumberOfControlPoints() == 0)
  {
    return true;
  }
  vtkKSDLModelNode* inputModel =
    vtkKSDLModelNode::SafeDownCast(parameterNode->GetNodeReference(SELECT_BY_POINTS_INPUT_MODEL_REFERENCE_ROLE));
  if (!inputModel)
  {
    vtkErrorMacro("Invalid input model node!");
    return false;
  }
  vtkPolyData* inputSurface = vtkPolyData::SafeDownCast(inputModel->GetMesh());
  if (!inputSurface || inputSurface->GetNumberOfPoints() == 0)
  {
    return true;
  }

  // Without a parent transform the node's coordinates already are world coordinates, so the input
  // mesh is used directly and uncopied. Nothing below may therefore modify the surface in place.
  vtkPolyData* surface = inputSurface;
  if (inputModel->GetParentTransformNode())
  {
    // Control point positions are read in world coordinates, so the surface has to be there too.
    // The selection distance is thus measured in world units, even if the transform scales the
    // model.
    GetNodeToWorldTransform(inputModel, this->InputModelToWorldTransform);
    this->InputModelToWorldTransformFilter->SetInputConnection(inputModel->GetMeshConnection());
    this->InputModelToWorldTransformFilter->Update();
    surface = this->InputModelToWorldTransformFilter->GetOutput();
  }
  else
  {
    this->InputModelToWorldTransform->Identity();
  }
  // Faces are selected (and distances marched) over polygons: strips are
  // split into their triangles first, the points staying as they are.
  if (surface->GetNumberOfStrips() > 0)
  {
    this->StripsToTriangles->SetInputData(surface);
    this->StripsToTriangles->Update();
    surface = this->StripsToTriangles->GetOutput();
  }
  // Built only after the transform and the strip conversion, on the very surface handed to the
  // selection methods: the point ids it returns are used as indices into that surface's arrays.
  this->PointLocator->SetDataSet(surface);
  this->PointLocator->BuildLocator();

  const double distance = this->GetNthInputParameterValueAsDouble(0, parameterNode);
  const std::string algorithm = this->GetNthInputParameterValueAsString(1, parameterNode);
  // Stays null unless the chosen method is asked for faces, which happens only when a faces model
  // is set.
  vtkSmartPointer<vtkPolyData> selectedFaces;
  if (algorithm == "SphereRadius")
  {
    this->UpdateUsingSphereRadius(surface, pointList, distance, false, facesModel != nullptr, this->SelectionArray,
      selectedFaces);
  }
  else
  {
    // Every value other than "SphereRadius" ends up here, an empty one included.
    this->UpdateUsingGeodesicDistance(surface, pointList, distance, scalarsModel != nullptr, facesModel != nullptr,
      this->SelectionArray, selectedFaces);
  }

  if (scalarsModel)
  {
    if (scalarsModel->GetParentTransformNode())
    {
      GetWorldToNodeTransform(scalarsModel, this->OutputWorldToScalarsModelTransform);
      this->OutputWorldToScalarsModelTransformFilter->SetInputData(surface);
      this->OutputWorldToScalarsModelTransformFilter->Update();
      this->ScalarsSurface->DeepCopy(this->OutputWorldToScalarsModelTransformFilter->GetOutput());
    }
    else
    {
      // The copy matters most in this branch, where the surface can be the input model's own mesh:
      // the array changes below would otherwise alter the input.
      this->ScalarsSurface->DeepCopy(surface);
    }
    // The copy can carry an array of this name from the input, for example when the input is
    // itself a result of this tool. It is removed so that the name refers to this run's values.
    // The new array needs one value per surface point, in the same order.
    this->ScalarsSurface->GetPointData()->RemoveArray(SELECTION_ARRAY_NAME);
    this->ScalarsSurface->GetPointData()->AddArray(this->SelectionArray);
    SetOutputMesh(scalarsModel, this->ScalarsSurface);
  }
  if (facesModel)
  {
    // An empty mesh stands in for a null result, so the model does not keep faces from an earlier
    // run.
    vtkSmartPointer<vtkPolyData> faces = selectedFaces ? selectedFaces : vtkSmartPointer<vtkPolyData>::New();
    if (facesModel->GetParentTransformNode())
    {
      GetWorldToNodeTransform(facesModel, this->OutputWorldToFacesModelTransform);
      this->OutputWorldToFacesModelTransformFilter->SetInputData(faces);
      this->OutputWorldToFacesModelTransformFilter->Update();
      this->FacesSurface->DeepCopy(this->OutputWorldToFacesModelTransformFilter->GetOutput());
    }
    else
    {
      this->FacesSurface->DeepCopy(faces);
    }
    SetOutputMesh(facesModel, this->FacesSurface);
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerSelectByPointsTool::UpdateUsingSphereRadius(vtkPolyData* surface,
  vtkKSDLMarkupsFiducialNode* points, double radius, bool, bool computeSelectedFaces, vtkUnsignedCharArray* selection,
  vtkSmartPointer<vtkPolyData>& selectedFaces)
{
  // The unnamed flag is ignored: the selection is always computed, because the faces are extracted
  // from it. The array is resized and zeroed first, since it still holds the previous run's
  // values.
  const vtkIdType pointCount = surface->GetNumberOfPoints();
  selection->SetNumberOfTuples(pointCount);
  selection->FillValue(0);
  vtkNew<vtkIdList> found;
  // A negative radius selects nothing (the locator would take its size).
  for (int i = 0; radius >= 0.0 && i < points->GetNumberOfControlPoints(); ++i)
  {
    double position[3] = { 0.0, 0.0, 0.0 };
    points->GetNthControlPointPositionWorld(i, position);
    found->Reset();
    // The result is the union of the spheres around all control points. With radius 5, a vertex 4
    // away from one point and 20 from another is selected; a vertex inside two spheres is simply
    // set to 1 twice.
    this->PointLocator->FindPointsWithinRadius(radius, position, found);
    for (vtkIdType k = 0; k < found->GetNumberOfIds(); ++k)
    {
      selection->SetValue(found->GetId(k), 1);
    }
  }
  if (computeSelectedFaces)
  {
    vtkNew<vtkPolyData> withSelection;
    // The shallow copy shares the geometry but has its own list of arrays, so adding the selection
    // does not reach the surface that was passed in.
    withSelection->ShallowCopy(surface);
    withSelection->GetPointData()->AddArray(selection);
    vtkNew<vtkThreshold> threshold;
    threshold->SetInputData(withSelection);
    // 0.5 separates the two possible values 0 and 1. By default vtkThreshold keeps a cell only if
    // all its points pass, so a triangle with two selected corners and one unselected corner is
    // left out.
    threshold->SetUpperThreshold(0.5);
    threshold->SetThresholdFunction(vtkThreshold::THRESHOLD_UPPER);
    threshold->SetInputArrayToProcess(0, 0, 0, vtkDataObject::FIELD_ASSOCIATION_POINTS, SELECTION_ARRAY_NAME);
    threshold->Update();
    // The threshold produces an unstructured grid; this filter turns it back into polygon data.
    vtkNew<vtkGeometryFilter> geometry;
    geometry->SetInputData(threshold->GetOutput());
    geometry->Update();
    // The smart pointer takes its own reference, which keeps the mesh alive after the local filter
    // is destroyed.
    selectedFaces = geometry->GetOutput();
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerSelectByPointsTool::UpdateUsingGeodesicDistance(vtkPolyData* surface,
  vtkKSDLMarkupsFiducialNode* points, double distance, bool computeSelectionScalars, bool computeSelectedFaces,
  vtkUnsignedCharArray* selection, vtkSmartPointer<vtkPolyData>& selectedFaces)
{
  vtkNew<vtkIdList> seeds;
  for (int i = 0; i < points->GetNumberOfControlPoints(); ++i)
  {
    double position[3] = { 0.0, 0.0, 0.0 };
    points->GetNthControlPointPositionWorld(i, position);
    // Marching starts at vertices, so each control point is replaced by the nearest one, however
    // far away it is. RunInternal has ruled out a surface without points, so there is a vertex to
    // find. Two control points may yield the same seed.
    seeds->InsertNextId(this->PointLocator->FindClosestPoint(position));
  }
  this->GeodesicDistance->SetInputData(surface);
  this->GeodesicDistance->SetFieldDataName(DISTANCE_ARRAY_NAME);
  this->GeodesicDistance->SetSeeds(seeds);
  // Marching need not go further than the selection distance, which saves time on large surfaces.
  // Points it does not reach must be kept out by the range tests below.
  this->GeodesicDistance->SetDistanceStopCriterion(static_cast<float>(distance));
  this->GeodesicDistance->Update();
  vtkPolyData* output = this->GeodesicDistance->GetOutput();

  if (computeSelectionScalars)
  {
    vtkFloatArray* distances = vtkFloatArray::SafeDownCast(output->GetPointData()->GetArray(DISTANCE_ARRAY_NAME));
    // Sized from the filter's output, while RunInternal attaches the array to a copy of the input
    // surface; this relies on both having the same points in the same order.
    selection->SetNumberOfTuples(output->GetNumberOfPoints());
    selection->FillValue(0);
    // If the distance array is absent or not of float type, the selection stays all zero.
    if (distances)
    {
      for (vtkIdType i = 0; i < output->GetNumberOfPoints() && i < distances->GetNumberOfTuples(); ++i)
      {
        const double d = static_cast<double>(distances->GetValue(i));
        // The small negative bound admits seeds, whose distance is 0, and rejects values clearly
        // below zero. With distance 5, a point at 4.9 is set to 1, while points at 5 or at -1 stay
        // 0.
        if (-0.00001 < d && d < distance)
        {
          selection->SetValue(i, 1);
        }
      }
    }
  }
  if (computeSelectedFaces)
  {
    // Works on the distances and not on the selection array, so faces can be extracted even when
    // no scalars were requested. Again a cell needs all its points within the range to be kept.
    vtkNew<vtkThreshold> threshold;
    threshold->SetInputData(output);
    threshold->SetLowerThreshold(-0.00001);
    threshold->SetUpperThreshold(distance);
    threshold->SetThresholdFunction(vtkThreshold::THRESHOLD_BETWEEN);
    threshold->SetInputArrayToProcess(0, 0, 0, vtkDataObject::FIELD_ASSOCIATION_POINTS, DISTANCE_ARRAY_NAME);
    vtkNew<vtkGeometryFilter> geometry;
    // Connected through the port, so updating the geometry filter also runs the threshold.
    geometry->SetInputConnection(threshold->GetOutputPort());
    geometry->Update();
    selectedFaces = geometry->GetOutput();
  }
  return true;
}
