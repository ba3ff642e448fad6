#include "ctkVTKObjectEventsObserver.h"

#include "ctkVTKConnection.h"
#include "ctkVTKConnectionFactory.h"

#include <QDebug>

#include <vtkObject.h>

class ctkVTKObjectEventsObserverPrivate
{
public:
  QList<ctkVTKConnection*> Connections;
  bool AllBlocked = false;
  bool StrictTypeCheck = false;

  /// The live connections matching the (wildcard) values.
  QList<ctkVTKConnection*> find(vtkObject* vtk_obj, unsigned long vtk_event, const QObject* qt_obj,
    const char* qt_slot) const
  {
    QList<ctkVTKConnection*> result;
    const QString slot = qt_slot ? QString::fromLatin1(qt_slot) : QString();
    for (ctkVTKConnection* connection : this->Connections)
    {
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
  this->removeAllConnections();
}

//----------------------------------------------------------------------------
void ctkVTKObjectEventsObserver::printAdditionalInfo()
{
  Q_D(ctkVTKObjectEventsObserver);
  qDebug() << "ctkVTKObjectEventsObserver:" << this << "connections:" << d->Connections.size()
           << "all blocked:" << d->AllBlocked << "strict type check:" << d->StrictTypeCheck;
  for (ctkVTKConnection* connection : d->Connections)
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
QString ctkVTKObjectEventsObserver::addConnection(vtkObject* vtk_obj, unsigned long vtk_event,
  const QObject* qt_obj, const char* qt_slot, float priority, Qt::ConnectionType connectionType)
{
  Q_D(ctkVTKObjectEventsObserver);
  if (!vtk_obj || !qt_obj)
  {
    if (d->StrictTypeCheck || (vtk_obj && !qt_obj))
    {
      qWarning() << "ctkVTKObjectEventsObserver::addConnection failed:"
                 << (vtk_obj ? "no receiver" : "no VTK object") << "for slot" << qt_slot;
    }
    return QString();
  }
  if (!qt_slot || !*qt_slot)
  {
    qWarning() << "ctkVTKObjectEventsObserver::addConnection failed: no slot";
    return QString();
  }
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
  if (connection->parent() != this)
  {
    connection->setParent(this);
  }
  if (!connection->setup(vtk_obj, vtk_event, qt_obj, QString::fromLatin1(qt_slot), priority, connectionType))
  {
    delete connection;
    return QString();
  }
  connection->setBlocked(d->AllBlocked);
  QObject::connect(connection, SIGNAL(isBroke()), this, SLOT(onConnectionBroke()));
  d->Connections << connection;
  return connection->id();
}

//----------------------------------------------------------------------------
QString ctkVTKObjectEventsObserver::addConnection(vtkObject* old_vtk_obj, vtkObject* vtk_obj,
  unsigned long vtk_event, const QObject* qt_obj, const char* qt_slot, float priority,
  Qt::ConnectionType connectionType)
{
  Q_D(ctkVTKObjectEventsObserver);
  if (old_vtk_obj && old_vtk_obj == vtk_obj)
  {
    const QList<ctkVTKConnection*> existing = d->find(vtk_obj, vtk_event, qt_obj, qt_slot);
    if (!existing.isEmpty())
    {
      return existing.first()->id();
    }
  }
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
QString ctkVTKObjectEventsObserver::reconnection(vtkObject* vtk_obj, unsigned long vtk_event,
  const QObject* qt_obj, const char* qt_slot, float priority, Qt::ConnectionType connectionType)
{
  if (qt_obj && qt_slot)
  {
    // Only this event: event 0 would be a wildcard here.
    Q_D(ctkVTKObjectEventsObserver);
    for (ctkVTKConnection* connection : d->find(nullptr, vtk_event, qt_obj, qt_slot))
    {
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
int ctkVTKObjectEventsObserver::removeConnection(
  vtkObject* vtk_obj, unsigned long vtk_event, const QObject* qt_obj, const char* qt_slot)
{
  Q_D(ctkVTKObjectEventsObserver);
  const QList<ctkVTKConnection*> matching = d->find(vtk_obj, vtk_event, qt_obj, qt_slot);
  for (ctkVTKConnection* connection : matching)
  {
    d->Connections.removeOne(connection);
    delete connection;
  }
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
  d->Connections.removeOne(found);
  delete found;
  return true;
}

//----------------------------------------------------------------------------
int ctkVTKObjectEventsObserver::removeAllConnections()
{
  Q_D(ctkVTKObjectEventsObserver);
  const QList<ctkVTKConnection*> all = d->Connections;
  d->Connections.clear();
  int count = 0;
  for (ctkVTKConnection* connection : all)
  {
    count += connection->isConnected() ? 1 : 0;
    delete connection;
  }
  return count;
}

//----------------------------------------------------------------------------
bool ctkVTKObjectEventsObserver::containsConnection(
  vtkObject* vtk_obj, unsigned long vtk_event, const QObject* qt_obj, const char* qt_slot) const
{
  Q_D(const ctkVTKObjectEventsObserver);
  return !d->find(vtk_obj, vtk_event, qt_obj, qt_slot).isEmpty();
}

//----------------------------------------------------------------------------
ctkVTKConnection* ctkVTKObjectEventsObserver::connection(const QString& id) const
{
  Q_D(const ctkVTKObjectEventsObserver);
  for (ctkVTKConnection* connection : d->Connections)
  {
    if (connection->isConnected() && connection->id() == id)
    {
      return connection;
    }
  }
  return nullptr;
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
  for (ctkVTKConnection* connection : d->Connections)
  {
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
    return false;
  }
  const bool previous = found->isBlocked();
  found->setBlocked(blocked);
  return previous;
}

//----------------------------------------------------------------------------
int ctkVTKObjectEventsObserver::blockConnection(
  bool block, vtkObject* vtk_obj, unsigned long vtk_event, const QObject* qt_obj)
{
  Q_D(ctkVTKObjectEventsObserver);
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
  if (broken && d->Connections.removeOne(broken))
  {
    delete broken;
  }
}
