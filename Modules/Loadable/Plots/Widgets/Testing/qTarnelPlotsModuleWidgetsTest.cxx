// Tests of the plot series and plot chart editors: the column lists a table
// offers, the fields a plot type enables, edits written to the node, the
// series a chart shows, and that showing a node never modifies it.

#include <qKSDLPlotChartPropertiesWidget.h>
#include <qKSDLPlotSeriesPropertiesWidget.h>

#include <qKSDLCheckableNodeComboBox.h>
#include <qKSDLNodeComboBox.h>

#include <ctkColorPickerButton.h>
#include <ctkDoubleSpinBox.h>

#include <vtkKSDLPlotChartNode.h>
#include <vtkKSDLPlotSeriesNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTableNode.h>

#include <vtkBitArray.h>
#include <vtkCallbackCommand.h>
#include <vtkDoubleArray.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>
#include <vtkTable.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

// QtTest runs the private slots as test functions in the order they are declared, except init()
// and cleanup(), which it calls around each of them, and names ending in _data. The helpers sit in
// a plain private section so that they are not run as tests.
class qTarnelPlotsModuleWidgetsTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  // Runs before every test function and again before every data row, so each one gets a new scene,
  // new nodes and new editors. A test may change the nodes freely without affecting the next.
  void init();
  void cleanup();
  // Series editor.
  void columnListsForScatter();
  void indexesWhenNoXColumn();
  void missingColumnNameKept();
  void seriesWithoutTable();
  // QtTest pairs this slot with styleFieldsFollowPlotType() by the _data suffix; renaming one
  // without the other breaks the link.
  void styleFieldsFollowPlotType_data();
  void styleFieldsFollowPlotType();
  void noneLabelWritesEmptyName();
  void editsReachTheSeries();
  void otherNodeClearsSeriesEditor();
  void showingSeriesDoesNotModify();
  // Chart editor.
  void automaticRange();
  void rangeEndsWrittenTogether();
  void fontSizeTruncated();
  void unknownFontSelectsNothing();
  void seriesChecks();
  void deletedSeriesSkipped();
  void sceneKeepsSeries();
  void noSceneDisabled();
  void showingChartDoesNotModify();

private:
  // Searches the whole widget tree by type and object name, so the strings in the tests must match
  // the object names inside the editors. A missing child aborts the whole run through qFatal()
  // instead of returning null, which is why callers use the result unchecked.
  template <class T>
  T* child(QWidget* widget, const char* name)
  {
    T* found = widget->findChild<T*>(name);
    if (!found)
    {
      qFatal("no child %s", name);
    }
    return found;
  }
  // Collects the data stored behind each entry, not its visible text. The two can differ: the
  // "(none)" label entry carries an empty string. An entry with no data at all also reads as an
  // empty string.
  QStringList itemData(QComboBox* box)
  {
    QStringList data;
    for (int i = 0; i < box->count(); ++i)
    {
      data << box->itemData(i).toString();
    }
    return data;
  }

  // The one owning reference in the fixture. Table, Series and Chart are plain pointers to nodes
  // of this scene and must not be used once it is released.
  vtkSmartPointer<vtkKSDLScene> Scene;
  vtkKSDLTableNode* Table = nullptr;
  vtkKSDLPlotSeriesNode* Series = nullptr;
  vtkKSDLPlotChartNode* Chart = nullptr;
  // Both editors are created without a Qt parent, so cleanup() has to delete them.
  qKSDLPlotSeriesPropertiesWidget* SeriesWidget = nullptr;
  qKSDLPlotChartPropertiesWidget* ChartWidget = nullptr;
};

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleWidgetsTester::init()
{
  this->Scene = vtkSmartPointer<vtkKSDLScene>::New();
  this->Table = vtkKSDLTableNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLTableNode", "T"));
  vtkNew<vtkDoubleArray> time;
  time->SetName("time");
  vtkNew<vtkDoubleArray> value;
  value->SetName("value");
  vtkNew<vtkStringArray> name;
  name->SetName("name");
  vtkNew<vtkBitArray> flag;
  flag->SetName("flag");
  // Fills four rows: time 0, 1, 2, 3; value 0, 1, 4, 9; name p0 to p3; flag 0, 1, 0, 1.
  for (int i = 0; i < 4; ++i)
  {
    time->InsertNextValue(i);
    value->InsertNextValue(i * i);
    name->InsertNextValue("p" + std::to_string(i));
    flag->InsertNextValue(i % 2);
  }
  vtkNew<vtkTable> table;
  // The order matters to the expected lists. The text and bit columns lie between the two numeric
  // ones, so a list of "time" then "value" shows that the columns between were filtered out and
  // the table order was kept.
  table->AddColumn(time);
  table->AddColumn(name);
  table->AddColumn(flag);
  table->AddColumn(value);
  this->Table->SetAndObserveTable(table);
  // The starting point for the series tests is a scatter plot of "value" against "time" with no
  // label column set. Tests that need another state change it before handing the node to the
  // editor.
  this->Series = vtkKSDLPlotSeriesNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLPlotSeriesNode", "S"));
  this->Series->SetAndObserveTableNodeID(this->Table->GetID());
  this->Series->SetPlotType(vtkKSDLPlotSeriesNode::PlotTypeScatter);
  this->Series->SetXColumnName("time");
  this->Series->SetYColumnName("value");
  // The chart begins with no series and its default settings; tests that need a series add it
  // themselves.
  this->Chart = vtkKSDLPlotChartNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLPlotChartNode", "C"));
  this->SeriesWidget = new qKSDLPlotSeriesPropertiesWidget;
  // The scene is set here and the node later, in each test. noSceneDisabled() covers the opposite
  // order.
  this->SeriesWidget->setKSDLScene(this->Scene);
  this->ChartWidget = new qKSDLPlotChartPropertiesWidget;
  this->ChartWidget->setKSDLScene(this->Scene);
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleWidgetsTester::cleanup()
{
  // The editors go first, while the scene and the nodes they display still exist. The node
  // pointers are left as they are, since init() assigns them again before the next test.
  delete this->SeriesWidget;
  delete this->ChartWidget;
  this->Scene = nullptr;
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleWidgetsTester::columnListsForScatter()
{
  // Having a scene is not enough to enable the editor; it also needs a series node.
  QVERIFY(!this->SeriesWidget->isEnabled());
  this->SeriesWidget->setKSDLPlotSeriesNode(this->Series);
  QVERIFY(this->SeriesWidget->isEnabled());
  QCOMPARE(this->SeriesWidget->ksdlPlotSeriesNode(), this->Series);
  auto* x = child<QComboBox>(this->SeriesWidget, "xAxisComboBox");
  auto* y = child<QComboBox>(this->SeriesWidget, "yAxisComboBox");
  auto* labels = child<QComboBox>(this->SeriesWidget, "labelsComboBox");
  // Of the columns time, name, flag and value, the axis lists take the two numeric ones. The
  // string column and the bit column are both left out.
  QCOMPARE(itemData(x), QStringList() << "time"
                                      << "value");
  QCOMPARE(itemData(y), QStringList() << "time"
                                      << "value");
  // The label list starts with an empty entry, followed by the string columns. The bit column
  // "flag" therefore appears in none of the three lists.
  QCOMPARE(itemData(labels), QStringList() << ""
                                           << "name");
  QCOMPARE(labels->itemText(0), QString("(none)"));
  QCOMPARE(x->currentText(), QString("time"));
  QCOMPARE(y->currentText(), QString("value"));
  // No label column was set on the series, so the empty entry is the selected one.
  QCOMPARE(labels->currentIndex(), 0);
  QVERIFY(x->isEnabled());
  QCOMPARE(child<qKSDLNodeComboBox>(this->SeriesWidget, "inputTableComboBox")->currentNode(), this->Table);
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleWidgetsTester::indexesWhenNoXColumn()
{
  // A line plot takes no X column, so the selector holds a single disabled placeholder in place of
  // the column list.
  this->Series->SetPlotType(vtkKSDLPlotSeriesNode::PlotTypeLine);
  this->SeriesWidget->setKSDLPlotSeriesNode(this->Series);
  auto* x = child<QComboBox>(this->SeriesWidget, "xAxisComboBox");
  QCOMPARE(x->count(), 1);
  QCOMPARE(x->itemText(0), QString("(Indexes)"));
  QVERIFY(!x->isEnabled());
  QVERIFY(x->toolTip().contains("indexes as X axis values"));
  // The placeholder is display only: the X column name stored in the node must survive it.
  QCOMPARE(QString(this->Series->GetXColumnName()), QString("time"));
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleWidgetsTester::missingColumnNameKept()
{
  // The table has no column of this name. The editor appends it after the real columns and selects
  // it; without that entry the selector could not show the stored name and might replace it with
  // another.
  this->Series->SetYColumnName("pressure");
  this->SeriesWidget->setKSDLPlotSeriesNode(this->Series);
  auto* y = child<QComboBox>(this->SeriesWidget, "yAxisComboBox");
  QCOMPARE(itemData(y), QStringList() << "time"
                                      << "value"
                                      << "pressure");
  QCOMPARE(y->currentText(), QString("pressure"));
  QCOMPARE(QString(this->Series->GetYColumnName()), QString("pressure"));
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleWidgetsTester::seriesWithoutTable()
{
  // With no table there are no columns to list, so each selector holds just the name stored in the
  // node. The label name is set so that its list has something to show, and no "(none)" entry is
  // expected beside it.
  this->Series->SetAndObserveTableNodeID(nullptr);
  this->Series->SetLabelColumnName("name");
  this->SeriesWidget->setKSDLPlotSeriesNode(this->Series);
  auto* x = child<QComboBox>(this->SeriesWidget, "xAxisComboBox");
  auto* y = child<QComboBox>(this->SeriesWidget, "yAxisComboBox");
  auto* labels = child<QComboBox>(this->SeriesWidget, "labelsComboBox");
  QCOMPARE(itemData(x), QStringList() << "time");
  QCOMPARE(itemData(y), QStringList() << "value");
  QCOMPARE(itemData(labels), QStringList() << "name");
  QVERIFY(!x->isEnabled());
  QVERIFY(!y->isEnabled());
  QVERIFY(!labels->isEnabled());
  // A missing table blocks the column choices but not the style, which still follows the scatter
  // plot type.
  QVERIFY(child<QComboBox>(this->SeriesWidget, "markersStyleComboBox")->isEnabled());
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleWidgetsTester::styleFieldsFollowPlotType_data()
{
  // QtTest checks the type of each value against its column, hence the int() casts on the
  // enumerators below. The column names must match those given to QFETCH.
  QTest::addColumn<int>("plotType");
  QTest::addColumn<bool>("enabled");
  QTest::newRow("line") << int(vtkKSDLPlotSeriesNode::PlotTypeLine) << true;
  QTest::newRow("bar") << int(vtkKSDLPlotSeriesNode::PlotTypeBar) << false;
  QTest::newRow("scatter") << int(vtkKSDLPlotSeriesNode::PlotTypeScatter) << true;
  QTest::newRow("scatter bar") << int(vtkKSDLPlotSeriesNode::PlotTypeScatterBar) << false;
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleWidgetsTester::styleFieldsFollowPlotType()
{
  QFETCH(int, plotType);
  QFETCH(bool, enabled);
  this->Series->SetPlotType(plotType);
  this->SeriesWidget->setKSDLPlotSeriesNode(this->Series);
  // The entry index is compared directly with the enumerator, so the entries of the selector must
  // stay in the order of the plot type values.
  QCOMPARE(child<QComboBox>(this->SeriesWidget, "plotTypeComboBox")->currentIndex(), plotType);
  QCOMPARE(child<QComboBox>(this->SeriesWidget, "markersStyleComboBox")->isEnabled(), enabled);
  QCOMPARE(child<ctkDoubleSpinBox>(this->SeriesWidget, "markersSizeDoubleSpinBox")->isEnabled(), enabled);
  QCOMPARE(child<QComboBox>(this->SeriesWidget, "lineStyleComboBox")->isEnabled(), enabled);
  QCOMPARE(child<ctkDoubleSpinBox>(this->SeriesWidget, "lineWidthDoubleSpinBox")->isEnabled(), enabled);
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleWidgetsTester::noneLabelWritesEmptyName()
{
  this->Series->SetLabelColumnName("name");
  this->SeriesWidget->setKSDLPlotSeriesNode(this->Series);
  auto* labels = child<QComboBox>(this->SeriesWidget, "labelsComboBox");
  // Confirms that "name" is selected first. Otherwise choosing entry 0 might be no change at all,
  // and the combo box would send no signal to write the node.
  QCOMPARE(labels->currentText(), QString("name"));
  labels->setCurrentIndex(0);
  // Qt treats null and empty strings as equal, so this accepts either a null pointer or "" from
  // the node.
  QCOMPARE(QString(this->Series->GetLabelColumnName()), QString());
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleWidgetsTester::editsReachTheSeries()
{
  this->SeriesWidget->setKSDLPlotSeriesNode(this->Series);
  // Entry 0 is "time" while the series starts on "value" at entry 1, so this is a real change.
  child<QComboBox>(this->SeriesWidget, "yAxisComboBox")->setCurrentIndex(0);
  QCOMPARE(QString(this->Series->GetYColumnName()), QString("time"));
  // On a selector that is not editable, setCurrentText() does nothing when no entry matches. The
  // entry texts therefore have to agree with the names the node gives its styles.
  child<QComboBox>(this->SeriesWidget, "markersStyleComboBox")->setCurrentText("diamond");
  QCOMPARE(QString(vtkKSDLPlotSeriesNode::GetMarkerStyleAsString(this->Series->GetMarkerStyle())), QString("diamond"));
  child<QComboBox>(this->SeriesWidget, "lineStyleComboBox")->setCurrentText("dash-dot");
  QCOMPARE(QString(vtkKSDLPlotSeriesNode::GetLineStyleAsString(this->Series->GetLineStyle())), QString("dash-dot"));
  child<ctkDoubleSpinBox>(this->SeriesWidget, "lineWidthDoubleSpinBox")->setValue(2.5);
  QCOMPARE(this->Series->GetLineWidth(), 2.5f);
  // A bar plot disables the marker and line fields, so this edit follows the style edits above.
  child<QComboBox>(this->SeriesWidget, "plotTypeComboBox")->setCurrentIndex(vtkKSDLPlotSeriesNode::PlotTypeBar);
  QCOMPARE(this->Series->GetPlotType(), int(vtkKSDLPlotSeriesNode::PlotTypeBar));
  // A semi-transparent colour writes the colour and the opacity.
  child<ctkColorPickerButton>(this->SeriesWidget, "plotSeriesColorPickerButton")->setColor(QColor(255, 0, 0, 128));
  QCOMPARE(this->Series->GetColor()[0], 1.0);
  QCOMPARE(this->Series->GetColor()[1], 0.0);
  // 128 / 255 is about 0.502. The tolerance of 0.001 is smaller than one 8-bit step, about 0.0039,
  // so an alpha of 127 or 129 would still fail.
  QVERIFY(qAbs(this->Series->GetOpacity() - 128 / 255.0) < 1e-3);
  // The table selector drops the table.
  vtkKSDLTableNode* other = vtkKSDLTableNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLTableNode", "U"));
  // The new table has to be in the scene for the selector to offer it. Selecting it must replace
  // the series' table reference, not merely clear it.
  child<qKSDLNodeComboBox>(this->SeriesWidget, "inputTableComboBox")->setCurrentNode(other);
  QCOMPARE(this->Series->GetTableNode(), other);
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleWidgetsTester::otherNodeClearsSeriesEditor()
{
  // A valid series is shown first so that the next call has something to clear.
  this->SeriesWidget->setKSDLPlotSeriesNode(this->Series);
  // The cast passes the table as a general node. A node that is not a series must leave the editor
  // as if it had none: disabled, lists empty, colour back to grey.
  this->SeriesWidget->setKSDLPlotSeriesNode(static_cast<vtkKSDLNode*>(this->Table));
  QVERIFY(!this->SeriesWidget->ksdlPlotSeriesNode());
  QVERIFY(!this->SeriesWidget->isEnabled());
  QCOMPARE(child<QComboBox>(this->SeriesWidget, "yAxisComboBox")->count(), 0);
  QCOMPARE(child<ctkColorPickerButton>(this->SeriesWidget, "plotSeriesColorPickerButton")->color(),
    QColor(127, 127, 127));
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleWidgetsTester::showingSeriesDoesNotModify()
{
  // These values would expose a write-back, since a field could clamp or round them. An 8-bit
  // alpha, for instance, cannot hold an opacity of 0.3: 0.3 * 255 is 76.5.
  this->Series->SetMarkerSize(250.5f);
  this->Series->SetLineWidth(0.125f);
  this->Series->SetOpacity(0.3);
  // Read after the setters, which raise the modification time themselves.
  const vtkMTimeType before = this->Series->GetMTime();
  this->SeriesWidget->setKSDLPlotSeriesNode(this->Series);
  QCOMPARE(this->Series->GetMTime(), before);
  // A change of the node refreshes the editor, which writes nothing back:
  // one modified event, the one of the change.
  int events = 0;
  vtkNew<vtkCallbackCommand> counter;
  counter->SetClientData(&events);
  // A lambda without captures converts to the plain function pointer VTK expects, so the count
  // travels through the client data. That points to a local variable, so the observer is removed
  // before the function returns.
  counter->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  this->Series->AddObserver(vtkCommand::ModifiedEvent, counter);
  // Going from scatter to line also swaps the X list for its placeholder. If that refresh wrote to
  // the node, it would raise a second event or lose the name "time", which is checked below.
  this->Series->SetPlotType(vtkKSDLPlotSeriesNode::PlotTypeLine);
  QCOMPARE(events, 1);
  this->Series->RemoveObserver(counter);
  QCOMPARE(this->Series->GetMarkerSize(), 250.5f);
  QCOMPARE(this->Series->GetLineWidth(), 0.125f);
  QCOMPARE(this->Series->GetOpacity(), 0.3);
  QCOMPARE(QString(this->Series->GetXColumnName()), QString("time"));
  // The field must also display the large marker size unclamped, not just leave the node alone.
  QCOMPARE(child<ctkDoubleSpinBox>(this->SeriesWidget, "markersSizeDoubleSpinBox")->value(), 250.5);
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleWidgetsTester::automaticRange()
{
  this->ChartWidget->setKSDLPlotChartNode(this->Chart);
  QVERIFY(this->ChartWidget->isEnabled());
  auto* manual = child<QCheckBox>(this->ChartWidget, "xAxisManualRangeCheckBox");
  auto* minimum = child<ctkDoubleSpinBox>(this->ChartWidget, "xAxisRangeMinDoubleSpinBox");
  auto* maximum = child<ctkDoubleSpinBox>(this->ChartWidget, "xAxisRangeMaxDoubleSpinBox");
  QVERIFY(!manual->isChecked());
  // While the range is automatic, both ends read 0 and cannot be edited.
  QCOMPARE(minimum->value(), 0.0);
  QCOMPARE(maximum->value(), 0.0);
  QVERIFY(!minimum->isEnabled());
  manual->setChecked(true);
  // The check box is the inverse of the node's flag: checked means the automatic range is off.
  QVERIFY(!this->Chart->GetXAxisRangeAuto());
  QVERIFY(minimum->isEnabled());
  QVERIFY(maximum->isEnabled());
  // Once the range is manual, the field shows the end stored in the node.
  QCOMPARE(maximum->value(), this->Chart->GetXAxisRange()[1]);
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleWidgetsTester::rangeEndsWrittenTogether()
{
  this->Chart->SetXAxisRangeAuto(false);
  this->Chart->SetXAxisRange(-2.0, 8.0);
  this->ChartWidget->setKSDLPlotChartNode(this->Chart);
  // The node takes both ends in one call, so editing the minimum must carry the maximum along:
  // (-2, 8) becomes (-5, 8).
  child<ctkDoubleSpinBox>(this->ChartWidget, "xAxisRangeMinDoubleSpinBox")->setValue(-5.0);
  QCOMPARE(this->Chart->GetXAxisRange()[0], -5.0);
  QCOMPARE(this->Chart->GetXAxisRange()[1], 8.0);
  // Nothing here switches the Y axis to a manual range, yet the edited maximum must still reach
  // the node.
  child<ctkDoubleSpinBox>(this->ChartWidget, "yAxisRangeMaxDoubleSpinBox")->setValue(3.0);
  QCOMPARE(this->Chart->GetYAxisRange()[1], 3.0);
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleWidgetsTester::fontSizeTruncated()
{
  this->ChartWidget->setKSDLPlotChartNode(this->Chart);
  // The field holds decimals but the node stores whole sizes. The fraction is dropped, not
  // rounded: 14.9 gives 14 where rounding would give 15, and 9.5 below gives 9.
  child<ctkDoubleSpinBox>(this->ChartWidget, "titleFontSizeDoubleSpinBox")->setValue(14.9);
  QCOMPARE(this->Chart->GetTitleFontSize(), 14);
  child<ctkDoubleSpinBox>(this->ChartWidget, "axisLabelFontSizeDoubleSpinBox")->setValue(9.5);
  QCOMPARE(this->Chart->GetAxisLabelFontSize(), 9);
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleWidgetsTester::unknownFontSelectsNothing()
{
  this->Chart->SetFontType("Helvetica");
  this->ChartWidget->setKSDLPlotChartNode(this->Chart);
  // A font missing from the list leaves the selector with no current entry, and the node keeps its
  // own name until the user picks one.
  QCOMPARE(child<QComboBox>(this->ChartWidget, "fontTypeComboBox")->currentIndex(), -1);
  QCOMPARE(QString(this->Chart->GetFontType()), QString("Helvetica"));
  child<QComboBox>(this->ChartWidget, "fontTypeComboBox")->setCurrentText("Courier");
  QCOMPARE(QString(this->Chart->GetFontType()), QString("Courier"));
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleWidgetsTester::seriesChecks()
{
  // The second series joins the chart next to the fixture's; the third stays outside it, to start
  // unchecked.
  vtkKSDLNode* second = this->Scene->AddNewNodeByClass("vtkKSDLPlotSeriesNode", "S2");
  vtkKSDLNode* third = this->Scene->AddNewNodeByClass("vtkKSDLPlotSeriesNode", "S3");
  this->Chart->AddAndObservePlotSeriesNodeID(this->Series->GetID());
  this->Chart->AddAndObservePlotSeriesNodeID(second->GetID());
  this->ChartWidget->setKSDLPlotChartNode(this->Chart);
  auto* selector = child<qKSDLCheckableNodeComboBox>(this->ChartWidget, "plotSeriesComboBox");
  QCOMPARE(selector->checkState(this->Series), Qt::Checked);
  QCOMPARE(selector->checkState(third), Qt::Unchecked);
  selector->setCheckState(this->Series, Qt::Unchecked);
  std::vector<std::string> ids;
  this->Chart->GetPlotSeriesNodeIDs(ids);
  // Unchecking removes just that series from the chart and leaves the other reference in place.
  QCOMPARE(ids, std::vector<std::string>({ second->GetID() }));
  selector->setCheckState(third, Qt::Checked);
  this->Chart->GetPlotSeriesNodeIDs(ids);
  // The comparison depends on order: a newly checked series goes after the existing ones. It also
  // relies on the call replacing the contents of ids, which still held the second series.
  QCOMPARE(ids, std::vector<std::string>({ second->GetID(), third->GetID() }));
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleWidgetsTester::deletedSeriesSkipped()
{
  vtkKSDLNode* gone = this->Scene->AddNewNodeByClass("vtkKSDLPlotSeriesNode", "gone");
  const std::string goneID = gone->GetID();
  // The series to be deleted is added ahead of the one that stays, so an editor that stopped at
  // the first unresolved reference would miss the survivor.
  this->Chart->AddAndObservePlotSeriesNodeID(goneID.c_str());
  this->Chart->AddAndObservePlotSeriesNodeID(this->Series->GetID());
  this->Scene->RemoveNode(gone);
  this->ChartWidget->setKSDLPlotChartNode(this->Chart);
  auto* selector = child<qKSDLCheckableNodeComboBox>(this->ChartWidget, "plotSeriesComboBox");
  QCOMPARE(selector->checkedNodes().size(), 1);
  QCOMPARE(selector->checkState(this->Series), Qt::Checked);
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleWidgetsTester::sceneKeepsSeries()
{
  this->Chart->AddAndObservePlotSeriesNodeID(this->Series->GetID());
  this->ChartWidget->setKSDLPlotChartNode(this->Chart);
  vtkNew<vtkKSDLScene> otherScene;
  // Changing the scene changes the nodes the series selector can list while the chart is still
  // being shown. Entries that vanish this way must not be taken for series the user unchecked.
  this->ChartWidget->setKSDLScene(otherScene);
  this->ChartWidget->setKSDLScene(this->Scene);
  QVERIFY(this->Chart->HasPlotSeriesNodeID(this->Series->GetID()));
  // The count also rules out the series being added twice when the first scene returns.
  QCOMPARE(this->Chart->GetNumberOfPlotSeriesNodes(), 1);
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleWidgetsTester::noSceneDisabled()
{
  qKSDLPlotChartPropertiesWidget widget;
  // The node is set before any scene, the reverse of init(). The editor stays disabled with blank
  // values, among them a title size of 20, but remembers the chart and shows it once the scene
  // arrives.
  widget.setKSDLPlotChartNode(this->Chart);
  QVERIFY(!widget.isEnabled());
  QCOMPARE(widget.findChild<QLineEdit*>("titleLineEdit")->text(), QString());
  QCOMPARE(widget.findChild<ctkDoubleSpinBox*>("titleFontSizeDoubleSpinBox")->value(), 20.0);
  widget.setKSDLScene(this->Scene);
  QVERIFY(widget.isEnabled());
  QCOMPARE(widget.findChild<QLineEdit*>("xAxisLabelLineEdit")->text(), QString(this->Chart->GetXAxisTitle()));
}

//-----------------------------------------------------------------------------
void qTarnelPlotsModuleWidgetsTester::showingChartDoesNotModify()
{
  this->Chart->SetXAxisRangeAuto(false);
  // The ends are far apart in scale, and the lower one needs nine decimals. A field with fewer
  // decimals or a narrower limit would alter them if it wrote its value back.
  this->Chart->SetXAxisRange(0.000012345, 300000000.0);
  this->Chart->SetTitleFontSize(200);
  this->Chart->SetTitle("Dose");
  this->Chart->AddAndObservePlotSeriesNodeID(this->Series->GetID());
  const vtkMTimeType before = this->Chart->GetMTime();
  this->ChartWidget->setKSDLPlotChartNode(this->Chart);
  // Opening and closing a batch state makes the scene send its batch events, so the check below
  // covers the editor's response to them as well as the first display.
  this->Scene->StartState(vtkKSDLScene::BatchProcessState);
  this->Scene->EndState(vtkKSDLScene::BatchProcessState);
  QCOMPARE(this->Chart->GetMTime(), before);
  // QCOMPARE on doubles allows a tiny relative difference, so the unchanged modification time
  // above is the stricter test.
  QCOMPARE(this->Chart->GetXAxisRange()[0], 0.000012345);
  QCOMPARE(this->Chart->GetXAxisRange()[1], 300000000.0);
  QCOMPARE(this->Chart->GetTitleFontSize(), 200);
  QCOMPARE(child<ctkDoubleSpinBox>(this->ChartWidget, "titleFontSizeDoubleSpinBox")->value(), 200.0);
  QCOMPARE(child<QLineEdit>(this->ChartWidget, "titleLineEdit")->text(), QString("Dose"));
}

// Supplies main() with the application object that widgets need. The .moc include must follow the
// class, because Q_OBJECT is used in a source file here, not in a header.
QTEST_MAIN(qTarnelPlotsModuleWidgetsTester)
#include "qTarnelPlotsModuleWidgetsTest.moc"
