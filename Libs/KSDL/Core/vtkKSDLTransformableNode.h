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
  /// transform. False, with the reason as an error, when
  /// GetHardenTransformRefusal() gives one (nothing changes then: the node
  /// keeps its parent transform).
  virtual bool HardenTransform();
  /// Why the transform to world cannot be hardened onto this node; empty
  /// when it can (or there is none). A transform that holds a value that
  /// is no finite number is refused for every node (it would move the data
  /// to NaN); a non-linear one for nodes that cannot take it; nodes on a
  /// voxel grid (volumes, segmentations) also refuse a singular or
  /// projective matrix, which their grid cannot follow.
  virtual std::string GetHardenTransformRefusal();

  void ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData) override;

protected:
  vtkKSDLTransformableNode();
  ~vtkKSDLTransformableNode() override;

  /// The smallest axis-aligned box holding the eight corners of \a local
  /// (the node's own coordinates) through the parent transform to the
  /// world; a copy when there is no parent or \a local is uninitialised.
  void TransformBoundsToWorld(const double local[6], double world[6]);
  /// GetHardenTransformRefusal() of a node whose data lies on a voxel grid
  /// (volumes, segmentations): besides the refusals of every node, a
  /// linear transform to world that is projective (its bottom row is not
  /// 0 0 0 1) or singular, which the grid's geometry cannot take.
  std::string GetVoxelGridHardenTransformRefusal();
  /// Whether GetHardenTransformRefusal() gives a reason, reported then as
  /// an error naming the node.
  bool HardenTransformRefused();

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
