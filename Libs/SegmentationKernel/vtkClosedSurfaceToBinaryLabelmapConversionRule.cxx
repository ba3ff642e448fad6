/*
 * Turns a segment's surface mesh into a voxel labelmap by moving the mesh into the index space of
 * a grid, stencilling it there, and putting the grid's image-to-world matrix back on the result.
 * The grid comes from a serialized geometry string held in GeometryString: PreConvert loads it
 * from the conversion parameter or builds it from the combined segment bounds, and Convert reads
 * it for each segment. Running PreConvert first is what puts all segments on one grid; without it,
 * Convert can fall back to the bounds of the single segment. ConvertSurface does the voxel work
 * and depends on neither the segment nor the string.
 */
#include "vtkClosedSurfaceToBinaryLabelmapConversionRule.h"

#include "vtkOrientedImageData.h"
#include "vtkOrientedImageDataResample.h"
#include "vtkSegment.h"
#include "vtkSegmentation.h"
#include "vtkSegmentationConverter.h"

#include <vtkImageData.h>
#include <vtkImageStencilData.h>
#include <vtkImageStencilToImage.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>
#include <vtkPolyDataToImageStencil.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <cmath>
#include <vector>

vtkSegmentationConverterRuleNewMacro(vtkClosedSurfaceToBinaryLabelmapConversionRule);

namespace
{
/// Voxels along the longest side of a geometry made from the surfaces.
const int DefaultVoxelsAlongLongestSide = 200;
} // namespace

vtkClosedSurfaceToBinaryLabelmapConversionRule::vtkClosedSurfaceToBinaryLabelmapConversionRule()
{
  // The empty default is meaningful: it makes PreConvert derive a geometry from the surfaces.
  this->AddParameter(vtkSegmentationConverter::GetReferenceImageGeometryParameterName(), "",
    "Image geometry (image-to-world matrix and extent) in which binary labelmaps are created");
  this->AddParameter(GetOversamplingFactorParameterName(), "1",
    "Determines the oversampling of the reference image geometry. If it is a number, then all segments are "
    "oversampled with the same value (value of 1 means no oversampling).");
}

vtkClosedSurfaceToBinaryLabelmapConversionRule::~vtkClosedSurfaceToBinaryLabelmapConversionRule() = default;

const char* vtkClosedSurfaceToBinaryLabelmapConversionRule::GetSourceRepresentationName()
{
  return vtkSegmentationConverter::GetClosedSurfaceRepresentationName();
}

const char* vtkClosedSurfaceToBinaryLabelmapConversionRule::GetTargetRepresentationName()
{
  return vtkSegmentationConverter::GetBinaryLabelmapRepresentationName();
}

// The returned object comes from New(), so the caller owns the reference and must release it. A
// name that is neither source nor target gives nullptr.
vtkDataObject* vtkClosedSurfaceToBinaryLabelmapConversionRule::ConstructRepresentationObjectByRepresentation(
  const std::string& representationName)
{
  if (representationName == this->GetSourceRepresentationName())
  {
    return vtkPolyData::New();
  }
  if (representationName == this->GetTargetRepresentationName())
  {
    return vtkOrientedImageData::New();
  }
  return nullptr;
}

// The cost is constant; neither argument is read.
unsigned int vtkClosedSurfaceToBinaryLabelmapConversionRule::GetConversionCost(vtkDataObject*, vtkDataObject*)
{
  return 500;
}

bool vtkClosedSurfaceToBinaryLabelmapConversionRule::PreConvert(vtkSegmentation* segmentation)
{
  this->Superclass::PreConvert(segmentation);
  // Overwrites whatever an earlier run cached, so a geometry built for other surfaces is not
  // carried over when the parameter is empty.
  this->GeometryString =
    this->GetConversionParameter(vtkSegmentationConverter::GetReferenceImageGeometryParameterName());
  if (!this->GeometryString.empty() || !segmentation)
  {
    return true;
  }
  // No reference geometry: one that holds every surface, kept in the
  // segmentation so that later labelmaps line up with these.
  double bounds[6] = { VTK_DOUBLE_MAX, -VTK_DOUBLE_MAX, VTK_DOUBLE_MAX, -VTK_DOUBLE_MAX, VTK_DOUBLE_MAX,
    -VTK_DOUBLE_MAX };
  // Stays false when no segment yields bounds. The box is then still inverted (minimum above
  // maximum) and must not reach SetGeometryFromBounds.
  bool any = false;
  std::vector<std::string> ids;
  segmentation->GetSegmentIDs(ids);
  for (const std::string& id : ids)
  {
    double segmentBounds[6];
    vtkSegment* segment = segmentation->GetSegment(id);
    if (segment && segment->GetBounds(this->GetSourceRepresentationName(), segmentBounds))
    {
      any = true;
      for (int a = 0; a < 3; ++a)
      {
        bounds[2 * a] = std::min(bounds[2 * a], segmentBounds[2 * a]);
        bounds[2 * a + 1] = std::max(bounds[2 * a + 1], segmentBounds[2 * a + 1]);
      }
    }
  }
  if (!any)
  {
    return true; // only empty surfaces: nothing needs a geometry
  }
  this->SetGeometryFromBounds(bounds);
  return true;
}

void vtkClosedSurfaceToBinaryLabelmapConversionRule::SetGeometryFromBounds(const double bounds[6])
{
  const double longest = std::max({ bounds[1] - bounds[0], bounds[3] - bounds[2], bounds[5] - bounds[4] });
  // Bounds of 100 x 50 x 30 give a spacing of 0.5 and extents 0..200, 0..100 and 0..60. If all
  // points coincide, the longest side is 0 and the spacing of 1 avoids a division by zero, leaving
  // a single voxel.
  const double spacing = longest > 0.0 ? longest / DefaultVoxelsAlongLongestSide : 1.0;
  vtkNew<vtkMatrix4x4> imageToWorld;
  int extent[6];
  for (int a = 0; a < 3; ++a)
  {
    imageToWorld->SetElement(a, a, spacing);
    // The centre of voxel 0 sits on the lower bound. The matrix starts as identity, so the axes
    // stay parallel to the world axes.
    imageToWorld->SetElement(a, 3, bounds[2 * a]);
    extent[2 * a] = 0;
    extent[2 * a + 1] = std::max(0, int(std::ceil((bounds[2 * a + 1] - bounds[2 * a]) / spacing)));
  }
  this->GeometryString = vtkSegmentationConverter::SerializeImageGeometry(imageToWorld, extent);
  // With no segmentation or converter the geometry is still usable, but lives only in this rule's
  // GeometryString.
  if (this->Segmentation && this->Segmentation->GetConverter())
  {
    this->Segmentation->GetConverter()->SetConversionParameter(
      vtkSegmentationConverter::GetReferenceImageGeometryParameterName(), this->GeometryString);
  }
}

bool vtkClosedSurfaceToBinaryLabelmapConversionRule::DetermineGeometry(vtkOrientedImageData* geometry)
{
  // Covers a Convert that was not preceded by PreConvert. A string already cached wins over the
  // parameter.
  if (this->GeometryString.empty())
  {
    this->GeometryString =
      this->GetConversionParameter(vtkSegmentationConverter::GetReferenceImageGeometryParameterName());
  }
  if (this->GeometryString.empty())
  {
    return false;
  }
  if (!vtkSegmentationConverter::DeserializeImageGeometry(this->GeometryString, geometry, false))
  {
    vtkErrorMacro("DetermineGeometry: invalid reference image geometry '" << this->GeometryString << "'");
    return false;
  }
  return true;
}

void vtkClosedSurfaceToBinaryLabelmapConversionRule::ApplyOversampling(vtkOrientedImageData* geometry, double factor)
{
  // Non-positive factors, a factor of 1 and empty extents leave the geometry untouched.
  if (!geometry || factor <= 0.0 || factor == 1.0 || vtkOrientedImageData::IsExtentEmpty(geometry->GetExtent()))
  {
    return;
  }
  const int* e = geometry->GetExtent();
  int extent[6];
  // New index n maps to old index e0 - 0.5 + (n + 0.5) / factor: the same
  // region of space, split into finer voxels.
  vtkNew<vtkMatrix4x4> newToOld;
  for (int a = 0; a < 3; ++a)
  {
    const int count = std::max(1, int(std::lround((e[2 * a + 1] - e[2 * a] + 1) * factor)));
    // The step is derived from the rounded count, not from the factor, so the new voxels fill the
    // old region exactly. Five voxels at factor 1.5 give 7.5, rounded to 8, and a step of 0.625
    // instead of 0.667.
    const double step = double(e[2 * a + 1] - e[2 * a] + 1) / count;
    extent[2 * a] = 0;
    extent[2 * a + 1] = count - 1;
    newToOld->SetElement(a, a, step);
    // For old extent 0..9 and factor 2 the step is 0.5 and the offset -0.25: new indices 0 and 19
    // land on old indices -0.25 and 9.25, whose outer voxel faces are still -0.5 and 9.5. New
    // indices restart at 0, so a non-zero old start is carried by this offset.
    newToOld->SetElement(a, 3, e[2 * a] - 0.5 + 0.5 * step);
  }
  vtkNew<vtkMatrix4x4> oldToWorld;
  geometry->GetImageToWorldMatrix(oldToWorld);
  vtkNew<vtkMatrix4x4> newToWorld;
  vtkMatrix4x4::Multiply4x4(oldToWorld, newToOld, newToWorld);
  geometry->SetImageToWorldMatrix(newToWorld);
  // Done last because e points at the geometry's own extent, which the loop above still reads.
  geometry->SetExtent(extent);
}

bool vtkClosedSurfaceToBinaryLabelmapConversionRule::Convert(vtkSegment* segment)
{
  if (!segment)
  {
    vtkErrorMacro("Convert: invalid segment");
    return false;
  }
  // SafeDownCast gives null both for a missing representation and for one of another type, so one
  // check handles both.
  vtkPolyData* surface = vtkPolyData::SafeDownCast(segment->GetRepresentation(this->GetSourceRepresentationName()));
  if (!surface)
  {
    vtkErrorMacro("Convert: segment " << (segment->GetName() ? segment->GetName() : "") << " has no closed surface");
    return false;
  }
  vtkNew<vtkOrientedImageData> labelmap;
  if (surface->GetNumberOfPoints() == 0 || surface->GetNumberOfPolys() == 0)
  {
    // An empty surface gives an empty labelmap.
    vtkNew<vtkOrientedImageData> geometry;
    // A missing geometry is tolerated here, since an empty labelmap has no voxels to place.
    if (this->DetermineGeometry(geometry))
    {
      labelmap->CopyGeometry(geometry);
    }
    labelmap->SetExtent(0, -1, 0, -1, 0, -1);
    labelmap->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    segment->AddRepresentation(this->GetTargetRepresentationName(), labelmap);
    return true;
  }
  vtkNew<vtkOrientedImageData> geometry;
  double surfaceBounds[6];
  if (!this->DetermineGeometry(geometry) && segment->GetBounds(this->GetSourceRepresentationName(), surfaceBounds))
  {
    // The segment is not part of the segmentation yet: its own surface decides.
    this->SetGeometryFromBounds(surfaceBounds);
  }
  // Parses the string that SetGeometryFromBounds has just written; after a first success it merely
  // reads the same string again.
  if (!this->DetermineGeometry(geometry))
  {
    vtkErrorMacro(
      "Convert: no reference image geometry for segment " << (segment->GetName() ? segment->GetName() : ""));
    return false;
  }
  if (!this->ConvertSurface(surface, geometry, segment->GetLabelValue(), labelmap))
  {
    return false;
  }
  segment->AddRepresentation(this->GetTargetRepresentationName(), labelmap);
  return true;
}

bool vtkClosedSurfaceToBinaryLabelmapConversionRule::ConvertSurface(vtkPolyData* surface,
  vtkOrientedImageData* geometry, int labelValue, vtkOrientedImageData* labelmap)
{
  if (!surface || !geometry || !labelmap)
  {
    vtkErrorMacro("ConvertSurface: invalid input");
    return false;
  }
  double oversampling = this->GetConversionParameterAsDouble(GetOversamplingFactorParameterName());
  // Written as a negated comparison so that NaN also falls back to 1, along with zero and negative
  // values.
  if (!(oversampling > 0.0))
  {
    oversampling = 1.0;
  }
  vtkNew<vtkOrientedImageData> grid;
  // Oversampling changes its argument in place, so it works on a copy and the caller's geometry
  // stays as it was.
  grid->CopyGeometry(geometry);
  grid->SetExtent(geometry->GetExtent());
  ApplyOversampling(grid, oversampling);

  vtkNew<vtkMatrix4x4> imageToWorld;
  grid->GetImageToWorldMatrix(imageToWorld);
  vtkNew<vtkMatrix4x4> worldToImage;
  // Must be read after oversampling, or the surface would be placed in the indices of the coarse
  // grid.
  grid->GetWorldToImageMatrix(worldToImage);

  // Surface in the index space of the grid.
  vtkNew<vtkTransform> toIndex;
  toIndex->SetMatrix(worldToImage);
  vtkNew<vtkTransformPolyDataFilter> transformer;
  transformer->SetInputData(surface);
  transformer->SetTransform(toIndex);
  transformer->Update();
  vtkPolyData* indexSurface = transformer->GetOutput();

  // Crop to the surface (one voxel margin) inside the grid.
  double b[6];
  indexSurface->GetBounds(b);
  int surfaceExtent[6];
  for (int a = 0; a < 3; ++a)
  {
    // Index bounds 2.3..7.6 become 1..9.
    surfaceExtent[2 * a] = int(std::floor(b[2 * a])) - 1;
    surfaceExtent[2 * a + 1] = int(std::ceil(b[2 * a + 1])) + 1;
  }
  int extent[6];
  // Any part of the surface outside the grid is cut off here.
  vtkOrientedImageDataResample::IntersectExtents(grid->GetExtent(), surfaceExtent, extent);

  // Labels 0 to 255 fit in one byte; others, such as 300 or -1, need the signed 16-bit type.
  const int scalarType = (labelValue >= 0 && labelValue <= 255) ? VTK_UNSIGNED_CHAR : VTK_SHORT;
  // A surface wholly outside the grid counts as success and gives an empty labelmap that keeps the
  // grid's matrix.
  if (vtkOrientedImageData::IsExtentEmpty(extent))
  {
    labelmap->Initialize();
    labelmap->SetImageToWorldMatrix(imageToWorld);
    labelmap->SetExtent(0, -1, 0, -1, 0, -1);
    labelmap->AllocateScalars(scalarType, 1);
    return true;
  }

  vtkNew<vtkPolyDataToImageStencil> stencil;
  stencil->SetInputData(indexSurface);
  // Origin 0 and spacing 1 make stencil coordinates equal grid indices, matching the transformed
  // surface.
  stencil->SetOutputOrigin(0.0, 0.0, 0.0);
  stencil->SetOutputSpacing(1.0, 1.0, 1.0);
  stencil->SetOutputWholeExtent(extent);
  stencil->Update();

  vtkNew<vtkImageStencilToImage> toImage;
  toImage->SetInputConnection(stencil->GetOutputPort());
  toImage->SetInsideValue(labelValue);
  toImage->SetOutsideValue(0);
  toImage->SetOutputScalarType(scalarType);
  toImage->Update();

  labelmap->ShallowCopy(toImage->GetOutput());
  // The copied image is still in index space. Cropping kept the grid's index numbers, so the
  // grid's matrix applies without any shift.
  labelmap->SetImageToWorldMatrix(imageToWorld);
  return true;
}
