/*
 * Keeps two kinds of state with different notification paths. The crosshair's look, behaviour and
 * position go through the set macros, are saved to XML and are copied between nodes. The cursor
 * position is transient: it is neither saved nor copied, and it is announced with its own event
 * instead of Modified(). Changes to several crosshair values at once are bracketed by StartModify
 * and EndModify, so that they count as one change.
 */
#include "vtkKSDLCrosshairNode.h"

#include <vtkObjectFactory.h>

#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLCrosshairNode);

//----------------------------------------------------------------------------
vtkKSDLCrosshairNode::vtkKSDLCrosshairNode()
{
  this->HideFromEditors = 1;
  this->SingletonTag = "default";
}

//----------------------------------------------------------------------------
vtkKSDLCrosshairNode::~vtkKSDLCrosshairNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLCrosshairNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "CrosshairMode: " << GetCrosshairModeAsString(this->CrosshairMode) << "\n";
  os << indent << "CrosshairThickness: " << this->CrosshairThickness << "\n";
  os << indent << "CrosshairBehavior: " << this->CrosshairBehavior << "\n";
  os << indent << "CrosshairRAS: " << DoublesToString(this->CrosshairRAS, 3) << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLCrosshairNode::SetCrosshairRAS(double ras[3], int lightBoxPane)
{
  // The value returned by StartModify has to be handed back to EndModify. The bracket keeps
  // observers from seeing the new position paired with the old pane.
  int wasModifying = this->StartModify();
  this->SetCrosshairRAS(ras);
  this->SetLightBoxPane(lightBoxPane);
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLCrosshairNode::SetCursorPositionRAS(double position[3])
{
  this->CursorPositionRAS[0] = position[0];
  this->CursorPositionRAS[1] = position[1];
  this->CursorPositionRAS[2] = position[2];
  // Position and flag are both set before the event, so an observer that calls
  // GetCursorPositionRAS from its callback reads the new state. The event is raised on each call,
  // even when the position is the same as before.
  this->CursorPositionRASValid = true;
  this->InvokeEvent(CursorPositionModifiedEvent, nullptr);
}

//----------------------------------------------------------------------------
void vtkKSDLCrosshairNode::SetCursorPositionInvalid()
{
  // Only the change from valid to invalid raises the event; repeated calls while the cursor is
  // away are silent. The last coordinates stay stored.
  if (!this->CursorPositionRASValid)
  {
    return;
  }
  this->CursorPositionRASValid = false;
  this->InvokeEvent(CursorPositionModifiedEvent, nullptr);
}

//----------------------------------------------------------------------------
bool vtkKSDLCrosshairNode::GetCursorPositionRAS(double position[3])
{
  // The coordinates are copied even when the result is false; they are then the last known
  // position, or zeros if none was ever set. Callers must test the result before using them.
  position[0] = this->CursorPositionRAS[0];
  position[1] = this->CursorPositionRAS[1];
  position[2] = this->CursorPositionRAS[2];
  return this->CursorPositionRASValid;
}

//----------------------------------------------------------------------------
const char* vtkKSDLCrosshairNode::GetCrosshairModeAsString(int mode)
{
  switch (mode)
  {
    case NoCrosshair: return "NoCrosshair";
    case ShowBasic: return "ShowBasic";
    case ShowIntersection: return "ShowIntersection";
    case ShowHashmarks: return "ShowHashmarks";
    case ShowAll: return "ShowAll";
    case ShowSmallBasic: return "ShowSmallBasic";
    case ShowSmallIntersection: return "ShowSmallIntersection";
    // The clamped setter keeps the node's own mode within the enumeration, so this is for
    // arbitrary values passed to the static method.
    default: return "";
  }
}

//----------------------------------------------------------------------------
int vtkKSDLCrosshairNode::GetCrosshairModeFromString(const char* name)
{
  // Searches through GetCrosshairModeAsString, so the names are kept in one place. The loop bounds
  // assume consecutive modes from NoCrosshair to ShowSmallIntersection; a mode added after the
  // last one needs a new upper bound here and in the set macro.
  for (int mode = NoCrosshair; mode <= ShowSmallIntersection; ++mode)
  {
    if (name && !strcmp(name, GetCrosshairModeAsString(mode)))
    {
      return mode;
    }
  }
  return -1;
}

//----------------------------------------------------------------------------
void vtkKSDLCrosshairNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  // The mode is stored by name, while thickness and behaviour are stored as numbers, so
  // renumbering those two enumerations would change the meaning of saved scenes.
  WriteXMLAttribute(of, "crosshairMode", GetCrosshairModeAsString(this->CrosshairMode));
  WriteXMLAttribute(of, "crosshairThickness", std::to_string(this->CrosshairThickness));
  WriteXMLAttribute(of, "crosshairBehavior", std::to_string(this->CrosshairBehavior));
  WriteXMLAttribute(of, "crosshairColor", DoublesToString(this->CrosshairColor, 3));
  WriteXMLAttribute(of, "crosshairRAS", DoublesToString(this->CrosshairRAS, 3));
  WriteXMLAttribute(of, "lightBoxPane", std::to_string(this->LightBoxPane));
}

//----------------------------------------------------------------------------
void vtkKSDLCrosshairNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // The attributes are name and value pointers in turn, ended by a null, hence the step of two.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    double v[3];
    if (!strcmp(a[0], "crosshairMode"))
    {
      int mode = GetCrosshairModeFromString(a[1]);
      // An unknown name gives -1. Passing that on would clamp it to NoCrosshair, so it is skipped
      // and the current mode stays.
      if (mode >= 0)
      {
        this->SetCrosshairMode(mode);
      }
    }
    else if (!strcmp(a[0], "crosshairThickness"))
    {
      // Text that is not a number reads as 0, which the setter clamps to Fine (1); "7" becomes
      // Thick (3).
      this->SetCrosshairThickness(atoi(a[1]));
    }
    else if (!strcmp(a[0], "crosshairBehavior"))
    {
      this->SetCrosshairBehavior(atoi(a[1]));
    }
    else if (!strcmp(a[0], "crosshairColor") && StringToDoubles(a[1], v, 3) == 3)
    {
      this->SetCrosshairColor(v);
    }
    else if (!strcmp(a[0], "crosshairRAS") && StringToDoubles(a[1], v, 3) == 3)
    {
      this->SetCrosshairRAS(v);
    }
    else if (!strcmp(a[0], "lightBoxPane"))
    {
      this->SetLightBoxPane(atoi(a[1]));
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLCrosshairNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  // The superclass part is copied before the type check, so a source of another node type still
  // passes on what the superclass handles.
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLCrosshairNode* node = vtkKSDLCrosshairNode::SafeDownCast(anode);
  if (!node)
  {
    return;
  }
  int wasModifying = this->StartModify();
  this->SetCrosshairMode(node->CrosshairMode);
  this->SetCrosshairThickness(node->CrosshairThickness);
  this->SetCrosshairBehavior(node->CrosshairBehavior);
  this->SetCrosshairColor(node->CrosshairColor);
  this->SetCrosshairRAS(node->CrosshairRAS);
  this->SetLightBoxPane(node->LightBoxPane);
  this->EndModify(wasModifying);
}
