/*
 * Turns the placed control points of a markups node into a world-space chain of curve points:
 * straight lines, Catmull-Rom splines, a moving least-squares polynomial, or cheapest paths along
 * the mesh edges of a model. GetCurvePointsWorld() is the hub; length, resampling, index lookup
 * and the framed polydata start from its output and compute it afresh. Surface paths are the
 * costly part and are cached in Paths until the mesh, transform, cost type or weighting function
 * changes. Setters that alter the shape refresh the measurements before Modified(). A closed chain
 * does not repeat its first point, so code that needs the closing piece adds it.
 */
#include "vtkKSDLMarkupsCurveNode.h"

#include "vtkKSDLMeasurement.h"
#include "vtkKSDLModelNode.h"
#include "vtkKSDLTransformNode.h"

#include <vtkArrayCalculator.h>
#include <vtkCallbackCommand.h>
#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkDataArray.h>
#include <vtkDataSet.h>
#include <vtkDoubleArray.h>
#include <vtkGeneralTransform.h>
#include <vtkIntArray.h>
#include <vtkMatrix4x4.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkParallelTransportFrame.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <queue>
#include <utility>
#include <vector>

vtkKSDLNodeNewMacro(vtkKSDLMarkupsCurveNode);

namespace
{
// The index is the CurveType value and the text is what WriteXML() stores. The order must
// therefore follow the enum, and a renamed entry would no longer match attributes written earlier.
const char* const CurveTypeNames[] = { "Linear", "CardinalSpline", "KochanekSpline", "Polynomial",
  "ShortestDistanceOnSurface" };
const char* const CostFunctionNames[] = { "distance", "additive", "multiplicative", "inverseSquared" };

using Point = std::array<double, 3>;

/// Catmull-Rom point between p1 and p2 at t in [0, 1].
Point catmullRom(const Point& p0, const Point& p1, const Point& p2, const Point& p3, double t)
{
  // At t = 0 only the p1 term remains, and at t = 1 the terms of p0, p1 and p3 cancel and leave
  // p2. The curve thus passes through its control points and neighbouring segments meet. At t =
  // 0.5 the weights of the four points are -1/16, 9/16, 9/16 and -1/16.
  const double t2 = t * t;
  const double t3 = t2 * t;
  Point result;
  for (int i = 0; i < 3; ++i)
  {
    result[i] = 0.5 * ((2.0 * p1[i]) + (-p0[i] + p2[i]) * t + (2.0 * p0[i] - 5.0 * p1[i] + 4.0 * p2[i] - p3[i]) * t2 +
                        (-p0[i] + 3.0 * p1[i] - 3.0 * p2[i] + p3[i]) * t3);
  }
  return result;
}

double distance(const Point& a, const Point& b)
{
  return std::sqrt(vtkMath::Distance2BetweenPoints(a.data(), b.data()));
}

/// Polynomial curves: each curve point is the value at its parameter of a
/// polynomial fitted by weighted least squares to the control points near it
/// (a moving least-squares fit). The parameter is the chord length along the
/// control points as a fraction of the whole; the polynomial has the degree
/// PolynomialFitOrder (less with fewer points); the weight of a control point
/// at parameter distance d is (1 - (d/r)^2)^2 inside the window radius r and
/// 0 outside. The radius, the same along the whole curve, is
/// PolynomialFitWindow, widened when needed so that around every curve point
/// the window holds enough points for the degree (1.5 times the largest
/// distance of the nearest point that completes them). Curves whose points lie on a
/// polynomial of that degree (in the parameter) are reproduced exactly; noisy
/// points are smoothed.
constexpr int PolynomialFitOrder = 3;
// A fraction of the curve's parameter range, not a length: 0.15 reaches 15 percent of the total
// chord length to either side of a curve point.
constexpr double PolynomialFitWindow = 0.15;

/// Solves the (order+1)-square system \a m x = \a b (three right-hand sides)
/// by elimination with partial pivoting; false when it is singular.
bool solveNormalEquations(int size, double m[4][4], double b[4][3])
{
  // The largest diagonal entry makes the singularity test relative: with a scale of 5, a pivot of
  // 5e-12 or less counts as zero. A scale of zero means that no point contributed any weight.
  double scale = 0.0;
  for (int i = 0; i < size; ++i)
  {
    scale = std::max(scale, std::fabs(m[i][i]));
  }
  if (!(scale > 0.0))
  {
    return false;
  }
  // Works in place. On success b holds the solution, one row per coefficient; on failure m and b
  // may be left half eliminated, so the caller must fill them again before another attempt.
  for (int col = 0; col < size; ++col)
  {
    int pivot = col;
    for (int row = col + 1; row < size; ++row)
    {
      if (std::fabs(m[row][col]) > std::fabs(m[pivot][col]))
      {
        pivot = row;
      }
    }
    if (std::fabs(m[pivot][col]) <= 1e-12 * scale)
    {
      return false;
    }
    // The right-hand sides must move together with their matrix rows, otherwise each equation
    // would be paired with another one's result.
    std::swap(m[pivot], m[col]);
    std::swap(b[pivot], b[col]);
    for (int row = col + 1; row < size; ++row)
    {
      const double f = m[row][col] / m[col][col];
      for (int k = col; k < size; ++k)
      {
        m[row][k] -= f * m[col][k];
      }
      for (int c = 0; c < 3; ++c)
      {
        b[row][c] -= f * b[col][c];
      }
    }
  }
  // Back substitution runs from the last row up, because each row needs the unknowns below it,
  // which b already holds in solved form.
  for (int row = size - 1; row >= 0; --row)
  {
    for (int c = 0; c < 3; ++c)
    {
      double v = b[row][c];
      for (int k = row + 1; k < size; ++k)
      {
        v -= m[row][k] * b[k][c];
      }
      b[row][c] = v / m[row][row];
    }
  }
  return true;
}

/// Appends to \a curve the polynomial fit of \a placed (at least two
/// points): \a perSegment curve points from each control point's parameter
/// to the next one's, and the last parameter's on an open curve. False (and
/// nothing appended) when all points are in one place.
bool appendPolynomialFit(const std::vector<Point>& placed, bool closed, int perSegment, vtkPoints* curve)
{
  const int n = static_cast<int>(placed.size());
  // Chord-length parameters in [0, 1) (closed) or [0, 1] (open).
  std::vector<double> t(n, 0.0);
  // For the corners of a unit square the closed total is 4, closing side included, and the
  // parameters are 0, 0.25, 0.5 and 0.75; the value 1 is the first point again. Left open, the
  // total is 3 and the parameters are 0, 1/3, 2/3 and 1.
  double total = 0.0;
  for (int i = 1; i < n; ++i)
  {
    total += distance(placed[i - 1], placed[i]);
    t[i] = total;
  }
  if (closed)
  {
    total += distance(placed[n - 1], placed[0]);
  }
  // With all points in one place the division below would be 0/0. Leaving before anything is
  // appended lets GetCurvePointsWorld() continue with its straight-line branch on an empty output.
  if (!(total > 0.0))
  {
    return false;
  }
  for (double& v : t)
  {
    v /= total;
  }
  // n points fix a polynomial of degree n - 1 at most: two points give a line, three a parabola,
  // four or more the full cubic. It also guarantees that order + 1 points exist for
  // NearestDistance().
  const int order = std::min(PolynomialFitOrder, n - 1);

  // Offsets of the points from a parameter s, nearest first on each side:
  // the left walk goes down from the first point at or after s, the right
  // walk up; closed curves wrap around (each point taken once).
  struct Walk
  {
    // Refers to the caller's parameters without copying them, so a Walk must not outlive that
    // vector.
    const std::vector<double>& T;
    bool Closed;
    int N;
    double S;
    // Equals N when S lies beyond the last parameter, as on the closing segment of a closed curve;
    // Right() then wraps to the first point.
    int Start;
    Walk(const std::vector<double>& t, bool closed, double s)
      : T(t)
      , Closed(closed)
      , N(static_cast<int>(t.size()))
      , S(s)
      , Start(static_cast<int>(std::lower_bound(t.begin(), t.end(), s) - t.begin()))
    {
    }
    double Left(int m, int& index) const
    {
      // Closed square with S = 0.1: Start is 1, so m = 0 gives point 0 at -0.1, and m = 1 wraps to
      // point 3 at 0.75 - 0.1 - 1 = -0.35. N is added before the second modulo because % keeps the
      // sign of a negative j. An open curve that has run out reports minus infinity, and its index
      // must not be used then.
      const int j = this->Start - 1 - m;
      if (!this->Closed)
      {
        index = j;
        return j >= 0 ? this->T[j] - this->S : -std::numeric_limits<double>::infinity();
      }
      index = ((j % this->N) + this->N) % this->N;
      return this->T[index] - this->S - (j < 0 ? 1.0 : 0.0);
    }
    double Right(int m, int& index) const
    {
      // The mirror of Left(). In the same square m = 3 gives j = 4, which wraps to point 0 at 0 -
      // 0.1 + 1 = 0.9. Past the end of an open curve the offset is plus infinity, which stops the
      // window walk below.
      const int j = this->Start + m;
      if (!this->Closed)
      {
        index = j;
        return j < this->N ? this->T[j] - this->S : std::numeric_limits<double>::infinity();
      }
      index = j % this->N;
      return this->T[index] - this->S + (j >= this->N ? 1.0 : 0.0);
    }
    /// Parameter distance of the \a count-th nearest point.
    double NearestDistance(int count) const
    {
      // Merges the two walks, each already sorted by distance. In the square with S = 0.1 the
      // distances come out as 0.1, 0.15, 0.35 and 0.4, so a count of 4 returns 0.4. The count must
      // not exceed N: an open curve would yield infinity and a closed one would count points
      // twice.
      int left = 0, right = 0;
      double distance = 0.0;
      for (int taken = 0; taken < count; ++taken)
      {
        int index = 0;
        const double l = -this->Left(left, index);
        const double r = this->Right(right, index);
        if (l < r)
        {
          distance = l;
          ++left;
        }
        else
        {
          distance = r;
          ++right;
        }
      }
      return distance;
    }
  };

  // The curve's parameters: from each control point's to the next one's.
  std::vector<double> samples;
  const int segments = closed ? n : n - 1;
  // The first sample of a segment falls on the parameter of its control point, so control point i
  // owns curve point i * perSegment. GetCurvePointIndexFromControlPointIndex() depends on this
  // layout. Three open points with ten per segment give 21 samples, the last one added after the
  // loop.
  for (int i = 0; i < segments; ++i)
  {
    const double from = t[i];
    const double to = i + 1 < n ? t[i + 1] : 1.0;
    for (int k = 0; k < perSegment; ++k)
    {
      samples.push_back(from + (to - from) * k / perSegment);
    }
  }
  if (!closed)
  {
    samples.push_back(1.0);
  }
  // One window radius for the whole curve (a radius that changed along it
  // would put kinks into the curve): wide enough that every curve point
  // has order+1 control points well inside it.
  double radius = PolynomialFitWindow;
  // The factor 1.5 keeps the completing point away from the rim, where its weight would vanish; at
  // 1/1.5 of the radius it still weighs about 0.31. In the closed square the fourth nearest point
  // to s = 0 is 0.5 away, which widens the radius to 0.75.
  for (double s : samples)
  {
    radius = std::max(radius, 1.5 * Walk(t, closed, s).NearestDistance(order + 1));
  }

  // The fitted position at parameter s.
  auto fitAt = [&](double s) -> Point {
    const Walk walk(t, closed, s);
    auto leftOffset = [&](int m, int& index) { return walk.Left(m, index); };
    auto rightOffset = [&](int m, int& index) { return walk.Right(m, index); };
    const int start = walk.Start;
    // Every point inside the window, with its offset.
    std::vector<std::pair<int, double>> window;
    // The two walks together stop at n entries. On a closed curve with a wide radius they would
    // otherwise run into each other and take the same point twice.
    for (int m = 0; window.size() < static_cast<size_t>(n); ++m)
    {
      int index = 0;
      const double d = leftOffset(m, index);
      if (!(-d < radius))
      {
        break;
      }
      window.emplace_back(index, d);
    }
    for (int m = 0; window.size() < static_cast<size_t>(n); ++m)
    {
      int index = 0;
      const double d = rightOffset(m, index);
      if (!(d < radius))
      {
        break;
      }
      window.emplace_back(index, d);
    }
    // Weighted normal equations in the scaled offset u = d / radius; the
    // value at s is the constant coefficient. Lower degrees are tried when
    // the window's parameters cannot fix all coefficients (points at the
    // same place).
    for (int degree = order; degree >= 0; --degree)
    {
      const int size = degree + 1;
      // Filled anew for each degree, since solveNormalEquations() overwrites both arrays even when
      // it fails.
      double m[4][4] = {};
      double b[4][3] = {};
      for (const auto& entry : window)
      {
        // Scaling by the radius keeps u between -1 and 1, so the powers stay comparable in size
        // and the system is better conditioned. The weight falls smoothly from 1 at s to 0 at the
        // rim, and is 0.5625 halfway at u = 0.5. This lets points enter and leave the window
        // without a jump in the curve.
        const double u = entry.second / radius;
        const double w = (1.0 - u * u) * (1.0 - u * u);
        double powers[4] = { 1.0, u, u * u, u * u * u };
        for (int i = 0; i < size; ++i)
        {
          for (int k = 0; k < size; ++k)
          {
            m[i][k] += w * powers[i] * powers[k];
          }
          for (int c = 0; c < 3; ++c)
          {
            b[i][c] += w * powers[i] * placed[entry.first][c];
          }
        }
      }
      if (solveNormalEquations(size, m, b))
      {
        return Point{ b[0][0], b[0][1], b[0][2] };
      }
    }
    // Reached when even degree 0, the weighted mean, cannot be solved. The control point at or
    // after s is taken; the clamp is needed because start may equal n.
    return placed[std::min(start, n - 1)];
  };

  for (double s : samples)
  {
    const Point p = fitAt(s);
    curve->InsertNextPoint(p.data());
  }
  return true;
}

/// Whether a point array's name can stand as a variable of the weighting
/// function (letters, digits and underscores, not starting with a digit).
bool isVariableName(const char* name)
{
  // The casts to unsigned char matter: the character tests are undefined for negative values,
  // which a plain char can hold for non-ASCII bytes.
  if (!name || !*name || std::isdigit(static_cast<unsigned char>(*name)))
  {
    return false;
  }
  for (const char* c = name; *c; ++c)
  {
    if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '_')
    {
      return false;
    }
  }
  return true;
}

/// The weighting function evaluated at every point of \a mesh; empty when
/// it cannot be (a function the parser refuses, an unknown variable).
std::vector<double> pointWeights(vtkPolyData* mesh, const std::string& function)
{
  // The calculator works on a separate polydata that shares the points and arrays, so its result
  // array is not added to the model's mesh. Cells are left out because the function is evaluated
  // per point.
  vtkNew<vtkPolyData> input;
  input->SetPoints(mesh->GetPoints());
  input->GetPointData()->ShallowCopy(mesh->GetPointData());
  vtkNew<vtkArrayCalculator> calculator;
  calculator->SetInputData(input);
  calculator->SetAttributeTypeToPointData();
  // The active scalars are reachable as activeScalar whatever their own name is, even one the
  // parser could not accept as a variable. Only component 0 is used.
  vtkDataArray* active = mesh->GetPointData()->GetScalars();
  if (active && active->GetName() && *active->GetName())
  {
    calculator->AddScalarVariable("activeScalar", active->GetName(), 0);
  }
  for (int i = 0; i < mesh->GetPointData()->GetNumberOfArrays(); ++i)
  {
    vtkDataArray* array = mesh->GetPointData()->GetArray(i);
    // Multi-component arrays are not offered as variables. An array itself called activeScalar is
    // skipped so that it cannot compete with the alias registered above.
    if (array && array->GetNumberOfComponents() == 1 && isVariableName(array->GetName()) &&
        std::string(array->GetName()) != "activeScalar")
    {
      calculator->AddScalarArrayName(array->GetName(), 0);
    }
  }
  const char* resultName = "SurfaceCostWeight";
  calculator->SetFunction(function.c_str());
  calculator->SetResultArrayName(resultName);
  // A function the parser refuses is reported once by the caller, not by
  // the parser at every evaluation.
  bool failed = false;
  vtkNew<vtkCallbackCommand> onError;
  onError->SetClientData(&failed);
  onError->SetCallback(
    [](vtkObject*, unsigned long, void* clientData, void*) { *static_cast<bool*>(clientData) = true; });
  calculator->AddObserver(vtkCommand::ErrorEvent, onError);
  calculator->AddObserver(vtkCommand::WarningEvent, onError);
  std::vector<double> weights;
  // An empty function yields no weights, which the caller treats like one that cannot be
  // evaluated.
  if (function.empty())
  {
    return weights;
  }
  calculator->Update();
  vtkDataSet* output = vtkDataSet::SafeDownCast(calculator->GetOutput());
  vtkDataArray* result = output ? output->GetPointData()->GetArray(resultName) : nullptr;
  // The size check ensures that weights[i] belongs to mesh point i, since the edge costs index the
  // vector by point id without a further test.
  if (failed || !result || result->GetNumberOfTuples() != mesh->GetNumberOfPoints())
  {
    return weights;
  }
  weights.resize(static_cast<size_t>(result->GetNumberOfTuples()));
  for (vtkIdType i = 0; i < result->GetNumberOfTuples(); ++i)
  {
    weights[static_cast<size_t>(i)] = result->GetComponent(i, 0);
  }
  return weights;
}
} // namespace

//----------------------------------------------------------------------------
struct vtkKSDLMarkupsCurveNode::SurfacePaths
{
  // What the graph was built from.
  vtkWeakPointer<vtkPolyData> Mesh;
  // The modification times catch edits made in place. The weak pointers cover deletion: they turn
  // null with their object, so a new mesh at a reused address is not mistaken for the old one.
  vtkMTimeType MeshTime = 0;
  vtkWeakPointer<vtkKSDLTransformNode> Transform;
  vtkMTimeType TransformTime = 0;
  int CostFunction = -1;
  std::string Function;
  bool Built = false;

  // The graph: mesh points in world coordinates and, per point, its
  // neighbours along cell edges with the cost of the edge.
  std::vector<Point> Vertices;
  // Each edge is listed at both of its ends, so the search can walk it in either direction.
  std::vector<std::vector<std::pair<int, double>>> Edges;
  // Diagonal of the mesh's bounding box in world coordinates. The search radius is a fraction of
  // it, so the tolerance means the same for small and large surfaces.
  double SearchDiagonal = 0.0;

  // The paths of the curve's segments found last.
  struct Segment
  {
    // From, To and Radius are the lookup key. The radius belongs here because a new tolerance
    // leaves the graph valid but may change which mesh points are within reach. An empty Path
    // records a failed search, so that it is not repeated either.
    Point From;
    Point To;
    double Radius;
    std::vector<Point> Path;
  };
  std::vector<Segment> Segments;

  /// The mesh point nearest to p, or -1 when it is farther than radius.
  int Nearest(const Point& p, double radius) const
  {
    // A linear scan over the mesh points. The comparison includes equality, so a point exactly at
    // the radius counts, a radius of 0 accepts an exact hit, and of equally near points the last
    // one wins.
    int best = -1;
    double bestDistance2 = radius * radius;
    for (size_t i = 0; i < this->Vertices.size(); ++i)
    {
      const double d2 = vtkMath::Distance2BetweenPoints(p.data(), this->Vertices[i].data());
      if (d2 <= bestDistance2)
      {
        bestDistance2 = d2;
        best = static_cast<int>(i);
      }
    }
    return best;
  }

  /// The cheapest chain of mesh points from source to target (both
  /// included); empty when the surface does not join them.
  std::vector<Point> Cheapest(int source, int target) const
  {
    // Dijkstra's search. The greater comparison turns the queue into a min-heap, so the cheapest
    // entry is on top. It relies on edge costs that are neither negative nor NaN, which edgeCost
    // in AppendSurfacePath() guarantees.
    const size_t count = this->Vertices.size();
    std::vector<double> cost(count, std::numeric_limits<double>::infinity());
    std::vector<int> previous(count, -1);
    typedef std::pair<double, int> Entry;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    cost[static_cast<size_t>(source)] = 0.0;
    queue.push(Entry(0.0, source));
    while (!queue.empty())
    {
      const Entry entry = queue.top();
      queue.pop();
      const int at = entry.second;
      // Improved points are queued again instead of being updated in the heap. If a point was
      // queued at 5 and later at 3, the entry with 5 surfaces after the cost has become 3 and is
      // dropped here.
      if (entry.first > cost[static_cast<size_t>(at)])
      {
        continue;
      }
      // Once the target is on top its cost is final, because no remaining entry is cheaper.
      // Stopping here avoids exploring the rest of the mesh.
      if (at == target)
      {
        break;
      }
      for (const std::pair<int, double>& edge : this->Edges[static_cast<size_t>(at)])
      {
        const double reached = entry.first + edge.second;
        if (reached < cost[static_cast<size_t>(edge.first)])
        {
          cost[static_cast<size_t>(edge.first)] = reached;
          previous[static_cast<size_t>(edge.first)] = at;
          queue.push(Entry(reached, edge.first));
        }
      }
    }
    std::vector<Point> path;
    // A target without a predecessor was not reached. The case source == target is exempt: it has
    // no predecessor either, but its path is the single shared point.
    if (source != target && previous[static_cast<size_t>(target)] < 0)
    {
      return path;
    }
    // Follows the predecessors back from the target and ends at the source, which is why the
    // collected chain is reversed afterwards.
    for (int at = target; at >= 0; at = at == source ? -1 : previous[static_cast<size_t>(at)])
    {
      path.push_back(this->Vertices[static_cast<size_t>(at)]);
    }
    std::reverse(path.begin(), path.end());
    return path;
  }
};

//----------------------------------------------------------------------------
vtkKSDLMarkupsCurveNode::vtkKSDLMarkupsCurveNode()
{
  // UpdateMeasurementsInternal() stores its result under this same name, so the two strings must
  // stay equal.
  vtkNew<vtkKSDLMeasurement> length;
  length->SetName("length");
  length->SetUnits("mm");
  this->AddMeasurement(length);
}

//----------------------------------------------------------------------------
vtkKSDLMarkupsCurveNode::~vtkKSDLMarkupsCurveNode() = default;

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsCurveNode::AppendSurfacePath(const std::vector<Point>& placed, bool closed, vtkPoints* curve)
{
  // Without a usable mesh nothing is appended and false is returned, and the caller then joins the
  // control points by straight lines. The list of placed points must not be empty, since its last
  // point is read at the end.
  vtkKSDLModelNode* model = this->GetSurfaceConstraintNode();
  vtkPolyData* mesh = model ? model->GetPolyData() : nullptr;
  if (!mesh || !mesh->GetPoints() || mesh->GetNumberOfPoints() == 0)
  {
    return false;
  }
  if (!this->Paths)
  {
    this->Paths.reset(new SurfacePaths);
  }
  SurfacePaths& paths = *this->Paths;
  vtkKSDLTransformNode* transform = model->GetParentTransformNode();
  // The points carry their own modification time, so moved vertices are noticed as well as changes
  // to the mesh object. A missing transform counts as time 0.
  const vtkMTimeType meshTime = std::max(mesh->GetMTime(), mesh->GetPoints()->GetMTime());
  const vtkMTimeType transformTime = transform ? transform->GetMTime() : 0;
  // The graph is rebuilt only when one of its inputs differs. Moving a control point or changing
  // the search tolerance reuses it, which keeps interaction from converting the whole mesh each
  // time.
  if (!paths.Built || paths.Mesh != mesh || paths.MeshTime != meshTime || paths.Transform != transform ||
      paths.TransformTime != transformTime || paths.CostFunction != this->SurfaceCostFunctionType ||
      paths.Function != this->SurfaceDistanceWeightingFunction)
  {
    paths.Mesh = mesh;
    paths.MeshTime = meshTime;
    paths.Transform = transform;
    paths.TransformTime = transformTime;
    paths.CostFunction = this->SurfaceCostFunctionType;
    paths.Function = this->SurfaceDistanceWeightingFunction;
    // Stored paths hold points and choices of the previous graph, so they cannot outlive it.
    paths.Segments.clear();
    paths.Built = true;

    const vtkIdType count = mesh->GetNumberOfPoints();
    paths.Vertices.assign(static_cast<size_t>(count), Point());
    vtkNew<vtkGeneralTransform> toWorld;
    if (transform)
    {
      vtkKSDLTransformNode::GetTransformBetweenNodes(transform, nullptr, toWorld);
    }
    // Starts inverted, with huge minima and tiny maxima, so that the first vertex replaces all six
    // values.
    double bounds[6] = { VTK_DOUBLE_MAX, VTK_DOUBLE_MIN, VTK_DOUBLE_MAX, VTK_DOUBLE_MIN, VTK_DOUBLE_MAX,
      VTK_DOUBLE_MIN };
    for (vtkIdType i = 0; i < count; ++i)
    {
      Point& p = paths.Vertices[static_cast<size_t>(i)];
      mesh->GetPoint(i, p.data());
      if (transform)
      {
        // Vertices are brought to world coordinates because the control points compared with them
        // are in world coordinates too. Edge lengths therefore include any scaling by the
        // transform.
        toWorld->TransformPoint(p.data(), p.data());
      }
      for (int c = 0; c < 3; ++c)
      {
        bounds[2 * c] = std::min(bounds[2 * c], p[c]);
        bounds[2 * c + 1] = std::max(bounds[2 * c + 1], p[c]);
      }
    }
    paths.SearchDiagonal =
      std::sqrt((bounds[1] - bounds[0]) * (bounds[1] - bounds[0]) + (bounds[3] - bounds[2]) * (bounds[3] - bounds[2]) +
                (bounds[5] - bounds[4]) * (bounds[5] - bounds[4]));

    std::vector<double> weights;
    if (this->SurfaceCostFunctionType != CostFunctionDistance)
    {
      // Evaluated once per build, so the warning below is issued once per change of the inputs and
      // not on each curve update. Empty weights make edgeCost return plain lengths.
      weights = pointWeights(mesh, this->SurfaceDistanceWeightingFunction);
      if (weights.empty())
      {
        vtkWarningMacro("The distance weighting function \"" << this->SurfaceDistanceWeightingFunction
                                                             << "\" cannot be evaluated on the points of the surface "
                                                             << model->GetName()
                                                             << "; the curve follows the shortest distance");
      }
    }
    const int cost = this->SurfaceCostFunctionType;
    auto edgeCost = [&paths, &weights, cost](vtkIdType a, vtkIdType b) {
      const double length = distance(paths.Vertices[static_cast<size_t>(a)], paths.Vertices[static_cast<size_t>(b)]);
      if (weights.empty())
      {
        return length;
      }
      // Each half of the edge is weighed by the scalar of its own end.
      auto weighed = [length, cost](double w) {
        switch (cost)
        {
          // For an edge of length 10 with weights 2 and 4, averaging both halves gives 13 for
          // additive, 30 for multiplicative and 1.5625 for inverse squared. High weights therefore
          // repel the path in the first two modes and attract it in the last.
          case CostFunctionAdditive: return length + w;
          case CostFunctionMultiplicative: return length * w;
          // A zero weight would divide by zero; the largest double makes such an edge the last
          // choice while the value stays finite.
          case CostFunctionInverseSquared: return w != 0.0 ? length / (w * w) : std::numeric_limits<double>::max();
          default: return length;
        }
      };
      const double value =
        0.5 * weighed(weights[static_cast<size_t>(a)]) + 0.5 * weighed(weights[static_cast<size_t>(b)]);
      // Dijkstra's search needs costs that are numbers and not negative.
      return std::isfinite(value) ? std::max(0.0, value) : std::numeric_limits<double>::max();
    };
    paths.Edges.assign(static_cast<size_t>(count), std::vector<std::pair<int, double>>());
    auto join = [&paths, &edgeCost, count](vtkIdType a, vtkIdType b) {
      // Repeated ids in degenerate cells would create loops from a point to itself, and ids
      // outside the point range would index past the vectors.
      if (a == b || a < 0 || b < 0 || a >= count || b >= count)
      {
        return;
      }
      // An edge shared by two polygons is entered once for each of them. The copies cost the same,
      // so the second one brings no improvement in the search.
      const double c = edgeCost(a, b);
      paths.Edges[static_cast<size_t>(a)].push_back(std::make_pair(static_cast<int>(b), c));
      paths.Edges[static_cast<size_t>(b)].push_back(std::make_pair(static_cast<int>(a), c));
    };
    // Edges of polygons (closed), lines and triangle strips.
    for (vtkCellArray* cells : { mesh->GetPolys(), mesh->GetLines(), mesh->GetStrips() })
    {
      if (!cells)
      {
        continue;
      }
      const bool polygon = cells == mesh->GetPolys();
      const bool strip = cells == mesh->GetStrips();
      auto iterator = vtk::TakeSmartPointer(cells->NewIterator());
      for (iterator->GoToFirstCell(); !iterator->IsDoneWithTraversal(); iterator->GoToNextCell())
      {
        vtkIdType size = 0;
        const vtkIdType* ids = nullptr;
        iterator->GetCurrentCell(size, ids);
        for (vtkIdType i = 0; i + 1 < size; ++i)
        {
          // Consecutive ids are joined for the three cell kinds. A triangle 5, 7, 9 gets 5-7 and
          // 7-9 here, and its closing edge 9-5 after the loop.
          join(ids[i], ids[i + 1]);
          if (strip && i + 2 < size)
          {
            // Each further point of a strip forms a triangle with the two before it. Ids 0, 1, 2,
            // 3 thus add the edges 0-2 and 1-3 to the chain 0-1, 1-2, 2-3.
            join(ids[i], ids[i + 2]);
          }
        }
        // A cell of two points already has its single edge, so closing it would only enter the
        // same edge again.
        if (polygon && size > 2)
        {
          join(ids[size - 1], ids[0]);
        }
      }
    }
  }

  // Each segment: its start, then the surface path from the mesh point
  // nearest to it to the one nearest to its end (a segment found before is
  // taken again).
  const double radius = this->SurfaceConstraintMaximumSearchRadiusTolerance * paths.SearchDiagonal;
  // A box of 30 x 40 x 0 has a diagonal of 50, so a tolerance of 0.1 accepts mesh points up to 5
  // away from a control point.
  const int count = static_cast<int>(placed.size());
  const int segments = closed ? count : count - 1;
  std::vector<SurfacePaths::Segment> found;
  found.reserve(static_cast<size_t>(segments));
  for (int s = 0; s < segments; ++s)
  {
    const Point& from = placed[static_cast<size_t>(s)];
    const Point& to = placed[static_cast<size_t>((s + 1) % count)];
    // Coordinates are compared exactly, and the direction counts. When one control point is
    // dragged, only the segments touching it miss the cache and are searched again.
    auto known = std::find_if(paths.Segments.begin(), paths.Segments.end(), [&](const SurfacePaths::Segment& segment) {
      return segment.From == from && segment.To == to && segment.Radius == radius;
    });
    if (known != paths.Segments.end())
    {
      found.push_back(*known);
    }
    else
    {
      SurfacePaths::Segment segment{ from, to, radius, std::vector<Point>() };
      const int source = paths.Nearest(from, radius);
      // The second scan is skipped when the start has no mesh point in reach. The path then stays
      // empty and the segment becomes a straight line between its control points.
      const int target = source >= 0 ? paths.Nearest(to, radius) : -1;
      if (target >= 0)
      {
        segment.Path = paths.Cheapest(source, target);
      }
      found.push_back(segment);
    }
    Point last = from;
    // The exact control point starts the segment, even if it lies off the surface. Its end is not
    // added here: the next segment or the final insertion supplies it.
    curve->InsertNextPoint(from.data());
    for (const Point& p : found.back().Path)
    {
      // Leaves out mesh points that coincide with the previous output point or with the end, as
      // they would give zero-length pieces without a tangent.
      if (p != last && p != to)
      {
        curve->InsertNextPoint(p.data());
        last = p;
      }
    }
  }
  // Keeps only the segments of the current curve, so the cache does not grow while points are
  // dragged.
  paths.Segments.swap(found);
  if (!closed)
  {
    curve->InsertNextPoint(placed.back().data());
  }
  return true;
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsCurveNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "CurveType: " << GetCurveTypeAsString(this->CurveType) << "\n";
  os << indent << "NumberOfPointsPerInterpolatingSegment: " << this->NumberOfPointsPerInterpolatingSegment << "\n";
  os << indent << "SurfaceCostFunctionType: " << GetSurfaceCostFunctionTypeAsString(this->SurfaceCostFunctionType)
     << "\n";
  os << indent << "SurfaceDistanceWeightingFunction: " << this->SurfaceDistanceWeightingFunction << "\n";
  os << indent
     << "SurfaceConstraintMaximumSearchRadiusTolerance: " << this->SurfaceConstraintMaximumSearchRadiusTolerance
     << "\n";
}

//----------------------------------------------------------------------------
const char* vtkKSDLMarkupsCurveNode::GetCurveTypeAsString(int type)
{
  return type >= 0 && type < CurveType_Last ? CurveTypeNames[type] : "";
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsCurveNode::GetCurveTypeFromString(const char* name)
{
  // The result goes unchecked into SetCurveType() when a scene is read; that setter ignores an
  // index outside the valid range.
  return vtkKSDLMarkupsNode::GetIndexOfName(CurveTypeNames, static_cast<int>(std::size(CurveTypeNames)), name);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsCurveNode::SetCurveType(int type)
{
  if (type < 0 || type >= CurveType_Last || type == this->CurveType)
  {
    return;
  }
  this->CurveType = type;
  // Measurements are refreshed first, so an observer that reads the length on the modified event
  // gets the value for the new type.
  this->UpdateMeasurements();
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsCurveNode::SetNumberOfPointsPerInterpolatingSegment(int count)
{
  // Zero and negative counts become 1, as the count divides the curve parameter. With 1, a spline
  // is reduced to its control points joined by straight lines.
  count = std::max(1, count);
  if (count == this->NumberOfPointsPerInterpolatingSegment)
  {
    return;
  }
  this->NumberOfPointsPerInterpolatingSegment = count;
  this->UpdateMeasurements();
  this->Modified();
}

//----------------------------------------------------------------------------
vtkKSDLModelNode* vtkKSDLMarkupsCurveNode::GetSurfaceConstraintNode()
{
  return vtkKSDLModelNode::SafeDownCast(this->GetNodeReference(GetSurfaceConstraintReferenceRole()));
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsCurveNode::SetAndObserveSurfaceConstraintNode(vtkKSDLModelNode* modelNode)
{
  // The curve follows edits of the surface's mesh and of its transform.
  vtkNew<vtkIntArray> events;
  // These three events must match the ones tested in ProcessKSDLEvents(); an event missing from
  // either place would leave the curve on the old surface shape. A null model clears the reference
  // ID.
  events->InsertNextValue(vtkCommand::ModifiedEvent);
  events->InsertNextValue(vtkKSDLModelNode::MeshModifiedEvent);
  events->InsertNextValue(vtkKSDLModelNode::TransformModifiedEvent);
  this->SetAndObserveNodeReferenceID(GetSurfaceConstraintReferenceRole(), modelNode ? modelNode->GetID() : nullptr,
    events);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsCurveNode::SurfacePathChanged()
{
  // Other curve types do not depend on the surface settings, so their length need not be computed
  // again. Modified() is raised regardless, because the stored property or reference has changed.
  if (this->CurveType == ShortestDistanceOnSurface)
  {
    this->UpdateMeasurements();
  }
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsCurveNode::ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData)
{
  this->Superclass::ProcessKSDLEvents(caller, event, callData);
  vtkKSDLModelNode* surface = this->GetSurfaceConstraintNode();
  // Events of other referenced nodes are left to the superclass. Surface edits are also ignored
  // while another curve type is active, since they cannot change the shape.
  if (surface && caller == surface && this->CurveType == ShortestDistanceOnSurface &&
      (event == vtkCommand::ModifiedEvent || event == vtkKSDLModelNode::MeshModifiedEvent ||
        event == vtkKSDLModelNode::TransformModifiedEvent))
  {
    this->SurfacePathChanged();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsCurveNode::OnNodeReferenceAdded(const std::string& role, vtkKSDLNode* node)
{
  this->Superclass::OnNodeReferenceAdded(role, node);
  if (role == GetSurfaceConstraintReferenceRole())
  {
    // Attaching a surface changes the path at once, without waiting for the surface to report an
    // event.
    this->SurfacePathChanged();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsCurveNode::OnNodeReferenceRemoved(const std::string& role, vtkKSDLNode* node)
{
  this->Superclass::OnNodeReferenceRemoved(role, node);
  if (role == GetSurfaceConstraintReferenceRole())
  {
    this->SurfacePathChanged();
  }
}

//----------------------------------------------------------------------------
const char* vtkKSDLMarkupsCurveNode::GetSurfaceCostFunctionTypeAsString(int type)
{
  return type >= 0 && type < CostFunction_Last ? CostFunctionNames[type] : "";
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsCurveNode::GetSurfaceCostFunctionTypeFromString(const char* name)
{
  return vtkKSDLMarkupsNode::GetIndexOfName(CostFunctionNames, static_cast<int>(std::size(CostFunctionNames)), name);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsCurveNode::SetSurfaceCostFunctionType(int type)
{
  if (type < 0 || type >= CostFunction_Last || type == this->SurfaceCostFunctionType)
  {
    return;
  }
  this->SurfaceCostFunctionType = type;
  this->SurfacePathChanged();
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsCurveNode::SetSurfaceDistanceWeightingFunction(const char* function)
{
  // Null is stored as an empty string. The text is not checked here; a function that cannot be
  // evaluated shows up as a warning when the surface graph is next built.
  const std::string value = function ? function : "";
  if (value != this->SurfaceDistanceWeightingFunction)
  {
    this->SurfaceDistanceWeightingFunction = value;
    this->SurfacePathChanged();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsCurveNode::SetSurfaceConstraintMaximumSearchRadiusTolerance(double tolerance)
{
  // Clamped to the range 0 to 1, so 1.7 becomes 1: the search then reaches as far as the whole
  // diagonal of the surface.
  tolerance = std::min(1.0, std::max(0.0, tolerance));
  if (tolerance != this->SurfaceConstraintMaximumSearchRadiusTolerance)
  {
    this->SurfaceConstraintMaximumSearchRadiusTolerance = tolerance;
    this->SurfacePathChanged();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsCurveNode::GetCurvePointsWorld(vtkPoints* points)
{
  if (!points)
  {
    return;
  }
  // Cleared before the early return, so fewer than two defined points leave an empty output and
  // not the previous curve.
  points->Initialize();
  std::vector<Point> placed;
  for (int n = 0; n < this->GetNumberOfControlPoints(); ++n)
  {
    Point p;
    // Points without a defined position are skipped and their neighbours joined directly. Indices
    // into placed can therefore be lower than control point indices.
    if (this->GetDefinedPointWorld(n, p.data()))
    {
      placed.push_back(p);
    }
  }
  const int count = static_cast<int>(placed.size());
  if (count < 2)
  {
    return;
  }
  const bool closed = this->GetCurveClosed() && count > 2;
  // Both helpers append nothing when they return false, which is what allows falling through to
  // the straight-line code below with a clean output.
  if (this->CurveType == ShortestDistanceOnSurface && this->AppendSurfacePath(placed, closed, points))
  {
    return;
  }
  if (this->CurveType == Polynomial &&
      appendPolynomialFit(placed, closed, this->NumberOfPointsPerInterpolatingSegment, points))
  {
    return;
  }
  const int segments = closed ? count : count - 1;
  const bool smooth = this->CurveType == CardinalSpline || this->CurveType == KochanekSpline;
  auto at = [&](int i) -> const Point& {
    // Supplies the neighbours a spline needs beyond the ends. With five points, index -1 is point
    // 4 on a closed curve and point 0 on an open one, where the end point is simply repeated.
    if (closed)
    {
      return placed[((i % count) + count) % count];
    }
    return placed[std::min(std::max(i, 0), count - 1)];
  };
  const int steps = smooth ? this->NumberOfPointsPerInterpolatingSegment : 1;
  for (int s = 0; s < segments; ++s)
  {
    // k stops before steps, since t = 1 is the start of the next segment. Four control points with
    // ten steps give 40 curve points when closed, and 30 plus the final one when open.
    for (int k = 0; k < steps; ++k)
    {
      const double t = static_cast<double>(k) / steps;
      const Point p = smooth ? catmullRom(at(s - 1), at(s), at(s + 1), at(s + 2), t) : at(s);
      points->InsertNextPoint(p.data());
    }
  }
  if (!closed)
  {
    points->InsertNextPoint(placed.back().data());
  }
}

//----------------------------------------------------------------------------
double vtkKSDLMarkupsCurveNode::GetCurveLengthWorld(int startIndex, int endIndex)
{
  vtkNew<vtkPoints> points;
  this->GetCurvePointsWorld(points);
  const int count = static_cast<int>(points->GetNumberOfPoints());
  if (count < 2)
  {
    return 0.0;
  }
  // Must be decided before endIndex is replaced, because a negative value is the request for the
  // whole curve. The indices count curve points, not control points.
  const bool wholeClosed = endIndex < 0 && this->GetCurveClosed() && count > 2;
  if (endIndex < 0 || endIndex >= count)
  {
    endIndex = count - 1;
  }
  startIndex = std::max(0, startIndex);
  double length = 0.0;
  for (int i = startIndex; i < endIndex; ++i)
  {
    Point a, b;
    points->GetPoint(i, a.data());
    points->GetPoint(i + 1, b.data());
    length += distance(a, b);
  }
  // A closed linear unit square has four curve points: the loop adds three sides and this step the
  // fourth, for a length of 4. An explicit range from 0 to 3 gives 3.
  if (wholeClosed && startIndex == 0)
  {
    Point a, b;
    points->GetPoint(count - 1, a.data());
    points->GetPoint(0, b.data());
    length += distance(a, b);
  }
  return length;
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsCurveNode::ResamplePoints(vtkPoints* originalPoints, vtkPoints* sampledPoints,
  double samplingDistance, bool closedCurve, vtkDoubleArray* pedigreeIdsArray)
{
  if (!originalPoints || !sampledPoints)
  {
    return false;
  }
  const vtkIdType count = originalPoints->GetNumberOfPoints();
  if (count < 2 || !(samplingDistance > 0.0))
  {
    return false;
  }
  // Samples go to a separate object, so the input is still intact if the caller passes the same
  // points as input and output. It takes the output's data type to keep that precision.
  vtkNew<vtkPoints> samples;
  samples->SetDataType(sampledPoints->GetDataType());
  std::vector<double> pedigree;
  Point previous;
  originalPoints->GetPoint(0, previous.data());
  samples->InsertNextPoint(previous.data());
  pedigree.push_back(0.0);
  // The spacing is measured along the polyline and runs across its corners. With pieces of 10 and
  // 4 and a spacing of 3, samples fall at 3, 6 and 9; the remaining 1 is carried over, so the next
  // lies 2 into the second piece.
  double carried = 0.0; // length walked since the last sample
  const vtkIdType segments = closedCurve ? count : count - 1;
  for (vtkIdType i = 1; i <= segments; ++i)
  {
    Point current;
    originalPoints->GetPoint(i % count, current.data());
    const double segmentLength = distance(previous, current);
    double segment = segmentLength;
    Point start = previous;
    // The test for a positive rest skips zero-length pieces and ends the loop when a sample lands
    // exactly on the end, so neither division below has a zero divisor.
    while (carried + segment >= samplingDistance && segment > 0)
    {
      const double t = (samplingDistance - carried) / segment;
      Point point;
      for (int c = 0; c < 3; ++c)
      {
        point[c] = start[c] + t * (current[c] - start[c]);
      }
      samples->InsertNextPoint(point.data());
      segment *= 1.0 - t;
      // A fractional index into the original points: the whole part names the piece and the rest
      // the position in it. A sample 2 into the second piece of length 4 gets 2 - 2/4 = 1.5.
      pedigree.push_back(static_cast<double>(i) - segment / segmentLength);
      start = point;
      carried = 0.0;
    }
    carried += segment;
    previous = current;
  }
  sampledPoints->DeepCopy(samples);
  if (pedigreeIdsArray)
  {
    pedigreeIdsArray->Initialize();
    pedigreeIdsArray->SetNumberOfComponents(1);
    pedigreeIdsArray->SetNumberOfTuples(static_cast<vtkIdType>(pedigree.size()));
    for (size_t i = 0; i < pedigree.size(); ++i)
    {
      pedigreeIdsArray->SetValue(static_cast<vtkIdType>(i), pedigree[i]);
    }
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsCurveNode::ResampleCurveWorld(double spacing)
{
  vtkNew<vtkPoints> curve;
  this->GetCurvePointsWorld(curve);
  const int count = static_cast<int>(curve->GetNumberOfPoints());
  const bool closed = this->GetCurveClosed() && count > 2;
  vtkNew<vtkPoints> resampled;
  if (!ResamplePoints(curve, resampled, spacing, closed))
  {
    return false;
  }
  Point front, back;
  // Read only after the resampling succeeded, which guarantees at least two curve points.
  curve->GetPoint(0, front.data());
  curve->GetPoint(count - 1, back.data());
  const int last = static_cast<int>(resampled->GetNumberOfPoints()) - 1;
  Point p;
  resampled->GetPoint(last, p.data());
  if (closed)
  {
    // The closing point coincides with the first one when the length is a
    // multiple of the spacing.
    if (last > 0 && distance(p, front) < spacing * 1e-6)
    {
      resampled->SetNumberOfPoints(last);
    }
  }
  else
  {
    // The open curve keeps its end: it replaces a sample closer than half a
    // spacing, else it is added.
    if (last > 0 && distance(p, back) < 0.5 * spacing)
    {
      resampled->SetPoint(last, back.data());
    }
    else if (distance(p, back) > 0.0)
    {
      resampled->InsertNextPoint(back.data());
    }
  }
  return this->SetControlPointPositionsWorld(resampled);
}

//----------------------------------------------------------------------------
vtkIdType vtkKSDLMarkupsCurveNode::GetCurvePointIndexFromControlPointIndex(int controlPointIndex)
{
  if (controlPointIndex < 0 || controlPointIndex >= this->GetNumberOfControlPoints())
  {
    return -1;
  }
  Point position;
  if (!this->GetDefinedPointWorld(controlPointIndex, position.data()))
  {
    return -1;
  }
  // Undefined points produce no curve points and must not be counted. If point 1 of four is
  // undefined, control point 3 has two placed before it and, with ten steps, starts at curve point
  // 20.
  int placedBefore = 0;
  for (int n = 0; n < controlPointIndex; ++n)
  {
    Point p;
    if (this->GetDefinedPointWorld(n, p.data()))
    {
      ++placedBefore;
    }
  }
  vtkNew<vtkPoints> curve;
  this->GetCurvePointsWorld(curve);
  const vtkIdType count = curve->GetNumberOfPoints();
  if (count == 0)
  {
    return -1;
  }
  if (this->CurveType != ShortestDistanceOnSurface)
  {
    // These curves put their points segment by segment, the first point of
    // each segment at (or, for a polynomial, fitted to) its control point.
    const int steps = this->CurveType == Linear ? 1 : std::max(1, this->NumberOfPointsPerInterpolatingSegment);
    const vtkIdType index = static_cast<vtkIdType>(placedBefore) * steps;
    // The computed index can lie past the end when a polynomial curve fell back to straight lines
    // and has fewer points than the step count implies. The nearest-point search below then
    // answers.
    if (index < count)
    {
      return index;
    }
  }
  // Surface paths have a varying number of points per segment, so the position is searched for
  // instead. The strict comparison keeps the first of equally near curve points.
  vtkIdType nearest = 0;
  double nearestDistance2 = std::numeric_limits<double>::infinity();
  for (vtkIdType i = 0; i < count; ++i)
  {
    Point p;
    curve->GetPoint(i, p.data());
    const double d2 = vtkMath::Distance2BetweenPoints(p.data(), position.data());
    if (d2 < nearestDistance2)
    {
      nearestDistance2 = d2;
      nearest = i;
    }
  }
  return nearest;
}

//----------------------------------------------------------------------------
vtkPolyData* vtkKSDLMarkupsCurveNode::GetCurveWorld()
{
  vtkNew<vtkPoints> points;
  this->GetCurvePointsWorld(points);
  vtkNew<vtkPolyData> line;
  line->SetPoints(points);
  const vtkIdType count = points->GetNumberOfPoints();
  if (count >= 2)
  {
    const bool closed = this->GetCurveClosed() && count > 2;
    vtkNew<vtkCellArray> lines;
    // The closed cell lists point 0 again at its end, so the line closes while the point set keeps
    // one copy and point indices agree with GetCurvePointsWorld().
    lines->InsertNextCell(static_cast<int>(closed ? count + 1 : count));
    for (vtkIdType i = 0; i < count; ++i)
    {
      lines->InsertCellPoint(i);
    }
    if (closed)
    {
      lines->InsertCellPoint(0);
    }
    line->SetLines(lines);
  }
  // Adds the per-point Normals, Binormals and Tangents that
  // GetCurvePointToWorldTransformAtPointIndex() reads by name.
  vtkNew<vtkParallelTransportFrame> frame;
  frame->SetInputData(line);
  frame->Update();
  // Refilled in place: what an earlier call returned stays valid.
  if (!this->CurveWorld)
  {
    this->CurveWorld = vtkSmartPointer<vtkPolyData>::New();
  }
  // The node owns the returned object, and the next call replaces its contents. A caller that
  // needs to keep a curve must copy it.
  this->CurveWorld->ShallowCopy(frame->GetOutput());
  return this->CurveWorld;
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsCurveNode::GetCurvePointToWorldTransformAtPointIndex(vtkIdType curvePointIndex,
  vtkMatrix4x4* curvePointToWorld)
{
  if (!curvePointToWorld)
  {
    return false;
  }
  vtkPolyData* curve = this->GetCurveWorld();
  // A curve without a line has no direction, hence no frame. The matrix is left untouched in each
  // case that returns false.
  if (curvePointIndex < 0 || curvePointIndex >= curve->GetNumberOfPoints() || !curve->GetLines() ||
      curve->GetLines()->GetNumberOfCells() == 0)
  {
    return false;
  }
  vtkPointData* data = curve->GetPointData();
  vtkDataArray* normals = data->GetArray("Normals");
  vtkDataArray* binormals = data->GetArray("Binormals");
  vtkDataArray* tangents = data->GetArray("Tangents");
  if (!normals || !binormals || !tangents)
  {
    return false;
  }
  Point normal, binormal, tangent, position;
  normals->GetTuple(curvePointIndex, normal.data());
  binormals->GetTuple(curvePointIndex, binormal.data());
  tangents->GetTuple(curvePointIndex, tangent.data());
  curve->GetPoint(curvePointIndex, position.data());
  curvePointToWorld->Identity();
  // The columns are the local axes followed by the origin: x along the normal, y along the
  // binormal, z along the tangent, placed at the curve point.
  for (int r = 0; r < 3; ++r)
  {
    curvePointToWorld->SetElement(r, 0, normal[r]);
    curvePointToWorld->SetElement(r, 1, binormal[r]);
    curvePointToWorld->SetElement(r, 2, tangent[r]);
    curvePointToWorld->SetElement(r, 3, position[r]);
  }
  return true;
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsCurveNode::UpdateMeasurementsInternal()
{
  // With fewer than two points the value is marked as undefined and set to 0, so a length from
  // before a point was removed does not linger.
  const bool defined = this->GetNumberOfDefinedControlPoints(true) >= 2;
  this->SetMeasurementValue("length", defined, defined ? this->GetCurveLengthWorld() : 0.0);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsCurveNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  // Enumerations are written by name, so the file does not depend on their numeric values.
  WriteXMLAttribute(of, "curveType", GetCurveTypeAsString(this->CurveType));
  WriteXMLAttribute(of, "numberOfPointsPerInterpolatingSegment",
    std::to_string(this->NumberOfPointsPerInterpolatingSegment));
  WriteXMLAttribute(of, "surfaceCostFunctionType", GetSurfaceCostFunctionTypeAsString(this->SurfaceCostFunctionType));
  WriteXMLAttribute(of, "surfaceDistanceWeightingFunction", this->SurfaceDistanceWeightingFunction);
  WriteXMLAttribute(of, "surfaceConstraintMaximumSearchRadiusTolerance",
    DoublesToString(&this->SurfaceConstraintMaximumSearchRadiusTolerance, 1));
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsCurveNode::ReadXMLAttributes(const char** atts)
{
  // Groups the notifications of the setters below, which would otherwise be raised one by one for
  // a half-read node.
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    double v = 0.0;
    if (!strcmp(a[0], "curveType"))
    {
      this->SetCurveType(GetCurveTypeFromString(a[1]));
    }
    else if (!strcmp(a[0], "numberOfPointsPerInterpolatingSegment") && StringToDoubles(a[1], &v, 1) == 1)
    {
      // The value is parsed as a double and truncated, so "12.7" becomes 12; the setter then
      // enforces the minimum. Values read from a file pass through the same limits as values set
      // in code.
      this->SetNumberOfPointsPerInterpolatingSegment(static_cast<int>(v));
    }
    else if (!strcmp(a[0], "surfaceCostFunctionType"))
    {
      this->SetSurfaceCostFunctionType(GetSurfaceCostFunctionTypeFromString(a[1]));
    }
    else if (!strcmp(a[0], "surfaceDistanceWeightingFunction"))
    {
      this->SetSurfaceDistanceWeightingFunction(a[1]);
    }
    else if (!strcmp(a[0], "surfaceConstraintMaximumSearchRadiusTolerance") && StringToDoubles(a[1], &v, 1) == 1)
    {
      this->SetSurfaceConstraintMaximumSearchRadiusTolerance(v);
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsCurveNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  int wasModifying = this->StartModify();
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLMarkupsCurveNode* node = vtkKSDLMarkupsCurveNode::SafeDownCast(anode);
  // A source of another node type contributes only what the superclass copies. The setters skip
  // equal values, so copying from a node with the same settings does not recompute the curve here.
  if (node)
  {
    this->SetCurveType(node->CurveType);
    this->SetNumberOfPointsPerInterpolatingSegment(node->NumberOfPointsPerInterpolatingSegment);
    this->SetSurfaceCostFunctionType(node->SurfaceCostFunctionType);
    this->SetSurfaceDistanceWeightingFunction(node->SurfaceDistanceWeightingFunction.c_str());
    this->SetSurfaceConstraintMaximumSearchRadiusTolerance(node->SurfaceConstraintMaximumSearchRadiusTolerance);
  }
  this->EndModify(wasModifying);
}
