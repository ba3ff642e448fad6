#ifndef vtkKSDLSceneEventDispatch_p_h
#define vtkKSDLSceneEventDispatch_p_h

#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>

#include <vector>

/// \brief The scene events that the objects following a scene (logics,
/// displayable managers) hand to their hooks, and which hook each goes to.
///
/// The follower (vtkKSDLAbstractLogic, vtkKSDLAbstractDisplayableManager)
/// has the hooks OnKSDLSceneNodeAdded(node), OnKSDLSceneNodeRemoved(node),
/// OnKSDLSceneStartClose(), OnKSDLSceneEndClose(), OnKSDLSceneEndImport(),
/// OnKSDLSceneEndRestore() and OnKSDLSceneEndBatchProcess(), and declares
/// this struct a friend. Node events without a node are dropped.
struct vtkKSDLSceneEventDispatch
{
  /// Every scene event that has a hook.
  static const std::vector<unsigned long>& Events()
  {
    static const std::vector<unsigned long> events = { vtkKSDLScene::NodeAddedEvent, vtkKSDLScene::NodeRemovedEvent,
      vtkKSDLScene::StartCloseEvent, vtkKSDLScene::EndCloseEvent, vtkKSDLScene::EndImportEvent,
      vtkKSDLScene::EndRestoreEvent, vtkKSDLScene::EndBatchProcessEvent };
    return events;
  }

  /// Calls the hook of \a event on \a follower; returns false for an event
  /// that has no hook.
  template <class Follower>
  static bool Dispatch(Follower* follower, unsigned long event, void* callData)
  {
    switch (event)
    {
      case vtkKSDLScene::NodeAddedEvent:
        if (vtkKSDLNode* node = static_cast<vtkKSDLNode*>(callData))
        {
          follower->OnKSDLSceneNodeAdded(node);
        }
        return true;
      case vtkKSDLScene::NodeRemovedEvent:
        if (vtkKSDLNode* node = static_cast<vtkKSDLNode*>(callData))
        {
          follower->OnKSDLSceneNodeRemoved(node);
        }
        return true;
      case vtkKSDLScene::StartCloseEvent: follower->OnKSDLSceneStartClose(); return true;
      case vtkKSDLScene::EndCloseEvent: follower->OnKSDLSceneEndClose(); return true;
      case vtkKSDLScene::EndImportEvent: follower->OnKSDLSceneEndImport(); return true;
      case vtkKSDLScene::EndRestoreEvent: follower->OnKSDLSceneEndRestore(); return true;
      case vtkKSDLScene::EndBatchProcessEvent: follower->OnKSDLSceneEndBatchProcess(); return true;
      default: return false;
    }
  }
};

#endif
