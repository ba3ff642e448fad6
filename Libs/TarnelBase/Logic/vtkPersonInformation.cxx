/*
 * Keeps a record of text fields in a sorted map and converts it to and from one line of text.
 * SetString is the way in for single fields, and SetFromString replaces the whole map at once.
 * Empty keys and empty values are not stored, so an absent field and an empty one read the same.
 * GetAsString encodes the separators inside keys and values, which lets SetFromString split the
 * text first and decode the pieces afterwards.
 */
#include "vtkPersonInformation.h"

#include <vtkObjectFactory.h>

#include <cctype>
#include <cstdio>

vtkStandardNewMacro(vtkPersonInformation);

namespace
{
// Turns "a:b" into "a%3Ab". "%" itself becomes "%25", so that decodeField can tell an escape from
// a literal percent sign.
std::string encodeField(const std::string& text)
{
  std::string result;
  for (char c : text)
  {
    if (c == '%' || c == ':' || c == ';')
    {
      char buffer[4];
      std::snprintf(buffer, sizeof(buffer), "%%%02X", static_cast<unsigned char>(c));
      result += buffer;
    }
    else
    {
      result += c;
    }
  }
  return result;
}

std::string decodeField(const std::string& text)
{
  std::string result;
  for (size_t i = 0; i < text.size(); ++i)
  {
    // A "%" without two hex digits after it is kept as it stands, so stoi only sees valid digits.
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2])))
    {
      result += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    }
    else
    {
      result += text[i];
    }
  }
  return result;
}
} // namespace

vtkPersonInformation::vtkPersonInformation() = default;

vtkPersonInformation::~vtkPersonInformation() = default;

void vtkPersonInformation::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  for (const auto& field : this->Data)
  {
    os << indent << field.first << ": " << field.second << "\n";
  }
}

std::string vtkPersonInformation::GetString(const std::string& key) const
{
  auto it = this->Data.find(key);
  return it == this->Data.end() ? std::string() : it->second;
}

bool vtkPersonInformation::SetString(const std::string& key, const std::string& value)
{
  if (key.empty())
  {
    vtkErrorMacro("SetString failed: empty key");
    return false;
  }
  if (key == "Email" && !value.empty() && !vtkPersonInformation::IsEmailValid(value))
  {
    // The answer tells the caller (an address being typed is invalid on
    // the way): not an error of the program.
    vtkDebugMacro("SetString: invalid email address '" << value << "' refused");
    return false;
  }
  // GetString gives an empty text for an absent key, so removing a field that is not there also
  // ends here, with success and no event.
  if (this->GetString(key) == value)
  {
    return true;
  }
  if (value.empty())
  {
    this->Data.erase(key);
  }
  else
  {
    this->Data[key] = value;
  }
  this->Modified();
  return true;
}

std::string vtkPersonInformation::GetAsString() const
{
  std::string text;
  for (const auto& field : this->Data)
  {
    if (!text.empty())
    {
      text += ';';
    }
    text += encodeField(field.first) + ":" + encodeField(field.second);
  }
  return text;
}

void vtkPersonInformation::SetFromString(const std::string& text)
{
  std::map<std::string, std::string> data;
  size_t start = 0;
  // For "A:1;B:2" (size 7) the entries start at 0 and 4, then start becomes 8 and the loop ends.
  // Entries without ":" are skipped, such as the empty one after a trailing ";".
  while (start <= text.size())
  {
    size_t end = text.find(';', start);
    if (end == std::string::npos)
    {
      end = text.size();
    }
    const std::string entry = text.substr(start, end - start);
    const size_t separator = entry.find(':');
    if (separator != std::string::npos)
    {
      const std::string key = decodeField(entry.substr(0, separator));
      const std::string value = decodeField(entry.substr(separator + 1));
      if (!key.empty() && !value.empty())
      {
        data[key] = value;
      }
    }
    start = end + 1;
  }
  if (data == this->Data)
  {
    return;
  }
  this->Data = data;
  this->Modified();
}

bool vtkPersonInformation::IsEmailValid(const std::string& email)
{
  const size_t at = email.find('@');
  // Asks for exactly one "@" with text on both sides: "a@b" passes, "a@" and "a@b@c" do not.
  if (at == std::string::npos || at == 0 || at + 1 >= email.size() || email.find('@', at + 1) != std::string::npos)
  {
    return false;
  }
  for (char c : email)
  {
    if (std::isspace(static_cast<unsigned char>(c)))
    {
      return false;
    }
  }
  return true;
}
