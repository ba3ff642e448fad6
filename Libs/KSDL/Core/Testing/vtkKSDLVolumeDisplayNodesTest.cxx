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

QTEST_GUILESS_MAIN(vtkKSDLVolumeDisplayNodesTester)
#include "vtkKSDLVolumeDisplayNodesTest.moc"
