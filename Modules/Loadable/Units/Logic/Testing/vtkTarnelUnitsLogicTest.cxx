// Tests of the units logic: the unit nodes it adds to a scene and assigns
// in the selection node, what closing, importing and saving a scene does to
// them, and the preset units.

#include <vtkTarnelUnitsLogic.h>

#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLUnitNode.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkOutputWindow.h>
#include <vtkSmartPointer.h>

#include <QTest>

// Qt Test runs the private slots in the order declared, initTestCase() first, and calls a test
// once for each row its _data() partner adds. No scene or logic is kept in a member: each test
// builds its own, so tests don't depend on one another's nodes.
class vtkTarnelUnitsLogicTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void presetUnits_data();
  void presetUnits();
  void sceneGetsApplicationUnits_data();
  void sceneGetsApplicationUnits();
  void modifiedWhenSceneIsSet();
  void selectionNodeModifiedOnce_data();
  void selectionNodeModifiedOnce();
  void closingKeepsTheUnits();
  void importedSceneKeepsAssignments();
  void unitsAreNotSavedWithScene();
  void addUnitNode();
  void setDefaultUnit();
};

namespace
{
// The default singletons are what give the scene its selection node. Without them the logic would
// have nowhere to store assignments, and selectionNode() would return null.
vtkSmartPointer<vtkKSDLScene> newScene()
{
  vtkSmartPointer<vtkKSDLScene> scene = vtkSmartPointer<vtkKSDLScene>::New();
  scene->AddDefaultSingletons();
  return scene;
}

// Tests call through the result without a null check, so the scene passed in must come from
// newScene().
vtkKSDLSelectionNode* selectionNode(vtkKSDLScene* scene)
{
  return vtkKSDLSelectionNode::SafeDownCast(scene->GetNodeByID("vtkKSDLSelectionNodeSingleton"));
}

/// A command counting the events it observes in \a count.
vtkSmartPointer<vtkCallbackCommand> eventCounter(int* count)
{
  vtkSmartPointer<vtkCallbackCommand> callback = vtkSmartPointer<vtkCallbackCommand>::New();
  // The command holds just the address of the counter and doesn't own it, so the integer must stay
  // alive as long as events can still arrive.
  callback->SetClientData(count);
  // The lambda captures nothing, which lets it convert to the plain function pointer SetCallback()
  // takes; the counter therefore travels through the client data.
  callback->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  return callback;
}

vtkKSDLUnitNode* presetByName(vtkKSDLScene* scene, const char* name)
{
  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass("vtkKSDLUnitNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    // The null check must come first, as building a std::string from a null name is undefined.
    if (node->GetName() && std::string(node->GetName()) == name)
    {
      return vtkKSDLUnitNode::SafeDownCast(node);
    }
  }
  return nullptr;
}
} // namespace

//-----------------------------------------------------------------------------
void vtkTarnelUnitsLogicTester::initTestCase()
{
  // Errors the tests provoke are checked by their results.
  vtkOutputWindow::GetInstance()->SetDisplayModeToNever();
}

//-----------------------------------------------------------------------------
void vtkTarnelUnitsLogicTester::presetUnits_data()
{
  // Each row below must stream its values in this column order and with these exact types, since
  // QFETCH looks a column up by name and checks its type.
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("quantity");
  QTest::addColumn<QString>("suffix");
  QTest::addColumn<double>("coefficient");
  // Lengths are held in millimetres, so 1000 mm times 0.001 is shown as 1 m.
  QTest::newRow("metre") << "Metre"
                         << "length"
                         << "m" << 0.001;
  QTest::newRow("millimetre") << "Millimetre"
                              << "length"
                              << "mm" << 1.;
  // The micro sign takes two bytes in UTF-8, so the text is decoded explicitly here and again when
  // the suffix is compared.
  QTest::newRow("micrometre") << "Micrometre"
                              << "length" << QString::fromUtf8("\xC2\xB5m") << 1000.;
  QTest::newRow("nanometre") << "Nanometre"
                             << "length"
                             << "nm" << 1e6;
  QTest::newRow("millisecond") << "Millisecond"
                               << "time"
                               << "ms" << 1000.;
  QTest::newRow("kilohertz") << "Kilohertz"
                             << "frequency"
                             << "kHz" << 0.001;
  // The base is metres per second: 0.5 m/s times 1000 gives 500 mm/s.
  QTest::newRow("millimetre per second") << "Millimetre per second"
                                         << "velocity"
                                         << "mm/s" << 1000.;
}

//-----------------------------------------------------------------------------
void vtkTarnelUnitsLogicTester::presetUnits()
{
  QFETCH(QString, name);
  QFETCH(QString, quantity);
  QFETCH(QString, suffix);
  QFETCH(double, coefficient);
  vtkNew<vtkTarnelUnitsLogic> logic;
  // No application scene is set: the constructor alone has to fill the preset scene.
  vtkKSDLScene* presets = logic->GetUnitsScene();
  QVERIFY(presets);
  QVERIFY(presets != logic->GetKSDLScene());
  vtkKSDLUnitNode* unit = presetByName(presets, name.toUtf8().constData());
  QVERIFY(unit);
  QCOMPARE(QString(unit->GetQuantity()), quantity);
  // The logic calls only SetQuantity(), so this holds the unit node to repeating its quantity in
  // the attribute.
  QCOMPARE(QString(unit->GetAttribute("Quantity")), quantity);
  QCOMPARE(QString::fromUtf8(unit->GetSuffix()), suffix);
  // QCOMPARE compares doubles with a relative tolerance, which suits factors from 0.001 to 1e6.
  QCOMPARE(unit->GetDisplayCoefficient(), coefficient);
  QCOMPARE(unit->GetDisplayOffset(), 0.);
  // Presets never carry the application's singleton tags.
  QVERIFY(!unit->GetSingletonTag());
}

//-----------------------------------------------------------------------------
void vtkTarnelUnitsLogicTester::sceneGetsApplicationUnits_data()
{
  QTest::addColumn<QString>("quantity");
  QTest::addColumn<QString>("suffix");
  QTest::newRow("length") << "length"
                          << "mm";
  QTest::newRow("time") << "time"
                        << "s";
  QTest::newRow("frequency") << "frequency"
                             << "Hz";
  QTest::newRow("velocity") << "velocity"
                            << "m/s";
  QTest::newRow("intensity") << "intensity" << QString::fromUtf8("W/m\xC2\xB2");
}

//-----------------------------------------------------------------------------
void vtkTarnelUnitsLogicTester::sceneGetsApplicationUnits()
{
  QFETCH(QString, quantity);
  QFETCH(QString, suffix);
  vtkSmartPointer<vtkKSDLScene> scene = newScene();
  vtkNew<vtkTarnelUnitsLogic> logic;
  // Setting the scene is the only trigger needed: it adds the five units and assigns them before
  // it returns.
  logic->SetKSDLScene(scene);
  const QByteArray q = quantity.toUtf8();
  const char* id = selectionNode(scene)->GetUnitNodeID(q.constData());
  QVERIFY(id);
  const std::string tag = vtkTarnelUnitsLogic::GetApplicationUnitTag(q.constData());
  // A singleton's ID is its class name followed by its tag, so "length" gives the tag
  // "ApplicationLength" and the ID "vtkKSDLUnitNodeApplicationLength".
  QCOMPARE(QString(id), QString::fromStdString("vtkKSDLUnitNode" + tag));
  vtkKSDLUnitNode* unit = vtkKSDLUnitNode::SafeDownCast(scene->GetNodeByID(id));
  QVERIFY(unit);
  QCOMPARE(unit, logic->GetUnitNode(q.constData()));
  QCOMPARE(QString(unit->GetQuantity()), quantity);
  QCOMPARE(QString::fromUtf8(unit->GetSuffix()), suffix);
  QCOMPARE(unit->GetPrecision(), 3);
  QCOMPARE(unit->GetDisplayCoefficient(), 1.);
  QVERIFY(unit->GetHideFromEditors());
  QCOMPARE(unit->GetSaveWithScene(), 0);
  // One node for each quantity in this test's data; the presets live in the logic's own scene and
  // don't count here.
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLUnitNode"), 5);
  // A second scene set adds nothing more to the first one.
  vtkSmartPointer<vtkKSDLScene> other = newScene();
  logic->SetKSDLScene(other);
  // On the way back to the first scene the logic finds its units by their tags. If it added them
  // blindly, the count would be 10 instead of 5.
  logic->SetKSDLScene(scene);
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLUnitNode"), 5);
  QCOMPARE(other->GetNumberOfNodesByClass("vtkKSDLUnitNode"), 5);
}

//-----------------------------------------------------------------------------
void vtkTarnelUnitsLogicTester::modifiedWhenSceneIsSet()
{
  vtkNew<vtkTarnelUnitsLogic> logic;
  int modified = 0;
  vtkSmartPointer<vtkCallbackCommand> callback = eventCounter(&modified);
  logic->AddObserver(vtkCommand::ModifiedEvent, callback);
  vtkSmartPointer<vtkKSDLScene> scene = newScene();
  logic->SetKSDLScene(scene);
  // Only a lower bound is checked, so the setter may signal more than once for one change of
  // scene.
  QVERIFY(modified >= 1);
  const int before = modified;
  // SetKSDLSceneInternal() calls Modified() unconditionally, so the count can stay the same only
  // if setting the current scene again never gets that far.
  logic->SetKSDLScene(scene);
  QCOMPARE(modified, before);
}

//-----------------------------------------------------------------------------
void vtkTarnelUnitsLogicTester::selectionNodeModifiedOnce_data()
{
  QTest::addColumn<bool>("closeScene");
  QTest::addColumn<int>("events");
  QTest::newRow("scene set") << false << 1;
  // Closing resets the selection node (its own event), then the units return.
  QTest::newRow("scene closed") << true << 2;
}

void vtkTarnelUnitsLogicTester::selectionNodeModifiedOnce()
{
  QFETCH(bool, closeScene);
  QFETCH(int, events);
  // Every unit-aware widget lays itself out at each modified event of the
  // selection node: the five application units arrive in one event.
  vtkSmartPointer<vtkKSDLScene> scene = newScene();
  vtkNew<vtkTarnelUnitsLogic> logic;
  if (closeScene)
  {
    // The units must be in place before the counter is attached, or the event of this first
    // assignment would be counted with those of the closing.
    logic->SetKSDLScene(scene);
  }
  int modified = 0;
  vtkSmartPointer<vtkCallbackCommand> callback = eventCounter(&modified);
  selectionNode(scene)->AddObserver(vtkCommand::ModifiedEvent, callback);
  if (closeScene)
  {
    scene->Clear();
  }
  else
  {
    logic->SetKSDLScene(scene);
  }
  QCOMPARE(modified, events);
  // The event count alone doesn't show that the right units arrived, so each quantity must also
  // resolve to the node its assignment names.
  for (const char* quantity : { "length", "time", "frequency", "velocity", "intensity" })
  {
    vtkKSDLUnitNode* unit = logic->GetUnitNode(quantity);
    QVERIFY2(unit, quantity);
    QCOMPARE(QString(selectionNode(scene)->GetUnitNodeID(quantity)), QString(unit->GetID()));
  }
}

//-----------------------------------------------------------------------------
void vtkTarnelUnitsLogicTester::closingKeepsTheUnits()
{
  vtkSmartPointer<vtkKSDLScene> scene = newScene();
  vtkNew<vtkTarnelUnitsLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLUnitNode* length = logic->GetUnitNode("length");
  QVERIFY(length);
  // These values all differ from the defaults (mm, 1 and 3), so a unit recreated from the table
  // couldn't pass for the one kept.
  length->SetSuffix("\xC2\xB5m");
  length->SetDisplayCoefficient(1000.);
  length->SetPrecision(1);
  scene->Clear();
  // The selection node lost its references; the logic gave them back.
  QCOMPARE(logic->GetUnitNode("length"), length);
  // The same node coming back isn't enough: closing must not have reset its settings either.
  QCOMPARE(QString::fromUtf8(length->GetSuffix()), QString::fromUtf8("\xC2\xB5m"));
  QCOMPARE(length->GetDisplayCoefficient(), 1000.);
  QCOMPARE(length->GetPrecision(), 1);
  QCOMPARE(QString(length->GetQuantity()), QString("length"));
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLUnitNode"), 5);
  for (const char* quantity : { "time", "frequency", "velocity", "intensity" })
  {
    QVERIFY2(logic->GetUnitNode(quantity), quantity);
  }
}

//-----------------------------------------------------------------------------
void vtkTarnelUnitsLogicTester::importedSceneKeepsAssignments()
{
  vtkSmartPointer<vtkKSDLScene> scene = newScene();
  vtkNew<vtkTarnelUnitsLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLUnitNode* length = logic->GetUnitNode("length");
  // A scene file whose selection node names a unit node it does not hold.
  vtkSmartPointer<vtkKSDLScene> saved = newScene();
  // No logic ever sees this scene, so it holds no unit node at all and the ID points at nothing,
  // both here and in the scene it is imported into.
  selectionNode(saved)->SetUnitNodeID("length", "vtkKSDLUnitNode7");
  std::string text;
  QVERIFY(saved->WriteToKSDL(text));
  // Confirms that the dangling ID really reaches the text; without it the import below would prove
  // nothing.
  QVERIFY(text.find("vtkKSDLUnitNode7") != std::string::npos);
  scene->SetSceneXMLString(text);
  // Makes Import() parse the string instead of a file; it is switched off again right after, so
  // the scene doesn't stay in that mode.
  scene->LoadFromXMLStringOn();
  scene->Import();
  scene->LoadFromXMLStringOff();
  // Whatever the import does to the assignment, it must end on the very node held before, with its
  // ID resolving in the importing scene.
  QCOMPARE(logic->GetUnitNode("length"), length);
  QVERIFY(logic->GetUnitNode("time"));
}

//-----------------------------------------------------------------------------
void vtkTarnelUnitsLogicTester::unitsAreNotSavedWithScene()
{
  vtkSmartPointer<vtkKSDLScene> scene = newScene();
  vtkNew<vtkTarnelUnitsLogic> logic;
  logic->SetKSDLScene(scene);
  std::string text;
  // The five units are in the scene at this point, so their absence from the text comes from their
  // save flag and not from an empty scene.
  QVERIFY(scene->WriteToKSDL(text));
  QVERIFY2(text.find("<Unit") == std::string::npos, text.c_str());
}

//-----------------------------------------------------------------------------
void vtkTarnelUnitsLogicTester::addUnitNode()
{
  vtkNew<vtkTarnelUnitsLogic> logic;
  // With no scene the logic reports an error and returns null; initTestCase() keeps that message
  // off the output.
  QVERIFY(!logic->AddUnitNode("Area", "area"));
  vtkSmartPointer<vtkKSDLScene> scene = newScene();
  logic->SetKSDLScene(scene);
  // An empty name or quantity is refused even with a scene present.
  QVERIFY(!logic->AddUnitNode("", "area"));
  QVERIFY(!logic->AddUnitNode("Area", ""));
  vtkKSDLUnitNode* area = logic->AddUnitNode("Area", "area", "", "mm2", 2, 0., 1e6, 1., 0.);
  QVERIFY(area);
  QCOMPARE(area->GetScene(), scene.GetPointer());
  QCOMPARE(QString(area->GetQuantity()), QString("area"));
  QCOMPARE(QString(area->GetSuffix()), QString("mm2"));
  QCOMPARE(area->GetPrecision(), 2);
  QCOMPARE(area->GetMinimumValue(), 0.);
  QCOMPARE(area->GetMaximumValue(), 1e6);
}

//-----------------------------------------------------------------------------
void vtkTarnelUnitsLogicTester::setDefaultUnit()
{
  vtkSmartPointer<vtkKSDLScene> scene = newScene();
  vtkNew<vtkTarnelUnitsLogic> logic;
  // With no scene there is no selection node to write to, so this must return quietly and leave
  // nothing behind for the scene set next.
  logic->SetDefaultUnit("length", "nothing");
  logic->SetKSDLScene(scene);
  vtkKSDLUnitNode* area = logic->AddUnitNode("Area", "area");
  // Adding a unit doesn't make it the default of its quantity; that takes the separate call below.
  QVERIFY(!logic->GetUnitNode("area"));
  logic->SetDefaultUnit("area", area->GetID());
  QCOMPARE(logic->GetUnitNode("area"), area);
  std::vector<vtkKSDLNode*> units;
  selectionNode(scene)->GetUnitNodes(units);
  // The five application units plus the area unit.
  QCOMPARE(static_cast<int>(units.size()), 6);
  logic->SetDefaultUnit("", area->GetID());
  // The vector still holds six entries from the call above, so a count of 6 shows both that the
  // empty quantity was ignored and that GetUnitNodes() replaces the contents rather than
  // appending.
  selectionNode(scene)->GetUnitNodes(units);
  QCOMPARE(static_cast<int>(units.size()), 6);
}

// Runs the tests with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(vtkTarnelUnitsLogicTester)
#include "vtkTarnelUnitsLogicTest.moc"
