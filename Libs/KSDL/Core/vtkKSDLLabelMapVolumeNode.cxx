/*
 * Supplies the defaults in which a label map differs from its scalar base: the archetype storage
 * class, whatever the file name, and a display node that colours by label.
 */
#include "vtkKSDLLabelMapVolumeNode.h"

#include "vtkKSDLLabelMapVolumeDisplayNode.h"

#include <vtkObjectFactory.h>

vtkKSDLNodeNewMacro(vtkKSDLLabelMapVolumeNode);

//----------------------------------------------------------------------------
vtkKSDLLabelMapVolumeNode::vtkKSDLLabelMapVolumeNode() = default;

//----------------------------------------------------------------------------
vtkKSDLLabelMapVolumeNode::~vtkKSDLLabelMapVolumeNode() = default;

//----------------------------------------------------------------------------
std::string vtkKSDLLabelMapVolumeNode::GetDefaultStorageNodeClassName(const char* /*fileName*/)
{
  return "vtkKSDLVolumeArchetypeStorageNode";
}

//----------------------------------------------------------------------------
vtkKSDLVolumeDisplayNode* vtkKSDLLabelMapVolumeNode::CreateDefaultVolumeDisplayNode()
{
  // New() returns an object with a reference count of one, and that reference passes to the
  // caller.
  return vtkKSDLLabelMapVolumeDisplayNode::New();
}
