// Bins the voxels of a 512x512x200 16-bit volume (values spread over
// -1024..3071) into 1000 bins, twice in one run:
//  - ours: ctkVTKHistogram, as the scalar volume display widget uses it;
//  - baseline: vtkImageAccumulate with 1000 bins over the same range.
// Checks that both count the same voxels, prints the time of each, the
// peak memory of the process, and as the last line the ratio of the times
// (ours / baseline; 1.0 means as fast as the plain filter).
//
// Usage: HistogramBenchmark [rounds]

#include <ctkVTKHistogram.h>

#include <vtkDataArray.h>
#include <vtkImageAccumulate.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  vtkSmartPointer<vtkImageData> image = MakeVolume();
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  double range[2];
  scalars->GetRange(range, 0);

  double ours = 1e30, baseline = 1e30;
  long long oursTotal = 0, baselineTotal = 0;
  for (int r = 0; r < rounds; ++r)
  {
    auto start = std::chrono::steady_clock::now();
    ctkVTKHistogram histogram;
    histogram.setDataArray(scalars);
    histogram.setNumberOfBins(Bins);
    histogram.build();
    ours = std::min(ours, Seconds(start));
    oursTotal = 0;
    for (int i = 0; i < histogram.count(); ++i)
    {
      oursTotal += histogram.controlPoint(i).value().toLongLong();
    }

    start = std::chrono::steady_clock::now();
    vtkNew<vtkImageAccumulate> accumulate;
    accumulate->SetInputData(image);
    const double width = (range[1] - range[0] + 1.) / Bins;
    accumulate->SetComponentExtent(0, Bins - 1, 0, 0, 0, 0);
    accumulate->SetComponentOrigin(range[0], 0, 0);
    accumulate->SetComponentSpacing(width, 1, 1);
    accumulate->Update();
    baseline = std::min(baseline, Seconds(start));
    baselineTotal = accumulate->GetVoxelCount();
  }
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  std::printf("voxels counted: ours %lld, vtkImageAccumulate %lld\n", oursTotal, baselineTotal);
  std::printf("ours (ctkVTKHistogram, %d bins): %.3f s\n", Bins, ours);
  std::printf("baseline (vtkImageAccumulate, %d bins): %.3f s\n", Bins, baseline);
  std::printf("peak memory: %.1f MB\n", usage.ru_maxrss / 1024.0);
  std::printf("%.3f\n", ours / baseline);
  return oursTotal == baselineTotal ? EXIT_SUCCESS : EXIT_FAILURE;
}
