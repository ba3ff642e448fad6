// The simplest programs a user would write with the image toolkit for what
// two effects of the segment editor do, on the inputs the benchmark gives
// both sides (made here by the same formulas):
//   SegmentEditorPlain grow N   seeds grown over an intensity volume: the
//                               toolkit's watershed from markers on the
//                               gradient magnitude;
//   SegmentEditorPlain fill N   a segment drawn on every tenth slice
//                               completed between them: the signed distance
//                               maps of the drawn slices, interpolated
//                               linearly slice by slice.
// Prints "baseline: <seconds> s" for the work after the inputs are made.

#include <itkGradientMagnitudeImageFilter.h>
#include <itkImage.h>
#include <itkImageRegionIteratorWithIndex.h>
#include <itkMorphologicalWatershedFromMarkersImageFilter.h>
#include <itkSignedMaurerDistanceMapImageFilter.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
using VolumeType = itk::Image<short, 3>;
using LabelType = itk::Image<unsigned char, 3>;
using SliceType = itk::Image<unsigned char, 2>;
using DistanceType = itk::Image<float, 2>;

template <typename TImage>
typename TImage::Pointer MakeVolume(int n, short (*value)(int i, int j, int k))
{
  typename TImage::Pointer image = TImage::New();
  typename TImage::SizeType size;
  size.Fill(n);
  image->SetRegions(typename TImage::RegionType(size));
  image->Allocate();
  for (itk::ImageRegionIteratorWithIndex<TImage> it(image, image->GetLargestPossibleRegion()); !it.IsAtEnd(); ++it)
  {
    const auto& index = it.GetIndex();
    it.Set(static_cast<typename TImage::PixelType>(value(index[0], index[1], index[2])));
  }
  return image;
}

double Grow(int n)
{
  VolumeType::Pointer volume = MakeVolume<VolumeType>(n, [](int i, int j, int k) -> short {
    const int noise = ((i * 7 + j * 13 + k * 5) % 11) - 5;
    return static_cast<short>((i < 128 + j / 8 ? 100 : 200) + noise);
  });
  // Two seed boxes and the stroke added to the first, as on the other side.
  LabelType::Pointer seeds = MakeVolume<LabelType>(n, [](int i, int j, int k) -> short {
    if (k >= 120 && k < 136 && j >= 60 && j < 200 && i == 60)
    {
      return 1;
    }
    if (k >= 100 && k < 156 && j >= 100 && j < 156)
    {
      return (i >= 40 && i < 50) ? 1 : (i >= 220 && i < 230) ? 2 : 0;
    }
    return 0;
  });
  const auto start = std::chrono::steady_clock::now();
  using GradientType = itk::GradientMagnitudeImageFilter<VolumeType, itk::Image<float, 3>>;
  GradientType::Pointer gradient = GradientType::New();
  gradient->SetInput(volume);
  using WatershedType = itk::MorphologicalWatershedFromMarkersImageFilter<itk::Image<float, 3>, LabelType>;
  WatershedType::Pointer watershed = WatershedType::New();
  watershed->SetInput(gradient->GetOutput());
  watershed->SetMarkerImage(seeds);
  watershed->SetMarkWatershedLine(false);
  watershed->SetFullyConnected(false);
  watershed->Update();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

DistanceType::Pointer SliceDistance(const LabelType* drawn, int k, int n)
{
  SliceType::Pointer slice = SliceType::New();
  SliceType::SizeType size;
  size.Fill(n);
  slice->SetRegions(SliceType::RegionType(size));
  slice->Allocate();
  std::memcpy(slice->GetBufferPointer(), drawn->GetBufferPointer() + static_cast<size_t>(k) * n * n,
    static_cast<size_t>(n) * n);
  using MapType = itk::SignedMaurerDistanceMapImageFilter<SliceType, DistanceType>;
  MapType::Pointer map = MapType::New();
  map->SetInput(slice);
  map->SetInsideIsPositive(false);
  map->SetSquaredDistance(false);
  map->SetUseImageSpacing(true);
  map->Update();
  return map->GetOutput();
}

double Fill(int n)
{
  LabelType::Pointer drawn = MakeVolume<LabelType>(n, [](int i, int j, int k) -> short {
    const double x = i - 128.0, y = j - 127.5, z = k - 128.0;
    return (k >= 38 && k < 219 && (k - 38) % 10 == 0 && x * x + y * y + z * z <= 100.0 * 100.0) ? 1 : 0;
  });
  const auto start = std::chrono::steady_clock::now();
  LabelType::Pointer filled = LabelType::New();
  filled->SetRegions(drawn->GetLargestPossibleRegion());
  filled->Allocate();
  std::memcpy(filled->GetBufferPointer(), drawn->GetBufferPointer(), static_cast<size_t>(n) * n * n);
  const size_t plane = static_cast<size_t>(n) * n;
  DistanceType::Pointer below = SliceDistance(drawn, 38, n);
  for (int k0 = 38; k0 + 10 < 219; k0 += 10)
  {
    DistanceType::Pointer above = SliceDistance(drawn, k0 + 10, n);
    for (int k = k0 + 1; k < k0 + 10; ++k)
    {
      const float t = (k - k0) / 10.0f;
      unsigned char* out = filled->GetBufferPointer() + static_cast<size_t>(k) * plane;
      const float* a = below->GetBufferPointer();
      const float* b = above->GetBufferPointer();
      for (size_t p = 0; p < plane; ++p)
      {
        out[p] = ((1.0f - t) * a[p] + t * b[p]) <= 0.0f ? 1 : 0;
      }
    }
    below = above;
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

int main(int argc, char* argv[])
{
  if (argc != 3 || (std::strcmp(argv[1], "grow") != 0 && std::strcmp(argv[1], "fill") != 0))
  {
    std::fprintf(stderr, "usage: %s grow|fill N\n", argv[0]);
    return 2;
  }
  const int n = std::atoi(argv[2]);
  const double seconds = std::strcmp(argv[1], "grow") == 0 ? Grow(n) : Fill(n);
  std::printf("baseline: %.3f s\n", seconds);
  return 0;
}
