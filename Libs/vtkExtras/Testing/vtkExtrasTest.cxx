#include <vtkExtrasMathUtilities.h>

#include <vtkMath.h>
#include <vtkMatrix3x3.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>

#include <QtTest>

#include <cmath>
#include <random>

class vtkExtrasTest : public QObject
{
  Q_OBJECT

private slots:
  void toStringFromStringRoundTrip();
  void fromString_data();
  void fromString();
  void fromStringRejects_data();
  void fromStringRejects();
  void orientationMatrixColumn();
  void fitPlaneToPoints_data();
  void fitPlaneToPoints();
  void fitPlaneToPointsDegenerate();
  void matrixAreEqual();
};

namespace
{
const char* TransformDelimiter = "(\\ |\\,|\\:|\\;|\t|\n|\\[|\\])";
}

void vtkExtrasTest::toStringFromStringRoundTrip()
{
  vtkNew<vtkMatrix4x4> m;
  double values[16] = { 0.1, -2.5, 1.0 / 3.0, 12.0, 1e-17, 0.0, -0.0, 4.0, 7.25, 8.0, 9.0, -1e5,
    0.0, 0.0, 0.0, 1.0 };
  m->DeepCopy(values);
  const std::string text = vtkExtrasMathUtilities::ToString(m, " ", "\n");
  // Four rows of four numbers separated by single spaces.
  QStringList rows = QString::fromStdString(text).split('\n');
  QCOMPARE(rows.size(), 4);
  for (const QString& row : rows)
  {
    QCOMPARE(row.split(' ').size(), 4);
  }
  QVERIFY(!QString::fromStdString(text).contains("-0 "));
  vtkNew<vtkMatrix4x4> back;
  QVERIFY(vtkExtrasMathUtilities::FromString(text, back, TransformDelimiter));
  for (int i = 0; i < 16; ++i)
  {
    QCOMPARE(back->GetData()[i], values[i] == 0.0 ? 0.0 : values[i]);
  }
  // Another column/row delimiter reads back too.
  const std::string commas = vtkExtrasMathUtilities::ToString(m, ", ", ";\n");
  QVERIFY(commas.find(", ") != std::string::npos);
  vtkNew<vtkMatrix4x4> back2;
  QVERIFY(vtkExtrasMathUtilities::FromString(commas, back2, TransformDelimiter));
  QVERIFY(vtkExtrasMathUtilities::MatrixAreEqual(back, back2, 0.0));

  vtkNew<vtkMatrix3x3> m3;
  m3->SetElement(0, 1, 2.5);
  vtkNew<vtkMatrix3x3> back3;
  QVERIFY(vtkExtrasMathUtilities::FromString(vtkExtrasMathUtilities::ToString(m3), back3));
  QCOMPARE(back3->GetElement(0, 1), 2.5);
}

void vtkExtrasTest::fromString_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<double>("element01");
  QTest::addColumn<double>("element23");
  QTest::newRow("spaces and newlines") << "1 2 0 0\n0 1 0 5\n0 0 1 -3\n0 0 0 1" << 2.0 << -3.0;
  QTest::newRow("commas") << "1,2,0,0,0,1,0,5,0,0,1,-3,0,0,0,1" << 2.0 << -3.0;
  QTest::newRow("brackets") << "[[1, 2, 0, 0], [0, 1, 0, 5], [0, 0, 1, -3], [0, 0, 0, 1]]" << 2.0
                            << -3.0;
  QTest::newRow("semicolons colons tabs") << "1\t2\t0\t0;0:1:0:5;0 0 1 -3;0 0 0 1" << 2.0 << -3.0;
  QTest::newRow("runs of delimiters") << "  1   2 0 0 ;; 0 1 0 5\n\n0 0 1 -3e0 0 0 0 1  " << 2.0
                                      << -3.0;
  QTest::newRow("exponents") << "1 2.5e-1 0 0 0 1 0 5 0 0 1 1E3 0 0 0 1" << 0.25 << 1000.0;
}

void vtkExtrasTest::fromString()
{
  QFETCH(QString, text);
  QFETCH(double, element01);
  QFETCH(double, element23);
  vtkNew<vtkMatrix4x4> m;
  QVERIFY(vtkExtrasMathUtilities::FromString(text.toStdString(), m, TransformDelimiter));
  QCOMPARE(m->GetElement(0, 1), element01);
  QCOMPARE(m->GetElement(2, 3), element23);
  QCOMPARE(m->GetElement(1, 3), 5.0);
  QCOMPARE(m->GetElement(3, 3), 1.0);
}

void vtkExtrasTest::fromStringRejects_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("regex");
  QTest::newRow("empty") << "" << TransformDelimiter;
  QTest::newRow("15 numbers") << "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0" << TransformDelimiter;
  QTest::newRow("17 numbers") << "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 7" << TransformDelimiter;
  QTest::newRow("a word") << "1 0 0 0 0 1 0 0 0 0 1 0 0 0 x 1" << TransformDelimiter;
  QTest::newRow("number with suffix") << "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1mm" << TransformDelimiter;
  QTest::newRow("not finite") << "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 inf" << TransformDelimiter;
  QTest::newRow("invalid expression") << "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1" << "([";
}

void vtkExtrasTest::fromStringRejects()
{
  QFETCH(QString, text);
  QFETCH(QString, regex);
  vtkNew<vtkMatrix4x4> m;
  m->SetElement(0, 3, 42.0);
  QVERIFY(!vtkExtrasMathUtilities::FromString(text.toStdString(), m, regex.toStdString()));
  QCOMPARE(m->GetElement(0, 3), 42.0); // unchanged
  QCOMPARE(m->GetElement(0, 0), 1.0);
  QVERIFY(!vtkExtrasMathUtilities::FromString("1 0 0 0", static_cast<vtkMatrix4x4*>(nullptr)));
}

void vtkExtrasTest::orientationMatrixColumn()
{
  vtkNew<vtkMatrix4x4> m;
  m->SetElement(0, 0, 0.0);
  m->SetElement(1, 0, 3.0);
  m->SetElement(2, 0, 4.0);
  m->SetElement(0, 1, -2.0);
  m->SetElement(1, 1, 0.0);
  m->SetElement(0, 3, 100.0); // the translation is not part of any column direction
  double v[3];
  QVERIFY(vtkExtrasMathUtilities::GetOrientationMatrixColumn(m, 0, v));
  QCOMPARE(v[0], 0.0);
  QCOMPARE(v[1], 0.6);
  QCOMPARE(v[2], 0.8);
  QVERIFY(vtkExtrasMathUtilities::GetOrientationMatrixColumn(m, 1, v));
  QCOMPARE(v[0], -1.0);
  QVERIFY(vtkExtrasMathUtilities::GetOrientationMatrixColumn(m, 2, v));
  QCOMPARE(v[2], 1.0);
  QVERIFY(!vtkExtrasMathUtilities::GetOrientationMatrixColumn(m, 3, v));
  QCOMPARE(v[0], 0.0);
  m->SetElement(2, 2, 0.0);
  QVERIFY(!vtkExtrasMathUtilities::GetOrientationMatrixColumn(m, 2, v));
  QVERIFY(!vtkExtrasMathUtilities::GetOrientationMatrixColumn(nullptr, 0, v));
}

void vtkExtrasTest::fitPlaneToPoints_data()
{
  QTest::addColumn<double>("nx");
  QTest::addColumn<double>("ny");
  QTest::addColumn<double>("nz");
  QTest::addColumn<double>("noise");
  QTest::newRow("axial") << 0.0 << 0.0 << 1.0 << 0.0;
  QTest::newRow("oblique") << 1.0 << 2.0 << -2.0 << 0.0;
  QTest::newRow("oblique, noisy") << -3.0 << 1.0 << 0.5 << 0.01;
}

void vtkExtrasTest::fitPlaneToPoints()
{
  QFETCH(double, nx);
  QFETCH(double, ny);
  QFETCH(double, nz);
  QFETCH(double, noise);
  double n[3] = { nx, ny, nz };
  vtkMath::Normalize(n);
  double u[3];
  double w[3];
  vtkMath::Perpendiculars(n, u, w, 0.3);
  const double center[3] = { 10.0, -4.0, 7.5 };
  std::mt19937 random(7);
  std::normal_distribution<double> gauss(0.0, noise > 0.0 ? noise : 1.0);
  vtkNew<vtkPoints> points;
  points->SetDataTypeToDouble();
  for (int i = -3; i <= 3; ++i)
  {
    for (int j = -2; j <= 2; ++j)
    {
      const double offset = noise > 0.0 ? gauss(random) : 0.0;
      double p[3];
      for (int k = 0; k < 3; ++k)
      {
        p[k] = center[k] + 5.0 * i * u[k] + 3.0 * j * w[k] + offset * n[k];
      }
      points->InsertNextPoint(p);
    }
  }
  double origin[3];
  double normal[3];
  QVERIFY(vtkExtrasMathUtilities::FitPlaneToPoints(points, origin, normal));
  const double tolerance = noise > 0.0 ? 0.02 : 1e-9;
  for (int k = 0; k < 3; ++k)
  {
    QVERIFY2(std::fabs(origin[k] - center[k]) < tolerance, qPrintable(QString::number(origin[k] - center[k])));
  }
  QVERIFY(std::fabs(vtkMath::Norm(normal) - 1.0) < 1e-9);
  QVERIFY(std::fabs(std::fabs(vtkMath::Dot(normal, n)) - 1.0) < tolerance);
}

void vtkExtrasTest::fitPlaneToPointsDegenerate()
{
  double origin[3];
  double normal[3];
  vtkNew<vtkPoints> points;
  QVERIFY(!vtkExtrasMathUtilities::FitPlaneToPoints(points, origin, normal));
  points->InsertNextPoint(1, 1, 1);
  points->InsertNextPoint(3, 3, 3);
  QVERIFY(!vtkExtrasMathUtilities::FitPlaneToPoints(points, origin, normal));
  QCOMPARE(origin[0], 2.0);
  points->InsertNextPoint(5, 5, 5); // collinear
  QVERIFY(!vtkExtrasMathUtilities::FitPlaneToPoints(points, origin, normal));
  points->InsertNextPoint(5, 5, 6);
  QVERIFY(vtkExtrasMathUtilities::FitPlaneToPoints(points, origin, normal));
  QVERIFY(!vtkExtrasMathUtilities::FitPlaneToPoints(nullptr, origin, normal));
}

void vtkExtrasTest::matrixAreEqual()
{
  vtkNew<vtkMatrix4x4> a;
  vtkNew<vtkMatrix4x4> b;
  QVERIFY(vtkExtrasMathUtilities::MatrixAreEqual(a, b, 0.001));
  b->SetElement(1, 2, 0.0009);
  QVERIFY(vtkExtrasMathUtilities::MatrixAreEqual(a, b, 0.001));
  b->SetElement(1, 2, 0.0011);
  QVERIFY(!vtkExtrasMathUtilities::MatrixAreEqual(a, b, 0.001));
  b->SetElement(1, 2, 0.0);
  b->SetElement(3, 0, -0.01); // the last row counts too
  QVERIFY(!vtkExtrasMathUtilities::MatrixAreEqual(a, b, 0.001));
  b->SetElement(3, 0, std::nan(""));
  QVERIFY(!vtkExtrasMathUtilities::MatrixAreEqual(a, b, 1.0));
  QVERIFY(!vtkExtrasMathUtilities::MatrixAreEqual(a, static_cast<vtkMatrix4x4*>(nullptr), 1.0));
  QVERIFY(vtkExtrasMathUtilities::MatrixAreEqual(
    static_cast<vtkMatrix4x4*>(nullptr), static_cast<vtkMatrix4x4*>(nullptr), 1.0));
  vtkNew<vtkMatrix3x3> c;
  vtkNew<vtkMatrix3x3> d;
  d->SetElement(2, 2, 1.5);
  QVERIFY(!vtkExtrasMathUtilities::MatrixAreEqual(c, d, 0.1));
  QVERIFY(vtkExtrasMathUtilities::MatrixAreEqual(c, d, 0.5));
}

QTEST_APPLESS_MAIN(vtkExtrasTest)
#include "vtkExtrasTest.moc"
