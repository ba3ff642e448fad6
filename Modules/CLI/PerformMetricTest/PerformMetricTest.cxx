// Evaluates one image metric, once: Mattes mutual information or mean
// squares between a fixed and a moving volume, the moving one seen through
// a cubic B-spline transform read from a file (or the identity), on a
// regular sample of the fixed volume's voxels.

#include "PerformMetricTestCLP.h"

#include <itkBSplineTransform.h>
#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageRegionConstIteratorWithIndex.h>
#include <itkImageToImageMetricv4.h>
#include <itkMattesMutualInformationImageToImageMetricv4.h>
#include <itkMeanSquaresImageToImageMetricv4.h>
#include <itkPointSet.h>
#include <itkTransformFileReader.h>
#include <tarnelTransformFileCheck.h>
#include <itksys/SystemTools.hxx>

#include <cmath>
#include <limits>

namespace
{
using ImageType = itk::Image<float, 3>;
using TransformType = itk::BSplineTransform<float, 3, 3>;
using MetricType = itk::ImageToImageMetricv4<ImageType, ImageType, ImageType, float>;
using MattesType = itk::MattesMutualInformationImageToImageMetricv4<ImageType, ImageType, ImageType, float>;
using MeanSquaresType = itk::MeanSquaresImageToImageMetricv4<ImageType, ImageType, ImageType, float>;
using PointSetType = MetricType::FixedSampledPointSetType;

// Loads a volume with its voxels converted to float. The output is fetched before Update, which
// then fills that same object, and the smart pointer keeps it after the reader is gone. A failed
// read throws; Evaluate makes these calls outside its own try blocks, so the exception travels on
// to its caller.
ImageType::Pointer ReadImage(const std::string& fileName)
{
  itk::ImageFileReader<ImageType>::Pointer reader = itk::ImageFileReader<ImageType>::New();
  reader->SetFileName(fileName);
  ImageType::Pointer image = reader->GetOutput();
  reader->Update();
  return image;
}

void ReportException(const itk::ExceptionObject& exception)
{
  std::cerr << "Exception caught!" << std::endl;
  std::cerr << exception << std::endl;
}

// The arguments Evaluate needs, gathered so that the function does not depend on the parser's
// variables. An empty Transform selects the identity, and Samples has to be above 0: its default
// is refused.
struct Settings
{
  std::string Transform;
  std::string Fixed;
  std::string Moving;
  std::string Metric;
  int Samples = 0;
  int HistogramBins = 0;
};

// Loads the volumes, chooses the transform, sets up the metric, picks the sample points and
// evaluates once. Returns EXIT_FAILURE for bad settings and for ITK errors raised while reading
// the transform or evaluating.
int Evaluate(const Settings& settings)
{
  ImageType::Pointer fixedImage = ReadImage(settings.Fixed);
  ImageType::Pointer movingImage = ReadImage(settings.Moving);

  TransformType::Pointer transform = TransformType::New();
  if (settings.Transform.empty())
  {
    std::cout << "No input transform file ... transform file is set to identity" << std::endl;
    transform->SetIdentity();
  }
  else
  {
    std::cout << "Read transform file from the disk ..." << std::endl;
    itk::TransformFileReaderTemplate<float>::Pointer reader = itk::TransformFileReaderTemplate<float>::New();
    reader->SetFileName(settings.Transform);
    try
    {
      // A missing file is reported before the formats are asked: the HDF5
      // format would print its own diagnostics about it.
      if (!itksys::SystemTools::FileExists(settings.Transform, true))
      {
        itkGenericExceptionMacro("The transform file " << settings.Transform << " does not exist.");
      }
      std::string damaged;
      // Runs before the reader opens the file; on refusal the text placed in damaged becomes the
      // message.
      if (!tarnel::CheckTransformFileBeforeReading(settings.Transform, &damaged))
      {
        itkGenericExceptionMacro(<< damaged);
      }
      reader->Update();
    }
    catch (itk::ExceptionObject& exception)
    {
      ReportException(exception);
      return EXIT_FAILURE;
    }
    const auto* transforms = reader->GetTransformList();
    // Looks at the first transform of the file and ignores the rest. The cast gives null for
    // another kind, such as an affine transform, or for a B-spline of another order; an empty list
    // is handled before front() is called.
    TransformType* read =
      transforms->empty() ? nullptr : dynamic_cast<TransformType*>(transforms->front().GetPointer());
    if (!read)
    {
      std::cerr << "ERROR: Needed a BSpline tranform as the input transform file." << std::endl;
      return EXIT_FAILURE;
    }
    // The smart pointer takes a share in the transform, which therefore survives the reader and
    // its list at the end of this block.
    transform = read;
  }

  MetricType::Pointer metric;
  if (settings.Metric == "MMI")
  {
    // Checked before the cast to an unsigned type, where -3 would turn into a huge bin count. The
    // mean squares branch does not use the number and does not check it.
    if (settings.HistogramBins < 0)
    {
      std::cerr << "Error: the number of histogram bins must not be negative (" << settings.HistogramBins << ")."
                << std::endl;
      return EXIT_FAILURE;
    }
    MattesType::Pointer mattes = MattesType::New();
    mattes->SetNumberOfHistogramBins(static_cast<itk::SizeValueType>(settings.HistogramBins));
    // Gradients from point-wise central differences rather than gradient
    // images computed beforehand.
    mattes->SetUseFixedImageGradientFilter(false);
    mattes->SetUseMovingImageGradientFilter(false);
    metric = mattes;
  }
  else
  {
    // Taken for every metric name other than the exact text "MMI".
    metric = MeanSquaresType::New();
  }
  // The metric is evaluated on the fixed volume's grid, which is also why the region size printed
  // at the end equals the number of fixed voxels.
  metric->SetVirtualDomain(fixedImage->GetSpacing(), fixedImage->GetOrigin(), fixedImage->GetDirection(),
    fixedImage->GetLargestPossibleRegion());
  metric->SetFixedImage(fixedImage);
  metric->SetMovingImage(movingImage);
  metric->SetMovingTransform(transform);

  std::cout << "Use regular sampling ..." << std::endl;
  // Rules out a zero or negative fraction before 1 / fraction is taken below. The sampling line
  // has already been printed by then, and the tests expect it.
  if (settings.Samples <= 0)
  {
    std::cerr << "Error: Valid number of samples needed!" << std::endl;
    return EXIT_FAILURE;
  }
  const ImageType::RegionType region = fixedImage->GetBufferedRegion();
  const itk::SizeValueType voxelCount = region.GetNumberOfPixels();
  // May exceed 1: 5000 samples of 1000 voxels give 5, which is printed as it is.
  const double fraction = static_cast<double>(settings.Samples) / static_cast<double>(voxelCount);
  std::cout << "Number of Requesete Samples: " << settings.Samples << std::endl;
  std::cout << "Number of All Samples: " << voxelCount << std::endl;
  std::cout << "Sampling Percentage: " << fraction << std::endl;

  // Every k-th voxel in storage order, from the first.
  PointSetType::Pointer points = PointSetType::New();
  points->Initialize();
  // Rounding up keeps the number of points at or below the request. For 300 of 1000 voxels, 1 /
  // 0.3 = 3.33 becomes 4 and positions 0, 4, ... 996 give 250 points. A fraction above 1 gives
  // step 1, so the step is never 0 and every voxel is taken.
  const itk::SizeValueType step = static_cast<itk::SizeValueType>(std::ceil(1.0 / fraction));
  itk::SizeValueType position = 0;
  itk::SizeValueType taken = 0;
  itk::ImageRegionConstIteratorWithIndex<ImageType> voxel(fixedImage, region);
  // position advances for skipped voxels too, since the loop increments it even after continue.
  for (voxel.GoToBegin(); !voxel.IsAtEnd(); ++voxel, ++position)
  {
    if (position % step != 0)
    {
      continue;
    }
    PointSetType::PointType point;
    fixedImage->TransformIndexToPhysicalPoint(voxel.GetIndex(), point);
    // Point identifiers count the points taken, not the voxels visited, so they run from 0 without
    // gaps.
    points->SetPoint(taken++, point);
  }

  try
  {
    metric->SetFixedSampledPointSet(points);
    // Without this switch the metric would ignore the point set and visit the whole virtual
    // domain.
    metric->SetUseSampledPointSet(true);
    // Has to follow the images, transform, domain and points set above, since it prepares the
    // metric from them.
    metric->Initialize();
    // Starts as NaN, so a value that was not computed could not pass for a real measure.
    MetricType::MeasureType value = std::numeric_limits<MetricType::MeasureType>::quiet_NaN();
    MetricType::DerivativeType derivative(metric->GetNumberOfParameters());
    metric->GetValueAndDerivative(value, derivative);
    // The second number is the size of the whole grid, not the number of samples: 250 points out
    // of 1000 voxels print as "250 of 1000".
    std::cout << "Number of Valid Points: " << metric->GetNumberOfValidPoints() << " of "
              << metric->GetVirtualRegion().GetNumberOfPixels() << std::endl;
    std::cout << "measure: " << value << std::endl;
  }
  catch (itk::ExceptionObject& exception)
  {
    ReportException(exception);
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
} // namespace

int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;
  // The two names are checked here, fixed before moving, so a missing argument gets its own
  // message before any file is probed.
  if (inputFixedImage.empty())
  {
    std::cerr << "Missing inputFixedImage parameter" << std::endl;
    return EXIT_FAILURE;
  }
  if (inputMovingImage.empty())
  {
    std::cerr << "Missing inputMovingImage parameter" << std::endl;
    return EXIT_FAILURE;
  }
  Settings settings;
  settings.Transform = inputBSplineTransform;
  settings.Fixed = inputFixedImage;
  settings.Moving = inputMovingImage;
  settings.Metric = metricType;
  settings.Samples = numberOfSamples;
  settings.HistogramBins = numberOfHistogramBins;
  // Both volumes are read as float whatever their voxel type; volumes the
  // tools do not handle are refused first, and a failed read is reported.
  return tarnel_cli::ProbeAndRun(argv[0], { inputFixedImage, inputMovingImage },
    [&](const std::vector<itk::CommonEnums::IOComponent>&) { return Evaluate(settings); });
}
