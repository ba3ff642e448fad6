/*
 * Finds the centre of the brain in a head image as the intensity-weighted centre of gravity of the
 * part of the head above a cut-off height. GenerateData takes the caller's mask or builds one,
 * walks down through it in 3 mm slabs until the summed volume is large enough, then clears what
 * lies at or below that height in copies of mask and image. The centre comes from those copies,
 * while the output is the input. The setters and GenerateData share the start value and the mask
 * flag that let a repeated run begin from the same state.
 */
#ifndef itkFindCenterOfBrainFilter_hxx
#define itkFindCenterOfBrainFilter_hxx

#include "itkFindCenterOfBrainFilter.h"
#include "itkLargestForegroundFilledMaskImageFilter.h"

#include <itkImageDuplicator.h>
#include <itkImageMaskSpatialObject.h>
#include <itkImageMomentsCalculator.h>
#include <itkImageRegionIteratorWithIndex.h>
#include <itkMath.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace itk
{
template <typename TInputImage, typename TMaskImage>
FindCenterOfBrainFilter<TInputImage, TMaskImage>::FindCenterOfBrainFilter()
{
  this->m_CenterOfBrain.Fill(0.0);
}

// Both values are compared because a run overwrites m_HeadSizeEstimate with its result: setting 0
// again after a run that ended at 4000 still resets the estimate and marks the filter as modified.
template <typename TInputImage, typename TMaskImage>
void FindCenterOfBrainFilter<TInputImage, TMaskImage>::SetHeadSizeEstimate(double estimate)
{
  if (this->m_HeadSizeEstimateStart != estimate || this->m_HeadSizeEstimate != estimate)
  {
    this->m_HeadSizeEstimateStart = estimate;
    this->m_HeadSizeEstimate = estimate;
    this->Modified();
  }
}

// Handing over the very mask the filter built also counts as a change, since it turns that mask
// into the caller's own and stops later runs from replacing it.
template <typename TInputImage, typename TMaskImage>
void FindCenterOfBrainFilter<TInputImage, TMaskImage>::SetImageMask(const MaskImageType* mask)
{
  if (this->m_ImageMask.GetPointer() != mask || this->m_ImageMaskMadeByFilter)
  {
    this->m_ImageMask = mask;
    this->m_ImageMaskMadeByFilter = false;
    this->Modified();
  }
}

template <typename TInputImage, typename TMaskImage>
void FindCenterOfBrainFilter<TInputImage, TMaskImage>::AllocateOutputs()
{
  // The output is the input itself.
  this->GraftOutput(const_cast<ImageType*>(this->GetInput()));
}

template <typename TInputImage, typename TMaskImage>
void FindCenterOfBrainFilter<TInputImage, TMaskImage>::GenerateData()
{
  this->AllocateOutputs();
  const ImageType* input = this->GetInput();
  if (this->m_Axis >= ImageType::ImageDimension)
  {
    itkExceptionMacro(<< "Axis " << this->m_Axis << " is not an axis of a " << ImageType::ImageDimension
                      << "-dimensional image");
  }

  // A mask the filter made earlier is rebuilt on each run, so that it follows a changed input or
  // threshold; only a mask from the caller is kept.
  if (this->m_ImageMask.IsNull() || this->m_ImageMaskMadeByFilter)
  {
    using LFFMaskFilterType = LargestForegroundFilledMaskImageFilter<ImageType, MaskImageType>;
    typename LFFMaskFilterType::Pointer maskFilter = LFFMaskFilterType::New();
    maskFilter->SetInput(input);
    maskFilter->SetOtsuPercentileLowerThreshold(this->m_OtsuPercentileThreshold);
    maskFilter->SetOtsuPercentileUpperThreshold(1.0 - this->m_OtsuPercentileThreshold);
    maskFilter->SetClosingSize(static_cast<double>(this->m_ClosingSize));
    maskFilter->Update();
    typename MaskImageType::Pointer mask = maskFilter->GetOutput();
    // Cut loose from maskFilter, which goes out of scope here, so that the stored mask stands
    // alone and no later update tries to regenerate it.
    mask->DisconnectPipeline();
    this->m_ImageMask = mask;
    this->m_ImageMaskMadeByFilter = true;
  }

  using DuplicatorType = ImageDuplicator<MaskImageType>;
  typename DuplicatorType::Pointer duplicator = DuplicatorType::New();
  duplicator->SetInputImage(this->m_ImageMask);
  duplicator->Update();
  MaskImagePointer working = duplicator->GetOutput();

  // The largest coordinate along Axis: physical coordinates are linear in
  // the index, so a corner of the grid holds it.
  const typename MaskImageType::RegionType maskRegion = working->GetLargestPossibleRegion();
  double maxSIDirection = -std::numeric_limits<double>::max();
  constexpr unsigned int corners = 1u << MaskImageType::ImageDimension;
  for (unsigned int corner = 0; corner < corners; ++corner)
  {
    typename MaskImageType::IndexType index = maskRegion.GetIndex();
    for (unsigned int axis = 0; axis < MaskImageType::ImageDimension; ++axis)
    {
      // Each bit of corner picks the near or far end of one axis: in three dimensions corner 5,
      // binary 101, takes the last index on axes 0 and 2 and the first on axis 1.
      if (corner & (1u << axis))
      {
        index[axis] += static_cast<IndexValueType>(maskRegion.GetSize(axis)) - 1;
      }
    }
    typename MaskImageType::PointType point;
    working->TransformIndexToPhysicalPoint(index, point);
    maxSIDirection = std::max(maxSIDirection, point[this->m_Axis]);
  }
  std::cout << "maxSIDirection = " << maxSIDirection << std::endl;
  std::cout << "Computing Sampled Distance Computations\n" << std::endl;

  using MaskMomentsType = ImageMomentsCalculator<MaskImageType>;
  typename MaskMomentsType::Pointer maskMoments = MaskMomentsType::New();
  maskMoments->SetImage(working);
  maskMoments->Compute();
  const typename MaskMomentsType::VectorType centroid = maskMoments->GetCenterOfGravity();

  double maxSphereVolume = 0.0;
  bool exitCriteriaMet = false;
  double inferiorCutOff = -1000000.0;
  // Summing starts from the caller's value and not from m_HeadSizeEstimate, which holds the
  // previous run's total; otherwise repeated runs would add up.
  double headSizeEstimate = this->m_HeadSizeEstimateStart;
  // One 3 mm step of the sampling grid, in centimetres.
  constexpr double stepInCentimetres = 3 * 0.1;
  constexpr double fourThirdsPi = 4.1887902047863905;
  for (int k = 99; k >= 0; --k)
  {
    // k = 99 lies 150 mm above the mask's centroid and k = 0 lies 147 mm below it. Going downwards
    // matters, as the sum must hold only the slabs from the top to this one.
    const double z = ((k + 1) / 100.0) * 300.0 - 150.0 + centroid[2];
    unsigned long count = 0;
    for (int b = -150; b < 150; b += 3)
    {
      for (int a = -150; a < 150; a += 3)
      {
        typename MaskImageType::PointType point;
        point[0] = centroid[0] + a;
        point[1] = centroid[1] + b;
        point[2] = z;
        typename MaskImageType::IndexType index;
        if (working->TransformPhysicalPointToIndex(point, index) && working->GetPixel(index) != 0)
        {
          ++count;
        }
      }
    }
    // With 1000 hits the area is 1000 * 0.3 * 0.3 = 90 square cm and the slab 27 cubic cm. A
    // circle of that area has a radius of about 5.35 cm; the sphere on it, enlarged by 10 percent,
    // holds about 706 cubic cm.
    const double area = count * stepInCentimetres * stepInCentimetres;
    const double slabVolume = area * stepInCentimetres;
    const double radius = std::sqrt(area / itk::Math::pi);
    const double sphereVolume = radius * fourThirdsPi * radius * radius * 1.1;
    // The largest sphere so far is kept, so narrower slabs below the widest one do not lower the
    // volume that the sum has to exceed.
    maxSphereVolume = std::max(sphereVolume, maxSphereVolume);
    headSizeEstimate += slabVolume;
    // Only the first slab that passes both limits sets the cut-off. The loop still runs to the
    // bottom, so the final estimate covers every slab; if none passes, the cut-off stays at
    // -1000000.
    if (!exitCriteriaMet && headSizeEstimate > this->m_HeadSizeLimit && headSizeEstimate > maxSphereVolume)
    {
      exitCriteriaMet = true;
      inferiorCutOff = z;
    }
    if (this->m_GenerateDebugImages)
    {
      std::cout << k << ": " << count << " Estimated Radius: " << radius
                << " CurrentCalculatedVolumeBasedOnArea: " << sphereVolume << " CummulativeVolume: " << headSizeEstimate
                << " ExitCriteriaMet: " << exitCriteriaMet << " Inferior Cut Off: " << z << " " << inferiorCutOff
                << std::endl;
    }
  }
  // Assigned directly, without Modified(), so that storing a result does not make the filter look
  // out of date.
  this->m_HeadSizeEstimate = headSizeEstimate;

  typename DuplicatorType::Pointer maskCopier = DuplicatorType::New();
  maskCopier->SetInputImage(this->m_ImageMask);
  maskCopier->Update();
  this->m_ClippedImageMask = maskCopier->GetOutput();

  using ImageDuplicatorType = ImageDuplicator<ImageType>;
  // The output shares the input's buffer, so trimming has to work on a copy.
  typename ImageDuplicatorType::Pointer imageCopier = ImageDuplicatorType::New();
  imageCopier->SetInputImage(input);
  imageCopier->Update();
  this->m_TrimmedImage = imageCopier->GetOutput();

  // Both iterators advance together and only the mask's end is tested, so mask and image must have
  // grids of the same size.
  ImageRegionIteratorWithIndex<MaskImageType> maskIt(this->m_ClippedImageMask,
    this->m_ClippedImageMask->GetLargestPossibleRegion());
  ImageRegionIteratorWithIndex<ImageType> imageIt(this->m_TrimmedImage,
    this->m_TrimmedImage->GetLargestPossibleRegion());
  for (; !maskIt.IsAtEnd(); ++maskIt, ++imageIt)
  {
    typename MaskImageType::PointType point;
    this->m_ClippedImageMask->TransformIndexToPhysicalPoint(maskIt.GetIndex(), point);
    // The comparison is strict: a voxel exactly at the cut-off height is removed. Kept voxels
    // become 1 whatever non-zero label the mask had.
    if (point[2] > inferiorCutOff && maskIt.Get() != 0)
    {
      maskIt.Set(1);
    }
    else
    {
      maskIt.Set(0);
      imageIt.Set(this->m_BackgroundValue);
    }
  }

  using MaskObjectType = ImageMaskSpatialObject<MaskImageType::ImageDimension, typename MaskImageType::PixelType>;
  typename MaskObjectType::Pointer maskObject = MaskObjectType::New();
  maskObject->SetImage(this->m_ClippedImageMask);
  maskObject->Update();

  using ImageMomentsType = ImageMomentsCalculator<ImageType>;
  typename ImageMomentsType::Pointer moments = ImageMomentsType::New();
  moments->SetImage(this->m_TrimmedImage);
  moments->SetSpatialObjectMask(maskObject.GetPointer());
  moments->Compute();
  const typename ImageMomentsType::VectorType centreOfGravity = moments->GetCenterOfGravity();
  for (unsigned int i = 0; i < ImageType::ImageDimension; ++i)
  {
    this->m_CenterOfBrain[i] = centreOfGravity[i];
  }
  if (this->m_GenerateDebugImages)
  {
    std::cout << "---CenterOfMass:[" << this->m_CenterOfBrain[0] << ", " << this->m_CenterOfBrain[1] << ", "
              << this->m_CenterOfBrain[2] << "]" << std::endl;
  }
}

template <typename TInputImage, typename TMaskImage>
void FindCenterOfBrainFilter<TInputImage, TMaskImage>::PrintSelf(std::ostream& os, Indent indent) const
{
  Superclass::PrintSelf(os, indent);
  // Pads each label to 25 columns, so "Axis:" gets 20 spaces. The maximum keeps the unsigned
  // subtraction from wrapping for a longer text.
  auto label = [&os, &indent](const char* text) -> std::ostream& {
    os << indent << text << std::string(std::max<std::size_t>(25, std::strlen(text)) - std::strlen(text), ' ');
    return os;
  };
  label("Maximize:") << this->m_Maximize << std::endl;
  label("Axis:") << this->m_Axis << std::endl;
  label("OtsuPercintileThreshold:") << this->m_OtsuPercentileThreshold << std::endl;
  label("ClosingSize:") << this->m_ClosingSize << std::endl;
  label("HeadSizeLimit:") << this->m_HeadSizeLimit << std::endl;
  label("HeadSizeEstimate:") << this->m_HeadSizeEstimate << std::endl;
  label("BackgroundValue:") << static_cast<typename NumericTraits<PixelType>::PrintType>(this->m_BackgroundValue)
                            << std::endl;
  label("CenterOfBrain:") << "[" << this->m_CenterOfBrain[0] << ", " << this->m_CenterOfBrain[1] << ", "
                          << this->m_CenterOfBrain[2] << "]" << std::endl;
  label("ImageMask:");
  if (this->m_ImageMask.IsNotNull())
  {
    this->m_ImageMask->Print(os, indent.GetNextIndent());
  }
  else
  {
    os << "(null)" << std::endl;
  }
  label("TrimmedImage:");
  if (this->m_TrimmedImage.IsNotNull())
  {
    this->m_TrimmedImage->Print(os, indent.GetNextIndent());
  }
  else
  {
    os << "(null)" << std::endl;
  }
}
} // end namespace itk

#endif
