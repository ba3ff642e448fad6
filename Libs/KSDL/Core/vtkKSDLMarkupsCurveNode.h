#ifndef vtkKSDLMarkupsCurveNode_h
#define vtkKSDLMarkupsCurveNode_h

#include "vtkKSDLMarkupsNode.h"

class vtkKSDLModelNode;
class vtkPoints;

/// \brief An open curve through its control points.
///
/// The curve runs through the placed points (preview and defined ones, in
/// order): straight between them (Linear) or as a smooth spline through them
/// (CardinalSpline and KochanekSpline, interpolated with
/// NumberOfPointsPerInterpolatingSegment points per segment). Polynomial and
/// ShortestDistanceOnSurface curves are measured along the straight path
/// between their points here; the surface constraint and its cost function
/// are kept for the views, which draw such curves. The "length" measurement
/// is the world length of the curve.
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
  /// How far from the curve the surface is searched, a fraction of the curve's extent (0 to 1).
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

protected:
  void UpdateMeasurementsInternal() override;

  int CurveType = CardinalSpline;
  int NumberOfPointsPerInterpolatingSegment = 10;
  int SurfaceCostFunctionType = CostFunctionDistance;
  std::string SurfaceDistanceWeightingFunction = "activeScalar";
  double SurfaceConstraintMaximumSearchRadiusTolerance = 0.25;

  vtkKSDLMarkupsCurveNode();
  ~vtkKSDLMarkupsCurveNode() override;

private:
  vtkKSDLMarkupsCurveNode(const vtkKSDLMarkupsCurveNode&) = delete;
  void operator=(const vtkKSDLMarkupsCurveNode&) = delete;
};

#endif
