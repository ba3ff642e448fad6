#include "vtkTarnelDynamicModelerAppendTool.h"

#include "vtkKSDLDynamicModelerNode.h"

#include <vtkKSDLModelNode.h>

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkCellType.h>
#include <vtkCleanPolyData.h>
#include <vtkGeneralTransform.h>
#include <vtkIdList.h>
#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkStringArray.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

vtkStandardNewMacro(vtkTarnelDynamicModelerAppendTool);

namespace
{
const char* INPUT_MODEL_ROLE = "Append.InputModel";
const char* OUTPUT_MODEL_ROLE = "Append.OutputModel";

struct IdSetHash
{
  size_t operator()(const std::vector<vtkIdType>& ids) const
  {
    size_t hash = ids.size();
    for (vtkIdType id : ids)
    {
      hash ^= static_cast<size_t>(id) + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    }
    return hash;
  }
};
} // namespace

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerTool* vtkTarnelDynamicModelerAppendTool::CreateToolInstance()
{
  return vtkTarnelDynamicModelerAppendTool::New();
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerAppendTool::vtkTarnelDynamicModelerAppendTool()
{
  this->InputNodeInfo.emplace_back("Model", "Model to be appended to the output.", MakeClassNames({ "vtkKSDLModelNode" }),
                                   INPUT_MODEL_ROLE, true, true, MakeEvents({ 33, 17001, 15000 }));
  this->OutputNodeInfo.emplace_back("Appended model", "Output model combining the input models.",
                                    MakeClassNames({ "vtkKSDLModelNode" }), OUTPUT_MODEL_ROLE, false, false);

  this->AppendFilter = vtkSmartPointer<vtkAppendPolyData>::New();
  this->CleanFilter = vtkSmartPointer<vtkCleanPolyData>::New();
  this->CleanFilter->SetInputConnection(this->AppendFilter->GetOutputPort());
  this->OutputWorldToModelTransform = vtkSmartPointer<vtkGeneralTransform>::New();
  this->OutputWorldToModelTransformFilter = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
  this->OutputWorldToModelTransformFilter->SetInputConnection(this->CleanFilter->GetOutputPort());
  this->OutputWorldToModelTransformFilter->SetTransform(this->OutputWorldToModelTransform);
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
  vtkKSDLModelNode* outputModel = vtkKSDLModelNode::SafeDownCast(parameterNode->GetNodeReference(OUTPUT_MODEL_ROLE));
  if (!outputModel)
  {
    return true;
  }
  const int count = parameterNode->GetNumberOfNodeReferences(INPUT_MODEL_ROLE);
  if (count == 0)
  {
    return true;
  }
  this->AppendFilter->RemoveAllInputs();
  int added = 0;
  for (int i = 0; i < count; ++i)
  {
    vtkKSDLModelNode* inputModel = vtkKSDLModelNode::SafeDownCast(parameterNode->GetNthNodeReference(INPUT_MODEL_ROLE, i));
    if (!inputModel || !inputModel->GetPolyData())
    {
      continue;
    }
    vtkNew<vtkGeneralTransform> toWorld;
    GetNodeToWorldTransform(inputModel, toWorld);
    vtkNew<vtkTransformPolyDataFilter> toWorldFilter;
    toWorldFilter->SetInputData(inputModel->GetPolyData());
    toWorldFilter->SetTransform(toWorld);
    this->AppendFilter->AddInputConnection(toWorldFilter->GetOutputPort());
    ++added;
  }
  vtkSmartPointer<vtkPolyData> polyData = vtkSmartPointer<vtkPolyData>::New();
  if (added > 0)
  {
    GetWorldToNodeTransform(outputModel, this->OutputWorldToModelTransform);
    this->OutputWorldToModelTransformFilter->Update();
    polyData->DeepCopy(this->OutputWorldToModelTransformFilter->GetOutput());
    RemoveDuplicateCells(polyData);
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
  vtkNew<vtkPolyData> result;
  result->SetPoints(polyData->GetPoints());
  result->GetPointData()->PassData(polyData->GetPointData());
  const vtkIdType numberOfCells = polyData->GetNumberOfCells();
  result->AllocateExact(numberOfCells, numberOfCells * 3);
  result->GetCellData()->CopyAllocate(polyData->GetCellData(), numberOfCells);

  std::unordered_map<std::vector<vtkIdType>, vtkIdType, IdSetHash> kept;
  kept.reserve(static_cast<size_t>(numberOfCells));
  vtkNew<vtkIdList> pointIds;
  std::vector<vtkIdType> key;
  for (vtkIdType cellId = 0; cellId < numberOfCells; ++cellId)
  {
    const int cellType = polyData->GetCellType(cellId);
    polyData->GetCellPoints(cellId, pointIds);
    if (cellType == VTK_POLY_VERTEX || cellType == VTK_TRIANGLE_STRIP)
    {
      const vtkIdType newId = result->InsertNextCell(cellType, pointIds);
      result->GetCellData()->CopyData(polyData->GetCellData(), cellId, newId);
      continue;
    }
    key.assign(pointIds->GetPointer(0), pointIds->GetPointer(0) + pointIds->GetNumberOfIds());
    std::sort(key.begin(), key.end());
    if (std::adjacent_find(key.begin(), key.end()) != key.end())
    {
      continue;
    }
    if (kept.find(key) != kept.end())
    {
      continue;
    }
    const vtkIdType newId = result->InsertNextCell(cellType, pointIds);
    result->GetCellData()->CopyData(polyData->GetCellData(), cellId, newId);
    kept.emplace(key, newId);
  }
  result->Squeeze();
  polyData->CopyStructure(result);
  polyData->GetPointData()->PassData(result->GetPointData());
  polyData->GetCellData()->PassData(result->GetCellData());
  return true;
}
