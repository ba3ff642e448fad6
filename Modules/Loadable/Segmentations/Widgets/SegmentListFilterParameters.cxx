/*
 * Converts a segment list's filter between its fields and one line of stored text. Serializing
 * escapes the typed text before joining the parts, while deserializing splits at the raw
 * separators first and unescapes afterwards; this works because an escaped filter holds neither
 * separator. Both directions take the separators and keys from the struct's fields, so a text has
 * to be read with the same values it was written with.
 */
#include "SegmentListFilterParameters.h"

#include <vtkTarnelSegmentationsModuleLogic.h>

#include <QByteArray>
#include <QList>

namespace
{
/// The text filter as stored. Written as typed, a filter holding a separator
/// would read back cut (the table reads the node after each write, so a ':'
/// typed into the filter box was cleared half a second later).
QByteArray escaped(const QByteArray& text, char parameterSeparator, char keyValueSeparator)
{
  QByteArray result;
  for (const char c : text)
  {
    // '%' has to be escaped as well: a typed "%3A" is stored as "%253A", whereas stored unchanged
    // it would read back as ':'.
    if (c == '%' || c == parameterSeparator || c == keyValueSeparator)
    {
      result += '%';
      result += QByteArray(1, c).toHex().toUpper();
    }
    else
    {
      result += c;
    }
  }
  return result;
}

/// Reverses escaped(): the %XX of '%' or of a separator gives that character.
QByteArray unescaped(const QByteArray& text, char parameterSeparator, char keyValueSeparator)
{
  QByteArray result;
  for (int i = 0; i < text.size(); ++i)
  {
    if (text[i] == '%' && i + 2 < text.size())
    {
      bool ok = false;
      const int code = text.mid(i + 1, 2).toInt(&ok, 16);
      if (ok && (code == '%' || code == parameterSeparator || code == keyValueSeparator))
      {
        result += static_cast<char>(code);
        // Together with the loop's ++i this moves past the whole escape, so "%253A" gives "%3A"
        // and is not decoded a second time.
        i += 2;
        continue;
      }
    }
    result += text[i];
  }
  return result;
}
} // namespace

QString SegmentListFilterParameters::serializeStatusFilter() const
{
  QByteArray text;
  text += this->TextFilterKey;
  text += this->KeyValueSeparator;
  text += escaped(this->TextFilter.toUtf8(), this->ParameterSeparator, this->KeyValueSeparator);
  text += this->ParameterSeparator;
  text += this->StatusFilterKey;
  text += this->KeyValueSeparator;
  bool first = true;
  for (int status = 0; status < 4; ++status)
  {
    if (!this->ShowStatus[status])
    {
      continue;
    }
    if (!first)
    {
      text += this->ListSeparator;
    }
    text += vtkTarnelSegmentationsModuleLogic::GetSegmentStatusAsMachineReadableString(status);
    first = false;
  }
  return QString::fromUtf8(text);
}

void SegmentListFilterParameters::deserializeStatusFilter(const QString& text)
{
  this->TextFilter.clear();
  // Cleared first, so a text without a status part leaves no status selected.
  for (bool& shown : this->ShowStatus)
  {
    shown = false;
  }
  const QByteArray bytes = text.toUtf8();
  for (const QByteArray& part : bytes.split(this->ParameterSeparator))
  {
    const QList<QByteArray> keyValue = part.split(this->KeyValueSeparator);
    // An unescaped ':' in the value, as in "text:a:b", gives three pieces, so the whole part is
    // skipped and the filter stays empty.
    if (keyValue.size() != 2)
    {
      continue;
    }
    if (keyValue[0] == this->TextFilterKey)
    {
      this->TextFilter = QString::fromUtf8(unescaped(keyValue[1], this->ParameterSeparator, this->KeyValueSeparator));
    }
    else if (keyValue[0] == this->StatusFilterKey)
    {
      for (const QByteArray& word : keyValue[1].split(this->ListSeparator))
      {
        const int status =
          vtkTarnelSegmentationsModuleLogic::GetSegmentStatusFromMachineReadableString(word.toStdString());
        // Keeps the index inside ShowStatus. The lookup also runs for "status:", because split()
        // yields one empty word for an empty value.
        if (status >= 0 && status < 4)
        {
          this->ShowStatus[status] = true;
        }
      }
    }
  }
}
