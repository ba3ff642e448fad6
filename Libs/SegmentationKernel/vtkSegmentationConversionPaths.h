/*
 * Declares the typed list that the converter fills with the conversions it finds and that callers
 * walk by index; storage and reference counting come from vtkCollection.
 */
#ifndef vtkSegmentationConversionPaths_h
#define vtkSegmentationConversionPaths_h

#include "SegmentationKernelExport.h"

#include <vtkCollection.h>

class vtkSegmentationConversionPath;

/// A collection of conversion paths.
class SEGMENTATIONKERNEL_EXPORT vtkSegmentationConversionPaths : public vtkCollection
{
public:
  static vtkSegmentationConversionPaths* New();
  vtkTypeMacro(vtkSegmentationConversionPaths, vtkCollection);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  // Ignores null without an error. The caller may release its own reference afterwards.
  void AddPath(vtkSegmentationConversionPath* path);
  /// Null for an index out of range.
  vtkSegmentationConversionPath* GetPath(int index);
  // Counts every item held, so valid indices for GetPath run from 0 to this value minus 1.
  int GetNumberOfPaths() { return this->GetNumberOfItems(); }

protected:
  vtkSegmentationConversionPaths();
  ~vtkSegmentationConversionPaths() override;

private:
  vtkSegmentationConversionPaths(const vtkSegmentationConversionPaths&) = delete;
  void operator=(const vtkSegmentationConversionPaths&) = delete;
};

#endif
