/*
 * Holds conversion settings as an ordered list of name, description and value strings, in which a
 * parameter's index is its position. Access by name first resolves the index through
 * GetIndexFromName and then uses the index overloads, whose range check also covers the -1 of an
 * unknown name. Reading out of range gives an empty string, while writing by index out of range
 * reports an error and changes nothing. Additions and updates by name meet in SetParameter, which
 * calls Modified() only when something changes.
 */
#include "vtkSegmentationConversionParameters.h"

#include <vtkObjectFactory.h>

#include <cstdlib>

vtkStandardNewMacro(vtkSegmentationConversionParameters);

vtkSegmentationConversionParameters::vtkSegmentationConversionParameters() = default;
vtkSegmentationConversionParameters::~vtkSegmentationConversionParameters() = default;

void vtkSegmentationConversionParameters::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  for (const Parameter& p : this->Parameters)
  {
    os << indent << p.Name << " = " << p.Value << " (" << p.Description << ")\n";
  }
}

int vtkSegmentationConversionParameters::GetNumberOfParameters()
{
  return static_cast<int>(this->Parameters.size());
}

// Linear, case-sensitive search; the first match wins.
int vtkSegmentationConversionParameters::GetIndexFromName(const std::string& name)
{
  for (size_t i = 0; i < this->Parameters.size(); ++i)
  {
    if (this->Parameters[i].Name == name)
    {
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::string vtkSegmentationConversionParameters::GetName(int index)
{
  return (index >= 0 && index < this->GetNumberOfParameters()) ? this->Parameters[index].Name : std::string();
}

std::string vtkSegmentationConversionParameters::GetDescription(int index)
{
  return (index >= 0 && index < this->GetNumberOfParameters()) ? this->Parameters[index].Description : std::string();
}

std::string vtkSegmentationConversionParameters::GetValue(int index)
{
  return (index >= 0 && index < this->GetNumberOfParameters()) ? this->Parameters[index].Value : std::string();
}

void vtkSegmentationConversionParameters::SetName(int index, const std::string& name)
{
  if (index < 0 || index >= this->GetNumberOfParameters())
  {
    vtkErrorMacro("SetName: index " << index << " out of range");
    return;
  }
  this->Parameters[index].Name = name;
  this->Modified();
}

void vtkSegmentationConversionParameters::SetDescription(int index, const std::string& description)
{
  if (index < 0 || index >= this->GetNumberOfParameters())
  {
    vtkErrorMacro("SetDescription: index " << index << " out of range");
    return;
  }
  this->Parameters[index].Description = description;
  this->Modified();
}

void vtkSegmentationConversionParameters::SetValue(int index, const std::string& value)
{
  if (index < 0 || index >= this->GetNumberOfParameters())
  {
    vtkErrorMacro("SetValue: index " << index << " out of range");
    return;
  }
  this->Parameters[index].Value = value;
  this->Modified();
}

std::string vtkSegmentationConversionParameters::GetValue(const std::string& name)
{
  // An unknown name and a parameter with an empty value both give an empty string;
  // GetIndexFromName tells them apart.
  return this->GetValue(this->GetIndexFromName(name));
}

double vtkSegmentationConversionParameters::GetValueAsDouble(const std::string& name)
{
  return std::atof(this->GetValue(name).c_str());
}

int vtkSegmentationConversionParameters::GetValueAsInt(const std::string& name)
{
  // atoi reads the leading integer only: "12.7" gives 12, and "abc", an empty value or an unknown
  // name gives 0.
  return std::atoi(this->GetValue(name).c_str());
}

std::string vtkSegmentationConversionParameters::GetDescription(const std::string& name)
{
  return this->GetDescription(this->GetIndexFromName(name));
}

int vtkSegmentationConversionParameters::SetParameter(const std::string& name, const std::string& value,
  const std::string& description)
{
  int index = this->GetIndexFromName(name);
  if (index < 0)
  {
    // The braces follow the field order of Parameter (name, description, value), not the argument
    // order of this method. With two parameters present, the new one gets index 2.
    this->Parameters.push_back({ name, description, value });
    this->Modified();
    return this->GetNumberOfParameters() - 1;
  }
  Parameter& p = this->Parameters[index];
  // An empty description means "keep the present one", so it never counts as a change.
  if (p.Value != value || (!description.empty() && p.Description != description))
  {
    p.Value = value;
    if (!description.empty())
    {
      p.Description = description;
    }
    this->Modified();
  }
  return index;
}

void vtkSegmentationConversionParameters::SetValue(const std::string& name, const std::string& value)
{
  // Adds the parameter when the name is unknown, unlike the overload taking an index.
  this->SetParameter(name, value);
}

void vtkSegmentationConversionParameters::RemoveAllParameters()
{
  if (!this->Parameters.empty())
  {
    this->Parameters.clear();
    this->Modified();
  }
}

// Merges by name: shared names take the source's value but keep their index here, new names are
// appended, and parameters missing from the source stay. Merging {B=3, C=4} into {A=1, B=2} gives
// {A=1, B=3, C=4}.
void vtkSegmentationConversionParameters::CopyParameters(vtkSegmentationConversionParameters* source)
{
  if (!source || source == this)
  {
    return;
  }
  for (const Parameter& p : source->Parameters)
  {
    this->SetParameter(p.Name, p.Value, p.Description);
  }
}

// Replaces the whole list, so parameters found only here are lost and indices become those of the
// source. Modified() is called even when both lists were equal.
void vtkSegmentationConversionParameters::DeepCopy(vtkSegmentationConversionParameters* source)
{
  if (!source || source == this)
  {
    return;
  }
  this->Parameters = source->Parameters;
  this->Modified();
}
