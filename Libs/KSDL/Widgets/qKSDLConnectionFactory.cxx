/*
 * Supplies the VTK-to-Qt connections that are asked of the installed ctkVTKConnectionFactory, each
 * one observing through the event broker.
 */
#include "qKSDLConnectionFactory.h"

#include "qKSDLEventBrokerConnection.h"

#include <ctkVTKObjectEventsObserver.h>

//-----------------------------------------------------------------------------
qKSDLConnectionFactory::qKSDLConnectionFactory() = default;

//-----------------------------------------------------------------------------
qKSDLConnectionFactory::~qKSDLConnectionFactory() = default;

//-----------------------------------------------------------------------------
ctkVTKConnection* qKSDLConnectionFactory::createConnection(ctkVTKObjectEventsObserver* eventsObserver) const
{
  // The observer passed in becomes the parent of the connection, which Qt deletes with it.
  return new qKSDLEventBrokerConnection(eventsObserver);
}
