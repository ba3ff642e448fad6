// Tests of the crop logic on the T1 MRI of the toolkit's examples: a copying
// crop gives exactly the voxels of the matching index range, a resampling
// crop gives what the resampling tool gives for the same grid, a box turned
// by a transform crops the turned box, fitting and snapping the box, bad
// inputs that change nothing, and the parameter node's stored form.

#include <vtkKSDLCropVolumeParametersNode.h>
#include <vtkTarnelCropVolumeLogic.h>

#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLMarkupsROINode.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLVectorVolumeNode.h>
#include <vtkKSDLVolumeArchetypeStorageNode.h>

#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <sstream>

namespace
{
// The environment variable replaces the whole folder, not the file name. Whether the file exists
// is not checked here; a wrong folder shows up as a null volume from ReadVolume.
QString DataFile(const char* name)
{
  return qEnvironmentVariable("ITK_EXAMPLES_DATA", "/usr/share/doc/insighttoolkit5-examples/examples/Data") + "/" +
         name;
}

// The scene owns the returned node, so the plain pointer is good for as long as the scene keeps
// it. The node is added before the file is read: after a failed read the caller gets null, but an
// empty volume node stays in the scene.
vtkKSDLScalarVolumeNode* ReadVolume(vtkKSDLScene* scene, const QString& file, const char* name)
{
  auto* volume = vtkKSDLScalarVolumeNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", name));
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> reader;
  reader->SetFileName(file.toUtf8().constData());
  if (!reader->ReadData(volume) || !volume->GetImageData())
  {
    return nullptr;
  }
  return volume;
}

/// The T1 MRI in a new volume node of \a scene (with its display node).
vtkKSDLScalarVolumeNode* ReadMRI(vtkKSDLScene* scene)
{
  vtkKSDLScalarVolumeNode* volume = ReadVolume(scene, DataFile("KmeansTest_T1UCharRaw.nii.gz"), "T1");
  // A failed read is passed on as null; the tests check the result with QVERIFY before they use
  // it.
  if (volume)
  {
    volume->CreateDefaultDisplayNodes();
  }
  return volume;
}

// Centre and size are given in the box's own coordinates. They are world coordinates as long as no
// transform is set on the node, which is how the box starts here.
vtkKSDLMarkupsROINode* AddROI(vtkKSDLScene* scene, const double center[3], const double size[3])
{
  auto* roi = vtkKSDLMarkupsROINode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLMarkupsROINode", "Box"));
  roi->SetCenter(center);
  roi->SetSize(size);
  return roi;
}

/// A box of \a size millimetres centred on the volume's bounds.
vtkKSDLMarkupsROINode* AddCentredROI(vtkKSDLScene* scene, vtkKSDLVolumeNode* volume, const double size[3])
{
  double bounds[6];
  volume->GetRASBounds(bounds);
  // The bounds come as low and high pairs for each axis, so -80 and 100 give a centre of 10.
  const double center[3] = { 0.5 * (bounds[0] + bounds[1]), 0.5 * (bounds[2] + bounds[3]),
    0.5 * (bounds[4] + bounds[5]) };
  return AddROI(scene, center, size);
}

// The scene holds its own reference after AddNode, so the returned pointer outlives the vtkNew of
// this function. A null input or box leaves that reference unset, which the tests of bad input and
// of reorientation rely on. Settings not passed here keep their defaults: linear interpolation,
// scale 1, fill value 0.
vtkKSDLCropVolumeParametersNode* AddParameters(vtkKSDLScene* scene, vtkKSDLVolumeNode* input,
  vtkKSDLMarkupsROINode* roi, bool voxelBased)
{
  vtkNew<vtkKSDLCropVolumeParametersNode> parameters;
  scene->AddNode(parameters);
  parameters->SetInputVolumeNodeID(input ? input->GetID() : nullptr);
  parameters->SetROINodeID(roi ? roi->GetID() : nullptr);
  parameters->SetVoxelBased(voxelBased);
  return parameters;
}

/// The RAS box that holds the voxels \a first to \a last (centres) of
/// \a volume, \a margin voxels beyond the outer centres. The T1's axes are
/// the world's axes (possibly flipped).
void VoxelRangeBox(vtkKSDLVolumeNode* volume, const int first[3], const int last[3], double margin, double center[3],
  double size[3])
{
  vtkNew<vtkMatrix4x4> ijkToRAS;
  volume->GetIJKToRASMatrix(ijkToRAS);
  // Voxel centres lie at whole indices, so a margin of 0.5 puts the faces on the outer voxels'
  // edges: indices 10 to 40 give a box from 9.5 to 40.5, which is 31 voxels wide.
  double low[4] = { first[0] - margin, first[1] - margin, first[2] - margin, 1.0 };
  double high[4] = { last[0] + margin, last[1] + margin, last[2] + margin, 1.0 };
  double a[4];
  double b[4];
  ijkToRAS->MultiplyPoint(low, a);
  ijkToRAS->MultiplyPoint(high, b);
  for (int i = 0; i < 3; ++i)
  {
    // The midpoint is the same whichever corner is larger, but on a flipped axis b is below a, so
    // the size needs the absolute value.
    center[i] = 0.5 * (a[i] + b[i]);
    size[i] = std::fabs(b[i] - a[i]);
  }
}

double Voxel(vtkImageData* image, int i, int j, int k, int c = 0)
{
  return image->GetScalarComponentAsDouble(i, j, k, c);
}

/// Whether the interpolated crop's resampling module is mapped into this
/// process.
bool ResamplingModuleLoaded()
{
  // Linux lists the files mapped into the process here. If the list cannot be opened the answer is
  // false, which the first test would notice when it later expects the module to be loaded.
  QFile maps("/proc/self/maps");
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libvtkTarnelCropVolumeModuleLogicResampling.so");
}

// Seventeen significant digits bring a double back exactly, so the tool works on the same grid as
// the crop and not on a rounded one. The commas without spaces keep a vector in one command line
// argument.
QString Numbers(const double* values, int count)
{
  QStringList texts;
  for (int i = 0; i < count; ++i)
  {
    texts << QString::number(values[i], 'g', 17);
  }
  return texts.join(",");
}
} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot whose name ends in
// _data supplies the rows for the slot named without that ending. Each test builds its own scene,
// so nodes do not pass from one test to the next. The loaded resampling module does, because it
// belongs to the process; that is why the slot that checks for its absence has to stay first.
class vtkTarnelCropVolumeLogicTester : public QObject
{
  Q_OBJECT

private slots:
  // First: it sees the process before any interpolated crop.
  void resamplingModuleOpenedByTheFirstInterpolatedCrop();
  void voxelBasedCropCopiesTheIndexRange_data();
  void voxelBasedCropCopiesTheIndexRange();
  void interpolatedCropMatchesTheResamplingTool_data();
  void interpolatedCropMatchesTheResamplingTool();
  void turnedBoxCropsTheTurnedBox();
  void vectorVolumeKeepsItsComponents_data();
  void vectorVolumeKeepsItsComponents();
  void interpolatedGeometry_data();
  void interpolatedGeometry();
  void fitAndSnapTheBox();
  void applyMakesAndReusesTheOutput();
  void badInputChangesNothing_data();
  void badInputChangesNothing();
  void reorientation();
  void parametersNodeStoredForm();
};

//-----------------------------------------------------------------------------
void vtkTarnelCropVolumeLogicTester::resamplingModuleOpenedByTheFirstInterpolatedCrop()
{
  // The toolkit's resampling is opened by the first interpolated crop, not
  // with the logic nor by a copying crop; the crop then resamples as usual.
  vtkNew<vtkKSDLScene> scene;
  // Locals are destroyed in reverse order, so the logic goes before the scene it points to.
  vtkNew<vtkTarnelCropVolumeLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLScalarVolumeNode* input = ReadMRI(scene);
  QVERIFY(input);
  const double size[3] = { 40.0, 30.0, 20.0 };
  vtkKSDLMarkupsROINode* roi = AddCentredROI(scene, input, size);
  vtkKSDLCropVolumeParametersNode* copying = AddParameters(scene, input, roi, true);
  // Apply returns 0 on success. The copying crop runs before the check below, so the check covers
  // both making the logic and copying voxels.
  QCOMPARE(logic->Apply(copying), 0);
  QVERIFY(!ResamplingModuleLoaded());
  // A second parameters node has no output yet, so this crop gets a volume of its own and the
  // copied one is left alone.
  vtkKSDLCropVolumeParametersNode* resampling = AddParameters(scene, input, roi, false);
  resampling->SetInterpolationMode(vtkKSDLCropVolumeParametersNode::InterpolationLinear);
  QCOMPARE(logic->Apply(resampling), 0);
  QVERIFY(ResamplingModuleLoaded());
  vtkKSDLVolumeNode* output = resampling->GetOutputVolumeNode();
  QVERIFY(output && output->GetImageData());
  int dims[3];
  output->GetImageData()->GetDimensions(dims);
  QVERIFY(dims[0] > 1 && dims[1] > 1 && dims[2] > 1);
  double range[2];
  output->GetImageData()->GetScalarRange(range);
  // A result holding nothing but the fill value would have equal ends of its range; two different
  // values show that voxels of the input arrived.
  QVERIFY(range[1] > range[0]);
}

//-----------------------------------------------------------------------------
void vtkTarnelCropVolumeLogicTester::voxelBasedCropCopiesTheIndexRange_data()
{
  QTest::addColumn<QVector<int>>("range");    // first i, j, k, last i, j, k asked
  QTest::addColumn<double>("margin");         // box faces, in voxels beyond the outer centres
  QTest::addColumn<QVector<int>>("expected"); // first and last of the result
  // With the faces at 9.5 and 40.5 on the first axis, the neighbours 9 and 41 touch the box but
  // must not be taken.
  QTest::newRow("faces on voxel boundaries")
    << QVector<int>{ 10, 20, 30, 40, 60, 50 } << 0.5 << QVector<int>{ 10, 20, 30, 40, 60, 50 };
  // Faces at 4.8 and 30.2 on the first axis cut through the outer voxels, which count because
  // their centres are inside.
  QTest::newRow("faces near the centres")
    << QVector<int>{ 5, 7, 9, 30, 31, 32 } << 0.2 << QVector<int>{ 5, 7, 9, 30, 31, 32 };
  // A centre lying exactly on a face counts as inside, so 3 and 13 both belong to the result on
  // the first axis.
  QTest::newRow("faces through the centres")
    << QVector<int>{ 3, 4, 5, 13, 14, 15 } << 0.0 << QVector<int>{ 3, 4, 5, 13, 14, 15 };
  // The box spans 49.6 to 50.4, less than one voxel, and still gives a volume of one voxel.
  QTest::newRow("one voxel") << QVector<int>{ 50, 50, 50, 50, 50, 50 } << 0.4 << QVector<int>{ 50, 50, 50, 50, 50, 50 };
  // The range is cut to the volume: -20 becomes 0. The -1 stands for the last index of the axis,
  // which is not known until the volume has been read.
  QTest::newRow("beyond the volume") << QVector<int>{ -20, -5, 10, 30, 40, 1000 } << 0.5
                                     << QVector<int>{ 0, 0, 10, 30, 40, -1 };
}

//-----------------------------------------------------------------------------
void vtkTarnelCropVolumeLogicTester::voxelBasedCropCopiesTheIndexRange()
{
  QFETCH(QVector<int>, range);
  QFETCH(double, margin);
  QFETCH(QVector<int>, expected);
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelCropVolumeLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLScalarVolumeNode* input = ReadMRI(scene);
  QVERIFY(input);
  vtkImageData* image = input->GetImageData();
  int dims[3];
  image->GetDimensions(dims);
  // Despite its name this holds both ends: elements 0 to 2 are the first voxel and 3 to 5 the
  // last. It is a copy so that a -1 can be replaced; on an axis of 100 voxels it becomes 99.
  QVector<int> last = expected;
  for (int i = 0; i < 3; ++i)
  {
    if (last[3 + i] < 0)
    {
      last[3 + i] = dims[i] - 1;
    }
  }
  const int first[3] = { range[0], range[1], range[2] };
  const int lastAsked[3] = { range[3], range[4], range[5] };
  double center[3];
  double size[3];
  // The box is made from the range asked for, not from the expected one, so cutting it to the
  // volume is left to the logic.
  VoxelRangeBox(input, first, lastAsked, margin, center, size);
  vtkKSDLMarkupsROINode* roi = AddROI(scene, center, size);
  vtkKSDLCropVolumeParametersNode* parameters = AddParameters(scene, input, roi, true);

  int extent[6];
  // The extent is asked for separately as well, so that the reported range and the volume made by
  // Apply are both held against the expected one.
  QVERIFY(vtkTarnelCropVolumeLogic::GetVoxelBasedCropOutputExtent(roi, input, extent, true));
  QCOMPARE(logic->Apply(parameters), 0);
  vtkKSDLVolumeNode* output = parameters->GetOutputVolumeNode();
  QVERIFY(output && output != input);
  vtkImageData* cropped = output->GetImageData();
  QVERIFY(cropped);
  int croppedDims[3];
  cropped->GetDimensions(croppedDims);
  for (int i = 0; i < 3; ++i)
  {
    // Both ends are included, so 10 to 40 makes 31 voxels. The extent comes as first and last
    // index pairs per axis, in the input's indices.
    QCOMPARE(croppedDims[i], last[3 + i] - last[i] + 1);
    QCOMPARE(extent[2 * i], last[i]);
    QCOMPARE(extent[2 * i + 1], last[3 + i]);
  }
  // Every voxel is the input's voxel of the index range (a slice of the array).
  for (int k = 0; k < croppedDims[2]; ++k)
  {
    for (int j = 0; j < croppedDims[1]; ++j)
    {
      for (int i = 0; i < croppedDims[0]; ++i)
      {
        // The result is indexed from 0, so the first voxel of the range is added to reach the
        // matching input voxel. The plain comparison with QFAIL names the first voxel that
        // differs.
        if (Voxel(cropped, i, j, k) != Voxel(image, i + last[0], j + last[1], k + last[2]))
        {
          QFAIL(qPrintable(QString("voxel %1 %2 %3 differs").arg(i).arg(j).arg(k)));
        }
      }
    }
  }
  // The same place in the world: voxel (0,0,0) of the result is the input's
  // first voxel of the range, along the same axes.
  vtkNew<vtkMatrix4x4> inputIJKToRAS;
  input->GetIJKToRASMatrix(inputIJKToRAS);
  vtkNew<vtkMatrix4x4> outputIJKToRAS;
  output->GetIJKToRASMatrix(outputIJKToRAS);
  // A crop moves the origin and nothing else: the new origin is where the input's matrix puts the
  // first voxel of the range, and the columns for the axes stay the same.
  const double firstVoxel[4] = { double(last[0]), double(last[1]), double(last[2]), 1.0 };
  double expectedOrigin[4];
  inputIJKToRAS->MultiplyPoint(firstVoxel, expectedOrigin);
  for (int r = 0; r < 3; ++r)
  {
    QVERIFY(std::fabs(outputIJKToRAS->GetElement(r, 3) - expectedOrigin[r]) < 1e-9);
    for (int c = 0; c < 3; ++c)
    {
      // QCOMPARE allows doubles a relative difference, which is nothing at all around zero, so an
      // element that is 0 in the input has to come out as 0 here.
      QCOMPARE(outputIJKToRAS->GetElement(r, c), inputIJKToRAS->GetElement(r, c));
    }
  }
}

//-----------------------------------------------------------------------------
void vtkTarnelCropVolumeLogicTester::interpolatedCropMatchesTheResamplingTool_data()
{
  // The first two columns name the same interpolation twice, once for the crop and once for the
  // tool's command line, and must agree in each row.
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("toolInterpolation");
  QTest::addColumn<double>("scale");
  QTest::addColumn<bool>("isotropic");
  QTest::newRow("linear, spacing scale 2")
    << int(vtkKSDLCropVolumeParametersNode::InterpolationLinear) << "linear" << 2.0 << false;
  QTest::newRow("nearest, spacing scale 2")
    << int(vtkKSDLCropVolumeParametersNode::InterpolationNearestNeighbor) << "nn" << 2.0 << false;
  // Isotropic takes the smallest input spacing for all axes before scaling; a scale below 1 makes
  // the new grid finer than that.
  QTest::newRow("linear, spacing scale 0.7, isotropic")
    << int(vtkKSDLCropVolumeParametersNode::InterpolationLinear) << "linear" << 0.7 << true;
  QTest::newRow("B-spline, spacing scale 1.5")
    << int(vtkKSDLCropVolumeParametersNode::InterpolationBSpline) << "bs" << 1.5 << false;
}

//-----------------------------------------------------------------------------
void vtkTarnelCropVolumeLogicTester::interpolatedCropMatchesTheResamplingTool()
{
  QFETCH(int, mode);
  QFETCH(QString, toolInterpolation);
  QFETCH(double, scale);
  QFETCH(bool, isotropic);
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelCropVolumeLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLScalarVolumeNode* input = ReadMRI(scene);
  QVERIFY(input);
  // A box that reaches past one face of the volume: the fill value shows there.
  double bounds[6];
  input->GetRASBounds(bounds);
  // The box is 30 mm high and its centre lies 5.3 mm below the top face, so its upper half of 15
  // mm reaches 9.7 mm out of the volume.
  const double center[3] = { 0.6 * bounds[0] + 0.4 * bounds[1], 0.5 * (bounds[2] + bounds[3]), bounds[5] - 5.3 };
  const double size[3] = { 61.3, 40.2, 30.0 };
  vtkKSDLMarkupsROINode* roi = AddROI(scene, center, size);
  vtkKSDLCropVolumeParametersNode* parameters = AddParameters(scene, input, roi, false);
  parameters->SetSpacingScaling(scale);
  parameters->SetIsotropicSpacing(isotropic);
  parameters->SetInterpolationMode(mode);
  parameters->SetFillValue(7);
  QCOMPARE(logic->Apply(parameters), 0);
  vtkKSDLVolumeNode* output = parameters->GetOutputVolumeNode();
  QVERIFY(output && output->GetImageData());

  // The same grid through the tool, which works in LPS.
  QTemporaryDir folder;
  const QString inputFile = folder.filePath("input.nrrd");
  const QString toolFile = folder.filePath("tool.nrrd");
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> writer;
  writer->SetFileName(inputFile.toUtf8().constData());
  writer->SetUseCompression(false);
  // The tool reads the input from this file, since it runs as a process of its own and cannot see
  // the scene.
  QVERIFY(writer->WriteData(input));
  vtkNew<vtkMatrix4x4> ijkToRAS;
  // The tool is given the grid of the crop's own result, so this test compares voxel values.
  // Whether the grid itself is right is tested by interpolatedGeometry and
  // turnedBoxCropsTheTurnedBox.
  output->GetIJKToRASMatrix(ijkToRAS);
  double spacing[3];
  output->GetSpacing(spacing);
  int dims[3];
  output->GetImageData()->GetDimensions(dims);
  // LPS has the first two axes of RAS reversed and the third unchanged: an origin of (10, -20, 30)
  // becomes (-10, 20, 30).
  double origin[3] = { -ijkToRAS->GetElement(0, 3), -ijkToRAS->GetElement(1, 3), ijkToRAS->GetElement(2, 3) };
  double direction[9];
  for (int r = 0; r < 3; ++r)
  {
    for (int c = 0; c < 3; ++c)
    {
      // Each matrix column is an axis times its spacing, so dividing by the spacing leaves the
      // unit direction. The first two rows change sign for LPS, and the nine numbers are listed
      // row by row.
      direction[3 * r + c] = (r < 2 ? -1.0 : 1.0) * ijkToRAS->GetElement(r, c) / spacing[c];
    }
  }
  const double size3[3] = { double(dims[0]), double(dims[1]), double(dims[2]) };
  QProcess tool;
  tool.start(TARNEL_RESAMPLE_TOOL, QStringList() << "-i" << toolInterpolation << "-s" << Numbers(spacing, 3) << "-z"
                                                 << Numbers(size3, 3) << "-O" << Numbers(origin, 3) << "-d"
                                                 << Numbers(direction, 9) << "-p"
                                                 << "7" << inputFile << toolFile);
  // This is false after two minutes and also when the tool could not be started, so the exit code
  // below is read from a finished process.
  QVERIFY(tool.waitForFinished(120000));
  QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
  vtkKSDLScalarVolumeNode* expected = ReadVolume(scene, toolFile, "tool");
  QVERIFY(expected);
  int expectedDims[3];
  expected->GetImageData()->GetDimensions(expectedDims);
  for (int i = 0; i < 3; ++i)
  {
    // The voxel loops index both images with the crop's dimensions, so the sizes have to be equal
    // before they start.
    QCOMPARE(expectedDims[i], dims[i]);
  }
  vtkImageData* ours = output->GetImageData();
  vtkImageData* theirs = expected->GetImageData();
  QCOMPARE(ours->GetScalarType(), theirs->GetScalarType());
  vtkIdType different = 0;
  vtkIdType filled = 0;
  double largest = 0.0;
  for (int k = 0; k < dims[2]; ++k)
  {
    for (int j = 0; j < dims[1]; ++j)
    {
      for (int i = 0; i < dims[0]; ++i)
      {
        const double difference = std::fabs(Voxel(ours, i, j, k) - Voxel(theirs, i, j, k));
        different += difference > 0 ? 1 : 0;
        largest = std::max(largest, difference);
        // Counts the voxels showing the fill value; the check after the loops requires some, or
        // the box would not have tested the space outside the volume.
        filled += Voxel(ours, i, j, k) == 7 ? 1 : 0;
      }
    }
  }
  // Grid points exactly half-way between two voxels may round either way.
  QVERIFY2(largest <= 1.0, qPrintable(QString("largest difference %1").arg(largest)));
  // At most one voxel in a thousand may differ: 37000 voxels allow 37. Multiplying the count
  // avoids an integer division that would round the limit down.
  QVERIFY2(different * 1000 <= ours->GetNumberOfPoints(), qPrintable(QString("%1 voxels differ").arg(different)));
  QVERIFY(filled > 0);
}

//-----------------------------------------------------------------------------
void vtkTarnelCropVolumeLogicTester::turnedBoxCropsTheTurnedBox()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelCropVolumeLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLScalarVolumeNode* input = ReadMRI(scene);
  QVERIFY(input);
  double bounds[6];
  input->GetRASBounds(bounds);
  // The box, centred at the origin of its transform, turned 30 degrees about
  // S and 20 about R, moved to the volume's centre.
  const double zero[3] = { 0.0, 0.0, 0.0 };
  const double size[3] = { 50.0, 30.0, 20.0 };
  vtkKSDLMarkupsROINode* roi = AddROI(scene, zero, size);
  vtkNew<vtkKSDLLinearTransformNode> turn;
  scene->AddNode(turn);
  vtkNew<vtkTransform> transform;
  // VTK puts each new step before the earlier ones, so a point is turned about R first, then about
  // S, and moved last. The box's centre at the origin therefore lands on the volume's centre.
  transform->Translate(0.5 * (bounds[0] + bounds[1]), 0.5 * (bounds[2] + bounds[3]), 0.5 * (bounds[4] + bounds[5]));
  transform->RotateZ(30);
  transform->RotateX(20);
  turn->SetMatrixTransformToParent(transform->GetMatrix());
  // The box keeps its own centre and size; the turn comes from its parent transform, which the
  // logic has to take into account.
  roi->SetAndObserveTransformNodeID(turn->GetID());
  vtkKSDLCropVolumeParametersNode* parameters = AddParameters(scene, input, roi, false);
  parameters->SetInterpolationMode(vtkKSDLCropVolumeParametersNode::InterpolationNearestNeighbor);
  QVERIFY(!vtkTarnelCropVolumeLogic::IsROIAlignedWithInputVolume(parameters));
  QCOMPARE(logic->Apply(parameters), 0);
  vtkKSDLVolumeNode* output = parameters->GetOutputVolumeNode();
  QVERIFY(output && output->GetImageData());
  // The turn is in the output's own axes. If the output were also put under the transform, it
  // would be turned twice.
  QVERIFY(!output->GetParentTransformNode());

  // The result's axes are the box's turned axes, its extent the box's.
  vtkNew<vtkMatrix4x4> outputIJKToRAS;
  output->GetIJKToRASMatrix(outputIJKToRAS);
  double spacing[3];
  output->GetSpacing(spacing);
  int dims[3];
  output->GetImageData()->GetDimensions(dims);
  for (int c = 0; c < 3; ++c)
  {
    for (int r = 0; r < 3; ++r)
    {
      // A column divided by its spacing is the unit axis of the output, to be compared with the
      // matching column of the rotation.
      QVERIFY(
        std::fabs(outputIJKToRAS->GetElement(r, c) / spacing[c] - transform->GetMatrix()->GetElement(r, c)) < 1e-9);
    }
    // The number of voxels is rounded, so the grid can miss the box size by up to half a voxel: 30
    // mm at a spacing of 4 mm gives 8 voxels, or 32 mm.
    QVERIFY(std::fabs(dims[c] * spacing[c] - size[c]) <= spacing[c] * 0.5 + 1e-9);
  }
  // Each voxel is the input voxel nearest to its centre.
  vtkNew<vtkMatrix4x4> rasToIJK;
  input->GetRASToIJKMatrix(rasToIJK);
  vtkNew<vtkMatrix4x4> outputToInput;
  // Takes an output index to RAS and on to the input's index. Neither volume has a parent
  // transform, so both RAS spaces are the same.
  vtkMatrix4x4::Multiply4x4(rasToIJK, outputIJKToRAS, outputToInput);
  int inputDims[3];
  input->GetImageData()->GetDimensions(inputDims);
  int checked = 0;
  // Steps of three on each axis check about one voxel in 27.
  for (int k = 0; k < dims[2]; k += 3)
  {
    for (int j = 0; j < dims[1]; j += 3)
    {
      for (int i = 0; i < dims[0]; i += 3)
      {
        const double p[4] = { double(i), double(j), double(k), 1.0 };
        double q[4];
        outputToInput->MultiplyPoint(p, q);
        int n[3];
        bool ambiguous = false;
        for (int a = 0; a < 3; ++a)
        {
          // Rounds to the nearest whole index: 12.3 gives 12 and 12.7 gives 13. A position within
          // a millionth of the half-way point is skipped, since rounding noise may send it to
          // either neighbour.
          n[a] = static_cast<int>(std::floor(q[a] + 0.5));
          ambiguous = ambiguous || std::fabs(q[a] - std::floor(q[a]) - 0.5) < 1e-6;
        }
        if (ambiguous)
        {
          continue;
        }
        QCOMPARE(Voxel(output->GetImageData(), i, j, k), Voxel(input->GetImageData(), n[0], n[1], n[2]));
        ++checked;
      }
    }
  }
  // Guards against a pass in which the skipping left hardly any voxel compared.
  QVERIFY(checked > 100);
  // The copying crop of the turned box takes the voxels around it all.
  parameters->SetVoxelBased(true);
  // Without an output set, Apply makes a new volume, so the resampled one is not overwritten by
  // the copying crop.
  parameters->SetOutputVolumeNodeID(nullptr);
  int extent[6];
  QVERIFY(vtkTarnelCropVolumeLogic::GetVoxelBasedCropOutputExtent(roi, input, extent, true));
  QCOMPARE(logic->Apply(parameters), 0);
  int voxelDims[3];
  parameters->GetOutputVolumeNode()->GetImageData()->GetDimensions(voxelDims);
  for (int a = 0; a < 3; ++a)
  {
    QCOMPARE(voxelDims[a], extent[2 * a + 1] - extent[2 * a] + 1);
  }
  // A copying crop cannot turn its grid, so it takes a block along the input's axes that holds the
  // whole turned box. With the scale at 1 that block has more voxels than the box's own grid.
  QVERIFY(voxelDims[0] * voxelDims[1] * voxelDims[2] > dims[0] * dims[1] * dims[2]);
}

//-----------------------------------------------------------------------------
void vtkTarnelCropVolumeLogicTester::vectorVolumeKeepsItsComponents_data()
{
  QTest::addColumn<bool>("voxelBased");
  QTest::newRow("copying") << true;
  // Nearest neighbour hands on input values unchanged, so this row can expect exactly the same
  // voxels as copying does.
  QTest::newRow("resampling, nearest neighbour") << false;
}

//-----------------------------------------------------------------------------
void vtkTarnelCropVolumeLogicTester::vectorVolumeKeepsItsComponents()
{
  QFETCH(bool, voxelBased);
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelCropVolumeLogic> logic;
  logic->SetKSDLScene(scene);
  auto* input = vtkKSDLVectorVolumeNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLVectorVolumeNode", "RGB"));
  vtkNew<vtkImageData> image;
  image->SetDimensions(20, 18, 16);
  image->AllocateScalars(VTK_UNSIGNED_SHORT, 3);
  for (int k = 0; k < 16; ++k)
  {
    for (int j = 0; j < 18; ++j)
    {
      for (int i = 0; i < 20; ++i)
      {
        // Since i stays below 20, the first component tells i and j apart, and the second tells k,
        // so a shifted index or swapped components shows. Voxel (4, 3, 2) holds 64, 1002 and 34.
        // The values pass 255, hence the 16-bit type.
        image->SetScalarComponentFromDouble(i, j, k, 0, i + 20 * j);
        image->SetScalarComponentFromDouble(i, j, k, 1, 1000 + k);
        image->SetScalarComponentFromDouble(i, j, k, 2, 7 * i + 3 * k);
      }
    }
  }
  input->SetAndObserveImageData(image);
  // Three different spacings make a mix-up of the axes visible.
  input->SetSpacing(1.0, 1.5, 2.0);
  input->SetOrigin(-10, 5, 3);
  const int first[3] = { 4, 3, 2 };
  const int last[3] = { 13, 11, 9 };
  double center[3];
  double size[3];
  // With half a voxel of margin the box is 10 by 9 by 8 voxels, or 10 by 13.5 by 16 mm. The
  // resampling grid then falls on the input's voxel centres, which is what lets both rows share
  // one expectation.
  VoxelRangeBox(input, first, last, 0.5, center, size);
  vtkKSDLMarkupsROINode* roi = AddROI(scene, center, size);
  vtkKSDLCropVolumeParametersNode* parameters = AddParameters(scene, input, roi, voxelBased);
  parameters->SetInterpolationMode(vtkKSDLCropVolumeParametersNode::InterpolationNearestNeighbor);
  QCOMPARE(logic->Apply(parameters), 0);
  vtkKSDLVolumeNode* output = parameters->GetOutputVolumeNode();
  // The output has to be of the input's class; a scalar volume node would not do for three
  // components.
  QVERIFY(vtkKSDLVectorVolumeNode::SafeDownCast(output));
  vtkImageData* cropped = output->GetImageData();
  QCOMPARE(cropped->GetNumberOfScalarComponents(), 3);
  int dims[3];
  cropped->GetDimensions(dims);
  for (int a = 0; a < 3; ++a)
  {
    QCOMPARE(dims[a], last[a] - first[a] + 1);
  }
  for (int k = 0; k < dims[2]; ++k)
  {
    for (int j = 0; j < dims[1]; ++j)
    {
      for (int i = 0; i < dims[0]; ++i)
      {
        for (int c = 0; c < 3; ++c)
        {
          QCOMPARE(cropped->GetScalarComponentAsDouble(i, j, k, c),
            image->GetScalarComponentAsDouble(i + first[0], j + first[1], k + first[2], c));
        }
      }
    }
  }
}

//-----------------------------------------------------------------------------
void vtkTarnelCropVolumeLogicTester::interpolatedGeometry_data()
{
  QTest::addColumn<QVector<double>>("inputSpacing");
  QTest::addColumn<QVector<double>>("roiSize");
  QTest::addColumn<double>("scale");
  QTest::addColumn<bool>("isotropic");
  QTest::addColumn<QVector<int>>("dims");
  QTest::addColumn<QVector<double>>("spacing");
  // Voxels per axis are the box size over the output spacing: 10 / 1, 20 / 1 and 30 / 2 give 10,
  // 20 and 15.
  QTest::newRow("same spacing") << QVector<double>{ 1, 1, 2 } << QVector<double>{ 10, 20, 30 } << 1.0 << false
                                << QVector<int>{ 10, 20, 15 } << QVector<double>{ 1, 1, 2 };
  // On the third axis 30 / 4 is 7.5, which is rounded up to 8. The grid is then 32 mm long on a
  // box of 30 mm, and the spacing stays at 4.
  QTest::newRow("scale 2") << QVector<double>{ 1, 1, 2 } << QVector<double>{ 10, 20, 30 } << 2.0 << false
                           << QVector<int>{ 5, 10, 8 } << QVector<double>{ 2, 2, 4 };
  // The smallest spacing, 0.5, is used on all three axes, giving 20, 40 and 60 voxels.
  QTest::newRow("isotropic") << QVector<double>{ 0.5, 1, 2 } << QVector<double>{ 10, 20, 30 } << 1.0 << true
                             << QVector<int>{ 20, 40, 60 } << QVector<double>{ 0.5, 0.5, 0.5 };
  // Here 0.2 / 1 rounds to 0, but an axis has at least one voxel.
  QTest::newRow("tiny box") << QVector<double>{ 1, 1, 1 } << QVector<double>{ 0.2, 0.2, 0.2 } << 1.0 << false
                            << QVector<int>{ 1, 1, 1 } << QVector<double>{ 1, 1, 1 };
}

//-----------------------------------------------------------------------------
void vtkTarnelCropVolumeLogicTester::interpolatedGeometry()
{
  QFETCH(QVector<double>, inputSpacing);
  QFETCH(QVector<double>, roiSize);
  QFETCH(double, scale);
  QFETCH(bool, isotropic);
  QFETCH(QVector<int>, dims);
  QFETCH(QVector<double>, spacing);
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  scene->AddNode(volume);
  vtkNew<vtkImageData> image;
  image->SetDimensions(30, 30, 30);
  // AllocateScalars leaves the voxels unset, which does not matter here: the test looks at the
  // geometry and reads no voxel value.
  image->AllocateScalars(VTK_SHORT, 1);
  volume->SetAndObserveImageData(image);
  volume->SetSpacing(inputSpacing.data());
  const double center[3] = { 3, 4, 5 };
  vtkKSDLMarkupsROINode* roi = AddROI(scene, center, roiSize.data());
  int extent[6];
  double outputSpacing[3];
  QVERIFY(
    vtkTarnelCropVolumeLogic::GetInterpolatedCropOutputGeometry(roi, volume, isotropic, scale, extent, outputSpacing));
  for (int i = 0; i < 3; ++i)
  {
    QCOMPARE(extent[2 * i], 0);
    // The extent holds the last index, so one is added to compare it with a number of voxels.
    QCOMPARE(extent[2 * i + 1] + 1, dims[i]);
    QVERIFY(std::fabs(outputSpacing[i] - spacing[i]) < 1e-12);
  }
  // The grid is centred on the box.
  vtkNew<vtkMatrix4x4> ijkToWorld;
  QVERIFY(
    vtkTarnelCropVolumeLogic::GetInterpolatedCropOutputIJKToWorld(roi, volume, isotropic, scale, extent, ijkToWorld));
  // The middle of the index range need not be a whole index: 0 to 7 has its middle at 3.5. It must
  // fall on the box's centre, so a grid of 32 mm reaches 1 mm past each end of a 30 mm box.
  const double middle[4] = { 0.5 * extent[1], 0.5 * extent[3], 0.5 * extent[5], 1.0 };
  double world[4];
  ijkToWorld->MultiplyPoint(middle, world);
  for (int i = 0; i < 3; ++i)
  {
    QVERIFY(std::fabs(world[i] - center[i]) < 1e-9);
  }
}

//-----------------------------------------------------------------------------
void vtkTarnelCropVolumeLogicTester::fitAndSnapTheBox()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelCropVolumeLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLScalarVolumeNode* input = ReadMRI(scene);
  QVERIFY(input);
  const double center[3] = { 1.3, 2.7, -3.1 };
  const double size[3] = { 11.1, 12.6, 9.7 };
  vtkKSDLMarkupsROINode* roi = AddROI(scene, center, size);
  vtkKSDLCropVolumeParametersNode* parameters = AddParameters(scene, input, roi, true);

  // Fitted: the box is the volume's bounds (voxel edges included).
  parameters->SetFitROIMode(vtkKSDLCropVolumeParametersNode::FitROIKeepOrientation);
  QVERIFY(vtkTarnelCropVolumeLogic::FitROI(parameters));
  double volumeBounds[6];
  input->GetRASBounds(volumeBounds);
  double roiBounds[6];
  roi->GetRASBounds(roiBounds);
  for (int i = 0; i < 6; ++i)
  {
    QVERIFY(std::fabs(volumeBounds[i] - roiBounds[i]) < 1e-9);
  }
  int extent[6];
  QVERIFY(vtkTarnelCropVolumeLogic::GetVoxelBasedCropOutputExtent(roi, input, extent, false));
  int inputExtent[6];
  input->GetImageData()->GetExtent(inputExtent);
  for (int i = 0; i < 6; ++i)
  {
    // A box fitted to the volume crops nothing away, so the range is the input's whole extent.
    QCOMPARE(extent[i], inputExtent[i]);
  }

  // Snapped: the faces move out to the next voxel boundaries.
  roi->SetCenter(center);
  // The fit above replaced the box, so the uneven centre and size are set again before snapping.
  roi->SetSize(size);
  QVERIFY(vtkTarnelCropVolumeLogic::SnapROIToVoxelGrid(parameters));
  vtkNew<vtkMatrix4x4> rasToIJK;
  input->GetRASToIJKMatrix(rasToIJK);
  roi->GetRASBounds(roiBounds);
  // The lowest and the highest corner together touch all six faces, so two corners are enough.
  for (int corner = 0; corner < 2; ++corner)
  {
    const double p[4] = { roiBounds[corner], roiBounds[2 + corner], roiBounds[4 + corner], 1.0 };
    double ijk[4];
    rasToIJK->MultiplyPoint(p, ijk);
    for (int a = 0; a < 3; ++a)
    {
      // Voxel boundaries lie half-way between whole indices, as at 41.5. Taking the floor keeps
      // the fraction positive for negative indices too: -3.5 gives 0.5.
      const double fraction = ijk[a] - std::floor(ijk[a]);
      QVERIFY2(std::fabs(fraction - 0.5) < 1e-6, qPrintable(QString("axis %1 at %2").arg(a).arg(ijk[a])));
    }
  }
  double snappedSize[3];
  roi->GetSize(snappedSize);
  for (int a = 0; a < 3; ++a)
  {
    // Faces move outwards when snapped, so no side may end up shorter than it was.
    QVERIFY(snappedSize[a] >= size[a] - 1e-9);
  }

  // A volume with turned axes: fitting along its axes puts the box under a
  // transform that turns it, and the box is then aligned with the volume.
  vtkNew<vtkMatrix4x4> turned;
  vtkNew<vtkTransform> rotation;
  rotation->RotateY(25);
  // The turn goes into the volume's own axes, not into a parent transform, so the box, still along
  // the world's axes, no longer matches them.
  input->ApplyTransformMatrix(rotation->GetMatrix());
  QVERIFY(!vtkTarnelCropVolumeLogic::IsROIAlignedWithInputVolume(parameters));
  parameters->SetFitROIMode(vtkKSDLCropVolumeParametersNode::FitROIAlignToVolume);
  QVERIFY(vtkTarnelCropVolumeLogic::FitROI(parameters));
  QVERIFY(roi->GetParentTransformNode());
  QVERIFY(vtkTarnelCropVolumeLogic::IsROIAlignedWithInputVolume(parameters));
  QVERIFY(vtkTarnelCropVolumeLogic::GetVoxelBasedCropOutputExtent(roi, input, extent, false));
  for (int i = 0; i < 6; ++i)
  {
    // Volume and box are now turned alike, so the range is again the full extent read before the
    // turn.
    QCOMPARE(extent[i], inputExtent[i]);
  }
  // Along the world's axes: out of the transform again.
  parameters->SetFitROIMode(vtkKSDLCropVolumeParametersNode::FitROIAlignToWorld);
  QVERIFY(vtkTarnelCropVolumeLogic::FitROI(parameters));
  QVERIFY(!roi->GetParentTransformNode());
  // The box has left the transform while the volume keeps its turned axes, so they disagree again.
  QVERIFY(!vtkTarnelCropVolumeLogic::IsROIAlignedWithInputVolume(parameters));
}

//-----------------------------------------------------------------------------
void vtkTarnelCropVolumeLogicTester::applyMakesAndReusesTheOutput()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelCropVolumeLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLScalarVolumeNode* input = ReadMRI(scene);
  QVERIFY(input);
  const double size[3] = { 20, 20, 20 };
  vtkKSDLMarkupsROINode* roi = AddCentredROI(scene, input, size);
  vtkKSDLCropVolumeParametersNode* parameters = AddParameters(scene, input, roi, false);
  // Counted before the first crop, so the checks below can tell that one volume was added and that
  // the second crop added none.
  const int volumes = scene->GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode");
  // The input shown with the automatic window/level of the whole head: the
  // crop (a box inside the brain) is shown with the same, not with one
  // computed again from its own voxels.
  input->CreateDefaultDisplayNodes();
  auto* inputDisplay = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(input->GetDisplayNode());
  QVERIFY(inputDisplay);
  inputDisplay->SetAutoWindowLevel(1);
  // Read after automatic window/level is switched on, so these are the values that switch produced
  // for the whole head.
  const double inputWindow = inputDisplay->GetWindow(), inputLevel = inputDisplay->GetLevel();
  QCOMPARE(logic->Apply(parameters), 0);
  vtkKSDLVolumeNode* output = parameters->GetOutputVolumeNode();
  QVERIFY(output);
  // The name is made from the input's name, which ReadMRI sets to T1.
  QCOMPARE(QString(output->GetName()), QString("T1 cropped"));
  QVERIFY(output->GetDisplayNode());
  auto* outputDisplay = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(output->GetDisplayNode());
  QVERIFY(outputDisplay && outputDisplay != inputDisplay);
  QCOMPARE(outputDisplay->GetWindow(), inputWindow);
  QCOMPARE(outputDisplay->GetLevel(), inputLevel);
  // With the automatic setting left on, the output could work out a window from its own voxels and
  // lose the copied one.
  QCOMPARE(outputDisplay->GetAutoWindowLevel(), 0);
  // An unset colour node becomes an empty text on either side, so two displays without one count
  // as equal.
  QCOMPARE(QString(outputDisplay->GetColorNodeID() ? outputDisplay->GetColorNodeID() : ""),
    QString(inputDisplay->GetColorNodeID() ? inputDisplay->GetColorNodeID() : ""));
  QVERIFY(logic->GetLastErrorMessage().empty());
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode"), volumes + 1);
  // Again into the same output, with a larger box.
  const double larger[3] = { 40, 40, 40 };
  roi->SetSize(larger);
  QCOMPARE(logic->Apply(parameters), 0);
  // The node must be the same one, not merely an equal one, so that views and other nodes
  // referring to it keep their volume.
  QCOMPARE(parameters->GetOutputVolumeNode(), output);
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode"), volumes + 1);
  int dims[3];
  output->GetImageData()->GetDimensions(dims);
  double spacing[3];
  input->GetSpacing(spacing);
  // At scale 1 the count is 40 mm over the input's spacing, rounded to the nearest: a spacing of
  // 1.2 would give 33.
  QCOMPARE(dims[0], int(std::floor(40 / spacing[0] + 0.5)));
}

//-----------------------------------------------------------------------------
void vtkTarnelCropVolumeLogicTester::badInputChangesNothing_data()
{
  // The texts in this column pick the branches in the test below. A misspelt one would set up no
  // problem at all, and the test would then fail because Apply succeeds.
  QTest::addColumn<QString>("problem");
  QTest::addColumn<bool>("voxelBased");
  QTest::newRow("copying, ROI outside the volume") << "outside" << true;
  QTest::newRow("resampling, ROI outside the volume") << "outside" << false;
  QTest::newRow("no ROI") << "no ROI" << false;
  QTest::newRow("no input") << "no input" << true;
  QTest::newRow("input without voxels") << "empty input" << false;
  QTest::newRow("output of another class") << "vector output" << false;
  QTest::newRow("output is the input") << "same output" << true;
}

//-----------------------------------------------------------------------------
void vtkTarnelCropVolumeLogicTester::badInputChangesNothing()
{
  QFETCH(QString, problem);
  QFETCH(bool, voxelBased);
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelCropVolumeLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLScalarVolumeNode* input = ReadMRI(scene);
  QVERIFY(input);
  double bounds[6];
  input->GetRASBounds(bounds);
  const double inside[3] = { 0.5 * (bounds[0] + bounds[1]), 0.5 * (bounds[2] + bounds[3]),
    0.5 * (bounds[4] + bounds[5]) };
  // The centre lies 100 mm past the upper R bound and the box reaches 5 mm from it, so 95 mm
  // remain between box and volume.
  const double outside[3] = { bounds[1] + 100, inside[1], inside[2] };
  const double size[3] = { 10, 10, 10 };
  vtkKSDLMarkupsROINode* roi = AddROI(scene, problem == "outside" ? outside : inside, size);
  // The volume given to the crop is kept apart from the one read, so that the time stamp of a real
  // volume can be checked even when the crop gets none.
  vtkKSDLVolumeNode* used = input;
  if (problem == "no input")
  {
    used = nullptr;
  }
  else if (problem == "empty input")
  {
    used = vtkKSDLVolumeNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "empty"));
  }
  vtkKSDLCropVolumeParametersNode* parameters =
    AddParameters(scene, used, problem == "no ROI" ? nullptr : roi, voxelBased);
  vtkKSDLNode* output = nullptr;
  if (problem == "vector output")
  {
    // The input is a scalar volume, so a vector volume cannot take its crop.
    output = scene->AddNewNodeByClass("vtkKSDLVectorVolumeNode", "vector");
  }
  else if (problem == "same output")
  {
    output = input;
  }
  parameters->SetOutputVolumeNodeID(output ? output->GetID() : nullptr);
  // Taken after all nodes are set up, so whatever is added or changed from here on is the work of
  // Apply.
  const int nodes = scene->GetNumberOfNodes();
  const vtkMTimeType inputTime = input->GetMTime();
  // The errors are expected here. The switch is global to the process, so it is turned on again
  // right after the call.
  vtkObject::GlobalWarningDisplayOff();
  QCOMPARE(logic->Apply(parameters), 1);
  vtkObject::GlobalWarningDisplayOn();
  QVERIFY(!logic->GetLastErrorMessage().empty());
  QCOMPARE(scene->GetNumberOfNodes(), nodes);
  // The output reference must be what it was: null if none was set, otherwise the same node. A
  // failed crop must not leave a half-made volume behind or referenced.
  QCOMPARE(parameters->GetOutputVolumeNode(), vtkKSDLVolumeNode::SafeDownCast(output));
  QCOMPARE(input->GetMTime(), inputTime);
}

//-----------------------------------------------------------------------------
void vtkTarnelCropVolumeLogicTester::reorientation()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelCropVolumeLogic> logic;
  logic->SetKSDLScene(scene);
  vtkKSDLScalarVolumeNode* input = ReadMRI(scene);
  QVERIFY(input);
  // Reorientation concerns the input volume alone, so no box is given.
  vtkKSDLCropVolumeParametersNode* parameters = AddParameters(scene, input, nullptr, false);
  vtkNew<vtkMatrix4x4> before;
  input->GetIJKToRASMatrix(before);
  QVERIFY(!logic->GetReorientTransformNode(parameters));
  QVERIFY(logic->ReorientVolumeStart(parameters));
  vtkKSDLTransformNode* transform = logic->GetReorientTransformNode(parameters);
  QVERIFY(transform);
  // Starting puts the volume under a transform; while that lasts the turn is a preview and the
  // volume's own axes are untouched.
  QCOMPARE(input->GetParentTransformNode(), transform);
  // Cancelled: as before, the transform is gone.
  QVERIFY(logic->ReorientVolumeEnd(parameters, false));
  QVERIFY(!logic->GetReorientTransformNode(parameters));
  QVERIFY(!input->GetParentTransformNode());
  // The transform has to be gone from the scene, not merely detached from the volume. The scene
  // held none before the start, so the count is 0.
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLLinearTransformNode"), 0);
  // Applied: the volume's axes turn.
  QVERIFY(logic->ReorientVolumeStart(parameters));
  vtkNew<vtkTransform> rotation;
  rotation->RotateZ(90);
  logic->GetReorientTransformNode(parameters)->SetMatrixTransformToParent(rotation->GetMatrix());
  QVERIFY(logic->ReorientVolumeEnd(parameters, true));
  QVERIFY(!input->GetParentTransformNode());
  vtkNew<vtkMatrix4x4> after;
  input->GetIJKToRASMatrix(after);
  vtkNew<vtkMatrix4x4> expected;
  // The rotation acts after the voxel-to-world step, hence on the left. It turns about the world's
  // origin, so the volume's origin moves as well: (10, 0, 0) goes to (0, 10, 0).
  vtkMatrix4x4::Multiply4x4(rotation->GetMatrix(), before, expected);
  for (int r = 0; r < 4; ++r)
  {
    for (int c = 0; c < 4; ++c)
    {
      QVERIFY(std::fabs(after->GetElement(r, c) - expected->GetElement(r, c)) < 1e-9);
    }
  }
  vtkObject::GlobalWarningDisplayOff();
  // The first end removed the transform, so ending again without a new start must be refused.
  QVERIFY(!logic->ReorientVolumeEnd(parameters, true));
  vtkObject::GlobalWarningDisplayOn();
}

//-----------------------------------------------------------------------------
void vtkTarnelCropVolumeLogicTester::parametersNodeStoredForm()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelCropVolumeLogic> logic;
  logic->SetKSDLScene(scene);
  // Giving the logic a scene registers the node class, which a scene needs to create such nodes
  // from a stored file.
  QVERIFY(scene->IsNodeClassRegistered("vtkKSDLCropVolumeParametersNode"));
  vtkNew<vtkKSDLCropVolumeParametersNode> parameters;
  // Defaults.
  QVERIFY(!parameters->GetVoxelBased());
  QCOMPARE(parameters->GetInterpolationMode(), int(vtkKSDLCropVolumeParametersNode::InterpolationLinear));
  QCOMPARE(parameters->GetSpacingScaling(), 1.0);
  QCOMPARE(parameters->GetFillValue(), 0.0);
  QCOMPARE(parameters->GetFitROIMode(), int(vtkKSDLCropVolumeParametersNode::FitROIAlignToVolume));
  // Each setting gets a value other than its default, so an attribute lost on writing or reading
  // would show up as the default at the end.
  parameters->SetVoxelBased(true);
  parameters->SetInterpolationMode(vtkKSDLCropVolumeParametersNode::InterpolationBSpline);
  parameters->SetIsotropicSpacing(true);
  parameters->SetSpacingScaling(0.35);
  parameters->SetFillValue(-1024.5);
  parameters->SetFitROIMode(vtkKSDLCropVolumeParametersNode::FitROIKeepOrientation);
  // Values out of range are refused.
  vtkObject::GlobalWarningDisplayOff();
  // Each value breaks its setter's range: 9 is above 4, a scale must be greater than 0, and -1 is
  // below 0. The checks after it expect the earlier values to be still there.
  parameters->SetInterpolationMode(9);
  parameters->SetSpacingScaling(0.0);
  parameters->SetFitROIMode(-1);
  vtkObject::GlobalWarningDisplayOn();
  QCOMPARE(parameters->GetInterpolationMode(), int(vtkKSDLCropVolumeParametersNode::InterpolationBSpline));
  QCOMPARE(parameters->GetSpacingScaling(), 0.35);
  QCOMPARE(parameters->GetFitROIMode(), int(vtkKSDLCropVolumeParametersNode::FitROIKeepOrientation));

  std::ostringstream xml;
  parameters->WriteXML(xml, 0);
  // Back through the attribute list as the scene reader gives it.
  QStringList words;
  // Finds name="value" pairs, the value running up to the next quote. Attributes written by the
  // base class are picked up too and handed back with the rest.
  QRegularExpression attribute("(\\w+)=\"([^\"]*)\"");
  auto matches = attribute.globalMatch(QString::fromStdString(xml.str()));
  std::vector<std::string> texts;
  while (matches.hasNext())
  {
    auto match = matches.next();
    texts.push_back(match.captured(1).toStdString());
    texts.push_back(match.captured(2).toStdString());
  }
  std::vector<const char*> atts;
  // The pointers are taken in a second pass, after the last text is stored: growing the vector
  // could move the strings and leave earlier pointers invalid. The loop variable must be a
  // reference for the same reason, as a copy would be gone after each round.
  for (const std::string& text : texts)
  {
    atts.push_back(text.c_str());
  }
  // ReadXMLAttributes finds the end of the list by this null; without it the loop would run past
  // the array.
  atts.push_back(nullptr);
  vtkNew<vtkKSDLCropVolumeParametersNode> read;
  read->ReadXMLAttributes(atts.data());
  QVERIFY(read->GetVoxelBased());
  QCOMPARE(read->GetInterpolationMode(), int(vtkKSDLCropVolumeParametersNode::InterpolationBSpline));
  QVERIFY(read->GetIsotropicSpacing());
  QCOMPARE(read->GetSpacingScaling(), 0.35);
  QCOMPARE(read->GetFillValue(), -1024.5);
  QCOMPARE(read->GetFitROIMode(), int(vtkKSDLCropVolumeParametersNode::FitROIKeepOrientation));
}

// This main creates an application object without a GUI, so the tests run without a display.
QTEST_GUILESS_MAIN(vtkTarnelCropVolumeLogicTester)
#include "vtkTarnelCropVolumeLogicTest.moc"
