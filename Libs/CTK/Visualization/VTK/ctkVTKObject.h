/*
 * Supplies QVTK_OBJECT as four groups of inline methods, for moving, adding, removing and blocking
 * connections, plus the observer member they share. The helpers only choose a method of MyQVTK and
 * fill in arguments; the observer does the work. Forms that take a slot but no receiver put in
 * this, so the class must derive from QObject. The groups use MyQVTK before it is declared, which
 * works because member function bodies are compiled as if the class were complete. Comments inside
 * the macros must be block comments, since a line comment would swallow the continued lines after
 * it.
 */
#ifndef ctkVTKObject_h
#define ctkVTKObject_h

// QVTK_OBJECT gives a QObject subclass a ctkVTKObjectEventsObserver and the
// qvtk* helpers that connect VTK events of objects to its slots:
//
//   class qMyWidget : public QWidget
//   {
//     Q_OBJECT
//     QVTK_OBJECT
//     ...
//   };
//   this->qvtkReconnect(oldNode, newNode, vtkCommand::ModifiedEvent,
//                       this, SLOT(updateWidgetFromKSDL()));
//
// The helpers return the connection identifier (qvtkConnect, qvtkReconnect)
// or the number of connections concerned (qvtkDisconnect, qvtkBlock,
// qvtkUnblock). In qvtkDisconnect, qvtkIsConnected, qvtkBlock and
// qvtkUnblock a null object, event 0 (vtkCommand::NoEvent), a null receiver
// and a null slot match anything. See ctkVTKObjectEventsObserver.

#include "ctkVTKObjectEventsObserver.h"

#include <vtkCommand.h>

// The first two forms name the object to leave, the third does not and goes through reconnection()
// instead of addConnection(). The type of the second argument tells them apart: a VTK object
// selects a form with an old object, an event number the one without. For example,
// qvtkReconnect(a, b, event, slot) becomes addConnection(a, b, event, this, slot, 0.0f,
// Qt::AutoConnection). Priority and connection type are not read from the connection being moved:
// a caller that connected with other values than the defaults has to pass them again here. The
// third form has no variant that puts in this, so its receiver must be given.
#define QVTK_OBJECT_RECONNECT_METHOD                                                                                \
public:                                                                                                             \
  /* Moves the connection of (event, receiver, slot) from old_vtk_obj to vtk_obj. */                                \
  QString qvtkReconnect(vtkObject* old_vtk_obj, vtkObject* vtk_obj, unsigned long vtk_event, const QObject* qt_obj, \
    const char* qt_slot, float priority = 0.0f, Qt::ConnectionType connectionType = Qt::AutoConnection)             \
  {                                                                                                                 \
    return MyQVTK.addConnection(old_vtk_obj, vtk_obj, vtk_event, qt_obj, qt_slot, priority, connectionType);        \
  }                                                                                                                 \
  QString qvtkReconnect(vtkObject* old_vtk_obj, vtkObject* vtk_obj, unsigned long vtk_event, const char* qt_slot,   \
    float priority = 0.0f, Qt::ConnectionType connectionType = Qt::AutoConnection)                                  \
  {                                                                                                                 \
    return MyQVTK.addConnection(old_vtk_obj, vtk_obj, vtk_event, this, qt_slot, priority, connectionType);          \
  }                                                                                                                 \
  /* Moves the connection of (event, receiver, slot) from whatever object to vtk_obj. */                            \
  QString qvtkReconnect(vtkObject* vtk_obj, unsigned long vtk_event, const QObject* qt_obj, const char* qt_slot,    \
    float priority = 0.0f, Qt::ConnectionType connectionType = Qt::AutoConnection)                                  \
  {                                                                                                                 \
    return MyQVTK.reconnection(vtk_obj, vtk_event, qt_obj, qt_slot, priority, connectionType);                      \
  }

// The identifier returned by qvtkConnect() is what the forms of qvtkDisconnect() and qvtkBlock()
// that take an id expect, so keep it when one connection must be addressed later. The short form
// of qvtkIsConnected() asks about this object as receiver, not about any receiver: if a node is
// connected only to another object's slot, qvtkIsConnected(node) passes this and does not match
// that connection. To match any receiver, use the four-argument form with a null one, as in
// qvtkIsConnected(node, event, nullptr, nullptr). Called without arguments, it asks whether this
// object receives anything through the observer.
#define QVTK_OBJECT_ADD_CONNECTION_METHOD                                                                       \
public:                                                                                                         \
  QString qvtkConnect(vtkObject* vtk_obj, unsigned long vtk_event, const QObject* qt_obj, const char* qt_slot,  \
    float priority = 0.0f, Qt::ConnectionType connectionType = Qt::AutoConnection)                              \
  {                                                                                                             \
    return MyQVTK.addConnection(vtk_obj, vtk_event, qt_obj, qt_slot, priority, connectionType);                 \
  }                                                                                                             \
  QString qvtkConnect(vtkObject* vtk_obj, unsigned long vtk_event, const char* qt_slot, float priority = 0.0f,  \
    Qt::ConnectionType connectionType = Qt::AutoConnection)                                                     \
  {                                                                                                             \
    return MyQVTK.addConnection(vtk_obj, vtk_event, this, qt_slot, priority, connectionType);                   \
  }                                                                                                             \
  bool qvtkIsConnected(vtkObject* vtk_obj = nullptr, unsigned long vtk_event = vtkCommand::NoEvent,             \
    const char* qt_slot = nullptr)                                                                              \
  {                                                                                                             \
    return MyQVTK.containsConnection(vtk_obj, vtk_event, this, qt_slot);                                        \
  }                                                                                                             \
  bool qvtkIsConnected(vtkObject* vtk_obj, unsigned long vtk_event, const QObject* qt_obj, const char* qt_slot) \
  {                                                                                                             \
    return MyQVTK.containsConnection(vtk_obj, vtk_event, qt_obj, qt_slot);                                      \
  }

// How much is removed depends on the form. The short form fixes the receiver to this:
// qvtkDisconnect(node) passes event 0, this and a null slot, so it removes each connection from
// the node to this object, whatever the event or slot, and keeps those made to other receivers.
// The four-argument form with a null receiver removes these too. Even qvtkDisconnect(nullptr) is
// limited to this object, whereas qvtkDisconnectAll() has no such limit. The form that takes an id
// returns a bool and not a count, so its result should not be added to the others.
#define QVTK_OBJECT_REMOVE_CONNECTION_METHOD                                                                           \
public:                                                                                                                \
  int qvtkDisconnect(vtkObject* vtk_obj, unsigned long vtk_event, const QObject* qt_obj, const char* qt_slot)          \
  {                                                                                                                    \
    return MyQVTK.removeConnection(vtk_obj, vtk_event, qt_obj, qt_slot);                                               \
  }                                                                                                                    \
  int qvtkDisconnect(vtkObject* vtk_obj, unsigned long vtk_event = vtkCommand::NoEvent, const char* qt_slot = nullptr) \
  {                                                                                                                    \
    return MyQVTK.removeConnection(vtk_obj, vtk_event, this, qt_slot);                                                 \
  }                                                                                                                    \
  bool qvtkDisconnect(const QString& id)                                                                               \
  {                                                                                                                    \
    return MyQVTK.removeConnection(id);                                                                                \
  }                                                                                                                    \
  int qvtkDisconnectAll()                                                                                              \
  {                                                                                                                    \
    return MyQVTK.removeAllConnections();                                                                              \
  }

// Unlike the short form of qvtkDisconnect(), the object forms here default to a null receiver, so
// qvtkBlock(node) also silences connections of the node to other receivers; pass this as the third
// argument to spare them. Their second argument is an event and not a state: qvtkBlock(node,
// false) passes event 0 and blocks the node's connections for every event, and unblocking takes
// qvtkUnblock(node). The previous state that qvtkBlockAll() returns lets nested code put back what
// it found: keep the result of qvtkBlockAll(), do the work, then call qvtkBlockAll() with the kept
// value, where qvtkUnblockAll() would also lift an outer caller's block.
#define QVTK_OBJECT_BLOCK_CONNECTION_METHOD                                                                           \
public:                                                                                                               \
  /* Returns the number of connections blocked. */                                                                    \
  int qvtkBlock(vtkObject* vtk_obj, unsigned long vtk_event = vtkCommand::NoEvent, const QObject* qt_obj = nullptr)   \
  {                                                                                                                   \
    return MyQVTK.blockConnection(true, vtk_obj, vtk_event, qt_obj);                                                  \
  }                                                                                                                   \
  /* Blocks or unblocks one connection; returns its previous state. */                                                \
  bool qvtkBlock(const QString& id, bool blocked)                                                                     \
  {                                                                                                                   \
    return MyQVTK.blockConnection(id, blocked);                                                                       \
  }                                                                                                                   \
  int qvtkUnblock(vtkObject* vtk_obj, unsigned long vtk_event = vtkCommand::NoEvent, const QObject* qt_obj = nullptr) \
  {                                                                                                                   \
    return MyQVTK.blockConnection(false, vtk_obj, vtk_event, qt_obj);                                                 \
  }                                                                                                                   \
  /* Blocks (or unblocks) every connection; returns the previous state. */                                            \
  bool qvtkBlockAll(bool block = true)                                                                                \
  {                                                                                                                   \
    return MyQVTK.blockAllConnections(block);                                                                         \
  }                                                                                                                   \
  bool qvtkUnblockAll()                                                                                               \
  {                                                                                                                   \
    return MyQVTK.blockAllConnections(false);                                                                         \
  }

// The expansion ends in a private section, so members declared after the macro are private until
// the next access specifier. MyQVTK is held by value and lives as long as the object; a caller of
// qvtkEventsObserver() must neither delete the pointer nor keep it longer. Members are destroyed
// in reverse order of declaration, so those declared after the macro go while the observer still
// exists. A subclass that uses the macro again gets a second observer, and its helpers hide the
// inherited ones: qvtkDisconnectAll() called there does not reach connections held by the base
// class's observer.
#define QVTK_OBJECT                                               \
  QVTK_OBJECT_RECONNECT_METHOD                                    \
  QVTK_OBJECT_ADD_CONNECTION_METHOD                               \
  QVTK_OBJECT_REMOVE_CONNECTION_METHOD                            \
  QVTK_OBJECT_BLOCK_CONNECTION_METHOD                             \
  /* The observer is reachable for the less common operations. */ \
  ctkVTKObjectEventsObserver* qvtkEventsObserver()                \
  {                                                               \
    return &MyQVTK;                                               \
  }                                                               \
                                                                  \
private:                                                          \
  ctkVTKObjectEventsObserver MyQVTK;

#endif
