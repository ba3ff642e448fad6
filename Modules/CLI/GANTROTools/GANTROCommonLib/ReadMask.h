/*
 * Loads a label image, thresholds it into a 0/1 volume and wraps that in an image mask spatial
 * object returned as the caller's TMaskType, leaving the second parameter unused, so null may be
 * passed and the mask keeps the file's own grid.
 */
#ifndef ReadMask_h
#define ReadMask_h

// A mask file read as a mask spatial object: every voxel labelled 1 or more
// is inside.

#include "itkIO.h"

#include <itkBinaryThresholdImageFilter.h>
#include <itkImageMaskSpatialObject.h>
#include <itkNumericTraits.h>

#include <limits>

template <typename TMaskType, unsigned int VDimension>
typename TMaskType::Pointer ReadImageMask(const std::string& filename,
  typename itk::ImageBase<VDimension>::Pointer /*referenceImage*/)
{
  using LabelImageType = itk::Image<unsigned long, VDimension>;
  using MaskPixelType = unsigned char;
  using MaskImageType = itk::Image<MaskPixelType, VDimension>;
  using ThresholdType = itk::BinaryThresholdImageFilter<LabelImageType, MaskImageType>;
  using ImageMaskSpatialObjectType = itk::ImageMaskSpatialObject<VDimension, MaskPixelType>;

  typename LabelImageType::Pointer labels = itkUtil::ReadImage<LabelImageType>(filename);

  typename ThresholdType::Pointer threshold = ThresholdType::New();
  threshold->SetInput(labels);
  // Reading as unsigned long and bounding by that type's maximum lets label 7 become 1 just as
  // label 1 does.
  threshold->SetLowerThreshold(1);
  threshold->SetUpperThreshold(std::numeric_limits<unsigned long>::max());
  threshold->SetInsideValue(1);
  threshold->SetOutsideValue(0);
  threshold->Update();

  typename ImageMaskSpatialObjectType::Pointer maskObject = ImageMaskSpatialObjectType::New();
  maskObject->SetImage(threshold->GetOutput());
  maskObject->Update();

  typename TMaskType::Pointer mask = dynamic_cast<TMaskType*>(maskObject.GetPointer());
  // The cast gives null when the mask object is not a TMaskType.
  if (mask.IsNull())
  {
    itkGenericExceptionMacro(<< "Failed conversion to Mask");
  }
  return mask;
}

#endif
