// Tests of the command-line module node: parameters, status, copies, scene
// file attributes and registration in a scene.

#include <vtkKSDLCommandLineModuleNode.h>

#include <ModuleDescription.h>
#include <ModuleDescriptionParser.h>

#include <vtkKSDLScene.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <QTest>

#include <functional>
#include <sstream>
#include <vector>

// Qt Test runs the slots in the order declared here. A slot whose name ends in _data fills the
// table for the slot it is named after, which then runs once per row. The slots build their own
// nodes, but the registered module descriptions and VTK's global warning switch outlive a slot, so
// a test that registers a description needs a title of its own.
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
  void testTypedValuesReadBack_data();
  void testTypedValuesReadBack();
  void testDescriptionDefaults();
  void testAutoRunEvents();
  void testCancelAndTexts();
};

namespace
{
// The fixture has one plain parameter, count with the default 5, and one node parameter, input on
// the input channel, so that tests can tell the two kinds apart. The title goes into the XML as it
// is and must not hold characters such as < or &.
ModuleDescription fixtureDescription(const std::string& title)
{
  ModuleDescription description;
  ModuleDescriptionParser parser;
  const std::string xml =
    "<?xml version=\"1.0\"?><executable><title>" + title +
    "</title><parameters><label>P</label>"
    "<integer><name>count</name><label>C</label><longflag>count</longflag><default>5</default></integer>"
    "<image><name>input</name><label>I</label><channel>input</channel><index>0</index></image>"
    "</parameters></executable>";
  parser.Parse(xml, description);
  return description;
}

// Counts how often the object raises the event while the action runs. The callback writes to the
// local count through its client data, so the observer has to be removed before the function
// returns.
int countEvents(vtkObject* object, unsigned long event, const std::function<void()>& action)
{
  int count = 0;
  vtkNew<vtkCallbackCommand> callback;
  callback->SetClientData(&count);
  callback->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  const unsigned long tag = object->AddObserver(event, callback);
  action();
  object->RemoveObserver(tag);
  return count;
}
} // namespace

// The node under test has no module description, so the characters of a name alone decide whether
// it is accepted.
void KSDLCLITest::testParameters_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("value");
  QTest::addColumn<bool>("accepted");
  QTest::newRow("plain") << "inputVolume"
                         << "vtkKSDLScalarVolumeNode1" << true;
  QTest::newRow("dotted") << "threshold.lower"
                          << "-1.5" << true;
  // Values are not restricted the way names are: quotes and angle brackets must come back
  // unchanged.
  QTest::newRow("value with spaces and quotes") << "label"
                                                << "a \"b\" <c>" << true;
  QTest::newRow("empty name") << ""
                              << "x" << false;
  QTest::newRow("name with space") << "bad name"
                                   << "x" << false;
  QTest::newRow("name with quote") << "bad\"name"
                                   << "x" << false;
}

void KSDLCLITest::testParameters()
{
  QFETCH(QString, name);
  QFETCH(QString, value);
  QFETCH(bool, accepted);
  vtkNew<vtkKSDLCommandLineModuleNode> node;
  if (!accepted)
  {
    // A refused name makes the node report an error, which is expected here. The switch is shared
    // by all VTK objects and stays off for whatever runs afterwards.
    node->GlobalWarningDisplayOff();
  }
  // The setter also returns false for a value that is already stored, so this comparison relies on
  // a fresh node for each row.
  QCOMPARE(node->SetParameterAsString(name.toStdString(), value.toStdString()), accepted);
  QCOMPARE(node->HasParameter(name.toStdString()), accepted);
  // A refused name has neither a stored value nor a default, so it reads back as an empty text.
  QCOMPARE(QString::fromStdString(node->GetParameterAsString(name.toStdString())), accepted ? value : QString());
}

void KSDLCLITest::testStatusAndEvents()
{
  vtkNew<vtkKSDLCommandLineModuleNode> node;
  // A running total over the whole test: 1 after Running, 2 after CompletedWithErrors, 3 after the
  // progress, 4 after setting "a" and 5 after clearing it. The repeated calls must add nothing. A
  // step inserted in between shifts the later counts.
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
  // Progress is clamped to the range 0 to 1, so 2.0 is stored as 1.0 and counts as one change.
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

// The source has no description, so the name and the value found in the target can only come from
// the copied members.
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

// Writing and reading are checked apart, each against literal attribute text, so that a renamed
// attribute fails here even when both sides were changed alike.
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

  // Names and values alternate, and the nullptr ends the reading loop. The status is stored as a
  // number: 32 has to stay the value of Completed, or scene files already written would load with
  // another status.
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
  // The constructor sets this flag, so it must also hold for a node that the scene made from the
  // class name.
  QVERIFY(node->GetHideFromEditors());
}

// The expected text is the first one, from six significant digits up, that reads back as the same
// double. A third needs sixteen digits; the other rows are done at six, where 0.1 is simply "0.1".
void KSDLCLITest::testTypedValuesReadBack_data()
{
  QTest::addColumn<double>("value");
  QTest::addColumn<QString>("text");
  QTest::newRow("whole") << 5.0 << "5";
  QTest::newRow("tenth") << 0.1 << "0.1";
  QTest::newRow("negative") << -2.5 << "-2.5";
  QTest::newRow("third") << 1.0 / 3.0 << "0.3333333333333333";
  QTest::newRow("large") << 1e300 << "1e+300";
}

void KSDLCLITest::testTypedValuesReadBack()
{
  QFETCH(double, value);
  QFETCH(QString, text);
  vtkNew<vtkKSDLCommandLineModuleNode> node;
  node->SetParameterAsDouble("x", value);
  QCOMPARE(QString::fromStdString(node->GetParameterAsString("x")), text);
  // QCOMPARE allows a small relative difference between doubles, so the text comparison above is
  // the stricter check.
  QCOMPARE(std::stod(node->GetParameterAsString("x")), value);
  node->SetParameterAsBool("b", true);
  QCOMPARE(node->GetParameterAsString("b"), std::string("true"));
  node->SetParameterAsInt("i", -7);
  QCOMPARE(node->GetParameterAsString("i"), std::string("-7"));
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLCommandLineModuleNode> other;
  // The node joins a scene before it is used as a value, because the parameter stores its ID.
  scene->AddNode(other);
  node->SetParameterAsNode("n", other);
  QCOMPARE(node->GetParameterAsString("n"), std::string(other->GetID()));
  // A null node is stored as an empty text; the parameter is not removed.
  node->SetParameterAsNode("n", nullptr);
  QCOMPARE(node->GetParameterAsString("n"), std::string());
}

void KSDLCLITest::testDescriptionDefaults()
{
  const ModuleDescription description = fixtureDescription("Defaults Fixture");
  vtkNew<vtkKSDLCommandLineModuleNode> node;
  node->SetModuleDescription(description);
  QCOMPARE(node->GetModuleName(), std::string("Defaults Fixture"));
  QCOMPARE(std::string(node->GetAttribute("CommandLineModule")), std::string("Defaults Fixture"));
  QCOMPARE(node->GetParameterAsString("count"), std::string("5"));
  // The 5 read above is the default of the description. HasParameter looks only at values set on
  // the node, so it is still false.
  QVERIFY(!node->HasParameter("count"));
  node->SetParameterAsInt("count", 8);
  QCOMPARE(node->GetParameterAsString("count"), std::string("8"));
  // A new description resets the values.
  node->SetModuleDescription(description);
  QCOMPARE(node->GetParameterAsString("count"), std::string("5"));

  // A scene file names the module by title: the registered description
  // comes back with the values of the file.
  vtkKSDLCommandLineModuleNode::RegisterModuleDescription(description);
  // The title brings back the registered description, which clears the values; the 11 must survive
  // that.
  const char* atts[] = { "moduleTitle", "Defaults Fixture", "parameter_count", "11", nullptr };
  vtkNew<vtkKSDLCommandLineModuleNode> read;
  read->ReadXMLAttributes(atts);
  QCOMPARE(read->GetModuleTitle(), std::string("Defaults Fixture"));
  QCOMPARE(read->GetParameterAsString("count"), std::string("11"));
  // The attributes do not mention input, so finding it shows that the description came from the
  // registered ones.
  QVERIFY(read->GetModuleDescription().GetParameter("input"));
}

void KSDLCLITest::testAutoRunEvents()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLCommandLineModuleNode> node;
  node->SetModuleDescription(fixtureDescription("Auto Fixture"));
  scene->AddNode(node);
  vtkNew<vtkKSDLCommandLineModuleNode> input;
  scene->AddNode(input);
  // Both nodes are in the scene by now: the node finds its input by looking up the stored ID
  // there.
  node->SetParameterAsNode("input", input);
  const unsigned long autoRun = vtkKSDLCommandLineModuleNode::AutoRunEvent;

  // Off: nothing asks for a run.
  QCOMPARE(countEvents(node, autoRun, [&]() { node->SetParameterAsInt("count", 1); }), 0);
  node->SetAutoRun(true);
  node->SetAutoRunMode(vtkKSDLCommandLineModuleNode::AutoRunOnChangedParameter);
  QCOMPARE(countEvents(node, autoRun, [&]() { node->SetParameterAsInt("count", 2); }), 1);
  // The value is already 2, so nothing changes and no run is asked for.
  QCOMPARE(countEvents(node, autoRun, [&]() { node->SetParameterAsInt("count", 2); }), 0);
  // This mode reacts to parameter values only, so the input node is not observed at all.
  QCOMPARE(countEvents(node, autoRun, [&]() { input->Modified(); }), 0);

  node->SetAutoRunMode(vtkKSDLCommandLineModuleNode::AutoRunOnModifiedInput);
  QCOMPARE(countEvents(node, autoRun, [&]() { input->Modified(); }), 1);
  // Any event other than ModifiedEvent belongs to the other mode, which is tested next.
  QCOMPARE(countEvents(node, autoRun, [&]() { input->InvokeEvent(18001); }), 0);
  node->SetAutoRunMode(vtkKSDLCommandLineModuleNode::AutoRunOnOtherInputEvents);
  QCOMPARE(countEvents(node, autoRun, [&]() { input->InvokeEvent(18001); }), 1);
  QCOMPARE(countEvents(node, autoRun, [&]() { input->Modified(); }), 0);

  // Another input node is followed instead of the first.
  vtkNew<vtkKSDLCommandLineModuleNode> second;
  scene->AddNode(second);
  node->SetAutoRunMode(vtkKSDLCommandLineModuleNode::AutoRunOnModifiedInput);
  // Changing a node parameter renews the observations, which drops the first input and follows the
  // second.
  node->SetParameterAsNode("input", second);
  QCOMPARE(countEvents(node, autoRun, [&]() { input->Modified(); }), 0);
  QCOMPARE(countEvents(node, autoRun, [&]() { second->Modified(); }), 1);
  node->SetAutoRun(false);
  QCOMPARE(countEvents(node, autoRun, [&]() { second->Modified(); }), 0);
}

void KSDLCLITest::testCancelAndTexts()
{
  vtkNew<vtkKSDLCommandLineModuleNode> node;
  // An idle node has nothing to cancel and keeps its status.
  node->Cancel();
  QCOMPARE(node->GetStatus(), int(vtkKSDLCommandLineModuleNode::Idle));
  node->SetStatus(vtkKSDLCommandLineModuleNode::Running);
  node->Cancel();
  QCOMPARE(node->GetStatus(), int(vtkKSDLCommandLineModuleNode::Cancelling));
  // Cancelling still counts as busy: the run is over only when a final status is set.
  QVERIFY(node->IsBusy());
  node->SetStatus(vtkKSDLCommandLineModuleNode::CompletedWithErrors);
  QCOMPARE(node->GetDisplayableStatusString(), std::string("Completed with errors"));
  // With false as the second argument the text is stored without a ModifiedEvent.
  QCOMPARE(countEvents(node, vtkCommand::ModifiedEvent, [&]() { node->SetErrorText("bad", false); }), 0);
  QCOMPARE(node->GetErrorText(), std::string("bad"));
  QVERIFY(!node->IsContinuousOutputUpdateEnabled());
  node->StartContinuousOutputUpdate();
  // Starts are counted, so after two starts one end leaves the updates enabled.
  node->StartContinuousOutputUpdate();
  node->EndContinuousOutputUpdate();
  QVERIFY(node->IsContinuousOutputUpdateEnabled());
  node->EndContinuousOutputUpdate();
  // One end more than there were starts is ignored; the count does not go below zero.
  node->EndContinuousOutputUpdate();
  QVERIFY(!node->IsContinuousOutputUpdateEnabled());
}

// The guiless main creates a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(KSDLCLITest)
#include "KSDLCLITest.moc"
