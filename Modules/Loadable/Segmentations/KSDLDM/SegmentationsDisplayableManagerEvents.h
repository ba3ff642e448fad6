#ifndef SegmentationsDisplayableManagerEvents_h
#define SegmentationsDisplayableManagerEvents_h

#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkSegmentation.h>

#include <vtkCommand.h>

#include <vector>

/// How the slice-view and the 3D-view segmentation managers answer the
/// scene: both redraw from the scene, once before the view draws, when a
/// segmentation or its display node comes, goes or changes (such changes
/// come in bursts: a label map imported as 117 segments, an editor stroke,
/// a node added and then set up), forget a removed segmentation's events,
/// start again after the scene is closed, and leave their own view node's
/// events to their base.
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

  /// A segmentation or display node that comes or goes is drawn (or no
  /// longer) at the next render: a node is mostly added and then set up in a
  /// few steps (display nodes, segments, opacity), each of which would
  /// otherwise redraw every segmentation of the view.
  template <class Manager>
  static void NodeAdded(Manager* manager, vtkKSDLNode* node)
  {
    if (Concerns(node))
    {
      if (vtkKSDLSegmentationNode::SafeDownCast(node))
      {
        // Heard from now on: its changes before that render ask for one too.
        manager->ObserveNode(node, ObservedEvents());
      }
      UpdateAtNextRender(manager);
    }
  }

  template <class Manager>
  static void NodeRemoved(Manager* manager, vtkKSDLNode* node)
  {
    if (vtkKSDLSegmentationNode::SafeDownCast(node))
    {
      manager->UnobserveNode(node);
    }
    if (Concerns(node))
    {
      UpdateAtNextRender(manager);
    }
  }

  template <class Manager>
  static void SceneEndClose(Manager* manager)
  {
    manager->UnobserveAllNodes();
    manager->UpdateFromKSDL();
  }

  /// An event of an observed node (after the base class has seen it):
  /// ignored while the manager updates; otherwise the update waits for the
  /// next render (segment events come in bursts, display changes in a few
  /// steps), which draws them all at once.
  template <class Manager>
  static void NodeEvent(Manager* manager, vtkObject* caller, unsigned long event, bool updating)
  {
    (void)event;
    if (caller == manager->GetKSDLDisplayableNode() || updating)
    {
      return;
    }
    UpdateAtNextRender(manager);
  }

  /// The manager updates before the view next draws, and the view is asked
  /// to draw for this change too (it draws once for all that were asked
  /// before it could); a scene in a batch is updated at its end.
  template <class Manager>
  static void UpdateAtNextRender(Manager* manager)
  {
    manager->RequestUpdateFromKSDLBeforeRender();
    vtkKSDLScene* scene = manager->GetKSDLScene();
    if (!scene || !scene->IsBatchProcessing())
    {
      manager->RequestRender();
    }
  }
};

#endif
