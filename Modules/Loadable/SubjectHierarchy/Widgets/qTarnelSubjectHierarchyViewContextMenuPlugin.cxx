/*
 * Builds the right-click menu for slice and 3D views and carries out its commands. The constructor
 * creates the actions once, with the plug-in as their parent. showViewContextMenuActionsForItem()
 * then picks the ones that suit the clicked view, loads their check marks from the current state
 * and stores the view, its related nodes, the camera widget and the event data in the private
 * object. The command slots get no view argument: they work on that stored context, so it has to
 * be filled before they can do anything useful. Commands for intersections and handles go to the
 * application logic, while slab reconstruction, maximizing and camera changes go to nodes or to
 * the camera widget.
 */
#include "qTarnelSubjectHierarchyViewContextMenuPlugin.h"

#include "qTarnelSubjectHierarchyPluginHandler.h"

#include <qTarnelApplication.h>
#include <qTarnelLayoutManager.h>

#include <qKSDLSliceView.h>
#include <qKSDLSliceWidget.h>
#include <qKSDLThreeDView.h>
#include <qKSDLThreeDViewControllerWidget.h>
#include <qKSDLThreeDWidget.h>

#include <ctkSignalMapper.h>
#include <ctkVTKWidgetsUtils.h>

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QDebug>
#include <QImage>

#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLCameraDisplayableManager.h>
#include <vtkKSDLCameraNode.h>
#include <vtkKSDLCameraWidget.h>
#include <vtkKSDLInteractionNode.h>
#include <vtkKSDLLayoutNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLViewNode.h>
#include <vtkTarnelApplicationLogic.h>
#include <vtkWeakPointer.h>

#include <vector>

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyViewContextMenuPluginPrivate
{
public:
  // The action pointers are plain because newAction() gives each action the plug-in as QObject
  // parent. Qt deletes them with the plug-in, so this class needs no destructor.
  QAction* InteractionModeViewTransformAction = nullptr;
  QAction* InteractionModeAdjustWindowLevelAction = nullptr;
  QAction* InteractionModePlaceAction = nullptr;
  QAction* CenterThreeDViewAction = nullptr;
  QAction* RefocusCameraAction = nullptr;
  QAction* FitSliceViewAction = nullptr;
  QAction* RefocusAllCamerasAction = nullptr;
  QAction* MaximizeViewAction = nullptr;
  QAction* ToggleTiltLockAction = nullptr;
  QAction* ConfigureSliceViewAnnotationsAction = nullptr;
  QAction* CopyImageAction = nullptr;
  QAction* IntersectingSlicesVisibilityAction = nullptr;
  QAction* IntersectingSlicesInteractiveAction = nullptr;
  QAction* EnableSlabReconstructionAction = nullptr;
  QAction* SlabReconstructionInteractiveAction = nullptr;
  QActionGroup* InteractionModeActionGroup = nullptr;
  // Turns the triggered mode action into the integer that setInteractionMode() expects.
  ctkSignalMapper* InteractionModeMapper = nullptr;

  // This context is filled by showViewContextMenuActionsForItem() and read by the slots later,
  // when an action is triggered. The pointers are weak because this class does not keep the
  // objects alive: one deleted in between reads as null, which is what the slots test for.
  vtkWeakPointer<vtkKSDLInteractionNode> InteractionNode;
  vtkWeakPointer<vtkKSDLAbstractViewNode> ViewNode;
  vtkWeakPointer<vtkKSDLLayoutNode> LayoutNode;
  vtkWeakPointer<vtkKSDLCameraWidget> CameraWidget;
  // A copy of the event that opened the menu. "ViewNodeID" identifies the view, and
  // "WorldPosition" is needed only by the two refocus commands.
  QVariantMap ViewMenuEventData;

  // Looked up on each use instead of being cached. The result is null without an application
  // object, so callers have to test it.
  static qKSDLLayoutManager* layoutManager()
  {
    qTarnelApplication* app = qTarnelApplication::application();
    return app ? app->layoutManager() : nullptr;
  }

  // Can be null in the same way as layoutManager(), and callers test it before use.
  static vtkTarnelApplicationLogic* applicationLogic()
  {
    qTarnelCoreApplication* app = qTarnelCoreApplication::application();
    return app ? app->applicationLogic() : nullptr;
  }

  /// The clicked position; false (logged) when the event gave none usable.
  bool worldPosition(double position[3], const char* function) const
  {
    // Views may send events without a position. The menu still opens then, and the gap is reported
    // only when a refocus command asks for the point.
    if (!this->ViewMenuEventData.contains("WorldPosition"))
    {
      qCritical("%s: Failed to get world position", function);
      return false;
    }
    const QVariantList coordinates = this->ViewMenuEventData["WorldPosition"].toList();
    // Exactly three coordinates are accepted, so a list of two or four entries is refused. The
    // caller's array is written only after this test, and on a false result it holds nothing
    // usable.
    if (coordinates.size() != 3)
    {
      qCritical("%s: Invalid world position", function);
      return false;
    }
    for (int i = 0; i < 3; ++i)
    {
      position[i] = coordinates[i].toDouble();
    }
    return true;
  }

  // Common setup for the actions of this menu. The caller still connects the action and, if
  // needed, makes it checkable. An empty tooltip leaves Qt's default, which is taken from the
  // action text.
  QAction* newAction(QObject* parent, const char* objectName, const QString& text, const QString& toolTip, int section,
    int weight)
  {
    QAction* action = new QAction(text, parent);
    // The object name is not translated, unlike the text, so it stays the same key for lookups in
    // every language.
    action->setObjectName(objectName);
    if (!toolTip.isEmpty())
    {
      action->setToolTip(toolTip);
    }
    qTarnelSubjectHierarchyAbstractPlugin::setActionPosition(action, section, weight);
    return action;
  }
};

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyViewContextMenuPlugin::qTarnelSubjectHierarchyViewContextMenuPlugin(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyViewContextMenuPluginPrivate)
{
  Q_D(qTarnelSubjectHierarchyViewContextMenuPlugin);
  this->m_Name = QStringLiteral("ViewContextMenu");

  d->InteractionModeViewTransformAction =
    d->newAction(this, "MouseModeViewTransformAction", tr("View transform"), QString(), SectionInteraction, 0);
  d->InteractionModeAdjustWindowLevelAction =
    d->newAction(this, "MouseModeAdjustWindowLevelAction", tr("Adjust window/level"), QString(), SectionInteraction, 1);
  d->InteractionModePlaceAction =
    d->newAction(this, "MouseModePlaceAction", tr("Place"), QString(), SectionInteraction, 2);
  d->InteractionModeActionGroup = new QActionGroup(this);
  // The three mouse modes exclude each other, so checking one by a click unchecks the one before.
  d->InteractionModeActionGroup->setExclusive(true);
  d->InteractionModeMapper = new ctkSignalMapper(this);
  // The same action and mode pairs appear in showViewContextMenuActionsForItem(), which sets the
  // check marks. A mode added to one table has to be added to the other, or the click and the
  // check mark would disagree.
  const std::pair<QAction*, int> modes[] = { { d->InteractionModeViewTransformAction,
                                               vtkKSDLInteractionNode::ViewTransform },
    { d->InteractionModeAdjustWindowLevelAction, vtkKSDLInteractionNode::AdjustWindowLevel },
    { d->InteractionModePlaceAction, vtkKSDLInteractionNode::Place } };
  for (const auto& mode : modes)
  {
    mode.first->setCheckable(true);
    d->InteractionModeActionGroup->addAction(mode.first);
    d->InteractionModeMapper->setMapping(mode.first, mode.second);
  }
  // A click on "Place" makes the group emit triggered() with that action, the mapper looks up its
  // integer, and mappedInt() hands vtkKSDLInteractionNode::Place to setInteractionMode(). The cast
  // picks the map() overload that takes an action.
  connect(d->InteractionModeActionGroup, &QActionGroup::triggered, d->InteractionModeMapper,
    static_cast<void (ctkSignalMapper::*)(QAction*)>(&ctkSignalMapper::map));
  connect(d->InteractionModeMapper, &QSignalMapper::mappedInt, this,
    &qTarnelSubjectHierarchyViewContextMenuPlugin::setInteractionMode);

  d->CenterThreeDViewAction = d->newAction(this, "CenterViewAction", tr("Center view"),
    tr("Center the slice on the currently visible 3D view content and all loaded volumes."), SectionDefault, 0);
  connect(d->CenterThreeDViewAction, &QAction::triggered, this,
    &qTarnelSubjectHierarchyViewContextMenuPlugin::centerThreeDView);

  d->RefocusCameraAction = d->newAction(this, "RefocusCameraAction", tr("Refocus camera on this point"),
    tr("Set the camera focus to rotate around this point."), SectionDefault, 0);
  connect(d->RefocusCameraAction, &QAction::triggered, this,
    &qTarnelSubjectHierarchyViewContextMenuPlugin::refocusCamera);

  d->FitSliceViewAction = d->newAction(this, "FitViewAction", tr("Reset field of view"),
    tr("Center the slice view on the currently displayed volume."), SectionDefault, 1);
  connect(d->FitSliceViewAction, &QAction::triggered, this,
    &qTarnelSubjectHierarchyViewContextMenuPlugin::fitSliceView);

  d->RefocusAllCamerasAction = d->newAction(this, "RefocusAllCamerasAction", tr("Refocus cameras on this point"),
    tr("Set the focus of all cameras to rotate around this point."), SectionDefault, 2);
  connect(d->RefocusAllCamerasAction, &QAction::triggered, this,
    &qTarnelSubjectHierarchyViewContextMenuPlugin::refocusAllCameras);

  d->MaximizeViewAction = d->newAction(this, "MaximizeViewAction", tr("Maximize view"),
    tr("Show this view maximized in the view layout"), SectionDefault, 3);
  connect(d->MaximizeViewAction, &QAction::triggered, this,
    &qTarnelSubjectHierarchyViewContextMenuPlugin::maximizeView);

  d->ToggleTiltLockAction = d->newAction(this, "TiltLockAction", tr("Tilt lock"),
    tr("Prevent rotation around the horizontal axis when rotating this view."), SectionDefault, 4);
  // The check mark only displays the state: toggleTiltLock() takes no argument and inverts what
  // the camera widget reports.
  d->ToggleTiltLockAction->setCheckable(true);
  d->ToggleTiltLockAction->setShortcut(QKeySequence(tr("Ctrl+b")));
  connect(d->ToggleTiltLockAction, &QAction::triggered, this,
    &qTarnelSubjectHierarchyViewContextMenuPlugin::toggleTiltLock);

  d->ConfigureSliceViewAnnotationsAction =
    d->newAction(this, "ConfigureSliceViewAnnotationsAction", tr("Configure slice view annotations..."),
      tr("Configures display of corner annotations and color legend."), SectionDefault, 5);
  connect(d->ConfigureSliceViewAnnotationsAction, &QAction::triggered, this,
    &qTarnelSubjectHierarchyViewContextMenuPlugin::configureSliceViewAnnotationsAction);

  d->CopyImageAction = d->newAction(this, "CopyImageAction", tr("Copy image"),
    tr("Copy a screenshot of this view to the clipboard"), SectionDefault, 20);
  connect(d->CopyImageAction, &QAction::triggered, this, &qTarnelSubjectHierarchyViewContextMenuPlugin::saveScreenshot);

  d->IntersectingSlicesVisibilityAction = d->newAction(this, "IntersectingSlicesAction", tr("Slice intersections"),
    tr("Show how the other slice planes intersect each slice plane."), 5, 0);
  d->IntersectingSlicesVisibilityAction->setCheckable(true);
  // triggered(bool) delivers the new check state to the slot. It is emitted when the user
  // activates the action but not by setChecked(), so loading the check mark for a new menu does
  // not write the setting back.
  connect(d->IntersectingSlicesVisibilityAction, &QAction::triggered, this,
    &qTarnelSubjectHierarchyViewContextMenuPlugin::setIntersectingSlicesVisible);

  d->IntersectingSlicesInteractiveAction = d->newAction(this, "IntersectingSlicesHandlesAction", tr("Interaction"),
    tr("Show handles for slice interaction."), 5, 1);
  d->IntersectingSlicesInteractiveAction->setCheckable(true);
  // Handles depend on visible intersections, so the action starts disabled.
  // showViewContextMenuActionsForItem() enables it when the intersections are shown.
  d->IntersectingSlicesInteractiveAction->setEnabled(false);
  connect(d->IntersectingSlicesInteractiveAction, &QAction::triggered, this,
    &qTarnelSubjectHierarchyViewContextMenuPlugin::setIntersectingSlicesHandlesVisible);

  d->EnableSlabReconstructionAction =
    d->newAction(this, "EnableSlabReconstructionAction", tr("Thick slab reconstruction"),
      tr("Enable Thick Slab Reconstruction (TSR). TSR is used to merge contiguous slices within a "
         "certain range."),
      10, 0);
  d->EnableSlabReconstructionAction->setCheckable(true);
  // Starts disabled until a slice view is clicked, since the setting belongs to a slice node and
  // there is none yet.
  d->EnableSlabReconstructionAction->setEnabled(false);
  connect(d->EnableSlabReconstructionAction, &QAction::triggered, this,
    &qTarnelSubjectHierarchyViewContextMenuPlugin::setSlabReconstructionEnabled);

  d->SlabReconstructionInteractiveAction = d->newAction(this, "SlabReconstructionInteractiveAction", tr("Interactive"),
    tr("Show handles for interactively adjusting slab reconstruction thickness."), 10, 1);
  d->SlabReconstructionInteractiveAction->setCheckable(true);
  // Enabled later only while slab reconstruction is on for the clicked slice view.
  d->SlabReconstructionInteractiveAction->setEnabled(false);
  connect(d->SlabReconstructionInteractiveAction, &QAction::triggered, this,
    &qTarnelSubjectHierarchyViewContextMenuPlugin::setSlabReconstructionInteractive);
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyViewContextMenuPlugin::~qTarnelSubjectHierarchyViewContextMenuPlugin() = default;

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyViewContextMenuPlugin::viewContextMenuActions() const
{
  // Lists every action the constructor creates, whatever view is clicked. A new action needs an
  // entry here as well as a visibility rule in showViewContextMenuActionsForItem().
  Q_D(const qTarnelSubjectHierarchyViewContextMenuPlugin);
  return QList<QAction*>() << d->InteractionModeViewTransformAction << d->InteractionModeAdjustWindowLevelAction
                           << d->InteractionModePlaceAction << d->MaximizeViewAction << d->FitSliceViewAction
                           << d->RefocusAllCamerasAction << d->CenterThreeDViewAction << d->RefocusCameraAction
                           << d->CopyImageAction << d->ToggleTiltLockAction << d->ConfigureSliceViewAnnotationsAction
                           << d->IntersectingSlicesVisibilityAction << d->IntersectingSlicesInteractiveAction
                           << d->EnableSlabReconstructionAction << d->SlabReconstructionInteractiveAction;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyViewContextMenuPlugin::showViewContextMenuActionsForItem(vtkIdType itemID,
  QVariantMap eventData)
{
  // Works in stages: drop the old click, validate the new one, set up the actions common to all
  // views, then those of slice views or the others, and finally the camera state. An early return
  // leaves the later stages undone.
  Q_D(qTarnelSubjectHierarchyViewContextMenuPlugin);
  // Cleared first so that a slice view, or a camera lookup that fails below, leaves no camera
  // widget from an earlier 3D view. refocusCamera() and toggleTiltLock() then warn and do nothing.
  d->CameraWidget = nullptr;
  // Emptied before any test, so a refused request cannot leave an old click position for the
  // refocus commands.
  d->ViewMenuEventData.clear();

  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  vtkKSDLScene* scene = shNode ? shNode->GetScene() : nullptr;
  if (!scene)
  {
    qCritical("%s: Failed to access subject hierarchy node", Q_FUNC_INFO);
    return;
  }
  // Only a click on an empty spot of a view.
  if (itemID != shNode->GetSceneItemID() || !eventData.contains("ViewNodeID"))
  {
    // Not an error: the request concerns a subject hierarchy item or carries no view, so this
    // plug-in changes no action and logs nothing.
    return;
  }
  // SafeDownCast() gives null both for an ID that finds no node and for a node of another class.
  // Either case carries through to a null interaction node and the quiet return below.
  vtkKSDLAbstractViewNode* viewNode =
    vtkKSDLAbstractViewNode::SafeDownCast(scene->GetNodeByID(eventData["ViewNodeID"].toString().toUtf8().constData()));
  vtkKSDLInteractionNode* interactionNode = viewNode ? viewNode->GetInteractionNode() : nullptr;
  if (!interactionNode)
  {
    return;
  }
  // Stored before the camera lookup, so the clicked position is available to refocusAllCameras()
  // in slice views, which skip that lookup.
  d->ViewMenuEventData = eventData;

  const int mode = interactionNode->GetCurrentInteractionMode();
  const std::pair<QAction*, int> modes[] = { { d->InteractionModeViewTransformAction,
                                               vtkKSDLInteractionNode::ViewTransform },
    { d->InteractionModeAdjustWindowLevelAction, vtkKSDLInteractionNode::AdjustWindowLevel },
    { d->InteractionModePlaceAction, vtkKSDLInteractionNode::Place } };
  // Each of the three actions is set explicitly, so the result does not rely on the exclusive
  // group to uncheck the others. If the current mode is not in the table, none of them ends up
  // checked.
  for (const auto& entry : modes)
  {
    entry.first->setVisible(true);
    // Blocking keeps changed() and toggled() from being emitted while the check mark merely
    // follows the node. The earlier blocking state is put back rather than plain false, so a block
    // set by a caller survives.
    const bool wasBlocked = entry.first->blockSignals(true);
    entry.first->setChecked(entry.second == mode);
    entry.first->blockSignals(wasBlocked);
  }

  bool isMaximized = false;
  bool canBeMaximized = false;
  // The call reports through the two flags, which start as false, and returns the layout node that
  // maximizeView() will change.
  d->LayoutNode = viewNode->GetMaximizedState(isMaximized, canBeMaximized);
  d->MaximizeViewAction->setVisible(canBeMaximized);
  if (canBeMaximized)
  {
    // The property holds what the next click should do, the opposite of the present state. For a
    // maximized view it is false, the text reads "Restore view layout", and maximizeView() removes
    // the view from the maximized ones.
    d->MaximizeViewAction->setProperty("maximize", !isMaximized);
    d->MaximizeViewAction->setText(isMaximized ? tr("Restore view layout") : tr("Maximize view"));
  }

  d->CopyImageAction->setVisible(true);
  d->InteractionNode = interactionNode;
  d->ViewNode = viewNode;

  // The cast decides which group of actions appears. Whatever is not a slice view gets the centre,
  // refocus and tilt lock actions.
  vtkKSDLSliceNode* sliceNode = vtkKSDLSliceNode::SafeDownCast(viewNode);
  const bool isSliceView = sliceNode != nullptr;
  d->ConfigureSliceViewAnnotationsAction->setVisible(isSliceView);
  d->FitSliceViewAction->setVisible(isSliceView);
  d->RefocusAllCamerasAction->setVisible(isSliceView);
  d->CenterThreeDViewAction->setVisible(!isSliceView);
  d->RefocusCameraAction->setVisible(!isSliceView);

  vtkTarnelApplicationLogic* appLogic = d->applicationLogic();
  // A slice view without application logic takes the other branch too, because the check marks
  // below cannot be read without it.
  if (isSliceView && appLogic)
  {
    // Shows an action and loads its state without emitting signals, so opening the menu does not
    // look like a change made by the user.
    auto show = [](QAction* action, bool enabled, bool checked) {
      action->setVisible(true);
      action->setEnabled(enabled);
      const bool wasBlocked = action->blockSignals(true);
      action->setChecked(checked);
      action->blockSignals(wasBlocked);
    };
    show(d->IntersectingSlicesVisibilityAction, true,
      appLogic->GetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesVisibility));
    // Has to follow the visibility action, whose fresh check mark decides whether this one is
    // enabled. With intersections off, the entry is still listed but greyed out, and its check
    // mark shows the stored setting.
    show(d->IntersectingSlicesInteractiveAction, d->IntersectingSlicesVisibilityAction->isChecked(),
      appLogic->GetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesInteractive));
    // Slab reconstruction is read from the clicked slice node, whereas the interactive flag after
    // it comes from the application logic. The order matters here as well, since the next call
    // reads this check mark.
    show(d->EnableSlabReconstructionAction, true, sliceNode->GetSlabReconstructionEnabled());
    show(d->SlabReconstructionInteractiveAction, d->EnableSlabReconstructionAction->isChecked(),
      appLogic->GetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesThickSlabInteractive));
    d->ToggleTiltLockAction->setVisible(false);
  }
  else
  {
    d->IntersectingSlicesVisibilityAction->setVisible(false);
    d->IntersectingSlicesInteractiveAction->setVisible(false);
    d->EnableSlabReconstructionAction->setVisible(false);
    d->SlabReconstructionInteractiveAction->setVisible(false);
    // Tested again because this branch also serves slice views when the application logic is
    // missing, and those must not offer the tilt lock.
    d->ToggleTiltLockAction->setVisible(!isSliceView);
    // Checked after the slice actions are hidden, so they do not linger when the method gives up.
    // Past this point the logic is known to be non-null in both branches, and the camera lookup
    // relies on that.
    if (!appLogic)
    {
      qWarning("%s failed: cannot get application logic", Q_FUNC_INFO);
      return;
    }
  }

  // Narrower than the test for "not a slice view": only a 3D view node is asked for its camera
  // manager and widget.
  if (vtkKSDLViewNode::SafeDownCast(viewNode))
  {
    vtkKSDLCameraDisplayableManager* cameraManager = vtkKSDLCameraDisplayableManager::SafeDownCast(
      appLogic->GetViewDisplayableManagerByClassName(viewNode, "vtkKSDLCameraDisplayableManager"));
    if (!cameraManager)
    {
      qWarning("%s failed: cannot get cameraDisplayableManager", Q_FUNC_INFO);
      return;
    }
    vtkKSDLCameraWidget* cameraWidget = cameraManager->GetCameraWidget();
    if (!cameraWidget)
    {
      qWarning("%s failed: cameraDisplayableManager->GetCameraWidget() returned nullptr", Q_FUNC_INFO);
      return;
    }
    // The check mark comes from the widget itself, as the lock may differ from one 3D view to the
    // next.
    const bool wasBlocked = d->ToggleTiltLockAction->blockSignals(true);
    d->ToggleTiltLockAction->setChecked(cameraWidget->GetTiltLocked());
    d->ToggleTiltLockAction->blockSignals(wasBlocked);
    // Stored last, so a non-null camera widget means that the whole lookup succeeded for this
    // view.
    d->CameraWidget = cameraWidget;
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyViewContextMenuPlugin::setInteractionMode(int mode)
{
  Q_D(qTarnelSubjectHierarchyViewContextMenuPlugin);
  // Null when no view has been accepted yet or when the node has been deleted since the menu was
  // set up.
  if (!d->InteractionNode)
  {
    qWarning("%s failed: invalid interaction node", Q_FUNC_INFO);
    return;
  }
  d->InteractionNode->SetCurrentInteractionMode(mode);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyViewContextMenuPlugin::saveScreenshot()
{
  Q_D(qTarnelSubjectHierarchyViewContextMenuPlugin);
  qKSDLLayoutManager* layoutManager = d->layoutManager();
  if (!layoutManager)
  {
    qWarning("%s failed: cannot get layout manager", Q_FUNC_INFO);
    return;
  }
  // The layout manager returns the widget that frames the view. For slice and 3D widgets the inner
  // view replaces it below, so the picture holds the rendered view without the surrounding
  // controls. A widget of another kind is grabbed whole.
  QWidget* viewWidget = layoutManager->viewWidget(d->ViewNode);
  if (qKSDLSliceWidget* sliceWidget = qobject_cast<qKSDLSliceWidget*>(viewWidget))
  {
    viewWidget = sliceWidget->sliceView();
  }
  else if (qKSDLThreeDWidget* threeDWidget = qobject_cast<qKSDLThreeDWidget*>(viewWidget))
  {
    viewWidget = threeDWidget->threeDView();
  }
  // One test covers both a missing outer widget and a missing inner view, because qobject_cast of
  // null gives null and leaves the pointer unchanged.
  if (!viewWidget)
  {
    qWarning("%s failed: cannot get view widget from layout manager", Q_FUNC_INFO);
    return;
  }
  // An empty rectangle stands for the whole widget.
  const QImage screenshot = ctk::grabVTKWidget(viewWidget, QRect());
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard)
  {
    qWarning("%s failed: cannot access the clipboard", Q_FUNC_INFO);
    return;
  }
  // Writes to the clipboard used by ordinary paste, not to the mouse selection that some platforms
  // keep separately.
  clipboard->setImage(screenshot, QClipboard::Clipboard);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyViewContextMenuPlugin::configureSliceViewAnnotationsAction()
{
  Q_D(qTarnelSubjectHierarchyViewContextMenuPlugin);
  // Without a layout manager the command silently does nothing. The method is called by its name
  // at run time, so a changed name or signature would show up as a failed call and not as a
  // compile error.
  if (qKSDLLayoutManager* layoutManager = d->layoutManager())
  {
    // The main window shows the module the layout manager asks for.
    QMetaObject::invokeMethod(layoutManager, "selectModule", Q_ARG(QString, QStringLiteral("DataProbe")));
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyViewContextMenuPlugin::maximizeView()
{
  Q_D(qTarnelSubjectHierarchyViewContextMenuPlugin);
  // Null if the view reported no layout node when the menu was set up, or if that node is gone by
  // now.
  if (!d->LayoutNode)
  {
    return;
  }
  // Reads the direction chosen when the menu was set up. It is not flipped here; the next
  // showViewContextMenuActionsForItem() works it out again from the layout.
  if (d->MaximizeViewAction->property("maximize").toBool())
  {
    d->LayoutNode->AddMaximizedViewNode(d->ViewNode);
  }
  else
  {
    d->LayoutNode->RemoveMaximizedViewNode(d->ViewNode);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyViewContextMenuPlugin::fitSliceView()
{
  Q_D(qTarnelSubjectHierarchyViewContextMenuPlugin);
  qKSDLLayoutManager* layoutManager = d->layoutManager();
  if (!layoutManager)
  {
    qWarning("%s failed: cannot get layout manager", Q_FUNC_INFO);
    return;
  }
  // The cast gives null when the stored view has no widget or its widget is not a slice widget, so
  // both cases end in the same warning.
  qKSDLSliceWidget* sliceWidget = qobject_cast<qKSDLSliceWidget*>(layoutManager->viewWidget(d->ViewNode));
  if (!sliceWidget)
  {
    qWarning("%s failed: sliceWidget not found", Q_FUNC_INFO);
    return;
  }
  sliceWidget->fitSliceToBackground();
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyViewContextMenuPlugin::centerThreeDView()
{
  Q_D(qTarnelSubjectHierarchyViewContextMenuPlugin);
  qKSDLLayoutManager* layoutManager = d->layoutManager();
  if (!layoutManager)
  {
    qWarning("%s failed: cannot get layout manager", Q_FUNC_INFO);
    return;
  }
  // As in fitSliceView(), a missing widget and one of the wrong type are handled together.
  qKSDLThreeDWidget* threeDWidget = qobject_cast<qKSDLThreeDWidget*>(layoutManager->viewWidget(d->ViewNode));
  if (!threeDWidget)
  {
    qWarning("%s failed: threeDWidget not found", Q_FUNC_INFO);
    return;
  }
  // The reset goes through the view's controller widget, not through the stored camera widget, so
  // it works even if the camera lookup failed.
  threeDWidget->threeDController()->resetFocalPoint();
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyViewContextMenuPlugin::refocusCamera()
{
  // Changes only the camera of the clicked 3D view; refocusAllCameras() is the counterpart offered
  // in slice views.
  Q_D(qTarnelSubjectHierarchyViewContextMenuPlugin);
  if (!d->CameraWidget)
  {
    qWarning("%s failed: camera widget not found.", Q_FUNC_INFO);
    return;
  }
  vtkKSDLCameraNode* cameraNode = d->CameraWidget->GetCameraNode();
  if (!cameraNode)
  {
    qWarning("%s failed: camera not found.", Q_FUNC_INFO);
    return;
  }
  double position[3];
  // worldPosition() has already logged the reason, so a failure needs no second message. The
  // camera is left as it was.
  if (!d->worldPosition(position, Q_FUNC_INFO))
  {
    return;
  }
  // Only the focal point is set here, which makes the clicked point the centre of later rotations.
  cameraNode->SetFocalPoint(position);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyViewContextMenuPlugin::refocusAllCameras()
{
  // Offered in slice views, where no camera widget is stored, so the cameras are taken from the
  // scene instead.
  Q_D(qTarnelSubjectHierarchyViewContextMenuPlugin);
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  vtkKSDLScene* scene = shNode ? shNode->GetScene() : nullptr;
  if (!scene)
  {
    qCritical("%s: Failed to access subject hierarchy node", Q_FUNC_INFO);
    return;
  }
  double position[3];
  // Read once before the loop: either each camera gets the same point or, without a valid
  // position, none is changed.
  if (!d->worldPosition(position, Q_FUNC_INFO))
  {
    return;
  }
  std::vector<vtkKSDLNode*> cameras;
  scene->GetNodesByClass("vtkKSDLCameraNode", cameras);
  for (vtkKSDLNode* node : cameras)
  {
    // The scene returns base class pointers, and the cast is needed to reach SetFocalPoint().
    if (vtkKSDLCameraNode* camera = vtkKSDLCameraNode::SafeDownCast(node))
    {
      camera->SetFocalPoint(position);
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyViewContextMenuPlugin::toggleTiltLock()
{
  Q_D(qTarnelSubjectHierarchyViewContextMenuPlugin);
  if (!d->CameraWidget)
  {
    qWarning("%s failed: camera widget not found.", Q_FUNC_INFO);
    return;
  }
  // Inverts the widget's own state instead of copying the action's check mark, so a mark that is
  // out of date cannot set the wrong value.
  d->CameraWidget->SetTiltLocked(!d->CameraWidget->GetTiltLocked());
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyViewContextMenuPlugin::setIntersectingSlicesVisible(bool visible)
{
  // The flag goes to the application logic and not to the clicked view's node. The handles action
  // is enabled or disabled to match when the menu is next set up.
  Q_D(qTarnelSubjectHierarchyViewContextMenuPlugin);
  vtkTarnelApplicationLogic* appLogic = d->applicationLogic();
  if (!appLogic)
  {
    qCritical("%s failed: cannot get application logic", Q_FUNC_INFO);
    return;
  }
  appLogic->SetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesVisibility, visible);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyViewContextMenuPlugin::setIntersectingSlicesHandlesVisible(bool visible)
{
  // Uses the same call as setIntersectingSlicesVisible() with a different flag, so handles and
  // intersections keep separate settings: hiding the intersections does not erase this one here.
  Q_D(qTarnelSubjectHierarchyViewContextMenuPlugin);
  vtkTarnelApplicationLogic* appLogic = d->applicationLogic();
  if (!appLogic)
  {
    qCritical("%s failed: cannot get application logic", Q_FUNC_INFO);
    return;
  }
  appLogic->SetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesInteractive, visible);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyViewContextMenuPlugin::setSlabReconstructionEnabled(bool enabled)
{
  Q_D(qTarnelSubjectHierarchyViewContextMenuPlugin);
  // The cast gives null for a deleted view as well as for one that is not a slice view, so the
  // setting is written only to an existing slice node.
  vtkKSDLSliceNode* sliceNode = vtkKSDLSliceNode::SafeDownCast(d->ViewNode);
  if (!sliceNode)
  {
    qCritical("%s failed: cannot get slide node", Q_FUNC_INFO);
    return;
  }
  sliceNode->SetSlabReconstructionEnabled(enabled);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyViewContextMenuPlugin::setSlabReconstructionInteractive(bool interactive)
{
  // Takes the application logic route, unlike setSlabReconstructionEnabled(), so it needs no slice
  // node and does not depend on which slice view was clicked.
  Q_D(qTarnelSubjectHierarchyViewContextMenuPlugin);
  vtkTarnelApplicationLogic* appLogic = d->applicationLogic();
  if (!appLogic)
  {
    qCritical("%s failed: cannot get application logic", Q_FUNC_INFO);
    return;
  }
  appLogic->SetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesThickSlabInteractive, interactive);
}
