/*
 * Runs as a multi-threaded pipeline filter whose output grid comes from its own settings and not
 * from the input. Before the threads start, the interpolator is connected to the input and the
 * default tensor is built; the threads then share both, along with the transform, and write
 * separate output regions. The transform works from output to input for positions, and its tensor
 * step is given the output point. A transform and an interpolator must be set before Update.
 */
#ifndef itkDiffusionTensor3DResample_h
#define itkDiffusionTensor3DResample_h

// Resamples a tensor image onto an output grid: each output voxel's point
// is mapped into the input by the tensor transform, the input tensor is
// interpolated there and re-oriented by the same transform. Voxels that
// map outside the input (beyond half a voxel from its outer voxel centres)
// get the isotropic default tensor.

#include "itkDiffusionTensor3DInterpolateImageFunction.h"
#include "itkDiffusionTensor3DTransform.h"

#include <itkImageRegionIteratorWithIndex.h>
#include <itkImageToImageFilter.h>

namespace itk
{
template <typename TInput, typename TOutput>
class DiffusionTensor3DResample
  : public ImageToImageFilter<Image<DiffusionTensor3D<TInput>, 3>, Image<DiffusionTensor3D<TOutput>, 3>>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(DiffusionTensor3DResample);

  using InputDataType = TInput;
  using OutputDataType = TOutput;
  using InputTensorDataType = DiffusionTensor3D<TInput>;
  using OutputTensorDataType = DiffusionTensor3D<TOutput>;
  using InputImageType = Image<InputTensorDataType, 3>;
  using OutputImageType = Image<OutputTensorDataType, 3>;
  using Self = DiffusionTensor3DResample;
  using Superclass = ImageToImageFilter<InputImageType, OutputImageType>;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;
  using InterpolatorType = DiffusionTensor3DInterpolateImageFunction<TInput, double>;
  using TransformType = DiffusionTensor3DTransform<TOutput>;
  using PointType = typename OutputImageType::PointType;
  using SpacingType = typename OutputImageType::SpacingType;
  using SizeType = typename OutputImageType::SizeType;
  using DirectionType = typename OutputImageType::DirectionType;
  using OutputImageRegionType = typename OutputImageType::RegionType;

  itkNewMacro(Self);
  itkTypeMacro(DiffusionTensor3DResample, ImageToImageFilter);

  // Comparing pointers avoids a needless rerun when the same object is set again; changes made
  // inside that object are noticed through GetMTime.
  virtual void SetTransform(TransformType* transform)
  {
    if (m_Transform.GetPointer() != transform)
    {
      m_Transform = transform;
      this->Modified();
    }
  }
  virtual void SetInterpolator(InterpolatorType* interpolator)
  {
    if (m_Interpolator.GetPointer() != interpolator)
    {
      m_Interpolator = interpolator;
      this->Modified();
    }
  }
  itkSetMacro(DefaultPixelValue, OutputDataType);
  itkGetConstMacro(DefaultPixelValue, OutputDataType);
  itkSetMacro(OutputOrigin, PointType);
  itkSetMacro(OutputSpacing, SpacingType);
  itkSetMacro(OutputSize, SizeType);
  itkSetMacro(OutputDirection, DirectionType);
  itkGetConstMacro(OutputOrigin, PointType);
  itkGetConstMacro(OutputSpacing, SpacingType);
  itkGetConstMacro(OutputSize, SizeType);
  itkGetConstMacro(OutputDirection, DirectionType);

  /// A change of the transform or the interpolator runs the filter again.
  ModifiedTimeType GetMTime() const override
  {
    ModifiedTimeType time = Superclass::GetMTime();
    if (m_Transform && m_Transform->GetMTime() > time)
    {
      time = m_Transform->GetMTime();
    }
    if (m_Interpolator && m_Interpolator->GetMTime() > time)
    {
      time = m_Interpolator->GetMTime();
    }
    return time;
  }

protected:
  DiffusionTensor3DResample()
  {
    this->SetNumberOfRequiredInputs(1);
    m_OutputOrigin.Fill(0.0);
    m_OutputSpacing.Fill(1.0);
    // With the size left at zero the output region is empty and no voxel is computed.
    m_OutputSize.Fill(0);
    m_OutputDirection.SetIdentity();
    m_DefaultTensor.Fill(0);
    // Selects DynamicThreadedGenerateData, which gets a region but no thread number, so the work
    // can be cut into more pieces than there are threads.
    this->DynamicMultiThreadingOn();
  }
  ~DiffusionTensor3DResample() override = default;

  void GenerateOutputInformation() override
  {
    // The superclass copies the input's geometry to the output, so it has to run before the
    // settings below replace it.
    Superclass::GenerateOutputInformation();
    OutputImageType* output = this->GetOutput();
    if (!output)
    {
      return;
    }
    output->SetSpacing(m_OutputSpacing);
    output->SetOrigin(m_OutputOrigin);
    output->SetDirection(m_OutputDirection);
    typename OutputImageType::IndexType start;
    // Indices start at zero, so the origin is the centre of the first voxel: with origin 10,
    // spacing 2 and identity direction, index 3 lies at 16.
    start.Fill(0);
    const OutputImageRegionType region(start, m_OutputSize);
    output->SetLargestPossibleRegion(region);
    output->SetBufferedRegion(region);
    output->SetRequestedRegion(region);
  }

  /// A transform can map the output anywhere into the input.
  void GenerateInputRequestedRegion() override
  {
    Superclass::GenerateInputRequestedRegion();
    if (this->GetInput())
    {
      // The pipeline hands out its input as const, yet the requested region is stored on the image
      // itself, hence the cast.
      const_cast<InputImageType*>(this->GetInput())->SetRequestedRegionToLargestPossibleRegion();
    }
  }

  void BeforeThreadedGenerateData() override
  {
    if (!m_Interpolator)
    {
      itkExceptionMacro(<< "Interpolator not set");
    }
    if (!m_Transform)
    {
      itkExceptionMacro(<< "Transform not set");
    }
    // Done once here, ahead of the threads, because a component-wise interpolator splits the whole
    // image in this call; the threads afterwards only evaluate.
    m_Interpolator->SetInputImage(this->GetInput());
    const OutputDataType d = m_DefaultPixelValue;
    // The six components are the upper triangle row by row, so 0, 3 and 5 are the diagonal. A
    // value of 1e-10 gives 1e-10 times the identity, which is still positive definite.
    m_DefaultTensor[0] = d;
    m_DefaultTensor[1] = static_cast<OutputDataType>(0 * d);
    m_DefaultTensor[2] = static_cast<OutputDataType>(0 * d);
    m_DefaultTensor[3] = d;
    m_DefaultTensor[4] = static_cast<OutputDataType>(0 * d);
    m_DefaultTensor[5] = d;
  }

  void DynamicThreadedGenerateData(const OutputImageRegionType& region) override
  {
    OutputImageType* output = this->GetOutput();
    ImageRegionIteratorWithIndex<OutputImageType> it(output, region);
    for (; !it.IsAtEnd(); ++it)
    {
      PointType outputPoint;
      output->TransformIndexToPhysicalPoint(it.GetIndex(), outputPoint);
      const PointType inputPoint = m_Transform->EvaluateTensorPosition(outputPoint);
      // This test must guard Evaluate, since an interpolator may read voxels without checking
      // bounds, as the nearest-neighbour one does.
      if (m_Interpolator->IsInsideBuffer(inputPoint))
      {
        const InputTensorDataType sampled = m_Interpolator->Evaluate(inputPoint);
        OutputTensorDataType converted;
        for (unsigned int i = 0; i < 6; ++i)
        {
          // The transform is typed on the output component, so the conversion comes before
          // re-orientation; with an integer output type, fractions are already cut off here.
          converted[i] = static_cast<OutputDataType>(sampled[i]);
        }
        // Takes the output point, not the mapped one, because a non-rigid transform evaluates its
        // Jacobian there; matrix transforms ignore the position.
        it.Set(m_Transform->EvaluateTransformedTensor(converted, outputPoint));
      }
      else
      {
        it.Set(m_DefaultTensor);
      }
    }
  }

  /// The interpolator lets go of the input.
  void AfterThreadedGenerateData() override { m_Interpolator->SetInputImage(nullptr); }

private:
  typename InterpolatorType::Pointer m_Interpolator;
  typename TransformType::Pointer m_Transform;
  PointType m_OutputOrigin;
  SpacingType m_OutputSpacing;
  SizeType m_OutputSize;
  DirectionType m_OutputDirection;
  // The cast makes this zero for integer output types, and the default tensor is then all zeros.
  OutputDataType m_DefaultPixelValue = static_cast<OutputDataType>(1e-10);
  OutputTensorDataType m_DefaultTensor;
};
} // namespace itk

#endif
