/*
 * Keeps a set of VTK-event-to-Qt-slot connections as Qt children and lets callers add, move, find,
 * block and remove them. The public methods check arguments and do the deleting, while the private
 * class does the bookkeeping in containers that describe the same connections and must change
 * together. Searches by pattern go through find() and searches by identifier through connection();
 * both pass over a connection that is no longer live. A connection is set up before it is indexed,
 * and leaves the indexes before it is deleted. One that breaks by itself emits isBroke(), which
 * leads to onConnectionBroke().
 */
#include "ctkVTKObjectEventsObserver.h"

#include "ctkVTKConnection.h"
#include "ctkVTKConnectionFactory.h"

#include <QDebug>
#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>

#include <vtkObject.h>

// Nothing in this class deletes a connection: remove() drops the pointers and the caller deletes
// afterwards.
class ctkVTKObjectEventsObserverPrivate
{
public:
  /// The connections in the order they were made, and indexes by VTK
  /// object and by identifier: an observer of N objects adds, finds and
  /// removes each connection without going through all the others.
  QMap<quint64, ctkVTKConnection*> Connections;
  // Not reset by removals, so an order number is not reused: with 0, 1 and 2 present, removing 1
  // and adding another leaves 0, 2 and 3.
  quint64 NextOrder = 0;
  QHash<ctkVTKConnection*, quint64> OrderOf;
  // The object as it was at insertion, so that remove() finds the right ByObject set without
  // asking the connection again.
  QHash<ctkVTKConnection*, vtkObject*> ObjectOf;
  QHash<vtkObject*, QSet<ctkVTKConnection*>> ByObject;
  QHash<QString, ctkVTKConnection*> ById;
  // The state handed to new connections, not a summary of the present ones: blockConnection()
  // changes a connection without touching it.
  bool AllBlocked = false;
  bool StrictTypeCheck = false;

  // The connection must already be set up, because its VTK object and identifier become keys here.
  void insert(ctkVTKConnection* connection)
  {
    const quint64 order = this->NextOrder++;
    this->Connections.insert(order, connection);
    this->OrderOf.insert(connection, order);
    this->ObjectOf.insert(connection, connection->vtkobject());
    this->ByObject[connection->vtkobject()].insert(connection);
    this->ById.insert(connection->id(), connection);
  }
  /// Forgets \a connection; false when it is not one of these.
  bool remove(ctkVTKConnection* connection)
  {
    // The pointer is looked up before anything is read through it, so an unknown or dangling
    // pointer gives false without being dereferenced.
    auto order = this->OrderOf.find(connection);
    if (order == this->OrderOf.end())
    {
      return false;
    }
    // Must come before the erase, which invalidates the iterator that holds the order number.
    this->Connections.remove(order.value());
    this->OrderOf.erase(order);
    vtkObject* object = this->ObjectOf.take(connection);
    auto byObject = this->ByObject.find(object);
    if (byObject != this->ByObject.end())
    {
      byObject->remove(connection);
      // Without this, ByObject would keep a key for each object that has no connection left.
      if (byObject->isEmpty())
      {
        this->ByObject.erase(byObject);
      }
    }
    // insert() replaces the entry of an equal identifier, so the entry may belong to a later
    // connection; comparing the pointers keeps that one reachable.
    auto byId = this->ById.find(connection->id());
    if (byId != this->ById.end() && byId.value() == connection)
    {
      this->ById.erase(byId);
    }
    return true;
  }
  QList<ctkVTKConnection*> all() const { return this->Connections.values(); }

  /// The live connections matching the (wildcard) values, in the order
  /// they were made.
  QList<ctkVTKConnection*> find(vtkObject* vtk_obj, unsigned long vtk_event, const QObject* qt_obj,
    const char* qt_slot) const
  {
    QList<ctkVTKConnection*> candidates;
    if (vtk_obj)
    {
      const auto byObject = this->ByObject.constFind(vtk_obj);
      if (byObject == this->ByObject.constEnd())
      {
        return candidates;
      }
      candidates = byObject->values();
      // A QSet has no defined order. Sorting by order number lets callers that take first() get
      // the oldest match.
      std::sort(candidates.begin(), candidates.end(),
        [this](ctkVTKConnection* a, ctkVTKConnection* b) { return this->OrderOf.value(a) < this->OrderOf.value(b); });
    }
    else
    {
      // No sorting is needed here, as a QMap lists its values by ascending key, which is the order
      // number.
      candidates = this->all();
    }
    QList<ctkVTKConnection*> result;
    const QString slot = qt_slot ? QString::fromLatin1(qt_slot) : QString();
    for (ctkVTKConnection* connection : candidates)
    {
      // An indexed connection may have stopped being live, so being in the indexes is not enough
      // to match.
      if (connection->isConnected() && connection->isEqual(vtk_obj, vtk_event, qt_obj, slot))
      {
        result << connection;
      }
    }
    return result;
  }
};

//----------------------------------------------------------------------------
ctkVTKObjectEventsObserver::ctkVTKObjectEventsObserver(QObject* parent)
  : Superclass(parent)
  , d_ptr(new ctkVTKObjectEventsObserverPrivate)
{
}

//----------------------------------------------------------------------------
ctkVTKObjectEventsObserver::~ctkVTKObjectEventsObserver()
{
  // The connections go while the private data still exists. Left to the QObject destructor, they
  // would be deleted as children after d_ptr is gone.
  this->removeAllConnections();
}

//----------------------------------------------------------------------------
void ctkVTKObjectEventsObserver::printAdditionalInfo()
{
  Q_D(ctkVTKObjectEventsObserver);
  qDebug() << "ctkVTKObjectEventsObserver:" << this << "connections:" << d->Connections.size()
           << "all blocked:" << d->AllBlocked << "strict type check:" << d->StrictTypeCheck;
  // This lists what is indexed, live or not, so it can show more entries than
  // numberOfConnections() counts.
  for (ctkVTKConnection* connection : d->all())
  {
    qDebug() << "  " << connection->id() << connection->shortDescription()
             << (connection->isBlocked() ? "(blocked)" : "");
  }
}

//----------------------------------------------------------------------------
bool ctkVTKObjectEventsObserver::strictTypeCheck() const
{
  Q_D(const ctkVTKObjectEventsObserver);
  return d->StrictTypeCheck;
}

//----------------------------------------------------------------------------
void ctkVTKObjectEventsObserver::setStrictTypeCheck(bool check)
{
  Q_D(ctkVTKObjectEventsObserver);
  d->StrictTypeCheck = check;
}

//----------------------------------------------------------------------------
QString ctkVTKObjectEventsObserver::addConnection(vtkObject* vtk_obj, unsigned long vtk_event, const QObject* qt_obj,
  const char* qt_slot, float priority, Qt::ConnectionType connectionType)
{
  Q_D(ctkVTKObjectEventsObserver);
  if (!vtk_obj || !qt_obj)
  {
    // A missing receiver for a real VTK object is reported in either mode. A null VTK object is
    // reported in strict mode and otherwise passes silently, even when the receiver is null too.
    if (d->StrictTypeCheck || (vtk_obj && !qt_obj))
    {
      qWarning() << "ctkVTKObjectEventsObserver::addConnection failed:" << (vtk_obj ? "no receiver" : "no VTK object")
                 << "for slot" << qt_slot;
    }
    return QString();
  }
  if (!qt_slot || !*qt_slot)
  {
    qWarning() << "ctkVTKObjectEventsObserver::addConnection failed: no slot";
    return QString();
  }
  // The type is tested as a bit mask, because the unique flag can be combined with a type such as
  // Qt::QueuedConnection.
  if (connectionType & Qt::UniqueConnection)
  {
    const QList<ctkVTKConnection*> existing = d->find(vtk_obj, vtk_event, qt_obj, qt_slot);
    if (!existing.isEmpty())
    {
      return existing.first()->id();
    }
  }
  ctkVTKConnection* connection = ctkVTKConnectionFactory::instance()->createConnection(this);
  if (!connection)
  {
    qWarning() << "ctkVTKObjectEventsObserver::addConnection failed: the connection factory made no connection";
    return QString();
  }
  // Ownership is settled here even if the factory gave the connection another parent or none.
  if (connection->parent() != this)
  {
    connection->setParent(this);
  }
  // Nothing is indexed yet, so deleting the connection is all the cleanup a failed setup needs.
  if (!connection->setup(vtk_obj, vtk_event, qt_obj, QString::fromLatin1(qt_slot), priority, connectionType))
  {
    delete connection;
    return QString();
  }
  // A connection added during blockAllConnections(true) starts out blocked like the others.
  connection->setBlocked(d->AllBlocked);
  QObject::connect(connection, SIGNAL(isBroke()), this, SLOT(onConnectionBroke()));
  d->insert(connection);
  return connection->id();
}

//----------------------------------------------------------------------------
QString ctkVTKObjectEventsObserver::addConnection(vtkObject* old_vtk_obj, vtkObject* vtk_obj, unsigned long vtk_event,
  const QObject* qt_obj, const char* qt_slot, float priority, Qt::ConnectionType connectionType)
{
  Q_D(ctkVTKObjectEventsObserver);
  // The existing connection is kept as it is, with or without the unique flag; the priority and
  // type of this call are not applied to it.
  if (old_vtk_obj && old_vtk_obj == vtk_obj)
  {
    const QList<ctkVTKConnection*> existing = d->find(vtk_obj, vtk_event, qt_obj, qt_slot);
    if (!existing.isEmpty())
    {
      return existing.first()->id();
    }
  }
  // A null receiver or slot would act as a wildcard and remove connections that belong to others,
  // so nothing is removed then.
  if (old_vtk_obj && qt_obj && qt_slot)
  {
    this->removeConnection(old_vtk_obj, vtk_event, qt_obj, qt_slot);
  }
  if (!vtk_obj)
  {
    return QString();
  }
  return this->addConnection(vtk_obj, vtk_event, qt_obj, qt_slot, priority, connectionType);
}

//----------------------------------------------------------------------------
QString ctkVTKObjectEventsObserver::reconnection(vtkObject* vtk_obj, unsigned long vtk_event, const QObject* qt_obj,
  const char* qt_slot, float priority, Qt::ConnectionType connectionType)
{
  if (qt_obj && qt_slot)
  {
    // Only this event: event 0 would be a wildcard here.
    Q_D(ctkVTKObjectEventsObserver);
    // find() returns a separate list, so removing connections inside the loop does not disturb the
    // iteration.
    for (ctkVTKConnection* connection : d->find(nullptr, vtk_event, qt_obj, qt_slot))
    {
      // With a null vtk_obj the second test holds for any connection to a real object, so the call
      // becomes a plain disconnect.
      if (connection->vtkEvent() == vtk_event && connection->vtkobject() != vtk_obj)
      {
        this->removeConnection(connection->id());
      }
    }
    if (vtk_obj && !d->find(vtk_obj, vtk_event, qt_obj, qt_slot).isEmpty())
    {
      return d->find(vtk_obj, vtk_event, qt_obj, qt_slot).first()->id();
    }
  }
  if (!vtk_obj)
  {
    return QString();
  }
  return this->addConnection(vtk_obj, vtk_event, qt_obj, qt_slot, priority, connectionType);
}

//----------------------------------------------------------------------------
int ctkVTKObjectEventsObserver::removeConnection(vtkObject* vtk_obj, unsigned long vtk_event, const QObject* qt_obj,
  const char* qt_slot)
{
  Q_D(ctkVTKObjectEventsObserver);
  const QList<ctkVTKConnection*> matching = d->find(vtk_obj, vtk_event, qt_obj, qt_slot);
  for (ctkVTKConnection* connection : matching)
  {
    // remove() reads the identifier through the pointer, so it must run before the delete.
    d->remove(connection);
    delete connection;
  }
  // The pointers in the list are dangling by now; its size is still valid.
  return matching.size();
}

//----------------------------------------------------------------------------
bool ctkVTKObjectEventsObserver::removeConnection(const QString& id)
{
  ctkVTKConnection* found = this->connection(id);
  if (!found)
  {
    return false;
  }
  Q_D(ctkVTKObjectEventsObserver);
  d->remove(found);
  delete found;
  return true;
}

//----------------------------------------------------------------------------
int ctkVTKObjectEventsObserver::removeAllConnections()
{
  Q_D(ctkVTKObjectEventsObserver);
  const QList<ctkVTKConnection*> all = d->all();
  // The indexes are emptied before the first delete, so code that calls back into the observer
  // meanwhile finds no half-deleted connection.
  d->Connections.clear();
  d->OrderOf.clear();
  d->ObjectOf.clear();
  d->ByObject.clear();
  d->ById.clear();
  int count = 0;
  for (ctkVTKConnection* connection : all)
  {
    // All are deleted but just the live ones are counted: with three held and one broken, the
    // result is 2.
    count += connection->isConnected() ? 1 : 0;
    delete connection;
  }
  return count;
}

//----------------------------------------------------------------------------
bool ctkVTKObjectEventsObserver::containsConnection(vtkObject* vtk_obj, unsigned long vtk_event, const QObject* qt_obj,
  const char* qt_slot) const
{
  Q_D(const ctkVTKObjectEventsObserver);
  return !d->find(vtk_obj, vtk_event, qt_obj, qt_slot).isEmpty();
}

//----------------------------------------------------------------------------
ctkVTKConnection* ctkVTKObjectEventsObserver::connection(const QString& id) const
{
  Q_D(const ctkVTKObjectEventsObserver);
  ctkVTKConnection* found = d->ById.value(id, nullptr);
  return found && found->isConnected() ? found : nullptr;
}

//----------------------------------------------------------------------------
QList<ctkVTKConnection*> ctkVTKObjectEventsObserver::connections() const
{
  Q_D(const ctkVTKObjectEventsObserver);
  return d->find(nullptr, vtkCommand::NoEvent, nullptr, nullptr);
}

//----------------------------------------------------------------------------
int ctkVTKObjectEventsObserver::numberOfConnections() const
{
  return this->connections().size();
}

//----------------------------------------------------------------------------
bool ctkVTKObjectEventsObserver::blockAllConnections(bool block)
{
  Q_D(ctkVTKObjectEventsObserver);
  const bool previous = d->AllBlocked;
  d->AllBlocked = block;
  for (ctkVTKConnection* connection : d->all())
  {
    // This overrides individual settings: unblocking all also unblocks a connection that
    // blockConnection() had blocked.
    connection->setBlocked(block);
  }
  return previous;
}

//----------------------------------------------------------------------------
bool ctkVTKObjectEventsObserver::connectionsBlocked() const
{
  Q_D(const ctkVTKObjectEventsObserver);
  return d->AllBlocked;
}

//----------------------------------------------------------------------------
bool ctkVTKObjectEventsObserver::blockConnection(const QString& id, bool blocked)
{
  ctkVTKConnection* found = this->connection(id);
  if (!found)
  {
    qWarning() << "ctkVTKObjectEventsObserver::blockConnection failed: no connection" << id;
    // False is also the answer for a connection that was not blocked; the warning tells the two
    // cases apart.
    return false;
  }
  const bool previous = found->isBlocked();
  found->setBlocked(blocked);
  return previous;
}

//----------------------------------------------------------------------------
int ctkVTKObjectEventsObserver::blockConnection(bool block, vtkObject* vtk_obj, unsigned long vtk_event,
  const QObject* qt_obj)
{
  Q_D(ctkVTKObjectEventsObserver);
  // The null slot is a wildcard, so connections to any slot of the receiver match.
  const QList<ctkVTKConnection*> matching = d->find(vtk_obj, vtk_event, qt_obj, nullptr);
  for (ctkVTKConnection* connection : matching)
  {
    connection->setBlocked(block);
  }
  return matching.size();
}

//----------------------------------------------------------------------------
void ctkVTKObjectEventsObserver::onConnectionBroke()
{
  Q_D(ctkVTKObjectEventsObserver);
  // Compare pointers only: the sender may already be gone when the call was queued.
  ctkVTKConnection* broken = static_cast<ctkVTKConnection*>(this->sender());
  // sender() is null when this is not called through a signal. A connection already removed is
  // unknown to remove(), which prevents a second delete.
  if (broken && d->remove(broken))
  {
    delete broken;
  }
}
