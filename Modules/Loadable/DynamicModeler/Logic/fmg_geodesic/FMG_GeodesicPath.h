#ifndef FMG_GeodesicPath_h
#define FMG_GeodesicPath_h

// Shortest path on a marched mesh: from a vertex down the distance field to
// the start vertices, in small steps inside each face, hopping from face to
// face where the path crosses an edge. Every recorded point lies on an edge
// (or at a vertex).

#include "FMG_GeodesicMesh.h"

#include <list>
#include <vector>

namespace FMG
{
/// A point of the path: Coord·Vertex1 + (1 - Coord)·Vertex2, with the face
/// the path goes on in.
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT FMG_GeodesicPoint
{
public:
  FMG_GeodesicPoint(FMG_GeodesicVertex* vertex1, FMG_GeodesicVertex* vertex2, double coord);
  virtual ~FMG_GeodesicPoint();

  FMG_GeodesicVertex* GetVertex1() const { return this->Vertex1; }
  FMG_GeodesicVertex* GetVertex2() const { return this->Vertex2; }
  double GetCoord() const { return this->Coord; }
  void SetCoord(double coord);
  FMG_GeodesicFace* GetCurFace() const { return this->CurFace; }
  void SetCurFace(FMG_GeodesicFace* face) { this->CurFace = face; }
  std::vector<FMG_Vector3D>& GetSubPointsList() { return this->SubPoints; }
  FMG_Vector3D GetPosition() const;

private:
  FMG_GeodesicPoint(const FMG_GeodesicPoint&) = delete;
  FMG_GeodesicPoint& operator=(const FMG_GeodesicPoint&) = delete;
  FMG_GeodesicVertex* Vertex1 = nullptr;
  FMG_GeodesicVertex* Vertex2 = nullptr;
  double Coord = 1.0;
  FMG_GeodesicFace* CurFace = nullptr;
  std::vector<FMG_Vector3D> SubPoints;
};

class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT FMG_GeodesicPath
{
public:
  FMG_GeodesicPath() = default;
  virtual ~FMG_GeodesicPath();

  void ResetPath();
  void InitPath(FMG_GeodesicVertex& vertex);
  void AddVertexToPath(FMG_GeodesicVertex& vertex);
  /// One tracing step; true when the path is finished.
  bool AddNewPoint();
  /// Traces from \a vertex: at most maxSteps + 2 points.
  void ComputePath(FMG_GeodesicVertex& vertex, std::uint64_t maxSteps);
  /// Shortens the traced path without leaving the faces it crosses: each
  /// point between the first and the last moves along its edge to where the
  /// path through its two neighbours is shortest (their straight line, the
  /// two faces unfolded), sweep after sweep (at most \a maxSweeps) until the
  /// path no longer shortens. The descent of the marched distances bends
  /// with their first-order errors; the shortened path is the shortest
  /// through the same faces. Returns the length it gained.
  double StraightenPath(int maxSweeps = 200);
  /// Length of the polyline through the path's points.
  double GetPathLength() const;

  std::list<FMG_GeodesicPoint*>& GetPathPoints() { return this->Points; }
  void SetStepSize(double step) { this->StepSize = step; }

private:
  FMG_GeodesicPath(const FMG_GeodesicPath&) = delete;
  FMG_GeodesicPath& operator=(const FMG_GeodesicPath&) = delete;
  /// Appends the point (e1, e2, coord) reached on edge e1 – e2 of the
  /// current face and moves into the face across that edge.
  bool CrossEdge(FMG_GeodesicVertex* e1, FMG_GeodesicVertex* e2, double coord);
  bool SnapToVertex(FMG_GeodesicPoint* point, FMG_GeodesicVertex* a, FMG_GeodesicVertex* b, FMG_GeodesicVertex* c);

  std::list<FMG_GeodesicPoint*> Points;
  FMG_GeodesicFace* CurrentFace = nullptr;
  FMG_GeodesicFace* PreviousFace = nullptr;
  double StepSize = 0.01;
};
} // namespace FMG

#endif
