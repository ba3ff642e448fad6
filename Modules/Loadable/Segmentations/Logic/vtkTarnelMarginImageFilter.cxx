/*
 * Grows or shrinks a segment by thresholding a Euclidean distance map. Seed gives 0 to the voxels
 * that distances are measured from and infinity to the rest, Pass spreads squared distances along
 * one axis at a time, and RequestData compares the result with the squared margin. Growing
 * measures from the segment and keeps what is near; shrinking measures from its outside and keeps
 * what is far. GetMarginVoxels supplies the padding to both RequestInformation and RequestData, so
 * the announced and the produced extent agree while the settings stay the same.
 */
#include "vtkTarnelMarginImageFilter.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkSMPThreadLocal.h>
#include <vtkSMPTools.h>
#include <vtkStreamingDemandDrivenPipeline.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

vtkStandardNewMacro(vtkTarnelMarginImageFilter);

namespace
{
// Marks a voxel that no seed has reached: infinity plus a squared offset is still infinite, so
// std::min in Pass prefers a finite distance without a special case.
const double Infinite = std::numeric_limits<double>::infinity();

/// Sets \a squared (over \a extent, padded around the input) to 0 at the
/// voxels that are set (the input's voxels above 0, or those not above 0 when
/// \a outside; beyond the input everything is outside), infinite elsewhere.
template <typename T>
void Seed(const T* values, int components, const int* inputExtent, const int* extent, bool outside,
  std::vector<double>& squared)
{
  const vtkIdType nx = extent[1] - extent[0] + 1, ny = extent[3] - extent[2] + 1;
  const vtkIdType inX = inputExtent[1] - inputExtent[0] + 1, inY = inputExtent[3] - inputExtent[2] + 1;
  // The padding around the input is settled here, as the loops below write only the input's
  // extent. When shrinking it becomes 0, so a segment that touches the input's border is worn away
  // from that side too.
  std::fill(squared.begin(), squared.end(), outside ? 0.0 : Infinite);
  for (int k = inputExtent[4]; k <= inputExtent[5]; ++k)
  {
    for (int j = inputExtent[2]; j <= inputExtent[3]; ++j)
    {
      const T* in = values + ((vtkIdType(k - inputExtent[4]) * inY + (j - inputExtent[2])) * inX) * components;
      double* out =
        squared.data() + (vtkIdType(k - extent[4]) * ny + (j - extent[2])) * nx + (inputExtent[0] - extent[0]);
      for (vtkIdType i = 0; i < inX; ++i)
      {
        // The comparison flips with outside: a voxel of value 3 is a seed when growing (true !=
        // false) and none when shrinking (true != true); a voxel of 0 is the reverse.
        const bool set = (in[i * components] > T(0)) != outside;
        out[i] = set ? 0.0 : Infinite;
      }
    }
  }
}

/// One pass along an axis over \a n positions of \a width values each
/// (position p, value w at p * width + w): each value becomes the least of
/// the values up to \a radius positions away plus their squared offset in
/// mm (\a spacing a position).
void Pass(const double* along, double* nearest, int n, vtkIdType width, int radius, double spacing)
{
  // Offset 0 is the voxel's own value. The loops read along and write nearest, so a value lowered
  // at one offset is not passed on at the next. Otherwise squares of short steps would add up: two
  // steps of 1 mm would give 1 + 1 = 2 instead of 4.
  std::copy(along, along + vtkIdType(n) * width, nearest);
  const int reach = std::min(radius, n - 1);
  for (int offset = 1; offset <= reach; ++offset)
  {
    const double distance = offset * spacing;
    const double step = distance * distance;
    for (int p = offset; p < n; ++p)
    {
      const double* from = along + vtkIdType(p - offset) * width;
      double* to = nearest + vtkIdType(p) * width;
      for (vtkIdType w = 0; w < width; ++w)
      {
        to[w] = std::min(to[w], from[w] + step);
      }
    }
    for (int p = 0; p + offset < n; ++p)
    {
      const double* from = along + vtkIdType(p + offset) * width;
      double* to = nearest + vtkIdType(p) * width;
      for (vtkIdType w = 0; w < width; ++w)
      {
        to[w] = std::min(to[w], from[w] + step);
      }
    }
  }
}
} // namespace

//----------------------------------------------------------------------------
void vtkTarnelMarginImageFilter::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Margin: " << this->Margin << "\n";
  os << indent << "VoxelSize: " << this->VoxelSize[0] << " " << this->VoxelSize[1] << " " << this->VoxelSize[2] << "\n";
  os << indent << "PlaneAxis: " << this->PlaneAxis << "\n";
}

//----------------------------------------------------------------------------
void vtkTarnelMarginImageFilter::GetMarginVoxels(int voxels[3])
{
  const double distance = std::fabs(this->Margin);
  for (int axis = 0; axis < 3; ++axis)
  {
    const double size = this->VoxelSize[axis];
    // The 1e-9 keeps a margin of a whole number of voxels from losing one to rounding: 0.3 / 0.1
    // is just under 3 in doubles and would floor to 2. A voxel size that is not above 0 gives 0
    // voxels and no division.
    voxels[axis] = size > 0.0 && axis != this->PlaneAxis ? int(std::floor(distance / size + 1e-9)) : 0;
  }
}

//----------------------------------------------------------------------------
int vtkTarnelMarginImageFilter::RequestInformation(vtkInformation*, vtkInformationVector** inputVector,
  vtkInformationVector* outputVector)
{
  vtkInformation* inInfo = inputVector[0]->GetInformationObject(0);
  vtkInformation* outInfo = outputVector->GetInformationObject(0);
  int extent[6];
  inInfo->Get(vtkStreamingDemandDrivenPipeline::WHOLE_EXTENT(), extent);
  int radius[3];
  this->GetMarginVoxels(radius);
  // An empty extent is left as it is: padding 0..-1 by 2 would announce -2..1, four positions that
  // RequestData's empty output does not have.
  if (extent[0] <= extent[1] && extent[2] <= extent[3] && extent[4] <= extent[5])
  {
    for (int axis = 0; axis < 3; ++axis)
    {
      extent[2 * axis] -= radius[axis];
      extent[2 * axis + 1] += radius[axis];
    }
  }
  outInfo->Set(vtkStreamingDemandDrivenPipeline::WHOLE_EXTENT(), extent, 6);
  vtkDataObject::SetPointDataActiveScalarInfo(outInfo, VTK_UNSIGNED_CHAR, 1);
  return 1;
}

//----------------------------------------------------------------------------
int vtkTarnelMarginImageFilter::RequestUpdateExtent(vtkInformation*, vtkInformationVector** inputVector,
  vtkInformationVector*)
{
  vtkInformation* inInfo = inputVector[0]->GetInformationObject(0);
  inInfo->Set(vtkStreamingDemandDrivenPipeline::UPDATE_EXTENT(),
    inInfo->Get(vtkStreamingDemandDrivenPipeline::WHOLE_EXTENT()), 6);
  return 1;
}

//----------------------------------------------------------------------------
int vtkTarnelMarginImageFilter::RequestData(vtkInformation*, vtkInformationVector** inputVector,
  vtkInformationVector* outputVector)
{
  vtkImageData* input = vtkImageData::GetData(inputVector[0]);
  vtkImageData* output = vtkImageData::GetData(outputVector);
  vtkDataArray* scalars = input && input->GetPointData() ? input->GetPointData()->GetScalars() : nullptr;
  int inputExtent[6];
  input->GetExtent(inputExtent);
  if (!scalars || inputExtent[0] > inputExtent[1] || inputExtent[2] > inputExtent[3] || inputExtent[4] > inputExtent[5])
  {
    output->SetExtent(0, -1, 0, -1, 0, -1);
    output->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    return 1;
  }
  int radius[3];
  this->GetMarginVoxels(radius);
  int extent[6];
  for (int axis = 0; axis < 3; ++axis)
  {
    extent[2 * axis] = inputExtent[2 * axis] - radius[axis];
    extent[2 * axis + 1] = inputExtent[2 * axis + 1] + radius[axis];
  }
  const int n[3] = { extent[1] - extent[0] + 1, extent[3] - extent[2] + 1, extent[5] - extent[4] + 1 };
  const vtkIdType count = vtkIdType(n[0]) * n[1] * n[2];
  output->SetExtent(extent);
  output->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  unsigned char* out = static_cast<unsigned char*>(output->GetScalarPointer());
  std::fill(out, out + count, static_cast<unsigned char>(0));

  std::vector<double> squared;
  try
  {
    squared.resize(size_t(count));
  }
  catch (const std::bad_alloc&)
  {
    vtkErrorMacro("RequestData: no memory for the distances of " << count << " voxels");
    return 0;
  }
  // A margin of 0 counts as shrinking. No axis is passed then, the segment's voxels stay infinite
  // and exceed the limit of 0, and the segment comes out unchanged.
  const bool growing = this->Margin > 0.0;
  switch (scalars->GetDataType())
  {
    vtkTemplateMacro(Seed(static_cast<const VTK_TT*>(scalars->GetVoidPointer(0)), scalars->GetNumberOfComponents(),
      inputExtent, extent, !growing, squared));
    default: vtkErrorMacro("RequestData: unsupported voxel type"); return 0;
  }

  // Along i the groups are rows (width 1), along j planes of rows, along k
  // the (k, i) slab of each j: each group is gathered into a buffer of its
  // own, passed and written back.
  vtkSMPThreadLocal<std::vector<double>> alongBuffers, nearestBuffers;
  const vtkIdType plane = vtkIdType(n[0]) * n[1];
  for (int axis = 0; axis < 3; ++axis)
  {
    if (axis == this->PlaneAxis || radius[axis] == 0)
    {
      continue;
    }
    const int length = n[axis];
    const vtkIdType width = axis == 0 ? 1 : n[0];
    // Groups of one axis share no voxel, so threads write back into squared without a lock. For 4
    // x 5 x 6 voxels, axis 0 has 30 groups of 4 positions, axis 1 has 6 groups of 5 and axis 2 has
    // 5 groups of 6, the last two with 4 values a position.
    const vtkIdType groups = axis == 0 ? vtkIdType(n[1]) * n[2] : (axis == 1 ? n[2] : n[1]);
    const double spacing = this->VoxelSize[axis];
    auto work = [&](vtkIdType first, vtkIdType last) {
      std::vector<double>& along = alongBuffers.Local();
      std::vector<double>& nearest = nearestBuffers.Local();
      along.resize(size_t(length * width));
      nearest.resize(size_t(length * width));
      for (vtkIdType group = first; group < last; ++group)
      {
        // Where position p, value w of the group lies in the volume.
        auto at = [&](int p, vtkIdType w) -> double& {
          if (axis == 0)
          {
            return squared[size_t(group * n[0] + p)];
          }
          if (axis == 1)
          {
            return squared[size_t(group * plane + vtkIdType(p) * n[0] + w)];
          }
          return squared[size_t(vtkIdType(p) * plane + group * n[0] + w)];
        };
        for (int p = 0; p < length; ++p)
        {
          for (vtkIdType w = 0; w < width; ++w)
          {
            along[size_t(vtkIdType(p) * width + w)] = at(p, w);
          }
        }
        Pass(along.data(), nearest.data(), length, width, radius[axis], spacing);
        for (int p = 0; p < length; ++p)
        {
          for (vtkIdType w = 0; w < width; ++w)
          {
            at(p, w) = nearest[size_t(vtkIdType(p) * width + w)];
          }
        }
      }
    };
    // In chunks, with the progress between them (on this thread).
    const vtkIdType chunk = std::max<vtkIdType>(1, groups / 20);
    for (vtkIdType first = 0; first < groups; first += chunk)
    {
      vtkSMPTools::For(first, std::min(groups, first + chunk), work);
      this->UpdateProgress((axis + double(std::min(groups, first + chunk)) / groups) / 3.0);
      // Leaving here keeps the zeros filled in above, because the distances are compared with the
      // margin only after the last pass.
      if (this->GetAbortExecute())
      {
        return 1;
      }
    }
  }

  const double distance = std::fabs(this->Margin);
  // Squares are compared, so no root is taken; the slack keeps a voxel at exactly the margin on
  // the near side despite rounding. With 5 mm and voxels of 1 mm, offsets of 3 and 4 give 9 + 16 =
  // 25, within the limit: added when growing, dropped when shrinking.
  const double limit = distance * distance * (1.0 + 1e-9);
  for (vtkIdType v = 0; v < count; ++v)
  {
    out[v] = (growing ? squared[size_t(v)] <= limit : squared[size_t(v)] > limit) ? 1 : 0;
  }
  return 1;
}
