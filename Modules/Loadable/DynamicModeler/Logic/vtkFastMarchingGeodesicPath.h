#ifndef vtkFastMarchingGeodesicPath_h
#define vtkFastMarchingGeodesicPath_h

#include "vtkTarnelDynamicModelerModuleLogicExport.h"

#include <vtkGeodesicPath.h>

class vtkFastMarchingGeodesicDistance;
class vtkIdList;

/// \brief Shortest path along a triangle surface from a begin point to the
/// nearest of a set of seed points, as one polyline.
///
/// The distances are marched from the seeds until the begin point's
/// distance is final; the path then descends the distance field from the
/// begin point across the faces. With interpolation order 1 (default) the
/// points lie on mesh edges (FirstOrderPathPointIds holds the nearest and
/// the far vertex of each); with order 0 they are mesh vertices
/// (ZerothOrderPathPointIds).
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT vtkFastMarchingGeodesicPath : public vtkGeodesicPath
{
public:
  static vtkFastMarchingGeodesicPath* New();
  vtkTypeMacro(vtkFastMarchingGeodesicPath, vtkGeodesicPath);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The distance filter, for its other options (weights, exclusions).
  vtkGetObjectMacro(Geodesic, vtkFastMarchingGeodesicDistance);

  /// 0: through mesh vertices; 1: through points on mesh edges.
  virtual void SetInterpolationOrder(int order);
  virtual int GetInterpolationOrderMinValue() { return 0; }
  virtual int GetInterpolationOrderMaxValue() { return 1; }
  vtkGetMacro(InterpolationOrder, int);

  vtkGetObjectMacro(ZerothOrderPathPointIds, vtkIdList);
  vtkGetObjectMacro(FirstOrderPathPointIds, vtkIdList);

  /// Step limit of the tracing: at most this many points plus 2.
  vtkSetMacro(MaximumPathPoints, float);
  vtkGetMacro(MaximumPathPoints, float);

  /// The points the path runs to (given to the distance filter).
  virtual void SetSeeds(vtkIdList* seeds);
  virtual vtkIdList* GetSeeds();

  /// The input point where the path starts.
  vtkSetMacro(BeginPointId, vtkIdType);
  vtkGetMacro(BeginPointId, vtkIdType);

  /// Length of the last output polyline.
  vtkGetMacro(GeodesicLength, double);

  /// Sets the connection on the distance filter too, so that both read the
  /// same surface.
  void SetInputConnection(int port, vtkAlgorithmOutput* input) override;
  void SetInputConnection(vtkAlgorithmOutput* input) override { this->SetInputConnection(0, input); }

  /// Traces the path on the marched mesh into \a output.
  virtual void ComputePath(vtkPolyData* output);

protected:
  vtkFastMarchingGeodesicPath();
  ~vtkFastMarchingGeodesicPath() override;

  int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;

  float MaximumPathPoints = 1e9f;
  double GeodesicLength = 0.0;
  int InterpolationOrder = 1;
  vtkIdList* ZerothOrderPathPointIds = nullptr;
  vtkIdList* FirstOrderPathPointIds = nullptr;
  vtkIdType BeginPointId = -1;
  vtkFastMarchingGeodesicDistance* Geodesic = nullptr;

private:
  vtkFastMarchingGeodesicPath(const vtkFastMarchingGeodesicPath&) = delete;
  void operator=(const vtkFastMarchingGeodesicPath&) = delete;
};

#endif
