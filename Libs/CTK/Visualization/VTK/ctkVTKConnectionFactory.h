#ifndef ctkVTKConnectionFactory_h
#define ctkVTKConnectionFactory_h

#include "CTKVisualizationVTKCoreExport.h"

class ctkVTKConnection;
class ctkVTKObjectEventsObserver;

/// \brief Makes the connection objects of every ctkVTKObjectEventsObserver.
///
/// The process holds one factory. The default one makes plain
/// ctkVTKConnection objects, which observe their VTK object directly. An
/// application installs its own (for example one whose connections observe
/// through an event broker) with setInstance(), before it makes any
/// connection; connections made earlier keep their kind.
class CTKVISUALIZATIONVTKCORE_EXPORT ctkVTKConnectionFactory
{
public:
  ctkVTKConnectionFactory();

  /// A new connection whose Qt parent is \a eventsObserver.
  virtual ctkVTKConnection* createConnection(ctkVTKObjectEventsObserver* eventsObserver) const;
  virtual ~ctkVTKConnectionFactory();

  /// The factory in use (never null).
  static ctkVTKConnectionFactory* instance();
  /// Installs \a newInstance, which the process then owns (the previous one
  /// is deleted); null installs the default factory again.
  static void setInstance(ctkVTKConnectionFactory* newInstance);

private:
  ctkVTKConnectionFactory(const ctkVTKConnectionFactory&) = delete;
  ctkVTKConnectionFactory& operator=(const ctkVTKConnectionFactory&) = delete;
};

#endif
