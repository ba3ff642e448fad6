/*
 * Keeps converter rules in the order they were added and works out cost and end points from that
 * list on every call, so a rule whose cost changes is reflected at once. Neighbouring rules are
 * not checked for matching representations; whoever builds the path must add them in chain order.
 */
#include "vtkSegmentationConversionPath.h"

#include "vtkSegmentationConverterRule.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkSegmentationConversionPath);

vtkSegmentationConversionPath::vtkSegmentationConversionPath() = default;
vtkSegmentationConversionPath::~vtkSegmentationConversionPath() = default;

void vtkSegmentationConversionPath::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Cost: " << this->GetCost() << "\n";
  for (const auto& rule : this->Rules)
  {
    os << indent << rule->GetSourceRepresentationName() << " -> " << rule->GetTargetRepresentationName() << "\n";
  }
}

void vtkSegmentationConversionPath::AddRule(vtkSegmentationConverterRule* rule)
{
  if (!rule)
  {
    vtkErrorMacro("AddRule: invalid rule");
    return;
  }
  // The list holds a reference, so a rule stays usable here even after it is unregistered from the
  // factory.
  this->Rules.emplace_back(rule);
  this->Modified();
}

int vtkSegmentationConversionPath::GetNumberOfRules()
{
  return static_cast<int>(this->Rules.size());
}

vtkSegmentationConverterRule* vtkSegmentationConversionPath::GetRule(int index)
{
  if (index < 0 || index >= this->GetNumberOfRules())
  {
    return nullptr;
  }
  return this->Rules[index];
}

unsigned int vtkSegmentationConversionPath::GetCost()
{
  // Two rules at the base class's cost of 100 add up to 200; a path without rules costs 0.
  unsigned int cost = 0;
  for (const auto& rule : this->Rules)
  {
    cost += rule->GetConversionCost();
  }
  return cost;
}

std::string vtkSegmentationConversionPath::GetSourceRepresentationName()
{
  return this->Rules.empty() ? std::string() : std::string(this->Rules.front()->GetSourceRepresentationName());
}

std::string vtkSegmentationConversionPath::GetTargetRepresentationName()
{
  return this->Rules.empty() ? std::string() : std::string(this->Rules.back()->GetTargetRepresentationName());
}

void vtkSegmentationConversionPath::DeepCopy(vtkSegmentationConversionPath* source)
{
  if (!source || source == this)
  {
    return;
  }
  // Copies the pointers, not the rules, so both paths share the same rule objects and their
  // parameters.
  this->Rules = source->Rules;
  this->Modified();
}
