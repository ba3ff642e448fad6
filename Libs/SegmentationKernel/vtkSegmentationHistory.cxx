/*
 * Keeps a row of snapshots of one segmentation and moves the segmentation back and forth along it.
 * TakeSnapshot reads the segments into a State and RestoreState applies a State again; saving and
 * the first undo after a save use the former, undo and redo the latter. States runs from oldest to
 * newest, and LastRestoredState is the cursor into it: when it equals the number of states, the
 * present has not been stored for redo yet.
 */
#include "vtkSegmentationHistory.h"

#include "vtkSegment.h"
#include "vtkSegmentation.h"

#include <vtkDataObject.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <algorithm>

vtkStandardNewMacro(vtkSegmentationHistory);

vtkSegmentationHistory::vtkSegmentationHistory() = default;
vtkSegmentationHistory::~vtkSegmentationHistory() = default;

void vtkSegmentationHistory::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "NumberOfStates: " << this->States.size() << "\n";
  os << indent << "LastRestoredState: " << this->LastRestoredState << "\n";
  os << indent << "MaximumNumberOfStates: " << this->MaximumNumberOfStates << "\n";
}

void vtkSegmentationHistory::SetSegmentation(vtkSegmentation* segmentation)
{
  if (this->Segmentation == segmentation)
  {
    return;
  }
  this->Segmentation = segmentation;
  this->States.clear();
  this->LastRestoredState = 0;
  this->Modified();
}

vtkSegmentation* vtkSegmentationHistory::GetSegmentation()
{
  return this->Segmentation;
}

void vtkSegmentationHistory::SetMaximumNumberOfStates(int maximumNumberOfStates)
{
  // Negative limits become 0, since the cast to size_t in LimitStates would turn them into huge
  // numbers.
  maximumNumberOfStates = std::max(0, maximumNumberOfStates);
  if (maximumNumberOfStates == this->MaximumNumberOfStates)
  {
    return;
  }
  this->MaximumNumberOfStates = maximumNumberOfStates;
  this->LimitStates();
  this->Modified();
}

// Needs a segmentation. The state being filled must not be in States yet, because the last entry
// there is taken as the previous snapshot whose copies can be shared.
void vtkSegmentationHistory::TakeSnapshot(State& state)
{
  const State* previous = this->States.empty() ? nullptr : &this->States.back();
  state.SourceRepresentationName = this->Segmentation->GetSourceRepresentationName();
  std::map<vtkDataObject*, vtkSmartPointer<vtkDataObject>> copies;
  std::vector<std::string> ids;
  this->Segmentation->GetSegmentIDs(ids);
  for (const std::string& id : ids)
  {
    vtkSegment* segment = this->Segmentation->GetSegment(id);
    SegmentState entry;
    entry.Id = id;
    entry.Metadata = vtkSmartPointer<vtkSegment>::New();
    entry.Metadata->DeepCopyMetadata(segment);
    vtkDataObject* source = segment->GetRepresentation(state.SourceRepresentationName);
    if (source)
    {
      // Pointer and modification time together stand for the content. The pointer alone would not
      // do, as the object may be modified in place or freed and its address reused; VTK draws
      // times from one increasing counter, so either case gives a different time.
      entry.Original = source;
      entry.OriginalTime = source->GetMTime();
      auto copied = copies.find(source);
      if (copied != copies.end())
      {
        entry.SourceCopy = copied->second; // a shared labelmap stays shared
      }
      else
      {
        // Unchanged since the previous snapshot: share its copy.
        if (previous)
        {
          for (const SegmentState& old : previous->Segments)
          {
            if (old.Original == source && old.OriginalTime == entry.OriginalTime && old.SourceCopy)
            {
              entry.SourceCopy = old.SourceCopy;
              break;
            }
          }
        }
        if (!entry.SourceCopy)
        {
          entry.SourceCopy = vtkSmartPointer<vtkDataObject>::Take(source->NewInstance());
          entry.SourceCopy->DeepCopy(source);
        }
        copies[source] = entry.SourceCopy;
      }
    }
    state.Segments.push_back(entry);
  }
}

bool vtkSegmentationHistory::SaveState()
{
  if (!this->Segmentation)
  {
    vtkErrorMacro("SaveState: no segmentation");
    return false;
  }
  // Saving after an undo drops the states that redo would have reached.
  this->RemoveStatesAfter(this->LastRestoredState);
  State state;
  this->TakeSnapshot(state);
  this->States.push_back(state);
  // Limiting may move the cursor, so the cursor is set only afterwards. With a maximum of 5 and
  // five states stored, a sixth pushes out the oldest and the cursor becomes 5.
  this->LimitStates();
  this->LastRestoredState = static_cast<unsigned int>(this->States.size());
  this->Modified();
  return true;
}

// Drops the states at index and above. With three states and the cursor at 1 after undoing, a save
// removes states 1 and 2 and then stores the present as state 1.
void vtkSegmentationHistory::RemoveStatesAfter(unsigned int index)
{
  while (this->States.size() > index)
  {
    this->States.pop_back();
  }
}

void vtkSegmentationHistory::LimitStates()
{
  while (this->States.size() > static_cast<size_t>(this->MaximumNumberOfStates))
  {
    // The remaining states move down one place, so the cursor follows: 2 of three states becomes 1
    // of two, which is still the same state.
    this->States.pop_front();
    if (this->LastRestoredState > 0)
    {
      --this->LastRestoredState;
    }
  }
  this->LastRestoredState =
    std::min<unsigned int>(this->LastRestoredState, static_cast<unsigned int>(this->States.size()));
}

bool vtkSegmentationHistory::IsRestorePreviousStateAvailable()
{
  if (!this->Segmentation || this->States.empty())
  {
    return false;
  }
  // Not restored since the last save: the newest state can be restored.
  return this->LastRestoredState == this->States.size() || this->LastRestoredState > 0;
}

bool vtkSegmentationHistory::IsRestoreNextStateAvailable()
{
  return this->Segmentation && this->LastRestoredState + 1 < this->States.size();
}

// Goes back one step. After two saves the cursor is 2: the present is stored as state 2, state 1
// is restored and the cursor becomes 1. A second undo restores state 0 and stores nothing, since
// the cursor no longer equals the count of three.
bool vtkSegmentationHistory::RestorePreviousState()
{
  if (!this->IsRestorePreviousStateAvailable())
  {
    return false;
  }
  if (this->LastRestoredState == this->States.size())
  {
    // Keep the present so that redo can come back to it.
    State present;
    this->TakeSnapshot(present);
    // LimitStates is not run after this push, so the count may pass the maximum by one. With a
    // maximum of 1, limiting would drop the very state about to be restored.
    this->States.push_back(present);
    this->LastRestoredState = static_cast<unsigned int>(this->States.size() - 1);
  }
  const bool restored = this->RestoreState(this->LastRestoredState - 1);
  if (restored)
  {
    --this->LastRestoredState;
  }
  this->Modified();
  return restored;
}

bool vtkSegmentationHistory::RestoreNextState()
{
  if (!this->IsRestoreNextStateAvailable())
  {
    return false;
  }
  const bool restored = this->RestoreState(this->LastRestoredState + 1);
  if (restored)
  {
    ++this->LastRestoredState;
  }
  this->Modified();
  return restored;
}

// Applies the state at index: segments it does not list are removed, listed ones that still exist
// are updated in place, and the others are created under their old id. Moving the cursor is left
// to the callers.
bool vtkSegmentationHistory::RestoreState(unsigned int index)
{
  if (index >= this->States.size())
  {
    return false;
  }
  const State& state = this->States[index];
  vtkSegmentation* segmentation = this->Segmentation;
  segmentation->SetSourceRepresentationName(state.SourceRepresentationName);

  std::vector<std::string> wantedIds;
  for (const SegmentState& entry : state.Segments)
  {
    wantedIds.push_back(entry.Id);
  }
  std::vector<std::string> currentIds;
  segmentation->GetSegmentIDs(currentIds);
  for (const std::string& id : currentIds)
  {
    if (std::find(wantedIds.begin(), wantedIds.end(), id) == wantedIds.end())
    {
      segmentation->RemoveSegment(id);
    }
  }

  // Fresh copies of the saved data, so the snapshot itself never changes.
  std::map<vtkDataObject*, vtkSmartPointer<vtkDataObject>> copies;
  // Put back after the loop to its former value, not simply to true, so a caller that had switched
  // it off keeps that setting.
  const bool wasEnabled = segmentation->SetSourceRepresentationModifiedEnabled(false);
  for (const SegmentState& entry : state.Segments)
  {
    vtkSmartPointer<vtkDataObject> data;
    if (entry.SourceCopy)
    {
      // Segments that shared one copy in the snapshot get one common object again; copying for
      // each segment would split a shared labelmap.
      auto copied = copies.find(entry.SourceCopy);
      if (copied == copies.end())
      {
        data = vtkSmartPointer<vtkDataObject>::Take(entry.SourceCopy->NewInstance());
        data->DeepCopy(entry.SourceCopy);
        copies[entry.SourceCopy] = data;
      }
      else
      {
        data = copied->second;
      }
    }
    vtkSegment* segment = segmentation->GetSegment(entry.Id);
    if (segment)
    {
      segment->DeepCopyMetadata(entry.Metadata);
      if (data)
      {
        segment->AddRepresentation(state.SourceRepresentationName, data);
      }
      continue;
    }
    vtkNew<vtkSegment> restored;
    restored->DeepCopyMetadata(entry.Metadata);
    if (data)
    {
      restored->AddRepresentation(state.SourceRepresentationName, data);
    }
    segmentation->AddSegment(restored, entry.Id);
  }
  segmentation->SetSourceRepresentationModifiedEnabled(wasEnabled);
  segmentation->ReorderSegments(wantedIds);
  // Representations made from the source follow the restored data.
  segmentation->UpdateNonSourceRepresentations();
  return true;
}

void vtkSegmentationHistory::RemoveAllStates()
{
  this->States.clear();
  this->LastRestoredState = 0;
  this->Modified();
}
