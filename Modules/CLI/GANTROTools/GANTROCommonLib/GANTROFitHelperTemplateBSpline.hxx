/*
 * Adds a deformable B-spline transform on top of the transform found so far. The grid is laid over
 * the fixed image or over a box around the masks, and starts as an identity. A bounded
 * quasi-Newton optimiser then adjusts its coefficients at full resolution. The earlier transform
 * takes part in one of two ways: as a fixed initial transform of the moving side, or by warping
 * the moving images beforehand. Either way it is not optimised again, and the B-spline is appended
 * to m_CurrentGenericTransform only after the registration has succeeded.
 */
#ifndef GANTROFitHelperTemplateBSpline_hxx
#define GANTROFitHelperTemplateBSpline_hxx

// The B-spline stage of the staged registration driver, compiled in a unit
// of its own (GANTROFitHelperTemplateBSpline.cxx): with the linear stages
// in one unit the driver took two minutes to compile.

#include "GANTROFitAbortOnRequest.h"
#include "GANTROFitHelperTemplate.h"
#include "GANTROLBFGSBOptimizerv4.h"

namespace itk
{
// Needs the fixed and moving volumes, the metric and at least three grid sizes to be set. On
// success it leaves the optimiser's value in m_FinalMetricValue and one more transform in the
// composite; on an exception neither of these is updated.
template <typename FixedImageType, typename MovingImageType>
void GANTROFitHelperTemplate<FixedImageType, MovingImageType>::RunBSplineStage(int numberOfIterations)
{
  using BSplineTransformType = BSplineTransform<double, 3, 3>;
  using ImageMetricType = ImageToImageMetricv4<FixedImageType, MovingImageType, FixedImageType, double>;
  using MultiMetricPointer = typename MultiMetricType::Pointer;

  // 1. The image whose extent the B-spline grid covers.
  FixedImagePointer gridReference = this->m_FixedVolume;
  // Restricting the grid to the masks spends the same number of grid cells on a smaller region, so
  // the control points lie closer together there.
  if (this->m_UseROIBSpline)
  {
    MaskImageType::Pointer roiImage;
    if (this->m_MovingBinaryVolume.IsNotNull())
    {
      using ResampleType = ResampleImageFilter<MaskImageType, MaskImageType, double>;
      typename ResampleType::Pointer resample = ResampleType::New();
      resample->SetInput(ExtractConstPointerToImageMaskFromImageSpatialObject(this->m_MovingBinaryVolume));
      // Without a transform yet the moving mask is taken where it lies.
      if (this->m_CurrentGenericTransform.IsNotNull())
      {
        // The composite maps fixed points to moving points, which is the direction a resampling
        // filter needs to bring the moving mask onto the fixed grid. Both masks must lie on that
        // grid before they can be added voxel by voxel.
        resample->SetTransform(this->m_CurrentGenericTransform);
      }
      else
      {
        resample->SetTransform(IdentityTransform<double, 3>::New());
      }
      resample->SetOutputParametersFromImage(this->m_FixedVolume);
      resample->Update();
      roiImage = resample->GetOutput();
      if (this->m_FixedBinaryVolume.IsNotNull())
      {
        using AddType = AddImageFilter<MaskImageType, MaskImageType, MaskImageType>;
        // The sum serves as a union: with masks of 0 and 1, a voxel in either mask gives 1 and a
        // voxel in both gives 2, and each nonzero value counts as inside.
        typename AddType::Pointer add = AddType::New();
        add->SetInput1(ExtractConstPointerToImageMaskFromImageSpatialObject(this->m_FixedBinaryVolume));
        add->SetInput2(roiImage);
        add->Update();
        roiImage = add->GetOutput();
      }
    }
    else if (this->m_FixedBinaryVolume.IsNotNull())
    {
      // The cast only lets the mask share the pointer type of the computed images above; the mask
      // is read, not changed.
      roiImage = const_cast<MaskImageType*>(
        ExtractConstPointerToImageMaskFromImageSpatialObject(this->m_FixedBinaryVolume).GetPointer());
    }
    else
    {
      itkGenericExceptionMacro(<< "ERROR: ROIBSpline mode can only be used with ROI(s) specified!");
    }
    using RoiType = GANTROFitMasks::ImageMaskSpatialObjectType;
    typename RoiType::Pointer roi = RoiType::New();
    roi->SetImage(roiImage);
    roi->Update();
    // The box is in voxel indices of the fixed grid, which is why the fixed volume can turn its
    // corner into a physical point below.
    const typename MaskImageType::RegionType box = roi->ComputeMyBoundingBoxInIndexSpace();
    FixedImagePointer reference = FixedImageType::New();
    typename FixedImageType::RegionType region;
    // The new region starts at index zero, so the position of the box is carried by the origin
    // instead. With unit spacing, identity direction and a fixed origin of zero, a box at index
    // (40, 30, 20) gives a reference image whose origin is (40, 30, 20). Without that shift the
    // grid would cover the wrong part of the head of the volume.
    region.SetSize(box.GetSize());
    reference->SetRegions(region);
    reference->SetSpacing(this->m_FixedVolume->GetSpacing());
    reference->SetDirection(this->m_FixedVolume->GetDirection());
    typename FixedImageType::PointType origin;
    this->m_FixedVolume->TransformIndexToPhysicalPoint(box.GetIndex(), origin);
    reference->SetOrigin(origin);
    reference->Allocate();
    reference->FillBuffer(1.0);
    gridReference = reference;
  }

  // 2. and 3. An identity B-spline transform over that extent.
  typename BSplineTransformType::Pointer bspline = BSplineTransformType::New();
  // Fewer than three sizes would be read past the end of the vector in the loop below. Entries
  // after the third are ignored.
  if (this->m_SplineGridSize.size() < 3)
  {
    itkExceptionMacro(<< "The B-spline grid needs three sizes, not " << this->m_SplineGridSize.size());
  }
  typename BSplineTransformType::MeshSizeType meshSize;
  for (unsigned int i = 0; i < 3; ++i)
  {
    // These are numbers of grid cells, not of control points. A cubic spline has three more
    // control points than cells along each axis.
    meshSize[i] = static_cast<unsigned int>(this->m_SplineGridSize[i]);
  }
  using InitializerType = BSplineTransformInitializer<BSplineTransformType, FixedImageType>;
  // The transform, image and mesh size must all be set before InitializeTransform, which derives
  // the grid's origin, extent and direction from them. The parameter count is meaningful only
  // after that call, so it is read afterwards.
  typename InitializerType::Pointer initializer = InitializerType::New();
  initializer->SetTransform(bspline);
  initializer->SetImage(gridReference);
  initializer->SetTransformDomainMeshSize(meshSize);
  initializer->InitializeTransform();
  const unsigned int parameterCount = bspline->GetNumberOfParameters();
  // Each parameter is the displacement coefficient of one control point along one axis, so all
  // zeros means no displacement anywhere. A 14 x 10 x 12 mesh has 17 x 13 x 15 control points and,
  // with three axes, 9945 parameters.
  typename BSplineTransformType::ParametersType zero(parameterCount);
  zero.Fill(0.0);
  bspline->SetParametersByValue(zero);
  std::cout << "Initialized BSpline transform is set to be an identity transform." << std::endl;
  std::cout << "  - Number of parameters = " << parameterCount << std::endl;
  // Below 30 parameters the integer division by 15 would give 1 or 0, so there is nothing to thin
  // out. For 9945 parameters the message says one in every 663.
  if (parameterCount > 29)
  {
    std::cout << "-- WARNING: Only one in every " << parameterCount / 15 << " parameters is printed on screen.\n"
              << std::endl;
  }

  using RegistrationType = ImageRegistrationMethodv4<FixedImageType, MovingImageType, BSplineTransformType>;
  typename RegistrationType::Pointer registration = RegistrationType::New();
  // With the in-place mode set on the next line, the registration optimises this very object
  // rather than a copy. The iteration observer and the final AddTransform call both rely on that,
  // since they hold the same pointer.
  registration->SetInitialTransform(bspline);
  registration->InPlaceOn();

  // 5. and 6. The bounded quasi-Newton optimiser (which takes no scales).
  using OptimizerType = GANTROLBFGSBOptimizerv4;
  typename OptimizerType::Pointer optimizer = OptimizerType::New();
  OptimizerType::BoundSelectionType boundSelection(parameterCount);
  OptimizerType::BoundValueType upperBound(parameterCount);
  OptimizerType::BoundValueType lowerBound(parameterCount);
  // A maximum displacement of zero means no limit, not a frozen grid. Selection code 2 bounds a
  // parameter on both sides and 0 leaves it free. A setting of 6 therefore keeps every coefficient
  // between -6 and 6, while for 0 the bound arrays are filled but have no effect.
  const bool bounded = !(std::abs(this->m_MaxBSplineDisplacement) < 1e-12);
  boundSelection.Fill(bounded ? 2 : 0);
  upperBound.Fill(this->m_MaxBSplineDisplacement);
  lowerBound.Fill(-this->m_MaxBSplineDisplacement);
  optimizer->SetBoundSelection(boundSelection);
  optimizer->SetUpperBound(upperBound);
  optimizer->SetLowerBound(lowerBound);
  optimizer->SetCostFunctionConvergenceFactor(this->m_CostFunctionConvergenceFactor);
  optimizer->SetGradientConvergenceTolerance(this->m_ProjectedGradientTolerance);
  optimizer->SetNumberOfIterations(static_cast<unsigned int>(numberOfIterations));
  optimizer->SetMaximumNumberOfFunctionEvaluations(this->m_MaximumNumberOfEvaluations);
  optimizer->SetMaximumNumberOfCorrections(this->m_MaximumNumberOfCorrections);

  const std::string rule(83, '-');
  std::cout << "LBFGSB optimizer is used for BSpline registration using following parameters set:" << std::endl;
  std::cout << rule << std::endl;
  std::cout << "NOTICE: You can use commandline options to adjust these parameters to find a\n "
            << "        probable better compromise between running time and registration precision." << std::endl;
  std::cout << rule << std::endl;
  std::cout << " - Cost Function Convergence Factor : " << this->m_CostFunctionConvergenceFactor << std::endl;
  std::cout << " - Projected Gradient Tolerance     : " << this->m_ProjectedGradientTolerance << std::endl;
  std::cout << " - Maximum Number of Corrections    : " << this->m_MaximumNumberOfCorrections << std::endl;
  std::cout << " - Maximum Number of Evaluations    : " << this->m_MaximumNumberOfEvaluations << std::endl;
  std::cout << " - Maximum Number of Iterations     : " << numberOfIterations << std::endl << std::endl;

  // 7. The iteration lines.
  if (this->m_ObserveIterations)
  {
    using ObserverType = GANTROFit::CommandIterationUpdate<OptimizerType, BSplineTransformType, FixedImageType>;
    typename ObserverType::Pointer observer = ObserverType::New();
    observer->SetDisplayDeformedImage(this->m_DisplayDeformedImage);
    observer->SetPromptUserAfterDisplay(this->m_PromptUserAfterDisplay);
    observer->SetPrintParameters(this->m_ObserveIterations);
    observer->SetMovingImage(this->m_MovingVolume);
    observer->SetFixedImage(this->m_FixedVolume);
    observer->SetTransform(bspline);
    optimizer->AddObserver(IterationEvent(), observer);
  }

  // Cancelling the run stops the optimiser at its next iteration.
  GANTROFit::AbortOnRequest::Watch(optimizer, this->m_ProcessInformation);

  // 8. and 9. The image pairs and the transform found so far.
  std::vector<FixedImagePointer> fixedImages{ this->m_FixedVolume };
  std::vector<MovingImagePointer> movingImages{ this->m_MovingVolume };
  // The second pair takes part only when both of its images are present; a lone second image is
  // left out.
  const bool secondPair = this->m_FixedVolume2.IsNotNull() && this->m_MovingVolume2.IsNotNull();
  if (secondPair)
  {
    fixedImages.push_back(this->m_FixedVolume2);
    movingImages.push_back(this->m_MovingVolume2);
  }
  if (this->m_CurrentGenericTransform.IsNull())
  {
    // With no earlier transform the B-spline needs a composite to be appended to. It is empty, so
    // the images go into the registration as they are and no initial transform is set.
    this->m_CurrentGenericTransform = CompositeTransformType::New();
    if (this->m_DebugLevel >= 5)
    {
      this->m_CurrentGenericTransform->Print(std::cout);
    }
  }
  else if (this->m_InitializeRegistrationByCurrentGenericTransform)
  {
    // The earlier transform is applied while the metric is evaluated, so the moving images keep
    // their own grid and are not interpolated an extra time beforehand.
    registration->SetMovingInitialTransform(this->m_CurrentGenericTransform);
    if (this->m_DebugLevel >= 5)
    {
      std::cout << "write the initial transform to the disk right before registration starts." << std::endl;
      this->m_CurrentGenericTransform->Print(std::cout);
      if (this->m_CurrentGenericTransform->GetNumberOfTransforms() > 0)
      {
        WriteTransformToDisk<double>(this->m_CurrentGenericTransform->GetNthTransformConstPointer(0),
          GANTROUtils::DebugFilePath("DEBUG_initial_transform_for_bspline.mat"));
      }
    }
  }
  else
  {
    std::cout << "\nMoving image is warped by initial transform, "
              << "before it is passed to the BSpline registration.\n"
              << std::endl;
    const typename Transform<double, 3, 3>::ConstPointer current = this->m_CurrentGenericTransform.GetPointer();
    // The warped images replace the originals in the list and lie on the grid of their fixed
    // images. No initial transform is set in this branch, because the earlier transform is already
    // in the voxels and would otherwise count twice.
    movingImages.clear();
    movingImages.push_back(GenericTransformImage<MovingImageType>(this->m_MovingVolume, this->m_FixedVolume, current,
      static_cast<typename MovingImageType::PixelType>(this->m_BackgroundFillValue), "Linear", false));
    if (secondPair)
    {
      movingImages.push_back(GenericTransformImage<MovingImageType>(this->m_MovingVolume2, this->m_FixedVolume2,
        current, static_cast<typename MovingImageType::PixelType>(this->m_BackgroundFillValue), "Linear", false));
    }
    MultiMetricPointer multiMetric = dynamic_cast<MultiMetricType*>(this->m_CostMetricObject.GetPointer());
    // The moving mask is held by the metric, not by the image, and still describes the unwarped
    // position. It has to be reached through the concrete image metric type; an empty queue or
    // another kind of metric gives null and ends the stage with an exception.
    ImageMetricType* firstMetric = (multiMetric.IsNotNull() && multiMetric->GetNumberOfMetrics() > 0)
                                     ? dynamic_cast<ImageMetricType*>(multiMetric->GetMetricQueue()[0].GetPointer())
                                     : nullptr;
    if (firstMetric == nullptr)
    {
      std::cout << "Error in type conversion" << __FILE__ << " " << __LINE__ << std::endl;
      itkExceptionMacro(<< "The B-spline stage needs an image metric to carry the moving mask to the warped images.");
    }
    if (firstMetric->GetMovingImageMask() != nullptr)
    {
      const MaskImageType::ConstPointer movingMaskImage =
        ExtractConstPointerToImageMaskFromImageSpatialObject(firstMetric->GetMovingImageMask());
      const auto fill = static_cast<unsigned char>(static_cast<int>(this->m_BackgroundFillValue));
      // The mask goes through the same transform and onto the same fixed grid as the first moving
      // image, so that the two stay aligned.
      MaskImageType::Pointer warpedMask =
        GenericTransformImage<MaskImageType>(movingMaskImage, this->m_FixedVolume, current, fill, "Linear", false);
      MaskImageType::ConstPointer warpedConst = warpedMask.GetPointer();
      firstMetric->SetMovingImageMask(ConvertMaskImageToSpatialMask(warpedConst));
    }
  }
  for (std::size_t j = 0; j < fixedImages.size(); ++j)
  {
    // The index ties a pair to the metric at the same place in the multi-metric's queue, so the
    // pairs must be in the order in which the metrics were added.
    registration->SetFixedImage(static_cast<unsigned int>(j), fixedImages[j]);
    registration->SetMovingImage(static_cast<unsigned int>(j), movingImages[j]);
  }

  // 10. One level on the full images.
  registration->SetNumberOfLevels(1);
  // A shrink factor of 1 and a sigma of 0 leave the images neither reduced nor smoothed at the
  // single level.
  typename RegistrationType::ShrinkFactorsArrayType shrinkFactors(1);
  shrinkFactors[0] = 1;
  registration->SetShrinkFactorsPerLevel(shrinkFactors);
  typename RegistrationType::SmoothingSigmasArrayType sigmas(1);
  sigmas[0] = 0.0;
  registration->SetSmoothingSigmasPerLevel(sigmas);
  registration->SetSmoothingSigmasAreSpecifiedInPhysicalUnits(true);
  registration->SetMetricSamplingStrategy(this->m_SamplingStrategy);
  typename RegistrationType::MetricSamplingPercentageArrayType percentages(1);
  // The value is a fraction of the voxels of the metric's domain, despite its name: 0.002 of a 256
  // x 256 x 256 volume is about 33554 samples.
  percentages[0] = this->m_SamplingPercentage;
  registration->SetMetricSamplingPercentagePerLevel(percentages);
  // The same samples on every run, as in the linear stages.
  registration->MetricSamplingReinitializeSeed(121212);
  registration->SetMetric(this->m_CostMetricObject);
  registration->SetOptimizer(optimizer);

  std::cout << "*** Running bspline registration (meshSizeAtBaseLevel = [" << meshSize[0] << ", " << meshSize[1] << ", "
            << meshSize[2] << "]) ***" << std::endl
            << std::endl;
  try
  {
    registration->Update();
  }
  catch (ExceptionObject& error)
  {
    // The toolkit's full report is put into a new exception, so callers get the cause as text.
    // Leaving here also skips the lines that append the B-spline.
    std::ostringstream report;
    report << error;
    itkGenericExceptionMacro(<< "Exception caught: " << report.str() << std::endl);
  }
  std::cout << "Stop condition from LBFGSBoptimizer." << optimizer->GetStopConditionDescription() << std::endl;
  this->m_FinalMetricValue = optimizer->GetValue();
  // A composite applies the transform added last first. A fixed point thus goes through the
  // B-spline and then through the earlier transforms, which matches both ways of using the earlier
  // transform during the registration.
  this->m_CurrentGenericTransform->AddTransform(bspline);
  if (this->m_DebugLevel >= 5)
  {
    std::cout << "Final Parameters = " << std::endl;
    std::cout << bspline->GetParameters() << std::endl;
  }
}
} // namespace itk

#endif
