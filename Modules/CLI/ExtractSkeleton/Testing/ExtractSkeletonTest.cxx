/*
 * Tests the thinning, the skeleton graph and the command line tool built on them. The thinning and
 * graph tests call the functions directly on small volumes from volume() and compare voxel sets
 * whose result can be worked out by hand. The tool tests write images into the fixture's folder,
 * run the loaded module through Host and read its files back. Slots run in the order they are
 * declared, and later ones reuse files of earlier ones: straightTube() writes the straight.nrrd
 * that fullTreeMarksTheSamples(), cancelled() and failures() read, so these cannot run alone.
 */
#include "CLIToolTestSupport.h"
#include "ModuleProcessInformation.h"

#include "SkelGraph.h"
#include "tilg_iso_3D.h"

#include <itkImage.h>
#include <itkImageRegionIteratorWithIndex.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cmath>
#include <functional>
#include <set>
#include <tuple>

using namespace CLIToolTest;

namespace
{
using ByteImage = itk::Image<unsigned char, 3>;
using Voxel = std::tuple<int, int, int>;

/// A byte volume of nx * ny * nz voxels, 1 where inside(x, y, z) holds.
std::vector<unsigned char> volume(int nx, int ny, int nz, const std::function<bool(int, int, int)>& inside)
{
  // x runs fastest, then y, then z, the layout that tilg_iso_3D() and SkelGraph read. The cast
  // comes first so that the product is computed as size_t and not as int.
  std::vector<unsigned char> voxels(static_cast<std::size_t>(nx) * ny * nz, 0);
  for (int z = 0; z < nz; ++z)
    for (int y = 0; y < ny; ++y)
      for (int x = 0; x < nx; ++x)
        voxels[x + nx * (y + ny * z)] = inside(x, y, z) ? 1 : 0;
  return voxels;
}

// Turns buffer indices back into coordinates; any nonzero value counts as a voxel. With nx = 12
// and ny = 7, index 290 gives x = 290 % 12 = 2, y = 24 % 7 = 3 and z = 290 / 84 = 3.
std::set<Voxel> voxelsOf(const std::vector<unsigned char>& voxels, int nx, int ny)
{
  std::set<Voxel> set;
  for (std::size_t i = 0; i < voxels.size(); ++i)
  {
    if (voxels[i])
      set.emplace(static_cast<int>(i % nx), static_cast<int>(i / nx % ny), static_cast<int>(i / (nx * ny)));
  }
  return set;
}

// Runs the thinning and returns the voxels left. Mode 0 asks for a curve skeleton, mode 1 for a
// surface skeleton.
std::set<Voxel> thin(const std::vector<unsigned char>& input, int nx, int ny, int nz, int mode)
{
  // Filled with 7 so that an element the thinning leaves unwritten shows up as an extra voxel in
  // the result.
  std::vector<unsigned char> output(input.size(), 7);
  // A failed run yields a voxel at (-1, -1, -1), which lies in no volume, so the comparison with
  // an expected set fails.
  if (tilg_iso_3D(nx, ny, nz, input.data(), output.data(), mode) != 0)
    return { { -1, -1, -1 } };
  return voxelsOf(output, nx, ny);
}

/// The number of 26-connected components of a voxel set.
int components(const std::set<Voxel>& voxels)
{
  // Flood fill over a shrinking copy: a voxel leaves the set as soon as it is queued, so it is
  // handled once and the offset (0, 0, 0) finds nothing. Each restart of the outer loop is a new
  // component.
  std::set<Voxel> left = voxels;
  int count = 0;
  while (!left.empty())
  {
    ++count;
    std::vector<Voxel> todo{ *left.begin() };
    left.erase(left.begin());
    while (!todo.empty())
    {
      const Voxel v = todo.back();
      todo.pop_back();
      for (int dz = -1; dz <= 1; ++dz)
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
          {
            auto found = left.find({ std::get<0>(v) + dx, std::get<1>(v) + dy, std::get<2>(v) + dz });
            if (found != left.end())
            {
              // The voxel is copied before the erase, which invalidates the iterator.
              todo.push_back(*found);
              left.erase(found);
            }
          }
    }
  }
  return count;
}

/// The samples of a points file: number, x, y, z per line.
std::vector<Voxel> readPoints(const QString& path, bool& numbered)
{
  // A file that cannot be opened gives no points but leaves numbered true, so callers have to
  // check the number of points as well.
  std::vector<Voxel> points;
  numbered = true;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return points;
  int line = 0;
  for (const QByteArray& text : file.readAll().split('\n'))
  {
    // The newline at the end of the file leaves an empty last piece after the split.
    if (text.isEmpty())
      continue;
    const QList<QByteArray> words = text.split(' ');
    // Numbers must run 0, 1, 2, ... without a gap. The counter moves only on lines of four words,
    // because the || stops before line++ on others.
    if (words.size() != 4 || words[0].toInt() != line++)
      numbered = false;
    if (words.size() == 4)
      points.emplace_back(words[1].toInt(), words[2].toInt(), words[3].toInt());
  }
  return points;
}

// Measured in voxel steps and not in physical units, so the tolerances below do not depend on the
// image spacing.
double distance(const Voxel& a, const Voxel& b)
{
  const double dx = std::get<0>(a) - std::get<0>(b);
  const double dy = std::get<1>(a) - std::get<1>(b);
  const double dz = std::get<2>(a) - std::get<2>(b);
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}
} // namespace

// The fixture: the base class gets the module's name, and the slots below share its Host and its
// folder of files. The helpers before the slots are private and not slots, so Qt Test does not run
// them as tests.
class ExtractSkeletonTest : public ToolTest
{
  Q_OBJECT

public:
  ExtractSkeletonTest()
    : ToolTest("ExtractSkeleton")
  {
  }

private:
  /// Writes a label volume (spacing 0.5 x 0.5 x 1, a shifted origin).
  bool writeVolume(const std::string& name, int nx, int ny, int nz, const std::function<bool(int, int, int)>& inside)
  {
    ByteImage::Pointer image = ByteImage::New();
    image->SetRegions(ByteImage::SizeType{ { static_cast<itk::SizeValueType>(nx), static_cast<itk::SizeValueType>(ny),
      static_cast<itk::SizeValueType>(nz) } });
    // Unequal spacing and an origin away from zero make physical points differ from voxel indices,
    // so a curve file written in index units would fail the position checks.
    ByteImage::SpacingType spacing;
    spacing[0] = 0.5;
    spacing[1] = 0.5;
    spacing[2] = 1.0;
    image->SetSpacing(spacing);
    ByteImage::PointType origin;
    origin[0] = 10;
    origin[1] = -20;
    origin[2] = 5;
    image->SetOrigin(origin);
    image->Allocate();
    itk::ImageRegionIteratorWithIndex<ByteImage> it(image, image->GetLargestPossibleRegion());
    // The object is labelled 200 and not 1, so the tool must take any nonzero voxel as object.
    for (; !it.IsAtEnd(); ++it)
      it.Set(inside(it.GetIndex()[0], it.GetIndex()[1], it.GetIndex()[2]) ? 200 : 0);
    return WriteImage(image.GetPointer(), this->Path(name));
  }

  /// Checks the centreline the tool writes for a tube: a connected run of
  /// samples from one end of the tube to the other, each close to the axis.
  void checkCentreline(const std::string& name, const std::function<double(const Voxel&)>& offAxis, const Voxel& end1,
    const Voxel& end2, double tubeLength)
  {
    // A failing check returns from this helper only and not from the slot that called it, so the
    // slots call it as their last statement.
    const std::string points = this->Path(name + ".txt");
    const std::string curve = this->Path(name + ".mrk.json");
    const std::string skeleton = this->Path(name + "-skeleton.nrrd");
    // One run asks for the three outputs together, so that they can be checked against each other.
    QCOMPARE(RunTool(this->Host, { this->Path(name + ".nrrd"), "--pointsFile", points, "--curveFile", curve,
                                   "--outputImage", skeleton, "--numPoints", "20" }),
      0);
    const std::string out = this->Host.GetStandardOutput();
    // The three messages must follow each other directly and in this order.
    QVERIFY2(out.find("Wrote points file.\nWrote output curve.\nWrote output image.\n") != std::string::npos,
      out.c_str());

    bool numbered = false;
    const std::vector<Voxel> samples = readPoints(QString::fromStdString(points), numbered);
    QVERIFY(numbered);
    // The sampling gives about the number asked for, so one more or one less than 20 is accepted.
    QVERIFY2(samples.size() >= 19 && samples.size() <= 21, qPrintable(QString::number(samples.size())));
    // From one end to the other, evenly spaced, along the axis.
    const bool forward = distance(samples.front(), end1) < distance(samples.front(), end2);
    // The path may run either way, so the end nearer to the first sample is taken as its start.
    // Thinning can shorten the tube or bend its tip, hence the 3 voxels allowed at each end.
    QVERIFY(distance(samples.front(), forward ? end1 : end2) <= 3.0);
    QVERIFY(distance(samples.back(), forward ? end2 : end1) <= 3.0);
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
      // The ends of a cut tube may end in a short spur towards the rim of the cut.
      const bool end = distance(samples[i], samples.front()) <= 4.0 || distance(samples[i], samples.back()) <= 4.0;
      QVERIFY2(offAxis(samples[i]) <= (end ? 3.0 : 1.5), qPrintable(QString("sample %1 (%2 %3 %4) off the axis by %5")
                                                                      .arg(i)
                                                                      .arg(std::get<0>(samples[i]))
                                                                      .arg(std::get<1>(samples[i]))
                                                                      .arg(std::get<2>(samples[i]))
                                                                      .arg(offAxis(samples[i]))));
      // Up to three times the even step is allowed, since samples are rounded to voxels. For the
      // straight tube this is 3 * 31 / 19, about 4.9 voxels; for the bent one about 3.7.
      if (i > 0)
        QVERIFY2(distance(samples[i - 1], samples[i]) <= 3.0 * tubeLength / 19.0,
          qPrintable(
            QString("samples %1 and %2 are %3 apart").arg(i - 1).arg(i).arg(distance(samples[i - 1], samples[i]))));
    }
    // The skeleton image is one connected curve holding the samples.
    ByteImage::Pointer image = ReadImage<ByteImage>(skeleton);
    QVERIFY(image);
    const ByteImage::SizeType size = image->GetLargestPossibleRegion().GetSize();
    // Copies the image buffer so that voxelsOf() can turn it into coordinates comparable with the
    // samples.
    const std::vector<unsigned char> voxels(image->GetBufferPointer(),
      image->GetBufferPointer() + image->GetLargestPossibleRegion().GetNumberOfPixels());
    const std::set<Voxel> curveVoxels = voxelsOf(voxels, static_cast<int>(size[0]), static_cast<int>(size[1]));
    QCOMPARE(components(curveVoxels), 1);
    for (const Voxel& sample : samples)
      QVERIFY(curveVoxels.count(sample));
    // Without --fullTree the curve is marked 1 and nothing else is in the image.
    QCOMPARE(ValuesOf(image.GetPointer()), (std::set<int>{ 0, 1 }));

    // The curve holds the samples at their physical points, in LPS.
    QFile file(QString::fromStdString(curve));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject entry = QJsonDocument::fromJson(file.readAll()).object()["markups"].toArray()[0].toObject();
    QCOMPARE(entry["coordinateSystem"].toString(), QString("LPS"));
    const QJsonArray controlPoints = entry["controlPoints"].toArray();
    QCOMPARE(static_cast<std::size_t>(controlPoints.size()), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
      const QJsonArray position = controlPoints[static_cast<int>(i)].toObject()["position"].toArray();
      // The image keeps ITK's default identity direction, so a point is origin + spacing * index
      // on each axis. Sample (4, 7, 7) belongs at (12, -16.5, 12).
      QCOMPARE(position[0].toDouble(), 10 + 0.5 * std::get<0>(samples[i]));
      QCOMPARE(position[1].toDouble(), -20 + 0.5 * std::get<1>(samples[i]));
      QCOMPARE(position[2].toDouble(), 5 + 1.0 * std::get<2>(samples[i]));
    }
  }

private slots:
  // Qt Test runs this first and skips the other slots when it fails, so they can rely on a loaded
  // tool.
  void initTestCase() { QVERIFY2(this->LoadTool(), this->Host.GetErrorMessage().c_str()); }

  // --- the thinning ---

  void thinningKeepsThinObjects()
  {
    // A line has nothing to spare in either mode: its inner voxels fail the local Euler condition
    // with 2 + 4 - 0 = 6 instead of 5, and its two ends have a single neighbour, which the
    // thinning never removes.
    const auto line = volume(12, 7, 7, [](int x, int y, int z) { return y == 3 && z == 3 && x >= 2 && x <= 9; });
    QCOMPARE(thin(line, 12, 7, 7, 0), voxelsOf(line, 12, 7));
    QCOMPARE(thin(line, 12, 7, 7, 1), voxelsOf(line, 12, 7));
    // An isolated voxel has no neighbour and must stay, or a whole component would vanish.
    const auto single = volume(5, 5, 5, [](int x, int y, int z) { return x == 2 && y == 2 && z == 2; });
    QCOMPARE(thin(single, 5, 5, 5, 0), voxelsOf(single, 5, 5));
    // A closed ring one voxel thick (a square loop with its corners cut,
    // so that no voxel of it is redundant).
    const auto ring = volume(9, 9, 5, [](int x, int y, int z) {
      return z == 2 && (((x == 2 || x == 6) && y >= 3 && y <= 5) || ((y == 2 || y == 6) && x >= 3 && x <= 5));
    });
    QCOMPARE(thin(ring, 9, 9, 5, 0), voxelsOf(ring, 9, 9));
    // A plate one voxel thick: kept as a surface, a curve otherwise.
    const auto plate =
      volume(9, 9, 5, [](int x, int y, int z) { return z == 2 && x >= 2 && x <= 6 && y >= 2 && y <= 6; });
    QCOMPARE(thin(plate, 9, 9, 5, 1), voxelsOf(plate, 9, 9));
    const std::set<Voxel> plateCurve = thin(plate, 9, 9, 5, 0);
    // The exact voxels are not fixed here, only that the 25 voxels shrink to fewer than 9 and stay
    // in one piece.
    QVERIFY(!plateCurve.empty() && plateCurve.size() < 9);
    QCOMPARE(components(plateCurve), 1);
  }

  void thinningOfABlock()
  {
    // Clearing the outer faces leaves the 3 x 3 x 3 voxels from 1 to 3. The y sides are peeled
    // first, which leaves the sheet y = 2; the x sides go next, which leaves the line along z. Its
    // ends stay because they have one neighbour. A change in the order of the directions would
    // change this result.
    const auto block = volume(5, 5, 5, [](int, int, int) { return true; });
    QCOMPARE(thin(block, 5, 5, 5, 0), (std::set<Voxel>{ { 2, 2, 1 }, { 2, 2, 2 }, { 2, 2, 3 } }));
    // In surface mode the peeling stops at the sheet y = 2: a voxel on its rim has just one object
    // voxel in the section that cuts the sheet, and two are needed for removal.
    std::set<Voxel> sheet;
    for (int x = 1; x <= 3; ++x)
      for (int z = 1; z <= 3; ++z)
        sheet.emplace(x, 2, z);
    QCOMPARE(thin(block, 5, 5, 5, 1), sheet);
  }

  void thinningOfACylinder()
  {
    // Radius 2 about the axis y = z = 4 and 16 voxels long. The cross section is symmetric, so the
    // curve must lie exactly on the axis.
    const auto cylinder = volume(20, 9, 9,
      [](int x, int y, int z) { return x >= 2 && x <= 17 && (y - 4) * (y - 4) + (z - 4) * (z - 4) <= 4; });
    const std::set<Voxel> axis = thin(cylinder, 20, 9, 9, 0);
    QVERIFY(!axis.empty());
    for (const Voxel& v : axis)
      QVERIFY(std::get<1>(v) == 4 && std::get<2>(v) == 4);
    QCOMPARE(components(axis), 1);
    // The ends may be eaten back a little, but at least 10 of the 16 voxels have to remain.
    QVERIFY(axis.size() >= 10);
  }

  void thinningClearsTheFaces()
  {
    // With 4 voxels per axis, only coordinates 1 and 2 are off the faces.
    const auto full = volume(4, 4, 4, [](int, int, int) { return true; });
    for (const Voxel& v : thin(full, 4, 4, 4, 0))
      QVERIFY(std::get<0>(v) > 0 && std::get<0>(v) < 3 && std::get<1>(v) > 0 && std::get<2>(v) > 0);
    // With two planes, each voxel lies on an outer face, so the result is empty although the
    // object filled the volume.
    const auto flat = volume(6, 6, 2, [](int, int, int) { return true; });
    QVERIFY(thin(flat, 6, 6, 2, 0).empty());
  }

  void componentCount()
  {
    QCOMPARE(count_components(0), 0);
    // Bits 0 and 26 are opposite corners of the 3 x 3 x 3 block and do not touch; adding the
    // centre, bit 13, joins them into one component.
    QCOMPARE(count_components((1 << 0) | (1 << 26)), 2);
    QCOMPARE(count_components((1 << 0) | (1 << 13) | (1 << 26)), 1);
    QCOMPARE(bitcount(0x7ffffff), 27);
    QCOMPARE(ipGetDataSizeCodes(), QString("1 4 4 8 2 0"));
  }

  // --- the graph ---

  void tShapedGraph()
  {
    const int dims[3] = { 15, 11, 5 };
    const double spacing[3] = { 1, 1, 1 };
    // A bar of 11 voxels along x at y = 2 with a stem of 6 voxels going down from x = 7.
    const auto t = volume(15, 11, 5,
      [](int x, int y, int z) { return z == 2 && ((y == 2 && x >= 2 && x <= 12) || (x == 7 && y >= 3 && y <= 8)); });
    SkelGraph graph;
    graph.ExtractSkeletalGraph(t.data(), dims, spacing);
    QCOMPARE(graph.branches.size(), std::size_t(3));
    const skel_branch& bar = graph.branches[0];
    QCOMPARE(bar.length, 4.0);
    // The walk stops at (6, 2, 2), next to the junction, so the length is 4 steps. end2 lies one
    // voxel earlier, at (5, 2, 2), where the walk last stepped on from.
    QVERIFY(bar.end1 == Coord3i(2, 2, 2) && bar.end2 == Coord3i(5, 2, 2) && bar.points.back() == Coord3i(6, 2, 2));
    // Ids count from 1 while the deque counts from 0: branches 2 and 3 are graph.branches[1] and
    // [2]. Each of them lists the parent 1 first and then its sibling.
    QCOMPARE(bar.neighbors2, (std::vector<int>{ 2, 3 }));
    QCOMPARE(graph.branches[1].length, 5.0);
    QCOMPARE(graph.branches[1].neighbors1, (std::vector<int>{ 1, 3 }));
    QCOMPARE(graph.branches[2].neighbors1, (std::vector<int>{ 1, 2 }));
    graph.FindMaximalPath();
    QCOMPARE(graph.maximalPath, (std::vector<int>{ 1, 3 }));
    // The two branch lengths, 4 and 5, plus the link between them: sqrt(5) is the distance from
    // end2 of the first branch, (5, 2, 2), to the start of the stem, (7, 3, 2).
    QCOMPARE(graph.maximalPathLength, 4 + std::sqrt(5.0) + 5);
    std::vector<Coord3i> samples;
    graph.SampleAlongMaximalPath(5, samples);
    // The path goes along the left arm and down the stem; the first and last samples are its two
    // ends.
    const std::vector<Coord3i> expected = { { 2, 2, 2 }, { 5, 2, 2 }, { 7, 3, 2 }, { 7, 6, 2 }, { 7, 8, 2 } };
    QVERIFY(samples == expected);
    graph.SampleAlongMaximalPath(2, samples);
    QVERIFY(samples == (std::vector<Coord3i>{ { 2, 2, 2 }, { 7, 8, 2 } }));
    graph.SampleAlongMaximalPath(100, samples);
    // The path has 5 + 6 = 11 voxels. Asking for more than that gives each voxel once and then the
    // last one again, so the result is shorter than the count asked for.
    QCOMPARE(samples.size(), std::size_t(11 + 1));
    QVERIFY(samples[10] == Coord3i(7, 8, 2) && samples[11] == Coord3i(7, 8, 2));
  }

  void singleCurveIsItsOwnPath()
  {
    // One unbranched curve: its one branch is the maximal path.
    const int dims[3] = { 12, 7, 5 };
    // A spacing of 2 along the line shows that lengths are physical: 8 voxels make 7 steps of 2,
    // which is 14.
    const double spacing[3] = { 2, 1, 1 };
    const auto line = volume(12, 7, 5, [](int x, int y, int z) { return y == 3 && z == 2 && x >= 2 && x <= 9; });
    SkelGraph graph;
    graph.ExtractSkeletalGraph(line.data(), dims, spacing);
    QCOMPARE(graph.branches.size(), std::size_t(1));
    QVERIFY(graph.branches[0].neighbors1.empty() && graph.branches[0].neighbors2.empty());
    graph.FindMaximalPath();
    QCOMPARE(graph.maximalPath, (std::vector<int>{ 1 }));
    QCOMPARE(graph.maximalPathLength, 14.0);
    std::vector<Coord3i> samples;
    graph.SampleAlongMaximalPath(3, samples);
    QCOMPARE(samples.size(), std::size_t(3));
    // The middle sample falls at length 7, halfway between x = 5 (length 6) and x = 6 (length 8),
    // so either voxel is right.
    QVERIFY(samples[1] == Coord3i(5, 3, 2) || samples[1] == Coord3i(6, 3, 2));

    // No skeleton, isolated voxels, a closed loop: no branches.
    const auto loop = volume(12, 12, 7, [](int x, int y, int z) {
      return (z == 2 && (((x == 2 || x == 6) && y >= 3 && y <= 5) || ((y == 2 || y == 6) && x >= 3 && x <= 5))) ||
             (x == 10 && y == 10 && z == 5);
    });
    const int loopDims[3] = { 12, 12, 7 };
    // The same graph object is used again, so the branch and the path of the line must be gone.
    // The ring has no end voxel for a walk to start from.
    graph.ExtractSkeletalGraph(loop.data(), loopDims, spacing);
    QVERIFY(graph.branches.empty());
    graph.FindMaximalPath();
    // -1 stands for no path, which keeps it apart from a path of length 0.
    QCOMPARE(graph.maximalPathLength, -1.0);
    graph.SampleAlongMaximalPath(5, samples);
    QVERIFY(samples.empty());
  }

  // --- the tool ---

  void description()
  {
    const std::string problem = CheckDescription(this->Host, "Extract Skeleton", 7);
    QVERIFY2(problem.empty(), problem.c_str());
    // The module must not export the two logo symbols.
    QVERIFY(!this->Host.Symbol("ModuleLogoImage"));
    QVERIFY(!this->Host.Symbol("GetModuleLogo"));
  }

  void straightTube()
  {
    // A tube of radius 3 about y = z = 7, from x = 4 to x = 35. The file stays in the folder for
    // later slots.
    QVERIFY(this->writeVolume("straight.nrrd", 40, 15, 15,
      [](int x, int y, int z) { return x >= 4 && x <= 35 && (y - 7) * (y - 7) + (z - 7) * (z - 7) <= 9; }));
    this->checkCentreline(
      "straight", [](const Voxel& v) { return std::hypot(std::get<1>(v) - 7.0, std::get<2>(v) - 7.0); }, { 4, 7, 7 },
      { 35, 7, 7 }, 31.0);
  }

  void bentTube()
  {
    // A quarter of a torus: the axis is a circle of radius 15 about (5, 5).
    auto offAxis = [](double x, double y, double z) {
      return std::hypot(std::hypot(x - 5.0, y - 5.0) - 15.0, z - 7.0);
    };
    // The bounds x >= 5 and y >= 5 cut the ring to a quarter with flat ends at (20, 5, 7) and (5,
    // 20, 7). Its outer edge reaches 5 + 15 + 3 = 23, clear of the faces of the 26-voxel volume.
    QVERIFY(this->writeVolume("bent.nrrd", 26, 26, 15,
      [&](int x, int y, int z) { return x >= 5 && y >= 5 && offAxis(x, y, z) <= 3.0; }));
    // The length is a quarter of the circle's circumference, 15 * pi / 2, about 23.6 voxels.
    this->checkCentreline(
      "bent", [&](const Voxel& v) { return offAxis(std::get<0>(v), std::get<1>(v), std::get<2>(v)); }, { 20, 5, 7 },
      { 5, 20, 7 }, 15.0 * 3.14159 / 2.0);
  }

  /// Every nonzero voxel is object, whatever the voxel type of the file: a
  /// label of 512 read as a byte was 0, and a float 0.25 was cut to 0, so
  /// such objects had no skeleton.
  void nonzeroVoxelsOfAnyTypeAreObject_data()
  {
    QTest::addColumn<Component>("type");
    QTest::addColumn<double>("label");
    QTest::newRow("byte 200") << Component::UCHAR << 200.0;
    QTest::newRow("short 512") << Component::SHORT << 512.0;
    // A negative label catches a test for values above zero in place of nonzero.
    QTest::newRow("short -1") << Component::SHORT << -1.0;
    QTest::newRow("float 0.25") << Component::FLOAT << 0.25;
    // 65536 is 0x10000: its two low bytes are zero, so cutting it to a byte or a short would give
    // 0.
    QTest::newRow("int 65536") << Component::INT << 65536.0;
  }

  void nonzeroVoxelsOfAnyTypeAreObject()
  {
    QFETCH(Component, type);
    QFETCH(double, label);
    // A block of 10 x 5 x 5 voxels inside a 14 x 9 x 9 volume.
    std::vector<double> values;
    // Values are listed with x fastest, the order of the image buffer.
    for (int z = 0; z < 9; ++z)
      for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 14; ++x)
          values.push_back(x >= 2 && x < 12 && y >= 2 && y < 7 && z >= 2 && z < 7 ? label : 0);
    const std::string input = this->Path("labelled.nrrd");
    const std::string output = this->Path("labelled-skeleton.nrrd");
    QVERIFY(WriteVolume(input, MakeVolume(type, 14, 9, 9, values)));
    QCOMPARE(RunTool(this->Host, { input, "--outputImage", output }), 0);
    ByteImage::Pointer image = ReadImage<ByteImage>(output);
    QVERIFY(image);
    // The block thins to a curve along its long axis.
    const std::size_t count = VoxelsOf(image.GetPointer(), 1).size();
    // The long axis has 10 voxels, so a curve along it has at most 10; fewer than 4 would mean
    // that it had shrunk away from its ends.
    QVERIFY2(count >= 4 && count <= 10, qPrintable(QString::number(count)));
  }

  void fullTreeMarksTheSamples()
  {
    const std::string out = this->Path("tree.nrrd");
    QCOMPARE(RunTool(this->Host, { this->Path("straight.nrrd"), "--outputImage", out, "--fullTree", "--numPoints", "5",
                                   "--pointsFile", this->Path("tree.txt") }),
      0);
    ByteImage::Pointer image = ReadImage<ByteImage>(out);
    QVERIFY(image);
    // The five samples are marked 255 and the rest of the image is 0.
    QCOMPARE(ValuesOf(image.GetPointer()), (std::set<int>{ 0, 255 }));
    QCOMPARE(VoxelsOf(image.GetPointer(), 255).size(), std::size_t(5));
  }

  void realStructure()
  {
    // The white matter class of a real head segmentation: the skeleton lies
    // inside it.
    using ShortImage = itk::Image<short, 3>;
    ShortImage::Pointer classes = ReadImage<ShortImage>(ExampleData("KmeansTest_T1KmeansPrelimSegmentation.nii.gz"));
    QVERIFY(classes);
    ByteImage::Pointer mask = ByteImage::New();
    // Spacing, origin and direction come from the segmentation. The regions are the same too, so
    // one linear index addresses the same voxel in both buffers below.
    mask->CopyInformation(classes);
    mask->SetRegions(classes->GetLargestPossibleRegion());
    mask->Allocate();
    const std::size_t count = classes->GetLargestPossibleRegion().GetNumberOfPixels();
    for (std::size_t i = 0; i < count; ++i)
      mask->GetBufferPointer()[i] = classes->GetBufferPointer()[i] == 6 ? 1 : 0;
    QVERIFY(WriteImage(mask.GetPointer(), this->Path("white.nrrd")));
    QCOMPARE(RunTool(this->Host, { this->Path("white.nrrd"), "--outputImage", this->Path("white-skeleton.nrrd"),
                                   "--pointsFile", this->Path("white.txt"), "--numPoints", "30" }),
      0);
    ByteImage::Pointer skeleton = ReadImage<ByteImage>(this->Path("white-skeleton.nrrd"));
    QVERIFY(skeleton);
    const std::set<std::size_t> skeletonVoxels = VoxelsOf(skeleton.GetPointer());
    const std::set<std::size_t> object = VoxelsOf(mask.GetPointer());
    QVERIFY(!skeletonVoxels.empty());
    // A skeleton has to be much thinner than its object: less than a fifth of the voxels may
    // remain.
    QVERIFY2(skeletonVoxels.size() * 5 < object.size(),
      qPrintable(QString("%1 of %2").arg(skeletonVoxels.size()).arg(object.size())));
    for (std::size_t voxel : skeletonVoxels)
      QVERIFY(object.count(voxel));
    bool numbered = false;
    QCOMPARE(readPoints(this->Folder.filePath("white.txt"), numbered).size(), std::size_t(30));

    // In mode "2D" the graph is built from the surface skeleton: the samples
    // lie on it.
    QCOMPARE(
      RunTool(this->Host, { this->Path("white.nrrd"), "--type", "2D", "--outputImage", this->Path("white-surface.nrrd"),
                            "--pointsFile", this->Path("white-surface.txt"), "--numPoints", "30" }),
      0);
    ByteImage::Pointer surface = ReadImage<ByteImage>(this->Path("white-surface.nrrd"));
    QVERIFY(surface);
    const std::set<std::size_t> surfaceVoxels = VoxelsOf(surface.GetPointer());
    // A surface skeleton keeps sheets that the curve skeleton reduces further, so it must have
    // more voxels.
    QVERIFY(surfaceVoxels.size() > skeletonVoxels.size());
    const std::vector<Voxel> samples = readPoints(this->Folder.filePath("white-surface.txt"), numbered);
    QCOMPARE(samples.size(), std::size_t(30));
    const ByteImage::SizeType size = surface->GetLargestPossibleRegion().GetSize();
    for (const Voxel& sample : samples)
    {
      // The linear index x + nx * (y + ny * z), computed in size_t, to match the indices in the
      // set from VoxelsOf().
      const std::size_t index = static_cast<std::size_t>(std::get<0>(sample)) +
                                size[0] * (static_cast<std::size_t>(std::get<1>(sample)) +
                                            size[1] * static_cast<std::size_t>(std::get<2>(sample)));
      QVERIFY(surfaceVoxels.count(index));
    }
  }

  /// The host's cancel flag stops the thinning: the tool ends with failure
  /// and writes none of its outputs.
  void cancelled()
  {
    // The flag is already set when the run starts, so the result does not depend on timing.
    // Host.Run() is called directly because the process information has to be passed along.
    ModuleProcessInformation information;
    information.Initialize();
    information.Abort = 1;
    // Output has to be captured for the error text to be read below.
    this->Host.SetCaptureOutput(true);
    QCOMPARE(this->Host.Run({ this->Path("straight.nrrd"), "--pointsFile", this->Path("cancelled.txt"), "--outputImage",
                              this->Path("cancelled.nrrd") },
               &information),
      1);
    QVERIFY2(this->Host.GetStandardError().find("cancelled") != std::string::npos,
      this->Host.GetStandardError().c_str());
    QVERIFY(!QFile::exists(this->Folder.filePath("cancelled.txt")));
    QVERIFY(!QFile::exists(this->Folder.filePath("cancelled.nrrd")));
  }

  void failures()
  {
    // A curve needs the 1D skeleton and no full tree; nothing is read.
    QCOMPARE(
      RunTool(this->Host, { this->Path("missing.nrrd"), "--curveFile", this->Path("c.mrk.json"), "--type", "2D" }), 1);
    // The whole error text is compared, so a complaint about the missing input would fail here:
    // the options must be rejected before the file is opened.
    QCOMPARE(this->Host.GetStandardError(), std::string("Output curve can only be computed if skeleton type is 1D\n"));
    QCOMPARE(RunTool(this->Host, { this->Path("missing.nrrd"), "--curveFile", this->Path("c.mrk.json"), "--fullTree" }),
      1);
    QCOMPARE(this->Host.GetStandardError(),
      std::string("Output curve can only be computed if fullTree option is disabled\n"));
    // A missing input.
    QCOMPARE(RunTool(this->Host, { this->Path("missing.nrrd"), "--pointsFile", this->Path("p.txt") }), 1);
    QVERIFY(!QFile::exists(this->Folder.filePath("p.txt")));
    // Outputs that cannot be written are failures, never reported as written.
    QCOMPARE(RunTool(this->Host, { this->Path("straight.nrrd"), "--pointsFile", this->Path("none/p.txt") }), 1);
    QVERIFY(this->Host.GetStandardOutput().find("Wrote points file.") == std::string::npos);
    QCOMPARE(RunTool(this->Host, { this->Path("straight.nrrd"), "--curveFile", this->Path("none/c.mrk.json") }), 1);
    QVERIFY(this->Host.GetStandardOutput().find("Wrote output curve.") == std::string::npos);
    QCOMPARE(RunTool(this->Host, { this->Path("straight.nrrd"), "--outputImage", this->Path("none/s.nrrd") }), 1);
    QVERIFY(this->Host.GetStandardOutput().find("Wrote output image.") == std::string::npos);
  }

private:
  static QString ipGetDataSizeCodes();
};

#include "misc/ipMisc.h"

// Code 5 lies outside the enum and checks the fallback, which gives the final 0 in the expected
// text.
QString ExtractSkeletonTest::ipGetDataSizeCodes()
{
  QStringList sizes;
  for (int code = 0; code <= 5; ++code)
    sizes << QString::number(ipGetDataSize(code));
  return sizes.join(' ');
}

// Runs the slots without a graphical application, so no display is needed. The moc include after
// it is required because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(ExtractSkeletonTest)
#include "ExtractSkeletonTest.moc"
