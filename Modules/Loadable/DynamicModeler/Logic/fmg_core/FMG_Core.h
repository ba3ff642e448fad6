#ifndef FMG_Core_h
#define FMG_Core_h

// Triangle mesh of the fast-marching geodesics library: reference-counted
// vertices and faces held in index tables, face-to-face connectivity and the
// iterators that walk around a vertex (across the mesh boundary too).
//
// Internal checks print "Error in file <path> line <n>." on the standard
// error stream and go on; nothing throws and nothing aborts. Accessors never
// read outside their tables: an index that fails its check gives none.

#include "vtkTarnelDynamicModelerModuleLogicExport.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <vector>

namespace FMG
{
/// Prints the library's check message for \a file and \a line.
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT void ReportFailedCheck(const char* file, int line);
} // namespace FMG

#define FMG_ASSERT(condition)                     \
  do                                              \
  {                                               \
    if (!(condition))                             \
    {                                             \
      FMG::ReportFailedCheck(__FILE__, __LINE__); \
    }                                             \
  } while (false)

namespace FMG
{
class FMG_Face;
class FMG_Mesh;
class FMG_Vertex;

/// A hand-held reference count (0 at creation).
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT FMG_SmartCounter
{
public:
  FMG_SmartCounter() = default;
  FMG_SmartCounter(const FMG_SmartCounter&)
    : ReferenceCounter(0)
  {
  }
  FMG_SmartCounter& operator=(const FMG_SmartCounter&) { return *this; }
  virtual ~FMG_SmartCounter();

  // Counted for every face corner of every surface: defined here so that
  // they inline.
  void UseIt()
  {
    FMG_ASSERT(this->ReferenceCounter <= 50000);
    ++this->ReferenceCounter;
  }
  void ReleaseIt()
  {
    FMG_ASSERT(this->ReferenceCounter >= 1);
    --this->ReferenceCounter;
  }
  bool NoLongerUsed() const
  {
    FMG_ASSERT(this->ReferenceCounter >= 0);
    return this->ReferenceCounter == 0;
  }
  std::int64_t GetReferenceCounter() const { return this->ReferenceCounter; }

  /// Releases \a object and deletes it when nobody uses it any more; true
  /// when it was deleted. An object made in a block of the mesh
  /// (FMG_Mesh::CreateVertices, CreateFaces) is destroyed in place and its
  /// block freed with the block's last object.
  static bool CheckAndDelete(FMG_SmartCounter* object);
  /// Whether the object was made in a block of the mesh.
  bool IsInBlock() const { return this->InBlock; }

private:
  friend class FMG_Mesh;
  // A use count far above the 50000 that UseIt checks against fits.
  std::int32_t ReferenceCounter = 0;
  bool InBlock = false;
};

/// A fixed-size vector of N values.
template <int N, typename T>
class FMG_VectorStatic
{
public:
  FMG_VectorStatic()
  {
    for (int i = 0; i < N; ++i)
    {
      this->Coords[i] = T(0);
    }
  }
  T& operator[](int i) { return this->Coords[i]; }
  const T& operator[](int i) const { return this->Coords[i]; }
  T* GetData() { return this->Coords; }
  const T* GetData() const { return this->Coords; }

protected:
  T Coords[N];
};

/// Three doubles with the usual vector operations.
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT FMG_Vector3D : public FMG_VectorStatic<3, double>
{
public:
  FMG_Vector3D() = default;
  FMG_Vector3D(double x, double y, double z)
  {
    this->Coords[0] = x;
    this->Coords[1] = y;
    this->Coords[2] = z;
  }
  FMG_Vector3D(const FMG_Vector3D&) = default;
  FMG_Vector3D& operator=(const FMG_Vector3D&) = default;
  virtual ~FMG_Vector3D() = default;

  void SetCoord(double x, double y, double z)
  {
    this->Coords[0] = x;
    this->Coords[1] = y;
    this->Coords[2] = z;
  }
  FMG_Vector3D operator+(const FMG_Vector3D& v) const
  {
    return FMG_Vector3D(this->Coords[0] + v[0], this->Coords[1] + v[1], this->Coords[2] + v[2]);
  }
  FMG_Vector3D operator-(const FMG_Vector3D& v) const
  {
    return FMG_Vector3D(this->Coords[0] - v[0], this->Coords[1] - v[1], this->Coords[2] - v[2]);
  }
  FMG_Vector3D operator-() const { return FMG_Vector3D(-this->Coords[0], -this->Coords[1], -this->Coords[2]); }
  FMG_Vector3D operator*(double s) const
  {
    return FMG_Vector3D(this->Coords[0] * s, this->Coords[1] * s, this->Coords[2] * s);
  }
  FMG_Vector3D operator/(double s) const
  {
    return FMG_Vector3D(this->Coords[0] / s, this->Coords[1] / s, this->Coords[2] / s);
  }
  FMG_Vector3D& operator+=(const FMG_Vector3D& v)
  {
    for (int i = 0; i < 3; ++i)
    {
      this->Coords[i] += v[i];
    }
    return *this;
  }
  FMG_Vector3D& operator-=(const FMG_Vector3D& v)
  {
    for (int i = 0; i < 3; ++i)
    {
      this->Coords[i] -= v[i];
    }
    return *this;
  }
  FMG_Vector3D& operator*=(double s)
  {
    for (int i = 0; i < 3; ++i)
    {
      this->Coords[i] *= s;
    }
    return *this;
  }
  FMG_Vector3D& operator/=(double s)
  {
    for (int i = 0; i < 3; ++i)
    {
      this->Coords[i] /= s;
    }
    return *this;
  }
  bool operator==(const FMG_Vector3D& v) const
  {
    return this->Coords[0] == v[0] && this->Coords[1] == v[1] && this->Coords[2] == v[2];
  }
  /// Dot product.
  double operator*(const FMG_Vector3D& v) const
  {
    return this->Coords[0] * v[0] + this->Coords[1] * v[1] + this->Coords[2] * v[2];
  }
  /// Cross product.
  FMG_Vector3D operator^(const FMG_Vector3D& v) const
  {
    return FMG_Vector3D(this->Coords[1] * v[2] - this->Coords[2] * v[1],
      this->Coords[2] * v[0] - this->Coords[0] * v[2], this->Coords[0] * v[1] - this->Coords[1] * v[0]);
  }
  double SquareNorm() const { return (*this) * (*this); }
  double Norm() const { return std::sqrt(this->SquareNorm()); }
  /// Makes the vector of unit length; one of length 0 is left as it is.
  void Normalize()
  {
    const double norm = this->Norm();
    if (norm > 0.0)
    {
      (*this) /= norm;
    }
  }
};

class FMG_FaceIterator;
class FMG_VertexIterator;

/// A mesh vertex: position, normal, curvature data, one face that holds it
/// (not counted) and its index in the mesh's vertex table.
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT FMG_Vertex : public FMG_SmartCounter
{
public:
  FMG_Vertex();
  ~FMG_Vertex() override;
  /// Copies the geometry, curvature data and id; the face becomes none.
  virtual FMG_Vertex& operator=(const FMG_Vertex& other);

  FMG_Vector3D& GetPosition() { return this->Position; }
  const FMG_Vector3D& GetPosition() const { return this->Position; }
  void SetPosition(const FMG_Vector3D& position) { this->Position = position; }
  FMG_Vector3D& GetNormal() { return this->Normal; }
  void SetNormal(const FMG_Vector3D& normal) { this->Normal = normal; }
  FMG_Vector3D& GetMinCurvDirection() { return this->MinCurvDirection; }
  FMG_Vector3D& GetMaxCurvDirection() { return this->MaxCurvDirection; }
  double GetMinCurv() const { return this->MinCurv; }
  double GetMaxCurv() const { return this->MaxCurv; }

  void SetFace(FMG_Face* face) { this->Face = face; }
  FMG_Face* GetFace() const { return this->Face; }
  std::uint64_t GetID() const { return this->ID; }
  void SetID(std::uint64_t id) { this->ID = id; }
  /// Optional attached object, released by the destructor.
  void SetUserData(FMG_SmartCounter* data);

  FMG_FaceIterator BeginFaceIterator();
  FMG_FaceIterator EndFaceIterator();
  FMG_VertexIterator BeginVertexIterator();
  FMG_VertexIterator EndVertexIterator();

  /// The faces left and right of the edge to \a other (both none when it is
  /// not a neighbour).
  void GetFaces(const FMG_Vertex* other, FMG_Face*& left, FMG_Face*& right);
  /// Number of positions of the vertex iterator.
  std::uint32_t GetNumberNeighbor();
  bool IsBoundaryVertex();

  // Geometry (mesh geometry and editing operations).
  void BuildRawNormal();
  void BuildCurvatureData();
  double ComputeNormalAndCurvature(double& area);
  void ComputeCurvatureDirections(double area);
  /// Sum of all vertex areas computed by ComputeNormalAndCurvature so far.
  static double rTotalArea_;

protected:
  /// Cotangent weight of the edge from this vertex to \a neighbor with the
  /// third vertices \a left and \a right of its two faces.
  double CotangentWeight(FMG_Vertex* neighbor, FMG_Vertex* left, FMG_Vertex* right);

  FMG_Vector3D Position;
  FMG_Vector3D Normal;
  FMG_Vector3D MinCurvDirection;
  FMG_Vector3D MaxCurvDirection;
  double MinCurv = 0.0;
  double MaxCurv = 0.0;
  double Extra1 = 0.0;
  double Extra2 = 0.0;
  FMG_Face* Face = nullptr;
  std::uint64_t ID = 0;
  FMG_SmartCounter* UserData = nullptr;

private:
  FMG_Vertex(const FMG_Vertex&) = delete;
};

/// A triangle: three counted vertices and three uncounted neighbours,
/// neighbour i lying across the edge opposite vertex i.
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT FMG_Face : public FMG_SmartCounter
{
public:
  FMG_Face() = default;
  ~FMG_Face() override;
  /// Copies only the id.
  virtual FMG_Face& operator=(const FMG_Face& other);

  void SetVertex(FMG_Vertex* a, FMG_Vertex* b, FMG_Vertex* c);
  void SetVertex(FMG_Vertex* vertex, std::uint32_t i);
  // The lookups below run for every face the marching and the walks around
  // a vertex visit: they are defined here so that they inline.
  FMG_Vertex* GetVertex(std::uint32_t i) const
  {
    FMG_ASSERT(i <= 2);
    return i <= 2 ? this->Vertices[i] : nullptr;
  }
  FMG_Face* GetFaceNeighbor(std::uint32_t i) const
  {
    FMG_ASSERT(i <= 2);
    return i <= 2 ? this->Neighbors[i] : nullptr;
  }
  void SetFaceNeighbor(FMG_Face* face, std::uint32_t i)
  {
    FMG_ASSERT(i <= 2);
    if (i <= 2)
    {
      this->Neighbors[i] = face;
    }
  }
  /// The neighbour across the edge \a a – \a b (none when they are not both
  /// vertices of the face).
  FMG_Face* GetFaceNeighbor(const FMG_Vertex* a, const FMG_Vertex* b) const
  {
    for (int i = 0; i < 3; ++i)
    {
      if (this->Vertices[i] != a && this->Vertices[i] != b)
      {
        const FMG_Vertex* v1 = this->Vertices[(i + 1) % 3];
        const FMG_Vertex* v2 = this->Vertices[(i + 2) % 3];
        if ((v1 == a && v2 == b) || (v1 == b && v2 == a))
        {
          return this->Neighbors[i];
        }
        return nullptr;
      }
    }
    return nullptr;
  }
  /// The vertex that is neither \a a nor \a b; none when there is none.
  FMG_Vertex* GetVertex(const FMG_Vertex* a, const FMG_Vertex* b) const
  {
    for (FMG_Vertex* vertex : this->Vertices)
    {
      if (vertex != a && vertex != b)
      {
        return vertex;
      }
    }
    return nullptr;
  }
  /// Index of \a vertex in the face, or -1.
  int GetVertexIndex(const FMG_Vertex* vertex) const
  {
    for (int i = 0; i < 3; ++i)
    {
      if (this->Vertices[i] == vertex)
      {
        return i;
      }
    }
    return -1;
  }
  /// Index of the neighbour slot holding \a face, or -1.
  int GetNeighborIndex(const FMG_Face* face) const;
  std::uint64_t GetID() const { return this->ID; }
  void SetID(std::uint64_t id) { this->ID = id; }

  double GetArea() const;
  FMG_Vector3D ComputeNormal() const;

protected:
  FMG_Vertex* Vertices[3] = { nullptr, nullptr, nullptr };
  FMG_Face* Neighbors[3] = { nullptr, nullptr, nullptr };
  std::uint64_t ID = 0;

private:
  FMG_Face(const FMG_Face&) = delete;
};

/// Where a walk around \a origin starts: its face, with in \a next the
/// vertex that follows \a origin in that face; none (and no next vertex)
/// when \a origin has no face or, with the check message, is not in it.
inline FMG_Face* FMG_WalkStart(FMG_Vertex* origin, FMG_Vertex*& next)
{
  next = nullptr;
  FMG_Face* face = origin ? origin->GetFace() : nullptr;
  if (!face)
  {
    return nullptr;
  }
  const int index = face->GetVertexIndex(origin);
  FMG_ASSERT(index >= 0);
  if (index < 0)
  {
    return nullptr;
  }
  next = face->GetVertex(static_cast<std::uint32_t>((index + 1) % 3));
  return face;
}

/// Walks the faces around a vertex.
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT FMG_FaceIterator
{
public:
  FMG_FaceIterator() = default;
  explicit FMG_FaceIterator(FMG_Vertex* origin)
  {
    this->Face = FMG_WalkStart(origin, this->Left);
    this->Origin = this->Face ? origin : nullptr;
  }
  FMG_Face* operator*() const { return this->Face; }
  /// The marching walks the faces around every vertex it updates: the step
  /// to the next face of the fan is inline, the turn at a boundary, the end
  /// and the checks are in Advance.
  FMG_FaceIterator& operator++()
  {
    if (this->Face && this->Left && this->Origin && this->Steps < MaximumSteps)
    {
      const int leftIndex = this->Face->GetVertexIndex(this->Left);
      FMG_Face* next = leftIndex >= 0 ? this->Face->GetFaceNeighbor(static_cast<std::uint32_t>(leftIndex)) : nullptr;
      if (next && next != this->Origin->GetFace())
      {
        FMG_Vertex* newLeft = this->Face->GetVertex(this->Origin, this->Left);
        FMG_ASSERT(newLeft != nullptr);
        ++this->Steps;
        this->Face = next;
        this->Left = newLeft;
        return *this;
      }
    }
    return this->Advance();
  }
  /// A walk around one vertex never takes more steps than this: it guards
  /// against meshes whose connectivity loops without returning to the start.
  static constexpr std::uint32_t MaximumSteps = 100000;
  bool operator==(const FMG_FaceIterator& other) const
  {
    return this->Face == other.Face && this->Origin == other.Origin && this->Left == other.Left &&
           this->Steps == other.Steps;
  }
  bool operator!=(const FMG_FaceIterator& other) const { return !(*this == other); }
  FMG_Vertex* GetLeftVertex() const { return this->Left; }
  FMG_Vertex* GetRightVertex() const;

private:
  FMG_FaceIterator& Advance();
  void MakeEnd() { *this = FMG_FaceIterator(); }
  FMG_Face* Face = nullptr;
  FMG_Vertex* Origin = nullptr;
  FMG_Vertex* Left = nullptr;
  std::uint32_t Steps = 0;
};

/// Walks the neighbours around a vertex; at a boundary it yields the last
/// neighbour of the fan too, then goes on from the other side.
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT FMG_VertexIterator
{
public:
  FMG_VertexIterator() = default;
  explicit FMG_VertexIterator(FMG_Vertex* origin)
  {
    this->Face = FMG_WalkStart(origin, this->Direction);
    this->Origin = this->Face ? origin : nullptr;
  }
  FMG_Vertex* operator*() const { return this->Direction; }
  /// The step to the next neighbour of the fan is inline (as that of the
  /// face iterator); the walk back at a boundary and the end are in Advance.
  FMG_VertexIterator& operator++()
  {
    if (this->Origin && this->Direction && this->Face && this->Steps < FMG_FaceIterator::MaximumSteps)
    {
      FMG_Vertex* third = this->Face->GetVertex(this->Origin, this->Direction);
      FMG_Face* next = third ? this->Face->GetFaceNeighbor(this->Origin, third) : nullptr;
      if (third && !(next && next == this->Origin->GetFace()))
      {
        ++this->Steps;
        this->PreviousFace = this->Face;
        this->Face = next;
        this->Direction = third;
        return *this;
      }
    }
    return this->Advance();
  }
  bool operator==(const FMG_VertexIterator& other) const
  {
    return this->Face == other.Face && this->Origin == other.Origin && this->Direction == other.Direction &&
           this->PreviousFace == other.PreviousFace && this->Steps == other.Steps;
  }
  bool operator!=(const FMG_VertexIterator& other) const { return !(*this == other); }
  FMG_Face* GetRightFace() const { return this->Face; }
  FMG_Face* GetLeftFace();
  FMG_Vertex* GetRightVertex() const;
  FMG_Vertex* GetLeftVertex();

private:
  FMG_VertexIterator& Advance();
  void MakeEnd() { *this = FMG_VertexIterator(); }
  FMG_Face* Face = nullptr;
  FMG_Vertex* Origin = nullptr;
  FMG_Vertex* Direction = nullptr;
  FMG_Face* PreviousFace = nullptr;
  std::uint32_t Steps = 0;
};

/// A triangle mesh: vertex and face tables holding one counted reference to
/// each stored object.
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT FMG_Mesh
{
public:
  FMG_Mesh() = default;
  virtual ~FMG_Mesh();
  virtual FMG_Mesh& operator=(const FMG_Mesh& other);
  virtual FMG_Vertex* GetRandomVertex();
  /// A new, uncounted vertex (face) of the mesh's kind.
  virtual FMG_Vertex* CreateNewVertex();
  virtual FMG_Face* CreateNewFace();

  /// Fills the \a count slots from \a first on with new vertices (faces) of
  /// the mesh's kind, as CreateNewVertex (CreateNewFace) and SetVertex
  /// (SetFace) one by one would, but made together in large blocks: one
  /// allocation for thousands of objects, which stay side by side in memory.
  /// They are counted and released like any other. \a initialize, when
  /// given, is called with each slot index and its new object once stored,
  /// while the object's memory is at hand.
  void CreateVertices(std::uint32_t first, std::uint32_t count,
    const std::function<void(std::uint32_t, FMG_Vertex*)>& initialize = nullptr);
  void CreateFaces(std::uint32_t first, std::uint32_t count,
    const std::function<void(std::uint32_t, FMG_Face*)>& initialize = nullptr);

  void SetNbrVertex(std::uint32_t n);
  std::uint32_t GetNbrVertex() const { return static_cast<std::uint32_t>(this->Vertices.size()); }
  void SetNbrFace(std::uint32_t n);
  std::uint32_t GetNbrFace() const { return static_cast<std::uint32_t>(this->Faces.size()); }
  void SetVertex(std::uint32_t i, FMG_Vertex* vertex);
  void SetFace(std::uint32_t i, FMG_Face* face);
  FMG_Vertex* GetVertex(std::uint32_t i) const;
  FMG_Face* GetFace(std::uint32_t i) const;

  /// Fills every face's neighbours.
  void BuildConnectivity();

  /// A class-wide mesh pointer, part of the library's interface; none by
  /// default, and no operation of the library sets or reads it.
  static FMG_Mesh* pStaticThis_;

  // Geometry and editing.
  double GetArea() const;
  double GetBoundingRadius() const;
  void GetBoundingBox(FMG_Vector3D& min, FMG_Vector3D& max) const;
  FMG_Vector3D GetBarycenter() const;
  void ScaleVertex(double s);
  void TranslateVertex(const FMG_Vector3D& v);
  void BuildRawNormal();
  void BuildCurvatureData();
  void FlipOrientation();
  void ReOrientNormals();
  void FlipNormals();
  void ReOrientMesh(FMG_Face* start);
  void ExtractBoundary(FMG_Vertex* start, std::vector<FMG_Vertex*>& boundary,
    std::map<std::uint64_t, FMG_Vertex*>* visited = nullptr);
  void ExtractAllBoundaries(std::vector<std::vector<FMG_Vertex*>>& boundaries);
  /// Sum of the perimeters of all boundary loops; \a count gets the number
  /// of loops.
  double GetPerimeter(std::uint32_t& count);
  /// Length of the polyline \a boundary, closed or not.
  static double GetPerimeter(const std::vector<FMG_Vertex*>& boundary, bool closed);
  FMG_Vertex* InsertVertexInFace(FMG_Face* face, double a, double b, double c);
  FMG_Vertex* InsertVertexInEdge(FMG_Vertex* vertexA, FMG_Vertex* vertexB, double t, bool& created);
  static void IterateConnectedComponent_Vertex(FMG_Vertex* start, const std::function<void(FMG_Vertex*)>& function);
  static void IterateConnectedComponent_Face(FMG_Face* start, const std::function<void(FMG_Face*)>& function);
  /// Checks the tables and the connectivity; prints messages only. Returns
  /// whether everything held.
  bool CheckIntegrity() const;

protected:
  /// The size of the vertex (face) objects of the mesh's kind, and one made
  /// in place at \a memory: what CreateVertices (CreateFaces) makes.
  virtual std::size_t GetVertexObjectSize() const;
  virtual FMG_Vertex* ConstructVertex(void* memory) const;
  virtual std::size_t GetFaceObjectSize() const;
  virtual FMG_Face* ConstructFace(void* memory) const;

  std::vector<FMG_Vertex*> Vertices;
  std::vector<FMG_Face*> Faces;

private:
  FMG_Mesh(const FMG_Mesh&) = delete;
};
} // namespace FMG

#endif
