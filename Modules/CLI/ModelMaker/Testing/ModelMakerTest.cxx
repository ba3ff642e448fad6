/*
 * Runs the ModelMaker command line tool on label volumes and checks what it leaves behind: exit
 * status, messages, surface files and the scene file. The set-up slot loads the tool and writes
 * the sphere volume and colour table that later slots pass to it, so it has to succeed first. A
 * typical slot makes an output folder, runs the tool through the shared host, then reads the files
 * back with the helpers of the anonymous namespace. Expected volumes and positions are computed
 * from the same Volume object that was written as input, which keeps the checks independent of the
 * tool's own output.
 */
#include "CLIToolTestSupport.h"

#include "ModuleProcessInformation.h"

#include "vtkKSDLModelDisplayNode.h"
#include "vtkKSDLModelHierarchyNode.h"
#include "vtkKSDLModelNode.h"
#include "vtkKSDLModelStorageNode.h"
#include "vtkKSDLScene.h"

#include <vtkFeatureEdges.h>
#include <vtkImageData.h>
#include <vtkMassProperties.h>
#include <vtkNIFTIImageReader.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataReader.h>
#include <vtkTriangleFilter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <tarnelSmallDisk.h>

#include <cmath>

using namespace CLIToolTest;

namespace
{
// Distance is measured in voxel indices, so with uneven voxel spacing the shape is an ellipsoid in
// space: radius 9 at spacing 1, 1.25 and 1.5 gives half axes of 9, 11.25 and 13.5.
struct Sphere
{
  double Label;
  std::array<double, 3> Centre; // voxel indices
  double Radius;                // voxels
};

/// A label map of spheres (later spheres over earlier ones).
Volume sphereLabels(unsigned long n, const std::vector<Sphere>& spheres)
{
  Volume volume = MakeVolume(Component::UCHAR, n, n, n, { 0 });
  // Spacing and origin differ on all three axes, so swapped axes or a dropped origin move the
  // surface and show up in the bounds check of closedModelsPerLabel.
  volume.Spacing = { { 1.0, 1.25, 1.5 } };
  volume.Origin = { { 10, -20, 30 } };
  // The running index relies on the loop order below: i varies fastest, then j, then k. Changing
  // the nesting without changing the index would transpose the spheres.
  std::size_t index = 0;
  for (unsigned long k = 0; k < n; ++k)
    for (unsigned long j = 0; j < n; ++j)
      for (unsigned long i = 0; i < n; ++i, ++index)
        for (const Sphere& s : spheres)
        {
          // The centre is a double, so the unsigned loop counters are converted before the
          // subtraction and cannot wrap around for voxels left of the centre.
          const double d = std::sqrt((i - s.Centre[0]) * (i - s.Centre[0]) + (j - s.Centre[1]) * (j - s.Centre[1]) +
                                     (k - s.Centre[2]) * (k - s.Centre[2]));
          // There is no break after a hit: the remaining spheres are still tried, which is what
          // lets a later one overwrite an earlier one. Voxels inside no sphere keep the initial 0.
          if (d <= s.Radius)
            volume.Values[index] = s.Label;
        }
  return volume;
}

// Compares doubles exactly, which works because the labels are small whole numbers stored
// unchanged. Multiplied by the volume of one voxel, the count gives the volume a surface should
// enclose.
std::size_t countOf(const Volume& volume, double label)
{
  return static_cast<std::size_t>(std::count(volume.Values.begin(), volume.Values.end(), label));
}

// An unreadable file gives an empty array, so a caller's contains() check fails instead of needing
// a separate test for existence. Reading past the end adds nothing.
QByteArray firstLines(const std::string& fileName, int lines)
{
  QFile file(QString::fromStdString(fileName));
  if (!file.open(QIODevice::ReadOnly))
    return QByteArray();
  QByteArray text;
  for (int i = 0; i < lines; ++i)
    text += file.readLine();
  return text;
}

// Returns null when the file does not exist, so callers check the pointer before they measure the
// surface. Polygons and strips are turned into triangles because vtkMassProperties computes its
// volume from triangles only.
vtkSmartPointer<vtkPolyData> readModel(const std::string& fileName)
{
  if (!QFile::exists(QString::fromStdString(fileName)))
    return nullptr;
  vtkNew<vtkPolyDataReader> reader;
  reader->SetFileName(fileName.c_str());
  reader->Update();
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(reader->GetOutputPort());
  triangles->Update();
  // The returned smart pointer takes its own reference before the local reader and filter are
  // destroyed, so the surface outlives the pipeline that made it.
  return triangles->GetOutput();
}

/// Edges used by one triangle or by more than two.
vtkIdType openOrNonManifoldEdges(vtkPolyData* surface)
{
  // The four edge kinds are set explicitly because vtkFeatureEdges also extracts sharp feature
  // edges by default, and those occur on correct closed surfaces too. With just boundary and
  // non-manifold edges on, each output cell is a defect and 0 means closed.
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(surface);
  edges->BoundaryEdgesOn();
  edges->NonManifoldEdgesOn();
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  return edges->GetOutput()->GetNumberOfCells();
}

double enclosedVolume(vtkPolyData* surface)
{
  // The figure is meaningful for a closed surface, so the callers that compare exact volumes check
  // openOrNonManifoldEdges first or pad the volume.
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(surface);
  mass->Update();
  return mass->GetVolume();
}

/// The LPS position of voxel indices of a volume with identity directions.
std::array<double, 3> lpsOf(const Volume& volume, const std::array<double, 3>& index)
{
  // With the sphere volume, index (27, 26, 24) gives 10 + 27 * 1 = 37, -20 + 26 * 1.25 = 12.5 and
  // 30 + 24 * 1.5 = 66. The direction matrix is ignored, so the result does not hold for the
  // mirrored volume.
  return { { volume.Origin[0] + index[0] * volume.Spacing[0], volume.Origin[1] + index[1] * volume.Spacing[1],
    volume.Origin[2] + index[2] * volume.Spacing[2] } };
}

// Replaces an existing file. True means that the file opened and the write accepted the full
// length; a short write gives false.
bool writeText(const std::string& fileName, const QByteArray& text)
{
  QFile file(QString::fromStdString(fileName));
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}
} // namespace

// Qt Test calls the private slots one after another, initTestCase before the rest, and a failed
// QVERIFY or QCOMPARE returns from the slot at once. The slots share the loaded tool and its
// captured output, so output must be examined before the next run; separate output folders keep
// their files apart.
class ModelMakerTest : public ToolTest
{
  Q_OBJECT

public:
  ModelMakerTest()
    : ToolTest("ModelMaker")
  {
  }

private:
  // Creates the folder if needed and returns its path. Existing contents are kept, so slots that
  // compare a complete file listing need a folder name of their own.
  std::string folder(const std::string& name)
  {
    QDir(QString::fromStdString(this->Path(""))).mkpath(QString::fromStdString(name));
    return this->Path(name);
  }

  // The in-memory twin of spheres.nrrd. Slots count its voxels for expected volumes, so it must
  // stay as it was written; mirroredFramesAreReversed changes a copy.
  Volume Spheres;

private slots:
  void initTestCase()
  {
    // A failure in this slot makes Qt Test skip the other test functions, so they can use the tool
    // and the shared input files without checking for them.
    QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str());
    // The centres are about 18.8 voxels apart and the radii add up to 16, so the spheres do not
    // overlap. They span indices 5 to 34 of 0 to 39 and stay clear of the border, which gives
    // closed surfaces even in runs without --pad. Labels 2, 3 and 4 are absent, which the messages
    // about skipped labels depend on.
    this->Spheres = sphereLabels(40, { { 1, { { 14, 15, 16 } }, 9 }, { 5, { { 27, 26, 24 } }, 7 } });
    QVERIFY(WriteVolume(this->Path("spheres.nrrd"), this->Spheres));
    // Label 5 has a name and label 1 has none, so one table covers both kinds: the files become
    // Model_5_Liver.vtk and Model_1.vtk.
    QVERIFY(writeText(this->Path("colors.ctbl"), "# test colours\n0 Background 0 0 0 0\n5 Liver 200 100 50 255\n"));
  }

  void description()
  {
    const std::string problem = CheckDescription(this->Host, "Model Maker", 19);
    QVERIFY2(problem.empty(), problem.c_str());
    QCOMPARE(RunTool(this->Host, { "--logo" }), 0);
    // Searching backwards from position 0 can match at the very start only, so this tests a
    // prefix: nothing may be printed before the logo header.
    QVERIFY(this->Host.GetStandardOutput().rfind("LOGO\n33\n40\n3\n2196\n", 0) == 0);
    QCOMPARE(RunTool(this->Host, { "--version" }), 0);
    QVERIFY(this->Host.GetStandardOutput().find("4.4") != std::string::npos);
  }

  /// Every label with voxels becomes one closed surface in LPS whose volume
  /// is that of its voxels, named and coloured from the colour table, and
  /// listed in the scene.
  void closedModelsPerLabel()
  {
    const std::string out = this->folder("all");
    const std::string scene = out + "/models.ksdl";
    QCOMPARE(RunTool(this->Host, { "--generateAll", "--pad", "--color", this->Path("colors.ctbl"), "--modelSceneFile",
                                   scene, "--smooth", "10", "--decimate", "0.25", this->Path("spheres.nrrd") }),
      0);
    const std::string output = this->Host.GetStandardOutput();
    QVERIFY2(output.find("Made models from labels: 1 5\n") != std::string::npos, output.c_str());
    // Values 2 to 4 lie between the smallest and largest label but have no voxels. They are
    // reported as skipped rather than passed over silently.
    QVERIFY(output.find("Skipped making models from labels: 2 3 4\n") != std::string::npos);
    QVERIFY(output.find("Models saved to scene file " + scene) != std::string::npos);
    const std::vector<std::string> comments = StartedComments(output);
    QVERIFY(!comments.empty());
    QCOMPARE(comments.front(), std::string("Read Volume"));
    QVERIFY(std::find(comments.begin(), comments.end(), "Histogram All Models") != comments.end());
    QVERIFY(std::find(comments.begin(), comments.end(), "Marching Cubes Model_5_Liver") != comments.end());
    QVERIFY(std::find(comments.begin(), comments.end(), "Write Model_1") != comments.end());

    // The label selects the voxels to count and the centre is the one given to sphereLabels in
    // initTestCase; both have to be changed together with the spheres there.
    const struct
    {
      const char* File;
      double Label;
      std::array<double, 3> Centre;
    } expected[] = { { "Model_1.vtk", 1, { { 14, 15, 16 } } }, { "Model_5_Liver.vtk", 5, { { 27, 26, 24 } } } };
    for (const auto& model : expected)
    {
      const std::string file = out + "/" + model.File;
      // The second line of a legacy VTK file is its free-text title, which is where the coordinate
      // system is recorded, so two lines have to be read.
      QVERIFY2(firstLines(file, 2).contains("3D Tarnel output. SPACE=LPS"), model.File);
      vtkSmartPointer<vtkPolyData> surface = readModel(file);
      QVERIFY(surface && surface->GetNumberOfPolys() > 100);
      QCOMPARE(openOrNonManifoldEdges(surface), vtkIdType(0));
      // One voxel measures 1.0 * 1.25 * 1.5 = 1.875. For 1000 voxels that makes 1875, and the 5
      // percent tolerance below would accept a deviation of up to 93.75 from smoothing and
      // decimation.
      const double voxelVolume = countOf(this->Spheres, model.Label) * 1.0 * 1.25 * 1.5;
      const double volume = enclosedVolume(surface);
      QVERIFY2(std::abs(volume - voxelVolume) < 0.05 * voxelVolume,
        (std::to_string(volume) + " vs " + std::to_string(voxelVolume)).c_str());
      // The surface lies around the sphere's centre in patient coordinates.
      double bounds[6];
      // Bounds come as minimum and maximum per axis, so entries 0 and 1 belong to the first axis,
      // 2 and 3 to the second. Their mean is the middle of the surface: for label 5 it has to be
      // near 37 on the first axis, while a surface left in voxel indices would sit at 27 and one
      // with flipped sign at -37.
      surface->GetBounds(bounds);
      const std::array<double, 3> centre = lpsOf(this->Spheres, model.Centre);
      for (int axis = 0; axis < 3; ++axis)
        QVERIFY(std::abs((bounds[2 * axis] + bounds[2 * axis + 1]) / 2 - centre[axis]) < 0.6);
    }
    QVERIFY(!QFile::exists(QString::fromStdString(out + "/Model_2.vtk")));

    // A fresh scene is loaded from disk, so the checks below see what was written and not objects
    // the tool may still hold.
    vtkNew<vtkKSDLScene> read;
    read->SetURL(scene.c_str());
    QVERIFY(read->Connect());
    QCOMPARE(read->GetNumberOfNodesByClass("vtkKSDLModelNode"), 2);
    // One hierarchy node for each of the two models, plus the output node above them.
    QCOMPARE(read->GetNumberOfNodesByClass("vtkKSDLModelHierarchyNode"), 3);
    QCOMPARE(read->GetNumberOfNodesByClass("vtkKSDLColorTableNode"), 0);
    vtkKSDLModelNode* liver = vtkKSDLModelNode::SafeDownCast(read->GetFirstNodeByName("Model_5_Liver"));
    QVERIFY(liver);
    vtkKSDLModelDisplayNode* display = vtkKSDLModelDisplayNode::SafeDownCast(liver->GetDisplayNode());
    QVERIFY(display);
    // The table holds 0 to 255 and the display node 0 to 1, so 200 becomes about 0.784. The
    // tolerance allows for rounding when the colour is written as text.
    QVERIFY(std::abs(display->GetColor()[0] - 200 / 255.0) < 1e-3);
    QVERIFY(std::abs(display->GetColor()[1] - 100 / 255.0) < 1e-3);
    QCOMPARE(display->GetVisibility(), 1);
    vtkKSDLModelStorageNode* storage = vtkKSDLModelStorageNode::SafeDownCast(liver->GetStorageNode());
    QVERIFY(storage);
    // Both paths are normalised first, so redundant separators or dots in the stored name do not
    // make equal files compare as different.
    QCOMPARE(QDir::cleanPath(QString::fromStdString(storage->GetFullNameFromFileName())),
      QDir::cleanPath(QString::fromStdString(out + "/Model_5_Liver.vtk")));
    // The model's hierarchy node lies under the output hierarchy node.
    vtkKSDLHierarchyNode* owner = vtkKSDLHierarchyNode::GetAssociatedHierarchyNode(read, liver->GetID());
    QVERIFY(owner && owner->GetParentNode());
    QVERIFY(vtkKSDLModelHierarchyNode::SafeDownCast(owner->GetParentNode())->GetDisplayNode());
    // The scene's model reads back as the written surface.
    QVERIFY(storage->ReadData(liver));
    QVERIFY(liver->GetPolyData()->GetNumberOfPoints() > 100);
  }

  /// The k-means segmentation of the toolkit's example head. Unsmoothed and
  /// undecimated, every class becomes a closed surface; the compact head
  /// class encloses the volume of its voxels, the fragmented tissue classes
  /// (thousands of islands, where the surface cuts the corners of single
  /// voxels) somewhat less. Smoothed and decimated, the head stays closed
  /// and keeps its volume.
  void realLabelVolume()
  {
    const std::string input = ExampleData("KmeansTest_T1KmeansPrelimSegmentation.nii.gz");
    vtkNew<vtkNIFTIImageReader> reader;
    reader->SetFileName(input.c_str());
    reader->Update();
    vtkDataArray* scalars = reader->GetOutput()->GetPointData()->GetScalars();
    // The expected counts come from reading the image with VTK directly, without the tool. A
    // missing key starts at 0, so the loop can simply add.
    std::map<int, double> voxels;
    for (vtkIdType i = 0; i < scalars->GetNumberOfTuples(); ++i)
      voxels[static_cast<int>(scalars->GetComponent(i, 0))] += 1;
    // The voxel size is written out here rather than read from the image, so it has to match the
    // example file if that is ever replaced.
    const double voxelVolume = 2.0 * 2.0 * 3.0;

    const std::string exact = this->folder("kmeans");
    QCOMPARE(RunTool(this->Host, { "--generateAll", "--pad", "--smooth", "0", "--decimate", "0", "--modelSceneFile",
                                   exact + "/head.ksdl", input }),
      0);
    QVERIFY(this->Host.GetStandardOutput().find("Made models from labels: 1 2 3 4 5 6\n") != std::string::npos);
    for (int label = 1; label <= 6; ++label)
    {
      vtkSmartPointer<vtkPolyData> surface = readModel(exact + "/Model_" + std::to_string(label) + ".vtk");
      QVERIFY(surface);
      QCOMPARE(openOrNonManifoldEdges(surface), vtkIdType(0));
      // If a label had no voxels this would divide by zero, and the resulting infinity or NaN
      // fails the range check below, so an absent class cannot pass unnoticed.
      const double ratio = enclosedVolume(surface) / (voxels[label] * voxelVolume);
      // Label 1 is the compact head and must reach 98 percent of its voxel volume; the fragmented
      // classes need 75 percent. The upper limit of 102 percent is common to all six.
      QVERIFY2(ratio > (label == 1 ? 0.98 : 0.75) && ratio < 1.02,
        (std::to_string(label) + ": " + std::to_string(ratio)).c_str());
    }

    const std::string smoothed = this->folder("kmeans-smoothed");
    // Smoothing and decimation are left at the tool's defaults. Two labels are requested although
    // just the head is examined, because a single one would switch to single mode and the file
    // would not be called Model_1.vtk.
    QCOMPARE(RunTool(this->Host, { "-l", "1,6", "--pad", "--modelSceneFile", smoothed + "/head.ksdl", input }), 0);
    vtkSmartPointer<vtkPolyData> head = readModel(smoothed + "/Model_1.vtk");
    QVERIFY(head);
    QCOMPARE(openOrNonManifoldEdges(head), vtkIdType(0));
    const double ratio = enclosedVolume(head) / (voxels[1] * voxelVolume);
    QVERIFY2(std::abs(ratio - 1) < 0.03, std::to_string(ratio).c_str());
  }

  // Each row gives the options, the exact list of model files and the line expected on standard
  // output. An empty last column means that no "Made models" line may appear, which holds for
  // single mode and for empty selections. The row name also becomes the output folder's name, so
  // it must be unique and valid as a folder name.
  void labelChoice_data()
  {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("made");
    QTest::newRow("one label is named after Name alone")
      << QStringList{ "-l", "5", "-n", "Solo" } << QStringList{ "Solo.vtk" } << QString();
    // The order of the files proves nothing, since the listing is sorted by name anyway; the
    // printed line "1 5" for the input "5,1" is what shows the sorting.
    QTest::newRow("a list is sorted") << QStringList{ "-l", "5,1" } << QStringList{ "Model_1.vtk", "Model_5.vtk" }
                                      << QString("Made models from labels: 1 5\n");
    QTest::newRow("a range of one label is single mode")
      << QStringList{ "-s", "5", "-e", "5" } << QStringList{ "Model.vtk" } << QString();
    QTest::newRow("an empty range selects nothing")
      << QStringList{ "-s", "5", "-e", "4" } << QStringList{} << QString();
    // The range covers two values but only 5 has voxels. The file is still Model_5.vtk and not
    // Model.vtk, so single mode depends on the labels asked for and not on the number of models
    // made.
    QTest::newRow("a range") << QStringList{ "-s", "4", "-e", "5" } << QStringList{ "Model_5.vtk" }
                             << QString("Made models from labels: 5\n");
    // Ranges are cut to the labels the image holds: no billions of labels.
    QTest::newRow("a range up to the largest int")
      << QStringList{ "-s", "2", "-e", "2147483647" } << QStringList{ "Model_5.vtk" }
      << QString("Made models from labels: 5\n");
    // Both ends are below the smallest label, so cutting the range leaves nothing. As with the
    // reversed range 5 to 4, that is a successful run without models.
    QTest::newRow("a range of all ints below the labels")
      << QStringList{ "-s", "-2147483648", "-e", "-5" } << QStringList{} << QString();
  }

  void labelChoice()
  {
    QFETCH(QStringList, options);
    QFETCH(QStringList, files);
    QFETCH(QString, made);
    // A folder per row keeps the files of earlier rows out of the listing that is compared below.
    const std::string out = this->folder(QTest::currentDataTag());
    std::vector<std::string> arguments = this->Arguments(options);
    arguments.insert(arguments.end(), { "--modelSceneFile", out + "/m.ksdl", this->Path("spheres.nrrd") });
    // Success is expected for every row, including those that select no label at all.
    QCOMPARE(RunTool(this->Host, arguments), 0);
    // Listing the folder instead of testing for single files also catches models that should not
    // have been made.
    QStringList written = QDir(QString::fromStdString(out)).entryList({ "*.vtk" }, QDir::Files, QDir::Name);
    QCOMPARE(written, files);
    if (!made.isEmpty())
      QVERIFY(this->Host.GetStandardOutput().find(made.toStdString()) != std::string::npos);
    else
      QVERIFY(this->Host.GetStandardOutput().find("Made models") == std::string::npos);
    vtkNew<vtkKSDLScene> read;
    read->SetURL((out + "/m.ksdl").c_str());
    QVERIFY(read->Connect());
    // The scene has to list as many models as there are files, so for an empty selection a scene
    // without models is still written.
    QCOMPARE(read->GetNumberOfNodesByClass("vtkKSDLModelNode"), files.size());
  }

  void onlyTheInputVolume()
  {
    const std::string out = this->folder("cwd");
    const QString previous = QDir::currentPath();
    // Without a scene option the tool derives spheres.ksdl from the input name and writes it
    // relative to the current folder, so that folder is moved to where the test looks.
    QVERIFY(QDir::setCurrent(QString::fromStdString(out)));
    const int status = RunTool(this->Host, { this->Path("spheres.nrrd") });
    // Restored before the status is compared, because a failing QCOMPARE returns at once and would
    // leave the following slots in this folder.
    QDir::setCurrent(previous);
    // The messages below begin with "ERROR" and "Error", yet the run counts as successful: the
    // tool falls back to a default scene name and creates the hierarchy node itself.
    QCOMPARE(status, 0);
    const std::string error = this->Host.GetStandardError();
    QVERIFY(error.find("ERROR: no model scene defined! Using spheres.ksdl") != std::string::npos);
    QVERIFY(error.find("Error: no model hierarchy node at ID \"\", creating one") != std::string::npos);
    QVERIFY(this->Host.GetStandardOutput().find("File->Import Scene... spheres.ksdl to load your models.") !=
            std::string::npos);
    vtkNew<vtkKSDLScene> read;
    read->SetURL((out + "/spheres.ksdl").c_str());
    QVERIFY(read->Connect());
    QCOMPARE(read->GetNumberOfNodesByClass("vtkKSDLModelNode"), 0);
    QCOMPARE(read->GetNumberOfNodesByClass("vtkKSDLModelHierarchyNode"), 1);
    QCOMPARE(read->GetNumberOfNodesByClass("vtkKSDLModelDisplayNode"), 1);
  }

  void sceneFileWithHierarchyID()
  {
    const std::string out = this->folder("hash");
    // The file name itself contains a '#', so only the last one may separate the node ID: the
    // scene is a#b.ksdl and the ID vtkKSDLModelHierarchyNode9. Since that scene does not exist
    // yet, the ID refers to nothing and the run still succeeds.
    QCOMPARE(RunTool(this->Host, { "-l", "5", "--modelSceneFile", out + "/a#b.ksdl#vtkKSDLModelHierarchyNode9",
                                   this->Path("spheres.nrrd") }),
      0);
    QVERIFY(this->Host.GetStandardError().find("Model scene file doesn't exist yet: " + out + "/a#b.ksdl") !=
            std::string::npos);
    QVERIFY(QFile::exists(QString::fromStdString(out + "/a#b.ksdl")));
    // Run again into the same scene under its hierarchy node: the scene
    // gets the second model under the first run's hierarchy.
    vtkNew<vtkKSDLScene> first;
    first->SetURL((out + "/a#b.ksdl").c_str());
    QVERIFY(first->Connect());
    vtkKSDLNode* top = first->GetNthNodeByClass(0, "vtkKSDLModelHierarchyNode");
    QVERIFY(top);
    // The ID is kept as a string of its own and passed to the second run, which has to find the
    // node in the existing scene file.
    const std::string topID = top->GetID();
    QCOMPARE(RunTool(this->Host, { "-l", "1", "-n", "Second", "--modelSceneFile", out + "/a#b.ksdl#" + topID,
                                   this->Path("spheres.nrrd") }),
      0);
    // No message about creating a node means that the given ID was found and used.
    QVERIFY(this->Host.GetStandardError().find("creating one") == std::string::npos);
    vtkNew<vtkKSDLScene> second;
    second->SetURL((out + "/a#b.ksdl").c_str());
    QVERIFY(second->Connect());
    QCOMPARE(second->GetNumberOfNodesByClass("vtkKSDLModelNode"), 2);
    // An ID naming a node that is no model hierarchy node is refused.
    vtkKSDLNode* model = second->GetNthNodeByClass(0, "vtkKSDLModelNode");
    QCOMPARE(RunTool(this->Host,
               { "-l", "1", "--modelSceneFile", out + "/a#b.ksdl#" + model->GetID(), this->Path("spheres.nrrd") }),
      1);
    QVERIFY(this->Host.GetStandardError().find("is not a model hierarchy node") != std::string::npos);
  }

  void jointSmoothing()
  {
    const std::string out = this->folder("joint");
    QCOMPARE(RunTool(this->Host, { "-j", "--pad", "--generateAll", "--saveIntermediateModels", "--modelSceneFile",
                                   out + "/j.ksdl", this->Path("spheres.nrrd") }),
      0);
    const std::string output = this->Host.GetStandardOutput();
    std::size_t skips = 0;
    // The search resumes one character after each hit, so repeated messages are counted one by
    // one. Two are expected, one per label, because the joint step has already made the surfaces.
    for (std::size_t at = output.find("Skipping marching cubes..."); at != std::string::npos;
         at = output.find("Skipping marching cubes...", at + 1))
      ++skips;
    QCOMPARE(skips, std::size_t(2));
    const std::vector<std::string> comments = StartedComments(output);
    QVERIFY(std::find(comments.begin(), comments.end(), "Discrete Marching Cubes") != comments.end());
    QVERIFY(std::find(comments.begin(), comments.end(), "Joint Smooth All Models (2 to process)") != comments.end());
    QStringList written = QDir(QString::fromStdString(out)).entryList({ "*.vtk" }, QDir::Files, QDir::Name);
    // There are no MarchingCubes or Smoothed files here, unlike in intermediatesAndSincWarning,
    // because these steps are done once for all labels together. The '-' sorts before the '.', so
    // the intermediate file comes first.
    QCOMPARE(written, QStringList({ "Model_1-Decimated.vtk", "Model_1.vtk", "Model_5-Decimated.vtk", "Model_5.vtk" }));
    vtkSmartPointer<vtkPolyData> surface = readModel(out + "/Model_5.vtk");
    QVERIFY(surface && surface->GetNumberOfPolys() > 100);
    const double voxelVolume = countOf(this->Spheres, 5) * 1.0 * 1.25 * 1.5;
    // The tolerance is 10 percent here, twice that of the separately smoothed models in
    // closedModelsPerLabel.
    QVERIFY(std::abs(enclosedVolume(surface) - voxelVolume) < 0.1 * voxelVolume);

    // With one label there is no joint smoother.
    QCOMPARE(
      RunTool(this->Host, { "-j", "-l", "5", "--modelSceneFile", out + "/single.ksdl", this->Path("spheres.nrrd") }),
      1);
    QVERIFY(
      this->Host.GetStandardError().find("ERROR smoothing filter is null for joint smoothing!") != std::string::npos);
    QVERIFY(!QFile::exists(QString::fromStdString(out + "/single.ksdl")));
  }

  void intermediatesAndSincWarning()
  {
    const std::string out = this->folder("steps");
    QCOMPARE(RunTool(this->Host,
               { "-l", "1,5", "--smooth", "1", "--color", this->Path("colors.ctbl"), "--saveIntermediateModels",
                 "--modelSceneFile", out + "/s.ksdl", this->Path("spheres.nrrd") }),
      0);
    const std::string error = this->Host.GetStandardError();
    const std::string warning = "Warning: Smoothing iterations of 1 not allowed for Sinc filter, using 2";
    QVERIFY(error.find(warning) != std::string::npos);
    // The first and last occurrence are at the same place, so the warning was printed once
    // although two labels were smoothed.
    QCOMPARE(error.find(warning), error.rfind(warning));
    QStringList written = QDir(QString::fromStdString(out)).entryList({ "*.vtk" }, QDir::Files, QDir::Name);
    QCOMPARE(written, QStringList({ "Model_1-Decimated.vtk", "Model_1-MarchingCubes.vtk", "Model_1-Smoothed.vtk",
                        "Model_1.vtk", "Model_5_Liver-Decimated.vtk", "Model_5_Liver-MarchingCubes.vtk",
                        "Model_5_Liver-Smoothed.vtk", "Model_5_Liver.vtk" }));
    // The first line of a legacy VTK file names its format version.
    QVERIFY(firstLines(out + "/Model_1-MarchingCubes.vtk", 1).contains("4.2"));
    // The unsmoothed surface is in voxel indices, the model in LPS.
    vtkSmartPointer<vtkPolyData> cubes = readModel(out + "/Model_5_Liver-MarchingCubes.vtk");
    double bounds[6];
    cubes->GetBounds(bounds);
    // Label 5 is centred on index 27 along the first axis. In LPS that would be 10 + 27 = 37, far
    // outside the tolerance, so this tells the two coordinate systems apart.
    QVERIFY(std::abs((bounds[0] + bounds[1]) / 2 - 27) < 0.6);
  }

  void skipUnnamedLabels()
  {
    const std::string out = this->folder("unnamed");
    QCOMPARE(RunTool(this->Host, { "--generateAll", "--skipUnNamed", "--color", this->Path("colors.ctbl"),
                                   "--modelSceneFile", out + "/u.ksdl", this->Path("spheres.nrrd") }),
      0);
    QVERIFY(this->Host.GetStandardOutput().find("Made models from labels: 5\n") != std::string::npos);
    // Label 1 has voxels but no name in the table, so it joins 2, 3 and 4, which have none.
    QVERIFY(this->Host.GetStandardOutput().find("Skipped making models from labels: 1 2 3 4\n") != std::string::npos);
    // Without a colour table every label is unnamed.
    QCOMPARE(RunTool(this->Host, { "--generateAll", "--skipUnNamed", "--modelSceneFile", out + "/none.ksdl",
                                   this->Path("spheres.nrrd") }),
      0);
    QVERIFY(this->Host.GetStandardOutput().find("Skipped making models from labels: 1 2 3 4 5\n") != std::string::npos);
  }

  /// A colour name cannot take a model file out of the output folder.
  void colourNamesStayFileNames()
  {
    const std::string out = this->folder("names");
    // The table gives label 1 a name that climbs two folders and label 5 a name with a slash and a
    // space.
    QVERIFY(writeText(this->Path("evil.ctbl"), "1 ../../escaped 10 20 30 255\n5 a/b c 1 2 3 255\n"));
    QCOMPARE(RunTool(this->Host, { "-l", "1,5", "--color", this->Path("evil.ctbl"), "--modelSceneFile", out + "/n.ksdl",
                                   this->Path("spheres.nrrd") }),
      0);
    QStringList written = QDir(QString::fromStdString(out)).entryList({ "*.vtk" }, QDir::Files, QDir::Name);
    // Dots, slashes and spaces of the names become underscores. The six characters of "../../"
    // give six of them, and the separator after Model_1 makes seven.
    QCOMPARE(written, QStringList({ "Model_1_______escaped.vtk", "Model_5_a_b_c.vtk" }));
    QVERIFY(!QFile::exists(QString::fromStdString(this->Path("escaped.vtk"))));
  }

  void mirroredFramesAreReversed()
  {
    Volume mirrored = this->Spheres;
    // Flipping the first axis makes the determinant of the directions -1. Such a transform turns
    // the winding of each triangle around, so the surface would face inward without the extra
    // reversing step.
    mirrored.Direction = { { -1, 0, 0, 0, 1, 0, 0, 0, 1 } };
    QVERIFY(WriteVolume(this->Path("mirrored.nrrd"), mirrored));
    const std::string out = this->folder("mirror");
    QCOMPARE(
      RunTool(this->Host, { "-l", "5", "--pad", "--modelSceneFile", out + "/m.ksdl", this->Path("mirrored.nrrd") }), 0);
    const std::vector<std::string> comments = StartedComments(this->Host.GetStandardOutput());
    QVERIFY(std::find(comments.begin(), comments.end(), "Reverse Model") != comments.end());
    // The surface still faces outward: its signed volume is positive.
    vtkSmartPointer<vtkPolyData> surface = readModel(out + "/Model.vtk");
    QVERIFY(surface);
    const double voxelVolume = countOf(this->Spheres, 5) * 1.0 * 1.25 * 1.5;
    // Mirroring does not change a volume, so the voxel count of the unmirrored spheres still gives
    // the expected value.
    QVERIFY(std::abs(enclosedVolume(surface) - voxelVolume) < 0.05 * voxelVolume);
    vtkNew<vtkMassProperties> mass;
    mass->SetInputData(surface);
    mass->Update();
    QVERIFY(mass->GetVolumeProjected() > 0);
    // The plain frame is not reversed.
    QCOMPARE(RunTool(this->Host, { "-l", "5", "--modelSceneFile", out + "/p.ksdl", this->Path("spheres.nrrd") }), 0);
    const std::vector<std::string> plain = StartedComments(this->Host.GetStandardOutput());
    QVERIFY(std::find(plain.begin(), plain.end(), "Reverse Model") == plain.end());
  }

  /// Models go under the template's nodes of their colour names; template
  /// nodes that receive no model are left out of the scene.
  void templateColourHierarchy()
  {
    const std::string out = this->folder("template");
    {
      // Builds the template file: Colours on top with Liver and Kidney below it. Only Kidney has a
      // display node, which shows later that an unused node is dropped together with its display.
      vtkNew<vtkKSDLScene> colours;
      auto* top =
        vtkKSDLModelHierarchyNode::SafeDownCast(colours->AddNewNodeByClass("vtkKSDLModelHierarchyNode", "Colours"));
      auto* liver =
        vtkKSDLModelHierarchyNode::SafeDownCast(colours->AddNewNodeByClass("vtkKSDLModelHierarchyNode", "Liver"));
      auto* kidney =
        vtkKSDLModelHierarchyNode::SafeDownCast(colours->AddNewNodeByClass("vtkKSDLModelHierarchyNode", "Kidney"));
      vtkKSDLNode* kidneyDisplay = colours->AddNewNodeByClass("vtkKSDLModelDisplayNode", "KidneyDisplay");
      QVERIFY(top && liver && kidney && kidneyDisplay);
      QVERIFY(liver->SetParentNodeID(top->GetID()));
      QVERIFY(kidney->SetParentNodeID(top->GetID()));
      kidney->SetAndObserveDisplayNodeID(kidneyDisplay->GetID());
      colours->SetURL(this->Path("colours.ksdl").c_str());
      QVERIFY(colours->Commit());
    }
    QCOMPARE(RunTool(this->Host,
               { "-l", "1,5", "--color", this->Path("colors.ctbl"), "--modelHierarchyFile", this->Path("colours.ksdl"),
                 "--modelSceneFile", out + "/t.ksdl", this->Path("spheres.nrrd") }),
      0);
    vtkNew<vtkKSDLScene> read;
    read->SetURL((out + "/t.ksdl").c_str());
    QVERIFY(read->Connect());
    QVERIFY(!read->GetFirstNodeByName("Kidney"));
    QVERIFY(!read->GetFirstNodeByName("KidneyDisplay"));
    auto* liver = vtkKSDLModelHierarchyNode::SafeDownCast(read->GetFirstNodeByName("Liver"));
    QVERIFY(liver);
    // The model hangs directly on the template's Liver node, found through the colour name of
    // label 5. The chain checked from here upward is model, Liver, Colours, output node, and the
    // output node has no parent.
    QVERIFY(liver->GetModelNode());
    QCOMPARE(QString(liver->GetModelNode()->GetName()), QString("Model_5_Liver"));
    QCOMPARE(liver->GetHideFromEditors(), 1);
    auto* top = vtkKSDLModelHierarchyNode::SafeDownCast(liver->GetParentNode());
    QVERIFY(top);
    QCOMPARE(QString(top->GetName()), QString("Colours"));
    vtkKSDLHierarchyNode* output = top->GetParentNode();
    QVERIFY(output && !output->GetParentNode());
    // The unnamed label's model has a hierarchy node of its own under the
    // template's top node (children of the output node move there).
    vtkKSDLNode* first = read->GetFirstNodeByName("Model_1");
    QVERIFY(first);
    vtkKSDLHierarchyNode* own = vtkKSDLHierarchyNode::GetAssociatedHierarchyNode(read, first->GetID());
    QVERIFY(own && own->GetParentNode());

    // A template file that does not exist leaves a flat hierarchy.
    QCOMPARE(RunTool(this->Host, { "-l", "5", "--modelHierarchyFile", this->Path("none.ksdl"), "--modelSceneFile",
                                   out + "/flat.ksdl", this->Path("spheres.nrrd") }),
      0);
    QVERIFY(this->Host.GetStandardError().find("Model hierarchy scene file doesn't exist, using a flat hieararchy") !=
            std::string::npos);
    // A missing template is reported in two messages but does not fail the run.
    QVERIFY(this->Host.GetStandardError().find("failed to import a model hierarchy node") != std::string::npos);
  }

  /// With the host's progress block the watchers fill it instead of
  /// printing tags.
  void progressBlock()
  {
    const std::string out = this->folder("progress");
    ModuleProcessInformation information;
    information.Initialize();
    int calls = 0;
    // The lambda captures nothing, so it converts to a plain function pointer; its state travels
    // through the void pointer. The counter must therefore stay alive until the run has ended.
    information.SetProgressCallback([](void* count) { ++*static_cast<int*>(count); }, &calls);
    // The host is run directly here, because the progress block has to be handed to it. Capturing
    // is switched on so that the output can be searched for tags afterwards.
    this->Host.SetCaptureOutput(true);
    QCOMPARE(
      this->Host.Run({ "-l", "5", "--modelSceneFile", out + "/p.ksdl", this->Path("spheres.nrrd") }, &information), 0);
    QVERIFY(this->Host.GetStandardOutput().find("<filter-start>") == std::string::npos);
    QVERIFY(calls > 9);
    QCOMPARE(QString(information.ProgressMessage), QString("Write Model"));
    // Nine of the ten planned steps ran (no reversal in this frame).
    QVERIFY2(std::abs(information.Progress - 0.9f) < 1e-5f, QByteArray::number(information.Progress));
  }

  /// Cancel (the abort flag of the progress block) stops the run before the
  /// next step: the labels after the one being made get no model and no
  /// scene file is written.
  void cancelStopsBeforeTheNextLabel()
  {
    const std::string out = this->folder("cancelled");
    Volume slabs = MakeVolume(Component::UCHAR, 24, 24, 40, { 0 });
    for (std::size_t index = 0; index < slabs.Values.size(); ++index)
    {
      // Recovers the voxel indices from the running index: 1803 gives k = 1803 / 576 = 3, j = 75 %
      // 24 = 3 and i = 1803 % 24 = 3.
      const std::size_t k = index / (24 * 24);
      const std::size_t j = (index / 24) % 24;
      const std::size_t i = index % 24;
      // Odd slices get a square of 18 by 18 voxels and even slices stay empty, so the slabs never
      // touch. Slice 1 has label 1, slice 3 label 2 and slice 39 label 20, which leaves many
      // labels still to do when the run is cancelled at the third.
      if (i > 2 && i < 21 && j > 2 && j < 21 && k % 2 == 1)
        slabs.Values[index] = static_cast<double>(k / 2 + 1);
    }
    QVERIFY(WriteVolume(this->Path("slabs.nrrd"), slabs));
    // State shared with the progress callback, which receives a single pointer. It keeps a pointer
    // to the same block that the tool fills, so the callback can read the current message and set
    // the abort flag.
    struct Watch
    {
      ModuleProcessInformation* Information = nullptr;
      bool Aborted = false;
      bool StepAfterAbort = false;
    };
    ModuleProcessInformation information;
    information.Initialize();
    Watch watch;
    watch.Information = &information;
    information.SetProgressCallback(
      [](void* data) {
        Watch& w = *static_cast<Watch*>(data);
        const std::string message = w.Information->ProgressMessage;
        // Tested before the flag is set below, so only messages from later calls count as steps
        // after the abort.
        if (w.Aborted && message.find("Model_4") != std::string::npos)
          w.StepAfterAbort = true;
        // The abort falls in the middle of label 3. Label 2 must therefore have its file and label
        // 4 must not; whether label 3 left one is not checked.
        if (message == "Threshold Model_3")
        {
          w.Information->Abort = 1;
          w.Aborted = true;
        }
      },
      &watch);
    this->Host.SetCaptureOutput(true);
    QCOMPARE(
      this->Host.Run({ "--generateAll", "--modelSceneFile", out + "/m.ksdl", this->Path("slabs.nrrd") }, &information),
      1);
    QVERIFY(watch.Aborted);
    QVERIFY(!watch.StepAfterAbort);
    QVERIFY2(this->Host.GetStandardError().find("Model Maker was cancelled") != std::string::npos,
      this->Host.GetStandardError().c_str());
    QVERIFY(!QFile::exists(QString::fromStdString(out + "/m.ksdl")));
    QVERIFY(QFile::exists(QString::fromStdString(out + "/Model_2.vtk")));
    QVERIFY(!QFile::exists(QString::fromStdString(out + "/Model_4.vtk")));
  }

  /// Models onto a full disk: each failure, and the count at the end, name
  /// the file and the system's reason.
  void modelFilesOntoAFullDisk()
  {
    const QString disk = QString::fromStdString(this->folder("full-disk"));
    // Mounting can fail for lack of rights; the slot is then skipped rather than failed, so a skip
    // says nothing about how the tool behaves on a full disk.
    const tarnel::SmallDisk small(disk);
    if (!small.Mounted())
    {
      QSKIP("No small file system can be mounted here (the test needs to be run as root)");
    }
    // Room for the scene file, not for the models.
    QVERIFY(small.Fill(8192));
    const std::string out = disk.toStdString();
    QCOMPARE(
      RunTool(this->Host, { "--generateAll", "--modelSceneFile", out + "/models.ksdl", this->Path("spheres.nrrd") }),
      1);
    const std::string errors = this->Host.GetStandardError();
    QVERIFY2(errors.find("ERROR: Failed to write model file " + out + "/Model_1.vtk: No space left on device") !=
               std::string::npos,
      errors.c_str());
    // The text starts with the space after the number, so the count is left open; only the first
    // failing file and its reason are fixed.
    QVERIFY2(errors.find(" model file(s) could not be written (first " + out +
                         "/Model_1.vtk: No space left on device)") != std::string::npos,
      errors.c_str());
  }

  /// A model whose file cannot be put in place (a folder holds its name) is
  /// reported and left out of the scene; the other labels' models are
  /// written and listed, and the run ends with failure.
  void modelFileThatCannotBePlaced()
  {
    const std::string out = this->folder("placed");
    // A folder occupies the name of the first model's file, so that file cannot be put there while
    // the rest of the output folder stays writable.
    QVERIFY(QDir().mkpath(QString::fromStdString(out + "/Model_1.vtk")));
    const std::string scene = out + "/models.ksdl";
    QCOMPARE(RunTool(this->Host, { "--generateAll", "--modelSceneFile", scene, this->Path("spheres.nrrd") }), 1);
    const std::string errors = this->Host.GetStandardError();
    QVERIFY2(errors.find("ERROR: Failed to write model file " + out + "/Model_1.vtk") != std::string::npos,
      errors.c_str());
    QVERIFY(errors.find("1 model file(s) could not be written") != std::string::npos);
    // The obstructing folder must survive: the tool may not remove it to make room.
    QVERIFY(QFileInfo(QString::fromStdString(out + "/Model_1.vtk")).isDir());
    vtkSmartPointer<vtkPolyData> other = readModel(out + "/Model_5.vtk");
    QVERIFY(other && other->GetNumberOfPolys() > 100);
    // No temporary file or folder is left beside the models.
    QCOMPARE(QDir(QString::fromStdString(out)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
      QStringList({ "Model_1.vtk", "Model_5.vtk", "models.ksdl" }));

    vtkNew<vtkKSDLScene> read;
    read->SetURL(scene.c_str());
    QVERIFY(read->Connect());
    // The failed model must not be listed, otherwise the scene would refer to a file that cannot
    // be read.
    QCOMPARE(read->GetNumberOfNodesByClass("vtkKSDLModelNode"), 1);
    QVERIFY(read->GetFirstNodeByName("Model_5"));
    QVERIFY(!read->GetFirstNodeByName("Model_1"));
  }

  void refusals()
  {
    // The first three refusals name the same scene file and nothing deletes it in between, so the
    // single check at the end covers all of them.
    const std::string out = this->folder("refused");
    QCOMPARE(RunTool(this->Host, { "--modelSceneFile", out + "/r.ksdl", this->Path("missing.nrrd") }), 1);
    QVERIFY(this->Host.GetStandardError().find("ERROR: cannot open input volume file " + this->Path("missing.nrrd")) !=
            std::string::npos);
    // A single slice has no extent along the third axis, so it is refused although it contains the
    // requested label.
    QVERIFY(WriteVolume(this->Path("slice.nrrd"), MakeVolume(Component::UCHAR, 20, 20, 1, { 0, 1 })));
    QCOMPARE(RunTool(this->Host, { "-l", "1", "--modelSceneFile", out + "/r.ksdl", this->Path("slice.nrrd") }), 1);
    QVERIFY(this->Host.GetStandardError().find("The volume is not 3D.") != std::string::npos);
    // The first line has a colour component above 255 and the second is not in the format of the
    // table. The test asks only that the file as a whole is refused, not which line causes it.
    QVERIFY(writeText(this->Path("bad.ctbl"), "1 one 300 0 0 255\nthis is no colour line\n"));
    QCOMPARE(RunTool(this->Host, { "--generateAll", "--color", this->Path("bad.ctbl"), "--modelSceneFile",
                                   out + "/r.ksdl", this->Path("spheres.nrrd") }),
      1);
    QVERIFY(
      this->Host.GetStandardError().find("Error reading color file " + this->Path("bad.ctbl")) != std::string::npos);
    QCOMPARE(RunTool(this->Host, { "--modelSceneFile", "", this->Path("spheres.nrrd") }), 1);
    QVERIFY(this->Host.GetStandardOutput().find("No file to store models!") != std::string::npos);
    QVERIFY(!QFile::exists(QString::fromStdString(out + "/r.ksdl")));
  }
};

// The guiless main creates a QCoreApplication, so the test runs without a display. The moc file
// has to be included here because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_GUILESS_MAIN(ModelMakerTest)
#include "ModelMakerTest.moc"
