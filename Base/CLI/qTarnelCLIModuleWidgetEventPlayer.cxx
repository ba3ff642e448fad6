/*
 * Replays a press of the Apply button as a blocking run, after a check that the object sits inside
 * a module panel.
 */
#include "qTarnelCLIModuleWidgetEventPlayer.h"

#include "qTarnelCLIModuleWidget.h"

#include <QDebug>

qTarnelCLIModuleWidgetEventPlayer::qTarnelCLIModuleWidgetEventPlayer(QObject* parentObject)
  : Superclass(parentObject)
{
}

bool qTarnelCLIModuleWidgetEventPlayer::playEvent(QObject* object, const QString& command, const QString& arguments,
  bool& error)
{
  Q_UNUSED(arguments);
  Q_UNUSED(error);
  if (command != "activate" || !object)
  {
    return false;
  }
  qTarnelCLIModuleWidget* panel = nullptr;
  for (QObject* candidate = object; candidate && !panel; candidate = candidate->parent())
  {
    panel = qobject_cast<qTarnelCLIModuleWidget*>(candidate);
  }
  // False reports the event as not handled, so other buttons inside the panel are left alone.
  if (!panel || object->objectName() != "ApplyPushButton")
  {
    return false;
  }
  qDebug() << "***************************** " << object->objectName();
  panel->apply(true);
  return true;
}
