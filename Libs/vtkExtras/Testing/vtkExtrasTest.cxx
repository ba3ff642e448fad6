/*
 * Checks text conversion, column extraction, plane fitting and matrix comparison in
 * vtkExtrasMathUtilities, then the oriented grid transform and the parallel transport frame,
 * mostly against values worked out inside the test itself. Qt Test runs each private slot; one
 * whose name ends in _data fills a table first, and the slot of the same name without the suffix
 * then runs once per row, reading the columns by name with QFETCH. The slots share no members, so
 * each builds its own matrices, points and filters. A failing QVERIFY or QCOMPARE returns from the
 * running slot only, and the remaining rows and slots still run.
 */
#include <vtkExtrasMathUtilities.h>
#include <vtkOrientedGridTransform.h>
#include <vtkParallelTransportFrame.h>

#include <vtkCellArray.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyLine.h>
#include <vtkSmartPointer.h>

#include <vtkMath.h>
#include <vtkMatrix3x3.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>

#include <QtTest>

#include <cmath>
#include <array>
#include <random>
#include <vector>

class vtkExtrasTest : public QObject
{
  Q_OBJECT

private slots:
  void toStringFromStringRoundTrip();
  void fromString_data();
  void fromString();
  void fromStringOtherDelimiters_data();
  void fromStringOtherDelimiters();
  void fromStringRejects_data();
  void fromStringRejects();
  void orientationMatrixColumn();
  void fitPlaneToPoints_data();
  void fitPlaneToPoints();
  void fitPlaneToPointsDegenerate();
  void matrixAreEqual();
  void orientedGridTransform_data();
  void orientedGridTransform();
  void parallelTransportFrameStraightAndPlanar();
  void parallelTransportFrameHelix();
};

namespace
{
// Matches one delimiter character at a time. Text such as "], [" therefore gives four matches with
// empty pieces between them, which the parser has to skip rather than reject.
const char* TransformDelimiter = "(\\ |\\,|\\:|\\;|\t|\n|\\[|\\])";
}

void vtkExtrasTest::toStringFromStringRoundTrip()
{
  // The values are picked to strain the text form: 1/3 needs 17 significant digits to survive,
  // 1e-17 needs an exponent, and -0.0 must lose its sign.
  vtkNew<vtkMatrix4x4> m;
  double values[16] = { 0.1, -2.5, 1.0 / 3.0, 12.0, 1e-17, 0.0, -0.0, 4.0, 7.25, 8.0, 9.0, -1e5, 0.0, 0.0, 0.0, 1.0 };
  m->DeepCopy(values);
  const std::string text = vtkExtrasMathUtilities::ToString(m, " ", "\n");
  // Four rows of four numbers separated by single spaces.
  QStringList rows = QString::fromStdString(text).split('\n');
  QCOMPARE(rows.size(), 4);
  for (const QString& row : rows)
  {
    QCOMPARE(row.split(' ').size(), 4);
  }
  // The negative zero sits in row 1, column 2, so a column space follows it in the text and a
  // surviving sign would show up as "-0 ".
  QVERIFY(!QString::fromStdString(text).contains("-0 "));
  vtkNew<vtkMatrix4x4> back;
  QVERIFY(vtkExtrasMathUtilities::FromString(text, back, TransformDelimiter));
  for (int i = 0; i < 16; ++i)
  {
    // QCOMPARE on doubles allows a small relative difference, so tiny values such as 1e-17 are
    // still compared by their own size and not lost against an absolute bound.
    QCOMPARE(back->GetData()[i], values[i] == 0.0 ? 0.0 : values[i]);
  }
  // Another column/row delimiter reads back too.
  const std::string commas = vtkExtrasMathUtilities::ToString(m, ", ", ";\n");
  QVERIFY(commas.find(", ") != std::string::npos);
  vtkNew<vtkMatrix4x4> back2;
  // Both delimiters are two characters long here, so each gap between numbers yields two matches
  // with an empty piece in between. The zero tolerance below then demands that both texts read
  // back to identical values.
  QVERIFY(vtkExtrasMathUtilities::FromString(commas, back2, TransformDelimiter));
  QVERIFY(vtkExtrasMathUtilities::MatrixAreEqual(back, back2, 0.0));

  vtkNew<vtkMatrix3x3> m3;
  m3->SetElement(0, 1, 2.5);
  vtkNew<vtkMatrix3x3> back3;
  // Both calls rely on their default delimiters, so this also checks that the default output of
  // ToString can be split by the default expression of FromString.
  QVERIFY(vtkExtrasMathUtilities::FromString(vtkExtrasMathUtilities::ToString(m3), back3));
  QCOMPARE(back3->GetElement(0, 1), 2.5);
}

// Only elements (0, 1) and (2, 3) vary between rows. A new row must keep 5 at (1, 3) and 1 at (3,
// 3), because fromString checks those two as constants.
void vtkExtrasTest::fromString_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<double>("element01");
  QTest::addColumn<double>("element23");
  QTest::newRow("spaces and newlines") << "1 2 0 0\n0 1 0 5\n0 0 1 -3\n0 0 0 1" << 2.0 << -3.0;
  QTest::newRow("commas") << "1,2,0,0,0,1,0,5,0,0,1,-3,0,0,0,1" << 2.0 << -3.0;
  QTest::newRow("brackets") << "[[1, 2, 0, 0], [0, 1, 0, 5], [0, 0, 1, -3], [0, 0, 0, 1]]" << 2.0 << -3.0;
  QTest::newRow("semicolons colons tabs") << "1\t2\t0\t0;0:1:0:5;0 0 1 -3;0 0 0 1" << 2.0 << -3.0;
  // Leading, doubled and trailing delimiters all produce empty pieces that must not count as
  // numbers; exactly 16 values remain.
  QTest::newRow("runs of delimiters") << "  1   2 0 0 ;; 0 1 0 5\n\n0 0 1 -3e0 0 0 0 1  " << 2.0 << -3.0;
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

void vtkExtrasTest::fromStringOtherDelimiters_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("regex");
  // The repeat in the expression swallows ";," as one delimiter, whereas TransformDelimiter would
  // need two matches for it.
  QTest::newRow("a bracket of characters, repeated") << "1;,0 0,0;0 1,0,5 0 0 1 -3 0 0 0 1"
                                                     << "[ ,;]+";
  QTest::newRow("a word") << "1and0and0and0and0and1and0and5and0and0and1and-3and0and0and0and1"
                          << "and";
  // This expression can match zero characters, for instance in front of the leading "1". Such a
  // match must neither split a number nor stall the search.
  QTest::newRow("a pattern that matches nothing too") << "1x0x0x0x0x1x0x5x0x0x1x-3x0x0x0x1"
                                                      << "x*";
}

void vtkExtrasTest::fromStringOtherDelimiters()
{
  QFETCH(QString, text);
  QFETCH(QString, regex);
  vtkNew<vtkMatrix4x4> m;
  // A new vtkMatrix4x4 is the identity, so the 5 and -3 checked below can only come from the
  // parsed text.
  QVERIFY(vtkExtrasMathUtilities::FromString(text.toStdString(), m, regex.toStdString()));
  QCOMPARE(m->GetElement(1, 3), 5.0);
  QCOMPARE(m->GetElement(2, 3), -3.0);
  QCOMPARE(m->GetElement(3, 3), 1.0);
  QCOMPARE(m->GetElement(0, 1), 0.0);
}

// Each row breaks one condition. The 15 and 17 number rows fail on the count alone, "1mm" leaves
// characters behind after the number, and "([" does not compile as an expression.
void vtkExtrasTest::fromStringRejects_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("regex");
  QTest::newRow("empty") << "" << TransformDelimiter;
  QTest::newRow("15 numbers") << "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0" << TransformDelimiter;
  QTest::newRow("17 numbers") << "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 7" << TransformDelimiter;
  QTest::newRow("a word") << "1 0 0 0 0 1 0 0 0 0 1 0 0 0 x 1" << TransformDelimiter;
  QTest::newRow("number with suffix") << "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1mm" << TransformDelimiter;
  // strtod reads "inf" as a valid number, so this row passes only because the parser tests
  // separately for finite values.
  QTest::newRow("not finite") << "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 inf" << TransformDelimiter;
  QTest::newRow("invalid expression") << "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1"
                                      << "([";
  QTest::newRow("no expression") << "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1"
                                 << "";
}

void vtkExtrasTest::fromStringRejects()
{
  QFETCH(QString, text);
  QFETCH(QString, regex);
  vtkNew<vtkMatrix4x4> m;
  // A marker that none of the numeric texts would write: they all have 0 at (0, 3). If 42
  // survives, the matrix was not touched, not even partly.
  m->SetElement(0, 3, 42.0);
  QVERIFY(!vtkExtrasMathUtilities::FromString(text.toStdString(), m, regex.toStdString()));
  QCOMPARE(m->GetElement(0, 3), 42.0); // unchanged
  QCOMPARE(m->GetElement(0, 0), 1.0);
  // The cast selects the 4x4 overload; a bare nullptr would fit the 3x3 overload equally well and
  // fail to compile.
  QVERIFY(!vtkExtrasMathUtilities::FromString("1 0 0 0", static_cast<vtkMatrix4x4*>(nullptr)));
}

void vtkExtrasTest::orientationMatrixColumn()
{
  // Column 0 becomes (0, 3, 4) with length 5, hence the expected (0, 0.6, 0.8). Column 1 becomes
  // (-2, 0, 0) and normalizes to (-1, 0, 0), while column 2 keeps the identity's (0, 0, 1).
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
  // This leaves column 2 all zero, so it has no direction to report.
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
  // Yields two unit vectors that span the plane, turned by 0.3 radians within it so that the
  // sample grid does not line up with a convenient axis.
  vtkMath::Perpendiculars(n, u, w, 0.3);
  const double center[3] = { 10.0, -4.0, 7.5 };
  // The fixed seed repeats the same generator sequence on every run. The distribution's algorithm
  // is left to the standard library, so the noise itself may differ between platforms.
  std::mt19937 random(7);
  // The distribution requires a positive deviation. Without noise the 1.0 only satisfies that
  // rule, since the loop then never draws from it.
  std::normal_distribution<double> gauss(0.0, noise > 0.0 ? noise : 1.0);
  vtkNew<vtkPoints> points;
  // vtkPoints stores floats by default, and rounding coordinates near 10 to float would exceed the
  // 1e-9 tolerance of the noise-free rows.
  points->SetDataTypeToDouble();
  // The indices are symmetric about zero, so without noise the mean of the 35 points is the center
  // itself. The summed squared spread is 3500 along u and 630 along w, far from the collinear
  // limit.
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
  // Averaging 35 samples of deviation 0.01 leaves a mean offset of about 0.0017, so 0.02 is
  // roughly twelve times the expected error.
  const double tolerance = noise > 0.0 ? 0.02 : 1e-9;
  for (int k = 0; k < 3; ++k)
  {
    QVERIFY2(std::fabs(origin[k] - center[k]) < tolerance, qPrintable(QString::number(origin[k] - center[k])));
  }
  QVERIFY(std::fabs(vtkMath::Norm(normal) - 1.0) < 1e-9);
  // An eigenvector's sign is arbitrary, so the fitted normal may point opposite to n; the absolute
  // value accepts both.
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
  // The fit fails with two points, yet the origin already holds their mean, (1 + 3) / 2 = 2.
  QCOMPARE(origin[0], 2.0);
  points->InsertNextPoint(5, 5, 5); // collinear
  QVERIFY(!vtkExtrasMathUtilities::FitPlaneToPoints(points, origin, normal));
  // This point leaves the line through the first three by one unit in z, which is enough to define
  // a plane.
  points->InsertNextPoint(5, 5, 6);
  QVERIFY(vtkExtrasMathUtilities::FitPlaneToPoints(points, origin, normal));
  QVERIFY(!vtkExtrasMathUtilities::FitPlaneToPoints(nullptr, origin, normal));
}

void vtkExtrasTest::matrixAreEqual()
{
  vtkNew<vtkMatrix4x4> a;
  vtkNew<vtkMatrix4x4> b;
  QVERIFY(vtkExtrasMathUtilities::MatrixAreEqual(a, b, 0.001));
  // The values 0.0009 and 0.0011 bracket the tolerance of 0.001 from both sides.
  b->SetElement(1, 2, 0.0009);
  QVERIFY(vtkExtrasMathUtilities::MatrixAreEqual(a, b, 0.001));
  b->SetElement(1, 2, 0.0011);
  QVERIFY(!vtkExtrasMathUtilities::MatrixAreEqual(a, b, 0.001));
  b->SetElement(1, 2, 0.0);
  b->SetElement(3, 0, -0.01); // the last row counts too
  QVERIFY(!vtkExtrasMathUtilities::MatrixAreEqual(a, b, 0.001));
  // No tolerance can make NaN equal to anything, not even one as large as 1.0.
  b->SetElement(3, 0, std::nan(""));
  QVERIFY(!vtkExtrasMathUtilities::MatrixAreEqual(a, b, 1.0));
  QVERIFY(!vtkExtrasMathUtilities::MatrixAreEqual(a, static_cast<vtkMatrix4x4*>(nullptr), 1.0));
  QVERIFY(vtkExtrasMathUtilities::MatrixAreEqual(static_cast<vtkMatrix4x4*>(nullptr),
    static_cast<vtkMatrix4x4*>(nullptr), 1.0));
  vtkNew<vtkMatrix3x3> c;
  vtkNew<vtkMatrix3x3> d;
  d->SetElement(2, 2, 1.5);
  QVERIFY(!vtkExtrasMathUtilities::MatrixAreEqual(c, d, 0.1));
  // The elements differ by exactly 0.5, so this pins the tolerance as inclusive.
  QVERIFY(vtkExtrasMathUtilities::MatrixAreEqual(c, d, 0.5));
}

namespace
{
/// Displacement at grid node (i, j, k): varies linearly so that linear
/// interpolation reproduces it exactly between the nodes.
void NodeDisplacement(double i, double j, double k, double u[3])
{
  // The arguments are node indices, not world lengths, and may be fractional. At (0.5, 0.25, 1.5)
  // the result is (0.75, -0.1, 0.225).
  u[0] = 0.5 * k;
  u[1] = -0.25 * i + 0.1 * j;
  u[2] = 0.2 * k - 0.3 * j;
}

vtkSmartPointer<vtkPolyData> PolyLine(const std::vector<std::array<double, 3>>& points)
{
  auto polyData = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> p;
  p->SetDataTypeToDouble();
  vtkNew<vtkCellArray> lines;
  // The cell is announced with its size first, so exactly that many InsertCellPoint calls must
  // follow. InsertNextPoint returns the new id, which makes the line visit the points in the order
  // given.
  lines->InsertNextCell(static_cast<int>(points.size()));
  for (const auto& point : points)
  {
    lines->InsertCellPoint(p->InsertNextPoint(point.data()));
  }
  polyData->SetPoints(p);
  polyData->SetLines(lines);
  return polyData;
}
} // namespace

void vtkExtrasTest::orientedGridTransform_data()
{
  QTest::addColumn<double>("angle");
  QTest::newRow("axis aligned") << 0.0;
  QTest::newRow("rotated 30 degrees") << 30.0;
  QTest::newRow("rotated 135 degrees") << 135.0;
}

void vtkExtrasTest::orientedGridTransform()
{
  QFETCH(double, angle);
  const double spacing[3] = { 2.0, 3.0, 4.0 };
  const double origin[3] = { 10.0, -5.0, 2.0 };
  const int n = 4;
  vtkNew<vtkImageData> grid;
  grid->SetExtent(0, 1, 0, 1, 0, n - 1);
  grid->SetSpacing(spacing[0], spacing[1], spacing[2]);
  grid->SetOrigin(origin[0], origin[1], origin[2]);
  grid->AllocateScalars(VTK_DOUBLE, 3);
  for (int k = 0; k < n; ++k)
  {
    for (int j = 0; j < 2; ++j)
    {
      for (int i = 0; i < 2; ++i)
      {
        double u[3];
        NodeDisplacement(i, j, k, u);
        // With two nodes along x and two along y, and x running fastest, node (i, j, k) has index
        // 4k + 2j + i; the last one, (1, 1, 3), gets 12 + 2 + 1 = 15.
        grid->GetPointData()->GetScalars()->SetTuple(4 * k + 2 * j + i, u);
      }
    }
  }
  // Rotation about an oblique axis (x+z) by the angle.
  double axis[3] = { 1.0, 0.0, 1.0 };
  vtkMath::Normalize(axis);
  const double a = vtkMath::RadiansFromDegrees(angle), c = std::cos(a), s = std::sin(a);
  vtkNew<vtkMatrix4x4> direction;
  for (int r = 0; r < 3; ++r)
  {
    for (int q = 0; q < 3; ++q)
    {
      // Column q of the matrix is the unit vector e_q after rotation, built with Rodrigues'
      // formula; axis[q] is the dot product of the axis with e_q. An angle of 0 gives c = 1 and s
      // = 0, hence the identity.
      double e[3] = { 0.0, 0.0, 0.0 };
      e[q] = 1.0;
      double cross[3];
      vtkMath::Cross(axis, e, cross);
      direction->SetElement(r, q, e[r] * c + cross[r] * s + axis[r] * axis[q] * (1.0 - c));
    }
  }
  vtkNew<vtkOrientedGridTransform> transform;
  transform->SetDisplacementGridData(grid);
  transform->SetGridDirectionMatrix(direction);
  transform->SetInterpolationModeToLinear();
  QVERIFY(transform->GetDisplacementGrid() == grid.GetPointer());
  QVERIFY(vtkExtrasMathUtilities::MatrixAreEqual(transform->GetGridDirectionMatrix(), direction, 0.0));

  // Points inside the grid, on and between nodes.
  const double samples[][3] = { { 0, 0, 0 }, { 1, 1, 3 }, { 0.5, 0.25, 1.5 }, { 0.9, 0.1, 2.2 } };
  for (const auto& ijk : samples)
  {
    // Indices are scaled by the spacing before the rotation, so (1, 1, 3) becomes (2, 3, 12) in
    // the grid's own axes. The origin is added last, which means the grid turns about its first
    // point.
    double local[3] = { ijk[0] * spacing[0], ijk[1] * spacing[1], ijk[2] * spacing[2] };
    double rotated[3];
    for (int r = 0; r < 3; ++r)
    {
      rotated[r] = 0.0;
      for (int q = 0; q < 3; ++q)
      {
        rotated[r] += direction->GetElement(r, q) * local[q];
      }
    }
    const double world[3] = { origin[0] + rotated[0], origin[1] + rotated[1], origin[2] + rotated[2] };
    double u[3];
    // The displacement is looked up by grid position but added to the world point unrotated: the
    // direction matrix turns the lattice, not the vectors stored in it.
    NodeDisplacement(ijk[0], ijk[1], ijk[2], u);
    double out[3];
    transform->TransformPoint(world, out);
    // vtkGridTransform interpolates with a 1/65536 fixed-point fraction.
    for (int k = 0; k < 3; ++k)
    {
      // The steepest displacement change is 0.5 per node, so a fraction off by 1/65536 shifts a
      // coordinate by less than 7.7e-6, within the bound.
      QVERIFY2(std::fabs(out[k] - (world[k] + u[k])) < 1e-5,
        qPrintable(QString("%1 off by %2").arg(out[k]).arg(out[k] - world[k] - u[k])));
    }
    // The inverse takes the point back.
    double back[3];
    transform->GetInverse()->TransformPoint(out, back);
    for (int k = 0; k < 3; ++k)
    {
      QVERIFY(std::fabs(back[k] - world[k]) < 1e-4);
    }
  }

  // A copy keeps the direction.
  vtkSmartPointer<vtkAbstractTransform> copy;
  // MakeTransform hands over a reference that the caller owns. TakeReference adopts it without
  // adding another, whereas a plain assignment would leak the object.
  copy.TakeReference(transform->MakeTransform());
  copy->DeepCopy(transform);
  vtkOrientedGridTransform* oriented = vtkOrientedGridTransform::SafeDownCast(copy);
  QVERIFY(oriented);
  QVERIFY(vtkExtrasMathUtilities::MatrixAreEqual(oriented->GetGridDirectionMatrix(), direction, 0.0));
  const double p[3] = { origin[0], origin[1], origin[2] };
  double a1[3];
  double a2[3];
  transform->TransformPoint(p, a1);
  oriented->TransformPoint(p, a2);
  QCOMPARE(a1[2], a2[2]);
}

void vtkExtrasTest::parallelTransportFrameStraightAndPlanar()
{
  vtkNew<vtkParallelTransportFrame> frame;
  QCOMPARE(QString(frame->GetNormalsArrayName()), QString("Normals"));
  QCOMPARE(QString(frame->GetBinormalsArrayName()), QString("Binormals"));
  QCOMPARE(QString(frame->GetTangentsArrayName()), QString("Tangents"));

  // Straight line along x: the normal is the preferred one made perpendicular.
  frame->SetInputData(PolyLine({ { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 5, 0, 0 } }));
  // Removing the part along the x tangent leaves (0, 1, 1), which normalizes to (0, sqrt(0.5),
  // sqrt(0.5)); the 0.3 must vanish.
  frame->SetPreferredInitialNormalVector(0.3, 1.0, 1.0);
  frame->Update();
  vtkPolyData* output = frame->GetOutput();
  vtkDoubleArray* normals =
    vtkDoubleArray::SafeDownCast(output->GetPointData()->GetArray(frame->GetNormalsArrayName()));
  vtkDoubleArray* binormals =
    vtkDoubleArray::SafeDownCast(output->GetPointData()->GetArray(frame->GetBinormalsArrayName()));
  QVERIFY(normals && binormals);
  for (vtkIdType i = 0; i < 4; ++i)
  {
    double nrm[3];
    double b[3];
    normals->GetTuple(i, nrm);
    binormals->GetTuple(i, b);
    QVERIFY(std::fabs(nrm[0]) < 1e-12 && std::fabs(nrm[1] - std::sqrt(0.5)) < 1e-12 &&
            std::fabs(nrm[2] - std::sqrt(0.5)) < 1e-12);
    // The binormal is tangent cross normal: (1, 0, 0) x (0, s, s) = (0, -s, s) with s = sqrt(0.5).
    QVERIFY(std::fabs(b[1] + std::sqrt(0.5)) < 1e-12 && std::fabs(b[2] - std::sqrt(0.5)) < 1e-12);
  }

  // A planar arc with a normal out of its plane: the normal never turns.
  std::vector<std::array<double, 3>> arc;
  // Covers 0 to 2 radians in 21 points. Every tangent lies in the xy plane, so the z direction is
  // already perpendicular to all of them.
  for (int i = 0; i <= 20; ++i)
  {
    const double t = 0.1 * i;
    arc.push_back({ 10.0 * std::cos(t), 10.0 * std::sin(t), 0.0 });
  }
  frame->SetInputData(PolyLine(arc));
  frame->SetPreferredInitialNormalVector(0.0, 0.0, 1.0);
  frame->SetNormalsArrayName("N");
  frame->Update();
  // Looked up again after the update, under the new name, instead of reusing the pointer from the
  // previous run.
  normals = vtkDoubleArray::SafeDownCast(frame->GetOutput()->GetPointData()->GetArray("N"));
  QVERIFY(normals);
  for (vtkIdType i = 0; i <= 20; ++i)
  {
    QVERIFY(std::fabs(normals->GetComponent(i, 2) - 1.0) < 1e-9);
  }

  // Preferred normal along the tangent: still an orthonormal frame.
  frame->SetInputData(PolyLine({ { 0, 0, 0 }, { 0, 0, 1 }, { 0, 0, 1 }, { 0, 0, 2 } }));
  // The preferred normal is still (0, 0, 1) from above, so nothing remains of it once the part
  // along this z line is removed. The second and third points also coincide, giving a segment
  // without a direction.
  frame->Update();
  normals = vtkDoubleArray::SafeDownCast(frame->GetOutput()->GetPointData()->GetArray("N"));
  for (vtkIdType i = 0; i < 4; ++i)
  {
    double nrm[3];
    normals->GetTuple(i, nrm);
    QVERIFY(std::fabs(vtkMath::Norm(nrm) - 1.0) < 1e-12);
    QVERIFY(std::fabs(nrm[2]) < 1e-12);
  }
}

void vtkExtrasTest::parallelTransportFrameHelix()
{
  std::vector<std::array<double, 3>> helix;
  for (int i = 0; i < 200; ++i)
  {
    // The parameter reaches 9.95 radians, a little over one and a half turns.
    const double t = 0.05 * i;
    helix.push_back({ 5.0 * std::cos(t), 5.0 * std::sin(t), 0.8 * t });
  }
  vtkNew<vtkParallelTransportFrame> frame;
  frame->SetInputData(PolyLine(helix));
  frame->SetPreferredInitialNormalVector(1.0, 0.0, 0.0);
  frame->Update();
  vtkPointData* pd = frame->GetOutput()->GetPointData();
  vtkDataArray* t = pd->GetArray(frame->GetTangentsArrayName());
  vtkDataArray* n = pd->GetArray(frame->GetNormalsArrayName());
  vtkDataArray* b = pd->GetArray(frame->GetBinormalsArrayName());
  QVERIFY(t && n && b);
  double previous[3];
  // Seeded with the first normal, so the first pass compares it with itself.
  n->GetTuple(0, previous);
  for (vtkIdType i = 0; i < 200; ++i)
  {
    double ti[3];
    double ni[3];
    double bi[3];
    t->GetTuple(i, ti);
    n->GetTuple(i, ni);
    b->GetTuple(i, bi);
    QVERIFY(std::fabs(vtkMath::Dot(ti, ni)) < 1e-9);
    QVERIFY(std::fabs(vtkMath::Dot(ti, bi)) < 1e-9);
    QVERIFY(std::fabs(vtkMath::Dot(ni, bi)) < 1e-9);
    QVERIFY(std::fabs(vtkMath::Norm(ni) - 1.0) < 1e-9);
    double cross[3];
    vtkMath::Cross(ti, ni, cross);
    // With both vectors of unit length, a product of 1 fixes the handedness as well: a binormal
    // pointing the other way would give -1.
    QVERIFY(std::fabs(vtkMath::Dot(cross, bi) - 1.0) < 1e-9);
    // Rotation minimising: the normal only turns a little from point to point.
    QVERIFY(vtkMath::Dot(previous, ni) > 0.99);
    // Neighbors are compared, not each normal with the first, because the small turns may add up
    // along the helix. The limit of 0.99 allows about 8 degrees per step.
    std::copy(ni, ni + 3, previous);
  }
}

// Generates a main function without an application object, as no event loop is needed. The moc
// output is included after it because the Q_OBJECT class is declared in a .cxx file.
QTEST_APPLESS_MAIN(vtkExtrasTest)
#include "vtkExtrasTest.moc"
