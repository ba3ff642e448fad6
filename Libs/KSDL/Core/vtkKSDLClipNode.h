#ifndef vtkKSDLClipNode_h
#define vtkKSDLClipNode_h

#include "vtkKSDLNode.h"

/// \brief How display nodes that refer to it are clipped: by clipping nodes
/// (slice nodes, planes, regions of interest, models; referenced, role
/// "clippingNode"), each with a state (off, keep the positive side, keep the
/// negative side), combined as the intersection or the union of the kept
/// spaces. Display nodes refer to their clip node (vtkKSDLDisplayNode::
/// GetClipNode).
class KSDLCORE_EXPORT vtkKSDLClipNode : public vtkKSDLNode
{
public:
  static vtkKSDLClipNode* New();
  vtkTypeMacro(vtkKSDLClipNode, vtkKSDLNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "Clip"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLClipNode);

  enum ClipTypes
  {
    ClipIntersection = 0,
    ClipUnion = 1
  };
  enum ClippingStates
  {
    ClipOff = 0,
    ClipPositiveSpace,
    ClipNegativeSpace
  };
  enum ClippingMethodType
  {
    Straight = 0,
    WholeCells,
    WholeCellsWithBoundary
  };

  static const char* GetClippingNodeReferenceRole() { return "clippingNode"; }

  vtkGetMacro(ClipType, int);
  vtkSetClampMacro(ClipType, int, ClipIntersection, ClipUnion);
  vtkGetMacro(ClippingMethod, int);
  vtkSetClampMacro(ClippingMethod, int, Straight, WholeCellsWithBoundary);

  /// Further clipping nodes (slice nodes, planes, ...), each with a state.
  int GetNumberOfClippingNodes() const { return this->GetNumberOfNodeReferences(GetClippingNodeReferenceRole()); }
  const char* GetNthClippingNodeID(int n) const
  {
    return this->GetNthNodeReferenceID(GetClippingNodeReferenceRole(), n);
  }
  vtkKSDLNode* GetNthClippingNode(int n) { return this->GetNthNodeReference(GetClippingNodeReferenceRole(), n); }
  /// Adds the node (no change when already there) with \a state; returns it when in the scene.
  vtkKSDLNode* AddAndObserveClippingNodeID(const char* nodeID, int state = ClipPositiveSpace);
  void RemoveClippingNodeID(const char* nodeID);
  void RemoveAllClippingNodeIDs();
  bool HasClippingNodeID(const char* nodeID) const;
  int GetNthClippingNodeState(int n) const;
  void SetNthClippingNodeState(int n, int state);
  /// State of the node with \a nodeID (ClipOff when it is not a clipping node).
  int GetClippingNodeState(const char* nodeID) const;
  void SetClippingNodeState(const char* nodeID, int state);
  /// The same by node (ClipOff / nothing for a null node).
  int GetClippingNodeState(vtkKSDLNode* node) const
  {
    return node ? this->GetClippingNodeState(node->GetID()) : ClipOff;
  }
  void SetClippingNodeState(vtkKSDLNode* node, int state)
  {
    if (node)
    {
      this->SetClippingNodeState(node->GetID(), state);
    }
  }

  static const char* GetClippingMethodAsString(int method);
  static int GetClippingMethodFromString(const char* name);

protected:
  vtkKSDLClipNode();
  ~vtkKSDLClipNode() override;

  int ClipType = ClipUnion;
  int ClippingMethod = Straight;
  /// States by clipping node ID.
  std::map<std::string, int> ClippingNodeStates;

private:
  vtkKSDLClipNode(const vtkKSDLClipNode&) = delete;
  void operator=(const vtkKSDLClipNode&) = delete;
};

#endif
