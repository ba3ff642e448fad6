#ifndef vtkBinaryLabelmapToClosedSurfaceConversionRule_h
#define vtkBinaryLabelmapToClosedSurfaceConversionRule_h

#include "SegmentationKernelExport.h"

#include "vtkSegmentationConverterRule.h"

#include <array>
#include <map>

class vtkOrientedImageData;
class vtkPolyData;

/// Makes the "Closed surface" of a segment from its "Binary labelmap": the
/// boundary of the voxels equal to the segment's label value, by discrete
/// flying edges or by surface nets, optionally smoothed and decimated, in
/// world coordinates.
///
/// Parameters: "Smoothing factor" (0 none to 1 strong; negative turns
/// smoothing off), "Decimation factor" (0 to 1, the fraction of triangles to
/// remove), "Compute surface normals" (1 or 0), "Conversion method"
/// (CONVERSION_METHOD_FLYING_EDGES or CONVERSION_METHOD_SURFACE_NETS as text)
/// and "SurfaceNets smoothing" (1: the surface nets' own constrained
/// smoothing instead of the windowed sinc filter).
class SEGMENTATIONKERNEL_EXPORT vtkBinaryLabelmapToClosedSurfaceConversionRule : public vtkSegmentationConverterRule
{
public:
  static vtkBinaryLabelmapToClosedSurfaceConversionRule* New();
  vtkTypeMacro(vtkBinaryLabelmapToClosedSurfaceConversionRule, vtkSegmentationConverterRule);
  vtkSegmentationConverterRule* CreateRuleInstance() override;

  enum
  {
    CONVERSION_METHOD_FLYING_EDGES = 0,
    CONVERSION_METHOD_SURFACE_NETS = 1
  };

  static const char* GetSmoothingFactorParameterName() { return "Smoothing factor"; }
  static const char* GetDecimationFactorParameterName() { return "Decimation factor"; }
  static const char* GetComputeSurfaceNormalsParameterName() { return "Compute surface normals"; }
  static const char* GetConversionMethodParameterName() { return "Conversion method"; }
  static const char* GetSurfaceNetsSmoothingParameterName() { return "SurfaceNets smoothing"; }

  const char* GetName() override { return "Binary labelmap to closed surface"; }
  const char* GetSourceRepresentationName() override;
  const char* GetTargetRepresentationName() override;
  VTK_NEWINSTANCE vtkDataObject* ConstructRepresentationObjectByRepresentation(
    const std::string& representationName) override;
  unsigned int GetConversionCost(vtkDataObject* sourceRepresentation = nullptr,
    vtkDataObject* targetRepresentation = nullptr) override;
  bool Convert(vtkSegment* segment) override;
  /// Between the two, the label extents of a labelmap shared by many
  /// segments are found once, in one pass, for all of them.
  bool PreConvert(vtkSegmentation* segmentation) override;
  bool PostConvert(vtkSegmentation* segmentation) override;

  /// The conversion itself: the surface of the voxels of \a image equal to
  /// \a labelValue, with the current parameters, into \a surface.
  bool ConvertImage(vtkOrientedImageData* image, int labelValue, vtkPolyData* surface);

protected:
  vtkBinaryLabelmapToClosedSurfaceConversionRule();
  ~vtkBinaryLabelmapToClosedSurfaceConversionRule() override;

private:
  bool Converting = false;
  std::map<vtkOrientedImageData*, std::map<int, std::array<int, 6>>> LabelExtents;

  vtkBinaryLabelmapToClosedSurfaceConversionRule(const vtkBinaryLabelmapToClosedSurfaceConversionRule&) = delete;
  void operator=(const vtkBinaryLabelmapToClosedSurfaceConversionRule&) = delete;
};

#endif
