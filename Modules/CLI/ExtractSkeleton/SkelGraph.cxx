/*
 * Turns a thinned binary image into a graph of branches, finds the longest chain of branches and
 * samples voxels along it. ExtractSkeletalGraph walks from the curve ends and fills branches,
 * FindMaximalPath searches these and stores maximalPath, and SampleAlongMaximalPath turns that
 * into voxels, so the calls must come in this order. Branches refer to one another by id, and the
 * branch with id n sits at index n - 1. A skeleton part without an endpoint, such as a closed
 * ring, is not reached and adds no branch.
 */
#include "SkelGraph.h"

#include <cmath>
#include <iostream>

SkelGraph::SkelGraph() = default;

SkelGraph::~SkelGraph()
{
  this->ResetGraph();
}

void SkelGraph::ResetGraph()
{
  this->branches.clear();
  this->maximalPath.clear();
  this->maximalPathLength = -1.0;
}

double SkelGraph::Distance(const Coord3i& a, const Coord3i& b) const
{
  const double dx = (a.x - b.x) * this->spacing[0];
  const double dy = (a.y - b.y) * this->spacing[1];
  const double dz = (a.z - b.z) * this->spacing[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The current branch is still pending while its children are added, so ids run on from 1 without
// gaps. Pending branches are finished in the order they were added, which keeps id n at index n -
// 1. The list matters: callers hold references that must survive further additions.
skel_branch& SkelGraph::AddNewBranchToDo(std::list<skel_branch>& pending)
{
  skel_branch branch;
  branch.id = static_cast<int>(pending.size() + this->branches.size()) + 1;
  pending.push_back(branch);
  return pending.back();
}

// Counts the set voxels in the 3 x 3 x 3 block, the center included: 2 means the center and one
// neighbour. The voxel must itself be set and lie off the border, which FindEndpoints ensures.
bool SkelGraph::IsEndpoint(int x, int y, int z, const unsigned char* image, const int dims[3])
{
  const long row = dims[0];
  const long plane = static_cast<long>(dims[0]) * dims[1];
  int set = 0;
  for (int dz = -1; dz <= 1; ++dz)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
      {
        if (image[(x + dx) + row * (y + dy) + plane * (z + dz)])
          ++set;
      }
  return set == 2;
}

void SkelGraph::FindEndpoints(std::vector<Coord3i>& endpoints, const unsigned char* image, const int dims[3])
{
  endpoints.clear();
  if (dims[2] < 3 || dims[1] < 3 || dims[0] < 3)
    return;
  const long row = dims[0];
  const long plane = static_cast<long>(dims[0]) * dims[1];
  for (int z = 1; z < dims[2] - 1; ++z)
    for (int y = 1; y < dims[1] - 1; ++y)
      for (int x = 1; x < dims[0] - 1; ++x)
      {
        if (image[x + row * y + plane * z] && this->IsEndpoint(x, y, z, image, dims))
          endpoints.emplace_back(x, y, z);
      }
}

void SkelGraph::GetValidNeighbors(const int* labels, const Coord3i& voxel, std::vector<Coord3i>& neighbours,
  const unsigned char* image, const int dims[3])
{
  const long row = dims[0];
  const long plane = static_cast<long>(dims[0]) * dims[1];
  for (int dz = -1; dz <= 1; ++dz)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
      {
        const long index = (voxel.x + dx) + row * (voxel.y + dy) + plane * (voxel.z + dz);
        if (image[index] && labels[index] == 0)
          neighbours.emplace_back(voxel.x + dx, voxel.y + dy, voxel.z + dz);
      }
}

void SkelGraph::ExtractSkeletalGraph(const unsigned char* image, const int dims[3], const double voxelSpacing[3])
{
  this->ResetGraph();
  for (int i = 0; i < 3; ++i)
    this->spacing[i] = voxelSpacing[i];

  const long row = dims[0];
  const long plane = static_cast<long>(dims[0]) * dims[1];
  const long count = plane * dims[2];
  // 0 marks a voxel not yet visited; other values are the id of the branch that took it.
  std::vector<int> labels(static_cast<std::size_t>(count > 0 ? count : 0), 0);
  auto labelOf = [&](const Coord3i& voxel) -> int& { return labels[voxel.x + row * voxel.y + plane * voxel.z]; };

  std::vector<Coord3i> endpoints;
  this->FindEndpoints(endpoints, image, dims);

  std::list<skel_branch> pending;
  std::vector<Coord3i> neighbours;
  for (const Coord3i& endpoint : endpoints)
  {
    // The walk from one end of a curve also labels its other end, which must not start a second
    // branch.
    if (labelOf(endpoint) != 0)
      continue;
    skel_branch& start = this->AddNewBranchToDo(pending);
    start.end1 = endpoint;
    start.end2 = endpoint;
    start.points.push_back(endpoint);

    while (!pending.empty())
    {
      skel_branch& branch = pending.front();
      Coord3i current = branch.end2;
      labelOf(current) = branch.id;
      for (;;)
      {
        neighbours.clear();
        this->GetValidNeighbors(labels.data(), current, neighbours, image, dims);
        if (neighbours.size() == 1)
        {
          const Coord3i next = neighbours.front();
          if (branch.points.empty())
            branch.end1 = current;
          branch.end2 = current;
          branch.length += this->Distance(current, next);
          branch.points.push_back(next);
          labelOf(next) = branch.id;
          current = next;
          continue;
        }
        if (neighbours.size() >= 2)
        {
          // A junction: one child branch per unlabelled neighbour; the
          // children touch each other at their first ends.
          std::vector<skel_branch*> children;
          for (const Coord3i& neighbour : neighbours)
          {
            skel_branch& child = this->AddNewBranchToDo(pending);
            child.end1 = neighbour;
            child.end2 = neighbour;
            child.points.push_back(neighbour);
            // Labelled at once, so that the walk of a sibling cannot take this first voxel.
            labelOf(neighbour) = child.id;
            child.neighbors1.push_back(branch.id);
            branch.neighbors2.push_back(child.id);
            children.push_back(&child);
          }
          for (skel_branch* a : children)
            for (skel_branch* b : children)
            {
              if (a != b)
                a->neighbors1.push_back(b->id);
            }
        }
        break;
      }
      // Copied only now that its links are complete. pop_front destroys the original, so the
      // reference must not be used afterwards.
      this->branches.push_back(branch);
      pending.pop_front();
    }
  }
}

// Searches breadth first from each branch with a free end and keeps the longest chain. Of equal
// lengths the first found stays, because the comparisons are strict.
void SkelGraph::FindMaximalPath()
{
  for (skel_branch& branch : this->branches)
  {
    // Branches skipped below keep length 0 and an empty path. They cannot win: branch 1 has no
    // neighbors1, so it is always a start and is compared first.
    branch.bestLength = 0.0;
    branch.bestPath.clear();
  }
  for (skel_branch& start : this->branches)
  {
    // A chain starts at a branch with a free end. A branch that touches no
    // other (the skeleton is a single curve) is a chain by itself.
    if (!start.neighbors1.empty() && !start.neighbors2.empty())
      continue;
    for (skel_branch& branch : this->branches)
    {
      branch.pathLength = 0.0;
      branch.path.clear();
    }
    std::list<int> queue{ start.id };
    while (!queue.empty())
    {
      skel_branch& current = this->branches[static_cast<std::size_t>(queue.front() - 1)];
      queue.pop_front();
      current.pathLength += current.length;
      // Added before the neighbours are visited, because they copy this path, and a path that is
      // not empty marks a branch as reached.
      current.path.push_back(current.id);
      auto visit = [&](const std::vector<int>& ids, const Coord3i& contact) {
        for (int id : ids)
        {
          skel_branch& next = this->branches[static_cast<std::size_t>(id - 1)];
          if (!next.path.empty())
            continue;
          queue.push_back(id);
          // The length up to the next branch; its own length is added when it leaves the queue.
          // With 10 so far, a gap of 1 and a branch of 5, this is 11 now and 16 then.
          next.pathLength =
            current.pathLength + std::min(this->Distance(contact, next.end1), this->Distance(contact, next.end2));
          next.path = current.path;
        }
      };
      visit(current.neighbors2, current.end2);
      visit(current.neighbors1, current.end1);
    }
    double best = -1.0;
    const skel_branch* winner = nullptr;
    for (const skel_branch& branch : this->branches)
    {
      if (branch.pathLength > best)
      {
        best = branch.pathLength;
        winner = &branch;
      }
    }
    start.bestLength = best;
    start.bestPath = winner ? winner->path : std::vector<int>();
  }
  this->maximalPathLength = -1.0;
  this->maximalPath.clear();
  for (const skel_branch& branch : this->branches)
  {
    if (branch.bestLength > this->maximalPathLength)
    {
      this->maximalPathLength = branch.bestLength;
      this->maximalPath = branch.bestPath;
    }
  }
}

void SkelGraph::SampleAlongMaximalPath(int count, std::vector<Coord3i>& samples)
{
  samples.clear();
  std::vector<Coord3i> path;
  for (std::size_t i = 0; i < this->maximalPath.size(); ++i)
  {
    const skel_branch& branch = this->branches[static_cast<std::size_t>(this->maximalPath[i] - 1)];
    bool reverse = false;
    if (i == 0)
    {
      // A first branch without neighbors2 is left through its first end, so its points are
      // reversed. Where branch 1 splits into 2 and 3, the path 2, 3 takes 2 reversed and 3 as
      // stored, since 2 is in the neighbors1 of 3.
      reverse = branch.neighbors2.empty();
    }
    else
    {
      const int previous = this->maximalPath[i - 1];
      for (int id : branch.neighbors2)
        reverse = reverse || id == previous;
    }
    if (reverse)
      path.insert(path.end(), branch.points.rbegin(), branch.points.rend());
    else
      path.insert(path.end(), branch.points.begin(), branch.points.end());
  }
  if (path.empty())
    return;
  double total = 0.0;
  for (std::size_t i = 1; i < path.size(); ++i)
    total += this->Distance(path[i - 1], path[i]);
  const double step = total / (count - 1);

  samples.push_back(path.front());
  double accumulated = 0.0;
  Coord3i previous = path.front();
  for (const Coord3i& voxel : path)
  {
    accumulated += this->Distance(previous, voxel);
    previous = voxel;
    // For 11 voxels 1 apart and a count of 5, step is 2.5 and the voxels 0, 3, 5, 8 and 10 are
    // taken. The surplus is carried over (3 - 2.5 = 0.5), so rounding to whole voxels does not add
    // up.
    if (accumulated >= step)
    {
      samples.push_back(voxel);
      accumulated -= step;
    }
  }
  // The last voxel is added in any case. If less than half a step has accumulated since the last
  // sample, that sample gives way to it, so voxel 10 in the example does not appear twice.
  if (accumulated < step / 2.0)
    samples.pop_back();
  samples.push_back(path.back());
}

// The running number equals the id, since branches are stored in id order.
void SkelGraph::PrintGraph()
{
  std::cout << "Graph : " << std::endl;
  std::cout << "Number: Branch Br.ID | N 1 | N 2 | Length | End1 | End2 " << std::endl;
  int number = 1;
  for (const skel_branch& branch : this->branches)
  {
    std::cout << number++ << ": Br. " << branch.id;
    if (branch.neighbors1.empty())
      std::cout << "| None";
    else
    {
      std::cout << "| ";
      for (int id : branch.neighbors1)
        std::cout << id << ", ";
    }
    if (branch.neighbors2.empty())
      std::cout << "|  None";
    else
    {
      std::cout << "| ";
      for (int id : branch.neighbors2)
        std::cout << id << ", ";
    }
    std::cout << "| " << branch.length << "| " << branch.end1.x << "," << branch.end1.y << "," << branch.end1.z << " | "
              << branch.end2.x << "," << branch.end2.y << "," << branch.end2.z << " | " << std::endl;
  }
}
