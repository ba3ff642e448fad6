/*
 * Turns what a user does in a qKSDLTreeView into recordable commands. translateEvent() finds the
 * view, menu or dialog an event belongs to by climbing the parent chain. Menu picks are recorded
 * on the spot, dialog events are swallowed, and the rest goes to the base translator. When the
 * mouse enters a view, that view becomes CurrentObject and its signals are connected to the slots
 * below, which do the remaining recording. One view is followed at a time.
 */
#include "qKSDLTreeViewEventTranslator.h"
#include "qKSDLSceneModel.h"
#include "qKSDLTreeView.h"

#include <vtkKSDLNode.h>

#include <QAction>
#include <QEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

//-----------------------------------------------------------------------------
qKSDLTreeViewEventTranslator::qKSDLTreeViewEventTranslator(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
qKSDLTreeViewEventTranslator::~qKSDLTreeViewEventTranslator() = default;

//-----------------------------------------------------------------------------
bool qKSDLTreeViewEventTranslator::translateEvent(QObject* object, QEvent* event, int eventType, bool& error)
{
  qKSDLTreeView* treeView = nullptr;
  QMenu* menu = nullptr;
  QInputDialog* dialog = nullptr;
  // The walk starts at the object itself and keeps the nearest match of each kind, so an event in
  // a submenu is credited to that submenu and not to the menu that opened it.
  for (QObject* current = object; current; current = current->parent())
  {
    if (!treeView)
    {
      treeView = qobject_cast<qKSDLTreeView*>(current);
    }
    if (!menu)
    {
      menu = qobject_cast<QMenu*>(current);
    }
    if (!dialog)
    {
      dialog = qobject_cast<QInputDialog*>(current);
    }
  }
  if (!treeView)
  {
    // False leaves the event to other translators, as it did not come from a scene tree.
    return false;
  }
  // The tree's context menus: the action picked.
  if (menu)
  {
    QAction* action = nullptr;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter)
    {
      action = menu->activeAction();
    }
    else if (event->type() == QEvent::MouseButtonRelease &&
             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    {
      action = menu->actionAt(static_cast<QMouseEvent*>(event)->pos());
      // An entry that opens a submenu is not a pick yet; the release inside the submenu is what
      // gets recorded.
      if (action && action->menu())
      {
        action = nullptr;
      }
    }
    if (action)
    {
      // The object name is preferred because the visible text can change with the language.
      const QString which = action->objectName().isEmpty() ? action->text() : action->objectName();
      // Renaming and deleting are recorded through the tree's own signals.
      if (which != "Rename" && which != "Delete")
      {
        emit this->recordEvent(menu, "activate", which);
      }
    }
    // Menu events are consumed even when nothing was recorded, so the base translator does not see
    // them.
    return true;
  }
  // The rename dialog: its result comes through the tree's signal.
  if (dialog)
  {
    return true;
  }
  // Attaching happens once per change of view. Without the CurrentObject test, each new entry
  // would connect the slots again and every action would be recorded several times.
  if (event->type() == QEvent::Enter && object == treeView && this->CurrentObject != treeView)
  {
    if (this->CurrentObject)
    {
      disconnect(this->CurrentObject, nullptr, this, nullptr);
      // The model is a separate sender, so disconnecting the view alone would leave its drag and
      // drop signal connected.
      if (this->CurrentObject->sceneModel())
      {
        disconnect(this->CurrentObject->sceneModel(), nullptr, this, nullptr);
      }
    }
    this->CurrentObject = treeView;
    connect(treeView, SIGNAL(destroyed(QObject*)), this, SLOT(onDestroyed()));
    connect(treeView, SIGNAL(currentNodeRenamed(QString)), this, SLOT(onCurrentNodeRenamed(QString)));
    connect(treeView, SIGNAL(currentNodeDeleted(const QModelIndex&)), this,
      SLOT(onCurrentNodeDeleted(const QModelIndex&)));
    connect(treeView, SIGNAL(decorationClicked(QModelIndex)), this, SLOT(onDecorationClicked(QModelIndex)));
    if (treeView->sceneModel())
    {
      connect(treeView->sceneModel(), SIGNAL(aboutToReparentByDragAndDrop(vtkKSDLNode*, vtkKSDLNode*)), this,
        SLOT(onAboutToReparentByDnD(vtkKSDLNode*, vtkKSDLNode*)));
    }
  }
  return this->Superclass::translateEvent(object, event, eventType, error);
}

//-----------------------------------------------------------------------------
void qKSDLTreeViewEventTranslator::onDestroyed()
{
  // Qt drops a destroyed view's own connections; clearing the pointer keeps the slots and the next
  // attachment from using a dead object.
  this->CurrentObject = nullptr;
}

//-----------------------------------------------------------------------------
void qKSDLTreeViewEventTranslator::onCurrentNodeRenamed(const QString& newName)
{
  if (this->CurrentObject)
  {
    emit this->recordEvent(this->CurrentObject, "currentNodeRenamed", newName);
  }
}

//-----------------------------------------------------------------------------
void qKSDLTreeViewEventTranslator::onCurrentNodeDeleted(const QModelIndex& index)
{
  if (this->CurrentObject && index.isValid())
  {
    // The index is turned into text at once, since a QModelIndex should not be kept across model
    // changes.
    emit this->recordEvent(this->CurrentObject, "currentNodeDeleted", getIndexAsString(index));
  }
}

//-----------------------------------------------------------------------------
void qKSDLTreeViewEventTranslator::onDecorationClicked(const QModelIndex& index)
{
  if (this->CurrentObject && index.isValid())
  {
    emit this->recordEvent(this->CurrentObject, "decorationClicked", getIndexAsString(index));
  }
}

//-----------------------------------------------------------------------------
void qKSDLTreeViewEventTranslator::onAboutToReparentByDnD(vtkKSDLNode* node, vtkKSDLNode* newParent)
{
  if (!this->CurrentObject || !node)
  {
    return;
  }
  // Moving "N1" under "N2" is recorded as "N1.N2"; moving it to no parent gives "N1.", whose
  // trailing point the event player relies on.
  const QString parentID = newParent && newParent->GetID() ? QString::fromUtf8(newParent->GetID()) : QString();
  emit this->recordEvent(this->CurrentObject, "reParentByDragnDrop",
    QString("%1.%2").arg(QString::fromUtf8(node->GetID())).arg(parentID));
}
