// The warped grid overlay of the resample tool (GANTROResampleSteps.h).

#include "GANTROResampleSteps.h"

#include "itkGridForwardWarpImageFilterNew.h"

#include <itkMaximumImageFilter.h>
#include <itkStatisticsImageFilter.h>
#include <itkTransformToDisplacementFieldFilter.h>

namespace gantro_resample
{
// Works in three stages: the value range of the result, a displacement field sampled from the
// transform on the result's own grid, and a grid image warped by that field. The voxelwise maximum
// of grid and result then gives the overlay.
ImageType::Pointer WithWarpedGrid(ImageType* result, const TransformType* transform,
  const std::vector<int>& gridSpacing)
{
  using DisplacementFieldType = itk::Image<itk::Vector<double, 3>, 3>;
  using StatisticsType = itk::StatisticsImageFilter<ImageType>;
  StatisticsType::Pointer statistics = StatisticsType::New();
  statistics->SetInput(result);
  statistics->Update();
  // The field on the output grid: that of the transform, or of the
  // displacement field resampled onto it.
  using FieldFilterType = itk::TransformToDisplacementFieldFilter<DisplacementFieldType, double>;
  FieldFilterType::Pointer fieldFilter = FieldFilterType::New();
  fieldFilter->SetTransform(transform);
  // Taking the grid from the result gives the field, and so the drawn lines, the same size and
  // position as the result, which the maximum filter needs of its two inputs.
  fieldFilter->SetReferenceImage(result);
  fieldFilter->SetUseReferenceImage(true);
  fieldFilter->Update();
  using GridType = itk::GridForwardWarpImageFilterNew<DisplacementFieldType, ImageType>;
  GridType::Pointer grid = GridType::New();
  grid->SetInput(fieldFilter->GetOutput());
  GridType::GridSpacingType spacing;
  for (unsigned int i = 0; i < 3; ++i)
  {
    // Reads three entries without checking the length; the caller makes sure that there are
    // exactly three.
    spacing[i] = gridSpacing[i];
  }
  grid->SetGridPixelSpacing(spacing);
  // The minimum as background leaves voxels between the lines unchanged. In an image from 0 to 30,
  // a voxel of 5 gives max(0, 5) = 5 off a line and max(30, 5) = 30 on one.
  grid->SetBackgroundValue(statistics->GetMinimum());
  grid->SetForegroundValue(statistics->GetMaximum());
  using MaximumType = itk::MaximumImageFilter<ImageType, ImageType, ImageType>;
  MaximumType::Pointer maximum = MaximumType::New();
  maximum->SetInput1(grid->GetOutput());
  maximum->SetInput2(result);
  maximum->Update();
  ImageType::Pointer overlaid = maximum->GetOutput();
  overlaid->DisconnectPipeline();
  return overlaid;
}
} // namespace gantro_resample
