// Tests of the Plots module in a running application (testing mode, Python
// off): the module loaded from the application home, its logic (charts
// shown in the layout, series cloned), the "Plots" subject hierarchy
// plug-in with the first plot view, and the panel (edited nodes, show and
// clone buttons, new series).

#include <qTarnelPlotsModuleWidget.h>

#include <qKSDLPlotChartPropertiesWidget.h>
#include <qKSDLPlotSeriesPropertiesWidget.h>
#include <qTarnelSubjectHierarchyPlotsPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>
#include <vtkTarnelPlotsLogic.h>

#include <qTarnelAbstractModule.h>
#include <qTarnelApplication.h>
#include <qTarnelLayoutManager.h>
#include <qTarnelLoadableModuleFactory.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>

#include <qKSDLNodeComboBox.h>
#include <qKSDLWidget.h>

#include <vtkKSDLLayoutNode.h>
#include <vtkKSDLPlotChartNode.h>
#include <vtkKSDLPlotSeriesNode.h>
#include <vtkKSDLPlotViewNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLTableNode.h>

#include <vtkAbstractArray.h>

#include <qKSDLPlotWidget.h>

#include <QPushButton>
#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

// All tests share one application, one scene and one panel, so what a test leaves behind is seen
// by the next. Qt Test calls initTestCase() once and init() before each test function and each of
// its data rows, and runs the functions in the order they are declared here. A slot ending in
// _data supplies the rows for the function of the same name.
class qTarnelPlotsModuleTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void init();
  void moduleDescription();
  void logicShowsChart();
  void logicClonesSeries();
  void editedNode_data();
  void editedNode();
  void showChartButton();
  void showingInThePanelNeverModifies();
  void cloneButton_data();
  void cloneButton();
  void newSeriesFromSelectors();
  void subjectHierarchyVisibility();

private:
  qTarnelPlotsModuleWidget* panel();
  vtkKSDLScene* scene();
  vtkKSDLPlotSeriesNode* newSeries(const char* name);
};

namespace
{
qTarnelApplication* app()
{
  return qTarnelApplication::application();
}

qTarnelAbstractModule* plotsModule()
{
  // Gives null when the module is not loaded. initTestCase() checks this once; Qt Test runs no
  // test function if that check fails, so the other helpers use the result directly.
  return qobject_cast<qTarnelAbstractModule*>(app()->moduleManager()->module("Plots"));
}

vtkTarnelPlotsLogic* plotsLogic()
{
  return vtkTarnelPlotsLogic::SafeDownCast(plotsModule()->logic());
}

vtkKSDLLayoutNode* layoutNode()
{
  // ShowChartInLayout() also takes the first layout node of the scene, so the tests read and write
  // the same node as the logic. One is created when the scene has none yet.
  vtkKSDLLayoutNode* layout =
    vtkKSDLLayoutNode::SafeDownCast(app()->ksdlScene()->GetFirstNodeByClass("vtkKSDLLayoutNode"));
  if (!layout)
  {
    layout = vtkKSDLLayoutNode::SafeDownCast(app()->ksdlScene()->AddNewNodeByClass("vtkKSDLLayoutNode"));
  }
  return layout;
}
} // namespace

//-----------------------------------------------------------------------------
qTarnelPlotsModuleWidget* qTarnelPlotsModuleTester::panel()
{
  return dynamic_cast<qTarnelPlotsModuleWidget*>(plotsModule()->widgetRepresentation());
}

//-----------------------------------------------------------------------------
vtkKSDLScene* qTarnelPlotsModuleTester::scene()
{
  return app()->ksdlScene();
}

//-----------------------------------------------------------------------------
vtkKSDLPlotSeriesNode* qTarnelPlotsModuleTester::newSeries(const char* name)
{
  return vtkKSDLPlotSeriesNode::SafeDownCast(this->scene()->AddNewNodeByClass("vtkKSDLPlotSeriesNode", name));
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleTester::initTestCase()
{
  QVERIFY(app());
  qTarnelModuleFactoryManager* factoryManager = app()->moduleManager()->factoryManager();
  // The steps build on each other: the factory and the search paths have to be in place before
  // modules can be registered, and only registered modules can be instantiated and then loaded.
  factoryManager->registerFactory(new qTarnelLoadableModuleFactory);
  factoryManager->setSearchPaths(qTarnelModuleFactoryManager::modulePaths(app()->tarnelHome()));
  factoryManager->registerModules();
  factoryManager->instantiateModules();
  factoryManager->loadModules();
  QVERIFY(plotsModule());
  QVERIFY(this->panel());
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleTester::init()
{
  // Views are removed along with charts and series, so a view from an earlier test cannot receive
  // a chart. Tables are not removed here, so a test that adds one removes it itself.
  for (const char* className : { "vtkKSDLPlotChartNode", "vtkKSDLPlotSeriesNode", "vtkKSDLPlotViewNode" })
  {
    // The nodes are gathered in a vector first, so the removals do not disturb a walk through the
    // scene's own list.
    std::vector<vtkKSDLNode*> nodes;
    this->scene()->GetNodesByClass(className, nodes);
    for (vtkKSDLNode* node : nodes)
    {
      this->scene()->RemoveNode(node);
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleTester::moduleDescription()
{
  qTarnelAbstractModule* module = plotsModule();
  QCOMPARE(module->title(), QString("Plots"));
  QCOMPARE(module->categories(), QStringList() << "Informatics");
  // The comparison covers the order too: chart before series.
  QCOMPARE(module->associatedNodeTypes(), QStringList() << "vtkKSDLPlotChartNode"
                                                        << "vtkKSDLPlotSeriesNode");
  QVERIFY(module->dependencies().isEmpty());
  QCOMPARE(module->contributors().size(), 2);
  QVERIFY(!module->icon().isNull());
  QVERIFY(module->helpText().endsWith("<br>" + module->defaultDocumentationLink()));
  QVERIFY(plotsLogic());
  // The plug-in is looked up by name in the handler, which shows that loading the module has
  // registered it there.
  QVERIFY(qobject_cast<qTarnelSubjectHierarchyPlotsPlugin*>(
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Plots")));
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleTester::logicShowsChart()
{
  // Two views take part: this one follows the active chart, and the second has propagation
  // switched off and must stay empty.
  vtkKSDLPlotViewNode* view =
    vtkKSDLPlotViewNode::SafeDownCast(this->scene()->AddNewNodeByClass("vtkKSDLPlotViewNode"));
  vtkKSDLPlotViewNode* fixed =
    vtkKSDLPlotViewNode::SafeDownCast(this->scene()->AddNewNodeByClass("vtkKSDLPlotViewNode"));
  fixed->SetDoPropagatePlotChartSelection(false);
  vtkKSDLPlotChartNode* chart =
    vtkKSDLPlotChartNode::SafeDownCast(this->scene()->AddNewNodeByClass("vtkKSDLPlotChartNode"));
  // The four-up layout has no plot view, so showing the chart has to replace it with the
  // conventional plot layout.
  layoutNode()->SetViewArrangement(vtkKSDLLayoutNode::LayoutFourUpView);
  plotsLogic()->ShowChartInLayout(chart);
  QCOMPARE(layoutNode()->GetViewArrangement(), int(vtkKSDLLayoutNode::LayoutConventionalPlotView));
  QCOMPARE(view->GetPlotChartNode(), chart);
  QVERIFY(!fixed->GetPlotChartNode());
  // A layout with a plot view is kept.
  layoutNode()->SetViewArrangement(vtkKSDLLayoutNode::LayoutOneUpPlotView);
  plotsLogic()->ShowChartInLayout(chart);
  QCOMPARE(layoutNode()->GetViewArrangement(), int(vtkKSDLLayoutNode::LayoutOneUpPlotView));
  // Null empties the following view, although the one-up plot layout stays.
  plotsLogic()->ShowChartInLayout(nullptr);
  QVERIFY(!view->GetPlotChartNode());
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleTester::logicClonesSeries()
{
  // The table is there to check that the clone refers to the very same table node as the original
  // and not to a copy of it.
  vtkKSDLTableNode* table = vtkKSDLTableNode::SafeDownCast(this->scene()->AddNewNodeByClass("vtkKSDLTableNode", "t"));
  vtkKSDLPlotSeriesNode* series = this->newSeries("Pressure");
  series->SetAndObserveTableNodeID(table->GetID());
  series->SetXColumnName("time");
  series->SetYColumnName("pressure");
  series->SetPlotType(vtkKSDLPlotSeriesNode::PlotTypeBar);
  series->SetColor(0.1, 0.2, 0.3);
  vtkKSDLPlotSeriesNode* copy = plotsLogic()->CloneSeries(series);
  // The clone must be a node of its own; a method that returned its input would pass the
  // comparisons of table, column and plot type.
  QVERIFY(copy && copy != series);
  QCOMPARE(copy->GetScene(), this->scene());
  QCOMPARE(QString(copy->GetName()), QString("Pressure Copy"));
  QCOMPARE(copy->GetTableNode(), table);
  QCOMPARE(QString(copy->GetYColumnName()), QString("pressure"));
  QCOMPARE(copy->GetPlotType(), int(vtkKSDLPlotSeriesNode::PlotTypeBar));
  // A name that is given and still free in the scene is used as it is, without " Copy".
  vtkKSDLPlotSeriesNode* named = plotsLogic()->CloneSeries(series, "Second");
  QCOMPARE(QString(named->GetName()), QString("Second"));
  // A null series gives null and an error message, and does not end the program.
  QVERIFY(!plotsLogic()->CloneSeries(nullptr));
  this->scene()->RemoveNode(table);
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleTester::editedNode_data()
{
  // The tab column holds the page that must be in front afterwards. Its -1 for the table row is
  // only a filler, since a refused node is checked against page 0 instead.
  QTest::addColumn<QString>("className");
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<int>("tab");
  QTest::newRow("chart") << "vtkKSDLPlotChartNode" << true << 0;
  QTest::newRow("series") << "vtkKSDLPlotSeriesNode" << true << 1;
  QTest::newRow("table") << "vtkKSDLTableNode" << false << -1;
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleTester::editedNode()
{
  QFETCH(QString, className);
  QFETCH(bool, accepted);
  QFETCH(int, tab);
  qTarnelPlotsModuleWidget* widget = this->panel();
  auto* tabs = widget->findChild<QTabWidget*>("PlotsTabWidget");
  // The start page is fixed because the panel keeps its page between rows. For the series row the
  // move from 0 to 1 is then a real switch, and for the table row page 0 must simply stay.
  tabs->setCurrentIndex(0);
  vtkKSDLNode* node = this->scene()->AddNewNodeByClass(className.toStdString(), "edited");
  QCOMPARE(widget->setEditedNode(node), accepted);
  // Null is refused, and because the checks below come after this call, they also show that the
  // refusal leaves page and selection alone.
  QVERIFY(!widget->setEditedNode(nullptr));
  if (accepted)
  {
    QCOMPARE(tabs->currentIndex(), tab);
    const char* selector = tab == 0 ? "PlotChartNodeSelector" : "PlotSeriesNodeSelector";
    QCOMPARE(widget->findChild<qKSDLNodeComboBox*>(selector)->currentNode(), node);
    if (tab == 1)
    {
      // The node is cast to the series type so that both sides of the comparison have the same
      // pointer type.
      QCOMPARE(widget->findChild<qKSDLPlotSeriesPropertiesWidget*>("PlotSeriesPropertiesWidget")->ksdlPlotSeriesNode(),
        vtkKSDLPlotSeriesNode::SafeDownCast(node));
    }
    else
    {
      QCOMPARE(widget->findChild<qKSDLPlotChartPropertiesWidget*>("PlotChartPropertiesWidget")->ksdlPlotChartNode(),
        vtkKSDLPlotChartNode::SafeDownCast(node));
    }
  }
  else
  {
    QCOMPARE(tabs->currentIndex(), 0);
  }
  // init() would clear a chart or series, but not the table of the third row.
  this->scene()->RemoveNode(node);
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleTester::showChartButton()
{
  qTarnelPlotsModuleWidget* widget = this->panel();
  auto* show = widget->findChild<QPushButton*>("ShowChartButton");
  auto* selector = widget->findChild<qKSDLNodeComboBox*>("PlotChartNodeSelector");
  // The panel may still have a chart selected from an earlier test, so the selection is cleared
  // before the disabled state is checked.
  selector->setCurrentNode(nullptr);
  QVERIFY(!show->isEnabled());
  // The view follows the active chart, as no call turns propagation off, so the click on the
  // button has a view in which its effect can be read.
  vtkKSDLPlotViewNode* view =
    vtkKSDLPlotViewNode::SafeDownCast(this->scene()->AddNewNodeByClass("vtkKSDLPlotViewNode"));
  vtkKSDLNode* chart = this->scene()->AddNewNodeByClass("vtkKSDLPlotChartNode", "shown");
  widget->setCurrentPlotNode(chart);
  QVERIFY(show->isEnabled());
  show->click();
  QCOMPARE(view->GetPlotChartNode(), vtkKSDLPlotChartNode::SafeDownCast(chart));
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleTester::cloneButton_data()
{
  QTest::addColumn<bool>("withChart");
  QTest::newRow("chart selected") << true;
  QTest::newRow("no chart") << false;
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleTester::cloneButton()
{
  QFETCH(bool, withChart);
  qTarnelPlotsModuleWidget* widget = this->panel();
  // The chart exists in both rows. In the "no chart" row it is just not selected, which lets the
  // test show that the clone is not added to a chart the user did not pick.
  vtkKSDLPlotChartNode* chart =
    vtkKSDLPlotChartNode::SafeDownCast(this->scene()->AddNewNodeByClass("vtkKSDLPlotChartNode"));
  widget->setCurrentPlotNode(withChart ? chart : nullptr);
  vtkKSDLPlotSeriesNode* series = this->newSeries("Flow");
  QVERIFY(widget->setEditedNode(series));
  // The count is taken after the original was added, so exactly one more series has to come from
  // the click.
  const int before = this->scene()->GetNumberOfNodesByClass("vtkKSDLPlotSeriesNode");
  widget->findChild<QPushButton*>("copyPlotSeriesNodePushButton")->click();
  QCOMPARE(this->scene()->GetNumberOfNodesByClass("vtkKSDLPlotSeriesNode"), before + 1);
  // With a chart selected it holds 1 series, the clone alone, since the original was never added
  // to it.
  QCOMPARE(chart->GetNumberOfPlotSeriesNodes(), withChart ? 1 : 0);
  // The selection stays on the original.
  QCOMPARE(widget->findChild<qKSDLNodeComboBox*>("PlotSeriesNodeSelector")->currentNode(), series);
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleTester::newSeriesFromSelectors()
{
  qTarnelPlotsModuleWidget* widget = this->panel();
  auto* seriesSelector = widget->findChild<qKSDLNodeComboBox*>("PlotSeriesNodeSelector");
  // This series is the known selection against which the next steps tell whether the panel moved
  // on.
  vtkKSDLPlotSeriesNode* first = this->newSeries("first");
  seriesSelector->setCurrentNode(first);
  // No chart: the new series keeps its colour and the selection stays.
  widget->setCurrentPlotNode(nullptr);
  vtkKSDLPlotSeriesNode* lone = this->newSeries("lone");
  lone->SetColor(0.25, 0.5, 0.75);
  // The slot is called directly, standing in for a user who creates a series with the selector.
  widget->onSeriesNodeAddedByUser(lone);
  QCOMPARE(lone->GetColor()[0], 0.25);
  QCOMPARE(seriesSelector->currentNode(), first);
  // With a chart: a colour of its own, selected on the Series tab.
  vtkKSDLPlotChartNode* chart =
    vtkKSDLPlotChartNode::SafeDownCast(this->scene()->AddNewNodeByClass("vtkKSDLPlotChartNode"));
  widget->setCurrentPlotNode(chart);
  vtkKSDLPlotSeriesNode* added = this->newSeries("added");
  added->SetColor(0.25, 0.5, 0.75);
  // The chart editor adds it to the chart and tells the panel.
  auto* chartEditor = widget->findChild<qKSDLPlotChartPropertiesWidget*>("PlotChartPropertiesWidget");
  // The signal is emitted by hand, so only the panel's reaction is tested; the editor itself does
  // not add the series to the chart here.
  emit chartEditor->seriesNodeAddedByUser(added);
  QCOMPARE(seriesSelector->currentNode(), added);
  const double* color = added->GetColor();
  // One differing component is enough, as a new colour may share single values with the old one.
  QVERIFY(color[0] != 0.25 || color[1] != 0.5 || color[2] != 0.75);
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleTester::subjectHierarchyVisibility()
{
  vtkKSDLScene* scene = this->scene();
  auto* plugin = qobject_cast<qTarnelSubjectHierarchyPlotsPlugin*>(
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Plots"));
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  // The handler is one object for the whole program, so its scene is set only when it has none.
  // Without a scene setDisplayVisibility() would stop with an error.
  if (!qTarnelSubjectHierarchyPluginHandler::instance()->ksdlScene())
  {
    qTarnelSubjectHierarchyPluginHandler::instance()->setKSDLScene(scene);
  }
  // Returns the item of a node and creates one under the scene item only when the node has none,
  // so no node ends up with a second item.
  auto itemOf = [shNode](vtkKSDLNode* node) {
    const vtkIdType item = shNode->GetItemByDataNode(node);
    return item != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID
             ? item
             : shNode->CreateItem(shNode->GetSceneItemID(), node, "Plots");
  };
  vtkKSDLPlotSeriesNode* series = this->newSeries("dose");
  vtkKSDLPlotSeriesNode* other = this->newSeries("volume");
  const vtkIdType seriesItem = itemOf(series);
  const vtkIdType otherItem = itemOf(other);
  // What the data tree asks of the plug-in to show a series leaves it as it was.
  const vtkMTimeType seriesTime = series->GetMTime();
  // These calls are made for their side effects alone: the modification time compared below must
  // not move.
  plugin->tooltip(seriesItem);
  plugin->displayedItemName(seriesItem);
  plugin->visibilityIcon(plugin->getDisplayVisibility(seriesItem));
  QCOMPARE(series->GetMTime(), seriesTime);
  QCOMPARE(plugin->canOwnSubjectHierarchyItem(seriesItem), 0.5);
  QCOMPARE(plugin->roleForPlugin(), QString("Plot"));
  QVERIFY(!plugin->icon(seriesItem).isNull());
  // Copies of one QIcon share their cache key, so equal keys mean the same icon for 1 and 2, and
  // different keys tell the visible icon from the hidden one.
  QCOMPARE(plugin->visibilityIcon(2).cacheKey(), plugin->visibilityIcon(1).cacheKey());
  QVERIFY(plugin->visibilityIcon(0).cacheKey() != plugin->visibilityIcon(1).cacheKey());
  // No chart is shown yet, so the series counts as hidden.
  QCOMPARE(plugin->getDisplayVisibility(seriesItem), 0);

  QWidget viewport;
  viewport.resize(800, 600);
  // The plug-in reads the first plot view from the application's layout manager, so one is built
  // on a local widget and given to the application before the scene is set.
  qTarnelLayoutManager* layoutManager = new qTarnelLayoutManager(&viewport);
  app()->setLayoutManager(layoutManager);
  layoutManager->setKSDLScene(scene);
  // The conventional layout has no plot view, so showing the series must also switch the layout;
  // the plot view count below depends on that.
  layoutManager->setLayout(vtkKSDLLayoutNode::LayoutConventionalView);
  const int charts = scene->GetNumberOfNodesByClass("vtkKSDLPlotChartNode");

  // Showing a series without a shown chart makes one and shows it.
  plugin->setDisplayVisibility(seriesItem, 1);
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLPlotChartNode"), charts + 1);
  QVERIFY(layoutManager->plotViewCount() > 0);
  QCOMPARE(plugin->getDisplayVisibility(seriesItem), 1);
  QCOMPARE(plugin->getDisplayVisibility(otherItem), 0);
  // Widget 0 belongs to the first plot view, the same one the plug-in goes by.
  vtkKSDLPlotChartNode* shown = layoutManager->plotWidget(0)->ksdlPlotViewNode()->GetPlotChartNode();
  QVERIFY(shown);
  QCOMPARE(plugin->getDisplayVisibility(itemOf(shown)), 1);

  // Hiding the series takes it off the chart only.
  plugin->setDisplayVisibility(seriesItem, 0);
  QVERIFY(!shown->HasPlotSeriesNodeID(series->GetID()));
  QCOMPARE(series->GetScene(), scene);

  // Showing another chart hides the first one.
  vtkKSDLPlotChartNode* second = vtkKSDLPlotChartNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLPlotChartNode"));
  // The series is put into the second chart before that chart is shown, so the series must turn
  // visible through its chart, without a call of its own.
  second->AddAndObservePlotSeriesNodeID(other->GetID());
  plugin->setDisplayVisibility(itemOf(second), 1);
  QCOMPARE(plugin->getDisplayVisibility(itemOf(second)), 1);
  QCOMPARE(plugin->getDisplayVisibility(itemOf(shown)), 0);
  QCOMPARE(plugin->getDisplayVisibility(otherItem), 1);
  // Hiding the shown chart empties the plot view.
  plugin->setDisplayVisibility(itemOf(second), 0);
  QCOMPARE(plugin->getDisplayVisibility(itemOf(second)), 0);
  QCOMPARE(plugin->getDisplayVisibility(otherItem), 0);

  // Without a logic nothing changes.
  plugin->setPlotsLogic(nullptr);
  // The expected warning is announced first; Qt Test fails the test if it does not appear.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("plotsLogic is not set, cannot show plot in layout"));
  // The second chart is hidden at this point, so the request for 1 is a real change and gets as
  // far as the check of the logic.
  plugin->setDisplayVisibility(itemOf(second), 1);
  QCOMPARE(plugin->getDisplayVisibility(itemOf(second)), 0);
  // The plug-in belongs to the shared handler and outlives this test, so its logic is put back.
  plugin->setPlotsLogic(plotsLogic());
  // The application lets go of the layout manager before it is deleted, so it keeps no pointer to
  // a dead object. Deleting it also takes it out of the viewport's children, so the viewport does
  // not delete it again.
  app()->setLayoutManager(nullptr);
  delete layoutManager;
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleTester::showingInThePanelNeverModifies()
{
  vtkKSDLTableNode* table =
    vtkKSDLTableNode::SafeDownCast(this->scene()->AddNewNodeByClass("vtkKSDLTableNode", "values"));
  table->AddColumn()->SetName("time");
  table->AddColumn()->SetName("pressure");
  vtkKSDLPlotSeriesNode* series = this->newSeries("Pressure");
  series->SetAndObserveTableNodeID(table->GetID());
  series->SetXColumnName("time");
  series->SetYColumnName("pressure");
  // Type, colour, title and axis range get explicit values, so a control that wrote a different
  // value back while being filled would raise the modification time of its node.
  series->SetPlotType(vtkKSDLPlotSeriesNode::PlotTypeScatter);
  series->SetColor(0.2, 0.4, 0.6);
  vtkKSDLPlotChartNode* chart =
    vtkKSDLPlotChartNode::SafeDownCast(this->scene()->AddNewNodeByClass("vtkKSDLPlotChartNode", "shown"));
  chart->AddAndObservePlotSeriesNodeID(series->GetID());
  chart->SetTitle("Pressure over time");
  chart->SetXAxisRange(-3., 7.);
  // The times are taken after the last change made by the test itself, so any later increase comes
  // from the panel.
  const vtkMTimeType chartTime = chart->GetMTime();
  const vtkMTimeType seriesTime = series->GetMTime();
  const vtkMTimeType tableTime = table->GetMTime();

  qTarnelPlotsModuleWidget* widget = this->panel();
  widget->show();
  // Both nodes are opened in turn so that the chart page and the series page are each filled, and
  // then the first page is brought back.
  QVERIFY(widget->setEditedNode(chart));
  QVERIFY(widget->setEditedNode(series));
  widget->findChild<QTabWidget*>("PlotsTabWidget")->setCurrentIndex(0);
  // Pending events are handled before the comparison, so that updates the widgets have put off are
  // counted as well.
  QApplication::processEvents();
  QCOMPARE(chart->GetMTime(), chartTime);
  QCOMPARE(series->GetMTime(), seriesTime);
  QCOMPARE(table->GetMTime(), tableTime);
  widget->hide();
  this->scene()->RemoveNode(chart);
  this->scene()->RemoveNode(series);
  this->scene()->RemoveNode(table);
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  // Settings, cache and temporary files go to a folder made for this run, so the user's own
  // settings neither influence the tests nor get changed. It is declared first in main() and
  // therefore removed last, after the application is gone.
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  qputenv("TARNEL_HOME", TARNEL_PLOTS_FIXTURE_HOME);
  // Qt builds the location of its settings from these names, so they are set before the
  // application object is created.
  QCoreApplication::setOrganizationName("TarnelPlotsTest");
  QCoreApplication::setApplicationName("TarnelPlotsTest");
  // This has to come before the application is constructed, as its name says.
  qKSDLWidget::preInitializeApplication();
  char program[] = "qTarnelPlotsModuleTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  // The application gets an argument list of its own, while the real one goes to Qt Test below.
  // The count is 3 because the closing null is not an argument. Qt refers to the count and the
  // array for as long as the application lives, so they are locals of main().
  char* appArgv[] = { program, testing, noPython, nullptr };
  int appArgc = 3;
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    // The inner block destroys the tester while the application still exists.
    qTarnelPlotsModuleTester tester;
    status = QTest::qExec(&tester, argc, argv);
  }
  // Zero means that every test passed; anything else marks the run as failed.
  return status;
}

#include "qTarnelPlotsModuleTest.moc"
