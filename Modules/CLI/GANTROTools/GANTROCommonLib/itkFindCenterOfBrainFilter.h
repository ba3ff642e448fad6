#ifndef itkFindCenterOfBrainFilter_h
#define itkFindCenterOfBrainFilter_h

#include <itkImage.h>
#include <itkImageToImageFilter.h>

namespace itk
{
/** \class FindCenterOfBrainFilter
 * Estimates the centre of the brain in a head image: the head mask is
 * scanned in 3 mm slabs along the third (superior) physical axis, from
 * 150 mm above its centroid downwards, and cut off at the first slab where
 * the accumulated volume exceeds both HeadSizeLimit and the largest sphere
 * volume implied by any slab so far. The centre of brain is the
 * intensity-weighted centroid of the image inside the cut mask.
 *
 * Every run starts its volume count from the value last given to
 * SetHeadSizeEstimate (0 unless set), and a head mask the filter made itself
 * is made again for each run, so running the filter again on another input
 * gives that input's answer. A mask given with SetImageMask is kept.
 * The filter's output is its input.
 */
template <typename TInputImage, typename TMaskImage = Image<unsigned char, 3>>
class ITK_TEMPLATE_EXPORT FindCenterOfBrainFilter : public ImageToImageFilter<TInputImage, TInputImage>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(FindCenterOfBrainFilter);

  using Self = FindCenterOfBrainFilter;
  using Superclass = ImageToImageFilter<TInputImage, TInputImage>;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;

  itkNewMacro(Self);
  itkTypeMacro(FindCenterOfBrainFilter, ImageToImageFilter);

  using ImageType = TInputImage;
  using MaskImageType = TMaskImage;
  using PixelType = typename ImageType::PixelType;
  using PointType = typename ImageType::PointType;
  using MaskImagePointer = typename MaskImageType::Pointer;

  itkSetMacro(Maximize, bool);
  itkGetConstMacro(Maximize, bool);
  itkSetMacro(Axis, unsigned int);
  itkGetConstMacro(Axis, unsigned int);
  itkSetMacro(OtsuPercentileThreshold, double);
  itkGetConstMacro(OtsuPercentileThreshold, double);
  itkSetMacro(ClosingSize, unsigned int);
  itkGetConstMacro(ClosingSize, unsigned int);
  itkSetMacro(HeadSizeLimit, double);
  itkGetConstMacro(HeadSizeLimit, double);
  /** The volume a run starts counting from; after a run, Get gives the
   * run's total. */
  virtual void SetHeadSizeEstimate(double estimate);
  itkGetConstMacro(HeadSizeEstimate, double);
  itkSetMacro(BackgroundValue, PixelType);
  itkGetConstMacro(BackgroundValue, PixelType);
  itkGetConstMacro(CenterOfBrain, PointType);
  itkGetModifiableObjectMacro(TrimmedImage, ImageType);
  virtual void SetImageMask(const MaskImageType* mask);
  itkGetConstObjectMacro(ImageMask, MaskImageType);
  itkGetModifiableObjectMacro(ClippedImageMask, MaskImageType);
  itkSetMacro(GenerateDebugImages, bool);
  itkGetConstMacro(GenerateDebugImages, bool);

protected:
  FindCenterOfBrainFilter();
  ~FindCenterOfBrainFilter() override = default;
  void PrintSelf(std::ostream& os, Indent indent) const override;
  void AllocateOutputs() override;
  void GenerateData() override;

private:
  bool m_Maximize{ true };
  unsigned int m_Axis{ 2 };
  double m_OtsuPercentileThreshold{ 0.001 };
  unsigned int m_ClosingSize{ 7 };
  double m_HeadSizeLimit{ 1000.0 };
  double m_HeadSizeEstimateStart{ 0.0 };
  double m_HeadSizeEstimate{ 0.0 };
  PixelType m_BackgroundValue{ 0 };
  PointType m_CenterOfBrain;
  bool m_GenerateDebugImages{ false };
  typename MaskImageType::ConstPointer m_ImageMask;
  bool m_ImageMaskMadeByFilter{ false };
  MaskImagePointer m_ClippedImageMask;
  typename ImageType::Pointer m_TrimmedImage;
};
} // end namespace itk

#ifndef ITK_MANUAL_INSTANTIATION
#include "itkFindCenterOfBrainFilter.hxx"
#endif

#endif
