#ifndef qKSDLConnectionFactory_h
#define qKSDLConnectionFactory_h

#include "qKSDLWidgetsExport.h"

#include <ctkVTKConnectionFactory.h>

/// \brief Connection factory whose connections observe through the event
/// broker; the application installs one with ctkVTKConnectionFactory::setInstance.
class QKSDLWIDGETS_EXPORT qKSDLConnectionFactory : public ctkVTKConnectionFactory
{
public:
  typedef ctkVTKConnectionFactory Superclass;
  qKSDLConnectionFactory();
  ctkVTKConnection* createConnection(ctkVTKObjectEventsObserver* eventsObserver) const override;
  ~qKSDLConnectionFactory() override;
};

#endif
