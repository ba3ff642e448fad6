#include "qDorvelAPI.h"

#include "qRestAPI.h"
#include "qRestResult.h"

#include <tarnelJsonVariant.h>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

namespace
{
tarnel::JsonLimits answerLimits()
{
  tarnel::JsonLimits limits;
  limits.MaximumSize = static_cast<std::size_t>(qRestAPI::MaximumAnswerSize);
  return limits;
}

const char* const NeitherArrayNorObject = "Invalid answer: neither a JSON array nor an object";

/// Reads a catalogue answer straight into converted records; or, with
/// \a oneElement, one element of the answer's array (a record, or an empty
/// one for an element that is no object).
class RecordsReader : public tarnel::JsonHandler
{
public:
  explicit RecordsReader(const qDorvelAPI::RecordKeys& keys, bool oneElement = false)
    : Keys(keys)
  {
    if (oneElement)
    {
      this->Frames.push_back(Frame{ Frame::Records, nullptr });
    }
  }

  QList<QVariantMap> Records;

  bool Null() override { return this->Nested ? this->Nested->Null() : this->value(QVariant::fromValue(nullptr)); }
  bool Boolean(bool value) override
  {
    return this->Nested ? this->Nested->Boolean(value) : this->value(QVariant(value));
  }
  bool Number(const tarnel::JsonNumber& number) override
  {
    return this->Nested ? this->Nested->Number(number) : this->value(tarnel::JsonNumberVariant(number));
  }
  bool String(const char* text, std::size_t size, bool ascii) override
  {
    return this->Nested ? this->Nested->String(text, size, ascii) : this->value(tarnel::JsonText(text, size, ascii));
  }
  bool Key(const char* text, std::size_t size, bool ascii) override
  {
    if (this->Nested)
    {
      return this->Nested->Key(text, size, ascii);
    }
    if (this->Frames.back().Kind == Frame::Record)
    {
      this->PendingKey = this->entry(*this->Frames.back().Keys, text, size, ascii);
    }
    return true;
  }
  bool StartObject() override
  {
    if (this->Nested)
    {
      return this->Nested->StartObject();
    }
    if (this->Frames.empty() || this->Frames.back().Kind == Frame::Records)
    {
      this->Frames.push_back(Frame{ Frame::Record, &this->Root });
    }
    else if (this->Frames.back().Kind == Frame::Record)
    {
      // A member's object: its members are flattened into the record.
      KeyEntry* entry = this->PendingKey;
      if (!entry->Children)
      {
        entry->Children.reset(new Level(entry->Full));
      }
      this->Frames.push_back(Frame{ Frame::Record, entry->Children.get() });
    }
    else
    {
      this->Frames.push_back(Frame{ Frame::Skipped, nullptr });
    }
    return true;
  }
  bool EndObject() override
  {
    if (this->Nested)
    {
      return this->Nested->EndObject() && this->nestedEnded();
    }
    const Frame closed = this->Frames.back();
    this->Frames.pop_back();
    if (closed.Kind == Frame::Record && (this->Frames.empty() || this->Frames.back().Kind == Frame::Records))
    {
      this->finishRecord();
    }
    return true;
  }
  bool StartArray() override
  {
    if (this->Nested)
    {
      return this->Nested->StartArray();
    }
    if (this->Frames.empty())
    {
      this->Frames.push_back(Frame{ Frame::Records, nullptr });
      return true;
    }
    if (this->Frames.back().Kind == Frame::Record)
    {
      // A member's list: kept as a list of values.
      this->Nested.reset(new tarnel::JsonVariantBuilder);
      this->NestedKey = this->PendingKey;
      return this->Nested->StartArray();
    }
    if (this->Frames.back().Kind == Frame::Records)
    {
      // An element that is no object: an empty record.
      this->Records.append(QVariantMap());
    }
    this->Frames.push_back(Frame{ Frame::Skipped, nullptr });
    return true;
  }
  bool EndArray() override
  {
    if (this->Nested)
    {
      return this->Nested->EndArray() && this->nestedEnded();
    }
    this->Frames.pop_back();
    return true;
  }
  std::string Problem() const override { return NeitherArrayNorObject; }

  /// Reads another element with this reader's keys.
  void restartElement() { this->Frames.assign(1, Frame{ Frame::Records, nullptr }); }

private:
  struct Level;
  /// What a key of one level of a record's objects becomes.
  struct KeyEntry
  {
    std::string Text;
    /// The flattened key, and the record's key.
    QString Full;
    QString Final;
    bool Dropped = false;
    /// The level of an object value of this key.
    std::unique_ptr<Level> Children;
  };
  /// The keys met at one level of the records' objects. The records of a
  /// catalogue have the same keys in the same order: the next key is looked
  /// for after the last one found, and each key's texts are made once.
  struct Level
  {
    explicit Level(const QString& prefix)
      : Prefix(prefix)
    {
    }
    QString Prefix;
    std::deque<KeyEntry> Keys;
    std::size_t Next = 0;
  };
  /// An array or object being read.
  struct Frame
  {
    enum Type
    {
      /// The answer's array of records.
      Records,
      /// The record, or an object inside it (its keys' level).
      Record,
      /// Inside an element that is no record.
      Skipped
    };
    Type Kind;
    Level* Keys;
  };
  /// A value of the record being read, under its key.
  struct Member
  {
    const KeyEntry* Entry;
    QVariant Value;
  };

  const qDorvelAPI::RecordKeys& Keys;
  Level Root{ QString() };
  std::vector<Frame> Frames;
  /// Keys of levels that met too many different keys, for this record.
  std::deque<KeyEntry> Spare;
  KeyEntry* PendingKey = nullptr;
  std::vector<Member> Members;
  /// A member's list being read, and its key.
  std::unique_ptr<tarnel::JsonVariantBuilder> Nested;
  KeyEntry* NestedKey = nullptr;

  KeyEntry* entry(Level& level, const char* text, std::size_t size, bool ascii)
  {
    const std::size_t count = level.Keys.size();
    for (std::size_t tried = 0; tried < count; ++tried)
    {
      const std::size_t index = (level.Next + tried) % count;
      KeyEntry& known = level.Keys[index];
      if (known.Text.size() == size && std::memcmp(known.Text.data(), text, size) == 0)
      {
        level.Next = index + 1;
        return &known;
      }
    }
    // Records of ever new keys do not make the search long.
    const bool kept = count < 256;
    std::deque<KeyEntry>& keys = kept ? level.Keys : this->Spare;
    keys.emplace_back();
    KeyEntry& made = keys.back();
    made.Text.assign(text, size);
    const QString name = tarnel::JsonText(text, size, ascii);
    made.Full = level.Prefix.isEmpty() ? name : level.Prefix + QLatin1Char('.') + name;
    made.Dropped = this->Keys.Dropped.contains(made.Full);
    made.Final = this->Keys.Renamed.value(made.Full, made.Full);
    if (kept)
    {
      level.Next = level.Keys.size();
    }
    return &made;
  }

  bool value(QVariant&& value)
  {
    if (this->Frames.empty())
    {
      // A bare value as the answer.
      return false;
    }
    switch (this->Frames.back().Kind)
    {
      case Frame::Records: this->Records.append(QVariantMap()); break;
      case Frame::Record: this->Members.push_back(Member{ this->PendingKey, std::move(value) }); break;
      case Frame::Skipped: break;
    }
    return true;
  }

  bool nestedEnded()
  {
    if (this->Nested->complete())
    {
      this->Members.push_back(Member{ this->NestedKey, std::move(this->Nested->Root) });
      this->Nested.reset();
    }
    return true;
  }

  void finishRecord()
  {
    // In key order; of equal keys the last one stays.
    std::stable_sort(this->Members.begin(), this->Members.end(),
      [](const Member& a, const Member& b) { return a.Entry->Full < b.Entry->Full; });
    QVariantMap record;
    for (std::size_t index = 0; index < this->Members.size(); ++index)
    {
      const Member& member = this->Members[index];
      if (member.Entry->Dropped ||
          (index + 1 < this->Members.size() && this->Members[index + 1].Entry->Full == member.Entry->Full))
      {
        continue;
      }
      record.insert(member.Entry->Final, member.Value);
    }
    this->Records.append(record);
    this->Members.clear();
    this->Spare.clear();
  }
};
} // namespace

namespace
{
/// The records of a long answer, read on several threads, each reading a
/// contiguous part of the array's elements; false when any element does
/// not read (the caller then reads the whole answer, which says where).
bool readRecordsShared(const QByteArray& response, const qDorvelAPI::RecordKeys& keys, QList<QVariantMap>& records)
{
  constexpr int LeastPerThread = 256;
  tarnel::JsonLimits limits = answerLimits();
  std::vector<std::pair<std::size_t, std::size_t>> elements;
  if (response.size() < 256 * 1024 ||
      !tarnel::JsonArrayElements(response.constData(), static_cast<std::size_t>(response.size()), elements, limits))
  {
    return false;
  }
  const int count = static_cast<int>(elements.size());
  const int threads = qBound(1, qMin(QThread::idealThreadCount(), 4), count / LeastPerThread);
  if (threads < 2)
  {
    return false;
  }
  limits.MaximumDepth -= 1;
  std::vector<QList<QVariantMap>> parts(threads);
  std::atomic<bool> failed(false);
  const auto readPart = [&](int part) {
    RecordsReader reader(keys, true);
    std::string problem;
    for (int index = count * part / threads; index < count * (part + 1) / threads && !failed; ++index)
    {
      reader.restartElement();
      const std::pair<std::size_t, std::size_t>& element = elements[static_cast<std::size_t>(index)];
      if (!tarnel::ReadJson(response.constData() + element.first, element.second - element.first, reader, problem,
            limits))
      {
        failed = true;
        return;
      }
    }
    parts[static_cast<std::size_t>(part)] = reader.Records;
  };
  std::vector<std::thread> helpers;
  for (int part = 1; part < threads; ++part)
  {
    helpers.emplace_back(readPart, part);
  }
  readPart(0);
  for (std::thread& helper : helpers)
  {
    helper.join();
  }
  if (failed)
  {
    return false;
  }
  records.reserve(count);
  for (const QList<QVariantMap>& part : parts)
  {
    records += part;
  }
  return true;
}
} // namespace

bool qDorvelAPI::parseDorvelAPIv1Records(const QByteArray& response, const RecordKeys& keys,
  QList<QVariantMap>& records, QString& error)
{
  records.clear();
  error.clear();
  if (readRecordsShared(response, keys, records))
  {
    return true;
  }
  RecordsReader reader(keys);
  std::string problem;
  if (!tarnel::ReadJson(response.constData(), static_cast<std::size_t>(response.size()), reader, problem,
        answerLimits()))
  {
    error = problem == NeitherArrayNorObject ? QString(NeitherArrayNorObject)
                                             : QString("Invalid answer: %1").arg(QString::fromStdString(problem));
    return false;
  }
  records = reader.Records;
  return true;
}

bool qDorvelAPI::parseDorvelAPIv1Response(qRestResult* result, const QByteArray& response)
{
  if (!result)
  {
    return false;
  }
  QVariant document;
  QString error;
  QList<QVariantMap> records;
  if (!tarnel::ReadJson(response, document, error, answerLimits()))
  {
    result->setError(QString("Invalid answer: %1").arg(error));
    result->setResults(records);
    return false;
  }
  if (document.type() == QVariant::List)
  {
    const QVariantList elements = document.toList();
    records.reserve(elements.size());
    for (const QVariant& element : elements)
    {
      records << element.toMap();
    }
  }
  else if (document.type() == QVariant::Map)
  {
    records << document.toMap();
  }
  else
  {
    result->setError(NeitherArrayNorObject);
    result->setResults(records);
    return false;
  }
  result->setResults(records);
  return true;
}
