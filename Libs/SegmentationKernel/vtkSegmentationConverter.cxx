/*
 * Searches the factory's registered rules for chains between two representations, ranks them by
 * cost, and resolves conversion parameters for them. Parameter lookups try this converter's own
 * list first and then the rules, so a segmentation stores just what was set on it while the rules
 * supply defaults. The static geometry functions turn a matrix and extent into text and back,
 * which lets an image geometry travel as an ordinary string parameter.
 */
#include "vtkSegmentationConverter.h"

#include "vtkOrientedImageData.h"
#include "vtkSegmentationConversionParameters.h"
#include "vtkSegmentationConversionPath.h"
#include "vtkSegmentationConversionPaths.h"
#include "vtkSegmentationConverterFactory.h"
#include "vtkSegmentationConverterRule.h"

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

vtkStandardNewMacro(vtkSegmentationConverter);

vtkSegmentationConverter::vtkSegmentationConverter()
  : ConversionParameters(vtkSmartPointer<vtkSegmentationConversionParameters>::New())
{
}

vtkSegmentationConverter::~vtkSegmentationConverter() = default;

void vtkSegmentationConverter::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  this->ConversionParameters->PrintSelf(os, indent.GetNextIndent());
}

void vtkSegmentationConverter::DeepCopy(vtkSegmentationConverter* source)
{
  if (!source || source == this)
  {
    return;
  }
  // Copies into the existing list object, so the two converters do not share one and a pointer
  // from GetStoredConversionParameters stays valid.
  this->ConversionParameters->DeepCopy(source->ConversionParameters);
  this->Modified();
}

void vtkSegmentationConverter::GetAvailableRepresentationNames(std::set<std::string>& representationNames)
{
  representationNames.clear();
  for (const auto& rule : vtkSegmentationConverterFactory::GetInstance()->GetConverterRules())
  {
    representationNames.insert(rule->GetSourceRepresentationName());
    representationNames.insert(rule->GetTargetRepresentationName());
  }
}

namespace
{
using RuleList = vtkSegmentationConverterFactory::RuleListType;

// Depth-first search that appends each complete chain to found. The visited and chain vectors
// describe just the branch being explored and are restored before returning, so one pair serves
// the whole recursion. With rules A->B, B->C and A->C, a search from A to C finds A->B->C and
// A->C.
void FindPaths(const RuleList& rules, const std::string& current, const std::string& target,
  std::vector<std::string>& visited, std::vector<vtkSegmentationConverterRule*>& chain,
  std::vector<std::vector<vtkSegmentationConverterRule*>>& found)
{
  for (const auto& rule : rules)
  {
    if (current != rule->GetSourceRepresentationName())
    {
      continue;
    }
    const std::string next = rule->GetTargetRepresentationName();
    // Skipping representations already on this branch is what ends the recursion: with A->B and
    // B->A registered, the search would otherwise circle forever.
    if (std::find(visited.begin(), visited.end(), next) != visited.end())
    {
      continue;
    }
    chain.push_back(rule);
    if (next == target)
    {
      found.push_back(chain);
    }
    else
    {
      // Popped again after the recursion so that a sibling branch may still pass through this
      // representation.
      visited.push_back(next);
      FindPaths(rules, next, target, visited, chain, found);
      visited.pop_back();
    }
    chain.pop_back();
  }
}
} // namespace

void vtkSegmentationConverter::GetPossibleConversions(const std::string& sourceRepresentationName,
  const std::string& targetRepresentationName, vtkSegmentationConversionPaths* paths)
{
  if (!paths)
  {
    vtkErrorMacro("GetPossibleConversions: invalid path collection");
    return;
  }
  paths->RemoveAllItems();
  if (sourceRepresentationName.empty() || targetRepresentationName.empty() ||
      sourceRepresentationName == targetRepresentationName)
  {
    return;
  }
  // The source counts as visited from the start, so no chain leads back through it.
  std::vector<std::string> visited{ sourceRepresentationName };
  std::vector<vtkSegmentationConverterRule*> chain;
  std::vector<std::vector<vtkSegmentationConverterRule*>> found;
  FindPaths(vtkSegmentationConverterFactory::GetInstance()->GetConverterRules(), sourceRepresentationName,
    targetRepresentationName, visited, chain, found);

  std::vector<vtkSmartPointer<vtkSegmentationConversionPath>> sorted;
  for (const auto& rules : found)
  {
    vtkNew<vtkSegmentationConversionPath> path;
    for (vtkSegmentationConverterRule* rule : rules)
    {
      path->AddRule(rule);
    }
    sorted.emplace_back(path.GetPointer());
  }
  // A stable sort keeps paths of equal cost in the order the search found them, which follows the
  // order of rule registration and makes the result repeatable.
  std::stable_sort(sorted.begin(), sorted.end(),
    [](vtkSegmentationConversionPath* a, vtkSegmentationConversionPath* b) { return a->GetCost() < b->GetCost(); });
  for (const auto& path : sorted)
  {
    paths->AddPath(path);
  }
}

vtkSmartPointer<vtkSegmentationConversionPath> vtkSegmentationConverter::GetCheapestPath(
  const std::string& sourceRepresentationName, const std::string& targetRepresentationName)
{
  vtkNew<vtkSegmentationConversionPaths> paths;
  this->GetPossibleConversions(sourceRepresentationName, targetRepresentationName, paths);
  // The returned smart pointer takes its reference before the local collection is destroyed; a raw
  // pointer would be left dangling.
  return GetCheapestPath(paths);
}

vtkSegmentationConversionPath* vtkSegmentationConverter::GetCheapestPath(vtkSegmentationConversionPaths* paths)
{
  if (!paths)
  {
    return nullptr;
  }
  vtkSegmentationConversionPath* cheapest = nullptr;
  for (int i = 0; i < paths->GetNumberOfPaths(); ++i)
  {
    vtkSegmentationConversionPath* path = paths->GetPath(i);
    // Does not rely on the collection being sorted. The strict comparison keeps the first of
    // several equally cheap paths.
    if (path && (!cheapest || path->GetCost() < cheapest->GetCost()))
    {
      cheapest = path;
    }
  }
  return cheapest;
}

void vtkSegmentationConverter::GetConversionParametersForPath(vtkSegmentationConversionParameters* parameters,
  vtkSegmentationConversionPath* path)
{
  if (!parameters)
  {
    vtkErrorMacro("GetConversionParametersForPath: invalid parameter list");
    return;
  }
  parameters->RemoveAllParameters();
  if (!path)
  {
    return;
  }
  for (int r = 0; r < path->GetNumberOfRules(); ++r)
  {
    vtkSegmentationConversionParameters* ruleParameters = path->GetRule(r)->GetConversionParameters();
    for (int i = 0; i < ruleParameters->GetNumberOfParameters(); ++i)
    {
      const std::string name = ruleParameters->GetName(i);
      // A name used by several rules of the path is entered once. The value comes from this
      // converter's lookup, not from the rule at hand, so a stored value wins over the rule's
      // default.
      if (!parameters->HasParameter(name))
      {
        parameters->SetParameter(name, this->GetConversionParameter(name),
          this->GetConversionParameterDescription(name));
      }
    }
  }
}

void vtkSegmentationConverter::SetConversionParameter(const std::string& name, const std::string& value,
  const std::string& description)
{
  if (name.empty())
  {
    vtkErrorMacro("SetConversionParameter: empty parameter name");
    return;
  }
  std::string text = description;
  // A parameter stored for the first time without a description borrows one from the rules. For
  // one already stored, the empty text is passed on, which keeps its description.
  if (text.empty() && !this->ConversionParameters->HasParameter(name))
  {
    text = this->GetConversionParameterDescription(name);
  }
  // The list's modification time tells whether the call changed it; the converter is marked
  // modified just in that case, so observers are not woken needlessly.
  const vtkMTimeType before = this->ConversionParameters->GetMTime();
  this->ConversionParameters->SetParameter(name, value, text);
  if (this->ConversionParameters->GetMTime() != before)
  {
    this->Modified();
  }
}

std::string vtkSegmentationConverter::GetConversionParameter(const std::string& name)
{
  // Tests for presence, not for a non-empty value: a parameter deliberately set to "" reads as ""
  // and does not fall back to the default.
  if (this->ConversionParameters->HasParameter(name))
  {
    return this->ConversionParameters->GetValue(name);
  }
  // If several rules declare the name, the one registered first supplies the default.
  for (const auto& rule : vtkSegmentationConverterFactory::GetInstance()->GetConverterRules())
  {
    if (rule->GetConversionParameters()->HasParameter(name))
    {
      return rule->GetConversionParameters()->GetValue(name);
    }
  }
  return std::string();
}

std::string vtkSegmentationConverter::GetConversionParameterDescription(const std::string& name)
{
  // Unlike the value lookup, an empty stored description does fall through to the rules.
  std::string description = this->ConversionParameters->GetDescription(name);
  if (!description.empty())
  {
    return description;
  }
  for (const auto& rule : vtkSegmentationConverterFactory::GetInstance()->GetConverterRules())
  {
    if (rule->GetConversionParameters()->HasParameter(name))
    {
      return rule->GetConversionParameters()->GetDescription(name);
    }
  }
  if (name == GetReferenceImageGeometryParameterName())
  {
    return "Image geometry (image-to-world matrix and extent) in which binary labelmaps are created";
  }
  return std::string();
}

// An identity matrix with extent 0,9,0,9,0,4 gives "1;0;0;0;0;1;0;0;0;0;1;0;0;0;0;1;0;9;0;9;0;4;".
// A null argument gives an empty string, which DeserializeImageGeometry rejects.
std::string vtkSegmentationConverter::SerializeImageGeometry(vtkMatrix4x4* imageToWorldMatrix, const int extent[6])
{
  if (!imageToWorldMatrix || !extent)
  {
    return std::string();
  }
  std::string text;
  char buffer[64];
  for (int r = 0; r < 4; ++r)
  {
    for (int c = 0; c < 4; ++c)
    {
      // 17 significant digits are enough for a double to read back exactly, and even the longest
      // such number fits well within the buffer.
      std::snprintf(buffer, sizeof(buffer), "%.17g;", imageToWorldMatrix->GetElement(r, c));
      text += buffer;
    }
  }
  for (int i = 0; i < 6; ++i)
  {
    text += std::to_string(extent[i]) + ";";
  }
  return text;
}

std::string vtkSegmentationConverter::SerializeImageGeometry(vtkOrientedImageData* image)
{
  if (!image)
  {
    return std::string();
  }
  vtkNew<vtkMatrix4x4> imageToWorld;
  image->GetImageToWorldMatrix(imageToWorld);
  return SerializeImageGeometry(imageToWorld, image->GetExtent());
}

bool vtkSegmentationConverter::DeserializeImageGeometry(const std::string& geometryString,
  vtkMatrix4x4* imageToWorldMatrix, int extent[6])
{
  if (!imageToWorldMatrix || !extent)
  {
    return false;
  }
  std::vector<std::string> fields;
  std::string field;
  std::istringstream stream(geometryString);
  // No extra field follows the final ';', so serialised text splits into exactly 22 fields: 16 for
  // the matrix and 6 for the extent. One doubled ';' makes 23 and is rejected.
  while (std::getline(stream, field, ';'))
  {
    fields.push_back(field);
  }
  if (fields.size() != 22)
  {
    return false;
  }
  double values[22];
  for (int i = 0; i < 22; ++i)
  {
    const char* begin = fields[i].c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a leftover value
    // would fail a good number.
    errno = 0;
    values[i] = std::strtod(begin, &end);
    while (end && (*end == ' ' || *end == '\t'))
    {
      ++end;
    }
    // Rejects an empty field, trailing text as in "1x", numbers out of range for a double, and
    // infinities or NaN.
    if (end == begin || (end && *end != '\0') || errno == ERANGE || !std::isfinite(values[i]))
    {
      return false;
    }
  }
  for (int i = 0; i < 6; ++i)
  {
    const double v = values[16 + i];
    // Extent values must be whole numbers that fit an int: "9" and "9.0" pass, "9.5" fails.
    // Checking here matters because converting an out-of-range double to int is undefined.
    if (v != std::floor(v) || v < VTK_INT_MIN || v > VTK_INT_MAX)
    {
      return false;
    }
  }
  // Outputs are written only once all 22 values have passed, so a failure leaves the caller's
  // matrix and extent as they were. Row 1, column 3 is read from values[7].
  for (int r = 0; r < 4; ++r)
  {
    for (int c = 0; c < 4; ++c)
    {
      imageToWorldMatrix->SetElement(r, c, values[4 * r + c]);
    }
  }
  for (int i = 0; i < 6; ++i)
  {
    extent[i] = static_cast<int>(values[16 + i]);
  }
  return true;
}

bool vtkSegmentationConverter::DeserializeImageGeometry(const std::string& geometryString, vtkOrientedImageData* image,
  bool allocateScalars, int scalarType, int numberOfScalarComponents)
{
  if (!image)
  {
    return false;
  }
  vtkNew<vtkMatrix4x4> imageToWorld;
  int extent[6];
  // Parsing into locals first keeps the image unchanged when the text is malformed.
  if (!DeserializeImageGeometry(geometryString, imageToWorld, extent))
  {
    return false;
  }
  image->SetImageToWorldMatrix(imageToWorld);
  image->SetExtent(extent);
  // The extent is set before this because it determines how many voxels are allocated. A scalar
  // type or component count of 0 or less skips allocation, yet the function still returns true
  // with the geometry applied.
  if (allocateScalars && scalarType > 0 && numberOfScalarComponents > 0)
  {
    image->AllocateScalars(scalarType, numberOfScalarComponents);
    image->FillScalars(0.0);
  }
  return true;
}
