/*
 * Brings the meshes of the referenced input models into world coordinates, joins them, merges
 * coincident points, drops repeated cells and hands the result to the output model in that model's
 * own coordinates. The append and clean filters are members connected once, so a run only
 * exchanges the append filter's inputs and updates the clean filter. RemoveDuplicateCells compares
 * point ids, not positions, so it has to run after the clean filter: only then do coincident
 * points of different models share one id.
 */
#include "vtkTarnelDynamicModelerAppendTool.h"

#include "vtkKSDLDynamicModelerNode.h"

#include <vtkKSDLModelNode.h>
#include <vtkKSDLTransformNode.h>

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkCellData.h>
#include <vtkCellType.h>
#include <vtkCleanPolyData.h>
#include <vtkGeneralTransform.h>
#include <vtkIdList.h>
#include <vtkIntArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkStringArray.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <vector>

vtkStandardNewMacro(vtkTarnelDynamicModelerAppendTool);

const char* const APPEND_INPUT_MODEL_REFERENCE_ROLE = "Append.InputModel";
const char* const APPEND_OUTPUT_MODEL_REFERENCE_ROLE = "Append.OutputModel";

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerTool* vtkTarnelDynamicModelerAppendTool::CreateToolInstance()
{
  return vtkTarnelDynamicModelerAppendTool::New();
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerAppendTool::vtkTarnelDynamicModelerAppendTool()
{
  this->InputNodeInfo.emplace_back("Model", "Model to be appended to the output.",
    MakeClassNames({ "vtkKSDLModelNode" }), APPEND_INPUT_MODEL_REFERENCE_ROLE, true, true,
    MakeEvents({ 33, 17001, 15000 }));
  this->OutputNodeInfo.emplace_back("Appended model", "Output model combining the input models.",
    MakeClassNames({ "vtkKSDLModelNode" }), APPEND_OUTPUT_MODEL_REFERENCE_ROLE, false, false);

  this->AppendFilter = vtkSmartPointer<vtkAppendPolyData>::New();
  this->CleanFilter = vtkSmartPointer<vtkCleanPolyData>::New();
  // Updating CleanFilter pulls the append step with it, so RunInternal never updates AppendFilter
  // itself.
  this->CleanFilter->SetInputConnection(this->AppendFilter->GetOutputPort());
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerAppendTool::~vtkTarnelDynamicModelerAppendTool() = default;

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerAppendTool::RunInternal(vtkKSDLDynamicModelerNode* parameterNode)
{
  if (!this->HasRequiredInputs(parameterNode))
  {
    vtkErrorMacro("Invalid number of inputs");
    return false;
  }
  vtkKSDLModelNode* outputModel =
    vtkKSDLModelNode::SafeDownCast(parameterNode->GetNodeReference(APPEND_OUTPUT_MODEL_REFERENCE_ROLE));
  // A missing output or an empty input list counts as a successful run that changes nothing, while
  // missing required inputs above are an error.
  if (!outputModel)
  {
    return true;
  }
  const int count = parameterNode->GetNumberOfNodeReferences(APPEND_INPUT_MODEL_REFERENCE_ROLE);
  if (count == 0)
  {
    return true;
  }
  // The filter is a member and still holds the previous run's inputs; without this they would be
  // appended again.
  this->AppendFilter->RemoveAllInputs();
  int added = 0;
  for (int i = 0; i < count; ++i)
  {
    vtkKSDLModelNode* inputModel =
      vtkKSDLModelNode::SafeDownCast(parameterNode->GetNthNodeReference(APPEND_INPUT_MODEL_REFERENCE_ROLE, i));
    if (!inputModel || !inputModel->GetPolyData())
    {
      continue;
    }
    // A model without parent transform is in world coordinates already.
    if (!HasParentTransform(inputModel))
    {
      this->AppendFilter->AddInputData(inputModel->GetPolyData());
      ++added;
      continue;
    }
    // The filter outlives this iteration although the vtkNew goes out of scope, because the
    // connection added to AppendFilter below holds a reference to it.
    vtkNew<vtkTransformPolyDataFilter> toWorldFilter;
    toWorldFilter->SetInputData(inputModel->GetPolyData());
    // A linear transform moves all points with one matrix; any other one
    // point by point.
    vtkNew<vtkMatrix4x4> matrix;
    if (inputModel->GetParentTransformNode()->GetMatrixTransformToWorld(matrix))
    {
      vtkNew<vtkTransform> toWorld;
      toWorld->SetMatrix(matrix);
      toWorldFilter->SetTransform(toWorld);
    }
    else
    {
      vtkNew<vtkGeneralTransform> toWorld;
      GetNodeToWorldTransform(inputModel, toWorld);
      toWorldFilter->SetTransform(toWorld);
    }
    this->AppendFilter->AddInputConnection(toWorldFilter->GetOutputPort());
    ++added;
  }
  vtkSmartPointer<vtkPolyData> polyData = vtkSmartPointer<vtkPolyData>::New();
  // When no reference yields a mesh, the filters are not updated and the output model receives the
  // empty mesh created above.
  if (added > 0)
  {
    this->CleanFilter->Update();
    polyData = TakeOutput(this->CleanFilter);
    // The appended copies are not kept between runs.
    this->AppendFilter->GetOutput()->ReleaseData();
    RemoveDuplicateCells(polyData);
    polyData = WorldToNode(polyData, outputModel);
  }
  SetOutputMesh(outputModel, polyData);
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerAppendTool::RemoveDuplicateCells(vtkPolyData* polyData)
{
  if (!polyData || !polyData->GetPolys() || polyData->GetPolys()->GetNumberOfCells() == 0)
  {
    return true;
  }
  const vtkIdType numberOfCells = polyData->GetNumberOfCells();

  // Cells are numbered vertices first, then lines, polygons and strips; the
  // kept cells keep that order. Strips and poly-vertices are kept as they
  // are; any other cell goes when it names a point twice or the same set of
  // points as an earlier cell. The cells that go are found first: the cell
  // arrays are rebuilt only when there are any.
  // Two cells with the same set of points share their smallest point: the
  // kept cells are chained per smallest point, and a cell is compared only
  // with the kept cells of its chain (their sorted points stored one after
  // another in keyIds).
  std::vector<vtkIdType> chainHead(static_cast<size_t>(polyData->GetNumberOfPoints()), -1);
  // Indexed by the running number of the kept and compared cells, not by cell id; -1 ends a chain.
  std::vector<vtkIdType> chainNext;
  // The points of kept cell k are keyIds[keyStart[k]] up to, not including, keyIds[keyStart[k +
  // 1]], hence the leading 0 and one entry more than there are cells. Keeping triangles 0,1,2 and
  // 1,2,3 gives keyStart 0,3,6, chainHead[0] = 0 and chainHead[1] = 1.
  std::vector<vtkIdType> keyStart;
  std::vector<vtkIdType> keyIds;
  chainNext.reserve(static_cast<size_t>(numberOfCells));
  keyStart.reserve(static_cast<size_t>(numberOfCells) + 1);
  keyIds.reserve(static_cast<size_t>(polyData->GetPolys()->GetNumberOfConnectivityIds()));
  keyStart.push_back(0);
  std::vector<vtkIdType> key;
  bool keptEmpty = false;
  std::vector<unsigned char> removed(static_cast<size_t>(numberOfCells), 0);
  // Entry 3, the strips, stays 0 because the first pass never visits them; the second pass relies
  // on this.
  vtkIdType removedOfKind[4] = { 0, 0, 0, 0 };
  vtkIdType inputId = 0;
  // The order must match the cell numbering, since inputId simply counts on through these arrays
  // to address removed and the cell data.
  vtkCellArray* arrays[4] = { polyData->GetVerts(), polyData->GetLines(), polyData->GetPolys(), polyData->GetStrips() };
  for (int kind = 0; kind < 3; ++kind)
  {
    vtkCellArray* cells = arrays[kind];
    if (!cells || cells->GetNumberOfCells() == 0)
    {
      continue;
    }
    // NewIterator returns a reference the caller owns; TakeSmartPointer adopts it without adding
    // another.
    auto iterator = vtk::TakeSmartPointer(cells->NewIterator());
    for (iterator->GoToFirstCell(); !iterator->IsDoneWithTraversal(); iterator->GoToNextCell(), ++inputId)
    {
      vtkIdType count = 0;
      const vtkIdType* ids = nullptr;
      iterator->GetCurrentCell(count, ids);
      const bool compared = kind == 1 || kind == 2 || (kind == 0 && count == 1);
      if (compared && count == 0)
      {
        // Only the first cell without points is kept.
        if (keptEmpty)
        {
          removed[inputId] = 1;
          ++removedOfKind[kind];
          continue;
        }
        keptEmpty = true;
      }
      else if (compared)
      {
        // Sorting makes the comparison independent of starting point and orientation: triangles
        // 5,2,9 and 9,2,5 both become 2,5,9, so the later one goes.
        key.assign(ids, ids + count);
        std::sort(key.begin(), key.end());
        // After sorting, equal ids are neighbours: 4,7,4 becomes 4,4,7 and the cell is dropped as
        // degenerate.
        if (std::adjacent_find(key.begin(), key.end()) != key.end())
        {
          removed[inputId] = 1;
          ++removedOfKind[kind];
          continue;
        }
        // The chain index must not be negative and must lie inside chainHead, so negative ids
        // share chain 0 and an id beyond the point count enlarges the table.
        const vtkIdType smallest = std::max<vtkIdType>(key.front(), 0);
        if (static_cast<size_t>(smallest) >= chainHead.size())
        {
          chainHead.resize(static_cast<size_t>(smallest) + 1, -1);
        }
        bool repeated = false;
        for (vtkIdType k = chainHead[smallest]; k >= 0; k = chainNext[k])
        {
          const vtkIdType* other = keyIds.data() + keyStart[k];
          // The lengths are compared first, so std::equal reads no further than the other cell's
          // own points.
          if (keyStart[k + 1] - keyStart[k] == count && std::equal(key.begin(), key.end(), other))
          {
            repeated = true;
            break;
          }
        }
        if (repeated)
        {
          removed[inputId] = 1;
          ++removedOfKind[kind];
          continue;
        }
        // The new cell becomes the head of its chain. The old head has to be stored as its
        // successor before it is overwritten, or the earlier cells of the chain would be lost.
        chainNext.push_back(chainHead[smallest]);
        chainHead[smallest] = static_cast<vtkIdType>(chainNext.size()) - 1;
        keyIds.insert(keyIds.end(), key.begin(), key.end());
        keyStart.push_back(static_cast<vtkIdType>(keyIds.size()));
      }
    }
  }
  if (removedOfKind[0] + removedOfKind[1] + removedOfKind[2] == 0)
  {
    return true;
  }

  vtkCellData* inputCellData = polyData->GetCellData();
  vtkNew<vtkCellData> cellData;
  cellData->CopyAllocate(inputCellData, numberOfCells);
  // The second pass counts the input cells again, now including strips, so that each cell data
  // tuple follows its cell. If cell 3 of 5 is removed, the tuple of cell 4 moves to output cell 3.
  inputId = 0;
  vtkIdType outputId = 0;
  for (int kind = 0; kind < 4; ++kind)
  {
    vtkCellArray* cells = arrays[kind];
    const vtkIdType cellCount = cells ? cells->GetNumberOfCells() : 0;
    if (removedOfKind[kind] == 0)
    {
      // Every cell of this kind stays, in its own array.
      for (vtkIdType i = 0; i < cellCount; ++i)
      {
        cellData->CopyData(inputCellData, inputId++, outputId++);
      }
      continue;
    }
    vtkNew<vtkCellArray> result;
    // The cell count is exact, but the connectivity size is an upper bound, as it still includes
    // the ids of the removed cells.
    result->AllocateExact(cellCount - removedOfKind[kind], cells->GetNumberOfConnectivityIds());
    auto iterator = vtk::TakeSmartPointer(cells->NewIterator());
    for (iterator->GoToFirstCell(); !iterator->IsDoneWithTraversal(); iterator->GoToNextCell(), ++inputId)
    {
      if (removed[inputId])
      {
        continue;
      }
      vtkIdType count = 0;
      const vtkIdType* ids = nullptr;
      iterator->GetCurrentCell(count, ids);
      result->InsertNextCell(count, ids);
      cellData->CopyData(inputCellData, inputId, outputId++);
    }
    // The default case can only be polygons: strips have no removed cells and took the branch
    // above.
    switch (kind)
    {
      case 0: polyData->SetVerts(result); break;
      case 1: polyData->SetLines(result); break;
      default: polyData->SetPolys(result); break;
    }
  }
  cellData->Squeeze();
  // The cell data is replaced last because inputCellData is this same object, and the CopyData
  // calls read from it until the loop ends.
  polyData->GetCellData()->ShallowCopy(cellData);
  return true;
}
