// Tests of the image filters of the segment editor's effects: seeds grown
// over a two-region phantom, and a sphere drawn on every tenth slice filled
// on the slices between (and a disc that moves between two slices), a
// segment grown and shrunk by a distance, the islands of a segment kept by
// size, each against what the image holds.
#include "vtkTarnelFillBetweenSlicesImageFilter.h"
#include "vtkTarnelGrowFromSeedsImageFilter.h"
#include "vtkTarnelIslandsImageFilter.h"
#include "vtkTarnelMarginImageFilter.h"

#include <vtkAlgorithm.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkExecutive.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <QtTest>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <queue>
#include <vector>

namespace
{
vtkSmartPointer<vtkImageData> Image(int nx, int ny, int nz, int type)
{
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(nx, ny, nz);
  image->AllocateScalars(type, 1);
  image->GetPointData()->GetScalars()->Fill(0);
  return image;
}

double At(vtkImageData* image, int i, int j, int k)
{
  return image->GetScalarComponentAsDouble(i, j, k, 0);
}

/// The islands of the voxels above 0 of \a image, flooded one at a time from
/// the first voxel not yet reached (x fastest, then y, then z): per voxel its
/// island's number (-1 outside), numbered in that order; \a sizes gets the
/// voxels of each island.
std::vector<int> FloodedIslands(vtkImageData* image, bool fullyConnected, std::vector<long long>& sizes)
{
  const int* n = image->GetDimensions();
  const int* extent = image->GetExtent();
  // Set at i, j, k counted from the extent's start.
  auto set = [&](int i, int j, int k) { return At(image, extent[0] + i, extent[2] + j, extent[4] + k) > 0.0; };
  const long long count = (long long)(n[0]) * n[1] * n[2];
  auto index = [&](int i, int j, int k) { return ((long long)(k)*n[1] + j) * n[0] + i; };
  std::vector<int> island(size_t(count), -1);
  sizes.clear();
  for (int k = 0; k < n[2]; ++k)
    for (int j = 0; j < n[1]; ++j)
      for (int i = 0; i < n[0]; ++i)
      {
        if (!set(i, j, k) || island[size_t(index(i, j, k))] >= 0)
        {
          continue;
        }
        const int number = int(sizes.size());
        sizes.push_back(0);
        std::queue<std::array<int, 3>> front;
        front.push({ i, j, k });
        island[size_t(index(i, j, k))] = number;
        while (!front.empty())
        {
          const std::array<int, 3> at = front.front();
          front.pop();
          ++sizes.back();
          for (int dk = -1; dk <= 1; ++dk)
            for (int dj = -1; dj <= 1; ++dj)
              for (int di = -1; di <= 1; ++di)
              {
                const int steps = std::abs(di) + std::abs(dj) + std::abs(dk);
                if (steps == 0 || (!fullyConnected && steps > 1))
                {
                  continue;
                }
                const int x = at[0] + di, y = at[1] + dj, z = at[2] + dk;
                if (x < 0 || y < 0 || z < 0 || x >= n[0] || y >= n[1] || z >= n[2] ||
                    island[size_t(index(x, y, z))] >= 0 || !set(x, y, z))
                {
                  continue;
                }
                island[size_t(index(x, y, z))] = number;
                front.push({ x, y, z });
              }
        }
      }
  return island;
}

/// Labels drawn on some slices completed between them, computed the plain
/// way: per label the slicing axis (of those with empty slices, the smallest
/// share of drawn slices from its first to its last, then the most empty
/// slices, then the lower axis), and for each empty slice between
/// two drawn ones the signed distances of both to the label's outline found
/// by trying every voxel of the label's box in the plane (one voxel wider),
/// interpolated by the slice's position; a voxel below 0 is filled unless
/// labelled, or deeper (as a float) in a lower label filled before.
std::vector<double> FilledByNearestVoxels(vtkImageData* image)
{
  const int* n = image->GetDimensions();
  double spacing[3];
  image->GetSpacing(spacing);
  const size_t count = size_t(n[0]) * n[1] * n[2];
  std::vector<double> labels(count);
  for (size_t v = 0; v < count; ++v)
    labels[v] = image->GetPointData()->GetScalars()->GetTuple1(vtkIdType(v));
  auto index = [&](const int at[3]) { return (size_t(at[2]) * n[1] + at[1]) * n[0] + at[0]; };
  std::map<double, std::array<std::vector<char>, 3>> present;
  for (int k = 0; k < n[2]; ++k)
    for (int j = 0; j < n[1]; ++j)
      for (int i = 0; i < n[0]; ++i)
      {
        const int at[3] = { i, j, k };
        const double label = labels[index(at)];
        if (label == 0.0)
          continue;
        auto& slices = present[label];
        for (int a = 0; a < 3; ++a)
        {
          slices[a].resize(size_t(n[a]), 0);
          slices[a][size_t(at[a])] = 1;
        }
      }
  std::vector<double> filled = labels;
  std::vector<float> depth(count, 0.0f);
  for (const auto& entry : present)
  {
    const double label = entry.first;
    int axis = -1, mostGaps = 0, low[3], high[3];
    double leastShare = 2.0;
    for (int a = 0; a < 3; ++a)
    {
      const std::vector<char>& slices = entry.second[a];
      low[a] = int(std::find(slices.begin(), slices.end(), 1) - slices.begin());
      high[a] = int(slices.rend() - std::find(slices.rbegin(), slices.rend(), 1)) - 1;
      const int gaps = int(std::count(slices.begin() + low[a], slices.begin() + high[a] + 1, 0));
      const double share = double(high[a] - low[a] + 1 - gaps) / double(high[a] - low[a] + 1);
      if (gaps > 0 && (share < leastShare || (share == leastShare && gaps > mostGaps)))
      {
        mostGaps = gaps;
        axis = a;
        leastShare = share;
      }
    }
    if (axis < 0)
      continue;
    const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
    auto inLabel = [&](int slice, int u, int v) {
      if (u < 0 || v < 0 || u >= n[ua] || v >= n[va])
        return false;
      int at[3];
      at[axis] = slice, at[ua] = u, at[va] = v;
      return labels[index(at)] == label;
    };
    // Signed distance (mm, below 0 inside) at (u, v) of a drawn slice.
    auto signedDistance = [&](int slice, int u, int v) {
      const bool inside = inLabel(slice, u, v);
      double nearest = std::numeric_limits<double>::infinity();
      for (int v2 = low[va] - 1; v2 <= high[va] + 1; ++v2)
        for (int u2 = low[ua] - 1; u2 <= high[ua] + 1; ++u2)
          if (inLabel(slice, u2, v2) != inside)
          {
            const double dv = spacing[va] * (v - v2), du = spacing[ua] * (u - u2);
            nearest = std::min(nearest, dv * dv + du * du);
          }
      return inside ? -std::sqrt(nearest) : std::sqrt(nearest);
    };
    const std::vector<char>& slices = entry.second[axis];
    int previous = -1;
    for (int slice = low[axis]; slice <= high[axis]; ++slice)
    {
      if (!slices[size_t(slice)])
        continue;
      for (int between = previous + 1; previous >= 0 && between < slice; ++between)
      {
        const double t = double(between - previous) / double(slice - previous);
        for (int v = std::max(0, low[va] - 1); v <= std::min(n[va] - 1, high[va] + 1); ++v)
          for (int u = std::max(0, low[ua] - 1); u <= std::min(n[ua] - 1, high[ua] + 1); ++u)
          {
            const double value = (1.0 - t) * signedDistance(previous, u, v) + t * signedDistance(slice, u, v);
            int at[3];
            at[axis] = between, at[ua] = u, at[va] = v;
            const size_t m = index(at);
            if (value >= 0.0 || labels[m] != 0.0 || (present.size() > 1 && float(value) >= depth[m]))
              continue;
            filled[m] = label;
            depth[m] = float(value);
          }
      }
      previous = slice;
    }
  }
  return filled;
}
} // namespace

class vtkTarnelSegmentEditorFiltersTest : public QObject
{
  Q_OBJECT

private slots:
  void growTwoRegions_data()
  {
    QTest::addColumn<double>("locality");
    QTest::addColumn<int>("noise");
    QTest::newRow("intensities only") << 0.0 << 0;
    QTest::newRow("intensities only, noisy") << 0.0 << 12;
    QTest::newRow("some locality, noisy") << 0.5 << 12;
  }

  void growTwoRegions()
  {
    // Two regions of 100 and 200 (with a noise of +-noise) meeting at
    // x = 23.5 along a slanted plane; a small seed in each, far from the
    // boundary. Every voxel is labelled, and the labels change within one
    // voxel of the true boundary.
    QFETCH(double, locality);
    QFETCH(int, noise);
    const int nx = 48, ny = 30, nz = 12;
    auto image = Image(nx, ny, nz, VTK_SHORT);
    auto seeds = Image(nx, ny, nz, VTK_UNSIGNED_CHAR);
    auto boundary = [](int j, int k) { return 20.5 + 0.2 * j + 0.1 * k; };
    unsigned int random = 12345u;
    for (int k = 0; k < nz; ++k)
      for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
        {
          random = random * 1103515245u + 12345u;
          const int jitter = noise ? int((random >> 16) % unsigned(2 * noise + 1)) - noise : 0;
          image->SetScalarComponentFromDouble(i, j, k, 0, (i < boundary(j, k) ? 100 : 200) + jitter);
        }
    for (int k = 4; k <= 6; ++k)
      for (int j = 12; j <= 16; ++j)
      {
        seeds->SetScalarComponentFromDouble(5, j, k, 0, 1);
        seeds->SetScalarComponentFromDouble(42, j, k, 0, 2);
      }
    vtkNew<vtkTarnelGrowFromSeedsImageFilter> grow;
    grow->SetInputData(image);
    grow->SetSeedLabelVolume(seeds);
    grow->SetSeedLocality(locality);
    grow->Update();
    vtkImageData* labels = grow->GetOutput();
    QCOMPARE(labels->GetScalarType(), VTK_UNSIGNED_CHAR);
    int wrong = 0;
    for (int k = 0; k < nz; ++k)
      for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
        {
          const double label = At(labels, i, j, k);
          const double distance = i - boundary(j, k);
          if (label == 0 || (distance < -1.0 && label != 1) || (distance > 1.0 && label != 2))
          {
            ++wrong;
          }
        }
    QCOMPARE(wrong, 0);
    QCOMPARE(At(labels, 5, 14, 5), 1.0);
    QCOMPARE(At(labels, 42, 14, 5), 2.0);
  }

  void growAgainAfterSeedEdits()
  {
    // Run again after seeds were added (it goes on from the new ones) or
    // taken away (it grows everything again), every voxel still has a label
    // reached at the least cost.
    const int nx = 40, ny = 36, nz = 10;
    auto image = Image(nx, ny, nz, VTK_SHORT);
    for (int k = 0; k < nz; ++k)
      for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
          image->SetScalarComponentFromDouble(i, j, k, 0,
            (i < 20 ? 100 : 180) + ((i * 7 + j * 13 + k * 5) % 23) * (j % 3));
    auto seeds = Image(nx, ny, nz, VTK_SHORT);
    seeds->SetScalarComponentFromDouble(5, 5, 5, 0, 1);
    seeds->SetScalarComponentFromDouble(35, 30, 5, 0, 2);
    vtkNew<vtkTarnelGrowFromSeedsImageFilter> grow;
    grow->SetInputData(image);
    grow->SetSeedLabelVolume(seeds);
    grow->Update();
    // Voxels whose label is not one of the labels reached most cheaply
    // (Dijkstra from each label's seeds on its own; a step costs the
    // difference of the intensities in hundredths of their range).
    auto misLabelled = [&]() {
      double range[2];
      image->GetScalarRange(range);
      const vtkIdType count = image->GetNumberOfPoints();
      std::vector<long> q(count);
      for (vtkIdType n = 0; n < count; ++n)
        q[n] =
          std::lround((image->GetPointData()->GetScalars()->GetTuple1(n) - range[0]) * 100.0 / (range[1] - range[0]));
      std::map<int, std::vector<long>> costs;
      for (vtkIdType n = 0; n < count; ++n)
      {
        const int label = int(seeds->GetPointData()->GetScalars()->GetTuple1(n));
        if (label != 0 && !costs.count(label))
        {
          std::vector<long>& cost = costs[label];
          cost.assign(count, LONG_MAX);
          std::priority_queue<std::pair<long, vtkIdType>, std::vector<std::pair<long, vtkIdType>>, std::greater<>>
            queue;
          for (vtkIdType m = 0; m < count; ++m)
            if (int(seeds->GetPointData()->GetScalars()->GetTuple1(m)) == label)
            {
              cost[m] = 0;
              queue.push({ 0, m });
            }
          while (!queue.empty())
          {
            const auto [c, m] = queue.top();
            queue.pop();
            if (c != cost[m])
              continue;
            const int i = int(m % nx), j = int((m / nx) % ny), k = int(m / (nx * ny));
            const int steps[6][3] = { { 1, 0, 0 }, { -1, 0, 0 }, { 0, 1, 0 }, { 0, -1, 0 }, { 0, 0, 1 }, { 0, 0, -1 } };
            for (const auto& d : steps)
            {
              const int a = i + d[0], b = j + d[1], e = k + d[2];
              if (a < 0 || a >= nx || b < 0 || b >= ny || e < 0 || e >= nz)
                continue;
              const vtkIdType next = a + nx * (b + ny * e);
              const long reached = c + std::labs(q[next] - q[m]);
              if (reached < cost[next])
              {
                cost[next] = reached;
                queue.push({ reached, next });
              }
            }
          }
        }
      }
      int wrong = 0;
      for (vtkIdType n = 0; n < count; ++n)
      {
        long best = LONG_MAX;
        for (const auto& entry : costs)
          best = std::min(best, entry.second[n]);
        const int label = int(grow->GetOutput()->GetPointData()->GetScalars()->GetTuple1(n));
        wrong += costs.count(label) && costs[label][n] == best ? 0 : 1;
      }
      return wrong;
    };
    QCOMPARE(misLabelled(), 0);
    // A stroke of the third label across the second region.
    for (int j = 10; j < 30; ++j)
      seeds->SetScalarComponentFromDouble(28, j, 2, 0, 3);
    seeds->Modified();
    grow->Update();
    QCOMPARE(At(grow->GetOutput(), 28, 20, 2), 3.0);
    QCOMPARE(misLabelled(), 0);
    // The stroke taken away again.
    for (int j = 10; j < 30; ++j)
      seeds->SetScalarComponentFromDouble(28, j, 2, 0, 0);
    seeds->Modified();
    grow->Update();
    QCOMPARE(At(grow->GetOutput(), 28, 20, 2), 2.0);
    QCOMPARE(misLabelled(), 0);
  }

  void growRefusesSeedsOfAnotherGrid()
  {
    // Seeds on another grid: an error, and no labels.
    auto image = Image(10, 10, 4, VTK_SHORT);
    auto seeds = Image(10, 9, 4, VTK_SHORT);
    vtkNew<vtkTarnelGrowFromSeedsImageFilter> grow;
    grow->SetInputData(image);
    grow->SetSeedLabelVolume(seeds);
    int errors = 0;
    vtkNew<vtkCallbackCommand> counter;
    counter->SetClientData(&errors);
    counter->SetCallback([](vtkObject*, unsigned long, void* count, void*) { ++*static_cast<int*>(count); });
    grow->AddObserver(vtkCommand::ErrorEvent, counter);
    grow->GetExecutive()->AddObserver(vtkCommand::ErrorEvent, counter);
    grow->Update();
    QVERIFY(errors >= 1);
    QVERIFY(!grow->GetOutput()->GetPointData()->GetScalars());
  }

  void fillSphereBetweenSlices()
  {
    // A sphere of radius 50 (1 mm voxels, 0.8 mm along z) drawn on every
    // tenth slice from 40 mm below its centre to 40 mm above: the slices
    // between hold the sphere within one voxel of its surface, the drawn
    // ones are as drawn, and nothing is filled beyond the first and last.
    const int nx = 120, ny = 120, nz = 130;
    const double spacing[3] = { 1.0, 1.0, 0.8 };
    const double centre[3] = { 60.0, 58.5, 64.0 * 0.8 };
    const double radius = 50.0;
    auto labels = Image(nx, ny, nz, VTK_SHORT);
    labels->SetSpacing(spacing[0], spacing[1], spacing[2]);
    auto distance = [&](int i, int j, int k) {
      const double x = i * spacing[0] - centre[0], y = j * spacing[1] - centre[1], z = k * spacing[2] - centre[2];
      return std::sqrt(x * x + y * y + z * z);
    };
    QList<int> drawn;
    for (int k = 14; k <= 114; k += 10)
    {
      drawn << k;
      for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
          if (distance(i, j, k) <= radius)
            labels->SetScalarComponentFromDouble(i, j, k, 0, 3);
    }
    // A second label drawn on consecutive slices only: nothing to fill.
    for (int k = 0; k < 3; ++k)
      labels->SetScalarComponentFromDouble(2, 2, k, 0, 5);
    vtkNew<vtkTarnelFillBetweenSlicesImageFilter> fill;
    fill->SetInputData(labels);
    fill->Update();
    vtkImageData* filled = fill->GetOutput();
    QCOMPARE(filled->GetScalarType(), VTK_SHORT);
    int wrong = 0, inside = 0;
    for (int k = 0; k < nz; ++k)
      for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
        {
          const double value = At(filled, i, j, k);
          if (i == 2 && j == 2 && k < 3)
          {
            wrong += value == 5 ? 0 : 1;
            continue;
          }
          if (drawn.contains(k) || k < drawn.first() || k > drawn.last())
          {
            wrong += value == At(labels, i, j, k) ? 0 : 1;
            continue;
          }
          const double d = distance(i, j, k);
          inside += value == 3 ? 1 : 0;
          if ((d < radius - 1.0 && value != 3) || (d > radius + 1.0 && value != 0) || (value != 0 && value != 3))
          {
            ++wrong;
          }
        }
    QCOMPARE(wrong, 0);
    QVERIFY(inside > 100000);
  }

  void fillAsTheNearestVoxelsGive_data()
  {
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("spacingX");
    QTest::addColumn<double>("spacingZ");
    QTest::addColumn<int>("shapes");
    QTest::addColumn<int>("firstAxis"); // across which the first label is drawn
    QTest::newRow("one label, unsigned char") << int(VTK_UNSIGNED_CHAR) << 1.0 << 1.0 << 1 << 2;
    QTest::newRow("one label across i, unsigned char, 0.5 x 1 x 1.5 mm")
      << int(VTK_UNSIGNED_CHAR) << 0.5 << 1.5 << 1 << 0;
    QTest::newRow("one label across j, short") << int(VTK_SHORT) << 1.0 << 1.0 << 1 << 1;
    QTest::newRow("one label at the border, short, 1.5 x 1 x 2 mm") << int(VTK_SHORT) << 1.5 << 2.0 << 2 << 2;
    QTest::newRow("three labels meeting, unsigned char, 0.5 x 1 x 1.5 mm")
      << int(VTK_UNSIGNED_CHAR) << 0.5 << 1.5 << 3 << 2;
    QTest::newRow("three labels meeting, int") << int(VTK_INT) << 1.0 << 1.0 << 3 << 2;
    QTest::newRow("ragged blobs on uneven slices, unsigned short, 2 x 1 x 0.5 mm")
      << int(VTK_UNSIGNED_SHORT) << 2.0 << 0.5 << 4 << 2;
  }

  void fillAsTheNearestVoxelsGive()
  {
    // Every voxel of the result against the distances found by trying every
    // voxel of the plane (spacings whose products are exact in binary, so the
    // two sums of squares are the same numbers): blobs drawn on some slices of
    // 34 x 30 x 28 voxels, along k and along i, some reaching the border,
    // labels competing for the voxels between their slices.
    QFETCH(int, type);
    QFETCH(double, spacingX);
    QFETCH(double, spacingZ);
    QFETCH(int, shapes);
    QFETCH(int, firstAxis);
    const int nx = 34, ny = 30, nz = 28;
    auto labels = Image(nx, ny, nz, type);
    labels->SetSpacing(spacingX, 1.0, spacingZ);
    auto blob = [&](int label, int axis, const QList<int>& slices, double cu, double cv, double r0, double r1,
                  double ragged) {
      const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
      const int n[3] = { nx, ny, nz };
      for (int s = 0; s < slices.size(); ++s)
      {
        const double r = r0 + (r1 - r0) * s / std::max(1, int(slices.size()) - 1);
        for (int v = 0; v < n[va]; ++v)
          for (int u = 0; u < n[ua]; ++u)
          {
            const double du = u - cu - s, dv = v - cv, noise = ragged * (((u * 7 + v * 11 + s * 5) % 5) - 2);
            if (du * du + dv * dv <= (r + noise) * (r + noise))
            {
              int at[3];
              at[axis] = slices[s], at[ua] = u, at[va] = v;
              labels->SetScalarComponentFromDouble(at[0], at[1], at[2], 0, label);
            }
          }
      }
    };
    blob(1, firstAxis, { 3, 9, 15, 22 }, 15.0, 14.0, 6.0, 10.0, 0.0);
    if (shapes >= 2)
      blob(2, 2, { 1, 8, 20 }, 4.0, 3.0, 5.0, 7.5, 0.0); // reaches the border
    if (shapes >= 3)
      blob(3, 0, { 10, 17, 25, 31 }, 12.0, 16.0, 4.0, 9.0, 0.0); // along i, across label 1
    if (shapes >= 4)
    {
      blob(5, 2, { 4, 6, 13, 26 }, 24.0, 20.0, 3.0, 6.0, 1.0);
      labels->SetScalarComponentFromDouble(24, 20, 10, 0, 7); // a labelled voxel between
    }
    vtkNew<vtkTarnelFillBetweenSlicesImageFilter> fill;
    fill->SetInputData(labels);
    fill->Update();
    vtkImageData* filled = fill->GetOutput();
    QCOMPARE(filled->GetScalarType(), type);
    const std::vector<double> expected = FilledByNearestVoxels(labels);
    int wrong = 0, added = 0;
    for (vtkIdType v = 0; v < vtkIdType(expected.size()); ++v)
    {
      const double value = filled->GetPointData()->GetScalars()->GetTuple1(v);
      wrong += value == expected[size_t(v)] ? 0 : 1;
      added += value != labels->GetPointData()->GetScalars()->GetTuple1(v) ? 1 : 0;
    }
    QCOMPARE(wrong, 0);
    QVERIFY(added > 1000);
  }

  void fillMovingShape_data()
  {
    QTest::addColumn<int>("axis"); // across which the shape is drawn
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("shiftU"); // of the shape from the first slice to the last, voxels
    QTest::addColumn<int>("shiftV");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("spacingX");
    // The outlines come within a voxel or two of each other in the plane.
    QTest::newRow("disc across k, 8 slices apart, moving along i") << 2 << 10 << 18 << 16 << 0 << 7.5 << 1.0;
    QTest::newRow("disc across k, moving diagonally, 0.5 mm voxels along x") << 2 << 3 << 7 << 20 << -8 << 9.0 << 0.5;
    QTest::newRow("disc across i, moving along j and k") << 0 << 6 << 10 << 12 << 8 << 7.0 << 1.0;
    // Small strokes far apart: more empty voxels lie between them in the
    // plane than slices between them, and the slices are still the ones
    // filled.
    QTest::newRow("small disc across k, moving far along i") << 2 << 10 << 14 << 16 << 0 << 2.0 << 1.0;
  }

  void fillMovingShape()
  {
    // A disc drawn on two slices in places that do not overlap (a stroke on
    // slice 10 and one on slice 18 side by side): each slice between holds
    // the same disc moved part of the way, as the disc translated by the
    // slice's share of the shift gives it, voxel for voxel.
    QFETCH(int, axis);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, shiftU);
    QFETCH(int, shiftV);
    QFETCH(double, radius);
    QFETCH(double, spacingX);
    const int n[3] = { 48, 44, 40 };
    auto labels = Image(n[0], n[1], n[2], VTK_UNSIGNED_CHAR);
    labels->SetSpacing(spacingX, 1.0, 1.0);
    const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
    const double cu = 10.0, cv = 20.0;
    // Whether (u, v) of a slice is in the disc moved by (du, dv) voxels.
    auto inDisc = [&](int u, int v, double du, double dv) {
      const double x = u - cu - du, y = v - cv - dv;
      return x * x + y * y <= radius * radius;
    };
    auto set = [&](int slice, int u, int v, double value) {
      int at[3];
      at[axis] = slice, at[ua] = u, at[va] = v;
      labels->SetScalarComponentFromDouble(at[0], at[1], at[2], 0, value);
    };
    for (int v = 0; v < n[va]; ++v)
      for (int u = 0; u < n[ua]; ++u)
      {
        if (inDisc(u, v, 0.0, 0.0))
          set(first, u, v, 1);
        if (inDisc(u, v, shiftU, shiftV))
          set(last, u, v, 1);
      }
    vtkNew<vtkTarnelFillBetweenSlicesImageFilter> fill;
    fill->SetInputData(labels);
    fill->Update();
    vtkImageData* filled = fill->GetOutput();
    const int gap = last - first;
    QVERIFY2(shiftU % gap == 0 && shiftV % gap == 0, "whole voxels per slice");
    int wrong = 0;
    QList<int> perSlice;
    for (int slice = 0; slice < n[axis]; ++slice)
    {
      int count = 0;
      for (int v = 0; v < n[va]; ++v)
        for (int u = 0; u < n[ua]; ++u)
        {
          int at[3];
          at[axis] = slice, at[ua] = u, at[va] = v;
          const bool in = At(filled, at[0], at[1], at[2]) != 0.0;
          bool expected = false;
          if (slice >= first && slice <= last)
          {
            const int s = slice - first;
            expected = inDisc(u, v, double(shiftU * s / gap), double(shiftV * s / gap));
          }
          wrong += in == expected ? 0 : 1;
          count += in ? 1 : 0;
        }
      if (slice >= first && slice <= last)
        perSlice << count;
    }
    QCOMPARE(wrong, 0);
    // Every slice between holds the whole disc, as the drawn ones do.
    QCOMPARE(perSlice.count(perSlice.first()), perSlice.size());
    QVERIFY(perSlice.first() > 10);
  }

  void fillMovingShapeThatGrows()
  {
    // Discs of radius 3 and 6 side by side, 6 slices apart: each slice
    // between holds one shape whose centre lies on the line between theirs,
    // by the slice's position, and whose size lies between theirs.
    const int nx = 60, ny = 30, nz = 12;
    auto labels = Image(nx, ny, nz, VTK_SHORT);
    auto disc = [&](int k, double ci, double cj, double r) {
      int count = 0;
      for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
          if ((i - ci) * (i - ci) + (j - cj) * (j - cj) <= r * r)
          {
            labels->SetScalarComponentFromDouble(i, j, k, 0, 2);
            ++count;
          }
      return count;
    };
    const int small = disc(2, 10.0, 15.0, 3.0), large = disc(8, 20.0, 15.0, 6.0);
    vtkNew<vtkTarnelFillBetweenSlicesImageFilter> fill;
    fill->SetInputData(labels);
    fill->Update();
    vtkImageData* filled = fill->GetOutput();
    int previous = small;
    for (int k = 3; k < 8; ++k)
    {
      double sumI = 0.0, sumJ = 0.0;
      int count = 0;
      for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
          if (At(filled, i, j, k) == 2.0)
          {
            sumI += i, sumJ += j, ++count;
          }
      QVERIFY2(count >= previous && count <= large, qPrintable(QString("slice %1: %2 voxels").arg(k).arg(count)));
      const double t = (k - 2) / 6.0;
      QVERIFY2(std::fabs(sumI / count - (10.0 + t * 10.0)) <= 1.0, qPrintable(QString("slice %1").arg(k)));
      QVERIFY2(std::fabs(sumJ / count - 15.0) <= 0.5, qPrintable(QString("slice %1").arg(k)));
      previous = count;
    }
  }

  void marginByDistance_data()
  {
    QTest::addColumn<double>("margin");
    QTest::addColumn<int>("planeAxis");
    QTest::newRow("grow 2.5 mm") << 2.5 << -1;
    QTest::newRow("grow 3 mm: the diagonal at exactly 3 mm counts") << 3.0 << -1;
    QTest::newRow("grow 1 mm: less than a voxel along two axes") << 1.0 << -1;
    QTest::newRow("shrink 2 mm") << -2.0 << -1;
    QTest::newRow("shrink 3.6 mm") << -3.6 << -1;
    QTest::newRow("grow 3 mm within the planes across k") << 3.0 << 2;
    QTest::newRow("shrink 2 mm within the planes across i") << -2.0 << 0;
  }

  void marginByDistance()
  {
    // Each voxel of the result against the distances themselves: grown, the
    // voxels within the margin of a voxel of the segment; shrunk, those of
    // the segment farther than the margin from every voxel outside it (the
    // outside reaching beyond the image). Voxels of 1.5 x 2 x 1 mm; the
    // segment a noisy blob with a hole, on an extent that does not start at 0.
    QFETCH(double, margin);
    QFETCH(int, planeAxis);
    const double size[3] = { 1.5, 2.0, 1.0 };
    vtkSmartPointer<vtkImageData> segment = Image(14, 12, 10, VTK_SHORT);
    segment->SetExtent(3, 16, -2, 9, 5, 14);
    segment->AllocateScalars(VTK_SHORT, 1);
    for (int k = 5; k <= 14; ++k)
      for (int j = -2; j <= 9; ++j)
        for (int i = 3; i <= 16; ++i)
        {
          const double x = (i - 9.5) * size[0], y = (j - 3.5) * size[1], z = (k - 9.5) * size[2];
          const bool blob = x * x + y * y + z * z < 36.0 && !(i == 9 && j == 3 && k == 9);
          const bool speck = (i * 7 + j * 5 + k * 3) % 23 == 0;
          segment->SetScalarComponentFromDouble(i, j, k, 0, blob || speck ? 4 : 0);
        }
    vtkNew<vtkTarnelMarginImageFilter> filter;
    filter->SetInputData(segment);
    filter->SetMargin(margin);
    filter->SetVoxelSize(size[0], size[1], size[2]);
    filter->SetPlaneAxis(planeAxis);
    filter->Update();
    vtkImageData* result = filter->GetOutput();
    int radius[3];
    filter->GetMarginVoxels(radius);
    const int* in = segment->GetExtent();
    const int* e = result->GetExtent();
    for (int a = 0; a < 3; ++a)
    {
      QCOMPARE(radius[a], a == planeAxis ? 0 : int(std::floor(std::fabs(margin) / size[a] + 1e-9)));
      QCOMPARE(e[2 * a], in[2 * a] - radius[a]);
      QCOMPARE(e[2 * a + 1], in[2 * a + 1] + radius[a]);
    }
    QCOMPARE(result->GetScalarType(), VTK_UNSIGNED_CHAR);
    auto inside = [&](int i, int j, int k) {
      return i >= in[0] && i <= in[1] && j >= in[2] && j <= in[3] && k >= in[4] && k <= in[5] &&
             At(segment, i, j, k) > 0;
    };
    const double limit = margin * margin * (1.0 + 1e-9);
    int differences = 0, set = 0;
    for (int k = e[4]; k <= e[5]; ++k)
      for (int j = e[2]; j <= e[3]; ++j)
        for (int i = e[0]; i <= e[1]; ++i)
        {
          // Is a voxel of the other kind (inside when growing, outside when
          // shrinking) within the margin?
          bool near = false;
          const int reach[3] = { radius[0] + 1, radius[1] + 1, radius[2] + 1 };
          for (int dk = -reach[2]; dk <= reach[2] && !near; ++dk)
            for (int dj = -reach[1]; dj <= reach[1] && !near; ++dj)
              for (int di = -reach[0]; di <= reach[0] && !near; ++di)
              {
                const int offset[3] = { di, dj, dk };
                if (planeAxis >= 0 && offset[planeAxis] != 0)
                {
                  continue;
                }
                const double x = di * size[0], y = dj * size[1], z = dk * size[2];
                if (x * x + y * y + z * z <= limit && inside(i + di, j + dj, k + dk) == (margin > 0))
                {
                  near = true;
                }
              }
          const bool expected = margin > 0 ? near : (inside(i, j, k) && !near);
          const bool got = result->GetScalarComponentAsDouble(i, j, k, 0) != 0.0;
          differences += expected != got ? 1 : 0;
          set += got ? 1 : 0;
        }
    QVERIFY(set > 0);
    QCOMPARE(differences, 0);
  }

  void marginStopsWhenAborted()
  {
    // AbortExecute from a progress observer ends the run early.
    vtkSmartPointer<vtkImageData> segment = Image(60, 60, 60, VTK_UNSIGNED_CHAR);
    segment->SetScalarComponentFromDouble(30, 30, 30, 0, 1);
    vtkNew<vtkTarnelMarginImageFilter> filter;
    filter->SetInputData(segment);
    filter->SetMargin(20.0);
    int calls = 0;
    vtkNew<vtkCallbackCommand> stop;
    stop->SetClientData(&calls);
    stop->SetCallback([](vtkObject* caller, unsigned long, void* clientData, void*) {
      ++*static_cast<int*>(clientData);
      vtkAlgorithm::SafeDownCast(caller)->SetAbortExecute(1);
    });
    filter->AddObserver(vtkCommand::ProgressEvent, stop);
    filter->Update();
    QVERIFY(filter->GetAbortExecute());
    QVERIFY(calls >= 1 && calls <= 2); // the first progress report stops it (VTK may report 0 first)
    QCOMPARE(filter->GetOutput()->GetScalarRange()[1], 0.0);
  }

  void islandsKept_data()
  {
    QTest::addColumn<bool>("fullyConnected");
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("minimumSize");
    QTest::addColumn<int>("percentSet");
    QTest::addColumn<int>("type");
    // Scattered voxels: many islands, many of the same size.
    const int keep = vtkTarnelIslandsImageFilter::KeepLargest, remove = vtkTarnelIslandsImageFilter::RemoveSmall;
    QTest::newRow("faces, keep the largest") << false << keep << 1 << 30 << VTK_UNSIGNED_CHAR;
    QTest::newRow("faces and corners, keep the largest") << true << keep << 1 << 15 << VTK_UNSIGNED_CHAR;
    QTest::newRow("faces, keep the largest, dense") << false << keep << 1 << 60 << VTK_SHORT;
    QTest::newRow("faces, remove below 4") << false << remove << 4 << 30 << VTK_UNSIGNED_CHAR;
    QTest::newRow("faces and corners, remove below 10") << true << remove << 10 << 15 << VTK_UNSIGNED_CHAR;
    QTest::newRow("faces, remove below 1 (keeps all)") << false << remove << 1 << 30 << VTK_FLOAT;
    QTest::newRow("faces, nothing set") << false << keep << 1 << 0 << VTK_UNSIGNED_CHAR;
  }

  void islandsKept()
  {
    QFETCH(bool, fullyConnected);
    QFETCH(int, operation);
    QFETCH(int, minimumSize);
    QFETCH(int, percentSet);
    QFETCH(int, type);
    // An extent that does not start at 0, voxels of 0 and of values above 0
    // (negative ones are outside).
    vtkSmartPointer<vtkImageData> segment = Image(23, 17, 13, type);
    segment->SetExtent(-4, 18, 3, 19, 7, 19);
    segment->AllocateScalars(type, 1);
    unsigned int random = 2024u;
    for (int k = 0; k < 13; ++k)
      for (int j = 0; j < 17; ++j)
        for (int i = 0; i < 23; ++i)
        {
          random = random * 1103515245u + 12345u;
          const bool set = int((random >> 16) % 100u) < percentSet;
          const double outside = type == VTK_UNSIGNED_CHAR ? 0.0 : -1.0;
          segment->SetScalarComponentFromDouble(i - 4, j + 3, k + 7, 0, set ? double(1 + (i + j) % 3) : outside);
        }
    std::vector<long long> sizes;
    const std::vector<int> island = FloodedIslands(segment, fullyConnected, sizes);
    int largest = -1;
    for (int number = 0; number < int(sizes.size()); ++number)
    {
      if (largest < 0 || sizes[size_t(number)] > sizes[size_t(largest)])
      {
        largest = number;
      }
    }
    vtkNew<vtkTarnelIslandsImageFilter> filter;
    filter->SetInputData(segment);
    filter->SetFullyConnected(fullyConnected);
    filter->SetOperation(operation);
    filter->SetMinimumSize(minimumSize);
    filter->Update();
    vtkImageData* result = filter->GetOutput();
    QCOMPARE(result->GetScalarType(), VTK_UNSIGNED_CHAR);
    QCOMPARE(std::vector<int>(result->GetExtent(), result->GetExtent() + 6),
      std::vector<int>(segment->GetExtent(), segment->GetExtent() + 6));
    QCOMPARE(filter->GetNumberOfIslands(), vtkIdType(sizes.size()));
    QCOMPARE(filter->GetLargestIslandSize(), largest < 0 ? vtkIdType(0) : vtkIdType(sizes[size_t(largest)]));
    int differences = 0, kept = 0;
    std::vector<bool> keptIslands(sizes.size(), false);
    const unsigned char* out = static_cast<const unsigned char*>(result->GetScalarPointer());
    for (size_t v = 0; v < island.size(); ++v)
    {
      const int number = island[v];
      const bool expected =
        number >= 0 && (operation == vtkTarnelIslandsImageFilter::KeepLargest ? number == largest
                                                                              : sizes[size_t(number)] >= minimumSize);
      differences += expected != (out[v] == 1) ? 1 : 0;
      differences += out[v] > 1 ? 1 : 0;
      if (expected && !keptIslands[size_t(number)])
      {
        keptIslands[size_t(number)] = true;
        ++kept;
      }
    }
    QCOMPARE(differences, 0);
    QCOMPARE(filter->GetNumberOfKeptIslands(), vtkIdType(kept));
    if (percentSet > 0)
    {
      QVERIFY(sizes.size() > 10);
      QVERIFY(kept > 0);
    }
  }

  void islandsOfTheSameSize_data()
  {
    QTest::addColumn<bool>("fullyConnected");
    QTest::addColumn<bool>("chainKept");
    QTest::addColumn<int>("islands");
    // A cube of 8 voxels and, before it (x fastest, then y, then z), a chain
    // of 8 voxels touching at their corners: one island of the cube's size
    // when corners join, else 8 islands of 1.
    QTest::newRow("faces: the cube") << false << false << 9;
    QTest::newRow("faces and corners: the chain, first of the two") << true << true << 2;
  }

  void islandsOfTheSameSize()
  {
    QFETCH(bool, fullyConnected);
    QFETCH(bool, chainKept);
    QFETCH(int, islands);
    vtkSmartPointer<vtkImageData> segment = Image(12, 12, 12, VTK_UNSIGNED_CHAR);
    for (int step = 0; step < 8; ++step)
    {
      segment->SetScalarComponentFromDouble(9 - step, 1 + step, 1 + step, 0, 1);
    }
    for (int k = 9; k < 11; ++k)
      for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
          segment->SetScalarComponentFromDouble(i, j, k, 0, 1);
    vtkNew<vtkTarnelIslandsImageFilter> filter;
    filter->SetInputData(segment);
    filter->SetFullyConnected(fullyConnected);
    filter->Update();
    QCOMPARE(filter->GetNumberOfIslands(), vtkIdType(islands));
    QCOMPARE(filter->GetLargestIslandSize(), vtkIdType(8));
    vtkImageData* result = filter->GetOutput();
    QCOMPARE(At(result, 9, 1, 1), chainKept ? 1.0 : 0.0);
    QCOMPARE(At(result, 2, 8, 8), chainKept ? 1.0 : 0.0);
    QCOMPARE(At(result, 0, 0, 9), chainKept ? 0.0 : 1.0);
    QCOMPARE(At(result, 1, 1, 10), chainKept ? 0.0 : 1.0);
    QCOMPARE(result->GetScalarRange()[1], 1.0);
  }
};

QTEST_GUILESS_MAIN(vtkTarnelSegmentEditorFiltersTest)
#include "vtkTarnelSegmentEditorFiltersTest.moc"
