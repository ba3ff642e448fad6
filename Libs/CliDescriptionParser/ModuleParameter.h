#ifndef ModuleParameter_h
#define ModuleParameter_h

#include "CliDescriptionParserExport.h"

#include <string>
#include <vector>

/// One parameter of a command-line module's XML description: the element's
/// tag (its kind, such as "image", "integer" or "string-enumeration"), its
/// attributes and its child elements.
///
/// Flags and long flags are kept without their leading dashes. Aliases are
/// kept as lists, one entry per comma-separated alias, also without dashes.
class CLIDESCRIPTIONPARSER_EXPORT ModuleParameter
{
public:
  /// The element's tag: the parameter kind.
  void SetTag(const std::string& tag) { this->Tag = tag; }
  const std::string& GetTag() const { return this->Tag; }

  void SetName(const std::string& name) { this->Name = name; }
  const std::string& GetName() const { return this->Name; }
  void SetLabel(const std::string& label) { this->Label = label; }
  const std::string& GetLabel() const { return this->Label; }
  void SetDescription(const std::string& description) { this->Description = description; }
  const std::string& GetDescription() const { return this->Description; }

  void SetFlag(const std::string& flag);
  const std::string& GetFlag() const { return this->Flag; }
  void SetFlagAliases(const std::vector<std::string>& aliases) { this->FlagAliases = aliases; }
  const std::vector<std::string>& GetFlagAliases() const { return this->FlagAliases; }
  void SetDeprecatedFlagAliases(const std::vector<std::string>& aliases) { this->DeprecatedFlagAliases = aliases; }
  const std::vector<std::string>& GetDeprecatedFlagAliases() const { return this->DeprecatedFlagAliases; }

  void SetLongFlag(const std::string& flag);
  const std::string& GetLongFlag() const { return this->LongFlag; }
  void SetLongFlagAliases(const std::vector<std::string>& aliases) { this->LongFlagAliases = aliases; }
  const std::vector<std::string>& GetLongFlagAliases() const { return this->LongFlagAliases; }
  void SetDeprecatedLongFlagAliases(const std::vector<std::string>& aliases)
  {
    this->DeprecatedLongFlagAliases = aliases;
  }
  const std::vector<std::string>& GetDeprecatedLongFlagAliases() const { return this->DeprecatedLongFlagAliases; }

  /// Position among the unlabelled arguments; empty when the parameter is flagged.
  void SetIndex(const std::string& index) { this->Index = index; }
  const std::string& GetIndex() const { return this->Index; }
  bool IsIndexed() const { return !this->Index.empty(); }

  /// "input" or "output"; empty when the description gives none.
  void SetChannel(const std::string& channel) { this->Channel = channel; }
  const std::string& GetChannel() const { return this->Channel; }

  /// The default text. An absent default and an empty one differ.
  void SetDefault(const std::string& value);
  const std::string& GetDefault() const { return this->Default; }
  bool HasDefault() const { return this->DefaultSet; }

  void SetMultiple(bool multiple) { this->Multiple = multiple; }
  bool GetMultiple() const { return this->Multiple; }
  void SetHidden(bool hidden) { this->Hidden = hidden; }
  bool GetHidden() const { return this->Hidden; }
  void SetAdvanced(bool advanced) { this->Advanced = advanced; }
  bool GetAdvanced() const { return this->Advanced; }

  /// The attributes "multiple", "hidden" and "advanced" as written in the
  /// description (empty when absent). The flags above read them leniently;
  /// user interfaces that must tell "true" from "True" read these.
  void SetMultipleText(const std::string& text) { this->MultipleText = text; }
  const std::string& GetMultipleText() const { return this->MultipleText; }
  void SetHiddenText(const std::string& text) { this->HiddenText = text; }
  const std::string& GetHiddenText() const { return this->HiddenText; }
  void SetAdvancedText(const std::string& text) { this->AdvancedText = text; }
  const std::string& GetAdvancedText() const { return this->AdvancedText; }

  /// Attribute "aggregate" (point and region lists).
  void SetAggregate(const std::string& aggregate) { this->Aggregate = aggregate; }
  const std::string& GetAggregate() const { return this->Aggregate; }
  /// Attribute "type", such as "label", "linear", "scalar", "any".
  void SetType(const std::string& type) { this->Type = type; }
  const std::string& GetType() const { return this->Type; }
  /// Attribute "reference": the name of the parameter this one refers to.
  void SetReference(const std::string& reference) { this->Reference = reference; }
  const std::string& GetReference() const { return this->Reference; }
  /// Child elements "reference" with their "role" attributes, as role/target pairs.
  void AddReferenceRole(const std::string& role, const std::string& target);
  const std::vector<std::pair<std::string, std::string>>& GetReferenceRoles() const { return this->ReferenceRoles; }
  /// Attribute "coordinateSystem" (points and regions).
  void SetCoordinateSystem(const std::string& system) { this->CoordinateSystem = system; }
  const std::string& GetCoordinateSystem() const { return this->CoordinateSystem; }
  /// Attribute "fileExtensions", one entry per comma-separated extension.
  void SetFileExtensions(const std::vector<std::string>& extensions) { this->FileExtensions = extensions; }
  const std::vector<std::string>& GetFileExtensions() const { return this->FileExtensions; }

  /// Constraints; empty texts when absent.
  void SetMinimum(const std::string& value) { this->Minimum = value; }
  const std::string& GetMinimum() const { return this->Minimum; }
  void SetMaximum(const std::string& value) { this->Maximum = value; }
  const std::string& GetMaximum() const { return this->Maximum; }
  void SetStep(const std::string& value) { this->Step = value; }
  const std::string& GetStep() const { return this->Step; }
  bool HasConstraints() const { return this->Constraints; }
  void SetHasConstraints(bool constraints) { this->Constraints = constraints; }

  /// The "element" values of an enumeration, in the description's order.
  void AddElement(const std::string& element) { this->Elements.push_back(element); }
  const std::vector<std::string>& GetElements() const { return this->Elements; }

  /// True for enumerations of any value type.
  bool IsEnumeration() const;
  /// True for the kinds whose value names a scene node (images, models,
  /// transforms, tables, measurements, points, point files, regions).
  bool IsNodeKind() const;

private:
  std::string Tag;
  std::string Name;
  std::string Label;
  std::string Description;
  std::string Flag;
  std::vector<std::string> FlagAliases;
  std::vector<std::string> DeprecatedFlagAliases;
  std::string LongFlag;
  std::vector<std::string> LongFlagAliases;
  std::vector<std::string> DeprecatedLongFlagAliases;
  std::string Index;
  std::string Channel;
  std::string Default;
  bool DefaultSet = false;
  bool Multiple = false;
  bool Hidden = false;
  bool Advanced = false;
  std::string MultipleText;
  std::string HiddenText;
  std::string AdvancedText;
  std::string Aggregate;
  std::string Type;
  std::string Reference;
  std::vector<std::pair<std::string, std::string>> ReferenceRoles;
  std::string CoordinateSystem;
  std::vector<std::string> FileExtensions;
  std::string Minimum;
  std::string Maximum;
  std::string Step;
  bool Constraints = false;
  std::vector<std::string> Elements;
};

#endif
