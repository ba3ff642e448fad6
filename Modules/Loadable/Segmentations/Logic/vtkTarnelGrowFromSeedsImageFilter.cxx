#include "vtkTarnelGrowFromSeedsImageFilter.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkIntArray.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkStreamingDemandDrivenPipeline.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

vtkStandardNewMacro(vtkTarnelGrowFromSeedsImageFilter);

namespace
{
/// The intensities as whole step costs, 0 to 100 (|difference| / range * 100,
/// rounded), into \a scaled at \a index(n) for voxel n.
template <typename T, typename Index>
void QuantizeIntensities(const T* values, size_t count, std::vector<uint8_t>& scaled, Index index)
{
  double low = std::numeric_limits<double>::max();
  double high = std::numeric_limits<double>::lowest();
  for (size_t n = 0; n < count; ++n)
  {
    const double v = static_cast<double>(values[n]);
    if (std::isfinite(v))
    {
      low = std::min(low, v);
      high = std::max(high, v);
    }
  }
  const double range = high > low ? high - low : 1.0;
  for (size_t n = 0; n < count; ++n)
  {
    const double v = static_cast<double>(values[n]);
    scaled[index(n)] = std::isfinite(v) ? static_cast<uint8_t>(std::lround((v - low) * 100.0 / range)) : 0;
  }
}

/// Grows the labels over the grid (Dijkstra's shortest paths with whole
/// costs of at most maxStep per step, so a ring of maxStep + 1 buckets holds
/// every cost still to be taken). The arrays cover the grid with one voxel
/// more on every side, which nothing reaches: no step needs a bounds test.
void Grow(const std::vector<uint8_t>& intensity, std::vector<int32_t>& labels, std::vector<uint32_t>& cost,
  const size_t stride[3], int localityCost, std::vector<uint32_t>& sources)
{
  const int maxStep = 100 + localityCost;
  std::vector<std::vector<uint32_t>> buckets(size_t(maxStep) + 1);
  size_t queued = sources.size();
  buckets[0].swap(sources);
  const ptrdiff_t offsets[6] = { -1, 1, -ptrdiff_t(stride[1]), ptrdiff_t(stride[1]), -ptrdiff_t(stride[2]),
    ptrdiff_t(stride[2]) };
  for (uint64_t current = 0; queued > 0; ++current)
  {
    std::vector<uint32_t>& bucket = buckets[size_t(current % buckets.size())];
    // Steps of cost 0 append to the bucket being taken: it is read by index.
    for (size_t b = 0; b < bucket.size(); ++b)
    {
      const size_t n = bucket[b];
      --queued;
      if (cost[n] != current)
      {
        continue; // reached more cheaply since it was queued
      }
      const int here = intensity[n];
      const int32_t label = labels[n];
      for (ptrdiff_t offset : offsets)
      {
        const size_t m = size_t(ptrdiff_t(n) + offset);
        const uint64_t reached = current + uint64_t(std::abs(int(intensity[m]) - here) + localityCost);
        if (reached < cost[m])
        {
          cost[m] = static_cast<uint32_t>(reached);
          labels[m] = label;
          buckets[size_t(reached % buckets.size())].push_back(uint32_t(m));
          ++queued;
        }
      }
    }
    bucket.clear();
  }
}
} // namespace

/// What the last run left: the padded grid's quantized intensities, labels
/// and path costs, and the seeds it grew from, with what they were made of.
struct vtkTarnelGrowFromSeedsImageFilter::vtkInternal
{
  std::vector<uint8_t> Intensity;
  std::vector<int32_t> Labels;
  std::vector<uint32_t> Cost;
  std::vector<int32_t> Seeds;
  vtkImageData* Image = nullptr;
  vtkMTimeType ImageTime = 0;
  int Dims[3] = { 0, 0, 0 };
  int LocalityCost = -1;
};

//----------------------------------------------------------------------------
vtkTarnelGrowFromSeedsImageFilter::vtkTarnelGrowFromSeedsImageFilter()
  : Internal(new vtkInternal)
{
  this->SetNumberOfInputPorts(2);
}

vtkTarnelGrowFromSeedsImageFilter::~vtkTarnelGrowFromSeedsImageFilter()
{
  delete this->Internal;
}

void vtkTarnelGrowFromSeedsImageFilter::SetSeedLabelVolume(vtkImageData* seeds)
{
  this->SetInputDataObject(1, seeds);
}

void vtkTarnelGrowFromSeedsImageFilter::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "SeedLocality: " << this->SeedLocality << "\n";
}

int vtkTarnelGrowFromSeedsImageFilter::FillInputPortInformation(int port, vtkInformation* info)
{
  info->Set(vtkAlgorithm::INPUT_REQUIRED_DATA_TYPE(), "vtkImageData");
  (void)port;
  return 1;
}

int vtkTarnelGrowFromSeedsImageFilter::RequestInformation(vtkInformation*, vtkInformationVector** inputVector,
  vtkInformationVector* outputVector)
{
  // The output has the seeds' scalar type.
  vtkInformation* seedInfo = inputVector[1]->GetInformationObject(0);
  vtkInformation* outInfo = outputVector->GetInformationObject(0);
  vtkInformation* seedScalars = vtkDataObject::GetActiveFieldInformation(seedInfo,
    vtkDataObject::FIELD_ASSOCIATION_POINTS, vtkDataSetAttributes::SCALARS);
  if (seedScalars)
  {
    vtkDataObject::SetPointDataActiveScalarInfo(outInfo, seedScalars->Get(vtkDataObject::FIELD_ARRAY_TYPE()), 1);
  }
  return 1;
}

int vtkTarnelGrowFromSeedsImageFilter::RequestUpdateExtent(vtkInformation*, vtkInformationVector** inputVector,
  vtkInformationVector*)
{
  // The whole of both inputs: a label can come from anywhere.
  for (int port = 0; port < 2; ++port)
  {
    vtkInformation* info = inputVector[port]->GetInformationObject(0);
    if (info)
    {
      info->Set(vtkStreamingDemandDrivenPipeline::UPDATE_EXTENT(),
        info->Get(vtkStreamingDemandDrivenPipeline::WHOLE_EXTENT()), 6);
    }
  }
  return 1;
}

int vtkTarnelGrowFromSeedsImageFilter::RequestData(vtkInformation*, vtkInformationVector** inputVector,
  vtkInformationVector* outputVector)
{
  vtkImageData* image = vtkImageData::GetData(inputVector[0]);
  vtkImageData* seeds = vtkImageData::GetData(inputVector[1]);
  vtkImageData* output = vtkImageData::GetData(outputVector);
  vtkDataArray* intensities = image ? image->GetPointData()->GetScalars() : nullptr;
  vtkDataArray* seedValues = seeds ? seeds->GetPointData()->GetScalars() : nullptr;
  if (!intensities || !seedValues)
  {
    vtkErrorMacro("RequestData: an intensity image and a seed image are needed");
    return 0;
  }
  int extent[6], seedExtent[6];
  image->GetExtent(extent);
  seeds->GetExtent(seedExtent);
  if (!std::equal(extent, extent + 6, seedExtent))
  {
    vtkErrorMacro("RequestData: the seeds are not on the intensity image's grid");
    return 0;
  }
  if (intensities->GetNumberOfComponents() != 1 || seedValues->GetNumberOfComponents() != 1 ||
      seedValues->GetDataType() == VTK_FLOAT || seedValues->GetDataType() == VTK_DOUBLE)
  {
    vtkErrorMacro("RequestData: one intensity and one whole-number label per voxel are needed");
    return 0;
  }
  int dims[3];
  image->GetDimensions(dims);
  const size_t count = size_t(dims[0]) * size_t(dims[1]) * size_t(dims[2]);
  output->SetExtent(extent);
  output->AllocateScalars(seedValues->GetDataType(), 1);
  if (count == 0)
  {
    return 1;
  }
  try
  {
    // The grid with a border of one voxel, whose cost 0 keeps it from ever
    // being reached.
    const size_t padded[3] = { size_t(dims[0]) + 2, size_t(dims[1]) + 2, size_t(dims[2]) + 2 };
    const size_t stride[3] = { 1, padded[0], padded[0] * padded[1] };
    const size_t paddedCount = stride[2] * padded[2];
    if (paddedCount >= std::numeric_limits<uint32_t>::max())
    {
      vtkErrorMacro("RequestData: " << count << " voxels are more than seeds can be grown over");
      return 0;
    }
    auto index = [&](size_t n) {
      const size_t i = n % size_t(dims[0]), j = (n / size_t(dims[0])) % size_t(dims[1]);
      const size_t k = n / (size_t(dims[0]) * size_t(dims[1]));
      return (i + 1) + (j + 1) * stride[1] + (k + 1) * stride[2];
    };
    // The labels as whole numbers of one type, whatever the seeds'.
    vtkNew<vtkIntArray> asIntegers;
    asIntegers->DeepCopy(seedValues);
    int32_t* values = asIntegers->GetPointer(0);
    const int localityCost = static_cast<int>(std::lround(this->SeedLocality * 10.0));

    // Seeds only added to those of the last run, on the same image: the
    // paths of the last run stay the cheapest but where the new seeds reach
    // more cheaply, so the growing goes on from the new seeds alone.
    vtkInternal& last = *this->Internal;
    bool added = last.Image == image && last.ImageTime == image->GetMTime() && last.LocalityCost == localityCost &&
                 std::equal(dims, dims + 3, last.Dims) && last.Seeds.size() == count;
    std::vector<uint32_t> sources;
    for (size_t n = 0; added && n < count; ++n)
    {
      if (values[n] == last.Seeds[n])
      {
        continue;
      }
      if (last.Seeds[n] != 0)
      {
        added = false; // a seed taken away or changed: grown again whole
        break;
      }
      const size_t m = index(n);
      last.Cost[m] = 0;
      last.Labels[m] = values[n];
      sources.push_back(uint32_t(m));
    }
    if (!added)
    {
      sources.clear();
      last.Intensity.assign(paddedCount, 0);
      switch (intensities->GetDataType())
      {
        vtkTemplateMacro(QuantizeIntensities(static_cast<const VTK_TT*>(intensities->GetVoidPointer(0)), count,
          last.Intensity, index));
        default: vtkErrorMacro("RequestData: intensities of an unknown type"); return 0;
      }
      last.Labels.assign(paddedCount, 0);
      last.Cost.assign(paddedCount, 0);
      for (size_t n = 0; n < count; ++n)
      {
        const size_t m = index(n);
        last.Labels[m] = values[n];
        last.Cost[m] = values[n] != 0 ? 0 : std::numeric_limits<uint32_t>::max();
        if (values[n] != 0)
        {
          sources.push_back(uint32_t(m));
        }
      }
      last.Image = image;
      last.ImageTime = image->GetMTime();
      last.LocalityCost = localityCost;
      std::copy(dims, dims + 3, last.Dims);
    }
    last.Seeds.assign(values, values + count);
    Grow(last.Intensity, last.Labels, last.Cost, stride, localityCost, sources);
    for (size_t n = 0; n < count; ++n)
    {
      values[n] = last.Labels[index(n)];
    }
    asIntegers->SetName(output->GetPointData()->GetScalars()->GetName());
    output->GetPointData()->GetScalars()->DeepCopy(asIntegers);
  }
  catch (const std::bad_alloc&)
  {
    *this->Internal = vtkInternal();
    vtkErrorMacro("RequestData: not enough memory to grow the seeds over " << count << " voxels");
    return 0;
  }
  return 1;
}
