// Renders a 256x256x256 16-bit volume in a 512x512 window while the camera
// turns around it, one way per run:
//  - ours: a scene with a scalar volume, its volume rendering display node
//    (CPU or GPU ray casting) and volume property node, and the 3D view's
//    displayable managers (camera, models, volume rendering, ...) in a
//    render window, at the view's normal quality;
//  - plain: the program a user writes with VTK: the same volume with its
//    spacing and origin, the same mapper class with the same sample
//    distance (half the voxel size), the same transfer functions and
//    lighting, in a render window of the same size.
// Prints the mean time of a frame after the first, the first frame's time
// and the share of the window the volume covers (both must show it).
//
// Usage: VolumeRenderingBenchmark ours|plain cpu|gpu [frames]

#include <vtkKSDLCPURayCastVolumeRenderingDisplayNode.h>
#include <vtkKSDLGPURayCastVolumeRenderingDisplayNode.h>
#include <vtkKSDLVolumePropertyNode.h>
#include <vtkKSDLVolumeRenderingDisplayableManager.h>
#include <vtkTarnelVolumeRenderingLogic.h>

#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLThreeDViewDisplayableManagerFactory.h>
#include <vtkKSDLViewNode.h>

#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkColorTransferFunction.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPiecewiseFunction.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkUnsignedCharArray.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
const int Size = 256;
// In mm per voxel: the 256 voxel centres span 255 * 0.8 = 204 mm, and half of it gives the 0.4 mm
// sample distance in Plain.
const double Spacing = 0.8;
// Width and height of the window in pixels. CoveredFraction reads back this same square, so both
// ways must size their window with it.
const int ViewSize = 512;

double Seconds(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// A head-like phantom: a shell ("skull") around a softer inside with a few
/// brighter blobs, air outside.
vtkSmartPointer<vtkImageData> MakeVolume()
{
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(Size, Size, Size);
  image->AllocateScalars(VTK_UNSIGNED_SHORT, 1);
  // The cast must match the scalar type allocated above, VTK_UNSIGNED_SHORT with one component.
  auto* voxels = static_cast<uint16_t*>(image->GetScalarPointer());
  // Maps indices to -1..1 about the centre: with half = 127.5, index 0 gives -1 and index 255
  // gives 1.
  const double half = (Size - 1) / 2.0;
  for (int k = 0; k < Size; ++k)
  {
    for (int j = 0; j < Size; ++j)
    {
      for (int i = 0; i < Size; ++i)
      {
        const double x = (i - half) / half;
        const double y = (j - half) / half;
        const double z = (k - half) / half;
        // The divisors squeeze the sphere into an ellipsoid: along x the surface r = 0.9 lies at
        // 0.9 * sqrt(0.7), about 0.75, so air remains around the head on each side.
        const double r = std::sqrt(x * x / 0.7 + y * y / 0.9 + z * z);
        double value = 0.0;
        if (r < 0.9)
        {
          // The shell from r = 0.8 to 0.9 gets 1800, and the inside waves between 500 and 900.
          value = r > 0.8 ? 1800.0 : 700.0 + 200.0 * std::sin(12.0 * x) * std::cos(9.0 * y);
          const double bx = x - 0.3;
          const double by = y + 0.2;
          // A ball of radius sqrt(0.03), about 0.17, centred at (0.3, -0.2, 0). It lies well
          // within the shell and replaces the soft value there.
          if (bx * bx + by * by + z * z < 0.03)
          {
            value = 1400.0;
          }
        }
        // VTK stores x fastest, then y, then z. Air voxels are written too, because
        // AllocateScalars does not clear the memory. The values are never negative, so the cast
        // just drops the fraction.
        voxels[(static_cast<size_t>(k) * Size + j) * Size + i] = static_cast<uint16_t>(value);
      }
    }
  }
  return image;
}

// Ours and Plain both call this, so a change here affects the two sides alike and the comparison
// stays fair.
void SetTransferFunctions(vtkVolumeProperty* property)
{
  // Opacity is interpolated between points: air at 0 is transparent, soft tissue at 700 gets
  // 0.025, the ball at 1400 gets 0.4, and the shell at 1800 gets 0.4 + 0.4 * 400 / 600, about
  // 0.67.
  vtkNew<vtkPiecewiseFunction> opacity;
  opacity->AddPoint(0, 0.0);
  opacity->AddPoint(500, 0.0);
  opacity->AddPoint(900, 0.05);
  opacity->AddPoint(1400, 0.4);
  opacity->AddPoint(2000, 0.8);
  vtkNew<vtkColorTransferFunction> color;
  color->AddRGBPoint(0, 0.0, 0.0, 0.0);
  color->AddRGBPoint(700, 0.8, 0.4, 0.3);
  color->AddRGBPoint(1400, 1.0, 0.8, 0.6);
  color->AddRGBPoint(2000, 1.0, 1.0, 0.95);
  // Constant 1 over the gradient range, so edges do not change the opacity set above.
  vtkNew<vtkPiecewiseFunction> gradient;
  gradient->AddPoint(0, 1.0);
  gradient->AddPoint(255, 1.0);
  // The property holds its own references to the functions, so they outlive the local vtkNew
  // handles.
  property->SetScalarOpacity(opacity);
  property->SetColor(color);
  property->SetGradientOpacity(gradient);
  property->SetInterpolationTypeToLinear();
  property->ShadeOn();
  property->SetAmbient(0.2);
  property->SetDiffuse(0.8);
  property->SetSpecular(0.2);
  property->SetSpecularPower(10);
}

// Gives the share of pixels that are not nearly black. It relies on a black background and on a
// frame having been rendered already.
double CoveredFraction(vtkRenderWindow* window)
{
  vtkNew<vtkUnsignedCharArray> rgb;
  // The fifth argument selects the front buffer, where the finished frame is shown after the
  // buffers are swapped.
  window->GetPixelData(0, 0, ViewSize - 1, ViewSize - 1, 1, rgb);
  vtkIdType covered = 0;
  for (vtkIdType p = 0; p < rgb->GetNumberOfTuples(); ++p)
  {
    // Three bytes per pixel; one channel above 10 is enough to count it, which leaves out almost
    // black pixels.
    covered += (rgb->GetValue(3 * p) > 10 || rgb->GetValue(3 * p + 1) > 10 || rgb->GetValue(3 * p + 2) > 10) ? 1 : 0;
  }
  return double(covered) / double(rgb->GetNumberOfTuples());
}

// Kept outside Turn because the observer's callback is a plain function pointer and its lambda can
// capture nothing.
int RenderCount = 0;
/// Renders frames turning the camera; prints the timings.
int Turn(vtkRenderWindow* window, vtkRenderer* renderer, int frames)
{
  vtkNew<vtkCallbackCommand> counter;
  counter->SetCallback([](vtkObject*, unsigned long, void*, void*) { ++RenderCount; });
  // Added before the first frame, so that frame is counted too and is subtracted again when the
  // count is printed.
  window->AddObserver(vtkCommand::EndEvent, counter);
  vtkCamera* camera = renderer->GetActiveCamera();
  // Fits the camera to the visible props, so the volume has to be in the renderer before Turn is
  // called.
  renderer->ResetCamera();
  auto start = std::chrono::steady_clock::now();
  // The first frame also pays for one-time setup, so it is timed apart from the mean.
  window->Render();
  const double first = Seconds(start);
  // Reading the pixels back is slow, so it happens between the two timed spans.
  const double covered = CoveredFraction(window);
  start = std::chrono::steady_clock::now();
  for (int n = 0; n < frames; ++n)
  {
    // The steps add up to one full turn: with 24 frames each is 15 degrees. The frame count must
    // therefore not be zero.
    camera->Azimuth(360.0 / frames);
    // The camera has moved, so the near and far planes are fitted again to keep the volume from
    // being cut.
    renderer->ResetCameraClippingRange();
    window->Render();
  }
  const double each = Seconds(start) / frames;
  // Equals the frame count when just the loop rendered; a higher number means something else
  // triggered renders, whose cost is in the mean.
  std::printf("renders: %d\n", RenderCount - 1);
  std::printf("covered: %.3f\n", covered);
  std::printf("first frame ms: %.1f\n", 1000.0 * first);
  std::printf("frame ms: %.2f\n", 1000.0 * each);
  // Below 5 percent, about 13,100 of 262,144 pixels, the run fails, since timings of an almost
  // empty window mean nothing.
  if (covered < 0.05)
  {
    std::fprintf(stderr, "VolumeRenderingBenchmark: the volume is not in the view\n");
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}

// The renderer and its displayable managers are set up and tied to the view node first, and the
// volume and its display node are added to the scene afterwards. Turn then runs the same loop as
// for Plain.
int Ours(bool gpu, int frames)
{
  vtkTarnelVolumeRenderingModuleKSDLDisplayableManager_AutoInit_Construct();
  vtkKSDLThreeDViewDisplayableManagerFactory* factory = vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance();
  // Registered by name before InstantiateDisplayableManagers is called, so that the group built
  // there includes it; it is looked up under the same name below.
  factory->RegisterDisplayableManager("vtkKSDLVolumeRenderingDisplayableManager");
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelVolumeRenderingLogic> logic;
  logic->SetKSDLScene(scene);
  vtkNew<vtkKSDLViewNode> viewNode;
  viewNode->SetLayoutName("1");
  // Box, labels and a lit background would count as covered pixels in CoveredFraction, so they are
  // switched off or made black.
  viewNode->SetBoxVisible(0);
  viewNode->SetAxisLabelsVisible(0);
  viewNode->SetBackgroundColor(0, 0, 0);
  viewNode->SetBackgroundColor2(0, 0, 0);
  scene->AddNode(viewNode);

  vtkNew<vtkRenderWindow> window;
  window->SetSize(ViewSize, ViewSize);
  // Multisampling is off here and in Plain, so neither side pays for it alone.
  window->SetMultiSamples(0);
  vtkNew<vtkRenderer> renderer;
  renderer->SetBackground(0, 0, 0);
  window->AddRenderer(renderer);
  // Take adopts the reference the factory hands over without adding another, so the group is freed
  // when this pointer goes away.
  vtkSmartPointer<vtkKSDLDisplayableManagerGroup> group =
    vtkSmartPointer<vtkKSDLDisplayableManagerGroup>::Take(factory->InstantiateDisplayableManagers(renderer));
  group->SetKSDLDisplayableNode(viewNode);

  auto start = std::chrono::steady_clock::now();
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  volume->SetName("phantom");
  scene->AddNode(volume);
  volume->SetSpacing(Spacing, Spacing, Spacing);
  // Centres the volume on the world origin: -0.8 * 255 / 2 = -102 mm on each axis. Plain uses the
  // same origin.
  volume->SetOrigin(-Spacing * (Size - 1) / 2.0, -Spacing * (Size - 1) / 2.0, -Spacing * (Size - 1) / 2.0);
  volume->SetAndObserveImageData(MakeVolume());
  std::printf("volume %d^3 unsigned short made in %.2f s\n", Size, Seconds(start));
  // Chosen before the display node is created, as the next call takes its node type from this
  // default.
  logic->SetDefaultRenderingMethod(
    gpu ? "vtkKSDLGPURayCastVolumeRenderingDisplayNode" : "vtkKSDLCPURayCastVolumeRenderingDisplayNode");
  vtkKSDLVolumeRenderingDisplayNode* display = logic->CreateDefaultVolumeRenderingNodes(volume);
  if (!display)
  {
    std::fprintf(stderr, "VolumeRenderingBenchmark: no display node\n");
    return EXIT_FAILURE;
  }
  // Replaces the functions on the node's own property, so this side draws with the same look as
  // Plain.
  SetTransferFunctions(display->GetVolumePropertyNode()->GetVolumeProperty());
  display->SetVisibility(1);
  auto* manager = vtkKSDLVolumeRenderingDisplayableManager::SafeDownCast(
    group->GetDisplayableManagerByClassName("vtkKSDLVolumeRenderingDisplayableManager"));
  // Without a mapper for this display node nothing would be drawn, so the run stops here rather
  // than timing an empty window.
  if (!manager || !manager->GetVolumeMapper(display))
  {
    std::fprintf(stderr, "VolumeRenderingBenchmark: the volume is not drawn\n");
    return EXIT_FAILURE;
  }
  // Printed on both sides so that a reader can check that the rays are sampled equally densely;
  // Plain prints 0.400.
  std::printf("sample distance: %.3f mm\n", manager->GetSampleDistance(display));
  return Turn(window, renderer, frames);
}

int Plain(bool gpu, int frames)
{
  auto start = std::chrono::steady_clock::now();
  vtkSmartPointer<vtkImageData> image = MakeVolume();
  image->SetSpacing(Spacing, Spacing, Spacing);
  image->SetOrigin(-Spacing * (Size - 1) / 2.0, -Spacing * (Size - 1) / 2.0, -Spacing * (Size - 1) / 2.0);
  std::printf("volume %d^3 unsigned short made in %.2f s\n", Size, Seconds(start));
  // Held by the base class, so the code after the branch is the same for both mappers.
  vtkSmartPointer<vtkVolumeMapper> mapper;
  const double sampleDistance = Spacing / 2.0;
  if (gpu)
  {
    auto gpuMapper = vtkSmartPointer<vtkGPUVolumeRayCastMapper>::New();
    // With automatic adjustment the mapper could trade quality for speed, and the fixed distance
    // below would no longer describe the work done.
    gpuMapper->SetAutoAdjustSampleDistances(0);
    gpuMapper->SetSampleDistance(sampleDistance);
    mapper = gpuMapper;
  }
  else
  {
    auto cpuMapper = vtkSmartPointer<vtkFixedPointVolumeRayCastMapper>::New();
    cpuMapper->SetAutoAdjustSampleDistances(0);
    cpuMapper->SetSampleDistance(sampleDistance);
    mapper = cpuMapper;
  }
  mapper->SetInputData(image);
  vtkNew<vtkVolume> volume;
  volume->SetMapper(mapper);
  vtkNew<vtkVolumeProperty> property;
  SetTransferFunctions(property);
  volume->SetProperty(property);
  vtkNew<vtkRenderWindow> window;
  window->SetSize(ViewSize, ViewSize);
  window->SetMultiSamples(0);
  vtkNew<vtkRenderer> renderer;
  renderer->SetBackground(0, 0, 0);
  renderer->AddVolume(volume);
  window->AddRenderer(renderer);
  std::printf("sample distance: %.3f mm\n", sampleDistance);
  return Turn(window, renderer, frames);
}
} // namespace

int main(int argc, char* argv[])
{
  // strcmp returns nonzero on a difference, so each pair is true when the word matches neither
  // choice. The count is tested first, so argv[1] and argv[2] exist when they are compared.
  if (argc < 3 || (std::strcmp(argv[1], "ours") && std::strcmp(argv[1], "plain")) ||
      (std::strcmp(argv[2], "cpu") && std::strcmp(argv[2], "gpu")))
  {
    std::fprintf(stderr, "usage: VolumeRenderingBenchmark ours|plain cpu|gpu [frames]\n");
    return EXIT_FAILURE;
  }
  const bool gpu = !std::strcmp(argv[2], "gpu");
  // atoi gives 0 for text such as "abc"; max raises that and negative counts to 1, because Turn
  // divides by the frame count.
  const int frames = argc > 3 ? std::max(1, std::atoi(argv[3])) : 24;
  return !std::strcmp(argv[1], "ours") ? Ours(gpu, frames) : Plain(gpu, frames);
}
