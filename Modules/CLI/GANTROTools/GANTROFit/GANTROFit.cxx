// The registration suite's registration tool: registers a moving volume to a
// fixed volume through a chain of transform types from rigid to B-spline,
// optionally with masks, a second image pair and histogram matching, and
// writes the transform, its rigid part, the resampled moving volume and a
// metric log.

#include "GANTROFitCLP.h"

#include "GANTROFitHelper.h"
#include "GANTROFitSteps.h"
#include "GANTROReplaceFile.h"
#include "GANTROThreadControl.h"
#include "GANTROToolsVersion.h"
#include "GenericTransformImage.h"
#include "ReadMask.h"
#include "itkIO.h"

#include <itkMultiThreaderBase.h>

#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

namespace
{
using Image4DType = itk::Image<float, 4>;
using ImageType = itk::Image<float, 3>;
using MaskImageType = itk::Image<unsigned char, 3>;
using SpatialObjectType = itk::SpatialObject<3>;
using CompositeTransformType = itk::CompositeTransform<double, 3>;

/// A field of the metric log: written as it is, or in double quotes (inner
/// quotes doubled) when it holds a comma, a quote or a line break, so that
/// every log reads back as six fields.
std::string CsvField(const std::string& text)
{
  if (text.find_first_of(",\"\r\n") == std::string::npos)
  {
    return text;
  }
  std::string quoted = "\"";
  for (const char c : text)
  {
    quoted += c;
    if (c == '"')
    {
      quoted += '"';
    }
  }
  return quoted + "\"";
}

/// The B-spline grid: three sizes of at least 3, or one size for all axes.
bool GridSize(const std::vector<int>& splineGridSize, std::vector<int>& gridSize)
{
  gridSize.assign(3, 0);
  if (splineGridSize.empty())
  {
    std::cout << "splineGridSize is empty.  There must be at least 3 divisions in each dimension of the image."
              << std::endl;
    return false;
  }
  if (splineGridSize.size() < 3)
  {
    if (splineGridSize[0] < 3)
    {
      std::cout << "splineGridSize = " << splineGridSize[0]
                << " is invalid.  There must be at least 3 divisions in each dimension of the image." << std::endl;
      return false;
    }
    gridSize.assign(3, splineGridSize[0]);
  }
  else
  {
    for (unsigned int i = 0; i < 3; ++i)
    {
      if (splineGridSize[i] < 3)
      {
        std::cout << "splineGridSize[" << i << "]= " << splineGridSize[i]
                  << " is invalid.  There must be at least 3 divisions in each dimension of the image." << std::endl;
        return false;
      }
      gridSize[i] = splineGridSize[i];
    }
  }
  return true;
}

/// The phase switches of the command line.
struct PhaseSwitches
{
  bool Rigid, ScaleVersor3D, ScaleSkewVersor3D, Affine, BSpline, SyN, Composite;
};

/// The phases: from the switches when any is set, otherwise the transform
/// type list; false when there is nothing to do at all.
bool Phases(const PhaseSwitches& on, const std::vector<std::string>& transformType, const std::string& initialTransform,
  const std::string& initializeTransformMode, std::vector<std::string>& localTransformType)
{
  if (on.Rigid || on.ScaleVersor3D || on.ScaleSkewVersor3D || on.Affine || on.BSpline || on.SyN)
  {
    const std::pair<bool, const char*> switches[] = { { on.Rigid, "Rigid" }, { on.ScaleVersor3D, "ScaleVersor3D" },
      { on.ScaleSkewVersor3D, "ScaleSkewVersor3D" }, { on.Affine, "Affine" }, { on.BSpline, "BSpline" },
      { on.SyN, "SyN" }, { on.Composite, "Composite3D" } };
    for (const auto& entry : switches)
    {
      if (entry.first)
      {
        localTransformType.emplace_back(entry.second);
      }
    }
  }
  else if (!transformType.empty())
  {
    localTransformType = transformType;
  }
  else if (initialTransform.empty() && initializeTransformMode == "Off")
  {
    std::cerr << "ERROR: No registration phases specified to perform!" << std::endl;
    return false;
  }
  return true;
}

/// The output transform's name from the three transform parameters, checked
/// against the phases; EXIT_FAILURE for a refused combination, 2 when no
/// output at all is asked for.
int OutputTransform(const std::string& linearTransform, const std::string& bsplineTransform,
  const std::string& outputTransform, const std::string& strippedOutputTransform, const std::string& outputVolume,
  const std::vector<std::string>& localTransformType, std::string& localOutputTransform)
{
  const int transformNames =
    (linearTransform.empty() ? 0 : 1) + (bsplineTransform.empty() ? 0 : 1) + (outputTransform.empty() ? 0 : 1);
  if (transformNames > 1)
  {
    std::cout << "Error:  user can only specify one output transform type." << std::endl;
    return EXIT_FAILURE;
  }
  if (!linearTransform.empty())
  {
    localOutputTransform = linearTransform;
    if (!localTransformType.empty() && (localTransformType.back() == "BSpline" || localTransformType.back() == "SyN"))
    {
      std::cout << "Error:  Linear transforms can not be used for BSpline or SyN registration!" << std::endl;
      return EXIT_FAILURE;
    }
  }
  else if (!bsplineTransform.empty())
  {
    localOutputTransform = bsplineTransform;
    if (localTransformType.empty())
    {
      std::cout << "Error:  Initializer only registrations require output transform to be of type Linear!" << std::endl;
      return EXIT_FAILURE;
    }
    if (localTransformType.back() != "BSpline")
    {
      std::cout << "Error:  BSpline registrations require output transform to be of type BSpline!" << std::endl;
      return EXIT_FAILURE;
    }
  }
  else if (!outputTransform.empty())
  {
    localOutputTransform = outputTransform;
  }

  // 6. At least one output.
  if (localOutputTransform.empty() && strippedOutputTransform.empty() && outputVolume.empty())
  {
    std::cout << "Error:  user requested neither localOutputTransform,"
              << " nor strippedOutputTransform,"
              << " nor outputVolume." << std::endl;
    return 2;
  }
  return EXIT_SUCCESS;
}

/// The masks of the mask processing mode: none, made from the images, or
/// read; false for file names that the mode refuses or lacks.
bool Masks(const std::string& maskProcessingMode, const std::string& fixedBinaryVolume,
  const std::string& movingBinaryVolume, const ImageType::Pointer& fixedImage, const ImageType::Pointer& movingImage,
  double ROIAutoClosingSize, double ROIAutoDilateSize, SpatialObjectType::ConstPointer& fixedMask,
  SpatialObjectType::ConstPointer& movingMask)
{
  if (maskProcessingMode == "NOMASK")
  {
    if (!fixedBinaryVolume.empty() || !movingBinaryVolume.empty())
    {
      std::cout << "ERROR:  Can not specify mask file names when the default of NOMASK is used for the "
                   "maskProcessingMode"
                << std::endl;
      return false;
    }
  }
  else if (maskProcessingMode == "ROIAUTO")
  {
    if (!fixedBinaryVolume.empty() || !movingBinaryVolume.empty())
    {
      std::cout << "ERROR:  Can not specify mask file names when ROIAUTO is used for the maskProcessingMode"
                << std::endl;
      return false;
    }
    fixedMask = gantro_fit::AutomaticMask(fixedImage, ROIAutoClosingSize, ROIAutoDilateSize);
    movingMask = gantro_fit::AutomaticMask(movingImage, ROIAutoClosingSize, ROIAutoDilateSize);
  }
  else if (maskProcessingMode == "ROI")
  {
    if (fixedBinaryVolume.empty() && movingBinaryVolume.empty())
    {
      std::cout << "ERROR:  Must specify mask file names when ROI is used for the maskProcessingMode" << std::endl;
      return false;
    }
    if (!fixedBinaryVolume.empty())
    {
      fixedMask = ReadImageMask<SpatialObjectType, 3>(fixedBinaryVolume, fixedImage.GetPointer()).GetPointer();
    }
    if (!movingBinaryVolume.empty())
    {
      movingMask = ReadImageMask<SpatialObjectType, 3>(movingBinaryVolume, movingImage.GetPointer()).GetPointer();
    }
  }
  return true;
}

/// The metric log: its header line and one line of values. False (with a
/// message) when it cannot be written.
bool WriteMetricLog(const std::string& logFileReport, const std::string& costMetric, double finalValue,
  const std::string& fixedVolume, const std::string& fixedBinaryVolume, const std::string& movingVolume,
  const std::string& movingBinaryVolume)
{
  std::ostringstream log;
  log << "#MetricName,MetricValue,FixedImageName,FixedMaskName,MovingImageName,MovingMaskName" << std::endl;
  log << CsvField(costMetric) << "," << finalValue << "," << CsvField(fixedVolume) << "," << CsvField(fixedBinaryVolume)
      << "," << CsvField(movingVolume) << "," << CsvField(movingBinaryVolume) << std::endl;
  try
  {
    GANTROUtils::WriteFileReplacing(logFileReport, [&log](const std::string& path) {
      std::ofstream file(path.c_str(), std::ios::out | std::ios::trunc);
      file << log.str();
      file.close();
      if (!file)
      {
        itkGenericExceptionMacro(<< "Cannot write " << path);
      }
    });
  }
  catch (itk::ExceptionObject&)
  {
    std::cerr << "Error: Can't write log file report file " << logFileReport << std::endl;
    return false;
  }
  return true;
}
/// The iterations of each phase: one per phase, or one value for all of
/// them; false (with a message) for any other count.
bool IterationsPerPhase(const std::vector<int>& numberOfIterations, size_t phases, std::vector<int>& iterations)
{
  iterations = numberOfIterations;
  if (iterations.size() != phases)
  {
    if (iterations.size() == 1)
    {
      iterations.assign(phases, iterations[0]);
    }
    else
    {
      std::cerr << "The numberOfIterations array must match the length of the transformType"
                << "length, or have a single value that is used for all registration phases." << std::endl;
      return false;
    }
  }
  return true;
}

/// Throws when the phases are not in rank order (rigid before affine before
/// B-spline), after printing the refusal.
void CheckPhaseOrder(const std::vector<std::string>& localTransformType)
{
  try
  {
    itk::ValidateTransformRankOrdering(localTransformType);
  }
  catch (itk::ExceptionObject& error)
  {
    std::cout << "Exception Object caught: " << std::endl;
    error.Print(std::cout);
    std::cout << std::endl;
    throw;
  }
}

/// The names of the transform outputs and the volume output.
struct OutputNames
{
  const std::string& LinearTransform;
  const std::string& BSplineTransform;
  const std::string& OutputTransform;
  const std::string& StrippedOutputTransform;
  const std::string& OutputVolume;
};

/// What the command line asks the run to do.
struct RunPlan
{
  std::vector<int> GridSize;
  std::vector<std::string> TransformTypes;
  std::string OutputTransform;
  std::vector<int> Iterations;
};

/// The plan of the run from the command line, checked in this order: the
/// B-spline grid, the phases, the output transform against the phases (and at
/// least one output), the iterations per phase and, without an initializer,
/// the order of the phases. EXIT_SUCCESS, or the status the run ends with.
int PlanRun(const std::vector<int>& splineGridSize, const PhaseSwitches& switches,
  const std::vector<std::string>& transformType, const std::string& initialTransform,
  const std::string& initializeTransformMode, const OutputNames& outputs, const std::vector<int>& numberOfIterations,
  RunPlan& plan)
{
  if (!GridSize(splineGridSize, plan.GridSize))
  {
    return EXIT_FAILURE;
  }
  if (!Phases(switches, transformType, initialTransform, initializeTransformMode, plan.TransformTypes))
  {
    return EXIT_FAILURE;
  }
  const int outputStatus = OutputTransform(outputs.LinearTransform, outputs.BSplineTransform, outputs.OutputTransform,
    outputs.StrippedOutputTransform, outputs.OutputVolume, plan.TransformTypes, plan.OutputTransform);
  if (outputStatus != EXIT_SUCCESS)
  {
    return outputStatus;
  }
  if (!IterationsPerPhase(numberOfIterations, plan.TransformTypes.size(), plan.Iterations))
  {
    return EXIT_FAILURE;
  }
  if (initializeTransformMode == "Off")
  {
    CheckPhaseOrder(plan.TransformTypes);
  }
  return EXIT_SUCCESS;
}

/// The transform the registration starts from: the one read from the file,
/// or none.
CompositeTransformType::Pointer InitialTransform(const std::string& initialTransform)
{
  CompositeTransformType::Pointer initial;
  if (!initialTransform.empty())
  {
    const CompositeTransformType::TransformType::Pointer read = itk::ReadTransformFromDisk(initialTransform);
    if (read.IsNull())
    {
      // A transform of a type the reader cannot hand over: a failed run,
      // not an empty composite to start from.
      itkGenericExceptionMacro(<< "ERROR: The initial transform " << initialTransform
                               << " is of a type the registration cannot start from.");
    }
    initial = CompositeTransformType::New();
    initial->AddTransform(read);
  }
  return initial;
}

/// Runs the registration; false (with the toolkit's message) when it fails.
bool Register(itk::GANTROFitHelper* fit)
{
  try
  {
    fit->Update();
  }
  catch (itk::ExceptionObject& error)
  {
    std::cerr << "Exception during registration: " << std::endl;
    std::cerr << error << std::endl;
    return false;
  }
  return true;
}

/// The images registered: the first pair, the second pair when both of its
/// files are given.
struct ImagePairs
{
  ImageType::Pointer Fixed;
  ImageType::Pointer Moving;
  ImageType::Pointer Fixed2;
  ImageType::Pointer Moving2;
};

/// Reads the image pairs and median-filters the first one; a missing or
/// negative radius counts as 0.
ImagePairs ReadImages(const std::string& fixedVolume, const std::string& movingVolume, const std::string& fixedVolume2,
  const std::string& movingVolume2, int fixedVolumeTimeIndex, int movingVolumeTimeIndex,
  const std::vector<int>& medianFilterSize)
{
  ImagePairs images;
  images.Fixed = gantro_fit::ReadFrame(fixedVolume, fixedVolumeTimeIndex, "Original Fixed image origin");
  images.Moving = gantro_fit::ReadFrame(movingVolume, movingVolumeTimeIndex, nullptr);
  if (!fixedVolume2.empty() && !movingVolume2.empty())
  {
    images.Fixed2 = gantro_fit::ReadFrame(fixedVolume2, fixedVolumeTimeIndex, "Second Fixed image original origin");
    images.Moving2 = gantro_fit::ReadFrame(movingVolume2, movingVolumeTimeIndex, "Second Moving image original origin");
  }

  ImageType::SizeType radius;
  bool filter = false;
  for (unsigned int i = 0; i < 3; ++i)
  {
    const int value = i < medianFilterSize.size() ? medianFilterSize[i] : 0;
    radius[i] = value > 0 ? static_cast<ImageType::SizeValueType>(value) : 0;
    filter = filter || value > 0;
  }
  if (filter)
  {
    std::cout << "Median radius  " << radius << std::endl;
    std::cout << "Fixed Image size     " << images.Fixed->GetLargestPossibleRegion().GetSize() << std::endl;
    std::cout << "Moving Image size     " << images.Moving->GetLargestPossibleRegion().GetSize() << std::endl;
    images.Fixed = gantro_fit::MedianFiltered(images.Fixed, radius);
    images.Moving = gantro_fit::MedianFiltered(images.Moving, radius);
  }
  return images;
}

/// The sampling percentage: the deprecated number of samples, when given,
/// over the fixed image's voxel count.
double SamplingPercentage(int numberOfSamples, double samplingPercentage, const ImageType::Pointer& fixedImage)
{
  if (numberOfSamples <= 0)
  {
    return samplingPercentage;
  }
  const ImageType::SizeType size = fixedImage->GetBufferedRegion().GetSize();
  const double percentage = static_cast<double>(numberOfSamples) / (static_cast<double>(size[0]) * size[1] * size[2]);
  std::cout << "WARNING --numberOfSamples is deprecated, please use --samplingPercentage instead " << std::endl;
  std::cout << "WARNING: Replacing command line --samplingPercentage " << percentage << std::endl;
  return percentage;
}

/// What the run writes after the registration and how.
struct Outputs
{
  const std::string& LogFileReport;
  const std::string& CostMetric;
  const std::string& FixedVolume;
  const std::string& FixedBinaryVolume;
  const std::string& MovingVolume;
  const std::string& MovingBinaryVolume;
  const std::string& OutputTransform;
  const std::string& StrippedOutputTransform;
  const std::string& OutputVolume;
  const std::string& OutputVolumePixelType;
  const std::string& InterpolationMode;
  double BackgroundFillValue;
  bool WriteOutputTransformInFloat;
  bool ScaleOutputValues;
};

/// Writes the outputs of a finished registration: the metric log first (a log
/// that cannot be written stops the run before any other output exists), then
/// the transforms, then the resampled moving volume when asked for. Releases
/// the front object once its results are taken.
int WriteOutputs(itk::GANTROFitHelper::Pointer& fit, const ImageType::Pointer& fixedImage, const Outputs& out)
{
  CompositeTransformType::Pointer result = fit->GetCurrentGenericTransform();
  if (result.IsNull() || std::string(result->GetNameOfClass()) != "CompositeTransform")
  {
    itkGenericExceptionMacro(<< "ERROR: Output transform is null.");
  }
  ImageType::Pointer preprocessedMoving = fit->GetModifiablePreprocessedMovingVolume();

  if (!out.LogFileReport.empty() && !WriteMetricLog(out.LogFileReport, out.CostMetric, fit->GetFinalMetricValue(),
                                      out.FixedVolume, out.FixedBinaryVolume, out.MovingVolume, out.MovingBinaryVolume))
  {
    return EXIT_FAILURE;
  }
  fit = nullptr;

  // The transforms before the volume: a failed resampling does not lose
  // the registration.
  int transformStatus = 0;
  const itk::TransformBaseTemplate<double>::ConstPointer resultToWrite = result.GetPointer();
  if (out.WriteOutputTransformInFloat)
  {
    std::cout << "Write the output transform in single (float) precision..." << std::endl;
    transformStatus =
      itk::WriteBothTransformsToDisk<double, float>(resultToWrite, out.OutputTransform, out.StrippedOutputTransform);
  }
  else
  {
    transformStatus =
      itk::WriteBothTransformsToDisk<double, double>(resultToWrite, out.OutputTransform, out.StrippedOutputTransform);
  }
  if (transformStatus != 0)
  {
    std::cerr << "Error: the transform files asked for could not all be written from the registration result."
              << std::endl;
    return EXIT_FAILURE;
  }

  if (!out.OutputVolume.empty())
  {
    ImageType::Pointer resampled = gantro_fit::ResampledMoving(preprocessedMoving, fixedImage, result,
      static_cast<float>(out.BackgroundFillValue), out.InterpolationMode);
    if (!gantro_fit::WriteOutputVolume(resampled, out.OutputVolume, out.OutputVolumePixelType, out.ScaleOutputValues))
    {
      std::cerr << "Error: no output volume of pixel type " << out.OutputVolumePixelType << " can be written."
                << std::endl;
      return EXIT_FAILURE;
    }
  }
  return EXIT_SUCCESS;
}
} // namespace

int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;

  auto run = [&]() -> int {
    // 1. Version.
    if (printVersionInfo)
    {
      std::cout << GANTROTools::Version::ExtendedVersionString() << std::endl;
      return EXIT_SUCCESS;
    }

    // 2. Start-up.
    GANTRORegisterAlternateIO();
    const GANTROUtils::StackPushITKDefaultNumberOfThreads threadGuard(numberOfThreads);
    if (debugLevel >= 2)
    {
      std::cout << "Number Of Threads used: " << numberOfThreads << std::endl;
      std::cout << " " << itk::MultiThreaderBase::GetGlobalDefaultNumberOfThreads() << std::endl;
    }
    const std::string localInitializeTransformMode = initializeTransformMode;

    // 3. to 8. The plan: grid, phases, output transform, iterations per phase.
    const PhaseSwitches switches{ useRigid, useScaleVersor3D, useScaleSkewVersor3D, useAffine, useBSpline, useSyN,
      useComposite };
    RunPlan plan;
    const int planStatus =
      PlanRun(splineGridSize, switches, transformType, initialTransform, localInitializeTransformMode,
        { linearTransform, bsplineTransform, outputTransform, strippedOutputTransform, outputVolume },
        numberOfIterations, plan);
    if (planStatus != EXIT_SUCCESS)
    {
      return planStatus;
    }
    const std::vector<std::string>& localTransformType = plan.TransformTypes;
    const std::string& localOutputTransform = plan.OutputTransform;

    // 9. to 11. The images, the first pair median-filtered.
    const ImagePairs images = ReadImages(fixedVolume, movingVolume, fixedVolume2, movingVolume2, fixedVolumeTimeIndex,
      movingVolumeTimeIndex, medianFilterSize);
    const ImageType::Pointer& fixedImage = images.Fixed;
    const ImageType::Pointer& movingImage = images.Moving;

    // 12. Masks.
    SpatialObjectType::ConstPointer fixedMask;
    SpatialObjectType::ConstPointer movingMask;
    if (!Masks(maskProcessingMode, fixedBinaryVolume, movingBinaryVolume, fixedImage, movingImage, ROIAutoClosingSize,
          ROIAutoDilateSize, fixedMask, movingMask))
    {
      return EXIT_FAILURE;
    }

    // 13. The initial transform.
    CompositeTransformType::Pointer initial = InitialTransform(initialTransform);

    // 14. The front object.
    itk::GANTROFitHelper::Pointer fit = itk::GANTROFitHelper::New();
    fit->SetTransformType(localTransformType);
    fit->SetFixedVolume(fixedImage);
    fit->SetMovingVolume(movingImage);
    if (images.Fixed2.IsNotNull() && images.Moving2.IsNotNull())
    {
      fit->SetFixedVolume2(images.Fixed2);
      fit->SetMovingVolume2(images.Moving2);
    }
    fit->SetHistogramMatch(histogramMatch);
    fit->SetRemoveIntensityOutliers(static_cast<float>(removeIntensityOutliers));
    fit->SetNumberOfMatchPoints(static_cast<unsigned int>(numberOfMatchPoints));
    fit->SetFixedBinaryVolume(fixedMask);
    fit->SetMovingBinaryVolume(movingMask);
    fit->SetOutputFixedVolumeROI(outputFixedVolumeROI);
    fit->SetOutputMovingVolumeROI(outputMovingVolumeROI);
    fit->SetSamplingPercentage(SamplingPercentage(numberOfSamples, samplingPercentage, fixedImage));
    fit->SetNumberOfHistogramBins(static_cast<unsigned int>(numberOfHistogramBins));
    fit->SetNumberOfIterations(plan.Iterations);
    fit->SetMaximumStepLength(maximumStepLength);
    fit->SetMinimumStepLength(minimumStepLength);
    fit->SetRelaxationFactor(relaxationFactor);
    fit->SetTranslationScale(translationScale);
    fit->SetReproportionScale(reproportionScale);
    fit->SetSkewScale(skewScale);
    fit->SetBackgroundFillValue(backgroundFillValue);
    fit->SetInitializeTransformMode(localInitializeTransformMode);
    fit->SetMaskInferiorCutOffFromCenter(maskInferiorCutOffFromCenter);
    fit->SetCurrentGenericTransform(initial);
    fit->SetSplineGridSize(plan.GridSize);
    fit->SetCostFunctionConvergenceFactor(costFunctionConvergenceFactor);
    fit->SetProjectedGradientTolerance(projectedGradientTolerance);
    fit->SetMaxBSplineDisplacement(maxBSplineDisplacement);
    fit->SetDisplayDeformedImage(UseDebugImageViewer);
    fit->SetPromptUserAfterDisplay(PromptAfterImageSend);
    fit->SetDebugLevel(static_cast<unsigned int>(debugLevel));
    fit->SetCostMetricName(costMetric);
    fit->SetUseROIBSpline(useROIBSpline);
    if (!fit->SetSamplingStrategy(metricSamplingStrategy))
    {
      return EXIT_FAILURE;
    }
    fit->SetInitializeRegistrationByCurrentGenericTransform(initializeRegistrationByCurrentGenericTransform);
    fit->SetMaximumNumberOfEvaluations(maximumNumberOfEvaluations);
    fit->SetMaximumNumberOfCorrections(maximumNumberOfCorrections);
    fit->SetWriteOutputTransformInFloat(writeOutputTransformInFloat);
    fit->SetNormalizeInputImages(false);
    // Cancelling the run in the application stops the registration.
    fit->SetProcessInformation(CLPProcessInformation);
    if (debugLevel > 7)
    {
      fit->PrintCommandLine(true, "BF_INPUTS");
    }

    // 15. The registration.
    if (!Register(fit))
    {
      return EXIT_FAILURE;
    }

    // The outputs.
    const Outputs outputs{ logFileReport, costMetric, fixedVolume, fixedBinaryVolume, movingVolume, movingBinaryVolume,
      localOutputTransform, strippedOutputTransform, outputVolume, outputVolumePixelType, interpolationMode,
      backgroundFillValue, writeOutputTransformInFloat, scaleOutputValues };
    return WriteOutputs(fit, fixedImage, outputs);
  };

  try
  {
    return run();
  }
  catch (itk::ExceptionObject& exception)
  {
    return tarnel_cli::ReportException(argv[0], exception);
  }
  catch (std::exception& exception)
  {
    return tarnel_cli::ReportException(argv[0], exception);
  }
}
