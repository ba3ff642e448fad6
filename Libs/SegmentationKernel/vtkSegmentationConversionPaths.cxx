/*
 * Adds typed, range-checked access for conversion paths on top of vtkCollection, which stores the
 * items and holds a reference to each.
 */
#include "vtkSegmentationConversionPaths.h"

#include "vtkSegmentationConversionPath.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkSegmentationConversionPaths);

vtkSegmentationConversionPaths::vtkSegmentationConversionPaths() = default;
vtkSegmentationConversionPaths::~vtkSegmentationConversionPaths() = default;

void vtkSegmentationConversionPaths::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

void vtkSegmentationConversionPaths::AddPath(vtkSegmentationConversionPath* path)
{
  if (path)
  {
    this->AddItem(path);
  }
}

vtkSegmentationConversionPath* vtkSegmentationConversionPaths::GetPath(int index)
{
  if (index < 0 || index >= this->GetNumberOfItems())
  {
    return nullptr;
  }
  // An item of another type, which the inherited AddItem would accept, comes back as null, so
  // callers should test the result.
  return vtkSegmentationConversionPath::SafeDownCast(this->GetItemAsObject(index));
}
