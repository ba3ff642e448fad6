/*
 * Checks how the transfer function items turn control points into gradient stops, bars and
 * positions on screen. Two small in-memory functions feed them: ColorFunction for the gradient and
 * FixedHistogram for the bars. The items keep a pointer to their function and read it through the
 * virtual methods, so a function has to outlive its items. The last test puts both items into a
 * view and checks that they follow its size.
 */
#include "ctkTransferFunction.h"
#include "ctkTransferFunctionBarsItem.h"
#include "ctkTransferFunctionGradientItem.h"
#include "ctkTransferFunctionScene.h"
#include "ctkTransferFunctionView.h"

#include <QColor>
#include <QMap>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace
{
/// Colours at positions, linear in between.
class ColorFunction : public ctkTransferFunction
{
public:
  // The map is sorted by position, so the index of a control point follows its position whatever
  // the order of insertion.
  QMap<qreal, QColor> Points;
  int count() const override { return Points.size(); }
  ctkControlPoint controlPoint(int index) const override
  {
    ctkControlPoint point;
    // value(index) on the lists returns a default for an index out of range, so such an index
    // gives position 0 and an invalid colour.
    point.X = Points.keys().value(index);
    point.Value = Points.values().value(index);
    return point;
  }
  QVariant value(qreal pos) const override
  {
    // Takes the colour of the first point at or after pos, without mixing: with points at 0, 50
    // and 100, position 30 gives the colour at 50. Past the last point the last colour holds. At
    // least one point must exist.
    auto it = Points.lowerBound(pos);
    return it == Points.end() ? QVariant(Points.last()) : QVariant(it.value());
  }
  void range(qreal& minRange, qreal& maxRange) const override
  {
    minRange = Points.isEmpty() ? 0. : Points.firstKey();
    maxRange = Points.isEmpty() ? 0. : Points.lastKey();
  }
  QVariant minValue() const override { return QColor(Qt::black); }
  QVariant maxValue() const override { return QColor(Qt::white); }
  bool isDiscrete() const override { return false; }
  bool isEditable() const override { return true; }
  int insertControlPoint(const ctkControlPoint& point) override
  {
    // A point at an existing position replaces its colour instead of adding a second one.
    Points[point.X] = point.Value.value<QColor>();
    emit changed();
    return Points.keys().indexOf(point.X);
  }
  void setControlPointPos(int, qreal) override {}
  void setControlPointValue(int, const QVariant&) override {}
  void removeControlPoint(qreal pos) override { Points.remove(pos); }
};

/// Bins of fixed counts.
class FixedHistogram : public ctkHistogram
{
public:
  QVector<double> Bins;
  int count() const override { return Bins.size(); }
  ctkControlPoint controlPoint(int index) const override
  {
    ctkControlPoint point;
    // The position of a bin is its index, so n bins cover the range 0 to n - 1.
    point.X = index;
    point.Value = Bins.value(index);
    return point;
  }
  // The position is cut to an int, so 1.9 reads bin 1; a position outside the bins gives 0.
  QVariant value(qreal pos) const override { return Bins.value(int(pos)); }
  void range(qreal& minRange, qreal& maxRange) const override
  {
    minRange = 0.;
    // The lower bound of 0 keeps an empty histogram from reporting a maximum of -1.
    maxRange = qMax(0, Bins.size() - 1);
  }
  QVariant minValue() const override { return 0.; }
  // For an empty vector max_element returns end(), which must not be dereferenced.
  QVariant maxValue() const override { return Bins.isEmpty() ? 0. : *std::max_element(Bins.begin(), Bins.end()); }
  // The bins are set directly, so there is nothing to compute and listeners are just told to read
  // again.
  void build() override { emit changed(); }
};
} // namespace

class ctkTransferFunctionTest : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void gradientStops();
  void bars_data();
  void bars();
  void histogramIsReadOnly();
  void viewFitsItems();
};

void ctkTransferFunctionTest::gradientStops()
{
  ColorFunction function;
  function.Points[0.] = Qt::black;
  function.Points[50.] = Qt::red;
  function.Points[100.] = Qt::white;
  ctkTransferFunctionGradientItem item(&function);
  item.setRect(QRectF(0, 0, 200, 20));
  QCOMPARE(item.transferFunction(), &function);
  const QGradientStops stops = item.gradient().stops();
  QCOMPARE(stops.size(), 3);
  // Stops are fractions of the function's range: 50 in 0..100 is 0.5.
  QCOMPARE(stops.at(1).first, 0.5);
  QCOMPARE(stops.at(1).second, QColor(Qt::red));
  // posX scales the same fraction to the item's width: 0.5 * 200 = 100.
  QCOMPARE(item.posX(50.), 100.);
  QCOMPARE(item.boundingRect(), QRectF(0, 0, 200, 20));
}

void ctkTransferFunctionTest::bars_data()
{
  QTest::addColumn<int>("mode");
  QTest::addColumn<QVector<double>>("bins");
  QTest::addColumn<double>("expectedHeight");
  // The height is the share of the largest bin: 5 / 10 of 100 is 50.
  QTest::newRow("linear") << int(ctkTransferFunctionBarsItem::NoLog) << QVector<double>({ 10., 5., 0. }) << 50.;
  // One is added to each count before the logarithm, so an empty bin gives log(1) = 0. Here log(9
  // + 1) / log(99 + 1) is one half, while a linear bar would be about 9 high.
  QTest::newRow("log") << int(ctkTransferFunctionBarsItem::UseLog) << QVector<double>({ 99., 9., 0. })
                       << 100. * std::log(10.) / std::log(100.);
  // For bins this even the automatic mode must stay linear; the logarithm would give about 75
  // instead of 50.
  QTest::newRow("auto, even") << int(ctkTransferFunctionBarsItem::AutoLog) << QVector<double>({ 10., 5., 5. }) << 50.;
}

void ctkTransferFunctionTest::bars()
{
  QFETCH(int, mode);
  QFETCH(QVector<double>, bins);
  QFETCH(double, expectedHeight);
  FixedHistogram histogram;
  histogram.Bins = bins;
  ctkTransferFunctionBarsItem item(&histogram);
  item.setRect(QRectF(0, 0, 300, 100));
  item.setBarWidth(1.);
  item.setLogMode(ctkTransferFunctionBarsItem::LogMode(mode));
  QCOMPARE(item.barRect(0).height(), 100.);
  QVERIFY(qAbs(item.barRect(1).height() - expectedHeight) < 1e-9);
  // Three bins share 300, so bin 1 owns 100 to 200. Its bottom is the lower edge of the rectangle,
  // as y grows downwards.
  QCOMPARE(item.barRect(1).left(), 100.);
  QCOMPARE(item.barRect(1).width(), 100.);
  QCOMPARE(item.barRect(1).bottom(), 100.);
  // An index beyond the three bins gives an empty rectangle.
  QVERIFY(item.barRect(5).isEmpty());
  item.setBarWidth(0.5);
  QCOMPARE(item.barRect(1).width(), 50.);
  // A half width bar is centred in its slot: 100 + (100 - 50) / 2 = 125.
  QCOMPARE(item.barRect(1).left(), 125.);
}

void ctkTransferFunctionTest::histogramIsReadOnly()
{
  FixedHistogram histogram;
  histogram.Bins = { 1., 2. };
  // FixedHistogram does not override these two, so the inherited answers are tested.
  QVERIFY(histogram.isDiscrete());
  QVERIFY(!histogram.isEditable());
  QTest::ignoreMessage(QtWarningMsg, "ctkHistogram::insertControlPoint: a histogram cannot be edited");
  QCOMPARE(histogram.insertControlPoint(ctkControlPoint()), -1);
  QCOMPARE(histogram.count(), 2);
  QCOMPARE(histogram.maxRange(), 1.);
}

void ctkTransferFunctionTest::viewFitsItems()
{
  ColorFunction function;
  function.Points[0.] = Qt::black;
  function.Points[1.] = Qt::white;
  // Both functions are declared before the view and so are destroyed after it and the items that
  // read them.
  FixedHistogram histogram;
  histogram.Bins = { 3., 1. };
  ctkTransferFunctionView view;
  ctkTransferFunctionGradientItem* gradient = new ctkTransferFunctionGradientItem(&function);
  ctkTransferFunctionBarsItem* bars = new ctkTransferFunctionBarsItem(&histogram);
  // The scene takes ownership of an added item, which is why the items are created with new and
  // never deleted here.
  view.transferFunctionScene()->addItem(gradient);
  view.transferFunctionScene()->addItem(bars);
  QCOMPARE(view.transferFunctionScene()->transferFunctionItems(), QList<ctkTransferFunctionItem*>({ gradient, bars }));
  view.resize(240, 150);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  // The viewport is measured, not the view, whose frame would add to the size.
  const QRectF area(QPointF(0, 0), QSizeF(view.viewport()->size()));
  QCOMPARE(gradient->rect(), area);
  QCOMPARE(bars->rect(), area);
  QVERIFY(bars->zValue() > gradient->zValue()); // the bars are drawn over the background
  view.resize(300, 150);
  // The new size arrives through resize events, so the check is repeated until it holds or times
  // out.
  QTRY_COMPARE(gradient->rect().width(), qreal(view.viewport()->width()));
}

// Returns the number of failed tests. A QApplication must exist before this is called, as the
// tests create widgets.
int runTransferFunctionTest(int argc, char** argv)
{
  ctkTransferFunctionTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ctkTransferFunctionTest.moc"
