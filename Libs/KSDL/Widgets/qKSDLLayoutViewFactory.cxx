/*
 * Keeps one widget per supported view node, driven both by scene events and by the elements of a
 * layout. New widgets from either side go through onViewNodeAdded, which asks the subclass's
 * createViewFromNode for one and records it in Views and Order; deleteView undoes this, so a node
 * is in both containers or in neither. A layout pass starts with beginSetupLayout, which unmaps
 * the nodes, and setupView then maps those that are placed. Additions during a scene batch wait
 * for its end, while removals act at once.
 */
#include "qKSDLLayoutViewFactory.h"

#include "qKSDLAbstractViewWidget.h"
#include "qKSDLLayoutManager.h"
#include "qKSDLWidget.h"

#include <ctkVTKAbstractView.h>

#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLLayoutLogic.h>
#include <vtkKSDLScene.h>

#include <vtkCollection.h>
#include <vtkCommand.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkSmartPointer.h>

#include <QDomNamedNodeMap>
#include <QHash>
#include <QPointer>

namespace
{
const unsigned long NodeAddedEvent = vtkKSDLScene::NodeAddedEvent;
const unsigned long NodeRemovedEvent = vtkKSDLScene::NodeRemovedEvent;
const unsigned long EndBatchProcessEvent = vtkKSDLScene::EndBatchProcessEvent;

// Copies the attributes of one element into a name-to-value map, the form the layout logic
// searches by. An element with class="vtkKSDLSliceNode" and singletontag="Red" gives two entries.
vtkKSDLLayoutLogic::ViewAttributes attributesFromXML(const QDomElement& element)
{
  vtkKSDLLayoutLogic::ViewAttributes attributes;
  const QDomNamedNodeMap map = element.attributes();
  for (int i = 0; i < map.count(); ++i)
  {
    const QDomAttr attribute = map.item(i).toAttr();
    attributes[attribute.name().toStdString()] = attribute.value().toStdString();
  }
  return attributes;
}

// Each direct child element becomes one property, in document order; an element without children
// gives an empty list.
vtkKSDLLayoutLogic::ViewProperties propertiesFromXML(const QDomElement& element)
{
  vtkKSDLLayoutLogic::ViewProperties properties;
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
  {
    vtkKSDLLayoutLogic::ViewProperty property = attributesFromXML(child);
    // Written after the attributes, so the element's text replaces an attribute that is itself
    // called "value". A child with name="orientation" and the text Axial gives name=orientation
    // and value=Axial.
    property["value"] = child.text().toStdString();
    properties.push_back(property);
  }
  return properties;
}
} // namespace

//-----------------------------------------------------------------------------
class qKSDLLayoutViewFactoryPrivate
{
public:
  // A QPointer turns null when the manager is deleted, which is why the methods here test it
  // before each use.
  QPointer<qKSDLLayoutManager> LayoutManager;
  /// Widget of every registered view node.
  QHash<vtkKSDLAbstractViewNode*, QWidget*> Views;
  /// The registered nodes in the order their widgets were made: index
  /// access, name lookups and name lists follow it, so that view 0 stays
  /// the same view while others come and go.
  QList<vtkKSDLAbstractViewNode*> Order;
  // Not owned; setKSDLScene is the one place that changes it.
  vtkKSDLScene* Scene = nullptr;
  // Null when no view is active. The first view made sets it, and deleteView resets it when that
  // node's view goes.
  vtkKSDLAbstractViewNode* ActiveViewNode = nullptr;
};

//-----------------------------------------------------------------------------
qKSDLLayoutViewFactory::qKSDLLayoutViewFactory(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLLayoutViewFactoryPrivate)
{
  // Reuse of widgets is decided here by node, through Views, rather than by ctk's own cache of
  // views.
  this->setUseCachedViews(false);
}

//-----------------------------------------------------------------------------
qKSDLLayoutViewFactory::~qKSDLLayoutViewFactory()
{
  Q_D(qKSDLLayoutViewFactory);
  // base deletion steps only: a subclass's bookkeeping is already gone
  while (!d->Order.isEmpty())
  {
    // The loop ends because deleteView takes the node out of Order.
    this->qKSDLLayoutViewFactory::deleteView(d->Order.first());
  }
}

//-----------------------------------------------------------------------------
QString qKSDLLayoutViewFactory::viewClassName() const
{
  return QString();
}

//-----------------------------------------------------------------------------
bool qKSDLLayoutViewFactory::isViewNodeSupported(vtkKSDLAbstractViewNode* viewNode) const
{
  const QString className = this->viewClassName();
  // An empty class name matches nothing, so the base factory supports no node. The temporary UTF-8
  // array lives until the end of the full expression, long enough for IsA.
  return viewNode && !className.isEmpty() && viewNode->IsA(className.toUtf8().constData());
}

//-----------------------------------------------------------------------------
bool qKSDLLayoutViewFactory::isElementSupported(QDomElement layoutElement)
{
  // The node is looked up only when ctk accepts the element. An element for which the layout logic
  // finds no node is unsupported, since a null node fails the second test.
  return this->Superclass::isElementSupported(layoutElement) &&
         this->isViewNodeSupported(this->viewNodeFromXML(layoutElement));
}

//-----------------------------------------------------------------------------
void qKSDLLayoutViewFactory::beginSetupLayout()
{
  Q_D(qKSDLLayoutViewFactory);
  this->Superclass::beginSetupLayout();
  for (vtkKSDLAbstractViewNode* node : d->Order)
  {
    // Every node starts the pass unmapped, and setupView maps the ones the layout places. With
    // views A, B and C and a layout naming A and C, B is left at 0.
    node->SetMappedInLayout(0);
  }
}

//-----------------------------------------------------------------------------
void qKSDLLayoutViewFactory::setupView(QDomElement viewElement, QWidget* view)
{
  this->Superclass::setupView(viewElement, view);
  vtkKSDLAbstractViewNode* node = this->viewNode(view);
  // Only exact registered widgets have a node; for others the ctk setup above is all that happens.
  if (!node)
  {
    return;
  }
  node->SetMappedInLayout(1);
  // Being placed in the layout isn't enough to be shown: a node whose visibility is 0 keeps its
  // widget hidden.
  view->setVisible(node->GetVisibility() != 0);
  view->setWindowTitle(QString::fromUtf8(node->GetName() ? node->GetName() : ""));
}

//-----------------------------------------------------------------------------
qKSDLLayoutManager* qKSDLLayoutViewFactory::layoutManager() const
{
  Q_D(const qKSDLLayoutViewFactory);
  return d->LayoutManager;
}

//-----------------------------------------------------------------------------
void qKSDLLayoutViewFactory::setLayoutManager(qKSDLLayoutManager* manager)
{
  Q_D(qKSDLLayoutViewFactory);
  d->LayoutManager = manager;
}

//-----------------------------------------------------------------------------
vtkKSDLScene* qKSDLLayoutViewFactory::ksdlScene() const
{
  Q_D(const qKSDLLayoutViewFactory);
  return d->Scene;
}

//-----------------------------------------------------------------------------
QWidget* qKSDLLayoutViewFactory::viewParent() const
{
  Q_D(const qKSDLLayoutViewFactory);
  return d->LayoutManager ? d->LayoutManager->viewport() : nullptr;
}

//-----------------------------------------------------------------------------
int qKSDLLayoutViewFactory::viewCount() const
{
  Q_D(const qKSDLLayoutViewFactory);
  // Equal to the size of Order, so valid ids for viewWidget(int) run from 0 to this count minus 1.
  return d->Views.size();
}

//-----------------------------------------------------------------------------
QWidget* qKSDLLayoutViewFactory::viewWidget(int id) const
{
  Q_D(const qKSDLLayoutViewFactory);
  if (id < 0 || id >= d->Order.size())
  {
    return nullptr;
  }
  return d->Views.value(d->Order.at(id), nullptr);
}

//-----------------------------------------------------------------------------
QWidget* qKSDLLayoutViewFactory::viewWidget(vtkKSDLAbstractViewNode* node) const
{
  Q_D(const qKSDLLayoutViewFactory);
  return d->Views.value(node, nullptr);
}

//-----------------------------------------------------------------------------
QWidget* qKSDLLayoutViewFactory::viewWidget(const QString& name) const
{
  Q_D(const qKSDLLayoutViewFactory);
  for (vtkKSDLAbstractViewNode* node : d->Order)
  {
    // A node without a name is skipped, even when the name asked for is empty. Among nodes with
    // equal names, the one whose widget was made first wins.
    if (node->GetName() && QString::fromUtf8(node->GetName()) == name)
    {
      return d->Views.value(node, nullptr);
    }
  }
  return nullptr;
}

//-----------------------------------------------------------------------------
QWidget* qKSDLLayoutViewFactory::viewWidgetByLayoutLabel(const QString& layoutLabel) const
{
  Q_D(const qKSDLLayoutViewFactory);
  for (vtkKSDLAbstractViewNode* node : d->Order)
  {
    // Unlike the search by name, a null label compares as an empty string, so an empty argument
    // finds the first view without a label.
    if (QString::fromUtf8(node->GetLayoutLabel() ? node->GetLayoutLabel() : "") == layoutLabel)
    {
      return d->Views.value(node, nullptr);
    }
  }
  return nullptr;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractViewNode* qKSDLLayoutViewFactory::viewNode(QWidget* widget) const
{
  Q_D(const qKSDLLayoutViewFactory);
  if (!widget)
  {
    return nullptr;
  }
  // A reverse search through the values of the hash, linear in the number of views. It matches the
  // view widget itself, not a child inside it.
  return d->Views.key(widget, nullptr);
}

//-----------------------------------------------------------------------------
QStringList qKSDLLayoutViewFactory::viewNodeNames() const
{
  Q_D(const qKSDLLayoutViewFactory);
  QStringList names;
  for (vtkKSDLAbstractViewNode* node : d->Order)
  {
    // Nameless nodes add an empty string instead of being left out, so that position i in the list
    // stays the view of viewWidget(i).
    names << QString::fromUtf8(node->GetName() ? node->GetName() : "");
  }
  return names;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractViewNode* qKSDLLayoutViewFactory::activeViewNode() const
{
  Q_D(const qKSDLLayoutViewFactory);
  return d->ActiveViewNode;
}

//-----------------------------------------------------------------------------
void qKSDLLayoutViewFactory::setActiveViewNode(vtkKSDLAbstractViewNode* node)
{
  Q_D(qKSDLLayoutViewFactory);
  // Setting the same node again emits nothing, so a slot that sets the active node back doesn't
  // loop.
  if (d->ActiveViewNode == node)
  {
    return;
  }
  d->ActiveViewNode = node;
  emit activeViewNodeChanged(node);
}

//-----------------------------------------------------------------------------
vtkRenderer* qKSDLLayoutViewFactory::activeRenderer() const
{
  Q_D(const qKSDLLayoutViewFactory);
  QWidget* widget = d->ActiveViewNode ? d->Views.value(d->ActiveViewNode, nullptr) : nullptr;
  if (!widget)
  {
    return nullptr;
  }
  // The search is recursive, since the VTK view may sit deep inside the view widget. A widget
  // without such a view gives a null renderer.
  ctkVTKAbstractView* view = widget->findChild<ctkVTKAbstractView*>();
  vtkRenderWindow* window = view ? view->renderWindow() : nullptr;
  if (!window || !window->GetRenderers())
  {
    return nullptr;
  }
  return window->GetRenderers()->GetFirstRenderer();
}

//-----------------------------------------------------------------------------
void qKSDLLayoutViewFactory::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qKSDLLayoutViewFactory);
  if (d->Scene == scene)
  {
    return;
  }
  while (!d->Order.isEmpty())
  {
    // The virtual deleteView runs while the old scene is still current, so subclasses drop their
    // logics along with the widgets.
    this->deleteView(d->Order.first());
  }
  // qvtkReconnect moves each connection from the old scene to the new one, so the old scene's
  // events no longer reach this factory.
  this->qvtkReconnect(d->Scene, scene, NodeAddedEvent, this, SLOT(onNodeAdded(vtkObject*, vtkObject*)));
  this->qvtkReconnect(d->Scene, scene, NodeRemovedEvent, this, SLOT(onNodeRemoved(vtkObject*, vtkObject*)));
  this->qvtkReconnect(d->Scene, scene, EndBatchProcessEvent, this, SLOT(onSceneModified()));
  // Must be stored before the next call, which reads it to list the nodes; createViewFromNode also
  // hands it to new widgets through ksdlScene().
  d->Scene = scene;
  this->onSceneModified();
}

//-----------------------------------------------------------------------------
void qKSDLLayoutViewFactory::onNodeAdded(vtkObject* scene, vtkObject* node)
{
  vtkKSDLScene* ksdlScene = vtkKSDLScene::SafeDownCast(scene);
  // During a batch the nodes are passed over one by one; EndBatchProcessEvent then runs
  // onSceneModified, which picks them up together.
  if (!ksdlScene || ksdlScene->IsBatchProcessing())
  {
    return;
  }
  vtkKSDLAbstractViewNode* viewNode = vtkKSDLAbstractViewNode::SafeDownCast(node);
  // A view node with a parent layout node gets no widget on arrival in the scene.
  if (!viewNode || viewNode->GetParentLayoutNode())
  {
    return;
  }
  this->onViewNodeAdded(viewNode);
}

//-----------------------------------------------------------------------------
void qKSDLLayoutViewFactory::onNodeRemoved(vtkObject* /*scene*/, vtkObject* node)
{
  // There is no batch test here: Views and Order hold raw node pointers, so a removed node must
  // leave them immediately.
  if (vtkKSDLAbstractViewNode* viewNode = vtkKSDLAbstractViewNode::SafeDownCast(node))
  {
    this->onViewNodeRemoved(viewNode);
  }
}

//-----------------------------------------------------------------------------
void qKSDLLayoutViewFactory::onNodeModified(vtkObject* node)
{
  if (vtkKSDLAbstractViewNode* viewNode = vtkKSDLAbstractViewNode::SafeDownCast(node))
  {
    this->onViewNodeModified(viewNode);
  }
}

//-----------------------------------------------------------------------------
void qKSDLLayoutViewFactory::onViewNodeAdded(vtkKSDLAbstractViewNode* node)
{
  Q_D(qKSDLLayoutViewFactory);
  // The test for an existing widget makes repeated calls harmless, which onSceneModified relies on
  // when it offers every view node again.
  if (!this->isViewNodeSupported(node) || d->Views.value(node, nullptr))
  {
    return;
  }
  QWidget* widget = this->createViewFromNode(node);
  if (!widget)
  {
    return;
  }
  if (auto* viewWidget = qobject_cast<qKSDLAbstractViewWidget*>(widget))
  {
    // A view made while the manager has rendering paused must catch up with the others: at a pause
    // count of 2 it gets two pauseRender calls, so that it carries the same count.
    const int pauses = d->LayoutManager ? d->LayoutManager->allViewsPauseRenderCount() : 0;
    for (int i = 0; i < pauses; ++i)
    {
      viewWidget->pauseRender();
    }
  }
  // Stays hidden until setupView places it or a change of the node shows it.
  widget->setVisible(false);
  d->Views.insert(node, widget);
  d->Order.append(node);
  // The first view becomes the active one by itself. The node is registered by now, so slots of
  // activeViewNodeChanged can already find its widget.
  if (d->Views.size() == 1 && d->ActiveViewNode != node)
  {
    this->setActiveViewNode(node);
  }
  this->qvtkConnect(node, vtkCommand::ModifiedEvent, this, SLOT(onNodeModified(vtkObject*)));
  // Emitted last, when lookups by node, index and name already find the new view.
  emit viewCreated(widget);
}

//-----------------------------------------------------------------------------
void qKSDLLayoutViewFactory::onViewNodeRemoved(vtkKSDLAbstractViewNode* node)
{
  this->deleteView(node);
}

//-----------------------------------------------------------------------------
void qKSDLLayoutViewFactory::onViewNodeModified(vtkKSDLAbstractViewNode* node)
{
  Q_D(qKSDLLayoutViewFactory);
  QWidget* widget = d->Views.value(node, nullptr);
  if (widget)
  {
    // Any change of the node re-evaluates visibility, so toggling it takes effect without a new
    // layout pass.
    widget->setVisible(node->IsViewVisibleInLayout());
  }
}

//-----------------------------------------------------------------------------
void qKSDLLayoutViewFactory::onSceneModified()
{
  Q_D(qKSDLLayoutViewFactory);
  if (!d->Scene)
  {
    return;
  }
  std::vector<vtkKSDLNode*> nodes;
  // View nodes of other kinds may be in the list too; onViewNodeAdded filters them by
  // viewClassName(). This pass only adds views, as removals come through onNodeRemoved.
  d->Scene->GetNodesByClass("vtkKSDLAbstractViewNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    this->onViewNodeAdded(vtkKSDLAbstractViewNode::SafeDownCast(node));
  }
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractViewNode* qKSDLLayoutViewFactory::viewNodeFromXML(QDomElement layoutElement)
{
  Q_D(qKSDLLayoutViewFactory);
  vtkKSDLLayoutLogic* logic = d->LayoutManager ? d->LayoutManager->layoutLogic() : nullptr;
  if (!logic)
  {
    return nullptr;
  }
  return vtkKSDLAbstractViewNode::SafeDownCast(logic->GetViewFromAttributes(attributesFromXML(layoutElement)));
}

//-----------------------------------------------------------------------------
QList<vtkKSDLAbstractViewNode*> qKSDLLayoutViewFactory::viewNodesFromXML(QDomElement layoutElement)
{
  Q_D(qKSDLLayoutViewFactory);
  QList<vtkKSDLAbstractViewNode*> nodes;
  vtkKSDLLayoutLogic* logic = d->LayoutManager ? d->LayoutManager->layoutLogic() : nullptr;
  if (!logic)
  {
    return nodes;
  }
  vtkSmartPointer<vtkCollection> collection;
  // Takes over the reference that comes with the returned collection, so it is released on leaving
  // the method; a plain assignment would add a second one and leak.
  collection.TakeReference(logic->GetViewsFromAttributes(attributesFromXML(layoutElement)));
  if (!collection)
  {
    return nodes;
  }
  for (int i = 0; i < collection->GetNumberOfItems(); ++i)
  {
    vtkKSDLAbstractViewNode* node = vtkKSDLAbstractViewNode::SafeDownCast(collection->GetItemAsObject(i));
    if (!node)
    {
      break;
    }
    nodes << node;
  }
  return nodes;
}

//-----------------------------------------------------------------------------
QWidget* qKSDLLayoutViewFactory::createViewFromXML(QDomElement layoutElement)
{
  Q_D(qKSDLLayoutViewFactory);
  vtkKSDLAbstractViewNode* node = this->viewNodeFromXML(layoutElement);
  // A layout may name a node whose widget hasn't been made yet; it is made now, and an existing
  // widget is reused.
  if (node && !d->Views.value(node, nullptr))
  {
    this->onViewNodeAdded(node);
  }
  if (d->LayoutManager && d->LayoutManager->layoutLogic())
  {
    // Runs for reused widgets as well, so the element's properties are applied on each layout
    // pass, not just when the view is first made.
    d->LayoutManager->layoutLogic()->ApplyProperties(propertiesFromXML(layoutElement), node, "relayout");
  }
  return d->Views.value(node, nullptr);
}

//-----------------------------------------------------------------------------
QList<QWidget*> qKSDLLayoutViewFactory::createViewsFromXML(QDomElement layoutElement)
{
  Q_D(qKSDLLayoutViewFactory);
  QList<QWidget*> views;
  // Parsed once, because the same properties go to every node the element matches.
  const vtkKSDLLayoutLogic::ViewProperties properties = propertiesFromXML(layoutElement);
  for (vtkKSDLAbstractViewNode* node : this->viewNodesFromXML(layoutElement))
  {
    views << d->Views.value(node, nullptr);
    if (d->LayoutManager && d->LayoutManager->layoutLogic())
    {
      d->LayoutManager->layoutLogic()->ApplyProperties(properties, node, "relayout");
    }
  }
  return views;
}

//-----------------------------------------------------------------------------
QWidget* qKSDLLayoutViewFactory::createViewFromNode(vtkKSDLAbstractViewNode* /*viewNode*/)
{
  return nullptr;
}

//-----------------------------------------------------------------------------
void qKSDLLayoutViewFactory::deleteView(vtkKSDLAbstractViewNode* viewNode)
{
  Q_D(qKSDLLayoutViewFactory);
  this->qvtkDisconnect(viewNode, vtkCommand::ModifiedEvent, this, SLOT(onNodeModified(vtkObject*)));
  QWidget* widget = d->Views.value(viewNode, nullptr);
  // A node of another factory, or one already deleted, ends here, so the removal of an unrelated
  // view node changes nothing.
  if (!d->Views.contains(viewNode))
  {
    return;
  }
  if (auto* ksdlWidget = qobject_cast<qKSDLWidget*>(widget))
  {
    // deleteLater leaves the widget alive until control returns to the event loop; clearing its
    // scene first keeps it from working on the scene in the meantime.
    ksdlWidget->setKSDLScene(nullptr);
  }
  if (widget)
  {
    // ctk has its own list of registered views, which must not keep a widget about to be deleted.
    this->unregisterView(widget);
  }
  d->Views.remove(viewNode);
  d->Order.removeAll(viewNode);
  if (widget)
  {
    widget->deleteLater();
  }
  // No other view is promoted: deleting the active one of three leaves two views and no active
  // node. The signal comes after the removal, so its slots no longer find the deleted view.
  if (d->ActiveViewNode == viewNode)
  {
    d->ActiveViewNode = nullptr;
    emit activeViewNodeChanged(nullptr);
  }
}
