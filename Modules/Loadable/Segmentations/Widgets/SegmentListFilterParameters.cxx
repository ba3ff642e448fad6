#include "SegmentListFilterParameters.h"

#include <vtkTarnelSegmentationsModuleLogic.h>

#include <QByteArray>
#include <QList>

QString SegmentListFilterParameters::serializeStatusFilter() const
{
  QByteArray text;
  text += this->TextFilterKey;
  text += this->KeyValueSeparator;
  text += this->TextFilter.toUtf8();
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
  for (bool& shown : this->ShowStatus)
  {
    shown = false;
  }
  const QByteArray bytes = text.toUtf8();
  for (const QByteArray& part : bytes.split(this->ParameterSeparator))
  {
    const QList<QByteArray> keyValue = part.split(this->KeyValueSeparator);
    if (keyValue.size() != 2)
    {
      continue;
    }
    if (keyValue[0] == this->TextFilterKey)
    {
      this->TextFilter = QString::fromUtf8(keyValue[1]);
    }
    else if (keyValue[0] == this->StatusFilterKey)
    {
      for (const QByteArray& word : keyValue[1].split(this->ListSeparator))
      {
        const int status =
          vtkTarnelSegmentationsModuleLogic::GetSegmentStatusFromMachineReadableString(word.toStdString());
        if (status >= 0 && status < 4)
        {
          this->ShowStatus[status] = true;
        }
      }
    }
  }
}
