#include "vtkTarnelTerminologiesModuleLogic.h"

#include "vtkTarnelTerminologyCategory.h"
#include "vtkTarnelTerminologyEntry.h"
#include "vtkTarnelTerminologyType.h"

#include <vtkKSDLNode.h>

#include <vtkObjectFactory.h>

#include <vector>

vtkStandardNewMacro(vtkTarnelTerminologiesModuleLogic);

namespace
{
const char Separator = '|';
const size_t NumberOfParts = 7;

std::vector<std::string> split(const std::string& text)
{
  std::vector<std::string> parts;
  size_t start = 0;
  while (true)
  {
    const size_t at = text.find(Separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos)
    {
      return parts;
    }
    start = at + 1;
  }
}

std::string attributeText(vtkKSDLNode* node, const char* name)
{
  const char* value = node ? node->GetAttribute(name) : nullptr;
  return value ? std::string(value) : std::string();
}

void setAttributeText(vtkKSDLNode* node, const char* name, const std::string& text)
{
  if (!node)
  {
    return;
  }
  if (text.empty())
  {
    node->RemoveAttribute(name);
  }
  else
  {
    node->SetAttribute(name, text.c_str());
  }
}
} // namespace

//----------------------------------------------------------------------------
vtkTarnelTerminologiesModuleLogic::vtkTarnelTerminologiesModuleLogic() = default;

//----------------------------------------------------------------------------
vtkTarnelTerminologiesModuleLogic::~vtkTarnelTerminologiesModuleLogic() = default;

//----------------------------------------------------------------------------
void vtkTarnelTerminologiesModuleLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
std::string vtkTarnelTerminologiesModuleLogic::SerializeTerminologyEntry(vtkTarnelTerminologyEntry* entry)
{
  if (!entry)
  {
    return std::string();
  }
  std::string text = vtkKSDLNode::EncodeListItem(entry->GetTerminologyContextName());
  text += Separator + entry->GetCategoryObject()->ToString();
  text += Separator + entry->GetTypeObject()->ToString();
  text += Separator + entry->GetTypeModifierObject()->ToString();
  text += Separator + vtkKSDLNode::EncodeListItem(entry->GetRegionContextName());
  text += Separator + entry->GetRegionObject()->ToString();
  text += Separator + entry->GetRegionModifierObject()->ToString();
  return text;
}

//----------------------------------------------------------------------------
bool vtkTarnelTerminologiesModuleLogic::DeserializeTerminologyEntry(const std::string& text,
                                                                    vtkTarnelTerminologyEntry* entry)
{
  if (!entry)
  {
    return false;
  }
  entry->Initialize();
  const std::vector<std::string> parts = split(text);
  if (parts.size() != NumberOfParts)
  {
    return false;
  }
  vtkCodedEntry* coded[] = { entry->GetCategoryObject(), entry->GetTypeObject(), entry->GetTypeModifierObject(),
                             entry->GetRegionObject(), entry->GetRegionModifierObject() };
  const size_t codedParts[] = { 1, 2, 3, 5, 6 };
  for (int i = 0; i < 5; ++i)
  {
    if (!coded[i]->FromString(parts[codedParts[i]]))
    {
      entry->Initialize();
      return false;
    }
  }
  entry->SetTerminologyContextName(vtkKSDLNode::DecodeListItem(parts[0]));
  entry->SetRegionContextName(vtkKSDLNode::DecodeListItem(parts[4]));
  return true;
}

//----------------------------------------------------------------------------
std::string vtkTarnelTerminologiesModuleLogic::GetTerminologyEntryAsString(vtkKSDLNode* node)
{
  return attributeText(node, GetTerminologyEntryAttributeName());
}

//----------------------------------------------------------------------------
void vtkTarnelTerminologiesModuleLogic::SetTerminologyEntryAsString(vtkKSDLNode* node, const std::string& text)
{
  setAttributeText(node, GetTerminologyEntryAttributeName(), text);
}

//----------------------------------------------------------------------------
std::string vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyEntryAsString(vtkKSDLNode* node)
{
  return attributeText(node, GetDefaultTerminologyEntryAttributeName());
}

//----------------------------------------------------------------------------
void vtkTarnelTerminologiesModuleLogic::SetDefaultTerminologyEntryAsString(vtkKSDLNode* node,
                                                                           const std::string& text)
{
  setAttributeText(node, GetDefaultTerminologyEntryAttributeName(), text);
}
