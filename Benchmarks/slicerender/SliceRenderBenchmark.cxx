// Reslices and renders a 512x512x300 16-bit volume in one axial slice view
// while stepping the slice offset through 100 slices, twice in one run:
//  - ours: a scene with a scalar volume (window/level display node), the
//    slice logic of the "Red" view and the slice-view displayable managers
//    in a render window;
//  - baseline: vtkImageReslice + vtkImageActor (window/level on the image
//    property) in a render window.
// Prints the frames per second of both and, as the last line, the ratio of
// the times (ours / baseline; 1.0 means no overhead).
//
// Usage: SliceRenderBenchmark [frames] [rounds]

#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLSliceViewDisplayableManagerFactory.h>
#include <vtkKSDLVolumeSliceDisplayableManager.h>

#include <vtkCamera.h>
#include <vtkImageActor.h>
#include <vtkImageData.h>
#include <vtkImageMapper3D.h>
#include <vtkImageProperty.h>
#include <vtkImageReslice.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstdint>

namespace
{
const int SizeI = 512;
const int SizeJ = 512;
const int SizeK = 300;
// Together with the sizes this gives a volume of 256 x 256 x 300 world units, so the 512-pixel
// view has one pixel per voxel in the slice plane.
const double Spacing[3] = { 0.5, 0.5, 1.0 };
const int ViewSize = 512;
// Window 2000 around level 500 maps values -500 to 1500 onto black to white. A voxel of 0 is thus
// drawn at a quarter of full brightness, not black, which lets CoveredFraction tell the slice from
// the background.
const double DisplayWindow = 2000.0;
const double DisplayLevel = 500.0;

// Fills every voxel, as AllocateScalars leaves the memory uninitialised. The data takes 150 MiB,
// and both views are given this one image.
vtkSmartPointer<vtkImageData> MakeVolume()
{
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(SizeI, SizeJ, SizeK);
  image->AllocateScalars(VTK_UNSIGNED_SHORT, 1);
  auto* voxels = static_cast<uint16_t*>(image->GetScalarPointer());
  for (int k = 0; k < SizeK; ++k)
  {
    for (int j = 0; j < SizeJ; ++j)
    {
      uint16_t* row = voxels + (static_cast<size_t>(k) * SizeJ + j) * SizeI;
      for (int i = 0; i < SizeI; ++i)
      {
        // A ramp that wraps at 4096: voxel (511, 511, 0) gets 5110 % 4096 = 1014. The k term
        // shifts neighbouring slices by 13, more than one grey level at window 2000, so main can
        // see that a step of one slice changes the picture.
        row[i] = static_cast<uint16_t>((i * 7 + j * 3 + k * 13) % 4096);
      }
    }
  }
  return image;
}

// Share of the window's pixels that are not background: both views must
// show the slice, else the timing means nothing.
double CoveredFraction(vtkRenderWindow* window)
{
  const int* size = window->GetSize();
  vtkNew<vtkUnsignedCharArray> rgb;
  // Reads the front buffer as three bytes per pixel, so tuples count pixels and pixel p starts at
  // value 3 * p.
  window->GetPixelData(0, 0, size[0] - 1, size[1] - 1, 1, rgb);
  const vtkIdType pixels = rgb->GetNumberOfTuples();
  vtkIdType covered = 0;
  for (vtkIdType p = 0; p < pixels; ++p)
  {
    if (rgb->GetValue(3 * p) || rgb->GetValue(3 * p + 1) || rgb->GetValue(3 * p + 2))
    {
      ++covered;
    }
  }
  // An empty read gives 0, which main's coverage check then rejects.
  return pixels > 0 ? double(covered) / double(pixels) : 0.0;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Offset of frame n: 100 consecutive slices around the volume centre
// (RAS S from -150 to 149 on voxel centres, so slices -50 ... 49).
double OffsetOfFrame(int n, int frames)
{
  // An even frame count starts on a voxel centre; an odd one, such as 5, starts at -2.5, halfway
  // between two slices. Up to 300 frames stay inside the volume: 300 run from -150 to 149.
  const double first = -0.5 * frames * Spacing[2];
  return first + n * Spacing[2];
}

// The scene-based side. Setup must succeed before Run, which only moves the slice offset and
// renders; what happens between the two is left to the slice logic and the displayable managers.
struct OurView
{
  vtkNew<vtkRenderWindow> Window;
  vtkNew<vtkRenderer> Renderer;
  vtkNew<vtkKSDLScene> Scene;
  vtkNew<vtkKSDLSliceLogic> Logic;
  // Declared last, so its reference is released first, before those to the logic, scene, renderer
  // and window.
  vtkSmartPointer<vtkKSDLDisplayableManagerGroup> Group;

  bool Setup(vtkImageData* image)
  {
    this->Window->SetSize(ViewSize, ViewSize);
    // No multisampling on either side, so that antialiasing adds no cost to one of them.
    this->Window->SetMultiSamples(0);
    this->Window->AddRenderer(this->Renderer);
    this->Renderer->SetBackground(0, 0, 0);

    vtkNew<vtkKSDLScalarVolumeNode> volume;
    this->Scene->AddNode(volume);
    vtkNew<vtkMatrix4x4> ijkToRAS;
    for (int a = 0; a < 3; ++a)
    {
      // The matrix starts as identity, so only the diagonal and the translation column need
      // setting. The image itself keeps its default spacing and origin; the geometry lives in this
      // matrix.
      ijkToRAS->SetElement(a, a, Spacing[a]);
    }
    ijkToRAS->SetElement(0, 3, -0.5 * (SizeI - 1) * Spacing[0]);
    ijkToRAS->SetElement(1, 3, -0.5 * (SizeJ - 1) * Spacing[1]);
    // Uses SizeK, not SizeK - 1 as in the two lines above: slice k = 150 then lies exactly at S =
    // 0, and whole-number offsets fall on voxel centres.
    ijkToRAS->SetElement(2, 3, -0.5 * SizeK * Spacing[2]);
    volume->SetIJKToRASMatrix(ijkToRAS);
    volume->SetAndObserveImageData(image);
    volume->CreateDefaultDisplayNodes();
    auto* display = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
    if (!display)
    {
      std::fprintf(stderr, "SliceRenderBenchmark: the volume has no scalar display node\n");
      return false;
    }
    // Fixed values in place of automatic ones, so that both views map voxels to grey alike.
    display->SetAutoWindowLevel(0);
    display->SetWindowLevel(DisplayWindow, DisplayLevel);
    display->SetInterpolate(1);

    vtkKSDLSliceViewDisplayableManagerFactory* factory = vtkKSDLSliceViewDisplayableManagerFactory::GetInstance();
    factory->RegisterDisplayableManager("vtkKSDLVolumeSliceDisplayableManager");
    this->Logic->SetKSDLScene(this->Scene);
    this->Logic->SetName("Red");
    this->Group =
      vtkSmartPointer<vtkKSDLDisplayableManagerGroup>::Take(factory->InstantiateDisplayableManagers(this->Renderer));
    if (!this->Group)
    {
      std::fprintf(stderr, "SliceRenderBenchmark: no displayable manager group\n");
      return false;
    }
    this->Group->SetViewLogic(this->Logic);
    this->Group->SetKSDLDisplayableNode(this->Logic->GetSliceNode());
    this->Logic->ResizeSliceNode(ViewSize, ViewSize);
    this->Logic->GetSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
    this->Logic->FitSliceToBackground(ViewSize, ViewSize);
    this->Window->Render();
    return this->Group->GetDisplayableManagerByClassName("vtkKSDLVolumeSliceDisplayableManager") != nullptr;
  }

  double Run(int frames)
  {
    auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < frames; ++n)
    {
      this->Logic->SetSliceOffset(OffsetOfFrame(n, frames));
      this->Window->Render();
    }
    return Seconds(start);
  }
};

// The plain VTK side, with the same view size, background, geometry, window/level and linear
// interpolation as OurView, so that the times compare like with like.
struct BaselineView
{
  vtkNew<vtkRenderWindow> Window;
  vtkNew<vtkRenderer> Renderer;
  vtkNew<vtkImageReslice> Reslice;
  vtkNew<vtkMatrix4x4> Axes;
  vtkNew<vtkImageActor> Actor;

  void Setup(vtkImageData* image)
  {
    this->Window->SetSize(ViewSize, ViewSize);
    this->Window->SetMultiSamples(0);
    this->Window->AddRenderer(this->Renderer);
    this->Renderer->SetBackground(0, 0, 0);

    vtkNew<vtkImageData> input;
    // The shallow copy shares the voxels but has its own spacing and origin, so setting them
    // leaves the image used by OurView untouched.
    input->ShallowCopy(image);
    input->SetSpacing(Spacing[0], Spacing[1], Spacing[2]);
    input->SetOrigin(-0.5 * (SizeI - 1) * Spacing[0], -0.5 * (SizeJ - 1) * Spacing[1], -0.5 * SizeK * Spacing[2]);
    this->Reslice->SetInputData(input);
    this->Reslice->SetResliceAxes(this->Axes);
    this->Reslice->SetOutputDimensionality(2);
    this->Reslice->SetInterpolationModeToLinear();
    // One output pixel per view pixel over the volume's field of view.
    const double fov = std::max(SizeI * Spacing[0], SizeJ * Spacing[1]);
    // 256 / 512 = 0.5, the voxel spacing, and the output origin below is -127.75, the same as the
    // input's: in-plane samples fall on voxel centres.
    const double pixel = fov / ViewSize;
    this->Reslice->SetOutputSpacing(pixel, pixel, 1.0);
    this->Reslice->SetOutputOrigin(-0.5 * (ViewSize - 1) * pixel, -0.5 * (ViewSize - 1) * pixel, 0.0);
    this->Reslice->SetOutputExtent(0, ViewSize - 1, 0, ViewSize - 1, 0, 0);

    this->Actor->GetMapper()->SetInputConnection(this->Reslice->GetOutputPort());
    this->Actor->GetProperty()->SetColorWindow(DisplayWindow);
    this->Actor->GetProperty()->SetColorLevel(DisplayLevel);
    // The reslice has already interpolated and its pixels match the view's one to one, so the
    // actor need not smooth them again.
    this->Actor->GetProperty()->SetInterpolationTypeToNearest();
    this->Renderer->AddViewProp(this->Actor);
    this->SetOffset(0.0);
    // ResetCamera picks a parallel scale of its own, so it has to come before SetParallelScale.
    // The scale is half the view height: 128 units for a field of view of 256.
    this->Renderer->ResetCamera();
    vtkCamera* camera = this->Renderer->GetActiveCamera();
    camera->ParallelProjectionOn();
    camera->SetParallelScale(0.5 * fov);
    this->Window->Render();
  }

  void SetOffset(double offset)
  {
    // Moves the cutting plane along the third axis. The output stays at z = 0 in the plane's own
    // coordinates, so the actor and camera need no update as slices change.
    this->Axes->SetElement(2, 3, offset);
    this->Reslice->Modified();
  }

  double Run(int frames)
  {
    auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < frames; ++n)
    {
      this->SetOffset(OffsetOfFrame(n, frames));
      this->Window->Render();
    }
    return Seconds(start);
  }
};
} // namespace

int main(int argc, char* argv[])
{
  // Text that is not a number reads as 0 and is raised to 1, so there is at least one frame and
  // one round to divide by and compare.
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

  auto start = std::chrono::steady_clock::now();
  vtkSmartPointer<vtkImageData> image = MakeVolume();
  std::printf("volume %dx%dx%d unsigned short made in %.2f s; view %dx%d, %d slices per run, %d rounds\n", SizeI, SizeJ,
    SizeK, Seconds(start), ViewSize, ViewSize, frames, rounds);

  OurView ours;
  if (!ours.Setup(image))
  {
    return EXIT_FAILURE;
  }
  BaselineView baseline;
  baseline.Setup(image);

  // Each frame must be a new slice: two offsets give different pictures.
  for (auto* window : { ours.Window.GetPointer(), baseline.Window.GetPointer() })
  {
    const bool isOurs = window == ours.Window.GetPointer();
    vtkNew<vtkUnsignedCharArray> first, second;
    // Only the side that owns this window is moved. These renders also come before the timed
    // rounds, which keeps first-frame setup work out of them.
    isOurs ? ours.Logic->SetSliceOffset(OffsetOfFrame(0, frames)) : baseline.SetOffset(OffsetOfFrame(0, frames));
    window->Render();
    window->GetPixelData(0, 0, ViewSize - 1, ViewSize - 1, 1, first);
    isOurs ? ours.Logic->SetSliceOffset(OffsetOfFrame(1, frames)) : baseline.SetOffset(OffsetOfFrame(1, frames));
    window->Render();
    window->GetPixelData(0, 0, ViewSize - 1, ViewSize - 1, 1, second);
    // Both reads cover the same rectangle, so the second array is as long as the first, whose
    // length bounds the comparison.
    if (std::equal(first->GetPointer(0), first->GetPointer(0) + first->GetNumberOfValues(), second->GetPointer(0)))
    {
      std::fprintf(stderr, "SliceRenderBenchmark: %s view does not change with the offset\n",
        isOurs ? "our" : "the baseline");
      return EXIT_FAILURE;
    }
  }

  // Rounds alternate so that neither side profits from a warmer machine;
  // each side's best round counts.
  double bestOurs = 1e30;
  // Larger than any real time, so the first round replaces it.
  double bestBaseline = 1e30;
  for (int round = 0; round < rounds; ++round)
  {
    const double o = ours.Run(frames);
    const double b = baseline.Run(frames);
    std::printf("round %d: ours %.3f s, baseline %.3f s\n", round + 1, o, b);
    bestOurs = std::min(bestOurs, o);
    bestBaseline = std::min(bestBaseline, b);
  }
  // Read after the timed rounds, so it adds nothing to them; both windows still hold the last
  // frame of their last run.
  const double oursCovered = CoveredFraction(ours.Window);
  const double baselineCovered = CoveredFraction(baseline.Window);
  std::printf("pixels showing the slice: ours %.0f%%, baseline %.0f%%\n", 100.0 * oursCovered, 100.0 * baselineCovered);
  if (oursCovered < 0.5 || baselineCovered < 0.5)
  {
    std::fprintf(stderr, "SliceRenderBenchmark: a view does not show the slice\n");
    return EXIT_FAILURE;
  }
  std::printf("ours (scene + slice logic + displayable managers): %.1f frames/s\n", frames / bestOurs);
  std::printf("baseline (vtkImageReslice + vtkImageActor): %.1f frames/s\n", frames / bestBaseline);
  // The ratio stands alone on the last line for easy reading by a script. Best times of 2.0 s and
  // 1.6 s print 1.250: ours takes a quarter longer.
  std::printf("ratio of the times, ours / baseline (last line):\n%.3f\n", bestOurs / bestBaseline);
  return EXIT_SUCCESS;
}
