#ifndef itkResampleInPlaceImageFilter_h
#define itkResampleInPlaceImageFilter_h

#include <itkImageToImageFilter.h>
#include <itkVersorRigid3DTransform.h>

namespace itk
{
/** \class ResampleInPlaceImageFilter
 * Applies a rigid transform to an image by moving its header instead of its
 * voxels: every voxel value, the size and the spacing stay; the origin and
 * the direction change so that each voxel sits where the inverse of the
 * rigid transform puts it. The result matches, voxel for voxel in physical
 * space, what resampling through the same transform would show, without
 * interpolation.
 */
template <typename TInputImage, typename TOutputImage>
class ITK_TEMPLATE_EXPORT ResampleInPlaceImageFilter : public ImageToImageFilter<TInputImage, TOutputImage>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(ResampleInPlaceImageFilter);

  using Self = ResampleInPlaceImageFilter;
  using Superclass = ImageToImageFilter<TInputImage, TOutputImage>;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;

  itkNewMacro(Self);
  itkTypeMacro(ResampleInPlaceImageFilter, ImageToImageFilter);

  using InputImageType = TInputImage;
  using OutputImageType = TOutputImage;
  using InputImagePointer = typename InputImageType::Pointer;
  using OutputImagePointer = typename OutputImageType::Pointer;

  using RigidTransformType = VersorRigid3DTransform<double>;
  using RigidTransformConstPointer = typename RigidTransformType::ConstPointer;

  itkStaticConstMacro(InputImageDimension, unsigned int, InputImageType::ImageDimension);
  itkStaticConstMacro(OutputImageDimension, unsigned int, OutputImageType::ImageDimension);

  /** The rigid transform to apply; null at construction. */
  virtual void SetRigidTransform(const RigidTransformType* transform);
  virtual const RigidTransformType* GetRigidTransform() const;

protected:
  ResampleInPlaceImageFilter() = default;
  ~ResampleInPlaceImageFilter() override = default;

  void GenerateData() override;
  void PrintSelf(std::ostream& os, Indent indent) const override;

private:
  RigidTransformConstPointer m_RigidTransform;
  OutputImagePointer m_OutputImage;
};
} // end namespace itk

#ifndef ITK_MANUAL_INSTANTIATION
#include "itkResampleInPlaceImageFilter.hxx"
#endif

#endif
