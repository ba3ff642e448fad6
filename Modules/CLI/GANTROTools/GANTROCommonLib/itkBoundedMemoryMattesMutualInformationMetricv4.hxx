/*
 * Computes value and derivative for transforms with many global parameters by running the samples
 * twice. GetValueAndDerivative first takes the value, which leaves the PDFs in the metric's
 * members, then turns them into a table of log-ratios, and then runs the generic evaluation with
 * m_DerivativePass set. That flag is the shared switch: the same threader objects serve both
 * passes and ask for it in each hook. In the second pass ProcessPoint gets a scalar from
 * SampleWeight and adds to its own work unit's vector, and AfterThreadedExecution hands the
 * vectors to StoreDerivative. The order is fixed, since the second pass reads the first one's
 * table and sample count.
 */
#ifndef itkBoundedMemoryMattesMutualInformationMetricv4_hxx
#define itkBoundedMemoryMattesMutualInformationMetricv4_hxx

#include "itkBoundedMemoryMattesMutualInformationMetricv4.h"

#include <cmath>
#include <limits>

namespace itk
{
template <typename TDomainPartitioner, typename TImageToImageMetric, typename TMattesMetric, typename TBoundedMetric>
void BoundedMemoryMattesThreader<TDomainPartitioner, TImageToImageMetric, TMattesMetric,
  TBoundedMetric>::BeforeThreadedExecution()
{
  if (!this->Bounded()->InDerivativePass())
  {
    Superclass::BeforeThreadedExecution();
    return;
  }
  // The per-work-unit Jacobians of the generic threader, and one parameter
  // vector per work unit; not the joint PDF derivatives of the histogram pass.
  GenericThreader::BeforeThreadedExecution();
  // For a global transform the local parameter count is the full parameter count, so each vector
  // spans the whole derivative. The assign also zeroes the sums, which ProcessPoint only adds to.
  const std::size_t parameters = this->m_Associate->GetNumberOfLocalParameters();
  this->m_WorkUnitDerivatives.resize(this->GetNumberOfWorkUnitsUsed());
  for (std::vector<double>& derivative : this->m_WorkUnitDerivatives)
  {
    derivative.assign(parameters, 0.0);
  }
}

template <typename TDomainPartitioner, typename TImageToImageMetric, typename TMattesMetric, typename TBoundedMetric>
void BoundedMemoryMattesThreader<TDomainPartitioner, TImageToImageMetric, TMattesMetric,
  TBoundedMetric>::AfterThreadedExecution()
{
  if (!this->Bounded()->InDerivativePass())
  {
    Superclass::AfterThreadedExecution();
    return;
  }
  // The superclass's step is bypassed here, so the PDFs and the sample count of the histogram pass
  // stay as StoreDerivative needs them.
  this->Bounded()->StoreDerivative(this->m_WorkUnitDerivatives);
  this->m_WorkUnitDerivatives.clear();
}

template <typename TDomainPartitioner, typename TImageToImageMetric, typename TMattesMetric, typename TBoundedMetric>
bool BoundedMemoryMattesThreader<TDomainPartitioner, TImageToImageMetric, TMattesMetric, TBoundedMetric>::ProcessPoint(
  const VirtualIndexType& virtualIndex, const VirtualPointType& virtualPoint,
  const FixedImagePointType& mappedFixedPoint, const FixedImagePixelType& fixedImageValue,
  const FixedImageGradientType& mappedFixedImageGradient, const MovingImagePointType& mappedMovingPoint,
  const MovingImagePixelType& movingImageValue, const MovingImageGradientType& movingImageGradient,
  MeasureType& metricValueReturn, DerivativeType& localDerivativeReturn, const ThreadIdType threadId) const
{
  if (!this->Bounded()->InDerivativePass())
  {
    return Superclass::ProcessPoint(virtualIndex, virtualPoint, mappedFixedPoint, fixedImageValue,
      mappedFixedImageGradient, mappedMovingPoint, movingImageValue, movingImageGradient, metricValueReturn,
      localDerivativeReturn, threadId);
  }
  double weight = 0.0;
  // A zero weight adds nothing, so the sample is dropped before its costly Jacobian is computed.
  if (!this->Bounded()->SampleWeight(fixedImageValue, movingImageValue, weight) || weight == 0.0)
  {
    return false;
  }
  auto& perThread = this->m_GetValueAndDerivativePerThreadVariables[threadId];
  this->m_Associate->GetMovingTransform()->ComputeJacobianWithRespectToParametersCachedTemporaries(virtualPoint,
    perThread.MovingTransformJacobian, perThread.MovingTransformJacobianPositional);
  const auto& jacobian = perThread.MovingTransformJacobian;
  // Each work unit writes only to its own vector, so no lock is needed.
  std::vector<double>& derivative = this->m_WorkUnitDerivatives[threadId];
  const std::size_t parameters = derivative.size();
  const unsigned int dimensions = jacobian.rows();
  for (unsigned int dim = 0; dim < dimensions; ++dim)
  {
    // One image dimension's share of the chain rule: with weight 0.5, gradient 4 and a Jacobian
    // entry of 0.25, the parameter gains 0.5 * 4 * 0.25 = 0.5.
    const double factor = weight * movingImageGradient[dim];
    if (factor == 0.0)
    {
      continue;
    }
    const auto* row = jacobian[dim];
    for (std::size_t mu = 0; mu < parameters; ++mu)
    {
      derivative[mu] += factor * row[mu];
    }
  }
  // False even for a sample that was used: its share is already summed, and the generic threader
  // must neither count the point nor store a local derivative for it.
  return false;
}

template <typename TFixedImage, typename TMovingImage, typename TVirtualImage, typename TInternalComputationValueType>
BoundedMemoryMattesMutualInformationMetricv4<TFixedImage, TMovingImage, TVirtualImage,
  TInternalComputationValueType>::BoundedMemoryMattesMutualInformationMetricv4()
{
  // Replaces the threaders installed by the superclass constructor. The member smart pointer takes
  // its reference before the temporary from New() is destroyed.
  this->m_DenseGetValueAndDerivativeThreader = DenseThreader::New().GetPointer();
  this->m_SparseGetValueAndDerivativeThreader = SparseThreader::New().GetPointer();
}

template <typename TFixedImage, typename TMovingImage, typename TVirtualImage, typename TInternalComputationValueType>
void BoundedMemoryMattesMutualInformationMetricv4<TFixedImage, TMovingImage, TVirtualImage,
  TInternalComputationValueType>::GetValueAndDerivative(MeasureType& value, DerivativeType& derivative) const
{
  // A transform with exactly 256 parameters still takes the single pass; 257 is the first count to
  // take two.
  if (this->HasLocalSupport() || this->GetNumberOfLocalParameters() <= TwoPassParameterCount)
  {
    Superclass::GetValueAndDerivative(value, derivative);
    return;
  }
  // 1. The histogram pass: value, joint and marginal PDFs, valid points.
  this->m_DerivativePass = false;
  value = this->GetValue();

  // 2. The log-ratios that weigh each bin's share of the derivative, under
  // the conditions on which the value sums the bin.
  const SizeValueType bins = this->m_NumberOfHistogramBins;
  // Slot 0 holds the merged result of all work units once the histogram pass has ended.
  const auto& jointPDF = this->m_ThreaderJointPDF[0];
  const std::vector<typename Superclass::PDFValueType>& fixedMarginal = this->m_ThreaderFixedImageMarginalPDF[0];
  constexpr double closeToZero = std::numeric_limits<typename Superclass::PDFValueType>::epsilon();
  this->m_LogRatio.assign(bins * bins, 0.0);
  for (SizeValueType fixedBin = 0; fixedBin < bins; ++fixedBin)
  {
    // The fixed marginal only decides whether the row counts; it is not part of the ratio. The row
    // of an empty fixed bin stays 0.
    if (!(fixedMarginal[fixedBin] > closeToZero))
    {
      continue;
    }
    const auto* row = jointPDF->GetBufferPointer() + fixedBin * bins;
    for (SizeValueType movingBin = 0; movingBin < bins; ++movingBin)
    {
      const double moving = this->m_MovingImageMarginalPDF[movingBin];
      const double joint = row[movingBin];
      if (moving > closeToZero && joint > closeToZero)
      {
        // For example, joint 0.02 and moving marginal 0.1 give log(0.2), about -1.61. The two
        // tests above keep zero out of the division and the logarithm.
        this->m_LogRatio[fixedBin * bins + movingBin] = std::log(joint / moving);
      }
    }
  }

  // 3. The derivative pass over the same samples: the generic evaluation,
  // whose threaders now sum the derivative and leave the value alone.
  this->m_DerivativePass = true;
  MeasureType unchanged = value;
  try
  {
    // The qualified call goes straight to the generic evaluation. It writes to its value argument,
    // hence the separate copy.
    ImageMetricType::GetValueAndDerivative(unchanged, derivative);
  }
  catch (...)
  {
    // If the flag stayed set after an exception, a later GetValue would run the derivative hooks
    // instead of building the histogram.
    this->m_DerivativePass = false;
    throw;
  }
  this->m_DerivativePass = false;
  // Keeps the stored value equal to the returned one, whatever the second pass left there.
  this->m_Value = value;
}

template <typename TFixedImage, typename TMovingImage, typename TVirtualImage, typename TInternalComputationValueType>
bool BoundedMemoryMattesMutualInformationMetricv4<TFixedImage, TMovingImage, TVirtualImage,
  TInternalComputationValueType>::SampleWeight(const FixedImagePixelType& fixedValue,
  const MovingImagePixelType& movingValue, double& weight) const
{
  if (movingValue < this->m_MovingImageTrueMin || movingValue > this->m_MovingImageTrueMax)
  {
    return false;
  }
  // The moving sample's Parzen window covers four bins from the one below
  // its own, kept off the two bins at either end.
  const double term = movingValue / this->m_MovingImageBinSize - this->m_MovingImageNormalizedMin;
  auto window = static_cast<OffsetValueType>(term);
  const auto lastWindow = static_cast<OffsetValueType>(this->m_NumberOfHistogramBins) - 3;
  // With 50 bins the window index is held between 2 and 47, so the bins visited run from 1 to 49
  // and never leave the table row.
  window = window < 2 ? 2 : (window > lastWindow ? lastWindow : window);
  const OffsetValueType fixedBin = this->ComputeSingleFixedImageParzenWindowIndex(fixedValue);
  const double* logRatio = this->m_LogRatio.data() + fixedBin * this->m_NumberOfHistogramBins;
  weight = 0.0;
  // The kernel argument is the bin index minus the sample's continuous position. For term 7.3 the
  // window is 7, bins 6 to 9 are visited, and the arguments are -1.3, -0.3, 0.7 and 1.7.
  double argument = static_cast<double>(window - 1) - term;
  for (OffsetValueType movingBin = window - 1; movingBin <= window + 2; ++movingBin, argument += 1.0)
  {
    weight += logRatio[movingBin] * this->m_CubicBSplineDerivativeKernel->Evaluate(argument);
  }
  return true;
}

template <typename TFixedImage, typename TMovingImage, typename TVirtualImage, typename TInternalComputationValueType>
void BoundedMemoryMattesMutualInformationMetricv4<TFixedImage, TMovingImage, TVirtualImage,
  TInternalComputationValueType>::StoreDerivative(const std::vector<std::vector<double>>& workUnitDerivatives) const
{
  // The metric is minimised: the negative mutual information, normalised by
  // the bin size and the number of samples of the histogram pass.
  const double factor = -1.0 / (this->m_MovingImageBinSize * static_cast<double>(this->GetNumberOfValidPoints()));
  // This is the caller's array, which the generic evaluation has sized and zeroed. The loop adds
  // to it, so this method must run once per derivative pass. With bin size 4 and 1000 samples the
  // factor is -0.00025.
  DerivativeType& result = *this->m_DerivativeResult;
  for (NumberOfParametersType mu = 0; mu < result.Size(); ++mu)
  {
    double sum = 0.0;
    for (const std::vector<double>& workUnit : workUnitDerivatives)
    {
      sum += workUnit[mu];
    }
    result[mu] += factor * sum;
  }
}
} // namespace itk

#endif
