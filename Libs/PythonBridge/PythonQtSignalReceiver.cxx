/*
 * Routes Qt signals to Python callables through one receiver object that has no compiled slots of
 * its own. Each connection gets a method index past those of QObject, and qt_metacall() turns that
 * index back into the connection's id. addConnection() stores the callable and the signal's
 * parameter types under the id, and qt_metacall() uses them to build the argument tuple. The table
 * owns one reference to each callable, given up in removeConnections(), when the sender is
 * destroyed, or when the receiver is deleted.
 */
#include "PythonQtSignalReceiver.h"

#include "PythonQt.h"
#include "PythonQtConv.h"

#include <QHash>
#include <QMetaMethod>
#include <QPointer>
#include <QSet>

namespace
{
PythonQtSignalReceiver* receiverInstance = nullptr;

struct Connection
{
  QPointer<QObject> Sender;
  // Needed beside Sender because a QPointer is already null when destroyed() is emitted. The plain
  // address is only compared, not dereferenced.
  QObject* SenderKey = nullptr;
  int SignalIndex = -1;
  PyObject* Callable = nullptr;
  QMetaObject::Connection Handle;
  QList<int> ParameterTypes;
  QList<QByteArray> ParameterTypeNames;
};

// How many positional arguments the callable takes; -1 when it takes any
// number or that cannot be told.
int acceptedArgumentCount(PyObject* callable)
{
  PyObject* function = callable;
  int offset = 0;
  if (PyMethod_Check(callable))
  {
    function = PyMethod_GET_FUNCTION(callable);
    // A bound method's function counts self in co_argcount, but the caller does not pass it: for
    // def f(self, a, b) the count is 3 and the answer 2.
    offset = 1;
  }
  if (!PyFunction_Check(function))
  {
    // Builtins, classes and objects with __call__ end here, so they are given all the signal's
    // arguments.
    return -1;
  }
  PyCodeObject* code = reinterpret_cast<PyCodeObject*>(PyFunction_GET_CODE(function));
  if (code->co_flags & CO_VARARGS)
  {
    return -1;
  }
  return code->co_argcount - offset;
}
} // namespace

class PythonQtSignalReceiverPrivate
{
public:
  QHash<int, Connection> Connections;
  QSet<QObject*> WatchedSenders;
  // Ids only grow, so a queued call that arrives after its connection was removed finds no entry
  // instead of a newer callable.
  int NextId = 0;
};

//-----------------------------------------------------------------------------
PythonQtSignalReceiver::PythonQtSignalReceiver()
  : d(new PythonQtSignalReceiverPrivate)
{
}

//-----------------------------------------------------------------------------
PythonQtSignalReceiver::~PythonQtSignalReceiver()
{
  for (auto it = d->Connections.begin(); it != d->Connections.end(); ++it)
  {
    QObject::disconnect(it->Handle);
    Py_XDECREF(it->Callable);
  }
  delete d;
}

//-----------------------------------------------------------------------------
PythonQtSignalReceiver* PythonQtSignalReceiver::instance()
{
  if (!receiverInstance)
  {
    receiverInstance = new PythonQtSignalReceiver;
  }
  return receiverInstance;
}

//-----------------------------------------------------------------------------
void PythonQtSignalReceiver::cleanup()
{
  delete receiverInstance;
  receiverInstance = nullptr;
}

//-----------------------------------------------------------------------------
int PythonQtSignalReceiver::connectionCount() const
{
  return d->Connections.size();
}

//-----------------------------------------------------------------------------
bool PythonQtSignalReceiver::addConnection(QObject* sender, int signalIndex, PyObject* callable)
{
  if (!sender || !callable || !PyCallable_Check(callable))
  {
    PyErr_SetString(PyExc_TypeError, "connect() needs a callable");
    return false;
  }
  QMetaMethod signal = sender->metaObject()->method(signalIndex);
  if (signal.methodType() != QMetaMethod::Signal)
  {
    PyErr_SetString(PyExc_TypeError, "connect() needs a signal");
    return false;
  }
  int id = d->NextId++;
  Connection connection;
  connection.Sender = sender;
  connection.SenderKey = sender;
  connection.SignalIndex = signalIndex;
  for (int i = 0; i < signal.parameterCount(); ++i)
  {
    connection.ParameterTypes << signal.parameterType(i);
  }
  connection.ParameterTypeNames = signal.parameterTypes();
  // The target index is QObject's method count plus the id. QObject::qt_metacall() subtracts that
  // count again, so connection 3 comes back as 3.
  connection.Handle =
    QMetaObject::connect(sender, signalIndex, this, QObject::staticMetaObject.methodCount() + id, Qt::AutoConnection);
  if (!connection.Handle)
  {
    PyErr_Format(PyExc_RuntimeError, "could not connect to %s", signal.methodSignature().constData());
    return false;
  }
  // The reference is taken only after Qt has accepted the connection, so the error returns above
  // have nothing to release.
  Py_INCREF(callable);
  connection.Callable = callable;
  d->Connections.insert(id, connection);

  if (!d->WatchedSenders.contains(sender))
  {
    // One handler per sender is enough, since it drops all the entries with that key. It also
    // removes the sender from this set, so that a new object at the same address is watched
    // afresh.
    d->WatchedSenders.insert(sender);
    QObject::connect(sender, &QObject::destroyed, this, [this, sender]() {
      d->WatchedSenders.remove(sender);
      PyGILState_STATE state = PyGILState_Ensure();
      for (auto it = d->Connections.begin(); it != d->Connections.end();)
      {
        if (it->SenderKey == sender)
        {
          Py_XDECREF(it->Callable);
          it = d->Connections.erase(it);
        }
        else
        {
          ++it;
        }
      }
      PyGILState_Release(state);
    });
  }
  return true;
}

//-----------------------------------------------------------------------------
int PythonQtSignalReceiver::removeConnections(QObject* sender, int signalIndex, PyObject* callable)
{
  int removed = 0;
  for (auto it = d->Connections.begin(); it != d->Connections.end();)
  {
    bool matches = it->SenderKey == sender && it->SignalIndex == signalIndex;
    if (matches && callable)
    {
      // Equality and not identity, because each access to obj.method makes a new bound method
      // object that equals the connected one. A comparison that raises counts as no match.
      int equal = PyObject_RichCompareBool(it->Callable, callable, Py_EQ);
      if (equal < 0)
      {
        PyErr_Clear();
      }
      matches = equal == 1;
    }
    if (matches)
    {
      QObject::disconnect(it->Handle);
      Py_XDECREF(it->Callable);
      it = d->Connections.erase(it);
      ++removed;
    }
    else
    {
      ++it;
    }
  }
  return removed;
}

//-----------------------------------------------------------------------------
int PythonQtSignalReceiver::qt_metacall(QMetaObject::Call call, int id, void** arguments)
{
  id = QObject::qt_metacall(call, id, arguments);
  if (id < 0 || call != QMetaObject::InvokeMetaMethod)
  {
    return id;
  }
  auto it = d->Connections.constFind(id);
  if (it == d->Connections.constEnd())
  {
    return -1;
  }
  // Copy what is needed: the callable may disconnect itself.
  PyObject* callable = it->Callable;
  const QList<int> types = it->ParameterTypes;
  const QList<QByteArray> typeNames = it->ParameterTypeNames;

  PyGILState_STATE state = PyGILState_Ensure();
  // Keeps the callable alive if its connection, and with it the table's reference, goes during the
  // call.
  Py_INCREF(callable);
  int count = types.size();
  int accepted = acceptedArgumentCount(callable);
  if (accepted >= 0 && accepted < count)
  {
    // Trailing arguments are dropped: a callable without parameters connected to a two-argument
    // signal is called with none.
    count = accepted;
  }
  PyObject* args = PyTuple_New(count);
  for (int i = 0; args && i < count; ++i)
  {
    // arguments[0] is the place for a return value, so parameter i is found at i + 1.
    PyObject* value = PythonQtConv::convertToPython(types.at(i), typeNames.at(i), arguments[i + 1]);
    if (!value)
    {
      if (PythonQt::self())
      {
        PythonQt::self()->handleError();
      }
      PyErr_Clear();
      // An argument that cannot be converted is reported and passed as None, so the call still
      // takes place. The tuple takes over this reference.
      Py_INCREF(Py_None);
      value = Py_None;
    }
    PyTuple_SET_ITEM(args, i, value);
  }
  PyObject* result = args ? PyObject_Call(callable, args, nullptr) : nullptr;
  Py_XDECREF(args);
  if (!result)
  {
    if (PythonQt::self())
    {
      PythonQt::self()->handleError();
    }
    PyErr_Clear();
  }
  Py_XDECREF(result);
  Py_DECREF(callable);
  PyGILState_Release(state);
  return -1;
}
