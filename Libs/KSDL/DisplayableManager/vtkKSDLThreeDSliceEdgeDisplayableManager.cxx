/*
 * Draws the border of slice views as closed, coloured lines in a 3D view. Node events and full
 * updates lead to UpdateEdge, which creates a node's actor on first use and afterwards only
 * refreshes its geometry, colour and visibility. The actors sit both in the internal map and in
 * the renderer, so removal has to take them out of both. UpdateEdge does not request a render; its
 * callers do so when they are done.
 */
#include "vtkKSDLThreeDSliceEdgeDisplayableManager.h"

#include <vtkKSDLScene.h>
#include <vtkKSDLSliceNode.h>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>

#include <map>

vtkStandardNewMacro(vtkKSDLThreeDSliceEdgeDisplayableManager);

class vtkKSDLThreeDSliceEdgeDisplayableManager::vtkInternal
{
public:
  // Keyed by plain node pointers, which are compared but never dereferenced through the map;
  // OnKSDLSceneNodeRemoved drops the entry when its node leaves the scene.
  std::map<vtkKSDLSliceNode*, vtkSmartPointer<vtkActor>> Actors;
};

//----------------------------------------------------------------------------
vtkKSDLThreeDSliceEdgeDisplayableManager::vtkKSDLThreeDSliceEdgeDisplayableManager()
  : Internal(new vtkInternal)
{
}

//----------------------------------------------------------------------------
vtkKSDLThreeDSliceEdgeDisplayableManager::~vtkKSDLThreeDSliceEdgeDisplayableManager()
{
  delete this->Internal;
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDSliceEdgeDisplayableManager::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
vtkActor* vtkKSDLThreeDSliceEdgeDisplayableManager::GetEdgeActor(vtkKSDLSliceNode* sliceNode) const
{
  auto it = this->Internal->Actors.find(sliceNode);
  return it == this->Internal->Actors.end() ? nullptr : it->second.GetPointer();
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDSliceEdgeDisplayableManager::Create()
{
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDSliceEdgeDisplayableManager::UpdateFromKSDL()
{
  this->SetUpdateFromKSDLRequested(false);
  // The renderer holds its own references, so clearing the map alone would leave the old outlines
  // on screen.
  for (auto& entry : this->Internal->Actors)
  {
    if (this->GetRenderer())
    {
      this->GetRenderer()->RemoveViewProp(entry.second);
    }
  }
  this->Internal->Actors.clear();
  // UpdateEdge observes each node again, so only the slice nodes of the current scene are followed
  // after this.
  this->UnobserveAllNodes();
  if (vtkKSDLScene* scene = this->GetKSDLScene())
  {
    std::vector<vtkKSDLNode*> nodes;
    scene->GetNodesByClass("vtkKSDLSliceNode", nodes);
    for (vtkKSDLNode* node : nodes)
    {
      this->UpdateEdge(vtkKSDLSliceNode::SafeDownCast(node));
    }
  }
  this->RequestRender();
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDSliceEdgeDisplayableManager::OnKSDLSceneNodeAdded(vtkKSDLNode* node)
{
  if (auto* sliceNode = vtkKSDLSliceNode::SafeDownCast(node))
  {
    this->UpdateEdge(sliceNode);
    this->RequestRender();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDSliceEdgeDisplayableManager::OnKSDLSceneNodeRemoved(vtkKSDLNode* node)
{
  auto* sliceNode = vtkKSDLSliceNode::SafeDownCast(node);
  // A node of another type gives a null key, which finds nothing because UpdateEdge never stores
  // one.
  auto it = this->Internal->Actors.find(sliceNode);
  if (it != this->Internal->Actors.end())
  {
    if (this->GetRenderer())
    {
      this->GetRenderer()->RemoveViewProp(it->second);
    }
    this->Internal->Actors.erase(it);
    this->RequestRender();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDSliceEdgeDisplayableManager::ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event,
  void* callData)
{
  this->Superclass::ProcessKSDLNodesEvents(caller, event, callData);
  if (auto* sliceNode = vtkKSDLSliceNode::SafeDownCast(caller))
  {
    this->UpdateEdge(sliceNode);
    this->RequestRender();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLThreeDSliceEdgeDisplayableManager::UpdateEdge(vtkKSDLSliceNode* sliceNode)
{
  if (!sliceNode || !this->GetRenderer())
  {
    return;
  }
  // Hidden outlines are observed too, so that a later change of the node's visibility or layout
  // state gets here.
  this->ObserveNode(sliceNode);
  // A reference to the map's slot: operator[] adds an empty pointer for a new node, and the
  // assignment below fills the map itself.
  vtkSmartPointer<vtkActor>& actor = this->Internal->Actors[sliceNode];
  if (!actor)
  {
    actor = vtkSmartPointer<vtkActor>::New();
    vtkNew<vtkPolyDataMapper> mapper;
    vtkNew<vtkPolyData> polyData;
    // The mapper keeps this poly data for the actor's lifetime; later updates fetch it back with
    // GetInput and swap its points and lines.
    mapper->SetInputData(polyData);
    actor->SetMapper(mapper);
    // Picks in the 3D view pass through the outline to what lies behind it.
    actor->PickableOff();
    // Without lighting the lines show the plain layout color from every view angle.
    actor->GetProperty()->LightingOff();
    actor->GetProperty()->SetLineWidth(2.0f);
    this->GetRenderer()->AddViewProp(actor);
  }
  // The field of view's corners, pixel edges included.
  const int* dims = sliceNode->GetDimensions();
  // Pixel centres lie at whole numbers, so the outer edges are half a pixel beyond the first and
  // last centre. With dimensions 256 x 128 the corners run from -0.5 to 255.5 and from -0.5 to
  // 127.5, which spans exactly 256 x 128 pixels.
  const double corners[4][2] = { { -0.5, -0.5 }, { dims[0] - 0.5, -0.5 }, { dims[0] - 0.5, dims[1] - 0.5 },
    { -0.5, dims[1] - 0.5 } };
  vtkNew<vtkPoints> points;
  for (const auto& corner : corners)
  {
    // The last component is 1 so that the matrix's translation applies. InsertNextPoint then reads
    // the first three components of the result.
    double xy[4] = { corner[0], corner[1], 0.0, 1.0 };
    double ras[4];
    sliceNode->GetXYToRAS()->MultiplyPoint(xy, ras);
    points->InsertNextPoint(ras);
  }
  vtkNew<vtkCellArray> lines;
  // Four points but five ids: repeating point 0 closes the outline.
  vtkIdType loop[5] = { 0, 1, 2, 3, 0 };
  lines->InsertNextCell(5, loop);
  auto* polyData = vtkPolyData::SafeDownCast(vtkPolyDataMapper::SafeDownCast(actor->GetMapper())->GetInput());
  polyData->SetPoints(points);
  polyData->SetLines(lines);
  polyData->Modified();
  actor->GetProperty()->SetColor(sliceNode->GetLayoutColor());
  // A view that is not in the layout draws nothing in the 3D views.
  actor->SetVisibility(sliceNode->GetSliceEdgeVisibility3D() && sliceNode->IsMappedInLayout() ? 1 : 0);
}
