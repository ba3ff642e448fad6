/*
 * Connects the scalar volume class to its default helpers: a storage class given by name and a
 * newly created window/level display node.
 */
#include "vtkKSDLScalarVolumeNode.h"

#include "vtkKSDLScalarVolumeDisplayNode.h"

#include <vtkObjectFactory.h>

vtkKSDLNodeNewMacro(vtkKSDLScalarVolumeNode);

//----------------------------------------------------------------------------
vtkKSDLScalarVolumeNode::vtkKSDLScalarVolumeNode() = default;

//----------------------------------------------------------------------------
vtkKSDLScalarVolumeNode::~vtkKSDLScalarVolumeNode() = default;

//----------------------------------------------------------------------------
std::string vtkKSDLScalarVolumeNode::GetDefaultStorageNodeClassName(const char* /*fileName*/)
{
  return "vtkKSDLVolumeArchetypeStorageNode";
}

//----------------------------------------------------------------------------
vtkKSDLVolumeDisplayNode* vtkKSDLScalarVolumeNode::CreateDefaultVolumeDisplayNode()
{
  // New() hands over one reference, so whoever calls this must release it or pass it to a smart
  // pointer.
  return vtkKSDLScalarVolumeDisplayNode::New();
}
