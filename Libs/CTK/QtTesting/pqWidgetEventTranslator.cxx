/*
 * Gives the base answers of an event translator: the three-argument translateEvent takes no event
 * and records nothing, and the form with an event type forwards to it by a virtual call. An
 * override of the shorter form therefore also serves callers of the longer one.
 */
#include "pqWidgetEventTranslator.h"

//-----------------------------------------------------------------------------
pqWidgetEventTranslator::pqWidgetEventTranslator(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
pqWidgetEventTranslator::~pqWidgetEventTranslator() = default;

//-----------------------------------------------------------------------------
bool pqWidgetEventTranslator::translateEvent(QObject* object, QEvent* event, bool& error)
{
  Q_UNUSED(object);
  Q_UNUSED(event);
  Q_UNUSED(error);
  return false;
}

//-----------------------------------------------------------------------------
bool pqWidgetEventTranslator::translateEvent(QObject* object, QEvent* event, int eventType, bool& error)
{
  Q_UNUSED(eventType);
  return this->translateEvent(object, event, error);
}
