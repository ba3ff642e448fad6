#ifndef ctkVTKObjectEventsObserver_h
#define ctkVTKObjectEventsObserver_h

#include "CTKVisualizationVTKCoreExport.h"

#include <QList>
#include <QObject>
#include <QScopedPointer>
#include <QString>

#include <vtkCommand.h>

class vtkObject;
class ctkVTKConnection;
class ctkVTKObjectEventsObserverPrivate;

/// \brief Holds the VTK-event-to-Qt-slot connections of one Qt object.
///
/// Each addConnection() makes one ctkVTKConnection (obtained from the
/// process-wide ctkVTKConnectionFactory, as a Qt child of this observer) and
/// returns its identifier. Connections are dropped when their VTK object or
/// receiver is deleted, when removed, and when the observer is destroyed.
///
/// In the queries and removals, a null VTK object, the event
/// vtkCommand::NoEvent (0), a null receiver and a null slot are wildcards.
///
/// Passing Qt::UniqueConnection (alone or or-ed into the type) makes
/// addConnection() return the identifier of an equal connection instead of
/// adding a second one.
///
/// Strict type checking (off by default): when on, a null VTK object or
/// receiver given to addConnection() is reported as a warning; when off, a
/// null VTK object simply means there is nothing to connect. An unsupported
/// or unknown slot is always reported.
class CTKVISUALIZATIONVTKCORE_EXPORT ctkVTKObjectEventsObserver : public QObject
{
  Q_OBJECT
  Q_PROPERTY(bool strictTypeCheck READ strictTypeCheck WRITE setStrictTypeCheck)

public:
  typedef QObject Superclass;
  explicit ctkVTKObjectEventsObserver(QObject* parent = nullptr);
  ~ctkVTKObjectEventsObserver() override;

  void printAdditionalInfo();

  bool strictTypeCheck() const;
  void setStrictTypeCheck(bool check);

  /// Connects \a vtk_event of \a vtk_obj to \a qt_slot (SLOT(...)) of
  /// \a qt_obj. Returns the connection identifier, empty on failure.
  QString addConnection(vtkObject* vtk_obj, unsigned long vtk_event, const QObject* qt_obj, const char* qt_slot,
    float priority = 0.0f, Qt::ConnectionType connectionType = Qt::AutoConnection);

  /// Moves a connection: removes the connections of \a old_vtk_obj for this
  /// event, receiver and slot (nothing when \a old_vtk_obj is null), then
  /// connects \a vtk_obj (nothing when null). When both are the same object
  /// and the connection exists, it is kept. Returns the new identifier.
  QString addConnection(vtkObject* old_vtk_obj, vtkObject* vtk_obj, unsigned long vtk_event, const QObject* qt_obj,
    const char* qt_slot, float priority = 0.0f, Qt::ConnectionType connectionType = Qt::AutoConnection);

  /// Removes the connections of this event, receiver and slot from whatever
  /// object they observe, then connects \a vtk_obj (nothing when null).
  QString reconnection(vtkObject* vtk_obj, unsigned long vtk_event, const QObject* qt_obj, const char* qt_slot,
    float priority = 0.0f, Qt::ConnectionType connectionType = Qt::AutoConnection);

  /// Removes the matching connections; returns how many.
  int removeConnection(vtkObject* vtk_obj, unsigned long vtk_event = vtkCommand::NoEvent,
    const QObject* qt_obj = nullptr, const char* qt_slot = nullptr);
  /// Removes the connection with this identifier; false when there is none.
  bool removeConnection(const QString& id);
  /// Removes every connection; returns how many.
  int removeAllConnections();

  /// True when a matching connection exists.
  bool containsConnection(vtkObject* vtk_obj = nullptr, unsigned long vtk_event = vtkCommand::NoEvent,
    const QObject* qt_obj = nullptr, const char* qt_slot = nullptr) const;
  /// The connection with this identifier, or null.
  ctkVTKConnection* connection(const QString& id) const;
  /// The live connections, in the order they were made.
  QList<ctkVTKConnection*> connections() const;
  int numberOfConnections() const;

  /// Blocks or unblocks every connection, present and future; returns the
  /// previous state.
  bool blockAllConnections(bool block);
  bool connectionsBlocked() const;
  /// Blocks or unblocks one connection; returns its previous state (false
  /// when there is no such connection).
  bool blockConnection(const QString& id, bool blocked);
  /// Blocks or unblocks the matching connections; returns how many.
  int blockConnection(bool block, vtkObject* vtk_obj, unsigned long vtk_event = vtkCommand::NoEvent,
    const QObject* qt_obj = nullptr);

protected Q_SLOTS:
  void onConnectionBroke();

protected:
  QScopedPointer<ctkVTKObjectEventsObserverPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkVTKObjectEventsObserver);
  Q_DISABLE_COPY(ctkVTKObjectEventsObserver);
};

#endif
