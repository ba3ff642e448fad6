#ifndef itkBoundedMemoryMattesMutualInformationMetricv4_h
#define itkBoundedMemoryMattesMutualInformationMetricv4_h

// The Mattes mutual information metric with a derivative whose memory does
// not grow with the thread count.
//
// For a transform with many global parameters (a B-spline grid has
// thousands) the toolkit's metric keeps the derivative of the joint PDF,
// parameters x bins x bins values, and gives every work unit a buffer of
// hundreds of such parameter rows that doubles whenever the shared lock is
// busy: gigabytes with a few threads. The derivative is the same sum taken
// in another order: once the joint PDF of the samples is known, every
// sample adds its transform Jacobian times the moving gradient, weighted by
// the Parzen-window derivative and the log-ratio of its bins, straight to the
// parameter derivative. So this metric runs two passes over the samples, the
// toolkit's histogram pass (value, joint and marginal PDFs) and a derivative
// pass whose work units each hold one parameter vector, summed in work-unit
// order, so that repeated runs with one thread count agree to the last bit.
// Transforms with few parameters (the linear stages) and local-support
// transforms keep the toolkit's one-pass computation.

#include <itkMattesMutualInformationImageToImageMetricv4.h>

#include <vector>

namespace itk
{
template <typename TDomainPartitioner, typename TImageToImageMetric, typename TMattesMetric, typename TBoundedMetric>
class BoundedMemoryMattesThreader
  : public MattesMutualInformationImageToImageMetricv4GetValueAndDerivativeThreader<TDomainPartitioner,
      TImageToImageMetric, TMattesMetric>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(BoundedMemoryMattesThreader);
  using Self = BoundedMemoryMattesThreader;
  using Superclass = MattesMutualInformationImageToImageMetricv4GetValueAndDerivativeThreader<TDomainPartitioner,
    TImageToImageMetric, TMattesMetric>;
  using GenericThreader = ImageToImageMetricv4GetValueAndDerivativeThreader<TDomainPartitioner, TImageToImageMetric>;
  using Pointer = SmartPointer<Self>;
  itkTypeMacro(BoundedMemoryMattesThreader, MattesMutualInformationImageToImageMetricv4GetValueAndDerivativeThreader);
  itkNewMacro(Self);

  using typename Superclass::DerivativeType;
  using typename Superclass::FixedImageGradientType;
  using typename Superclass::FixedImagePixelType;
  using typename Superclass::FixedImagePointType;
  using typename Superclass::MeasureType;
  using typename Superclass::MovingImageGradientType;
  using typename Superclass::MovingImagePixelType;
  using typename Superclass::MovingImagePointType;
  using typename Superclass::VirtualIndexType;
  using typename Superclass::VirtualPointType;

protected:
  BoundedMemoryMattesThreader() = default;

  void BeforeThreadedExecution() override;
  void AfterThreadedExecution() override;
  bool ProcessPoint(const VirtualIndexType& virtualIndex, const VirtualPointType& virtualPoint,
    const FixedImagePointType& mappedFixedPoint, const FixedImagePixelType& fixedImageValue,
    const FixedImageGradientType& mappedFixedImageGradient, const MovingImagePointType& mappedMovingPoint,
    const MovingImagePixelType& movingImageValue, const MovingImageGradientType& movingImageGradient,
    MeasureType& metricValueReturn, DerivativeType& localDerivativeReturn, const ThreadIdType threadId) const override;

private:
  const TBoundedMetric* Bounded() const { return static_cast<const TBoundedMetric*>(this->m_Associate); }

  // One parameter vector per work unit, for the derivative pass.
  mutable std::vector<std::vector<double>> m_WorkUnitDerivatives;
};

template <typename TFixedImage, typename TMovingImage, typename TVirtualImage = TFixedImage,
  typename TInternalComputationValueType = double>
class BoundedMemoryMattesMutualInformationMetricv4 : public MattesMutualInformationImageToImageMetricv4<TFixedImage,
                                                       TMovingImage, TVirtualImage, TInternalComputationValueType>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(BoundedMemoryMattesMutualInformationMetricv4);
  using Self = BoundedMemoryMattesMutualInformationMetricv4;
  using Superclass = MattesMutualInformationImageToImageMetricv4<TFixedImage, TMovingImage, TVirtualImage,
    TInternalComputationValueType>;
  using ImageMetricType = typename Superclass::Superclass;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;
  itkNewMacro(Self);
  itkTypeMacro(BoundedMemoryMattesMutualInformationMetricv4, MattesMutualInformationImageToImageMetricv4);

  using typename Superclass::DerivativeType;
  using typename Superclass::FixedImagePixelType;
  using typename Superclass::MeasureType;
  using typename Superclass::MovingImagePixelType;
  using typename Superclass::NumberOfParametersType;

  // Transforms with more local parameters than this take the two passes.
  static constexpr NumberOfParametersType TwoPassParameterCount = 256;

  void GetValueAndDerivative(MeasureType& value, DerivativeType& derivative) const override;

  // A work unit of the derivative pass has no buffers of the toolkit's
  // derivative to hand over.
  void FinalizeThread(const ThreadIdType threadId) override
  {
    if (!this->m_DerivativePass)
    {
      Superclass::FinalizeThread(threadId);
    }
  }

  // True while the derivative pass runs (the threaders ask).
  bool InDerivativePass() const { return this->m_DerivativePass; }

  // The factor of one sample's Jacobian-times-gradient in the derivative
  // (before the common normalisation): the Parzen-window derivative of its
  // four moving bins weighted by their log-ratios. False for a sample that
  // the histogram pass did not count.
  bool SampleWeight(const FixedImagePixelType& fixedValue, const MovingImagePixelType& movingValue,
    double& weight) const;

  // Adds the work units' sums, in order, times the common factor, to the
  // derivative of this evaluation.
  void StoreDerivative(const std::vector<std::vector<double>>& workUnitDerivatives) const;

protected:
  BoundedMemoryMattesMutualInformationMetricv4();
  ~BoundedMemoryMattesMutualInformationMetricv4() override = default;

private:
  using DenseThreader = BoundedMemoryMattesThreader<ThreadedImageRegionPartitioner<TVirtualImage::ImageDimension>,
    ImageMetricType, Superclass, Self>;
  using SparseThreader =
    BoundedMemoryMattesThreader<ThreadedIndexedContainerPartitioner, ImageMetricType, Superclass, Self>;

  mutable bool m_DerivativePass{ false };
  // log(joint / moving marginal) per (fixed bin, moving bin); 0 where the
  // histogram pass adds nothing to the derivative.
  mutable std::vector<double> m_LogRatio;
};
} // namespace itk

#include "itkBoundedMemoryMattesMutualInformationMetricv4.hxx"

#endif
