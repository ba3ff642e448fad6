// A 50-point paint stroke of a 5 mm sphere brush on a 512x512x300 label map
// (0.75 x 0.75 x 1 mm voxels), timed from the press to the release, printing
// "<case>: <ms> ms <peak KiB> KiB <painted voxels> voxels".
//
//   PaintBenchmark ours       the Paint effect in a slice view: the stroke is
//                             made of interactor events; the effect stamps its
//                             brush stencil into the modifier labelmap and the
//                             segment editor logic writes it into the segment
//   PaintBenchmark baseline   the stamps written directly: for every point a
//                             sphere (vtkSphereSource) turned into a stencil
//                             (vtkPolyDataToImageStencil) whose extents are
//                             set to 1 in the image's array

#include <qTarnelSegmentEditorPaintEffect.h>
#include <vtkTarnelSegmentEditorLogic.h>

#include <qKSDLSliceView.h>
#include <qKSDLSliceWidget.h>
#include <qKSDLWidget.h>

#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentEditorNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>

#include <vtkOrientedImageData.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>

#include <vtkCommand.h>
#include <vtkImageData.h>
#include <vtkImageStencilData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyDataToImageStencil.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkSphereSource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTest>

#include "BenchmarkPeakMemory.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Runs one of two ways of painting the same stroke per process, so the peak memory printed belongs
// to that way alone. Both take their geometry from these constants and their points from
// StrokePoint, which makes the voxel counts comparable. Baseline writes straight into an image
// array; Ours first builds a scene, a visible slice view and an active effect, then times
// synthetic mouse events sent to that effect. Each reads its clock before CountSet scans the
// result.
const int Dimensions[3] = { 512, 512, 300 };
const double Spacing[3] = { 0.75, 0.75, 1.0 };
const double Diameter = 5.0;
const int PointCount = 50;

/// The stroke: 1.5 mm steps along x on the axial plane through the middle.
void StrokePoint(int n, double point[3])
{
  // For n from 0 to 49, x runs from 100 to 173.5 mm. A step is two voxels, so each stamp sits at
  // the same offset to the voxel grid, and 5 mm spheres this close overlap.
  point[0] = 100.0 + 1.5 * n;
  point[1] = 192.0;
  point[2] = 150.0;
}

// Counts the nonzero voxels over the image's own extent, which may be smaller than the whole
// volume. An image that is null or has no scalars counts as 0. The scalars are read as single
// bytes, so the image must hold one unsigned char per voxel.
long CountSet(vtkImageData* image)
{
  if (!image || !image->GetPointData() || !image->GetPointData()->GetScalars())
  {
    return 0;
  }
  const unsigned char* voxels = static_cast<const unsigned char*>(image->GetScalarPointer());
  const vtkIdType count = image->GetNumberOfPoints();
  long set = 0;
  for (vtkIdType n = 0; n < count; ++n)
  {
    set += voxels[n] != 0 ? 1 : 0;
  }
  return set;
}

//----------------------------------------------------------------------------
int Baseline()
{
  vtkNew<vtkImageData> image;
  image->SetDimensions(Dimensions[0], Dimensions[1], Dimensions[2]);
  image->SetSpacing(Spacing[0], Spacing[1], Spacing[2]);
  QElapsedTimer timer;
  timer.start();
  // Allocation and clearing fall inside the timed part. The clearing is needed because
  // AllocateScalars leaves the values undefined.
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  std::memset(image->GetScalarPointer(), 0, size_t(image->GetNumberOfPoints()));
  unsigned char* voxels = static_cast<unsigned char*>(image->GetScalarPointer());
  const vtkIdType rowSize = Dimensions[0], sliceSize = vtkIdType(Dimensions[0]) * Dimensions[1];
  for (int n = 0; n < PointCount; ++n)
  {
    double center[3];
    StrokePoint(n, center);
    vtkNew<vtkSphereSource> sphere;
    sphere->SetCenter(center);
    sphere->SetRadius(Diameter / 2.0);
    sphere->SetThetaResolution(32);
    sphere->SetPhiResolution(32);
    vtkNew<vtkPolyDataToImageStencil> stencilMaker;
    stencilMaker->SetInputConnection(sphere->GetOutputPort());
    // With the image's origin and spacing, the stencil's indices are also the image's indices.
    stencilMaker->SetOutputOrigin(image->GetOrigin());
    stencilMaker->SetOutputSpacing(image->GetSpacing());
    int extent[6];
    for (int c = 0; c < 3; ++c)
    {
      // The box around the sphere, one voxel wider on each side and clamped to the image so the
      // writes below stay within the array. For the first point, x covers 97.5 to 102.5 mm, which
      // is 130 to 136.67 in voxels, so the extent is 129 to 138.
      extent[2 * c] = std::max(0, int(std::floor((center[c] - Diameter / 2.0) / Spacing[c])) - 1);
      extent[2 * c + 1] = std::min(Dimensions[c] - 1, int(std::ceil((center[c] + Diameter / 2.0) / Spacing[c])) + 1);
    }
    stencilMaker->SetOutputWholeExtent(extent);
    stencilMaker->Update();
    vtkImageStencilData* stencil = stencilMaker->GetOutput();
    for (int k = extent[4]; k <= extent[5]; ++k)
    {
      for (int j = extent[2]; j <= extent[3]; ++j)
      {
        // GetNextExtent keeps its place in the row in iter, so it must restart at 0 for each row.
        // It returns runs with both ends included, hence the + 1 in the length; a row that misses
        // the sphere gives no run.
        int iter = 0, r1 = 0, r2 = 0;
        while (stencil->GetNextExtent(r1, r2, extent[0], extent[1], j, k, iter))
        {
          std::memset(voxels + k * sliceSize + j * rowSize + r1, 1, size_t(r2 - r1 + 1));
        }
      }
    }
  }
  // Writes through the raw pointer go unnoticed by VTK, so the change is announced by hand.
  image->Modified();
  const double ms = timer.nsecsElapsed() / 1e6;
  std::printf("baseline: %.2f ms %ld KiB %ld voxels\n", ms, BenchmarkPeakKiB(), CountSet(image));
  return 0;
}

/// The segment editor's side of the effect signals.
class Host : public QObject
{
  Q_OBJECT
public:
  vtkNew<vtkTarnelSegmentEditorLogic> Logic;
public slots:
  // Ours names these slots in SLOT strings, so a new name or parameter list must be changed there
  // too. Switching effects does nothing here, as the one effect is activated directly.
  void setActiveEffectByName(QString) {}
  void updateVolume(void* volume, bool& success) { success = this->Logic->UpdateVolume(volume); }
  void saveStateForUndo() { this->Logic->SaveStateForUndo(); }
};

//----------------------------------------------------------------------------
int Ours()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLScalarVolumeNode* volume =
    vtkKSDLScalarVolumeNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "CT"));
  vtkNew<vtkImageData> image;
  image->SetDimensions(Dimensions[0], Dimensions[1], Dimensions[2]);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  std::memset(image->GetScalarPointer(), 0, size_t(image->GetNumberOfPoints()));
  volume->SetSpacing(Spacing[0], Spacing[1], Spacing[2]);
  volume->SetOrigin(0.0, 0.0, 0.0);
  volume->SetAndObserveImageData(image);

  // This logic serves just to add the slice node; it is then detached from the scene, and the
  // widget's own logic takes over.
  vtkNew<vtkKSDLSliceLogic> sliceMaker;
  sliceMaker->SetKSDLScene(scene);
  vtkKSDLSliceNode* sliceNode = sliceMaker->AddSliceNode("Red");
  sliceMaker->SetKSDLScene(nullptr);
  sliceNode->SetOrientation("Axial");
  qKSDLSliceWidget widget;
  widget.setKSDLScene(scene);
  widget.setKSDLSliceNode(sliceNode);
  widget.resize(600, 500);
  widget.show();
  // The node's dimensions, read below to set the field of view, should be those of a view that is
  // really on screen.
  if (!QTest::qWaitForWindowExposed(&widget))
  {
    std::fprintf(stderr, "the slice view was not exposed\n");
    return 1;
  }
  widget.sliceLogic()->GetSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
  QApplication::processEvents();
  // Two view pixels per millimetre; whole pixels on the half-millimetre grid.
  const int* dims = sliceNode->GetDimensions();
  sliceNode->SetFieldOfView(dims[0] / 2.0, dims[1] / 2.0, sliceNode->GetFieldOfView()[2]);
  sliceNode->SetSliceOffset(150.0);
  vtkNew<vtkMatrix4x4> sliceToRas;
  sliceToRas->DeepCopy(sliceNode->GetSliceToRAS());
  // Shifts the slice in its plane so that pixel positions fall on multiples of 0.5 mm. An offset t
  // of 149.8 rounds to 150, so the slice moves by +0.2. Stroke points then land on whole pixels,
  // and the rounding in send does not displace them.
  for (int row = 0; row < 2; ++row)
  {
    const double t = sliceNode->GetXYToRAS()->GetElement(row, 3);
    sliceToRas->SetElement(row, 3, sliceToRas->GetElement(row, 3) - (t - std::round(2.0 * t) / 2.0));
  }
  sliceNode->SetSliceToRAS(sliceToRas);
  // Brings XYToRAS up to date with the shifted slice; it is inverted further down to place the
  // events.
  sliceNode->UpdateMatrices();
  QApplication::processEvents();

  vtkKSDLSegmentationNode* segmentationNode =
    vtkKSDLSegmentationNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSegmentationNode", "Segmentation"));
  segmentationNode->CreateDefaultDisplayNodes();
  segmentationNode->GetSegmentation()->AddEmptySegment("Lesion", "Lesion");
  vtkKSDLSegmentEditorNode* editorNode =
    vtkKSDLSegmentEditorNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSegmentEditorNode", "Editor"));
  editorNode->SetAndObserveSegmentationNode(segmentationNode);
  editorNode->SetAndObserveSourceVolumeNode(volume);
  editorNode->SetSelectedSegmentID("Lesion");

  Host host;
  // The logic needs its editor node, with segmentation, volume and segment already chosen, before
  // its labelmaps are handed to the effect.
  host.Logic->SetSegmentEditorNode(editorNode);
  qTarnelSegmentEditorPaintEffect effect;
  effect.setCallbackSlots(&host, SLOT(setActiveEffectByName(QString)), SLOT(updateVolume(void*, bool&)),
    SLOT(saveStateForUndo()));
  effect.setSegmentEditorLogic(host.Logic);
  effect.setParameterSetNode(editorNode);
  effect.setKSDLDefaults();
  effect.setVolumes(host.Logic->GetAlignedSourceVolume(), host.Logic->GetModifierLabelmap(),
    host.Logic->GetMaskLabelmap(), host.Logic->GetSelectedSegmentLabelmap(), host.Logic->GetReferenceGeometryImage());
  effect.setupOptionsFrame();
  // Set after the defaults so that these values hold: a sphere of fixed size in millimetres, the
  // same brush as in Baseline.
  effect.setCommonParameter("BrushDiameterIsRelative", 0);
  effect.setCommonParameter("BrushAbsoluteDiameter", Diameter);
  effect.setCommonParameter("BrushSphere", 1);
  effect.activate();

  vtkRenderWindowInteractor* interactor = widget.sliceView()->interactor();
  vtkNew<vtkMatrix4x4> rasToXy;
  vtkMatrix4x4::Invert(sliceNode->GetXYToRAS(), rasToXy);
  // Turns a stroke point into a view pixel and calls the effect directly, without the Qt event
  // queue. StrokePoint fills three values; the fourth stays 1 so that the matrix's translation
  // applies. One 1.5 mm step is 3 pixels.
  auto send = [&](unsigned long eid, int n) {
    double point[4] = { 0.0, 0.0, 0.0, 1.0 };
    StrokePoint(n, point);
    double xy[4];
    rasToXy->MultiplyPoint(point, xy);
    interactor->SetEventInformation(int(std::lround(xy[0])), int(std::lround(xy[1])), 0, 0);
    effect.processInteractionEvents(interactor, eid, &widget);
  };
  // Untimed, so the pointer is already at the first point when the clock starts.
  send(vtkCommand::MouseMoveEvent, 0);

  QElapsedTimer timer;
  timer.start();
  send(vtkCommand::LeftButtonPressEvent, 0);
  for (int n = 1; n < PointCount; ++n)
  {
    send(vtkCommand::MouseMoveEvent, n);
  }
  // The release repeats the last position, so the stroke has the same 50 points as Baseline.
  send(vtkCommand::LeftButtonReleaseEvent, PointCount - 1);
  const double ms = timer.nsecsElapsed() / 1e6;

  // Without a binary labelmap this is null, and the count printed is 0.
  vtkOrientedImageData* labelmap = vtkOrientedImageData::SafeDownCast(
    segmentationNode->GetSegmentation()->GetSegment("Lesion")->GetRepresentation("Binary labelmap"));
  std::printf("ours: %.2f ms %ld KiB %ld voxels\n", ms, BenchmarkPeakKiB(), CountSet(labelmap));
  effect.deactivate();
  return 0;
}
} // namespace

int main(int argc, char* argv[])
{
  if (argc != 2 || (std::strcmp(argv[1], "ours") != 0 && std::strcmp(argv[1], "baseline") != 0))
  {
    std::fprintf(stderr, "usage: PaintBenchmark ours|baseline\n");
    return 2;
  }
  if (std::strcmp(argv[1], "baseline") == 0)
  {
    // This path uses no widgets, so it runs before any application object exists and its peak
    // memory excludes one.
    return Baseline();
  }
  // Must stay ahead of the QApplication constructor, as its name and place require.
  qKSDLWidget::preInitializeApplication();
  QApplication app(argc, argv);
  return Ours();
}

#include "PaintBenchmark.moc"
