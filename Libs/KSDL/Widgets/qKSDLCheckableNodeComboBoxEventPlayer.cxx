/*
 * Replays recorded check and uncheck commands by finding the selector that owns the target object
 * and setting the state of each listed row; other commands return false.
 */
#include "qKSDLCheckableNodeComboBoxEventPlayer.h"
#include "qKSDLCheckableNodeComboBox.h"

#include <QDebug>
#include <QStringList>

//-----------------------------------------------------------------------------
qKSDLCheckableNodeComboBoxEventPlayer::qKSDLCheckableNodeComboBoxEventPlayer(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
bool qKSDLCheckableNodeComboBoxEventPlayer::playEvent(QObject* object, const QString& command, const QString& arguments,
  bool& error)
{
  if ((command != "check_indexes" && command != "uncheck_indexes") || !object)
  {
    return false;
  }
  qKSDLCheckableNodeComboBox* selector = nullptr;
  // The event may name a child of the selector, so the search climbs from the object itself
  // through its parents.
  for (QObject* current = object; current && !selector; current = current->parent())
  {
    selector = qobject_cast<qKSDLCheckableNodeComboBox*>(current);
  }
  if (!selector)
  {
    return false;
  }
  const Qt::CheckState state = command == "check_indexes" ? Qt::Checked : Qt::Unchecked;
  for (const QString& part : arguments.split(' '))
  {
    bool ok = false;
    const int index = part.toInt(&ok, 10);
    // Parts that are not numbers are skipped: "0 x 2" acts on rows 0 and 2.
    if (!ok)
    {
      continue;
    }
    selector->setCheckState(selector->nodeFromIndex(index), state);
    selector->update();
  }
  Q_UNUSED(error);
  return true;
}
