#ifndef vtkFastMarchingGeodesicDistance_h
#define vtkFastMarchingGeodesicDistance_h

#include "vtkTarnelDynamicModelerModuleLogicExport.h"

#include "vtkPolyDataGeodesicDistance.h"

#include <vtkTimeStamp.h>

class vtkDataArray;
class vtkGeodesicMeshInternals;
class vtkIdList;

#ifndef __VTK_WRAP__
namespace FMG
{
class FMG_GeodesicMesh;
}
#endif

/// \brief Geodesic distances on a triangle surface by fast marching.
///
/// The output is the input (shallow copy) with a float point array named
/// FieldDataName: each reached point's distance along the surface from the
/// nearest seed, NotVisitedValue for the points the marching did not reach.
/// The marching can stop at a distance (DistanceStopCriterion > 0) or once
/// one of given points is reached (DestinationVertexStopCriterion), can
/// avoid points (ExclusionPointIds) and can weight the speed per point
/// (PropagationWeights). The marched mesh is kept between runs and rebuilt
/// only when the input changes.
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT vtkFastMarchingGeodesicDistance : public vtkPolyDataGeodesicDistance
{
public:
  static vtkFastMarchingGeodesicDistance* New();
  vtkTypeMacro(vtkFastMarchingGeodesicDistance, vtkPolyDataGeodesicDistance);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The event invoked every FastMarchingIterationEventResolution steps.
  enum
  {
    IterationEvent = 10590
  };

  /// Largest distance written by the last run.
  vtkGetMacro(MaximumDistance, float);
  /// Value of the points that the marching did not reach (default -1).
  vtkSetMacro(NotVisitedValue, float);
  vtkGetMacro(NotVisitedValue, float);
  /// Points whose distance is final after the last run.
  vtkGetMacro(NumberOfVisitedPoints, vtkIdType);
  /// The marching stops at the first point frozen at this distance or more;
  /// a value <= 0 sets no limit (default -1).
  vtkSetMacro(DistanceStopCriterion, float);
  vtkGetMacro(DistanceStopCriterion, float);
  /// The marching stops right after one of these points is frozen (used
  /// only without a distance limit).
  virtual void SetDestinationVertexStopCriterion(vtkIdList* ids);
  vtkGetObjectMacro(DestinationVertexStopCriterion, vtkIdList);
  /// Points that never enter the front.
  virtual void SetExclusionPointIds(vtkIdList* ids);
  vtkGetObjectMacro(ExclusionPointIds, vtkIdList);
  /// One weight per point multiplying the edge lengths used to update it;
  /// an array of another length is ignored.
  virtual void SetPropagationWeights(vtkDataArray* weights);
  vtkGetObjectMacro(PropagationWeights, vtkDataArray);

  vtkGetMacro(FastMarchingIterationEventResolution, vtkTypeUInt64);
  vtkGetMacro(IterationIndex, vtkTypeUInt64);

  /// Seeds the front with the seed points.
  virtual void AddSeeds();
  int Compute() override;

#ifndef __VTK_WRAP__
  /// The marched mesh (null before a run or after a rejected input).
  FMG::FMG_GeodesicMesh* GetGeodesicMesh();
#endif

protected:
  vtkFastMarchingGeodesicDistance();
  ~vtkFastMarchingGeodesicDistance() override;

  int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;

  /// Builds the marched mesh from \a input (only when the input is newer)
  /// and resets its marching state; false when the input is rejected.
  bool SetupGeodesicMesh(vtkPolyData* input);
  void SetupCallbacks();
  void CopyDistanceField(vtkPolyData* output);

  friend class vtkGeodesicMeshInternals;
  vtkGeodesicMeshInternals* Internals = nullptr;
  vtkTimeStamp GeodesicMeshBuildTime;
  float MaximumDistance = 0.0f;
  float NotVisitedValue = -1.0f;
  vtkIdType NumberOfVisitedPoints = 0;
  float DistanceStopCriterion = -1.0f;
  vtkIdList* DestinationVertexStopCriterion = nullptr;
  vtkIdList* ExclusionPointIds = nullptr;
  vtkDataArray* PropagationWeights = nullptr;
  vtkTypeUInt64 FastMarchingIterationEventResolution = 100;
  vtkTypeUInt64 IterationIndex = 0;

private:
  vtkFastMarchingGeodesicDistance(const vtkFastMarchingGeodesicDistance&) = delete;
  void operator=(const vtkFastMarchingGeodesicDistance&) = delete;
};

#endif
