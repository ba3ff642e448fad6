// Tests of the contour line interpolator that makes a contour follow a
// surface: nodes placed on a sphere by picking in a real render window, the
// segments filled by Dijkstra's or the fast-marching path, lifted along the
// normals, and the point ids of the whole contour.

#include <vtkPolygonalSurfaceContourLineInterpolator2.h>

#include <vtkActor.h>
#include <vtkFocalPlanePointPlacer.h>
#include <vtkIdList.h>
#include <vtkLoopSubdivisionFilter.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkOrientedGlyphContourRepresentation.h>
#include <vtkPlatonicSolidSource.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataCollection.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataNormals.h>
#include <vtkPolygonalSurfacePointPlacer.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>

#include <QTest>

#include <cmath>

namespace
{
// Used both to build the sphere and to compute the expected positions, so the checks scale with
// it.
const double Radius = 10.0;

/// An icosphere of radius 10 with outward point normals.
vtkSmartPointer<vtkPolyData> Sphere(bool withNormals)
{
  // An icosahedron has 20 triangles and each subdivision splits every triangle into four, so four
  // rounds give 20 * 256 = 5120 small, nearly even triangles.
  vtkNew<vtkPlatonicSolidSource> solid;
  solid->SetSolidTypeToIcosahedron();
  vtkNew<vtkLoopSubdivisionFilter> subdivide;
  subdivide->SetInputConnection(solid->GetOutputPort());
  subdivide->SetNumberOfSubdivisions(4);
  subdivide->Update();
  vtkSmartPointer<vtkPolyData> sphere = vtkSmartPointer<vtkPolyData>::New();
  sphere->DeepCopy(subdivide->GetOutput());
  // Subdivision smooths the shape and does not leave the points on a sphere. Each one is scaled to
  // unit length and then to the radius, so (0.6, 0, 0.8) becomes (6, 0, 8).
  for (vtkIdType i = 0; i < sphere->GetNumberOfPoints(); ++i)
  {
    double p[3];
    sphere->GetPoint(i, p);
    vtkMath::Normalize(p);
    sphere->GetPoints()->SetPoint(i, Radius * p[0], Radius * p[1], Radius * p[2]);
  }
  // Drops all point data, so a surface requested without normals really has none.
  sphere->GetPointData()->Initialize();
  if (withNormals)
  {
    vtkNew<vtkPolyDataNormals> normals;
    normals->SetInputData(sphere);
    // Splitting would duplicate points at sharp edges; without it the surface keeps one point per
    // vertex. Automatic orientation turns the normals of the closed surface outward.
    normals->SplittingOff();
    normals->ConsistencyOn();
    normals->AutoOrientNormalsOn();
    normals->Update();
    sphere->DeepCopy(normals->GetOutput());
  }
  return sphere;
}

/// A window showing a sphere, a surface placer on it and a contour
/// representation using the interpolator.
struct Scene
{
  explicit Scene(vtkPolyData* surface)
  {
    // A plain pointer that is not owned. The tests declare the surface before the scene, so it
    // outlives the scene.
    this->Surface = surface;
    this->Mapper->SetInputData(surface);
    this->Actor->SetMapper(this->Mapper);
    this->Renderer->AddActor(this->Actor);
    this->Window->AddRenderer(this->Renderer);
    this->Window->SetSize(300, 300);
    // The camera is set and the window rendered once before any node is placed, because display
    // positions are resolved through this view.
    this->Renderer->ResetCamera();
    this->Window->Render();
    this->Placer->AddProp(this->Actor);
    // The placer and the interpolator get the same surface object, so the point ids checked in the
    // tests index its points.
    this->Placer->GetPolys()->AddItem(surface);
    this->Interpolator->GetPolys()->AddItem(surface);
    this->Representation->SetRenderer(this->Renderer);
    this->Representation->SetPointPlacer(this->Placer);
    this->Representation->SetLineInterpolator(this->Interpolator);
  }
  /// Nodes at window positions; returns the number placed.
  int Place(std::initializer_list<std::pair<double, double>> positions)
  {
    // AddNodeAtDisplayPosition() returns 1 for a node placed and 0 for a miss. The tests compare
    // the sum with the number of positions, so a single miss fails them at once.
    int placed = 0;
    for (const auto& position : positions)
    {
      placed += this->Representation->AddNodeAtDisplayPosition(position.first, position.second);
    }
    return placed;
  }
  vtkPolyData* Surface = nullptr;
  vtkNew<vtkPolyDataMapper> Mapper;
  vtkNew<vtkActor> Actor;
  vtkNew<vtkRenderer> Renderer;
  vtkNew<vtkRenderWindow> Window;
  vtkNew<vtkPolygonalSurfacePointPlacer> Placer;
  vtkNew<vtkPolygonalSurfaceContourLineInterpolator2> Interpolator;
  vtkNew<vtkOrientedGlyphContourRepresentation> Representation;
};

// Tells whether p lies on the surface vertex with this id. The limit applies to the squared
// distance, so points may be up to 1e-6 apart. The id must be valid, as GetPoint() is called with
// it directly.
bool IsVertex(vtkPolyData* surface, const double p[3], vtkIdType id)
{
  double v[3];
  surface->GetPoint(id, v);
  return vtkMath::Distance2BetweenPoints(p, v) < 1e-12;
}
} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for the test
// of the same name, which then runs once per row.
class vtkTarnelDynamicModelerContourInterpolatorTester : public QObject
{
  Q_OBJECT
private slots:
  void settings();
  void followsSurface_data();
  void followsSurface();
  void distanceOffset_data();
  void distanceOffset();
  void otherPlacer();
};

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerContourInterpolatorTester::settings()
{
  vtkNew<vtkPolygonalSurfaceContourLineInterpolator2> interpolator;
  QCOMPARE(interpolator->GetGeodesicMethod(), 0);
  QCOMPARE(interpolator->GetDistanceOffset(), 0.0);
  const int order = interpolator->GetInterpolationOrder();
  // Either permitted order is accepted as the default, so this test does not pin it down.
  QVERIFY(order == 0 || order == 1);
  // The order is clamped to the range 0 to 1: 5 becomes 1 and -2 becomes 0.
  interpolator->SetInterpolationOrder(5);
  QCOMPARE(interpolator->GetInterpolationOrder(), 1);
  interpolator->SetInterpolationOrder(-2);
  QCOMPARE(interpolator->GetInterpolationOrder(), 0);
  // The geodesic method, unlike the order, is not clamped to 1: a value of 2 is kept.
  interpolator->SetGeodesicMethod(2);
  QCOMPARE(interpolator->GetGeodesicMethod(), 2);
  interpolator->SetGeodesicMethodToDijkstra();
  QCOMPARE(interpolator->GetGeodesicMethod(), 0);
  interpolator->SetGeodesicMethodToFastMarching();
  QCOMPARE(interpolator->GetGeodesicMethod(), 1);
  // The method is 1 and the offset 0.0 at this point, so both calls set what is already there. The
  // modification time must stand still.
  const vtkMTimeType time = interpolator->GetMTime();
  interpolator->SetGeodesicMethod(1);
  interpolator->SetDistanceOffset(0.0);
  QCOMPARE(interpolator->GetMTime(), time);
  double position[3] = { 0.0, 0.0, 0.0 };
  QCOMPARE(interpolator->UpdateNode(nullptr, nullptr, position, 0), 0);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerContourInterpolatorTester::followsSurface_data()
{
  QTest::addColumn<int>("method");
  QTest::addColumn<int>("order");
  QTest::addColumn<bool>("onVertices");
  // Columns are method, order and whether the points must be vertices. Only fast marching with
  // order 1 may cross triangles between vertices, hence the false in the last row.
  QTest::newRow("Dijkstra") << 0 << 0 << true;
  QTest::newRow("fast marching through vertices") << 1 << 0 << true;
  QTest::newRow("fast marching through edges") << 1 << 1 << false;
}

void vtkTarnelDynamicModelerContourInterpolatorTester::followsSurface()
{
  QFETCH(int, method);
  QFETCH(int, order);
  QFETCH(bool, onVertices);
  vtkSmartPointer<vtkPolyData> surface = Sphere(false);
  Scene scene(surface);
  // Configured before the nodes are placed, as the segments are already filled when Place()
  // returns.
  scene.Interpolator->SetGeodesicMethod(method);
  scene.Interpolator->SetInterpolationOrder(order);
  // All three positions lie within 65 pixels of the centre of the 300 by 300 window, where the
  // sphere is.
  QCOMPARE(scene.Place({ { 110.0, 120.0 }, { 200.0, 190.0 }, { 120.0, 200.0 } }), 3);
  vtkOrientedGlyphContourRepresentation* rep = scene.Representation;
  QCOMPARE(rep->GetNumberOfNodes(), 3);

  int total = 0;
  // Covers the two segments between consecutive nodes, 0 to 1 and 1 to 2. Whatever the last node
  // holds is added separately when the ids are counted.
  for (int node = 0; node + 1 < rep->GetNumberOfNodes(); ++node)
  {
    const int count = rep->GetNumberOfIntermediatePoints(node);
    QVERIFY2(count > 2, qPrintable(QString("segment %1: %2 points").arg(node).arg(count)));
    total += count;
    double begin[3];
    double end[3];
    rep->GetNthNodeWorldPosition(node, begin);
    rep->GetNthNodeWorldPosition(node + 1, end);
    double length = 0.0;
    double previous[3] = { 0.0, 0.0, 0.0 };
    for (int i = 0; i < count; ++i)
    {
      double p[3];
      rep->GetIntermediatePointWorldPosition(node, i, p);
      // On the sphere (an edge point lies a little inside it).
      QVERIFY(vtkMath::Norm(p) <= Radius + 1e-6 && vtkMath::Norm(p) > 0.99 * Radius);
      // The id is checked against the point count first, since IsVertex() uses it as an index.
      const vtkIdType id = rep->GetNthNode(node)->Points[static_cast<std::size_t>(i)]->PointId;
      QVERIFY(id >= 0 && id < surface->GetNumberOfPoints());
      if (onVertices)
      {
        QVERIFY(IsVertex(surface, p, id));
      }
      // The first point has no predecessor; the length is summed over steps between intermediate
      // points only.
      if (i > 0)
      {
        length += std::sqrt(vtkMath::Distance2BetweenPoints(p, previous));
      }
      std::copy(p, p + 3, previous);
    }
    // The path is close to the great circle between the two nodes' vertices.
    const double chord = std::sqrt(vtkMath::Distance2BetweenPoints(begin, end));
    // Arc length from the chord: a chord of 10 on radius 10 gives 20 * asin(0.5), about 10.47, so
    // a length between about 9.42 and 12.04 passes. The minimum keeps a rounding error from
    // pushing the argument of asin() above 1.
    const double arc = 2.0 * Radius * std::asin(std::min(1.0, chord / (2.0 * Radius)));
    QVERIFY2(length > 0.9 * arc && length < 1.15 * arc, qPrintable(QString("%1 vs %2").arg(length).arg(arc)));
    // The node ids are the surface vertices the segment runs between.
    QVERIFY(rep->GetNthNode(node)->PointId >= 0);
  }
  if (!onVertices)
  {
    // Points on edges: most are not vertices.
    int vertices = 0;
    // Counts the vertices in the first segment only. The division is an integer one: of 9 points
    // at most 3 may be vertices.
    for (int i = 0; i < rep->GetNumberOfIntermediatePoints(0); ++i)
    {
      double p[3];
      rep->GetIntermediatePointWorldPosition(0, i, p);
      vertices += IsVertex(surface, p, rep->GetNthNode(0)->Points[static_cast<std::size_t>(i)]->PointId) ? 1 : 0;
    }
    QVERIFY(vertices < rep->GetNumberOfIntermediatePoints(0) / 2);
  }
  // Node ids and intermediate ids for the whole contour.
  vtkNew<vtkIdList> ids;
  scene.Interpolator->GetContourPointIds(rep, ids);
  // The list holds the points of the first two segments, those stored at the last node and one id
  // per node. With 12, 9 and 0 points that makes 24 ids.
  QCOMPARE(ids->GetNumberOfIds(), vtkIdType(total + rep->GetNumberOfIntermediatePoints(2) + 3));
  QCOMPARE(ids->GetId(0), rep->GetNthNode(0)->PointId);
  rep->ClearAllNodes();
  // The filled list is reused on purpose: for a contour without nodes the call must also empty it.
  scene.Interpolator->GetContourPointIds(rep, ids);
  QCOMPARE(ids->GetNumberOfIds(), vtkIdType(0));
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerContourInterpolatorTester::distanceOffset_data()
{
  QTest::addColumn<bool>("withNormals");
  QTest::addColumn<int>("method");
  // The last row has no normals to lift along and checks that the offset then has no effect.
  QTest::newRow("Dijkstra with normals") << true << 0;
  QTest::newRow("fast marching with normals") << true << 1;
  QTest::newRow("without normals") << false << 0;
}

void vtkTarnelDynamicModelerContourInterpolatorTester::distanceOffset()
{
  QFETCH(bool, withNormals);
  QFETCH(int, method);
  vtkSmartPointer<vtkPolyData> surface = Sphere(withNormals);
  Scene scene(surface);
  scene.Interpolator->SetGeodesicMethod(method);
  // Order 0 keeps the path on vertices, whose distance from the centre is the radius. Points on
  // edges lie slightly inside and would blur the comparison below.
  scene.Interpolator->SetInterpolationOrder(0);
  scene.Interpolator->SetDistanceOffset(2.0);
  QCOMPARE(scene.Place({ { 110.0, 120.0 }, { 200.0, 190.0 } }), 2);
  vtkOrientedGlyphContourRepresentation* rep = scene.Representation;
  const int count = rep->GetNumberOfIntermediatePoints(0);
  QVERIFY(count > 2);
  for (int i = 0; i < count; ++i)
  {
    double p[3];
    rep->GetIntermediatePointWorldPosition(0, i, p);
    // With normals the points are lifted from 10 to 12; without them they stay at 10. The
    // tolerance of 0.01 allows for normals that are not exactly radial.
    const double expected = withNormals ? Radius + 2.0 : Radius;
    QVERIFY2(std::fabs(vtkMath::Norm(p) - expected) < 0.01, qPrintable(QString::number(vtkMath::Norm(p))));
  }
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerContourInterpolatorTester::otherPlacer()
{
  vtkSmartPointer<vtkPolyData> surface = Sphere(false);
  Scene scene(surface);
  vtkNew<vtkFocalPlanePointPlacer> placer;
  // Replaces the surface placer, so the nodes are put on the focal plane and have no surface point
  // to start a path from.
  scene.Representation->SetPointPlacer(placer);
  QCOMPARE(scene.Place({ { 110.0, 120.0 }, { 200.0, 190.0 } }), 2);
  // The interpolator still reports 1 but adds no intermediate points, leaving the segment between
  // the two nodes straight.
  QCOMPARE(scene.Interpolator->InterpolateLine(scene.Renderer, scene.Representation, 0, 1), 1);
  QCOMPARE(scene.Representation->GetNumberOfIntermediatePoints(0), 0);
}

// Supplies main() with an application object. The class with Q_OBJECT is declared in a source
// file, so its generated moc code has to be included after it.
QTEST_MAIN(vtkTarnelDynamicModelerContourInterpolatorTester)
#include "vtkTarnelDynamicModelerContourInterpolatorTest.moc"
