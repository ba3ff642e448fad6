/*
 * Translates between typed diffusion values and the entries of one metadata dictionary, which is
 * the only state the object holds. Gradients, b-value and modality are stored as text, the
 * measurement frame as nested vectors of double, and per-axis values under indexed keys such as
 * "NRRD_thicknesses[2]". Setters format a value and write it under its key; getters look the key
 * up on each call, so changes made through the dictionary reference show at once. Absent gradients
 * and frames raise an exception, while the other getters fall back to a default.
 */
#include "DWIMetaDataDictionaryValidator.h"

#include <itkMacro.h>
#include <itkMetaDataObject.h>
#include <itkNumberToString.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <sstream>
#include <utility>

namespace
{
const char* const gradientPrefix = "DWMRI_gradient_";

// The exception carries the location of this helper, not of its caller, so the message has to say
// what was absent. Being noreturn, it needs no return statement after it in the getters.
[[noreturn]] void ThrowNotFound(const std::string& what)
{
  throw itk::ExceptionObject(__FILE__, __LINE__, "ITK ERROR: " + what, "unknown");
}

// An absent key and an entry stored as something other than a string both give an empty text, so
// callers that must tell them apart check HasKey first.
std::string TextEntry(const itk::MetaDataDictionary& dictionary, const std::string& key)
{
  std::string value;
  if (!itk::ExposeMetaData<std::string>(dictionary, key, value))
  {
    value.clear();
  }
  return value;
}

/// The index a gradient key names: every digit after the prefix, read as
/// atoi reads them (0 without digits).
long GradientIndexOfKey(const std::string& key)
{
  const std::size_t at = key.find(gradientPrefix);
  const std::string digits = key.substr(at + std::char_traits<char>::length(gradientPrefix));
  return std::strtol(digits.c_str(), nullptr, 10);
}
} // namespace

itk::MetaDataDictionary& DWIMetaDataDictionaryValidator::GetMetaDataDictionary()
{
  return this->m_dict;
}

void DWIMetaDataDictionaryValidator::SetMetaDataDictionary(const itk::MetaDataDictionary& rhs)
{
  this->m_dict = rhs;
}

void DWIMetaDataDictionaryValidator::SetStringDictObject(const std::string& key, const std::string& value)
{
  itk::EncapsulateMetaData<std::string>(this->m_dict, key, value);
}

// Index 7 gives "DWMRI_gradient_0007" and 12345 gives "DWMRI_gradient_12345". The longest result,
// 15 prefix characters plus 10 digits and the terminator, fits the buffer.
std::string DWIMetaDataDictionaryValidator::GetGradientKeyString(int index) const
{
  char key[64];
  std::snprintf(key, sizeof(key), "DWMRI_gradient_%04u", static_cast<unsigned int>(index));
  return key;
}

std::string DWIMetaDataDictionaryValidator::GetIndexedKeyString(const std::string& base, const std::size_t index) const
{
  return base + "[" + std::to_string(index) + "]";
}

DWIMetaDataDictionaryValidator::Double3x1 DWIMetaDataDictionaryValidator::GetGradient(int index) const
{
  const std::string key = this->GetGradientKeyString(index);
  if (!this->m_dict.HasKey(key))
  {
    ThrowNotFound("Gradient not found in metadata");
  }
  const std::string text = TextEntry(this->m_dict, key);
  // sscanf stops at the first component it cannot read and leaves the rest untouched, so these
  // zeros are the fallback: "0.5 x 1" gives (0.5, 0, 0).
  double components[3] = { 0.0, 0.0, 0.0 };
  std::sscanf(text.c_str(), "%lf %lf %lf", &components[0], &components[1], &components[2]);
  Double3x1 gradient;
  for (unsigned int i = 0; i < 3; ++i)
  {
    gradient[i] = components[i];
  }
  return gradient;
}

void DWIMetaDataDictionaryValidator::SetGradient(int index, const Double3x1& gradient)
{
  char text[256];
  // %lf writes six decimals, so 0.70710678 is stored as "0.707107" and reads back as that rounded
  // value.
  std::snprintf(text, sizeof(text), "%lf %lf %lf", gradient[0], gradient[1], gradient[2]);
  this->SetStringDictObject(this->GetGradientKeyString(index), text);
}

int DWIMetaDataDictionaryValidator::GetGradientCount()
{
  int count = 0;
  for (const std::string& key : this->m_dict.GetKeys())
  {
    if (key.find(gradientPrefix) != std::string::npos)
    {
      ++count;
    }
    else if (key.find("DWMRI_NEX") != std::string::npos)
    {
      int repetitions = 0;
      if (itk::ExposeMetaData<int>(this->m_dict, "DWMRI_NEX", repetitions))
      {
        count += repetitions;
      }
    }
  }
  return count;
}

DWIMetaDataDictionaryValidator::GradientTableType DWIMetaDataDictionaryValidator::GetGradientTable() const
{
  // Keys sort byte-wise, which puts DWMRI_gradient_10000 before
  // DWMRI_gradient_1001: order by the index each key names instead.
  std::vector<std::pair<long, std::size_t>> indices;
  for (const std::string& key : this->m_dict.GetKeys())
  {
    if (key.find(gradientPrefix) != std::string::npos)
    {
      // The second member is the position in key order, which settles ties between keys that name
      // the same index.
      indices.emplace_back(GradientIndexOfKey(key), indices.size());
    }
  }
  std::stable_sort(indices.begin(), indices.end());
  GradientTableType table;
  table.reserve(indices.size());
  for (const auto& index : indices)
  {
    // The lookup rebuilds the key from the index, so each gradient key must be in the zero-padded
    // form GetGradientKeyString produces; otherwise GetGradient can throw.
    table.push_back(this->GetGradient(static_cast<int>(index.first)));
  }
  return table;
}

void DWIMetaDataDictionaryValidator::SetGradientTable(GradientTableType& myGradientTable)
{
  int index = 0;
  for (const Double3x1& gradient : myGradientTable)
  {
    this->SetGradient(index++, gradient);
  }
  // Removes what a longer, earlier table left behind. Writing 3 gradients over 5 leaves index at
  // 3, so 0003 and 0004 are erased and the loop ends at 0005.
  for (std::string key = this->GetGradientKeyString(index); this->m_dict.HasKey(key);
       key = this->GetGradientKeyString(++index))
  {
    this->m_dict.Erase(key);
  }
}

void DWIMetaDataDictionaryValidator::DeleteGradientTable()
{
  // GetKeys returns a separate list of keys, so erasing entries does not disturb this loop.
  for (const std::string& key : this->m_dict.GetKeys())
  {
    if (key.find(gradientPrefix) != std::string::npos)
    {
      this->m_dict.Erase(key);
    }
  }
}

// Absent or unreadable text gives 0, which a caller cannot tell from a stored b-value of 0.
double DWIMetaDataDictionaryValidator::GetBValue() const
{
  std::istringstream text(TextEntry(this->m_dict, "DWMRI_b-value"));
  double bvalue = 0.0;
  if (!(text >> bvalue))
  {
    return 0.0;
  }
  return bvalue;
}

void DWIMetaDataDictionaryValidator::SetBValue(const double bvalue)
{
  // NumberToString produces the shortest text that reads back as the same double, so GetBValue
  // returns exactly what was set.
  itk::NumberToString<double> number;
  this->SetStringDictObject("DWMRI_b-value", number(bvalue));
}

std::string DWIMetaDataDictionaryValidator::GetModality() const
{
  return TextEntry(this->m_dict, "modality");
}

// An unexpected modality is only reported on the console; it is stored all the same.
void DWIMetaDataDictionaryValidator::SetModality(const std::string& modality)
{
  if (modality != "DWMRI")
  {
    std::cout << "ERROR: " << modality << " Not a valid modality" << std::endl;
  }
  this->SetStringDictObject("modality", modality);
}

DWIMetaDataDictionaryValidator::RotationMatrixType DWIMetaDataDictionaryValidator::GetMeasurementFrame() const
{
  std::vector<std::vector<double>> frame;
  // The entry must have exactly this nested vector type; one of another type counts as not found,
  // as does a frame without rows.
  if (!itk::ExposeMetaData<std::vector<std::vector<double>>>(this->m_dict, "NRRD_measurement frame", frame) ||
      frame.empty())
  {
    ThrowNotFound("Measurement frame not found in metadata");
  }
  RotationMatrixType matrix;
  matrix.SetIdentity();
  for (unsigned int r = 0; r < 3 && r < frame.size(); ++r)
  {
    for (unsigned int c = 0; c < 3 && c < frame[r].size(); ++c)
    {
      matrix(r, c) = frame[r][c];
    }
  }
  return matrix;
}

void DWIMetaDataDictionaryValidator::SetMeasurementFrame(const RotationMatrixType& input)
{
  std::vector<std::vector<double>> frame(3, std::vector<double>(3, 0.0));
  for (unsigned int r = 0; r < 3; ++r)
  {
    for (unsigned int c = 0; c < 3; ++c)
    {
      frame[r][c] = input(r, c);
    }
  }
  itk::EncapsulateMetaData<std::vector<std::vector<double>>>(this->m_dict, "NRRD_measurement frame", frame);
}

DWIMetaDataDictionaryValidator::StringVectorType DWIMetaDataDictionaryValidator::GetCenterings() const
{
  return this->GenericGetStringVector("NRRD_centerings", 4, "???");
}

void DWIMetaDataDictionaryValidator::SetCenterings(const StringVectorType& input)
{
  StringVectorType centerings(input);
  while (centerings.size() < 4)
  {
    centerings.emplace_back("???");
  }
  for (std::size_t i = 0; i < centerings.size(); ++i)
  {
    if (centerings[i] != "cell" && centerings[i] != "???")
    {
      std::cout << "ERROR: " << i << " " << centerings[i] << " Not a valid NRRD_centerings" << std::endl;
    }
  }
  this->GenericSetStringVector(centerings, "NRRD_centerings");
}

// An axis without a stored thickness comes back as NaN, the same mark the setter skips, so a
// vector read here can be written back without inventing entries.
DWIMetaDataDictionaryValidator::DoubleVectorType DWIMetaDataDictionaryValidator::GetThicknesses() const
{
  return this->GenericGetDoubleVector("NRRD_thicknesses", 4, std::numeric_limits<double>::quiet_NaN());
}

void DWIMetaDataDictionaryValidator::SetThicknesses(const DoubleVectorType& input)
{
  this->GenericSetDoubleVector(input, "NRRD_thicknesses");
}

// Each element falls back on its own: with only index 2 stored, the other positions keep
// defaultValue.
DWIMetaDataDictionaryValidator::StringVectorType DWIMetaDataDictionaryValidator::GenericGetStringVector(
  const std::string& base, const std::size_t numElements, const std::string& defaultValue) const
{
  StringVectorType values(numElements, defaultValue);
  for (std::size_t i = 0; i < numElements; ++i)
  {
    std::string value;
    if (itk::ExposeMetaData<std::string>(this->m_dict, this->GetIndexedKeyString(base, i), value))
    {
      values[i] = value;
    }
  }
  return values;
}

DWIMetaDataDictionaryValidator::DoubleVectorType DWIMetaDataDictionaryValidator::GenericGetDoubleVector(
  const std::string& base, const std::size_t numElements, const double defaultValue) const
{
  DoubleVectorType values(numElements, defaultValue);
  for (std::size_t i = 0; i < numElements; ++i)
  {
    double value = 0.0;
    if (itk::ExposeMetaData<double>(this->m_dict, this->GetIndexedKeyString(base, i), value))
    {
      values[i] = value;
    }
  }
  return values;
}

void DWIMetaDataDictionaryValidator::GenericSetStringVector(const StringVectorType& values, const std::string& base)
{
  for (std::size_t i = 0; i < values.size(); ++i)
  {
    if (values[i] != "???")
    {
      itk::EncapsulateMetaData<std::string>(this->m_dict, this->GetIndexedKeyString(base, i), values[i]);
    }
  }
}

void DWIMetaDataDictionaryValidator::GenericSetDoubleVector(const DoubleVectorType& values, const std::string& base)
{
  for (std::size_t i = 0; i < values.size(); ++i)
  {
    // NaN compares unequal even to itself, hence isnan. As with the strings, a skipped element
    // leaves an earlier entry in place.
    if (!std::isnan(values[i]))
    {
      itk::EncapsulateMetaData<double>(this->m_dict, this->GetIndexedKeyString(base, i), values[i]);
    }
  }
}
