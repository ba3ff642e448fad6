/*
 * Stands in for the file of an annotation node: it accepts the node for reading, but the read
 * itself ends in an error that tells the user what to do instead, and writing is refused.
 */
#include "vtkKSDLAnnotationStorageNode.h"

#include <vtkKSDLMessageCollection.h>

#include <vtkObjectFactory.h>
#include <vtkStringArray.h>

vtkKSDLNodeNewMacro(vtkKSDLAnnotationStorageNode);

//----------------------------------------------------------------------------
vtkKSDLAnnotationStorageNode::vtkKSDLAnnotationStorageNode()
{
  this->UseCompression = 0;
}

//----------------------------------------------------------------------------
vtkKSDLAnnotationStorageNode::~vtkKSDLAnnotationStorageNode() = default;

//----------------------------------------------------------------------------
bool vtkKSDLAnnotationStorageNode::CanReadInReferenceNode(vtkKSDLNode* refNode)
{
  // Snapshot nodes pass this test too, because their class derives from vtkKSDLAnnotationNode.
  return refNode && refNode->IsA("vtkKSDLAnnotationNode");
}

//----------------------------------------------------------------------------
bool vtkKSDLAnnotationStorageNode::CanWriteFromReferenceNode(vtkKSDLNode* /*refNode*/)
{
  // The answer does not depend on the node, and this class has no write method of its own.
  return false;
}

//----------------------------------------------------------------------------
void vtkKSDLAnnotationStorageNode::InitializeSupportedReadFileTypes()
{
  this->SupportedReadFileTypes->InsertNextValue("Annotation file (.acsv)");
}

//----------------------------------------------------------------------------
int vtkKSDLAnnotationStorageNode::ReadDataInternal(vtkKSDLNode* /*refNode*/)
{
  // The node is left as it is, and 0 marks the read as failed.
  this->UserMessages->AddError("The annotation file " + this->GetFullNameFromFileName() +
                               " is not read into the scene's annotation node: add it as data to load it as markups.");
  return 0;
}
