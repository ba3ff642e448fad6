#ifndef vtkTarnelTerminologyType_h
#define vtkTarnelTerminologyType_h

#include "vtkTarnelTerminologiesModuleLogicExport.h"

#include <vtkCodedEntry.h>

#include <string>

/// \brief A type (or type modifier, region, region modifier) of a
/// terminology: its code, a short label, a recommended display colour and
/// whether it has modifiers.
class VTKTARNELTERMINOLOGIESMODULELOGIC_EXPORT vtkTarnelTerminologyType : public vtkCodedEntry
{
public:
  static vtkTarnelTerminologyType* New();
  vtkTypeMacro(vtkTarnelTerminologyType, vtkCodedEntry);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The value of a colour component that is not given.
  static constexpr unsigned char INVALID_COLOR[3] = { 127, 127, 127 };

  /// Recommended display colour (0..255 per component); INVALID_COLOR when none.
  vtkGetVector3Macro(RecommendedDisplayRGBValue, unsigned char);
  vtkSetVector3Macro(RecommendedDisplayRGBValue, unsigned char);
  /// Whether the colour is the INVALID_COLOR marker.
  bool HasRecommendedDisplayColor() const;

  vtkGetMacro(HasModifiers, bool);
  vtkSetMacro(HasModifiers, bool);
  vtkBooleanMacro(HasModifiers, bool);

  /// Short name of the type (may be empty).
  void SetLabel(const std::string& label);
  const std::string& GetLabel() const { return this->Label; }

  /// Code, label, colour and flag (only the code from a plain coded entry).
  void Copy(vtkCodedEntry* other);
  void Initialize();

protected:
  vtkTarnelTerminologyType();
  ~vtkTarnelTerminologyType() override = default;

  unsigned char RecommendedDisplayRGBValue[3];
  bool HasModifiers = false;
  std::string Label;

private:
  vtkTarnelTerminologyType(const vtkTarnelTerminologyType&) = delete;
  void operator=(const vtkTarnelTerminologyType&) = delete;
};

#endif
