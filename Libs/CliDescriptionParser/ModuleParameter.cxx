/*
 * Normalises flags as they are stored and classifies a parameter by its tag, through a suffix or a
 * fixed list of kinds.
 */
#include "ModuleParameter.h"

namespace
{
// Inner dashes stay: "--in-file" becomes "in-file", while a text of dashes alone becomes empty.
std::string withoutLeadingDashes(const std::string& text)
{
  const std::string::size_type first = text.find_first_not_of('-');
  return first == std::string::npos ? std::string() : text.substr(first);
}
} // namespace

void ModuleParameter::SetFlag(const std::string& flag)
{
  this->Flag = withoutLeadingDashes(flag);
}

void ModuleParameter::SetLongFlag(const std::string& flag)
{
  this->LongFlag = withoutLeadingDashes(flag);
}

void ModuleParameter::SetDefault(const std::string& value)
{
  this->Default = value;
  // Kept apart from the text, so that an empty default still counts as set.
  this->DefaultSet = true;
}

void ModuleParameter::AddReferenceRole(const std::string& role, const std::string& target)
{
  this->ReferenceRoles.emplace_back(role, target);
}

bool ModuleParameter::IsEnumeration() const
{
  const std::string suffix = "-enumeration";
  // The size test also keeps the subtraction from wrapping below zero for a short tag.
  return this->Tag.size() > suffix.size() &&
         this->Tag.compare(this->Tag.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool ModuleParameter::IsNodeKind() const
{
  static const char* const kinds[] = { "image", "geometry", "transform", "table", "measurement", "point", "pointfile",
    "region" };
  for (const char* kind : kinds)
  {
    if (this->Tag == kind)
    {
      return true;
    }
  }
  return false;
}
