#include "pqEventSource.h"

//-----------------------------------------------------------------------------
pqEventSource::pqEventSource(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
pqEventSource::~pqEventSource() = default;
