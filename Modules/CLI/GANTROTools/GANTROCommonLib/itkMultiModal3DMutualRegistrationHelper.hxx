/*
 * Prepares and runs one registration level. Initialize validates the inputs, copies the starting
 * transform into a fresh object, picks an optimiser by parameter count and wires everything into a
 * registration; Update executes it, reads back the statistics and puts the optimised transform
 * into the stage composite. Both methods share m_Transform, which the registration changes in
 * place, so no separate copying of the result is needed. Initialize has to come before Update, and
 * modification times decide whether a further Update has anything to do.
 */
#ifndef itkMultiModal3DMutualRegistrationHelper_hxx
#define itkMultiModal3DMutualRegistrationHelper_hxx

#include "GANTROFitAbortOnRequest.h"
#include "itkMultiModal3DMutualRegistrationHelper.h"

#include <itkImageMomentsCalculator.h>
#include <itkImageToImageMetricv4.h>
#include <itkObjectToObjectMultiMetricv4.h>
#include <itkRegistrationParameterScalesFromPhysicalShift.h>

#include <algorithm>
#include <iostream>

namespace itk
{
// Output 0 must exist from the start because Update asks it for its pipeline time. The identity
// transform keeps m_Transform non-null before Initialize.
template <typename TTransformType, typename TOptimizer, typename TFixedImage, typename TMovingImage,
  typename MetricType>
MultiModal3DMutualRegistrationHelper<TTransformType, TOptimizer, TFixedImage, TMovingImage,
  MetricType>::MultiModal3DMutualRegistrationHelper()
{
  this->SetNumberOfRequiredOutputs(1);
  this->SetNthOutput(0, this->MakeOutput(0));
  this->m_Transform = TransformType::New();
  this->m_Transform->SetIdentity();
}

// Keeps the image twice: as a typed member that Initialize reads, and as pipeline input 0. Passing
// the same pointer again leaves the modification time alone, so it does not make the object look
// changed.
template <typename TTransformType, typename TOptimizer, typename TFixedImage, typename TMovingImage,
  typename MetricType>
void MultiModal3DMutualRegistrationHelper<TTransformType, TOptimizer, TFixedImage, TMovingImage,
  MetricType>::SetFixedImage(FixedImageType* image)
{
  if (this->m_FixedImage.GetPointer() != image)
  {
    this->m_FixedImage = image;
    this->ProcessObject::SetNthInput(0, image);
    this->Modified();
  }
}

template <typename TTransformType, typename TOptimizer, typename TFixedImage, typename TMovingImage,
  typename MetricType>
void MultiModal3DMutualRegistrationHelper<TTransformType, TOptimizer, TFixedImage, TMovingImage,
  MetricType>::SetMovingImage(MovingImageType* image)
{
  if (this->m_MovingImage.GetPointer() != image)
  {
    this->m_MovingImage = image;
    this->ProcessObject::SetNthInput(1, image);
    this->Modified();
  }
}

// Optional. The second pair joins the registration only when both its fixed and its moving image
// are set; one alone is ignored.
template <typename TTransformType, typename TOptimizer, typename TFixedImage, typename TMovingImage,
  typename MetricType>
void MultiModal3DMutualRegistrationHelper<TTransformType, TOptimizer, TFixedImage, TMovingImage,
  MetricType>::SetFixedImage2(FixedImageType* image)
{
  if (this->m_FixedImage2.GetPointer() != image)
  {
    this->m_FixedImage2 = image;
    this->ProcessObject::SetNthInput(2, image);
    this->Modified();
  }
}

template <typename TTransformType, typename TOptimizer, typename TFixedImage, typename TMovingImage,
  typename MetricType>
void MultiModal3DMutualRegistrationHelper<TTransformType, TOptimizer, TFixedImage, TMovingImage,
  MetricType>::SetMovingImage2(MovingImageType* image)
{
  if (this->m_MovingImage2.GetPointer() != image)
  {
    this->m_MovingImage2 = image;
    this->ProcessObject::SetNthInput(3, image);
    this->Modified();
  }
}

template <typename TTransformType, typename TOptimizer, typename TFixedImage, typename TMovingImage,
  typename MetricType>
void MultiModal3DMutualRegistrationHelper<TTransformType, TOptimizer, TFixedImage, TMovingImage,
  MetricType>::SetInitialTransform(const CompositeTransformType* initialTransform)
{
  if (initialTransform == nullptr)
  {
    itkGenericExceptionMacro(<< "initial transform is null");
  }
  // Cloning a composite also clones the transforms in its queue, so clearing and refilling it in
  // Update cannot reach the caller's object.
  typename CompositeTransformType::Pointer copy = initialTransform->Clone();
  this->m_StageCompositeTransform = dynamic_cast<CompositeTransformType*>(copy.GetPointer());
}

// Can be called again: each call builds a new registration, optimiser and transform. After an
// Update the composite holds the optimised transform, so a further Initialize starts from that
// result unless SetInitialTransform is called in between.
template <typename TTransformType, typename TOptimizer, typename TFixedImage, typename TMovingImage,
  typename MetricType>
void MultiModal3DMutualRegistrationHelper<TTransformType, TOptimizer, TFixedImage, TMovingImage,
  MetricType>::Initialize()
{
  if (this->m_FixedImage.IsNull())
  {
    itkExceptionMacro(<< "FixedImage is not present");
  }
  if (this->m_MovingImage.IsNull())
  {
    itkExceptionMacro(<< "MovingImage is not present");
  }
  if (this->m_StageCompositeTransform.IsNull())
  {
    itkExceptionMacro(<< "Input composite transform should include at least one Identity initial transform.");
  }
  // The stage optimises a single transform and later replaces the whole queue with it; any
  // additional member would be lost at that point.
  if (this->m_StageCompositeTransform->GetNumberOfTransforms() != 1)
  {
    itkExceptionMacro(<< "We should have just one initial transform in the input composite transform.");
  }
  // The type has to match as well as the count, because the parameters are copied as a plain array
  // whose meaning depends on the transform class.
  const auto* start = dynamic_cast<const TransformType*>(this->m_StageCompositeTransform->GetFrontTransform());
  if (start == nullptr)
  {
    itkExceptionMacro(<< "The initial transform is a "
                      << this->m_StageCompositeTransform->GetFrontTransform()->GetNameOfClass() << ", not the "
                      << TransformType::New()->GetNameOfClass() << " this stage optimises.");
  }

  RegistrationPointer registration = RegistrationType::New();
  // In-place mode makes the registration optimise the transform object given to it. Without it,
  // m_Transform would still hold the starting parameters when Update adds it to the composite.
  registration->InPlaceOn();
  // A new object, so the starting transform in the composite stays untouched while this one is
  // optimised. The fixed parameters are copied too because they hold the centre of rotation,
  // without which the same parameters would describe another mapping.
  TransformPointer transform = TransformType::New();
  transform->SetIdentity();
  transform->SetParameters(start->GetParameters());
  transform->SetFixedParameters(start->GetFixedParameters());

  using GenericOptimizerType = ObjectToObjectOptimizerBaseTemplate<double>;
  typename GenericOptimizerType::Pointer optimizer;
  typename Command::Pointer observer;
  using ImageMetricType = ImageToImageMetricv4<FixedImageType, MovingImageType, FixedImageType, double>;
  using MattesMetricType = typename GANTROFit::CommandIterationUpdate<RegularStepOptimizerType, TransformType,
    FixedImageType>::MattesMetricType;
  // Null for any other kind of metric, including a multi metric; the observers receive the pointer
  // as it is.
  auto* mattesMetric = dynamic_cast<MattesMetricType*>(this->m_CostMetricObject.GetPointer());

  const unsigned int parameterCount = transform->GetNumberOfParameters();
  // 12 parameters are a 3D affine transform: 9 matrix entries and 3 translations. Matrix entries
  // have no natural fixed scale, so this branch estimates the scales instead of setting them by
  // hand.
  if (parameterCount == 12)
  {
    using MultiMetricType = ObjectToObjectMultiMetricv4<3, 3, FixedImageType, double>;
    ImageMetricType* firstMetric = nullptr;
    // The estimator works with one image metric, so for a multi metric the first in the queue
    // stands for all of them. An empty queue leaves the pointer null and leads to the exception
    // below.
    if (auto* multiMetric = dynamic_cast<MultiMetricType*>(this->m_CostMetricObject.GetPointer()))
    {
      if (multiMetric->GetNumberOfMetrics() > 0)
      {
        firstMetric = dynamic_cast<ImageMetricType*>(multiMetric->GetMetricQueue()[0].GetPointer());
      }
    }
    else
    {
      firstMetric = dynamic_cast<ImageMetricType*>(this->m_CostMetricObject.GetPointer());
    }
    if (firstMetric == nullptr)
    {
      itkExceptionMacro(<< "The affine stage needs an image metric to estimate its parameter scales.");
    }
    using ScalesEstimatorType = RegistrationParameterScalesFromPhysicalShift<ImageMetricType>;
    typename ScalesEstimatorType::Pointer scalesEstimator = ScalesEstimatorType::New();
    scalesEstimator->SetMetric(firstMetric);
    // Forward means that the scales are estimated for the moving transform, the one being
    // optimised.
    scalesEstimator->SetTransformForward(true);

    typename ConjugateGradientOptimizerType::Pointer conjugateGradient = ConjugateGradientOptimizerType::New();
    // The limits are multiples of the learning rate: for a rate r the line search looks for the
    // best step between 0 and 2r. The rate itself is estimated anew at each iteration, so that a
    // step of that rate shifts points by about MaximumStepLength in physical units.
    conjugateGradient->SetLowerLimit(0.0);
    conjugateGradient->SetUpperLimit(2.0);
    conjugateGradient->SetEpsilon(0.2);
    conjugateGradient->SetLearningRate(this->m_MaximumStepLength);
    conjugateGradient->SetMaximumStepSizeInPhysicalUnits(this->m_MaximumStepLength);
    conjugateGradient->SetNumberOfIterations(this->m_NumberOfIterations);
    // Stops early once the metric, judged over the last 10 values, has practically ceased to
    // change.
    conjugateGradient->SetMinimumConvergenceValue(0.000001);
    conjugateGradient->SetConvergenceWindowSize(10);
    conjugateGradient->SetDoEstimateLearningRateAtEachIteration(true);
    conjugateGradient->SetDoEstimateLearningRateOnce(false);
    conjugateGradient->SetScalesEstimator(scalesEstimator);
    optimizer = conjugateGradient.GetPointer();
    if (this->m_ObserveIterations)
    {
      using ObserverType =
        GANTROFit::CommandIterationUpdate<ConjugateGradientOptimizerType, TransformType, FixedImageType>;
      typename ObserverType::Pointer command = ObserverType::New();
      command->SetDisplayDeformedImage(this->m_DisplayDeformedImage);
      command->SetPromptUserAfterDisplay(this->m_PromptUserAfterDisplay);
      command->SetPrintParameters(true);
      command->SetMovingImage(this->m_MovingImage);
      command->SetFixedImage(this->m_FixedImage);
      // This is the same object the registration updates in place, so the observer has access to
      // the current parameters at each iteration.
      command->SetTransform(transform);
      command->SetMattesMetric(mattesMetric);
      observer = command.GetPointer();
    }
  }
  else
  {
    // The rotation centre moves to the fixed image's centre of gravity. The
    // mapping of the starting transform (the initialiser's rotation, an
    // initial transform or the previous stage's result) is kept: its offset
    // is put back after the move, which adjusts its translation.
    using MomentsType = ImageMomentsCalculator<FixedImageType>;
    typename MomentsType::Pointer moments = MomentsType::New();
    moments->SetImage(this->m_FixedImage);
    // Throws when the intensities of the fixed image sum to zero, as there is no centre of gravity
    // then.
    moments->Compute();
    const typename MomentsType::VectorType gravity = moments->GetCenterOfGravity();
    typename TransformType::InputPointType center;
    for (unsigned int i = 0; i < 3; ++i)
    {
      center[i] = gravity[i];
    }
    // SetCenter keeps the translation and recomputes the offset, which would change the mapping.
    // Take a quarter turn about z with centre, translation and offset all 0: moving the centre to
    // (10, 0, 0) makes the offset (10, -10, 0), so the origin would no longer map to itself.
    // Putting the offset 0 back gives the translation (-10, 10, 0) and restores the mapping. The
    // offset must therefore be read before SetCenter.
    const typename TransformType::OutputVectorType offset = transform->GetOffset();
    transform->SetCenter(center);
    transform->SetOffset(offset);

    OptimizerScalesType scales(parameterCount);
    // Accepted are 6 (rigid), 9 (with 3 scales) and 15 (with 3 scales and 6 skews). The loop below
    // relies on their common order: versor, translation, scale, skew.
    if (parameterCount != 15 && parameterCount != 9 && parameterCount != 6)
    {
      itkGenericExceptionMacro(<< "ERROR: The optimization transform does not have sufficient number of parameters.");
    }
    // With the default settings the scales are 1 for indices 0 to 2, 0.001 for 3 to 5, and 0.04
    // from 6 on. A rigid transform ends at index 5 and so uses only the first two groups.
    for (unsigned int i = 0; i < parameterCount; ++i)
    {
      if (i < 3)
      {
        scales[i] = 1.0;
      }
      else if (i < 6)
      {
        scales[i] = 1.0 / this->m_TranslationScale;
      }
      else if (i < 9)
      {
        scales[i] = 1.0 / this->m_ReproportionScale;
      }
      else
      {
        scales[i] = 1.0 / this->m_SkewScale;
      }
    }
    typename RegularStepOptimizerType::Pointer regularStep = RegularStepOptimizerType::New();
    regularStep->SetScales(scales);
    regularStep->SetNumberOfIterations(this->m_NumberOfIterations);
    regularStep->SetLearningRate(this->m_MaximumStepLength);
    regularStep->SetRelaxationFactor(this->m_RelaxationFactor);
    regularStep->SetMinimumStepLength(this->m_MinimumStepLength);
    regularStep->SetGradientMagnitudeTolerance(0.0001);
    // The last step is not necessarily the best one; this makes the optimiser finish with the
    // parameters of the lowest metric value it met.
    regularStep->SetReturnBestParametersAndValue(true);
    optimizer = regularStep.GetPointer();
    if (this->m_ObserveIterations)
    {
      using ObserverType = GANTROFit::CommandIterationUpdate<RegularStepOptimizerType, TransformType, FixedImageType>;
      typename ObserverType::Pointer command = ObserverType::New();
      command->SetDisplayDeformedImage(this->m_DisplayDeformedImage);
      command->SetPromptUserAfterDisplay(this->m_PromptUserAfterDisplay);
      command->SetPrintParameters(true);
      command->SetMovingImage(this->m_MovingImage);
      command->SetFixedImage(this->m_FixedImage);
      command->SetTransform(transform);
      command->SetMattesMetric(mattesMetric);
      observer = command.GetPointer();
    }
  }

  registration->SetFixedImage(0, this->m_FixedImage);
  registration->SetMovingImage(0, this->m_MovingImage);
  // Index 1 matches the second metric of a multi metric, as index 0 matches the first.
  if (this->m_FixedImage2.IsNotNull() && this->m_MovingImage2.IsNotNull())
  {
    registration->SetFixedImage(1, this->m_FixedImage2);
    registration->SetMovingImage(1, this->m_MovingImage2);
  }
  registration->SetInitialTransform(transform);
  registration->SetMetric(this->m_CostMetricObject);
  registration->SetOptimizer(optimizer);
  // One level at full resolution: a shrink factor of 1 and a sigma of 0 leave the images as they
  // are.
  registration->SetNumberOfLevels(1);
  typename RegistrationType::ShrinkFactorsArrayType shrinkFactors(1);
  shrinkFactors[0] = 1;
  registration->SetShrinkFactorsPerLevel(shrinkFactors);
  typename RegistrationType::SmoothingSigmasArrayType sigmas(1);
  sigmas[0] = 0.0;
  registration->SetSmoothingSigmasPerLevel(sigmas);
  registration->SetSmoothingSigmasAreSpecifiedInPhysicalUnits(true);
  registration->SetMetricSamplingStrategy(this->m_SamplingStrategy);
  registration->SetMetricSamplingPercentage(this->m_SamplingPercentage);
  // The same samples on every run of the same inputs.
  registration->MetricSamplingReinitializeSeed(121212);

  if (observer.IsNotNull())
  {
    optimizer->AddObserver(IterationEvent(), observer);
  }
  // Cancelling the run stops the optimiser at its next iteration.
  GANTROFit::AbortOnRequest::Watch(optimizer, this->m_ProcessInformation);
  // The members are replaced only here, after the last check, so an Initialize that throws leaves
  // the previous registration and transform in place.
  this->m_Registration = registration;
  this->m_Transform = transform;
  std::cout << std::flush;
}

template <typename TTransformType, typename TOptimizer, typename TFixedImage, typename TMovingImage,
  typename MetricType>
void MultiModal3DMutualRegistrationHelper<TTransformType, TOptimizer, TFixedImage, TMovingImage, MetricType>::Update()
{
  if (this->m_Transform.IsNotNull())
  {
    // A new Initialize makes a new transform with a later time, so the next Update runs again. If
    // a run ends with the transform at time 900, 900 is stored, and another call that finds
    // nothing newer returns at once.
    const ModifiedTimeType time = std::max(this->GetOutput(0)->GetPipelineMTime(), this->m_Transform->GetMTime());
    if (time == this->m_InternalTransformTime)
    {
      return;
    }
    this->m_InternalTransformTime = time;
  }
  if (this->m_Registration.IsNull())
  {
    itkExceptionMacro(<< "Initialize must be called before Update");
  }
  try
  {
    this->m_Registration->Update();
  }
  catch (ExceptionObject& error)
  {
    std::cerr << "ExceptionObject caught !" << std::endl;
    std::cerr << error << std::endl;
    // Reported here, then passed on, so the caller never reads a result from a failed run.
    throw;
  }

  const auto* optimizer = this->m_Registration->GetOptimizer();
  // Repeats the rule by which Initialize chose the optimiser; the two places have to change
  // together.
  const bool affine = this->m_Transform->GetNumberOfParameters() == 12;
  const bool expected = affine ? dynamic_cast<const ConjugateGradientOptimizerType*>(optimizer) != nullptr
                               : dynamic_cast<const RegularStepOptimizerType*>(optimizer) != nullptr;
  if (!expected)
  {
    itkExceptionMacro(<< "Failed to convert pointer to Optimizer type");
  }
  std::cout << "Stop condition from optimizer." << optimizer->GetStopConditionDescription() << std::endl;
  this->m_FinalMetricValue = optimizer->GetValue();
  this->m_ActualNumberOfIterations = static_cast<unsigned int>(optimizer->GetCurrentIteration());
  // Optimising changed the transform and its time, so the value stored before the run is out of
  // date. Without this line the next call would take the run's own changes for new input and
  // register again.
  this->m_InternalTransformTime = this->m_Transform->GetMTime();

  // Clearing first keeps the composite at exactly one member. It holds the transform object
  // itself, not a copy, so m_Transform and the composite refer to the same result.
  this->m_StageCompositeTransform->ClearTransformQueue();
  this->m_StageCompositeTransform->AddTransform(this->m_Transform);
}

// Sends a request from the pipeline through the same path as a direct call, including the check
// for repeated work.
template <typename TTransformType, typename TOptimizer, typename TFixedImage, typename TMovingImage,
  typename MetricType>
void MultiModal3DMutualRegistrationHelper<TTransformType, TOptimizer, TFixedImage, TMovingImage,
  MetricType>::GenerateData()
{
  this->Update();
}

template <typename TTransformType, typename TOptimizer, typename TFixedImage, typename TMovingImage,
  typename MetricType>
ModifiedTimeType MultiModal3DMutualRegistrationHelper<TTransformType, TOptimizer, TFixedImage, TMovingImage,
  MetricType>::GetMTime() const
{
  ModifiedTimeType time = this->Superclass::GetMTime();
  // Covers parts that can change without a setter call on this object, such as an image edited in
  // place. The registration is null until Initialize, and the images and composite until they are
  // set, hence the null test.
  const Object* parts[] = { this->m_Transform.GetPointer(), this->m_Registration.GetPointer(),
    this->m_StageCompositeTransform.GetPointer(), this->m_FixedImage.GetPointer(), this->m_MovingImage.GetPointer() };
  for (const Object* part : parts)
  {
    if (part != nullptr)
    {
      time = std::max(time, part->GetMTime());
    }
  }
  return time;
}

// Only index 0 is valid: a decorator that lets a transform travel through the pipeline as a data
// object. The constructor uses it to create the output.
template <typename TTransformType, typename TOptimizer, typename TFixedImage, typename TMovingImage,
  typename MetricType>
DataObject::Pointer
MultiModal3DMutualRegistrationHelper<TTransformType, TOptimizer, TFixedImage, TMovingImage, MetricType>::MakeOutput(
  DataObjectPointerArraySizeType output)
{
  if (output != 0)
  {
    itkExceptionMacro(<< "MakeOutput request for an output number larger than the expected number of outputs");
  }
  return TransformOutputType::New().GetPointer();
}

// Prints the addresses of the parts, not their contents, which is enough to see whether two stages
// share an image or transform.
template <typename TTransformType, typename TOptimizer, typename TFixedImage, typename TMovingImage,
  typename MetricType>
void MultiModal3DMutualRegistrationHelper<TTransformType, TOptimizer, TFixedImage, TMovingImage, MetricType>::PrintSelf(
  std::ostream& os, Indent indent) const
{
  Superclass::PrintSelf(os, indent);
  os << indent << "Transform: " << this->m_Transform.GetPointer() << std::endl;
  os << indent << "Fixed Image: " << this->m_FixedImage.GetPointer() << std::endl;
  os << indent << "Moving Image: " << this->m_MovingImage.GetPointer() << std::endl;
  if (this->m_FixedImage2.IsNotNull() && this->m_MovingImage2.IsNotNull())
  {
    os << indent << "Fixed Image2: " << this->m_FixedImage2.GetPointer() << std::endl;
    os << indent << "Moving Image2: " << this->m_MovingImage2.GetPointer() << std::endl;
  }
  else
  {
    os << indent << "Fixed Image2: IS NULL" << std::endl;
    os << indent << "Moving Image2: IS NULL" << std::endl;
  }
}
} // namespace itk

#endif
