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

#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>
#include <vtkTrivialProducer.h>
#include <vtkUnsignedCharArray.h>

#include <QtTest>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
/// A 4 x 4 x 3 image whose voxels hold only point-data tensors (what a
/// tensor file gives): voxel i holds diag(3 + i % 5, 1, 1).
vtkSmartPointer<vtkImageData> TensorOnlyImage()
{
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(4, 4, 3);
  vtkNew<vtkFloatArray> tensors;
  tensors->SetName("tensors");
  tensors->SetNumberOfComponents(9);
  tensors->SetNumberOfTuples(image->GetNumberOfPoints());
  for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i)
  {
    const double t[9] = { 3.0 + i % 5, 0, 0, 0, 1, 0, 0, 0, 1 };
    tensors->SetTuple(i, t);
  }
  image->GetPointData()->SetTensors(tensors);
  return image;
}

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
} // namespace

class vtkKSDLVolumeDisplayNodesTester : public QObject
{
  Q_OBJECT
private slots:
  void imageWithoutScalars_data();
  void imageWithoutScalars();
  void scalarVolumeOfTensorsInScene();
  void vectorMagnitude_data();
  void vectorMagnitude();
};

//----------------------------------------------------------------------------
void vtkKSDLVolumeDisplayNodesTester::imageWithoutScalars_data()
{
  QTest::addColumn<QString>("className");
  QTest::addColumn<bool>("shows");
  QTest::newRow("scalar") << "vtkKSDLScalarVolumeDisplayNode" << false;
  QTest::newRow("vector") << "vtkKSDLVectorVolumeDisplayNode" << false;
  QTest::newRow("diffusion-weighted") << "vtkKSDLDiffusionWeightedVolumeDisplayNode" << false;
  QTest::newRow("label map") << "vtkKSDLLabelMapVolumeDisplayNode" << false;
  QTest::newRow("tensor") << "vtkKSDLDiffusionTensorVolumeDisplayNode" << true;
}

void vtkKSDLVolumeDisplayNodesTester::imageWithoutScalars()
{
  QFETCH(QString, className);
  QFETCH(bool, shows);
  vtkSmartPointer<vtkKSDLVolumeDisplayNode> display = NewDisplayNode(className);
  QVERIFY(display);
  vtkKSDLScalarVolumeDisplayNode* scalarDisplay = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(display);
  if (scalarDisplay)
  {
    scalarDisplay->SetAutoWindowLevel(0);
    scalarDisplay->SetWindowLevel(17.0, 5.0);
  }
  vtkSmartPointer<vtkImageData> image = TensorOnlyImage();
  vtkNew<vtkTrivialProducer> producer;
  producer->SetOutput(image);
  display->SetInputImageDataConnection(producer->GetOutputPort());
  if (scalarDisplay)
  {
    // The automatic levels run on what the node shows.
    scalarDisplay->SetAutoWindowLevel(1);
    scalarDisplay->SetAutoThreshold(1);
    scalarDisplay->CalculateAutoLevels();
  }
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
    QVERIFY(range[1] > range[0]);
    QVERIFY(range[0] >= 0.0 && range[1] <= 1.0);
    QVERIFY(scalarDisplay->GetWindow() > 0.0 && scalarDisplay->GetWindow() <= 1.0);
    QCOMPARE(scalarDisplay->GetLowerThreshold(), range[0]);
    QCOMPARE(scalarDisplay->GetUpperThreshold(), range[1]);
    vtkImageData* output = display->GetOutputImageData();
    QVERIFY(output);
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
  volume->CreateDefaultDisplayNodes();
  vtkKSDLScalarVolumeDisplayNode* display =
    vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
  QVERIFY(display);
  display->SetAutoWindowLevel(1);
  volume->SetAndObserveImageData(TensorOnlyImage());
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
void vtkKSDLVolumeDisplayNodesTester::vectorMagnitude_data()
{
  QTest::addColumn<int>("scalarType");
  QTest::addColumn<int>("components");
  QTest::addColumn<int>("magnitudeType");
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
    const double v = (i % 2 == 0) ? 255.0 : double(i % 7);
    for (int c = 0; c < components; ++c)
    {
      scalars->SetComponent(i, c, v);
    }
    expected.push_back(std::sqrt(components * v * v));
  }
  vtkNew<vtkTrivialProducer> producer;
  producer->SetOutput(image);
  vtkNew<vtkKSDLVectorVolumeDisplayNode> display;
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
    QVERIFY2(std::abs(values->GetTuple1(i) - expected[i]) < 1e-4 * expected[i] + 1e-6,
             qPrintable(QString("voxel %1: %2, expected %3").arg(i).arg(values->GetTuple1(i)).arg(expected[i])));
  }
  // Window/level and automatic levels work on the magnitudes.
  const double largest = std::sqrt(components * 255.0 * 255.0);
  double range[2];
  display->GetDisplayScalarRange(range);
  QVERIFY(std::abs(range[1] - largest) < 1e-3);
  display->SetAutoWindowLevel(1);
  QVERIFY2(display->GetWindowLevelMax() > 255.0, qPrintable(QString::number(display->GetWindowLevelMax())));
  display->SetAutoWindowLevel(0);
  display->SetWindowLevelMinMax(0.0, largest);
  vtkImageData* output = display->GetOutputImageData();
  QVERIFY(output);
  QCOMPARE(output->GetNumberOfScalarComponents(), 4);
  // Voxel 0 is at the top of the window (white), voxel 1 near the bottom.
  const unsigned char* top = static_cast<unsigned char*>(output->GetScalarPointer(0, 0, 0));
  const unsigned char* low = static_cast<unsigned char*>(output->GetScalarPointer(1, 0, 0));
  QVERIFY2(top[0] >= 250, qPrintable(QString::number(top[0])));
  QVERIFY2(low[0] <= 5, qPrintable(QString::number(low[0])));
  // The threshold applies to the magnitudes too.
  display->SetAutoThreshold(0);
  display->SetThreshold(largest - 1.0, largest + 1.0);
  display->SetApplyThreshold(1);
  output = display->GetOutputImageData();
  QCOMPARE(static_cast<unsigned char*>(output->GetScalarPointer(0, 0, 0))[3], (unsigned char)255);
  QCOMPARE(static_cast<unsigned char*>(output->GetScalarPointer(1, 0, 0))[3], (unsigned char)0);
}

QTEST_GUILESS_MAIN(vtkKSDLVolumeDisplayNodesTester)
#include "vtkKSDLVolumeDisplayNodesTest.moc"
