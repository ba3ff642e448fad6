/*
 * Keeps a tool bar in step with the interaction and selection nodes that the application logic
 * gives for the current scene. A new scene or the end of a batch fetches both nodes again, and the
 * node setters move the event connections and call updateWidgetFromKSDL(), which subclasses
 * override to show the state. In the other direction, a toggled action writes its mode to the
 * interaction node. The scene has to be stored before the nodes are fetched, because the fetch
 * gives null without one.
 */
#include "qTarnelInteractionToolBar.h"

#include <ctkVTKObject.h>

#include <vtkKSDLInteractionNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkTarnelApplicationLogic.h>

#include <vtkCommand.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <QAction>

//-----------------------------------------------------------------------------
class qTarnelInteractionToolBarPrivate : public QObject
{
  QVTK_OBJECT

public:
  // The bar holds references to the scene and the logic, so both live at least until they are
  // replaced here or the bar is destroyed.
  vtkSmartPointer<vtkKSDLScene> KSDLScene;
  vtkSmartPointer<vtkTarnelApplicationLogic> ApplicationLogic;
  // The nodes are held weakly: the bar does not keep them alive, and the pointers turn null when
  // the nodes are deleted. Code that uses them has to test for null.
  vtkWeakPointer<vtkKSDLInteractionNode> InteractionNode;
  vtkWeakPointer<vtkKSDLSelectionNode> SelectionNode;
  QString DefaultPlaceClass = "vtkKSDLMarkupsFiducialNode";

  /// The logic's interaction and selection nodes (null without logic or scene).
  vtkKSDLInteractionNode* logicInteractionNode() const
  {
    // The scene is part of the test so that clearing it yields a null node even though the logic
    // is still held.
    return this->ApplicationLogic && this->KSDLScene ? this->ApplicationLogic->GetInteractionNode() : nullptr;
  }
  vtkKSDLSelectionNode* logicSelectionNode() const
  {
    return this->ApplicationLogic && this->KSDLScene ? this->ApplicationLogic->GetSelectionNode() : nullptr;
  }
};

//-----------------------------------------------------------------------------
qTarnelInteractionToolBar::qTarnelInteractionToolBar(const QString& title, QWidget* parent)
  : Superclass(title, parent)
  , d_ptr(new qTarnelInteractionToolBarPrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelInteractionToolBar::qTarnelInteractionToolBar(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelInteractionToolBarPrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelInteractionToolBar::~qTarnelInteractionToolBar() = default;

//-----------------------------------------------------------------------------
vtkKSDLInteractionNode* qTarnelInteractionToolBar::interactionNode() const
{
  Q_D(const qTarnelInteractionToolBar);
  return d->InteractionNode;
}

//-----------------------------------------------------------------------------
vtkKSDLSelectionNode* qTarnelInteractionToolBar::selectionNode() const
{
  Q_D(const qTarnelInteractionToolBar);
  return d->SelectionNode;
}

//-----------------------------------------------------------------------------
vtkTarnelApplicationLogic* qTarnelInteractionToolBar::applicationLogic() const
{
  Q_D(const qTarnelInteractionToolBar);
  return d->ApplicationLogic;
}

//-----------------------------------------------------------------------------
vtkKSDLScene* qTarnelInteractionToolBar::ksdlScene() const
{
  Q_D(const qTarnelInteractionToolBar);
  return d->KSDLScene;
}

//-----------------------------------------------------------------------------
QString qTarnelInteractionToolBar::defaultPlaceClass() const
{
  Q_D(const qTarnelInteractionToolBar);
  return d->DefaultPlaceClass;
}

//-----------------------------------------------------------------------------
void qTarnelInteractionToolBar::setDefaultPlaceClass(const QString& className)
{
  Q_D(qTarnelInteractionToolBar);
  d->DefaultPlaceClass = className;
}

//-----------------------------------------------------------------------------
void qTarnelInteractionToolBar::setApplicationLogic(vtkTarnelApplicationLogic* logic)
{
  Q_D(qTarnelInteractionToolBar);
  // Nothing is refreshed here. With a scene already set, the nodes of the new logic arrive at the
  // end of the next batch or with a different scene.
  d->ApplicationLogic = logic;
}

//-----------------------------------------------------------------------------
void qTarnelInteractionToolBar::onKSDLSceneChanged(vtkKSDLScene*) {}

//-----------------------------------------------------------------------------
void qTarnelInteractionToolBar::updateWidgetFromKSDL() {}

//-----------------------------------------------------------------------------
void qTarnelInteractionToolBar::setKSDLScene(vtkKSDLScene* newScene)
{
  Q_D(qTarnelInteractionToolBar);
  // Setting the same scene again does nothing, so it does not pick up a logic set in the meantime.
  if (newScene == d->KSDLScene)
  {
    return;
  }
  // Both reconnections need the old scene as the sender to disconnect, so they come before
  // KSDLScene is overwritten. A null new scene just leaves the bar unconnected.
  d->qvtkReconnect(d->KSDLScene, newScene, vtkKSDLScene::StartBatchProcessEvent, this,
    SLOT(onKSDLSceneStartBatchProcess()));
  d->qvtkReconnect(d->KSDLScene, newScene, vtkKSDLScene::EndBatchProcessEvent, this,
    SLOT(onKSDLSceneEndBatchProcess()));
  d->KSDLScene = newScene;
  // During this call ksdlScene() already returns the new scene, while interactionNode() and
  // selectionNode() still return the previous nodes.
  this->onKSDLSceneChanged(newScene);
  // Each setter refreshes the bar when its node changes, so an override of updateWidgetFromKSDL()
  // can run with the new interaction node beside the old selection node. It also has to cope with
  // null nodes, which a null scene brings.
  this->setInteractionNode(d->logicInteractionNode());
  this->setSelectionNode(d->logicSelectionNode());
  this->setEnabled(newScene != nullptr);
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelInteractionToolBar::onKSDLSceneStartBatchProcess()
{
  // Only the enabled state changes. The nodes stay connected, so refreshes can still arrive while
  // the bar is disabled.
  this->setEnabled(false);
}

//-----------------------------------------------------------------------------
void qTarnelInteractionToolBar::onKSDLSceneEndBatchProcess()
{
  Q_D(qTarnelInteractionToolBar);
  this->setEnabled(true);
  // The logic may give other nodes after the batch. The setters return early for an unchanged
  // node, which is why the refresh below is called in any case.
  this->setInteractionNode(d->logicInteractionNode());
  this->setSelectionNode(d->logicSelectionNode());
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelInteractionToolBar::setInteractionNode(vtkKSDLInteractionNode* interactionNode)
{
  Q_D(qTarnelInteractionToolBar);
  if (d->InteractionNode == interactionNode)
  {
    return;
  }
  // The old node is needed here to drop its connection, so the member is assigned afterwards.
  d->qvtkReconnect(d->InteractionNode, interactionNode, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  d->InteractionNode = interactionNode;
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelInteractionToolBar::setSelectionNode(vtkKSDLSelectionNode* selectionNode)
{
  Q_D(qTarnelInteractionToolBar);
  if (d->SelectionNode == selectionNode)
  {
    return;
  }
  // The selection node's place events refresh the bar.
  for (unsigned long event : { static_cast<unsigned long>(vtkCommand::ModifiedEvent),
         static_cast<unsigned long>(vtkKSDLSelectionNode::ActivePlaceNodeIDChangedEvent),
         static_cast<unsigned long>(vtkKSDLSelectionNode::ActivePlaceNodeClassNameChangedEvent),
         static_cast<unsigned long>(vtkKSDLSelectionNode::PlaceNodeClassNameListModifiedEvent),
         static_cast<unsigned long>(vtkKSDLSelectionNode::ActivePlaceNodePlacementValidEvent) })
  {
    // Each event has its own connection to move from the old node to the new one. The casts in the
    // list give its values one common type, without which the loop could not deduce the type of
    // the braced list.
    d->qvtkReconnect(d->SelectionNode, selectionNode, event, this, SLOT(updateWidgetFromKSDL()));
  }
  d->SelectionNode = selectionNode;
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelInteractionToolBar::interactionModeActionTriggered(bool toggled)
{
  Q_D(qTarnelInteractionToolBar);
  QAction* action = qobject_cast<QAction*>(this->sender());
  // In an exclusive group a switch toggles one action off and another on, and only the latter
  // counts. sender() is null when the slot is called directly rather than by a signal, so such a
  // call changes nothing.
  if (!toggled || !action || !d->InteractionNode)
  {
    return;
  }
  // The action's data must hold the mode as a number, since toInt() gives 0 for data it cannot
  // convert.
  d->InteractionNode->SetCurrentInteractionMode(action->data().toInt());
  // The node comes from the logic, not from the SelectionNode member. If it is null, the mode has
  // still been changed and only the default class is skipped.
  vtkKSDLSelectionNode* selectionNode = d->logicSelectionNode();
  if (d->InteractionNode->GetCurrentInteractionMode() == vtkKSDLInteractionNode::Place && selectionNode)
  {
    const char* activeClassName = selectionNode->GetActivePlaceNodeClassName();
    // Null and "" both count as no class. A class that is already active is kept, so the default
    // never replaces a choice made earlier.
    if (!activeClassName || !*activeClassName)
    {
      selectionNode->SetReferenceActivePlaceNodeClassName(d->DefaultPlaceClass.toUtf8().constData());
    }
  }
  // Refreshes the bar even if the calls above made no node fire an event.
  this->updateWidgetFromKSDL();
}
