// Tests of the command-line module node: parameters, status, copies, scene
// file attributes and registration in a scene.

#include <vtkKSDLCommandLineModuleNode.h>

#include <vtkKSDLScene.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <QTest>

#include <sstream>
#include <vector>

class KSDLCLITest : public QObject
{
  Q_OBJECT
private slots:
  void testParameters_data();
  void testParameters();
  void testStatusAndEvents();
  void testCopy();
  void testXMLAttributes();
  void testRegisteredInScene();
};

void KSDLCLITest::testParameters_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("value");
  QTest::addColumn<bool>("accepted");
  QTest::newRow("plain") << "inputVolume" << "vtkKSDLScalarVolumeNode1" << true;
  QTest::newRow("dotted") << "threshold.lower" << "-1.5" << true;
  QTest::newRow("value with spaces and quotes") << "label" << "a \"b\" <c>" << true;
  QTest::newRow("empty name") << "" << "x" << false;
  QTest::newRow("name with space") << "bad name" << "x" << false;
  QTest::newRow("name with quote") << "bad\"name" << "x" << false;
}

void KSDLCLITest::testParameters()
{
  QFETCH(QString, name);
  QFETCH(QString, value);
  QFETCH(bool, accepted);
  vtkNew<vtkKSDLCommandLineModuleNode> node;
  if (!accepted)
  {
    node->GlobalWarningDisplayOff();
  }
  QCOMPARE(node->SetParameterAsString(name.toStdString(), value.toStdString()), accepted);
  QCOMPARE(node->HasParameter(name.toStdString()), accepted);
  QCOMPARE(QString::fromStdString(node->GetParameterAsString(name.toStdString())), accepted ? value : QString());
}

void KSDLCLITest::testStatusAndEvents()
{
  vtkNew<vtkKSDLCommandLineModuleNode> node;
  int modified = 0;
  vtkNew<vtkCallbackCommand> command;
  command->SetClientData(&modified);
  command->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  node->AddObserver(vtkCommand::ModifiedEvent, command);

  QCOMPARE(node->GetStatus(), int(vtkKSDLCommandLineModuleNode::Idle));
  QVERIFY(!node->IsBusy());
  node->SetStatus(vtkKSDLCommandLineModuleNode::Running);
  QVERIFY(node->IsBusy());
  QCOMPARE(node->GetStatusString(), std::string("Running"));
  node->SetStatus(vtkKSDLCommandLineModuleNode::Running);
  QCOMPARE(modified, 1);
  node->SetStatus(vtkKSDLCommandLineModuleNode::CompletedWithErrors);
  QVERIFY(!node->IsBusy());
  QCOMPARE(node->GetStatusString(), std::string("CompletedWithErrors"));
  node->SetProgress(2.0);
  QCOMPARE(node->GetProgress(), 1.0);
  node->SetParameterAsString("a", "1");
  node->SetParameterAsString("a", "1");
  QCOMPARE(modified, 4);
  node->ClearParameter("a");
  node->ClearParameter("a");
  QCOMPARE(modified, 5);
  QCOMPARE(node->GetNumberOfParameters(), 0);
}

void KSDLCLITest::testCopy()
{
  vtkNew<vtkKSDLCommandLineModuleNode> source;
  source->SetModuleName("Threshold Scalar Volume");
  source->SetParameterAsString("lower", "10");
  source->SetStatus(vtkKSDLCommandLineModuleNode::Completed);
  vtkNew<vtkKSDLCommandLineModuleNode> target;
  target->CopyContent(source, true);
  QCOMPARE(target->GetModuleName(), std::string("Threshold Scalar Volume"));
  QCOMPARE(target->GetParameterAsString("lower"), std::string("10"));
  QCOMPARE(target->GetStatus(), int(vtkKSDLCommandLineModuleNode::Completed));
}

void KSDLCLITest::testXMLAttributes()
{
  vtkNew<vtkKSDLCommandLineModuleNode> node;
  node->SetModuleName("Cast");
  node->SetParameterAsString("type", "Float");
  std::ostringstream xml;
  node->WriteXML(xml, 0);
  const std::string text = xml.str();
  QVERIFY(text.find("moduleName=\"Cast\"") != std::string::npos);
  QVERIFY(text.find("parameter_type=\"Float\"") != std::string::npos);

  const char* attributes[] = { "moduleName", "Resample", "status", "32", "parameter_spacing", "1,1,2", nullptr };
  vtkNew<vtkKSDLCommandLineModuleNode> read;
  read->ReadXMLAttributes(attributes);
  QCOMPARE(read->GetModuleName(), std::string("Resample"));
  QCOMPARE(read->GetStatus(), int(vtkKSDLCommandLineModuleNode::Completed));
  QCOMPARE(read->GetParameterAsString("spacing"), std::string("1,1,2"));
}

void KSDLCLITest::testRegisteredInScene()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLCommandLineModuleNode> prototype;
  scene->RegisterNodeClass(prototype);
  QVERIFY(scene->IsNodeClassRegistered("vtkKSDLCommandLineModuleNode"));
  QCOMPARE(scene->GetClassNameByTag("CommandLineModule"), std::string("vtkKSDLCommandLineModuleNode"));
  vtkKSDLNode* node = scene->AddNewNodeByClass("vtkKSDLCommandLineModuleNode", "Run");
  QVERIFY(node);
  QVERIFY(vtkKSDLCommandLineModuleNode::SafeDownCast(node));
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLCommandLineModuleNode"), 1);
  QVERIFY(node->GetHideFromEditors());
}

QTEST_GUILESS_MAIN(KSDLCLITest)
#include "KSDLCLITest.moc"
