/*
 * Keeps the process's single connection factory in a unique_ptr, which setInstance() replaces and
 * instance() lends out as a raw pointer.
 */
#include "ctkVTKConnectionFactory.h"

#include "ctkVTKConnection.h"
#include "ctkVTKObjectEventsObserver.h"

#include <memory>

namespace
{
std::unique_ptr<ctkVTKConnectionFactory>& Instance()
{
  // Built on first use, so a caller that runs during static initialization finds a factory too.
  static std::unique_ptr<ctkVTKConnectionFactory> instance(new ctkVTKConnectionFactory);
  return instance;
}
} // namespace

//----------------------------------------------------------------------------
ctkVTKConnectionFactory::ctkVTKConnectionFactory() = default;

//----------------------------------------------------------------------------
ctkVTKConnectionFactory::~ctkVTKConnectionFactory() = default;

//----------------------------------------------------------------------------
ctkVTKConnection* ctkVTKConnectionFactory::createConnection(ctkVTKObjectEventsObserver* eventsObserver) const
{
  return new ctkVTKConnection(eventsObserver);
}

//----------------------------------------------------------------------------
ctkVTKConnectionFactory* ctkVTKConnectionFactory::instance()
{
  return Instance().get();
}

//----------------------------------------------------------------------------
void ctkVTKConnectionFactory::setInstance(ctkVTKConnectionFactory* newInstance)
{
  // Resetting a unique_ptr to the pointer it already holds would delete that factory and leave the
  // pointer dangling, so the same instance is left alone.
  if (newInstance == Instance().get())
  {
    return;
  }
  Instance().reset(newInstance ? newInstance : new ctkVTKConnectionFactory);
}
