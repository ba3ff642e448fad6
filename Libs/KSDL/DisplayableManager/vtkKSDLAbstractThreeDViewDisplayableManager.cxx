/*
 * Gives managers of 3D views typed access to their view node; everything else comes from the base
 * class.
 */
#include "vtkKSDLAbstractThreeDViewDisplayableManager.h"

#include <vtkKSDLViewNode.h>

//----------------------------------------------------------------------------
vtkKSDLAbstractThreeDViewDisplayableManager::vtkKSDLAbstractThreeDViewDisplayableManager() = default;

//----------------------------------------------------------------------------
vtkKSDLAbstractThreeDViewDisplayableManager::~vtkKSDLAbstractThreeDViewDisplayableManager() = default;

//----------------------------------------------------------------------------
void vtkKSDLAbstractThreeDViewDisplayableManager::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
vtkKSDLViewNode* vtkKSDLAbstractThreeDViewDisplayableManager::GetKSDLViewNode() const
{
  // Null when no view node is set or it is not a vtkKSDLViewNode, so callers must check the
  // result.
  return vtkKSDLViewNode::SafeDownCast(this->GetKSDLDisplayableNode());
}
