/*
 * Keeps the views on screen in step with the layout node of a scene. The node's description goes
 * as an XML document to the base ctkLayoutFactory, and one factory per kind of view supplies the
 * widgets. Scene and node events arrive in slots of the private object and lead to
 * updateLayoutInternal(); setters such as setLayout() change the node and let its modified event
 * bring the views along. During a batch the layout is left alone, and updateLayoutFromKSDLScene()
 * catches up at its end. Scene, LayoutNode, Enabled and LayoutCleared are the state these paths
 * share.
 */
#include "qKSDLLayoutManager.h"
#include "qKSDLViewControllerBar.h"
#include "qKSDLLayoutManager_p.h"

#include "qKSDLAbstractViewWidget.h"
#include "qKSDLLayoutViewFactory.h"
#include "qKSDLLayoutPlotViewFactory.h"
#include "qKSDLLayoutTableViewFactory.h"
#include "qKSDLPlotWidget.h"
#include "qKSDLSliceControllerWidget.h"
#include "qKSDLLayoutSliceViewFactory.h"
#include "qKSDLSliceWidget.h"
#include "qKSDLTableWidget.h"
#include "qKSDLThreeDView.h"
#include "qKSDLLayoutThreeDViewFactory.h"
#include "qKSDLThreeDWidget.h"

#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLLayoutLogic.h>
#include <vtkKSDLLayoutNode.h>
#include <vtkKSDLPlotViewNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTableViewNode.h>
#include <vtkKSDLViewNode.h>

#include <vtkCommand.h>

#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QDebug>
#include <QDockWidget>
#include <QDomDocument>
#include <QMainWindow>
#include <QVBoxLayout>

namespace
{
// The scene's event numbers as unsigned long, the type VTK uses for event ids; setKSDLScene()
// connects them to the slots.
const unsigned long NodeAddedEvent = vtkKSDLScene::NodeAddedEvent;
const unsigned long NodeRemovedEvent = vtkKSDLScene::NodeRemovedEvent;
const unsigned long StartCloseEvent = vtkKSDLScene::StartCloseEvent;
const unsigned long EndBatchProcessEvent = vtkKSDLScene::EndBatchProcessEvent;
const unsigned long EndCloseEvent = vtkKSDLScene::EndCloseEvent;
const unsigned long EndRestoreEvent = vtkKSDLScene::EndRestoreEvent;
// Stands for the layout when there is no layout node, both in layout() and in the layoutChanged()
// signal.
const int NoLayoutId = 14;
// Taken by setLayout() for a number that the layout node has no description of.
const int FallbackLayoutId = 2;
// A layout node with this arrangement leaves the views as they are: updateLayoutInternal() returns
// on it before anything is changed or signalled.
const int UntouchedLayoutId = 99;
} // namespace

//-----------------------------------------------------------------------------
qKSDLLayoutManagerPrivate::qKSDLLayoutManagerPrivate(qKSDLLayoutManager& object)
  : q_ptr(&object)
  , LayoutLogic(vtkSmartPointer<vtkKSDLLayoutLogic>::New())
{
}

//-----------------------------------------------------------------------------
qKSDLLayoutManagerPrivate::~qKSDLLayoutManagerPrivate() = default;

//-----------------------------------------------------------------------------
void qKSDLLayoutManagerPrivate::init()
{
  Q_Q(qKSDLLayoutManager);
  q->setSpacing(1);
  // Made without a parent: the base takes them and keeps them for the
  // manager's lifetime.
  auto* threeDFactory = new qKSDLLayoutThreeDViewFactory;
  q->registerViewFactory(threeDFactory);
  q->registerViewFactory(new qKSDLLayoutSliceViewFactory);
  auto* tableFactory = new qKSDLLayoutTableViewFactory;
  q->registerViewFactory(tableFactory);
  auto* plotFactory = new qKSDLLayoutPlotViewFactory;
  q->registerViewFactory(plotFactory);
  // The active view of each kind is forwarded as the manager's signals
  // from the start, so that listeners learn of every change.
  QObject::connect(threeDFactory, SIGNAL(activeViewNodeChanged(vtkKSDLAbstractViewNode*)), this,
    SLOT(onActiveThreeDViewNodeChanged(vtkKSDLAbstractViewNode*)), Qt::UniqueConnection);
  QObject::connect(tableFactory, SIGNAL(activeViewNodeChanged(vtkKSDLAbstractViewNode*)), this,
    SLOT(onActiveTableViewNodeChanged(vtkKSDLAbstractViewNode*)), Qt::UniqueConnection);
  QObject::connect(plotFactory, SIGNAL(activeViewNodeChanged(vtkKSDLAbstractViewNode*)), this,
    SLOT(onActivePlotViewNodeChanged(vtkKSDLAbstractViewNode*)), Qt::UniqueConnection);
}

//-----------------------------------------------------------------------------
bool qKSDLLayoutManagerPrivate::isBatchProcessing() const
{
  // No scene counts as no batch, so code that goes on to use the scene has to test for it as well.
  return this->Scene && this->Scene->IsBatchProcessing();
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManagerPrivate::setKSDLLayoutNode(vtkKSDLLayoutNode* node)
{
  // LayoutNode must still be the old node here, so that its observation is dropped when the new
  // one is made. A null node just ends the observation.
  this->qvtkReconnect(this->LayoutNode, node, vtkCommand::ModifiedEvent, this,
    SLOT(onLayoutNodeModifiedEvent(vtkObject*)));
  this->LayoutNode = node;
  // Without a scene, in a batch or while disabled, the node is just remembered. There is no test
  // for the node already held: setting it once more applies its layout again, which
  // updateLayoutFromKSDLScene() relies on.
  if (this->Scene && !this->isBatchProcessing() && this->Enabled)
  {
    this->updateLayoutInternal();
  }
}

//-----------------------------------------------------------------------------
QDomDocument qKSDLLayoutManagerPrivate::layoutDocumentFromNode() const
{
  std::string description;
  if (this->LayoutNode)
  {
    // A null description is turned into an empty text, since a std::string cannot be made from a
    // null pointer.
    description =
      this->LayoutNode->GetCurrentLayoutDescription() ? this->LayoutNode->GetCurrentLayoutDescription() : "";
    const int maximized = this->LayoutNode->GetNumberOfMaximizedViewNodes();
    // Each maximized view changes the description left by the one before it: with two of them, the
    // second call works on the result of the first, so the order in the node matters.
    for (int i = 0; i < maximized; ++i)
    {
      auto* viewNode = vtkKSDLAbstractViewNode::SafeDownCast(this->LayoutNode->GetMaximizedViewNode(i));
      if (viewNode)
      {
        description = this->LayoutLogic->GetMaximizedViewLayoutDescription(viewNode, description);
      }
    }
  }
  QDomDocument document;
  // Without a layout node the text is empty, and so is the document handed to the base.
  document.setContent(QString::fromStdString(description));
  return document;
}

void qKSDLLayoutManagerPrivate::updateLayoutInternal()
{
  Q_Q(qKSDLLayoutManager);
  const int layoutId = this->LayoutNode ? this->LayoutNode->GetViewArrangement() : NoLayoutId;
  // Returns before layoutChanged() too, so listeners do not hear of this arrangement.
  if (layoutId == UntouchedLayoutId)
  {
    return;
  }
  const QDomDocument document = this->layoutDocumentFromNode();
  // Compared as text, because two QDomDocument objects are equal just when they refer to the same
  // document, and this one was parsed a moment ago.
  if (this->LayoutCleared && document.toString() == q->ctkLayoutFactory::layout().toString())
  {
    // The base skips a description it already holds, but its views were
    // taken out when the scene started closing: they are placed again.
    q->refresh();
  }
  else
  {
    // The qualified name selects the base's setLayout(), which takes a document; the manager's own
    // setLayout(int) would change the layout node instead.
    q->ctkLayoutFactory::setLayout(document);
  }
  // Listeners ask the layout logic which views the layout shows: it may not
  // have heard of the change yet.
  this->LayoutLogic->UpdateViewNodes();
  // Whether a view can be maximized depends on the views shown beside it,
  // and the first views of the layout were placed before the others: their
  // bars look again now that all are placed.
  if (QWidget* viewport = q->viewport())
  {
    for (qKSDLViewControllerBar* bar : viewport->findChildren<qKSDLViewControllerBar*>())
    {
      // Called by name through the meta-object, which reaches the slot even if it is not public.
      // The direct connection runs it now, so the bars are up to date when layoutChanged() goes
      // out.
      QMetaObject::invokeMethod(bar, "updateWidgetFromKSDLView", Qt::DirectConnection);
    }
  }
  // Sent last, when views, layout logic and bars agree. It can repeat the number sent before, for
  // example when just the maximized views have changed.
  emit q->layoutChanged(layoutId);
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManagerPrivate::updateSegmentationControls()
{
  Q_Q(qKSDLLayoutManager);
  // Runs when a segmentation node is added outside a batch, when one is removed, and at the end of
  // each batch, which covers the nodes added within it.
  for (const QString& name : q->sliceViewNames())
  {
    qKSDLSliceWidget* widget = q->sliceWidget(name);
    if (widget && widget->sliceController())
    {
      widget->sliceController()->updateSegmentationControlsVisibility();
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManagerPrivate::onNodeAddedEvent(vtkObject* /*scene*/, vtkObject* node)
{
  Q_Q(qKSDLLayoutManager);
  vtkKSDLNode* ksdlNode = vtkKSDLNode::SafeDownCast(node);
  // Nodes added during a batch are passed over: at its end updateLayoutFromKSDLScene() and
  // updateSegmentationControls() look at the scene as a whole.
  if (!this->Scene || this->isBatchProcessing() || !ksdlNode)
  {
    return;
  }
  if (ksdlNode->IsA("vtkKSDLLayoutNode"))
  {
    // The first layout node is kept; a further one is ignored as long as one is held.
    if (!this->LayoutNode)
    {
      this->setKSDLLayoutNode(vtkKSDLLayoutNode::SafeDownCast(ksdlNode));
    }
  }
  else if (auto* viewNode = vtkKSDLAbstractViewNode::SafeDownCast(ksdlNode))
  {
    // A view node that already has a parent layout node is not announced to the factories.
    if (!viewNode->GetParentLayoutNode())
    {
      // The node is offered to all KSDL factories whatever its class: no choice by kind is made
      // here.
      for (qKSDLLayoutViewFactory* factory : q->ksdlViewFactories())
      {
        factory->onViewNodeAdded(viewNode);
      }
    }
  }
  else if (ksdlNode->IsA("vtkKSDLSegmentationNode"))
  {
    this->updateSegmentationControls();
  }
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManagerPrivate::onNodeRemovedEvent(vtkObject* /*scene*/, vtkObject* node)
{
  Q_Q(qKSDLLayoutManager);
  vtkKSDLNode* ksdlNode = vtkKSDLNode::SafeDownCast(node);
  // Removals, unlike additions, are handled during a batch as well, so that LayoutNode and the
  // factories do not hold on to a node that has left the scene.
  if (!ksdlNode)
  {
    return;
  }
  if (ksdlNode->IsA("vtkKSDLLayoutNode"))
  {
    if (ksdlNode != this->LayoutNode)
    {
      qWarning() << "void qKSDLLayoutManagerPrivate::onNodeRemovedEvent(vtkObject *, vtkObject *)"
                 << ": The layout to be removed is not the same as the stored one";
    }
    // Outside a batch, with the manager enabled, this also applies an empty layout, as there is no
    // description left to read.
    this->setKSDLLayoutNode(nullptr);
  }
  else if (auto* viewNode = vtkKSDLAbstractViewNode::SafeDownCast(ksdlNode))
  {
    for (qKSDLLayoutViewFactory* factory : q->ksdlViewFactories())
    {
      factory->onViewNodeRemoved(viewNode);
    }
  }
  else if (ksdlNode->IsA("vtkKSDLSegmentationNode"))
  {
    this->updateSegmentationControls();
  }
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManagerPrivate::onSceneAboutToBeClosedEvent()
{
  Q_Q(qKSDLLayoutManager);
  // The views are taken out before the scene empties. The flag tells updateLayoutInternal() that
  // the same description has to be laid out again afterwards, although the base still holds it. A
  // disabled manager leaves its views in place and so needs no flag.
  if (this->Enabled)
  {
    q->clearLayout();
    this->LayoutCleared = true;
  }
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManagerPrivate::onSceneClosedEvent()
{
  // When the closing is part of a longer batch, the end of that batch brings the same update.
  if (!this->isBatchProcessing())
  {
    this->updateLayoutFromKSDLScene();
  }
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManagerPrivate::onSceneRestoredEvent()
{
  if (this->LayoutNode)
  {
    // Nothing in the node is changed: the call sends its modified event, so that the restored
    // layout is applied through onLayoutNodeModifiedEvent() like any other change.
    this->LayoutNode->Modified();
  }
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManagerPrivate::onLayoutNodeModifiedEvent(vtkObject* /*layoutNode*/)
{
  // A change passed over because of a batch is not lost: the layout is built at the end of the
  // batch from what the node says then.
  if (this->Scene && !this->isBatchProcessing() && this->Enabled)
  {
    this->updateLayoutInternal();
  }
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManagerPrivate::updateLayoutFromKSDLScene()
{
  Q_Q(qKSDLLayoutManager);
  // The factories look at the scene first, since the layout applied by the call below needs them
  // for its view widgets.
  for (qKSDLLayoutViewFactory* factory : q->ksdlViewFactories())
  {
    factory->onSceneModified();
  }
  // Applies the layout even when the node is the one already held, because setKSDLLayoutNode()
  // does not compare them.
  this->setKSDLLayoutNode(this->LayoutLogic->GetLayoutNode());
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManagerPrivate::onActiveThreeDViewNodeChanged(vtkKSDLAbstractViewNode* node)
{
  Q_Q(qKSDLLayoutManager);
  // The renderer is asked of the factory, while the node comes with the signal. A null node stays
  // null through SafeDownCast(), so listeners are also told when no view is active.
  emit q->activeThreeDRendererChanged(q->activeThreeDRenderer());
  emit q->activeKSDLThreeDViewNodeChanged(vtkKSDLViewNode::SafeDownCast(node));
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManagerPrivate::onActiveTableViewNodeChanged(vtkKSDLAbstractViewNode* node)
{
  Q_Q(qKSDLLayoutManager);
  // As for the 3D views, the renderer is announced before the node.
  emit q->activeTableRendererChanged(q->activeTableRenderer());
  emit q->activeKSDLTableViewNodeChanged(vtkKSDLTableViewNode::SafeDownCast(node));
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManagerPrivate::onActivePlotViewNodeChanged(vtkKSDLAbstractViewNode* node)
{
  Q_Q(qKSDLLayoutManager);
  emit q->activePlotRendererChanged(q->activePlotRenderer());
  emit q->activeKSDLPlotViewNodeChanged(vtkKSDLPlotViewNode::SafeDownCast(node));
}

//-----------------------------------------------------------------------------
qKSDLLayoutManager::qKSDLLayoutManager(QObject* parent)
  : qKSDLLayoutManager(new qKSDLLayoutManagerPrivate(*this), nullptr, parent)
{
}

//-----------------------------------------------------------------------------
qKSDLLayoutManager::qKSDLLayoutManager(QWidget* viewport, QObject* parent)
  : qKSDLLayoutManager(new qKSDLLayoutManagerPrivate(*this), viewport, parent)
{
}

//-----------------------------------------------------------------------------
qKSDLLayoutManager::qKSDLLayoutManager(qKSDLLayoutManagerPrivate* pimpl, QWidget* viewport, QObject* parent)
  : Superclass(viewport, parent)
  , d_ptr(pimpl)
{
  Q_D(qKSDLLayoutManager);
  // d_ptr has to be set by now: init() calls registerViewFactory() on this object, which reads the
  // scene from it.
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLLayoutManager::~qKSDLLayoutManager()
{
  Q_D(qKSDLLayoutManager);
  // The base keeps the factories, so they outlive d_ptr, which goes right after this body. They
  // are taken off the scene while the manager is still whole.
  for (qKSDLLayoutViewFactory* factory : this->ksdlViewFactories())
  {
    factory->setKSDLScene(nullptr);
  }
  // Windows made while no main window existed have no parent: they go with
  // the manager; dock widgets and windows of the main window are its own.
  for (auto it = d->Viewports.begin(); it != d->Viewports.end(); ++it)
  {
    if (it->Window && !it->Window->parentWidget())
    {
      delete it->Window.data();
    }
  }
  d->Viewports.clear();
}

//-----------------------------------------------------------------------------
bool qKSDLLayoutManager::isEnabled() const
{
  Q_D(const qKSDLLayoutManager);
  return d->Enabled;
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManager::setupLayout()
{
  Q_D(qKSDLLayoutManager);
  // A set-up (refresh() among others) lays out what the layout node
  // describes now: changes made while the manager was disabled are taken
  // then.
  if (!d->SettingUpLayout && d->Enabled && d->Scene && !d->isBatchProcessing() && d->LayoutNode &&
      d->LayoutNode->GetViewArrangement() != UntouchedLayoutId &&
      d->layoutDocumentFromNode().toString() != this->ctkLayoutFactory::layout().toString())
  {
    // Applying the layout can lead the base back into this method. The flag makes that inner call
    // skip this branch and place the views, where it could otherwise go round without end.
    d->SettingUpLayout = true;
    d->updateLayoutInternal();
    d->SettingUpLayout = false;
    return;
  }
  // The views are shown one by one as they are set up: in a shown viewport,
  // each one shown lays the others out again, and each new size of a render
  // view makes its frame buffer anew (seven for the four views of the
  // default layout). Out of sight while they are set up, the viewport lays
  // them out once when it is shown again, each at its final size. A
  // viewport that is a window of its own stays as it is.
  QWidget* viewport = this->viewport();
  const bool hideWhileSettingUp = viewport && viewport->isVisible() && !viewport->isWindow();
  if (hideWhileSettingUp)
  {
    viewport->setVisible(false);
  }
  // Reset before the base places the views: from here on they are no longer the emptied ones, and
  // updateLayoutInternal() can again leave it to the base to skip a description it already holds.
  d->LayoutCleared = false;
  this->Superclass::setupLayout();
  // A viewport that was hidden before the set-up stays hidden.
  if (hideWhileSettingUp)
  {
    viewport->setVisible(true);
  }
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManager::setEnabled(bool enable)
{
  Q_D(qKSDLLayoutManager);
  // Changes the flag and nothing else: enabling the manager does not lay anything out by itself.
  // What the node describes by then is applied at the next set-up or layout event.
  d->Enabled = enable;
}

//-----------------------------------------------------------------------------
int qKSDLLayoutManager::layout() const
{
  Q_D(const qKSDLLayoutManager);
  return d->LayoutNode ? d->LayoutNode->GetViewArrangement() : NoLayoutId;
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManager::setLayout(int newLayout)
{
  Q_D(qKSDLLayoutManager);
  // Asking for the current layout does nothing at all, so views that are maximized in it stay
  // maximized.
  if (newLayout == this->layout() || !d->LayoutNode)
  {
    return;
  }
  if (!d->LayoutNode->IsLayoutDescription(newLayout))
  {
    newLayout = FallbackLayoutId;
  }
  // The maximized views belong to the layout being left, so the new one starts with none. Both
  // calls change just the node; the widgets follow through its modified event, or later if a batch
  // is running or the manager is disabled.
  d->LayoutNode->RemoveAllMaximizedViewNodes();
  d->LayoutNode->SetViewArrangement(newLayout);
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManager::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qKSDLLayoutManager);
  if (d->Scene == scene)
  {
    return;
  }
  // Kept for the reconnections below, which drop the observations of the old scene and make those
  // of the new one.
  vtkKSDLScene* oldScene = d->Scene;
  d->Scene = scene;
  // the layout node of the old scene is forgotten; the new one is taken up below
  d->qvtkDisconnect(d->LayoutNode, vtkCommand::ModifiedEvent, d, SLOT(onLayoutNodeModifiedEvent(vtkObject*)));
  // Cleared directly and not through setKSDLLayoutNode(): with the new scene already stored, that
  // would first apply an empty layout.
  d->LayoutNode = nullptr;
  // Has to precede updateLayoutFromKSDLScene() at the end, which asks the logic for the layout
  // node of this scene.
  d->LayoutLogic->SetKSDLScene(scene);
  d->qvtkReconnect(oldScene, scene, NodeAddedEvent, d, SLOT(onNodeAddedEvent(vtkObject*, vtkObject*)));
  d->qvtkReconnect(oldScene, scene, NodeRemovedEvent, d, SLOT(onNodeRemovedEvent(vtkObject*, vtkObject*)));
  // The end of a batch makes up for the node events passed over inside it: one slot takes up the
  // layout, the other the segmentation controls.
  d->qvtkReconnect(oldScene, scene, EndBatchProcessEvent, d, SLOT(updateLayoutFromKSDLScene()));
  d->qvtkReconnect(oldScene, scene, EndBatchProcessEvent, d, SLOT(updateSegmentationControls()));
  d->qvtkReconnect(oldScene, scene, EndRestoreEvent, d, SLOT(onSceneRestoredEvent()));
  d->qvtkReconnect(oldScene, scene, StartCloseEvent, d, SLOT(onSceneAboutToBeClosedEvent()));
  d->qvtkReconnect(oldScene, scene, EndCloseEvent, d, SLOT(onSceneClosedEvent()));
  // The factories get the scene before the first layout needs views from them.
  for (qKSDLLayoutViewFactory* factory : this->ksdlViewFactories())
  {
    factory->setKSDLScene(scene);
  }
  // With a null scene the factories are still told of the change, but no layout is applied, as
  // setKSDLLayoutNode() requires a scene for that.
  d->updateLayoutFromKSDLScene();
}

//-----------------------------------------------------------------------------
vtkKSDLScene* qKSDLLayoutManager::ksdlScene() const
{
  Q_D(const qKSDLLayoutManager);
  return d->Scene;
}

//-----------------------------------------------------------------------------
vtkKSDLLayoutLogic* qKSDLLayoutManager::layoutLogic() const
{
  Q_D(const qKSDLLayoutManager);
  return d->LayoutLogic;
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManager::registerViewFactory(ctkLayoutViewFactory* viewFactory)
{
  Q_D(qKSDLLayoutManager);
  this->Superclass::registerViewFactory(viewFactory);
  // A factory of another class is registered with the base alone. A KSDL factory gets the present
  // scene at once, because setKSDLScene() reaches just the factories registered when it is called.
  if (auto* factory = qobject_cast<qKSDLLayoutViewFactory*>(viewFactory))
  {
    factory->setLayoutManager(this);
    factory->setKSDLScene(d->Scene);
  }
}

//-----------------------------------------------------------------------------
QList<qKSDLLayoutViewFactory*> qKSDLLayoutManager::ksdlViewFactories() const
{
  // Collected anew on each call, so factories registered later are included without a second list
  // to keep in step with the base.
  QList<qKSDLLayoutViewFactory*> factories;
  for (ctkLayoutViewFactory* factory : this->registeredViewFactories())
  {
    if (auto* ksdlFactory = qobject_cast<qKSDLLayoutViewFactory*>(factory))
    {
      factories << ksdlFactory;
    }
  }
  return factories;
}

//-----------------------------------------------------------------------------
qKSDLLayoutViewFactory* qKSDLLayoutManager::ksdlViewFactory(const QString& viewClassName) const
{
  // The name must match exactly; subclasses are not considered. Null means that no factory has it,
  // which the accessors below turn into null, 0 or an empty list.
  for (qKSDLLayoutViewFactory* factory : this->ksdlViewFactories())
  {
    if (factory->viewClassName() == viewClassName)
    {
      return factory;
    }
  }
  return nullptr;
}

//-----------------------------------------------------------------------------
QWidget* qKSDLLayoutManager::viewWidget(vtkKSDLNode* node) const
{
  auto* viewNode = vtkKSDLAbstractViewNode::SafeDownCast(node);
  if (!viewNode)
  {
    return nullptr;
  }
  QWidget* widget = nullptr;
  // IsA() accepts subclasses as well: a node of a class derived from vtkKSDLViewNode is looked up
  // in the factory for vtkKSDLViewNode, where a search by its own class name would find none.
  const char* kinds[] = { "vtkKSDLSliceNode", "vtkKSDLViewNode", "vtkKSDLTableViewNode", "vtkKSDLPlotViewNode" };
  for (const char* kind : kinds)
  {
    if (viewNode->IsA(kind))
    {
      qKSDLLayoutViewFactory* factory = this->ksdlViewFactory(kind);
      widget = factory ? factory->viewWidget(viewNode) : nullptr;
    }
  }
  // Reached by a node of none of the four kinds, and by one whose factory had no widget for it.
  // The exact class name then finds a factory registered for that very class.
  if (!widget)
  {
    qKSDLLayoutViewFactory* factory = this->ksdlViewFactory(viewNode->GetClassName());
    widget = factory ? factory->viewWidget(viewNode) : nullptr;
  }
  return widget;
}

//-----------------------------------------------------------------------------
QList<QWidget*> qKSDLLayoutManager::viewWidgets() const
{
  QList<QWidget*> widgets;
  // The widgets come grouped by factory, so their order says nothing about their places on screen.
  for (qKSDLLayoutViewFactory* factory : this->ksdlViewFactories())
  {
    for (int i = 0; i < factory->viewCount(); ++i)
    {
      widgets << factory->viewWidget(i);
    }
  }
  return widgets;
}

//-----------------------------------------------------------------------------
qKSDLSliceWidget* qKSDLLayoutManager::sliceWidget(const QString& name) const
{
  qKSDLLayoutViewFactory* factory = this->ksdlViewFactory("vtkKSDLSliceNode");
  // The result is null without a slice factory and also for a widget of another class, so callers
  // such as resetSliceViews() test it.
  return factory ? qobject_cast<qKSDLSliceWidget*>(factory->viewWidget(name)) : nullptr;
}

//-----------------------------------------------------------------------------
QStringList qKSDLLayoutManager::sliceViewNames() const
{
  qKSDLLayoutViewFactory* factory = this->ksdlViewFactory("vtkKSDLSliceNode");
  return factory ? factory->viewNodeNames() : QStringList();
}

//-----------------------------------------------------------------------------
int qKSDLLayoutManager::threeDViewCount() const
{
  qKSDLLayoutViewFactory* factory = this->ksdlViewFactory("vtkKSDLViewNode");
  return factory ? factory->viewCount() : 0;
}

//-----------------------------------------------------------------------------
qKSDLThreeDWidget* qKSDLLayoutManager::threeDWidget(int id) const
{
  // The id is a position among the factory's views, from 0 to threeDViewCount() - 1, and not the
  // ID of a node.
  qKSDLLayoutViewFactory* factory = this->ksdlViewFactory("vtkKSDLViewNode");
  return factory ? qobject_cast<qKSDLThreeDWidget*>(factory->viewWidget(id)) : nullptr;
}

//-----------------------------------------------------------------------------
qKSDLThreeDWidget* qKSDLLayoutManager::threeDWidget(const QString& name) const
{
  qKSDLLayoutViewFactory* factory = this->ksdlViewFactory("vtkKSDLViewNode");
  return factory ? qobject_cast<qKSDLThreeDWidget*>(factory->viewWidget(name)) : nullptr;
}

//-----------------------------------------------------------------------------
int qKSDLLayoutManager::tableViewCount() const
{
  qKSDLLayoutViewFactory* factory = this->ksdlViewFactory("vtkKSDLTableViewNode");
  return factory ? factory->viewCount() : 0;
}

//-----------------------------------------------------------------------------
qKSDLTableWidget* qKSDLLayoutManager::tableWidget(int id) const
{
  qKSDLLayoutViewFactory* factory = this->ksdlViewFactory("vtkKSDLTableViewNode");
  return factory ? qobject_cast<qKSDLTableWidget*>(factory->viewWidget(id)) : nullptr;
}

//-----------------------------------------------------------------------------
int qKSDLLayoutManager::plotViewCount() const
{
  qKSDLLayoutViewFactory* factory = this->ksdlViewFactory("vtkKSDLPlotViewNode");
  return factory ? factory->viewCount() : 0;
}

//-----------------------------------------------------------------------------
qKSDLPlotWidget* qKSDLLayoutManager::plotWidget(int id) const
{
  qKSDLLayoutViewFactory* factory = this->ksdlViewFactory("vtkKSDLPlotViewNode");
  return factory ? qobject_cast<qKSDLPlotWidget*>(factory->viewWidget(id)) : nullptr;
}

//-----------------------------------------------------------------------------
vtkCollection* qKSDLLayoutManager::ksdlSliceLogics() const
{
  // The logics come from the concrete slice factory: if a factory of another class serves this
  // view class, the cast fails and the result is null.
  auto* factory = qobject_cast<qKSDLLayoutSliceViewFactory*>(this->ksdlViewFactory("vtkKSDLSliceNode"));
  return factory ? factory->sliceLogics() : nullptr;
}

//-----------------------------------------------------------------------------
vtkCollection* qKSDLLayoutManager::ksdlViewLogics() const
{
  auto* factory = qobject_cast<qKSDLLayoutThreeDViewFactory*>(this->ksdlViewFactory("vtkKSDLViewNode"));
  return factory ? factory->viewLogics() : nullptr;
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManager::setKSDLColorLogic(vtkKSDLColorLogic* colorLogic)
{
  // The color logic is kept by the plot factory and not by the manager. Without that factory the
  // call has no effect, and ksdlColorLogic() gives null.
  auto* factory = qobject_cast<qKSDLLayoutPlotViewFactory*>(this->ksdlViewFactory("vtkKSDLPlotViewNode"));
  if (factory)
  {
    factory->setColorLogic(colorLogic);
  }
}

//-----------------------------------------------------------------------------
vtkKSDLColorLogic* qKSDLLayoutManager::ksdlColorLogic() const
{
  auto* factory = qobject_cast<qKSDLLayoutPlotViewFactory*>(this->ksdlViewFactory("vtkKSDLPlotViewNode"));
  return factory ? factory->colorLogic() : nullptr;
}

//-----------------------------------------------------------------------------
vtkKSDLViewNode* qKSDLLayoutManager::activeKSDLThreeDViewNode() const
{
  qKSDLLayoutViewFactory* factory = this->ksdlViewFactory("vtkKSDLViewNode");
  // Null has two causes: there is no factory for 3D views, or the factory has no active view node
  // of this class.
  return factory ? vtkKSDLViewNode::SafeDownCast(factory->activeViewNode()) : nullptr;
}

//-----------------------------------------------------------------------------
vtkRenderer* qKSDLLayoutManager::activeThreeDRenderer() const
{
  qKSDLLayoutViewFactory* factory = this->ksdlViewFactory("vtkKSDLViewNode");
  return factory ? factory->activeRenderer() : nullptr;
}

//-----------------------------------------------------------------------------
vtkKSDLTableViewNode* qKSDLLayoutManager::activeKSDLTableViewNode() const
{
  qKSDLLayoutViewFactory* factory = this->ksdlViewFactory("vtkKSDLTableViewNode");
  return factory ? vtkKSDLTableViewNode::SafeDownCast(factory->activeViewNode()) : nullptr;
}

//-----------------------------------------------------------------------------
vtkRenderer* qKSDLLayoutManager::activeTableRenderer() const
{
  qKSDLLayoutViewFactory* factory = this->ksdlViewFactory("vtkKSDLTableViewNode");
  return factory ? factory->activeRenderer() : nullptr;
}

//-----------------------------------------------------------------------------
vtkKSDLPlotViewNode* qKSDLLayoutManager::activeKSDLPlotViewNode() const
{
  qKSDLLayoutViewFactory* factory = this->ksdlViewFactory("vtkKSDLPlotViewNode");
  return factory ? vtkKSDLPlotViewNode::SafeDownCast(factory->activeViewNode()) : nullptr;
}

//-----------------------------------------------------------------------------
vtkRenderer* qKSDLLayoutManager::activePlotRenderer() const
{
  qKSDLLayoutViewFactory* factory = this->ksdlViewFactory("vtkKSDLPlotViewNode");
  return factory ? factory->activeRenderer() : nullptr;
}

//-----------------------------------------------------------------------------
int qKSDLLayoutManager::allViewsPauseRenderCount() const
{
  Q_D(const qKSDLLayoutManager);
  return d->PauseRenderCount;
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManager::addMaximizedViewNode(vtkKSDLAbstractViewNode* viewNode)
{
  Q_D(qKSDLLayoutManager);
  // The request goes to the node, and its modified event brings the new layout about. Without a
  // layout node it is dropped and not kept for later.
  if (d->LayoutNode)
  {
    d->LayoutNode->AddMaximizedViewNode(viewNode);
  }
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManager::removeMaximizedViewNode(vtkKSDLAbstractViewNode* viewNode)
{
  Q_D(qKSDLLayoutManager);
  if (d->LayoutNode)
  {
    d->LayoutNode->RemoveMaximizedViewNode(viewNode);
  }
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManager::removeAllMaximizedViewNodes()
{
  Q_D(qKSDLLayoutManager);
  if (d->LayoutNode)
  {
    d->LayoutNode->RemoveAllMaximizedViewNodes();
  }
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManager::setLayoutNumberOfCompareViewRows(int num)
{
  Q_D(qKSDLLayoutManager);
  // Like the maximized views, the number is kept in the layout node, so it is lost if set before
  // there is one.
  if (d->LayoutNode)
  {
    d->LayoutNode->SetNumberOfCompareViewRows(num);
  }
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManager::setLayoutNumberOfCompareViewColumns(int num)
{
  Q_D(qKSDLLayoutManager);
  if (d->LayoutNode)
  {
    d->LayoutNode->SetNumberOfCompareViewColumns(num);
  }
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManager::resetThreeDViews()
{
  for (int i = 0; i < this->threeDViewCount(); ++i)
  {
    qKSDLThreeDWidget* widget = this->threeDWidget(i);
    // threeDWidget() gives null for a view whose widget is not a qKSDLThreeDWidget; such a view is
    // passed over.
    if (widget && widget->threeDView())
    {
      widget->threeDView()->resetFocalPoint();
      widget->threeDView()->resetCamera(true, true, true);
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManager::resetSliceViews()
{
  for (const QString& name : this->sliceViewNames())
  {
    qKSDLSliceWidget* widget = this->sliceWidget(name);
    if (widget && widget->sliceController())
    {
      widget->sliceController()->fitSliceToBackground();
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManager::setRenderPaused(bool pause)
{
  Q_D(qKSDLLayoutManager);
  for (QWidget* widget : this->viewWidgets())
  {
    // Widgets that are not a qKSDLAbstractViewWidget, which other factories may supply, cannot be
    // paused and are passed over.
    if (auto* viewWidget = qobject_cast<qKSDLAbstractViewWidget*>(widget))
    {
      viewWidget->setRenderPaused(pause);
    }
  }
  // Pauses are counted and not just switched: after two of them the count is 2, and it takes two
  // resumes to return to 0. A third resume warns and leaves the count at 0, so that it does not
  // become negative and swallow the next pause.
  if (pause)
  {
    ++d->PauseRenderCount;
    return;
  }
  if (d->PauseRenderCount <= 0)
  {
    qWarning() << "void qKSDLLayoutManager::setRenderPaused(bool)"
               << "Cannot resume rendering on all views, pause render count is already 0";
    d->PauseRenderCount = 0;
    return;
  }
  --d->PauseRenderCount;
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManager::pauseRender()
{
  this->setRenderPaused(true);
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManager::resumeRender()
{
  this->setRenderPaused(false);
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManager::onViewportChanged()
{
  Q_D(qKSDLLayoutManager);
  // The layout is brought in line with the scene before the base deals with the new viewport, so
  // that the base works with the current description.
  d->updateLayoutFromKSDLScene();
  this->Superclass::onViewportChanged();
}

//-----------------------------------------------------------------------------
QWidget* qKSDLLayoutManager::createViewport(const QDomElement& viewportElement, const QString& viewportName)
{
  Q_D(qKSDLLayoutManager);
  auto existing = d->Viewports.find(viewportName);
  // Viewports are known by name: a layout that names one made earlier gets the same widget back,
  // together with its window. An entry whose viewport is null is not reused; a new window is made
  // and stored in its place below.
  if (existing != d->Viewports.end() && existing->Viewport)
  {
    return existing->Viewport;
  }
  QMainWindow* mainWindow = nullptr;
  for (QWidget* topLevel : QApplication::topLevelWidgets())
  {
    // The first main window found is taken. Each failed cast sets the pointer back to null, so it
    // is null after the loop when there is no main window.
    mainWindow = qobject_cast<QMainWindow*>(topLevel);
    if (mainWindow)
    {
      break;
    }
  }
  // A missing attribute counts as "true". Any text other than "true", in upper or lower case,
  // gives a window of its own: "True" docks, "yes" does not.
  const bool dockable = viewportElement.attribute("dockable", "true").toLower() == "true";
  QWidget* window = nullptr;
  QWidget* viewport = nullptr;
  if (!mainWindow || !dockable)
  {
    // The main window, when there is one, becomes the parent and destroys this window with itself.
    // Without one the window has no parent and the manager's destructor deletes it.
    window = new QWidget(mainWindow, Qt::Window | Qt::WindowMaximizeButtonHint);
    window->setObjectName(viewportName);
    if (!mainWindow)
    {
      window->setWindowIcon(QIcon(":/Icons/Medium/DesktopIcon.png"));
    }
    auto* windowLayout = new QVBoxLayout(window);
    viewport = new QWidget;
    // Makes the window the parent of the viewport, as setWidget() does below with the dock widget.
    // onViewportUsageChanged() relies on this to find what to show or hide.
    windowLayout->addWidget(viewport);
  }
  else
  {
    auto* dock = new QDockWidget(mainWindow);
    // QMainWindow::saveState() and restoreState() recognize a dock widget by its object name.
    dock->setObjectName(viewportName);
    dock->setFeatures(
      QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto* frame = new QFrame(dock);
    frame->setFrameStyle(QFrame::Box);
    viewport = frame;
    dock->setWidget(frame);
    window = dock;

    const QString dockPosition = viewportElement.attribute("dockPosition", "floating").toLower();
    // One row for each accepted dockPosition except "floating". Where holds a Qt::Corner when
    // Corner is true and a Qt::DockWidgetArea otherwise, so it must be cast according to that
    // flag.
    struct Position
    {
      const char* Name;
      bool Corner;
      int Where;
    };
    const Position positions[] = { { "top", false, Qt::TopDockWidgetArea },
      { "bottom", false, Qt::BottomDockWidgetArea }, { "left", false, Qt::LeftDockWidgetArea },
      { "right", false, Qt::RightDockWidgetArea }, { "bottom-left", true, Qt::BottomLeftCorner },
      { "bottom-right", true, Qt::BottomRightCorner }, { "top-left", true, Qt::TopLeftCorner },
      { "top-right", true, Qt::TopRightCorner } };
    bool placed = false;
    for (const Position& position : positions)
    {
      if (dockPosition != position.Name)
      {
        continue;
      }
      // A corner is not a dock area itself; the main window tells which area occupies it. If its
      // top-left corner belongs to the left area, "top-left" docks on the left.
      const Qt::DockWidgetArea area = position.Corner ? mainWindow->corner(static_cast<Qt::Corner>(position.Where))
                                                      : static_cast<Qt::DockWidgetArea>(position.Where);
      mainWindow->addDockWidget(area, dock);
      placed = true;
    }
    // "floating" has no row in the table and so ends here like an unknown word; the difference is
    // the warning.
    if (!placed)
    {
      if (dockPosition != "floating")
      {
        qWarning()
          << "Unknown dockPosition in layout XML:" << dockPosition
          << " - valid values are floating, top, bottom, left, right, bottom-left, bottom-right, top-left, top-right";
      }
      dock->setFloating(true);
    }
  }
  const QString label = viewportElement.attribute("label");
  if (!label.isEmpty())
  {
    // Looks the label up in the translation context vtkKSDLLayoutLogic; where there is no
    // translation, the label itself is returned and becomes the title.
    window->setWindowTitle(QCoreApplication::translate("vtkKSDLLayoutLogic", label.toUtf8().constData()));
  }
  qKSDLLayoutManagerPrivate::ViewportInfo& info = d->Viewports[viewportName];
  info.Window = window;
  info.Viewport = viewport;
  // A geometry saved for an earlier window of the same name does not apply to the new one.
  info.SavedGeometry.clear();
  return viewport;
}

//-----------------------------------------------------------------------------
void qKSDLLayoutManager::onViewportUsageChanged(const QString& viewportName)
{
  Q_D(qKSDLLayoutManager);
  QWidget* viewport = this->viewport(viewportName);
  QWidget* window = viewport ? viewport->parentWidget() : nullptr;
  if (!window)
  {
    return;
  }
  // A viewport that createViewport() did not make has no entry here. Its parent is not a window of
  // the manager and must be neither hidden nor shown.
  auto it = d->Viewports.find(viewportName);
  if (it == d->Viewports.end())
  {
    return;
  }
  if (!this->isViewportUsedInLayout(viewportName))
  {
    // Saved before hiding, while the window still has the place and size to come back to.
    it->SavedGeometry = window->saveGeometry();
    window->hide();
  }
  else
  {
    window->show();
    // Empty until the window has been hidden once: the first time it opens where createViewport()
    // put it, later where it was when a layout last stopped using it.
    if (!it->SavedGeometry.isEmpty())
    {
      window->restoreGeometry(it->SavedGeometry);
    }
  }
}
