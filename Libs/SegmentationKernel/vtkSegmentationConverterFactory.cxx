/*
 * Creates the single rule registry on demand and keeps at most one rule per source and target pair
 * through registration. The converter walks this list for path searches and default parameters, so
 * its order decides which rule is met first.
 */
#include "vtkSegmentationConverterFactory.h"

#include "vtkBinaryLabelmapToClosedSurfaceConversionRule.h"
#include "vtkClosedSurfaceToBinaryLabelmapConversionRule.h"
#include "vtkSegmentationConverterRule.h"

#include <vtkNew.h>

#include <algorithm>
#include <cstring>

vtkSegmentationConverterFactory* vtkSegmentationConverterFactory::GetInstance()
{
  // Built on first use, lives until the program ends.
  static vtkSmartPointer<vtkSegmentationConverterFactory> instance;
  if (!instance)
  {
    // Take adopts the reference that new created instead of adding another, leaving the static
    // pointer as the owner.
    instance = vtkSmartPointer<vtkSegmentationConverterFactory>::Take(new vtkSegmentationConverterFactory);
    // VTK's standard New macros make this call themselves; an object built with plain new needs it
    // explicitly.
    instance->InitializeObjectBase();
    vtkNew<vtkBinaryLabelmapToClosedSurfaceConversionRule> toSurface;
    vtkNew<vtkClosedSurfaceToBinaryLabelmapConversionRule> toLabelmap;
    instance->RegisterConverterRule(toSurface);
    instance->RegisterConverterRule(toLabelmap);
  }
  return instance;
}

vtkSegmentationConverterFactory* vtkSegmentationConverterFactory::New()
{
  vtkSegmentationConverterFactory* instance = GetInstance();
  // Adds the reference a caller of New() expects to own, so its matching Delete() does not destroy
  // the shared registry.
  instance->Register(nullptr);
  return instance;
}

vtkSegmentationConverterFactory::vtkSegmentationConverterFactory() = default;
vtkSegmentationConverterFactory::~vtkSegmentationConverterFactory() = default;

void vtkSegmentationConverterFactory::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  for (const auto& rule : this->Rules)
  {
    os << indent << rule->GetName() << "\n";
  }
}

bool vtkSegmentationConverterFactory::RegisterConverterRule(vtkSegmentationConverterRule* rule)
{
  if (!rule)
  {
    vtkErrorMacro("RegisterConverterRule: invalid rule");
    return false;
  }
  for (auto& registered : this->Rules)
  {
    if (!std::strcmp(registered->GetSourceRepresentationName(), rule->GetSourceRepresentationName()) &&
        !std::strcmp(registered->GetTargetRepresentationName(), rule->GetTargetRepresentationName()))
    {
      // Replaces the rule in its slot, so the search order of the others is unaffected.
      registered = rule;
      this->Modified();
      return true;
    }
  }
  this->Rules.emplace_back(rule);
  this->Modified();
  return true;
}

void vtkSegmentationConverterFactory::UnregisterConverterRule(vtkSegmentationConverterRule* rule)
{
  // Matches by object identity: a different rule object with the same source and target is not
  // removed, and an unknown rule changes nothing.
  auto it = std::find(this->Rules.begin(), this->Rules.end(), rule);
  if (it != this->Rules.end())
  {
    this->Rules.erase(it);
    this->Modified();
  }
}
