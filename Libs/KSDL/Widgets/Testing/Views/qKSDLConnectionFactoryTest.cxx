// VTK-to-Qt connections made through the broker connection factory are
// event broker observations: added, removed, prioritised and delivered.

#include <qKSDLConnectionFactory.h>
#include <qKSDLEventBrokerConnection.h>

#include <ctkVTKObject.h>
#include <ctkVTKConnectionFactory.h>
#include <ctkVTKObjectEventsObserver.h>

#include <vtkEventBroker.h>
#include <vtkObservation.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkObject.h>

#include <QCoreApplication>
#include <QTest>

#include <memory>

// Serves as both owner and receiver of the connections: QVTK_OBJECT supplies the qvtk calls, and
// the same object's slot counts deliveries. Destroying a counter therefore also ends the
// connections it made.
class qKSDLConnectionCounter : public QObject
{
  Q_OBJECT
  QVTK_OBJECT
public:
  int Calls = 0;
public Q_SLOTS:
  // Takes no arguments because a Qt slot may accept fewer than the signal sends. It is looked up
  // by the text in SLOT(onModified()), so renaming it breaks the connections at run time, not at
  // compile time.
  void onModified() { ++this->Calls; }
};

// Qt Test runs initTestCase() first and then the other slots in declaration order. The tests that
// connect through a counter rely on the factory installed there.
class qKSDLConnectionFactoryTester : public QObject
{
  Q_OBJECT
private slots:
  void initTestCase();
  void factoryMakesBrokerConnections();
  void connectionsAreBrokerObservations();
  void reconnectMovesTheObservation();
  void priorityReachesTheBroker();
  void removedConnectionLeavesNoObservation();
  void deletedSubjectLeavesNoObservation();
};

//-----------------------------------------------------------------------------
void qKSDLConnectionFactoryTester::initTestCase()
{
  // before the factory is installed, connections observe the object itself
  vtkNew<vtkObject> node;
  qKSDLConnectionCounter counter;
  // Must come before setInstance() below, since the factory in place when a connection is made
  // decides its kind.
  counter.qvtkConnect(node, vtkCommand::ModifiedEvent, &counter, SLOT(onModified()));
  QVERIFY(node->HasObserver(vtkCommand::ModifiedEvent));
  // Zero here, together with HasObserver() above, shows that the observer sits on the node and the
  // broker knows nothing of it.
  QCOMPARE(int(vtkEventBroker::GetInstance()->GetObservations(node, vtkCommand::ModifiedEvent).size()), 0);
  node->Modified();
  QCOMPARE(counter.Calls, 1);
  QVERIFY(!counter.findChild<qKSDLEventBrokerConnection*>());

  // The instance is process-wide and is not put back afterwards, so later tests get broker
  // connections from qvtkConnect().
  ctkVTKConnectionFactory::setInstance(new qKSDLConnectionFactory);

  // the tie made before stays CTK's own
  node->Modified();
  QCOMPARE(counter.Calls, 2);
  QCOMPARE(int(vtkEventBroker::GetInstance()->GetObservations(node, vtkCommand::ModifiedEvent).size()), 0);
}

//-----------------------------------------------------------------------------
void qKSDLConnectionFactoryTester::factoryMakesBrokerConnections()
{
  qKSDLConnectionFactory factory;
  ctkVTKObjectEventsObserver observer;
  // The observer becomes the parent, so if a check below fails and returns early, the observer's
  // destructor still frees the connection.
  ctkVTKConnection* connection = factory.createConnection(&observer);
  QVERIFY(qobject_cast<qKSDLEventBrokerConnection*>(connection));
  QCOMPARE(connection->parent(), static_cast<QObject*>(&observer));
  // a class of its own that adds no signals, slots or properties
  const QMetaObject* meta = connection->metaObject();
  // The class name differs from the base only if the subclass has its own Q_OBJECT.
  QCOMPARE(QString(meta->className()), QString("qKSDLEventBrokerConnection"));
  QCOMPARE(QString(meta->superClass()->className()), QString("ctkVTKConnection"));
  // methodCount() includes inherited methods and methodOffset() is the index of the first own one,
  // so equal values mean none were added. With 7 inherited methods and one new slot, they would be
  // 8 and 7.
  QCOMPARE(meta->methodCount(), meta->methodOffset());
  QCOMPARE(meta->propertyCount(), meta->propertyOffset());
  delete connection;
  QVERIFY(observer.children().isEmpty());
}

//-----------------------------------------------------------------------------
void qKSDLConnectionFactoryTester::connectionsAreBrokerObservations()
{
  vtkEventBroker* broker = vtkEventBroker::GetInstance();
  vtkNew<vtkObject> node;
  // Held by pointer so that it can be destroyed halfway through the test while second lives on.
  auto first = std::make_unique<qKSDLConnectionCounter>();
  qKSDLConnectionCounter second;
  first->qvtkConnect(node, vtkCommand::ModifiedEvent, first.get(), SLOT(onModified()));
  second.qvtkConnect(node, vtkCommand::ModifiedEvent, &second, SLOT(onModified()));
  vtkEventBroker::ObservationVector observations = broker->GetObservations(node, vtkCommand::ModifiedEvent);
  QCOMPARE(int(observations.size()), 2);
  for (vtkObservation* observation : observations)
  {
    // These observations carry a callback command instead of an observer object; the connection is
    // found again from that command.
    QVERIFY(!observation->GetObserver());
    QVERIFY(observation->GetCallbackCommand());
    QVERIFY(qobject_cast<qKSDLEventBrokerConnection*>(
      ctkVTKConnection::connectionFromCallback(observation->GetCallbackCommand())));
  }
  node->Modified();
  QCOMPARE(first->Calls, 1);
  QCOMPARE(second.Calls, 1);
  // destroying one widget leaves the other's observation and slot
  first.reset();
  // Queried afresh because the vector above holds plain pointers, and the one belonging to first
  // is now gone.
  QCOMPARE(int(broker->GetObservations(node, vtkCommand::ModifiedEvent).size()), 1);
  node->Modified();
  QCOMPARE(second.Calls, 2);
  second.qvtkDisconnect(node, vtkCommand::ModifiedEvent, &second, SLOT(onModified()));
  QCOMPARE(int(broker->GetObservations(node, vtkCommand::ModifiedEvent).size()), 0);
}

//-----------------------------------------------------------------------------
void qKSDLConnectionFactoryTester::reconnectMovesTheObservation()
{
  vtkEventBroker* broker = vtkEventBroker::GetInstance();
  vtkNew<vtkObject> a;
  vtkNew<vtkObject> b;
  qKSDLConnectionCounter counter;
  // With a null old subject there is nothing to disconnect, so this acts as a plain connect.
  counter.qvtkReconnect(nullptr, a, vtkCommand::ModifiedEvent, &counter, SLOT(onModified()));
  QCOMPARE(int(broker->GetObservations(a, vtkCommand::ModifiedEvent).size()), 1);
  counter.qvtkReconnect(a, b, vtkCommand::ModifiedEvent, &counter, SLOT(onModified()));
  QCOMPARE(int(broker->GetObservations(a, vtkCommand::ModifiedEvent).size()), 0);
  QCOMPARE(int(broker->GetObservations(b, vtkCommand::ModifiedEvent).size()), 1);
  a->Modified();
  // A leftover tie to a would make this 1, and the check after b->Modified() would then read 2.
  QCOMPARE(counter.Calls, 0);
  b->Modified();
  QCOMPARE(counter.Calls, 1);
}

//-----------------------------------------------------------------------------
void qKSDLConnectionFactoryTester::priorityReachesTheBroker()
{
  vtkNew<vtkObject> node;
  qKSDLConnectionCounter counter;
  // A fractional priority also shows that the value is not cut to an integer on its way to the
  // broker.
  counter.qvtkConnect(node, vtkCommand::ModifiedEvent, &counter, SLOT(onModified()), 2.5f);
  vtkEventBroker::ObservationVector observations =
    vtkEventBroker::GetInstance()->GetObservations(node, vtkCommand::ModifiedEvent);
  // Returns from the test on a mismatch, which guards the index 0 below.
  QCOMPARE(int(observations.size()), 1);
  QCOMPARE(observations[0]->GetPriority(), 2.5f);
}

//-----------------------------------------------------------------------------
void qKSDLConnectionFactoryTester::removedConnectionLeavesNoObservation()
{
  vtkEventBroker* broker = vtkEventBroker::GetInstance();
  // The broker is shared by the whole process, so totals are compared with this starting count
  // instead of with zero.
  const int before = broker->GetNumberOfObservations();
  vtkNew<vtkObject> node;
  qKSDLConnectionCounter counter;
  // (CTK also watches the subject's deletion, through the broker as well)
  const QString id = counter.qvtkConnect(node, vtkCommand::ModifiedEvent, &counter, SLOT(onModified()));
  // A second event on the same node, to show that removing one connection by its id spares the
  // other.
  counter.qvtkConnect(node, vtkCommand::DeleteEvent, &counter, SLOT(onModified()));
  vtkEventBroker::ObservationVector observations = broker->GetObservations(node, vtkCommand::ModifiedEvent);
  QCOMPARE(int(observations.size()), 1);
  QVERIFY(!observations[0]->GetScript() || !*observations[0]->GetScript());
  QVERIFY(!observations[0]->GetObserver());
  QCOMPARE(observations[0]->GetSubject(), static_cast<vtkObject*>(node));
  // the broker calls the connection and counts the call
  node->Modified();
  QCOMPARE(counter.Calls, 1);
  // QCOMPARE needs the same type on both sides, hence the unsigned long literal.
  QCOMPARE(observations[0]->GetInvocationCount(), 1ul);

  // the connection is destroyed: its observation goes, the other stays
  QVERIFY(counter.qvtkDisconnect(id));
  QCOMPARE(int(broker->GetObservations(node, vtkCommand::ModifiedEvent).size()), 0);
  // Checked for presence only, because CTK's own deletion watch may be counted beside the
  // connection made above.
  QVERIFY(!broker->GetObservations(node, vtkCommand::DeleteEvent).empty());
  node->Modified();
  QCOMPARE(counter.Calls, 1);
  counter.qvtkDisconnectAll();
  // Without an event argument this covers every event on the node, the deletion watch included.
  QCOMPARE(int(broker->GetObservations(node).size()), 0);
  QCOMPARE(broker->GetNumberOfObservations(), before);
}

//-----------------------------------------------------------------------------
void qKSDLConnectionFactoryTester::deletedSubjectLeavesNoObservation()
{
  vtkEventBroker* broker = vtkEventBroker::GetInstance();
  const int before = broker->GetNumberOfObservations();
  qKSDLConnectionCounter counter;
  {
    // The only reference to the node, so the closing brace deletes it while the counter is still
    // alive.
    vtkNew<vtkObject> node;
    counter.qvtkConnect(node, vtkCommand::ModifiedEvent, &counter, SLOT(onModified()));
    // Not compared with before + 1, since the deletion watch adds to the total.
    QVERIFY(broker->GetNumberOfObservations() > before);
  }
  // the subject went first: no observation is left behind, and the
  // connection's later destruction removes nothing else
  QCOMPARE(broker->GetNumberOfObservations(), before);
  // Runs after the subject is gone. Removing an unrelated observation here would drop the total
  // below before.
  counter.qvtkDisconnectAll();
  QCOMPARE(broker->GetNumberOfObservations(), before);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc include that follows
// is required because the Q_OBJECT classes are defined in a source file.
QTEST_GUILESS_MAIN(qKSDLConnectionFactoryTester)
#include "qKSDLConnectionFactoryTest.moc"
