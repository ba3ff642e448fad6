/*
 * Keeps the registry of subject hierarchy plug-ins and decides which of them owns each item. Scene
 * and hierarchy node events enter through one static callback: an added item is offered to the
 * registered plug-ins, the highest confidence wins, and the winner's name is stored on the item in
 * the node. Later calls read that name back and look the plug-in up again, so names must stay
 * unique among registered plug-ins. A default plug-in, held outside the registry, takes items
 * nobody else claims. The handler also shares the current selection, the tree view and the display
 * settings, and a scene must be set before calls that need the hierarchy node.
 */
#include "qTarnelSubjectHierarchyPluginHandler.h"

#include "qKSDLSubjectHierarchyTreeView.h"
#include "qTarnelSubjectHierarchyAbstractPlugin.h"
#include "qTarnelSubjectHierarchyDefaultPlugin.h"
#include "qTarnelSubjectHierarchyPluginLogic.h"

#include <qTarnelApplication.h>
#include <qTarnelCoreApplication.h>

#include <ctkSettingsDialog.h>

#include <QAction>
#include <QDebug>
#include <QHash>
#include <QInputDialog>
#include <QPointer>
#include <QSettings>

#include <vtkCallbackCommand.h>
#include <vtkIdList.h>
#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLEventIds.h>
#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <functional>
#include <set>
#include <vector>

namespace
{
// Getter and setter of an option share its key. Changing the text of a key makes values already
// stored under the old one unreachable, and the option falls back to its default.
const char* const AutoDeleteChildrenKey = "SubjectHierarchy/AutoDeleteSubjectHierarchyChildren";
const char* const DisplayPatientIDKey = "SubjectHierarchy/DisplayPatientIDInSubjectHierarchyItemName";
const char* const DisplayPatientBirthDateKey = "SubjectHierarchy/DisplayPatientBirthDateInSubjectHierarchyItemName";
const char* const DisplayStudyIDKey = "SubjectHierarchy/DisplayStudyIDInSubjectHierarchyItemName";
const char* const DisplayStudyDateKey = "SubjectHierarchy/DisplayStudyDateInSubjectHierarchyItemName";

/// Deletes the handler when the program ends.
class qTarnelSubjectHierarchyPluginHandlerCleanup
{
public:
  // Runs during static destruction, after main has returned. If cleanup was called earlier, the
  // instance pointer is null and deleting it does nothing.
  ~qTarnelSubjectHierarchyPluginHandlerCleanup() { qTarnelSubjectHierarchyPluginHandler::cleanup(); }
};
// Exists for its destructor alone.
qTarnelSubjectHierarchyPluginHandlerCleanup HandlerCleanup;
} // namespace

// Stays null until instance() is first called, and becomes null again in cleanup().
qTarnelSubjectHierarchyPluginHandler* qTarnelSubjectHierarchyPluginHandler::m_Instance = nullptr;

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyPluginHandlerPrivate
{
public:
  // Kept in order of registration. mostConfident preserves that order, so among equal candidates
  // the first one is the plug-in registered earliest.
  QList<qTarnelSubjectHierarchyAbstractPlugin*> RegisteredPlugins;
  /// Names of the registered plug-ins, known after their destruction began.
  QHash<QObject*, QString> RegisteredNames;
  // Not part of RegisteredPlugins, so it takes no part in confidence contests and has to be
  // deleted separately.
  qTarnelSubjectHierarchyDefaultPlugin* DefaultPlugin = nullptr;
  // The selection; currentItem() yields an item just when this holds exactly one.
  QList<vtkIdType> CurrentItems;
  // Turns null by itself when the view is deleted.
  QPointer<qKSDLSubjectHierarchyTreeView> CurrentTreeView;
  // A weak pointer: the handler does not keep the scene alive and sees null once it is gone.
  vtkWeakPointer<vtkKSDLScene> Scene;
  // The node that carries the callback at present, remembered so that the callback can be taken
  // off again.
  vtkWeakPointer<vtkKSDLSubjectHierarchyNode> ObservedSubjectHierarchyNode;
  QPointer<qTarnelSubjectHierarchyPluginLogic> PluginLogic;
  // One command serves the scene and the node for all their events, so a single RemoveObserver
  // call with it detaches the handler from an object completely.
  vtkSmartPointer<vtkCallbackCommand> CallBack;
  // When set, answers ties between plug-ins in place of the modal dialog.
  qTarnelSubjectHierarchyPluginHandler::PluginChooser Chooser;
  /// Settings used when there is no application object.
  QScopedPointer<QSettings> OwnSettings;

  /// The registered plug-ins that share the highest confidence above 0.
  QList<qTarnelSubjectHierarchyAbstractPlugin*> mostConfident(
    const std::function<double(qTarnelSubjectHierarchyAbstractPlugin*)>& confidence) const
  {
    // Starting at 0 means a plug-in has to answer above 0 to be listed. Answers of 0.5, 0.7, 0.7
    // and 0 give first [A], then [B] after the clear, then [B, C], and the last is ignored. If all
    // answer 0 the list is empty.
    double best = 0.0;
    QList<qTarnelSubjectHierarchyAbstractPlugin*> result;
    for (qTarnelSubjectHierarchyAbstractPlugin* plugin : this->RegisteredPlugins)
    {
      const double value = confidence(plugin);
      if (value > best)
      {
        best = value;
        result.clear();
        result << plugin;
      }
      else if (value > 0.0 && value == best)
      {
        result << plugin;
      }
    }
    return result;
  }
};

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyPluginHandler* qTarnelSubjectHierarchyPluginHandler::instance()
{
  // Built on first use, so no handler exists in a program that never asks for it.
  if (!m_Instance)
  {
    m_Instance = new qTarnelSubjectHierarchyPluginHandler();
  }
  return m_Instance;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginHandler::cleanup()
{
  // The static pointer is cleared before the delete, so it does not refer to an object whose
  // destructor is running.
  qTarnelSubjectHierarchyPluginHandler* handler = m_Instance;
  m_Instance = nullptr;
  delete handler;
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyPluginHandler::qTarnelSubjectHierarchyPluginHandler(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyPluginHandlerPrivate)
{
  Q_D(qTarnelSubjectHierarchyPluginHandler);
  // Made without registerPlugin, which is why pluginByName and allPlugins have to add it
  // themselves.
  d->DefaultPlugin = new qTarnelSubjectHierarchyDefaultPlugin();
  d->CallBack = vtkSmartPointer<vtkCallbackCommand>::New();
  // The static callback gets back to the handler through this raw pointer, so the observers must
  // be removed before the handler dies.
  d->CallBack->SetClientData(this);
  d->CallBack->SetCallback(&qTarnelSubjectHierarchyPluginHandler::onSubjectHierarchyNodeEvent);
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyPluginHandler::~qTarnelSubjectHierarchyPluginHandler()
{
  Q_D(qTarnelSubjectHierarchyPluginHandler);
  // Scene and node can outlive the handler. An observer left on them would call back with a
  // pointer to a deleted object.
  if (d->Scene)
  {
    d->Scene->RemoveObserver(d->CallBack);
  }
  if (d->ObservedSubjectHierarchyNode)
  {
    d->ObservedSubjectHierarchyNode->RemoveObserver(d->CallBack);
  }
  // Works on a copy so that the registry is already empty while the plug-ins are being deleted.
  const QList<qTarnelSubjectHierarchyAbstractPlugin*> plugins = d->RegisteredPlugins;
  d->RegisteredPlugins.clear();
  d->RegisteredNames.clear();
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : plugins)
  {
    // Without the disconnect each deletion would run onPluginDestroyed, which searches new owners
    // for the items of the plug-in in the middle of the shutdown.
    QObject::disconnect(plugin, &QObject::destroyed, this, nullptr);
  }
  // Deleting a child also removes it from its QObject parent, so the base class destructor does
  // not delete the plug-ins again.
  qDeleteAll(plugins);
  delete d->DefaultPlugin;
  d->DefaultPlugin = nullptr;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginHandler::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qTarnelSubjectHierarchyPluginHandler);
  // This early return also ends the mutual calls with observeSubjectHierarchyNode, which passes
  // the node's scene back to this method.
  if (d->Scene == scene)
  {
    return;
  }
  if (d->Scene)
  {
    d->Scene->RemoveObserver(d->CallBack);
  }
  // Has to be assigned before observeSubjectHierarchyNode is called, or the nested call would not
  // recognise the scene as already set and the two methods would recurse.
  d->Scene = scene;
  if (scene)
  {
    // Node removal is watched on the scene because the hierarchy node itself may be the one that
    // is removed.
    scene->AddObserver(vtkKSDL::SceneNodeRemovedEvent, d->CallBack);
    this->observeSubjectHierarchyNode(vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene));
  }
}

//-----------------------------------------------------------------------------
vtkKSDLScene* qTarnelSubjectHierarchyPluginHandler::ksdlScene() const
{
  Q_D(const qTarnelSubjectHierarchyPluginHandler);
  return d->Scene;
}

//-----------------------------------------------------------------------------
vtkKSDLSubjectHierarchyNode* qTarnelSubjectHierarchyPluginHandler::subjectHierarchyNode() const
{
  Q_D(const qTarnelSubjectHierarchyPluginHandler);
  // Asked from the scene on each call and not cached, so a hierarchy node that has been replaced
  // is picked up.
  return d->Scene ? vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(d->Scene) : nullptr;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginHandler::observeSubjectHierarchyNode(vtkKSDLSubjectHierarchyNode* shNode)
{
  Q_D(qTarnelSubjectHierarchyPluginHandler);
  // The old node is released even when the new one is null, so passing null simply stops the
  // observation.
  if (d->ObservedSubjectHierarchyNode)
  {
    d->ObservedSubjectHierarchyNode->RemoveObserver(d->CallBack);
    d->ObservedSubjectHierarchyNode = nullptr;
  }
  if (!shNode)
  {
    return;
  }
  // Makes the handler follow the scene of the given node. If that scene is new, the call comes
  // back into this method once with the node found in the scene.
  this->setKSDLScene(shNode->GetScene());
  // setKSDLScene observes the scene's node; observe the given one in any case.
  if (d->ObservedSubjectHierarchyNode)
  {
    // Without this removal the nested call could leave the callback on the same node twice, and
    // each added item would be processed twice.
    d->ObservedSubjectHierarchyNode->RemoveObserver(d->CallBack);
  }
  d->ObservedSubjectHierarchyNode = shNode;
  // The first two events lead to the same owner search in onSubjectHierarchyNodeEvent; the third
  // asks for items to be shown in a view.
  shNode->AddObserver(vtkKSDL::SubjectHierarchyItemAddedEvent, d->CallBack);
  shNode->AddObserver(vtkKSDL::SubjectHierarchyItemOwnerPluginSearchRequested, d->CallBack);
  shNode->AddObserver(vtkKSDL::SubjectHierarchyItemShowInViewRequestedEvent, d->CallBack);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginHandler::setPluginLogic(qTarnelSubjectHierarchyPluginLogic* logic)
{
  Q_D(qTarnelSubjectHierarchyPluginHandler);
  // Passing the logic already set is accepted, while another one or null is refused as long as the
  // first is alive. The pointer clears itself when the logic is deleted, after which a new one can
  // be set.
  if (d->PluginLogic && d->PluginLogic != logic)
  {
    qCritical("%s: Subject hierarchy plugin logic is a singleton and must not change", Q_FUNC_INFO);
    return;
  }
  d->PluginLogic = logic;
  if (!logic)
  {
    return;
  }
  // The plug-ins registered before the logic existed (the built-in ones).
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : d->RegisteredPlugins)
  {
    // Does for earlier plug-ins what registerPlugin does for those registered once the logic is
    // present, so the order of the two calls does not matter.
    for (QAction* action : plugin->viewContextMenuActions())
    {
      if (!action)
      {
        continue;
      }
      // A missing object name brings a warning, but the action is registered all the same.
      if (action->objectName().isEmpty())
      {
        qWarning("%s: action name is not set for menu item %s provided subject hierarchy by plugin %s", Q_FUNC_INFO,
          qPrintable(action->text()), qPrintable(plugin->name()));
      }
      logic->registerViewContextMenuAction(action);
    }
  }
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyPluginLogic* qTarnelSubjectHierarchyPluginHandler::pluginLogic() const
{
  Q_D(const qTarnelSubjectHierarchyPluginHandler);
  return d->PluginLogic;
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyPluginHandler::registerPlugin(qTarnelSubjectHierarchyAbstractPlugin* plugin)
{
  Q_D(qTarnelSubjectHierarchyPluginHandler);
  // On each refusal the method returns false before setParent is reached, so the plug-in stays
  // with the caller.
  if (!plugin)
  {
    qCritical("%s: Invalid plugin to register", Q_FUNC_INFO);
    return false;
  }
  const QString name = plugin->name();
  if (name.isEmpty())
  {
    qCritical("%s: SubjectHierarchy plugin cannot be registered with empty name", Q_FUNC_INFO);
    return false;
  }
  // Names identify owners on the items, so a second plug-in called "Folder" is turned away even if
  // it is a different object.
  for (qTarnelSubjectHierarchyAbstractPlugin* registered : d->RegisteredPlugins)
  {
    if (registered->name() == name)
    {
      qDebug("%s: SubjectHierarchy plugin %s is already registered", Q_FUNC_INFO, qPrintable(name));
      return false;
    }
  }
  // With no logic yet, the view actions wait until setPluginLogic goes through the registered
  // plug-ins.
  if (d->PluginLogic)
  {
    for (QAction* action : plugin->viewContextMenuActions())
    {
      if (!action)
      {
        continue;
      }
      if (action->objectName().isEmpty())
      {
        qWarning("%s: view context menu action name is not set for %s, provided subject hierarchy by plugin %s",
          Q_FUNC_INFO, qPrintable(action->text()), qPrintable(name));
      }
      d->PluginLogic->registerViewContextMenuAction(action);
    }
  }
  d->RegisteredPlugins << plugin;
  // Stored separately because name() can no longer be called when the destroyed signal arrives.
  d->RegisteredNames.insert(plugin, name);
  // Owned from now on, also when it was made by a script.
  plugin->setParent(this);
  // Covers a plug-in deleted by someone else while the handler lives: it leaves the registry and
  // its items get new owners.
  QObject::connect(plugin, &QObject::destroyed, this, &qTarnelSubjectHierarchyPluginHandler::onPluginDestroyed);
  // Reached on success alone, so a refused plug-in leaves the time as it was.
  this->lastPluginRegistrationTime = QDateTime::currentDateTimeUtc();
  return true;
}

//-----------------------------------------------------------------------------
QList<qTarnelSubjectHierarchyAbstractPlugin*> qTarnelSubjectHierarchyPluginHandler::registeredPlugins() const
{
  Q_D(const qTarnelSubjectHierarchyPluginHandler);
  return d->RegisteredPlugins;
}

//-----------------------------------------------------------------------------
QList<qTarnelSubjectHierarchyAbstractPlugin*> qTarnelSubjectHierarchyPluginHandler::allPlugins() const
{
  Q_D(const qTarnelSubjectHierarchyPluginHandler);
  QList<qTarnelSubjectHierarchyAbstractPlugin*> plugins = d->RegisteredPlugins;
  // Appended to a copy, so the registry itself stays without the default plug-in, which comes last
  // in the result.
  plugins << d->DefaultPlugin;
  return plugins;
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyDefaultPlugin* qTarnelSubjectHierarchyPluginHandler::defaultPlugin() const
{
  Q_D(const qTarnelSubjectHierarchyPluginHandler);
  return d->DefaultPlugin;
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyAbstractPlugin* qTarnelSubjectHierarchyPluginHandler::pluginByName(QString name) const
{
  Q_D(const qTarnelSubjectHierarchyPluginHandler);
  // The default plug-in is not in the registry, so the loop below would miss it.
  if (name == QLatin1String("Default"))
  {
    return d->DefaultPlugin;
  }
  // An empty name gives null without a warning, unlike an unknown name.
  if (name.isEmpty())
  {
    return nullptr;
  }
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : d->RegisteredPlugins)
  {
    if (plugin->name() == name)
    {
      return plugin;
    }
  }
  qWarning("%s: Plugin named '%s' cannot be found", Q_FUNC_INFO, qPrintable(name));
  return nullptr;
}

//-----------------------------------------------------------------------------
QList<qTarnelSubjectHierarchyAbstractPlugin*>
qTarnelSubjectHierarchyPluginHandler::pluginsForAddingNodeToSubjectHierarchy(vtkKSDLNode* node,
  vtkIdType parentItemID) const
{
  Q_D(const qTarnelSubjectHierarchyPluginHandler);
  // The result holds more than one plug-in when they tie, and is empty when none answers above 0.
  // The default plug-in does not appear in it.
  return d->mostConfident([&](qTarnelSubjectHierarchyAbstractPlugin* plugin) {
    return plugin->canAddNodeToSubjectHierarchy(node, parentItemID);
  });
}

//-----------------------------------------------------------------------------
QList<qTarnelSubjectHierarchyAbstractPlugin*>
qTarnelSubjectHierarchyPluginHandler::pluginsForReparentingItemInSubjectHierarchy(vtkIdType itemID,
  vtkIdType parentItemID) const
{
  Q_D(const qTarnelSubjectHierarchyPluginHandler);
  // Same selection as for adding a node, with each plug-in rating the move of an existing item
  // under the new parent.
  return d->mostConfident([&](qTarnelSubjectHierarchyAbstractPlugin* plugin) {
    return plugin->canReparentItemInsideSubjectHierarchy(itemID, parentItemID);
  });
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyAbstractPlugin* qTarnelSubjectHierarchyPluginHandler::findOwnerPluginForSubjectHierarchyItem(
  vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyPluginHandler);
  vtkKSDLSubjectHierarchyNode* shNode = this->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical("%s: Invalid subject hierarchy node", Q_FUNC_INFO);
    return nullptr;
  }
  // Each registered plug-in is asked how strongly it claims the item. No claim gives the default
  // plug-in, one winner is returned directly, and a tie goes to selectPluginFromDialog, so null
  // comes back only when there is no hierarchy node.
  const QList<qTarnelSubjectHierarchyAbstractPlugin*> candidates = d->mostConfident(
    [&](qTarnelSubjectHierarchyAbstractPlugin* plugin) { return plugin->canOwnSubjectHierarchyItem(itemID); });
  if (candidates.isEmpty())
  {
    return d->DefaultPlugin;
  }
  if (candidates.size() == 1)
  {
    return candidates.first();
  }
  vtkKSDLNode* dataNode = shNode->GetItemDataNode(itemID);
  // An item such as a folder may have no data node; the question then shows "NULL" as name and
  // "None" as type.
  const QString nodeName =
    dataNode ? QString::fromUtf8(dataNode->GetName() ? dataNode->GetName() : "") : QStringLiteral("NULL");
  const QString tagName =
    dataNode && dataNode->GetNodeTagName() ? QString::fromUtf8(dataNode->GetNodeTagName()) : QStringLiteral("None");
  // The two-argument form of arg() replaces both markers in one pass, so a node name that contains
  // "%2" is shown as it is.
  const QString text = QString("Equal confidence number found for more than one subject hierarchy plugin.\n\n"
                               "Select plugin to own node named\n'%1'\n(type %2):")
                         .arg(nodeName, tagName);
  // Without a chooser this opens a modal dialog, and the event that led here waits for the answer.
  return this->selectPluginFromDialog(text, candidates);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginHandler::setPluginChooser(PluginChooser chooser)
{
  Q_D(qTarnelSubjectHierarchyPluginHandler);
  // An empty chooser brings the dialog back, since selectPluginFromDialog tests whether one is
  // set.
  d->Chooser = std::move(chooser);
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyAbstractPlugin* qTarnelSubjectHierarchyPluginHandler::selectPluginFromDialog(
  QString textToDisplay, QList<qTarnelSubjectHierarchyAbstractPlugin*> candidates)
{
  Q_D(qTarnelSubjectHierarchyPluginHandler);
  if (candidates.isEmpty())
  {
    qCritical("%s: Empty candidate plugin list! Returning default plugin.", Q_FUNC_INFO);
    return d->DefaultPlugin;
  }
  // Collected in candidate order, so the dialog's preselected entry is the same plug-in that is
  // used when the selection fails.
  QStringList names;
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : candidates)
  {
    names << plugin->name();
  }
  QString choice;
  if (d->Chooser)
  {
    choice = d->Chooser(textToDisplay, names);
  }
  else
  {
    bool ok = false;
    // The list is not editable, so an accepted answer is one of the offered names.
    choice = QInputDialog::getItem(nullptr, "Select subject hierarchy plugin", textToDisplay, names, 0, false, &ok);
    if (!ok)
    {
      // On cancel getItem still returns the preselected text. Clearing it sends a cancelled dialog
      // to the warning at the end instead of treating it as a choice.
      choice.clear();
    }
  }
  if (!choice.isEmpty())
  {
    // The answer is matched against the candidates and not the whole registry, so a chooser cannot
    // bring in a plug-in that did not tie.
    for (qTarnelSubjectHierarchyAbstractPlugin* plugin : candidates)
    {
      if (plugin->name() == choice)
      {
        return plugin;
      }
    }
  }
  qWarning("%s: Plugin selection failed! Returning first available plugin", Q_FUNC_INFO);
  // Reached after a cancel, an empty answer or a name not offered. The list cannot be empty here,
  // so the caller gets a plug-in in any case.
  return candidates.first();
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyAbstractPlugin*
qTarnelSubjectHierarchyPluginHandler::findAndSetOwnerPluginForSubjectHierarchyItem(vtkIdType itemID)
{
  vtkKSDLSubjectHierarchyNode* shNode = this->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical("%s: Invalid subject hierarchy node", Q_FUNC_INFO);
    return nullptr;
  }
  qTarnelSubjectHierarchyAbstractPlugin* owner = this->findOwnerPluginForSubjectHierarchyItem(itemID);
  if (owner)
  {
    // The node records the owner by name and not by pointer; getOwnerPluginForSubjectHierarchyItem
    // turns the name back into a plug-in.
    shNode->SetItemOwnerPluginName(itemID, owner->name().toUtf8().constData());
  }
  return owner;
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyAbstractPlugin* qTarnelSubjectHierarchyPluginHandler::getOwnerPluginForSubjectHierarchyItem(
  vtkIdType itemID)
{
  vtkKSDLSubjectHierarchyNode* shNode = this->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical("%s: Invalid subject hierarchy node", Q_FUNC_INFO);
    return nullptr;
  }
  const std::string ownerName = shNode->GetItemOwnerPluginName(itemID);
  if (!ownerName.empty())
  {
    // Gives null, with a warning from pluginByName, if the item names a plug-in that is not
    // registered.
    return this->pluginByName(QString::fromStdString(ownerName));
  }
  // The scene item may be without an owner, so it returns null silently; for other items a missing
  // owner is reported.
  if (itemID != shNode->GetSceneItemID())
  {
    qCritical("%s: Item '%s' is not owned by any plugin", Q_FUNC_INFO, shNode->GetItemName(itemID).c_str());
  }
  return nullptr;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginHandler::setCurrentItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyPluginHandler);
  // Replaces the whole selection, so items set earlier through setCurrentItems are dropped.
  d->CurrentItems = QList<vtkIdType>() << itemID;
}

//-----------------------------------------------------------------------------
vtkIdType qTarnelSubjectHierarchyPluginHandler::currentItem() const
{
  Q_D(const qTarnelSubjectHierarchyPluginHandler);
  // [5] gives 5, while an empty selection and [5, 8] both give the invalid ID. Callers that must
  // handle several items need currentItems().
  return d->CurrentItems.size() == 1 ? d->CurrentItems.first() : vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginHandler::setCurrentItems(QList<vtkIdType> items)
{
  Q_D(qTarnelSubjectHierarchyPluginHandler);
  d->CurrentItems = items;
}

//-----------------------------------------------------------------------------
QList<vtkIdType> qTarnelSubjectHierarchyPluginHandler::currentItems() const
{
  Q_D(const qTarnelSubjectHierarchyPluginHandler);
  return d->CurrentItems;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginHandler::currentItems(vtkIdList* itemIDs) const
{
  Q_D(const qTarnelSubjectHierarchyPluginHandler);
  if (!itemIDs)
  {
    qCritical("%s: Invalid item list", Q_FUNC_INFO);
    return;
  }
  for (vtkIdType itemID : d->CurrentItems)
  {
    // Appends without resetting, so IDs already in the caller's list stay in front.
    itemIDs->InsertNextId(itemID);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginHandler::setCurrentTreeView(qKSDLSubjectHierarchyTreeView* treeView)
{
  Q_D(qTarnelSubjectHierarchyPluginHandler);
  d->CurrentTreeView = treeView;
}

//-----------------------------------------------------------------------------
qKSDLSubjectHierarchyTreeView* qTarnelSubjectHierarchyPluginHandler::currentTreeView() const
{
  Q_D(const qTarnelSubjectHierarchyPluginHandler);
  return d->CurrentTreeView;
}

//-----------------------------------------------------------------------------
QSettings* qTarnelSubjectHierarchyPluginHandler::settings() const
{
  Q_D(const qTarnelSubjectHierarchyPluginHandler);
  // The settings the settings dialog edits.
  qTarnelApplication* guiApp = qTarnelApplication::application();
  // Preferred while a settings dialog exists, so that changes made here and in the dialog act on
  // the same object.
  if (guiApp && guiApp->settingsDialog() && guiApp->settingsDialog()->settings())
  {
    return guiApp->settingsDialog()->settings();
  }
  if (qTarnelCoreApplication* app = qTarnelCoreApplication::application())
  {
    // Used when there is no dialog with settings, for example when the application object is not a
    // GUI one.
    return app->userSettings();
  }
  if (!d->OwnSettings)
  {
    // Created on first need and then reused. The cast is required because this const method sees
    // its private data as const.
    const_cast<qTarnelSubjectHierarchyPluginHandlerPrivate*>(d)->OwnSettings.reset(new QSettings());
  }
  return d->OwnSettings.data();
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyPluginHandler::setting(const char* key, bool absent) const
{
  QSettings* settings = this->settings();
  // Checking for the key first separates a stored false from no value: with a default of true, a
  // stored false still gives false.
  return settings->contains(key) ? settings->value(key).toBool() : absent;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginHandler::setSetting(const char* key, bool on)
{
  // Writes to the object that setting() reads from, as both go through settings().
  this->settings()->setValue(key, on);
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyPluginHandler::autoDeleteSubjectHierarchyChildren() const
{
  // Off unless the user has turned it on.
  return this->setting(AutoDeleteChildrenKey, false);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginHandler::setAutoDeleteSubjectHierarchyChildren(bool on)
{
  this->setSetting(AutoDeleteChildrenKey, on);
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyPluginHandler::displayPatientIDInSubjectHierarchyItemName() const
{
  // Patient ID and study date are displayed by default, while birth date and study ID are not; the
  // second argument of each getter carries that default.
  return this->setting(DisplayPatientIDKey, true);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginHandler::setDisplayPatientIDInSubjectHierarchyItemName(bool on)
{
  this->setSetting(DisplayPatientIDKey, on);
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyPluginHandler::displayPatientBirthDateInSubjectHierarchyItemName() const
{
  return this->setting(DisplayPatientBirthDateKey, false);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginHandler::setDisplayPatientBirthDateInSubjectHierarchyItemName(bool on)
{
  this->setSetting(DisplayPatientBirthDateKey, on);
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyPluginHandler::displayStudyIDInSubjectHierarchyItemName() const
{
  return this->setting(DisplayStudyIDKey, false);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginHandler::setDisplayStudyIDInSubjectHierarchyItemName(bool on)
{
  this->setSetting(DisplayStudyIDKey, on);
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyPluginHandler::displayStudyDateInSubjectHierarchyItemName() const
{
  return this->setting(DisplayStudyDateKey, true);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginHandler::setDisplayStudyDateInSubjectHierarchyItemName(bool on)
{
  this->setSetting(DisplayStudyDateKey, on);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginHandler::onPluginDestroyed(QObject* plugin)
{
  Q_D(qTarnelSubjectHierarchyPluginHandler);
  // The signal comes from the QObject destructor, when the plug-in part is already gone, so the
  // name has to come from the stored table. take() also removes the entry.
  const QString name = d->RegisteredNames.take(plugin);
  // The object is no longer a plug-in here: it is found by address only.
  for (int i = 0; i < d->RegisteredPlugins.size(); ++i)
  {
    if (static_cast<QObject*>(d->RegisteredPlugins[i]) == plugin)
    {
      // Has to happen before the owner search below, which calls every plug-in in this list and
      // would otherwise call the destroyed one.
      d->RegisteredPlugins.removeAt(i);
      break;
    }
  }
  vtkKSDLSubjectHierarchyNode* shNode = this->subjectHierarchyNode();
  // An empty name means the object was not in the table, and there are no items to hand over.
  if (!shNode || name.isEmpty())
  {
    return;
  }
  // The items it owned are given to the most confident plug-in left.
  const std::string ownerName = name.toUtf8().constData();
  std::vector<vtkIdType> items;
  // Covers the whole tree below the scene item, not just its top level.
  shNode->GetItemChildren(shNode->GetSceneItemID(), items, true);
  for (vtkIdType itemID : items)
  {
    if (shNode->GetItemOwnerPluginName(itemID) == ownerName)
    {
      // If no remaining plug-in claims the item, its owner becomes the default plug-in.
      this->findAndSetOwnerPluginForSubjectHierarchyItem(itemID);
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginHandler::showItemsInView(vtkIdList* itemIDsToShow, vtkKSDLAbstractViewNode* viewNode)
{
  if (!itemIDsToShow)
  {
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = this->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical("%s: Invalid subject hierarchy node", Q_FUNC_INFO);
    return;
  }
  // The listed items and everything below them, each once.
  std::set<vtkIdType> itemSet;
  // If item 2 lies below item 1 and both are listed, item 2 is inserted twice but kept once, so
  // its owner is asked once.
  for (vtkIdType i = 0; i < itemIDsToShow->GetNumberOfIds(); ++i)
  {
    const vtkIdType itemID = itemIDsToShow->GetId(i);
    itemSet.insert(itemID);
    std::vector<vtkIdType> children;
    shNode->GetItemChildren(itemID, children, true);
    itemSet.insert(children.begin(), children.end());
  }
  // The set is copied into a vtkIdList because showItemInView takes that type; the IDs end up in
  // ascending order, not in the order requested.
  vtkNew<vtkIdList> allItems;
  for (vtkIdType itemID : itemSet)
  {
    allItems->InsertNextId(itemID);
  }
  for (vtkIdType i = 0; i < allItems->GetNumberOfIds(); ++i)
  {
    const vtkIdType itemID = allItems->GetId(i);
    // Items without a resolvable owner are skipped, and the rest are still shown.
    if (qTarnelSubjectHierarchyAbstractPlugin* owner = this->getOwnerPluginForSubjectHierarchyItem(itemID))
    {
      // Each owner also receives the complete list, so it can take into account what else is being
      // shown in the same request.
      owner->showItemInView(itemID, viewNode, allItems);
    }
  }
}

//-----------------------------------------------------------------------------
QString qTarnelSubjectHierarchyPluginHandler::dumpContextMenuActions()
{
  Q_D(qTarnelSubjectHierarchyPluginHandler);
  // Takes the getter as a pointer to member, so the four sections share one walk over the
  // registered plug-ins. The default plug-in's actions are not listed.
  auto listing = [d](QList<QAction*> (qTarnelSubjectHierarchyAbstractPlugin::*actions)() const) {
    QList<QAction*> all;
    for (qTarnelSubjectHierarchyAbstractPlugin* plugin : d->RegisteredPlugins)
    {
      all << (plugin->*actions)();
    }
    // With a null menu the call is used for the text it returns.
    return qTarnelSubjectHierarchyPluginLogic::buildMenuFromActions(nullptr, all, QStringList());
  };
  QString text = "=== Item context menu ===\n";
  text += listing(&qTarnelSubjectHierarchyAbstractPlugin::itemContextMenuActions);
  text += "\n=== Scene context menu ===\n";
  text += listing(&qTarnelSubjectHierarchyAbstractPlugin::sceneContextMenuActions);
  text += "\n=== Visibility context menu ===\n";
  text += listing(&qTarnelSubjectHierarchyAbstractPlugin::visibilityContextMenuActions);
  text += "\n=== View context menu ===\n";
  text += listing(&qTarnelSubjectHierarchyAbstractPlugin::viewContextMenuActions);
  return text;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginHandler::onSubjectHierarchyNodeEvent(vtkObject* caller, unsigned long eventId,
  void* clientData, void* callData)
{
  // VTK calls a plain static function, so the handler arrives as the client data set in the
  // constructor.
  qTarnelSubjectHierarchyPluginHandler* self = reinterpret_cast<qTarnelSubjectHierarchyPluginHandler*>(clientData);
  if (!caller || !self)
  {
    qCritical("%s: Invalid event parameters", Q_FUNC_INFO);
    return;
  }
  if (eventId == vtkKSDL::SubjectHierarchyItemAddedEvent ||
      eventId == vtkKSDL::SubjectHierarchyItemOwnerPluginSearchRequested)
  {
    vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::SafeDownCast(caller);
    // The scene is needed for its state flags, and a node outside a scene is ignored.
    vtkKSDLScene* scene = shNode ? shNode->GetScene() : nullptr;
    if (!scene)
    {
      return;
    }
    // Items read from an imported scene keep the owner they were saved with.
    const int importing = vtkKSDL::BatchProcessState | vtkKSDL::ImportState;
    // Comparing with the full mask requires both states together; testing for a nonzero result
    // would also skip items added during any other batch process.
    if ((scene->GetStates() & importing) == importing)
    {
      return;
    }
    // The event passes the address of the item ID, not the ID itself.
    const vtkIdType itemID =
      callData ? *reinterpret_cast<vtkIdType*>(callData) : vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
    self->findAndSetOwnerPluginForSubjectHierarchyItem(itemID);
  }
  else if (eventId == vtkKSDL::SubjectHierarchyItemShowInViewRequestedEvent)
  {
    // The event data is an array of two pointers: the list of item IDs first, then the view node.
    void** items = reinterpret_cast<void**>(callData);
    if (!items)
    {
      qCritical("%s: SubjectHierarchyItemsShowInViewEvent processing failed, invalid event data", Q_FUNC_INFO);
      return;
    }
    self->showItemsInView(reinterpret_cast<vtkIdList*>(items[0]), reinterpret_cast<vtkKSDLAbstractViewNode*>(items[1]));
  }
  else if (eventId == vtkKSDL::SceneNodeRemovedEvent)
  {
    vtkKSDLScene* scene = vtkKSDLScene::SafeDownCast(caller);
    vtkObject* object = reinterpret_cast<vtkObject*>(callData);
    if (!scene || !object)
    {
      return;
    }
    const int closing = vtkKSDL::BatchProcessState | vtkKSDL::CloseState;
    // Closing a scene removes its nodes as well, and resolving a hierarchy node then would work
    // against the close.
    if ((scene->GetStates() & closing) == closing)
    {
      return;
    }
    // The event comes for every removed node, but only the loss of a hierarchy node needs a
    // reaction: the scene is asked to resolve one again, and an error is logged if it has none.
    if (vtkKSDLSubjectHierarchyNode::SafeDownCast(object))
    {
      if (!vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene))
      {
        qCritical("%s: No subject hierarchy node could be retrieved from the scene", Q_FUNC_INFO);
      }
    }
  }
}
