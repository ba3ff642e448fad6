/*
 * Runs modeling tools that describe themselves in tables: rows for input nodes, output nodes and
 * parameters, which the code here reads to answer queries and to check a run. The parameter node
 * supplies the actual values, nodes by reference role and parameters as attribute text. Run checks
 * inputs and outputs, gives new outputs their display nodes and then calls the tool's RunInternal.
 * The remaining functions are helpers for tools: they convert between node and world coordinates,
 * turn planes, curves and models into pipeline input, store a mesh in a model node, and compact or
 * join polygon meshes.
 */
#include "vtkTarnelDynamicModelerTool.h"

#include "vtkKSDLDynamicModelerNode.h"

#include <vtkTarnelMarkupsPlaneWidget.h>

#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLMarkupsCurveNode.h>
#include <vtkKSDLMarkupsPlaneNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLTransformableNode.h>

#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkCellData.h>
#include <vtkCleanPolyData.h>
#include <vtkDoubleArray.h>
#include <vtkGeneralTransform.h>
#include <vtkIdList.h>
#include <vtkIntArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPointSet.h>
#include <vtkPolyData.h>
#include <vtkPolyDataAlgorithm.h>
#include <vtkPolyDataNormals.h>
#include <vtkStringArray.h>
#include <vtkTransformPolyDataFilter.h>

#include <cmath>
#include <functional>

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerTool::StructNodeInfo::StructNodeInfo(std::string name, std::string description,
  vtkStringArray* classNames, std::string referenceRole, bool required, bool repeatable, vtkIntArray* events)
  : Name(std::move(name))
  , Description(std::move(description))
  , ClassNames(classNames)
  , ReferenceRole(std::move(referenceRole))
  , Required(required)
  , Repeatable(repeatable)
  , Events(events)
{
}

// Copying a row copies its pointers, so both rows refer to the same class name and event arrays.
vtkTarnelDynamicModelerTool::StructNodeInfo::StructNodeInfo(const StructNodeInfo& other) = default;
vtkTarnelDynamicModelerTool::StructNodeInfo& vtkTarnelDynamicModelerTool::StructNodeInfo::operator=(
  const StructNodeInfo& other) = default;
vtkTarnelDynamicModelerTool::StructNodeInfo::~StructNodeInfo() = default;

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerTool::StructParameterInfo::StructParameterInfo(std::string name, std::string description,
  std::string attributeName, int type, vtkVariant defaultValue, int numberDecimals, double numberSingleStep)
  : Name(std::move(name))
  , Description(std::move(description))
  , AttributeName(std::move(attributeName))
  , Type(type)
  , DefaultValue(defaultValue)
  , NumberDecimals(numberDecimals)
  , NumberSingleStep(numberSingleStep)
{
  // Each row constructed here gets an array of its own, so a tool can narrow the range of one
  // parameter without affecting another.
  this->NumberRange = vtkSmartPointer<vtkDoubleArray>::New();
  this->NumberRange->SetNumberOfComponents(1);
  this->NumberRange->SetNumberOfTuples(2);
  this->NumberRange->SetValue(0, -99.99);
  this->NumberRange->SetValue(1, 99.99);
}

// A copied row shares its range and possible values arrays with the original, so a change made
// through one shows in the other.
vtkTarnelDynamicModelerTool::StructParameterInfo::StructParameterInfo(const StructParameterInfo& other) = default;
vtkTarnelDynamicModelerTool::StructParameterInfo& vtkTarnelDynamicModelerTool::StructParameterInfo::operator=(
  const StructParameterInfo& other) = default;
vtkTarnelDynamicModelerTool::StructParameterInfo::~StructParameterInfo() = default;

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerTool::vtkTarnelDynamicModelerTool() = default;

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerTool::~vtkTarnelDynamicModelerTool() = default;

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerTool::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Name:\t" << this->GetName() << "\n";
}

//----------------------------------------------------------------------------
vtkSmartPointer<vtkStringArray> vtkTarnelDynamicModelerTool::MakeClassNames(std::initializer_list<const char*> names)
{
  // Serves for lists of allowed parameter values as well as for class names; the entries keep the
  // order given.
  vtkSmartPointer<vtkStringArray> array = vtkSmartPointer<vtkStringArray>::New();
  for (const char* name : names)
  {
    array->InsertNextValue(name);
  }
  return array;
}

//----------------------------------------------------------------------------
vtkSmartPointer<vtkIntArray> vtkTarnelDynamicModelerTool::MakeEvents(std::initializer_list<int> events)
{
  vtkSmartPointer<vtkIntArray> array = vtkSmartPointer<vtkIntArray>::New();
  for (int event : events)
  {
    array->InsertNextValue(event);
  }
  return array;
}

// Row accessors: out of range reports and gives the default.
#define DM_ROW_ACCESSOR(type, method, table, field, label, fallback) \
  type vtkTarnelDynamicModelerTool::method(int n)                    \
  {                                                                  \
    if (n < 0 || n >= static_cast<int>(this->table.size()))          \
    {                                                                \
      vtkErrorMacro(label << n << " is out of range!");              \
      return fallback;                                               \
    }                                                                \
    return this->table[n].field;                                     \
  }

// The last argument is what a bad index returns, for instance 2 for the decimals and 1.0 for the
// step. Accessors of array fields hand out the row's own array, so a caller that edits it changes
// the table.
DM_ROW_ACCESSOR(std::string, GetNthInputNodeName, InputNodeInfo, Name, "Input node ", std::string())
DM_ROW_ACCESSOR(std::string, GetNthInputNodeDescription, InputNodeInfo, Description, "Input node ", std::string())
DM_ROW_ACCESSOR(vtkStringArray*, GetNthInputNodeClassNames, InputNodeInfo, ClassNames, "Input node ", nullptr)
DM_ROW_ACCESSOR(std::string, GetNthInputNodeReferenceRole, InputNodeInfo, ReferenceRole, "Input node ", std::string())
DM_ROW_ACCESSOR(bool, GetNthInputNodeRequired, InputNodeInfo, Required, "Input node ", false)
DM_ROW_ACCESSOR(bool, GetNthInputNodeRepeatable, InputNodeInfo, Repeatable, "Input node ", false)
DM_ROW_ACCESSOR(vtkIntArray*, GetNthInputNodeEvents, InputNodeInfo, Events, "Input node ", nullptr)
DM_ROW_ACCESSOR(std::string, GetNthOutputNodeName, OutputNodeInfo, Name, "Output node ", std::string())
DM_ROW_ACCESSOR(std::string, GetNthOutputNodeDescription, OutputNodeInfo, Description, "Output node ", std::string())
DM_ROW_ACCESSOR(vtkStringArray*, GetNthOutputNodeClassNames, OutputNodeInfo, ClassNames, "Output node ", nullptr)
DM_ROW_ACCESSOR(std::string, GetNthOutputNodeReferenceRole, OutputNodeInfo, ReferenceRole, "Output node ",
  std::string())
DM_ROW_ACCESSOR(bool, GetNthOutputNodeRequired, OutputNodeInfo, Required, "Output node ", false)
DM_ROW_ACCESSOR(std::string, GetNthInputParameterName, InputParameterInfo, Name, "Parameter ", std::string())
DM_ROW_ACCESSOR(std::string, GetNthInputParameterDescription, InputParameterInfo, Description, "Parameter ",
  std::string())
DM_ROW_ACCESSOR(std::string, GetNthInputParameterAttributeName, InputParameterInfo, AttributeName, "Parameter ",
  std::string())
DM_ROW_ACCESSOR(int, GetNthInputParameterType, InputParameterInfo, Type, "Parameter ", 0)
DM_ROW_ACCESSOR(vtkStringArray*, GetNthInputParameterPossibleValues, InputParameterInfo, PossibleValues, "Parameter ",
  nullptr)
DM_ROW_ACCESSOR(vtkDoubleArray*, GetNthInputParameterNumberRange, InputParameterInfo, NumberRange, "Parameter ",
  nullptr)
DM_ROW_ACCESSOR(int, GetNthInputParameterNumberDecimals, InputParameterInfo, NumberDecimals, "Parameter ", 2)
DM_ROW_ACCESSOR(double, GetNthInputParameterNumberSingleStep, InputParameterInfo, NumberSingleStep, "Parameter ", 1.0)

#undef DM_ROW_ACCESSOR

//----------------------------------------------------------------------------
vtkKSDLNode* vtkTarnelDynamicModelerTool::GetNthInputNode(int n, vtkKSDLDynamicModelerNode* parameterNode)
{
  // Gives one node for the row; GetInputNodes is the way to reach every reference of a repeatable
  // row.
  if (!parameterNode)
  {
    vtkErrorMacro("Invalid parameter node");
    return nullptr;
  }
  if (n < 0 || n >= this->GetNumberOfInputNodes())
  {
    vtkErrorMacro("Input node " << n << " is out of range!");
    return nullptr;
  }
  return parameterNode->GetNodeReference(this->InputNodeInfo[n].ReferenceRole.c_str());
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkTarnelDynamicModelerTool::GetNthOutputNode(int n, vtkKSDLDynamicModelerNode* parameterNode)
{
  if (!parameterNode)
  {
    vtkErrorMacro("Invalid parameter node");
    return nullptr;
  }
  if (n < 0 || n >= this->GetNumberOfOutputNodes())
  {
    vtkErrorMacro("Output node " << n << " is out of range!");
    return nullptr;
  }
  return parameterNode->GetNodeReference(this->OutputNodeInfo[n].ReferenceRole.c_str());
}

//----------------------------------------------------------------------------
vtkVariant vtkTarnelDynamicModelerTool::GetNthInputParameterValue(int n, vtkKSDLDynamicModelerNode* parameterNode)
{
  // The index is checked first because even the default value comes from the row.
  if (n < 0 || n >= this->GetNumberOfInputParameters())
  {
    vtkErrorMacro("Parameter " << n << " is out of range!");
    return vtkVariant(0);
  }
  // A null parameter node and an unset attribute are treated alike: both lead to the row's
  // default.
  const char* value =
    parameterNode ? parameterNode->GetAttribute(this->InputParameterInfo[n].AttributeName.c_str()) : nullptr;
  if (!value)
  {
    return this->InputParameterInfo[n].DefaultValue;
  }
  // A stored value is always text, while a default keeps its own type, so callers convert. With a
  // default of 1, an unset attribute gives the number 1 and an attribute of "3" gives the string
  // "3", which ToInt turns into 3.
  return vtkVariant(value);
}

//----------------------------------------------------------------------------
std::string vtkTarnelDynamicModelerTool::GetNthInputParameterValueAsString(int n,
  vtkKSDLDynamicModelerNode* parameterNode)
{
  // A bad index comes out as the text "0", from the fallback value of the call.
  return this->GetNthInputParameterValue(n, parameterNode).ToString();
}

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerTool::HasRequiredInputs(vtkKSDLDynamicModelerNode* parameterNode)
{
  // Stays silent on failure, so each caller reports in its own words; a true result also proves
  // that the parameter node is not null.
  if (!parameterNode)
  {
    return false;
  }
  for (const StructNodeInfo& info : this->InputNodeInfo)
  {
    // One reference is enough, and its class is not checked here, so a tool still has to cast the
    // node and test the result.
    if (info.Required && !parameterNode->GetNodeReference(info.ReferenceRole.c_str()))
    {
      return false;
    }
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerTool::HasOutput(vtkKSDLDynamicModelerNode* parameterNode)
{
  if (!parameterNode)
  {
    return false;
  }
  for (const StructNodeInfo& info : this->OutputNodeInfo)
  {
    // Any single output will do: the Required flag of the output rows plays no part, which lets a
    // tool with several outputs run for just one of them.
    if (parameterNode->GetNodeReference(info.ReferenceRole.c_str()))
    {
      return true;
    }
  }
  return false;
}

namespace
{
// Collects the nodes in row order, and within a row in reference order. It adds to the vector
// without clearing it, and a node referenced under two roles appears twice.
void AppendReferencedNodes(vtkKSDLDynamicModelerNode* parameterNode,
  const std::vector<vtkTarnelDynamicModelerTool::StructNodeInfo>& rows, std::vector<vtkKSDLNode*>& nodes)
{
  if (!parameterNode)
  {
    return;
  }
  for (const vtkTarnelDynamicModelerTool::StructNodeInfo& info : rows)
  {
    const int count = parameterNode->GetNumberOfNodeReferences(info.ReferenceRole.c_str());
    for (int i = 0; i < count; ++i)
    {
      // A reference that yields no node is skipped, so callers find no null pointers among the
      // added entries.
      if (vtkKSDLNode* node = parameterNode->GetNthNodeReference(info.ReferenceRole.c_str(), i))
      {
        nodes.push_back(node);
      }
    }
  }
}
} // namespace

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerTool::GetInputNodes(vtkKSDLDynamicModelerNode* parameterNode,
  std::vector<vtkKSDLNode*>& nodes)
{
  AppendReferencedNodes(parameterNode, this->InputNodeInfo, nodes);
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerTool::GetOutputNodes(vtkKSDLDynamicModelerNode* parameterNode,
  std::vector<vtkKSDLNode*>& nodes)
{
  AppendReferencedNodes(parameterNode, this->OutputNodeInfo, nodes);
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerTool::CreateOutputDisplayNodes(vtkKSDLDynamicModelerNode* parameterNode)
{
  // Gives each output without a display node a default one, then copies the look of the first
  // suitable input onto it. Tools with special needs, such as colouring by an array, override
  // this.
  if (!parameterNode)
  {
    vtkErrorMacro("Invalid surfaceEditorNode!");
    return;
  }
  std::vector<vtkKSDLNode*> inputNodes;
  this->GetInputNodes(parameterNode, inputNodes);
  std::vector<vtkKSDLNode*> outputNodes;
  this->GetOutputNodes(parameterNode, outputNodes);
  for (vtkKSDLNode* outputNode : outputNodes)
  {
    vtkKSDLDisplayableNode* output = vtkKSDLDisplayableNode::SafeDownCast(outputNode);
    // Run comes through here each time; skipping outputs that already have a display node
    // preserves display settings changed since the first run.
    if (!output || output->GetDisplayNode())
    {
      continue;
    }
    output->CreateDefaultDisplayNodes();
    vtkKSDLDisplayNode* outputDisplay = output->GetDisplayNode();
    if (!outputDisplay)
    {
      continue;
    }
    // The first match wins. The input must be of the output's class or derived from it: for a
    // model output with a point list and a model as inputs, the list is passed over and the
    // model's display is copied.
    for (vtkKSDLNode* inputNode : inputNodes)
    {
      vtkKSDLDisplayableNode* input = vtkKSDLDisplayableNode::SafeDownCast(inputNode);
      if (!input || !input->IsA(output->GetClassName()) || !input->GetDisplayNode())
      {
        continue;
      }
      outputDisplay->CopyContent(input->GetDisplayNode(), true);
      break;
    }
  }
}

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerTool::Run(vtkKSDLDynamicModelerNode* parameterNode)
{
  // Nothing is created until both checks have passed. The display nodes come before RunInternal,
  // and they remain even if that call then fails.
  if (!this->HasRequiredInputs(parameterNode))
  {
    vtkErrorMacro("Input node missing!");
    return false;
  }
  if (!this->HasOutput(parameterNode))
  {
    vtkErrorMacro("Output node missing!");
    return false;
  }
  this->CreateOutputDisplayNodes(parameterNode);
  return this->RunInternal(parameterNode);
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerTool::GetNodeToWorldTransform(vtkKSDLNode* node, vtkGeneralTransform* transform)
{
  vtkKSDLTransformableNode* transformable = vtkKSDLTransformableNode::SafeDownCast(node);
  vtkKSDLTransformNode* parent = transformable ? transformable->GetParentTransformNode() : nullptr;
  // A general transform can also hold a nonlinear parent, which a single 4x4 matrix could not.
  if (parent)
  {
    parent->GetTransformToWorld(transform);
  }
  else
  {
    // Without a parent the node's coordinates are world coordinates. Tools reuse the same
    // transform object from run to run, so the parent of an earlier run has to be cleared out. A
    // null node ends up here as well.
    transform->Identity();
    transform->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerTool::GetWorldToNodeTransform(vtkKSDLNode* node, vtkGeneralTransform* transform)
{
  vtkKSDLTransformableNode* transformable = vtkKSDLTransformableNode::SafeDownCast(node);
  vtkKSDLTransformNode* parent = transformable ? transformable->GetParentTransformNode() : nullptr;
  // The opposite direction of GetNodeToWorldTransform, with the same rule that no parent means
  // identity.
  if (parent)
  {
    parent->GetTransformFromWorld(transform);
  }
  else
  {
    transform->Identity();
    transform->Modified();
  }
}

//----------------------------------------------------------------------------
vtkSmartPointer<vtkPolyData> vtkTarnelDynamicModelerTool::WorldToNode(vtkPolyData* polyData, vtkKSDLNode* node)
{
  vtkKSDLTransformableNode* transformable = vtkKSDLTransformableNode::SafeDownCast(node);
  if (!polyData || !transformable || !transformable->GetParentTransformNode())
  {
    // With nothing to transform, the caller gets the very object it passed in, not a copy, so
    // editing the result edits the input. Null comes back as null.
    return polyData;
  }
  vtkNew<vtkGeneralTransform> transform;
  GetWorldToNodeTransform(node, transform);
  vtkNew<vtkTransformPolyDataFilter> filter;
  filter->SetTransform(transform);
  filter->SetInputData(polyData);
  // A filter set up by hand does not run until it is updated; its output would still be empty
  // below.
  filter->Update();
  vtkSmartPointer<vtkPolyData> result = vtkSmartPointer<vtkPolyData>::New();
  // The filter goes with this call: its arrays are the result's alone.
  result->ShallowCopy(filter->GetOutput());
  return result;
}

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerTool::HasParentTransform(vtkKSDLNode* node)
{
  // Tells whether conversion between node and world would change anything; null and nodes that
  // cannot be transformed count as having no parent.
  vtkKSDLTransformableNode* transformable = vtkKSDLTransformableNode::SafeDownCast(node);
  return transformable && transformable->GetParentTransformNode();
}

//----------------------------------------------------------------------------
vtkSmartPointer<vtkPolyData> vtkTarnelDynamicModelerTool::TakeOutput(vtkPolyDataAlgorithm* filter)
{
  // Moves a filter's result out without duplicating the arrays. The result is never null: without
  // a filter or an output it is an empty surface.
  vtkSmartPointer<vtkPolyData> result = vtkSmartPointer<vtkPolyData>::New();
  if (filter && filter->GetOutput())
  {
    // The order matters. The shallow copy first takes shared hold of the arrays, then the release
    // makes the filter let go of them; the other way round there would be nothing left to copy.
    // The filter computes its output again when next updated.
    result->ShallowCopy(filter->GetOutput());
    filter->GetOutput()->ReleaseData();
  }
  return result;
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerTool::SetOutputMesh(vtkKSDLModelNode* model, vtkPolyData* polyData)
{
  if (!model)
  {
    return;
  }
  // Groups the mesh change and its event into one modification. The earlier state is handed back
  // to EndModify, so a group already opened by the caller is not closed here.
  int wasModifying = model->StartModify();
  model->SetAndObservePolyData(polyData);
  model->InvokeCustomModifiedEvent(vtkKSDLModelNode::MeshModifiedEvent);
  model->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerTool::SetUpKeepingCleaner(vtkCleanPolyData* cleaner)
{
  // Leaves the cleaner with the job of dropping points that no cell uses. With merging off, two
  // points at the same place stay separate and keep their own attributes; with the conversions
  // off, a degenerate polygon is not turned into a line, nor a strip into a polygon.
  cleaner->PointMergingOff();
  cleaner->ConvertLinesToPointsOff();
  cleaner->ConvertPolysToLinesOff();
  cleaner->ConvertStripsToPolysOff();
}

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerTool::GetPlaneWorld(vtkKSDLNode* node, double origin[3], double normal[3])
{
  // Handles two kinds of node, a markups plane and a slice; for anything else it returns false and
  // leaves origin and normal untouched.
  if (vtkKSDLMarkupsPlaneNode* planeNode = vtkKSDLMarkupsPlaneNode::SafeDownCast(node))
  {
    planeNode->GetOriginWorld(origin);
    planeNode->GetNormalWorld(normal);
    return true;
  }
  if (vtkKSDLSliceNode* sliceNode = vtkKSDLSliceNode::SafeDownCast(node))
  {
    vtkMatrix4x4* sliceToRAS = sliceNode->GetSliceToRAS();
    // The fourth component decides whether translation applies: 1 for the origin, which is a
    // position, and 0 for the normal, which is a direction. For a slice shifted by 10 along the
    // third axis without rotation this gives the origin (0, 0, 10) and the normal (0, 0, 1).
    const double originIn[4] = { 0.0, 0.0, 0.0, 1.0 };
    const double normalIn[4] = { 0.0, 0.0, 1.0, 0.0 };
    double originOut[4];
    double normalOut[4];
    sliceToRAS->MultiplyPoint(originIn, originOut);
    sliceToRAS->MultiplyPoint(normalIn, normalOut);
    for (int i = 0; i < 3; ++i)
    {
      origin[i] = originOut[i];
      normal[i] = normalOut[i];
    }
    return true;
  }
  return false;
}

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerTool::HasPointNormals(vtkKSDLModelNode* model)
{
  // Looks for the active normals of the point data; an array that merely carries such a name
  // without being set as normals does not count.
  vtkPointSet* mesh = model ? model->GetMesh() : nullptr;
  return mesh && mesh->GetPointData() && mesh->GetPointData()->GetNormals();
}

//----------------------------------------------------------------------------
vtkSmartPointer<vtkPolyDataNormals> vtkTarnelDynamicModelerTool::MakeInputNormalsFilter()
{
  vtkSmartPointer<vtkPolyDataNormals> normals = vtkSmartPointer<vtkPolyDataNormals>::New();
  // Splitting would duplicate points along sharp edges, and an offset would then pull the copies
  // apart and open the surface. Without it a cube with 8 shared corners keeps 8 points, each with
  // one averaged normal, where splitting would make 24.
  normals->SplittingOff();
  // Gives neighbouring polygons the same winding before the normals are turned outward, so that an
  // offset moves the whole surface to one side.
  normals->ConsistencyOn();
  normals->AutoOrientNormalsOn();
  normals->ComputePointNormalsOn();
  normals->ComputeCellNormalsOff();
  return normals;
}

//----------------------------------------------------------------------------
double vtkTarnelDynamicModelerTool::GetNthInputParameterValueAsDouble(int n, vtkKSDLDynamicModelerNode* parameterNode)
{
  bool valid = false;
  const double value = this->GetNthInputParameterValue(n, parameterNode).ToDouble(&valid);
  // Text that is not a number, and infinite or NaN values, become 0, so they cannot spread into
  // point coordinates. The row's default is used for an unset attribute, not for a bad one: "2.5"
  // gives 2.5 and "abc" gives 0.
  return valid && std::isfinite(value) ? value : 0.0;
}

//----------------------------------------------------------------------------
vtkSmartPointer<vtkPolyData> vtkTarnelDynamicModelerTool::GetMarkupsCurveWorld(vtkKSDLMarkupsNode* markups)
{
  // Builds a polyline in world coordinates from a curve's own points or, for other markups, from
  // the control points in order. The result is null when there is nothing to draw.
  if (!markups)
  {
    return nullptr;
  }
  vtkNew<vtkPoints> points;
  bool closed = false;
  if (vtkKSDLMarkupsCurveNode* curve = vtkKSDLMarkupsCurveNode::SafeDownCast(markups))
  {
    curve->GetCurvePointsWorld(points);
    closed = curve->IsA("vtkKSDLMarkupsClosedCurveNode");
  }
  else
  {
    for (int i = 0; i < markups->GetNumberOfControlPoints(); ++i)
    {
      double position[3];
      // A control point that gives no position is left out, and the line runs on from the one
      // before it to the one after.
      if (markups->GetNthControlPointPositionWorld(i, position))
      {
        points->InsertNextPoint(position);
      }
    }
  }
  if (points->GetNumberOfPoints() == 0)
  {
    return nullptr;
  }
  vtkSmartPointer<vtkPolyData> polyData = vtkSmartPointer<vtkPolyData>::New();
  polyData->SetPoints(points);
  vtkNew<vtkCellArray> lines;
  const vtkIdType count = points->GetNumberOfPoints();
  // A line needs two points, so a single one becomes a vertex cell.
  if (count == 1)
  {
    vtkNew<vtkCellArray> verts;
    const vtkIdType id = 0;
    verts->InsertNextCell(1, &id);
    polyData->SetVerts(verts);
    return polyData;
  }
  // The size announced here must equal the number of ids inserted below. A closed curve of 4
  // points makes a cell of 5 ids, 0 1 2 3 0, so the loop is closed by repeating an id and no point
  // is stored twice.
  lines->InsertNextCell(count + (closed ? 1 : 0));
  for (vtkIdType i = 0; i < count; ++i)
  {
    lines->InsertCellPoint(i);
  }
  if (closed)
  {
    lines->InsertCellPoint(0);
  }
  polyData->SetLines(lines);
  return polyData;
}

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerTool::SetPlaneSourceFromPlane(vtkPlaneSource* source, vtkKSDLMarkupsPlaneNode* plane)
{
  double origin[3];
  double axes[3][3];
  double bounds[4];
  if (!source || !vtkTarnelMarkupsPlaneWidget::GetPlaneGeometryWorld(plane, origin, axes, bounds))
  {
    return false;
  }
  double corners[3][3];
  // Each pair is a position in the plane, the first number along axis 0 and the second along axis
  // 1. The pairs are one corner and its two neighbours, which is how vtkPlaneSource describes a
  // rectangle.
  const double uv[3][2] = { { bounds[0], bounds[2] }, { bounds[1], bounds[2] }, { bounds[0], bounds[3] } };
  for (int c = 0; c < 3; ++c)
  {
    for (int i = 0; i < 3; ++i)
    {
      // With origin (10, 0, 0), axes along x and y, and bounds -5, 5, -2, 2, the corners are (5,
      // -2, 0), (15, -2, 0) and (5, 2, 0).
      corners[c][i] = origin[i] + uv[c][0] * axes[0][i] + uv[c][1] * axes[1][i];
    }
  }
  source->SetOrigin(corners[0]);
  source->SetPoint1(corners[1]);
  source->SetPoint2(corners[2]);
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerTool::ConnectProfile(vtkKSDLNode* profile, vtkGeneralTransform* profileToWorld,
  vtkTransformPolyDataFilter* profileToWorldFilter, vtkPlaneSource* planeSource, vtkSmartPointer<vtkPolyData>& curve)
{
  // Connects a model, a plane or another markups node to the same filter, so the caller's pipeline
  // need not know which it got. The caller must have set profileToWorld as that filter's
  // transform. On false the filter keeps whatever input it had before, so it must not be updated
  // for this profile.
  if (vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(profile))
  {
    if (!model->GetMesh() || model->GetMesh()->GetNumberOfPoints() == 0)
    {
      return false;
    }
    GetNodeToWorldTransform(model, profileToWorld);
    profileToWorldFilter->SetInputConnection(model->GetMeshConnection());
    return true;
  }
  vtkKSDLMarkupsNode* markups = vtkKSDLMarkupsNode::SafeDownCast(profile);
  if (!markups)
  {
    return false;
  }
  // Markups geometry is fetched in world coordinates below, so the filter must pass it through
  // unchanged; the parent transform of an earlier model profile would otherwise be applied to it.
  profileToWorld->Identity();
  // A plane is a markups node too, so it is tested first; further down its control points would be
  // joined into a polyline instead of giving a rectangle.
  if (vtkKSDLMarkupsPlaneNode* plane = vtkKSDLMarkupsPlaneNode::SafeDownCast(markups))
  {
    if (!SetPlaneSourceFromPlane(planeSource, plane))
    {
      return false;
    }
    profileToWorldFilter->SetInputConnection(planeSource->GetOutputPort());
    return true;
  }
  // Written through the caller's reference even on failure, when it becomes null.
  curve = GetMarkupsCurveWorld(markups);
  if (!curve)
  {
    return false;
  }
  profileToWorldFilter->SetInputData(curve);
  return true;
}

//----------------------------------------------------------------------------
vtkSmartPointer<vtkPolyData> vtkTarnelDynamicModelerTool::RemoveUnusedPoints(vtkPolyData* input)
{
  // Drops the points that no cell refers to. A mesh made of ordinary polygons is renumbered
  // directly in one pass; anything else goes to vtkCleanPolyData. Null input gives an empty
  // surface.
  vtkSmartPointer<vtkPolyData> output = vtkSmartPointer<vtkPolyData>::New();
  if (!input)
  {
    return output;
  }
  vtkCellArray* polys = input->GetPolys();
  const vtkIdType numberOfPoints = input->GetNumberOfPoints();
  // Vertices, lines and strips rule out the direct way, since it renumbers polygons alone. With
  // polygons alone, polygon numbers are also cell numbers, which the copying of cell data at the
  // end depends on.
  bool simple = input->GetPoints() && polys && input->GetNumberOfVerts() == 0 && input->GetNumberOfLines() == 0 &&
                input->GetNumberOfStrips() == 0;
  vtkNew<vtkIdList> usedIds;
  vtkNew<vtkCellArray> newPolys;
  if (simple)
  {
    // Maps old point ids to new ones, with -1 for a point not yet met.
    std::vector<vtkIdType> newIds(static_cast<size_t>(numberOfPoints), -1);
    std::vector<vtkIdType> cell;
    usedIds->Allocate(numberOfPoints);
    newPolys->AllocateExact(polys->GetNumberOfCells(), polys->GetNumberOfConnectivityIds());
    auto iterator = vtk::TakeSmartPointer(polys->NewIterator());
    for (iterator->GoToFirstCell(); simple && !iterator->IsDoneWithTraversal(); iterator->GoToNextCell())
    {
      vtkIdType count = 0;
      const vtkIdType* ids = nullptr;
      iterator->GetCurrentCell(count, ids);
      // Degenerate polygons (repeated corners, fewer than three) are the
      // cleaner's to drop or convert.
      if (count < 3 || ids[0] == ids[count - 1])
      {
        simple = false;
        break;
      }
      // The ids belong to the input's cell array and must not be changed, so the new ones go into
      // a scratch cell that is reused for each polygon.
      cell.resize(static_cast<size_t>(count));
      for (vtkIdType k = 0; k < count; ++k)
      {
        const vtkIdType id = ids[k];
        // The range test comes first, because the id is used as an index just below. The last part
        // catches a corner repeated directly after itself; the repeat between last and first
        // corner was tested above.
        if (id < 0 || id >= numberOfPoints || (k > 0 && id == ids[k - 1]))
        {
          simple = false;
          break;
        }
        if (newIds[id] < 0)
        {
          // Points are numbered in order of first use. The polygons (7, 2, 5) and (5, 2, 9) become
          // (0, 1, 2) and (2, 1, 3), and usedIds holds 7, 2, 5, 9.
          newIds[id] = usedIds->GetNumberOfIds();
          usedIds->InsertNextId(id);
        }
        cell[k] = newIds[id];
      }
      // The break above leaves only the inner loop, so this keeps a half-filled cell out; the
      // outer loop then ends through its own condition.
      if (simple)
      {
        newPolys->InsertNextCell(count, cell.data());
      }
    }
  }
  // The input has not been modified, so the cleaner can start afresh and the partial renumbering
  // is simply discarded. A mesh without polygons takes this way too.
  if (!simple || usedIds->GetNumberOfIds() == 0)
  {
    vtkNew<vtkCleanPolyData> cleaner;
    SetUpKeepingCleaner(cleaner);
    cleaner->SetInputData(input);
    cleaner->Update();
    // The cleaner is destroyed on return, which leaves its arrays to the result.
    output->ShallowCopy(cleaner->GetOutput());
    return output;
  }

  const vtkIdType kept = usedIds->GetNumberOfIds();
  vtkNew<vtkIdList> newOrder;
  newOrder->SetNumberOfIds(kept);
  // CopyData needs a target for each source id. Counting up from 0 puts the data of point
  // usedIds[i] at i, matching the renumbered polygons.
  for (vtkIdType i = 0; i < kept; ++i)
  {
    newOrder->SetId(i, i);
  }
  vtkNew<vtkPoints> points;
  // New points default to single precision; taking over the input's type keeps double coordinates
  // from being rounded.
  points->SetDataType(input->GetPoints()->GetDataType());
  points->SetNumberOfPoints(kept);
  input->GetPoints()->GetData()->GetTuples(usedIds, points->GetData());
  output->SetPoints(points);
  // Creates the matching arrays and attribute roles, which must exist before CopyData can fill
  // them.
  output->GetPointData()->CopyAllocate(input->GetPointData(), kept);
  output->GetPointData()->CopyData(input->GetPointData(), usedIds, newOrder);
  output->SetPolys(newPolys);
  const vtkIdType cells = newPolys->GetNumberOfCells();
  output->GetCellData()->CopyAllocate(input->GetCellData(), cells);
  // No polygon was dropped or moved on this path, so the cell data can be copied as one block.
  output->GetCellData()->CopyData(input->GetCellData(), 0, cells, 0);
  return output;
}

//----------------------------------------------------------------------------
vtkSmartPointer<vtkPolyData> vtkTarnelDynamicModelerTool::RemoveUnusedPointsAndAppend(vtkPolyData* input,
  vtkPolyData* appended)
{
  // The final condition allows a surface without points as long as it has no polygons either,
  // which is how an empty part to append gets through.
  auto polygonsOnly = [](vtkPolyData* polyData) {
    return polyData && polyData->GetPolys() && polyData->GetNumberOfVerts() == 0 && polyData->GetNumberOfLines() == 0 &&
           polyData->GetNumberOfStrips() == 0 && (polyData->GetPoints() || polyData->GetNumberOfPolys() == 0);
  };
  // Null means that the two surfaces cannot be joined this way and the caller needs another;
  // neither surface has been changed. Unlike RemoveUnusedPoints, this function copies degenerate
  // polygons as they are.
  if (!polygonsOnly(input) || !input->GetPoints() || !polygonsOnly(appended))
  {
    return nullptr;
  }
  const vtkIdType numberOfPoints = input->GetNumberOfPoints();
  const vtkIdType appendedPoints = appended->GetNumberOfPoints();
  vtkCellArray* polys = input->GetPolys();
  vtkCellArray* appendedPolys = appended->GetPolys();

  // The input's polygons renumbered to the points in the order they are
  // first used, then the appended polygons after them.
  std::vector<vtkIdType> newIds(static_cast<size_t>(numberOfPoints), -1);
  vtkNew<vtkIdList> usedIds;
  usedIds->Allocate(numberOfPoints);
  vtkNew<vtkCellArray> newPolys;
  // The result holds exactly the cells and ids of both parts, so the full size can be reserved at
  // once.
  newPolys->AllocateExact(polys->GetNumberOfCells() + appendedPolys->GetNumberOfCells(),
    polys->GetNumberOfConnectivityIds() + appendedPolys->GetNumberOfConnectivityIds());
  // Copies the cells with each point id mapped; false at an id out of range.
  std::vector<vtkIdType> cell;
  // Called once for each part and always adding to the same newPolys, so the order of the calls
  // fixes the order of the cells in the result.
  auto copyCells = [&cell, &newPolys](vtkCellArray* cells, vtkIdType numberOfIds,
                     const std::function<vtkIdType(vtkIdType)>& newId) {
    auto iterator = vtk::TakeSmartPointer(cells->NewIterator());
    for (iterator->GoToFirstCell(); !iterator->IsDoneWithTraversal(); iterator->GoToNextCell())
    {
      vtkIdType count = 0;
      const vtkIdType* ids = nullptr;
      iterator->GetCurrentCell(count, ids);
      cell.resize(static_cast<size_t>(count));
      for (vtkIdType k = 0; k < count; ++k)
      {
        if (ids[k] < 0 || ids[k] >= numberOfIds)
        {
          return false;
        }
        cell[k] = newId(ids[k]);
      }
      newPolys->InsertNextCell(count, cell.data());
    }
    return true;
  };
  // Hands out new ids on first use, as in RemoveUnusedPoints, and fills usedIds as it goes.
  auto firstUse = [&newIds, &usedIds](vtkIdType id) {
    if (newIds[id] < 0)
    {
      newIds[id] = usedIds->GetNumberOfIds();
      usedIds->InsertNextId(id);
    }
    return newIds[id];
  };
  if (!copyCells(polys, numberOfPoints, firstUse))
  {
    return nullptr;
  }
  // Must be read after the input's cells have been copied, since that is what fills usedIds. The
  // appended ids shift by this amount: with 3 points kept, appended point 0 becomes 3. Appended
  // points are all kept, used or not.
  const vtkIdType kept = usedIds->GetNumberOfIds();
  if (!copyCells(appendedPolys, appendedPoints, [kept](vtkIdType id) { return kept + id; }))
  {
    return nullptr;
  }

  vtkSmartPointer<vtkPolyData> output = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> points;
  // Double precision in either part makes the result double, so joining rounds no coordinates.
  const bool inDouble = input->GetPoints()->GetDataType() == VTK_DOUBLE ||
                        (appended->GetPoints() && appended->GetPoints()->GetDataType() == VTK_DOUBLE);
  points->SetDataType(inDouble ? VTK_DOUBLE : input->GetPoints()->GetDataType());
  points->SetNumberOfPoints(kept + appendedPoints);
  // Fills the first places of an array already sized for both parts; the appended points follow
  // from position kept onward.
  input->GetPoints()->GetData()->GetTuples(usedIds, points->GetData());
  if (appendedPoints > 0 && appended->GetPoints())
  {
    points->GetData()->InsertTuples(kept, appendedPoints, 0, appended->GetPoints()->GetData());
  }
  output->SetPoints(points);
  output->SetPolys(newPolys);

  // Arrays of both, the input's taken at the used points (or at every
  // polygon), the appended ones after them.
  auto joinArrays = [](vtkDataSetAttributes* first, vtkIdType firstSize, vtkIdList* firstIds, vtkIdType firstCount,
                      vtkDataSetAttributes* second, vtkIdType secondCount, vtkDataSetAttributes* joined) {
    // Goes through the first part's arrays alone, so an array found only in the appended part is
    // not carried over.
    for (int a = 0; a < first->GetNumberOfArrays(); ++a)
    {
      vtkAbstractArray* from = first->GetAbstractArray(a);
      // An array shorter than its own data set would be read past its end, so it is left out.
      if (!from || from->GetNumberOfTuples() < firstSize)
      {
        continue;
      }
      // An empty appended part takes nothing away, as in appending.
      vtkAbstractArray* more = from->GetName() ? second->GetAbstractArray(from->GetName()) : nullptr;
      // Both parts must have the array with the same type and number of components, or there would
      // be no values for the appended tuples. If the input has Normals and Labels and the appended
      // part only Normals, Labels is dropped. Unnamed arrays cannot be matched and survive only
      // when nothing is appended.
      if (secondCount > 0 &&
          (!more || more->GetDataType() != from->GetDataType() ||
            more->GetNumberOfComponents() != from->GetNumberOfComponents() || more->GetNumberOfTuples() < secondCount))
      {
        continue;
      }
      vtkSmartPointer<vtkAbstractArray> to = vtk::TakeSmartPointer(from->NewInstance());
      to->SetName(from->GetName());
      to->SetNumberOfComponents(from->GetNumberOfComponents());
      to->CopyComponentNames(from);
      to->SetNumberOfTuples(firstCount + secondCount);
      // Points are picked by id, since unused ones were dropped; cells pass a null list because
      // all of them are kept in order and can be copied as a block.
      if (firstIds)
      {
        from->GetTuples(firstIds, to);
      }
      else if (firstCount > 0)
      {
        to->InsertTuples(0, firstCount, 0, from);
      }
      if (secondCount > 0)
      {
        to->InsertTuples(firstCount, secondCount, 0, more);
      }
      int secondIndex = -1;
      if (from->GetName())
      {
        second->GetAbstractArray(from->GetName(), secondIndex);
      }
      const int attribute = first->IsArrayAnAttribute(a);
      const int joinedIndex = joined->AddArray(to);
      // A role such as active normals or scalars carries over only if the array has the same role
      // in both parts, or if nothing is appended. Otherwise the values are still joined, but as a
      // plain array.
      if (attribute >= 0 &&
          (secondCount == 0 || (secondIndex >= 0 && second->IsArrayAnAttribute(secondIndex) == attribute)))
      {
        joined->SetActiveAttribute(joinedIndex, attribute);
      }
    }
  };
  joinArrays(input->GetPointData(), numberOfPoints, usedIds, kept, appended->GetPointData(), appendedPoints,
    output->GetPointData());
  const vtkIdType inputPolys = polys->GetNumberOfCells();
  // Runs over polygons instead of points, without an id list, so first size and first count are
  // the same number.
  joinArrays(input->GetCellData(), inputPolys, nullptr, inputPolys, appended->GetCellData(),
    appendedPolys->GetNumberOfCells(), output->GetCellData());
  return output;
}
