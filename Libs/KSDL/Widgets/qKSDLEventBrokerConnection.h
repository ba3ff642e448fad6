#ifndef qKSDLEventBrokerConnection_h
#define qKSDLEventBrokerConnection_h

#include "qKSDLWidgetsExport.h"

#include <ctkVTKConnection.h>

/// \brief VTK-to-Qt connection that observes its VTK object through the
/// event broker (so the broker times and lists every such tie).
class QKSDLWIDGETS_EXPORT qKSDLEventBrokerConnection : public ctkVTKConnection
{
  Q_OBJECT
public:
  typedef ctkVTKConnection Superclass;
  explicit qKSDLEventBrokerConnection(QObject* parent);
  ~qKSDLEventBrokerConnection() override;

protected:
  void addObserver(vtkObject* caller, unsigned long vtkEvent, vtkCallbackCommand* callback,
    float priority = 0.0f) override;
  void removeObserver(vtkObject* caller, unsigned long vtkEvent, vtkCallbackCommand* callback) override;

private:
  Q_DISABLE_COPY(qKSDLEventBrokerConnection);
};

#endif
