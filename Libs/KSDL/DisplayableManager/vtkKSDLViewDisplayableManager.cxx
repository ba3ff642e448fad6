/*
 * Draws the surroundings of a 3D view: background, stereo mode, a box around the shown content and
 * letters at the box sides. UpdateFromKSDL does the whole pass, reading the view node and the
 * scene and pushing the result into the renderer. ShownBounds measures the content and, as it
 * goes, registers the nodes whose later events ask for another pass before the next render. Apart
 * from that pass, an observer on the active camera rechecks which letters to hide whenever the
 * camera changes. The actors must be in the renderer before they show, which Create takes care of.
 */
#include "vtkKSDLViewDisplayableManager.h"

#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLViewNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkFollower.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkOutlineSource.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkVectorText.h>
#include <vtkWeakPointer.h>

#include <algorithm>
#include <cmath>

#include <set>
#include <string>
#include <vector>

vtkStandardNewMacro(vtkKSDLViewDisplayableManager);

namespace
{
// Half side of the box when the scene has nothing to show (mm).
const double defaultBoxHalfSize = 100.0;
} // namespace

// State kept between updates. LabelActors and LabelTexts run in parallel: entry i of both serves
// axis label i of the view node, so they must be filled together and keep the same length.
class vtkKSDLViewDisplayableManager::vtkInternal
{
public:
  vtkNew<vtkOutlineSource> Outline;
  vtkNew<vtkActor> BoxActor;
  std::vector<vtkSmartPointer<vtkFollower>> LabelActors;
  std::vector<vtkSmartPointer<vtkVectorText>> LabelTexts;
  // Keeps a repeated Create from adding the box and the labels to the renderer twice.
  bool PropsAdded = false;
  /// Whether the box framed something of the scene at the last update.
  bool HadContent = false;
  /// Set while updating after a scene was read or restored: its cameras are
  /// where the scene put them.
  bool SceneRestored = false;
  /// Cosine of the smallest angle between an axis and the direction of
  /// view at which that axis's labels still show: labels closer to the
  /// direction of view would be drawn on top of each other.
  double AlongViewCosine = std::cos(vtkMath::RadiansFromDegrees(30.0));
  // Tag returned by AddObserver. It has a meaning only for the camera in ObservedCamera, so the
  // two change together in ObserveCamera.
  unsigned long CameraObserver = 0;
  // Weak, so that watching a camera does not keep it alive. It turns null by itself when the
  // camera is deleted, and the observer goes with the camera.
  vtkWeakPointer<vtkCamera> ObservedCamera;
};

namespace
{
/// Grows \a merged (with \a any telling whether it holds bounds yet) by \a b.
void MergeBounds(const double b[6], double merged[6], bool& any)
{
  // Bounds that are unset, not finite or inverted on an axis are ignored, so an empty mesh or a
  // NaN coordinate cannot spoil the box. A flat extent (min equal to max) is accepted.
  if (!vtkMath::AreBoundsInitialized(b) || !std::all_of(b, b + 6, [](double v) { return std::isfinite(v); }) ||
      b[0] > b[1] || b[2] > b[3] || b[4] > b[5])
  {
    return;
  }
  // The first valid bounds are copied, not merged. VTK's uninitialized bounds are 1 to -1, so
  // merging an object spanning 50 to 60 into them would give 1 to 60.
  if (!any)
  {
    std::copy(b, b + 6, merged);
    any = true;
    return;
  }
  // Each axis takes two slots, min then max. Merging 0 to 10 with -5 to 5 gives -5 to 10.
  for (int k = 0; k < 3; ++k)
  {
    merged[2 * k] = std::min(merged[2 * k], b[2 * k]);
    merged[2 * k + 1] = std::max(merged[2 * k + 1], b[2 * k + 1]);
  }
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLViewDisplayableManager::vtkKSDLViewDisplayableManager()
  : Internal(new vtkInternal)
{
  vtkNew<vtkPolyDataMapper> boxMapper;
  // The actor stays connected to the outline source, so a later SetBounds on the source is enough
  // to change the drawn box.
  boxMapper->SetInputConnection(this->Internal->Outline->GetOutputPort());
  this->Internal->BoxActor->SetMapper(boxMapper);
  // Picking must pass through the box to the data, and without lighting its lines keep the node's
  // plain color from every side.
  this->Internal->BoxActor->PickableOff();
  this->Internal->BoxActor->GetProperty()->LightingOff();
  for (int i = 0; i < vtkKSDLViewNode::AxisLabelsCount; ++i)
  {
    // Hidden, with an empty text, until the view node gives the labels.
    vtkNew<vtkVectorText> text;
    text->SetText("");
    vtkNew<vtkPolyDataMapper> mapper;
    mapper->SetInputConnection(text->GetOutputPort());
    vtkNew<vtkFollower> follower;
    follower->SetMapper(mapper);
    follower->PickableOff();
    follower->VisibilityOff();
    follower->GetProperty()->LightingOff();
    // The smart pointers in the vectors take their own references, which keep the text and the
    // follower alive once the vtkNew variables go out of scope.
    this->Internal->LabelTexts.push_back(text.GetPointer());
    this->Internal->LabelActors.push_back(follower.GetPointer());
  }
}

//----------------------------------------------------------------------------
vtkKSDLViewDisplayableManager::~vtkKSDLViewDisplayableManager()
{
  // The camera can outlive this object and its callback holds a plain pointer to it, so the
  // observer has to go first. Internal is still needed for that and is deleted afterwards.
  this->ObserveCamera(nullptr);
  delete this->Internal;
}

//----------------------------------------------------------------------------
void vtkKSDLViewDisplayableManager::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
vtkActor* vtkKSDLViewDisplayableManager::GetBoxActor() const
{
  return this->Internal->BoxActor;
}

//----------------------------------------------------------------------------
vtkFollower* vtkKSDLViewDisplayableManager::GetAxisLabelActor(int index) const
{
  // An index outside the label range gives null, so callers have to check the result.
  if (index < 0 || index >= static_cast<int>(this->Internal->LabelActors.size()))
  {
    return nullptr;
  }
  return this->Internal->LabelActors[index];
}

//----------------------------------------------------------------------------
void vtkKSDLViewDisplayableManager::Create()
{
  vtkRenderer* renderer = this->GetRenderer();
  // Without a renderer nothing is added and PropsAdded stays false, so a later call can still add
  // the actors.
  if (!this->Internal->PropsAdded && renderer)
  {
    renderer->AddViewProp(this->Internal->BoxActor);
    for (auto& label : this->Internal->LabelActors)
    {
      renderer->AddViewProp(label);
      label->SetCamera(renderer->GetActiveCamera());
    }
    this->Internal->PropsAdded = true;
  }
  // Runs on every call, also when the actors were added before, so the view matches its node right
  // after creation.
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLViewDisplayableManager::OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller)
{
  (void)caller;
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkKSDLViewDisplayableManager::OnKSDLSceneEndImport()
{
  // The flag is up only during this direct update. It tells UpdateFromKSDL to leave the camera
  // where the scene put it, while HadContent is still recorded, so a later update does not reframe
  // either.
  this->Internal->SceneRestored = true;
  this->UpdateFromKSDL();
  this->Internal->SceneRestored = false;
}

//----------------------------------------------------------------------------
void vtkKSDLViewDisplayableManager::OnKSDLSceneEndRestore()
{
  // A restored scene brings its own cameras as well, so it gets the same treatment as an imported
  // one.
  this->OnKSDLSceneEndImport();
}

//----------------------------------------------------------------------------
void vtkKSDLViewDisplayableManager::OnKSDLSceneNodeAdded(vtkKSDLNode* node)
{
  // The box spans every shown model and volume: it is measured again once
  // before the next render, not at each node added or changed (which made
  // making many nodes take quadratic time).
  if (vtkKSDLModelNode::SafeDownCast(node) || vtkKSDLVolumeNode::SafeDownCast(node) ||
      vtkKSDLSliceCompositeNode::SafeDownCast(node))
  {
    // A composite node counts too, although it has no extent of its own: it decides which volumes
    // are shown in slices.
    this->RequestUpdateFromKSDLBeforeRender();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLViewDisplayableManager::OnKSDLSceneNodeRemoved(vtkKSDLNode* node)
{
  // Removing a node can shrink the box just as adding one can grow it, so the same node types
  // matter.
  this->OnKSDLSceneNodeAdded(node);
}

//----------------------------------------------------------------------------
void vtkKSDLViewDisplayableManager::ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData)
{
  this->Superclass::ProcessKSDLNodesEvents(caller, event, callData);
  // Events of the nodes registered in ShownBounds arrive here and lead to one deferred
  // measurement. Those of the view node itself are left to the superclass call above.
  if (caller != this->GetKSDLDisplayableNode())
  {
    this->RequestUpdateFromKSDLBeforeRender();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLViewDisplayableManager::UpdateFromKSDL()
{
  // This pass answers a pending request. It is lowered at the start, since lowering it at the end
  // would also wipe a request raised in the meantime.
  this->SetUpdateFromKSDLRequested(false);
  vtkRenderer* renderer = this->GetRenderer();
  vtkKSDLViewNode* viewNode = this->GetKSDLViewNode();
  if (!renderer || !viewNode)
  {
    return;
  }

  // Background.
  double* color1 = viewNode->GetBackgroundColor();
  double* color2 = viewNode->GetBackgroundColor2();
  renderer->SetBackground(color1);
  renderer->SetBackground2(color2);
  // The colors are compared exactly: a difference in a single component is enough to turn the
  // gradient on, and equal colors give a flat background.
  const bool gradient = color1[0] != color2[0] || color1[1] != color2[1] || color1[2] != color2[2];
  renderer->SetGradientBackground(gradient);

  this->UpdateStereoType(viewNode);

  // Box around what the scene shows (a fixed cube around the origin when empty).
  double bounds[6] = { -defaultBoxHalfSize, defaultBoxHalfSize, -defaultBoxHalfSize, defaultBoxHalfSize,
    -defaultBoxHalfSize, defaultBoxHalfSize };
  double merged[6];
  // ShownBounds writes to this array only when it finds something, hence the separate copy: the
  // default cube in bounds survives an empty scene.
  vtkMath::UninitializeBounds(merged);
  const bool anyBounds = this->ShownBounds(merged);
  if (anyBounds)
  {
    std::copy(merged, merged + 6, bounds);
    vtkKSDLScene* scene = this->GetKSDLScene();
    // Either sign is enough: the flag raised by OnKSDLSceneEndImport, or a scene still in the
    // middle of importing or restoring when this update runs.
    const bool sceneRestored =
      this->Internal->SceneRestored || (scene && (scene->IsImporting() || scene->IsRestoring()));
    if (!this->Internal->HadContent && !sceneRestored)
    {
      // The first thing shown: the camera looks at it, from where it looked.
      this->FrameBounds(renderer->GetActiveCamera(), bounds);
    }
  }
  // Set after the test above, which needs the previous value. When the scene becomes empty this
  // turns false again, so the next thing shown is framed anew.
  this->Internal->HadContent = anyBounds;
  this->Internal->Outline->SetBounds(bounds);
  this->Internal->BoxActor->SetVisibility(viewNode->GetBoxVisible());
  this->Internal->BoxActor->GetProperty()->SetColor(viewNode->GetBoxColor());

  // Axis labels at the middle of each box side, sized from the box.
  double center[3] = { 0.5 * (bounds[0] + bounds[1]), 0.5 * (bounds[2] + bounds[3]), 0.5 * (bounds[4] + bounds[5]) };
  // The floor of 1.0 keeps the letters from shrinking to nothing when the content is a single
  // point.
  const double maxSide = std::max({ bounds[1] - bounds[0], bounds[3] - bounds[2], bounds[5] - bounds[4], 1.0 });
  // The node's letter size is a fraction of the longest side, at least 0.01. With the default 200
  // mm cube and a setting of 0.05, letters are 10 mm high and the offset is 5 mm, which puts the
  // -X label position at -105.
  const double letterSize = std::max(0.01, viewNode->GetLetterSize()) * maxSide;
  const double offset = 0.5 * letterSize;
  // Labels -X, +X, -Y, +Y, -Z, +Z ("L R P A I S" by default).
  const double positions[6][3] = {
    { bounds[0] - offset, center[1], center[2] },
    { bounds[1] + offset, center[1], center[2] },
    { center[0], bounds[2] - offset, center[2] },
    { center[0], bounds[3] + offset, center[2] },
    { center[0], center[1], bounds[4] - offset },
    { center[0], center[1], bounds[5] + offset },
  };
  // The position table has six rows, so AxisLabelsCount must not exceed six without extending it.
  for (int i = 0; i < vtkKSDLViewNode::AxisLabelsCount; ++i)
  {
    const char* label = viewNode->GetAxisLabel(i);
    // The node may return null for a label; the text source then gets an empty string and the
    // follower is hidden below.
    this->Internal->LabelTexts[i]->SetText(label ? label : "");
    vtkFollower* follower = this->Internal->LabelActors[i];
    follower->SetScale(letterSize, letterSize, letterSize);
    // vtkVectorText letters are one unit high, starting at the origin: centre them.
    follower->SetPosition(positions[i][0] - 0.5 * letterSize, positions[i][1] - 0.5 * letterSize, positions[i][2]);
    follower->SetVisibility(viewNode->GetAxisLabelsVisible() && label && *label);
    follower->GetProperty()->SetColor(viewNode->GetBoxColor());
    // Set again at each update because the renderer's active camera can be replaced, and a
    // follower turns towards the camera it was given.
    follower->SetCamera(renderer->GetActiveCamera());
  }
  this->ObserveCamera(renderer->GetActiveCamera());
  // The loop above set the visibility without regard to the direction of view. This call hides the
  // labels along it, and needs ObserveCamera to have run first since it reads the observed camera.
  this->UpdateAxisLabelsAlongView();
  this->RequestRender();
}

//----------------------------------------------------------------------------
bool vtkKSDLViewDisplayableManager::ShownBounds(double bounds[6])
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene)
  {
    return false;
  }
  bool any = false;
  std::vector<vtkKSDLNode*> models;
  scene->GetNodesByClass("vtkKSDLModelNode", models);
  for (vtkKSDLNode* node : models)
  {
    auto* model = vtkKSDLModelNode::SafeDownCast(node);
    if (!model)
    {
      continue;
    }
    // Hidden models are observed as well, before the visibility test. Otherwise showing one later
    // would not bring the box up to date.
    this->ObserveNode(model,
      { vtkCommand::ModifiedEvent, vtkKSDLModelNode::MeshModifiedEvent, vtkKSDLDisplayableNode::DisplayModifiedEvent });
    if (model->GetDisplayVisibility())
    {
      double b[6];
      model->GetRASBounds(b);
      MergeBounds(b, bounds, any);
    }
  }
  // Volumes count when a slice view shows them or a display node draws them
  // in 3D (volume rendering).
  std::set<std::string> inSlices;
  std::vector<vtkKSDLNode*> composites;
  scene->GetNodesByClass("vtkKSDLSliceCompositeNode", composites);
  for (vtkKSDLNode* node : composites)
  {
    auto* composite = vtkKSDLSliceCompositeNode::SafeDownCast(node);
    this->ObserveNode(composite, { vtkCommand::ModifiedEvent });
    for (const char* id :
      { composite->GetBackgroundVolumeID(), composite->GetForegroundVolumeID(), composite->GetLabelVolumeID() })
    {
      // An unset layer gives a null or empty ID. Null must not reach the set, since a std::string
      // cannot be built from it.
      if (id && *id)
      {
        inSlices.insert(id);
      }
    }
  }
  std::vector<vtkKSDLNode*> volumes;
  scene->GetNodesByClass("vtkKSDLVolumeNode", volumes);
  for (vtkKSDLNode* node : volumes)
  {
    auto* volume = vtkKSDLVolumeNode::SafeDownCast(node);
    // The ID is the key into inSlices, so a volume without one cannot be matched, and a null would
    // break the lookup.
    if (!volume || !volume->GetID())
    {
      continue;
    }
    // Observed whether shown or not, for the same reason as the models.
    this->ObserveNode(volume, { vtkKSDLVolumeNode::ImageDataModifiedEvent, vtkKSDLDisplayableNode::DisplayModifiedEvent,
                                vtkKSDLTransformableNode::TransformModifiedEvent });
    bool shown = inSlices.count(volume->GetID()) > 0;
    // Skipped when a slice already shows the volume, and stops at the first display node that
    // draws it. That node must be visible both in general and in 3D.
    for (int i = 0; !shown && i < volume->GetNumberOfDisplayNodes(); ++i)
    {
      vtkKSDLDisplayNode* display = volume->GetNthDisplayNode(i);
      shown = display && display->IsA("vtkKSDLVolumeRenderingDisplayNode") && display->GetVisibility() &&
              display->GetVisibility3D();
    }
    if (shown)
    {
      double b[6];
      volume->GetRASBounds(b);
      MergeBounds(b, bounds, any);
    }
  }
  return any;
}

//----------------------------------------------------------------------------
void vtkKSDLViewDisplayableManager::FrameBounds(vtkCamera* camera, const double bounds[6])
{
  if (!camera)
  {
    return;
  }
  // Read before the camera is touched: moving the focal point changes the direction of projection,
  // and the new position below relies on the old one.
  double direction[3];
  camera->GetDirectionOfProjection(direction);
  // A usable direction has length 1. A length near zero, as when position and focal point
  // coincide, leaves the camera unchanged.
  if (!std::all_of(direction, direction + 3, [](double v) { return std::isfinite(v); }) ||
      vtkMath::Norm(direction) < 0.5)
  {
    return;
  }
  const double center[3] = { 0.5 * (bounds[0] + bounds[1]), 0.5 * (bounds[2] + bounds[3]),
    0.5 * (bounds[4] + bounds[5]) };
  // Half the diagonal of the box, at least 1 so that a single point does not put the camera on its
  // own focal point. The default 200 mm cube would give about 173.2.
  const double radius = std::max(0.5 * std::sqrt((bounds[1] - bounds[0]) * (bounds[1] - bounds[0]) +
                                                 (bounds[3] - bounds[2]) * (bounds[3] - bounds[2]) +
                                                 (bounds[5] - bounds[4]) * (bounds[5] - bounds[4])),
    1.0);
  // Far enough for the sphere around the bounds to fit the view angle.
  const double halfAngle = vtkMath::RadiansFromDegrees(std::min(std::max(camera->GetViewAngle(), 1.0), 179.0)) / 2.0;
  // The edge of the view cone just touches the sphere at this distance. With radius 50 and a 30
  // degree view angle it is 50 / sin(15°), about 193. The limits of 1 and 179 degrees above keep
  // the sine from reaching zero.
  const double distance = radius / std::sin(halfAngle);
  camera->SetFocalPoint(center);
  camera->SetPosition(center[0] - distance * direction[0], center[1] - distance * direction[1],
    center[2] - distance * direction[2]);
  // Distance does not change the size of things in parallel projection. The parallel scale is half
  // the height of the view in world units, so the radius fits the sphere vertically.
  if (camera->GetParallelProjection())
  {
    camera->SetParallelScale(radius);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLViewDisplayableManager::ObserveCamera(vtkCamera* camera)
{
  // Called at every update, mostly with the same camera; returning here avoids stacking up
  // observers.
  if (camera == this->Internal->ObservedCamera)
  {
    return;
  }
  if (this->Internal->ObservedCamera)
  {
    this->Internal->ObservedCamera->RemoveObserver(this->Internal->CameraObserver);
  }
  this->Internal->ObservedCamera = camera;
  this->Internal->CameraObserver = 0;
  if (camera)
  {
    vtkNew<vtkCallbackCommand> command;
    // A plain pointer without a reference, which is why the destructor has to detach the observer.
    command->SetClientData(this);
    command->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) {
      static_cast<vtkKSDLViewDisplayableManager*>(clientData)->UpdateAxisLabelsAlongView();
    });
    this->Internal->CameraObserver = camera->AddObserver(vtkCommand::ModifiedEvent, command);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLViewDisplayableManager::UpdateAxisLabelsAlongView()
{
  vtkKSDLViewNode* viewNode = this->GetKSDLViewNode();
  vtkCamera* camera = this->Internal->ObservedCamera;
  if (!viewNode || !camera)
  {
    return;
  }
  double direction[3];
  camera->GetDirectionOfProjection(direction);
  for (int i = 0; i < vtkKSDLViewNode::AxisLabelsCount; ++i)
  {
    const char* label = viewNode->GetAxisLabel(i);
    // Labels come in pairs per axis, so i / 2 gives the axis: 0 and 1 are X, 2 and 3 are Y, 4 and
    // 5 are Z. The threshold is cos(30°), about 0.866. A view 20 degrees off the Y axis has a Y
    // component of about 0.94, which hides labels 2 and 3. The absolute value treats both viewing
    // senses alike.
    const bool along = std::abs(direction[i / 2]) > this->Internal->AlongViewCosine;
    const int visible = viewNode->GetAxisLabelsVisible() && label && *label && !along;
    vtkFollower* follower = this->Internal->LabelActors[i];
    if (follower->GetVisibility() != visible)
    {
      follower->SetVisibility(visible);
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLViewDisplayableManager::UpdateStereoType(vtkKSDLViewNode* viewNode)
{
  // The window is null as long as the renderer has not been added to one; the stereo mode is then
  // left for a later update.
  vtkRenderWindow* window = this->GetRenderer() ? this->GetRenderer()->GetRenderWindow() : nullptr;
  if (!window || !viewNode)
  {
    return;
  }
  // Zero stands for no stereo here. Node types not listed below keep it, and so does quad buffer
  // on a window that cannot do it.
  int stereoType = 0;
  switch (viewNode->GetStereoType())
  {
    case vtkKSDLViewNode::RedBlue: stereoType = VTK_STEREO_RED_BLUE; break;
    case vtkKSDLViewNode::Anaglyph: stereoType = VTK_STEREO_ANAGLYPH; break;
    case vtkKSDLViewNode::QuadBuffer:
      // Needs a window made with a stereo pixel format.
      stereoType = window->GetStereoCapableWindow() ? VTK_STEREO_CRYSTAL_EYES : 0;
      break;
    case vtkKSDLViewNode::Interlaced: stereoType = VTK_STEREO_INTERLACED; break;
    case vtkKSDLViewNode::UserDefined_1: stereoType = VTK_STEREO_CHECKERBOARD; break;
    case vtkKSDLViewNode::UserDefined_2: stereoType = VTK_STEREO_SPLITVIEWPORT_HORIZONTAL; break;
    case vtkKSDLViewNode::UserDefined_3: stereoType = VTK_STEREO_DRESDEN; break;
    default: break;
  }
  if (stereoType == 0)
  {
    if (window->GetStereoRender())
    {
      window->StereoRenderOff();
    }
    return;
  }
  // The type is set before stereo is switched on, so the first stereo frame already uses it. Both
  // steps are skipped when the window is already in that state.
  if (window->GetStereoType() != stereoType)
  {
    window->SetStereoType(stereoType);
  }
  if (!window->GetStereoRender())
  {
    window->StereoRenderOn();
  }
}
