/*
 * Keeps the subject hierarchy in step with the scene and runs the context menu of the views. Scene
 * events drive the first part: a node added by itself gets its item at once from the most
 * confident plug-in, while the end of an import or a batch, or the loss of the hierarchy node,
 * leads to a sweep that adds the nodes still without an item. Displayable nodes that have an item
 * are observed; their display events make the logic watch their display nodes, whose menu events
 * open the view menu. For such an event the plug-ins show their actions for the clicked item, the
 * allowed names narrow them, and the menu runs. The private class holds the state shared by these
 * steps: the registered actions, the menu with its out-of-date flag, and the item of the last menu
 * event.
 */
#include "qTarnelSubjectHierarchyPluginLogic.h"

#include "qTarnelSubjectHierarchyAbstractPlugin.h"
#include "qTarnelSubjectHierarchyCloneNodePlugin.h"
#include "qTarnelSubjectHierarchyExpandToDepthPlugin.h"
#include "qTarnelSubjectHierarchyExportPlugin.h"
#include "qTarnelSubjectHierarchyFolderPlugin.h"
#include "qTarnelSubjectHierarchyOpacityPlugin.h"
#include "qTarnelSubjectHierarchyParseLocalDataPlugin.h"
#include "qTarnelSubjectHierarchyPluginHandler.h"
#include "qTarnelSubjectHierarchyRegisterPlugin.h"
#include "qTarnelSubjectHierarchyViewContextMenuPlugin.h"
#include "qTarnelSubjectHierarchyVisibilityPlugin.h"

#include <qTarnelApplication.h>
#include <qTarnelCoreApplication.h>

#include <QAction>
#include <QCursor>
#include <QDebug>
#include <QMenu>
#include <QMetaType>
#include <QPointer>
#include <QVariant>

#include <vtkCallbackCommand.h>
#include <vtkCollection.h>
#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLEventIds.h>
#include <vtkKSDLInteractionEventData.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkSmartPointer.h>
#include <vtkTarnelApplicationLogic.h>
#include <vtkWeakPointer.h>

#include <algorithm>
#include <vector>

namespace
{
// An action without a "section" property sorts as 0.0, so it shares the place of actions set to
// section 0.
double sectionOf(const QAction* action)
{
  const QVariant section = action->property("section");
  return section.isValid() ? section.toDouble() : 0.0;
}

// Maps a fractional position to the whole section that decides where separators go. For positive
// values this rounds to the nearest: 1.2 gives 1 and 1.6 gives 2, so positions within one section
// should stay below the half.
int sectionIndex(const QAction* action)
{
  // Truncated toward zero: -99.7 + 0.5 gives -99.
  return static_cast<int>(sectionOf(action) + 0.5);
}

// The removal handlers skip their work while this holds, since the whole scene is going away;
// onSceneCloseEnded sets the hierarchy up again afterwards. A null scene counts as not closing.
bool isClosing(vtkKSDLScene* scene)
{
  return scene && scene->IsBatchProcessing() && scene->IsClosing();
}

// While this holds, onNodeAdded leaves nodes alone, because the hierarchy being read may already
// bring items for them; onSceneImportEnded adds those that remain without one.
bool isImporting(vtkKSDLScene* scene)
{
  return scene && scene->IsBatchProcessing() && scene->IsImporting();
}

// Item attribute that holds the action names allowed for one item, joined with ";". Renaming it
// would orphan the lists already stored on items.
const char* const AllowedViewActionsAttribute = "allowedViewContextMenuActions";
} // namespace

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyPluginLogicPrivate
{
public:
  // Set by the constructor after allocation; addNode dereferences it without a check, so it must
  // be set before a node can be added.
  qTarnelSubjectHierarchyPluginLogic* q_ptr = nullptr;
  // Created without a parent widget, so the destructor has to delete it.
  QMenu* ViewContextMenu = nullptr;
  QAction* EditPropertiesAction = nullptr;
  // Guarded pointers, in registration order: the actions belong to whoever registered them and may
  // be deleted first. Such an entry turns null and viewActions leaves it out.
  QList<QPointer<QAction>> ViewContextMenuActions;
  // Item of the latest view menu event. editProperties reads it when its action is triggered, as
  // the action itself carries no item.
  vtkIdType ViewMenuEventItemID = 0;
  // Object names that may appear in the view menu, for whatever item is clicked; an empty list
  // allows every action.
  QStringList AllowedViewContextMenuActionNames;

  // Weak, so that a scene deleted in the meantime reads as null when setKSDLScene disconnects from
  // the previous one.
  vtkWeakPointer<vtkKSDLScene> ObservedScene;
  vtkWeakPointer<vtkTarnelApplicationLogic> ObservedApplicationLogic;

  /// The display events of every displayable node and display node reach
  /// the logic through these two shared commands: each node holds one
  /// observer entry, where a Qt connection object for each node held about
  /// 2.5 kB (5 MiB in a scene of 2,000 nodes). The logic's destructor
  /// clears their client data; nodes that outlive it keep a command that
  /// does nothing.
  vtkSmartPointer<vtkCallbackCommand> DisplayModifiedCommand;
  // Sits on display nodes and listens for menu events, while the command above sits on displayable
  // nodes and listens for display changes.
  vtkSmartPointer<vtkCallbackCommand> DisplayMenuCommand;

  static void onDisplayModified(vtkObject* caller, unsigned long, void* clientData, void* callData)
  {
    // Client data is null once the logic is destroyed, and the event is then dropped.
    if (auto* logic = static_cast<qTarnelSubjectHierarchyPluginLogic*>(clientData))
    {
      logic->onDisplayNodeModified(caller, static_cast<vtkObject*>(callData));
    }
  }
  static void onDisplayMenu(vtkObject* caller, unsigned long, void* clientData, void* callData)
  {
    if (auto* logic = static_cast<qTarnelSubjectHierarchyPluginLogic*>(clientData))
    {
      logic->onDisplayMenuEvent(caller, static_cast<vtkObject*>(callData));
    }
  }
  /// Makes \a command observe \a event of \a object, once.
  static void observeOnce(vtkObject* object, unsigned long event, vtkCallbackCommand* command)
  {
    // The test looks for this very command, so other observers of the same event do not get in the
    // way. Without it, a node visited by several sweeps would call the logic once for each visit.
    if (object && !object->HasObserver(event, command))
    {
      object->AddObserver(event, command);
    }
  }
  qTarnelSubjectHierarchyPluginLogic::MenuRunner Runner;

  // The registered actions that still exist, in registration order. buildMenuFromActions sorts
  // stably, so this order also decides between actions of equal section.
  QList<QAction*> viewActions() const
  {
    QList<QAction*> actions;
    for (const QPointer<QAction>& action : this->ViewContextMenuActions)
    {
      if (action)
      {
        actions << action.data();
      }
    }
    return actions;
  }

  /// The view menu is built when it is first asked for (every plug-in
  /// registered at start adds its actions, and nobody sees the menu before
  /// the first right-click in a view); once handed out, it is kept up to
  /// date at each change, for whoever holds it.
  bool ViewMenuOutOfDate = true;
  // Set by viewContextMenu() and not reset. From then on a caller may hold the menu pointer and
  // would not notice a mere out-of-date flag.
  bool ViewMenuHandedOut = false;
  // Marks the menu stale and refills it at once only if it was handed out. Thirty actions
  // registered at start thus cost thirty flag writes and one build, not thirty builds.
  void rebuildViewMenu()
  {
    this->ViewMenuOutOfDate = true;
    if (this->ViewMenuHandedOut)
    {
      this->viewMenu();
    }
  }
  // Refills the same QMenu object in place, so pointers handed out earlier stay valid across
  // changes.
  QMenu* viewMenu()
  {
    if (this->ViewMenuOutOfDate)
    {
      this->ViewMenuOutOfDate = false;
      qTarnelSubjectHierarchyPluginLogic::buildMenuFromActions(this->ViewContextMenu, this->viewActions(),
        this->AllowedViewContextMenuActionNames);
    }
    return this->ViewContextMenu;
  }

  /// Adds the node under the scene item through \a plugin; logs a failure.
  bool addNode(qTarnelSubjectHierarchyAbstractPlugin* plugin, vtkKSDLNode* node, vtkIdType sceneItemID,
    const char* function)
  {
    // Observing comes after the plug-in has succeeded: a node that was refused has no item for
    // which a menu could be shown.
    if (plugin->addNodeToSubjectHierarchy(node, sceneItemID))
    {
      this->q_ptr->observeNode(node);
      return true;
    }
    qCritical("%s: Failed to add node %s through plugin '%s'", function, node->GetName() ? node->GetName() : "",
      qPrintable(plugin->name()));
    return false;
  }
};

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyPluginLogic::qTarnelSubjectHierarchyPluginLogic(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyPluginLogicPrivate)
{
  // The commands are set up first and the core plug-ins registered last, so that the private state
  // is complete before code outside this class runs.
  Q_D(qTarnelSubjectHierarchyPluginLogic);
  d->DisplayModifiedCommand = vtkSmartPointer<vtkCallbackCommand>::New();
  d->DisplayModifiedCommand->SetCallback(qTarnelSubjectHierarchyPluginLogicPrivate::onDisplayModified);
  d->DisplayModifiedCommand->SetClientData(this);
  d->DisplayMenuCommand = vtkSmartPointer<vtkCallbackCommand>::New();
  d->DisplayMenuCommand->SetCallback(qTarnelSubjectHierarchyPluginLogicPrivate::onDisplayMenu);
  d->DisplayMenuCommand->SetClientData(this);
  d->q_ptr = this;
  // Invokable operations with item IDs are callable from scripts.
  qRegisterMetaType<vtkIdType>("vtkIdType");

  d->ViewContextMenu = new QMenu();
  d->EditPropertiesAction = new QAction(tr("Edit properties..."), this);
  d->EditPropertiesAction->setObjectName("EditPropertiesAction");
  qTarnelSubjectHierarchyAbstractPlugin::setActionPosition(d->EditPropertiesAction,
    qTarnelSubjectHierarchyAbstractPlugin::SectionNode, 30);
  connect(d->EditPropertiesAction, &QAction::triggered, this, &qTarnelSubjectHierarchyPluginLogic::editProperties);
  // Registered before any plug-in action, so it comes first among actions of the same section.
  // Nothing is built yet; the menu is just marked out of date.
  this->registerViewContextMenuAction(d->EditPropertiesAction);

  this->registerCorePlugins();
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyPluginLogic::~qTarnelSubjectHierarchyPluginLogic()
{
  Q_D(qTarnelSubjectHierarchyPluginLogic);
  // Nodes share ownership of the two commands and can still fire them after this point; clearing
  // the pointer keeps their callbacks from reaching a destroyed logic.
  d->DisplayModifiedCommand->SetClientData(nullptr);
  d->DisplayMenuCommand->SetClientData(nullptr);
  // Deferred deletion lets an event handler of the menu or the action that is still running finish
  // first.
  d->ViewContextMenu->deleteLater();
  d->EditPropertiesAction->deleteLater();
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogic::registerCorePlugins()
{
  // The handler is a process-wide singleton that outlives a single logic, so these plug-ins are
  // registered with the first logic, and later ones find the names taken.
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  // Registration order is the order of the confidence questions and of ties.
  const QList<qTarnelSubjectHierarchyAbstractPlugin*> plugins = { new qTarnelSubjectHierarchyViewContextMenuPlugin(),
    new qTarnelSubjectHierarchyFolderPlugin(), new qTarnelSubjectHierarchyParseLocalDataPlugin(),
    new qTarnelSubjectHierarchyCloneNodePlugin(), new qTarnelSubjectHierarchyRegisterPlugin(),
    new qTarnelSubjectHierarchyOpacityPlugin(), new qTarnelSubjectHierarchyVisibilityPlugin(),
    new qTarnelSubjectHierarchyExportPlugin(), new qTarnelSubjectHierarchyExpandToDepthPlugin() };
  // On success the handler becomes the owner, so a plug-in may be deleted here only when it was
  // refused.
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : plugins)
  {
    if (!handler->registerPlugin(plugin))
    {
      // Registered already (a second logic); the refused one is not kept.
      delete plugin;
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogic::setKSDLScene(vtkKSDLScene* scene)
{
  // Moves the observations from the previous scene to the new one; either may be null. The
  // hierarchy node is resolved before the scene slots are connected, so its creation does not pass
  // through onNodeAdded for a newly set scene.
  Q_D(qTarnelSubjectHierarchyPluginLogic);
  this->qTarnelObject::setKSDLScene(scene);
  // A scene without hierarchy gets one now, so that its nodes have a
  // place and the handler watches it from the start.
  if (scene)
  {
    vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  }
  qTarnelSubjectHierarchyPluginHandler::instance()->setKSDLScene(scene);

  vtkKSDLScene* previous = d->ObservedScene;
  // Reconnecting drops the old scene's connection in the same step, so setting a scene again does
  // not make a slot run twice for one event.
  this->qvtkReconnect(previous, scene, vtkKSDL::SceneNodeAddedEvent, this, SLOT(onNodeAdded(vtkObject*, vtkObject*)));
  this->qvtkReconnect(previous, scene, vtkKSDL::SceneNodeAboutToBeRemovedEvent, this,
    SLOT(onNodeAboutToBeRemoved(vtkObject*, vtkObject*)));
  this->qvtkReconnect(previous, scene, vtkKSDL::SceneNodeRemovedEvent, this,
    SLOT(onNodeRemoved(vtkObject*, vtkObject*)));
  // VTK calls observers of higher priority first. With 10.0 the missing items are added before
  // observers at the default priority react to the end of the import; the end of batch processing
  // below uses the same value.
  this->qvtkReconnect(previous, scene, vtkKSDL::SceneEndImportEvent, this, SLOT(onSceneImportEnded(vtkObject*)), 10.0);
  this->qvtkReconnect(previous, scene, vtkKSDL::SceneEndCloseEvent, this, SLOT(onSceneCloseEnded(vtkObject*)));
  this->qvtkReconnect(previous, scene, vtkKSDL::SceneEndRestoreEvent, this, SLOT(onSceneRestoreEnded(vtkObject*)));
  this->qvtkReconnect(previous, scene, vtkKSDL::SceneEndBatchProcessEvent, this,
    SLOT(onSceneBatchProcessEnded(vtkObject*)), 10.0);
  // Updated after the reconnects, which still need the old value.
  d->ObservedScene = scene;

  qTarnelApplication* app = qTarnelApplication::application();
  vtkTarnelApplicationLogic* appLogic = app ? app->applicationLogic() : nullptr;
  if (appLogic)
  {
    // This is the source of menu events for an empty spot of a view. It goes to the same slot as
    // the display nodes' events, which tells the two apart by the caller's type.
    this->qvtkReconnect(d->ObservedApplicationLogic, appLogic, vtkKSDL::ApplicationLogicShowViewContextMenuEvent, this,
      SLOT(onDisplayMenuEvent(vtkObject*, vtkObject*)));
    d->ObservedApplicationLogic = appLogic;
  }
  else
  {
    qWarning("%s error: application logic is not found. Cannot observe show view context menu event", Q_FUNC_INFO);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogic::observeNode(vtkKSDLNode* node)
{
  // Watches a displayable node for display changes; other node types are ignored. Its display
  // nodes are not touched here: onDisplayNodeModified attaches the menu command to them when a
  // display event arrives. Calling this again for the same node has no effect.
  vtkKSDLDisplayableNode* displayableNode = vtkKSDLDisplayableNode::SafeDownCast(node);
  if (!displayableNode)
  {
    return;
  }
  Q_D(qTarnelSubjectHierarchyPluginLogic);
  qTarnelSubjectHierarchyPluginLogicPrivate::observeOnce(displayableNode, vtkKSDL::DisplayModifiedEvent,
    d->DisplayModifiedCommand);
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyAbstractPlugin* qTarnelSubjectHierarchyPluginLogic::subjectHierarchyPluginByName(
  QString name) const
{
  return qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName(name);
}

//-----------------------------------------------------------------------------
vtkIdType qTarnelSubjectHierarchyPluginLogic::currentSubjectHierarchyItem() const
{
  return qTarnelSubjectHierarchyPluginHandler::instance()->currentItem();
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogic::setCurrentSubjectHierarchyItem(vtkIdType itemID)
{
  qTarnelSubjectHierarchyPluginHandler::instance()->setCurrentItem(itemID);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogic::onNodeAdded(vtkObject* sceneObject, vtkObject* nodeObject)
{
  // Gives a single new node its item under the scene item. Nodes hidden from editors are skipped,
  // and so is a node for which no plug-in has a confidence above 0.
  Q_D(qTarnelSubjectHierarchyPluginLogic);
  vtkKSDLScene* scene = vtkKSDLScene::SafeDownCast(sceneObject);
  if (!scene)
  {
    return;
  }
  // A hierarchy node is not data to be listed in the hierarchy. Its arrival may leave the scene
  // with more than one, so they are resolved to a single node instead.
  if (vtkKSDLSubjectHierarchyNode::SafeDownCast(nodeObject))
  {
    vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
    return;
  }
  vtkKSDLNode* node = vtkKSDLNode::SafeDownCast(nodeObject);
  if (!node || isImporting(scene) || node->GetHideFromEditors())
  {
    return;
  }
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  const QList<qTarnelSubjectHierarchyAbstractPlugin*> candidates =
    handler->pluginsForAddingNodeToSubjectHierarchy(node, vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID);
  if (candidates.isEmpty())
  {
    return;
  }
  // The list holds only plug-ins that share the highest confidence. With confidences 0.5, 0.9 and
  // 0.9 it has two entries and the user is asked; with 0.5 and 0.9 it has one, taken without a
  // question.
  qTarnelSubjectHierarchyAbstractPlugin* chosen = candidates.first();
  if (candidates.size() > 1)
  {
    const QString text = tr("Equal confidence number found for more than one subject hierarchy plugin for adding "
                            "new node to subject hierarchy.\n\nSelect plugin to add node named\n'%1'\n(type %2)")
                           .arg(QString::fromUtf8(node->GetName() ? node->GetName() : ""),
                             QString::fromUtf8(node->GetNodeTagName() ? node->GetNodeTagName() : ""));
    chosen = handler->selectPluginFromDialog(text, candidates);
  }
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(node->GetScene());
  if (!shNode)
  {
    // Nothing to add the item to.
    qCritical("%s: Failed to access subject hierarchy node", Q_FUNC_INFO);
    return;
  }
  d->addNode(chosen, node, shNode->GetSceneItemID(), Q_FUNC_INFO);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogic::onNodeAboutToBeRemoved(vtkObject* sceneObject, vtkObject* nodeObject)
{
  // Runs before the removal, while the item can still be looked up by its data node. During a
  // scene close it does nothing, as the items need no removal one by one.
  vtkKSDLScene* scene = vtkKSDLScene::SafeDownCast(sceneObject);
  vtkKSDLNode* node = vtkKSDLNode::SafeDownCast(nodeObject);
  if (!scene || !node || vtkKSDLSubjectHierarchyNode::SafeDownCast(node) || isClosing(scene))
  {
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(node->GetScene());
  if (!shNode)
  {
    // Nothing holds an item of the node.
    qCritical("%s: Failed to access subject hierarchy node", Q_FUNC_INFO);
    return;
  }
  const vtkIdType itemID = shNode->GetItemByDataNode(node);
  // A normal case, not an error: nodes hidden from editors or claimed by no plug-in have no item.
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return;
  }
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  // Rendering is paused around the removal so that views do not draw the steps in between. Every
  // pause needs its resume, so there must be no early return between the two.
  if (app)
  {
    app->pauseRender();
  }
  // The item alone: its children stay.
  shNode->RemoveItem(itemID, false, false);
  if (app)
  {
    app->resumeRender();
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogic::onNodeRemoved(vtkObject* sceneObject, vtkObject* nodeObject)
{
  // Reacts to the removal of a hierarchy node outside a scene close. The items went with it, so
  // the hierarchy is resolved again and refilled from the data nodes; other nodes were dealt with
  // before their removal.
  vtkKSDLScene* scene = vtkKSDLScene::SafeDownCast(sceneObject);
  if (!scene || isClosing(scene) || !vtkKSDLSubjectHierarchyNode::SafeDownCast(nodeObject))
  {
    return;
  }
  vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  this->addSupportedDataNodesToSubjectHierarchy();
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogic::addSupportedDataNodesToSubjectHierarchy()
{
  // The sweep behind import, batch end and loss of the hierarchy node. It can be repeated at will:
  // nodes that have an item keep it and are merely observed, so a second run adds no duplicates.
  Q_D(qTarnelSubjectHierarchyPluginLogic);
  vtkKSDLScene* scene = this->ksdlScene();
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene);
  if (!shNode)
  {
    qCritical("%s: Failed to access subject hierarchy node", Q_FUNC_INFO);
    return;
  }
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass("vtkKSDLNode", nodes);
  // Nodes are held while plug-ins add them: adding may add other nodes.
  std::vector<vtkSmartPointer<vtkKSDLNode>> held(nodes.begin(), nodes.end());
  for (vtkKSDLNode* node : held)
  {
    // The scene is compared again for each node because an earlier addition in this loop may have
    // taken the node out of it; the held reference keeps the object alive but not in the scene.
    if (node->GetHideFromEditors() || node->GetScene() != scene || vtkKSDLSubjectHierarchyNode::SafeDownCast(node))
    {
      continue;
    }
    if (shNode->GetItemByDataNode(node) != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
    {
      // Such an item can come from an imported hierarchy without passing through addNode, so the
      // node may not be observed yet.
      this->observeNode(node);
      continue;
    }
    const QList<qTarnelSubjectHierarchyAbstractPlugin*> candidates =
      handler->pluginsForAddingNodeToSubjectHierarchy(node, vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID);
    if (!candidates.isEmpty())
    {
      // No question here: ties go to the earliest registered plug-in.
      d->addNode(candidates.first(), node, shNode->GetSceneItemID(), Q_FUNC_INFO);
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogic::onSceneImportEnded(vtkObject* sceneObject)
{
  // Makes up for the nodes onNodeAdded skipped during the import. An import can bring its own
  // hierarchy node, so the hierarchy is resolved first; otherwise the sweep could put items into a
  // node about to be merged away.
  vtkKSDLScene* scene = vtkKSDLScene::SafeDownCast(sceneObject);
  if (!scene)
  {
    return;
  }
  vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  this->addSupportedDataNodesToSubjectHierarchy();
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogic::onSceneCloseEnded(vtkObject* sceneObject)
{
  vtkKSDLScene* scene = vtkKSDLScene::SafeDownCast(sceneObject);
  if (!scene)
  {
    return;
  }
  // Closing can replace the hierarchy node, so the handler is told to observe the one now in the
  // scene; without that it would miss the items added to it.
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  if (shNode)
  {
    qTarnelSubjectHierarchyPluginHandler::instance()->observeSubjectHierarchyNode(shNode);
  }
  else
  {
    qCritical("%s: There must be a subject hierarchy node in the scene", Q_FUNC_INFO);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogic::onSceneRestoreEnded(vtkObject* sceneObject)
{
  // A restore can change which hierarchy nodes the scene holds, so they are resolved to one. Items
  // are not added here.
  vtkKSDLScene* scene = vtkKSDLScene::SafeDownCast(sceneObject);
  if (scene)
  {
    vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogic::onSceneBatchProcessEnded(vtkObject* sceneObject)
{
  // First removes items left without their data node, then adds items for nodes that have none.
  vtkKSDLScene* scene = vtkKSDLScene::SafeDownCast(sceneObject);
  if (!scene)
  {
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = scene->GetSubjectHierarchyNode();
  if (!shNode)
  {
    qCritical("%s: There must be a subject hierarchy node in the scene", Q_FUNC_INFO);
    return;
  }
  // Items whose data node left the scene while batch processing held back
  // the removal events.
  std::vector<vtkIdType> items;
  shNode->GetItemChildren(shNode->GetSceneItemID(), items, true);
  for (vtkIdType itemID : items)
  {
    // The IDs were collected before the loop, and a removal may take further items with it, so
    // each one is checked before it is queried.
    if (!shNode->HasItem(itemID))
    {
      continue;
    }
    // Having no data node is normal for items with a level, for those owned by "Segments" and for
    // virtual branches, so these stay. What remains was made for a data node that is gone.
    // Dropping one of these tests would delete valid items.
    if (shNode->GetItemLevel(itemID).empty() && shNode->GetItemOwnerPluginName(itemID) != "Segments" &&
        !shNode->HasItemAttribute(itemID, vtkKSDLSubjectHierarchyNode::GetVirtualBranchAttributeName()) &&
        !shNode->GetItemDataNode(itemID))
    {
      shNode->RemoveItem(itemID, false, false);
    }
  }
  this->addSupportedDataNodesToSubjectHierarchy();
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogic::registerViewContextMenuAction(QAction* action)
{
  // The action is not taken over: the caller keeps ownership and may delete it at any time. Its
  // object name should be set, since the allowed lists are compared with that name.
  Q_D(qTarnelSubjectHierarchyPluginLogic);
  if (!action)
  {
    return;
  }
  d->ViewContextMenuActions << QPointer<QAction>(action);
  d->rebuildViewMenu();
}

//-----------------------------------------------------------------------------
QStringList qTarnelSubjectHierarchyPluginLogic::registeredViewContextMenuActionNames() const
{
  // Names every living action, including those the allowed list currently keeps out of the menu,
  // so the result can be used to compose such a list.
  Q_D(const qTarnelSubjectHierarchyPluginLogic);
  QStringList names;
  for (QAction* action : d->viewActions())
  {
    names << action->objectName();
  }
  return names;
}

//-----------------------------------------------------------------------------
QStringList qTarnelSubjectHierarchyPluginLogic::allowedViewContextMenuActionNames() const
{
  Q_D(const qTarnelSubjectHierarchyPluginLogic);
  return d->AllowedViewContextMenuActionNames;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogic::setAllowedViewContextMenuActionNames(QStringList actionObjectNames)
{
  Q_D(qTarnelSubjectHierarchyPluginLogic);
  // Replaces the list as a whole. It decides which actions are put into the menu, whereas the list
  // of an item hides actions for a single menu event.
  d->AllowedViewContextMenuActionNames = actionObjectNames;
  d->rebuildViewMenu();
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogic::setAllowedViewContextMenuActionNamesForItem(vtkIdType itemID,
  const QStringList& actionObjectNames)
{
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(this->ksdlScene());
  if (!shNode)
  {
    qWarning("%s failed: invalid subject hierarchy node", Q_FUNC_INFO);
    return;
  }
  // The names are stored as one string, for example "ActionA;ActionB", so an object name must not
  // contain a semicolon.
  shNode->SetItemAttribute(itemID, AllowedViewActionsAttribute, actionObjectNames.join(";").toUtf8().constData());
}

//-----------------------------------------------------------------------------
QStringList qTarnelSubjectHierarchyPluginLogic::allowedViewContextMenuActionNamesForItem(vtkIdType itemID)
{
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(this->ksdlScene());
  if (!shNode)
  {
    qWarning("%s failed: invalid subject hierarchy node", Q_FUNC_INFO);
    return QStringList();
  }
  const QString names = QString::fromStdString(shNode->GetItemAttribute(itemID, AllowedViewActionsAttribute));
  // Splitting an empty string with KeepEmptyParts would give a list of one empty name.
  // onDisplayMenuEvent would take that for a restriction and hide every action with a name, so an
  // empty list, meaning no restriction, is returned instead.
  if (names.isEmpty())
  {
    return QStringList();
  }
  return names.split(";", Qt::KeepEmptyParts, Qt::CaseSensitive);
}

//-----------------------------------------------------------------------------
QMenu* qTarnelSubjectHierarchyPluginLogic::viewContextMenu() const
{
  Q_D(const qTarnelSubjectHierarchyPluginLogic);
  // The getter is const for callers but builds the menu on first use, hence the cast. The flag is
  // set first, so every later change reaches the caller's menu immediately.
  qTarnelSubjectHierarchyPluginLogicPrivate* mutableD = const_cast<qTarnelSubjectHierarchyPluginLogicPrivate*>(d);
  mutableD->ViewMenuHandedOut = true;
  return mutableD->viewMenu();
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogic::setViewContextMenuRunner(MenuRunner runner)
{
  Q_D(qTarnelSubjectHierarchyPluginLogic);
  // An empty function brings back the normal menu at the cursor.
  d->Runner = std::move(runner);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogic::onDisplayNodeModified(vtkObject* caller, vtkObject* callData)
{
  // Makes sure the display nodes concerned report menu events. This runs on every display change,
  // so it relies on observeOnce to attach the command a single time.
  Q_D(qTarnelSubjectHierarchyPluginLogic);
  vtkCallbackCommand* command = d->DisplayMenuCommand;
  auto connectMenuEvent = [command](vtkKSDLDisplayNode* displayNode) {
    qTarnelSubjectHierarchyPluginLogicPrivate::observeOnce(displayNode, vtkKSDL::DisplayNodeMenuEvent, command);
  };
  // When the event names the display node that changed, that one is enough; otherwise all display
  // nodes of the caller are gone through. Null entries are ignored by observeOnce.
  if (vtkKSDLDisplayNode* displayNode = vtkKSDLDisplayNode::SafeDownCast(callData))
  {
    connectMenuEvent(displayNode);
    return;
  }
  if (vtkKSDLDisplayableNode* displayableNode = vtkKSDLDisplayableNode::SafeDownCast(caller))
  {
    for (int i = 0; i < displayableNode->GetNumberOfDisplayNodes(); ++i)
    {
      connectMenuEvent(displayableNode->GetNthDisplayNode(i));
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogic::onDisplayMenuEvent(vtkObject* caller, vtkObject* callData)
{
  // Works in a fixed order: find the item, let the plug-ins show their actions, hide what the item
  // does not allow, then run the menu. Any failure to find the item ends it before an action is
  // changed.
  Q_D(qTarnelSubjectHierarchyPluginLogic);
  vtkKSDLInteractionEventData* eventData = vtkKSDLInteractionEventData::SafeDownCast(callData);
  if (!eventData)
  {
    qCritical("%s: Menu event called with invalid event data", Q_FUNC_INFO);
    return;
  }
  vtkIdType itemID = vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  if (vtkKSDLDisplayNode* displayNode = vtkKSDLDisplayNode::SafeDownCast(caller))
  {
    vtkKSDLScene* scene = displayNode->GetScene();
    if (!scene)
    {
      qCritical("%s: Invalid object type calling display menu event", Q_FUNC_INFO);
      return;
    }
    vtkKSDLDisplayableNode* displayableNode = displayNode->GetDisplayableNode();
    if (!displayableNode)
    {
      qCritical("%s: Unable to get displayable node from display node %s", Q_FUNC_INFO,
        displayNode->GetID() ? displayNode->GetID() : "");
      return;
    }
    vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene);
    if (!shNode)
    {
      qCritical("%s: Failed to access subject hierarchy node", Q_FUNC_INFO);
      return;
    }
    // The hierarchy lists the displayable node, not its display node, so the item is looked up
    // through the former.
    itemID = shNode->GetItemByDataNode(displayableNode);
    if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
    {
      qCritical("%s: Failed to find displayable node %s in subject hierarchy", Q_FUNC_INFO,
        displayableNode->GetName() ? displayableNode->GetName() : "Unnamed");
      return;
    }
  }
  else
  {
    // A click on an empty spot of a view: the menu of the scene.
    qTarnelCoreApplication* app = qTarnelCoreApplication::application();
    vtkTarnelApplicationLogic* appLogic = app ? app->applicationLogic() : nullptr;
    vtkKSDLScene* scene = appLogic ? appLogic->GetKSDLScene() : nullptr;
    if (!scene)
    {
      qCritical("%s: Failed to access application logic or scene", Q_FUNC_INFO);
      return;
    }
    vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene);
    if (!shNode)
    {
      qCritical("%s: Failed to access subject hierarchy node", Q_FUNC_INFO);
      return;
    }
    itemID = shNode->GetSceneItemID();
  }

  // What the plug-ins learn about the click. "ViewNodeID" and "WorldPosition" are left out when
  // unknown, so a plug-in has to test for the key rather than read a default as a real position.
  QVariantMap eventDataMap;
  eventDataMap["ComponentType"] = eventData->GetComponentType();
  eventDataMap["ComponentIndex"] = eventData->GetComponentIndex();
  if (vtkKSDLAbstractViewNode* viewNode = eventData->GetViewNode())
  {
    eventDataMap["ViewNodeID"] = QString::fromUtf8(viewNode->GetID() ? viewNode->GetID() : "");
  }
  if (eventData->IsWorldPositionValid())
  {
    const double* position = eventData->GetWorldPosition();
    eventDataMap["WorldPosition"] = QVariantList() << position[0] << position[1] << position[2];
  }

  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : handler->allPlugins())
  {
    // Hiding comes before showing for each plug-in, so actions shown for the previously clicked
    // item do not linger. The default plug-in is included.
    plugin->hideAllContextMenuActions();
    plugin->showViewContextMenuActionsForItem(itemID, eventDataMap);
  }

  qTarnelSubjectHierarchyAbstractPlugin* owner = itemID != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID
                                                   ? handler->getOwnerPluginForSubjectHierarchyItem(itemID)
                                                   : nullptr;
  // This action belongs to the logic, not to a plug-in, so the loop above does not handle it and
  // its visibility is set here for each event.
  d->EditPropertiesAction->setVisible(owner && owner->canEditProperties(itemID));

  const QStringList allowedForItem = this->allowedViewContextMenuActionNamesForItem(itemID);
  // Can only hide, so it must follow all the steps that show actions. With "ActionA" as the sole
  // allowed name, ActionA stays as its plug-in left it and the others are hidden,
  // "EditPropertiesAction" among them.
  if (!allowedForItem.isEmpty())
  {
    for (QAction* action : d->viewActions())
    {
      if (!allowedForItem.contains(action->objectName()))
      {
        action->setVisible(false);
      }
    }
  }

  // Stored before the menu runs, because the triggered action calls editProperties while the menu
  // is still executing.
  d->ViewMenuEventItemID = itemID;
  QMenu* menu = d->viewMenu();
  // QMenu counts visible actions here, so a menu whose actions are all hidden is not opened.
  if (menu->isEmpty())
  {
    return;
  }
  if (d->Runner)
  {
    d->Runner(menu);
  }
  else
  {
    menu->move(QCursor::pos());
    menu->exec();
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogic::editProperties()
{
  // Passes the item of the last menu event on to its owner plug-in. The owner is looked up again,
  // as it may have changed since the menu was opened.
  Q_D(qTarnelSubjectHierarchyPluginLogic);
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  if (!handler->subjectHierarchyNode())
  {
    qCritical("%s failed: Invalid subject hierarchy node", Q_FUNC_INFO);
    return;
  }
  if (d->ViewMenuEventItemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical("%s failed: Invalid current item", Q_FUNC_INFO);
    return;
  }
  qTarnelSubjectHierarchyAbstractPlugin* owner = handler->getOwnerPluginForSubjectHierarchyItem(d->ViewMenuEventItemID);
  if (!owner)
  {
    qCritical("%s failed: Invalid owner plugin", Q_FUNC_INFO);
    return;
  }
  owner->editProperties(d->ViewMenuEventItemID);
}

//-----------------------------------------------------------------------------
QString qTarnelSubjectHierarchyPluginLogic::buildMenuFromActions(QMenu* menu, QList<QAction*> actions,
  const QStringList& allowedActions)
{
  // Fills the menu, or describes the same layout as text when the menu is null. With a menu the
  // returned text stays empty.
  QString text;
  if (menu)
  {
    // Done before the check for an empty list, so that a menu whose last action is gone ends up
    // empty. Separators from the previous build belong to the menu and are deleted; actions owned
    // elsewhere are merely taken out.
    menu->clear();
  }
  actions.removeAll(nullptr);
  if (actions.isEmpty())
  {
    return text;
  }
  // Stable, so that actions of equal section keep the order in which they were given.
  std::stable_sort(actions.begin(), actions.end(),
    [](const QAction* a, const QAction* b) { return sectionOf(a) < sectionOf(b); });
  // Starting from the lowest section means no separator is put before its actions. Sections 0, 0.3
  // and 1.2 have the indices 0, 0 and 1, which gives a single separator, in front of the third
  // action.
  int currentIndex = sectionIndex(actions.first());
  for (QAction* action : actions)
  {
    if (!allowedActions.isEmpty() && !allowedActions.contains(action->objectName()))
    {
      continue;
    }
    const int index = sectionIndex(action);
    // Tested after the filter, so a section whose actions are all filtered out adds no separator
    // of its own. A jump over several sections, such as from 1 to 4, gives one separator.
    if (index > currentIndex)
    {
      currentIndex = index;
      if (menu)
      {
        menu->addSeparator();
      }
      else
      {
        text += QString("------ (%1)\n").arg(index);
      }
    }
    if (menu)
    {
      menu->addAction(action);
    }
    else
    {
      // Prints the exact section, not the rounded index, so the reason for the order can be read
      // from the text.
      text += QString("%1 (%2)\n").arg(action->text()).arg(sectionOf(action));
    }
  }
  return text;
}
