// The color logic: the default color tables of a scene and the IDs that
// new display nodes refer to.

#include <vtkKSDLColorLogic.h>

#include <vtkKSDLColorNode.h>
#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLProceduralColorNode.h>

#include <vtkColorTransferFunction.h>
#include <vtkScalarsToColors.h>
#include <vtkKSDLLabelMapVolumeDisplayNode.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScene.h>

#include <vtkLookupTable.h>
#include <vtkNew.h>

#include <QtTest>

#include <cmath>

namespace
{
// Returns the count that GetNodesByClass gives back; the vector is there only because the call
// fills one.
int countColorTables(vtkKSDLScene* scene)
{
  std::vector<vtkKSDLNode*> nodes;
  return scene->GetNodesByClass("vtkKSDLColorTableNode", nodes);
}
} // namespace

class vtkKSDLColorLogicTester : public QObject
{
  Q_OBJECT
private slots:
  // Qt Test runs a slot whose name ends in _data first and then calls the slot of the same name
  // once per row, so the columns added there must match the QFETCH lines by name and type.
  void defaultTables_data();
  void defaultTables();
  void addedOnce();
  void displayNodesFindThem();
  void keptThroughClose();
  void copiesThroughClose_data();
  void copiesThroughClose();
  void withoutScene();
};

// Each row checks one entry of one table. A red of -1 switches the grey check off, for entries
// that are not expected to have the same value in all three channels.
void vtkKSDLColorLogicTester::defaultTables_data()
{
  QTest::addColumn<QString>("id");
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("entry");
  QTest::addColumn<QString>("entryName");
  QTest::addColumn<double>("red");
  QTest::addColumn<double>("alpha");
  QTest::newRow("grey black") << "vtkKSDLColorTableNodeGrey"
                              << "Grey" << 0 << "0" << 0.0 << 1.0;
  // With 256 entries the last index is 255, where the grey ramp reaches 1.0.
  QTest::newRow("grey white") << "vtkKSDLColorTableNodeGrey"
                              << "Grey" << 255 << "255" << 1.0 << 1.0;
  // Label 0 is the only row with alpha 0: the background must be fully transparent while label 1
  // is opaque.
  QTest::newRow("labels background") << "vtkKSDLColorTableNodeLabels"
                                     << "Labels" << 0 << "Background" << 0.0 << 0.0;
  QTest::newRow("labels 1") << "vtkKSDLColorTableNodeLabels"
                            << "Labels" << 1 << "Label 1" << -1.0 << 1.0;
  // The table scalar displays ask for by default: dark blue to yellow.
  QTest::newRow("viridis first") << "vtkKSDLColorTableNodeFileViridis.txt"
                                 << "Viridis" << 0 << "0" << -1.0 << 1.0;
  QTest::newRow("viridis last") << "vtkKSDLColorTableNodeFileViridis.txt"
                                << "Viridis" << 255 << "255" << -1.0 << 1.0;
}

void vtkKSDLColorLogicTester::defaultTables()
{
  QFETCH(QString, id);
  QFETCH(QString, name);
  QFETCH(int, entry);
  QFETCH(QString, entryName);
  QFETCH(double, red);
  QFETCH(double, alpha);
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLColorLogic> logic;
  logic->SetKSDLScene(scene);
  // Setting the scene on the logic is all that is needed for the tables to exist, so the lookup by
  // ID can follow at once.
  auto* table = vtkKSDLColorTableNode::SafeDownCast(scene->GetNodeByID(id.toUtf8().constData()));
  QVERIFY(table);
  QCOMPARE(QString(table->GetName()), name);
  QCOMPARE(table->GetNumberOfColors(), 256);
  QCOMPARE(QString(table->GetColorName(entry)), entryName);
  // Starts at -1, outside the range of a colour, so that a component GetColor leaves unset cannot
  // pass for a real 0.
  double color[4] = { -1, -1, -1, -1 };
  QVERIFY(table->GetColor(entry, color));
  // One expected number stands for red, green and blue here, which fits only grey entries.
  if (red >= 0)
  {
    QCOMPARE(color[0], red);
    QCOMPARE(color[1], red);
    QCOMPARE(color[2], red);
  }
  QCOMPARE(color[3], alpha);
  // The Viridis rows carry red -1, so their colours are checked here by inequalities. The data has
  // only entries 0 and 255 for this table, so the else branch means the last one; a row for a
  // middle entry would need a branch of its own.
  if (name == "Viridis")
  {
    // Blue above red at the start (about 0.27, 0.00, 0.33), yellow at the end (0.99, 0.91, 0.14).
    if (entry == 0)
    {
      QVERIFY(color[2] > color[0] && color[0] > color[1] && color[0] < 0.3);
    }
    else
    {
      QVERIFY(color[0] > 0.95 && color[1] > 0.85 && color[2] < 0.2);
    }
  }
  // Reached only when every check passed, since a failing QVERIFY or QCOMPARE returns from the
  // slot.
  logic->SetKSDLScene(nullptr);
}

// The first logic fills the scene when it is attached. Asking it again, or attaching a second
// logic, must find the tables by then present and leave the count at 3.
void vtkKSDLColorLogicTester::addedOnce()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLColorLogic> first;
  first->SetKSDLScene(scene);
  QCOMPARE(countColorTables(scene), 3);
  QCOMPARE(first->AddDefaultColorNodes(), 0);
  vtkNew<vtkKSDLColorLogic> second;
  second->SetKSDLScene(scene);
  QCOMPARE(countColorTables(scene), 3);
  first->SetKSDLScene(nullptr);
  second->SetKSDLScene(nullptr);
}

void vtkKSDLColorLogicTester::displayNodesFindThem()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLColorLogic> logic;
  logic->SetKSDLScene(scene);
  vtkNew<vtkKSDLScalarVolumeDisplayNode> scalarDisplay;
  vtkNew<vtkKSDLLabelMapVolumeDisplayNode> labelDisplay;
  // The display nodes and the logic each state a default ID. Comparing the two keeps them from
  // drifting apart, which would leave new display nodes with an ID no table has.
  QCOMPARE(QString(scalarDisplay->GetDefaultColorNodeID()), QString(vtkKSDLColorLogic::GetDefaultVolumeColorNodeID()));
  QCOMPARE(QString(labelDisplay->GetDefaultColorNodeID()), QString(vtkKSDLColorLogic::GetDefaultLabelMapColorNodeID()));
  scene->AddNode(scalarDisplay);
  // The display node is in the scene by now, so the ID can be resolved there to the table itself.
  scalarDisplay->SetAndObserveColorNodeID(scalarDisplay->GetDefaultColorNodeID());
  QVERIFY(scalarDisplay->GetColorNode());
  QCOMPARE(QString(scalarDisplay->GetColorNode()->GetName()), QString("Grey"));
  // The models' distance-encoded projections find their scale: red below
  // the slice, green on it, blue above.
  auto* scale = vtkKSDLColorNode::SafeDownCast(scene->GetNodeByID("vtkKSDLProceduralColorNodeRedGreenBlue"));
  QVERIFY(scale && scale->GetScalarsToColors());
  double rgb[3];
  scale->GetScalarsToColors()->GetColor(-6.0, rgb);
  QVERIFY(rgb[0] > 0.99 && rgb[1] < 0.01);
  scale->GetScalarsToColors()->GetColor(6.0, rgb);
  QVERIFY(rgb[2] > 0.99 && rgb[0] < 0.01);
  QVERIFY(!scale->GetSaveWithScene());
  // The default tables are made by every scene, not saved with it; a copy
  // (the table a user edits) is.
  QVERIFY(!scalarDisplay->GetColorNode()->GetSaveWithScene());
  // The caller owns the node CopyNode returns. Take adopts that reference without adding one, so
  // the copy is freed with the smart pointer.
  vtkSmartPointer<vtkKSDLColorTableNode> copy = vtkSmartPointer<vtkKSDLColorTableNode>::Take(
    vtkKSDLColorLogic::CopyNode(vtkKSDLColorNode::SafeDownCast(scalarDisplay->GetColorNode()), "My grey"));
  QVERIFY(copy && copy->GetSaveWithScene());
  logic->SetKSDLScene(nullptr);
}

// Covers both ways of emptying a scene: Clear(false) leaves singleton nodes in place, Clear(true)
// removes them as well.
void vtkKSDLColorLogicTester::keptThroughClose()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLColorLogic> logic;
  logic->SetKSDLScene(scene);
  scene->Clear(false);
  auto* grey =
    vtkKSDLColorTableNode::SafeDownCast(scene->GetNodeByID(vtkKSDLColorLogic::GetDefaultVolumeColorNodeID()));
  QVERIFY(grey);
  QCOMPARE(grey->GetNumberOfColors(), 256);
  QCOMPARE(QString(grey->GetName()), QString("Grey"));
  // removing the singletons too: the logic adds them again
  scene->Clear(true);
  // Nothing here calls AddDefaultColorNodes after the clear, so the three tables can be back only
  // if the logic reacts to the scene by itself.
  QCOMPARE(countColorTables(scene), 3);
  QVERIFY(scene->GetNodeByID(vtkKSDLColorLogic::GetDefaultLabelMapColorNodeID()));
  logic->SetKSDLScene(nullptr);
}

// Value is the number looked up in the colour map, not an entry index: the scale is probed at -6,
// 0 and 6, the grey table at 0 and 255. Closed says whether the scene is cleared before the
// lookup.
void vtkKSDLColorLogicTester::copiesThroughClose_data()
{
  QTest::addColumn<QString>("id");
  QTest::addColumn<bool>("closed");
  QTest::addColumn<double>("value");
  QTest::addColumn<double>("red");
  QTest::addColumn<double>("green");
  QTest::addColumn<double>("blue");
  QTest::newRow("scale below the slice") << "vtkKSDLProceduralColorNodeRedGreenBlue" << false << -6.0 << 1.0 << 0.0
                                         << 0.0;
  QTest::newRow("scale above the slice, after a close")
    << "vtkKSDLProceduralColorNodeRedGreenBlue" << true << 6.0 << 0.0 << 0.0 << 1.0;
  QTest::newRow("scale on the slice, after a close")
    << "vtkKSDLProceduralColorNodeRedGreenBlue" << true << 0.0 << 0.0 << 1.0 << 0.0;
  QTest::newRow("grey white, after a close") << "vtkKSDLColorTableNodeGrey" << true << 255.0 << 1.0 << 1.0 << 1.0;
  QTest::newRow("grey black") << "vtkKSDLColorTableNodeGrey" << false << 0.0 << 0.0 << 0.0 << 0.0;
}

void vtkKSDLColorLogicTester::copiesThroughClose()
{
  QFETCH(QString, id);
  QFETCH(bool, closed);
  QFETCH(double, value);
  QFETCH(double, red);
  QFETCH(double, green);
  QFETCH(double, blue);
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLColorLogic> logic;
  logic->SetKSDLScene(scene);
  // The clear comes before the built-in node is fetched, so the pointer below belongs to the scene
  // as it is after the close.
  if (closed)
  {
    scene->Clear(false);
  }
  // The built-in node is still the one every scene makes: not saved with the
  // scene, with its own colours.
  auto* builtIn = vtkKSDLColorNode::SafeDownCast(scene->GetNodeByID(id.toUtf8().constData()));
  QVERIFY(builtIn && builtIn->GetScalarsToColors());
  QVERIFY(!builtIn->GetSaveWithScene());
  double rgb[3] = { -1, -1, -1 };
  builtIn->GetScalarsToColors()->GetColor(value, rgb);
  // (a scale is sampled into its table: near the point's colour)
  QVERIFY2(std::fabs(rgb[0] - red) < 0.01 && std::fabs(rgb[1] - green) < 0.01 && std::fabs(rgb[2] - blue) < 0.01,
    qPrintable(QString("(%1, %2, %3)").arg(rgb[0]).arg(rgb[1]).arg(rgb[2])));

  // Its copy is the user's: editable, saved with the scene, the same colours.
  vtkSmartPointer<vtkKSDLColorNode> copy;
  // Procedural nodes and tables have separate copy functions. Both hand over a reference, which
  // TakeReference adopts without raising the count.
  if (vtkKSDLProceduralColorNode::SafeDownCast(builtIn))
  {
    copy.TakeReference(vtkKSDLColorLogic::CopyProceduralNode(builtIn, "Mine"));
  }
  else
  {
    copy.TakeReference(vtkKSDLColorLogic::CopyNode(builtIn, "Mine"));
  }
  QVERIFY(copy && copy->GetScalarsToColors());
  QCOMPARE(QString(copy->GetName()), QString("Mine"));
  // The cast turns the enum value into an int, as QCOMPARE wants both sides of one type.
  QCOMPARE(copy->GetType(), int(vtkKSDLColorNode::User));
  QVERIFY(copy->GetSaveWithScene());
  QVERIFY(!copy->GetSingletonTag());
  // The copy comes back outside any scene; adding it is left to the caller, as the next step does.
  QVERIFY(!copy->GetScene());
  scene->AddNode(copy);
  double copied[3] = { -1, -1, -1 };
  copy->GetScalarsToColors()->GetColor(value, copied);
  // Compared with the colour measured on the built-in node, not with the rounded row, so the copy
  // must match far closer than the 0.01 allowed above.
  QCOMPARE(copied[0], rgb[0]);
  QCOMPARE(copied[1], rgb[1]);
  QCOMPARE(copied[2], rgb[2]);
  // The scene file holds the copy and not the built-in node.
  std::string text;
  scene->WriteToKSDL(text);
  QVERIFY(text.find("name=\"Mine\"") != std::string::npos);
  // The closing quote is part of the search text, so a longer ID that merely begins with the
  // built-in one does not count as a match.
  QVERIFY2(text.find("id=\"" + id.toStdString() + "\"") == std::string::npos, text.c_str());
  logic->SetKSDLScene(nullptr);
}

// Without a scene there is nothing to add to, hence 0. CreateDefaultColorTable is static and works
// alone: an unknown name gives null, a known one a table that belongs to no scene and to the
// caller.
void vtkKSDLColorLogicTester::withoutScene()
{
  vtkNew<vtkKSDLColorLogic> logic;
  QCOMPARE(logic->AddDefaultColorNodes(), 0);
  QVERIFY(!vtkKSDLColorLogic::CreateDefaultColorTable("Rainbow"));
  vtkSmartPointer<vtkKSDLColorTableNode> grey =
    vtkSmartPointer<vtkKSDLColorTableNode>::Take(vtkKSDLColorLogic::CreateDefaultColorTable("Grey"));
  QVERIFY(grey);
  QVERIFY(!grey->GetScene());
  QCOMPARE(grey->GetLookupTable()->GetNumberOfTableValues(), vtkIdType(256));
}

// Guiless means a QCoreApplication, so the test runs without a display. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(vtkKSDLColorLogicTester)
#include "vtkKSDLColorLogicTest.moc"
