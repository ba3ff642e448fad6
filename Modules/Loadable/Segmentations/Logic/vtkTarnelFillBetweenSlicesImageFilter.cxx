#include "vtkTarnelFillBetweenSlicesImageFilter.h"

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
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <type_traits>
#include <utility>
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

/// Squared distances along each row of a rows x columns plane (row-major) of
/// \a inside flags, spacing \a s: to the nearest inside sample of the row
/// (\a toInside) and to the nearest outside one (\a toOutside), infinite
/// where the row has none. The same numbers as the lower envelope of
/// DistanceTransform1D() gives for a first pass over 0 and infinite samples,
/// (s (q - p))^2 of the nearest such sample p, found by a scan each way.
void RowDistances(const char* inside, int columns, int rows, double s, double* toInside, double* toOutside)
{
  for (int r = 0; r < rows; ++r)
  {
    const char* in = inside + size_t(r) * columns;
    double* dIn = toInside + size_t(r) * columns;
    double* dOut = toOutside + size_t(r) * columns;
    // Forward: the last sample of each kind at or before q (-1: none yet);
    // kept as the offsets q - p in the two result rows for the way back.
    int lastIn = -1, lastOut = -1;
    for (int q = 0; q < columns; ++q)
    {
      if (in[q])
      {
        lastIn = q;
      }
      else
      {
        lastOut = q;
      }
      dIn[q] = lastIn >= 0 ? double(q - lastIn) : Infinite;
      dOut[q] = lastOut >= 0 ? double(q - lastOut) : Infinite;
    }
    int nextIn = -1, nextOut = -1;
    for (int q = columns - 1; q >= 0; --q)
    {
      if (in[q])
      {
        nextIn = q;
      }
      else
      {
        nextOut = q;
      }
      auto finish = [s, q](double& d, int next) {
        if (next >= 0 && double(next - q) < d)
        {
          d = double(next - q);
        }
        if (d != Infinite)
        {
          const double dq = s * d;
          d = dq * dq;
        }
      };
      finish(dIn[q], nextIn);
      finish(dOut[q], nextOut);
    }
  }
}

/// The column pass of an exact squared Euclidean distance transform of a
/// rows x columns plane (row-major) holding the squared distances along its
/// rows, row spacing \a rowSpacing.
void ColumnDistances(double* plane, int columns, int rows, double rowSpacing, std::vector<double>& line,
  std::vector<double>& d, std::vector<int>& v, std::vector<double>& z)
{
  const size_t length = size_t(rows);
  line.resize(length), d.resize(length), z.resize(length + 1), v.resize(length);
  for (int c = 0; c < columns; ++c)
  {
    bool any = false;
    for (int r = 0; r < rows; ++r)
    {
      line[size_t(r)] = plane[size_t(r) * columns + c];
      any = any || line[size_t(r)] != Infinite;
    }
    if (!any)
    {
      continue; // infinite stays infinite
    }
    DistanceTransform1D(line, rows, rowSpacing, d, v, z);
    for (int r = 0; r < rows; ++r)
    {
      plane[size_t(r) * columns + c] = line[size_t(r)];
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

/// Notes the voxels of \a row (i from 0, at j, k) in \a found, by label.
template <typename T>
void NoteRow(const T* row, int j, int k, const Grid& grid, std::map<T, Drawn>& found)
{
  T last = T(0);
  Drawn* drawn = nullptr;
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

/// Whether the \a n voxels of \a row are all 0 (one pass that the compiler
/// can run several voxels at a time).
template <typename T>
bool EmptyRow(const T* row, int n)
{
  if constexpr (std::is_integral<T>::value)
  {
    T any = T(0);
    for (int i = 0; i < n; ++i)
    {
      any |= row[i];
    }
    return any == T(0);
  }
  else
  {
    return std::all_of(row, row + n, [](T value) { return value == T(0); });
  }
}

/// Copies \a labels into \a filled and finds where each label is drawn, by
/// label, slabs of slices on several threads (an empty row is passed over
/// with one test).
template <typename T>
std::map<T, Drawn> CopyAndFindDrawnLabels(const T* labels, const Grid& grid, T* filled)
{
  vtkSMPThreadLocal<std::map<T, Drawn>> local;
  vtkSMPTools::For(0, vtkIdType(grid.Dims[2]), [&](vtkIdType first, vtkIdType last) {
    std::map<T, Drawn>& found = local.Local();
    std::memcpy(filled + size_t(first) * grid.Stride[2], labels + size_t(first) * grid.Stride[2],
      size_t(last - first) * grid.Stride[2] * sizeof(T));
    for (int k = int(first); k < int(last); ++k)
    {
      for (int j = 0; j < grid.Dims[1]; ++j)
      {
        const T* row = labels + size_t(k) * grid.Stride[2] + size_t(j) * grid.Stride[1];
        if (!EmptyRow(row, grid.Dims[0]))
        {
          NoteRow(row, j, k, grid, found);
        }
      }
    }
  });
  std::map<T, Drawn> found;
  for (std::map<T, Drawn>& part : local)
  {
    for (auto& entry : part)
    {
      auto it = found.find(entry.first);
      if (it == found.end())
      {
        found.emplace(entry.first, std::move(entry.second));
        continue;
      }
      Drawn& into = it->second;
      for (int a = 0; a < 3; ++a)
      {
        for (size_t s = 0; s < into.Present[a].size(); ++s)
        {
          into.Present[a][s] = into.Present[a][s] || entry.second.Present[a][s];
        }
        into.Low[a] = std::min(into.Low[a], entry.second.Low[a]);
        into.High[a] = std::max(into.High[a], entry.second.High[a]);
      }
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
  const size_t count = size_t(columns) * rows;
  std::vector<char> inside(count, 0);
  for (int r = 0; r < rows; ++r)
  {
    const int v = v0 + r;
    if (v < 0 || v >= grid.Dims[va])
    {
      continue;
    }
    for (int c = 0; c < columns; ++c)
    {
      const int u = u0 + c;
      if (u >= 0 && u < grid.Dims[ua])
      {
        const size_t n = size_t(slice) * grid.Stride[axis] + size_t(u) * grid.Stride[ua] + size_t(v) * grid.Stride[va];
        inside[size_t(r) * columns + c] = labels[n] == label;
      }
    }
  }
  std::vector<double> toInside(count), toOutside(count);
  RowDistances(inside.data(), columns, rows, grid.Spacing[ua], toInside.data(), toOutside.data());
  std::vector<double> line, d, z;
  std::vector<int> v;
  ColumnDistances(toInside.data(), columns, rows, grid.Spacing[va], line, d, v, z);
  ColumnDistances(toOutside.data(), columns, rows, grid.Spacing[va], line, d, v, z);
  result.resize(count);
  for (size_t m = 0; m < count; ++m)
  {
    result[m] = inside[m] ? -std::sqrt(toOutside[m]) : std::sqrt(toInside[m]);
  }
}

/// How the shape of a label moves from one drawn slice to the next, in
/// voxels of the plane box: the shift of its centroid, when the two outlines
/// do not overlap (overlapping ones are interpolated in place).
struct Motion
{
  bool Moves = false;
  double Du = 0.0;
  double Dv = 0.0;
};

/// The motion between the shapes of two signed distance maps (below 0
/// inside) of a columns x rows box.
Motion MotionBetween(const std::vector<double>& before, const std::vector<double>& after, int columns, int rows)
{
  double sumBefore[3] = { 0.0, 0.0, 0.0 }, sumAfter[3] = { 0.0, 0.0, 0.0 };
  bool overlap = false;
  for (int r = 0; r < rows; ++r)
  {
    for (int c = 0; c < columns; ++c)
    {
      const size_t m = size_t(r) * columns + c;
      const bool inBefore = before[m] < 0.0, inAfter = after[m] < 0.0;
      if (inBefore)
      {
        sumBefore[0] += c, sumBefore[1] += r, sumBefore[2] += 1.0;
      }
      if (inAfter)
      {
        sumAfter[0] += c, sumAfter[1] += r, sumAfter[2] += 1.0;
      }
      overlap = overlap || (inBefore && inAfter);
    }
  }
  Motion motion;
  if (overlap || sumBefore[2] == 0.0 || sumAfter[2] == 0.0)
  {
    return motion;
  }
  motion.Moves = true;
  motion.Du = sumAfter[0] / sumAfter[2] - sumBefore[0] / sumBefore[2];
  motion.Dv = sumAfter[1] / sumAfter[2] - sumBefore[1] / sumBefore[2];
  return motion;
}

/// The signed distance of a columns x rows map at the box voxel (x, y)
/// (whole numbers); beyond the box (outside every shape, the box being one
/// voxel wider than the label's), the value at the nearest box voxel plus the
/// distance to it (mm, spacing su, sv).
double SampleMap(const std::vector<double>& map, int columns, int rows, double x, double y, double su, double sv)
{
  const double cx = std::min(std::max(x, 0.0), double(columns - 1));
  const double cy = std::min(std::max(y, 0.0), double(rows - 1));
  const double value = map[size_t(cy) * columns + size_t(cx)];
  const double ex = (x - cx) * su, ey = (y - cy) * sv;
  return value + std::sqrt(ex * ex + ey * ey);
}

/// Fills the gaps of one label (see the class comment) into \a filled (the
/// input's voxels on entry); \a depth, when several labels may compete for a
/// voxel, holds for the voxels filled so far how deep inside their label
/// they lie (null with a single label, which fills a voxel at most once).
/// The drawn slices' distance maps are made a batch at a time on several
/// threads, then the slices between them filled, each on a thread.
template <typename T>
void FillLabel(const T* labels, T label, const Drawn& drawn, const Grid& grid, T* filled, float* depth)
{
  const int* low = drawn.Low;
  const int* high = drawn.High;
  // The slicing axis: of those with empty slices between the drawn ones,
  // the one along which the drawn slices are the smallest share of the
  // label's extent (then the one with the most empty slices). Counting empty
  // slices alone took the axis across which two strokes side by side leave a
  // wide gap in the plane, for the axis they were drawn along.
  int axis = -1, mostGaps = 0;
  long long axisPresent = 1, axisExtent = 1;
  for (int a = 0; a < 3; ++a)
  {
    int gaps = 0;
    for (int s = low[a]; s <= high[a]; ++s)
    {
      gaps += drawn.Present[a][size_t(s)] ? 0 : 1;
    }
    const long long extent = high[a] - low[a] + 1, present = extent - gaps;
    // present / extent against axisPresent / axisExtent, in whole numbers.
    const long long share = present * axisExtent, axisShare = axisPresent * extent;
    if (gaps > 0 && (share < axisShare || (share == axisShare && gaps > mostGaps)))
    {
      mostGaps = gaps;
      axis = a;
      axisPresent = present;
      axisExtent = extent;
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
  const int columns = u1 - u0 + 1, rows = v1 - v0 + 1;
  // The drawn slices with an empty slice before or after them, in order; and
  // the runs of drawn slices that follow one another in it without a gap.
  std::vector<int> slices;
  for (int slice = low[axis]; slice <= high[axis]; ++slice)
  {
    if (present[size_t(slice)] &&
        ((slice > low[axis] && !present[size_t(slice - 1)]) || (slice < high[axis] && !present[size_t(slice + 1)])))
    {
      slices.push_back(slice);
    }
  }
  // A batch of drawn slices' maps at a time (memory: one map per slice of
  // the batch); the last of a batch starts the next.
  const size_t batch = 16;
  std::vector<std::vector<double>> maps(std::min(batch, slices.size()));
  size_t first = 0; // index in slices of maps[0]
  while (first + 1 < slices.size())
  {
    const size_t last = std::min(slices.size() - 1, first + batch - 1);
    const size_t made = first == 0 ? 0 : 1; // maps[0] is the previous batch's last
    vtkSMPTools::For(vtkIdType(made), vtkIdType(last - first + 1), [&](vtkIdType b, vtkIdType e) {
      for (vtkIdType m = b; m < e; ++m)
      {
        SignedDistance(labels, label, grid, axis, slices[first + size_t(m)], u0, u1, v0, v1, maps[size_t(m)]);
      }
    });
    // The slices between consecutive maps, each on its own; and how the
    // shape moves across each gap.
    std::vector<std::pair<int, size_t>> between; // slice, index of the map before it
    std::vector<Motion> motions(last - first);
    for (size_t m = first; m < last; ++m)
    {
      if (slices[m + 1] - slices[m] > 1 && !present[size_t(slices[m] + 1)])
      {
        motions[m - first] = MotionBetween(maps[m - first], maps[m - first + 1], columns, rows);
        for (int b = slices[m] + 1; b < slices[m + 1]; ++b)
        {
          between.emplace_back(b, m - first);
        }
      }
    }
    vtkSMPTools::For(0, vtkIdType(between.size()), [&](vtkIdType b, vtkIdType e) {
      for (vtkIdType w = b; w < e; ++w)
      {
        const int slice = between[size_t(w)].first;
        const size_t m = between[size_t(w)].second;
        const int previous = slices[first + m], next = slices[first + m + 1];
        const std::vector<double>& before = maps[m];
        const std::vector<double>& after = maps[m + 1];
        const double t = double(slice - previous) / double(next - previous);
        const int uLow = std::max(u0, 0), uHigh = std::min(u1, grid.Dims[ua] - 1);
        const size_t su = grid.Stride[ua];
        const Motion& motion = motions[m];
        std::vector<double> moved;
        for (int v = std::max(v0, 0); v <= std::min(v1, grid.Dims[va] - 1); ++v)
        {
          const size_t at = size_t(v - v0) * columns + size_t(uLow - u0);
          const double* b = before.data() + at;
          const double* a = after.data() + at;
          const size_t row = size_t(slice) * grid.Stride[axis] + size_t(uLow) * su + size_t(v) * grid.Stride[va];
          const T* in = labels + row;
          T* out = filled + row;
          const int width = uHigh - uLow + 1;
          if (motion.Moves)
          {
            // Outlines that do not overlap: the shape moves with its
            // centroid, and each outline, carried to the slice's place along
            // the motion, is interpolated with the other one there. The
            // outlines are carried by whole voxels (the shift rounded), so
            // that a shape keeps its voxels on the way; the second is always
            // carried back by the same whole motion onto the first.
            moved.resize(size_t(width));
            const double y = double(v - v0);
            const double shiftU = std::round(t * motion.Du), shiftV = std::round(t * motion.Dv);
            const double backU = shiftU - std::round(motion.Du), backV = shiftV - std::round(motion.Dv);
            for (int c = 0; c < width; ++c)
            {
              const double x = double(uLow - u0 + c);
              moved[size_t(c)] =
                (1.0 - t) *
                  SampleMap(before, columns, rows, x - shiftU, y - shiftV, grid.Spacing[ua], grid.Spacing[va]) +
                t * SampleMap(after, columns, rows, x - backU, y - backV, grid.Spacing[ua], grid.Spacing[va]);
            }
            for (int c = 0; c < width; ++c)
            {
              const double value = moved[size_t(c)];
              const size_t n = row + size_t(c) * su;
              if (value >= 0.0 || labels[n] != T(0) || (depth && float(value) >= depth[n]))
              {
                continue; // outside, labelled already, or deeper in another label
              }
              filled[n] = label;
              if (depth)
              {
                depth[n] = float(value);
              }
            }
            continue;
          }
          if (!depth)
          {
            // A single label writes each voxel of the slice at most once:
            // a pass without branches over the row (with the same sum).
            if (su == 1)
            {
              for (int c = 0; c < width; ++c)
              {
                const bool inside = !((1.0 - t) * b[c] + t * a[c] >= 0.0) && in[c] == T(0);
                out[c] = inside ? label : out[c];
              }
            }
            else
            {
              for (int c = 0; c < width; ++c)
              {
                const bool inside = !((1.0 - t) * b[c] + t * a[c] >= 0.0) && in[size_t(c) * su] == T(0);
                out[size_t(c) * su] = inside ? label : out[size_t(c) * su];
              }
            }
            continue;
          }
          for (int c = 0; c < width; ++c)
          {
            const double value = (1.0 - t) * b[c] + t * a[c];
            if (value >= 0.0)
            {
              continue;
            }
            const size_t n = row + size_t(c) * su;
            if (labels[n] != T(0) || float(value) >= depth[n])
            {
              continue; // labelled already, or deeper in another label
            }
            filled[n] = label;
            depth[n] = float(value);
          }
        }
      }
    });
    maps[0].swap(maps[last - first]);
    first = last;
  }
}

/// The output with every label's gaps filled, the labels in increasing
/// order.
template <typename T>
void FillLabels(const T* labels, const Grid& grid, size_t count, T* filled)
{
  const std::map<T, Drawn> drawn = CopyAndFindDrawnLabels(labels, grid, filled);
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
      vtkTemplateMacro(FillLabels(static_cast<const VTK_TT*>(in), grid, count, static_cast<VTK_TT*>(out)));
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
