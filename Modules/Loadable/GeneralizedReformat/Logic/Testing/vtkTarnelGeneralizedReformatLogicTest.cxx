// Tests of the generalized reformat logic: the resampler registry and the
// parameter helpers, the resampler that runs the resampling tool, the
// straightening of the T1 MRI along a straight curve (the same as resampling
// the box plainly) and along a bent one (the curve's length kept), the
// projection of a straightened volume, and curves that cannot be
// straightened.

#include <vtkKSDLAbstractVolumeResampler.h>
#include <vtkKSDLScalarVectorDWIVolumeResampler.h>
#include <vtkTarnelGeneralizedReformatLogic.h>

#include <vtkTarnelCLIModuleLogic.h>

#include <ModuleDescription.h>
#include <ModuleDescriptionParser.h>

#include <vtkOrientedGridTransform.h>

#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLCommandLineModuleNode.h>
#include <vtkKSDLGridTransformNode.h>
#include <vtkKSDLMarkupsCurveNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLVolumeArchetypeStorageNode.h>

#include <vtkCallbackCommand.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkVector.h>

#include <QFile>
#include <QTest>

#include <cmath>
#include <string>
#include <vector>

namespace
{
/// A scene with the T1 MRI and the resampling tool's logic registered in
/// an application logic under the tool's name.
struct Fixture
{
  // Setup failures are not reported here: a tool description that cannot be read leaves ToolReady
  // false, and an unreadable image leaves Volume null. Tests must check the ones they depend on
  // with QVERIFY before using them.
  Fixture()
  {
    this->AppLogic->SetKSDLScene(this->Scene);
    QFile xml(TARNEL_RESAMPLE_TOOL_XML);
    if (xml.open(QIODevice::ReadOnly))
    {
      ModuleDescription description;
      ModuleDescriptionParser parser;
      // Parse returns 0 on success. With any other result the tool's logic is never registered and
      // ToolReady stays false.
      if (parser.Parse(xml.readAll().toStdString(), description) == 0)
      {
        // Type and target are set after parsing and before the description is handed to the tool's
        // logic, so the logic gets a command line module that points at the executable to run.
        description.SetType("CommandLineModule");
        description.SetTarget(TARNEL_RESAMPLE_TOOL);
        this->ToolLogic->SetDefaultModuleDescription(description);
        this->ToolLogic->SetKSDLScene(this->Scene);
        this->ToolLogic->SetKSDLApplicationLogic(this->AppLogic);
        this->AppLogic->SetModuleLogic("ResampleScalarVectorDWIVolume", this->ToolLogic);
        this->ToolReady = true;
      }
    }
    this->Logic->SetKSDLScene(this->Scene);
    this->Logic->SetKSDLApplicationLogic(this->AppLogic);
    this->Volume =
      vtkKSDLScalarVolumeNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "T1"));
    vtkNew<vtkKSDLVolumeArchetypeStorageNode> reader;
    // The image folder can be redirected through the environment variable; the fallback is the
    // folder where the ITK examples package installs its data.
    const QString file =
      qEnvironmentVariable("ITK_EXAMPLES_DATA", "/usr/share/doc/insighttoolkit5-examples/examples/Data") +
      "/KmeansTest_T1UCharRaw.nii.gz";
    reader->SetFileName(file.toUtf8().constData());
    if (!reader->ReadData(this->Volume))
    {
      // Only the pointer is cleared. The empty node stays in the scene, so node counts have to be
      // compared with a baseline taken after the fixture is built.
      this->Volume = nullptr;
    }
  }
  // The tool's logic is unregistered and both logics are detached from the scene while all the
  // members still exist. Afterwards members are destroyed in reverse order of declaration: Logic,
  // ToolLogic, AppLogic and last the Scene.
  ~Fixture()
  {
    this->AppLogic->SetModuleLogic("ResampleScalarVectorDWIVolume", nullptr);
    this->Logic->SetKSDLScene(nullptr);
    this->ToolLogic->SetKSDLScene(nullptr);
  }
  // Midpoint of the volume's RAS bounds, which come as min and max pairs per axis: R in 0 and 1, A
  // in 2 and 3, S in 4 and 5. Volume must not be null.
  void Centre(double centre[3]) const
  {
    double bounds[6];
    this->Volume->GetRASBounds(bounds);
    for (int i = 0; i < 3; ++i)
    {
      centre[i] = 0.5 * (bounds[2 * i] + bounds[2 * i + 1]);
    }
  }
  // The returned node was created by the scene, so it must not be used after the fixture is gone.
  // With linear set, the curve is made of straight segments between the control points; otherwise
  // the node keeps its default curve type.
  vtkKSDLMarkupsCurveNode* AddCurve(const std::vector<std::array<double, 3>>& points, bool linear = true)
  {
    auto* curve =
      vtkKSDLMarkupsCurveNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLMarkupsCurveNode", "Curve"));
    if (linear)
    {
      curve->SetCurveTypeToLinear();
    }
    for (const auto& p : points)
    {
      curve->AddControlPointWorld(p.data());
    }
    return curve;
  }

  // Declared first so that it is destroyed last, after the logics that were given it.
  vtkNew<vtkKSDLScene> Scene;
  vtkNew<vtkKSDLApplicationLogic> AppLogic;
  vtkNew<vtkTarnelCLIModuleLogic> ToolLogic;
  vtkNew<vtkTarnelGeneralizedReformatLogic> Logic;
  // Null when the image could not be read.
  vtkKSDLScalarVolumeNode* Volume = nullptr;
  bool ToolReady = false;
};

/// A resampler that records its calls.
class RecordingResampler : public vtkKSDLAbstractVolumeResampler
{
public:
  static RecordingResampler* New();
  vtkTypeMacro(RecordingResampler, vtkKSDLAbstractVolumeResampler);
  // The volumes, transform and parameters are ignored, so the tests can pass null for all the
  // nodes and still get true.
  bool Resample(vtkKSDLVolumeNode*, vtkKSDLVolumeNode*, vtkKSDLTransformNode*, vtkKSDLVolumeNode*,
    int interpolationType, const ResamplingParameters&) override
  {
    this->Calls++;
    this->Interpolation = interpolationType;
    return true;
  }
  int Calls = 0;
  int Interpolation = 0;
};
// Defines the New() declared above, which vtkNew calls to create the object.
vtkStandardNewMacro(RecordingResampler);
} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself:
// it fills the table whose rows are fed one by one to the slot of the same name without the
// suffix.
class vtkTarnelGeneralizedReformatLogicTester : public QObject
{
  Q_OBJECT

private slots:
  void resamplerRegistry();
  void parameterHelpers_data();
  void parameterHelpers();
  void resamplerWithoutApplicationLogic();
  void straightCurveIsAPlainResample();
  void bentCurveKeepsItsLength();
  void temporaryCurveOnlyWhileStraightening_data();
  void temporaryCurveOnlyWhileStraightening();
  void badCurvesChangeNothing_data();
  void badCurvesChangeNothing();
  void projection_data();
  void projection();
  void projectionOfIntegerVoxels_data();
  void projectionOfIntegerVoxels();
};

//-----------------------------------------------------------------------------
void vtkTarnelGeneralizedReformatLogicTester::resamplerRegistry()
{
  vtkNew<vtkTarnelGeneralizedReformatLogic> logic;
  // The resampler is present on a fresh logic, before any scene or application logic is set.
  QVERIFY(logic->IsVolumeResamplerRegistered("ResampleScalarVectorDWIVolume"));
  vtkKSDLAbstractVolumeResampler* builtIn = logic->GetVolumeResampler("ResampleScalarVectorDWIVolume");
  QVERIFY(vtkKSDLScalarVectorDWIVolumeResampler::SafeDownCast(builtIn));
  vtkNew<RecordingResampler> other;
  logic->RegisterVolumeResampler("ResampleScalarVectorDWIVolume", other);
  // Registering under a name that is taken keeps the first resampler. To replace it, the name has
  // to be unregistered first, as the next steps do.
  QCOMPARE(logic->GetVolumeResampler("ResampleScalarVectorDWIVolume"), builtIn);
  logic->UnregisterVolumeResampler("ResampleScalarVectorDWIVolume");
  QVERIFY(!logic->IsVolumeResamplerRegistered("ResampleScalarVectorDWIVolume"));
  logic->RegisterVolumeResampler("ResampleScalarVectorDWIVolume", other);
  QCOMPARE(logic->GetVolumeResampler("ResampleScalarVectorDWIVolume"),
    static_cast<vtkKSDLAbstractVolumeResampler*>(other));
  // The empty name and the unknown resampler below are expected to fail, so their messages are
  // kept out of the test output. The switch is global to VTK and has to be turned on again.
  vtkObject::GlobalWarningDisplayOff();
  logic->RegisterVolumeResampler("", other);
  const vtkKSDLAbstractVolumeResampler::ResamplingParameters none;
  QVERIFY(!logic->ResampleVolume("Nothing", nullptr, nullptr, nullptr, nullptr, 2, none));
  vtkObject::GlobalWarningDisplayOn();
  QVERIFY(!logic->IsVolumeResamplerRegistered(""));
  // The null nodes reach the registered resampler, so ResampleVolume leaves judging them to it.
  // The recorder confirms that the call was forwarded once and with interpolation code 3
  // unchanged.
  QVERIFY(logic->ResampleVolume("ResampleScalarVectorDWIVolume", nullptr, nullptr, nullptr, nullptr, 3, none));
  QCOMPARE(other->Calls, 1);
  QCOMPARE(other->Interpolation, 3);
}

//-----------------------------------------------------------------------------
void vtkTarnelGeneralizedReformatLogicTester::parameterHelpers_data()
{
  QTest::addColumn<double>("value");
  QTest::addColumn<QString>("text");
  QTest::addColumn<double>("readBack");
  QTest::newRow("0.1") << 0.1 << "0.1" << 0.1;
  // Six significant digits drop the fraction: 123456.789 is stored as "123457", and reading it
  // back gives 123457, not the original value.
  QTest::newRow("123456.789") << 123456.789 << "123457" << 123457.0;
  // With seven digits before the point the text switches to an exponent, and the last digit is
  // lost: "1.23457e+06" reads back as 1234570.
  QTest::newRow("1234567") << 1234567.0 << "1.23457e+06" << 1234570.0;
  // Exponents below -4 are also written in scientific form. These four digits fit into the six, so
  // nothing is lost.
  QTest::newRow("small") << 0.00001234 << "1.234e-05" << 0.00001234;
  QTest::newRow("whole") << 2.0 << "2" << 2.0;
}

//-----------------------------------------------------------------------------
void vtkTarnelGeneralizedReformatLogicTester::parameterHelpers()
{
  QFETCH(double, value);
  QFETCH(QString, text);
  QFETCH(double, readBack);
  vtkKSDLAbstractVolumeResampler::ResamplingParameters parameters;
  // Reading from the empty map gives the defaults: empty text, and 0 as a number.
  QCOMPARE(vtkKSDLAbstractVolumeResampler::GetParameterValue(parameters, "a"), std::string());
  QCOMPARE(vtkKSDLAbstractVolumeResampler::GetParameterValueAsDouble(parameters, "a"), 0.0);
  vtkKSDLAbstractVolumeResampler::SetParameterValueAsDouble(parameters, "a", value);
  QCOMPARE(QString::fromStdString(vtkKSDLAbstractVolumeResampler::GetParameterValue(parameters, "a")), text);
  QCOMPARE(vtkKSDLAbstractVolumeResampler::GetParameterValueAsDouble(parameters, "a"), readBack);
  // Text that is no number is stored as it is; only the numeric getters turn it into 0.
  vtkKSDLAbstractVolumeResampler::SetParameterValue(parameters, "a", "abc");
  QCOMPARE(vtkKSDLAbstractVolumeResampler::GetParameterValueAsDouble(parameters, "a"), 0.0);
  QCOMPARE(vtkKSDLAbstractVolumeResampler::GetParameterValueAsInt(parameters, "a"), 0);
  vtkKSDLAbstractVolumeResampler::SetParameterValueAsInt(parameters, "a", -17);
  QCOMPARE(vtkKSDLAbstractVolumeResampler::GetParameterValueAsInt(parameters, "a"), -17);
  // All the writes above used the same name, so each one replaced the value before it and the map
  // holds a single entry.
  QCOMPARE(parameters.size(), std::size_t(1));
}

//-----------------------------------------------------------------------------
void vtkTarnelGeneralizedReformatLogicTester::resamplerWithoutApplicationLogic()
{
  Fixture fixture;
  QVERIFY(fixture.Volume);
  vtkNew<vtkKSDLScalarVectorDWIVolumeResampler> resampler;
  // Baseline for the check at the end: neither of the two refused runs may leave a node behind.
  const int nodes = fixture.Scene->GetNumberOfNodes();
  const vtkKSDLAbstractVolumeResampler::ResamplingParameters none;
  vtkObject::GlobalWarningDisplayOff();
  // No application logic has been set on the resampler yet, so it cannot reach the tool and has to
  // return false.
  QVERIFY(!resampler->Resample(fixture.Volume, fixture.Volume, nullptr, nullptr, 2, none));
  // With the tool reachable, parameters it does not know are refused, and
  // the run's node does not stay.
  resampler->SetKSDLApplicationLogic(fixture.AppLogic);
  vtkKSDLAbstractVolumeResampler::ResamplingParameters some;
  some["radius"] = "2";
  // Without this check the next refusal could come from a tool that was never registered, not from
  // the unknown parameter.
  QVERIFY(fixture.ToolReady);
  QVERIFY(!resampler->Resample(fixture.Volume, fixture.Volume, nullptr, nullptr, 2, some));
  vtkObject::GlobalWarningDisplayOn();
  QCOMPARE(fixture.Scene->GetNumberOfNodes(), nodes);
  QCOMPARE(fixture.Scene->GetNumberOfNodesByClass("vtkKSDLCommandLineModuleNode"), 0);
}

//-----------------------------------------------------------------------------
void vtkTarnelGeneralizedReformatLogicTester::straightCurveIsAPlainResample()
{
  Fixture fixture;
  QVERIFY(fixture.Volume && fixture.ToolReady);
  double c[3];
  fixture.Centre(c);
  // A straight line along A through the volume.
  vtkKSDLMarkupsCurveNode* curve =
    fixture.AddCurve({ { c[0], c[1] - 40, c[2] }, { c[0], c[1] - 5, c[2] }, { c[0], c[1] + 40, c[2] } });
  // The transform node has to be in the scene, and it receives the displacement grid that
  // StraightenVolume uses later.
  vtkNew<vtkKSDLGridTransformNode> transform;
  fixture.Scene->AddNode(transform);
  // Size of each cross section in mm, along the first and the second axis of the section.
  const double slice[2] = { 40.0, 30.0 };
  vtkNew<vtkKSDLModelNode> planes;
  fixture.Scene->AddNode(planes);
  QVERIFY(fixture.Logic->ComputeStraighteningTransform(transform, curve, slice, 1.0, false, 0.0, planes));
  // Only the input curve is left; the temporary one made while straightening has been removed
  // again.
  QCOMPARE(fixture.Scene->GetNumberOfNodesByClass("vtkKSDLMarkupsCurveNode"), 1);
  vtkOrientedGridTransform* grid = transform->GetGridTransformFromParent();
  QVERIFY(grid && grid->GetDisplacementGrid());
  double spacing[3];
  grid->GetDisplacementGrid()->GetSpacing(spacing);
  // Across a section the grid spacing equals the slice size, 40 by 30, because a section is
  // spanned by its corner points alone. Between sections it is 5 for the curve spacing of 1.0
  // passed above; the bent curve test passes 0.5 and gets 2.5.
  QCOMPARE(spacing[0], 40.0);
  QCOMPARE(spacing[1], 30.0);
  QCOMPARE(spacing[2], 5.0);
  // Along a straight line the sections do not move.
  vtkDataArray* displacements = grid->GetDisplacementGrid()->GetPointData()->GetScalars();
  // A displacement is the offset from the straight grid to the curve's sections, so a curve that
  // is already straight must give zero in all three components, up to rounding.
  for (vtkIdType i = 0; i < displacements->GetNumberOfTuples(); ++i)
  {
    for (int k = 0; k < 3; ++k)
    {
      QVERIFY(std::fabs(displacements->GetComponent(i, k)) < 1e-6);
    }
  }
  QVERIFY(planes->GetPolyData() && planes->GetPolyData()->GetNumberOfPoints() > 0);

  auto* straightened =
    vtkKSDLScalarVolumeNode::SafeDownCast(fixture.Scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "straight"));
  const double outputSpacing[3] = { 1.0, 1.0, 1.0 };
  QVERIFY(fixture.Logic->StraightenVolume(straightened, fixture.Volume, outputSpacing, transform));
  int dims[3];
  straightened->GetImageData()->GetDimensions(dims);
  // The size follows from the slice, the curve length and the output spacing of 1 mm: 40 / 1, 30 /
  // 1, and the 35 + 45 = 80 mm between the end points.
  QCOMPARE(dims[0], 40);
  QCOMPARE(dims[1], 30);
  QCOMPARE(dims[2], 80);
  // The node that carried the tool's run must be gone once the volume is straightened.
  QCOMPARE(fixture.Scene->GetNumberOfNodesByClass("vtkKSDLCommandLineModuleNode"), 0);

  // The same box resampled plainly (no transform) onto the same grid.
  auto* plain =
    vtkKSDLScalarVolumeNode::SafeDownCast(fixture.Scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "plain"));
  vtkNew<vtkMatrix4x4> straightenedIJKToRAS;
  straightened->GetIJKToRASMatrix(straightenedIJKToRAS);
  // Geometry and image size are copied from the straightened volume, so both results lie on the
  // same grid and can be compared voxel by voxel.
  plain->SetIJKToRASMatrix(straightenedIJKToRAS);
  vtkNew<vtkImageData> image;
  // A deep copy, so that resampling into the plain volume cannot overwrite the straightened voxels
  // it is compared with.
  image->DeepCopy(straightened->GetImageData());
  plain->SetAndObserveImageData(image);
  const vtkKSDLAbstractVolumeResampler::ResamplingParameters none;
  // The plain volume is both the output and the reference grid, and its copied voxels are replaced
  // by the result. The null transform makes this an ordinary resampling of the input.
  QVERIFY(fixture.Logic->ResampleVolume("ResampleScalarVectorDWIVolume", fixture.Volume, plain, nullptr, plain,
    vtkKSDLAbstractVolumeResampler::InterpolationTypeBSpline, none));
  vtkImageData* a = straightened->GetImageData();
  vtkImageData* b = plain->GetImageData();
  double largest = 0.0;
  double sum = 0.0;
  for (int k = 0; k < dims[2]; ++k)
  {
    for (int j = 0; j < dims[1]; ++j)
    {
      for (int i = 0; i < dims[0]; ++i)
      {
        // Keeps the largest difference over the whole grid, while the sum records whether the
        // straightened image has any content.
        largest = std::max(largest,
          std::fabs(a->GetScalarComponentAsDouble(i, j, k, 0) - b->GetScalarComponentAsDouble(i, j, k, 0)));
        sum += a->GetScalarComponentAsDouble(i, j, k, 0);
      }
    }
  }
  QVERIFY2(largest <= 1.0, qPrintable(QString("largest difference %1").arg(largest)));
  // Two images filled with zeros would also agree, so the match above counts only if the
  // straightened one is not empty.
  QVERIFY(sum > 0);
  // The straightened volume's axes: the section's, then the curve's (A).
  vtkNew<vtkMatrix4x4> ijkToRAS;
  straightened->GetIJKToRASMatrix(ijkToRAS);
  // Column 2 of the matrix is the k axis and row 1 is the A coordinate. With 1 mm voxels the
  // element is 1 or -1 when k runs along A, and either direction is accepted.
  QVERIFY(std::fabs(std::fabs(ijkToRAS->GetElement(1, 2)) - 1.0) < 1e-9);

  // Its projection along the curve.
  auto* projected =
    vtkKSDLScalarVolumeNode::SafeDownCast(fixture.Scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "projected"));
  // Axis 2 is k, the direction of the curve, so the projection collapses the 80 sections into one.
  QVERIFY(fixture.Logic->ProjectVolume(projected, straightened, 2));
  int projectedDims[3];
  projected->GetImageData()->GetDimensions(projectedDims);
  QCOMPARE(projectedDims[2], 1);
}

//-----------------------------------------------------------------------------
void vtkTarnelGeneralizedReformatLogicTester::bentCurveKeepsItsLength()
{
  Fixture fixture;
  QVERIFY(fixture.Volume && fixture.ToolReady);
  double c[3];
  fixture.Centre(c);
  // A half circle of radius 40 mm in the axial plane.
  std::vector<std::array<double, 3>> points;
  // Thirteen points, 15 degrees apart, from 0 to 180 degrees. Index 6 lies at 90 degrees, the
  // middle of the arc, and is used again for the voxel comparison below.
  for (int i = 0; i <= 12; ++i)
  {
    const double a = vtkMath::Pi() * i / 12.0;
    points.push_back({ c[0] + 40 * std::cos(a), c[1] + 40 * std::sin(a), c[2] });
  }
  vtkKSDLMarkupsCurveNode* curve = fixture.AddCurve(points, false);
  const double length = curve->GetCurveLengthWorld();
  // A half circle of radius 40 is about 125.7 mm long. The curve only passes through the 13
  // points, so its length may differ a little from the arc's.
  QVERIFY(std::fabs(length - 40 * vtkMath::Pi()) < 2.0);
  vtkNew<vtkKSDLGridTransformNode> transform;
  fixture.Scene->AddNode(transform);
  const double slice[2] = { 30.0, 20.0 };
  // The model of the section planes is optional; here null is passed for it.
  QVERIFY(fixture.Logic->ComputeStraighteningTransform(transform, curve, slice, 0.5, false, 0.0, nullptr));
  vtkOrientedGridTransform* grid = transform->GetGridTransformFromParent();
  QVERIFY(grid);
  int gridDims[3];
  grid->GetDisplacementGrid()->GetDimensions(gridDims);
  // N sections enclose N - 1 gaps, each 2.5 mm for a curve spacing of 0.5. The length need not be
  // a multiple of the gap: 125.7 / 2.5 is about 50.3, so 50 gaps (125 mm) and 51 gaps (127.5 mm)
  // both stay within the tolerance of one gap.
  const double straightLength = (gridDims[2] - 1) * 2.5;
  QVERIFY2(std::fabs(straightLength - length) <= 2.5, qPrintable(QString("%1 vs %2").arg(straightLength).arg(length)));

  auto* straightened =
    vtkKSDLScalarVolumeNode::SafeDownCast(fixture.Scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "straight"));
  const double outputSpacing[3] = { 1.0, 1.0, 1.0 };
  QVERIFY(fixture.Logic->StraightenVolume(straightened, fixture.Volume, outputSpacing, transform));
  int dims[3];
  straightened->GetImageData()->GetDimensions(dims);
  QCOMPARE(dims[0], 30);
  QCOMPARE(dims[1], 20);
  // The tolerance leaves room for one section gap of 2.5 mm and one voxel of 1 mm.
  QVERIFY(std::fabs(dims[2] - length) <= 3.5);
  double range[2];
  straightened->GetImageData()->GetScalarRange(range);
  QVERIFY(range[1] > 0);
  // The straightened centre line samples the input along the curve: compare
  // at the curve's middle control point.
  double middle[3];
  curve->GetNthControlPointPositionWorld(6, middle);
  vtkNew<vtkMatrix4x4> rasToIJK;
  fixture.Volume->GetRASToIJKMatrix(rasToIJK);
  const double p[4] = { middle[0], middle[1], middle[2], 1 };
  double ijk[4];
  rasToIJK->MultiplyPoint(p, ijk);
  // Adding 0.5 and taking the floor picks the nearest voxel, which works for negative indices as
  // well, unlike a plain cast.
  const double expected = fixture.Volume->GetImageData()->GetScalarComponentAsDouble(int(std::floor(ijk[0] + 0.5)),
    int(std::floor(ijk[1] + 0.5)), int(std::floor(ijk[2] + 0.5)), 0);
  // Half the curve's length in output voxels: for 125.7 mm at 1 mm spacing that is index 62. It
  // corresponds to the middle control point because the points are evenly spread along the arc.
  const int k = int(std::floor(0.5 * length / outputSpacing[2]));
  double best = 1e9;
  // The centre of the 30 by 20 section is at 15, 10. Rounding of the indices and of the section
  // count can shift the match by a voxel or so, so the closest value among the 5 x 3 x 3
  // neighbours is taken.
  for (int dk = -2; dk <= 2; ++dk)
  {
    for (int d0 = -1; d0 <= 1; ++d0)
    {
      for (int d1 = -1; d1 <= 1; ++d1)
      {
        const double value = straightened->GetImageData()->GetScalarComponentAsDouble(15 + d0, 10 + d1, k + dk, 0);
        best = std::min(best, std::fabs(value - expected));
      }
    }
  }
  // The limit grows with the brightness: an expected value of 100 allows a difference of 30, and
  // an expected value of 0 still allows 5.25.
  QVERIFY2(best <= 0.25 * std::max(1.0, expected) + 5, qPrintable(QString("%1 from %2").arg(best).arg(expected)));
}

//-----------------------------------------------------------------------------
void vtkTarnelGeneralizedReformatLogicTester::temporaryCurveOnlyWhileStraightening_data()
{
  QTest::addColumn<bool>("flatten");
  QTest::addColumn<bool>("tooShort");
  QTest::newRow("along the curve") << false << false;
  QTest::newRow("flattened") << true << false;
  // Must fail, yet the same checks for the temporary curve and the node count apply to it.
  QTest::newRow("too short") << false << true;
}

//-----------------------------------------------------------------------------
void vtkTarnelGeneralizedReformatLogicTester::temporaryCurveOnlyWhileStraightening()
{
  QFETCH(bool, flatten);
  QFETCH(bool, tooShort);
  // A bare scene is enough here: computing the transform needs neither an image nor the resampling
  // tool.
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelGeneralizedReformatLogic> logic;
  logic->SetKSDLScene(scene);
  // A bend in the axial plane with a slope in S (too short: 8 mm).
  const double reach = tooShort ? 4.0 : 40.0;
  auto* curve = vtkKSDLMarkupsCurveNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLMarkupsCurveNode", "Curve"));
  curve->AddControlPointWorld(vtkVector3d(0, 0, 0));
  // With a reach of 40 the two legs add up to about 80.4 mm; with 4 they give about 8 mm.
  curve->AddControlPointWorld(vtkVector3d(reach, 0, 0.1 * reach));
  curve->AddControlPointWorld(vtkVector3d(reach, reach, 0.2 * reach));
  vtkNew<vtkKSDLGridTransformNode> transform;
  scene->AddNode(transform);
  // Counted after the curve and the transform were added, so any difference at the end comes from
  // the computation.
  const int nodes = scene->GetNumberOfNodes();

  // Which curves join the scene while straightening, with how many control points.
  struct Seen
  {
    // Names lists the curves in the order they were added, Temporary points to the latest one, and
    // ControlPointsAtRemoval stays -1 if that curve is never removed.
    std::vector<std::string> Names;
    vtkKSDLMarkupsCurveNode* Temporary = nullptr;
    int ControlPointsAtRemoval = -1;
  } seen;
  vtkNew<vtkCallbackCommand> watcher;
  watcher->SetClientData(&seen);
  // SetCallback takes a plain function pointer, so the lambda cannot capture anything and reaches
  // the record through the client data. The scene passes the added or removed node as call data.
  watcher->SetCallback([](vtkObject*, unsigned long event, void* clientData, void* callData) {
    auto* state = static_cast<Seen*>(clientData);
    auto* added = vtkKSDLMarkupsCurveNode::SafeDownCast(static_cast<vtkObject*>(callData));
    // The downcast gives null for nodes of other classes, which are not recorded.
    if (!added)
    {
      return;
    }
    if (event == vtkKSDLScene::NodeAddedEvent)
    {
      state->Names.push_back(added->GetName() ? added->GetName() : "");
      state->Temporary = added;
    }
    else if (added == state->Temporary)
    {
      // The points are counted on removal, not on adding, because the curve is filled after it has
      // joined the scene. This is also the last moment at which the pointer may be used.
      state->ControlPointsAtRemoval = added->GetNumberOfControlPoints();
    }
  });
  scene->AddObserver(vtkKSDLScene::NodeAddedEvent, watcher);
  scene->AddObserver(vtkKSDLScene::NodeRemovedEvent, watcher);
  const double slice[2] = { 20.0, 10.0 };
  if (tooShort)
  {
    vtkObject::GlobalWarningDisplayOff();
  }
  const bool computed = logic->ComputeStraighteningTransform(transform, curve, slice, 1.0, flatten, 0.0, nullptr);
  vtkObject::GlobalWarningDisplayOn();
  // Detaches the watcher from both events at once, so the record covers the computation only.
  scene->RemoveObserver(watcher);
  QCOMPARE(computed, !tooShort);
  // Exactly one curve was added, in the refused case too: the temporary curve exists before the
  // length is found to be too short, and it has to be cleaned up on that path as well.
  QCOMPARE(seen.Names, std::vector<std::string>{ "CurvedPlanarReformat_resampled_curve_temp" });
  QCOMPARE(scene->GetNumberOfNodes(), nodes);
  // A refused computation leaves no grid to inspect.
  if (tooShort)
  {
    return;
  }
  // The temporary curve held one control point per grid section, 5 mm apart.
  vtkOrientedGridTransform* grid = transform->GetGridTransformFromParent();
  QVERIFY(grid && grid->GetDisplacementGrid());
  int dims[3];
  grid->GetDisplacementGrid()->GetDimensions(dims);
  QCOMPARE(seen.ControlPointsAtRemoval, dims[2]);
  // The sections' centres lie on the curve: the displaced middle of the
  // first section is the curve's first point.
  double origin[3];
  grid->GetDisplacementGrid()->GetOrigin(origin);
  double spacing[3];
  grid->GetDisplacementGrid()->GetSpacing(spacing);
  vtkMatrix4x4* direction = grid->GetGridDirectionMatrix();
  vtkDataArray* displacements = grid->GetDisplacementGrid()->GetPointData()->GetScalars();
  double centre[3] = { 0, 0, 0 };
  // Grid points are stored with i running fastest, then j, then k, and each section has 2 x 2
  // points. The first four tuples are therefore the corners (0,0), (1,0), (0,1) and (1,1) of the
  // first section.
  for (int corner = 0; corner < 4; ++corner)
  {
    const int i = corner % 2;
    const int j = corner / 2;
    double displacement[3];
    displacements->GetTuple(corner, displacement);
    for (int r = 0; r < 3; ++r)
    {
      // A corner's place on the curve's section is its place in the straight grid, reached from
      // the origin along the two section axes, plus its displacement. A quarter of each corner
      // adds up to the section's centre.
      centre[r] += 0.25 * (origin[r] + i * spacing[0] * direction->GetElement(r, 0) +
                            j * spacing[1] * direction->GetElement(r, 1) + displacement[r]);
    }
  }
  double expected[3] = { 0, 0, 0 };
  if (flatten)
  {
    // Flattened, the curve lost its offset across the fitted plane only.
    vtkNew<vtkPoints> points;
    curve->GetCurvePointsWorld(points);
    points->GetPoint(0, expected);
    // The grid's first section axis, the one along which flattening may have moved the curve.
    double x[3] = { direction->GetElement(0, 0), direction->GetElement(1, 0), direction->GetElement(2, 0) };
    double offset[3];
    vtkMath::Subtract(centre, expected, offset);
    double across[3];
    // The cross product with the unit vector x drops the part of the offset along x. What is left
    // has the length of the offset in the other two directions, and that must be zero.
    vtkMath::Cross(offset, x, across);
    QVERIFY2(vtkMath::Norm(across) < 1e-3, qPrintable(QString::number(vtkMath::Norm(across))));
  }
  else
  {
    // The curve starts at the origin, so the length of the centre vector is itself the distance
    // from the expected point.
    QVERIFY2(vtkMath::Norm(centre) < 1e-3, qPrintable(QString::number(vtkMath::Norm(centre))));
  }
  logic->SetKSDLScene(nullptr);
}

//-----------------------------------------------------------------------------
void vtkTarnelGeneralizedReformatLogicTester::badCurvesChangeNothing_data()
{
  QTest::addColumn<QString>("kind");
  QTest::newRow("ends coincide") << "loop";
  QTest::newRow("too short") << "short";
  QTest::newRow("one point") << "point";
  // Matches none of the branches in the test, so the curve stays null.
  QTest::newRow("no curve") << "none";
}

//-----------------------------------------------------------------------------
void vtkTarnelGeneralizedReformatLogicTester::badCurvesChangeNothing()
{
  QFETCH(QString, kind);
  Fixture fixture;
  QVERIFY(fixture.Volume);
  vtkKSDLMarkupsCurveNode* curve = nullptr;
  if (kind == "loop")
  {
    // The last point repeats the first. The path is 120 mm long, so it is refused for its
    // coinciding ends and not for its length.
    curve = fixture.AddCurve({ { 0, 0, 0 }, { 30, 0, 0 }, { 30, 30, 0 }, { 0, 30, 0 }, { 0, 0, 0 } });
  }
  else if (kind == "short")
  {
    // A single segment of 3 mm, shorter than the 5 mm between two sections at the curve spacing of
    // 1.0 used below.
    curve = fixture.AddCurve({ { 0, 0, 0 }, { 3, 0, 0 } });
  }
  else if (kind == "point")
  {
    curve = fixture.AddCurve({ { 0, 0, 0 } });
  }
  vtkNew<vtkKSDLGridTransformNode> transform;
  fixture.Scene->AddNode(transform);
  const int nodes = fixture.Scene->GetNumberOfNodes();
  const double slice[2] = { 40.0, 30.0 };
  vtkObject::GlobalWarningDisplayOff();
  QVERIFY(!fixture.Logic->ComputeStraighteningTransform(transform, curve, slice, 1.0, false, 0.0, nullptr));
  // Flattening takes the curve through a further step, so the refusal is checked with it and
  // without it.
  QVERIFY(!fixture.Logic->ComputeStraighteningTransform(transform, curve, slice, 1.0, true, 0.0, nullptr));
  vtkObject::GlobalWarningDisplayOn();
  // The transform had no grid before, and a refused curve must not leave a partly built one in it.
  QVERIFY(!transform->GetGridTransformFromParent());
  QCOMPARE(fixture.Scene->GetNumberOfNodes(), nodes);
}

//-----------------------------------------------------------------------------
void vtkTarnelGeneralizedReformatLogicTester::projection_data()
{
  // Index of the voxel axis that is averaged away: 0 for i, 1 for j, 2 for k.
  QTest::addColumn<int>("axis");
  QTest::newRow("along k") << 2;
  QTest::newRow("along i") << 0;
  QTest::newRow("along j") << 1;
}

//-----------------------------------------------------------------------------
void vtkTarnelGeneralizedReformatLogicTester::projection()
{
  QFETCH(int, axis);
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelGeneralizedReformatLogic> logic;
  auto* input = vtkKSDLScalarVolumeNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "in"));
  vtkNew<vtkImageData> image;
  image->SetDimensions(10, 20, 30);
  // Two components per voxel, so that a projection handling just the first one would be noticed.
  image->AllocateScalars(VTK_FLOAT, 2);
  for (int k = 0; k < 30; ++k)
  {
    for (int j = 0; j < 20; ++j)
    {
      for (int i = 0; i < 10; ++i)
      {
        // Each voxel's value spells out its indices: (3, 4, 5) holds 50403. The largest, 291909,
        // is still exact in a float. As the value is linear in each index, the mean along an axis
        // equals the value at the mean index.
        image->SetScalarComponentFromDouble(i, j, k, 0, i + 100 * j + 10000 * k);
        image->SetScalarComponentFromDouble(i, j, k, 1, -k);
      }
    }
  }
  input->SetAndObserveImageData(image);
  input->SetSpacing(0.5, 1.0, 2.0);
  auto* output = vtkKSDLScalarVolumeNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "out"));
  QVERIFY(logic->ProjectVolume(output, input, axis));
  int dims[3];
  output->GetImageData()->GetDimensions(dims);
  // The projected axis shrinks to one voxel and the other two keep their size.
  const int expectedDims[3] = { axis == 0 ? 1 : 10, axis == 1 ? 1 : 20, axis == 2 ? 1 : 30 };
  for (int i = 0; i < 3; ++i)
  {
    QCOMPARE(dims[i], expectedDims[i]);
  }
  // Mean contribution of each axis: indices 0 to 9 average 4.5, 0 to 19 average 9.5 (times 100),
  // and 0 to 29 average 14.5 (times 10000).
  const double means[3] = { 4.5, 950.0, 145000.0 };
  // The projected axis takes its mean index and the others the fixed sample position 3, 4, 5.
  // Along k this gives 3 + 400 + 145000 = 145403.
  const double i0 = axis == 0 ? means[0] : 3;
  const double j0 = axis == 1 ? means[1] / 100 : 4;
  const double k0 = axis == 2 ? means[2] / 10000 : 5;
  QCOMPARE(
    output->GetImageData()->GetScalarComponentAsDouble(axis == 0 ? 0 : 3, axis == 1 ? 0 : 4, axis == 2 ? 0 : 5, 0),
    i0 + 100 * j0 + 10000 * k0);
  // Every component is the mean.
  QCOMPARE(
    output->GetImageData()->GetScalarComponentAsDouble(axis == 0 ? 0 : 3, axis == 1 ? 0 : 4, axis == 2 ? 0 : 5, 1),
    -k0);
  // A bad axis leaves the output alone.
  vtkImageData* before = output->GetImageData();
  vtkObject::GlobalWarningDisplayOff();
  // 3 and -1 lie just outside the valid range 0 to 2 on either side.
  QVERIFY(!logic->ProjectVolume(output, input, 3));
  QVERIFY(!logic->ProjectVolume(output, input, -1));
  vtkObject::GlobalWarningDisplayOn();
  // The same image object is still attached, so the refused calls did not replace it.
  QCOMPARE(output->GetImageData(), before);
}

//-----------------------------------------------------------------------------
void vtkTarnelGeneralizedReformatLogicTester::projectionOfIntegerVoxels_data()
{
  QTest::addColumn<int>("scalarType");
  QTest::addColumn<QList<double>>("values");
  QTest::addColumn<double>("expected");
  // Integer voxels get the rounded mean: 5/3 is about 1.67 and becomes 2, where plain truncation
  // would give 1.
  QTest::newRow("short, mean 5/3") << int(VTK_SHORT) << QList<double>{ 1, 2, 2 } << 2.0;
  // Negative means round to the nearest value too. Adding 0.5 and truncating would turn -1.67 into
  // -1 instead of -2.
  QTest::newRow("short, mean -5/3") << int(VTK_SHORT) << QList<double>{ -1, -2, -2 } << -2.0;
  QTest::newRow("short, mean 4/3") << int(VTK_SHORT) << QList<double>{ 1, 1, 2 } << 1.0;
  // The mean of about 254.67 rounds up to 255, the largest value the type can hold. The sum of 764
  // does not fit into the voxel type, so it has to be accumulated in a wider one.
  QTest::newRow("unsigned char near the top") << int(VTK_UNSIGNED_CHAR) << QList<double>{ 255, 255, 254 } << 255.0;
  QTest::newRow("int, whole mean") << int(VTK_INT) << QList<double>{ 7, 9, 11 } << 9.0;
  // The expected value goes through float because the voxel is stored as one; compared with the
  // double 5/3 it would fail on the lost digits.
  QTest::newRow("float keeps the fraction") << int(VTK_FLOAT) << QList<double>{ 1, 2, 2 } << double(float(5.0 / 3.0));
}

//-----------------------------------------------------------------------------
void vtkTarnelGeneralizedReformatLogicTester::projectionOfIntegerVoxels()
{
  QFETCH(int, scalarType);
  QFETCH(QList<double>, values);
  QFETCH(double, expected);
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelGeneralizedReformatLogic> logic;
  auto* input = vtkKSDLScalarVolumeNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "in"));
  vtkNew<vtkImageData> image;
  // One slice per listed value, so a projection along k averages exactly the list, in each of the
  // four columns.
  image->SetDimensions(2, 2, values.size());
  image->AllocateScalars(scalarType, 1);
  for (int k = 0; k < values.size(); ++k)
  {
    for (int j = 0; j < 2; ++j)
    {
      for (int i = 0; i < 2; ++i)
      {
        image->SetScalarComponentFromDouble(i, j, k, 0, values[k]);
      }
    }
  }
  input->SetAndObserveImageData(image);
  auto* output = vtkKSDLScalarVolumeNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "out"));
  QVERIFY(logic->ProjectVolume(output, input, 2));
  vtkImageData* projected = output->GetImageData();
  // The output keeps the input's voxel type, which is why the integer means have to be rounded at
  // all.
  QCOMPARE(projected->GetScalarType(), scalarType);
  for (int j = 0; j < 2; ++j)
  {
    for (int i = 0; i < 2; ++i)
    {
      QCOMPARE(projected->GetScalarComponentAsDouble(i, j, 0, 0), expected);
    }
  }
}

// Runs the tests with a core application only, so no display is needed. The generated moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(vtkTarnelGeneralizedReformatLogicTester)
#include "vtkTarnelGeneralizedReformatLogicTest.moc"
