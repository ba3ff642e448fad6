// VTK-to-Qt connections made through the broker connection factory are
// event broker observations: added, removed, prioritised and delivered.

#include <qKSDLConnectionFactory.h>
#include <qKSDLEventBrokerConnection.h>

#include <ctkVTKObject.h>
#include <ctkVTKConnectionFactory.h>

#include <vtkEventBroker.h>
#include <vtkObservation.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkObject.h>

#include <QCoreApplication>
#include <QTest>

#include <memory>

class qKSDLConnectionCounter : public QObject
{
  Q_OBJECT
  QVTK_OBJECT
public:
  int Calls = 0;
public Q_SLOTS:
  void onModified() { ++this->Calls; }
};

class qKSDLConnectionFactoryTester : public QObject
{
  Q_OBJECT
private slots:
  void initTestCase()
  {
    ctkVTKConnectionFactory::setInstance(new qKSDLConnectionFactory);
  }
  void connectionsAreBrokerObservations();
  void reconnectMovesTheObservation();
  void priorityReachesTheBroker();
};

//-----------------------------------------------------------------------------
void qKSDLConnectionFactoryTester::connectionsAreBrokerObservations()
{
  vtkEventBroker* broker = vtkEventBroker::GetInstance();
  vtkNew<vtkObject> node;
  auto first = std::make_unique<qKSDLConnectionCounter>();
  qKSDLConnectionCounter second;
  first->qvtkConnect(node, vtkCommand::ModifiedEvent, first.get(), SLOT(onModified()));
  second.qvtkConnect(node, vtkCommand::ModifiedEvent, &second, SLOT(onModified()));
  vtkEventBroker::ObservationVector observations = broker->GetObservations(node, vtkCommand::ModifiedEvent);
  QCOMPARE(int(observations.size()), 2);
  for (vtkObservation* observation : observations)
  {
    QVERIFY(!observation->GetObserver());
    QVERIFY(observation->GetCallbackCommand());
    QVERIFY(qobject_cast<qKSDLEventBrokerConnection*>(ctkVTKConnection::connectionFromCallback(observation->GetCallbackCommand())));
  }
  node->Modified();
  QCOMPARE(first->Calls, 1);
  QCOMPARE(second.Calls, 1);
  // destroying one widget leaves the other's observation and slot
  first.reset();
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
  counter.qvtkReconnect(nullptr, a, vtkCommand::ModifiedEvent, &counter, SLOT(onModified()));
  QCOMPARE(int(broker->GetObservations(a, vtkCommand::ModifiedEvent).size()), 1);
  counter.qvtkReconnect(a, b, vtkCommand::ModifiedEvent, &counter, SLOT(onModified()));
  QCOMPARE(int(broker->GetObservations(a, vtkCommand::ModifiedEvent).size()), 0);
  QCOMPARE(int(broker->GetObservations(b, vtkCommand::ModifiedEvent).size()), 1);
  a->Modified();
  QCOMPARE(counter.Calls, 0);
  b->Modified();
  QCOMPARE(counter.Calls, 1);
}

//-----------------------------------------------------------------------------
void qKSDLConnectionFactoryTester::priorityReachesTheBroker()
{
  vtkNew<vtkObject> node;
  qKSDLConnectionCounter counter;
  counter.qvtkConnect(node, vtkCommand::ModifiedEvent, &counter, SLOT(onModified()), 2.5f);
  vtkEventBroker::ObservationVector observations = vtkEventBroker::GetInstance()->GetObservations(node, vtkCommand::ModifiedEvent);
  QCOMPARE(int(observations.size()), 1);
  QCOMPARE(observations[0]->GetPriority(), 2.5f);
}

QTEST_GUILESS_MAIN(qKSDLConnectionFactoryTester)
#include "qKSDLConnectionFactoryTest.moc"
