/*
 * Connects a CTK slice view to a scene and a slice node, so that displayable managers draw the
 * node's slice in the view's renderer. Construction sets up the CTK part, then the interactor,
 * then the group of managers; the scene and the node are set later and may change. Rendering is
 * off without a scene and during the scene's batch processing, while the widget is enabled only
 * with a slice node. Managers ask for a redraw through the group's UpdateEvent, which leads to
 * scheduleRender(). Coordinate conversions are passed to the crosshair manager of the same group.
 */
#include "qKSDLSliceView_p.h"
#include "qKSDLViewSupport_p.h"

#include <ctkVTKOpenGLNativeWidget.h>
#include <vtkLightBoxRendererManager.h>

#include <vtkKSDLAbstractDisplayableManager.h>
#include <vtkKSDLCrosshairDisplayableManager.h>
#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLSliceViewDisplayableManagerFactory.h>
#include <vtkKSDLSliceViewInteractorStyle.h>

#include <vtkCollection.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkInteractorStyleUser.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <QDebug>

namespace
{
// The managers every slice view shows. Only classes the manager registry
// knows are entered into the factory (a module may add others later).
const char* const SliceViewManagers[] = {
  "vtkKSDLVolumeSliceDisplayableManager",
  "vtkKSDLVolumeGlyphSliceDisplayableManager",
  "vtkKSDLModelSliceDisplayableManager",
  "vtkKSDLCrosshairDisplayableManager",
  "vtkKSDLOrientationMarkerDisplayableManager",
  "vtkKSDLRulerDisplayableManager",
  "vtkKSDLScalarBarDisplayableManager",
};
} // namespace

//-----------------------------------------------------------------------------
qKSDLSliceViewPrivate::qKSDLSliceViewPrivate(qKSDLSliceView& object)
  : ctkVTKSliceViewPrivate(object)
{
  // Made here and not in init(), because init() and setInteractor() use it without a null check.
  this->InteractorObserver = vtkSmartPointer<vtkKSDLSliceViewInteractorStyle>::New();
}

//-----------------------------------------------------------------------------
qKSDLSliceViewPrivate::~qKSDLSliceViewPrivate()
{
  // The group exists only once init() has run. Taking its node away detaches the managers from the
  // node before the view's private data goes.
  if (this->DisplayableManagerGroup)
  {
    this->DisplayableManagerGroup->SetKSDLDisplayableNode(nullptr);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceViewPrivate::init()
{
  Q_Q(qKSDLSliceView);
  this->ctkVTKSliceViewPrivate::init();
  // No scene is set during construction, so this turns rendering off until setKSDLScene() gets
  // one.
  q->setRenderEnabled(this->KSDLScene != nullptr);

  // The user style does nothing itself: the slice-view style, attached to
  // the same interactor by setInteractor, handles mouse and keys.
  vtkNew<vtkInteractorStyleUser> userStyle;
  qKSDLViewSupport::ignoreDefaultKeys(userStyle);
  // An interactor set later reaches the observer through setInteractor() instead.
  if (q->interactor())
  {
    q->interactor()->SetInteractorStyle(userStyle);
    this->InteractorObserver->SetInteractor(q->interactor());
  }
  this->initDisplayableManagers();
}

//-----------------------------------------------------------------------------
void qKSDLSliceViewPrivate::initDisplayableManagers()
{
  Q_Q(qKSDLSliceView);
  vtkKSDLSliceViewDisplayableManagerFactory* factory = vtkKSDLSliceViewDisplayableManagerFactory::GetInstance();
  for (const char* className : SliceViewManagers)
  {
    // The factory is a single shared instance, so the first view enters these classes and later
    // views find them registered already. Testing for that first also avoids asking about a class
    // again for each view. A name the registry does not know is skipped without a message.
    if (!factory->IsDisplayableManagerRegistered(className) &&
        vtkKSDLDisplayableManagerGroup::IsADisplayableManager(className))
    {
      factory->RegisterDisplayableManager(className);
    }
  }
  // The managers draw into the first renderer of the light box.
  vtkRenderer* renderer = q->lightBoxRendererManager()->GetRenderer(0);
  // Take() adopts the reference that the factory's call returns. A plain assignment would add a
  // second one, and the group would never be freed.
  this->DisplayableManagerGroup =
    vtkSmartPointer<vtkKSDLDisplayableManagerGroup>::Take(factory->InstantiateDisplayableManagers(renderer));
  // The interactor style needs the group to pass events on to the managers, so this follows the
  // group's creation.
  this->InteractorObserver->SetDisplayableManagers(this->DisplayableManagerGroup);
  this->qvtkConnect(this->DisplayableManagerGroup, vtkCommand::UpdateEvent, q, SLOT(scheduleRender()));
}

//-----------------------------------------------------------------------------
void qKSDLSliceViewPrivate::setKSDLScene(vtkKSDLScene* scene)
{
  Q_Q(qKSDLSliceView);
  if (scene == this->KSDLScene)
  {
    return;
  }
  // Both reconnects need the old scene to disconnect from, so they come before the member is
  // overwritten. Otherwise batches of the former scene would still switch this view's rendering.
  this->qvtkReconnect(this->KSDLScene, scene, vtkKSDLScene::StartBatchProcessEvent, this,
    SLOT(onSceneStartProcessing()));
  this->qvtkReconnect(this->KSDLScene, scene, vtkKSDLScene::EndBatchProcessEvent, this, SLOT(onSceneEndProcessing()));
  this->KSDLScene = scene;
  // A scene that is already in a batch missed its start event here, so its state is asked for
  // directly. Rendering then stays off until the end event arrives.
  q->setRenderEnabled(scene != nullptr && !scene->IsBatchProcessing());
}

//-----------------------------------------------------------------------------
void qKSDLSliceViewPrivate::onSceneStartProcessing()
{
  Q_Q(qKSDLSliceView);
  q->setRenderEnabled(false);
}

//-----------------------------------------------------------------------------
void qKSDLSliceViewPrivate::onSceneEndProcessing()
{
  Q_Q(qKSDLSliceView);
  q->setRenderEnabled(true);
}

//-----------------------------------------------------------------------------
vtkKSDLCrosshairDisplayableManager* qKSDLSliceViewPrivate::crosshairManager() const
{
  // Null both before the group is made and when the group holds no crosshair manager; the three
  // conversions below test for it and answer with zeros.
  if (!this->DisplayableManagerGroup)
  {
    return nullptr;
  }
  return vtkKSDLCrosshairDisplayableManager::SafeDownCast(
    this->DisplayableManagerGroup->GetDisplayableManagerByClassName("vtkKSDLCrosshairDisplayableManager"));
}

//-----------------------------------------------------------------------------
qKSDLSliceView::qKSDLSliceView(QWidget* parent)
  : Superclass(new qKSDLSliceViewPrivate(*this), parent)
{
  Q_D(qKSDLSliceView);
  // Run from here and not from the private constructor, because it works through the public
  // object, whose CTK base must be built first.
  d->init();
  this->setAcceptDrops(true);
  // Disabled while there is no slice node.
  this->setEnabled(false);
}

//-----------------------------------------------------------------------------
qKSDLSliceView::~qKSDLSliceView() = default;

//-----------------------------------------------------------------------------
void qKSDLSliceView::setKSDLScene(vtkKSDLScene* newScene)
{
  Q_D(qKSDLSliceView);
  d->setKSDLScene(newScene);
  // A node from another scene must not stay bound. With a node of scene A, setting scene B or null
  // drops it and disables the view, while setting A keeps it, so a node may be given before its
  // own scene.
  if (d->KSDLSliceNode && d->KSDLSliceNode->GetScene() != newScene)
  {
    d->KSDLSliceNode = nullptr;
    d->DisplayableManagerGroup->SetKSDLDisplayableNode(nullptr);
    this->setEnabled(false);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceView::setKSDLSliceNode(vtkKSDLSliceNode* newSliceNode)
{
  Q_D(qKSDLSliceView);
  if (d->KSDLSliceNode == newSliceNode)
  {
    return;
  }
  d->KSDLSliceNode = newSliceNode;
  // The managers follow the group's node, so this one call rebinds all of them. A null node
  // unbinds them, and the view is then disabled.
  d->DisplayableManagerGroup->SetKSDLDisplayableNode(newSliceNode);
  this->setEnabled(newSliceNode != nullptr);
}

//-----------------------------------------------------------------------------
vtkKSDLSliceNode* qKSDLSliceView::ksdlSliceNode() const
{
  Q_D(const qKSDLSliceView);
  return d->KSDLSliceNode;
}

//-----------------------------------------------------------------------------
void qKSDLSliceView::setInteractor(vtkRenderWindowInteractor* interactor)
{
  Q_D(qKSDLSliceView);
  this->Superclass::setInteractor(interactor);
  // The observer has to listen to the same interactor as the base view; left on the former one, it
  // would miss the mouse and key events of this view.
  d->InteractorObserver->SetInteractor(interactor);
}

//-----------------------------------------------------------------------------
vtkKSDLSliceViewInteractorStyle* qKSDLSliceView::interactorObserver() const
{
  Q_D(const qKSDLSliceView);
  return d->InteractorObserver;
}

//-----------------------------------------------------------------------------
vtkKSDLSliceViewInteractorStyle* qKSDLSliceView::sliceViewInteractorStyle() const
{
  qWarning() << "qKSDLSliceView::sliceViewInteractorStyle is deprecated. Use interactorObserver instead.";
  return this->interactorObserver();
}

//-----------------------------------------------------------------------------
vtkKSDLDisplayableManagerGroup* qKSDLSliceView::displayableManagerGroup() const
{
  Q_D(const qKSDLSliceView);
  return d->DisplayableManagerGroup;
}

//-----------------------------------------------------------------------------
vtkKSDLScene* qKSDLSliceView::ksdlScene() const
{
  Q_D(const qKSDLSliceView);
  return d->KSDLScene;
}

//-----------------------------------------------------------------------------
void qKSDLSliceView::addDisplayableManager(const QString& displayableManager)
{
  Q_D(qKSDLSliceView);
  // The instance is made directly from the class name and joins this view's group only; the shared
  // factory is not told, so other views do not get it. Take() adopts the new reference. The name
  // is not compared with the managers already present, so a second call with it makes a second
  // instance.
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
void qKSDLSliceView::getDisplayableManagers(vtkCollection* displayableManagers)
{
  Q_D(qKSDLSliceView);
  if (!displayableManagers || !d->DisplayableManagerGroup)
  {
    return;
  }
  // The collection is not emptied first: managers are added after whatever the caller had in it,
  // in group order. A null collection is left alone.
  const int count = d->DisplayableManagerGroup->GetDisplayableManagerCount();
  for (int i = 0; i < count; ++i)
  {
    displayableManagers->AddItem(d->DisplayableManagerGroup->GetNthDisplayableManager(i));
  }
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractDisplayableManager* qKSDLSliceView::displayableManagerByClassName(const char* className)
{
  Q_D(qKSDLSliceView);
  if (!className || !d->DisplayableManagerGroup)
  {
    return nullptr;
  }
  return d->DisplayableManagerGroup->GetDisplayableManagerByClassName(className);
}

//-----------------------------------------------------------------------------
QList<double> qKSDLSliceView::convertDeviceToXYZ(const QList<int>& xy) const
{
  Q_D(const qKSDLSliceView);
  vtkKSDLCrosshairDisplayableManager* manager = d->crosshairManager();
  // Zeros stand for failure as well as for a real position at the origin, so a caller cannot tell
  // them apart from the result. Elements beyond the second are ignored.
  if (!manager || xy.size() < 2)
  {
    return { 0.0, 0.0, 0.0 };
  }
  double xyz[3] = { 0.0, 0.0, 0.0 };
  manager->ConvertDeviceToXYZ(xy[0], xy[1], xyz);
  return { xyz[0], xyz[1], xyz[2] };
}

//-----------------------------------------------------------------------------
QList<double> qKSDLSliceView::convertRASToXYZ(const QList<double>& ras) const
{
  Q_D(const qKSDLSliceView);
  vtkKSDLCrosshairDisplayableManager* manager = d->crosshairManager();
  if (!manager || ras.size() < 3)
  {
    return { 0.0, 0.0, 0.0 };
  }
  // The list is copied into a plain array because the manager works on three doubles; checking the
  // size first keeps the indexing within the list.
  const double in[3] = { ras[0], ras[1], ras[2] };
  double xyz[3] = { 0.0, 0.0, 0.0 };
  manager->ConvertRASToXYZ(in, xyz);
  return { xyz[0], xyz[1], xyz[2] };
}

//-----------------------------------------------------------------------------
QList<double> qKSDLSliceView::convertXYZToRAS(const QList<double>& xyz) const
{
  Q_D(const qKSDLSliceView);
  vtkKSDLCrosshairDisplayableManager* manager = d->crosshairManager();
  if (!manager || xyz.size() < 3)
  {
    return { 0.0, 0.0, 0.0 };
  }
  // The opposite direction of convertRASToXYZ(), through the same manager and so for the same
  // slice node. Fewer than three values give zeros, as there.
  const double in[3] = { xyz[0], xyz[1], xyz[2] };
  double ras[3] = { 0.0, 0.0, 0.0 };
  manager->ConvertXYZToRAS(in, ras);
  return { ras[0], ras[1], ras[2] };
}

//-----------------------------------------------------------------------------
void qKSDLSliceView::setViewCursor(const QCursor& cursor)
{
  qKSDLViewSupport::setViewCursor(this, cursor);
}

//-----------------------------------------------------------------------------
void qKSDLSliceView::unsetViewCursor()
{
  qKSDLViewSupport::unsetViewCursor(this);
}

//-----------------------------------------------------------------------------
void qKSDLSliceView::setDefaultViewCursor(const QCursor& cursor)
{
  qKSDLViewSupport::setDefaultViewCursor(this, cursor);
}

//-----------------------------------------------------------------------------
void qKSDLSliceView::dragEnterEvent(QDragEnterEvent* event)
{
  // The base class sees the event only when the helper did not take it, so other kinds of payload
  // keep CTK's handling.
  if (!qKSDLViewSupport::acceptSubjectHierarchyDrag(event))
  {
    this->Superclass::dragEnterEvent(event);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceView::dropEvent(QDropEvent* event)
{
  Q_D(qKSDLSliceView);
  // The drop is handled entirely by the helper, with no call to the base class. Scene and slice
  // node are passed as they stand and can be null here.
  qKSDLViewSupport::showDroppedItems(event, d->KSDLScene, d->KSDLSliceNode,
    "virtual void qKSDLSliceView::dropEvent(QDropEvent *)");
}
