/*
 * Checks the conversion helpers of the ctk namespace, which turn VTK colour maps into QImage
 * strips and move pixels between QImage and vtkImageData in both directions. Each private slot is
 * run by Qt Test as a separate test and builds its own VTK objects, so the tests share no state.
 * lookupTableImage() is the data-driven one: it runs once per row that lookupTableImage_data()
 * adds. The tests pin the ends of the colour ranges, the row flip between Qt and VTK, and the null
 * or false results given for unusable input.
 */
#include <ctkVTKWidgetsUtils.h>

#include <QRegularExpression>
#include <QTest>

#include <vtkColorTransferFunction.h>
#include <vtkImageData.h>
#include <vtkLookupTable.h>
#include <vtkNew.h>

class ctkVTKWidgetsUtilsTest : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void lookupTableImage_data();
  void lookupTableImage();
  void colorTransferFunctionImage();
  void invalidInputs();
  void emptySizeUsesAvailableColors();
  void imageDataRoundTrip();
};

//----------------------------------------------------------------------------
void ctkVTKWidgetsUtilsTest::lookupTableImage_data()
{
  QTest::addColumn<QSize>("size");
  QTest::addColumn<int>("column");
  QTest::addColumn<QColor>("expected");
  // Table of 4 entries over 0..4: red, green, blue, half transparent white.
  QTest::newRow("first column is the low end") << QSize(8, 3) << 0 << QColor(255, 0, 0, 255);
  // Eight columns run from 0 to 4 with both ends included, so column 3 samples 3 / 7 * 4 = 1.71,
  // inside entry 1.
  QTest::newRow("second entry") << QSize(8, 3) << 3 << QColor(0, 255, 0, 255);
  QTest::newRow("third entry") << QSize(8, 3) << 4 << QColor(0, 0, 255, 255);
  // The top of the range, 4, would be one past entry 3 as an index, and is expected to take that
  // last colour.
  QTest::newRow("last column is the high end") << QSize(8, 3) << 7 << QColor(255, 255, 255, 128);
  // A single column has no two ends to span, so the middle value 2 is expected, which is where
  // entry 2 starts.
  QTest::newRow("one column maps the middle") << QSize(1, 2) << 0 << QColor(0, 0, 255, 255);
}

//----------------------------------------------------------------------------
void ctkVTKWidgetsUtilsTest::lookupTableImage()
{
  QFETCH(QSize, size);
  QFETCH(int, column);
  QFETCH(QColor, expected);

  vtkNew<vtkLookupTable> table;
  table->SetNumberOfTableValues(4);
  table->SetRange(0., 4.);
  table->SetTableValue(0, 1., 0., 0., 1.);
  table->SetTableValue(1, 0., 1., 0., 1.);
  table->SetTableValue(2, 0., 0., 1., 1.);
  table->SetTableValue(3, 1., 1., 1., 128. / 255.);
  table->Build();

  const QImage image = ctk::scalarsToColorsImage(table, size);
  QCOMPARE(image.size(), size);
  for (int row = 0; row < size.height(); ++row)
  {
    const QColor color = image.pixelColor(column, row);
    QCOMPARE(color.red(), expected.red());
    QCOMPARE(color.green(), expected.green());
    QCOMPARE(color.blue(), expected.blue());
    // Alpha passes through a floating point value (128 / 255) on its way to a byte, so one step of
    // rounding is allowed.
    QVERIFY2(qAbs(color.alpha() - expected.alpha()) <= 1, qPrintable(QString::number(color.alpha())));
  }
}

//----------------------------------------------------------------------------
void ctkVTKWidgetsUtilsTest::colorTransferFunctionImage()
{
  vtkNew<vtkColorTransferFunction> function;
  function->SetColorSpaceToRGB();
  function->AddRGBPoint(0., 1., 0., 0.);
  function->AddRGBPoint(100., 0., 0., 1.);

  // Three columns sample 0, 50 and 100, so the outer two must match the end points exactly.
  const QImage image = ctk::scalarsToColorsImage(function, QSize(3, 1));
  QCOMPARE(image.size(), QSize(3, 1));
  QCOMPARE(image.pixelColor(0, 0), QColor(255, 0, 0));
  QCOMPARE(image.pixelColor(2, 0), QColor(0, 0, 255));
  // Linear in RGB halfway: 127 or 128 for red and blue.
  const QColor middle = image.pixelColor(1, 0);
  QVERIFY(qAbs(middle.red() - 127) <= 1);
  QCOMPARE(middle.green(), 0);
  QVERIFY(qAbs(middle.blue() - 127) <= 1);
}

//----------------------------------------------------------------------------
void ctkVTKWidgetsUtilsTest::invalidInputs()
{
  QVERIFY(ctk::scalarsToColorsImage(nullptr, QSize(10, 10)).isNull());
  vtkNew<vtkLookupTable> table;
  table->Build();
  // The expected warning is registered before the call that emits it; Qt Test fails the test if it
  // does not come.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("invalid size"));
  QVERIFY(ctk::scalarsToColorsImage(table, QSize(-1, 4)).isNull());
  QVERIFY(ctk::grabVTKWidget(nullptr).isNull());
  QVERIFY(ctk::vtkImageDataToQImage(nullptr).isNull());
  vtkNew<vtkImageData> empty;
  QVERIFY(!ctk::qImageToVTKImageData(QImage(), empty));
  QVERIFY(!ctk::qImageToVTKImageData(QImage(2, 2, QImage::Format_ARGB32), nullptr));
}

//----------------------------------------------------------------------------
void ctkVTKWidgetsUtilsTest::emptySizeUsesAvailableColors()
{
  vtkNew<vtkLookupTable> table;
  table->SetNumberOfTableValues(16);
  table->Build();
  QCOMPARE(ctk::scalarsToColorsImage(table).size(), QSize(16, 1));

  vtkNew<vtkLookupTable> large;
  large->SetNumberOfTableValues(1024);
  large->Build();
  // The default width stops at 256, so 1024 entries do not give a 1024 pixel strip.
  QCOMPARE(ctk::scalarsToColorsImage(large).size(), QSize(256, 1));
}

//----------------------------------------------------------------------------
void ctkVTKWidgetsUtilsTest::imageDataRoundTrip()
{
  QImage image(3, 2, QImage::Format_ARGB32);
  image.fill(Qt::black);
  image.setPixelColor(0, 0, QColor(10, 20, 30));        // top left
  image.setPixelColor(2, 1, QColor(200, 100, 50, 128)); // bottom right
  vtkNew<vtkImageData> data;
  QVERIFY(ctk::qImageToVTKImageData(image, data));
  int dims[3];
  data->GetDimensions(dims);
  QCOMPARE(dims[0], 3);
  QCOMPARE(dims[1], 2);
  // VTK rows start at the bottom: the top-left pixel is (0, 1).
  const unsigned char* topLeft = static_cast<unsigned char*>(data->GetScalarPointer(0, 1, 0));
  // Components are stored as red, green, blue, alpha; checking 0 and 2 would reveal red and blue
  // being swapped.
  QCOMPARE(int(topLeft[0]), 10);
  QCOMPARE(int(topLeft[2]), 30);
  const unsigned char* bottomRight = static_cast<unsigned char*>(data->GetScalarPointer(2, 0, 0));
  QCOMPARE(int(bottomRight[0]), 200);
  QCOMPARE(int(bottomRight[3]), 128);

  const QImage back = ctk::vtkImageDataToQImage(data);
  QCOMPARE(back.size(), image.size());
  QCOMPARE(back.pixelColor(0, 0), QColor(10, 20, 30));
  QCOMPARE(back.pixelColor(2, 1), QColor(200, 100, 50, 128));

  vtkNew<vtkImageData> floats;
  floats->SetDimensions(2, 2, 1);
  floats->AllocateScalars(VTK_FLOAT, 1);
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("only unsigned char"));
  QVERIFY(ctk::vtkImageDataToQImage(floats).isNull());
}

// Supplies main(). The moc output is included below it because the Q_OBJECT class is declared in
// this source file rather than in a header.
QTEST_MAIN(ctkVTKWidgetsUtilsTest)
#include "ctkVTKWidgetsUtilsTest.moc"
