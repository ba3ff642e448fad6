/*
 * Offers an editable list of GPU memory amounts and converts between its text and numbers. Text is
 * the only state: readers parse the current text each time, and setters turn a number into text
 * and then select or insert it. As a number, an amount is in MB, a percentage is a fraction below
 * 1, and 0 stands for the default entry. The card's total, from a replaceable probe or from VTK,
 * picks the initial entry and resolves percentages to MB.
 */
#include "qTarnelGPUMemoryComboBox.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <vtkGPUInfo.h>
#include <vtkGPUInfoList.h>
#include <vtkNew.h>

#include <cmath>

namespace
{
// Shared by all the combo boxes of the process. While it is null, totalGPUMemoryInMB() asks VTK.
qTarnelGPUMemoryComboBox::GPUMemoryProbe CurrentProbe = nullptr;
}

//-----------------------------------------------------------------------------
class qTarnelGPUMemoryComboBoxPrivate
{
  Q_DECLARE_PUBLIC(qTarnelGPUMemoryComboBox);

protected:
  qTarnelGPUMemoryComboBox* const q_ptr;

public:
  explicit qTarnelGPUMemoryComboBoxPrivate(qTarnelGPUMemoryComboBox& object);
  void init();
  double memoryFromString(const QString& text) const;
  QString memoryToString(double memory) const;

  // The words after the unit keep this text from matching MemoryRegExp, so it is recognised by
  // comparison.
  const QString DefaultText;
  // Captures the number and the unit, with at most one space between them. "1.5 GB", "256MB" and
  // "50 %" match; "512", ".5 GB" and "2 gb" do not.
  const QRegularExpression MemoryRegExp;
};

//-----------------------------------------------------------------------------
qTarnelGPUMemoryComboBoxPrivate::qTarnelGPUMemoryComboBoxPrivate(qTarnelGPUMemoryComboBox& object)
  : q_ptr(&object)
  , DefaultText("0 MB (Default)")
  , MemoryRegExp("^(\\d+(?:\\.\\d*)?)\\s?(MB|GB|\\%)$")
{
}

//-----------------------------------------------------------------------------
void qTarnelGPUMemoryComboBoxPrivate::init()
{
  Q_Q(qTarnelGPUMemoryComboBox);
  // Must come first, as a combo box has no line edit until it is editable.
  q->setEditable(true);
  q->lineEdit()->setValidator(new QRegularExpressionValidator(this->MemoryRegExp, q));
  q->addItem(this->DefaultText);
  q->addItem(qTarnelGPUMemoryComboBox::tr("128 MB"));
  q->addItem(qTarnelGPUMemoryComboBox::tr("256 MB"));
  q->addItem(qTarnelGPUMemoryComboBox::tr("512 MB"));
  q->addItem(qTarnelGPUMemoryComboBox::tr("1024 MB"));
  q->addItem(qTarnelGPUMemoryComboBox::tr("1.5 GB"));
  q->addItem(qTarnelGPUMemoryComboBox::tr("2 GB"));
  q->addItem(qTarnelGPUMemoryComboBox::tr("3 GB"));
  q->addItem(qTarnelGPUMemoryComboBox::tr("4 GB"));
  q->addItem(qTarnelGPUMemoryComboBox::tr("6 GB"));
  q->addItem(qTarnelGPUMemoryComboBox::tr("8 GB"));
  q->addItem(qTarnelGPUMemoryComboBox::tr("12 GB"));
  q->addItem(qTarnelGPUMemoryComboBox::tr("16 GB"));
  // Sets the default entry at index 0 apart from the amounts, which now start at index 2.
  q->insertSeparator(1);
  // Read once, at construction, so a probe installed later does not change the entry already
  // selected.
  const int total = q->totalGPUMemoryInMB();
  if (total > 0)
  {
    q->setCurrentGPUMemory(total);
  }
}

//-----------------------------------------------------------------------------
double qTarnelGPUMemoryComboBoxPrivate::memoryFromString(const QString& text) const
{
  if (text == this->DefaultText)
  {
    return 0.0;
  }
  const QRegularExpressionMatch match = this->MemoryRegExp.match(text);
  if (!match.hasMatch())
  {
    return 0.0;
  }
  const double number = match.captured(1).toDouble();
  const QString unit = match.captured(2);
  if (unit == "%")
  {
    // "50 %" becomes 0.5, while "2 GB" becomes 2048 below.
    return number / 100.0;
  }
  if (unit == "GB")
  {
    return number * 1024.0;
  }
  return number;
}

//-----------------------------------------------------------------------------
QString qTarnelGPUMemoryComboBoxPrivate::memoryToString(double memory) const
{
  if (memory == 0.0)
  {
    return this->DefaultText;
  }
  // Fractions are written as percentages: 0.25 gives "25 %".
  if (memory < 1.0)
  {
    return QString::number(static_cast<int>(memory * 100.0)) + " %";
  }
  // The comparison is strict so that 1024 gives "1024 MB", as in the list. The 'g' format drops
  // trailing zeros, so 2048 gives "2 GB" and 1536 gives "1.5 GB", which also match list entries.
  if (memory > 1024.0)
  {
    return QString::number(static_cast<float>(memory) / 1024.0f, 'g', 6) + " GB";
  }
  return QString::number(static_cast<int>(memory)) + " MB";
}

//-----------------------------------------------------------------------------
qTarnelGPUMemoryComboBox::qTarnelGPUMemoryComboBox(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelGPUMemoryComboBoxPrivate(*this))
{
  Q_D(qTarnelGPUMemoryComboBox);
  d->init();
}

//-----------------------------------------------------------------------------
qTarnelGPUMemoryComboBox::~qTarnelGPUMemoryComboBox() = default;

//-----------------------------------------------------------------------------
void qTarnelGPUMemoryComboBox::setGPUMemoryProbe(GPUMemoryProbe probe)
{
  CurrentProbe = probe;
}

//-----------------------------------------------------------------------------
int qTarnelGPUMemoryComboBox::totalGPUMemoryInMB() const
{
  if (CurrentProbe)
  {
    // A negative answer from the probe is turned into 0, which callers treat as an unknown total.
    return std::max(0, CurrentProbe());
  }
  vtkNew<vtkGPUInfoList> cards;
  cards->Probe();
  if (cards->GetNumberOfGPUs() <= 0)
  {
    return 0;
  }
  // Only the first card counts. Its memory is in bytes and is divided before the cast, as the byte
  // count may not fit an int: 8589934592 bytes give 8192.
  return static_cast<int>(cards->GetGPUInfo(0)->GetDedicatedVideoMemory() / 1048576);
}

//-----------------------------------------------------------------------------
double qTarnelGPUMemoryComboBox::currentGPUMemory() const
{
  Q_D(const qTarnelGPUMemoryComboBox);
  return d->memoryFromString(this->currentText());
}

//-----------------------------------------------------------------------------
int qTarnelGPUMemoryComboBox::currentGPUMemoryInMB() const
{
  Q_D(const qTarnelGPUMemoryComboBox);
  const QString text = this->currentText();
  if (text == d->DefaultText)
  {
    return 0;
  }
  const QRegularExpressionMatch match = d->MemoryRegExp.match(text);
  // Percentages are handled from the text, because memoryFromString() turns "100 %" into 1.0, the
  // same number as "1 MB".
  if (match.hasMatch() && match.captured(2) == "%")
  {
    // A percentage of the card: 100 % (or more) is the whole card.
    const double fraction = std::min(match.captured(1).toDouble() / 100.0, 1.0);
    return static_cast<int>(fraction * this->totalGPUMemoryInMB());
  }
  const double memory = d->memoryFromString(text);
  // Text that does not parse arrives as 0.0 and ends as 0 here.
  if (memory < 1.0)
  {
    return static_cast<int>(memory * this->totalGPUMemoryInMB());
  }
  return static_cast<int>(memory);
}

//-----------------------------------------------------------------------------
QString qTarnelGPUMemoryComboBox::currentGPUMemoryAsString() const
{
  return this->currentText();
}

//-----------------------------------------------------------------------------
void qTarnelGPUMemoryComboBox::setCurrentGPUMemory(double memory)
{
  Q_D(qTarnelGPUMemoryComboBox);
  this->setCurrentGPUMemoryFromString(d->memoryToString(memory));
}

//-----------------------------------------------------------------------------
void qTarnelGPUMemoryComboBox::setCurrentGPUMemoryFromString(const QString& memoryString)
{
  int index = this->findText(memoryString, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index < 0)
  {
    // An unlisted amount replaces the text of item 0 instead of adding an item: 11264 shows as "11
    // GB" there. Setting 0 afterwards does not find the default text and writes it back in the
    // same way.
    this->setItemText(0, memoryString);
    index = 0;
  }
  this->setCurrentIndex(index);
  // An editable combo box keeps the typed text of its line edit otherwise.
  if (this->lineEdit() && this->lineEdit()->text() != memoryString)
  {
    this->lineEdit()->setText(memoryString);
  }
}
