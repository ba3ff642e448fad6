#ifndef vtkKSDLHierarchyNode_h
#define vtkKSDLHierarchyNode_h

#include "vtkKSDLNode.h"

#include <vector>

/// \brief A node of a tree of hierarchy nodes, each optionally associated
/// with one data node.
///
/// The parent hierarchy node and the associated node are references (roles
/// "parent" and "associated"), so that IDs renamed on import follow. When
/// the parent changes, the node, its previous parent and its new parent raise
/// HierarchyModifiedEvent.
class KSDLCORE_EXPORT vtkKSDLHierarchyNode : public vtkKSDLNode
{
public:
  static vtkKSDLHierarchyNode* New();
  vtkTypeMacro(vtkKSDLHierarchyNode, vtkKSDLNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "Hierarchy"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLHierarchyNode);

  static const char* GetParentReferenceRole() { return "parent"; }
  static const char* GetAssociatedReferenceRole() { return "associated"; }

  const char* GetParentNodeID() const { return this->GetNodeReferenceID(GetParentReferenceRole()); }
  /// Sets the parent hierarchy node (null: top level). Refused when it would
  /// make the node its own ancestor.
  bool SetParentNodeID(const char* parentNodeID);
  vtkKSDLHierarchyNode* GetParentNode();
  /// The top-most ancestor (the node itself when it has no parent).
  vtkKSDLHierarchyNode* GetTopParentNode();

  const char* GetAssociatedNodeID() const { return this->GetNodeReferenceID(GetAssociatedReferenceRole()); }
  void SetAssociatedNodeID(const char* associatedNodeID);
  vtkKSDLNode* GetAssociatedNode();
  /// The hierarchy node of \a scene associated with the node \a associatedNodeID (null when none).
  static vtkKSDLHierarchyNode* GetAssociatedHierarchyNode(vtkKSDLScene* scene, const char* associatedNodeID);

  /// Direct children, in scene order.
  std::vector<vtkKSDLHierarchyNode*> GetChildrenNodes();
  int GetNumberOfChildrenNodes();
  vtkKSDLHierarchyNode* GetNthChildNode(int index);
  /// Every descendant, depth first.
  void GetAllChildrenNodes(std::vector<vtkKSDLHierarchyNode*>& childrenNodes);

  /// Whether the node may have more than one child.
  vtkGetMacro(AllowMultipleChildren, int);
  vtkSetMacro(AllowMultipleChildren, int);
  vtkBooleanMacro(AllowMultipleChildren, int);
  vtkGetMacro(SortingValue, double);
  vtkSetMacro(SortingValue, double);

protected:
  vtkKSDLHierarchyNode();
  ~vtkKSDLHierarchyNode() override;

  int AllowMultipleChildren = 1;
  double SortingValue = 0.0;

private:
  vtkKSDLHierarchyNode(const vtkKSDLHierarchyNode&) = delete;
  void operator=(const vtkKSDLHierarchyNode&) = delete;
};

#endif
