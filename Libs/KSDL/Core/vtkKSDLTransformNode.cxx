/*
 * Holds the VTK transform from a node to its parent and derives the matrices and general
 * transforms that lead to the world, from it, or between two nodes. Changes come in by replacing
 * the held object or by altering it in place. An observer on the object and the setter both end in
 * TransformModified, which raises the node's events. Linear transforms are handled as 4x4 matrices
 * so that they stay linear, while others are wrapped in general transforms that refer to the
 * original objects. World queries walk the parent nodes from nearest to farthest, and matrix
 * queries report failure as soon as one step is not linear.
 */
#include "vtkKSDLTransformNode.h"

#include "vtkKSDLScene.h"
#include "vtkKSDLTransformDisplayNode.h"

#include <vtkBSplineTransform.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkGeneralTransform.h>
#include <vtkGridTransform.h>
#include <vtkHomogeneousTransform.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkThinPlateSplineTransform.h>
#include <vtkLinearTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <vector>

vtkKSDLNodeNewMacro(vtkKSDLTransformNode);

namespace
{
bool AllFinite(const double* values, size_t count)
{
  return std::all_of(values, values + count, [](double value) { return std::isfinite(value); });
}

/// Whether every value of \a array is a finite number (integer arrays
/// always are).
bool AllFinite(vtkDataArray* array)
{
  // An absent array holds no bad value, so it passes.
  if (!array)
  {
    return true;
  }
  // Counts values, not tuples: a grid of 10 points with 3 components gives 30, so the components
  // of the vectors are checked too.
  const size_t count = static_cast<size_t>(array->GetNumberOfValues());
  // The raw pointer may only be read as the type the array stores, hence one branch for each
  // floating-point type.
  if (array->GetDataType() == VTK_DOUBLE)
  {
    return AllFinite(static_cast<const double*>(array->GetVoidPointer(0)), count);
  }
  if (array->GetDataType() == VTK_FLOAT)
  {
    const float* values = static_cast<const float*>(array->GetVoidPointer(0));
    return std::all_of(values, values + count, [](float value) { return std::isfinite(value); });
  }
  return true;
}

/// Whether \a transform, and every transform it is made of, holds only
/// finite numbers: matrices, displacement grids and B-spline coefficients
/// (with their scale and shift), landmarks. The chains
/// of general transforms are walked, not their points probed.
bool HoldsOnlyFiniteNumbers(vtkAbstractTransform* transform, int depth)
{
  // A null transform passes, and the depth limit ends the recursion with the same answer.
  if (!transform || depth > 1000)
  {
    return true;
  }
  // VTK computes many transforms lazily; the update brings the matrix or the concatenation up to
  // date before it is read.
  transform->Update();
  // Covers linear and perspective transforms alike, as both derive from the homogeneous class. The
  // 16 elements lie one after another in memory, so they can be scanned as one array.
  if (vtkHomogeneousTransform* homogeneous = vtkHomogeneousTransform::SafeDownCast(transform))
  {
    return AllFinite(&homogeneous->GetMatrix()->Element[0][0], 16);
  }
  if (vtkGeneralTransform* general = vtkGeneralTransform::SafeDownCast(transform))
  {
    if (!HoldsOnlyFiniteNumbers(general->GetInput(), depth + 1))
    {
      return false;
    }
    for (int i = 0; i < general->GetNumberOfConcatenatedTransforms(); ++i)
    {
      if (!HoldsOnlyFiniteNumbers(general->GetConcatenatedTransform(i), depth + 1))
      {
        return false;
      }
    }
    return true;
  }
  if (vtkGridTransform* grid = vtkGridTransform::SafeDownCast(transform))
  {
    // The grid transform multiplies stored values by the scale and adds the shift, so one bad
    // factor spoils the displacements even when the grid itself is finite. A grid not set yet
    // passes.
    const double factors[2] = { grid->GetDisplacementScale(), grid->GetDisplacementShift() };
    vtkImageData* data = grid->GetDisplacementGrid();
    return AllFinite(factors, 2) && (!data || AllFinite(data->GetPointData()->GetScalars()));
  }
  if (vtkBSplineTransform* bspline = vtkBSplineTransform::SafeDownCast(transform))
  {
    const double scale = bspline->GetDisplacementScale();
    vtkImageData* data = bspline->GetCoefficientData();
    return std::isfinite(scale) && (!data || AllFinite(data->GetPointData()->GetScalars()));
  }
  if (vtkThinPlateSplineTransform* spline = vtkThinPlateSplineTransform::SafeDownCast(transform))
  {
    // Either landmark set may still be unset, so each is tested for null before its data is read.
    for (vtkPoints* points : { spline->GetSourceLandmarks(), spline->GetTargetLandmarks() })
    {
      if (points && !AllFinite(points->GetData()))
      {
        return false;
      }
    }
  }
  // Reached by splines whose landmarks passed and by transform classes without a branch above,
  // which are accepted unexamined.
  return true;
}

} // namespace

//----------------------------------------------------------------------------
bool vtkKSDLTransformNode::HoldsOnlyFiniteNumbers(vtkAbstractTransform* transform)
{
  // The leading colons pick the file-local function with its depth argument; the plain name would
  // find this member instead.
  return ::HoldsOnlyFiniteNumbers(transform, 0);
}

//----------------------------------------------------------------------------
vtkKSDLTransformNode::vtkKSDLTransformNode()
{
  // Null installs an identity transform, so the other methods find a transform object from the
  // start.
  this->SetAndObserveTransformToParent(nullptr);
}

//----------------------------------------------------------------------------
vtkKSDLTransformNode::~vtkKSDLTransformNode()
{
  // The observer carries a bare pointer to this node, and the transform may outlive the node
  // because others can share it. Left in place, the observer would call into a destroyed node at
  // the next change.
  if (this->TransformToParent && this->TransformObserverTag)
  {
    this->TransformToParent->RemoveObserver(this->TransformObserverTag);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLTransformNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "TransformToParent: " << this->GetTransformToParentInfo() << "\n";
  os << indent << "CenterOfTransformation: " << DoublesToString(this->CenterOfTransformation, 3) << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLTransformNode::TransformCallback(vtkObject*, unsigned long, void* clientData, void*)
{
  // Static because VTK calls it through a plain function pointer; the node comes back as the
  // client data given when the observer was added.
  vtkKSDLTransformNode* self = static_cast<vtkKSDLTransformNode*>(clientData);
  if (self)
  {
    self->TransformModified();
  }
}

//----------------------------------------------------------------------------
std::string vtkKSDLTransformNode::GetDefaultStorageNodeClassName(const char* /*fileName*/)
{
  return "vtkKSDLTransformStorageNode";
}

//----------------------------------------------------------------------------
void vtkKSDLTransformNode::TransformModified()
{
  // The transform differs from what its file holds.
  this->StorableModified();
  this->Modified();
  this->InvokeCustomModifiedEvent(TransformModifiedEvent, this);
}

//----------------------------------------------------------------------------
vtkAbstractTransform* vtkKSDLTransformNode::GetTransformToParent()
{
  // Hands out the held object, not a copy: a change that raises its modified event also raises the
  // events of this node.
  return this->TransformToParent;
}

//----------------------------------------------------------------------------
vtkAbstractTransform* vtkKSDLTransformNode::GetTransformFromParent()
{
  // The inverse belongs to the transform and follows its changes, so the caller must not delete
  // it.
  return this->TransformToParent ? this->TransformToParent->GetInverse() : nullptr;
}

//----------------------------------------------------------------------------
void vtkKSDLTransformNode::SetAndObserveTransformToParent(vtkAbstractTransform* transform)
{
  // Taking a reference first keeps the new transform alive while the old one is released, even if
  // only the old one was holding it.
  vtkSmartPointer<vtkAbstractTransform> newTransform = transform;
  if (!newTransform)
  {
    newTransform = vtkSmartPointer<vtkTransform>::New();
  }
  // Setting the same object again raises no events; changes inside it are reported by the observer
  // already in place.
  if (newTransform == this->TransformToParent)
  {
    return;
  }
  // Tested before anything is released, so a refused transform leaves the old one and its observer
  // working. Null has become an identity by now and passes.
  if (this->IsA("vtkKSDLLinearTransformNode") && !vtkLinearTransform::SafeDownCast(newTransform))
  {
    vtkErrorMacro("SetAndObserveTransformToParent failed: a linear transform node takes linear transforms only");
    return;
  }
  // The old object may live on elsewhere; without this its later changes would still be reported
  // as changes of this node.
  if (this->TransformToParent && this->TransformObserverTag)
  {
    this->TransformToParent->RemoveObserver(this->TransformObserverTag);
    this->TransformObserverTag = 0;
  }
  this->TransformToParent = newTransform;
  vtkNew<vtkCallbackCommand> callback;
  callback->SetClientData(this);
  callback->SetCallback(vtkKSDLTransformNode::TransformCallback);
  // AddObserver keeps its own reference to the callback, so the local one may go out of scope. The
  // tag is what later identifies the observer for removal.
  this->TransformObserverTag = this->TransformToParent->AddObserver(vtkCommand::ModifiedEvent, callback);
  // Swapping objects does not make the new one raise its modified event, so the node's events are
  // raised here.
  this->TransformModified();
}

//----------------------------------------------------------------------------
void vtkKSDLTransformNode::SetAndObserveTransformFromParent(vtkAbstractTransform* transform)
{
  if (!transform)
  {
    this->SetAndObserveTransformToParent(nullptr);
    return;
  }
  vtkLinearTransform* linear = vtkLinearTransform::SafeDownCast(transform);
  if (linear)
  {
    // The inverse is computed once as a matrix, which keeps the node linear but means later
    // changes of the argument are not followed. A matrix with zero determinant leaves the output
    // untouched, here the identity.
    vtkNew<vtkMatrix4x4> inverse;
    vtkMatrix4x4::Invert(linear->GetMatrix(), inverse);
    vtkNew<vtkTransform> toParent;
    toParent->SetMatrix(inverse);
    this->SetAndObserveTransformToParent(toParent);
    return;
  }
  // Other transforms have no matrix to invert, so the general transform refers to the argument and
  // applies it backwards.
  vtkNew<vtkGeneralTransform> toParent;
  toParent->Concatenate(transform);
  toParent->Inverse();
  this->SetAndObserveTransformToParent(toParent);
}

//----------------------------------------------------------------------------
bool vtkKSDLTransformNode::IsLinear()
{
  // Decided by class, not by effect: a general transform that holds nothing but matrices still
  // counts as non-linear.
  return vtkLinearTransform::SafeDownCast(this->TransformToParent) != nullptr;
}

//----------------------------------------------------------------------------
namespace
{
/// The transform nodes from \a node up to the world, nearest first. False
/// (none) when the parents run in a cycle, which the scene never lets a
/// program make: a second walk at twice the pace meets the first only in a
/// cycle. (A bound on the walk's length cut chains of more than 10,000
/// transforms short and gave them a wrong transform to world.)
bool ChainToWorld(vtkKSDLTransformNode* node, std::vector<vtkKSDLTransformNode*>& chain)
{
  chain.clear();
  // With A and B as each other's parent, the first round leaves slow at B and fast at A, and the
  // second puts both at A, which reveals the cycle. In a chain that ends, fast becomes null first.
  vtkKSDLTransformNode* fast = node;
  for (vtkKSDLTransformNode* slow = node; slow;)
  {
    chain.push_back(slow);
    slow = slow->GetParentTransformNode();
    for (int step = 0; step < 2 && fast; ++step)
    {
      fast = fast->GetParentTransformNode();
    }
    // Fast must be non-null here, since at the end of a normal chain both pointers are null and
    // would compare equal.
    if (fast && fast == slow)
    {
      chain.clear();
      return false;
    }
  }
  return true;
}

/// The transforms \a transform applies, in the order it applies them
/// (nested general transforms flattened; empty ones left out).
void CollectComponents(vtkAbstractTransform* transform, std::vector<vtkSmartPointer<vtkAbstractTransform>>& components,
  int depth = 0)
{
  vtkGeneralTransform* general = vtkGeneralTransform::SafeDownCast(transform);
  // Anything but a general transform is one component. Beyond the depth limit a general transform
  // is kept whole as a component too, so nothing it applies is lost.
  if (!general || depth > 100)
  {
    if (transform)
    {
      components.emplace_back(transform);
    }
    return;
  }
  // An inverse made by GetInverse() takes its concatenation at its update.
  general->Update();
  for (int i = 0; i < general->GetNumberOfConcatenatedTransforms(); ++i)
  {
    CollectComponents(general->GetConcatenatedTransform(i), components, depth + 1);
  }
}
} // namespace

//----------------------------------------------------------------------------
bool vtkKSDLTransformNode::IsComposite()
{
  // Counts after flattening: a matrix followed by a general transform of two parts gives three,
  // while a general transform around a single matrix gives one and is not composite.
  std::vector<vtkSmartPointer<vtkAbstractTransform>> components;
  CollectComponents(this->TransformToParent, components);
  return components.size() > 1;
}

//----------------------------------------------------------------------------
bool vtkKSDLTransformNode::Split()
{
  vtkKSDLScene* scene = this->GetScene();
  std::vector<vtkSmartPointer<vtkAbstractTransform>> components;
  CollectComponents(this->TransformToParent, components);
  // The new nodes need a scene to get their IDs, and fewer than two components leave nothing to
  // separate.
  if (!scene || components.size() < 2)
  {
    return false;
  }
  // Linear components become plain matrices of their own; the others are
  // the transform objects the composite applied.
  std::vector<vtkSmartPointer<vtkAbstractTransform>> copies;
  for (vtkAbstractTransform* component : components)
  {
    component->Update();
    if (vtkLinearTransform* linear = vtkLinearTransform::SafeDownCast(component))
    {
      vtkNew<vtkTransform> matrix;
      matrix->SetMatrix(linear->GetMatrix());
      copies.emplace_back(matrix.GetPointer());
    }
    else
    {
      copies.emplace_back(component);
    }
  }
  // From the parent down: the last component applied is nearest the parent.
  std::string parentID = this->GetTransformNodeID() ? this->GetTransformNodeID() : "";
  const std::string baseName = this->GetName() ? this->GetName() : "Transform";
  // For components A, B, C applied in that order under parent P, the loop puts C under P, then B
  // under C; this node then keeps A under B. Index 0 is left out because it belongs to this node,
  // and the unsigned counter therefore stops before wrapping.
  for (size_t i = copies.size() - 1; i > 0; --i)
  {
    // The class must match the component, as a linear transform node refuses other transforms.
    const bool linear = vtkLinearTransform::SafeDownCast(copies[i]) != nullptr;
    vtkKSDLTransformNode* node = vtkKSDLTransformNode::SafeDownCast(
      scene->AddNewNodeByClass(linear ? "vtkKSDLLinearTransformNode" : "vtkKSDLTransformNode", baseName));
    if (!node)
    {
      return false;
    }
    node->SetAndObserveTransformToParent(copies[i]);
    node->SetAndObserveTransformNodeID(parentID.empty() ? nullptr : parentID.c_str());
    parentID = node->GetID();
  }
  // The transform and the parent change as one step. Between the two calls the node would apply
  // only the first component directly under its old parent, a state observers should not act on.
  const int wasModifying = this->StartModify();
  this->SetAndObserveTransformToParent(copies[0]);
  this->SetAndObserveTransformNodeID(parentID.c_str());
  this->EndModify(wasModifying);
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLTransformNode::IsTransformToWorldLinear()
{
  std::vector<vtkKSDLTransformNode*> chain;
  // A cycle has no way to the world, so it is reported as not linear.
  if (!ChainToWorld(this, chain))
  {
    return false;
  }
  for (vtkKSDLTransformNode* node : chain)
  {
    if (!node->IsLinear())
    {
      return false;
    }
  }
  return true;
}

//----------------------------------------------------------------------------
int vtkKSDLTransformNode::GetMatrixTransformToParent(vtkMatrix4x4* matrix)
{
  if (!matrix)
  {
    return 0;
  }
  // The same class test as in IsLinear, so this succeeds exactly when that returns true. Otherwise
  // the caller gets the identity and must go by the return value to tell it from a real one.
  vtkLinearTransform* linear = vtkLinearTransform::SafeDownCast(this->TransformToParent);
  if (!linear)
  {
    matrix->Identity();
    return 0;
  }
  matrix->DeepCopy(linear->GetMatrix());
  return 1;
}

//----------------------------------------------------------------------------
int vtkKSDLTransformNode::GetMatrixTransformFromParent(vtkMatrix4x4* matrix)
{
  vtkNew<vtkMatrix4x4> toParent;
  // For a non-linear transform the inverted matrix is the identity and the result 0. The status is
  // returned even when no matrix is asked for.
  int ok = this->GetMatrixTransformToParent(toParent);
  if (matrix)
  {
    vtkMatrix4x4::Invert(toParent, matrix);
  }
  return ok;
}

//----------------------------------------------------------------------------
void vtkKSDLTransformNode::SetMatrixTransformToParent(vtkMatrix4x4* matrix)
{
  // An existing vtkTransform is changed in place, so whoever shares the object sees the new matrix
  // and the observer stays attached.
  vtkTransform* current = vtkTransform::SafeDownCast(this->TransformToParent);
  if (current && matrix)
  {
    // Same matrix: nothing changes.
    bool same = true;
    vtkMatrix4x4* currentMatrix = current->GetMatrix();
    for (int i = 0; i < 4 && same; ++i)
    {
      for (int j = 0; j < 4 && same; ++j)
      {
        // Exact comparison without tolerance: the smallest difference counts as a change, and so
        // does NaN, which never equals itself.
        same = currentMatrix->GetElement(i, j) == matrix->GetElement(i, j);
      }
    }
    if (same)
    {
      return;
    }
    current->SetMatrix(matrix);
    // vtkTransform does not raise its modified event for a new matrix: the
    // observer of the transform raises the node's events.
    current->Modified();
    return;
  }
  // Taken for a null matrix, which gives the identity, or when the held object is no vtkTransform
  // and so has to be replaced.
  vtkNew<vtkTransform> transform;
  if (matrix)
  {
    transform->SetMatrix(matrix);
  }
  this->SetAndObserveTransformToParent(transform);
}

//----------------------------------------------------------------------------
void vtkKSDLTransformNode::SetMatrixTransformFromParent(vtkMatrix4x4* matrix)
{
  // A new matrix starts as the identity, which is what a null argument sets.
  vtkNew<vtkMatrix4x4> inverse;
  if (matrix)
  {
    vtkMatrix4x4::Invert(matrix, inverse);
  }
  this->SetMatrixTransformToParent(inverse);
}

//----------------------------------------------------------------------------
int vtkKSDLTransformNode::GetMatrixTransformToWorld(vtkMatrix4x4* matrix)
{
  if (!matrix)
  {
    return 0;
  }
  matrix->Identity();
  std::vector<vtkKSDLTransformNode*> chain;
  if (!ChainToWorld(this, chain))
  {
    return 0;
  }
  for (vtkKSDLTransformNode* node : chain)
  {
    vtkNew<vtkMatrix4x4> toParent;
    if (!node->GetMatrixTransformToParent(toParent))
    {
      // Drops the product gathered so far, so a caller never gets a matrix that covers only part
      // of the way.
      matrix->Identity();
      return 0;
    }
    // Points are column vectors, so each parent goes on the left: the identity becomes P0, then P1
    // * P0 for node matrix P0 and parent matrix P1. Multiply4x4 allows its output to be one of its
    // inputs.
    vtkMatrix4x4::Multiply4x4(toParent, matrix, matrix);
  }
  return 1;
}

//----------------------------------------------------------------------------
int vtkKSDLTransformNode::GetMatrixTransformFromWorld(vtkMatrix4x4* matrix)
{
  if (!matrix)
  {
    return 0;
  }
  int ok = this->GetMatrixTransformToWorld(matrix);
  // After a failure the matrix is the identity, which inverts to itself; only the return value
  // shows the failure.
  matrix->Invert();
  return ok;
}

//----------------------------------------------------------------------------
void vtkKSDLTransformNode::GetTransformToWorld(vtkGeneralTransform* transform)
{
  if (!transform)
  {
    return;
  }
  transform->Identity();
  // Makes each further transform apply after those already there, matching the walk from nearest
  // parent outwards. The caller's transform stays in this mode afterwards.
  transform->PostMultiply();
  std::vector<vtkKSDLTransformNode*> chain;
  // In a cycle the chain comes back empty, so the result stays the identity.
  ChainToWorld(this, chain);
  for (vtkKSDLTransformNode* node : chain)
  {
    // Refers to the node's transform object instead of copying it: later changes inside the object
    // show through, but a replaced object or a new parent needs another call.
    transform->Concatenate(node->GetTransformToParent());
  }
}

//----------------------------------------------------------------------------
void vtkKSDLTransformNode::GetTransformFromWorld(vtkGeneralTransform* transform)
{
  if (!transform)
  {
    return;
  }
  this->GetTransformToWorld(transform);
  // Inverts each step and reverses their order, so the farthest parent is undone first.
  transform->Inverse();
}

//----------------------------------------------------------------------------
void vtkKSDLTransformNode::GetTransformBetweenNodes(vtkKSDLTransformNode* fromNode, vtkKSDLTransformNode* toNode,
  vtkGeneralTransform* transform)
{
  if (!transform)
  {
    return;
  }
  transform->Identity();
  transform->PostMultiply();
  // A null node stands for the world, so its half of the path is left out.
  if (fromNode)
  {
    vtkNew<vtkGeneralTransform> fromToWorld;
    fromNode->GetTransformToWorld(fromToWorld);
    transform->Concatenate(fromToWorld);
  }
  if (toNode)
  {
    vtkNew<vtkGeneralTransform> worldToTo;
    toNode->GetTransformFromWorld(worldToTo);
    transform->Concatenate(worldToTo);
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLTransformNode::GetMatrixTransformBetweenNodes(vtkKSDLTransformNode* fromNode, vtkKSDLTransformNode* toNode,
  vtkMatrix4x4* matrix)
{
  if (!matrix)
  {
    return false;
  }
  // Both start as the identity, which serves a null node as its way to or from the world.
  vtkNew<vtkMatrix4x4> fromToWorld;
  vtkNew<vtkMatrix4x4> worldToTo;
  bool ok = true;
  if (fromNode)
  {
    ok = fromNode->GetMatrixTransformToWorld(fromToWorld) && ok;
  }
  if (toNode)
  {
    ok = toNode->GetMatrixTransformFromWorld(worldToTo) && ok;
  }
  // The right-hand matrix applies first: from node to world, then world to target. Both chains run
  // all the way up, so a non-linear parent shared by the two nodes also makes this fail.
  vtkMatrix4x4::Multiply4x4(worldToTo, fromToWorld, matrix);
  if (!ok)
  {
    // If just one half failed, the product would hold the other half alone, so it is replaced by
    // the identity.
    matrix->Identity();
  }
  return ok;
}

//----------------------------------------------------------------------------
void vtkKSDLTransformNode::Inverse()
{
  // Going through the matrix keeps a linear transform linear; the general transform used below
  // would make IsLinear return false.
  vtkLinearTransform* linear = vtkLinearTransform::SafeDownCast(this->TransformToParent);
  if (linear)
  {
    vtkNew<vtkMatrix4x4> inverse;
    vtkMatrix4x4::Invert(linear->GetMatrix(), inverse);
    this->SetMatrixTransformToParent(inverse);
    return;
  }
  vtkNew<vtkGeneralTransform> inverse;
  inverse->Concatenate(this->TransformToParent);
  inverse->Inverse();
  this->SetAndObserveTransformToParent(inverse);
}

//----------------------------------------------------------------------------
namespace
{
// Writes the matrix row by row with a bar between rows, names the class of any other transform,
// and gives an empty string for null.
std::string DescribeTransform(vtkAbstractTransform* transform)
{
  std::ostringstream info;
  vtkLinearTransform* linear = vtkLinearTransform::SafeDownCast(transform);
  if (linear)
  {
    vtkMatrix4x4* matrix = linear->GetMatrix();
    info << "Linear transform:";
    for (int i = 0; i < 4; ++i)
    {
      info << (i ? " |" : "");
      for (int j = 0; j < 4; ++j)
      {
        info << " " << vtkKSDLNode::DoubleToString(matrix->GetElement(i, j));
      }
    }
  }
  else if (transform)
  {
    info << "Non-linear transform (" << transform->GetClassName() << ")";
  }
  return info.str();
}
} // namespace

//----------------------------------------------------------------------------
const char* vtkKSDLTransformNode::GetTransformToParentInfo()
{
  // The text is kept in a member so that the returned pointer outlives the call; it holds until
  // the next call or the end of the node.
  this->TransformToParentInfo = DescribeTransform(this->GetTransformToParent());
  return this->TransformToParentInfo.c_str();
}

//----------------------------------------------------------------------------
const char* vtkKSDLTransformNode::GetTransformFromParentInfo()
{
  this->TransformFromParentInfo = DescribeTransform(this->GetTransformFromParent());
  return this->TransformFromParentInfo.c_str();
}

//----------------------------------------------------------------------------
void vtkKSDLTransformNode::ApplyTransform(vtkAbstractTransform* transform)
{
  if (!transform)
  {
    return;
  }
  vtkLinearTransform* linear = vtkLinearTransform::SafeDownCast(transform);
  // Two linear transforms merge into one matrix, so repeated calls do not build up a longer and
  // longer concatenation.
  if (linear && this->IsLinear())
  {
    this->ApplyTransformMatrix(linear->GetMatrix());
    return;
  }
  // New transform to parent: first the current one, then the applied one.
  vtkNew<vtkGeneralTransform> combined;
  combined->PostMultiply();
  combined->Concatenate(this->TransformToParent);
  combined->Concatenate(transform);
  // On a linear transform node this is refused with an error and the current transform stays,
  // because the combination is a general transform.
  this->SetAndObserveTransformToParent(combined);
}

//----------------------------------------------------------------------------
void vtkKSDLTransformNode::ApplyTransformMatrix(vtkMatrix4x4* transformMatrix)
{
  if (!transformMatrix)
  {
    return;
  }
  vtkNew<vtkMatrix4x4> toParent;
  if (!this->GetMatrixTransformToParent(toParent))
  {
    // Passing this on cannot loop: ApplyTransform comes back here only if the node is linear, and
    // that was just ruled out.
    vtkNew<vtkTransform> linear;
    linear->SetMatrix(transformMatrix);
    this->ApplyTransform(linear);
    return;
  }
  vtkNew<vtkMatrix4x4> result;
  // The applied matrix goes on the left so that it acts after the current one: with a current
  // shift of 5 and an applied scaling of 2, the point 0 goes to 10, not 5.
  vtkMatrix4x4::Multiply4x4(transformMatrix, toParent, result);
  this->SetMatrixTransformToParent(result);
}

//----------------------------------------------------------------------------
void vtkKSDLTransformNode::ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData)
{
  // The transformable base re-raises the parent's TransformModifiedEvent.
  this->Superclass::ProcessKSDLEvents(caller, event, callData);
}

//----------------------------------------------------------------------------
void vtkKSDLTransformNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  vtkNew<vtkMatrix4x4> matrix;
  // A non-linear transform has no 16 numbers to write, so the attribute is left out.
  if (this->GetMatrixTransformToParent(matrix))
  {
    WriteXMLAttribute(of, "matrixTransformToParent", DoublesToString(&matrix->Element[0][0], 16));
  }
  WriteXMLAttribute(of, "centerOfTransformation", DoublesToString(this->CenterOfTransformation, 3));
}

//----------------------------------------------------------------------------
void vtkKSDLTransformNode::ReadXMLAttributes(const char** atts)
{
  // Groups the changes made by the attributes until the matching EndModify.
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "matrixTransformToParent"))
    {
      double values[16];
      // A count of 16 only shows that the text was parsed; NaN or infinity among the values is
      // rejected separately, and the current matrix stays.
      if (StringToDoubles(a[1], values, 16) == 16 &&
          !std::all_of(values, values + 16, [](double v) { return std::isfinite(v); }))
      {
        vtkErrorMacro("ReadXMLAttributes: matrixTransformToParent holds values that are not finite numbers; "
                      "it is not used");
      }
      else if (StringToDoubles(a[1], values, 16) == 16)
      {
        vtkNew<vtkMatrix4x4> matrix;
        // Reads the values row by row, the order in which WriteXML puts them out.
        matrix->DeepCopy(values);
        this->SetMatrixTransformToParent(matrix);
      }
      else
      {
        vtkErrorMacro("ReadXMLAttributes: matrixTransformToParent needs 16 numbers");
      }
    }
    else if (!strcmp(a[0], "centerOfTransformation"))
    {
      double values[3];
      // With fewer than three numbers the centre keeps its present value, without a message.
      if (StringToDoubles(a[1], values, 3) == 3)
      {
        this->SetCenterOfTransformation(values);
      }
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLTransformNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLTransformNode* node = vtkKSDLTransformNode::SafeDownCast(anode);
  if (!node)
  {
    return;
  }
  int wasModifying = this->StartModify();
  vtkNew<vtkMatrix4x4> matrix;
  // A linear transform is copied by value even in a shallow copy, so the two nodes do not come to
  // share it here.
  if (node->GetMatrixTransformToParent(matrix))
  {
    this->SetMatrixTransformToParent(matrix);
  }
  else if (deepCopy)
  {
    // MakeTransform returns a new object of the same class that the caller owns; Take adopts that
    // reference without adding another, which would leak it.
    vtkSmartPointer<vtkAbstractTransform> copy =
      vtkSmartPointer<vtkAbstractTransform>::Take(node->GetTransformToParent()->MakeTransform());
    copy->DeepCopy(node->GetTransformToParent());
    this->SetAndObserveTransformToParent(copy);
  }
  else
  {
    // Both nodes now hold and observe the same object, so a change inside it raises the events of
    // both.
    this->SetAndObserveTransformToParent(node->GetTransformToParent());
  }
  this->SetCenterOfTransformation(node->CenterOfTransformation);
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLTransformNode::CreateDefaultDisplayNodes()
{
  // Calling this again adds no second display node when the current one already has the right
  // type.
  if (!this->GetScene() || vtkKSDLTransformDisplayNode::SafeDownCast(this->GetDisplayNode()))
  {
    return;
  }
  vtkNew<vtkKSDLTransformDisplayNode> displayNode;
  // The node must be in the scene before its ID is used in the next line, and the scene keeps it
  // once the local reference ends.
  this->GetScene()->AddNode(displayNode);
  this->AddAndObserveDisplayNodeID(displayNode->GetID());
}
