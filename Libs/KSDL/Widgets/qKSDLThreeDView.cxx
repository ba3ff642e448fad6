#include "qKSDLThreeDView_p.h"

#include <vtkKSDLAbstractDisplayableManager.h>
#include <vtkKSDLCameraDisplayableManager.h>
#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLThreeDViewDisplayableManagerFactory.h>
#include <vtkKSDLThreeDViewInteractorStyle.h>
#include <vtkKSDLViewNode.h>

#include <vtkCollection.h>
#include <vtkCommand.h>
#include <vtkInteractorStyleUser.h>
#include <vtkMath.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <QDebug>

#include <algorithm>

namespace
{
// The managers every 3D view shows (registered when the registry knows them).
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
}

//-----------------------------------------------------------------------------
qKSDLThreeDViewPrivate::qKSDLThreeDViewPrivate(qKSDLThreeDView& object)
  : q_ptr(&object)
{
  this->InteractorObserver = vtkSmartPointer<vtkKSDLThreeDViewInteractorStyle>::New();
}

//-----------------------------------------------------------------------------
qKSDLThreeDViewPrivate::~qKSDLThreeDViewPrivate()
{
  if (this->DisplayableManagerGroup)
  {
    this->DisplayableManagerGroup->SetKSDLDisplayableNode(nullptr);
  }
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewPrivate::init()
{
  Q_Q(qKSDLThreeDView);
  q->setRenderEnabled(this->KSDLScene != nullptr);
  vtkNew<vtkInteractorStyleUser> userStyle;
  if (q->interactor())
  {
    q->interactor()->SetInteractorStyle(userStyle);
    this->InteractorObserver->SetInteractor(q->interactor());
  }

  vtkKSDLThreeDViewDisplayableManagerFactory* factory = vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance();
  for (const char* className : ThreeDViewManagers)
  {
    if (!factory->IsDisplayableManagerRegistered(className)
      && vtkKSDLDisplayableManagerGroup::IsADisplayableManager(className))
    {
      factory->RegisterDisplayableManager(className);
    }
  }
  this->DisplayableManagerGroup =
    vtkSmartPointer<vtkKSDLDisplayableManagerGroup>::Take(factory->InstantiateDisplayableManagers(q->renderer()));
  this->InteractorObserver->SetDisplayableManagers(this->DisplayableManagerGroup);
  this->qvtkConnect(this->DisplayableManagerGroup, vtkCommand::UpdateEvent, q, SLOT(scheduleRender()));
  // The camera manager finds the view's camera node once a view node is set.
  if (vtkKSDLAbstractDisplayableManager* camera =
        this->DisplayableManagerGroup->GetDisplayableManagerByClassName("vtkKSDLCameraDisplayableManager"))
  {
    this->qvtkConnect(camera, vtkCommand::ModifiedEvent, this, SLOT(updateCameraNode()));
  }
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewPrivate::updateCameraNode()
{
  auto* camera = vtkKSDLCameraDisplayableManager::SafeDownCast(
    this->DisplayableManagerGroup->GetDisplayableManagerByClassName("vtkKSDLCameraDisplayableManager"));
  this->InteractorObserver->SetCameraNode(camera ? camera->GetCameraNode() : nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewPrivate::setKSDLScene(vtkKSDLScene* scene)
{
  Q_Q(qKSDLThreeDView);
  if (scene == this->KSDLScene)
  {
    return;
  }
  this->qvtkReconnect(this->KSDLScene, scene, vtkKSDLScene::StartBatchProcessEvent, this, SLOT(onSceneStartProcessing()));
  this->qvtkReconnect(this->KSDLScene, scene, vtkKSDLScene::EndBatchProcessEvent, this, SLOT(onSceneEndProcessing()));
  this->KSDLScene = scene;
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
  // Animation and render settings of the node; colors and markers are the
  // view manager's.
  q->setAnimationIntervalMs(node->GetAnimationMs());
  q->setPitchRollYawIncrement(node->GetRotateDegrees());
  q->setSpinIncrement(node->GetSpinDegrees());
  q->setRockLength(node->GetRockLength());
  q->setSpinDirection(static_cast<ctkVTKRenderView::RotateDirection>(node->GetSpinDirection()));
  q->setSpinEnabled(node->GetAnimationMode() == vtkKSDLViewNode::Spin);
  q->setRockEnabled(node->GetAnimationMode() == vtkKSDLViewNode::Rock);
  q->setUseDepthPeeling(node->GetUseDepthPeeling() != 0);
  q->setFPSVisible(node->GetFPSVisible() != 0);
  q->scheduleRender();
}

//-----------------------------------------------------------------------------
qKSDLThreeDView::qKSDLThreeDView(QWidget* parent)
  : Superclass(parent)
  , ksdl_d_ptr(new qKSDLThreeDViewPrivate(*this))
{
  Q_D(qKSDLThreeDView);
  d->init();
  this->setAcceptDrops(true);
}

//-----------------------------------------------------------------------------
qKSDLThreeDView::~qKSDLThreeDView() = default;

//-----------------------------------------------------------------------------
void qKSDLThreeDView::setKSDLScene(vtkKSDLScene* newScene)
{
  Q_D(qKSDLThreeDView);
  d->setKSDLScene(newScene);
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
  d->DisplayableManagerGroup->SetKSDLDisplayableNode(newViewNode);
  d->updateCameraNode();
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
  this->Superclass::setInteractor(interactor);
  if (d)
  {
    d->InteractorObserver->SetInteractor(interactor);
  }
}

//-----------------------------------------------------------------------------
vtkKSDLDisplayableManagerGroup* qKSDLThreeDView::displayableManagerGroup() const
{
  Q_D(const qKSDLThreeDView);
  return d->DisplayableManagerGroup;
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
void qKSDLThreeDView::lookFromViewAxis(const ctkAxesWidget::Axis& axis)
{
  double bounds[6];
  this->renderer()->ComputeVisiblePropBounds(bounds);
  double fov = 10.0;
  if (vtkMath::AreBoundsInitialized(bounds))
  {
    fov = std::max({ bounds[1] - bounds[0], bounds[3] - bounds[2], bounds[5] - bounds[4], 1e-3 });
    this->setFocalPoint((bounds[0] + bounds[1]) / 2, (bounds[2] + bounds[3]) / 2, (bounds[4] + bounds[5]) / 2);
  }
  this->lookFromAxis(axis, fov * 1.5);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDView::resetFocalPoint()
{
  this->Superclass::resetFocalPoint();
  this->renderer()->ResetCameraClippingRange();
  this->scheduleRender();
}
