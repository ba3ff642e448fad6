#ifndef vtkPolygonalSurfaceContourLineInterpolator2_h
#define vtkPolygonalSurfaceContourLineInterpolator2_h

#include "vtkTarnelDynamicModelerModuleLogicExport.h"

#include <vtkPolyDataContourLineInterpolator.h>

class vtkGeodesicPath;
class vtkIdList;

/// \brief Contour line interpolator that makes a contour follow a surface.
///
/// When two consecutive contour nodes lie on the same polygonal surface
/// (placed by a vtkPolygonalSurfacePointPlacer), the segment between them
/// gets the points of the shortest path along the surface, optionally
/// lifted by DistanceOffset along the vertex normals. The path comes from
/// Dijkstra's shortest path over the edges (geodesic method 0, default) or
/// from the fast-marching geodesic path (any other method), the latter
/// through mesh vertices (interpolation order 0) or through points on mesh
/// edges (order 1, default).
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT vtkPolygonalSurfaceContourLineInterpolator2
  : public vtkPolyDataContourLineInterpolator
{
public:
  static vtkPolygonalSurfaceContourLineInterpolator2* New();
  vtkTypeMacro(vtkPolygonalSurfaceContourLineInterpolator2, vtkPolyDataContourLineInterpolator);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Fills the intermediate points of node idx1 (the segment to idx2). 1
  /// when done or nothing to do, 0 when a node has no surface vertex.
  int InterpolateLine(vtkRenderer* renderer, vtkContourRepresentation* rep, int idx1, int idx2) override;
  /// Does nothing; returns 0.
  int UpdateNode(vtkRenderer*, vtkContourRepresentation*, double*, int) override;

  /// 0 or 1 (fast marching only): path through vertices or edge points.
  virtual void SetInterpolationOrder(int order);
  virtual int GetInterpolationOrderMinValue() { return 0; }
  virtual int GetInterpolationOrderMaxValue() { return 1; }
  virtual int GetInterpolationOrder() { return this->InterpolationOrder; }

  virtual void SetGeodesicMethodToDijkstra() { this->SetGeodesicMethod(0); }
  virtual void SetGeodesicMethodToFastMarching() { this->SetGeodesicMethod(1); }
  virtual int GetGeodesicMethod() { return this->GeodesicMethod; }
  /// 0: Dijkstra; any other value: fast marching. A change replaces the
  /// path filter.
  virtual void SetGeodesicMethod(int method);

  /// Height above the surface, along the vertex normals, of the
  /// intermediate points.
  virtual void SetDistanceOffset(double offset);
  virtual double GetDistanceOffset() { return this->DistanceOffset; }

  /// The surface point ids of the whole contour: per node its own id, then
  /// the ids of its intermediate points.
  void GetContourPointIds(vtkContourRepresentation* rep, vtkIdList* ids);

protected:
  vtkPolygonalSurfaceContourLineInterpolator2();
  ~vtkPolygonalSurfaceContourLineInterpolator2() override;

  double DistanceOffset = 0.0;
  int GeodesicMethod = 0;
  int InterpolationOrder = 1;
  vtkIdType LastInterpolatedVertexIds[2] = { -1, -1 };
  vtkGeodesicPath* GeodesicPath = nullptr;

private:
  vtkPolygonalSurfaceContourLineInterpolator2(const vtkPolygonalSurfaceContourLineInterpolator2&) = delete;
  void operator=(const vtkPolygonalSurfaceContourLineInterpolator2&) = delete;
};

#endif
