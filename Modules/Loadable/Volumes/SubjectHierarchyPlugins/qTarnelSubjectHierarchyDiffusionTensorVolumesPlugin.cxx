/*
 * Registers one node class with the base plug-in and forwards tool tip, visibility and
 * show-in-view requests to the plug-in named "Volumes", which is looked up anew for every request.
 * Its own part is two tractography actions: init() creates them once, itemContextMenuActions()
 * hands them out, and showContextMenuActionsForItem() sets their visibility from the modules
 * present. One action switches to a module by name, the other opens the data node of the handler's
 * current item. No visibility state is kept here.
 */
#include "qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin.h"

#include "qTarnelSubjectHierarchyVolumesPlugin.h"

#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <qTarnelApplication.h>
#include <qTarnelModuleManager.h>

#include <vtkKSDLNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>

#include <QAction>
#include <QDebug>

namespace
{
// Looks the plug-in up by its registered name and keeps no pointer between calls. The result is
// null when the plug-in found is of another class, so callers test it before use.
qTarnelSubjectHierarchyVolumesPlugin* volumesPlugin()
{
  return qobject_cast<qTarnelSubjectHierarchyVolumesPlugin*>(
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Volumes"));
}

// Names under which the module manager is asked for the modules; an action whose name is not found
// there is hidden.
const char* LabelMapSeedingModule = "TractographyLabelMapSeeding";
const char* InteractiveSeedingModule = "TractographyInteractiveSeeding";
} // namespace

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyDiffusionTensorVolumesPluginPrivate : public QObject
{
  Q_DECLARE_PUBLIC(qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin);

protected:
  // Back pointer to the plug-in that owns this object through d_ptr; it is not deleted from here.
  qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin* const q_ptr;

public:
  explicit qTarnelSubjectHierarchyDiffusionTensorVolumesPluginPrivate(
    qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin& object)
    : q_ptr(&object)
  {
  }
  /// Creates the two seeding actions.
  void init();

  // Initialised with the private object, so it is ready when the constructor hands it to
  // addNodeClass().
  QIcon TensorVolumeIcon = QIcon(":Icons/DiffusionTensorVolume.png");
  // Both actions stay null until init() has run; afterwards they are children of the plug-in,
  // which deletes them.
  QAction* LabelMapSeedingAction = nullptr;
  QAction* InteractiveSeedingAction = nullptr;
};

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyDiffusionTensorVolumesPluginPrivate::init()
{
  Q_Q(qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin);
  // tr() is called on the plug-in class because the private class has no Q_OBJECT, hence no
  // translation context of its own.
  this->LabelMapSeedingAction =
    new QAction(qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin::tr("Tractography labelmap seeding..."), q);
  // The string form of connect() finds the slot by name at run time, so renaming the slot breaks
  // the connection without a compile error.
  QObject::connect(this->LabelMapSeedingAction, SIGNAL(triggered()), q, SLOT(onTractographyLabelMapSeeding()));
  this->InteractiveSeedingAction =
    new QAction(qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin::tr("Tractography interactive seeding..."), q);
  QObject::connect(this->InteractiveSeedingAction, SIGNAL(triggered()), q, SLOT(onTractographyInteractiveSeeding()));
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin::qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin(
  QObject* parent)
  : Superclass("DiffusionTensorVolumes", "DTI volume", parent)
  , d_ptr(new qTarnelSubjectHierarchyDiffusionTensorVolumesPluginPrivate(*this))
{
  Q_D(qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin);
  // Above the Volumes plug-in, which adds every scalar volume.
  this->setNullNodeMessage(": Input node is nullptr!");
  this->addNodeClass("vtkKSDLDiffusionTensorVolumeNode", d->TensorVolumeIcon, 0.7);
  // The same plug-in answers getDisplayVisibility(), so the eye icon and the state it shows have
  // one source.
  this->setVisibilityIconsOf("Volumes");
  d->init();
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin::~qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin() = default;

//-----------------------------------------------------------------------------
QString qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin::tooltip(vtkIdType itemID) const
{
  // Both checks come before forwarding: an invalid item gives "Invalid!", an absent hierarchy node
  // "Error!", each with a critical message. A missing "Volumes" plug-in gives an empty string and
  // no message.
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return tr("Invalid!");
  }
  if (!qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode())
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return tr("Error!");
  }
  qTarnelSubjectHierarchyVolumesPlugin* volumes = volumesPlugin();
  return volumes ? volumes->tooltip(itemID) : QString();
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin::setDisplayVisibility(vtkIdType itemID, int visible)
{
  qTarnelSubjectHierarchyVolumesPlugin* volumes = volumesPlugin();
  if (!volumes)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy volumes plugin";
    return;
  }
  volumes->setDisplayVisibility(itemID, visible);
}

//-----------------------------------------------------------------------------
int qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin::getDisplayVisibility(vtkIdType itemID) const
{
  qTarnelSubjectHierarchyVolumesPlugin* volumes = volumesPlugin();
  if (!volumes)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy volumes plugin";
    // Tells the caller that no state could be determined, as distinct from 0 for hidden.
    return -1;
  }
  return volumes->getDisplayVisibility(itemID);
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin::itemContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin);
  // Both actions are returned whatever modules are loaded; showContextMenuActionsForItem() decides
  // later which of them appear.
  return QList<QAction*>() << d->LabelMapSeedingAction << d->InteractiveSeedingAction;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin::showContextMenuActionsForItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin);
  // A result of exactly 0.0 means that the plug-in does not claim the item. The early return
  // leaves the visibility of both actions as it was.
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID || this->canOwnSubjectHierarchyItem(itemID) == 0.0)
  {
    return;
  }
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelModuleManager* manager = app ? app->moduleManager() : nullptr;
  if (!manager)
  {
    return;
  }
  // Asked anew on each call, so the menu follows the modules loaded at that moment. With only
  // "TractographyLabelMapSeeding" present, this action is hidden and the next one shown.
  d->InteractiveSeedingAction->setVisible(manager->module(InteractiveSeedingModule) != nullptr);
  d->LabelMapSeedingAction->setVisible(manager->module(LabelMapSeedingModule) != nullptr);
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin::showItemInView(vtkIdType itemID,
  vtkKSDLAbstractViewNode* viewNode, vtkIdList* allItemsToShow)
{
  qTarnelSubjectHierarchyVolumesPlugin* volumes = volumesPlugin();
  if (!volumes)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access Volumes subject hierarchy plugin";
    return false;
  }
  // The result is that of the "Volumes" plug-in; false from this method itself means that the
  // plug-in was not found.
  return volumes->showItemInView(itemID, viewNode, allItemsToShow);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin::onTractographyLabelMapSeeding()
{
  qTarnelSubjectHierarchyAbstractPlugin::switchToModule(LabelMapSeedingModule);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyDiffusionTensorVolumesPlugin::onTractographyInteractiveSeeding()
{
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return;
  }
  // The triggered() signal carries no item, so the item acted on is the handler's current one at
  // the time of the click.
  const vtkIdType current = qTarnelSubjectHierarchyPluginHandler::instance()->currentItem();
  if (current == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid current item!";
    return;
  }
  if (qTarnelApplication* app = qTarnelApplication::application())
  {
    // The application receives the item's data node, not a module name; InteractiveSeedingModule
    // only governs whether the action is visible.
    app->openNodeModule(shNode->GetItemDataNode(current));
  }
}
