/*
 * Turns one label of a binary labelmap into a closed polygon surface in world coordinates. Convert
 * takes the labelmap and label value from a segment, lets ConvertImage build the surface and
 * stores the result back on the segment. ConvertImage crops to the label, meshes it with flying
 * edges or the local SurfaceNets function, then decimates, smooths, transforms to world and adds
 * normals, in that order. PreConvert and PostConvert bracket a run over several segments, during
 * which the label extents computed for an image are kept and shared.
 */
#include "vtkBinaryLabelmapToClosedSurfaceConversionRule.h"

#include "vtkOrientedImageData.h"
#include "vtkOrientedImageDataResample.h"
#include "vtkSegment.h"
#include "vtkSegmentationConverter.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkDecimatePro.h>
#include <vtkDiscreteFlyingEdges3D.h>
#include <vtkImageConstantPad.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkReverseSense.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>
#include <vtkWindowedSincPolyDataFilter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

vtkSegmentationConverterRuleNewMacro(vtkBinaryLabelmapToClosedSurfaceConversionRule);

vtkBinaryLabelmapToClosedSurfaceConversionRule::vtkBinaryLabelmapToClosedSurfaceConversionRule()
{
  // Parameter values are stored as text and parsed in ConvertImage. With these defaults decimation
  // is skipped, and the windowed sinc filter runs with a passband of 0.01.
  this->AddParameter(GetDecimationFactorParameterName(), "0.0",
    "Desired reduction in the total number of polygons. Range: 0.0 (no decimation) to 1.0 (as much "
    "simplification as possible). Value of 0.8 typically reduces data set size by 80% without losing too much details.");
  this->AddParameter(GetSmoothingFactorParameterName(), "0.5",
    "Smoothing factor. Range: 0.0 (no smoothing) to 1.0 (strong smoothing). A negative value turns smoothing off.");
  this->AddParameter(GetComputeSurfaceNormalsParameterName(), "1",
    "Compute surface normals. 1 (default) = surface normals are computed. 0 = surface normals are not computed "
    "(slightly faster but produces less smooth surface display).");
  this->AddParameter(GetConversionMethodParameterName(), std::to_string(CONVERSION_METHOD_FLYING_EDGES),
    "Method used to create the surface: " + std::to_string(CONVERSION_METHOD_FLYING_EDGES) + " = flying edges, " +
      std::to_string(CONVERSION_METHOD_SURFACE_NETS) + " = surface nets.");
  this->AddParameter(GetSurfaceNetsSmoothingParameterName(), "0",
    "With surface nets: 1 = use the constrained smoothing of surface nets, 0 = use the windowed sinc smoothing filter.");
}

vtkBinaryLabelmapToClosedSurfaceConversionRule::~vtkBinaryLabelmapToClosedSurfaceConversionRule() = default;

const char* vtkBinaryLabelmapToClosedSurfaceConversionRule::GetSourceRepresentationName()
{
  return vtkSegmentationConverter::GetBinaryLabelmapRepresentationName();
}

const char* vtkBinaryLabelmapToClosedSurfaceConversionRule::GetTargetRepresentationName()
{
  return vtkSegmentationConverter::GetClosedSurfaceRepresentationName();
}

vtkDataObject* vtkBinaryLabelmapToClosedSurfaceConversionRule::ConstructRepresentationObjectByRepresentation(
  const std::string& representationName)
{
  if (representationName == this->GetSourceRepresentationName())
  {
    // The caller receives a new object with one reference and has to release it. An unknown
    // representation name gives nullptr instead.
    return vtkOrientedImageData::New();
  }
  if (representationName == this->GetTargetRepresentationName())
  {
    return vtkPolyData::New();
  }
  return nullptr;
}

unsigned int vtkBinaryLabelmapToClosedSurfaceConversionRule::GetConversionCost(vtkDataObject*, vtkDataObject*)
{
  // The cost is a constant: neither argument is looked at, so image size does not influence it.
  return 500;
}

bool vtkBinaryLabelmapToClosedSurfaceConversionRule::Convert(vtkSegment* segment)
{
  if (!segment)
  {
    vtkErrorMacro("Convert: invalid segment");
    return false;
  }
  vtkOrientedImageData* image =
    vtkOrientedImageData::SafeDownCast(segment->GetRepresentation(this->GetSourceRepresentationName()));
  if (!image)
  {
    vtkErrorMacro("Convert: segment " << (segment->GetName() ? segment->GetName() : "") << " has no binary labelmap");
    return false;
  }
  // The surface is built apart from the segment and added only on success, so a failed conversion
  // leaves the segment as it was. A label without voxels counts as success and adds an empty
  // surface.
  vtkNew<vtkPolyData> surface;
  if (!this->ConvertImage(image, segment->GetLabelValue(), surface))
  {
    return false;
  }
  segment->AddRepresentation(this->GetTargetRepresentationName(), surface);
  return true;
}

namespace
{
/// mask[v] = 1 where the first component of voxel v equals \a label.
template <typename T>
void MaskOfLabel(const T* values, int components, int label, std::vector<unsigned char>& mask)
{
  // The size of the mask sets how many voxels are read, so the scalar array must hold at least
  // mask.size() * components values in the same x-fastest order. The comparison is made in double,
  // so one test serves integer and floating point scalars.
  for (size_t v = 0; v < mask.size(); ++v)
  {
    mask[v] = static_cast<double>(values[v * components]) == label ? 1 : 0;
  }
}

/// Surface nets on a binary mask (1 inside, 0 outside) of dimensions
/// nx, ny, nz whose border voxels are 0. Vertices are placed in the index
/// space of the mask (voxel (0,0,0) at the origin). With relaxation
/// iterations the vertices move towards their neighbours' average, each
/// staying in its own cell.
void SurfaceNets(const std::vector<unsigned char>& mask, int nx, int ny, int nz, int relaxationIterations,
  vtkPolyData* output)
{
  // The size_t cast on k widens the whole index product, which keeps large masks from overflowing
  // int.
  auto at = [&](int i, int j, int k) { return mask[i + nx * (j + ny * size_t(k))]; };
  const int cx = nx - 1, cy = ny - 1, cz = nz - 1; // cells between voxel centres
  // Holds the vertex id of each cell, with -1 for a cell that has none. A cell has eight
  // neighbouring voxel centres as corners, so there is one cell fewer than voxels along each axis.
  std::vector<vtkIdType> cellPoint(size_t(cx) * cy * cz, -1);
  auto cellIndex = [&](int i, int j, int k) { return i + cx * (j + cy * size_t(k)); };

  std::vector<double> positions;
  std::vector<int> cellOfPoint;
  // Corner c has its x offset in bit 0, y in bit 1 and z in bit 2. The edge table below refers to
  // these numbers: four edges along x, then four along y, then four along z.
  static const int corner[8][3] = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 }, { 0, 0, 1 }, { 1, 0, 1 },
    { 0, 1, 1 }, { 1, 1, 1 } };
  static const int edges[12][2] = { { 0, 1 }, { 2, 3 }, { 4, 5 }, { 6, 7 }, { 0, 2 }, { 1, 3 }, { 4, 6 }, { 5, 7 },
    { 0, 4 }, { 1, 5 }, { 2, 6 }, { 3, 7 } };
  for (int k = 0; k < cz; ++k)
  {
    for (int j = 0; j < cy; ++j)
    {
      for (int i = 0; i < cx; ++i)
      {
        unsigned char v[8];
        int inside = 0;
        for (int c = 0; c < 8; ++c)
        {
          v[c] = at(i + corner[c][0], j + corner[c][1], k + corner[c][2]);
          inside += v[c];
        }
        // A cell whose corners are all equal is not crossed by the boundary and gets no vertex.
        if (inside == 0 || inside == 8)
        {
          continue;
        }
        // The vertex is the mean of the midpoints of the crossed edges. With only corner 0 inside,
        // the midpoints are (0.5,0,0), (0,0.5,0) and (0,0,0.5), so the vertex lies 1/6 from that
        // corner along each axis.
        double p[3] = { 0, 0, 0 };
        int crossings = 0;
        for (const auto& e : edges)
        {
          if (v[e[0]] != v[e[1]])
          {
            for (int a = 0; a < 3; ++a)
            {
              p[a] += 0.5 * (corner[e[0]][a] + corner[e[1]][a]);
            }
            ++crossings;
          }
        }
        cellPoint[cellIndex(i, j, k)] = vtkIdType(positions.size() / 3);
        positions.push_back(i + p[0] / crossings);
        positions.push_back(j + p[1] / crossings);
        positions.push_back(k + p[2] / crossings);
        // Keeps the cell of each vertex, since the relaxation below needs it as the bounds for
        // moving the point.
        cellOfPoint.push_back(i);
        cellOfPoint.push_back(j);
        cellOfPoint.push_back(k);
      }
    }
  }

  // One quad for each voxel edge that crosses the boundary, joining the four
  // cells around it, oriented so that its normal points out of the object.
  std::vector<std::array<vtkIdType, 4>> quads;
  // Each voxel is compared with its lower neighbour on each axis, so an edge is visited once.
  // Starting at 1 skips only edges with an end outside the mask or lying within the zero border. A
  // single inside voxel in a 3x3x3 mask gives 8 vertices and 6 quads.
  for (int k = 1; k < nz; ++k)
  {
    for (int j = 1; j < ny; ++j)
    {
      for (int i = 1; i < nx; ++i)
      {
        const unsigned char here = at(i, j, k);
        // Edge towards -x (voxels (i-1,j,k) and (i,j,k)); cells at x = i-1.
        for (int axis = 0; axis < 3; ++axis)
        {
          int pi = i - (axis == 0), pj = j - (axis == 1), pk = k - (axis == 2);
          const unsigned char before = at(pi, pj, pk);
          if (before == here)
          {
            continue;
          }
          // The four cells sharing the edge, ordered around the axis.
          vtkIdType ids[4];
          bool complete = true;
          for (int q = 0; q < 4; ++q)
          {
            // loop (a-1,b-1) (a,b-1) (a,b) (a-1,b) in the plane of the two other axes
            const int da = (q == 1 || q == 2) ? 0 : -1;
            const int db = (q >= 2) ? 0 : -1;
            int c[3] = { pi, pj, pk };
            const int a = (axis + 1) % 3, b = (axis + 2) % 3;
            c[axis] = (axis == 0 ? pi : axis == 1 ? pj : pk);
            c[a] = (a == 0 ? i : a == 1 ? j : k) + da;
            c[b] = (b == 0 ? i : b == 1 ? j : k) + db;
            // With a zero border, two differing voxels have all four cells in range and each cell
            // has a vertex. If the border were left out, quads would be dropped here and the
            // surface would have holes.
            if (c[0] < 0 || c[1] < 0 || c[2] < 0 || c[0] >= cx || c[1] >= cy || c[2] >= cz)
            {
              complete = false;
              break;
            }
            ids[q] = cellPoint[cellIndex(c[0], c[1], c[2])];
            if (ids[q] < 0)
            {
              complete = false;
              break;
            }
          }
          if (!complete)
          {
            continue;
          }
          // The loop's normal is +axis; the outside is on the side of the 0 voxel.
          if (before == 1)
          {
            quads.push_back({ ids[0], ids[1], ids[2], ids[3] });
          }
          else
          {
            quads.push_back({ ids[3], ids[2], ids[1], ids[0] });
          }
        }
      }
    }
  }

  const vtkIdType numberOfPoints = vtkIdType(positions.size() / 3);
  if (relaxationIterations > 0 && numberOfPoints > 0)
  {
    // Neighbours are the two adjacent corners in each quad, not the diagonal one. An edge shared
    // by two quads enters twice at both ends, so on ordinary parts of the surface the weights stay
    // equal.
    std::vector<std::vector<vtkIdType>> neighbours(numberOfPoints);
    for (const auto& quad : quads)
    {
      for (int q = 0; q < 4; ++q)
      {
        neighbours[quad[q]].push_back(quad[(q + 1) % 4]);
        neighbours[quad[q]].push_back(quad[(q + 3) % 4]);
      }
    }
    // New positions go to a second buffer and are swapped in after a full pass, so the result does
    // not depend on the order of the points.
    std::vector<double> next(positions.size());
    for (int iteration = 0; iteration < relaxationIterations; ++iteration)
    {
      for (vtkIdType p = 0; p < numberOfPoints; ++p)
      {
        if (neighbours[p].empty())
        {
          std::copy(&positions[3 * p], &positions[3 * p] + 3, &next[3 * p]);
          continue;
        }
        for (int a = 0; a < 3; ++a)
        {
          double sum = 0.0;
          for (vtkIdType n : neighbours[p])
          {
            sum += positions[3 * n + a];
          }
          // The cell spans lo to lo + 1 on each axis. For cell 4, an average of 5.3 is clamped to
          // 5.0, which keeps thin structures from shrinking away however many iterations run.
          const double lo = cellOfPoint[3 * p + a];
          next[3 * p + a] = std::min(lo + 1.0, std::max(lo, sum / neighbours[p].size()));
        }
      }
      positions.swap(next);
    }
  }

  vtkNew<vtkPoints> points;
  points->SetDataTypeToDouble();
  points->SetNumberOfPoints(numberOfPoints);
  for (vtkIdType p = 0; p < numberOfPoints; ++p)
  {
    points->SetPoint(p, &positions[3 * p]);
  }
  vtkNew<vtkCellArray> polys;
  for (const auto& quad : quads)
  {
    polys->InsertNextCell(4, quad.data());
  }
  output->SetPoints(points);
  output->SetPolys(polys);
}
} // namespace

bool vtkBinaryLabelmapToClosedSurfaceConversionRule::PreConvert(vtkSegmentation* segmentation)
{
  // Extents are keyed by image pointer, so entries from an earlier run could describe changed
  // voxels or another image at the same address. They are dropped before and after each run.
  this->LabelExtents.clear();
  this->Converting = true;
  return this->Superclass::PreConvert(segmentation);
}

bool vtkBinaryLabelmapToClosedSurfaceConversionRule::PostConvert(vtkSegmentation* segmentation)
{
  this->LabelExtents.clear();
  this->Converting = false;
  return this->Superclass::PostConvert(segmentation);
}

bool vtkBinaryLabelmapToClosedSurfaceConversionRule::ConvertImage(vtkOrientedImageData* image, int labelValue,
  vtkPolyData* surface)
{
  if (!image || !surface)
  {
    vtkErrorMacro("ConvertImage: invalid input");
    return false;
  }
  // Clearing the output first means that the early returns below leave an empty surface rather
  // than old contents.
  surface->Initialize();
  if (image->IsEmpty())
  {
    return true;
  }

  // Region holding the label, one voxel of background around it so that the
  // surface is closed at the image border.
  int region[6];
  if (this->Converting)
  {
    // The labelmap does not change during one conversion of the segments.
    auto layer = this->LabelExtents.find(image);
    if (layer == this->LabelExtents.end())
    {
      // One pass collects the extents of the labels in this image, so further segments sharing the
      // labelmap only need a lookup.
      layer = this->LabelExtents.emplace(image, std::map<int, std::array<int, 6>>()).first;
      vtkOrientedImageDataResample::CalculateLabelExtents(image, layer->second);
    }
    const auto found = layer->second.find(labelValue);
    if (found == layer->second.end())
    {
      return true; // nothing of this label: an empty surface
    }
    std::copy(found->second.begin(), found->second.end(), region);
  }
  else if (!vtkOrientedImageDataResample::CalculateLabelExtent(image, labelValue, region))
  {
    return true; // nothing of this label: an empty surface
  }
  for (int a = 0; a < 3; ++a)
  {
    // A label spanning 10 to 12 gives a region of 9 to 13. The region may reach outside the image,
    // where the padding below supplies zeros.
    region[2 * a] -= 1;
    region[2 * a + 1] += 1;
  }

  vtkNew<vtkImageData> indexImage;
  // The origin and spacing are reset on a shallow copy, so the caller's geometry is untouched and
  // contouring yields index coordinates. The real geometry is applied once, near the end.
  indexImage->ShallowCopy(image);
  indexImage->SetOrigin(0.0, 0.0, 0.0);
  indexImage->SetSpacing(1.0, 1.0, 1.0);
  vtkNew<vtkImageConstantPad> pad;
  pad->SetInputData(indexImage);
  pad->SetOutputWholeExtent(region);
  pad->SetConstant(0.0);
  pad->Update();
  vtkImageData* padded = pad->GetOutput();

  // Any method value other than surface nets falls through to flying edges.
  const int method = this->GetConversionParameterAsInt(GetConversionMethodParameterName());
  const double smoothingFactor = this->GetConversionParameterAsDouble(GetSmoothingFactorParameterName());
  const double decimationFactor = this->GetConversionParameterAsDouble(GetDecimationFactorParameterName());
  const bool surfaceNetsSmoothing = this->GetConversionParameterAsInt(GetSurfaceNetsSmoothingParameterName()) == 1;
  const bool computeNormals = this->GetConversionParameterAsInt(GetComputeSurfaceNormalsParameterName()) != 0;
  bool smoothingDone = false;

  vtkSmartPointer<vtkPolyData> current = vtkSmartPointer<vtkPolyData>::New();
  if (method == CONVERSION_METHOD_SURFACE_NETS)
  {
    const int nx = region[1] - region[0] + 1, ny = region[3] - region[2] + 1, nz = region[5] - region[4] + 1;
    std::vector<unsigned char> mask(size_t(nx) * ny * nz, 0);
    vtkDataArray* paddedScalars = padded->GetPointData()->GetScalars();
    switch (paddedScalars->GetDataType())
    {
      // Expands to one case per VTK scalar type, with VTK_TT as that type. The padded image covers
      // exactly the region, so its voxel order matches the mask.
      vtkTemplateMacro(MaskOfLabel(static_cast<const VTK_TT*>(paddedScalars->GetVoidPointer(0)),
        paddedScalars->GetNumberOfComponents(), labelValue, mask));
      default:
        vtkErrorMacro("ConvertImage: unsupported scalar type " << paddedScalars->GetDataTypeAsString());
        return false;
    }
    int iterations = 0;
    if (surfaceNetsSmoothing && smoothingFactor > 0.0)
    {
      // A factor of 0.5 gives 5 iterations, and 0.01 rounds to 0 but is raised to 1. Setting
      // smoothingDone keeps the windowed sinc filter from smoothing a second time.
      iterations = std::max(1, int(std::lround(smoothingFactor * 10.0)));
      smoothingDone = true;
    }
    vtkNew<vtkPolyData> nets;
    SurfaceNets(mask, nx, ny, nz, iterations, nets);
    // Back to the index space of the image.
    vtkNew<vtkTransform> shift;
    // SurfaceNets counts from the first voxel of the region: with a region starting at 9, a vertex
    // at 0.5 moves to 9.5. The flying edges branch needs no shift because its input keeps the
    // extent.
    shift->Translate(region[0], region[2], region[4]);
    vtkNew<vtkTransformPolyDataFilter> shifter;
    shifter->SetInputData(nets);
    shifter->SetTransform(shift);
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(shifter->GetOutputPort());
    triangles->Update();
    current->ShallowCopy(triangles->GetOutput());
  }
  else
  {
    vtkNew<vtkDiscreteFlyingEdges3D> contour;
    contour->SetInputData(padded);
    contour->SetValue(0, labelValue);
    contour->ComputeNormalsOff();
    contour->ComputeGradientsOff();
    contour->ComputeScalarsOff();
    // vtkDecimatePro works on triangles only, so both branches end with a triangle filter.
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(contour->GetOutputPort());
    triangles->Update();
    current->ShallowCopy(triangles->GetOutput());
  }

  if (current->GetNumberOfPoints() == 0)
  {
    surface->ShallowCopy(current);
    return true;
  }

  if (decimationFactor > 0.0)
  {
    vtkNew<vtkDecimatePro> decimate;
    decimate->SetInputData(current);
    decimate->SetFeatureAngle(60);
    decimate->SplittingOff();
    // Keeping the topology preserves the closed surface, but the reduction reached may fall short
    // of the requested one.
    decimate->PreserveTopologyOn();
    decimate->SetMaximumError(1);
    decimate->SetTargetReduction(std::min(decimationFactor, 1.0));
    decimate->Update();
    // The smart pointer takes its own reference, so the output outlives the filter, which is
    // destroyed at the end of this block. The later steps rely on the same pattern.
    current = decimate->GetOutput();
  }

  if (smoothingFactor > 0.0 && !smoothingDone)
  {
    vtkNew<vtkWindowedSincPolyDataFilter> smoother;
    smoother->SetInputData(current);
    smoother->SetNumberOfIterations(20);
    smoother->BoundarySmoothingOff();
    smoother->FeatureEdgeSmoothingOff();
    smoother->SetFeatureAngle(90.0);
    smoother->NonManifoldSmoothingOn();
    smoother->NormalizeCoordinatesOn();
    // Passband from 1 (no smoothing) down to 1e-4 (strong smoothing).
    smoother->SetPassBand(std::pow(10.0, -4.0 * std::min(smoothingFactor, 1.0)));
    smoother->Update();
    current = smoother->GetOutput();
  }

  // Index space to world.
  vtkNew<vtkMatrix4x4> imageToWorld;
  image->GetImageToWorldMatrix(imageToWorld);
  vtkNew<vtkTransform> toWorld;
  toWorld->SetMatrix(imageToWorld);
  vtkNew<vtkTransformPolyDataFilter> transformer;
  transformer->SetInputData(current);
  transformer->SetTransform(toWorld);
  transformer->Update();
  current = transformer->GetOutput();

  // A flip along one axis gives a negative determinant, while flips along two axes cancel out and
  // need no reversal.
  if (imageToWorld->Determinant() < 0.0)
  {
    // A mirroring geometry turns the faces inside out: restore their order.
    vtkNew<vtkReverseSense> reverse;
    reverse->SetInputData(current);
    reverse->ReverseCellsOn();
    reverse->ReverseNormalsOff();
    reverse->Update();
    current = reverse->GetOutput();
  }

  if (computeNormals)
  {
    // Normals come last so that they match the final world positions and face order. With
    // splitting off, points stay shared at sharp edges and the surface is shaded smoothly.
    vtkNew<vtkPolyDataNormals> normals;
    normals->SetInputData(current);
    normals->ConsistencyOn();
    normals->SplittingOff();
    normals->Update();
    current = normals->GetOutput();
  }

  surface->ShallowCopy(current);
  return true;
}
