/*
 * Deep-copies the image before the kept one is replaced, so both may be the same object; equal
 * content still counts as a change.
 */
#include "tarnelImageCopy.h"

#include <vtkImageData.h>

namespace tarnel
{
bool KeepImageCopy(vtkSmartPointer<vtkImageData>& kept, vtkImageData* image)
{
  if (!image && !kept)
  {
    return false;
  }
  if (!image)
  {
    kept = nullptr;
    return true;
  }
  auto copy = vtkSmartPointer<vtkImageData>::New();
  copy->DeepCopy(image);
  kept = copy;
  return true;
}
} // namespace tarnel
