#ifndef vtkKSDLJsonDocument_p_h
#define vtkKSDLJsonDocument_p_h

//  This file is not part of the wrapped interface of the library: it is
//  shared by the readers of JSON files in the library and its modules, which
//  link VTK's jsoncpp themselves.

#include <vtk_jsoncpp.h>

#include <exception>
#include <memory>
#include <new>
#include <string>

/// \brief Parses the JSON text of a file into a value tree, for readers of
/// files that may be damaged or hostile.
///
/// jsoncpp reads nested values recursively and throws when the nesting
/// passes its stack limit, and its value accessors throw when a value is of
/// another type than asked: readers call Parse() and keep their whole walk
/// of the tree inside Guard(), so that no exception leaves the reader.
namespace vtkKSDLJsonDocument
{
/// Deepest nesting accepted; far more than any markups, terminology or
/// table file holds.
constexpr int MaximumDepth = 256;

/// Parses \a text into \a root; false with \a error set (a message for
/// users, without the file name) when it is no JSON document.
inline bool Parse(const std::string& text, Json::Value& root, std::string& error)
{
  error.clear();
  try
  {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["stackLimit"] = MaximumDepth;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors))
    {
      error = "not a JSON document: " + errors;
      while (!error.empty() && (error.back() == '\n' || error.back() == ' '))
      {
        error.pop_back();
      }
      root = Json::Value();
      return false;
    }
  }
  catch (const std::bad_alloc&)
  {
    error = "not enough memory to read the JSON document";
    root = Json::Value();
    return false;
  }
  catch (const std::exception&)
  {
    error = "not a JSON document: values nested more than " + std::to_string(MaximumDepth) + " deep";
    root = Json::Value();
    return false;
  }
  return true;
}

/// Runs \a walk (which returns an empty text or a problem); an exception
/// thrown by a value accessor on a value of an unexpected type becomes the
/// problem "a value has the wrong type".
template <typename Walk>
std::string Guard(Walk&& walk)
{
  try
  {
    return walk();
  }
  catch (const std::bad_alloc&)
  {
    return "not enough memory";
  }
  catch (const std::exception&)
  {
    return "a value has the wrong type";
  }
}
} // namespace vtkKSDLJsonDocument

#endif
