/*
 * Runs the MergeModels tool on two tiny meshes and checks the merged file, the messages and the
 * exit code. The first slot loads the tool and writes a square and a triangle, which later slots
 * use as inputs, so it has to succeed before them. The file helpers build, write and read legacy
 * VTK meshes. The failure slots check which input or output is named in the error and that no
 * output file appears or an old one keeps its content.
 */
#include "CLIToolTestSupport.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataReader.h>
#include <vtkPolyDataWriter.h>
#include <vtkXMLPolyDataReader.h>

#include <QFile>
#include <QtTest>

using namespace CLIToolTest;

namespace
{
/// A mesh of the given points and triangles.
vtkSmartPointer<vtkPolyData> mesh(const std::vector<std::array<double, 3>>& points,
  const std::vector<std::array<vtkIdType, 3>>& triangles)
{
  // Points get their ids in insertion order from 0, and the triangles refer to those ids.
  vtkNew<vtkPoints> p;
  for (const auto& point : points)
    p->InsertNextPoint(point.data());
  vtkNew<vtkCellArray> cells;
  for (const auto& triangle : triangles)
    cells->InsertNextCell(3, triangle.data());
  auto polyData = vtkSmartPointer<vtkPolyData>::New();
  polyData->SetPoints(p);
  polyData->SetPolys(cells);
  return polyData;
}

bool writeLegacy(const std::string& fileName, vtkPolyData* polyData)
{
  vtkNew<vtkPolyDataWriter> writer;
  writer->SetInputData(polyData);
  writer->SetFileName(fileName.c_str());
  // The header is the title line of the legacy file; here it also carries the coordinate system
  // tag. Both inputs get the same one.
  writer->SetHeader("test mesh SPACE=LPS");
  return writer->Write() == 1;
}

vtkSmartPointer<vtkPolyData> readLegacy(const std::string& fileName)
{
  // Null lets the caller's check fail plainly when the tool wrote no file.
  if (!QFile::exists(QString::fromStdString(fileName)))
    return nullptr;
  vtkNew<vtkPolyDataReader> reader;
  reader->SetFileName(fileName.c_str());
  reader->Update();
  // The returned smart pointer takes its own reference, so the mesh outlives the local reader.
  return reader->GetOutput();
}
} // namespace

class MergeModelsTest : public ToolTest
{
  Q_OBJECT

public:
  MergeModelsTest()
    : ToolTest("MergeModels")
  {
  }

private slots:
  void initTestCase()
  {
    QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str());
    // The square has 4 points and 2 triangles, the other mesh 3 points and 1 triangle; the counts
    // expected below build on these numbers.
    QVERIFY(writeLegacy(this->Path("square.vtk"),
      mesh({ { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } }, { { 0, 1, 2 }, { 0, 2, 3 } })));
    QVERIFY(writeLegacy(this->Path("triangle.vtk"), mesh({ { 5, 0, 1 }, { 6, 0, 1 }, { 5, 2, 1 } }, { { 0, 1, 2 } })));
  }

  void description()
  {
    const std::string problem = CheckDescription(this->Host, "Merge Models", 3);
    QVERIFY2(problem.empty(), problem.c_str());
    QVERIFY(this->Host.GetStandardOutput().find("<category>Surface Models</category>") != std::string::npos);
    QCOMPARE(RunTool(this->Host, { "--logo" }), 0);
    // rfind with position 0 tests for a prefix, so only the leading logo fields are compared, not
    // the pixel text.
    QVERIFY(this->Host.GetStandardOutput().rfind("LOGO\n33\n40\n3\n2196\n", 0) == 0);
    QCOMPARE(RunTool(this->Host, { "--version" }), 0);
    QVERIFY(this->Host.GetStandardOutput().find("$Revision$") != std::string::npos);
  }

  void appendsPointsAndRenumbersCells()
  {
    const std::string out = this->Path("merged.vtk");
    QCOMPARE(RunTool(this->Host, { this->Path("square.vtk"), this->Path("triangle.vtk"), out }), 0);
    // The tool's own messages go to the error stream, so a successful merge prints nothing here.
    QCOMPARE(this->Host.GetStandardOutput(), std::string());
    vtkSmartPointer<vtkPolyData> merged = readLegacy(out);
    QVERIFY(merged);
    // 4 + 3 points and 2 + 1 cells. Cell 2 is the triangle of the second mesh, whose ids 0, 1, 2
    // move up by the square's 4 points to 4, 5, 6.
    QCOMPARE(merged->GetNumberOfPoints(), vtkIdType(7));
    QCOMPARE(merged->GetNumberOfCells(), vtkIdType(3));
    vtkNew<vtkIdList> ids;
    merged->GetCellPoints(2, ids);
    QCOMPARE(ids->GetNumberOfIds(), vtkIdType(3));
    QCOMPARE(ids->GetId(0), vtkIdType(4));
    QCOMPARE(ids->GetId(1), vtkIdType(5));
    QCOMPARE(ids->GetId(2), vtkIdType(6));
    // The meshes keep their coordinates (both files are in one frame).
    double point[3];
    // Point 5 is the triangle's second point, since 5 - 4 = 1; point 2 further down is the
    // square's third.
    merged->GetPoint(5, point);
    QCOMPARE(point[0], 6.0);
    QCOMPARE(point[1], 0.0);
    QCOMPARE(point[2], 1.0);
    merged->GetPoint(2, point);
    QCOMPARE(point[0], 1.0);
    QCOMPARE(point[1], 1.0);
  }

  void sameModelTwiceDoublesEverything()
  {
    const std::string out = this->Path("twice.vtp");
    QCOMPARE(RunTool(this->Host, { this->Path("square.vtk"), this->Path("square.vtk"), out }), 0);
    vtkNew<vtkXMLPolyDataReader> reader;
    reader->SetFileName(out.c_str());
    reader->Update();
    // Coinciding points are not joined: 2 x 4 points and 2 x 2 triangles remain.
    QCOMPARE(reader->GetOutput()->GetNumberOfPoints(), vtkIdType(8));
    QCOMPARE(reader->GetOutput()->GetNumberOfCells(), vtkIdType(4));
  }

  void unreadableFirstModelTouchesNothing()
  {
    const std::string out = this->Path("none.vtk");
    QCOMPARE(RunTool(this->Host, { this->Path("missing.vtk"), this->Path("triangle.vtk"), out }), 1);
    QVERIFY(this->Host.GetStandardError().find("Failed to read input model 1 file " + this->Path("missing.vtk")) !=
            std::string::npos);
    // The tool returns at the first unreadable input, so the second one is never mentioned.
    QVERIFY(this->Host.GetStandardError().find("model 2") == std::string::npos);
    QVERIFY(!QFile::exists(QString::fromStdString(out)));
  }

  void unreadableSecondModel()
  {
    const std::string bad = this->Path("broken.vtk");
    QFile file(QString::fromStdString(bad));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The header announces 9000 points but the data holds one, so the file exists yet cannot be
    // read as a mesh.
    file.write("# vtk DataFile Version 4.2\nbroken\nASCII\nDATASET POLYDATA\nPOINTS 9000 float\n1 2 3\n");
    // Closing flushes the text to disk before the tool opens the file.
    file.close();
    const std::string out = this->Path("none2.vtk");
    QCOMPARE(RunTool(this->Host, { this->Path("square.vtk"), bad, out }), 1);
    QVERIFY(this->Host.GetStandardError().find("Failed to read input model 2 file " + bad) != std::string::npos);
    QVERIFY(!QFile::exists(QString::fromStdString(out)));
  }

  void unwritableOutputFailsAndKeepsOldFile()
  {
    // Both inputs are readable, so the run gets as far as writing and fails there, as the folder
    // does not exist.
    const std::string missingFolder = this->Path("no/such/folder/out.vtk");
    QCOMPARE(RunTool(this->Host, { this->Path("square.vtk"), this->Path("triangle.vtk"), missingFolder }), 1);
    QVERIFY(
      this->Host.GetStandardError().find("Failed to write output model file " + missingFolder) != std::string::npos);
    // An output in a format the storage node cannot write leaves what was there.
    const std::string unknown = this->Path("out.xyz");
    QFile old(QString::fromStdString(unknown));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QCOMPARE(RunTool(this->Host, { this->Path("square.vtk"), this->Path("triangle.vtk"), unknown }), 1);
    QVERIFY(this->Host.GetStandardError().find("Failed to write output model file " + unknown) != std::string::npos);
    // Reopening by name reads whatever file is at that path now, so a replaced or emptied file
    // would show up in the comparison.
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
  }
};

// The guiless main needs no display. The test class is declared in a source file, so its moc
// output has to be included after it.
QTEST_GUILESS_MAIN(MergeModelsTest)
#include "MergeModelsTest.moc"
