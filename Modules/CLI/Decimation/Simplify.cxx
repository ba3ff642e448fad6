/*
 * Loads a triangle mesh from OBJ text, thins it by collapsing edges and writes it back, with the
 * mesh held in namespace-level lists that the steps pass on by side effect. Loading fills
 * positions, corners and materials; the first update pass derives quadrics, normals, edge errors,
 * references and border flags from them. A collapse then reads those derived values, tests the
 * triangles around both endpoints, and appends new reference ranges while marking triangles as
 * removed. Removed triangles stay in place until a later update or the final compaction, so
 * indices remain valid during a pass. Compaction leaves only positions and corner indices
 * consistent, so another simplification has to start again at pass 0.
 */
#include "Simplify.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>

vec3f barycentric(const vec3f& p, const vec3f& a, const vec3f& b, const vec3f& c)
{
  const vec3f v0 = b - a;
  const vec3f v1 = c - a;
  const vec3f v2 = p - a;
  const double d00 = v0.dot(v0);
  const double d01 = v0.dot(v1);
  const double d11 = v1.dot(v1);
  const double d20 = v2.dot(v0);
  const double d21 = v2.dot(v1);
  // Equals the squared length of the cross product of the two edges, so it is nonzero only for a
  // triangle with area.
  const double denom = d00 * d11 - d01 * d01;
  const double v = (d11 * d20 - d01 * d21) / denom;
  const double w = (d00 * d21 - d01 * d20) / denom;
  const double u = 1.0 - v - w;
  return vec3f(u, v, w);
}

// The result is built as a separate value before it is returned, which lets update_uvs assign it
// to one of the attrs it passed in.
vec3f interpolate(const vec3f& p, const vec3f& a, const vec3f& b, const vec3f& c, const vec3f attrs[3])
{
  const vec3f bary = barycentric(p, a, b, c);
  return attrs[0] * bary.x + attrs[1] * bary.y + attrs[2] * bary.z;
}

double min(double x, double y)
{
  return y < x ? y : x;
}

namespace Simplify
{
// The lists refer to each other by index: a corner names a vertex, a vertex owns the refs from
// first_ref up to first_ref + ref_count, and each ref names a triangle and the corner where the
// vertex sits. Reordering one list invalidates the indices held in the others.
std::vector<Triangle> triangles;
std::vector<Vertex> vertices;
std::vector<Ref> refs;
std::string mtllib;
std::vector<std::string> materials;

namespace
{
/// The removal flags of the two endpoints of the edge being collapsed, kept
/// between collapses and only resized.
std::vector<int> removedOfA;
std::vector<int> removedOfB;

/// Tries to collapse the edge from corner j of triangle t onto the vertex at
/// that corner; true when it collapsed.
bool collapse(Triangle& t, int j, int& removedCount)
{
  const int a = t.vertex_index[j];
  const int b = t.vertex_index[(j + 1) % 3];
  Vertex& va = vertices[a];
  Vertex& vb = vertices[b];
  // Keeps a border vertex from being pulled inward by an interior one. As both flags are equal
  // from here on, the kept vertex's flag also holds for the merged one and needs no update.
  if (va.on_border != vb.on_border)
  {
    return false;
  }
  vec3f p;
  // Only errors are cached per edge, not positions, so the target point is worked out again here.
  calculate_error(a, b, p);
  removedOfA.resize(va.ref_count);
  removedOfB.resize(vb.ref_count);
  // Resizing does not clear old flags, but flipped writes the flag of every live triangle it
  // passes. When it returns true the flags may be incomplete, and the collapse is given up before
  // they are read.
  if (flipped(p, b, va, removedOfA) || flipped(p, a, vb, removedOfB))
  {
    return false;
  }
  // Has to run before the position changes, because the new coordinates are interpolated within
  // the triangles' old shape.
  if ((t.attributes & TEXCOORD) == TEXCOORD)
  {
    update_uvs(va, p, removedOfA);
    update_uvs(vb, p, removedOfB);
  }
  // Position and summed quadric must be in place before update_triangles, which recomputes edge
  // errors from them.
  va.position = p;
  va.quadric = vb.quadric + va.quadric;
  const std::size_t start = refs.size();
  update_triangles(a, va, removedOfA, removedCount);
  update_triangles(a, vb, removedOfB, removedCount);
  const std::size_t added = refs.size() - start;
  // Two vertices with 6 triangles each that share 2 leave 4 + 4 = 8 references, more than the old
  // 6, so the range moves to the end of refs. If the second vertex had only 3, then 4 + 1 = 5
  // would fit and be copied back. The abandoned entries stay in refs until the next rebuild.
  if (added <= va.ref_count)
  {
    // The new references fit into the old range.
    if (added)
    {
      std::copy(refs.begin() + start, refs.begin() + start + added, refs.begin() + va.first_ref);
    }
  }
  else
  {
    va.first_ref = static_cast<int>(start);
  }
  va.ref_count = added;
  return true;
}

/// One pass over the triangles: each one whose smallest edge error is below
/// the threshold and that no collapse of this pass has touched gets its
/// first collapsible edge collapsed. Stops early when done() says so.
template <typename Done>
void collapsePass(double threshold, int& removedCount, Done done)
{
  for (std::size_t i = 0; i < triangles.size(); ++i)
  {
    Triangle& t = triangles[i];
    if (t.edge_error[3] > threshold || t.removed || t.changed)
    {
      continue;
    }
    for (int j = 0; j < 3; ++j)
    {
      // If a collapse is refused, nothing in the mesh has changed yet, so the next edge can be
      // tried with the same cached errors.
      if (t.edge_error[j] < threshold && collapse(t, j, removedCount))
      {
        break;
      }
    }
    if (done())
    {
      break;
    }
  }
}

/// A number that reads back as the same double.
std::string exactText(double value)
{
  char buffer[40];
  std::snprintf(buffer, sizeof(buffer), "%.15g", value);
  if (std::strtod(buffer, nullptr) != value)
  {
    std::snprintf(buffer, sizeof(buffer), "%.17g", value);
  }
  return buffer;
}

void clearMesh()
{
  vertices.clear();
  triangles.clear();
  refs.clear();
  mtllib.clear();
  materials.clear();
}

/// The text of a line after its first `skip` characters, trimmed.
std::string trimmedRest(const std::string& line, std::size_t skip)
{
  if (line.size() <= skip)
  {
    return std::string();
  }
  std::vector<char> buffer(line.begin() + skip, line.end());
  buffer.push_back('\0');
  return trimwhitespace(buffer.data());
}
} // namespace

// The function-local static is built on the first call, even when several threads make it at once.
// The mesh functions in this file do not take the lock themselves, and it is not recursive.
std::mutex& Lock()
{
  static std::mutex lock;
  return lock;
}

// Evaluates the quadratic form for (x, y, z, 1), where each off-diagonal element counts twice.
// With unit normals it is the sum of squared distances to the planes added in: for the plane z = 1
// and a point at z = 3 it gives 9 - 6 + 1 = 4.
double vertex_error(const SymetricMatrix& q, double x, double y, double z)
{
  return q[0] * x * x + 2 * q[1] * x * y + 2 * q[2] * x * z + 2 * q[3] * x + q[4] * y * y + 2 * q[5] * y * z +
         2 * q[6] * y + q[7] * z * z + 2 * q[8] * z + q[9];
}

double calculate_error(int vertex_a, int vertex_b, vec3f& position)
{
  const SymetricMatrix q = vertices[vertex_a].quadric + vertices[vertex_b].quadric;
  const bool border = (vertices[vertex_a].on_border & vertices[vertex_b].on_border) != 0;
  // The upper-left 3x3 block; it is singular when the planes do not fix a single point, as in a
  // flat area. There the endpoints and midpoint are compared instead.
  const double det = q.det(0, 1, 2, 1, 4, 5, 2, 5, 7);
  if (det != 0 && !border)
  {
    // The quadric's optimum.
    position.x = -1 / det * (q.det(1, 2, 3, 4, 5, 6, 5, 7, 8));
    position.y = 1 / det * (q.det(0, 2, 3, 1, 5, 6, 2, 7, 8));
    position.z = -1 / det * (q.det(0, 1, 3, 1, 4, 6, 2, 5, 8));
    return vertex_error(q, position.x, position.y, position.z);
  }
  // An endpoint or the midpoint; on a tie the midpoint wins over b and b
  // over a.
  const vec3f& p1 = vertices[vertex_a].position;
  const vec3f& p2 = vertices[vertex_b].position;
  const vec3f p3 = (p1 + p2) * 0.5;
  const double error1 = vertex_error(q, p1.x, p1.y, p1.z);
  const double error2 = vertex_error(q, p2.x, p2.y, p2.z);
  const double error3 = vertex_error(q, p3.x, p3.y, p3.z);
  // min returns one of its arguments unchanged, so the exact comparisons below can find which
  // candidate it came from.
  const double error = min(error1, min(error2, error3));
  if (error1 == error)
  {
    position = p1;
  }
  if (error2 == error)
  {
    position = p2;
  }
  if (error3 == error)
  {
    position = p3;
  }
  return error;
}

// Tests each live triangle around v as if v already stood at p, without changing the mesh.
// collapse calls it once per endpoint, with the other endpoint as other_index.
bool flipped(const vec3f& p, int other_index, const Vertex& v, std::vector<int>& removal_flags)
{
  for (std::size_t k = 0; k < v.ref_count; ++k)
  {
    const Ref& ref = refs[v.first_ref + k];
    const Triangle& t = triangles[ref.triangle_index];
    if (t.removed)
    {
      continue;
    }
    const int s = ref.corner;
    const int id1 = t.vertex_index[(s + 1) % 3];
    const int id2 = t.vertex_index[(s + 2) % 3];
    if (id1 == other_index || id2 == other_index)
    {
      // The triangle holds the edge and goes away with it.
      removal_flags[k] = 1;
      continue;
    }
    const vec3f e1 = vertices[id1].position - p;
    const vec3f e2 = vertices[id2].position - p;
    if (e1.length() == 0.0 || e2.length() == 0.0)
    {
      return true; // the triangle would lose its area
    }
    const vec3f d1 = e1.normalized();
    const vec3f d2 = e2.normalized();
    // Refuses slivers: the angle at p would be under about 2.6 degrees or within that of a
    // straight line.
    if (std::fabs(d1.dot(d2)) > 0.999)
    {
      return true;
    }
    const vec3f n = d1.cross(d2).normalized();
    removal_flags[k] = 0;
    // The stored normal dates from pass 0 and is not refreshed by collapses, so the turn is
    // measured against the starting surface and cannot add up over many small steps. A dot product
    // of 0.2 is about 78 degrees. A triangle whose normal is zero also fails here and blocks the
    // collapse.
    if (n.dot(t.normal) < 0.2)
    {
      return true;
    }
  }
  return false;
}

// Touches only the corner at v, as the other two corners stay where they are. Triangles flagged
// for removal are skipped because they vanish with the edge.
void update_uvs(const Vertex& v, const vec3f& p, const std::vector<int>& removal_flags)
{
  for (std::size_t k = 0; k < v.ref_count; ++k)
  {
    const Ref& ref = refs[v.first_ref + k];
    Triangle& t = triangles[ref.triangle_index];
    if (t.removed || removal_flags[k])
    {
      continue;
    }
    const vec3f& p1 = vertices[t.vertex_index[0]].position;
    const vec3f& p2 = vertices[t.vertex_index[1]].position;
    const vec3f& p3 = vertices[t.vertex_index[2]].position;
    t.tex_coord[ref.corner] = interpolate(p, p1, p2, p3, t.tex_coord);
  }
}

// Runs once for each endpoint. Surviving triangles are pointed at kept_index and their references
// appended to refs, so the two calls together form one contiguous range for the kept vertex.
void update_triangles(int kept_index, const Vertex& v, const std::vector<int>& removal_flags, int& removed_count)
{
  vec3f p;
  // The vertex's range is read before the references it appends.
  const int first = v.first_ref;
  const std::size_t count = v.ref_count;
  for (std::size_t k = 0; k < count; ++k)
  {
    // Taken by value because the push_back below may reallocate refs.
    const Ref ref = refs[first + k];
    Triangle& t = triangles[ref.triangle_index];
    if (t.removed)
    {
      continue;
    }
    if (removal_flags[k])
    {
      t.removed = 1;
      ++removed_count;
      continue;
    }
    t.vertex_index[ref.corner] = kept_index;
    // Makes the rest of the pass skip this triangle, so one region is not collapsed again and
    // again before others get a turn.
    t.changed = 1;
    t.edge_error[0] = calculate_error(t.vertex_index[0], t.vertex_index[1], p);
    t.edge_error[1] = calculate_error(t.vertex_index[1], t.vertex_index[2], p);
    t.edge_error[2] = calculate_error(t.vertex_index[2], t.vertex_index[0], p);
    t.edge_error[3] = min(t.edge_error[0], min(t.edge_error[1], t.edge_error[2]));
    refs.push_back(ref);
  }
}

void update_mesh(int pass)
{
  if (pass > 0)
  {
    // Closes the gaps in order. This has to come before the references are rebuilt, since they
    // store triangle indices; pass 0 skips it because the callers have just cleared the removed
    // flags.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < triangles.size(); ++i)
    {
      if (!triangles[i].removed)
      {
        triangles[kept++] = triangles[i];
      }
    }
    triangles.resize(kept);
  }
  if (pass == 0)
  {
    for (Vertex& v : vertices)
    {
      v.quadric = SymetricMatrix();
    }
    for (Triangle& t : triangles)
    {
      const vec3f p0 = vertices[t.vertex_index[0]].position;
      const vec3f p1 = vertices[t.vertex_index[1]].position;
      const vec3f p2 = vertices[t.vertex_index[2]].position;
      // A triangle of no area has no plane: its normal stays zero.
      const vec3f n = (p1 - p0).cross(p2 - p0).normalized();
      t.normal = n;
      for (int j = 0; j < 3; ++j)
      {
        // Every corner gathers the planes of its triangles, with d = -n·p0 so that the plane runs
        // through p0. A zero normal adds nothing.
        vertices[t.vertex_index[j]].quadric += SymetricMatrix(n.x, n.y, n.z, -n.dot(p0));
      }
    }
    vec3f p;
    // A separate loop, because an edge error adds two vertex quadrics that are complete only after
    // all triangles have been visited.
    for (Triangle& t : triangles)
    {
      for (int j = 0; j < 3; ++j)
      {
        t.edge_error[j] = calculate_error(t.vertex_index[j], t.vertex_index[(j + 1) % 3], p);
      }
      t.edge_error[3] = min(t.edge_error[0], min(t.edge_error[1], t.edge_error[2]));
    }
  }

  // The references, in triangle order.
  for (Vertex& v : vertices)
  {
    v.first_ref = 0;
    v.ref_count = 0;
  }
  for (const Triangle& t : triangles)
  {
    for (int j = 0; j < 3; ++j)
    {
      ++vertices[t.vertex_index[j]].ref_count;
    }
  }
  int first = 0;
  // Turns counts into start offsets, then resets ref_count to serve as the write position in the
  // fill loop below. Triangles (0,1,2) and (0,2,3) give counts 2, 1, 2, 1 and offsets 0, 2, 3, 5
  // in a list of 6.
  for (Vertex& v : vertices)
  {
    v.first_ref = first;
    first += static_cast<int>(v.ref_count);
    v.ref_count = 0;
  }
  refs.resize(triangles.size() * 3);
  for (std::size_t i = 0; i < triangles.size(); ++i)
  {
    const Triangle& t = triangles[i];
    for (int j = 0; j < 3; ++j)
    {
      Vertex& v = vertices[t.vertex_index[j]];
      refs[v.first_ref + v.ref_count].triangle_index = static_cast<int>(i);
      refs[v.first_ref + v.ref_count].corner = j;
      ++v.ref_count;
    }
  }

  if (pass == 0)
  {
    // A vertex of a triangle fan that another vertex of the fan shares with
    // only one triangle lies on an open border.
    std::vector<int> counts;
    std::vector<int> ids;
    for (Vertex& v : vertices)
    {
      v.on_border = 0;
    }
    // Counts how often each vertex occurs in the triangles around v. For triangles (0,1,2) and
    // (0,2,3), the fan of vertex 0 holds 1 and 3 once, so both are marked; the single triangle at
    // vertex 1 marks 0, 1 and 2. In a closed fan each neighbour occurs twice and none is marked.
    for (std::size_t i = 0; i < vertices.size(); ++i)
    {
      const Vertex& v = vertices[i];
      counts.clear();
      ids.clear();
      for (std::size_t j = 0; j < v.ref_count; ++j)
      {
        const Triangle& t = triangles[refs[v.first_ref + j].triangle_index];
        for (int k = 0; k < 3; ++k)
        {
          const int id = t.vertex_index[k];
          std::size_t offset = 0;
          while (offset < counts.size() && ids[offset] != id)
          {
            ++offset;
          }
          if (offset == counts.size())
          {
            counts.push_back(1);
            ids.push_back(id);
          }
          else
          {
            ++counts[offset];
          }
        }
      }
      for (std::size_t j = 0; j < counts.size(); ++j)
      {
        if (counts[j] == 1)
        {
          vertices[ids[j]].on_border = 1;
        }
      }
    }
  }
}

// Drops removed triangles and the vertices no remaining one uses, then renumbers the corners. It
// borrows ref_count as a use mark and first_ref as the new index, so neither describes refs
// afterwards.
void compact_mesh()
{
  // ref_count marks the vertices that a kept triangle uses.
  std::size_t kept = 0;
  for (Vertex& v : vertices)
  {
    v.ref_count = 0;
  }
  for (std::size_t i = 0; i < triangles.size(); ++i)
  {
    if (!triangles[i].removed)
    {
      triangles[kept] = triangles[i];
      for (int j = 0; j < 3; ++j)
      {
        vertices[triangles[kept].vertex_index[j]].ref_count = 1;
      }
      ++kept;
    }
  }
  triangles.resize(kept);
  std::size_t used = 0;
  for (std::size_t i = 0; i < vertices.size(); ++i)
  {
    if (vertices[i].ref_count)
    {
      vertices[i].first_ref = static_cast<int>(used);
      // Only the position moves, since first_ref in the target slot may still hold the new index
      // of that slot's old vertex. With vertex 0 unused and 1 and 2 used, copying vertex 2 whole
      // into slot 1 would change the mapping of 1 from 0 to 1. As used never exceeds i, no unread
      // position is overwritten.
      vertices[used].position = vertices[i].position;
      ++used;
    }
  }
  for (Triangle& t : triangles)
  {
    for (int j = 0; j < 3; ++j)
    {
      t.vertex_index[j] = vertices[t.vertex_index[j]].first_ref;
    }
  }
  vertices.resize(used);
}

void simplify_mesh(int target_triangles, double aggressiveness, bool verbose)
{
  for (Triangle& t : triangles)
  {
    t.removed = 0;
  }
  // Accumulates over all passes and is subtracted from the starting count, because the list itself
  // shrinks only when update_mesh or compact_mesh runs.
  int removed = 0;
  const int start = static_cast<int>(triangles.size());
  for (int pass = 0; pass < 100; ++pass)
  {
    // A mesh already at or under the target leaves here before any update and is only compacted.
    if (start - removed <= target_triangles)
    {
      break;
    }
    if (pass % 5 == 0)
    {
      update_mesh(pass);
    }
    for (Triangle& t : triangles)
    {
      t.changed = 0;
    }
    // The threshold grows from pass to pass; aggressiveness sets how fast.
    const double threshold = 0.000000001 * std::pow(double(pass + 3), aggressiveness);
    if (verbose && pass % 5 == 0)
    {
      std::printf("iteration %d - triangles %d threshold %g\n", pass, start - removed, threshold);
    }
    bool done = false;
    // The lambda stores its answer as well as returning it, so the outer loop can tell that the
    // target was reached. One collapse may remove two triangles, so a target of 100 can end at 99.
    collapsePass(threshold, removed, [&]() { return done = start - removed <= target_triangles; });
    if (done)
    {
      break;
    }
  }
  compact_mesh();
}

void simplify_mesh_lossless(bool verbose)
{
  for (Triangle& t : triangles)
  {
    t.removed = 0;
  }
  int removed = 0;
  for (int pass = 0; pass < 9999; ++pass)
  {
    // Runs in every pass, so collapsed triangles are gone and references are fresh before the next
    // search; the quadrics are still built only in pass 0 and carried on through the merges.
    update_mesh(pass);
    for (Triangle& t : triangles)
    {
      t.changed = 0;
    }
    if (verbose)
    {
      std::printf("lossless iteration %d\n", pass);
    }
    if (triangles.empty())
    {
      break;
    }
    collapsePass(DBL_EPSILON, removed, []() { return false; });
    // removed counts this pass alone, as it is reset below. A pass without a removal leaves the
    // mesh as it was, so repeating it would find nothing new.
    if (removed <= 0)
    {
      break;
    }
    removed = 0;
  }
  compact_mesh();
}

char* trimwhitespace(char* text)
{
  // The cast matters because isspace is undefined for negative char values other than EOF.
  while (std::isspace(static_cast<unsigned char>(*text)))
  {
    ++text;
  }
  // Text of white space alone ends here, which also keeps the strlen - 1 below from pointing
  // before the start.
  if (*text == 0)
  {
    return text;
  }
  char* end = text + std::strlen(text) - 1;
  while (end > text && std::isspace(static_cast<unsigned char>(*end)))
  {
    --end;
  }
  end[1] = '\0';
  return text;
}

bool load_obj(const char* path, bool read_tex_coords)
{
  clearMesh();
  if (!path || !*path)
  {
    return false;
  }
  // Binary mode can leave a carriage return at the end of each line; trimmedRest removes it from
  // names and sscanf passes over it.
  std::ifstream file(path, std::ios::in | std::ios::binary);
  if (!file)
  {
    std::printf("File %s not found!\n", path);
    return false;
  }
  // Empties the mesh before returning false, so a refused file leaves no partial lists behind.
  auto refuse = [&](const std::string& why, std::size_t lineNumber) {
    std::cerr << "Line " << lineNumber << " of " << path << ": " << why << std::endl;
    clearMesh();
    return false;
  };

  // Faces before the first usemtl keep -1. Names are numbered on first use: red, blue, red gives
  // 0, 1, 0, with two entries in materials.
  int material = -1;
  std::map<std::string, int> materialIndex;
  std::vector<vec3f> texCoords;
  // Per triangle: its three texture indices (counted from 1), or none.
  std::vector<std::array<long, 3>> texIndices;
  std::vector<std::size_t> texLines;
  std::string line;
  std::size_t lineNumber = 0;
  while (std::getline(file, line))
  {
    ++lineNumber;
    const char* text = line.c_str();
    if (line.compare(0, 6, "mtllib") == 0)
    {
      mtllib = trimmedRest(line, 7);
    }
    if (line.compare(0, 6, "usemtl") == 0)
    {
      const std::string name = trimmedRest(line, 7);
      auto found = materialIndex.find(name);
      if (found == materialIndex.end())
      {
        found = materialIndex.emplace(name, static_cast<int>(materials.size())).first;
        materials.push_back(name);
      }
      material = found->second;
    }
    if (line.size() > 1 && text[0] == 'v' && text[1] == ' ')
    {
      Vertex v{};
      if (std::sscanf(text, "v %lf %lf %lf", &v.position.x, &v.position.y, &v.position.z) == 3)
      {
        vertices.push_back(v);
      }
    }
    if (line.size() > 2 && text[0] == 'v' && text[1] == 't' && text[2] == ' ')
    {
      double u = 0.0, w = 0.0;
      if (std::sscanf(text, "vt %lf %lf", &u, &w) == 2)
      {
        texCoords.emplace_back(u, w, 0.0);
      }
    }
    if (!line.empty() && text[0] == 'f')
    {
      long v[3] = { 0, 0, 0 };
      long t[3] = { 0, 0, 0 };
      long n[3] = { 0, 0, 0 };
      bool textured = false;
      // The forms are told apart by how many numbers each pattern reads. For "f 1//2 3//4 5//6"
      // the first pattern stops after 1 number and the second after 2, then the third reads all 6.
      // A failed attempt may leave values behind, but the matching pattern overwrites every vertex
      // index.
      if (std::sscanf(text, "f %ld %ld %ld", &v[0], &v[1], &v[2]) == 3 ||
          std::sscanf(text, "f %ld// %ld// %ld//", &v[0], &v[1], &v[2]) == 3 ||
          std::sscanf(text, "f %ld//%ld %ld//%ld %ld//%ld", &v[0], &n[0], &v[1], &n[1], &v[2], &n[2]) == 6)
      {
      }
      else if (std::sscanf(text, "f %ld/%ld/%ld %ld/%ld/%ld %ld/%ld/%ld", &v[0], &t[0], &n[0], &v[1], &t[1], &n[1],
                 &v[2], &t[2], &n[2]) == 9 ||
               std::sscanf(text, "f %ld/%ld %ld/%ld %ld/%ld", &v[0], &t[0], &v[1], &t[1], &v[2], &t[2]) == 6)
      {
        textured = true;
      }
      else
      {
        std::printf("unrecognized sequence\n%s\n\n", text);
        return refuse("a face of no known form", lineNumber);
      }
      for (long index : v)
      {
        if (index < 1)
        {
          return refuse("the face names vertex " + std::to_string(index) + "; vertex indices count from 1", lineNumber);
        }
      }
      Triangle triangle{};
      for (int k = 0; k < 3; ++k)
      {
        // Checked against the vertex count once the whole file is read.
        triangle.vertex_index[k] = v[k] > 0x7fffffff ? -1 : static_cast<int>(v[k] - 1);
      }
      triangle.attributes = 0;
      triangle.material_index = material;
      if (textured && read_tex_coords)
      {
        texIndices.push_back({ { t[0], t[1], t[2] } });
        texLines.push_back(lineNumber);
        triangle.attributes |= TEXCOORD;
      }
      else
      {
        texIndices.push_back({ { 0, 0, 0 } });
        texLines.push_back(lineNumber);
      }
      triangles.push_back(triangle);
    }
  }
  // Reaching the end of the file sets the eof and fail bits, not bad, so this picks out real read
  // errors.
  if (file.bad())
  {
    return refuse("the file could not be read to its end", lineNumber);
  }

  // Waits until everything is read, because a face may come before the vertices or texture
  // coordinates it names. texLines has an entry for every triangle, textured or not, so both
  // messages can give the line.
  for (std::size_t i = 0; i < triangles.size(); ++i)
  {
    Triangle& triangle = triangles[i];
    for (int k = 0; k < 3; ++k)
    {
      if (triangle.vertex_index[k] < 0 || static_cast<std::size_t>(triangle.vertex_index[k]) >= vertices.size())
      {
        return refuse("the face names a vertex beyond the " + std::to_string(vertices.size()) + " vertices of the file",
          texLines[i]);
      }
    }
    if ((triangle.attributes & TEXCOORD) == TEXCOORD)
    {
      for (int k = 0; k < 3; ++k)
      {
        const long index = texIndices[i][k];
        if (index < 1 || static_cast<std::size_t>(index) > texCoords.size())
        {
          return refuse("the face names texture coordinate " + std::to_string(index) + " of the " +
                          std::to_string(texCoords.size()) + " of the file (indices count from 1)",
            texLines[i]);
        }
        triangle.tex_coord[k] = texCoords[static_cast<std::size_t>(index - 1)];
      }
    }
  }
  return true;
}

bool write_obj(const char* path, bool exact)
{
  FILE* file = std::fopen(path, "w");
  if (!file)
  {
    std::printf("write_obj: can't write data file \"%s\".\n", path);
    return false;
  }
  auto number = [exact](double value) {
    if (exact)
    {
      return exactText(value);
    }
    char buffer[40];
    std::snprintf(buffer, sizeof(buffer), "%g", value);
    return std::string(buffer);
  };
  // The first triangle decides for the whole file, so that the vt block and the face form agree.
  const bool withTexture = !triangles.empty() && (triangles[0].attributes & TEXCOORD) == TEXCOORD;
  if (!mtllib.empty())
  {
    std::fprintf(file, "mtllib %s\n", mtllib.c_str());
  }
  for (const Vertex& v : vertices)
  {
    std::fprintf(file, "v %s %s %s\n", number(v.position.x).c_str(), number(v.position.y).c_str(),
      number(v.position.z).c_str());
  }
  if (withTexture)
  {
    for (const Triangle& t : triangles)
    {
      if (t.removed)
      {
        continue;
      }
      for (const vec3f& uv : t.tex_coord)
      {
        std::fprintf(file, "vt %s %s\n", number(uv.x).c_str(), number(uv.y).c_str());
      }
    }
  }
  int material = -1;
  // Each written triangle has its own three vt lines, in the same order and with the same skipping
  // of removed ones. The first face therefore uses 1 to 3 and the second 4 to 6.
  int texIndex = 1;
  for (const Triangle& t : triangles)
  {
    if (t.removed)
    {
      continue;
    }
    // Writes usemtl only where the material changes from the previous face; an index of -1 writes
    // no line.
    if (t.material_index != material)
    {
      material = t.material_index;
      if (material >= 0 && static_cast<std::size_t>(material) < materials.size())
      {
        std::fprintf(file, "usemtl %s\n", materials[material].c_str());
      }
    }
    if (withTexture)
    {
      std::fprintf(file, "f %d/%d %d/%d %d/%d\n", t.vertex_index[0] + 1, texIndex, t.vertex_index[1] + 1, texIndex + 1,
        t.vertex_index[2] + 1, texIndex + 2);
      texIndex += 3;
    }
    else
    {
      std::fprintf(file, "f %d %d %d\n", t.vertex_index[0] + 1, t.vertex_index[1] + 1, t.vertex_index[2] + 1);
    }
  }
  // Read before fclose, after which the stream may not be used. fclose stands first in the
  // condition below, so the file is closed even after a write error, and its own result reveals a
  // failed final flush.
  const bool written = !std::ferror(file);
  if (std::fclose(file) != 0 || !written)
  {
    std::printf("write_obj: could not write all of data file \"%s\".\n", path);
    return false;
  }
  return true;
}
} // namespace Simplify
