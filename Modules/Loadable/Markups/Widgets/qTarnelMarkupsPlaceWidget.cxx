/*
 * Offers colour, place, delete and more-options buttons for one current markups node. State flows
 * in one direction: the slots write to the markups, display or interaction node, the events of the
 * observed nodes call updateWidget(), and that method sets the buttons from the nodes again.
 * Because of this loop updateWidget() blocks the buttons' signals and guards itself against
 * re-entry. Placing depends on state shared with the rest of the application, namely the active
 * list of the markups logic and the mode of the interaction node, so place mode counts as on just
 * when the current node is the active one.
 */
#include "qTarnelMarkupsPlaceWidget.h"

#include <vtkTarnelMarkupsLogic.h>

#include <qKSDLUtils.h>

#include <ctkColorDialog.h>
#include <ctkColorPickerButton.h>

#include <vtkKSDLInteractionNode.h>
#include <vtkKSDLMarkupsDisplayNode.h>
#include <vtkKSDLMarkupsFiducialNode.h>
#include <vtkKSDLMarkupsNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>

#include <vtkCommand.h>
#include <vtkWeakPointer.h>

#include <QAction>
#include <QDebug>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

#include <cstring>

//-----------------------------------------------------------------------------
class qTarnelMarkupsPlaceWidgetPrivate
{
  Q_DECLARE_PUBLIC(qTarnelMarkupsPlaceWidget);

public:
  qTarnelMarkupsPlaceWidgetPrivate(qTarnelMarkupsPlaceWidget& object)
    : q_ptr(&object)
  {
  }
  void setupUi(qTarnelMarkupsPlaceWidget* widget);

  qTarnelMarkupsPlaceWidget* q_ptr;
  // The logic and the nodes are held weakly: the widget does not keep them alive, and a pointer
  // turns null when its object is deleted. That is why the methods test them before use.
  vtkWeakPointer<vtkTarnelMarkupsLogic> MarkupsLogic;
  vtkWeakPointer<vtkKSDLMarkupsNode> CurrentNode;
  vtkWeakPointer<vtkKSDLSelectionNode> SelectionNode;
  vtkWeakPointer<vtkKSDLInteractionNode> InteractionNode;
  // Kept as members because the menus are taken off their buttons and put back later;
  // QToolButton::setMenu() does not take ownership, so a detached menu survives.
  QMenu* PlaceMenu = nullptr;
  QMenu* DeleteMenu = nullptr;
  // Says whether the user picks single or multiple placing from the menu, or whether one of the
  // two is forced.
  qTarnelMarkupsPlaceWidget::PlaceMultipleMarkupsType PlaceMultipleMarkups =
    qTarnelMarkupsPlaceWidget::ShowPlaceMultipleMarkupsOption;
  QList<QWidget*> Buttons;
  QColor DefaultNodeColor;
  bool DeleteButtonShown = true;
  // These three flags hold what the caller asked for. They are kept apart from the visibility of
  // the actions because updateWidget() hides some actions while the number of points is fixed and
  // needs the flags to restore them.
  bool DeleteAllControlPointsOptionVisible = true;
  bool UnsetLastControlPointOptionVisible = false;
  bool UnsetAllControlPointsOptionVisible = false;
  // The value last sent with the place mode signals, so that a refresh without a change stays
  // silent.
  bool LastSignaledPlaceModeEnabled = false;
  // True while updateWidget() runs; a nested call returns at once.
  bool IsUpdatingWidgetFromKSDL = false;

  // Form.
  QHBoxLayout* horizontalLayout = nullptr;
  ctkColorPickerButton* ColorButton = nullptr;
  QToolButton* PlaceButton = nullptr;
  QToolButton* DeleteButton = nullptr;
  QToolButton* MoreButton = nullptr;
  QAction* ActionPlacePersistentPoint = nullptr;
  QAction* ActionDeleteAll = nullptr;
  QAction* ActionUnsetLast = nullptr;
  QAction* ActionUnsetAll = nullptr;
  QAction* ActionVisibility = nullptr;
  QAction* ActionLocked = nullptr;
  QAction* ActionFixedNumberOfControlPoints = nullptr;
};

//-----------------------------------------------------------------------------
void qTarnelMarkupsPlaceWidgetPrivate::setupUi(qTarnelMarkupsPlaceWidget* widget)
{
  widget->setObjectName("qTarnelMarkupsPlaceWidget");
  widget->setWindowTitle(qTarnelMarkupsPlaceWidget::tr("Place markups"));
  widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  this->horizontalLayout = new QHBoxLayout(widget);
  this->horizontalLayout->setObjectName("horizontalLayout");
  this->horizontalLayout->setContentsMargins(0, 0, 0, 0);

  this->ColorButton = new ctkColorPickerButton(widget);
  this->ColorButton->setObjectName("ColorButton");
  this->ColorButton->setCheckable(true);
  this->ColorButton->setDisplayColorName(false);
  this->ColorButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  this->ColorButton->setToolTip(qTarnelMarkupsPlaceWidget::tr("Select the display color."));
  this->horizontalLayout->addWidget(this->ColorButton);

  // The popup mode decides what a press does: with MenuButtonPopup the button has its own click
  // and a separate arrow for the menu, with InstantPopup a press opens the menu directly.
  auto makeToolButton = [widget](const char* name, const char* icon, const QString& toolTip,
                          QToolButton::ToolButtonPopupMode mode) {
    QToolButton* button = new QToolButton(widget);
    button->setObjectName(name);
    button->setIcon(QIcon(icon));
    button->setText("...");
    button->setPopupMode(mode);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    button->setToolTip(toolTip);
    return button;
  };
  this->PlaceButton = makeToolButton("PlaceButton", ":/Icons/MarkupsFiducialMouseModePlace.png",
    qTarnelMarkupsPlaceWidget::tr("Place a control point"), QToolButton::MenuButtonPopup);
  // Has to be checkable, since place mode is driven by the toggled(bool) signal and shown by the
  // checked state.
  this->PlaceButton->setCheckable(true);
  this->DeleteButton = makeToolButton("DeleteButton", ":/Icons/MarkupsDelete.png",
    qTarnelMarkupsPlaceWidget::tr("Delete last added control point"), QToolButton::MenuButtonPopup);
  this->MoreButton = makeToolButton("MoreButton", ":/Icons/SliceMoreOptions.png",
    qTarnelMarkupsPlaceWidget::tr("Click for more options"), QToolButton::InstantPopup);
  this->horizontalLayout->addWidget(this->PlaceButton);
  this->horizontalLayout->addWidget(this->DeleteButton);
  this->horizontalLayout->addWidget(this->MoreButton);

  auto makeAction = [widget](const char* name, const QString& text, const QString& toolTip) {
    QAction* action = new QAction(widget);
    action->setObjectName(name);
    action->setText(text);
    action->setToolTip(toolTip);
    return action;
  };
  this->ActionPlacePersistentPoint =
    makeAction("ActionPlacePersistentPoint", qTarnelMarkupsPlaceWidget::tr("Place multiple control points"),
      qTarnelMarkupsPlaceWidget::tr("Place multiple control points"));
  // Checkable because its toggled(bool) signal carries the persistence value. The actions of the
  // more-options menu are not checkable; they report triggered() and their slots flip the value
  // stored in the node.
  this->ActionPlacePersistentPoint->setCheckable(true);
  this->ActionDeleteAll = makeAction("ActionDeleteAll", qTarnelMarkupsPlaceWidget::tr("Delete all control points"),
    qTarnelMarkupsPlaceWidget::tr("Delete all control points in the list"));
  this->ActionDeleteAll->setIcon(QIcon(":/Icons/MarkupsDeleteAllRows.png"));
  this->ActionUnsetLast =
    makeAction("ActionUnsetLast", qTarnelMarkupsPlaceWidget::tr("Clear last control point position"),
      qTarnelMarkupsPlaceWidget::tr(
        "Clear the position of the last control point placed (the control point will not be deleted)."));
  this->ActionUnsetLast->setIcon(QIcon(":/Icons/MarkupsUnset.png"));
  this->ActionUnsetAll =
    makeAction("ActionUnsetAll", qTarnelMarkupsPlaceWidget::tr("Clear all control point positions"),
      qTarnelMarkupsPlaceWidget::tr(
        "Clear the position of all control points in the list (the control points will not be deleted)."));
  this->ActionUnsetAll->setIcon(QIcon(":/Icons/MarkupsUnsetAll.png"));
  // Combines an "off" and an "on" picture in one icon. These icons stay until updateWidget() runs
  // with a usable node and replaces them with the single picture that fits the node's state.
  auto twoStateIcon = [](const char* off, const char* on) {
    QIcon icon;
    icon.addFile(off, QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(on, QSize(), QIcon::Normal, QIcon::On);
    return icon;
  };
  this->ActionVisibility = makeAction("ActionVisibility", qTarnelMarkupsPlaceWidget::tr("Visibility"),
    qTarnelMarkupsPlaceWidget::tr("Toggle markup visibility"));
  this->ActionVisibility->setIcon(twoStateIcon(":/Icons/Small/TarnelInvisible.png", ":/Icons/Small/TarnelVisible.png"));
  this->ActionLocked = makeAction("ActionLocked", qTarnelMarkupsPlaceWidget::tr("Locked"),
    qTarnelMarkupsPlaceWidget::tr("Toggle control point positions lock"));
  this->ActionLocked->setIcon(twoStateIcon(":/Icons/Small/TarnelUnlock.png", ":/Icons/Small/TarnelLock.png"));
  this->ActionFixedNumberOfControlPoints = makeAction("ActionFixedNumberOfControlPoints",
    qTarnelMarkupsPlaceWidget::tr("Control point number locked"),
    qTarnelMarkupsPlaceWidget::tr("Toggle control point number lock. If locked then it is not possible to add or "
                                  "delete control points. Instead of deleting, position control points can be unset."));
  this->ActionFixedNumberOfControlPoints->setIcon(
    twoStateIcon(":/Icons/Small/TarnelPointNumberUnlock.png", ":/Icons/Small/TarnelPointNumberLock.png"));
}

//-----------------------------------------------------------------------------
qTarnelMarkupsPlaceWidget::qTarnelMarkupsPlaceWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelMarkupsPlaceWidgetPrivate(*this))
{
  this->setup();
}

//-----------------------------------------------------------------------------
qTarnelMarkupsPlaceWidget::~qTarnelMarkupsPlaceWidget()
{
  Q_D(qTarnelMarkupsPlaceWidget);
  // Goes first, while the buttons and the private data still exist, because it runs
  // updateWidget(). If place mode was last signaled as on, listeners get a final "false" from
  // here.
  this->setCurrentNode(nullptr);
  this->qvtkDisconnect(d->InteractionNode, vtkCommand::ModifiedEvent, this, SLOT(updateWidget()));
  d->InteractionNode = nullptr;
  this->setSelectionNode(nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsPlaceWidget::setup()
{
  Q_D(qTarnelMarkupsPlaceWidget);
  // Fetched once, at construction. Without the logic the widget is still built, but updateWidget()
  // then finds it unusable and keeps the buttons disabled.
  d->MarkupsLogic = vtkTarnelMarkupsLogic::SafeDownCast(this->moduleLogic("Markups"));
  if (!d->MarkupsLogic)
  {
    qCritical() << Q_FUNC_INFO
                << ": Markups module is not found, some markup manipulation features will not be available";
  }
  d->setupUi(this);
  // Has to follow setupUi(), which creates the buttons; before that these pointers are null.
  d->Buttons << d->ColorButton << d->PlaceButton << d->DeleteButton << d->MoreButton;
  d->DefaultNodeColor = QColor(0, 255, 0);

  QObject::connect(d->ColorButton, SIGNAL(colorChanged(QColor)), this, SLOT(onColorButtonChanged(QColor)));
  QObject::connect(d->ActionPlacePersistentPoint, SIGNAL(toggled(bool)), this, SLOT(onPlacePersistentPoint(bool)));
  // User clicks arrive here as toggled(bool). updateWidget() changes the same checked state with
  // signals blocked, so that a refresh does not switch the mode.
  QObject::connect(d->PlaceButton, SIGNAL(toggled(bool)), this, SLOT(setPlaceModeEnabled(bool)));

  d->PlaceMenu = new QMenu(tr("Place options"), this);
  d->PlaceMenu->setObjectName("PlaceMenu");
  d->PlaceMenu->addAction(d->ActionPlacePersistentPoint);
  // The menu is created in either case, so that setPlaceMultipleMarkups() can attach it later.
  if (d->PlaceMultipleMarkups == ShowPlaceMultipleMarkupsOption)
  {
    d->PlaceButton->setMenu(d->PlaceMenu);
  }

  d->DeleteMenu = new QMenu(tr("Delete options"), d->DeleteButton);
  d->DeleteMenu->setObjectName("DeleteMenu");
  d->DeleteMenu->addAction(d->ActionUnsetLast);
  d->DeleteMenu->addAction(d->ActionUnsetAll);
  d->DeleteMenu->addAction(d->ActionDeleteAll);
  QObject::connect(d->ActionUnsetLast, SIGNAL(triggered()), this, SLOT(unsetLastDefinedPoint()));
  QObject::connect(d->ActionUnsetAll, SIGNAL(triggered()), this, SLOT(unsetAllPoints()));
  QObject::connect(d->ActionDeleteAll, SIGNAL(triggered()), this, SLOT(deleteAllPoints()));
  // The actions must have their visibility before updateDeleteButton() runs, since it derives the
  // button's menu from them.
  d->ActionDeleteAll->setVisible(d->DeleteAllControlPointsOptionVisible);
  d->ActionUnsetLast->setVisible(d->UnsetLastControlPointOptionVisible);
  d->ActionUnsetAll->setVisible(d->UnsetAllControlPointsOptionVisible);
  this->updateDeleteButton();
  d->DeleteButton->show();
  // The main click goes to modifyLastPoint(), which decides between deleting and unsetting, not to
  // one of the menu's slots.
  QObject::connect(d->DeleteButton, SIGNAL(clicked()), this, SLOT(modifyLastPoint()));

  QMenu* moreMenu = new QMenu(tr("More options"), d->MoreButton);
  moreMenu->setObjectName("moreMenu");
  moreMenu->addAction(d->ActionVisibility);
  moreMenu->addAction(d->ActionLocked);
  moreMenu->addAction(d->ActionFixedNumberOfControlPoints);
  QObject::connect(d->ActionVisibility, SIGNAL(triggered()), this, SLOT(onVisibilityButtonClicked()));
  QObject::connect(d->ActionLocked, SIGNAL(triggered()), this, SLOT(onLockedButtonClicked()));
  QObject::connect(d->ActionFixedNumberOfControlPoints, SIGNAL(triggered()), this,
    SLOT(onFixedNumberOfControlPointsButtonClicked()));
  d->MoreButton->setMenu(moreMenu);

  // There is no current node yet, so this first refresh disables the buttons and shows the default
  // colour.
  this->updateWidget();
}

//-----------------------------------------------------------------------------
vtkKSDLNode* qTarnelMarkupsPlaceWidget::currentNode() const
{
  Q_D(const qTarnelMarkupsPlaceWidget);
  return d->CurrentNode;
}

vtkKSDLMarkupsNode* qTarnelMarkupsPlaceWidget::currentMarkupsNode() const
{
  Q_D(const qTarnelMarkupsPlaceWidget);
  return d->CurrentNode;
}

// Null when the current node is a markups node of another type.
vtkKSDLMarkupsFiducialNode* qTarnelMarkupsPlaceWidget::currentMarkupsFiducialNode() const
{
  Q_D(const qTarnelMarkupsPlaceWidget);
  return vtkKSDLMarkupsFiducialNode::SafeDownCast(d->CurrentNode);
}

vtkKSDLInteractionNode* qTarnelMarkupsPlaceWidget::interactionNode() const
{
  Q_D(const qTarnelMarkupsPlaceWidget);
  return d->InteractionNode;
}

vtkKSDLSelectionNode* qTarnelMarkupsPlaceWidget::selectionNode() const
{
  Q_D(const qTarnelMarkupsPlaceWidget);
  return d->SelectionNode;
}

QToolButton* qTarnelMarkupsPlaceWidget::placeButton() const
{
  Q_D(const qTarnelMarkupsPlaceWidget);
  return d->PlaceButton;
}

QToolButton* qTarnelMarkupsPlaceWidget::deleteButton() const
{
  Q_D(const qTarnelMarkupsPlaceWidget);
  return d->DeleteButton;
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsPlaceWidget::setKSDLScene(vtkKSDLScene* scene)
{
  // The argument goes to the base class, while the selection and interaction nodes are looked up
  // in the logic's scene. Without a logic, or without a scene in it, both become null and the old
  // ones are no longer observed.
  Q_D(qTarnelMarkupsPlaceWidget);
  this->Superclass::setKSDLScene(scene);
  // The singletons of the scene the markups logic works with.
  vtkKSDLScene* logicScene = d->MarkupsLogic ? d->MarkupsLogic->GetKSDLScene() : nullptr;
  vtkKSDLSelectionNode* selection =
    logicScene ? vtkKSDLSelectionNode::SafeDownCast(logicScene->GetNodeByID("vtkKSDLSelectionNodeSingleton")) : nullptr;
  vtkKSDLInteractionNode* interaction =
    logicScene ? vtkKSDLInteractionNode::SafeDownCast(logicScene->GetNodeByID("vtkKSDLInteractionNodeSingleton"))
               : nullptr;
  if (interaction != d->InteractionNode)
  {
    // The reconnect needs the old pointer to drop its observer, so the member is assigned after
    // it.
    this->qvtkReconnect(d->InteractionNode, interaction, vtkCommand::ModifiedEvent, this, SLOT(updateWidget()));
    d->InteractionNode = interaction;
  }
  this->setSelectionNode(selection);
  // Needed because a changed interaction or selection node does not refresh the widget by itself
  // here.
  this->updateWidget();
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsPlaceWidget::setCurrentNode(vtkKSDLNode* currentNode)
{
  Q_D(qTarnelMarkupsPlaceWidget);
  // A node that is not a markups node is treated like null and clears the current node. Setting
  // the same node again returns without a refresh.
  vtkKSDLMarkupsNode* node = vtkKSDLMarkupsNode::SafeDownCast(currentNode);
  if (node == d->CurrentNode)
  {
    return;
  }
  // The listed events lead to the same full refresh: point events can change whether deleting is
  // possible or placing is complete, and display events change the colour and the visibility icon.
  for (unsigned long event : { static_cast<unsigned long>(vtkCommand::ModifiedEvent),
         static_cast<unsigned long>(vtkKSDLMarkupsNode::PointAddedEvent),
         static_cast<unsigned long>(vtkKSDLMarkupsNode::PointRemovedEvent),
         static_cast<unsigned long>(vtkKSDLMarkupsNode::PointPositionMissingEvent),
         static_cast<unsigned long>(vtkKSDLDisplayableNode::DisplayModifiedEvent),
         static_cast<unsigned long>(vtkKSDLMarkupsNode::PointPositionDefinedEvent),
         static_cast<unsigned long>(vtkKSDLMarkupsNode::PointPositionUndefinedEvent) })
  {
    // Moves the observer from the old node to the new one, so the old node no longer refreshes
    // this widget; d->CurrentNode must still hold the old node here.
    this->qvtkReconnect(d->CurrentNode, node, event, this, SLOT(updateWidget()));
  }
  d->CurrentNode = node;
  this->updateWidget();
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsPlaceWidget::setInteractionNode(vtkKSDLInteractionNode* interactionNode)
{
  // Does not refresh the widget. A caller that replaces several nodes should set this one before
  // setCurrentNode(), whose refresh then sees it.
  Q_D(qTarnelMarkupsPlaceWidget);
  if (interactionNode == d->InteractionNode)
  {
    return;
  }
  this->qvtkReconnect(d->InteractionNode, interactionNode, vtkCommand::ModifiedEvent, this, SLOT(updateWidget()));
  d->InteractionNode = interactionNode;
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsPlaceWidget::setSelectionNode(vtkKSDLSelectionNode* selectionNode)
{
  // Like setInteractionNode(), this does not refresh the widget. Two events are observed, so a
  // change in whether the active node can be placed is shown as well.
  Q_D(qTarnelMarkupsPlaceWidget);
  if (selectionNode == d->SelectionNode)
  {
    return;
  }
  this->qvtkReconnect(d->SelectionNode, selectionNode, vtkCommand::ModifiedEvent, this, SLOT(updateWidget()));
  this->qvtkReconnect(d->SelectionNode, selectionNode, vtkKSDLSelectionNode::ActivePlaceNodePlacementValidEvent, this,
    SLOT(updateWidget()));
  d->SelectionNode = selectionNode;
}

//-----------------------------------------------------------------------------
bool qTarnelMarkupsPlaceWidget::currentNodeActive() const
{
  Q_D(const qTarnelMarkupsPlaceWidget);
  // An incomplete setup, such as a missing logic, scene or node, counts as not active.
  if (!d->MarkupsLogic || !this->ksdlScene() || !d->CurrentNode || !d->InteractionNode || !d->SelectionNode)
  {
    return false;
  }
  const char* className = d->SelectionNode->GetActivePlaceNodeClassName();
  // Both the ID of the active list and the class to be placed have to match. A matching ID with a
  // different or empty place class is not enough.
  return d->MarkupsLogic->GetActiveListID() == (d->CurrentNode->GetID() ? d->CurrentNode->GetID() : "") && className &&
         *className && !std::strcmp(className, d->CurrentNode->GetClassName());
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsPlaceWidget::setCurrentNodeActive(bool active)
{
  Q_D(qTarnelMarkupsPlaceWidget);
  if (!d->MarkupsLogic || !this->ksdlScene() || !d->InteractionNode)
  {
    // Activating without the needed objects is logged as an error, while deactivating is silent,
    // as there is nothing to switch off.
    if (active)
    {
      qCritical() << Q_FUNC_INFO << " failed: Markups module logic, scene, or interaction node is invalid";
    }
    return;
  }
  // Also protects other nodes: deactivating while a different node is active returns here, so that
  // node stays active and its place mode goes on.
  if (active == this->currentNodeActive())
  {
    return;
  }
  if (active)
  {
    // Activating selects the node but does not start placing; setPlaceModeEnabled() does that.
    d->MarkupsLogic->SetActiveList(d->CurrentNode);
  }
  else
  {
    d->MarkupsLogic->SetActiveList(nullptr);
    // Place mode is left together with the active list, since there is no node left to receive
    // points.
    d->InteractionNode->SetCurrentInteractionMode(vtkKSDLInteractionNode::ViewTransform);
  }
}

//-----------------------------------------------------------------------------
bool qTarnelMarkupsPlaceWidget::placeModeEnabled() const
{
  Q_D(const qTarnelMarkupsPlaceWidget);
  // If the interaction mode is Place but another node is active, the answer is false, because the
  // points would not go to this widget's node.
  if (!this->currentNodeActive() || !d->SelectionNode || !d->InteractionNode || !d->CurrentNode || !this->ksdlScene())
  {
    return false;
  }
  const char* className = d->SelectionNode->GetActivePlaceNodeClassName();
  return className && !std::strcmp(className, d->CurrentNode->GetClassName()) &&
         d->InteractionNode->GetCurrentInteractionMode() == vtkKSDLInteractionNode::Place;
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsPlaceWidget::setPlaceModeEnabled(bool placeEnable)
{
  Q_D(qTarnelMarkupsPlaceWidget);
  if (!d->MarkupsLogic || !this->ksdlScene() || !d->InteractionNode || !d->CurrentNode)
  {
    if (placeEnable)
    {
      qCritical() << Q_FUNC_INFO << " activate failed: Markups module logic, scene, or interaction node is invalid";
    }
    return;
  }
  if (!placeEnable)
  {
    // Changes the mode of the shared interaction node without asking which node is active.
    d->InteractionNode->SetCurrentInteractionMode(vtkKSDLInteractionNode::ViewTransform);
    return;
  }
  // The node is made active before the mode changes. The mode change triggers updateWidget(), and
  // placeModeEnabled() is true there just when the current node is already active; in the reverse
  // order that refresh would still see place mode as off.
  if (!this->currentNodeActive())
  {
    d->MarkupsLogic->SetActiveList(d->CurrentNode);
  }
  // A forced choice is applied each time placing starts, because the persistence flag belongs to
  // the interaction node and may have been changed elsewhere. With ShowPlaceMultipleMarkupsOption
  // the present value is kept.
  if (d->PlaceMultipleMarkups == ForcePlaceSingleMarkup)
  {
    this->setPlaceModePersistency(false);
  }
  else if (d->PlaceMultipleMarkups == ForcePlaceMultipleMarkups)
  {
    this->setPlaceModePersistency(true);
  }
  d->InteractionNode->SetCurrentInteractionMode(vtkKSDLInteractionNode::Place);
}

//-----------------------------------------------------------------------------
bool qTarnelMarkupsPlaceWidget::placeModePersistency() const
{
  Q_D(const qTarnelMarkupsPlaceWidget);
  // Without an interaction node the answer is false and an error is logged, so a false result does
  // not prove that single placing was chosen.
  if (!d->InteractionNode)
  {
    qCritical() << Q_FUNC_INFO << " failed: interactionNode is invalid";
    return false;
  }
  return d->InteractionNode->GetPlaceModePersistence() != 0;
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsPlaceWidget::setPlaceModePersistency(bool persistent)
{
  Q_D(qTarnelMarkupsPlaceWidget);
  if (!d->InteractionNode)
  {
    qCritical() << Q_FUNC_INFO << " failed: interactionNode is invalid";
    return;
  }
  d->InteractionNode->SetPlaceModePersistence(persistent ? 1 : 0);
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsPlaceWidget::onPlacePersistentPoint(bool enable)
{
  // Called when the user toggles the menu entry; updateWidget() sets the same entry with signals
  // blocked and does not come through here.
  this->setPlaceModePersistency(enable);
}

//-----------------------------------------------------------------------------
qTarnelMarkupsPlaceWidget::PlaceMultipleMarkupsType qTarnelMarkupsPlaceWidget::placeMultipleMarkups() const
{
  Q_D(const qTarnelMarkupsPlaceWidget);
  return d->PlaceMultipleMarkups;
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsPlaceWidget::setPlaceMultipleMarkups(PlaceMultipleMarkupsType option)
{
  Q_D(qTarnelMarkupsPlaceWidget);
  d->PlaceMultipleMarkups = option;
  // The menu's one entry chooses between single and multiple placing, so it is offered just when
  // the choice is left to the user.
  if (option == ShowPlaceMultipleMarkupsOption)
  {
    d->PlaceButton->setMenu(d->PlaceMenu);
    d->PlaceButton->setPopupMode(QToolButton::MenuButtonPopup);
  }
  else
  {
    // Detaching does not delete the menu, which is a child of this widget, so the branch above can
    // attach it again.
    d->PlaceButton->setMenu(nullptr);
    d->PlaceButton->setPopupMode(QToolButton::DelayedPopup);
  }
  // A forced value takes effect at once during placing. Otherwise nothing is written now, and
  // setPlaceModeEnabled() applies it when placing starts.
  if (this->placeModeEnabled())
  {
    if (option == ForcePlaceSingleMarkup)
    {
      this->setPlaceModePersistency(false);
    }
    else if (option == ForcePlaceMultipleMarkups)
    {
      this->setPlaceModePersistency(true);
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsPlaceWidget::deleteLastPoint()
{
  Q_D(qTarnelMarkupsPlaceWidget);
  // Indexes start at 0, so with 5 points the one removed is number 4; without points nothing
  // happens. Unlike modifyLastPoint(), this does not look at the fixed-number setting.
  if (d->CurrentNode && d->CurrentNode->GetNumberOfControlPoints() > 0)
  {
    d->CurrentNode->RemoveNthControlPoint(d->CurrentNode->GetNumberOfControlPoints() - 1);
  }
}

void qTarnelMarkupsPlaceWidget::deleteAllPoints()
{
  Q_D(qTarnelMarkupsPlaceWidget);
  if (d->CurrentNode)
  {
    d->CurrentNode->RemoveAllControlPoints();
  }
}

void qTarnelMarkupsPlaceWidget::unsetAllPoints()
{
  Q_D(qTarnelMarkupsPlaceWidget);
  // Clears positions and keeps the points, unlike deleteAllPoints().
  if (d->CurrentNode)
  {
    d->CurrentNode->UnsetAllControlPoints();
  }
}

void qTarnelMarkupsPlaceWidget::unsetLastDefinedPoint()
{
  Q_D(qTarnelMarkupsPlaceWidget);
  if (!d->CurrentNode)
  {
    return;
  }
  // Searches backwards for a point that still has a position. With 5 points of which 3 and 4 are
  // undefined, point 2 is unset; the next call then reaches point 1. If no point has a position,
  // nothing changes.
  for (int n = d->CurrentNode->GetNumberOfControlPoints() - 1; n >= 0; --n)
  {
    if (d->CurrentNode->GetNthControlPointPositionStatus(n) != vtkKSDLMarkupsNode::PositionUndefined)
    {
      d->CurrentNode->UnsetNthControlPointPosition(n);
      return;
    }
  }
}

void qTarnelMarkupsPlaceWidget::modifyLastPoint()
{
  Q_D(qTarnelMarkupsPlaceWidget);
  if (!d->CurrentNode || d->CurrentNode->GetNumberOfControlPoints() <= 0)
  {
    return;
  }
  // With a fixed number of points the count must not change, so the last position is cleared;
  // otherwise the last point is removed, whether or not it has a position.
  if (d->CurrentNode->GetFixedNumberOfControlPoints())
  {
    this->unsetLastDefinedPoint();
  }
  else
  {
    d->CurrentNode->RemoveNthControlPoint(d->CurrentNode->GetNumberOfControlPoints() - 1);
  }
}

void qTarnelMarkupsPlaceWidget::deleteLastMarkup()
{
  qWarning("qTarnelMarkupsPlaceWidget::deleteLastMarkup method is deprecated, please use deleteLastPoint instead");
  this->deleteLastPoint();
}

void qTarnelMarkupsPlaceWidget::deleteAllMarkups()
{
  qWarning("qTarnelMarkupsPlaceWidget::deleteAllMarkups method is deprecated, please use deleteAllPoints instead");
  this->deleteAllPoints();
}

void qTarnelMarkupsPlaceWidget::setDeleteAllMarkupsOptionVisible(bool visible)
{
  qWarning("qTarnelMarkupsPlaceWidget::setDeleteAllMarkupsOptionVisible method is deprecated, please use "
           "setDeleteAllControlPointsOptionVisible instead");
  this->setDeleteAllControlPointsOptionVisible(visible);
}

bool qTarnelMarkupsPlaceWidget::deleteAllMarkupsOptionVisible() const
{
  qWarning("qTarnelMarkupsPlaceWidget::deleteAllMarkupsOptionVisible method is deprecated, please use "
           "deleteAllControlPointsOptionVisible instead");
  return this->deleteAllControlPointsOptionVisible();
}

//-----------------------------------------------------------------------------
QColor qTarnelMarkupsPlaceWidget::nodeColor() const
{
  Q_D(const qTarnelMarkupsPlaceWidget);
  vtkKSDLDisplayNode* display = d->CurrentNode ? d->CurrentNode->GetDisplayNode() : nullptr;
  // Without a node or a display node the default colour stands in, the same one updateWidget()
  // shows on the button when the widget is unusable.
  if (!display)
  {
    return d->DefaultNodeColor;
  }
  QColor color;
  qKSDLUtils::colorToQColor(display->GetSelectedColor(), color);
  // The display node's colour is three components, so the result is made fully opaque here.
  color.setAlpha(255);
  return color;
}

void qTarnelMarkupsPlaceWidget::setNodeColor(QColor color)
{
  Q_D(qTarnelMarkupsPlaceWidget);
  vtkKSDLDisplayNode* display = d->CurrentNode ? d->CurrentNode->GetDisplayNode() : nullptr;
  // Without a display node the colour is dropped; it does not become the default colour.
  if (!display)
  {
    return;
  }
  // Both colours are changed inside one StartModify()/EndModify() pair, and the earlier state is
  // handed back so that the pair can sit inside one opened by a caller.
  int wasModifying = display->StartModify();
  display->SetColor(color.redF(), color.greenF(), color.blueF());
  display->SetSelectedColor(color.redF(), color.greenF(), color.blueF());
  display->EndModify(wasModifying);
}

QColor qTarnelMarkupsPlaceWidget::defaultNodeColor() const
{
  Q_D(const qTarnelMarkupsPlaceWidget);
  return d->DefaultNodeColor;
}

void qTarnelMarkupsPlaceWidget::setDefaultNodeColor(QColor color)
{
  Q_D(qTarnelMarkupsPlaceWidget);
  // The button is not repainted here; it takes the new default at the next updateWidget() that
  // finds the widget unusable.
  d->DefaultNodeColor = color;
}

void qTarnelMarkupsPlaceWidget::onColorButtonChanged(QColor color)
{
  Q_D(qTarnelMarkupsPlaceWidget);
  vtkKSDLDisplayNode* display = d->CurrentNode ? d->CurrentNode->GetDisplayNode() : nullptr;
  if (!display)
  {
    return;
  }
  double rgb[3];
  qKSDLUtils::qColorToColor(color, rgb);
  // Writes just the selected colour, which is the one nodeColor() and updateWidget() read;
  // setNodeColor() sets the plain colour too.
  display->SetSelectedColor(rgb);
}

void qTarnelMarkupsPlaceWidget::onVisibilityButtonClicked()
{
  Q_D(qTarnelMarkupsPlaceWidget);
  vtkKSDLDisplayNode* display = d->CurrentNode ? d->CurrentNode->GetDisplayNode() : nullptr;
  // The action is disabled by updateWidget() while a current node has no display node; the test
  // covers a display node that is gone by the time of the click.
  if (display)
  {
    display->SetVisibility(!display->GetVisibility());
  }
}

void qTarnelMarkupsPlaceWidget::onLockedButtonClicked()
{
  Q_D(qTarnelMarkupsPlaceWidget);
  if (d->CurrentNode)
  {
    // Flips the value stored in the node. The icon is not touched here; it follows when the node's
    // event runs updateWidget().
    d->CurrentNode->SetLocked(!d->CurrentNode->GetLocked());
  }
}

void qTarnelMarkupsPlaceWidget::onFixedNumberOfControlPointsButtonClicked()
{
  Q_D(qTarnelMarkupsPlaceWidget);
  if (!d->CurrentNode)
  {
    return;
  }
  d->CurrentNode->SetFixedNumberOfControlPoints(!d->CurrentNode->GetFixedNumberOfControlPoints());
  if (d->InteractionNode)
  {
    // Running placement ends whichever way the setting was flipped, so that a place mode started
    // under the old setting does not carry on.
    d->InteractionNode->SetCurrentInteractionMode(vtkKSDLInteractionNode::ViewTransform);
  }
  this->updateWidget();
}

//-----------------------------------------------------------------------------
bool qTarnelMarkupsPlaceWidget::buttonsVisible() const
{
  Q_D(const qTarnelMarkupsPlaceWidget);
  for (QWidget* button : d->Buttons)
  {
    // isVisible() is also false while a parent is hidden, so the result is false before the widget
    // itself has been shown.
    if (!button->isVisible())
    {
      return false;
    }
  }
  return true;
}

void qTarnelMarkupsPlaceWidget::setButtonsVisible(bool visible)
{
  Q_D(qTarnelMarkupsPlaceWidget);
  for (QWidget* button : d->Buttons)
  {
    button->setVisible(visible);
  }
}

bool qTarnelMarkupsPlaceWidget::deleteAllControlPointsOptionVisible() const
{
  Q_D(const qTarnelMarkupsPlaceWidget);
  return d->DeleteAllControlPointsOptionVisible;
}

void qTarnelMarkupsPlaceWidget::setDeleteAllControlPointsOptionVisible(bool visible)
{
  Q_D(qTarnelMarkupsPlaceWidget);
  // The flag is stored besides being applied, because updateWidget() hides this action while the
  // number of points is fixed and restores it from the flag afterwards.
  d->DeleteAllControlPointsOptionVisible = visible;
  d->ActionDeleteAll->setVisible(visible);
  this->updateDeleteButton();
}

bool qTarnelMarkupsPlaceWidget::unsetLastControlPointOptionVisible() const
{
  Q_D(const qTarnelMarkupsPlaceWidget);
  return d->UnsetLastControlPointOptionVisible;
}

void qTarnelMarkupsPlaceWidget::setUnsetLastControlPointOptionVisible(bool visible)
{
  Q_D(qTarnelMarkupsPlaceWidget);
  // Stored for the same reason as the delete-all flag: updateWidget() restores the action from it
  // once the number of points is no longer fixed.
  d->UnsetLastControlPointOptionVisible = visible;
  d->ActionUnsetLast->setVisible(visible);
  this->updateDeleteButton();
}

bool qTarnelMarkupsPlaceWidget::unsetAllControlPointsOptionVisible() const
{
  Q_D(const qTarnelMarkupsPlaceWidget);
  return d->UnsetAllControlPointsOptionVisible;
}

void qTarnelMarkupsPlaceWidget::setUnsetAllControlPointsOptionVisible(bool visible)
{
  Q_D(qTarnelMarkupsPlaceWidget);
  // Unlike the other two entries, this one is not changed by updateWidget(), so it stays as set
  // here whether or not the number of points is fixed.
  d->UnsetAllControlPointsOptionVisible = visible;
  d->ActionUnsetAll->setVisible(visible);
  this->updateDeleteButton();
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsPlaceWidget::updateDeleteButton()
{
  Q_D(qTarnelMarkupsPlaceWidget);
  // QAction::isVisible() returns the action's own setting, not whether its menu is open, so this
  // works while the menu is closed.
  const bool hasEntries =
    d->ActionUnsetLast->isVisible() || d->ActionUnsetAll->isVisible() || d->ActionDeleteAll->isVisible();
  if (hasEntries)
  {
    d->DeleteButton->setMenu(d->DeleteMenu);
    d->DeleteButton->setPopupMode(QToolButton::MenuButtonPopup);
  }
  else
  {
    // Without entries the menu and its arrow are taken away, and the button is left with its main
    // click.
    d->DeleteButton->setMenu(nullptr);
    d->DeleteButton->setPopupMode(QToolButton::DelayedPopup);
  }
  if (d->CurrentNode)
  {
    // With a current node the button is hidden when the number of points is fixed and the menu has
    // no entry. With the initial options, for example, fixing the number hides the delete-all
    // entry, no entry is left, and the button goes; releasing the number brings both back.
    d->DeleteButton->setVisible(hasEntries || !d->CurrentNode->GetFixedNumberOfControlPoints());
  }
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsPlaceWidget::updateWidget()
{
  Q_D(qTarnelMarkupsPlaceWidget);
  // Setting buttons and emitting signals can lead back here. The nested call is dropped, not
  // queued, and each return below this point has to clear the flag, or the widget would stop
  // refreshing.
  if (d->IsUpdatingWidgetFromKSDL)
  {
    return;
  }
  d->IsUpdatingWidgetFromKSDL = true;
  vtkKSDLMarkupsNode* node = d->CurrentNode;
  // The selection node is not required: without it the buttons still work on the node, and
  // placeModeEnabled() returns false.
  const bool usable = d->MarkupsLogic && this->ksdlScene() && d->InteractionNode && node;
  if (!usable)
  {
    for (QWidget* button : d->Buttons)
    {
      button->setEnabled(false);
    }
    // Without blocking, colorChanged would run onColorButtonChanged(), which could write the
    // default colour into a node that is still set, for instance when just the interaction node is
    // missing.
    const bool wasBlocked = d->ColorButton->blockSignals(true);
    d->ColorButton->setColor(d->DefaultNodeColor);
    d->ColorButton->blockSignals(wasBlocked);
    // Covers placing that is cut short, for example by clearing the current node: listeners hear
    // "false" once, and further refreshes in this state stay silent.
    if (d->LastSignaledPlaceModeEnabled)
    {
      emit activeMarkupsFiducialPlaceModeChanged(false);
      emit activeMarkupsPlaceModeChanged(false);
      d->LastSignaledPlaceModeEnabled = false;
    }
    d->IsUpdatingWidgetFromKSDL = false;
    return;
  }
  // A node whose placement is complete takes no more points, so starting place mode is not
  // offered.
  d->PlaceButton->setEnabled(!node->GetControlPointPlacementComplete());
  d->ColorButton->setEnabled(true);
  d->MoreButton->setEnabled(true);
  // Points without a position count too, so the button is enabled as soon as the node has a point.
  d->DeleteButton->setEnabled(node->GetNumberOfControlPoints() > 0);

  // The previous blocking states are saved and restored further down, so that blocking done by a
  // caller is not undone.
  const bool colorBlocked = d->ColorButton->blockSignals(true);
  const bool visibilityBlocked = d->ActionVisibility->blockSignals(true);
  const bool lockedBlocked = d->ActionLocked->blockSignals(true);
  vtkKSDLDisplayNode* display = node->GetDisplayNode();
  // Without a display node the button keeps the colour it showed last.
  if (display)
  {
    QColor color;
    qKSDLUtils::colorToQColor(display->GetSelectedColor(), color);
    d->ColorButton->setColor(color);
  }
  d->ActionLocked->setIcon(
    QIcon(node->GetLocked() ? ":/Icons/Small/TarnelLock.png" : ":/Icons/Small/TarnelUnlock.png"));
  // With a fixed number of points the button's picture and tooltip describe clearing a position,
  // matching modifyLastPoint(). The unset-last entry is hidden because the main click already does
  // that, and delete-all because it would change the count.
  if (node->GetFixedNumberOfControlPoints())
  {
    d->ActionFixedNumberOfControlPoints->setIcon(QIcon(":/Icons/Small/TarnelPointNumberLock.png"));
    d->DeleteButton->setIcon(QIcon(":/Icons/MarkupsUnset.png"));
    d->DeleteButton->setToolTip(
      tr("Unset position of the last control point placed (the control point will not be deleted)."));
    d->ActionUnsetLast->setVisible(false);
    d->ActionDeleteAll->setVisible(false);
  }
  else
  {
    d->ActionFixedNumberOfControlPoints->setIcon(QIcon(":/Icons/Small/TarnelPointNumberUnlock.png"));
    d->DeleteButton->setIcon(QIcon(":/Icons/MarkupsDelete.png"));
    d->DeleteButton->setToolTip(tr("Delete last added control point"));
    // The visibility goes back to what the caller asked for, not simply to visible.
    d->ActionUnsetLast->setVisible(d->UnsetLastControlPointOptionVisible);
    d->ActionDeleteAll->setVisible(d->DeleteAllControlPointsOptionVisible);
  }
  // Has to follow the visibility changes above, since the menu and the button's own visibility are
  // derived from them.
  this->updateDeleteButton();
  d->ActionVisibility->setEnabled(display != nullptr);
  d->ActionVisibility->setIcon(QIcon(
    display && display->GetVisibility() ? ":/Icons/Small/TarnelVisible.png" : ":/Icons/Small/TarnelInvisible.png"));
  d->ColorButton->blockSignals(colorBlocked);
  d->ActionVisibility->blockSignals(visibilityBlocked);
  d->ActionLocked->blockSignals(lockedBlocked);

  // Asks for this node in particular: if another node is being placed, the button is shown
  // unchecked although the interaction mode is Place.
  const bool placing = this->placeModeEnabled();
  // Without blocking, unchecking the button would call setPlaceModeEnabled(false) and put the
  // shared interaction node into ViewTransform, which would end the placing of another node that
  // has just become active.
  const bool placeBlocked = d->PlaceButton->blockSignals(true);
  d->PlaceButton->setChecked(placing);
  // The picture comes from the node, so the button changes with the type of markups it places.
  d->PlaceButton->setIcon(QIcon(node->GetAddIcon()));
  d->PlaceButton->blockSignals(placeBlocked);

  // Blocked so that showing the persistence value does not write it back through
  // onPlacePersistentPoint().
  const bool persistentBlocked = d->ActionPlacePersistentPoint->blockSignals(true);
  d->ActionPlacePersistentPoint->setChecked(d->InteractionNode->GetPlaceModePersistence() != 0);
  d->ActionPlacePersistentPoint->blockSignals(persistentBlocked);

  // Signals go out on a change alone: refreshes that find on, on, off after an "off" state emit
  // true once and then false once. Both signals carry the same value.
  if (placing != d->LastSignaledPlaceModeEnabled)
  {
    emit activeMarkupsFiducialPlaceModeChanged(placing);
    emit activeMarkupsPlaceModeChanged(placing);
    d->LastSignaledPlaceModeEnabled = placing;
  }
  // Cleared after the signals, so an updateWidget() call made by a listener during them is
  // ignored.
  d->IsUpdatingWidgetFromKSDL = false;
}
