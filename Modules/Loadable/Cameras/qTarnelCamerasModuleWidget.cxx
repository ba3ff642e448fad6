/*
 * Keeps a view selector and a camera selector in step. A change of view asks the logic for that
 * view's camera and shows it in the camera selector; a camera chosen there is tied to the current
 * view by taking over its layout name. Cameras are observed from the time they join the camera
 * selector until they are about to leave it, and their event runs the same synchronisation again.
 * setup() has to come before any use of the selectors, since it creates them and their
 * connections.
 */
#include "qTarnelCamerasModuleWidget.h"

#include "ui_qTarnelCamerasModuleWidget.h"

#include <vtkTarnelCamerasModuleLogic.h>

#include <vtkKSDLCameraNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLViewNode.h>

//-----------------------------------------------------------------------------
class qTarnelCamerasModuleWidgetPrivate : public Ui_qTarnelCamerasModuleWidget
{
};

//-----------------------------------------------------------------------------
qTarnelCamerasModuleWidget::qTarnelCamerasModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelCamerasModuleWidgetPrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelCamerasModuleWidget::~qTarnelCamerasModuleWidget() = default;

//-----------------------------------------------------------------------------
void qTarnelCamerasModuleWidget::setup()
{
  Q_D(qTarnelCamerasModuleWidget);
  this->Superclass::setup();
  // The form's camera selector lists nodes hidden from editors: every
  // camera node is one, so the selector would otherwise stay empty.
  d->setupUi(this);
  // The selectors exist only once setupUi() has made them, so the connections have to follow it.
  connect(d->ViewNodeSelector, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(onCurrentViewNodeChanged(vtkKSDLNode*)));
  connect(d->CameraNodeSelector, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(setCameraToCurrentView(vtkKSDLNode*)));
  connect(d->CameraNodeSelector, SIGNAL(nodeAdded(vtkKSDLNode*)), this, SLOT(onCameraNodeAdded(vtkKSDLNode*)));
  connect(d->CameraNodeSelector, SIGNAL(nodeAboutToBeRemoved(vtkKSDLNode*)), this,
    SLOT(onCameraNodeRemoved(vtkKSDLNode*)));
}

//-----------------------------------------------------------------------------
void qTarnelCamerasModuleWidget::setKSDLScene(vtkKSDLScene* scene)
{
  // The base class takes the scene first; the synchronisation then runs directly, without waiting
  // for a selector signal.
  this->Superclass::setKSDLScene(scene);
  this->synchronizeCameraWithView();
}

//-----------------------------------------------------------------------------
void qTarnelCamerasModuleWidget::onCurrentViewNodeChanged(vtkKSDLNode* node)
{
  vtkKSDLViewNode* viewNode = vtkKSDLViewNode::SafeDownCast(node);
  // A cleared selection arrives as null and leaves the camera selector as it was.
  if (viewNode)
  {
    this->synchronizeCameraWithView(viewNode);
  }
}

//-----------------------------------------------------------------------------
void qTarnelCamerasModuleWidget::synchronizeCameraWithView()
{
  Q_D(qTarnelCamerasModuleWidget);
  if (!d->ViewNodeSelector)
  {
    return;
  }
  this->synchronizeCameraWithView(vtkKSDLViewNode::SafeDownCast(d->ViewNodeSelector->currentNode()));
}

//-----------------------------------------------------------------------------
void qTarnelCamerasModuleWidget::synchronizeCameraWithView(vtkKSDLViewNode* viewNode)
{
  Q_D(qTarnelCamerasModuleWidget);
  vtkTarnelCamerasModuleLogic* logic = vtkTarnelCamerasModuleLogic::SafeDownCast(this->logic());
  if (!viewNode || !logic || !d->CameraNodeSelector)
  {
    return;
  }
  // A null result clears the selector; setCameraToCurrentView() then returns early, so no camera
  // is changed by it.
  d->CameraNodeSelector->setCurrentNode(logic->GetViewActiveCameraNode(viewNode));
}

//-----------------------------------------------------------------------------
void qTarnelCamerasModuleWidget::setCameraToCurrentView(vtkKSDLNode* node)
{
  Q_D(qTarnelCamerasModuleWidget);
  vtkKSDLCameraNode* camera = vtkKSDLCameraNode::SafeDownCast(node);
  vtkKSDLViewNode* viewNode = vtkKSDLViewNode::SafeDownCast(d->ViewNodeSelector->currentNode());
  if (!camera || !viewNode)
  {
    return;
  }
  // The layout name is the whole tie: for a view with layout name "1" the camera gets "1", and no
  // pointer between the two is stored.
  camera->SetLayoutName(viewNode->GetLayoutName());
}

//-----------------------------------------------------------------------------
void qTarnelCamerasModuleWidget::onCameraNodeAdded(vtkKSDLNode* node)
{
  vtkKSDLCameraNode* camera = vtkKSDLCameraNode::SafeDownCast(node);
  if (!camera)
  {
    return;
  }
  // The slot is the overload without arguments, so the event re-reads the current view whichever
  // camera sent it.
  this->qvtkConnect(camera, vtkKSDLCameraNode::CameraInteractionEvent, this, SLOT(synchronizeCameraWithView()));
}

//-----------------------------------------------------------------------------
void qTarnelCamerasModuleWidget::onCameraNodeRemoved(vtkKSDLNode* node)
{
  vtkKSDLCameraNode* camera = vtkKSDLCameraNode::SafeDownCast(node);
  if (!camera)
  {
    return;
  }
  // Event, receiver and slot have to match those given in onCameraNodeAdded(), or the observation
  // would stay.
  this->qvtkDisconnect(camera, vtkKSDLCameraNode::CameraInteractionEvent, this, SLOT(synchronizeCameraWithView()));
}

//-----------------------------------------------------------------------------
bool qTarnelCamerasModuleWidget::setEditedNode(vtkKSDLNode* node, QString role, QString context)
{
  Q_D(qTarnelCamerasModuleWidget);
  Q_UNUSED(role);
  Q_UNUSED(context);
  if (!node)
  {
    return false;
  }
  if (vtkKSDLViewNode::SafeDownCast(node))
  {
    // Selecting the view is enough: its change signal brings the view's camera into the other
    // selector.
    d->ViewNodeSelector->setCurrentNode(node);
    return true;
  }
  vtkKSDLCameraNode* camera = vtkKSDLCameraNode::SafeDownCast(node);
  if (camera)
  {
    vtkKSDLScene* scene = this->ksdlScene();
    // A camera is edited by way of its view. Its layout name serves as the singleton tag of the
    // view node, so a camera with "1" leads to the view node tagged "1". An empty name skips the
    // look-up, and without a view the node is refused.
    vtkKSDLViewNode* viewNode =
      scene && *camera->GetLayoutName()
        ? vtkKSDLViewNode::SafeDownCast(scene->GetSingletonNode(camera->GetLayoutName(), "vtkKSDLViewNode"))
        : nullptr;
    if (!viewNode)
    {
      return false;
    }
    d->ViewNodeSelector->setCurrentNode(viewNode);
    return true;
  }
  return false;
}
