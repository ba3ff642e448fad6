/*
 * Replays recorded commands on a node selector: playEvent answers false for a command it does not
 * know, which leaves it to another player, and otherwise acts on the selector that the object is
 * cast to.
 */
#include "qKSDLNodeComboBoxEventPlayer.h"
#include "qKSDLNodeComboBox.h"

#include <vtkKSDLNode.h>

#include <QDebug>

//-----------------------------------------------------------------------------
qKSDLNodeComboBoxEventPlayer::qKSDLNodeComboBoxEventPlayer(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
bool qKSDLNodeComboBoxEventPlayer::playEvent(QObject* object, const QString& command, const QString& arguments,
  bool& error)
{
  if (command != "nodeAddedByUser" && command != "currentNodeChanged" && command != "nodeAboutToBeRemoved" &&
      command != "nodeRenamed")
  {
    return false;
  }
  qKSDLNodeComboBox* selector = qobject_cast<qKSDLNodeComboBox*>(object);
  if (!selector)
  {
    qCritical() << "calling nodeAddedByUser/currentNodeChanged/nodeAboutToBeRemoved/nodeRenamed on unhandled type "
                << object;
    // The command is known but the object is no selector: returning true claims it, and error
    // marks the playback as failed.
    error = true;
    return true;
  }
  if (command == "nodeAddedByUser")
  {
    selector->addNode();
  }
  else if (command == "currentNodeChanged")
  {
    if (arguments == "None")
    {
      selector->setCurrentNodeIndex(0);
    }
    selector->setCurrentNodeID(arguments);
  }
  else if (command == "nodeAboutToBeRemoved")
  {
    selector->removeCurrentNode();
  }
  else if (vtkKSDLNode* node = selector->currentNode())
  {
    // With no current node the rename is skipped and still counts as played.
    node->SetName(arguments.toUtf8().constData());
  }
  return true;
}
