/*
 * Records combo box choices from the box's own signal rather than by interpreting input. An event
 * on the box or its popup merely makes translateEvent() connect to that signal, and onActivated()
 * later emits the record. The connection is unique, since repeated events would otherwise add more
 * connections and record one choice several times.
 */
#include "pqComboBoxEventTranslator.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>

//-----------------------------------------------------------------------------
pqComboBoxEventTranslator::pqComboBoxEventTranslator(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
bool pqComboBoxEventTranslator::translateEvent(QObject* object, QEvent* event, bool& error)
{
  Q_UNUSED(error);
  Q_UNUSED(event);
  // The combo box itself, or a widget of its popup list.
  QComboBox* comboBox = nullptr;
  // Starts with the object itself and climbs its parents until a combo box or the top is reached.
  for (QObject* current = object; current && !comboBox; current = current->parent())
  {
    comboBox = qobject_cast<QComboBox*>(current);
  }
  if (!comboBox)
  {
    return false;
  }
  // activated() is sent for the user's choices only.
  connect(comboBox, SIGNAL(activated(int)), this, SLOT(onActivated(int)), Qt::UniqueConnection);
  return true;
}

//-----------------------------------------------------------------------------
void pqComboBoxEventTranslator::onActivated(int index)
{
  // One slot serves all connected boxes, so the sender tells which one was used.
  QComboBox* comboBox = qobject_cast<QComboBox*>(this->sender());
  if (comboBox)
  {
    emit this->recordEvent(comboBox, "set_string", comboBox->itemText(index));
  }
}
