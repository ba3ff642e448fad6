/*
 * Keeps a tool bar, the scene's interaction and selection nodes and the cursors of the views in
 * step. init() builds the actions; a click on Place or on a window/level way is written to the
 * interaction node here, while View and Window/level report to interactionModeActionTriggered().
 * In the other direction updateWidgetFromKSDL() reads the nodes and sets the check marks, the
 * Place button and the cursor, which changeCursorTo() hands to the matching views. The mode number
 * stored as data in the actions of InteractionModesActionGroup links both directions.
 */
#include "qTarnelMouseModeToolBar.h"
#include "qTarnelMouseModeToolBar_p.h"

#include "qTarnelApplication.h"
#include "qTarnelLayoutManager.h"

#include <qKSDLSliceView.h>
#include <qKSDLSliceWidget.h>
#include <qKSDLThreeDView.h>
#include <qKSDLThreeDWidget.h>

#include <ctkSignalMapper.h>

#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLInteractionNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLViewNode.h>
#include <vtkKSDLWindowLevelWidget.h>
#include <vtkTarnelApplicationLogic.h>

#include <QAction>
#include <QActionGroup>
#include <QDebug>
#include <QMainWindow>
#include <QMenu>

namespace
{
/// Interaction modes of the interaction node that the bar shows.
enum
{
  // The values are taken from the node class because they are stored as action data and later
  // compared with GetCurrentInteractionMode().
  PlaceMode = vtkKSDLInteractionNode::Place,
  ViewTransformMode = vtkKSDLInteractionNode::ViewTransform,
  AdjustWindowLevelMode = vtkKSDLInteractionNode::AdjustWindowLevel
};
} // namespace

//-----------------------------------------------------------------------------
qTarnelMouseModeToolBarPrivate::qTarnelMouseModeToolBarPrivate(qTarnelMouseModeToolBar& object)
  : q_ptr(&object)
{
}

// Builds the actions, groups and menus and connects them. It must run before
// updateWidgetFromKSDL(), which uses the actions without testing for null. The buttons appear in
// the order of the q->addAction() calls: View, Window/level, Place, markups toggle.
void qTarnelMouseModeToolBarPrivate::init()
{
  Q_Q(qTarnelMouseModeToolBar);

  this->InteractionModesActionGroup = new QActionGroup(q);
  // Exclusive, so that checking the action of one mode clears the action of the mode before.
  this->InteractionModesActionGroup->setExclusive(true);

  // View transform
  this->AdjustViewAction = new QAction(this);
  this->AdjustViewAction->setObjectName("AdjustViewAction");
  this->AdjustViewAction->setText(qTarnelMouseModeToolBar::tr("View"));
  this->AdjustViewAction->setToolTip(qTarnelMouseModeToolBar::tr("Translate/rotate view, adjust displayed objects"));
  this->AdjustViewAction->setIcon(QIcon(":/Icons/MouseViewTransformMode.png"));
  this->AdjustViewAction->setCheckable(true);
  // updateWidgetFromKSDL() and updateCursor() find the action of a mode by this number, so an
  // action of the group without it would not be matched to its mode.
  this->AdjustViewAction->setData(ViewTransformMode);
  // toggled is sent for each change of the check state: also when updateWidgetFromKSDL() moves the
  // check mark, and with false for the action that loses it.
  QObject::connect(this->AdjustViewAction, SIGNAL(toggled(bool)), q, SLOT(interactionModeActionTriggered(bool)));
  q->addAction(this->AdjustViewAction);
  this->InteractionModesActionGroup->addAction(this->AdjustViewAction);

  // Window/level and its three ways
  this->AdjustWindowLevelModeActionGroup = new QActionGroup(q);
  // A group of its own, so the chosen way of adjusting stays checked while the mouse mode changes
  // in the other group.
  this->AdjustWindowLevelModeActionGroup->setExclusive(true);
  this->AdjustWindowLevelModeMapper = new ctkSignalMapper(q);

  // Makes one checkable entry, maps it to its window/level widget mode and adds it to the group.
  // The menu takes its entries from the group, so the order of the three calls below is the order
  // in the menu.
  auto addWindowLevelMode = [this, q](const QString& text, const QString& toolTip, int mode) {
    QAction* action = new QAction(text, q);
    action->setToolTip(toolTip);
    action->setCheckable(true);
    this->AdjustWindowLevelModeMapper->setMapping(action, mode);
    this->AdjustWindowLevelModeActionGroup->addAction(action);
    return action;
  };
  this->AdjustWindowLevelAdjustModeAction = addWindowLevelMode(qTarnelMouseModeToolBar::tr("Adjust"),
    qTarnelMouseModeToolBar::tr("Adjust window/level by click-and-drag in a slice viewer."),
    vtkKSDLWindowLevelWidget::ModeAdjust);
  this->AdjustWindowLevelRegionModeAction = addWindowLevelMode(qTarnelMouseModeToolBar::tr("Select region"),
    qTarnelMouseModeToolBar::tr("Set window level based on a rectangular region, specified by click-and-drag in a "
                                "slice viewer. Click position is used as region corner."),
    vtkKSDLWindowLevelWidget::ModeRectangle);
  this->AdjustWindowLevelCenteredRegionModeAction =
    addWindowLevelMode(qTarnelMouseModeToolBar::tr("Select region - centered"),
      qTarnelMouseModeToolBar::tr("Set window level based on a rectangular region, specified by click-and-drag in a "
                                  "slice viewer. Click position is used as region center."),
      vtkKSDLWindowLevelWidget::ModeRectangleCentered);

  // A chosen entry goes through the mapper, which turns the action into its number: "Select
  // region" arrives in setAdjustWindowLevelMode() as ModeRectangle. The group does not send
  // triggered for setChecked(), so the refresh in updateWidgetFromKSDL() does not write the mode
  // back to the node.
  QObject::connect(this->AdjustWindowLevelModeActionGroup, SIGNAL(triggered(QAction*)),
    this->AdjustWindowLevelModeMapper, SLOT(map(QAction*)));
  QObject::connect(this->AdjustWindowLevelModeMapper, SIGNAL(mappedInt(int)), q, SLOT(setAdjustWindowLevelMode(int)));

  this->AdjustWindowLevelMenu = new QMenu(qTarnelMouseModeToolBar::tr("Adjust window/level"), q);
  // Copies the list as it is now, so the entries must be in the group before this call.
  this->AdjustWindowLevelMenu->addActions(this->AdjustWindowLevelModeActionGroup->actions());

  this->AdjustWindowLevelAction = new QAction(this);
  this->AdjustWindowLevelAction->setObjectName("AdjustWindowLevelAction");
  this->AdjustWindowLevelAction->setText(qTarnelMouseModeToolBar::tr("Window/level"));
  this->AdjustWindowLevelAction->setToolTip(
    qTarnelMouseModeToolBar::tr("Adjust window/level of volume by left-click-and-drag in slice views. Hold down "
                                "Ctrl/Cmd key for temporarily switch between adjustment and region-based setting."));
  this->AdjustWindowLevelAction->setIcon(QIcon(":/Icons/MouseWindowLevelMode.png"));
  this->AdjustWindowLevelAction->setCheckable(true);
  this->AdjustWindowLevelAction->setData(AdjustWindowLevelMode);
  this->AdjustWindowLevelAction->setMenu(this->AdjustWindowLevelMenu);
  QObject::connect(this->AdjustWindowLevelAction, SIGNAL(toggled(bool)), q, SLOT(interactionModeActionTriggered(bool)));
  q->addAction(this->AdjustWindowLevelAction);
  this->InteractionModesActionGroup->addAction(this->AdjustWindowLevelAction);

  // Markups tool bar toggle
  this->ToolBarAction = new QAction(this);
  this->ToolBarAction->setObjectName("ToolBarAction");
  this->ToolBarAction->setText(qTarnelMouseModeToolBar::tr("Toggle Markups Toolbar"));
  this->ToolBarAction->setToolTip(qTarnelMouseModeToolBar::tr("Toggle Markups Toolbar"));
  this->ToolBarAction->setIcon(QIcon(":/Icons/MarkupsDisplayToolBar.png"));
  QObject::connect(this->ToolBarAction, SIGNAL(triggered()), q, SLOT(toggleMarkupsToolBar()));

  // Place
  this->PlaceWidgetMenu = new QMenu(qTarnelMouseModeToolBar::tr("Place Menu"), q);
  this->PlaceWidgetMenu->setObjectName("PlaceWidgetMenu");
  this->PlaceWidgetMenu->addAction(this->ToolBarAction);

  this->PlaceWidgetAction = new QAction(this);
  this->PlaceWidgetAction->setObjectName("PlaceWidgetAction");
  this->PlaceWidgetAction->setText(qTarnelMouseModeToolBar::tr("Place"));
  this->PlaceWidgetAction->setToolTip(qTarnelMouseModeToolBar::tr("Create and Place"));
  this->PlaceWidgetAction->setCheckable(true);
  this->PlaceWidgetAction->setData(PlaceMode);
  this->PlaceWidgetAction->setMenu(this->PlaceWidgetMenu);
  // triggered is not sent by setChecked(), unlike toggled. A refresh that checks Place therefore
  // does not call switchPlaceMode(); a click does.
  QObject::connect(this->PlaceWidgetAction, SIGNAL(triggered()), q, SLOT(switchPlaceMode()));
  this->InteractionModesActionGroup->addAction(this->PlaceWidgetAction);
  // Hidden until updatePlaceWidget() finds an active node to place points into.
  this->PlaceWidgetAction->setVisible(false);
  q->addAction(this->PlaceWidgetAction);

  // A second action with the effect of ToolBarAction. updatePlaceWidget() hides ToolBarAction
  // while the Place button is shown, which hides it in the Place menu as well, so the menu needs
  // an entry of its own that stays visible.
  this->PlaceWidgetToolBarAction = new QAction(this);
  this->PlaceWidgetToolBarAction->setObjectName("PlaceWidgetToolBarAction");
  this->PlaceWidgetToolBarAction->setText(qTarnelMouseModeToolBar::tr("Toggle Markups Toolbar"));
  this->PlaceWidgetToolBarAction->setToolTip(qTarnelMouseModeToolBar::tr("Toggle Markups Toolbar"));
  this->PlaceWidgetToolBarAction->setIcon(QIcon(":/Icons/MarkupsDisplayToolBar.png"));
  QObject::connect(this->PlaceWidgetToolBarAction, SIGNAL(triggered()), q, SLOT(toggleMarkupsToolBar()));
  this->PlaceWidgetMenu->addAction(this->PlaceWidgetToolBarAction);

  q->addAction(this->ToolBarAction);
}

// Asks the bar at each call and keeps no pointer here, so there is no copy to update when the
// logic or the scene changes. The two getters below work the same way.
vtkKSDLInteractionNode* qTarnelMouseModeToolBarPrivate::interactionNode() const
{
  return this->q_ptr->interactionNode();
}

vtkKSDLSelectionNode* qTarnelMouseModeToolBarPrivate::selectionNode() const
{
  return this->q_ptr->selectionNode();
}

vtkTarnelApplicationLogic* qTarnelMouseModeToolBarPrivate::applicationLogic() const
{
  return this->q_ptr->applicationLogic();
}

// Copies the state of the nodes into the bar: enabled state, checked mode, Place button,
// window/level way and finally the cursor. Without an interaction node it only disables the bar;
// check marks and cursor keep their last state.
void qTarnelMouseModeToolBarPrivate::updateWidgetFromKSDL()
{
  Q_Q(qTarnelMouseModeToolBar);
  if (!this->interactionNode())
  {
    qDebug() << "Mouse Mode ToolBar: no interaction node";
    q->setEnabled(false);
    return;
  }
  q->setEnabled(true);

  const int currentMouseMode = this->interactionNode()->GetCurrentInteractionMode();
  bool found = false;
  // Place belongs to this group even while its button is hidden, so place mode counts as found
  // then too.
  for (QAction* action : this->InteractionModesActionGroup->actions())
  {
    if (action->data().toInt() == currentMouseMode)
    {
      action->setChecked(true);
      found = true;
      break;
    }
  }
  if (!found && this->InteractionModesActionGroup->checkedAction())
  {
    // A mode that no action carries: nothing stays checked.
    this->InteractionModesActionGroup->setExclusive(false);
    // Exclusivity is lifted around this call so that the group can end up with no checked action,
    // and restored right after so that later choices exclude each other again.
    this->InteractionModesActionGroup->checkedAction()->setChecked(false);
    this->InteractionModesActionGroup->setExclusive(true);
  }

  this->updatePlaceWidget();

  // The way of adjusting is stored as text in an attribute of the interaction node, written by
  // setAdjustWindowLevelMode(). Any value other than the two region modes checks "Adjust".
  const int windowLevelMode = vtkKSDLWindowLevelWidget::GetAdjustWindowLevelModeFromString(
    this->interactionNode()->GetAttribute("AdjustWindowLevelMode"));
  switch (windowLevelMode)
  {
    case vtkKSDLWindowLevelWidget::ModeRectangle: this->AdjustWindowLevelRegionModeAction->setChecked(true); break;
    case vtkKSDLWindowLevelWidget::ModeRectangleCentered:
      this->AdjustWindowLevelCenteredRegionModeAction->setChecked(true);
      break;
    default: this->AdjustWindowLevelAdjustModeAction->setChecked(true); break;
  }

  this->updateCursor();
}

// Swaps the Place button and the markups toggle. Place is shown only if the selection node reports
// a valid placement and has both a class name and a node ID; with a class name but a null ID, for
// example, the toggle is shown. If a node or the logic is missing, both buttons stay as they are.
void qTarnelMouseModeToolBarPrivate::updatePlaceWidget()
{
  vtkKSDLSelectionNode* selectionNode = this->selectionNode();
  if (!this->interactionNode() || !this->applicationLogic() || !selectionNode)
  {
    return;
  }
  const char* activeClassName = selectionNode->GetActivePlaceNodeClassName();
  const char* activeNodeID = selectionNode->GetActivePlaceNodeID();
  if (selectionNode->GetActivePlaceNodePlacementValid() && activeClassName && *activeClassName && activeNodeID &&
      *activeNodeID)
  {
    QString resource;
    QString iconName;
    // Looks up the icon resource and the name of the active class. For a class that is not in the
    // list both strings stay empty, so the icon has no sizes and the warning below is logged.
    for (int index = 0; index < selectionNode->GetNumberOfPlaceNodeClassNamesInList(); ++index)
    {
      if (selectionNode->GetPlaceNodeClassNameByIndex(index) == activeClassName)
      {
        resource = QString::fromStdString(selectionNode->GetPlaceNodeResourceByIndex(index));
        iconName = QString::fromStdString(selectionNode->GetPlaceNodeIconNameByIndex(index));
        break;
      }
    }
    this->ToolBarAction->setVisible(false);
    QIcon icon(resource);
    if (icon.availableSizes().isEmpty())
    {
      qWarning() << "Failed to load icon from resource " << resource;
    }
    this->PlaceWidgetAction->setIcon(icon);
    this->PlaceWidgetAction->setText(iconName);
    this->PlaceWidgetAction->setData(PlaceMode);
    this->PlaceWidgetAction->setToolTip(qTarnelMouseModeToolBar::tr("Place a control point"));
    this->PlaceWidgetAction->setCheckable(true);
    this->PlaceWidgetAction->setVisible(true);
  }
  else
  {
    this->PlaceWidgetAction->setVisible(false);
    this->ToolBarAction->setVisible(true);
  }
}

// Chooses the cursor of the current mode and passes it to changeCursorTo(). Place mode uses the
// picture of the active place class, or the arrow if no class is active; view transform uses the
// arrow; another mode uses the icon of its action. The early returns leave the cursor of the views
// unchanged.
void qTarnelMouseModeToolBarPrivate::updateCursor()
{
  Q_Q(qTarnelMouseModeToolBar);
  if (!this->applicationLogic())
  {
    qWarning() << "Mouse Mode Tool Bar not set up with application logic";
    return;
  }
  if (!this->interactionNode())
  {
    return;
  }
  const int currentMouseMode = this->interactionNode()->GetCurrentInteractionMode();
  QCursor cursor;
  if (currentMouseMode == PlaceMode)
  {
    vtkKSDLSelectionNode* selectionNode = this->selectionNode();
    const char* activeClassName = selectionNode ? selectionNode->GetActivePlaceNodeClassName() : nullptr;
    if (activeClassName && *activeClassName)
    {
      const QString resource = QString::fromStdString(selectionNode->GetPlaceNodeResourceByClassName(activeClassName));
      // A class without a resource has no picture to show, so the cursor stays.
      if (resource.isEmpty())
      {
        return;
      }
      const QPixmap pixmap(resource);
      // The hot spot is the middle of the top edge: a picture 21 pixels wide gives x = 21 / 2 = 10
      // and y = 0, so the clicked position lies at the top of the picture.
      cursor = QCursor(pixmap, pixmap.width() / 2, 0);
    }
    else
    {
      cursor = QCursor(Qt::ArrowCursor);
    }
  }
  else if (currentMouseMode == ViewTransformMode)
  {
    cursor = QCursor(Qt::ArrowCursor);
  }
  else
  {
    // Place and view transform are handled above, so of the actions that init() puts in the group
    // only Window/level can match here.
    QAction* modeAction = nullptr;
    for (QAction* action : this->InteractionModesActionGroup->actions())
    {
      if (action->data().toInt() == currentMouseMode)
      {
        modeAction = action;
        break;
      }
    }
    if (!modeAction)
    {
      // A mode that the bar does not show keeps the cursor.
      return;
    }
    const QIcon icon = modeAction->icon();
    const QList<QSize> sizes = icon.availableSizes();
    // Uses the first size the icon offers, or 20 x 20 when it lists none. The hot spot is the
    // centre, for 20 x 20 the point (10, 10).
    const QPixmap pixmap = icon.pixmap(sizes.isEmpty() ? QSize(20, 20) : sizes.first());
    cursor = QCursor(pixmap, pixmap.width() / 2, pixmap.height() / 2);
  }
  q->changeCursorTo(cursor);
}

//-----------------------------------------------------------------------------
qTarnelMouseModeToolBar::qTarnelMouseModeToolBar(const QString& title, QWidget* parent)
  : Superclass(title, parent)
  , d_ptr(new qTarnelMouseModeToolBarPrivate(*this))
{
  Q_D(qTarnelMouseModeToolBar);
  // Called here and not in the private constructor because d_ptr is set only now, and the slots
  // that init() connects reach the actions through it.
  d->init();
}

qTarnelMouseModeToolBar::qTarnelMouseModeToolBar(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelMouseModeToolBarPrivate(*this))
{
  Q_D(qTarnelMouseModeToolBar);
  d->init();
}

qTarnelMouseModeToolBar::~qTarnelMouseModeToolBar() = default;

void qTarnelMouseModeToolBar::updateWidgetFromKSDL()
{
  Q_D(qTarnelMouseModeToolBar);
  d->updateWidgetFromKSDL();
}

void qTarnelMouseModeToolBar::switchToViewTransformMode()
{
  if (!this->applicationLogic() || !this->interactionNode())
  {
    qWarning() << "Mouse Mode Tool Bar not set up with application logic";
    return;
  }
  // Only the node changes here. The check mark and the cursor follow when updateWidgetFromKSDL()
  // runs; the same holds for switchPlaceMode().
  this->interactionNode()->SwitchToViewTransformMode();
}

void qTarnelMouseModeToolBar::switchPlaceMode()
{
  if (!this->applicationLogic() || !this->interactionNode())
  {
    qWarning() << "Mouse Mode Tool Bar not set up with application logic";
    return;
  }
  this->interactionNode()->SetCurrentInteractionMode(PlaceMode);
}

void qTarnelMouseModeToolBar::setPersistence(bool persistent)
{
  if (!this->interactionNode())
  {
    qWarning() << "setPersistence"
               << ": no interaction node found to toggle.";
    return;
  }
  this->interactionNode()->SetPlaceModePersistence(persistent ? 1 : 0);
}

QString qTarnelMouseModeToolBar::defaultPlaceClassName() const
{
  // The name is kept by the base class; the getter and setter of this property pass it on.
  return this->defaultPlaceClass();
}

void qTarnelMouseModeToolBar::setDefaultPlaceClassName(const QString& className)
{
  this->setDefaultPlaceClass(className);
}

// The mode is one of vtkKSDLWindowLevelWidget, not an interaction mode. Without an interaction
// node nothing is stored and the mouse mode does not change.
void qTarnelMouseModeToolBar::setAdjustWindowLevelMode(int mode)
{
  Q_D(qTarnelMouseModeToolBar);
  if (!this->interactionNode())
  {
    qDebug() << "setAdjustWindowLevelMode: no interaction node";
    return;
  }
  // Stored before the trigger below, so that the way of adjusting is already in place when the
  // mouse mode changes.
  this->interactionNode()->SetAttribute("AdjustWindowLevelMode",
    vtkKSDLWindowLevelWidget::GetAdjustWindowLevelModeAsString(mode));
  // Choosing a way also enters window/level mode. If that mode is already on, the action stays
  // checked, since trigger() does not uncheck the checked action of an exclusive group.
  d->AdjustWindowLevelAction->trigger();
}

void qTarnelMouseModeToolBar::toggleMarkupsToolBar()
{
  qTarnelApplication* app = qTarnelApplication::application();
  QMainWindow* mainWindow = app ? app->mainWindow() : nullptr;
  if (!mainWindow)
  {
    qDebug() << "qTarnelMouseModeToolBar::toggleMarkupsToolBar: no main window is available, toolbar is not added";
    return;
  }
  // findChildren() searches recursively, so a tool bar nested in another widget of the main window
  // is found too.
  for (QToolBar* toolBar : mainWindow->findChildren<QToolBar*>())
  {
    if (toolBar->objectName() == "MarkupsToolBar")
    {
      toolBar->setVisible(!toolBar->isVisible());
    }
  }
}

// Goes through the 3D views and then the slice views of the layout. A view whose node refers to
// another interaction node keeps its cursor, so groups of views can be in different mouse modes.
// Null widgets, views and nodes are skipped.
void qTarnelMouseModeToolBar::changeCursorTo(QCursor cursor)
{
  qTarnelApplication* app = qTarnelApplication::application();
  if (!app)
  {
    qWarning() << "changeCursorTo: can't get a qTarnelApplication";
    return;
  }
  qTarnelLayoutManager* layoutManager = app->layoutManager();
  if (!layoutManager)
  {
    return;
  }
  for (int index = 0; index < layoutManager->threeDViewCount(); ++index)
  {
    qKSDLThreeDWidget* widget = layoutManager->threeDWidget(index);
    qKSDLThreeDView* view = widget ? widget->threeDView() : nullptr;
    vtkKSDLViewNode* viewNode = view ? view->ksdlViewNode() : nullptr;
    if (viewNode && viewNode->GetInteractionNode() == this->interactionNode())
    {
      view->setViewCursor(cursor);
      view->setDefaultViewCursor(cursor);
    }
  }
  // Slice views are reached by name, 3D views by index; the test on the interaction node is the
  // same.
  for (const QString& name : layoutManager->sliceViewNames())
  {
    qKSDLSliceWidget* widget = layoutManager->sliceWidget(name);
    qKSDLSliceView* view = widget ? widget->sliceView() : nullptr;
    vtkKSDLSliceNode* sliceNode = view ? view->ksdlSliceNode() : nullptr;
    if (sliceNode && sliceNode->GetInteractionNode() == this->interactionNode())
    {
      view->setViewCursor(cursor);
      view->setDefaultViewCursor(cursor);
    }
  }
}

// Object names are compared exactly, including case, so an action is found only if its object name
// was set to the class name. The menu must not be null.
QAction* qTarnelMouseModeToolBar::actionFromPlaceNodeClassName(QString className, QMenu* menu)
{
  for (QAction* action : menu->actions())
  {
    if (action->objectName() == className)
    {
      return action;
    }
  }
  return nullptr;
}
