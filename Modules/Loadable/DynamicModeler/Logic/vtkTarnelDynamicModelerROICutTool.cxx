/*
 * Cuts a model with the planes of an ROI box and writes the parts inside and outside the box to up
 * to two output models. The constructor wires a pipeline that moves the input to world
 * coordinates, clips it, and sends each clipper output through its own cleaner and transform
 * filter. RunInternal builds the clip function from the box planes, updates the branches that have
 * an output, and passes the results to SetCutOutput. Caps are built once by the plane cut tool's
 * CreateEndCap and shared by both sides.
 */
#include "vtkTarnelDynamicModelerROICutTool.h"

#include "vtkKSDLDynamicModelerNode.h"
#include "vtkTarnelDynamicModelerPlaneCutTool.h"

#include <vtkKSDLMarkupsROINode.h>
#include <vtkKSDLModelNode.h>

#include <vtkAppendPolyData.h>
#include <vtkCleanPolyData.h>
#include <vtkClipPolyData.h>
#include <vtkGeneralTransform.h>
#include <vtkImplicitBoolean.h>
#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkPlanes.h>
#include <vtkPolyData.h>
#include <vtkReverseSense.h>
#include <vtkStringArray.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkVariant.h>

vtkStandardNewMacro(vtkTarnelDynamicModelerROICutTool);

namespace
{
/// Gives the output model the cut mesh (in the output's coordinates) and,
/// when there are caps, the caps moved into them, reversed for the side
/// outside the box.
void SetCutOutput(vtkKSDLModelNode* output, vtkPolyData* cutMesh, vtkGeneralTransform* worldToOutput, vtkPolyData* caps,
  bool reverseCaps)
{
  // Groups the changes below into one modification, which EndModify closes with the value returned
  // here.
  int wasModifying = output->StartModify();
  vtkPolyData* polyData = output->GetPolyData();
  vtkSmartPointer<vtkPolyData> newPolyData;
  // An existing mesh object is refilled in place, so the model keeps the same object. A new one is
  // created only when the model has none, and it is attached at the end, once it is complete.
  if (!polyData)
  {
    newPolyData = vtkSmartPointer<vtkPolyData>::New();
    polyData = newPolyData;
  }
  // A deep copy is needed because cutMesh belongs to a filter that overwrites it on a later run.
  polyData->DeepCopy(cutMesh);
  if (caps)
  {
    vtkNew<vtkTransformPolyDataFilter> capsToOutput;
    capsToOutput->SetTransform(worldToOutput);
    // The caps face out of the box, which suits the inside part. The outside part meets the same
    // faces from the other side, so both the cell order and the normals are turned.
    if (reverseCaps)
    {
      vtkNew<vtkReverseSense> reverse;
      reverse->SetInputData(caps);
      reverse->ReverseCellsOn();
      reverse->ReverseNormalsOn();
      capsToOutput->SetInputConnection(reverse->GetOutputPort());
    }
    else
    {
      capsToOutput->SetInputData(caps);
    }
    capsToOutput->Update();
    // The append reads from a separate copy because polyData itself receives the result. Only
    // arrays found in both the cut and the caps survive the append.
    vtkNew<vtkPolyData> cut;
    cut->DeepCopy(polyData);
    vtkNew<vtkAppendPolyData> append;
    append->AddInputData(cut);
    append->AddInputData(capsToOutput->GetOutput());
    append->Update();
    polyData->ShallowCopy(append->GetOutput());
  }
  if (newPolyData)
  {
    output->SetAndObservePolyData(newPolyData);
  }
  else
  {
    polyData->Modified();
  }
  output->InvokeCustomModifiedEvent(vtkKSDLModelNode::MeshModifiedEvent);
  output->EndModify(wasModifying);
}
} // namespace

const char* const ROI_CUT_INPUT_MODEL_REFERENCE_ROLE = "ROICut.InputModel";
const char* const ROI_CUT_INPUT_ROI_REFERENCE_ROLE = "ROICut.InputROI";
// The role texts say positive and negative where the constants say inside and outside: the inside
// is the part where the clip function is positive. References are looked up by this text, so a
// changed text would not find references stored under the old one.
const char* const ROI_CUT_OUTPUT_INSIDE_MODEL_REFERENCE_ROLE = "ROICut.OutputPositiveModel";
const char* const ROI_CUT_OUTPUT_OUTSIDE_MODEL_REFERENCE_ROLE = "ROICut.OutputNegativeModel";
const char* const ROI_CUT_CAP_SURFACE_ATTRIBUTE_NAME = "ROICut.CapSurface";

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerTool* vtkTarnelDynamicModelerROICutTool::CreateToolInstance()
{
  return vtkTarnelDynamicModelerROICutTool::New();
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerROICutTool::vtkTarnelDynamicModelerROICutTool()
{
  this->InputNodeInfo.emplace_back("Model node", "Model node to be cut.", MakeClassNames({ "vtkKSDLModelNode" }),
    GetInputModelReferenceRole(), true, false, MakeEvents({ 33, 17001, 15000 }));
  this->InputNodeInfo.emplace_back("ROI node", "ROI node to cut the model node.",
    MakeClassNames({ "vtkKSDLMarkupsROINode" }), GetInputROIReferenceRole(), true, false,
    MakeEvents({ 33, 19008, 15000 }));
  this->OutputNodeInfo.emplace_back("Clipped output model (inside)", "Portion of the cut model that is inside the ROI.",
    MakeClassNames({ "vtkKSDLModelNode" }), GetOutputInsideModelReferenceRole(), false, false);
  this->OutputNodeInfo.emplace_back("Clipped output model (outside)",
    "Portion of the cut model that is outside the ROI.", MakeClassNames({ "vtkKSDLModelNode" }),
    GetOutputOutsideModelReferenceRole(), false, false);
  this->InputParameterInfo.emplace_back("Cap surface", "Create a closed surface by triangulating the clipped region",
    GetCapSurfaceAttributeName(), PARAMETER_BOOL, vtkVariant(true));

  this->InputModelToWorldTransform = vtkSmartPointer<vtkGeneralTransform>::New();
  this->InputModelToWorldTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->InputModelToWorldTransformFilter->SetTransform(this->InputModelToWorldTransform);
  this->ROIClipper = vtkSmartPointer<vtkClipPolyData>::New();
  this->ROIClipper->SetInputConnection(this->InputModelToWorldTransformFilter->GetOutputPort());
  // The two outputs of vtkClipPolyData share one set of points, so each side still carries points
  // used only by the other. Each branch has its own cleaner to drop them.
  this->InsideCleaner = vtkSmartPointer<vtkCleanPolyData>::New();
  SetUpKeepingCleaner(this->InsideCleaner);
  this->InsideCleaner->SetInputConnection(this->ROIClipper->GetOutputPort(0));
  this->OutsideCleaner = vtkSmartPointer<vtkCleanPolyData>::New();
  SetUpKeepingCleaner(this->OutsideCleaner);
  this->OutsideCleaner->SetInputConnection(this->ROIClipper->GetOutputPort(1));
  // Each side has its own transform because the two output models can sit under different parent
  // transforms.
  this->OutputInsideWorldToModelTransform = vtkSmartPointer<vtkGeneralTransform>::New();
  this->OutputInsideWorldToModelTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->OutputInsideWorldToModelTransformFilter->SetInputConnection(this->InsideCleaner->GetOutputPort());
  this->OutputInsideWorldToModelTransformFilter->SetTransform(this->OutputInsideWorldToModelTransform);
  this->OutputOutsideWorldToModelTransform = vtkSmartPointer<vtkGeneralTransform>::New();
  this->OutputOutsideWorldToModelTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->OutputOutsideWorldToModelTransformFilter->SetInputConnection(this->OutsideCleaner->GetOutputPort());
  this->OutputOutsideWorldToModelTransformFilter->SetTransform(this->OutputOutsideWorldToModelTransform);
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerROICutTool::~vtkTarnelDynamicModelerROICutTool() = default;

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerROICutTool::RunInternal(vtkKSDLDynamicModelerNode* parameterNode)
{
  if (!this->HasRequiredInputs(parameterNode))
  {
    vtkErrorMacro("Invalid number of inputs");
    return false;
  }
  vtkKSDLModelNode* outputInside =
    vtkKSDLModelNode::SafeDownCast(parameterNode->GetNodeReference(GetOutputInsideModelReferenceRole()));
  vtkKSDLModelNode* outputOutside =
    vtkKSDLModelNode::SafeDownCast(parameterNode->GetNodeReference(GetOutputOutsideModelReferenceRole()));
  if (!outputInside && !outputOutside)
  {
    return true;
  }
  vtkKSDLModelNode* inputModel =
    vtkKSDLModelNode::SafeDownCast(parameterNode->GetNodeReference(GetInputModelReferenceRole()));
  if (!inputModel)
  {
    vtkErrorMacro("Invalid input model node!");
    return false;
  }
  if (!inputModel->GetMesh() || inputModel->GetMesh()->GetNumberOfPoints() == 0)
  {
    // An empty input empties the output meshes in place and reports success. An output that has no
    // mesh yet is left without one.
    for (vtkKSDLModelNode* output : { outputInside, outputOutside })
    {
      if (output && output->GetPolyData())
      {
        int wasModifying = output->StartModify();
        output->GetPolyData()->Initialize();
        output->InvokeCustomModifiedEvent(vtkKSDLModelNode::MeshModifiedEvent);
        output->EndModify(wasModifying);
      }
    }
    return true;
  }
  vtkKSDLMarkupsROINode* roiNode =
    vtkKSDLMarkupsROINode::SafeDownCast(parameterNode->GetNodeReference(GetInputROIReferenceRole()));
  // If the reference does not lead to an ROI node, the outputs are emptied so that no earlier cut
  // remains, and the run still counts as a success.
  if (!roiNode)
  {
    for (vtkKSDLModelNode* output : { outputInside, outputOutside })
    {
      if (output)
      {
        SetOutputMesh(output, vtkSmartPointer<vtkPolyData>::New());
      }
    }
    return true;
  }

  // The region of the box: with the inside-out flag the region is what lies
  // outside the box, so the two outputs swap their sides of the box faces.
  const bool insideOut = roiNode->GetInsideOut();
  vtkKSDLModelNode* outputBoxInside = insideOut ? outputOutside : outputInside;
  vtkKSDLModelNode* outputBoxOutside = insideOut ? outputInside : outputOutside;
  vtkNew<vtkPlanes> boxPlanes;
  roiNode->GetPlanesWorld(boxPlanes, false);
  vtkNew<vtkImplicitBoolean> cutFunction;
  // With normals turned into the box, a point inside has a positive value for each plane, and the
  // union takes the smallest. For faces at x = -5 and x = 5, a point at x = 3 gets 8 and 2, so 2,
  // inside. At x = 7 it gets 12 and -2, so -2, outside. The inside therefore leaves the clipper
  // through output 0.
  cutFunction->SetOperationTypeToUnion();
  vtkNew<vtkPlaneCollection> planes;
  for (int i = 0; i < boxPlanes->GetNumberOfPlanes(); ++i)
  {
    vtkPlane* boxPlane = boxPlanes->GetPlane(i);
    double normal[3];
    boxPlane->GetNormal(normal);
    // vtkPlanes::GetPlane refills and returns one internal object for each index, so each face
    // needs a plane of its own. Adding boxPlane directly would leave several entries pointing at
    // the same plane.
    vtkNew<vtkPlane> plane;
    plane->SetNormal(-normal[0], -normal[1], -normal[2]);
    plane->SetOrigin(boxPlane->GetOrigin());
    cutFunction->AddFunction(plane);
    planes->AddItem(plane);
  }
  this->ROIClipper->SetClipFunction(cutFunction);
  // The second clipper output is the part outside the box, so the request follows the box side and
  // not the role name, which the inside-out flag may swap.
  this->ROIClipper->SetGenerateClippedOutput(outputBoxOutside != nullptr);

  GetNodeToWorldTransform(inputModel, this->InputModelToWorldTransform);
  this->InputModelToWorldTransformFilter->SetInputConnection(inputModel->GetMeshConnection());
  // The caps are built from this filter's output object, so it must be up to date before
  // CreateEndCap is called.
  this->InputModelToWorldTransformFilter->Update();

  // Capping follows the stored attribute itself, not the parameter's
  // default: a node that never had it set is cut without caps, as scenes
  // written without the attribute expect.
  const char* capText = parameterNode->GetAttribute(GetCapSurfaceAttributeName());
  // Caps need an attribute that is present and converts to a nonzero number, and an ROI of one of
  // the two box types. Other ROI types are cut with the same planes but stay open.
  const bool capSurface = capText && vtkVariant(capText).ToInt() != 0 &&
                          (roiNode->GetROIType() == vtkKSDLMarkupsROINode::ROITypeBox ||
                            roiNode->GetROIType() == vtkKSDLMarkupsROINode::ROITypeBoundingBox);
  vtkNew<vtkPolyData> caps;
  if (capSurface)
  {
    // CreateEndCap must get exactly the planes that make up the union. Since they point into the
    // box, the caps it returns face out of it and end at the edges of the box faces.
    vtkTarnelDynamicModelerPlaneCutTool::CreateEndCap(planes, this->InputModelToWorldTransformFilter->GetOutput(),
      cutFunction, caps);
  }

  // A null pointer tells SetCutOutput to skip the caps altogether.
  vtkPolyData* outputCaps = capSurface ? caps.GetPointer() : nullptr;
  if (outputBoxInside)
  {
    // This branch is tied to clipper output 0 and so to the inside of the box. Its transform must
    // come from the model chosen for that side, which is the outside model when the ROI is inside
    // out.
    GetWorldToNodeTransform(outputBoxInside, this->OutputInsideWorldToModelTransform);
    this->OutputInsideWorldToModelTransformFilter->Update();
    SetCutOutput(outputBoxInside, this->OutputInsideWorldToModelTransformFilter->GetOutput(),
      this->OutputInsideWorldToModelTransform, outputCaps, false);
  }
  if (outputBoxOutside)
  {
    // Set before the update, because the filter takes the mesh into this model's coordinates and
    // SetCutOutput reuses the same transform for the caps.
    GetWorldToNodeTransform(outputBoxOutside, this->OutputOutsideWorldToModelTransform);
    this->OutputOutsideWorldToModelTransformFilter->Update();
    SetCutOutput(outputBoxOutside, this->OutputOutsideWorldToModelTransformFilter->GetOutput(),
      this->OutputOutsideWorldToModelTransform, outputCaps, true);
  }
  return true;
}
