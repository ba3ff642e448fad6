#ifndef tarnelJsonValue_h
#define tarnelJsonValue_h

#include "tarnelJsonReader.h"

#include <vtk_jsoncpp.h>

#include <exception>
#include <new>
#include <string>
#include <vector>

/// The JSON reader for code that walks jsoncpp values (the scene's readers
/// of JSON files), which links jsoncpp itself.
namespace tarnel
{
/// Builds the value tree of a document as the reader reads it.
class JsonValueBuilder : public JsonHandler
{
public:
  explicit JsonValueBuilder(Json::Value& root)
    : Root(root)
  {
  }
  bool Null() override { return this->put(Json::Value()); }
  bool Boolean(bool value) override { return this->put(Json::Value(value)); }
  bool Number(const JsonNumber& number) override
  {
    switch (number.Type)
    {
      case JsonNumber::Integer: return this->put(Json::Value(static_cast<Json::Int64>(number.IntegerValue)));
      case JsonNumber::UnsignedInteger: return this->put(Json::Value(static_cast<Json::UInt64>(number.UnsignedValue)));
      default: return this->put(Json::Value(number.RealValue));
    }
  }
  bool String(const char* text, std::size_t size, bool) override { return this->put(Json::Value(text, text + size)); }
  bool StartObject() override { return this->open(Json::objectValue); }
  bool Key(const char* text, std::size_t size, bool) override
  {
    this->PendingKey.assign(text, size);
    return true;
  }
  bool EndObject() override { return this->closed(); }
  bool StartArray() override { return this->open(Json::arrayValue); }
  bool EndArray() override { return this->closed(); }

private:
  Json::Value& Root;
  /// The open arrays and objects; their values stay where they are while
  /// members are added.
  std::vector<Json::Value*> Open;
  std::string PendingKey;

  Json::Value& slot()
  {
    if (this->Open.empty())
    {
      return this->Root;
    }
    Json::Value* parent = this->Open.back();
    return parent->isArray() ? parent->append(Json::Value()) : (*parent)[this->PendingKey];
  }
  bool put(Json::Value&& value)
  {
    this->slot() = std::move(value);
    return true;
  }
  bool open(Json::ValueType type)
  {
    Json::Value& value = this->slot();
    value = Json::Value(type);
    this->Open.push_back(&value);
    return true;
  }
  bool closed()
  {
    this->Open.pop_back();
    return true;
  }
};

/// Reads \a text into \a root; false with \a error set (a message for
/// users, without the file name) and \a root null when it is no JSON
/// document or passes \a limits.
inline bool ReadJson(const std::string& text, Json::Value& root, std::string& error,
  const JsonLimits& limits = JsonLimits())
{
  root = Json::Value();
  JsonValueBuilder builder(root);
  if (!ReadJson(text.data(), text.size(), builder, error, limits))
  {
    root = Json::Value();
    return false;
  }
  return true;
}

/// Runs \a walk (which returns an empty text or a problem) over a value
/// tree: jsoncpp's accessors throw when a value is of another type than
/// asked, which becomes the problem "a value has the wrong type", so that
/// no exception leaves a reader.
template <typename Walk>
std::string GuardJson(Walk&& walk)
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
} // namespace tarnel

#endif
