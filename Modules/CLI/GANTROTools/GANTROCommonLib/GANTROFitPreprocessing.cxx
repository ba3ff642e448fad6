/*
 * Converts masks between their two forms, wrapping a mask image in a spatial object and getting
 * the image back out of it.
 */
#include "GANTROFitPreprocessing.h"

using namespace GANTROFitMasks;

SpatialObjectType::ConstPointer ConvertMaskImageToSpatialMask(const MaskImageType::ConstPointer& mask)
{
  ImageMaskSpatialObjectType::Pointer maskObject = ImageMaskSpatialObjectType::New();
  // Update works out the object's bounds from its image, so it has to follow SetImage.
  maskObject->SetImage(mask);
  maskObject->Update();
  SpatialObjectType::ConstPointer result = maskObject.GetPointer();
  return result;
}

MaskImageType::ConstPointer ExtractConstPointerToImageMaskFromImageSpatialObject(
  const SpatialObjectType::ConstPointer& spatialObject)
{
  const ImageMaskSpatialObjectType* maskObject =
    dynamic_cast<const ImageMaskSpatialObjectType*>(spatialObject.GetPointer());
  if (maskObject == nullptr)
  {
    itkGenericExceptionMacro(<< "Invalid mask conversation attempted.");
  }
  MaskImageType::ConstPointer image = maskObject->GetImage();
  return image;
}
