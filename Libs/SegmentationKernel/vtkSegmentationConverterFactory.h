#ifndef vtkSegmentationConverterFactory_h
#define vtkSegmentationConverterFactory_h

#include "SegmentationKernelExport.h"

#include <vtkObject.h>
#include <vtkSmartPointer.h>

#include <vector>

class vtkSegmentationConverterRule;

/// The one registry of converter rules (prototypes). The rules between
/// "Binary labelmap" and "Closed surface" are registered when the registry is
/// first used.
class SEGMENTATIONKERNEL_EXPORT vtkSegmentationConverterFactory : public vtkObject
{
public:
  vtkTypeMacro(vtkSegmentationConverterFactory, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The registry (never null). New() returns it too, with a reference.
  static vtkSegmentationConverterFactory* GetInstance();
  static vtkSegmentationConverterFactory* New();

  /// Registers a rule prototype. A rule for the same source and target as a
  /// registered one replaces it. Returns false for a null rule.
  bool RegisterConverterRule(vtkSegmentationConverterRule* rule);
  void UnregisterConverterRule(vtkSegmentationConverterRule* rule);

  using RuleListType = std::vector<vtkSmartPointer<vtkSegmentationConverterRule>>;
  const RuleListType& GetConverterRules() { return this->Rules; }

protected:
  vtkSegmentationConverterFactory();
  ~vtkSegmentationConverterFactory() override;

  RuleListType Rules;

private:
  vtkSegmentationConverterFactory(const vtkSegmentationConverterFactory&) = delete;
  void operator=(const vtkSegmentationConverterFactory&) = delete;
};

#endif
