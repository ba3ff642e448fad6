#ifndef vtkClosedSurfaceToBinaryLabelmapConversionRule_h
#define vtkClosedSurfaceToBinaryLabelmapConversionRule_h

#include "SegmentationKernelExport.h"

#include "vtkSegmentationConverterRule.h"

class vtkMatrix4x4;
class vtkOrientedImageData;
class vtkPolyData;

/// Makes the "Binary labelmap" of a segment from its "Closed surface": the
/// voxels whose centres lie inside the surface get the segment's label value.
///
/// The voxel grid is the "Reference image geometry" parameter, refined by
/// "Oversampling factor" (each voxel split into that many along each axis).
/// Without a reference geometry one is made to hold every segment's surface
/// (isotropic voxels, 200 along the longest side) and stored in the
/// segmentation, so that later labelmaps share it. The output is cropped to
/// the surface.
class SEGMENTATIONKERNEL_EXPORT vtkClosedSurfaceToBinaryLabelmapConversionRule : public vtkSegmentationConverterRule
{
public:
  static vtkClosedSurfaceToBinaryLabelmapConversionRule* New();
  vtkTypeMacro(vtkClosedSurfaceToBinaryLabelmapConversionRule, vtkSegmentationConverterRule);
  vtkSegmentationConverterRule* CreateRuleInstance() override;

  static const char* GetOversamplingFactorParameterName() { return "Oversampling factor"; }

  const char* GetName() override { return "Closed surface to binary labelmap"; }
  const char* GetSourceRepresentationName() override;
  const char* GetTargetRepresentationName() override;
  VTK_NEWINSTANCE vtkDataObject* ConstructRepresentationObjectByRepresentation(
    const std::string& representationName) override;
  unsigned int GetConversionCost(vtkDataObject* sourceRepresentation = nullptr,
    vtkDataObject* targetRepresentation = nullptr) override;
  bool PreConvert(vtkSegmentation* segmentation) override;
  bool Convert(vtkSegment* segment) override;

  /// The conversion itself into the geometry \a geometry (extent and
  /// image-to-world matrix; voxels not read), before oversampling.
  bool ConvertSurface(vtkPolyData* surface, vtkOrientedImageData* geometry, int labelValue,
    vtkOrientedImageData* labelmap);

  /// \a geometry refined by \a oversamplingFactor (same region in space).
  static void ApplyOversampling(vtkOrientedImageData* geometry, double oversamplingFactor);

protected:
  vtkClosedSurfaceToBinaryLabelmapConversionRule();
  ~vtkClosedSurfaceToBinaryLabelmapConversionRule() override;

  /// The geometry from the parameters, or from the segmentation's surfaces.
  bool DetermineGeometry(vtkOrientedImageData* geometry);
  /// Isotropic geometry holding \a bounds, stored in the segmentation too.
  void SetGeometryFromBounds(const double bounds[6]);

  std::string GeometryString;

private:
  vtkClosedSurfaceToBinaryLabelmapConversionRule(const vtkClosedSurfaceToBinaryLabelmapConversionRule&) = delete;
  void operator=(const vtkClosedSurfaceToBinaryLabelmapConversionRule&) = delete;
};

#endif
