// The registration a user would write with the toolkit's own framework for
// a rigid, then optionally an affine, registration of two volumes, with the
// settings the registration tool uses: Mattes mutual information with 50
// bins on a random sample of the fixed voxels (seeded), one level at full
// resolution; the rigid stage a versor-rigid transform about the fixed
// volume's centre of gravity, regular-step gradient descent with the
// tool's scales; the affine stage starting from the rigid result with
// conjugate-gradient line search and scales from physical shifts.
//
// Usage: PlainRegistration fixed moving output.h5 rigid|affine
//        samplingPercentage minimumStepLength maximumStepLength iterations

#include <itkAffineTransform.h>
#include <itkConjugateGradientLineSearchOptimizerv4.h>
#include <itkImageFileReader.h>
#include <itkImageMomentsCalculator.h>
#include <itkImageRegistrationMethodv4.h>
#include <itkMattesMutualInformationImageToImageMetricv4.h>
#include <itkRegistrationParameterScalesFromPhysicalShift.h>
#include <itkRegularStepGradientDescentOptimizerv4.h>
#include <itkTransformFileWriter.h>
#include <itkVersorRigid3DTransform.h>

#include <cstdlib>
#include <iostream>
#include <string>

using ImageType = itk::Image<float, 3>;
using MetricType = itk::MattesMutualInformationImageToImageMetricv4<ImageType, ImageType>;

// The smart pointer returned takes its own reference to the reader's output, so the image outlives
// the reader, which is released when the function returns.
static ImageType::Pointer Read(const char* name)
{
  auto reader = itk::ImageFileReader<ImageType>::New();
  reader->SetFileName(name);
  reader->Update();
  return reader->GetOutput();
}

// Runs one registration with an optimizer the caller has already configured. The result comes back
// through the transform argument, which is both the starting position and the output; the caller
// reads it from its own object.
template <typename TTransform>
static void Register(const ImageType* fixed, const ImageType* moving, TTransform* transform,
  itk::ObjectToObjectOptimizerBaseTemplate<double>* optimizer, double samplingPercentage)
{
  using RegistrationType = itk::ImageRegistrationMethodv4<ImageType, ImageType, TTransform>;
  auto metric = MetricType::New();
  metric->SetNumberOfHistogramBins(50);
  // With the gradient filters off, the metric takes image gradients by finite differences where it
  // needs them, instead of first computing a smoothed gradient image of the whole volume.
  metric->SetUseMovingImageGradientFilter(false);
  metric->SetUseFixedImageGradientFilter(false);
  auto registration = RegistrationType::New();
  registration->SetFixedImage(fixed);
  registration->SetMovingImage(moving);
  registration->SetMetric(metric);
  registration->SetOptimizer(optimizer);
  registration->SetInitialTransform(transform);
  // Makes the optimizer work on the caller's transform itself. Without it the registration would
  // optimize a copy, and main would go on with the unchanged starting transform.
  registration->InPlaceOn();
  // Comes before the per-level settings, because setting the number of levels resizes and resets
  // them. The shrink and sigma arrays need one entry per level.
  registration->SetNumberOfLevels(1);
  typename RegistrationType::ShrinkFactorsArrayType shrink(1);
  shrink[0] = 1;
  registration->SetShrinkFactorsPerLevel(shrink);
  typename RegistrationType::SmoothingSigmasArrayType sigmas(1);
  sigmas[0] = 0;
  registration->SetSmoothingSigmasPerLevel(sigmas);
  registration->SetMetricSamplingStrategy(RegistrationType::MetricSamplingStrategyEnum::RANDOM);
  // A fraction, not a percentage: 0.02 samples 2% of the voxels.
  registration->SetMetricSamplingPercentage(samplingPercentage);
  // A constant seed makes repeated runs draw the same samples, so their results can be compared.
  registration->MetricSamplingReinitializeSeed(121212);
  registration->Update();
  std::cout << optimizer->GetStopConditionDescription() << std::endl;
  // The toolkit negates mutual information so that it can be minimized: a lower value is a better
  // match.
  std::cout << "final metric " << optimizer->GetCurrentMetricValue() << std::endl;
}

int main(int argc, char* argv[])
{
  if (argc != 9)
  {
    std::cerr << "Usage: " << argv[0]
              << " fixed moving output.h5 rigid|affine samplingPercentage minimumStepLength maximumStepLength "
                 "iterations"
              << std::endl;
    return 1;
  }
  const ImageType::Pointer fixed = Read(argv[1]);
  const ImageType::Pointer moving = Read(argv[2]);
  const std::string stages = argv[4];
  const double samplingPercentage = std::atof(argv[5]);
  const double minimumStep = std::atof(argv[6]);
  const double maximumStep = std::atof(argv[7]);
  const unsigned int iterations = static_cast<unsigned int>(std::atoi(argv[8]));

  auto moments = itk::ImageMomentsCalculator<ImageType>::New();
  moments->SetImage(fixed);
  // Throws when the intensities sum to zero, as there is no centre of gravity then.
  moments->Compute();
  itk::Point<double, 3> centre;
  for (unsigned int i = 0; i < 3; ++i)
  {
    centre[i] = moments->GetCenterOfGravity()[i];
  }

  auto rigid = itk::VersorRigid3DTransform<double>::New();
  // The centre is a fixed parameter that the optimizer leaves alone. Rotation and translation
  // start at identity, so the volumes must already overlap in physical space.
  rigid->SetCenter(centre);
  {
    auto optimizer = itk::RegularStepGradientDescentOptimizerv4<double>::New();
    itk::OptimizerParameters<double> scales(6);
    scales.Fill(1.0);
    // Parameters 0 to 2 are the versor, 3 to 5 the translation in mm. The optimizer divides the
    // gradient by the scales, so for equal gradient components a translation moves 1000 times as
    // far as a versor component.
    for (unsigned int i = 3; i < 6; ++i)
    {
      scales[i] = 1.0 / 1000.0;
    }
    optimizer->SetScales(scales);
    optimizer->SetNumberOfIterations(iterations);
    // The first step length. It is halved when the gradient turns back on itself, and the run
    // stops once it falls below the minimum: from 0.2 with a minimum of 0.001, after eight
    // halvings (0.00078).
    optimizer->SetLearningRate(maximumStep);
    optimizer->SetRelaxationFactor(0.5);
    optimizer->SetMinimumStepLength(minimumStep);
    optimizer->SetGradientMagnitudeTolerance(0.0001);
    // Leaves the transform at the best position visited, which need not be the last.
    optimizer->SetReturnBestParametersAndValue(true);
    Register<itk::VersorRigid3DTransform<double>>(fixed, moving, rigid, optimizer, samplingPercentage);
  }

  // Held by the base type so that the writer below takes either stage's transform.
  itk::Transform<double, 3, 3>::Pointer result = rigid.GetPointer();
  if (stages == "affine")
  {
    auto affine = itk::AffineTransform<double, 3>::New();
    // Centre, matrix and translation together define the rigid mapping, so the affine stage starts
    // exactly where the rigid one ended.
    affine->SetCenter(rigid->GetCenter());
    affine->SetMatrix(rigid->GetMatrix());
    affine->SetTranslation(rigid->GetTranslation());
    auto optimizer = itk::ConjugateGradientLineSearchOptimizerv4Template<double>::New();
    auto scalesEstimator = itk::RegistrationParameterScalesFromPhysicalShift<MetricType>::New();
    // The line search looks for the step between these multiples of the learning rate, here from 0
    // to twice the rate.
    optimizer->SetLowerLimit(0.0);
    optimizer->SetUpperLimit(2.0);
    optimizer->SetEpsilon(0.2);
    optimizer->SetLearningRate(maximumStep);
    // Bounds the shift of a step in mm. The learning rate is estimated anew from this bound at
    // each iteration, which replaces the value set above.
    optimizer->SetMaximumStepSizeInPhysicalUnits(maximumStep);
    optimizer->SetNumberOfIterations(iterations);
    optimizer->SetMinimumConvergenceValue(0.000001);
    optimizer->SetConvergenceWindowSize(10);
    optimizer->SetDoEstimateLearningRateAtEachIteration(true);
    optimizer->SetDoEstimateLearningRateOnce(false);
    using RegistrationType = itk::ImageRegistrationMethodv4<ImageType, ImageType, itk::AffineTransform<double, 3>>;
    auto metric = MetricType::New();
    metric->SetNumberOfHistogramBins(50);
    metric->SetUseMovingImageGradientFilter(false);
    metric->SetUseFixedImageGradientFilter(false);
    // The estimator must share the metric given to the registration below, since it measures
    // shifts through that metric's transform and domain. Forward selects the moving transform, the
    // one being optimized.
    scalesEstimator->SetMetric(metric);
    scalesEstimator->SetTransformForward(true);
    optimizer->SetScalesEstimator(scalesEstimator);
    auto registration = RegistrationType::New();
    registration->SetFixedImage(fixed);
    registration->SetMovingImage(moving);
    registration->SetMetric(metric);
    registration->SetOptimizer(optimizer);
    registration->SetInitialTransform(affine);
    registration->InPlaceOn();
    registration->SetNumberOfLevels(1);
    RegistrationType::ShrinkFactorsArrayType shrink(1);
    shrink[0] = 1;
    registration->SetShrinkFactorsPerLevel(shrink);
    RegistrationType::SmoothingSigmasArrayType sigmas(1);
    sigmas[0] = 0;
    registration->SetSmoothingSigmasPerLevel(sigmas);
    registration->SetMetricSamplingStrategy(RegistrationType::MetricSamplingStrategyEnum::RANDOM);
    registration->SetMetricSamplingPercentage(samplingPercentage);
    registration->MetricSamplingReinitializeSeed(121212);
    registration->Update();
    std::cout << optimizer->GetStopConditionDescription() << std::endl;
    std::cout << "final metric " << optimizer->GetCurrentMetricValue() << std::endl;
    // The in-place run has updated affine itself, so it holds the final parameters.
    result = affine.GetPointer();
  }

  auto writer = itk::TransformFileWriterTemplate<double>::New();
  writer->SetInput(result);
  // The file name's extension selects the transform format.
  writer->SetFileName(argv[3]);
  writer->Update();
  return 0;
}
