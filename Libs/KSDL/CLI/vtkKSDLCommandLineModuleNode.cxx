#include "vtkKSDLCommandLineModuleNode.h"

#include <vtkObjectFactory.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLCommandLineModuleNode);

namespace
{
const char* const ParameterPrefix = "parameter_";

// Parameter names become XML attribute names: keep them to name characters.
bool isValidParameterName(const std::string& name)
{
  if (name.empty())
  {
    return false;
  }
  for (char c : name)
  {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
    {
      return false;
    }
  }
  return true;
}
} // namespace

vtkKSDLCommandLineModuleNode::vtkKSDLCommandLineModuleNode()
{
  this->HideFromEditors = 1;
}

vtkKSDLCommandLineModuleNode::~vtkKSDLCommandLineModuleNode() = default;

void vtkKSDLCommandLineModuleNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ModuleName: " << this->ModuleName << "\n";
  os << indent << "ModuleTitle: " << this->ModuleTitle << "\n";
  os << indent << "Status: " << this->GetStatusString() << "\n";
  os << indent << "Progress: " << this->Progress << "\n";
  for (const auto& parameter : this->Parameters)
  {
    os << indent << "  " << parameter.first << " = " << parameter.second << "\n";
  }
}

void vtkKSDLCommandLineModuleNode::ReadXMLAttributes(const char** atts)
{
  const int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  const size_t prefixLength = std::strlen(ParameterPrefix);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    const std::string name = a[0];
    const char* value = a[1];
    if (name == "moduleName")
    {
      this->SetModuleName(value);
    }
    else if (name == "moduleTitle")
    {
      this->SetModuleDescription(value);
    }
    else if (name == "status")
    {
      this->SetStatus(std::atoi(value));
    }
    else if (name.compare(0, prefixLength, ParameterPrefix) == 0)
    {
      this->SetParameterAsString(name.substr(prefixLength), value);
    }
  }
  this->EndModify(wasModifying);
}

void vtkKSDLCommandLineModuleNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "moduleName", this->ModuleName);
  if (!this->ModuleTitle.empty())
  {
    WriteXMLAttribute(of, "moduleTitle", this->ModuleTitle);
  }
  WriteXMLAttribute(of, "status", std::to_string(this->Status));
  for (const auto& parameter : this->Parameters)
  {
    WriteXMLAttribute(of, (std::string(ParameterPrefix) + parameter.first).c_str(), parameter.second);
  }
}

void vtkKSDLCommandLineModuleNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLCommandLineModuleNode* node = vtkKSDLCommandLineModuleNode::SafeDownCast(anode);
  if (!node)
  {
    return;
  }
  const int wasModifying = this->StartModify();
  this->SetModuleName(node->ModuleName);
  this->SetModuleDescription(node->ModuleTitle);
  if (this->Parameters != node->Parameters)
  {
    this->Parameters = node->Parameters;
    this->Modified();
  }
  this->SetStatus(node->Status);
  this->SetProgress(node->Progress);
  this->EndModify(wasModifying);
}

void vtkKSDLCommandLineModuleNode::SetModuleName(const std::string& name)
{
  if (name == this->ModuleName)
  {
    return;
  }
  this->ModuleName = name;
  this->Modified();
}

void vtkKSDLCommandLineModuleNode::SetModuleDescription(const std::string& title)
{
  if (title == this->ModuleTitle)
  {
    return;
  }
  this->ModuleTitle = title;
  this->Modified();
}

std::string vtkKSDLCommandLineModuleNode::GetParameterAsString(const std::string& name) const
{
  auto it = this->Parameters.find(name);
  return it == this->Parameters.end() ? std::string() : it->second;
}

bool vtkKSDLCommandLineModuleNode::SetParameterAsString(const std::string& name, const std::string& value)
{
  if (!isValidParameterName(name))
  {
    vtkErrorMacro("SetParameterAsString failed: invalid parameter name '" << name << "'");
    return false;
  }
  auto it = this->Parameters.find(name);
  if (it != this->Parameters.end() && it->second == value)
  {
    return false;
  }
  this->Parameters[name] = value;
  this->Modified();
  return true;
}

bool vtkKSDLCommandLineModuleNode::HasParameter(const std::string& name) const
{
  return this->Parameters.count(name) != 0;
}

void vtkKSDLCommandLineModuleNode::ClearParameter(const std::string& name)
{
  if (this->Parameters.erase(name))
  {
    this->Modified();
  }
}

void vtkKSDLCommandLineModuleNode::SetStatus(int status)
{
  if (status == this->Status)
  {
    return;
  }
  this->Status = status;
  this->Modified();
}

std::string vtkKSDLCommandLineModuleNode::GetStatusString() const
{
  switch (this->Status)
  {
    case Idle: return "Idle";
    case Scheduled: return "Scheduled";
    case Running: return "Running";
    case Cancelling: return "Cancelling";
    case Cancelled: return "Cancelled";
    case Completing: return "Completing";
    case Completed: return "Completed";
    case CompletedWithErrors: return "CompletedWithErrors";
    default: return "Unknown";
  }
}

void vtkKSDLCommandLineModuleNode::SetProgress(double progress)
{
  progress = progress < 0.0 ? 0.0 : (progress > 1.0 ? 1.0 : progress);
  if (progress == this->Progress)
  {
    return;
  }
  this->Progress = progress;
  this->Modified();
}
