#ifndef ModuleDescription_h
#define ModuleDescription_h

#include "CliDescriptionParserExport.h"
#include "ModuleLogo.h"
#include "ModuleParameterGroup.h"
#include "ModuleProcessInformation.h"

#include <string>
#include <vector>

/// The parsed XML self-description of a command-line module: its header
/// texts, parameter groups and parameters, logo, and where it runs from
/// (target, type, location). Copyable; each copy owns its own progress block.
class CLIDESCRIPTIONPARSER_EXPORT ModuleDescription
{
public:
  ModuleDescription();
  ModuleDescription(const ModuleDescription& other);
  ModuleDescription& operator=(const ModuleDescription& other);

  void SetCategory(const std::string& text) { this->Category = text; }
  const std::string& GetCategory() const { return this->Category; }
  void SetIndex(const std::string& text) { this->Index = text; }
  const std::string& GetIndex() const { return this->Index; }
  void SetTitle(const std::string& text) { this->Title = text; }
  const std::string& GetTitle() const { return this->Title; }
  void SetDescription(const std::string& text) { this->Description = text; }
  const std::string& GetDescription() const { return this->Description; }
  void SetVersion(const std::string& text) { this->Version = text; }
  const std::string& GetVersion() const { return this->Version; }
  void SetDocumentationURL(const std::string& text) { this->DocumentationURL = text; }
  const std::string& GetDocumentationURL() const { return this->DocumentationURL; }
  void SetLicense(const std::string& text) { this->License = text; }
  const std::string& GetLicense() const { return this->License; }
  void SetContributor(const std::string& text) { this->Contributor = text; }
  const std::string& GetContributor() const { return this->Contributor; }
  void SetAcknowledgements(const std::string& text) { this->Acknowledgements = text; }
  const std::string& GetAcknowledgements() const { return this->Acknowledgements; }

  /// What runs the module: a program path, or "tarnel:<address>" of an
  /// entry point loaded into the process.
  void SetTarget(const std::string& text) { this->Target = text; }
  const std::string& GetTarget() const { return this->Target; }
  /// "SharedObjectModule" or "CommandLineModule".
  void SetType(const std::string& text) { this->Type = text; }
  const std::string& GetType() const { return this->Type; }
  /// The interpreter or library path the module is run with, if any.
  void SetLocation(const std::string& text) { this->Location = text; }
  const std::string& GetLocation() const { return this->Location; }

  void SetLogo(const ModuleLogo& logo) { this->Logo = logo; }
  const ModuleLogo& GetLogo() const { return this->Logo; }

  void AddParameterGroup(const ModuleParameterGroup& group) { this->ParameterGroups.push_back(group); }
  const std::vector<ModuleParameterGroup>& GetParameterGroups() const { return this->ParameterGroups; }
  std::vector<ModuleParameterGroup>& GetParameterGroups() { return this->ParameterGroups; }

  /// All parameters in description order (groups in order, then parameters).
  std::vector<ModuleParameter> GetParameters() const;
  bool HasParameter(const std::string& name) const;
  /// The parameter's default text, or empty when there is no such parameter.
  std::string GetParameterDefaultValue(const std::string& name) const;
  /// Sets a parameter's default text; false when there is no such parameter.
  bool SetParameterDefaultValue(const std::string& name, const std::string& value);
  /// True when some parameter has a simple output (a return parameter).
  bool HasReturnParameters() const;

  /// The progress block of a run of this module.
  ModuleProcessInformation* GetProcessInformation() { return &this->ProcessInformation; }
  const ModuleProcessInformation* GetProcessInformation() const { return &this->ProcessInformation; }

private:
  std::string Category;
  std::string Index;
  std::string Title;
  std::string Description;
  std::string Version;
  std::string DocumentationURL;
  std::string License;
  std::string Contributor;
  std::string Acknowledgements;
  std::string Target;
  std::string Type;
  std::string Location;
  ModuleLogo Logo;
  std::vector<ModuleParameterGroup> ParameterGroups;
  ModuleProcessInformation ProcessInformation;
};

#endif
