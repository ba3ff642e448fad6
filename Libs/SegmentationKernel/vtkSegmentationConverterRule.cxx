/*
 * Supplies what converter rules have in common: a parameter list with defaults, a default cost,
 * and hooks around a conversion. Parameters are declared through AddParameter, later overwritten
 * by SetConversionParameters, and read back by name. PreConvert and PostConvert bracket the time
 * during which the rule knows its segmentation.
 */
#include "vtkSegmentationConverterRule.h"

#include "vtkSegmentationConversionParameters.h"

vtkSegmentationConverterRule::vtkSegmentationConverterRule()
  : ConversionParameters(vtkSmartPointer<vtkSegmentationConversionParameters>::New())
{
}

vtkSegmentationConverterRule::~vtkSegmentationConverterRule() = default;

void vtkSegmentationConverterRule::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Name: " << this->GetName() << "\n";
  os << indent << "Source: " << this->GetSourceRepresentationName() << "\n";
  os << indent << "Target: " << this->GetTargetRepresentationName() << "\n";
  this->ConversionParameters->PrintSelf(os, indent.GetNextIndent());
}

// Ignores both data objects. Because a path's cost is a sum, rules left at this flat value favour
// short chains: one step costs 100, two cost 200.
unsigned int vtkSegmentationConverterRule::GetConversionCost(vtkDataObject*, vtkDataObject*)
{
  return 100;
}

bool vtkSegmentationConverterRule::PreConvert(vtkSegmentation* segmentation)
{
  // Remembered until PostConvert resets it, so the two calls belong in pairs.
  this->Segmentation = segmentation;
  return true;
}

bool vtkSegmentationConverterRule::PostConvert(vtkSegmentation*)
{
  this->Segmentation = nullptr;
  return true;
}

void vtkSegmentationConverterRule::AddParameter(const std::string& name, const std::string& defaultValue,
  const std::string& description)
{
  this->ConversionParameters->SetParameter(name, defaultValue, description);
}

void vtkSegmentationConverterRule::SetConversionParameters(vtkSegmentationConversionParameters* parameters)
{
  if (!parameters)
  {
    return;
  }
  // Walks this rule's own parameters, so names it never declared are ignored and declared ones
  // missing from the input keep their current value. The same name may sit at different positions
  // in the two lists, hence the lookup by name.
  for (int i = 0; i < this->ConversionParameters->GetNumberOfParameters(); ++i)
  {
    const int index = parameters->GetIndexFromName(this->ConversionParameters->GetName(i));
    if (index >= 0)
    {
      this->ConversionParameters->SetValue(i, parameters->GetValue(index));
    }
  }
}

std::string vtkSegmentationConverterRule::GetConversionParameter(const std::string& name)
{
  return this->ConversionParameters->GetValue(name);
}

double vtkSegmentationConverterRule::GetConversionParameterAsDouble(const std::string& name)
{
  return this->ConversionParameters->GetValueAsDouble(name);
}

int vtkSegmentationConverterRule::GetConversionParameterAsInt(const std::string& name)
{
  return this->ConversionParameters->GetValueAsInt(name);
}
