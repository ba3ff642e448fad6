/*
 * Rewrites a vector image voxel by voxel, turning absolute grid positions into physical offsets.
 * The pipeline calls the one working method for pieces of the output region, possibly on several
 * threads. Each call keeps its iterators and points in locals and writes only its own piece, so no
 * locking is needed. The input's geometry serves for both points that are subtracted.
 */
#ifndef itkHFieldToDeformationFieldImageFilter_h
#define itkHFieldToDeformationFieldImageFilter_h

#include <itkContinuousIndex.h>
#include <itkImageRegionConstIteratorWithIndex.h>
#include <itkImageRegionIterator.h>
#include <itkImageToImageFilter.h>

namespace itk
{
/** \class HFieldToDeformationFieldImageFilter
 * Turns an h-field, whose vectors are continuous indices into the field's
 * own grid (where each voxel's point is taken from), into a displacement
 * field: each output vector is the physical point of the stored continuous
 * index minus the voxel's own physical point.
 */
template <typename TInputImage, typename TOutputImage = TInputImage>
class ITK_TEMPLATE_EXPORT HFieldToDeformationFieldImageFilter : public ImageToImageFilter<TInputImage, TOutputImage>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(HFieldToDeformationFieldImageFilter);

  using Self = HFieldToDeformationFieldImageFilter;
  using Superclass = ImageToImageFilter<TInputImage, TOutputImage>;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;

  itkNewMacro(Self);
  itkTypeMacro(HFieldToDeformationFieldImageFilter, ImageToImageFilter);

  using InputImageType = TInputImage;
  using OutputImageType = TOutputImage;
  using OutputImageRegionType = typename OutputImageType::RegionType;
  static constexpr unsigned int ImageDimension = InputImageType::ImageDimension;

protected:
  HFieldToDeformationFieldImageFilter() = default;
  ~HFieldToDeformationFieldImageFilter() override = default;

  void DynamicThreadedGenerateData(const OutputImageRegionType& region) override
  {
    const InputImageType* input = this->GetInput();
    OutputImageType* output = this->GetOutput();
    // Both iterators walk the same region in step, so one end test serves for both; the input
    // iterator also carries the index needed below.
    ImageRegionConstIteratorWithIndex<InputImageType> in(input, region);
    ImageRegionIterator<OutputImageType> out(output, region);
    using RealType = typename NumericTraits<typename InputImageType::PixelType::ValueType>::RealType;
    for (; !in.IsAtEnd(); ++in, ++out)
    {
      const typename InputImageType::PixelType& stored = in.Get();
      ContinuousIndex<double, ImageDimension> index;
      for (unsigned int i = 0; i < ImageDimension; ++i)
      {
        // The first ImageDimension components are read as index coordinates, so the voxel type
        // needs at least that many.
        index[i] = static_cast<double>(stored[i]);
      }
      typename InputImageType::PointType from;
      // The stored index is only transformed, never used to read a voxel, so it may be fractional
      // or lie outside the grid.
      input->TransformContinuousIndexToPhysicalPoint(index, from);
      typename InputImageType::PointType here;
      input->TransformIndexToPhysicalPoint(in.GetIndex(), here);
      typename OutputImageType::PixelType displacement;
      for (unsigned int i = 0; i < ImageDimension; ++i)
      {
        // The origin cancels in the difference. With spacing 2 and identity direction, voxel 3
        // storing 5 gives 4, and a voxel storing its own index gives 0.
        displacement[i] =
          static_cast<typename OutputImageType::PixelType::ValueType>(static_cast<RealType>(from[i] - here[i]));
      }
      out.Set(displacement);
    }
  }
};
} // end namespace itk

#endif
