#include "vtkKSDLMarkupsCurveNode.h"

#include "vtkKSDLMeasurement.h"
#include "vtkKSDLModelNode.h"

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <algorithm>
#include <array>
#include <vector>

vtkKSDLNodeNewMacro(vtkKSDLMarkupsCurveNode);

namespace
{
const char* const CurveTypeNames[] = { "Linear", "CardinalSpline", "KochanekSpline", "Polynomial",
  "ShortestDistanceOnSurface" };
const char* const CostFunctionNames[] = { "distance", "additive", "multiplicative", "inverseSquared" };


using Point = std::array<double, 3>;

/// Catmull-Rom point between p1 and p2 at t in [0, 1].
Point catmullRom(const Point& p0, const Point& p1, const Point& p2, const Point& p3, double t)
{
  const double t2 = t * t;
  const double t3 = t2 * t;
  Point result;
  for (int i = 0; i < 3; ++i)
  {
    result[i] = 0.5 * ((2.0 * p1[i]) + (-p0[i] + p2[i]) * t + (2.0 * p0[i] - 5.0 * p1[i] + 4.0 * p2[i] - p3[i]) * t2
                       + (-p0[i] + 3.0 * p1[i] - 3.0 * p2[i] + p3[i]) * t3);
  }
  return result;
}

double distance(const Point& a, const Point& b)
{
  return std::sqrt(vtkMath::Distance2BetweenPoints(a.data(), b.data()));
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLMarkupsCurveNode::vtkKSDLMarkupsCurveNode()
{
  vtkNew<vtkKSDLMeasurement> length;
  length->SetName("length");
  length->SetUnits("mm");
  this->AddMeasurement(length);
}

//----------------------------------------------------------------------------
vtkKSDLMarkupsCurveNode::~vtkKSDLMarkupsCurveNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLMarkupsCurveNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "CurveType: " << GetCurveTypeAsString(this->CurveType) << "\n";
  os << indent << "NumberOfPointsPerInterpolatingSegment: " << this->NumberOfPointsPerInterpolatingSegment << "\n";
  os << indent << "SurfaceCostFunctionType: " << GetSurfaceCostFunctionTypeAsString(this->SurfaceCostFunctionType)
     << "\n";
  os << indent << "SurfaceDistanceWeightingFunction: " << this->SurfaceDistanceWeightingFunction << "\n";
  os << indent << "SurfaceConstraintMaximumSearchRadiusTolerance: "
     << this->SurfaceConstraintMaximumSearchRadiusTolerance << "\n";
}

//----------------------------------------------------------------------------
const char* vtkKSDLMarkupsCurveNode::GetCurveTypeAsString(int type)
{
  return type >= 0 && type < CurveType_Last ? CurveTypeNames[type] : "";
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsCurveNode::GetCurveTypeFromString(const char* name)
{
  return vtkKSDLMarkupsNode::GetIndexOfName(CurveTypeNames, static_cast<int>(std::size(CurveTypeNames)), name);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsCurveNode::SetCurveType(int type)
{
  if (type < 0 || type >= CurveType_Last || type == this->CurveType)
  {
    return;
  }
  this->CurveType = type;
  this->UpdateMeasurements();
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsCurveNode::SetNumberOfPointsPerInterpolatingSegment(int count)
{
  count = std::max(1, count);
  if (count == this->NumberOfPointsPerInterpolatingSegment)
  {
    return;
  }
  this->NumberOfPointsPerInterpolatingSegment = count;
  this->UpdateMeasurements();
  this->Modified();
}

//----------------------------------------------------------------------------
vtkKSDLModelNode* vtkKSDLMarkupsCurveNode::GetSurfaceConstraintNode()
{
  return vtkKSDLModelNode::SafeDownCast(this->GetNodeReference(GetSurfaceConstraintReferenceRole()));
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsCurveNode::SetAndObserveSurfaceConstraintNode(vtkKSDLModelNode* modelNode)
{
  this->SetAndObserveNodeReferenceID(GetSurfaceConstraintReferenceRole(), modelNode ? modelNode->GetID() : nullptr);
}

//----------------------------------------------------------------------------
const char* vtkKSDLMarkupsCurveNode::GetSurfaceCostFunctionTypeAsString(int type)
{
  return type >= 0 && type < CostFunction_Last ? CostFunctionNames[type] : "";
}

//----------------------------------------------------------------------------
int vtkKSDLMarkupsCurveNode::GetSurfaceCostFunctionTypeFromString(const char* name)
{
  return vtkKSDLMarkupsNode::GetIndexOfName(CostFunctionNames, static_cast<int>(std::size(CostFunctionNames)), name);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsCurveNode::SetSurfaceCostFunctionType(int type)
{
  if (type < 0 || type >= CostFunction_Last || type == this->SurfaceCostFunctionType)
  {
    return;
  }
  this->SurfaceCostFunctionType = type;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsCurveNode::SetSurfaceDistanceWeightingFunction(const char* function)
{
  const std::string value = function ? function : "";
  if (value != this->SurfaceDistanceWeightingFunction)
  {
    this->SurfaceDistanceWeightingFunction = value;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsCurveNode::SetSurfaceConstraintMaximumSearchRadiusTolerance(double tolerance)
{
  tolerance = std::min(1.0, std::max(0.0, tolerance));
  if (tolerance != this->SurfaceConstraintMaximumSearchRadiusTolerance)
  {
    this->SurfaceConstraintMaximumSearchRadiusTolerance = tolerance;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsCurveNode::GetCurvePointsWorld(vtkPoints* points)
{
  if (!points)
  {
    return;
  }
  points->Initialize();
  std::vector<Point> placed;
  for (int n = 0; n < this->GetNumberOfControlPoints(); ++n)
  {
    Point p;
    if (this->GetDefinedPointWorld(n, p.data()))
    {
      placed.push_back(p);
    }
  }
  const int count = static_cast<int>(placed.size());
  if (count < 2)
  {
    return;
  }
  const bool closed = this->GetCurveClosed() && count > 2;
  const int segments = closed ? count : count - 1;
  const bool smooth = this->CurveType == CardinalSpline || this->CurveType == KochanekSpline;
  auto at = [&](int i) -> const Point& {
    if (closed)
    {
      return placed[((i % count) + count) % count];
    }
    return placed[std::min(std::max(i, 0), count - 1)];
  };
  const int steps = smooth ? this->NumberOfPointsPerInterpolatingSegment : 1;
  for (int s = 0; s < segments; ++s)
  {
    for (int k = 0; k < steps; ++k)
    {
      const double t = static_cast<double>(k) / steps;
      const Point p = smooth ? catmullRom(at(s - 1), at(s), at(s + 1), at(s + 2), t) : at(s);
      points->InsertNextPoint(p.data());
    }
  }
  if (!closed)
  {
    points->InsertNextPoint(placed.back().data());
  }
}

//----------------------------------------------------------------------------
double vtkKSDLMarkupsCurveNode::GetCurveLengthWorld(int startIndex, int endIndex)
{
  vtkNew<vtkPoints> points;
  this->GetCurvePointsWorld(points);
  const int count = static_cast<int>(points->GetNumberOfPoints());
  if (count < 2)
  {
    return 0.0;
  }
  const bool wholeClosed = endIndex < 0 && this->GetCurveClosed() && count > 2;
  if (endIndex < 0 || endIndex >= count)
  {
    endIndex = count - 1;
  }
  startIndex = std::max(0, startIndex);
  double length = 0.0;
  for (int i = startIndex; i < endIndex; ++i)
  {
    Point a, b;
    points->GetPoint(i, a.data());
    points->GetPoint(i + 1, b.data());
    length += distance(a, b);
  }
  if (wholeClosed && startIndex == 0)
  {
    Point a, b;
    points->GetPoint(count - 1, a.data());
    points->GetPoint(0, b.data());
    length += distance(a, b);
  }
  return length;
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsCurveNode::ResampleCurveWorld(double spacing)
{
  vtkNew<vtkPoints> curve;
  this->GetCurvePointsWorld(curve);
  const int count = static_cast<int>(curve->GetNumberOfPoints());
  if (!(spacing > 0.0) || count < 2)
  {
    return false;
  }
  std::vector<Point> path(count);
  for (int i = 0; i < count; ++i)
  {
    curve->GetPoint(i, path[i].data());
  }
  const bool closed = this->GetCurveClosed() && count > 2;
  if (closed)
  {
    path.push_back(path.front());
  }
  vtkNew<vtkPoints> resampled;
  resampled->InsertNextPoint(path.front().data());
  double carried = 0.0; // distance walked since the last sample
  for (size_t i = 0; i + 1 < path.size(); ++i)
  {
    const double segment = distance(path[i], path[i + 1]);
    double along = spacing - carried;
    while (along <= segment && segment > 0.0)
    {
      const double t = along / segment;
      Point p;
      for (int c = 0; c < 3; ++c)
      {
        p[c] = path[i][c] + t * (path[i + 1][c] - path[i][c]);
      }
      resampled->InsertNextPoint(p.data());
      along += spacing;
    }
    carried = segment - (along - spacing);
  }
  const int last = static_cast<int>(resampled->GetNumberOfPoints()) - 1;
  if (closed)
  {
    // The closing point coincides with the first one when the length is a
    // multiple of the spacing.
    Point p;
    resampled->GetPoint(last, p.data());
    if (last > 0 && distance(p, path.front()) < spacing * 1e-6)
    {
      resampled->SetNumberOfPoints(last);
    }
  }
  else
  {
    // The open curve keeps its end: it replaces a sample closer than half a
    // spacing, else it is added.
    Point p;
    resampled->GetPoint(last, p.data());
    if (last > 0 && distance(p, path.back()) < 0.5 * spacing)
    {
      resampled->SetPoint(last, path.back().data());
    }
    else if (distance(p, path.back()) > 0.0)
    {
      resampled->InsertNextPoint(path.back().data());
    }
  }
  return this->SetControlPointPositionsWorld(resampled);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsCurveNode::UpdateMeasurementsInternal()
{
  const bool defined = this->GetNumberOfDefinedControlPoints(true) >= 2;
  this->SetMeasurementValue("length", defined, defined ? this->GetCurveLengthWorld() : 0.0);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsCurveNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "curveType", GetCurveTypeAsString(this->CurveType));
  WriteXMLAttribute(of, "numberOfPointsPerInterpolatingSegment",
                    std::to_string(this->NumberOfPointsPerInterpolatingSegment));
  WriteXMLAttribute(of, "surfaceCostFunctionType", GetSurfaceCostFunctionTypeAsString(this->SurfaceCostFunctionType));
  WriteXMLAttribute(of, "surfaceDistanceWeightingFunction", this->SurfaceDistanceWeightingFunction);
  WriteXMLAttribute(of, "surfaceConstraintMaximumSearchRadiusTolerance",
                    DoublesToString(&this->SurfaceConstraintMaximumSearchRadiusTolerance, 1));
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsCurveNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    double v = 0.0;
    if (!strcmp(a[0], "curveType"))
    {
      this->SetCurveType(GetCurveTypeFromString(a[1]));
    }
    else if (!strcmp(a[0], "numberOfPointsPerInterpolatingSegment") && StringToDoubles(a[1], &v, 1) == 1)
    {
      this->SetNumberOfPointsPerInterpolatingSegment(static_cast<int>(v));
    }
    else if (!strcmp(a[0], "surfaceCostFunctionType"))
    {
      this->SetSurfaceCostFunctionType(GetSurfaceCostFunctionTypeFromString(a[1]));
    }
    else if (!strcmp(a[0], "surfaceDistanceWeightingFunction"))
    {
      this->SetSurfaceDistanceWeightingFunction(a[1]);
    }
    else if (!strcmp(a[0], "surfaceConstraintMaximumSearchRadiusTolerance") && StringToDoubles(a[1], &v, 1) == 1)
    {
      this->SetSurfaceConstraintMaximumSearchRadiusTolerance(v);
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsCurveNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  int wasModifying = this->StartModify();
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLMarkupsCurveNode* node = vtkKSDLMarkupsCurveNode::SafeDownCast(anode);
  if (node)
  {
    this->SetCurveType(node->CurveType);
    this->SetNumberOfPointsPerInterpolatingSegment(node->NumberOfPointsPerInterpolatingSegment);
    this->SetSurfaceCostFunctionType(node->SurfaceCostFunctionType);
    this->SetSurfaceDistanceWeightingFunction(node->SurfaceDistanceWeightingFunction.c_str());
    this->SetSurfaceConstraintMaximumSearchRadiusTolerance(node->SurfaceConstraintMaximumSearchRadiusTolerance);
  }
  this->EndModify(wasModifying);
}
