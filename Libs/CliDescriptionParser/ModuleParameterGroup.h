/*
 * Holds one group of parameters by value, with the texts and flags that describe it; the setters
 * are independent, so whoever fills a group sets each flag and its text separately.
 */
#ifndef ModuleParameterGroup_h
#define ModuleParameterGroup_h

#include "CliDescriptionParserExport.h"
#include "ModuleParameter.h"

#include <string>
#include <vector>

/// A "parameters" element of a module description: label, description,
/// the advanced attribute and the parameters in the description's order.
class CLIDESCRIPTIONPARSER_EXPORT ModuleParameterGroup
{
public:
  void SetLabel(const std::string& label) { this->Label = label; }
  const std::string& GetLabel() const { return this->Label; }
  void SetDescription(const std::string& description) { this->Description = description; }
  const std::string& GetDescription() const { return this->Description; }
  bool HasDescription() const { return this->DescriptionSet; }
  // SetDescription does not raise this flag, which is what tells an empty description from an
  // absent one.
  void SetHasDescription(bool set) { this->DescriptionSet = set; }
  void SetAdvanced(bool advanced) { this->Advanced = advanced; }
  bool GetAdvanced() const { return this->Advanced; }
  /// The "advanced" attribute as written (empty when absent).
  void SetAdvancedText(const std::string& text) { this->AdvancedText = text; }
  const std::string& GetAdvancedText() const { return this->AdvancedText; }

  // Stores a copy, so later changes to the argument do not reach the group. Growing the vector can
  // invalidate references to earlier parameters.
  void AddParameter(const ModuleParameter& parameter) { this->Parameters.push_back(parameter); }
  const std::vector<ModuleParameter>& GetParameters() const { return this->Parameters; }
  // Lets a caller edit the stored parameters in place.
  std::vector<ModuleParameter>& GetParameters() { return this->Parameters; }

private:
  std::string Label;
  std::string Description;
  bool DescriptionSet = false;
  bool Advanced = false;
  std::string AdvancedText;
  std::vector<ModuleParameter> Parameters;
};

#endif
