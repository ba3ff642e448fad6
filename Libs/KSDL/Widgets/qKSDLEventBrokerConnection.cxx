#include "qKSDLEventBrokerConnection.h"

#include <vtkEventBroker.h>

//-----------------------------------------------------------------------------
qKSDLEventBrokerConnection::qKSDLEventBrokerConnection(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
qKSDLEventBrokerConnection::~qKSDLEventBrokerConnection()
{
  // Break the tie while removeObserver() is still this class's, so that the
  // broker keeps no observation of a callback that goes with this object.
  this->disconnect();
}

//-----------------------------------------------------------------------------
void qKSDLEventBrokerConnection::addObserver(vtkObject* caller, unsigned long vtkEvent, vtkCallbackCommand* callback,
  float priority)
{
  vtkEventBroker::GetInstance()->AddObservation(caller, vtkEvent, nullptr, callback, priority);
}

//-----------------------------------------------------------------------------
void qKSDLEventBrokerConnection::removeObserver(vtkObject* caller, unsigned long vtkEvent, vtkCallbackCommand* callback)
{
  vtkEventBroker::GetInstance()->RemoveObservations(caller, vtkEvent, nullptr, callback);
}
