/*
 * Casts the input to the output type, then rewrites the origin and direction of that copy with the
 * inverse rigid transform and grafts it onto the filter's output. The input's own header is left
 * alone. An input and a transform must both be set before the update, or GenerateData throws.
 */
#ifndef itkResampleInPlaceImageFilter_hxx
#define itkResampleInPlaceImageFilter_hxx

#include "itkResampleInPlaceImageFilter.h"

#include <itkCastImageFilter.h>

namespace itk
{
template <typename TInputImage, typename TOutputImage>
void ResampleInPlaceImageFilter<TInputImage, TOutputImage>::SetRigidTransform(const RigidTransformType* transform)
{
  // Only a different pointer marks the filter as modified; passing the same transform object again
  // does not, even if its parameters have changed.
  if (this->m_RigidTransform.GetPointer() != transform)
  {
    this->m_RigidTransform = transform;
    this->Modified();
  }
}

template <typename TInputImage, typename TOutputImage>
auto ResampleInPlaceImageFilter<TInputImage, TOutputImage>::GetRigidTransform() const -> const RigidTransformType*
{
  return this->m_RigidTransform.GetPointer();
}

template <typename TInputImage, typename TOutputImage>
void ResampleInPlaceImageFilter<TInputImage, TOutputImage>::GenerateData()
{
  const InputImageType* input = this->GetInput();
  if (input == nullptr)
  {
    itkExceptionMacro(<< "Input image has not been connected");
  }
  if (this->m_RigidTransform.IsNull())
  {
    itkExceptionMacro(<< "Rigid transform has not been set");
  }

  // A copy of the input in the output type: same grid, same values.
  using CastFilterType = CastImageFilter<InputImageType, OutputImageType>;
  typename CastFilterType::Pointer castFilter = CastFilterType::New();
  castFilter->SetInput(input);
  castFilter->Update();
  // Holding the image in a member keeps it alive after the local cast filter is gone.
  this->m_OutputImage = castFilter->GetOutput();

  // Each voxel's physical position goes through the inverse of the rigid
  // transform x -> M (x - C) + C + T:  x' = M^-1 (x - C - T) + C.
  const typename RigidTransformType::MatrixType inverseRotation(this->m_RigidTransform->GetMatrix().GetInverse());
  const typename RigidTransformType::OffsetType translation = this->m_RigidTransform->GetTranslation();
  const typename RigidTransformType::CenterType center = this->m_RigidTransform->GetCenter();

  const typename InputImageType::PointType inputOrigin = input->GetOrigin();
  typename RigidTransformType::InputVectorType relative;
  for (unsigned int i = 0; i < 3; ++i)
  {
    // With center 0, translation (10, 0, 0) and a rotation of +90 degrees about z, the origin (10,
    // 5, 0) gives (0, 5, 0) here and (5, 0, 0) after the inverse rotation.
    relative[i] = inputOrigin[i] - center[i] - translation[i];
  }
  const typename RigidTransformType::InputVectorType rotated = inverseRotation * relative;
  typename OutputImageType::PointType newOrigin;
  for (unsigned int i = 0; i < 3; ++i)
  {
    newOrigin[i] = rotated[i] + center[i];
  }
  // Direction columns are axis vectors, so they are rotated from the left and take no part in the
  // translation or center.
  const typename OutputImageType::DirectionType newDirection = inverseRotation * input->GetDirection();

  this->m_OutputImage->SetOrigin(newOrigin);
  this->m_OutputImage->SetDirection(newDirection);
  // Grafting copies the header along with the pixel container, so the new origin and direction
  // have to be set before it.
  this->GraftOutput(this->m_OutputImage);
}

template <typename TInputImage, typename TOutputImage>
void ResampleInPlaceImageFilter<TInputImage, TOutputImage>::PrintSelf(std::ostream& os, Indent indent) const
{
  Superclass::PrintSelf(os, indent);
  os << indent << "Input transform: ";
  if (this->m_RigidTransform.IsNotNull())
  {
    this->m_RigidTransform->Print(os, Indent(0));
  }
  else
  {
    os << "(null)";
  }
  os << std::endl;
  os << indent << "Output image: ";
  if (this->m_OutputImage.IsNotNull())
  {
    this->m_OutputImage->Print(os, Indent(0));
  }
  else
  {
    os << "(null)";
  }
  os << std::endl;
}
} // end namespace itk

#endif
