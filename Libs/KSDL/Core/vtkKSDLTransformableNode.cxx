/*
 * Finds a node's parent transform through a node reference, hardens that transform into the node's
 * data, and tells observers when the transform to world changes. Hardening asks for a refusal
 * reason first, then applies the matrix or the general transform, and only then drops the parent.
 * Setting a parent first walks up the chain to rule out a cycle. A parent's event arrives in
 * ProcessKSDLEvents and goes to PassOnTransformModified, which uses a queue shared by the nodes of
 * one thread so that long chains are handled in a loop rather than by recursion.
 */
#include "vtkKSDLTransformableNode.h"
#include "vtkKSDLScene.h"
#include "vtkKSDLTransformNode.h"

#include <vtkGeneralTransform.h>
#include <vtkIntArray.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkTransform.h>

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>

namespace
{
bool AllFinite(const double* values, size_t count)
{
  return std::all_of(values, values + count, [](double value) { return std::isfinite(value); });
}

/// The nodes waiting to raise TransformModifiedEvent while a change of
/// transform goes down the chains below the node that changed.
struct TransformChangesPassedOn
{
  // True while an outer PassOnTransformModified call is raising events; calls made meanwhile only
  // queue their node.
  bool Passing = false;
  // Weak pointers, so a node deleted while it waits turns null and is skipped instead of being
  // kept alive by the queue.
  std::deque<vtkWeakPointer<vtkKSDLTransformableNode>> Waiting;
};

TransformChangesPassedOn& transformChanges()
{
  // One queue per thread: threads never see each other's waiting nodes, and no lock is needed.
  thread_local TransformChangesPassedOn changes;
  return changes;
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLTransformableNode::vtkKSDLTransformableNode() = default;

//----------------------------------------------------------------------------
vtkKSDLTransformableNode::~vtkKSDLTransformableNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLTransformableNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "TransformNodeID: " << (this->GetTransformNodeID() ? this->GetTransformNodeID() : "(none)") << "\n";
}

//----------------------------------------------------------------------------
vtkKSDLTransformNode* vtkKSDLTransformableNode::GetParentTransformNode()
{
  return vtkKSDLTransformNode::SafeDownCast(this->GetNodeReference(GetTransformNodeReferenceRole()));
}

//----------------------------------------------------------------------------
void vtkKSDLTransformableNode::TransformBoundsToWorld(const double local[6], double world[6])
{
  vtkKSDLTransformNode* parent = this->GetParentTransformNode();
  // Uninitialised bounds have their minimum above their maximum. Mapping their corners would turn
  // them into an ordinary-looking box, so they are copied and stay recognisable as empty.
  if (!parent || !vtkMath::AreBoundsInitialized(local))
  {
    std::copy(local, local + 6, world);
    return;
  }
  vtkNew<vtkGeneralTransform> toWorld;
  parent->GetTransformToWorld(toWorld);
  for (int corner = 0; corner < 8; ++corner)
  {
    // The three bits of the corner number choose minimum or maximum on x, y and z: corner 5
    // (binary 101) takes local[1], local[2] and local[5].
    const double point[3] = { local[corner & 1 ? 1 : 0], local[corner & 2 ? 3 : 2], local[corner & 4 ? 5 : 4] };
    double p[3];
    toWorld->TransformPoint(point, p);
    for (int axis = 0; axis < 3; ++axis)
    {
      // Corner 0 seeds the box, so earlier contents of world do not matter; the other seven widen
      // it. The two arrays must be distinct, as local is still read after world is first written.
      world[2 * axis] = corner ? std::min(world[2 * axis], p[axis]) : p[axis];
      world[2 * axis + 1] = corner ? std::max(world[2 * axis + 1], p[axis]) : p[axis];
    }
  }
}

//----------------------------------------------------------------------------
const char* vtkKSDLTransformableNode::GetTransformNodeID() const
{
  return this->GetNodeReferenceID(GetTransformNodeReferenceRole());
}

//----------------------------------------------------------------------------
bool vtkKSDLTransformableNode::SetAndObserveTransformNodeID(const char* transformNodeID)
{
  if (transformNodeID && *transformNodeID && this->GetScene() &&
      this->WouldCreateTransformCycle(this->GetScene()->GetNodeByID(transformNodeID)))
  {
    vtkErrorMacro("SetAndObserveTransformNodeID failed: " << transformNodeID << " is transformed by "
                                                          << (this->GetID() ? this->GetID() : "this node"));
    return false;
  }
  // Observing this event on the parent is what brings its changes to ProcessKSDLEvents.
  vtkNew<vtkIntArray> events;
  events->InsertNextValue(TransformModifiedEvent);
  this->SetAndObserveNodeReferenceID(GetTransformNodeReferenceRole(), transformNodeID, events);
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLTransformableNode::WouldCreateTransformCycle(vtkKSDLNode* transformNode)
{
  // Walk up from the candidate parent: reaching this node means a cycle. A
  // cycle further up that does not hold this node ends the walk too.
  std::set<vtkKSDLNode*> visited;
  // The insert fails on a node already seen, which ends the walk in a loop that lies higher up.
  // With parents B, C, B, C it stops at the second B. A null candidate gives false at once.
  for (vtkKSDLNode* node = transformNode; node && visited.insert(node).second;)
  {
    if (node == this)
    {
      return true;
    }
    vtkKSDLTransformableNode* transformable = vtkKSDLTransformableNode::SafeDownCast(node);
    node = transformable ? transformable->GetParentTransformNode() : nullptr;
  }
  return false;
}

//----------------------------------------------------------------------------
void vtkKSDLTransformableNode::ApplyTransform(vtkAbstractTransform* /*transform*/) {}

//----------------------------------------------------------------------------
void vtkKSDLTransformableNode::ApplyTransformMatrix(vtkMatrix4x4* transformMatrix)
{
  if (!transformMatrix)
  {
    return;
  }
  // Wrapped as a transform so that a node overriding only ApplyTransform handles matrices too.
  vtkNew<vtkTransform> transform;
  transform->SetMatrix(transformMatrix);
  this->ApplyTransform(transform);
}

//----------------------------------------------------------------------------
std::string vtkKSDLTransformableNode::GetHardenTransformRefusal()
{
  vtkKSDLTransformNode* parent = this->GetParentTransformNode();
  if (!parent)
  {
    return std::string();
  }
  if (parent->IsTransformToWorldLinear())
  {
    vtkNew<vtkMatrix4x4> toWorld;
    parent->GetMatrixTransformToWorld(toWorld);
    if (!AllFinite(&toWorld->Element[0][0], 16))
    {
      return "the transform holds a value that is not a finite number";
    }
    return std::string();
  }
  // Reached only for a non-linear transform, so nodes without support for these can still harden a
  // linear one.
  if (!this->CanApplyNonLinearTransforms())
  {
    return std::string("a ") + this->GetClassName() + " cannot take a non-linear transform";
  }
  vtkNew<vtkGeneralTransform> toWorld;
  parent->GetTransformToWorld(toWorld);
  if (!vtkKSDLTransformNode::HoldsOnlyFiniteNumbers(toWorld))
  {
    return "the transform holds a value that is not a finite number";
  }
  return std::string();
}

//----------------------------------------------------------------------------
std::string vtkKSDLTransformableNode::GetVoxelGridHardenTransformRefusal()
{
  // Called with its class name to bypass virtual dispatch: an override of
  // GetHardenTransformRefusal that returns this method's result would otherwise recurse without
  // end.
  const std::string refusal = vtkKSDLTransformableNode::GetHardenTransformRefusal();
  vtkKSDLTransformNode* parent = this->GetParentTransformNode();
  if (!refusal.empty() || !parent || !parent->IsTransformToWorldLinear())
  {
    return refusal;
  }
  // The matrix goes into the grid's geometry (IJK to RAS), which a
  // singular or projective matrix cannot be: the geometry stayed as it
  // was while the transform went.
  vtkNew<vtkMatrix4x4> matrix;
  parent->GetMatrixTransformToWorld(matrix);
  // Compared exactly, so even a last row of 0 0 0 2 is refused. It must be checked separately
  // because the determinant below sees only the upper-left 3x3 part.
  if (matrix->GetElement(3, 0) != 0.0 || matrix->GetElement(3, 1) != 0.0 || matrix->GetElement(3, 2) != 0.0 ||
      matrix->GetElement(3, 3) != 1.0)
  {
    return "the transform is projective (its last row is not 0 0 0 1): a voxel grid cannot follow it";
  }
  // Singular, or so nearly that the grid's axes would be parallel: the
  // determinant against the lengths of the axes it maps.
  double lengths = 1.0;
  double linear[3][3];
  for (int axis = 0; axis < 3; ++axis)
  {
    double column[3];
    for (int row = 0; row < 3; ++row)
    {
      column[row] = linear[row][axis] = matrix->GetElement(row, axis);
    }
    lengths *= vtkMath::Norm(column);
  }
  // The determinant's size never exceeds the product of the column lengths, so the ratio ignores
  // scale. A uniform scale of 0.001 gives 1e-9 against a limit of 1e-21 and passes; a scale of 1,
  // 1, 0 gives 0 > 0 and is refused. The negated comparison also refuses NaN from overflowing
  // products.
  if (!(std::fabs(vtkMath::Determinant3x3(linear)) > 1e-12 * lengths))
  {
    return "the transform is singular (it flattens space onto a plane, a line or a point): a voxel grid cannot "
           "follow it";
  }
  return std::string();
}

//----------------------------------------------------------------------------
bool vtkKSDLTransformableNode::HardenTransformRefused()
{
  const std::string refusal = this->GetHardenTransformRefusal();
  if (refusal.empty())
  {
    return false;
  }
  vtkErrorMacro("HardenTransform: the transform cannot be hardened onto "
                << (this->GetName() ? this->GetName() : this->GetClassName()) << ": " << refusal);
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLTransformableNode::HardenTransform()
{
  vtkKSDLTransformNode* parent = this->GetParentTransformNode();
  if (!parent)
  {
    // Nothing to harden counts as success.
    return true;
  }
  if (this->HardenTransformRefused())
  {
    return false;
  }
  if (parent->IsTransformToWorldLinear())
  {
    vtkNew<vtkMatrix4x4> toWorld;
    parent->GetMatrixTransformToWorld(toWorld);
    this->ApplyTransformMatrix(toWorld);
  }
  else
  {
    vtkNew<vtkGeneralTransform> toWorld;
    parent->GetTransformToWorld(toWorld);
    this->ApplyTransform(toWorld);
  }
  // Done last: the transform had to be read through the parent, and keeping the parent now would
  // apply it to the data twice.
  this->SetAndObserveTransformNodeID(nullptr);
  return true;
}

//----------------------------------------------------------------------------
void vtkKSDLTransformableNode::ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData)
{
  this->Superclass::ProcessKSDLEvents(caller, event, callData);
  // The null test matters: without it, a null caller would match a node that has no parent.
  if (event == TransformModifiedEvent && caller && caller == this->GetParentTransformNode())
  {
    this->PassOnTransformModified();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLTransformableNode::PassOnTransformModified()
{
  TransformChangesPassedOn& changes = transformChanges();
  // Take A above B above C. When A changes, B raises its event here, which leads C into this
  // method; C is queued and returns, and B's loop then raises it.
  if (changes.Passing)
  {
    // Raised when the nodes above it in the chain have raised theirs.
    changes.Waiting.emplace_back(this);
    return;
  }
  changes.Passing = true;
  this->InvokeCustomModifiedEvent(TransformModifiedEvent, this);
  while (!changes.Waiting.empty())
  {
    // The strong reference keeps the node alive while its own observers run. It leaves the queue
    // before its event is raised, since that may append its children.
    vtkSmartPointer<vtkKSDLTransformableNode> next = changes.Waiting.front().GetPointer();
    changes.Waiting.pop_front();
    if (next)
    {
      next->InvokeCustomModifiedEvent(TransformModifiedEvent, next);
    }
  }
  // Cleared only once the queue is empty; clearing it earlier would let children raise their
  // events from within their parent's call.
  changes.Passing = false;
}

//----------------------------------------------------------------------------
void vtkKSDLTransformableNode::OnNodeReferenceAdded(const std::string& role, vtkKSDLNode* node)
{
  this->Superclass::OnNodeReferenceAdded(role, node);
  if (role == GetTransformNodeReferenceRole())
  {
    // Gaining a parent changes the transform to world just as a change in the parent does.
    // References of other roles do not affect it.
    this->InvokeCustomModifiedEvent(TransformModifiedEvent, this);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLTransformableNode::OnNodeReferenceModified(const std::string& role, vtkKSDLNode* node)
{
  this->Superclass::OnNodeReferenceModified(role, node);
  if (role == GetTransformNodeReferenceRole())
  {
    this->InvokeCustomModifiedEvent(TransformModifiedEvent, this);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLTransformableNode::OnNodeReferenceRemoved(const std::string& role, vtkKSDLNode* node)
{
  this->Superclass::OnNodeReferenceRemoved(role, node);
  if (role == GetTransformNodeReferenceRole())
  {
    // With the parent gone, the node's own coordinates are its world coordinates, so observers
    // must update.
    this->InvokeCustomModifiedEvent(TransformModifiedEvent, this);
  }
}
