/*
 * Sets up the defaults of a vector volume: which storage class reads and writes it, and which
 * display node shows it. Both are overrides of virtual methods; the rest of the behaviour comes
 * from the scalar volume class.
 */
#include "vtkKSDLVectorVolumeNode.h"

#include "vtkKSDLVectorVolumeDisplayNode.h"

#include <vtkObjectFactory.h>

vtkKSDLNodeNewMacro(vtkKSDLVectorVolumeNode);

//----------------------------------------------------------------------------
vtkKSDLVectorVolumeNode::vtkKSDLVectorVolumeNode() = default;

//----------------------------------------------------------------------------
vtkKSDLVectorVolumeNode::~vtkKSDLVectorVolumeNode() = default;

//----------------------------------------------------------------------------
std::string vtkKSDLVectorVolumeNode::GetDefaultStorageNodeClassName(const char* /*fileName*/)
{
  return "vtkKSDLVolumeArchetypeStorageNode";
}

//----------------------------------------------------------------------------
vtkKSDLVolumeDisplayNode* vtkKSDLVectorVolumeNode::CreateDefaultVolumeDisplayNode()
{
  // New gives an object with one reference, which passes to the caller.
  return vtkKSDLVectorVolumeDisplayNode::New();
}
