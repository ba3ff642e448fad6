// Tests of the volume display nodes' image pipelines: images without scalars,
// the magnitude of vector volumes and their colours, and the invariants of
// tensor volumes computed in one parallel pass.

#include "vtkKSDLDiffusionTensorVolumeDisplayNode.h"
#include "vtkKSDLDiffusionTensorVolumeNode.h"
#include "vtkKSDLDiffusionWeightedVolumeDisplayNode.h"
#include "vtkKSDLLabelMapVolumeDisplayNode.h"
#include "vtkKSDLScalarVolumeDisplayNode.h"
#include "vtkKSDLScalarVolumeNode.h"
#include "vtkKSDLScene.h"
#include "vtkKSDLVectorVolumeDisplayNode.h"
#include "vtkKSDLVectorVolumeNode.h"

#include <vtkAlgorithmOutput.h>
#include <vtkDoubleArray.h>
#include <vtkExecutive.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkInformation.h>
#include <vtkPointData.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>
#include <vtkStreamingDemandDrivenPipeline.h>
#include <vtkTrivialProducer.h>
#include <vtkUnsignedCharArray.h>

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
/// A 4 x 4 x 3 image whose voxels hold only point-data tensors (what a
/// tensor file gives): voxel i holds diag(3 + i % 5, 1, 1).
vtkSmartPointer<vtkImageData> TensorOnlyImage()
{
  // Dimensions are set but AllocateScalars is not called, so the 48 points exist while the point
  // data has no scalar array. The tests for images without scalars depend on that.
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(4, 4, 3);
  vtkNew<vtkFloatArray> tensors;
  tensors->SetName("tensors");
  // The component count has to come before the tuple count, because the array sizes its storage as
  // tuples times components, here 48 * 9 values.
  tensors->SetNumberOfComponents(9);
  tensors->SetNumberOfTuples(image->GetNumberOfPoints());
  for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i)
  {
    // The nine values fill the 3 x 3 matrix, with the diagonal at indices 0, 4 and 8. Voxel 0 gets
    // diag(3, 1, 1) and voxel 4 gets diag(7, 1, 1), so the anisotropy differs between voxels and
    // its range is not a single point.
    const double t[9] = { 3.0 + i % 5, 0, 0, 0, 1, 0, 0, 0, 1 };
    tensors->SetTuple(i, t);
  }
  image->GetPointData()->SetTensors(tensors);
  return image;
}

// Makes the display node for a class name from a test row. A name matching none of the branches
// leaves the pointer null, so the caller checks the result before using it.
vtkSmartPointer<vtkKSDLVolumeDisplayNode> NewDisplayNode(const QString& className)
{
  vtkSmartPointer<vtkKSDLVolumeDisplayNode> node;
  if (className == "vtkKSDLScalarVolumeDisplayNode")
  {
    node = vtkSmartPointer<vtkKSDLScalarVolumeDisplayNode>::New();
  }
  else if (className == "vtkKSDLVectorVolumeDisplayNode")
  {
    node = vtkSmartPointer<vtkKSDLVectorVolumeDisplayNode>::New();
  }
  else if (className == "vtkKSDLDiffusionWeightedVolumeDisplayNode")
  {
    node = vtkSmartPointer<vtkKSDLDiffusionWeightedVolumeDisplayNode>::New();
  }
  else if (className == "vtkKSDLLabelMapVolumeDisplayNode")
  {
    node = vtkSmartPointer<vtkKSDLLabelMapVolumeDisplayNode>::New();
  }
  else if (className == "vtkKSDLDiffusionTensorVolumeDisplayNode")
  {
    node = vtkSmartPointer<vtkKSDLDiffusionTensorVolumeDisplayNode>::New();
  }
  return node;
}

/// A scalar volume display node telling which of its image stages exist.
class vtkTestStagesScalarVolumeDisplayNode : public vtkKSDLScalarVolumeDisplayNode
{
public:
  // Declared here and defined by vtkStandardNewMacro below. Instances come from New(), which
  // vtkNew calls as well.
  static vtkTestStagesScalarVolumeDisplayNode* New();
  vtkTypeMacro(vtkTestStagesScalarVolumeDisplayNode, vtkKSDLScalarVolumeDisplayNode);
  // Looks at the inherited member pointer and does not go through a getter, so that asking the
  // question cannot itself create the stage.
  bool HasFirstComponentStage() const { return this->ExtractFirstComponent != nullptr; }
  // True once all three stages exist together. Like the check above it reads pointers only and
  // leaves the node as it was.
  bool HasOutputStages() const
  {
    return this->MapToWindowLevelColors != nullptr && this->Threshold != nullptr && this->AppendComponents != nullptr;
  }
};
vtkStandardNewMacro(vtkTestStagesScalarVolumeDisplayNode);
} // namespace

// Qt Test runs the private slots as test functions, in the order they are declared. A slot named
// with the suffix _data is not a test: it fills the table for the slot of the same name, which
// then runs once per row. Each test builds its own images, producers and nodes, so no state passes
// between them through this class.
class vtkKSDLVolumeDisplayNodesTester : public QObject
{
  Q_OBJECT
private slots:
  void imageWithoutScalars_data();
  void imageWithoutScalars();
  void scalarVolumeOfTensorsInScene();
  void autoWindowLevelFollowsEachImage_data();
  void autoWindowLevelFollowsEachImage();
  void autoWindowLevelLeavesThePipelineUnrun();
  void vectorMagnitude_data();
  void vectorMagnitude();
  void vectorVolumeShowsColorsByDefault_data();
  void vectorVolumeShowsColorsByDefault();
  void tensorInvariantsOfEveryVoxel_data();
  void tensorInvariantsOfEveryVoxel();
  void tensorInvariantsAgreeWithTheirDefinitions_data();
  void tensorInvariantsAgreeWithTheirDefinitions();
  void tensorPassRunsOnlyOnChange();
  void thresholdKeepsTheRangeShown_data();
  void thresholdKeepsTheRangeShown();
  void imageStagesMadeWhenNeeded_data();
  void imageStagesMadeWhenNeeded();
};

//----------------------------------------------------------------------------
void vtkKSDLVolumeDisplayNodesTester::imageWithoutScalars_data()
{
  // The columns must be declared before the first row, and QFETCH later looks them up by exactly
  // these names and types.
  QTest::addColumn<QString>("className");
  QTest::addColumn<bool>("shows");
  QTest::newRow("scalar") << "vtkKSDLScalarVolumeDisplayNode" << false;
  QTest::newRow("vector") << "vtkKSDLVectorVolumeDisplayNode" << false;
  QTest::newRow("diffusion-weighted") << "vtkKSDLDiffusionWeightedVolumeDisplayNode" << false;
  QTest::newRow("label map") << "vtkKSDLLabelMapVolumeDisplayNode" << false;
  // The one row that expects a picture: this display node derives its scalars from the tensors,
  // while the others need scalars already in the image.
  QTest::newRow("tensor") << "vtkKSDLDiffusionTensorVolumeDisplayNode" << true;
}

void vtkKSDLVolumeDisplayNodesTester::imageWithoutScalars()
{
  QFETCH(QString, className);
  QFETCH(bool, shows);
  vtkSmartPointer<vtkKSDLVolumeDisplayNode> display = NewDisplayNode(className);
  QVERIFY(display);
  // The cast gives null when the node is not a scalar display. The level checks are then skipped
  // and the pipeline checks still run.
  vtkKSDLScalarVolumeDisplayNode* scalarDisplay = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(display);
  if (scalarDisplay)
  {
    // Automatic levels go off first so that they cannot replace the 17 and 5 set next. Those two
    // values serve as markers: finding them later proves that nothing recalculated the levels.
    scalarDisplay->SetAutoWindowLevel(0);
    scalarDisplay->SetWindowLevel(17.0, 5.0);
  }
  vtkSmartPointer<vtkImageData> image = TensorOnlyImage();
  vtkNew<vtkTrivialProducer> producer;
  producer->SetOutput(image);
  // The node is given an output port, not an image. The trivial producer wraps the existing image
  // so that it can be connected like the result of a filter.
  display->SetInputImageDataConnection(producer->GetOutputPort());
  if (scalarDisplay)
  {
    // The automatic levels run on what the node shows.
    scalarDisplay->SetAutoWindowLevel(1);
    scalarDisplay->SetAutoThreshold(1);
    // Calculates on request, after both automatic modes are on. With no scalars to read, it has to
    // return without touching the window, the level or the pipeline.
    scalarDisplay->CalculateAutoLevels();
  }
  // The input stays reachable even when the node has nothing to show for it, and it is the very
  // same object, not a copy.
  QCOMPARE(display->GetInputImageData(), image.GetPointer());
  if (!shows)
  {
    // Nothing to show: no output, no scalars, levels as they were.
    QVERIFY(!display->GetOutputImageDataConnection());
    QVERIFY(!display->GetOutputImageData());
    QVERIFY(!display->GetScalarImageDataConnection());
    QVERIFY(!display->GetScalarImageData());
    if (scalarDisplay)
    {
      QCOMPARE(scalarDisplay->GetWindow(), 17.0);
      QCOMPARE(scalarDisplay->GetLevel(), 5.0);
      // Starts at -1 so that the zeros checked below must have been written by the call, not left
      // over from the initial values.
      double range[2] = { -1, -1 };
      scalarDisplay->GetDisplayScalarRange(range);
      QCOMPARE(range[0], 0.0);
      QCOMPARE(range[1], 0.0);
    }
  }
  else
  {
    // The tensor display shows fractional anisotropy: levels follow it.
    vtkImageData* scalars = display->GetScalarImageData();
    QVERIFY(scalars && scalars->GetPointData()->GetScalars());
    double range[2];
    scalarDisplay->GetDisplayScalarRange(range);
    // Worked out for these voxels, fractional anisotropy runs from about 0.603 for diag(3, 1, 1)
    // to about 0.840 for diag(7, 1, 1), so the range has a width and stays inside 0 to 1.
    QVERIFY(range[1] > range[0]);
    QVERIFY(range[0] >= 0.0 && range[1] <= 1.0);
    QVERIFY(scalarDisplay->GetWindow() > 0.0 && scalarDisplay->GetWindow() <= 1.0);
    // With the automatic threshold on, the bounds are the two ends of the displayed range, so no
    // voxel falls outside them.
    QCOMPARE(scalarDisplay->GetLowerThreshold(), range[0]);
    QCOMPARE(scalarDisplay->GetUpperThreshold(), range[1]);
    vtkImageData* output = display->GetOutputImageData();
    QVERIFY(output);
    // The mapped output is RGBA, with the colour in the first three components and the threshold's
    // result in the fourth.
    QCOMPARE(output->GetNumberOfScalarComponents(), 4);
  }

  // Scalars arriving in the same image later are shown.
  vtkNew<vtkFloatArray> values;
  values->SetNumberOfTuples(image->GetNumberOfPoints());
  for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i)
  {
    values->SetValue(i, static_cast<float>(i));
  }
  image->GetPointData()->SetScalars(values);
  // The port is the same as before and only the image behind it has gained scalars. The node must
  // therefore look at the image again and not conclude from an unchanged port that there is still
  // nothing to show.
  display->SetInputImageDataConnection(producer->GetOutputPort());
  QVERIFY(display->GetOutputImageData());
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeDisplayNodesTester::scalarVolumeOfTensorsInScene()
{
  // A scalar volume given an image of tensors only: its default display
  // node with automatic window/level shows nothing and does not fail.
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  scene->AddNode(volume);
  // The display node exists before the volume has an image, so the image arrives at a node that
  // already has automatic window/level switched on.
  volume->CreateDefaultDisplayNodes();
  vtkKSDLScalarVolumeDisplayNode* display =
    vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
  QVERIFY(display);
  display->SetAutoWindowLevel(1);
  // The argument is a temporary smart pointer, which gives up its reference at the end of this
  // statement.
  volume->SetAndObserveImageData(TensorOnlyImage());
  // Called once more by hand, so both the arrival of the image and an explicit request are
  // exercised with no scalars present.
  display->CalculateAutoLevels();
  QVERIFY(!display->GetOutputImageData());
  QVERIFY(!display->GetScalarImageData());
  // The tensor volume's own display node shows the invariant.
  vtkNew<vtkKSDLDiffusionTensorVolumeNode> tensorVolume;
  scene->AddNode(tensorVolume);
  tensorVolume->CreateDefaultDisplayNodes();
  tensorVolume->SetAndObserveImageData(TensorOnlyImage());
  QVERIFY(tensorVolume->GetVolumeDisplayNode());
  QVERIFY(tensorVolume->GetVolumeDisplayNode()->GetOutputImageData());
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeDisplayNodesTester::autoWindowLevelFollowsEachImage_data()
{
  QTest::addColumn<int>("scalarType");
  QTest::newRow("short") << VTK_SHORT;
  QTest::newRow("float") << VTK_FLOAT;
}

void vtkKSDLVolumeDisplayNodesTester::autoWindowLevelFollowsEachImage()
{
  // Images shown in turn (a sequence played into one volume): each gets its
  // own automatic window/level, the same each time it comes back, and a new
  // one once its voxels change.
  QFETCH(int, scalarType);
  // Builds 24000 voxels that repeat a ramp of 1000 values, each value occurring 24 times. With
  // start 5000 and step 2 the values run from 5000 to 6998, which fits a short as well as a float.
  auto ramp = [scalarType](double start, double step) {
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(40, 30, 20);
    image->AllocateScalars(scalarType, 1);
    vtkDataArray* scalars = image->GetPointData()->GetScalars();
    for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i)
    {
      scalars->SetComponent(i, 0, start + step * (i % 1000));
    }
    return image;
  };
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  scene->AddNode(volume);
  volume->CreateDefaultDisplayNodes();
  vtkKSDLScalarVolumeDisplayNode* display =
    vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
  QVERIFY(display);
  display->SetAutoWindowLevel(1);
  vtkSmartPointer<vtkImageData> a = ramp(0, 1);
  vtkSmartPointer<vtkImageData> b = ramp(5000, 2);
  // Shows an image in the one volume and returns window and level as a pair. The image has to be
  // set before the calculation, since the calculation reads whatever the volume holds at that
  // time.
  auto show = [&](vtkImageData* image) {
    volume->SetAndObserveImageData(image);
    display->CalculateAutoLevels();
    return std::make_pair(display->GetWindow(), display->GetLevel());
  };
  const auto first = show(a);
  const auto second = show(b);
  // Image a spans 0 to 999, so its window must come close to 999 and its level close to the
  // middle, 499.5. The bounds leave room for a method that ignores a few extreme values.
  QVERIFY(first.first > 900 && first.first < 1000);
  QVERIFY(std::abs(first.second - 500) < 10);
  // Image b spans 5000 to 6998: a width of 1998 around a middle of 5999. Neither result could be
  // mistaken for that of image a.
  QVERIFY(second.first > 1800 && second.first < 2000);
  QVERIFY(std::abs(second.second - 6000) < 20);
  // Compared exactly, not within a tolerance: returning to an image must give identical doubles,
  // or the picture would flicker while a sequence is played in a loop.
  QVERIFY(show(a) == first);
  QVERIFY(show(b) == second);
  // A fresh display node finds the same values.
  vtkNew<vtkKSDLScalarVolumeNode> other;
  scene->AddNode(other);
  other->CreateDefaultDisplayNodes();
  vtkKSDLScalarVolumeDisplayNode* otherDisplay =
    vtkKSDLScalarVolumeDisplayNode::SafeDownCast(other->GetVolumeDisplayNode());
  otherDisplay->SetAutoWindowLevel(1);
  // The second volume shares image a with the first, but its display node has no earlier results
  // of its own to draw on.
  other->SetAndObserveImageData(a);
  otherDisplay->CalculateAutoLevels();
  QCOMPARE(otherDisplay->GetWindow(), first.first);
  QCOMPARE(otherDisplay->GetLevel(), first.second);
  // Voxels changed in place: computed anew.
  vtkDataArray* scalars = a->GetPointData()->GetScalars();
  for (vtkIdType i = 0; i < a->GetNumberOfPoints(); ++i)
  {
    // Maps 0..999 to 100..3097, which is 2997 wide with its middle at 1598.5. The checks below are
    // set around those numbers.
    scalars->SetComponent(i, 0, 3 * scalars->GetComponent(i, 0) + 100);
  }
  // SetComponent does not change the modification time. Without this call nothing would tell the
  // node that the voxels differ, and a result kept for the same image would still look valid.
  scalars->Modified();
  const auto changed = show(a);
  QVERIFY(changed.first > 2700 && changed.first < 3000);
  QVERIFY(std::abs(changed.second - 1600) < 30);
  // A replaced image at the address of a released one is not mistaken for it.
  b = nullptr;
  // The volume lets go of its current image too. Both releases come before the next ramp is built,
  // so the allocator is free to reuse the old memory for it.
  volume->SetAndObserveImageData(nullptr);
  vtkSmartPointer<vtkImageData> c = ramp(-3000, 1);
  const auto third = show(c);
  // The new ramp runs from -3000 to -2001, with its middle at -2500.5. A result remembered by
  // address alone would give a level near 6000 or 1600, far outside this tolerance.
  QVERIFY(std::abs(third.second - (-2500)) < 10);
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeDisplayNodesTester::autoWindowLevelLeavesThePipelineUnrun()
{
  // The automatic window/level of a volume no view shows reads the volume's
  // image as it stands: its producer's pipeline is not run, and holds no
  // request or extent information for it.
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  scene->AddNode(volume);
  vtkNew<vtkImageData> image;
  image->SetDimensions(16, 16, 16);
  image->AllocateScalars(VTK_SHORT, 1);
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i)
  {
    // The values are 0 to 99, so the expected window is just under 100 and the expected level is
    // near 49.5.
    scalars->SetComponent(i, 0, i % 100);
  }
  // Here the image is set before the display node is created, the reverse of the order in the
  // other scene tests.
  volume->SetAndObserveImageData(image);
  volume->CreateDefaultDisplayNodes();
  vtkKSDLScalarVolumeDisplayNode* display =
    vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
  QVERIFY(display);
  display->SetAutoWindowLevel(1);
  display->CalculateAutoLevels();
  QVERIFY(display->GetWindow() > 90 && display->GetWindow() < 100);
  QVERIFY(std::abs(display->GetLevel() - 50) < 2);
  // For one component the node returns the volume's own image object, so no filter and no copy
  // stands between them.
  QCOMPARE(display->GetScalarImageData(), image.GetPointer());
  vtkAlgorithm* producer = volume->GetImageDataConnection()->GetProducer();
  // Confirms that the volume feeds its image through a trivial producer, the object whose pipeline
  // information is examined next.
  QVERIFY(vtkTrivialProducer::SafeDownCast(producer));
  vtkInformation* outputInformation = producer->GetExecutive()->GetOutputInformation(0);
  // WHOLE_EXTENT is written into the output information when a pipeline answers an information
  // request. Its absence shows that no such request has reached this producer.
  QVERIFY(!outputInformation->Has(vtkStreamingDemandDrivenPipeline::WHOLE_EXTENT()));
  double range[2] = { 0, 0 };
  display->GetDisplayScalarRange(range);
  QCOMPARE(range[0], 0.0);
  // The displayed range covers the full 0 to 99, even where the automatic window is a little
  // narrower.
  QCOMPARE(range[1], 99.0);
  // Checked a second time because reading the scalar range is a separate path that could have run
  // the pipeline by itself.
  QVERIFY(!outputInformation->Has(vtkStreamingDemandDrivenPipeline::WHOLE_EXTENT()));
}

void vtkKSDLVolumeDisplayNodesTester::vectorMagnitude_data()
{
  QTest::addColumn<int>("scalarType");
  QTest::addColumn<int>("components");
  QTest::addColumn<int>("magnitudeType");
  // The expected magnitude type is float except for double input. An 8-bit result could not hold
  // the magnitude of (255, 255, 255), which is about 441.67.
  QTest::newRow("8-bit RGB") << VTK_UNSIGNED_CHAR << 3 << VTK_FLOAT;
  QTest::newRow("8-bit, 2 components") << VTK_UNSIGNED_CHAR << 2 << VTK_FLOAT;
  QTest::newRow("short vectors") << VTK_SHORT << 3 << VTK_FLOAT;
  QTest::newRow("float vectors") << VTK_FLOAT << 3 << VTK_FLOAT;
  QTest::newRow("double vectors") << VTK_DOUBLE << 3 << VTK_DOUBLE;
}

void vtkKSDLVolumeDisplayNodesTester::vectorMagnitude()
{
  QFETCH(int, scalarType);
  QFETCH(int, components);
  QFETCH(int, magnitudeType);
  // Voxel i holds (v, v, ..., v) with v = 255 for i even and i % 7 for i odd:
  // the largest magnitudes pass any 8-bit value.
  vtkNew<vtkImageData> image;
  image->SetDimensions(5, 4, 3);
  image->AllocateScalars(scalarType, components);
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  std::vector<double> expected;
  for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i)
  {
    // Voxel 0 holds 255, voxel 1 holds 1, and voxel 7 holds 0, so the data include a zero vector
    // as well as the largest ones.
    const double v = (i % 2 == 0) ? 255.0 : double(i % 7);
    for (int c = 0; c < components; ++c)
    {
      scalars->SetComponent(i, c, v);
    }
    // With three components voxel 0 gives about 441.67 and voxel 1 about 1.73.
    expected.push_back(std::sqrt(components * v * v));
  }
  vtkNew<vtkTrivialProducer> producer;
  producer->SetOutput(image);
  vtkNew<vtkKSDLVectorVolumeDisplayNode> display;
  // Scalar mode is chosen explicitly, because the 8-bit RGB row would otherwise be shown in its
  // own colours and not as a magnitude.
  display->SetVisualizationMode(vtkKSDLVectorVolumeDisplayNode::VisualizationModeScalar);
  display->SetInputImageDataConnection(producer->GetOutputPort());
  QVERIFY(!display->GetShowsColors());

  vtkImageData* magnitude = display->GetScalarImageData();
  QVERIFY(magnitude);
  QCOMPARE(magnitude->GetScalarType(), magnitudeType);
  QCOMPARE(magnitude->GetNumberOfScalarComponents(), 1);
  vtkDataArray* values = magnitude->GetPointData()->GetScalars();
  QCOMPARE(values->GetNumberOfTuples(), image->GetNumberOfPoints());
  for (vtkIdType i = 0; i < values->GetNumberOfTuples(); ++i)
  {
    // The relative part allows for float rounding, about 0.044 at 441.67. The absolute part is
    // needed where the expected value is 0: the relative tolerance vanishes there and the strict
    // comparison would reject even an exact match.
    QVERIFY2(std::abs(values->GetTuple1(i) - expected[i]) < 1e-4 * expected[i] + 1e-6,
      qPrintable(QString("voxel %1: %2, expected %3").arg(i).arg(values->GetTuple1(i)).arg(expected[i])));
  }
  // Window/level and automatic levels work on the magnitudes.
  const double largest = std::sqrt(components * 255.0 * 255.0);
  double range[2];
  display->GetDisplayScalarRange(range);
  QVERIFY(std::abs(range[1] - largest) < 1e-3);
  display->SetAutoWindowLevel(1);
  // A maximum above 255 can only come from the magnitudes, since the 8-bit components end at 255.
  // With two components the largest magnitude is about 360.6.
  QVERIFY2(display->GetWindowLevelMax() > 255.0, qPrintable(QString::number(display->GetWindowLevelMax())));
  // The automatic mode is turned off before the manual range is set, so that it cannot override
  // the window from 0 to the largest magnitude.
  display->SetAutoWindowLevel(0);
  display->SetWindowLevelMinMax(0.0, largest);
  vtkImageData* output = display->GetOutputImageData();
  QVERIFY(output);
  QCOMPARE(output->GetNumberOfScalarComponents(), 4);
  // Voxel 0 is at the top of the window (white), voxel 1 near the bottom.
  const unsigned char* top = static_cast<unsigned char*>(output->GetScalarPointer(0, 0, 0));
  const unsigned char* low = static_cast<unsigned char*>(output->GetScalarPointer(1, 0, 0));
  QVERIFY2(top[0] >= 250, qPrintable(QString::number(top[0])));
  // Voxel 1 has 1/255 of the largest magnitude whatever the number of components, so it maps to a
  // grey level of about 1.
  QVERIFY2(low[0] <= 5, qPrintable(QString::number(low[0])));
  // The threshold applies to the magnitudes too.
  display->SetAutoThreshold(0);
  // The band of one unit to each side of the largest magnitude admits the even voxels only. The
  // odd ones reach at most 6 * sqrt(3), about 10.4.
  display->SetThreshold(largest - 1.0, largest + 1.0);
  display->SetApplyThreshold(1);
  // The output is requested again after the threshold changed, so that the pipeline brings the
  // alpha component up to date before it is read.
  output = display->GetOutputImageData();
  QCOMPARE(static_cast<unsigned char*>(output->GetScalarPointer(0, 0, 0))[3], (unsigned char)255);
  QCOMPARE(static_cast<unsigned char*>(output->GetScalarPointer(1, 0, 0))[3], (unsigned char)0);
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeDisplayNodesTester::vectorVolumeShowsColorsByDefault_data()
{
  QTest::addColumn<int>("scalarType");
  QTest::addColumn<int>("components");
  QTest::addColumn<bool>("colors");
  // Colours need both 8-bit unsigned components and a count of three or four. The rows after the
  // first two each break one of these conditions.
  QTest::newRow("8-bit RGB") << VTK_UNSIGNED_CHAR << 3 << true;
  QTest::newRow("8-bit RGBA") << VTK_UNSIGNED_CHAR << 4 << true;
  QTest::newRow("8-bit, 2 components") << VTK_UNSIGNED_CHAR << 2 << false;
  QTest::newRow("16-bit RGB") << VTK_UNSIGNED_SHORT << 3 << false;
  QTest::newRow("float vectors") << VTK_FLOAT << 3 << false;
}

void vtkKSDLVolumeDisplayNodesTester::vectorVolumeShowsColorsByDefault()
{
  QFETCH(int, scalarType);
  QFETCH(int, components);
  QFETCH(bool, colors);
  // A vector volume made the usual way (default display node, then the
  // image): 8-bit colours show as colours, other vectors as magnitudes.
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLVectorVolumeNode> volume;
  scene->AddNode(volume);
  volume->CreateDefaultDisplayNodes();
  vtkNew<vtkImageData> image;
  image->SetDimensions(3, 2, 1);
  image->AllocateScalars(scalarType, components);
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i)
  {
    for (int c = 0; c < components; ++c)
    {
      // Gives every component of every voxel its own value, so a swapped component or voxel would
      // be noticed. The largest is 40 * 3 + 5 = 125, which fits in 8 bits.
      scalars->SetComponent(i, c, 40 * c + i);
    }
  }
  volume->SetAndObserveImageData(image);
  vtkKSDLVectorVolumeDisplayNode* display =
    vtkKSDLVectorVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
  QVERIFY(display);
  // The mode is RGB in every row, even where no colours are shown. The mode says what is wanted;
  // GetShowsColors says whether this image allows it.
  QCOMPARE(display->GetVisualizationMode(), int(vtkKSDLVectorVolumeDisplayNode::VisualizationModeRGB));
  QCOMPARE(display->GetShowsColors(), colors);
  vtkImageData* output = display->GetOutputImageData();
  QVERIFY(output);
  if (colors)
  {
    // The voxels' own colours.
    QCOMPARE(output->GetNumberOfScalarComponents(), components);
    // Point (2, 1, 0) of the 3 x 2 x 1 image is voxel 2 + 1 * 3 = 5, and its second component
    // holds 40 + 5 = 45.
    QCOMPARE(output->GetScalarComponentAsDouble(2, 1, 0, 1), 40.0 + 5);
  }
  else
  {
    // Grey levels of the magnitude.
    QCOMPARE(output->GetNumberOfScalarComponents(), 4);
    // The scalar image has one component even though the mapped output has four, because the
    // magnitude is taken before the window/level mapping.
    QCOMPARE(display->GetScalarImageData()->GetNumberOfScalarComponents(), 1);
  }
  // Scalar mode shows the magnitude of any image; the mode is saved.
  display->SetVisualizationMode(vtkKSDLVectorVolumeDisplayNode::VisualizationModeScalar);
  QVERIFY(!display->GetShowsColors());
  QCOMPARE(display->GetOutputImageData()->GetNumberOfScalarComponents(), 4);
  std::string xml;
  QVERIFY(scene->WriteToKSDL(xml));
  vtkNew<vtkKSDLScene> loaded;
  // Tells the scene to read from the string and not from a file. It has to be set before Import.
  loaded->SetLoadFromXMLString(1);
  loaded->SetSceneXMLString(xml);
  QVERIFY(loaded->Import());
  vtkKSDLVectorVolumeDisplayNode* reloaded =
    vtkKSDLVectorVolumeDisplayNode::SafeDownCast(loaded->GetFirstNodeByClass("vtkKSDLVectorVolumeDisplayNode"));
  QVERIFY(reloaded);
  // Scalar differs from the RGB mode a new node starts with, so this value can only have come from
  // the saved text.
  QCOMPARE(reloaded->GetVisualizationMode(), int(vtkKSDLVectorVolumeDisplayNode::VisualizationModeScalar));
}

//----------------------------------------------------------------------------
namespace
{
/// An image of random symmetric tensors (with a few isotropic, zero and
/// planar ones), held as point-data tensors of \a type or as 9 scalar
/// components.
vtkSmartPointer<vtkImageData> RandomTensorImage(int type, bool asScalars)
{
  auto image = vtkSmartPointer<vtkImageData>::New();
  // 17 * 13 * 11 = 2431 voxels, three different odd sizes, so a mix-up of axes would not go
  // unnoticed.
  image->SetDimensions(17, 13, 11);
  vtkSmartPointer<vtkDataArray> tensors;
  // CreateDataArray returns an object whose reference belongs to the caller. TakeReference adopts
  // it without adding another, which would leak the array.
  tensors.TakeReference(vtkDataArray::CreateDataArray(type));
  tensors->SetNumberOfComponents(9);
  tensors->SetNumberOfTuples(image->GetNumberOfPoints());
  // A fixed starting value makes each run and each row draw the same sequence, so a failing voxel
  // can be found again.
  unsigned int state = 12345u;
  // Each call advances the shared state, with unsigned arithmetic wrapping harmlessly on overflow.
  // The shift keeps the upper 24 bits, which are scaled to 0 up to but not including 1 and then to
  // -1 up to but not including 1.
  auto random = [&state]() {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / double(1u << 24) * 2.0 - 1.0;
  };
  for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i)
  {
    double t[9];
    // The first matching case wins, so voxel 0, which is divisible by all three numbers, is
    // isotropic, and so is voxel 31 * 37 = 1147.
    if (i % 31 == 0)
    {
      const double isotropic[9] = { 1, 0, 0, 0, 1, 0, 0, 0, 1 };
      std::copy(isotropic, isotropic + 9, t);
    }
    else if (i % 37 == 0)
    {
      std::fill(t, t + 9, 0.0);
    }
    else if (i % 41 == 0)
    {
      const double planar[9] = { 2, 0, 0, 0, 2, 0, 0, 0, 0.1 };
      std::copy(planar, planar + 9, t);
    }
    else
    {
      const double a = random(), b = random(), c = random();
      // With draws between -1 and 1 the diagonal entries stay positive: 1 to 3 here, 0.5 to 1.5
      // and 0.1 to 0.9 in the next two lines.
      t[0] = 2.0 + a;
      t[4] = 1.0 + 0.5 * b;
      t[8] = 0.5 + 0.4 * c;
      // One draw is written to both mirrored places, which is what keeps the tensor symmetric.
      t[1] = t[3] = 0.3 * random();
      t[2] = t[6] = 0.3 * random();
      t[5] = t[7] = 0.3 * random();
    }
    // The array converts to its own type. For short the fractions are cut off, so an off-diagonal
    // entry of 0.25 is stored as 0.
    tensors->SetTuple(i, t);
  }
  if (asScalars)
  {
    image->GetPointData()->SetScalars(tensors);
  }
  else
  {
    image->GetPointData()->SetTensors(tensors);
  }
  return image;
}
} // namespace

void vtkKSDLVolumeDisplayNodesTester::tensorInvariantsOfEveryVoxel_data()
{
  QTest::addColumn<int>("type");
  QTest::addColumn<bool>("asScalars");
  QTest::addColumn<bool>("sequential");
  QTest::newRow("float tensors") << VTK_FLOAT << false << false;
  QTest::newRow("double tensors") << VTK_DOUBLE << false << false;
  QTest::newRow("short tensors") << VTK_SHORT << false << false;
  QTest::newRow("float, 9 scalar components") << VTK_FLOAT << true << false;
  // The same data as the first row, run on a single thread, so that a result depending on how the
  // work is divided would show up.
  QTest::newRow("float tensors, one thread") << VTK_FLOAT << false << true;
}

void vtkKSDLVolumeDisplayNodesTester::tensorInvariantsOfEveryVoxel()
{
  QFETCH(int, type);
  QFETCH(bool, asScalars);
  QFETCH(bool, sequential);
  // The pass over the volume (on all cores, or on one) gives every voxel
  // exactly what the one-tensor functions give.
  struct BackendRestorer
  {
    // Remembers the backend in use when the object is made, which is before the test switches to
    // another one.
    std::string Backend = vtkSMPTools::GetBackend();
    // The backend is a global setting. Restoring it in the destructor covers the early returns of
    // QVERIFY and QFAIL too, so later rows and tests do not inherit the sequential one.
    ~BackendRestorer() { vtkSMPTools::SetBackend(this->Backend.c_str()); }
  } restorer;
  if (sequential)
  {
    // SetBackend reports whether the backend could be selected. The name is then compared as well,
    // so the row cannot pass while running on another backend.
    QVERIFY(vtkSMPTools::SetBackend("Sequential"));
    QCOMPARE(std::string(vtkSMPTools::GetBackend()), std::string("Sequential"));
  }
  vtkSmartPointer<vtkImageData> image = RandomTensorImage(type, asScalars);
  vtkDataArray* tensors = asScalars ? image->GetPointData()->GetScalars() : image->GetPointData()->GetTensors();
  vtkNew<vtkTrivialProducer> producer;
  producer->SetOutput(image);
  vtkNew<vtkKSDLDiffusionTensorVolumeDisplayNode> display;
  display->SetAutoWindowLevel(0);
  display->SetInputImageDataConnection(producer->GetOutputPort());
  int checked = 0;
  // One node goes through all invariants in turn, so this also checks that each change of
  // invariant replaces the previous result.
  for (int n = 0; n < vtkKSDLDiffusionTensorVolumeDisplayNode::GetNumberOfScalarInvariants(); ++n)
  {
    const int invariant = vtkKSDLDiffusionTensorVolumeDisplayNode::GetNthScalarInvariant(n);
    display->SetScalarInvariant(invariant);
    vtkImageData* scalars = display->GetScalarImageData();
    QVERIFY(scalars);
    vtkDataArray* values = scalars->GetPointData()->GetScalars();
    QVERIFY(values);
    // The pass stores float whatever the type of the tensors, including double.
    QCOMPARE(values->GetDataType(), VTK_FLOAT);
    QCOMPARE(values->GetNumberOfTuples(), image->GetNumberOfPoints());
    const bool colored = vtkKSDLDiffusionTensorVolumeDisplayNode::IsColorOrientationInvariant(invariant);
    vtkImageData* output = display->GetOutputImageData();
    QVERIFY(output);
    // Null for an invariant without colours; it is used only inside the branches that test the
    // colored flag.
    vtkDataArray* colors = colored ? output->GetPointData()->GetScalars() : nullptr;
    if (colored)
    {
      QVERIFY(colors);
      QCOMPARE(colors->GetNumberOfComponents(), 4);
      QCOMPARE(colors->GetNumberOfTuples(), image->GetNumberOfPoints());
    }
    for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i)
    {
      double t[9];
      // Reads back what the array really holds, not what was generated, so the expected value
      // starts from the same converted numbers as the pass.
      tensors->GetTuple(i, t);
      // The one-tensor function computes in double. Narrowing its result to float, as the stored
      // values are, makes an exact comparison possible. A NaN on either side also fails, since it
      // compares unequal to everything.
      const float expected =
        static_cast<float>(vtkKSDLDiffusionTensorVolumeDisplayNode::ComputeScalarInvariant(t, invariant));
      if (static_cast<float>(values->GetComponent(i, 0)) != expected)
      {
        QFAIL(qPrintable(QString("%1, voxel %2: %3, expected %4")
                           .arg(vtkKSDLDiffusionTensorVolumeDisplayNode::GetScalarInvariantAsString(invariant))
                           .arg(i)
                           .arg(values->GetComponent(i, 0))
                           .arg(expected)));
      }
      if (colored)
      {
        double rgb[3];
        QVERIFY(vtkKSDLDiffusionTensorVolumeDisplayNode::ComputeColorOrientation(t, invariant, rgb));
        for (int c = 0; c < 3; ++c)
        {
          // Colours are rounded to the nearest whole number, not cut off: a component of 0.5 gives
          // 127.5 and is stored as 128.
          QCOMPARE(colors->GetComponent(i, c), double(std::lround(255.0 * rgb[c])));
        }
        // Alpha is full for every voxel, the zero tensors included, because no threshold is
        // applied here.
        QCOMPARE(colors->GetComponent(i, 3), 255.0);
      }
      ++checked;
    }
  }
  // Confirms that the loops visited all 2431 voxels for each of the invariants.
  QCOMPARE(checked, vtkKSDLDiffusionTensorVolumeDisplayNode::GetNumberOfScalarInvariants() * 17 * 13 * 11);
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeDisplayNodesTester::tensorInvariantsAgreeWithTheirDefinitions_data()
{
  QTest::addColumn<QVector<double>>("tensor");
  QTest::addColumn<int>("invariant");
  QTest::addColumn<double>("expected");
  using Node = vtkKSDLDiffusionTensorVolumeDisplayNode;
  // Eigenvalues 3, 2, 1 along rotated axes (rotation by 30 degrees about z).
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  // With cosine squared 0.75 and sine squared 0.25 the upper block is 2.75, 0.433, 0.433, 2.25.
  // Its trace is 5 and its determinant 6, which gives the eigenvalues 3 and 2; the third, 1, lies
  // along z.
  const QVector<double> rotated = { 3 * c * c + 2 * s * s, (3 - 2) * c * s, 0, (3 - 2) * c * s, 3 * s * s + 2 * c * c,
    0, 0, 0, 1 };
  const double mean = 2.0;
  // The eigenvalues differ from their mean 2 by 1, 0 and -1, with squares adding up to 2, and
  // their own squares add up to 14. The result is sqrt(3 / 14), about 0.463.
  const double fa = std::sqrt(1.5) * std::sqrt(2.0) / std::sqrt(14.0);
  QTest::newRow("trace") << rotated << int(Node::Trace) << 6.0;
  QTest::newRow("mean diffusivity") << rotated << int(Node::MeanDiffusivity) << mean;
  QTest::newRow("fractional anisotropy") << rotated << int(Node::FractionalAnisotropy) << fa;
  QTest::newRow("relative anisotropy") << rotated << int(Node::RelativeAnisotropy)
                                       << std::sqrt(2.0) / (std::sqrt(3.0) * mean);
  QTest::newRow("max eigenvalue") << rotated << int(Node::MaxEigenvalue) << 3.0;
  QTest::newRow("mid eigenvalue") << rotated << int(Node::MidEigenvalue) << 2.0;
  QTest::newRow("min eigenvalue") << rotated << int(Node::MinEigenvalue) << 1.0;
  // The linear, planar and spherical measures are (3 - 2) / 6, 2 * (2 - 1) / 6 and 3 * 1 / 6.
  // Divided by the trace in this way, the three add up to 1.
  QTest::newRow("linear") << rotated << int(Node::LinearMeasure) << 1.0 / 6.0;
  QTest::newRow("planar") << rotated << int(Node::PlanarMeasure) << 2.0 / 6.0;
  QTest::newRow("spherical") << rotated << int(Node::SphericalMeasure) << 3.0 / 6.0;
  QTest::newRow("colour weight is FA") << rotated << int(Node::ColorOrientation) << fa;
  // Rounding noise off the diagonal: the symmetric part counts.
  QTest::newRow("FA of the symmetric part")
    << QVector<double>{ 3, 0.2, 0, 0, 1, 0, 0, 0, 1 } << int(Node::FractionalAnisotropy)
    << std::sqrt(1.5 * (16.0 / 9 + 4.0 / 9 + 4.0 / 9 + 2 * 0.01) / (9.0 + 1 + 1 + 2 * 0.01));
  // Here the sum of squares that anisotropy divides by is 0. The result must be 0, not the NaN
  // that 0 / 0 would give.
  QTest::newRow("zero tensor") << QVector<double>(9, 0.0) << int(Node::FractionalAnisotropy) << 0.0;
  QTest::newRow("isotropic") << QVector<double>{ 2, 0, 0, 0, 2, 0, 0, 0, 2 } << int(Node::FractionalAnisotropy) << 0.0;
}

void vtkKSDLVolumeDisplayNodesTester::tensorInvariantsAgreeWithTheirDefinitions()
{
  QFETCH(QVector<double>, tensor);
  QFETCH(int, invariant);
  QFETCH(double, expected);
  // A static function taking nine doubles: no node, image or pipeline is involved, so a failure
  // here points to the formula itself.
  const double value = vtkKSDLDiffusionTensorVolumeDisplayNode::ComputeScalarInvariant(tensor.constData(), invariant);
  // A tolerance of 1e-12 is far below float precision, so the calculation has to stay in double
  // all the way.
  QVERIFY2(std::abs(value - expected) < 1e-12,
    qPrintable(QString("%1, expected %2").arg(value, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeDisplayNodesTester::tensorPassRunsOnlyOnChange()
{
  vtkSmartPointer<vtkImageData> image = RandomTensorImage(VTK_FLOAT, false);
  vtkNew<vtkTrivialProducer> producer;
  producer->SetOutput(image);
  vtkNew<vtkKSDLDiffusionTensorVolumeDisplayNode> display;
  display->SetInputImageDataConnection(producer->GetOutputPort());
  // The first request runs the pass. The pointer is kept only to be compared with later results.
  vtkImageData* first = display->GetScalarImageData();
  QVERIFY(first);
  QVERIFY(display->GetOutputImageData());
  // Taken after the mapped output was requested too, so that producing the output is already
  // included in the state being compared.
  const vtkMTimeType firstTime = first->GetMTime();
  // Window/level, threshold, output requests and the same invariant again
  // keep the computed image.
  display->SetAutoWindowLevel(0);
  display->SetWindowLevel(0.5, 0.25);
  display->SetThreshold(0.1, 0.9);
  display->SetApplyThreshold(1);
  // Sets the value the node already has, which must not count as a change.
  display->SetScalarInvariant(display->GetScalarInvariant());
  display->SetInputImageDataConnection(producer->GetOutputPort());
  QVERIFY(display->GetOutputImageData());
  QCOMPARE(display->GetScalarImageData(), first);
  // The pointer alone is not enough, because a filter can recompute into the same image object. An
  // unchanged time rules that out.
  QCOMPARE(display->GetScalarImageData()->GetMTime(), firstTime);
  // Another invariant, or new tensors, compute it again.
  display->SetScalarInvariant(vtkKSDLDiffusionTensorVolumeDisplayNode::Trace);
  vtkImageData* trace = display->GetScalarImageData();
  // Either sign of a new computation will do: another image object, or the same one with a
  // different time.
  QVERIFY(trace != first || trace->GetMTime() != firstTime);
  // Voxel 1 is one of the random tensors, with a trace between 1.6 and 5.4. It is not zero, so
  // doubling it gives a different number.
  const double before = trace->GetPointData()->GetScalars()->GetComponent(1, 0);
  // A single diagonal entry makes the trace equal to that entry. Doubling a float value is exact,
  // so the result can be compared without a tolerance of its own.
  const double doubled[9] = { 2 * before, 0, 0, 0, 0, 0, 0, 0, 0 };
  image->GetPointData()->GetTensors()->SetTuple(1, doubled);
  // SetTuple does not mark the array as changed; this call does, and so lets the pipeline see that
  // its result is out of date.
  image->GetPointData()->GetTensors()->Modified();
  QCOMPARE(display->GetScalarImageData()->GetPointData()->GetScalars()->GetComponent(1, 0), 2 * before);
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeDisplayNodesTester::thresholdKeepsTheRangeShown_data()
{
  QTest::addColumn<int>("type");
  QTest::addColumn<double>("first"); // the voxels: first, first + 1, ..., first + 3
  QTest::addColumn<double>("lower");
  QTest::addColumn<double>("upper");
  QTest::addColumn<QList<double>>("shown");
  // Voxels 62 to 65 with a lower bound of 63.5: cutting the bound down to 63 would wrongly let
  // voxel 63 through.
  QTest::newRow("unsigned char, fractional minimum")
    << int(VTK_UNSIGNED_CHAR) << 62.0 << 63.5 << 254.0 << QList<double>{ 64, 65 };
  // The mirrored case: an upper bound of 63.9 rounded up to 64 would wrongly let voxel 64 through.
  QTest::newRow("unsigned char, fractional maximum")
    << int(VTK_UNSIGNED_CHAR) << 62.0 << 0.0 << 63.9 << QList<double>{ 62, 63 };
  QTest::newRow("unsigned char, whole bounds")
    << int(VTK_UNSIGNED_CHAR) << 62.0 << 63.0 << 64.0 << QList<double>{ 63, 64 };
  // Rounded inwards the bounds become 64 and 63, a reversed range, which has to show nothing.
  QTest::newRow("unsigned char, no whole number in the range")
    << int(VTK_UNSIGNED_CHAR) << 62.0 << 63.2 << 63.8 << QList<double>{};
  // The voxels are 252 to 255. Clamping both bounds to the largest 8-bit value, 255, would wrongly
  // show the last one.
  QTest::newRow("unsigned char, range above the type")
    << int(VTK_UNSIGNED_CHAR) << 252.0 << 300.0 << 400.0 << QList<double>{};
  // For negative numbers cutting off fractions moves towards zero: the upper bound -62.5 would
  // become -62 and let that voxel in.
  QTest::newRow("short, negative bounds") << int(VTK_SHORT) << -65.0 << -63.5 << -62.5 << QList<double>{ -63 };
  QTest::newRow("float, bounds as they are") << int(VTK_FLOAT) << 62.0 << 63.5 << 254.0 << QList<double>{ 64, 65 };
  // The voxels are 62.75, 63.75, 64.75 and 65.75. Bounds rounded to whole numbers would be 64 and
  // 64 and lose the voxel at 63.75.
  QTest::newRow("float, fractional voxels") << int(VTK_FLOAT) << 62.75 << 63.5 << 64.0 << QList<double>{ 63.75 };
}

void vtkKSDLVolumeDisplayNodesTester::thresholdKeepsTheRangeShown()
{
  // The threshold shows exactly the voxels whose values lie within its
  // range (ends included), also when a fractional bound meets whole-number
  // voxels.
  QFETCH(int, type);
  QFETCH(double, first);
  QFETCH(double, lower);
  QFETCH(double, upper);
  QFETCH(QList<double>, shown);
  vtkNew<vtkImageData> image;
  image->SetDimensions(4, 1, 1);
  image->AllocateScalars(type, 1);
  for (int i = 0; i < 4; ++i)
  {
    image->SetScalarComponentFromDouble(i, 0, 0, 0, first + i);
  }
  vtkNew<vtkTrivialProducer> producer;
  producer->SetOutput(image);
  vtkNew<vtkKSDLScalarVolumeDisplayNode> display;
  // Keeps the automatic threshold from replacing the bounds of the row with the range of the
  // image.
  display->SetAutoThreshold(0);
  display->SetInputImageDataConnection(producer->GetOutputPort());
  display->SetThreshold(lower, upper);
  display->SetApplyThreshold(1);
  vtkImageData* output = display->GetOutputImageData();
  QVERIFY(output);
  QList<double> passed;
  for (int i = 0; i < 4; ++i)
  {
    if (static_cast<unsigned char*>(output->GetScalarPointer(i, 0, 0))[3] == 255)
    {
      // Records the input value of each voxel that passed, in voxel order, which is the order the
      // expected lists are written in.
      passed.append(image->GetScalarComponentAsDouble(i, 0, 0, 0));
    }
  }
  QCOMPARE(passed, shown);
}

void vtkKSDLVolumeDisplayNodesTester::imageStagesMadeWhenNeeded_data()
{
  QTest::addColumn<int>("components");
  QTest::newRow("one component") << 1;
  QTest::newRow("three components") << 3;
}

void vtkKSDLVolumeDisplayNodesTester::imageStagesMadeWhenNeeded()
{
  // A volume of one component is shown from its own voxels: its display
  // node makes no first-component stage, and none of the window/level and
  // threshold stages until its mapped output is asked for (a scene holds
  // thousands of volumes, each stage is a threaded filter). The automatic
  // levels run all the same.
  QFETCH(int, components);
  vtkNew<vtkImageData> image;
  image->SetDimensions(4, 4, 3);
  image->AllocateScalars(VTK_SHORT, components);
  for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i)
  {
    for (int c = 0; c < components; ++c)
    {
      // The first component runs from 0 to 6, the second from 10 to 16 and the third from 20 to
      // 26, so the ranges do not overlap and a wrongly chosen component would be seen.
      image->GetPointData()->GetScalars()->SetComponent(i, c, double(i % 7 + 10 * c));
    }
  }
  vtkNew<vtkTrivialProducer> producer;
  producer->SetOutput(image);
  vtkNew<vtkTestStagesScalarVolumeDisplayNode> display;
  display->SetInputImageDataConnection(producer->GetOutputPort());
  display->CalculateAutoLevels();
  // The first component spans 6, so a window of more than 6 would mean that other components had
  // been read.
  QVERIFY(display->GetWindow() > 0.0 && display->GetWindow() <= 6.0);
  QVERIFY(!display->HasOutputStages());
  QCOMPARE(display->HasFirstComponentStage(), components > 1);
  // For one component the node passes on the producer's own port. For three it must be another
  // port, that of the extraction stage.
  QCOMPARE(display->GetScalarImageDataConnection() == producer->GetOutputPort(), components == 1);
  vtkImageData* scalars = display->GetScalarImageData();
  QVERIFY(scalars && scalars->GetPointData()->GetScalars());
  QCOMPARE(scalars->GetPointData()->GetScalars()->GetNumberOfComponents(), 1);
  for (vtkIdType i = 0; i < scalars->GetNumberOfPoints(); ++i)
  {
    QCOMPARE(scalars->GetPointData()->GetScalars()->GetComponent(i, 0), double(i % 7));
  }
  // Checked again because the scalar image has been read since, and that must not bring the
  // mapping stages into being either.
  QVERIFY(!display->HasOutputStages());

  // Asked for, the mapped output is there, with the threshold's alpha once on.
  display->SetAutoWindowLevel(0);
  // A window of 6 around a level of 3 covers exactly 0 to 6, the range of the voxels.
  display->SetWindowLevel(6.0, 3.0);
  vtkImageData* output = display->GetOutputImageData();
  QVERIFY(display->HasOutputStages());
  QVERIFY(output && output->GetPointData()->GetScalars());
  QCOMPARE(output->GetNumberOfScalarComponents(), 4);
  // Voxel 0 holds 0, the bottom of the window: black; voxel 6 holds 6, its top.
  QVERIFY(static_cast<unsigned char*>(output->GetScalarPointer(0, 0, 0))[0] < 10);
  // Point (2, 1, 0) is voxel 2 + 1 * 4 = 6 in this image.
  QVERIFY(static_cast<unsigned char*>(output->GetScalarPointer(2, 1, 0))[0] > 240);
  display->SetThreshold(2.0, 4.0);
  display->SetApplyThreshold(1);
  output = display->GetOutputImageData();
  QVERIFY(output);
  QCOMPARE(int(static_cast<unsigned char*>(output->GetScalarPointer(0, 0, 0))[3]), 0);
  // Point (3, 0, 0) is voxel 3 with the value 3, inside the range 2 to 4, so it stays opaque.
  // Voxel 0 with the value 0 lies below the range and becomes transparent.
  QCOMPARE(int(static_cast<unsigned char*>(output->GetScalarPointer(3, 0, 0))[3]), 255);
}

// Provides a main function with a core application and no GUI, so the tests run without a display.
// The moc file is included after it because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_GUILESS_MAIN(vtkKSDLVolumeDisplayNodesTester)
#include "vtkKSDLVolumeDisplayNodesTest.moc"
