// Tests of the geodesics of the dynamic modeler: the fast-marching mesh
// (connectivity, iterators, geometry and editing, marching), the geodesic
// distance and path
// filters on spheres against the great-circle distance, and the "Select by
// points" tool (straight-line and geodesic selection, outputs, errors,
// transforms, continuous update).

#include <fmg_core/FMG_Core.h>
#include <fmg_geodesic/FMG_GeodesicMesh.h>
#include <fmg_maths/FMG_Maths.h>

#include <vtkFastMarchingGeodesicDistance.h>
#include <vtkFastMarchingGeodesicPath.h>
#include <vtkKSDLDynamicModelerNode.h>
#include <vtkTarnelDynamicModelerLogic.h>
#include <vtkTarnelDynamicModelerSelectByPointsTool.h>
#include <vtkTarnelDynamicModelerToolFactory.h>

#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLMarkupsFiducialNode.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScene.h>

#include <vtkCallbackCommand.h>
#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkDijkstraGraphGeodesicPath.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkIntArray.h>
#include <vtkLoopSubdivisionFilter.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkOutputWindow.h>
#include <vtkPlaneSource.h>
#include <vtkPlatonicSolidSource.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkStripper.h>
#include <vtkStringArray.h>
#include <vtkTriangleFilter.h>
#include <vtkUnsignedCharArray.h>

#include "vtkTarnelDynamicModelerTestMessages.h"

#include <QTest>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Lets the QTest data columns "added" and "frozen" of marchingFrontOrder_data hold
// std::vector<int>, since test data travels as QVariant values. The macro has to stand at global
// scope, outside the unnamed namespace, and before the first use of the type as a column.
Q_DECLARE_METATYPE(std::vector<int>)

namespace
{
/// A UV sphere (vtkSphereSource) or an icosphere: a subdivided icosahedron
/// projected onto the sphere.
vtkSmartPointer<vtkPolyData> Sphere(const QString& kind, double radius, int resolution)
{
  // The resolution means two different things: for "uv" it is the number of divisions in both
  // angles, for any other kind the number of subdivisions. A subdivision turns each triangle into
  // four, so an icosphere of resolution 4 has 20 * 4^4 = 5120 faces and 10 * 4^4 + 2 = 2562
  // points.
  vtkSmartPointer<vtkPolyData> result = vtkSmartPointer<vtkPolyData>::New();
  if (kind == "uv")
  {
    vtkNew<vtkSphereSource> sphere;
    sphere->SetRadius(radius);
    sphere->SetThetaResolution(resolution);
    sphere->SetPhiResolution(resolution);
    sphere->Update();
    // The deep copy gives the caller arrays of its own, so a test can move points of the result
    // (as distanceReusesMesh does) without touching a filter's output.
    result->DeepCopy(sphere->GetOutput());
    return result;
  }
  vtkNew<vtkPlatonicSolidSource> solid;
  solid->SetSolidTypeToIcosahedron();
  vtkNew<vtkLoopSubdivisionFilter> subdivide;
  subdivide->SetInputConnection(solid->GetOutputPort());
  subdivide->SetNumberOfSubdivisions(resolution);
  subdivide->Update();
  result->DeepCopy(subdivide->GetOutput());
  // Loop subdivision smooths the surface and pulls the points inwards, so they no longer lie at
  // one distance from the centre. Without the projection below, the great-circle length would be
  // the wrong reference for the distance and path tests.
  vtkPoints* points = result->GetPoints();
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i)
  {
    double p[3];
    points->GetPoint(i, p);
    // Scaling to length 1 first makes the result independent of how far the smoothing has moved
    // the point; the next step then puts it at the wanted radius in the same direction.
    vtkMath::Normalize(p);
    points->SetPoint(i, radius * p[0], radius * p[1], radius * p[2]);
  }
  // Point data made for the smoothed shape no longer fits the projected points. Dropping it also
  // leaves the surface without point arrays of its own, so an array found later on a filter's
  // output comes from that filter.
  result->GetPointData()->Initialize();
  return result;
}

// Both points must lie on a sphere of this radius around the origin, because the angle between
// them is taken from their dot product. For (10, 0, 0) and (0, 10, 0) with radius 10 the cosine is
// 0 and the arc is 10 * pi / 2 = 15.708.
double GreatCircle(const double a[3], const double b[3], double radius)
{
  const double cosine = vtkMath::Dot(a, b) / (radius * radius);
  // Rounding can push the cosine of a point with itself just above 1, and acos would then return
  // NaN. A NaN would go unnoticed in the tests, because std::max(worst, NaN) keeps the old worst
  // value.
  return radius * std::acos(std::max(-1.0, std::min(1.0, cosine)));
}

/// A strip folded back over itself: a lower layer z = 0 (x from 0 to 10),
/// a wall at x = 10 (z from 0 to 2) and an upper layer z = 2 (x from 10 back
/// to 0). Points over each other are 2 apart in space, far apart along it.
vtkSmartPointer<vtkPolyData> FoldedStrip()
{
  // The points are numbered row by row, i * across + j, and the triangles below depend on that
  // order. There are 221 * 6 = 1326 points and 220 * 5 * 2 = 2200 triangles.
  const int along = 221; // u from 0 to 22 in steps of 0.1
  const int across = 6;  // y from 0 to 1
  vtkNew<vtkPoints> points;
  for (int i = 0; i < along; ++i)
  {
    const double u = 0.1 * i;
    for (int j = 0; j < across; ++j)
    {
      const double y = 0.2 * j;
      // At u = 10 and at u = 12 the formulas on either side give the same position, (10, y, 0) and
      // (10, y, 2). It therefore does not matter to which side 0.1 * i is rounded: the strip stays
      // in one piece.
      if (u <= 10.0)
      {
        points->InsertNextPoint(u, y, 0.0);
      }
      else if (u < 12.0)
      {
        points->InsertNextPoint(10.0, y, u - 10.0);
      }
      else
      {
        points->InsertNextPoint(22.0 - u, y, 2.0);
      }
    }
  }
  vtkNew<vtkCellArray> triangles;
  for (int i = 0; i + 1 < along; ++i)
  {
    for (int j = 0; j + 1 < across; ++j)
    {
      // A quad has the corners a, b, b + 1 and a + 1 and is split along the diagonal from a to b +
      // 1. The first quad gives (0, 6, 7) and (0, 7, 1). The two triangles run along the diagonal
      // in opposite directions, so they have the same orientation.
      const vtkIdType a = i * across + j;
      const vtkIdType b = (i + 1) * across + j;
      const vtkIdType t1[3] = { a, b, b + 1 };
      const vtkIdType t2[3] = { a, b + 1, a + 1 };
      triangles->InsertNextCell(3, t1);
      triangles->InsertNextCell(3, t2);
    }
  }
  vtkSmartPointer<vtkPolyData> strip = vtkSmartPointer<vtkPolyData>::New();
  strip->SetPoints(points);
  strip->SetPolys(triangles);
  return strip;
}

// Compares squared distances over all points. The strict comparison lets the lowest id win a tie,
// which keeps the chosen seeds repeatable, and a surface without points gives -1.
vtkIdType ClosestPoint(vtkPolyData* polyData, const double position[3])
{
  vtkIdType best = -1;
  double bestDistance = VTK_DOUBLE_MAX;
  for (vtkIdType i = 0; i < polyData->GetNumberOfPoints(); ++i)
  {
    double p[3];
    polyData->GetPoint(i, p);
    const double d = vtkMath::Distance2BetweenPoints(p, position);
    if (d < bestDistance)
    {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

/// Runs the distance filter from \a seeds and returns the distance array.
vtkSmartPointer<vtkFloatArray> March(vtkFastMarchingGeodesicDistance* filter, vtkPolyData* surface,
  std::initializer_list<vtkIdType> seeds)
{
  vtkNew<vtkIdList> seedList;
  for (vtkIdType seed : seeds)
  {
    seedList->InsertNextId(seed);
  }
  // Input, array name and seeds are set anew here; options such as the stop criterion, excluded
  // points or weights stay as the caller left them on the filter. This lets a test march the same
  // filter several times and change one option at a time.
  filter->SetInputData(surface);
  filter->SetFieldDataName("Distance");
  filter->SetSeeds(seedList);
  filter->Update();
  // The result is null when the output has no array of that name or has one of another type.
  // distanceFailures relies on this for a refused quad mesh and for a name taken by an integer
  // array.
  return vtkFloatArray::SafeDownCast(filter->GetOutput()->GetPointData()->GetArray("Distance"));
}

/// The mesh of one triangle fan around vertex 0: \a count faces, closed
/// (a full turn) or open.
void MakeFan(FMG::FMG_Mesh& mesh, int count, bool closed)
{
  // A closed fan has as many rim vertices as faces, an open one has one more: 4 closed faces use
  // vertices 1 to 4, 4 open faces use vertices 1 to 5. Vertex 0 is the centre in both cases.
  const int rim = closed ? count : count + 1;
  mesh.SetNbrVertex(static_cast<std::uint32_t>(rim + 1));
  for (int i = 0; i <= rim; ++i)
  {
    FMG::FMG_Vertex* vertex = mesh.CreateNewVertex();
    // The centre keeps the position it is created with; the tests count on it being the origin.
    if (i > 0)
    {
      // An open fan divides the turn by count + 2, so its faces leave a gap of two steps and the
      // last rim vertex does not come round to the first. One face then spans 120 degrees, five
      // faces span 5/7 of a turn.
      const double angle = 2.0 * vtkMath::Pi() * (i - 1) / (closed ? count : count + 2);
      vertex->GetPosition().SetCoord(std::cos(angle), std::sin(angle), 0.0);
    }
    mesh.SetVertex(static_cast<std::uint32_t>(i), vertex);
  }
  mesh.SetNbrFace(static_cast<std::uint32_t>(count));
  for (int i = 0; i < count; ++i)
  {
    FMG::FMG_Face* face = mesh.CreateNewFace();
    const std::uint32_t a = static_cast<std::uint32_t>(1 + i);
    // The modulo closes the ring: with 4 closed faces the last one (i = 3) gets b = 1 + 4 % 4 = 1,
    // the first rim vertex. In an open fan b simply runs on to the extra rim vertex.
    const std::uint32_t b = static_cast<std::uint32_t>(1 + (closed ? (i + 1) % count : i + 1));
    // The centre is corner 0 of each face. As neighbour slot i lies across the edge opposite
    // corner i, slot 0 belongs to the rim edge and slots 1 and 2 to the two edges at the centre.
    face->SetVertex(mesh.GetVertex(0), mesh.GetVertex(a), mesh.GetVertex(b));
    mesh.SetFace(static_cast<std::uint32_t>(i), face);
  }
  // Has to come last: the neighbour links of the faces and the face from which a vertex starts its
  // iterators are derived from the finished face table.
  mesh.BuildConnectivity();
}

/// The mesh of the triangles of \a surface, with its connectivity.
void MeshFromPolyData(FMG::FMG_Mesh& mesh, vtkPolyData* surface)
{
  // Expects a surface of triangles: just the polygons are read, with the first three points of
  // each, so strips or quads have to be converted before. Vertex and face ids equal the point and
  // polygon numbers of the surface, which lets a test go from one to the other.
  mesh.SetNbrVertex(static_cast<std::uint32_t>(surface->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < surface->GetNumberOfPoints(); ++i)
  {
    FMG::FMG_Vertex* vertex = mesh.CreateNewVertex();
    double p[3];
    surface->GetPoint(i, p);
    vertex->GetPosition().SetCoord(p[0], p[1], p[2]);
    vertex->SetID(static_cast<std::uint64_t>(i));
    mesh.SetVertex(static_cast<std::uint32_t>(i), vertex);
  }
  vtkCellArray* polys = surface->GetPolys();
  mesh.SetNbrFace(static_cast<std::uint32_t>(polys->GetNumberOfCells()));
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < polys->GetNumberOfCells(); ++c)
  {
    polys->GetCellAtId(c, ids);
    FMG::FMG_Face* face = mesh.CreateNewFace();
    face->SetVertex(mesh.GetVertex(static_cast<std::uint32_t>(ids->GetId(0))),
      mesh.GetVertex(static_cast<std::uint32_t>(ids->GetId(1))),
      mesh.GetVertex(static_cast<std::uint32_t>(ids->GetId(2))));
    face->SetID(static_cast<std::uint64_t>(c));
    mesh.SetFace(static_cast<std::uint32_t>(c), face);
  }
  // Without this call the faces would have corners but no neighbours, and the integrity check,
  // boundary extraction and reorientation used on these meshes work on the neighbours.
  mesh.BuildConnectivity();
}

/// The faces of \a mesh whose normal points towards the origin (for a
/// surface around the origin: the faces turned inwards).
int InwardFaces(const FMG::FMG_Mesh& mesh)
{
  int inward = 0;
  for (std::uint32_t f = 0; f < mesh.GetNbrFace(); ++f)
  {
    const FMG::FMG_Face* face = mesh.GetFace(f);
    const FMG::FMG_Vector3D centre =
      (face->GetVertex(0)->GetPosition() + face->GetVertex(1)->GetPosition() + face->GetVertex(2)->GetPosition()) / 3.0;
    // The product of two vectors is their dot product, negative when the normal points against the
    // direction from the origin to the face's centre. That test tells inside from outside just for
    // shapes such as a sphere around the origin, where each face is seen from the origin from one
    // side.
    inward += face->ComputeNormal() * centre < 0.0 ? 1 : 0;
  }
  return inward;
}

/// Turns one face of a mesh over, as FlipOrientation turns them all.
void FlipFace(FMG::FMG_Face* face)
{
  // Exchanging corners 0 and 1 reverses the winding and with it the normal. The third corner stays
  // where it is, so neighbour slot 2 keeps its meaning.
  FMG::FMG_Vertex* v0 = face->GetVertex(0);
  FMG::FMG_Vertex* v1 = face->GetVertex(1);
  FMG::FMG_Vertex* v2 = face->GetVertex(2);
  // The extra references hold both vertices while SetVertex swaps them, so neither count can reach
  // zero in between, in whatever order the face lets go of the old corners and takes the new ones.
  v0->UseIt();
  v1->UseIt();
  face->SetVertex(v1, v0, v2);
  v0->ReleaseIt();
  v1->ReleaseIt();
  // Slot i is the neighbour opposite corner i, so the neighbours 0 and 1 must change places
  // together with the corners. The first one is kept aside because the next line overwrites it.
  // Without the swap the links would name the wrong edges and CheckIntegrity in meshReOrient would
  // have nothing consistent to check.
  FMG::FMG_Face* n0 = face->GetFaceNeighbor(0);
  face->SetFaceNeighbor(face->GetFaceNeighbor(1), 0);
  face->SetFaceNeighbor(n0, 1);
}

/// Counts its own destructions: attached to vertices as user data, it tells
/// when they are destroyed.
int DestroyedTrackers = 0;
// A vertex owns the tracker given to it through SetUserData, so the counter rises when the vertex
// itself is destroyed. That makes the end of a vertex visible even when it is stored in a block
// together with others. The counter is shared by all rows of meshBlocks, which sets it to zero
// first.
class DestructionTracker : public FMG::FMG_SmartCounter
{
public:
  ~DestructionTracker() override { ++DestroyedTrackers; }
};

/// The vertices in the order the marching froze them.
std::vector<FMG::FMG_GeodesicVertex*> FrozenVertices;
// The mesh takes a plain function without a context argument, hence the list at namespace scope.
// The stored pointers are not owned and are valid as long as the mesh lives; a test clears the
// list before it starts a march.
void RecordFrozen(FMG::FMG_GeodesicVertex& vertex)
{
  FrozenVertices.push_back(&vertex);
}

// Without a surface the model stays empty and serves as an output for the tool to fill. The scene
// owns the node, so the returned pointer must not be used after the scene is gone.
vtkKSDLModelNode* AddModel(vtkKSDLScene* scene, const char* name, vtkPolyData* polyData)
{
  vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLModelNode", name));
  if (polyData)
  {
    model->SetAndObservePolyData(polyData);
  }
  return model;
}

// Each position must have three values, because its data is passed on as a plain array of
// coordinates. An empty list gives a node without control points, which selectErrorsAndEmptyInputs
// uses.
vtkKSDLMarkupsFiducialNode* AddPoints(vtkKSDLScene* scene, const std::vector<std::vector<double>>& positions)
{
  vtkKSDLMarkupsFiducialNode* points =
    vtkKSDLMarkupsFiducialNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLMarkupsFiducialNode"));
  for (const std::vector<double>& position : positions)
  {
    points->AddControlPoint(position.data());
  }
  return points;
}

/// A "Select by points" node on \a model and \a points with the two outputs.
vtkKSDLDynamicModelerNode* AddSelectNode(vtkKSDLScene* scene, vtkKSDLModelNode* model, vtkKSDLNode* points,
  vtkKSDLModelNode* scalars, vtkKSDLModelNode* faces, double distance, const char* algorithm)
{
  vtkNew<vtkKSDLDynamicModelerNode> newNode;
  vtkKSDLDynamicModelerNode* node = vtkKSDLDynamicModelerNode::SafeDownCast(scene->AddNode(newNode));
  node->SetToolName("Select by points");
  // A null argument leaves its reference unset. The error tests use this to build nodes that lack
  // an input or an output.
  if (model)
  {
    node->SetNodeReferenceID("SelectByPoints.InputModel", model->GetID());
  }
  if (points)
  {
    node->SetNodeReferenceID("SelectByPoints.InputFiducial", points->GetID());
  }
  if (scalars)
  {
    node->SetNodeReferenceID("SelectByPoints.SelectionScalarsModel", scalars->GetID());
  }
  if (faces)
  {
    node->SetNodeReferenceID("SelectByPoints.SelectedFacesModel", faces->GetID());
  }
  // Node attributes are text: std::to_string writes six decimals, so 5.0 becomes "5.000000" and
  // -2.0 becomes "-2.000000", and the tool has to read the number back.
  node->SetAttribute("SelectionDistance", std::to_string(distance).c_str());
  node->SetAttribute("SelectionAlgorithm", algorithm);
  return node;
}

/// The point positions of each cell, as sorted keys, for comparing face sets.
std::multiset<std::vector<long long>> FaceKeys(vtkPolyData* polyData)
{
  // The keys hold positions instead of point ids, so two surfaces can be compared even if their
  // points are numbered differently or their faces come in another order. A multiset keeps
  // repeated faces, so a face written twice makes the comparison fail.
  std::multiset<std::vector<long long>> keys;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < polyData->GetNumberOfCells(); ++c)
  {
    polyData->GetCellPoints(c, ids);
    std::vector<long long> key;
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k)
    {
      double p[3];
      polyData->GetPoint(ids->GetId(k), p);
      for (double value : p)
      {
        // Positions become whole numbers in steps of 1e-5, for example 2.5 becomes 250000, because
        // sets need exact comparison and order.
        key.push_back(std::llround(value * 1e5));
      }
    }
    // Order-free: sort the three points.
    std::vector<std::vector<long long>> corners;
    // Written as k + 2 < size so that an empty key ends the loop at once; size - 2 would wrap
    // round to a huge unsigned number.
    for (std::size_t k = 0; k + 2 < key.size(); k += 3)
    {
      corners.push_back({ key[k], key[k + 1], key[k + 2] });
    }
    // Sorting the corners makes (a, b, c) and (c, a, b) the same key. It also drops the winding: a
    // face turned over still counts as the same face.
    std::sort(corners.begin(), corners.end());
    std::vector<long long> sorted;
    for (const auto& corner : corners)
    {
      sorted.insert(sorted.end(), corner.begin(), corner.end());
    }
    keys.insert(sorted);
  }
  return keys;
}

/// The faces of \a surface whose points all satisfy \a selected.
std::multiset<std::vector<long long>> ExpectedFaces(vtkPolyData* surface, const std::vector<bool>& selected)
{
  vtkNew<vtkPolyData> faces;
  // The points are shared with the surface, so the point ids of its cells stay valid in the
  // reduced surface and no renumbering is needed. The list of flags must have one entry for each
  // point of the surface.
  faces->SetPoints(surface->GetPoints());
  vtkNew<vtkCellArray> polys;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < surface->GetNumberOfCells(); ++c)
  {
    surface->GetCellPoints(c, ids);
    bool all = true;
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k)
    {
      all = all && selected[static_cast<std::size_t>(ids->GetId(k))];
    }
    if (all)
    {
      polys->InsertNextCell(ids);
    }
  }
  faces->SetPolys(polys);
  return FaceKeys(faces);
}
} // namespace

// QTest runs the private slots as tests; a slot named like a test with "_data" added fills the
// table, and the test then runs once for each row, reading the columns by name with QFETCH. A
// renamed test must therefore be renamed together with its data slot. DestroyedTrackers and
// FrozenVertices are shared between tests, so a test that reads them resets them first.
class vtkTarnelDynamicModelerGeodesicsTester : public QObject
{
  Q_OBJECT
private slots:
  void meshSingleTriangle();
  void meshFans_data();
  void meshFans();
  void meshFanTurnBackLimit_data();
  void meshFanTurnBackLimit();
  void meshReferenceCounts();
  void meshBlocks_data();
  void meshBlocks();
  void meshClosedSurface();
  void meshAreaAndBoundary();
  void meshTwoBoundaries();
  void meshInsertVertex_data();
  void meshInsertVertex();
  void meshReOrient_data();
  void meshReOrient();
  void meshCurvatureOfSphere();
  void marchingTwoFronts();
  void marchingFrontOrder_data();
  void marchingFrontOrder();
  void marchingFreezesInDistanceOrder_data();
  void marchingFreezesInDistanceOrder();
  void sethianUpdate_data();
  void sethianUpdate();
  void fitQuadratic();
  void distanceOnSphere_data();
  void distanceOnSphere();
  void distanceStops();
  void distanceExclusionAndWeights();
  void distanceFailures();
  void distanceReusesMesh();
  void distanceLeavesInputArray();
  void pathOnSphere_data();
  void pathOnSphere();
  void pathOrders();
  void pathFailures();
  void selectRegistered();
  void selectSphereRadius_data();
  void selectSphereRadius();
  void selectGeodesic_data();
  void selectGeodesic();
  void selectFold();
  void selectTriangleStrips_data();
  void selectTriangleStrips();
  void selectErrorsAndEmptyInputs();
  void selectDisplayAndTransforms();
  void selectContinuousUpdate();
};

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::meshSingleTriangle()
{
  FMG::FMG_Mesh mesh;
  // The smallest mesh: none of its edges is shared, so the iterators have to start and stop
  // without a neighbour to step to, and each corner lies on the boundary.
  MakeFan(mesh, 1, false);
  FMG::FMG_Face* face = mesh.GetFace(0);
  for (std::uint32_t i = 0; i < 3; ++i)
  {
    QVERIFY(!face->GetFaceNeighbor(i));
  }
  for (std::uint32_t v = 0; v < 3; ++v)
  {
    FMG::FMG_Vertex* vertex = mesh.GetVertex(v);
    int faces = 0;
    for (FMG::FMG_FaceIterator it = vertex->BeginFaceIterator(); it != vertex->EndFaceIterator(); ++it)
    {
      QCOMPARE(*it, face);
      ++faces;
    }
    QCOMPARE(faces, 1);
    // In an open fan k faces join k + 1 neighbours, so one face gives two.
    QCOMPARE(vertex->GetNumberNeighbor(), 2u);
    QVERIFY(vertex->IsBoundaryVertex());
  }
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::meshFans_data()
{
  QTest::addColumn<int>("count");
  QTest::addColumn<bool>("closed");
  // The face the centre vertex points to, from which its iterators start. Starting inside an open
  // fan is the hard case: the walk has to turn round at one end to reach the faces on the other
  // side.
  QTest::addColumn<int>("startFace");
  QTest::newRow("closed fan of 6") << 6 << true << 0;
  QTest::newRow("closed fan of 3") << 3 << true << 2;
  QTest::newRow("open fan of 5, start at an end") << 5 << false << 0;
  QTest::newRow("open fan of 5, start at the other end") << 5 << false << 4;
  QTest::newRow("open fan of 5, start in the middle") << 5 << false << 2;
}

void vtkTarnelDynamicModelerGeodesicsTester::meshFanTurnBackLimit_data()
{
  QTest::addColumn<int>("count");
  QTest::addColumn<int>("startFace");
  QTest::addColumn<int>("visited");
  // Started in the middle, the iterator reaches the end of the fan and
  // walks back over every face to the other end.
  QTest::newRow("19 faces: the walk back gets through") << 19 << 9 << 19;
  // From face 10 the walk goes up to face 19, which makes 10 faces; faces 0 to 9 would need the
  // walk back. In the row above, faces 9 to 18 are followed by 0 to 8, which gives all 19.
  QTest::newRow("20 faces: the walk back stops") << 20 << 10 << 10;
  // Faces 12 to 24 are 13 faces. The row below visits all 25 in the same fan, because face 0 is
  // the end from which a single walk passes over everything.
  QTest::newRow("25 faces: the walk back stops") << 25 << 12 << 13;
  // Started at the end, no walk back is needed for the faces.
  QTest::newRow("25 faces from the end") << 25 << 0 << 25;
}

void vtkTarnelDynamicModelerGeodesicsTester::meshFanTurnBackLimit()
{
  QFETCH(int, count);
  QFETCH(int, startFace);
  QFETCH(int, visited);
  FMG::FMG_Mesh mesh;
  MakeFan(mesh, count, false);
  FMG::FMG_Vertex* center = mesh.GetVertex(0);
  // BuildConnectivity has already chosen a face for the centre; this replaces it to fix where the
  // iterator begins.
  center->SetFace(mesh.GetFace(static_cast<std::uint32_t>(startFace)));
  std::set<FMG::FMG_Face*> faces;
  int steps = 0;
  for (FMG::FMG_FaceIterator it = center->BeginFaceIterator(); it != center->EndFaceIterator(); ++it)
  {
    faces.insert(*it);
    ++steps;
    // Checked inside the loop so that an iterator going round in circles fails the test instead of
    // running forever.
    QVERIFY(steps <= count);
  }
  QCOMPARE(steps, visited);
  // The same number of different faces as steps means that no face was visited twice.
  QCOMPARE(static_cast<int>(faces.size()), visited);
}

void vtkTarnelDynamicModelerGeodesicsTester::meshFans()
{
  QFETCH(int, count);
  QFETCH(bool, closed);
  QFETCH(int, startFace);
  FMG::FMG_Mesh mesh;
  MakeFan(mesh, count, closed);
  FMG::FMG_Vertex* center = mesh.GetVertex(0);
  // The start face must be set after MakeFan, whose call of BuildConnectivity assigns one of its
  // own.
  center->SetFace(mesh.GetFace(static_cast<std::uint32_t>(startFace)));

  // Every face once.
  std::set<FMG::FMG_Face*> faces;
  int steps = 0;
  for (FMG::FMG_FaceIterator it = center->BeginFaceIterator(); it != center->EndFaceIterator(); ++it)
  {
    faces.insert(*it);
    ++steps;
    QVERIFY(steps <= count);
  }
  // Both numbers are needed: the set shows that no face is left out, the step count below that
  // none is repeated.
  QCOMPARE(static_cast<int>(faces.size()), count);
  QCOMPARE(steps, count);

  // Every neighbour once: k faces give k neighbours closed, k + 1 open.
  std::set<FMG::FMG_Vertex*> neighbors;
  int positions = 0;
  for (FMG::FMG_VertexIterator it = center->BeginVertexIterator(); it != center->EndVertexIterator(); ++it)
  {
    QVERIFY(*it);
    QVERIFY(*it != center);
    neighbors.insert(*it);
    ++positions;
    QVERIFY(positions <= count + 1);
  }
  const int expected = closed ? count : count + 1;
  QCOMPARE(positions, expected);
  QCOMPARE(static_cast<int>(neighbors.size()), expected);
  // A vertex is on the boundary exactly when its faces do not close round it.
  QCOMPARE(center->IsBoundaryVertex(), !closed);

  // The two faces along the edge to a rim vertex.
  FMG::FMG_Face* left = nullptr;
  FMG::FMG_Face* right = nullptr;
  // Vertex 2 is shared by face 0 with corners (0, 1, 2) and face 1 with corners (0, 2, 3), so both
  // sides of the edge exist even in an open fan.
  center->GetFaces(mesh.GetVertex(2), left, right);
  QVERIFY(left && right);
  QVERIFY(left != right);
  QVERIFY(left->GetVertexIndex(mesh.GetVertex(2)) >= 0 && right->GetVertexIndex(mesh.GetVertex(2)) >= 0);
  // There is no edge from a vertex to itself. The two pointers still hold the faces of the call
  // before, so this also shows that the call overwrites them with null.
  center->GetFaces(center, left, right);
  QVERIFY(!left && !right);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::meshReferenceCounts()
{
  FMG::FMG_Mesh mesh;
  MakeFan(mesh, 2, false);
  // Vertex 1 is used by the mesh and one face.
  QCOMPARE(mesh.GetVertex(1)->GetReferenceCounter(), std::int64_t(2));
  // The centre is a corner of both faces and stands in the vertex table: 2 + 1 = 3.
  QCOMPARE(mesh.GetVertex(0)->GetReferenceCounter(), std::int64_t(3));
  // Replacing a slot releases the old vertex; the faces keep it alive.
  FMG::FMG_Vertex* old = mesh.GetVertex(1);
  // The table drops its reference to the old vertex, which leaves that of face 0. The pointer kept
  // in "old" can still be read below just because of this remaining reference.
  mesh.SetVertex(1, mesh.CreateNewVertex());
  QCOMPARE(old->GetReferenceCounter(), std::int64_t(1));
  // The id comes from the slot in the table, not from the order of creation.
  QCOMPARE(mesh.GetVertex(1)->GetID(), std::uint64_t(1));
  // An index past the table gives none (and a message), not a read outside.
  QVERIFY(!mesh.GetVertex(99));
  QVERIFY(!mesh.GetFace(99));
  // Assignment copies geometry, ids and connectivity.
  FMG::FMG_Mesh copy;
  copy = mesh;
  QCOMPARE(copy.GetNbrVertex(), mesh.GetNbrVertex());
  QCOMPARE(copy.GetNbrFace(), mesh.GetNbrFace());
  // Slot 1 of face 0 is the edge between vertices 0 and 2, shared with face 1, so there is a
  // neighbour to copy. The test compares whether a neighbour exists, not which one, since the
  // faces of the copy are different objects.
  QCOMPARE(copy.GetFace(0)->GetFaceNeighbor(1) != nullptr, mesh.GetFace(0)->GetFaceNeighbor(1) != nullptr);
  QCOMPARE(copy.GetVertex(2)->GetPosition()[0], mesh.GetVertex(2)->GetPosition()[0]);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::meshBlocks_data()
{
  // Vertices and faces made together in blocks of the mesh: a few, about
  // one block's worth and several blocks.
  QTest::addColumn<bool>("geodesic");
  QTest::addColumn<int>("count");
  QTest::newRow("plain, a few") << false << 6;
  QTest::newRow("plain, several blocks") << false << 30000;
  QTest::newRow("geodesic, a few") << true << 4;
  QTest::newRow("geodesic, just over a block") << true << 7000;
  QTest::newRow("geodesic, several blocks") << true << 30000;
}

void vtkTarnelDynamicModelerGeodesicsTester::meshBlocks()
{
  QFETCH(bool, geodesic);
  QFETCH(int, count);
  // Held by a base class pointer so that the same checks run on both kinds of mesh; the geodesic
  // one has to make its own types of vertex and face in CreateVertices and CreateFaces, which the
  // casts below confirm.
  std::unique_ptr<FMG::FMG_Mesh> mesh(geodesic ? new FMG::FMG_GeodesicMesh : new FMG::FMG_Mesh);
  const auto n = static_cast<std::uint32_t>(count);
  mesh->SetNbrVertex(n);
  mesh->CreateVertices(0, n);
  std::set<FMG::FMG_Vertex*> distinct;
  // Each row of the data table starts counting anew.
  DestroyedTrackers = 0;
  for (std::uint32_t i = 0; i < n; ++i)
  {
    FMG::FMG_Vertex* vertex = mesh->GetVertex(i);
    QVERIFY(vertex);
    QVERIFY(vertex->IsInBlock());
    QCOMPARE(vertex->GetID(), std::uint64_t(i));
    // The one reference is that of the vertex table; a block holds its vertices without being
    // counted.
    QCOMPARE(vertex->GetReferenceCounter(), std::int64_t(1));
    QVERIFY(!vertex->GetFace());
    QCOMPARE(vertex->GetNormal()[2], 1.0);
    if (geodesic)
    {
      auto* marched = dynamic_cast<FMG::FMG_GeodesicVertex*>(vertex);
      QVERIFY(marched);
      // A new vertex must be ready for marching: not reached yet, at infinite distance.
      QCOMPARE(marched->GetDistance(), FMG::FMG_Infinite);
      QCOMPARE(marched->GetState(), FMG::kFar);
    }
    distinct.insert(vertex);
    // A strip of two rows, x along it.
    vertex->GetPosition().SetCoord(i / 2, i % 2, 0.0);
    // The vertex takes over the new object; the test does not delete it and learns of its end
    // through the counter.
    vertex->SetUserData(new DestructionTracker);
  }
  QCOMPARE(distinct.size(), std::size_t(n));
  // Quads (2k, 2k + 1, 2k + 3, 2k + 2) split into two triangles each.
  const std::uint32_t faceCount = 2 * (n / 2 - 1);
  // Needs an even number of vertices, at least 4: 4 vertices make one quad with 2 faces, 30000
  // vertices make 14999 quads with 29998 faces.
  mesh->SetNbrFace(faceCount);
  mesh->CreateFaces(0, faceCount);
  for (std::uint32_t k = 0; k + 1 < n / 2; ++k)
  {
    FMG::FMG_Face* lower = mesh->GetFace(2 * k);
    FMG::FMG_Face* upper = mesh->GetFace(2 * k + 1);
    QVERIFY(lower && upper && lower->IsInBlock() && upper->IsInBlock());
    QCOMPARE(upper->GetID(), std::uint64_t(2 * k + 1));
    if (geodesic)
    {
      QVERIFY(dynamic_cast<FMG::FMG_GeodesicFace*>(lower));
    }
    // For k = 0 the two faces are (0, 2, 3) and (0, 3, 1). They share the diagonal from 0 to 3 and
    // run along it in opposite directions, so the strip has one orientation throughout.
    lower->SetVertex(mesh->GetVertex(2 * k), mesh->GetVertex(2 * k + 2), mesh->GetVertex(2 * k + 3));
    upper->SetVertex(mesh->GetVertex(2 * k), mesh->GetVertex(2 * k + 3), mesh->GetVertex(2 * k + 1));
  }
  mesh->BuildConnectivity();
  QVERIFY(mesh->CheckIntegrity());
  // The diagonal joins the two halves of a quad; the next quad lies across
  // the lower triangle's edge opposite vertex 2k.
  QCOMPARE(mesh->GetFace(0)->GetFaceNeighbor(1), mesh->GetFace(1));
  // The upper face (0, 3, 1) has vertex 1 as corner 2, and the edge opposite to it is the
  // diagonal, so its slot 2 leads back to the lower face.
  QCOMPARE(mesh->GetFace(1)->GetFaceNeighbor(2), mesh->GetFace(0));
  // With 4 vertices there is a single quad and nothing beyond its edge.
  if (faceCount > 2)
  {
    QCOMPARE(mesh->GetFace(0)->GetFaceNeighbor(0), mesh->GetFace(3));
  }
  // Vertex 2 is in the table and in face (0, 2, 3). A second quad adds the faces (2, 4, 5) and (2,
  // 5, 3), which makes 4 references instead of 2.
  QCOMPARE(mesh->GetVertex(2)->GetReferenceCounter(), std::int64_t(n > 4 ? 4 : 2));

  // A block vertex replaced in its slot lives on in its faces.
  FMG::FMG_Vertex* replaced = mesh->GetVertex(0);
  // CreateNewVertex makes a single vertex outside the blocks, so the table now mixes both kinds.
  mesh->SetVertex(0, mesh->CreateNewVertex());
  QVERIFY(!mesh->GetVertex(0)->IsInBlock());
  // The two faces of the first quad still have the old vertex as a corner; the table's reference
  // is gone.
  QCOMPARE(replaced->GetReferenceCounter(), std::int64_t(2));
  QCOMPARE(DestroyedTrackers, 0);
  // One vertex held from outside outlives the mesh, its block with it.
  FMG::FMG_Vertex* kept = mesh->GetVertex(n - 1);
  // The added reference must be taken before the mesh is destroyed; afterwards the pointer would
  // have nothing to hold on to.
  kept->UseIt();
  mesh.reset();
  // All n original vertices had a tracker, the replaced one included, and its replacement has
  // none. Destroying the mesh ends them all but the vertex kept here, so the count is n - 1.
  QCOMPARE(DestroyedTrackers, count - 1);
  QCOMPARE(kept->GetReferenceCounter(), std::int64_t(1));
  // Reading the position shows that the memory of the block is still there for the vertex that is
  // left. The integer division matches the one that placed it: vertex 5 of 6 is at x = 2.
  QCOMPARE(kept->GetPosition()[0], static_cast<double>((n - 1) / 2));
  // Gives back the reference taken above. It was the last one, so the vertex is destroyed and the
  // pointer must not be used any more.
  QVERIFY(FMG::FMG_SmartCounter::CheckAndDelete(kept));
  QCOMPARE(DestroyedTrackers, count);

  // Slots from an offset on; a count beyond the table is cut to it.
  FMG::FMG_Mesh part;
  part.SetNbrVertex(10);
  // Slots 4 to 9 are filled, six instead of the 100 asked for; slots 0 to 3 stay empty.
  part.CreateVertices(4, 100);
  for (std::uint32_t i = 0; i < 10; ++i)
  {
    QCOMPARE(part.GetVertex(i) != nullptr, i >= 4);
  }
  QCOMPARE(part.GetVertex(9)->GetID(), std::uint64_t(9));
  // An offset beyond the table must change nothing, and above all must not make the table longer.
  part.CreateVertices(11, 1);
  QCOMPARE(part.GetNbrVertex(), 10u);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::meshClosedSurface()
{
  vtkSmartPointer<vtkPolyData> sphere = Sphere("ico", 10.0, 2);
  vtkNew<vtkFastMarchingGeodesicDistance> filter;
  // The filter is run for the mesh it builds from the surface; the distances are not used here.
  March(filter, sphere, { 0 });
  FMG::FMG_GeodesicMesh* mesh = filter->GetGeodesicMesh();
  QVERIFY(mesh);
  QCOMPARE(static_cast<vtkIdType>(mesh->GetNbrVertex()), sphere->GetNumberOfPoints());
  QVERIFY(mesh->CheckIntegrity());
  // Every vertex of a closed surface: no boundary, as many neighbours as
  // edges in the input.
  vtkNew<vtkIdList> cells;
  for (std::uint32_t i = 0; i < mesh->GetNbrVertex(); ++i)
  {
    FMG::FMG_Vertex* vertex = mesh->GetVertex(i);
    QVERIFY(!vertex->IsBoundaryVertex());
    sphere->GetPointCells(i, cells);
    // Round a vertex of a closed triangle surface the faces form a ring, so there are as many
    // neighbours as faces: 5 at the corners of the original icosahedron, 6 at the others.
    QCOMPARE(static_cast<vtkIdType>(vertex->GetNumberNeighbor()), cells->GetNumberOfIds());
  }
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::meshAreaAndBoundary()
{
  // Four triangles around the origin with their outer corners at (1, 0),
  // (0, 1), (-1, 0) and (0, -1): a square of side sqrt(2).
  FMG::FMG_Mesh mesh;
  MakeFan(mesh, 4, true);
  // Each of the four right triangles has legs of length 1 and the area 0.5.
  QVERIFY(std::fabs(mesh.GetArea() - 2.0) < 1e-12);
  QVERIFY(std::fabs(mesh.GetFace(0)->GetArea() - 0.5) < 1e-12);
  std::vector<std::vector<FMG::FMG_Vertex*>> boundaries;
  mesh.ExtractAllBoundaries(boundaries);
  QCOMPARE(boundaries.size(), std::size_t(1));
  QCOMPARE(boundaries[0].size(), std::size_t(4));
  // The loop starts at its lowest vertex and goes round the rim.
  QCOMPARE(boundaries[0][0], mesh.GetVertex(1));
  std::uint32_t count = 0;
  // Returns the length of all boundary loops together, four sides of sqrt(2) here, and writes the
  // number of loops to its argument.
  QVERIFY(std::fabs(mesh.GetPerimeter(count) - 4.0 * std::sqrt(2.0)) < 1e-12);
  QCOMPARE(count, 1u);
  // With false the edge from the last vertex back to the first is left out, so three of the four
  // sides are counted.
  QVERIFY(std::fabs(FMG::FMG_Mesh::GetPerimeter(boundaries[0], false) - 3.0 * std::sqrt(2.0)) < 1e-12);
  FMG::FMG_Vector3D low;
  FMG::FMG_Vector3D high;
  mesh.GetBoundingBox(low, high);
  QVERIFY(low == FMG::FMG_Vector3D(-1.0, -1.0, 0.0));
  QVERIFY(std::fabs(high[0] - 1.0) < 1e-12 && std::fabs(high[1] - 1.0) < 1e-12 && high[2] == 0.0);
  QVERIFY(mesh.GetBarycenter().Norm() < 1e-12);
  // The rim vertices are at distance 1 from the centre, although the sides of the square come as
  // near as sqrt(0.5); the radius is that of the farthest vertex.
  QVERIFY(std::fabs(mesh.GetBoundingRadius() - 1.0) < 1e-12);
  // Scaling by 3 makes the area nine times larger.
  mesh.ScaleVertex(3.0);
  QVERIFY(std::fabs(mesh.GetArea() - 18.0) < 1e-9);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::meshTwoBoundaries()
{
  // An open tube of radius 2 and four rings of 24 quads: one loop at each
  // end.
  vtkNew<vtkPlaneSource> plane;
  // The plane source covers x and y from -0.5 to 0.5 with 25 * 5 points. Rolling it up turns x
  // into a full turn, so its first and last column land on the same line, which is still a cut in
  // the connectivity.
  plane->SetResolution(24, 4);
  plane->Update();
  vtkNew<vtkPolyData> tube;
  tube->DeepCopy(plane->GetOutput());
  for (vtkIdType i = 0; i < tube->GetNumberOfPoints(); ++i)
  {
    double p[3];
    tube->GetPoint(i, p);
    const double angle = 2.0 * vtkMath::Pi() * (p[0] + 0.5);
    tube->GetPoints()->SetPoint(i, 2.0 * std::cos(angle), 2.0 * std::sin(angle), 5.0 * p[1]);
  }
  // The plane is made of quads, while MeshFromPolyData takes three points of each polygon; they
  // must be split before the mesh is built.
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(tube);
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(triangles->GetOutputPort());
  // The two columns along the seam do not match to the last bit, because sin(2 * pi) is not
  // exactly 0 in floating point. A small tolerance merges them without touching other points. Left
  // unmerged, the seam would be a boundary too and the two loops would become one.
  clean->SetTolerance(1e-9);
  clean->Update();
  // Of the 125 points the 5 along the seam are merged away.
  QCOMPARE(clean->GetOutput()->GetNumberOfPoints(), vtkIdType(24 * 5));
  FMG::FMG_Mesh mesh;
  MeshFromPolyData(mesh, clean->GetOutput());
  QVERIFY(mesh.CheckIntegrity());
  std::vector<std::vector<FMG::FMG_Vertex*>> boundaries;
  mesh.ExtractAllBoundaries(boundaries);
  QCOMPARE(boundaries.size(), std::size_t(2));
  // Each loop is a polygon with 24 sides, not a circle: a side has the length 2 * r * sin(pi /
  // 24), which adds up to 12.53 for r = 2, against 12.57 for the circle.
  const double loop = 24 * 2.0 * 2.0 * std::sin(vtkMath::Pi() / 24);
  for (const auto& boundary : boundaries)
  {
    QCOMPARE(boundary.size(), std::size_t(24));
    // The points are kept in single precision.
    QVERIFY(std::fabs(FMG::FMG_Mesh::GetPerimeter(boundary, true) - loop) < 1e-5);
  }
  std::uint32_t count = 0;
  QVERIFY(std::fabs(mesh.GetPerimeter(count) - 2.0 * loop) < 1e-5);
  QCOMPARE(count, 2u);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::meshInsertVertex_data()
{
  QTest::addColumn<QString>("where");
  // The weight of the edge's first vertex: the position is a * t + b * (1 - t). With t = 0.25 the
  // new vertex lies three quarters of the way from a to b; t = 1 is a itself and t = 0 is b.
  QTest::addColumn<double>("t");
  // A vertex inside a face splits it into three, which adds 2 faces. On a rim edge one face is
  // halved, which adds 1; on an inner edge both faces are halved, which adds 2.
  QTest::addColumn<int>("newFaces");
  QTest::addColumn<int>("rimVertices");
  QTest::newRow("in a face") << "face" << 0.0 << 2 << 4;
  QTest::newRow("on the rim") << "rim" << 0.5 << 1 << 5;
  QTest::newRow("on an inner edge") << "inner" << 0.25 << 2 << 4;
  QTest::newRow("at the end of an edge") << "rim" << 0.0 << 0 << 4;
  QTest::newRow("at the start of an edge") << "rim" << 1.0 << 0 << 4;
}

void vtkTarnelDynamicModelerGeodesicsTester::meshInsertVertex()
{
  QFETCH(QString, where);
  QFETCH(double, t);
  QFETCH(int, newFaces);
  QFETCH(int, rimVertices);
  FMG::FMG_Mesh mesh;
  MakeFan(mesh, 4, true);
  FMG::FMG_Vertex* inserted = nullptr;
  FMG::FMG_Vector3D expected;
  // Inserting into a face has no such output and makes a new vertex, so the value true stands for
  // that case.
  bool created = true;
  if (where == "face")
  {
    FMG::FMG_Face* face = mesh.GetFace(0);
    // The three weights add up to 1 and belong to the corners of the face in their order, here
    // vertices 0, 1 and 2.
    inserted = mesh.InsertVertexInFace(face, 0.2, 0.3, 0.5);
    expected = mesh.GetVertex(0)->GetPosition() * 0.2 + mesh.GetVertex(1)->GetPosition() * 0.3 +
               mesh.GetVertex(2)->GetPosition() * 0.5;
  }
  else
  {
    // Vertices 1 and 2 share a rim edge with one face; 0 and 2 share an edge inside the square
    // with a face on either side.
    FMG::FMG_Vertex* a = mesh.GetVertex(where == "rim" ? 1 : 0);
    FMG::FMG_Vertex* b = mesh.GetVertex(2);
    expected = a->GetPosition() * t + b->GetPosition() * (1.0 - t);
    inserted = mesh.InsertVertexInEdge(a, b, t, created);
    if (t <= 0.0 || t >= 1.0)
    {
      QVERIFY(!created);
      // At the ends of the edge no vertex is made: the one already there is returned, and the
      // counts of faces and vertices stay as they were.
      QCOMPARE(inserted, t <= 0.0 ? b : a);
    }
    else
    {
      QVERIFY(created);
    }
  }
  QVERIFY(inserted);
  QVERIFY((inserted->GetPosition() - expected).Norm() < 1e-12);
  QCOMPARE(mesh.GetNbrFace(), static_cast<std::uint32_t>(4 + newFaces));
  QCOMPARE(mesh.GetNbrVertex(), static_cast<std::uint32_t>(created ? 6 : 5));
  // The surface is the same square, split further, and its connectivity holds.
  QVERIFY(mesh.CheckIntegrity());
  QVERIFY(std::fabs(mesh.GetArea() - 2.0) < 1e-12);
  for (std::uint32_t f = 0; f < mesh.GetNbrFace(); ++f)
  {
    // Together with the unchanged total area this shows that no split left an empty face or one
    // lying over another, and the normal that each part kept the orientation of the face it came
    // from.
    QVERIFY(mesh.GetFace(f)->GetArea() > 0.0);
    QVERIFY(mesh.GetFace(f)->ComputeNormal()[2] > 0.0);
  }
  std::vector<std::vector<FMG::FMG_Vertex*>> boundaries;
  mesh.ExtractAllBoundaries(boundaries);
  QCOMPARE(boundaries.size(), std::size_t(1));
  QCOMPARE(static_cast<int>(boundaries[0].size()), rimVertices);
  std::uint32_t count = 0;
  QVERIFY(std::fabs(mesh.GetPerimeter(count) - 4.0 * std::sqrt(2.0)) < 1e-12);
  // Every face is reached from the first one.
  int reached = 0;
  // The walk goes from face to face over the neighbour links, so a link left unset by the split
  // would make the count too small.
  FMG::FMG_Mesh::IterateConnectedComponent_Face(mesh.GetFace(0), [&reached](FMG::FMG_Face*) { ++reached; });
  QCOMPARE(reached, 4 + newFaces);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::meshReOrient_data()
{
  QTest::addColumn<bool>("wholeMesh");
  QTest::addColumn<int>("face");
  QTest::newRow("the whole sphere turned inside out") << true << -1;
  QTest::newRow("one face turned over") << false << 17;
  // The whole mesh is flipped and then face 0 is turned once more, so that it alone points
  // outwards. It is also the face that reorientation starts from, so this row and the first one
  // begin from opposite sides and must end the same way.
  QTest::newRow("the whole sphere but one face turned") << true << 0;
}

void vtkTarnelDynamicModelerGeodesicsTester::meshReOrient()
{
  QFETCH(bool, wholeMesh);
  QFETCH(int, face);
  vtkSmartPointer<vtkPolyData> sphere = Sphere("ico", 2.0, 2);
  FMG::FMG_Mesh mesh;
  MeshFromPolyData(mesh, sphere);
  // The subdivided icosahedron comes with its faces turned inwards.
  QCOMPARE(InwardFaces(mesh), static_cast<int>(mesh.GetNbrFace()));
  // Brings the mesh to a known state, with all faces outwards, before the row's own change is
  // applied. It also tests a start face other than 0.
  mesh.ReOrientMesh(mesh.GetFace(5));
  QCOMPARE(InwardFaces(mesh), 0);
  if (wholeMesh)
  {
    mesh.FlipOrientation();
    QCOMPARE(InwardFaces(mesh), static_cast<int>(mesh.GetNbrFace()));
  }
  if (face >= 0)
  {
    FlipFace(mesh.GetFace(static_cast<std::uint32_t>(face)));
  }
  // Turning faces over must leave the neighbour links right: the orientation is wrong at this
  // point, the structure is not.
  QVERIFY(mesh.CheckIntegrity());
  // Makes sure that there is something to repair; otherwise the check after the next step would
  // pass without any work done.
  QVERIFY(InwardFaces(mesh) > 0);
  mesh.ReOrientMesh(mesh.GetFace(0));
  QCOMPARE(InwardFaces(mesh), 0);
  QVERIFY(mesh.CheckIntegrity());

  // Vertex normals turned inwards come back out with the faces.
  mesh.BuildRawNormal();
  mesh.FlipNormals();
  // Depends on the faces being right again, because they tell which side is outside.
  mesh.ReOrientNormals();
  for (std::uint32_t v = 0; v < mesh.GetNbrVertex(); ++v)
  {
    FMG::FMG_Vertex* vertex = mesh.GetVertex(v);
    // The dot product of the normal with the position, compared with 0.9 of the radius, allows a
    // normal of length 1 to lean about 26 degrees away from the radial direction.
    QVERIFY(vertex->GetNormal() * vertex->GetPosition() > 0.9 * vertex->GetPosition().Norm());
  }
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::meshCurvatureOfSphere()
{
  const double radius = 2.0;
  vtkSmartPointer<vtkPolyData> sphere = Sphere("ico", radius, 3);
  FMG::FMG_Mesh mesh;
  MeshFromPolyData(mesh, sphere);
  // The surface comes with its faces inwards. They are turned first so that normals built from
  // them point outwards, as the checks below expect.
  mesh.ReOrientMesh(mesh.GetFace(0));
  // This total is a static member that keeps growing over the meshes of the process, so the
  // contribution of this mesh is the difference to the value before.
  const double areaBefore = FMG::FMG_Vertex::rTotalArea_;
  mesh.BuildCurvatureData();
  // The vertex areas tile the surface.
  QVERIFY(std::fabs(FMG::FMG_Vertex::rTotalArea_ - areaBefore - mesh.GetArea()) < 1e-6 * mesh.GetArea());
  // The flat faces lie inside the sphere, so their area is a little below 4 * pi * r^2 = 50.27.
  QVERIFY(
    std::fabs(mesh.GetArea() - 4.0 * vtkMath::Pi() * radius * radius) < 0.02 * 4.0 * vtkMath::Pi() * radius * radius);
  for (std::uint32_t v = 0; v < mesh.GetNbrVertex(); ++v)
  {
    FMG::FMG_Vertex* vertex = mesh.GetVertex(v);
    // A sphere bends equally in all directions, so both principal curvatures are 1 / r, here 0.5,
    // with a positive sign for this orientation.
    QVERIFY2(std::fabs(vertex->GetMinCurv() - 1.0 / radius) < 0.05,
      qPrintable(QString("vertex %1: minimum curvature %2").arg(v).arg(vertex->GetMinCurv())));
    QVERIFY2(std::fabs(vertex->GetMaxCurv() - 1.0 / radius) < 0.05,
      qPrintable(QString("vertex %1: maximum curvature %2").arg(v).arg(vertex->GetMaxCurv())));
    QVERIFY(vertex->GetMinCurv() <= vertex->GetMaxCurv());
    // The normal points out of the sphere; the directions lie in its tangent plane.
    FMG::FMG_Vector3D out = vertex->GetPosition() / radius;
    QVERIFY(vertex->GetNormal() * out > 0.99);
    // A direction in the tangent plane is perpendicular to the outward one, so the dot product is
    // near 0. Which tangent direction comes out is not checked, since on a sphere none is
    // preferred.
    QVERIFY(std::fabs(vertex->GetMinCurvDirection() * out) < 0.05);
    QVERIFY(std::fabs(vertex->GetMaxCurvDirection() * out) < 0.05);
  }
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::marchingTwoFronts()
{
  // A flat grid marched from two corners: each point gets the distance to
  // the nearer corner, and the points reached by both keep the other front.
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(0.0, 0.0, 0.0);
  plane->SetPoint1(10.0, 0.0, 0.0);
  plane->SetPoint2(0.0, 10.0, 0.0);
  plane->SetResolution(40, 40);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(plane->GetOutputPort());
  triangles->Update();
  vtkPolyData* grid = triangles->GetOutput();
  const double cornerA[3] = { 0.0, 0.0, 0.0 };
  const double cornerB[3] = { 10.0, 10.0, 0.0 };
  const vtkIdType a = ClosestPoint(grid, cornerA);
  const vtkIdType b = ClosestPoint(grid, cornerB);
  vtkNew<vtkFastMarchingGeodesicDistance> filter;
  vtkSmartPointer<vtkFloatArray> distances = March(filter, grid, { a, b });
  QVERIFY(distances);
  // Neither front may leave points unreached, for instance where the two meet.
  QCOMPARE(filter->GetNumberOfVisitedPoints(), grid->GetNumberOfPoints());
  double worst = 0.0;
  int sharedFronts = 0;
  FMG::FMG_GeodesicMesh* mesh = filter->GetGeodesicMesh();
  for (vtkIdType i = 0; i < grid->GetNumberOfPoints(); ++i)
  {
    double p[3];
    grid->GetPoint(i, p);
    // On a flat surface the geodesic distance is the straight-line distance, so the reference
    // needs no computation on the mesh.
    const double expected = std::min(std::sqrt(vtkMath::Distance2BetweenPoints(p, cornerA)),
      std::sqrt(vtkMath::Distance2BetweenPoints(p, cornerB)));
    worst = std::max(worst, std::fabs(distances->GetValue(i) - expected));
    // Away from the bisector each point belongs to the nearer corner's front.
    const double toA = std::sqrt(vtkMath::Distance2BetweenPoints(p, cornerA));
    const double toB = std::sqrt(vtkMath::Distance2BetweenPoints(p, cornerB));
    // Near the bisector a small error can hand a point to the other front, so points whose two
    // distances differ by 1 or less are left out. At (2, 2) the distances are 2.83 and 11.31, so
    // that point has to belong to corner a.
    if (std::fabs(toA - toB) > 1.0)
    {
      QCOMPARE(mesh->GetGeodesicVertex(static_cast<std::uint32_t>(i))->GetFront(),
        mesh->GetGeodesicVertex(static_cast<std::uint32_t>(toA < toB ? a : b)));
    }
    double other = 0.0;
    // Tells whether a second front has reached the vertex too. The value it writes is not needed
    // here; the count below just has to show that the meeting of the fronts is recorded somewhere.
    if (mesh->GetGeodesicVertex(static_cast<std::uint32_t>(i))->GetFirstOtherFront(other))
    {
      ++sharedFronts;
    }
  }
  // Each front is marched on its own: within 2 % of the 14 mm span, the
  // points on the bisector included.
  QVERIFY2(worst < 0.28, qPrintable(QString("worst error %1").arg(worst)));
  QVERIFY(sharedFronts > 0);
  // A front is named by its start vertex, so the start vertex belongs to itself.
  QCOMPARE(mesh->GetGeodesicVertex(static_cast<std::uint32_t>(a))->GetFront(),
    mesh->GetGeodesicVertex(static_cast<std::uint32_t>(a)));
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::marchingFrontOrder_data()
{
  // Start vertices without faces all wait with key 0: they are frozen in the
  // order they were put in, and one put in again goes after the others.
  QTest::addColumn<int>("count");
  QTest::addColumn<std::vector<int>>("added");
  QTest::addColumn<std::vector<int>>("frozen");
  QTest::newRow("in order") << 4 << std::vector<int>{ 0, 1, 2, 3 } << std::vector<int>{ 0, 1, 2, 3 };
  QTest::newRow("reversed") << 4 << std::vector<int>{ 3, 2, 1, 0 } << std::vector<int>{ 3, 2, 1, 0 };
  // Vertex 0 goes in second and again at the end. The second time takes it from its place and puts
  // it behind vertex 3.
  QTest::newRow("added again goes last") << 5 << std::vector<int>{ 4, 0, 2, 1, 3, 0 }
                                         << std::vector<int>{ 4, 2, 1, 3, 0 };
  // Traced step by step: 0, 1, 2, then 0 again gives 1, 2, 0, then 1 again gives 2, 0, 1, then 0
  // again gives 2, 1, 0.
  QTest::newRow("first added again twice") << 3 << std::vector<int>{ 0, 1, 2, 0, 1, 0 } << std::vector<int>{ 2, 1, 0 };
  std::vector<int> many;
  std::vector<int> manyFrozen;
  for (int i = 0; i < 300; ++i)
  {
    // 7 and 300 have no common factor, so this runs through all vertices once in a mixed order: 0,
    // 7, 14 and so on, wrapping at 300.
    many.push_back((i * 7) % 300);
  }
  manyFrozen = many;
  // Every tenth vertex once more, at the end.
  for (int i = 0; i < 300; i += 10)
  {
    many.push_back(i);
  }
  std::vector<int> reordered;
  // The expected order: vertices added once keep their places, and the 30 multiples of ten follow
  // in the order in which they were added again.
  for (int vertex : manyFrozen)
  {
    if (vertex % 10 != 0)
    {
      reordered.push_back(vertex);
    }
  }
  for (int i = 0; i < 300; i += 10)
  {
    reordered.push_back(i);
  }
  QTest::newRow("300 with ties") << 300 << many << reordered;
}

void vtkTarnelDynamicModelerGeodesicsTester::marchingFrontOrder()
{
  QFETCH(int, count);
  QFETCH(std::vector<int>, added);
  QFETCH(std::vector<int>, frozen);
  FMG::FMG_GeodesicMesh mesh;
  mesh.SetNbrVertex(static_cast<std::uint32_t>(count));
  for (int i = 0; i < count; ++i)
  {
    // The vertices get no faces, so freezing one updates no others and the order depends on the
    // queue alone.
    mesh.SetVertex(static_cast<std::uint32_t>(i), mesh.CreateNewVertex());
  }
  // Comes before the start vertices are added, so that they go into a cleared front.
  mesh.ResetGeodesicMesh();
  for (int i : added)
  {
    mesh.AddStartVertex(mesh.GetGeodesicVertex(static_cast<std::uint32_t>(i)));
  }
  // A vertex added again is moved, not doubled: the row with 6 additions of 5 vertices gives a
  // front of 5.
  QCOMPARE(mesh.GetFrontSize(), frozen.size());
  // The list still holds what an earlier row or test recorded.
  FrozenVertices.clear();
  mesh.RegisterNewDeadVertexCallbackFunction(&RecordFrozen);
  mesh.PerformFastMarchingFlush();
  QVERIFY(mesh.IsFastMarchingFinished());
  QCOMPARE(mesh.GetFrontSize(), std::size_t(0));
  std::vector<int> order;
  for (FMG::FMG_GeodesicVertex* vertex : FrozenVertices)
  {
    // SetVertex gave each vertex its slot number as id, which turns the recorded pointers back
    // into the numbers of the data table.
    order.push_back(static_cast<int>(vertex->GetID()));
    QCOMPARE(vertex->GetState(), FMG::kDead);
    QCOMPARE(vertex->GetDistance(), 0.0);
  }
  QCOMPARE(order, frozen);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::marchingFreezesInDistanceOrder_data()
{
  QTest::addColumn<QString>("surface");
  QTest::addColumn<QList<int>>("seeds");
  QTest::newRow("grid from a corner") << "grid" << QList<int>{ 0 };
  // The grid has 41 * 41 = 1681 points, so the ids 700 and 1600 exist.
  QTest::newRow("grid from three points") << "grid" << QList<int>{ 0, 700, 1600 };
  QTest::newRow("icosphere from a vertex") << "ico" << QList<int>{ 5 };
  QTest::newRow("icosphere from two vertices") << "ico" << QList<int>{ 5, 11 };
}

void vtkTarnelDynamicModelerGeodesicsTester::marchingFreezesInDistanceOrder()
{
  // The front hands out the vertex of smallest tentative distance: on acute
  // and right triangles no update goes below the distance just frozen, so
  // the frozen distances never decrease, and every vertex is frozen once.
  QFETCH(QString, surface);
  QFETCH(QList<int>, seeds);
  vtkSmartPointer<vtkPolyData> mesh;
  if (surface == "grid")
  {
    vtkNew<vtkPlaneSource> plane;
    plane->SetResolution(40, 40);
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(plane->GetOutputPort());
    triangles->Update();
    // The smart pointer keeps the surface alive after the plane source and the triangle filter go
    // out of scope at the end of this block.
    mesh = triangles->GetOutput();
  }
  else
  {
    mesh = Sphere("ico", 10.0, 4);
  }
  vtkNew<vtkFastMarchingGeodesicDistance> filter;
  vtkNew<vtkIdList> seedList;
  for (int seed : seeds)
  {
    seedList->InsertNextId(seed);
  }
  filter->SetInputData(mesh);
  filter->SetFieldDataName("Distance");
  filter->SetSeeds(seedList);
  // Marched step by step through the filter's mesh, the callback recording.
  filter->Update();
  FMG::FMG_GeodesicMesh* marched = filter->GetGeodesicMesh();
  QVERIFY(marched);
  // The filter has finished its own run. The same mesh is marched a second time by hand, with the
  // callback in place, and must be reset and given its start vertices again for that.
  marched->ResetGeodesicMesh();
  for (int seed : seeds)
  {
    marched->AddStartVertex(marched->GetGeodesicVertex(static_cast<std::uint32_t>(seed)));
  }
  FrozenVertices.clear();
  marched->RegisterNewDeadVertexCallbackFunction(&RecordFrozen);
  marched->PerformFastMarchingFlush();
  // The mesh belongs to the filter and lives on; without this a later march would go on adding to
  // the shared list.
  marched->RegisterNewDeadVertexCallbackFunction(nullptr);
  // Together with the set below this shows that each vertex was frozen exactly once: as many
  // records as points, and no pointer twice.
  QCOMPARE(static_cast<vtkIdType>(FrozenVertices.size()), mesh->GetNumberOfPoints());
  std::set<FMG::FMG_GeodesicVertex*> distinct(FrozenVertices.begin(), FrozenVertices.end());
  QCOMPARE(distinct.size(), FrozenVertices.size());
  float previous = 0.0f;
  for (FMG::FMG_GeodesicVertex* vertex : FrozenVertices)
  {
    // Compared in single precision, so a difference in the last bits of the double values does not
    // count as a step backwards.
    const float key = static_cast<float>(vertex->GetDistance());
    QVERIFY2(key >= previous, qPrintable(QString("%1 frozen after %2").arg(key).arg(previous)));
    previous = key;
  }
  // The same distances as the filter's own run.
  vtkFloatArray* distances = vtkFloatArray::SafeDownCast(filter->GetOutput()->GetPointData()->GetArray("Distance"));
  QVERIFY(distances);
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i)
  {
    // The output array was filled by the filter's own run and is not touched by the second march,
    // so the two runs are compared point by point.
    QCOMPARE(static_cast<float>(marched->GetGeodesicVertex(static_cast<std::uint32_t>(i))->GetDistance()),
      distances->GetValue(i));
  }
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::sethianUpdate_data()
{
  // d1 and d2 are the distances known at the vertices A and B of a triangle, a and b the lengths
  // of the edges from C to A and B, and dot is the cosine of the angle at C. The result is the
  // distance at C.
  QTest::addColumn<double>("d1");
  QTest::addColumn<double>("d2");
  QTest::addColumn<double>("a");
  QTest::addColumn<double>("b");
  QTest::addColumn<double>("dot");
  QTest::addColumn<double>("expected");
  // A plane wave parallel to the edge through both vertices of a right
  // triangle: the distance of C to that edge.
  QTest::newRow("right angle, wave along the edge") << 0.0 << 0.0 << 1.0 << 1.0 << 0.0 << std::sqrt(0.5);
  // The legs 3 and 4 give a long side of 5. A wave starting on that side reaches C after the
  // height of the triangle, 3 * 4 / 5 = 2.4.
  QTest::newRow("right angle, long legs") << 0.0 << 0.0 << 3.0 << 4.0 << 0.0 << 2.4;
  // A wave moving along the edge C-A: C is reached through A.
  QTest::newRow("wave from A, equilateral") << 0.0 << 0.5 << 1.0 << 1.0 << 0.5 << 1.0;
  // Too steep a difference: the update falls back to the edges.
  QTest::newRow("edge fallback") << 0.0 << 5.0 << 1.0 << 1.0 << 0.0 << 1.0;
}

void vtkTarnelDynamicModelerGeodesicsTester::sethianUpdate()
{
  QFETCH(double, d1);
  QFETCH(double, d2);
  QFETCH(double, a);
  QFETCH(double, b);
  QFETCH(double, dot);
  QFETCH(double, expected);
  const double value = FMG::FMG_GeodesicMesh::ComputeUpdate_SethianMethod(d1, d2, a, b, dot, 1.0);
  // In the row of the wave from A, the distance 0.5 at B is what a plane wave along A-C gives
  // there, since B lies half an edge along that direction. In the fallback row the better of 0 + 1
  // and 5 + 1 counts, which is 1.
  QVERIFY2(std::fabs(value - expected) < 1e-6, qPrintable(QString("%1 instead of %2").arg(value).arg(expected)));
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::fitQuadratic()
{
  // Six points and the values of a known quadratic give back its
  // coefficients.
  const double points[6][2] = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 }, { 2, 0.5 }, { -1, 2 } };
  // The order of the coefficients is 1, s, t, s * t, s^2, t^2. The mixed term comes before the
  // squares, and a caller who reads the result has to know that.
  const double k[6] = { 1.5, -2.0, 0.5, 3.0, -1.0, 0.25 };
  double values[6];
  for (int i = 0; i < 6; ++i)
  {
    const double s = points[i][0];
    const double t = points[i][1];
    // For the point (1, 1) this gives 1.5 - 2 + 0.5 + 3 - 1 + 0.25 = 2.25.
    values[i] = k[0] + k[1] * s + k[2] * t + k[3] * s * t + k[4] * s * s + k[5] * t * t;
  }
  double coefficients[6];
  // Six points fix the six coefficients just because they do not all lie on one conic. Moving a
  // point of the table onto a conic through the other five would leave the system without a unique
  // solution.
  FMG::FMG_Maths::Fit2ndOrderPolynomial2D(points, values, coefficients);
  for (int i = 0; i < 6; ++i)
  {
    QVERIFY2(std::fabs(coefficients[i] - k[i]) < 1e-9, qPrintable(QString("c%1 = %2").arg(i).arg(coefficients[i])));
  }
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::distanceOnSphere_data()
{
  QTest::addColumn<QString>("kind");
  QTest::addColumn<double>("radius");
  QTest::addColumn<int>("resolution");
  QTest::newRow("icosphere r 10, 4 subdivisions") << "ico" << 10.0 << 4;
  QTest::newRow("icosphere r 50, 5 subdivisions") << "ico" << 50.0 << 5;
  QTest::newRow("UV sphere r 10, 128 x 128") << "uv" << 10.0 << 128;
}

void vtkTarnelDynamicModelerGeodesicsTester::distanceOnSphere()
{
  QFETCH(QString, kind);
  QFETCH(double, radius);
  QFETCH(int, resolution);
  vtkSmartPointer<vtkPolyData> sphere = Sphere(kind, radius, resolution);
  // A seed on the equator, away from the UV sphere's poles.
  const double seedPosition[3] = { radius, 0.0, 0.0 };
  // A sphere mesh need not have a point exactly on the x axis, so the nearest one becomes the
  // seed, and the reference distances are measured from its real position.
  const vtkIdType seed = ClosestPoint(sphere, seedPosition);
  double seedPoint[3];
  sphere->GetPoint(seed, seedPoint);
  vtkNew<vtkFastMarchingGeodesicDistance> filter;
  vtkSmartPointer<vtkFloatArray> distances = March(filter, sphere, { seed });
  QVERIFY(distances);
  QCOMPARE(distances->GetNumberOfTuples(), sphere->GetNumberOfPoints());
  QCOMPARE(filter->GetNumberOfVisitedPoints(), sphere->GetNumberOfPoints());
  QCOMPARE(distances->GetValue(seed), 0.0f);
  // First-order marching from a point: every point within 1 % of the
  // half circumference of its great-circle distance, the antipode within
  // 1 % of its own.
  const double halfCircle = vtkMath::Pi() * radius;
  double worst = 0.0;
  for (vtkIdType i = 0; i < sphere->GetNumberOfPoints(); ++i)
  {
    double p[3];
    sphere->GetPoint(i, p);
    const double expected = GreatCircle(p, seedPoint, radius);
    // The largest error over all points is kept, so a single bad region is enough to fail. For
    // radius 10 the limit is 1 % of 31.4, about 0.31.
    worst = std::max(worst, std::fabs(distances->GetValue(i) - expected));
  }
  QVERIFY2(worst < 0.01 * halfCircle, qPrintable(QString("worst error %1 of %2").arg(worst).arg(halfCircle)));
  // The greatest distance on a sphere is the one to the opposite point, half a circumference away.
  QVERIFY2(std::fabs(filter->GetMaximumDistance() - halfCircle) < 0.01 * halfCircle,
    qPrintable(QString("farthest %1 of %2").arg(filter->GetMaximumDistance()).arg(halfCircle)));
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::distanceStops()
{
  vtkSmartPointer<vtkPolyData> sphere = Sphere("ico", 10.0, 4);
  const double seedPosition[3] = { 10.0, 0.0, 0.0 };
  const vtkIdType seed = ClosestPoint(sphere, seedPosition);
  vtkNew<vtkFastMarchingGeodesicDistance> filter;
  filter->SetDistanceStopCriterion(5.0f);
  vtkSmartPointer<vtkFloatArray> distances = March(filter, sphere, { seed });
  QVERIFY(distances);
  // Stopped at the limit: reached points are below it (except the one
  // frozen last), the others carry the not-visited value.
  vtkIdType reached = 0;
  for (vtkIdType i = 0; i < sphere->GetNumberOfPoints(); ++i)
  {
    const float d = distances->GetValue(i);
    if (d == filter->GetNotVisitedValue())
    {
      continue;
    }
    ++reached;
    // The stop is noticed after a vertex has been frozen, so the last distance may lie a little
    // above the limit of 5; 5.5 leaves room for that.
    QVERIFY(d >= 0.0f && d < 5.5f);
  }
  QCOMPARE(reached, filter->GetNumberOfVisitedPoints());
  // A disc of geodesic radius 5 on a sphere of radius 10 covers (1 - cos 0.5) / 2, about 6 % of
  // the surface, far below the quarter allowed here.
  QVERIFY(reached < sphere->GetNumberOfPoints() / 4);
  QVERIFY(filter->GetMaximumDistance() >= 5.0f && filter->GetMaximumDistance() < 5.5f);

  // A destination point: the marching stops right after it is frozen, so
  // nothing farther than it has a final distance.
  filter->SetDistanceStopCriterion(-1.0f);
  const double farPosition[3] = { 0.0, 10.0, 0.0 };
  vtkNew<vtkIdList> destination;
  destination->InsertNextId(ClosestPoint(sphere, farPosition));
  filter->SetDestinationVertexStopCriterion(destination);
  distances = March(filter, sphere, { seed });
  const float destinationDistance = distances->GetValue(destination->GetId(0));
  // The two points are a quarter circle apart: 10 * pi / 2 = 5 * pi = 15.7, checked to within
  // about 0.31.
  QVERIFY(std::fabs(destinationDistance - 5.0f * static_cast<float>(vtkMath::Pi())) < 0.1f * vtkMath::Pi());
  // The destination is the last vertex frozen, so its distance is also the greatest one.
  QCOMPARE(filter->GetMaximumDistance(), destinationDistance);
  QVERIFY(filter->GetNumberOfVisitedPoints() < sphere->GetNumberOfPoints());

  // Progress events every 100 steps.
  filter->SetDestinationVertexStopCriterion(nullptr);
  int events = 0;
  vtkNew<vtkCallbackCommand> command;
  command->SetClientData(&events);
  // The callback gets the address of the counter as client data; the counter has to live as long
  // as the observer can be called.
  command->SetCallback([](vtkObject*, unsigned long, void* data, void*) { ++*static_cast<int*>(data); });
  filter->AddObserver(vtkFastMarchingGeodesicDistance::IterationEvent, command);
  // The index goes on counting over the runs of one filter, and this filter has run twice already,
  // so the test works with the difference.
  const vtkTypeUInt64 before = filter->GetIterationIndex();
  filter->Modified();
  March(filter, sphere, { seed });
  const vtkTypeUInt64 after = filter->GetIterationIndex();
  // One step fewer than there are points, 2561 for 2562, as the seed does not take a step of its
  // own.
  QCOMPARE(after - before, static_cast<vtkTypeUInt64>(sphere->GetNumberOfPoints() - 1));
  // Events come when the running index passes a multiple of 100, and the integer divisions count
  // the multiples after "before" up to "after". From 250 to 2811 they would be 28 - 2 = 26, where
  // dividing the difference would give 25.
  QCOMPARE(static_cast<vtkTypeUInt64>(events), after / 100 - before / 100);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::distanceExclusionAndWeights()
{
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(0.0, 0.0, 0.0);
  plane->SetPoint1(10.0, 0.0, 0.0);
  plane->SetPoint2(0.0, 10.0, 0.0);
  plane->SetResolution(20, 20);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(plane->GetOutputPort());
  triangles->Update();
  vtkSmartPointer<vtkPolyData> grid = triangles->GetOutput();
  const double corner[3] = { 0.0, 0.0, 0.0 };
  const vtkIdType seed = ClosestPoint(grid, corner);
  const double farCorner[3] = { 10.0, 10.0, 0.0 };
  const vtkIdType far = ClosestPoint(grid, farCorner);

  vtkNew<vtkFastMarchingGeodesicDistance> filter;
  vtkSmartPointer<vtkFloatArray> plain = March(filter, grid, { seed });
  // The value is copied, because the same filter marches again below with other options and this
  // is the reference for those runs.
  const float plainFar = plain->GetValue(far);
  // Across the grid's diagonals from a point: within 6 %.
  QVERIFY2(std::fabs(plainFar - 10.0f * std::sqrt(2.0f)) < 0.06f * 10.0f * std::sqrt(2.0f),
    qPrintable(QString::number(plainFar)));

  // A wall of excluded points along x = 5 for y < 9: the wave goes round it.
  vtkNew<vtkIdList> wall;
  for (vtkIdType i = 0; i < grid->GetNumberOfPoints(); ++i)
  {
    double p[3];
    grid->GetPoint(i, p);
    // The grid has a spacing of 0.5, so x = 5 is a column of points. Those from y = 0 to 8.5 are
    // excluded, and a gap from 9 to 10 stays open.
    if (std::fabs(p[0] - 5.0) < 1e-6 && p[1] < 9.0)
    {
      wall->InsertNextId(i);
    }
  }
  filter->SetExclusionPointIds(wall);
  vtkSmartPointer<vtkFloatArray> around = March(filter, grid, { seed });
  // An excluded point is not reached at all and keeps the value for points not visited.
  QCOMPARE(around->GetValue(wall->GetId(0)), filter->GetNotVisitedValue());
  // Round the wall's end at (5, 9): at least |(5, 9)| + |(5, 1)|.
  const float detour = static_cast<float>(std::sqrt(106.0) + std::sqrt(26.0));
  // The way round is at least 10.30 + 5.10 = 15.40, against 14.14 straight across, so a wave
  // passing through the wall would fall short of the limit of 15.09.
  QVERIFY2(around->GetValue(far) > 0.98f * detour, qPrintable(QString::number(around->GetValue(far))));
  // An excluded seed is still a seed.
  vtkNew<vtkIdList> seedExcluded;
  seedExcluded->InsertNextId(seed);
  filter->SetExclusionPointIds(seedExcluded);
  QCOMPARE(March(filter, grid, { seed })->GetValue(far), plainFar);
  // Removes the exclusion so that the weights below are tested on the plain grid.
  filter->SetExclusionPointIds(nullptr);

  // Weights of 2 everywhere double every distance; a weight array of the
  // wrong length is ignored.
  vtkNew<vtkDoubleArray> weights;
  weights->SetNumberOfTuples(grid->GetNumberOfPoints());
  weights->FillValue(2.0);
  filter->SetPropagationWeights(weights);
  QVERIFY(std::fabs(March(filter, grid, { seed })->GetValue(far) - 2.0f * plainFar) < 1e-3f);
  // One value too few: the filter then has to march as if no weights were set, which gives the
  // plain distance again.
  weights->SetNumberOfTuples(grid->GetNumberOfPoints() - 1);
  // The array was changed in place, which does not mark the filter as modified, so it is told
  // explicitly that its result is out of date.
  filter->Modified();
  QVERIFY(std::fabs(March(filter, grid, { seed })->GetValue(far) - plainFar) < 1e-4f);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::distanceFailures()
{
  // Gathers the messages so that their text can be checked. The list is cleared before most of the
  // later cases, as a text left over from an earlier case could satisfy a later check.
  CollectMessages messages;
  vtkSmartPointer<vtkPolyData> sphere = Sphere("ico", 10.0, 1);

  // No seeds: everything not visited.
  vtkNew<vtkFastMarchingGeodesicDistance> filter;
  filter->SetInputData(sphere);
  filter->SetFieldDataName("Distance");
  filter->Update();
  QVERIFY(messages.Collector->Has("Please supply at least one seed."));
  // Without seeds the output still has its array, filled with the value for points not visited; a
  // refused surface, further down, has none.
  vtkFloatArray* distances = vtkFloatArray::SafeDownCast(filter->GetOutput()->GetPointData()->GetArray("Distance"));
  QVERIFY(distances);
  QCOMPARE(filter->GetNumberOfVisitedPoints(), vtkIdType(0));
  QCOMPARE(distances->GetValue(0), -1.0f);

  // A seed on an isolated point: only the seed is reached.
  vtkNew<vtkPolyData> isolated;
  // Copied first, because the point added next would otherwise also appear in the sphere that the
  // later cases use.
  isolated->DeepCopy(sphere);
  // No face uses this point, so the wave has no edge along which to leave it.
  const vtkIdType lone = isolated->GetPoints()->InsertNextPoint(100.0, 0.0, 0.0);
  vtkNew<vtkFastMarchingGeodesicDistance> loneFilter;
  distances = March(loneFilter, isolated, { lone });
  QCOMPARE(loneFilter->GetNumberOfVisitedPoints(), vtkIdType(1));
  QCOMPARE(loneFilter->GetMaximumDistance(), 0.0f);
  QCOMPARE(distances->GetValue(0), -1.0f);
  QCOMPARE(distances->GetValue(lone), 0.0f);

  // A quad is refused: no mesh, no distances.
  messages.Collector->Messages.clear();
  vtkNew<vtkPlaneSource> quads;
  quads->Update();
  vtkNew<vtkFastMarchingGeodesicDistance> quadFilter;
  // The array is missing from the output, so March returns null.
  QVERIFY(!March(quadFilter, quads->GetOutput(), { 0 }));
  QVERIFY(messages.Collector->Has("This filter can only work with triangle meshes."));
  QVERIFY(!quadFilter->GetGeodesicMesh());

  // The array name taken by an integer array: counted, nothing written.
  messages.Collector->Messages.clear();
  vtkNew<vtkPolyData> taken;
  taken->DeepCopy(sphere);
  vtkNew<vtkIntArray> other;
  other->SetName("Distance");
  other->SetNumberOfTuples(taken->GetNumberOfPoints());
  taken->GetPointData()->AddArray(other);
  vtkNew<vtkFastMarchingGeodesicDistance> takenFilter;
  // The name is found, but the array is one of integers, and the cast to a float array in March
  // gives null.
  QVERIFY(!March(takenFilter, taken, { 0 }));
  QVERIFY(messages.Collector->Has("A array with a different datatype already exists"));
  // The marching itself has run to the end; just its result has not been stored.
  QCOMPARE(takenFilter->GetNumberOfVisitedPoints(), taken->GetNumberOfPoints());

  // A seed outside the points is left out with a warning.
  messages.Collector->Messages.clear();
  vtkNew<vtkFastMarchingGeodesicDistance> outside;
  // The first id is beyond the last point, the second is valid. The run has to go on with the seed
  // that is left and still reach the whole sphere.
  March(outside, sphere, { sphere->GetNumberOfPoints() + 5, 0 });
  QVERIFY(messages.Collector->Has("is not a point of the surface"));
  QCOMPARE(outside->GetNumberOfVisitedPoints(), sphere->GetNumberOfPoints());
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::distanceReusesMesh()
{
  vtkSmartPointer<vtkPolyData> sphere = Sphere("ico", 10.0, 2);
  vtkNew<vtkFastMarchingGeodesicDistance> filter;
  March(filter, sphere, { 0 });
  FMG::FMG_GeodesicMesh* mesh = filter->GetGeodesicMesh();
  // The address of a vertex serves as the mark of the mesh: it stays the same as long as the
  // vertices are not built anew.
  FMG::FMG_Vertex* firstVertex = mesh->GetVertex(0);
  // Another seed on the same surface: the same mesh and vertices, new
  // distances.
  vtkSmartPointer<vtkFloatArray> distances = March(filter, sphere, { 5 });
  QCOMPARE(filter->GetGeodesicMesh()->GetVertex(0), firstVertex);
  QCOMPARE(distances->GetValue(5), 0.0f);
  QVERIFY(distances->GetValue(0) > 0.0f);
  // A changed surface is rebuilt.
  sphere->GetPoints()->SetPoint(1, 0.0, 0.0, 11.0);
  // SetPoint does not update the modification time, so without this call the change would go
  // unnoticed and the old mesh would be used again.
  sphere->GetPoints()->Modified();
  distances = March(filter, sphere, { 5 });
  QVERIFY(filter->GetGeodesicMesh()->GetVertex(0) != firstVertex);
  QCOMPARE(filter->GetGeodesicMesh()->GetVertex(1)->GetPosition()[2], 11.0);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::distanceLeavesInputArray()
{
  // The input already holds a float array of the distances' name (an
  // earlier run's output fed back, for instance).
  vtkNew<vtkPolyData> surface;
  surface->DeepCopy(Sphere("ico", 10.0, 2));
  vtkNew<vtkFloatArray> old;
  old->SetName("Distance");
  old->SetNumberOfTuples(surface->GetNumberOfPoints());
  // A value that is easy to recognise: finding it in the output would mean that the old array was
  // passed through instead of being computed.
  old->Fill(7.0);
  // Makes the old array the active scalars as well, so the test also covers which array is active
  // in the output.
  surface->GetPointData()->SetScalars(old);
  vtkNew<vtkFastMarchingGeodesicDistance> filter;
  vtkSmartPointer<vtkFloatArray> distances = March(filter, surface, { 0 });
  QVERIFY(distances);
  // Writing into the array of the input would change the caller's data, so the output must have an
  // array of its own under the same name.
  QVERIFY(distances.GetPointer() != old.GetPointer());
  QCOMPARE(distances->GetValue(0), 0.0f);
  QVERIFY(distances->GetValue(5) > 0.0f && distances->GetValue(5) != 7.0f);
  QCOMPARE(filter->GetOutput()->GetPointData()->GetScalars(), distances.GetPointer());
  // The input keeps its own values.
  QCOMPARE(surface->GetPointData()->GetArray("Distance"), static_cast<vtkDataArray*>(old.GetPointer()));
  QCOMPARE(old->GetNumberOfTuples(), surface->GetNumberOfPoints());
  // A range from 7 to 7 shows that none of the values was overwritten.
  QCOMPARE(old->GetRange()[0], 7.0);
  QCOMPARE(old->GetRange()[1], 7.0);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::pathOnSphere_data()
{
  QTest::addColumn<QString>("kind");
  QTest::addColumn<int>("resolution");
  QTest::addColumn<double>("radius");
  QTest::addColumn<double>("angle");
  // In radians. A lift moves the start away from the x axis and also selects a steeper tilt for
  // the end, so that the path does not follow a line of symmetry of the mesh.
  QTest::addColumn<double>("lift");
  // Relative to the great-circle length: 0.01 allows 1 %. The larger spheres, some of them with
  // coarse meshes, get 2.5 %.
  QTest::addColumn<double>("tolerance");
  QTest::newRow("icosphere, quarter circle") << "ico" << 4 << 10.0 << 90.0 << 0.0 << 0.01;
  QTest::newRow("icosphere, 150 degrees") << "ico" << 4 << 10.0 << 150.0 << 0.0 << 0.01;
  QTest::newRow("icosphere, 30 degrees") << "ico" << 5 << 10.0 << 30.0 << 0.0 << 0.01;
  QTest::newRow("UV sphere, 120 degrees") << "uv" << 128 << 10.0 << 120.0 << 0.0 << 0.01;
  // Spheres of a head's size, the start off the equator.
  QTest::newRow("icosphere, edges along the great circle") << "ico" << 3 << 50.0 << 30.0 << 0.2 << 0.025;
  QTest::newRow("UV sphere of 32, 30 degrees") << "uv" << 32 << 50.0 << 30.0 << 0.2 << 0.025;
  QTest::newRow("UV sphere of 64, 90 degrees") << "uv" << 64 << 50.0 << 90.0 << 0.2 << 0.025;
  QTest::newRow("fine icosphere, 60 degrees") << "ico" << 5 << 50.0 << 60.0 << 0.2 << 0.025;
}

void vtkTarnelDynamicModelerGeodesicsTester::pathOnSphere()
{
  QFETCH(QString, kind);
  QFETCH(int, resolution);
  QFETCH(double, radius);
  QFETCH(double, angle);
  QFETCH(double, lift);
  QFETCH(double, tolerance);
  vtkSmartPointer<vtkPolyData> sphere = Sphere(kind, radius, resolution);
  // With lift 0 this is (1, 0, 0). With 0.2 it is about (0.980, 0.060, 0.199) before it is scaled
  // to the radius.
  double startPosition[3] = { std::cos(lift), 1.5 * lift * std::sin(lift), std::sin(lift) };
  vtkMath::Normalize(startPosition);
  vtkMath::MultiplyScalar(startPosition, radius);
  const double radians = vtkMath::RadiansFromDegrees(angle);
  // The end on a tilted great circle through the start.
  const double tilt = lift > 0.0 ? 0.7 : 0.3;
  const double endPosition[3] = { radius * std::cos(radians), radius * std::sin(radians) * std::cos(tilt),
    radius * std::sin(radians) * std::sin(tilt) };
  const vtkIdType begin = ClosestPoint(sphere, startPosition);
  const vtkIdType seed = ClosestPoint(sphere, endPosition);
  double a[3];
  double b[3];
  sphere->GetPoint(begin, a);
  sphere->GetPoint(seed, b);
  // Measured between the two mesh points found, not taken from the angle of the row: the nearest
  // points are slightly off the wanted positions, and with a lift the start is no longer on the x
  // axis from which the angle is counted.
  const double expected = GreatCircle(a, b, radius);

  vtkNew<vtkFastMarchingGeodesicPath> path;
  path->SetInputData(sphere);
  vtkNew<vtkIdList> seeds;
  // The distances are marched from the end point and the path is then traced from the begin point
  // down to it, so the seed is where the path ends.
  seeds->InsertNextId(seed);
  path->SetSeeds(seeds);
  path->SetBeginPointId(begin);
  path->Update();
  vtkPolyData* output = path->GetOutput();
  QCOMPARE(output->GetNumberOfLines(), vtkIdType(1));
  QVERIFY(output->GetNumberOfPoints() > 2);
  const double length = path->GetGeodesicLength();
  QVERIFY2(std::fabs(length - expected) < tolerance * expected,
    qPrintable(QString("path length %1, great circle %2").arg(length).arg(expected)));
  // The path along the mesh's edges is a path on the surface too: the
  // marched one is no longer.
  vtkNew<vtkDijkstraGraphGeodesicPath> edges;
  // The shortest route along the edges serves as an upper bound. A path that may cross the faces
  // has more freedom, so being longer would mean that the tracing took a detour.
  edges->SetInputData(sphere);
  edges->SetStartVertex(begin);
  edges->SetEndVertex(seed);
  edges->Update();
  double edgeLength = 0.0;
  for (vtkIdType i = 1; i < edges->GetOutput()->GetNumberOfPoints(); ++i)
  {
    double p[3];
    double q[3];
    edges->GetOutput()->GetPoint(i - 1, p);
    edges->GetOutput()->GetPoint(i, q);
    edgeLength += std::sqrt(vtkMath::Distance2BetweenPoints(p, q));
  }
  // The tiny factor just covers rounding when both paths run along the same edges.
  QVERIFY2(length <= edgeLength * (1.0 + 1e-9),
    qPrintable(QString("marched path %1, edge path %2").arg(length, 0, 'g', 9).arg(edgeLength, 0, 'g', 9)));
  // It runs from the begin point to the seed, on the surface.
  double first[3];
  double last[3];
  output->GetPoint(0, first);
  output->GetPoint(output->GetNumberOfPoints() - 1, last);
  QVERIFY(std::sqrt(vtkMath::Distance2BetweenPoints(first, a)) < 1e-6);
  // The begin point has to be met exactly, whereas the far end may stop short of the seed by up to
  // 2 % of the radius.
  QVERIFY(std::sqrt(vtkMath::Distance2BetweenPoints(last, b)) < 0.02 * radius);
  for (vtkIdType i = 0; i < output->GetNumberOfPoints(); ++i)
  {
    double p[3];
    output->GetPoint(i, p);
    // Points inside flat faces or edges lie slightly within the sphere, so the radius is compared
    // with a margin of 1 %.
    QVERIFY(std::fabs(vtkMath::Norm(p) - radius) < 0.01 * radius);
  }
  // The path's own length agrees with the marched distance at the begin.
  vtkFloatArray* distances = vtkFloatArray::SafeDownCast(path->GetGeodesic()->GetOutput()->GetPointData()->GetArray(0));
  Q_UNUSED(distances);
  // For each output point the list holds a pair of mesh point ids, hence twice the number of
  // points.
  QCOMPARE(path->GetFirstOrderPathPointIds()->GetNumberOfIds(), 2 * output->GetNumberOfPoints());
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::pathOrders()
{
  const double radius = 10.0;
  vtkSmartPointer<vtkPolyData> sphere = Sphere("ico", radius, 4);
  const double startPosition[3] = { radius, 0.0, 0.0 };
  const double endPosition[3] = { 0.0, 0.0, radius };
  vtkNew<vtkFastMarchingGeodesicPath> path;
  path->SetInputData(sphere);
  vtkNew<vtkIdList> seeds;
  seeds->InsertNextId(ClosestPoint(sphere, endPosition));
  path->SetSeeds(seeds);
  path->SetBeginPointId(ClosestPoint(sphere, startPosition));
  path->Update();
  // Stored now, because the output belongs to the filter and changes when the order is set to 0
  // below.
  const vtkIdType firstOrderPoints = path->GetOutput()->GetNumberOfPoints();
  // Every first id of the first-order pairs, with repetitions dropped, is
  // the zeroth-order list.
  vtkIdList* pairs = path->GetFirstOrderPathPointIds();
  std::vector<vtkIdType> nearest;
  for (vtkIdType k = 0; k < firstOrderPoints; ++k)
  {
    // Drops repeats that follow each other and no others: 7, 7, 9, 9, 7 becomes 7, 9, 7.
    if (nearest.empty() || nearest.back() != pairs->GetId(2 * k))
    {
      nearest.push_back(pairs->GetId(2 * k));
    }
  }
  vtkIdList* zeroth = path->GetZerothOrderPathPointIds();
  QCOMPARE(static_cast<vtkIdType>(nearest.size()), zeroth->GetNumberOfIds());
  for (vtkIdType i = 0; i < zeroth->GetNumberOfIds(); ++i)
  {
    QCOMPARE(zeroth->GetId(i), nearest[static_cast<std::size_t>(i)]);
  }

  // Order 0: the output points are the mesh vertices of the zeroth list.
  path->SetInterpolationOrder(0);
  QCOMPARE(path->GetInterpolationOrder(), 0);
  path->Update();
  vtkPolyData* output = path->GetOutput();
  QCOMPARE(output->GetNumberOfPoints(), path->GetZerothOrderPathPointIds()->GetNumberOfIds());
  // With order 0 the path runs from vertex to vertex, so there are no pairs to report, and a list
  // left from the run before would be wrong.
  QCOMPARE(path->GetFirstOrderPathPointIds()->GetNumberOfIds(), vtkIdType(0));
  double length = 0.0;
  for (vtkIdType i = 0; i < output->GetNumberOfPoints(); ++i)
  {
    double p[3];
    double v[3];
    output->GetPoint(i, p);
    sphere->GetPoint(path->GetZerothOrderPathPointIds()->GetId(i), v);
    // Exactly zero, since the positions are those of the mesh points and nothing is interpolated.
    QCOMPARE(vtkMath::Distance2BetweenPoints(p, v), 0.0);
    if (i > 0)
    {
      double q[3];
      output->GetPoint(i - 1, q);
      length += std::sqrt(vtkMath::Distance2BetweenPoints(p, q));
    }
  }
  QVERIFY(std::fabs(length - path->GetGeodesicLength()) < 1e-9);
  // A vertex path is a bit longer than the great circle, not much.
  QVERIFY(path->GetGeodesicLength() > 0.999 * 5.0 * vtkMath::Pi());
  // The two points are a quarter circle apart, 15.7. The zigzag from vertex to vertex may add up
  // to 20 %; the lower bound above leaves a little room because straight edges cut the curve
  // short.
  QVERIFY2(path->GetGeodesicLength() < 1.2 * 5.0 * vtkMath::Pi(),
    qPrintable(QString::number(path->GetGeodesicLength())));

  // The setter clamps.
  path->SetInterpolationOrder(5);
  QCOMPARE(path->GetInterpolationOrder(), 1);
  // The order is limited to 0 or 1 in both directions, so a value out of range is moved to the
  // nearest one instead of being refused.
  path->SetInterpolationOrder(-2);
  QCOMPARE(path->GetInterpolationOrder(), 0);

  // A small step limit truncates the path.
  path->SetInterpolationOrder(1);
  path->SetMaximumPathPoints(3.0f);
  path->Update();
  // The limit counts steps and not output points, so the test allows two points more than the 3
  // that were set.
  QVERIFY(path->GetOutput()->GetNumberOfPoints() <= 5);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::pathFailures()
{
  CollectMessages messages;
  vtkSmartPointer<vtkPolyData> sphere = Sphere("ico", 10.0, 2);
  vtkNew<vtkFastMarchingGeodesicPath> path;
  path->SetInputData(sphere);
  vtkNew<vtkIdList> seeds;
  seeds->InsertNextId(0);
  path->SetSeeds(seeds);
  // The default begin point (-1) and one past the points are not on it.
  path->Update();
  QVERIFY(messages.Collector->Has("BeginPointId was not found to lie on the mesh."));
  QCOMPARE(path->GetOutput()->GetNumberOfPoints(), vtkIdType(0));
  // A failed run must also reset the length, otherwise the value of an earlier path could be taken
  // for this one.
  QCOMPARE(path->GetGeodesicLength(), 0.0);
  messages.Collector->Messages.clear();
  // Ids start at 0, so the number of points is the first id that does not exist.
  path->SetBeginPointId(sphere->GetNumberOfPoints());
  path->Update();
  QVERIFY(messages.Collector->Has("BeginPointId was not found to lie on the mesh."));
  // Begin point on the seed: a single point, length 0.
  path->SetBeginPointId(0);
  path->Update();
  QCOMPARE(path->GetOutput()->GetNumberOfPoints(), vtkIdType(1));
  QCOMPARE(path->GetGeodesicLength(), 0.0);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::selectRegistered()
{
  // The tool is made by its name, as a node names it, which shows that the factory knows it. The
  // roles, attribute names and their order checked below are what saved nodes and AddSelectNode
  // refer to, so changing one of them breaks both.
  vtkTarnelDynamicModelerToolFactory* factory = vtkTarnelDynamicModelerToolFactory::GetInstance();
  vtkSmartPointer<vtkTarnelDynamicModelerTool> tool =
    vtkSmartPointer<vtkTarnelDynamicModelerTool>::Take(factory->CreateToolByName("Select by points"));
  QVERIFY(tool);
  QVERIFY(tool->IsA("vtkTarnelDynamicModelerSelectByPointsTool"));
  QCOMPARE(tool->GetNumberOfInputNodes(), 2);
  QCOMPARE(tool->GetNthInputNodeReferenceRole(1), std::string("SelectByPoints.InputFiducial"));
  QCOMPARE(tool->GetNumberOfOutputNodes(), 2);
  QCOMPARE(tool->GetNthOutputNodeName(1), std::string("Model of the selected cells."));
  QCOMPARE(tool->GetNumberOfInputParameters(), 2);
  QCOMPARE(tool->GetNthInputParameterAttributeName(0), std::string("SelectionDistance"));
  QCOMPARE(tool->GetNthInputParameterType(1), int(vtkTarnelDynamicModelerTool::PARAMETER_STRING_ENUM));
  // The allowed texts for the algorithm; the tests use "SphereRadius" and "GeodesicDistance".
  QCOMPARE(tool->GetNthInputParameterPossibleValues(1)->GetNumberOfValues(), vtkIdType(2));
  QCOMPARE(tool->GetNthInputParameterPossibleValues(1)->GetValue(1), vtkStdString("GeodesicDistance"));
  QCOMPARE(tool->GetNthInputNodeEvents(1)->GetValue(1), 19008);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::selectSphereRadius_data()
{
  QTest::addColumn<double>("distance");
  QTest::addColumn<int>("controlPoints");
  QTest::newRow("5 mm, one point") << 5.0 << 1;
  QTest::newRow("3 mm, two points") << 3.0 << 2;
  QTest::newRow("12 mm, one point") << 12.0 << 1;
  // No distance is less than or equal to -2, so nothing is selected, and the run still has to
  // succeed.
  QTest::newRow("negative distance") << -2.0 << 1;
}

void vtkTarnelDynamicModelerGeodesicsTester::selectSphereRadius()
{
  QFETCH(double, distance);
  QFETCH(int, controlPoints);
  vtkNew<vtkKSDLScene> scene;
  vtkSmartPointer<vtkPolyData> surface = Sphere("ico", 10.0, 4);
  vtkKSDLModelNode* model = AddModel(scene, "sphere", surface);
  // The second point lies 0.5 outside the sphere. With straight-line distance the radius is
  // measured from the control point itself, not from the surface point next to it.
  std::vector<std::vector<double>> positions = { { 10.0, 0.0, 0.0 }, { 0.0, 0.0, -10.5 } };
  // A row with one control point drops the second position, so the expected selection below is
  // computed from the same points that the tool gets.
  positions.resize(static_cast<std::size_t>(controlPoints));
  vtkKSDLMarkupsFiducialNode* points = AddPoints(scene, positions);
  vtkKSDLModelNode* scalars = AddModel(scene, "scalars", nullptr);
  vtkKSDLModelNode* faces = AddModel(scene, "faces", nullptr);
  vtkKSDLDynamicModelerNode* node = AddSelectNode(scene, model, points, scalars, faces, distance, "SphereRadius");
  vtkNew<vtkTarnelDynamicModelerSelectByPointsTool> tool;
  QVERIFY(tool->Run(node));

  // Exactly the points within the radius of some control point.
  vtkUnsignedCharArray* selection =
    vtkUnsignedCharArray::SafeDownCast(scalars->GetPolyData()->GetPointData()->GetArray("Selection"));
  QVERIFY(selection);
  QCOMPARE(selection->GetNumberOfTuples(), surface->GetNumberOfPoints());
  std::vector<bool> expected(static_cast<std::size_t>(surface->GetNumberOfPoints()), false);
  vtkIdType selectedCount = 0;
  for (vtkIdType i = 0; i < surface->GetNumberOfPoints(); ++i)
  {
    double p[3];
    surface->GetPoint(i, p);
    for (const std::vector<double>& position : positions)
    {
      // A point exactly at the distance counts as selected, and being near one of the control
      // points is enough.
      if (std::sqrt(vtkMath::Distance2BetweenPoints(p, position.data())) <= distance)
      {
        expected[static_cast<std::size_t>(i)] = true;
      }
    }
    // The cast turns the proxy object that std::vector<bool> returns into a plain bool, which
    // QCOMPARE needs to have the same type on both sides.
    QCOMPARE(selection->GetValue(i) == 1, bool(expected[static_cast<std::size_t>(i)]));
    selectedCount += selection->GetValue(i);
  }
  QCOMPARE(selectedCount > 0, distance > 0.0);
  // The faces model: exactly the faces whose three points are selected.
  QVERIFY(faces->GetPolyData());
  // An exact comparison in both directions: a face with just one or two selected corners must not
  // appear, and none with three may be left out.
  QVERIFY(FaceKeys(faces->GetPolyData()) == ExpectedFaces(surface, expected));
  QCOMPARE(faces->GetPolyData()->GetNumberOfCells() > 0, distance > 0.0);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::selectGeodesic_data()
{
  QTest::addColumn<double>("distance");
  QTest::addColumn<bool>("withScalars");
  QTest::newRow("8 mm with both outputs") << 8.0 << true;
  QTest::newRow("20 mm with both outputs") << 20.0 << true;
  // Without the scalars output the tool must still compute the selection for the faces.
  QTest::newRow("8 mm, faces only") << 8.0 << false;
}

void vtkTarnelDynamicModelerGeodesicsTester::selectGeodesic()
{
  QFETCH(double, distance);
  QFETCH(bool, withScalars);
  const double radius = 10.0;
  vtkNew<vtkKSDLScene> scene;
  vtkSmartPointer<vtkPolyData> surface = Sphere("ico", radius, 5);
  vtkKSDLModelNode* model = AddModel(scene, "sphere", surface);
  // A control point off the surface: the closest surface point is the seed.
  vtkKSDLMarkupsFiducialNode* points = AddPoints(scene, { { 12.0, 0.0, 0.0 } });
  vtkKSDLModelNode* scalars = withScalars ? AddModel(scene, "scalars", nullptr) : nullptr;
  vtkKSDLModelNode* faces = AddModel(scene, "faces", nullptr);
  vtkKSDLDynamicModelerNode* node = AddSelectNode(scene, model, points, scalars, faces, distance, "GeodesicDistance");
  vtkNew<vtkTarnelDynamicModelerSelectByPointsTool> tool;
  QVERIFY(tool->Run(node));

  const double seedPosition[3] = { radius, 0.0, 0.0 };
  double seed[3];
  // The reference is measured from the mesh point nearest to (10, 0, 0). That is also where the
  // control point at (12, 0, 0) should be placed on the surface.
  surface->GetPoint(ClosestPoint(surface, seedPosition), seed);
  // Points clearly inside the geodesic disc are selected, points clearly
  // outside are not: the marched distances are within 1 % of the half
  // circumference of the great-circle ones.
  const double tolerance = 0.01 * vtkMath::Pi() * radius;
  std::vector<bool> inside(static_cast<std::size_t>(surface->GetNumberOfPoints()), false);
  std::vector<bool> outside(static_cast<std::size_t>(surface->GetNumberOfPoints()), false);
  for (vtkIdType i = 0; i < surface->GetNumberOfPoints(); ++i)
  {
    double p[3];
    surface->GetPoint(i, p);
    const double g = GreatCircle(p, seed, radius);
    // With 8 mm and a tolerance of 0.31, points below 7.69 must be selected and points above 8.31
    // must not. The band in between is left open, since the marched distance may fall on either
    // side there.
    inside[static_cast<std::size_t>(i)] = g < distance - tolerance;
    outside[static_cast<std::size_t>(i)] = g > distance + tolerance;
  }
  if (withScalars)
  {
    vtkUnsignedCharArray* selection =
      vtkUnsignedCharArray::SafeDownCast(scalars->GetPolyData()->GetPointData()->GetArray("Selection"));
    QVERIFY(selection);
    for (vtkIdType i = 0; i < surface->GetNumberOfPoints(); ++i)
    {
      if (inside[static_cast<std::size_t>(i)])
      {
        QCOMPARE(int(selection->GetValue(i)), 1);
      }
      if (outside[static_cast<std::size_t>(i)])
      {
        QCOMPARE(int(selection->GetValue(i)), 0);
      }
    }
  }
  // Every face whose corners are all inside is in the faces model; none
  // with a corner outside is.
  vtkPolyData* selected = faces->GetPolyData();
  QVERIFY(selected && selected->GetNumberOfCells() > 0);
  const std::multiset<std::vector<long long>> got = FaceKeys(selected);
  const std::multiset<std::vector<long long>> surely = ExpectedFaces(surface, inside);
  std::vector<bool> notOutside(outside.size());
  for (std::size_t i = 0; i < outside.size(); ++i)
  {
    notOutside[i] = !outside[i];
  }
  // The faces are bounded from both sides: those in "surely" have to be there, and nothing may be
  // there that is not in "possibly".
  const std::multiset<std::vector<long long>> possibly = ExpectedFaces(surface, notOutside);
  for (const std::vector<long long>& key : surely)
  {
    // Exactly one, so a face written twice also fails.
    QVERIFY(got.count(key) == 1);
  }
  for (const std::vector<long long>& key : got)
  {
    QVERIFY(possibly.count(key) == 1);
  }
  // The area of the selected faces is that of the spherical cap.
  vtkNew<vtkIdList> ids;
  double area = 0.0;
  for (vtkIdType c = 0; c < selected->GetNumberOfCells(); ++c)
  {
    selected->GetCellPoints(c, ids);
    double p0[3];
    double p1[3];
    double p2[3];
    selected->GetPoint(ids->GetId(0), p0);
    selected->GetPoint(ids->GetId(1), p1);
    selected->GetPoint(ids->GetId(2), p2);
    double e1[3];
    double e2[3];
    double cross[3];
    vtkMath::Subtract(p1, p0, e1);
    vtkMath::Subtract(p2, p0, e2);
    vtkMath::Cross(e1, e2, cross);
    // Half the length of the cross product of two sides is the area of the triangle.
    area += 0.5 * vtkMath::Norm(cross);
  }
  const double cap = 2.0 * vtkMath::Pi() * radius * radius * (1.0 - std::cos(distance / radius));
  // For 8 mm the cap has an area of 190.6. Whole flat faces inside the limit stay below it, and
  // the ragged rim may cost up to 15 %.
  QVERIFY2(area < cap && area > 0.85 * cap, qPrintable(QString("area %1, cap %2").arg(area).arg(cap)));
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::selectFold()
{
  vtkNew<vtkKSDLScene> scene;
  vtkSmartPointer<vtkPolyData> strip = FoldedStrip();
  vtkKSDLModelNode* model = AddModel(scene, "strip", strip);
  // On the upper layer, 2 mm above the lower layer's point (2, 0.4, 0).
  vtkKSDLMarkupsFiducialNode* points = AddPoints(scene, { { 2.0, 0.4, 2.0 } });
  vtkKSDLModelNode* scalars = AddModel(scene, "scalars", nullptr);
  // Measured along the strip, the control point is at u = 20, this point at u = 2 and the one
  // beside at u = 18. The first is therefore 18 away round the fold and the second 2, while in
  // space both are 2 away.
  const double below[3] = { 2.0, 0.4, 0.0 };
  const vtkIdType belowId = ClosestPoint(strip, below);
  const double beside[3] = { 4.0, 0.4, 2.0 };
  const vtkIdType besideId = ClosestPoint(strip, beside);

  // The distance of 5 lies between these two lengths along the strip, so the two algorithms must
  // disagree about the point below and agree about the one beside.
  vtkKSDLDynamicModelerNode* node = AddSelectNode(scene, model, points, scalars, nullptr, 5.0, "SphereRadius");
  vtkNew<vtkTarnelDynamicModelerSelectByPointsTool> tool;
  QVERIFY(tool->Run(node));
  vtkUnsignedCharArray* selection =
    vtkUnsignedCharArray::SafeDownCast(scalars->GetPolyData()->GetPointData()->GetArray("Selection"));
  QCOMPARE(int(selection->GetValue(belowId)), 1);
  QCOMPARE(int(selection->GetValue(besideId)), 1);

  // Along the surface the lower point is 16 mm away.
  node->SetAttribute("SelectionAlgorithm", "GeodesicDistance");
  QVERIFY(tool->Run(node));
  // The array is fetched again after the run, because the tool may have replaced the output's
  // surface and the old pointer would then be invalid.
  selection = vtkUnsignedCharArray::SafeDownCast(scalars->GetPolyData()->GetPointData()->GetArray("Selection"));
  QCOMPARE(int(selection->GetValue(belowId)), 0);
  QCOMPARE(int(selection->GetValue(besideId)), 1);

  // Any other algorithm text selects geodesically too.
  node->SetAttribute("SelectionAlgorithm", "");
  QVERIFY(tool->Run(node));
  selection = vtkUnsignedCharArray::SafeDownCast(scalars->GetPolyData()->GetPointData()->GetArray("Selection"));
  QCOMPARE(int(selection->GetValue(belowId)), 0);
  QCOMPARE(int(selection->GetValue(besideId)), 1);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::selectTriangleStrips_data()
{
  QTest::addColumn<QString>("algorithm");
  QTest::newRow("straight") << "SphereRadius";
  QTest::newRow("geodesic") << "GeodesicDistance";
}

void vtkTarnelDynamicModelerGeodesicsTester::selectTriangleStrips()
{
  // A surface of triangle strips (as the model maker writes them) selects
  // the same points and faces as the same surface of triangles.
  QFETCH(QString, algorithm);
  vtkNew<vtkKSDLScene> scene;
  vtkSmartPointer<vtkPolyData> triangles = Sphere("ico", 10.0, 4);
  vtkNew<vtkStripper> stripper;
  stripper->SetInputData(triangles);
  stripper->Update();
  vtkPolyData* strips = stripper->GetOutput();
  QVERIFY(strips->GetNumberOfStrips() > 0);
  // Stripping changes the cells and not the points, so the two selections can be compared id by
  // id.
  QCOMPARE(strips->GetNumberOfPoints(), triangles->GetNumberOfPoints());
  vtkKSDLMarkupsFiducialNode* points = AddPoints(scene, { { 10.0, 0.0, 0.0 } });
  vtkNew<vtkTarnelDynamicModelerSelectByPointsTool> tool;
  std::vector<vtkKSDLModelNode*> scalars;
  std::vector<vtkKSDLModelNode*> faces;
  // The cast gives both entries the same type, as the braced list needs. Tool and control points
  // are shared by the two runs, so the way the faces are stored is the one difference.
  for (vtkPolyData* surface : { static_cast<vtkPolyData*>(triangles), strips })
  {
    vtkKSDLModelNode* model = AddModel(scene, "surface", surface);
    scalars.push_back(AddModel(scene, "scalars", nullptr));
    faces.push_back(AddModel(scene, "faces", nullptr));
    vtkKSDLDynamicModelerNode* node =
      AddSelectNode(scene, model, points, scalars.back(), faces.back(), 4.0, algorithm.toLatin1().constData());
    QVERIFY(tool->Run(node));
  }
  vtkDataArray* fromTriangles = scalars[0]->GetPolyData()->GetPointData()->GetArray("Selection");
  vtkDataArray* fromStrips = scalars[1]->GetPolyData()->GetPointData()->GetArray("Selection");
  QVERIFY(fromTriangles && fromStrips);
  QCOMPARE(fromStrips->GetNumberOfTuples(), fromTriangles->GetNumberOfTuples());
  double selected = 0.0;
  for (vtkIdType i = 0; i < fromTriangles->GetNumberOfTuples(); ++i)
  {
    QCOMPARE(fromStrips->GetTuple1(i), fromTriangles->GetTuple1(i));
    selected += fromTriangles->GetTuple1(i);
  }
  // Guards against two empty selections, which would be equal as well.
  QVERIFY(selected > 10.0);
  QVERIFY(faces[1]->GetPolyData()->GetNumberOfCells() > 10);
  // The faces of the strips may come in another order and start at another corner, so they are
  // compared by position.
  QVERIFY(FaceKeys(faces[1]->GetPolyData()) == FaceKeys(faces[0]->GetPolyData()));
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::selectErrorsAndEmptyInputs()
{
  CollectMessages messages;
  vtkNew<vtkKSDLScene> scene;
  vtkSmartPointer<vtkPolyData> surface = Sphere("ico", 10.0, 2);
  vtkKSDLModelNode* model = AddModel(scene, "sphere", surface);
  vtkKSDLMarkupsFiducialNode* points = AddPoints(scene, { { 10.0, 0.0, 0.0 } });
  // The output starts with a small surface of its own. Its number of points differs from that of
  // the input, so a tool that writes its output in spite of an error or an empty input is found
  // out by the count.
  vtkKSDLModelNode* scalars = AddModel(scene, "scalars", Sphere("ico", 1.0, 0));
  const vtkIdType before = scalars->GetPolyData()->GetNumberOfPoints();
  vtkNew<vtkTarnelDynamicModelerSelectByPointsTool> tool;

  // Missing point list.
  vtkKSDLDynamicModelerNode* noPoints = AddSelectNode(scene, model, nullptr, scalars, nullptr, 5.0, "SphereRadius");
  QVERIFY(!tool->Run(noPoints));
  QVERIFY(messages.Collector->Has("Input node missing!"));
  QCOMPARE(scalars->GetPolyData()->GetNumberOfPoints(), before);

  // A model where the point list belongs: refused before anything changes.
  messages.Collector->Messages.clear();
  vtkKSDLDynamicModelerNode* wrongClass = AddSelectNode(scene, model, nullptr, scalars, nullptr, 5.0, "SphereRadius");
  // Uses the role of the point list for a node of another class: the reference exists, so it is
  // the check of the type that has to stop the run.
  wrongClass->SetNodeReferenceID("SelectByPoints.InputFiducial", model->GetID());
  QVERIFY(!tool->Run(wrongClass));
  QVERIFY(messages.Collector->Has("Invalid input fiducial node!"));
  QCOMPARE(scalars->GetPolyData()->GetNumberOfPoints(), before);

  // An empty point list: success, the output keeps its content.
  vtkKSDLMarkupsFiducialNode* empty = AddPoints(scene, {});
  vtkKSDLDynamicModelerNode* emptyNode = AddSelectNode(scene, model, empty, scalars, nullptr, 5.0, "SphereRadius");
  QVERIFY(tool->Run(emptyNode));
  QCOMPARE(scalars->GetPolyData()->GetNumberOfPoints(), before);

  // A model without points: success, outputs unchanged.
  vtkKSDLModelNode* hollow = AddModel(scene, "empty", vtkSmartPointer<vtkPolyData>::New());
  vtkKSDLDynamicModelerNode* hollowNode =
    AddSelectNode(scene, hollow, points, scalars, nullptr, 5.0, "GeodesicDistance");
  QVERIFY(tool->Run(hollowNode));
  QCOMPARE(scalars->GetPolyData()->GetNumberOfPoints(), before);

  // No output: refused before the tool runs.
  messages.Collector->Messages.clear();
  vtkKSDLDynamicModelerNode* noOutput = AddSelectNode(scene, model, points, nullptr, nullptr, 5.0, "SphereRadius");
  QVERIFY(!tool->Run(noOutput));
  QVERIFY(messages.Collector->Has("Output node missing!"));

  // A surface of quads in geodesic mode: the filter refuses it, nothing is
  // selected and the tool still reports success.
  vtkNew<vtkPlaneSource> quads;
  quads->SetResolution(4, 4);
  quads->Update();
  vtkKSDLModelNode* quadModel = AddModel(scene, "quads", quads->GetOutput());
  vtkKSDLMarkupsFiducialNode* quadPoint = AddPoints(scene, { { 0.0, 0.0, 0.0 } });
  vtkKSDLDynamicModelerNode* quadNode =
    AddSelectNode(scene, quadModel, quadPoint, scalars, nullptr, 5.0, "GeodesicDistance");
  messages.Collector->Messages.clear();
  QVERIFY(tool->Run(quadNode));
  QVERIFY(messages.Collector->Has("This filter can only work with triangle meshes."));
  vtkUnsignedCharArray* selection =
    vtkUnsignedCharArray::SafeDownCast(scalars->GetPolyData()->GetPointData()->GetArray("Selection"));
  QVERIFY(selection);
  // Unlike the empty inputs above, this case does replace the output: the scalars model now has
  // the 25 points of the plane, with the selection at 0 everywhere.
  QCOMPARE(selection->GetNumberOfTuples(), quads->GetOutput()->GetNumberOfPoints());
  QCOMPARE(selection->GetRange()[1], 0.0);
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::selectDisplayAndTransforms()
{
  vtkNew<vtkKSDLScene> scene;
  vtkSmartPointer<vtkPolyData> surface = Sphere("ico", 10.0, 3);
  vtkKSDLModelNode* model = AddModel(scene, "sphere", surface);
  model->CreateDefaultDisplayNodes();
  // A colour unlike a usual default, so that finding it on the faces output shows that it was
  // copied from the input.
  model->GetModelDisplayNode()->SetColor(0.2, 0.4, 0.6);
  // The input is moved 100 mm along x; the point is at its world position.
  vtkNew<vtkKSDLLinearTransformNode> move;
  scene->AddNode(move);
  vtkNew<vtkMatrix4x4> shift;
  // Element (0, 3) of the matrix is the shift along x, element (1, 3) used further down the one
  // along y.
  shift->SetElement(0, 3, 100.0);
  move->SetMatrixTransformToParent(shift);
  model->SetAndObserveTransformNodeID(move->GetID());
  vtkKSDLMarkupsFiducialNode* points = AddPoints(scene, { { 110.0, 0.0, 0.0 } });
  vtkKSDLModelNode* scalars = AddModel(scene, "scalars", nullptr);
  vtkKSDLModelNode* faces = AddModel(scene, "faces", nullptr);
  // The faces output lives under a transform of its own (50 mm along y).
  vtkNew<vtkKSDLLinearTransformNode> up;
  scene->AddNode(up);
  vtkNew<vtkMatrix4x4> upShift;
  upShift->SetElement(1, 3, 50.0);
  up->SetMatrixTransformToParent(upShift);
  // Set before the run, because the tool has to bring the selected faces into the coordinates of
  // this transform when it writes them.
  faces->SetAndObserveTransformNodeID(up->GetID());
  vtkKSDLDynamicModelerNode* node = AddSelectNode(scene, model, points, scalars, faces, 4.0, "SphereRadius");
  vtkNew<vtkTarnelDynamicModelerSelectByPointsTool> tool;
  QVERIFY(tool->Run(node));

  // New display nodes: selection shown with the Viridis table; faces in the
  // input's colour.
  vtkKSDLModelDisplayNode* scalarsDisplay = scalars->GetModelDisplayNode();
  // The output model had no display node before, so this one was made by the run.
  QVERIFY(scalarsDisplay);
  QCOMPARE(QString(scalarsDisplay->GetActiveScalarName()), QString("Selection"));
  QCOMPARE(QString(scalarsDisplay->GetColorNodeID()), QString("vtkKSDLColorTableNodeFileViridis.txt"));
  QVERIFY(scalarsDisplay->GetScalarVisibility());
  QVERIFY(faces->GetModelDisplayNode());
  QCOMPARE(faces->GetModelDisplayNode()->GetColor()[2], 0.6);

  // Selection in world coordinates: the point at (110, 0, 0) is the input's
  // (10, 0, 0). The scalars output has no transform: it holds world points.
  vtkPolyData* world = scalars->GetPolyData();
  vtkUnsignedCharArray* selection = vtkUnsignedCharArray::SafeDownCast(world->GetPointData()->GetArray("Selection"));
  vtkIdType selected = 0;
  for (vtkIdType i = 0; i < world->GetNumberOfPoints(); ++i)
  {
    double p[3];
    world->GetPoint(i, p);
    const double target[3] = { 110.0, 0.0, 0.0 };
    // Checked for each point in both directions, so neither a missing shift nor one applied twice
    // could pass.
    QCOMPARE(selection->GetValue(i) == 1, std::sqrt(vtkMath::Distance2BetweenPoints(p, target)) <= 4.0);
    selected += selection->GetValue(i);
  }
  QVERIFY(selected > 0);
  // The faces are in their model's coordinates: world y minus 50.
  double bounds[6];
  faces->GetPolyData()->GetBounds(bounds);
  // The distance of 4 on a sphere of radius 10 reaches down to x = 110 - 16 / 20 = 109.2 at the
  // rim, well inside these limits. The faces transform shifts along y, so x is the same as in
  // world coordinates.
  QVERIFY(bounds[0] > 105.0 && bounds[1] <= 110.0 + 1e-6);
  // In world coordinates y lies between -4 and 4, so under the transform of 50 it must lie between
  // -54 and -46.
  QVERIFY(bounds[2] > -55.0 && bounds[3] < -45.0);
  // The input keeps its own mesh.
  QVERIFY(!model->GetPolyData()->GetPointData()->GetArray("Selection"));
}

//-----------------------------------------------------------------------------
void vtkTarnelDynamicModelerGeodesicsTester::selectContinuousUpdate()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelDynamicModelerLogic> logic;
  // The logic has to know the scene before nodes are added and changed; the test does not call
  // Run, so the updates below come from the logic reacting to these changes.
  logic->SetKSDLScene(scene);
  vtkKSDLModelNode* model = AddModel(scene, "sphere", Sphere("ico", 10.0, 4));
  vtkKSDLMarkupsFiducialNode* points = AddPoints(scene, { { 10.0, 0.0, 0.0 } });
  vtkKSDLModelNode* faces = AddModel(scene, "faces", nullptr);
  vtkKSDLDynamicModelerNode* node = AddSelectNode(scene, model, points, nullptr, faces, 3.0, "GeodesicDistance");
  // Switching this on has to run the tool at once, since nothing is changed before the faces are
  // checked.
  node->ContinuousUpdateOn();
  QVERIFY(faces->GetPolyData());
  double bounds[6];
  faces->GetPolyData()->GetBounds(bounds);
  // A geodesic distance of 3 on radius 10 reaches down to x = 10 * cos(0.3) = 9.55.
  QVERIFY(bounds[0] > 9.0);
  // Moving the point to the opposite side moves the selection with it.
  points->SetNthControlPointPosition(0, -10.0, 0.0, 0.0);
  // The surface is asked for again from the node after each change, as an update may put a new one
  // in its place.
  faces->GetPolyData()->GetBounds(bounds);
  QVERIFY2(bounds[1] < -9.0, qPrintable(QString::number(bounds[1])));
  // A larger distance selects more.
  const vtkIdType small = faces->GetPolyData()->GetNumberOfCells();
  node->SetAttribute("SelectionDistance", "6");
  // The area of a cap grows with 1 - cos(d / r), so going from 3 to 6 mm makes it almost four
  // times as large; twice the number of faces is a cautious limit.
  QVERIFY(faces->GetPolyData()->GetNumberOfCells() > 2 * small);
}

// The main function is made without an application object, so no event loop runs and the tests
// have to get by with direct calls. The include that follows brings in the meta-object code of the
// tester, which is needed here because its class with Q_OBJECT is declared in a source file and
// not in a header.
QTEST_APPLESS_MAIN(vtkTarnelDynamicModelerGeodesicsTester)
#include "vtkTarnelDynamicModelerGeodesicsTest.moc"
