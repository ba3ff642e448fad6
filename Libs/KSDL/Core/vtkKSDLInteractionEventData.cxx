/*
 * Stores the details of one interaction for the handlers that receive it. The view node is held by
 * a weak pointer, so this object does not keep it alive and reads null once the node is deleted.
 * The world position and its validity flag are set together, and readers must check the flag
 * before using the coordinates.
 */
#include "vtkKSDLInteractionEventData.h"

#include "vtkKSDLAbstractViewNode.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkKSDLInteractionEventData);

//----------------------------------------------------------------------------
vtkKSDLInteractionEventData::vtkKSDLInteractionEventData() = default;

//----------------------------------------------------------------------------
vtkKSDLInteractionEventData::~vtkKSDLInteractionEventData() = default;

//----------------------------------------------------------------------------
void vtkKSDLInteractionEventData::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ComponentType: " << this->ComponentType << "\n";
  os << indent << "ComponentIndex: " << this->ComponentIndex << "\n";
  os << indent << "ViewNode: " << (this->ViewNode ? this->ViewNode->GetID() : "(none)") << "\n";
  os << indent << "WorldPositionValid: " << this->WorldPositionValid << "\n";
  if (this->WorldPositionValid)
  {
    os << indent << "WorldPosition: " << this->WorldPosition[0] << " " << this->WorldPosition[1] << " "
       << this->WorldPosition[2] << "\n";
  }
}

//----------------------------------------------------------------------------
vtkKSDLAbstractViewNode* vtkKSDLInteractionEventData::GetViewNode() const
{
  return this->ViewNode;
}

//----------------------------------------------------------------------------
void vtkKSDLInteractionEventData::SetViewNode(vtkKSDLAbstractViewNode* viewNode)
{
  // Setting the same view again leaves the modification time alone.
  if (this->ViewNode == viewNode)
  {
    return;
  }
  this->ViewNode = viewNode;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLInteractionEventData::SetWorldPosition(const double position[3], bool valid)
{
  // The coordinates are copied even when valid is false, so position must point to three values in
  // either case. Modified() is called without comparing with the old position.
  for (int i = 0; i < 3; ++i)
  {
    this->WorldPosition[i] = position[i];
  }
  this->WorldPositionValid = valid;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLInteractionEventData::GetWorldPosition(double position[3]) const
{
  // Copies whatever is stored, which is the origin before a position has been set, and does not
  // report whether it is valid.
  for (int i = 0; i < 3; ++i)
  {
    position[i] = this->WorldPosition[i];
  }
}
