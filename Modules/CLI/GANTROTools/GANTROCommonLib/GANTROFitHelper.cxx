/*
 * Prepares the images of a registration, builds the cost metric and hands both to a second helper
 * object that does the optimisation. Update calls GenerateData, which clamps, matches and
 * normalises the intensities, then picks a metric type by name and enters RunWithMetric. There
 * SetupRegistration stores a fully configured object in m_Helper, and RunRegistration runs it and
 * copies the transform, iteration counts and final metric value back. The order matters: the setup
 * reads m_PreprocessedMovingVolume, which GenerateData fills, and the run needs m_Helper. At
 * higher debug levels, images and an equivalent shell command are written to the debug folder.
 */
#include "GANTROFitHelper.h"

#include "ClampNoisyTailsOfImage.h"
#include "GANTRODebugFolder.h"
#include "GANTROFitPreprocessing.h"
#include "GANTROReplaceFile.h"
#include "GenericTransformImage.h"
#include "itkBoundedMemoryMattesMutualInformationMetricv4.h"
#include "itkIO.h"

#include <itkCorrelationImageToImageMetricv4.h>
#include <itkImageRandomNonRepeatingConstIteratorWithIndex.h>
#include <itkJointHistogramMutualInformationImageToImageMetricv4.h>
#include <itkMattesMutualInformationImageToImageMetricv4.h>
#include <itkMeanSquaresImageToImageMetricv4.h>
#include <itkMersenneTwisterRandomVariateGenerator.h>
#include <itkObjectToObjectMultiMetricv4.h>
#include <vnl/vnl_sample.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <type_traits>

namespace itk
{
namespace
{
using FloatImageType = GANTROFitHelper::FixedImageType;
// The Mattes metric, with a derivative whose memory stays bounded for the
// thousands of parameters of a B-spline grid.
using MattesMetricType =
  BoundedMemoryMattesMutualInformationMetricv4<FloatImageType, FloatImageType, FloatImageType, double>;
using MeanSquaresMetricType = MeanSquaresImageToImageMetricv4<FloatImageType, FloatImageType, FloatImageType, double>;
using CorrelationMetricType = CorrelationImageToImageMetricv4<FloatImageType, FloatImageType, FloatImageType, double>;
using JointHistogramMetricType =
  JointHistogramMutualInformationImageToImageMetricv4<FloatImageType, FloatImageType, FloatImageType, double>;
using MultiMetricType = ObjectToObjectMultiMetricv4<3, 3, FloatImageType, double>;

// Takes a plain file name, not a path: DebugFilePath puts the folder in front, makes it on first
// use and throws if that fails.
void WriteDebugImage(const FloatImageType* image, const std::string& fileName)
{
  FloatImageType::ConstPointer constImage = image;
  itkUtil::WriteConstImage<FloatImageType>(constImage, GANTROUtils::DebugFilePath(fileName));
}

// Joins the values into one comma-separated command line argument: {1500, 200} becomes 1500,200
// and an empty list becomes an empty text.
template <typename T>
std::string JoinList(const std::vector<T>& values)
{
  std::ostringstream text;
  for (std::size_t i = 0; i < values.size(); ++i)
  {
    text << (i == 0 ? "" : ",") << values[i];
  }
  return text.str();
}
} // namespace

// vnl's generator is shared by the whole process, so constructing an object also restarts the
// sequence for other code that draws from it.
GANTROFitHelper::GANTROFitHelper()
{
  // The front object reports every optimiser iteration unless told not to.
  this->m_ObserveIterations = true;
  // Repeated runs on the same inputs draw the same samples.
  vnl_sample_reseed(20181112);
}

// The comparison is exact and case-sensitive. Any other text leaves the current strategy in place
// and is reported by the return value rather than by an exception, so the caller has to test it.
bool GANTROFitHelper::SetSamplingStrategy(const std::string& strategy)
{
  if (strategy == "Random")
  {
    this->m_SamplingStrategy = SamplingStrategyType::RANDOM;
    return true;
  }
  std::cout << "ERROR: samplingStrategy is incorrectly specified, only Random supported" << std::endl;
  return false;
}

void GANTROFitHelper::Update()
{
  this->GenerateData();
}

// Applies the settings that both image pairs have in common. The virtual domain comes from
// m_FixedVolume even for the second pair, so the metrics combined later are evaluated over the
// same grid. GenerateData must have prepared the images before this runs.
template <typename TLocalCostMetric>
void GANTROFitHelper::ConfigurePairMetric(TLocalCostMetric* metric, const FixedImageType* fixedImage,
  const MovingImageType* movingImage) const
{
  // The test has to be made at compile time: the mean squares metric, for one, has no
  // SetNumberOfHistogramBins, and an ordinary if would still compile the call for it.
  if constexpr (std::is_same<TLocalCostMetric, MattesMetricType>::value ||
                std::is_same<TLocalCostMetric, JointHistogramMetricType>::value)
  {
    metric->SetNumberOfHistogramBins(this->m_NumberOfHistogramBins);
    // With both filters off, the metric computes image gradients point by point instead of
    // smoothing the whole image with a gradient filter first.
    metric->SetUseMovingImageGradientFilter(false);
    metric->SetUseFixedImageGradientFilter(false);
    // SetupRegistration turns this back on when there is a fixed mask. It must therefore attach
    // the sample points after calling this method, or they would be switched off again.
    metric->SetUseSampledPointSet(false);
  }
  if constexpr (std::is_same<TLocalCostMetric, JointHistogramMetricType>::value)
  {
    metric->SetVarianceForJointPDFSmoothing(1.0);
  }
  // Every pair is compared on the fixed image's grid.
  metric->SetVirtualDomain(this->m_FixedVolume->GetSpacing(), this->m_FixedVolume->GetOrigin(),
    this->m_FixedVolume->GetDirection(), this->m_FixedVolume->GetLargestPossibleRegion());
  metric->SetFixedImage(fixedImage);
  metric->SetMovingImage(movingImage);
}

// Fixes the metric type for the whole run. SetupRegistration receives the metric as its base type
// and casts it back, so it must be given the same template argument as the object made here. If
// the setup throws, the run is not started.
template <typename TLocalCostMetric>
void GANTROFitHelper::RunWithMetric()
{
  typename TLocalCostMetric::Pointer metric = TLocalCostMetric::New();
  this->SetupRegistration<TLocalCostMetric>(metric);
  this->RunRegistration<TLocalCostMetric>();
}

// Runs the preparation steps in a fixed order and then the registration. Prepared moving images go
// into members of their own, while m_FixedVolume and m_FixedVolume2 are replaced by their prepared
// versions; a second Update therefore starts from fixed images that have already been processed
// unless they are set again.
void GANTROFitHelper::GenerateData()
{
  // 1. Intensity outliers.
  if (this->m_RemoveIntensityOutliers > std::numeric_limits<float>::epsilon())
  {
    // Reached for a fraction above the float epsilon, so a setting of 0 skips the clamping. The
    // masks passed along are optional members and may be null.
    this->m_FixedVolume = ClampNoisyTailsOfImage<FixedImageType, SpatialObjectType>(this->m_RemoveIntensityOutliers,
      this->m_FixedVolume.GetPointer(), this->m_FixedBinaryVolume.GetPointer());
    if (this->m_FixedVolume2.IsNotNull())
    {
      this->m_FixedVolume2 = ClampNoisyTailsOfImage<FixedImageType, SpatialObjectType>(this->m_RemoveIntensityOutliers,
        this->m_FixedVolume2.GetPointer(), this->m_FixedBinaryVolume2.GetPointer());
    }
    this->m_PreprocessedMovingVolume = ClampNoisyTailsOfImage<MovingImageType, SpatialObjectType>(
      this->m_RemoveIntensityOutliers, this->m_MovingVolume.GetPointer(), this->m_MovingBinaryVolume.GetPointer());
    if (this->m_MovingVolume2.IsNotNull())
    {
      this->m_PreprocessedMovingVolume2 = ClampNoisyTailsOfImage<MovingImageType, SpatialObjectType>(
        this->m_RemoveIntensityOutliers, this->m_MovingVolume2.GetPointer(), this->m_MovingBinaryVolume2.GetPointer());
      if (this->m_PreprocessedMovingVolume2.IsNull())
      {
        itkGenericExceptionMacro(<< "ERROR: Preprocessed MovingVolume2 is null");
      }
    }
  }
  else
  {
    // Without clamping the preprocessed members simply point at the input images. The later steps
    // can then read them without asking which branch ran, and a missing second image stays null.
    this->m_PreprocessedMovingVolume = this->m_MovingVolume;
    this->m_PreprocessedMovingVolume2 = this->m_MovingVolume2;
  }

  // 2. The prepared images, for debugging.
  if (this->m_DebugLevel >= 10)
  {
    // Despite the names, these images have not been normalised yet: they are written before steps
    // 3 and 4 and show the effect of the clamping alone.
    WriteDebugImage(this->m_FixedVolume, "DEBUGNormalizedFixedVolume.nii.gz");
    if (this->m_FixedVolume2.IsNotNull())
    {
      WriteDebugImage(this->m_FixedVolume2, "DEBUGNormalizedFixedVolume2.nii.gz");
    }
    WriteDebugImage(this->m_PreprocessedMovingVolume, "DEBUGNormalizedMovingVolume.nii.gz");
    if (this->m_PreprocessedMovingVolume2.IsNotNull())
    {
      WriteDebugImage(this->m_PreprocessedMovingVolume2, "DEBUGNormalizedMovingVolume2.nii.gz");
    }
  }

  // 3. Histogram matching of the moving images to the fixed ones.
  if (this->m_HistogramMatch)
  {
    DoHistogramEqualization<FixedImageType, SpatialObjectType>(this->m_FixedVolume, this->m_PreprocessedMovingVolume,
      this->m_FixedBinaryVolume, this->m_MovingBinaryVolume, this->m_NumberOfHistogramBins, this->m_NumberOfMatchPoints,
      this->m_DebugLevel, "DEBUGHISTOGRAMMATCHEDMOVING.nii.gz");
    // Needs both images of the second pair, since the moving one is matched to the fixed one.
    if (this->m_FixedVolume2.IsNotNull() && this->m_PreprocessedMovingVolume2.IsNotNull())
    {
      // The second pair lies in the space of the first: without masks of its
      // own it is matched inside the first pair's masks.
      const SpatialObjectType::ConstPointer fixedMask2 =
        this->m_FixedBinaryVolume2.IsNotNull() ? this->m_FixedBinaryVolume2 : this->m_FixedBinaryVolume;
      // The two masks fall back independently: with a second fixed mask but no second moving mask,
      // the second fixed mask is combined with the first moving mask.
      const SpatialObjectType::ConstPointer movingMask2 =
        this->m_MovingBinaryVolume2.IsNotNull() ? this->m_MovingBinaryVolume2 : this->m_MovingBinaryVolume;
      DoHistogramEqualization<FixedImageType, SpatialObjectType>(this->m_FixedVolume2,
        this->m_PreprocessedMovingVolume2, fixedMask2, movingMask2, this->m_NumberOfHistogramBins,
        this->m_NumberOfMatchPoints, this->m_DebugLevel, "DEBUGHISTOGRAMMATCHEDMOVING_2.nii.gz");
    }
  }

  // 4. Normalisation to [0, 1].
  if (this->m_NormalizeInputImages)
  {
    // Each image is normalised by a call of its own, after the matching has compared the original
    // intensity scales.
    this->m_FixedVolume = NormalizeImage<FixedImageType>(this->m_FixedVolume);
    if (this->m_FixedVolume2.IsNotNull())
    {
      this->m_FixedVolume2 = NormalizeImage<FixedImageType>(this->m_FixedVolume2);
    }
    this->m_PreprocessedMovingVolume = NormalizeImage<MovingImageType>(this->m_PreprocessedMovingVolume);
    if (this->m_PreprocessedMovingVolume2.IsNotNull())
    {
      this->m_PreprocessedMovingVolume2 = NormalizeImage<MovingImageType>(this->m_PreprocessedMovingVolume2);
    }
  }

  // 5. and 6. The metric, the setup and the run.
  if (this->m_CostMetricName == "MMI")
  {
    this->RunWithMetric<MattesMetricType>();
  }
  else if (this->m_CostMetricName == "MSE")
  {
    this->RunWithMetric<MeanSquaresMetricType>();
  }
  else if (this->m_CostMetricName == "NC")
  {
    this->RunWithMetric<CorrelationMetricType>();
  }
  else if (this->m_CostMetricName == "MIH")
  {
    this->RunWithMetric<JointHistogramMetricType>();
  }
  else
  {
    // An unknown name is found here, after the preparation has already run. It gives a message and
    // no exception, no registration is started, and the result members keep their earlier values.
    std::cout << "Metric \"" << this->m_CostMetricName << "\" not valid!" << std::endl;
  }
}

// Turns the members into a ready-to-run m_Helper. The steps are the primary metric, its masks or
// sample points, an optional second metric, and finally the helper with its settings. m_Helper is
// assigned last, so an exception on the way leaves the previous one in place.
template <typename TLocalCostMetric>
void GANTROFitHelper::SetupRegistration(MetricType* costMetric)
{
  // The cast gives null both for a null argument and for a metric of another type, so the one test
  // below covers both.
  auto* chosen = dynamic_cast<TLocalCostMetric*>(costMetric);
  if (chosen == nullptr)
  {
    itkGenericExceptionMacro(<< "ERROR in metric type conversion");
  }
  typename TLocalCostMetric::Pointer metric = chosen;
  this->ConfigurePairMetric<TLocalCostMetric>(metric, this->m_FixedVolume, this->m_PreprocessedMovingVolume);
  // The value is used as a fraction, not as a number out of 100: 0.25 asks for a quarter of the
  // voxels.
  if (this->m_SamplingPercentage <= 0.0)
  {
    itkGenericExceptionMacro(<< "ERROR: SamplingPercentage can not be less than or equal to zero");
  }
  if (this->m_MovingBinaryVolume.IsNotNull())
  {
    // Unlike the fixed mask, the moving mask is handed to the metric itself, because where a
    // sample lands in the moving image changes with the transform.
    metric->SetMovingImageMask(this->m_MovingBinaryVolume);
  }

  // The fixed mask acts through the points the metric samples: jittered
  // voxel centres inside the mask, in a fixed random order.
  using PointSetType = typename TLocalCostMetric::FixedSampledPointSetType;
  typename PointSetType::Pointer samplePoints;
  if (this->m_FixedBinaryVolume.IsNotNull())
  {
    // The points are chosen right here, so the helper is told to use no sampling strategy. The
    // member is overwritten and keeps this value after the run.
    this->m_SamplingStrategy = SamplingStrategyType::NONE;
    samplePoints = PointSetType::New();
    samplePoints->Initialize();
    const FixedImageType::RegionType region = this->m_FixedVolume->GetBufferedRegion();
    const SizeValueType total = region.GetNumberOfPixels();
    // The number is a share of the whole image, not of the mask. For 1000 voxels and 0.25, 250
    // points are wanted; a mask holding 100 voxel centres yields just those 100. Rounding up makes
    // any positive fraction ask for at least one point.
    const auto wanted =
      static_cast<unsigned long long>(std::ceil(static_cast<double>(total) * this->m_SamplingPercentage));
    using RandomizerType = Statistics::MersenneTwisterRandomVariateGenerator;
    // A generator of its own with a fixed seed makes the jitter repeatable and independent of
    // other random draws in the process.
    RandomizerType::Pointer randomizer = RandomizerType::New();
    randomizer->SetSeed(1234);
    ImageRandomNonRepeatingConstIteratorWithIndex<FixedImageType> it(this->m_FixedVolume, region);
    // The iterator may visit the whole image, because voxels outside the mask are skipped without
    // being counted. With the wanted number as the limit, those skipped voxels would use up the
    // draw and leave too few points.
    it.SetNumberOfSamples(total);
    it.ReinitializeSeed(121212);
    // Serves as the standard deviation of the jitter. For a spacing of 1.5 it is 0.5, so about
    // 99.7 percent of the shifts along an axis stay within one spacing.
    const FixedImageType::SpacingType oneThirdSpacing = this->m_FixedVolume->GetSpacing() / 3.0;
    unsigned long long stored = 0;
    // Ends when enough points are stored or when the voxels run out, whichever comes first.
    for (it.GoToBegin(); !it.IsAtEnd() && stored < wanted; ++it)
    {
      typename PointSetType::PointType point;
      this->m_FixedVolume->TransformIndexToPhysicalPoint(it.GetIndex(), point);
      SpatialObjectType::PointType worldPoint;
      // Copied one coordinate at a time because the point set and the mask each define their own
      // point type.
      for (unsigned int d = 0; d < 3; ++d)
      {
        worldPoint[d] = point[d];
      }
      // The voxel centre is tested, before the jitter is added. A stored point may therefore lie
      // slightly outside the mask near its border.
      if (this->m_FixedBinaryVolume->IsInsideInWorldSpace(worldPoint))
      {
        for (unsigned int d = 0; d < 3; ++d)
        {
          point[d] += static_cast<float>(randomizer->GetNormalVariate() * oneThirdSpacing[d]);
        }
        // The count of stored points serves as the identifier, so identifiers run from 0 without
        // gaps although voxels are skipped.
        samplePoints->SetPoint(stored, point);
        ++stored;
      }
    }
    // Happens when no voxel centre of the fixed image lies in the mask, for instance when the two
    // do not overlap in physical space.
    if (stored == 0)
    {
      itkGenericExceptionMacro(<< "samplePointSet is empty.");
    }
    // Must follow ConfigurePairMetric, which turns sampling off for the histogram-based metrics.
    metric->SetUseSampledPointSet(true);
    metric->SetFixedSampledPointSet(samplePoints);
  }

  // One metric object per image pair: each pair's images stay with its own
  // metric during the registration.
  const bool secondPair = this->m_FixedVolume2.IsNotNull() && this->m_MovingVolume2.IsNotNull();
  // A single pair is wrapped as well, so the helper receives the same kind of object for one pair
  // and for two.
  typename MultiMetricType::Pointer multiMetric = MultiMetricType::New();
  multiMetric->AddMetric(metric);
  if (secondPair)
  {
    std::cout << "Multi-modal registration is run! Number of image pairs: " << 2 << std::endl;
    std::cout << "In GANTROFit the same metric is used for both modalities: " << this->m_CostMetricName << std::endl;
    typename TLocalCostMetric::Pointer secondMetric = TLocalCostMetric::New();
    this->ConfigurePairMetric<TLocalCostMetric>(secondMetric, this->m_FixedVolume2, this->m_PreprocessedMovingVolume2);
    // Both metrics share one point set. Its points are physical positions rather than voxel
    // indices, so they also fit a second image with a different grid. Without a fixed mask there
    // is no point set and neither metric gets one here.
    if (samplePoints.IsNotNull())
    {
      secondMetric->SetUseSampledPointSet(true);
      secondMetric->SetFixedSampledPointSet(samplePoints);
    }
    multiMetric->AddMetric(secondMetric);
  }

  // A new helper is made for each setup, so no setting of an earlier run remains in it. A new
  // option has to be passed on in the list below, or the helper keeps its own default.
  HelperType::Pointer helper = HelperType::New();
  helper->SetTransformType(this->m_TransformType);
  helper->SetFixedVolume(this->m_FixedVolume);
  helper->SetFixedVolume2(this->m_FixedVolume2);
  // The helper gets the prepared moving images, the same ones that were given to the metrics; the
  // original inputs stay in m_MovingVolume and m_MovingVolume2.
  helper->SetMovingVolume(this->m_PreprocessedMovingVolume);
  helper->SetMovingVolume2(this->m_PreprocessedMovingVolume2);
  helper->SetHistogramMatch(this->m_HistogramMatch);
  helper->SetRemoveIntensityOutliers(static_cast<double>(this->m_RemoveIntensityOutliers));
  helper->SetNumberOfMatchPoints(this->m_NumberOfMatchPoints);
  helper->SetFixedBinaryVolume(this->m_FixedBinaryVolume);
  helper->SetMovingBinaryVolume(this->m_MovingBinaryVolume);
  helper->SetOutputFixedVolumeROI(this->m_OutputFixedVolumeROI);
  helper->SetOutputMovingVolumeROI(this->m_OutputMovingVolumeROI);
  helper->SetSamplingPercentage(this->m_SamplingPercentage);
  helper->SetSamplingStrategy(this->m_SamplingStrategy);
  helper->SetNumberOfHistogramBins(this->m_NumberOfHistogramBins);
  helper->SetNumberOfIterations(this->m_NumberOfIterations);
  helper->SetMaximumStepLength(this->m_MaximumStepLength);
  helper->SetMinimumStepLength(this->m_MinimumStepLength);
  helper->SetRelaxationFactor(this->m_RelaxationFactor);
  helper->SetTranslationScale(this->m_TranslationScale);
  helper->SetReproportionScale(this->m_ReproportionScale);
  helper->SetSkewScale(this->m_SkewScale);
  helper->SetBackgroundFillValue(this->m_BackgroundFillValue);
  helper->SetInitializeTransformMode(this->m_InitializeTransformMode);
  helper->SetMaskInferiorCutOffFromCenter(this->m_MaskInferiorCutOffFromCenter);
  // This member is both input and output: it goes in as the current transform, and RunRegistration
  // replaces it with the result.
  helper->SetCurrentGenericTransform(this->m_CurrentGenericTransform);
  helper->SetRestoreState(this->m_RestoreState);
  helper->SetSplineGridSize(this->m_SplineGridSize);
  helper->SetCostFunctionConvergenceFactor(this->m_CostFunctionConvergenceFactor);
  helper->SetProjectedGradientTolerance(this->m_ProjectedGradientTolerance);
  helper->SetMaxBSplineDisplacement(this->m_MaxBSplineDisplacement);
  helper->SetDisplayDeformedImage(this->m_DisplayDeformedImage);
  helper->SetPromptUserAfterDisplay(this->m_PromptUserAfterDisplay);
  helper->SetDebugLevel(this->m_DebugLevel);
  helper->SetCostMetricObject(multiMetric);
  helper->SetUseROIBSpline(this->m_UseROIBSpline);
  helper->SetInitializeRegistrationByCurrentGenericTransform(this->m_InitializeRegistrationByCurrentGenericTransform);
  helper->SetMaximumNumberOfEvaluations(this->m_MaximumNumberOfEvaluations);
  helper->SetMaximumNumberOfCorrections(this->m_MaximumNumberOfCorrections);
  // The metric is also passed by name, since the multi-metric object does not show which type was
  // chosen.
  helper->SetSyNMetricType(this->m_CostMetricName);
  helper->SetSaveState(this->m_SaveState);
  helper->SetSyNFull(this->m_SyNFull);
  // The iteration lines are the run's visible progress.
  helper->SetObserveIterations(this->m_ObserveIterations);
  helper->SetProcessInformation(this->m_ProcessInformation);
  if (this->m_DebugLevel >= 8)
  {
    // Comes before the run, so the command and its input files are there even if the optimisation
    // fails later.
    this->PrintCommandLine(true, "BF");
  }
  this->m_Helper = helper;
}

// Runs the object left by SetupRegistration and throws if there is none. The results are copied
// after Update returns; if it throws, the transform, iteration counts and metric value of an
// earlier run stay as they were. The body does not depend on the metric type, which serves to pair
// each call with its setup.
template <typename TLocalCostMetric>
void GANTROFitHelper::RunRegistration()
{
  if (this->m_Helper.IsNull())
  {
    std::cout << "ERROR:  Invalid GANTROFitHelper conversion" << __FILE__ << " " << __LINE__ << std::endl;
    itkExceptionMacro(<< "No registration was set up to run.");
  }
  this->m_Helper->Update();
  this->m_CurrentGenericTransform = this->m_Helper->GetCurrentGenericTransform();
  this->m_ActualNumberOfIterations = this->m_Helper->GetActualNumberOfIterations();
  this->m_PermittedNumberOfIterations = this->m_Helper->GetPermittedNumberOfIterations();
  this->m_FinalMetricValue = this->m_Helper->GetFinalMetricValue();
}

// The template bodies are in a source file, so these lines create the versions that other source
// files can link to. A new metric needs a type alias, a branch in GenerateData and a pair of lines
// here.
template void GANTROFitHelper::SetupRegistration<MattesMetricType>(MetricType*);
template void GANTROFitHelper::SetupRegistration<MeanSquaresMetricType>(MetricType*);
template void GANTROFitHelper::SetupRegistration<CorrelationMetricType>(MetricType*);
template void GANTROFitHelper::SetupRegistration<JointHistogramMetricType>(MetricType*);
template void GANTROFitHelper::RunRegistration<MattesMetricType>();
template void GANTROFitHelper::RunRegistration<MeanSquaresMetricType>();
template void GANTROFitHelper::RunRegistration<CorrelationMetricType>();
template void GANTROFitHelper::RunRegistration<JointHistogramMetricType>();

// Builds a command that repeats the run, prints it and saves it as a script. The flag covers the
// image volumes alone: masks and the initial transform are written whenever they are set, and with
// the flag off the command still names the volume files. The suffix becomes part of each file
// name, so calls with different suffixes do not overwrite each other's files.
void GANTROFitHelper::PrintCommandLine(bool writeInputs, const std::string& suffix) const
{
  using GANTROUtils::DebugFilePath;
  using GANTROUtils::ShellQuoted;
  std::cout << "The equivalent command line to the current run would be:" << std::endl;

  // Names are prepared even for inputs that are not set; the tests further down decide which of
  // them enter the command.
  const std::string fixedName = DebugFilePath("DEBUGFixedVolume_" + suffix + ".nii.gz");
  const std::string movingName = DebugFilePath("DEBUGMovingVolume_" + suffix + ".nii.gz");
  const std::string fixedMaskName = DebugFilePath("DEBUGFixedBinaryVolume_" + suffix + ".nii.gz");
  const std::string movingMaskName = DebugFilePath("DEBUGMovingBinaryVolume_" + suffix + ".nii.gz");
  const std::string fixed2Name = DebugFilePath("DEBUGFixedVolume2_" + suffix + ".nii.gz");
  const std::string moving2Name = DebugFilePath("DEBUGMovingVolume2_" + suffix + ".nii.gz");
  const std::string initialTransformName = DebugFilePath("DEBUGInitialTransform_" + suffix + ".h5");
  const std::string outputVolumeName = DebugFilePath("DEBUGOutputVolume_" + suffix + ".nii.gz");
  const std::string outputTransformName = DebugFilePath("DEBUGOutputTransform" + suffix + ".h5");
  const std::string scriptName = DebugFilePath("DEBUGScript" + suffix + ".sh");

  std::ostringstream command;
  // Each line ends in a backslash, which makes the shell read the options as one command. An
  // option added below has to end the same way.
  command << "GANTROFit \\" << std::endl;
  if (writeInputs)
  {
    WriteDebugImage(this->m_FixedVolume, "DEBUGFixedVolume_" + suffix + ".nii.gz");
    WriteDebugImage(this->m_MovingVolume, "DEBUGMovingVolume_" + suffix + ".nii.gz");
    if (this->m_FixedVolume2.IsNotNull())
    {
      WriteDebugImage(this->m_FixedVolume2, "DEBUGFixedVolume2_" + suffix + ".nii.gz");
    }
    if (this->m_MovingVolume2.IsNotNull())
    {
      WriteDebugImage(this->m_MovingVolume2, "DEBUGMovingVolume2_" + suffix + ".nii.gz");
    }
  }
  // Every value is quoted for the shell: names and free texts cannot run
  // anything when the script is run.
  command << "--costMetric " << ShellQuoted(this->m_CostMetricName) << " \\" << std::endl;
  command << "--fixedVolume " << ShellQuoted(fixedName) << "  \\" << std::endl;
  command << "--movingVolume " << ShellQuoted(movingName) << "  \\" << std::endl;
  if (this->m_FixedVolume2.IsNotNull())
  {
    command << "--fixedVolume2 " << ShellQuoted(fixed2Name) << "  \\" << std::endl;
  }
  if (this->m_MovingVolume2.IsNotNull())
  {
    command << "--movingVolume2 " << ShellQuoted(moving2Name) << "  \\" << std::endl;
  }
  if (this->m_HistogramMatch)
  {
    command << "--histogramMatch "
            << "  \\" << std::endl;
  }
  if (this->m_FixedBinaryVolume.IsNotNull())
  {
    command << "--fixedBinaryVolume " << ShellQuoted(fixedMaskName) << "  \\" << std::endl;
    // The mask is held as a spatial object, so its image is taken out first to be written as a
    // file.
    itkUtil::WriteConstImage<MaskImageType>(
      ExtractConstPointerToImageMaskFromImageSpatialObject(this->m_FixedBinaryVolume), fixedMaskName);
  }
  if (this->m_MovingBinaryVolume.IsNotNull())
  {
    command << "--movingBinaryVolume " << ShellQuoted(movingMaskName) << "  \\" << std::endl;
    itkUtil::WriteConstImage<MaskImageType>(
      ExtractConstPointerToImageMaskFromImageSpatialObject(this->m_MovingBinaryVolume), movingMaskName);
  }
  if (this->m_FixedBinaryVolume.IsNotNull() || this->m_MovingBinaryVolume.IsNotNull())
  {
    command << "--maskProcessingMode ROI "
            << "  \\" << std::endl;
  }
  command << "--samplingPercentage " << this->m_SamplingPercentage << "  \\" << std::endl;
  command << "--numberOfIterations " << JoinList(this->m_NumberOfIterations) << " \\" << std::endl;
  command << "--numberOfHistogramBins " << this->m_NumberOfHistogramBins << "  \\" << std::endl;
  command << "--maximumStepLength " << this->m_MaximumStepLength << "  \\" << std::endl;
  command << "--minimumStepLength " << JoinList(this->m_MinimumStepLength) << " \\" << std::endl;
  // The list is joined before it is quoted, so it stays one argument: Rigid and Affine give
  // Rigid,Affine, which needs no quotes because a comma is among the plain characters.
  command << "--transformType " << ShellQuoted(JoinList(this->m_TransformType)) << " \\" << std::endl;
  command << "--relaxationFactor " << this->m_RelaxationFactor << "  \\" << std::endl;
  command << "--translationScale " << this->m_TranslationScale << "  \\" << std::endl;
  command << "--reproportionScale " << this->m_ReproportionScale << "  \\" << std::endl;
  command << "--skewScale " << this->m_SkewScale << "  \\" << std::endl;
  command << "--maxBSplineDisplacement " << this->m_MaxBSplineDisplacement << " \\" << std::endl;
  command << "--projectedGradientTolerance " << this->m_ProjectedGradientTolerance << " \\" << std::endl;
  command << "--maximumNumberOfEvaluations " << this->m_MaximumNumberOfEvaluations << " \\" << std::endl;
  command << "--maximumNumberOfCorrections " << this->m_MaximumNumberOfCorrections << " \\" << std::endl;
  command << "--costFunctionConvergenceFactor " << this->m_CostFunctionConvergenceFactor << " \\" << std::endl;
  command << "--backgroundFillValue " << this->m_BackgroundFillValue << "  \\" << std::endl;
  command << "--initializeTransformMode " << ShellQuoted(this->m_InitializeTransformMode) << "  \\" << std::endl;
  command << "--maskInferiorCutOffFromCenter " << this->m_MaskInferiorCutOffFromCenter << "  \\" << std::endl;
  command << "--splineGridSize " << JoinList(this->m_SplineGridSize) << " \\" << std::endl;
  if (this->m_CurrentGenericTransform.IsNotNull())
  {
    // The transform is written as it stands at the time of the call. From SetupRegistration that
    // is the starting transform, since the run has not replaced it yet.
    const Transform<double, 3, 3>::ConstPointer initial = this->m_CurrentGenericTransform.GetPointer();
    if (this->m_WriteOutputTransformInFloat)
    {
      // The second template argument is the number type in the file; in memory the transform stays
      // in double precision.
      WriteBothTransformsToDisk<double, float>(initial.GetPointer(), initialTransformName, "");
    }
    else
    {
      WriteBothTransformsToDisk<double, double>(initial.GetPointer(), initialTransformName, "");
    }
    command << "--initialTransform " << ShellQuoted(initialTransformName) << "  \\" << std::endl;
  }
  command << "--outputVolume " << ShellQuoted(outputVolumeName) << "  \\" << std::endl;
  std::cout << command.str() << std::endl;
  command << "--outputTransform " << ShellQuoted(outputTransformName) << "  \\" << std::endl;
  std::cout << command.str() << std::endl;
  command << "--useROIBSpline " << (this->m_UseROIBSpline ? 1 : 0) << " \\" << std::endl;

  // The script is for reading and running with a shell; it is not made
  // executable.
  std::ofstream script(scriptName.c_str(), std::ios::out | std::ios::trunc);
  if (script.is_open())
  {
    // The last option also ends in a backslash, so the extra line break gives the shell an empty
    // line on which the command ends. If the file cannot be opened, the script is left out without
    // an error.
    script << command.str() << std::endl;
  }
}

// Called through ITK's Print. The settings are written by PrintSettings, so what is added here are
// the image and mask members and the metric name.
void GANTROFitHelper::PrintSelf(std::ostream& os, Indent indent) const
{
  PrintObject(os, indent, "FixedVolume", this->m_FixedVolume.GetPointer(), true);
  PrintObject(os, indent, "FixedVolume2", this->m_FixedVolume2.GetPointer(), false);
  PrintObject(os, indent, "MovingVolume", this->m_MovingVolume.GetPointer(), true);
  PrintObject(os, indent, "MovingVolume2", this->m_MovingVolume2.GetPointer(), false);
  PrintObject(os, indent, "PreprocessedMovingVolume", this->m_PreprocessedMovingVolume.GetPointer(), true);
  PrintObject(os, indent, "PreprocessedMovingVolume2", this->m_PreprocessedMovingVolume2.GetPointer(), false);
  PrintObject(os, indent, "FixedBinaryVolume", this->m_FixedBinaryVolume.GetPointer(), false);
  PrintObject(os, indent, "FixedBinaryVolume2", this->m_FixedBinaryVolume2.GetPointer(), false);
  PrintObject(os, indent, "MovingBinaryVolume", this->m_MovingBinaryVolume.GetPointer(), false);
  PrintObject(os, indent, "MovingBinaryVolume2", this->m_MovingBinaryVolume2.GetPointer(), false);
  this->PrintSettings(os, indent);
  os << indent << "CostMetric:       " << this->m_CostMetricName << std::endl;
}
} // namespace itk
