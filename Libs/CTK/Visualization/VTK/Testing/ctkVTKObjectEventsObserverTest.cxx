// Tests of the VTK-to-Qt connection layer: connections, the events observer,
// the QVTK_OBJECT helpers and the connection factory.

#include "ctkVTKErrorLogMessageHandler.h"
#include <ctkErrorLogModel.h>
#include <vtkOutputWindow.h>
#include "ctkVTKConnection.h"
#include "ctkVTKConnectionFactory.h"
#include "ctkVTKObject.h"
#include "ctkVTKObjectEventsObserver.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkObject.h>
#include <vtkSmartPointer.h>

#include <QCoreApplication>
#include <QThread>
#include <QtTest>

#include <thread>

namespace
{
// The offset above vtkCommand::UserEvent keeps this id in the range VTK leaves to applications. It
// cannot equal ModifiedEvent or DeleteEvent, which the connections also observe, so the tests
// raise it with InvokeEvent.
const unsigned long TestEvent = vtkCommand::UserEvent + 7;

// One slot call as the receiver saw it. A field that the slot's signature does not carry keeps its
// default, so a null Caller can also mean that the slot had no such argument. The pointers are not
// owned and may outlive their objects: deletingTheVTKObjectDropsConnections compares Caller by
// address after the object is gone.
struct Call
{
  QString Slot;
  vtkObject* Caller = nullptr;
  void* CallData = nullptr;
  // Kept apart from CallData because the (vtkObject*, vtkObject*) slot receives the call data
  // already typed as a vtkObject, so it can be compared without a cast.
  vtkObject* CallDataObject = nullptr;
  unsigned long Event = 0;
  void* ClientData = nullptr;
  // The thread that ran the slot, which for a queued call differs from the thread that invoked the
  // event.
  QThread* Thread = nullptr;
};
} // namespace

//----------------------------------------------------------------------------
class Receiver : public QObject
{
  Q_OBJECT
  QVTK_OBJECT

public:
  // The order list is borrowed and can be shared by several receivers. It must outlive their
  // calls; with null, only Calls is filled.
  explicit Receiver(const QString& name = QString(), QList<QString>* order = nullptr)
    : Name(name)
    , Order(order)
  {
  }

  QString Name;
  QList<QString>* Order = nullptr;
  QList<Call> Calls;
  bool DisconnectAllInSlot = false;

  // The slots end here, each passing just the arguments it received, so one record format serves
  // the different signatures. The current thread is taken here and not in the tests, because it
  // has to be read while the slot runs.
  void record(const QString& slot, vtkObject* caller = nullptr, void* callData = nullptr, unsigned long event = 0,
    void* clientData = nullptr, vtkObject* callDataObject = nullptr)
  {
    Call call;
    call.Slot = slot;
    call.Caller = caller;
    call.CallData = callData;
    call.Event = event;
    call.ClientData = clientData;
    call.CallDataObject = callDataObject;
    call.Thread = QThread::currentThread();
    this->Calls << call;
    // Calls tells the sequence within one receiver only. Appending the name to a shared list gives
    // the sequence across receivers, which prioritiesOrderTheCalls compares.
    if (this->Order)
    {
      *this->Order << this->Name;
    }
  }

public slots:
  void onNoArgument() { this->record("onNoArgument"); }
  void onObject(vtkObject* caller) { this->record("onObject", caller); }
  void onObjectCallData(vtkObject* caller, void* callData) { this->record("onObjectCallData", caller, callData); }
  void onObjectObject(vtkObject* caller, vtkObject* callData)
  {
    // The null, 0 and null fill the call data, event and client data positions, so that the second
    // object lands in CallDataObject.
    this->record("onObjectObject", caller, nullptr, 0, nullptr, callData);
  }
  void onObjectCallDataEvent(vtkObject* caller, void* callData, unsigned long event)
  {
    this->record("onObjectCallDataEvent", caller, callData, event);
  }
  void onObjectCallDataEventClientData(vtkObject* caller, void* callData, unsigned long event, void* clientData)
  {
    this->record("onObjectCallDataEventClientData", caller, callData, event, clientData);
  }
  void onOther() { this->record("onOther"); }
  // A real slot whose int argument fits none of the supported signatures. It lets unsupportedSlots
  // separate a refused signature from a slot that does not exist.
  void onWrongType(int) { this->record("onWrongType"); }
  void onDisconnecting()
  {
    // The call is recorded before the connections go, so the test can count it whatever the
    // disconnection does.
    this->record("onDisconnecting");
    // Removes the receiver's connections, including the one being delivered, while VTK is still
    // going through the observers of the calling object.
    this->qvtkDisconnectAll();
  }
};

//----------------------------------------------------------------------------
// A connection kind that counts its observer calls, made by a factory.
class CountingConnection : public ctkVTKConnection
{
  Q_OBJECT
public:
  explicit CountingConnection(QObject* parent)
    : ctkVTKConnection(parent)
  {
  }
  // The disconnection has to happen in this destructor. Once the base class destructor runs,
  // virtual calls no longer reach this class, and the observers removed there would be missing
  // from Removed.
  ~CountingConnection() override { this->disconnect(); }
  // The counts are shared by the connections of this class, so a test has to reset them before it
  // relies on exact numbers.
  static int Added;
  static int Removed;

protected:
  // Counts, then lets the base class do the real work, so events still arrive. One connection to
  // ModifiedEvent adds 2: one for the event and one for DeleteEvent.
  void addObserver(vtkObject* caller, unsigned long event, vtkCallbackCommand* callback, float priority) override
  {
    ++Added;
    ctkVTKConnection::addObserver(caller, event, callback, priority);
  }
  // The counterpart of addObserver. When a connection is gone its two removals balance its two
  // additions, so after full cleanup Removed equals Added.
  void removeObserver(vtkObject* caller, unsigned long event, vtkCallbackCommand* callback) override
  {
    ++Removed;
    ctkVTKConnection::removeObserver(caller, event, callback);
  }
};
int CountingConnection::Added = 0;
int CountingConnection::Removed = 0;

class CountingFactory : public ctkVTKConnectionFactory
{
public:
  ctkVTKConnection* createConnection(ctkVTKObjectEventsObserver* observer) const override
  {
    // The observer is passed as the QObject parent, so it deletes the connection with itself
    // unless that went earlier. connectionFactory checks this parent.
    return new CountingConnection(observer);
  }
};

//----------------------------------------------------------------------------
class ctkVTKObjectEventsObserverTester : public QObject
{
  Q_OBJECT

private slots:
  // QtTest runs the private slots in the order declared here. A slot ending in _data is not a
  // test: it fills the table for the test of the same name, which then runs once per row.
  void slotSignatures_data();
  void slotSignatures();
  void unsupportedSlots_data();
  void unsupportedSlots();
  void prioritiesOrderTheCalls();
  void reconnectMovesTheConnection();
  void reconnectFromAnyObject();
  void disconnectWithWildcards();
  void deletingTheVTKObjectDropsConnections();
  void deletingTheReceiverDropsConnections();
  void queuedConnectionsDeliver();
  void workerThreadEventsReachTheReceiverThread();
  void blocking();
  void uniqueConnections();
  void slotRemovingItsOwnConnection();
  void connectionFactory();
  void errorLogHandlerCatchesVTKMessages();
  void errorLogHandlerGivesBackPreviousWindow();
};

//----------------------------------------------------------------------------
void ctkVTKObjectEventsObserverTester::slotSignatures_data()
{
  QTest::addColumn<QString>("slot");
  // The enum is carried as an int, a type QtTest can store in a column and print on failure
  // without a metatype declaration.
  QTest::addColumn<int>("slotType");
  // SLOT() puts a code character before the signature, so the text in the row is not the bare
  // method name. slotType() has to cope with that prefix, as it gets the row's text unchanged.
  QTest::newRow("()") << QString(SLOT(onNoArgument())) << int(ctkVTKConnection::SlotNoArgument);
  QTest::newRow("(vtkObject*)") << QString(SLOT(onObject(vtkObject*))) << int(ctkVTKConnection::SlotObject);
  QTest::newRow("(vtkObject*, void*)") << QString(SLOT(onObjectCallData(vtkObject*, void*)))
                                       << int(ctkVTKConnection::SlotObjectCallData);
  QTest::newRow("(vtkObject*, vtkObject*)")
    << QString(SLOT(onObjectObject(vtkObject*, vtkObject*))) << int(ctkVTKConnection::SlotObjectObject);
  QTest::newRow("(vtkObject*, void*, unsigned long)")
    << QString(SLOT(onObjectCallDataEvent(vtkObject*, void*, unsigned long)))
    << int(ctkVTKConnection::SlotObjectCallDataEvent);
  QTest::newRow("(vtkObject*, void*, unsigned long, void*)")
    << QString(SLOT(onObjectCallDataEventClientData(vtkObject*, void*, unsigned long, void*)))
    << int(ctkVTKConnection::SlotObjectCallDataEventClientData);
}

//----------------------------------------------------------------------------
void ctkVTKObjectEventsObserverTester::slotSignatures()
{
  QFETCH(QString, slot);
  QFETCH(int, slotType);
  QCOMPARE(int(ctkVTKConnection::slotType(slot)), slotType);

  Receiver receiver;
  vtkNew<vtkObject> subject;
  vtkNew<vtkObject> data;
  // The bytes are kept in a local because constData() points into them and is used by two calls.
  const QByteArray slotText = slot.toLatin1();
  const QString id = receiver.qvtkConnect(subject, TestEvent, slotText.constData());
  // An empty id is how a refused connection is reported, as unsupportedSlots shows; a usable one
  // finds the connection again.
  QVERIFY(!id.isEmpty());
  QVERIFY(receiver.qvtkIsConnected(subject, TestEvent, slotText.constData()));
  ctkVTKConnection* connection = receiver.qvtkEventsObserver()->connection(id);
  QVERIFY(connection);
  QCOMPARE(int(connection->slotType()), slotType);

  subject->InvokeEvent(TestEvent, data.GetPointer());
  subject->InvokeEvent(vtkCommand::ModifiedEvent, data.GetPointer()); // another event: not forwarded
  QCOMPARE(receiver.Calls.size(), 1);
  const Call call = receiver.Calls.first();
  // The added parenthesis makes the name match whole. Without it "onObject" would also be found in
  // the text of onObjectCallData(vtkObject*, void*), and a call to the wrong slot could pass.
  QVERIFY(slot.contains(call.Slot + "("));
  // The cases run from the longest signature to the shortest and fall through, since each one
  // holds the arguments of the next. For SlotObjectCallDataEvent the event, the call data and the
  // caller are checked in turn, and the client data is skipped.
  switch (slotType)
  {
    case ctkVTKConnection::SlotNoArgument: break;
    // Stands outside the chain and ends with a break: this slot records its second argument in
    // CallDataObject and leaves CallData null, so the call data check further down would fail.
    case ctkVTKConnection::SlotObjectObject:
      QCOMPARE(call.Caller, subject.GetPointer());
      QCOMPARE(call.CallDataObject, data.GetPointer());
      break;
    case ctkVTKConnection::SlotObjectCallDataEventClientData:
      // The client data handed to a slot is the connection itself, not a value chosen by whoever
      // connected.
      QCOMPARE(call.ClientData, static_cast<void*>(connection));
      Q_FALLTHROUGH();
    case ctkVTKConnection::SlotObjectCallDataEvent: QCOMPARE(call.Event, TestEvent); Q_FALLTHROUGH();
    case ctkVTKConnection::SlotObjectCallData:
      QCOMPARE(call.CallData, static_cast<void*>(data.GetPointer()));
      Q_FALLTHROUGH();
    case ctkVTKConnection::SlotObject: QCOMPARE(call.Caller, subject.GetPointer()); break;
  }
}

//----------------------------------------------------------------------------
void ctkVTKObjectEventsObserverTester::unsupportedSlots_data()
{
  QTest::addColumn<QString>("slot");
  // The rows fail for different reasons: this slot exists but takes an int, the next has a
  // supported argument list but no such slot in Receiver, and the last has no argument list at
  // all.
  QTest::newRow("int argument") << QString(SLOT(onWrongType(int)));
  QTest::newRow("no such slot") << QString(SLOT(onMissing(vtkObject*)));
  QTest::newRow("not a signature") << QString("garbage");
}

//----------------------------------------------------------------------------
void ctkVTKObjectEventsObserverTester::unsupportedSlots()
{
  QFETCH(QString, slot);
  Receiver receiver;
  vtkNew<vtkObject> subject;
  // Must come before the call that warns. QtTest also fails the test when an announced message
  // does not arrive, so this checks that the refusal is reported.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ctkVTKConnection::setup failed"));
  const QByteArray slotText = slot.toLatin1();
  QVERIFY(receiver.qvtkConnect(subject, TestEvent, slotText.constData()).isEmpty());
  // A refused connection must leave nothing behind, neither an entry in the events observer nor a
  // callback on the VTK object.
  QCOMPARE(receiver.qvtkEventsObserver()->numberOfConnections(), 0);
  QVERIFY(!subject->HasObserver(TestEvent));
}

//----------------------------------------------------------------------------
void ctkVTKObjectEventsObserverTester::prioritiesOrderTheCalls()
{
  // Declared before the receivers, which hold its address, so it is destroyed after them.
  QList<QString> order;
  Receiver low("low", &order);
  Receiver high("high", &order);
  Receiver middle("middle", &order);
  Receiver middle2("middle2", &order);
  vtkNew<vtkObject> subject;
  // The receivers connect in the order low, middle, high, middle2, which differs from the expected
  // call order. VTK calls higher priorities first, here 10, then 0, then -5, and equal priorities
  // in the order they were added, which puts middle before middle2.
  low.qvtkConnect(subject, vtkCommand::ModifiedEvent, SLOT(onNoArgument()), -5.0f);
  middle.qvtkConnect(subject, vtkCommand::ModifiedEvent, SLOT(onNoArgument()));
  high.qvtkConnect(subject, vtkCommand::ModifiedEvent, SLOT(onNoArgument()), 10.0f);
  middle2.qvtkConnect(subject, vtkCommand::ModifiedEvent, SLOT(onNoArgument()), 0.0f);
  subject->Modified();
  QCOMPARE(order, (QList<QString>{ "high", "middle", "middle2", "low" }));
  QCOMPARE(high.qvtkEventsObserver()->connections().first()->priority(), 10.0f);
}

//----------------------------------------------------------------------------
void ctkVTKObjectEventsObserverTester::reconnectMovesTheConnection()
{
  Receiver receiver;
  vtkNew<vtkObject> a;
  vtkNew<vtkObject> b;
  // With no old object there is nothing to remove, so the call acts as a plain connect and returns
  // the new id.
  const QString first = receiver.qvtkReconnect(nullptr, a, vtkCommand::ModifiedEvent, SLOT(onObject(vtkObject*)));
  QVERIFY(!first.isEmpty());
  // Same object again: the connection is kept.
  QCOMPARE(receiver.qvtkReconnect(a, a, vtkCommand::ModifiedEvent, SLOT(onObject(vtkObject*))), first);
  QCOMPARE(receiver.qvtkEventsObserver()->numberOfConnections(), 1);

  const QString second = receiver.qvtkReconnect(a, b, vtkCommand::ModifiedEvent, SLOT(onObject(vtkObject*)));
  QVERIFY(!second.isEmpty());
  // Moving to another object makes a new connection with a new id. An id stored before the move no
  // longer names anything, so callers must keep the returned one.
  QVERIFY(second != first);
  QVERIFY(!receiver.qvtkIsConnected(a));
  QVERIFY(receiver.qvtkIsConnected(b, vtkCommand::ModifiedEvent, SLOT(onObject(vtkObject*))));
  // Asks VTK as well as the events observer: a connection could be forgotten by the observer while
  // its callback stayed on the object.
  QVERIFY(!a->HasObserver(vtkCommand::ModifiedEvent));
  a->Modified();
  b->Modified();
  QCOMPARE(receiver.Calls.size(), 1);
  // Both objects were modified but just one call arrived, so the caller shows that it came from
  // the new object.
  QCOMPARE(receiver.Calls.first().Caller, b.GetPointer());

  // To nothing: only removes.
  QVERIFY(receiver.qvtkReconnect(b, nullptr, vtkCommand::ModifiedEvent, SLOT(onObject(vtkObject*))).isEmpty());
  QCOMPARE(receiver.qvtkEventsObserver()->numberOfConnections(), 0);
  QVERIFY(!b->HasObserver(vtkCommand::ModifiedEvent));
  // Each connection also watches DeleteEvent to notice the end of its object. That second callback
  // has to go too, or it would be left on an object that nothing is connected to.
  QVERIFY(!b->HasObserver(vtkCommand::DeleteEvent));
}

//----------------------------------------------------------------------------
void ctkVTKObjectEventsObserverTester::reconnectFromAnyObject()
{
  Receiver receiver;
  vtkNew<vtkObject> a;
  vtkNew<vtkObject> b;
  vtkNew<vtkObject> c;
  // Each of the first two connections that follow differs from the moved one in what must protect
  // it: the second has another event, the third another slot.
  receiver.qvtkConnect(a, vtkCommand::ModifiedEvent, SLOT(onNoArgument()));
  receiver.qvtkConnect(a, TestEvent, SLOT(onNoArgument()));
  receiver.qvtkConnect(b, vtkCommand::ModifiedEvent, SLOT(onOther()));
  // This overload names no old object. It drops the connections that match the event, receiver and
  // slot on whatever object they are, then connects c.
  receiver.qvtkReconnect(c, vtkCommand::ModifiedEvent, &receiver, SLOT(onNoArgument()));
  // Only (ModifiedEvent, onNoArgument) moved.
  QVERIFY(!receiver.qvtkIsConnected(a, vtkCommand::ModifiedEvent));
  QVERIFY(receiver.qvtkIsConnected(a, TestEvent));
  QVERIFY(receiver.qvtkIsConnected(b, vtkCommand::ModifiedEvent, SLOT(onOther())));
  QVERIFY(receiver.qvtkIsConnected(c, vtkCommand::ModifiedEvent, SLOT(onNoArgument())));
  // Three connections, minus the one dropped from a, plus the one made on c.
  QCOMPARE(receiver.qvtkEventsObserver()->numberOfConnections(), 3);
}

//----------------------------------------------------------------------------
void ctkVTKObjectEventsObserverTester::disconnectWithWildcards()
{
  Receiver receiver;
  Receiver other;
  vtkNew<vtkObject> a;
  vtkNew<vtkObject> b;
  receiver.qvtkConnect(a, vtkCommand::ModifiedEvent, SLOT(onNoArgument()));
  receiver.qvtkConnect(a, TestEvent, SLOT(onOther()));
  receiver.qvtkConnect(b, vtkCommand::ModifiedEvent, SLOT(onNoArgument()));
  // The connection is held by the events observer of receiver but calls a slot of other. Holder
  // and target are separate, which is why the count below is 4 and why other has to be named to
  // match it.
  receiver.qvtkConnect(b, vtkCommand::ModifiedEvent, &other, SLOT(onNoArgument()));
  QCOMPARE(receiver.qvtkEventsObserver()->numberOfConnections(), 4);
  QVERIFY(receiver.qvtkIsConnected());
  // Null for the object, NoEvent for the event and null for the slot each match anything, so this
  // asks for whatever is connected to other.
  QVERIFY(receiver.qvtkIsConnected(nullptr, vtkCommand::NoEvent, &other, nullptr));

  // Any object, one event, this receiver: the other receiver's stays.
  QCOMPARE(receiver.qvtkDisconnect(nullptr, vtkCommand::ModifiedEvent), 2);
  // The two removed were the ModifiedEvent connections of receiver on a and b. Left are its
  // TestEvent connection on a and the one that targets other.
  QVERIFY(receiver.qvtkIsConnected(a, TestEvent));
  QVERIFY(receiver.qvtkIsConnected(b, vtkCommand::ModifiedEvent, &other, SLOT(onNoArgument())));
  // A slot that does not match removes nothing.
  QCOMPARE(receiver.qvtkDisconnect(a, TestEvent, SLOT(onNoArgument())), 0);
  // Everything of one object.
  QCOMPARE(receiver.qvtkDisconnect(a), 1);
  a->InvokeEvent(TestEvent);
  QCOMPARE(receiver.Calls.size(), 0);
  // By receiver only, across objects and events.
  QCOMPARE(receiver.qvtkDisconnect(nullptr, vtkCommand::NoEvent, &other, nullptr), 1);
  // That was the last ModifiedEvent connection on b, so its VTK callback must be gone as well.
  QVERIFY(!b->HasObserver(vtkCommand::ModifiedEvent));

  const QString id = receiver.qvtkConnect(a, TestEvent, SLOT(onOther()));
  receiver.qvtkConnect(b, TestEvent, SLOT(onOther()));
  QVERIFY(receiver.qvtkDisconnect(id));
  // An id works once: the second removal finds nothing and returns false.
  QVERIFY(!receiver.qvtkDisconnect(id));
  // The connection on a went by its id, so the one on b is all that is left to count.
  QCOMPARE(receiver.qvtkDisconnectAll(), 1);
  QVERIFY(!receiver.qvtkIsConnected());
}

//----------------------------------------------------------------------------
void ctkVTKObjectEventsObserverTester::deletingTheVTKObjectDropsConnections()
{
  Receiver receiver;
  // A plain pointer instead of vtkNew, so that the test decides when the object dies, in the
  // middle of the function.
  vtkObject* subject = vtkObject::New();
  receiver.qvtkConnect(subject, vtkCommand::ModifiedEvent, SLOT(onNoArgument()));
  // An explicit connection to DeleteEvent, besides the DeleteEvent callback that each connection
  // keeps for its own cleanup. The cleanup must not run ahead of this slot, or the slot would miss
  // its call.
  receiver.qvtkConnect(subject, vtkCommand::DeleteEvent, SLOT(onObject(vtkObject*)));
  QCOMPARE(receiver.qvtkEventsObserver()->numberOfConnections(), 2);
  subject->Delete();
  // The DeleteEvent slot was called, then both connections went.
  QCOMPARE(receiver.Calls.size(), 1);
  QCOMPARE(receiver.Calls.first().Slot, QString("onObject"));
  // From here on subject is a dead address: it may be compared and passed as a search key, but not
  // dereferenced.
  QCOMPARE(receiver.Calls.first().Caller, subject);
  QCOMPARE(receiver.qvtkEventsObserver()->numberOfConnections(), 0);
  QVERIFY(!receiver.qvtkIsConnected());
  // Disconnecting by the dead pointer is harmless.
  QCOMPARE(receiver.qvtkDisconnect(subject), 0);
  QCOMPARE(receiver.qvtkDisconnectAll(), 0);
}

//----------------------------------------------------------------------------
void ctkVTKObjectEventsObserverTester::deletingTheReceiverDropsConnections()
{
  // A separate events observer, not the receiver's own. It outlives the receiver, so the
  // connection can go only because the receiver's destruction is noticed, not because its holder
  // went too.
  ctkVTKObjectEventsObserver observer;
  vtkNew<vtkObject> subject;
  Receiver* receiver = new Receiver;
  Receiver survivor;
  QVERIFY(!observer.addConnection(subject, vtkCommand::ModifiedEvent, receiver, SLOT(onNoArgument())).isEmpty());
  QVERIFY(!observer.addConnection(subject, vtkCommand::ModifiedEvent, &survivor, SLOT(onNoArgument())).isEmpty());
  subject->Modified();
  QCOMPARE(receiver->Calls.size(), 1);
  delete receiver;
  // The connection to the survivor stays although it shares the object and the event with the
  // dropped one.
  QCOMPARE(observer.numberOfConnections(), 1);
  subject->Modified();
  // One call from before the deletion and one from after it.
  QCOMPARE(survivor.Calls.size(), 2);
  QCOMPARE(observer.removeAllConnections(), 1);
  QVERIFY(!subject->HasObserver(vtkCommand::ModifiedEvent));
  QVERIFY(!subject->HasObserver(vtkCommand::DeleteEvent));

  // The observer itself going removes what it holds.
  {
    ctkVTKObjectEventsObserver shortLived;
    shortLived.addConnection(subject, vtkCommand::ModifiedEvent, &survivor, SLOT(onNoArgument()));
    // Proves that the callback was there, so the check after the scope shows a removal and not a
    // connection that was never made.
    QVERIFY(subject->HasObserver(vtkCommand::ModifiedEvent));
  }
  QVERIFY(!subject->HasObserver(vtkCommand::ModifiedEvent));
}

//----------------------------------------------------------------------------
void ctkVTKObjectEventsObserverTester::queuedConnectionsDeliver()
{
  Receiver receiver;
  vtkNew<vtkObject> subject;
  // A queued call carries the void pointer, not what it points to. The payload must therefore
  // still exist when the event loop delivers the call, as it does in this scope.
  int payload = 42;
  receiver.qvtkConnect(subject, TestEvent, SLOT(onObjectCallDataEvent(vtkObject*, void*, unsigned long)), 0.0f,
    Qt::QueuedConnection);
  subject->InvokeEvent(TestEvent, &payload);
  // InvokeEvent has returned, yet nothing is called until the receiver's thread processes its
  // events.
  QCOMPARE(receiver.Calls.size(), 0);
  QCoreApplication::processEvents();
  QCOMPARE(receiver.Calls.size(), 1);
  QCOMPARE(receiver.Calls.first().CallData, static_cast<void*>(&payload));
  QCOMPARE(receiver.Calls.first().Caller, subject.GetPointer());
  QCOMPARE(receiver.Calls.first().Event, TestEvent);
  QCOMPARE(receiver.qvtkEventsObserver()->connections().first()->type(), Qt::QueuedConnection);
}

//----------------------------------------------------------------------------
void ctkVTKObjectEventsObserverTester::workerThreadEventsReachTheReceiverThread()
{
  Receiver receiver;
  vtkNew<vtkObject> subject;
  receiver.qvtkConnect(subject, vtkCommand::ModifiedEvent, SLOT(onObject(vtkObject*)));
  // The connection has the default type, and the event is raised from a thread other than the
  // receiver's.
  std::thread worker([&] { subject->Modified(); });
  // Joining first makes the next check meaningful: Modified() has finished, so zero calls means
  // that the call is waiting, not that the event has yet to happen.
  worker.join();
  QCOMPARE(receiver.Calls.size(), 0); // queued to the receiver's thread
  // Runs the event loop until the count is reached or the time is up. A plain comparison would
  // fail, since nothing else here processes events.
  QTRY_COMPARE(receiver.Calls.size(), 1);
  // The slot ran in the receiver's thread, although the worker raised the event.
  QCOMPARE(receiver.Calls.first().Thread, QThread::currentThread());
  QCOMPARE(receiver.Calls.first().Caller, subject.GetPointer());
}

//----------------------------------------------------------------------------
void ctkVTKObjectEventsObserverTester::blocking()
{
  Receiver receiver;
  vtkNew<vtkObject> a;
  vtkNew<vtkObject> b;
  const QString idA = receiver.qvtkConnect(a, vtkCommand::ModifiedEvent, SLOT(onNoArgument()));
  receiver.qvtkConnect(b, vtkCommand::ModifiedEvent, SLOT(onOther()));

  // Blocking by id returns the state from before the call: false here, and true when the block is
  // lifted below.
  QCOMPARE(receiver.qvtkBlock(idA, true), false);
  a->Modified();
  b->Modified();
  QCOMPARE(receiver.Calls.size(), 1);
  QCOMPARE(receiver.Calls.last().Slot, QString("onOther"));
  QCOMPARE(receiver.qvtkBlock(idA, false), true);
  a->Modified();
  QCOMPARE(receiver.Calls.size(), 2);

  // Blocking by object returns the number of connections concerned instead of an earlier state.
  QCOMPARE(receiver.qvtkBlock(b), 1);
  b->Modified();
  QCOMPARE(receiver.Calls.size(), 2);
  QCOMPARE(receiver.qvtkUnblock(b), 1);
  b->Modified();
  QCOMPARE(receiver.Calls.size(), 3);

  QCOMPARE(receiver.qvtkBlockAll(), false);
  QVERIFY(receiver.qvtkEventsObserver()->connectionsBlocked());
  // New connections start blocked while all are blocked.
  vtkNew<vtkObject> c;
  receiver.qvtkConnect(c, vtkCommand::ModifiedEvent, SLOT(onNoArgument()));
  a->Modified();
  b->Modified();
  c->Modified();
  // The three objects were modified and the count is still 3, so the connection made on c during
  // the block is silent as well.
  QCOMPARE(receiver.Calls.size(), 3);
  // Returns the earlier state, true. Lifting the general block also frees the connection that was
  // made under it, as the next call from c shows.
  QCOMPARE(receiver.qvtkUnblockAll(), true);
  c->Modified();
  QCOMPARE(receiver.Calls.size(), 4);

  // A blocked connection still goes with its object.
  vtkObject* d = vtkObject::New();
  const QString idD = receiver.qvtkConnect(d, vtkCommand::ModifiedEvent, SLOT(onNoArgument()));
  receiver.qvtkBlock(idD, true);
  d->Delete();
  QVERIFY(!receiver.qvtkEventsObserver()->connection(idD));
  // The id of a dropped connection is unknown by now, so blocking it warns and returns false.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("blockConnection failed"));
  QCOMPARE(receiver.qvtkBlock(idD, true), false);
}

//----------------------------------------------------------------------------
void ctkVTKObjectEventsObserverTester::uniqueConnections()
{
  Receiver receiver;
  vtkNew<vtkObject> subject;
  const QString first =
    receiver.qvtkConnect(subject, vtkCommand::ModifiedEvent, SLOT(onNoArgument()), 0.0f, Qt::UniqueConnection);
  const QString again =
    receiver.qvtkConnect(subject, vtkCommand::ModifiedEvent, SLOT(onNoArgument()), 0.0f, Qt::UniqueConnection);
  // A duplicate under Qt::UniqueConnection is not an error, unlike in QObject::connect: the id of
  // the existing connection comes back.
  QCOMPARE(again, first);
  QCOMPARE(receiver.qvtkEventsObserver()->numberOfConnections(), 1);
  subject->Modified();
  QCOMPARE(receiver.Calls.size(), 1);
  // Without the flag a second connection is made and both are called.
  QVERIFY(receiver.qvtkConnect(subject, vtkCommand::ModifiedEvent, SLOT(onNoArgument())) != first);
  subject->Modified();
  // One call from the first Modified() and two from the second, as the slot is now connected
  // twice.
  QCOMPARE(receiver.Calls.size(), 3);
}

//----------------------------------------------------------------------------
void ctkVTKObjectEventsObserverTester::slotRemovingItsOwnConnection()
{
  Receiver receiver;
  Receiver later;
  vtkNew<vtkObject> subject;
  // The priorities 1, 0 and -1 fix the order: the disconnecting slot runs first, while the two
  // others are still to be called in the same event.
  receiver.qvtkConnect(subject, vtkCommand::ModifiedEvent, SLOT(onDisconnecting()), 1.0f);
  receiver.qvtkConnect(subject, vtkCommand::ModifiedEvent, SLOT(onNoArgument()), 0.0f);
  later.qvtkConnect(subject, vtkCommand::ModifiedEvent, SLOT(onNoArgument()), -1.0f);
  subject->Modified();
  // The first slot removed both of the receiver's connections during the event.
  QCOMPARE(receiver.Calls.size(), 1);
  // VTK goes on to the observers that remain, so the removal does not cut the event short for
  // another receiver.
  QCOMPARE(later.Calls.size(), 1);
  subject->Modified();
  QCOMPARE(receiver.Calls.size(), 1);
  QCOMPARE(later.Calls.size(), 2);
}

//----------------------------------------------------------------------------
void ctkVTKObjectEventsObserverTester::connectionFactory()
{
  ctkVTKConnectionFactory* original = ctkVTKConnectionFactory::instance();
  QVERIFY(original);
  ctkVTKConnectionFactory::setInstance(new CountingFactory);
  // The counts are static, so they are cleared after the factory is installed and before the first
  // connection is made.
  CountingConnection::Added = 0;
  CountingConnection::Removed = 0;
  {
    Receiver receiver;
    vtkNew<vtkObject> a;
    vtkNew<vtkObject> b;
    const QString id = receiver.qvtkConnect(a, vtkCommand::ModifiedEvent, SLOT(onNoArgument()));
    ctkVTKConnection* connection = receiver.qvtkEventsObserver()->connection(id);
    QVERIFY(qobject_cast<CountingConnection*>(connection));
    QCOMPARE(connection->parent(), receiver.qvtkEventsObserver());
    QCOMPARE(connection->receiver(), &receiver);
    QCOMPARE(connection->vtkobject(), a.GetPointer());
    // The callback command leads back to its connection. A callback made by someone else gives
    // null, as checked next, so callers can tell the two apart.
    QCOMPARE(ctkVTKConnection::connectionFromCallback(connection->callbackCommand()), connection);
    vtkNew<vtkCallbackCommand> foreign;
    QVERIFY(ctkVTKConnection::connectionFromCallback(foreign) == nullptr);
    QCOMPARE(CountingConnection::Added, 2); // the event and DeleteEvent
    a->Modified();
    QCOMPARE(receiver.Calls.size(), 1);

    receiver.qvtkReconnect(a, b, vtkCommand::ModifiedEvent, SLOT(onNoArgument()));
    QCOMPARE(CountingConnection::Removed, 2); // through the subclass, also on destruction
    // Two observers for the connection to a and two for the one that replaced it on b.
    QCOMPARE(CountingConnection::Added, 4);
  }
  // Locals go in reverse order, so b is deleted before the receiver and its DeleteEvent drops the
  // last connection. Its two observers bring the count from 2 to 4.
  QCOMPARE(CountingConnection::Removed, 4);
  // Null brings back the default kind of connection, which the last check confirms. Tests that run
  // later would otherwise get the counting one.
  ctkVTKConnectionFactory::setInstance(nullptr);
  Receiver receiver;
  vtkNew<vtkObject> c;
  const QString id = receiver.qvtkConnect(c, vtkCommand::ModifiedEvent, SLOT(onNoArgument()));
  QVERIFY(!qobject_cast<CountingConnection*>(receiver.qvtkEventsObserver()->connection(id)));
}

//-----------------------------------------------------------------------------
void ctkVTKObjectEventsObserverTester::errorLogHandlerCatchesVTKMessages()
{
  ctkErrorLogModel model;
  ctkVTKErrorLogMessageHandler* handler = new ctkVTKErrorLogMessageHandler;
  QVERIFY(model.registerMsgHandler(handler));
  QCOMPARE(handler->handlerName(), QString("VTK"));
  handler->setEnabled(true);
  vtkNew<vtkObject> object;
  // The four messages take different ways into VTK's output window: the warning and error macros
  // with an object, the generic macro without one, and raw text.
  vtkWarningWithObjectMacro(object, "a VTK warning");
  vtkErrorWithObjectMacro(object, "a VTK error");
  vtkGenericWarningMacro("a generic warning");
  vtkOutputWindowDisplayText("plain text");
  QCOMPARE(model.logEntryCount(), 4);
  // VTK's macros wrap the message in further text, such as the source position, so the entry is
  // searched for it. The raw text below comes through as it is and is compared exactly.
  QVERIFY(model.logEntryDescription(0).contains("a VTK warning"));
  QCOMPARE(model.logEntryLevel(0), ctkErrorLogLevel::Warning);
  QCOMPARE(model.logEntryOrigin(0), QString("VTK"));
  QVERIFY(model.logEntryDescription(1).contains("a VTK error"));
  QCOMPARE(model.logEntryLevel(1), ctkErrorLogLevel::Error);
  QCOMPARE(model.logEntryLevel(2), ctkErrorLogLevel::Warning);
  QCOMPARE(model.logEntryDescription(3), QString("plain text"));
  // Text without a severity is logged as Info.
  QCOMPARE(model.logEntryLevel(3), ctkErrorLogLevel::Info);
}

void ctkVTKObjectEventsObserverTester::errorLogHandlerGivesBackPreviousWindow()
{
  // VTK creates its output window on the first request, so there is an instance to compare with
  // even if nothing was printed yet.
  vtkOutputWindow* before = vtkOutputWindow::GetInstance();
  {
    ctkErrorLogModel model;
    ctkVTKErrorLogMessageHandler* handler = new ctkVTKErrorLogMessageHandler;
    model.registerMsgHandler(handler);
    handler->setEnabled(true);
    QVERIFY(vtkOutputWindow::GetInstance() != before);
    handler->setEnabled(false);
    QCOMPARE(vtkOutputWindow::GetInstance(), before);
    // Enabled again on purpose: the handler is still in place when the model goes, so the check
    // after the scope covers a handler that nobody disabled.
    handler->setEnabled(true);
    vtkNew<vtkObject> object;
    vtkWarningWithObjectMacro(object, "caught");
    QCOMPARE(model.logEntryCount(), 1);
  }
  // The model's destruction disabled its handlers.
  QCOMPARE(vtkOutputWindow::GetInstance(), before);
}

// No widget is used, so an application object without a GUI is enough. It is still needed to
// deliver the queued calls.
QTEST_GUILESS_MAIN(ctkVTKObjectEventsObserverTester)
#include "ctkVTKObjectEventsObserverTest.moc"
