// Plot view, plot view controller and plot widget over a scene made here: a
// table of known values, a chart node and series nodes, drawn in a real
// window (pixels, SVG export), and the controller's edits of the nodes.

#include <qKSDLCheckableNodeComboBox.h>
#include <qKSDLNodeComboBox.h>
#include <qKSDLNavigationView.h>
#include <qKSDLPlotView.h>
#include <qKSDLThreeDViewInformationWidget.h>
#include <qKSDLPlotViewControllerWidget.h>
#include <qKSDLPlotViewControllerWidget_p.h>
#include <qKSDLPlotView_p.h>
#include <qKSDLPlotWidget.h>
#include <qKSDLScreenShotDialog.h>
#include <qKSDLScreenShotDialog_p.h>
#include <qKSDLWidget.h>

#include <ctkVTKWidgetsUtils.h>

#include <vtkKSDLPlotChartNode.h>
#include <vtkKSDLPlotSeriesNode.h>
#include <vtkKSDLPlotViewNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLTableNode.h>
#include <vtkKSDLViewNode.h>

#include <vtkAxis.h>
#include <vtkChartXY.h>
#include <vtkCollection.h>
#include <vtkCommand.h>
#include <vtkContextMouseEvent.h>
#include <vtkDoubleArray.h>
#include <vtkIdTypeArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPlotBar.h>
#include <vtkPlotLine.h>
#include <vtkRenderWindow.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>
#include <vtkTable.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace
{
/// A scene with a table (x: 0 1 2 3, y: 0 10 0 10, a string label column
/// and a string "bad" column), a chart node, a red line series of y, a
/// series of the "bad" column and a plot view node showing the chart.
struct PlotScene
{
  vtkNew<vtkKSDLScene> Scene;
  vtkKSDLTableNode* Table = nullptr;
  vtkKSDLPlotChartNode* Chart = nullptr;
  vtkKSDLPlotSeriesNode* Series = nullptr;
  vtkKSDLPlotSeriesNode* BadSeries = nullptr;
  vtkKSDLPlotViewNode* ViewNode = nullptr;

  PlotScene()
  {
    vtkNew<vtkTable> table;
    vtkNew<vtkDoubleArray> x;
    x->SetName("x");
    vtkNew<vtkDoubleArray> y;
    y->SetName("y");
    vtkNew<vtkStringArray> labels;
    labels->SetName("label");
    vtkNew<vtkStringArray> bad;
    bad->SetName("bad");
    const double ys[4] = { 0., 10., 0., 10. };
    for (int i = 0; i < 4; ++i)
    {
      x->InsertNextValue(i);
      y->InsertNextValue(ys[i]);
      labels->InsertNextValue(QString("p%1").arg(i).toStdString());
      bad->InsertNextValue("text");
    }
    table->AddColumn(x);
    table->AddColumn(y);
    table->AddColumn(labels);
    table->AddColumn(bad);

    this->Table = vtkKSDLTableNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLTableNode", "Values"));
    this->Table->SetAndObserveTable(table);

    this->Series = vtkKSDLPlotSeriesNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLPlotSeriesNode", "Known values"));
    this->Series->SetAndObserveTableNodeID(this->Table->GetID());
    this->Series->SetXColumnName("x");
    this->Series->SetYColumnName("y");
    this->Series->SetLabelColumnName("label");
    this->Series->SetPlotType(vtkKSDLPlotSeriesNode::PlotTypeScatter);
    this->Series->SetMarkerStyle(vtkKSDLPlotSeriesNode::MarkerStyleNone);
    this->Series->SetLineStyle(vtkKSDLPlotSeriesNode::LineStyleSolid);
    this->Series->SetLineWidth(4);
    this->Series->SetColor(1., 0., 0.);

    this->BadSeries = vtkKSDLPlotSeriesNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLPlotSeriesNode", "Bad"));
    this->BadSeries->SetAndObserveTableNodeID(this->Table->GetID());
    this->BadSeries->SetYColumnName("bad");
    this->BadSeries->SetPlotType(vtkKSDLPlotSeriesNode::PlotTypeLine);

    this->Chart = vtkKSDLPlotChartNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLPlotChartNode", "Results"));
    this->Chart->AddAndObservePlotSeriesNodeID(this->Series->GetID());

    this->ViewNode = vtkKSDLPlotViewNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLPlotViewNode", "PlotView1"));
    this->ViewNode->SetPlotChartNodeID(this->Chart->GetID());
  }
};

/// Gives the tests the controller's private part (its form).
class TestController : public qKSDLPlotViewControllerWidget
{
public:
  qKSDLPlotViewControllerWidgetPrivate* priv()
  {
    return static_cast<qKSDLPlotViewControllerWidgetPrivate*>(this->bar_d_ptr.data());
  }
};

int countColor(const QImage& image, int r, int g, int b, int tolerance)
{
  int count = 0;
  for (int j = 0; j < image.height(); ++j)
  {
    for (int i = 0; i < image.width(); ++i)
    {
      const QColor c = image.pixelColor(i, j);
      count += (qAbs(c.red() - r) <= tolerance && qAbs(c.green() - g) <= tolerance && qAbs(c.blue() - b) <= tolerance) ? 1 : 0;
    }
  }
  return count;
}
}

//-----------------------------------------------------------------------------
class qKSDLPlotWidgetsTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void plotRendersAndExportsSVG();
  void seriesPlotsFollowTheNodes();
  void interactionModeBindings_data();
  void interactionModeBindings();
  void logScaleRanges_data();
  void logScaleRanges();
  void keysAndAxisWriteBack();
  void selectionSignal();
  void svgPrefix_data();
  void svgPrefix();
  void controllerEdits_data();
  void controllerEdits();
  void controllerExportAndLabel();
  void plotWidget();
  void screenShotSavedMatchesGrab();
  void screenShotScaling_data();
  void screenShotScaling();
  void screenShotDialogState();
  void threeDViewInformation();
  void navigationView();
};

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::plotRendersAndExportsSVG()
{
  PlotScene s;
  s.Chart->SetLegendVisibility(true);
  qKSDLPlotView view;
  view.resize(320, 240);
  view.setKSDLScene(s.Scene);
  view.setKSDLPlotViewNode(s.ViewNode);
  QCOMPARE(view.chart()->GetNumberOfPlots(), 1);
  QVERIFY(vtkPlotLine::SafeDownCast(view.chart()->GetPlot(0)));
  QCOMPARE(QString::fromStdString(view.chart()->GetPlot(0)->GetLabel()), QString("Known values"));
  QCOMPARE(QString::fromStdString(view.chart()->GetPlot(0)->GetTooltipLabelFormat()), QString("%l = (%x, %y) %i"));

  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  view.fitToContent();
  view.renderWindow()->Render();
  const QImage shown = ctk::grabVTKWidget(&view);
  QVERIFY(!shown.isNull());
  const int redPixels = countColor(shown, 255, 0, 0, 60);
  QVERIFY2(redPixels > 200, qPrintable(QString::number(redPixels)));
  // the chart background of the set-up
  QVERIFY(countColor(shown, 255, 253, 246, 2) > shown.width() * shown.height() / 4);

  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  view.saveAsSVG(dir.filePath("result.svg"));
  QFile svg(dir.filePath("result.svg"));
  QVERIFY2(svg.open(QIODevice::ReadOnly), qPrintable(svg.fileName()));
  const QString content = QString::fromUtf8(svg.readAll());
  QVERIFY(content.contains("<svg"));
  QVERIFY(content.contains(">Known values</text>")); // legend entry
  const QRegularExpression redLine("<polyline[^>]*stroke=\"#ff0000\"[^>]*points=\"([^\"]*)\"");
  QRegularExpressionMatchIterator lines = redLine.globalMatch(content);
  QVERIFY(lines.hasNext());
  QString points = lines.next().captured(1);
  // the legend draws a short sample of the line too: take the longest
  while (lines.hasNext())
  {
    const QString other = lines.next().captured(1);
    if (other.split(' ', Qt::SkipEmptyParts).size() > points.split(' ', Qt::SkipEmptyParts).size())
    {
      points = other;
    }
  }
  QCOMPARE(points.split(' ', Qt::SkipEmptyParts).size(), 4);
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::seriesPlotsFollowTheNodes()
{
  PlotScene s;
  qKSDLPlotView view;
  view.setKSDLScene(s.Scene);
  view.setKSDLPlotViewNode(s.ViewNode);
  QCOMPARE(view.chart()->GetNumberOfPlots(), 1);
  vtkPlot* first = view.chart()->GetPlot(0);

  // a string Y column: left out with a warning
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression(": Y column has unsupported data type: 'string' or 'bit'$"));
  s.Chart->AddAndObservePlotSeriesNodeID(s.BadSeries->GetID());
  QCOMPARE(view.chart()->GetNumberOfPlots(), 1);
  QCOMPARE(view.chart()->GetPlot(0), first);
  s.Chart->RemovePlotSeriesNodeID(s.BadSeries->GetID());

  // property change re-uses the plot
  s.Series->SetLineWidth(2);
  s.Chart->Modified();
  QCOMPARE(view.chart()->GetPlot(0), first);
  QCOMPARE(first->GetWidth(), 2.f);

  // line to bar replaces the plot; the bar plot still names the series
  s.Series->SetPlotType(vtkKSDLPlotSeriesNode::PlotTypeBar);
  s.Chart->Modified();
  QCOMPARE(view.chart()->GetNumberOfPlots(), 1);
  vtkPlotBar* bar = vtkPlotBar::SafeDownCast(view.chart()->GetPlot(0));
  QVERIFY(bar);
  QCOMPARE(view.chart()->GetPlotCorner(bar), 0);

  // empty Y column name: no plot; a valid name brings it back
  s.Series->SetYColumnName("");
  s.Chart->Modified();
  QCOMPARE(view.chart()->GetNumberOfPlots(), 0);
  s.Series->SetYColumnName("y");
  s.Chart->Modified();
  QCOMPARE(view.chart()->GetNumberOfPlots(), 1);

  // removing the series ID removes its plot
  s.Chart->RemovePlotSeriesNodeID(s.Series->GetID());
  QCOMPARE(view.chart()->GetNumberOfPlots(), 0);
  s.Chart->AddAndObservePlotSeriesNodeID(s.Series->GetID());
  QCOMPARE(view.chart()->GetNumberOfPlots(), 1);

  // chart title, legend, grid from the chart node
  s.Chart->SetTitle("My chart");
  s.Chart->SetTitleVisibility(true);
  s.Chart->SetGridVisibility(false);
  s.Chart->SetLegendVisibility(false);
  QCOMPARE(QString::fromStdString(view.chart()->GetTitle()), QString("My chart"));
  QVERIFY(!view.chart()->GetShowLegend());
  QVERIFY(!view.chart()->GetAxis(vtkAxis::BOTTOM)->GetGridVisible());
  s.Chart->SetTitleVisibility(false);
  QCOMPARE(QString::fromStdString(view.chart()->GetTitle()), QString());

  // no chart reference: the chart is emptied
  s.ViewNode->SetPlotChartNodeID(nullptr);
  QCOMPARE(view.chart()->GetNumberOfPlots(), 0);
  s.ViewNode->SetPlotChartNodeID(s.Chart->GetID());
  QCOMPARE(view.chart()->GetNumberOfPlots(), 1);

  // the end of a batch refreshes: a series change that reported nothing
  // is drawn then
  s.Scene->StartState(vtkKSDLScene::BatchProcessState);
  s.Series->SetDisableModifiedEvent(1);
  s.Series->SetYColumnName("");
  s.Series->SetDisableModifiedEvent(0);
  QCOMPARE(view.chart()->GetNumberOfPlots(), 1);
  s.Scene->EndState(vtkKSDLScene::BatchProcessState);
  QCOMPARE(view.chart()->GetNumberOfPlots(), 0);
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::interactionModeBindings_data()
{
  QTest::addColumn<int>("mode");
  QTest::addColumn<int>("clickSelect");
  QTest::addColumn<int>("left");
  QTest::addColumn<int>("middle");
  QTest::addColumn<int>("right");
  const int L = vtkContextMouseEvent::LEFT_BUTTON, M = vtkContextMouseEvent::MIDDLE_BUTTON,
            R = vtkContextMouseEvent::RIGHT_BUTTON, N = vtkContextMouseEvent::NO_BUTTON;
  Q_UNUSED(M);
  Q_UNUSED(R);
  QTest::newRow("pan view") << 0 << L << int(vtkChart::PAN) << int(vtkChart::ZOOM) << int(vtkChart::ZOOM_AXIS);
  QTest::newRow("select points") << 1 << L << int(vtkChart::SELECT) << int(vtkChart::PAN) << int(vtkChart::ZOOM_AXIS);
  QTest::newRow("free-hand") << 2 << L << int(vtkChart::SELECT_POLYGON) << int(vtkChart::PAN) << int(vtkChart::ZOOM_AXIS);
  QTest::newRow("move points") << 3 << N << int(vtkChart::CLICK_AND_DRAG) << int(vtkChart::PAN) << int(vtkChart::ZOOM_AXIS);
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::interactionModeBindings()
{
  QFETCH(int, mode);
  QFETCH(int, clickSelect);
  QFETCH(int, left);
  QFETCH(int, middle);
  QFETCH(int, right);
  PlotScene s;
  qKSDLPlotView view;
  view.setKSDLScene(s.Scene);
  view.setKSDLPlotViewNode(s.ViewNode);
  s.ViewNode->SetInteractionMode(mode);
  vtkChart* chart = view.chart();
  QCOMPARE(chart->GetClickActionToButton(vtkChart::SELECT), clickSelect);
  QCOMPARE(chart->GetActionToButton(left), int(vtkContextMouseEvent::LEFT_BUTTON));
  QCOMPARE(chart->GetActionToButton(middle), int(vtkContextMouseEvent::MIDDLE_BUTTON));
  QCOMPARE(chart->GetActionToButton(right), int(vtkContextMouseEvent::RIGHT_BUTTON));
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::logScaleRanges_data()
{
  QTest::addColumn<double>("minimum");
  QTest::addColumn<double>("maximum");
  QTest::addColumn<double>("expectedMinimum");
  QTest::addColumn<double>("expectedMaximum");
  QTest::addColumn<double>("minimumLimit");
  QTest::addColumn<double>("maximumLimit");
  const double inf = std::numeric_limits<double>::infinity();
  QTest::newRow("-5..100") << -5. << 100. << 0.01 << 100. << 0. << inf;
  QTest::newRow("-5..0") << -5. << 0. << 0.1 << 1. << 0.1 << 1.;
  QTest::newRow("0..50000") << 0. << 50000. << 1. << 50000. << 0. << inf;
  QTest::newRow("2..30") << 2. << 30. << 2. << 30. << 0. << inf;
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::logScaleRanges()
{
  QFETCH(double, minimum);
  QFETCH(double, maximum);
  QFETCH(double, expectedMinimum);
  QFETCH(double, expectedMaximum);
  QFETCH(double, minimumLimit);
  QFETCH(double, maximumLimit);
  double range[2] = { minimum, maximum };
  double limits[2] = { -1., -1. };
  qKSDLPlotViewPrivate::adjustRangeForLogScale(range, limits);
  QCOMPARE(range[0], expectedMinimum);
  QCOMPARE(range[1], expectedMaximum);
  QCOMPARE(limits[0], minimumLimit);
  QCOMPARE(limits[1], maximumLimit);

  // the same through a fixed, logarithmic Y axis of a chart
  PlotScene s;
  qKSDLPlotView view;
  view.setKSDLScene(s.Scene);
  view.setKSDLPlotViewNode(s.ViewNode);
  const int wasModifying = s.Chart->StartModify();
  s.Chart->SetYAxisRangeAuto(false);
  s.Chart->SetYAxisLogScale(true);
  s.Chart->SetYAxisRange(minimum, maximum);
  s.Chart->EndModify(wasModifying);
  double axisRange[2] = { 0., 0. };
  view.chart()->GetAxis(vtkAxis::LEFT)->GetUnscaledRange(axisRange);
  QCOMPARE(axisRange[0], expectedMinimum);
  QCOMPARE(axisRange[1], expectedMaximum);
  QCOMPARE(view.chart()->GetAxis(vtkAxis::LEFT)->GetBehavior(), int(vtkAxis::FIXED));
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::keysAndAxisWriteBack()
{
  PlotScene s;
  qKSDLPlotView view;
  view.setKSDLScene(s.Scene);
  view.setKSDLPlotViewNode(s.ViewNode);
  s.ViewNode->SetInteractionMode(1);
  for (int i = 0; i < 4; ++i)
  {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    QCOMPARE(s.ViewNode->GetInteractionMode(), (2 + i) % 4);
  }
  QCOMPARE(s.ViewNode->GetInteractionMode(), 1);

  // R fits the axes to the data and writes them to the chart node
  QKeyEvent fit(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier);
  QApplication::sendEvent(&view, &fit);
  double x[2] = { 0., 0. };
  s.Chart->GetXAxisRange(x);
  QVERIFY(x[0] <= 0. && x[1] >= 3.);
  double y[2] = { 0., 0. };
  s.Chart->GetYAxisRange(y);
  QVERIFY(y[0] <= 0. && y[1] >= 10.);

  // an interaction of the chart writes the axes back
  view.chart()->GetAxis(vtkAxis::BOTTOM)->SetUnscaledRange(-2., 7.);
  view.chart()->GetAxis(vtkAxis::LEFT)->SetUnscaledRange(-1., 20.);
  view.chart()->InvokeEvent(vtkCommand::InteractionEvent);
  s.Chart->GetXAxisRange(x);
  s.Chart->GetYAxisRange(y);
  QCOMPARE(x[0], -2.);
  QCOMPARE(x[1], 7.);
  QCOMPARE(y[0], -1.);
  QCOMPARE(y[1], 20.);
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::selectionSignal()
{
  PlotScene s;
  qKSDLPlotView view;
  view.setKSDLScene(s.Scene);
  view.setKSDLPlotViewNode(s.ViewNode);
  int sent = 0;
  QStringList ids;
  int selections = -1;
  QObject::connect(&view, &qKSDLPlotView::dataSelected, [&](vtkStringArray* names, vtkCollection* collection) {
    ++sent;
    ids.clear();
    for (vtkIdType i = 0; i < names->GetNumberOfValues(); ++i)
    {
      ids << QString::fromStdString(names->GetValue(i));
    }
    selections = collection->GetNumberOfItems();
  });
  view.chart()->InvokeEvent(vtkCommand::SelectionChangedEvent);
  QCOMPARE(sent, 1);
  QCOMPARE(selections, 0);
  QVERIFY(ids.isEmpty());

  vtkNew<vtkIdTypeArray> picked;
  picked->InsertNextValue(1);
  view.chart()->GetPlot(0)->SetSelection(picked);
  view.chart()->InvokeEvent(vtkCommand::SelectionChangedEvent);
  QCOMPARE(sent, 2);
  QCOMPARE(selections, 1);
  QCOMPARE(ids, QStringList() << QString(s.Series->GetID()));
  view.RemovePlotSelections();
  QVERIFY(!view.chart()->GetPlot(0)->GetSelection() || view.chart()->GetPlot(0)->GetSelection()->GetNumberOfTuples() == 0);
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::svgPrefix_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("written");
  QTest::newRow("plot.svg") << "plot.svg" << "plot.svg";
  QTest::newRow("plot.tar.svg") << "plot.tar.svg" << "plot.tar.svg";
  QTest::newRow("no extension") << "chart" << "chart.svg";
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::svgPrefix()
{
  QFETCH(QString, name);
  QFETCH(QString, written);
  PlotScene s;
  qKSDLPlotView view;
  view.resize(200, 150);
  view.setKSDLScene(s.Scene);
  view.setKSDLPlotViewNode(s.ViewNode);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  QTemporaryDir dir;
  view.saveAsSVG(dir.filePath(name));
  QVERIFY2(QFile::exists(dir.filePath(written)), qPrintable(written));
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::controllerEdits_data()
{
  QTest::addColumn<QString>("action");
  QTest::newRow("choose chart") << "choose chart";
  QTest::newRow("choose the same chart") << "choose the same chart";
  QTest::newRow("check series") << "check series";
  QTest::newRow("uncheck series") << "uncheck series";
  QTest::newRow("series created in the selector") << "series created";
  QTest::newRow("plot type without common type") << "plot type";
  QTest::newRow("interaction mode") << "interaction mode";
  QTest::newRow("refresh writes nothing") << "refresh";
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::controllerEdits()
{
  QFETCH(QString, action);
  PlotScene s;
  vtkKSDLSelectionNode* selection =
    vtkKSDLSelectionNode::SafeDownCast(s.Scene->GetNodeByID("vtkKSDLSelectionNodeSingleton"));
  vtkSmartPointer<vtkKSDLSelectionNode> ownSelection;
  if (!selection)
  {
    ownSelection = vtkSmartPointer<vtkKSDLSelectionNode>::New();
    ownSelection->SetSingletonTag("Singleton");
    selection = vtkKSDLSelectionNode::SafeDownCast(s.Scene->AddNode(ownSelection));
  }
  QVERIFY(selection);
  QCOMPARE(QString(selection->GetID()), QString("vtkKSDLSelectionNodeSingleton"));
  vtkKSDLPlotChartNode* other =
    vtkKSDLPlotChartNode::SafeDownCast(s.Scene->AddNewNodeByClass("vtkKSDLPlotChartNode", "Other"));

  TestController controller;
  qKSDLPlotViewControllerWidgetPrivate* d = controller.priv();
  controller.setKSDLScene(s.Scene);
  controller.setKSDLPlotViewNode(s.ViewNode);
  QCOMPARE(controller.ksdlPlotViewNode(), s.ViewNode);
  QCOMPARE(d->plotChartComboBox->currentNode(), static_cast<vtkKSDLNode*>(s.Chart));
  QCOMPARE(d->plotSeriesComboBox->checkState(s.Series), Qt::Checked);
  QCOMPARE(d->plotSeriesComboBox->checkState(s.BadSeries), Qt::Unchecked);
  QVERIFY(d->plotTypeComboBox->isEnabled());
  QCOMPARE(d->plotTypeComboBox->currentIndex(), int(vtkKSDLPlotSeriesNode::PlotTypeScatter));
  QCOMPARE(d->ViewLabel->text(), QString()); // the node has no label

  if (action == "choose chart")
  {
    d->plotChartComboBox->setCurrentNode(other);
    QCOMPARE(QString(s.ViewNode->GetPlotChartNodeID()), QString(other->GetID()));
    QCOMPARE(QString(selection->GetActivePlotChartID()), QString(other->GetID()));
    QCOMPARE(d->plotSeriesComboBox->checkState(s.Series), Qt::Unchecked);
    QCOMPARE(d->plotTypeComboBox->currentIndex(), -1);
  }
  else if (action == "choose the same chart")
  {
    const vtkMTimeType before = s.ViewNode->GetMTime();
    d->onPlotChartNodeSelected(s.Chart);
    QCOMPARE(s.ViewNode->GetMTime(), before);
    QVERIFY(!selection->GetActivePlotChartID() || !*selection->GetActivePlotChartID());
  }
  else if (action == "check series")
  {
    d->plotSeriesComboBox->setCheckState(s.BadSeries, Qt::Checked);
    QVERIFY(s.Chart->HasPlotSeriesNodeID(s.BadSeries->GetID()));
    QCOMPARE(s.Chart->GetNumberOfPlotSeriesNodes(), 2);
  }
  else if (action == "uncheck series")
  {
    d->plotSeriesComboBox->setCheckState(s.Series, Qt::Unchecked);
    QCOMPARE(s.Chart->GetNumberOfPlotSeriesNodes(), 0);
  }
  else if (action == "series created")
  {
    vtkKSDLNode* created = s.Scene->AddNewNodeByClass("vtkKSDLPlotSeriesNode", "New");
    d->onPlotSeriesNodeAdded(created);
    QVERIFY(s.Chart->HasPlotSeriesNodeID(created->GetID()));
    d->onPlotSeriesNodeAdded(other); // not a series: ignored
    QCOMPARE(s.Chart->GetNumberOfPlotSeriesNodes(), 2);
  }
  else if (action == "plot type")
  {
    s.Chart->AddAndObservePlotSeriesNodeID(s.BadSeries->GetID()); // line and scatter: no common type
    QCOMPARE(d->plotTypeComboBox->currentIndex(), -1);
    d->plotTypeComboBox->setCurrentIndex(1);
    QCOMPARE(s.Series->GetPlotType(), int(vtkKSDLPlotSeriesNode::PlotTypeBar));
    QCOMPARE(s.BadSeries->GetPlotType(), int(vtkKSDLPlotSeriesNode::PlotTypeBar));
    QCOMPARE(d->plotTypeComboBox->currentIndex(), 1);
  }
  else if (action == "interaction mode")
  {
    d->interactionModeComboBox->setCurrentIndex(3);
    QCOMPARE(s.ViewNode->GetInteractionMode(), 3);
    s.ViewNode->SetInteractionMode(2);
    QCOMPARE(d->interactionModeComboBox->currentIndex(), 2);
  }
  else if (action == "refresh")
  {
    s.Chart->SetGridVisibility(true);
    s.Chart->SetLegendVisibility(false);
    const vtkMTimeType chartTime = s.Chart->GetMTime();
    const vtkMTimeType viewTime = s.ViewNode->GetMTime();
    s.Scene->StartState(vtkKSDLScene::BatchProcessState);
    s.Scene->EndState(vtkKSDLScene::BatchProcessState);
    QVERIFY(d->actionShow_Grid->isChecked());
    QVERIFY(!d->actionShow_Legend->isChecked());
    QCOMPARE(s.Chart->GetMTime(), chartTime);
    QCOMPARE(s.ViewNode->GetMTime(), viewTime);
    // no chart node: series and type disabled
    s.ViewNode->SetPlotChartNodeID(nullptr);
    QVERIFY(!d->plotTypeComboBox->isEnabled());
    QVERIFY(!d->plotSeriesComboBox->isEnabled());
    QVERIFY(d->interactionModeComboBox->isEnabled());
  }
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::controllerExportAndLabel()
{
  TestController controller;
  qKSDLPlotViewControllerWidgetPrivate* d = controller.priv();
  QCOMPARE(d->ViewLabel->text(), QString("P"));
  QTest::ignoreMessage(QtCriticalMsg, "QString qKSDLPlotViewControllerWidget::viewLabel() const failed: must set view node first");
  QCOMPARE(controller.viewLabel(), QString());
  QTest::ignoreMessage(QtCriticalMsg, "void qKSDLPlotViewControllerWidget::setViewLabel(const QString&) failed: must set view node first");
  controller.setViewLabel("X");

  PlotScene s;
  qKSDLPlotView view;
  view.resize(200, 150);
  view.setKSDLScene(s.Scene);
  view.setKSDLPlotViewNode(s.ViewNode);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  controller.setKSDLScene(s.Scene);
  controller.setKSDLPlotViewNode(s.ViewNode);

  // non-ASCII labels survive the round trip
  controller.setViewLabel(QString::fromUtf8("Plöt"));
  QCOMPARE(controller.viewLabel(), QString::fromUtf8("Plöt"));
  QCOMPARE(d->ViewLabel->text(), QString::fromUtf8("Plöt"));

  QTemporaryDir dir;
  QString proposed;
  QString caption;
  QString filter;
  QString answer;
  int asked = 0;
  d->SaveFileNameProvider = [&](QWidget*, const QString& c, const QString& p, const QString& f) {
    ++asked;
    caption = c;
    proposed = p;
    filter = f;
    return answer;
  };
  // no plot view: nothing asked
  controller.onExportButton();
  QCOMPARE(asked, 0);
  controller.setPlotView(&view);
  // cancelled: nothing written
  d->exportPushButton->click();
  QCOMPARE(asked, 1);
  QCOMPARE(proposed, QString("Results"));
  QCOMPARE(caption, QString("Save as SVG"));
  QCOMPARE(filter, QString("Scalable Vector Graphics (*.svg)"));
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 0);
  answer = dir.filePath("Results.svg");
  d->exportPushButton->click();
  QVERIFY(QFile::exists(answer));

  // fit acts on the view and writes the ranges
  s.Chart->SetXAxisRange(100., 200.);
  d->actionFit_to_window->trigger();
  double x[2] = { 0., 0. };
  s.Chart->GetXAxisRange(x);
  QVERIFY(x[0] <= 0. && x[1] >= 3.);
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::plotWidget()
{
  PlotScene s;
  qKSDLPlotWidget widget;
  QCOMPARE(widget.viewWidget(), static_cast<QWidget*>(widget.plotView()));
  QCOMPARE(widget.controllerWidget(), static_cast<qKSDLViewControllerBar*>(widget.plotController()));
  QVERIFY(!widget.logic());
  widget.setKSDLScene(s.Scene);
  QCOMPARE(widget.plotView()->ksdlScene(), s.Scene.GetPointer());
  QCOMPARE(widget.plotController()->ksdlScene(), s.Scene.GetPointer());
  QCOMPARE(widget.plotController()->findChild<qKSDLNodeComboBox*>("plotChartComboBox")->ksdlScene(), s.Scene.GetPointer());

  widget.setKSDLAbstractViewNode(s.ViewNode);
  QCOMPARE(widget.ksdlPlotViewNode(), s.ViewNode);
  QCOMPARE(widget.ksdlAbstractViewNode(), static_cast<vtkKSDLAbstractViewNode*>(s.ViewNode));
  QCOMPARE(widget.plotController()->ksdlPlotViewNode(), s.ViewNode);
  QCOMPARE(widget.plotView()->chart()->GetNumberOfPlots(), 1);

  vtkNew<vtkKSDLViewNode> threeD;
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed: Invalid view node type  vtkKSDLViewNode . Expected node type: vtkKSDLPlotViewNode"));
  widget.setKSDLAbstractViewNode(threeD);
  QVERIFY(!widget.ksdlAbstractViewNode());
  QVERIFY(!widget.plotController()->ksdlPlotViewNode());
  QCOMPARE(widget.plotView()->chart()->GetNumberOfPlots(), 1); // left as drawn, no node observed

  // pausing a plot widget changes nothing
  widget.setRenderPaused(true);
  QVERIFY(widget.plotView()->isEnabled());
  widget.setRenderPaused(false);
}

//-----------------------------------------------------------------------------
namespace
{
/// Gives the tests the dialog's private part (its seams and form).
class TestScreenShotDialog : public qKSDLScreenShotDialog
{
public:
  qKSDLScreenShotDialogPrivate* priv() { return this->d_ptr.data(); }
  using qKSDLScreenShotDialog::grabScreenShot;
  using qKSDLScreenShotDialog::resetDialog;
  using qKSDLScreenShotDialog::saveAs;
};

/// A drawn plot view: the widget the dialog captures.
struct ShownPlot
{
  PlotScene S;
  qKSDLPlotView View;
  ShownPlot()
  {
    this->View.resize(400, 300);
    this->View.setKSDLScene(this->S.Scene);
    this->View.setKSDLPlotViewNode(this->S.ViewNode);
    this->View.show();
  }
};
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::screenShotSavedMatchesGrab()
{
  ShownPlot shown;
  QVERIFY(QTest::qWaitForWindowExposed(&shown.View));
  shown.View.renderWindow()->Render();

  TestScreenShotDialog dialog;
  qKSDLScreenShotDialogPrivate* d = dialog.priv();
  d->ViewResolver = [&](int type, QWidget*& widget, vtkRenderWindow*& window) {
    widget = &shown.View;
    window = type == qKSDLScreenShotDialog::FullLayout ? nullptr : shown.View.renderWindow();
    return true;
  };
  QTemporaryDir dir;
  const QString fileName = dir.filePath("capture.png");
  QString proposed;
  d->SaveFileNameProvider = [&](QWidget*, const QString&, const QString& p, const QString&) {
    proposed = p;
    return fileName;
  };
  dialog.resetDialog();
  QVERIFY(dialog.imageData());
  const QImage grabbed = ctk::grabVTKWidget(&shown.View).convertToFormat(QImage::Format_RGB32);
  dialog.saveAs();
  QCOMPARE(proposed, QString("Tarnel Screen Capture"));
  QImage saved;
  QVERIFY(saved.load(fileName));
  saved = saved.convertToFormat(QImage::Format_RGB32);
  QCOMPARE(saved.size(), grabbed.size());
  QCOMPARE(saved, grabbed);
  QVERIFY(countColor(saved, 255, 0, 0, 60) > 200);

  // the name is proposed; cancelling writes nothing
  dialog.setNameEdit("Results");
  QFile::remove(fileName);
  d->SaveFileNameProvider = [&](QWidget*, const QString&, const QString& p, const QString&) {
    proposed = p;
    return QString();
  };
  dialog.saveAs();
  QCOMPARE(proposed, QString("Results"));
  QVERIFY(!QFile::exists(fileName));

  // an existing capture is being edited: nothing is saved
  d->SaveFileNameProvider = [&](QWidget*, const QString&, const QString&, const QString&) { return fileName; };
  dialog.setData(QVariant(7));
  QVERIFY(!d->redSliceViewRadio->isEnabled());
  QVERIFY(!d->scaleFactorSpinBox->isEnabled());
  dialog.saveAs();
  QVERIFY(!QFile::exists(fileName));
  dialog.setData(QVariant());
  dialog.saveAs();
  QVERIFY(QFile::exists(fileName));
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::screenShotScaling_data()
{
  QTest::addColumn<int>("type");
  QTest::addColumn<double>("scale");
  QTest::addColumn<QSize>("expected");
  QTest::newRow("full layout 1x") << int(qKSDLScreenShotDialog::FullLayout) << 1.0 << QSize(400, 300);
  QTest::newRow("full layout 2.5x") << int(qKSDLScreenShotDialog::FullLayout) << 2.5 << QSize(1000, 750);
  QTest::newRow("slice view 1x") << int(qKSDLScreenShotDialog::Red) << 1.0 << QSize(400, 300);
  QTest::newRow("slice view 2.5x") << int(qKSDLScreenShotDialog::Green) << 2.5 << QSize(1000, 750);
  QTest::newRow("3D view 2.5x") << int(qKSDLScreenShotDialog::ThreeD) << 2.5 << QSize(800, 600);
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::screenShotScaling()
{
  QFETCH(int, type);
  QFETCH(double, scale);
  QFETCH(QSize, expected);
  ShownPlot shown;
  QVERIFY(QTest::qWaitForWindowExposed(&shown.View));
  shown.View.renderWindow()->Render();
  const QSize before = shown.View.size();

  TestScreenShotDialog dialog;
  dialog.priv()->ViewResolver = [&](int kind, QWidget*& widget, vtkRenderWindow*& window) {
    widget = &shown.View;
    window = kind == qKSDLScreenShotDialog::FullLayout ? nullptr : shown.View.renderWindow();
    return true;
  };
  dialog.setData(QVariant(1)); // no capture while the scale is set
  dialog.setScaleFactor(scale);
  QVERIFY(!dialog.imageData());
  dialog.setData(QVariant());
  dialog.grabScreenShot(type);
  QVERIFY(dialog.imageData());
  int dims[3] = { 0, 0, 0 };
  dialog.imageData()->GetDimensions(dims);
  const double ratio = shown.View.devicePixelRatioF();
  QCOMPARE(QSize(dims[0], dims[1]), QSize(qRound(expected.width() * ratio), qRound(expected.height() * ratio)));
  QCOMPARE(shown.View.size(), before);
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::screenShotDialogState()
{
  TestScreenShotDialog dialog;
  qKSDLScreenShotDialogPrivate* d = dialog.priv();
  QCOMPARE(dialog.windowTitle(), QString("Annotation Screenshot"));
  QCOMPARE(dialog.widgetType(), qKSDLScreenShotDialog::FullLayout);
  QCOMPARE(dialog.scaleFactor(), 1.0);
  QVERIFY(!dialog.layoutManager());
  QVERIFY(!dialog.imageData());
  // nothing to capture: the image stays unchanged
  dialog.resetDialog();
  QVERIFY(!dialog.imageData());
  QCOMPARE(dialog.enumToString(qKSDLScreenShotDialog::ThreeD), QString("ThreeD"));
  QCOMPARE(dialog.enumToString(qKSDLScreenShotDialog::FullLayout), QString("FullLayout"));
  QCOMPARE(dialog.enumToString(qKSDLScreenShotDialog::Yellow), QString("Yellow"));
  // visible only once shown
  dialog.setShowScaleFactorSpinBox(true);
  dialog.setSaveAsButtonVisibility(true);
  QVERIFY(!dialog.showScaleFactorSpinBox());
  QVERIFY(!dialog.saveAsButtonVisibility());
  // the caller's type is not the last type the user clicked
  int captured = -1;
  d->ViewResolver = [&](int type, QWidget*&, vtkRenderWindow*&) {
    captured = type;
    return false;
  };
  d->yellowSliceViewRadio->click();
  QCOMPARE(captured, int(qKSDLScreenShotDialog::Yellow));
  dialog.setWidgetType(qKSDLScreenShotDialog::ThreeD);
  QCOMPARE(dialog.widgetType(), qKSDLScreenShotDialog::ThreeD);
  dialog.setNameEdit("n");
  dialog.setDescription("d");
  QCOMPARE(dialog.description(), QString("d"));
  dialog.resetDialog();
  QCOMPARE(dialog.widgetType(), qKSDLScreenShotDialog::Yellow);
  QCOMPARE(captured, int(qKSDLScreenShotDialog::Yellow));
  QCOMPARE(dialog.nameEdit(), QString());
  QCOMPARE(dialog.description(), QString());
  // the scale factor is clamped by the spin box
  dialog.setScaleFactor(20.);
  QCOMPARE(dialog.scaleFactor(), 10.);
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::threeDViewInformation()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewNode> viewNode;
  viewNode->SetSingletonTag("1");
  viewNode->SetViewGroup(3);
  scene->AddNode(viewNode);
  qKSDLThreeDViewInformationWidget widget;
  QVERIFY(!widget.isEnabled());
  QLineEdit* name = widget.findChild<QLineEdit*>("LayoutNameLineEdit");
  QSpinBox* group = widget.findChild<QSpinBox*>("ViewGroupSpinBox");
  QVERIFY(name && group);
  QVERIFY(name->isReadOnly());
  widget.setKSDLViewNode(viewNode.GetPointer());
  QVERIFY(widget.isEnabled());
  QCOMPARE(name->text(), QString("1"));
  QCOMPARE(group->value(), 3);
  // edits reach the node; changes elsewhere reach the form
  group->setValue(5);
  QCOMPARE(viewNode->GetViewGroup(), 5);
  viewNode->SetViewGroup(7);
  QCOMPARE(group->value(), 7);
  // a slice view node through the plain overload clears the node
  vtkNew<vtkKSDLSliceNode> sliceNode;
  widget.setKSDLViewNode(static_cast<vtkKSDLNode*>(sliceNode.GetPointer()));
  QVERIFY(!widget.ksdlViewNode());
  QVERIFY(!widget.isEnabled());
  QCOMPARE(name->text(), QString("1")); // the fields keep their last values
  viewNode->SetViewGroup(9);
  QCOMPARE(group->value(), 7); // no longer observed
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::navigationView()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewNode> viewNode;
  viewNode->SetSingletonTag("1");
  viewNode->SetBackgroundColor(0., 0., 1.);
  viewNode->SetBackgroundColor2(0., 1., 0.);
  scene->AddNode(viewNode);
  qKSDLNavigationView view;
  const double* defaults = vtkKSDLViewNode::defaultBackgroundColor();
  QCOMPARE(view.backgroundColor(), QColor::fromRgbF(defaults[0], defaults[1], defaults[2]));
  QVERIFY(view.isEnabled());
  view.setKSDLScene(scene);
  QVERIFY(view.isEnabled()); // clearing an unset node changes nothing
  view.setKSDLViewNode(viewNode);
  QVERIFY(view.isEnabled());
  QCOMPARE(view.backgroundColor(), QColor(0, 0, 255));
  viewNode->SetBackgroundColor(1., 0., 0.);
  QCOMPARE(view.backgroundColor(), QColor(255, 0, 0));
  // nodes added during a batch and outside it
  scene->StartState(vtkKSDLScene::BatchProcessState);
  scene->AddNewNodeByClass("vtkKSDLPlotChartNode");
  scene->EndState(vtkKSDLScene::BatchProcessState);
  scene->AddNewNodeByClass("vtkKSDLPlotChartNode");
  QCOMPARE(view.ksdlViewNode(), viewNode.GetPointer());
  // another scene drops the view node of the old one
  vtkNew<vtkKSDLScene> other;
  view.setKSDLScene(other);
  QVERIFY(!view.ksdlViewNode());
  QVERIFY(!view.isEnabled());
}

//-----------------------------------------------------------------------------
int main(int argc, char** argv)
{
  qKSDLWidget::preInitializeApplication();
  QApplication app(argc, argv);
  qRegisterMetaType<vtkKSDLNode*>("vtkKSDLNode*");
  qRegisterMetaType<vtkKSDLScene*>("vtkKSDLScene*");
  qKSDLPlotWidgetsTester tester;
  return QTest::qExec(&tester, argc, argv);
}

#include "qKSDLPlotWidgetsTest.moc"
