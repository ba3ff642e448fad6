/*
 * Runs the composition as a multithreaded ITK filter. The output takes its grid from the input,
 * the whole input field is requested, and the transform and input are checked once before the
 * threads start. Each thread then fills its own region, only reading the shared input and
 * transform. SetTransform must therefore come before Update.
 */
#ifndef itkTransformDeformationFieldFilter_h
#define itkTransformDeformationFieldFilter_h

// Composes a displacement field with a transform: the output field maps
// every voxel point x to T(x + u(x)), that is, it holds T(x + u(x)) - x.

#include <itkImageRegionConstIteratorWithIndex.h>
#include <itkImageRegionIterator.h>
#include <itkImageToImageFilter.h>
#include <itkTransform.h>
#include <itkVector.h>

namespace itk
{
template <typename TInput = double, typename TOutput = double, unsigned int NDimensions = 3>
class TransformDeformationFieldFilter : public ImageToImageFilter<Image<Vector<TInput, NDimensions>, NDimensions>,
                                          Image<Vector<TOutput, NDimensions>, NDimensions>>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(TransformDeformationFieldFilter);

  using InputDeformationFieldType = Image<Vector<TInput, NDimensions>, NDimensions>;
  using OutputDeformationFieldType = Image<Vector<TOutput, NDimensions>, NDimensions>;
  using Self = TransformDeformationFieldFilter;
  using Superclass = ImageToImageFilter<InputDeformationFieldType, OutputDeformationFieldType>;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;
  using TransformType = Transform<double, NDimensions, NDimensions>;
  using OutputImageRegionType = typename OutputDeformationFieldType::RegionType;

  itkNewMacro(Self);
  itkTypeMacro(TransformDeformationFieldFilter, ImageToImageFilter);

  void SetTransform(const TransformType* transform)
  {
    // Setting the same transform again does not mark the filter as modified, so it causes no new
    // run.
    if (m_Transform.GetPointer() != transform)
    {
      m_Transform = transform;
      this->Modified();
    }
  }

  /// A change of the transform brings the filter up to date too.
  ModifiedTimeType GetMTime() const override
  {
    // Without this, editing the transform's parameters in place would leave the old output looking
    // current, because the filter itself was not modified.
    ModifiedTimeType time = Superclass::GetMTime();
    if (m_Transform && m_Transform->GetMTime() > time)
    {
      time = m_Transform->GetMTime();
    }
    return time;
  }

protected:
  TransformDeformationFieldFilter()
  {
    this->SetNumberOfRequiredInputs(1);
    // Selects DynamicThreadedGenerateData, which gets a region but no thread number.
    this->DynamicMultiThreadingOn();
  }
  ~TransformDeformationFieldFilter() override = default;

  void GenerateOutputInformation() override
  {
    Superclass::GenerateOutputInformation();
    const InputDeformationFieldType* input = this->GetInput();
    OutputDeformationFieldType* output = this->GetOutput();
    if (!input || !output)
    {
      return;
    }
    output->SetSpacing(input->GetSpacing());
    output->SetOrigin(input->GetOrigin());
    output->SetDirection(input->GetDirection());
    output->SetLargestPossibleRegion(input->GetLargestPossibleRegion());
  }

  /// The whole field is always brought up to date.
  void GenerateInputRequestedRegion() override
  {
    Superclass::GenerateInputRequestedRegion();
    if (this->GetInput())
    {
      // The input comes back const, yet its requested region is pipeline state that this step has
      // to set.
      InputDeformationFieldType* input = const_cast<InputDeformationFieldType*>(this->GetInput());
      input->SetRequestedRegionToLargestPossibleRegion();
    }
  }

  void BeforeThreadedGenerateData() override
  {
    // Checked here, before the work is split, so that the threaded code can use both pointers
    // without testing them.
    if (!m_Transform)
    {
      itkExceptionMacro(<< "Transform not set");
    }
    if (!this->GetInput())
    {
      itkExceptionMacro(<< "Input deformation field not set");
    }
  }

  void DynamicThreadedGenerateData(const OutputImageRegionType& region) override
  {
    const InputDeformationFieldType* input = this->GetInput();
    // Both iterators walk the same region in the same order, so one end test serves both.
    ImageRegionConstIteratorWithIndex<InputDeformationFieldType> in(input, region);
    ImageRegionIterator<OutputDeformationFieldType> out(this->GetOutput(), region);
    for (; !in.IsAtEnd(); ++in, ++out)
    {
      typename TransformType::InputPointType point;
      input->TransformIndexToPhysicalPoint(in.GetIndex(), point);
      typename TransformType::InputPointType displaced;
      const typename InputDeformationFieldType::PixelType& displacement = in.Get();
      for (unsigned int i = 0; i < NDimensions; ++i)
      {
        displaced[i] = point[i] + displacement[i];
      }
      // The transform receives the displaced physical point, not a voxel index: with x = 10, u = 2
      // and a transform that shifts by 5, it maps 12 to 17.
      const typename TransformType::OutputPointType mapped = m_Transform->TransformPoint(displaced);
      typename OutputDeformationFieldType::PixelType result;
      for (unsigned int i = 0; i < NDimensions; ++i)
      {
        // Subtracts the original point rather than the displaced one, so the result holds both
        // movements: 17 - 10 = 7.
        result[i] = static_cast<TOutput>(mapped[i] - point[i]);
      }
      out.Set(result);
    }
  }

private:
  // The smart pointer keeps the transform alive as long as the filter holds it, and is null until
  // SetTransform is called.
  typename TransformType::ConstPointer m_Transform;
};
} // namespace itk

#endif
