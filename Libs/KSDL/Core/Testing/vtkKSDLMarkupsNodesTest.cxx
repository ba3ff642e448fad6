// Tests of the markups classes of the scene library: display nodes with
// their enumerations and text style, measurements of lines, angles and
// curves (in world coordinates), curve resampling, planes, ROIs, per-point
// operations and scene-file round trips.

#include "vtkKSDLMarkupsAngleNode.h"
#include "vtkKSDLMarkupsClosedCurveNode.h"
#include "vtkKSDLMarkupsCurveNode.h"
#include "vtkKSDLMarkupsDisplayNode.h"
#include "vtkKSDLMarkupsFiducialNode.h"
#include "vtkKSDLMarkupsFiducialStorageNode.h"
#include "vtkKSDLMarkupsLineNode.h"
#include "vtkKSDLMarkupsPlaneDisplayNode.h"
#include "vtkKSDLMarkupsPlaneNode.h"
#include "vtkKSDLMarkupsROIDisplayNode.h"
#include "vtkKSDLMarkupsROINode.h"
#include "vtkKSDLMeasurement.h"
#include "vtkKSDLModelNode.h"
#include "vtkKSDLEventIds.h"
#include "vtkKSDLScene.h"
#include "vtkKSDLSelectionNode.h"
#include "vtkKSDLTransformNode.h"
#include "vtkKSDLUnitNode.h"

#include <vtkCallbackCommand.h>
#include <vtkCellArray.h>
#include <vtkDoubleArray.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>
#include <vtkTextProperty.h>
#include <vtkThinPlateSplineTransform.h>
#include <vtkTransform.h>
#include <vtkVector.h>
#include <vtkVectorOperators.h>

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{
/// A triangulated roof over the square 0..20 x 0..20 (grid step 1): its
/// ridge runs along x = 10 at z = 10, its eaves at x = 0 and x = 20 at z = 0.
/// Two point arrays: "cost" (active scalars) is 1 everywhere but 1000 on
/// the ridge except for y < 2, "ease" is 1 everywhere but 0.01 there.
vtkSmartPointer<vtkPolyData> RoofMesh(double lift = 0.0)
{
  // Twenty-one grid points per side give 20 cells of step 1, so the mesh has 441 points and 800
  // triangles. The cell loops below stop one short of n because each cell also reaches into the
  // next column and the next row.
  const int n = 21;
  vtkNew<vtkPoints> points;
  vtkNew<vtkDoubleArray> cost;
  cost->SetName("cost");
  vtkNew<vtkDoubleArray> ease;
  ease->SetName("ease");
  for (int y = 0; y < n; ++y)
  {
    for (int x = 0; x < n; ++x)
    {
      // Points go in row by row, so the point at column x of row y has the index y * n + x, and
      // the triangle loop relies on that. The height falls by 1 per step away from the middle: x =
      // 10 gives 10, x = 13 gives 7 and x = 0 gives 0, each plus the lift.
      points->InsertNextPoint(x, y, 10.0 - std::abs(x - 10) + lift);
      // The wall covers the ridge points from y = 2 to y = 20 and leaves a gap at y = 0 and y = 1.
      // Through that gap a weighted path can still cross the ridge at normal cost.
      const bool wall = x == 10 && y >= 2;
      cost->InsertNextValue(wall ? 1000.0 : 1.0);
      ease->InsertNextValue(wall ? 0.01 : 1.0);
    }
  }
  vtkNew<vtkCellArray> triangles;
  for (int y = 0; y + 1 < n; ++y)
  {
    for (int x = 0; x + 1 < n; ++x)
    {
      // The four corners of one grid cell: for x = 0, y = 0 they are 0, 1, 21 and 22. Both
      // triangles share the diagonal from a to d and run counter-clockwise seen from above, so
      // mesh edges join (x, y) with (x + 1, y + 1) but never (x + 1, y) with (x, y + 1).
      const vtkIdType a = y * n + x, b = a + 1, c = a + n, d = c + 1;
      const vtkIdType first[3] = { a, b, d };
      const vtkIdType second[3] = { a, d, c };
      triangles->InsertNextCell(3, first);
      triangles->InsertNextCell(3, second);
    }
  }
  vtkSmartPointer<vtkPolyData> mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(points);
  mesh->SetPolys(triangles);
  // SetScalars makes this array the active one, which is what a weighting function written with
  // activeScalar refers to. The second array is only added, so a function has to name it to use
  // it.
  mesh->GetPointData()->SetScalars(cost);
  mesh->GetPointData()->AddArray(ease);
  return mesh;
}

/// A roof model and a surface curve from eave to eave across it (the
/// surface not yet its constraint), both in \a scene.
vtkKSDLMarkupsCurveNode* RoofCurve(vtkKSDLScene* scene, vtkKSDLModelNode*& model)
{
  // Both nodes are handed out as plain pointers and nothing here keeps a reference to them beyond
  // the scene. The scene must therefore outlive each use the caller makes of the curve and the
  // model.
  model = vtkKSDLModelNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLModelNode"));
  model->SetAndObservePolyData(RoofMesh());
  vtkKSDLMarkupsCurveNode* curve =
    vtkKSDLMarkupsCurveNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLMarkupsCurveNode"));
  // The two ends are grid points of the mesh as long as it is not lifted: (0, 10, 0) has index 210
  // and (20, 10, 0) has index 230. That lets a test compare the ends of the surface path with
  // whole numbers.
  curve->AddControlPoint(0.0, 10.0, 0.0);
  curve->AddControlPoint(20.0, 10.0, 0.0);
  // The type is chosen here but the surface is left to the caller, who can first set the cost
  // function or look at the length the curve has without a surface.
  curve->SetCurveTypeToShortestDistanceOnSurface();
  return curve;
}

// The scene writes itself into a string instead of a file, so the round-trip tests need no
// temporary files and leave nothing on disk.
std::string SceneText(vtkKSDLScene* scene)
{
  std::string text;
  scene->WriteToKSDL(text);
  return text;
}

// Writes a scene to text and parses that text into a new scene, which the caller then owns. It
// gives null when Connect reports anything but 1, so callers check the result before they look
// nodes up. They find the copies by the IDs of the originals, which have to survive the trip.
vtkSmartPointer<vtkKSDLScene> ReadBack(vtkKSDLScene* scene)
{
  // The text and the switch to read from it are both set before Connect, because Connect is the
  // call that does the reading.
  vtkSmartPointer<vtkKSDLScene> read = vtkSmartPointer<vtkKSDLScene>::New();
  read->SetSceneXMLString(SceneText(scene));
  read->SetLoadFromXMLString(1);
  if (read->Connect() != 1)
  {
    return nullptr;
  }
  return read;
}

// Records what an observed object sends. The two vectors run in parallel: entry i of both belongs
// to the same notification, so a test that clears one has to clear the other, or later positions
// no longer match.
struct EventLog
{
  std::vector<unsigned long> Events;
  std::vector<int> Indices;
  // A static function, since vtkCallbackCommand takes a plain function pointer, and the log to
  // write to arrives as client data. Call data is read as a pointer to int, so this fits only
  // events that pass an int or nothing. A missing value is stored as -1, which cannot be mistaken
  // for a point index.
  static void Callback(vtkObject*, unsigned long event, void* clientData, void* callData)
  {
    EventLog* log = static_cast<EventLog*>(clientData);
    log->Events.push_back(event);
    log->Indices.push_back(callData ? *static_cast<int*>(callData) : -1);
  }
  int Count(unsigned long event) const { return static_cast<int>(std::count(Events.begin(), Events.end(), event)); }
};
} // namespace

// Qt Test runs the private slots one by one as tests. A slot whose name ends in _data is not a
// test itself but fills the table for the slot of the same name, which then runs once per row. The
// class has no fields, so the tests share no state and each builds its own nodes. A new test has
// to be declared among the slots to be run.
class vtkKSDLMarkupsNodesTest : public QObject
{
  Q_OBJECT

private slots:
  void glyphTypeNames();
  void enumerationNames_data();
  void enumerationNames();
  void textPropertyText();
  void textFrameRoundTrip_data();
  void textFrameRoundTrip();
  void displayNodeRoundTrip();
  void defaultDisplayNodes();
  void lineLength();
  void angleModes_data();
  void angleModes();
  void curveLengths();
  void polynomialCurve_data();
  void polynomialCurve();
  void polynomialCurveSmoothsNoise();
  void curveResampling();
  void resamplePoints_data();
  void resamplePoints();
  void curvePointsOfControlPoints();
  void curveFrames();
  void curveOnSurface_data();
  void curveOnSurface();
  void curveOnSurfaceFollowsChanges();
  void planeGeometry();
  void planeFit();
  void roiType();
  void hardeningKeepsPlanesAndROIsWhereShown_data();
  void hardeningKeepsPlanesAndROIsWhereShown();
  void measurementText();
  void measurementsInLengthUnit_data();
  void measurementsInLengthUnit();
  void pointOperationsAndEvents();
  void markupsRoundTrip();
  void pointLinesRoundTrip_data();
  void pointLinesRoundTrip();
  void displayModifiedEvent();
  void closestControlPoint();
  void unplacedLastPointRemoved();
  void handleVisibilityByType();
};

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::polynomialCurve_data()
{
  // The coordinates lie flat in one list, three numbers per point, so a row may have any number of
  // points and the test divides the size by 3. The text in the last column selects which group of
  // checks the test applies to the curve.
  QTest::addColumn<QVector<double>>("coordinates"); // x, y, z of each point
  QTest::addColumn<bool>("closed");
  QTest::addColumn<QString>("expect");
  // Points on a line, unevenly spaced: the fit is the line, end to end.
  QTest::newRow("line") << QVector<double>{ 0, 0, 0, 1, 2, 0, 7, 14, 0, 8, 16, 0, 20, 40, 0 } << false << "line";
  // Four points fix a cubic: the fit runs through each of them.
  QTest::newRow("four points") << QVector<double>{ 0, 0, 0, 10, 5, 0, 20, -5, 3, 30, 0, 0 } << false << "through";
  // Three and two points: a parabola and a line through them.
  QTest::newRow("three points") << QVector<double>{ 0, 0, 0, 10, 10, 0, 20, 0, 0 } << false << "through";
  // Two points belong to the "line" checks, because a straight segment could not meet the
  // "through" checks, which demand that the curve leaves the chord between its first two points.
  QTest::newRow("two points") << QVector<double>{ -5, 1, 2, 5, 1, 2 } << false << "line";
  // A closed curve through 72 points of a circle of radius 50 stays on it.
  QVector<double> circle;
  // One point every 5 degrees. The first point is not repeated at the end, because a closed curve
  // joins the last point to the first by itself.
  for (int i = 0; i < 72; ++i)
  {
    const double angle = 2.0 * vtkMath::Pi() * i / 72.0;
    circle << 50.0 * std::cos(angle) << 50.0 * std::sin(angle) << 0.0;
  }
  QTest::newRow("circle") << circle << true << "circle";
  // Points all in one place: no fit, the place itself.
  QTest::newRow("one place") << QVector<double>{ 3, 3, 3, 3, 3, 3, 3, 3, 3 } << false << "point";
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::polynomialCurve()
{
  QFETCH(QVector<double>, coordinates);
  QFETCH(bool, closed);
  QFETCH(QString, expect);
  // The two branches of the conditional must have one common type, so the closed curve is wrapped
  // in a smart pointer to its base class at once. From here on both kinds are used through the
  // same pointer.
  vtkSmartPointer<vtkKSDLMarkupsCurveNode> curve =
    closed ? vtkSmartPointer<vtkKSDLMarkupsCurveNode>(vtkSmartPointer<vtkKSDLMarkupsClosedCurveNode>::New())
           : vtkSmartPointer<vtkKSDLMarkupsCurveNode>::New();
  curve->SetCurveTypeToPolynomial();
  const int count = coordinates.size() / 3;
  for (int i = 0; i < count; ++i)
  {
    curve->AddControlPoint(coordinates[3 * i], coordinates[3 * i + 1], coordinates[3 * i + 2]);
  }
  // Read from the node rather than written as a number, so the index arithmetic below keeps
  // working if the default sampling density changes.
  const int perSegment = curve->GetNumberOfPointsPerInterpolatingSegment();
  vtkNew<vtkPoints> points;
  curve->GetCurvePointsWorld(points);
  auto controlPoint = [&](int i) {
    return vtkVector3d(coordinates[3 * i], coordinates[3 * i + 1], coordinates[3 * i + 2]);
  };
  // The point is copied into a local array. The form of GetPoint that returns a pointer hands out
  // an internal buffer which the next call overwrites, so two points taken that way could not be
  // compared with each other.
  auto curvePoint = [&](vtkIdType i) {
    double p[3];
    points->GetPoint(i, p);
    return vtkVector3d(p);
  };
  // Coincident points leave nothing to fit, and the curve then has one point per control point, 3
  // in this row, instead of the usual samples per segment. The branch therefore has to return
  // before the general count check.
  if (expect == "point")
  {
    QCOMPARE(int(points->GetNumberOfPoints()), count);
    // QCOMPARE compares doubles relative to their size, so against 0.0 it accepts nothing but an
    // exact zero.
    QCOMPARE(curve->GetCurveLengthWorld(), 0.0);
    return;
  }
  // An open curve of n points has n - 1 segments and one closing end point; a closed one has n
  // segments and does not repeat its start. With 10 samples per segment, five open points would
  // give 4 * 10 + 1 = 41 and the 72 points of the circle 720.
  QCOMPARE(int(points->GetNumberOfPoints()), closed ? count * perSegment : (count - 1) * perSegment + 1);
  if (expect == "line")
  {
    // Every curve point on the segment from the first to the last point,
    // the ends on the ends, the length that of the segment.
    const vtkVector3d a = controlPoint(0);
    const vtkVector3d b = controlPoint(count - 1);
    // Normalising needs two different end points, which the rows that use this branch have. In the
    // first row the direction is that of (20, 40, 0), which all its points follow although their
    // spacing along x is 1, 6, 1 and 12.
    const vtkVector3d direction = (b - a).Normalized();
    for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i)
    {
      // Taking away the part of v that lies along the line leaves only the sideways distance. It
      // is zero for (1, 2, 0) on the line towards (20, 40, 0), wherever along the line the point
      // sits.
      const vtkVector3d v = curvePoint(i) - a;
      const vtkVector3d off = v - direction * v.Dot(direction);
      QVERIFY2(off.Norm() < 1e-9, qPrintable(QString("point %1 off the line by %2").arg(i).arg(off.Norm())));
    }
    // The sideways check alone would also accept a curve that stops short of its last point or
    // runs past it, so the ends are compared separately.
    QVERIFY((curvePoint(0) - a).Norm() < 1e-9);
    QVERIFY((curvePoint(points->GetNumberOfPoints() - 1) - b).Norm() < 1e-9);
    // A curve that ran back and forth along the line would pass the checks so far but come out too
    // long. The lengths to meet are sqrt(20 * 20 + 40 * 40), about 44.72, in the first row and 10
    // for the two points.
    QVERIFY(std::fabs(curve->GetCurveLengthWorld() - (b - a).Norm()) < 1e-9);
  }
  else if (expect == "through")
  {
    // On an open curve control point i sits at sample i * perSegment, since each segment
    // contributes the same number of samples. The last control point lands on the one extra sample
    // at the end.
    for (int i = 0; i < count; ++i)
    {
      const double miss = (curvePoint(static_cast<vtkIdType>(i) * perSegment) - controlPoint(i)).Norm();
      QVERIFY2(miss < 1e-8, qPrintable(QString("control point %1 missed by %2").arg(i).arg(miss)));
    }
    // Smooth, not straight: half-way between the first two points the
    // curve leaves their chord.
    const vtkVector3d mid = (controlPoint(0) + controlPoint(1)) * 0.5;
    // For the three points the parabola is at (5, 7.5) a quarter of the way along, 2.5 above the
    // chord's middle (5, 5), well over the limit of 0.1. The index is an integer division, so it
    // is exactly half-way only for an even number of samples per segment.
    QVERIFY((curvePoint(perSegment / 2) - mid).Norm() > 0.1);
  }
  else if (expect == "circle")
  {
    for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i)
    {
      // The radius may be off by 0.1, since a fit through a circle is an approximation. The third
      // coordinate has no such excuse, because all points have z = 0, and is held to rounding
      // error.
      const vtkVector3d p = curvePoint(i);
      QVERIFY2(std::fabs(p.Norm() - 50.0) < 0.1 && std::fabs(p[2]) < 1e-9,
        qPrintable(QString("point %1 at radius %2").arg(i).arg(p.Norm())));
    }
    // The length is summed over straight steps between samples and so falls slightly short of the
    // true arc. Half a percent of 314.16 allows a difference of about 1.57.
    const double length = curve->GetMeasurement("length")->GetValue();
    QVERIFY2(std::fabs(length - 2.0 * vtkMath::Pi() * 50.0) < 0.005 * 2.0 * vtkMath::Pi() * 50.0,
      qPrintable(QString::number(length)));
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::polynomialCurveSmoothsNoise()
{
  // Points of a circle of radius 50 alternately 2 mm outside and inside it:
  // the fit averages the noise away and follows the circle, where the
  // straight curve zigzags.
  vtkNew<vtkKSDLMarkupsClosedCurveNode> curve;
  // Even points lie at radius 52 and odd ones at 48. With 72 points, an even number, the
  // alternation also holds across the join, where point 71 at 48 meets point 0 at 52.
  for (int i = 0; i < 72; ++i)
  {
    const double angle = 2.0 * vtkMath::Pi() * i / 72.0;
    const double radius = 50.0 + (i % 2 ? -2.0 : 2.0);
    curve->AddControlPoint(radius * std::cos(angle), radius * std::sin(angle), 0.0);
  }
  curve->SetCurveTypeToLinear();
  // Measured while the curve is still linear, before the type changes. Each step joins radius 52
  // to radius 48 over 5 degrees and is about 5.92 long, so the zigzag is near 426, against a
  // circumference of about 314.
  const double zigzag = curve->GetCurveLengthWorld();
  curve->SetCurveTypeToPolynomial();
  vtkNew<vtkPoints> points;
  curve->GetCurvePointsWorld(points);
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i)
  {
    // The points were 2 off the circle, so a limit of 0.2 asks the fit to remove at least nine
    // tenths of the noise.
    double p[3];
    points->GetPoint(i, p);
    QVERIFY2(std::fabs(vtkMath::Norm(p) - 50.0) < 0.2, qPrintable(QString::number(vtkMath::Norm(p))));
  }
  const double circumference = 2.0 * vtkMath::Pi() * 50.0;
  const double fitted = curve->GetMeasurement("length")->GetValue();
  QVERIFY2(std::fabs(fitted - circumference) < 0.005 * circumference, qPrintable(QString::number(fitted)));
  QVERIFY(zigzag > 1.05 * circumference);
  // Moving one point pulls the curve near it a little; the far side hardly
  // moves (only through the changed chord lengths).
  double before[3];
  // These two positions are copied out now because the same points object is filled again after
  // the move.
  points->GetPoint(0, before);
  double opposite[3];
  // Half the samples of the closed curve lie before control point 36, which sits at 180 degrees,
  // straight across from point 0.
  points->GetPoint(points->GetNumberOfPoints() / 2, opposite);
  const double moved[3] = { 60.0, 0.0, 0.0 };
  // Point 0 goes from radius 52 to 60, a move of 8. The curve has to follow outwards but by less
  // than those 8, because the fit spreads one point's move over its neighbourhood.
  curve->SetNthControlPointPositionWorld(0, moved);
  curve->GetCurvePointsWorld(points);
  double after[3];
  points->GetPoint(0, after);
  QVERIFY(after[0] > before[0] && after[0] < before[0] + 8.0);
  double oppositeAfter[3];
  points->GetPoint(points->GetNumberOfPoints() / 2, oppositeAfter);
  QVERIFY(std::sqrt(vtkMath::Distance2BetweenPoints(opposite, oppositeAfter)) < 0.1);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::closestControlPoint()
{
  vtkNew<vtkKSDLMarkupsFiducialNode> node;
  const double at[3] = { 1.0, 0.0, 0.0 };
  // With no points at all the answer is -1, so callers must test for it before using the result as
  // an index.
  QCOMPARE(node->GetClosestControlPointIndexToPositionWorld(at), -1);
  node->AddControlPoint(0.0, 0.0, 0.0);
  node->AddControlPoint(2.0, 0.0, 0.0);
  // From (1, 0, 0) the first two points are both 1 away and this one about 0.14, so it wins.
  node->AddControlPoint(0.9, 0.1, 0.0);
  QCOMPARE(node->GetClosestControlPointIndexToPositionWorld(at), 2);
  // Hidden points count only when asked; undefined points never.
  node->SetNthControlPointVisibility(2, false);
  // With point 2 left out, points 0 and 1 are equally far at a distance of 1, and the lower index
  // is expected to win the tie.
  QCOMPARE(node->GetClosestControlPointIndexToPositionWorld(at, true), 0);
  QCOMPARE(node->GetClosestControlPointIndexToPositionWorld(at, false), 2);
  // Unsetting takes the position away but keeps the entry in the list, so the indices of the other
  // points do not shift. The tie between points 0 and 1 decides the result again.
  node->UnsetNthControlPointPosition(2);
  QCOMPARE(node->GetClosestControlPointIndexToPositionWorld(at), 0);
  // World positions: through the parent transform.
  vtkNew<vtkKSDLScene> scene;
  scene->AddNode(node);
  vtkNew<vtkKSDLTransformNode> transform;
  scene->AddNode(transform);
  vtkNew<vtkMatrix4x4> shift;
  // A new vtkMatrix4x4 is the identity, so setting the last column of the first row makes it a
  // pure shift by 10 along x.
  shift->SetElement(0, 3, 10.0);
  transform->SetMatrixTransformToParent(shift);
  node->SetAndObserveTransformNodeID(transform->GetID());
  // The shift puts points 0 and 1 at x = 10 and x = 12 in the world, so the query lies exactly on
  // point 1.
  const double shifted[3] = { 12.0, 0.0, 0.0 };
  QCOMPARE(node->GetClosestControlPointIndexToPositionWorld(shifted), 1);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::unplacedLastPointRemoved()
{
  vtkNew<vtkKSDLMarkupsFiducialNode> node;
  // Labels are built from the node's name and a running number, which is why the name is set
  // before any point is added. The second point gets F-2.
  node->SetName("F");
  node->AddControlPoint(0.0, 0.0, 0.0);
  // A last point that has been placed is not removed, and the false result says that nothing was
  // taken away.
  QVERIFY(!node->RemoveLastUnplacedControlPoint());
  const int n = node->AddControlPointUndefined();
  QCOMPARE(QString::fromStdString(node->GetNthControlPointLabel(n)), QString("F-2"));
  const double p[3] = { 1.0, 2.0, 3.0 };
  // A preview position, one that follows the pointer before the point is placed, still counts as
  // unplaced. Giving the point coordinates is therefore not enough to protect it from the removal
  // that follows.
  node->SetNthControlPointPosition(n, p, vtkKSDLMarkupsNode::PositionPreview);
  QVERIFY(node->RemoveLastUnplacedControlPoint());
  QCOMPARE(node->GetNumberOfControlPoints(), 1);
  // The number of the removed point is given to the next one.
  const int next = node->AddControlPoint(1.0, 1.0, 1.0);
  QCOMPARE(QString::fromStdString(node->GetNthControlPointLabel(next)), QString("F-2"));
  vtkNew<vtkKSDLMarkupsFiducialNode> empty;
  // An empty list has no last point; the call reports false instead of failing.
  QVERIFY(!empty->RemoveLastUnplacedControlPoint());
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::handleVisibilityByType()
{
  vtkNew<vtkKSDLMarkupsDisplayNode> display;
  const int types[3] = { vtkKSDLMarkupsDisplayNode::ComponentRotationHandle,
    vtkKSDLMarkupsDisplayNode::ComponentTranslationHandle, vtkKSDLMarkupsDisplayNode::ComponentScaleHandle };
  // Each kind is read, switched off and read again through the general call. After the loop all
  // three are off, and the separate getters have to show the same state.
  for (int type : types)
  {
    QVERIFY(display->GetHandleVisibility(type));
    display->SetHandleVisibility(type, false);
    QVERIFY(!display->GetHandleVisibility(type));
  }
  QVERIFY(!display->GetRotationHandleVisibility());
  QVERIFY(!display->GetTranslationHandleVisibility());
  QVERIFY(!display->GetScaleHandleVisibility());
  // Other numbers are no handle kind.
  QVERIFY(!display->GetHandleVisibility(1));
  // The three flags are all false by now, so a value wrongly passed on to the rotation flag would
  // turn it true and show up in the next check.
  display->SetHandleVisibility(1, true);
  QVERIFY(!display->GetRotationHandleVisibility());
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::glyphTypeNames()
{
  std::set<std::string> names;
  // Valid glyph types run from 1 to 14. Zero is kept as the answer for "no such type", so the loop
  // does not start there.
  for (int type = 1; type <= 14; ++type)
  {
    const std::string name = vtkKSDLMarkupsDisplayNode::GetGlyphTypeAsString(type);
    QVERIFY2(!name.empty(), qPrintable(QString::number(type)));
    // The set drops duplicates, so its final size of 14 shows that no two types share a name.
    // Without that, a name could not be turned back into its number.
    names.insert(name);
    QCOMPARE(vtkKSDLMarkupsDisplayNode::GetGlyphTypeFromString(name.c_str()), type);
  }
  QCOMPARE(int(names.size()), 14);
  QCOMPARE(vtkKSDLMarkupsDisplayNode::GetGlyphTypeFromString("NoSuchGlyph"), 0);
  QCOMPARE(vtkKSDLMarkupsDisplayNode::GetGlyphTypeFromString(""), 0);
  QCOMPARE(vtkKSDLMarkupsDisplayNode::GetGlyphTypeFromString(nullptr), 0);
  QVERIFY(!names.count(vtkKSDLMarkupsDisplayNode::GetGlyphTypeAsString(0)));

  vtkNew<vtkKSDLMarkupsDisplayNode> node;
  // The setter by name and the setter by number write the same property. The test uses one of each
  // and then checks whether the glyph counts as three-dimensional, which has to follow the type.
  node->SetGlyphTypeFromString("Diamond3D");
  QCOMPARE(node->GetGlyphType(), int(vtkKSDLMarkupsDisplayNode::Diamond3D));
  QVERIFY(node->GlyphTypeIs3D());
  node->SetGlyphType(vtkKSDLMarkupsDisplayNode::Square2D);
  QCOMPARE(std::string(node->GetGlyphTypeAsString()), std::string("Square2D"));
  QVERIFY(!node->GlyphTypeIs3D());
  // Out-of-range numbers and unknown names leave the type as it is.
  node->SetGlyphType(15);
  // The refused number 15 is one past the last type. Neither call may disturb the Square2D set
  // before, so a single check afterwards covers both.
  node->SetGlyphTypeFromString("Hexagon");
  QCOMPARE(node->GetGlyphType(), int(vtkKSDLMarkupsDisplayNode::Square2D));
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::enumerationNames_data()
{
  // The kind selects the pair of static functions to test and the count is the number of valid
  // values, which run from 0 to count - 1. A new row also needs a branch in both lambdas of the
  // test, because a kind they do not know ends up at the ROI type functions.
  QTest::addColumn<QString>("kind");
  QTest::addColumn<int>("count");
  QTest::newRow("snap modes") << "snap" << 2;
  QTest::newRow("curve line size modes") << "lineSize" << 2;
  QTest::newRow("curve types") << "curveType" << 5;
  QTest::newRow("angle modes") << "angle" << 3;
  QTest::newRow("plane types") << "planeType" << 3;
  QTest::newRow("plane size modes") << "sizeMode" << 2;
  QTest::newRow("roi types") << "roiType" << 2;
}

void vtkKSDLMarkupsNodesTest::enumerationNames()
{
  QFETCH(QString, kind);
  QFETCH(int, count);
  // Maps a value to its name through the function of the row's kind. The functions are static
  // members of different classes, so one lambda per direction hides that from the checks below.
  auto toName = [&](int v) -> std::string {
    if (kind == "snap")
      return vtkKSDLMarkupsDisplayNode::GetSnapModeAsString(v);
    if (kind == "lineSize")
      return vtkKSDLMarkupsDisplayNode::GetCurveLineSizeModeAsString(v);
    if (kind == "curveType")
      return vtkKSDLMarkupsCurveNode::GetCurveTypeAsString(v);
    if (kind == "angle")
      return vtkKSDLMarkupsAngleNode::GetAngleMeasurementModeAsString(v);
    if (kind == "planeType")
      return vtkKSDLMarkupsPlaneNode::GetPlaneTypeAsString(v);
    if (kind == "sizeMode")
      return vtkKSDLMarkupsPlaneNode::GetSizeModeAsString(v);
    return vtkKSDLMarkupsROINode::GetROITypeAsString(v);
  };
  // The way back from name to value must have the same branches as the lambda above; a kind
  // handled in only one of them would compare two different enumerations.
  auto fromName = [&](const char* name) -> int {
    if (kind == "snap")
      return vtkKSDLMarkupsDisplayNode::GetSnapModeFromString(name);
    if (kind == "lineSize")
      return vtkKSDLMarkupsDisplayNode::GetCurveLineSizeModeFromString(name);
    if (kind == "curveType")
      return vtkKSDLMarkupsCurveNode::GetCurveTypeFromString(name);
    if (kind == "angle")
      return vtkKSDLMarkupsAngleNode::GetAngleMeasurementModeFromString(name);
    if (kind == "planeType")
      return vtkKSDLMarkupsPlaneNode::GetPlaneTypeFromString(name);
    if (kind == "sizeMode")
      return vtkKSDLMarkupsPlaneNode::GetSizeModeFromString(name);
    return vtkKSDLMarkupsROINode::GetROITypeFromString(name);
  };
  std::set<std::string> names;
  // Each value has to come back from its own name, and the size of the set then shows that the
  // names differ from one another.
  for (int v = 0; v < count; ++v)
  {
    const std::string name = toName(v);
    QVERIFY(!name.empty());
    names.insert(name);
    QCOMPARE(fromName(name.c_str()), v);
  }
  QCOMPARE(int(names.size()), count);
  // The first value past the end gives an empty name. An unknown name gives -1 here, unlike the
  // glyph types, where 0 is free to mean "none" because their numbering starts at 1.
  QVERIFY(toName(count).empty());
  QCOMPARE(fromName("no such name"), -1);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::textPropertyText()
{
  vtkNew<vtkTextProperty> style;
  // Several properties are set together, and bold, italic and shadow are not all alike, so that a
  // mix-up between fields of the text would show in the values read back.
  style->SetFontFamilyToCourier();
  style->SetFontSize(22);
  style->BoldOn();
  style->ItalicOff();
  style->ShadowOn();
  style->SetColor(1.0, 0.0, 0.5);
  style->SetBackgroundColor(0.0, 1.0, 0.0);
  style->SetBackgroundOpacity(0.25);
  const std::string text = vtkKSDLMarkupsDisplayNode::GetTextPropertyAsString(style);
  QVERIFY(text.find("font-family:Courier") != std::string::npos);

  vtkNew<vtkTextProperty> read;
  vtkKSDLMarkupsDisplayNode::UpdateTextPropertyFromString(text, read);
  QCOMPARE(read->GetFontFamily(), VTK_COURIER);
  QCOMPARE(read->GetFontSize(), 22);
  QCOMPARE(read->GetBold(), 1);
  QCOMPARE(read->GetItalic(), 0);
  QCOMPARE(read->GetShadow(), 1);
  // The tolerance leaves room for a colour channel rounded to 255 steps, where 0.5 comes back as
  // about 0.498 or 0.502. The green background channel is 1.0, which such rounding would not
  // alter, and is held to a much closer limit.
  QVERIFY(std::fabs(read->GetColor()[2] - 0.5) < 0.01);
  QVERIFY(std::fabs(read->GetBackgroundColor()[1] - 1.0) < 1e-9);
  QVERIFY(std::fabs(read->GetBackgroundOpacity() - 0.25) < 1e-9);
  // Writing the style that was read must give the same text again, so a style that is saved and
  // loaded repeatedly does not drift.
  QCOMPARE(vtkKSDLMarkupsDisplayNode::GetTextPropertyAsString(read), text);

  // Unknown fields and malformed values are skipped.
  vtkKSDLMarkupsDisplayNode::UpdateTextPropertyFromString("nonsense;font-size:abc;color:rgb(1);font-weight:normal",
    read);
  // The size stays 22 because "abc" is no number. The weight comes last in the text and is still
  // applied, which shows that reading goes on after a field it has to skip.
  QCOMPARE(read->GetFontSize(), 22);
  QCOMPARE(read->GetBold(), 0);

  // Changing the node's style modifies the node.
  vtkNew<vtkKSDLMarkupsDisplayNode> node;
  // The style is an object of its own, and changing it does not by itself touch the node. The
  // node's modification time has to rise too, or views that watch the node would miss the new font
  // size.
  const vtkMTimeType before = node->GetMTime();
  node->GetTextProperty()->SetFontSize(30);
  QVERIFY(node->GetMTime() > before);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::textFrameRoundTrip_data()
{
  // Width and frame vary independently, so a wide setting also occurs with the frame off. There
  // the width must not bring the frame back when the text is read.
  QTest::addColumn<bool>("frame");
  QTest::addColumn<int>("width");
  QTest::newRow("no frame") << false << 1;
  QTest::newRow("no frame, wide") << false << 4;
  QTest::newRow("thin frame") << true << 1;
  QTest::newRow("wide frame") << true << 3;
}

void vtkKSDLMarkupsNodesTest::textFrameRoundTrip()
{
  QFETCH(bool, frame);
  QFETCH(int, width);
  // The label frame comes back as it was, through the text and through a
  // scene file, read into a style that had the other frame setting.
  vtkNew<vtkTextProperty> style;
  style->SetFrame(frame);
  style->SetFrameWidth(width);
  const std::string text = vtkKSDLMarkupsDisplayNode::GetTextPropertyAsString(style);
  vtkNew<vtkTextProperty> read;
  read->SetFrame(!frame);
  vtkKSDLMarkupsDisplayNode::UpdateTextPropertyFromString(text, read);
  QCOMPARE(read->GetFrame(), int(frame));
  // The width is compared only when there is a frame. Without one it has no visible effect, so the
  // text is not required to carry it.
  if (frame)
  {
    QCOMPARE(read->GetFrameWidth(), width);
  }
  QCOMPARE(vtkKSDLMarkupsDisplayNode::GetTextPropertyAsString(read), text);

  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLMarkupsDisplayNode> node;
  // The same settings now go through the node's own text style and the scene's XML, which tests
  // that the node writes the style out and takes it in again.
  node->GetTextProperty()->SetFrame(frame);
  node->GetTextProperty()->SetFrameWidth(width);
  scene->AddNode(node);
  vtkSmartPointer<vtkKSDLScene> copyScene = ReadBack(scene);
  QVERIFY(copyScene);
  vtkKSDLMarkupsDisplayNode* copy = vtkKSDLMarkupsDisplayNode::SafeDownCast(copyScene->GetNodeByID(node->GetID()));
  QVERIFY(copy);
  QCOMPARE(copy->GetTextProperty()->GetFrame(), int(frame));
  if (frame)
  {
    QCOMPARE(copy->GetTextProperty()->GetFrameWidth(), width);
  }

  // A style written before, which carried the frame width alone, still reads.
  vtkNew<vtkTextProperty> earlier;
  vtkKSDLMarkupsDisplayNode::UpdateTextPropertyFromString(
    "font-family:Arial;font-size:14px;border-width:" + std::to_string(width) + "px;text-shadow:1;", earlier);
  // The size and width must be read from this text although it says nothing else about a frame.
  // Only these two values are checked; the frame flag itself is left open.
  QCOMPARE(earlier->GetFontSize(), 14);
  QCOMPARE(earlier->GetFrameWidth(), width);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::displayNodeRoundTrip()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLMarkupsDisplayNode> node;
  // Values of many kinds are set before the node is written: enumerations, numbers, flags,
  // colours, a group of four flags and the nested text style.
  node->SetGlyphType(vtkKSDLMarkupsDisplayNode::StarBurst2D);
  node->SetSnapMode(vtkKSDLMarkupsDisplayNode::SnapModeUnconstrained);
  node->SetCurveLineSizeMode(vtkKSDLMarkupsDisplayNode::UseLineDiameter);
  node->SetGlyphScale(4.5);
  node->SetLineColorFadingHueOffset(0.125);
  node->SetFillVisibility(false);
  node->SetSliceProjection(true);
  node->SetSliceProjectionColor(0.1, 0.2, 0.3);
  node->SetActiveColor(0.9, 0.8, 0.7);
  node->SetLineDirectionMarkerForward(false);
  // The flags alternate, so reading back the first as false and the last as true also shows that
  // their order was kept.
  node->SetRotationHandleComponentVisibility(false, true, false, true);
  node->SetInteractionHandleScale(7.0);
  node->GetTextProperty()->SetFontSize(19);
  node->SetColor(0.2, 0.4, 0.6);
  scene->AddNode(node);
  // The plane display node has properties of its own. Saving it in the same scene checks that
  // these are written as well as the common ones.
  vtkNew<vtkKSDLMarkupsPlaneDisplayNode> planeDisplay;
  planeDisplay->SetNormalVisibility(false);
  planeDisplay->SetNormalOpacity(0.4);
  scene->AddNode(planeDisplay);

  vtkSmartPointer<vtkKSDLScene> read = ReadBack(scene);
  QVERIFY(read);
  vtkKSDLMarkupsDisplayNode* copy = vtkKSDLMarkupsDisplayNode::SafeDownCast(read->GetNodeByID(node->GetID()));
  QVERIFY(copy);
  QCOMPARE(copy->GetGlyphType(), int(vtkKSDLMarkupsDisplayNode::StarBurst2D));
  QCOMPARE(copy->GetSnapMode(), int(vtkKSDLMarkupsDisplayNode::SnapModeUnconstrained));
  QCOMPARE(copy->GetCurveLineSizeMode(), int(vtkKSDLMarkupsDisplayNode::UseLineDiameter));
  // QCOMPARE allows doubles a relative difference of only about 1e-12, so the scene text has to
  // carry numbers with nearly full precision. Values such as 0.3 and 0.4, which have no exact
  // binary form, would expose a shortened output.
  QCOMPARE(copy->GetGlyphScale(), 4.5);
  QCOMPARE(copy->GetLineColorFadingHueOffset(), 0.125);
  QCOMPARE(copy->GetFillVisibility(), false);
  QCOMPARE(copy->GetSliceProjection(), true);
  QCOMPARE(copy->GetSliceProjectionColor()[2], 0.3);
  QCOMPARE(copy->GetActiveColor()[0], 0.9);
  QCOMPARE(copy->GetLineDirectionMarkerForward(), false);
  QCOMPARE(copy->GetRotationHandleComponentVisibility()[0], false);
  QCOMPARE(copy->GetRotationHandleComponentVisibility()[3], true);
  QCOMPARE(copy->GetInteractionHandleScale(), 7.0);
  QCOMPARE(copy->GetTextProperty()->GetFontSize(), 19);
  QCOMPARE(copy->GetColor()[1], 0.4);
  vtkKSDLMarkupsPlaneDisplayNode* planeCopy =
    vtkKSDLMarkupsPlaneDisplayNode::SafeDownCast(read->GetNodeByID(planeDisplay->GetID()));
  QVERIFY(planeCopy);
  QCOMPARE(planeCopy->GetNormalVisibility(), false);
  QCOMPARE(planeCopy->GetNormalOpacity(), 0.4);

  // A copy carries every property.
  vtkNew<vtkKSDLMarkupsDisplayNode> other;
  // Copying goes from node to node without any text, so a property can survive the file and still
  // be lost here, or the other way round. The target belongs to no scene.
  other->CopyContent(node);
  QCOMPARE(other->GetGlyphType(), node->GetGlyphType());
  QCOMPARE(other->GetSliceProjectionColor()[1], 0.2);
  QCOMPARE(other->GetTextProperty()->GetFontSize(), 19);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::defaultDisplayNodes()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLMarkupsFiducialNode> points;
  vtkNew<vtkKSDLMarkupsPlaneNode> plane;
  vtkNew<vtkKSDLMarkupsROINode> roi;
  points->CreateDefaultDisplayNodes(); // no scene: nothing
  QVERIFY(!points->GetDisplayNode());
  // A node has to be in a scene before it can get display nodes, since the scene is where the new
  // nodes are kept. The calls below are the same as the one that did nothing above.
  scene->AddNode(points);
  scene->AddNode(plane);
  scene->AddNode(roi);
  points->CreateDefaultDisplayNodes();
  plane->CreateDefaultDisplayNodes();
  roi->CreateDefaultDisplayNodes();
  QVERIFY(points->GetMarkupsDisplayNode());
  // The class name is compared instead of using SafeDownCast, because the cast would also accept a
  // derived display node. Points have to get the plain class, while plane and ROI get their own.
  QCOMPARE(std::string(points->GetDisplayNode()->GetClassName()), std::string("vtkKSDLMarkupsDisplayNode"));
  QVERIFY(vtkKSDLMarkupsPlaneDisplayNode::SafeDownCast(plane->GetDisplayNode()));
  QVERIFY(vtkKSDLMarkupsROIDisplayNode::SafeDownCast(roi->GetDisplayNode()));
  // A second call adds nothing.
  const int displayNodes = scene->GetNumberOfNodesByClass("vtkKSDLMarkupsDisplayNode");
  points->CreateDefaultDisplayNodes();
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLMarkupsDisplayNode"), displayNodes);
  // Scale handles are for the markups that have a size.
  QVERIFY(!points->GetMarkupsDisplayNode()->GetScaleHandlesSupported());
  QVERIFY(roi->GetMarkupsDisplayNode()->GetScaleHandlesSupported());
  QVERIFY(plane->GetMarkupsDisplayNode()->GetScaleHandlesSupported());
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::lineLength()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLMarkupsLineNode> line;
  scene->AddNode(line);
  // The measurement is fetched once, before there are any points, and read again after each
  // change. The node therefore has to update this same object in place rather than replace it.
  vtkKSDLMeasurement* length = line->GetMeasurement("length");
  QVERIFY(length);
  QCOMPARE(length->GetValueDefined(), false);
  line->AddControlPoint(0.0, 0.0, 0.0);
  // One point is not enough for a length, and the result code tells this apart from a measurement
  // that was computed.
  QCOMPARE(length->GetLastComputationResult(), int(vtkKSDLMeasurement::InsufficientInput));
  line->AddControlPoint(3.0, 4.0, 0.0);
  QCOMPARE(length->GetLastComputationResult(), int(vtkKSDLMeasurement::OK));
  // The points form a 3-4-5 triangle with the axes, so the length is exactly 5.
  QCOMPARE(length->GetValue(), 5.0);
  QCOMPARE(line->GetLineLengthWorld(), 5.0);
  // The default text shows four significant digits, not a fixed number of decimals: 5 appears as
  // 5.000 here and 24 as 24.00 at the end of the test.
  QCOMPARE(QString::fromStdString(length->GetValueWithUnitsAsPrintableString()), QString("5.000mm"));
  // Moving a point recomputes it.
  line->SetNthControlPointPosition(1, 0.0, 0.0, 12.0);
  QCOMPARE(length->GetValue(), 12.0);
  // World length: a parent transform that scales by 2.
  vtkNew<vtkKSDLTransformNode> scale;
  vtkNew<vtkMatrix4x4> matrix;
  // Only the diagonal is changed, so the matrix scales the three axes alike and the local length
  // of 12 becomes 24 in the world.
  matrix->SetElement(0, 0, 2.0);
  matrix->SetElement(1, 1, 2.0);
  matrix->SetElement(2, 2, 2.0);
  scale->SetMatrixTransformToParent(matrix);
  scene->AddNode(scale);
  line->SetAndObserveTransformNodeID(scale->GetID());
  QCOMPARE(line->GetMeasurement("length")->GetValue(), 24.0);
  // An undefined point makes the value undefined; a disabled measurement is not computed.
  line->UnsetNthControlPointPosition(0);
  QCOMPARE(length->GetValueDefined(), false);
  // Restoring brings back the position the point had before it was unset, so the length returns to
  // 24 without new coordinates being given.
  line->RestoreNthControlPointPosition(0);
  QCOMPARE(length->GetValue(), 24.0);
  // Measurement 0 is the length. Switching it off clears its value at once and takes it out of the
  // label text; switching it on again must compute it without any point being moved.
  line->SetNthMeasurementEnabled(0, false);
  QCOMPARE(length->GetValueDefined(), false);
  QCOMPARE(line->GetNumberOfEnabledMeasurements(), 0);
  QVERIFY(line->GetPropertiesLabelText().empty());
  line->SetNthMeasurementEnabled(0, true);
  QCOMPARE(QString::fromStdString(line->GetPropertiesLabelText()), QString("length: 24.00mm"));
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::angleModes_data()
{
  QTest::addColumn<int>("mode");
  QTest::addColumn<double>("axisZ");
  QTest::addColumn<double>("expected");
  // Arms along +x and -y from the vertex: a quarter turn clockwise about +z.
  QTest::newRow("minimal") << int(vtkKSDLMarkupsAngleNode::Minimal) << 1.0 << 90.0;
  // Seen from +z, turning from +x to -y is clockwise and so counts as -90. Turning the axis round
  // reverses the sign to 90. The positive mode adds a full turn to a negative angle, -90 + 360 =
  // 270, and leaves 90 alone.
  QTest::newRow("signed, +z") << int(vtkKSDLMarkupsAngleNode::OrientedSigned) << 1.0 << -90.0;
  QTest::newRow("signed, -z") << int(vtkKSDLMarkupsAngleNode::OrientedSigned) << -1.0 << 90.0;
  QTest::newRow("positive, +z") << int(vtkKSDLMarkupsAngleNode::OrientedPositive) << 1.0 << 270.0;
  QTest::newRow("positive, -z") << int(vtkKSDLMarkupsAngleNode::OrientedPositive) << -1.0 << 90.0;
}

void vtkKSDLMarkupsNodesTest::angleModes()
{
  QFETCH(int, mode);
  QFETCH(double, axisZ);
  QFETCH(double, expected);
  vtkNew<vtkKSDLMarkupsAngleNode> angle;
  angle->AddControlPoint(10.0, 0.0, 0.0);
  // The second point is the vertex; the first and third are the ends of the arms. With only two
  // points there is no angle yet, which the next check confirms.
  angle->AddControlPoint(0.0, 0.0, 0.0);
  QCOMPARE(angle->GetMeasurement("angle")->GetValueDefined(), false);
  angle->AddControlPoint(0.0, -10.0, 0.0);
  angle->SetAngleMeasurementMode(mode);
  // The axis is given with length 2 on purpose: it has to be stored with length 1, keeping its
  // direction.
  const double axis[3] = { 0.0, 0.0, 2.0 * axisZ };
  angle->SetRotationAxis(axis);
  double stored[3];
  angle->GetRotationAxis(stored);
  QCOMPARE(stored[2], axisZ); // normalised
  QVERIFY2(std::fabs(angle->GetMeasurement("angle")->GetValue() - expected) < 1e-9,
    qPrintable(QString::number(angle->GetMeasurement("angle")->GetValue())));
  // The direct call and the measurement have to agree, since both are ways to ask for the same
  // angle.
  QVERIFY(std::fabs(angle->GetAngleDegrees() - expected) < 1e-9);
  // A fourth point is refused: an angle has three.
  QCOMPARE(angle->AddControlPoint(1.0, 1.0, 1.0), -1);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::curveLengths()
{
  vtkNew<vtkKSDLMarkupsCurveNode> curve;
  curve->SetCurveTypeToLinear();
  curve->AddControlPoint(0.0, 0.0, 0.0);
  curve->AddControlPoint(10.0, 0.0, 0.0);
  curve->AddControlPoint(10.0, 10.0, 0.0);
  // Two legs of 10 each. The call with (1, 2) further down covers the second leg alone.
  QCOMPARE(curve->GetCurveLengthWorld(), 20.0);
  QCOMPARE(curve->GetMeasurement("length")->GetValue(), 20.0);
  QCOMPARE(curve->GetCurveLengthWorld(1, 2), 10.0);

  // A spline through the same points is smooth: longer than the chord path
  // would be only by rounding the corner, never shorter than the end-to-end
  // distance, and it passes through every control point.
  curve->SetCurveTypeToCardinalSpline();
  const double spline = curve->GetCurveLengthWorld();
  // The lower bound is the straight distance between the ends, sqrt(200) or about 14.14. The upper
  // one allows the rounded corner to add a little to the 20 of the straight legs.
  QVERIFY2(spline > std::sqrt(200.0) && spline < 22.0, qPrintable(QString::number(spline)));
  vtkNew<vtkPoints> points;
  curve->GetCurvePointsWorld(points);
  QCOMPARE(int(points->GetNumberOfPoints()), 2 * curve->GetNumberOfPointsPerInterpolatingSegment() + 1);
  double p[3];
  // The sample after one full segment is control point 1, so the spline has to be at (10, 0)
  // there. The comparison with 0.0 demands an exact zero.
  points->GetPoint(curve->GetNumberOfPointsPerInterpolatingSegment(), p);
  QCOMPARE(p[0], 10.0);
  QCOMPARE(p[1], 0.0);

  // A closed square of side 10 is 40 long.
  vtkNew<vtkKSDLMarkupsClosedCurveNode> closed;
  // Four points give four sides, because the side from the last point back to the first is counted
  // too. The same points on an open curve would give 30.
  closed->SetCurveTypeToLinear();
  closed->AddControlPoint(0.0, 0.0, 0.0);
  closed->AddControlPoint(10.0, 0.0, 0.0);
  closed->AddControlPoint(10.0, 10.0, 0.0);
  closed->AddControlPoint(0.0, 10.0, 0.0);
  QCOMPARE(closed->GetCurveLengthWorld(), 40.0);
  QCOMPARE(closed->GetMeasurement("length")->GetValue(), 40.0);
  QVERIFY(closed->GetCurveClosed());
  QVERIFY(!curve->GetCurveClosed());

  // One placed point: no length.
  vtkNew<vtkKSDLMarkupsCurveNode> single;
  single->AddControlPoint(1.0, 2.0, 3.0);
  // The undefined point is in the list but has no position, so the curve still has a single usable
  // point.
  single->AddControlPointUndefined();
  QCOMPARE(single->GetCurveLengthWorld(), 0.0);
  QCOMPARE(single->GetMeasurement("length")->GetLastComputationResult(), int(vtkKSDLMeasurement::InsufficientInput));

  // Stored curve properties.
  curve->SetSurfaceCostFunctionType(vtkKSDLMarkupsCurveNode::CostFunctionInverseSquared);
  curve->SetSurfaceDistanceWeightingFunction("activeScalar * 2");
  // The tolerance is a fraction with an upper limit of 1, so 1.5 is stored as 1.0. In the same way
  // the number of points per segment cannot fall below 1, and asking for 0 gives 1. Out-of-range
  // values are pulled to the limit, not refused.
  curve->SetSurfaceConstraintMaximumSearchRadiusTolerance(1.5);
  QCOMPARE(curve->GetSurfaceConstraintMaximumSearchRadiusTolerance(), 1.0);
  curve->SetNumberOfPointsPerInterpolatingSegment(0);
  QCOMPARE(curve->GetNumberOfPointsPerInterpolatingSegment(), 1);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::curveOnSurface_data()
{
  // Each row pairs a cost function with a weighting formula and says whether the path should be
  // driven away from the costly part of the ridge.
  QTest::addColumn<int>("costFunction");
  QTest::addColumn<QString>("function");
  QTest::addColumn<bool>("detour");
  const int distance = vtkKSDLMarkupsCurveNode::CostFunctionDistance;
  // With plain distance the formula must have no influence, although it names the array that holds
  // the 1000s.
  QTest::newRow("distance") << distance << "activeScalar" << false;
  QTest::newRow("multiplicative, active scalar")
    << int(vtkKSDLMarkupsCurveNode::CostFunctionMultiplicative) << "activeScalar" << true;
  // These two rows do without the active scalars and name an array in the formula. For the inverse
  // squared cost a small value is the expensive one: 0.01 gives 1 / 0.0001 = 10000, against 1
  // elsewhere, which is why that row uses the array that is low on the ridge.
  QTest::newRow("additive, array by name") << int(vtkKSDLMarkupsCurveNode::CostFunctionAdditive) << "cost * 2" << true;
  QTest::newRow("inverse squared") << int(vtkKSDLMarkupsCurveNode::CostFunctionInverseSquared) << "ease" << true;
  // A weighting function that cannot be evaluated leaves the distance.
  QTest::newRow("function refused") << int(vtkKSDLMarkupsCurveNode::CostFunctionMultiplicative) << "cost +* (" << false;
  QTest::newRow("unknown variable") << int(vtkKSDLMarkupsCurveNode::CostFunctionMultiplicative) << "nosuch * 2"
                                    << false;
}

void vtkKSDLMarkupsNodesTest::curveOnSurface()
{
  QFETCH(int, costFunction);
  QFETCH(QString, function);
  QFETCH(bool, detour);
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLModelNode* model = nullptr;
  vtkKSDLMarkupsCurveNode* curve = RoofCurve(scene, model);
  // The cost settings are in place before the surface is attached, so the first path computed over
  // it already uses them.
  curve->SetSurfaceCostFunctionType(costFunction);
  curve->SetSurfaceDistanceWeightingFunction(function.toUtf8().constData());
  curve->SetAndObserveSurfaceConstraintNode(model);

  vtkNew<vtkPoints> points;
  curve->GetCurvePointsWorld(points);
  // The straight fallback between two control points would have just two curve points. More than
  // two shows that a path over the surface was found.
  QVERIFY(points->GetNumberOfPoints() > 2);
  // The curve runs over the roof: every point on it, from end to end.
  double p[3];
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i)
  {
    // The roof is flat on either side of the ridge and has grid points on the ridge itself, so the
    // height formula holds along its edges as well as at its corners.
    points->GetPoint(i, p);
    QVERIFY2(std::abs(p[2] - (10.0 - std::abs(p[0] - 10.0))) < 1e-9, qPrintable(QString("point %1").arg(i)));
  }
  points->GetPoint(0, p);
  // Exact comparison is possible because both control points are corners of the mesh with
  // whole-number coordinates.
  QVERIFY(p[0] == 0.0 && p[1] == 10.0 && p[2] == 0.0);
  points->GetPoint(points->GetNumberOfPoints() - 1, p);
  QVERIFY(p[0] == 20.0 && p[1] == 10.0 && p[2] == 0.0);
  // Over the ridge, it rises 1 for each step across: no path is shorter
  // than 20 steps of sqrt(2).
  const double shortest = 20.0 * std::sqrt(2.0);
  const double length = curve->GetCurveLengthWorld();
  QCOMPARE(curve->GetMeasurement("length")->GetValue(), length);
  if (!detour)
  {
    // Going straight across at y = 10 takes 20 grid edges of sqrt(2), about 28.28 in all, which
    // reaches the lower bound.
    QVERIFY2(std::abs(length - shortest) < 1e-9, qPrintable(QString::number(length)));
    return;
  }
  // The costly ridge is crossed where it is cheap (y < 2) only.
  QVERIFY2(length > shortest + 10.0, qPrintable(QString::number(length)));
  // A path without a corner exactly on x = 10 would skip the check inside the loop. This flag
  // makes sure that the crossing was really found and tested.
  bool crossed = false;
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i)
  {
    points->GetPoint(i, p);
    if (p[0] == 10.0)
    {
      QVERIFY2(p[1] < 2.0, qPrintable(QString("ridge crossed at y = %1").arg(p[1])));
      crossed = true;
    }
  }
  QVERIFY(crossed);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::curveOnSurfaceFollowsChanges()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLModelNode* model = nullptr;
  vtkKSDLMarkupsCurveNode* curve = RoofCurve(scene, model);
  // One measurement object is read after each change below, without asking the curve to update.
  // The curve therefore has to watch the surface, its mesh and its transform by itself.
  vtkKSDLMeasurement* length = curve->GetMeasurement("length");
  // Without a surface the curve is straight.
  QCOMPARE(length->GetValue(), 20.0);
  const double overRidge = 20.0 * std::sqrt(2.0);
  curve->SetAndObserveSurfaceConstraintNode(model);
  QVERIFY(std::abs(length->GetValue() - overRidge) < 1e-9);

  // The surface lifted by 5 (new mesh): the curve climbs to it and back.
  model->SetAndObservePolyData(RoofMesh(5.0));
  QVERIFY2(std::abs(length->GetValue() - (overRidge + 10.0)) < 1e-9, qPrintable(QString::number(length->GetValue())));
  // Its transform moves it back down.
  vtkKSDLTransformNode* transform =
    vtkKSDLTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLLinearTransformNode"));
  QVERIFY(transform);
  vtkNew<vtkMatrix4x4> down;
  // The entry in the third row of the last column is the shift along z. It cancels the lift, so
  // the surface is back at its first height in the world although its mesh is unchanged.
  down->SetElement(2, 3, -5.0);
  transform->SetMatrixTransformToParent(down);
  model->SetAndObserveTransformNodeID(transform->GetID());
  QVERIFY2(std::abs(length->GetValue() - overRidge) < 1e-9, qPrintable(QString::number(length->GetValue())));
  // Without the transform the mesh is 5 above the control points again, the distance that the two
  // search radius checks below depend on.
  model->SetAndObserveTransformNodeID(nullptr);

  // Control points farther from the surface than the search radius (a
  // tenth of the 30 mm diagonal) are not joined over it.
  curve->SetSurfaceConstraintMaximumSearchRadiusTolerance(0.1);
  // The box around the roof is 20 x 20 x 10, with a diagonal of 30. A tolerance of 0.1 reaches 3,
  // short of the gap of 5, so the curve falls back to the straight line. A tolerance of 0.25
  // reaches 7.5 and finds the surface again.
  QCOMPARE(length->GetValue(), 20.0);
  curve->SetSurfaceConstraintMaximumSearchRadiusTolerance(0.25);
  QVERIFY(std::abs(length->GetValue() - (overRidge + 10.0)) < 1e-9);
  // A moved control point is followed; other curve types stay straight.
  curve->SetNthControlPointPosition(1, 20.0, 0.0, 5.0);
  QVERIFY(length->GetValue() > overRidge + 5.0);
  curve->SetCurveTypeToLinear();
  // The straight line from (0, 10, 0) to (20, 0, 5) has the squared length 400 + 100 + 25 = 525,
  // about 22.91. The same value returns at the end, when the type asks for a surface but there is
  // none.
  QVERIFY(std::abs(length->GetValue() - std::sqrt(525.0)) < 1e-9);
  curve->SetCurveTypeToShortestDistanceOnSurface();
  curve->SetAndObserveSurfaceConstraintNode(nullptr);
  QVERIFY(std::abs(length->GetValue() - std::sqrt(525.0)) < 1e-9);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::curveResampling()
{
  vtkNew<vtkKSDLMarkupsCurveNode> curve;
  curve->SetCurveTypeToLinear();
  curve->AddControlPoint(0.0, 0.0, 0.0, "start");
  curve->AddControlPoint(10.0, 0.0, 0.0);
  curve->AddControlPoint(10.0, 10.0, 0.0);
  // A spacing of zero could never reach the end of the curve. It is refused, and the three points
  // stay for the call that follows.
  QVERIFY(!curve->ResampleCurveWorld(0.0));
  QVERIFY(curve->ResampleCurveWorld(2.5));
  // 20 mm in steps of 2.5: nine points, the ends kept.
  QCOMPARE(curve->GetNumberOfControlPoints(), 9);
  // The first point keeps its label, so resampling moves and adds points but does not start the
  // list afresh.
  QCOMPARE(curve->GetNthControlPointLabel(0), std::string("start"));
  double p[3];
  curve->GetNthControlPointPosition(8, p);
  QCOMPARE(p[0], 10.0);
  QCOMPARE(p[1], 10.0);
  // The distance between neighbours is measured straight. It equals the spacing everywhere because
  // 2.5 divides each leg of 10 evenly, which puts a sample exactly on the corner. A spacing that
  // skipped the corner would cut it and give a shorter step there.
  for (int n = 0; n + 1 < curve->GetNumberOfControlPoints(); ++n)
  {
    double a[3], b[3];
    curve->GetNthControlPointPosition(n, a);
    curve->GetNthControlPointPosition(n + 1, b);
    const double step = std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
    QVERIFY2(std::fabs(step - 2.5) < 1e-9, qPrintable(QString::number(step)));
  }
  // With the corner kept, the resampled curve follows the old one exactly and its length does not
  // change.
  QCOMPARE(curve->GetMeasurement("length")->GetValue(), 20.0);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::resamplePoints_data()
{
  QTest::addColumn<bool>("closed");
  QTest::addColumn<double>("spacing");
  // The third number of a sample tells where it came from: the index of the input point before it
  // plus the fraction of the way to the next. The sample at 12 mm lies 2 mm into the second side
  // of 10 mm, so it has 1.2.
  QTest::addColumn<QVector<double>>("expected"); // x, y, pedigree per sample
  // Open: (0,0) (10,0) (10,10); the rest after 20 mm is dropped.
  QTest::newRow("open") << false << 4.0
                        << QVector<double>{ 0, 0, 0, 4, 0, 0.4, 8, 0, 0.8, 10, 2, 1.2, 10, 6, 1.6, 10, 10, 2.0 };
  // Closed: the square's 40 mm, with the way back to the start.
  QTest::newRow("closed") << true << 15.0 << QVector<double>{ 0, 0, 0, 10, 5, 1.5, 0, 10, 3.0 };
  // An empty list stands for a refused call; the test takes the expected return value from it.
  QTest::newRow("no spacing") << false << 0.0 << QVector<double>{};
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::resamplePoints()
{
  QFETCH(bool, closed);
  QFETCH(double, spacing);
  QFETCH(QVector<double>, expected);
  vtkNew<vtkPoints> square;
  // vtkPoints stores single precision by default, which holds about seven digits. Double precision
  // is set on both the input and the output so that the samples can be compared to 1e-9.
  square->SetDataTypeToDouble();
  square->InsertNextPoint(0, 0, 0);
  square->InsertNextPoint(10, 0, 0);
  square->InsertNextPoint(10, 10, 0);
  // The fourth corner is needed only for the closed square. The open rows end at (10, 10), after
  // two sides.
  if (closed)
  {
    square->InsertNextPoint(0, 10, 0);
  }
  vtkNew<vtkPoints> samples;
  samples->SetDataTypeToDouble();
  vtkNew<vtkDoubleArray> pedigree;
  const bool resampled = vtkKSDLMarkupsCurveNode::ResamplePoints(square, samples, spacing, closed, pedigree);
  QCOMPARE(resampled, !expected.isEmpty());
  if (!resampled)
  {
    // In the refused row the test also tries a single point with a valid spacing. One point has no
    // length to divide, so that is refused too.
    vtkNew<vtkPoints> single;
    single->InsertNextPoint(1, 2, 3);
    QVERIFY(!vtkKSDLMarkupsCurveNode::ResamplePoints(single, samples, 1.0, false));
    return;
  }
  QCOMPARE(samples->GetNumberOfPoints(), vtkIdType(expected.size() / 3));
  // The pedigree array must have one value per sample, or the loop below would read past its end.
  QCOMPARE(pedigree->GetNumberOfTuples(), samples->GetNumberOfPoints());
  for (vtkIdType i = 0; i < samples->GetNumberOfPoints(); ++i)
  {
    double p[3];
    samples->GetPoint(i, p);
    QVERIFY2(std::fabs(p[0] - expected[3 * i]) < 1e-9 && std::fabs(p[1] - expected[3 * i + 1]) < 1e-9,
      qPrintable(QString("sample %1 at %2 %3").arg(i).arg(p[0]).arg(p[1])));
    QVERIFY(std::fabs(pedigree->GetValue(i) - expected[3 * i + 2]) < 1e-9);
  }
  // The same samples without the pedigree.
  vtkNew<vtkPoints> again;
  QVERIFY(vtkKSDLMarkupsCurveNode::ResamplePoints(square, again, spacing, closed));
  QCOMPARE(again->GetNumberOfPoints(), samples->GetNumberOfPoints());
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::curvePointsOfControlPoints()
{
  vtkNew<vtkKSDLMarkupsCurveNode> curve;
  // Ten samples per segment make the expected indices easy to read: each further placed point is
  // 10 higher.
  curve->SetNumberOfPointsPerInterpolatingSegment(10);
  curve->AddControlPoint(0.0, 0.0, 0.0);
  curve->AddControlPointUndefined();
  curve->AddControlPoint(10.0, 5.0, 0.0);
  curve->AddControlPoint(20.0, 0.0, 3.0);
  vtkNew<vtkPoints> points;
  curve->GetCurvePointsWorld(points);
  // The undefined point has no place on the curve and gives -1. It does not take up a segment
  // either: points 2 and 3 are the second and third placed ones, so they are at 10 and 20, not at
  // 20 and 30.
  const int expected[] = { 0, -1, 10, 20 };
  for (int k = 0; k < 4; ++k)
  {
    const vtkIdType index = curve->GetCurvePointIndexFromControlPointIndex(k);
    QCOMPARE(index, vtkIdType(expected[k]));
    if (index >= 0)
    {
      double onCurve[3], control[3];
      points->GetPoint(index, onCurve);
      curve->GetNthControlPointPositionWorld(k, control);
      // The limit is wider than elsewhere because the points object keeps its default single
      // precision, while the control point is read in double precision.
      QVERIFY(std::sqrt(vtkMath::Distance2BetweenPoints(onCurve, control)) < 1e-4);
    }
  }
  // Indices on either side of the list get the same -1 as an undefined point, so one test for a
  // negative index covers all these cases.
  QCOMPARE(curve->GetCurvePointIndexFromControlPointIndex(4), vtkIdType(-1));
  QCOMPARE(curve->GetCurvePointIndexFromControlPointIndex(-1), vtkIdType(-1));
  curve->SetCurveTypeToLinear();
  // A linear curve has one curve point per placed control point. Control point 3 is the third
  // placed one and so has the index 2.
  QCOMPARE(curve->GetCurvePointIndexFromControlPointIndex(3), vtkIdType(2));
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::curveFrames()
{
  // A bend in the axial plane, moved 5 mm up by its parent transform.
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLTransformNode> up;
  scene->AddNode(up);
  vtkNew<vtkMatrix4x4> shift;
  // The entry is the shift along z. It moves the curve without turning it, so the directions of
  // the frames stay the same while their positions change.
  shift->SetElement(2, 3, 5.0);
  up->SetMatrixTransformToParent(shift);
  vtkNew<vtkKSDLMarkupsCurveNode> curve;
  scene->AddNode(curve);
  curve->SetAndObserveTransformNodeID(up->GetID());
  curve->AddControlPoint(0.0, 0.0, 0.0);
  curve->AddControlPoint(20.0, 0.0, 0.0);
  curve->AddControlPoint(20.0, 20.0, 0.0);
  vtkPolyData* world = curve->GetCurveWorld();
  vtkNew<vtkPoints> points;
  curve->GetCurvePointsWorld(points);
  QCOMPARE(world->GetNumberOfPoints(), points->GetNumberOfPoints());
  // The whole curve is one polyline cell, not a cell per step. The three direction arrays are
  // attached to its points.
  QCOMPARE(world->GetNumberOfLines(), vtkIdType(1));
  QVERIFY(world->GetPointData()->GetArray("Normals") && world->GetPointData()->GetArray("Binormals") &&
          world->GetPointData()->GetArray("Tangents"));
  vtkNew<vtkMatrix4x4> frame;
  for (vtkIdType i = 0; i < world->GetNumberOfPoints(); ++i)
  {
    // The matrix places a local frame on the curve: its first three columns are the normal, the
    // binormal and the tangent, the fourth is the position of the curve point.
    QVERIFY(curve->GetCurvePointToWorldTransformAtPointIndex(i, frame));
    double p[3];
    points->GetPoint(i, p);
    double columns[3][3];
    for (int c = 0; c < 3; ++c)
    {
      for (int r = 0; r < 3; ++r)
      {
        // The element is read by row and column but stored by column first, so each of the three
        // directions lies in one array that vtkMath can take as a vector.
        columns[c][r] = frame->GetElement(r, c);
      }
      // Here c is used as a row: the three rows of the last column are the x, y and z of the curve
      // point. The limit is wider than for the unit length because the points are held in single
      // precision.
      QVERIFY(std::fabs(frame->GetElement(c, 3) - p[c]) < 1e-6);
      QVERIFY(std::fabs(vtkMath::Norm(columns[c]) - 1.0) < 1e-9);
    }
    QVERIFY(std::fabs(p[2] - 5.0) < 1e-9);
    // In a plane curve the normal stays across the plane; binormal = tangent x normal.
    QVERIFY(std::fabs(columns[0][2] - 1.0) < 1e-9);
    double cross[3];
    // The order of the factors matters. Swapping them would give the opposite vector and turn the
    // right-handed frame into a left-handed one.
    vtkMath::Cross(columns[2], columns[0], cross);
    QVERIFY(std::sqrt(vtkMath::Distance2BetweenPoints(cross, columns[1])) < 1e-9);
    // The last point has no following point to give a direction, so the comparison stops one short
    // of it.
    if (i + 1 < world->GetNumberOfPoints())
    {
      double next[3];
      points->GetPoint(i + 1, next);
      double forward[3] = { next[0] - p[0], next[1] - p[1], next[2] - p[2] };
      vtkMath::Normalize(forward);
      // The tangent belongs to the point and the step to the gap behind it, so in the bend they
      // differ a little. A product above 0.9 keeps them within about 26 degrees and rules out a
      // tangent that points backwards.
      QVERIFY(vtkMath::Dot(forward, columns[2]) > 0.9);
    }
  }
  frame->Identity();
  // A recognisable value goes into the matrix before the refused call, to show that an index past
  // the end leaves the caller's matrix as it was.
  frame->SetElement(0, 3, 7.0);
  QVERIFY(!curve->GetCurvePointToWorldTransformAtPointIndex(world->GetNumberOfPoints(), frame));
  QCOMPARE(frame->GetElement(0, 3), 7.0);
  vtkNew<vtkKSDLMarkupsCurveNode> empty;
  // A curve without points still returns a data object, which is empty rather than null, so
  // callers can ask for its size without a check.
  QCOMPARE(empty->GetCurveWorld()->GetNumberOfPoints(), vtkIdType(0));
  QVERIFY(!empty->GetCurvePointToWorldTransformAtPointIndex(0, frame));
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::planeGeometry()
{
  vtkNew<vtkKSDLMarkupsPlaneNode> plane;
  // A new plane is given by one point and a normal, so it takes a single point. The limit follows
  // the plane type and changes when the type does.
  QCOMPARE(plane->GetMaximumNumberOfControlPoints(), 1);
  double normal[3], origin[3];
  QVERIFY(!plane->GetNormal(normal)); // nothing placed
  plane->AddControlPoint(1.0, 2.0, 3.0);
  QVERIFY(plane->GetNormal(normal));
  // The normal points along +z until something else is set, but it is reported only once the plane
  // has a point.
  QCOMPARE(normal[2], 1.0);
  plane->FlipNormal();
  plane->GetNormal(normal);
  QCOMPARE(normal[2], -1.0);

  // The point already placed stays and becomes the first of the three, so two more complete the
  // plane.
  plane->SetPlaneType(vtkKSDLMarkupsPlaneNode::PlaneType3Points);
  QCOMPARE(plane->GetMaximumNumberOfControlPoints(), 3);
  plane->AddControlPoint(2.0, 2.0, 3.0);
  QVERIFY(!plane->GetNormal(normal)); // two points
  plane->AddControlPoint(1.0, 3.0, 3.0);
  QVERIFY(plane->GetNormal(normal));
  // The edges from the first point run along +x and +y, and their cross product is +z. The flip
  // made while the plane was of the other type no longer shows, since the normal now comes from
  // the order of the points.
  QCOMPARE(normal[2], 1.0); // counter-clockwise seen from +z
  QVERIFY(plane->GetOrigin(origin));
  // The origin is at x = 1, as the first point is; the mean of the three points would lie at 4 /
  // 3.
  QCOMPARE(origin[0], 1.0);
  plane->FlipNormal();
  plane->GetNormal(normal);
  QCOMPARE(normal[2], -1.0);

  // Bounds and size follow each other; a minimum above its maximum is swapped.
  plane->SetSize(40.0, 20.0);
  double bounds[4];
  plane->GetPlaneBounds(bounds);
  QCOMPARE(bounds[0], -20.0);
  QCOMPARE(bounds[3], 10.0);
  // Bounds need not be even about the origin. The size is the difference of each pair: 5 - (-5) =
  // 10 once the first pair is in order, and 30 - 0 = 30.
  plane->SetPlaneBounds(5.0, -5.0, 0.0, 30.0);
  plane->GetPlaneBounds(bounds);
  QCOMPARE(bounds[0], -5.0);
  QCOMPARE(bounds[1], 5.0);
  QCOMPARE(plane->GetSize()[0], 10.0);
  QCOMPARE(plane->GetSize()[1], 30.0);
  plane->SetSizeMode(vtkKSDLMarkupsPlaneNode::SizeModeAbsolute);
  QCOMPARE(plane->GetSizeMode(), int(vtkKSDLMarkupsPlaneNode::SizeModeAbsolute));

  // Collinear points give no normal.
  vtkNew<vtkKSDLMarkupsPlaneNode> line;
  line->SetPlaneType(vtkKSDLMarkupsPlaneNode::PlaneType3Points);
  line->AddControlPoint(0.0, 0.0, 0.0);
  line->AddControlPoint(1.0, 0.0, 0.0);
  line->AddControlPoint(2.0, 0.0, 0.0);
  // Both edges from the first point run along x, so their cross product has no length and gives no
  // direction. The call says so by returning false.
  QVERIFY(!line->GetNormal(normal));
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::planeFit()
{
  vtkNew<vtkKSDLMarkupsPlaneNode> plane;
  plane->SetPlaneType(vtkKSDLMarkupsPlaneNode::PlaneTypePlaneFit);
  // Here -1 means no limit, since a fit can use as many points as are given.
  QCOMPARE(plane->GetMaximumNumberOfControlPoints(), -1);
  // Points on the plane x = 5.
  const double points[5][3] = { { 5, 0, 0 }, { 5, 10, 0 }, { 5, 10, 10 }, { 5, 0, 10 }, { 5, 5, 5 } };
  for (const auto& p : points)
  {
    plane->AddControlPoint(p[0], p[1], p[2]);
  }
  double normal[3], origin[3];
  QVERIFY(plane->GetNormal(normal));
  // A fit settles the line of the normal but not which side it points to, so the absolute value is
  // compared.
  QVERIFY2(std::fabs(std::fabs(normal[0]) - 1.0) < 1e-9, qPrintable(QString::number(normal[0])));
  QVERIFY(plane->GetOrigin(origin));
  QCOMPARE(origin[0], 5.0);
  // The y values 0, 10, 10, 0 and 5 have the mean 5, so the origin is the centre of the points and
  // not the first of them, which has y = 0.
  QCOMPARE(origin[1], 5.0);
  // Since the sign is not known beforehand, it is remembered and the flip is checked against it.
  const double before = normal[0];
  plane->FlipNormal();
  plane->GetNormal(normal);
  QCOMPARE(normal[0], -before);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::roiType()
{
  vtkNew<vtkKSDLMarkupsROINode> roi;
  QCOMPARE(roi->GetROIType(), int(vtkKSDLMarkupsROINode::ROITypeBox));
  roi->SetROIType(vtkKSDLMarkupsROINode::ROITypeBoundingBox);
  QCOMPARE(roi->GetROIType(), int(vtkKSDLMarkupsROINode::ROITypeBoundingBox));
  // The number 7 names no type and is ignored, so the bounding box type set before remains.
  roi->SetROIType(7);
  QCOMPARE(roi->GetROIType(), int(vtkKSDLMarkupsROINode::ROITypeBoundingBox));
  roi->SetXYZ(1.0, 2.0, 3.0);
  // A radius is half the size along its axis, so the bounds are the centre minus and plus the
  // radius: 1 - 4 = -3 at the low end of x, and 3 + 6 = 9 at the high end of z.
  roi->SetRadiusXYZ(4.0, 5.0, 6.0);
  double center[3], bounds[6];
  roi->GetXYZ(center);
  QCOMPARE(center[2], 3.0);
  roi->GetBounds(bounds);
  QCOMPARE(bounds[0], -3.0);
  QCOMPARE(bounds[5], 9.0);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::hardeningKeepsPlanesAndROIsWhereShown_data()
{
  // Four numbers in the order RotateWXYZ takes them. A row without rotation still has to name an
  // axis, so the scaling row gives 0 degrees about z.
  QTest::addColumn<QList<double>>("rotation"); // angle in degrees, axis
  QTest::addColumn<QList<double>>("translation");
  QTest::addColumn<QList<double>>("scale");
  QTest::addColumn<bool>("nonLinear");
  const QList<double> none = { 0.0, 0.0, 0.0 };
  const QList<double> unit = { 1.0, 1.0, 1.0 };
  QTest::newRow("rotation") << QList<double>{ 90.0, 0.0, 0.0, 1.0 } << none << unit << false;
  QTest::newRow("rotation and translation")
    << QList<double>{ 180.0, 1.0, 0.0, 0.0 } << QList<double>{ 5.0, -7.0, 11.0 } << unit << false;
  QTest::newRow("oblique rotation") << QList<double>{ 37.0, 1.0, 2.0, 3.0 } << QList<double>{ 1.0, 2.0, 3.0 } << unit
                                    << false;
  // The factors differ per axis, so the scaling changes proportions as well as size, which the
  // rotation rows do not.
  QTest::newRow("scaling") << QList<double>{ 0.0, 0.0, 0.0, 1.0 } << QList<double>{ -4.0, 0.0, 2.0 }
                           << QList<double>{ 2.0, 3.0, 0.5 } << false;
  QTest::newRow("rotation as a non-linear transform")
    << QList<double>{ 90.0, 0.0, 0.0, 1.0 } << QList<double>{ 3.0, 0.0, -1.0 } << unit << true;
}

void vtkKSDLMarkupsNodesTest::hardeningKeepsPlanesAndROIsWhereShown()
{
  QFETCH(QList<double>, rotation);
  QFETCH(QList<double>, translation);
  QFETCH(QList<double>, scale);
  QFETCH(bool, nonLinear);
  vtkNew<vtkTransform> linear;
  // vtkTransform puts each new step before the earlier ones by default, so a point is first
  // scaled, then rotated and last translated, the reverse of the order of these calls. In the
  // scaling row x = 10 becomes 10 * 2 - 4 = 16.
  linear->Translate(translation[0], translation[1], translation[2]);
  linear->RotateWXYZ(rotation[0], rotation[1], rotation[2], rotation[3]);
  linear->Scale(scale[0], scale[1], scale[2]);

  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTransformNode* transformNode =
    vtkKSDLTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTransformNode", "moved"));
  if (nonLinear)
  {
    // A thin-plate spline through the corners of a cube and their images is
    // the same map, given as a non-linear transform.
    vtkNew<vtkPoints> source;
    vtkNew<vtkPoints> target;
    for (int corner = 0; corner < 8; ++corner)
    {
      // The three lowest bits of the number choose the sign along x, y and z, so the numbers 0 to
      // 7 reach each corner once. Corner 5 has the first and third bit set and is (50, -50, 50).
      const double p[3] = { corner & 1 ? 50.0 : -50.0, corner & 2 ? 50.0 : -50.0, corner & 4 ? 50.0 : -50.0 };
      source->InsertNextPoint(p);
      // TransformPoint returns a pointer to a buffer inside the transform. It is inserted, and so
      // copied, before the next call overwrites it.
      target->InsertNextPoint(linear->TransformPoint(p));
    }
    vtkNew<vtkThinPlateSplineTransform> spline;
    // With the basis set to R the spline reproduces a linear map from landmarks that do not all
    // lie in one plane, which the corners of a cube do not.
    spline->SetBasisToR();
    spline->SetSourceLandmarks(source);
    spline->SetTargetLandmarks(target);
    transformNode->SetAndObserveTransformToParent(spline);
    // Makes sure that this row really goes through the non-linear path. If the node took the
    // spline for linear, the row would only repeat the first one.
    QVERIFY(!transformNode->IsTransformToWorldLinear());
  }
  else
  {
    transformNode->SetMatrixTransformToParent(linear->GetMatrix());
  }

  vtkKSDLMarkupsPlaneNode* pointNormal =
    vtkKSDLMarkupsPlaneNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLMarkupsPlaneNode", "point normal"));
  pointNormal->AddControlPoint(vtkVector3d(1.0, 2.0, 3.0));
  pointNormal->SetNormal(1.0, 0.0, 0.0);
  // The bounds are uneven about the origin, so a plane that was centred again during hardening
  // would be noticed.
  pointNormal->SetPlaneBounds(-5.0, 15.0, -2.0, 8.0);
  vtkKSDLMarkupsPlaneNode* fitted =
    vtkKSDLMarkupsPlaneNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLMarkupsPlaneNode", "fitted"));
  fitted->SetPlaneType(vtkKSDLMarkupsPlaneNode::PlaneTypePlaneFit);
  // The first four points lie exactly on z = 1 + 0.1 * x + 0.05 * y, and the last is 0.05 above it
  // (1.8 instead of 1.75). The fit is therefore tilted and has a small error to average, as
  // measured points would have.
  for (const vtkVector3d& p : { vtkVector3d(0, 0, 1), vtkVector3d(10, 0, 2), vtkVector3d(0, 10, 1.5),
         vtkVector3d(10, 10, 2.5), vtkVector3d(5, 5, 1.8) })
  {
    fitted->AddControlPoint(p);
  }
  vtkKSDLMarkupsROINode* roi =
    vtkKSDLMarkupsROINode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLMarkupsROINode", "box"));
  roi->SetCenter(4.0, -3.0, 6.0);
  // Three different sides, so that axes exchanged by a rotation show up in the bounds.
  roi->SetSize(10.0, 20.0, 30.0);

  // A copy of how a plane stands at one moment. It is needed because hardening changes the node
  // itself and there would be nothing left to compare with. The bounds are the node's own values
  // along the plane's axes, not world coordinates.
  struct PlaneWorld
  {
    double Origin[3];
    double Normal[3];
    double Bounds[4];
  };
  auto planeWorld = [](vtkKSDLMarkupsPlaneNode* plane) {
    PlaneWorld world;
    plane->GetOriginWorld(world.Origin);
    plane->GetNormalWorld(world.Normal);
    plane->GetPlaneBounds(world.Bounds);
    return world;
  };
  vtkKSDLMarkupsPlaneNode* planes[2] = { pointNormal, fitted };
  std::vector<PlaneWorld> shown;
  // The planes are recorded with the transform attached but not yet hardened, which is the state
  // they are shown in and that hardening has to keep.
  for (vtkKSDLMarkupsPlaneNode* plane : planes)
  {
    QVERIFY(plane->SetAndObserveTransformNodeID(transformNode->GetID()));
    shown.push_back(planeWorld(plane));
  }
  QVERIFY(roi->SetAndObserveTransformNodeID(transformNode->GetID()));
  double roiCenterShown[3];
  double roiBoundsShown[6];
  roi->GetCenterWorld(roiCenterShown);
  // These are the limits of the box along the world axes, so a rotated box shows limits that
  // differ from its own size.
  roi->GetRASBounds(roiBoundsShown);

  const double tolerance = 1e-6;
  for (int n = 0; n < 2; ++n)
  {
    QVERIFY(planes[n]->HardenTransform());
    // Once hardened, the node has no parent transform. Its world position then comes from its own
    // values alone, so the comparison below tests what hardening stored.
    QVERIFY(!planes[n]->GetParentTransformNode());
    const PlaneWorld hardened = planeWorld(planes[n]);
    for (int i = 0; i < 3; ++i)
    {
      // The name of the node is the failure message, which tells the two planes apart within a
      // row.
      QVERIFY2(std::fabs(hardened.Origin[i] - shown[n].Origin[i]) < tolerance, planes[n]->GetName());
      QVERIFY2(std::fabs(hardened.Normal[i] - shown[n].Normal[i]) < tolerance, planes[n]->GetName());
    }
    for (int i = 0; i < 4; ++i)
    {
      // The bounds are expected to come through unchanged and are held to QCOMPARE's close limit,
      // in the scaling row as well. Hardening moves and turns the plane but does not resize it.
      QCOMPARE(hardened.Bounds[i], shown[n].Bounds[i]);
    }
  }

  QVERIFY(roi->HardenTransform());
  double center[3];
  double bounds[6];
  roi->GetCenterWorld(center);
  roi->GetRASBounds(bounds);
  // The centre alone would not notice a lost rotation, since a box can turn about its centre
  // without moving it. The bounds checked next do notice.
  for (int i = 0; i < 3; ++i)
  {
    QVERIFY(std::fabs(center[i] - roiCenterShown[i]) < tolerance);
  }
  // With a quarter turn about z, the box of 10 x 20 x 30 spans 20 along x and 10 along y. Had only
  // the centre and size been kept, these limits would be those of the unturned box.
  for (int i = 0; i < 6; ++i)
  {
    QVERIFY2(std::fabs(bounds[i] - roiBoundsShown[i]) < tolerance,
      qPrintable(QString("bound %1: %2 shown %3").arg(i).arg(bounds[i]).arg(roiBoundsShown[i])));
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::measurementText()
{
  vtkNew<vtkKSDLMeasurement> measurement;
  measurement->SetName("area");
  measurement->SetUnits("cm2");
  // Without a value there is nothing to print, so this text is empty, while the longer text names
  // the state of the measurement in place of a number.
  QVERIFY(measurement->GetValueWithUnitsAsPrintableString().empty());
  QCOMPARE(QString::fromStdString(measurement->GetMeasurementAsPrintableString()), QString("area: NoChange"));
  measurement->SetValue(3.14159);
  QCOMPARE(QString::fromStdString(measurement->GetValueWithUnitsAsPrintableString()), QString("3.142cm2"));
  // The format receives the value first and the units second, so it must use them in that order.
  // This one replaces the default of four significant digits with one decimal and puts a space
  // before the units.
  measurement->SetPrintFormat("%.1f %s");
  QCOMPARE(QString::fromStdString(measurement->GetMeasurementAsPrintableString()), QString("area: 3.1 cm2"));
  // A format asking for more arguments than a value and units is not used.
  measurement->SetPrintFormat("%f %s %s %d");
  // Using such a format would read arguments that were never passed. The check asks only that some
  // text still comes out, not what it looks like.
  QVERIFY(!measurement->GetValueWithUnitsAsPrintableString().empty());
  measurement->ClearValue();
  QCOMPARE(measurement->GetValueDefined(), false);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::measurementsInLengthUnit_data()
{
  QTest::addColumn<QString>("className");
  // The expected length is in millimetres whatever unit is displayed. The test works out the
  // displayed texts from it.
  QTest::addColumn<double>("expectedMm");
  QTest::newRow("line") << "vtkKSDLMarkupsLineNode" << 50.0;
  QTest::newRow("curve") << "vtkKSDLMarkupsCurveNode" << 70.0;
  QTest::newRow("closed curve") << "vtkKSDLMarkupsClosedCurveNode" << 120.0;
}

void vtkKSDLMarkupsNodesTest::measurementsInLengthUnit()
{
  QFETCH(QString, className);
  QFETCH(double, expectedMm);
  vtkNew<vtkKSDLScene> scene;
  // The selection node is one of the scene's default singletons and is found by its fixed ID, so
  // they have to be created before the lookup.
  scene->AddDefaultSingletons();
  vtkKSDLSelectionNode* selection =
    vtkKSDLSelectionNode::SafeDownCast(scene->GetNodeByID("vtkKSDLSelectionNodeSingleton"));
  QVERIFY(selection);
  vtkNew<vtkKSDLUnitNode> unit;
  unit->SetSuffix("cm");
  unit->SetPrecision(4);
  // The coefficient turns the stored millimetres into the displayed unit: 50 * 0.1 = 5, which four
  // decimals show as 5.0000 cm.
  unit->SetDisplayCoefficient(0.1);
  scene->AddNode(unit);
  // The selection node links the quantity "length" to a unit node by ID. The unit has to be in the
  // scene first, because it gets its ID there.
  selection->SetUnitNodeID("length", unit->GetID());

  vtkKSDLMarkupsNode* markups = vtkKSDLMarkupsNode::SafeDownCast(scene->AddNewNodeByClass(className.toStdString()));
  QVERIFY(markups);
  if (vtkKSDLMarkupsCurveNode* curve = vtkKSDLMarkupsCurveNode::SafeDownCast(markups))
  {
    // A smooth curve would round the corner of the triangle and miss the exact leg lengths. A line
    // node has no curve type, so the cast gives null and this step is skipped.
    curve->SetCurveTypeToLinear();
  }
  // A right triangle 30 x 40 x 50: the line takes the hypotenuse, the curve
  // the two legs, the closed curve the whole outline.
  if (vtkKSDLMarkupsCurveNode::SafeDownCast(markups))
  {
    markups->AddControlPoint(30.0, 0.0, 0.0);
  }
  markups->AddControlPoint(0.0, 0.0, 0.0);
  markups->AddControlPoint(0.0, 40.0, 0.0);
  if (vtkKSDLMarkupsLineNode::SafeDownCast(markups))
  {
    // A line has only two points, so it could not hold the corner and both ends. Its first point
    // moves from the corner to the far end of the short leg, which leaves the hypotenuse of 50.
    markups->SetNthControlPointPosition(0, 30.0, 0.0, 0.0);
  }
  vtkKSDLMeasurement* length = markups->GetMeasurement("length");
  QVERIFY(length);
  QVERIFY2(std::fabs(length->GetValue() - expectedMm) < 1e-9, qPrintable(QString::number(length->GetValue())));

  // Shown in the scene's length unit; the value stays in scene millimetres.
  const QString cm = QString::number(expectedMm / 10.0, 'f', 4) + " cm";
  QCOMPARE(QString::fromStdString(markups->GetMeasurementValueAsDisplayString(length)), cm);
  QCOMPARE(QString::fromStdString(markups->GetPropertiesLabelText()), "length: " + cm);
  QCOMPARE(QString(length->GetUnits()), QString("mm"));

  // Another unit is followed at once.
  unit->SetSuffix("\xC2\xB5m");
  unit->SetPrecision(1);
  unit->SetDisplayCoefficient(1000.0);
  // No point has changed since the last text, so the text has to be made from the unit node when
  // it is asked for and not kept from before. For the line it reads "length: 50000.0" with the new
  // suffix.
  QCOMPARE(QString::fromStdString(markups->GetPropertiesLabelText()),
    "length: " + QString::number(expectedMm * 1000.0, 'f', 1) + QString::fromUtf8(" \xC2\xB5m"));

  // Without a length unit the measurement prints itself.
  selection->SetUnitNodeID("length", nullptr);
  QCOMPARE(QString::fromStdString(markups->GetPropertiesLabelText()),
    "length: " + QString::fromStdString(length->GetValueWithUnitsAsPrintableString()));

  // An angle is not a length.
  selection->SetUnitNodeID("length", unit->GetID());
  vtkKSDLMarkupsAngleNode* angle =
    vtkKSDLMarkupsAngleNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLMarkupsAngleNode"));
  angle->AddControlPoint(10.0, 0.0, 0.0);
  angle->AddControlPoint(0.0, 0.0, 0.0);
  angle->AddControlPoint(0.0, 10.0, 0.0);
  QCOMPARE(QString::fromStdString(angle->GetPropertiesLabelText()), QString("angle: 90.0deg"));
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::pointOperationsAndEvents()
{
  // The event numbers are part of the interface. Pinning them here ties the names to the bare
  // numbers that the rest of this test uses to observe and count.
  QCOMPARE(int(vtkKSDLMarkupsNode::PointAddedEvent), 19002);
  QCOMPARE(int(vtkKSDLMarkupsNode::PointRemovedEvent), 19003);
  QCOMPARE(int(vtkKSDLMarkupsNode::PointModifiedEvent), 19008);
  QCOMPARE(int(vtkKSDLMarkupsNode::PointPositionDefinedEvent), 19004);
  QCOMPARE(int(vtkKSDLMarkupsNode::PointPositionUndefinedEvent), 19005);
  QCOMPARE(int(vtkKSDLMarkupsNode::PointPositionMissingEvent), 19012);

  vtkNew<vtkKSDLMarkupsFiducialNode> node;
  EventLog log;
  vtkNew<vtkCallbackCommand> callback;
  callback->SetCallback(&EventLog::Callback);
  callback->SetClientData(&log);
  // One callback serves all the events, so the log keeps them in the order in which they were
  // sent, whatever their kind.
  for (unsigned long event : { 19002ul, 19003ul, 19004ul, 19005ul, 19008ul, 19012ul })
  {
    node->AddObserver(event, callback);
  }
  node->AddControlPoint(0.0, 0.0, 0.0, "a");
  node->AddControlPoint(1.0, 0.0, 0.0, "b");
  QCOMPARE(log.Count(19002), 2);
  // The last entry belongs to the second point added, so the index sent with it is 1.
  QCOMPARE(log.Indices[log.Events.size() - 1], 1);
  log.Events.clear();
  log.Indices.clear();
  node->SwapControlPoints(0, 1);
  QCOMPARE(node->GetNthControlPointLabel(0), std::string("b"));
  // Both points changed inside one modification: one point event, naming
  // no single point.
  QCOMPARE(log.Count(19008), 1);
  // The position found among the events is used in the parallel list of indices. That works only
  // if the event is there, which the count just before has made sure of.
  QCOMPARE(log.Indices[std::find(log.Events.begin(), log.Events.end(), 19008ul) - log.Events.begin()], -1);
  log.Events.clear();
  log.Indices.clear();
  node->SwapControlPoints(0, 5); // outside the list: nothing
  QVERIFY(log.Events.empty());
  QCOMPARE(node->GetNthControlPointLabel(0), std::string("b"));
  // The point goes from missing to preview to defined. Only the last step counts as a position
  // being defined, so that event appears once in the log, which was last cleared before the
  // refused swap.
  node->SetNthControlPointPositionMissing(1);
  QCOMPARE(log.Count(19012), 1);
  node->ResetNthControlPointPosition(1);
  QCOMPARE(node->GetNthControlPointPositionStatus(1), int(vtkKSDLMarkupsNode::PositionPreview));
  node->RestoreNthControlPointPosition(1);
  QCOMPARE(node->GetNthControlPointPositionStatus(1), int(vtkKSDLMarkupsNode::PositionDefined));
  QCOMPARE(log.Count(19004), 1);
  // After the swap the list reads b, a, so removing the first leaves a at index 0. The event
  // carries the index the point had before it was removed.
  node->RemoveNthControlPoint(0);
  QCOMPARE(log.Count(19003), 1);
  QCOMPARE(log.Indices.back(), 0);
  QCOMPARE(node->GetNthControlPointLabel(0), std::string("a"));
  QCOMPARE(std::string(node->GetPlaceAddIcon()), std::string(":/Icons/MarkupsFiducialMouseModePlace.png"));

  // Positions and labels of a whole list.
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(1, 1, 1);
  points->InsertNextPoint(2, 2, 2);
  points->InsertNextPoint(3, 3, 3);
  // The list has one point now and gets three positions. The existing point is moved and keeps its
  // label, and two new ones are added for the rest.
  QVERIFY(node->SetControlPointPositionsWorld(points));
  QCOMPARE(node->GetNumberOfControlPoints(), 3);
  QCOMPARE(node->GetNthControlPointLabel(0), std::string("a"));
  vtkNew<vtkPoints> back;
  node->GetControlPointPositionsWorld(back);
  QCOMPARE(back->GetPoint(2)[1], 3.0);
  vtkNew<vtkKSDLMarkupsLineNode> line;
  // Too many points refuse the whole call. The line stays empty instead of taking the first two.
  QVERIFY(!line->SetControlPointPositionsWorld(points)); // three points for a line
  QCOMPARE(line->GetNumberOfControlPoints(), 0);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::markupsRoundTrip()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLMarkupsAngleNode> angle;
  // None of the nodes gets any points, so the trip through the text tests the settings alone and
  // not values derived from points.
  angle->SetAngleMeasurementMode(vtkKSDLMarkupsAngleNode::OrientedPositive);
  angle->SetOrientationRotationAxis(1.0, 0.0, 0.0);
  scene->AddNode(angle);
  vtkNew<vtkKSDLMarkupsCurveNode> curve;
  curve->SetCurveTypeToPolynomial();
  curve->SetNumberOfPointsPerInterpolatingSegment(4);
  curve->SetSurfaceCostFunctionType(vtkKSDLMarkupsCurveNode::CostFunctionMultiplicative);
  curve->SetSurfaceDistanceWeightingFunction("1 / activeScalar");
  curve->SetSurfaceConstraintMaximumSearchRadiusTolerance(0.5);
  scene->AddNode(curve);
  vtkNew<vtkKSDLMarkupsPlaneNode> plane;
  plane->SetPlaneType(vtkKSDLMarkupsPlaneNode::PlaneTypePlaneFit);
  plane->SetSizeMode(vtkKSDLMarkupsPlaneNode::SizeModeAbsolute);
  plane->SetPlaneBounds(-1.0, 2.0, -3.0, 4.0);
  plane->SetNormal(0.0, 1.0, 0.0);
  scene->AddNode(plane);
  vtkNew<vtkKSDLMarkupsROINode> roi;
  roi->SetROIType(vtkKSDLMarkupsROINode::ROITypeBoundingBox);
  scene->AddNode(roi);

  vtkSmartPointer<vtkKSDLScene> read = ReadBack(scene);
  QVERIFY(read);
  auto* angleCopy = vtkKSDLMarkupsAngleNode::SafeDownCast(read->GetNodeByID(angle->GetID()));
  auto* curveCopy = vtkKSDLMarkupsCurveNode::SafeDownCast(read->GetNodeByID(curve->GetID()));
  auto* planeCopy = vtkKSDLMarkupsPlaneNode::SafeDownCast(read->GetNodeByID(plane->GetID()));
  auto* roiCopy = vtkKSDLMarkupsROINode::SafeDownCast(read->GetNodeByID(roi->GetID()));
  // The casts give null if a node is missing or has the wrong class, so all four are checked
  // before the first is used.
  QVERIFY(angleCopy && curveCopy && planeCopy && roiCopy);
  QCOMPARE(angleCopy->GetAngleMeasurementMode(), int(vtkKSDLMarkupsAngleNode::OrientedPositive));
  QCOMPARE(angleCopy->GetOrientationRotationAxis()[0], 1.0);
  QCOMPARE(curveCopy->GetCurveType(), int(vtkKSDLMarkupsCurveNode::Polynomial));
  QCOMPARE(curveCopy->GetNumberOfPointsPerInterpolatingSegment(), 4);
  QCOMPARE(curveCopy->GetSurfaceCostFunctionType(), int(vtkKSDLMarkupsCurveNode::CostFunctionMultiplicative));
  QCOMPARE(std::string(curveCopy->GetSurfaceDistanceWeightingFunction()), std::string("1 / activeScalar"));
  QCOMPARE(curveCopy->GetSurfaceConstraintMaximumSearchRadiusTolerance(), 0.5);
  QCOMPARE(planeCopy->GetPlaneType(), int(vtkKSDLMarkupsPlaneNode::PlaneTypePlaneFit));
  // The limit follows from the plane type, so reading the type back has to set it as well.
  // Otherwise a fitted plane from a file would accept only one point.
  QCOMPARE(planeCopy->GetMaximumNumberOfControlPoints(), -1);
  QCOMPARE(planeCopy->GetSizeMode(), int(vtkKSDLMarkupsPlaneNode::SizeModeAbsolute));
  QCOMPARE(planeCopy->GetPlaneBounds()[3], 4.0);
  QCOMPARE(roiCopy->GetROIType(), int(vtkKSDLMarkupsROINode::ROITypeBoundingBox));
  QCOMPARE(std::string(planeCopy->GetMarkupType()), std::string("Plane"));
  QCOMPARE(planeCopy->GetTypeDisplayName(), std::string("Plane"));

  // Copies keep the measurement settings.
  vtkNew<vtkKSDLMarkupsLineNode> line;
  // A switched-off measurement is a choice of the user. The new node has the measurement on at
  // first, so the copy has to take over the flag and not only the points.
  line->SetNthMeasurementEnabled(0, false);
  vtkNew<vtkKSDLMarkupsLineNode> copy;
  copy->CopyContent(line);
  QCOMPARE(copy->GetNumberOfMeasurements(), 1);
  QCOMPARE(copy->GetNthMeasurement(0)->GetEnabled(), false);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::pointLinesRoundTrip_data()
{
  // The same points are written with both delimiters, which are also the two characters hidden in
  // the first label.
  QTest::addColumn<QString>("delimiter");
  QTest::newRow("comma") << ",";
  QTest::newRow("tab") << "\t";
}

void vtkKSDLMarkupsNodesTest::pointLinesRoundTrip()
{
  QFETCH(QString, delimiter);
  vtkNew<vtkKSDLMarkupsFiducialNode> source;
  // The label contains a comma and a tab, so in either row it holds the delimiter and has to be
  // protected in the line. The description does the same for quotation marks, which such
  // protection itself commonly uses.
  source->AddControlPoint(1.25, -2.5, 3.0, "a, b\tc");
  source->SetNthControlPointDescription(0, "say \"hi\"");
  source->SetNthControlPointLocked(0, true);
  source->SetNthControlPointSelected(0, false);
  // The second point has an empty label and no description, so empty fields must keep their place
  // in the line and not shift those after them.
  source->AddControlPoint(4.0, 5.0, 6.0, "");
  vtkNew<vtkKSDLMarkupsFiducialStorageNode> storage;
  QCOMPARE(std::string(storage->GetFieldDelimiterCharacters()), std::string(","));
  storage->SetFieldDelimiterCharacters(delimiter.toUtf8().constData());
  QCOMPARE(QString(storage->GetFieldDelimiterCharacters()), delimiter);

  vtkNew<vtkKSDLMarkupsFiducialNode> target;
  for (int n = 0; n < source->GetNumberOfControlPoints(); ++n)
  {
    const std::string line = storage->ConvertControlPointToString(source, n);
    // One point is one line of the file, so its text must not contain a line break.
    QVERIFY(line.find('\n') == std::string::npos);
    QVERIFY(line.find(delimiter.toStdString()) != std::string::npos);
    // An index equal to the number of points appends a new one, which is how the empty target
    // grows with each line.
    QVERIFY2(storage->SetControlPointFromString(target, target->GetNumberOfControlPoints(), line), line.c_str());
  }
  QCOMPARE(target->GetNumberOfControlPoints(), 2);
  for (int n = 0; n < 2; ++n)
  {
    double a[3], b[3];
    source->GetNthControlPointPosition(n, a);
    target->GetNthControlPointPosition(n, b);
    // The coordinates come back with their signs although x and y are negated in the line, so
    // reading has to undo what writing did.
    QCOMPARE(b[0], a[0]);
    QCOMPARE(b[1], a[1]);
    QCOMPARE(b[2], a[2]);
    QCOMPARE(target->GetNthControlPointLabel(n), source->GetNthControlPointLabel(n));
    QCOMPARE(target->GetNthControlPointDescription(n), source->GetNthControlPointDescription(n));
    QCOMPARE(target->GetNthControlPointLocked(n), source->GetNthControlPointLocked(n));
    QCOMPARE(target->GetNthControlPointSelected(n), source->GetNthControlPointSelected(n));
  }
  // A line replaces an existing point; bad lines and indices change nothing.
  QVERIFY(storage->SetControlPointFromString(target, 0, storage->ConvertControlPointToString(source, 1)));
  // The replaced point now has the second source point's x of 4 instead of 1.25, and the number of
  // points is the same.
  QCOMPARE(target->GetNthControlPointPositionVector(0)[0], 4.0);
  // With two points, index 2 would append but index 5 would leave a gap, so it is refused. The
  // next call has a usable index and fails on its text, and must not leave a half-made point
  // behind.
  QVERIFY(!storage->SetControlPointFromString(target, 5, storage->ConvertControlPointToString(source, 1)));
  QVERIFY(!storage->SetControlPointFromString(target, 2, "not a point"));
  QCOMPARE(target->GetNumberOfControlPoints(), 2);
  QVERIFY(storage->ConvertControlPointToString(source, 7).empty());
  // The file's coordinates are LPS by default: x and y change sign in the line.
  storage->SetFieldDelimiterCharacters(",");
  const std::string line = storage->ConvertControlPointToString(source, 1);
  QVERIFY2(line.find(",-4,-5,6,") != std::string::npos, line.c_str());
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsNodesTest::displayModifiedEvent()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLMarkupsLineNode> line;
  scene->AddNode(line);
  line->CreateDefaultDisplayNodes();
  EventLog log;
  vtkNew<vtkCallbackCommand> callback;
  callback->SetCallback(&EventLog::Callback);
  callback->SetClientData(&log);
  // Observers are added only after the display node exists, so the events sent while it was being
  // created are not in the log.
  line->AddObserver(17000, callback);
  line->AddObserver(15000, callback);
  line->GetMarkupsDisplayNode()->SetGlyphScale(8.0);
  // At least one event is asked for, not exactly one, since a single change may be reported more
  // than once. What matters is that someone who watches only the line learns of a change in its
  // display node.
  QVERIFY(log.Count(17000) >= 1);
  vtkNew<vtkKSDLTransformNode> transform;
  scene->AddNode(transform);
  // The transform is still the identity and moves nothing, but attaching it must be reported all
  // the same, because the line now depends on another node.
  line->SetAndObserveTransformNodeID(transform->GetID());
  QVERIFY(log.Count(15000) >= 1);
}

// Makes the main function with a core application only, so the tests run without a display. The
// generated file is included after it because the class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_GUILESS_MAIN(vtkKSDLMarkupsNodesTest)
#include "vtkKSDLMarkupsNodesTest.moc"
