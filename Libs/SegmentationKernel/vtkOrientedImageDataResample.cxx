/*
 * Resamples, pads, crops, compares and combines oriented images whose grids may differ in origin,
 * spacing, rotation and extent. The VTK filters work in index space: they get a plain image with
 * origin 0 and spacing 1, and AssignOriented puts the world geometry back on their result.
 * ModifyImage and ApplyImageMask first bring the second image onto the grid of the first with
 * InGeometryOf, after which voxels pair up by index and Offset finds each in its own array. No
 * state is kept between calls. Extents are inclusive, and the helpers here write an empty one as
 * 0..-1 on each axis.
 */
#include "vtkOrientedImageDataResample.h"

#include "vtkOrientedImageData.h"

#include <vtkAbstractTransform.h>
#include <vtkDataArray.h>
#include <vtkGeneralTransform.h>
#include <vtkImageConstantPad.h>
#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>
#include <vtkTemplateAliasMacro.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>

vtkStandardNewMacro(vtkOrientedImageDataResample);

vtkOrientedImageDataResample::vtkOrientedImageDataResample() = default;
vtkOrientedImageDataResample::~vtkOrientedImageDataResample() = default;

void vtkOrientedImageDataResample::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

namespace
{
const int EmptyExtent[6] = { 0, -1, 0, -1, 0, -1 };

void SetEmpty(int extent[6])
{
  std::copy(EmptyExtent, EmptyExtent + 6, extent);
}

vtkDataArray* Scalars(vtkImageData* image)
{
  return (image && image->GetPointData()) ? image->GetPointData()->GetScalars() : nullptr;
}

/// A plain image sharing the voxels of \a image, placed in its index space
/// (origin 0, spacing 1).
vtkSmartPointer<vtkImageData> IndexSpaceImage(vtkImageData* image)
{
  // The shallow copy is a separate object, so resetting its origin and spacing leaves the geometry
  // of the source image untouched. Being a plain vtkImageData, it also drops the directions.
  vtkSmartPointer<vtkImageData> plain = vtkSmartPointer<vtkImageData>::New();
  plain->ShallowCopy(image);
  plain->SetOrigin(0.0, 0.0, 0.0);
  plain->SetSpacing(1.0, 1.0, 1.0);
  return plain;
}

/// Gives \a output the voxels of \a result placed by \a imageToWorld in one
/// step, so that observers of \a output never see a half-updated image.
void AssignOriented(vtkOrientedImageData* output, vtkImageData* result, vtkMatrix4x4* imageToWorld)
{
  // The temporary image takes the index-space result first and the real geometry second, since the
  // shallow copy would otherwise overwrite origin and spacing again. The output is touched only by
  // the last call.
  vtkNew<vtkOrientedImageData> oriented;
  oriented->ShallowCopy(result);
  oriented->SetImageToWorldMatrix(imageToWorld);
  output->ShallowCopy(oriented);
}

/// Offset of voxel (i, j, k) in the scalar array of an image with \a extent.
inline vtkIdType Offset(const int extent[6], int i, int j, int k)
{
  // Row and slice sizes are vtkIdType, so the products do not overflow int in large images. For
  // the extent (2, 5, 0, 3, 0, 1) both sizes are 4, and voxel (3, 1, 1) lies at 1 + 4 * (1 + 4 *
  // 1) = 21. The result counts tuples, not components, and the voxel has to lie inside the extent.
  const vtkIdType nx = extent[1] - extent[0] + 1;
  const vtkIdType ny = extent[3] - extent[2] + 1;
  return (i - extent[0]) + nx * ((j - extent[2]) + ny * vtkIdType(k - extent[4]));
}

/// The modifier brought into the index space of \a image (nearest neighbour),
/// or the modifier itself when their geometries match.
vtkSmartPointer<vtkOrientedImageData> InGeometryOf(vtkOrientedImageData* image, vtkOrientedImageData* other)
{
  // With matching geometries the caller gets the other image itself, not a copy, so it must only
  // read from it. Extents may still differ in both cases.
  if (vtkOrientedImageDataResample::DoGeometriesMatch(image, other))
  {
    return other;
  }
  vtkNew<vtkOrientedImageData> reference;
  reference->CopyGeometry(image);
  int extent[6];
  // The reference covers just the part of the target grid that the other image reaches, which may
  // lie partly or wholly outside the extent of the target.
  vtkOrientedImageDataResample::TransformExtent(other->GetExtent(), other, image, extent);
  reference->SetExtent(extent);
  vtkSmartPointer<vtkOrientedImageData> resampled = vtkSmartPointer<vtkOrientedImageData>::New();
  if (!vtkOrientedImageDataResample::ResampleOrientedImageToReferenceOrientedImage(other, reference, resampled))
  {
    return nullptr;
  }
  return resampled;
}
} // namespace

// Each axis reads its two numbers before overwriting them, so result may be the same array as a or
// b; ModifyImage relies on this.
void vtkOrientedImageDataResample::IntersectExtents(const int a[6], const int b[6], int result[6])
{
  for (int axis = 0; axis < 3; ++axis)
  {
    result[2 * axis] = std::max(a[2 * axis], b[2 * axis]);
    result[2 * axis + 1] = std::min(a[2 * axis + 1], b[2 * axis + 1]);
  }
  // Ranges that do not meet come out inverted: 0..4 and 6..9 give 6..4. One such axis empties the
  // whole extent, so all three are reset to the common empty form.
  if (vtkOrientedImageData::IsExtentEmpty(result))
  {
    SetEmpty(result);
  }
}

void vtkOrientedImageDataResample::UnionExtents(const int a[6], const int b[6], int result[6])
{
  const bool aEmpty = vtkOrientedImageData::IsExtentEmpty(a);
  const bool bEmpty = vtkOrientedImageData::IsExtentEmpty(b);
  if (aEmpty && bEmpty)
  {
    SetEmpty(result);
    return;
  }
  // An empty extent must not take part in the minimum and maximum below: joining 0..-1 with 5..9
  // would give 0..9 instead of 5..9.
  if (aEmpty || bEmpty)
  {
    const int* from = aEmpty ? b : a;
    std::copy(from, from + 6, result);
    return;
  }
  for (int axis = 0; axis < 3; ++axis)
  {
    result[2 * axis] = std::min(a[2 * axis], b[2 * axis]);
    result[2 * axis + 1] = std::max(a[2 * axis + 1], b[2 * axis + 1]);
  }
}

// Samples the input at each voxel of the reference grid and gives the output the geometry of the
// reference. The optional transform leads from input world to reference world. With padImage the
// reference extent grows until it also holds the transformed input. The output is written only at
// the very end, so it may be the same object as the input or the reference.
bool vtkOrientedImageDataResample::ResampleOrientedImageToReferenceOrientedImage(vtkOrientedImageData* inputImage,
  vtkOrientedImageData* referenceGeometryImage, vtkOrientedImageData* outputImage, bool linearInterpolation,
  bool padImage, vtkAbstractTransform* inputToReferenceTransform, double backgroundValue)
{
  if (!inputImage || !referenceGeometryImage || !outputImage)
  {
    vtkGenericWarningMacro(
      "vtkOrientedImageDataResample::ResampleOrientedImageToReferenceOrientedImage: invalid input");
    return false;
  }
  if (!Scalars(inputImage))
  {
    vtkGenericWarningMacro(
      "vtkOrientedImageDataResample::ResampleOrientedImageToReferenceOrientedImage: input has no scalars");
    return false;
  }

  vtkNew<vtkMatrix4x4> referenceImageToWorld;
  referenceGeometryImage->GetImageToWorldMatrix(referenceImageToWorld);
  vtkNew<vtkMatrix4x4> inputWorldToImage;
  inputImage->GetWorldToImageMatrix(inputWorldToImage);

  int outputExtent[6];
  std::copy(referenceGeometryImage->GetExtent(), referenceGeometryImage->GetExtent() + 6, outputExtent);
  if (padImage)
  {
    // Input extent as seen in the reference index space.
    double bounds[6] = { 0, -1, 0, -1, 0, -1 };
    // The inverted start bounds make the call begin a new box instead of growing an old one. For
    // an input with an empty extent they stay inverted, and the check below then leaves the
    // reference extent alone.
    TransformOrientedImageDataBounds(inputImage, inputToReferenceTransform, bounds);
    vtkNew<vtkMatrix4x4> referenceWorldToImage;
    referenceGeometryImage->GetWorldToImageMatrix(referenceWorldToImage);
    int inputInReference[6] = { VTK_INT_MAX, VTK_INT_MIN, VTK_INT_MAX, VTK_INT_MIN, VTK_INT_MAX, VTK_INT_MIN };
    if (bounds[0] <= bounds[1])
    {
      for (int corner = 0; corner < 8; ++corner)
      {
        // The box is aligned with the world axes, so on a rotated reference grid the padded extent
        // can be larger than the input strictly needs.
        double p[4] = { bounds[(corner & 1) ? 1 : 0], bounds[(corner & 2) ? 3 : 2], bounds[(corner & 4) ? 5 : 4], 1.0 };
        double ijk[4];
        referenceWorldToImage->MultiplyPoint(p, ijk);
        for (int a = 0; a < 3; ++a)
        {
          // Bounds are voxel corners: take every voxel that overlaps them.
          inputInReference[2 * a] = std::min(inputInReference[2 * a], int(std::floor(ijk[a] - 0.5 + 1e-4)) + 1);
          // Corners at -0.5 and 4.5 give the voxels 0 to 4, the upper end being ceil(5 - 1e-4) -
          // 1. Without the tolerance, a rounding error on a matching grid could add a further
          // layer of voxels.
          inputInReference[2 * a + 1] = std::max(inputInReference[2 * a + 1], int(std::ceil(ijk[a] + 0.5 - 1e-4)) - 1);
        }
      }
      UnionExtents(outputExtent, inputInReference, outputExtent);
    }
  }

  vtkSmartPointer<vtkImageData> result;
  if (vtkOrientedImageData::IsExtentEmpty(outputExtent))
  {
    result = vtkSmartPointer<vtkImageData>::New();
    result->SetExtent(EmptyExtent[0], EmptyExtent[1], EmptyExtent[2], EmptyExtent[3], EmptyExtent[4], EmptyExtent[5]);
    // Allocating even for an empty extent lets the output keep the scalar type and component count
    // of the input.
    result->AllocateScalars(inputImage->GetScalarType(), inputImage->GetNumberOfScalarComponents());
  }
  else if (vtkOrientedImageData::IsExtentEmpty(inputImage->GetExtent()))
  {
    // Nothing to sample (the reslice would leave its output unset): the
    // background everywhere.
    result = vtkSmartPointer<vtkImageData>::New();
    result->SetExtent(outputExtent);
    result->AllocateScalars(inputImage->GetScalarType(), inputImage->GetNumberOfScalarComponents());
    result->GetPointData()->GetScalars()->Fill(backgroundValue);
  }
  else
  {
    vtkNew<vtkImageReslice> reslice;
    reslice->SetInputData(IndexSpaceImage(inputImage));
    if (inputToReferenceTransform)
    {
      // Output index -> reference world -> input world -> input index.
      vtkNew<vtkGeneralTransform> outputToInput;
      // With PostMultiply the parts are applied in the order in which they are added, so the list
      // below reads as the path of a point.
      outputToInput->PostMultiply();
      outputToInput->Concatenate(referenceImageToWorld);
      // Reslicing asks for each output voxel where to read in the input, which is against the
      // direction of the given transform.
      outputToInput->Concatenate(inputToReferenceTransform->GetInverse());
      outputToInput->Concatenate(inputWorldToImage);
      reslice->SetResliceTransform(outputToInput);
    }
    else
    {
      vtkNew<vtkMatrix4x4> outputToInput;
      // The right-hand factor is applied first: reference index to world, then world to input
      // index. Without a transform the whole path is one matrix, which serves as the reslice axes.
      vtkMatrix4x4::Multiply4x4(inputWorldToImage, referenceImageToWorld, outputToInput);
      reslice->SetResliceAxes(outputToInput);
    }
    // With origin 0 and spacing 1 the output coordinates of the filter equal voxel indices, as
    // both mappings above expect.
    reslice->SetOutputOrigin(0.0, 0.0, 0.0);
    reslice->SetOutputSpacing(1.0, 1.0, 1.0);
    reslice->SetOutputExtent(outputExtent);
    reslice->SetBackgroundLevel(backgroundValue);
    if (linearInterpolation)
    {
      reslice->SetInterpolationModeToLinear();
    }
    else
    {
      reslice->SetInterpolationModeToNearestNeighbor();
    }
    reslice->Update();
    // The smart pointer keeps the image alive after the filter goes out of scope.
    result = reslice->GetOutput();
  }

  AssignOriented(outputImage, result, referenceImageToWorld);
  return true;
}

bool vtkOrientedImageDataResample::DoGeometriesMatch(vtkOrientedImageData* image1, vtkOrientedImageData* image2,
  double tolerance)
{
  if (!image1 || !image2)
  {
    return false;
  }
  vtkNew<vtkMatrix4x4> m1;
  vtkNew<vtkMatrix4x4> m2;
  image1->GetImageToWorldMatrix(m1);
  image2->GetImageToWorldMatrix(m2);
  for (int r = 0; r < 4; ++r)
  {
    for (int c = 0; c < 4; ++c)
    {
      // The tolerance is absolute and applies alike to the scaled directions and to the origin.
      // Extents play no part here; DoExtentsMatch compares those.
      if (std::fabs(m1->GetElement(r, c) - m2->GetElement(r, c)) > tolerance)
      {
        return false;
      }
    }
  }
  return true;
}

bool vtkOrientedImageDataResample::DoExtentsMatch(vtkOrientedImageData* image1, vtkOrientedImageData* image2)
{
  if (!image1 || !image2)
  {
    return false;
  }
  const int* e1 = image1->GetExtent();
  const int* e2 = image2->GetExtent();
  // Two empty extents match even when they are written with different numbers.
  if (vtkOrientedImageData::IsExtentEmpty(e1) && vtkOrientedImageData::IsExtentEmpty(e2))
  {
    return true;
  }
  return std::equal(e1, e1 + 6, e2);
}

// Compares the images as if each went on with zeros beyond its extent. An image of 0..9 whose only
// non-zero voxels lie in 3..5 therefore equals its crop to 3..5, and an empty image equals one
// filled with zeros. Only the first component counts, and the tolerance applies to voxel values.
bool vtkOrientedImageDataResample::IsEqual(vtkOrientedImageData* image1, vtkOrientedImageData* image2, double tolerance)
{
  if (!image1 || !image2)
  {
    return false;
  }
  const bool empty1 = image1->IsEmpty();
  const bool empty2 = image2->IsEmpty();
  // The geometry of an empty image places no voxels, so it is compared only when both images have
  // some.
  if (!empty1 && !empty2 && !DoGeometriesMatch(image1, image2))
  {
    return false;
  }
  int unionExtent[6];
  UnionExtents(empty1 ? EmptyExtent : image1->GetExtent(), empty2 ? EmptyExtent : image2->GetExtent(), unionExtent);
  if (vtkOrientedImageData::IsExtentEmpty(unionExtent))
  {
    return true;
  }
  vtkDataArray* s1 = empty1 ? nullptr : Scalars(image1);
  vtkDataArray* s2 = empty2 ? nullptr : Scalars(image2);
  const int* e1 = image1->GetExtent();
  const int* e2 = image2->GetExtent();
  auto inside = [](const int* e, int i, int j, int k) {
    return i >= e[0] && i <= e[1] && j >= e[2] && j <= e[3] && k >= e[4] && k <= e[5];
  };
  for (int k = unionExtent[4]; k <= unionExtent[5]; ++k)
  {
    for (int j = unionExtent[2]; j <= unionExtent[3]; ++j)
    {
      for (int i = unionExtent[0]; i <= unionExtent[1]; ++i)
      {
        // The extent test has to come before Offset, which would otherwise yield an index of some
        // other voxel or one outside the array.
        const double v1 = (s1 && inside(e1, i, j, k)) ? s1->GetComponent(Offset(e1, i, j, k), 0) : 0.0;
        const double v2 = (s2 && inside(e2, i, j, k)) ? s2->GetComponent(Offset(e2, i, j, k), 0) : 0.0;
        if (std::fabs(v1 - v2) > tolerance)
        {
          return false;
        }
      }
    }
  }
  return true;
}

namespace
{
/// Smallest extent of the voxels whose first component passes \a keep, for
/// scalars of type T.
template <typename T, typename Predicate>
void ScanTyped(const T* values, int components, const int e[6], int found[6], Predicate keep)
{
  const T* value = values;
  for (int k = e[4]; k <= e[5]; ++k)
  {
    for (int j = e[2]; j <= e[3]; ++j)
    {
      for (int i = e[0]; i <= e[1]; ++i, value += components)
      {
        if (keep(static_cast<double>(*value)))
        {
          found[0] = std::min(found[0], i);
          found[1] = std::max(found[1], i);
          found[2] = std::min(found[2], j);
          found[3] = std::max(found[3], j);
          found[4] = std::min(found[4], k);
          found[5] = std::max(found[5], k);
        }
      }
    }
  }
}

// Shared search behind CalculateEffectiveExtent and CalculateLabelExtent; keep decides which
// values count. Returns false with an empty extent when no voxel passes, when the image is empty
// or when the scalar type is not handled.
template <typename Predicate>
bool ScanExtent(vtkOrientedImageData* image, int effectiveExtent[6], Predicate keep)
{
  SetEmpty(effectiveExtent);
  if (!image || image->IsEmpty())
  {
    return false;
  }
  vtkDataArray* scalars = Scalars(image);
  int found[6] = { VTK_INT_MAX, VTK_INT_MIN, VTK_INT_MAX, VTK_INT_MIN, VTK_INT_MAX, VTK_INT_MIN };
  switch (scalars->GetDataType())
  {
    // The macro supplies one case for each numeric type, with VTK_TT standing for it, so the inner
    // loop reads raw values without a virtual call per voxel.
    vtkTemplateMacro(ScanTyped(static_cast<const VTK_TT*>(scalars->GetVoidPointer(0)), scalars->GetNumberOfComponents(),
      image->GetExtent(), found, keep));
    default:
      vtkGenericWarningMacro(
        "vtkOrientedImageDataResample: unsupported scalar type " << scalars->GetDataTypeAsString());
      return false;
  }
  // A hit updates all three axes together, so looking at one axis tells whether there was any.
  if (found[0] > found[1])
  {
    return false;
  }
  std::copy(found, found + 6, effectiveExtent);
  return true;
}
} // namespace

bool vtkOrientedImageDataResample::CalculateEffectiveExtent(vtkOrientedImageData* image, int effectiveExtent[6],
  double threshold)
{
  // The comparison is strict: at threshold 0 a voxel of value 0 is left out and one of value 1 is
  // kept.
  return ScanExtent(image, effectiveExtent, [threshold](double v) { return v > threshold; });
}

bool vtkOrientedImageDataResample::CalculateLabelExtent(vtkOrientedImageData* image, double labelValue,
  int labelExtent[6])
{
  // The match is exact, and 0 is searched for like any other value, whereas CalculateLabelExtents
  // skips it.
  return ScanExtent(image, labelExtent, [labelValue](double v) { return v == labelValue; });
}

namespace
{
// Gathers the extents of all labels in one pass. Each row is cut into runs of equal values, and a
// finished run widens the box of its label.
template <typename T>
void ScanLabels(const T* value, int components, const int e[6], std::map<int, std::array<int, 6>>& extents)
{
  for (int k = e[4]; k <= e[5]; ++k)
  {
    for (int j = e[2]; j <= e[3]; ++j)
    {
      // Runs of one value (the common case) cost one look-up.
      int runStart = e[0];
      // Rows start with a pretended run of zeros. If the first voxel is not zero, that run ends at
      // once and is dropped as background, so no special case is needed.
      T runValue = T();
      auto endRun = [&](int last) {
        const double label = static_cast<double>(runValue);
        // Skips background, fractions, infinities, values that are not numbers and whatever does
        // not fit the int key; the range check has to come before the cast below.
        if (label == 0.0 || label != std::floor(label) || label < VTK_INT_MIN || label > VTK_INT_MAX)
        {
          return;
        }
        auto inserted = extents.emplace(static_cast<int>(label), std::array<int, 6>{ runStart, last, j, j, k, k });
        if (!inserted.second)
        {
          std::array<int, 6>& found = inserted.first->second;
          // K only rises during the scan, so the first run of a label already holds its lowest K.
          // J starts again in each slice and needs its minimum updated: a label seen at j = 5 in
          // one slice may appear at j = 2 in the next.
          found[0] = std::min(found[0], runStart);
          found[1] = std::max(found[1], last);
          found[3] = std::max(found[3], j);
          found[5] = std::max(found[5], k);
          found[2] = std::min(found[2], j);
        }
      };
      for (int i = e[0]; i <= e[1]; ++i, value += components)
      {
        if (*value != runValue)
        {
          endRun(i - 1);
          runValue = *value;
          runStart = i;
        }
      }
      // The last run of a row meets no change of value, so it has to be closed here.
      endRun(e[1]);
    }
  }
}
} // namespace

void vtkOrientedImageDataResample::CalculateLabelExtents(vtkOrientedImageData* image,
  std::map<int, std::array<int, 6>>& labelExtents)
{
  labelExtents.clear();
  if (!image || image->IsEmpty())
  {
    return;
  }
  vtkDataArray* scalars = Scalars(image);
  switch (scalars->GetDataType())
  {
    vtkTemplateMacro(ScanLabels(static_cast<const VTK_TT*>(scalars->GetVoidPointer(0)),
      scalars->GetNumberOfComponents(), image->GetExtent(), labelExtents));
    default:
      vtkGenericWarningMacro(
        "vtkOrientedImageDataResample: unsupported scalar type " << scalars->GetDataTypeAsString());
  }
}

bool vtkOrientedImageDataResample::CropToEffectiveExtent(vtkOrientedImageData* image, double threshold)
{
  if (!image)
  {
    vtkGenericWarningMacro("vtkOrientedImageDataResample::CropToEffectiveExtent: invalid image");
    return false;
  }
  if (image->IsEmpty())
  {
    return true;
  }
  int extent[6];
  CalculateEffectiveExtent(image, extent, threshold);
  // Cropping is padding to a smaller extent. When no voxel exceeds the threshold the extent is
  // empty, and the image ends up without voxels but with its geometry and scalar type.
  return PadImage(image, extent, image);
}

// Gives the output exactly the requested extent: voxels outside it are dropped, and new ones get
// fillValue. Going from 0..3 to -1..2 on an axis adds index -1 and removes index 3. World
// positions do not move, because the index-to-world matrix stays the same. Input and output may be
// the same image.
bool vtkOrientedImageDataResample::PadImage(vtkOrientedImageData* inputImage, const int extent[6],
  vtkOrientedImageData* outputImage, double fillValue)
{
  if (!inputImage || !outputImage || !extent)
  {
    vtkGenericWarningMacro("vtkOrientedImageDataResample::PadImage: invalid input");
    return false;
  }
  vtkNew<vtkMatrix4x4> imageToWorld;
  inputImage->GetImageToWorldMatrix(imageToWorld);
  int scalarType = inputImage->GetScalarType();
  int components = std::max(1, inputImage->GetNumberOfScalarComponents());
  vtkDataArray* inputScalars = Scalars(inputImage);
  if (inputScalars)
  {
    // The array itself decides the type when there is one; the values stored with the image serve
    // only when it is missing.
    scalarType = inputScalars->GetDataType();
    components = inputScalars->GetNumberOfComponents();
  }

  vtkSmartPointer<vtkImageData> result = vtkSmartPointer<vtkImageData>::New();
  if (vtkOrientedImageData::IsExtentEmpty(extent))
  {
    result->SetExtent(EmptyExtent[0], EmptyExtent[1], EmptyExtent[2], EmptyExtent[3], EmptyExtent[4], EmptyExtent[5]);
    result->AllocateScalars(scalarType, components);
  }
  else if (inputImage->IsEmpty())
  {
    // There are no voxels to copy, so the new extent is just filled. ModifyImage comes this way
    // when it grows an empty image.
    result->SetExtent(const_cast<int*>(extent));
    result->AllocateScalars(scalarType, components);
    for (int c = 0; c < components; ++c)
    {
      result->GetPointData()->GetScalars()->FillComponent(c, fillValue);
    }
  }
  else
  {
    vtkNew<vtkImageConstantPad> pad;
    pad->SetInputData(IndexSpaceImage(inputImage));
    pad->SetOutputWholeExtent(const_cast<int*>(extent));
    pad->SetConstant(fillValue);
    pad->Update();
    result = pad->GetOutput();
  }
  AssignOriented(outputImage, result, imageToWorld);
  return true;
}

// Finds which voxels of one grid are touched by an extent given in another. The output is emptied
// before the input extent is read, so the two must be different arrays.
void vtkOrientedImageDataResample::TransformExtent(const int extent[6], vtkOrientedImageData* fromGeometry,
  vtkOrientedImageData* toGeometry, int outputExtent[6])
{
  SetEmpty(outputExtent);
  if (!extent || !fromGeometry || !toGeometry || vtkOrientedImageData::IsExtentEmpty(extent))
  {
    return;
  }
  vtkNew<vtkMatrix4x4> fromToWorld;
  fromGeometry->GetImageToWorldMatrix(fromToWorld);
  vtkNew<vtkMatrix4x4> worldToTo;
  toGeometry->GetWorldToImageMatrix(worldToTo);
  vtkNew<vtkMatrix4x4> fromToTo;
  // Joining both steps into one matrix maps the corners directly from index to index.
  vtkMatrix4x4::Multiply4x4(worldToTo, fromToWorld, fromToTo);
  double lo[3] = { VTK_DOUBLE_MAX, VTK_DOUBLE_MAX, VTK_DOUBLE_MAX };
  double hi[3] = { -VTK_DOUBLE_MAX, -VTK_DOUBLE_MAX, -VTK_DOUBLE_MAX };
  for (int corner = 0; corner < 8; ++corner)
  {
    double p[4] = { (corner & 1) ? extent[1] + 0.5 : extent[0] - 0.5, (corner & 2) ? extent[3] + 0.5 : extent[2] - 0.5,
      (corner & 4) ? extent[5] + 0.5 : extent[4] - 0.5, 1.0 };
    double q[4];
    fromToTo->MultiplyPoint(p, q);
    for (int a = 0; a < 3; ++a)
    {
      lo[a] = std::min(lo[a], q[a]);
      hi[a] = std::max(hi[a], q[a]);
    }
  }
  // Voxels that overlap the mapped region (by more than a small tolerance,
  // so that matching grids map exactly). Indices beyond the range of an
  // extent are clamped to it; a region that maps to no number is empty.
  auto toIndex = [](double value) {
    // The margin of 2 leaves room for the +1 and -1 applied to the result, which could overflow at
    // the very ends of int.
    const double limit = double(VTK_INT_MAX) - 2.0;
    return static_cast<int>(std::max(-limit, std::min(limit, value)));
  };
  for (int a = 0; a < 3; ++a)
  {
    // If no corner maps to a number, lo and hi keep their start values, whose difference overflows
    // to infinity. Leaving here is enough even after an earlier axis was written, since this axis
    // still holds 0 and -1.
    if (!std::isfinite(lo[a] - hi[a]))
    {
      return;
    }
    // Example: the extent 0..3 at spacing 1 covers -0.5..3.5, which is -0.25..1.75 on a grid of
    // spacing 2 with the same origin. The lower end is floor(-0.7499) + 1 = 0 and the upper one
    // ceil(2.2499) - 1 = 2.
    outputExtent[2 * a] = toIndex(std::floor(lo[a] - 0.5 + 1e-4)) + 1;
    outputExtent[2 * a + 1] = toIndex(std::ceil(hi[a] + 0.5 - 1e-4)) - 1;
  }
  if (vtkOrientedImageData::IsExtentEmpty(outputExtent))
  {
    SetEmpty(outputExtent);
  }
}

void vtkOrientedImageDataResample::TransformOrientedImageDataBounds(vtkOrientedImageData* image,
  vtkAbstractTransform* transform, double bounds[6])
{
  if (!image || !bounds || vtkOrientedImageData::IsExtentEmpty(image->GetExtent()))
  {
    return;
  }
  vtkNew<vtkMatrix4x4> imageToWorld;
  image->GetImageToWorldMatrix(imageToWorld);
  const int* e = image->GetExtent();
  // Valid bounds are grown, so calls for several images can collect one common box; inverted
  // bounds are started anew.
  bool valid = bounds[0] <= bounds[1] && bounds[2] <= bounds[3] && bounds[4] <= bounds[5];
  if (!valid)
  {
    bounds[0] = bounds[2] = bounds[4] = VTK_DOUBLE_MAX;
    bounds[1] = bounds[3] = bounds[5] = -VTK_DOUBLE_MAX;
  }
  // Sample the faces of the voxel region so that a non-linear transform is
  // followed reasonably; a linear one needs only the corners.
  const int samples = (transform && !transform->IsA("vtkLinearTransform")) ? 8 : 1;
  double lo[3] = { e[0] - 0.5, e[2] - 0.5, e[4] - 0.5 };
  double hi[3] = { e[1] + 0.5, e[3] + 0.5, e[5] + 0.5 };
  for (int a = 0; a <= samples; ++a)
  {
    for (int b = 0; b <= samples; ++b)
    {
      for (int c = 0; c <= samples; ++c)
      {
        // Inner points are skipped. With 8 steps per axis this leaves 386 of 729 points; with 1
        // step the grid consists of just the eight corners.
        const bool onFace = a == 0 || a == samples || b == 0 || b == samples || c == 0 || c == samples;
        if (!onFace)
        {
          continue;
        }
        double p[4] = { lo[0] + (hi[0] - lo[0]) * a / samples, lo[1] + (hi[1] - lo[1]) * b / samples,
          lo[2] + (hi[2] - lo[2]) * c / samples, 1.0 };
        double w[4];
        imageToWorld->MultiplyPoint(p, w);
        if (transform)
        {
          double t[3];
          // The transform acts on world positions, so it has to follow the image-to-world matrix.
          transform->TransformPoint(w, t);
          std::copy(t, t + 3, w);
        }
        for (int axis = 0; axis < 3; ++axis)
        {
          bounds[2 * axis] = std::min(bounds[2 * axis], w[axis]);
          bounds[2 * axis + 1] = std::max(bounds[2 * axis + 1], w[axis]);
        }
      }
    }
  }
}

// Changes the first component of the image voxel by voxel: the lower value, the higher value, or
// fillValue where the modifier exceeds maskThreshold. Only voxels inside the extent of the
// modifier are visited, and the rest keep their values. Maximum and masking enlarge the image as
// needed, while minimum does not. A modifier without voxels changes nothing and still counts as
// success.
bool vtkOrientedImageDataResample::ModifyImage(vtkOrientedImageData* image, vtkOrientedImageData* modifierImage,
  int operation, const int modificationExtent[6], double maskThreshold, double fillValue)
{
  if (!image || !modifierImage)
  {
    vtkGenericWarningMacro("vtkOrientedImageDataResample::ModifyImage: invalid input");
    return false;
  }
  if (operation != OPERATION_MINIMUM && operation != OPERATION_MAXIMUM && operation != OPERATION_MASKING)
  {
    vtkGenericWarningMacro("vtkOrientedImageDataResample::ModifyImage: unknown operation " << operation);
    return false;
  }
  if (modifierImage->IsEmpty())
  {
    return true;
  }
  if (image->IsEmpty())
  {
    if (operation == OPERATION_MINIMUM)
    {
      return true; // nothing to lower
    }
    // An empty image takes the modifier's geometry, keeping its own scalar type.
    const int scalarType = Scalars(image) ? Scalars(image)->GetDataType() : VTK_UNSIGNED_CHAR;
    image->CopyGeometry(modifierImage);
    // The image starts without voxels, and the step that grows it further down adds just the
    // region needed.
    image->SetExtent(0, -1, 0, -1, 0, -1);
    image->AllocateScalars(scalarType, 1);
  }

  vtkSmartPointer<vtkOrientedImageData> modifier = InGeometryOf(image, modifierImage);
  if (!modifier)
  {
    return false;
  }
  int region[6];
  std::copy(modifier->GetExtent(), modifier->GetExtent() + 6, region);
  // A missing or an empty modificationExtent sets no limit. Its indices refer to the grid of the
  // image, so it is applied only after the modifier has been brought there.
  if (modificationExtent && !vtkOrientedImageData::IsExtentEmpty(modificationExtent))
  {
    IntersectExtents(region, modificationExtent, region);
  }
  if (operation == OPERATION_MINIMUM)
  {
    // Keeps the loop inside voxels the image already has, since this operation does not grow it.
    IntersectExtents(region, image->GetExtent(), region);
  }
  if (vtkOrientedImageData::IsExtentEmpty(region))
  {
    return true;
  }

  if (operation != OPERATION_MINIMUM)
  {
    int grown[6];
    UnionExtents(image->GetExtent(), region, grown);
    // New voxels start at 0. The growth has to be finished before the loop, which writes without
    // checking the extent, and it is skipped when the region already fits.
    if (!std::equal(grown, grown + 6, image->GetExtent()) && !PadImage(image, grown, image, 0.0))
    {
      return false;
    }
  }

  vtkDataArray* target = Scalars(image);
  vtkDataArray* source = Scalars(modifier);
  // Array and extent are fetched only now, because padding replaces the voxels and changes the
  // extent.
  const int* te = image->GetExtent();
  const int* se = modifier->GetExtent();
  for (int k = region[4]; k <= region[5]; ++k)
  {
    for (int j = region[2]; j <= region[3]; ++j)
    {
      // The two arrays can have different row lengths, so each gets its own offset per row; within
      // a row both advance by one.
      vtkIdType t = Offset(te, region[0], j, k);
      vtkIdType s = Offset(se, region[0], j, k);
      for (int i = region[0]; i <= region[1]; ++i, ++t, ++s)
      {
        const double m = source->GetComponent(s, 0);
        const double v = target->GetComponent(t, 0);
        double result = v;
        switch (operation)
        {
          case OPERATION_MINIMUM: result = std::min(v, m); break;
          case OPERATION_MAXIMUM: result = std::max(v, m); break;
          // Only masking can get here, as other operations were refused at the start. With
          // threshold 0 and fillValue 5, a modifier of 1 writes 5 and a modifier of 0 keeps the
          // old value.
          default: result = (m > maskThreshold) ? fillValue : v; break;
        }
        if (result != v)
        {
          target->SetComponent(t, 0, result);
        }
      }
    }
  }
  target->Modified();
  image->Modified();
  return true;
}

// Overwrites all components of the voxels outside the mask, or of those inside it when notMask is
// set. The extent of the input stays as it is.
bool vtkOrientedImageDataResample::ApplyImageMask(vtkOrientedImageData* input, vtkOrientedImageData* mask,
  double fillValue, bool notMask)
{
  if (!input || !mask)
  {
    vtkGenericWarningMacro("vtkOrientedImageDataResample::ApplyImageMask: invalid input");
    return false;
  }
  if (input->IsEmpty())
  {
    return true;
  }
  vtkSmartPointer<vtkOrientedImageData> maskInInput;
  // An empty mask is no error: each voxel then counts as outside, so the whole input is filled, or
  // nothing at all with notMask.
  if (!mask->IsEmpty())
  {
    maskInInput = InGeometryOf(input, mask);
    if (!maskInInput)
    {
      return false;
    }
  }
  vtkDataArray* target = Scalars(input);
  vtkDataArray* maskScalars = maskInInput ? Scalars(maskInInput) : nullptr;
  const int* te = input->GetExtent();
  const int* me = maskInInput ? maskInInput->GetExtent() : EmptyExtent;
  const int components = target->GetNumberOfComponents();
  // The loops visit the input in storage order, so a running tuple index is enough; the mask has
  // its own extent and needs Offset.
  vtkIdType t = 0;
  for (int k = te[4]; k <= te[5]; ++k)
  {
    for (int j = te[2]; j <= te[3]; ++j)
    {
      for (int i = te[0]; i <= te[1]; ++i, ++t)
      {
        const bool insideExtent =
          maskScalars && i >= me[0] && i <= me[1] && j >= me[2] && j <= me[3] && k >= me[4] && k <= me[5];
        const bool inMask = insideExtent && maskScalars->GetComponent(Offset(me, i, j, k), 0) != 0.0;
        // Equal flags mean fill: a voxel outside the mask has inMask false and is filled when
        // notMask is false, while one inside is filled when notMask is true.
        if (inMask == notMask)
        {
          for (int c = 0; c < components; ++c)
          {
            target->SetComponent(t, c, fillValue);
          }
        }
      }
    }
  }
  target->Modified();
  input->Modified();
  return true;
}
