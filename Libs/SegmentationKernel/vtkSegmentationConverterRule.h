#ifndef vtkSegmentationConverterRule_h
#define vtkSegmentationConverterRule_h

#include "SegmentationKernelExport.h"

#include <vtkObject.h>
#include <vtkSmartPointer.h>

#include "vtkSegmentationConversionParameters.h"

#include <string>

class vtkDataObject;
class vtkSegment;
class vtkSegmentation;
class vtkSegmentationConversionParameters;

/// Base of the rules that convert a segment from one representation into
/// another.
///
/// A rule is registered once as a prototype in vtkSegmentationConverterFactory;
/// each conversion works on a fresh instance (CreateRuleInstance) that was
/// given the conversion parameters. Conversion runs PreConvert once for the
/// segmentation, Convert for each segment, then PostConvert.
class SEGMENTATIONKERNEL_EXPORT vtkSegmentationConverterRule : public vtkObject
{
public:
  vtkTypeMacro(vtkSegmentationConverterRule, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// A new rule of the same class (parameters at their defaults).
  virtual vtkSegmentationConverterRule* CreateRuleInstance() = 0;

  virtual const char* GetName() = 0;
  virtual const char* GetSourceRepresentationName() = 0;
  virtual const char* GetTargetRepresentationName() = 0;

  /// A new, empty data object of the class used for \a representationName
  /// (caller owns it), or null when the rule does not know that name.
  VTK_NEWINSTANCE virtual vtkDataObject* ConstructRepresentationObjectByRepresentation(
    const std::string& representationName) = 0;

  /// Relative cost of the conversion (higher is slower or less exact).
  virtual unsigned int GetConversionCost(vtkDataObject* sourceRepresentation = nullptr,
    vtkDataObject* targetRepresentation = nullptr);

  /// Called once before the segments of \a segmentation are converted.
  virtual bool PreConvert(vtkSegmentation* segmentation);
  /// Reads the source representation of \a segment and stores the target
  /// representation in it. False on failure (the segment keeps no target).
  virtual bool Convert(vtkSegment* segment) = 0;
  /// Called once after every segment was converted.
  virtual bool PostConvert(vtkSegmentation* segmentation);

  /// The rule's parameters with their current values; the defaults until
  /// SetConversionParameters is called.
  vtkSegmentationConversionParameters* GetConversionParameters() { return this->ConversionParameters; }
  /// Takes the values of the rule's parameters from \a parameters (names the
  /// rule does not use are ignored, missing ones keep their current value).
  void SetConversionParameters(vtkSegmentationConversionParameters* parameters);

  std::string GetConversionParameter(const std::string& name);
  double GetConversionParameterAsDouble(const std::string& name);
  int GetConversionParameterAsInt(const std::string& name);

protected:
  vtkSegmentationConverterRule();
  ~vtkSegmentationConverterRule() override;

  /// For subclasses: declares a parameter with its default value.
  void AddParameter(const std::string& name, const std::string& defaultValue, const std::string& description);

  vtkSmartPointer<vtkSegmentationConversionParameters> ConversionParameters;

  /// Segmentation being converted (set between PreConvert and PostConvert).
  vtkSegmentation* Segmentation{ nullptr };

private:
  vtkSegmentationConverterRule(const vtkSegmentationConverterRule&) = delete;
  void operator=(const vtkSegmentationConverterRule&) = delete;
};

/// Defines CreateRuleInstance for a rule class.
#define vtkSegmentationConverterRuleNewMacro(newClass)         \
  vtkStandardNewMacro(newClass);                               \
  vtkSegmentationConverterRule* newClass::CreateRuleInstance() \
  {                                                            \
    return newClass::New();                                    \
  }

#endif
