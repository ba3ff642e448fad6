/*
 * Recognises a click from the mouse or key release that completes it, and records the command that
 * pqAbstractButtonEventPlayer can replay. Other event types, and objects that are not buttons, are
 * declined with false.
 */
#include "pqAbstractButtonEventTranslator.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>

//-----------------------------------------------------------------------------
pqAbstractButtonEventTranslator::pqAbstractButtonEventTranslator(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
bool pqAbstractButtonEventTranslator::translateEvent(QObject* object, QEvent* event, bool& error)
{
  Q_UNUSED(error);
  QAbstractButton* button = qobject_cast<QAbstractButton*>(object);
  if (!button)
  {
    return false;
  }
  bool clicked = false;
  switch (event->type())
  {
    case QEvent::MouseButtonRelease:
    {
      QMouseEvent* mouseEvent = static_cast<QMouseEvent*>(event);
      // Releasing outside the button cancels a click, and isDown() shows that the press began on
      // it.
      clicked =
        mouseEvent->button() == Qt::LeftButton && button->rect().contains(mouseEvent->pos()) && button->isDown();
      break;
    }
    case QEvent::KeyRelease:
    {
      QKeyEvent* keyEvent = static_cast<QKeyEvent*>(event);
      // Holding Space sends repeated releases; only the real one at the end counts.
      clicked = keyEvent->key() == Qt::Key_Space && !keyEvent->isAutoRepeat() && button->isDown();
      break;
    }
    default: return false;
  }
  // The release belongs to a button but clicks nothing, so it is claimed without a record.
  if (!clicked)
  {
    return true;
  }
  if (button->isCheckable())
  {
    // The click has not been handled yet: it gives the other state, except
    // to a checked radio button of an exclusive group.
    const bool keepsChecked = button->isChecked() && qobject_cast<QRadioButton*>(button) && button->autoExclusive();
    // An unchecked box records "true", a checked box "false", and a checked exclusive radio button
    // "true" again.
    const bool state = keepsChecked ? true : !button->isChecked();
    emit this->recordEvent(button, "set_boolean", state ? "true" : "false");
  }
  else
  {
    emit this->recordEvent(button, "activate", "");
  }
  return true;
}
