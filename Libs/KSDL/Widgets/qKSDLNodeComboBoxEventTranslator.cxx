/*
 * Turns pointer and key activity on a node selector into high-level commands. translateEvent finds
 * the selector at or above the event's object, starts observing it on Enter and takes its events;
 * the slots then record what the selector's signals report. A change of current node is held in
 * PendingSelector and PendingArgument until flushCurrentNodeChanged records it, from a zero timer
 * or before the next action, so that the record keeps the order in which things happened.
 */
#include "qKSDLNodeComboBoxEventTranslator.h"
#include "qKSDLNodeComboBox.h"

#include <vtkKSDLNode.h>

#include <QEvent>
#include <QTimer>

//-----------------------------------------------------------------------------
qKSDLNodeComboBoxEventTranslator::qKSDLNodeComboBoxEventTranslator(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
qKSDLNodeComboBoxEventTranslator::~qKSDLNodeComboBoxEventTranslator() = default;

//-----------------------------------------------------------------------------
bool qKSDLNodeComboBoxEventTranslator::translateEvent(QObject* object, QEvent* event, bool& error)
{
  Q_UNUSED(error);
  qKSDLNodeComboBox* selector = nullptr;
  // An event may reach a child widget of the selector, so the parent chain is climbed; an object
  // outside a selector gets false and is left to other translators.
  for (QObject* current = object; current && !selector; current = current->parent())
  {
    selector = qobject_cast<qKSDLNodeComboBox*>(current);
  }
  if (!selector)
  {
    return false;
  }
  // A change of current node caused by an earlier action of the user goes
  // before what a new action records.
  switch (event->type())
  {
    case QEvent::Enter:
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel: this->flushCurrentNodeChanged(); break;
    default: break;
  }
  if (event->type() == QEvent::Enter && object == selector)
  {
    if (this->CurrentObject != selector)
    {
      if (this->CurrentObject)
      {
        disconnect(this->CurrentObject, nullptr, this, nullptr);
      }
      this->CurrentObject = selector;
      connect(selector, SIGNAL(destroyed(QObject*)), this, SLOT(onDestroyed()));
      connect(selector, SIGNAL(nodeAddedByUser(vtkKSDLNode*)), this, SLOT(onRowsInserted()));
      connect(selector, SIGNAL(nodeAboutToBeRemoved(vtkKSDLNode*)), this, SLOT(onNodeAboutToBeRemoved(vtkKSDLNode*)));
      connect(selector, SIGNAL(currentNodeRenamed(QString)), this, SLOT(onCurrentNodeRenamed(QString)));
    }
    // This connection is renewed on Enter, outside the test above, because recording an addition
    // or a removal cuts it; UniqueConnection keeps a second Enter from recording a change twice.
    connect(this->CurrentObject, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
      SLOT(onCurrentNodeChanged(vtkKSDLNode*)), Qt::UniqueConnection);
  }
  return true;
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxEventTranslator::onDestroyed()
{
  // CurrentObject is a plain pointer: kept after the selector's destruction, it would be used by
  // disconnect on the next Enter.
  this->CurrentObject = nullptr;
  this->PendingSelector = nullptr;
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxEventTranslator::onRowsInserted()
{
  qKSDLNodeComboBox* selector = qobject_cast<qKSDLNodeComboBox*>(this->sender());
  // Selecting the new node is part of adding it.
  this->PendingSelector = nullptr;
  if (selector)
  {
    // Dropping the pending change covers a selection made before this signal, the disconnect one
    // made after it.
    disconnect(selector, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this, SLOT(onCurrentNodeChanged(vtkKSDLNode*)));
    emit this->recordEvent(selector, "nodeAddedByUser", "");
  }
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxEventTranslator::onCurrentNodeChanged(vtkKSDLNode* node)
{
  qKSDLNodeComboBox* selector = qobject_cast<qKSDLNodeComboBox*>(this->sender());
  if (!selector)
  {
    return;
  }
  // An earlier change still waiting is recorded first: for A then B in one event, A goes out here
  // and B waits. The ID is copied as text, so the node itself is not needed when the timer fires.
  this->flushCurrentNodeChanged();
  this->PendingSelector = selector;
  this->PendingArgument = node && node->GetID() ? QString::fromUtf8(node->GetID()) : QString("None");
  QTimer::singleShot(0, this, SLOT(flushCurrentNodeChanged()));
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxEventTranslator::flushCurrentNodeChanged()
{
  if (!this->PendingSelector)
  {
    return;
  }
  qKSDLNodeComboBox* selector = this->PendingSelector;
  // Cleared before the signal, so a timer that fires after an early flush finds nothing to record.
  this->PendingSelector = nullptr;
  emit this->recordEvent(selector, "currentNodeChanged", this->PendingArgument);
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxEventTranslator::onNodeAboutToBeRemoved(vtkKSDLNode* node)
{
  qKSDLNodeComboBox* selector = qobject_cast<qKSDLNodeComboBox*>(this->sender());
  if (!selector)
  {
    return;
  }
  // Playback removes whatever node is current, so the selection leading to this removal has to be
  // recorded before it.
  this->flushCurrentNodeChanged();
  if (node)
  {
    // The new current node after the removal is part of removing.
    disconnect(selector, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this, SLOT(onCurrentNodeChanged(vtkKSDLNode*)));
    emit this->recordEvent(selector, "nodeAboutToBeRemoved", QString::fromUtf8(node->GetName() ? node->GetName() : ""));
  }
  else
  {
    emit this->recordEvent(selector, "nodeAboutToBeRemoved", "None");
  }
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxEventTranslator::onCurrentNodeRenamed(const QString& newName)
{
  qKSDLNodeComboBox* selector = qobject_cast<qKSDLNodeComboBox*>(this->sender());
  if (!selector)
  {
    return;
  }
  // Playback renames the current node, so a waiting selection goes first.
  this->flushCurrentNodeChanged();
  emit this->recordEvent(selector, "nodeRenamed", newName);
}
