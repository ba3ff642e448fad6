/*
 * Plays a macro in one blocking call: it takes an event from the source, hands it to the player,
 * and lets the application settle before taking the next. Playing is true from just before
 * started() until just before stopped().
 */
#include "pqEventDispatcher.h"

#include "pqEventPlayer.h"
#include "pqEventSource.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>

//-----------------------------------------------------------------------------
pqEventDispatcher::pqEventDispatcher(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
pqEventDispatcher::~pqEventDispatcher() = default;

//-----------------------------------------------------------------------------
bool pqEventDispatcher::isPlaying() const
{
  return this->Playing;
}

//-----------------------------------------------------------------------------
bool pqEventDispatcher::playEvents(pqEventSource& source, pqEventPlayer& player)
{
  // Events processed during playback can run code that calls this method again; a nested run is
  // refused.
  if (this->Playing)
  {
    qCritical() << "pqEventDispatcher::playEvents: already playing";
    return false;
  }
  this->Playing = true;
  emit this->started();
  bool success = true;
  for (;;)
  {
    QString object;
    QString command;
    QString arguments;
    int eventType = 0;
    const int status = source.getNextEvent(object, command, arguments, eventType);
    // A source without events therefore counts as success.
    if (status == pqEventSource::DONE)
    {
      break;
    }
    if (status == pqEventSource::FAILURE)
    {
      success = false;
      break;
    }
    bool error = false;
    player.playEvent(object, command, arguments, eventType, error);
    // The loop stops before eventPlayed() is emitted, so that signal reports successful events
    // only.
    if (error)
    {
      qCritical() << "pqEventDispatcher: playing" << command << "on" << object << "failed";
      success = false;
      break;
    }
    emit this->eventPlayed(object, command, arguments);
    // What the event started (queued signals, deferred deletions) runs
    // before the next event, as between two actions of a user.
    QCoreApplication::processEvents();
    // processEvents() alone may leave deleteLater() objects alive here; the null receiver covers
    // all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Handles what the deletions themselves have posted.
    QCoreApplication::processEvents();
  }
  // Reset before the signal, so a slot connected to stopped() can start another macro.
  this->Playing = false;
  emit this->stopped();
  return success;
}
