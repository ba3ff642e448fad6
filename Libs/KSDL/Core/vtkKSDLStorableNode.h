#ifndef vtkKSDLStorableNode_h
#define vtkKSDLStorableNode_h

#include "vtkKSDLNode.h"

#include <vtkTimeStamp.h>

class vtkKSDLStorageNode;

/// \brief A node whose data is kept in files, through storage nodes.
///
/// The storage nodes are references of role "storage". A storable class
/// names its default storage node class (GetDefaultStorageNodeClassName) or
/// creates it (CreateDefaultStorageNode); AddDefaultStorageNode gives the node
/// one when it has none.
class KSDLCORE_EXPORT vtkKSDLStorableNode : public vtkKSDLNode
{
public:
  vtkAbstractTypeMacro(vtkKSDLStorableNode, vtkKSDLNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  static const char* GetStorageNodeReferenceRole() { return "storage"; }

  void SetAndObserveStorageNodeID(const char* storageNodeID);
  void AddAndObserveStorageNodeID(const char* storageNodeID);
  void RemoveAllStorageNodeIDs();
  int GetNumberOfStorageNodes() const;
  const char* GetNthStorageNodeID(int n) const;
  /// The first storage node (null when none or not in the scene).
  vtkKSDLStorageNode* GetStorageNode();
  vtkKSDLStorageNode* GetNthStorageNode(int n);

  /// Class of the storage node that reads and writes this node's data
  /// (for \a fileName when given). Empty when the class has none.
  virtual std::string GetDefaultStorageNodeClassName(const char* fileName = nullptr);
  /// A new storage node for this node (new reference), made from the default
  /// storage node class through the scene. Null when there is none.
  VTK_NEWINSTANCE virtual vtkKSDLStorageNode* CreateDefaultStorageNode();
  /// Makes sure the node has a storage node: creates the default one, adds
  /// it to the scene and references it. \a fileName (when given) becomes its
  /// file name. Returns false when no storage node could be made.
  virtual bool AddDefaultStorageNode(const char* fileName = nullptr);

  /// Whether the data changed since it was last read or written, or the
  /// file it was read from or written to is gone or was changed since by
  /// another program (see vtkKSDLStorageNode::GetStoredFilesChanged).
  virtual bool GetModifiedSinceRead();
  /// Marks the data as changed (subclasses call it when their data changes).
  virtual void StorableModified();
  /// Called by the storage node after a successful read or write.
  void StorableReadOrWritten();

protected:
  vtkKSDLStorableNode();
  ~vtkKSDLStorableNode() override;

  vtkTimeStamp StoredTime;
  vtkTimeStamp StorableModifiedTime;

private:
  vtkKSDLStorableNode(const vtkKSDLStorableNode&) = delete;
  void operator=(const vtkKSDLStorableNode&) = delete;
};

#endif
