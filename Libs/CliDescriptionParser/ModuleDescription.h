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

  /// Fills the target (and logo) of a description whose tool is not loaded
  /// yet; returns whether it succeeded. Called with its data pointer.
  typedef bool (*TargetCallbackType)(void* data, ModuleDescription& description);
  /// Installs the callback that ResolveTarget() calls when the target is
  /// empty. Copies keep it.
  void SetTargetCallback(void* data, TargetCallbackType callback)
  {
    this->TargetCallbackData = data;
    this->TargetCallback = callback;
  }
  void* GetTargetCallbackData() const { return this->TargetCallbackData; }
  TargetCallbackType GetTargetCallback() const { return this->TargetCallback; }
  /// Makes sure the description has a target before it is run: with an
  /// empty target and a callback, calls the callback with this description.
  /// Returns whether the target is then set.
  bool ResolveTarget();

  void SetLogo(const ModuleLogo& logo) { this->Logo = logo; }
  const ModuleLogo& GetLogo() const { return this->Logo; }

  void AddParameterGroup(const ModuleParameterGroup& group) { this->ParameterGroups.push_back(group); }
  const std::vector<ModuleParameterGroup>& GetParameterGroups() const { return this->ParameterGroups; }
  std::vector<ModuleParameterGroup>& GetParameterGroups() { return this->ParameterGroups; }

  /// All parameters in description order (groups in order, then parameters).
  std::vector<ModuleParameter> GetParameters() const;
  bool HasParameter(const std::string& name) const;
  /// The parameter of that name, or null.
  const ModuleParameter* GetParameter(const std::string& name) const;
  /// The current value of a parameter: its default text, which a parameter
  /// set overwrites with the values it holds. Empty when there is no such
  /// parameter.
  std::string GetParameterValue(const std::string& name) const { return this->GetParameterDefaultValue(name); }
  /// Sets a parameter's value; false when there is no such parameter.
  bool SetParameterValue(const std::string& name, const std::string& value)
  {
    return this->SetParameterDefaultValue(name, value);
  }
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
  void* TargetCallbackData = nullptr;
  TargetCallbackType TargetCallback = nullptr;
  std::vector<ModuleParameterGroup> ParameterGroups;
  ModuleProcessInformation ProcessInformation;
};

#endif
