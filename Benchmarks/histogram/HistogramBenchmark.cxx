// Bins the voxels of a 512x512x200 16-bit volume (values spread over
// -1024..3071) into 1000 bins, one side per process:
//  - ours: ctkVTKHistogram, as the scalar volume display widget uses it;
//  - baseline: vtkImageAccumulate with 1000 bins over the same range, the
//    plain filter a user would call.
// Prints the number of voxels counted and the binning time. run.py runs each
// side as its own process and prints one ratio per measure (process time with
// start-up, binning time, peak memory).
//
// Usage: HistogramBenchmark ours|baseline [rounds]
#include <ctkVTKHistogram.h>

#include <vtkDataArray.h>
#include <vtkImageAccumulate.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
const int Size[3] = { 512, 512, 200 };
const int Bins = 1000;

vtkSmartPointer<vtkImageData> MakeVolume()
{
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(Size[0], Size[1], Size[2]);
  image->AllocateScalars(VTK_SHORT, 1);
  auto* voxels = static_cast<int16_t*>(image->GetScalarPointer());
  const size_t count = size_t(Size[0]) * Size[1] * Size[2];
  uint32_t state = 12345;
  for (size_t i = 0; i < count; ++i)
  {
    state = state * 1664525u + 1013904223u;
    voxels[i] = static_cast<int16_t>(-1024 + int((state >> 8) % 4096));
  }
  voxels[0] = -1024;
  voxels[1] = 3071;
  return image;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

int main(int argc, char* argv[])
{
  const std::string side = argc > 1 ? argv[1] : "";
  if (side != "ours" && side != "baseline")
  {
    std::fprintf(stderr, "usage: HistogramBenchmark ours|baseline [rounds]\n");
    return EXIT_FAILURE;
  }
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  vtkSmartPointer<vtkImageData> image = MakeVolume();
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  double best = 1e30;
  long long total = 0;
  for (int r = 0; r < rounds; ++r)
  {
    const auto start = std::chrono::steady_clock::now();
    if (side == "ours")
    {
      ctkVTKHistogram histogram;
      histogram.setDataArray(scalars);
      histogram.setNumberOfBins(Bins);
      histogram.build();
      best = std::min(best, Seconds(start));
      total = 0;
      for (int i = 0; i < histogram.count(); ++i)
      {
        total += histogram.controlPoint(i).value().toLongLong();
      }
    }
    else
    {
      double range[2];
      scalars->GetRange(range, 0);
      vtkNew<vtkImageAccumulate> accumulate;
      accumulate->SetInputData(image);
      accumulate->SetComponentExtent(0, Bins - 1, 0, 0, 0, 0);
      accumulate->SetComponentOrigin(range[0], 0, 0);
      accumulate->SetComponentSpacing((range[1] - range[0] + 1.) / Bins, 1, 1);
      accumulate->Update();
      best = std::min(best, Seconds(start));
      total = accumulate->GetVoxelCount();
    }
  }
  std::printf("voxels: %lld\n", total);
  std::printf("binning: %.4f\n", best);
  return total == static_cast<long long>(Size[0]) * Size[1] * Size[2] ? EXIT_SUCCESS : EXIT_FAILURE;
}
