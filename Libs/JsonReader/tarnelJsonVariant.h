#ifndef tarnelJsonVariant_h
#define tarnelJsonVariant_h

#include "tarnelJsonReader.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <string>
#include <utility>
#include <vector>

/// The JSON reader for Qt code: a document as variants, the way
/// QJsonDocument::toVariant() gives it (objects as variant maps, arrays as
/// variant lists, whole numbers a 64-bit integer holds as such, other
/// numbers as doubles, null as a null pointer).
namespace tarnel
{
/// A text of the reader as a QString.
inline QString JsonText(const char* text, std::size_t size, bool ascii)
{
  return ascii ? QString::fromLatin1(text, static_cast<int>(size)) : QString::fromUtf8(text, static_cast<int>(size));
}

/// A number of the reader as a variant.
inline QVariant JsonNumberVariant(const JsonNumber& number)
{
  return number.Type == JsonNumber::Integer           ? QVariant(static_cast<qlonglong>(number.IntegerValue))
         : number.Type == JsonNumber::UnsignedInteger ? QVariant(static_cast<double>(number.UnsignedValue))
                                                      : QVariant(number.RealValue);
}

/// Builds the variant of a document as the reader reads it.
class JsonVariantBuilder : public JsonHandler
{
public:
  bool Null() override { return this->put(QVariant::fromValue(nullptr)); }
  bool Boolean(bool value) override { return this->put(QVariant(value)); }
  bool Number(const JsonNumber& number) override { return this->put(JsonNumberVariant(number)); }
  bool String(const char* text, std::size_t size, bool ascii) override
  {
    return this->put(QVariant(JsonText(text, size, ascii)));
  }
  bool StartObject() override
  {
    this->Open.emplace_back(true, std::move(this->PendingKey));
    return true;
  }
  bool Key(const char* text, std::size_t size, bool ascii) override
  {
    this->PendingKey = JsonText(text, size, ascii);
    return true;
  }
  bool EndObject() override { return this->closed(); }
  bool StartArray() override
  {
    this->Open.emplace_back(false, std::move(this->PendingKey));
    return true;
  }
  bool EndArray() override { return this->closed(); }

  /// The document, once read.
  QVariant Root;
  /// Whether every array and object opened is closed again.
  bool complete() const { return this->Open.empty(); }

private:
  struct Container
  {
    Container(bool object, QString&& key)
      : IsObject(object)
      , Key(std::move(key))
    {
    }
    bool IsObject;
    /// The key of the container in its parent object.
    QString Key;
    QVariantMap Map;
    QVariantList List;
  };
  std::vector<Container> Open;
  QString PendingKey;

  bool put(QVariant&& value)
  {
    if (this->Open.empty())
    {
      this->Root = std::move(value);
    }
    else if (this->Open.back().IsObject)
    {
      this->Open.back().Map.insert(this->PendingKey, std::move(value));
    }
    else
    {
      this->Open.back().List.append(std::move(value));
    }
    return true;
  }
  bool closed()
  {
    Container& container = this->Open.back();
    QVariant value = container.IsObject ? QVariant(container.Map) : QVariant(container.List);
    this->PendingKey = std::move(container.Key);
    this->Open.pop_back();
    return this->put(std::move(value));
  }
};

/// Reads \a text into \a root; false with \a error set (a message for
/// users) and \a root invalid when it is no JSON document or passes
/// \a limits.
inline bool ReadJson(const QByteArray& text, QVariant& root, QString& error, const JsonLimits& limits = JsonLimits())
{
  JsonVariantBuilder builder;
  std::string problem;
  const bool read = ReadJson(text.constData(), static_cast<std::size_t>(text.size()), builder, problem, limits);
  error = QString::fromStdString(problem);
  root = read ? std::move(builder.Root) : QVariant();
  return read;
}
} // namespace tarnel

#endif
