#ifndef vtkSegmentationConversionPath_h
#define vtkSegmentationConversionPath_h

#include "SegmentationKernelExport.h"

#include <vtkObject.h>
#include <vtkSmartPointer.h>

#include <string>
#include <vector>

class vtkSegmentationConverterRule;

/// A chain of converter rules leading from one representation to another;
/// its cost is the sum of the rules' costs.
class SEGMENTATIONKERNEL_EXPORT vtkSegmentationConversionPath : public vtkObject
{
public:
  static vtkSegmentationConversionPath* New();
  vtkTypeMacro(vtkSegmentationConversionPath, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void AddRule(vtkSegmentationConverterRule* rule);
  int GetNumberOfRules();
  /// Null for an index out of range.
  vtkSegmentationConverterRule* GetRule(int index);
  unsigned int GetCost();

  /// Source of the first rule and target of the last ("" when empty).
  std::string GetSourceRepresentationName();
  std::string GetTargetRepresentationName();

  void DeepCopy(vtkSegmentationConversionPath* source);

protected:
  vtkSegmentationConversionPath();
  ~vtkSegmentationConversionPath() override;

  std::vector<vtkSmartPointer<vtkSegmentationConverterRule>> Rules;

private:
  vtkSegmentationConversionPath(const vtkSegmentationConversionPath&) = delete;
  void operator=(const vtkSegmentationConversionPath&) = delete;
};

#endif
