#ifndef vtkKSDLTransformableNode_h
#define vtkKSDLTransformableNode_h

#include "vtkKSDLStorableNode.h"

class vtkAbstractTransform;
class vtkMatrix4x4;
class vtkKSDLTransformNode;

/// \brief A node that a transform node can place in the world.
///
/// The parent transform is the reference of role "transform"; the node
/// observes its TransformModifiedEvent and raises the same event
/// itself when its transform to world changes (parent set, changed or gone).
/// Down a chain of transforms the nodes raise it in turn, nearest first,
/// each once per change; all have raised it when the change returns.
class KSDLCORE_EXPORT vtkKSDLTransformableNode : public vtkKSDLStorableNode
{
public:
  vtkAbstractTypeMacro(vtkKSDLTransformableNode, vtkKSDLStorableNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum
  {
    TransformModifiedEvent = vtkKSDL::TransformModifiedEvent
  };

  static const char* GetTransformNodeReferenceRole() { return "transform"; }

  /// The parent transform node (null when none or not in the scene).
  vtkKSDLTransformNode* GetParentTransformNode();
  const char* GetTransformNodeID() const;
  /// Sets (null removes) the parent transform. Refused (false) when it
  /// would make a transform its own ancestor.
  virtual bool SetAndObserveTransformNodeID(const char* transformNodeID);
  /// Whether \a transformNode as the parent transform of this node would
  /// close a cycle: it is this node, or this node is among its parent
  /// transforms. Scene loading uses the same test on what a file says.
  bool WouldCreateTransformCycle(vtkKSDLNode* transformNode);

  /// Whether the node's data can take non-linear transforms.
  virtual bool CanApplyNonLinearTransforms() const { return false; }
  /// Transforms the node's data (its coordinates) by \a transform.
  /// Nodes without geometry have nothing to transform.
  virtual void ApplyTransform(vtkAbstractTransform* transform);
  virtual void ApplyTransformMatrix(vtkMatrix4x4* transformMatrix);
  /// Applies the transform to world to the data and removes the parent
  /// transform. False when the transform is not linear and the node cannot
  /// take non-linear transforms (nothing changes then).
  virtual bool HardenTransform();

  void ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData) override;

protected:
  vtkKSDLTransformableNode();
  ~vtkKSDLTransformableNode() override;

  /// The smallest axis-aligned box holding the eight corners of \a local
  /// (the node's own coordinates) through the parent transform to the
  /// world; a copy when there is no parent or \a local is uninitialised.
  void TransformBoundsToWorld(const double local[6], double world[6]);

  void OnNodeReferenceAdded(const std::string& role, vtkKSDLNode* node) override;
  void OnNodeReferenceModified(const std::string& role, vtkKSDLNode* node) override;
  void OnNodeReferenceRemoved(const std::string& role, vtkKSDLNode* node) override;

private:
  /// Raises TransformModifiedEvent because the parent's transform to world
  /// changed. The event goes down a chain of transforms one node after the
  /// other, not one call deeper per node: a chain of 50,000 transforms
  /// overflowed the stack when its top changed.
  void PassOnTransformModified();

  vtkKSDLTransformableNode(const vtkKSDLTransformableNode&) = delete;
  void operator=(const vtkKSDLTransformableNode&) = delete;
};

#endif
