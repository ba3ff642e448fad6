/*
 * Passes application-specific translators and players on to the event translator and event player
 * it gets from its base class, so recording and playback are extended through one object.
 */
#include "ctkQtTestingUtility.h"

#include "pqEventPlayer.h"
#include "pqEventTranslator.h"

//-----------------------------------------------------------------------------
ctkQtTestingUtility::ctkQtTestingUtility(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
ctkQtTestingUtility::~ctkQtTestingUtility() = default;

//-----------------------------------------------------------------------------
void ctkQtTestingUtility::addTranslator(pqWidgetEventTranslator* translator)
{
  this->eventTranslator()->addWidgetEventTranslator(translator);
}

//-----------------------------------------------------------------------------
void ctkQtTestingUtility::addPlayer(pqWidgetEventPlayer* player)
{
  // A null player, or one already in the list, is ignored there.
  this->eventPlayer()->addWidgetEventPlayer(player);
}
