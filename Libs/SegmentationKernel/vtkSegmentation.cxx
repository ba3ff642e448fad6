/*
 * Keeps an ordered list of segments and derives their other representations from one source
 * representation. AddSegment makes a newcomer hold the source and what all its peers hold;
 * ConvertSegment and CreateRepresentation pick a path from the converter and ApplyConversionPath
 * runs its rules. Two callbacks watch the segments and their source objects, so a source edit
 * leads through OnSourceDataModified to UpdateNonSourceRepresentations. Flags shared by these
 * methods mute the callbacks during internal work and have to be put back to their earlier value.
 * Several segments may share one labelmap, told apart by label value; the layer methods merge and
 * split such images.
 */
#include "vtkSegmentation.h"

#include <vtkCommand.h>

#include <vtkMath.h>
#include <cmath>

#include "vtkOrientedImageData.h"
#include "vtkOrientedImageDataResample.h"
#include "vtkSegment.h"
#include "vtkSegmentationConversionParameters.h"
#include "vtkSegmentationConversionPath.h"
#include "vtkSegmentationConversionPaths.h"
#include "vtkSegmentationConverter.h"
#include "vtkSegmentationConverterFactory.h"
#include "vtkSegmentationConverterRule.h"

#include <vtkCallbackCommand.h>
#include <vtkDataArray.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkStringArray.h>

#include <algorithm>
#include <cmath>
#include <set>

vtkStandardNewMacro(vtkSegmentation);

namespace
{
/// Colours given to segments made without one, in turn.
const double SegmentPalette[][3] = { { 0.502, 0.682, 0.502 }, { 0.945, 0.839, 0.569 }, { 0.694, 0.478, 0.396 },
  { 0.435, 0.722, 0.824 }, { 0.847, 0.396, 0.310 }, { 0.867, 0.510, 0.396 }, { 0.565, 0.933, 0.565 },
  { 0.753, 0.408, 0.690 }, { 0.863, 0.961, 0.078 }, { 0.306, 0.247, 0.000 }, { 1.000, 0.980, 0.863 },
  { 0.902, 0.863, 0.275 } };
// Taken from the table itself (12 entries now), so colours can be added without touching
// GetDefaultSegmentColor.
const int SegmentPaletteSize = sizeof(SegmentPalette) / sizeof(SegmentPalette[0]);

} // namespace

// One callback object serves all segments and another all source objects. Both carry this object
// as a plain pointer that holds no reference, which is why the destructor has to detach them.
vtkSegmentation::vtkSegmentation()
  : SourceRepresentationName(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName())
  , Converter(vtkSmartPointer<vtkSegmentationConverter>::New())
  , SegmentCallback(vtkSmartPointer<vtkCallbackCommand>::New())
  , SourceCallback(vtkSmartPointer<vtkCallbackCommand>::New())
{
  this->SegmentCallback->SetClientData(this);
  this->SegmentCallback->SetCallback(vtkSegmentation::OnSegmentModified);
  this->SourceCallback->SetClientData(this);
  this->SourceCallback->SetCallback(vtkSegmentation::OnSourceDataModified);
}

// Segments and data objects are reference counted and may outlive the segmentation. An observer
// left on them would call back with a pointer to a destroyed object, so each stored tag is removed
// first.
vtkSegmentation::~vtkSegmentation()
{
  for (auto& observed : this->SegmentObservers)
  {
    observed.first->RemoveObserver(observed.second);
  }
  for (auto& observed : this->SourceObservers)
  {
    observed.first->RemoveObserver(observed.second);
  }
  this->SegmentObservers.clear();
  this->SourceObservers.clear();
}

void vtkSegmentation::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "SourceRepresentationName: " << this->SourceRepresentationName << "\n";
  os << indent << "Segments: " << this->SegmentIds.size() << "\n";
  for (const std::string& id : this->SegmentIds)
  {
    vtkSegment* segment = this->Segments[id];
    os << indent.GetNextIndent() << id << ": " << (segment->GetName() ? segment->GetName() : "") << "\n";
  }
  this->Converter->PrintSelf(os, indent.GetNextIndent());
}

//----------------------------------------------------------------------------
// Observation

void vtkSegmentation::OnSegmentModified(vtkObject* caller, unsigned long, void* clientData, void*)
{
  vtkSegmentation* self = static_cast<vtkSegmentation*>(clientData);
  vtkSegment* segment = vtkSegment::SafeDownCast(caller);
  if (!self || !segment)
  {
    return;
  }
  // Runs before the muting test on purpose: the change may be a new source object in the segment,
  // and that object has to be observed even while no SegmentModified event is sent.
  self->UpdateSourceObservers();
  if (!self->SegmentModifiedEnabled)
  {
    return;
  }
  // The local string owns the characters handed to the observers as event data, so the pointer is
  // valid only while the event is being handled.
  const std::string id = self->GetSegmentIdBySegment(segment);
  if (!id.empty())
  {
    self->InvokeEvent(SegmentModified, const_cast<char*>(id.c_str()));
  }
}

void vtkSegmentation::OnSourceDataModified(vtkObject* caller, unsigned long, void* clientData, void*)
{
  vtkSegmentation* self = static_cast<vtkSegmentation*>(clientData);
  // UpdatingRepresentations stops the recursion that would start when a conversion touches the
  // source object it reads from.
  if (!self || !self->SourceRepresentationModifiedEnabled || self->UpdatingRepresentations)
  {
    return;
  }
  // Every segment holding this object (a shared labelmap serves several).
  std::vector<std::string> ids;
  // IDs are gathered first because the updates below send events, and an observer of those may
  // change SegmentIds while it would still be iterated.
  for (const std::string& id : self->SegmentIds)
  {
    if (self->Segments[id]->GetRepresentation(self->SourceRepresentationName) == caller)
    {
      ids.push_back(id);
    }
  }
  for (const std::string& id : ids)
  {
    self->UpdateNonSourceRepresentations(id);
  }
}

// Brings the observers in line with the source objects the segments hold now. The set keeps an
// object once, so three segments on one labelmap give one observer and one callback per change,
// and that callback finds all three segments itself.
void vtkSegmentation::UpdateSourceObservers()
{
  std::set<vtkDataObject*> wanted;
  for (const std::string& id : this->SegmentIds)
  {
    if (vtkDataObject* object = this->Segments[id]->GetRepresentation(this->SourceRepresentationName))
    {
      wanted.insert(object);
    }
  }
  for (auto it = this->SourceObservers.begin(); it != this->SourceObservers.end();)
  {
    // First pass: objects that no segment uses as its source any longer lose their observer.
    // Erasing from the map returns the next entry, which keeps the loop valid.
    if (!wanted.count(it->first.GetPointer()))
    {
      it->first->RemoveObserver(it->second);
      it = this->SourceObservers.erase(it);
    }
    else
    {
      // Already observed. Taking it out of the set leaves just the new objects for the loop below,
      // so no object is observed twice.
      wanted.erase(it->first.GetPointer());
      ++it;
    }
  }
  for (vtkDataObject* object : wanted)
  {
    this->SourceObservers[object] = object->AddObserver(vtkCommand::ModifiedEvent, this->SourceCallback);
  }
}

// Hands back the previous state so that callers can restore it instead of switching it on; nested
// uses then keep the outer caller's muting.
bool vtkSegmentation::SetSourceRepresentationModifiedEnabled(bool enabled)
{
  const bool previous = this->SourceRepresentationModifiedEnabled;
  this->SourceRepresentationModifiedEnabled = enabled;
  return previous;
}

// Makes the derived representations of one segment again, or of all segments when the ID is empty.
// An unknown ID gives an empty list and so does nothing.
void vtkSegmentation::UpdateNonSourceRepresentations(const std::string& segmentId)
{
  std::vector<std::string> ids;
  if (segmentId.empty())
  {
    ids = this->SegmentIds;
  }
  else if (this->GetSegment(segmentId))
  {
    ids.push_back(segmentId);
  }
  const bool wasUpdating = this->UpdatingRepresentations;
  // Stays set until the last event is out, so a source change made by an observer of those events
  // starts no update inside this one.
  this->UpdatingRepresentations = true;
  for (const std::string& id : ids)
  {
    vtkSegment* segment = this->GetSegment(id);
    std::vector<std::string> names;
    segment->GetContainedRepresentationNames(names);
    const bool wasEnabled = this->SegmentModifiedEnabled;
    // Storing converted data modifies the segment. Muting replaces a SegmentModified event per
    // representation by the summary events sent after the loop.
    this->SegmentModifiedEnabled = false;
    bool changed = false;
    for (const std::string& name : names)
    {
      if (name == this->SourceRepresentationName)
      {
        continue;
      }
      // Each derived representation is made from the source, not from another derived one that may
      // be out of date itself.
      vtkSmartPointer<vtkSegmentationConversionPath> path =
        this->Converter->GetCheapestPath(this->SourceRepresentationName, name);
      if (!path)
      {
        // Cannot be made again from the source: it would be out of date.
        segment->RemoveRepresentation(name);
        changed = true;
        continue;
      }
      vtkNew<vtkSegmentationConversionParameters> parameters;
      this->Converter->GetConversionParametersForPath(parameters, path);
      if (!this->ApplyConversionPath(path, parameters, { segment }))
      {
        vtkErrorMacro("UpdateNonSourceRepresentations: failed to update " << name << " of segment " << id);
      }
      // Set after a failed conversion as well, so observers hear of the segment whether or not the
      // new data could be made.
      changed = true;
    }
    // Restored before the events go out, so that changes observers make to segments are reported
    // as usual.
    this->SegmentModifiedEnabled = wasEnabled;
    this->InvokeEvent(SourceRepresentationModified, const_cast<char*>(id.c_str()));
    if (changed)
    {
      this->InvokeEvent(RepresentationModified, const_cast<char*>(id.c_str()));
    }
  }
  this->UpdatingRepresentations = wasUpdating;
}

//----------------------------------------------------------------------------
// Copying

void vtkSegmentation::CopyConversionParameters(vtkSegmentation* source)
{
  if (source && source != this)
  {
    this->Converter->DeepCopy(source->Converter);
  }
}

// Replaces the whole content, keeping segment IDs and order. The source name and the converter
// settings are taken over before any segment is added, because AddSegment converts towards that
// name. Copying from null or from itself does nothing.
void vtkSegmentation::DeepCopy(vtkSegmentation* source)
{
  if (!source || source == this)
  {
    return;
  }
  this->RemoveAllSegments();
  this->SourceRepresentationName = source->SourceRepresentationName;
  this->CopyConversionParameters(source);
  // Maps an original object to its copy so that sharing survives: five segments on two labelmaps
  // end up on two copied labelmaps, not five.
  std::map<vtkDataObject*, vtkSmartPointer<vtkDataObject>> copies;
  for (const std::string& id : source->SegmentIds)
  {
    vtkSegment* original = source->Segments[id];
    vtkNew<vtkSegment> copy;
    copy->DeepCopyMetadata(original);
    std::vector<std::string> names;
    original->GetContainedRepresentationNames(names);
    for (const std::string& name : names)
    {
      vtkDataObject* object = original->GetRepresentation(name);
      auto found = copies.find(object);
      if (found == copies.end())
      {
        // NewInstance keeps the concrete type and returns an owned reference; Take adopts it
        // without adding another, which would leak the object.
        vtkSmartPointer<vtkDataObject> duplicate = vtkSmartPointer<vtkDataObject>::Take(object->NewInstance());
        duplicate->DeepCopy(object);
        found = copies.emplace(object, duplicate).first;
      }
      copy->AddRepresentation(name, found->second);
    }
    // Without an insertion ID the segment goes to the end, so walking the source's SegmentIds
    // reproduces its order.
    this->AddSegment(copy, id);
  }
  this->InvokeEvent(SourceRepresentationModified, nullptr);
  this->Modified();
}

//----------------------------------------------------------------------------
// Segments

std::string vtkSegmentation::GenerateUniqueSegmentID(std::string base)
{
  // An empty base always gets a number, while a given base is returned unchanged if it is free.
  // With Segment_1 in use, an empty base gives Segment_2; a base "liver" gives "liver", or
  // "liver_1" when "liver" is taken. Counting restarts at 1, so numbers of removed segments are
  // used again.
  const bool numbered = base.empty();
  if (numbered)
  {
    base = "Segment";
  }
  else if (!this->Segments.count(base))
  {
    return base;
  }
  for (unsigned long postfix = 1;; ++postfix)
  {
    std::string candidate = base + "_" + std::to_string(postfix);
    if (!this->Segments.count(candidate))
    {
      return candidate;
    }
  }
}

// Makes an object of the right type without content. The converter rules are asked first and the
// first that knows the name wins; labelmap and closed surface have a fallback for when no rule
// does. For other names the result can be null, which callers test.
vtkSmartPointer<vtkDataObject> vtkSegmentation::CreateEmptyRepresentation(const std::string& representationName)
{
  vtkSmartPointer<vtkDataObject> object;
  for (const auto& rule : vtkSegmentationConverterFactory::GetInstance()->GetConverterRules())
  {
    if (vtkDataObject* made = rule->ConstructRepresentationObjectByRepresentation(representationName))
    {
      object = vtkSmartPointer<vtkDataObject>::Take(made);
      break;
    }
  }
  if (!object && representationName == vtkSegmentationConverter::GetBinaryLabelmapRepresentationName())
  {
    object = vtkSmartPointer<vtkOrientedImageData>::New();
  }
  if (!object && representationName == vtkSegmentationConverter::GetClosedSurfaceRepresentationName())
  {
    object = vtkSmartPointer<vtkPolyData>::New();
  }
  // The cast gives null for a null object or one of another type, so just images enter here. They
  // take over the reference geometry, if one is set, so that later voxels fall into that grid.
  if (vtkOrientedImageData* image = vtkOrientedImageData::SafeDownCast(object))
  {
    const std::string geometry =
      this->Converter->GetConversionParameter(vtkSegmentationConverter::GetReferenceImageGeometryParameterName());
    if (!geometry.empty())
    {
      vtkSegmentationConverter::DeserializeImageGeometry(geometry, image, false);
    }
    // The stored geometry brings the reference's own extent with it. It is overwritten here, after
    // reading, because the new segment has no voxels yet.
    image->SetExtent(0, -1, 0, -1, 0, -1);
    image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  }
  return object;
}

// Starts from whichever representation the segment holds that leads to the target at the lowest
// cost, not necessarily from the source. This lets AddSegment accept a segment that lacks the
// source. On equal costs the first one found stays.
bool vtkSegmentation::ConvertSegment(vtkSegment* segment, const std::string& targetRepresentationName)
{
  std::vector<std::string> names;
  segment->GetContainedRepresentationNames(names);
  vtkSmartPointer<vtkSegmentationConversionPath> best;
  for (const std::string& name : names)
  {
    vtkSmartPointer<vtkSegmentationConversionPath> path =
      this->Converter->GetCheapestPath(name, targetRepresentationName);
    if (path && (!best || path->GetCost() < best->GetCost()))
    {
      best = path;
    }
  }
  if (!best)
  {
    return false;
  }
  vtkNew<vtkSegmentationConversionParameters> parameters;
  this->Converter->GetConversionParametersForPath(parameters, best);
  // The target is looked up as well, so true means that the representation is really there.
  return this->ApplyConversionPath(best, parameters, { segment }) &&
         segment->GetRepresentation(targetRepresentationName) != nullptr;
}

// Runs the rules of the path one after the other, each over all segments before the next begins,
// since a rule reads what the previous one stored in the segments. Intermediate representations
// are not removed after success. Returns false at the first rule that fails for any segment.
bool vtkSegmentation::ApplyConversionPath(vtkSegmentationConversionPath* path,
  vtkSegmentationConversionParameters* parameters, const std::vector<vtkSegment*>& segments)
{
  for (int r = 0; r < path->GetNumberOfRules(); ++r)
  {
    // A fresh instance keeps the state of this run out of the rule object that the path holds. The
    // new instance is owned here and released at the end of the step.
    vtkSmartPointer<vtkSegmentationConverterRule> rule =
      vtkSmartPointer<vtkSegmentationConverterRule>::Take(path->GetRule(r)->CreateRuleInstance());
    rule->SetConversionParameters(parameters);
    // Once PreConvert has been called, PostConvert runs on every way out: after its failure, on
    // abort and after the loop. Keep that pairing when adding a return.
    if (!rule->PreConvert(this))
    {
      rule->PostConvert(this);
      return false;
    }
    bool success = true;
    // A conversion of many segments tells how far it has come (the fraction
    // of the path's conversions done) with ProgressEvent; an observer that
    // sets the abort flag stops it, and what it made is taken back.
    const bool tellProgress = segments.size() > 1 && this->HasObserver(vtkCommand::ProgressEvent);
    std::size_t converted = 0;
    for (vtkSegment* segment : segments)
    {
      if (!rule->Convert(segment))
      {
        vtkErrorMacro("ApplyConversionPath: conversion of segment " << this->GetSegmentIdBySegment(segment) << " to "
                                                                    << rule->GetTargetRepresentationName()
                                                                    << " failed");
        // The remaining segments are still tried with this rule; just the following rules are
        // given up.
        success = false;
      }
      ++converted;
      if (tellProgress)
      {
        // Example: two rules and four segments, third segment of the second rule done: (1 + 3/4) /
        // 2 = 0.875. Failed segments count too, so the value still reaches 1.
        double progress =
          (static_cast<double>(r) + static_cast<double>(converted) / segments.size()) / path->GetNumberOfRules();
        // InvokeEvent returns a value other than 0 when an observer has set its abort flag.
        if (this->InvokeEvent(vtkCommand::ProgressEvent, &progress) != 0)
        {
          rule->PostConvert(this);
          // Takes back the targets of all rules run so far, the current one included, from all the
          // segments, also those this rule had not reached yet.
          for (int made = 0; made <= r; ++made)
          {
            const std::string target = path->GetRule(made)->GetTargetRepresentationName();
            for (vtkSegment* undone : segments)
            {
              undone->RemoveRepresentation(target);
            }
          }
          return false;
        }
      }
    }
    rule->PostConvert(this);
    if (!success)
    {
      return false;
    }
  }
  return true;
}

// Gets the segment ready completely before it enters the lists, so a refused segment leaves the
// lists and observers as they were. The steps are: check, convert to the source, make the shared
// representations, name, insert, observe, report.
bool vtkSegmentation::AddSegment(vtkSegment* segment, const std::string& segmentId,
  const std::string& insertBeforeSegmentId)
{
  if (!segment)
  {
    vtkErrorMacro("AddSegment: invalid segment");
    return false;
  }
  // SegmentObservers is keyed by the segment and GetSegmentIdBySegment returns a single ID, so one
  // segment object may stand under one ID only.
  if (!this->GetSegmentIdBySegment(segment).empty())
  {
    vtkErrorMacro("AddSegment: the segment is already in this segmentation");
    return false;
  }
  // Only a missing ID is generated. A given one is taken literally and refused below if it exists;
  // callers wanting a variant call GenerateUniqueSegmentID first.
  const std::string id = segmentId.empty() ? this->GenerateUniqueSegmentID() : segmentId;
  if (this->Segments.count(id))
  {
    vtkErrorMacro("AddSegment: a segment with ID " << id << " already exists");
    return false;
  }

  // Representations the other segments all hold, to be made for this one.
  std::vector<std::string> shared;
  // Has to be asked before the insertion, as the new segment would otherwise reduce the list to
  // what it holds itself. The list is empty for the first segment.
  this->GetContainedRepresentationNames(shared);

  const bool wasUpdating = this->UpdatingRepresentations;
  // The segment's source object may already be observed through another segment; the flag keeps
  // the conversions below from starting updates of that one.
  this->UpdatingRepresentations = true;
  std::vector<std::string> held;
  segment->GetContainedRepresentationNames(held);
  if (!segment->GetRepresentation(this->SourceRepresentationName))
  {
    bool ok = false;
    // A segment with no data at all gets an empty source object. One with other data has to be
    // convertible, otherwise its content would be silently replaced by an empty object.
    if (held.empty())
    {
      vtkSmartPointer<vtkDataObject> empty = this->CreateEmptyRepresentation(this->SourceRepresentationName);
      ok = empty && segment->AddRepresentation(this->SourceRepresentationName, empty);
    }
    else
    {
      ok = this->ConvertSegment(segment, this->SourceRepresentationName);
    }
    if (!ok)
    {
      this->UpdatingRepresentations = wasUpdating;
      vtkErrorMacro("AddSegment: segment " << id << " cannot be converted to the source representation "
                                           << this->SourceRepresentationName);
      return false;
    }
  }
  for (const std::string& name : shared)
  {
    if (!segment->GetRepresentation(name) && !this->ConvertSegment(segment, name))
    {
      // Only a warning: the segment is still added. ContainsRepresentation then answers false for
      // this name, as not every segment holds it any more.
      vtkWarningMacro("AddSegment: could not make " << name << " for segment " << id);
    }
  }
  this->UpdatingRepresentations = wasUpdating;

  // Done before the observer is attached, so the default name causes no SegmentModified event for
  // a segment that observers have not heard of yet.
  if (!segment->GetName() || !*segment->GetName())
  {
    segment->SetName(id.c_str());
  }

  auto position = this->SegmentIds.end();
  if (!insertBeforeSegmentId.empty())
  {
    // An ID that is not in the list yields the end position, so the segment is appended rather
    // than refused.
    position = std::find(this->SegmentIds.begin(), this->SegmentIds.end(), insertBeforeSegmentId);
  }
  // SegmentIds holds the order, Segments the objects. Both must list the same IDs, since other
  // methods look up Segments[id] without testing the result.
  this->SegmentIds.insert(position, id);
  this->Segments[id] = segment;
  this->SegmentObservers[segment] = segment->AddObserver(vtkCommand::ModifiedEvent, this->SegmentCallback);
  this->UpdateSourceObservers();

  this->Modified();
  this->InvokeEvent(SegmentAdded, const_cast<char*>(id.c_str()));
  return true;
}

// Returns the ID actually used, which differs from the one asked for when that was taken, or an
// empty string on failure. The empty objects are put in before AddSegment, which then finds
// nothing left to convert.
std::string vtkSegmentation::AddEmptySegment(std::string segmentId, std::string segmentName, double* color)
{
  const std::string id = this->GenerateUniqueSegmentID(segmentId);
  vtkNew<vtkSegment> segment;
  segment->SetName(segmentName.empty() ? id.c_str() : segmentName.c_str());
  segment->SetNameAutoGenerated(segmentName.empty());
  if (color)
  {
    segment->SetColor(color[0], color[1], color[2]);
    segment->SetColorAutoGenerated(false);
  }
  else
  {
    double picked[3];
    // The number of segments before the addition serves as index, so the first segment gets
    // palette entry 0.
    GetDefaultSegmentColor(static_cast<unsigned int>(this->GetNumberOfSegments()), picked);
    segment->SetColor(picked);
    segment->SetColorAutoGenerated(true);
  }
  // Empty objects for the source and for every representation all segments hold.
  std::vector<std::string> names;
  this->GetContainedRepresentationNames(names);
  // The source is usually in the list already; the test in the loop skips the second mention.
  names.push_back(this->SourceRepresentationName);
  for (const std::string& name : names)
  {
    if (!segment->GetRepresentation(name))
    {
      if (vtkSmartPointer<vtkDataObject> empty = this->CreateEmptyRepresentation(name))
      {
        segment->AddRepresentation(name, empty);
      }
    }
  }
  if (!this->AddSegment(segment, id))
  {
    return std::string();
  }
  return id;
}

// The colour depends on nothing but the index, so the same index gives the same colour in any
// segmentation. Components range from 0 to 1.
void vtkSegmentation::GetDefaultSegmentColor(unsigned int index, double color[3])
{
  if (index < static_cast<unsigned int>(SegmentPaletteSize))
  {
    const double* picked = SegmentPalette[index];
    std::copy(picked, picked + 3, color);
    return;
  }
  // Past the palette (an atlas of a hundred labels) every segment still gets
  // a colour of its own: hues a golden angle apart, in three shades.
  const unsigned int n = index - static_cast<unsigned int>(SegmentPaletteSize);
  const double goldenRatioConjugate = 0.6180339887498949;
  // Keeps the fractional part as hue. Index 12 is the first past the palette: n = 0, hue 0.13.
  // Index 13 gives n = 1 and 0.748; index 16 gives n = 4 and 2.602, which wraps to 0.602.
  const double hue = std::fmod(0.13 + n * goldenRatioConjugate, 1.0);
  const double saturation[3] = { 0.55, 0.75, 0.40 };
  const double value[3] = { 0.90, 0.70, 0.80 };
  // Saturation changes with every colour and brightness with every third one, so their nine
  // pairings repeat after nine colours. For n = 4 they are 0.75 and 0.70.
  vtkMath::HSVToRGB(hue, saturation[n % 3], value[(n / 3) % 3], color, color + 1, color + 2);
}

// Detaches the segment and reports the removal last, when GetSegment no longer finds the ID. An
// unknown ID causes just a warning and no event.
void vtkSegmentation::RemoveSegment(const std::string& segmentId)
{
  auto found = this->Segments.find(segmentId);
  if (found == this->Segments.end())
  {
    vtkWarningMacro("RemoveSegment: no segment with ID " << segmentId);
    return;
  }
  // Holds a reference, so the segment still exists while the SegmentRemoved event is handled, even
  // if the map owned the last one.
  vtkSmartPointer<vtkSegment> segment = found->second;
  auto observer = this->SegmentObservers.find(segment);
  if (observer != this->SegmentObservers.end())
  {
    segment->RemoveObserver(observer->second);
    this->SegmentObservers.erase(observer);
  }
  this->Segments.erase(found);
  this->SegmentIds.erase(std::find(this->SegmentIds.begin(), this->SegmentIds.end(), segmentId));
  this->UpdateSourceObservers();
  this->Modified();
  const std::string id = segmentId; // the caller's string may belong to the segment
  this->InvokeEvent(SegmentRemoved, const_cast<char*>(id.c_str()));
}

// Null and foreign segments both give an empty ID and end in the warning.
void vtkSegmentation::RemoveSegment(vtkSegment* segment)
{
  const std::string id = this->GetSegmentIdBySegment(segment);
  if (id.empty())
  {
    vtkWarningMacro("RemoveSegment: the segment is not in this segmentation");
    return;
  }
  this->RemoveSegment(id);
}

void vtkSegmentation::RemoveAllSegments()
{
  // A copy, because each removal shortens SegmentIds. Observers get one SegmentRemoved event per
  // segment.
  const std::vector<std::string> ids = this->SegmentIds;
  for (const std::string& id : ids)
  {
    this->RemoveSegment(id);
  }
}

vtkSegment* vtkSegmentation::GetSegment(const std::string& segmentId)
{
  // Searches with find rather than the index operator, which would insert a null segment for an
  // unknown ID. The returned pointer is borrowed; the segmentation keeps its own reference.
  auto found = this->Segments.find(segmentId);
  return found == this->Segments.end() ? nullptr : found->second.GetPointer();
}

vtkSegment* vtkSegmentation::GetNthSegment(unsigned int index)
{
  return index < this->SegmentIds.size() ? this->GetSegment(this->SegmentIds[index]) : nullptr;
}

// An index past the end gives an empty string, which no segment has as its ID because AddSegment
// replaces an empty one.
std::string vtkSegmentation::GetNthSegmentID(unsigned int index)
{
  return index < this->SegmentIds.size() ? this->SegmentIds[index] : std::string();
}

int vtkSegmentation::GetNumberOfSegments()
{
  return static_cast<int>(this->SegmentIds.size());
}

// Position in SegmentIds, or -1 for an unknown ID; SetSegmentIndex relies on the negative value.
int vtkSegmentation::GetSegmentIndex(const std::string& segmentId)
{
  auto found = std::find(this->SegmentIds.begin(), this->SegmentIds.end(), segmentId);
  return found == this->SegmentIds.end() ? -1 : static_cast<int>(found - this->SegmentIds.begin());
}

// The new index is the final position, counted after the segment was taken out. With A B C D,
// moving A to 2 leaves B C D and then gives B C A D.
bool vtkSegmentation::SetSegmentIndex(const std::string& segmentId, unsigned int newIndex)
{
  const int current = this->GetSegmentIndex(segmentId);
  if (current < 0)
  {
    vtkErrorMacro("SetSegmentIndex: no segment with ID " << segmentId);
    return false;
  }
  if (newIndex >= this->SegmentIds.size())
  {
    vtkErrorMacro("SetSegmentIndex: index " << newIndex << " out of range");
    return false;
  }
  if (static_cast<unsigned int>(current) == newIndex)
  {
    return true;
  }
  // The argument may refer to an element of SegmentIds, which the erase below would shift or
  // destroy.
  const std::string id = segmentId;
  this->SegmentIds.erase(this->SegmentIds.begin() + current);
  // The list is one shorter here, so the largest index allowed by the check above equals its size
  // and means appending.
  this->SegmentIds.insert(this->SegmentIds.begin() + newIndex, id);
  this->Modified();
  this->InvokeEvent(SegmentsOrderModified, nullptr);
  return true;
}

// Moves a group of segments in front of another one, or to the end when no target is named. All
// IDs are checked first, so a refused call changes nothing. With A B C D, moving D, A before C
// leaves B C and gives B D A C.
bool vtkSegmentation::ReorderSegments(std::vector<std::string> segmentIdsToMove, std::string insertBeforeSegmentId)
{
  for (const std::string& id : segmentIdsToMove)
  {
    if (!this->Segments.count(id))
    {
      vtkErrorMacro("ReorderSegments: no segment with ID " << id);
      return false;
    }
    if (id == insertBeforeSegmentId)
    {
      vtkErrorMacro("ReorderSegments: segment " << id << " cannot be inserted before itself");
      return false;
    }
  }
  if (!insertBeforeSegmentId.empty() && !this->Segments.count(insertBeforeSegmentId))
  {
    vtkErrorMacro("ReorderSegments: no segment with ID " << insertBeforeSegmentId);
    return false;
  }
  std::vector<std::string> order;
  std::vector<std::string> moved;
  for (const std::string& id : segmentIdsToMove)
  {
    // A repeated ID counts once, at its first place. Without this the segment would appear twice
    // in the new order.
    if (std::find(moved.begin(), moved.end(), id) == moved.end())
    {
      moved.push_back(id);
    }
  }
  for (const std::string& id : this->SegmentIds)
  {
    if (std::find(moved.begin(), moved.end(), id) == moved.end())
    {
      order.push_back(id);
    }
  }
  auto position =
    insertBeforeSegmentId.empty() ? order.end() : std::find(order.begin(), order.end(), insertBeforeSegmentId);
  // The group follows the order of the argument, not the order the segments had before.
  order.insert(position, moved.begin(), moved.end());
  // An unchanged order sends no event and leaves the modification time alone.
  if (order == this->SegmentIds)
  {
    return true;
  }
  this->SegmentIds = order;
  this->Modified();
  this->InvokeEvent(SegmentsOrderModified, nullptr);
  return true;
}

void vtkSegmentation::GetSegmentIDs(std::vector<std::string>& segmentIds)
{
  segmentIds = this->SegmentIds;
}

void vtkSegmentation::GetSegmentIDs(vtkStringArray* segmentIds)
{
  if (!segmentIds)
  {
    return;
  }
  segmentIds->Initialize();
  for (const std::string& id : this->SegmentIds)
  {
    segmentIds->InsertNextValue(id);
  }
}

// An empty value matches any segment that carries the tag, whatever it is set to. Results come in
// segment order and replace the previous content of the list.
void vtkSegmentation::GetSegmentIDsByTag(std::vector<std::string>& segmentIds, const std::string& tag,
  const std::string& value)
{
  segmentIds.clear();
  for (const std::string& id : this->SegmentIds)
  {
    std::string tagValue;
    if (this->Segments[id]->GetTag(tag, tagValue) && (value.empty() || value == tagValue))
    {
      segmentIds.push_back(id);
    }
  }
}

// Compares addresses, not content, so a copy of a segment is not found. The empty result is the
// sign for "not in here" that AddSegment and RemoveSegment test.
std::string vtkSegmentation::GetSegmentIdBySegment(vtkSegment* segment)
{
  if (!segment)
  {
    return std::string();
  }
  for (const auto& entry : this->Segments)
  {
    if (entry.second == segment)
    {
      return entry.first;
    }
  }
  return std::string();
}

// Narrower than AddSegment, which also tries to convert. Accepted are: any segment while the list
// is empty, and later one that holds the source representation or no representation at all.
bool vtkSegmentation::CanAcceptSegment(vtkSegment* segment)
{
  if (!segment)
  {
    return false;
  }
  if (this->SegmentIds.empty() || segment->GetRepresentation(this->SourceRepresentationName))
  {
    return true;
  }
  std::vector<std::string> names;
  segment->GetContainedRepresentationNames(names);
  return names.empty();
}

// Adds a copy of a segment from another segmentation and, when asked to, removes the original,
// which makes it a move. Copying within the same segmentation is refused.
bool vtkSegmentation::CopySegmentFromSegmentation(vtkSegmentation* fromSegmentation, std::string segmentId,
  bool removeFromSource)
{
  if (!fromSegmentation || fromSegmentation == this)
  {
    vtkErrorMacro("CopySegmentFromSegmentation: invalid source segmentation");
    return false;
  }
  vtkSegment* original = fromSegmentation->GetSegment(segmentId);
  if (!original)
  {
    vtkErrorMacro("CopySegmentFromSegmentation: no segment with ID " << segmentId << " in the source");
    return false;
  }
  if (!this->CanAcceptSegment(original))
  {
    vtkErrorMacro("CopySegmentFromSegmentation: the segment does not hold the source representation "
                  << this->SourceRepresentationName);
    return false;
  }
  vtkNew<vtkSegment> copy;
  copy->DeepCopy(original);
  // A labelmap shared with other segments: keep only this segment's voxels.
  const std::string labelmapName = vtkSegmentationConverter::GetBinaryLabelmapRepresentationName();
  if (fromSegmentation->GetNumberOfLayers(labelmapName) < fromSegmentation->GetNumberOfSegments() ||
      fromSegmentation->GetNumberOfSegments() > 1)
  {
    vtkOrientedImageData* image = vtkOrientedImageData::SafeDownCast(copy->GetRepresentation(labelmapName));
    vtkDataArray* scalars = (image && !image->IsEmpty()) ? image->GetPointData()->GetScalars() : nullptr;
    if (scalars)
    {
      // The copy keeps its label value instead of being renumbered to 1, so the voxels with that
      // label stay as they are and all others become background.
      const double label = copy->GetLabelValue();
      for (vtkIdType v = 0; v < scalars->GetNumberOfTuples(); ++v)
      {
        if (scalars->GetComponent(v, 0) != label)
        {
          scalars->SetComponent(v, 0, 0.0);
        }
      }
      // SetComponent does not update the modification time, so the change is announced once after
      // the loop.
      scalars->Modified();
    }
  }
  // The ID is kept if it is free here, else it gets a number, since AddSegment would refuse a
  // duplicate.
  const std::string newId = this->GenerateUniqueSegmentID(segmentId);
  if (!this->AddSegment(copy, newId))
  {
    return false;
  }
  // Comes after the successful addition, so a failed move leaves the original where it is.
  if (removeFromSource)
  {
    fromSegmentation->RemoveSegment(segmentId);
  }
  return true;
}

//----------------------------------------------------------------------------
// Representations

void vtkSegmentation::SetSourceRepresentationName(const std::string& representationName)
{
  if (representationName.empty() || representationName == this->SourceRepresentationName)
  {
    return;
  }
  // Just the name and the observed objects change; no segment is converted here. An empty or
  // unchanged name has returned before this point.
  this->SourceRepresentationName = representationName;
  this->UpdateSourceObservers();
  this->Modified();
  this->InvokeEvent(SourceRepresentationModified, nullptr);
}

// True only if every segment holds the representation. A segmentation without segments contains
// none, so the answer is then false, not true.
bool vtkSegmentation::ContainsRepresentation(const std::string& representationName)
{
  if (this->SegmentIds.empty())
  {
    return false;
  }
  for (const std::string& id : this->SegmentIds)
  {
    if (!this->Segments[id]->GetRepresentation(representationName))
    {
      return false;
    }
  }
  return true;
}

void vtkSegmentation::GetContainedRepresentationNames(std::vector<std::string>& representationNames)
{
  representationNames.clear();
  if (this->SegmentIds.empty())
  {
    return;
  }
  // A representation common to all must be in the first segment, so its names are the candidates
  // and the others merely strike some out. The order of the result is that of the first segment.
  this->Segments[this->SegmentIds.front()]->GetContainedRepresentationNames(representationNames);
  representationNames.erase(std::remove_if(representationNames.begin(), representationNames.end(),
                              [this](const std::string& name) { return !this->ContainsRepresentation(name); }),
    representationNames.end());
}

// Does nothing and succeeds if the target is the source or is already held by all segments.
// Setting alwaysConvert makes an existing one again, but not the source.
bool vtkSegmentation::CreateRepresentation(const std::string& targetRepresentationName, bool alwaysConvert)
{
  if (targetRepresentationName == this->SourceRepresentationName)
  {
    return true;
  }
  if (!alwaysConvert && this->ContainsRepresentation(targetRepresentationName))
  {
    return true;
  }
  vtkSmartPointer<vtkSegmentationConversionPath> path =
    this->Converter->GetCheapestPath(this->SourceRepresentationName, targetRepresentationName);
  if (!path)
  {
    vtkErrorMacro("CreateRepresentation: no conversion from " << this->SourceRepresentationName << " to "
                                                              << targetRepresentationName);
    return false;
  }
  vtkNew<vtkSegmentationConversionParameters> parameters;
  this->Converter->GetConversionParametersForPath(parameters, path);
  return this->CreateRepresentation(path, parameters);
}

// Runs a given path over all segments. It has to begin at the source representation, and one
// without rules is refused.
bool vtkSegmentation::CreateRepresentation(vtkSegmentationConversionPath* path,
  vtkSegmentationConversionParameters* parameters)
{
  if (!path || path->GetNumberOfRules() == 0)
  {
    vtkErrorMacro("CreateRepresentation: invalid conversion path");
    return false;
  }
  if (path->GetSourceRepresentationName() != this->SourceRepresentationName)
  {
    vtkErrorMacro("CreateRepresentation: the path starts from " << path->GetSourceRepresentationName()
                                                                << ", not from the source representation");
    return false;
  }
  // The converter's values come first and the caller's are copied over them, so a caller may pass
  // a few parameters, or null for none.
  vtkNew<vtkSegmentationConversionParameters> values;
  this->Converter->GetConversionParametersForPath(values, path);
  if (parameters)
  {
    values->CopyParameters(parameters);
  }

  std::vector<std::string> namesBefore;
  this->GetContainedRepresentationNames(namesBefore);

  const bool wasEnabled = this->SegmentModifiedEnabled;
  const bool wasUpdating = this->UpdatingRepresentations;
  // Both flags are off limits to observers during the run: storing results would otherwise send
  // SegmentModified events, and touching the source would start a second conversion.
  this->SegmentModifiedEnabled = false;
  this->UpdatingRepresentations = true;
  std::vector<vtkSegment*> segments;
  for (const std::string& id : this->SegmentIds)
  {
    segments.push_back(this->Segments[id]);
  }
  const bool success = this->ApplyConversionPath(path, values, segments);
  this->SegmentModifiedEnabled = wasEnabled;
  this->UpdatingRepresentations = wasUpdating;
  this->UpdateSourceObservers();

  // Sent after a failed or stopped run too, because some segments may have changed by then.
  for (const std::string& id : this->SegmentIds)
  {
    this->InvokeEvent(RepresentationModified, const_cast<char*>(id.c_str()));
  }
  std::vector<std::string> namesAfter;
  this->GetContainedRepresentationNames(namesAfter);
  // Making a representation again leaves the names as they were, so this event marks a change in
  // what is available, not in the data.
  if (namesAfter != namesBefore)
  {
    this->InvokeEvent(ContainedRepresentationNamesModified, nullptr);
  }
  this->Modified();
  return success;
}

// Succeeds also when no segment held the representation, but then sends no event. The source is
// refused because the others are made from it.
bool vtkSegmentation::RemoveRepresentation(const std::string& representationName)
{
  if (representationName == this->SourceRepresentationName)
  {
    vtkErrorMacro("RemoveRepresentation: the source representation " << representationName << " cannot be removed");
    return false;
  }
  const bool wasEnabled = this->SegmentModifiedEnabled;
  this->SegmentModifiedEnabled = false;
  bool removed = false;
  for (const std::string& id : this->SegmentIds)
  {
    // The call stands to the left of the "or" so that it runs for each segment. The other way
    // round, it would be skipped after the first success.
    removed = this->Segments[id]->RemoveRepresentation(representationName) || removed;
  }
  this->SegmentModifiedEnabled = wasEnabled;
  if (removed)
  {
    this->InvokeEvent(RepresentationModified, nullptr);
    this->InvokeEvent(ContainedRepresentationNamesModified, nullptr);
    this->Modified();
  }
  return true;
}

void vtkSegmentation::GetPossibleConversions(const std::string& targetRepresentationName,
  vtkSegmentationConversionPaths* paths)
{
  this->Converter->GetPossibleConversions(this->SourceRepresentationName, targetRepresentationName, paths);
}

//----------------------------------------------------------------------------
// Layers and geometry

int vtkSegmentation::GetNumberOfLayers(const std::string& representationName)
{
  // Counts distinct objects by address: five segments on two labelmaps give 2. Segments without
  // the representation add nothing.
  std::set<vtkDataObject*> layers;
  for (const std::string& id : this->SegmentIds)
  {
    if (vtkDataObject* object = this->Segments[id]->GetRepresentation(representationName))
    {
      layers.insert(object);
    }
  }
  return static_cast<int>(layers.size());
}

// Numbers the layers by first appearance in segment order, so reordering segments can change the
// numbers. If three segments hold X, Y and X, their layers are 0, 1 and 0. Returns -1 for an
// unknown segment or a missing representation.
int vtkSegmentation::GetLayerIndex(const std::string& segmentId, const std::string& representationName)
{
  vtkSegment* segment = this->GetSegment(segmentId);
  vtkDataObject* wanted = segment ? segment->GetRepresentation(representationName) : nullptr;
  if (!wanted)
  {
    return -1;
  }
  std::vector<vtkDataObject*> layers;
  for (const std::string& id : this->SegmentIds)
  {
    vtkDataObject* object = this->Segments[id]->GetRepresentation(representationName);
    if (object && std::find(layers.begin(), layers.end(), object) == layers.end())
    {
      if (object == wanted)
      {
        // The distinct objects met before this one are exactly the layers with lower numbers.
        return static_cast<int>(layers.size());
      }
      layers.push_back(object);
    }
  }
  return -1;
}

namespace
{
/// The voxels of \a image equal to \a label as a 0/1 image in the grid of
/// \a geometry (only over the voxels the label covers).
vtkSmartPointer<vtkOrientedImageData> LabelMaskInGeometry(vtkOrientedImageData* image, int label,
  vtkOrientedImageData* geometry)
{
  int labelExtent[6];
  // Null when no voxel has the label. The caller treats that like a segment without a labelmap.
  if (!vtkOrientedImageDataResample::CalculateLabelExtent(image, label, labelExtent))
  {
    return nullptr;
  }
  vtkNew<vtkOrientedImageData> mask;
  mask->CopyGeometry(image);
  mask->SetExtent(labelExtent);
  mask->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  vtkDataArray* out = mask->GetPointData()->GetScalars();
  vtkDataArray* in = image->GetPointData()->GetScalars();
  const int* e = image->GetExtent();
  const vtkIdType nx = e[1] - e[0] + 1, ny = e[3] - e[2] + 1;
  // The mask is filled with i running fastest, the order in which image voxels are stored, so its
  // offset can simply count up.
  vtkIdType o = 0;
  for (int k = labelExtent[4]; k <= labelExtent[5]; ++k)
    for (int j = labelExtent[2]; j <= labelExtent[3]; ++j)
      for (int i = labelExtent[0]; i <= labelExtent[1]; ++i, ++o)
      {
        // The source offset has to be computed because the label's extent covers just a part of
        // the image. For an image starting at 0 with 10 by 10 voxels per slice, (2, 3, 1) gives 2
        // + 10 * (3 + 10 * 1) = 132.
        const vtkIdType v = (i - e[0]) + nx * ((j - e[2]) + ny * vtkIdType(k - e[4]));
        out->SetComponent(o, 0, in->GetComponent(v, 0) == label ? 1 : 0);
      }
  if (vtkOrientedImageDataResample::DoGeometriesMatch(mask, geometry))
  {
    // Already in the target grid, so resampling is spared. The result covers the label's extent,
    // not the whole extent of the geometry.
    return mask.GetPointer();
  }
  vtkNew<vtkOrientedImageData> reference;
  reference->CopyGeometry(geometry);
  int extent[6];
  // Limits the resampling to the part of the target grid that the label overlaps, which is cheaper
  // than filling the entire grid.
  vtkOrientedImageDataResample::TransformExtent(labelExtent, image, geometry, extent);
  reference->SetExtent(extent);
  auto resampled = vtkSmartPointer<vtkOrientedImageData>::New();
  // Uses the default nearest neighbour mode, so the values stay 0 or 1.
  if (!vtkOrientedImageDataResample::ResampleOrientedImageToReferenceOrientedImage(mask, reference, resampled))
  {
    return nullptr;
  }
  return resampled;
}
} // namespace

// Packs the labelmaps of all segments into as few shared images as a first-fit search finds. Each
// segment goes into the first layer where its voxels are all unused, or into a new one. When
// forced into a single layer, overlaps are resolved in favour of the later segment. The new layers
// are separate images, so the old ones can be read until the last segment is done.
bool vtkSegmentation::CollapseBinaryLabelmaps(bool forceToSingleLayer)
{
  const std::string labelmapName = vtkSegmentationConverter::GetBinaryLabelmapRepresentationName();
  if (this->SourceRepresentationName != labelmapName)
  {
    vtkErrorMacro("CollapseBinaryLabelmaps: the source representation is not " << labelmapName);
    return false;
  }
  // Covers the labelled voxels of all segments, so the layers have room for them without carrying
  // unused margins.
  const std::string geometryString = this->DetermineCommonLabelmapGeometry(EXTENT_UNION_OF_EFFECTIVE_SEGMENTS);
  vtkNew<vtkOrientedImageData> geometry;
  if (geometryString.empty() || !vtkSegmentationConverter::DeserializeImageGeometry(geometryString, geometry, false))
  {
    return true; // no labelmap at all
  }
  struct Layer
  {
    vtkSmartPointer<vtkOrientedImageData> Image;
    // Starts at 1 because 0 is background. It rises with each segment placed, and a value above
    // maxLabel marks the layer as full.
    int NextLabel{ 1 };
  };
  std::vector<Layer> layers;
  // A forced single layer holds every segment, so it may need labels above 255.
  const bool wide = forceToSingleLayer && this->SegmentIds.size() > VTK_UNSIGNED_CHAR_MAX;
  // Example without force: 300 segments that do not overlap fill labels 1 to 255 of a first layer
  // and 1 to 45 of a second. With force, the same 300 share one layer of 16-bit voxels.
  const int maxLabel = wide ? VTK_UNSIGNED_SHORT_MAX : VTK_UNSIGNED_CHAR_MAX;
  auto newLayer = [&]() {
    Layer layer;
    layer.Image = vtkSmartPointer<vtkOrientedImageData>::New();
    layer.Image->CopyGeometry(geometry);
    layer.Image->SetExtent(geometry->GetExtent());
    layer.Image->AllocateScalars(wide ? VTK_UNSIGNED_SHORT : VTK_UNSIGNED_CHAR, 1);
    layer.Image->FillScalars(0);
    layers.push_back(layer);
    return layers.size() - 1;
  };

  // The loop replaces source objects while the layers are half filled. Updates of the derived
  // representations from that state are held back until all segments are placed.
  const bool wasEnabled = this->SetSourceRepresentationModifiedEnabled(false);
  for (const std::string& id : this->SegmentIds)
  {
    vtkSegment* segment = this->Segments[id];
    vtkOrientedImageData* image = vtkOrientedImageData::SafeDownCast(segment->GetRepresentation(labelmapName));
    vtkSmartPointer<vtkOrientedImageData> mask =
      image ? LabelMaskInGeometry(image, segment->GetLabelValue(), geometry) : nullptr;
    const int* me = mask ? mask->GetExtent() : nullptr;
    vtkDataArray* maskScalars = mask ? mask->GetPointData()->GetScalars() : nullptr;
    // Voxels of the mask, as offsets into the layer images.
    std::vector<vtkIdType> voxels;
    if (maskScalars)
    {
      const int* ge = geometry->GetExtent();
      const vtkIdType nx = ge[1] - ge[0] + 1, ny = ge[3] - ge[2] + 1;
      vtkIdType o = 0;
      for (int k = me[4]; k <= me[5]; ++k)
        for (int j = me[2]; j <= me[3]; ++j)
          for (int i = me[0]; i <= me[1]; ++i, ++o)
          {
            // A resampled mask can reach beyond the layer grid. Such voxels must be dropped, as
            // their offset would point to another voxel or outside the array.
            if (maskScalars->GetComponent(o, 0) != 0 && i >= ge[0] && i <= ge[1] && j >= ge[2] && j <= ge[3] &&
                k >= ge[4] && k <= ge[5])
            {
              voxels.push_back((i - ge[0]) + nx * ((j - ge[2]) + ny * vtkIdType(k - ge[4])));
            }
          }
    }
    // The number of layers stands for "none found yet", and the loop ends as soon as this changes.
    size_t chosen = layers.size();
    for (size_t l = 0; l < layers.size() && chosen == layers.size(); ++l)
    {
      if (layers[l].NextLabel > maxLabel)
      {
        continue;
      }
      if (forceToSingleLayer)
      {
        // No overlap test here: writing the later label over the earlier one decides who owns a
        // voxel.
        chosen = l;
        break;
      }
      vtkDataArray* layerScalars = layers[l].Image->GetPointData()->GetScalars();
      bool free = true;
      for (vtkIdType v : voxels)
      {
        // One used voxel is enough to rule the layer out. A segment without voxels has nothing to
        // test and fits the first layer with a label left.
        if (layerScalars->GetComponent(v, 0) != 0)
        {
          free = false;
          break;
        }
      }
      if (free)
      {
        chosen = l;
      }
    }
    if (chosen == layers.size())
    {
      chosen = newLayer();
    }
    // Taken only after newLayer, since adding to the vector may move its elements and leave an
    // older reference dangling.
    Layer& layer = layers[chosen];
    const int label = layer.NextLabel++;
    vtkDataArray* layerScalars = layer.Image->GetPointData()->GetScalars();
    for (vtkIdType v : voxels)
    {
      layerScalars->SetComponent(v, 0, label);
    }
    // Label and image belong together: a segment's voxels are those of its image that equal its
    // label value, so neither may be changed alone.
    segment->SetLabelValue(label);
    segment->AddRepresentation(labelmapName, layer.Image);
  }
  for (Layer& layer : layers)
  {
    // The voxel loops do not update the modification time, so it is done once per layer, still
    // under muting.
    layer.Image->GetPointData()->GetScalars()->Modified();
  }
  this->SetSourceRepresentationModifiedEnabled(wasEnabled);
  // The old labelmaps are no longer anyone's source, so the observers move to the new layers.
  this->UpdateSourceObservers();
  this->InvokeEvent(RepresentationModified, nullptr);
  this->Modified();
  return true;
}

bool vtkSegmentation::SeparateSegmentLabelmap(const std::string& segmentId)
{
  vtkSegment* segment = this->GetSegment(segmentId);
  const std::string labelmapName = vtkSegmentationConverter::GetBinaryLabelmapRepresentationName();
  vtkOrientedImageData* shared =
    segment ? vtkOrientedImageData::SafeDownCast(segment->GetRepresentation(labelmapName)) : nullptr;
  if (!shared)
  {
    vtkErrorMacro("SeparateSegmentLabelmap: segment " << segmentId << " has no binary labelmap");
    return false;
  }
  bool isShared = false;
  for (const std::string& id : this->SegmentIds)
  {
    // Sharing means that another segment holds the very same object; equal content in a second
    // image does not count.
    isShared = isShared || (id != segmentId && this->Segments[id]->GetRepresentation(labelmapName) == shared);
  }
  if (!isShared)
  {
    // Already on its own. The label value stays what it was and need not be 1.
    return true;
  }
  const int label = segment->GetLabelValue();
  vtkNew<vtkOrientedImageData> own;
  // Copies the whole extent so that one offset addresses the same voxel in both arrays. Cropping
  // therefore has to wait until after the loop.
  own->DeepCopy(shared);
  if (!own->IsEmpty())
  {
    vtkDataArray* ownScalars = own->GetPointData()->GetScalars();
    vtkDataArray* sharedScalars = shared->GetPointData()->GetScalars();
    for (vtkIdType v = 0; v < ownScalars->GetNumberOfTuples(); ++v)
    {
      const bool mine = ownScalars->GetComponent(v, 0) == label;
      ownScalars->SetComponent(v, 0, mine ? 1 : 0);
      if (mine)
      {
        // The voxels leave the shared image; otherwise they would keep a label there that no
        // longer belongs to this segment.
        sharedScalars->SetComponent(v, 0, 0);
      }
    }
    vtkOrientedImageDataResample::CropToEffectiveExtent(own);
  }
  // Announcing the change of the shared image would make the derived representations of the other
  // segments again, though just this segment's label was cleared from it.
  const bool wasEnabled = this->SetSourceRepresentationModifiedEnabled(false);
  shared->GetPointData()->GetScalars()->Modified();
  shared->Modified();
  // The voxels were rewritten to 0 and 1, so the label has to follow.
  segment->SetLabelValue(1);
  segment->AddRepresentation(labelmapName, own);
  this->SetSourceRepresentationModifiedEnabled(wasEnabled);
  this->InvokeEvent(RepresentationModified, const_cast<char*>(segmentId.c_str()));
  return true;
}

// Union of the segments' labelmap extents, expressed in the index space of geometryImage. An empty
// ID list means all segments. The result is empty when there is no geometry or no usable labelmap.
void vtkSegmentation::DetermineCommonLabelmapExtent(int commonExtent[6], vtkOrientedImageData* geometryImage,
  const std::vector<std::string>& segmentIds, bool computeEffectiveExtent, bool addPadding)
{
  // Starts from an empty extent, which is neutral for the union, so the first segment's extent is
  // taken over as it is.
  commonExtent[0] = commonExtent[2] = commonExtent[4] = 0;
  commonExtent[1] = commonExtent[3] = commonExtent[5] = -1;
  if (!geometryImage)
  {
    return;
  }
  const std::vector<std::string>& ids = segmentIds.empty() ? this->SegmentIds : segmentIds;
  const std::string labelmapName = vtkSegmentationConverter::GetBinaryLabelmapRepresentationName();
  for (const std::string& id : ids)
  {
    vtkSegment* segment = this->GetSegment(id);
    vtkOrientedImageData* image =
      segment ? vtkOrientedImageData::SafeDownCast(segment->GetRepresentation(labelmapName)) : nullptr;
    if (!image || image->IsEmpty())
    {
      continue;
    }
    int extent[6];
    if (computeEffectiveExtent)
    {
      // Looks for this segment's own label, not for any voxel above 0, which in a shared labelmap
      // would include its neighbours.
      if (!vtkOrientedImageDataResample::CalculateLabelExtent(image, segment->GetLabelValue(), extent))
      {
        continue;
      }
    }
    else
    {
      std::copy(image->GetExtent(), image->GetExtent() + 6, extent);
    }
    int inGeometry[6];
    // Each labelmap may have its own grid, so index extents have to be brought into the common one
    // before they can be united.
    vtkOrientedImageDataResample::TransformExtent(extent, image, geometryImage, inGeometry);
    vtkOrientedImageDataResample::UnionExtents(commonExtent, inGeometry, commonExtent);
  }
  // An empty extent must not be padded: 0 to -1 would become -1 to 0, two voxels along each axis
  // out of nothing.
  if (addPadding && !vtkOrientedImageData::IsExtentEmpty(commonExtent))
  {
    for (int a = 0; a < 3; ++a)
    {
      commonExtent[2 * a] -= 1;
      commonExtent[2 * a + 1] += 1;
    }
  }
}

// Describes one grid for all the given segments as a string. The reference geometry of the
// converter sets the axes if there is one, else the first labelmap that is not empty. The mode
// then sets the extent. An empty string means that neither was found.
std::string vtkSegmentation::DetermineCommonLabelmapGeometry(int extentComputationMode,
  const std::vector<std::string>& segmentIds)
{
  const std::vector<std::string>& ids = segmentIds.empty() ? this->SegmentIds : segmentIds;
  const std::string labelmapName = vtkSegmentationConverter::GetBinaryLabelmapRepresentationName();
  vtkNew<vtkOrientedImageData> geometry;
  const std::string reference =
    this->Converter->GetConversionParameter(vtkSegmentationConverter::GetReferenceImageGeometryParameterName());
  const bool haveReference =
    !reference.empty() && vtkSegmentationConverter::DeserializeImageGeometry(reference, geometry, false);
  bool haveGeometry = haveReference;
  if (!haveGeometry)
  {
    for (const std::string& id : ids)
    {
      vtkSegment* segment = this->GetSegment(id);
      vtkOrientedImageData* image =
        segment ? vtkOrientedImageData::SafeDownCast(segment->GetRepresentation(labelmapName)) : nullptr;
      if (image && !image->IsEmpty())
      {
        // The first labelmap in the list decides origin, spacing and directions; the extents of
        // the others are converted to its grid below.
        geometry->CopyGeometry(image);
        geometry->SetExtent(image->GetExtent());
        haveGeometry = true;
        break;
      }
    }
  }
  if (!haveGeometry)
  {
    return std::string();
  }
  if (extentComputationMode == EXTENT_UNION_OF_REFERENCE_AND_EFFECTIVE_SEGMENTS)
  {
    int extent[6];
    this->DetermineCommonLabelmapExtent(extent, geometry, ids, true, false);
    // With a reference of 0 to 99 and segments at 95 to 110 along an axis, the result is 0 to 110.
    // Without a reference the segments alone count, and the whole extent borrowed from the first
    // labelmap is dropped.
    if (haveReference)
    {
      // The reference grid stays whole; segments reaching out of it grow it.
      vtkOrientedImageDataResample::UnionExtents(geometry->GetExtent(), extent, extent);
    }
    geometry->SetExtent(extent);
  }
  else if (extentComputationMode != EXTENT_REFERENCE_GEOMETRY)
  {
    // The two flags cover the remaining modes; a mode named in neither gives the plain union of
    // the full image extents. EXTENT_REFERENCE_GEOMETRY skips this branch and keeps the extent
    // that came with the geometry.
    const bool effective = extentComputationMode == EXTENT_UNION_OF_EFFECTIVE_SEGMENTS ||
                           extentComputationMode == EXTENT_UNION_OF_EFFECTIVE_SEGMENTS_PADDED;
    const bool padded = extentComputationMode == EXTENT_UNION_OF_SEGMENTS_PADDED ||
                        extentComputationMode == EXTENT_UNION_OF_EFFECTIVE_SEGMENTS_PADDED;
    int extent[6];
    this->DetermineCommonLabelmapExtent(extent, geometry, ids, effective, padded);
    // Without any usable segment the extent becomes empty, but the grid is still returned, so a
    // string that is not empty does not prove that there are voxels.
    geometry->SetExtent(extent);
  }
  return vtkSegmentationConverter::SerializeImageGeometry(geometry);
}
