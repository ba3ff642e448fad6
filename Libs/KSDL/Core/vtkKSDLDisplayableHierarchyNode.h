/*
 * Declares a hierarchy node that adds a display node reference, resolved by role, and an expanded
 * flag, a plain member that the XML and copy methods carry along.
 */
#ifndef vtkKSDLDisplayableHierarchyNode_h
#define vtkKSDLDisplayableHierarchyNode_h

#include "vtkKSDLHierarchyNode.h"

class vtkKSDLDisplayNode;

/// \brief A hierarchy node with a display node (for the whole branch) and
/// an expanded flag for tree views.
class KSDLCORE_EXPORT vtkKSDLDisplayableHierarchyNode : public vtkKSDLHierarchyNode
{
public:
  static vtkKSDLDisplayableHierarchyNode* New();
  vtkTypeMacro(vtkKSDLDisplayableHierarchyNode, vtkKSDLHierarchyNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  // The caller owns the returned node and must release it.
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "DisplayableHierarchy"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLDisplayableHierarchyNode);

  // The setter and both getters go through this one role, so they address the same reference.
  static const char* GetDisplayNodeReferenceRole() { return "display"; }
  void SetAndObserveDisplayNodeID(const char* displayNodeID);
  const char* GetDisplayNodeID() const { return this->GetNodeReferenceID(GetDisplayNodeReferenceRole()); }
  vtkKSDLDisplayNode* GetDisplayNode();

  /// Whether tree views show the node's children.
  vtkGetMacro(Expanded, int);
  // Takes any integer without clamping; ExpandedOn and ExpandedOff give 1 and 0.
  vtkSetMacro(Expanded, int);
  vtkBooleanMacro(Expanded, int);

protected:
  vtkKSDLDisplayableHierarchyNode();
  ~vtkKSDLDisplayableHierarchyNode() override;

  int Expanded = 1;

private:
  vtkKSDLDisplayableHierarchyNode(const vtkKSDLDisplayableHierarchyNode&) = delete;
  void operator=(const vtkKSDLDisplayableHierarchyNode&) = delete;
};

#endif
