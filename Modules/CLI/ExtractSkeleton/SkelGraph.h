#ifndef SkelGraph_h
#define SkelGraph_h

// The graph of a curve skeleton: the skeleton is walked from its end
// voxels and cut into branches at junctions; each branch knows the branches
// touching its two ends and its length in physical units. The longest chain
// of branches (the maximal path) is found and resampled into evenly spaced
// voxels.

#include <deque>
#include <list>
#include <vector>

struct Coord3i
{
  int x = 0;
  int y = 0;
  int z = 0;
  Coord3i() = default;
  Coord3i(int ax, int ay, int az)
    : x(ax)
    , y(ay)
    , z(az)
  {
  }
  bool operator==(const Coord3i& other) const { return x == other.x && y == other.y && z == other.z; }
};

struct skel_branch
{
  /// 1, 2, 3, ... in order of creation.
  int id = 0;
  /// The physical length along points.
  double length = 0.0;
  /// The branch's voxels in walk order.
  std::deque<Coord3i> points;
  /// Work values of the maximal-path search: the chain from the start
  /// branch up to this one, and its length.
  double pathLength = 0.0;
  std::vector<int> path;
  /// For a start branch: the longest chain found from it.
  double bestLength = 0.0;
  std::vector<int> bestPath;
  /// The first voxel, and the voxel the walk last stepped on from.
  Coord3i end1{ -1, -1, -1 };
  Coord3i end2{ -1, -1, -1 };
  /// Branches at the end1 side (the parent, then the siblings) and at the
  /// end2 side (the children).
  std::vector<int> neighbors1;
  std::vector<int> neighbors2;
};

class SkelGraph
{
public:
  SkelGraph();
  virtual ~SkelGraph();

  void ResetGraph();

  /// Builds the graph of a skeleton image (nonzero = skeleton; it keeps one
  /// voxel away from the outer faces), replacing what the graph held.
  void ExtractSkeletalGraph(const unsigned char* image, const int dims[3], const double spacing[3]);
  void FindEndpoints(std::vector<Coord3i>& endpoints, const unsigned char* image, const int dims[3]);
  bool IsEndpoint(int x, int y, int z, const unsigned char* image, const int dims[3]);
  void GetValidNeighbors(const int* labels, const Coord3i& voxel, std::vector<Coord3i>& neighbours,
    const unsigned char* image, const int dims[3]);
  skel_branch& AddNewBranchToDo(std::list<skel_branch>& pending);

  /// Fills maximalPath and maximalPathLength.
  void FindMaximalPath();
  /// About count evenly spaced voxels of the maximal path, its two ends
  /// included.
  void SampleAlongMaximalPath(int count, std::vector<Coord3i>& samples);
  void PrintGraph();

  std::deque<skel_branch> branches;
  std::vector<int> maximalPath;
  double maximalPathLength = -1.0;
  double spacing[3] = { 1.0, 1.0, 1.0 };

private:
  double Distance(const Coord3i& a, const Coord3i& b) const;
};

#endif
