/*
 * Holds a code value, its scheme and its meaning as three strings that change together. Copy(),
 * Initialize() and FromString() go through SetValueSchemeMeaning(), which raises the modified
 * event once, and only for a real change. ToString() and FromString() are a pair and must keep the
 * same separator and order of parts.
 */
#include "vtkCodedEntry.h"
#include "vtkKSDLNode.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkCodedEntry);

//----------------------------------------------------------------------------
void vtkCodedEntry::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "CodeValue: " << this->CodeValue << "\n";
  os << indent << "CodingSchemeDesignator: " << this->CodingSchemeDesignator << "\n";
  os << indent << "CodeMeaning: " << this->CodeMeaning << "\n";
}

//----------------------------------------------------------------------------
void vtkCodedEntry::SetValueSchemeMeaning(const std::string& value, const std::string& scheme,
  const std::string& meaning)
{
  if (value == this->CodeValue && scheme == this->CodingSchemeDesignator && meaning == this->CodeMeaning)
  {
    return;
  }
  this->CodeValue = value;
  this->CodingSchemeDesignator = scheme;
  this->CodeMeaning = meaning;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkCodedEntry::Copy(vtkCodedEntry* other)
{
  // A null source clears this entry instead of leaving it as it was.
  if (!other)
  {
    this->Initialize();
    return;
  }
  this->SetValueSchemeMeaning(other->CodeValue, other->CodingSchemeDesignator, other->CodeMeaning);
}

void vtkCodedEntry::Initialize()
{
  this->SetValueSchemeMeaning("", "", "");
}

//----------------------------------------------------------------------------
std::string vtkCodedEntry::ToString() const
{
  return vtkKSDLNode::EncodeListItem(this->CodeValue) + ":" +
         vtkKSDLNode::EncodeListItem(this->CodingSchemeDesignator) + ":" +
         vtkKSDLNode::EncodeListItem(this->CodeMeaning);
}

bool vtkCodedEntry::FromString(const std::string& text)
{
  const size_t first = text.find(':');
  const size_t second = first == std::string::npos ? std::string::npos : text.find(':', first + 1);
  // Text with fewer than two colons is refused before a member is touched, so the entry keeps its
  // old values.
  if (second == std::string::npos)
  {
    return false;
  }
  // For ab:cde:f the colons are at 2 and 6, so the middle part has length 6 - 2 - 1 = 3. Further
  // colons stay in the meaning.
  this->SetValueSchemeMeaning(vtkKSDLNode::DecodeListItem(text.substr(0, first)),
    vtkKSDLNode::DecodeListItem(text.substr(first + 1, second - first - 1)),
    vtkKSDLNode::DecodeListItem(text.substr(second + 1)));
  return true;
}
