/*
 * Holds one mesh, poly data or an unstructured grid, and tells observers when it is replaced or
 * edited. SetAndObserveMesh is the one place that swaps the mesh, keeping the pointer, the
 * observer and the producer's output in step; copying and pipeline input go through it. An edit of
 * the mesh itself raises its ModifiedEvent, which MeshCallback passes to MeshChanged, the same end
 * point as a swap. ApplyTransform and AddPointScalars rely on this path, since they edit the mesh
 * in place and send no node event themselves.
 */
#include "vtkKSDLModelNode.h"

#include "vtkKSDLModelDisplayNode.h"
#include "vtkKSDLScene.h"
#include "vtkKSDLTransformNode.h"

#include <vtkAlgorithmOutput.h>
#include <vtkCallbackCommand.h>
#include <vtkDataArray.h>
#include <vtkGeneralTransform.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkCellData.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransformFilter.h>
#include <vtkTrivialProducer.h>
#include <vtkUnstructuredGrid.h>

#include <algorithm>

vtkKSDLNodeNewMacro(vtkKSDLModelNode);

//----------------------------------------------------------------------------
vtkKSDLModelNode::vtkKSDLModelNode()
{
  // Made once and kept for the node's life, so the port from GetMeshConnection stays the same when
  // the mesh is swapped and connected filters need no reconnecting.
  this->MeshProducer = vtkSmartPointer<vtkTrivialProducer>::New();
}

//----------------------------------------------------------------------------
vtkKSDLModelNode::~vtkKSDLModelNode()
{
  // The mesh may outlive the node, and its callback holds a plain pointer to this node; left in
  // place, the next change of the mesh would call into a destroyed object.
  if (this->Mesh && this->MeshObserverTag)
  {
    this->Mesh->RemoveObserver(this->MeshObserverTag);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLModelNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Mesh: " << (this->Mesh ? this->Mesh->GetClassName() : "none") << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLModelNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
}

//----------------------------------------------------------------------------
void vtkKSDLModelNode::ReadXMLAttributes(const char** atts)
{
  this->Superclass::ReadXMLAttributes(atts);
}

//----------------------------------------------------------------------------
void vtkKSDLModelNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLModelNode* node = vtkKSDLModelNode::SafeDownCast(anode);
  if (!node)
  {
    return;
  }
  vtkPointSet* source = node->GetMesh();
  // A shallow copy shares the mesh object itself, so a later edit is announced by both nodes. A
  // source without a mesh clears this one in either mode.
  if (!source || !deepCopy)
  {
    this->SetAndObserveMesh(source);
    return;
  }
  // NewInstance keeps the concrete class (poly data or grid) and returns an owned reference, which
  // Take adopts without adding another.
  vtkSmartPointer<vtkPointSet> copy = vtkSmartPointer<vtkPointSet>::Take(source->NewInstance());
  copy->DeepCopy(source);
  this->SetAndObserveMesh(copy);
}

//----------------------------------------------------------------------------
vtkPointSet* vtkKSDLModelNode::GetMesh()
{
  return this->Mesh;
}

//----------------------------------------------------------------------------
vtkPolyData* vtkKSDLModelNode::GetPolyData()
{
  return vtkPolyData::SafeDownCast(this->Mesh);
}

//----------------------------------------------------------------------------
vtkUnstructuredGrid* vtkKSDLModelNode::GetUnstructuredGrid()
{
  return vtkUnstructuredGrid::SafeDownCast(this->Mesh);
}

//----------------------------------------------------------------------------
void vtkKSDLModelNode::SetAndObservePolyData(vtkPolyData* polyData)
{
  this->SetAndObserveMesh(polyData);
}

//----------------------------------------------------------------------------
void vtkKSDLModelNode::SetAndObserveMesh(vtkPointSet* mesh)
{
  // Null passes this check and clears the mesh. A refused type leaves the current mesh and its
  // observer untouched.
  if (mesh && !vtkPolyData::SafeDownCast(mesh) && !vtkUnstructuredGrid::SafeDownCast(mesh))
  {
    vtkErrorMacro("SetAndObserveMesh: a model holds poly data or an unstructured grid, not a " << mesh->GetClassName());
    return;
  }
  // Setting the same mesh again raises no event and does not add a second observer.
  if (mesh == this->Mesh)
  {
    return;
  }
  // Must come before the assignment below: the tag belongs to the old mesh, and the assignment may
  // release its last reference.
  if (this->Mesh && this->MeshObserverTag)
  {
    this->Mesh->RemoveObserver(this->MeshObserverTag);
    this->MeshObserverTag = 0;
  }
  this->Mesh = mesh;
  if (mesh)
  {
    // The mesh keeps its own reference to the command, so it lives on after this block.
    vtkNew<vtkCallbackCommand> callback;
    callback->SetCallback(&vtkKSDLModelNode::MeshCallback);
    callback->SetClientData(this);
    this->MeshObserverTag = mesh->AddObserver(vtkCommand::ModifiedEvent, callback);
  }
  this->MeshProducer->SetOutput(mesh);
  // Swapping the pointer raises no event on the mesh, so the change is announced here, once the
  // observer and the producer are in place.
  this->MeshChanged();
}

//----------------------------------------------------------------------------
vtkAlgorithmOutput* vtkKSDLModelNode::GetMeshConnection()
{
  return this->Mesh ? this->MeshProducer->GetOutputPort() : nullptr;
}

//----------------------------------------------------------------------------
void vtkKSDLModelNode::SetMeshConnection(vtkAlgorithmOutput* connection)
{
  if (!connection || !connection->GetProducer())
  {
    this->SetAndObserveMesh(nullptr);
    return;
  }
  // Runs the pipeline now, since the output is taken once and not followed afterwards.
  connection->GetProducer()->Update(connection->GetIndex());
  vtkPointSet* output =
    vtkPointSet::SafeDownCast(connection->GetProducer()->GetOutputDataObject(connection->GetIndex()));
  if (output)
  {
    // A new mesh object sharing the output's arrays: when the pipeline runs again it refills its
    // own output object, not the node's mesh. An output that is no point set skips this and keeps
    // the current mesh.
    vtkSmartPointer<vtkPointSet> copy = vtkSmartPointer<vtkPointSet>::Take(output->NewInstance());
    copy->ShallowCopy(output);
    this->SetAndObserveMesh(copy);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLModelNode::MeshCallback(vtkObject* /*caller*/, unsigned long /*eid*/, void* clientData, void* /*callData*/)
{
  vtkKSDLModelNode* self = static_cast<vtkKSDLModelNode*>(clientData);
  if (self)
  {
    self->MeshChanged();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLModelNode::MeshChanged()
{
  // Called before the two events, so the storable state is already updated when observers react.
  this->StorableModified();
  this->Modified();
  this->InvokeCustomModifiedEvent(MeshModifiedEvent, this);
}

//----------------------------------------------------------------------------
vtkKSDLModelDisplayNode* vtkKSDLModelNode::GetModelDisplayNode()
{
  // The first match in list order wins; display nodes of other classes are passed over.
  for (int i = 0; i < this->GetNumberOfDisplayNodes(); ++i)
  {
    vtkKSDLModelDisplayNode* node = vtkKSDLModelDisplayNode::SafeDownCast(this->GetNthDisplayNode(i));
    if (node)
    {
      return node;
    }
  }
  return nullptr;
}

//----------------------------------------------------------------------------
void vtkKSDLModelNode::CreateDefaultDisplayNodes()
{
  if (this->GetModelDisplayNode() || !this->GetScene())
  {
    return;
  }
  vtkNew<vtkKSDLModelDisplayNode> displayNode;
  // The reference is made by ID, so the node joins the scene before its ID is read.
  this->GetScene()->AddNode(displayNode);
  this->AddAndObserveDisplayNodeID(displayNode->GetID());
}

//----------------------------------------------------------------------------
std::string vtkKSDLModelNode::GetDefaultStorageNodeClassName(const char* /*fileName*/)
{
  return "vtkKSDLModelStorageNode";
}

//----------------------------------------------------------------------------
void vtkKSDLModelNode::GetBounds(double bounds[6])
{
  // Sets each minimum to 1 and each maximum to -1; an empty or absent mesh leaves them so, and
  // callers can tell by minimum greater than maximum.
  vtkMath::UninitializeBounds(bounds);
  if (this->Mesh && this->Mesh->GetNumberOfPoints() > 0)
  {
    this->Mesh->GetBounds(bounds);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLModelNode::GetRASBounds(double bounds[6])
{
  vtkMath::UninitializeBounds(bounds);
  // A zero count also covers a mesh without a points object, so the pointer used in the loop below
  // is not null.
  if (!this->Mesh || this->Mesh->GetNumberOfPoints() == 0)
  {
    return;
  }
  vtkKSDLTransformNode* parent = this->GetParentTransformNode();
  if (!parent)
  {
    this->Mesh->GetBounds(bounds);
    return;
  }
  vtkNew<vtkGeneralTransform> toWorld;
  parent->GetTransformToWorld(toWorld);
  // Start inverted so that the first point sets both ends. VTK_DOUBLE_MIN is VTK's large negative
  // number, unlike DBL_MIN, which is a tiny positive one.
  bounds[0] = bounds[2] = bounds[4] = VTK_DOUBLE_MAX;
  bounds[1] = bounds[3] = bounds[5] = VTK_DOUBLE_MIN;
  vtkPoints* points = this->Mesh->GetPoints();
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i)
  {
    double p[3];
    // Each point is transformed, not the corners of the box, as the transform may bend space and
    // even a rotation would give too large a box. Points (0,0,0) and (1,1,0) turned 45 degrees
    // about z both land on x = 0, while the corners of their box would span about -0.71 to 0.71.
    toWorld->TransformPoint(points->GetPoint(i), p);
    for (int k = 0; k < 3; ++k)
    {
      bounds[2 * k] = std::min(bounds[2 * k], p[k]);
      bounds[2 * k + 1] = std::max(bounds[2 * k + 1], p[k]);
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLModelNode::ApplyTransform(vtkAbstractTransform* transform)
{
  if (!transform || !this->Mesh)
  {
    return;
  }
  vtkNew<vtkTransformFilter> filter;
  filter->SetInputData(this->Mesh);
  filter->SetTransform(transform);
  // Without this only the active vectors and normals would turn with the points; other
  // three-component arrays would keep their old directions.
  filter->TransformAllInputVectorsOn();
  filter->Update();
  vtkPointSet* output = vtkPointSet::SafeDownCast(filter->GetOutputDataObject(0));
  if (!output)
  {
    vtkErrorMacro("ApplyTransform: the transform gave no mesh");
    return;
  }
  // Keep the same mesh object (pipelines hold it); take the new points and arrays.
  this->Mesh->ShallowCopy(output);
}

//----------------------------------------------------------------------------
void vtkKSDLModelNode::AddPointScalars(vtkDataArray* array)
{
  // One tuple per point is required; a mesh of 100 points refuses an array of 99 and stays
  // unchanged.
  if (!this->Mesh || !array || array->GetNumberOfTuples() != this->Mesh->GetNumberOfPoints())
  {
    vtkErrorMacro("AddPointScalars: the array does not match the mesh points");
    return;
  }
  this->Mesh->GetPointData()->AddArray(array);
  // Adding an array marks the point data as modified, not the mesh. This call raises the event
  // that MeshCallback listens for.
  this->Mesh->Modified();
}
