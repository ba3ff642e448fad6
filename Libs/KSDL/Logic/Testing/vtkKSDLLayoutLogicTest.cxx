// The layout logic: standard layouts and the views they need, view lookups,
// view properties, maximized views and compare views.

#include <vtkKSDLLayoutLogic.h>

#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLLayoutNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLPlotViewNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLViewNode.h>

#include <vtkCallbackCommand.h>
#include <vtkCollection.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkXMLDataElement.h>

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace
{
/// "class:tag" of every node of the collection, in order.
QStringList viewNames(vtkCollection* views)
{
  QStringList names;
  for (int i = 0; i < views->GetNumberOfItems(); ++i)
  {
    // An item that is no view becomes "?" instead of being skipped, so it shows up as a difference
    // in the compared lists and the positions of the others stay right.
    vtkKSDLAbstractViewNode* view = vtkKSDLAbstractViewNode::SafeDownCast(views->GetItemAsObject(i));
    names << (view ? QString("%1:%2").arg(view->GetClassName()).arg(view->GetLayoutName()) : QString("?"));
  }
  return names;
}

// Asks for the abstract base class, so slice, 3D, plot and table views are all counted together.
int countViewNodes(vtkKSDLScene* scene)
{
  std::vector<vtkKSDLNode*> nodes;
  return scene->GetNodesByClass("vtkKSDLAbstractViewNode", nodes);
}

// Counts the view nodes a scene adds from the moment the counter is constructed; nodes that were
// there before are not included. The callback holds a raw pointer to this object, so it must stay
// where it is for as long as the scene adds nodes.
struct NodeAddedCounter
{
  explicit NodeAddedCounter(vtkKSDLScene* scene)
  {
    this->Command->SetClientData(this);
    // SetCallback takes a plain function pointer, which only a lambda without captures converts
    // to. The counter therefore travels as client data.
    this->Command->SetCallback([](vtkObject*, unsigned long, void* clientData, void* callData) {
      // NodeAddedEvent passes the new node as call data. Other kinds of node fail the cast and are
      // not counted.
      if (vtkKSDLAbstractViewNode::SafeDownCast(static_cast<vtkObject*>(callData)))
      {
        ++static_cast<NodeAddedCounter*>(clientData)->Count;
      }
    });
    scene->AddObserver(vtkKSDLScene::NodeAddedEvent, this->Command);
  }
  vtkNew<vtkCallbackCommand> Command;
  int Count = 0;
};

// Prefixes for expected names, in the form viewNames writes: S + "Red" is "vtkKSDLSliceNode:Red".
// The colon matters, as standardLayoutViews splits the names there.
const QString S = "vtkKSDLSliceNode:";
const QString V = "vtkKSDLViewNode:";
const QString P = "vtkKSDLPlotViewNode:";
const QString T = "vtkKSDLTableViewNode:";
} // namespace

class vtkKSDLLayoutLogicTester : public QObject
{
  Q_OBJECT

private slots:
  void layoutNodeCreated();
  void standardLayoutViews_data();
  void standardLayoutViews();
  void everyStandardLayoutParses();
  void switchingCreatesMissingViewsOnce();
  void standardViewLook();
  void viewLookups();
  void viewProperties();
  void maximizeAndRestore();
  void maximizeInSecondViewport();
  void compareViews_data();
  void compareViews();
  void sceneCloseAndReload();
};

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogicTester::layoutNodeCreated()
{
  vtkNew<vtkKSDLLayoutLogic> logic;
  // Before a scene is set there is no layout node, so callers have to expect null here.
  QVERIFY(!logic->GetLayoutNode());
  vtkNew<vtkKSDLScene> scene;
  logic->SetKSDLScene(scene);
  vtkKSDLLayoutNode* layoutNode = logic->GetLayoutNode();
  QVERIFY(layoutNode);
  // The layout node is a singleton whose tag is the same text as its class name, hence the
  // repeated argument.
  QCOMPARE(scene->GetSingletonNode("vtkKSDLLayoutNode", "vtkKSDLLayoutNode"), layoutNode);
  // The fallback layout of the layout manager is known.
  QVERIFY(layoutNode->IsLayoutDescription(vtkKSDLLayoutNode::LayoutConventionalView));
  QCOMPARE(layoutNode->GetViewArrangement(), int(vtkKSDLLayoutNode::LayoutConventionalView));
  // The order counts as well as the names: the list follows the layout, with the 3D view ahead of
  // the slices.
  QCOMPARE(viewNames(logic->GetViewNodes()), QStringList({ V + "1", S + "Red", S + "Yellow", S + "Green" }));

  // A second logic on the same scene takes the same node.
  vtkNew<vtkKSDLLayoutLogic> other;
  other->SetKSDLScene(scene);
  // Two layout nodes in one scene could ask for different layouts; the second logic must adopt the
  // existing node.
  QCOMPARE(other->GetLayoutNode(), layoutNode);
  logic->SetKSDLScene(nullptr);
  QVERIFY(!logic->GetLayoutNode());
  // After the scene is taken away GetViewNodes still returns a collection, an empty one, so it can
  // be used without a null check.
  QCOMPARE(logic->GetViewNodes()->GetNumberOfItems(), 0);
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogicTester::standardLayoutViews_data()
{
  QTest::addColumn<int>("layout");
  QTest::addColumn<QStringList>("views");
  // The three standard slices in the order the layouts list them: Yellow comes before Green.
  const QStringList rgb = { S + "Red", S + "Yellow", S + "Green" };
  QTest::newRow("conventional") << int(vtkKSDLLayoutNode::LayoutConventionalView) << (QStringList{ V + "1" } + rgb);
  QTest::newRow("four-up") << int(vtkKSDLLayoutNode::LayoutFourUpView)
                           << QStringList{ S + "Red", V + "1", S + "Yellow", S + "Green" };
  QTest::newRow("one-up 3D") << int(vtkKSDLLayoutNode::LayoutOneUp3DView) << QStringList{ V + "1" };
  QTest::newRow("one-up red") << int(vtkKSDLLayoutNode::LayoutOneUpRedSliceView) << QStringList{ S + "Red" };
  QTest::newRow("one-up yellow") << int(vtkKSDLLayoutNode::LayoutOneUpYellowSliceView) << QStringList{ S + "Yellow" };
  QTest::newRow("one-up green") << int(vtkKSDLLayoutNode::LayoutOneUpGreenSliceView) << QStringList{ S + "Green" };
  QTest::newRow("tabbed 3D") << int(vtkKSDLLayoutNode::LayoutTabbed3DView) << (QStringList{ V + "1", V + "2" } + rgb);
  QTest::newRow("tabbed slice") << int(vtkKSDLLayoutNode::LayoutTabbedSliceView) << (QStringList{ V + "1" } + rgb);
  // The empty layout: no view is expected, and the loop over names in the test has nothing to do.
  QTest::newRow("none") << int(vtkKSDLLayoutNode::LayoutNone) << QStringList();
  QTest::newRow("dual 3D") << int(vtkKSDLLayoutNode::LayoutDual3DView) << (QStringList{ V + "1", V + "2" } + rgb);
  QTest::newRow("widescreen") << int(vtkKSDLLayoutNode::LayoutConventionalWidescreenView)
                              << (QStringList{ V + "1" } + rgb);
  QTest::newRow("triple 3D") << int(vtkKSDLLayoutNode::LayoutTriple3DView)
                             << (QStringList{ V + "1", V + "2", V + "3" } + rgb);
  // The first three slices are named by colour, so the numbered ones begin at Slice4.
  QTest::newRow("three over three") << int(vtkKSDLLayoutNode::LayoutThreeOverThreeView)
                                    << (rgb + QStringList{ S + "Slice4", S + "Slice5", S + "Slice6" });
  QTest::newRow("four over four") << int(vtkKSDLLayoutNode::LayoutFourOverFourView)
                                  << (rgb + QStringList{ S + "Slice4", S + "Slice5", S + "Slice6", S + "Slice7",
                                              S + "Slice8" });
  QTest::newRow("two over two") << int(vtkKSDLLayoutNode::LayoutTwoOverTwoView)
                                << QStringList{ V + "1", V + "2", S + "Red", S + "Yellow" };
  QTest::newRow("side by side") << int(vtkKSDLLayoutNode::LayoutSideBySideView)
                                << QStringList{ S + "Red", S + "Yellow" };
  // The longest slice list, from which the smaller grids take their first names. The loop adds
  // Slice4 to Slice12, nine names, which with the three colours makes 4 x 3 = 12.
  QStringList twelve = rgb;
  for (int i = 4; i <= 12; ++i)
  {
    twelve << S + QString("Slice%1").arg(i);
  }
  QTest::newRow("four by three") << int(vtkKSDLLayoutNode::LayoutFourByThreeSliceView) << twelve;
  // 4 x 2 = 8 views, so Red, Yellow, Green and Slice4 to Slice8. The next two rows take 5 x 2 = 10
  // and 3 x 3 = 9 in the same way.
  QTest::newRow("four by two") << int(vtkKSDLLayoutNode::LayoutFourByTwoSliceView) << QStringList(twelve.mid(0, 8));
  QTest::newRow("five by two") << int(vtkKSDLLayoutNode::LayoutFiveByTwoSliceView) << QStringList(twelve.mid(0, 10));
  QTest::newRow("three by three") << int(vtkKSDLLayoutNode::LayoutThreeByThreeSliceView)
                                  << QStringList(twelve.mid(0, 9));
  // Like four-up, with the table in the place of Green.
  QTest::newRow("four-up table") << int(vtkKSDLLayoutNode::LayoutFourUpTableView)
                                 << QStringList{ S + "Red", V + "1", S + "Yellow", T + "TableView1" };
  QTest::newRow("3D table") << int(vtkKSDLLayoutNode::Layout3DTableView) << QStringList{ V + "1", T + "TableView1" };
  QTest::newRow("conventional plot") << int(vtkKSDLLayoutNode::LayoutConventionalPlotView)
                                     << (QStringList{ V + "1", P + "PlotView1" } + rgb);
  // Here the plot replaces the 3D view and all three slices stay.
  QTest::newRow("four-up plot") << int(vtkKSDLLayoutNode::LayoutFourUpPlotView)
                                << QStringList{ S + "Red", P + "PlotView1", S + "Yellow", S + "Green" };
  QTest::newRow("four-up plot table") << int(vtkKSDLLayoutNode::LayoutFourUpPlotTableView)
                                      << QStringList{ S + "Red", V + "1", S + "Yellow", S + "Green", T + "TableView1",
                                           P + "PlotView1" };
  QTest::newRow("one-up plot") << int(vtkKSDLLayoutNode::LayoutOneUpPlotView) << QStringList{ P + "PlotView1" };
  QTest::newRow("three over three plot") << int(vtkKSDLLayoutNode::LayoutThreeOverThreePlotView)
                                         << (QStringList{ P + "PlotView1", P + "PlotView2", P + "PlotView3" } + rgb);
  // The first four views belong to the main viewport and the last four to the second one. View
  // names are unique over both, so the second goes on with Slice4 and 3D view 2.
  QTest::newRow("dual monitor") << int(vtkKSDLLayoutNode::LayoutDualMonitorFourUpView)
                                << QStringList{ S + "Red", V + "1", S + "Yellow", S + "Green", S + "Slice4", V + "2",
                                     S + "Slice5", S + "Slice6" };
}

void vtkKSDLLayoutLogicTester::standardLayoutViews()
{
  QFETCH(int, layout);
  QFETCH(QStringList, views);
  // Each row gets a scene of its own, so a view left by an earlier layout cannot hide one that
  // this layout fails to create.
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLLayoutLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLLayoutNode* layoutNode = logic->GetLayoutNode();
  QVERIFY(layoutNode->IsLayoutDescription(layout));
  // Only the layout node is told about the change. The logic has to notice it, pick the
  // description and fill its view list before the checks below.
  layoutNode->SetViewArrangement(layout);
  QCOMPARE(QString(layoutNode->GetCurrentLayoutDescription()),
    QString::fromStdString(layoutNode->GetLayoutDescription(layout)));
  QCOMPARE(viewNames(logic->GetViewNodes()), views);
  // Every view the layout shows is in the scene under its layout name.
  for (const QString& name : views)
  {
    // "vtkKSDLSliceNode:Red" splits into the class, parts[0], and the tag, parts[1].
    // GetSingletonNode takes the tag first, so the two are passed in reverse.
    const QStringList parts = name.split(':');
    vtkKSDLNode* node = scene->GetSingletonNode(parts[1].toUtf8().constData(), parts[0].toUtf8().constData());
    QVERIFY2(node, qPrintable(name));
    QCOMPARE(QString(node->GetName()), parts[1]);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogicTester::everyStandardLayoutParses()
{
  const std::vector<int> ids = vtkKSDLLayoutLogic::GetStandardLayoutIds();
  // A lower bound, so new layouts can be added without touching the test, while an empty list
  // cannot make the loop pass unnoticed.
  QVERIFY(ids.size() >= 30);
  for (int id : ids)
  {
    const std::string description = vtkKSDLLayoutLogic::GetStandardLayoutDescription(id);
    // ParseLayout returns an element the caller owns, and Take adopts it. The root is checked
    // before its name is read, since a description that does not parse gives null.
    vtkSmartPointer<vtkXMLDataElement> root =
      vtkSmartPointer<vtkXMLDataElement>::Take(vtkKSDLLayoutNode::ParseLayout(description));
    QVERIFY2(root, qPrintable(QString::number(id)));
    const QString tag = root->GetName();
    // Two root elements are allowed: "layout" for a single window and "viewports" for several, as
    // in the dual-monitor layout.
    QVERIFY2(tag == "layout" || tag == "viewports", qPrintable(QString::number(id)));
    QVERIFY2(!vtkKSDLLayoutLogic::GetStandardLayoutName(id).empty(), qPrintable(QString::number(id)));
  }
  // Plain numbers are used here, so the checks fail if 2 or 42 ever comes to mean another layout.
  QCOMPARE(QString::fromStdString(vtkKSDLLayoutLogic::GetStandardLayoutName(2)), QString("Conventional"));
  QCOMPARE(QString::fromStdString(vtkKSDLLayoutLogic::GetStandardLayoutName(42)), QString("Dual-monitor Four-Up"));
  // An ID with no standard layout gives an empty string for both description and name.
  QVERIFY(vtkKSDLLayoutLogic::GetStandardLayoutDescription(99).empty());
  QVERIFY(vtkKSDLLayoutLogic::GetStandardLayoutName(5).empty());
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogicTester::switchingCreatesMissingViewsOnce()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLLayoutLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLLayoutNode* layoutNode = logic->GetLayoutNode();
  // The conventional layout set up on attaching needs one 3D view and three slices, 1 + 3 = 4.
  QCOMPARE(countViewNodes(scene), 4);
  // Kept to prove later that the layouts share this very node and do not replace it by another of
  // the same name.
  vtkKSDLNode* red = scene->GetSingletonNode("Red", "vtkKSDLSliceNode");

  // Attached after the first four views exist, so the count starts at 0 and holds only what the
  // switches below add.
  NodeAddedCounter added(scene);
  layoutNode->SetViewArrangement(vtkKSDLLayoutNode::LayoutFourUpView);
  // Four-up arranges the same four views in another way, so nothing is created.
  QCOMPARE(added.Count, 0);
  layoutNode->SetViewArrangement(vtkKSDLLayoutNode::LayoutDual3DView);
  QCOMPARE(added.Count, 1); // 3D view "2"
  layoutNode->SetViewArrangement(vtkKSDLLayoutNode::LayoutConventionalView);
  layoutNode->SetViewArrangement(vtkKSDLLayoutNode::LayoutDual3DView);
  layoutNode->SetViewArrangement(vtkKSDLLayoutNode::LayoutFourUpPlotTableView);
  // Going back to conventional and again to dual 3D adds nothing, as view 2 is still in the scene.
  // Only the plot and the table are new: 1 + 2 = 3.
  QCOMPARE(added.Count, 3); // plus the plot and the table view
  layoutNode->SetViewArrangement(vtkKSDLLayoutNode::LayoutFourUpPlotView);
  QCOMPARE(added.Count, 3);
  // The 4 views from the start plus the 3 added since. Views that the current layout leaves out,
  // such as 3D view 2, stay in the scene and count too.
  QCOMPARE(countViewNodes(scene), 7);
  // The same nodes serve every layout.
  QCOMPARE(scene->GetSingletonNode("Red", "vtkKSDLSliceNode"), red);
  // Four-up plot lists Red first. The cast gives QCOMPARE two pointers of the same type.
  QCOMPARE(logic->GetViewNodes()->GetItemAsObject(0), static_cast<vtkObject*>(red));

  // Batch processing: views come at the end of the batch.
  scene->StartState(vtkKSDLScene::BatchProcessState);
  // Triple 3D needs views 1, 2 and 3, and only 3 is missing. Inside the batch the count must stay
  // at 3 although the arrangement is already set.
  layoutNode->SetViewArrangement(vtkKSDLLayoutNode::LayoutTriple3DView);
  QCOMPARE(added.Count, 3);
  scene->EndState(vtkKSDLScene::BatchProcessState);
  // Ending the batch makes the logic catch up and create exactly the one missing view, with no
  // further call from here.
  QCOMPARE(added.Count, 4);
  QVERIFY(scene->GetSingletonNode("3", "vtkKSDLViewNode"));
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogicTester::standardViewLook()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLLayoutLogic> logic;
  logic->SetKSDLScene(scene);
  // This layout shows slices, a 3D view, a plot and a table at once, so one switch creates every
  // view in the list below.
  logic->GetLayoutNode()->SetViewArrangement(vtkKSDLLayoutNode::LayoutFourUpPlotTableView);
  // Expected look of one view. Orientation is null for views that are no slices, which skips that
  // check.
  struct Look
  {
    const char* Class;
    const char* Tag;
    const char* Label;
    double Color[3];
    const char* Orientation;
  };
  const Look looks[] = {
    { "vtkKSDLSliceNode", "Red", "R", { 0.952941, 0.290196, 0.2 }, "Axial" },
    { "vtkKSDLSliceNode", "Yellow", "Y", { 0.929412, 0.835294, 0.298039 }, "Sagittal" },
    { "vtkKSDLSliceNode", "Green", "G", { 0.431373, 0.690196, 0.294118 }, "Coronal" },
    { "vtkKSDLViewNode", "1", "1", { 0.454902, 0.513725, 0.913725 }, nullptr },
    { "vtkKSDLPlotViewNode", "PlotView1", "P1", { 0.105882, 0.776471, 0.811765 }, nullptr },
    { "vtkKSDLTableViewNode", "TableView1", "T1", { 0.701961, 0.701961, 0.701961 }, nullptr },
  };
  for (const Look& look : looks)
  {
    auto* view = vtkKSDLAbstractViewNode::SafeDownCast(scene->GetSingletonNode(look.Tag, look.Class));
    // A null view fails here with its tag as the message and leaves the slot before the label is
    // read.
    QVERIFY2(view, look.Tag);
    QCOMPARE(QString(view->GetLayoutLabel()), QString(look.Label));
    for (int i = 0; i < 3; ++i)
    {
      // The tolerance lies below one step of an 8-bit colour, 1/255 or about 0.0039. Rounding to
      // six digits passes, but a channel that is off by one step does not.
      QVERIFY2(std::fabs(view->GetLayoutColor()[i] - look.Color[i]) < 0.003, look.Tag);
    }
    // Rows with an orientation are all slice nodes, so the result of the cast can be used
    // directly. A row of another class must keep nullptr here.
    if (look.Orientation)
    {
      QCOMPARE(QString(vtkKSDLSliceNode::SafeDownCast(view)->GetOrientation()), QString(look.Orientation));
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogicTester::viewLookups()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLLayoutLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLNode* red = scene->GetSingletonNode("Red", "vtkKSDLSliceNode");
  QVERIFY(red);
  // For a view that exists the lookup returns that node and makes no second one.
  QCOMPARE(logic->GetViewFromAttributes({ { "class", "vtkKSDLSliceNode" }, { "singletontag", "Red" } }), red);

  // A missing view is made once, with its look.
  auto* created = vtkKSDLSliceNode::SafeDownCast(
    logic->GetViewFromAttributes({ { "class", "vtkKSDLSliceNode" }, { "singletontag", "Compare2" } }));
  QVERIFY(created);
  // The ID of a created view is its class followed by its tag, which makes it predictable for
  // whoever refers to it.
  QCOMPARE(QString(created->GetID()), QString("vtkKSDLSliceNodeCompare2"));
  // The label is derived from the tag: "Compare2" becomes "C2".
  QCOMPARE(QString(created->GetLayoutLabel()), QString("C2"));
  // The same attributes a second time must give the same pointer; otherwise each lookup would add
  // another view.
  QCOMPARE(logic->GetViewFromAttributes({ { "class", "vtkKSDLSliceNode" }, { "singletontag", "Compare2" } }),
    static_cast<vtkKSDLNode*>(created));

  // No class, an unknown class or a class that is no view: nothing.
  QVERIFY(!logic->GetViewFromAttributes({ { "singletontag", "Red" } }));
  QVERIFY(!logic->GetViewFromAttributes({ { "class", "vtkKSDLNoSuchNode" }, { "singletontag", "X" } }));
  QVERIFY(!logic->GetViewFromAttributes({ { "class", "vtkKSDLSelectionNode" }, { "singletontag", "X" } }));

  // Several views: all of the class, or those of the layout name.
  vtkSmartPointer<vtkCollection> all =
    vtkSmartPointer<vtkCollection>::Take(logic->GetViewsFromAttributes({ { "class", "vtkKSDLSliceNode" } }));
  // Compare2 was made last and so comes last. It is listed although no layout shows it, because
  // this lookup goes through the scene and not through the current layout.
  QCOMPARE(viewNames(all), QStringList({ S + "Red", S + "Yellow", S + "Green", S + "Compare2" }));
  vtkSmartPointer<vtkCollection> one = vtkSmartPointer<vtkCollection>::Take(
    logic->GetViewsFromAttributes({ { "class", "vtkKSDLSliceNode" }, { "singletontag", "Green" } }));
  QCOMPARE(viewNames(one), QStringList({ S + "Green" }));
  vtkSmartPointer<vtkCollection> none =
    vtkSmartPointer<vtkCollection>::Take(logic->GetViewsFromAttributes({ { "class", "vtkKSDLPlotViewNode" } }));
  // Unlike the lookup of a single view, this one creates nothing: with no plot view in the scene
  // the result is an empty collection, not null and not a new view.
  QCOMPARE(none->GetNumberOfItems(), 0);

  // The same through elements.
  vtkSmartPointer<vtkXMLDataElement> element = vtkSmartPointer<vtkXMLDataElement>::Take(
    vtkKSDLLayoutNode::ParseLayout("<view class=\"vtkKSDLViewNode\" singletontag=\"1\"/>"));
  // A lone view element is accepted as the root, so an element can be looked up without a layout
  // around it.
  QCOMPARE(logic->GetViewFromElement(element), scene->GetSingletonNode("1", "vtkKSDLViewNode"));
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogicTester::viewProperties()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLLayoutLogic> logic;
  logic->SetKSDLScene(scene);
  // The first property has both a value attribute, "Axial", and a text, " Coronal " with blanks
  // around it, to show which one wins and that the blanks are dropped. The two actions show that
  // properties are applied in separate passes.
  vtkSmartPointer<vtkXMLDataElement> element = vtkSmartPointer<vtkXMLDataElement>::Take(vtkKSDLLayoutNode::ParseLayout(
    "<view class=\"vtkKSDLSliceNode\" singletontag=\"Red\">"
    "<property name=\"orientation\" action=\"relayout\" value=\"Axial\"> Coronal </property>"
    "<property name=\"viewlabel\" action=\"default\">Z</property>"
    "<property name=\"viewgroup\" action=\"relayout\">3</property>"
    "</view>"));
  QVERIFY(element);
  // Reading the properties is static and touches no view; applying them is a step of its own that
  // names the node and the action.
  const vtkKSDLLayoutLogic::ViewProperties properties = vtkKSDLLayoutLogic::GetViewElementProperties(element);
  QCOMPARE(int(properties.size()), 3);
  // The text of the element replaces an attribute named value.
  QCOMPARE(QString::fromStdString(properties[0].at("value")), QString("Coronal"));
  QCOMPARE(QString::fromStdString(properties[0].at("name")), QString("orientation"));

  auto* red = vtkKSDLSliceNode::SafeDownCast(logic->GetViewFromElement(element));
  QVERIFY(red);
  // Applies only the entries whose action is "relayout", here the orientation and the view group.
  logic->ApplyProperties(properties, red, "relayout");
  QCOMPARE(QString(red->GetOrientation()), QString("Coronal"));
  QCOMPARE(red->GetViewGroup(), 3);
  QCOMPARE(QString(red->GetLayoutLabel()), QString("R")); // "default" is not "relayout"
  // The second pass picks up the one entry left out before, and the label changes from R to Z.
  logic->ApplyProperties(properties, red, "default");
  QCOMPARE(QString(red->GetLayoutLabel()), QString("Z"));

  // A single property needs no action, as no filter is involved, and the return value tells
  // whether it was applied. The colour is read as hex pairs: FF is 255, so green is 1.0, and 80 is
  // 128, so blue is 128/255, about 0.502.
  QVERIFY(logic->ApplyProperty({ { "name", "viewcolor" }, { "value", "#00FF80" } }, red));
  QCOMPARE(red->GetLayoutColor()[1], 1.0);
  QVERIFY(std::fabs(red->GetLayoutColor()[2] - 128.0 / 255.0) < 1e-9);
  // Bad values change nothing.
  QVERIFY(!logic->ApplyProperty({ { "name", "viewcolor" }, { "value", "green" } }, red));
  QCOMPARE(red->GetLayoutColor()[1], 1.0);
  // A number with something after it is refused as a whole and not read as 3. The group already is
  // 3, so the false return is what tells the two apart.
  QVERIFY(!logic->ApplyProperty({ { "name", "viewgroup" }, { "value", "3x" } }, red));
  QCOMPARE(red->GetViewGroup(), 3);
  QVERIFY(!logic->ApplyProperty({ { "name", "orientation" }, { "value", "Diagonal" } }, red));
  QCOMPARE(QString(red->GetOrientation()), QString("Coronal"));
  // An unknown property name is reported by false and not silently accepted.
  QVERIFY(!logic->ApplyProperty({ { "name", "colour" }, { "value", "1" } }, red));
  vtkKSDLNode* threeD = scene->GetSingletonNode("1", "vtkKSDLViewNode");
  // The orientation is valid in itself but belongs to slices; a 3D view has to refuse it.
  QVERIFY(!logic->ApplyProperty({ { "name", "orientation" }, { "value", "Axial" } }, threeD));
  logic->ApplyProperties(properties, nullptr, "relayout"); // no node: nothing
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogicTester::maximizeAndRestore()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLLayoutLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLLayoutNode* layoutNode = logic->GetLayoutNode();
  layoutNode->SetViewArrangement(vtkKSDLLayoutNode::LayoutFourUpView);
  auto* yellow = vtkKSDLAbstractViewNode::SafeDownCast(scene->GetSingletonNode("Yellow", "vtkKSDLSliceNode"));
  // Copied into a string of its own, so it can still be compared after the layout has changed.
  const std::string fourUp = layoutNode->GetCurrentLayoutDescription();

  logic->MaximizeView(yellow);
  QCOMPARE(layoutNode->GetNumberOfMaximizedViewNodes(), 1);
  // Maximizing is recorded on the layout node as a list of views. The logic derives the views to
  // show from that list.
  QCOMPARE(layoutNode->GetMaximizedViewNode(0), static_cast<vtkKSDLNode*>(yellow));
  QCOMPARE(viewNames(logic->GetViewNodes()), QStringList({ S + "Yellow" }));
  // Works out the description from a view and a base layout without changing the node. It must
  // equal the effective description, which the logic builds from its current state.
  const std::string maximized = logic->GetMaximizedViewLayoutDescription(yellow, fourUp);
  QCOMPARE(logic->GetEffectiveLayoutDescription(), maximized);
  QVERIFY(maximized.find("singletontag=\"Yellow\"") != std::string::npos);
  // The other views are cut out of the description, not just hidden by it.
  QVERIFY(maximized.find("Red") == std::string::npos);
  // The maximized view keeps its properties.
  QVERIFY(maximized.find("Sagittal") != std::string::npos);
  // The current description is untouched: restoring needs only the node.
  QCOMPARE(std::string(layoutNode->GetCurrentLayoutDescription()), fourUp);

  // Takes no argument: it empties the list of maximized views, and the four-up views return in
  // their old order.
  logic->RestoreMaximizedView();
  QCOMPARE(layoutNode->GetNumberOfMaximizedViewNodes(), 0);
  QCOMPARE(viewNames(logic->GetViewNodes()), QStringList({ S + "Red", V + "1", S + "Yellow", S + "Green" }));
  QCOMPARE(logic->GetEffectiveLayoutDescription(), fourUp);

  // A view the layout does not show leaves the description as it is.
  auto* created = vtkKSDLAbstractViewNode::SafeDownCast(
    logic->GetViewFromAttributes({ { "class", "vtkKSDLViewNode" }, { "singletontag", "2" } }));
  // View 2 has just been created in the scene, but four-up does not contain it. Being in the scene
  // is not enough to be maximized in a layout.
  QCOMPARE(logic->GetMaximizedViewLayoutDescription(created, fourUp), fourUp);
  // Null is accepted and treated like a view the layout does not show.
  QCOMPARE(logic->GetMaximizedViewLayoutDescription(nullptr, fourUp), fourUp);
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogicTester::maximizeInSecondViewport()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLLayoutLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLLayoutNode* layoutNode = logic->GetLayoutNode();
  // A layout with two viewports: Slice4 belongs to the second, while Red and the other usual views
  // belong to the first.
  layoutNode->SetViewArrangement(vtkKSDLLayoutNode::LayoutDualMonitorFourUpView);
  auto* slice4 = vtkKSDLAbstractViewNode::SafeDownCast(scene->GetSingletonNode("Slice4", "vtkKSDLSliceNode"));
  QVERIFY(slice4);
  // Maximizing acts within the viewport that holds the view, so the expected list is 4 + 1 = 5
  // views and not Slice4 alone.
  logic->MaximizeView(slice4);
  // The main viewport keeps its four views, the second shows Slice4 alone.
  QCOMPARE(viewNames(logic->GetViewNodes()),
    QStringList({ S + "Red", V + "1", S + "Yellow", S + "Green", S + "Slice4" }));
  vtkSmartPointer<vtkXMLDataElement> root =
    vtkSmartPointer<vtkXMLDataElement>::Take(vtkKSDLLayoutNode::ParseLayout(logic->GetEffectiveLayoutDescription()));
  QVERIFY(root);
  QCOMPARE(QString(root->GetName()), QString("viewports"));
  // Both viewports must survive; a description cut down to the maximized view would lose the main
  // window.
  QCOMPARE(root->GetNumberOfNestedElements(), 2);
  // Nested elements count from 0, so this is the second viewport. Its attributes have to be
  // carried over when its content is replaced.
  QCOMPARE(QString(root->GetNestedElement(1)->GetAttribute("dockable")), QString("false"));
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogicTester::compareViews_data()
{
  QTest::addColumn<int>("layout");
  QTest::addColumn<int>("rows");
  QTest::addColumn<int>("columns");
  QTest::addColumn<QStringList>("views");
  // Builds the names Compare1 to Compare n, counted from 1 as in the view tags.
  auto compare = [](int n) {
    QStringList names;
    for (int i = 1; i <= n; ++i)
    {
      names << S + QString("Compare%1").arg(i);
    }
    return names;
  };
  const QStringList rgb = { S + "Red", S + "Yellow", S + "Green" };
  QTest::newRow("compare 2") << 12 << 2 << 1 << (QStringList{ S + "Red" } + compare(2));
  QTest::newRow("compare 5") << 12 << 5 << 1 << (QStringList{ S + "Red" } + compare(5));
  // Three columns are set but only 8 compare views are expected, not 24: layout 12 takes its
  // number from the rows alone.
  QTest::newRow("compare 8") << 12 << 8 << 3 << (QStringList{ S + "Red" } + compare(8));
  QTest::newRow("widescreen 3") << 17 << 3 << 1 << (QStringList{ S + "Red" } + compare(3));
  // Layout 23 uses both numbers, rows times columns: 2 x 2 = 4 here, then 3 x 3 = 9 and 4 x 2 = 8.
  // It shows all three standard slices, where 12 and 17 show only Red.
  QTest::newRow("grid 2x2") << 23 << 2 << 2 << (rgb + compare(4));
  QTest::newRow("grid 3x3") << 23 << 3 << 3 << (rgb + compare(9));
  QTest::newRow("grid 4x2") << 23 << 4 << 2 << (rgb + compare(8));
}

void vtkKSDLLayoutLogicTester::compareViews()
{
  QFETCH(int, layout);
  QFETCH(int, rows);
  QFETCH(int, columns);
  QFETCH(QStringList, views);
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLLayoutLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLLayoutNode* layoutNode = logic->GetLayoutNode();
  // As the main window does it: layout first, then the numbers.
  layoutNode->SetViewArrangement(layout);
  // Each setter has to update the layout on show, since the arrangement itself does not change
  // again after this.
  layoutNode->SetNumberOfCompareViewRows(rows);
  layoutNode->SetNumberOfCompareViewColumns(columns);
  QCOMPARE(viewNames(logic->GetViewNodes()), views);
  const std::string current = layoutNode->GetCurrentLayoutDescription();
  // Three sources must agree: the current description, the one stored on the node under this
  // layout, and the one generated directly from rows and columns.
  QCOMPARE(current, layoutNode->GetLayoutDescription(layout));
  QCOMPARE(current, vtkKSDLLayoutLogic::GetStandardLayoutDescription(layout, rows, columns));
  // The last expected name, such as "vtkKSDLSliceNode:Compare5", gives the tag after the colon. It
  // has the highest number, so it is the first to go when the layout shrinks.
  auto* last = vtkKSDLAbstractViewNode::SafeDownCast(
    scene->GetSingletonNode(views.last().split(':')[1].toUtf8().constData(), "vtkKSDLSliceNode"));
  QVERIFY(last);
  // Splitting at "Compare" leaves the number, so Compare5 must carry the label "C5".
  QCOMPARE(QString(last->GetLayoutLabel()), "C" + views.last().split("Compare")[1]);

  // Fewer views: the extra compare views stay in the scene, out of the layout.
  const int nodes = countViewNodes(scene);
  layoutNode->SetNumberOfCompareViewRows(1);
  layoutNode->SetNumberOfCompareViewColumns(1);
  QCOMPARE(countViewNodes(scene), nodes);
  // With 1 x 1 a single compare view is left. Every row starts with at least two, so the list is
  // shorter in all cases: "compare 2" goes from 3 views to 2.
  QVERIFY(logic->GetViewNodes()->GetNumberOfItems() < views.size());
  // The node is still alive, because the scene keeps it, so its pointer can be used to show that
  // the layout has dropped it.
  QVERIFY(!logic->GetViewNodes()->IsItemPresent(last));
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutLogicTester::sceneCloseAndReload()
{
  // The directory and the file in it are deleted when the object goes out of scope, also when a
  // check fails.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const std::string file = dir.filePath("layout.ksdl").toStdString();
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLLayoutLogic> logic;
  logic->SetKSDLScene(scene);
  // Set before the scene is written, and different from the default, so the file holds a layout
  // that can be told from the one a new logic starts with.
  logic->GetLayoutNode()->SetViewArrangement(vtkKSDLLayoutNode::LayoutConventionalPlotView);
  QCOMPARE(scene->Commit(file.c_str()), 1);

  // Closing keeps a layout node with every standard description.
  scene->Clear(false);
  // Fetched again after the clear and not kept from before, so the test does not depend on whether
  // the node was kept or made anew.
  vtkKSDLLayoutNode* layoutNode = logic->GetLayoutNode();
  QVERIFY(layoutNode);
  QCOMPARE(scene->GetSingletonNode("vtkKSDLLayoutNode", "vtkKSDLLayoutNode"), layoutNode);
  for (int id : vtkKSDLLayoutLogic::GetStandardLayoutIds())
  {
    QVERIFY2(layoutNode->IsLayoutDescription(id), qPrintable(QString::number(id)));
  }
  // ... and the layout that was shown, with its views.
  QCOMPARE(layoutNode->GetViewArrangement(), int(vtkKSDLLayoutNode::LayoutConventionalPlotView));
  QCOMPARE(viewNames(logic->GetViewNodes()),
    QStringList({ V + "1", P + "PlotView1", S + "Red", S + "Yellow", S + "Green" }));

  // Reading the file brings its layout back, with its views.
  vtkNew<vtkKSDLScene> read;
  vtkNew<vtkKSDLLayoutLogic> readLogic;
  // The logic is attached before the file is read, so the scene already has a layout node with the
  // conventional layout. The one from the file has to take over from it.
  readLogic->SetKSDLScene(read);
  vtkNew<vtkKSDLMessageCollection> messages;
  QCOMPARE(read->Connect(file.c_str(), messages), 1);
  vtkKSDLLayoutNode* readLayout = readLogic->GetLayoutNode();
  QVERIFY(readLayout);
  QCOMPARE(readLayout->GetViewArrangement(), int(vtkKSDLLayoutNode::LayoutConventionalPlotView));
  // Four-up was not the layout on show when the file was written, yet it must be available after
  // reading, or the user could not switch to it.
  QVERIFY(readLayout->IsLayoutDescription(vtkKSDLLayoutNode::LayoutFourUpView));
  QCOMPARE(viewNames(readLogic->GetViewNodes()),
    QStringList({ V + "1", P + "PlotView1", S + "Red", S + "Yellow", S + "Green" }));
  // A switch after reading shows that the logic still follows the layout node it now has and is
  // not left watching an earlier state.
  readLayout->SetViewArrangement(vtkKSDLLayoutNode::LayoutOneUpPlotView);
  QCOMPARE(viewNames(readLogic->GetViewNodes()), QStringList({ P + "PlotView1" }));
}

QTEST_GUILESS_MAIN(vtkKSDLLayoutLogicTester)
#include "vtkKSDLLayoutLogicTest.moc"
