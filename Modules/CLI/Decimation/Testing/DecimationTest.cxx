/*
 * Tests a mesh decimation tool at two levels: direct calls into the Simplify namespace, and whole
 * runs of the loaded tool that take a mesh file in and give one out. The Simplify functions share
 * global vertices, triangles and materials, so each direct test first loads its own file and then
 * inspects or writes that state. The tool runs are judged by exit status, printed text, triangle
 * counts, open edges and the distance between the surfaces before and after. Helpers build the
 * meshes, from handwritten OBJ text to a labelled brain image.
 */
#include "CLIToolTestSupport.h"

#include "Simplify.h"

#include <vtkAppendPolyData.h>
#include <vtkCleanPolyData.h>
#include <vtkDiscreteFlyingEdges3D.h>
#include <vtkFeatureEdges.h>
#include <vtkHausdorffDistancePointSetFilter.h>
#include <vtkNIFTIImageReader.h>
#include <vtkNew.h>
#include <vtkOBJReader.h>
#include <vtkOBJWriter.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>
#include <vtkXMLPolyDataReader.h>
#include <vtkXMLPolyDataWriter.h>

#include <QFile>
#include <QtTest>

#include <cmath>

using namespace CLIToolTest;

namespace
{
// True only when the whole text was accepted. The file is opened without text translation, so "\n"
// stays one byte on each platform, and truncation lets a test reuse one path for several meshes.
bool writeText(const std::string& fileName, const std::string& text)
{
  QFile file(QString::fromStdString(fileName));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return false;
  return file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
}

// A file that cannot be opened reads as an empty string, which then fails the caller's comparison
// with the expected text.
QString readText(const std::string& fileName)
{
  QFile file(QString::fromStdString(fileName));
  file.open(QIODevice::ReadOnly);
  return QString::fromUtf8(file.readAll());
}

bool exists(const std::string& fileName)
{
  return QFile::exists(QString::fromStdString(fileName));
}

/// A closed, triangulated sphere of about 2 x resolution^2 triangles.
vtkSmartPointer<vtkPolyData> sphere(int resolution)
{
  vtkNew<vtkSphereSource> source;
  source->SetRadius(10);
  // The phi count includes the two poles, so the exact count is 2 x resolution x (resolution - 2):
  // 80 gives 12480 triangles and 20 gives 720.
  source->SetThetaResolution(resolution);
  source->SetPhiResolution(resolution);
  source->Update();
  // The returned smart pointer takes its reference before the local source is destroyed, so the
  // mesh outlives the filter that made it.
  return source->GetOutput();
}

/// A closed box of six finely gridded planar faces, welded into one mesh.
vtkSmartPointer<vtkPolyData> griddedBox(double half, int resolution)
{
  vtkNew<vtkAppendPolyData> append;
  // Each row holds a plane's origin and the ends of its two axes. The axes are ordered so that
  // their cross product points out of the box: the first row runs along +y, then +x, at z = -half,
  // which gives -z. A row with swapped axes would wind its face against its neighbours.
  const double corners[6][9] = {
    { -half, -half, -half, -half, half, -half, half, -half, -half },
    { -half, -half, half, half, -half, half, -half, half, half },
    { -half, -half, -half, half, -half, -half, -half, -half, half },
    { -half, half, -half, -half, half, half, half, half, -half },
    { -half, -half, -half, -half, -half, half, -half, half, -half },
    { half, -half, -half, half, half, -half, half, -half, half },
  };
  for (const auto& c : corners)
  {
    vtkNew<vtkPlaneSource> plane;
    plane->SetOrigin(c[0], c[1], c[2]);
    plane->SetPoint1(c[3], c[4], c[5]);
    plane->SetPoint2(c[6], c[7], c[8]);
    // Each face becomes resolution x resolution squares of two triangles, so a resolution of 8
    // gives 6 x 64 x 2 = 768 triangles.
    plane->SetResolution(resolution, resolution);
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(plane->GetOutputPort());
    append->AddInputConnection(triangles->GetOutputPort());
  }
  // Appending keeps a separate copy of the points along the box edges for each face. Merging the
  // coincident points joins the faces; without it each face would be an open sheet with its own
  // border.
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(append->GetOutputPort());
  clean->Update();
  vtkSmartPointer<vtkPolyData> box = clean->GetOutput();
  // Drops the normals and texture coordinates the plane source made. A welded edge point belongs
  // to two or three faces, so it cannot hold one right normal, and the OBJ writer would put these
  // arrays into the file.
  box->GetPointData()->Initialize();
  return box;
}

/// The surface of one label of a real segmentation, in millimetres.
vtkSmartPointer<vtkPolyData> realSurface()
{
  vtkNew<vtkNIFTIImageReader> reader;
  reader->SetFileName(ExampleData("KmeansTest_T1KmeansPrelimSegmentation.nii.gz").c_str());
  vtkNew<vtkDiscreteFlyingEdges3D> surface;
  surface->SetInputConnection(reader->GetOutputPort());
  // The contour value is the label itself: the discrete filter outlines the voxels equal to 4 and
  // does not interpolate between label numbers.
  surface->SetValue(0, 4);
  surface->ComputeScalarsOff();
  surface->ComputeNormalsOff();
  surface->ComputeGradientsOff();
  surface->Update();
  return surface->GetOutput();
}

bool writeOBJ(const std::string& fileName, vtkPolyData* mesh)
{
  vtkNew<vtkOBJWriter> writer;
  writer->SetInputData(mesh);
  writer->SetFileName(fileName.c_str());
  return writer->Write() == 1;
}

bool writeVTP(const std::string& fileName, vtkPolyData* mesh)
{
  vtkNew<vtkXMLPolyDataWriter> writer;
  writer->SetInputData(mesh);
  writer->SetFileName(fileName.c_str());
  return writer->Write() == 1;
}

// Only a lower-case ".vtp" ending selects the XML reader; any other name is read as OBJ. The
// length test comes first because size() - 4 would wrap around for a shorter name.
vtkSmartPointer<vtkPolyData> readMesh(const std::string& fileName)
{
  if (fileName.size() > 4 && fileName.compare(fileName.size() - 4, 4, ".vtp") == 0)
  {
    vtkNew<vtkXMLPolyDataReader> reader;
    reader->SetFileName(fileName.c_str());
    reader->Update();
    return reader->GetOutput();
  }
  vtkNew<vtkOBJReader> reader;
  reader->SetFileName(fileName.c_str());
  reader->Update();
  return reader->GetOutput();
}

/// The number of edges used by one triangle only (0 for a closed surface).
vtkIdType boundaryEdges(vtkPolyData* mesh)
{
  // Edges shared by three or more triangles are counted as well, so 0 means that each edge has
  // exactly two triangles. Feature edges must be switched off, since they are on by default and
  // would add the sharp edges of a box to the count.
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->BoundaryEdgesOn();
  edges->NonManifoldEdgesOn();
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  return edges->GetOutput()->GetNumberOfCells();
}

/// The symmetric Hausdorff distance of two surfaces (point to surface).
double hausdorff(vtkPolyData* a, vtkPolyData* b)
{
  vtkNew<vtkHausdorffDistancePointSetFilter> distance;
  distance->SetInputData(0, a);
  distance->SetInputData(1, b);
  // Distances run from the points of one mesh to the cells of the other. Measured point to point,
  // a flat face reduced to a few large triangles would seem far from its original grid although
  // both cover the same plane.
  distance->SetTargetDistanceMethodToPointToCell();
  distance->Update();
  return distance->GetHausdorffDistance();
}

/// A mesh of the simplifier's state, for looking at it.
std::string objOf(const std::vector<std::array<double, 3>>& points, const std::vector<std::array<int, 3>>& faces)
{
  // Face indices are written as given, so callers must count vertices from 1 as OBJ does.
  // std::to_string keeps six decimals, so tests that need more digits write their text by hand.
  std::string text;
  for (const auto& p : points)
    text += "v " + std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) + "\n";
  for (const auto& f : faces)
    text += "f " + std::to_string(f[0]) + " " + std::to_string(f[1]) + " " + std::to_string(f[2]) + "\n";
  return text;
}

/// A closed octahedron cut into 8 triangles on 6 vertices.
std::string octahedron()
{
  // Vertices 1 to 6 are +x, -x, +y, -y, +z and -z, and the faces wind outwards. Each of the 12
  // edges is shared by two faces, so no vertex lies on a border.
  return objOf({ { 1, 0, 0 }, { -1, 0, 0 }, { 0, 1, 0 }, { 0, -1, 0 }, { 0, 0, 1 }, { 0, 0, -1 } },
    { { 1, 3, 5 }, { 3, 2, 5 }, { 2, 4, 5 }, { 4, 1, 5 }, { 3, 1, 6 }, { 2, 3, 6 }, { 4, 2, 6 }, { 1, 4, 6 } });
}

/// A closed cube of 8 vertices and 12 triangles.
std::string cube()
{
  return objOf(
    { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, { 1, 0, 1 }, { 1, 1, 1 }, { 0, 1, 1 } },
    { { 1, 3, 2 }, { 1, 4, 3 }, { 5, 6, 7 }, { 5, 7, 8 }, { 1, 2, 6 }, { 1, 6, 5 }, { 2, 3, 7 }, { 2, 7, 6 },
      { 3, 4, 8 }, { 3, 8, 7 }, { 4, 1, 5 }, { 4, 5, 8 } });
}
} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data fills a table, and the slot of the same name without that ending then runs once for each
// row.
class DecimationTest : public ToolTest
{
  Q_OBJECT

public:
  DecimationTest()
    : ToolTest("Decimation")
  {
  }

private:
  // Options go before the two file names, which are positional. Returns the tool's exit status;
  // what the run printed is read from Host right after the call. Without options the tool's own
  // defaults apply.
  int decimate(const std::string& input, const std::string& output, const QStringList& options = {})
  {
    std::vector<std::string> arguments;
    for (const QString& option : options)
      arguments.push_back(option.toStdString());
    arguments.push_back(input);
    arguments.push_back(output);
    return RunTool(this->Host, arguments);
  }

private slots:
  // Qt calls this slot before the others and runs none of them when it fails, so the tests below
  // can rely on a loaded tool.
  void initTestCase() { QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str()); }

  void descriptionWithoutLogo()
  {
    const std::string problem = CheckDescription(this->Host, "Decimation", 8);
    QVERIFY2(problem.empty(), problem.c_str());
    QVERIFY(this->Host.GetStandardOutput().find("<category>Surface Models.Advanced</category>") != std::string::npos);
    QVERIFY(!this->Host.Symbol("GetModuleLogo"));
    QVERIFY(!this->Host.Symbol("ModuleLogoImage"));
    // Without a logo "--logo" is an option the parser does not know.
    QCOMPARE(RunTool(this->Host, { "--logo" }), 1);
    QVERIFY(this->Host.GetStandardError().find("PARSE ERROR") != std::string::npos);
    QCOMPARE(RunTool(this->Host, { "--help" }), 0);
    QVERIFY(this->Host.GetStandardOutput().find("Author(s): ") != std::string::npos);
    QVERIFY(this->Host.GetStandardOutput().find("Acknowledgements: ") == std::string::npos);
  }

  // --- the simplifier on its own

  void borders()
  {
    const std::string path = this->Path("borders.obj");
    QVERIFY(writeText(path, objOf({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, { { 1, 2, 3 } })));
    QVERIFY(Simplify::load_obj(path.c_str()));
    // Border flags are read only after this call: update_mesh with iteration 0 prepares the vertex
    // data of a freshly loaded mesh.
    Simplify::update_mesh(0);
    for (const Simplify::Vertex& v : Simplify::vertices)
      QCOMPARE(v.on_border, 1);
    // The two triangles share the edge 2-3, but each of the four vertices also ends an outer edge
    // used by one triangle, so all of them still count as border.
    QVERIFY(
      writeText(path, objOf({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 } }, { { 1, 2, 3 }, { 2, 4, 3 } })));
    QVERIFY(Simplify::load_obj(path.c_str()));
    Simplify::update_mesh(0);
    for (const Simplify::Vertex& v : Simplify::vertices)
      QCOMPARE(v.on_border, 1);
    QVERIFY(writeText(path, octahedron()));
    QVERIFY(Simplify::load_obj(path.c_str()));
    Simplify::update_mesh(0);
    for (const Simplify::Vertex& v : Simplify::vertices)
      QCOMPARE(v.on_border, 0);
  }

  /// On a border edge whose candidate errors are equal, the kept vertex
  /// goes to the midpoint, never to the quadric's optimum.
  void borderEdgeTieGoesToTheMidpoint()
  {
    const std::string path = this->Path("tie.obj");
    QVERIFY(writeText(path, objOf({ { 0, 0, 0 }, { 2, 0, 0 }, { 0, 2, 0 } }, { { 1, 2, 3 } })));
    QVERIFY(Simplify::load_obj(path.c_str()));
    Simplify::update_mesh(0);
    vec3f p;
    // The arguments are zero-based, so this is the edge between the file's vertices 1 and 2, and p
    // receives the chosen place. The triangle lies in z = 0, so each point of the edge has error
    // 0, and the tie gives the midpoint of (0,0,0) and (2,0,0), which is (1,0,0). Against 0.0,
    // QCOMPARE accepts nothing but an exact zero.
    QCOMPARE(Simplify::calculate_error(0, 1, p), 0.0);
    QCOMPARE(p.x, 1.0);
    QCOMPARE(p.y, 0.0);
  }

  void faceForms()
  {
    const std::string path = this->Path("forms.obj");
    // One face of each form: plain indices with four corners, vertex//normal,
    // vertex/texture/normal and vertex/texture. The file has no normals at all, yet the faces
    // naming normal 1 load, so normal indices are not checked against the file.
    QVERIFY(writeText(path, "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvt 0.5 0.25 0.75\nvt 1 0\nvt 0 1\n"
                            "f 1 2 3 4\nf 1//1 2//1 3//1\nf 1/1/1 2/2/1 3/3/1\nf 2/1 4/2 3/3\n"));
    QVERIFY(Simplify::load_obj(path.c_str(), true));
    QCOMPARE(Simplify::triangles.size(), std::size_t(4));
    QCOMPARE(Simplify::triangles[0].vertex_index[2], 2); // the fourth corner is left out
    QCOMPARE(Simplify::triangles[1].attributes, 0);
    QCOMPARE(Simplify::triangles[2].attributes, int(Simplify::TEXCOORD));
    QCOMPARE(Simplify::triangles[3].attributes, int(Simplify::TEXCOORD));
    QCOMPARE(Simplify::triangles[2].tex_coord[0].x, 0.5);
    QCOMPARE(Simplify::triangles[2].tex_coord[0].y, 0.25);
    // The third texture number, 0.75 in the file, is not kept.
    QCOMPARE(Simplify::triangles[2].tex_coord[0].z, 0.0);
    // Without the second argument the same file loads with its texture indices passed over, so no
    // face carries the texture flag.
    QVERIFY(Simplify::load_obj(path.c_str(), false));
    QCOMPARE(Simplify::triangles[2].attributes, 0);
  }

  void materials()
  {
    const std::string path = this->Path("materials.obj");
    // The names have extra blanks around them, which must be trimmed. "skin" is chosen twice but
    // must be stored once, so the five faces get the material indices -1, 0, 0, 1 and 0.
    QVERIFY(writeText(path, "mtllib  lib.mtl  \nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nusemtl   skin  \nf 1 3 2\n"
                            "f 2 1 3\nusemtl bone\nf 3 2 1\nusemtl skin\nf 1 2 3\n"));
    QVERIFY(Simplify::load_obj(path.c_str()));
    QCOMPARE(Simplify::mtllib, std::string("lib.mtl"));
    QVERIFY(Simplify::materials == (std::vector<std::string>{ "skin", "bone" }));
    QCOMPARE(Simplify::triangles[0].material_index, -1);
    QCOMPARE(Simplify::triangles[4].material_index, 0);
    const std::string out = this->Path("materials-out.obj");
    QVERIFY(Simplify::write_obj(out.c_str()));
    // A usemtl line is written only where the material differs from that of the face before: the
    // second and third faces share one, and the first, without a material, has none.
    QCOMPARE(readText(out), QString("mtllib lib.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nusemtl skin\nf 1 3 2\n"
                                    "f 2 1 3\nusemtl bone\nf 3 2 1\nusemtl skin\nf 1 2 3\n"));
  }

  void writerNumbers()
  {
    const std::string path = this->Path("numbers.obj");
    QVERIFY(writeText(path, "v 0.1234567 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvt 0.1 0.2\nvt 0.3 0.4\nvt 0.5 0.6\n"
                            "vt 0.7 0.8\nf 1/1/1 2/2/1 3/3/1\nf 2/2/1 3/3/1 4/4/1\n"));
    QVERIFY(Simplify::load_obj(path.c_str(), true));
    const std::string out = this->Path("numbers-out.obj");
    QVERIFY(Simplify::write_obj(out.c_str()));
    const QString text = readText(out);
    // By default numbers keep six significant digits, so 0.1234567 becomes 0.123457; the second
    // argument of write_obj, used further down, keeps all of them.
    QVERIFY(text.startsWith("v 0.123457 0 0\n"));
    // Texture coordinates are written per corner and not shared: two triangles give six vt lines
    // from the four in the input, and the second face therefore refers to 4, 5 and 6. Normal
    // indices are dropped.
    QVERIFY(text.contains("vt 0.1 0.2\nvt 0.3 0.4\nvt 0.5 0.6\nvt 0.3 0.4\nvt 0.5 0.6\nvt 0.7 0.8\n"));
    QVERIFY(text.endsWith("f 1/1 2/2 3/3\nf 2/4 3/5 4/6\n"));
    QVERIFY(Simplify::write_obj(out.c_str(), true));
    QVERIFY(readText(out).startsWith("v 0.1234567 0 0\n"));
  }

  /// A target already met changes nothing but the compaction: vertices no
  /// face uses are dropped and the rest renumbered in order.
  void targetAlreadyMet()
  {
    const std::string path = this->Path("met.obj");
    QVERIFY(writeText(path, octahedron() + "v 9 9 9\n"));
    QVERIFY(Simplify::load_obj(path.c_str()));
    QCOMPARE(Simplify::vertices.size(), std::size_t(7));
    // The target of 100 is above the 8 triangles present, so nothing collapses. The seventh vertex
    // belongs to no face and goes, while vertex 0 keeps its place.
    Simplify::simplify_mesh(100);
    QCOMPARE(Simplify::vertices.size(), std::size_t(6));
    QCOMPARE(Simplify::triangles.size(), std::size_t(8));
    QCOMPARE(Simplify::vertices[0].position.x, 1.0);
    QCOMPARE(Simplify::triangles[0].vertex_index[0], 0);
  }

  /// Face indices that name no vertex or texture coordinate of the file are
  /// refused, and the file gives no mesh.
  void badIndicesAreRefused_data()
  {
    QTest::addColumn<QString>("faces");
    QTest::addColumn<bool>("vertexIndex"); // the tool reads no texture coordinates
    QTest::newRow("zero") << "f 0 1 2\n" << true;
    // OBJ itself allows negative indices that count back from the latest vertex; this loader does
    // not accept them.
    QTest::newRow("negative") << "f -1 -2 -3\n" << true;
    QTest::newRow("beyond the count") << "f 1 2 4\n" << true;
    // The number does not fit into 64 bits, so it must be refused as it stands and not wrap round
    // to some valid index.
    QTest::newRow("far beyond") << "f 1 2 99999999999999999999\n" << true;
    QTest::newRow("normal form, beyond") << "f 1//1 2//1 9//1\n" << true;
    QTest::newRow("texture beyond") << "f 1/1/1 2/2/1 3/7/1\n" << false;
    QTest::newRow("texture zero") << "f 1/0 2/1 3/1\n" << false;
    QTest::newRow("no known form") << "f a b c\n" << true;
  }

  void badIndicesAreRefused()
  {
    QFETCH(QString, faces);
    QFETCH(bool, vertexIndex);
    const std::string path = this->Path("bad.obj");
    QVERIFY(writeText(path, "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nf 1 2 3\n" + faces.toStdString()));
    QVERIFY(!Simplify::load_obj(path.c_str(), true));
    QVERIFY(Simplify::triangles.empty());
    QVERIFY(Simplify::vertices.empty());

    // The tool refuses the file and writes nothing.
    const std::string out = this->Path("bad-out.obj");
    // The rows share one output name, so a leftover file has to go before its absence can prove
    // anything.
    QFile::remove(QString::fromStdString(out));
    // The texture rows fail for another reason than the vertex rows: the tool does not read
    // texture indices, so it loads both faces and then stops because two triangles are fewer than
    // the three it needs. Hence no line number is expected for them.
    QCOMPARE(this->decimate(path, out, { "-r", "0.5" }), 1);
    QCOMPARE(this->Host.GetStandardError().find("Line 8 of ") != std::string::npos, vertexIndex);
    QVERIFY(!exists(out));
  }

  // --- the tool

  void fastQuadricKeepsTheSurface()
  {
    vtkSmartPointer<vtkPolyData> original = sphere(80);
    const std::string in = this->Path("sphere.obj");
    const std::string out = this->Path("sphere-out.obj");
    QVERIFY(writeOBJ(in, original));
    const vtkIdType before = original->GetNumberOfCells();
    // Run without options to test the defaults, which leave a fifth of the triangles: 12480 x 0.2
    // = 2496.
    QCOMPARE(this->decimate(in, out), 0);
    const int target = static_cast<int>(std::round(before * 0.2));
    QVERIFY(
      this->Host.GetStandardOutput().find(" triangles (target " + std::to_string(target) + ")") != std::string::npos);
    vtkSmartPointer<vtkPolyData> result = readMesh(out);
    QVERIFY(result->GetNumberOfCells() <= target);
    // The lower bound catches a run that goes far past its target: between 2247 and 2496 triangles
    // must remain.
    QVERIFY(result->GetNumberOfCells() > target * 0.9);
    QCOMPARE(boundaryEdges(result), vtkIdType(0));
    const double distance = hausdorff(original, result);
    QVERIFY2(distance < 0.2, qPrintable(QString::number(distance))); // 2% of the radius
  }

  /// Every method keeps a real surface (a label of a brain segmentation)
  /// within a voxel of the original.
  void methodsKeepARealSurface_data()
  {
    // The last column is the largest share of the original triangles that may remain after a
    // requested reduction of 0.5; 0.55 allows for a slight miss. FastQuadric has no VTP row
    // because that method takes OBJ files only.
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<double>("largestFraction");
    QTest::newRow("FastQuadric") << "FastQuadric"
                                 << ".obj" << 0.55;
    QTest::newRow("Quadric, OBJ") << "Quadric"
                                  << ".obj" << 0.55;
    QTest::newRow("Quadric, VTP") << "Quadric"
                                  << ".vtp" << 0.55;
    // Keeping the topology of a real label's surface stops it earlier.
    QTest::newRow("DecimatePro, VTP") << "DecimatePro"
                                      << ".vtp" << 0.9;
  }

  void methodsKeepARealSurface()
  {
    QFETCH(QString, method);
    QFETCH(QString, extension);
    QFETCH(double, largestFraction);
    vtkSmartPointer<vtkPolyData> original = realSurface();
    // Makes sure that the image gave a surface large enough for the fractions below to mean
    // something.
    QVERIFY(original->GetNumberOfCells() > 10000);
    const std::string in = this->Path("label4" + extension.toStdString());
    const std::string out = this->Path("label4-out" + extension.toStdString());
    QVERIFY(extension == ".obj" ? writeOBJ(in, original) : writeVTP(in, original));
    QCOMPARE(this->decimate(in, out, { "-m", method, "-r", "0.5" }), 0);
    vtkSmartPointer<vtkPolyData> result = readMesh(out);
    QVERIFY(result->GetNumberOfCells() < original->GetNumberOfCells() * largestFraction);
    QVERIFY(result->GetNumberOfCells() > original->GetNumberOfCells() * 0.3);
    const double distance = hausdorff(original, result);
    QVERIFY2(distance < 2.0, qPrintable(QString::number(distance))); // voxels of 2 x 2 x 3 mm
  }

  void targets_data()
  {
    QTest::addColumn<QString>("mesh");
    QTest::addColumn<QString>("factor");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // The target is the count times one minus the factor: 12 x 0.5 = 6, which is accepted.
    QTest::newRow("8 vertices, 12 triangles")
      << QString::fromStdString(cube()) << "0.5" << 0 << "Input: 8 vertices,12 triangles (target 6)";
    // Three triangles and the same three with reversed winding. Half of six is a target of 3,
    // which is refused, while the target of 6 in the row above passes.
    QTest::newRow("6 triangles at 0.5")
      << QString::fromStdString(objOf({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 }, { 2, 0, 0 } },
           { { 1, 2, 3 }, { 2, 4, 3 }, { 2, 5, 4 }, { 1, 3, 2 }, { 2, 3, 4 }, { 2, 4, 5 } }))
      << "0.5" << 1 << "Object will not survive such extreme decimation.";
    QTest::newRow("everything") << QString::fromStdString(cube()) << "1.0" << 1
                                << "Object will not survive such extreme decimation.";
    // A factor of 0 asks for all 12 triangles to stay, and a run that removes nothing counts as a
    // failure.
    QTest::newRow("nothing") << QString::fromStdString(cube()) << "0" << 1 << "Unable to reduce mesh.";
    QTest::newRow("two triangles") << QString::fromStdString(
                                        objOf({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 } },
                                          { { 1, 2, 3 }, { 2, 4, 3 } }))
                                   << "0.5" << 1 << "Minimum 3 triangles are needed.";
  }

  void targets()
  {
    QFETCH(QString, mesh);
    QFETCH(QString, factor);
    QFETCH(int, status);
    QFETCH(QString, message);
    const std::string in = this->Path("target.obj");
    const std::string out = this->Path("target-out.obj");
    QFile::remove(QString::fromStdString(out));
    QVERIFY(writeText(in, mesh.toStdString()));
    QCOMPARE(this->decimate(in, out, { "-r", factor }), status);
    // Both streams are searched together, so a row need not say which of them carries its message.
    const std::string all = this->Host.GetStandardOutput() + this->Host.GetStandardError();
    QVERIFY2(all.find(message.toStdString()) != std::string::npos, all.c_str());
    // A refused run must leave no output file, which can be checked only because an earlier row's
    // file was removed above.
    QCOMPARE(exists(out), status == 0);
  }

  void lossless()
  {
    // A box of 0.123456789 half-width whose faces are fine flat grids.
    const double half = static_cast<float>(0.123456789); // the points are single precision
    vtkSmartPointer<vtkPolyData> box = griddedBox(half, 8);
    const std::string in = this->Path("box.obj");
    const std::string out = this->Path("box-out.obj");
    QVERIFY(writeOBJ(in, box));
    QCOMPARE(this->decimate(in, out, { "--lossless", "-r", "0.5" }), 0);
    vtkSmartPointer<vtkPolyData> result = readMesh(out);
    // The box has 768 triangles, and -r 0.5 alone would aim at 384. Fewer than 192 must remain, so
    // a lossless run goes on past that target as long as collapses cost nothing.
    QVERIFY(result->GetNumberOfCells() < box->GetNumberOfCells() / 4);
    QCOMPARE(boundaryEdges(result), vtkIdType(0));
    // No collapse moved a point off the box, and the writer kept every digit.
    int onFace = 0;
    for (vtkIdType i = 0; i < result->GetNumberOfPoints(); ++i)
    {
      double p[3];
      result->GetPoint(i, p);
      bool face = false;
      for (double c : p)
      {
        QVERIFY2(std::abs(c) <= half * (1 + 1e-15),
          qPrintable(QString("%1 %2 %3").arg(p[0], 0, 'g', 17).arg(p[1], 0, 'g', 17).arg(p[2], 0, 'g', 17)));
        // The exact comparison works because half was rounded to single precision first, like the
        // mesh points. One coordinate equal to half, with none beyond it, puts the point on the
        // surface of the box.
        face = face || std::abs(c) == half;
      }
      onFace += face ? 1 : 0;
    }
    QCOMPARE(onFace, int(result->GetNumberOfPoints()));
    // The distance is taken both ways, so it also shows that the corners survived: a corner cut
    // off would leave an original point away from the result.
    QVERIFY(hausdorff(box, result) < 1e-12);
  }

  void verboseAndAggressiveness()
  {
    // Flat faces: edges of zero error collapse under the constant threshold.
    const std::string in = this->Path("verbose.obj");
    QVERIFY(writeOBJ(in, griddedBox(1, 6)));
    QCOMPARE(this->decimate(in, this->Path("verbose-out.obj"), { "--verbose", "--aggressiveness", "0", "-r", "0.9" }),
      0);
    const QString out = QString::fromStdString(this->Host.GetStandardOutput());
    QVERIFY2(out.contains("iteration 0 - triangles "), qPrintable(out));
    QVERIFY(out.contains(" threshold 1e-09\n"));
    QVERIFY(!out.contains("iteration 1 - "));
    // Each reported iteration must show the same threshold, so with an aggressiveness of 0 it does
    // not grow from one iteration to the next.
    QCOMPARE(out.count("threshold 1e-09"), out.count("iteration "));
  }

  void extensions()
  {
    // The upper-case ending shows that the tool compares extensions without regard to case.
    const std::string cubeFile = this->Path("cube.OBJ");
    QVERIFY(writeText(cubeFile, cube()));
    QCOMPARE(this->decimate(cubeFile, this->Path("cube-out.obj"), { "-r", "0.5" }), 0);

    const std::string vtp = this->Path("sphere.vtp");
    QVERIFY(writeVTP(vtp, sphere(20)));
    QCOMPARE(this->decimate(vtp, this->Path("x.obj")), 1);
    QVERIFY(this->Host.GetStandardError().find("FastQuadric method only supports input/output mesh files in OBJ "
                                               "format.") != std::string::npos);
    // The STL file is never created. The message is about the format and not about a missing file,
    // so the extension is checked before anything is read.
    QCOMPARE(this->decimate(this->Path("x.stl"), this->Path("x.vtp"), { "-m", "Quadric" }), 1);
    QVERIFY(
      this->Host.GetStandardError().find("Input mesh is expected in OBJ or VTP file format.") != std::string::npos);
    QCOMPARE(this->decimate(vtp, this->Path("x.stl"), { "-m", "DecimatePro" }), 1);
    QVERIFY(
      this->Host.GetStandardError().find("Output mesh can be written in OBJ or VTP file format.") != std::string::npos);
    QVERIFY(!exists(this->Path("x.stl")));
  }

  /// Files the toolkit's readers cannot read, and outputs that cannot be
  /// written, fail the run.
  void toolkitFailures()
  {
    const std::string damaged = this->Path("damaged.vtp");
    // Well-formed XML whose piece announces points and polygons but holds no data for them, so the
    // failure has to come from reading the mesh itself.
    QVERIFY(writeText(damaged, "<?xml version=\"1.0\"?>\n<VTKFile type=\"PolyData\"><PolyData><Piece "
                               "NumberOfPoints=\"99999999\" NumberOfPolys=\"5\"></Piece></PolyData></VTKFile>\n"));
    QCOMPARE(this->decimate(damaged, this->Path("d.vtp"), { "-m", "Quadric" }), 1);
    QVERIFY(this->Host.GetStandardError().find("Failed to read input model file") != std::string::npos);
    QCOMPARE(this->decimate(this->Path("missing.obj"), this->Path("d.obj"), { "-m", "Quadric" }), 1);

    const std::string vtp = this->Path("ok.vtp");
    QVERIFY(writeVTP(vtp, sphere(20)));
    QCOMPARE(this->decimate(vtp, this->Path("no/folder/out.vtp"), { "-m", "Quadric" }), 1);
    QVERIFY(this->Host.GetStandardError().find("Failed to write output model file") != std::string::npos);

    // The fast method: a missing input, and an output folder that does not exist.
    QCOMPARE(this->decimate(this->Path("missing.obj"), this->Path("d.obj")), 1);
    QVERIFY(
      this->Host.GetStandardOutput().find("File " + this->Path("missing.obj") + " not found!") != std::string::npos);
    QVERIFY(this->Host.GetStandardError().find("Minimum 3 triangles are needed.") != std::string::npos);
    const std::string in = this->Path("cube2.obj");
    QVERIFY(writeText(in, cube()));
    // The same cube and factor succeed in targets(), so only the missing folder can make this run
    // fail.
    QCOMPARE(this->decimate(in, this->Path("no/folder/out.obj"), { "-r", "0.5" }), 1);
    QVERIFY(this->Host.GetStandardOutput().find("write_obj: can't write data file") != std::string::npos);
  }

  /// DecimatePro keeps the border of an open surface unless boundary
  /// deletion is asked for.
  void boundaryDeletion()
  {
    vtkNew<vtkPlaneSource> plane;
    plane->SetResolution(30, 30);
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(plane->GetOutputPort());
    triangles->Update();
    const std::string in = this->Path("plane.vtp");
    QVERIFY(writeVTP(in, triangles->GetOutput()));
    // The grid has 30 x 30 x 2 = 1800 triangles and 4 x 30 = 120 border edges. All 120 must remain
    // in the first run although nine tenths of the triangles are to go; with boundary deletion
    // there must be fewer.
    const vtkIdType border = boundaryEdges(triangles->GetOutput());
    QCOMPARE(this->decimate(in, this->Path("kept.vtp"), { "-m", "DecimatePro", "-r", "0.9" }), 0);
    QCOMPARE(boundaryEdges(readMesh(this->Path("kept.vtp"))), border);
    QCOMPARE(this->decimate(in, this->Path("deleted.vtp"), { "-m", "DecimatePro", "-r", "0.9", "--deleteBoundary" }),
      0);
    QVERIFY(boundaryEdges(readMesh(this->Path("deleted.vtp"))) < border);
  }
};

// Builds a main function with a core application only, so the tests need no display. The moc
// output is included below it because the Q_OBJECT class is declared in this source file and not
// in a header.
QTEST_GUILESS_MAIN(DecimationTest)
#include "DecimationTest.moc"
