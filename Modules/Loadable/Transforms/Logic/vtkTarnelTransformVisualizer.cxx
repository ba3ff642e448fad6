/*
 * Builds poly data that shows how a transform displaces space, as glyphs, a warped grid or
 * contours of the displacement magnitude. The public methods fetch the updated transform to world,
 * find the box to sample (the region in 3D, the view rectangle in 2D) and pass both to the
 * function for the display mode. Those functions place samples in box coordinates, in millimetres,
 * and ask Displacer for T(p) - p at their world positions. The full displacement length goes along
 * as the point scalar. Spacings grow until the sample count fits a fixed limit, and the output is
 * left empty when there is nothing to draw.
 */
#include "vtkTarnelTransformVisualizer.h"

#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLMarkupsNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLTransformDisplayNode.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkArrowSource.h>
#include <vtkCellArray.h>
#include <vtkConeSource.h>
#include <vtkContourFilter.h>
#include <vtkFlyingEdges3D.h>
#include <vtkFloatArray.h>
#include <vtkGeneralTransform.h>
#include <vtkGridTransform.h>
#include <vtkOrientedBSplineTransform.h>
#include <vtkOrientedGridTransform.h>
#include <vtkIdTypeArray.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>
#include <vtkTubeFilter.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

vtkStandardNewMacro(vtkTarnelTransformVisualizer);

namespace
{
/// Most samples any one drawing takes; a finer spacing is widened.
const double MaxGlyphs = 60000;
// Counts the points along all grid lines together, not the lines.
const double MaxGridSamples = 400000;
// Equals 200 x 200 x 200 samples. The limits are doubles because the counts compared with them are
// products of doubles, which may exceed the int range for a fine spacing.
const double MaxContourVoxels = 8.0e6;
const double MaxContourPixels = 400000;

/// An oriented box: corner, unit axes, edge lengths (mm).
struct Box
{
  // The defaults describe an empty box at the world origin with the world axes. BoxFromMatrix
  // relies on them when a column has no length.
  double Origin[3] = { 0, 0, 0 };
  double Axis[3][3] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
  double Size[3] = { 0, 0, 0 };

  // a, b and c are distances in mm from the corner, not fractions of the edges. Nothing limits
  // them to the box.
  void Point(double a, double b, double c, double p[3]) const
  {
    for (int i = 0; i < 3; ++i)
    {
      p[i] = this->Origin[i] + a * this->Axis[0][i] + b * this->Axis[1][i] + c * this->Axis[2][i];
    }
  }
  // The axes become columns without scale, so the matrix takes box coordinates in mm to world
  // coordinates in mm. The edge lengths are not in it.
  void ToMatrix(vtkMatrix4x4* m) const
  {
    m->Identity();
    for (int row = 0; row < 3; ++row)
    {
      for (int axis = 0; axis < 3; ++axis)
      {
        m->SetElement(row, axis, this->Axis[axis][row]);
      }
      m->SetElement(row, 3, this->Origin[row]);
    }
  }
};

/// Box from a matrix whose columns are scaled axes: the edge along axis i
/// is count[i] steps of that column.
void BoxFromMatrix(vtkMatrix4x4* m, const double steps[3], Box& box)
{
  for (int axis = 0; axis < 3; ++axis)
  {
    // A column (0, 0, 2) with 99 steps gives the unit axis (0, 0, 1) and an edge of 198 mm.
    double column[3] = { m->GetElement(0, axis), m->GetElement(1, axis), m->GetElement(2, axis) };
    const double length = vtkMath::Norm(column);
    // A zero column would cause a division by zero; the axis then keeps its earlier value and the
    // edge length becomes 0.
    if (length > 0)
    {
      for (int i = 0; i < 3; ++i)
      {
        box.Axis[axis][i] = column[i] / length;
      }
    }
    // An empty extent has its end before its start and so a negative step count, which is taken as
    // 0.
    box.Size[axis] = std::max(0.0, steps[axis]) * length;
  }
  for (int i = 0; i < 3; ++i)
  {
    box.Origin[i] = m->GetElement(i, 3);
  }
}

bool BoxFromBounds(const double bounds[6], Box& box)
{
  // Written as a negated test so that NaN bounds fail too. Equal minimum and maximum pass, so a
  // single point or a flat object gives a box with edges of length 0.
  if (!(bounds[0] <= bounds[1] && bounds[2] <= bounds[3] && bounds[4] <= bounds[5]))
  {
    return false;
  }
  for (int i = 0; i < 3; ++i)
  {
    box.Origin[i] = bounds[2 * i];
    box.Size[i] = bounds[2 * i + 1] - bounds[2 * i];
    for (int j = 0; j < 3; ++j)
    {
      box.Axis[i][j] = (i == j) ? 1.0 : 0.0;
    }
  }
  return true;
}

/// The box of the first displacement grid or B-spline found in \a transform
/// and its parts (concatenations and inverses).
bool GridBox(vtkAbstractTransform* transform, Box& box, int depth = 0)
{
  // Transforms can be nested; the depth limit ends the recursion after a few levels whatever the
  // nesting.
  if (!transform || depth > 8)
  {
    return false;
  }
  if (vtkGridTransform* grid = vtkGridTransform::SafeDownCast(transform))
  {
    vtkImageData* field = grid->GetDisplacementGrid();
    if (!field)
    {
      return false;
    }
    int extent[6];
    field->GetExtent(extent);
    vtkNew<vtkMatrix4x4> gridToWorld;
    vtkOrientedGridTransform* oriented = vtkOrientedGridTransform::SafeDownCast(grid);
    // Without an oriented matrix the grid is parallel to the world axes. gridToWorld is still the
    // identity then, so only the diagonal and the translation need filling in, with the corner
    // moved to the first sample of the extent.
    if (!oriented || !oriented->GetGridToWorldMatrix(gridToWorld))
    {
      double origin[3], spacing[3];
      field->GetOrigin(origin);
      field->GetSpacing(spacing);
      for (int axis = 0; axis < 3; ++axis)
      {
        gridToWorld->SetElement(axis, axis, spacing[axis]);
        gridToWorld->SetElement(axis, 3, origin[axis] + spacing[axis] * extent[2 * axis]);
      }
    }
    // Steps are intervals between samples: an extent from 0 to 9 has ten samples and nine steps,
    // so the box reaches from the first sample to the last.
    const double steps[3] = { double(extent[1] - extent[0]), double(extent[3] - extent[2]),
      double(extent[5] - extent[4]) };
    BoxFromMatrix(gridToWorld, steps, box);
    return true;
  }
  if (vtkOrientedBSplineTransform* bspline = vtkOrientedBSplineTransform::SafeDownCast(transform))
  {
    // The region the spline moves: from the second control point to the
    // third-last along each axis.
    vtkImageData* coefficients = bspline->GetCoefficientData();
    vtkNew<vtkMatrix4x4> gridToWorld;
    if (!coefficients || !bspline->GetGridToWorldMatrix(gridToWorld))
    {
      return false;
    }
    int dims[3];
    coefficients->GetDimensions(dims);
    // With fewer than four control points along an axis, dims - 3 would leave no interval.
    if (dims[0] < 4 || dims[1] < 4 || dims[2] < 4)
    {
      return false;
    }
    const double first[4] = { 1.0, 1.0, 1.0, 1.0 };
    double corner[4];
    // Moves the matrix origin to control point (1, 1, 1) and leaves the axes as they are.
    gridToWorld->MultiplyPoint(first, corner);
    for (int row = 0; row < 3; ++row)
    {
      gridToWorld->SetElement(row, 3, corner[row]);
    }
    // With 8 control points along an axis the box starts at index 1 and spans 5 steps, so it ends
    // at index 6.
    const double steps[3] = { dims[0] - 3.0, dims[1] - 3.0, dims[2] - 3.0 };
    BoxFromMatrix(gridToWorld, steps, box);
    return true;
  }
  if (vtkGeneralTransform* general = vtkGeneralTransform::SafeDownCast(transform))
  {
    // Brings the list of concatenated parts up to date before it is read. The parts are searched
    // in order and the first grid or spline wins; the input comes last and may be null, which the
    // recursive call turns into false.
    general->Update();
    for (int i = 0; i < general->GetNumberOfConcatenatedTransforms(); ++i)
    {
      if (GridBox(general->GetConcatenatedTransform(i), box, depth + 1))
      {
        return true;
      }
    }
    return GridBox(general->GetInput(), box, depth + 1);
  }
  return false;
}

// Tries the region node, then the transform's own grid, then a cube of 200 mm around the world
// origin. As the cube is a valid box, this function ends up returning true in any case, and
// callers need not test the result. A volume gets a box along its own axes instead of its world
// bounds; one without an image goes on to the transform's grid.
bool RegionBox(vtkKSDLTransformDisplayNode* displayNode, Box& box)
{
  vtkKSDLNode* region = displayNode->GetRegionNode();
  if (vtkKSDLVolumeNode* volume = vtkKSDLVolumeNode::SafeDownCast(region))
  {
    if (vtkImageData* image = volume->GetImageData())
    {
      int extent[6];
      image->GetExtent(extent);
      vtkNew<vtkMatrix4x4> ijkToRAS;
      volume->GetIJKToRASMatrix(ijkToRAS);
      const double corner[4] = { double(extent[0]), double(extent[2]), double(extent[4]), 1.0 };
      double origin[4];
      ijkToRAS->MultiplyPoint(corner, origin);
      for (int i = 0; i < 3; ++i)
      {
        ijkToRAS->SetElement(i, 3, origin[i]);
      }
      // The box spans voxel centres, first to last, so a single voxel gives edges of length 0.
      const double steps[3] = { double(extent[1] - extent[0]), double(extent[3] - extent[2]),
        double(extent[5] - extent[4]) };
      BoxFromMatrix(ijkToRAS, steps, box);
      return true;
    }
  }
  else if (vtkKSDLSliceNode* slice = vtkKSDLSliceNode::SafeDownCast(region))
  {
    int* dims = slice->GetDimensions();
    // The third edge is 0, so a slice region is flat: Grid3D draws no lines across it and
    // Contour3D draws nothing.
    const double steps[3] = { double(dims[0]), double(dims[1]), 0.0 };
    BoxFromMatrix(slice->GetXYToRAS(), steps, box);
    return true;
  }
  else if (vtkKSDLDisplayableNode* displayable = vtkKSDLDisplayableNode::SafeDownCast(region))
  {
    double bounds[6];
    // Sets each minimum above its maximum, so a node that leaves the bounds alone fails the test
    // in BoxFromBounds and the search goes on.
    vtkMath::UninitializeBounds(bounds);
    displayable->GetRASBounds(bounds);
    if (BoxFromBounds(bounds, box))
    {
      return true;
    }
  }
  // The transform's own grid (the first displacement field of its parts).
  vtkKSDLTransformNode* transformNode = displayNode->GetTransformNode();
  if (transformNode && GridBox(transformNode->GetTransformToParent(), box))
  {
    return true;
  }
  const double bounds[6] = { -100, 100, -100, 100, -100, 100 };
  return BoxFromBounds(bounds, box);
}

/// Positions 0, s, 2s, ... up to length (the last one at length when it is
/// not a multiple), shifted so that the lattice stays put when the start
/// moves: \a phase is where the box starts on the lattice.
std::vector<double> Lattice(double length, double spacing, double phase = 0.0, bool closeEnd = false)
{
  std::vector<double> positions;
  // The negated comparisons also reject NaN. A spacing of 0 would keep the loop below from ending.
  if (!(spacing > 0) || !(length >= 0))
  {
    return positions;
  }
  // With a phase of 3 and a spacing of 10 the first position is 7, which is 10 on the fixed
  // lattice; after moving the box by 1 it is 6, the same place. The 1e-9 stops a rounding error in
  // phase / spacing from skipping a position that lies right at the start.
  double first = std::ceil(phase / spacing - 1e-9) * spacing - phase;
  for (double x = first; x <= length + 1e-9; x += spacing)
  {
    positions.push_back(x);
  }
  // A length of 25 with a spacing of 10 gives 0, 10, 20 and 25. A rest of up to 1e-6 is not
  // closed, which avoids two points in nearly the same place.
  if (closeEnd && (positions.empty() || length - positions.back() > 1e-6))
  {
    positions.push_back(length);
  }
  // When no lattice position falls inside, the start of the box stands in: length 4, spacing 10
  // and phase 3 would begin at 7, so the result is the single position 0.
  if (positions.empty())
  {
    positions.push_back(0.0);
  }
  return positions;
}

struct Displacer
{
  // A plain pointer without a reference: the owner must outlive the Displacer. The transform must
  // have been updated beforehand, because InternalTransformPoint does not do it.
  vtkAbstractTransform* Transform;
  void operator()(const double p[3], double d[3]) const
  {
    double q[3];
    this->Transform->InternalTransformPoint(p, q);
    d[0] = q[0] - p[0];
    d[1] = q[1] - p[1];
    d[2] = q[2] - p[2];
  }
};

vtkSmartPointer<vtkFloatArray> NewMagnitudes()
{
  auto scalars = vtkSmartPointer<vtkFloatArray>::New();
  // One name for the scalars in all display modes lets code that colours the output find them in
  // the same way.
  scalars->SetName(vtkTarnelTransformVisualizer::GetDisplacementMagnitudeScalarName());
  return scalars;
}

/// A unit frame whose first axis is \a direction (unit).
void Frame(const double direction[3], double y[3], double z[3])
{
  const double ax = std::fabs(direction[0]), ay = std::fabs(direction[1]), az = std::fabs(direction[2]);
  double helper[3] = { 0, 0, 0 };
  // Picks the world axis with the smallest part in the direction, so the cross product cannot come
  // near zero. For (1, 0, 0) the helper is (0, 1, 0), which gives y = (0, 0, 1) and z = (0, -1,
  // 0). The frame is right-handed, so triangles placed with it keep their winding.
  helper[(ax <= ay && ax <= az) ? 0 : (ay <= az ? 1 : 2)] = 1.0;
  vtkMath::Cross(direction, helper, y);
  vtkMath::Normalize(y);
  vtkMath::Cross(direction, y, z);
}

/// The glyph shape along +x from 0 to 1 (sphere: centred at 0, diameter 1),
/// triangulated, with normals.
vtkSmartPointer<vtkPolyData> GlyphTemplate(vtkKSDLTransformDisplayNode* node)
{
  vtkSmartPointer<vtkPolyDataAlgorithm> source;
  const int resolution = node->GetGlyphResolution();
  switch (node->GetGlyphType())
  {
    case vtkKSDLTransformDisplayNode::GLYPH_TYPE_CONE:
    {
      auto cone = vtkSmartPointer<vtkConeSource>::New();
      cone->SetHeight(1.0);
      cone->SetRadius(0.5);
      // The centre of a cone source lies halfway along its axis, so 0.5 puts the base at 0, where
      // the displacement starts, and the apex at 1.
      cone->SetCenter(0.5, 0, 0);
      cone->SetDirection(1, 0, 0);
      cone->SetResolution(resolution);
      source = cone;
      break;
    }
    case vtkKSDLTransformDisplayNode::GLYPH_TYPE_SPHERE:
    {
      auto sphere = vtkSmartPointer<vtkSphereSource>::New();
      sphere->SetRadius(0.5);
      sphere->SetThetaResolution(resolution);
      sphere->SetPhiResolution(resolution);
      source = sphere;
      break;
    }
    default:
    {
      auto arrow = vtkSmartPointer<vtkArrowSource>::New();
      // Percent of the arrow's length, limited to 0 to 1; 30 gives a tip of 0.3.
      arrow->SetTipLength(std::min(1.0, std::max(0.0, node->GetGlyphTipLengthPercent() / 100.0)));
      arrow->SetTipRadius(0.5);
      // Percent of the head's diameter: 40 gives a shaft radius of 0.2 beside the head's 0.5. The
      // shaft cannot become thicker than the head.
      arrow->SetShaftRadius(std::min(0.5, std::max(0.0, 0.5 * node->GetGlyphShaftDiameterPercent() / 100.0)));
      arrow->SetTipResolution(resolution);
      arrow->SetShaftResolution(resolution);
      source = arrow;
      break;
    }
  }
  vtkNew<vtkTriangleFilter> triangles;
  // Glyphs3D copies only the polygon cells, so strips have to become triangles here.
  triangles->SetInputConnection(source->GetOutputPort());
  vtkNew<vtkPolyDataNormals> normals;
  normals->SetInputConnection(triangles->GetOutputPort());
  // Edges sharper than 60 degrees get separate points with separate normals, which keeps the rim
  // of a cone or arrowhead crisp in shading.
  normals->SplittingOn();
  normals->SetFeatureAngle(60);
  normals->ConsistencyOn();
  normals->AutoOrientNormalsOff();
  normals->Update();
  auto result = vtkSmartPointer<vtkPolyData>::New();
  // The result shares the arrays with the filter output and stays valid after the filters are
  // gone.
  result->ShallowCopy(normals->GetOutput());
  return result;
}

/// Points where glyphs start: the control points of the glyph points node,
/// or the region's lattice.
void GlyphPoints3D(vtkKSDLTransformDisplayNode* node, const Box& box, std::vector<double>& points)
{
  points.clear();
  // Control points are taken as they are: neither the spacing nor the region box nor the glyph
  // limit applies to them, and points without a world position are left out.
  if (vtkKSDLMarkupsNode* markups = vtkKSDLMarkupsNode::SafeDownCast(node->GetGlyphPointsNode()))
  {
    for (int i = 0; i < markups->GetNumberOfControlPoints(); ++i)
    {
      double p[3];
      if (markups->GetNthControlPointPositionWorld(i, p))
      {
        points.insert(points.end(), p, p + 3);
      }
    }
    return;
  }
  double spacing = std::max(1e-3, node->GetGlyphSpacingMm());
  auto count = [&](double s) {
    double n = 1;
    for (int i = 0; i < 3; ++i)
    {
      n *= std::floor(box.Size[i] / s) + 1;
    }
    return n;
  };
  // 1.26 is about the cube root of 2, so each step roughly halves the count. A 200 mm cube at 2 mm
  // would take 101 x 101 x 101 starts; after five steps the spacing is about 6.35 mm with 32 per
  // axis, 32768 in all.
  while (count(spacing) > MaxGlyphs)
  {
    spacing *= 1.26;
  }
  const std::vector<double> a = Lattice(box.Size[0], spacing);
  const std::vector<double> b = Lattice(box.Size[1], spacing);
  const std::vector<double> c = Lattice(box.Size[2], spacing);
  points.reserve(a.size() * b.size() * c.size() * 3);
  for (double z : c)
  {
    for (double y : b)
    {
      for (double x : a)
      {
        double p[3];
        box.Point(x, y, z, p);
        points.insert(points.end(), p, p + 3);
      }
    }
  }
}

// Copies the glyph template to each start point, turned along the displacement and scaled, and
// gathers the copies in a single mesh. The cell arrays are put together by hand: template ids are
// shifted by the points already present, template offsets by the ids already present.
void Glyphs3D(vtkKSDLTransformDisplayNode* node, const Displacer& displace, const Box& box, vtkPolyData* output)
{
  std::vector<double> starts;
  GlyphPoints3D(node, box, starts);
  vtkSmartPointer<vtkPolyData> shape = GlyphTemplate(node);
  vtkPoints* shapePoints = shape->GetPoints();
  vtkDataArray* shapeNormals = shape->GetPointData()->GetNormals();
  const vtkIdType nShapePoints = shapePoints ? shapePoints->GetNumberOfPoints() : 0;
  if (nShapePoints == 0 || starts.empty())
  {
    return;
  }
  std::vector<vtkIdType> shapeOffsets;
  std::vector<vtkIdType> shapeConnectivity;
  {
    vtkCellArray* polys = shape->GetPolys();
    vtkIdType npts = 0;
    const vtkIdType* ids = nullptr;
    for (polys->InitTraversal(); polys->GetNextCell(npts, ids);)
    {
      // Each offset is the place where a template cell begins. The closing offset is left out
      // here, because the next glyph goes on from there.
      shapeOffsets.push_back(static_cast<vtkIdType>(shapeConnectivity.size()));
      shapeConnectivity.insert(shapeConnectivity.end(), ids, ids + npts);
    }
  }
  const bool sphere = node->GetGlyphType() == vtkKSDLTransformDisplayNode::GLYPH_TYPE_SPHERE;
  const double scale = node->GetGlyphScalePercent() / 100.0;
  const double diameter = node->GetGlyphDiameterMm();
  const double minMm = node->GetGlyphDisplayRangeMinMm();
  const double maxMm = node->GetGlyphDisplayRangeMaxMm();

  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  vtkNew<vtkFloatArray> normals;
  normals->SetNumberOfComponents(3);
  normals->SetName("Normals");
  vtkSmartPointer<vtkFloatArray> magnitudes = NewMagnitudes();
  vtkNew<vtkIdTypeArray> offsets;
  vtkNew<vtkIdTypeArray> connectivity;
  const size_t nStarts = starts.size() / 3;
  for (size_t g = 0; g < nStarts; ++g)
  {
    const double* p = &starts[3 * g];
    double d[3];
    displace(p, d);
    const double magnitude = vtkMath::Norm(d);
    // The displacement length is tested against the display range before any glyph scaling. NaN
    // fails the negated test, and a zero displacement has no direction to divide out below.
    if (!(magnitude >= minMm && magnitude <= maxMm) || magnitude <= 0)
    {
      continue;
    }
    const double length = magnitude * scale;
    if (length <= 1e-9)
    {
      continue;
    }
    double x[3] = { d[0] / magnitude, d[1] / magnitude, d[2] / magnitude };
    double y[3], z[3];
    Frame(x, y, z);
    const double sx = length;
    // Arrows and cones keep a fixed diameter while their length follows the displacement; a sphere
    // uses the scaled length for both, so it stays round. A displacement of 4 mm at 200 percent
    // gives a sphere of 8 mm diameter.
    const double syz = sphere ? length : diameter;
    if (syz <= 0)
    {
      continue;
    }
    // Read before this glyph's points go in, so it is the index of the first of them.
    const vtkIdType base = points->GetNumberOfPoints();
    for (vtkIdType i = 0; i < nShapePoints; ++i)
    {
      double t[3];
      shapePoints->GetPoint(i, t);
      // Template x runs along the displacement, template y and z across it. The point (1, 0, 0)
      // lands on p plus the scaled displacement.
      const double out[3] = { p[0] + x[0] * t[0] * sx + y[0] * t[1] * syz + z[0] * t[2] * syz,
        p[1] + x[1] * t[0] * sx + y[1] * t[1] * syz + z[1] * t[2] * syz,
        p[2] + x[2] * t[0] * sx + y[2] * t[1] * syz + z[2] * t[2] * syz };
      points->InsertNextPoint(out);
      double n[3] = { 0, 0, 0 };
      if (shapeNormals)
      {
        double tn[3];
        shapeNormals->GetTuple(i, tn);
        for (int k = 0; k < 3; ++k)
        {
          // Normals are divided by the scales that multiply the points; under unequal scaling only
          // this keeps them perpendicular to the surface. The length is restored afterwards.
          n[k] = x[k] * tn[0] / sx + y[k] * tn[1] / syz + z[k] * tn[2] / syz;
        }
        vtkMath::Normalize(n);
      }
      normals->InsertNextTuple(n);
      magnitudes->InsertNextValue(static_cast<float>(magnitude));
    }
    // Taken before this glyph's ids are added. With a template of two triangles (offsets 0 and 3,
    // six ids), the second glyph adds the offsets 6 and 9.
    const vtkIdType connectivityBase = connectivity->GetNumberOfValues();
    for (vtkIdType offset : shapeOffsets)
    {
      offsets->InsertNextValue(connectivityBase + offset);
    }
    for (vtkIdType id : shapeConnectivity)
    {
      connectivity->InsertNextValue(base + id);
    }
  }
  if (points->GetNumberOfPoints() == 0)
  {
    return;
  }
  // The cell array needs one offset more than it has cells, namely the total number of ids; in the
  // example of two glyphs this is 12.
  offsets->InsertNextValue(connectivity->GetNumberOfValues());
  vtkNew<vtkCellArray> polys;
  polys->SetData(offsets, connectivity);
  output->SetPoints(points);
  output->SetPolys(polys);
  output->GetPointData()->SetNormals(normals);
  output->GetPointData()->SetScalars(magnitudes);
}

/// Appends a polyline through \a samples (world) moved by the displacement
/// times \a scale (without its part along \a planeNormal when one is
/// given); NaN magnitudes when \a warp is false.
void AddLine(const std::vector<double>& samples, const Displacer& displace, double scale, bool warp, vtkPoints* points,
  vtkFloatArray* magnitudes, vtkCellArray* lines, const double* planeNormal = nullptr)
{
  const vtkIdType n = static_cast<vtkIdType>(samples.size() / 3);
  // A single sample makes no line. Returning before InsertNextCell avoids an empty cell.
  if (n < 2)
  {
    return;
  }
  lines->InsertNextCell(n);
  for (vtkIdType i = 0; i < n; ++i)
  {
    const double* p = &samples[3 * i];
    if (warp)
    {
      double d[3];
      displace(p, d);
      // Measured before the part along the normal is removed, so the colour shows the whole
      // displacement even where the line moves only within the plane.
      const float magnitude = static_cast<float>(vtkMath::Norm(d));
      if (planeNormal)
      {
        const double along = vtkMath::Dot(d, planeNormal);
        for (int k = 0; k < 3; ++k)
        {
          d[k] -= along * planeNormal[k];
        }
      }
      // The scale changes only the drawn shift, not the scalar: at 200 percent a point displaced
      // by 3 mm is drawn 6 mm away and coloured as 3.
      const double q[3] = { p[0] + scale * d[0], p[1] + scale * d[1], p[2] + scale * d[2] };
      lines->InsertCellPoint(points->InsertNextPoint(q));
      magnitudes->InsertNextValue(magnitude);
    }
    else
    {
      lines->InsertCellPoint(points->InsertNextPoint(p));
      // NaN belongs to no magnitude, so a lookup table shows these points in its NaN colour. A
      // value is needed for each point, because scalars and points are matched by index.
      magnitudes->InsertNextValue(std::numeric_limits<float>::quiet_NaN());
    }
  }
}

void Grid3D(vtkKSDLTransformDisplayNode* node, const Displacer& displace, const Box& box, vtkPolyData* output)
{
  double spacing = std::max(1e-3, node->GetGridSpacingMm());
  double resolution = std::max(1e-3, node->GetGridResolutionMm());
  // Counts the points of the lines along each axis. The 2 added per line covers the start and the
  // extra sample that closes the end. A 200 mm cube with 10 mm spacing and 1 mm resolution takes 3
  // x 21 x 21 x 202 = 267246 points and is not widened.
  auto samples = [&](double s, double r) {
    double total = 0;
    for (int axis = 0; axis < 3; ++axis)
    {
      double lines = 1;
      for (int other = 0; other < 3; ++other)
      {
        if (other != axis)
        {
          lines *= std::floor(box.Size[other] / s) + 1;
        }
      }
      total += lines * (std::floor(box.Size[axis] / r) + 2);
    }
    return total;
  };
  // Spacing and resolution grow by the same factor, so the number of samples per grid cell stays
  // about the same.
  while (samples(spacing, resolution) > MaxGridSamples)
  {
    spacing *= 1.2;
    resolution *= 1.2;
  }
  const double scale = node->GetGridScalePercent() / 100.0;
  vtkNew<vtkPoints> points;
  vtkSmartPointer<vtkFloatArray> magnitudes = NewMagnitudes();
  vtkNew<vtkCellArray> lines;
  std::vector<double> lattice[3], along[3];
  for (int axis = 0; axis < 3; ++axis)
  {
    lattice[axis] = Lattice(box.Size[axis], spacing);
    // The lines are sampled up to the far side of the box even if its length is not a multiple of
    // the resolution; the places of the lines themselves do not get that extra position.
    along[axis] = Lattice(box.Size[axis], resolution, 0.0, true);
  }
  std::vector<double> line;
  for (int axis = 0; axis < 3; ++axis)
  {
    // A flat box has no extent to draw a line along here; the lines in its plane still come from
    // the other two axes.
    if (box.Size[axis] <= 0)
    {
      continue;
    }
    // The two remaining axes in cyclic order: for axis 1 these are 2 and 0. Together with t they
    // fill each entry of local.
    const int b = (axis + 1) % 3, c = (axis + 2) % 3;
    for (double u : lattice[b])
    {
      for (double v : lattice[c])
      {
        line.clear();
        for (double t : along[axis])
        {
          double local[3];
          local[axis] = t;
          local[b] = u;
          local[c] = v;
          double p[3];
          box.Point(local[0], local[1], local[2], p);
          line.insert(line.end(), p, p + 3);
        }
        AddLine(line, displace, scale, true, points, magnitudes, lines);
      }
    }
  }
  if (points->GetNumberOfPoints() == 0)
  {
    return;
  }
  vtkNew<vtkPolyData> polyLines;
  polyLines->SetPoints(points);
  polyLines->SetLines(lines);
  polyLines->GetPointData()->SetScalars(magnitudes);
  const double diameter = node->GetGridLineDiameterMm();
  // A diameter of 0 or less keeps the plain lines, whose width then comes from the actor. For
  // tubes the diameter is halved, since the filter wants a radius, and the filter passes the
  // magnitudes on to the tube points.
  if (diameter > 0)
  {
    vtkNew<vtkTubeFilter> tubes;
    tubes->SetInputData(polyLines);
    tubes->SetRadius(diameter / 2.0);
    tubes->SetNumberOfSides(8);
    tubes->CappingOff();
    tubes->Update();
    output->ShallowCopy(tubes->GetOutput());
  }
  else
  {
    output->ShallowCopy(polyLines);
  }
}

/// Contours at \a levels of the displacement magnitude sampled every
/// \a resolution mm on \a dims points of the box (surfaces; lines when the
/// box is flat, dims[2] == 1), in world coordinates.
void ContourMagnitudes(const Box& box, double resolution, const int dims[3], const Displacer& displace,
  const std::vector<double>& levels, vtkPolyData* output)
{
  vtkNew<vtkImageData> image;
  // The image lives in box coordinates with its origin at the corner and the same spacing along
  // all axes, because vtkImageData as used here has no orientation. Only the sample positions are
  // turned into world coordinates.
  image->SetDimensions(dims[0], dims[1], dims[2]);
  image->SetSpacing(resolution, resolution, resolution);
  vtkSmartPointer<vtkFloatArray> magnitudes = NewMagnitudes();
  magnitudes->SetNumberOfValues(vtkIdType(dims[0]) * dims[1] * dims[2]);
  vtkIdType index = 0;
  for (int k = 0; k < dims[2]; ++k)
  {
    for (int j = 0; j < dims[1]; ++j)
    {
      for (int i = 0; i < dims[0]; ++i)
      {
        double p[3], d[3];
        box.Point(i * resolution, j * resolution, k * resolution, p);
        displace(p, d);
        // The running index matches the image's point order only because i is the innermost loop.
        magnitudes->SetValue(index++, static_cast<float>(vtkMath::Norm(d)));
      }
    }
  }
  image->GetPointData()->SetScalars(magnitudes);
  vtkSmartPointer<vtkPolyDataAlgorithm> contour;
  // Flying edges work on a volume; a single layer needs the general contour filter, which gives
  // lines on 2D images.
  if (dims[2] > 1)
  {
    auto surfaces = vtkSmartPointer<vtkFlyingEdges3D>::New();
    surfaces->SetNumberOfContours(static_cast<int>(levels.size()));
    for (size_t i = 0; i < levels.size(); ++i)
    {
      surfaces->SetValue(static_cast<int>(i), levels[i]);
    }
    surfaces->ComputeNormalsOn();
    // Gives each contour point its level as scalar, so contours are coloured like glyphs or grids
    // of the same magnitude.
    surfaces->ComputeScalarsOn();
    contour = surfaces;
  }
  else
  {
    auto lines = vtkSmartPointer<vtkContourFilter>::New();
    lines->SetNumberOfContours(static_cast<int>(levels.size()));
    for (size_t i = 0; i < levels.size(); ++i)
    {
      lines->SetValue(static_cast<int>(i), levels[i]);
    }
    lines->ComputeScalarsOn();
    contour = lines;
  }
  contour->SetInputData(image);
  vtkNew<vtkMatrix4x4> boxToWorld;
  box.ToMatrix(boxToWorld);
  vtkNew<vtkTransform> toWorld;
  toWorld->SetMatrix(boxToWorld);
  vtkNew<vtkTransformPolyDataFilter> transformer;
  // Contours come out in box coordinates; this last step places them in the world. Surface normals
  // are turned along with the points.
  transformer->SetInputConnection(contour->GetOutputPort());
  transformer->SetTransform(toWorld);
  transformer->Update();
  output->ShallowCopy(transformer->GetOutput());
}

void Contour3D(vtkKSDLTransformDisplayNode* node, const Displacer& displace, const Box& box, vtkPolyData* output)
{
  const std::vector<double>& levels = node->GetContourLevelsMm();
  if (levels.empty())
  {
    return;
  }
  double resolution = std::max(1e-3, node->GetContourResolutionMm());
  auto voxels = [&](double r) {
    return (std::floor(box.Size[0] / r) + 1) * (std::floor(box.Size[1] / r) + 1) * (std::floor(box.Size[2] / r) + 1);
  };
  // Each step cuts the count by about a quarter, since 1.1 cubed is 1.331.
  while (voxels(resolution) > MaxContourVoxels)
  {
    resolution *= 1.1;
  }
  int dims[3];
  for (int i = 0; i < 3; ++i)
  {
    // A length of 200 with a resolution of 3 gives 67 samples, the last at 198; the remaining 2 mm
    // are not contoured. The loop above keeps these numbers within the int range.
    dims[i] = static_cast<int>(std::floor(box.Size[i] / resolution)) + 1;
  }
  // A surface needs two samples or more along each axis, so a flat region or one thinner than the
  // resolution leaves the output empty.
  if (dims[0] < 2 || dims[1] < 2 || dims[2] < 2)
  {
    return;
  }
  ContourMagnitudes(box, resolution, dims, displace, levels, output);
}

/// The slice view's rectangle in world coordinates; \a phase is where the
/// rectangle starts in the slice plane's own coordinates, so that lattices
/// stay fixed in the world when the view pans.
bool SliceBox(vtkKSDLSliceNode* sliceNode, Box& box, double phase[2])
{
  int* dims = sliceNode->GetDimensions();
  // A view without pixels has no rectangle; the caller takes false as nothing to draw.
  if (dims[0] <= 0 || dims[1] <= 0)
  {
    return false;
  }
  const double steps[3] = { double(dims[0]), double(dims[1]), 0.0 };
  BoxFromMatrix(sliceNode->GetXYToRAS(), steps, box);
  vtkMatrix4x4* sliceToRAS = sliceNode->GetSliceToRAS();
  const double sliceOrigin[3] = { sliceToRAS->GetElement(0, 3), sliceToRAS->GetElement(1, 3),
    sliceToRAS->GetElement(2, 3) };
  const double offset[3] = { box.Origin[0] - sliceOrigin[0], box.Origin[1] - sliceOrigin[1],
    box.Origin[2] - sliceOrigin[2] };
  // The distance from the slice origin to the rectangle's corner along each view axis. Panning by
  // 3 mm changes the phase by 3, and Lattice shifts its first position by as much the other way.
  phase[0] = vtkMath::Dot(offset, box.Axis[0]);
  phase[1] = vtkMath::Dot(offset, box.Axis[1]);
  // The plane normal as third axis (the XY-to-RAS third column may be scaled
  // or, in a light box, point elsewhere).
  vtkMath::Cross(box.Axis[0], box.Axis[1], box.Axis[2]);
  // Glyphs2D and AddLine project along this axis with plain dot products, which is right only for
  // a unit vector.
  vtkMath::Normalize(box.Axis[2]);
  return true;
}

void Glyphs2D(vtkKSDLTransformDisplayNode* node, const Displacer& displace, const Box& box, const double phase[2],
  vtkPolyData* output)
{
  double spacing = std::max(1e-3, node->GetGlyphSpacingMm());
  std::vector<double> starts;
  if (vtkKSDLMarkupsNode* markups = vtkKSDLMarkupsNode::SafeDownCast(node->GetGlyphPointsNode()))
  {
    // Control points near the plane, put onto it.
    for (int i = 0; i < markups->GetNumberOfControlPoints(); ++i)
    {
      double p[3];
      if (!markups->GetNthControlPointPositionWorld(i, p))
      {
        continue;
      }
      const double offset[3] = { p[0] - box.Origin[0], p[1] - box.Origin[1], p[2] - box.Origin[2] };
      const double distance = vtkMath::Dot(offset, box.Axis[2]);
      // The tolerance is half the glyph spacing but at least 0.5 mm: a spacing of 10 takes points
      // up to 5 mm from the plane on either side. The displacement is then evaluated at the
      // projected position, not at the control point.
      if (std::fabs(distance) <= std::max(0.5, spacing / 2.0))
      {
        for (int k = 0; k < 3; ++k)
        {
          p[k] -= distance * box.Axis[2][k];
        }
        starts.insert(starts.end(), p, p + 3);
      }
    }
  }
  else
  {
    // Only two axes count here, so a step of 1.26 divides the number by about 1.6. Glyphs from
    // control points are not limited.
    while ((std::floor(box.Size[0] / spacing) + 1) * (std::floor(box.Size[1] / spacing) + 1) > MaxGlyphs)
    {
      spacing *= 1.26;
    }
    for (double y : Lattice(box.Size[1], spacing, phase[1]))
    {
      for (double x : Lattice(box.Size[0], spacing, phase[0]))
      {
        double p[3];
        box.Point(x, y, 0, p);
        starts.insert(starts.end(), p, p + 3);
      }
    }
  }
  const double scale = node->GetGlyphScalePercent() / 100.0;
  const double minMm = node->GetGlyphDisplayRangeMinMm();
  const double maxMm = node->GetGlyphDisplayRangeMaxMm();
  const double tipFraction = std::max(0.0, node->GetGlyphTipLengthPercent2D() / 100.0);
  const int type = node->GetGlyphType();
  // A polygon needs three corners, so lower resolutions are raised.
  const int circleResolution = std::max(3, node->GetGlyphResolution2D());
  const double* normal = box.Axis[2];

  vtkNew<vtkPoints> points;
  vtkSmartPointer<vtkFloatArray> magnitudes = NewMagnitudes();
  vtkNew<vtkCellArray> lines;
  // Adding point and scalar together keeps both arrays the same length.
  auto add = [&](const double p[3], float magnitude) {
    magnitudes->InsertNextValue(magnitude);
    return points->InsertNextPoint(p);
  };
  for (size_t g = 0; g < starts.size() / 3; ++g)
  {
    const double* p = &starts[3 * g];
    double d[3];
    displace(p, d);
    // The display range and the colour use the full 3D length, including the part through the
    // slice that the arrows and cones below do not show.
    const double magnitude = vtkMath::Norm(d);
    if (!(magnitude >= minMm && magnitude <= maxMm) || magnitude <= 0)
    {
      continue;
    }
    const float m = static_cast<float>(magnitude);
    if (type == vtkKSDLTransformDisplayNode::GLYPH_TYPE_SPHERE)
    {
      // The scaled length is the circle's diameter: 6 mm at 100 percent gives a radius of 3. The
      // circle uses the full displacement, so it appears even where the movement goes straight
      // through the slice.
      const double radius = magnitude * scale / 2.0;
      if (radius <= 1e-9)
      {
        continue;
      }
      // One id more than there are corners, because the first id is repeated at the end to close
      // the outline.
      lines->InsertNextCell(circleResolution + 1);
      vtkIdType first = -1;
      for (int i = 0; i < circleResolution; ++i)
      {
        const double angle = 2.0 * vtkMath::Pi() * i / circleResolution;
        const double c = std::cos(angle) * radius, s = std::sin(angle) * radius;
        const double q[3] = { p[0] + c * box.Axis[0][0] + s * box.Axis[1][0],
          p[1] + c * box.Axis[0][1] + s * box.Axis[1][1], p[2] + c * box.Axis[0][2] + s * box.Axis[1][2] };
        const vtkIdType id = add(q, m);
        first = (i == 0) ? id : first;
        lines->InsertCellPoint(id);
      }
      lines->InsertCellPoint(first);
      continue;
    }
    // Arrows and cones show the displacement's part in the plane.
    const double along = vtkMath::Dot(d, normal);
    double inPlane[3] = { d[0] - along * normal[0], d[1] - along * normal[1], d[2] - along * normal[2] };
    // For a displacement of (3, 0, 4) and a slice normal along z, the arrow is 3 mm long at 100
    // percent while its colour stands for 5 mm.
    const double length = vtkMath::Norm(inPlane) * scale;
    // A displacement along the normal leaves nothing in the plane, so it draws no arrow or cone
    // and is not normalised below.
    if (length <= 1e-9)
    {
      continue;
    }
    vtkMath::Normalize(inPlane);
    double side[3];
    // Both factors are perpendicular unit vectors, so side is a unit vector in the slice plane,
    // across the arrow.
    vtkMath::Cross(normal, inPlane, side);
    const double tip[3] = { p[0] + inPlane[0] * length, p[1] + inPlane[1] * length, p[2] + inPlane[2] * length };
    if (type == vtkKSDLTransformDisplayNode::GLYPH_TYPE_CONE)
    {
      const double halfWidth = std::max(node->GetGlyphDiameterMm(), 1e-3) / 2.0;
      const double left[3] = { p[0] + side[0] * halfWidth, p[1] + side[1] * halfWidth, p[2] + side[2] * halfWidth };
      const double right[3] = { p[0] - side[0] * halfWidth, p[1] - side[1] * halfWidth, p[2] - side[2] * halfWidth };
      // A closed triangle of three points and four ids: left, tip, right and left again. The base
      // is centred on the start point, and its width does not depend on the displacement.
      lines->InsertNextCell(4);
      const vtkIdType l = add(left, m);
      lines->InsertCellPoint(l);
      lines->InsertCellPoint(add(tip, m));
      lines->InsertCellPoint(add(right, m));
      lines->InsertCellPoint(l);
      continue;
    }
    lines->InsertNextCell(2);
    lines->InsertCellPoint(add(p, m));
    const vtkIdType tipId = add(tip, m);
    lines->InsertCellPoint(tipId);
    const double tipLength = length * tipFraction;
    if (tipLength > 0)
    {
      for (double sign : { 1.0, -1.0 })
      {
        double back[3];
        for (int k = 0; k < 3; ++k)
        {
          // Each wing goes back along the shaft by the tip length and sideways by 0.4 of it. An
          // arrow of 10 mm with a tip of 30 percent has wings ending 3 mm back and 1.2 mm to the
          // side.
          back[k] = tip[k] - inPlane[k] * tipLength + sign * side[k] * tipLength * 0.4;
        }
        lines->InsertNextCell(2);
        lines->InsertCellPoint(tipId);
        lines->InsertCellPoint(add(back, m));
      }
    }
  }
  if (points->GetNumberOfPoints() == 0)
  {
    return;
  }
  output->SetPoints(points);
  output->SetLines(lines);
  output->GetPointData()->SetScalars(magnitudes);
}

void Grid2D(vtkKSDLTransformDisplayNode* node, const Displacer& displace, const Box& box, const double phase[2],
  vtkPolyData* output)
{
  double spacing = std::max(1e-3, node->GetGridSpacingMm());
  double resolution = std::max(1e-3, node->GetGridResolutionMm());
  auto samples = [&](double s, double r) {
    return (std::floor(box.Size[1] / s) + 1) * (std::floor(box.Size[0] / r) + 2) +
           (std::floor(box.Size[0] / s) + 1) * (std::floor(box.Size[1] / r) + 2);
  };
  while (samples(spacing, resolution) > MaxGridSamples)
  {
    spacing *= 1.2;
    resolution *= 1.2;
  }
  const double scale = node->GetGridScalePercent() / 100.0;
  vtkNew<vtkPoints> points;
  vtkSmartPointer<vtkFloatArray> magnitudes = NewMagnitudes();
  vtkNew<vtkCellArray> lines;
  std::vector<double> line;
  for (int axis = 0; axis < 2; ++axis)
  {
    const int other = 1 - axis;
    // Lines along one axis are placed on the lattice of the other one, hence the other axis's
    // phase. It keeps the lines at fixed places in the slice plane while the view pans.
    const std::vector<double> positions = Lattice(box.Size[other], spacing, phase[other]);
    // No phase here: the samples along a line only shape its curve, and they run from one edge of
    // the view to the other.
    const std::vector<double> along = Lattice(box.Size[axis], resolution, 0.0, true);
    for (double u : positions)
    {
      line.clear();
      for (double t : along)
      {
        double p[3];
        if (axis == 0)
        {
          box.Point(t, u, 0, p);
        }
        else
        {
          box.Point(u, t, 0, p);
        }
        line.insert(line.end(), p, p + 3);
      }
      // The plane normal makes AddLine drop the movement through the slice, so the warped line
      // stays in the plane.
      AddLine(line, displace, scale, true, points, magnitudes, lines, box.Axis[2]);
      if (node->GetGridShowNonWarped())
      {
        // The straight line gets points of its own at the same samples, since its scalars are NaN
        // while those of the warped line are magnitudes.
        AddLine(line, displace, scale, false, points, magnitudes, lines);
      }
    }
  }
  if (points->GetNumberOfPoints() == 0)
  {
    return;
  }
  output->SetPoints(points);
  output->SetLines(lines);
  output->GetPointData()->SetScalars(magnitudes);
}

void Contour2D(vtkKSDLTransformDisplayNode* node, const Displacer& displace, const Box& box, vtkPolyData* output)
{
  const std::vector<double>& levels = node->GetContourLevelsMm();
  if (levels.empty())
  {
    return;
  }
  double resolution = std::max(1e-3, node->GetContourResolutionMm());
  // The scale of the view does not enter: the limit concerns samples over the visible rectangle,
  // so zooming out may coarsen the contours.
  while ((std::floor(box.Size[0] / resolution) + 1) * (std::floor(box.Size[1] / resolution) + 1) > MaxContourPixels)
  {
    resolution *= 1.1;
  }
  const int nx = static_cast<int>(std::floor(box.Size[0] / resolution)) + 1;
  const int ny = static_cast<int>(std::floor(box.Size[1] / resolution)) + 1;
  if (nx < 2 || ny < 2)
  {
    return;
  }
  // The single layer makes ContourMagnitudes choose line contours. The magnitudes are still full
  // 3D lengths, not their part in the plane.
  const int dims[3] = { nx, ny, 1 };
  ContourMagnitudes(box, resolution, dims, displace, levels, output);
}
} // namespace

//----------------------------------------------------------------------------
vtkTarnelTransformVisualizer::vtkTarnelTransformVisualizer() = default;

//----------------------------------------------------------------------------
vtkTarnelTransformVisualizer::~vtkTarnelTransformVisualizer() = default;

//----------------------------------------------------------------------------
void vtkTarnelTransformVisualizer::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
vtkAbstractTransform* vtkTarnelTransformVisualizer::NewTransformToWorld(vtkKSDLTransformDisplayNode* displayNode)
{
  vtkKSDLTransformNode* transformNode = displayNode ? displayNode->GetTransformNode() : nullptr;
  if (!transformNode)
  {
    return nullptr;
  }
  // The caller owns the returned object and has to release it. It is a new transform filled with
  // the whole chain to world and updated once, as Displacer requires.
  vtkGeneralTransform* transform = vtkGeneralTransform::New();
  transformNode->GetTransformToWorld(transform);
  transform->Update();
  return transform;
}

//----------------------------------------------------------------------------
bool vtkTarnelTransformVisualizer::GetRegion(vtkKSDLTransformDisplayNode* displayNode, vtkMatrix4x4* boxToWorld,
  double size[3])
{
  if (!displayNode || !boxToWorld || !size)
  {
    return false;
  }
  Box box;
  // The result is not needed, because the last fallback of RegionBox gives a box even without a
  // region node.
  RegionBox(displayNode, box);
  box.ToMatrix(boxToWorld);
  std::copy(box.Size, box.Size + 3, size);
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelTransformVisualizer::GetVisualization3D(vtkKSDLTransformDisplayNode* displayNode, vtkPolyData* output)
{
  if (!output)
  {
    return false;
  }
  // Clearing comes before the other checks, so a call that fails or draws nothing leaves an empty
  // output, not the previous drawing.
  output->Initialize();
  // Take adopts the reference that came with New; an ordinary assignment would add a second one
  // and the transform would never be freed. The smart pointer also keeps the transform alive while
  // displace uses it.
  vtkSmartPointer<vtkAbstractTransform> transform =
    vtkSmartPointer<vtkAbstractTransform>::Take(NewTransformToWorld(displayNode));
  if (!transform)
  {
    return false;
  }
  Box box;
  RegionBox(displayNode, box);
  const Displacer displace{ transform };
  switch (displayNode->GetVisualizationMode())
  {
    case vtkKSDLTransformDisplayNode::VIS_MODE_GRID: Grid3D(displayNode, displace, box, output); break;
    case vtkKSDLTransformDisplayNode::VIS_MODE_CONTOUR: Contour3D(displayNode, displace, box, output); break;
    // Modes other than grid and contour are drawn as glyphs.
    default: Glyphs3D(displayNode, displace, box, output); break;
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkTarnelTransformVisualizer::GetVisualization2D(vtkKSDLTransformDisplayNode* displayNode,
  vtkKSDLSliceNode* sliceNode, vtkPolyData* output)
{
  if (!output)
  {
    return false;
  }
  output->Initialize();
  if (!sliceNode)
  {
    return false;
  }
  vtkSmartPointer<vtkAbstractTransform> transform =
    vtkSmartPointer<vtkAbstractTransform>::Take(NewTransformToWorld(displayNode));
  if (!transform)
  {
    return false;
  }
  Box box;
  double phase[2] = { 0, 0 };
  // An empty view is not a failure: the method reports success with an empty output. The area
  // drawn is the view's rectangle; the display node's region is not consulted in 2D.
  if (!SliceBox(sliceNode, box, phase))
  {
    return true;
  }
  const Displacer displace{ transform };
  switch (displayNode->GetVisualizationMode())
  {
    case vtkKSDLTransformDisplayNode::VIS_MODE_GRID: Grid2D(displayNode, displace, box, phase, output); break;
    // Contours take no phase: their samples start at the corner of the view, while the glyph and
    // grid lattices stay fixed in the plane.
    case vtkKSDLTransformDisplayNode::VIS_MODE_CONTOUR: Contour2D(displayNode, displace, box, output); break;
    default: Glyphs2D(displayNode, displace, box, phase, output); break;
  }
  return true;
}
