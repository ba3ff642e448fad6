#ifndef GANTROResampleSteps_h
#define GANTROResampleSteps_h

// The steps of the resample tool that instantiate most of the toolkit, each
// compiled in a unit of its own (in one unit the tool took a minute to
// compile): the resampling itself, the overlay of the warped grid and the
// writing in the chosen voxel type.

#include <itkImage.h>
#include <itkTransform.h>

#include <string>
#include <vector>

namespace gantro_resample
{
using ImageType = itk::Image<double, 3>;
using TransformType = itk::Transform<double, 3, 3>;

/// The input resampled onto the reference grid through the transform, with
/// the interpolation mode's interpolator; for a binary mask through its
/// distance map (GANTROResampleImage.cxx).
ImageType::Pointer Resampled(const ImageType* input, const itk::ImageBase<3>* reference, const TransformType* transform,
  double defaultValue, const std::string& interpolationMode, bool binary);

/// The resampled volume with the grid of the given spacing, warped by the
/// transform on the output grid, drawn over it at the volume's maximum on
/// its minimum (GANTROResampleGrid.cxx).
ImageType::Pointer WithWarpedGrid(ImageType* result, const TransformType* transform,
  const std::vector<int>& gridSpacing);

/// Writes the result in the voxel type named by pixelTypeName ("uchar",
/// "short", "ushort", "int", "uint", anything else double; a binary mask as
/// short), rounded to the nearest integer for integer types
/// (GANTROResampleWrite.cxx).
void WriteResult(ImageType* result, const std::string& fileName, const std::string& pixelTypeName, bool binary);
} // namespace gantro_resample

#endif
