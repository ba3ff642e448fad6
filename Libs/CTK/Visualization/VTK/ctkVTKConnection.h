#ifndef ctkVTKConnection_h
#define ctkVTKConnection_h

#include "CTKVisualizationVTKCoreExport.h"

#include <QObject>
#include <QScopedPointer>
#include <QString>

class vtkCallbackCommand;
class vtkCommand;
class vtkObject;
class ctkVTKConnectionPrivate;

/// \brief One tie between a VTK event of one object and a Qt slot.
///
/// The connection observes \a vtkEvent of the VTK object with its own
/// vtkCallbackCommand (client data: the connection, see
/// connectionFromCallback()) at the given priority, so VTK's priority order
/// applies, and forwards each event to the receiver's slot with the given Qt
/// connection type. Supported slot forms (SlotType):
///   slot(), slot(vtkObject* caller), slot(vtkObject* caller, void* callData),
///   slot(vtkObject* caller, vtkObject* callDataAsObject),
///   slot(vtkObject* caller, void* callData, unsigned long event),
///   slot(vtkObject* caller, void* callData, unsigned long event, void* clientData)
/// where clientData is this connection. With Qt::QueuedConnection the
/// pointers are passed on as they are; the caller and the call data must
/// then outlive the queued call.
///
/// The connection also observes the VTK object's DeleteEvent and the
/// receiver's destruction: either breaks the tie (the observers are removed)
/// and emits isBroke(); the events observer that owns the connection then
/// deletes it.
///
/// Subclasses (a connection factory's) may observe differently by
/// overriding addObserver() and removeObserver(); a subclass destructor must
/// call disconnect() itself, so that its removeObserver() still runs.
class CTKVISUALIZATIONVTKCORE_EXPORT ctkVTKConnection : public QObject
{
  Q_OBJECT

public:
  typedef QObject Superclass;
  explicit ctkVTKConnection(QObject* parent = nullptr);
  ~ctkVTKConnection() override;

  enum SlotType
  {
    SlotUnknown = -1,
    SlotNoArgument = 0,
    SlotObject,
    SlotObjectCallData,
    SlotObjectObject,
    SlotObjectCallDataEvent,
    SlotObjectCallDataEventClientData
  };
  /// The form of a slot signature (with or without the SLOT() code prefix).
  static SlotType slotType(const QString& slot);
  /// The slot in a comparable form: code prefix kept, signature normalized.
  static QString normalizeSlot(const char* slot);

  /// Establishes the tie. Returns false (with a warning) when an argument is
  /// missing, the slot form is not supported or the receiver has no such
  /// slot; nothing is observed then.
  bool setup(vtkObject* vtkObj, unsigned long vtkEvent, const QObject* qtObj, const QString& qtSlot,
    float priority = 0.0f, Qt::ConnectionType connectionType = Qt::AutoConnection);

  /// Identifier of the connection, unique in the process.
  QString id() const;
  /// The observed VTK object (null once it was deleted).
  vtkObject* vtkobject() const;
  unsigned long vtkEvent() const;
  /// The receiving Qt object (null once it was deleted).
  QObject* receiver() const;
  /// The slot as given to setup(), normalized (see normalizeSlot()).
  QString slot() const;
  SlotType slotType() const;
  float priority() const;
  Qt::ConnectionType type() const;
  /// True between a successful setup() and the break of the tie.
  bool isConnected() const;

  /// The command the connection observes with.
  vtkCallbackCommand* callbackCommand() const;
  /// The connection that owns \a command, or null when it is not one.
  static ctkVTKConnection* connectionFromCallback(vtkCommand* command);

  /// A blocked connection forwards no event (it still breaks on deletion).
  void setBlocked(bool block);
  bool isBlocked() const;

  /// True when the connection matches; a null object or slot and the event
  /// vtkCommand::NoEvent (0) match anything.
  bool isEqual(vtkObject* vtkObj, unsigned long vtkEvent, const QObject* qtObj, const QString& qtSlot) const;

  QString shortDescription() const;
  static QString shortDescription(vtkObject* vtkObj, unsigned long vtkEvent, const QObject* qtObj,
    const QString& qtSlot);

  /// Breaks the tie: removes the VTK observers and the Qt connection.
  void disconnect();

Q_SIGNALS:
  /// Forwards an event (slots with up to four of these arguments).
  void emitExecute(vtkObject* caller, void* callData, unsigned long vtkEvent, void* clientData);
  /// Forwards an event whose call data is a VTK object.
  void emitExecuteWithObject(vtkObject* caller, vtkObject* callDataAsObject);
  /// The tie broke (VTK object or receiver deleted).
  void isBroke();

protected Q_SLOTS:
  void qobjectDeleted();

protected:
  ctkVTKConnection(ctkVTKConnectionPrivate* pimpl, QObject* parent);

  virtual void addObserver(vtkObject* caller, unsigned long vtkEvent, vtkCallbackCommand* callback,
    float priority = 0.0f);
  virtual void removeObserver(vtkObject* caller, unsigned long vtkEvent, vtkCallbackCommand* callback);

  QScopedPointer<ctkVTKConnectionPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkVTKConnection);
  Q_DISABLE_COPY(ctkVTKConnection);

  static void DoCallback(vtkObject* vtkObj, unsigned long event, void* clientData, void* callData);
  void execute(vtkObject* caller, unsigned long vtkEvent, void* callData);
};

#endif
