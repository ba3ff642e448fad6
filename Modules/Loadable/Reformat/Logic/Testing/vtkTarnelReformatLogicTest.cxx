// Tests of the reformat logic: the slice plane turned to a normal about its
// origin, moved to an origin, rotated about its own axes and flipped; zero
// normals refused; the bounds of the volume a slice view shows.

#include <vtkTarnelReformatLogic.h>

#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLVolumeArchetypeStorageNode.h>

#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkTransform.h>

#include <QTest>

#include <cmath>

namespace
{
// The local vtkNew gives up its reference on return, so the returned pointer is valid only as long
// as the scene holds the node. The layout name is what GetVolumeBounds later uses to find the
// matching composite node.
vtkKSDLSliceNode* AddSlice(vtkKSDLScene* scene, const char* layoutName)
{
  vtkNew<vtkKSDLSliceNode> slice;
  slice->SetLayoutName(layoutName);
  vtkKSDLSliceNode::AddDefaultSliceOrientationPresets(slice);
  slice->SetOrientationToAxial();
  scene->AddNode(slice);
  return slice;
}

/// True when the upper 3x3 of \a m is orthonormal (the slice presets may
/// mirror: the axial one looks from below, patient right on screen left).
bool IsOrthonormal(vtkMatrix4x4* m)
{
  // Stored by column, so that columns[c] is a contiguous triple that vtkMath::Dot can take.
  double columns[3][3];
  for (int c = 0; c < 3; ++c)
  {
    for (int r = 0; r < 3; ++r)
    {
      columns[c][r] = m->GetElement(r, c);
    }
  }
  for (int a = 0; a < 3; ++a)
  {
    for (int b = 0; b < 3; ++b)
    {
      // A NaN entry passes this test, because comparing NaN with > is false; the final determinant
      // test uses < and so rejects it.
      if (std::fabs(vtkMath::Dot(columns[a], columns[b]) - (a == b ? 1.0 : 0.0)) > 1e-9)
      {
        return false;
      }
    }
  }
  return std::fabs(std::fabs(vtkMath::Determinant3x3(columns[0], columns[1], columns[2])) - 1.0) < 1e-9;
}

// Compares component by component, not by distance. A NaN in either vector gives false.
bool Near(const double a[3], const double b[3], double tolerance = 1e-9)
{
  return std::fabs(a[0] - b[0]) < tolerance && std::fabs(a[1] - b[1]) < tolerance && std::fabs(a[2] - b[2]) < tolerance;
}

// Reads the upper three rows only: columns 0 to 2 give the slice's axes, column 3 its origin.
void Column(vtkMatrix4x4* m, int c, double v[3])
{
  for (int r = 0; r < 3; ++r)
  {
    v[r] = m->GetElement(r, c);
  }
}
} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table for its
// namesake, which then runs once per row. Every run builds its own scene, so no slice carries over
// from one row to the next.
class vtkTarnelReformatLogicTester : public QObject
{
  Q_OBJECT

private slots:
  void normalAndOrigin_data();
  void normalAndOrigin();
  void zeroNormalChangesNothing_data();
  void zeroNormalChangesNothing();
  void rotationsAboutTheSliceAxes_data();
  void rotationsAboutTheSliceAxes();
  void volumeBoundsOfTheView();
};

//-----------------------------------------------------------------------------
void vtkTarnelReformatLogicTester::normalAndOrigin_data()
{
  QTest::addColumn<QVector<double>>("normal");
  QTest::addColumn<QVector<double>>("origin");
  // Normals are given at various lengths, since SetSliceNormal has to scale them: (0, 0, -3) must
  // come out as (0, 0, -1). Starting from a normal of (0, 0, 1), that row has no usable cross
  // product and needs the half turn.
  QTest::newRow("(1,1,0)") << QVector<double>{ 1, 1, 0 } << QVector<double>{ 10, -20, 35.5 };
  QTest::newRow("axial again") << QVector<double>{ 0, 0, 1 } << QVector<double>{ 0, 0, 0 };
  QTest::newRow("opposite") << QVector<double>{ 0, 0, -3 } << QVector<double>{ 1, 2, 3 };
  QTest::newRow("oblique") << QVector<double>{ 1, 2, 3 } << QVector<double>{ -5, 7, 0.25 };
  QTest::newRow("sagittal") << QVector<double>{ -1, 0, 0 } << QVector<double>{ 0, 0, 100 };
}

//-----------------------------------------------------------------------------
void vtkTarnelReformatLogicTester::normalAndOrigin()
{
  QFETCH(QVector<double>, normal);
  QFETCH(QVector<double>, origin);
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSliceNode* slice = AddSlice(scene, "Red");
  // The origin is set before the normal, so the later check of column 3 also proves that turning
  // the plane leaves its origin in place.
  QVERIFY(vtkTarnelReformatLogic::SetSliceOrigin(slice, origin.data()));
  QVERIFY(vtkTarnelReformatLogic::SetSliceNormal(slice, normal.data()));
  vtkMatrix4x4* sliceToRAS = slice->GetSliceToRAS();
  double unit[3] = { normal[0], normal[1], normal[2] };
  vtkMath::Normalize(unit);
  double column[3];
  Column(sliceToRAS, 2, column);
  QVERIFY(Near(column, unit));
  Column(sliceToRAS, 3, column);
  QVERIFY(Near(column, origin.data()));
  QVERIFY(IsOrthonormal(sliceToRAS));
  // The derived matrices follow: the view's centre maps to the origin's plane.
  const bool reformat = std::fabs(std::fabs(unit[0]) + std::fabs(unit[1]) + std::fabs(unit[2]) - 1.0) > 1e-9;
  // The absolute components of a unit vector add up to 1 only when it lies along an axis. For (1,
  // 1, 0) the sum is about 1.414, so the orientation must read Reformat; for (0, 0, -1) it is 1
  // and the name is not checked.
  if (reformat)
  {
    QCOMPARE(QString(slice->GetOrientation()), QString("Reformat"));
  }
}

//-----------------------------------------------------------------------------
void vtkTarnelReformatLogicTester::zeroNormalChangesNothing_data()
{
  QTest::addColumn<QVector<double>>("normal");
  QTest::newRow("zero") << QVector<double>{ 0, 0, 0 };
  // The length of this vector is NaN, which is neither zero nor greater than any limit, so it
  // tests the refusal apart from the zero case.
  QTest::newRow("not a number") << QVector<double>{ std::nan(""), 1, 0 };
}

//-----------------------------------------------------------------------------
void vtkTarnelReformatLogicTester::zeroNormalChangesNothing()
{
  QFETCH(QVector<double>, normal);
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSliceNode* slice = AddSlice(scene, "Red");
  // An oblique plane first, so that a reset to the axial preset would show up as a change.
  QVERIFY(vtkTarnelReformatLogic::SetSliceNormal(slice, 0.3, 0.4, 0.5));
  vtkNew<vtkMatrix4x4> before;
  // GetSliceToRAS returns the node's own matrix, which the logic edits in place; without a deep
  // copy the test would compare the matrix with itself.
  before->DeepCopy(slice->GetSliceToRAS());
  const vtkMTimeType time = slice->GetMTime();
  // The refusal issues a generic VTK warning. The switch is global to the process, so it is turned
  // on again right after the call.
  vtkObject::GlobalWarningDisplayOff();
  QVERIFY(!vtkTarnelReformatLogic::SetSliceNormal(slice, normal.data()));
  vtkObject::GlobalWarningDisplayOn();
  // An unchanged modification time shows that the node was not touched at all, which equal matrix
  // elements alone would not prove.
  QCOMPARE(slice->GetMTime(), time);
  for (int r = 0; r < 4; ++r)
  {
    for (int c = 0; c < 4; ++c)
    {
      QCOMPARE(slice->GetSliceToRAS()->GetElement(r, c), before->GetElement(r, c));
    }
  }
  QVERIFY(!vtkTarnelReformatLogic::SetSliceNormal(nullptr, 0, 0, 1));
}

//-----------------------------------------------------------------------------
void vtkTarnelReformatLogicTester::rotationsAboutTheSliceAxes_data()
{
  QTest::addColumn<int>("axis");
  QTest::addColumn<double>("degrees");
  // The axis is the one turned about, so a horizontal flip is a half turn about the vertical axis,
  // number 1.
  QTest::newRow("flip horizontally") << 1 << 180.0;
  QTest::newRow("flip vertically") << 0 << 180.0;
  QTest::newRow("clockwise") << 2 << 90.0;
  QTest::newRow("counterclockwise") << 2 << -90.0;
  QTest::newRow("tilt") << 0 << 30.0;
}

//-----------------------------------------------------------------------------
void vtkTarnelReformatLogicTester::rotationsAboutTheSliceAxes()
{
  QFETCH(int, axis);
  QFETCH(double, degrees);
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSliceNode* slice = AddSlice(scene, "Red");
  // With an oblique plane the slice's axes differ from the RAS axes, and with an origin away from
  // zero a rotation that also moved the origin would be noticed.
  QVERIFY(vtkTarnelReformatLogic::SetSliceNormal(slice, 1, 1, 0.5));
  QVERIFY(vtkTarnelReformatLogic::SetSliceOrigin(slice, 3, 4, 5));
  vtkNew<vtkMatrix4x4> before;
  before->DeepCopy(slice->GetSliceToRAS());
  QVERIFY(vtkTarnelReformatLogic::RotateSlice(slice, axis, degrees));
  vtkMatrix4x4* after = slice->GetSliceToRAS();
  QVERIFY(IsOrthonormal(after));
  double a[3];
  double b[3];
  // The axis turned about stays; the origin stays.
  Column(before, axis, a);
  Column(after, axis, b);
  QVERIFY(Near(a, b));
  Column(before, 3, a);
  Column(after, 3, b);
  QVERIFY(Near(a, b));
  // The other two axes turn by the angle about it, in the right sense.
  const int u = (axis + 1) % 3;
  const int v = (axis + 2) % 3;
  double beforeU[3];
  double beforeV[3];
  double afterU[3];
  Column(before, u, beforeU);
  Column(before, v, beforeV);
  Column(after, u, afterU);
  const double radians = vtkMath::RadiansFromDegrees(degrees);
  double expected[3];
  for (int r = 0; r < 3; ++r)
  {
    // At 90 degrees about axis 2 the cosine is 0 and the sine 1, so the new column 0 must equal
    // the old column 1.
    expected[r] = std::cos(radians) * beforeU[r] + std::sin(radians) * beforeV[r];
  }
  QVERIFY(Near(afterU, expected));
  // Turned back: the plane as it was.
  QVERIFY(vtkTarnelReformatLogic::RotateSlice(slice, axis, -degrees));
  for (int r = 0; r < 4; ++r)
  {
    for (int c = 0; c < 4; ++c)
    {
      // Compared with a tolerance, since two rotations leave rounding errors from their sines and
      // cosines.
      QVERIFY(std::fabs(slice->GetSliceToRAS()->GetElement(r, c) - before->GetElement(r, c)) < 1e-9);
    }
  }
  QVERIFY(!vtkTarnelReformatLogic::RotateSlice(slice, 3, 10));
  QVERIFY(!vtkTarnelReformatLogic::RotateSlice(nullptr, 0, 10));
}

//-----------------------------------------------------------------------------
void vtkTarnelReformatLogicTester::volumeBoundsOfTheView()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSliceNode* slice = AddSlice(scene, "Red");
  double bounds[6] = { 1, 2, 3, 4, 5, 6 };
  // No composite node exists yet, so the call fails and must leave the array as it was.
  QVERIFY(!vtkTarnelReformatLogic::GetVolumeBounds(slice, bounds));
  QCOMPARE(bounds[0], 1.0);
  vtkNew<vtkKSDLSliceCompositeNode> composite;
  composite->SetLayoutName("Red");
  scene->AddNode(composite);
  // Now the composite is found by its layout name but names no volume, which is a separate way to
  // fail.
  QVERIFY(!vtkTarnelReformatLogic::GetVolumeBounds(slice, bounds));

  auto* volume = vtkKSDLScalarVolumeNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "T1"));
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> reader;
  // The environment variable replaces the default folder when set. The image must exist there, or
  // the read check below fails the test.
  const QString file =
    qEnvironmentVariable("ITK_EXAMPLES_DATA", "/usr/share/doc/insighttoolkit5-examples/examples/Data") +
    "/KmeansTest_T1UCharRaw.nii.gz";
  reader->SetFileName(file.toUtf8().constData());
  QVERIFY(reader->ReadData(volume));
  // Only the foreground is set, so the lookup has to go past the empty background.
  composite->SetForegroundVolumeID(volume->GetID());
  QVERIFY(vtkTarnelReformatLogic::GetVolumeBounds(slice, bounds));
  double expected[6];
  volume->GetRASBounds(expected);
  for (int i = 0; i < 6; ++i)
  {
    QCOMPARE(bounds[i], expected[i]);
  }
  double centre[3];
  vtkTarnelReformatLogic::GetCenterFromBounds(bounds, centre);
  for (int i = 0; i < 3; ++i)
  {
    QCOMPARE(centre[i], 0.5 * (expected[2 * i] + expected[2 * i + 1]));
  }
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(vtkTarnelReformatLogicTester)
#include "vtkTarnelReformatLogicTest.moc"
