#include "vtkTarnelFillBetweenSlicesImageFilter.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkStreamingDemandDrivenPipeline.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <vector>

vtkStandardNewMacro(vtkTarnelFillBetweenSlicesImageFilter);

namespace
{
const double Infinite = std::numeric_limits<double>::infinity();

/// Squared distance transform of a line of \a n samples \a f (0 at the
/// points, infinite elsewhere, or squared distances of earlier passes) with
/// sample spacing \a s: the lower envelope of the parabolas at each sample.
void DistanceTransform1D(std::vector<double>& f, int n, double s, std::vector<double>& d, std::vector<int>& v,
  std::vector<double>& z)
{
  const double s2 = s * s;
  int k = -1;
  for (int q = 0; q < n; ++q)
  {
    if (f[q] == Infinite)
    {
      continue;
    }
    double boundary = -Infinite;
    while (k >= 0)
    {
      const int p = v[k];
      boundary = ((f[q] + s2 * q * q) - (f[p] + s2 * p * p)) / (2.0 * s2 * (q - p));
      if (boundary > z[k])
      {
        break;
      }
      --k;
    }
    ++k;
    v[k] = q;
    z[k] = k == 0 ? -Infinite : boundary;
    z[k + 1] = Infinite;
  }
  if (k < 0)
  {
    std::fill(d.begin(), d.begin() + n, Infinite);
    return;
  }
  int j = 0;
  for (int q = 0; q < n; ++q)
  {
    while (z[j + 1] < q)
    {
      ++j;
    }
    const double dq = s * (q - v[j]);
    d[q] = dq * dq + f[v[j]];
  }
  std::copy(d.begin(), d.begin() + n, f.begin());
}

/// Exact squared Euclidean distances over a rows x columns plane (row-major)
/// to the samples set in \a plane (0 there, infinite elsewhere on entry).
void DistanceTransform2D(std::vector<double>& plane, int columns, int rows, double columnSpacing, double rowSpacing)
{
  const int longest = std::max(columns, rows);
  const size_t length = static_cast<size_t>(longest);
  std::vector<double> line(length), d(length), z(length + 1);
  std::vector<int> v(length);
  for (int r = 0; r < rows; ++r)
  {
    std::copy(plane.begin() + size_t(r) * columns, plane.begin() + size_t(r + 1) * columns, line.begin());
    DistanceTransform1D(line, columns, columnSpacing, d, v, z);
    std::copy(line.begin(), line.begin() + columns, plane.begin() + size_t(r) * columns);
  }
  for (int c = 0; c < columns; ++c)
  {
    for (int r = 0; r < rows; ++r)
    {
      line[r] = plane[size_t(r) * columns + c];
    }
    DistanceTransform1D(line, rows, rowSpacing, d, v, z);
    for (int r = 0; r < rows; ++r)
    {
      plane[size_t(r) * columns + c] = line[r];
    }
  }
}

struct Grid
{
  int Dims[3];
  double Spacing[3];
  size_t Stride[3];
};

/// Where a label is drawn: the slices along each axis that hold it, and its
/// box.
struct Drawn
{
  std::vector<char> Present[3];
  int Low[3];
  int High[3];
};

/// Where each label of \a labels is drawn, by label (in one pass).
template <typename T>
std::map<T, Drawn> DrawnLabels(const T* labels, const Grid& grid)
{
  std::map<T, Drawn> found;
  T last = T(0);
  Drawn* drawn = nullptr;
  for (int k = 0; k < grid.Dims[2]; ++k)
    for (int j = 0; j < grid.Dims[1]; ++j)
    {
      const T* row = labels + size_t(k) * grid.Stride[2] + size_t(j) * grid.Stride[1];
      for (int i = 0; i < grid.Dims[0]; ++i)
      {
        const T label = row[i];
        if (label == T(0))
        {
          continue;
        }
        if (!drawn || label != last)
        {
          auto entry = found.find(label);
          if (entry == found.end())
          {
            Drawn added;
            for (int a = 0; a < 3; ++a)
            {
              added.Present[a].assign(size_t(grid.Dims[a]), 0);
              added.Low[a] = grid.Dims[a];
              added.High[a] = -1;
            }
            entry = found.emplace(label, std::move(added)).first;
          }
          drawn = &entry->second;
          last = label;
        }
        drawn->Present[0][size_t(i)] = drawn->Present[1][size_t(j)] = drawn->Present[2][size_t(k)] = 1;
        drawn->Low[0] = std::min(drawn->Low[0], i), drawn->High[0] = std::max(drawn->High[0], i);
        drawn->Low[1] = std::min(drawn->Low[1], j), drawn->High[1] = std::max(drawn->High[1], j);
        drawn->Low[2] = std::min(drawn->Low[2], k), drawn->High[2] = std::max(drawn->High[2], k);
      }
    }
  return found;
}

/// Signed distance (mm, below 0 inside) of a slice's voxels to the outline of
/// \a label in it, over the box [u0, u1] x [v0, v1] of the plane axes.
template <typename T>
void SignedDistance(const T* labels, T label, const Grid& grid, int axis, int slice, int u0, int u1, int v0, int v1,
  std::vector<double>& result)
{
  const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
  const int columns = u1 - u0 + 1, rows = v1 - v0 + 1;
  std::vector<double> toInside(size_t(columns) * rows), toOutside(size_t(columns) * rows);
  std::vector<char> inside(size_t(columns) * rows);
  for (int r = 0; r < rows; ++r)
  {
    for (int c = 0; c < columns; ++c)
    {
      const int u = u0 + c, v = v0 + r;
      bool in = false;
      if (u >= 0 && u < grid.Dims[ua] && v >= 0 && v < grid.Dims[va])
      {
        const size_t n = size_t(slice) * grid.Stride[axis] + size_t(u) * grid.Stride[ua] + size_t(v) * grid.Stride[va];
        in = labels[n] == label;
      }
      const size_t m = size_t(r) * columns + c;
      inside[m] = in;
      toInside[m] = in ? 0.0 : Infinite;
      toOutside[m] = in ? Infinite : 0.0;
    }
  }
  DistanceTransform2D(toInside, columns, rows, grid.Spacing[ua], grid.Spacing[va]);
  DistanceTransform2D(toOutside, columns, rows, grid.Spacing[ua], grid.Spacing[va]);
  result.resize(inside.size());
  for (size_t m = 0; m < inside.size(); ++m)
  {
    result[m] = inside[m] ? -std::sqrt(toOutside[m]) : std::sqrt(toInside[m]);
  }
}

/// Fills the gaps of one label (see the class comment) into \a filled (the
/// input's voxels on entry); \a depth, when several labels may compete for a
/// voxel, holds for the voxels filled so far how deep inside their label
/// they lie (null with a single label, which fills a voxel at most once).
template <typename T>
void FillLabel(const T* labels, T label, const Drawn& drawn, const Grid& grid, T* filled, float* depth)
{
  const int* low = drawn.Low;
  const int* high = drawn.High;
  int axis = -1, mostGaps = 0;
  for (int a = 0; a < 3; ++a)
  {
    int gaps = 0;
    for (int s = low[a]; s <= high[a]; ++s)
    {
      gaps += drawn.Present[a][size_t(s)] ? 0 : 1;
    }
    if (gaps > mostGaps)
    {
      mostGaps = gaps;
      axis = a;
    }
  }
  if (axis < 0)
  {
    return; // drawn on consecutive slices: nothing between them
  }
  const std::vector<char>& present = drawn.Present[axis];
  const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
  // The box of the label in the plane, one voxel wider (outside on every side).
  const int u0 = low[ua] - 1, u1 = high[ua] + 1, v0 = low[va] - 1, v1 = high[va] + 1;
  const int columns = u1 - u0 + 1;
  std::vector<double> before, after;
  int previous = -1;
  for (int slice = low[axis]; slice <= high[axis]; ++slice)
  {
    if (!present[size_t(slice)])
    {
      continue;
    }
    if (previous >= 0 && slice - previous > 1)
    {
      if (before.empty())
      {
        SignedDistance(labels, label, grid, axis, previous, u0, u1, v0, v1, before);
      }
      SignedDistance(labels, label, grid, axis, slice, u0, u1, v0, v1, after);
      for (int between = previous + 1; between < slice; ++between)
      {
        const double t = double(between - previous) / double(slice - previous);
        for (int v = std::max(v0, 0); v <= std::min(v1, grid.Dims[va] - 1); ++v)
        {
          for (int u = std::max(u0, 0); u <= std::min(u1, grid.Dims[ua] - 1); ++u)
          {
            const size_t m = size_t(v - v0) * columns + size_t(u - u0);
            const double value = (1.0 - t) * before[m] + t * after[m];
            if (value >= 0.0)
            {
              continue;
            }
            const size_t n =
              size_t(between) * grid.Stride[axis] + size_t(u) * grid.Stride[ua] + size_t(v) * grid.Stride[va];
            if (labels[n] != T(0) || (depth && float(value) >= depth[n]))
            {
              continue; // labelled already, or deeper in another label
            }
            filled[n] = label;
            if (depth)
            {
              depth[n] = float(value);
            }
          }
        }
      }
      before.swap(after);
    }
    else
    {
      before.clear();
    }
    previous = slice;
  }
}

/// The output (a copy of the input on entry) with every label's gaps filled,
/// the labels in increasing order.
template <typename T>
void FillLabels(const T* labels, const Grid& grid, size_t count, T* filled)
{
  const std::map<T, Drawn> drawn = DrawnLabels(labels, grid);
  std::vector<float> depth;
  if (drawn.size() > 1)
  {
    depth.assign(count, 0.0f);
  }
  for (const auto& entry : drawn)
  {
    FillLabel(labels, entry.first, entry.second, grid, filled, depth.empty() ? nullptr : depth.data());
  }
}

} // namespace

//----------------------------------------------------------------------------
int vtkTarnelFillBetweenSlicesImageFilter::RequestUpdateExtent(vtkInformation*, vtkInformationVector** inputVector,
  vtkInformationVector*)
{
  vtkInformation* info = inputVector[0]->GetInformationObject(0);
  info->Set(vtkStreamingDemandDrivenPipeline::UPDATE_EXTENT(),
    info->Get(vtkStreamingDemandDrivenPipeline::WHOLE_EXTENT()), 6);
  return 1;
}

int vtkTarnelFillBetweenSlicesImageFilter::RequestData(vtkInformation*, vtkInformationVector** inputVector,
  vtkInformationVector* outputVector)
{
  vtkImageData* input = vtkImageData::GetData(inputVector[0]);
  vtkImageData* output = vtkImageData::GetData(outputVector);
  vtkDataArray* values = input ? input->GetPointData()->GetScalars() : nullptr;
  if (!values || values->GetNumberOfComponents() != 1 || values->GetDataType() == VTK_FLOAT ||
      values->GetDataType() == VTK_DOUBLE)
  {
    vtkErrorMacro("RequestData: a labelmap of one whole number per voxel is needed");
    return 0;
  }
  int extent[6];
  input->GetExtent(extent);
  output->SetExtent(extent);
  output->AllocateScalars(values->GetDataType(), 1);
  Grid grid;
  input->GetDimensions(grid.Dims);
  input->GetSpacing(grid.Spacing);
  for (double& s : grid.Spacing)
  {
    s = std::fabs(s) > 0.0 ? std::fabs(s) : 1.0;
  }
  grid.Stride[0] = 1;
  grid.Stride[1] = size_t(grid.Dims[0]);
  grid.Stride[2] = size_t(grid.Dims[0]) * size_t(grid.Dims[1]);
  const size_t count = grid.Stride[2] * size_t(grid.Dims[2]);
  if (count == 0)
  {
    return 1;
  }
  // The output starts as the input's voxels, in their own type.
  const void* in = values->GetVoidPointer(0);
  void* out = output->GetScalarPointer();
  try
  {
    switch (values->GetDataType())
    {
      vtkTemplateMacro(std::memcpy(out, in, count * sizeof(VTK_TT));
                       FillLabels(static_cast<const VTK_TT*>(in), grid, count, static_cast<VTK_TT*>(out)));
      default: vtkErrorMacro("RequestData: a labelmap of one whole number per voxel is needed"); return 0;
    }
  }
  catch (const std::bad_alloc&)
  {
    vtkErrorMacro("RequestData: not enough memory to fill between the slices of " << count << " voxels");
    return 0;
  }
  return 1;
}
