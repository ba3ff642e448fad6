/*
 * Copies a module description, looks up its parameters by name and sees that a target is set
 * before a run. The lookups share one scheme: they walk the groups in order, then each group's
 * parameters, compare names exactly and stop at the first match. No index is kept, so a change to
 * the groups shows in the next call.
 */
#include "ModuleDescription.h"

ModuleDescription::ModuleDescription()
{
  this->ProcessInformation.Initialize();
}

// Members are default-constructed first and then assigned, which keeps operator= the single list
// of what a copy carries.
ModuleDescription::ModuleDescription(const ModuleDescription& other)
{
  *this = other;
}

// Fields are copied by hand, so a new one must be added here too, or copies will not carry it.
ModuleDescription& ModuleDescription::operator=(const ModuleDescription& other)
{
  // Without this check a self-assignment would reach Initialize() and reset the object's own
  // progress block.
  if (this == &other)
  {
    return *this;
  }
  this->Category = other.Category;
  this->Index = other.Index;
  this->Title = other.Title;
  this->Description = other.Description;
  this->Version = other.Version;
  this->DocumentationURL = other.DocumentationURL;
  this->License = other.License;
  this->Contributor = other.Contributor;
  this->Acknowledgements = other.Acknowledgements;
  this->Target = other.Target;
  this->Type = other.Type;
  this->Location = other.Location;
  this->Logo = other.Logo;
  this->TargetCallbackData = other.TargetCallbackData;
  this->TargetCallback = other.TargetCallback;
  this->ParameterGroups = other.ParameterGroups;
  // A copy describes the same module but has a progress block of its own.
  this->ProcessInformation.Initialize();
  return *this;
}

std::vector<ModuleParameter> ModuleDescription::GetParameters() const
{
  std::vector<ModuleParameter> parameters;
  for (const ModuleParameterGroup& group : this->ParameterGroups)
  {
    parameters.insert(parameters.end(), group.GetParameters().begin(), group.GetParameters().end());
  }
  return parameters;
}

bool ModuleDescription::HasParameter(const std::string& name) const
{
  for (const ModuleParameterGroup& group : this->ParameterGroups)
  {
    for (const ModuleParameter& parameter : group.GetParameters())
    {
      if (parameter.GetName() == name)
      {
        return true;
      }
    }
  }
  return false;
}

const ModuleParameter* ModuleDescription::GetParameter(const std::string& name) const
{
  for (const ModuleParameterGroup& group : this->ParameterGroups)
  {
    for (const ModuleParameter& parameter : group.GetParameters())
    {
      if (parameter.GetName() == name)
      {
        return &parameter;
      }
    }
  }
  return nullptr;
}

bool ModuleDescription::ResolveTarget()
{
  // The callback's return value is not used: the target it leaves behind decides, and if that is
  // still empty the next call tries again.
  if (this->Target.empty() && this->TargetCallback)
  {
    this->TargetCallback(this->TargetCallbackData, *this);
  }
  return !this->Target.empty();
}

std::string ModuleDescription::GetParameterDefaultValue(const std::string& name) const
{
  for (const ModuleParameterGroup& group : this->ParameterGroups)
  {
    for (const ModuleParameter& parameter : group.GetParameters())
    {
      if (parameter.GetName() == name)
      {
        return parameter.GetDefault();
      }
    }
  }
  // A parameter with an empty default gives the same result; HasParameter() tells the two cases
  // apart.
  return std::string();
}

bool ModuleDescription::SetParameterDefaultValue(const std::string& name, const std::string& value)
{
  for (ModuleParameterGroup& group : this->ParameterGroups)
  {
    for (ModuleParameter& parameter : group.GetParameters())
    {
      if (parameter.GetName() == name)
      {
        // With duplicate names only the first parameter changes, the same one the getters read.
        parameter.SetDefault(value);
        return true;
      }
    }
  }
  return false;
}

bool ModuleDescription::HasReturnParameters() const
{
  static const char* const bulkKinds[] = { "image", "geometry", "transform", "file", "directory", "table",
    "measurement", "point", "pointfile", "region" };
  for (const ModuleParameterGroup& group : this->ParameterGroups)
  {
    for (const ModuleParameter& parameter : group.GetParameters())
    {
      // An indexed output never counts as a return parameter, whatever its tag.
      if (parameter.GetChannel() != "output" || parameter.IsIndexed())
      {
        continue;
      }
      bool bulk = false;
      for (const char* kind : bulkKinds)
      {
        // Tags are compared whole, which is why "pointfile" is listed beside "point". An unindexed
        // output tagged "integer" matches no kind and yields true; one tagged "image" is passed
        // over.
        bulk = bulk || parameter.GetTag() == kind;
      }
      if (!bulk)
      {
        return true;
      }
    }
  }
  return false;
}
