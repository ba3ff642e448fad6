// Plot chart, plot series, plot view and table view nodes.

#include "vtkKSDLColorTableNode.h"
#include "vtkKSDLMessageCollection.h"
#include "vtkKSDLPlotChartNode.h"
#include "vtkKSDLPlotSeriesNode.h"
#include "vtkKSDLPlotViewNode.h"
#include "vtkKSDLScene.h"
#include "vtkKSDLTableNode.h"
#include "vtkKSDLTableViewNode.h"

#include <vtkCallbackCommand.h>
#include <vtkDoubleArray.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkTable.h>

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <set>

namespace
{
/// Counts events of one kind raised by an object.
struct EventCounter
{
  // The object must outlive this constructor call only, but the counter itself must stay where it
  // was built: its address is handed to the observer, so a copy would not receive the counts.
  // Events raised before construction are not counted, which is why the tests create the counter
  // after their setup calls.
  EventCounter(vtkObject* object, unsigned long event)
  {
    this->Command->SetClientData(this);
    // A lambda without captures converts to the plain function pointer that the command takes, so
    // the counter has to travel through the client data and be cast back here.
    this->Command->SetCallback(
      [](vtkObject*, unsigned long, void* clientData, void*) { ++static_cast<EventCounter*>(clientData)->Count; });
    object->AddObserver(event, this->Command);
  }
  vtkNew<vtkCallbackCommand> Command;
  int Count = 0;
};

// Adds a table with five rows to the scene, x being 0 to 4 and y its square: 0, 1, 4, 9, 16. It
// relies on a fresh table node already having a table to add columns to. Callers use the returned
// pointer without deleting it.
vtkKSDLTableNode* addTable(vtkKSDLScene* scene)
{
  vtkKSDLTableNode* tableNode =
    vtkKSDLTableNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTableNode", "Measurements"));
  vtkNew<vtkDoubleArray> x;
  x->SetName("x");
  vtkNew<vtkDoubleArray> y;
  y->SetName("y");
  for (int i = 0; i < 5; ++i)
  {
    x->InsertNextValue(i);
    y->InsertNextValue(i * i);
  }
  tableNode->GetTable()->AddColumn(x);
  tableNode->GetTable()->AddColumn(y);
  return tableNode;
}
} // namespace

class vtkKSDLPlotAndTableNodesTester : public QObject
{
  Q_OBJECT

private slots:
  void plotTypeNames_data();
  void plotTypeNames();
  void styleNames();
  void seriesTableReference();
  void chartSeriesList();
  void chartPropertyOfAllSeries();
  void chartFollowsItsSeries();
  void uniqueColors();
  void plotViewChartReference();
  void tableViewTableReference();
  void sceneRoundTrip();
};

//----------------------------------------------------------------------------
void vtkKSDLPlotAndTableNodesTester::plotTypeNames_data()
{
  // The numbers are written out rather than taken from the enumeration, so renumbering the plot
  // types fails here. Only the two scatter types, 2 and 3, need an x column.
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("type");
  QTest::addColumn<bool>("xColumnRequired");
  QTest::newRow("line") << "line" << 0 << false;
  QTest::newRow("bar") << "bar" << 1 << false;
  QTest::newRow("scatter") << "scatter" << 2 << true;
  QTest::newRow("scatter bar") << "scatter bar" << 3 << true;
}

// Runs once for each row above and checks the two conversions as inverses of each other, then the
// same number through a series node.
void vtkKSDLPlotAndTableNodesTester::plotTypeNames()
{
  QFETCH(QString, name);
  QFETCH(int, type);
  QFETCH(bool, xColumnRequired);
  // The temporary byte array from toUtf8() lives until the end of the whole statement, so the
  // pointer taken from it stays valid during the call.
  QCOMPARE(vtkKSDLPlotSeriesNode::GetPlotTypeFromString(name.toUtf8().constData()), type);
  QCOMPARE(QString(vtkKSDLPlotSeriesNode::GetPlotTypeAsString(type)), name);
  // Names are matched without regard to case: "SCATTER BAR" gives 3 just as "scatter bar" does.
  QCOMPARE(vtkKSDLPlotSeriesNode::GetPlotTypeFromString(name.toUpper().toUtf8().constData()), type);
  vtkNew<vtkKSDLPlotSeriesNode> series;
  series->SetPlotType(type);
  QCOMPARE(series->GetPlotType(), type);
  QCOMPARE(series->IsXColumnRequired(), xColumnRequired);
}

//----------------------------------------------------------------------------
void vtkKSDLPlotAndTableNodesTester::styleNames()
{
  // The position in the array is the expected style number, so "none" is 0 and "diamond" is 5.
  // Reordering the entries changes what is tested.
  const char* markers[] = { "none", "cross", "plus", "square", "circle", "diamond" };
  for (int i = 0; i < 6; ++i)
  {
    QCOMPARE(vtkKSDLPlotSeriesNode::GetMarkerStyleFromString(markers[i]), i);
    QCOMPARE(QString(vtkKSDLPlotSeriesNode::GetMarkerStyleAsString(i)), QString(markers[i]));
  }
  // Line styles are numbered apart from marker styles: 3 is "dot" here and "square" above, while
  // "none" is 0 in both.
  const char* lines[] = { "none", "solid", "dash", "dot", "dash-dot", "dash-dot-dot" };
  for (int i = 0; i < 6; ++i)
  {
    QCOMPARE(vtkKSDLPlotSeriesNode::GetLineStyleFromString(lines[i]), i);
    QCOMPARE(QString(vtkKSDLPlotSeriesNode::GetLineStyleAsString(i)), QString(lines[i]));
  }
  // Unknown, null and empty names all give -1, a value no style or type uses, so callers can tell
  // a failed lookup from "none", which is 0.
  QCOMPARE(vtkKSDLPlotSeriesNode::GetMarkerStyleFromString("star"), -1);
  QCOMPARE(vtkKSDLPlotSeriesNode::GetLineStyleFromString(nullptr), -1);
  QCOMPARE(vtkKSDLPlotSeriesNode::GetPlotTypeFromString(""), -1);
  // In the other direction, a number out of range on either side gives no text. QString compares
  // null and empty as equal, so either a null pointer or an empty string passes.
  QCOMPARE(QString(vtkKSDLPlotSeriesNode::GetPlotTypeAsString(7)), QString());
  QCOMPARE(QString(vtkKSDLPlotSeriesNode::GetMarkerStyleAsString(-1)), QString());
}

//----------------------------------------------------------------------------
void vtkKSDLPlotAndTableNodesTester::seriesTableReference()
{
  // Follows one reference from unset, through set and observed, to cleared by the removal of the
  // table from the scene.
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTableNode* tableNode = addTable(scene);
  vtkKSDLPlotSeriesNode* series =
    vtkKSDLPlotSeriesNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLPlotSeriesNode"));
  QVERIFY(series);
  QVERIFY(!series->GetTableNode());
  // The reference is made by node ID and resolved to a node through the scene, so both nodes have
  // to be in the same scene for GetTableNode() to find the table.
  series->SetAndObserveTableNodeID(tableNode->GetID());
  QCOMPARE(series->GetTableNode(), tableNode);
  QCOMPARE(QString(series->GetTableNodeID()), QString(tableNode->GetID()));
  series->SetXColumnName("x");
  series->SetYColumnName("y");
  QCOMPARE(QString(series->GetXColumnName()), QString("x"));

  // A change of the table is a change of the series.
  EventCounter modified(series, vtkCommand::ModifiedEvent);
  // The counter was attached after the reference and column names were set, so the one event
  // counted comes from the table alone. Exactly one is expected: a series that passed the change
  // on twice would fail too.
  tableNode->Modified();
  QCOMPARE(modified.Count, 1);

  // Removing the table from the scene must leave the series without a table node rather than with
  // a pointer to a removed one.
  scene->RemoveNode(tableNode);
  QVERIFY(!series->GetTableNode());
}

//----------------------------------------------------------------------------
void vtkKSDLPlotAndTableNodesTester::chartSeriesList()
{
  // Checks the list of series as an ordered set: the order of adding is kept, duplicates and empty
  // IDs are dropped, and removal closes the gap.
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLPlotChartNode* chart = vtkKSDLPlotChartNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLPlotChartNode"));
  vtkKSDLNode* a = scene->AddNewNodeByClass("vtkKSDLPlotSeriesNode", "a");
  vtkKSDLNode* b = scene->AddNewNodeByClass("vtkKSDLPlotSeriesNode", "b");
  QVERIFY(chart && a && b);
  chart->AddAndObservePlotSeriesNodeID(a->GetID());
  chart->AddAndObservePlotSeriesNodeID(b->GetID());
  chart->AddAndObservePlotSeriesNodeID(a->GetID()); // listed once
  chart->AddAndObservePlotSeriesNodeID("");
  chart->AddAndObservePlotSeriesNodeID(nullptr);
  // Five calls leave two entries: the repeated ID of a, the empty string and the null pointer add
  // nothing.
  QCOMPARE(chart->GetNumberOfPlotSeriesNodes(), 2);
  QVERIFY(chart->HasPlotSeriesNodeID(a->GetID()));
  QVERIFY(!chart->HasPlotSeriesNodeID("vtkKSDLPlotSeriesNode99"));
  QVERIFY(!chart->HasPlotSeriesNodeID(nullptr));
  // Indexes start at 0, so b, the second one added, is at 1. The lookup by index and the lookup by
  // ID must agree.
  QCOMPARE(chart->GetNthPlotSeriesNode(1), b);
  QCOMPARE(chart->GetPlotSeriesNodeIndexFromID(b->GetID()), 1);
  std::vector<std::string> ids;
  chart->GetPlotSeriesNodeIDs(ids);
  // The parentheses around the vector are needed: the preprocessor does not treat braces as
  // grouping, so the comma in the list would otherwise split the macro argument.
  QCOMPARE(ids, (std::vector<std::string>{ a->GetID(), b->GetID() }));

  chart->RemovePlotSeriesNodeID(a->GetID());
  QCOMPARE(chart->GetNumberOfPlotSeriesNodes(), 1);
  // With a gone, b moves from index 1 to 0. An index kept across a removal may therefore name
  // another series.
  QCOMPARE(chart->GetNthPlotSeriesNode(0), b);
  chart->RemoveAllPlotSeriesNodeIDs();
  QCOMPARE(chart->GetNumberOfPlotSeriesNodes(), 0);
  // Called without an argument on an empty list, the getter gives null.
  QVERIFY(!chart->GetPlotSeriesNode());
}

//----------------------------------------------------------------------------
void vtkKSDLPlotAndTableNodesTester::chartPropertyOfAllSeries()
{
  // Properties go through the chart as text for all its series at once. Reading one back succeeds
  // only when the series agree on it.
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLPlotChartNode* chart = vtkKSDLPlotChartNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLPlotChartNode"));
  std::string value = "unchanged";
  // No series: no common value.
  QVERIFY(!chart->GetPropertyFromAllPlotSeriesNodes(vtkKSDLPlotChartNode::PlotType, value));
  // The output string is emptied even though the call returned false, so a caller cannot mistake
  // an earlier value for the common one.
  QCOMPARE(value, std::string());

  auto* a = vtkKSDLPlotSeriesNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLPlotSeriesNode", "a"));
  auto* b = vtkKSDLPlotSeriesNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLPlotSeriesNode", "b"));
  chart->AddAndObservePlotSeriesNodeID(a->GetID());
  chart->AddAndObservePlotSeriesNodeID(b->GetID());
  // Two different types, line and scatter, have no common value, so the getter below reports
  // failure although both series are listed.
  a->SetPlotType(vtkKSDLPlotSeriesNode::PlotTypeLine);
  b->SetPlotType(vtkKSDLPlotSeriesNode::PlotTypeScatter);
  QVERIFY(!chart->GetPropertyFromAllPlotSeriesNodes(vtkKSDLPlotChartNode::PlotType, value));

  chart->SetPropertyToAllPlotSeriesNodes(vtkKSDLPlotChartNode::PlotType, "bar");
  // QCOMPARE needs both sides to have the same type. GetPlotType() returns an int, hence the cast
  // of the enumerator.
  QCOMPARE(a->GetPlotType(), int(vtkKSDLPlotSeriesNode::PlotTypeBar));
  QCOMPARE(b->GetPlotType(), int(vtkKSDLPlotSeriesNode::PlotTypeBar));
  QVERIFY(chart->GetPropertyFromAllPlotSeriesNodes(vtkKSDLPlotChartNode::PlotType, value));
  QCOMPARE(value, std::string("bar"));
  // The text returned for all series is the one the series class understands: "bar" converts back
  // to 1.
  QCOMPARE(vtkKSDLPlotSeriesNode::GetPlotTypeFromString(value.c_str()), 1);

  chart->SetPropertyToAllPlotSeriesNodes(vtkKSDLPlotChartNode::PlotMarkerStyle, "square");
  // "square" is at position 3 of the marker names checked in styleNames().
  QCOMPARE(a->GetMarkerStyle(), 3);
  QVERIFY(chart->GetPropertyFromAllPlotSeriesNodes(vtkKSDLPlotChartNode::PlotMarkerStyle, value));
  QCOMPARE(value, std::string("square"));
  chart->SetPropertyToAllPlotSeriesNodes(vtkKSDLPlotChartNode::PlotYColumnName, "y");
  // Column names are free text, so this property is stored as given. The series has no table here,
  // which does not prevent it.
  QCOMPARE(QString(b->GetYColumnName()), QString("y"));

  // An unknown plot type changes nothing.
  chart->SetPropertyToAllPlotSeriesNodes(vtkKSDLPlotChartNode::PlotType, "pie");
  QCOMPARE(a->GetPlotType(), int(vtkKSDLPlotSeriesNode::PlotTypeBar));
}

//----------------------------------------------------------------------------
void vtkKSDLPlotAndTableNodesTester::chartFollowsItsSeries()
{
  // Only listed series are observed: one series is listed and another shares the scene without
  // being listed, so the same change on both tells the two cases apart.
  vtkNew<vtkKSDLScene> scene;
  auto* chart = vtkKSDLPlotChartNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLPlotChartNode"));
  auto* listed = vtkKSDLPlotSeriesNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLPlotSeriesNode"));
  auto* other = vtkKSDLPlotSeriesNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLPlotSeriesNode"));
  chart->AddAndObservePlotSeriesNodeID(listed->GetID());
  EventCounter modified(chart, vtkCommand::ModifiedEvent);
  // The counter starts after the series was listed, so the listing is not counted and the width
  // change gives the first event.
  listed->SetLineWidth(5.0f);
  QCOMPARE(modified.Count, 1);
  other->SetLineWidth(5.0f);
  QCOMPARE(modified.Count, 1);
  chart->RemovePlotSeriesNodeID(listed->GetID());
  // Removing the series may itself modify the chart. Taking the count after it leaves only the
  // effect of the next width change to be compared.
  const int afterRemoval = modified.Count;
  listed->SetLineWidth(1.0f);
  QCOMPARE(modified.Count, afterRemoval);
}

//----------------------------------------------------------------------------
void vtkKSDLPlotAndTableNodesTester::uniqueColors()
{
  // Covers three sources of a colour: the default choice, the entries of a colour table, and the
  // default choice again when the named table is not in the scene.
  vtkNew<vtkKSDLScene> scene;
  // Colours are kept as whole thousandths, so 0.25 becomes 250. Rounding makes tiny floating-point
  // differences count as the same colour, and the set drops repeats.
  std::set<std::vector<int>> colors;
  for (int i = 0; i < 5; ++i)
  {
    auto* series = vtkKSDLPlotSeriesNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLPlotSeriesNode"));
    series->SetUniqueColor();
    const double* c = series->GetColor();
    colors.insert({ int(std::lround(c[0] * 1000)), int(std::lround(c[1] * 1000)), int(std::lround(c[2] * 1000)) });
  }
  // Five series must give five entries. Two series with equal colours would leave four or fewer.
  QCOMPARE(int(colors.size()), 5);

  // From a colour table: its entries in order, skipping those taken.
  auto* colorTable = vtkKSDLColorTableNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLColorTableNode"));
  // A table of two entries, pure red and then pure blue, lets single channels tell which entry a
  // series received.
  colorTable->SetNumberOfColors(2);
  colorTable->SetColor(0, 1.0, 0.0, 0.0);
  colorTable->SetColor(1, 0.0, 0.0, 1.0);
  auto* first = vtkKSDLPlotSeriesNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLPlotSeriesNode"));
  // The first series takes entry 0, red, so its first channel is 1.
  first->SetUniqueColor(colorTable->GetID());
  QCOMPARE(first->GetColor()[0], 1.0);
  auto* second = vtkKSDLPlotSeriesNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLPlotSeriesNode"));
  second->SetUniqueColor(colorTable->GetID());
  // Red is now taken by the first series, so the second one moves on to entry 1: blue at 1 and red
  // at 0.
  QCOMPARE(second->GetColor()[2], 1.0);
  QCOMPARE(second->GetColor()[0], 0.0);
  // A colour node that is not there: the built-in colours.
  auto* third = vtkKSDLPlotSeriesNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLPlotSeriesNode"));
  third->SetUniqueColor("vtkKSDLColorTableNodeMissing");
  // The exact fallback colour is not fixed here. The sum only rules out black, which is what three
  // zero channels would give.
  QVERIFY(third->GetColor()[0] + third->GetColor()[1] + third->GetColor()[2] > 0.0);
}

//----------------------------------------------------------------------------
void vtkKSDLPlotAndTableNodesTester::plotViewChartReference()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLPlotViewNode> view;
  // The layout name has to be set before the node is added, because the ID given on adding is the
  // class name followed by it: "vtkKSDLPlotViewNode" and "PlotView1".
  view->SetLayoutName("PlotView1");
  scene->AddNode(view);
  QCOMPARE(QString(view->GetID()), QString("vtkKSDLPlotViewNodePlotView1"));
  auto* chart = vtkKSDLPlotChartNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLPlotChartNode"));
  auto* chart2 = vtkKSDLPlotChartNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLPlotChartNode"));

  EventCounter chartChanged(view, vtkKSDLPlotViewNode::PlotChartNodeChangedEvent);
  // Pins the number of the event, so that changing it is noticed by code that uses the number
  // itself.
  QCOMPARE(int(vtkKSDLPlotViewNode::PlotChartNodeChangedEvent), 18000);
  view->SetPlotChartNodeID(chart->GetID());
  QCOMPARE(view->GetPlotChartNode(), chart);
  QCOMPARE(chartChanged.Count, 1);
  view->SetPlotChartNodeID(chart->GetID()); // same chart: no event
  QCOMPARE(chartChanged.Count, 1);
  // Switching from one chart straight to another is a single change, with one event and not one
  // for leaving and one for entering.
  view->SetPlotChartNodeID(chart2->GetID());
  QCOMPARE(view->GetPlotChartNode(), chart2);
  QCOMPARE(chartChanged.Count, 2);
  // Null clears the reference and counts as a change, the third. Both the node and its ID are null
  // afterwards.
  view->SetPlotChartNodeID(nullptr);
  QVERIFY(!view->GetPlotChartNode());
  QVERIFY(!view->GetPlotChartNodeID());
  QCOMPARE(chartChanged.Count, 3);

  view->SetInteractionMode(vtkKSDLPlotViewNode::InteractionModeMovePoints);
  // Moving points is mode 3. The name checked below belongs to mode 2.
  QCOMPARE(view->GetInteractionMode(), 3);
  view->SetInteractionMode(9); // clamped
  QCOMPARE(view->GetInteractionMode(), 3);
  QCOMPARE(vtkKSDLPlotViewNode::GetInteractionModeFromString("free-hand select points"), 2);
  // Propagation is on by default. sceneRoundTrip() turns it off before saving, so the value it
  // reads back cannot come from the default.
  QVERIFY(view->GetDoPropagatePlotChartSelection());
}

//----------------------------------------------------------------------------
void vtkKSDLPlotAndTableNodesTester::tableViewTableReference()
{
  // The table view counterpart of the chart reference above, checked through ModifiedEvent instead
  // of an event of its own.
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTableNode* tableNode = addTable(scene);
  vtkNew<vtkKSDLTableViewNode> view;
  view->SetLayoutName("TableView1");
  scene->AddNode(view);
  QVERIFY(!view->GetTableNode());
  view->SetTableNodeID(tableNode->GetID());
  QCOMPARE(view->GetTableNode(), tableNode);
  EventCounter modified(view, vtkCommand::ModifiedEvent);
  view->SetTableNodeID(tableNode->GetID());
  // Setting the ID already held must not raise ModifiedEvent. The counter was attached after the
  // first setting, so it starts from zero.
  QCOMPARE(modified.Count, 0);
  view->SetTableNodeID(nullptr);
  QVERIFY(!view->GetTableNode());
}

//----------------------------------------------------------------------------
void vtkKSDLPlotAndTableNodesTester::sceneRoundTrip()
{
  // Saves a scene with a table, a series, a chart and two views, reads it into a second scene and
  // compares the properties and the references between the nodes. The folder and the file in it
  // are deleted when dir goes out of scope.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const std::string file = dir.filePath("plots.ksdl").toStdString();

  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTableNode* tableNode = addTable(scene);
  auto* series = vtkKSDLPlotSeriesNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLPlotSeriesNode", "Squares"));
  series->SetAndObserveTableNodeID(tableNode->GetID());
  series->SetXColumnName("x");
  series->SetYColumnName("y");
  // The table has only the columns x and y. A column name is kept as text without being looked up,
  // so this one must survive the round trip as well.
  series->SetLabelColumnName("names");
  series->SetPlotType(vtkKSDLPlotSeriesNode::PlotTypeScatter);
  series->SetMarkerStyle(vtkKSDLPlotSeriesNode::MarkerStyleDiamond);
  // The fractional values used here, such as 11.5, 3.25 and 0.75, are exact in binary, so a
  // difference after reading does not come from the numbers chosen.
  series->SetMarkerSize(11.5f);
  series->SetLineStyle(vtkKSDLPlotSeriesNode::LineStyleDashDot);
  series->SetLineWidth(3.25f);
  series->SetColor(0.25, 0.5, 0.75);
  series->SetOpacity(0.5);

  auto* chart = vtkKSDLPlotChartNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLPlotChartNode", "Results"));
  chart->AddAndObservePlotSeriesNodeID(series->GetID());
  // The title holds &, < and >, which a format with markup must escape on writing and restore on
  // reading.
  chart->SetTitle("Squares & <roots>");
  chart->SetTitleVisibility(false);
  chart->SetLegendFontSize(9);
  chart->SetGridVisibility(false);
  chart->SetFontType("Courier");
  chart->SetXAxisTitle("index");
  chart->SetYAxisLogScale(true);
  chart->SetYAxisRangeAuto(false);
  chart->SetYAxisRange(-5.0, 100.0);
  // Turned off for x only. The matching flag for y is left alone, so reading shows whether the two
  // are stored apart.
  chart->SetEnablePointMoveAlongX(false);

  vtkNew<vtkKSDLPlotViewNode> plotView;
  plotView->SetLayoutName("PlotView1");
  plotView->SetLayoutLabel("P1");
  scene->AddNode(plotView);
  plotView->SetPlotChartNodeID(chart->GetID());
  plotView->SetInteractionMode(vtkKSDLPlotViewNode::InteractionModeSelectPoints);
  plotView->SetDoPropagatePlotChartSelection(false);

  vtkNew<vtkKSDLTableViewNode> tableView;
  tableView->SetLayoutName("TableView1");
  scene->AddNode(tableView);
  tableView->SetTableNodeID(tableNode->GetID());
  tableView->SetDoPropagateTableSelection(false);

  // Both Commit() and Connect() return 1 on success. The file has to be complete before the second
  // scene opens it.
  QCOMPARE(scene->Commit(file.c_str()), 1);

  // A second scene is used so that references can resolve only to nodes that came from the file,
  // not to the originals, which are still alive.
  vtkNew<vtkKSDLScene> read;
  vtkNew<vtkKSDLMessageCollection> messages;
  QCOMPARE(read->Connect(file.c_str(), messages), 1);

  // IDs are kept by saving and reading, so the IDs of the original nodes serve to find their
  // counterparts.
  auto* readSeries = vtkKSDLPlotSeriesNode::SafeDownCast(read->GetNodeByID(series->GetID()));
  QVERIFY(readSeries);
  QCOMPARE(QString(readSeries->GetName()), QString("Squares"));
  QCOMPARE(QString(readSeries->GetTableNodeID()), QString(tableNode->GetID()));
  // The reference must lead to the table node of the second scene. Comparing the ID text alone
  // would not show that it resolves.
  QCOMPARE(readSeries->GetTableNode(), vtkKSDLTableNode::SafeDownCast(read->GetNodeByID(tableNode->GetID())));
  QCOMPARE(QString(readSeries->GetXColumnName()), QString("x"));
  QCOMPARE(QString(readSeries->GetYColumnName()), QString("y"));
  QCOMPARE(QString(readSeries->GetLabelColumnName()), QString("names"));
  QCOMPARE(readSeries->GetPlotType(), int(vtkKSDLPlotSeriesNode::PlotTypeScatter));
  QCOMPARE(readSeries->GetMarkerStyle(), int(vtkKSDLPlotSeriesNode::MarkerStyleDiamond));
  QCOMPARE(readSeries->GetMarkerSize(), 11.5f);
  QCOMPARE(readSeries->GetLineStyle(), int(vtkKSDLPlotSeriesNode::LineStyleDashDot));
  QCOMPARE(readSeries->GetLineWidth(), 3.25f);
  QCOMPARE(readSeries->GetColor()[2], 0.75);
  QCOMPARE(readSeries->GetOpacity(), 0.5);

  auto* readChart = vtkKSDLPlotChartNode::SafeDownCast(read->GetNodeByID(chart->GetID()));
  QVERIFY(readChart);
  QCOMPARE(readChart->GetNumberOfPlotSeriesNodes(), 1);
  // The chart must point to the very series object found by ID, not to an equal one.
  QCOMPARE(readChart->GetNthPlotSeriesNode(0), readSeries);
  QCOMPARE(QString(readChart->GetTitle()), QString("Squares & <roots>"));
  QVERIFY(!readChart->GetTitleVisibility());
  QCOMPARE(readChart->GetLegendFontSize(), 9);
  QVERIFY(!readChart->GetGridVisibility());
  QCOMPARE(QString(readChart->GetFontType()), QString("Courier"));
  QCOMPARE(QString(readChart->GetXAxisTitle()), QString("index"));
  QVERIFY(readChart->GetYAxisLogScale());
  QVERIFY(!readChart->GetYAxisRangeAuto());
  QCOMPARE(readChart->GetYAxisRange()[0], -5.0);
  QCOMPARE(readChart->GetYAxisRange()[1], 100.0);
  QVERIFY(!readChart->GetEnablePointMoveAlongX());
  // Confirms that saving the flag for x as false did not carry over to y.
  QVERIFY(readChart->GetEnablePointMoveAlongY());
  // The read chart still follows its series.
  EventCounter chartModified(readChart, vtkCommand::ModifiedEvent);
  // The width goes from the 3.25 that was read to 1.0. One event on the chart shows that reading
  // restored the observation and not just the list of IDs.
  readSeries->SetLineWidth(1.0f);
  QCOMPARE(chartModified.Count, 1);

  // The ID is known in advance, as it is formed from the layout name set before adding the view.
  auto* readPlotView = vtkKSDLPlotViewNode::SafeDownCast(read->GetNodeByID("vtkKSDLPlotViewNodePlotView1"));
  QVERIFY(readPlotView);
  QCOMPARE(QString(readPlotView->GetLayoutName()), QString("PlotView1"));
  QCOMPARE(QString(readPlotView->GetLayoutLabel()), QString("P1"));
  // The view refers to the chart, which refers to the series: with this the whole chain is
  // restored inside the second scene.
  QCOMPARE(readPlotView->GetPlotChartNode(), readChart);
  QCOMPARE(readPlotView->GetInteractionMode(), int(vtkKSDLPlotViewNode::InteractionModeSelectPoints));
  QVERIFY(!readPlotView->GetDoPropagatePlotChartSelection());

  auto* readTableView = vtkKSDLTableViewNode::SafeDownCast(read->GetNodeByID("vtkKSDLTableViewNodeTableView1"));
  QVERIFY(readTableView);
  QCOMPARE(QString(readTableView->GetTableNodeID()), QString(tableNode->GetID()));
  QVERIFY(!readTableView->GetDoPropagateTableSelection());
}

//----------------------------------------------------------------------------
QTEST_GUILESS_MAIN(vtkKSDLPlotAndTableNodesTester)
#include "vtkKSDLPlotAndTableNodesTest.moc"
