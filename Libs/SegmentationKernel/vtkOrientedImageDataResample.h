#ifndef vtkOrientedImageDataResample_h
#define vtkOrientedImageDataResample_h

#include "SegmentationKernelExport.h"

#include <vtkObject.h>

#include <array>
#include <map>

class vtkAbstractTransform;
class vtkMatrix4x4;
class vtkOrientedImageData;

/// Resampling, comparing, cropping, padding and merging of oriented images.
///
/// All operations are static, never throw and report failures by their return
/// value and an error message. Extents are (imin, imax, jmin, jmax, kmin, kmax)
/// in the index space of the image they belong to; an extent with a maximum
/// below its minimum is empty.
class SEGMENTATIONKERNEL_EXPORT vtkOrientedImageDataResample : public vtkObject
{
public:
  static vtkOrientedImageDataResample* New();
  vtkTypeMacro(vtkOrientedImageDataResample, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Operations of ModifyImage.
  enum
  {
    /// Each voxel takes the smaller of the image and modifier values.
    OPERATION_MINIMUM = 0,
    /// Each voxel takes the larger of the image and modifier values.
    OPERATION_MAXIMUM = 1,
    /// Voxels where the modifier is above the mask threshold are set to the
    /// fill value; the others keep their value.
    OPERATION_MASKING = 2
  };

  /// Resamples \a inputImage into the geometry (origin, spacing, directions and
  /// extent) of \a referenceGeometryImage, whose voxels are not read. Nearest
  /// neighbour unless \a linearInterpolation. With \a padImage the output
  /// extent also grows to hold the whole input. \a inputToReferenceTransform,
  /// when given, maps the input's world space into the reference's. Voxels not
  /// covered by the input get \a backgroundValue. The output keeps the input's
  /// scalar type.
  static bool ResampleOrientedImageToReferenceOrientedImage(vtkOrientedImageData* inputImage,
    vtkOrientedImageData* referenceGeometryImage, vtkOrientedImageData* outputImage, bool linearInterpolation = false,
    bool padImage = false, vtkAbstractTransform* inputToReferenceTransform = nullptr, double backgroundValue = 0.0);

  /// Same image-to-world matrix (element by element within \a tolerance).
  static bool DoGeometriesMatch(vtkOrientedImageData* image1, vtkOrientedImageData* image2, double tolerance = 1e-5);
  static bool DoExtentsMatch(vtkOrientedImageData* image1, vtkOrientedImageData* image2);

  /// True when both images describe the same voxels in space: matching
  /// geometries and the same value at every voxel of the union of their
  /// extents, a voxel outside an image counting as 0. Empty images are equal.
  static bool IsEqual(vtkOrientedImageData* image1, vtkOrientedImageData* image2, double tolerance = 1e-5);

  /// Smallest extent holding every voxel whose first component is above
  /// \a threshold. Returns false (and an empty extent) when there is none.
  static bool CalculateEffectiveExtent(vtkOrientedImageData* image, int effectiveExtent[6], double threshold = 0.0);

  /// Smallest extent holding every voxel equal to \a labelValue (a segment's
  /// voxels in a shared labelmap). False (and an empty extent) when none.
  static bool CalculateLabelExtent(vtkOrientedImageData* image, double labelValue, int labelExtent[6]);
#ifndef __VTK_WRAP__
  /// The extents of every label value of \a image (the whole numbers of its
  /// first component other than 0), found in one pass over its voxels: the
  /// extents of many segments that share one labelmap at the cost of one.
  static void CalculateLabelExtents(vtkOrientedImageData* image, std::map<int, std::array<int, 6>>& labelExtents);
#endif

  /// Crops the image in place to its effective extent (an image without any
  /// voxel above the threshold becomes empty). Returns false on bad input.
  static bool CropToEffectiveExtent(vtkOrientedImageData* image, double threshold = 0.0);

  /// Pads or crops \a inputImage to \a extent; new voxels get \a fillValue.
  /// \a outputImage may be the input.
  static bool PadImage(vtkOrientedImageData* inputImage, const int extent[6], vtkOrientedImageData* outputImage,
    double fillValue = 0.0);

  /// Index extent in \a toGeometry of the voxels that overlap the voxel
  /// region of \a extent of \a fromGeometry.
  static void TransformExtent(const int extent[6], vtkOrientedImageData* fromGeometry, vtkOrientedImageData* toGeometry,
    int outputExtent[6]);

  /// Axis-aligned bounds of the voxel region of \a image after \a transform
  /// (world bounds when no transform). Extends \a bounds when it is valid
  /// (minimum not above maximum), else overwrites it.
  static void TransformOrientedImageDataBounds(vtkOrientedImageData* image, vtkAbstractTransform* transform,
    double bounds[6]);

  /// Merges \a modifierImage into \a image in place. The modifier is
  /// resampled (nearest neighbour) into the image's geometry when they differ.
  /// Only voxels within the modifier's extent, further limited by
  /// \a modificationExtent when given and not empty, change. For the maximum
  /// and masking operations the image grows to hold the changed voxels; an
  /// empty image first takes the modifier's geometry.
  static bool ModifyImage(vtkOrientedImageData* image, vtkOrientedImageData* modifierImage, int operation,
    const int modificationExtent[6] = nullptr, double maskThreshold = 0.0, double fillValue = 1.0);

  /// Voxels of \a input where \a mask is 0 (outside the mask's extent counts
  /// as 0) are set to \a fillValue; with \a notMask the voxels where the mask
  /// is not 0 are set instead. The mask is resampled into the input's
  /// geometry when needed.
  static bool ApplyImageMask(vtkOrientedImageData* input, vtkOrientedImageData* mask, double fillValue,
    bool notMask = false);

  /// Intersection and union of extents (an empty extent is neutral for the union).
  static void IntersectExtents(const int a[6], const int b[6], int result[6]);
  static void UnionExtents(const int a[6], const int b[6], int result[6]);

protected:
  vtkOrientedImageDataResample();
  ~vtkOrientedImageDataResample() override;

private:
  vtkOrientedImageDataResample(const vtkOrientedImageDataResample&) = delete;
  void operator=(const vtkOrientedImageDataResample&) = delete;
};

#endif
