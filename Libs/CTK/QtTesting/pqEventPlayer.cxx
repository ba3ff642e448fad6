/*
 * Resolves an object path to a live object and offers the command to a list of widget players
 * until one takes it. The order of that list decides which player wins when several could handle
 * the same command. A player that takes the command ends the search even if it fails.
 */
#include "pqEventPlayer.h"

#include "pqAbstractButtonEventPlayer.h"
#include "pqAbstractValueEventPlayer.h"
#include "pqObjectNaming.h"
#include "pqTreeViewEventPlayer.h"
#include "pqWidgetEventPlayer.h"

#include <QDebug>

//-----------------------------------------------------------------------------
pqEventPlayer::pqEventPlayer(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
pqEventPlayer::~pqEventPlayer() = default;

//-----------------------------------------------------------------------------
void pqEventPlayer::addDefaultWidgetEventPlayers()
{
  // Each call puts its player in front, so the resulting order is the reverse: buttons, values,
  // then tree views.
  this->addWidgetEventPlayer(new pqTreeViewEventPlayer(this));
  this->addWidgetEventPlayer(new pqAbstractValueEventPlayer(this));
  this->addWidgetEventPlayer(new pqAbstractButtonEventPlayer(this));
}

//-----------------------------------------------------------------------------
void pqEventPlayer::addWidgetEventPlayer(pqWidgetEventPlayer* player)
{
  // Also keeps a player from being listed, and asked, twice.
  if (!player || this->Players.contains(player))
  {
    return;
  }
  // As a child, the player is deleted together with this object.
  player->setParent(this);
  this->Players.prepend(player);
}

//-----------------------------------------------------------------------------
QList<pqWidgetEventPlayer*> pqEventPlayer::players() const
{
  return this->Players;
}

//-----------------------------------------------------------------------------
bool pqEventPlayer::playEvent(const QString& objectPath, const QString& command, const QString& arguments,
  int eventType, bool& error)
{
  error = false;
  // Looked up when the event is played, so the object may have been created by an earlier event.
  QObject* object = pqObjectNaming::GetObject(objectPath);
  if (!object)
  {
    qCritical() << "pqEventPlayer: cannot play" << command << ":" << pqObjectNaming::lastErrorMessage();
    error = true;
    return false;
  }
  for (pqWidgetEventPlayer* player : this->Players)
  {
    // A fresh flag for each player keeps one that declines from affecting the result.
    bool playerError = false;
    if (player->playEvent(object, command, arguments, eventType, playerError))
    {
      error = playerError;
      return !playerError;
    }
  }
  // Reached only when every player has declined; the error makes pqEventDispatcher stop the macro.
  qCritical() << "pqEventPlayer: no player for" << command << "on" << objectPath;
  error = true;
  return false;
}
