/*
 * Supplies what distance filters on a surface share: the seed list, the check that it is not
 * empty, and the float array that takes the result. A subclass extends Compute() and asks for the
 * array on its output before writing distances into it.
 */
#include "vtkPolyDataGeodesicDistance.h"

#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>

#include <algorithm>

// The generated setter takes a reference to the new list, releases the old one and calls
// Modified().
vtkCxxSetObjectMacro(vtkPolyDataGeodesicDistance, Seeds, vtkIdList);

//----------------------------------------------------------------------------
vtkPolyDataGeodesicDistance::vtkPolyDataGeodesicDistance() = default;

//----------------------------------------------------------------------------
vtkPolyDataGeodesicDistance::~vtkPolyDataGeodesicDistance()
{
  // Setting null through the setters frees the copied name and drops the reference to the seeds.
  this->SetFieldDataName(nullptr);
  this->SetSeeds(nullptr);
}

//----------------------------------------------------------------------------
int vtkPolyDataGeodesicDistance::Compute()
{
  if (!this->Seeds || this->Seeds->GetNumberOfIds() == 0)
  {
    vtkErrorMacro("Please supply at least one seed.");
    return 0;
  }
  return 1;
}

//----------------------------------------------------------------------------
vtkMTimeType vtkPolyDataGeodesicDistance::GetMTime()
{
  vtkMTimeType time = this->Superclass::GetMTime();
  if (this->Seeds)
  {
    // Ids can be added to the list without a call to SetSeeds; its own time then makes the filter
    // run again.
    time = std::max(time, this->Seeds->GetMTime());
  }
  return time;
}

//----------------------------------------------------------------------------
vtkDataArray* vtkPolyDataGeodesicDistance::GetGeodesicDistanceField(vtkPolyData* pd)
{
  if (!this->FieldDataName || !pd)
  {
    return nullptr;
  }
  vtkPointData* pointData = pd->GetPointData();
  // The abstract lookup also finds non-numeric arrays, such as strings. A numeric lookup would
  // miss them, and AddArray would then replace the array of that name.
  vtkAbstractArray* existing = pointData->GetAbstractArray(this->FieldDataName);
  if (existing)
  {
    vtkFloatArray* array = vtkFloatArray::SafeDownCast(existing);
    if (!array)
    {
      vtkErrorMacro("A array with a different datatype already exists with the same name on this polydata");
      return nullptr;
    }
    array->SetNumberOfTuples(pd->GetNumberOfPoints());
    // The distances become the active scalars just where none are set, so existing colouring data
    // stays active.
    if (!pointData->GetScalars())
    {
      pointData->SetScalars(array);
    }
    return array;
  }
  vtkNew<vtkFloatArray> array;
  array->SetName(this->FieldDataName);
  array->SetNumberOfTuples(pd->GetNumberOfPoints());
  pointData->AddArray(array);
  if (!pointData->GetScalars())
  {
    pointData->SetScalars(array);
  }
  // The point data holds its own reference, so the array outlives the local smart pointer. Its
  // values are still unset here.
  return array;
}

//----------------------------------------------------------------------------
void vtkPolyDataGeodesicDistance::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Seeds: " << this->Seeds << "\n";
  if (this->Seeds)
  {
    this->Seeds->PrintSelf(os, indent.GetNextIndent());
  }
  os << indent << "FieldDataName: " << (this->FieldDataName ? this->FieldDataName : "None") << "\n";
}
