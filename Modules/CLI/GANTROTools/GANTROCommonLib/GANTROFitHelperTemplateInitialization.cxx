// The centred initialisation of the registration driver for the
// registration tool's images (32-bit float, three dimensions), in a unit of
// its own.

#define GANTROFitHelperTemplate_cxx
#include "GANTROFitHelperTemplate.h"

#include "GANTROCenteredInitialization.h"
#include "itkIO.h"

#include <itkCenteredVersorTransformInitializer.h>
#include <itkVersorRigid3DTransform.h>

#include <iostream>

// Passing extern turns these two lines into declarations, so this unit does not compile the
// guesses again; the units that expand the macros with an empty argument provide them.
GANTRO_FIT_IMAGE_GUESSES(extern)
GANTRO_FIT_HEAD_CENTRES(extern)

namespace itk
{
template <typename FixedImageType, typename MovingImageType>
void GANTROFitHelperTemplate<FixedImageType, MovingImageType>::RunCenteredInitialization(
  typename MultiMetricType::Pointer& multiMetric)
{
  using VersorRigidType = VersorRigid3DTransform<double>;
  std::cout << "Initializing transform with " << this->m_InitializeTransformMode << std::endl;
  using InitializerType = CenteredVersorTransformInitializer<FixedImageType, MovingImageType>;
  typename VersorRigidType::Pointer initial =
    DoCenteredInitialization<FixedImageType, MovingImageType, VersorRigidType, InitializerType, MultiMetricType>(
      this->m_FixedVolume, this->m_MovingVolume, this->m_FixedBinaryVolume, this->m_MovingBinaryVolume,
      std::string(this->m_InitializeTransformMode), multiMetric);
  // A new composite is made rather than adding to the old one, because the linear stages refuse a
  // start that does not hold exactly one transform.
  this->m_CurrentGenericTransform = CompositeTransformType::New();
  this->m_CurrentGenericTransform->AddTransform(initial);
  // Clipping needs the initial transform, so it follows the initialisation, and it comes before
  // the writes below so that the ROI files show the masks as they stand after it.
  DoCenteredTransformMaskClipping<VersorRigidType, 3>(this->m_FixedBinaryVolume, this->m_MovingBinaryVolume, initial,
    this->m_MaskInferiorCutOffFromCenter);
  // The null test must come first: extracting the image of a null mask throws. An empty file name
  // means that no ROI file is wanted.
  if (this->m_FixedBinaryVolume.IsNotNull() && !this->m_OutputFixedVolumeROI.empty())
  {
    itkUtil::WriteConstImage<MaskImageType>(
      ExtractConstPointerToImageMaskFromImageSpatialObject(this->m_FixedBinaryVolume), this->m_OutputFixedVolumeROI);
  }
  if (this->m_MovingBinaryVolume.IsNotNull() && !this->m_OutputMovingVolumeROI.empty())
  {
    itkUtil::WriteConstImage<MaskImageType>(
      ExtractConstPointerToImageMaskFromImageSpatialObject(this->m_MovingBinaryVolume), this->m_OutputMovingVolumeROI);
  }
}

using GANTROFitHelperType = GANTROFitHelperTemplate<Image<float, 3>, Image<float, 3>>;
// The member is defined in this unit only, so this instantiation is what gives other units a
// symbol to link to.
template void GANTROFitHelperType::RunCenteredInitialization(GANTROFitHelperType::MultiMetricType::Pointer&);
} // namespace itk
