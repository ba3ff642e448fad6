/*
 * Ties a spin box's valueChanged() signal to the user event that causes it. translateEvent() sees
 * the event before the spin box does, connects the signal and remembers the box in Interacting;
 * the value slots then record a change only if it comes from that box. A zero timer clears
 * Interacting once control is back in the event loop, so later changes by the program are ignored.
 */
#include "pqSpinBoxEventTranslator.h"

#include <QDoubleSpinBox>
#include <QEvent>
#include <QSpinBox>
#include <QTimer>

//-----------------------------------------------------------------------------
pqSpinBoxEventTranslator::pqSpinBoxEventTranslator(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
bool pqSpinBoxEventTranslator::translateEvent(QObject* object, QEvent* event, bool& error)
{
  Q_UNUSED(error);
  // Events of the line edit inside a spin box are the spin box's.
  QAbstractSpinBox* spinBox = qobject_cast<QAbstractSpinBox*>(object);
  if (!spinBox && object)
  {
    spinBox = qobject_cast<QAbstractSpinBox*>(object->parent());
  }
  if (!qobject_cast<QSpinBox*>(spinBox) && !qobject_cast<QDoubleSpinBox*>(spinBox))
  {
    return false;
  }
  switch (event->type())
  {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    // Losing the focus can commit a typed value, so it counts as interaction.
    case QEvent::FocusOut: break;
    // Other events are claimed too, without recording, so no further translator gets them.
    default: return true;
  }
  if (QSpinBox* intSpinBox = qobject_cast<QSpinBox*>(spinBox))
  {
    // This runs again at each user event; UniqueConnection keeps one change from being recorded
    // several times.
    connect(intSpinBox, SIGNAL(valueChanged(int)), this, SLOT(onValueChanged(int)), Qt::UniqueConnection);
  }
  else if (QDoubleSpinBox* doubleSpinBox = qobject_cast<QDoubleSpinBox*>(spinBox))
  {
    connect(doubleSpinBox, SIGNAL(valueChanged(double)), this, SLOT(onValueChanged(double)), Qt::UniqueConnection);
  }
  // Value changes while this event is handled are the user's.
  this->Interacting = spinBox;
  QTimer::singleShot(0, this, SLOT(endInteraction()));
  return true;
}

//-----------------------------------------------------------------------------
void pqSpinBoxEventTranslator::onValueChanged(int value)
{
  if (this->Interacting && this->Interacting == this->sender())
  {
    emit this->recordEvent(this->Interacting, "set_int", QString::number(value));
  }
}

//-----------------------------------------------------------------------------
void pqSpinBoxEventTranslator::onValueChanged(double value)
{
  if (this->Interacting && this->Interacting == this->sender())
  {
    // 17 significant digits let a double survive the trip through text: 0.1 is written as
    // 0.10000000000000001.
    emit this->recordEvent(this->Interacting, "set_double", QString::number(value, 'g', 17));
  }
}

//-----------------------------------------------------------------------------
void pqSpinBoxEventTranslator::endInteraction()
{
  this->Interacting = nullptr;
}
