#ifndef tarnelJsonDocument_h
#define tarnelJsonDocument_h

// Large JSON files read member by member: the value tree of a file takes ten
// to twenty times the file's size, so a reader of files that hold large
// lists (a million control points, a hundred thousand properties) walks the
// document's objects and lists and parses each member on its own with the
// one reader of the tree, so that only one member is a tree at a time.
// Header-only, for callers that link jsoncpp (through VTK).

#include "tarnelJsonValue.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <new>
#include <string>
#include <utility>

#include <sys/stat.h>

namespace tarnel
{
namespace JsonDocument
{
/// Reads the whole regular file \a fileName, of at most \a maximumSize bytes,
/// into \a content, which is allocated once at the file's size (a buffer
/// grown while reading and copied at the end held a large file three
/// times). Returns why the file was not read; empty when it was.
inline std::string ReadFile(const std::string& fileName, long long maximumSize, std::string& content)
{
  content.clear();
  struct stat status;
  if (::stat(fileName.c_str(), &status) != 0)
  {
    return std::strerror(errno);
  }
  if (!S_ISREG(status.st_mode))
  {
    return "not a regular file";
  }
  if (static_cast<long long>(status.st_size) > maximumSize)
  {
    return "the file is too large";
  }
  std::ifstream file(fileName.c_str(), std::ios::in | std::ios::binary);
  if (!file)
  {
    return "cannot open the file";
  }
  try
  {
    content.assign(static_cast<size_t>(status.st_size), '\0');
  }
  catch (const std::bad_alloc&)
  {
    return "not enough memory to read the file";
  }
  file.read(&content[0], static_cast<std::streamsize>(content.size()));
  if (file.bad() || file.gcount() != static_cast<std::streamsize>(content.size()) ||
      file.peek() != std::ifstream::traits_type::eof())
  {
    content.clear();
    return file.bad() ? "cannot read the file" : "the file changed while it was read";
  }
  return std::string();
}

/// Parses one JSON text after another into value trees, with the limits of
/// the one reader of the tree (tarnelJsonReader.h); for the members of a
/// large document (see ForEachMember) as for whole documents.
class Parser
{
public:
  explicit Parser(const JsonLimits& limits = JsonLimits())
    : Limits(limits)
  {
  }

  /// Parses the text from \a begin to \a end into \a root; false with
  /// \a error set (a message for users, without the file name) when it is no
  /// JSON document.
  bool Parse(const char* begin, const char* end, Json::Value& root, std::string& error)
  {
    root = Json::Value();
    JsonValueBuilder builder(root);
    if (!ReadJson(begin, static_cast<std::size_t>(end - begin), builder, error, this->Limits))
    {
      root = Json::Value();
      return false;
    }
    return true;
  }

private:
  JsonLimits Limits;
};

// ---- Large documents, member by member -------------------------------------
//
// The value tree of a file takes ten to twenty times the file's size: a
// reader of files that hold large lists (a million control points) walks the
// document's objects and lists with ForEachMember and parses each member on
// its own, so that only one member is a tree at a time.

/// Where one value lies in a text: the offset of its first character and
/// one past its last.
struct Extent
{
  size_t Begin = 0;
  size_t End = 0;
};

namespace Detail
{
inline size_t SkipSpace(const std::string& text, size_t position)
{
  while (position < text.size() &&
         (text[position] == ' ' || text[position] == '\t' || text[position] == '\n' || text[position] == '\r'))
  {
    ++position;
  }
  return position;
}

/// One past the closing quote of the string starting at \a position; npos
/// when it does not end.
inline size_t StringEnd(const std::string& text, size_t position)
{
  for (size_t i = position + 1; i < text.size(); ++i)
  {
    if (text[i] == '\\')
    {
      ++i;
    }
    else if (text[i] == '"')
    {
      return i + 1;
    }
  }
  return std::string::npos;
}
} // namespace Detail

/// The extent of the value that starts at \a position (after white space).
/// Strings and nesting are followed (objects and lists nested up to
/// JsonMaximumDepth); what lies inside is checked when the value is parsed or
/// walked. False with \a error set when no whole value starts there.
inline bool FindValue(const std::string& text, size_t position, Extent& value, std::string& error)
{
  size_t i = Detail::SkipSpace(text, position);
  value.Begin = i;
  if (i >= text.size())
  {
    error = "not a JSON document: a value is missing at the end";
    return false;
  }
  const char first = text[i];
  if (first == '"')
  {
    value.End = Detail::StringEnd(text, i);
    if (value.End == std::string::npos)
    {
      error = "not a JSON document: a text does not end";
      return false;
    }
    return true;
  }
  if (first == '{' || first == '[')
  {
    std::string open;
    for (; i < text.size(); ++i)
    {
      const char c = text[i];
      if (c == '"')
      {
        const size_t end = Detail::StringEnd(text, i);
        if (end == std::string::npos)
        {
          error = "not a JSON document: a text does not end";
          return false;
        }
        i = end - 1;
      }
      else if (c == '{' || c == '[')
      {
        if (open.size() >= static_cast<size_t>(JsonMaximumDepth))
        {
          error = "not a JSON document: values nested more than " + std::to_string(JsonMaximumDepth) + " deep";
          return false;
        }
        open.push_back(c == '{' ? '}' : ']');
      }
      else if (c == '}' || c == ']')
      {
        if (open.empty() || open.back() != c)
        {
          error = "not a JSON document: a bracket does not match";
          return false;
        }
        open.pop_back();
        if (open.empty())
        {
          value.End = i + 1;
          return true;
        }
      }
    }
    error = "not a JSON document: an object or list does not end";
    return false;
  }
  // A number, true, false or null: up to the next separator.
  while (i < text.size() && text[i] != ',' && text[i] != ']' && text[i] != '}' && text[i] != ' ' && text[i] != '\t' &&
         text[i] != '\n' && text[i] != '\r')
  {
    ++i;
  }
  value.End = i;
  if (value.End == value.Begin)
  {
    error = "not a JSON document: a value is missing";
    return false;
  }
  return true;
}

/// The extent of the whole of \a text: one value with nothing but white
/// space around it.
inline bool FindDocument(const std::string& text, Extent& document, std::string& error)
{
  if (!FindValue(text, text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0, document, error))
  {
    return false;
  }
  if (Detail::SkipSpace(text, document.End) != text.size())
  {
    error = "not a JSON document: more follows the value";
    return false;
  }
  return true;
}

/// Whether the value at \a value is an object ('{') or a list ('[').
inline char KindOf(const std::string& text, Extent value)
{
  return value.Begin < value.End ? text[value.Begin] : '\0';
}

/// Calls visit(name, extent) for each member of the object at \a container,
/// in order, or visit("", extent) for each element of the list there; the
/// names are decoded. The commas, colons and names between the members are
/// checked; the members themselves are left to visit, which parses (Parse)
/// or walks each. False with \a error set when the container is no object
/// or list, or is malformed, or when visit returns false (visit sets
/// \a error then).
template <typename Visit>
bool ForEachMember(const std::string& text, Extent container, Visit&& visit, std::string& error)
{
  const char kind = KindOf(text, container);
  if (kind != '{' && kind != '[')
  {
    error = "not a JSON object or list";
    return false;
  }
  const char close = kind == '{' ? '}' : ']';
  size_t i = Detail::SkipSpace(text, container.Begin + 1);
  if (i < container.End && text[i] == close)
  {
    return true;
  }
  Parser names;
  while (i < container.End)
  {
    std::string name;
    if (kind == '{')
    {
      if (text[i] != '"')
      {
        error = "not a JSON document: a member has no name";
        return false;
      }
      const size_t end = Detail::StringEnd(text, i);
      if (end == std::string::npos || end > container.End)
      {
        error = "not a JSON document: a name does not end";
        return false;
      }
      if (std::find(text.begin() + i, text.begin() + end, '\\') != text.begin() + end)
      {
        Json::Value decoded;
        if (!names.Parse(text.data() + i, text.data() + end, decoded, error) || !decoded.isString())
        {
          error = "not a JSON document: a name cannot be read";
          return false;
        }
        name = decoded.asString();
      }
      else
      {
        name.assign(text, i + 1, end - i - 2);
      }
      i = Detail::SkipSpace(text, end);
      if (i >= container.End || text[i] != ':')
      {
        error = "not a JSON document: a name is not followed by ':'";
        return false;
      }
      ++i;
    }
    Extent member;
    if (!FindValue(text, i, member, error) || member.End > container.End)
    {
      if (error.empty())
      {
        error = "not a JSON document: a member does not end";
      }
      return false;
    }
    if (!visit(name, member))
    {
      return false;
    }
    i = Detail::SkipSpace(text, member.End);
    if (i < container.End && text[i] == ',')
    {
      i = Detail::SkipSpace(text, i + 1);
      continue;
    }
    if (i + 1 == container.End && text[i] == close)
    {
      return true;
    }
    error = std::string("not a JSON document: ',' or '") + close + "' expected";
    return false;
  }
  error = "not a JSON document: an object or list does not end";
  return false;
}

/// For a document that is an object holding one large list (the points or
/// properties of a file): calls visit(element) for each element of the list
/// named \a listName, in order, and parses every other member of the object
/// on the way, so that damage anywhere refuses the document. \a found tells
/// whether the object holds a list of that name. False with \a error set
/// when the text is no JSON document, or no object ("not a JSON object"), or
/// when visit returns false (visit sets \a error then).
template <typename Visit>
bool ForEachListElement(const std::string& text, const std::string& listName, bool& found, Visit&& visit,
  std::string& error)
{
  found = false;
  Extent document;
  if (!FindDocument(text, document, error))
  {
    return false;
  }
  if (KindOf(text, document) != '{')
  {
    error = "not a JSON object";
    return false;
  }
  Parser parser;
  return ForEachMember(
    text, document,
    [&](const std::string& name, Extent member) {
      if (name != listName || KindOf(text, member) != '[')
      {
        Json::Value value;
        return parser.Parse(text.data() + member.Begin, text.data() + member.End, value, error);
      }
      found = true;
      return ForEachMember(
        text, member, [&visit](const std::string&, Extent element) { return visit(element); }, error);
    },
    error);
}

/// Runs \a walk over value trees with jsoncpp's throwing accessors guarded
/// (GuardJson).
template <typename Walk>
std::string Guard(Walk&& walk)
{
  return GuardJson(std::forward<Walk>(walk));
}
} // namespace JsonDocument
} // namespace tarnel

#endif
