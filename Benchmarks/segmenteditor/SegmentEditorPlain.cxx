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
//   SegmentEditorPlain threshold N   the voxels of the two-region volume
//                               within 150..250 written into a label map;
//   SegmentEditorPlain margin N  a segment (a ball and small cubes) grown by
//                               3 voxels (binary dilation with a ball);
//   SegmentEditorPlain hollow N  its inside shell 3 voxels thick (the
//                               segment less its erosion with a ball);
//   SegmentEditorPlain islands N its largest island (connected components,
//                               face neighbours, relabelled by size).
// Prints "baseline: <seconds> s" for the work after the inputs are made, and
// "voxels: <count>" of the result.

#include <itkBinaryBallStructuringElement.h>
#include <itkBinaryDilateImageFilter.h>
#include <itkBinaryErodeImageFilter.h>
#include <itkBinaryThresholdImageFilter.h>
#include <itkConnectedComponentImageFilter.h>
#include <itkGradientMagnitudeImageFilter.h>
#include <itkImage.h>
#include <itkImageRegionIteratorWithIndex.h>
#include <itkMorphologicalWatershedFromMarkersImageFilter.h>
#include <itkRelabelComponentImageFilter.h>
#include <itkSignedMaurerDistanceMapImageFilter.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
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

/// The two-region volume with its noise, as the other side makes it.
short TwoRegions(int i, int j, int k)
{
  const int noise = ((i * 7 + j * 13 + k * 5) % 11) - 5;
  return static_cast<short>((i < 128 + j / 8 ? 100 : 200) + noise);
}

double Grow(int n)
{
  VolumeType::Pointer volume = MakeVolume<VolumeType>(n, TwoRegions);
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
/// A ball of radius 80 and cubes of 3 voxels, one every 32 voxels, outside
/// a radius of 90: as the other side makes it.
short BallAndCubes(int i, int j, int k)
{
  const double x = i - 128.0, y = j - 127.5, z = k - 128.0;
  const double r2 = x * x + y * y + z * z;
  return (r2 <= 80.0 * 80.0 || (r2 > 90.0 * 90.0 && i % 32 < 3 && j % 32 < 3 && k % 32 < 3)) ? 1 : 0;
}

size_t Count(const LabelType* image)
{
  const size_t n = image->GetLargestPossibleRegion().GetNumberOfPixels();
  const unsigned char* p = image->GetBufferPointer();
  size_t count = 0;
  for (size_t v = 0; v < n; ++v)
  {
    count += p[v] != 0 ? 1 : 0;
  }
  return count;
}

/// The result written into the segment's label map (a buffer of its own).
void WriteInto(LabelType* labelmap, const LabelType* result)
{
  std::memcpy(labelmap->GetBufferPointer(), result->GetBufferPointer(),
    result->GetLargestPossibleRegion().GetNumberOfPixels());
}

double WholeSegment(const std::string& name, int n, size_t& voxels)
{
  using BallType = itk::BinaryBallStructuringElement<unsigned char, 3>;
  BallType ball;
  ball.SetRadius(3);
  ball.CreateStructuringElement();
  if (name == "threshold")
  {
    VolumeType::Pointer volume = MakeVolume<VolumeType>(n, TwoRegions);
    LabelType::Pointer labelmap = MakeVolume<LabelType>(n, [](int, int, int) -> short { return 0; });
    const auto start = std::chrono::steady_clock::now();
    using ThresholdType = itk::BinaryThresholdImageFilter<VolumeType, LabelType>;
    ThresholdType::Pointer threshold = ThresholdType::New();
    threshold->SetInput(volume);
    threshold->SetLowerThreshold(150);
    threshold->SetUpperThreshold(250);
    threshold->SetInsideValue(1);
    threshold->SetOutsideValue(0);
    threshold->Update();
    WriteInto(labelmap, threshold->GetOutput());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    voxels = Count(labelmap);
    return seconds;
  }
  LabelType::Pointer segment = MakeVolume<LabelType>(n, BallAndCubes);
  LabelType::Pointer labelmap = MakeVolume<LabelType>(n, BallAndCubes);
  const auto start = std::chrono::steady_clock::now();
  if (name == "margin")
  {
    using DilateType = itk::BinaryDilateImageFilter<LabelType, LabelType, BallType>;
    DilateType::Pointer dilate = DilateType::New();
    dilate->SetInput(segment);
    dilate->SetKernel(ball);
    dilate->SetDilateValue(1);
    dilate->Update();
    WriteInto(labelmap, dilate->GetOutput());
  }
  else if (name == "hollow")
  {
    using ErodeType = itk::BinaryErodeImageFilter<LabelType, LabelType, BallType>;
    ErodeType::Pointer erode = ErodeType::New();
    erode->SetInput(segment);
    erode->SetKernel(ball);
    erode->SetErodeValue(1);
    erode->Update();
    const size_t count = segment->GetLargestPossibleRegion().GetNumberOfPixels();
    const unsigned char* inside = segment->GetBufferPointer();
    const unsigned char* eroded = erode->GetOutput()->GetBufferPointer();
    unsigned char* out = labelmap->GetBufferPointer();
    for (size_t v = 0; v < count; ++v)
    {
      out[v] = inside[v] && !eroded[v] ? 1 : 0;
    }
  }
  else
  {
    using ComponentsType = itk::ConnectedComponentImageFilter<LabelType, itk::Image<unsigned int, 3>>;
    ComponentsType::Pointer components = ComponentsType::New();
    components->SetInput(segment);
    components->SetFullyConnected(false);
    using RelabelType = itk::RelabelComponentImageFilter<itk::Image<unsigned int, 3>, itk::Image<unsigned int, 3>>;
    RelabelType::Pointer relabel = RelabelType::New();
    relabel->SetInput(components->GetOutput());
    using LargestType = itk::BinaryThresholdImageFilter<itk::Image<unsigned int, 3>, LabelType>;
    LargestType::Pointer largest = LargestType::New();
    largest->SetInput(relabel->GetOutput());
    largest->SetLowerThreshold(1);
    largest->SetUpperThreshold(1);
    largest->SetInsideValue(1);
    largest->SetOutsideValue(0);
    largest->Update();
    WriteInto(labelmap, largest->GetOutput());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  voxels = Count(labelmap);
  return seconds;
}
} // namespace

int main(int argc, char* argv[])
{
  const std::string name = argc == 3 ? argv[1] : "";
  if (name != "grow" && name != "fill" && name != "threshold" && name != "margin" && name != "hollow" &&
      name != "islands")
  {
    std::fprintf(stderr, "usage: %s grow|fill|threshold|margin|hollow|islands N\n", argv[0]);
    return 2;
  }
  const int n = std::atoi(argv[2]);
  size_t voxels = 0;
  const double seconds = name == "grow" ? Grow(n) : name == "fill" ? Fill(n) : WholeSegment(name, n, voxels);
  std::printf("baseline: %.3f s\n", seconds);
  if (name != "grow" && name != "fill")
  {
    std::printf("voxels: %zu\n", voxels);
  }
  return 0;
}
