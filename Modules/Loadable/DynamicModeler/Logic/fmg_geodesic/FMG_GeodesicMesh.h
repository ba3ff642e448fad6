#ifndef FMG_GeodesicMesh_h
#define FMG_GeodesicMesh_h

// Geodesic distances on a triangle mesh by fast marching: a front of
// vertices ordered by tentative distance grows from the start vertices; each
// step freezes the closest front vertex and updates its neighbours through
// the faces around them (the triangle update of Kimmel and Sethian, obtuse
// triangles unfolded into acute ones).

#include "../fmg_core/FMG_Core.h"

#include <cstddef>
#include <vector>

namespace FMG
{
class FMG_GeodesicFace;
class FMG_GeodesicMesh;
class FMG_GeodesicVertex;
class FMG_TriangularInterpolation_ABC;
class FMG_VoronoiVertex;

/// Marching states of a vertex.
enum FMG_VertexState : std::int32_t
{
  kFar = 0,
  kOpen = 1,
  kDead = 2
};

/// The distance of a vertex no wave has reached.
constexpr double FMG_Infinite = 1e9;

/// One entry of the front: the tentative distance as a float key and the
/// running number of its insertion, which orders entries of equal key (the
/// earliest first; a re-inserted entry goes after all equal keys).
struct FMG_FrontEntry
{
  float Key;
  std::uint64_t Order;
  FMG_GeodesicVertex* Vertex;
};

/// A vertex with its marching data.
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT FMG_GeodesicVertex : public FMG_Vertex
{
public:
  FMG_GeodesicVertex() = default;

  double GetDistance() const { return this->Distance; }
  void SetDistance(double distance) { this->Distance = distance; }
  FMG_VertexState GetState() const { return this->State; }
  void SetState(FMG_VertexState state) { this->State = state; }
  FMG_GeodesicVertex* GetFront() const { return this->Front; }
  void SetFront(FMG_GeodesicVertex* front) { this->Front = front; }
  /// Where the vertex's entry is in the mesh's front (valid while open).
  std::size_t GetFrontPosition() const { return this->FrontPosition; }
  void SetFrontPosition(std::size_t position) { this->FrontPosition = position; }

  void SetStoppingVertex(bool stopping) { this->Stopping = stopping; }
  bool GetIsStoppingVertex() const { return this->Stopping; }

  void AddParameterVertex(FMG_VoronoiVertex* vertex, double value);
  FMG_VoronoiVertex* GetParameterVertex(std::uint32_t i, double& value) const;
  void SetParameterVertex(std::uint32_t i, double value);
  void SetParameterVertex(double a, double b, double c);
  void ResetParameterVertex();

  /// The other fronts that reached this vertex, each with its smallest
  /// offered distance.
  void AddOtherFront(FMG_GeodesicVertex* front, double distance);
  FMG_GeodesicVertex* GetFirstOtherFront(double& distance) const
  {
    distance = this->FirstOtherFrontDistance;
    return this->FirstOtherFront;
  }
  void ResetOtherFronts();

private:
  std::size_t FrontPosition = 0;
  double Distance = FMG_Infinite;
  FMG_VertexState State = kFar;
  FMG_GeodesicVertex* Front = nullptr;
  double ParameterValues[3] = { 0.0, 0.0, 0.0 };
  FMG_VoronoiVertex* ParameterVertices[3] = { nullptr, nullptr, nullptr };
  bool Stopping = false;
  FMG_GeodesicVertex* FirstOtherFront = nullptr;
  double FirstOtherFrontDistance = FMG_Infinite;
  FMG_GeodesicVertex* SecondOtherFront = nullptr;
  double SecondOtherFrontDistance = FMG_Infinite;
};

/// A face with the interpolation of the distance inside it (path tracing).
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT FMG_GeodesicFace : public FMG_Face
{
public:
  FMG_GeodesicFace() = default;
  ~FMG_GeodesicFace() override;

  FMG_GeodesicVertex* GetGeodesicVertex(std::uint32_t i) const
  {
    return static_cast<FMG_GeodesicVertex*>(this->GetVertex(i));
  }
  /// Makes (or sets up again) the interpolation of the kind that
  /// TriangulationInterpolationType_ names.
  void SetUpTriangularInterpolation();
  /// Gradient of the distance at barycentric (x, y) of \a a and \a b;
  /// false without an interpolation.
  bool ComputeGradient(FMG_GeodesicVertex* a, FMG_GeodesicVertex* b, FMG_GeodesicVertex* c, double x, double y,
    double& dx, double& dy);
  FMG_TriangularInterpolation_ABC* GetTriangularInterpolation() const { return this->Interpolation; }

  /// 0 linear, 1 quadratic (default), 2 none.
  static std::int32_t TriangulationInterpolationType_;

private:
  FMG_TriangularInterpolation_ABC* Interpolation = nullptr;
};

/// The mesh that is marched.
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT FMG_GeodesicMesh : public FMG_Mesh
{
public:
  using WeightCallback = double (*)(FMG_GeodesicVertex& vertex, void* data);
  using StopCallback = bool (*)(FMG_GeodesicVertex& vertex, void* data);
  using NewDeadVertexCallback = void (*)(FMG_GeodesicVertex& vertex);
  using VertexInsertionCallback = bool (*)(FMG_GeodesicVertex& vertex, double distance, void* data);

  FMG_GeodesicMesh() = default;
  ~FMG_GeodesicMesh() override;

  FMG_Vertex* GetRandomVertex() override;
  FMG_Vertex* CreateNewVertex() override;
  FMG_Face* CreateNewFace() override;
  virtual void SetCallbackData(void* data) { this->CallbackData = data; }

  /// A random far vertex with a face (\a far true) or any vertex with a
  /// face; none for fewer than 10 vertices.
  FMG_GeodesicVertex* GetRandomVertex(bool far);

  FMG_GeodesicVertex* GetGeodesicVertex(std::uint32_t i) const
  {
    return static_cast<FMG_GeodesicVertex*>(this->GetVertex(i));
  }

  void RegisterWeightCallback(WeightCallback callback) { this->Weight = callback; }
  void RegisterForceStopCallbackFunction(StopCallback callback) { this->Stop = callback; }
  void RegisterNewDeadVertexCallbackFunction(NewDeadVertexCallback callback) { this->NewDeadVertex = callback; }
  void RegisterVertexInsersionCallbackFunction(VertexInsertionCallback callback) { this->VertexInsertion = callback; }
  static double BasicWeightCallback(FMG_GeodesicVertex& vertex, void* data);

  /// Distances infinite, states far, no fronts, empty front queue.
  void ResetGeodesicMesh();
  void ResetParametrizationData();

  /// Puts \a vertex into the front as a start vertex (its own front,
  /// distance 0, open), after any entries of key 0.
  void AddStartVertex(FMG_GeodesicVertex* vertex);
  void SetUpFastMarching(FMG_GeodesicVertex* start = nullptr);
  /// One step; true when the marching is finished.
  bool PerformFastMarchingOneStep();
  void PerformFastMarching(FMG_GeodesicVertex* start);
  void PerformFastMarchingFlush();
  bool IsFastMarchingFinished() const { return this->MarchingEnded; }
  std::size_t GetFrontSize() const { return this->Front.size(); }

  double ComputeVertexDistance(FMG_GeodesicFace& face, FMG_GeodesicVertex& vertex, FMG_GeodesicVertex& vertex1,
    FMG_GeodesicVertex& vertex2, FMG_GeodesicVertex& front);
  FMG_GeodesicVertex* UnfoldTriangle(FMG_GeodesicFace& face, FMG_GeodesicVertex& vertex, FMG_GeodesicVertex& vertex1,
    FMG_GeodesicVertex& vertex2, double& distance, double& dot1, double& dot2);
  static double ComputeUpdate_SethianMethod(double d1, double d2, double a, double b, double dot, double F);

  /// Whether obtuse triangles are unfolded (default true).
  static bool bUseUnfolding_;

protected:
  std::size_t GetVertexObjectSize() const override;
  FMG_Vertex* ConstructVertex(void* memory) const override;
  std::size_t GetFaceObjectSize() const override;
  FMG_Face* ConstructFace(void* memory) const override;

private:
  void InsertIntoFront(FMG_GeodesicVertex* vertex, double distance);
  /// Removes the entry at \a position of the front.
  void RemoveFromFront(std::size_t position);
  /// Gives the entry of \a vertex the key of \a distance, as a removal and
  /// an insertion would.
  void MoveInFront(FMG_GeodesicVertex* vertex, double distance);
  void PlaceInFront(std::size_t position, const FMG_FrontEntry& entry);
  void SiftUp(std::size_t position);
  void SiftDown(std::size_t position);
  /// Distance to \a vertex through \a face with the weight \a F.
  double DistanceThroughFace(FMG_GeodesicFace& face, FMG_GeodesicVertex& vertex, FMG_GeodesicVertex& vertex1,
    FMG_GeodesicVertex& vertex2, FMG_GeodesicVertex& front, double F);
  /// The smallest distance offered to \a w through its faces by the vertices
  /// of \a front.
  double CandidateDistance(FMG_GeodesicVertex* w, FMG_GeodesicVertex* front);

  /// The vertices waiting to be frozen: a heap, smallest key first.
  std::vector<FMG_FrontEntry> Front;
  std::uint64_t FrontInsertions = 0;
  WeightCallback Weight = &FMG_GeodesicMesh::BasicWeightCallback;
  StopCallback Stop = nullptr;
  NewDeadVertexCallback NewDeadVertex = nullptr;
  VertexInsertionCallback VertexInsertion = nullptr;
  bool MarchingBegun = false;
  bool MarchingEnded = false;
  void* CallbackData = nullptr;
};
} // namespace FMG

#endif
