// Tests of the image filters of the segment editor's effects: seeds grown
// over a two-region phantom, and a sphere drawn on every tenth slice filled
// on the slices between, a segment grown and shrunk by a distance, each
// against what the image holds.
#include "vtkTarnelFillBetweenSlicesImageFilter.h"
#include "vtkTarnelGrowFromSeedsImageFilter.h"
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

#include <climits>
#include <cmath>
#include <functional>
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
};

QTEST_GUILESS_MAIN(vtkTarnelSegmentEditorFiltersTest)
#include "vtkTarnelSegmentEditorFiltersTest.moc"
