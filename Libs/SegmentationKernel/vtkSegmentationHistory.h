#ifndef vtkSegmentationHistory_h
#define vtkSegmentationHistory_h

#include "SegmentationKernelExport.h"

#include <vtkObject.h>
#include <vtkSmartPointer.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

class vtkDataObject;
class vtkSegment;
class vtkSegmentation;

/// Undo and redo of a segmentation by snapshots.
///
/// SaveState records the segments (order, names, colours, tags and the
/// source representation's data) before a change; RestorePreviousState and
/// RestoreNextState move through the saved states. Data that did not change
/// since the previous snapshot is shared with it, so unchanged segments cost
/// no memory. Invokes vtkCommand::ModifiedEvent when the states change.
class SEGMENTATIONKERNEL_EXPORT vtkSegmentationHistory : public vtkObject
{
public:
  static vtkSegmentationHistory* New();
  vtkTypeMacro(vtkSegmentationHistory, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The segmentation whose states are kept; changing it forgets all states.
  void SetSegmentation(vtkSegmentation* segmentation);
  vtkSegmentation* GetSegmentation();

  /// Records the current state. States that could have been restored by
  /// RestoreNextState are dropped. False without a segmentation.
  bool SaveState();

  bool IsRestorePreviousStateAvailable();
  bool IsRestoreNextStateAvailable();
  bool RestorePreviousState();
  bool RestoreNextState();

  void RemoveAllStates();
  int GetNumberOfStates() { return static_cast<int>(this->States.size()); }

  /// Number of undo steps kept (oldest dropped first); default 5.
  int GetMaximumNumberOfStates() { return this->MaximumNumberOfStates; }
  void SetMaximumNumberOfStates(int maximumNumberOfStates);

protected:
  vtkSegmentationHistory();
  ~vtkSegmentationHistory() override;

  struct SegmentState
  {
    std::string Id;
    vtkSmartPointer<vtkSegment> Metadata; // no representations
    vtkSmartPointer<vtkDataObject> SourceCopy;
    vtkDataObject* Original{ nullptr }; // only compared, never used
    vtkMTimeType OriginalTime{ 0 };
  };
  struct State
  {
    std::string SourceRepresentationName;
    std::vector<SegmentState> Segments;
  };

  void TakeSnapshot(State& state);
  bool RestoreState(unsigned int index);
  void RemoveStatesAfter(unsigned int index);
  void LimitStates();

  vtkSmartPointer<vtkSegmentation> Segmentation;
  std::deque<State> States;
  /// Index of the state the segmentation was last restored to; the number of
  /// states when nothing was restored since the last save.
  unsigned int LastRestoredState{ 0 };
  int MaximumNumberOfStates{ 5 };

private:
  vtkSegmentationHistory(const vtkSegmentationHistory&) = delete;
  void operator=(const vtkSegmentationHistory&) = delete;
};

#endif
