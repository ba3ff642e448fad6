/*
 * Shows a scene in three dimensions through a group of displayable managers bound to one view
 * node. Settings flow from the view node to the widget: its ModifiedEvent runs
 * updateWidgetFromKSDL, which copies them into the render view and the ambient occlusion pass.
 * User input flows the other way, from the interactor and the interactor observer through
 * onInteraction to the camera node. Rendering is off without a scene and during its batches. The
 * managers must exist before a view node is set, so init makes them. The interaction callback
 * holds a raw pointer to the view, so the destructor removes it.
 */
#include "qKSDLThreeDView_p.h"
#include "qKSDLViewSupport_p.h"

#include <ctkVTKOpenGLNativeWidget.h>

#include <vtkKSDLAbstractDisplayableManager.h>
#include <vtkKSDLCameraDisplayableManager.h>
#include <vtkKSDLCameraNode.h>
#include <vtkKSDLCrosshairDisplayableManager.h>
#include <vtkKSDLCrosshairNode.h>
#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLThreeDViewDisplayableManagerFactory.h>
#include <vtkKSDLThreeDViewInteractorStyle.h>
#include <vtkKSDLViewNode.h>

#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCollection.h>
#include <vtkCommand.h>
#include <vtkInteractorStyle3D.h>
#include <vtkMath.h>
#include <vtkRenderStepsPass.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSSAOPass.h>

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace
{
// The managers every 3D view shows, registered with the 3D factory when
// missing (in this order).
const char* const ThreeDViewManagers[] = {
  "vtkKSDLCameraDisplayableManager",
  "vtkKSDLViewDisplayableManager",
  "vtkKSDLModelDisplayableManager",
  "vtkKSDLThreeDReformatDisplayableManager",
  "vtkKSDLThreeDSliceEdgeDisplayableManager",
  "vtkKSDLCrosshairDisplayableManager3D",
  "vtkKSDLOrientationMarkerDisplayableManager",
  "vtkKSDLRulerDisplayableManager",
};

// Kernel size of the ambient occlusion: enough samples for smooth shadows.
const unsigned int AmbientShadowsKernelSize = 320;

/// The camera node of the camera displayable manager of \a group, or null.
vtkKSDLCameraNode* cameraNodeOf(vtkKSDLDisplayableManagerGroup* group)
{
  // Null at one step gives null for the whole: no group, no camera manager in it, or no camera
  // node in the manager.
  auto* cameraManager = group ? vtkKSDLCameraDisplayableManager::SafeDownCast(
                                  group->GetDisplayableManagerByClassName("vtkKSDLCameraDisplayableManager"))
                              : nullptr;
  return cameraManager ? cameraManager->GetCameraNode() : nullptr;
}

/// Mouse wheel, key press and interaction in the view: the camera node
/// announces that the user moved the camera.
void onInteraction(vtkObject*, unsigned long event, void* clientData, void*)
{
  auto* view = static_cast<qKSDLThreeDView*>(clientData);
  if (!view)
  {
    return;
  }
  switch (event)
  {
    case vtkCommand::MouseWheelForwardEvent:
    case vtkCommand::MouseWheelBackwardEvent:
    case vtkCommand::InteractionEvent:
    case vtkCommand::EndInteractionEvent:
    case vtkCommand::KeyPressEvent: break;
    default: return;
  }
  // Looked up for each event and not stored, since the camera manager may hold another camera
  // after a change of view node.
  vtkKSDLCameraNode* camera = cameraNodeOf(view->displayableManagerGroup());
  if (!camera)
  {
    qCritical() << "qKSDLThreeDView::mouseMoveEvent: can not retrieve camera node.";
    return;
  }
  // Sent apart from the camera's ordinary changes, so that listeners can tell a move by the user
  // from one made by code.
  camera->InvokeCustomModifiedEvent(vtkKSDLCameraNode::CameraInteractionEvent);
}
} // namespace

//-----------------------------------------------------------------------------
qKSDLThreeDViewPrivate::qKSDLThreeDViewPrivate(qKSDLThreeDView& object)
  : Superclass(object)
{
  this->ShadowsRenderPass = vtkSmartPointer<vtkSSAOPass>::New();
  this->BasicRenderPass = vtkSmartPointer<vtkRenderStepsPass>::New();
  this->InteractorObserver = vtkSmartPointer<vtkKSDLThreeDViewInteractorStyle>::New();
  // The occlusion pass works on an image drawn by its delegate: the basic pass renders the scene,
  // then the shading is laid over the result. It is only prepared here; setShadowsVisibility hands
  // it to the renderer.
  this->ShadowsRenderPass->SetDelegatePass(this->BasicRenderPass);
  // The orientation marker is a displayable manager's: the render view's
  // own axes are never shown, so never made.
  this->OrientationWidgetVisible = false;
}

//-----------------------------------------------------------------------------
qKSDLThreeDViewPrivate::~qKSDLThreeDViewPrivate()
{
  if (this->DisplayableManagerGroup)
  {
    // Makes the group let go of the view node before the private object's members are destroyed.
    // The group is null if init never ran.
    this->DisplayableManagerGroup->SetKSDLDisplayableNode(nullptr);
  }
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewPrivate::init()
{
  Q_Q(qKSDLThreeDView);
  this->Superclass::init();

  // No scene is set yet at construction, so the view starts with rendering off; setKSDLScene turns
  // it on.
  q->setRenderEnabled(this->KSDLScene != nullptr);

  // The interactor observer (handed the interactor by setInteractor) moves
  // the camera; the installed style only takes what is left.
  vtkNew<vtkInteractorStyle3D> interactorStyle;
  qKSDLViewSupport::ignoreDefaultKeys(interactorStyle);
  if (vtkRenderWindowInteractor* interactor = q->interactor())
  {
    interactor->SetInteractorStyle(interactorStyle);
    this->InteractorObserver->SetInteractor(interactor);
  }

  const double* background = vtkKSDLViewNode::defaultBackgroundColor();
  q->setBackgroundColor(QColor::fromRgbF(background[0], background[1], background[2]));
  q->setGradientBackground(true);

  // The orientation marker is a displayable manager's.
  q->setOrientationWidgetVisible(false);

  q->setZoomFactor(0.05);
  q->setPitchDirection(ctkVTKRenderView::PitchUp);
  q->setRollDirection(ctkVTKRenderView::RollRight);
  q->setYawDirection(ctkVTKRenderView::YawLeft);

  this->initDisplayableManagers();
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewPrivate::initDisplayableManagers()
{
  Q_Q(qKSDLThreeDView);
  // The factory is one instance shared by the 3D views: the first view registers the names and
  // later ones find them there, and the test below keeps them from being added twice.
  vtkKSDLThreeDViewDisplayableManagerFactory* factory = vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance();
  for (const char* className : ThreeDViewManagers)
  {
    if (!factory->IsDisplayableManagerRegistered(className))
    {
      factory->RegisterDisplayableManager(className);
    }
  }
  // Take adopts the reference returned by the factory; a plain assignment would add one that is
  // never released.
  this->DisplayableManagerGroup =
    vtkSmartPointer<vtkKSDLDisplayableManagerGroup>::Take(factory->InstantiateDisplayableManagers(q->renderer()));
  this->InteractorObserver->SetDisplayableManagers(this->DisplayableManagerGroup);
  // A manager asks for a render by the group's update event.
  this->qvtkConnect(this->DisplayableManagerGroup, vtkCommand::UpdateEvent, q, SLOT(scheduleRender()));
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewPrivate::setKSDLScene(vtkKSDLScene* scene)
{
  Q_Q(qKSDLThreeDView);
  if (scene == this->KSDLScene)
  {
    return;
  }
  // The old scene is needed to disconnect from it, so KSDLScene is replaced after both calls.
  this->qvtkReconnect(this->KSDLScene, scene, vtkKSDLScene::StartBatchProcessEvent, this,
    SLOT(onSceneStartProcessing()));
  this->qvtkReconnect(this->KSDLScene, scene, vtkKSDLScene::EndBatchProcessEvent, this, SLOT(onSceneEndProcessing()));
  this->KSDLScene = scene;
  // The scene may be in the middle of a batch whose start event was missed. Rendering then stays
  // off until the end event reaches onSceneEndProcessing.
  q->setRenderEnabled(scene != nullptr && !scene->IsBatchProcessing());
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewPrivate::onSceneStartProcessing()
{
  Q_Q(qKSDLThreeDView);
  q->setRenderEnabled(false);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewPrivate::onSceneEndProcessing()
{
  Q_Q(qKSDLThreeDView);
  q->setRenderEnabled(true);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewPrivate::updateWidgetFromKSDL()
{
  Q_Q(qKSDLThreeDView);
  vtkKSDLViewNode* node = this->KSDLViewNode;
  if (!node)
  {
    return;
  }
  q->setAnimationIntervalMs(node->GetAnimationMs());
  q->setPitchRollYawIncrement(node->GetRotateDegrees());
  q->setSpinIncrement(node->GetSpinDegrees());
  q->setRockIncrement(node->GetRockCount());
  q->setRockLength(node->GetRockLength());
  // Both flags come from one mode, so at most one of them is on; another mode turns both off.
  q->setSpinEnabled(node->GetAnimationMode() == vtkKSDLViewNode::Spin);
  q->setRockEnabled(node->GetAnimationMode() == vtkKSDLViewNode::Rock);
  q->setUseDepthPeeling(node->GetUseDepthPeeling() != 0);
  q->setFPSVisible(node->GetFPSVisible() != 0);

  // These setters, apart from the first, only store values or set up the pass and ask for no
  // render, hence the scheduleRender at the end.
  q->setShadowsVisibility(node->GetShadowsVisibility());
  q->setAmbientShadowsSizeScale(node->GetAmbientShadowsSizeScale());
  q->setAmbientShadowsVolumeOpacityThreshold(node->GetAmbientShadowsVolumeOpacityThreshold());
  q->setAmbientShadowsIntensityScale(node->GetAmbientShadowsIntensityScale());
  q->setAmbientShadowsIntensityShift(node->GetAmbientShadowsIntensityShift());
  q->scheduleRender();
}

//-----------------------------------------------------------------------------
qKSDLThreeDView::qKSDLThreeDView(QWidget* parent)
  : Superclass(new qKSDLThreeDViewPrivate(*this), parent)
{
  // Lets signals carrying this type go through queued connections, which look it up by name.
  qRegisterMetaType<ctkAxesWidget::Axis>("ctkAxesWidget::Axis");
  Q_D(qKSDLThreeDView);
  d->init();
  this->setAcceptDrops(true);

  // Made after init, so an interactor set earlier is not observed yet; observeInteractor is
  // therefore called here explicitly.
  d->InteractionCallback = vtkSmartPointer<vtkCallbackCommand>::New();
  // A raw pointer: the destructor must remove the callback before the view goes, or a later event
  // would reach a deleted view.
  d->InteractionCallback->SetClientData(this);
  d->InteractionCallback->SetCallback(onInteraction);
  d->observeInteractor(this->interactor());
  // Drags of the interactor observer end with its end-of-interaction event.
  d->InteractorObserver->AddObserver(vtkCommand::EndInteractionEvent, d->InteractionCallback, 0.0);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewPrivate::observeInteractor(vtkRenderWindowInteractor* interactor)
{
  if (!interactor || !this->InteractionCallback)
  {
    return;
  }
  // EndInteractionEvent is not in this list: it is observed on InteractorObserver, once, in the
  // constructor, and that observation stays when the interactor changes.
  for (unsigned long event : { vtkCommand::MouseWheelForwardEvent, vtkCommand::MouseWheelBackwardEvent,
         vtkCommand::InteractionEvent, vtkCommand::KeyPressEvent })
  {
    interactor->AddObserver(event, this->InteractionCallback, 0.0);
  }
}

//-----------------------------------------------------------------------------
qKSDLThreeDView::~qKSDLThreeDView()
{
  Q_D(qKSDLThreeDView);
  if (vtkRenderer* renderer = this->renderer())
  {
    // The pass is taken off first so the renderer cannot use it again, then its graphics resources
    // are freed while the render window still exists.
    renderer->SetPass(nullptr);
    d->ShadowsRenderPass->ReleaseGraphicsResources(renderer->GetRenderWindow());
  }
  // Only the view's own observations go; others' stay on the interactor.
  d->InteractorObserver->RemoveObserver(d->InteractionCallback);
  if (vtkRenderWindowInteractor* interactor = this->interactor())
  {
    interactor->RemoveObserver(d->InteractionCallback);
  }
}

//-----------------------------------------------------------------------------
void qKSDLThreeDView::setKSDLScene(vtkKSDLScene* newScene)
{
  Q_D(qKSDLThreeDView);
  d->setKSDLScene(newScene);
  // A view node of another scene cannot stay, or the view would be tied to two scenes at once. A
  // null scene drops the node too if that node is still in a scene.
  if (d->KSDLViewNode && d->KSDLViewNode->GetScene() != newScene)
  {
    this->setKSDLViewNode(nullptr);
  }
}

//-----------------------------------------------------------------------------
void qKSDLThreeDView::setKSDLViewNode(vtkKSDLViewNode* newViewNode)
{
  Q_D(qKSDLThreeDView);
  if (d->KSDLViewNode == newViewNode)
  {
    return;
  }
  d->qvtkReconnect(d->KSDLViewNode, newViewNode, vtkCommand::ModifiedEvent, d, SLOT(updateWidgetFromKSDL()));
  d->KSDLViewNode = newViewNode;
  // (The interactor observer moves the camera of the group's camera manager.)
  d->DisplayableManagerGroup->SetKSDLDisplayableNode(newViewNode);
  // The connection reports later changes only, so the present settings are copied at once. A null
  // node copies nothing and, by the next line, disables the widget, which then takes no mouse or
  // key input.
  d->updateWidgetFromKSDL();
  this->setEnabled(newViewNode != nullptr);
}

//-----------------------------------------------------------------------------
vtkKSDLViewNode* qKSDLThreeDView::ksdlViewNode() const
{
  Q_D(const qKSDLThreeDView);
  return d->KSDLViewNode;
}

//-----------------------------------------------------------------------------
vtkKSDLThreeDViewInteractorStyle* qKSDLThreeDView::interactorObserver() const
{
  Q_D(const qKSDLThreeDView);
  return d->InteractorObserver;
}

//-----------------------------------------------------------------------------
void qKSDLThreeDView::setInteractor(vtkRenderWindowInteractor* interactor)
{
  Q_D(qKSDLThreeDView);
  // The callback has to leave the old interactor while interactor() still returns it; afterwards
  // it could no longer be reached from here and would go on reporting to this view.
  if (vtkRenderWindowInteractor* previous = this->interactor())
  {
    previous->RemoveObserver(d->InteractionCallback);
  }
  this->Superclass::setInteractor(interactor);
  d->InteractorObserver->SetInteractor(interactor);
  d->observeInteractor(this->interactor());
}

//-----------------------------------------------------------------------------
vtkKSDLDisplayableManagerGroup* qKSDLThreeDView::displayableManagerGroup() const
{
  Q_D(const qKSDLThreeDView);
  return d->DisplayableManagerGroup;
}

//-----------------------------------------------------------------------------
vtkSSAOPass* qKSDLThreeDView::ssaoPass() const
{
  Q_D(const qKSDLThreeDView);
  return d->ShadowsRenderPass;
}

//-----------------------------------------------------------------------------
void qKSDLThreeDView::addDisplayableManager(const QString& displayableManager)
{
  Q_D(qKSDLThreeDView);
  vtkSmartPointer<vtkKSDLAbstractDisplayableManager> manager = vtkSmartPointer<vtkKSDLAbstractDisplayableManager>::Take(
    vtkKSDLDisplayableManagerGroup::InstantiateDisplayableManager(displayableManager.toUtf8().constData()));
  if (!manager)
  {
    qWarning() << Q_FUNC_INFO << "failed: unknown displayable manager" << displayableManager;
    return;
  }
  d->DisplayableManagerGroup->AddDisplayableManager(manager);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDView::getDisplayableManagers(vtkCollection* displayableManagers)
{
  Q_D(qKSDLThreeDView);
  if (!displayableManagers)
  {
    return;
  }
  // Appends to what the collection already holds; it is not emptied first.
  for (int i = 0; i < d->DisplayableManagerGroup->GetDisplayableManagerCount(); ++i)
  {
    displayableManagers->AddItem(d->DisplayableManagerGroup->GetNthDisplayableManager(i));
  }
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractDisplayableManager* qKSDLThreeDView::displayableManagerByClassName(const char* className)
{
  Q_D(qKSDLThreeDView);
  return className ? d->DisplayableManagerGroup->GetDisplayableManagerByClassName(className) : nullptr;
}

//-----------------------------------------------------------------------------
vtkKSDLCameraNode* qKSDLThreeDView::cameraNode()
{
  Q_D(qKSDLThreeDView);
  return cameraNodeOf(d->DisplayableManagerGroup);
}

//-----------------------------------------------------------------------------
bool qKSDLThreeDView::shadowsVisibility() const
{
  Q_D(const qKSDLThreeDView);
  vtkRenderer* renderer = this->renderer();
  // The renderer's pass is the state, no flag is kept; a pass installed by other code counts as
  // shadows off.
  return renderer && renderer->GetPass() == d->ShadowsRenderPass.GetPointer();
}

//-----------------------------------------------------------------------------
void qKSDLThreeDView::setShadowsVisibility(bool visibility)
{
  Q_D(qKSDLThreeDView);
  vtkRenderer* renderer = this->renderer();
  if (!renderer)
  {
    return;
  }
  // A null pass gives the renderer back its default rendering. Turning shadows off this way also
  // removes a pass that other code has set.
  vtkRenderPass* pass = visibility ? d->ShadowsRenderPass.GetPointer() : nullptr;
  // updateWidgetFromKSDL calls this at every change of the view node, so an unchanged pass asks
  // for no render.
  if (renderer->GetPass() != pass)
  {
    renderer->SetPass(pass);
    this->scheduleRender();
  }
}

//-----------------------------------------------------------------------------
double qKSDLThreeDView::ambientShadowsSizeScale() const
{
  Q_D(const qKSDLThreeDView);
  // Undoes setAmbientShadowsSizeScale, since the scale itself is not kept: a scale of 0 was stored
  // as bias 0.1, and 0.1 / 0.001 / 100 is 1, whose logarithm is 0. A change of the factors there
  // has to be made here too.
  return std::log10(d->ShadowsRenderPass->GetBias() / 0.001 / 100.0);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDView::setAmbientShadowsSizeScale(double scale)
{
  Q_D(qKSDLThreeDView);
  // Size of the emphasized features in scene units (mm).
  const double size = std::pow(10.0, scale) * 100.0;
  // The scale is a power of ten. Scale 0 gives size 100, bias 0.1 and radius 10; scale 1 gives
  // size 1000, bias 1 and radius 100.
  d->ShadowsRenderPass->SetBias(0.001 * size);
  d->ShadowsRenderPass->SetRadius(0.1 * size);
  d->ShadowsRenderPass->SetBlur(true);
  d->ShadowsRenderPass->SetKernelSize(AmbientShadowsKernelSize);
}

//-----------------------------------------------------------------------------
double qKSDLThreeDView::ambientShadowsVolumeOpacityThreshold() const
{
  Q_D(const qKSDLThreeDView);
  return d->AmbientShadowsVolumeOpacityThreshold;
}

//-----------------------------------------------------------------------------
void qKSDLThreeDView::setAmbientShadowsVolumeOpacityThreshold(double opacityThreshold)
{
  Q_D(qKSDLThreeDView);
  d->AmbientShadowsVolumeOpacityThreshold = opacityThreshold;
}

//-----------------------------------------------------------------------------
double qKSDLThreeDView::ambientShadowsIntensityScale() const
{
  Q_D(const qKSDLThreeDView);
  return d->AmbientShadowsIntensityScale;
}

//-----------------------------------------------------------------------------
void qKSDLThreeDView::setAmbientShadowsIntensityScale(double intensityScale)
{
  Q_D(qKSDLThreeDView);
  d->AmbientShadowsIntensityScale = intensityScale;
}

//-----------------------------------------------------------------------------
double qKSDLThreeDView::ambientShadowsIntensityShift() const
{
  Q_D(const qKSDLThreeDView);
  return d->AmbientShadowsIntensityShift;
}

//-----------------------------------------------------------------------------
void qKSDLThreeDView::setAmbientShadowsIntensityShift(double intensityShift)
{
  Q_D(qKSDLThreeDView);
  d->AmbientShadowsIntensityShift = intensityShift;
}

//-----------------------------------------------------------------------------
void qKSDLThreeDView::rotateToViewAxis(unsigned int axisId)
{
  vtkKSDLCameraNode* camera = this->cameraNode();
  if (!camera)
  {
    qCritical() << "qKSDLThreeDView::rotateToViewAxis: can not retrieve camera node.";
    return;
  }
  // -X, +X, -Y, +Y, -Z, +Z are the axes the view node labels L, R, P, A, I, S:
  // the camera looks from the side the label names, as the axes widget does.
  static const int directions[] = { vtkKSDLCameraNode::Left, vtkKSDLCameraNode::Right, vtkKSDLCameraNode::Posterior,
    vtkKSDLCameraNode::Anterior, vtkKSDLCameraNode::Inferior, vtkKSDLCameraNode::Superior };
  // The id is unsigned, so one test is enough: a negative number passed in arrives as a very large
  // one and is refused too.
  if (axisId >= sizeof(directions) / sizeof(directions[0]))
  {
    qWarning() << "qKSDLThreeDView::rotateToViewAxis: " << axisId << " is not a valid axis id (0 to 5 : "
               << "-X, +X, -Y, +Y, -Z, +Z).";
    return;
  }
  // Id 3, for example, is +Y and picks Anterior.
  camera->RotateTo(directions[axisId]);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDView::rotateToViewAxis(const std::string& axisLabel)
{
  Q_D(qKSDLThreeDView);
  vtkKSDLViewNode* node = d->KSDLViewNode;
  if (!node)
  {
    qCritical() << "qKSDLThreeDView::rotateToViewAxis: no valid view node.";
    return;
  }
  // The position of the label is the axis id, so the labels of the node and the directions table
  // must keep the same order. With the label A at position 3, the text A turns into id 3 and looks
  // from Anterior. The match is exact, case included, and the first one wins.
  for (int i = 0; i < vtkKSDLViewNode::AxisLabelsCount; ++i)
  {
    const char* label = node->GetAxisLabel(i);
    // Comparing a std::string with a null pointer is undefined, hence the test first.
    if (label && axisLabel == label)
    {
      this->rotateToViewAxis(static_cast<unsigned int>(i));
      return;
    }
  }
  qWarning() << "qKSDLThreeDView::rotateToViewAxis: " << axisLabel.c_str() << "is not a valid axis label.";
}

//-----------------------------------------------------------------------------
void qKSDLThreeDView::resetCamera(bool resetRotation, bool resetTranslation, bool resetDistance)
{
  vtkKSDLCameraNode* camera = this->cameraNode();
  if (!camera)
  {
    qCritical() << "qKSDLThreeDView::resetCamera: can not retrieve camera node.";
    return;
  }
  camera->Reset(resetRotation, resetTranslation, resetDistance, this->renderer());
}

//-----------------------------------------------------------------------------
void qKSDLThreeDView::resetFocalPoint()
{
  Q_D(qKSDLThreeDView);
  vtkKSDLViewNode* node = d->KSDLViewNode;
  // Box, axis labels and crosshair are not what the view is centred on.
  int boxVisible = 1;
  int axisLabelsVisible = 1;
  if (node)
  {
    boxVisible = node->GetBoxVisible();
    axisLabelsVisible = node->GetAxisLabelsVisible();
    // Both changes go out as one ModifiedEvent, sent by EndModify, which gets the earlier state
    // back so that an enclosing StartModify stays in force. It must end before the base call, so
    // that the box is hidden when the focal point is worked out.
    const int wasModifying = node->StartModify();
    node->SetBoxVisible(0);
    node->SetAxisLabelsVisible(0);
    node->EndModify(wasModifying);
  }
  vtkKSDLCrosshairNode* crosshair = vtkKSDLCrosshairDisplayableManager::FindCrosshairNode(d->KSDLScene);
  int crosshairMode = vtkKSDLCrosshairNode::NoCrosshair;
  if (crosshair)
  {
    crosshairMode = crosshair->GetCrosshairMode();
    crosshair->SetCrosshairMode(vtkKSDLCrosshairNode::NoCrosshair);
  }

  // Works on what is visible now, so hiding has to be complete before it and restoring has to wait
  // until after.
  this->Superclass::resetFocalPoint();

  if (node)
  {
    const int wasModifying = node->StartModify();
    node->SetBoxVisible(boxVisible);
    node->SetAxisLabelsVisible(axisLabelsVisible);
    node->EndModify(wasModifying);
    // Sent once the node has its own values back, so listeners do not find the box and labels
    // hidden.
    node->InvokeCustomModifiedEvent(vtkKSDLViewNode::ResetFocalPointRequestedEvent);
  }
  if (crosshair)
  {
    crosshair->SetCrosshairMode(crosshairMode);
  }
  if (vtkRenderer* renderer = this->renderer())
  {
    // The box, labels and crosshair have their settings back and may reach beyond what the focal
    // point was set for; without new clipping planes they could be cut off.
    renderer->ResetCameraClippingRange();
  }
  this->scheduleRender();
}

//-----------------------------------------------------------------------------
void qKSDLThreeDView::lookFromViewAxis(const ctkAxesWidget::Axis& axis)
{
  qWarning() << "This function is deprecated. Use lookFromAxis(const ctkAxesWidget::Axis& axis) instead.";
  // The present height is passed on, so the direction changes and the zoom stays.
  this->lookFromAxis(axis, this->cameraViewHeight());
}

//-----------------------------------------------------------------------------
double qKSDLThreeDView::cameraViewHeight() const
{
  vtkRenderer* renderer = this->renderer();
  vtkCamera* camera = renderer ? renderer->GetActiveCamera() : nullptr;
  if (!camera)
  {
    return 10.0;
  }
  // VTK's parallel scale is half the height of the view, so a scale of 100 gives 200.
  if (camera->GetParallelProjection())
  {
    return std::max(1e-6, 2.0 * camera->GetParallelScale());
  }
  // In perspective the height is taken at the focal point: distance 500 and a view angle of 30
  // degrees give 2 * 500 * tan(15 degrees), about 268. The lower limit keeps the result above zero
  // for a degenerate camera.
  return std::max(1e-6,
    2.0 * camera->GetDistance() * std::tan(vtkMath::RadiansFromDegrees(camera->GetViewAngle()) / 2.0));
}

//-----------------------------------------------------------------------------
void qKSDLThreeDView::setViewCursor(const QCursor& cursor)
{
  qKSDLViewSupport::setViewCursor(this, cursor);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDView::unsetViewCursor()
{
  qKSDLViewSupport::unsetViewCursor(this);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDView::setDefaultViewCursor(const QCursor& cursor)
{
  qKSDLViewSupport::setDefaultViewCursor(this, cursor);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDView::dragEnterEvent(QDragEnterEvent* event)
{
  // The base class sees only drags that the helper has not accepted.
  if (!qKSDLViewSupport::acceptSubjectHierarchyDrag(event))
  {
    this->Superclass::dragEnterEvent(event);
  }
}

//-----------------------------------------------------------------------------
void qKSDLThreeDView::dropEvent(QDropEvent* event)
{
  Q_D(qKSDLThreeDView);
  qKSDLViewSupport::showDroppedItems(event, d->KSDLScene, d->KSDLViewNode,
    "virtual void qKSDLThreeDView::dropEvent(QDropEvent *)");
}
