/*
 * Checks JSON text and turns it into a stream of handler calls, in one forward pass that keeps its
 * nesting on a heap-allocated stack, not in nested calls. ReadJson sets up a Reader, whose run
 * loop dispatches on the next character to the string, number, word and bracket steps; each step
 * moves the shared position forward and tells the handler at once. A step that returns false ends
 * the read, leaving a problem and its place, from which ReadJson writes the message. The handler
 * may therefore have seen the start of a text that is refused later. JsonArrayElements is a
 * separate, lighter scan that only finds where the elements of a top-level array lie.
 */
#include "tarnelJsonReader.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <locale.h>
#include <new>
#include <vector>

namespace tarnel
{
// Defined out of line so that the class's virtual table has a home in this library.
JsonHandler::~JsonHandler() = default;

std::string JsonHandler::Problem() const
{
  // The default for handlers that give no reason of their own; it becomes the whole error text of
  // ReadJson.
  return "stopped";
}

namespace
{
/// The "C" locale, for reading numbers whatever the process's locale is.
locale_t numberLocale()
{
  // Made once, on first use, and kept for the life of the process, since every later real number
  // needs it. The initialization of a local static is thread-safe, so several threads may read at
  // once.
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return locale;
}

/// The length of the UTF-8 sequence at \a at (before \a end) when it is a
/// well-formed one of two to four bytes (no overlong forms, no surrogates,
/// nothing above U+10FFFF); 0 otherwise.
int utf8SequenceLength(const unsigned char* at, const unsigned char* end)
{
  const unsigned char lead = at[0];
  // Tests the bound before it reads the byte, so a sequence cut off by the end of the text is
  // refused without reading past it.
  const auto continuation = [at, end](int index, unsigned char low, unsigned char high) {
    return at + index < end && at[index] >= low && at[index] <= high;
  };
  // A two-byte lead starts at 0xC2 because 0xC0 and 0xC1 could only encode values below 0x80,
  // which belong in one byte.
  if (lead >= 0xC2 && lead <= 0xDF)
  {
    return continuation(1, 0x80, 0xBF) ? 2 : 0;
  }
  if (lead >= 0xE0 && lead <= 0xEF)
  {
    // Only the second byte has a narrower range. After 0xE0 it starts at 0xA0, as anything less
    // would encode a value below 0x800; after 0xED it stops at 0x9F, as 0xA0 would begin the
    // surrogates at U+D800.
    const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
    return continuation(1, low, high) && continuation(2, 0x80, 0xBF) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4)
  {
    // The same narrowing for four bytes: 0xF0 needs at least 0x90 to reach U+10000, and 0xF4
    // allows at most 0x8F, which ends at U+10FFFF.
    const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
    return continuation(1, low, high) && continuation(2, 0x80, 0xBF) && continuation(3, 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

// Writes one code point as UTF-8, six bits to each continuation byte. U+20AC, for example, gives
// 0xE2 0x82 0xAC. Nothing is checked here: the caller has already refused lone surrogates, and a
// joined pair cannot exceed U+10FFFF.
void appendUtf8(std::string& out, unsigned long code)
{
  if (code < 0x80)
  {
    out += static_cast<char>(code);
  }
  else if (code < 0x800)
  {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  else if (code < 0x10000)
  {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  else
  {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// One read of one text. The text is borrowed and need not end in a zero byte, so each step
// compares At with End before it reads. An object serves for a single run, since At and Open are
// not reset.
class Reader
{
public:
  Reader(const char* text, std::size_t size, JsonHandler& handler, const JsonLimits& limits)
    : Begin(text)
    , At(text)
    , End(text + size)
    , Handler(handler)
    , Limits(limits)
  {
  }

  bool run();

  /// What went wrong, and where.
  std::string Problem;
  const char* ProblemAt = nullptr;
  // Tells a stop by the handler from a fault in the text: ReadJson passes the handler's problem on
  // as it is, but adds the place to a fault.
  bool HandlerStopped = false;
  const char* const Begin;

private:
  const char* At;
  const char* const End;
  JsonHandler& Handler;
  const JsonLimits Limits;
  /// The texts of strings with escapes, decoded.
  std::string Scratch;
  /// The open arrays ('[') and objects ('{'), innermost last.
  std::vector<char> Open;

  // Returns false so that a step can record its problem and leave in one statement.
  bool fail(const char* at, const std::string& problem)
  {
    this->Problem = problem;
    this->ProblemAt = at;
    return false;
  }
  // Called only after a handler call returned false, on the right of an || there; its own false
  // then becomes the result of the step.
  bool stopped()
  {
    this->HandlerStopped = true;
    this->Problem = this->Handler.Problem();
    this->ProblemAt = this->At;
    return false;
  }
  void skipSpace()
  {
    while (this->At != this->End && (*this->At == ' ' || *this->At == '\n' || *this->At == '\r' || *this->At == '\t'))
    {
      ++this->At;
    }
  }
  bool open(char kind)
  {
    // Checked before the push, so with a limit of 256 the 256th open container is accepted and the
    // 257th refused.
    if (static_cast<int>(this->Open.size()) >= this->Limits.MaximumDepth)
    {
      return this->fail(this->At, "values nested more than " + std::to_string(this->Limits.MaximumDepth) + " deep");
    }
    this->Open.push_back(kind);
    ++this->At;
    return kind == '{' ? this->Handler.StartObject() || this->stopped() : this->Handler.StartArray() || this->stopped();
  }
  bool close()
  {
    // Needs an open container: back() on an empty stack is undefined. The run loop calls this only
    // just after open() or with a container at hand.
    const char kind = this->Open.back();
    this->Open.pop_back();
    ++this->At;
    return kind == '{' ? this->Handler.EndObject() || this->stopped() : this->Handler.EndArray() || this->stopped();
  }
  /// A key at its opening quote, and the colon after it.
  bool key()
  {
    if (this->At == this->End || *this->At != '"')
    {
      return this->fail(this->At, "a key in double quotes expected");
    }
    // The handler gets the key before the colon is checked, so it may see a key whose member then
    // turns out to be malformed.
    if (!this->string(true))
    {
      return false;
    }
    this->skipSpace();
    if (this->At == this->End || *this->At != ':')
    {
      return this->fail(this->At, "':' expected after the key");
    }
    ++this->At;
    return true;
  }
  bool string(bool isKey);
  bool number();
  bool word(const char* text, std::size_t size)
  {
    // The length is compared first, so memcmp stays inside the text. What follows the word is left
    // to the run loop: in "[truex]" the word is taken and the x is then refused for want of a
    // comma or bracket.
    if (static_cast<std::size_t>(this->End - this->At) < size || std::memcmp(this->At, text, size) != 0)
    {
      return this->fail(this->At, "a value expected");
    }
    this->At += size;
    return true;
  }
  bool scalar();
};

// Reads a key or a string value from its opening quote. Without escapes the handler gets a pointer
// straight into the text; with escapes the decoded text is put together in Scratch, which the next
// such string overwrites.
bool Reader::string(bool isKey)
{
  // Kept for the message: an unclosed string is reported at its opening quote, not at the end of
  // the text.
  const char* const quote = this->At;
  const unsigned char* at = reinterpret_cast<const unsigned char*>(this->At + 1);
  const unsigned char* const end = reinterpret_cast<const unsigned char*>(this->End);
  // Start of the stretch not yet copied to Scratch; it moves on only after an escape, so plain
  // stretches are copied whole.
  const unsigned char* run = at;
  bool ascii = true;
  bool escaped = false;
  while (true)
  {
    // The plain characters first: most strings are nothing else.
    while (at != end && *at >= 0x20 && *at < 0x80 && *at != '"' && *at != '\\')
    {
      ++at;
    }
    if (at == end)
    {
      return this->fail(quote, "a string that is not closed");
    }
    const unsigned char c = *at;
    if (c == '"')
    {
      break;
    }
    if (c < 0x20)
    {
      return this->fail(reinterpret_cast<const char*>(at), "a control character in a string");
    }
    if (c >= 0x80)
    {
      const int length = utf8SequenceLength(at, end);
      if (length == 0)
      {
        return this->fail(reinterpret_cast<const char*>(at), "a string that is not valid UTF-8");
      }
      ascii = false;
      at += length;
      continue;
    }
    // An escape: the text is built in the scratch buffer from here on.
    if (!escaped)
    {
      this->Scratch.clear();
      escaped = true;
    }
    // Copies what stands before the backslash. This must come before at moves on, or the backslash
    // would be copied too.
    this->Scratch.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(at - run));
    const unsigned char* const escape = at;
    if (++at == end)
    {
      return this->fail(quote, "a string that is not closed");
    }
    switch (*at++)
    {
      case '"': this->Scratch += '"'; break;
      case '\\': this->Scratch += '\\'; break;
      case '/': this->Scratch += '/'; break;
      case 'b': this->Scratch += '\b'; break;
      case 'f': this->Scratch += '\f'; break;
      case 'n': this->Scratch += '\n'; break;
      case 'r': this->Scratch += '\r'; break;
      case 't': this->Scratch += '\t'; break;
      case 'u':
      {
        const auto hex4 = [&at, end](unsigned long& value) {
          // Checked once for all four digits, so the loop below can read without a bound.
          if (end - at < 4)
          {
            return false;
          }
          value = 0;
          for (int index = 0; index < 4; ++index, ++at)
          {
            const unsigned char digit = *at;
            const int part = digit >= '0' && digit <= '9'   ? digit - '0'
                             : digit >= 'a' && digit <= 'f' ? digit - 'a' + 10
                             : digit >= 'A' && digit <= 'F' ? digit - 'A' + 10
                                                            : -1;
            if (part < 0)
            {
              return false;
            }
            value = value * 16 + static_cast<unsigned long>(part);
          }
          return true;
        };
        unsigned long code = 0;
        if (!hex4(code))
        {
          return this->fail(reinterpret_cast<const char*>(escape), "a \\u escape without four hexadecimal digits");
        }
        // A low half may only come second; one that is met here has no high half before it.
        if (code >= 0xDC00 && code <= 0xDFFF)
        {
          return this->fail(reinterpret_cast<const char*>(escape), "an escaped surrogate without its pair");
        }
        if (code >= 0xD800 && code <= 0xDBFF)
        {
          unsigned long low = 0;
          // The order matters: the two characters are compared only when both exist, and the comma
          // expression steps over them before hex4 reads the low half.
          if (end - at < 2 || at[0] != '\\' || at[1] != 'u' || (at += 2, !hex4(low)) || low < 0xDC00 || low > 0xDFFF)
          {
            return this->fail(reinterpret_cast<const char*>(escape), "an escaped surrogate without its pair");
          }
          code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        ascii = ascii && code < 0x80;
        appendUtf8(this->Scratch, code);
        break;
      }
      default: return this->fail(reinterpret_cast<const char*>(escape), "an unknown escape in a string");
    }
    run = at;
  }
  const char* text = reinterpret_cast<const char*>(run);
  std::size_t size = static_cast<std::size_t>(at - run);
  if (escaped)
  {
    // Adds the stretch after the last escape; it may be empty.
    this->Scratch.append(text, size);
    text = this->Scratch.data();
    size = this->Scratch.size();
  }
  else
  {
    text = this->At + 1;
    size = static_cast<std::size_t>(reinterpret_cast<const char*>(at) - text);
  }
  // Moves past the closing quote before the handler is told, so that key() can go on to the colon.
  this->At = reinterpret_cast<const char*>(at + 1);
  const bool accepted = isKey ? this->Handler.Key(text, size, ascii) : this->Handler.String(text, size, ascii);
  return accepted || this->stopped();
}

// Checks the number against the JSON grammar first and converts it only then, because strtod_l
// alone would also take forms such as "inf" or hexadecimal. It is the default of scalar(), so any
// character that starts no value ends up here and gives "a value expected".
bool Reader::number()
{
  const char* const start = this->At;
  const char* at = start;
  const bool negative = at != this->End && *at == '-';
  if (negative)
  {
    ++at;
  }
  const auto digits = [&at, this]() {
    const char* first = at;
    while (at != this->End && *at >= '0' && *at <= '9')
    {
      ++at;
    }
    return at != first;
  };
  const char* const integerStart = at;
  // A leading zero stands alone. In "01" the number ends after the 0, and the run loop then
  // refuses the 1.
  if (at != this->End && *at == '0')
  {
    ++at;
  }
  else if (!digits())
  {
    return this->fail(start, "a value expected");
  }
  const char* const integerEnd = at;
  bool whole = true;
  if (at != this->End && *at == '.')
  {
    ++at;
    whole = false;
    if (!digits())
    {
      return this->fail(start, "a number with no digit after its decimal point");
    }
  }
  if (at != this->End && (*at == 'e' || *at == 'E'))
  {
    ++at;
    whole = false;
    if (at != this->End && (*at == '+' || *at == '-'))
    {
      ++at;
    }
    if (!digits())
    {
      return this->fail(start, "a number with no digit in its exponent");
    }
  }
  this->At = at;
  JsonNumber number;
  number.Text = start;
  number.Size = static_cast<std::size_t>(at - start);
  // A fraction or an exponent makes the number Real even when its value is whole, so 1.0 and 1e2
  // do not come as integers.
  if (whole)
  {
    // Exact in 64 bits when it fits.
    unsigned long long value = 0;
    bool fits = true;
    for (const char* digit = integerStart; digit != integerEnd && fits; ++digit)
    {
      const unsigned long long part = static_cast<unsigned long long>(*digit - '0');
      // Tests for overflow before the multiplication. The largest value, 18446744073709551615,
      // passes at its last digit, since 1844674407370955161 <= (max - 5) / 10; with a final 6 the
      // quotient is one less and the test fails. The wrapped value is then not used and the number
      // is read as Real.
      fits = value <= (~0ULL - part) / 10;
      value = value * 10 + part;
    }
    constexpr unsigned long long signedLimit = 1ULL << 63;
    if (fits && negative && value <= signedLimit)
    {
      number.Type = JsonNumber::Integer;
      // The magnitude 2^63 has no positive long long, so negating it would overflow; the smallest
      // value is therefore written out. Negative numbers beyond it go on to be read as Real.
      number.IntegerValue =
        value == signedLimit ? static_cast<long long>(-9223372036854775807LL - 1) : -static_cast<long long>(value);
      return this->Handler.Number(number) || this->stopped();
    }
    if (fits && !negative)
    {
      // Below 2^63 both integer fields hold the value. From 2^63 on only UnsignedValue does, and
      // IntegerValue is 0.
      number.Type = value < signedLimit ? JsonNumber::Integer : JsonNumber::UnsignedInteger;
      number.IntegerValue = value < signedLimit ? static_cast<long long>(value) : 0;
      number.UnsignedValue = value;
      return this->Handler.Number(number) || this->stopped();
    }
  }
  // strtod_l needs a zero at the end, which the text does not promise, so the number is copied. Up
  // to 63 characters fit here with their zero; longer ones take a string.
  char small[64];
  std::string large;
  const char* copy = small;
  if (number.Size < sizeof(small))
  {
    std::memcpy(small, start, number.Size);
    small[number.Size] = 0;
  }
  else
  {
    large.assign(start, number.Size);
    copy = large.c_str();
  }
  number.Type = JsonNumber::Real;
  number.RealValue = strtod_l(copy, nullptr, numberLocale());
  // A number too large for a double, such as 1e999, comes back as infinity and is refused; one too
  // small to represent is not.
  if (std::isinf(number.RealValue))
  {
    return this->fail(start, "the number " + std::string(start, number.Size) + " is out of range");
  }
  return this->Handler.Number(number) || this->stopped();
}

// The caller has skipped white space and made sure that a character is there.
bool Reader::scalar()
{
  switch (*this->At)
  {
    case '"': return this->string(false);
    case 't': return this->word("true", 4) && (this->Handler.Boolean(true) || this->stopped());
    case 'f': return this->word("false", 5) && (this->Handler.Boolean(false) || this->stopped());
    case 'n': return this->word("null", 4) && (this->Handler.Null() || this->stopped());
    default: return this->number();
  }
}

// A loop with two states in place of a recursive descent: expectValue says whether a value must
// come next or a comma, a closing bracket or the end. Together with the innermost entry of Open
// this is the whole state of the parse.
bool Reader::run()
{
  if (static_cast<std::size_t>(this->End - this->Begin) > this->Limits.MaximumSize)
  {
    return this->fail(this->Begin, "larger than " + std::to_string(this->Limits.MaximumSize) + " bytes");
  }
  if (this->End - this->At >= 3 && std::memcmp(this->At, "\xEF\xBB\xBF", 3) == 0)
  {
    this->At += 3;
  }
  bool expectValue = true;
  while (true)
  {
    this->skipSpace();
    if (this->At == this->End)
    {
      // The text may end only after a complete value with nothing left open.
      if (!expectValue && this->Open.empty())
      {
        return true;
      }
      return this->fail(this->At, this->At == this->Begin ? "no value" : "unexpected end");
    }
    const char c = *this->At;
    if (expectValue)
    {
      if (c == '{' || c == '[')
      {
        if (!this->open(c))
        {
          return false;
        }
        // An empty container is closed here and nowhere else while a value is expected. After a
        // comma a closing bracket therefore reaches scalar() and fails, which is how "[1,]" is
        // refused. If the container is not empty, expectValue stays true, and an object's first
        // key is read at once.
        this->skipSpace();
        if (this->At != this->End && *this->At == (c == '{' ? '}' : ']'))
        {
          if (!this->close())
          {
            return false;
          }
          expectValue = false;
        }
        else if (c == '{' && !this->key())
        {
          return false;
        }
        continue;
      }
      if (!this->scalar())
      {
        return false;
      }
      expectValue = false;
      continue;
    }
    if (this->Open.empty())
    {
      return this->fail(this->At, "text after the end of the document");
    }
    const char container = this->Open.back();
    if (c == ',')
    {
      ++this->At;
      expectValue = true;
      // In an object the key and colon are consumed together with the comma, so the loop only ever
      // sees the value of a member.
      if (container == '{')
      {
        this->skipSpace();
        if (!this->key())
        {
          return false;
        }
      }
      continue;
    }
    if ((container == '[' && c == ']') || (container == '{' && c == '}'))
    {
      // expectValue is still false here, which is right for the outer container: the one just
      // closed was a complete value in it.
      if (!this->close())
      {
        return false;
      }
      continue;
    }
    return this->fail(this->At, container == '[' ? "',' or ']' expected" : "',' or '}' expected");
  }
}
} // namespace

bool ReadJson(const char* text, std::size_t size, JsonHandler& handler, std::string& error, const JsonLimits& limits)
{
  error.clear();
  if (!text)
  {
    // A null text is read as an empty one and fails with "no value".
    text = "";
    size = 0;
  }
  Reader reader(text, size, handler, limits);
  // Handler calls run inside this block, so what they throw becomes an error text. bad_alloc is
  // caught first because it is itself a std::exception.
  try
  {
    if (reader.run())
    {
      return true;
    }
  }
  catch (const std::bad_alloc&)
  {
    error = "not enough memory to read the JSON document";
    return false;
  }
  catch (const std::exception& exception)
  {
    error = std::string("not a JSON document: ") + exception.what();
    return false;
  }
  catch (...)
  {
    error = "not a JSON document: its reading failed";
    return false;
  }
  if (reader.HandlerStopped)
  {
    error = reader.Problem;
    return false;
  }
  // Lines and columns are counted only for the message.
  const char* at = reader.ProblemAt ? reader.ProblemAt : reader.Begin;
  std::size_t line = 1;
  const char* lineStart = reader.Begin;
  for (const char* c = reader.Begin; c < at; ++c)
  {
    if (*c == '\n')
    {
      ++line;
      lineStart = c + 1;
    }
  }
  error = "not a JSON document: " + reader.Problem + " (line " + std::to_string(line) + ", column " +
          std::to_string(static_cast<std::size_t>(at - lineStart) + 1) + ")";
  return false;
}

// Splits an array without checking its elements. For [1, "a,b" ] it gives the pairs 1, 2 and 4, 9:
// the comma in the string does not separate, and white space around an element is left out.
bool JsonArrayElements(const char* text, std::size_t size, std::vector<std::pair<std::size_t, std::size_t>>& elements,
  const JsonLimits& limits)
{
  elements.clear();
  if (!text || size > limits.MaximumSize)
  {
    return false;
  }
  const char* const begin = text;
  const char* const end = text + size;
  const char* at = begin;
  if (end - at >= 3 && std::memcmp(at, "\xEF\xBB\xBF", 3) == 0)
  {
    at += 3;
  }
  const auto skipSpace = [&at, end]() {
    while (at != end && (*at == ' ' || *at == '\n' || *at == '\r' || *at == '\t'))
    {
      ++at;
    }
  };
  // Drops the elements already found, so a caller does not get part of a list along with false.
  const auto fail = [&elements]() {
    elements.clear();
    return false;
  };
  skipSpace();
  if (at == end || *at != '[')
  {
    return false;
  }
  ++at;
  skipSpace();
  if (at != end && *at == ']')
  {
    ++at;
    skipSpace();
    return at == end;
  }
  while (true)
  {
    skipSpace();
    const char* const start = at;
    int depth = 0;
    // An element ends at the comma or bracket that closes it at depth 0.
    for (; at != end; ++at)
    {
      const char c = *at;
      if (c == '"')
      {
        for (++at; at != end && *at != '"'; ++at)
        {
          // Steps over the character after a backslash, so an escaped quote does not end the
          // string.
          if (*at == '\\' && ++at == end)
          {
            return fail();
          }
        }
        if (at == end)
        {
          return fail();
        }
      }
      else if (c == '{' || c == '[')
      {
        // The outer array is one level itself, hence >= after counting: with a limit of 256 an
        // element may nest 255 deep.
        if (++depth >= limits.MaximumDepth)
        {
          return fail();
        }
      }
      else if (c == '}' || c == ']')
      {
        // At depth 0 the bracket belongs to the outer array. Both kinds are counted alike, so a
        // mismatch inside an element such as [1} goes unnoticed here.
        if (depth == 0)
        {
          break;
        }
        --depth;
      }
      else if (c == ',' && depth == 0)
      {
        break;
      }
    }
    if (at == end || depth != 0)
    {
      return fail();
    }
    const char* last = at;
    while (last != start && (last[-1] == ' ' || last[-1] == '\n' || last[-1] == '\r' || last[-1] == '\t'))
    {
      --last;
    }
    // Nothing between two separators, as in "[1,,2]" or "[1,]".
    if (last == start)
    {
      return fail();
    }
    elements.emplace_back(static_cast<std::size_t>(start - begin), static_cast<std::size_t>(last - begin));
    if (*at == ']')
    {
      ++at;
      break;
    }
    // The scan stops at a comma or a closing bracket of either kind, so what is refused here is a
    // '}' where the array should end.
    if (*at != ',')
    {
      return fail();
    }
    ++at;
  }
  skipSpace();
  // Only white space may follow the array; otherwise the whole list is dropped.
  return at == end || fail();
}
} // namespace tarnel
