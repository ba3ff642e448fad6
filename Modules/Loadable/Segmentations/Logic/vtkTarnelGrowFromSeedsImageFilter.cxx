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
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

vtkStandardNewMacro(vtkTarnelGrowFromSeedsImageFilter);

namespace
{
/// The intensities as whole step costs: |difference| / range * 100, rounded.
template <typename T>
void QuantizeIntensities(const T* values, size_t count, std::vector<float>& scaled)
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
    scaled[n] = std::isfinite(v) ? static_cast<float>((v - low) * 100.0 / range) : 0.0f;
  }
}


/// Grows the labels over the grid (Dijkstra's shortest paths with whole
/// costs of at most maxStep per step, so a ring of maxStep + 1 buckets holds
/// every cost still to be taken).
void Grow(const std::vector<float>& intensity, std::vector<int32_t>& labels, const int dims[3], int localityCost)
{
  const size_t nx = size_t(dims[0]), ny = size_t(dims[1]), nz = size_t(dims[2]);
  const size_t count = nx * ny * nz;
  const uint32_t unreached = std::numeric_limits<uint32_t>::max();
  std::vector<uint32_t> cost(count, unreached);
  const int maxStep = 100 + localityCost;
  std::vector<std::vector<uint32_t>> buckets(size_t(maxStep) + 1);
  size_t queued = 0;
  for (size_t n = 0; n < count; ++n)
  {
    if (labels[n] != 0)
    {
      cost[n] = 0;
      buckets[0].push_back(uint32_t(n));
      ++queued;
    }
  }
  const size_t sliceSize = nx * ny;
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
      const size_t i = n % nx;
      const size_t j = (n / nx) % ny;
      const size_t k = n / sliceSize;
      const float here = intensity[n];
      const int32_t label = labels[n];
      auto step = [&](size_t m) {
        const uint32_t stepCost =
          static_cast<uint32_t>(std::lround(std::fabs(intensity[m] - here))) + static_cast<uint32_t>(localityCost);
        const uint64_t reached = current + std::min<uint32_t>(stepCost, uint32_t(maxStep));
        if (reached < cost[m])
        {
          cost[m] = static_cast<uint32_t>(reached);
          labels[m] = label;
          buckets[size_t(reached % buckets.size())].push_back(uint32_t(m));
          ++queued;
        }
      };
      if (i > 0)
        step(n - 1);
      if (i + 1 < nx)
        step(n + 1);
      if (j > 0)
        step(n - nx);
      if (j + 1 < ny)
        step(n + nx);
      if (k > 0)
        step(n - sliceSize);
      if (k + 1 < nz)
        step(n + sliceSize);
    }
    bucket.clear();
  }
}
} // namespace

//----------------------------------------------------------------------------
vtkTarnelGrowFromSeedsImageFilter::vtkTarnelGrowFromSeedsImageFilter()
{
  this->SetNumberOfInputPorts(2);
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

int vtkTarnelGrowFromSeedsImageFilter::RequestInformation(
  vtkInformation*, vtkInformationVector** inputVector, vtkInformationVector* outputVector)
{
  // The output has the seeds' scalar type.
  vtkInformation* seedInfo = inputVector[1]->GetInformationObject(0);
  vtkInformation* outInfo = outputVector->GetInformationObject(0);
  vtkInformation* seedScalars = vtkDataObject::GetActiveFieldInformation(
    seedInfo, vtkDataObject::FIELD_ASSOCIATION_POINTS, vtkDataSetAttributes::SCALARS);
  if (seedScalars)
  {
    vtkDataObject::SetPointDataActiveScalarInfo(outInfo, seedScalars->Get(vtkDataObject::FIELD_ARRAY_TYPE()), 1);
  }
  return 1;
}

int vtkTarnelGrowFromSeedsImageFilter::RequestUpdateExtent(
  vtkInformation*, vtkInformationVector** inputVector, vtkInformationVector*)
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

int vtkTarnelGrowFromSeedsImageFilter::RequestData(
  vtkInformation*, vtkInformationVector** inputVector, vtkInformationVector* outputVector)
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
  if (count >= std::numeric_limits<uint32_t>::max())
  {
    vtkErrorMacro("RequestData: " << count << " voxels are more than seeds can be grown over");
    return 0;
  }
  try
  {
    std::vector<float> scaled(count);
    switch (intensities->GetDataType())
    {
      vtkTemplateMacro(QuantizeIntensities(static_cast<const VTK_TT*>(intensities->GetVoidPointer(0)), count, scaled));
      default:
        vtkErrorMacro("RequestData: intensities of an unknown type");
        return 0;
    }
    // The labels as whole numbers of one type, whatever the seeds'.
    vtkNew<vtkIntArray> asIntegers;
    asIntegers->DeepCopy(seedValues);
    std::vector<int32_t> labels(asIntegers->GetPointer(0), asIntegers->GetPointer(0) + count);
    Grow(scaled, labels, dims, static_cast<int>(std::lround(this->SeedLocality * 10.0)));
    std::copy(labels.begin(), labels.end(), asIntegers->GetPointer(0));
    asIntegers->SetName(output->GetPointData()->GetScalars()->GetName());
    output->GetPointData()->GetScalars()->DeepCopy(asIntegers);
  }
  catch (const std::bad_alloc&)
  {
    vtkErrorMacro("RequestData: not enough memory to grow the seeds over " << count << " voxels");
    return 0;
  }
  return 1;
}
