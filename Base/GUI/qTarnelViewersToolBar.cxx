/*
 * Builds two toolbar buttons with menus, one for the crosshair and one for slice intersections,
 * and keeps them in step with the scene and the application logic. A choice runs from an action,
 * in the exclusive groups through a mapper that turns it into a number, to a setter that writes to
 * all crosshair nodes or to the logic. State comes back through updateWidgetFromKSDL(), which
 * reads a single crosshair node and the logic. Apart from the crosshair toggle, the actions are
 * wired through triggered(), which setChecked() does not emit, so a refresh does not write their
 * state back.
 */
#include "qTarnelViewersToolBar.h"
#include "qTarnelViewersToolBar_p.h"

#include <ctkSignalMapper.h>

#include <vtkKSDLCrosshairNode.h>
#include <vtkKSDLScene.h>
#include <vtkTarnelApplicationLogic.h>

#include <vtkCollection.h>
#include <vtkSmartPointer.h>

#include <QAction>
#include <QActionGroup>
#include <QDebug>
#include <QMenu>
#include <QToolButton>

#include <vector>

namespace
{
// The parent owns the action and deletes it, so callers can keep plain pointers. The action has to
// be checkable for the exclusive groups and for the setChecked() calls in updateWidgetFromKSDL()
// to show anything.
QAction* newCheckableAction(QObject* parent, const QString& text, const QString& toolTip)
{
  QAction* action = new QAction(text, parent);
  action->setToolTip(toolTip);
  action->setCheckable(true);
  return action;
}

/// The scene's crosshair nodes, in scene order.
std::vector<vtkKSDLCrosshairNode*> crosshairNodes(vtkKSDLScene* scene)
{
  std::vector<vtkKSDLCrosshairNode*> crosshairs;
  if (!scene)
  {
    return crosshairs;
  }
  // GetNodesByClass() hands over a collection whose reference the caller must release; Take()
  // adopts that reference without adding another. The node pointers copied out hold no reference
  // of their own, so the list is for use at once and not for keeping.
  vtkSmartPointer<vtkCollection> nodes =
    vtkSmartPointer<vtkCollection>::Take(scene->GetNodesByClass("vtkKSDLCrosshairNode"));
  for (int i = 0; i < nodes->GetNumberOfItems(); ++i)
  {
    if (vtkKSDLCrosshairNode* node = vtkKSDLCrosshairNode::SafeDownCast(nodes->GetItemAsObject(i)))
    {
      crosshairs.push_back(node);
    }
  }
  return crosshairs;
}

/// Checks the action of \a group mapped to \a value by \a mapper; a value
/// without an action leaves the group as it is.
void checkMappedAction(QActionGroup* group, ctkSignalMapper* mapper, int value)
{
  // The mapper is asked in reverse here, from the number to the object registered for it. In an
  // exclusive group, checking that action also unchecks the one checked before.
  for (QAction* action : group->actions())
  {
    if (mapper->mapping(value) == action)
    {
      action->setChecked(true);
      return;
    }
  }
}
} // namespace

//-----------------------------------------------------------------------------
qTarnelViewersToolBarPrivate::qTarnelViewersToolBarPrivate(qTarnelViewersToolBar& object)
  : q_ptr(&object)
{
}

// Meant to run once for each toolbar: a second call would build a second set of actions and
// buttons. The order of the two calls is the order of the buttons, because each part appends its
// own with addWidget().
void qTarnelViewersToolBarPrivate::init()
{
  this->initCrosshair();
  this->initSliceIntersections();
}

void qTarnelViewersToolBarPrivate::initCrosshair()
{
  Q_Q(qTarnelViewersToolBar);
  // The texts are looked up in the translation context of the public class, not of this private
  // one, so a string moved to a plain tr() could lose its translations.
  typedef qTarnelViewersToolBar T;

  // 1. Jump slices
  this->CrosshairJumpSlicesActions = new QActionGroup(q);
  this->CrosshairJumpSlicesActions->setExclusive(true);
  this->CrosshairJumpSlicesDisabledAction =
    newCheckableAction(q, T::tr("No jump slices"), T::tr("Slice views are not repositioned when crosshair is moved."));
  this->CrosshairJumpSlicesOffsetAction = newCheckableAction(q, T::tr("Jump slices - offset"),
    T::tr("Slice view planes are shifted to match crosshair position (even if crosshair is not displayed)."));
  this->CrosshairJumpSlicesCenteredAction = newCheckableAction(q, T::tr("Jump slices - centered"),
    T::tr("Slice views are centered on crosshair position (even if crosshair is not displayed)."));
  this->CrosshairJumpSlicesMapper = new ctkSignalMapper(q);
  this->CrosshairJumpSlicesMapper->setMapping(this->CrosshairJumpSlicesDisabledAction, vtkKSDLCrosshairNode::NoAction);
  this->CrosshairJumpSlicesMapper->setMapping(this->CrosshairJumpSlicesOffsetAction,
    vtkKSDLCrosshairNode::OffsetJumpSlice);
  this->CrosshairJumpSlicesMapper->setMapping(this->CrosshairJumpSlicesCenteredAction,
    vtkKSDLCrosshairNode::CenteredJumpSlice);
  this->CrosshairJumpSlicesActions->addAction(this->CrosshairJumpSlicesDisabledAction);
  this->CrosshairJumpSlicesActions->addAction(this->CrosshairJumpSlicesOffsetAction);
  this->CrosshairJumpSlicesActions->addAction(this->CrosshairJumpSlicesCenteredAction);
  // A choice takes the same route in the groups below: the group emits triggered() with the
  // clicked action, the mapper looks that action up and emits mappedInt() with its number, and the
  // setter receives the number. Clicking "Jump slices - offset" thus ends in
  // setCrosshairJumpSlicesMode() with OffsetJumpSlice. An action without a setMapping() call could
  // be clicked and checked, but would change nothing in the nodes.
  QObject::connect(this->CrosshairJumpSlicesActions, SIGNAL(triggered(QAction*)), this->CrosshairJumpSlicesMapper,
    SLOT(map(QAction*)));
  QObject::connect(this->CrosshairJumpSlicesMapper, SIGNAL(mappedInt(int)), this,
    SLOT(setCrosshairJumpSlicesMode(int)));

  // 2. Crosshair mode
  this->CrosshairActions = new QActionGroup(q);
  this->CrosshairActions->setExclusive(true);
  this->CrosshairNoAction = newCheckableAction(q, T::tr("No crosshair"), T::tr("No crosshair displayed."));
  this->CrosshairBasicAction = newCheckableAction(q, T::tr("Basic crosshair"),
    T::tr("Basic crosshair extending across the field of view with a small gap at the crosshair position."));
  this->CrosshairBasicIntersectionAction =
    newCheckableAction(q, T::tr("Basic + intersection"), T::tr("Basic crosshair extending across the field of view."));
  this->CrosshairSmallBasicAction = newCheckableAction(q, T::tr("Small basic crosshair"),
    T::tr("Small crosshair with a small gap at the crosshair position."));
  this->CrosshairSmallBasicIntersectionAction =
    newCheckableAction(q, T::tr("Small basic + intersection"), T::tr("Small crosshair."));
  // The modes include NoCrosshair, so the "No crosshair" entry and switching the button off leave
  // the nodes in the same mode. CrosshairLastMode is not changed by either, which lets the button
  // bring back the last visible mode.
  this->CrosshairMapper = new ctkSignalMapper(q);
  this->CrosshairMapper->setMapping(this->CrosshairNoAction, vtkKSDLCrosshairNode::NoCrosshair);
  this->CrosshairMapper->setMapping(this->CrosshairBasicAction, vtkKSDLCrosshairNode::ShowBasic);
  this->CrosshairMapper->setMapping(this->CrosshairBasicIntersectionAction, vtkKSDLCrosshairNode::ShowIntersection);
  this->CrosshairMapper->setMapping(this->CrosshairSmallBasicAction, vtkKSDLCrosshairNode::ShowSmallBasic);
  this->CrosshairMapper->setMapping(this->CrosshairSmallBasicIntersectionAction,
    vtkKSDLCrosshairNode::ShowSmallIntersection);
  this->CrosshairActions->addAction(this->CrosshairNoAction);
  this->CrosshairActions->addAction(this->CrosshairBasicAction);
  this->CrosshairActions->addAction(this->CrosshairBasicIntersectionAction);
  this->CrosshairActions->addAction(this->CrosshairSmallBasicAction);
  this->CrosshairActions->addAction(this->CrosshairSmallBasicIntersectionAction);
  QObject::connect(this->CrosshairActions, SIGNAL(triggered(QAction*)), this->CrosshairMapper, SLOT(map(QAction*)));
  QObject::connect(this->CrosshairMapper, SIGNAL(mappedInt(int)), this, SLOT(setCrosshairMode(int)));

  // 3. Crosshair thickness
  this->CrosshairThicknessActions = new QActionGroup(q);
  this->CrosshairThicknessActions->setExclusive(true);
  this->CrosshairFineAction = newCheckableAction(q, T::tr("Fine crosshair"), T::tr("Fine crosshair."));
  this->CrosshairMediumAction = newCheckableAction(q, T::tr("Medium crosshair"), T::tr("Medium crosshair."));
  this->CrosshairThickAction = newCheckableAction(q, T::tr("Thick crosshair"), T::tr("Thick crosshair."));
  this->CrosshairThicknessMapper = new ctkSignalMapper(q);
  this->CrosshairThicknessMapper->setMapping(this->CrosshairFineAction, vtkKSDLCrosshairNode::Fine);
  this->CrosshairThicknessMapper->setMapping(this->CrosshairMediumAction, vtkKSDLCrosshairNode::Medium);
  this->CrosshairThicknessMapper->setMapping(this->CrosshairThickAction, vtkKSDLCrosshairNode::Thick);
  this->CrosshairThicknessActions->addAction(this->CrosshairFineAction);
  this->CrosshairThicknessActions->addAction(this->CrosshairMediumAction);
  this->CrosshairThicknessActions->addAction(this->CrosshairThickAction);
  QObject::connect(this->CrosshairThicknessActions, SIGNAL(triggered(QAction*)), this->CrosshairThicknessMapper,
    SLOT(map(QAction*)));
  QObject::connect(this->CrosshairThicknessMapper, SIGNAL(mappedInt(int)), this, SLOT(setCrosshairThickness(int)));

  // 4. Crosshair menu
  this->CrosshairMenu = new QMenu(T::tr("Crosshair"), q);
  // actions() returns the list as it stands now, so the groups must be filled first; an action
  // added to a group later would not appear in this menu.
  this->CrosshairMenu->addActions(this->CrosshairJumpSlicesActions->actions());
  this->CrosshairMenu->addSeparator();
  this->CrosshairMenu->addActions(this->CrosshairActions->actions());
  this->CrosshairMenu->addSeparator();
  this->CrosshairMenu->addActions(this->CrosshairThicknessActions->actions());

  // 5. Crosshair button
  this->CrosshairToolButton = new QToolButton(q);
  this->CrosshairToolButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
  this->CrosshairToolButton->setToolTip(T::tr("Crosshair"));
  this->CrosshairToolButton->setText(T::tr("Crosshair"));
  this->CrosshairToolButton->setMenu(this->CrosshairMenu);
  // With this mode the arrow opens the menu, while the button itself triggers the default action
  // set below, so the crosshair can be switched without opening the menu.
  this->CrosshairToolButton->setPopupMode(QToolButton::MenuButtonPopup);
  this->CrosshairToggleAction = new QAction(q);
  this->CrosshairToggleAction->setIcon(QIcon(":/Icons/SlicesCrosshair.png"));
  this->CrosshairToggleAction->setCheckable(true);
  this->CrosshairToggleAction->setToolTip(
    T::tr("Toggle crosshair visibility. Hold Shift key and move mouse in a view to set crosshair position."));
  this->CrosshairToggleAction->setText(T::tr("Crosshair"));
  QObject::connect(this->CrosshairToggleAction, SIGNAL(toggled(bool)), this, SLOT(setCrosshairEnabled(bool)));
  // The button takes its text, icon and tool tip from the default action, so a change to what the
  // user sees belongs on the action.
  this->CrosshairToolButton->setDefaultAction(this->CrosshairToggleAction);
  q->addWidget(this->CrosshairToolButton);
  // A button added with addWidget() does not follow the toolbar's button style by itself; without
  // this connection it would stay icon-only when the style changes.
  QObject::connect(q, SIGNAL(toolButtonStyleChanged(Qt::ToolButtonStyle)), this->CrosshairToolButton,
    SLOT(setToolButtonStyle(Qt::ToolButtonStyle)));
}

void qTarnelViewersToolBarPrivate::initSliceIntersections()
{
  Q_Q(qTarnelViewersToolBar);
  typedef qTarnelViewersToolBar T;

  // 6. Intersection mode
  this->IntersectingSlicesIntersectionModeActions = new QActionGroup(q);
  this->IntersectingSlicesIntersectionModeActions->setExclusive(true);
  this->IntersectingSlicesFullLinesAction = newCheckableAction(q, T::tr("Full lines"),
    T::tr("Full slice intersection lines extending across the field of view."));
  this->IntersectingSlicesFullLinesAction->setChecked(true);
  this->IntersectingSlicesSkipLineCrossingsAction = newCheckableAction(q, T::tr("Skip line crossings"),
    T::tr("Slice intersection lines extending across the field of view with a gap at the intersection."));
  this->IntersectingSlicesIntersectionModeMapper = new ctkSignalMapper(q);
  // The numbers go unchanged to SetIntersectingSlicesIntersectionMode(). They run against the
  // order of the menu, 1 for the first entry and 0 for the second, so they must not be derived
  // from an action's position.
  this->IntersectingSlicesIntersectionModeMapper->setMapping(this->IntersectingSlicesFullLinesAction, 1);
  this->IntersectingSlicesIntersectionModeMapper->setMapping(this->IntersectingSlicesSkipLineCrossingsAction, 0);
  this->IntersectingSlicesIntersectionModeActions->addAction(this->IntersectingSlicesFullLinesAction);
  this->IntersectingSlicesIntersectionModeActions->addAction(this->IntersectingSlicesSkipLineCrossingsAction);
  QObject::connect(this->IntersectingSlicesIntersectionModeActions, SIGNAL(triggered(QAction*)),
    this->IntersectingSlicesIntersectionModeMapper, SLOT(map(QAction*)));
  QObject::connect(this->IntersectingSlicesIntersectionModeMapper, SIGNAL(mappedInt(int)), this,
    SLOT(setIntersectingSlicesIntersectionMode(int)));

  // 7. Line thickness
  this->IntersectingSlicesLineThicknessModeActions = new QActionGroup(q);
  this->IntersectingSlicesLineThicknessModeActions->setExclusive(true);
  this->IntersectingSlicesFineLinesAction = newCheckableAction(q, T::tr("Fine lines"), T::tr("Fine lines."));
  this->IntersectingSlicesFineLinesAction->setChecked(true);
  this->IntersectingSlicesMediumLinesAction = newCheckableAction(q, T::tr("Medium lines"), T::tr("Medium lines."));
  this->IntersectingSlicesThickLinesAction = newCheckableAction(q, T::tr("Thick lines"), T::tr("Thick lines."));
  this->IntersectingSlicesLineThicknessModeMapper = new ctkSignalMapper(q);
  this->IntersectingSlicesLineThicknessModeMapper->setMapping(this->IntersectingSlicesFineLinesAction, 0);
  this->IntersectingSlicesLineThicknessModeMapper->setMapping(this->IntersectingSlicesMediumLinesAction, 1);
  this->IntersectingSlicesLineThicknessModeMapper->setMapping(this->IntersectingSlicesThickLinesAction, 2);
  this->IntersectingSlicesLineThicknessModeActions->addAction(this->IntersectingSlicesFineLinesAction);
  this->IntersectingSlicesLineThicknessModeActions->addAction(this->IntersectingSlicesMediumLinesAction);
  this->IntersectingSlicesLineThicknessModeActions->addAction(this->IntersectingSlicesThickLinesAction);
  QObject::connect(this->IntersectingSlicesLineThicknessModeActions, SIGNAL(triggered(QAction*)),
    this->IntersectingSlicesLineThicknessModeMapper, SLOT(map(QAction*)));
  QObject::connect(this->IntersectingSlicesLineThicknessModeMapper, SIGNAL(mappedInt(int)), this,
    SLOT(setIntersectingSlicesLineThicknessMode(int)));

  // 8. Interaction handles
  this->IntersectingSlicesInteractiveAction =
    newCheckableAction(q, T::tr("Interaction"), T::tr("Show handles for slice interaction."));
  // A checkable action outside a group needs no mapper: triggered(bool) carries the state after
  // the click and goes straight to the setter.
  QObject::connect(this->IntersectingSlicesInteractiveAction, SIGNAL(triggered(bool)), this,
    SLOT(setIntersectingSlicesInteractive(bool)));
  this->IntersectingSlicesTranslationEnabledAction = newCheckableAction(q, T::tr("Translate"),
    T::tr("Control visibility of translation handles for slice intersection."));
  QObject::connect(this->IntersectingSlicesTranslationEnabledAction, SIGNAL(triggered(bool)), this,
    SLOT(setIntersectingSlicesTranslationEnabled(bool)));
  this->IntersectingSlicesRotationEnabledAction =
    newCheckableAction(q, T::tr("Rotate"), T::tr("Control visibility of rotation handles for slice intersection."));
  QObject::connect(this->IntersectingSlicesRotationEnabledAction, SIGNAL(triggered(bool)), this,
    SLOT(setIntersectingSlicesRotationEnabled(bool)));

  // 9. Interaction options
  this->IntersectingSlicesInteractiveOptionsMenu = new QMenu(T::tr("Interaction options"), q);
  this->IntersectingSlicesInteractiveOptionsMenu->addAction(this->IntersectingSlicesTranslationEnabledAction);
  this->IntersectingSlicesInteractiveOptionsMenu->addAction(this->IntersectingSlicesRotationEnabledAction);

  // 10. Slice intersections menu
  this->SliceIntersectionsMenu = new QMenu(T::tr("Slice intersections"), q);
  this->SliceIntersectionsMenu->addAction(this->IntersectingSlicesInteractiveAction);
  this->SliceIntersectionsMenu->addMenu(this->IntersectingSlicesInteractiveOptionsMenu);
  this->SliceIntersectionsMenu->addSeparator();
  this->SliceIntersectionsMenu->addActions(this->IntersectingSlicesIntersectionModeActions->actions());
  this->SliceIntersectionsMenu->addSeparator();
  this->SliceIntersectionsMenu->addActions(this->IntersectingSlicesLineThicknessModeActions->actions());
  // Each opening of the menu reads the logic again, so a change made elsewhere shows in the
  // visibility, interaction, translate and rotate marks. The crosshair menu has no such connection
  // and relies on the events of the observed node.
  QObject::connect(this->SliceIntersectionsMenu, SIGNAL(aboutToShow()), this, SLOT(updateWidgetFromKSDL()));

  // 11. Slice intersections button
  this->SliceIntersectionsToolButton = new QToolButton(q);
  this->SliceIntersectionsToolButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
  this->SliceIntersectionsToolButton->setToolTip(T::tr("Slice intersections"));
  this->SliceIntersectionsToolButton->setText(T::tr("Slice intersections"));
  this->SliceIntersectionsToolButton->setMenu(this->SliceIntersectionsMenu);
  this->SliceIntersectionsToolButton->setPopupMode(QToolButton::MenuButtonPopup);
  this->SliceIntersectionsAction = new QAction(q);
  this->SliceIntersectionsAction->setIcon(QIcon(":/Icons/SliceIntersections.png"));
  this->SliceIntersectionsAction->setText(T::tr("Slice intersections"));
  this->SliceIntersectionsAction->setToolTip(
    T::tr("Toggle slice intersection visibility. Hold Shift key and move mouse in a view to set slice intersection "
          "position."));
  this->SliceIntersectionsAction->setCheckable(true);
  QObject::connect(this->SliceIntersectionsAction, SIGNAL(triggered(bool)), this,
    SLOT(setIntersectingSlicesVisibility(bool)));
  this->SliceIntersectionsToolButton->setDefaultAction(this->SliceIntersectionsAction);
  q->addWidget(this->SliceIntersectionsToolButton);
  QObject::connect(q, SIGNAL(toolButtonStyleChanged(Qt::ToolButtonStyle)), this->SliceIntersectionsToolButton,
    SLOT(setToolButtonStyle(Qt::ToolButtonStyle)));
}

// Picks the node whose state the bar shows when the scene holds several. A node with the singleton
// tag "default" wins wherever it stands; without one, the last in scene order is taken, and null
// means that there is no crosshair node. With the tags none, "default" and "other", the second
// node is chosen; with none and "other", the last.
vtkKSDLCrosshairNode* qTarnelViewersToolBarPrivate::shownCrosshairNode() const
{
  const std::vector<vtkKSDLCrosshairNode*> crosshairs = crosshairNodes(this->KSDLScene);
  for (vtkKSDLCrosshairNode* node : crosshairs)
  {
    const char* tag = node->GetSingletonTag();
    if (tag && std::string(tag) == "default")
    {
      return node;
    }
  }
  return crosshairs.empty() ? nullptr : crosshairs.back();
}

void qTarnelViewersToolBarPrivate::observeShownCrosshairNode()
{
  // The refresh reads the shown node, so that is the one to follow: a
  // change of any other node would leave the bar showing stale marks.
  vtkKSDLCrosshairNode* shown = this->shownCrosshairNode();
  // The node followed so far is needed for the disconnect, so ObservedCrosshairNode may change
  // only after this call. The new node is null when the scene is gone or has no crosshair node.
  this->qvtkReconnect(this->ObservedCrosshairNode, shown, vtkCommand::ModifiedEvent, this,
    SLOT(onCrosshairNodeModeChangedEvent()));
  this->ObservedCrosshairNode = shown;
}

// Moves the bar to another scene or, with null, detaches it: the bar is then disabled and its
// marks stay as they were, since the refresh is skipped. Passing the current scene again does
// nothing, so this cannot be used to force a refresh.
void qTarnelViewersToolBarPrivate::setKSDLScene(vtkKSDLScene* newScene)
{
  Q_Q(qTarnelViewersToolBar);
  if (newScene == this->KSDLScene)
  {
    return;
  }
  this->qvtkReconnect(this->KSDLScene, newScene, vtkKSDLScene::StartCloseEvent, this, SLOT(OnKSDLSceneStartClose()));
  this->qvtkReconnect(this->KSDLScene, newScene, vtkKSDLScene::EndImportEvent, this, SLOT(OnKSDLSceneEndImport()));
  this->qvtkReconnect(this->KSDLScene, newScene, vtkKSDLScene::EndCloseEvent, this, SLOT(OnKSDLSceneEndClose()));
  // Has to come after the three reconnects, which need the old scene to disconnect from it, and
  // before observeShownCrosshairNode(), which searches the scene stored here.
  this->KSDLScene = newScene;
  this->observeShownCrosshairNode();
  q->setEnabled(this->KSDLScene != nullptr);
  if (this->KSDLScene)
  {
    this->updateWidgetFromKSDL();
  }
}

void qTarnelViewersToolBarPrivate::OnKSDLSceneStartClose()
{
  Q_Q(qTarnelViewersToolBar);
  // While the scene is being emptied the user cannot start a setter that walks its nodes.
  // OnKSDLSceneEndClose() or OnKSDLSceneEndImport() turns the bar on again.
  q->setEnabled(false);
}

void qTarnelViewersToolBarPrivate::OnKSDLSceneEndImport()
{
  Q_Q(qTarnelViewersToolBar);
  q->setEnabled(true);
  // An import can bring in a node that ranks before the one followed so far, so the choice is made
  // again before the marks are read.
  this->observeShownCrosshairNode();
  this->updateWidgetFromKSDL();
}

void qTarnelViewersToolBarPrivate::OnKSDLSceneEndClose()
{
  Q_Q(qTarnelViewersToolBar);
  // A close can be one step of a longer batch. In that case the bar stays disabled, as
  // OnKSDLSceneStartClose() left it, and the refresh is left out; OnKSDLSceneEndImport() enables
  // the bar without this test.
  if (!this->KSDLScene || this->KSDLScene->IsBatchProcessing())
  {
    return;
  }
  q->setEnabled(true);
  this->observeShownCrosshairNode();
  this->updateWidgetFromKSDL();
}

void qTarnelViewersToolBarPrivate::onCrosshairNodeModeChangedEvent()
{
  this->updateWidgetFromKSDL();
}

void qTarnelViewersToolBarPrivate::onSliceDisplayNodeChangedEvent()
{
  this->updateWidgetFromKSDL();
}

// The two halves are independent: without a scene or a crosshair node the crosshair marks stay as
// they were, and without the logic the slice intersection marks do. The method can be entered
// again while it runs, because changing the crosshair toggle writes to the nodes, and a change of
// the observed node calls it.
void qTarnelViewersToolBarPrivate::updateWidgetFromKSDL()
{
  if (this->KSDLScene)
  {
    if (vtkKSDLCrosshairNode* node = this->shownCrosshairNode())
    {
      checkMappedAction(this->CrosshairJumpSlicesActions, this->CrosshairJumpSlicesMapper,
        node->GetCrosshairBehavior());
      checkMappedAction(this->CrosshairActions, this->CrosshairMapper, node->GetCrosshairMode());
      checkMappedAction(this->CrosshairThicknessActions, this->CrosshairThicknessMapper, node->GetCrosshairThickness());
      const int mode = node->GetCrosshairMode();
      // The mode must be stored before the toggle changes, since setCrosshairEnabled() writes
      // CrosshairLastMode to the nodes. If the observed node goes from NoCrosshair to ShowBasic,
      // ShowBasic is stored, then setChecked(true) emits toggled() and all nodes get ShowBasic; in
      // the other order they would get the earlier mode and the change just read would be lost. A
      // nested refresh finds the toggle already checked, so it emits nothing more.
      if (mode != vtkKSDLCrosshairNode::NoCrosshair)
      {
        this->CrosshairLastMode = mode;
      }
      // Wired through toggled(): a change of the check state applies it to
      // every crosshair node.
      this->CrosshairToggleAction->setChecked(mode != vtkKSDLCrosshairNode::NoCrosshair);
    }
  }
  if (this->KSDLAppLogic)
  {
    this->SliceIntersectionsAction->setChecked(
      this->KSDLAppLogic->GetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesVisibility));
    this->IntersectingSlicesInteractiveAction->setChecked(
      this->KSDLAppLogic->GetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesInteractive));
    const bool interactive = this->IntersectingSlicesInteractiveAction->isChecked();
    this->IntersectingSlicesFullLinesAction->setEnabled(interactive);
    this->IntersectingSlicesSkipLineCrossingsAction->setEnabled(interactive);
    this->IntersectingSlicesFineLinesAction->setEnabled(interactive);
    this->IntersectingSlicesMediumLinesAction->setEnabled(interactive);
    this->IntersectingSlicesThickLinesAction->setEnabled(interactive);
    this->IntersectingSlicesInteractiveOptionsMenu->setEnabled(this->SliceIntersectionsAction->isChecked());
    this->IntersectingSlicesTranslationEnabledAction->setChecked(
      this->KSDLAppLogic->GetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesTranslation));
    this->IntersectingSlicesRotationEnabledAction->setChecked(
      this->KSDLAppLogic->GetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesRotation));
  }
}

// Writes to all crosshair nodes, not just to the shown one, so they agree whichever of them is
// shown later. NoCrosshair is not remembered: after ShowSmallBasic and then NoCrosshair,
// CrosshairLastMode still holds ShowSmallBasic, and the next click on the button brings that back.
void qTarnelViewersToolBarPrivate::setCrosshairMode(int mode)
{
  for (vtkKSDLCrosshairNode* node : crosshairNodes(this->KSDLScene))
  {
    if (mode != vtkKSDLCrosshairNode::NoCrosshair)
    {
      this->CrosshairLastMode = mode;
    }
    node->SetCrosshairMode(mode);
  }
}

void qTarnelViewersToolBarPrivate::setCrosshairEnabled(bool enabled)
{
  // Settled before the loop because writing to the observed node can start a refresh in the middle
  // of it; the local copy gives all nodes the same mode.
  const int mode = enabled ? this->CrosshairLastMode : vtkKSDLCrosshairNode::NoCrosshair;
  for (vtkKSDLCrosshairNode* node : crosshairNodes(this->KSDLScene))
  {
    node->SetCrosshairMode(mode);
  }
}

void qTarnelViewersToolBarPrivate::setCrosshairThickness(int thickness)
{
  // Nodes whose crosshair is off get the thickness too, so it is in place when the crosshair is
  // switched on. Without a scene the list is empty and nothing happens.
  for (vtkKSDLCrosshairNode* node : crosshairNodes(this->KSDLScene))
  {
    node->SetCrosshairThickness(thickness);
  }
}

void qTarnelViewersToolBarPrivate::setCrosshairJumpSlicesMode(int jumpSlicesMode)
{
  for (vtkKSDLCrosshairNode* node : crosshairNodes(this->KSDLScene))
  {
    node->SetCrosshairBehavior(jumpSlicesMode);
  }
}

// Handles a missing logic in one place for the setters below: it warns with the caller's name and
// returns null, and the setter then does nothing. The signature is plain text written out at each
// call, so it has to be edited by hand when a setter is renamed.
vtkTarnelApplicationLogic* qTarnelViewersToolBarPrivate::logicOrWarning(const char* signature) const
{
  if (!this->KSDLAppLogic)
  {
    qWarning() << signature << " failed: application logic is invalid";
  }
  return this->KSDLAppLogic;
}

void qTarnelViewersToolBarPrivate::setIntersectingSlicesIntersectionMode(int mode)
{
  if (vtkTarnelApplicationLogic* logic =
        this->logicOrWarning("void qTarnelViewersToolBarPrivate::setIntersectingSlicesIntersectionMode(int)"))
  {
    logic->SetIntersectingSlicesIntersectionMode(mode);
  }
}

void qTarnelViewersToolBarPrivate::setIntersectingSlicesLineThicknessMode(int mode)
{
  if (vtkTarnelApplicationLogic* logic =
        this->logicOrWarning("void qTarnelViewersToolBarPrivate::setIntersectingSlicesLineThicknessMode(int)"))
  {
    logic->SetIntersectingSlicesLineThicknessMode(mode);
  }
}

// Reached from the button itself, as its default action. This setter and the three after it share
// SetIntersectingSlicesEnabled() and differ in the enumerator; updateWidgetFromKSDL() reads the
// switches back with the same enumerators, so a setter and its counterpart there have to change
// together.
void qTarnelViewersToolBarPrivate::setIntersectingSlicesVisibility(bool visible)
{
  if (vtkTarnelApplicationLogic* logic =
        this->logicOrWarning("void qTarnelViewersToolBarPrivate::setIntersectingSlicesVisibility(bool)"))
  {
    logic->SetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesVisibility, visible);
  }
}

void qTarnelViewersToolBarPrivate::setIntersectingSlicesInteractive(bool interactive)
{
  if (vtkTarnelApplicationLogic* logic =
        this->logicOrWarning("void qTarnelViewersToolBarPrivate::setIntersectingSlicesInteractive(bool)"))
  {
    logic->SetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesInteractive, interactive);
  }
}

void qTarnelViewersToolBarPrivate::setIntersectingSlicesRotationEnabled(bool enabled)
{
  if (vtkTarnelApplicationLogic* logic =
        this->logicOrWarning("void qTarnelViewersToolBarPrivate::setIntersectingSlicesRotationEnabled(bool)"))
  {
    logic->SetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesRotation, enabled);
  }
}

void qTarnelViewersToolBarPrivate::setIntersectingSlicesTranslationEnabled(bool enabled)
{
  if (vtkTarnelApplicationLogic* logic =
        this->logicOrWarning("void qTarnelViewersToolBarPrivate::setIntersectingSlicesTranslationEnabled(bool)"))
  {
    logic->SetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesTranslation, enabled);
  }
}

//-----------------------------------------------------------------------------
qTarnelViewersToolBar::qTarnelViewersToolBar(const QString& title, QWidget* parent)
  : Superclass(title, parent)
  , d_ptr(new qTarnelViewersToolBarPrivate(*this))
{
  Q_D(qTarnelViewersToolBar);
  // The private object's constructor stores just the toolbar's address. The actions and buttons
  // are made here, once the toolbar's base class is built, because they become its children.
  d->init();
}

qTarnelViewersToolBar::qTarnelViewersToolBar(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelViewersToolBarPrivate(*this))
{
  Q_D(qTarnelViewersToolBar);
  d->init();
}

qTarnelViewersToolBar::~qTarnelViewersToolBar() = default;

void qTarnelViewersToolBar::setApplicationLogic(vtkTarnelApplicationLogic* logic)
{
  Q_D(qTarnelViewersToolBar);
  // Just stores the pointer: the marks change at the next refresh, for example when another scene
  // is set or the slice intersections menu opens. Setting the logic before the scene lets
  // setKSDLScene() fill in both halves of the bar at once.
  d->KSDLAppLogic = logic;
}

void qTarnelViewersToolBar::setKSDLScene(vtkKSDLScene* newScene)
{
  Q_D(qTarnelViewersToolBar);
  d->setKSDLScene(newScene);
}
