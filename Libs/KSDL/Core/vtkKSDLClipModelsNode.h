#ifndef vtkKSDLClipModelsNode_h
#define vtkKSDLClipModelsNode_h

#include "vtkKSDLNode.h"

/// \brief How models are clipped: by the red, yellow and green slice planes
/// and by further clipping nodes (referenced, role "clippingNode"), each with
/// a state (off, keep the positive side, keep the negative side), combined
/// as union or intersection.
class KSDLCORE_EXPORT vtkKSDLClipModelsNode : public vtkKSDLNode
{
public:
  static vtkKSDLClipModelsNode* New();
  vtkTypeMacro(vtkKSDLClipModelsNode, vtkKSDLNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "ClipModels"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLClipModelsNode);

  enum ClipTypes
  {
    ClipUnion = 0,
    ClipIntersection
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
  vtkSetClampMacro(ClipType, int, ClipUnion, ClipIntersection);
  vtkGetMacro(RedSliceClipState, int);
  vtkSetClampMacro(RedSliceClipState, int, ClipOff, ClipNegativeSpace);
  vtkGetMacro(YellowSliceClipState, int);
  vtkSetClampMacro(YellowSliceClipState, int, ClipOff, ClipNegativeSpace);
  vtkGetMacro(GreenSliceClipState, int);
  vtkSetClampMacro(GreenSliceClipState, int, ClipOff, ClipNegativeSpace);
  vtkGetMacro(ClippingMethod, int);
  vtkSetClampMacro(ClippingMethod, int, Straight, WholeCellsWithBoundary);

  /// Further clipping nodes (slice nodes, planes, ...), each with a state.
  int GetNumberOfClippingNodes() const { return this->GetNumberOfNodeReferences(GetClippingNodeReferenceRole()); }
  const char* GetNthClippingNodeID(int n) const { return this->GetNthNodeReferenceID(GetClippingNodeReferenceRole(), n); }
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

  static const char* GetClippingMethodAsString(int method);
  static int GetClippingMethodFromString(const char* name);

protected:
  vtkKSDLClipModelsNode();
  ~vtkKSDLClipModelsNode() override;

  int ClipType = ClipUnion;
  int RedSliceClipState = ClipOff;
  int YellowSliceClipState = ClipOff;
  int GreenSliceClipState = ClipOff;
  int ClippingMethod = Straight;
  /// States by clipping node ID.
  std::map<std::string, int> ClippingNodeStates;

private:
  vtkKSDLClipModelsNode(const vtkKSDLClipModelsNode&) = delete;
  void operator=(const vtkKSDLClipModelsNode&) = delete;
};

#endif
