#ifndef vtkKSDLDisplayableNode_h
#define vtkKSDLDisplayableNode_h

#include "vtkKSDLTransformableNode.h"

class vtkKSDLDisplayNode;

/// \brief A node shown in views through display nodes.
///
/// Display nodes are references of role "display", observed: when one of
/// them changes or one is added, the displayable node raises DisplayModifiedEvent
/// with the display node as call data.
class KSDLCORE_EXPORT vtkKSDLDisplayableNode : public vtkKSDLTransformableNode
{
public:
  vtkAbstractTypeMacro(vtkKSDLDisplayableNode, vtkKSDLTransformableNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum
  {
    DisplayModifiedEvent = vtkKSDL::DisplayModifiedEvent
  };

  static const char* GetDisplayNodeReferenceRole() { return "display"; }

  void SetAndObserveDisplayNodeID(const char* displayNodeID);
  void AddAndObserveDisplayNodeID(const char* displayNodeID);
  void SetAndObserveNthDisplayNodeID(int n, const char* displayNodeID);
  void RemoveAllDisplayNodeIDs();
  bool HasDisplayNodeID(const char* displayNodeID) const;
  int GetNumberOfDisplayNodes() const;
  const char* GetDisplayNodeID() const;
  const char* GetNthDisplayNodeID(int n) const;
  /// The first display node (null when none or not in the scene).
  vtkKSDLDisplayNode* GetDisplayNode();
  vtkKSDLDisplayNode* GetNthDisplayNode(int n);

  /// Makes the display nodes the class needs (added to the scene and
  /// referenced); keeps existing ones. Nothing for classes without defaults.
  virtual void CreateDefaultDisplayNodes() {}

  /// Visibility of the first display node (0 when none).
  virtual int GetDisplayVisibility();
  /// Sets the visibility of every display node.
  virtual void SetDisplayVisibility(int visible);

  /// Bounds in world (RAS) coordinates; uninitialised when the node has no geometry.
  virtual void GetRASBounds(double bounds[6]);
  /// Bounds in the node's own coordinates.
  virtual void GetBounds(double bounds[6]);

  void ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData) override;
  /// Also tells each display node that is in the scene which node it
  /// displays (display nodes read from a scene file, or added after the
  /// reference was made, would otherwise search the scene for it).
  void UpdateNodeReferences() override;

protected:
  vtkKSDLDisplayableNode();
  ~vtkKSDLDisplayableNode() override;

  void OnNodeReferenceAdded(const std::string& role, vtkKSDLNode* node) override;

private:
  vtkKSDLDisplayableNode(const vtkKSDLDisplayableNode&) = delete;
  void operator=(const vtkKSDLDisplayableNode&) = delete;
};

#endif
