/*
 * Ties a node to the storage nodes that hold its file data and tells whether that data needs
 * saving. Storage nodes are kept as node references under a single role, and the accessors go
 * through that role, with index 0 serving as the main one. AddDefaultStorageNode reuses that first
 * node or else builds one through the virtual creation methods, adds it to the scene and only then
 * references it by ID. The save state rests on two time stamps, one moved by data changes and one
 * by reads and writes, which GetModifiedSinceRead compares before it asks the storage node about
 * its files.
 */
#include "vtkKSDLStorableNode.h"
#include "vtkKSDLScene.h"
#include "vtkKSDLStorageNode.h"

#include <vtkIntArray.h>

//----------------------------------------------------------------------------
vtkKSDLStorableNode::vtkKSDLStorableNode()
{
  // Time stamps start at 0 and draw from one increasing counter, so a new node has StoredTime
  // above StorableModifiedTime and counts as unmodified until StorableModified() is called.
  this->StoredTime.Modified();
}

//----------------------------------------------------------------------------
vtkKSDLStorableNode::~vtkKSDLStorableNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLStorableNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  for (int n = 0; n < this->GetNumberOfStorageNodes(); ++n)
  {
    os << indent << "StorageNodeID[" << n << "]: " << this->GetNthStorageNodeID(n) << "\n";
  }
}

//----------------------------------------------------------------------------
void vtkKSDLStorableNode::SetAndObserveStorageNodeID(const char* storageNodeID)
{
  this->SetAndObserveNodeReferenceID(GetStorageNodeReferenceRole(), storageNodeID);
}

//----------------------------------------------------------------------------
void vtkKSDLStorableNode::AddAndObserveStorageNodeID(const char* storageNodeID)
{
  this->AddAndObserveNodeReferenceID(GetStorageNodeReferenceRole(), storageNodeID);
}

//----------------------------------------------------------------------------
void vtkKSDLStorableNode::RemoveAllStorageNodeIDs()
{
  this->RemoveNodeReferenceIDs(GetStorageNodeReferenceRole());
}

//----------------------------------------------------------------------------
int vtkKSDLStorableNode::GetNumberOfStorageNodes() const
{
  return this->GetNumberOfNodeReferences(GetStorageNodeReferenceRole());
}

//----------------------------------------------------------------------------
const char* vtkKSDLStorableNode::GetNthStorageNodeID(int n) const
{
  return this->GetNthNodeReferenceID(GetStorageNodeReferenceRole(), n);
}

//----------------------------------------------------------------------------
vtkKSDLStorageNode* vtkKSDLStorableNode::GetStorageNode()
{
  return this->GetNthStorageNode(0);
}

//----------------------------------------------------------------------------
vtkKSDLStorageNode* vtkKSDLStorableNode::GetNthStorageNode(int n)
{
  // The cast also gives null when the reference resolves to a node of another class, so an index
  // below GetNumberOfStorageNodes() does not guarantee a result.
  return vtkKSDLStorageNode::SafeDownCast(this->GetNthNodeReference(GetStorageNodeReferenceRole(), n));
}

//----------------------------------------------------------------------------
std::string vtkKSDLStorableNode::GetDefaultStorageNodeClassName(const char* /*fileName*/)
{
  // An empty name makes CreateDefaultStorageNode() return null, so a storable class overrides one
  // of the two.
  return std::string();
}

//----------------------------------------------------------------------------
vtkKSDLStorageNode* vtkKSDLStorableNode::CreateDefaultStorageNode()
{
  // Called without a file name, so the class chosen here does not depend on the file.
  std::string className = this->GetDefaultStorageNodeClassName();
  if (className.empty() || !this->GetScene())
  {
    return nullptr;
  }
  vtkKSDLNode* node = this->GetScene()->CreateNodeByClass(className.c_str());
  vtkKSDLStorageNode* storageNode = vtkKSDLStorageNode::SafeDownCast(node);
  // The created node is owned here; one of the wrong class has to be released or it would leak.
  if (!storageNode && node)
  {
    node->Delete();
  }
  return storageNode;
}

//----------------------------------------------------------------------------
bool vtkKSDLStorableNode::AddDefaultStorageNode(const char* fileName)
{
  vtkKSDLStorageNode* existing = this->GetStorageNode();
  if (existing)
  {
    // A null or empty name keeps the file name the storage node already has.
    if (fileName && *fileName)
    {
      existing->SetFileName(fileName);
    }
    return true;
  }
  vtkKSDLScene* scene = this->GetScene();
  if (!scene)
  {
    vtkErrorMacro("AddDefaultStorageNode failed: the node is not in a scene");
    return false;
  }
  // Take() adopts the new reference without adding another, so the early returns below release the
  // node.
  vtkSmartPointer<vtkKSDLStorageNode> storageNode =
    vtkSmartPointer<vtkKSDLStorageNode>::Take(this->CreateDefaultStorageNode());
  if (!storageNode)
  {
    vtkErrorMacro("AddDefaultStorageNode failed: " << this->GetClassName() << " has no default storage node");
    return false;
  }
  if (fileName && *fileName)
  {
    storageNode->SetFileName(fileName);
  }
  vtkKSDLNode* added = scene->AddNode(storageNode);
  if (!added)
  {
    vtkErrorMacro("AddDefaultStorageNode failed: the storage node could not be added to the scene");
    return false;
  }
  // Referencing comes last, so a failed call leaves no reference behind.
  this->SetAndObserveStorageNodeID(added->GetID());
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLStorableNode::GetModifiedSinceRead()
{
  // For example, data stored at 12 and changed at 15 is modified; a write stamped 18 clears that.
  if (this->StorableModifiedTime.GetMTime() > this->StoredTime.GetMTime())
  {
    return true;
  }
  // A file removed or changed by another program since it was read or
  // written: what the node holds is in memory only, and needs saving.
  vtkKSDLStorageNode* storageNode = this->GetStorageNode();
  // Only the first storage node is asked; with none, the time stamps alone decide.
  return storageNode && storageNode->GetStoredFilesChanged();
}

//----------------------------------------------------------------------------
void vtkKSDLStorableNode::StorableModified()
{
  // Moves the stamp only; no modified event is raised here.
  this->StorableModifiedTime.Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLStorableNode::StorableReadOrWritten()
{
  // Changes stamped earlier, including those made while reading, now count as stored, so this must
  // follow the data transfer.
  this->StoredTime.Modified();
}
