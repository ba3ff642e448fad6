/*
 * Forwards events of one VTK object to one Qt slot. A setup checks the slot's signature, connects
 * one of two relay signals to the receiver, then adds a VTK observer whose callback leads through
 * DoCallback to execute, which emits that signal. The deletion of either end is watched too: it
 * tears the link down and emits isBroke, after which the owner may delete the connection. The
 * Connected flag gates setup, disconnect and execute, so an instance carries one link at a time
 * and can be set up again after a disconnect.
 */
#include "ctkVTKConnection.h"
#include "ctkVTKConnection_p.h"

#include <QAtomicInteger>
#include <QDebug>
#include <QMetaMethod>
#include <QMetaType>
#include <QPointer>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkObject.h>

namespace
{
// Source of the ids. It is atomic, so connections made in different threads still get distinct
// numbers; the first id is "1".
QAtomicInteger<quint64> ConnectionCounter(0);

void registerMetaTypes()
{
  // The static initializer runs once, however many connections are constructed. Queued slot
  // connections need the type registered by name, because Qt copies the arguments into an event.
  static const bool registered = [] {
    qRegisterMetaType<vtkObject*>("vtkObject*");
    return true;
  }();
  Q_UNUSED(registered);
}

/// The parameter types of a normalized signature "name(a,b)".
QStringList parameterTypes(const QString& signature)
{
  const int open = signature.indexOf('(');
  const int close = signature.lastIndexOf(')');
  if (open < 0 || close < open)
  {
    // A text without a parameter list yields one unknown type rather than an empty list, which
    // slotType would take for a slot without arguments.
    return QStringList() << QStringLiteral("?");
  }
  // For "f(vtkObject*,void*)", open is 1 and close is 18, so 16 characters are taken and split
  // into "vtkObject*" and "void*". Empty parentheses need their own case below, since splitting an
  // empty string gives one empty entry, not none.
  const QString inside = signature.mid(open + 1, close - open - 1);
  return inside.isEmpty() ? QStringList() : inside.split(',');
}
} // namespace

//----------------------------------------------------------------------------
ctkVTKConnectionPrivate::ctkVTKConnectionPrivate(ctkVTKConnection& object)
  : q_ptr(&object)
{
  this->Callback = vtkSmartPointer<vtkCallbackCommand>::New();
  this->Callback->SetClientData(&object);
  this->Id = QString::number(++ConnectionCounter);
}

//----------------------------------------------------------------------------
ctkVTKConnectionPrivate::~ctkVTKConnectionPrivate()
{
  // The callback is reference counted and an observed object may still hold it after the
  // connection is gone. With null client data DoCallback ignores such a call.
  this->Callback->SetClientData(nullptr);
}

//----------------------------------------------------------------------------
ctkVTKConnection::ctkVTKConnection(QObject* parent)
  : ctkVTKConnection(nullptr, parent)
{
}

//----------------------------------------------------------------------------
ctkVTKConnection::ctkVTKConnection(ctkVTKConnectionPrivate* pimpl, QObject* parent)
  : Superclass(parent)
  , d_ptr(pimpl ? pimpl : new ctkVTKConnectionPrivate(*this))
{
  registerMetaTypes();
  Q_D(ctkVTKConnection);
  // This function pointer is also the mark by which connectionFromCallback recognizes its own
  // callbacks.
  d->Callback->SetCallback(&ctkVTKConnection::DoCallback);
}

//----------------------------------------------------------------------------
ctkVTKConnection::~ctkVTKConnection()
{
  // Removes the observers while the private data still exists. isBroke is not emitted on this
  // path.
  this->disconnect();
}

//----------------------------------------------------------------------------
QString ctkVTKConnection::normalizeSlot(const char* slot)
{
  if (!slot || !*slot)
  {
    return QString();
  }
  // SLOT() and SIGNAL() put a code digit before the signature.
  if (slot[0] >= '0' && slot[0] <= '9')
  {
    // The digit is kept because QObject::connect needs it to tell a slot (1) from a signal (2);
    // only the rest is normalized. "1f( vtkObject * )" becomes "1f(vtkObject*)".
    return QString(QChar(slot[0])) + QString::fromLatin1(QMetaObject::normalizedSignature(slot + 1));
  }
  return QString::fromLatin1(QMetaObject::normalizedSignature(slot));
}

//----------------------------------------------------------------------------
ctkVTKConnection::SlotType ctkVTKConnection::slotType(const QString& slot)
{
  // Normalizing again is harmless for a slot that is already normalized, and lets callers pass a
  // raw signature.
  const QStringList types = parameterTypes(normalizeSlot(slot.toLatin1().constData()));
  const QString object = QStringLiteral("vtkObject*");
  const QString data = QStringLiteral("void*");
  const QString event = QStringLiteral("unsigned long");
  switch (types.size())
  {
    // The accepted lists are leading parts of emitExecute's parameters (object, call data, event,
    // client data), as Qt lets a slot take fewer arguments than the signal sends. The exception is
    // a pair of objects, which has a signal of its own.
    case 0: return SlotNoArgument;
    case 1: return types[0] == object ? SlotObject : SlotUnknown;
    case 2:
      if (types[0] != object)
      {
        return SlotUnknown;
      }
      return types[1] == data ? SlotObjectCallData : (types[1] == object ? SlotObjectObject : SlotUnknown);
    case 3:
      // Qt's normalization shortens "unsigned long" to "ulong", so both spellings are accepted.
      return (types[0] == object && types[1] == data && (types[2] == event || types[2] == "ulong"))
               ? SlotObjectCallDataEvent
               : SlotUnknown;
    case 4:
      return (types[0] == object && types[1] == data && (types[2] == event || types[2] == "ulong") && types[3] == data)
               ? SlotObjectCallDataEventClientData
               : SlotUnknown;
    default: return SlotUnknown;
  }
}

//----------------------------------------------------------------------------
bool ctkVTKConnection::setup(vtkObject* vtkObj, unsigned long vtkEvent, const QObject* qtObj, const QString& qtSlot,
  float priority, Qt::ConnectionType connectionType)
{
  Q_D(ctkVTKConnection);
  // Built from the arguments, since the fields still describe the previous link or none at all.
  const QString description = shortDescription(vtkObj, vtkEvent, qtObj, qtSlot);
  if (d->Connected)
  {
    qWarning() << "ctkVTKConnection::setup failed: already set up" << this->shortDescription();
    return false;
  }
  if (!vtkObj || !qtObj || qtSlot.isEmpty())
  {
    qWarning() << "ctkVTKConnection::setup failed: a VTK object, a receiver and a slot are needed" << description;
    return false;
  }
  const QString slot = normalizeSlot(qtSlot.toLatin1().constData());
  const SlotType type = slotType(slot);
  if (type == SlotUnknown)
  {
    qWarning() << "ctkVTKConnection::setup failed: unsupported slot signature" << description;
    return false;
  }
  const bool hasCode = slot.size() > 0 && slot[0].isDigit();
  const QByteArray signature = (hasCode ? slot.mid(1) : slot).toLatin1();
  // The lookup wants the signature without its code digit. It covers inherited methods, and
  // signals as well as slots, so an event can be relayed to a signal of the receiver.
  if (qtObj->metaObject()->indexOfMethod(signature.constData()) < 0)
  {
    qWarning() << "ctkVTKConnection::setup failed:" << qtObj->metaObject()->className() << "has no slot" << signature;
    return false;
  }
  // A signature without code is taken as a slot.
  const QByteArray target = hasCode ? slot.toLatin1() : QByteArray("1") + signature;
  // The unique flag is dropped for the Qt connection only; type() still reports the value given by
  // the caller.
  const Qt::ConnectionType qtType = static_cast<Qt::ConnectionType>(connectionType & ~Qt::UniqueConnection);
  QObject* receiver = const_cast<QObject*>(qtObj);
  d->SlotConnection = (type == SlotObjectObject)
                        ? QObject::connect(this, SIGNAL(emitExecuteWithObject(vtkObject*, vtkObject*)), receiver,
                            target.constData(), qtType)
                        : QObject::connect(this, SIGNAL(emitExecute(vtkObject*, void*, unsigned long, void*)), receiver,
                            target.constData(), qtType);
  // Up to here no observer has been added and Connected is still false, so a failed setup needs no
  // undoing.
  if (!d->SlotConnection)
  {
    qWarning() << "ctkVTKConnection::setup failed: cannot connect" << description;
    return false;
  }
  // A direct connection runs qobjectDeleted during the receiver's destruction, so the observers
  // are gone before another VTK event can be forwarded to it.
  d->DestroyedConnection =
    QObject::connect(receiver, SIGNAL(destroyed(QObject*)), this, SLOT(qobjectDeleted()), Qt::DirectConnection);

  d->VTKObject = vtkObj;
  d->VTKEvent = vtkEvent;
  d->Receiver = receiver;
  // Unlike Receiver, this is not reset when the receiver is destroyed.
  d->HadReceiver = true;
  d->Slot = QString::fromLatin1(target);
  d->Type = type;
  d->Priority = priority;
  d->ConnectionType = connectionType;
  // Set before the observers are added, because execute drops events while it is false.
  d->Connected = true;
  this->addObserver(vtkObj, vtkEvent, d->Callback, priority);
  // Observe the deletion too, unless the event itself includes it.
  d->ObservesDeleteEvent = vtkEvent != vtkCommand::DeleteEvent && vtkEvent != vtkCommand::AnyEvent;
  // A connection for ModifiedEvent thus has two observers sharing one callback, while one for
  // DeleteEvent or AnyEvent has a single observer. A second one there would report the deletion
  // twice.
  if (d->ObservesDeleteEvent)
  {
    this->addObserver(vtkObj, vtkCommand::DeleteEvent, d->Callback, priority);
  }
  return true;
}

//----------------------------------------------------------------------------
void ctkVTKConnection::disconnect()
{
  Q_D(ctkVTKConnection);
  // Makes repeated calls harmless, such as the destructor's call after the link has already
  // broken.
  if (!d->Connected)
  {
    return;
  }
  // The object, event, receiver and slot fields are left as they are, so the accessors and
  // shortDescription can still tell what was linked.
  d->Connected = false;
  if (d->VTKObject)
  {
    this->removeObserver(d->VTKObject, d->VTKEvent, d->Callback);
    if (d->ObservesDeleteEvent)
    {
      this->removeObserver(d->VTKObject, vtkCommand::DeleteEvent, d->Callback);
    }
  }
  // Only the two connections made by setup are cut, through their handles. Listeners to isBroke
  // stay connected, which execute and qobjectDeleted rely on when they emit it after
  // disconnecting.
  QObject::disconnect(d->SlotConnection);
  QObject::disconnect(d->DestroyedConnection);
}

//----------------------------------------------------------------------------
void ctkVTKConnection::addObserver(vtkObject* caller, unsigned long vtkEvent, vtkCallbackCommand* callback,
  float priority)
{
  // VTK calls observers with a higher priority first, and holds a reference to the callback as
  // long as it is registered.
  caller->AddObserver(vtkEvent, callback, priority);
}

//----------------------------------------------------------------------------
void ctkVTKConnection::removeObserver(vtkObject* caller, unsigned long vtkEvent, vtkCallbackCommand* callback)
{
  // RemoveObservers(event, command) also removes the DeleteEvent observer
  // when the event is DeleteEvent, which is what is wanted.
  caller->RemoveObservers(vtkEvent, callback);
}

//----------------------------------------------------------------------------
void ctkVTKConnection::DoCallback(vtkObject* vtkObj, unsigned long event, void* clientData, void* callData)
{
  ctkVTKConnection* self = static_cast<ctkVTKConnection*>(clientData);
  if (self)
  {
    self->execute(vtkObj, event, callData);
  }
}

//----------------------------------------------------------------------------
void ctkVTKConnection::execute(vtkObject* caller, unsigned long vtkEvent, void* callData)
{
  Q_D(ctkVTKConnection);
  if (!d->Connected)
  {
    return;
  }
  const bool deleting = vtkEvent == vtkCommand::DeleteEvent;
  // The event test keeps a deletion that is observed only for cleanup away from the slot: a
  // ModifiedEvent connection receives DeleteEvent here but does not forward it. Blocking skips the
  // slot only, never the cleanup below.
  if (!d->Blocked && (vtkEvent == d->VTKEvent || d->VTKEvent == vtkCommand::AnyEvent))
  {
    // The slot may remove (delete) this very connection.
    QPointer<ctkVTKConnection> guard(this);
    if (d->Type == SlotObjectObject)
    {
      // The cast is unchecked, so a slot taking two objects must be paired with an event whose
      // call data is a vtkObject pointer.
      emit this->emitExecuteWithObject(caller, reinterpret_cast<vtkObject*>(callData));
    }
    else
    {
      // The fourth argument, the client data a slot sees, is this connection itself.
      emit this->emitExecute(caller, callData, vtkEvent, this);
    }
    // From here on members may be touched only if the slot left this connection alive.
    if (!guard)
    {
      return;
    }
  }
  // Connected is tested again because the slot may have called disconnect(); in that case isBroke
  // is not emitted.
  if (deleting && d->Connected)
  {
    // Must come before the pointer is cleared, as disconnect removes the observers through it.
    this->disconnect();
    d->VTKObject = nullptr;
    // The owner may delete this connection: nothing may follow.
    emit this->isBroke();
  }
}

//----------------------------------------------------------------------------
void ctkVTKConnection::qobjectDeleted()
{
  Q_D(ctkVTKConnection);
  d->Receiver = nullptr;
  // Also removes the VTK observers, so the VTK object stops calling back. The signal comes last
  // because its handler may delete this connection.
  this->disconnect();
  emit this->isBroke();
}

//----------------------------------------------------------------------------
QString ctkVTKConnection::id() const
{
  Q_D(const ctkVTKConnection);
  return d->Id;
}

//----------------------------------------------------------------------------
vtkObject* ctkVTKConnection::vtkobject() const
{
  Q_D(const ctkVTKConnection);
  return d->VTKObject;
}

//----------------------------------------------------------------------------
unsigned long ctkVTKConnection::vtkEvent() const
{
  Q_D(const ctkVTKConnection);
  return d->VTKEvent;
}

//----------------------------------------------------------------------------
QObject* ctkVTKConnection::receiver() const
{
  Q_D(const ctkVTKConnection);
  return d->Receiver;
}

//----------------------------------------------------------------------------
QString ctkVTKConnection::slot() const
{
  Q_D(const ctkVTKConnection);
  // Includes the code digit, even if setup was given none: "f()" is returned as "1f()".
  return d->Slot;
}

//----------------------------------------------------------------------------
ctkVTKConnection::SlotType ctkVTKConnection::slotType() const
{
  Q_D(const ctkVTKConnection);
  return d->Type;
}

//----------------------------------------------------------------------------
float ctkVTKConnection::priority() const
{
  Q_D(const ctkVTKConnection);
  return d->Priority;
}

//----------------------------------------------------------------------------
Qt::ConnectionType ctkVTKConnection::type() const
{
  Q_D(const ctkVTKConnection);
  return d->ConnectionType;
}

//----------------------------------------------------------------------------
bool ctkVTKConnection::isConnected() const
{
  Q_D(const ctkVTKConnection);
  return d->Connected;
}

//----------------------------------------------------------------------------
vtkCallbackCommand* ctkVTKConnection::callbackCommand() const
{
  Q_D(const ctkVTKConnection);
  return d->Callback;
}

//----------------------------------------------------------------------------
ctkVTKConnection* ctkVTKConnection::connectionFromCallback(vtkCommand* command)
{
  vtkCallbackCommand* callback = vtkCallbackCommand::SafeDownCast(command);
  // Other code may use vtkCallbackCommand with client data of another type, so the cast below is
  // valid only when the function is DoCallback.
  if (!callback || callback->Callback != &ctkVTKConnection::DoCallback)
  {
    return nullptr;
  }
  return static_cast<ctkVTKConnection*>(callback->GetClientData());
}

//----------------------------------------------------------------------------
void ctkVTKConnection::setBlocked(bool block)
{
  Q_D(ctkVTKConnection);
  // The observers stay in place. Events arriving while blocked are dropped, not delivered later.
  d->Blocked = block;
}

//----------------------------------------------------------------------------
bool ctkVTKConnection::isBlocked() const
{
  Q_D(const ctkVTKConnection);
  return d->Blocked;
}

//----------------------------------------------------------------------------
bool ctkVTKConnection::isEqual(vtkObject* vtkObj, unsigned long vtkEvent, const QObject* qtObj,
  const QString& qtSlot) const
{
  Q_D(const ctkVTKConnection);
  // A null object, NoEvent, a null receiver and an empty slot each act as a wildcard. Giving only
  // a receiver matches every connection to it, and giving nothing matches any connection,
  // including a disconnected one.
  if (vtkObj && d->VTKObject != vtkObj)
  {
    return false;
  }
  if (vtkEvent != vtkCommand::NoEvent && d->VTKEvent != vtkEvent)
  {
    return false;
  }
  if (qtObj && d->Receiver.data() != qtObj)
  {
    return false;
  }
  if (!qtSlot.isEmpty())
  {
    // Compare without the code digit: "1f()" and "f()" name the same slot.
    auto bare = [](const QString& slot) {
      const QString normalized = normalizeSlot(slot.toLatin1().constData());
      return (!normalized.isEmpty() && normalized[0].isDigit()) ? normalized.mid(1) : normalized;
    };
    if (bare(d->Slot) != bare(qtSlot))
    {
      return false;
    }
  }
  return true;
}

//----------------------------------------------------------------------------
QString ctkVTKConnection::shortDescription() const
{
  Q_D(const ctkVTKConnection);
  return shortDescription(d->VTKObject, d->VTKEvent, d->Receiver, d->Slot);
}

//----------------------------------------------------------------------------
QString ctkVTKConnection::shortDescription(vtkObject* vtkObj, unsigned long vtkEvent, const QObject* qtObj,
  const QString& qtSlot)
{
  // The code digit is left out for readability, so "1f()" is shown as "f()".
  const QString slot = qtSlot.size() > 0 && qtSlot[0].isDigit() ? qtSlot.mid(1) : qtSlot;
  return QStringLiteral("Connection: %1 (%2) event %3 (%4) to %5 slot %6")
    .arg(vtkObj ? QString::fromLatin1(vtkObj->GetClassName()) : QStringLiteral("(null)"))
    .arg(QStringLiteral("0x") + QString::number(reinterpret_cast<quintptr>(vtkObj), 16))
    .arg(vtkEvent)
    .arg(QString::fromLatin1(vtkCommand::GetStringFromEventId(vtkEvent)))
    .arg(qtObj ? QString::fromLatin1(qtObj->metaObject()->className()) : QStringLiteral("(null)"))
    .arg(slot);
}
