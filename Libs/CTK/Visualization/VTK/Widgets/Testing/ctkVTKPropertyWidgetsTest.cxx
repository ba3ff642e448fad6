/*
 * Checks that widgets and wrappers stay in step with the VTK objects they present, in both
 * directions. A test typically hands a VTK object to a widget, changes the object and reads the
 * controls, then edits a control or calls a setter and reads the object back. Controls are looked
 * up by object name, so those names are part of what is tested. Signal spies count notifications,
 * to show that loading an object does not look like an edit. Several tests end by taking the
 * object away and checking that later changes are ignored.
 */
#include <ctkColorPickerButton.h>
#include <ctkSliderWidget.h>
#include <ctkVTKAbstractMatrixWidget.h>
#include <ctkVTKColorTransferFunction.h>
#include <ctkVTKHistogram.h>
#include <ctkVTKDataSetArrayComboBox.h>
#include <ctkVTKPropertyWidget.h>
#include <ctkVTKSurfaceMaterialPropertyWidget.h>
#include <ctkVTKTextPropertyWidget.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <vtkCellData.h>
#include <vtkColorTransferFunction.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkIntArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkTextProperty.h>

namespace
{
// Finds a control by type and object name, at any depth below the parent. It returns null when
// there is no match. Callers use the result without a check, so the warning is what tells which
// name was wrong.
template <typename T>
T* child(QWidget* parent, const char* name)
{
  T* found = parent->findChild<T*>(name);
  if (!found)
  {
    qWarning() << "no child" << name;
  }
  return found;
}
} // namespace

/// The matrix widget with its matrix chosen from outside.
class MatrixWidget : public ctkVTKAbstractMatrixWidget
{
public:
  void setMatrix(vtkMatrix4x4* matrix) { this->setMatrixInternal(matrix); }
};

class ctkVTKPropertyWidgetsTest : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void materialFollowsProperty();
  void materialEditsProperty_data();
  void materialEditsProperty();
  void materialRowsVisibility();
  void propertyWidgetEditsEverything();
  void textPropertyWidget();
  void dataSetArrays();
  void matrixWidget();
  void histogramCountsAComponent();
  void colorTransferFunctionFollowsTheVTKFunction();
};

//----------------------------------------------------------------------------
void ctkVTKPropertyWidgetsTest::materialFollowsProperty()
{
  ctkVTKSurfaceMaterialPropertyWidget widget;
  // Without a property there is nothing to edit, so the whole widget is disabled until
  // setProperty() gives it one.
  QVERIFY(!widget.isEnabled());
  QVERIFY(!widget.property());

  vtkNew<vtkProperty> property;
  // Set before the widget gets the property, so the controls have to load existing values and not
  // just follow later changes.
  property->SetColor(1., 0.5, 0.);
  property->SetOpacity(0.25);
  property->SetSpecularPower(20.);
  widget.setProperty(property);
  QVERIFY(widget.isEnabled());
  QCOMPARE(widget.property(), property.GetPointer());
  QCOMPARE(child<ctkColorPickerButton>(&widget, "ColorPickerButton")->color(), QColor::fromRgbF(1., 0.5, 0.));
  // QCOMPARE on doubles is a fuzzy comparison, so tiny rounding errors in the slider do not
  // matter.
  QCOMPARE(child<ctkSliderWidget>(&widget, "OpacitySliderWidget")->value(), 0.25);
  QCOMPARE(child<ctkSliderWidget>(&widget, "SpecularPowerSliderWidget")->value(), 20.);

  // A change made elsewhere shows in the controls.
  property->SetAmbient(0.4);
  // The metallic control is enabled for PBR only, so it must change with the interpolation and not
  // just show its value.
  property->SetInterpolationToPBR();
  QCOMPARE(child<ctkSliderWidget>(&widget, "AmbientSliderWidget")->value(), 0.4);
  QCOMPARE(child<QComboBox>(&widget, "InterpolationModeComboBox")->currentText(), QString("PBR"));
  QVERIFY(child<ctkSliderWidget>(&widget, "MetallicSliderWidget")->isEnabled());
  property->SetInterpolationToGouraud();
  QVERIFY(!child<ctkSliderWidget>(&widget, "MetallicSliderWidget")->isEnabled());

  // Once the widget lets the property go, changes no longer reach it.
  widget.setProperty(nullptr);
  QVERIFY(!widget.isEnabled());
  property->SetAmbient(0.9);
  // The last value shown stays at 0.4: letting go of the property neither resets the sliders nor
  // leaves them following it.
  QCOMPARE(child<ctkSliderWidget>(&widget, "AmbientSliderWidget")->value(), 0.4);
}

//----------------------------------------------------------------------------
void ctkVTKPropertyWidgetsTest::materialEditsProperty_data()
{
  // The object name of the slider serves twice: to find the control and as the key into the map of
  // values read back.
  QTest::addColumn<QString>("slider");
  QTest::addColumn<double>("value");
  QTest::newRow("opacity") << "OpacitySliderWidget" << 0.5;
  QTest::newRow("ambient") << "AmbientSliderWidget" << 0.3;
  QTest::newRow("diffuse") << "DiffuseSliderWidget" << 0.6;
  QTest::newRow("specular") << "SpecularSliderWidget" << 0.7;
  QTest::newRow("specular power") << "SpecularPowerSliderWidget" << 35.;
  QTest::newRow("metallic") << "MetallicSliderWidget" << 0.8;
  QTest::newRow("roughness") << "RoughnessSliderWidget" << 0.2;
}

//----------------------------------------------------------------------------
void ctkVTKPropertyWidgetsTest::materialEditsProperty()
{
  QFETCH(QString, slider);
  QFETCH(double, value);
  vtkNew<vtkProperty> property;
  ctkVTKSurfaceMaterialPropertyWidget widget;
  widget.setProperty(property);
  child<ctkSliderWidget>(&widget, slider.toLatin1().constData())->setValue(value);
  // The map is filled from the property's getters when this line runs, so it has to come after the
  // slider was moved. Looking up the row's slider then gives the one value that should have
  // changed.
  const QMap<QString, double> values = { { "OpacitySliderWidget", property->GetOpacity() },
    { "AmbientSliderWidget", property->GetAmbient() }, { "DiffuseSliderWidget", property->GetDiffuse() },
    { "SpecularSliderWidget", property->GetSpecular() }, { "SpecularPowerSliderWidget", property->GetSpecularPower() },
    { "MetallicSliderWidget", property->GetMetallic() }, { "RoughnessSliderWidget", property->GetRoughness() } };
  QCOMPARE(values.value(slider), value);

  child<QCheckBox>(&widget, "BackfaceCullingCheckBox")->setChecked(true);
  QCOMPARE(property->GetBackfaceCulling(), 1);
  widget.setColor(QColor(0, 255, 0));
  // QColor has channels from 0 to 255 and VTK from 0 to 1, so a green of 255 arrives as 1.
  QCOMPARE(property->GetColor()[1], 1.);
  QCOMPARE(property->GetColor()[0], 0.);
  widget.setInterpolationMode(VTK_PHONG);
  QCOMPARE(property->GetInterpolation(), VTK_PHONG);
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unknown mode"));
  widget.setInterpolationMode(42);
  // An unknown mode is reported and dropped: the property keeps the VTK_PHONG set before.
  QCOMPARE(property->GetInterpolation(), VTK_PHONG);
}

//----------------------------------------------------------------------------
void ctkVTKPropertyWidgetsTest::materialRowsVisibility()
{
  ctkVTKSurfaceMaterialPropertyWidget widget;
  // A child counts as visible only while its window is shown. Without this, the checks for hidden
  // rows would pass for the wrong reason and the one for a visible row would fail.
  widget.show();
  QVERIFY(widget.isColorVisible());
  widget.setColorVisible(false);
  // Set by property name instead of the setter, which also covers the Qt property that Designer
  // and style sheets use.
  widget.setProperty("opacityVisible", false);
  widget.setBackfaceCullingVisible(false);
  QVERIFY(!widget.isColorVisible());
  QVERIFY(!widget.isOpacityVisible());
  QVERIFY(!widget.isBackfaceCullingVisible());
  QVERIFY(widget.isInterpolationModeVisible());
  // Hiding a row must take its label along, not just the control.
  QVERIFY(!child<QLabel>(&widget, "ColorLabel")->isVisible());
  QVERIFY(!child<QLabel>(&widget, "OpacityLabel")->isVisible());
  QVERIFY(child<QLabel>(&widget, "InterpolationModeLabel")->isVisible());
  widget.setInterpolationModeVisible(false);
  QVERIFY(!child<QComboBox>(&widget, "InterpolationModeComboBox")->isVisible());
}

//----------------------------------------------------------------------------
void ctkVTKPropertyWidgetsTest::propertyWidgetEditsEverything()
{
  vtkNew<vtkProperty> property;
  // Wireframe and a point size of 3 differ from VTK's defaults, so controls that were never loaded
  // would be noticed.
  property->SetRepresentationToWireframe();
  property->SetPointSize(3.f);
  property->SetEdgeVisibility(0);
  ctkVTKPropertyWidget widget;
  QVERIFY(!widget.isEnabled());
  widget.setProperty(property);
  QVERIFY(widget.isEnabled());
  // The nested material widget works on the same property object, so an edit in either part lands
  // in one place.
  QCOMPARE(widget.materialPropertyWidget()->property(), property.GetPointer());
  QCOMPARE(child<QComboBox>(&widget, "RepresentationComboBox")->currentText(), QString("Wireframe"));
  QCOMPARE(child<ctkSliderWidget>(&widget, "PointSizeSliderWidget")->value(), 3.);
  // The edge color can be edited only while edges are shown. Checking the edge box further down
  // enables it.
  QVERIFY(!child<ctkColorPickerButton>(&widget, "EdgeColorPickerButton")->isEnabled());

  widget.setRepresentation(VTK_POINTS);
  QCOMPARE(property->GetRepresentation(), VTK_POINTS);
  child<ctkSliderWidget>(&widget, "LineWidthSliderWidget")->setValue(4.5);
  QCOMPARE(property->GetLineWidth(), 4.5f);
  child<QCheckBox>(&widget, "EdgeVisibilityCheckBox")->setChecked(true);
  QCOMPARE(property->GetEdgeVisibility(), 1);
  QVERIFY(child<ctkColorPickerButton>(&widget, "EdgeColorPickerButton")->isEnabled());
  widget.setEdgeColor(QColor(255, 0, 0));
  QCOMPARE(property->GetEdgeColor()[0], 1.);
  child<QCheckBox>(&widget, "LightingCheckBox")->setChecked(false);
  QVERIFY(!property->GetLighting());
  child<QCheckBox>(&widget, "FrontfaceCullingCheckBox")->setChecked(true);
  QCOMPARE(property->GetFrontfaceCulling(), 1);
  // Searched from the nested widget, so the slider found is certain to belong to the material
  // part.
  child<ctkSliderWidget>(widget.materialPropertyWidget(), "DiffuseSliderWidget")->setValue(0.1);
  QCOMPARE(property->GetDiffuse(), 0.1);

  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unknown representation"));
  widget.setRepresentation(7);
  // The unknown number 7 leaves VTK_POINTS in place, just as an unknown interpolation mode does in
  // the material widget.
  QCOMPARE(property->GetRepresentation(), VTK_POINTS);

  // The widget follows a property modified elsewhere.
  property->SetShading(1);
  QVERIFY(child<QCheckBox>(&widget, "ShadingCheckBox")->isChecked());
}

//----------------------------------------------------------------------------
void ctkVTKPropertyWidgetsTest::textPropertyWidget()
{
  ctkVTKTextPropertyWidget widget;
  // Shown first because isVisible() is false for the children of a hidden window.
  widget.show();
  QVERIFY(!child<ctkColorPickerButton>(&widget, "ColorPickerButton")->isEnabled());

  vtkNew<vtkTextProperty> property;
  property->SetFontFamilyToCourier();
  property->SetFontSize(18);
  property->SetBold(1);
  widget.setTextProperty(property);
  QCOMPARE(child<QComboBox>(&widget, "FontComboBox")->currentText(), QString("Courier"));
  QCOMPARE(child<QSpinBox>(&widget, "SizeSpinBox")->value(), 18);
  QVERIFY(child<QCheckBox>(&widget, "BoldCheckBox")->isChecked());

  widget.setFont("Times");
  QCOMPARE(property->GetFontFamily(), VTK_TIMES);
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unknown font family"));
  widget.setFont("Comic");
  // A name outside the known families warns and keeps the font, here the Times set just above.
  QCOMPARE(property->GetFontFamily(), VTK_TIMES);
  child<QCheckBox>(&widget, "ItalicCheckBox")->setChecked(true);
  QCOMPARE(property->GetItalic(), 1);
  child<QCheckBox>(&widget, "ShadowCheckBox")->setChecked(true);
  QCOMPARE(property->GetShadow(), 1);
  child<QSpinBox>(&widget, "SizeSpinBox")->setValue(30);
  QCOMPARE(property->GetFontSize(), 30);
  widget.setColor(QColor(0, 0, 255));
  QCOMPARE(property->GetColor()[2], 1.);
  child<ctkSliderWidget>(&widget, "OpacitySliderWidget")->setValue(0.5);
  QCOMPARE(property->GetOpacity(), 0.5);

  QSignalSpy textSpy(&widget, SIGNAL(textChanged(QString)));
  child<QLineEdit>(&widget, "TextLineEdit")->setText("Scale");
  QCOMPARE(widget.text(), QString("Scale"));
  // Setting the line edit once must give one signal, not a second one from the widget's own
  // update.
  QCOMPARE(textSpy.count(), 1);

  // The Qt property is called showText while its getter is isTextVisible(), so this also checks
  // that the two are tied together.
  widget.setProperty("showText", false);
  QVERIFY(!widget.isTextVisible());
  QVERIFY(!child<QLineEdit>(&widget, "TextLineEdit")->isVisible());
  widget.setProperty("showSize", false);
  QVERIFY(!child<QSpinBox>(&widget, "SizeSpinBox")->isVisible());
  QVERIFY(!child<QLabel>(&widget, "SizeLabel")->isVisible());
  widget.setTextLabel("Format:");
  QCOMPARE(child<QLabel>(&widget, "TextLabel")->text(), QString("Format:"));
}

//----------------------------------------------------------------------------
void ctkVTKPropertyWidgetsTest::dataSetArrays()
{
  vtkNew<vtkPolyData> polyData;
  vtkNew<vtkFloatArray> thickness;
  thickness->SetName("Thickness");
  vtkNew<vtkFloatArray> curvature;
  curvature->SetName("Curvature");
  vtkNew<vtkIntArray> labels;
  labels->SetName("Labels");
  // Left without a name on purpose, to show that such an array is skipped.
  vtkNew<vtkIntArray> unnamed;
  polyData->GetPointData()->AddArray(thickness);
  polyData->GetPointData()->AddArray(curvature);
  polyData->GetPointData()->AddArray(unnamed);
  polyData->GetCellData()->AddArray(labels);

  ctkVTKDataSetArrayComboBox combo;
  // Connected before the data set is given, so a signal sent while the list is being filled would
  // be counted.
  QSignalSpy nameSpy(&combo, SIGNAL(currentArrayChanged(QString)));
  combo.setDataSet(polyData);
  QCOMPARE(combo.count(), 3); // unnamed arrays are not listed
  // The point arrays come first, in the order they were added, and the cell array follows at index
  // 2.
  QCOMPARE(combo.itemText(0), QString("Thickness"));
  QCOMPARE(combo.itemText(2), QString("Labels"));
  // Listing the arrays selects none of them.
  QVERIFY(!combo.currentArray());
  QCOMPARE(nameSpy.count(), 0);

  combo.setCurrentArray("Curvature");
  // QCOMPARE needs the same type on both sides, hence the cast to the base class.
  QCOMPARE(combo.currentArray(), static_cast<vtkAbstractArray*>(curvature.GetPointer()));
  QCOMPARE(combo.currentArrayName(), QString("Curvature"));
  QCOMPARE(nameSpy.count(), 1);
  QCOMPARE(nameSpy.last().at(0).toString(), QString("Curvature"));

  // Curvature is a point array, so this filter drops the selected entry. The selection is cleared
  // and announced with an empty name instead of moving to Labels.
  combo.setAttributeTypes(ctkVTKDataSetArrayComboBox::CellsAttribute);
  QCOMPARE(combo.count(), 1);
  QVERIFY(!combo.currentArray());
  QCOMPARE(nameSpy.last().at(0).toString(), QString());
  combo.setAttributeTypes(ctkVTKDataSetArrayComboBox::AllAttributes);
  combo.setCurrentArray(labels.GetPointer());
  QCOMPARE(combo.currentArrayName(), QString("Labels"));

  // Arrays added to the data set show up; the selection stays.
  vtkNew<vtkFloatArray> depth;
  depth->SetName("Depth");
  polyData->GetPointData()->AddArray(depth);
  // The array was added to the point data; Modified() is called on the data set itself to announce
  // the change. The list then holds 3 + 1 entries.
  polyData->Modified();
  QCOMPARE(combo.count(), 4);
  QCOMPARE(combo.currentArrayName(), QString("Labels"));

  // The current array removed: nothing is selected any more.
  polyData->GetCellData()->RemoveArray("Labels");
  polyData->Modified();
  QCOMPARE(combo.count(), 3);
  // The selection is cleared and does not slip to a neighbouring entry.
  QCOMPARE(combo.currentArrayName(), QString());

  combo.setDataSet(nullptr);
  QCOMPARE(combo.count(), 0);
}

//----------------------------------------------------------------------------
void ctkVTKPropertyWidgetsTest::matrixWidget()
{
  MatrixWidget widget;
  QCOMPARE(widget.rowCount(), 4);
  QCOMPARE(widget.columnCount(), 4);
  QVERIFY(widget.item(0, 0)->text().isEmpty());
  // With no matrix the cells exist but are empty and read-only, so there is nothing an edit could
  // be lost in.
  QVERIFY(!(widget.item(0, 0)->flags() & Qt::ItemIsEditable));

  vtkNew<vtkMatrix4x4> matrix;
  // More digits than the table shows, so a rounded display can be told from a rounded matrix later
  // on.
  matrix->SetElement(0, 3, 12.3456789);
  // Created before the matrix is set, so that a signal sent while loading would be seen.
  QSignalSpy changed(&widget, SIGNAL(matrixChanged()));
  widget.setMatrix(matrix);
  QCOMPARE(widget.matrix(), matrix.GetPointer());
  QCOMPARE(changed.count(), 0); // loading writes nothing back
  // The expected text goes through QLocale because the table does too; a fixed "12.346" would fail
  // where the decimal separator is a comma.
  QCOMPARE(widget.item(0, 3)->text(), QLocale().toString(12.346, 'f', 3));
  QCOMPARE(widget.item(1, 1)->text(), QLocale().toString(1., 'f', 3));
  QVERIFY(widget.item(0, 0)->flags() & Qt::ItemIsEditable);

  // The table follows the matrix.
  matrix->SetElement(2, 1, -4.);
  QCOMPARE(widget.item(2, 1)->text(), QLocale().toString(-4., 'f', 3));
  QCOMPARE(changed.count(), 0);

  // A cell edit reaches the matrix once.
  widget.item(1, 2)->setText(QLocale().toString(7.5, 'f', 1));
  QCOMPARE(matrix->GetElement(1, 2), 7.5);
  QCOMPARE(changed.count(), 1);
  // The text typed had one decimal, and the cell shows the stored value again with three.
  QCOMPARE(widget.item(1, 2)->text(), QLocale().toString(7.5, 'f', 3));
  // Untouched text keeps the full precision of the cell.
  widget.item(0, 3)->setText(widget.item(0, 3)->text());
  // The cell shows 12.346. Writing that text back would cut the element to three decimals, so
  // unchanged text must neither reach the matrix nor give a signal.
  QCOMPARE(matrix->GetElement(0, 3), 12.3456789);
  QCOMPARE(changed.count(), 1);

  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a number"));
  widget.item(3, 0)->setText("abc");
  QCOMPARE(matrix->GetElement(3, 0), 0.);
  // Text that is no number is replaced by the matrix's own value, so the table never goes on
  // showing something the matrix does not hold.
  QCOMPARE(widget.item(3, 0)->text(), QLocale().toString(0., 'f', 3));
  QCOMPARE(changed.count(), 1);

  widget.setDecimals(1);
  // The number of decimals affects the display only: value() below still returns 12.3456789.
  QCOMPARE(widget.item(0, 3)->text(), QLocale().toString(12.3, 'f', 1));
  widget.setEditable(false);
  QVERIFY(!(widget.item(0, 0)->flags() & Qt::ItemIsEditable));
  QCOMPARE(widget.value(0, 3), 12.3456789);

  widget.setMatrix(nullptr);
  QVERIFY(widget.item(0, 3)->text().isEmpty());
  // Without a matrix value() gives 0 rather than failing.
  QCOMPARE(widget.value(0, 3), 0.);

  // Squeezed to its smallest size (a panel in a scroll area), every row and
  // column is still whole inside the table.
  widget.resize(widget.minimumSizeHint());
  widget.show();
  // Row, column and viewport sizes are settled once the window is on screen, so they are measured
  // after that.
  QVERIFY(QTest::qWaitForWindowExposed(&widget));
  int height = 0;
  int width = 0;
  for (int i = 0; i < 4; ++i)
  {
    height += widget.rowHeight(i);
    width += widget.columnWidth(i);
  }
  // The viewport excludes the headers and the frame, so the sum of the rows must fit in it alone.
  // On failure both numbers are printed.
  QVERIFY2(height <= widget.viewport()->height(),
    qPrintable(QString("%1 > %2").arg(height).arg(widget.viewport()->height())));
  QVERIFY2(width <= widget.viewport()->width(),
    qPrintable(QString("%1 > %2").arg(width).arg(widget.viewport()->width())));
  matrix->SetElement(0, 0, 2.); // no longer followed
  QVERIFY(widget.item(0, 0)->text().isEmpty());
}

//----------------------------------------------------------------------------
void ctkVTKPropertyWidgetsTest::histogramCountsAComponent()
{
  ctkVTKHistogram histogram;
  QSignalSpy changed(&histogram, SIGNAL(changed()));
  histogram.build();
  QCOMPARE(histogram.count(), 0);
  // A build without an array gives no bins but is still announced, so views can clear themselves.
  QCOMPARE(changed.count(), 1);

  // Two components; the second is binned: values 0, 1, 1, 3 in 4 integer bins.
  vtkNew<vtkIntArray> values;
  values->SetNumberOfComponents(2);
  // The first component is 9 throughout, so binning the wrong one would give a single value
  // instead of the expected counts.
  const int data[4][2] = { { 9, 0 }, { 9, 1 }, { 9, 1 }, { 9, 3 } };
  for (const auto& tuple : data)
  {
    values->InsertNextTuple2(tuple[0], tuple[1]);
  }
  histogram.setDataArray(values);
  histogram.setComponent(1);
  // More bins than there are integers: from 0 to 3 there are four possible values, so the build
  // gives 4 bins, not 100.
  histogram.setNumberOfBins(100);
  histogram.build();
  QCOMPARE(histogram.count(), 4);
  // The values 0, 1, 1, 3 fill the bins with 1, 2, 0 and 1. The empty bin for 2 is kept, so an
  // index still stands for its integer.
  QCOMPARE(histogram.controlPoint(0).value().toInt(), 1);
  QCOMPARE(histogram.controlPoint(1).value().toInt(), 2);
  QCOMPARE(histogram.controlPoint(2).value().toInt(), 0);
  QCOMPARE(histogram.controlPoint(3).value().toInt(), 1);
  QCOMPARE(histogram.maxValue().toInt(), 2);
  // A position between two integers belongs to the bin it falls in: 1.2 lies in the bin of 1,
  // which holds 2 values.
  QCOMPARE(histogram.value(1.2).toInt(), 2);
  QCOMPARE(histogram.minRange(), 0.);
  QCOMPARE(histogram.maxRange(), 3.);
  // A histogram is not edited.
  QCOMPARE(histogram.insertControlPoint(ctkControlPoint()), -1);

  // Real values: as many bins as asked, the largest value in the last one.
  vtkNew<vtkDoubleArray> reals;
  // Eleven values, from 0 to 1 in steps of 0.1.
  for (int i = 0; i <= 10; ++i)
  {
    reals->InsertNextValue(i / 10.);
  }
  histogram.setDataArray(reals);
  // The component chosen earlier is still 1, which this one-component array lacks, so it is set
  // back before building.
  histogram.setComponent(0);
  histogram.setNumberOfBins(5);
  histogram.build();
  QCOMPARE(histogram.count(), 5);
  // Five bins over 0 to 1 are 0.2 wide. The last one takes 0.8, 0.9 and also 1.0, the upper end,
  // which would otherwise fall into a sixth bin.
  QCOMPARE(histogram.controlPoint(4).value().toInt(), 3);
  // A component the array lacks, or a deleted array, gives an empty histogram.
  histogram.setComponent(3);
  histogram.build();
  QCOMPARE(histogram.count(), 0);
}

//----------------------------------------------------------------------------
void ctkVTKPropertyWidgetsTest::colorTransferFunctionFollowsTheVTKFunction()
{
  vtkNew<vtkColorTransferFunction> function;
  ctkVTKColorTransferFunction wrapper(function);
  QSignalSpy changed(&wrapper, SIGNAL(changed()));
  function->AddRGBPoint(-10, 0, 0, 0);
  function->AddRGBPoint(10, 1, 0.5, 0);
  // At least one signal for each point added. The exact number is left open because VTK may report
  // one edit more than once.
  QVERIFY(changed.count() >= 2);
  QCOMPARE(wrapper.count(), 2);
  QCOMPARE(wrapper.minRange(), -10.);
  QCOMPARE(wrapper.maxRange(), 10.);
  QCOMPARE(wrapper.controlPoint(1).value().value<QColor>(), QColor::fromRgbF(1, 0.5, 0));
  const QColor middle = wrapper.value(0).value<QColor>();
  // Position 0 is halfway between -10 and 10, so red lies halfway between 0 and 1. The tolerance
  // covers QColor's rounding of its channels.
  QVERIFY(qAbs(middle.redF() - 0.5) < 0.01);
  // Edits go to the VTK function.
  wrapper.setControlPointValue(0, QColor(Qt::blue));
  double rgb[3];
  function->GetColor(-10, rgb);
  QCOMPARE(rgb[2], 1.);
  // The argument is a position on the axis, not an index: it removes the point at 10 and leaves
  // the one at -10.
  wrapper.removeControlPoint(10);
  QCOMPARE(function->GetSize(), 1);
  wrapper.setColorTransferFunction(nullptr);
  QCOMPARE(wrapper.count(), 0);
  // Read after the function was taken away, since that step may send a signal of its own. The edit
  // that follows must then add none.
  const int before = changed.count();
  function->AddRGBPoint(5, 1, 1, 1);
  QCOMPARE(changed.count(), before);
}

// Widgets need a full application object, unlike the connection tests, which run without a GUI.
QTEST_MAIN(ctkVTKPropertyWidgetsTest)
#include "ctkVTKPropertyWidgetsTest.moc"
