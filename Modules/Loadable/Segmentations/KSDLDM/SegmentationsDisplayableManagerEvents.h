#ifndef SegmentationsDisplayableManagerEvents_h
#define SegmentationsDisplayableManagerEvents_h

#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkSegmentation.h>

#include <vtkCommand.h>

#include <vector>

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

/// How the slice-view and the 3D-view segmentation managers answer the
/// scene: both redraw from the scene when a segmentation or its display node
/// comes or goes, forget a removed segmentation's events, start again after
/// the scene is closed, and leave their own view node's events to their base.
/// Each manager names this struct its friend.
struct vtkKSDLSegmentationsSceneReactions
{
  /// The events of a segmentation node that change what is drawn.
  static std::vector<unsigned long> ObservedEvents()
  {
    return { vtkCommand::ModifiedEvent, vtkKSDLDisplayableNode::DisplayModifiedEvent,
      vtkKSDLTransformableNode::TransformModifiedEvent, vtkSegmentation::SourceRepresentationModified,
      vtkSegmentation::ContainedRepresentationNamesModified, vtkSegmentation::SegmentAdded,
      vtkSegmentation::SegmentRemoved, vtkSegmentation::SegmentModified, vtkSegmentation::RepresentationModified,
      vtkSegmentation::SegmentsOrderModified };
  }

  static bool Concerns(vtkKSDLNode* node)
  {
    return vtkKSDLSegmentationNode::SafeDownCast(node) || vtkKSDLSegmentationDisplayNode::SafeDownCast(node);
  }

  template <class Manager>
  static void NodeAdded(Manager* manager, vtkKSDLNode* node)
  {
    if (Concerns(node))
    {
      manager->RequestUpdateFromKSDL();
    }
  }

  template <class Manager>
  static void NodeRemoved(Manager* manager, vtkKSDLNode* node)
  {
    if (vtkKSDLSegmentationNode::SafeDownCast(node))
    {
      manager->UnobserveNode(node);
    }
    NodeAdded(manager, node);
  }

  template <class Manager>
  static void SceneEndClose(Manager* manager)
  {
    manager->UnobserveAllNodes();
    manager->UpdateFromKSDL();
  }

  /// An event of an observed node (after the base class has seen it):
  /// ignored while the manager updates; a burst of segment events waits for
  /// the next render, any other event asks for an update.
  template <class Manager>
  static void NodeEvent(Manager* manager, vtkObject* caller, unsigned long event, bool updating)
  {
    if (caller == manager->GetKSDLDisplayableNode() || updating)
    {
      return;
    }
    if (vtkKSDLSegmentationsIsSegmentBurstEvent(event))
    {
      manager->RequestUpdateFromKSDLBeforeRender();
    }
    else
    {
      manager->RequestUpdateFromKSDL();
    }
  }
};

#endif
