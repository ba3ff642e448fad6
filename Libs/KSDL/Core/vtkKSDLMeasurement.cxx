/*
 * Holds one measured value with its name, units, print format and computation result, and prints
 * them as text. Whether a value exists is kept in ValueDefined rather than in the number, so 0.0
 * can be a real result; SetValue and ClearValue change both together. The setters call Modified
 * only when something changes, which spares observers needless updates. The printing methods read
 * this state and leave it as it is.
 */
#include "vtkKSDLMeasurement.h"

#include <vtkObjectFactory.h>

#include <algorithm>
#include <cstdio>
#include <vector>

vtkStandardNewMacro(vtkKSDLMeasurement);

//----------------------------------------------------------------------------
vtkKSDLMeasurement::vtkKSDLMeasurement() = default;

//----------------------------------------------------------------------------
vtkKSDLMeasurement::~vtkKSDLMeasurement() = default;

//----------------------------------------------------------------------------
void vtkKSDLMeasurement::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Name: " << this->Name << "\n";
  os << indent << "Enabled: " << this->Enabled << "\n";
  os << indent << "Value: " << this->Value << (this->ValueDefined ? "" : " (undefined)") << "\n";
  os << indent << "Units: " << this->Units << "\n";
  os << indent << "LastComputationResult: " << GetLastComputationResultAsString(this->LastComputationResult) << "\n";
}

//----------------------------------------------------------------------------
const char* vtkKSDLMeasurement::GetLastComputationResultAsString(int result)
{
  switch (result)
  {
    case NoChange: return "NoChange";
    case OK: return "OK";
    case InsufficientInput: return "InsufficientInput";
    case InternalError: return "InternalError";
    default: return "Unknown";
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMeasurement::SetName(const std::string& name)
{
  if (this->Name != name)
  {
    this->Name = name;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMeasurement::SetValue(double value)
{
  // The second test matters for a first value of 0.0: it equals the initial number, yet has to
  // become defined and be signalled.
  if (this->Value != value || !this->ValueDefined)
  {
    this->Value = value;
    this->ValueDefined = true;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMeasurement::ClearValue()
{
  if (this->ValueDefined || this->Value != 0.0)
  {
    // The number goes back to 0.0 too, so GetValue gives no leftover of the earlier result.
    this->Value = 0.0;
    this->ValueDefined = false;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMeasurement::SetUnits(const std::string& units)
{
  if (this->Units != units)
  {
    this->Units = units;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMeasurement::SetPrintFormat(const std::string& format)
{
  if (this->PrintFormat != format)
  {
    this->PrintFormat = format;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMeasurement::SetLastComputationResult(int result)
{
  if (this->LastComputationResult != result)
  {
    this->LastComputationResult = result;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
std::string vtkKSDLMeasurement::GetValueWithUnitsAsPrintableString() const
{
  if (!this->ValueDefined)
  {
    return std::string();
  }
  // The format is ours or the caller's: only one double and one text are
  // passed, so a format asking for more is refused rather than read past.
  int conversions = 0;
  // Counts the '%' signs that start a conversion. The pair "%%" prints one sign and takes no
  // argument, so both characters are skipped: "%-#4.4g%s" gives 2, and "%g%%" gives 1.
  for (size_t i = 0; i + 1 < this->PrintFormat.size(); ++i)
  {
    if (this->PrintFormat[i] == '%')
    {
      if (this->PrintFormat[i + 1] == '%')
      {
        ++i;
        continue;
      }
      ++conversions;
    }
  }
  if (conversions > 2)
  {
    return std::to_string(this->Value) + this->Units;
  }
  std::vector<char> buffer(256);
  const int length =
    snprintf(buffer.data(), buffer.size(), this->PrintFormat.c_str(), this->Value, this->Units.c_str());
  if (length < 0)
  {
    return std::string();
  }
  // snprintf returns the length the whole text would need, which may exceed the buffer. The text
  // is then cut to 255 characters, as the last byte is the terminator.
  std::string text(buffer.data(), std::min<size_t>(static_cast<size_t>(length), buffer.size() - 1));
  // The padding of the default format is not part of the value.
  const size_t last = text.find_last_not_of(' ');
  // Text of blanks only gives an empty string; "3.10   " becomes "3.10".
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

//----------------------------------------------------------------------------
std::string vtkKSDLMeasurement::GetMeasurementAsPrintableString() const
{
  if (!this->ValueDefined)
  {
    // With no value the reason is shown instead, for example "length: InsufficientInput".
    return this->Name + ": " + GetLastComputationResultAsString(this->LastComputationResult);
  }
  return this->Name + ": " + this->GetValueWithUnitsAsPrintableString();
}

//----------------------------------------------------------------------------
void vtkKSDLMeasurement::Copy(vtkKSDLMeasurement* source)
{
  if (!source || source == this)
  {
    return;
  }
  // The fields are assigned directly and not through the setters, so observers get one Modified
  // event for the whole copy, also when nothing differs.
  this->Name = source->Name;
  this->Enabled = source->Enabled;
  this->Value = source->Value;
  this->ValueDefined = source->ValueDefined;
  this->Units = source->Units;
  this->PrintFormat = source->PrintFormat;
  this->LastComputationResult = source->LastComputationResult;
  this->Modified();
}
