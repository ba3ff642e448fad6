/*
 * Replays commands through click() and trigger(), so the slots connected to the button or action
 * run as they do for a user. The return value tells whether the command was taken; false lets
 * pqEventPlayer try its next player. A command that was taken but failed returns true with error
 * set.
 */
#include "pqAbstractButtonEventPlayer.h"

#include <QAbstractButton>
#include <QAction>
#include <QDebug>

//-----------------------------------------------------------------------------
pqAbstractButtonEventPlayer::pqAbstractButtonEventPlayer(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
bool pqAbstractButtonEventPlayer::playEvent(QObject* object, const QString& command, const QString& arguments,
  bool& error)
{
  if (command != "activate" && command != "set_boolean")
  {
    return false;
  }
  if (QAction* action = qobject_cast<QAction*>(object))
  {
    if (command != "activate")
    {
      return false;
    }
    action->trigger();
    return true;
  }
  QAbstractButton* button = qobject_cast<QAbstractButton*>(object);
  if (!button)
  {
    return false;
  }
  // click() does nothing on a disabled button, so the macro would otherwise carry on as if it had
  // worked.
  if (!button->isEnabled())
  {
    qCritical() << "pqAbstractButtonEventPlayer: the button" << object << "is disabled";
    error = true;
    return true;
  }
  if (command == "activate")
  {
    button->click();
    return true;
  }
  const bool state = arguments == "true";
  if (arguments != "true" && arguments != "false")
  {
    qCritical() << "pqAbstractButtonEventPlayer: set_boolean takes true or false, not" << arguments;
    error = true;
    return true;
  }
  // "true" on a checked button does nothing; on an unchecked one it clicks once.
  if (button->isChecked() != state)
  {
    button->click();
  }
  return true;
}
