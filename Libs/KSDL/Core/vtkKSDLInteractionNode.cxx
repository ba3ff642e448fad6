/*
 * Holds the current mouse mode, the mode before it and whether placing persists, and tells
 * observers about changes through events. All changes of the current mode go through
 * SetCurrentInteractionMode, which also records the previous mode. Code that restores a saved or
 * copied state must therefore set the previous mode after the current one. EndPlacement decides by
 * the persistence flag whether the views leave place mode.
 */
#include "vtkKSDLInteractionNode.h"

#include <vtkObjectFactory.h>

#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLInteractionNode);

//----------------------------------------------------------------------------
vtkKSDLInteractionNode::vtkKSDLInteractionNode()
{
  this->HideFromEditors = 1;
  this->SingletonTag = "Singleton";
}

//----------------------------------------------------------------------------
vtkKSDLInteractionNode::~vtkKSDLInteractionNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLInteractionNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "CurrentInteractionMode: " << GetInteractionModeAsString(this->CurrentInteractionMode) << "\n";
  os << indent << "LastInteractionMode: " << GetInteractionModeAsString(this->LastInteractionMode) << "\n";
  os << indent << "PlaceModePersistence: " << this->PlaceModePersistence << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLInteractionNode::SetCurrentInteractionMode(int mode)
{
  // Without this check, setting the same mode twice would overwrite the previous mode with the
  // current one.
  if (mode == this->CurrentInteractionMode)
  {
    return;
  }
  // Must come before the new mode is stored: going from ViewTransform (2) to Place (1) leaves 2 as
  // the last mode and 1 as the current one. Both fields are set before the events, so observers
  // read the new state.
  this->LastInteractionMode = this->CurrentInteractionMode;
  this->CurrentInteractionMode = mode;
  this->Modified();
  this->InvokeCustomModifiedEvent(InteractionModeChangedEvent, nullptr);
}

//----------------------------------------------------------------------------
void vtkKSDLInteractionNode::SetPlaceModePersistence(int persistence)
{
  if (persistence == this->PlaceModePersistence)
  {
    return;
  }
  this->PlaceModePersistence = persistence;
  this->Modified();
  this->InvokeCustomModifiedEvent(InteractionModePersistenceChangedEvent, nullptr);
}

//----------------------------------------------------------------------------
void vtkKSDLInteractionNode::SwitchToSinglePlaceMode()
{
  // The two setters share one modification bracket because they form a single switch. Clearing the
  // persistence makes the next EndPlacement return to ViewTransform.
  int wasModifying = this->StartModify();
  this->SetPlaceModePersistence(0);
  this->SetCurrentInteractionMode(Place);
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLInteractionNode::SwitchToViewTransformMode()
{
  int wasModifying = this->StartModify();
  this->SetPlaceModePersistence(0);
  this->SetCurrentInteractionMode(ViewTransform);
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLInteractionNode::EndPlacement()
{
  // Raised while the mode is still unchanged. The test below runs after the observers, so a mode
  // or persistence they set is taken into account.
  this->InvokeEvent(EndPlacementEvent, nullptr);
  if (this->CurrentInteractionMode == Place && !this->PlaceModePersistence)
  {
    // Reached with persistence 0, and it leaves Place as the last mode. With persistence 1 the
    // node stays in Place, ready for the next placement.
    this->SetCurrentInteractionMode(ViewTransform);
  }
}

//----------------------------------------------------------------------------
const char* vtkKSDLInteractionNode::GetInteractionModeAsString(int mode)
{
  switch (mode)
  {
    case Place: return "Place";
    case ViewTransform: return "ViewTransform";
    case Select: return "Select";
    case AdjustWindowLevel: return "AdjustWindowLevel";
    case User: return "User";
    // A number outside the enum gives an empty text, which GetInteractionModeByString does not
    // turn back into a mode.
    default: return "";
  }
}

//----------------------------------------------------------------------------
int vtkKSDLInteractionNode::GetInteractionModeByString(const char* name)
{
  // A mode added to the enum must be added here and to the switch in GetInteractionModeAsString,
  // or its name cannot be read back from a file.
  const int modes[] = { Place, ViewTransform, Select, AdjustWindowLevel, User };
  for (int mode : modes)
  {
    // Compares with the texts used for writing, so the two directions cannot drift apart. A null
    // or unknown name ends in -1.
    if (name && !strcmp(name, GetInteractionModeAsString(mode)))
    {
      return mode;
    }
  }
  return -1;
}

//----------------------------------------------------------------------------
void vtkKSDLInteractionNode::EditNode(vtkKSDLNode* node)
{
  this->InvokeEvent(EditNodeEvent, node);
}

//----------------------------------------------------------------------------
void vtkKSDLInteractionNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  // Modes are saved by name, so files do not depend on the enum's numbers.
  WriteXMLAttribute(of, "currentInteractionMode", GetInteractionModeAsString(this->CurrentInteractionMode));
  WriteXMLAttribute(of, "lastInteractionMode", GetInteractionModeAsString(this->LastInteractionMode));
  WriteXMLAttribute(of, "placeModePersistence", std::to_string(this->PlaceModePersistence));
}

//----------------------------------------------------------------------------
void vtkKSDLInteractionNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // Kept aside because SetCurrentInteractionMode overwrites the member and the attributes may come
  // in either order. For a new node reading current "Place" and last "Select", the setter records
  // ViewTransform as the last mode, and the step after the loop replaces it with Select.
  int last = this->LastInteractionMode;
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "currentInteractionMode"))
    {
      int mode = GetInteractionModeByString(a[1]);
      // An unknown name gives -1 and leaves the mode as it was; the lowest real mode is 1.
      if (mode > 0)
      {
        this->SetCurrentInteractionMode(mode);
      }
    }
    else if (!strcmp(a[0], "lastInteractionMode"))
    {
      int mode = GetInteractionModeByString(a[1]);
      last = mode > 0 ? mode : last;
    }
    else if (!strcmp(a[0], "placeModePersistence"))
    {
      // Text that is not a number gives 0, which means not persistent.
      this->SetPlaceModePersistence(atoi(a[1]));
    }
  }
  if (last != this->LastInteractionMode)
  {
    this->LastInteractionMode = last;
    this->Modified();
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLInteractionNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLInteractionNode* node = vtkKSDLInteractionNode::SafeDownCast(anode);
  if (!node)
  {
    return;
  }
  int wasModifying = this->StartModify();
  // Comes before the last mode is copied, because this setter puts the target's own old mode
  // there. Copying current Place and last Select onto a node in ViewTransform first gives last
  // ViewTransform, which the next step corrects to Select.
  this->SetCurrentInteractionMode(node->CurrentInteractionMode);
  if (this->LastInteractionMode != node->LastInteractionMode)
  {
    this->LastInteractionMode = node->LastInteractionMode;
    this->Modified();
  }
  this->SetPlaceModePersistence(node->PlaceModePersistence);
  this->EndModify(wasModifying);
}
