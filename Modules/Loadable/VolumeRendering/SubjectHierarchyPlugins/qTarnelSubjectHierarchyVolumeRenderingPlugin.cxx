/*
 * Puts volume rendering switches for scalar volumes into a context menu and carries them out on
 * the volume's first volume rendering display node. When the menu opens, the checkable actions are
 * loaded from that node with their signals blocked; a user's click then runs a slot that resolves
 * the current item to its volume and finds or makes the node through the logic. Both the menu
 * toggle and show requests for a 3D view end in showVolumeRendering, which sets visibility and the
 * view list first and then, if the application settings allow, recentres the cameras. The logic
 * has to be set beforehand, otherwise the requests are refused with a warning.
 */
#include "qTarnelSubjectHierarchyVolumeRenderingPlugin.h"

#include <qTarnelSubjectHierarchyPluginHandler.h>
#include <qTarnelSubjectHierarchyVolumesPlugin.h>

#include <vtkKSDLVolumeRenderingDisplayNode.h>
#include <vtkTarnelVolumeRenderingLogic.h>

#include <qKSDLNodeComboBox.h>
#include <qKSDLThreeDWidget.h>
#include <qTarnelAbstractModuleWidget.h>
#include <qTarnelApplication.h>
#include <qTarnelLayoutManager.h>

#include <vtkTarnelApplicationLogic.h>
#include <vtkKSDLCameraNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLViewLogic.h>
#include <vtkKSDLViewNode.h>

#include <vtkMath.h>
#include <vtkWeakPointer.h>

#include <QAction>
#include <QDebug>
#include <QMetaObject>
#include <QSettings>

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyVolumeRenderingPluginPrivate : public QObject
{
  Q_DECLARE_PUBLIC(qTarnelSubjectHierarchyVolumeRenderingPlugin);

protected:
  // Q_Q reads the public object through this exact member name. The pointer is fixed at
  // construction and not owned; the public object holds this one in its d_ptr.
  qTarnelSubjectHierarchyVolumeRenderingPlugin* const q_ptr;

public:
  explicit qTarnelSubjectHierarchyVolumeRenderingPluginPrivate(qTarnelSubjectHierarchyVolumeRenderingPlugin& object)
    : q_ptr(&object)
  {
  }
  // Meant to run once, from the plug-in's constructor body, because the actions take the plug-in
  // as parent and connect to its slots.
  void init();
  /// Moves the focal point of the views showing \a displayNode (or of
  /// \a viewNode alone) to the volume's centre.
  void resetFieldOfView(vtkKSDLVolumeRenderingDisplayNode* displayNode, vtkKSDLViewNode* viewNode);
  vtkKSDLScalarVolumeNode* volumeOfItem(vtkIdType itemID) const;

  // Held weakly, so it turns null by itself when the logic is destroyed. For that reason each use
  // tests it first instead of relying on an earlier check.
  vtkWeakPointer<vtkTarnelVolumeRenderingLogic> VolumeRenderingLogic;
  // The three actions are children of the plug-in, which deletes them; these are plain pointers to
  // them.
  QAction* ToggleVolumeRenderingAction = nullptr;
  QAction* VolumeRenderingOptionsAction = nullptr;
  QAction* SynchronizeWithSliceViewsAction = nullptr;
};

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyVolumeRenderingPluginPrivate::init()
{
  Q_Q(qTarnelSubjectHierarchyVolumeRenderingPlugin);
  this->ToggleVolumeRenderingAction =
    new QAction(qTarnelSubjectHierarchyVolumeRenderingPlugin::tr("Show in 3D views as volume rendering"), q);
  this->ToggleVolumeRenderingAction->setObjectName("ToggleVolumeRenderingAction");
  this->ToggleVolumeRenderingAction->setCheckable(true);
  this->ToggleVolumeRenderingAction->setChecked(false);
  // The connection is made from text at run time, so renaming the slot or changing its parameters
  // still compiles and only breaks the menu. The toggled signal also fires when setChecked changes
  // the state from code, which matters wherever the state is loaded from a node.
  QObject::connect(this->ToggleVolumeRenderingAction, SIGNAL(toggled(bool)), q,
    SLOT(toggleVolumeRenderingForCurrentItem(bool)));

  this->VolumeRenderingOptionsAction =
    new QAction(qTarnelSubjectHierarchyVolumeRenderingPlugin::tr("Volume rendering settings..."), q);
  this->VolumeRenderingOptionsAction->setObjectName("VolumeRenderingOptionsAction");
  this->VolumeRenderingOptionsAction->setToolTip(
    qTarnelSubjectHierarchyVolumeRenderingPlugin::tr("Switch to Volume Rendering module to manage display options"));
  QObject::connect(this->VolumeRenderingOptionsAction, SIGNAL(triggered()), q,
    SLOT(showVolumeRenderingOptionsForCurrentItem()));

  this->SynchronizeWithSliceViewsAction =
    new QAction(qTarnelSubjectHierarchyVolumeRenderingPlugin::tr("Volume rendering settings follow slice views"), q);
  this->SynchronizeWithSliceViewsAction->setObjectName("SynchronizeWithSliceViewsAction");
  this->SynchronizeWithSliceViewsAction->setToolTip(qTarnelSubjectHierarchyVolumeRenderingPlugin::tr(
    "Make volume rendering use the same window/level and color map settings as slice views"));
  this->SynchronizeWithSliceViewsAction->setCheckable(true);
  this->SynchronizeWithSliceViewsAction->setChecked(false);
  QObject::connect(this->SynchronizeWithSliceViewsAction, SIGNAL(toggled(bool)), q,
    SLOT(synchronizeWithSliceViewsForCurrentItem(bool)));
}

//-----------------------------------------------------------------------------
vtkKSDLScalarVolumeNode* qTarnelSubjectHierarchyVolumeRenderingPluginPrivate::volumeOfItem(vtkIdType itemID) const
{
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  // Gives null alike for a missing hierarchy, an item without a data node and a node that is not a
  // scalar volume. Callers that want to report the first case separately test the hierarchy node
  // themselves.
  return shNode ? vtkKSDLScalarVolumeNode::SafeDownCast(shNode->GetItemDataNode(itemID)) : nullptr;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyVolumeRenderingPluginPrivate::resetFieldOfView(
  vtkKSDLVolumeRenderingDisplayNode* displayNode, vtkKSDLViewNode* viewNode)
{
  // A null display node, or one without a volume, is accepted and leaves the cameras as they are.
  vtkKSDLDisplayableNode* volume = displayNode ? displayNode->GetDisplayableNode() : nullptr;
  if (!volume)
  {
    return;
  }
  double bounds[6];
  volume->GetRASBounds(bounds);
  // A volume with no extent to report leaves the bounds uninitialized, and their midpoint would be
  // meaningless as a focal point.
  if (!vtkMath::AreBoundsInitialized(bounds))
  {
    return;
  }
  // Bounds come as minimum and maximum per axis, so each pair is averaged: (-100, 100, 0, 50, -30,
  // 90) gives the centre (0, 25, 30).
  const double center[3] = { (bounds[0] + bounds[1]) * 0.5, (bounds[2] + bounds[3]) * 0.5,
    (bounds[4] + bounds[5]) * 0.5 };
  QList<vtkKSDLViewNode*> views;
  // A view named by the caller is taken as it is. Without one, the layout's 3D views are filtered
  // by whether the display node may appear in them, so the node's view list has to be up to date
  // before this is called.
  if (viewNode)
  {
    views << viewNode;
  }
  else
  {
    qTarnelApplication* app = qTarnelApplication::application();
    qTarnelLayoutManager* layoutManager = app ? app->layoutManager() : nullptr;
    if (!layoutManager)
    {
      qCritical() << Q_FUNC_INFO << " failed: invalid layout manager";
      return;
    }
    for (int i = 0; i < layoutManager->threeDViewCount(); ++i)
    {
      qKSDLThreeDWidget* widget = layoutManager->threeDWidget(i);
      vtkKSDLViewNode* candidate = widget ? widget->ksdlViewNode() : nullptr;
      if (candidate && displayNode->IsDisplayableInView(candidate->GetID()))
      {
        views << candidate;
      }
    }
  }
  qTarnelApplication* app = qTarnelApplication::application();
  vtkKSDLApplicationLogic* appLogic = app ? app->applicationLogic() : nullptr;
  if (!appLogic)
  {
    qCritical() << Q_FUNC_INFO << " failed: cannot get application logic";
    return;
  }
  for (vtkKSDLViewNode* view : views)
  {
    vtkKSDLViewLogic* viewLogic = appLogic->GetViewLogic(view);
    if (!viewLogic)
    {
      qCritical() << Q_FUNC_INFO << " failed: cannot get slice logic";
      // One view without logic does not keep the remaining views from being centred.
      continue;
    }
    if (vtkKSDLCameraNode* camera = viewLogic->GetCameraNode())
    {
      // Only the focal point is given a new value, not a camera position or zoom. The clipping
      // range is reset afterwards because it depends on where the camera now looks.
      camera->SetFocalPoint(center);
      camera->ResetClippingRange();
    }
  }
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyVolumeRenderingPlugin::qTarnelSubjectHierarchyVolumeRenderingPlugin(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyVolumeRenderingPluginPrivate(*this))
{
  Q_D(qTarnelSubjectHierarchyVolumeRenderingPlugin);
  this->m_Name = QStringLiteral("VolumeRendering");
  d->init();
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyVolumeRenderingPlugin::~qTarnelSubjectHierarchyVolumeRenderingPlugin() = default;

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyVolumeRenderingPlugin::setVolumeRenderingLogic(vtkTarnelVolumeRenderingLogic* logic)
{
  Q_D(qTarnelSubjectHierarchyVolumeRenderingPlugin);
  // Takes no ownership; the caller keeps the logic alive. Passing null detaches it.
  d->VolumeRenderingLogic = logic;
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyVolumeRenderingPlugin::visibilityContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyVolumeRenderingPlugin);
  return QList<QAction*>() << d->ToggleVolumeRenderingAction << d->SynchronizeWithSliceViewsAction
                           << d->VolumeRenderingOptionsAction;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyVolumeRenderingPlugin::showVisibilityContextMenuActionsForItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyVolumeRenderingPlugin);
  // This method only ever turns actions visible. Each early return therefore leaves their
  // visibility and checked state as they were.
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return;
  }
  qTarnelSubjectHierarchyAbstractPlugin* volumes =
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Volumes");
  // The "Volumes" plug-in decides whether the item counts as a volume; a confidence of exactly
  // zero means it does not. That is normal for other kinds of items, so it returns without a
  // message, while an accepted item that has no scalar volume is logged below.
  if (!volumes || volumes->canOwnSubjectHierarchyItem(itemID) == 0.0)
  {
    return;
  }
  vtkKSDLScalarVolumeNode* volume = d->volumeOfItem(itemID);
  if (!volume)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to find scalar volume node associated to subject hierarchy item " << itemID;
    return;
  }
  vtkKSDLVolumeRenderingDisplayNode* displayNode = nullptr;
  if (d->VolumeRenderingLogic)
  {
    displayNode = d->VolumeRenderingLogic->GetFirstVolumeRenderingDisplayNode(volume);
  }
  else
  {
    // The method carries on with a null display node, so the actions still appear, with both check
    // boxes cleared.
    qWarning() << Q_FUNC_INFO << ": volume rendering logic is not set, cannot set up toggle volume rendering action";
  }
  {
    // Without the block, just opening the menu could change the scene. Say the last menu was for a
    // hidden volume and this one is for a volume shown in a single view: the state goes from off
    // to on, toggled(true) would run showVolumeRendering without a view, and the volume's view
    // list would be cleared. The former blocking state is put back, not simply switched off.
    const bool blocked = d->ToggleVolumeRenderingAction->blockSignals(true);
    d->ToggleVolumeRenderingAction->setChecked(displayNode && displayNode->GetVisibility());
    d->ToggleVolumeRenderingAction->blockSignals(blocked);
  }
  d->ToggleVolumeRenderingAction->setVisible(true);
  {
    // Blocked for the same reason. Going from a volume that follows its slice display to one
    // without a display node clears the box, and an unblocked signal would make the slot create a
    // display node for it.
    const bool blocked = d->SynchronizeWithSliceViewsAction->blockSignals(true);
    d->SynchronizeWithSliceViewsAction->setChecked(displayNode && displayNode->GetFollowVolumeDisplayNode());
    d->SynchronizeWithSliceViewsAction->blockSignals(blocked);
  }
  d->SynchronizeWithSliceViewsAction->setVisible(true);
  d->VolumeRenderingOptionsAction->setVisible(true);
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyVolumeRenderingPlugin::showItemInView(vtkIdType itemID, vtkKSDLAbstractViewNode* viewNode,
  vtkIdList* allItemsToShow)
{
  // The cast also gives null for a null view, so that case goes to the "Volumes" plug-in together
  // with the non-3D views. The list of all items to show is used only on that path.
  if (vtkKSDLViewNode* threeDView = vtkKSDLViewNode::SafeDownCast(viewNode))
  {
    return this->showVolumeRendering(true, itemID, threeDView);
  }
  qTarnelSubjectHierarchyVolumesPlugin* volumes = qobject_cast<qTarnelSubjectHierarchyVolumesPlugin*>(
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Volumes"));
  if (!volumes)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access Volumes subject hierarchy plugin";
    return false;
  }
  return volumes->showItemInView(itemID, viewNode, allItemsToShow);
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyVolumeRenderingPlugin::showVolumeRendering(bool show, vtkIdType itemID,
  vtkKSDLViewNode* viewNode)
{
  Q_D(qTarnelSubjectHierarchyVolumeRenderingPlugin);
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return false;
  }
  vtkKSDLScalarVolumeNode* volume = d->volumeOfItem(itemID);
  if (!volume)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to find scalar volume node associated to subject hierarchy item " << itemID;
    return false;
  }
  vtkTarnelVolumeRenderingLogic* logic = d->VolumeRenderingLogic;
  if (!logic)
  {
    qWarning() << Q_FUNC_INFO << ": volume rendering logic is not set, cannot set up toggle volume rendering action";
    return false;
  }
  vtkKSDLVolumeRenderingDisplayNode* displayNode = logic->GetFirstVolumeRenderingDisplayNode(volume);
  // Recorded before anything is changed, since the view handling below depends on the earlier
  // state. A display node created here keeps false and is treated like a hidden one.
  bool wasVisible = false;
  if (displayNode)
  {
    wasVisible = displayNode->GetVisibility() != 0;
  }
  else
  {
    if (!show)
    {
      // Nothing to hide.
      return true;
    }
    displayNode = logic->CreateDefaultVolumeRenderingNodes(volume);
    if (!displayNode)
    {
      qCritical() << Q_FUNC_INFO << ": Failed to create volume rendering display node for scalar volume node "
                  << (volume->GetName() ? volume->GetName() : "");
      return false;
    }
  }
  displayNode->SetShowMode(show ? vtkKSDLDisplayNode::ShowDefault : vtkKSDLDisplayNode::ShowIgnore);
  {
    // The braces limit the blocker to the view list and visibility changes; it is gone before the
    // cameras are recentred.
    KSDLNodeModifyBlocker blocker(displayNode);
    if (viewNode)
    {
      if (show)
      {
        // A hidden node may still carry views from earlier, and making it visible would bring it
        // back there too. Hidden with {View2} and asked for View1, it ends up with {View1};
        // already visible with {View2}, it keeps that and gains View1.
        if (!wasVisible)
        {
          displayNode->RemoveAllViewNodeIDs();
          displayNode->SetVisibility(1);
        }
        displayNode->AddViewNodeID(viewNode->GetID());
      }
      else
      {
        displayNode->SetVisibility(0);
      }
    }
    else
    {
      // An empty view list stands for all 3D views. It is cleared when hiding as well, so an
      // earlier restriction to certain views is not remembered.
      displayNode->RemoveAllViewNodeIDs();
      displayNode->SetVisibility(show ? 1 : 0);
    }
  }
  // Recentring is on unless the setting turns it off. It comes after the changes above because,
  // without a given view, it asks the display node which views it may appear in.
  if (show && QSettings().value("SubjectHierarchy/ResetFieldOfViewOnShowVolume", true).toBool())
  {
    d->resetFieldOfView(displayNode, viewNode);
  }
  return true;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyVolumeRenderingPlugin::toggleVolumeRenderingForCurrentItem(bool on)
{
  const QList<vtkIdType> items = qTarnelSubjectHierarchyPluginHandler::instance()->currentItems();
  // The size test comes first because front() must not be called on an empty list. Several
  // selected items are refused, not handled one by one.
  if (items.size() != 1 || items.front() == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid current item";
    return;
  }
  // No view is passed, so this acts on all 3D views. Failures are logged by the called method, and
  // its result is not needed here.
  this->showVolumeRendering(on, items.front());
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyVolumeRenderingPlugin::synchronizeWithSliceViewsForCurrentItem(bool on)
{
  Q_D(qTarnelSubjectHierarchyVolumeRenderingPlugin);
  const vtkIdType itemID = qTarnelSubjectHierarchyPluginHandler::instance()->currentItem();
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid current item";
    return;
  }
  // Tested separately so that the log tells a missing hierarchy from an item without a scalar
  // volume; volumeOfItem returns null for both.
  if (!qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode())
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return;
  }
  vtkKSDLScalarVolumeNode* volume = d->volumeOfItem(itemID);
  if (!volume)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to find scalar volume node associated to subject hierarchy item " << itemID;
    return;
  }
  vtkTarnelVolumeRenderingLogic* logic = d->VolumeRenderingLogic;
  if (!logic)
  {
    qWarning() << Q_FUNC_INFO << ": volume rendering logic is not set, cannot set synchronization";
    return;
  }
  vtkKSDLVolumeRenderingDisplayNode* displayNode = logic->GetFirstVolumeRenderingDisplayNode(volume);
  if (!displayNode)
  {
    // A node is made even when the option is being switched off. New nodes start hidden, so
    // changing this setting alone does not make the volume appear in the 3D views.
    displayNode = logic->CreateDefaultVolumeRenderingNodes(volume);
  }
  if (!displayNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to create or access volume rendering display node for scalar volume node "
                << (volume->GetName() ? volume->GetName() : "");
    return;
  }
  displayNode->SetFollowVolumeDisplayNode(on);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyVolumeRenderingPlugin::showVolumeRenderingOptionsForCurrentItem()
{
  Q_D(qTarnelSubjectHierarchyVolumeRenderingPlugin);
  if (!qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode())
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return;
  }
  const QList<vtkIdType> items = qTarnelSubjectHierarchyPluginHandler::instance()->currentItems();
  if (items.size() != 1 || items.front() == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid current item";
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  vtkKSDLNode* dataNode = shNode->GetItemDataNode(items.front());
  qTarnelAbstractModuleWidget* panel = qTarnelSubjectHierarchyAbstractPlugin::switchToModule("VolumeRendering");
  // Without a panel there is nothing to select the volume in, so the request ends quietly.
  if (!panel)
  {
    return;
  }
  // The panel selects volumes in a tree, through its own slot; a node
  // selector of the old name is served too.
  if (panel->metaObject()->indexOfSlot("setKSDLVolumeNode(vtkKSDLNode*)") >= 0)
  {
    // The slot is looked up by name at run time, so the panel's class need not be known here. The
    // type written in Q_ARG must match the signature tested above, or the call fails.
    QMetaObject::invokeMethod(panel, "setKSDLVolumeNode", Q_ARG(vtkKSDLNode*, dataNode));
    return;
  }
  // Reached only when the panel lacks the slot. The selector is found by its object name, and if
  // there is none the module is still switched to, just without a volume being selected.
  if (qKSDLNodeComboBox* selector = panel->findChild<qKSDLNodeComboBox*>("VolumeNodeComboBox"))
  {
    selector->setCurrentNode(dataNode);
  }
  (void)d;
}
