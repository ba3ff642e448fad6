#ifndef ctkVTKConnection_p_h
#define ctkVTKConnection_p_h

// Private part of ctkVTKConnection; subclasses of the connection may derive
// their private part from it.

#include "ctkVTKConnection.h"

#include <QPointer>

#include <vtkSmartPointer.h>

class vtkCallbackCommand;

class CTKVISUALIZATIONVTKCORE_EXPORT ctkVTKConnectionPrivate
{
  Q_DECLARE_PUBLIC(ctkVTKConnection);

protected:
  ctkVTKConnection* const q_ptr;

public:
  explicit ctkVTKConnectionPrivate(ctkVTKConnection& object);
  virtual ~ctkVTKConnectionPrivate();

  vtkSmartPointer<vtkCallbackCommand> Callback;
  vtkObject* VTKObject = nullptr;
  unsigned long VTKEvent = 0;
  QPointer<QObject> Receiver;
  /// True once a receiver was given: a null Receiver then means it is gone.
  bool HadReceiver = false;
  QString Slot;
  ctkVTKConnection::SlotType Type = ctkVTKConnection::SlotUnknown;
  float Priority = 0.0f;
  Qt::ConnectionType ConnectionType = Qt::AutoConnection;
  bool Connected = false;
  bool ObservesDeleteEvent = false;
  bool Blocked = false;
  QString Id;
  /// The Qt connections made by setup(), undone by their handles: undoing
  /// the one on the receiver's destroyed() by signal and slot would search
  /// all of the receiver's connections (an object that observes N nodes
  /// took N^2 steps to let them go).
  QMetaObject::Connection SlotConnection;
  QMetaObject::Connection DestroyedConnection;
};

#endif
