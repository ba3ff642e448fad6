/*
 * Keeps the stream pointer for derived macro formats without owning the stream or writing to it; a
 * subclass overrides setStream() to begin and end its document.
 */
#include "pqEventObserver.h"

//-----------------------------------------------------------------------------
pqEventObserver::pqEventObserver(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
pqEventObserver::~pqEventObserver() = default;

//-----------------------------------------------------------------------------
void pqEventObserver::setStream(QTextStream* stream)
{
  this->Stream = stream;
}
