#ifndef vtkSegmentationConversionParameters_h
#define vtkSegmentationConversionParameters_h

#include "SegmentationKernelExport.h"

#include <vtkObject.h>

#include <string>
#include <vector>

/// An ordered list of conversion parameters: name, description and value
/// (all strings). Names are unique within a list.
class SEGMENTATIONKERNEL_EXPORT vtkSegmentationConversionParameters : public vtkObject
{
public:
  static vtkSegmentationConversionParameters* New();
  vtkTypeMacro(vtkSegmentationConversionParameters, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  int GetNumberOfParameters();
  /// Index of the parameter named \a name, -1 when absent.
  int GetIndexFromName(const std::string& name);

  /// Empty strings for an index out of range.
  std::string GetName(int index);
  std::string GetDescription(int index);
  std::string GetValue(int index);
  void SetName(int index, const std::string& name);
  void SetDescription(int index, const std::string& description);
  void SetValue(int index, const std::string& value);

  /// By name; empty / 0 when absent.
  std::string GetValue(const std::string& name);
  double GetValueAsDouble(const std::string& name);
  int GetValueAsInt(const std::string& name);
  std::string GetDescription(const std::string& name);
  bool HasParameter(const std::string& name) { return this->GetIndexFromName(name) >= 0; }

  /// Adds the parameter or updates its value; an empty \a description keeps
  /// the one stored. Returns the parameter's index.
  int SetParameter(const std::string& name, const std::string& value, const std::string& description = "");
  /// Sets the value of an existing or new parameter (description unchanged).
  void SetValue(const std::string& name, const std::string& value);

  void RemoveAllParameters();

  /// Copies every parameter of \a source into this list, replacing values of
  /// equally named ones.
  void CopyParameters(vtkSegmentationConversionParameters* source);
  void DeepCopy(vtkSegmentationConversionParameters* source);

protected:
  vtkSegmentationConversionParameters();
  ~vtkSegmentationConversionParameters() override;

  struct Parameter
  {
    std::string Name;
    std::string Description;
    std::string Value;
  };
  std::vector<Parameter> Parameters;

private:
  vtkSegmentationConversionParameters(const vtkSegmentationConversionParameters&) = delete;
  void operator=(const vtkSegmentationConversionParameters&) = delete;
};

#endif
