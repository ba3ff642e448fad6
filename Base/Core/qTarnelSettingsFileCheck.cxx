#include "qTarnelSettingsFileCheck.h"

#include <QFile>
#include <QList>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace
{
/// Walks the stored value of a settings file as the settings reader would
/// read it, with every count checked against the bytes that are left. The
/// walk stops (and accepts) at a kind of value it does not know: what comes
/// after cannot be found, and the reader allocates nothing by trust for the
/// kinds of values it reads without counts.
class ValueWalker
{
public:
  ValueWalker(const QByteArray& data, bool withNullFlag)
    : Data(data)
    , WithNullFlag(withNullFlag)
  {
  }

  /// Empty, or why the value must not be read.
  QString walk()
  {
    this->value(0);
    return this->Problem;
  }

private:
  enum Step
  {
    Go,  // the value was passed, the walk goes on
    Stop // the walk ends here (an unknown kind, the end of the data, or a problem)
  };

  qint64 left() const { return this->Data.size() - this->Position; }

  bool count(quint32& n)
  {
    if (left() < 4)
    {
      return false;
    }
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(this->Data.constData()) + this->Position;
    n = (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) | quint32(bytes[3]);
    this->Position += 4;
    return true;
  }

  Step skip(qint64 bytes)
  {
    if (bytes > left())
    {
      // The reader finds the end of the data and stops with an invalid value.
      this->Position = this->Data.size();
      return Stop;
    }
    this->Position += bytes;
    return Go;
  }

  Step refuse(const QString& problem)
  {
    this->Problem = problem;
    return Stop;
  }

  /// A count of \a n items of at least \a smallest bytes each.
  Step items(quint32 n, qint64 smallest, const char* what)
  {
    if (qint64(n) * smallest > left())
    {
      return refuse(
        QString("a stored %1 announces %2 items that its %3 bytes cannot hold").arg(what).arg(n).arg(left()));
    }
    return Go;
  }

  /// A string or byte array: a length (all ones for a null one), the bytes.
  Step bytes()
  {
    quint32 length = 0;
    if (!count(length))
    {
      return Stop;
    }
    return length == 0xffffffffu ? Go : skip(length);
  }

  Step value(int depth)
  {
    if (depth > qTarnelSettingsFileCheck::MaximumNesting)
    {
      return refuse(
        QString("a stored value nests deeper than %1 levels").arg(qTarnelSettingsFileCheck::MaximumNesting));
    }
    quint32 type = 0;
    if (!count(type))
    {
      return Stop;
    }
    if (!this->WithNullFlag)
    {
      // The kinds as the older stream version numbers them.
      if (type == 127)
      {
        type = 1024;
      }
      else if (type >= 128 && type != 1024)
      {
        type -= 97;
      }
      else if (type > 75 && type <= 86)
      {
        type -= 1;
      }
    }
    else if (skip(1) == Stop)
    {
      return Stop;
    }
    switch (type)
    {
      case 0: // invalid
        return Go;
      case 1:  // bool
      case 34: // char
      case 37: // unsigned char
      case 40: // signed char
        return skip(1);
      case 7:  // character
      case 33: // short
      case 36: // unsigned short
        return skip(2);
      case 2:  // int
      case 3:  // unsigned int
      case 14: // date (older version)
      case 15: // time
        return skip(type == 14 && this->WithNullFlag ? 8 : 4);
      case 4: // long long
      case 5: // unsigned long long
      case 6: // double
        return skip(8);
      case 21: // size
      case 25: // point
        return skip(8);
      case 19: // rectangle
      case 23: // line
      case 22: // size (floating point)
      case 26: // point (floating point)
        return skip(16);
      case 20: // rectangle (floating point)
      case 24: // line (floating point)
        return skip(32);
      case 10: // string
      case 12: // byte array
      case 17: // address
        return bytes();
      case 8:  // map
      case 28: // hash
        return map(depth);
      case 9: // list of values
        return list(depth);
      case 11: // list of strings
      case 49: // list of byte arrays
        return bytesList(type == 11 ? "string list" : "byte array list");
      case 71: // polygon
      case 86: // polygon (floating point)
        return polygon(type == 71 ? 8 : 16);
      case 1024: return namedKind();
      default: return Stop;
    }
  }

  /// A map or hash: a count, then a key string and a value for each item.
  Step map(int depth)
  {
    quint32 n = 0;
    if (!count(n))
    {
      return Stop;
    }
    if (items(n, 8, "map") == Stop)
    {
      return Stop;
    }
    for (quint32 i = 0; i < n; ++i)
    {
      if (bytes() == Stop || value(depth + 1) == Stop)
      {
        return Stop;
      }
    }
    return Go;
  }

  /// A list of values: a count, then the values.
  Step list(int depth)
  {
    quint32 n = 0;
    if (!count(n))
    {
      return Stop;
    }
    if (items(n, 4, "list") == Stop)
    {
      return Stop;
    }
    for (quint32 i = 0; i < n; ++i)
    {
      if (value(depth + 1) == Stop)
      {
        return Stop;
      }
    }
    return Go;
  }

  /// A list of strings or byte arrays: a count, then the strings.
  Step bytesList(const char* what)
  {
    quint32 n = 0;
    if (!count(n))
    {
      return Stop;
    }
    if (items(n, 4, what) == Stop)
    {
      return Stop;
    }
    for (quint32 i = 0; i < n; ++i)
    {
      if (bytes() == Stop)
      {
        return Stop;
      }
    }
    return Go;
  }

  /// A polygon: a count, then points of \a pointSize bytes.
  Step polygon(qint64 pointSize)
  {
    quint32 n = 0;
    if (!count(n))
    {
      return Stop;
    }
    if (items(n, pointSize, "polygon") == Stop)
    {
      return Stop;
    }
    return skip(qint64(n) * pointSize);
  }

  /// A kind named by its type name: containers of it are read with their
  /// count taken on trust; the walk stops there.
  Step namedKind()
  {
    quint32 length = 0;
    if (!count(length) || length == 0xffffffffu || qint64(length) > left())
    {
      return Stop;
    }
    const QByteArray name = this->Data.mid(int(this->Position), int(length));
    this->Position += length;
    if (name.startsWith("QList<") || name.startsWith("QVector<") || name.startsWith("QVariantList") ||
        name.startsWith("QStringList") || name.startsWith("QByteArrayList") || name.startsWith("QSet<") ||
        name.startsWith("QQueue<") || name.startsWith("QStack<") || name.startsWith("std::vector<") ||
        name.startsWith("std::list<"))
    {
      quint32 n = 0;
      if (!count(n))
      {
        return Stop;
      }
      items(n, 1, "list");
    }
    return Stop;
  }

  const QByteArray& Data;
  const bool WithNullFlag;
  qint64 Position = 0;
  QString Problem;
};

bool isHexDigit(char c)
{
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c)
{
  return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

/// The items of a settings value as the settings reader unescapes them
/// (escapes, quotes, items separated by commas outside quotes), as bytes.
QList<QByteArray> unescapedItems(const QByteArray& raw)
{
  QList<QByteArray> items;
  QByteArray item;
  bool inQuotes = false;
  auto append = [&item](unsigned int code) {
    // The reader keeps the Latin-1 part of each character.
    item.append(code > 0xff ? '?' : static_cast<char>(code));
  };
  for (int i = 0; i < raw.size(); ++i)
  {
    const char c = raw.at(i);
    if (c == '"')
    {
      inQuotes = !inQuotes;
    }
    else if (c == '\\' && i + 1 < raw.size())
    {
      const char e = raw.at(++i);
      switch (e)
      {
        case 'a': append('\a'); break;
        case 'b': append('\b'); break;
        case 'f': append('\f'); break;
        case 'n': append('\n'); break;
        case 'r': append('\r'); break;
        case 't': append('\t'); break;
        case 'v': append('\v'); break;
        case '\n':
        case '\r':
          // A line that goes on on the next one.
          if (e == '\r' && i + 1 < raw.size() && raw.at(i + 1) == '\n')
          {
            ++i;
          }
          break;
        case 'x':
        {
          unsigned int code = 0;
          while (i + 1 < raw.size() && isHexDigit(raw.at(i + 1)))
          {
            code = ((code << 4) + hexValue(raw.at(++i))) & 0xffff;
          }
          append(code);
          break;
        }
        default:
          if (e >= '0' && e <= '7')
          {
            unsigned int code = e - '0';
            while (i + 1 < raw.size() && raw.at(i + 1) >= '0' && raw.at(i + 1) <= '7')
            {
              code = ((code << 3) + (raw.at(++i) - '0')) & 0xffff;
            }
            append(code);
          }
          else
          {
            append(static_cast<unsigned char>(e));
          }
          break;
      }
    }
    else if (c == ',' && !inQuotes)
    {
      items << item.trimmed();
      item.clear();
    }
    else
    {
      item.append(c);
    }
  }
  items << item.trimmed();
  return items;
}
} // namespace

QString qTarnelSettingsFileCheck::valueProblem(const QByteArray& data, bool withNullFlag)
{
  return ValueWalker(data, withNullFlag).walk();
}

QString qTarnelSettingsFileCheck::problem(const QString& fileName)
{
  const QByteArray path = QFile::encodeName(fileName);
  struct stat state;
  if (::stat(path.constData(), &state) != 0)
  {
    // No such file: nothing to read. A file that cannot be looked at is left
    // to the settings reader, which reports it.
    return QString();
  }
  if (!S_ISREG(state.st_mode))
  {
    return QString("it is not a regular file");
  }
  if (state.st_size > MaximumFileSize)
  {
    return QString("it is larger than %1 MiB (%2 bytes)").arg(MaximumFileSize / (1024 * 1024)).arg(state.st_size);
  }
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
  {
    return QString();
  }
  // Read to its end, bounded: a file that grows while it is read is not read
  // past the bound.
  const QByteArray content = file.read(MaximumFileSize + 1);
  if (content.size() > MaximumFileSize)
  {
    return QString("it is larger than %1 MiB").arg(MaximumFileSize / (1024 * 1024));
  }
  int start = 0;
  while (start < content.size())
  {
    // One line with its continuations ("\" at the end of a line) and
    // escaped characters.
    int end = start;
    while (end < content.size())
    {
      const char c = content.at(end);
      if (c == '\\' && end + 1 < content.size())
      {
        end += 2;
        if (content.at(end - 1) == '\r' && end < content.size() && content.at(end) == '\n')
        {
          ++end;
        }
        continue;
      }
      if (c == '\n' || c == '\r')
      {
        break;
      }
      ++end;
    }
    const QByteArray line = content.mid(start, end - start);
    start = end + 1;
    const int equal = line.indexOf('=');
    if (equal < 0 || !line.contains('@'))
    {
      continue;
    }
    for (const QByteArray& item : unescapedItems(line.mid(equal + 1)))
    {
      if (!item.endsWith(')'))
      {
        continue;
      }
      QString problem;
      if (item.startsWith("@Variant("))
      {
        // The bytes between the head and the closing parenthesis.
        problem = valueProblem(item.mid(9, item.size() - 10), false);
      }
      else if (item.startsWith("@DateTime("))
      {
        problem = valueProblem(item.mid(10, item.size() - 11), true);
      }
      if (!problem.isEmpty())
      {
        return QString("%1 (key %2)").arg(problem, QString::fromUtf8(line.left(equal).trimmed()));
      }
    }
  }
  return QString();
}
