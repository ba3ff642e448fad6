#ifndef tarnelJsonReader_h
#define tarnelJsonReader_h

#include "TarnelJsonReaderExport.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

/// Reading JSON text that may be damaged or hostile: files of the scene's
/// readers, answers of servers. One reader for all of them, with bounds on
/// the size of the text and the depth of its nesting, which reads in one
/// pass without recursion and never throws.
///
/// The text must be a JSON document as RFC 8259 has it: one value (after an
/// optional UTF-8 byte order mark), UTF-8 throughout, no comments, no
/// trailing commas, no raw control characters in strings, escapes of
/// unpaired surrogates refused, numbers that a double holds. What the reader
/// finds is told to a JsonHandler in document order; tarnelJsonValue.h
/// builds jsoncpp values from it, tarnelJsonVariant.h Qt variants.
namespace tarnel
{
/// Deepest nesting of arrays and objects accepted by default; far more
/// than any file or answer of the application holds.
constexpr int JsonMaximumDepth = 256;
/// Largest text accepted by default, in bytes.
constexpr std::size_t JsonMaximumSize = std::size_t(1) << 30;

/// Bounds of one read.
struct JsonLimits
{
  std::size_t MaximumSize = JsonMaximumSize;
  int MaximumDepth = JsonMaximumDepth;
};

/// A number of the document. Whole numbers that a 64-bit integer holds
/// come as Integer (or UnsignedInteger above the signed range); all others
/// as Real, with the double nearest to the text.
struct JsonNumber
{
  enum Kind
  {
    Integer,
    UnsignedInteger,
    Real
  };
  Kind Type = Integer;
  long long IntegerValue = 0;
  unsigned long long UnsignedValue = 0;
  double RealValue = 0;
  /// The number as written.
  const char* Text = nullptr;
  std::size_t Size = 0;
};

/// What the document holds, in document order. Texts are UTF-8 (escapes
/// resolved; they may hold zero bytes), valid for the call only; \a ascii
/// says that every byte is below 128. A handler that returns false stops
/// the read, which then fails with the handler's Problem() as its error.
class TARNELJSONREADER_EXPORT JsonHandler
{
public:
  virtual ~JsonHandler();
  virtual bool Null() = 0;
  virtual bool Boolean(bool value) = 0;
  virtual bool Number(const JsonNumber& number) = 0;
  virtual bool String(const char* text, std::size_t size, bool ascii) = 0;
  virtual bool StartObject() = 0;
  /// The key of the next member of the object being read.
  virtual bool Key(const char* text, std::size_t size, bool ascii) = 0;
  virtual bool EndObject() = 0;
  virtual bool StartArray() = 0;
  virtual bool EndArray() = 0;
  /// Why the handler stopped the read.
  virtual std::string Problem() const;
};

/// Reads the JSON text from \a text (\a size bytes) and tells \a handler
/// what it holds. False when the text is no JSON document or passes the
/// limits (\a error: a message for users that begins "not a JSON document"
/// and says where), when an allocation failed ("not enough memory ..."),
/// or when the handler stopped the read (its problem). An exception of the
/// handler does not leave this call.
TARNELJSONREADER_EXPORT bool ReadJson(const char* text, std::size_t size, JsonHandler& handler, std::string& error,
  const JsonLimits& limits = JsonLimits());

/// Where each element of the array that \a text is begins and ends (byte
/// offsets, the end past the element), found in a quick pass that reads
/// strings only to their closing quote and counts brackets: for callers that
/// read the elements of a long array apart (on several threads), each with
/// ReadJson and a depth one less than \a limits allow. False when the text
/// is no array, is not well formed between its elements, or passes
/// \a limits; the elements' own soundness is for ReadJson to tell.
TARNELJSONREADER_EXPORT bool JsonArrayElements(const char* text, std::size_t size,
  std::vector<std::pair<std::size_t, std::size_t>>& elements, const JsonLimits& limits = JsonLimits());
} // namespace tarnel

#endif
