#ifndef Simplify_h
#define Simplify_h

// A fast quadric-error mesh simplifier: reads a triangle mesh from an OBJ
// file, removes triangles by collapsing edges whose quadric error is small,
// and writes the result as an OBJ file.
//
// The mesh lives in the module-level lists below, so one model is handled
// at a time per process: load_obj, then simplify_mesh or
// simplify_mesh_lossless, then write_obj. Callers that may run concurrently
// hold Simplify::Lock() for the whole sequence.
//
// Each pass of simplify_mesh admits the edges whose cached error lies under
// a threshold that grows from pass to pass, collapses at most one edge per
// triangle and skips triangles that an earlier collapse of the same pass
// changed; the vertex-to-triangle references are rebuilt every fifth pass.

#include <cmath>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

struct vec3f
{
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  vec3f() = default;
  vec3f(double a, double b, double c)
    : x(a)
    , y(b)
    , z(c)
  {
  }
  vec3f operator+(const vec3f& other) const { return vec3f(x + other.x, y + other.y, z + other.z); }
  vec3f operator-(const vec3f& other) const { return vec3f(x - other.x, y - other.y, z - other.z); }
  vec3f operator*(double factor) const { return vec3f(x * factor, y * factor, z * factor); }
  double dot(const vec3f& other) const { return x * other.x + y * other.y + z * other.z; }
  vec3f cross(const vec3f& other) const
  {
    return vec3f(y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x);
  }
  double length() const { return std::sqrt(x * x + y * y + z * z); }
  /// Divides by the length; a vector of length zero stays zero.
  vec3f normalized() const
  {
    const double norm = this->length();
    return norm > 0.0 ? vec3f(x / norm, y / norm, z / norm) : vec3f();
  }
};

/// A symmetric 4x4 matrix kept as its upper triangle, row by row.
struct SymetricMatrix
{
  double m[10] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };

  SymetricMatrix() = default;
  /// The quadric of the plane a*x + b*y + c*z + d = 0.
  SymetricMatrix(double a, double b, double c, double d)
  {
    m[0] = a * a;
    m[1] = a * b;
    m[2] = a * c;
    m[3] = a * d;
    m[4] = b * b;
    m[5] = b * c;
    m[6] = b * d;
    m[7] = c * c;
    m[8] = c * d;
    m[9] = d * d;
  }
  double operator[](int i) const { return m[i]; }
  /// Determinant of the 3x3 matrix made of the given elements.
  double det(int a11, int a12, int a13, int a21, int a22, int a23, int a31, int a32, int a33) const
  {
    return m[a11] * m[a22] * m[a33] + m[a13] * m[a21] * m[a32] + m[a12] * m[a23] * m[a31] - m[a13] * m[a22] * m[a31] -
           m[a11] * m[a23] * m[a32] - m[a12] * m[a21] * m[a33];
  }
  SymetricMatrix operator+(const SymetricMatrix& other) const
  {
    SymetricMatrix sum;
    for (int i = 0; i < 10; ++i)
    {
      sum.m[i] = m[i] + other.m[i];
    }
    return sum;
  }
  SymetricMatrix& operator+=(const SymetricMatrix& other)
  {
    for (int i = 0; i < 10; ++i)
    {
      m[i] += other.m[i];
    }
    return *this;
  }
};

/// Barycentric coordinates (u, v, w) of p in the triangle a, b, c.
vec3f barycentric(const vec3f& p, const vec3f& a, const vec3f& b, const vec3f& c);
/// The attribute at p interpolated from the corner attributes.
vec3f interpolate(const vec3f& p, const vec3f& a, const vec3f& b, const vec3f& c, const vec3f attrs[3]);
/// y when y < x, else x.
double min(double x, double y);

namespace Simplify
{
/// Attribute bit of a triangle that carries texture coordinates.
enum Attributes
{
  TEXCOORD = 4
};

struct Triangle
{
  int vertex_index[3];
  double edge_error[4]; // corner 0-1, 1-2, 2-0, and the smallest of the three
  int removed;
  int changed;
  int attributes;
  vec3f normal;
  vec3f tex_coord[3];
  int material_index;
};

struct Vertex
{
  vec3f position;
  int first_ref;
  std::size_t ref_count;
  SymetricMatrix quadric;
  int on_border;
};

struct Ref
{
  int triangle_index;
  int corner;
};

extern std::vector<Triangle> triangles;
extern std::vector<Vertex> vertices;
extern std::vector<Ref> refs;
extern std::string mtllib;
extern std::vector<std::string> materials;

/// Serialises the users of the module-level mesh within one process.
std::mutex& Lock();

/// Reads an OBJ file into the module state. Faces of the forms "f v v v",
/// "f v// v// v//", "f v//n v//n v//n", "f v/t/n v/t/n v/t/n" and
/// "f v/t v/t v/t" are read (corners after the third are left out). Returns
/// false, with empty lists and a message, when the file cannot be opened
/// ("File ... not found!" on standard output) or is refused (on standard
/// error): a face of another form, or an index that names no vertex or
/// texture coordinate of the file (indices count from 1).
bool load_obj(const char* path, bool read_tex_coords = false);

/// Simplifies until at most target_triangles triangles remain or 100 passes
/// are done; then compacts the mesh.
void simplify_mesh(int target_triangles, double aggressiveness = 7, bool verbose = false);

/// Collapses only edges of practically zero error, until a pass removes
/// nothing; then compacts the mesh.
void simplify_mesh_lossless(bool verbose = false);

/// Writes the module state as an OBJ file, numbers in the "%g" form, or to
/// full precision (each number reads back exactly) with exact set. Returns
/// false, with a message on standard output, when the file cannot be opened
/// or written completely.
bool write_obj(const char* path, bool exact = false);

/// Rebuilds the references; in pass 0 also the quadrics, normals, edge
/// errors and border flags.
void update_mesh(int pass);
/// Error of collapsing the edge between two vertices; the chosen position
/// goes into position.
double calculate_error(int vertex_a, int vertex_b, vec3f& position);
double vertex_error(const SymetricMatrix& quadric, double x, double y, double z);
/// True when moving the vertex to position would fold or degenerate one of
/// its triangles; fills one removal flag per reference of the vertex.
bool flipped(const vec3f& position, int other_index, const Vertex& vertex, std::vector<int>& removal_flags);
void update_uvs(const Vertex& vertex, const vec3f& position, const std::vector<int>& removal_flags);
void update_triangles(int kept_index, const Vertex& vertex, const std::vector<int>& removal_flags, int& removed_count);
void compact_mesh();
/// Cuts trailing white space in place and returns the text after its
/// leading white space (the first character is never cut).
char* trimwhitespace(char* text);
} // namespace Simplify

#endif
