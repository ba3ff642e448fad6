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
#include <deque>
#include <set>

namespace
{
/// The nodes waiting to raise TransformModifiedEvent while a change of
/// transform goes down the chains below the node that changed.
struct TransformChangesPassedOn
{
  bool Passing = false;
  std::deque<vtkWeakPointer<vtkKSDLTransformableNode>> Waiting;
};

TransformChangesPassedOn& transformChanges()
{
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
  if (!parent || !vtkMath::AreBoundsInitialized(local))
  {
    std::copy(local, local + 6, world);
    return;
  }
  vtkNew<vtkGeneralTransform> toWorld;
  parent->GetTransformToWorld(toWorld);
  for (int corner = 0; corner < 8; ++corner)
  {
    const double point[3] = { local[corner & 1 ? 1 : 0], local[corner & 2 ? 3 : 2], local[corner & 4 ? 5 : 4] };
    double p[3];
    toWorld->TransformPoint(point, p);
    for (int axis = 0; axis < 3; ++axis)
    {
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
  vtkNew<vtkTransform> transform;
  transform->SetMatrix(transformMatrix);
  this->ApplyTransform(transform);
}

//----------------------------------------------------------------------------
bool vtkKSDLTransformableNode::HardenTransform()
{
  vtkKSDLTransformNode* parent = this->GetParentTransformNode();
  if (!parent)
  {
    return true;
  }
  if (parent->IsTransformToWorldLinear())
  {
    vtkNew<vtkMatrix4x4> toWorld;
    parent->GetMatrixTransformToWorld(toWorld);
    this->ApplyTransformMatrix(toWorld);
  }
  else
  {
    if (!this->CanApplyNonLinearTransforms())
    {
      vtkErrorMacro("HardenTransform failed: " << this->GetClassName() << " cannot take a non-linear transform");
      return false;
    }
    vtkNew<vtkGeneralTransform> toWorld;
    parent->GetTransformToWorld(toWorld);
    this->ApplyTransform(toWorld);
  }
  this->SetAndObserveTransformNodeID(nullptr);
  return true;
}

//----------------------------------------------------------------------------
void vtkKSDLTransformableNode::ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData)
{
  this->Superclass::ProcessKSDLEvents(caller, event, callData);
  if (event == TransformModifiedEvent && caller && caller == this->GetParentTransformNode())
  {
    this->PassOnTransformModified();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLTransformableNode::PassOnTransformModified()
{
  TransformChangesPassedOn& changes = transformChanges();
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
    vtkSmartPointer<vtkKSDLTransformableNode> next = changes.Waiting.front().GetPointer();
    changes.Waiting.pop_front();
    if (next)
    {
      next->InvokeCustomModifiedEvent(TransformModifiedEvent, next);
    }
  }
  changes.Passing = false;
}

//----------------------------------------------------------------------------
void vtkKSDLTransformableNode::OnNodeReferenceAdded(const std::string& role, vtkKSDLNode* node)
{
  this->Superclass::OnNodeReferenceAdded(role, node);
  if (role == GetTransformNodeReferenceRole())
  {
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
    this->InvokeCustomModifiedEvent(TransformModifiedEvent, this);
  }
}
