/*
 * Keeps one surface actor in a 3D view for each pair of segmentation display node and visible
 * segment. Scene and node events are handed to vtkKSDLSegmentationsSceneReactions, while
 * UpdateFromKSDL does the drawing work: it walks the scene, creates or refreshes a pipeline per
 * pair, notes the pairs it has shown and drops the rest. The pipeline map is the shared state, and
 * the getters flush a pending update before they read it. A flag marks a running pass so that it
 * can't be entered twice.
 */
#include "vtkKSDLSegmentationsDisplayableManager3D.h"
#include "SegmentationsDisplayableManagerEvents.h"

#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLTransformableNode.h>
#include <vtkKSDLViewNode.h>

#include <vtkSegment.h>
#include <vtkSegmentation.h>
#include <vtkSegmentationConverter.h>

#include <vtkActor.h>
#include <vtkCommand.h>
#include <vtkGeneralTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkTransformPolyDataFilter.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

vtkStandardNewMacro(vtkKSDLSegmentationsDisplayableManager3D);

namespace
{
// Matches the function pointer that the registry takes; the caller receives the reference made by
// New().
vtkKSDLAbstractDisplayableManager* newSegmentationsDisplayableManager3D()
{
  return vtkKSDLSegmentationsDisplayableManager3D::New();
}

/// Enters the manager into the class registry when the library is loaded,
/// so that view factories can create it by name.
struct RegisterSegmentationsDisplayableManager3D
{
  RegisterSegmentationsDisplayableManager3D()
  {
    vtkKSDLDisplayableManagerGroup::RegisterDisplayableManagerClass("vtkKSDLSegmentationsDisplayableManager3D",
      &newSegmentationsDisplayableManager3D);
  }
};
// Its constructor does the registering during static initialization, so the object has to exist at
// namespace scope even though nothing reads it.
const RegisterSegmentationsDisplayableManager3D registerSegmentationsDisplayableManager3D;

} // namespace

//----------------------------------------------------------------------------
class vtkKSDLSegmentationsDisplayableManager3D::vtkInternal
{
public:
  // Holds what draws one segment for one display node. Copies share the same VTK objects, because
  // the members are smart pointers.
  struct Pipeline
  {
    vtkSmartPointer<vtkActor> Actor;
    vtkSmartPointer<vtkPolyDataMapper> Mapper;
    // Set only while the parent transform is non-linear; null means the actor's user matrix does
    // the placing.
    vtkSmartPointer<vtkTransformPolyDataFilter> NonLinear;
    // The segment's own surface, before any parent transform is applied.
    vtkSmartPointer<vtkPolyData> Surface;
  };
  // Keyed by display node ID and segment ID.
  std::map<std::pair<std::string, std::string>, Pipeline> Pipelines;
  // True while UpdateFromKSDL runs, to stop events raised by the pass from starting another one.
  bool Updating = false;

  // Finds the pipeline for the key or builds it. The returned reference survives later insertions,
  // since std::map doesn't move its entries, but not the erasing of that entry.
  Pipeline& GetPipeline(const std::pair<std::string, std::string>& key, vtkRenderer* renderer)
  {
    auto it = this->Pipelines.find(key);
    if (it != this->Pipelines.end())
    {
      return it->second;
    }
    Pipeline pipeline;
    pipeline.Mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    // With scalars on, the mapper would color the surface from its point or cell data and hide the
    // segment color set on the property.
    pipeline.Mapper->ScalarVisibilityOff();
    pipeline.Actor = vtkSmartPointer<vtkActor>::New();
    pipeline.Actor->SetMapper(pipeline.Mapper);
    // The actor joins the renderer only here, on creation; a key that is found again returns
    // earlier, so it isn't added twice.
    if (renderer)
    {
      renderer->AddActor(pipeline.Actor);
    }
    return this->Pipelines.emplace(key, pipeline).first->second;
  }

  // Takes the actors out of the renderer before the map lets go of them; otherwise the renderer
  // would keep its own references and go on drawing them.
  void RemoveAll(vtkRenderer* renderer)
  {
    for (auto& entry : this->Pipelines)
    {
      if (renderer)
      {
        renderer->RemoveActor(entry.second.Actor);
      }
    }
    this->Pipelines.clear();
  }
};

//----------------------------------------------------------------------------
vtkKSDLSegmentationsDisplayableManager3D::vtkKSDLSegmentationsDisplayableManager3D()
  : Internal(new vtkInternal)
{
}

vtkKSDLSegmentationsDisplayableManager3D::~vtkKSDLSegmentationsDisplayableManager3D()
{
  this->Internal->RemoveAll(this->GetRenderer());
  delete this->Internal;
}

void vtkKSDLSegmentationsDisplayableManager3D::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Actors: " << this->Internal->Pipelines.size() << "\n";
}

//----------------------------------------------------------------------------
vtkActor* vtkKSDLSegmentationsDisplayableManager3D::GetSegmentActor(const char* displayNodeID,
  const char* segmentID) const
{
  // Answers from the segments as they are now, drawn or not yet.
  const_cast<vtkKSDLSegmentationsDisplayableManager3D*>(this)->FlushUpdateFromKSDLBeforeRender();
  // A null ID is looked up as an empty string, because std::string can't be built from a null
  // pointer.
  auto it = this->Internal->Pipelines.find({ displayNodeID ? displayNodeID : "", segmentID ? segmentID : "" });
  return it == this->Internal->Pipelines.end() ? nullptr : it->second.Actor.GetPointer();
}

vtkPolyData* vtkKSDLSegmentationsDisplayableManager3D::GetSegmentPolyData(const char* displayNodeID,
  const char* segmentID) const
{
  // Answers from the segments as they are now, drawn or not yet.
  const_cast<vtkKSDLSegmentationsDisplayableManager3D*>(this)->FlushUpdateFromKSDLBeforeRender();
  auto it = this->Internal->Pipelines.find({ displayNodeID ? displayNodeID : "", segmentID ? segmentID : "" });
  // The surface is returned in the segmentation's coordinates, without the parent transform. The
  // pointer is borrowed and can go stale once a later update drops the pipeline.
  return it == this->Internal->Pipelines.end() ? nullptr : it->second.Surface.GetPointer();
}

int vtkKSDLSegmentationsDisplayableManager3D::GetNumberOfActors() const
{
  // Answers from the segments as they are now, drawn or not yet.
  const_cast<vtkKSDLSegmentationsDisplayableManager3D*>(this)->FlushUpdateFromKSDLBeforeRender();
  return static_cast<int>(this->Internal->Pipelines.size());
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentationsDisplayableManager3D::Create()
{
  this->UpdateFromKSDL();
}

void vtkKSDLSegmentationsDisplayableManager3D::OnKSDLSceneNodeAdded(vtkKSDLNode* node)
{
  vtkKSDLSegmentationsSceneReactions::NodeAdded(this, node);
}

void vtkKSDLSegmentationsDisplayableManager3D::OnKSDLSceneNodeRemoved(vtkKSDLNode* node)
{
  vtkKSDLSegmentationsSceneReactions::NodeRemoved(this, node);
}

void vtkKSDLSegmentationsDisplayableManager3D::OnKSDLSceneEndClose()
{
  vtkKSDLSegmentationsSceneReactions::SceneEndClose(this);
}

void vtkKSDLSegmentationsDisplayableManager3D::ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event,
  void* callData)
{
  this->Superclass::ProcessKSDLNodesEvents(caller, event, callData);
  // The flag is passed along so that the reaction can tell events raised during an update pass
  // from outside changes.
  vtkKSDLSegmentationsSceneReactions::NodeEvent(this, caller, event, this->Internal->Updating);
}

//----------------------------------------------------------------------------
void vtkKSDLSegmentationsDisplayableManager3D::UpdateFromKSDL()
{
  // Cleared before the work starts, so the request being served doesn't remain pending.
  this->SetUpdateFromKSDLRequested(false);
  if (this->Internal->Updating)
  {
    return;
  }
  this->Internal->Updating = true;
  vtkRenderer* renderer = this->GetRenderer();
  vtkKSDLViewNode* viewNode = this->GetKSDLViewNode();
  vtkKSDLScene* scene = this->GetKSDLScene();
  std::set<std::pair<std::string, std::string>> shown;
  // If any of these is missing, nothing is marked as shown, and the cleanup at the end removes
  // every pipeline.
  if (renderer && viewNode && scene && viewNode->GetID())
  {
    std::vector<vtkKSDLNode*> nodes;
    scene->GetNodesByClass("vtkKSDLSegmentationNode", nodes);
    for (vtkKSDLNode* node : nodes)
    {
      auto* segmentationNode = vtkKSDLSegmentationNode::SafeDownCast(node);
      if (!segmentationNode)
      {
        continue;
      }
      // Comes before the display nodes are checked, so a segmentation with nothing shown in this
      // view is observed as well.
      this->ObserveNode(segmentationNode, vtkKSDLSegmentationsSceneReactions::ObservedEvents());
      vtkSegmentation* segmentation = segmentationNode->GetSegmentation();

      // World from the segmentation's coordinates.
      vtkNew<vtkMatrix4x4> toWorld;
      // Stays null for a linear or absent parent transform. Without a parent, toWorld keeps the
      // identity it was created with.
      vtkSmartPointer<vtkGeneralTransform> nonLinear;
      if (vtkKSDLTransformNode* transform = segmentationNode->GetParentTransformNode())
      {
        if (transform->IsTransformToWorldLinear())
        {
          transform->GetMatrixTransformToWorld(toWorld);
        }
        else
        {
          nonLinear = vtkSmartPointer<vtkGeneralTransform>::New();
          transform->GetTransformToWorld(nonLinear);
        }
      }

      for (int i = 0; i < segmentationNode->GetNumberOfDisplayNodes(); ++i)
      {
        auto* display = vtkKSDLSegmentationDisplayNode::SafeDownCast(segmentationNode->GetNthDisplayNode(i));
        if (!display || !display->GetID() || !display->GetVisibility() || !display->GetVisibility3D() ||
            !display->IsDisplayableInView(viewNode->GetID()))
        {
          continue;
        }
        // The representation the display node shows in 3D views.
        const std::string representationName = display->GetDisplayRepresentationName3D();
        // Skipped segments need no cleanup here: their keys don't get into the shown set, so old
        // actors go at the end.
        if (representationName.empty())
        {
          continue;
        }
        std::vector<std::string> segmentIDs;
        display->GetVisibleSegmentIDs(segmentIDs);
        for (const std::string& segmentID : segmentIDs)
        {
          vtkSegment* segment = segmentation->GetSegment(segmentID);
          // Null when the segment is missing, lacks this representation or holds it as something
          // other than poly data. Nothing is converted here.
          vtkPolyData* surface =
            segment ? vtkPolyData::SafeDownCast(segment->GetRepresentation(representationName)) : nullptr;
          vtkKSDLSegmentationDisplayNode::SegmentDisplayProperties properties;
          display->GetSegmentDisplayProperties(segmentID, properties);
          // Tested before GetPipeline, so that a segment with nothing to draw doesn't get an
          // actor.
          if (!surface || surface->GetNumberOfPoints() == 0 || !properties.Visible3D)
          {
            continue;
          }
          // Both IDs are needed: a segment shown by two display nodes has two actors, each with
          // its own color and opacity.
          const std::pair<std::string, std::string> key(display->GetID(), segmentID);
          vtkInternal::Pipeline& pipeline = this->Internal->GetPipeline(key, renderer);
          pipeline.Surface = surface;
          if (nonLinear)
          {
            if (!pipeline.NonLinear)
            {
              pipeline.NonLinear = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
            }
            // The transform object is new in each pass, so a reused filter must be given it again
            // along with the current surface.
            pipeline.NonLinear->SetInputData(surface);
            pipeline.NonLinear->SetTransform(nonLinear);
            pipeline.Mapper->SetInputConnection(pipeline.NonLinear->GetOutputPort());
            // The filter already outputs world points; a matrix left from an earlier linear
            // transform would move them a second time.
            pipeline.Actor->SetUserMatrix(nullptr);
          }
          else
          {
            pipeline.NonLinear = nullptr;
            pipeline.Mapper->SetInputData(surface);
            // The actor keeps a reference to its user matrix, so each gets its own copy instead of
            // sharing toWorld with the other segments.
            vtkNew<vtkMatrix4x4> matrix;
            matrix->DeepCopy(toWorld);
            pipeline.Actor->SetUserMatrix(matrix);
          }
          double color[3];
          segment->GetColor(color);
          // The override counts only as a whole: with (1, 0, -1) the negative component leaves the
          // segment's own color in place.
          if (properties.OverrideColor[0] >= 0.0 && properties.OverrideColor[1] >= 0.0 &&
              properties.OverrideColor[2] >= 0.0)
          {
            for (int c = 0; c < 3; ++c)
            {
              color[c] = properties.OverrideColor[c];
            }
          }
          vtkProperty* property = pipeline.Actor->GetProperty();
          property->SetColor(color);
          // The three factors multiply: 0.5 for the display node, 0.8 for its 3D opacity and 0.5
          // for the segment give 0.2.
          property->SetOpacity(display->GetOpacity() * display->GetOpacity3D() * properties.Opacity3D);
          pipeline.Actor->SetPickable(properties.Pickable ? 1 : 0);
          pipeline.Actor->SetVisibility(1);
          shown.insert(key);
        }
      }
    }
  }
  // Keys are collected first because erasing an entry inside the range loop would invalidate the
  // iterator it stands on.
  std::vector<std::pair<std::string, std::string>> stale;
  for (const auto& entry : this->Internal->Pipelines)
  {
    if (!shown.count(entry.first))
    {
      stale.push_back(entry.first);
    }
  }
  for (const auto& key : stale)
  {
    if (renderer)
    {
      renderer->RemoveActor(this->Internal->Pipelines[key].Actor);
    }
    this->Internal->Pipelines.erase(key);
  }
  // Reset after the cleanup, so the guard covers the whole pass. An early return added above would
  // have to reset it too, or later updates would all be skipped.
  this->Internal->Updating = false;
  this->RequestRender();
}
