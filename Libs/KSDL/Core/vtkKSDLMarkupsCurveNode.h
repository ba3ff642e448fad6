#ifndef vtkKSDLMarkupsCurveNode_h
#define vtkKSDLMarkupsCurveNode_h

#include "vtkKSDLMarkupsNode.h"

#include <vtkSmartPointer.h>

#include <array>
#include <memory>
#include <vector>

class vtkDoubleArray;
class vtkKSDLModelNode;
class vtkMatrix4x4;
class vtkPoints;
class vtkPolyData;

/// \brief An open curve through its control points.
///
/// The curve runs through the placed points (preview and defined ones, in
/// order): straight between them (Linear) or as a smooth spline through them
/// (CardinalSpline and KochanekSpline, interpolated with
/// NumberOfPointsPerInterpolatingSegment points per segment). A Polynomial
/// curve runs near its points without passing through each: every curve
/// point comes from a cubic polynomial of the chord-length parameter fitted
/// by weighted least squares to the control points around it (the weights
/// fall smoothly to zero at 15 % of the curve's parameter range on each side,
/// further where fewer than four points lie that close), so that noisy
/// points give a smooth curve. A ShortestDistanceOnSurface
/// curve follows the cheapest path along the edges of its surface
/// constraint model between the mesh points nearest to its control points
/// (straight where a control point lies farther from the surface than the
/// search radius, where the surface does not join two points, or without a
/// surface); the cost of an edge is its length, or that length combined with
/// the weighting function of the surface's point scalars. The "length"
/// measurement is the world length of the curve.
class KSDLCORE_EXPORT vtkKSDLMarkupsCurveNode : public vtkKSDLMarkupsNode
{
public:
  static vtkKSDLMarkupsCurveNode* New();
  vtkTypeMacro(vtkKSDLMarkupsCurveNode, vtkKSDLMarkupsNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "MarkupsCurve"; }
  const char* GetMarkupType() override { return "Curve"; }
  std::string GetTypeDisplayName() override { return "Open Curve"; }
  std::string GetDefaultNodeNamePrefix() override { return "OC"; }
  const char* GetIcon() override { return ":/Icons/MarkupsOpenCurve.png"; }
  const char* GetAddIcon() override { return ":/Icons/MarkupsOpenCurve.png"; }
  const char* GetPlaceAddIcon() override { return ":/Icons/MarkupsOpenCurveMouseModePlace.png"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLMarkupsCurveNode);

  enum CurveTypes
  {
    Linear = 0,
    CardinalSpline,
    KochanekSpline,
    Polynomial,
    ShortestDistanceOnSurface,
    CurveType_Last
  };
  static const char* GetCurveTypeAsString(int type);
  /// -1 for a name that is no curve type.
  static int GetCurveTypeFromString(const char* name);
  vtkGetMacro(CurveType, int);
  void SetCurveType(int type);
  void SetCurveTypeToLinear() { this->SetCurveType(Linear); }
  void SetCurveTypeToCardinalSpline() { this->SetCurveType(CardinalSpline); }
  void SetCurveTypeToKochanekSpline() { this->SetCurveType(KochanekSpline); }
  void SetCurveTypeToPolynomial() { this->SetCurveType(Polynomial); }
  void SetCurveTypeToShortestDistanceOnSurface() { this->SetCurveType(ShortestDistanceOnSurface); }

  /// Whether the curve returns to its first point.
  virtual bool GetCurveClosed() { return false; }

  /// Points of the curve between two control points.
  vtkGetMacro(NumberOfPointsPerInterpolatingSegment, int);
  void SetNumberOfPointsPerInterpolatingSegment(int count);

  /// The model the curve follows (shortest distance on surface).
  static const char* GetSurfaceConstraintReferenceRole() { return "shortestDistanceSurface"; }
  vtkKSDLModelNode* GetSurfaceConstraintNode();
  void SetAndObserveSurfaceConstraintNode(vtkKSDLModelNode* modelNode);
  enum CostFunctionTypes
  {
    CostFunctionDistance = 0,
    CostFunctionAdditive,
    CostFunctionMultiplicative,
    CostFunctionInverseSquared,
    CostFunction_Last
  };
  static const char* GetSurfaceCostFunctionTypeAsString(int type);
  static int GetSurfaceCostFunctionTypeFromString(const char* name);
  vtkGetMacro(SurfaceCostFunctionType, int);
  void SetSurfaceCostFunctionType(int type);
  /// Expression of the scalar weighting the distance ("activeScalar" is the
  /// surface's active scalar).
  const char* GetSurfaceDistanceWeightingFunction() const { return this->SurfaceDistanceWeightingFunction.c_str(); }
  void SetSurfaceDistanceWeightingFunction(const char* function);
  /// How far from a control point the surface is searched, a fraction of
  /// the diagonal of the surface's bounding box (0 to 1).
  vtkGetMacro(SurfaceConstraintMaximumSearchRadiusTolerance, double);
  void SetSurfaceConstraintMaximumSearchRadiusTolerance(double tolerance);

  /// The interpolated curve in world coordinates (refilled; empty with
  /// fewer than two placed points, closed curves repeat no point).
  void GetCurvePointsWorld(vtkPoints* points);
  /// World length of the curve from the curve point \a startIndex to
  /// \a endIndex (-1: the last one; a closed curve includes its closing
  /// segment then).
  double GetCurveLengthWorld(int startIndex = 0, int endIndex = -1);
  /// Makes the control points evenly spaced along the curve, \a spacing mm
  /// apart (the ends are kept on an open curve). False for a spacing that is
  /// not positive or a curve with fewer than two placed points.
  bool ResampleCurveWorld(double spacing);

  /// Fills \a sampledPoints with points \a samplingDistance apart along the
  /// polyline \a originalPoints (with the segment back to its first point
  /// when \a closedCurve), starting at its first point; what is left after
  /// the last whole step is dropped. \a pedigreeIdsArray (when given) gets
  /// for each sample the fractional index of the input points it lies
  /// between (2.25: a quarter of the way from point 2 to point 3). False
  /// when there are fewer than two points or the distance is not positive.
  static bool ResamplePoints(vtkPoints* originalPoints, vtkPoints* sampledPoints, double samplingDistance,
    bool closedCurve, vtkDoubleArray* pedigreeIdsArray = nullptr);

  /// The index among the curve points (GetCurvePointsWorld) of the point at
  /// control point \a controlPointIndex; -1 for a control point that is not
  /// placed or when there is no curve. Curves that do not run through their
  /// control points give the curve point nearest to it.
  vtkIdType GetCurvePointIndexFromControlPointIndex(int controlPointIndex);

  /// The curve in world coordinates: the points of GetCurvePointsWorld on
  /// one polyline (closed curves end at their first point again), with the
  /// point arrays "Tangents", "Normals" and "Binormals" of the
  /// rotation-minimising frame along it, whose first normal is the one
  /// nearest to (0, 0, 1) across the first tangent. The node owns it and
  /// refills the same object at each call.
  vtkPolyData* GetCurveWorld();

  /// The frame of the curve at curve point \a curvePointIndex (of
  /// GetCurveWorld): columns normal, binormal and tangent, translation the
  /// point's position. False (the matrix unchanged) for an index that is no
  /// curve point.
  bool GetCurvePointToWorldTransformAtPointIndex(vtkIdType curvePointIndex, vtkMatrix4x4* curvePointToWorld);

protected:
  void UpdateMeasurementsInternal() override;
  void ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData) override;
  void OnNodeReferenceAdded(const std::string& role, vtkKSDLNode* node) override;
  void OnNodeReferenceRemoved(const std::string& role, vtkKSDLNode* node) override;
  /// The measurements and observers of the curve see a changed surface path.
  void SurfacePathChanged();

  int CurveType = CardinalSpline;
  int NumberOfPointsPerInterpolatingSegment = 10;
  int SurfaceCostFunctionType = CostFunctionDistance;
  std::string SurfaceDistanceWeightingFunction = "activeScalar";
  double SurfaceConstraintMaximumSearchRadiusTolerance = 0.25;

  vtkKSDLMarkupsCurveNode();
  ~vtkKSDLMarkupsCurveNode() override;

private:
#ifndef __VTK_WRAP__
  /// What GetCurveWorld returned last.
  vtkSmartPointer<vtkPolyData> CurveWorld;
  /// The surface's edge graph and the paths found last (kept while the
  /// surface, its transform and the cost settings stay the same).
  struct SurfacePaths;
  std::unique_ptr<SurfacePaths> Paths;
  /// Appends to \a curve the surface path of the placed points (as
  /// GetCurvePointsWorld lists them); false without a usable surface.
  bool AppendSurfacePath(const std::vector<std::array<double, 3>>& placed, bool closed, vtkPoints* curve);
#endif
  vtkKSDLMarkupsCurveNode(const vtkKSDLMarkupsCurveNode&) = delete;
  void operator=(const vtkKSDLMarkupsCurveNode&) = delete;
};

#endif
