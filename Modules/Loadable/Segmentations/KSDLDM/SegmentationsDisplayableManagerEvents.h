#ifndef SegmentationsDisplayableManagerEvents_h
#define SegmentationsDisplayableManagerEvents_h

#include <vtkSegmentation.h>

/// Whether \a event tells of segments added, removed or changed. Such events
/// come in bursts (a label map imported as 117 segments, an editor stroke):
/// the segmentation managers rebuild once before the view draws, not once
/// per segment.
inline bool vtkKSDLSegmentationsIsSegmentBurstEvent(unsigned long event)
{
  switch (event)
  {
    case vtkSegmentation::SegmentAdded:
    case vtkSegmentation::SegmentRemoved:
    case vtkSegmentation::SegmentModified:
    case vtkSegmentation::RepresentationModified:
    case vtkSegmentation::SourceRepresentationModified:
    case vtkSegmentation::ContainedRepresentationNamesModified:
    case vtkSegmentation::SegmentsOrderModified: return true;
    default: return false;
  }
}

#endif
