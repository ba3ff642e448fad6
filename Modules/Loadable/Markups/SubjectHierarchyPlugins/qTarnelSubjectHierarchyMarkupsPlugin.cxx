/*
 * Gives markups nodes their place in the subject hierarchy and their actions in three menus: the
 * tree's item menu, its visibility menu and the menu opened on a markup in a view. A show method
 * prepares shared actions for one item, and a slot runs later when an action is triggered. What
 * the view menu was opened on is kept in between as a node ID and a control point ID; preparing a
 * tree menu empties that state. View-menu slots look the node up from it, while current-item slots
 * ask the plugin handler. Slice and camera jumps go to the markups logic.
 */
#include "qTarnelSubjectHierarchyMarkupsPlugin.h"

#include <qTarnelSubjectHierarchyDefaultPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>
#include <qTarnelTerminologyMetadata.h>
#include <qTarnelTerminologySelectorDialog.h>

#include <vtkTarnelMarkupsLogic.h>
#include <vtkTarnelTerminologiesModuleLogic.h>
#include <vtkTarnelTerminologyEntry.h>

#include <qTarnelApplication.h>
#include <qTarnelCoreApplication.h>

#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLMarkupsDisplayNode.h>
#include <vtkKSDLMarkupsNode.h>
#include <vtkKSDLMarkupsPlaneNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkTarnelApplicationLogic.h>

#include <vtkNew.h>
#include <vtkWeakPointer.h>

#include <QAction>
#include <QDebug>
#include <QInputDialog>
#include <QMenu>
#include <QTimer>

namespace
{
/// The subject hierarchy node for a valid \a itemID; null, with a message
/// naming \a caller, for an invalid item or without the node.
vtkKSDLSubjectHierarchyNode* checkedSubjectHierarchy(vtkIdType itemID, const char* caller)
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << caller << ": Invalid input item";
    return nullptr;
  }
  // The handler is asked on each call instead of keeping the pointer, so a node that was replaced
  // or has gone since the last call is not used.
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical() << caller << ": Failed to access subject hierarchy node";
  }
  return shNode;
}

// Dynamic property in which a handle action carries its component type. makeHandleAction writes it
// and the two handle-type slots read it from their sender, so one slot serves translate, rotate
// and scale.
const char* const HandleTypeProperty = "InteractionHandleType";

// The logic found under the module name "Markups", or null. It is null without an application,
// without an application logic, or when the registered logic is of another class, because
// SafeDownCast then gives null. Callers must test the result; \a function names them in the
// messages, which \a quiet suppresses.
vtkTarnelMarkupsLogic* markupsLogic(const char* function, bool quiet = false)
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  vtkTarnelApplicationLogic* appLogic = app ? app->applicationLogic() : nullptr;
  if (!appLogic)
  {
    if (!quiet)
    {
      qCritical() << function << ": cannot get application logic";
    }
    return nullptr;
  }
  vtkTarnelMarkupsLogic* logic = vtkTarnelMarkupsLogic::SafeDownCast(appLogic->GetModuleLogic("Markups"));
  if (!logic && !quiet)
  {
    qCritical() << function << ": could not get the Markups module logic.";
  }
  return logic;
}

/// Whether the markups logic has a widget for \a node's markups type.
bool typeRegistered(vtkKSDLNode* node, const char* function)
{
  vtkKSDLMarkupsNode* markups = vtkKSDLMarkupsNode::SafeDownCast(node);
  if (!markups)
  {
    return false;
  }
  vtkTarnelMarkupsLogic* logic = markupsLogic(function);
  // A type registered without a widget counts as not registered here, as the views do not draw it.
  // The question can have a side effect: for a type registered with a widget maker, the first call
  // makes the widget prototype.
  return logic && logic->GetWidgetByMarkupsType(markups->GetMarkupType()) != nullptr;
}
} // namespace

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyMarkupsPluginPrivate : public QObject
{
public:
  qTarnelSubjectHierarchyMarkupsPluginPrivate(qTarnelSubjectHierarchyMarkupsPlugin& object);
  ~qTarnelSubjectHierarchyMarkupsPluginPrivate() override;
  void init();
  QAction* makeHandleAction(const QString& text, int type, QMenu* menu, const char* slot);

  // The plugin that owns this private part. It is also the parent of the actions created by the
  // make function in init() and the receiver of the action signals.
  qTarnelSubjectHierarchyMarkupsPlugin* q;
  // Ownership of the actions is split: those made by the make function in init() are children of
  // the plugin and go with it, while the handle actions, the interaction actions and both menus
  // have no parent and are deleted in the destructor. A new action must follow one of the two
  // ways.
  QAction* RenamePointAction = nullptr;
  QAction* RefocusCameraAction = nullptr;
  QAction* ToggleSelectPointAction = nullptr;
  QAction* JumpToPreviousPointAction = nullptr;
  QAction* JumpToNextPointAction = nullptr;
  QAction* JumpToClosestPointAction = nullptr;
  QAction* DeletePointAction = nullptr;
  QAction* DeleteNodeAction = nullptr;
  QAction* EditNodeTerminologyAction = nullptr;
  // This group acts on the markup the view menu was opened on. The CurrentItem group below repeats
  // it for the tree's current item, with its own actions and slots, because the two find their
  // node in different ways.
  QAction* ToggleHandleInteractive = nullptr;
  QAction* HandleInteractionOptions = nullptr;
  QMenu* HandleMenu = nullptr;
  QAction* ToggleTranslateHandle = nullptr;
  QAction* ToggleRotateHandle = nullptr;
  QAction* ToggleScaleHandle = nullptr;
  QAction* ToggleCurrentItemHandleInteractive = nullptr;
  QAction* CurrentItemHandleInteractionOptions = nullptr;
  QMenu* CurrentItemHandleMenu = nullptr;
  QAction* ToggleCurrentItemTranslateHandle = nullptr;
  QAction* ToggleCurrentItemRotateHandle = nullptr;
  QAction* ToggleCurrentItemScaleHandle = nullptr;
  QAction* FlipPlaneNormalAction = nullptr;

  /// The markups node the view menu was opened on ("NodeID" of the event
  /// data); null without one or without a scene.
  vtkKSDLMarkupsNode* markupsNodeFromViewContextMenuEventData() const;

  /// The control point of \a node the view menu was opened on, found again
  /// by the identifier it had then: -1 when it is gone.
  int clickedControlPointIndex(vtkKSDLMarkupsNode* node) const;
  /// Empties the view-menu event data.
  void clearViewMenuEventData();

  // Nodes waiting for removeNodesToBeDeleted(). The pointers are weak, so a node destroyed while
  // it waits reads as null instead of dangling.
  QList<vtkWeakPointer<vtkKSDLMarkupsNode>> NodesToDelete;
  // What the view menu was opened on: the data handed in by the view plus "NodeID" and, where
  // found, "PreviousControlPointIndex" and "NextControlPointIndex". It is empty after a tree menu
  // was prepared, which is how the slots tell the two situations apart.
  QVariantMap ViewMenuEventData;
  /// Identifier of the clicked control point when the menu was prepared.
  std::string ClickedControlPointID;
  // When set, this is asked instead of showing the input dialog, with the title, label, current
  // text and a place for the answer. It returns whether the answer was accepted.
  qTarnelSubjectHierarchyMarkupsPlugin::TextQuestion RenameQuestion;
  // When set, this is asked instead of showing the terminology dialog. It gets the same bundle,
  // changes it in place and returns whether the choice was accepted.
  qTarnelSubjectHierarchyMarkupsPlugin::TerminologyQuestion TerminologyQuestion;
};

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyMarkupsPluginPrivate::qTarnelSubjectHierarchyMarkupsPluginPrivate(
  qTarnelSubjectHierarchyMarkupsPlugin& object)
  : q(&object)
{
}

//-----------------------------------------------------------------------------
vtkKSDLMarkupsNode* qTarnelSubjectHierarchyMarkupsPluginPrivate::markupsNodeFromViewContextMenuEventData() const
{
  vtkKSDLScene* scene = qTarnelSubjectHierarchyPluginHandler::instance()->ksdlScene();
  if (!scene || !this->ViewMenuEventData.contains("NodeID"))
  {
    return nullptr;
  }
  // The node is looked up by ID each time instead of being kept as a pointer, so a node removed
  // since the menu opened gives null. The temporary UTF-8 array lives until the end of the full
  // expression, which covers the GetNodeByID call; storing constData() in a variable first would
  // leave it dangling.
  return vtkKSDLMarkupsNode::SafeDownCast(
    scene->GetNodeByID(this->ViewMenuEventData["NodeID"].toString().toUtf8().constData()));
}

//-----------------------------------------------------------------------------
int qTarnelSubjectHierarchyMarkupsPluginPrivate::clickedControlPointIndex(vtkKSDLMarkupsNode* node) const
{
  // Slots may pass the result of clickedNode() unchecked: a null node gives -1, so their test for
  // a negative index covers the missing node as well.
  if (!node)
  {
    return -1;
  }
  // The event data give the point's index when the menu opened; points added
  // or removed since would make it another point's, or none.
  if (!this->ClickedControlPointID.empty())
  {
    // If the menu was opened on the point at index 2 and point 0 has been removed since, the
    // identifier leads to index 1, where the clicked point is now, while the stored index 2 would
    // name its neighbour.
    return node->GetNthControlPointIndexByID(this->ClickedControlPointID.c_str());
  }
  // Used when no identifier was recorded, as for component types other than 1. A missing
  // "ComponentIndex" reads as 0, since an invalid QVariant converts to 0, so the index is checked
  // against the node before it is returned.
  const int index = this->ViewMenuEventData["ComponentIndex"].toInt();
  return node->ControlPointExists(index) ? index : -1;
}

void qTarnelSubjectHierarchyMarkupsPluginPrivate::clearViewMenuEventData()
{
  // Both parts are emptied together. An identifier left over from an earlier menu would be
  // preferred over the new index in clickedControlPointIndex() and be searched for in a different
  // node.
  this->ViewMenuEventData.clear();
  this->ClickedControlPointID.clear();
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyMarkupsPluginPrivate::~qTarnelSubjectHierarchyMarkupsPluginPrivate()
{
  // The menus and the actions without a parent belong to the private part.
  for (QAction* action :
    { this->ToggleTranslateHandle, this->ToggleRotateHandle, this->ToggleScaleHandle,
      this->ToggleCurrentItemTranslateHandle, this->ToggleCurrentItemRotateHandle, this->ToggleCurrentItemScaleHandle })
  {
    // QMenu::addAction does not take ownership of an existing action, so deleting the menus would
    // not free these. A QAction takes itself out of its widgets when destroyed, so the menus
    // deleted next hold no dangling entries.
    delete action;
  }
  // QAction::setMenu does not hand over ownership either, so each menu is deleted here and the
  // options action that shows it separately below.
  delete this->HandleMenu;
  delete this->CurrentItemHandleMenu;
  delete this->ToggleHandleInteractive;
  delete this->HandleInteractionOptions;
  delete this->ToggleCurrentItemHandleInteractive;
  delete this->CurrentItemHandleInteractionOptions;
}

//-----------------------------------------------------------------------------
QAction* qTarnelSubjectHierarchyMarkupsPluginPrivate::makeHandleAction(const QString& text, int type, QMenu* menu,
  const char* slot)
{
  // Without a parent, as the menu holding it: the private part deletes both.
  QAction* action = new QAction(text);
  action->setCheckable(true);
  // The type travels with the action, so the slot needs no knowledge of which action belongs to
  // which handle.
  action->setProperty(HandleTypeProperty, type);
  // The slot is a string built by the SLOT macro and is resolved at run time. A slot that is
  // misspelled or not declared as a slot of the plugin compiles and only gives a warning when
  // connecting.
  QObject::connect(action, SIGNAL(triggered()), q, slot);
  menu->addAction(action);
  return action;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyMarkupsPluginPrivate::init()
{
  typedef qTarnelSubjectHierarchyMarkupsPlugin P;
  auto make = [this](const QString& text, const char* name, int section, const char* slot, double adjustment = 0.0) {
    QAction* action = new QAction(text, q);
    // The plugin becomes the parent in the line above, so these actions need no delete in the
    // destructor. The object name lets them be found with findChild.
    action->setObjectName(name);
    qTarnelSubjectHierarchyAbstractPlugin::setActionPosition(action, section, 0, adjustment);
    QObject::connect(action, SIGNAL(triggered()), q, slot);
    return action;
  };
  const int component = qTarnelSubjectHierarchyAbstractPlugin::SectionComponent;
  const int node = qTarnelSubjectHierarchyAbstractPlugin::SectionNode;
  this->RenamePointAction = make(P::tr("Rename control point..."), "RenamePointAction", component, SLOT(renamePoint()));
  this->RefocusCameraAction =
    make(P::tr("Refocus camera on this point"), "RefocusPointCameraAction", component, SLOT(refocusCamera()));
  this->ToggleSelectPointAction =
    make(P::tr("Toggle select control point"), "ToggleSelectPointAction", component, SLOT(toggleSelectPoint()));
  this->JumpToPreviousPointAction =
    make(P::tr("Jump to previous control point"), "JumpToPreviousPointAction", component, SLOT(jumpToPreviousPoint()));
  this->JumpToPreviousPointAction->setToolTip(P::tr("Jump slice views to the previous control point"));
  this->JumpToNextPointAction =
    make(P::tr("Jump to next control point"), "JumpToNextPointAction", component, SLOT(jumpToNextPoint()));
  this->JumpToNextPointAction->setToolTip(P::tr("Jump slice views to the next control point"));
  this->JumpToClosestPointAction =
    make(P::tr("Jump to closest control point"), "JumpToClosestPointAction", component, SLOT(jumpToClosestPoint()));
  this->JumpToClosestPointAction->setToolTip(P::tr("Jump slice views to the closest control point"));
  this->DeletePointAction = make(P::tr("Delete control point"), "DeletePointAction", component, SLOT(deletePoint()));
  this->DeleteNodeAction = make(P::tr("Delete markup"), "DeleteNodeAction", node, SLOT(requestDeleteNode()));
  this->EditNodeTerminologyAction =
    make(P::tr("Edit markup terminology..."), "editNodeTerminologyAction", node, SLOT(editNodeTerminology()));

  // Handles of the markup the view menu was opened on.
  this->ToggleHandleInteractive = new QAction(P::tr("Interaction"));
  // This action has no parent, unlike those from the make function, and therefore appears in the
  // destructor. The same holds for the other interaction actions and both menus below.
  this->ToggleHandleInteractive->setObjectName("ToggleHandleInteractive");
  this->ToggleHandleInteractive->setCheckable(true);
  qTarnelSubjectHierarchyAbstractPlugin::setActionPosition(this->ToggleHandleInteractive, -80);
  QObject::connect(this->ToggleHandleInteractive, SIGNAL(triggered()), q, SLOT(toggleHandleInteractive()));
  this->HandleMenu = new QMenu();
  this->ToggleTranslateHandle = this->makeHandleAction(P::tr("Translate"),
    vtkKSDLMarkupsDisplayNode::ComponentTranslationHandle, this->HandleMenu, SLOT(toggleHandleTypeVisibility()));
  this->ToggleRotateHandle = this->makeHandleAction(P::tr("Rotate"), vtkKSDLMarkupsDisplayNode::ComponentRotationHandle,
    this->HandleMenu, SLOT(toggleHandleTypeVisibility()));
  this->ToggleScaleHandle = this->makeHandleAction(P::tr("Scale"), vtkKSDLMarkupsDisplayNode::ComponentScaleHandle,
    this->HandleMenu, SLOT(toggleHandleTypeVisibility()));
  this->HandleInteractionOptions = new QAction(P::tr("Interaction options"));
  this->HandleInteractionOptions->setObjectName("HandleInteractionOptions");
  this->HandleInteractionOptions->setMenu(this->HandleMenu);
  // Same section as the "Interaction" action above, with a higher adjustment to set the order of
  // the two within it.
  qTarnelSubjectHierarchyAbstractPlugin::setActionPosition(this->HandleInteractionOptions, -80, 0, 1.0);

  // Handles of the tree's current item.
  this->ToggleCurrentItemHandleInteractive = new QAction(P::tr("Interaction"));
  this->ToggleCurrentItemHandleInteractive->setObjectName("ToggleCurrentItemHandleInteractive");
  this->ToggleCurrentItemHandleInteractive->setCheckable(true);
  QObject::connect(this->ToggleCurrentItemHandleInteractive, SIGNAL(triggered()), q,
    SLOT(toggleCurrentItemHandleInteractive()));
  this->CurrentItemHandleMenu = new QMenu();
  // Same handle types as in the view menu, but connected to the slot that works on the tree's
  // current item. Connecting these to toggleHandleTypeVisibility() would make them look for
  // view-menu data, which is cleared when the tree's menu is prepared.
  this->ToggleCurrentItemTranslateHandle =
    this->makeHandleAction(P::tr("Translate"), vtkKSDLMarkupsDisplayNode::ComponentTranslationHandle,
      this->CurrentItemHandleMenu, SLOT(toggleCurrentItemHandleTypeVisibility()));
  this->ToggleCurrentItemRotateHandle =
    this->makeHandleAction(P::tr("Rotate"), vtkKSDLMarkupsDisplayNode::ComponentRotationHandle,
      this->CurrentItemHandleMenu, SLOT(toggleCurrentItemHandleTypeVisibility()));
  this->ToggleCurrentItemScaleHandle =
    this->makeHandleAction(P::tr("Scale"), vtkKSDLMarkupsDisplayNode::ComponentScaleHandle, this->CurrentItemHandleMenu,
      SLOT(toggleCurrentItemHandleTypeVisibility()));
  this->CurrentItemHandleInteractionOptions = new QAction(P::tr("Interaction options"));
  this->CurrentItemHandleInteractionOptions->setMenu(this->CurrentItemHandleMenu);

  // This action is offered in the tree's item menu and in the view menu, so its slot has to work
  // out from which of the two it came.
  this->FlipPlaneNormalAction = make(P::tr("Flip normal"), "FlipPlaneNormalAction", node, SLOT(flipPlaneNormal()));
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyMarkupsPlugin::qTarnelSubjectHierarchyMarkupsPlugin(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyMarkupsPluginPrivate(*this))
{
  this->m_Name = QStringLiteral("Markups");
  Q_D(qTarnelSubjectHierarchyMarkupsPlugin);
  // Runs once d_ptr is set and the QObject base is built, because the actions take the plugin as
  // parent and receiver.
  d->init();
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyMarkupsPlugin::~qTarnelSubjectHierarchyMarkupsPlugin() = default;

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyMarkupsPlugin::setRenameQuestion(TextQuestion question)
{
  Q_D(qTarnelSubjectHierarchyMarkupsPlugin);
  // A question that converts to false, such as an empty function, brings the input dialog back.
  d->RenameQuestion = question;
}

void qTarnelSubjectHierarchyMarkupsPlugin::setTerminologyQuestion(TerminologyQuestion question)
{
  Q_D(qTarnelSubjectHierarchyMarkupsPlugin);
  d->TerminologyQuestion = question;
}

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyMarkupsPlugin::canAddNodeToSubjectHierarchy(vtkKSDLNode* node,
  vtkIdType parentItemID) const
{
  Q_UNUSED(parentItemID);
  if (!node)
  {
    // A null node is reported as an error, while a node of another class below is an ordinary "no"
    // and gives 0.0 without a message.
    qCritical() << Q_FUNC_INFO << ": Input node is NULL";
    return 0.0;
  }
  if (!node->IsA("vtkKSDLMarkupsNode"))
  {
    return 0.0;
  }
  // The result is a confidence, with 0.0 meaning that this plugin does not take the node. The
  // value is the same as in canOwnSubjectHierarchyItem(), so a node that can be added can also be
  // owned; keep the two in step.
  return typeRegistered(node, Q_FUNC_INFO) ? 0.5 : 0.0;
}

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyMarkupsPlugin::canOwnSubjectHierarchyItem(vtkIdType itemID) const
{
  vtkKSDLSubjectHierarchyNode* shNode = checkedSubjectHierarchy(itemID, Q_FUNC_INFO);
  if (!shNode)
  {
    return 0.0;
  }
  vtkKSDLNode* node = shNode->GetItemDataNode(itemID);
  if (!node || !node->IsA("vtkKSDLMarkupsNode"))
  {
    return 0.0;
  }
  // An item without a data node, such as a folder, has already been turned away above, so only
  // markups nodes reach the question about their type.
  return typeRegistered(node, Q_FUNC_INFO) ? 0.5 : 0.0;
}

//-----------------------------------------------------------------------------
const QString qTarnelSubjectHierarchyMarkupsPlugin::roleForPlugin() const
{
  return "Markup";
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyMarkupsPlugin::icon(vtkIdType itemID)
{
  vtkKSDLSubjectHierarchyNode* shNode = checkedSubjectHierarchy(itemID, Q_FUNC_INFO);
  if (!shNode)
  {
    return QIcon();
  }
  // The exact comparison with 0.0 works because canOwnSubjectHierarchyItem() returns the literals
  // 0.0 or 0.5 and computes nothing.
  if (this->canOwnSubjectHierarchyItem(itemID) == 0.0)
  {
    return QIcon();
  }
  vtkKSDLMarkupsNode* node = vtkKSDLMarkupsNode::SafeDownCast(shNode->GetItemDataNode(itemID));
  return node ? QIcon(QString::fromUtf8(node->GetIcon())) : QIcon();
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyMarkupsPlugin::visibilityIcon(int visible)
{
  // Taken from the default plugin, so markups show the same visibility icons as items that use
  // that plugin.
  return qTarnelSubjectHierarchyPluginHandler::instance()->defaultPlugin()->visibilityIcon(visible);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyMarkupsPlugin::editProperties(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyMarkupsPlugin);
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  qTarnelApplication* app = qTarnelApplication::application();
  vtkKSDLNode* node = shNode ? shNode->GetItemDataNode(itemID) : nullptr;
  if (!app || !node)
  {
    return;
  }
  // The key is present when the view menu was opened on a component with an index; the module is
  // then opened at that control point. After a tree menu was prepared the data are empty, so the
  // module opens for the node as a whole.
  if (d->ViewMenuEventData.contains("ComponentIndex"))
  {
    app->openNodeModule(node, "ControlPointIndex", QString::number(d->ViewMenuEventData["ComponentIndex"].toInt()));
  }
  else
  {
    app->openNodeModule(node, "", "");
  }
}

//-----------------------------------------------------------------------------
QString qTarnelSubjectHierarchyMarkupsPlugin::tooltip(vtkIdType itemID) const
{
  vtkKSDLSubjectHierarchyNode* shNode = checkedSubjectHierarchy(itemID, Q_FUNC_INFO);
  if (!shNode)
  {
    return tr("Invalid");
  }
  // The superclass text comes first and is also what remains when the item holds no markups node.
  // For a node with two points " (Number of control points: 2)" is appended.
  const QString base = this->Superclass::tooltip(itemID);
  vtkKSDLMarkupsNode* node = vtkKSDLMarkupsNode::SafeDownCast(shNode->GetItemDataNode(itemID));
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << ": Subject hierarchy item not associated to valid markups node";
    return base;
  }
  return base + tr(" (Number of control points: %1)").arg(node->GetNumberOfControlPoints());
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyMarkupsPlugin::setDisplayColor(vtkIdType itemID, QColor color,
  const qTarnelTerminologyMetadata& terminologyMetadata)
{
  // Also the last step of editNodeTerminology(), so a colour set in the tree and a choice made in
  // the terminology dialog are stored the same way.
  this->setColorAndTerminologyToDisplayableNode(itemID, color, terminologyMetadata, true, false);
}

QColor qTarnelSubjectHierarchyMarkupsPlugin::getDisplayColor(vtkIdType itemID,
  qTarnelTerminologyMetadata& terminologyMetadata) const
{
  return this->colorAndTerminologyFromDisplayableNode(itemID, terminologyMetadata, true);
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyMarkupsPlugin::itemContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyMarkupsPlugin);
  return QList<QAction*>() << d->FlipPlaneNormalAction;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyMarkupsPlugin::showContextMenuActionsForItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyMarkupsPlugin);
  // Without this, "Flip normal" chosen in the tree would still find the node of the last view menu
  // and flip that plane instead of the current item. It comes before the checks, so the old data
  // are gone even when the method returns early.
  d->clearViewMenuEventData();
  vtkKSDLSubjectHierarchyNode* shNode = checkedSubjectHierarchy(itemID, Q_FUNC_INFO);
  if (!shNode)
  {
    return;
  }
  vtkKSDLNode* node = shNode->GetItemDataNode(itemID);
  if (vtkKSDLMarkupsNode::SafeDownCast(node))
  {
    // The slot refuses other markups too, so this keeps the menu from offering an action that
    // would end in an error message.
    d->FlipPlaneNormalAction->setVisible(node->IsA("vtkKSDLMarkupsPlaneNode"));
  }
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyMarkupsPlugin::visibilityContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyMarkupsPlugin);
  return QList<QAction*>() << d->ToggleCurrentItemHandleInteractive << d->CurrentItemHandleInteractionOptions;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyMarkupsPlugin::showVisibilityContextMenuActionsForItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyMarkupsPlugin);
  // The view-menu data are dropped here as well, as a view menu opened earlier has nothing to do
  // with the item now shown.
  d->clearViewMenuEventData();
  vtkKSDLSubjectHierarchyNode* shNode = checkedSubjectHierarchy(itemID, Q_FUNC_INFO);
  if (!shNode)
  {
    return;
  }
  vtkKSDLMarkupsNode* node = vtkKSDLMarkupsNode::SafeDownCast(shNode->GetItemDataNode(itemID));
  if (!node)
  {
    return;
  }
  vtkKSDLMarkupsDisplayNode* display = vtkKSDLMarkupsDisplayNode::SafeDownCast(node->GetDisplayNode());
  d->ToggleCurrentItemHandleInteractive->setVisible(display != nullptr);
  d->CurrentItemHandleInteractionOptions->setVisible(display != nullptr);
  if (!display)
  {
    // Without a display node there is no state to show in the check marks, so the method stops
    // here and leaves them as they were.
    d->ToggleCurrentItemScaleHandle->setVisible(false);
    return;
  }
  // Scaling is offered by the class of the display node here, while the view menu asks
  // GetScaleHandlesSupported(). A new markups type with scale handles has to be added to this
  // condition to get the action in the tree.
  d->ToggleCurrentItemScaleHandle->setVisible(
    display->IsA("vtkKSDLMarkupsROIDisplayNode") || display->IsA("vtkKSDLMarkupsPlaneDisplayNode"));
  // setChecked() emits toggled() but not triggered(), and the slots are connected to triggered().
  // Filling in the check marks therefore does not change the display node.
  d->ToggleCurrentItemHandleInteractive->setChecked(display->GetHandlesInteractive());
  d->ToggleCurrentItemTranslateHandle->setChecked(display->GetTranslationHandleVisibility());
  d->ToggleCurrentItemRotateHandle->setChecked(display->GetRotationHandleVisibility());
  d->ToggleCurrentItemScaleHandle->setChecked(display->GetScaleHandleVisibility());
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyMarkupsPlugin::toggleCurrentItemHandleInteractive()
{
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  const vtkIdType itemID = handler->currentItem();
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid current subject hierarchy item";
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = handler->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return;
  }
  vtkKSDLMarkupsNode* node = vtkKSDLMarkupsNode::SafeDownCast(shNode->GetItemDataNode(itemID));
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid markup node";
    return;
  }
  // Makes sure there is a display node to switch, so the slot also works for a markup that had
  // none when called outside the menu, which hides the action in that case.
  node->CreateDefaultDisplayNodes();
  vtkKSDLMarkupsDisplayNode* display = vtkKSDLMarkupsDisplayNode::SafeDownCast(node->GetDisplayNode());
  if (!display)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid display node";
    return;
  }
  // The new value comes from the display node and not from the check mark, which Qt has already
  // flipped when triggered() arrives and which may be out of date if the node changed after the
  // menu was prepared.
  display->SetHandlesInteractive(!display->GetHandlesInteractive());
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyMarkupsPlugin::toggleCurrentItemHandleTypeVisibility()
{
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  const vtkIdType itemID = handler->currentItem();
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid current item";
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = handler->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return;
  }
  vtkKSDLMarkupsNode* node = vtkKSDLMarkupsNode::SafeDownCast(shNode->GetItemDataNode(itemID));
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to get markups node";
    return;
  }
  vtkKSDLMarkupsDisplayNode* display = vtkKSDLMarkupsDisplayNode::SafeDownCast(node->GetDisplayNode());
  if (!display)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to get display node";
    return;
  }
  // sender() is the action that was triggered and is null when the slot is called directly. There
  // is then no handle type to read, and nothing changes.
  QObject* sender = this->sender();
  if (!sender)
  {
    return;
  }
  const int type = sender->property(HandleTypeProperty).toInt();
  display->SetHandleVisibility(type, !display->GetHandleVisibility(type));
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyMarkupsPlugin::flipPlaneNormal()
{
  Q_D(qTarnelSubjectHierarchyMarkupsPlugin);
  // The view menu is tried first: its data exist only if it was the last of the three menus to be
  // prepared. The quiet lookup is used instead of clickedNode(), because missing data are normal
  // when the action comes from the tree.
  vtkKSDLMarkupsNode* node = d->markupsNodeFromViewContextMenuEventData();
  if (!node)
  {
    qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
    vtkKSDLSubjectHierarchyNode* shNode = handler->subjectHierarchyNode();
    const vtkIdType itemID = handler->currentItem();
    if (shNode && itemID != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
    {
      // Fallback for the tree's item menu, where the markup is the current item.
      node = vtkKSDLMarkupsNode::SafeDownCast(shNode->GetItemDataNode(itemID));
    }
  }
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to get markups node";
    return;
  }
  vtkKSDLMarkupsPlaneNode* plane = vtkKSDLMarkupsPlaneNode::SafeDownCast(node);
  if (!plane)
  {
    qCritical() << Q_FUNC_INFO << ": Node is not a plane node";
    return;
  }
  plane->FlipNormal();
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyMarkupsPlugin::viewContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyMarkupsPlugin);
  return QList<QAction*>() << d->RenamePointAction << d->RefocusCameraAction << d->ToggleSelectPointAction
                           << d->JumpToPreviousPointAction << d->JumpToNextPointAction << d->JumpToClosestPointAction
                           << d->DeletePointAction << d->DeleteNodeAction << d->EditNodeTerminologyAction
                           << d->ToggleHandleInteractive << d->HandleInteractionOptions << d->FlipPlaneNormalAction;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyMarkupsPlugin::showViewContextMenuActionsForItem(vtkIdType itemID, QVariantMap eventData)
{
  Q_D(qTarnelSubjectHierarchyMarkupsPlugin);
  // Cleared before the checks, so a failed preparation leaves no data behind and the slots stop at
  // clickedNode() instead of acting on the previous markup.
  d->clearViewMenuEventData();
  vtkKSDLSubjectHierarchyNode* shNode = checkedSubjectHierarchy(itemID, Q_FUNC_INFO);
  if (!shNode)
  {
    return;
  }
  vtkKSDLMarkupsNode* node = vtkKSDLMarkupsNode::SafeDownCast(shNode->GetItemDataNode(itemID));
  if (!node)
  {
    return;
  }
  d->ViewMenuEventData = eventData;
  // Written after the view's data are copied, so the ID is that of the item the menu is prepared
  // for, whatever the event data held under this key.
  d->ViewMenuEventData["NodeID"] = QString::fromUtf8(node->GetID() ? node->GetID() : "");
  // A missing "ComponentType" reads as 0 and so counts as point-like below, but not as a click on
  // a control point.
  const int type = d->ViewMenuEventData["ComponentType"].toInt();
  // Types 4 to 8 are excluded: type 3 and type 9 are point-like, type 5 is not.
  const bool pointLike = type < 4 || type > 8;
  d->RenamePointAction->setVisible(pointLike);
  d->DeletePointAction->setVisible(pointLike);
  if (pointLike)
  {
    // The text follows the same condition as deletePoint(): where the number of points is fixed,
    // the point stays and loses its position. Changing one of the two without the other would make
    // the menu promise something else than it does.
    d->DeletePointAction->setText(
      node->GetFixedNumberOfControlPoints() ? tr("Clear control point position") : tr("Delete control point"));
  }
  d->DeleteNodeAction->setVisible(true);
  d->ToggleSelectPointAction->setVisible(pointLike);
  // The position is required as well as the type, because jumpToClosestPoint() measures from it
  // and cannot work without it.
  d->JumpToClosestPointAction->setVisible(type == 3 && d->ViewMenuEventData.contains("WorldPosition"));

  const bool onPoint = type == 1;
  for (QAction* action : { d->RenamePointAction, d->RefocusCameraAction, d->ToggleSelectPointAction,
         d->DeletePointAction, d->JumpToPreviousPointAction, d->JumpToNextPointAction })
  {
    // Runs after the point-like settings above and decides for these six actions. For type 3,
    // renaming is switched on by pointLike and hidden again here, as no single control point was
    // clicked; the terminology action is not in the loop and stays visible.
    action->setVisible(onPoint);
  }
  if (onPoint)
  {
    // Both start disabled and are enabled by the searches below, so the state left by an earlier
    // menu does not carry over to the first or last point.
    d->JumpToPreviousPointAction->setEnabled(false);
    d->JumpToNextPointAction->setEnabled(false);
    const int index = d->ViewMenuEventData["ComponentIndex"].toInt();
    // Records which point was clicked, independent of its index, so the slots still find it after
    // points were added or removed while the menu or a dialog was open.
    d->ClickedControlPointID = node->GetNthControlPointID(index);
    auto usable = [node](int n) {
      const int status = node->GetNthControlPointPositionStatus(n);
      return node->GetNthControlPointVisibility(n) && status == vtkKSDLMarkupsNode::PositionDefined;
    };
    // Finds the nearest earlier point that is visible and has a defined position. With point 3
    // clicked, point 2 hidden and point 1 defined, the result is 1. The search does not wrap
    // around: for point 0 the loop does not run and the action stays disabled.
    for (int n = index - 1; n >= 0; --n)
    {
      if (usable(n))
      {
        d->JumpToPreviousPointAction->setEnabled(true);
        d->ViewMenuEventData["PreviousControlPointIndex"] = n;
        break;
      }
    }
    // The same search towards the end of the list; for the last point it ends at once and "next"
    // stays disabled.
    for (int n = index + 1; n < node->GetNumberOfControlPoints(); ++n)
    {
      if (usable(n))
      {
        d->JumpToNextPointAction->setEnabled(true);
        d->ViewMenuEventData["NextControlPointIndex"] = n;
        break;
      }
    }
  }
  d->EditNodeTerminologyAction->setVisible(pointLike);
  const QString typeName = QString::fromStdString(node->GetTypeDisplayName());
  // Replaces the general texts given in init(). A type displayed as "Plane" gives "Delete Plane",
  // and the terminology action below is named likewise.
  d->DeleteNodeAction->setText(tr("Delete %1").arg(typeName));
  d->EditNodeTerminologyAction->setText(tr("Edit %1 terminology...").arg(typeName));

  vtkKSDLMarkupsDisplayNode* display = vtkKSDLMarkupsDisplayNode::SafeDownCast(node->GetDisplayNode());
  d->ToggleHandleInteractive->setVisible(display != nullptr);
  d->HandleInteractionOptions->setVisible(display != nullptr);
  if (display)
  {
    // Read from the display node each time the menu is prepared, since the handles can also be
    // changed elsewhere. As in the visibility menu, setting the check marks does not trigger the
    // slots.
    d->ToggleScaleHandle->setVisible(display->GetScaleHandlesSupported());
    d->ToggleHandleInteractive->setChecked(display->GetHandlesInteractive());
    d->ToggleTranslateHandle->setChecked(display->GetTranslationHandleVisibility());
    d->ToggleRotateHandle->setChecked(display->GetRotationHandleVisibility());
    d->ToggleScaleHandle->setChecked(display->GetScaleHandleVisibility());
  }
  d->FlipPlaneNormalAction->setVisible(node->IsA("vtkKSDLMarkupsPlaneNode"));
}

//-----------------------------------------------------------------------------
vtkKSDLMarkupsNode* qTarnelSubjectHierarchyMarkupsPlugin::clickedNode(const char* function) const
{
  Q_D(const qTarnelSubjectHierarchyMarkupsPlugin);
  vtkKSDLMarkupsNode* node = d->markupsNodeFromViewContextMenuEventData();
  if (!node)
  {
    // The message names the calling slot, so callers return on null without a message of their
    // own.
    qCritical() << function << ": Failed to get markups node";
  }
  return node;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyMarkupsPlugin::renamePoint()
{
  Q_D(qTarnelSubjectHierarchyMarkupsPlugin);
  vtkKSDLMarkupsNode* node = this->clickedNode(Q_FUNC_INFO);
  int index = d->clickedControlPointIndex(node);
  // Also covers a missing node, for which the index is -1, so the node can be used below without a
  // test.
  if (index < 0)
  {
    return;
  }
  const QString current = QString::fromStdString(node->GetNthControlPointLabel(index));
  const QString title = tr("Rename %1").arg(current);
  const QString label = tr("New name:");
  QString answer;
  bool accepted = false;
  if (d->RenameQuestion)
  {
    // The answer comes back through the last argument. It starts empty, so a question that accepts
    // without filling it in gives the point an empty label.
    accepted = d->RenameQuestion(title, label, current, answer);
  }
  else
  {
    answer = QInputDialog::getText(nullptr, title, label, QLineEdit::Normal, current, &accepted);
  }
  // The dialog runs an event loop: the node and the point are looked up again.
  node = d->markupsNodeFromViewContextMenuEventData();
  // If the point was removed while the dialog was open, this is -1 and the answer is dropped. If
  // it moved in the list, the label goes to its new index.
  index = d->clickedControlPointIndex(node);
  if (accepted && index >= 0)
  {
    node->SetNthControlPointLabel(index, answer.toStdString());
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyMarkupsPlugin::refocusCamera()
{
  Q_D(qTarnelSubjectHierarchyMarkupsPlugin);
  vtkKSDLMarkupsNode* node = this->clickedNode(Q_FUNC_INFO);
  // The logic is not asked for without a node, which avoids a second error message after the one
  // from clickedNode().
  vtkTarnelMarkupsLogic* logic = node ? markupsLogic(Q_FUNC_INFO) : nullptr;
  const int index = d->clickedControlPointIndex(node);
  if (!logic || index < 0)
  {
    return;
  }
  // The index is the point's present one, found by its identifier, and the logic looks up the node
  // by ID itself. It turns the cameras of the 3D views while keeping their direction and distance.
  logic->FocusCamerasOnNthPointInMarkup(node->GetID(), index);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyMarkupsPlugin::toggleSelectPoint()
{
  Q_D(qTarnelSubjectHierarchyMarkupsPlugin);
  vtkKSDLMarkupsNode* node = this->clickedNode(Q_FUNC_INFO);
  const int index = d->clickedControlPointIndex(node);
  if (index >= 0)
  {
    node->SetNthControlPointSelected(index, !node->GetNthControlPointSelected(index));
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyMarkupsPlugin::deletePoint()
{
  Q_D(qTarnelSubjectHierarchyMarkupsPlugin);
  vtkKSDLMarkupsNode* node = this->clickedNode(Q_FUNC_INFO);
  const int index = d->clickedControlPointIndex(node);
  if (index < 0)
  {
    return;
  }
  // Removing a point from a markup with a fixed number of points would break that number, so the
  // point is kept and becomes one without a position.
  if (node->GetFixedNumberOfControlPoints())
  {
    node->UnsetNthControlPointPosition(index);
  }
  else
  {
    node->RemoveNthControlPoint(index);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyMarkupsPlugin::requestDeleteNode()
{
  Q_D(qTarnelSubjectHierarchyMarkupsPlugin);
  vtkKSDLMarkupsNode* node = this->clickedNode(Q_FUNC_INFO);
  if (!node)
  {
    return;
  }
  // Removed once the menu that holds the node is done with it.
  d->NodesToDelete << node;
  // With a delay of 0 the slot runs when control is back in the event loop. Several requests made
  // before that share one list: the first run handles them and the later ones find it empty.
  QTimer::singleShot(0, this, SLOT(removeNodesToBeDeleted()));
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyMarkupsPlugin::removeNodesToBeDeleted()
{
  Q_D(qTarnelSubjectHierarchyMarkupsPlugin);
  vtkKSDLScene* scene = qTarnelSubjectHierarchyPluginHandler::instance()->ksdlScene();
  if (!scene)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access KSDL scene";
    return;
  }
  // While the scene is closing it removes its nodes itself. The list is left as it is, and entries
  // whose nodes are destroyed meanwhile read as null at the next run.
  if (scene->IsBatchProcessing() && scene->IsClosing())
  {
    return;
  }
  // The list is copied and emptied before anything is removed, because RemoveNode notifies
  // observers. A request added during the loop then goes into the fresh list instead of changing
  // the one being walked.
  const QList<vtkWeakPointer<vtkKSDLMarkupsNode>> nodes = d->NodesToDelete;
  d->NodesToDelete.clear();
  for (const vtkWeakPointer<vtkKSDLMarkupsNode>& node : nodes)
  {
    // A node can be gone by now, for instance when it was queued twice and the first removal
    // destroyed it.
    if (node)
    {
      scene->RemoveNode(node);
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyMarkupsPlugin::jumpToPoint(int pointIndex)
{
  Q_D(qTarnelSubjectHierarchyMarkupsPlugin);
  vtkKSDLMarkupsNode* node = this->clickedNode(Q_FUNC_INFO);
  vtkTarnelMarkupsLogic* logic = node ? markupsLogic(Q_FUNC_INFO) : nullptr;
  if (!logic)
  {
    return;
  }
  // With -1 the logic moves the slice views of every group. It stays so when the event data name
  // no view or the view no longer exists.
  int viewGroup = -1;
  vtkKSDLScene* scene = node->GetScene();
  if (scene && d->ViewMenuEventData.contains("ViewNodeID"))
  {
    vtkKSDLAbstractViewNode* view = vtkKSDLAbstractViewNode::SafeDownCast(
      scene->GetNodeByID(d->ViewMenuEventData["ViewNodeID"].toString().toUtf8().constData()));
    if (view)
    {
      // Limits the jump to the slice views of the group in which the menu was opened, so other
      // groups keep their positions.
      viewGroup = view->GetViewGroup();
    }
  }
  // The slices are centred on the point and not merely moved to its offset, and no slice view is
  // excluded. A point without a placed position makes the logic return false, and the views stay
  // where they are.
  logic->JumpSlicesToNthPointInMarkup(node->GetID(), pointIndex, true, viewGroup, nullptr);
}

void qTarnelSubjectHierarchyMarkupsPlugin::jumpToPreviousPoint()
{
  Q_D(qTarnelSubjectHierarchyMarkupsPlugin);
  // The index was found when the menu was prepared. If none was found, the action is disabled;
  // after the data were cleared, jumpToPoint() stops at the missing node, so the default 0 is not
  // used as a point then.
  this->jumpToPoint(d->ViewMenuEventData.value("PreviousControlPointIndex", 0).toInt());
}

void qTarnelSubjectHierarchyMarkupsPlugin::jumpToNextPoint()
{
  Q_D(qTarnelSubjectHierarchyMarkupsPlugin);
  this->jumpToPoint(d->ViewMenuEventData.value("NextControlPointIndex", 0).toInt());
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyMarkupsPlugin::jumpToClosestPoint()
{
  Q_D(qTarnelSubjectHierarchyMarkupsPlugin);
  vtkKSDLMarkupsNode* node = this->clickedNode(Q_FUNC_INFO);
  if (!node)
  {
    return;
  }
  if (!d->ViewMenuEventData.contains("WorldPosition"))
  {
    qCritical() << Q_FUNC_INFO << ": Failed to get world position";
    return;
  }
  const QVariantList values = d->ViewMenuEventData["WorldPosition"].toList();
  // The list must hold exactly x, y and z, as the three values are read below without a further
  // check.
  if (values.size() != 3)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid world position";
    return;
  }
  const double position[3] = { values[0].toDouble(), values[1].toDouble(), values[2].toDouble() };
  const int index = node->GetClosestControlPointIndexToPositionWorld(position, true);
  // A negative index means that no point qualified, as in a list without placed points, and the
  // slices do not move.
  if (index >= 0)
  {
    this->jumpToPoint(index);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyMarkupsPlugin::editNodeTerminology()
{
  Q_D(qTarnelSubjectHierarchyMarkupsPlugin);
  vtkKSDLMarkupsNode* node = this->clickedNode(Q_FUNC_INFO);
  if (!node)
  {
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return;
  }
  // Taken before the dialog opens. After the dialog the method works with this ID and the bundle
  // and no longer touches the node pointer.
  const vtkIdType itemID = shNode->GetItemByDataNode(node);
  // Comes before the colour is read, so a markup without a display node has one for reading the
  // old colour and for storing the new one.
  node->CreateDefaultDisplayNodes();
  vtkNew<vtkTarnelTerminologyEntry> entry;
  vtkTarnelTerminologiesModuleLogic::GetTerminologyEntry(node, entry);
  if (entry->IsEmpty())
  {
    // A markup without terminology starts from the default entry. That entry then also counts as
    // the old one, so accepting it unchanged stores nothing.
    vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyEntry(node, entry);
  }
  // Kept as text before the question is asked, so the comparison afterwards does not depend on
  // what happens to the entry object meanwhile.
  const std::string oldEntryText = vtkTarnelTerminologiesModuleLogic::SerializeTerminologyEntry(entry);
  qTarnelTerminologyMetadata metadata;
  metadata.clear();
  const QColor oldColor = this->colorAndTerminologyFromDisplayableNode(itemID, metadata, true);
  // Carries the current colour and the automatically generated one side by side, so the dialog has
  // both to offer, and comes back with the user's choices.
  qTarnelTerminologyNavigatorWidget::TerminologyInfoBundle bundle(entry, metadata.Name, metadata.NameAutoGenerated,
    oldColor, metadata.ColorAutoGenerated, metadata.Color);
  const bool accepted = d->TerminologyQuestion ? d->TerminologyQuestion(bundle)
                                               : qTarnelTerminologySelectorDialog::getTerminology(bundle, nullptr);
  if (!accepted)
  {
    return;
  }
  const std::string newEntryText =
    vtkTarnelTerminologiesModuleLogic::SerializeTerminologyEntry(bundle.GetTerminologyEntry());
  if (bundle.Color == oldColor && newEntryText == oldEntryText && bundle.Name == metadata.Name &&
      bundle.NameAutoGenerated == metadata.NameAutoGenerated)
  {
    return;
  }
  // A fresh object is filled instead of changing the metadata read earlier. Each value is set
  // together with its Has flag; when adding a field, set both. The chosen colour is not part of it
  // but goes to setDisplayColor() as its own argument.
  qTarnelTerminologyMetadata changed;
  changed.clear();
  changed.TerminologyEntry = QString::fromStdString(newEntryText);
  changed.HasTerminologyEntry = true;
  changed.Name = bundle.Name;
  changed.HasName = true;
  changed.NameAutoGenerated = bundle.NameAutoGenerated;
  changed.HasNameAutoGenerated = true;
  changed.ColorAutoGenerated = bundle.ColorAutoGenerated;
  changed.HasColorAutoGenerated = true;
  this->setDisplayColor(itemID, bundle.Color, changed);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyMarkupsPlugin::toggleHandleInteractive()
{
  vtkKSDLMarkupsNode* node = this->clickedNode(Q_FUNC_INFO);
  vtkKSDLMarkupsDisplayNode* display = node ? vtkKSDLMarkupsDisplayNode::SafeDownCast(node->GetDisplayNode()) : nullptr;
  // clickedNode() has already reported a missing node, so this returns without a second message; a
  // missing display node is reported below.
  if (!node)
  {
    return;
  }
  if (!display)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to get display node";
    return;
  }
  // Flips the value in the display node, not the check mark, just as the slot for the current item
  // does. Unlike that slot, this one does not create a display node, as the menu hides the action
  // without one.
  display->SetHandlesInteractive(!display->GetHandlesInteractive());
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyMarkupsPlugin::toggleHandleTypeVisibility()
{
  vtkKSDLMarkupsNode* node = this->clickedNode(Q_FUNC_INFO);
  vtkKSDLMarkupsDisplayNode* display = node ? vtkKSDLMarkupsDisplayNode::SafeDownCast(node->GetDisplayNode()) : nullptr;
  if (!node)
  {
    return;
  }
  if (!display)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to get display node";
    return;
  }
  QObject* sender = this->sender();
  // As in the current-item slot, a direct call has no sender and therefore no handle type; going
  // on would take a type from a null object.
  if (!sender)
  {
    return;
  }
  // The type put on the action by makeHandleAction(), so translate, rotate and scale flip their
  // own handle and leave the other two as they are.
  const int type = sender->property(HandleTypeProperty).toInt();
  display->SetHandleVisibility(type, !display->GetHandleVisibility(type));
}
