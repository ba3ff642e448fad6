/*
 * Serves as the meeting point of the application's logics: it finds module, slice and view logics,
 * raises requests as events, and copies application-wide choices into the nodes of the scene. The
 * selection and interaction nodes are not cached but looked up in the current scene on each
 * request, and setting a scene first makes sure that it has both. Propagation reads the selection
 * node, writes the composite nodes and then fits slices through the slice logics. The slice and
 * view collections are shared with whoever set them, so their content is read anew on each call.
 */
#include "vtkKSDLApplicationLogic.h"
#include "vtkKSDLColorLogic.h"

#include "vtkKSDLSliceLogic.h"
#include "vtkKSDLViewLogic.h"

#include <vtkKSDLInteractionNode.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceDisplayNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLTableViewNode.h>
#include <vtkKSDLViewNode.h>

#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLStorableNode.h>

#include <vtkCollection.h>
#include <vtkImageData.h>
#include <vtkNew.h>

#include <vtkObjectFactory.h>

#include <cstring>
#include <set>
#include <string>

vtkStandardNewMacro(vtkKSDLApplicationLogic);

vtkKSDLApplicationLogic::vtkKSDLApplicationLogic() = default;

vtkKSDLApplicationLogic::~vtkKSDLApplicationLogic() = default;

void vtkKSDLApplicationLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ModuleLogics: " << this->GetNumberOfModuleLogics() << "\n";
}

// Registering a second logic under the same name replaces the first. A null logic erases the
// entry, and erasing an unknown name does nothing. No ModifiedEvent is raised in either case.
void vtkKSDLApplicationLogic::SetModuleLogic(const char* moduleName, vtkKSDLAbstractLogic* logic)
{
  if (!moduleName || !*moduleName)
  {
    vtkErrorMacro("SetModuleLogic failed: invalid module name");
    return;
  }
  if (logic)
  {
    this->ModuleLogics[moduleName] = logic;
  }
  else
  {
    this->ModuleLogics.erase(moduleName);
  }
}

// Null comes back for a null name, for an unknown name, and for a name whose logic has been
// deleted, because the weak pointer in the map then reads as null.
vtkKSDLAbstractLogic* vtkKSDLApplicationLogic::GetModuleLogic(const char* moduleName) const
{
  if (!moduleName)
  {
    return nullptr;
  }
  auto it = this->ModuleLogics.find(moduleName);
  return it == this->ModuleLogics.end() ? nullptr : it->second.GetPointer();
}

// The size of the map would be too high: a deleted logic leaves its entry behind with a null weak
// pointer. With three entries of which one logic is gone, the result is 2.
int vtkKSDLApplicationLogic::GetNumberOfModuleLogics() const
{
  int count = 0;
  for (const auto& entry : this->ModuleLogics)
  {
    if (entry.second)
    {
      ++count;
    }
  }
  return count;
}

// The event is raised on every call and nothing is counted here, so nested pauses are not tracked
// by this class.
void vtkKSDLApplicationLogic::PauseRender()
{
  this->InvokeEvent(PauseRenderEvent);
}

void vtkKSDLApplicationLogic::ResumeRender()
{
  this->InvokeEvent(ResumeRenderEvent);
}

void vtkKSDLApplicationLogic::EditNode(vtkKSDLNode* node)
{
  this->InvokeEvent(EditNodeEvent, node);
}

//----------------------------------------------------------------------------
// Slice and 3D view logics
//----------------------------------------------------------------------------
void vtkKSDLApplicationLogic::SetSliceLogics(vtkCollection* sliceLogics)
{
  // Only the pointer is compared. Adding or removing items in the same collection raises no
  // ModifiedEvent here, yet the lookups below see the change, since they walk the collection
  // itself.
  if (this->SliceLogics == sliceLogics)
  {
    return;
  }
  this->SliceLogics = sliceLogics;
  this->Modified();
}

// Linear search by node identity; the first match wins. Items that are not slice logics give null
// from SafeDownCast and are skipped.
vtkKSDLSliceLogic* vtkKSDLApplicationLogic::GetSliceLogic(vtkKSDLSliceNode* sliceNode) const
{
  if (!sliceNode || !this->SliceLogics)
  {
    return nullptr;
  }
  for (int i = 0; i < this->SliceLogics->GetNumberOfItems(); ++i)
  {
    vtkKSDLSliceLogic* logic = vtkKSDLSliceLogic::SafeDownCast(this->SliceLogics->GetItemAsObject(i));
    if (logic && logic->GetSliceNode() == sliceNode)
    {
      return logic;
    }
  }
  return nullptr;
}

vtkKSDLSliceLogic* vtkKSDLApplicationLogic::GetSliceLogicByLayoutName(const char* layoutName) const
{
  if (!layoutName || !this->SliceLogics)
  {
    return nullptr;
  }
  for (int i = 0; i < this->SliceLogics->GetNumberOfItems(); ++i)
  {
    vtkKSDLSliceLogic* logic = vtkKSDLSliceLogic::SafeDownCast(this->SliceLogics->GetItemAsObject(i));
    // The node and its layout name are tested before strcmp, which must not receive null. The
    // comparison is exact and case sensitive.
    if (logic && logic->GetSliceNode() && logic->GetSliceNode()->GetLayoutName() &&
        !strcmp(logic->GetSliceNode()->GetLayoutName(), layoutName))
    {
      return logic;
    }
  }
  return nullptr;
}

vtkKSDLSliceLogic* vtkKSDLApplicationLogic::GetSliceLogicByModelDisplayNode(vtkKSDLModelDisplayNode* displayNode) const
{
  if (!displayNode || !this->SliceLogics)
  {
    return nullptr;
  }
  for (int i = 0; i < this->SliceLogics->GetNumberOfItems(); ++i)
  {
    vtkKSDLSliceLogic* logic = vtkKSDLSliceLogic::SafeDownCast(this->SliceLogics->GetItemAsObject(i));
    // The requested node is known to be non-null here, so a logic without a slice model display
    // node cannot match by accident.
    if (logic && logic->GetSliceModelDisplayNode() == displayNode)
    {
      return logic;
    }
  }
  return nullptr;
}

void vtkKSDLApplicationLogic::SetColorLogic(vtkKSDLColorLogic* colorLogic)
{
  if (this->ColorLogic == colorLogic)
  {
    return;
  }
  // Stored for the views to fetch; nothing is pushed to the slice or view logics, which can learn
  // of the change from the ModifiedEvent.
  this->ColorLogic = colorLogic;
  this->Modified();
}

vtkKSDLColorLogic* vtkKSDLApplicationLogic::GetColorLogic() const
{
  return this->ColorLogic;
}

void vtkKSDLApplicationLogic::SetViewLogics(vtkCollection* viewLogics)
{
  if (this->ViewLogics == viewLogics)
  {
    return;
  }
  this->ViewLogics = viewLogics;
  this->Modified();
}

vtkKSDLViewLogic* vtkKSDLApplicationLogic::GetViewLogic(vtkKSDLViewNode* viewNode) const
{
  if (!viewNode || !this->ViewLogics)
  {
    return nullptr;
  }
  for (int i = 0; i < this->ViewLogics->GetNumberOfItems(); ++i)
  {
    vtkKSDLViewLogic* logic = vtkKSDLViewLogic::SafeDownCast(this->ViewLogics->GetItemAsObject(i));
    if (logic && logic->GetViewNode() == viewNode)
    {
      return logic;
    }
  }
  return nullptr;
}

//----------------------------------------------------------------------------
void vtkKSDLApplicationLogic::PropagateVolumeSelection(int fit)
{
  // The first argument is a bit mask of layers: 1 background, 2 foreground, 4 label. All three
  // together give 7. With two arguments the call reaches the protected overload, not this method
  // again.
  this->PropagateVolumeSelection(1 | 2 | 4, fit);
}

void vtkKSDLApplicationLogic::PropagateBackgroundVolumeSelection(int fit)
{
  this->PropagateVolumeSelection(1, fit);
}

void vtkKSDLApplicationLogic::PropagateLabelVolumeSelection(int fit)
{
  this->PropagateVolumeSelection(4, fit);
}

void vtkKSDLApplicationLogic::PropagateTableSelection()
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  vtkKSDLSelectionNode* selectionNode = this->GetSelectionNode();
  if (!scene || !selectionNode)
  {
    return;
  }
  // The ID is passed on as it stands, so when no table is active that state also reaches the views
  // that accept propagation.
  const char* tableID = selectionNode->GetActiveTableID();
  std::vector<vtkKSDLNode*> views;
  scene->GetNodesByClass("vtkKSDLTableViewNode", views);
  for (vtkKSDLNode* node : views)
  {
    vtkKSDLTableViewNode* view = vtkKSDLTableViewNode::SafeDownCast(node);
    if (view && view->GetDoPropagateTableSelection())
    {
      view->SetTableNodeID(tableID);
    }
  }
}

// Works in two passes: first the selected layers of each accepting composite node are written and
// the nodes that need a fit are collected, then the slice logics showing those nodes are fitted.
// Layers whose bit is missing from the mask stay untouched. Without slice logics the volumes are
// still propagated and only the fit is left out.
void vtkKSDLApplicationLogic::PropagateVolumeSelection(int layers, int fit)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene)
  {
    vtkErrorMacro("PropagateVolumeSelection: no scene");
    return;
  }
  vtkKSDLSelectionNode* selection =
    vtkKSDLSelectionNode::SafeDownCast(scene->GetSingletonNode("Singleton", "vtkKSDLSelectionNode"));
  if (!selection)
  {
    vtkErrorMacro("PropagateVolumeSelection: the scene has no selection node");
    return;
  }
  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass("vtkKSDLSliceCompositeNode", nodes);
  // The views to fit: those that show another background now, and those
  // without background that show another volume in one of their layers.
  // A view that keeps its background keeps its place and zoom (a label map
  // loaded over a volume does not move the slices).
  std::set<vtkKSDLSliceCompositeNode*> changed;
  // Null and the empty string both mean "no volume", so a switch from one to the other does not
  // count as a change and triggers no fit.
  auto same = [](const char* a, const char* b) { return std::string(a ? a : "") == std::string(b ? b : ""); };
  for (vtkKSDLNode* node : nodes)
  {
    vtkKSDLSliceCompositeNode* composite = vtkKSDLSliceCompositeNode::SafeDownCast(node);
    if (!composite || !composite->GetDoPropagateVolumeSelection())
    {
      continue;
    }
    // The old IDs are copied into strings because the setters below may replace the text behind
    // the returned pointers; the comparison afterwards needs the previous values.
    const std::string background = composite->GetBackgroundVolumeID() ? composite->GetBackgroundVolumeID() : "";
    const std::string foreground = composite->GetForegroundVolumeID() ? composite->GetForegroundVolumeID() : "";
    const std::string label = composite->GetLabelVolumeID() ? composite->GetLabelVolumeID() : "";
    // The layer setters run as one bracketed modification. EndModify must get the value returned
    // here, and every path through the block reaches it.
    int wasModifying = composite->StartModify();
    if (layers & 1)
    {
      composite->SetBackgroundVolumeID(selection->GetActiveVolumeID());
    }
    if (layers & 2)
    {
      composite->SetForegroundVolumeID(selection->GetActiveSecondaryVolumeID());
    }
    if (layers & 4)
    {
      composite->SetLabelVolumeID(selection->GetActiveLabelVolumeID());
    }
    composite->EndModify(wasModifying);
    // Compared with what the node holds after the setters, so a layer outside the mask normally
    // counts as unchanged.
    const bool newBackground = !same(background.c_str(), composite->GetBackgroundVolumeID());
    const bool noBackground = !composite->GetBackgroundVolumeID() || !*composite->GetBackgroundVolumeID();
    const bool otherLayers = !same(foreground.c_str(), composite->GetForegroundVolumeID()) ||
                             !same(label.c_str(), composite->GetLabelVolumeID());
    // Example: background "A" stays and the label goes from none to "L", so newBackground and
    // noBackground are both false and the view is not fitted. With no background before and after,
    // the same label change makes noBackground and otherLayers true, and the view is fitted.
    if (newBackground || (noBackground && otherLayers))
    {
      changed.insert(composite);
    }
  }
  if (fit && this->SliceLogics)
  {
    for (int i = 0; i < this->SliceLogics->GetNumberOfItems(); ++i)
    {
      vtkKSDLSliceLogic* logic = vtkKSDLSliceLogic::SafeDownCast(this->SliceLogics->GetItemAsObject(i));
      // A logic without a composite node is never fitted here: the set holds no null, so count
      // gives 0.
      if (logic && logic->GetSliceNode() && changed.count(logic->GetSliceCompositeNode()))
      {
        // The first two dimensions are the width and height handed to the fit; the third is not
        // used.
        const int* dims = logic->GetSliceNode()->GetDimensions();
        logic->FitSliceToAll(dims[0], dims[1]);
      }
    }
  }
}

// Unlike the fit after a propagation, this one does not ask whether a volume changed, so it also
// resets views whose place and zoom were set by hand.
void vtkKSDLApplicationLogic::FitSliceToAll(bool onlyIfPropagateVolumeSelectionAllowed)
{
  if (!this->SliceLogics)
  {
    return;
  }
  for (int i = 0; i < this->SliceLogics->GetNumberOfItems(); ++i)
  {
    vtkKSDLSliceLogic* logic = vtkKSDLSliceLogic::SafeDownCast(this->SliceLogics->GetItemAsObject(i));
    if (!logic || !logic->GetSliceNode())
    {
      continue;
    }
    // A logic without a composite node has no flag that could refuse, so it is fitted even when
    // the restriction is on.
    if (onlyIfPropagateVolumeSelectionAllowed && logic->GetSliceCompositeNode() &&
        !logic->GetSliceCompositeNode()->GetDoPropagateVolumeSelection())
    {
      continue;
    }
    const int* dims = logic->GetSliceNode()->GetDimensions();
    logic->FitSliceToAll(dims[0], dims[1]);
  }
}

//----------------------------------------------------------------------------
// Singleton nodes
//----------------------------------------------------------------------------
void vtkKSDLApplicationLogic::SetKSDLSceneInternal(vtkKSDLScene* newScene)
{
  // The base call stores the scene without observing any of its events. The singletons are added
  // after it but before SetKSDLScene calls the change hook and raises ModifiedEvent, so code
  // reacting to either can already find them.
  this->Superclass::SetKSDLSceneInternal(newScene);
  if (!newScene)
  {
    return;
  }
  // Looked up first, so a scene that brings its own selection node keeps it together with the
  // active IDs stored there.
  if (!newScene->GetSingletonNode("Singleton", "vtkKSDLSelectionNode"))
  {
    vtkNew<vtkKSDLSelectionNode> selectionNode;
    newScene->AddNode(selectionNode);
  }
  if (!newScene->GetSingletonNode("Singleton", "vtkKSDLInteractionNode"))
  {
    vtkNew<vtkKSDLInteractionNode> interactionNode;
    newScene->AddNode(interactionNode);
  }
}

// Looked up each time rather than stored, so the result follows a change of scene or of the
// singleton. The same holds for GetSelectionNode.
vtkKSDLInteractionNode* vtkKSDLApplicationLogic::GetInteractionNode() const
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  return scene ? vtkKSDLInteractionNode::SafeDownCast(scene->GetSingletonNode("Singleton", "vtkKSDLInteractionNode"))
               : nullptr;
}

vtkKSDLSelectionNode* vtkKSDLApplicationLogic::GetSelectionNode() const
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  return scene ? vtkKSDLSelectionNode::SafeDownCast(scene->GetSingletonNode("Singleton", "vtkKSDLSelectionNode"))
               : nullptr;
}

//----------------------------------------------------------------------------
void vtkKSDLApplicationLogic::SetIntersectingSlicesIntersectionMode(int mode)
{
  if (this->IntersectingSlicesIntersectionMode == mode)
  {
    return;
  }
  // Stored even when there are no slice logics. Only display nodes reachable at this moment
  // receive the mode; SetSliceLogics does not apply it to a collection set later.
  this->IntersectingSlicesIntersectionMode = mode;
  if (this->SliceLogics)
  {
    for (int i = 0; i < this->SliceLogics->GetNumberOfItems(); ++i)
    {
      vtkKSDLSliceLogic* logic = vtkKSDLSliceLogic::SafeDownCast(this->SliceLogics->GetItemAsObject(i));
      // Covers both an item of another type and a logic that has no display node yet; either one
      // is skipped.
      if (vtkKSDLSliceDisplayNode* display = logic ? logic->GetSliceDisplayNode() : nullptr)
      {
        display->SetIntersectingSlicesIntersectionMode(mode);
      }
    }
  }
  this->Modified();
}

void vtkKSDLApplicationLogic::SetIntersectingSlicesLineThicknessMode(int mode)
{
  // An unchanged value returns before the loop, so a display node that was given another thickness
  // on its own is not brought back in line by repeating the call.
  if (this->IntersectingSlicesLineThicknessMode == mode)
  {
    return;
  }
  this->IntersectingSlicesLineThicknessMode = mode;
  if (this->SliceLogics)
  {
    for (int i = 0; i < this->SliceLogics->GetNumberOfItems(); ++i)
    {
      vtkKSDLSliceLogic* logic = vtkKSDLSliceLogic::SafeDownCast(this->SliceLogics->GetItemAsObject(i));
      if (vtkKSDLSliceDisplayNode* display = logic ? logic->GetSliceDisplayNode() : nullptr)
      {
        display->SetIntersectingSlicesLineThicknessMode(mode);
      }
    }
  }
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLApplicationLogic::SetIntersectingSlicesEnabled(int operation, bool enabled)
{
  // The operation is used as an index into the five-element IntersectingSlices array, so the check
  // must stay in step with the enum and the array size. Values 0 to 4 pass; -1 and 5 are refused.
  if (operation < IntersectingSlicesVisibility || operation > IntersectingSlicesThickSlabInteractive)
  {
    vtkErrorMacro("SetIntersectingSlicesEnabled: unknown operation " << operation);
    return;
  }
  // The stored flag alone decides whether anything is done; the display nodes are not consulted.
  if (this->IntersectingSlices[operation] == enabled)
  {
    return;
  }
  this->IntersectingSlices[operation] = enabled;
  if (this->SliceLogics)
  {
    for (int i = 0; i < this->SliceLogics->GetNumberOfItems(); ++i)
    {
      vtkKSDLSliceLogic* logic = vtkKSDLSliceLogic::SafeDownCast(this->SliceLogics->GetItemAsObject(i));
      vtkKSDLSliceDisplayNode* display = logic ? logic->GetSliceDisplayNode() : nullptr;
      if (!display)
      {
        continue;
      }
      // Each operation has its own setter on the display node. A new enum value needs a case here
      // as well as a larger array and a new upper bound in both range checks.
      switch (operation)
      {
        case IntersectingSlicesVisibility: display->SetIntersectingSlicesVisibility(enabled); break;
        case IntersectingSlicesInteractive: display->SetIntersectingSlicesInteractive(enabled); break;
        case IntersectingSlicesTranslation: display->SetIntersectingSlicesTranslationEnabled(enabled); break;
        case IntersectingSlicesRotation: display->SetIntersectingSlicesRotationEnabled(enabled); break;
        case IntersectingSlicesThickSlabInteractive: display->SetIntersectingThickSlabInteractive(enabled); break;
        default: break;
      }
    }
  }
  vtkKSDLScene* scene = this->GetKSDLScene();
  // Visibility is also kept on the composite nodes. They are taken from the scene rather than from
  // the slice logics, so composite nodes that no logic shows are updated too.
  if (operation == IntersectingSlicesVisibility && scene)
  {
    std::vector<vtkKSDLNode*> nodes;
    scene->GetNodesByClass("vtkKSDLSliceCompositeNode", nodes);
    for (vtkKSDLNode* node : nodes)
    {
      vtkKSDLSliceCompositeNode::SafeDownCast(node)->SetSliceIntersectionVisibility(enabled ? 1 : 0);
    }
  }
  this->Modified();
}

bool vtkKSDLApplicationLogic::GetIntersectingSlicesEnabled(int operation) const
{
  // An unknown operation reads as switched off, without the error that the setter reports.
  if (operation < IntersectingSlicesVisibility || operation > IntersectingSlicesThickSlabInteractive)
  {
    return false;
  }
  return this->IntersectingSlices[operation];
}

//----------------------------------------------------------------------------
void vtkKSDLApplicationLogic::SaveSceneScreenshot(vtkImageData* screenshot)
{
  if (!screenshot)
  {
    this->SceneScreenshot = nullptr;
    return;
  }
  // The pixels are copied into a new image, so later changes to the caller's image do not show in
  // the stored one. No ModifiedEvent is raised for a new screenshot.
  this->SceneScreenshot = vtkSmartPointer<vtkImageData>::New();
  this->SceneScreenshot->DeepCopy(screenshot);
}

//----------------------------------------------------------------------------
vtkImageData* vtkKSDLApplicationLogic::GetSceneScreenshot() const
{
  // The logic keeps ownership; a caller that needs the image beyond the next save must hold its
  // own reference.
  return this->SceneScreenshot;
}

//----------------------------------------------------------------------------
bool vtkKSDLApplicationLogic::SaveSceneToTarnelDataBundleDirectory(const char* directory, vtkImageData* screenshot,
  vtkKSDLMessageCollection* userMessages)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene)
  {
    vtkErrorMacro("SaveSceneToTarnelDataBundleDirectory failed: no scene");
    // The message collection is optional; without it the caller learns of the failure only from
    // the return value and the error output.
    if (userMessages)
    {
      userMessages->AddError("No scene to save.");
    }
    return false;
  }
  // The bundle carries the data of every node: the scene gives data that
  // lives only in memory the storage node it needs, and keeps it, since the
  // scene stays in the bundle.
  if (!scene->WriteToDataBundleDirectory(directory, true, userMessages))
  {
    return false;
  }
  // Reached only after a successful write, so a failed save keeps the earlier screenshot. A null
  // screenshot also keeps it, whereas passing null to SaveSceneScreenshot directly would drop it.
  if (screenshot)
  {
    this->SaveSceneScreenshot(screenshot);
  }
  return true;
}
