/*
 * Runs the ModelToLabelMap tool on generated spheres and reference volumes and checks the label
 * maps, exit codes and error messages it produces. Inputs are written to files, the tool is run
 * through the shared Host, and the result is read back from its output file. Volume positions are
 * in LPS while writeSphere takes a RAS centre, so callers negate x and y in between. Expected
 * results come from geometry: the distance of each voxel centre from the sphere's centre, and the
 * sphere's volume. The tool has to be loaded by initTestCase before the other slots can run it.
 */
#include "CLIToolTestSupport.h"

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataWriter.h>
#include <vtkSphereSource.h>

#include <QFile>
#include <QtTest>

#include <cmath>

using namespace CLIToolTest;

namespace
{
/// Writes a closed sphere given in RAS, in RAS or LPS coordinates (the file
/// says which).
bool writeSphere(const std::string& fileName, const std::array<double, 3>& rasCentre, double radius, bool lps = false)
{
  // LPS and RAS differ in the sign of x and y only: the RAS centre (5, -3, 2) is written as (-5,
  // 3, 2) in an LPS file.
  vtkNew<vtkSphereSource> sphere;
  if (lps)
    sphere->SetCenter(-rasCentre[0], -rasCentre[1], rasCentre[2]);
  else
    sphere->SetCenter(rasCentre[0], rasCentre[1], rasCentre[2]);
  sphere->SetRadius(radius);
  // The flat facets lie slightly inside the true sphere. At this resolution and a radius of 14 mm
  // the gap is at most about 0.01 mm, far below the 0.3 mm slack of checkSphere.
  sphere->SetThetaResolution(96);
  sphere->SetPhiResolution(96);
  vtkNew<vtkPolyDataWriter> writer;
  writer->SetInputConnection(sphere->GetOutputPort());
  writer->SetFileName(fileName.c_str());
  // The SPACE tag in the header must agree with the sign chosen for the centre above; otherwise
  // the sphere would be read at a mirrored position.
  writer->SetHeader(lps ? "sphere SPACE=LPS" : "sphere SPACE=RAS");
  return writer->Write() == 1;
}

/// The LPS position of the centre of voxel (i, j, k) of a volume.
std::array<double, 3> voxelCentre(const Volume& volume, unsigned long i, unsigned long j, unsigned long k)
{
  // The index is scaled by the spacing first, then rotated by Direction, a 3 x 3 matrix stored row
  // by row, and last shifted by the origin. In the unrotated reference volume, voxel (2, 0, 0)
  // lies at (-20 + 3, 10, 5) = (-17, 10, 5).
  const double index[3] = { i * volume.Spacing[0], j * volume.Spacing[1], k * volume.Spacing[2] };
  std::array<double, 3> p;
  for (int r = 0; r < 3; ++r)
  {
    p[r] = volume.Origin[r];
    for (int c = 0; c < 3; ++c)
      p[r] += volume.Direction[r * 3 + c] * index[c];
  }
  return p;
}

/// A reference volume of 40 x 36 x 32 voxels of 1.5 x 1 x 1.25 mm, rotated by
/// the given angle about the patient's z axis.
Volume reference(Component type, double degrees)
{
  Volume volume = MakeVolume(type, 40, 36, 32, { 3, 100, 7 });
  // Size and spacing differ on all three axes, so a mix-up of axes would show in the results.
  volume.Spacing = { { 1.5, 1.0, 1.25 } };
  volume.Origin = { { -20.0, 10.0, 5.0 } };
  const double a = degrees * M_PI / 180.0;
  // The columns are the directions of the i, j and k axes. At 30 degrees the i axis points along
  // (0.866, 0.5, 0).
  volume.Direction = { { std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1 } };
  return volume;
}

/// The LPS centre of a volume's voxel grid.
std::array<double, 3> gridCentre(const Volume& volume)
{
  // The midpoint of two opposite corner voxels is the centre for a rotated grid too, since index
  // to position is an affine map. Unrotated, the reference volume gives (9.25, 27.5, 24.375).
  const Volume& v = volume;
  std::array<double, 3> a = voxelCentre(v, 0, 0, 0);
  std::array<double, 3> b = voxelCentre(v, v.Size[0] - 1, v.Size[1] - 1, v.Size[2] - 1);
  return { { (a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2 } };
}
} // namespace

// Qt Test calls the private slots in the order they are declared, starting with initTestCase; a
// slot ending in _data supplies the rows for the slot named without that ending. checkSphere is
// kept out of the slots section, so it is not run as a test.
class ModelToLabelMapTest : public ToolTest
{
  Q_OBJECT

public:
  ModelToLabelMapTest()
    : ToolTest("ModelToLabelMap")
  {
  }

private:
  /// Checks every voxel of a label map made from a sphere: voxels well
  /// inside hold the label, voxels well outside 0, none anything else.
  /// Returns the number of labelled voxels, -1 on a wrong voxel.
  long checkSphere(const Volume& out, const std::array<double, 3>& lpsCentre, double radius, double label)
  {
    long count = 0;
    // n advances with the innermost loop, so the values are taken to be stored with i running
    // fastest, then j, then k.
    std::size_t n = 0;
    for (unsigned long k = 0; k < out.Size[2]; ++k)
      for (unsigned long j = 0; j < out.Size[1]; ++j)
        for (unsigned long i = 0; i < out.Size[0]; ++i, ++n)
        {
          const std::array<double, 3> p = voxelCentre(out, i, j, k);
          const double d =
            std::sqrt((p[0] - lpsCentre[0]) * (p[0] - lpsCentre[0]) + (p[1] - lpsCentre[1]) * (p[1] - lpsCentre[1]) +
                      (p[2] - lpsCentre[2]) * (p[2] - lpsCentre[2]));
          const double value = out.Values[n];
          if (value != 0 && value != label)
            return -1;
          // Voxels within 0.3 mm of the surface may go either way. For a radius of 14, a centre
          // nearer than 13.7 must hold the label, one farther than 14.3 must hold 0, and between
          // them both are accepted.
          if (d < radius - 0.3 && value != label)
            return -1;
          if (d > radius + 0.3 && value != 0)
            return -1;
          // The count is useful only for a label other than 0; with 0, each background voxel would
          // be counted as well.
          count += value == label ? 1 : 0;
        }
    return count;
  }

private slots:
  // When this check fails, Qt Test skips the remaining test slots, so they can rely on a loaded
  // tool.
  void initTestCase() { QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str()); }

  void description()
  {
    // CheckDescription reports a problem as text; an empty string means that it found none.
    const std::string problem = CheckDescription(this->Host, "Model To LabelMap", 4);
    QVERIFY2(problem.empty(), problem.c_str());
    QCOMPARE(RunTool(this->Host, { "--logo" }), 0);
    // With a start position of 0, rfind can match only at the beginning, so this tests the prefix
    // of the output.
    QVERIFY(this->Host.GetStandardOutput().rfind("LOGO\n33\n40\n3\n2196\n", 0) == 0);
    QCOMPARE(RunTool(this->Host, { "--help" }), 0);
    QVERIFY(this->Host.GetStandardOutput().find("The unsigned char label value to use in the output label map.") !=
            std::string::npos);
    QVERIFY(this->Host.GetStandardOutput().find("255)") != std::string::npos);
  }

  void fillsTheInside_data()
  {
    // The values of each row must follow the order and types of these columns, and QFETCH looks
    // them up by the same names. The label column holds what the options should produce; rows
    // without options expect 255.
    QTest::addColumn<Component>("type");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<double>("label");
    QTest::addColumn<bool>("lpsFile");
    QTest::newRow("default label, 16-bit reference") << Component::SHORT << 0.0 << QStringList() << 255.0 << false;
    QTest::newRow("label 7, float reference") << Component::FLOAT << 0.0 << QStringList{ "-l", "7" } << 7.0 << false;
    QTest::newRow("oblique grid") << Component::UCHAR << 30.0 << QStringList{ "--labelValue", "3" } << 3.0 << false;
    // The negative angle turns the grid the other way from the row above, and the LPS file must
    // give the same placement as a RAS one.
    QTest::newRow("model file in LPS") << Component::UCHAR << -20.0 << QStringList() << 255.0 << true;
  }

  void fillsTheInside()
  {
    QFETCH(Component, type);
    QFETCH(double, degrees);
    QFETCH(QStringList, options);
    QFETCH(double, label);
    QFETCH(bool, lpsFile);
    const Volume ref = reference(type, degrees);
    QVERIFY(WriteVolume(this->Path("ref.nrrd"), ref));
    const std::array<double, 3> lps = gridCentre(ref);
    // The sphere has to fit inside the grid for the volume check below: from the centre the
    // outermost voxel centres are 29.25, 17.5 and 19.375 mm away along the three axes, all more
    // than 14.
    const double radius = 14.0;
    QVERIFY(writeSphere(this->Path("sphere.vtk"), { { -lps[0], -lps[1], lps[2] } }, radius, lpsFile));

    std::vector<std::string> arguments;
    for (const QString& option : options)
      arguments.push_back(option.toStdString());
    // Options come first, followed by the positional arguments in the order reference volume,
    // model, output.
    arguments.insert(arguments.end(), { this->Path("ref.nrrd"), this->Path("sphere.vtk"), this->Path("label.nrrd") });
    Volume out;
    QVERIFY2(this->RunAndRead(arguments, this->Path("label.nrrd"), out), this->Host.GetStandardError().c_str());
    // The output is 8-bit whatever the component type of the reference, which the SHORT and FLOAT
    // rows exercise.
    QCOMPARE(out.ComponentType, Component::UCHAR);
    QCOMPARE(out.Size, ref.Size);
    for (int i = 0; i < 3; ++i)
    {
      QVERIFY(std::abs(out.Spacing[i] - ref.Spacing[i]) < 1e-9);
      QVERIFY(std::abs(out.Origin[i] - ref.Origin[i]) < 1e-9);
    }
    for (int i = 0; i < 9; ++i)
      QVERIFY(std::abs(out.Direction[i] - ref.Direction[i]) < 1e-9);
    const long count = checkSphere(out, lps, radius, label);
    // This catches both the -1 for a wrong voxel and a label map in which nothing was filled.
    QVERIFY(count > 0);
    const double voxelVolume = ref.Spacing[0] * ref.Spacing[1] * ref.Spacing[2];
    // A voxel takes 1.5 x 1 x 1.25 = 1.875 mm³ and the sphere about 11494 mm³, so some 6130 voxels
    // are expected, give or take 184. This is tighter than the 0.3 mm band of checkSphere, which
    // alone would let the volume drift by about 6 percent.
    const double expected = 4.0 / 3.0 * M_PI * radius * radius * radius / voxelVolume;
    QVERIFY2(std::abs(count - expected) < 0.03 * expected, QByteArray::number(static_cast<qlonglong>(count)));
  }

  // Label 0 is within the accepted range, so the tool has to succeed and write a map in which
  // inside and outside look the same.
  void labelZeroAndOutsideGiveZeros()
  {
    const Volume ref = reference(Component::UCHAR, 0.0);
    QVERIFY(WriteVolume(this->Path("ref.nrrd"), ref));
    const std::array<double, 3> lps = gridCentre(ref);
    QVERIFY(writeSphere(this->Path("inside.vtk"), { { -lps[0], -lps[1], lps[2] } }, 10.0));
    // The grid is under 60 mm wide along x, so a shift of 500 mm puts the sphere entirely outside
    // it.
    QVERIFY(writeSphere(this->Path("outside.vtk"), { { -lps[0] + 500, -lps[1], lps[2] } }, 10.0));
    Volume out;
    QVERIFY(this->RunAndRead({ "-l", "0", this->Path("ref.nrrd"), this->Path("inside.vtk"), this->Path("zero.nrrd") },
      this->Path("zero.nrrd"), out));
    QVERIFY(std::all_of(out.Values.begin(), out.Values.end(), [](double v) { return v == 0; }));
    // No label option is given, so the label is the default 255 and the zeros can come only from
    // the sphere's position.
    QVERIFY(this->RunAndRead({ this->Path("ref.nrrd"), this->Path("outside.vtk"), this->Path("away.nrrd") },
      this->Path("away.nrrd"), out));
    // all_of is also true for an empty list, so the number of values is checked first.
    QCOMPARE(out.Values.size(), std::size_t(40 * 36 * 32));
    QVERIFY(std::all_of(out.Values.begin(), out.Values.end(), [](double v) { return v == 0; }));
  }

  // Each refusal is checked by exit code 1 and its message on stderr, and the limits are also
  // approached from the accepted side, where the exit code must be 0.
  void refusals()
  {
    const Volume ref = reference(Component::UCHAR, 0.0);
    QVERIFY(WriteVolume(this->Path("ref.nrrd"), ref));
    const std::array<double, 3> lps = gridCentre(ref);
    QVERIFY(writeSphere(this->Path("ball.vtk"), { { -lps[0], -lps[1], lps[2] } }, 10.0));
    const std::string out = this->Path("refused.nrrd");

    // A model of one triangle; two triangles pass the check.
    {
      vtkNew<vtkPoints> points;
      points->InsertNextPoint(0, 0, 0);
      points->InsertNextPoint(1, 0, 0);
      points->InsertNextPoint(0, 1, 0);
      points->InsertNextPoint(1, 1, 0);
      vtkNew<vtkCellArray> cells;
      const vtkIdType first[3] = { 0, 1, 2 };
      // The file has four points though this triangle uses three, so it is the cell count, not the
      // point count, that gets the model refused.
      cells->InsertNextCell(3, first);
      vtkNew<vtkPolyData> one;
      one->SetPoints(points);
      one->SetPolys(cells);
      vtkNew<vtkPolyDataWriter> writer;
      writer->SetInputData(one);
      writer->SetFileName(this->Path("one.vtk").c_str());
      QVERIFY(writer->Write() == 1);
      const vtkIdType second[3] = { 1, 3, 2 };
      cells->InsertNextCell(3, second);
      // The second triangle went into the cell array that the polydata already holds, completing a
      // unit square; the polydata is marked as changed before it is written again.
      one->Modified();
      writer->SetFileName(this->Path("two.vtk").c_str());
      QVERIFY(writer->Write() == 1);
    }
    QCOMPARE(RunTool(this->Host, { this->Path("ref.nrrd"), this->Path("one.vtk"), out }), 1);
    QVERIFY(this->Host.GetStandardError().find("Invalid polydata in model file " + this->Path("one.vtk")) !=
            std::string::npos);
    QCOMPARE(RunTool(this->Host, { this->Path("ref.nrrd"), this->Path("two.vtk"), out }), 0);

    // The model is checked before the volume is opened.
    QCOMPARE(RunTool(this->Host, { this->Path("nothing.nrrd"), this->Path("nothing.vtk"), out }), 1);
    QVERIFY(this->Host.GetStandardError().find("Failed to read input model file " + this->Path("nothing.vtk")) !=
            std::string::npos);
    // Both input paths are missing, so the absence of a message about the volume shows that the
    // run stopped at the model.
    QVERIFY(this->Host.GetStandardError().find("input volume") == std::string::npos);
    QCOMPARE(RunTool(this->Host, { this->Path("nothing.nrrd"), this->Path("ball.vtk"), out }), 1);
    QVERIFY(this->Host.GetStandardError().find("Failed to read input volume file " + this->Path("nothing.nrrd")) !=
            std::string::npos);

    // One voxel thick is empty; two voxels are enough.
    QVERIFY(WriteVolume(this->Path("flat.nrrd"), MakeVolume(Component::UCHAR, 256, 256, 1, { 0 })));
    QCOMPARE(RunTool(this->Host, { this->Path("flat.nrrd"), this->Path("ball.vtk"), out }), 1);
    QVERIFY(
      this->Host.GetStandardError().find("Empty input volume file " + this->Path("flat.nrrd")) != std::string::npos);
    QVERIFY(WriteVolume(this->Path("thin.nrrd"), MakeVolume(Component::UCHAR, 256, 256, 2, { 0 })));
    QCOMPARE(RunTool(this->Host, { this->Path("thin.nrrd"), this->Path("ball.vtk"), out }), 0);

    // A label the 8-bit output cannot hold is refused, not wrapped.
    QFile::remove(QString::fromStdString(out));
    QCOMPARE(RunTool(this->Host, { "-l", "300", this->Path("ref.nrrd"), this->Path("ball.vtk"), out }), 1);
    QVERIFY(this->Host.GetStandardError().find("outside the range 0 to 255") != std::string::npos);
    QCOMPARE(RunTool(this->Host, { "-l", "-1", this->Path("ref.nrrd"), this->Path("ball.vtk"), out }), 1);
    // Earlier successful runs wrote this path and it was removed just before the two refused ones,
    // so its absence shows that neither got as far as writing.
    QVERIFY(!QFile::exists(QString::fromStdString(out)));

    // An output that cannot be written.
    const std::string unwritable = this->Path("no/folder/label.nrrd");
    // Both inputs are valid here, so the run goes through the whole computation and fails only
    // when writing.
    QCOMPARE(RunTool(this->Host, { this->Path("ref.nrrd"), this->Path("ball.vtk"), unwritable }), 1);
    QVERIFY(
      this->Host.GetStandardError().find("Failed to write output volume file " + unwritable) != std::string::npos);
  }
};

// The guiless main creates a QCoreApplication, so the test needs no display. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(ModelToLabelMapTest)
#include "ModelToLabelMapTest.moc"
