/*
 * Gives the base answers of an event player: the four-argument playEvent declines each command and
 * leaves error as it was, and the form with an event type drops that type and makes a virtual call
 * to the four-argument one. A subclass may thus override either form and still be reached through
 * the five-argument call.
 */
#include "pqWidgetEventPlayer.h"

//-----------------------------------------------------------------------------
pqWidgetEventPlayer::pqWidgetEventPlayer(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
pqWidgetEventPlayer::~pqWidgetEventPlayer() = default;

//-----------------------------------------------------------------------------
bool pqWidgetEventPlayer::playEvent(QObject* object, const QString& command, const QString& arguments, bool& error)
{
  Q_UNUSED(object);
  Q_UNUSED(command);
  Q_UNUSED(arguments);
  Q_UNUSED(error);
  return false;
}

//-----------------------------------------------------------------------------
bool pqWidgetEventPlayer::playEvent(QObject* object, const QString& command, const QString& arguments, int eventType,
  bool& error)
{
  Q_UNUSED(eventType);
  return this->playEvent(object, command, arguments, error);
}
