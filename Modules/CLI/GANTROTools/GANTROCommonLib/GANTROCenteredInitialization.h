#ifndef GANTROCenteredInitialization_h
#define GANTROCenteredInitialization_h

// The first rigid guess of a registration: the rotation centre and
// translation from the image grids, the intensity centres of mass, the mask
// centroids or the head centres (the last two refined by a coarse rotation
// search over the metric), and the clipping of the masks below a cut-off
// plane under that guess. The guesses from the images (AlignGeometries,
// AlignMoments, FindHeadCentres) are compiled in units of their own by the
// registration driver.

#include "GANTROFitPreprocessing.h"
#include "itkFindCenterOfBrainFilter.h"

#include <itkCenteredTransformInitializer.h>
#include <itkCenteredVersorTransformInitializer.h>
#include <itkEuler3DTransform.h>
#include <itkImageDuplicator.h>
#include <itkImageRegionIteratorWithIndex.h>
#include <itkLabelImageToStatisticsLabelMapFilter.h>
#include <itkVersor.h>
#include <itkVersorRigid3DTransform.h>

#include <iostream>
#include <string>

namespace GANTROCenteredInitializationDetail
{
/// The centroid of the lowest non-zero label of a mask image.
inline itk::Point<double, 3> MaskCentroid(const GANTROFitMasks::MaskImageType* mask)
{
  using MaskImageType = GANTROFitMasks::MaskImageType;
  using StatisticsType = itk::LabelImageToStatisticsLabelMapFilter<MaskImageType, MaskImageType>;
  typename StatisticsType::Pointer statistics = StatisticsType::New();
  statistics->SetInput(mask);
  statistics->SetFeatureImage(mask);
  statistics->SetComputePerimeter(false);
  statistics->Update();
  if (statistics->GetOutput()->GetNumberOfLabelObjects() == 0)
  {
    itkGenericExceptionMacro(<< "The mask holds no voxel: it has no centre");
  }
  return statistics->GetOutput()->GetNthLabelObject(0)->GetCentroid();
}
} // namespace GANTROCenteredInitializationDetail

/// The transform's centre and translation from the two image grids.
template <typename FixedImageType, typename MovingImageType, typename TransformType>
void AlignGeometries(const typename FixedImageType::Pointer& orientedFixedVolume,
  const typename MovingImageType::Pointer& orientedMovingVolume, typename TransformType::Pointer& initialTransform)
{
  using InitializerType = itk::CenteredTransformInitializer<TransformType, FixedImageType, MovingImageType>;
  typename InitializerType::Pointer initializer = InitializerType::New();
  initializer->SetFixedImage(orientedFixedVolume);
  initializer->SetMovingImage(orientedMovingVolume);
  initializer->SetTransform(initialTransform);
  initializer->GeometryOn();
  initializer->InitializeTransform();
}

/// The transform's centre and translation from the images' intensity
/// centres of mass.
template <typename FixedImageType, typename MovingImageType, typename TransformType, typename SpecificInitializerType>
void AlignMoments(const typename FixedImageType::Pointer& orientedFixedVolume,
  const typename MovingImageType::Pointer& orientedMovingVolume, typename TransformType::Pointer& initialTransform)
{
  typename SpecificInitializerType::Pointer initializer = SpecificInitializerType::New();
  initializer->SetFixedImage(orientedFixedVolume);
  initializer->SetMovingImage(orientedMovingVolume);
  initializer->SetTransform(initialTransform);
  initializer->MomentsOn();
  initializer->InitializeTransform();
}

/// The head centres of both images; each mask is replaced by its clipped
/// head mask.
template <typename FixedImageType, typename MovingImageType>
void FindHeadCentres(const typename FixedImageType::Pointer& orientedFixedVolume,
  const typename MovingImageType::Pointer& orientedMovingVolume,
  GANTROFitMasks::SpatialObjectType::ConstPointer& fixedMask,
  GANTROFitMasks::SpatialObjectType::ConstPointer& movingMask, itk::Point<double, 3>& fixedCenter,
  itk::Point<double, 3>& movingCenter)
{
  using MaskImageType = GANTROFitMasks::MaskImageType;
  using FindCenterFilter = itk::FindCenterOfBrainFilter<MovingImageType, MaskImageType>;
  {
    typename FindCenterFilter::Pointer findMovingCenter = FindCenterFilter::New();
    findMovingCenter->SetInput(orientedMovingVolume);
    if (movingMask.IsNotNull())
    {
      findMovingCenter->SetImageMask(ExtractConstPointerToImageMaskFromImageSpatialObject(movingMask));
    }
    findMovingCenter->Update();
    movingCenter = findMovingCenter->GetCenterOfBrain();
    movingMask = ConvertMaskImageToSpatialMask(findMovingCenter->GetClippedImageMask());
  }
  {
    using FindFixedCenterFilter = itk::FindCenterOfBrainFilter<FixedImageType, MaskImageType>;
    typename FindFixedCenterFilter::Pointer findFixedCenter = FindFixedCenterFilter::New();
    findFixedCenter->SetInput(orientedFixedVolume);
    if (fixedMask.IsNotNull())
    {
      findFixedCenter->SetImageMask(ExtractConstPointerToImageMaskFromImageSpatialObject(fixedMask));
    }
    findFixedCenter->Update();
    fixedCenter = findFixedCenter->GetCenterOfBrain();
    fixedMask = ConvertMaskImageToSpatialMask(findFixedCenter->GetClippedImageMask());
  }
}

// The guesses from the images, compiled in units of their own
// (GANTROFitHelperTemplateImageAlignment.cxx, ...HeadCentres.cxx).
#define GANTRO_FIT_IMAGE_GUESSES(PREFIX)                                                                             \
  PREFIX template void AlignGeometries<itk::Image<float, 3>, itk::Image<float, 3>,                                   \
    itk::VersorRigid3DTransform<double>>(const itk::Image<float, 3>::Pointer&, const itk::Image<float, 3>::Pointer&, \
    itk::VersorRigid3DTransform<double>::Pointer&);                                                                  \
  PREFIX template void AlignMoments<itk::Image<float, 3>, itk::Image<float, 3>, itk::VersorRigid3DTransform<double>, \
    itk::CenteredVersorTransformInitializer<itk::Image<float, 3>, itk::Image<float, 3>>>(                            \
    const itk::Image<float, 3>::Pointer&, const itk::Image<float, 3>::Pointer&,                                      \
    itk::VersorRigid3DTransform<double>::Pointer&);
#define GANTRO_FIT_HEAD_CENTRES(PREFIX)                                                                 \
  PREFIX template void FindHeadCentres<itk::Image<float, 3>, itk::Image<float, 3>>(                     \
    const itk::Image<float, 3>::Pointer&, const itk::Image<float, 3>::Pointer&,                         \
    GANTROFitMasks::SpatialObjectType::ConstPointer&, GANTROFitMasks::SpatialObjectType::ConstPointer&, \
    itk::Point<double, 3>&, itk::Point<double, 3>&);

/// A new rigid transform placing the moving image on the fixed image by the
/// mode "useGeometryAlign", "useMomentsAlign", "useCenterOfROIAlign" (both
/// masks needed) or "useCenterOfHeadAlign" (replaces both masks by the
/// clipped head masks). Any other mode raises the toolkit's exception
/// "FAILURE:  Improper mode for initializeTransformMode: <mode>".
template <typename FixedImageType, typename MovingImageType, typename TransformType, typename SpecificInitializerType,
  typename MetricType>
typename TransformType::Pointer DoCenteredInitialization(typename FixedImageType::Pointer& orientedFixedVolume,
  typename MovingImageType::Pointer& orientedMovingVolume, GANTROFitMasks::SpatialObjectType::ConstPointer& fixedMask,
  GANTROFitMasks::SpatialObjectType::ConstPointer& movingMask, std::string initializeTransformMode,
  typename MetricType::Pointer& costMetric)
{
  typename TransformType::Pointer initialTransform = TransformType::New();
  initialTransform->SetIdentity();

  itk::Point<double, 3> fixedCenter;
  itk::Point<double, 3> movingCenter;
  bool search = false;
  if (initializeTransformMode == "useGeometryAlign")
  {
    AlignGeometries<FixedImageType, MovingImageType, TransformType>(orientedFixedVolume, orientedMovingVolume,
      initialTransform);
  }
  else if (initializeTransformMode == "useMomentsAlign")
  {
    AlignMoments<FixedImageType, MovingImageType, TransformType, SpecificInitializerType>(orientedFixedVolume,
      orientedMovingVolume, initialTransform);
  }
  else if (initializeTransformMode == "useCenterOfROIAlign" && fixedMask.IsNotNull() && movingMask.IsNotNull())
  {
    movingCenter = GANTROCenteredInitializationDetail::MaskCentroid(
      ExtractConstPointerToImageMaskFromImageSpatialObject(movingMask));
    fixedCenter =
      GANTROCenteredInitializationDetail::MaskCentroid(ExtractConstPointerToImageMaskFromImageSpatialObject(fixedMask));
    search = true;
  }
  else if (initializeTransformMode == "useCenterOfHeadAlign")
  {
    FindHeadCentres<FixedImageType, MovingImageType>(orientedFixedVolume, orientedMovingVolume, fixedMask, movingMask,
      fixedCenter, movingCenter);
    search = true;
  }
  else
  {
    itkGenericExceptionMacro(<< "FAILURE:  Improper mode for initializeTransformMode: " << initializeTransformMode);
  }

  if (search)
  {
    // A coarse search of rotations about x and z (-12 to +12 degrees in
    // steps of 3) about the fixed centre, with the centres matched.
    using EulerType = itk::Euler3DTransform<double>;
    EulerType::Pointer best = EulerType::New();
    EulerType::Pointer trial = EulerType::New();
    EulerType::OutputVectorType translation;
    for (unsigned int i = 0; i < 3; ++i)
    {
      translation[i] = movingCenter[i] - fixedCenter[i];
    }
    for (EulerType* transform : { best.GetPointer(), trial.GetPointer() })
    {
      transform->SetCenter(fixedCenter);
      transform->SetTranslation(translation);
    }
    costMetric->SetMovingTransform(trial);
    costMetric->Initialize();
    trial->SetRotation(0, 0, 0);
    double bestValue = costMetric->GetValue();
    const double limit = 0.20943951023931956;
    const double step = 0.05235987755982989;
    for (int zStep = 0; zStep < 9; ++zStep)
    {
      const double z = -limit + zStep * step;
      for (int xStep = 0; xStep < 9; ++xStep)
      {
        const double x = -limit + xStep * step;
        trial->SetRotation(x, 0, z);
        const double value = costMetric->GetValue();
        if (value < bestValue)
        {
          best->SetFixedParameters(trial->GetFixedParameters());
          best->SetParameters(trial->GetParameters());
          bestValue = value;
        }
      }
    }
    typename TransformType::Pointer rigid = TransformType::New();
    rigid->SetCenter(best->GetCenter());
    rigid->SetTranslation(best->GetTranslation());
    typename TransformType::VersorType versor;
    versor.Set(best->GetMatrix());
    rigid->SetRotation(versor);
    initialTransform->SetParameters(rigid->GetParameters());
    initialTransform->SetFixedParameters(rigid->GetFixedParameters());
  }

  std::cout << "Initializing transform with " << initializeTransformMode << " to " << std::endl;
  std::cout << initialTransform << std::endl;
  std::cout << "===============================================" << std::endl;
  return initialTransform;
}

namespace GANTROCenteredInitializationDetail
{
/// A copy of the mask whose voxels lie below the plane z = cutZ cleared.
inline GANTROFitMasks::SpatialObjectType::ConstPointer ClippedMask(
  const GANTROFitMasks::SpatialObjectType::ConstPointer& mask, double cutZ)
{
  using MaskImageType = GANTROFitMasks::MaskImageType;
  using DuplicatorType = itk::ImageDuplicator<MaskImageType>;
  typename DuplicatorType::Pointer duplicator = DuplicatorType::New();
  duplicator->SetInputImage(ExtractConstPointerToImageMaskFromImageSpatialObject(mask));
  duplicator->Update();
  MaskImageType::Pointer copy = duplicator->GetOutput();
  for (itk::ImageRegionIteratorWithIndex<MaskImageType> it(copy, copy->GetLargestPossibleRegion()); !it.IsAtEnd(); ++it)
  {
    MaskImageType::PointType point;
    copy->TransformIndexToPhysicalPoint(it.GetIndex(), point);
    if (point[2] < cutZ)
    {
      it.Set(0);
    }
  }
  MaskImageType::ConstPointer clipped = copy.GetPointer();
  return ConvertMaskImageToSpatialMask(clipped);
}
} // namespace GANTROCenteredInitializationDetail

/// Clears the fixed mask below the plane cutOff millimetres under the
/// transform's centre, and the moving mask below the plane cutOff under
/// that centre carried into the moving space. Does nothing when either mask
/// is missing or the cut-off is 1000 or more.
template <typename TransformType, unsigned int VDimension>
void DoCenteredTransformMaskClipping(GANTROFitMasks::SpatialObjectType::ConstPointer& fixedMask,
  GANTROFitMasks::SpatialObjectType::ConstPointer& movingMask, typename TransformType::Pointer transform,
  double maskInferiorCutOffFromCenter)
{
  if (fixedMask.IsNull() || maskInferiorCutOffFromCenter >= 1000.0 || movingMask.IsNull())
  {
    return;
  }
  std::cerr << "maskInferiorCutOffFromCenter is " << maskInferiorCutOffFromCenter << std::endl;
  const double centerZ = transform->GetCenter()[2];
  const double translationZ = transform->GetTranslation()[2];
  GANTROFitMasks::SpatialObjectType::ConstPointer clippedFixed =
    GANTROCenteredInitializationDetail::ClippedMask(fixedMask, centerZ - maskInferiorCutOffFromCenter);
  GANTROFitMasks::SpatialObjectType::ConstPointer clippedMoving =
    GANTROCenteredInitializationDetail::ClippedMask(movingMask, centerZ + translationZ - maskInferiorCutOffFromCenter);
  fixedMask = clippedFixed;
  movingMask = clippedMoving;
}

#endif
