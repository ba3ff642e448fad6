// The B-spline registration a user would write with the toolkit's own
// framework, on the grid and with the metric and optimiser settings of the
// registration tool's B-spline stage: a cubic B-spline transform over the
// fixed volume with the given mesh, Mattes mutual information with 50 bins
// on a seeded random sample, one level at full resolution, the bounded
// quasi-Newton optimiser with the tool's default convergence settings.
//
// Usage: PlainBSplineRegistration fixed moving output.h5 samplingPercentage iterations meshX meshY meshZ

#include <itkBSplineTransform.h>
#include <itkBSplineTransformInitializer.h>
#include <itkImageFileReader.h>
#include <itkImageRegistrationMethodv4.h>
#include <itkLBFGSBOptimizerv4.h>
#include <itkMattesMutualInformationImageToImageMetricv4.h>
#include <itkTransformFileWriter.h>

#include <cstdlib>
#include <iostream>

using ImageType = itk::Image<float, 3>;
using BSplineType = itk::BSplineTransform<double, 3, 3>;

static ImageType::Pointer Read(const char* name)
{
  auto reader = itk::ImageFileReader<ImageType>::New();
  reader->SetFileName(name);
  reader->Update();
  return reader->GetOutput();
}

int main(int argc, char* argv[])
{
  if (argc != 9)
  {
    std::cerr << "Usage: " << argv[0] << " fixed moving output.h5 samplingPercentage iterations meshX meshY meshZ"
              << std::endl;
    return 1;
  }
  const ImageType::Pointer fixed = Read(argv[1]);
  const ImageType::Pointer moving = Read(argv[2]);

  auto bspline = BSplineType::New();
  auto initializer = itk::BSplineTransformInitializer<BSplineType, ImageType>::New();
  initializer->SetTransform(bspline);
  initializer->SetImage(fixed);
  BSplineType::MeshSizeType mesh;
  for (unsigned int i = 0; i < 3; ++i)
  {
    mesh[i] = static_cast<unsigned int>(std::atoi(argv[6 + i]));
  }
  initializer->SetTransformDomainMeshSize(mesh);
  initializer->InitializeTransform();
  BSplineType::ParametersType zero(bspline->GetNumberOfParameters());
  zero.Fill(0.0);
  bspline->SetParametersByValue(zero);

  auto optimizer = itk::LBFGSBOptimizerv4::New();
  itk::LBFGSBOptimizerv4::BoundSelectionType unbounded(bspline->GetNumberOfParameters());
  unbounded.Fill(0);
  optimizer->SetBoundSelection(unbounded);
  optimizer->SetCostFunctionConvergenceFactor(2e13);
  optimizer->SetGradientConvergenceTolerance(1e-5);
  optimizer->SetNumberOfIterations(static_cast<unsigned int>(std::atoi(argv[5])));
  optimizer->SetMaximumNumberOfFunctionEvaluations(900);
  optimizer->SetMaximumNumberOfCorrections(25);

  auto metric = itk::MattesMutualInformationImageToImageMetricv4<ImageType, ImageType>::New();
  metric->SetNumberOfHistogramBins(50);
  metric->SetUseMovingImageGradientFilter(false);
  metric->SetUseFixedImageGradientFilter(false);

  using RegistrationType = itk::ImageRegistrationMethodv4<ImageType, ImageType, BSplineType>;
  auto registration = RegistrationType::New();
  registration->SetFixedImage(fixed);
  registration->SetMovingImage(moving);
  registration->SetMetric(metric);
  registration->SetOptimizer(optimizer);
  registration->SetInitialTransform(bspline);
  registration->InPlaceOn();
  registration->SetNumberOfLevels(1);
  RegistrationType::ShrinkFactorsArrayType shrink(1);
  shrink[0] = 1;
  registration->SetShrinkFactorsPerLevel(shrink);
  RegistrationType::SmoothingSigmasArrayType sigmas(1);
  sigmas[0] = 0;
  registration->SetSmoothingSigmasPerLevel(sigmas);
  registration->SetMetricSamplingStrategy(RegistrationType::MetricSamplingStrategyEnum::RANDOM);
  registration->SetMetricSamplingPercentage(std::atof(argv[4]));
  registration->MetricSamplingReinitializeSeed(121212);
  registration->Update();
  std::cout << optimizer->GetStopConditionDescription() << std::endl;

  auto writer = itk::TransformFileWriterTemplate<double>::New();
  writer->SetInput(bspline);
  writer->SetFileName(argv[3]);
  writer->Update();
  return 0;
}
