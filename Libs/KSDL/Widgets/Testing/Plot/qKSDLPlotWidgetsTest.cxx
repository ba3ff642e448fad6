// Plot view, plot view controller and plot widget over a scene made here: a
// table of known values, a chart node and series nodes, drawn in a real
// window (pixels, SVG export), and the controller's edits of the nodes.

#include <qKSDLCheckableNodeComboBox.h>
#include <qKSDLNodeComboBox.h>
#include <qKSDLPlotView.h>
#include <qKSDLPlotViewControllerWidget.h>
#include <qKSDLPlotViewControllerWidget_p.h>
#include <qKSDLPlotView_p.h>
#include <qKSDLPlotWidget.h>
#include <qKSDLWidget.h>

#include <ctkPopupWidget.h>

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

#include <vtkBrush.h>
#include <vtkCallbackCommand.h>
#include <vtkChartLegend.h>
#include <vtkContextMapper2D.h>
#include <vtkContextScene.h>
#include <vtkDataObject.h>
#include <vtkInformation.h>
#include <vtkPlotPoints.h>
#include <vtkIntArray.h>
#include <vtkPen.h>
#include <vtkRenderer.h>
#include <vtkTextProperty.h>

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QMetaMethod>
#include <QToolButton>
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

#include <cmath>
#include <memory>

namespace
{
/// A scene with a table (x: 0 1 2 3, y: 0 10 0 10, a string label column
/// and a string "bad" column), a chart node, a red line series of y, a
/// series of the "bad" column and a plot view node showing the chart.
struct PlotScene
{
  // The scene holds the nodes, and the raw pointers below are borrowed from it. Once a test
  // removes a node from the scene, as nodeRemovedWhileShown() does, the matching pointer must not
  // be used again.
  vtkNew<vtkKSDLScene> Scene;
  vtkKSDLTableNode* Table = nullptr;
  vtkKSDLPlotChartNode* Chart = nullptr;
  vtkKSDLPlotSeriesNode* Series = nullptr;
  vtkKSDLPlotSeriesNode* BadSeries = nullptr;
  vtkKSDLPlotViewNode* ViewNode = nullptr;

  /// Shows \a view, small, on this scene's view node; whether it was exposed.
  bool show(qKSDLPlotView& view)
  {
    // The scene goes in before the view node, because a view drops a node that its scene does not
    // contain (sceneAndDestruction() checks this). The size is set before show() so that the first
    // exposed frame already has it.
    view.resize(200, 150);
    view.setKSDLScene(this->Scene);
    view.setKSDLPlotViewNode(this->ViewNode);
    view.show();
    // False means that the window system did not expose the window within Qt's default timeout.
    // Callers wrap the result in QVERIFY, since grabbing or exporting needs a window that can
    // really be drawn.
    return QTest::qWaitForWindowExposed(&view);
  }

  // The nodes are built in the order of their references: table, series, chart, view node. A
  // reference is stored as an ID, and a node has one only after it was added to the scene.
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
    // The zigzag makes the drawn curve easy to recognize: points 0 and 2 share one height, points
    // 1 and 3 another. The data range is x 0..3 and y 0..10, which the fit tests compare against.
    const double ys[4] = { 0., 10., 0., 10. };
    for (int i = 0; i < 4; ++i)
    {
      x->InsertNextValue(i);
      y->InsertNextValue(ys[i]);
      // The labels come out as p0, p1, p2 and p3. They form a string column, which is the kind the
      // tooltips take their %i part from.
      labels->InsertNextValue(QString("p%1").arg(i).toStdString());
      bad->InsertNextValue("text");
    }
    table->AddColumn(x);
    table->AddColumn(y);
    table->AddColumn(labels);
    table->AddColumn(bad);

    this->Table = vtkKSDLTableNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLTableNode", "Values"));
    this->Table->SetAndObserveTable(table);

    this->Series =
      vtkKSDLPlotSeriesNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLPlotSeriesNode", "Known values"));
    this->Series->SetAndObserveTableNodeID(this->Table->GetID());
    this->Series->SetXColumnName("x");
    this->Series->SetYColumnName("y");
    this->Series->SetLabelColumnName("label");
    this->Series->SetPlotType(vtkKSDLPlotSeriesNode::PlotTypeScatter);
    this->Series->SetMarkerStyle(vtkKSDLPlotSeriesNode::MarkerStyleNone);
    this->Series->SetLineStyle(vtkKSDLPlotSeriesNode::LineStyleSolid);
    this->Series->SetLineWidth(4);
    this->Series->SetColor(1., 0., 0.);

    // This series is in the scene but not in the chart, so a fresh PlotScene draws exactly one
    // plot. Tests that want the second series add it to the chart themselves.
    this->BadSeries =
      vtkKSDLPlotSeriesNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLPlotSeriesNode", "Bad"));
    this->BadSeries->SetAndObserveTableNodeID(this->Table->GetID());
    this->BadSeries->SetYColumnName("bad");
    // The type differs from the scatter type of Series on purpose of the "plot type" case in
    // controllerEdits(), which needs two series without a common type.
    this->BadSeries->SetPlotType(vtkKSDLPlotSeriesNode::PlotTypeLine);

    this->Chart = vtkKSDLPlotChartNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLPlotChartNode", "Results"));
    // One series is referenced here, which is why the tests start from GetNumberOfPlots() == 1.
    this->Chart->AddAndObservePlotSeriesNodeID(this->Series->GetID());

    this->ViewNode =
      vtkKSDLPlotViewNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLPlotViewNode", "PlotView1"));
    this->ViewNode->SetPlotChartNodeID(this->Chart->GetID());
  }
};

/// Gives the tests the controller's private part (its form).
class TestController : public qKSDLPlotViewControllerWidget
{
public:
  // Works by deriving from the widget, which makes bar_d_ptr reachable. The static_cast is
  // unchecked, so it relies on the controller creating its private part as a
  // qKSDLPlotViewControllerWidgetPrivate. The pointer is borrowed and ends with the controller.
  qKSDLPlotViewControllerWidgetPrivate* priv()
  {
    return static_cast<qKSDLPlotViewControllerWidgetPrivate*>(this->bar_d_ptr.data());
  }
};

// Counts the pixels whose red, green and blue each lie within the tolerance of the wanted value;
// alpha is ignored. A null image has no rows, so it gives 0 and a "more than" check on it fails.
int countColor(const QImage& image, int r, int g, int b, int tolerance)
{
  int count = 0;
  for (int j = 0; j < image.height(); ++j)
  {
    for (int i = 0; i < image.width(); ++i)
    {
      const QColor c = image.pixelColor(i, j);
      // The channels are tested one by one, not as a distance. For the target 255, 0, 0 with
      // tolerance 60, the pixel 200, 50, 60 counts, while 200, 50, 61 does not because of its
      // blue.
      count +=
        (qAbs(c.red() - r) <= tolerance && qAbs(c.green() - g) <= tolerance && qAbs(c.blue() - b) <= tolerance) ? 1 : 0;
    }
  }
  return count;
}
} // namespace

//-----------------------------------------------------------------------------
class qKSDLPlotWidgetsTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  // Qt Test runs the private slots in the order of declaration. A slot ending in _data is not a
  // test itself: it fills the rows for the slot of the same name, which is then called once per
  // row. The test slots build their own nodes and widgets, so rows do not see each other's edits.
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
  void plotViewSetUp();
  void plotViewMetaObject();
  void seriesProperties_data();
  void seriesProperties();
  void unsupportedColumns_data();
  void unsupportedColumns();
  void chartFonts_data();
  void chartFonts();
  void axisTitlesAndAutoRange();
  void autoRangeFollowsTheData();
  void pointDragging_data();
  void pointDragging();
  void refreshGuards();
  void sceneAndDestruction();
  void controllerForm();
  void plotWidgetLayout();
  void nodeRemovedWhileShown_data();
  void nodeRemovedWhileShown();
  void plotTakenOutThroughTheChartApi();
};

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::plotRendersAndExportsSVG()
{
  // Follows one curve through three outputs: the plot object in the chart, the pixels of a real
  // window, and the SVG file. The nodes are edited between the window and the file, so the file
  // has to show the edited state.
  PlotScene s;
  // The legend is needed further down, where the series name is looked up in the SVG as a text
  // element.
  s.Chart->SetLegendVisibility(true);
  qKSDLPlotView view;
  view.resize(320, 240);
  view.setKSDLScene(s.Scene);
  view.setKSDLPlotViewNode(s.ViewNode);
  QCOMPARE(view.chart()->GetNumberOfPlots(), 1);
  // A scatter series is drawn by a vtkPlotLine as well, since that class can show both markers and
  // a connecting line.
  QVERIFY(vtkPlotLine::SafeDownCast(view.chart()->GetPlot(0)));
  QCOMPARE(QString::fromStdString(view.chart()->GetPlot(0)->GetLabel()), QString("Known values"));
  // In VTK's tooltip format %l is the plot label, %x and %y are the point's coordinates and %i is
  // its indexed label. The %i part is there because the series has a string label column.
  QCOMPARE(QString::fromStdString(view.chart()->GetPlot(0)->GetTooltipLabelFormat()), QString("%l = (%x, %y) %i"));

  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  // Fitting before the render spreads the curve over the whole chart area, so that the pixel count
  // below does not depend on a default axis range.
  view.fitToContent();
  view.renderWindow()->Render();
  const QImage shown = ctk::grabVTKWidget(&view);
  QVERIFY(!shown.isNull());
  // The tolerance of 60 takes in smoothed edge pixels that are mixed a little with the background.
  const int redPixels = countColor(shown, 255, 0, 0, 60);
  QVERIFY2(redPixels > 200, qPrintable(QString::number(redPixels)));
  // the chart background of the set-up
  QVERIFY(countColor(shown, 255, 253, 246, 2) > shown.width() * shown.height() / 4);

  // an edit of the nodes is drawn without anyone rendering by hand
  s.Series->SetColor(0., 0., 1.);
  // Modified() on the chart node makes the view read the nodes again at once. The painting follows
  // later through the event loop, so Render() is deliberately not called here.
  s.Chart->Modified();
  // Five rounds of event handling with 20 ms pauses, about 100 ms in total, give a queued or timed
  // redraw the chance to run. Without them the grab could still see the old frame.
  for (int i = 0; i < 5; ++i)
  {
    QApplication::processEvents();
    QTest::qWait(20);
  }
  const QImage redrawn = ctk::grabVTKWidget(&view);
  QVERIFY2(countColor(redrawn, 0, 0, 255, 60) > 200, qPrintable(QString::number(countColor(redrawn, 0, 0, 255, 60))));
  // Checks that the blue curve replaced the red one instead of being added to it. A handful of
  // matching pixels is tolerated.
  QVERIFY(countColor(redrawn, 255, 0, 0, 60) < 20);

  // The directory is deleted with its contents when dir goes out of scope, also when a failing
  // QVERIFY returns early.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  view.saveAsSVG(dir.filePath("result.svg"));
  QFile svg(dir.filePath("result.svg"));
  QVERIFY2(svg.open(QIODevice::ReadOnly), qPrintable(svg.fileName()));
  const QString content = QString::fromUtf8(svg.readAll());
  QVERIFY(content.contains("<svg"));
  QVERIFY(content.contains(">Known values</text>")); // legend entry
  // the series, blue since the edit above
  const QRegularExpression seriesLine("<polyline[^>]*stroke=\"#0000ff\"[^>]*points=\"([^\"]*)\"");
  // Group 1 captures the points attribute. The pattern expects the stroke attribute before the
  // points attribute within one tag and the color in lower-case hexadecimal, so it depends on the
  // way the SVG is written.
  QRegularExpressionMatchIterator lines = seriesLine.globalMatch(content);
  QVERIFY(lines.hasNext());
  // next() needs a match to be left, which the hasNext() check above ensures.
  QString points = lines.next().captured(1);
  // the legend draws a short sample of the line too: take the longest
  while (lines.hasNext())
  {
    const QString other = lines.next().captured(1);
    // The length is measured in coordinate pairs, not in characters, because long decimal numbers
    // could make a two-point sample look longer than it is.
    if (other.split(' ', Qt::SkipEmptyParts).size() > points.split(' ', Qt::SkipEmptyParts).size())
    {
      points = other;
    }
  }
  // the known values 0, 10, 0, 10 at x = 0, 1, 2, 3: evenly spaced columns,
  // alternating rows (SVG's y grows downwards)
  const QStringList pairs = points.split(' ', Qt::SkipEmptyParts);
  // Four pairs for four table rows: the curve was neither clipped into pieces nor reduced, so
  // index i in the list is row i of the table.
  QCOMPARE(pairs.size(), 4);
  QVector<QPointF> drawn;
  for (const QString& pair : pairs)
  {
    const QStringList xy = pair.split(',');
    QCOMPARE(xy.size(), 2);
    drawn << QPointF(xy[0].toDouble(), xy[1].toDouble());
  }
  // Example: with x positions 40, 130, 220 and 310 the step is 90, and the later gaps have to
  // match it within 1 unit to allow for rounding. The minimum of 10 rules out a curve squeezed
  // into one column.
  const double step = drawn[1].x() - drawn[0].x();
  QVERIFY(step > 10.);
  QVERIFY(qAbs(drawn[2].x() - drawn[1].x() - step) < 1. && qAbs(drawn[3].x() - drawn[2].x() - step) < 1.);
  QVERIFY(qAbs(drawn[0].y() - drawn[2].y()) < 1. && qAbs(drawn[1].y() - drawn[3].y()) < 1.);
  // Value 0 lies below value 10, so its SVG y is the larger one; for instance 200 - 30 = 170
  // passes. A curve drawn upside down would give a negative difference.
  QVERIFY(drawn[0].y() - drawn[1].y() > 20.);
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::seriesPlotsFollowTheNodes()
{
  // The view is not shown in this test. The plots are brought up to date within the node calls, so
  // the chart can be compared right after each edit without an event loop.
  PlotScene s;
  qKSDLPlotView view;
  view.setKSDLScene(s.Scene);
  view.setKSDLPlotViewNode(s.ViewNode);
  QCOMPARE(view.chart()->GetNumberOfPlots(), 1);
  // Kept to tell by its address whether a later refresh re-uses the plot or builds a new one. The
  // chart owns it, so the pointer is not used after the line plot is replaced by a bar.
  vtkPlot* first = view.chart()->GetPlot(0);

  // a string Y column: left out with a warning
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression(": Y column has unsupported data type: 'string' or 'bit'$"));
  // The expected message has to be registered before the call that causes it. Qt Test also fails
  // the function if a registered message does not arrive, so this proves that the warning was
  // really given.
  s.Chart->AddAndObservePlotSeriesNodeID(s.BadSeries->GetID());
  QCOMPARE(view.chart()->GetNumberOfPlots(), 1);
  QCOMPARE(view.chart()->GetPlot(0), first);
  // Taken out again so that the refreshes below do not repeat the warning; a refresh with this
  // series in the chart warns each time.
  s.Chart->RemovePlotSeriesNodeID(s.BadSeries->GetID());

  // property change re-uses the plot
  s.Series->SetLineWidth(2);
  s.Chart->Modified();
  QCOMPARE(view.chart()->GetPlot(0), first);
  // The width is a float in VTK, and QCOMPARE needs both sides to have the same type, hence 2.f.
  QCOMPARE(first->GetWidth(), 2.f);

  // line to bar replaces the plot; the bar plot still names the series
  s.Series->SetPlotType(vtkKSDLPlotSeriesNode::PlotTypeBar);
  // A vtkPlotLine cannot turn into a bar, so the refresh has to exchange the object. From here on
  // first may point to a deleted plot.
  s.Chart->Modified();
  QCOMPARE(view.chart()->GetNumberOfPlots(), 1);
  vtkPlotBar* bar = vtkPlotBar::SafeDownCast(view.chart()->GetPlot(0));
  QVERIFY(bar);
  // Corner 0 pairs the bottom and the left axis. The new plot has to sit in the same corner as the
  // old one, or it would be scaled by other axes.
  QCOMPARE(view.chart()->GetPlotCorner(bar), 0);
  QStringList selected;
  // The connection is kept so that it can be cut before the test goes on. The lambda appends to
  // selected without clearing it, so any further signal would add to the list.
  auto connection = QObject::connect(&view, &qKSDLPlotView::dataSelected, [&](vtkStringArray* ids, vtkCollection*) {
    for (vtkIdType i = 0; i < ids->GetNumberOfValues(); ++i)
    {
      selected << QString::fromStdString(ids->GetValue(i));
    }
  });
  vtkNew<vtkIdTypeArray> picked;
  picked->InsertNextValue(0);
  bar->SetSelection(picked);
  // SetSelection() only stores the picked rows on the plot. The event is what the chart sends
  // after a mouse selection, and it is what makes the view collect the selections.
  view.chart()->InvokeEvent(vtkCommand::SelectionChangedEvent);
  // The ID must be found through the new bar plot, so the view's link from plot to series has to
  // be updated when the plot is exchanged.
  QCOMPARE(selected, QStringList() << QString(s.Series->GetID()));
  QObject::disconnect(connection);

  // empty Y column name: no plot; a valid name brings it back
  s.Series->SetYColumnName("");
  s.Chart->Modified();
  // An empty Y column name is a quiet case: the plot goes away and no warning is expected, unlike
  // for a column of an unsupported type.
  QCOMPARE(view.chart()->GetNumberOfPlots(), 0);
  s.Series->SetYColumnName("y");
  s.Chart->Modified();
  QCOMPARE(view.chart()->GetNumberOfPlots(), 1);

  // removing the series ID removes its plot
  s.Chart->RemovePlotSeriesNodeID(s.Series->GetID());
  // No Modified() call is needed here. Adding or removing a series reference makes the chart node
  // report the change itself.
  QCOMPARE(view.chart()->GetNumberOfPlots(), 0);
  s.Chart->AddAndObservePlotSeriesNodeID(s.Series->GetID());
  QCOMPARE(view.chart()->GetNumberOfPlots(), 1);

  // chart title, legend, grid from the chart node
  s.Chart->SetTitle("My chart");
  s.Chart->SetTitleVisibility(true);
  s.Chart->SetGridVisibility(false);
  s.Chart->SetLegendVisibility(false);
  // The chart node's setters are followed one by one, so the title, legend and grid can be read
  // back from the VTK chart immediately.
  QCOMPARE(QString::fromStdString(view.chart()->GetTitle()), QString("My chart"));
  QVERIFY(!view.chart()->GetShowLegend());
  QVERIFY(!view.chart()->GetAxis(vtkAxis::BOTTOM)->GetGridVisible());
  s.Chart->SetTitleVisibility(false);
  // Hiding the title empties the title of the VTK chart, while the node keeps its text for the
  // next time it is made visible.
  QCOMPARE(QString::fromStdString(view.chart()->GetTitle()), QString());

  // no chart reference: the chart is emptied
  s.ViewNode->SetPlotChartNodeID(nullptr);
  QCOMPARE(view.chart()->GetNumberOfPlots(), 0);
  s.ViewNode->SetPlotChartNodeID(s.Chart->GetID());
  QCOMPARE(view.chart()->GetNumberOfPlots(), 1);

  // the end of a batch refreshes: a series change that reported nothing
  // is drawn then
  s.Scene->StartState(vtkKSDLScene::BatchProcessState);
  // With its modified event disabled the series changes silently, so nothing asks the view for a
  // refresh.
  s.Series->SetDisableModifiedEvent(1);
  s.Series->SetYColumnName("");
  s.Series->SetDisableModifiedEvent(0);
  // The plot is still there although its Y column name is already empty, which shows that the view
  // has not read the series yet.
  QCOMPARE(view.chart()->GetNumberOfPlots(), 1);
  s.Scene->EndState(vtkKSDLScene::BatchProcessState);
  QCOMPARE(view.chart()->GetNumberOfPlots(), 0);
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::interactionModeBindings_data()
{
  // mode goes to the view node. clickSelect is the button expected for selecting with a click.
  // left, middle and right hold the chart action expected on that mouse button. The types must
  // match those in QFETCH, which is why the enum values are cast to int.
  QTest::addColumn<int>("mode");
  QTest::addColumn<int>("clickSelect");
  QTest::addColumn<int>("left");
  QTest::addColumn<int>("middle");
  QTest::addColumn<int>("right");
  const int L = vtkContextMouseEvent::LEFT_BUTTON, M = vtkContextMouseEvent::MIDDLE_BUTTON,
            R = vtkContextMouseEvent::RIGHT_BUTTON, N = vtkContextMouseEvent::NO_BUTTON;
  Q_UNUSED(M);
  Q_UNUSED(R);
  // The modes are numbered in the order of the controller's interaction mode box. In mode 0 the
  // left button pans and the middle one zooms; in the other three modes the left button takes the
  // tool and panning moves to the middle.
  QTest::newRow("pan view") << 0 << L << int(vtkChart::PAN) << int(vtkChart::ZOOM) << int(vtkChart::ZOOM_AXIS);
  QTest::newRow("select points") << 1 << L << int(vtkChart::SELECT) << int(vtkChart::PAN) << int(vtkChart::ZOOM_AXIS);
  QTest::newRow("free-hand") << 2 << L << int(vtkChart::SELECT_POLYGON) << int(vtkChart::PAN)
                             << int(vtkChart::ZOOM_AXIS);
  // Moving points switches click selection off, which the chart reports as NO_BUTTON.
  QTest::newRow("move points") << 3 << N << int(vtkChart::CLICK_AND_DRAG) << int(vtkChart::PAN)
                               << int(vtkChart::ZOOM_AXIS);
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
  // Set after the view has received the node, so that the bindings have to follow a change of the
  // node and not just its state at the start.
  s.ViewNode->SetInteractionMode(mode);
  vtkChart* chart = view.chart();
  // These getters work from action to button: the question is which button performs SELECT, not
  // what a button does. That is why the fetched actions are the arguments and the buttons are the
  // expected results.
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
  // A logarithmic axis cannot show 0 or less. With a positive maximum, the minimum is raised to
  // maximum / 10000, here 100 / 10000 = 0.01, and the limits open to 0..infinity.
  QTest::newRow("-5..100") << -5. << 100. << 0.01 << 100. << 0. << inf;
  // Nothing in this range is positive, so there is no maximum to derive a minimum from. The fixed
  // range 0.1..1 is used, and the limits are closed to the same values.
  QTest::newRow("-5..0") << -5. << 0. << 0.1 << 1. << 0.1 << 1.;
  // 50000 / 10000 would be 5, but the expected minimum is 1: the raised minimum does not go above
  // 1, so values between 1 and 5 stay in the range.
  QTest::newRow("0..50000") << 0. << 50000. << 1. << 50000. << 0. << inf;
  // A range that is already positive passes through unchanged; only the limits are set.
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
  // Started at -1, a value that no row expects, so the comparisons below show that the function
  // really filled in both limits.
  double limits[2] = { -1., -1. };
  // A static function that edits both arrays in place, so the calculation can be tested without a
  // view or a chart.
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
  // StartModify() holds the node's events back until EndModify(), so the view sees the three edits
  // as one change. Otherwise it would refresh with the logarithmic scale on and the old range
  // still set. EndModify() takes the value StartModify() returned, which lets such blocks nest.
  const int wasModifying = s.Chart->StartModify();
  s.Chart->SetYAxisRangeAuto(false);
  s.Chart->SetYAxisLogScale(true);
  s.Chart->SetYAxisRange(minimum, maximum);
  s.Chart->EndModify(wasModifying);
  double axisRange[2] = { 0., 0. };
  // The unscaled range is in data units. On a logarithmic axis GetRange() would give the exponents
  // instead, for example -2 for 0.01.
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
  // The loop starts at mode 1, so the four key presses lead through 2, 3, 0 and back to 1. This
  // covers the wrap from the last mode to the first.
  s.ViewNode->SetInteractionMode(1);
  for (int i = 0; i < 4; ++i)
  {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier);
    // sendEvent() delivers the key directly and returns after it was handled, so the view needs
    // neither the focus nor a visible window.
    QApplication::sendEvent(&view, &press);
    QCOMPARE(s.ViewNode->GetInteractionMode(), (2 + i) % 4);
  }
  QCOMPARE(s.ViewNode->GetInteractionMode(), 1);

  // R fits the axes to the data and writes them to the chart node
  QKeyEvent fit(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier);
  QApplication::sendEvent(&view, &fit);
  double x[2] = { 0., 0. };
  s.Chart->GetXAxisRange(x);
  // The check is for "at least the data range" because a fitted axis may be rounded outwards to
  // neat tick values. The x data is 0..3 and the y data is 0..10.
  QVERIFY(x[0] <= 0. && x[1] >= 3.);
  double y[2] = { 0., 0. };
  s.Chart->GetYAxisRange(y);
  QVERIFY(y[0] <= 0. && y[1] >= 10.);

  // an interaction of the chart writes the axes back
  view.chart()->GetAxis(vtkAxis::BOTTOM)->SetUnscaledRange(-2., 7.);
  // Moving the axes alone stands for a pan or zoom in progress. The values reach the chart node
  // through the interaction event on the next line.
  view.chart()->GetAxis(vtkAxis::LEFT)->SetUnscaledRange(-1., 20.);
  view.chart()->InvokeEvent(vtkCommand::InteractionEvent);
  s.Chart->GetXAxisRange(x);
  s.Chart->GetYAxisRange(y);
  // Here the comparison is exact, since the ranges are copied from the axes and not fitted or
  // rounded.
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
  // -1 means "not called yet", which keeps it apart from a signal that reports 0 selections.
  int selections = -1;
  // The signal carries two lists that belong together: the IDs of the series and their selections.
  // ids is cleared first so that it describes the latest signal and does not add up over several.
  QObject::connect(&view, &qKSDLPlotView::dataSelected, [&](vtkStringArray* names, vtkCollection* collection) {
    ++sent;
    ids.clear();
    for (vtkIdType i = 0; i < names->GetNumberOfValues(); ++i)
    {
      ids << QString::fromStdString(names->GetValue(i));
    }
    selections = collection->GetNumberOfItems();
  });
  // An event without any selected point is passed on too, with both lists empty. Listeners rely on
  // this to learn that a selection was removed.
  view.chart()->InvokeEvent(vtkCommand::SelectionChangedEvent);
  QCOMPARE(sent, 1);
  QCOMPARE(selections, 0);
  QVERIFY(ids.isEmpty());

  vtkNew<vtkIdTypeArray> picked;
  // The numbers in a selection are table rows; row 1 is the point x = 1, y = 10.
  picked->InsertNextValue(1);
  view.chart()->GetPlot(0)->SetSelection(picked);
  view.chart()->InvokeEvent(vtkCommand::SelectionChangedEvent);
  QCOMPARE(sent, 2);
  QCOMPARE(selections, 1);
  QCOMPARE(ids, QStringList() << QString(s.Series->GetID()));
  // Clearing may leave either no selection array or an empty one, and both count as unselected
  // below.
  view.RemovePlotSelections();
  QVERIFY(
    !view.chart()->GetPlot(0)->GetSelection() || view.chart()->GetPlot(0)->GetSelection()->GetNumberOfTuples() == 0);
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::svgPrefix_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("written");
  // A name that already ends in .svg must not get the extension twice.
  QTest::newRow("plot.svg") << "plot.svg"
                            << "plot.svg";
  // Only the last extension may be cut off when the name is split. Cutting at the first dot would
  // write plot.svg and fail this row.
  QTest::newRow("plot.tar.svg") << "plot.tar.svg"
                                << "plot.tar.svg";
  QTest::newRow("no extension") << "chart"
                                << "chart.svg";
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::svgPrefix()
{
  QFETCH(QString, name);
  QFETCH(QString, written);
  PlotScene s;
  qKSDLPlotView view;
  // The view is shown first because the export draws through the view's render window.
  QVERIFY(s.show(view));
  QTemporaryDir dir;
  view.saveAsSVG(dir.filePath(name));
  // Only the name is tested here; plotRendersAndExportsSVG() looks into the content of the file.
  QVERIFY2(QFile::exists(dir.filePath(written)), qPrintable(written));
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::controllerEdits_data()
{
  // The string selects the branch in controllerEdits(). A new row needs a branch of its own: a
  // string that matches none would run the shared checks at the top and nothing more.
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
  // The controller writes the active chart to the scene's selection node, which it finds by this
  // fixed ID. The test uses the node the scene has, or else adds one.
  vtkKSDLSelectionNode* selection =
    vtkKSDLSelectionNode::SafeDownCast(s.Scene->GetNodeByID("vtkKSDLSelectionNodeSingleton"));
  vtkSmartPointer<vtkKSDLSelectionNode> ownSelection;
  if (!selection)
  {
    ownSelection = vtkSmartPointer<vtkKSDLSelectionNode>::New();
    // The tag makes the scene build the ID from class name and tag, vtkKSDLSelectionNode +
    // Singleton, as the comparison below confirms.
    ownSelection->SetSingletonTag("Singleton");
    // The pointer returned by AddNode() is used from here on, since it is the one that stands for
    // the node in the scene.
    selection = vtkKSDLSelectionNode::SafeDownCast(s.Scene->AddNode(ownSelection));
  }
  QVERIFY(selection);
  QCOMPARE(QString(selection->GetID()), QString("vtkKSDLSelectionNodeSingleton"));
  // An empty second chart. It serves as the other choice in the chart selector and, further down,
  // as a node that is not a series.
  vtkKSDLPlotChartNode* other =
    vtkKSDLPlotChartNode::SafeDownCast(s.Scene->AddNewNodeByClass("vtkKSDLPlotChartNode", "Other"));

  TestController controller;
  qKSDLPlotViewControllerWidgetPrivate* d = controller.priv();
  // No plot view exists in this test. The controller works on the nodes alone, which is also why
  // adding the series with the string column gives no warning here.
  controller.setKSDLScene(s.Scene);
  controller.setKSDLPlotViewNode(s.ViewNode);
  QCOMPARE(controller.ksdlPlotViewNode(), s.ViewNode);
  // QCOMPARE needs the same type on both sides, hence the cast of the chart to the base class.
  QCOMPARE(d->plotChartComboBox->currentNode(), static_cast<vtkKSDLNode*>(s.Chart));
  QCOMPARE(d->plotSeriesComboBox->checkState(s.Series), Qt::Checked);
  QCOMPARE(d->plotSeriesComboBox->checkState(s.BadSeries), Qt::Unchecked);
  QVERIFY(d->plotTypeComboBox->isEnabled());
  // The index of the plot type box is the enum value itself, so the items have to stay in the
  // order of the PlotType constants.
  QCOMPARE(d->plotTypeComboBox->currentIndex(), int(vtkKSDLPlotSeriesNode::PlotTypeScatter));
  QCOMPARE(d->ViewLabel->text(), QString()); // the node has no label

  if (action == "choose chart")
  {
    // Setting the current node in the selector takes the same path as a choice by the user, down
    // to the view node and the selection node.
    d->plotChartComboBox->setCurrentNode(other);
    QCOMPARE(QString(s.ViewNode->GetPlotChartNodeID()), QString(other->GetID()));
    QCOMPARE(QString(selection->GetActivePlotChartID()), QString(other->GetID()));
    // The form must have been filled again from the new chart. It has no series, so nothing is
    // checked and there is no type to show, which is index -1.
    QCOMPARE(d->plotSeriesComboBox->checkState(s.Series), Qt::Unchecked);
    QCOMPARE(d->plotTypeComboBox->currentIndex(), -1);
  }
  else if (action == "choose the same chart")
  {
    const vtkMTimeType before = s.ViewNode->GetMTime();
    d->onPlotChartNodeSelected(s.Chart);
    // Comparing modification times is stricter than comparing the ID: writing the same ID again
    // could also mark the node as modified and set off refreshes.
    QCOMPARE(s.ViewNode->GetMTime(), before);
    // A chart that was never made active can show as a null pointer or as an empty string. The
    // pointer is tested first because the second part dereferences it.
    QVERIFY(!selection->GetActivePlotChartID() || !*selection->GetActivePlotChartID());
  }
  else if (action == "check series")
  {
    d->plotSeriesComboBox->setCheckState(s.BadSeries, Qt::Checked);
    // Checking an entry adds a reference to the chart node; the series itself stays in the scene
    // either way.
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
    // Called directly in place of the selector's signal. A series created there has to join the
    // current chart, or the user would have to check it by hand.
    d->onPlotSeriesNodeAdded(created);
    QVERIFY(s.Chart->HasPlotSeriesNodeID(created->GetID()));
    d->onPlotSeriesNodeAdded(other); // not a series: ignored
    QCOMPARE(s.Chart->GetNumberOfPlotSeriesNodes(), 2);
  }
  else if (action == "plot type")
  {
    s.Chart->AddAndObservePlotSeriesNodeID(s.BadSeries->GetID()); // line and scatter: no common type
    // One series is of type line and the other of type scatter, so the box shows -1 instead of
    // picking one of them.
    QCOMPARE(d->plotTypeComboBox->currentIndex(), -1);
    // Index 1 is bar. The choice is written to both series of the chart, which gives them a common
    // type, so the box keeps showing index 1 afterwards.
    d->plotTypeComboBox->setCurrentIndex(1);
    QCOMPARE(s.Series->GetPlotType(), int(vtkKSDLPlotSeriesNode::PlotTypeBar));
    QCOMPARE(s.BadSeries->GetPlotType(), int(vtkKSDLPlotSeriesNode::PlotTypeBar));
    QCOMPARE(d->plotTypeComboBox->currentIndex(), 1);
  }
  else if (action == "interaction mode")
  {
    // Both directions are tested: from the box to the view node, and from the view node back to
    // the box.
    d->interactionModeComboBox->setCurrentIndex(3);
    QCOMPARE(s.ViewNode->GetInteractionMode(), 3);
    s.ViewNode->SetInteractionMode(2);
    QCOMPARE(d->interactionModeComboBox->currentIndex(), 2);
  }
  else if (action == "refresh")
  {
    s.Chart->SetGridVisibility(true);
    s.Chart->SetLegendVisibility(false);
    // The times are taken after the edits above. The end of the batch makes the controller fill
    // its form again, and setting a check box there must not be taken for a user's click and
    // written back to the nodes.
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
    // Series and type belong to a chart, so they are of no use without one. The interaction mode
    // is stored in the view node and stays available.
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
  // P is the label shown before a view node is set. With a node, the node's own label takes its
  // place.
  QCOMPARE(d->ViewLabel->text(), QString("P"));
  QTest::ignoreMessage(QtCriticalMsg,
    "QString qKSDLPlotViewControllerWidget::viewLabel() const failed: must set view node first");
  // Without a view node the getter reports an error and returns an empty string. The expected text
  // contains the function's signature, so it has to be adapted when the signature changes.
  QCOMPARE(controller.viewLabel(), QString());
  QTest::ignoreMessage(QtCriticalMsg,
    "void qKSDLPlotViewControllerWidget::setViewLabel(const QString &) failed: must set view node first");
  controller.setViewLabel("X");

  PlotScene s;
  qKSDLPlotView view;
  QVERIFY(s.show(view));
  controller.setKSDLScene(s.Scene);
  controller.setKSDLPlotViewNode(s.ViewNode);

  // non-ASCII labels survive the round trip
  controller.setViewLabel(QString::fromUtf8("Plöt"));
  // The label is read back along two ways, from the node and from the text shown in the bar, so a
  // wrong conversion in either one is noticed.
  QCOMPARE(controller.viewLabel(), QString::fromUtf8("Plöt"));
  QCOMPARE(d->ViewLabel->text(), QString::fromUtf8("Plöt"));

  QTemporaryDir dir;
  QString proposed;
  QString caption;
  QString filter;
  QString answer;
  int asked = 0;
  // This function replaces the file dialog, which would block the test waiting for a user. It
  // notes what the controller proposed and returns answer, which is captured by reference: the
  // test changes answer later to give another reply.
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
  // The controller exports the view it was given here; the view node alone is not enough, as the
  // count of 0 above shows.
  controller.setPlotView(&view);
  // cancelled: nothing written
  d->exportPushButton->click();
  // answer is still empty at this point, which the controller treats as cancelled.
  QCOMPARE(asked, 1);
  // The proposed file name is the name of the chart node in PlotScene, without an extension.
  QCOMPARE(proposed, QString("Results"));
  QCOMPARE(caption, QString("Save as SVG"));
  QCOMPARE(filter, QString("Scalable Vector Graphics (*.svg)"));
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 0);
  answer = dir.filePath("Results.svg");
  d->exportPushButton->click();
  QVERIFY(QFile::exists(answer));

  // fit acts on the view and writes the ranges
  s.Chart->SetXAxisRange(100., 200.);
  // The range 100..200 set before lies outside the data, so a range that covers 0..3 afterwards
  // can only come from the fit.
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
  // The widget starts without a logic; its scene and nodes are usable all the same.
  QVERIFY(!widget.logic());
  // One call on the outer widget has to reach the view, the controller and the selectors in the
  // controller's popup, which the next comparisons check one after the other.
  widget.setKSDLScene(s.Scene);
  QCOMPARE(widget.plotView()->ksdlScene(), s.Scene.GetPointer());
  QCOMPARE(widget.plotController()->ksdlScene(), s.Scene.GetPointer());
  QCOMPARE(widget.plotController()->findChild<qKSDLNodeComboBox*>("plotChartComboBox")->ksdlScene(),
    s.Scene.GetPointer());

  // This variant takes the base class, as used by code that handles different kinds of views, and
  // passes a plot view node on to both children.
  widget.setKSDLAbstractViewNode(s.ViewNode);
  QCOMPARE(widget.ksdlPlotViewNode(), s.ViewNode);
  QCOMPARE(widget.ksdlAbstractViewNode(), static_cast<vtkKSDLAbstractViewNode*>(s.ViewNode));
  QCOMPARE(widget.plotController()->ksdlPlotViewNode(), s.ViewNode);
  QCOMPARE(widget.plotView()->chart()->GetNumberOfPlots(), 1);

  vtkNew<vtkKSDLViewNode> threeD;
  QTest::ignoreMessage(QtWarningMsg,
    QRegularExpression("failed: Invalid view node type  vtkKSDLViewNode . Expected node type: vtkKSDLPlotViewNode"));
  // A node of another class counts like null: after the warning, neither child observes a view
  // node any longer.
  widget.setKSDLAbstractViewNode(threeD);
  QVERIFY(!widget.ksdlAbstractViewNode());
  QVERIFY(!widget.plotController()->ksdlPlotViewNode());
  QCOMPARE(widget.plotView()->chart()->GetNumberOfPlots(), 1); // left as drawn, no node observed

  // pausing a plot widget changes nothing
  widget.setRenderPaused(true);
  // The test expects the view to stay enabled, because a disabled plot view would stop following
  // its nodes (see refreshGuards()).
  QVERIFY(widget.plotView()->isEnabled());
  widget.setRenderPaused(false);
}

//-----------------------------------------------------------------------------
namespace
{
// Lists the methods of one kind and access level that the class itself adds. Starting at
// methodOffset() leaves out the inherited ones. The order is that of the meta-object, so the
// callers' lists check the order of declaration too.
QStringList ownMethods(const QMetaObject* meta, QMetaMethod::MethodType type, QMetaMethod::Access access)
{
  QStringList methods;
  for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
  {
    const QMetaMethod method = meta->method(i);
    if (method.methodType() == type && method.access() == access)
    {
      // methodSignature() is in Qt's normalized form: a const QString& parameter appears as
      // QString, and there are no spaces after commas.
      methods << QString::fromLatin1(method.methodSignature());
    }
  }
  return methods;
}
} // namespace

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::plotViewSetUp()
{
  // No scene and no node are set, so the values below are those the view gives its chart on
  // construction.
  qKSDLPlotView view;
  vtkChartXY* chart = view.chart();
  QVERIFY(chart);
  // A size of -1, -1 is Qt's way of saying that the widget has no preferred size, which leaves the
  // size to the surrounding layout.
  QCOMPARE(view.sizeHint(), QSize(-1, -1));
  QVERIFY(!view.ksdlScene());
  QVERIFY(!view.ksdlPlotViewNode());
  QCOMPARE(chart->GetNumberOfPlots(), 0);
  // The colors are compared as whole bytes, so no tolerance is needed here, unlike for the grabbed
  // pixels.
  vtkColor4ub background = chart->GetBackgroundBrush()->GetColorObject();
  QCOMPARE(QColor(background.GetRed(), background.GetGreen(), background.GetBlue(), background.GetAlpha()),
    QColor(255, 253, 246, 255));
  QCOMPARE(QString(chart->GetTitleProperties()->GetFontFamilyAsString()), QString("Arial"));
  QCOMPARE(chart->GetTitleProperties()->GetFontSize(), 20);
  QCOMPARE(QString(chart->GetLegend()->GetLabelProperties()->GetFontFamilyAsString()), QString("Arial"));
  QVERIFY(view.scene()->GetRenderer()->GetUseDepthPeeling());
  // The IDs 0 to 3 stand for the left, bottom, right and top axis. The two on the far sides are
  // set up like the others, although they are often hidden.
  for (int axisId = 0; axisId < 4; ++axisId)
  {
    vtkAxis* axis = chart->GetAxis(axisId);
    QVERIFY(axis);
    QCOMPARE(QString(axis->GetTitleProperties()->GetFontFamilyAsString()), QString("Arial"));
    QCOMPARE(axis->GetTitleProperties()->GetFontSize(), 16);
    QVERIFY(!axis->GetTitleProperties()->GetBold());
    QCOMPARE(QString(axis->GetLabelProperties()->GetFontFamilyAsString()), QString("Arial"));
    QCOMPARE(axis->GetLabelProperties()->GetFontSize(), 12);
  }
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::plotViewMetaObject()
{
  // String-based connections and lookups by name find signals and slots at run time, so a renamed
  // one would still compile and then fail silently. These lists turn such a change into a test
  // failure.
  const QMetaObject* view = &qKSDLPlotView::staticMetaObject;
  QCOMPARE(ownMethods(view, QMetaMethod::Signal, QMetaMethod::Public),
    QStringList() << "ksdlSceneChanged(vtkKSDLScene*)"
                  << "dataSelected(vtkStringArray*,vtkCollection*)");
  QCOMPARE(ownMethods(view, QMetaMethod::Slot, QMetaMethod::Public), QStringList()
                                                                       << "setKSDLScene(vtkKSDLScene*)"
                                                                       << "setKSDLPlotViewNode(vtkKSDLPlotViewNode*)"
                                                                       << "fitToContent()"
                                                                       << "RemovePlotSelections()"
                                                                       << "saveAsSVG(QString)");
  QCOMPARE(ownMethods(view, QMetaMethod::Slot, QMetaMethod::Protected), QStringList()
                                                                          << "updateKSDLChartAxisRangeFromWidget()");
  // 2 signals, 5 public slots and 1 protected slot make 8. The total catches a method of a kind
  // that the lists above do not ask for.
  QCOMPARE(view->methodCount() - view->methodOffset(), 8);
  // The two numbers are equal when the class adds no properties of its own.
  QCOMPARE(view->propertyCount(), view->propertyOffset());

  const QMetaObject* priv = &qKSDLPlotViewPrivate::staticMetaObject;
  // These slots are connected or called from outside the private class, so their names and
  // parameters matter as much as those of the view itself.
  QCOMPARE(ownMethods(priv, QMetaMethod::Slot, QMetaMethod::Public), QStringList() << "startProcessing()"
                                                                                   << "endProcessing()"
                                                                                   << "updateWidgetFromKSDL()"
                                                                                   << "onPlotChartNodeChanged()"
                                                                                   << "RecalculateBounds()"
                                                                                   << "switchInteractionMode()"
                                                                                   << "emitSelection()");

  const QMetaObject* controller = &qKSDLPlotViewControllerWidget::staticMetaObject;
  QCOMPARE(ownMethods(controller, QMetaMethod::Slot, QMetaMethod::Public),
    QStringList() << "setKSDLScene(vtkKSDLScene*)"
                  << "setPlotView(qKSDLPlotView*)"
                  << "setKSDLPlotViewNode(vtkKSDLPlotViewNode*)"
                  << "fitPlotToAxes()"
                  << "onExportButton()");
  QCOMPARE(ownMethods(controller, QMetaMethod::Slot, QMetaMethod::Protected), QStringList()
                                                                                << "updateWidgetFromKSDLView()"
                                                                                << "updateWidgetFromKSDL()");
  // Methods marked as invokable are listed apart from signals and slots, as the kind Method.
  QCOMPARE(ownMethods(controller, QMetaMethod::Method, QMetaMethod::Public), QStringList() << "ksdlPlotViewNode()");
  QCOMPARE(ownMethods(controller, QMetaMethod::Signal, QMetaMethod::Public), QStringList());
  QCOMPARE(controller->propertyCount(), controller->propertyOffset());
  const QMetaObject* controllerPriv = &qKSDLPlotViewControllerWidgetPrivate::staticMetaObject;
  QCOMPARE(ownMethods(controllerPriv, QMetaMethod::Slot, QMetaMethod::Public),
    QStringList() << "onPlotChartNodeSelected(vtkKSDLNode*)"
                  << "onPlotSeriesNodesSelected()"
                  << "onPlotSeriesNodeAdded(vtkKSDLNode*)"
                  << "onPlotTypeChanged(int)"
                  << "onInteractionModeChanged(int)");

  const QMetaObject* widget = &qKSDLPlotWidget::staticMetaObject;
  QCOMPARE(ownMethods(widget, QMetaMethod::Slot, QMetaMethod::Public),
    QStringList() << "setKSDLPlotViewNode(vtkKSDLPlotViewNode*)"
                  << "setKSDLAbstractViewNode(vtkKSDLAbstractViewNode*)");
  QCOMPARE(ownMethods(widget, QMetaMethod::Method, QMetaMethod::Public), QStringList() << "ksdlPlotViewNode()"
                                                                                       << "ksdlAbstractViewNode()"
                                                                                       << "plotView()"
                                                                                       << "viewWidget()"
                                                                                       << "plotController()"
                                                                                       << "controllerWidget()");
  QCOMPARE(ownMethods(widget, QMetaMethod::Signal, QMetaMethod::Public), QStringList());
  QCOMPARE(widget->propertyCount(), widget->propertyOffset());
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::seriesProperties_data()
{
  // plotType, lineStyle, labelColumn and name are put into the series; the other five columns are
  // what the plot must show. An empty name is passed to the node as a null pointer.
  QTest::addColumn<int>("plotType");
  QTest::addColumn<int>("lineStyle");
  QTest::addColumn<QString>("labelColumn");
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("isBar");
  QTest::addColumn<int>("penType");
  QTest::addColumn<bool>("indexAsX");
  QTest::addColumn<QString>("tooltip");
  QTest::addColumn<QString>("label");
  // A line series uses the row index as X, so its tooltip leaves out %x, and the indexed label
  // comes first: "%i: %l = %y".
  QTest::newRow("line, dash, labels") << int(vtkKSDLPlotSeriesNode::PlotTypeLine)
                                      << int(vtkKSDLPlotSeriesNode::LineStyleDash) << "label"
                                      << "Known values" << false << int(vtkPen::DASH_LINE) << true << "%i: %l = %y"
                                      << "Known values";
  // Without a series name the plot is labelled with the name of its Y column, here y.
  QTest::newRow("line, no line, no labels")
    << int(vtkKSDLPlotSeriesNode::PlotTypeLine) << int(vtkKSDLPlotSeriesNode::LineStyleNone) << ""
    << "" << false << int(vtkPen::NO_PEN) << true << "%l = %y"
    << "y";
  // The label column x exists but holds numbers. It is not taken for labels, so the tooltip has no
  // %i part and the plot has no indexed labels.
  QTest::newRow("line, labels of a number column")
    << int(vtkKSDLPlotSeriesNode::PlotTypeLine) << int(vtkKSDLPlotSeriesNode::LineStyleDashDotDot) << "x"
    << "S" << false << int(vtkPen::DASH_DOT_DOT_LINE) << true << "%l = %y"
    << "S";
  // A scatter series reads its X column, so the tooltip shows both coordinates and the indexed
  // label moves to the end.
  QTest::newRow("scatter, dot, labels") << int(vtkKSDLPlotSeriesNode::PlotTypeScatter)
                                        << int(vtkKSDLPlotSeriesNode::LineStyleDot) << "label"
                                        << "S" << false << int(vtkPen::DOT_LINE) << false << "%l = (%x, %y) %i"
                                        << "S";
  QTest::newRow("scatter, no labels") << int(vtkKSDLPlotSeriesNode::PlotTypeScatter)
                                      << int(vtkKSDLPlotSeriesNode::LineStyleSolid) << ""
                                      << "S" << false << int(vtkPen::SOLID_LINE) << false << "%l = (%x, %y)"
                                      << "S";
  // For a bar the pen draws the outline. The style "none" therefore gives a solid pen here, while
  // the line series above gets NO_PEN.
  QTest::newRow("bar, no line: solid pen")
    << int(vtkKSDLPlotSeriesNode::PlotTypeBar) << int(vtkKSDLPlotSeriesNode::LineStyleNone) << ""
    << "S" << true << int(vtkPen::SOLID_LINE) << true << "%l = %y"
    << "S";
  // Scatter bar combines both sides: it is drawn as a bar, but takes X from the column like a
  // scatter plot.
  QTest::newRow("scatter bar, dash-dot") << int(vtkKSDLPlotSeriesNode::PlotTypeScatterBar)
                                         << int(vtkKSDLPlotSeriesNode::LineStyleDashDot) << "label"
                                         << "" << true << int(vtkPen::DASH_DOT_LINE) << false << "%l = (%x, %y) %i"
                                         << "y";
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::seriesProperties()
{
  QFETCH(int, plotType);
  QFETCH(int, lineStyle);
  QFETCH(QString, labelColumn);
  QFETCH(QString, name);
  QFETCH(bool, isBar);
  QFETCH(int, penType);
  QFETCH(bool, indexAsX);
  QFETCH(QString, tooltip);
  QFETCH(QString, label);
  PlotScene s;
  // The series is edited completely before the view gets its nodes, so the test checks the first
  // drawing of a plot; seriesPlotsFollowTheNodes() covers later changes.
  s.Series->SetPlotType(plotType);
  s.Series->SetLineStyle(lineStyle);
  s.Series->SetLabelColumnName(labelColumn.toStdString());
  // The bytes returned by toUtf8() live until the end of this statement, which is long enough for
  // the call.
  s.Series->SetName(name.isEmpty() ? nullptr : name.toUtf8().constData());
  s.Series->SetLineWidth(3.f);
  s.Series->SetColor(0., 0.5, 1.);
  s.Series->SetOpacity(0.25);
  s.Series->SetMarkerSize(9.f);
  s.Series->SetMarkerStyle(vtkKSDLPlotSeriesNode::MarkerStyleDiamond);
  qKSDLPlotView view;
  view.setKSDLScene(s.Scene);
  view.setKSDLPlotViewNode(s.ViewNode);
  QCOMPARE(view.chart()->GetNumberOfPlots(), 1);
  vtkPlot* plot = view.chart()->GetPlot(0);
  // The two checks together say that the plot is exactly one of the two classes, so a row cannot
  // pass with some third kind of plot.
  QCOMPARE(vtkPlotBar::SafeDownCast(plot) != nullptr, isBar);
  QCOMPARE(vtkPlotLine::SafeDownCast(plot) != nullptr, !isBar);
  QCOMPARE(plot->GetWidth(), 3.f);
  QCOMPARE(plot->GetPen()->GetLineType(), penType);
  // An opacity of 0.25 is 63.75 out of 255, which may be stored as 63 or 64; a difference of 1
  // accepts both.
  QVERIFY(qAbs(int(plot->GetPen()->GetOpacity()) - 64) <= 1);
  QVERIFY(!plot->GetBrush() || qAbs(int(plot->GetBrush()->GetOpacity()) - 64) <= 1);
  QCOMPARE(plot->GetUseIndexForXSeries(), indexAsX);
  QCOMPARE(QString::fromStdString(plot->GetTooltipLabelFormat()), tooltip);
  QCOMPARE(QString::fromStdString(plot->GetLabel()), label);
  // Only the row value "label" names a string column; x is numeric and the empty name is no
  // column.
  QCOMPARE(plot->GetIndexedLabels() != nullptr, labelColumn == "label");
  // The plot has to use the node's own table and not a copy, because otherwise later changes of
  // the table would not show up.
  QCOMPARE(plot->GetInput(), s.Table->GetTable());
  double rgb[3] = { 0., 0., 0. };
  if (isBar)
  {
    // The visible color is the fill for a bar and the stroke for a line, so it is read from the
    // brush in one case and from the pen in the other.
    plot->GetBrush()->GetColorF(rgb);
  }
  else
  {
    plot->GetPen()->GetColorF(rgb);
  }
  // The color channels are stored as bytes: 0.5 comes back as 127 / 255 = 0.498 or 128 / 255 =
  // 0.502, which the tolerance of 0.01 allows.
  QVERIFY(qAbs(rgb[0]) < 0.01 && qAbs(rgb[1] - 0.5) < 0.01 && qAbs(rgb[2] - 1.) < 0.01);
  // Markers belong to the line and point plots, so this part is skipped for bars.
  if (vtkPlotLine* line = vtkPlotLine::SafeDownCast(plot))
  {
    QCOMPARE(line->GetMarkerSize(), 9.f);
    QCOMPARE(line->GetMarkerStyle(), int(vtkPlotPoints::DIAMOND));
  }
  // the plot reads the table itself
  const char* xName = indexAsX ? "y" : "x";
  // Input array 0 is X and 1 is Y. When the row index serves as X, the Y column is named for both.
  QCOMPARE(QString(plot->GetData()->GetInputArrayInformation(0)->Get(vtkDataObject::FIELD_NAME())), QString(xName));
  QCOMPARE(QString(plot->GetData()->GetInputArrayInformation(1)->Get(vtkDataObject::FIELD_NAME())), QString("y"));
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::unsupportedColumns_data()
{
  QTest::addColumn<int>("plotType");
  QTest::addColumn<QString>("x");
  QTest::addColumn<QString>("y");
  QTest::addColumn<QString>("warning");
  const QString signature =
    "vtkSmartPointer<vtkPlot> qKSDLPlotViewPrivate::updatePlotFromPlotSeriesNode(vtkKSDLPlotSeriesNode *, vtkPlot *)";
  // The warning column holds the complete message, including the signature of the function that
  // gives it. An empty text means that no message is expected.
  QTest::newRow("string Y") << int(vtkKSDLPlotSeriesNode::PlotTypeLine) << ""
                            << "bad" << signature + ": Y column has unsupported data type: 'string' or 'bit'";
  QTest::newRow("string X of a scatter plot")
    << int(vtkKSDLPlotSeriesNode::PlotTypeScatter) << "label"
    << "y" << signature + ": X column has unsupported data type for scatter plot: 'string' or 'bit'";
  // A line series does not read its X column, so a string column there does no harm and the plot
  // is drawn.
  QTest::newRow("string X of a line plot is not used") << int(vtkKSDLPlotSeriesNode::PlotTypeLine) << "label"
                                                       << "y"
                                                       << "";
  // A column name that the table does not have is handled quietly: no plot and no warning, for X
  // as well as for Y.
  QTest::newRow("missing X of a scatter plot") << int(vtkKSDLPlotSeriesNode::PlotTypeScatterBar) << "none"
                                               << "y"
                                               << "";
  QTest::newRow("missing Y") << int(vtkKSDLPlotSeriesNode::PlotTypeLine) << ""
                             << "none"
                             << "";
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::unsupportedColumns()
{
  QFETCH(int, plotType);
  QFETCH(QString, x);
  QFETCH(QString, y);
  QFETCH(QString, warning);
  PlotScene s;
  // The second series is re-used with the columns of the row. The known series stays in the chart
  // and has to survive whatever happens to this one.
  s.BadSeries->SetPlotType(plotType);
  s.BadSeries->SetXColumnName(x.toStdString());
  s.BadSeries->SetYColumnName(y.toStdString());
  qKSDLPlotView view;
  view.setKSDLScene(s.Scene);
  view.setKSDLPlotViewNode(s.ViewNode);
  // Registered just for the rows that expect a warning, since an expected message that does not
  // arrive fails the test.
  if (!warning.isEmpty())
  {
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
  }
  s.Chart->AddAndObservePlotSeriesNodeID(s.BadSeries->GetID());
  // Drawn means that no warning is expected, that Y names the numeric column and that X is not a
  // missing one. For the string X of a line plot this is true, and the chart then holds 2 plots.
  const bool drawn = warning.isEmpty() && y == "y" && x != "none";
  QCOMPARE(view.chart()->GetNumberOfPlots(), drawn ? 2 : 1);
  // a later refresh warns again
  if (!warning.isEmpty())
  {
    // One registration covers one message, so the second refresh needs its own.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    s.Chart->Modified();
  }
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::chartFonts_data()
{
  QTest::addColumn<QString>("font");
  QTest::addColumn<int>("family");
  // An empty font is passed on as a null pointer, and the chart then falls back to Arial.
  QTest::newRow("none") << "" << int(VTK_ARIAL);
  QTest::newRow("Arial") << "Arial" << int(VTK_ARIAL);
  QTest::newRow("Courier") << "Courier" << int(VTK_COURIER);
  QTest::newRow("Times") << "Times" << int(VTK_TIMES);
  QTest::newRow("File") << "File" << int(VTK_FONT_FILE);
  // A name outside the known families is not replaced by Arial. It ends up as VTK's unknown font,
  // so the fallback is limited to a missing name.
  QTest::newRow("other") << "Helvetica" << int(VTK_UNKNOWN_FONT);
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::chartFonts()
{
  QFETCH(QString, font);
  QFETCH(int, family);
  PlotScene s;
  const int wasModifying = s.Chart->StartModify();
  s.Chart->SetFontType(font.isEmpty() ? nullptr : font.toUtf8().constData());
  // The four sizes differ from each other, so a size that lands on the wrong text is noticed.
  s.Chart->SetTitleFontSize(31);
  s.Chart->SetLegendFontSize(17);
  s.Chart->SetAxisTitleFontSize(13);
  s.Chart->SetAxisLabelFontSize(9);
  s.Chart->EndModify(wasModifying);
  qKSDLPlotView view;
  view.setKSDLScene(s.Scene);
  view.setKSDLPlotViewNode(s.ViewNode);
  vtkChartXY* chart = view.chart();
  QCOMPARE(chart->GetTitleProperties()->GetFontFamily(), family);
  QCOMPARE(chart->GetTitleProperties()->GetFontSize(), 31);
  QCOMPARE(chart->GetLegend()->GetLabelProperties()->GetFontFamily(), family);
  QCOMPARE(chart->GetLegend()->GetLabelProperties()->GetFontSize(), 17);
  // The far axes must follow the fonts too, hence the loop over the four axes instead of a look at
  // just left and bottom.
  for (int axisId = 0; axisId < 4; ++axisId)
  {
    vtkAxis* axis = chart->GetAxis(axisId);
    QCOMPARE(axis->GetTitleProperties()->GetFontFamily(), family);
    QCOMPARE(axis->GetTitleProperties()->GetFontSize(), 13);
    QCOMPARE(axis->GetLabelProperties()->GetFontFamily(), family);
    QCOMPARE(axis->GetLabelProperties()->GetFontSize(), 9);
  }
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::axisTitlesAndAutoRange()
{
  PlotScene s;
  int wasModifying = s.Chart->StartModify();
  s.Chart->SetXAxisTitle("Time");
  s.Chart->SetXAxisTitleVisibility(true);
  s.Chart->SetYAxisTitle("Value");
  // The Y title has a text but is hidden, which has to give an empty title on the axes.
  s.Chart->SetYAxisTitleVisibility(false);
  s.Chart->SetXAxisRangeAuto(true);
  s.Chart->SetYAxisRangeAuto(false);
  s.Chart->SetYAxisRange(-3., 12.);
  s.Chart->EndModify(wasModifying);
  qKSDLPlotView view;
  view.setKSDLScene(s.Scene);
  view.setKSDLPlotViewNode(s.ViewNode);
  vtkChartXY* chart = view.chart();
  QCOMPARE(QString::fromStdString(chart->GetAxis(vtkAxis::BOTTOM)->GetTitle()), QString("Time"));
  // The bottom and top axes both follow the X settings of the chart node, and the left and right
  // axes both follow the Y settings.
  QCOMPARE(QString::fromStdString(chart->GetAxis(vtkAxis::TOP)->GetTitle()), QString("Time"));
  QCOMPARE(QString::fromStdString(chart->GetAxis(vtkAxis::LEFT)->GetTitle()), QString());
  QCOMPARE(QString::fromStdString(chart->GetAxis(vtkAxis::RIGHT)->GetTitle()), QString());
  QCOMPARE(chart->GetAxis(vtkAxis::BOTTOM)->GetBehavior(), int(vtkAxis::AUTO));
  QCOMPARE(chart->GetAxis(vtkAxis::LEFT)->GetBehavior(), int(vtkAxis::FIXED));
  QCOMPARE(chart->GetAxis(vtkAxis::RIGHT)->GetBehavior(), int(vtkAxis::FIXED));
  double range[2] = { 0., 0. };
  // The range is read from the right axis on purpose: it shows that the fixed Y range reaches both
  // sides.
  chart->GetAxis(vtkAxis::RIGHT)->GetUnscaledRange(range);
  QCOMPARE(range[0], -3.);
  QCOMPARE(range[1], 12.);
  // A linear axis has no limits, which is expressed as minus and plus infinity. This is the state
  // to which switching off the log scale has to return.
  QVERIFY(std::isinf(chart->GetAxis(vtkAxis::LEFT)->GetUnscaledMinimumLimit()));
  QVERIFY(chart->GetAxis(vtkAxis::LEFT)->GetUnscaledMinimumLimit() < 0);

  // automatic range: switching the log scale on keeps the axis range,
  // raised above 0, with limits 0..inf
  chart->GetAxis(vtkAxis::BOTTOM)->SetUnscaledRange(-1., 20.);
  // The axis shows -1..20 at this moment. Since -1 has no logarithm, the minimum is raised to 20 /
  // 10000 = 0.002 while the maximum stays 20, by the same rule as in logScaleRanges().
  s.Chart->SetXAxisLogScale(true);
  vtkAxis* bottom = chart->GetAxis(vtkAxis::BOTTOM);
  QVERIFY(bottom->GetLogScale());
  QCOMPARE(bottom->GetBehavior(), int(vtkAxis::AUTO));
  QCOMPARE(bottom->GetUnscaledMinimumLimit(), 0.);
  QVERIFY(std::isinf(bottom->GetUnscaledMaximumLimit()));
  bottom->GetUnscaledRange(range);
  QCOMPARE(range[0], 20. / 10000.);
  QCOMPARE(range[1], 20.);
  // and off again: limits open both ways
  s.Chart->SetXAxisLogScale(false);
  // The limit has to go back from 0 to minus infinity, or negative values would stay out of reach
  // on the linear axis.
  QVERIFY(!bottom->GetLogScale());
  QVERIFY(std::isinf(bottom->GetUnscaledMinimumLimit()) && bottom->GetUnscaledMinimumLimit() < 0);
  // titles hidden or cleared
  s.Chart->SetXAxisTitleVisibility(false);
  QCOMPARE(QString::fromStdString(chart->GetAxis(vtkAxis::BOTTOM)->GetTitle()), QString());
  s.Chart->SetYAxisTitleVisibility(true);
  QCOMPARE(QString::fromStdString(chart->GetAxis(vtkAxis::LEFT)->GetTitle()), QString("Value"));
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::autoRangeFollowsTheData()
{
  // Y of automatic range, X fixed: a changed table value outside the shown
  // range widens Y to it; X keeps its range.
  PlotScene s;
  int wasModifying = s.Chart->StartModify();
  s.Chart->SetXAxisRangeAuto(false);
  s.Chart->SetXAxisRange(0., 10.);
  s.Chart->SetYAxisRangeAuto(true);
  s.Chart->EndModify(wasModifying);
  qKSDLPlotView view;
  view.resize(320, 240);
  view.setKSDLScene(s.Scene);
  view.setKSDLPlotViewNode(s.ViewNode);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  // An automatic range is worked out when the chart is drawn, so the axis is read after a render,
  // here and again after the change.
  view.renderWindow()->Render();
  vtkChartXY* chart = view.chart();
  double range[2] = { 0., 0. };
  chart->GetAxis(vtkAxis::LEFT)->GetUnscaledRange(range);
  // The upper bound matters as much as the lower: the range must not reach 100 yet, or the check
  // after the change would prove nothing.
  QVERIFY2(range[1] >= 10. && range[1] < 100., qPrintable(QString("%1 %2").arg(range[0]).arg(range[1])));

  vtkDoubleArray* y = vtkDoubleArray::SafeDownCast(s.Table->GetTable()->GetColumnByName("y"));
  // SetValue() writes into the array without marking anything as modified. The Modified() call on
  // the table is what announces the new value.
  y->SetValue(3, 100.);
  s.Table->GetTable()->Modified();
  view.renderWindow()->Render();
  chart->GetAxis(vtkAxis::LEFT)->GetUnscaledRange(range);
  QVERIFY2(range[1] >= 100., qPrintable(QString("%1 %2").arg(range[0]).arg(range[1])));
  // The value 100 is in row 3, so its x is still 3. The fixed X range must come out exactly as it
  // was set.
  chart->GetAxis(vtkAxis::BOTTOM)->GetUnscaledRange(range);
  QCOMPARE(range[0], 0.);
  QCOMPARE(range[1], 10.);
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::pointDragging_data()
{
  QTest::addColumn<bool>("viewX");
  QTest::addColumn<bool>("chartX");
  QTest::addColumn<bool>("viewY");
  QTest::addColumn<bool>("chartY");
  // Moving along an axis needs the permission of both the view node and the chart node. Here X is
  // allowed by both, while the view refuses Y, so dragging works along X only.
  QTest::newRow("both allow X only") << true << true << false << true;
  QTest::newRow("view allows, chart refuses") << true << false << true << false;
  QTest::newRow("chart allows, view refuses") << false << true << false << true;
  QTest::newRow("all allowed") << true << true << true << true;
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::pointDragging()
{
  QFETCH(bool, viewX);
  QFETCH(bool, chartX);
  QFETCH(bool, viewY);
  QFETCH(bool, chartY);
  PlotScene s;
  s.ViewNode->SetEnablePointMoveAlongX(viewX);
  s.ViewNode->SetEnablePointMoveAlongY(viewY);
  s.Chart->SetEnablePointMoveAlongX(chartX);
  s.Chart->SetEnablePointMoveAlongY(chartY);
  qKSDLPlotView view;
  view.setKSDLScene(s.Scene);
  view.setKSDLPlotViewNode(s.ViewNode);
  // The rows set the two axes separately, so mixing up X and Y would show in the first row, where
  // their results differ.
  QCOMPARE(view.chart()->GetDragPointAlongX(), viewX && chartX);
  QCOMPARE(view.chart()->GetDragPointAlongY(), viewY && chartY);
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::refreshGuards()
{
  PlotScene s;
  qKSDLPlotView view;
  // a disabled view does not refresh
  view.setEnabled(false);
  view.setKSDLScene(s.Scene);
  view.setKSDLPlotViewNode(s.ViewNode);
  QCOMPARE(view.chart()->GetNumberOfPlots(), 0);
  view.setEnabled(true);
  // This edit gives the enabled view a reason to refresh, and the plot that was skipped before
  // appears.
  s.Chart->Modified();
  QCOMPARE(view.chart()->GetNumberOfPlots(), 1);

  // an interaction reported while a refresh sets the axes writes nothing back
  {
    s.Chart->SetXAxisRangeAuto(true);
    s.Chart->SetXAxisRange(100., 200.);
    // The node now says 100..200 and the axis -7..7. The two differ, so any write from the axis to
    // the node can be seen.
    view.chart()->GetAxis(vtkAxis::BOTTOM)->SetUnscaledRange(-7., 7.);
    // The relay turns each change of the bottom axis into an interaction event of the chart. This
    // way the event arrives in the middle of the refresh that changes the axis.
    vtkNew<vtkCallbackCommand> relay;
    relay->SetClientData(view.chart());
    // A lambda without captures converts to the plain function pointer VTK asks for. That is why
    // the chart comes in through the client data.
    relay->SetCallback([](vtkObject*, unsigned long, void* chart, void*) {
      static_cast<vtkChartXY*>(chart)->InvokeEvent(vtkCommand::InteractionEvent);
    });
    const unsigned long tag = view.chart()->GetAxis(vtkAxis::BOTTOM)->AddObserver(vtkCommand::ModifiedEvent, relay);
    s.Chart->SetXAxisLogScale(true); // the refresh changes the bottom axis
    // Removed right after the refresh; otherwise every later change of the axis would also be
    // reported as an interaction.
    view.chart()->GetAxis(vtkAxis::BOTTOM)->RemoveObserver(tag);
    double x[2] = { 0., 0. };
    s.Chart->GetXAxisRange(x);
    // The node keeps its range, so the view ignores interactions while it is setting the axes
    // itself. Without this guard a half-finished refresh would overwrite the node's settings.
    QCOMPARE(x[0], 100.);
    QCOMPARE(x[1], 200.);
    QVERIFY(view.chart()->GetAxis(vtkAxis::BOTTOM)->GetLogScale());
    // outside a refresh the same interaction writes the axis range
    view.chart()->InvokeEvent(vtkCommand::InteractionEvent);
    // The same event now gets through, which shows that the guard ends with the refresh.
    s.Chart->GetXAxisRange(x);
    QVERIFY(x[0] != 100. || x[1] != 200.);
    s.Chart->SetXAxisLogScale(false);
  }

  // the axis write-back does nothing without a chart node
  s.ViewNode->SetPlotChartNodeID(nullptr);
  double before[2] = { 0., 0. };
  // The range is remembered and compared later, because the chart node still exists in the scene;
  // the view node just does not refer to it.
  s.Chart->GetXAxisRange(before);
  view.chart()->GetAxis(vtkAxis::BOTTOM)->SetUnscaledRange(-50., 50.);
  view.chart()->InvokeEvent(vtkCommand::InteractionEvent);
  double after[2] = { 0., 0. };
  s.Chart->GetXAxisRange(after);
  QCOMPARE(after[0], before[0]);
  QCOMPARE(after[1], before[1]);
  // no chart node: a selection change is not reported
  int sent = 0;
  QObject::connect(&view, &qKSDLPlotView::dataSelected, [&](vtkStringArray*, vtkCollection*) { ++sent; });
  // Contrast this with selectionSignal(), where a chart node is set and the same event is reported
  // even with nothing selected.
  view.chart()->InvokeEvent(vtkCommand::SelectionChangedEvent);
  QCOMPARE(sent, 0);
  // a view node naming a node that is not a chart node empties the chart
  s.ViewNode->SetPlotChartNodeID(s.Chart->GetID());
  QCOMPARE(view.chart()->GetNumberOfPlots(), 1);
  // The ID belongs to an existing node of the wrong class, so the view has to check the type and
  // not just whether the node is found.
  s.ViewNode->SetPlotChartNodeID(s.Table->GetID());
  QCOMPARE(view.chart()->GetNumberOfPlots(), 0);

  // the U key clears selections; the interaction mode steps with S only
  s.ViewNode->SetPlotChartNodeID(s.Chart->GetID());
  // Row 2 is selected first, so that the key has something to clear.
  vtkNew<vtkIdTypeArray> picked;
  picked->InsertNextValue(2);
  view.chart()->GetPlot(0)->SetSelection(picked);
  QKeyEvent unselect(QEvent::KeyPress, Qt::Key_U, Qt::NoModifier);
  QApplication::sendEvent(&view, &unselect);
  QVERIFY(
    !view.chart()->GetPlot(0)->GetSelection() || view.chart()->GetPlot(0)->GetSelection()->GetNumberOfTuples() == 0);
  const int mode = s.ViewNode->GetInteractionMode();
  // Releasing S must not step the mode, or one full key stroke would advance it by two.
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_S, Qt::NoModifier);
  QApplication::sendEvent(&view, &release);
  QCOMPARE(s.ViewNode->GetInteractionMode(), mode);
  QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  QApplication::sendEvent(&view, &other);
  QCOMPARE(s.ViewNode->GetInteractionMode(), mode);
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::sceneAndDestruction()
{
  PlotScene s;
  // Declared before the view, so this scene is still alive when the view is destroyed.
  vtkSmartPointer<vtkKSDLScene> other = vtkSmartPointer<vtkKSDLScene>::New();
  // Held by a unique_ptr because the test destroys the view in the middle and then goes on using
  // the scene.
  auto view = std::make_unique<qKSDLPlotView>(nullptr);
  // The spy is set up with the string form of the signal and stores the arguments by their
  // registered type, which is one reason for the registrations in main().
  QSignalSpy sceneChanged(view.get(), SIGNAL(ksdlSceneChanged(vtkKSDLScene*)));
  view->setKSDLScene(s.Scene);
  QCOMPARE(sceneChanged.count(), 1);
  view->setKSDLScene(s.Scene); // the same scene: nothing
  QCOMPARE(sceneChanged.count(), 1);
  view->setKSDLPlotViewNode(s.ViewNode);
  QCOMPARE(view->chart()->GetNumberOfPlots(), 1);
  // a scene the view node is not in drops the node
  view->setKSDLScene(other);
  QCOMPARE(sceneChanged.count(), 2);
  // The view node still exists in the first scene; the view merely lets go of it and removes its
  // plots.
  QVERIFY(!view->ksdlPlotViewNode());
  QCOMPARE(view->chart()->GetNumberOfPlots(), 0);
  view->setKSDLScene(s.Scene);
  // Setting the old scene again does not bring the node back, so it has to be set anew.
  view->setKSDLPlotViewNode(s.ViewNode);
  // the end of a batch refreshes; its start does not
  s.Series->SetDisableModifiedEvent(1);
  // The type changes while events are disabled, so the view does not notice and keeps the line
  // plot for now.
  s.Series->SetPlotType(vtkKSDLPlotSeriesNode::PlotTypeBar);
  s.Series->SetDisableModifiedEvent(0);
  s.Scene->StartState(vtkKSDLScene::BatchProcessState);
  // Still a line after the batch has started; the bar appears at its end.
  QVERIFY(vtkPlotLine::SafeDownCast(view->chart()->GetPlot(0)));
  s.Scene->EndState(vtkKSDLScene::BatchProcessState);
  QVERIFY(vtkPlotBar::SafeDownCast(view->chart()->GetPlot(0)));

  // destruction with a scene: the scene is released with a signal
  QList<vtkKSDLScene*> scenes;
  // The list records the argument of each signal from here on, so one null entry means exactly one
  // signal, sent while the view is being destroyed.
  QObject::connect(view.get(), &qKSDLPlotView::ksdlSceneChanged, [&](vtkKSDLScene* scene) { scenes << scene; });
  view.reset();
  QCOMPARE(scenes, QList<vtkKSDLScene*>() << nullptr);
  // the scene no longer calls the destroyed view
  s.Chart->Modified();
  // These calls would run into a deleted object if an observer of the view were still registered
  // on the chart node or the scene.
  s.Scene->StartState(vtkKSDLScene::BatchProcessState);
  s.Scene->EndState(vtkKSDLScene::BatchProcessState);

  // destruction without a scene sends nothing
  auto bare = std::make_unique<qKSDLPlotView>(nullptr);
  int sent = 0;
  QObject::connect(bare.get(), &qKSDLPlotView::ksdlSceneChanged, [&](vtkKSDLScene*) { ++sent; });
  bare.reset();
  // The view had no scene to release, so there is no change to report.
  QCOMPARE(sent, 0);
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::controllerForm()
{
  // The controller gets neither a scene nor a view, so the test sees the form as it is built.
  TestController controller;
  qKSDLPlotViewControllerWidgetPrivate* d = controller.priv();
  QWidget* popup = d->PopupWidget;
  QCOMPARE(popup->objectName(), QString("qKSDLPlotViewControllerWidget"));
  QCOMPARE(popup->windowTitle(), QString("Plot View Controller"));
  QCOMPARE(d->PopupWidget->alignment(), Qt::Alignment(Qt::AlignLeft | Qt::AlignBottom));
  // The layouts and labels are looked up by object name. These names are part of what is tested,
  // since plotWidget() and plotWidgetLayout() find their widgets in the same way.
  QVERIFY(popup->findChild<QGridLayout*>("gridLayout_2"));
  QGridLayout* content = popup->findChild<QGridLayout*>("contentLayout");
  QVERIFY(content);
  QVERIFY(popup->findChild<QHBoxLayout*>("hboxLayout"));
  // Each pair holds an object name and the text it must show. The position in the list is also the
  // row in the grid.
  const char* labels[][2] = { { "label", "Plot chart:" }, { "label_2", "Plot data series:" },
    { "label_3", "Plot type:" }, { "label_4", "Interaction mode:" } };
  for (int row = 0; row < 4; ++row)
  {
    QLabel* label = popup->findChild<QLabel*>(labels[row][0]);
    // findChild() returns null for an unknown name, so this is checked before the label is used,
    // and the name is given as the message.
    QVERIFY2(label, labels[row][0]);
    QCOMPARE(label->text(), QString(labels[row][1]));
    QCOMPARE(content->itemAtPosition(row, 0)->widget(), static_cast<QWidget*>(label));
  }
  // The input widgets are in column 1, each next to the label of its row from the loop above.
  QCOMPARE(content->itemAtPosition(1, 1)->widget(), static_cast<QWidget*>(d->plotSeriesComboBox));
  QCOMPARE(content->itemAtPosition(2, 1)->widget(), static_cast<QWidget*>(d->plotTypeComboBox));
  QCOMPARE(content->itemAtPosition(3, 1)->widget(), static_cast<QWidget*>(d->interactionModeComboBox));

  QCOMPARE(d->plotChartComboBox->nodeTypes(), QStringList("vtkKSDLPlotChartNode"));
  // There is no "none" entry, so a user cannot leave the view without a chart by way of this
  // selector.
  QVERIFY(!d->plotChartComboBox->noneEnabled());
  QVERIFY(d->plotChartComboBox->addEnabled());
  QVERIFY(d->plotChartComboBox->removeEnabled());
  QVERIFY(d->plotChartComboBox->renameEnabled());
  QVERIFY(d->plotChartComboBox->editEnabled());
  QCOMPARE(d->plotChartComboBox->toolTip(), QString("Select the PlotChartNode which handles the general Properties "
                                                    "of the Plot and allow to select multiple PlotSeriesNodes."));
  QCOMPARE(d->exportPushButton->text(), QString("Export..."));
  QCOMPARE(d->exportPushButton->toolTip(), QString("Export plot to SVG file"));
  QCOMPARE(d->plotSeriesComboBox->nodeTypes(), QStringList("vtkKSDLPlotSeriesNode"));
  QVERIFY(!d->plotSeriesComboBox->noneEnabled());
  QVERIFY(d->plotSeriesComboBox->addEnabled());
  QVERIFY(d->plotSeriesComboBox->removeEnabled());
  QVERIFY(d->plotSeriesComboBox->renameEnabled());
  QVERIFY(!d->plotSeriesComboBox->editEnabled());
  QCOMPARE(d->plotSeriesComboBox->toolTip(), QString("Add/Remove plots data series to/from the current chart."));
  QStringList types, modes;
  for (int i = 0; i < d->plotTypeComboBox->count(); ++i)
  {
    types << d->plotTypeComboBox->itemText(i);
  }
  for (int i = 0; i < d->interactionModeComboBox->count(); ++i)
  {
    modes << d->interactionModeComboBox->itemText(i);
  }
  // The order of the items is part of the contract: the index is stored as the plot type or
  // interaction mode, so moving an item would change its meaning.
  QCOMPARE(types, QStringList() << "line"
                                << "bar"
                                << "scatter"
                                << "scatter bar");
  QCOMPARE(modes, QStringList() << "pan view"
                                << "select points"
                                << "free-hand select points"
                                << "move points");
  QCOMPARE(d->plotTypeComboBox->currentIndex(), 0);
  QCOMPARE(d->interactionModeComboBox->currentIndex(), 0);
  QCOMPARE(d->plotTypeComboBox->toolTip(),
    QString("This combobox allows to change the Type for all the active PlotSeriesNodes. If a value is chosen, all the "
            "PlotSeriesNodes referenced by the PlotChartNode will be updated with the new value. "));
  QCOMPARE(d->interactionModeComboBox->toolTip(), QString("Action performed on mouse left-click and drag."));
  QCOMPARE(d->actionFit_to_window->text(), QString("Fit_to_window"));
  QCOMPARE(d->actionFit_to_window->toolTip(),
    QString("Adjust the Plot Viewer's field of view to match the extent of the Plot axes"));
  QVERIFY(!d->actionFit_to_window->icon().isNull());
  QVERIFY(d->actionShow_Grid->isCheckable());
  QCOMPARE(d->actionShow_Grid->text(), QString("Grid"));
  QCOMPARE(d->actionShow_Grid->toolTip(), QString("Show grid"));
  QVERIFY(d->actionShow_Legend->isCheckable());
  QCOMPARE(d->actionShow_Legend->text(), QString("Legend"));
  QCOMPARE(d->actionShow_Legend->toolTip(), QString("Show legend"));
  // The two actions are built but not attached to a widget by the form itself.
  QVERIFY(d->actionShow_Grid->associatedWidgets().isEmpty());
  QVERIFY(d->actionShow_Legend->associatedWidgets().isEmpty());

  // the bar: label, color, fit button between the label and the maximize button
  QCOMPARE(d->ViewLabel->text(), QString("P"));
  QCOMPARE(d->color(), QColor(27, 198, 207));
  // Position 0 belongs to another item of the bar; the label and the fit button follow directly
  // after it.
  QCOMPARE(d->BarLayout->indexOf(d->ViewLabel), 1);
  QCOMPARE(d->BarLayout->indexOf(d->FitToWindowToolButton), 2);
  QVERIFY(d->BarLayout->indexOf(d->MaximizeViewButton) > 2);
  // The button takes its icon and tool tip from the action, and a click triggers that action.
  QCOMPARE(d->FitToWindowToolButton->defaultAction(), d->actionFit_to_window);
  QVERIFY(d->FitToWindowToolButton->autoRaise());
  QVERIFY(controller.isAncestorOf(d->FitToWindowToolButton));
  // the selectors list nothing without a scene
  QCOMPARE(d->plotChartComboBox->nodeCount(), 0);
  // fit and export without a view do nothing
  controller.fitPlotToAxes();
  // Both calls return quietly. No message is expected, and no file dialog may open, since this
  // test does not replace it.
  controller.onExportButton();
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::plotWidgetLayout()
{
  auto widget = std::make_unique<qKSDLPlotWidget>(nullptr);
  // The cast gives null for a layout of another class, so the check after it also confirms that
  // the two parts are stacked vertically.
  QVBoxLayout* layout = qobject_cast<QVBoxLayout*>(widget->layout());
  QVERIFY(layout);
  QCOMPARE(layout->spacing(), 0);
  QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 0));
  // The controller bar lies above the view. The expanding size policy checked below lets the view
  // take the rest of the space.
  QCOMPARE(layout->indexOf(widget->plotController()), 0);
  QCOMPARE(layout->indexOf(widget->plotView()), 1);
  QCOMPARE(widget->plotView()->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
  QCOMPARE(widget->plotView()->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
  // Being children of the widget, both parts are deleted together with it.
  QCOMPARE(widget->plotView()->parentWidget(), widget.get());
  QCOMPARE(widget->plotController()->parentWidget(), widget.get());

  // the scene reaches the view first, then the controller
  PlotScene s;
  // One list collects the names from both signals, so it shows the order and not just the fact
  // that each was sent.
  QStringList order;
  QObject::connect(widget->plotView(), &qKSDLPlotView::ksdlSceneChanged, [&](vtkKSDLScene*) { order << "view"; });
  QObject::connect(widget->plotController(), &qKSDLWidget::ksdlSceneChanged,
    [&](vtkKSDLScene*) { order << "controller"; });
  widget->setKSDLScene(s.Scene);
  QCOMPARE(order, QStringList() << "view"
                                << "controller");
  widget->setKSDLPlotViewNode(s.ViewNode);
  QCOMPARE(widget->plotController()->ksdlPlotViewNode(), s.ViewNode);
  // the controller's fit button acts on the widget's view
  QToolButton* fit = widget->plotController()->findChild<QToolButton*>("FitToWindowToolButton");
  QVERIFY(fit && fit->defaultAction());
  s.Chart->SetXAxisRange(100., 200.);
  fit->defaultAction()->trigger();
  double x[2] = { 0., 0. };
  s.Chart->GetXAxisRange(x);
  QVERIFY(x[0] <= 0. && x[1] >= 3.);

  // a view node of another class: the exact warning, both children cleared
  vtkNew<vtkKSDLSliceNode> slice;
  QTest::ignoreMessage(QtWarningMsg,
    "virtual void qKSDLPlotWidget::setKSDLAbstractViewNode(vtkKSDLAbstractViewNode *)  failed: Invalid view node "
    "type  vtkKSDLSliceNode . Expected node type: vtkKSDLPlotViewNode");
  // Given a plain string, ignoreMessage() compares the whole message, so here each blank counts.
  // plotWidget() checks the same warning with a looser pattern.
  widget->setKSDLAbstractViewNode(slice);
  QVERIFY(!widget->plotView()->ksdlPlotViewNode());
  QVERIFY(!widget->plotController()->ksdlPlotViewNode());
  // null is no error
  widget->setKSDLAbstractViewNode(nullptr);
  // No message was registered for the null call before. Setting the plot view node again
  // afterwards shows that the widget recovers from the wrong node.
  widget->setKSDLAbstractViewNode(s.ViewNode);
  QCOMPARE(widget->ksdlAbstractViewNode(), static_cast<vtkKSDLAbstractViewNode*>(s.ViewNode));

  // destruction releases the scene in both children
  QList<QString> released;
  // Only a null scene is noted, which is the sign that a part has let go of its scene.
  QObject::connect(widget->plotView(), &qKSDLPlotView::ksdlSceneChanged, [&](vtkKSDLScene* scene) {
    if (!scene)
    {
      released << "view";
    }
  });
  QObject::connect(widget->plotController(), &qKSDLWidget::ksdlSceneChanged, [&](vtkKSDLScene* scene) {
    if (!scene)
    {
      released << "controller";
    }
  });
  // Destroyed by hand while s is alive; widget is declared before s, so at the end of the function
  // it would otherwise outlive the scene.
  widget.reset();
  QCOMPARE(released, QList<QString>() << "view"
                                      << "controller");
  // Each of these calls sends an event that the destroyed view or controller used to observe.
  // Reaching the end of the function shows that no observer was left behind.
  s.Chart->Modified();
  s.ViewNode->Modified();
  s.Scene->StartState(vtkKSDLScene::BatchProcessState);
  s.Scene->EndState(vtkKSDLScene::BatchProcessState);
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::nodeRemovedWhileShown_data()
{
  // plots is the number of plots left in the chart after the removal, and viewNodeKept tells
  // whether the view still has its node.
  QTest::addColumn<QString>("removed");
  QTest::addColumn<int>("plots");
  QTest::addColumn<bool>("viewNodeKept");
  // The series and the chart still exist, but the series has no data without its table, so its
  // plot has to go.
  QTest::newRow("table") << "table" << 0 << true;
  QTest::newRow("series") << "series" << 0 << true;
  QTest::newRow("chart") << "chart" << 0 << true;
  // Clearing the scene takes the view node as well, yet the plots go too. Compare the next row,
  // where the view node alone is removed.
  QTest::newRow("scene cleared") << "scene cleared" << 0 << false;
  // nothing observed any more: the chart is left as drawn
  QTest::newRow("view node") << "view node" << 1 << false;
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::nodeRemovedWhileShown()
{
  // A node leaves the scene between an edit and the redraw it asked for:
  // the view drops what it drew from it and the pending redraw and later
  // renders draw what is left.
  QFETCH(QString, removed);
  QFETCH(int, plots);
  QFETCH(bool, viewNodeKept);
  PlotScene s;
  qKSDLPlotView view;
  // A shown window is needed here, because the test is about a redraw that is still waiting when
  // the node disappears.
  QVERIFY(s.show(view));
  QCOMPARE(view.chart()->GetNumberOfPlots(), 1);
  s.Series->SetColor(0., 1., 0.);
  s.Chart->Modified(); // a redraw is pending now
  if (removed == "table")
  {
    // After a removal the matching pointer in s may be dangling, so the rest of the function asks
    // the view and no longer the nodes.
    s.Scene->RemoveNode(s.Table);
  }
  else if (removed == "series")
  {
    s.Scene->RemoveNode(s.Series);
  }
  else if (removed == "chart")
  {
    s.Scene->RemoveNode(s.Chart);
  }
  else if (removed == "view node")
  {
    s.Scene->RemoveNode(s.ViewNode);
  }
  else
  {
    s.Scene->Clear(true);
  }
  // Lets the waiting redraw run now that the node is gone. A plot that still used the removed data
  // would be drawn here.
  for (int i = 0; i < 5; ++i)
  {
    QApplication::processEvents();
    QTest::qWait(20);
  }
  // A direct render follows the queued one, so that both ways of drawing are covered.
  view.renderWindow()->Render();
  QVERIFY(!ctk::grabVTKWidget(&view).isNull());
  QCOMPARE(view.chart()->GetNumberOfPlots(), plots);
  QCOMPARE(view.ksdlPlotViewNode() != nullptr, viewNodeKept);
}

//-----------------------------------------------------------------------------
void qKSDLPlotWidgetsTester::plotTakenOutThroughTheChartApi()
{
  // A plot taken out with the chart API of the view is no series plot any
  // more, even when the same object comes back as a plot of the caller's.
  PlotScene s;
  qKSDLPlotView view;
  view.setKSDLScene(s.Scene);
  view.setKSDLPlotViewNode(s.ViewNode);
  QCOMPARE(view.chart()->GetNumberOfPlots(), 1);
  // The smart pointer keeps the plot alive after the chart lets go of it. It also makes the
  // address comparison below meaningful: while the old plot exists, a new one cannot be given the
  // same address.
  vtkSmartPointer<vtkPlot> taken = view.chart()->GetPlot(0);
  // Taken out through the view, not by an edit of the nodes. The series is still referenced by the
  // chart node, so the view has to forget its link between this plot and the series.
  view.removePlot(taken);
  QCOMPARE(view.chart()->GetNumberOfPlots(), 0);
  // the next refresh draws the series with a new plot
  s.Chart->Modified();
  QCOMPARE(view.chart()->GetNumberOfPlots(), 1);
  vtkPlot* seriesPlot = view.chart()->GetPlot(0);
  // The removed plot now belongs to the caller, so the refresh must not take it back into use.
  QVERIFY(seriesPlot != taken.GetPointer());

  // From here the chart holds two plots of equal origin: the one the view manages, and one that it
  // has to leave alone.
  view.addPlot(taken);
  QCOMPARE(view.chart()->GetNumberOfPlots(), 2);
  // a selection in the caller's plot names no series and is not sent
  QStringList ids;
  int selections = -1;
  QObject::connect(&view, &qKSDLPlotView::dataSelected, [&](vtkStringArray* names, vtkCollection* collection) {
    selections = collection->GetNumberOfItems();
    ids.clear();
    for (vtkIdType i = 0; i < names->GetNumberOfValues(); ++i)
    {
      ids << QString::fromStdString(names->GetValue(i));
    }
  });
  vtkNew<vtkIdTypeArray> picked;
  picked->InsertNextValue(1);
  // Row 1 is selected in the caller's plot only, so an outdated link to the series would show up
  // as an ID in the signal.
  taken->SetSelection(picked);
  view.chart()->InvokeEvent(vtkCommand::SelectionChangedEvent);
  QVERIFY2(ids.isEmpty(), qPrintable(ids.join(",")));
  // 0 and not -1: the signal was sent, with empty lists. The caller's selection is left out of
  // both lists, not just out of the IDs.
  QCOMPARE(selections, 0);
  // with a selection in the series' plot too, the lists stay pair-wise
  seriesPlot->SetSelection(picked);
  // Both plots have a selection now, but one ID and one selection are reported. A listener can
  // therefore still match entry i of one list with entry i of the other.
  view.chart()->InvokeEvent(vtkCommand::SelectionChangedEvent);
  QCOMPARE(ids, QStringList() << QString(s.Series->GetID()));
  QCOMPARE(selections, 1);
  // a series edit restyles the series' plot only
  s.Series->SetColor(0., 1., 0.);
  s.Chart->Modified();
  unsigned char rgb[3] = { 0, 0, 0 };
  taken->GetColor(rgb);
  // Fails only for red 0 together with green 255, the new color of the series. The caller's plot
  // must still have its old color.
  QVERIFY(rgb[1] != 255 || rgb[0] != 0);
  // The series' plot was restyled and not replaced: it is the same object at the same position.
  QCOMPARE(view.chart()->GetPlot(0), seriesPlot);
  seriesPlot->GetColor(rgb);
  QCOMPARE(int(rgb[0]), 0);
  QCOMPARE(int(rgb[1]), 255);
}

//-----------------------------------------------------------------------------
int main(int argc, char** argv)
{
  // Runs before the QApplication is created, since some settings have an effect only if they are
  // made before the application starts.
  qKSDLWidget::preInitializeApplication();
  QApplication app(argc, argv);
  // Registers the pointer types under the names used in the signal signatures, so that Qt can
  // store such arguments in a QVariant, as QSignalSpy does.
  qRegisterMetaType<vtkKSDLNode*>("vtkKSDLNode*");
  qRegisterMetaType<vtkKSDLScene*>("vtkKSDLScene*");
  qKSDLPlotWidgetsTester tester;
  // The result is the number of failed tests, so the program ends with 0 when all passed. The
  // arguments are handed on, which allows single test functions to be named on the command line.
  return QTest::qExec(&tester, argc, argv);
}

#include "qKSDLPlotWidgetsTest.moc"
